// System parameters: SysParam.xml reading rules, round trip, bad files.
#include "common/base/sysparam.h"

#include "resources/strings.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Put in front of the optional attributes by Load, so a test names only what it is about. A file
// without DefaultFont is refused, as BadFilesFailAndKeepPerAccountSwitch shows.
constexpr const char* kRequired =
    "InvalidIDType='2' Custom0='0' Custom1='1' CustomPage0='a.qap' CustomPage1='' DefaultFont='12'";

// Reads the bytes unchanged, so tests can check exact spacing and line ends in the saved file.
std::string ReadParamFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The screen is faked because the default font size depends on its width. Without that, the
// expected sizes would vary with the machine running the tests.
class SysParam : public ::testing::Test {
protected:
    void SetUp() override
    {
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        // A 1024-pixel screen: its default font size is 15.
        win32ui::SetTestMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 740}}});
    }
    // The test monitors are set outside the fixture and would outlive it, so they are taken away
    // after each test.
    void TearDown() override { win32ui::SetTestMonitors({}); }

    std::filesystem::path File() const { return home.path() / "SysParam.xml"; }
    // Writes a whole new file with a single SysParam element, replacing the one from an earlier
    // call in the same test.
    void Write(const std::string& attributes)
    {
        std::ofstream(File(), std::ios::binary) << "<?xml version='1.0' encoding='utf-8' ?>\n<SysParam "
                                                << attributes << " />\n";
    }
    // The extra text must not name an attribute that kRequired already has, since XML forbids an
    // attribute twice in one element. The same param object is loaded again on each call, so a
    // test can see what a second load resets or keeps.
    BOOL Load(const std::string& extra) { Write(std::string(kRequired) + " " + extra); return param.LoadFrom(home.str().c_str()); }

    sorvik::test::TempHome home;
    CSysParam param;
};

TEST_F(SysParam, ScreenDefaultFontSizeFollowsTheWidth)
{
    // Size 15 belongs to a width of exactly 1024: one pixel less gives 14, one more gives 16, and
    // 1920 still gives 16.
    struct Row {
        int width, size;
    } rows[] = {{1023, 14}, {1024, 15}, {1025, 16}, {1920, 16}};
    for (const Row& r : rows) {
        win32ui::SetTestMonitors({{{0, 0, r.width, 768}, {0, 0, r.width, 740}}});
        EXPECT_EQ(CSysParam::ScreenDefaultFontSize(), r.size) << r.width;
    }
}

TEST_F(SysParam, FontSizesOutsideTenToThirtyTwoAreRepaired)
{
    // Both limits are valid sizes: 10 and 32 are kept, while 9 and 33 are replaced by the screen
    // default, 15 on the fixture's 1024-pixel screen. Each row pairs different values to show that
    // the two fonts are repaired independently.
    struct Row {
        const char* defaultFont;
        const char* newsFont;
        int expectedDefault, expectedNews;
    } rows[] = {{"9", "33", 15, 15}, {"10", "32", 10, 32}, {"33", "9", 15, 15}, {"32", "10", 32, 10}};
    for (const Row& r : rows) {
        // Spells out the required attributes instead of calling Load, because kRequired already
        // holds a DefaultFont.
        Write(std::string("InvalidIDType='1' Custom0='1' Custom1='1' CustomPage0='' CustomPage1='' DefaultFont='") +
              r.defaultFont + "' NewsFont='" + r.newsFont + "'");
        ASSERT_TRUE(param.LoadFrom(home.str().c_str()));
        EXPECT_EQ(param.m_defaultFont, r.expectedDefault) << r.defaultFont;
        EXPECT_EQ(param.GetNewsFont(), r.expectedNews) << r.newsFont;
    }
}

TEST_F(SysParam, EmptyOrMissingFacesTakeTheResourceFaces)
{
    CString text, digit;
    // An absent attribute and an empty one must lead to the same faces.
    for (const char* extra : {"", "TextFont='' DigitFont=''"}) {
        ASSERT_TRUE(Load(extra));
        param.GetDefaultFontFaces(text, digit);
        EXPECT_STREQ(text, "\xe6\x96\xb0\xe7\xb4\xb0\xe6\x98\x8e\xe9\xab\x94");  // 新細明體
        EXPECT_STREQ(digit, "Arial");
    }
    ASSERT_TRUE(Load("TextFont='Noto Sans CJK TC' DigitFont='DejaVu Sans Mono'"));
    param.GetDefaultFontFaces(text, digit);
    EXPECT_STREQ(text, "Noto Sans CJK TC");
    EXPECT_STREQ(digit, "DejaVu Sans Mono");
}

