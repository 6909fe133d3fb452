// The stock manager at the login service's login and logout: exchange
// rights, trade sources, account-query mode, the user's features, and the
// system files it puts in place; the service events it acts on: a trading
// service's login, a dropped connection and changed pane defaults.
#include "app/framemgr/framemgr.h"
#include "app/managers/qvcmgr.h"
#include "common/base/qvcpathmgr.h"
#include "app/startup/sorvikapp.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/chartquickcode.h"
#include "pages/modes/advmodedata.h"
#include "pages/records/defaultpanerecord.h"
#include "common/menu/pagenumbers.h"
#include "pages/records/panerecord.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "qvs/qvsapi.h"
#include "qvquery/torapi.h"
#include "qvtrade/servertime.h"
#include "quote/vdapi.h"
#include "simsession/server.h"
#include "test_home.h"
#include "win32/files.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;

long g_stockLoginResult = -1;
int g_sessionNotes = 0;
int g_relayedEvents = 0;        // notifications 3 that reached the windows
int g_relayedTradeLogins = 0;   // notifications 8

LRESULT CALLBACK WatchProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QVS_NOTIFY) {
        if (wp == QVS_NOTIFY_EVENT) ++g_relayedEvents;
        if (wp == QVS_NOTIFY_TSSTATUS) ++g_relayedTradeLogins;
        if (wp == QVS_NOTIFY_LOGIN && lp > 255) ++g_sessionNotes;  // relayed: a block
        else if (wp == QVS_NOTIFY_LOGIN) g_stockLoginResult = static_cast<long>(lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

constexpr const char* kStockPassword = "Fay-pw-3318";

class StockMgrLogin : public ::testing::Test {
protected:
    sorvik::test::TempHome home;
    std::unique_ptr<simsession::Server> server;
    CWnd frame;
    HWND watch = nullptr;
    CStockMgr* mgr = nullptr;

    void SetUp() override {
        win32ui::EnsureTestApplication();
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = WatchProc;
            wc.lpszClassName = "StockMgrLoginTest";
            registered = RegisterClass(&wc) != 0;
        }
        watch = CreateWindowEx(0, "StockMgrLoginTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        mgr = new CStockMgr();
        g_pStockMgr = mgr;
        ASSERT_TRUE(mgr->CreateNotifyWnd(&frame));
        mgr->AddNotifyWnd(watch);

        simsession::Options o;
        o.dbPath = home.str() + "/session.db";
        o.iterations = 1000;
        server = std::make_unique<simsession::Server>(o);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
        simsession::Store& store = server->GetStore();
        ASSERT_TRUE(store.AddUser("fay", kStockPassword, "Fay Ho"));
        ASSERT_TRUE(store.AddRight("fay", {0, "1", "20240101", "20991231", true, "", "TWSE", "1"}));
        ASSERT_TRUE(store.AddRight("fay", {0, "4", "20240101", "20991231", false, "", "TAIFEX", "4"}));
        ASSERT_TRUE(store.AddRight("fay", {0, "77", "20240101", "20991231", true, "", "None", "77"}));
        ASSERT_TRUE(store.SetUserInfo("fay", 24, "Source",
                                      "<Source><Stock><S TradeID='A1' TradeName='甲證券'/>"
                                      "<S TradeID='A1' TradeName='乙證券'/><S TradeID='B2'/></Stock>"
                                      "<Future><F TradeID='F1' TradeName='丙期貨'/></Future></Source>"));
        ASSERT_TRUE(store.SetQueryInfo("fay", "9A00", "Fay Ho", 3, "9A00-1"));
        ASSERT_TRUE(store.SetExtraValue("fay", "Features", "RTSORT;HKQUOTE"));

        sim::SetQuoteExchange(20240605, 20240605);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
        g_stockLoginResult = -1;
        g_sessionNotes = 0;
        ASSERT_TRUE(QVSLogin(watch, "fay", kStockPassword, server->Address().c_str(), "qvssvr", "", ""));
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_stockLoginResult != -1; }, 8000));
        ASSERT_EQ(g_stockLoginResult, QVS_RESULT_OK) << QVSLastError().GetString();
    }

    void TearDown() override {
        QVSLogout(nullptr);
        QVSPFini();
        QVSFiniData();
        QVSFini();
        VDFini();
        server.reset();
        delete mgr;
        frame.DestroyWindow();
        if (watch) DestroyWindow(watch);
    }

    void SendLoginState(int32_t state) {
        int32_t block[128] = {state};
        EXPECT_EQ(RelayToStockMgr(WM_SESSION_NOTIFY, QVS_NOTIFY_LOGIN, reinterpret_cast<LPARAM>(block)), 1);
    }
};

