// The quick-trade settings record: defaults, its element text, the file of
// the five records read back, damaged files, the shared fields and the
// legacy registry text.
#include "trade/quick/qtmodedata.h"
#include "trade/quick/quicktradewnd.h"
#include "trade/connection/tradesvcconfig.h"

#include "resources/strings.h"
#include "test_home.h"
#include "win32/wndtest.h"
#include "qvtrade/tradecolor.h"
#include "win32/app.h"
#include "zirevu/regconfig.h"
#include "zirevu/textutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps line ends as they are on disk, so results can be compared byte for byte. A
// file that cannot be opened gives an empty string, which fails the comparison in the calling
// test.
std::string Read(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The tests treat two records as equal when ToXml writes the same text for both. A field that
// ToXml leaves out has to be checked through its getter.
std::string Xml(const QTModeData& r) {
    CString t;
    r.ToXml(t);
    return t.GetString();
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

CUIntArray List(std::initializer_list<UINT> v) {
    CUIntArray a;
    for (UINT x : v) a.Add(x);
    return a;
}

// The copy into CUIntArray2 is there for its ToString, which joins the numbers with commas, so a
// list of 1 and 5 becomes "1,5".
std::string Text(const CUIntArray& a) {
    CUIntArray2 l;
    l.Copy(a);
    return l.ToString().GetString();
}

// gtest constructs a new fixture for each test, so every test starts with its own home_ and a
// file_ path inside it.
class QuickSettings : public ::testing::Test {
protected:
    // This step forms the path and creates no settings file; a test that reads one has to write it
    // first.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        file_ = (home_.path() / "QTBarSetting.xml").string();
    }
    sorvik::test::TempHome home_;
    std::string file_;
};

TEST_F(QuickSettings, AFreshRecordWrittenAndReadBackIsTheSame) {
    QTModeData records[5];
    // LoadFrom finds a record by its index, so each of the five needs its own number before
    // saving.
    for (int i = 0; i < 5; ++i) records[i].SetIndex(i);
    // Record 2 alone gets values of its own. If loading mixed the records up, its text would turn
    // up under another index or be missing here.
    records[2].SetLastStock("2330.TW", 0);
    CStringArray recent;
    recent.Add("2330.TW");
    recent.Add("TXFA6.TF");
    records[2].SetRecentSymbols(recent);
    records[2].SetDlgPos(120, 80);
    records[2].SetDlgSize(640, 720);
    ASSERT_TRUE(QTSaveSettingsFile(records, 5, file_.c_str()));
    const std::string bytes = Read(file_);
    // With a start position of 0, rfind can match at the very beginning or not at all, which makes
    // this a starts-with test.
    EXPECT_EQ(bytes.rfind("<?xml version='1.0' encoding='big5' ?>\n<Result>\n", 0), 0u) << bytes.substr(0, 60);
    // The closing tag is 9 characters long, so this also checks that no line break follows it.
    EXPECT_EQ(bytes.substr(bytes.size() - 9), "</Result>");
    for (int i = 0; i < 5; ++i) {
        // No index is set on this record. LoadFrom has to supply it, and the text comparison below
        // covers it.
        QTModeData back;
        ASSERT_TRUE(back.LoadFrom(file_.c_str(), i));
        EXPECT_EQ(Xml(back), Xml(records[i])) << i;
    }
    const std::string fresh = Xml(records[0]);
    // A new record already carries a colour item for each of the indexes 0 to 13.
    EXPECT_EQ(Count(fresh, "<Item "), 14);
    EXPECT_NE(fresh.find("<FiveProd ProdID='' />"), std::string::npos);
}

TEST_F(QuickSettings, ARecordTheFileLacksKeepsItsDefaults) {
    QTModeData records[5];
    // The font sizes become 0, 1, 2, 3, 0. Record 3 thus holds 3 in memory while the default is 1,
    // so the check below would notice if it had reached the file.
    for (int i = 0; i < 5; ++i) records[i].SetIndex(i), records[i].SetFontSize(i % 4), records[i].SetDblClk(0);
    ASSERT_TRUE(QTSaveSettingsFile(records, 3, file_.c_str()));  // records 0-2 only
    QTModeData two, three;
    ASSERT_TRUE(two.LoadFrom(file_.c_str(), 2));
    EXPECT_EQ(two.GetFontSize(), 2);
    EXPECT_EQ(two.GetDblClk(), 0);
    // A readable file without the wanted index still counts as success; failure is for a file that
    // is missing or cannot be parsed.
    ASSERT_TRUE(three.LoadFrom(file_.c_str(), 3));
    EXPECT_EQ(three.GetIndex(), 3);
    // The expected record is a default one with index 3, because LoadFrom takes over the requested
    // index even when it finds no such record.
    EXPECT_EQ(Xml(three), Xml([] { QTModeData d; d.SetIndex(3); return d; }()));
}

TEST_F(QuickSettings, AHandWrittenFileIsReadElementByElement) {
    // Two records for index 1 (the later wins where it gives a value), an
    // element without some attributes, a colour list of two items, colour
    // texts read as their leading integer, and empty parts of the recent
    // symbols left out.
    std::ofstream(file_, std::ios::binary)
        << "<?xml version='1.0' encoding='big5' ?>\n<Result>\n"
           "<QTModeData Index='1' >\n"
           "\t<Normal DblClk='0' ShowCom='1' SpreadNum='4' />\n"
           "\t<LastStock LastDeal='1' LastProdID='TXFA7' />\n"
           "</QTModeData>\n"
           "<QTModeData Index='0' >\n\t<Normal ShowCom='1' />\n</QTModeData>\n"
           "<QTModeData Index='1' >\n"
           "\t<Normal SpreadNum='6' />\n"
           "\t<DLG XPT='-20' YPT='30' />\n"
           "\t<ColorSet >\n"
           "\t\t<Item Index='3' BKColor='255xyz' FnColor='abc' />\n"
           "\t\t<Item Index='7' BKColor='65280' FnColor='16711680' />\n"
           "\t</ColorSet>\n"
           "\t<FiveProd ProdID='2330,,2317,' />\n"
           "</QTModeData>\n</Result>";
    QTModeData r;
    ASSERT_TRUE(r.LoadFrom(file_.c_str(), 1));
    EXPECT_EQ(r.GetIndex(), 1);
    // The first record for index 1 gives this value and the second does not mention it, so it
    // survives the second pass. The last symbol below is kept in the same way.
    EXPECT_EQ(r.GetDblClk(), 0);
    EXPECT_EQ(r.GetShowCom(), 1);
    EXPECT_EQ(r.GetSpreadNum(), 6) << "the later record overwrites";
    EXPECT_EQ(r.GetRBtnDel(), 0) << "absent: the default";
    EXPECT_EQ(r.GetTopMost(), 1);
    CString symbol;
    int deal = 0;
    r.GetLastStock(symbol, deal);
    EXPECT_EQ(std::string(symbol.GetString()), "TXFA7");
    EXPECT_EQ(deal, 1);
    // Starting from -1 shows that the getter really writes its outputs. The file has no element
    // for these inputs, so 4 and 32 are the defaults.
    int vol = -1, offset = -1, cond = -1, tt = -1, ot = -1;
    r.GetLastInputs(vol, offset, cond, tt, ot);
    EXPECT_EQ(offset, 4);
    EXPECT_EQ(cond, 32);
    int x = 0, y = 0, cx = -1, cy = -1;
    r.GetDlgPos(x, y);
    r.GetDlgSize(cx, cy);
    // A negative position is kept as it is, not clamped to 0.
    EXPECT_EQ(x, -20);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);
    EXPECT_EQ(r.GetFontSize(), 1);
    // The colour text is a run of triples: background, text colour, item index. '255xyz' reads as
    // 255 and 'abc' as 0, so the first item becomes 255,0,3.
    EXPECT_EQ(std::string(r.GetColourText().GetString()), std::string(Text(List({255, 0, 3, 65280, 16711680, 7}))))
        << "the two items replace the fourteen";
    // The start value of 1 is neither fallback colour, so the change to white shows that the
    // getter fills in a fallback even though it returns 0.
    COLORREF c = 1;
    EXPECT_EQ(r.GetItemColour(c, 0, 0), 0);
    EXPECT_EQ(c, 0xFFFFFFu) << "item 0 is no longer there";
    CStringArray recent;
    r.GetRecentSymbols(recent);
    // Splitting '2330,,2317,' at the commas gives four parts, two of them empty, and two symbols
    // remain.
    ASSERT_EQ(recent.GetSize(), 2);
    EXPECT_EQ(std::string(recent[0].GetString()), "2330");
    EXPECT_EQ(std::string(recent[1].GetString()), "2317");
}

