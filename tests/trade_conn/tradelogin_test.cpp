// The trade login as the program's primary login (trade-login mode): the
// simulated broker's login answer carries the session items, the trade
// connection takes them over and logs the session in by the trade UID; a
// session that refuses undoes the trade login.
#include "trade/connection/loginhldtradedlg.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradequerydlg.h"
#include "trade/connection/tradesvcloginreg.h"

#include "app/framemgr/framemgr.h"
#include "common/frame/companionbridge.h"
#include "app/managers/mgrqvs.h"
#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "app/startup/sorvikapp.h"
#include "info/refreshdlg.h"
#include "info/msgrecord.h"
#include "info/usersettings.h"
#include "login_session.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvtradeproxy/tradeproxy.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "simbroker/broker.h"
#include "simsession/server.h"
#include "test_home.h"
#include "qvtrade/dealmgr.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Names the one trading service these tests load, so the session library, the trade library and
// the login registry are addressed by the same ID.
const char* kService = "tshld";
// This customer exists at the broker and at the session server with the same password, so both
// logins can succeed. The password is an unusual string because FilesHolding later looks for it in
// the written files, where a common word could match by chance.
const char* kLogin = "A123456789";
const char* kPassword = "tl-Pw-5531";
// Known to the broker alone, which is what makes the session login fail after a good trade login.
const char* kLogin2 = "B223344556";
const char* kPassword2 = "tl2-Pw-7712";

// Gives the tests their own registry key and profile name, and makes the StepQvcInitPos start-up
// step callable from outside the class, which the last test needs.
class TradeLoginApp : public CSorvikApp {
public:
    TradeLoginApp() {
        SetRegistryKey("Velmora\\TradeLoginTest");
        m_pszProfileName = "SORVIKTEST";
    }
    using CSorvikApp::StepQvcInitPos;
};

