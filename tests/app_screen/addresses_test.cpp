// The main frame's address text rules: companion keys, the account-query
// group, screen tab kinds, symbol placeholders of menu addresses, typed paths
// and the outside browser.
#include "app/mainframe/mainframe.h"

#include "win32/fileapi.h"
#include "win32/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the rules for address text by comparing what the main frame's functions return with
// tables of expected rows. The functions of CMainFrame used here are static, so no window is
// created. Only the browser tests share state: two global lists, filled by capture functions that
// the fixture installs for the shell launcher and the browser opener and takes out again
// afterwards.
struct KeyCase {
    const char* url;
    const char* key;
};

class CompanionKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CompanionKey, FromAddress)
{
    EXPECT_STREQ(CMainFrame::BuildCompanionKey(GetParam().url), GetParam().key);
}

// Page addresses are cut at the first "?" or ";" and keep their letter case. An http address with
// a query is reduced to parts of that query: in the third-party style row
// "id=5;TarvelHELP&b=2330&c=1" the text after ";" and the `b` pair go, leaving "id=5&c=1". Without
// a query it stays whole, as do module and ohttp addresses.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompanionKey,
    ::testing::Values(KeyCase{"page://abc?;PG,2330.TW", "page://abc"},
                      KeyCase{"page://abc??", "page://abc"},
                      KeyCase{"PAGE://abc;x", "PAGE://abc"},
                      KeyCase{"http://host/q?id=5;TarvelHELP&b=2330&c=1", "id=5&c=1"},
                      KeyCase{"http://host/q?id=5&b=2330", "id=5"},
                      KeyCase{"http://host/q", "http://host/q"},
                      KeyCase{"module://5?1000", "module://5?1000"},
                      KeyCase{"ohttp://host/a?b", "ohttp://host/a?b"}));

TEST(QueryGroup, ChangePwdZeroOpensGroup1505)
{
    // Only a value of exactly "0", bare or inside the v tags, gives 1505. "00" and " 0" show that
    // the text is compared as it stands and not read as a number.
    struct Row {
        const char* info;
        int group;
    } rows[] = {{"0", 1505}, {"<v>0</v>", 1505}, {"1", 1500},  {"<v>1</v>", 1500},
                {"", 1500},  {"<v></v>", 1500},  {"00", 1500}, {" 0", 1500}};
    for (const Row& r : rows)
        EXPECT_EQ(CMainFrame::GetQueryGroupId(r.info), r.group) << r.info;
}

TEST(ScreenKind, ByScreen)
{
    // The list starts at screen -1, hence the + 1 below: screen 4 reads entry 5 and expects kind
    // 3. Screens -1 and 8 lie just outside the range and give 0.
    const int expected[] = {0, 1, 1, 1, 2, 3, 4, 5, 6, 0};
    for (int screen = -1; screen <= 8; ++screen)
        EXPECT_EQ(CMainFrame::GetScreenKind(screen), expected[screen + 1]) << screen;
}

struct SymbolCase {
    const char* name;
    const char* url;
    const char* symbolId;
    const char* exch;
    BOOL thirdLevel;
    const char* expectedUrl;
    // What comes back through the last argument. It can be empty although the address keeps a
    // placeholder.
    const char* expectedSymbol;
};

class MenuSymbol : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(MenuSymbol, Fills)
{
    const SymbolCase& c = GetParam();
    CString symbol;
    EXPECT_STREQ(CMainFrame::ExpandMenuSymbolUrl(c.url, c.symbolId, c.exch, "TW;US;HK;SZ;SH", c.thirdLevel, symbol),
                 c.expectedUrl);
    EXPECT_STREQ(symbol, c.expectedSymbol);
}