TEST_F(QuickSettings, TextsAreEscapedAndReadBackAsTheyWere) {
    QTModeData r;
    // The text holds all five characters that XML reserves. The apostrophe matters in particular
    // because the file's attributes are written in single quotes.
    r.SetLastStock("A&B<'x\">", 1);
    CStringArray recent;
    recent.Add("2330.TW");
    recent.Add("O'&<");
    r.SetRecentSymbols(recent);
    ASSERT_TRUE(QTSaveSettingsFile(&r, 1, file_.c_str()));
    QTModeData back;
    // The saved record never had SetIndex called, so finding it under 0 also shows that a new
    // record's index is 0.
    ASSERT_TRUE(back.LoadFrom(file_.c_str(), 0));
    CString symbol;
    int deal = 0;
    back.GetLastStock(symbol, deal);
    EXPECT_EQ(std::string(symbol.GetString()), "A&B<'x\">");
    EXPECT_EQ(deal, 1);
    CStringArray got;
    back.GetRecentSymbols(got);
    ASSERT_EQ(got.GetSize(), 2);
    EXPECT_EQ(std::string(got[1].GetString()), "O'&<");
}

TEST_F(QuickSettings, DamagedFilesLeaveTheRecordAndTheFileAsTheyWere) {
    // The field parses is the result expected from LoadFrom. Well-formed XML under another root
    // counts as not parsed, while unusable attribute values in a proper file are passed over one
    // by one and the load succeeds.
    struct Case {
        const char* name;
        const char* bytes;
        bool parses;
    };
    const Case cases[] = {
        {"cut short", "<?xml version='1.0' encoding='big5' ?>\n<Result>\n<QTModeData Index='0' >\n\t<Normal DblClk='0'", false},
        {"not xml", "\x01\x02garbage", false},
        {"wrong root", "<Other><QTModeData Index='0'><Normal DblClk='0' /></QTModeData></Other>", false},
        {"junk values",
         "<Result><QTModeData Index='0'><Normal DblClk='x' SpreadNum='5000' SpreadPt='0' Vol='1,abc' />"
         "<ColorSet FontSize='99'><Item Index='0' /></ColorSet></QTModeData></Result>",
         true},
    };
    for (const Case& c : cases) {
        // The folder is emptied first so that a file set aside in an earlier case cannot be
        // mistaken for this one's.
        for (const auto& e : std::filesystem::directory_iterator(home_.path())) std::filesystem::remove(e.path());
        {
            // The inner block closes the stream, which flushes the bytes to disk before LoadFrom
            // opens the file.
            std::ofstream f(file_, std::ios::binary | std::ios::trunc);
            f << c.bytes;
        }
        QTModeData r;
        const std::string before = Xml(r);
        EXPECT_EQ(r.LoadFrom(file_.c_str(), 0) != FALSE, c.parses) << c.name;
        EXPECT_EQ(Xml(r), before) << c.name;
        // A file that reads stays; one that does not is kept under a
        // time-stamped name of its own.
        std::string kept = file_;
        if (!c.parses) {
            // A rejected file loses its original name. If no renamed copy is found, kept still
            // holds the old path, Read returns an empty string and the content check fails.
            EXPECT_FALSE(std::filesystem::exists(file_)) << c.name;
            for (const auto& e : std::filesystem::directory_iterator(home_.path()))
                if (e.path().filename().string().rfind("QTBarSetting.xml.bad-", 0) == 0) kept = e.path().string();
        }
        EXPECT_EQ(Read(kept), c.bytes) << c.name << ": the file is kept";
    }
    QTModeData missing;
    EXPECT_FALSE(missing.LoadFrom((home_.path() / "none.xml").string().c_str(), 0));
}

