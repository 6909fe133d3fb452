// The colour scheme: preset reading (good, partly bad and damaged
// documents), preset selection, style and cursors, the user's field rules,
// palettes, status backgrounds and marks, change colour and the ramp.
#include "common/paint/colorset.h"
#include "common/paint/colorpresets.h"

#include "paint_fixture.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using painttest::Entry;

namespace {

// The presets are static, shared by every CColorSet in the process, so each test starts from the
// distinct document and puts the built-in resource back afterwards. Entry(id, style) is the colour
// that document gives an entry, so a result shows both which entry and which preset it came from.
class ColorSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string doc = painttest::DistinctPresetDocument();
        ASSERT_TRUE(CColorSet::LoadPresetsFromBytes(doc.data(), doc.size()));
    }
    void TearDown() override { CColorSet::LoadPresets(kColorSetResourceId); }
};

TEST_F(ColorSetTest, ANewSchemeIsBlackUntilAPresetIsSelected) {
    CColorSet scheme;
    EXPECT_EQ(scheme.GetColor(CLR_BACKGROUND), 0u);
    EXPECT_EQ(scheme.GetStyle(), 0);
    scheme.SelectPreset(1);
    EXPECT_EQ(scheme.GetColor(CLR_BACKGROUND), Entry(20, 1));
    EXPECT_EQ(scheme.GetColor(560), Entry(560, 1));
    // Valid entries run from 0 to 560. A number outside them reads as black instead of failing.
    EXPECT_EQ(scheme.GetColor(561), 0u);
    EXPECT_EQ(scheme.GetColor(-1), 0u);
    CString html;
    scheme.GetHtmlStyle(html);
    // The scheme has two style texts, taken from entries 370 and 382 of the selected preset.
    EXPECT_STREQ(html.GetString(), "style 1 text 370");
    scheme.GetHtmlStyle2(html);
    EXPECT_STREQ(html.GetString(), "style 1 text 382");
}

// Colours and preset number are separate state: SelectPreset copies colours, SetPreset stores the
// number. An unknown 7 falls back to preset 0's colours, while the stored 1 stays.
TEST_F(ColorSetTest, SelectingAnUnknownPresetTakesPresetZeroAndKeepsTheStoredNumber) {
    CColorSet scheme;
    scheme.SetPreset(1);
    scheme.SelectPreset(7);
    EXPECT_EQ(scheme.GetColor(CLR_RISE), Entry(28, 0));
    EXPECT_EQ(scheme.GetPreset(), 1);
}

// The override replaces only the style; cursors go by the stored preset. With preset 1 and an
// override to style 0, the style is 0 but the cursors are still 993, 1451 and 997. Preset 4 keeps
// its own number as style yet shares the cursors of preset 2.
TEST_F(ColorSetTest, StyleAndCursorsFollowTheStoredPresetOrTheOverride) {
    struct Case {
        int preset;
        int overrideOn;
        int overrideStyle;
        int style;
        int cursor;
        int toolBase;
        int pageCursor;
    } const cases[] = {
        {0, 0, 0, 0, 992, 1401, 996}, {1, 0, 0, 1, 993, 1451, 997}, {2, 0, 0, 2, 994, 1501, 998},
        {4, 0, 0, 4, 994, 1501, 998}, {1, 1, 0, 0, 993, 1451, 997}, {0, 1, 2, 2, 992, 1401, 996},
    };
    for (const Case& c : cases) {
        CColorSet scheme;
        scheme.SelectPreset(0);
        scheme.SetPreset(c.preset);
        scheme.SetStyleOverride(c.overrideOn);
        scheme.SetOverrideStyle(c.overrideStyle);
        EXPECT_EQ(scheme.GetStyle(), c.style) << c.preset;
        EXPECT_EQ(scheme.GetCursorResId(), c.cursor) << c.preset;
        EXPECT_EQ(scheme.GetToolCursorResBase(), c.toolBase) << c.preset;
        EXPECT_EQ(scheme.GetPageCursorResId(), c.pageCursor) << c.preset;
        // Setting the number alone changes no colour.
        EXPECT_EQ(scheme.GetColor(CLR_BACKGROUND), Entry(20, 0)) << c.preset;
    }
}