// Set up once for the whole test program, so the tests share its servers, managers and stores, and
// a test has to leave them logged out for the next one. The members are destroyed in reverse order
// of declaration, which lets the home folder outlive the session server whose database lies in it.
class TradeLoginEnv : public ::testing::Environment {
public:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        home = std::make_unique<sorvik::test::TempHome>();
        // The log goes below the home folder, so the search for leaked passwords and keys covers
        // it.
        ASSERT_TRUE(QVLogInit((home->str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, QVLOG_OPT_SYNC_ERRORS));
        // The program's identity names the trade-login mode.
        app = std::make_unique<TradeLoginApp>();
        const std::string ver = home->str() + "/tradelogin.ver";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before ReadVersionInfo opens it.
        std::ofstream(ver) << "<version file=\"7.2.0.1\" build=\"t\" languageName=\"CHT\"><text n=\"8\">SORVIKTL"
                              "</text><text n=\"10\">TRADE</text></version>";
        ASSERT_TRUE(app->ReadVersionInfo(ver.c_str()));
        // Stops the set-up here if the version file did not switch the mode on, since the logins
        // below are meant to run in it.
        ASSERT_TRUE(UsesTradeLogin());

        broker = std::make_unique<sim::SimBroker>();
        std::string error;
        ASSERT_TRUE(broker->Start(&error)) << error;
        sim::BrokerStore& s = broker->Store();
        // The first customer gets two accounts, one "S" and one "F", and this is the account count
        // of 2 expected after his login.
        ASSERT_TRUE(s.AddUser(kLogin, kPassword, "林交易"));
        ASSERT_TRUE(s.AddAccount({"9800031", kLogin, "S", "林交易"}));
        ASSERT_TRUE(s.AddAccount({"F900031", kLogin, "F", "林交易"}));
        ASSERT_TRUE(s.AddUser(kLogin2, kPassword2, "林二號"));
        ASSERT_TRUE(s.AddAccount({"9800032", kLogin2, "S", "林二號"}));

        // The session server knows the first customer by the same login; the
        // second one is not its user.
        simsession::Options o;
        // The database is the reason FilesHolding skips files ending in ".db".
        o.dbPath = home->str() + "/session.db";
        o.iterations = 1000;
        session = std::make_unique<simsession::Server>(o);
        ASSERT_TRUE(session->Start(&error)) << error;
        ASSERT_TRUE(session->GetStore().AddUser(kLogin, kPassword, "林交易"));

        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", TRUE, "7.2.0,TW,SORVIK"));
        // The record starts zeroed and is filled with the address of the session server just
        // started, so the server has to run before this point.
        QVS_SERVERINFO rec{};
        std::snprintf(rec.Host, sizeof rec.Host, "%s", session->Address().c_str());
        std::snprintf(rec.Path, sizeof rec.Path, "qvssvr");
        // The server is registered under its address, "//" and its path, with the same two parts
        // in the record.
        ASSERT_TRUE(QVSAddIP((session->Address() + "//qvssvr").c_str(), &rec, "", false));
        QVS_TSINFO ts{};
        std::strcpy(ts.ID, kService);
        std::strcpy(ts.Name, "豪利達證券");
        ASSERT_TRUE(QVSAddTS(&ts));
        // The quotes come up after the session login (the quote library's
        // simulation).
        sim::SetQuoteExchange(20240605, 20240605);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        // The manager comes up after the server and the trading service were added, then reloads
        // its list, so index 0 can be selected as the simulated session server.
        ASSERT_TRUE(GetMgrQvs()->InitPos(nullptr));
        GetMgrQvs()->ReloadServerList();
        GetMgrQvs()->SetSelectedServer(0);

        ASSERT_TRUE(VTInit(nullptr, "", TSHLD_LIBRARY_DIR, nullptr));
        // The UID files are placed below the home folder as well, where the leak search sees them
        // and where they go away with it.
        CTradeSvcLoginEntry::SetUIDFolder((home->str() + "/program/USER/UID").c_str());
        ASSERT_TRUE(GetMgrVT2()->InitPos(nullptr));
        // With exactly one service loaded, the index 0 passed to Connect and GetService throughout
        // the tests means kService.
        ASSERT_EQ(GetMgrVT2()->GetServiceCount(), 1);
        ITSObject* obj = nullptr;
        // Points the loaded service at the simulated broker through its configuration. This has to
        // happen before the first login, and both interfaces obtained here are released again once
        // the settings are made.
        ASSERT_TRUE(VTPGetTSObject(kService, &obj, nullptr)) << VTPGetLastLoadError();
        ITSConfig* config = nullptr;
        ASSERT_TRUE(obj->GetConfig(&config));
        ASSERT_EQ(config->SetInitData(broker->SetupXml(1, 10).c_str()), 1);
        config->SetProductMask(1 | 2 | 4 | 8);
        config->Release();
        obj->Release();
    }
    // Takes things down from the users to what they use: trade connection and session login first,
    // then the managers' windows, the quote library and the two servers. The log closes last, so
    // the steps before it can still write to it.
    void TearDown() override {
        GetMgrVT2()->TermPre();
        QVSLogout(nullptr);
        // The managers' windows go while the window layer is still up.
        GetMgrVT2()->DestroyWindow();
        GetMgrQvs()->DestroyWindow();
        VDFini();
        session->Stop();
        broker->Stop();
        QVLogFini();
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<TradeLoginApp> app;
    std::unique_ptr<sim::SimBroker> broker;
    std::unique_ptr<simsession::Server> session;
};

// Registering in a static initializer puts the environment in place before the tests run.
// GoogleTest owns the object and deletes it, so this pointer must not be deleted.
TradeLoginEnv* g_env = static_cast<TradeLoginEnv*>(::testing::AddGlobalTestEnvironment(new TradeLoginEnv));

// Puts the credentials into the shared settings, from which a silent login takes them, as no
// dialog is there to ask for them.
void SetUser(const char* id, const char* password) {
    CUserSettings* s = GetUserSettingStore();
    s->Name(id);
    s->TradeLogin().TradePWD = password;
}

// Answers message boxes with OK and collects their texts, and after a test brings the shared
// managers and the first customer's login values back to a neutral state.
class TradeLogin : public ::testing::Test {
protected:
    // The window layer and the qv library have separate message hooks. Both write to the same
    // list, so a test can look in one place for what was shown.
    void SetUp() override {
        boxes.Install(win32ui::SetMessageBoxResponder, sorvik::test::Answer(IDOK, &texts));
        qvBoxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &texts));
    }
    void TearDown() override {
        // Either half of the login may still be up when a test stops early, so the trade state and
        // the session state are both looked at.
        if (mgr.GetConnState() != 0 || QVSIsLogin())
            mgr.Connect(0, 0, &silent);
        // The session may end during message handling after Connect has returned, so this waits up
        // to five seconds before the registry entries are removed.
        win32ui::PumpMessagesUntil([] { return !QVSIsLogin(); }, 5000);
        GetTradeSvcLoginRegistry().RemoveAll();
        // The last argument true removes the login's own value, whereas an empty string without it
        // is stored as an empty value. The names listed here are the ones reset for every test; a
        // test that sets another name, such as "Notice" or "ChangePwd", has to remove it itself.
        for (const char* name : {"QuoteUserID", "TradeExtra", "UserExtra", "QuoteServer1", "QuoteServer2",
                                 "QuoteServer3", "QuoteServer4", "QuoteServerFlag", "Rights"})
            sim::SetLoginSessionValue(g_env->broker->Store(), kLogin, name, "", true);
    }
    // The files of the home folder holding `secret`.
    static std::vector<std::string> FilesHolding(const std::string& secret) {
        // Reads each regular file as raw bytes and looks for the exact text, so an encoded form of
        // the secret would not be found. Returning the paths rather than a flag lets a failed
        // comparison with an empty list print the files concerned. Call QVLogFlush first, or
        // buffered log lines are missed.
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(g_env->home->path())) {
            if (!e.is_regular_file() || e.path().extension() == ".db")
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            if (ss.str().find(secret) != std::string::npos)
                out.push_back(e.path().string());
        }
        return out;
    }
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
    CMgrVT2& mgr = *GetMgrVT2();
    // Connect takes this by pointer: a value of 1 logs in without the dialog, while a null pointer
    // opens it, as the dialog test further down does.
    int silent = 1;
};

