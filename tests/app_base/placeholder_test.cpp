// Placeholders of page paths and addresses, page files to addresses, and the
// header block of the maker's web pages.
#include "app/framemgr/framemgr.h"
#include "app/mainframe/menuconfigservices.h"
#include "app_fixture.h"

#include "info/tempfilestore.h"

#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "inet/wininet.h"
#include "common/base/sysparam.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"

using namespace apptest;

namespace {

// The port belongs to the server's value, so it must appear in expanded addresses and vanish again
// when they are collapsed. The tables and tests below repeat this text literally; changing it here
// means changing them too.
constexpr char kHtml[] = "web.sorvik.test:8080";

// Fixture with one known user folder (A123) and one known HTML server, which the expected texts
// below are written against. The derived fixtures run this set-up again for each table row, so
// rows do not depend on one another.
class PlaceholderTest : public AppTest {
protected:
    void SetUp() override {
        RegisterProgramMenuServices();
        AppTest::SetUp();
        GetQvcPathMgr().Init();
        GetQvcPathMgr().SetUserSubDir("A123");
        app_->ReadVersionInfo("");
        // The program reaches the stock manager through this global, so it must point at the
        // fixture's own object before a test asks for the HTML server.
        g_pStockMgr = &stock_;
        stock_.SetHtmlServer(kHtml);
    }
    void TearDown() override {
        // stock_ dies with the fixture; the global is cleared first so that it does not point at a
        // destroyed object.
        g_pStockMgr = nullptr;
        app_->SetQuentaHtmlServer("");
        AppTest::TearDown();
    }
    std::string Install() const { return std::string(GetQvcPathMgr().GetInstallDir()); }
    // Without a symbol argument the symbol placeholders are left in the text as they are, which
    // NoSymbolGiven in the table relies on.
    std::string Expand(const char* text, const char* symbol = nullptr) const {
        return std::string(app_->ExpandUrlMacros(text, symbol));
    }
    CStockMgr stock_;
};

// One row of the expansion table. The name becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores. A "~" counts only as the first character of the
// expected text.
struct ExpandCase {
    const char* name;
    const char* text;
    const char* symbol;
    const char* expected;   // "~" stands for the install folder
};

// The user id goes in after a folder named exactly User, also at the end of the path: Users and
// Userland stay, an A123 already there is not doubled, and a .tmp path is left alone. SYMBOLUNEXCH
// cuts at the last dot, so TX.F.TF gives TX.F, while ABC has no dot and keeps the placeholder. The
// bar and what follows are cut from ohttp and ohttps addresses but kept in http ones. A
// placeholder without a value stays in the text.
const ExpandCase kExpand[] = {
    {"UserFolder", "C:\\Prog\\User\\Page\\a.qpg", nullptr, "C:\\Prog\\User\\A123\\Page\\a.qpg"},
    {"UserAtEnd", "C:\\Prog\\User", nullptr, "C:\\Prog\\User\\A123"},
    {"UsersStays", "C:\\Users\\bob\\a.qpg", nullptr, "C:\\Users\\bob\\a.qpg"},
    {"UserNameLonger", "D:\\Data\\Userland\\x", nullptr, "D:\\Data\\Userland\\x"},
    {"UserPlaceholder", "page://x\\[SORVIK.USER]\\Page\\b.qpg", nullptr, "page://x\\User\\A123\\Page\\b.qpg"},
    {"AlreadyTheUsers", "C:\\P\\User\\A123\\Page\\a.qpg", nullptr, "C:\\P\\User\\A123\\Page\\a.qpg"},
    {"TempFile", "C:\\P\\User\\Page\\a.tmp", nullptr, "C:\\P\\User\\Page\\a.tmp"},
    {"HtmlServer", "http://[SORVIK.HTMLSERVER]/news", nullptr, "http://web.sorvik.test:8080/news"},
    {"InstallFolder", "[SORVIK.INSTALLFOLDER]\\Sound", nullptr, "~\\Sound"},
    {"SystemPages", "[SORVIK.SYSTEMPAGEFOLDER]\\a.qpg", nullptr, "~\\System\\Page\\a.qpg"},
    {"Symbol", "q=[SORVIK.SYMBOL]&u=[SORVIK.SYMBOLUNEXCH]", "2330.TW|1", "q=2330.TW|1&u=2330"},
    {"SymbolTwoDots", "u=[SORVIK.SYMBOLUNEXCH]", "TX.F.TF", "u=TX.F"},
    {"SymbolWithoutDot", "u=[SORVIK.SYMBOLUNEXCH]", "ABC", "u=[SORVIK.SYMBOLUNEXCH]"},
    {"NoSymbolGiven", "q=[SORVIK.SYMBOL]", nullptr, "q=[SORVIK.SYMBOL]"},
    {"BrowserCutAtBar", "ohttp://a.test/b?c|x", nullptr, "ohttp://a.test/b?c"},
    {"BrowserQualifier", "ohttps/help://a.test/b|x", nullptr, "ohttps/help://a.test/b"},
    {"InsideKeepsBar", "http://a.test/b|x", nullptr, "http://a.test/b|x"},
    {"NoPrimaryServer", "[SORVIK.QVS]/x", nullptr, "[SORVIK.QVS]/x"},
};

class ExpandTest : public PlaceholderTest, public ::testing::WithParamInterface<ExpandCase> {};

} // namespace

