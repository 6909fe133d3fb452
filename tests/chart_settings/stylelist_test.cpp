// The saved chart styles and ChartStyle.xml: round trips, the default copy,
// files that cannot be used, look-ups by name.
#include "chart/chartstylelist.h"
#include "qvcommon/qvcommon.h"
#include "win32/cfile.h"
#include "win32/files.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

// Saves chart style lists to XML and loads them back, inside a temporary home that is new for
// every test. Two paths matter: the user's file, which Load reads and Save writes, and the system
// default, which Load falls back on when the user's file is missing. A test either writes XML by
// hand or lets Save produce it, then loads it through a scratch record and checks names, flags and
// settings. The scratch record supplies whatever a style in the file does not set, so its contents
// before Load affect the results.
class StyleFiles : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in the order of declaration, and both
    // paths below are built from home.path().
    sorvik::test::TempHome home;
    std::filesystem::path user = home.path() / "User" / "u1" / "Data" / "ChartStyle.xml";
    std::filesystem::path system = home.path() / "System" / "ChartStyle.xml";

    CString User() const { return CString(user.string().c_str()); }
    CString System() const { return CString(system.string().c_str()); }

    static void Write(const std::filesystem::path& path, const std::string& text)
    {
        // An ofstream does not create directories, so the parents come first; existing ones are no
        // error, which lets a test write the same path repeatedly. The stream is a temporary that
        // closes at the end of its statement, so the text is complete on disk before Load opens
        // it.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened gives an empty string and no error. A check that some text is
    // absent would therefore pass on a missing file, and needs a check for present text beside it.
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
};

// Settings belong to one frequency: Style(9, 250) sets the band parameter and shows sub chart 3 on
// frequency 9 alone, so a test must read them back with the same frequency.
CKChartModeData Style(int freq, int bandWidth)
{
    CKChartModeData r;
    r.SetFreq(freq);
    r.GetMainSettings(freq)->SetBBand(TRUE);
    r.GetMainSettings(freq)->SetBBandParam(1, bandWidth);
    r.GetSubChart(freq, 3)->SetShown(TRUE);
    return r;
}

} // namespace

TEST_F(StyleFiles, SavedStylesReadBackInTheirOrderOverThePanesRecord)
{
    ChartStyleList list;
    // Trend is added before Band, against the alphabet, so the checks on Index and GetName tell
    // insertion order from sorted order.
    list.AddStyle("Trend", Style(9, 250));
    list.SetChecked("Trend", 1);
    list.AddStyle("Band", Style(2, 150));
    list.SetChecked("Band", 0);
    ASSERT_TRUE(list.Save(User()));
    const std::string text = Read(user);
    // Searching backwards from position 0 can match only at the very start, so this demands that
    // the file begins with the XML declaration.
    EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
    EXPECT_NE(text.find("<Mode ModeNo=\"2\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<Modes Index=\"1\" StrKey=\"Band\" BCheck=\"0\" Freq=\"2\">"), std::string::npos) << text;

    // The pane's own settings stay; the style's come from the file.
    CKChartModeData pane;
    pane.SetSymbol("2330.TW", TRUE, FALSE);
    pane.SetLineWidth(4);
    // A value that must not survive: the saved Trend record holds 3 here, and loading it has to
    // overwrite the pane's 8. The symbol and the line width set above must survive instead.
    pane.GetMainSettings(9)->SetTLB(8);
    ChartStyleList back;
    ASSERT_TRUE(back.Load(&pane, User(), System()));
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetName(0), CString("Trend"));
    EXPECT_EQ(back.GetName(1), CString("Band"));
    // One past the last index gives an empty name, not a failure.
    EXPECT_EQ(back.GetName(2), CString());
    EXPECT_EQ(back.IsChecked("trend"), 1);
    EXPECT_EQ(back.IsChecked("Band"), 0);
    EXPECT_EQ(back.GetCheckedCount(), 1);
    CKChartModeData* trend = back.GetStyle("TREND");
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(trend->GetFreq(), 9);
    EXPECT_EQ(trend->GetMainSettings(9)->GetBBandParam(1), 250);
    EXPECT_TRUE(trend->IsSubChartShown(9, 3));
    EXPECT_EQ(trend->GetMainSettings(9)->GetTLB(), 3);  // a frequency setting: from the style
    EXPECT_EQ(trend->GetLineWidth(), 4);                // the pane's own
    CString symbol;
    trend->GetSymbol(symbol);
    EXPECT_EQ(symbol, CString("2330.TW"));
    EXPECT_EQ(back.GetStyle("Band")->GetMainSettings(2)->GetBBandParam(1), 150);
    // Band shows sub chart 3 on frequency 2 only. Finding it shown on 9 would mean that settings
    // of Trend had leaked into the next style.
    EXPECT_FALSE(back.GetStyle("Band")->IsSubChartShown(9, 3));
    EXPECT_FALSE(back.Contains("Other"));

    // Without a scratch record the list stays empty.
    ChartStyleList bare;
    EXPECT_TRUE(bare.Load(nullptr, User(), System()));
    EXPECT_EQ(bare.GetCount(), 0);
}