TEST_F(TradeLogin, TheTradeLoginLogsTheSessionInByTheTradeUID) {
    // The value is a small tagged text, from which the library and the registry entry should each
    // read the number 2 below.
    ASSERT_TRUE(sim::SetLoginSessionValue(g_env->broker->Store(), kLogin, "TradeExtra", "<MultiUID>2</MultiUID>"));
    SetUser(kLogin, kPassword);
    // A result of 1 means that the broker accepted the login. The session login is still under way
    // at this point and finishes while messages are pumped.
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    // The session login's answer makes the program connected.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return mgr.GetConnState() == 2; }, 15000)) << QVSLastError().GetString();
    EXPECT_EQ(GetMgrQvs()->GetConnState(), 2);
    EXPECT_TRUE(QVSIsLogin());
    EXPECT_EQ(g_env->session->LiveSessions(), 1);
    EXPECT_TRUE(IsPrimaryConnected());
    // What the broker's answer carried: the trade values and the UID's key.
    char value[64] = {};
    ASSERT_TRUE(QVSGetTradeExtraValue("", "MultiUID", value, sizeof value));
    EXPECT_STREQ(value, "2");
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(kService);
    ASSERT_NE(entry, nullptr);
    // The same "MultiUID" value is expected here as a number, taken over by the service's registry
    // entry.
    EXPECT_EQ(entry->GetMultiUID(), 2);
    CTradeSvcUIDEntry* uid = entry->FindUID(kLogin);
    ASSERT_NE(uid, nullptr);
    // Copied into a string of its own, because the UID entry is gone after the logout while the
    // key is still needed for the file search.
    const std::string key = uid->m_strAuthKey.GetString();
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(mgr.GetService(0)->GetTSObject()->GetAccCount(), 2);
    // The login the broker's web pages are signed in with, kept for the run.
    EXPECT_EQ(GetUserSettingStore()->LoginID(), CString(kLogin));
    EXPECT_EQ(GetUserSettingStore()->LoginPassword(), CString(kPassword));
    // A successful silent login should show no message box. Reporting the collected texts one by
    // one makes a failure name what appeared.
    for (const std::string& t : texts)
        ADD_FAILURE() << "shown: " << t;

    // The logout ends the session too.
    ASSERT_EQ(mgr.Connect(0, 0, &silent), 1);
    EXPECT_EQ(mgr.GetConnState(), 0);
    EXPECT_FALSE(QVSIsLogin());
    // The server has its own count of sessions and may notice the logout a little later than the
    // client, so the count is polled instead of read once.
    EXPECT_TRUE(win32ui::PumpMessagesUntil([] { return g_env->session->LiveSessions() == 0; }, 5000));
    // The service's entry stays in the registry after a logout and just loses its UIDs, which is
    // why the pointer found earlier can still be used.
    EXPECT_EQ(entry->GetUIDCount(), 0);
    // Brings buffered log lines to disk before the files are searched for the password and the
    // key.
    QVLogFlush();
    EXPECT_EQ(FilesHolding(kPassword), std::vector<std::string>{});
    EXPECT_EQ(FilesHolding(key), std::vector<std::string>{});
}