TEST_P(ExpandTest, Table) {
    const ExpandCase& c = GetParam();
    std::string expected = c.expected;
    // The install folder is known only at run time, so the table cannot hold it: "~\\Sound"
    // becomes Install() followed by "\\Sound".
    if (expected[0] == '~') expected = Install() + expected.substr(1);
    EXPECT_EQ(Expand(c.text, c.symbol), expected);
}

INSTANTIATE_TEST_SUITE_P(Placeholders, ExpandTest, ::testing::ValuesIn(kExpand),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaceholderTest, ApplicationQuentaAndDefaultSymbols) {
    EXPECT_EQ(Expand("t=[QV.APPNAME]"), "t=" + std::string(app_->GetIdentity().strAppName));
    // Guards the line above: with an empty name both sides would be just "t=" and the comparison
    // would prove nothing.
    EXPECT_FALSE(app_->GetIdentity().strAppName.IsEmpty());
    app_->SetQuentaHtmlServer("quenta.test");
    EXPECT_EQ(Expand("http://[Quenta.HTMLSERVER]/a"), "http://quenta.test/a");
    // The index picks string 47271 + index; its first field replaces it.
    std::string entry;
    // 47273 is 47271 + 2, the entry behind DEFSYMBOL2. It is read from the resources here, so the
    // test holds whatever symbol the entry names.
    ASSERT_TRUE(sorvik::res::FindString(47273, entry));
    // If the entry has no comma, find gives npos and substr takes the whole entry as the first
    // field.
    EXPECT_EQ(Expand("s=[SORVIK.DEFSYMBOL2]"), "s=" + entry.substr(0, entry.find(',')));
    // An index that yields no symbol leaves its placeholder untouched instead of putting an empty
    // text in its place.
    EXPECT_EQ(Expand("s=[SORVIK.DEFSYMBOL9]"), "s=[SORVIK.DEFSYMBOL9]");
}

TEST_F(PlaceholderTest, CollapseTurnsValuesBack) {
    std::string text = Install() + "\\User\\A123\\Page\\a.qpg?h=http://web.sorvik.test:8080/x";
    // Three values are turned back in one pass. User\\A123 becomes a single placeholder that
    // covers both folder levels, and the server is matched together with its port.
    EXPECT_EQ(std::string(app_->CollapseUrlMacros(text.c_str())),
              "[SORVIK.INSTALLFOLDER]\\[SORVIK.USER]\\Page\\a.qpg?h=http://[SORVIK.HTMLSERVER]/x");
    // Only the whole user folder: another user whose id starts the same stays.
    EXPECT_EQ(std::string(app_->CollapseUrlMacros("C:\\P\\User\\A1234\\x")), "C:\\P\\User\\A1234\\x");
    // Expanding again gives the paths back.
    EXPECT_EQ(Expand(app_->CollapseUrlMacros(text.c_str())), text);
}