TEST_F(StyleFiles, EmptyListWritesTheRootOnly)
{
    ChartStyleList list;
    ASSERT_TRUE(list.Save(User()));
    const std::string text = Read(user);
    EXPECT_NE(text.find("<Mode ModeNo=\"0\"/>"), std::string::npos) << text;
    // The search text does not match the root, where a space follows "<Mode", so it finds style
    // elements only.
    EXPECT_EQ(text.find("<Modes"), std::string::npos) << text;
}

TEST_F(StyleFiles, MissingFileTakesTheDefaultCopy)
{
    CKChartModeData scratch;
    ChartStyleList list;
    // Cleared first, so that a code found after the Load was set by that Load.
    qvResetErrCode();
    EXPECT_FALSE(list.Load(&scratch, User(), System()));  // neither file
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_NE(qvGetErrCode(), 0) << "the unreadable file is the last error";

    // The element Main7 ends up as the settings of frequency 8, as the check on GetType below
    // shows: the number in the element name is one lower than the frequency.
    Write(system, "<?xml version='1.0'?><Mode ModeNo=\"1\"><Modes Index=\"0\" StrKey=\"Default\" BCheck=\"1\" "
                  "Freq=\"8\"><Main7 Type=\"2\"/></Modes></Mode>");
    ASSERT_TRUE(list.Load(&scratch, User(), System()));
    EXPECT_TRUE(std::filesystem::exists(user));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetStyle("default")->GetMainSettings(8)->GetType(), 2);
    EXPECT_EQ(list.IsChecked("Default"), 1);
}