TEST_F(StockMgrLogin, LoginTakesTheUsersRightsTradeSourcesAndQueryMode) {
    SendLoginState(0);
    EXPECT_EQ(g_sessionNotes, 1) << "relayed after the stock manager's own work";
    EXPECT_EQ(mgr->GetUserID(), CString("fay"));
    // rights 1 (TW) and 4 (TF) name exchanges of the market, 77 none
    EXPECT_EQ(mgr->GetAuthorisedExchangeCount(), 2);
    ASSERT_NE(mgr->GetExchangeRight("TW"), nullptr);
    EXPECT_EQ(mgr->GetExchangeRight("TW")->Valid, 1);
    ASSERT_NE(mgr->GetExchangeRight("TF"), nullptr);
    EXPECT_EQ(mgr->GetExchangeRight("TF")->Valid, 0);
    EXPECT_EQ(mgr->GetExchangeRight("OT"), nullptr);

    const struct {
        int kind;
        const char* id;
        bool found;
        const char* name;
    } sources[] = {
        {0, "A1", true, "乙證券"},  // a later duplicate wins
        {0, "B2", false, ""},       // no name: not entered
        {1, "F1", true, "丙期貨"},
        {0, "F1", false, ""},
        {2, "A1", false, ""},
    };
    for (const auto& s : sources) {
        CString name;
        EXPECT_EQ(mgr->GetTradeSourceName(s.kind, s.id, name), s.found ? TRUE : FALSE) << s.kind << s.id;
        if (s.found) {
            EXPECT_EQ(name, CString(s.name));
        }
    }
    EXPECT_EQ(GetAccountQueryMode(), 2) << "account-query record of kind 3";
    {
        // A login with an account-query account may use the page code "*34".
        ChartQuickCodeMap pageCodes;
        pageCodes.Load(1, 0);
        int number = -1;
        EXPECT_TRUE(pageCodes.Lookup("*34", number));
        EXPECT_EQ(number, 13);
    }

    SendLoginState(999);
    EXPECT_EQ(mgr->GetAuthorisedExchangeCount(), 0) << "a logout empties the rights";
    CString name;
    EXPECT_TRUE(mgr->GetTradeSourceName(1, "F1", name)) << "the trade sources stay until the next login";
}

TEST_F(StockMgrLogin, TheAccountQueryServiceTakesTheServersClockOfAQueryLogin) {
    SendLoginState(0);
    ASSERT_NE(GetAccountQueryMode(), 0) << "the login has an account-query account";
    TORResetServerTime();
    // the quote service announces its clock (kind 38)
    EXPECT_EQ(RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_SERVER_TIME, 0), 1);
    ASSERT_GT(mgr->GetLastServerDate(), 0);
    int date = 0, time = 0;
    ASSERT_TRUE(TORGetServerTime(&date, &time)) << "the account-query service keeps the server's clock";
    EXPECT_EQ(date, mgr->GetLastServerDate());
    const int given = mgr->GetLastServerTime();
    const int seconds = (time / 10000 * 3600 + time / 100 % 100 * 60 + time % 100) -
                        (given / 10000 * 3600 + given / 100 % 100 * 60 + given % 100);
    EXPECT_GE(seconds, 0);
    EXPECT_LT(seconds, 60) << "the clock goes on from the notice";
    TORResetServerTime();
    VTResetServerTime();
}

TEST_F(StockMgrLogin, ALogoutLeavesTheUserIdWithTheManagerRegistry) {
    CQvcMgr* registry = GetQvcMgr();
    ASSERT_NE(registry, nullptr);
    registry->SetRememberedUserId("");
    SendLoginState(0);
    EXPECT_TRUE(registry->GetRememberedUserId().IsEmpty()) << "a login leaves it alone";
    SendLoginState(999);
    EXPECT_EQ(registry->GetRememberedUserId(), CString("fay"));
}

TEST_F(StockMgrLogin, LoginGivesTheUsersDataFolderTheDefaultFilesItLacks) {
    const fs::path data = home.path() / "user" / "Data";
    fs::create_directories(data);
    std::ofstream(data / "AlertList.xml") << "<mine/>";
    mgr->SetUserDataFolder(data.string().c_str());
    SendLoginState(0);
    for (const char* name : {"TitleList.xml", "SymbolList.xml", "SysParam.xml", "ChartStyle.xml", "TradeSetting.xml"})
        EXPECT_TRUE(fs::exists(data / name)) << name;
    std::ifstream in(data / "AlertList.xml");
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "<mine/>") << "a file the user has is never replaced";
}