TEST_F(QuickSettings, ItemColours) {
    QTModeData r;
    COLORREF v = 0x123456;
    // An index that is not found is handled by the length of the list: a full list of 14 triples
    // leaves the caller's value alone, while the shorter list further down makes the getter write
    // a fallback.
    EXPECT_EQ(r.GetItemColour(v, 20, 0), 0);
    EXPECT_EQ(v, 0x123456u) << "14 triples looked at: the value is left";
    EXPECT_EQ(r.GetItemColour(v, 13, 1), 1);
    EXPECT_EQ(v, 0u);
    r.SetItemColour(0x00FF00, 5, 0);
    EXPECT_EQ(r.GetItemColour(v, 5, 0), 1);
    EXPECT_EQ(v, 0x00FF00u);
    // Two triples: item 0 with colours 1 and 2, item 1 with colours 3 and 4. Item 9 is therefore
    // missing from a short list and gets white as background and black as text colour.
    r.SetColourText("1,2,0,3,4,1");
    v = 7;
    EXPECT_EQ(r.GetItemColour(v, 9, 0), 0);
    EXPECT_EQ(v, 0xFFFFFFu);
    EXPECT_EQ(r.GetItemColour(v, 9, 1), 0);
    EXPECT_EQ(v, 0u);
}

TEST_F(QuickSettings, PresetsDropZeros) {
    QTModeData r;
    // The zero is dropped on the way in. GetPresets itself passes zeros through, as the short text
    // in LegacyText shows with "7,8,0,0,0,0,0,0".
    r.SetPresets(List({1, 0, 5}));
    CUIntArray got;
    r.GetPresets(got);
    EXPECT_EQ(Text(got), "1,5");
}