TEST_F(StyleFiles, FilesThatCannotBeUsedWhole)
{
    struct Row {
        const char* name;
        std::string text;
        BOOL loaded;
        int count;
    } rows[] = {
        {"not XML", "<Mode ModeNo=", FALSE, 0},
        {"another root", "<Modes Index=\"0\" StrKey=\"A\" BCheck=\"1\" Freq=\"8\"/>", FALSE, 0},
        // Every style is read, whatever the count says.
        {"no count", "<Mode><Modes Index=\"0\" StrKey=\"A\" BCheck=\"1\" Freq=\"8\"/></Mode>", TRUE, 1},
        {"count 0", "<Mode ModeNo=\"0\"/>", TRUE, 0},
        {"count short", "<Mode ModeNo=\"1\"><Modes Index=\"0\" StrKey=\"A\" BCheck=\"1\" Freq=\"8\"/>"
         "<Modes Index=\"1\" StrKey=\"B\" BCheck=\"1\" Freq=\"8\"/></Mode>", TRUE, 2},
        // A gap in the indexes: the styles on both sides of it.
        {"gap",
         "<Mode ModeNo=\"3\"><Modes Index=\"0\" StrKey=\"A\" BCheck=\"1\" Freq=\"8\"/>"
         "<Modes Index=\"2\" StrKey=\"C\" BCheck=\"1\" Freq=\"8\"/></Mode>",
         TRUE, 2},
        {"no index", "<Mode ModeNo=\"2\"><Modes StrKey=\"N\" BCheck=\"1\" Freq=\"8\"/>"
         "<Modes Index=\"x\" StrKey=\"X\" BCheck=\"1\" Freq=\"8\"/></Mode>", TRUE, 2},
        // Elements are found by index, not by place.
        {"any order",
         "<Mode ModeNo=\"2\"><Modes Index=\"1\" StrKey=\"B\" BCheck=\"0\" Freq=\"9\"/>"
         "<Modes Index=\"0\" StrKey=\"A\" BCheck=\"1\" Freq=\"8\"/></Mode>",
         TRUE, 2},
        // A frequency that does not exist reads as the day chart.
        {"bad frequency", "<Mode ModeNo=\"1\"><Modes Index=\"0\" StrKey=\"F\" BCheck=\"1\" Freq=\"40\"/></Mode>",
         TRUE, 1},
        // No name: filed under the empty name.
        {"no name", "<Mode ModeNo=\"1\"><Modes Index=\"0\" BCheck=\"1\" Freq=\"8\"/></Mode>", TRUE, 1},
    };
    // The list holds "old" before each Load, so the expected counts also prove that earlier
    // content goes, even on failure: "not XML" must leave 0 styles, not 1.
    for (const Row& r : rows) {
        Write(user, r.text);
        CKChartModeData scratch;
        ChartStyleList list;
        list.AddStyle("old", scratch);
        EXPECT_EQ(list.Load(&scratch, User(), System()), r.loaded) << r.name;
        EXPECT_EQ(list.GetCount(), r.count) << r.name;
    }
    Write(user, "<Mode ModeNo=\"1\"><Modes Index=\"0\" StrKey=\"F\" BCheck=\"1\" Freq=\"40\"/></Mode>");
    CKChartModeData frequency;
    ChartStyleList repaired;
    ASSERT_TRUE(repaired.Load(&frequency, User(), System()));
    EXPECT_EQ(repaired.GetStyle("F")->GetFreq(), 8);

    // The table checks only counts. Here the values are checked too: B stands first in the text
    // but has Index 1, so A must be name 0.
    Write(user, "<Mode ModeNo=\"2\"><Modes Index=\"1\" StrKey=\"B\" BCheck=\"0\" Freq=\"9\"/>"
                "<Modes Index=\"0\" StrKey=\"A\" BCheck=\"1\" Freq=\"8\"/></Mode>");
    CKChartModeData scratch;
    ChartStyleList ordered;
    ASSERT_TRUE(ordered.Load(&scratch, User(), System()));
    EXPECT_EQ(ordered.GetName(0), CString("A"));
    EXPECT_EQ(ordered.GetStyle("b")->GetFreq(), 9);
}

TEST_F(StyleFiles, StylesAfterAGapInTheIndexesSurviveASave)
{
    // The root claims 4 styles but three follow, with the indexes 3, none and 0. The save must
    // write the real number, 3, and not the one it read.
    Write(user, "<Mode ModeNo=\"4\"><Modes Index=\"3\" StrKey=\"D\" BCheck=\"0\" Freq=\"9\"/>"
                "<Modes StrKey=\"E\" BCheck=\"1\" Freq=\"8\"/>"
                "<Modes Index=\"0\" StrKey=\"A\" BCheck=\"1\" Freq=\"8\"/></Mode>");
    CKChartModeData scratch;
    ChartStyleList list;
    ASSERT_TRUE(list.Load(&scratch, User(), System()));
    ASSERT_TRUE(list.Save(User()));
    ChartStyleList back;
    ASSERT_TRUE(back.Load(&scratch, User(), System()));
    ASSERT_EQ(back.GetCount(), 3);
    // In the order of the indexes, the one without an index last.
    EXPECT_EQ(back.GetName(0), CString("A"));
    EXPECT_EQ(back.GetName(1), CString("D"));
    EXPECT_EQ(back.GetName(2), CString("E"));
    EXPECT_EQ(back.GetStyle("D")->GetFreq(), 9);
    EXPECT_EQ(back.IsChecked("D"), 0);
    EXPECT_NE(Read(user).find("<Mode ModeNo=\"3\">"), std::string::npos) << Read(user);
}