TEST_F(StockMgrLogin, ARightRecordCanWithholdAnExchangeTheSymbolTableAllows) {
    SendLoginState(0);
    const fs::path data = home.path() / "rights";
    fs::create_directories(data);
    mgr->SetUserDataFolder(data.string().c_str());
    ASSERT_TRUE(mgr->Init());   // a fresh symbol table allows every exchange
    const struct {
        const char* codes;
        BOOL flag;
    } cases[] = {{"TW", TRUE}, {"TF", FALSE}, {"OT", TRUE}, {"TF,TW", TRUE}, {"TF,ZZ", FALSE}};
    for (const auto& c : cases) {
        BOOL flag = -1;
        EXPECT_TRUE(mgr->IsAnyExchAuthorized(c.codes, &flag)) << c.codes;
        EXPECT_EQ(flag, c.flag) << c.codes << ": TF's right record is not valid, OT has none";
    }
}

struct FilesCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> before;  // file, content in the user data folder
    std::vector<std::pair<const char*, const char*>> after;   // file, content (null: absent)
};

class StockMgrSystemFiles : public ::testing::TestWithParam<FilesCase> {};

TEST_P(StockMgrSystemFiles, PutsTheSystemFilesInPlace) {
    sorvik::test::TempHome home;
    const fs::path install = home.path() / "install", data = home.path() / "data";
    fs::create_directories(install);
    fs::create_directories(data);
    std::ofstream(install / "qvCommon.dll") << "COMMON";
    for (const auto& [file, content] : GetParam().before) std::ofstream(data / file) << content;
    CStockMgr mgr;
    mgr.SetInstallFolder(install.string().c_str());
    mgr.SetUserDataFolder(data.string().c_str());
    mgr.SetRegion("TW");
    mgr.PrepareSystemFiles();
    for (const auto& [file, content] : GetParam().after) {
        if (!content) {
            EXPECT_FALSE(fs::exists(data / file)) << file;
            continue;
        }
        std::ifstream in(data / file);
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_EQ(ss.str(), content) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Logins, StockMgrSystemFiles,
    ::testing::Values(
        FilesCase{"FirstLoginCopiesAndEndsWithTheOldCopy",
                  {},
                  {{"qvSysTitle.dll", "COMMON"}, {"OldqvSysFile.dll", "COMMON"}, {"qvSysFile.dll", nullptr}}},
        FilesCase{"LaterLoginOnlyRenamesALeftOver",
                  {{"QvSysFileSQLiteTW.db", "DB"}, {"qvSysTitle.dll", "T"}, {"qvSysFile.dll", "X"}},
                  {{"qvSysTitle.dll", "T"}, {"OldqvSysFile.dll", "X"}, {"qvSysFile.dll", nullptr}}},
        FilesCase{"AnOldCopyComesBackWhenTheDatabaseIsMissing",
                  {{"qvSysTitle.dll", "T"}, {"OldqvSysFile.dll", "OLD"}},
                  {{"qvSysTitle.dll", "T"}, {"OldqvSysFile.dll", "OLD"}, {"qvSysFile.dll", nullptr}}}),
    [](const ::testing::TestParamInfo<FilesCase>& info) { return std::string(info.param.name); });

} // namespace

TEST_F(StockMgrLogin, ServiceEventTypeIsReadFromTheSessionBlock) {
    SendLoginState(0);
    CPageNoTable& table = CPageNoTable::Instance();
    table.SetFolderAndLoad(CString(home.str()));
    const std::filesystem::path file = home.path() / "PageNo.xml";
    std::ofstream(file, std::ios::binary) << "<?xml version='1.0' encoding='utf-8' ?>\n<Configuration>"
                                             "<Page ID='612' URL='event.qao'/></Configuration>\n";
    // An event block as the session library fills it: type 13 (page numbers
    // changed) at 0, its text at 76.
    char block[512] = {};
    const int32_t type = 13;
    std::memcpy(block, &type, sizeof type);
    RelayToStockMgr(WM_SESSION_NOTIFY, QVS_NOTIFY_EVENT, reinterpret_cast<LPARAM>(block));
    CString address, title;
    ASSERT_TRUE(table.Get(612, &address, &title));
    EXPECT_EQ(address, CString("event.qao"));
}