TEST_F(QuickSettings, SharedFieldsAndTheSpreadFlagUnderHotKeys) {
    QTModeData a, b;
    a.SetSpreadOrder(1);
    a.SetKeyEnable(1);
    a.SetDblClk(0);
    a.SetRBtnDel(1);
    a.SetShowCom(1);
    a.SetSpreadPt(2);
    a.SetSpreadNum(4);
    a.SetKeyCheck(List({0, 1}));
    a.SetFontSize(3);
    a.SetLastStock("2330.TW", 0);
    EXPECT_EQ(a.GetSpreadOrder(), 0) << "reads 0 while the hot keys are on";
    EXPECT_NE(Xml(a).find("SpreadOrder='1'"), std::string::npos) << "the file keeps the stored value";
    // The target starts with 1 so that the merge has something to overwrite. MergeShared takes the
    // flag as the source reads it, 0 under hot keys, not the 1 the source stores.
    b.SetSpreadOrder(1);
    b.MergeShared(a);
    EXPECT_EQ(b.GetStoredSpreadOrder(), 0);
    EXPECT_EQ(b.GetDblClk(), 0);
    EXPECT_EQ(b.GetRBtnDel(), 1);
    EXPECT_EQ(b.GetShowCom(), 1);
    EXPECT_EQ(b.GetSpreadPt(), 2);
    EXPECT_EQ(b.GetSpreadNum(), 4);
    EXPECT_EQ(b.GetKeyEnable(), 1);
    CUIntArray keys;
    b.GetKeyCheck(keys);
    EXPECT_EQ(Text(keys), "0,1");
    // The source has font size 3, so the 1 here is the target's own default left in place.
    EXPECT_EQ(b.GetFontSize(), 1) << "not shared";
    CString s;
    int d = 0;
    b.GetLastStock(s, d);
    EXPECT_TRUE(s.IsEmpty());
}