TEST_F(ColorSetTest, PresetColoursByNumber) {
    CColorSet scheme;
    scheme.SelectPreset(2);
    EXPECT_EQ(scheme.GetPresetColor(560, 2), Entry(560, 2));
    EXPECT_EQ(scheme.GetPresetColor(10, 0), Entry(10, 0));
    EXPECT_EQ(scheme.GetPresetColor(561, 0), 0u);
    EXPECT_EQ(scheme.GetPresetColor(10, 3), 0u);
    EXPECT_EQ(scheme.GetPresetColor(10, -2), 0u);
    // -1 stands for the scheme's own current colours, here those of preset 2. The other numbers
    // outside 0 to 2 give black.
    EXPECT_EQ(scheme.GetPresetColor(10, -1), scheme.GetColor(10));
}

// A load writes over the present presets entry by entry, so whatever it skips keeps the colour the
// fixture loaded before. Skipped here are entry 21 (no B), entry 561 (out of range), style 3 and
// the set without a style. None of them makes the load fail.
TEST_F(ColorSetTest, BadElementsAreSkippedAndKeepTheirColours) {
    const char* doc = R"(<Result>
        <Colorset style="0">
          <color ID="20" R="300" G="1" B="2"/>
          <color ID="21" R="9" G="9"/>
          <color ID="561" R="1" G="1" B="1"/>
          <color ID="370"><BlockData>new head</BlockData></color>
        </Colorset>
        <Colorset style="3"><color ID="22" R="1" G="1" B="1"/></Colorset>
        <Colorset><color ID="22" R="1" G="1" B="1"/></Colorset>
      </Result>)";
    ASSERT_TRUE(CColorSet::LoadPresetsFromBytes(doc, std::strlen(doc)));
    CColorSet scheme;
    scheme.SelectPreset(0);
    // A component is cut to its low byte, not clamped: 300 becomes 44.
    EXPECT_EQ(scheme.GetColor(20), RGB(300 % 256, 1, 2));
    EXPECT_EQ(scheme.GetColor(21), Entry(21, 0));
    EXPECT_EQ(scheme.GetColor(22), Entry(22, 0));
    CString html;
    scheme.GetHtmlStyle(html);
    EXPECT_STREQ(html.GetString(), "new head");
    scheme.GetHtmlStyle2(html);
    // Only entry 370 was replaced, so the second text is still the one from the fixture's
    // document.
    EXPECT_STREQ(html.GetString(), "style 0 text 382");
}

TEST_F(ColorSetTest, PresetNumbersReadAsTheDocumentLayerReadsThem) {
    // Each text as the red part of entry 20 + row; -1: the element is skipped.
    const struct { const char* text; int red; } rows[] = {
        {"7", 7},     {"0009", 9},  {"-1", 255},  {" 12", 12},  {"12.5", 12},   {"13.5", 14}, {"+7", 7},
        {"1e2", 100}, {"x", -1},    {"", -1},     {"-", -1},    {"999999999", 999999999 & 0xFF},
        {"4294967296", -1},         {"7 ", 7},    {"0x10", -1},
    };
    // The 15 rows take IDs 20 to 34, which leaves 40 and 41 free for the next check.
    std::string doc = "<Result><Colorset style=\"0\">";
    for (size_t i = 0; i < std::size(rows); ++i)
        doc += "<color ID=\"" + std::to_string(20 + i) + "\" R=\"" + rows[i].text + "\" G=\"1\" B=\"2\"/>";
    // IDs and style numbers are read by the same rules as colour parts: " 40" is 40, "41.4" rounds
    // to 41 and style "1.0" is preset 1.
    doc += "<color ID=\" 40\" R=\"3\" G=\"4\" B=\"5\"/><color ID=\"41.4\" R=\"6\" G=\"7\" B=\"8\"/>";
    doc += "</Colorset><Colorset style=\"1.0\"><color ID=\"20\" R=\"9\" G=\"9\" B=\"9\"/></Colorset></Result>";
    ASSERT_TRUE(CColorSet::LoadPresetsFromBytes(doc.data(), doc.size()));
    CColorSet scheme;
    scheme.SelectPreset(0);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const int id = 20 + static_cast<int>(i);
        // A skipped element leaves the fixture's colour in place; a read one has green 1 and blue
        // 2 from the text built above.
        const COLORREF want = rows[i].red < 0 ? Entry(id, 0) : RGB(rows[i].red & 0xFF, 1, 2);
        EXPECT_EQ(scheme.GetColor(id), want) << "R=\"" << rows[i].text << "\"";
    }
    EXPECT_EQ(scheme.GetColor(40), RGB(3, 4, 5));
    EXPECT_EQ(scheme.GetColor(41), RGB(6, 7, 8));
    EXPECT_EQ(scheme.GetPresetColor(20, 1), RGB(9, 9, 9));
}