// What the login answer says of the quote side reaches the quote and session
// managers before the session login begins.
TEST_F(TradeLogin, TheLoginAnswerSetsUpTheQuoteServersAndRights) {
    sim::BrokerStore& store = g_env->broker->Store();
    const struct {
        const char* name;
        const char* value;
    } kValues[] = {{"QuoteServer1", "html.hld.test:8080"},
                   {"QuoteServer2", "db.hld.test:9001"},
                   {"QuoteServer3", "rt.hld.test"},
                   {"QuoteServer4", "pull.hld.test"},
                   {"QuoteServerFlag", "7001"},
                   {"Rights", "Exch:1, 2,5;News:3;SORVIKTL:7,8;Other:9"},
                   {"UserExtra", "<RTVer>3</RTVer>"}};
    for (const auto& v : kValues)
        ASSERT_TRUE(sim::SetLoginSessionValue(store, kLogin, v.name, v.value));
    SetUser(kLogin, kPassword);
    MgrVD* vd = GetMgrVD();
    // Clears the version a previous login may have left, so the 3 expected below can come from
    // this login's "UserExtra".
    vd->SetRTVersion(0);
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();

    // These values are read with no message pumping after Connect, so they must already be in
    // place when it returns and not first arrive with the session's answer.
    const QVS_VDSINFO& rec = *vd->GetServerInfo();
    EXPECT_STREQ(rec.HTMLServer, "html.hld.test:8080");
    EXPECT_STREQ(rec.DBServer, "db.hld.test:9001");
    EXPECT_STREQ(rec.RTServer, "rt.hld.test");
    EXPECT_STREQ(rec.RTServerPull, "pull.hld.test");
    EXPECT_EQ(rec.RTPort, 7001);
    EXPECT_EQ(vd->GetRTVersion(), 3);

    MgrQvs* qvs = GetMgrQvs();
    // The rights text is split at ";" into groups and at ":" into name and list, and blanks are
    // dropped: "Exch:1, 2,5" gives "1,2,5" under "Exch".
    EXPECT_EQ(qvs->GetTradeRightList("Exch"), "1,2,5");
    EXPECT_EQ(qvs->GetTradeRightList("News"), "3");
    EXPECT_EQ(qvs->GetTradeRightList("SORVIKTL"), "7,8");
    // "Other:9" is in the text, yet asking for that group gives an empty list. The full text
    // checked next still holds it, with its blank after the first comma.
    EXPECT_EQ(qvs->GetTradeRightList("Other"), "");
    EXPECT_EQ(qvs->GetTradeRightText(), "Exch:1, 2,5;News:3;SORVIKTL:7,8;Other:9");
    CUserSettings* us = GetUserSettingStore();
    // The user settings receive two of the lists: the "Exch" group as ExchID and the "SORVIKTL"
    // group as AppID.
    EXPECT_EQ(us->ExchID(), "1,2,5");
    EXPECT_EQ(us->AppID(), "7,8");

    // The key is looked up after the session login has completed, so the file search below covers
    // what both logins wrote.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return mgr.GetConnState() == 2; }, 15000));
    CTradeSvcUIDEntry* uid = GetTradeSvcLoginRegistry().FindByServiceID(kService)->FindUID(kLogin);
    ASSERT_NE(uid, nullptr);
    const std::string key = uid->m_strAuthKey.GetString();
    ASSERT_FALSE(key.empty());
    QVLogFlush();
    EXPECT_EQ(FilesHolding(key), std::vector<std::string>{});
    EXPECT_EQ(FilesHolding(kPassword), std::vector<std::string>{});
}