TEST_F(QuickSettings, LegacyText) {
    QTModeData r;
    std::string colours;
    // These are 14 pairs of background and text colour, 1000 to 1027. Each number brings its
    // leading comma, so the run continues the last section of the text.
    for (int i = 0; i < 28; ++i) colours += "," + std::to_string(1000 + i);
    // The first section holds eight presets, then double click, right-button delete, ShowCom,
    // spread order, spread points, spread count and side bar. The second holds the hot-key switch
    // and the checked keys, the third the font size, one more number and the colours.
    r.ApplyLegacyText(("1, 2, 3, 5, 10, 15, 20, 50, 1, 0, 1, 0, 2, 0, 1;1,0,1;2,0" + colours).c_str());
    CUIntArray presets;
    r.GetPresets(presets);
    EXPECT_EQ(Text(presets), "1,2,3,5,10,15,20,50");
    EXPECT_EQ(r.GetDblClk(), 1);
    EXPECT_EQ(r.GetRBtnDel(), 0);
    EXPECT_EQ(r.GetShowCom(), 1);
    // The stored value is read because the hot keys are on here, and GetSpreadOrder would then
    // give 0 whatever the text said.
    EXPECT_EQ(r.GetStoredSpreadOrder(), 0);
    EXPECT_EQ(r.GetSpreadPt(), 2);
    // The text gives 0 for the spread count, and a count of 0 is raised to 1.
    EXPECT_EQ(r.GetSpreadNum(), 1);
    EXPECT_EQ(r.GetSideBar(), 1);
    EXPECT_EQ(r.GetKeyEnable(), 1);
    CUIntArray keys;
    r.GetKeyCheck(keys);
    EXPECT_EQ(Text(keys), "0,1");
    EXPECT_EQ(r.GetFontSize(), 2);
    for (int item = 0; item < 14; ++item) {
        COLORREF bk = 0, fn = 0;
        ASSERT_EQ(r.GetItemColour(bk, item, 0), 1);
        ASSERT_EQ(r.GetItemColour(fn, item, 1), 1);
        // The colours come in pairs, so item 13 gets 1026 as background and 1027 as text colour.
        EXPECT_EQ(bk, static_cast<COLORREF>(1000 + 2 * item));
        EXPECT_EQ(fn, static_cast<COLORREF>(1001 + 2 * item));
    }
    // Fewer numbers than expected: the missing ones are 0, the count 1.
    QTModeData s;
    s.ApplyLegacyText("7, 8");
    // The array still holds the eight presets of the first record, so this also checks that
    // GetPresets replaces the contents instead of appending.
    s.GetPresets(presets);
    EXPECT_EQ(Text(presets), "7,8,0,0,0,0,0,0");
    EXPECT_EQ(s.GetSpreadNum(), 1);
    EXPECT_EQ(s.GetDblClk(), 0);
}

// The rule colours -1, -2 and -3 are written as the signed numbers the file
// holds and read back as themselves.
TEST_F(QuickSettings, RuleColoursAreWrittenSignedAndReadBack) {
    QTModeData r;
    // COLORREF is unsigned, so -2 is held as 0xFFFFFFFE and would print as 4294967294 if it were
    // not written as a signed number.
    r.SetItemColour(static_cast<COLORREF>(-2), 0, 0);
    r.SetItemColour(static_cast<COLORREF>(-3), 1, 1);
    const std::string xml = Xml(r);
    EXPECT_NE(xml.find("<Item Index='0' BKColor='-2' FnColor='0' />"), std::string::npos) << xml;
    // The untouched background is taken from GetColor, so the expectation follows the colour table
    // instead of repeating a number.
    EXPECT_NE(xml.find("<Item Index='1' BKColor='" + std::to_string(GetColor(55)) + "' FnColor='-3' />"),
              std::string::npos);
    ASSERT_TRUE(QTSaveSettingsFile(&r, 1, file_.c_str()));
    QTModeData back;
    ASSERT_TRUE(back.LoadFrom(file_.c_str(), 0));
    COLORREF v = 0;
    ASSERT_EQ(back.GetItemColour(v, 0, 0), 1);
    EXPECT_EQ(v, static_cast<COLORREF>(-2));
    ASSERT_EQ(back.GetItemColour(v, 1, 1), 1);
    EXPECT_EQ(v, static_cast<COLORREF>(-3));
    EXPECT_EQ(Xml(back), xml);
}