// The program's own preset document: one value read from its text.
COLORREF BuiltInColour(int style, int id) {
    std::ifstream in(sorvik::test::SourceRoot() / "resources/xmlres/141-colorset.xml");
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    // Presets repeat the same IDs, so the search has to begin at the opening tag of the wanted
    // style; from the top of the file it would find the first preset's entry.
    const size_t preset = text.find("<Colorset style=\"" + std::to_string(style) + "\">");
    std::smatch m;
    // The pattern expects the attributes in exactly this order and spacing. It does not go through
    // the program's own XML reader, so an error there cannot hide in the expected value.
    const std::regex entry("<color ID=\"" + std::to_string(id) + "\" R=\"(\\d+)\" G=\"(\\d+)\" B=\"(\\d+)\"/>");
    // The matches in m point into this string, so it must outlive the search and cannot be a
    // temporary.
    std::string rest = text.substr(preset);
    if (preset == std::string::npos || !std::regex_search(rest, m, entry)) return 0xFFFFFFFF;
    return RGB(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]));
}

// Each bad document makes the load return false, but the scheme must still end up with usable
// colours. The three cover a cut document, text that is no XML and well-formed XML with the wrong
// root.
TEST(ColorSetPresets, ADamagedDocumentGivesTheBuiltInPresetsWithALogLine) {
    sorvik::test::TempHome home;
    // The log goes into the temporary home, so the line looked for at the end can only come from
    // this test.
    ASSERT_TRUE(QVLogInit((home.str() + "/Log").c_str(), 0, 0xFFFFFFFF, FALSE, FALSE, QVLOG_OPT_SYNC_ERRORS));
    const std::string good = painttest::DistinctPresetDocument();
    ASSERT_TRUE(CColorSet::LoadPresetsFromBytes(good.data(), good.size()));
    const std::string damaged = good.substr(0, good.size() / 2);   // cut in the middle
    for (const std::string& bad : {damaged, std::string("not xml at all"), std::string("<Other/>")}) {
        EXPECT_FALSE(CColorSet::LoadPresetsFromBytes(bad.data(), bad.size()));
        CColorSet scheme;
        scheme.SelectPreset(0);
        // Rising prices red, falling green, on the built-in dark background.
        EXPECT_EQ(scheme.GetColor(CLR_RISE), BuiltInColour(0, 28));
        EXPECT_EQ(scheme.GetColor(CLR_FALL), BuiltInColour(0, 29));
        EXPECT_EQ(scheme.GetColor(CLR_BACKGROUND), BuiltInColour(0, 20));
        // This compares components with each other rather than with the XML file, so it also holds
        // the meaning of the two entries: rise is redder, fall is greener.
        EXPECT_GT(GetRValue(scheme.GetColor(CLR_RISE)), GetGValue(scheme.GetColor(CLR_RISE)));
        EXPECT_GT(GetGValue(scheme.GetColor(CLR_FALL)), GetRValue(scheme.GetColor(CLR_FALL)));
        // The distinct colours are put back before the next round; otherwise the built-in ones
        // left by the previous failure would satisfy the checks.
        ASSERT_TRUE(CColorSet::LoadPresetsFromBytes(good.data(), good.size()));
    }
    CQVLog probe;
    std::ifstream log(probe.GetFilePath());
    std::stringstream lines;
    lines << log.rdbuf();
    EXPECT_NE(lines.str().find("colour presets of the given document unreadable"), std::string::npos);
    QVLogFini();
    // This test has no fixture, so it restores the shared presets itself.
    CColorSet::LoadPresets(kColorSetResourceId);
}