TEST_F(SysParam, HomePageListsFillOnlyTheirSlots)
{
    ASSERT_TRUE(Load("HomePageType='2,1,2,7,9' HomePageUrl='A@page://a$B@page://b@x$C@c$D@d'"));
    EXPECT_EQ(param.GetHomePageType(0), 2);
    EXPECT_EQ(param.GetHomePageType(1), 1);
    EXPECT_EQ(param.GetHomePageType(2), 2);
    // An index past the last slot gives 0 here, and an empty string for the address below.
    EXPECT_EQ(param.GetHomePageType(3), 0);
    EXPECT_STREQ(param.GetHomePageUrl(1), "B@page://b@x");
    EXPECT_STREQ(param.GetHomePageUrl(2), "C@c");
    EXPECT_STREQ(param.GetHomePageUrl(3), "");

    // A shorter list resets the slots it doesn't reach: slots 1 and 2 go back to 0 instead of
    // keeping 1 and 2 from the first load.
    ASSERT_TRUE(Load("HomePageType='2'"));
    EXPECT_EQ(param.GetHomePageType(0), 2);
    EXPECT_EQ(param.GetHomePageType(1), 0);
    EXPECT_EQ(param.GetHomePageType(2), 0);
}

TEST_F(SysParam, SpecialReadingRules)
{
    // Set before the load because the file doesn't mention ShowSimQuote, and the value must be
    // seen to survive.
    param.SetShowSimQuote(0);
    ASSERT_TRUE(Load("LastPage='1' SingleBigTab='1' SaveSettingByAcc='3'"));
    // SingleBigTab reads as 0 even though the file says 1.
    EXPECT_EQ(param.GetSingleBigTab(), 0);
    EXPECT_EQ(param.GetShowSimQuote(), 0);  // absent: the value before the load stays
    // A nonzero value other than 1 is stored as 1, here 3.
    EXPECT_EQ(param.m_saveSettingByAcc, 1);
    // Both getters give 0 although the file holds LastPage='1'. The loaded value is still there,
    // as the saved text below shows.
    EXPECT_EQ(param.GetLastPage(), 0);
    EXPECT_EQ(param.GetUseLastPage(), 0);
    // Save writes to the folder remembered from LoadFrom, so the file read next is the one just
    // saved.
    ASSERT_TRUE(param.Save());
    // UseLastPage was absent, so it took LastPage's value, which is written back.
    const std::string text = ReadParamFile(File());
    // The leading space matters: without it the search would also match the end of UseLastPage.
    EXPECT_NE(text.find(" LastPage='1' "), std::string::npos);
    EXPECT_NE(text.find(" UseLastPage='1' "), std::string::npos);

    ASSERT_TRUE(Load("ShowSimQuote='1'"));
    EXPECT_EQ(param.GetShowSimQuote(), 1);
}