namespace {

// The stock manager with its symbol-list manager started, in a program with
// its application object (the user's features come through it).
class StockMgrServiceEvents : public StockMgrLogin {
protected:
    std::unique_ptr<CSorvikApp> app;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StockMgrLogin::SetUp());
        app = std::make_unique<CSorvikApp>();
        const fs::path data = home.path() / "events";
        fs::create_directories(data);
        mgr->SetUserDataFolder(data.string().c_str());
        ASSERT_TRUE(mgr->Init());
    }

    void TearDown() override {
        if (app) app->m_pMainWnd = nullptr;
        StockMgrLogin::TearDown();
        app.reset();
    }

    // An event block as the session library fills it.
    void SendEvent(int32_t type, const char* text) {
        char block[512] = {};
        std::memcpy(block, &type, sizeof type);
        std::memcpy(block + 72, &type, sizeof type);
        std::strncpy(block + 76, text, 400);
        EXPECT_EQ(RelayToStockMgr(WM_SESSION_NOTIFY, QVS_NOTIFY_EVENT, reinterpret_cast<LPARAM>(block)), 1);
    }

    void SendHoldings(const char* service, const char* account, int32_t type) {
        char block[512] = {};
        std::strncpy(block, service, 31);
        std::strncpy(block + 32, account, 31);
        std::memcpy(block + 64, &type, sizeof type);
        RelayToStockMgr(WM_SESSION_NOTIFY, QVS_NOTIFY_HOLDING, reinterpret_cast<LPARAM>(block));
    }
};

TEST_F(StockMgrServiceEvents, TheUsersFeaturesLastFromLoginToLogout) {
    CQVSymbolListMgr* lists = mgr->GetSymbolListMgr();
    ASSERT_NE(lists, nullptr);
    ASSERT_TRUE(lists->AddExtraQVInfo("NEWS"));   // not the user's: stays
    SendLoginState(0);
    EXPECT_TRUE(lists->HasExtraQVInfo("RTSORT"));
    EXPECT_TRUE(lists->HasExtraQVInfo("HKQUOTE"));
    // The session forgets the user before the logout reaches the windows.
    QVSLogout(nullptr);
    ASSERT_TRUE(app->GetUserFeatures(FALSE).IsEmpty());
    SendLoginState(999);
    EXPECT_EQ(lists->GetExtraQVInfo(), CString("NEWS"));
}

TEST_F(StockMgrServiceEvents, ATradingServicesLoginDropsItsHoldingsLists) {
    ASSERT_TRUE(QVSSetAccountHolding("TS9", "9801234", 1, "2330"));
    ASSERT_TRUE(QVSSetAccountHolding("TS7", "5550001", 1, "2317"));
    SendHoldings("TS9", "9801234", 1);
    SendHoldings("TS7", "5550001", 1);
    CQVSymbolListMgr* lists = mgr->GetSymbolListMgr();
    ASSERT_TRUE(lists->CheckSymbolListExist("19801234", LISTTYPE_TS));
    ASSERT_TRUE(lists->CheckSymbolListExist("15550001", LISTTYPE_TS));

    for (const int32_t loggedIn : {1, 0}) {
        SendHoldings("TS9", "9801234", 1);
        char record[512] = {};
        std::strcpy(record, "TS9");
        std::memcpy(record + 32, &loggedIn, sizeof loggedIn);
        const int before = g_relayedTradeLogins;
        EXPECT_EQ(RelayToStockMgr(WM_SESSION_NOTIFY, QVS_NOTIFY_TSSTATUS, reinterpret_cast<LPARAM>(record)), 1);
        EXPECT_FALSE(lists->CheckSymbolListExist("19801234", LISTTYPE_TS)) << loggedIn;
        EXPECT_TRUE(lists->CheckSymbolListExist("15550001", LISTTYPE_TS)) << "another service's list stays";
        EXPECT_EQ(g_relayedTradeLogins, before + 1);
    }
}