// The login answer's "MsgWebUrl" becomes the page of the frame manager's
// message window; a login without one keeps the page it had.
TEST_F(TradeLogin, TheLoginsMessagePageGoesToTheFrameManagersMessageWindow) {
    auto* frames = new CFrameMgr;
    ASSERT_TRUE(frames->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    // The handle is kept apart from the object, since the window is destroyed through it at the
    // end.
    const HWND framesHwnd = frames->m_hWnd;
    // The managers reach the frame manager through the application's main window, so it has to be
    // set before the login.
    AfxGetApp()->m_pMainWnd = frames;
    frames->CreateMsgRecordDlg();
    ASSERT_NE(frames->GetMsgRecordDlg(), nullptr);
    const char* kPage = "http://msg.hld.test/Notice.aspx";
    // The first round sends a page and the second sends none. Both expect the same page, so the
    // second shows that a missing value does not clear the window's address. The order of the
    // rounds matters.
    for (const char* extra : {"<RTVer>3</RTVer><MsgWebUrl>http://msg.hld.test/Notice.aspx</MsgWebUrl>", "<RTVer>3</RTVer>"}) {
        SCOPED_TRACE(extra);
        ASSERT_TRUE(sim::SetLoginSessionValue(g_env->broker->Store(), kLogin, "UserExtra", extra));
        SetUser(kLogin, kPassword);
        ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
        // Checked right after Connect, so the page comes from the trade login's answer and does
        // not wait for the session.
        EXPECT_EQ(std::string(frames->GetMsgRecordDlg()->GetNoticeUrl().GetString()), kPage);
        win32ui::PumpMessagesUntil([&] { return mgr.GetConnState() == 2; }, 15000);
        // The second round needs a fresh trade login, so the first one is undone here in the same
        // way as in TearDown.
        if (mgr.GetConnState() != 0)
            mgr.Connect(0, 0, &silent);
        win32ui::PumpMessagesUntil([] { return !QVSIsLogin(); }, 5000);
        GetTradeSvcLoginRegistry().RemoveAll();
    }
    ASSERT_TRUE(sim::SetLoginSessionValue(g_env->broker->Store(), kLogin, "UserExtra", ""));
    // The main window pointer is cleared before the window goes, so code run by the remaining
    // messages cannot reach a destroyed frame.
    AfxGetApp()->m_pMainWnd = nullptr;
    ::DestroyWindow(framesHwnd);
    win32ui::PumpPendingMessages();
}

TEST_F(TradeLogin, ACustomerWithoutExchangeRightIsNotLoggedIn) {
    // Stores an empty value, which differs from removing it: the login answer then carries no
    // quote user for this customer.
    ASSERT_TRUE(sim::SetLoginSessionValue(g_env->broker->Store(), kLogin, "QuoteUserID", ""));
    SetUser(kLogin, kPassword);
    // Here Connect itself fails, unlike a refusal by the session server, which comes after it has
    // returned 1. The error text is the one the session manager uses for a missing right, though
    // the server has no live session.
    EXPECT_EQ(mgr.Connect(0, 1, &silent), 0);
    EXPECT_EQ(mgr.GetLastErrorText(), CStrUtil::LoadResourceString(MgrQvs::LoginErrorTextId(QVS_RESULT_NO_RIGHT)));
    EXPECT_EQ(mgr.GetConnState(), 0);
    EXPECT_FALSE(QVSIsLogin());
    EXPECT_EQ(g_env->session->LiveSessions(), 0);
}

// The broker takes the second customer, the session does not know him: the
// trade login is undone and the program stays logged out.
TEST_F(TradeLogin, ASessionThatRefusesUndoesTheTradeLogin) {
    SetUser(kLogin2, kPassword2);
    // The broker knows this customer, so the trade half succeeds and Connect returns 1. The
    // refusal arrives while the loop below pumps messages.
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(kService);
    ASSERT_NE(entry, nullptr);
    // QVSIsLogin may be false from the start, so the UID count is waited for too. It falls to 0
    // when the trade login has been undone.
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return !QVSIsLogin() && entry->GetUIDCount() == 0; }, 15000));
    EXPECT_EQ(mgr.GetConnState(), 0);
    EXPECT_EQ(GetMgrQvs()->GetConnState(), 0);
    // Undoing the login has to stop the service's worker and drop the accounts, not just reset the
    // connection state.
    EXPECT_FALSE(mgr.GetService(0)->IsWorkerRunning());
    EXPECT_EQ(mgr.GetService(0)->GetTSObject()->GetAccCount(), 0);
    EXPECT_FALSE(texts.empty()) << "the session's refusal is shown";
}

// The notice the broker announces with a login reaches the trade connection
// manager: the broker's current one, a login's own, or none.
TEST_F(TradeLogin, TheLoginAnswerCarriesTheBrokersNotice) {
    sim::BrokerStore& store = g_env->broker->Store();
    // A null notice leaves the login without its own value, so the broker's current notice
    // applies. An empty string is a value of its own and means no notice, which is why the first
    // and the last case expect different results.
    const struct Case {
        const char* what;
        const char* notice;   // null: the login has no value of its own
        const char* cookie;
        const char* wantNotice;
        const char* wantCookie;
    } cases[] = {
        {"the broker's current notice", nullptr, nullptr, sim::kBrokerNoticeUrl, sim::kBrokerNoticeCookie},
        {"the login's own notice", "http://[SORVIK.HTMLSERVER]/n.aspx?id=7&x=<1>", "c-7",
         "http://[SORVIK.HTMLSERVER]/n.aspx?id=7&x=<1>", "c-7"},
        {"no notice", "", "", "", ""},
    };
    SetUser(kLogin, kPassword);
    for (const Case& c : cases) {
        // Removes what the case before has set, so a null case really starts without values of its
        // own.
        for (const char* name : {"Notice", "NoticeCookie"})
            sim::SetLoginSessionValue(store, kLogin, name, "", true);
        if (c.notice) {
            ASSERT_TRUE(sim::SetLoginSessionValue(store, kLogin, "Notice", c.notice));
            ASSERT_TRUE(sim::SetLoginSessionValue(store, kLogin, "NoticeCookie", c.cookie));
        }
        ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << c.what << ": " << mgr.GetLastErrorText().GetString();
        // The notice has to be there as soon as the trade login returns, so it is read before the
        // session login is waited for.
        EXPECT_STREQ(mgr.GetNoticeText(), c.wantNotice) << c.what;
        EXPECT_STREQ(mgr.GetNoticeCookie(), c.wantCookie) << c.what;
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return mgr.GetConnState() == 2; }, 15000)) << c.what;
        ASSERT_EQ(mgr.Connect(0, 0, &silent), 1);
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !QVSIsLogin(); }, 5000)) << c.what;
    }
    // TearDown does not reset these two names, so they are removed here for the tests that follow.
    for (const char* name : {"Notice", "NoticeCookie"})
        sim::SetLoginSessionValue(store, kLogin, name, "", true);
}