TEST_F(SysParam, SavedFileReadsBackWithEveryValue)
{
    ASSERT_TRUE(Load(""));
    param.m_invalidIDType = 0;
    param.m_autoSavePage = 0;
    param.SetKeyBoardType(1);
    param.m_remRecentSymbol = 0;
    param.m_useSymbolEditBar = 1;
    param.m_saveSettingByAcc = 1;
    param.SetDefaultFont(20);
    // Holds both kinds of quotes, an ampersand and angle brackets, so the round trip fails if any
    // of them is not escaped and restored.
    param.SetCustomPage0("C:\\P\\Tom's <&> \"page\".qap");
    param.SetCustomPage1("page://x?a=1&b=2");
    param.SetDefaultFontFaces("Face A", "Face B");
    param.SetSymbolColor("1,2,3");
    param.SetFieldColor("4");
    param.SetDefExchMode(1);
    CUIntArray exch;
    // The array is used twice: UserDefExch gets 1 and 42, then 7 is added and UserDefExchOrder
    // gets all three. The different lengths reveal any mix-up between the two lists.
    exch.Add(1);
    exch.Add(42);
    param.SetUserDefExch(exch);
    exch.Add(7);
    param.SetUserDefExchOrder(exch);
    // Slot 1 is left alone on purpose, so reading back 2, 0, 1 shows that a gap in the middle
    // keeps its place.
    param.SetHomePageType(0, 2);
    param.SetHomePageType(2, 1);
    param.SetHomePageUrl(0, "Mine@page://C:\\m.qap");
    param.SetSingleTab(0);
    param.SetSingleFrameDockingInspect(1);
    param.SetLastTVMode(0);
    param.SetGridLineType(2);
    param.SetShowDataUpdateBkClr(1);
    param.SetAutoRegulateTime(0);
    param.SetNewsFont(12);
    param.SetShowTSEKData(1);
    param.SetShowSimQuote(0);
    ASSERT_TRUE(param.Save());

    const std::string text = ReadParamFile(File());
    // Searching backwards from position 0 can match only at the start, so this checks what the
    // file begins with. Custom0 and Custom1 still have the values from kRequired.
    EXPECT_EQ(text.rfind("<?xml version='1.0' encoding='big5' ?>\n<SysParam InvalidIDType='0' Custom0='0' Custom1='1' ", 0), 0u);
    // ShowSimQuote is the last attribute, directly before the element closes.
    EXPECT_NE(text.find(" ShowSimQuote='0' />\n"), std::string::npos);
    EXPECT_NE(text.find(" RemRecentSymbol='0' UseSymbolEditBar='1' "), std::string::npos);

    CSysParam again;
    // An absent ShowSimQuote would leave this 1 in place, so the 0 expected below can only come
    // from the file.
    again.SetShowSimQuote(1);
    ASSERT_TRUE(again.LoadFrom(home.str().c_str()));
    EXPECT_EQ(again.m_invalidIDType, 0);
    EXPECT_EQ(again.m_autoSavePage, 0);
    EXPECT_EQ(again.m_keyBoardType, 1);
    EXPECT_EQ(again.m_remRecentSymbol, 0);
    EXPECT_EQ(again.GetUseSymbolEditBar(), 1);
    EXPECT_EQ(again.m_saveSettingByAcc, 1);
    EXPECT_EQ(again.m_defaultFont, 20);
    EXPECT_STREQ(again.GetCustomPage0(), "C:\\P\\Tom's <&> \"page\".qap");
    EXPECT_STREQ(again.GetCustomPage1(), "page://x?a=1&b=2");
    CString text1, digit;
    again.GetDefaultFontFaces(text1, digit);
    EXPECT_STREQ(text1, "Face A");
    EXPECT_STREQ(digit, "Face B");
    EXPECT_STREQ(again.GetSymbolColor(), "1,2,3");
    EXPECT_STREQ(again.GetFieldColor(), "4");
    EXPECT_EQ(again.GetDefExchMode(), 1);
    CUIntArray got;
    again.GetUserDefExch(got);
    // Asserted, not just expected, because the next line reads an element that would not exist in
    // a shorter array.
    ASSERT_EQ(got.GetSize(), 2);
    EXPECT_EQ(got[1], 42u);
    // The getter replaces the content of the array: it ends with 3 elements, not the 5 that
    // appending would give.
    again.GetUserDefExchOrder(got);
    ASSERT_EQ(got.GetSize(), 3);
    EXPECT_EQ(got[2], 7u);
    EXPECT_EQ(again.GetHomePageType(0), 2);
    EXPECT_EQ(again.GetHomePageType(1), 0);
    EXPECT_EQ(again.GetHomePageType(2), 1);
    EXPECT_STREQ(again.GetHomePageUrl(0), "Mine@page://C:\\m.qap");
    EXPECT_EQ(again.GetSingleTab(), 0);
    EXPECT_EQ(again.GetSingleFrameDockingInspect(), 1);
    EXPECT_EQ(again.GetLastTVMode(), 0);
    EXPECT_EQ(again.GetGridLineType(), 2);
    EXPECT_FALSE(again.IsGridLineType1());
    EXPECT_EQ(again.GetShowDataUpdateBkClr(), 1);
    EXPECT_EQ(again.GetAutoRegulateTime(), 0);
    EXPECT_EQ(again.GetNewsFont(), 12);
    EXPECT_EQ(again.GetShowTSEKData(), 1);
    EXPECT_EQ(again.GetShowSimQuote(), 0);
    // No step above sets this parameter, so 10 is its default.
    EXPECT_EQ(again.GetFieldAutoSortSecs(), 10);
}