TEST_F(StockMgrServiceEvents, ADroppedConnectionShowsTheQuoteStatusLost) {
    auto* frameMgr = new CFrameMgr;
    ASSERT_TRUE(frameMgr->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    const HWND frameHwnd = frameMgr->m_hWnd;
    app->m_pMainWnd = frameMgr;
    const struct {
        int status;
        const char* text;
        int after;   // the quote status afterwards
        int shown;   // the connection state shown (-1: none)
    } cases[] = {
        {VDCONN_UP, "0 ", VDCONN_DOWN, 5},
        {VDCONN_UP_PULL, "0", VDCONN_DOWN_PULL, 5},
        {VDCONN_UP_HTTP, "0 ", VDCONN_DOWN_HTTP, 5},
        {VDCONN_LOST, "0 ", VDCONN_PULL_FAILED, 5},
        {0, "0 ", VDCONN_PULL_FAILED, 5},
        {VDCONN_UP, "2 ", VDCONN_UP, -1},      // another state: nothing changes
        {VDCONN_UP, "5 ", VDCONN_UP, -1},
        {VDCONN_UP, "0 TS1", VDCONN_UP, -1},   // a trading service's state
        {VDCONN_UP, "", VDCONN_UP, -1},
    };
    for (const auto& c : cases) {
        frameMgr->SetQuoteStatusCode(c.status);
        const int shownBefore = frameMgr->GetShownConnState();
        const int relayed = g_relayedEvents;
        SendEvent(QVS_EVENT_CONNSTATE, c.text);
        EXPECT_EQ(frameMgr->GetQuoteStatusCode(), c.after) << c.status << " '" << c.text << "'";
        EXPECT_EQ(frameMgr->GetShownConnState(), c.shown < 0 ? shownBefore : c.shown) << c.text;
        EXPECT_EQ(g_relayedEvents, relayed + 1) << "every connection event is relayed";
    }
    app->m_pMainWnd = nullptr;
    // The frame manager would end the program's stock manager with it.
    g_pStockMgr = nullptr;
    ::DestroyWindow(frameHwnd);
    g_pStockMgr = mgr;
}

TEST_F(StockMgrServiceEvents, AStartStateEventSetsTheApplicationsStartStateFlag) {
    const struct {
        int state;
        BOOL ready;
    } cases[] = {{1, FALSE}, {2, TRUE}, {0, FALSE}, {3, TRUE}, {4, FALSE}};
    for (const auto& c : cases) {
        ASSERT_TRUE(QVSAppInitState(c.state));
        const int relayed = g_relayedEvents;
        SendEvent(20, "");
        EXPECT_EQ(app->IsAppStartStateReady(), c.ready) << c.state;
        EXPECT_EQ(g_relayedEvents, relayed + 1);
    }
}

TEST_F(StockMgrServiceEvents, ChangedPaneDefaultsAreReadAgain) {
    CQvcPathMgr& paths = GetQvcPathMgr();
    ASSERT_TRUE(paths.Init());
    paths.SetUserSubDir("fay");
    ASSERT_TRUE(ReadDefaultPaneRecord(nullptr));
    auto* adv = dynamic_cast<CAdvModeData*>(GetDefaultPaneRecord()->GetModeData(3));
    ASSERT_TRUE(adv);
    adv->SetInit(1);
    adv->SetAdvID(9);
    ASSERT_TRUE(paths.SaveDefaultPaneRecord());
    ASSERT_TRUE(ReadDefaultPaneRecord(nullptr));
    ASSERT_EQ(dynamic_cast<CAdvModeData*>(GetDefaultPaneRecord()->GetModeData(3))->GetAdvID(), 1);
    SendEvent(14, "");
    EXPECT_EQ(dynamic_cast<CAdvModeData*>(GetDefaultPaneRecord()->GetModeData(3))->GetAdvID(), 9);
    ReadDefaultPaneRecord(nullptr);
    paths.SetUserSubDir("");
}

} // namespace

namespace {

TEST_F(StockMgrLogin, TheReportFilterTakesTheLoginsAccounts) {
    SendLoginState(0);
    EXPECT_TRUE(mgr->IsAccountSelected("9A00-2")) << "no frame manager: the filter is left as it was";
    CStringArray none;
    mgr->SetAccountFilter(TRUE, none);
    EXPECT_TRUE(mgr->RefreshSalesAccounts(1)) << "no account-query service: nothing collected";
    EXPECT_TRUE(mgr->IsAccountSelected("9A00-2"));
    EXPECT_TRUE(mgr->RefreshSalesAccounts(0));
    EXPECT_TRUE(mgr->IsAccountSelected("9A00-1"));
    EXPECT_FALSE(mgr->IsAccountSelected("9A00-2"));
    // Logged out, the record cannot be read: the accounts stay.
    QVSLogout(nullptr);
    EXPECT_TRUE(mgr->RefreshSalesAccounts(0));
    EXPECT_TRUE(mgr->IsAccountSelected("9A00-1"));
}

} // namespace