// The legacy values read from the program's registry key: the lock flag
// always, the top-most flag only with a legacy text.
class LegacyApp : public CWinApp {
public:
    // The key set here is the test's own, which keeps the values it writes and deletes apart from
    // other settings.
    LegacyApp() : CWinApp("SorvikTest") { SetRegistryKey("Sorvik\\QuickLegacyTest"); }
};

TEST_F(QuickSettings, LegacyRegistryValues) {
    // The constructor sets the registry key, so the app has to exist before clear and the registry
    // writers run.
    LegacyApp app;
    // This runs at both ends of the test. A failed ASSERT returns before the last call, so the
    // first one also removes what an aborted run left behind; a leftover legacy text would spoil
    // the first half.
    auto clear = [] {
        const CString path = CQvcRegMgr(KEY_WRITE).GetKeyPath();
        CRegConfig key;
        if (!key.Init(path)) return;
        for (const char* name : {"TradeBarSettingNew", "TradeBarLock", "TopMost"}) key.Delete("Settings", name);
    };
    clear();
    {
        // The writer's scope ends before LoadLegacyRegistry runs, so its key is released before
        // the values are read.
        CQvcRegMgr w(KEY_WRITE);
        ASSERT_TRUE(w.WriteProfileDword("Settings", "TradeBarLock", 0));
        ASSERT_TRUE(w.WriteProfileDword("Settings", "TopMost", 0));
    }
    QTModeData noText;
    noText.LoadLegacyRegistry();
    EXPECT_EQ(noText.GetLockFlag(), 0);
    EXPECT_EQ(noText.GetTopMost(), 1) << "no legacy text: the top-most value is not read";
    EXPECT_TRUE(noText.GetLegacyText().IsEmpty());
    {
        CQvcRegMgr w(KEY_WRITE);
        // The hot-key, font and colour sections are left out: the first section of 15 numbers is
        // enough for a legacy text.
        ASSERT_TRUE(w.WriteProfileString("Settings", "TradeBarSettingNew", "3, 4, 5, 6, 7, 8, 9, 10, 0, 1, 0, 1, 3, 5, 0"));
    }
    QTModeData r;
    r.LoadLegacyRegistry();
    CUIntArray presets;
    r.GetPresets(presets);
    EXPECT_EQ(Text(presets), "3,4,5,6,7,8,9,10");
    EXPECT_EQ(r.GetDblClk(), 0);
    EXPECT_EQ(r.GetRBtnDel(), 1);
    EXPECT_EQ(r.GetStoredSpreadOrder(), 1);
    EXPECT_EQ(r.GetSpreadPt(), 3);
    EXPECT_EQ(r.GetSpreadNum(), 5);
    EXPECT_EQ(r.GetSideBar(), 0);
    // The stored 0 has been in the registry since the start of the test; it counts now because a
    // legacy text accompanies it.
    EXPECT_EQ(r.GetTopMost(), 0);
    EXPECT_EQ(r.GetLockFlag(), 0);
    EXPECT_FALSE(r.GetLegacyText().IsEmpty());
    // The legacy text stays with the record it was read into.
    QTModeData copy;
    copy.CopyFrom(r);
    EXPECT_TRUE(copy.GetLegacyText().IsEmpty());
    clear();
}

// Code flags of a service: stock code 50 is an order and fill report (5),
// stock code 30 only bit 8; nothing else is listed.
DWORD TestCodeFlags(int type, const char* code, int length) {
    // The code is cut to the given length, or to its terminator if that comes first, and then
    // compared as a whole.
    const std::string text(code, std::min<size_t>(std::strlen(code), static_cast<size_t>(length)));
    if (type == 1 && text == "50") return 5;
    if (type == 1 && text == "30") return 8;
    return 0;
}