// Reading ahead may change when the resource is read but not the outcome. Both paths start from
// the same distinct document, so an entry that one of them fails to set shows as a difference
// between the snapshots.
TEST(ColorSetPresets, PresetsReadAheadAreThoseOfAPlainLoad) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    // Every entry and style text of the three presets, as a plain load of the
    // resource leaves them over the distinct document's.
    auto snapshot = [] {
        std::vector<COLORREF> colours;
        std::vector<std::string> texts;
        CColorSet scheme;
        for (int style = 0; style < 3; ++style) {
            // 561 entries for each of three styles make 1683 colours. They are read by preset
            // number, so the scheme's own selection does not affect them; the style text does need
            // SelectPreset.
            for (int e = 0; e <= 560; ++e) colours.push_back(scheme.GetPresetColor(e, style));
            scheme.SelectPreset(style);
            CString html;
            scheme.GetHtmlStyle(html);
            texts.emplace_back(html.GetString());
        }
        return std::make_pair(colours, texts);
    };
    const std::string distinct = painttest::DistinctPresetDocument();
    ASSERT_TRUE(CColorSet::LoadPresetsFromBytes(distinct.data(), distinct.size()));
    ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
    const auto plain = snapshot();

    ASSERT_TRUE(CColorSet::LoadPresetsFromBytes(distinct.data(), distinct.size()));
    PrefetchColorPresets(kColorSetResourceId);
    ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
    EXPECT_EQ(snapshot(), plain);

    // A read of another resource is not taken for this one; a missing
    // resource read ahead fails its load as a plain one does.
    ASSERT_TRUE(CColorSet::LoadPresetsFromBytes(distinct.data(), distinct.size()));
    // The read-ahead holds resource 9 when another one is loaded. The load must notice the
    // mismatch and read its own resource.
    PrefetchColorPresets(9);
    ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
    EXPECT_EQ(snapshot(), plain);
    // The failed load must not spoil the next one, which also leaves the built-in presets for
    // later tests.
    EXPECT_FALSE(CColorSet::LoadPresets(9));
    ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
}

TEST(ColorSetPresets, TheBuiltInResourceHoldsThreePresetsAndPalettes) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
    CColorSet scheme;
    for (int style = 0; style < 3; ++style) {
        for (int e : {20, 21, 28, 29, 347, 348, 551, 560})
            EXPECT_EQ(scheme.GetPresetColor(e, style), BuiltInColour(style, e)) << style << " " << e;
        scheme.SelectPreset(style);
        CString html;
        scheme.GetHtmlStyle(html);
        // The style text is a template whose font size is still a placeholder at this point.
        EXPECT_NE(html.Find("[FONTSIZE_NORMAL]"), -1);
        COLORREF palette[64];
        // 0xFFFFFFFF has its top byte set, which RGB() never produces, so a slot that still holds
        // it was not written. All 64 have to be filled.
        std::fill(std::begin(palette), std::end(palette), 0xFFFFFFFF);
        scheme.LoadPalette(64, palette, style);
        for (COLORREF c : palette) EXPECT_NE(c, 0xFFFFFFFFu);
    }
    // Palette set 0 starts with the first colour of its list; a missing set
    // leaves the caller's colours.
    COLORREF first[2] = {1, 1};
    scheme.LoadPalette(2, first, 0);
    std::ifstream in(sorvik::test::SourceRoot() / "resources/xmlres/141-colorset.xml");
    std::stringstream all;
    all << in.rdbuf();
    std::smatch m;
    const std::string text = all.str();
    // The first match in the text gives the expected first colour of set 0, read without the
    // program's own parser.
    ASSERT_TRUE(std::regex_search(text, m, std::regex("List=\"0\" RGB=\"\\((\\d+),(\\d+),(\\d+)\\)\"")));
    EXPECT_EQ(first[0], RGB(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])));
    // RGB(7, 0, 0) serves as a marker: set 9 does not exist, so the call must leave it alone.
    COLORREF untouched[2] = {7, 7};
    scheme.LoadPalette(2, untouched, 9);
    EXPECT_EQ(untouched[0], 7u);
}