TEST_F(StyleFiles, NamesDifferingInCaseAndANameWithoutStyle)
{
    ChartStyleList list;
    // Names that differ only in case are stored as two styles, although a look-up ignores case;
    // "Abc" therefore fits both, and the order decides between them.
    list.AddStyle("abc", Style(8, 110));
    list.AddStyle("ABC", Style(8, 220));
    // Byte order puts the capitals first.
    EXPECT_EQ(list.GetStyle("Abc")->GetMainSettings(8)->GetBBandParam(1), 220);
    ASSERT_TRUE(list.Save(User()));
    const std::string saved = Read(user);

    // A listed name without a style: nothing is written, the file stays.
    list.AppendName("ghost");
    // A single name without a style fails the whole save, although abc and ABC could both be
    // written.
    EXPECT_FALSE(list.Save(User()));
    EXPECT_EQ(Read(user), saved);

    // Replacing the styles keeps the order and the flags.
    std::map<CString, CKChartModeData> styles;
    styles.emplace("ghost", Style(8, 330));
    // The flag is set while ghost has no style yet; it is kept by name and shows up as BCheck="1"
    // in the last save.
    list.SetChecked("ghost", 1);
    list.ReplaceStyles(styles);
    EXPECT_FALSE(list.Contains("abc"));
    // ReplaceStyles leaves the names alone, so abc and ABC are still listed without a style and
    // would make Save fail as ghost did above. ClearNames drops the list but not the styles or
    // flags.
    list.ClearNames();
    list.AppendName("ghost");
    ASSERT_TRUE(list.Save(User()));
    EXPECT_NE(Read(user).find("StrKey=\"ghost\" BCheck=\"1\""), std::string::npos);
}

TEST_F(StyleFiles, FlagsComeFromTheFileAndABrokenStyleKeepsTheOneBefore)
{
    // The second style has no frequency: its reading stops early and it keeps
    // the record and the flag of the first.
    Write(user, "<Mode ModeNo=\"2\"><Modes Index=\"0\" StrKey=\"A\" BCheck=\"1\" Freq=\"9\"/>"
                "<Modes Index=\"1\" StrKey=\"B\"/></Mode>");
    ChartStyleList list;
    list.AddStyle("old", CKChartModeData());
    // Both the style and its flag must be gone after Load; a flag left over would show in
    // IsChecked("old") below.
    list.SetChecked("old", 1);
    CKChartModeData scratch;
    ASSERT_TRUE(list.Load(&scratch, User(), System()));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.IsChecked("old"), 0);
    EXPECT_FALSE(list.Contains("old"));
    EXPECT_EQ(list.GetStyle("B")->GetFreq(), 9);
    EXPECT_EQ(list.IsChecked("B"), 1);
    EXPECT_EQ(list.GetCheckedCount(), 2);

    // A flag left by a style that is gone counts for nothing.
    std::map<CString, CKChartModeData> styles;
    // The map gets its own copy of the record, so it does not depend on the list's records while
    // those are being replaced.
    styles.emplace("A", *list.GetStyle("A"));
    list.ReplaceStyles(styles);
    list.ClearNames();
    list.AppendName("A");
    // IsChecked still answers 1 for the removed B, while GetCheckedCount drops from 2 to 1: the
    // two can disagree once styles are replaced.
    EXPECT_EQ(list.IsChecked("B"), 1);
    EXPECT_EQ(list.GetCheckedCount(), 1);

    // Without a scratch record the file is only walked.
    ChartStyleList walked;
    EXPECT_TRUE(walked.Load(nullptr, User(), System()));
    EXPECT_EQ(walked.GetCount(), 0);
}

TEST_F(StyleFiles, AFileThatCannotBeOpenedNowIsNotReplaced)
{
    const std::string styles = "<Mode ModeNo=\"1\"><Modes Index=\"0\" StrKey=\"Mine\" BCheck=\"1\" Freq=\"9\"/></Mode>";
    Write(user, styles);
    Write(system, "<Mode ModeNo=\"1\"><Modes Index=\"0\" StrKey=\"Default\" BCheck=\"1\" Freq=\"8\"/></Mode>");
    CKChartModeData scratch;
    ChartStyleList list;
    {
        // Another holds the file to itself: the default is not copied over it
        // and nothing is saved over it.
        CFile other;
        // The exclusive share mode makes other opens fail for as long as this object lives. The
        // inner block ends its life, which frees the file for the second Load.
        ASSERT_TRUE(other.Open(User(), CFile::modeRead | CFile::shareExclusive));
        qvResetErrCode();
        EXPECT_FALSE(list.Load(&scratch, User(), System()));
        EXPECT_NE(qvGetErrCode(), 0);
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_TRUE(list.IsFileHeld());
        // With a style and its name present, the list itself gives Save no reason to refuse; the
        // held file is what stops it.
        list.AddStyle("New", scratch);
        EXPECT_FALSE(list.Save(User()));
    }
    EXPECT_EQ(Read(user), styles);
    ASSERT_TRUE(list.Load(&scratch, User(), System()));
    EXPECT_FALSE(list.IsFileHeld());
    EXPECT_TRUE(list.Contains("Mine"));
    EXPECT_FALSE(list.Contains("Default"));
}