TEST(QuickTradeNotify, ClassifiedForTheWindowsAccount) {
    // The record starts zeroed, so its texts are terminated and its value and entries are 0. Each
    // variant below is a copy with a small change, so a table row tests one rule at a time.
    QTTradeNotifyRecord r {};
    std::strcpy(r.tsid, "tshld");
    std::strcpy(r.account, "9800077");
    r.accountKind = 1;
    QTTradeNotifyRecord other = r;
    std::strcpy(other.account, "9800078");
    QTTradeNotifyRecord status = r;
    status.value = 300;
    QTTradeNotifyRecord event = r;
    event.value = 100;
    QTTradeNotifyRecord eventFlagged = event;
    eventFlagged.entries[0] = 1;
    auto withCode = [&](const char* code) {
        QTTradeNotifyRecord c = r;
        // For filter type 1 the value field carries the two characters of the report code, not a
        // number, so they are copied in as raw bytes.
        std::memcpy(&c.value, code, 2);
        return c;
    };
    const QTTradeNotifyRecord fill = withCode("50"), other8 = withCode("30"), unlisted = withCode("07");
    // This is copied from the fill, so it still carries code 50 and differs from it in the empty
    // account alone.
    QTTradeNotifyRecord noAccount = fill;
    noAccount.account[0] = 0;
    struct Case {
        int type;
        const QTTradeNotifyRecord* record;
        const char* tsid;
        const char* account;
        int kind;
        int expected;
    };
    const Case cases[] = {
        {1, nullptr, "tshld", "9800077", 1, 1},   // no record: query again
        {1, &r, "tshld", "", 1, 0},               // no account
        {1, &r, "tshld", "9800077", -1, 0},
        {1, &r, "other", "9800077", 1, 0},        // another service
        {1, &fill, "tshld", "9800077", 1, 1},     // the code's flags share a bit with 7
        {1, &other8, "tshld", "9800077", 1, 0},   // they do not
        {1, &unlisted, "tshld", "9800077", 1, 0}, // a code the service does not list
        {1, &fill, "tshld", "9800077", 2, 0},     // another account kind
        {1, &noAccount, "tshld", "9800077", 1, 1},// a record of no account
        {1, &other, "tshld", "9800077", 1, 0},    // another account
        {0, &status, "tshld", "9800077", 1, 1},
        {0, &r, "tshld", "9800077", 1, 0},
        {0, &event, "tshld", "9800077", 1, 0},    // event 100 without its flag
        {0, &eventFlagged, "tshld", "9800077", 1, 1},
        {0, &status, "tshld", "9800077", -1, 0},
        {4, &r, "tshld", "9800077", -1, 0},
        {4, &r, "tshld", "9800077", 1, 2},        // orders changed
        {4, &r, "tshld", "9800077", 2, 0},
        {5, &r, "tshld", "9800077", 1, 3},        // filled
        {5, &other, "tshld", "9800077", 1, 0},
        {5, &r, "tshld", "9800077", -1, 0},
        {2, &r, "tshld", "9800077", 1, 1},        // the account's lists: query again
        {2, &other, "tshld", "9800077", 1, 0},
        {2, &r, "tshld", "9800077", 2, 0},
        {2, &r, "tshld", "9800077", -1, 0},
        {3, &r, "tshld", "9800077", 1, 1},
        {3, &noAccount, "tshld", "9800077", 1, 0},// only type 1 takes a record of no account
        {3, &r, "other", "9800077", 1, 0},
        {4, &r, "other", "9800077", 1, 0},        // the same account of another service
        {0, &status, "other", "9800077", 1, 0},
        {9, &r, "tshld", "9800077", 1, 0},
    };
    // The 7 is the mask of wanted flags. Code 50 has flags 5, and 5 & 7 is 5, so it passes; code
    // 30 has 8, and 8 & 7 is 0, so it is ignored.
    for (const Case& c : cases)
        EXPECT_EQ(MatchTradeNotify(c.type, c.record, 7, c.tsid, c.account, c.kind, &TestCodeFlags), c.expected)
            << c.type << " " << c.account << " " << c.kind;
    // Without a service configuration no code has flags: only a record of no
    // account passes filter type 1.
    EXPECT_EQ(MatchTradeNotify(1, &fill, 7, "tshld", "9800077", 1), 0);
    // The same record also passed with the flag function, so a record of no account is accepted
    // whatever its code's flags are.
    EXPECT_EQ(MatchTradeNotify(1, &noAccount, 7, "tshld", "9800077", 1), 1);
    // A null code gives no flags, even with a length of 2.
    EXPECT_EQ(GetServiceCodeFlags(1, nullptr, 2), 0u);
}

} // namespace