TEST_F(PlaceholderTest, SystemFileNames) {
    // The placeholder counts only at the very start. It is dropped together with the backslash
    // after it, leaving a relative name; anywhere else the result is empty, as the second check
    // shows.
    EXPECT_EQ(std::string(CSorvikApp::GetSysFileName("[SORVIK.RCFILE]\\Quote\\TWStock.qvp")), "Quote\\TWStock.qvp");
    EXPECT_EQ(std::string(CSorvikApp::GetSysFileName("C:\\a\\[SORVIK.RCFILE]\\b")), "");
}

namespace {

// One page file and the outcome of resolving it. Rows with ok set need a url and content; the
// others need an error code and may leave url null, because the test returns before reading it.
struct PageFileCase {
    const char* name;
    const char* content;   // nullptr: no file
    bool ok;
    int error;
    const char* url;       // "@" stands for "page://" + the file's path (expanded)
};

// A Page file resolves to its own path, a Link file to the address in its Param, with placeholders
// expanded. One code, 35053, covers three faulty links: no address, a version other than the
// accepted 100, and an ftp scheme. An unknown root, text that does not parse and a file that is
// not there each have a code of their own.
const PageFileCase kPageFiles[] = {
    {"Page", "<Page Version=\"116\"/>", true, 0, "@"},
    {"Link", "<Link Version=\"100\"><Param Url=\"page://C:\\[SORVIK.USER]\\x.qpg?2330.TW\"/></Link>", true, 0,
     "page://C:\\User\\A123\\x.qpg?2330.TW"},
    {"LinkWithoutAddress", "<Link Version=\"100\"><Param/></Link>", false, 35053, nullptr},
    {"LinkOtherVersion", "<Link Version=\"99\"><Param Url=\"page://a\"/></Link>", false, 35053, nullptr},
    {"LinkBadScheme", "<Link Version=\"100\"><Param Url=\"ftp://a\"/></Link>", false, 35053, nullptr},
    {"OtherRoot", "<Layout/>", false, 35056, nullptr},
    {"NotXml", "<Page", false, 35052, nullptr},
    {"Missing", nullptr, false, 35060, nullptr},
};

class PageFileTest : public PlaceholderTest, public ::testing::WithParamInterface<PageFileCase> {};

} // namespace

TEST_P(PageFileTest, ToAddress) {
    const PageFileCase& c = GetParam();
    std::filesystem::path file = home_.path() / "pages" / "p.qpg";
    if (c.content) WriteFile(file, c.content);
    // The error code outlives a call, so it is reset; otherwise a code left by an earlier case
    // could satisfy the check below.
    qvResetErrCode();
    CString url;
    EXPECT_EQ(app_->ResolvePageFile(file.c_str(), url) != FALSE, c.ok);
    if (!c.ok) {
        EXPECT_EQ(qvGetErrCode(), c.error);
        // Must leave here: the url of a failing row is null, and building a std::string from null
        // is undefined.
        return;
    }
    std::string expected = c.url;
    if (expected == "@") expected = "page://" + file.string();
    EXPECT_EQ(std::string(url), expected);
    EXPECT_EQ(ReadFile(file), c.content) << "the file is only read";
}