TEST_F(SysParam, SavedFileHoldsEveryParameterInItsOrder)
{
    ASSERT_TRUE(Load(""));
    ASSERT_TRUE(param.Save());
    const std::string text = ReadParamFile(File());
    static constexpr const char* kOrder[] = {
        "InvalidIDType", "Custom0", "Custom1", "CustomPage0", "CustomPage1", "DefaultFont", "TextFont", "DigitFont",
        "SymbolColor", "FieldColor", "AutoSavePage", "KeyBoardType", "RemRecentSymbol", "DefExchMode", "UserDefExch",
        "UserDefExchOrder", "HomePageType", "HomePageUrl", "LastPage", "SingleTab", "SingleBigTab",
        "SingleFrameDockingInspect", "LastTVMode", "UseLastPage", "SaveSettingByAcc", "GridLineType",
        "ShowDataUpdateBkClr", "AutoRegulateTime", "NewsFont", "FieldAutoSort", "FieldAutoSortSecs", "ShowTSEKData",
        "FixCursorCommodity", "ShowSimQuote"};
    // Stops the build if a name is added to or dropped from the list without changing the count.
    static_assert(std::size(kOrder) == 34);
    size_t at = 0;
    for (const char* name : kOrder) {
        // Each search starts behind the previous hit, so a parameter that stands too early is
        // reported as not found. The space before the name and the quote after it keep UserDefExch
        // from matching UserDefExchOrder, and LastPage from matching UseLastPage.
        const size_t found = text.find(std::string(" ") + name + "='", at);
        // Must end the test, because adding 1 to npos below would wrap to 0 and start the search
        // from the beginning again.
        ASSERT_NE(found, std::string::npos) << name << " missing or out of order";
        at = found + 1;
    }
    // Flags as 0 or 1, the three home-page slots joined.
    EXPECT_NE(text.find(" SingleTab='1' "), std::string::npos);
    // With nothing set, the three types are zeros joined by commas, and the three empty addresses
    // leave just the two dollar signs between them.
    EXPECT_NE(text.find(" HomePageType='0,0,0' HomePageUrl='$$' "), std::string::npos);
}

TEST_F(SysParam, BadFilesFailAndKeepPerAccountSwitch)
{
    // Covers a file that is missing, one that is not well formed, one with another root element,
    // and one that lacks a required attribute.
    struct Row {
        const char* name;
        const char* text;  // nullptr: no file
    } rows[] = {
        {"missing", nullptr},
        {"junk", "<SysParam InvalidIDType='1' <<"},
        {"no root", "<?xml version='1.0' encoding='utf-8' ?>\n<Other InvalidIDType='1' />"},
        {"no DefaultFont", "<SysParam InvalidIDType='1' Custom0='1' Custom1='1' CustomPage0='' CustomPage1='' />"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Clears away the previous row's file. Removing a file that doesn't exist is not an error,
        // so the first row passes here too.
        std::filesystem::remove(File());
        if (r.text)
            std::ofstream(File(), std::ios::binary) << r.text;
        // Set again for each row, so the check after the load shows whether a failed load resets
        // it.
        param.m_saveSettingByAcc = 1;
        EXPECT_FALSE(param.LoadFrom(home.str().c_str()));
        EXPECT_EQ(param.m_saveSettingByAcc, 1);
    }
}

TEST_F(SysParam, SaveIntoMissingFolderFails)
{
    ASSERT_TRUE(Load(""));
    // The load came from a folder that exists, and only then is the target changed, so the failure
    // comes from the folder and not from the parameters.
    param.SetFolder((home.path() / "gone").string().c_str());
    EXPECT_FALSE(param.Save());
    // Without any folder set, Save returns false as well.
    CSysParam noFolder;
    EXPECT_FALSE(noFolder.Save());
}

TEST_F(SysParam, ReplaceInDataFileRewritesThePaths)
{
    // The function is given the home folder but works on the SysParam.xml in its Data subfolder,
    // so the test has to create that folder first.
    std::filesystem::create_directories(home.path() / "Data");
    // The root line is indented by two spaces, so that the test can see leading blanks being
    // trimmed.
    std::ofstream(home.path() / "Data" / "SysParam.xml", std::ios::binary)
        << "<?xml version='1.0' encoding='utf-8' ?>\n  <SysParam " << kRequired
        << " HomePageUrl='A@C:\\U\\a.qap$$' />\n";
    param.ReplaceInDataFile("C:\\U", home.str().c_str());
    const std::string text = ReadParamFile(home.path() / "Data" / "SysParam.xml");
    // Matches only if the element directly follows the line break, which means the two spaces are
    // gone.
    EXPECT_NE(text.find("\n<SysParam "), std::string::npos);
    // Only C:\U is replaced, by the home path; the rest of the value, up to the two dollar signs,
    // stays as it was.
    EXPECT_NE(text.find("HomePageUrl='A@" + home.str() + "\\a.qap$$'"), std::string::npos);
}

} // namespace