// The built-in resource read again after another document gives its own
// colours again, and reading it twice in a row gives the same colours.
TEST(ColorSetPresets, TheResourceReadAgainAfterAnotherDocumentGivesItsColours) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    const std::string distinct = painttest::DistinctPresetDocument();
    CColorSet scheme;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(CColorSet::LoadPresetsFromBytes(distinct.data(), distinct.size()));
        // Makes sure the distinct document really changed the colours; without this the
        // comparisons below would pass even if the reload did nothing.
        ASSERT_NE(scheme.GetPresetColor(28, 0), BuiltInColour(0, 28));
        for (int again = 0; again < 2; ++again) {
            ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
            for (int style = 0; style < 3; ++style)
                for (int e : {20, 21, 28, 29})
                    EXPECT_EQ(scheme.GetPresetColor(e, style), BuiltInColour(style, e)) << round << again << style << e;
        }
    }
}

// The table is a flat list with three values per field, one for each style, so a rule sits at
// (field - 1) * 3 + style. Field 2 in style 1 is index 4, which is 65280; in style 0 it is index
// 3, which is 255. A stored 4294967294 is the unsigned form of -2.
TEST_F(ColorSetTest, FieldRulesByStyleWithPresetsAboveTwoReadingStyleZero) {
    painttest::ScopedStockMgr stocks;
    // -1, -2, -3, 255, 65280, 0 as the system parameter stores them.
    painttest::ScopedFieldRules rules("4294967295,4294967294,4294967293,255,65280,0");
    CColorSet scheme;
    scheme.SetPreset(1);
    scheme.SelectPreset(1);
    EXPECT_EQ(GetFieldColorRule(1, &scheme), -2);
    EXPECT_EQ(GetFieldColorRule(2, &scheme), 65280);
    // The table ends after two fields, so field 3 has no rule and gives -1, as does field 0, since
    // fields count from 1. Without a scheme the answer is 0 instead.
    EXPECT_EQ(GetFieldColorRule(3, &scheme), -1);
    EXPECT_EQ(GetFieldColorRule(0, &scheme), -1);
    EXPECT_EQ(GetFieldColorRule(1, nullptr), 0);
    scheme.SetPreset(0);
    EXPECT_EQ(GetFieldColorRule(1, &scheme), -1);
    EXPECT_EQ(GetFieldColorRule(2, &scheme), 255);
    // Presets 3-5 are shown with preset 0's colours and read its rules.
    for (int preset : {3, 4, 5}) {
        scheme.SetPreset(preset);
        EXPECT_EQ(GetFieldColorRule(1, &scheme), -1) << preset;
        EXPECT_EQ(GetFieldColorRule(2, &scheme), 255) << preset;
    }
    // An empty table: every field computed.
    painttest::ScopedFieldRules none("");
    // The scheme has already read the earlier table, so it is told to read the rules again.
    scheme.ReloadFieldRules();
    EXPECT_EQ(GetFieldColorRule(2, &scheme), -1);
}