TEST_F(StyleFiles, ADefaultThatCannotBeCopiedInIsNoDamagedFile)
{
    Write(system, "<Mode ModeNo=\"1\"><Modes Index=\"0\" StrKey=\"Default\" BCheck=\"1\" Freq=\"8\"/></Mode>");
    // Only the step named "rename" is made to fail; the steps before it run as usual, so the copy
    // breaks off at the point of putting the file in place.
    win32::SetAtomicSaveHook([](const char* step) { return std::string(step) != "rename"; });
    CKChartModeData scratch;
    ChartStyleList list;
    qvResetErrCode();
    // The result is stored and checked only after the hook is removed. The hook is global, and an
    // assertion that returned early in between would leave it on for later tests.
    const BOOL loaded = list.Load(&scratch, User(), System());
    win32::SetAtomicSaveHook(nullptr);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(qvGetErrCode(), 35052);
    EXPECT_EQ(list.GetCount(), 0);
    // Nothing is held and the user was told nothing about a damaged file.
    EXPECT_FALSE(list.IsFileHeld());
    EXPECT_TRUE(win32::FirstDamagedFileNotice(win32::ResolvePath(user.string())));
    // The same call succeeds once the hook is off, so the failed copy leaves nothing behind that
    // blocks a retry.
    ASSERT_TRUE(list.Load(&scratch, User(), System()));
    EXPECT_TRUE(list.Contains("Default"));
}

TEST_F(StyleFiles, ChineseNamesAreWrittenInTheEditionsCodePageAndStayApart)
{
    // "均線" and "均磊" are A7A1 BD75 and A7A1 BD55 in Big5: their last bytes
    // differ as 'u' and 'U' do, yet they are two names.
    const CString line("\xe5\x9d\x87\xe7\xb7\x9a"), stone("\xe5\x9d\x87\xe7\xa3\x8a");
    ChartStyleList list;
    list.AddStyle(line, Style(8, 110));
    list.SetChecked(line, 1);
    list.AddStyle(stone, Style(8, 220));
    list.SetChecked(stone, 0);
    EXPECT_EQ(list.GetStyle(line)->GetMainSettings(8)->GetBBandParam(1), 110);
    EXPECT_EQ(list.GetStyle(stone)->GetMainSettings(8)->GetBBandParam(1), 220);
    EXPECT_EQ(list.GetCheckedCount(), 1);
    ASSERT_TRUE(list.Save(User()));

    const std::string text = Read(user);
    EXPECT_NE(text.find("big5"), std::string::npos) << text;
    EXPECT_NE(text.find("StrKey=\"\xa7\xa1\xbd\x75\""), std::string::npos) << text;
    EXPECT_NE(text.find("StrKey=\"\xa7\xa1\xbd\x55\""), std::string::npos) << text;
    // These three bytes are the UTF-8 form of the first character, which both names share, so one
    // search covers both.
    EXPECT_EQ(text.find("\xe5\x9d\x87"), std::string::npos) << "no UTF-8 in a Big5 file";

    CKChartModeData pane;
    ChartStyleList back;
    ASSERT_TRUE(back.Load(&pane, User(), System()));
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetName(0), line);
    EXPECT_EQ(back.GetName(1), stone);
    EXPECT_EQ(back.IsChecked(line), 1);
    EXPECT_EQ(back.IsChecked(stone), 0);
    EXPECT_EQ(back.GetStyle(stone)->GetMainSettings(8)->GetBBandParam(1), 220);
}