INSTANTIATE_TEST_SUITE_P(PageFiles, PageFileTest, ::testing::ValuesIn(kPageFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaceholderTest, PageFileKeptInTheTemporaryStoreIsReadFromThere) {
    // The store is a single shared instance, so its location is pointed into this test's home
    // folder before anything is inserted.
    SaveTempFileToSQLite& store = SaveTempFileToSQLite::GetInstance();
    store.SetLocation((home_.path() / "store").string(), "TW");
    std::filesystem::create_directories(home_.path() / "store");
    // This path is only the key of the stored copy; nothing is written to disk under it, so a
    // successful result can come only from the store.
    const std::string file = (home_.path() / "pages" / "staged.qpg").string();
    ASSERT_TRUE(store.InsertFile(file, "<Link Version=\"100\"><Param Url=\"page://C:\\a.qpg\"/></Link>"));
    CString url;
    EXPECT_TRUE(app_->ResolvePageFile(file.c_str(), url)) << "no file on disk: the store's copy";
    EXPECT_EQ(std::string(url), "page://C:\\a.qpg");
    // A broken stored copy must report the parse error 35052, the same as a broken file on disk,
    // and not 35060 for a file that is not found.
    ASSERT_TRUE(store.InsertFile(file + "2", "<Page"));
    qvResetErrCode();
    EXPECT_FALSE(app_->ResolvePageFile((file + "2").c_str(), url));
    EXPECT_EQ(qvGetErrCode(), 35052);
    // The instance lives on after this test, so its database is removed to keep these entries from
    // later tests.
    store.RemoveDatabase();
}

namespace {

// Adds a logged-on session to the fixture: features, an init string, the web key in user item 4
// and the user name in item 16.
class WebHeaderTest : public PlaceholderTest {
protected:
    void SetUp() override {
        PlaceholderTest::SetUp();
        // SetExtras has to come before the SetUserInfo calls, since it replaces the session's
        // items; the last check of GroupFeaturesAndMissingItems relies on that to lose the web
        // key. The features hold an empty entry on purpose: KS09;A1;;B2 must come out as
        // @KS10@A1@B2@, with the gap dropped and KS09 sent as KS10.
        SetExtras("<Features>KS09;A1;;B2</Features><VDInitString>init1</VDInitString><HtmlKey>TW;CN</HtmlKey>");
        SetUserInfo(4, "SESSIONKEY");
        SetUserInfo(16, "Mei");
    }
    // WinINet returns the cookie as "name=value", so callers search the result for the value
    // instead of comparing the whole text. No cookie, or one that does not fit the buffer, gives
    // an empty string.
    std::string Cookie(const char* url, const char* name) {
        char buf[512] = {};
        DWORD size = sizeof buf;
        if (!InternetGetCookieA(url, name, buf, &size)) return "";
        return buf;
    }
};

} // namespace

TEST_F(WebHeaderTest, SessionKeyGoesOnlyToTheHtmlServer) {
    std::string dataSet;
    ASSERT_TRUE(sorvik::res::FindString(10018, dataSet));
    CString headers;
    ASSERT_TRUE(app_->BuildWebHeaders("http://web.sorvik.test:8080/news/list.htm?a=Grp1&b=2", headers));
    // Compares the whole block, so the order of the headers and the closing line break count too.
    // The group comes from the query's a parameter in upper case: Grp1 gives GRP1.
    EXPECT_EQ(std::string(headers), "SorvikGroup: GRP1\r\nHELPTREE: 1\r\nVD-COOKIE: SESSIONKEY\r\nSORVIKUser: Mei\r\n"
                                    "FullAppVersion: " + std::string(app_->GetIdentity().strFullVersion) +
                                    "\r\nVDInitString: init1\r\nFeatures: @KS10@A1@B2@\r\nDataSet: " + dataSet +
                                    "\r\n");
    // The key travels twice, as the header VD-COOKIE with a hyphen and as the cookie VD_COOKIE
    // with an underscore.
    EXPECT_NE(Cookie("http://web.sorvik.test:8080/", "VD_COOKIE").find("SESSIONKEY"), std::string::npos);

    // The same headers variable is passed again, so the checks below also require that the call
    // replaces the old text; appended text would still hold the key from the first call.
    ASSERT_TRUE(app_->BuildWebHeaders("http://elsewhere.test/page/x.htm", headers));
    EXPECT_EQ(std::string(headers).find("SESSIONKEY"), std::string::npos);
    EXPECT_EQ(std::string(headers).find("VD-COOKIE"), std::string::npos);
    EXPECT_EQ(Cookie("http://elsewhere.test/page", "VD_COOKIE"), "");
    // Only the session key is held back from other hosts; the user name is still set as a cookie
    // there.
    EXPECT_NE(Cookie("http://elsewhere.test/page", "SORVIKUser").find("Mei"), std::string::npos);

    // A host that only begins like the HTML server's is another host.
    ASSERT_TRUE(app_->BuildWebHeaders("http://web.sorvik.test.evil.test/x", headers));
    EXPECT_EQ(std::string(headers).find("SESSIONKEY"), std::string::npos);
}

// The page map's address: the maker's template on the HTML server with the
// application, the session's data set and the features in the at-sign form.
TEST_F(WebHeaderTest, PageMapAddressOfTheSessionsUser) {
    const std::string want = "http://web.sorvik.test:8080/z/xz/pagemapjsontarvel.xkshtm?App=" +
                             std::string(GetQvAppId()) + "&sFilter=" + std::string(app_->GetUserInfoValue("DATASET")) +
                             "&sFeatures=@KS10@A1@B2@";
    EXPECT_EQ(std::string(CFrameMgr::BuildPageMapUrl()), want);
    // A data set with query characters stays one value of the address.
    SetExtras("<Features>KS09;A1;;B2</Features><DataSet>TW&amp;App=X #1</DataSet>");
    // The extras are XML, so &amp; arrives as a plain &. Each reserved character is then escaped:
    // & to %26, = to %3D, the space to %20 and # to %23. Unescaped, App=X would read as a second
    // App parameter and # would end the query. The at signs of the features stay as they are.
    const std::string escaped = "http://web.sorvik.test:8080/z/xz/pagemapjsontarvel.xkshtm?App=" +
                                std::string(GetQvAppId()) + "&sFilter=TW%26App%3DX%20%231&sFeatures=@KS10@A1@B2@";
    EXPECT_EQ(std::string(CFrameMgr::BuildPageMapUrl()), escaped);
}

TEST_F(WebHeaderTest, GroupFeaturesAndMissingItems) {
    CString headers;
    // "data=1" ends its name in "a", so a plain search for "a=" would find group 1. The parameter
    // must be matched by its whole name, which gives G2.
    ASSERT_TRUE(app_->BuildWebHeaders("http://elsewhere.test/x?data=1&a=g2", headers));
    EXPECT_EQ(std::string(headers).rfind("SorvikGroup: G2\r\n", 0), 0u) << std::string(headers);
    ASSERT_TRUE(app_->BuildWebHeaders("http://elsewhere.test/x", headers));
    // rfind with position 0 tests for a prefix. Without an a parameter the group header is left
    // out entirely, so HELPTREE comes first.
    EXPECT_EQ(std::string(headers).rfind("HELPTREE: 1\r\n", 0), 0u);

    SetExtras("");
    SetUserInfo(4, "K");
    SetUserInfo(16, "U");
    ASSERT_TRUE(app_->BuildWebHeaders("http://elsewhere.test/x", headers));
    // An empty feature list is still sent, as the single entry @Tarvel@, while a missing init
    // string drops its header altogether.
    EXPECT_NE(std::string(headers).find("Features: @Tarvel@\r\n"), std::string::npos);
    EXPECT_EQ(std::string(headers).find("VDInitString"), std::string::npos);

    // This clears item 4 again, and only the user name is put back. Without the web key no header
    // block is built.
    SetExtras("");
    SetUserInfo(16, "U");
    EXPECT_FALSE(app_->BuildWebHeaders("http://elsewhere.test/x", headers)) << "no web key";
}

TEST_F(PlaceholderTest, SymbolPageFromTheUsersOwnPage) {
    // The first argument of GetSymbolPageUrl chooses between the two custom pages: TRUE takes this
    // one, and FALSE does not fall back to it when its own is empty.
    g_pSysParam->SetCustomPage0("My\\Quote.qpg");
    g_pSysParam->SetCustomPage1("");
    EXPECT_EQ(std::string(app_->GetSymbolPageUrl(TRUE, "2330.TW|1")), "page://My\\Quote.qpg?2330.TW|1");
    // No custom page and no typed address of the symbol's kind: no address.
    EXPECT_EQ(std::string(app_->GetSymbolPageUrl(FALSE, "2330.TW")), "");
    // g_pSysParam is a global, so the page is emptied again to keep it from showing up in other
    // tests.
    g_pSysParam->SetCustomPage0("");
}