// A change of zero and a missing one share the neutral entry 21; otherwise the sign chooses entry
// 28 for a rise or 29 for a fall.
TEST_F(ColorSetTest, ChangeColourBySignAndRule) {
    CColorSet scheme;
    scheme.SelectPreset(0);
    struct Case {
        int change;
        COLORREF colour;
    } const cases[] = {{0, Entry(21, 0)}, {QV_MISSING, Entry(21, 0)}, {150, Entry(28, 0)}, {-150, Entry(29, 0)}};
    for (const Case& c : cases) {
        painttest::TestKey key(1);
        // The change itself is in field 78 of the key, whereas its colour rule is looked up under
        // field 79.
        key.Set(78, c.change);
        EXPECT_EQ(GetChangeColor(&key, &scheme), c.colour) << c.change;
    }
    painttest::ScopedStockMgr stocks;
    // Rule -3 on field 79 (style 0 column of its row) exchanges rise and fall.
    std::string table;
    // Every field needs its three values so that field 79 lands at index 234. The first 78 carry
    // -1 and leave the computed colour. The comma after the last value is removed below.
    for (int field = 1; field <= 79; ++field) table += field == 79 ? "4294967293,0,0," : "4294967295,0,0,";
    table.pop_back();
    painttest::ScopedFieldRules rules(table.c_str());
    scheme.ReloadFieldRules();
    painttest::TestKey key(1);
    key.Set(78, -10);
    // -10 would give the fall colour, entry 29; rule -3 turns that into the rise colour.
    EXPECT_EQ(GetChangeColor(&key, &scheme), Entry(28, 0));
}

TEST_F(ColorSetTest, StatusBackgroundFillsAndReplacesAMatchingTextColour) {
    win32ui::EnsureTestApplication();
    CColorSet scheme;
    scheme.SelectPreset(0);
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // The bitmap is made for the screen because a new memory DC holds a monochrome bitmap, and one
    // compatible with it could not show the colours checked here. Detach then hands the DC back
    // for ReleaseDC, so that the CDC does not delete it.
    bitmap.CreateCompatibleBitmap(&screen, 8, 8);
    ::ReleaseDC(nullptr, screen.Detach());
    CBitmap* old = dc.SelectObject(&bitmap);
    CRect cell(0, 0, 8, 8);
    painttest::TestKey key(1);
    key.Set(5, 11);
    // The text starts in the very colour that status 11 fills with and would be invisible; the
    // function must replace it with the symbol's colour.
    COLORREF text = Entry(539, 0);
    EXPECT_TRUE(FillStatusBackground(&key, &dc, &scheme, &cell, &text, "TEST.TW"));
    EXPECT_EQ(dc.GetPixel(3, 3), Entry(539, 0));
    EXPECT_EQ(text, GetSymbolColor("TEST.TW", &scheme));
    key.Set(5, 10);
    // Status 10 fills with entry 538, which differs from this text colour, so the text is left
    // alone.
    text = Entry(21, 0);
    EXPECT_TRUE(FillStatusBackground(&key, &dc, &scheme, &cell, &text, "TEST.TW"));
    EXPECT_EQ(dc.GetPixel(3, 3), Entry(538, 0));
    EXPECT_EQ(text, Entry(21, 0));
    key.Set(5, 48);
    // Status 48 has no background. The cell is painted in a marker colour first to show that
    // nothing is drawn over it, although the call still returns true.
    dc.FillSolidRect(&cell, RGB(1, 2, 3));
    EXPECT_TRUE(FillStatusBackground(&key, &dc, &scheme, &cell, &text, "TEST.TW"));
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(1, 2, 3));
    EXPECT_FALSE(FillStatusBackground(nullptr, &dc, &scheme, &cell, &text, "TEST.TW"));
    // The bitmap is destroyed before the DC, since it was declared later, and must not still be
    // selected then.
    dc.SelectObject(old);
}