// In trade-login mode the session's logout asks the US-market companion to
// close.
TEST_F(TradeLogin, SessionLogoutClosesTheCompanion) {
    struct Bridge : ICompanionBridge {
        int closed = 0;
        BOOL OpenPage(const CString&) override { return FALSE; }
        BOOL ExecTick(const CString&) override { return FALSE; }
        BOOL Execk(const CString&) override { return FALSE; }
        BOOL SyncSymbolList(int, const CString&, const CString&, const CString&) override { return FALSE; }
        BOOL CheckEOD(int) override { return TRUE; }
        BOOL SendPageOpenRequest() override { return FALSE; }
        BOOL CloseCompanion() override {
            ++closed;
            return FALSE;
        }
    } bridge;
    // Overrides the lookup of the companion, so the test can put the bridge in and take it out
    // while the frame stays the same.
    struct Frames : CFrameMgr {
        ICompanionBridge* companion = nullptr;
        ICompanionBridge* GetCompanion() const override { return companion; }
    };
    auto* frames = new Frames;
    ASSERT_TRUE(frames->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    const HWND framesHwnd = frames->m_hWnd;
    AfxGetApp()->m_pMainWnd = frames;
    // With no companion present the session's logout must still succeed.
    EXPECT_EQ(GetMgrQvs()->Connect(0, 1), 1);
    EXPECT_EQ(bridge.closed, 0);   // no bridge: nothing to tell
    frames->companion = &bridge;
    // The same call with the bridge in place raises the count from 0 to 1, so the companion is
    // asked exactly once.
    EXPECT_EQ(GetMgrQvs()->Connect(0, 1), 1);
    EXPECT_EQ(bridge.closed, 1);
    // The bridge is a local object, so the frame lets go of it before its window is destroyed.
    frames->companion = nullptr;
    AfxGetApp()->m_pMainWnd = nullptr;
    ::DestroyWindow(framesHwnd);
    win32ui::PumpPendingMessages();
}

// Command 1941 of the frame manager logs the primary connection out; with the
// re-login flag set it asks nothing, takes the flag back and opens the login
// again, in which the customer logs in once more.
TEST_F(TradeLogin, TheReloginFlagLogsOutWithoutAQuestionAndLogsInAgain) {
    auto* frames = new CFrameMgr;
    ASSERT_TRUE(frames->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    const HWND framesHwnd = frames->m_hWnd;
    AfxGetApp()->m_pMainWnd = frames;
    // Loaded from the resources so the shown texts can be compared with the real question,
    // whatever its language.
    const CString question = CStrUtil::LoadResourceString(37024);
    // Without the flag the answer decides: No keeps the connection, Yes ends it. The case with the
    // flag answers No on purpose: if the question were asked after all, the logout would not take
    // place and the case would fail.
    const struct {
        int flag;
        int answer;        // to the logout question
        bool asked;        // the question was shown
        int loginDialogs;  // login dialogs opened after the logout
        bool connected;    // at the end
    } cases[] = {{0, IDNO, true, 0, true}, {0, IDYES, true, 0, false}, {1, IDNO, false, 1, true}};
    for (const auto& c : cases) {
        // Gives each case its own number in a failure report: with IDYES as 6 and IDNO as 7 the
        // cases read 7, 6 and 17.
        SCOPED_TRACE(c.flag * 10 + c.answer);
        SetUser(kLogin, kPassword);
        ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return mgr.GetConnState() == 2; }, 15000));
        std::vector<std::string> shown;
        // Replaces the fixture's OK answers by the answer of this case, and collects the texts in
        // a list that starts empty for it.
        boxes.Install(win32ui::SetMessageBoxResponder, sorvik::test::Answer(c.answer, &shown));
        qvBoxes.Install(qvSetMessageResponder, sorvik::test::Answer(c.answer, &shown));
        int dialogs = 0;
        // Three kinds of dialog can open during the command. The query dialog is left to end by
        // itself, the refresh dialog is cancelled, and the remaining one must be the login, which
        // is counted and filled in.
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            if (auto* query = dynamic_cast<CTradeQueryDlg*>(e.dialog)) {
                win32ui::PumpMessagesUntil([&] { return query->IsEnded() != FALSE; }, 20000);
                return;
            }
            if (dynamic_cast<CLoginRefreshDlg*>(e.dialog)) {
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);   // the reference data wait for another login
                return;
            }
            auto* dlg = dynamic_cast<CLoginHLDTradeDlg*>(e.dialog);
            ASSERT_NE(dlg, nullptr);
            ++dialogs;
            EXPECT_EQ(mgr.GetConnState(), 0) << "logged out before the login opens";
            // Handles the messages still waiting from the opening of the dialog before its first
            // page is used.
            win32ui::PumpPendingMessages();
            CLoginHLDPage* page = dlg->GetPageTab().GetPage(0);
            ASSERT_NE(page, nullptr);
            page->SetDlgItemText(6523, kLogin);
            page->SetDlgItemText(6534, kPassword);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            // The session login follows the trade login before the dialog ends.
            EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return dlg->IsEnded() != FALSE; }, 20000));
            // If the login did not finish in time, cancelling closes the dialog, so the test fails
            // instead of hanging in it.
            if (::IsWindow(e.hDlg) && !dlg->IsEnded())
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        frames->SetReloginFlag(c.flag);
        // SendMessage returns after the command has been handled, with the dialogs it opened, so
        // the results can be checked directly afterwards.
        frames->SendMessage(WM_COMMAND, 1941, 0);
        // The responder refers to local variables of this round and has to be removed before they
        // go out of scope.
        win32ui::SetDialogResponder({});
        const bool asked = std::any_of(shown.begin(), shown.end(),
                                       [&](const std::string& t) { return t.find(question.GetString()) != std::string::npos; });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(dialogs, c.loginDialogs);
        // Holds for the cases without the flag too, and shows in the last case that one command
        // uses the flag up, so the next logout asks again.
        EXPECT_EQ(frames->GetReloginFlag(), 0);
        EXPECT_EQ(mgr.GetConnState() == 2, c.connected);
        // The service still knows the login ID after a logout, as the second case ends
        // disconnected and expects it as well.
        EXPECT_EQ(mgr.GetServiceLoginID(0), CString(kLogin));
        if (mgr.GetConnState() != 0)
            mgr.Connect(0, 0, &silent);
        win32ui::PumpMessagesUntil([] { return !QVSIsLogin(); }, 5000);
        GetTradeSvcLoginRegistry().RemoveAll();
    }
    AfxGetApp()->m_pMainWnd = nullptr;
    ::DestroyWindow(framesHwnd);
    win32ui::PumpPendingMessages();
}