// An http address takes the symbol itself, "AAPL.US", while other kinds get [SORVIK.SYMBOL] and
// the symbol comes back separately. "7203.JP" is not in the exchange list passed by the test, so
// the address gets [SORVIK.DEFSYMBOL0] and the symbol is empty. With an empty exchange, "X1" is
// kept at the third level but dropped at the top.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuSymbol,
    ::testing::Values(
        SymbolCase{"EmptyBoxTopDrops", "module://7?[SORVIK.MENUSYMBOL]", "", "", FALSE, "module://7?", ""},
        SymbolCase{"EmptyBoxThirdKeeps", "module://7?[SORVIK.MENUSYMBOL]", "", "", TRUE, "module://7?[SORVIK.SYMBOL]",
                   ""},
        SymbolCase{"EmptyBoxThirdHttpDefault", "http://h/p?s=[SORVIK.MENUSYMBOL]", "", "", TRUE,
                   "http://h/p?s=[SORVIK.DEFSYMBOL0]", ""},
        SymbolCase{"HttpGetsSymbolId", "http://h/p?s=[SORVIK.MENUSYMBOL]", "AAPL.US", "US", FALSE,
                   "http://h/p?s=AAPL.US", "AAPL.US"},
        SymbolCase{"OtherKindGetsPlaceholder", "page://x?[SORVIK.MENUSYMBOL]", "2330.TW", "TW", FALSE,
                   "page://x?[SORVIK.SYMBOL]", "2330.TW"},
        SymbolCase{"HtmlServerWithoutExchDrops", "http://[SORVIK.HTMLSERVER]/q?s=[SORVIK.MENUSYMBOL]", "0005.HK", "HK",
                   FALSE, "http://[SORVIK.HTMLSERVER]/q?s=", ""},
        SymbolCase{"TEKeepsWithHtmlServer", "page://[SORVIK.HTMLSERVER]/q?[SORVIK.MENUSYMBOL]", "T1.TE", "TE", TRUE,
                   "page://[SORVIK.HTMLSERVER]/q?[SORVIK.SYMBOL]", ""},
        SymbolCase{"EmptyExchThirdKeepsWithHtmlServer", "http://[SORVIK.HTMLSERVER]/q?s=[SORVIK.MENUSYMBOL]", "",
                   "", TRUE, "http://[SORVIK.HTMLSERVER]/q?s=[SORVIK.DEFSYMBOL0]", ""},
        SymbolCase{"EmptyExchThirdKeepsTheSymbol", "page://x?[SORVIK.MENUSYMBOL]", "X1", "", TRUE,
                   "page://x?[SORVIK.SYMBOL]", "X1"},
        SymbolCase{"EmptyExchTopDrops", "page://x?[SORVIK.MENUSYMBOL]", "X1", "", FALSE, "page://x?", ""},
        SymbolCase{"ExchangeOutsideWebListCountsEmpty", "http://h/p?s=[SORVIK.MENUSYMBOL]", "7203.JP", "JP", FALSE,
                   "http://h/p?s=[SORVIK.DEFSYMBOL0]", ""}),
    [](const ::testing::TestParamInfo<SymbolCase>& info) { return std::string(info.param.name); });

std::vector<std::vector<std::string>> g_launched;

// Records the command line instead of starting a process and reports success. The browser test
// expects this list to stay empty.
bool CaptureLaunch(const std::vector<std::string>& argv)
{
    g_launched.push_back(argv);
    return true;
}

// The pages handed to the program's browser window: address and window name.
std::vector<std::pair<std::string, std::string>> g_browsed;

void CaptureBrowse(const CString& url, const CString& name, const CString&)
{
    g_browsed.emplace_back(url.GetString(), name.GetString());
}

class Browser : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lists are global and outlive a test, so they are emptied before the next one.
        g_launched.clear();
        g_browsed.clear();
        win32::SetShellLauncher(&CaptureLaunch);
        SetBrowserOpener(&CaptureBrowse);
    }
    void TearDown() override
    {
        win32::SetShellLauncher(nullptr);
        SetBrowserOpener(nullptr);
    }
};

TEST_F(Browser, OutsideBrowserAddresses)
{
    struct Row {
        const char* url;
        BOOL taken;
        const char* opened;  // nullptr: nothing opened
        const char* window;  // the browser window's name (the qualifier)
    } rows[] = {
        {"ohttp/help://example.com/doc?x=1&y=2", TRUE, "http://example.com/doc?x=1&y=2", "help"},
        {"ohttps://example.com/a", TRUE, "https://example.com/a", ""},
        {"OHTTP://example.com/b?", TRUE, "http://example.com/b", ""},
        {"http://example.com/", FALSE, nullptr, ""},
        {"page://C:\\x.qap", FALSE, nullptr, ""},
        {"not an address", FALSE, nullptr, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.url);
        // Emptied for each row, so the count of one below belongs to this address alone.
        g_browsed.clear();
        EXPECT_EQ(OpenUrlInBrowser(r.url), r.taken);
        EXPECT_TRUE(g_launched.empty()) << "the program's own browser window, not the desktop's";
        if (!r.opened) {
            EXPECT_TRUE(g_browsed.empty());
            continue;
        }
        ASSERT_EQ(g_browsed.size(), 1u);
        EXPECT_EQ(g_browsed[0].first, r.opened);
        EXPECT_EQ(g_browsed[0].second, r.window);
    }
}

TEST(ShortcutPath, QuotesAndRelativePaths)
{
    char path[MAX_PATH];
    ASSERT_TRUE(ResolveShortcutPath(path, "\"/data/My Pages/a.qap\""));
    EXPECT_STREQ(path, "/data/My Pages/a.qap");
    ASSERT_TRUE(ResolveShortcutPath(path, "C:\\Pages\\b.qap"));
    EXPECT_STREQ(path, "C:\\Pages\\b.qap");

    char cwd[MAX_PATH] = {};
    ASSERT_GT(::GetCurrentDirectory(MAX_PATH, cwd), 0u);
    // The text after the closing quote is dropped and the relative name is joined to the current
    // folder.
    ASSERT_TRUE(ResolveShortcutPath(path, "\"c.qap\" extra"));
    EXPECT_EQ(std::string(path), std::string(cwd) + "/c.qap");

    // With the slash this makes 401 characters. The call still succeeds but cuts the path to
    // MAX_PATH - 1, which leaves room for the ending zero in the buffer.
    const std::string longName(400, 'x');
    ASSERT_TRUE(ResolveShortcutPath(path, ("/" + longName).c_str()));
    EXPECT_EQ(std::string(path).size(), static_cast<size_t>(MAX_PATH - 1));
}

} // namespace