// The first code decides when it is 50, 51 or 55, so 51 with 49 gives the mark of 51. Only with a
// first code of 48 does the second choose, and those two marks differ in tip and colours but share
// the text 64623. The fill entry is always the frame entry plus 5.
TEST_F(ColorSetTest, StatusMarksByFirstThenSecondCode) {
    CColorSet scheme;
    scheme.SelectPreset(2);
    struct Case {
        int first, second;
        UINT text, tip;
        int frame, fill;
    } const cases[] = {
        {50, 0, 64624, 40114, 551, 556}, {51, 49, 64626, 40115, 553, 558}, {55, 50, 64625, 40118, 552, 557},
        {48, 49, 64623, 64627, 554, 559}, {48, 50, 64623, 64628, 555, 560},
    };
    for (const Case& c : cases) {
        CString text, tip;
        COLORREF frame = 0, fill = 0, tipColour = 0;
        ASSERT_TRUE(GetStatusMarkInfo(c.first, c.second, text, &frame, &fill, &scheme)) << c.first;
        EXPECT_STREQ(text.GetString(), CStrUtil::LoadResourceString(c.text).GetString());
        EXPECT_FALSE(text.IsEmpty());
        EXPECT_EQ(frame, Entry(c.frame, 2));
        EXPECT_EQ(fill, Entry(c.fill, 2));
        ASSERT_TRUE(GetStatusMarkTipColor(c.first, c.second, tip, &tipColour, &scheme));
        EXPECT_STREQ(tip.GetString(), CStrUtil::LoadResourceString(c.tip).GetString());
        EXPECT_FALSE(tip.IsEmpty());
        EXPECT_EQ(tipColour, Entry(548, 2));
    }
    // Without a mark the outputs must stay as the caller set them, so they start with recognisable
    // values.
    CString text = "kept";
    COLORREF frame = 5, tipColour = 0;
    EXPECT_FALSE(GetStatusMarkInfo(48, 48, text, &frame, nullptr, &scheme));
    EXPECT_STREQ(text.GetString(), "kept");
    EXPECT_EQ(frame, 5u);
    // Codes 50 and 0 do have a mark; here it is the null scheme that makes the call fail.
    EXPECT_FALSE(GetStatusMarkInfo(50, 0, text, &frame, nullptr, nullptr));
    EXPECT_FALSE(GetStatusMarkTip(48, 0, text));
    // The tip colour is given even when the codes have no mark.
    EXPECT_FALSE(GetStatusMarkTipColor(48, 0, text, &tipColour, &scheme));
    EXPECT_EQ(tipColour, Entry(548, 2));
}

// The ramp lies in two runs of entries: steps 0 to 9 are 79 to 88, steps 10 to 24 are 134 to 148.
// Any step outside, also a negative one, takes the last entry: -1 gives 148, not 79. A null scheme
// gives black.
TEST_F(ColorSetTest, RampSteps) {
    CColorSet scheme;
    scheme.SelectPreset(0);
    struct Case {
        int step, entry;
    } const cases[] = {{0, 79}, {9, 88}, {10, 134}, {24, 148}, {30, 148}, {-1, 148}};
    for (const Case& c : cases) EXPECT_EQ(GetRampColor(&scheme, c.step), Entry(c.entry, 0)) << c.step;
    EXPECT_EQ(GetRampColor(nullptr, 3), 0u);
}

// With no symbol table to give a category, symbols and their names take entry 24. The ForPreset
// form reads it from the preset it is given, so it returns preset 2's colour although the scheme
// is on preset 1.
TEST_F(ColorSetTest, SymbolColoursWithoutASymbolTable) {
    CColorSet scheme;
    scheme.SelectPreset(1);
    scheme.SetPreset(1);
    EXPECT_EQ(GetSymbolColor("2330.TW", &scheme), Entry(24, 1));
    EXPECT_EQ(GetSymbolColorForPreset("2330.TW", &scheme, 2), Entry(24, 2));
    EXPECT_EQ(GetSymbolNameColor("2330.TW", &scheme), Entry(24, 1));
    EXPECT_FALSE(scheme.LookupCategory(12, nullptr));
}

} // namespace