// A login by hand ends with the steps after a login once the session is in:
// the mode the customer chose applies, and a password change the broker
// demands comes first and holds the other steps back.
TEST_F(TradeLogin, TheLoginDialogEndsWithTheLoginsFinishingSteps) {
    auto* frames = new CFrameMgr;
    ASSERT_TRUE(frames->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    const HWND framesHwnd = frames->m_hWnd;
    AfxGetApp()->m_pMainWnd = frames;
    // Radio 1180 stands for simple mode (1) and 1179 for normal mode (0). The last case chooses
    // 1180 but stays at 0, because the demanded password change holds the choice back.
    const struct {
        const char* what;
        bool changePwd;    // the broker demands a new password
        int modeBefore;    // the program's mode when the dialog opens
        int chosen;        // the mode radio the customer checks (0: none)
        int modeAfter;
        bool pwdDialog;    // the password dialog was asked for
        int refreshDone;   // the quote service's reference data were refreshed before
    } cases[] = {
        {"a simple-mode program stays simple", false, 1, 0, 1, false, 1},
        {"the chosen simple mode applies", false, 0, 1180, 1, false, 0},
        {"the chosen normal mode applies", false, 1, 1179, 0, false, 1},
        {"a demanded password change comes first", true, 0, 1180, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frames->SetSimpleMode(c.modeBefore);
        if (c.changePwd)
            ASSERT_TRUE(sim::SetLoginSessionValue(g_env->broker->Store(), kLogin, "ChangePwd", "1"));
        SetUser(kLogin, kPassword);
        // The settings are shared by the whole program, so the old value is saved here and put
        // back at the end of the round.
        const int refreshBefore = GetUserSettingStore()->DataRefreshDone;
        GetUserSettingStore()->DataRefreshDone = c.refreshDone;
        std::vector<UINT> others;   // dialogs besides the login and the post-login query
        bool startedAtMode = false;
        HWND loginDlg = nullptr;
        bool refreshHidTheLogin = false;   // hidden and disabled while the refresh runs
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            if (auto* query = dynamic_cast<CTradeQueryDlg*>(e.dialog)) {
                win32ui::PumpMessagesUntil([&] { return query->IsEnded() != FALSE; }, 20000);
                return;
            }
            auto* dlg = dynamic_cast<CLoginHLDTradeDlg*>(e.dialog);
            if (!dlg) {
                // Looked at when the refresh dialog opens, the moment at which the login dialog
                // should be out of sight and not take input.
                if (e.templateId == 389 && loginDlg)
                    refreshHidTheLogin = !::IsWindowVisible(loginDlg) && !::IsWindowEnabled(loginDlg);
                // Unexpected dialogs land in this list too and are cancelled, so they show up in
                // the comparison below and do not block the run.
                others.push_back(e.templateId);
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
                return;
            }
            loginDlg = e.hDlg;
            win32ui::PumpPendingMessages();
            // Checks both radios before one is chosen: the one for the current mode must be set
            // and the other must not.
            startedAtMode = ::IsDlgButtonChecked(e.hDlg, c.modeBefore ? 1180 : 1179) == BST_CHECKED &&
                            ::IsDlgButtonChecked(e.hDlg, c.modeBefore ? 1179 : 1180) != BST_CHECKED;
            if (c.chosen)
                ::CheckRadioButton(e.hDlg, 1179, 1180, c.chosen);
            CLoginHLDPage* page = dlg->GetPageTab().GetPage(0);
            ASSERT_NE(page, nullptr);
            page->SetDlgItemText(6523, kLogin);
            page->SetDlgItemText(6534, kPassword);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return dlg->IsEnded() != FALSE; }, 20000));
            if (::IsWindow(e.hDlg) && !dlg->IsEnded())
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        // The null pointer makes Connect open the login dialog. The call returns after the dialog
        // has ended, and the responder above has played the customer meanwhile.
        const int result = mgr.Connect(0, 1, nullptr);
        // Both values are read before messages are pumped again, so they show the state at the end
        // of the login and not after the password dialog.
        const BOOL due = mgr.WasChangePwdDue();
        const int mode = frames->IsSimpleMode();
        win32ui::PumpPendingMessages();   // the posted request for the password dialog
        // Removed after the pumping, because the password dialog opens during it and has to be
        // recorded and cancelled by this responder.
        win32ui::SetDialogResponder({});
        // Taken back before the checks, as TearDown does not reset this name and the demand would
        // otherwise meet later logins.
        if (c.changePwd)
            ASSERT_TRUE(sim::SetLoginSessionValue(g_env->broker->Store(), kLogin, "ChangePwd", "", true));
        EXPECT_EQ(result, 1) << mgr.GetLastErrorText().GetString();
        EXPECT_TRUE(startedAtMode) << "the mode radios start at the program's mode";
        EXPECT_EQ(mode, c.modeAfter);
        EXPECT_EQ(due, c.pwdDialog ? TRUE : FALSE);
        // The reference data are refreshed (dialog 389, cancelled here) after
        // the session login when they were not before; then the login's steps.
        std::vector<UINT> expected;
        // The whole list is compared, so the order counts and extra dialogs fail the test. The
        // last case, with no refresh done and a password due, expects 389 and then 370; the first
        // expects an empty list.
        if (!c.refreshDone)
            expected.push_back(389);
        if (c.pwdDialog)
            expected.push_back(370);
        EXPECT_EQ(others, expected);
        EXPECT_EQ(refreshHidTheLogin, !c.refreshDone);
        GetUserSettingStore()->DataRefreshDone = refreshBefore;
        if (mgr.GetConnState() != 0)
            mgr.Connect(0, 0, &silent);
        win32ui::PumpMessagesUntil([] { return !QVSIsLogin(); }, 5000);
        GetTradeSvcLoginRegistry().RemoveAll();
    }
    AfxGetApp()->m_pMainWnd = nullptr;
    ::DestroyWindow(framesHwnd);
    win32ui::PumpPendingMessages();
}

// In trade-login mode the start-up loads the trading services (the start
// dialog) before it goes on, and makes the first one the active service.
TEST(TradeLoginStart, TheStartUpLoadsTheTradingServicesFirst) {
    int seen = 0;
    UINT shown = 0;
    // Records the dialog and pumps messages until it ends by itself, which gives the loading of
    // the services time to finish.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ++seen;
        shown = e.templateId;
        win32ui::PumpMessagesUntil([&] { return e.dialog->IsEnded() != FALSE; }, 20000);
    });
    EXPECT_TRUE(g_env->app->StepQvcInitPos());
    win32ui::SetDialogResponder({});
    // Exactly one dialog may open during the step, and its template has to be that of the start
    // dialog.
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(shown, 231u);
    ASSERT_NE(DealMgr(), nullptr);
    EXPECT_EQ(DealMgr()->GetActServiceTSID(), CString(kService));
}

} // namespace
