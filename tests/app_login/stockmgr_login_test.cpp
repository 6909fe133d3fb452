// The stock manager at the login service's login and logout: exchange
// rights, trade sources, account-query mode, and the system files it puts in
// place.
#include "common/stockmgr.h"
#include "pages/pagenumbers.h"
#include "qvs/qvsapi.h"
#include "quote/vdapi.h"
#include "simsession/server.h"
#include "test_home.h"
#include "win32/files.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;

long g_loginResult = -1;
int g_sessionNotes = 0;

LRESULT CALLBACK WatchProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QVS_NOTIFY) {
        if (wp == QVS_NOTIFY_LOGIN && lp > 255) ++g_sessionNotes;  // relayed: a block
        else if (wp == QVS_NOTIFY_LOGIN) g_loginResult = static_cast<long>(lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

constexpr const char* kPassword = "Fay-pw-3318";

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
        ASSERT_TRUE(store.AddUser("fay", kPassword, "Fay Ho"));
        ASSERT_TRUE(store.AddRight("fay", {0, "1", "20240101", "20991231", true, "", "TWSE", "1"}));
        ASSERT_TRUE(store.AddRight("fay", {0, "4", "20240101", "20991231", false, "", "TAIFEX", "4"}));
        ASSERT_TRUE(store.AddRight("fay", {0, "77", "20240101", "20991231", true, "", "None", "77"}));
        ASSERT_TRUE(store.SetUserInfo("fay", 24, "Source",
                                      "<Source><Stock><S TradeID='A1' TradeName='甲證券'/>"
                                      "<S TradeID='A1' TradeName='乙證券'/><S TradeID='B2'/></Stock>"
                                      "<Future><F TradeID='F1' TradeName='丙期貨'/></Future></Source>"));
        ASSERT_TRUE(store.SetQueryInfo("fay", "9A00", "Fay Ho", 3, "9A00-1"));

        VDSetSimulation(20240605, 20240605);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
        g_loginResult = -1;
        g_sessionNotes = 0;
        ASSERT_TRUE(QVSLogin(watch, "fay", kPassword, server->Address().c_str(), "qvssvr", "", ""));
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_loginResult != -1; }, 8000));
        ASSERT_EQ(g_loginResult, QVS_RESULT_OK) << QVSLastError().GetString();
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

    SendLoginState(999);
    EXPECT_EQ(mgr->GetAuthorisedExchangeCount(), 0) << "a logout empties the rights";
    CString name;
    EXPECT_TRUE(mgr->GetTradeSourceName(1, "F1", name)) << "the trade sources stay until the next login";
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
