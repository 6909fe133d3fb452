// The trade connection end to end: the manager logs the simulated broker's
// customer in and out through the proxy and the real libtshld.so, the answers
// reaching the manager's window; the login table with hand-made login
// answers; the service's worker and its stop.
#include "trade/connection/accountmgr.h"
#include "crypt/crypto.h"
#include "crypt/websession.h"
#include "trade/connection/actreportnotify.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/assocuiddlg.h"
#include "trade/connection/certsettingdlg.h"
#include "trade/connection/multiaccountdlg.h"
#include "trade/connection/multiaccsetdlg.h"
#include "trade/connection/relogindlg.h"
#include "trade/connection/tradesettingdlg.h"
#include "trade/connection/tradequerydlg.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/connection/tradesvcloginreg.h"
#include "trade/connection/tradesvcqvc2.h"

#include "app/framemgr/framemgr.h"
#include "info/installedapps.h"
#include "common/managers/msgsymbol.h"
#include "app/managers/qvcmgr.h"
#include "common/base/qvcpathmgr.h"
#include "qvreport/datreportctrl.h"
#include "qvcertui/cadialogs.h"
#include "qvcert/caplugin.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/stockmgr.h"
#include "info/usersettings.h"
#include "login_session.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvlog/qvlogfile.h"
#include "qvs/qvsapi.h"
#include "trade/connection/tradedates.h"
#include "common/frame/framemgrservices.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "sim/exchange.h"
#include "simbroker/broker.h"
#include "overseas/overseas_books.h"
#include "stock/stock_books.h"
#include "test_ca.h"
#include "test_home.h"
#include "win32/afxdlgs.h"
#include "win32/dlg.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"
#include "zirevu/regconfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace {

// The names under which ConnEnv registers the customers and accounts with the simulated broker.
// The broker lives for the whole run, so a test that changes a password, a certificate or a
// session value for one of them has to put it back.
const char* kService = "tshld";
const char* kLogin = "A123456789";
const char* kPassword = "conn-Pw-4471";
const char* kStockAccount = "9800021";
const char* kFutAccount = "F900021";
const char* kLogin2 = "C198765432";
const char* kPassword2 = "second-Pw-8812";
const char* kLogin3 = "E198765437";
const char* kPassword3 = "third-Pw-6630";
const char* kHKAccount = "H800023";
// An overseas customer whose positions no other test touches.
const char* kLogin4 = "G198765438";
const char* kPassword4 = "fourth-Pw-5521";
const char* kHKAccount2 = "H800024";

// One environment for the whole run: the temporary home, the log, the simulated broker with its
// customers, and the trade library. The Conn fixture builds a new manager on top of it for each
// test, so books, files and settings outlive a single test.
class ConnEnv : public ::testing::Environment {
public:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        // The home comes first because the log folder and the UID folder lie inside it.
        home = std::make_unique<sorvik::test::TempHome>();
        ASSERT_TRUE(QVLogInit((home->str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, QVLOG_OPT_SYNC_ERRORS));
        // The broker's market on a test clock in continuous trading (Taiwan
        // time): 2330 bid 610 and offered at 611, so the test's buys at
        // 571-580 rest; the near futures month is TXFF6.
        sim::BrokerOptions options;
        // The broker reads this manual clock and not the system's, so the market session does not
        // depend on when the tests run. The clock starts at 10 * 3600 seconds into 2026-05-18,
        // which is 10:00.
        options.clock = &clock;
        options.matchPeriodMs = 0;
        broker = std::make_unique<sim::SimBroker>(options);
        std::string error;
        ASSERT_TRUE(broker->Start(&error)) << error;
        sim::BrokerStore& s = broker->Store();
        ASSERT_TRUE(s.AddUser(kLogin, kPassword, "林交易"));
        ASSERT_TRUE(s.AddAccount({kStockAccount, kLogin, "S", "林交易"}));
        ASSERT_TRUE(s.AddAccount({kFutAccount, kLogin, "F", "林交易"}));
        ASSERT_TRUE(s.AddUser(kLogin2, kPassword2, "林二號"));
        ASSERT_TRUE(s.AddAccount({"9800022", kLogin2, "S", "林二號"}));
        ASSERT_TRUE(s.AddUser(kLogin3, kPassword3, "林海外"));
        ASSERT_TRUE(s.AddAccount({kHKAccount, kLogin3, "HK", "林海外"}));
        ASSERT_TRUE(sim::overseas::OverseasBooks(s).SetBalance(kHKAccount, "HKD", 100000000));
        ASSERT_TRUE(s.AddUser(kLogin4, kPassword4, "林持股"));
        ASSERT_TRUE(s.AddAccount({kHKAccount2, kLogin4, "HK", "林持股"}));
        ASSERT_TRUE(sim::overseas::OverseasBooks(s).SetBalance(kHKAccount2, "HKD", 100000000));
        // The service is put in the session's list before any manager starts. InitPos builds its
        // services from that list, and the fixture then counts exactly one.
        QVS_TSINFO ts{};
        std::strcpy(ts.ID, kService);
        std::strcpy(ts.Name, "豪利達證券");
        ASSERT_TRUE(QVSAddTS(&ts));
        ASSERT_TRUE(VTInit(nullptr, "", TSHLD_LIBRARY_DIR, nullptr));
        CTradeSvcLoginEntry::SetUIDFolder((home->str() + "/program/USER/UID").c_str());
        // The program's registry, through which the trade connection reaches
        // the session settings and the managers.
        GetQvcMgr();
    }
    void TearDown() override {
        // The broker stops while the log is still open, and the log is closed before the home that
        // holds its file is removed.
        broker->Stop();
        broker.reset();
        QVLogFini();
        home.reset();
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    sim::ManualClock clock{sim::ExchangeMs(20260518, 10 * 3600)};
    // Declared after the clock it points to, so the clock outlives it when the members are
    // destroyed.
    std::unique_ptr<sim::SimBroker> broker;
};

// GoogleTest takes ownership of the environment and deletes it after the run, so g_env must not be
// deleted here. The static initializer registers it before the tests start.
ConnEnv* g_env = static_cast<ConnEnv*>(::testing::AddGlobalTestEnvironment(new ConnEnv));
sim::SimBroker& Broker() { return *g_env->broker; }

// Connect takes the login from these settings: the name as the login ID and TradePWD as the
// password. Tests change the customer by calling this before Connect.
void SetUser(const char* id, const char* password) {
    CUserSettings* s = GetUserSettingStore();
    s->Name(id);
    s->TradeLogin().TradePWD = password;
}

// A manager connected to nothing yet, with its service pointed at the simulated broker. Tests call
// Connect with a service index, 1 for login or 0 for logout, and a pointer to silent.
class Conn : public ::testing::Test {
protected:
    void SetUp() override {
        // The broker is shared, so a fault left by an earlier test would otherwise hit this one's
        // login.
        Broker().ClearFaults();
        // Both kinds of message box write into the same texts vector, with Yes answered for one
        // kind and OK for the other. A test that counts texts therefore counts both kinds
        // together, in the order they were shown.
        boxes.Install(win32ui::SetMessageBoxResponder, sorvik::test::Answer(IDYES, &texts));
        qvBoxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &texts));
        SetUser(kLogin, kPassword);
        ASSERT_TRUE(mgr.InitPos(nullptr));
        ASSERT_EQ(mgr.GetServiceCount(), 1);
        // The service's set-up text points the library at the simulated broker.
        ITSObject* obj = nullptr;
        ASSERT_TRUE(VTPGetTSObject(kService, &obj, nullptr)) << VTPGetLastLoadError();
        ITSConfig* config = nullptr;
        ASSERT_TRUE(obj->GetConfig(&config));
        // The set-up text must be in place before the first Connect, since it names the broker's
        // servers. The product mask leaves out bit 16, the overseas market; tests that trade
        // overseas set it themselves.
        ASSERT_EQ(config->SetInitData(Broker().SetupXml(1, 10).c_str()), 1);
        config->SetProductMask(1 | 2 | 4 | 8);
        // Both interfaces were handed out with a reference, so each is released once here.
        config->Release();
        obj->Release();
    }
    void TearDown() override {
        // A test may end logged in. The logout goes first and silently, then TermPre, then the
        // window; the login registry is cleared last because it is shared by the whole process.
        if (mgr.GetConnState() != 0)
            mgr.Connect(0, 0, &silent);
        mgr.TermPre();
        mgr.DestroyWindow();
        GetTradeSvcLoginRegistry().RemoveAll();
    }
    // Declared before the two responders that write into it, so they are destroyed first.
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
    CMgrVT2 mgr;
    // Passed to Connect by address: a value of 1 suppresses questions and messages. A null pointer
    // in its place means a login or logout by hand, which asks.
    int silent = 1;
};

TEST_F(Conn, ConnectLogsInWithTheBrokersAccountsAndLogoutUndoesIt) {
    // Before its first connect a service keeps the name of the session's list.
    const CString listed = mgr.GetService(0)->DisplayName();
    mgr.RefreshServiceNames();
    EXPECT_EQ(mgr.GetService(0)->DisplayName(), listed);
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    // Connected, it takes the broker's name from its configuration, in the
    // login registry too.
    {
        ITSConfig* config = nullptr;
        // GetConfig hands out a reference, so the name is copied into a local buffer and the
        // configuration released before the checks.
        ASSERT_TRUE(mgr.GetServiceObject(0)->GetConfig(&config));
        char broker[256] = "";
        ASSERT_TRUE(config->GetBrokerName(broker, sizeof broker));
        config->Release();
        ASSERT_NE(broker[0], 0);
        mgr.RefreshServiceNames();
        EXPECT_EQ(mgr.GetService(0)->DisplayName(), CString(broker));
        CTradeSvcLoginEntry* named = GetTradeSvcLoginRegistry().FindByServiceID(kService);
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(named->ServiceName(), CString(broker));
    }
    // 2 is the state of a completed login; 0 is logged out.
    EXPECT_EQ(mgr.GetConnState(), 2);
    EXPECT_EQ(mgr.GetServiceLoginID(0), CString(kLogin));
    ITSObject* obj = mgr.GetServiceObject(0);
    ASSERT_NE(obj, nullptr);
    ASSERT_EQ(obj->GetAccCount(), 2);
    // A set, because the broker's order of accounts is not part of what is checked.
    std::set<std::string> ids;
    for (int i = 0; i < 2; ++i) {
        VTP_ACCOUNT_INFO a{};
        ASSERT_TRUE(obj->GetAccount(i, &a));
        ids.insert(a.tradeId);
    }
    EXPECT_EQ(ids, (std::set<std::string>{kStockAccount, kFutAccount}));
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(kService);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->MainUID(), CString(kLogin));
    EXPECT_EQ(entry->GetCurrentUID(), CString(kLogin));
    CTradeSvcUIDEntry* uid = entry->FindUID(kLogin);
    ASSERT_NE(uid, nullptr);
    EXPECT_EQ(uid->m_accounts.size(), 2u);
    EXPECT_EQ(uid->m_bLoggedIn, 1);
    for (const auto& a : uid->m_accounts)
        EXPECT_EQ(a->password[0], 0);   // the registry keeps no password
    EXPECT_TRUE(GetTradeSvcLoginRegistry().HasAccount(2, kFutAccount, FALSE));
    CTradeSvcQvc2* svc = mgr.GetService(0);
    EXPECT_TRUE(svc->IsWorkerRunning());
    EXPECT_EQ(svc->GetAccountTypes().size(), 2u);
    // The worker's state is held here so that its running flag can still be read after the logout,
    // when GetWorker gives null.
    std::shared_ptr<CTradeSvcQvc2::Worker> worker = svc->GetWorker();
    // The trade library's deal manager takes the login over: ready, with
    // stock and futures accounts.
    ASSERT_NE(DealMgr(), nullptr);
    EXPECT_EQ(DealMgr()->TradeConnState(kService), VT_CONN_READY);
    EXPECT_EQ(DealMgr()->GetAccountSupportTrade(kService) & 3, 3);

    // The trade library keeps the service's trade dates while logged in ...
    ASSERT_TRUE(VTSetTDate(kService, 77, 20261217));
    // The second date makes the first the last one: after 20261217 and then 20261218, Last is the
    // local midnight of 20261217. After the logout the date 20261221 finds no earlier one and Last
    // is 0.
    ASSERT_TRUE(VTSetTDate(kService, 77, 20261218));
    QVS_TDATE kept{};
    ASSERT_TRUE(QVSGetTDate(kService, 77, &kept));
    EXPECT_EQ(kept.Last, CTradeDates::LocalMidnight(20261217));

    ASSERT_EQ(mgr.Connect(0, 0, &silent), 1);
    EXPECT_EQ(mgr.GetConnState(), 0);
    // ... and forgets them at the logout: the next date has no last one.
    ASSERT_TRUE(VTSetTDate(kService, 77, 20261221));
    ASSERT_TRUE(QVSGetTDate(kService, 77, &kept));
    EXPECT_EQ(kept.Value, 20261221);
    EXPECT_EQ(kept.Last, 0);
    EXPECT_EQ(DealMgr()->TradeConnState(kService), VT_CONN_NONE);
    EXPECT_EQ(DealMgr()->GetAccountSupportTrade(kService), 0);
    // The logout takes the UIDs out of the entry, but the entry itself stays in the registry, so
    // the pointer taken above is still usable.
    EXPECT_EQ(entry->GetUIDCount(), 0);
    EXPECT_FALSE(svc->IsWorkerRunning());
    EXPECT_EQ(svc->GetWorker(), nullptr);
    EXPECT_FALSE(worker->running.load());
    EXPECT_TRUE(texts.empty());   // silent: nothing asked or shown
    // A second login of the same service brings the same UID.
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    EXPECT_EQ(mgr.GetConnState(), 2);
}

// The multi-account store is read at each main login and a stored UID takes
// that login's accounts.
// A broker that runs web trading gives the login a web-trade token: the
// connection keeps the newest one (memory only) to sign the customer's
// values for the web trade pages; a login without web trading leaves it.
TEST_F(Conn, TheLoginKeepsTheWebTradeTokenOfAWebTradingBroker) {
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_NE(settings, nullptr);
    // Emptied first, so that a token found later can only come from the logins of this test.
    settings->TradeLogin().LaunchToken.Empty();
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    EXPECT_TRUE(settings->TradeLogin().LaunchToken.IsEmpty()) << "no web trading";
    mgr.Connect(0, 0, &silent);
    // The service reads its configuration texts again for the switch.
    auto setUp = [] {
        ITSObject* obj = nullptr;
        ASSERT_TRUE(VTPGetTSObject(kService, &obj, nullptr));
        ITSConfig* config = nullptr;
        ASSERT_TRUE(obj->GetConfig(&config));
        ASSERT_EQ(config->SetInitData(Broker().SetupXml(1, 10).c_str()), 1);
        config->Release();
        obj->Release();
    };
    // The switch changes what the broker writes into its set-up text, so the text has to be handed
    // to the service again before the login, and once more after switching back.
    Broker().SetWebTrading(true);
    setUp();
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    // The broker's own list of the tokens it issued to this login. The connection must hold the
    // last one, even if the login brought several.
    const std::vector<std::string> issued = Broker().Store().WebTradeTokens(kLogin);
    // Its trade panes show the web trade page: the accounts are registered
    // with the session, but no holdings handler and no worker are made.
    ASSERT_NE(DealMgr(), nullptr);
    EXPECT_EQ(DealMgr()->GetTradeBarType(kService), 1);
    EXPECT_FALSE(mgr.GetService(0)->IsWorkerRunning());
    EXPECT_EQ(mgr.GetService(0)->GetWorker(), nullptr);
    // The broker is switched back before the assertion on the issued tokens, which would otherwise
    // leave the test with web trading on for those that follow.
    mgr.Connect(0, 0, &silent);
    Broker().SetWebTrading(false);
    setUp();
    ASSERT_FALSE(issued.empty());
    EXPECT_EQ(std::string(settings->TradeLogin().LaunchToken.GetString()), issued.back());
    settings->TradeLogin().LaunchToken.Empty();
}

TEST_F(Conn, AMainLoginReadsTheAccountStoreAndRebuildsTheStoredUIDsAccounts) {
    ASSERT_NE(GetAccountMgr(), nullptr);
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    CAccountMgr* store = GetAccountMgr();
    EXPECT_EQ(store->GetFileName(), CString(kLogin) + "-AccountMgr.xml");
    // The store gets one account the broker knows and one it does not, then is saved and emptied,
    // so the second login has to bring it back from the file.
    CUIDItem* u = store->AddUIDItem(kLogin, kPassword);
    u->AddAcc(kStockAccount, 1);
    u->AddAcc("9800999", 1);
    ASSERT_EQ(store->Save(), 1);
    ASSERT_EQ(mgr.Connect(0, 0, &silent), 1);
    store->Clear();
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    EXPECT_EQ(store->GetErrorCode(), 0u);
    ASSERT_EQ(store->GetUIDCount(), 1);
    u = store->GetUIDItem(0);
    EXPECT_EQ(u->GetPassword(), CString(kPassword));
    // The login brings 9800021 and F900021. The first keeps its stored use flag 1 and the second
    // is new with 0. 9800999 is not among the login's accounts, so it is gone and its use reads as
    // 0.
    ASSERT_EQ(u->GetAccCount(), 2);
    EXPECT_EQ(u->GetAccUse(kStockAccount), 1);
    EXPECT_EQ(u->GetAccUse(kFutAccount), 0);
    EXPECT_EQ(u->GetAccUse("9800999"), 0);   // dropped
    // The file lies in the home shared by the tests; left there, a later main login of the same
    // UID would read it.
    std::filesystem::remove(std::string(win32::NativePath(store->GetPath().GetString())));
}

// A further UID: verifying it changes nothing; logging it in brings its
// accounts into the login entry and the service; logging it out keeps its
// entry without accounts.
TEST_F(Conn, AFurtherUIDIsVerifiedLoggedInAndOut) {
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(kService);
    ITSObject* obj = mgr.GetServiceObject(0);
    // The count before the verification. A verifying login goes to the broker as a real one does,
    // but must leave both the login entry and the service object's accounts as they are.
    const int accounts = obj->GetAccCount();
    EXPECT_EQ(mgr.VerifyUID(kService, kLogin2, "wrong-Pw", nullptr), 0);
    EXPECT_FALSE(mgr.GetLastErrorText().IsEmpty());
    // An unknown service id fails even with the right password.
    EXPECT_EQ(mgr.VerifyUID("other", kLogin2, kPassword2, nullptr), 0);
    ASSERT_EQ(mgr.VerifyUID(kService, kLogin2, kPassword2, nullptr), 1) << mgr.GetLastErrorText().GetString();
    EXPECT_EQ(entry->FindUID(kLogin2), nullptr);
    EXPECT_EQ(obj->GetAccCount(), accounts);

    ASSERT_EQ(mgr.ConnectUID(kService, kLogin2, kPassword2, nullptr, 1), 1) << mgr.GetLastErrorText().GetString();
    CTradeSvcUIDEntry* e = entry->FindUID(kLogin2);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_accounts.size(), 1u);
    EXPECT_STREQ(e->m_accounts[0]->tradeId, "9800022");
    EXPECT_EQ(e->m_accounts[0]->password[0], 0);
    EXPECT_EQ(e->m_bLoggedIn, 1);
    EXPECT_EQ(entry->MainUID(), CString(kLogin));   // the primary login stays

    // The last argument 0 makes this a logout, which needs no password.
    ASSERT_EQ(mgr.ConnectUID(kService, kLogin2, "", nullptr, 0), 1);
    e = entry->FindUID(kLogin2);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->m_accounts.empty());
    EXPECT_EQ(e->m_bLoggedIn, 0);
    EXPECT_EQ(mgr.GetConnState(), 2);
}

// A further UID without a stored password: its password is asked for, OK
// with nothing typed keeps the prompt open, a refusal is shown and the prompt
// comes back until the login succeeds; Cancel after a refusal ends the login
// with no further message.
TEST_F(Conn, AFurtherUIDWithoutAPasswordIsAskedForItUntilItLogsIn) {
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(kService);
    // One run of the prompt. Each element of typed answers one prompt, so two elements mean that
    // the prompt came twice; refusals is the number of messages expected between them.
    struct Case {
        std::vector<const char*> typed;   // per prompt; null: Cancel
        int result;
        std::size_t refusals;
    };
    const Case cases[] = {
        {{"wrong-Pw", kPassword2}, 1, 1},
        {{"wrong-Pw", nullptr}, 0, 1},
        {{nullptr}, 0, 0},
    };
    // The cases share one connection. The successful first one logs its UID out again, so the next
    // ones also begin with a UID that is not logged in, although its entry may remain.
    for (const Case& c : cases) {
        texts.clear();
        std::size_t prompt = 0;
        std::vector<std::string> shownUIDs;
        BOOL emptyKeptOpen = TRUE;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            ASSERT_NE(dynamic_cast<CUIDPassDlg*>(e.dialog), nullptr);
            ASSERT_LT(prompt, c.typed.size());
            char text[64] = {};
            ::GetDlgItemText(e.hDlg, CUIDPassDlg::IDC_UID, text, sizeof text);
            shownUIDs.push_back(text);
            if (const char* pictures = std::getenv("SORVIK_TRADELOGIN_PNG"))
                win32ui::RenderWindowToPng(e.hDlg, (std::string(pictures) + "/uidpassword.png").c_str());
            const char* typed = c.typed[prompt++];
            if (!typed) {
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
                return;
            }
            // OK is pressed once with the password box still empty, and the dialog must not have
            // ended; then the text is typed and OK pressed again. The flag gathers this over the
            // prompts and is checked once after the run.
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            emptyKeptOpen = emptyKeptOpen && !e.dialog->IsEnded();
            ::SetDlgItemText(e.hDlg, CUIDPassDlg::IDC_PASSWORD, typed);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
        EXPECT_EQ(mgr.ConnectUID(kService, kLogin2, "", nullptr, 1), c.result);
        win32ui::SetDialogResponder({});
        EXPECT_EQ(prompt, c.typed.size());
        EXPECT_EQ(shownUIDs, std::vector<std::string>(c.typed.size(), kLogin2));
        EXPECT_TRUE(emptyKeptOpen);
        // Only refusals produce a message. In the second case the refusal of the first password is
        // the only text, and the Cancel that follows adds none.
        EXPECT_EQ(texts.size(), c.refusals);
        CTradeSvcUIDEntry* e = entry->FindUID(kLogin2);
        // The UID may have no entry, so the pointer is tested before its flag is read.
        EXPECT_EQ(e && e->m_bLoggedIn, c.result == 1);
        if (c.result == 1) {
            ASSERT_EQ(e->m_accounts.size(), 1u);
            EXPECT_STREQ(e->m_accounts[0]->tradeId, "9800022");
            ASSERT_EQ(mgr.ConnectUID(kService, kLogin2, "", nullptr, 0), 1);
        }
    }
    EXPECT_EQ(entry->MainUID(), CString(kLogin));
    EXPECT_EQ(mgr.GetConnState(), 2);
}

// The broker answers in Big5, as its answers say, whatever edition the
// program runs in: the simplified edition reads the account names (the
// order entry's account text) as the broker wrote them.
TEST_F(Conn, TheSimplifiedEditionReadsTheAccountNamesOfTheBrokersAnswer) {
    const UINT before = win32::GetACP();
    // The code page is a process-wide setting. It is changed for the login alone and put back
    // before the first assertion, so a failing login cannot leave the other tests in the
    // simplified one.
    win32::SetACP(CP_GB2312);
    const int connected = mgr.Connect(0, 1, &silent);
    win32::SetACP(before);
    ASSERT_EQ(connected, 1) << mgr.GetLastErrorText().GetString();
    ITSObject* obj = mgr.GetServiceObject(0);
    ASSERT_EQ(obj->GetAccCount(), 2);
    for (int i = 0; i < obj->GetAccCount(); ++i) {
        VTP_ACCOUNT_INFO a{};
        ASSERT_TRUE(obj->GetAccount(i, &a));
        // In an account record taken from the service object, message holds the account's name.
        EXPECT_STREQ(a.message, "林交易") << a.tradeId;
    }
}

// Switching the service to another logged-in UID hands the service object
// that UID's accounts, makes it current and queries its day's fills; a UID
// the service does not hold changes nothing.
TEST_F(Conn, SwitchingTheUIDHandsTheServiceItsAccounts) {
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    ASSERT_EQ(mgr.ConnectUID(kService, kLogin2, kPassword2, nullptr, 1), 1) << mgr.GetLastErrorText().GetString();
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(kService);
    ITSObject* obj = mgr.GetServiceObject(0);
    const int accounts = obj->GetAccCount();
    std::vector<CString> queried;
    // Each successful switch opens the query dialog, which ends by itself; the responder pumps
    // messages until then, for 20 seconds at most. The current UID is noted at that point, which
    // shows that the switch is complete before its query ends.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        auto* dlg = dynamic_cast<CTradeQueryDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        win32ui::PumpMessagesUntil([&] { return dlg->IsEnded() != FALSE; }, 20000);
        queried.push_back(entry->GetCurrentUID());
    });
    // Both refusals, an unknown UID and an unknown service, happen before anything is changed, and
    // neither opens a query: the list at the end holds just the two real switches.
    EXPECT_EQ(mgr.SwitchUID(kService, "Z999999999"), 0);
    EXPECT_EQ(mgr.SwitchUID("other", kLogin2), 0);
    EXPECT_EQ(obj->GetAccCount(), accounts);
    EXPECT_EQ(entry->GetCurrentUID(), CString(kLogin));

    ASSERT_EQ(mgr.SwitchUID(kService, kLogin2), 1);
    // The service object now holds this UID's single account in place of the two of the main
    // login. Switching back restores the earlier count.
    ASSERT_EQ(obj->GetAccCount(), 1);
    VTP_ACCOUNT_INFO a{};
    ASSERT_TRUE(obj->GetAccount(0, &a));
    EXPECT_STREQ(a.tradeId, "9800022");
    EXPECT_EQ(entry->GetCurrentUID(), CString(kLogin2));
    ASSERT_EQ(mgr.SwitchUID(kService, kLogin), 1);
    win32ui::SetDialogResponder({});
    EXPECT_EQ(obj->GetAccCount(), accounts);
    EXPECT_EQ(queried, (std::vector<CString>{kLogin2, kLogin}));
    EXPECT_EQ(mgr.GetConnState(), 2);
}

// The trade library asks the program's store for default accounts and UIDs.
TEST_F(Conn, TheTradeLibraryKnowsTheMultiAccountStore) {
    ASSERT_NE(GetAccountMgr(), nullptr);
    // The trade library sees the store through its interface, so the program's pointer is cast to
    // that interface before comparing; with more than one base class the plain addresses may
    // differ.
    EXPECT_EQ(CDealMgr::GetAccMgrIF(), static_cast<IAccountMgr*>(GetAccountMgr()));
    GetAccountMgr()->SetDefAcc("S", "9800011");
    EXPECT_EQ(CDealMgr::GetAccMgrIF()->GetDefaultAccount("S"), CString("9800011"));
    GetAccountMgr()->SetDefAcc("S", "");
}

// A store the frame manager made before the trade connection started stays
// its own: the connection uses it and leaves it at its end; one the
// connection had to make itself goes with it.
TEST_F(Conn, TheFrameManagersAccountStoreOutlivesTheConnection) {
    // The fixture's connection made its own store: it goes at TermPre.
    mgr.TermPre();
    EXPECT_EQ(GetAccountMgr(), nullptr);
    auto made = std::make_unique<CAccountMgr>();
    // The raw pointer is kept for comparison only; ownership passes to the program with
    // SetAccountMgr.
    CAccountMgr* framesStore = made.get();
    SetAccountMgr(std::move(made));
    CMgrVT2 other;
    ASSERT_TRUE(other.InitPos(nullptr));
    EXPECT_EQ(GetAccountMgr(), framesStore);
    EXPECT_EQ(CDealMgr::GetAccMgrIF(), static_cast<IAccountMgr*>(framesStore));
    other.TermPre();
    other.DestroyWindow();
    EXPECT_EQ(GetAccountMgr(), framesStore) << "the frame manager deletes its own store";
    // Takes the ownership back, so the store is deleted at the end of this test and the program
    // holds none.
    std::unique_ptr<CAccountMgr> back = TakeAccountMgr();
    EXPECT_EQ(back.get(), framesStore);
    // The fixture's manager was ended at the start of this test. It is started again because
    // TearDown ends it once more, and with no store left it makes its own.
    ASSERT_TRUE(mgr.InitPos(nullptr));
}

TEST_F(Conn, TheAccountSettingAsksForATradeLoginFirst) {
    texts.clear();
    // Without a login the dialog is not opened: the result is 0 and the one message is the string
    // 47820.
    EXPECT_EQ(RunMultiAccountSetting(&mgr, nullptr), 0);
    CString why;
    why.LoadString(47820);
    EXPECT_EQ(texts, std::vector<std::string>{why.GetString()});
}

// A certificate record of a login's market that no check requires.
sim::BrokerCertificate AccountCertificate(const char* market, const char* signer, const char* extra = "") {
    sim::BrokerCertificate c;
    c.market = market;
    c.classId = kCGCAPIClassId;
    c.signer = signer;
    // The account setting dialog reads this field: with "2" the UID gets no certificate button. In
    // the certificate checks further down, "1" stands for no state message.
    c.extra = extra;
    return c;
}

// The account setting dialog lists a UID with accounts only when the service
// holds the certificate record of its first account's market, with a
// certificate button unless the record says "2"; a UID with no account
// records is listed with the button. The check column's caption is blank.
TEST_F(Conn, TheAccountSettingListsUIDsByTheirCertificateRecords) {
    // The broker sends certificate records with the login answer, so they have to be set before
    // Connect.
    Broker().Store().SetCertificate(kLogin, AccountCertificate("S", kLogin, "2"));
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    CAccountMgr* store = GetAccountMgr();
    ASSERT_NE(store, nullptr);
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(kService);
    ASSERT_NE(entry, nullptr);
    // kLogin3's overseas account has no certificate record at the service.
    CTradeSvcUIDEntry* noRecord = entry->AddUID(kLogin3, "E-林海外");
    auto account = std::make_shared<VTP_ACCOUNT_INFO>();
    account->type = VTP_ACC_OVERSEAS;
    std::strcpy(account->tradeId, kHKAccount);
    noRecord->m_accounts.push_back(account);
    entry->AddUID(kLogin4, "G-林持股");   // no account records
    for (const char* uid : {kLogin, kLogin3, kLogin4})
        store->AddUIDItem(uid, "");
    struct Row {
        const char* uid;
        const char* name;
        bool certButton;
    };
    // Three UIDs are stored and two listed. kLogin has its market's record with "2" and so no
    // button, kLogin3 has an account but no record and is left out, and kLogin4 has no accounts
    // and is listed with the button.
    const Row expected[] = {{kLogin, nullptr, false}, {kLogin4, "林持股", true}};
    bool shown = false;
    // The certificate setting the button opens: the first run picks a file,
    // types a password and chooses method 2; the second (a method out of
    // range, shown as 0) is cancelled.
    const std::string chosenFile = (std::filesystem::temp_directory_path() / "sorvik-uid.pfx").string();
    // One entry for each time the file dialog was opened. Only the first run browses, so the list
    // holds one folder at the end.
    std::vector<std::string> seenDirs;
    int certRuns = 0;
    sorvik::test::ScopedResponder<win32ui::FileDialogResponder> files(
        win32ui::SetFileDialogResponder, [&](win32ui::FileDialogEvent& f) {
            seenDirs.push_back(f.initialDir);
            f.files = {chosenFile};
            return IDOK;
        });
    // Plays the certificate setting, counting its runs. The first starts from an empty setting and
    // fills it, the second changes the path and cancels, and the third puts a folder in place of
    // the file and confirms.
    auto certSetting = [&](const win32ui::DialogEvent& e, CCertSettingDlg* cert) {
        ++certRuns;
        char text[512] = {};
        ::GetDlgItemText(e.hDlg, CCertSettingDlg::IDC_UID, text, sizeof text);
        EXPECT_STREQ(text, kLogin4);
        ::GetDlgItemText(e.hDlg, CCertSettingDlg::IDC_PATH, text, sizeof text);
        if (certRuns == 1) {
            char here[512] = {};
            ::GetCurrentDirectory(sizeof here, here);
            EXPECT_STREQ(text, here) << "no file yet: the current folder";
            EXPECT_EQ(::IsDlgButtonChecked(e.hDlg, CCertSettingDlg::IDC_METHOD1), BST_CHECKED);
            // The browse button opens the file dialog, whose responder returns the chosen file,
            // and the path box must show it at once.
            win32ui::ClickDlgItem(e.hDlg, CCertSettingDlg::IDC_BROWSE);
            ::GetDlgItemText(e.hDlg, CCertSettingDlg::IDC_PATH, text, sizeof text);
            EXPECT_EQ(std::string(text), chosenFile);
            ::SetDlgItemText(e.hDlg, CCertSettingDlg::IDC_PASSWORD, "ca-Pw1");
            win32ui::ClickDlgItem(e.hDlg, CCertSettingDlg::IDC_METHOD2);
            if (const char* dir = std::getenv("SORVIK_MULTIACC_PNG"))
                win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/certsetting.png").c_str());
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        } else {
            EXPECT_EQ(std::string(text), chosenFile);
            ::GetDlgItemText(e.hDlg, CCertSettingDlg::IDC_PASSWORD, text, sizeof text);
            EXPECT_STREQ(text, "ca-Pw1");
            // The stored method was set to 3 before the second run, and there is no button for 3,
            // so the button for 0 is shown checked. The cancelled run leaves the 3 in place, so
            // the third run sees the same.
            for (UINT id : {CCertSettingDlg::IDC_METHOD0, CCertSettingDlg::IDC_METHOD1, CCertSettingDlg::IDC_METHOD2})
                EXPECT_EQ(::IsDlgButtonChecked(e.hDlg, static_cast<int>(id)) == BST_CHECKED,
                          id == CCertSettingDlg::IDC_METHOD0);
            if (certRuns == 2) {
                ::SetDlgItemText(e.hDlg, CCertSettingDlg::IDC_PATH, "elsewhere.pfx");
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            } else {
                ::SetDlgItemText(e.hDlg, CCertSettingDlg::IDC_PATH,
                                 std::filesystem::temp_directory_path().string().c_str());
                win32ui::ClickDlgItem(e.hDlg, CCertSettingDlg::IDC_METHOD1);
                win32ui::ClickDlgItem(e.hDlg, IDOK);
            }
        }
        EXPECT_NE(cert, nullptr);
    };
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        // The certificate setting opens while the account setting is still up, so this responder
        // is entered again from within itself. The type of the dialog decides which part plays it.
        if (auto* cert = dynamic_cast<CCertSettingDlg*>(e.dialog)) {
            certSetting(e, cert);
            return;
        }
        auto* dlg = dynamic_cast<CMultiAccSetDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        ASSERT_EQ(dlg->GetRowCount(), 2) << dlg->GetListedText().GetString();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(dlg->GetRow(i)->GetUID(), CString(expected[i].uid));
            EXPECT_EQ(dlg->GetRow(i)->HasCertButton(), expected[i].certButton) << expected[i].uid;
        }
        // The log line names every UID the service knows, listed or not.
        EXPECT_EQ(dlg->GetListedText(), CString(" ") + kLogin + " " + kLogin3 + " " + kLogin4);
        CDatReportCtrl* grid = dlg->GetReport();
        ASSERT_EQ(grid->GetColumns()->GetCount(), 4);
        CString blank;
        blank.LoadString(51100);
        EXPECT_EQ(grid->GetColumns()->GetAt(0)->GetCaption(), blank);
        EXPECT_EQ(blank.Trim(), CString(""));
        if (const char* dir = std::getenv("SORVIK_MULTIACC_PNG"))
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/multiaccset_cert.png").c_str());
        // The certificate button names its UID.
        grid->UpdateWindow();
        // Row 1 is kLogin4, the one with the button; 3 is the column's id, which Find turns into
        // the column. The rectangle is taken after the window was updated, and one rectangle
        // serves the three clicks.
        const CRect cell = grid->GetCellRect(grid->GetRows()->GetAt(1), grid->GetColumns()->Find(3));
        auto clickCert = [&] {
            // A click is a press and a release at the middle of the cell. Pumping afterwards lets
            // posted messages run, so the certificate setting has opened and closed before the
            // next check.
            win32ui::SimulateMouse(grid->m_hWnd, WM_LBUTTONDOWN, cell.CenterPoint().x, cell.CenterPoint().y,
                                   MK_LBUTTON);
            win32ui::SimulateMouse(grid->m_hWnd, WM_LBUTTONUP, cell.CenterPoint().x, cell.CenterPoint().y, 0);
            win32ui::PumpPendingMessages();
        };
        clickCert();
        EXPECT_EQ(dlg->GetCertUID(), CString(kLogin4));
        EXPECT_EQ(dlg->GetCertKind(), 0) << "no account to name a market";
        // A reference into the stored UID and not a copy, so the checks after the second and third
        // click see what the dialog wrote there.
        const CUIDCertInfo& kept = store->FindUIDItem(kLogin4)->GetCertInfo();
        EXPECT_EQ(kept.m_strKeyPath, CString(chosenFile.c_str()));
        EXPECT_EQ(kept.m_strPassword, CString("ca-Pw1"));
        EXPECT_EQ(kept.m_nCaMethod, 2);
        EXPECT_TRUE(dlg->IsChanged());
        // Cancel keeps the settings as they are.
        store->FindUIDItem(kLogin4)->GetCertInfo().m_nCaMethod = 3;
        clickCert();
        EXPECT_EQ(kept.m_strKeyPath, CString(chosenFile.c_str()));
        EXPECT_EQ(kept.m_nCaMethod, 3);
        // A path left at a folder names no file: no certificate setting.
        clickCert();
        // A folder is not a certificate file, so the stored path becomes empty; the method is 1
        // because the third run clicked that button.
        EXPECT_EQ(kept.m_strKeyPath, CString(""));
        EXPECT_EQ(kept.m_nCaMethod, 1);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    CMultiAccSetDlg dlg(&mgr, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    win32ui::SetDialogResponder({});
    EXPECT_TRUE(shown);
    EXPECT_EQ(certRuns, 3);
    ASSERT_EQ(seenDirs.size(), 1u);
    EXPECT_TRUE(dlg.IsChanged());
    // The hand-made UIDs leave the store, and the broker's record for market S is replaced by an
    // empty one, so that later logins of this customer carry no certificate.
    for (const char* uid : {kLogin, kLogin3, kLogin4})
        store->DelUIDItem(uid);
    Broker().Store().SetCertificate(kLogin, sim::BrokerCertificate{"S"});
}

// The account setting dialog: a UID is added only after its verifying
// login and logged in when the dialog closes; the main UID cannot be ticked;
// a deleted UID takes its default accounts along and is logged out.
TEST_F(Conn, TheAccountSettingDialogAddsVerifiedUIDsAndDeletesTicked) {
    // The logins' certificate records (none required): a UID with accounts
    // is listed once the service holds the record of its market.
    for (const char* login : {kLogin, kLogin2})
        Broker().Store().SetCertificate(login, AccountCertificate("S", login));
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    CAccountMgr* store = GetAccountMgr();
    ASSERT_NE(store, nullptr);
    store->AddUIDItem(kLogin, "");
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(kService);
    // Loads a program string and, when a value is given, uses the string as the format for it,
    // which gives the expected message with the UID in it.
    auto textOf = [](UINT id, const char* value = nullptr) {
        CString t;
        t.LoadString(id);
        if (value) {
            CString f;
            f.Format(t.GetString(), value);
            t = f;
        }
        return std::string(t.GetString());
    };
    // The dialog is opened twice by this test. The responder plays the adding in the first run and
    // the deleting in the second.
    int runs = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        auto* dlg = dynamic_cast<CMultiAccSetDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        ++runs;
        texts.clear();
        if (runs == 1) {
            EXPECT_EQ(dlg->GetRowCount(), 1);
            EXPECT_TRUE(dlg->GetRow(0) && !dlg->GetRow(0)->IsSelectable());   // the main UID
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(e.hDlg, CMultiAccSetDlg::IDC_DELETE)));
            ::SetDlgItemText(e.hDlg, CMultiAccSetDlg::IDC_UID, kLogin2);
            ::SetDlgItemText(e.hDlg, CMultiAccSetDlg::IDC_PWD, "wrong-Pw");
            // Four adds follow. The wrong password is refused by the broker and stores nothing.
            // The UID with blanks and a small letter is accepted and found as C198765432. The same
            // UID again is refused as known. The last add finds the UID box empty and gets its own
            // message.
            win32ui::ClickDlgItem(e.hDlg, CMultiAccSetDlg::IDC_ADD);
            EXPECT_EQ(store->FindUIDItem(kLogin2), nullptr);
            ::SetDlgItemText(e.hDlg, CMultiAccSetDlg::IDC_UID, " c198765432 ");
            ::SetDlgItemText(e.hDlg, CMultiAccSetDlg::IDC_PWD, kPassword2);
            win32ui::ClickDlgItem(e.hDlg, CMultiAccSetDlg::IDC_ADD);
            EXPECT_TRUE(store->FindUIDItem(kLogin2) &&
                        store->FindUIDItem(kLogin2)->GetPassword() == CString(kPassword2));
            ::SetDlgItemText(e.hDlg, CMultiAccSetDlg::IDC_UID, kLogin2);
            ::SetDlgItemText(e.hDlg, CMultiAccSetDlg::IDC_PWD, kPassword2);
            win32ui::ClickDlgItem(e.hDlg, CMultiAccSetDlg::IDC_ADD);
            ::SetDlgItemText(e.hDlg, CMultiAccSetDlg::IDC_PWD, "x");
            win32ui::ClickDlgItem(e.hDlg, CMultiAccSetDlg::IDC_ADD);   // no UID
            // Counted with EXPECT and guarded by an if, not asserted: an ASSERT would return from
            // the responder before OK is pressed and leave the dialog open.
            EXPECT_EQ(texts.size(), 4u);
            if (texts.size() == 4u) {
                EXPECT_FALSE(texts[0].empty());   // the broker's refusal
                EXPECT_EQ(texts[1], textOf(47817, kLogin2));
                EXPECT_EQ(texts[2], textOf(47818, kLogin2));
                EXPECT_EQ(texts[3], textOf(59394));
            }
            if (const char* dir = std::getenv("SORVIK_MULTIACC_PNG"))
                win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/multiaccset.png").c_str());
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);   // Esc does nothing
            EXPECT_TRUE(::IsWindow(e.hDlg));
        } else {
            EXPECT_EQ(dlg->GetRowCount(), 2);
            if (dlg->GetRowCount() == 2) {
                EXPECT_EQ(dlg->GetRow(1)->GetUID(), CString(kLogin2));
                EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(e.hDlg, CMultiAccSetDlg::IDC_DELETE)));
                win32ui::ClickDlgItem(e.hDlg, CMultiAccSetDlg::IDC_DELETE);   // nothing ticked
                // The main UID's row is asked to be ticked as well. It ignores that, so the
                // deletion message names the second UID alone and one row remains.
                dlg->GetRow(0)->SetTicked(TRUE);   // not tickable
                dlg->GetRow(1)->SetTicked(TRUE);
                win32ui::ClickDlgItem(e.hDlg, CMultiAccSetDlg::IDC_DELETE);
                EXPECT_EQ(texts, (std::vector<std::string>{textOf(63674), textOf(47799, kLogin2)}));
                EXPECT_EQ(dlg->GetRowCount(), 1);
            }
        }
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    EXPECT_EQ(RunMultiAccountSetting(&mgr, nullptr), IDOK);
    // Saved, and the new UID logged in with its account.
    CAccountMgr again;
    // LoadFor takes a folder, so the parent of the stored file's path is given. Reading into a new
    // object shows that the UID was saved and not merely kept in memory.
    ASSERT_EQ(again.LoadFor(std::filesystem::path(win32::NativePath(store->GetPath().GetString())).parent_path().c_str(),
                            kService), 1);
    EXPECT_NE(again.FindUIDItem(kLogin2), nullptr);
    CTradeSvcUIDEntry* e = entry->FindUID(kLogin2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_bLoggedIn, 1);
    ASSERT_EQ(e->m_accounts.size(), 1u);
    // The stock default is an account of the UID about to be deleted, the futures default one of
    // the main UID. After the deletion the first is empty and the second unchanged.
    store->SetDefAcc("S", "9800022");
    store->SetDefAcc("F", kFutAccount);

    EXPECT_EQ(RunMultiAccountSetting(&mgr, nullptr), IDOK);
    win32ui::SetDialogResponder({});
    for (const char* login : {kLogin, kLogin2})
        Broker().Store().SetCertificate(login, sim::BrokerCertificate{"S"});
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(store->FindUIDItem(kLogin2), nullptr);
    EXPECT_EQ(store->GetDefAcc("S"), CString(""));
    EXPECT_EQ(store->GetDefAcc("F"), CString(kFutAccount));
    // Deleting the UID logs it out, but its entry stays in the login registry, so FindUID still
    // finds it here.
    EXPECT_EQ(entry->FindUID(kLogin2)->m_bLoggedIn, 0);
    std::filesystem::remove(std::string(win32::NativePath(store->GetPath().GetString())));
    store->Clear();
}

// The application whose registry key holds the dialogs' settings.
class RegistryApp : public CWinApp {
public:
    RegistryApp() : CWinApp("SorvikTest") { SetRegistryKey("Sorvik\\MultiAccountTest"); }
};

// A frame manager for the dialogs that have it log the terminal in again.
class FrameMgrScope {
public:
    FrameMgrScope() {
        // An application is made only when the process has none, and only that one is reset in the
        // destructor. The program finds the frame manager as the application's main window.
        if (!AfxGetApp())
            app = std::make_unique<RegistryApp>();
        frames = new CFrameMgr;
        // A constructor cannot hold a fatal assertion, so the result is kept and the fixtures
        // assert it.
        created = frames->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0);
        hwnd = frames->m_hWnd;
        AfxGetApp()->m_pMainWnd = frames;
    }
    ~FrameMgrScope() {
        // The main window pointer is cleared before the window goes, so nothing run by the pump
        // can reach the frame manager through the application.
        AfxGetApp()->m_pMainWnd = nullptr;
        ::DestroyWindow(hwnd);
        win32ui::PumpPendingMessages();
        app.reset();
    }
    // Whether the re-login was asked for: the flag set and command 1941
    // posted (both taken back).
    bool TakeRelogin() {
        // Removes the posted commands that are waiting and notes whether one was 1941. The flag
        // and the command have to agree; both are cleared, so the next call reports only a later
        // request.
        MSG m{};
        bool posted = false;
        while (::PeekMessage(&m, hwnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            posted = posted || m.wParam == 1941;
        const bool flag = frames->GetReloginFlag() == 1;
        frames->SetReloginFlag(0);
        EXPECT_EQ(flag, posted);
        return flag && posted;
    }
    std::unique_ptr<CWinApp> app;
    CFrameMgr* frames = nullptr;
    HWND hwnd = nullptr;
    BOOL created = FALSE;
};

// A click in the middle of a cell of the multi-account grid.
void ClickCell(CMultiAccountDlg* dlg, int row, int column) {
    CDatReportCtrl* grid = dlg->GetReport();
    // The grid is updated first so that its rows and columns have their final places when the
    // cell's rectangle is asked for.
    grid->UpdateWindow();
    const CRect cell = grid->GetCellRect(grid->GetRows()->GetAt(row), grid->GetColumns()->Find(column));
    win32ui::SimulateMouse(grid->m_hWnd, WM_LBUTTONDOWN, cell.CenterPoint().x, cell.CenterPoint().y, MK_LBUTTON);
    win32ui::SimulateMouse(grid->m_hWnd, WM_LBUTTONUP, cell.CenterPoint().x, cell.CenterPoint().y, 0);
    win32ui::PumpPendingMessages();
}

CString TextOf(UINT id) {
    CString t;
    t.LoadString(id);
    return t;
}

// The multi-account dialog over the main login (stock 9800021, futures
// F900021) and two further UIDs (stock 9800022; Hong Kong H800023), with an
// account of another market kind handed to the second one.
class MultiAccount : public Conn {
protected:
    // Logs in the main UID and two further ones, then builds a store with the same three. Tests
    // start with a store that has a correct digest, no default accounts and no file on disk.
    void SetUp() override {
        Conn::SetUp();
        ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
        ASSERT_EQ(mgr.ConnectUID(kService, kLogin2, kPassword2, nullptr, 1), 1) << mgr.GetLastErrorText().GetString();
        ASSERT_EQ(mgr.ConnectUID(kService, kLogin3, kPassword3, nullptr, 1), 1) << mgr.GetLastErrorText().GetString();
        entry = GetTradeSvcLoginRegistry().FindByServiceID(kService);
        // This account is not known to the broker. Its type belongs to none of the dialog's
        // markets, so its row has no market text and is not given a default.
        VTP_ACCOUNT_INFO other{};
        other.type = VTP_ACC_STOCK2;
        std::strcpy(other.tradeId, "7700022");
        std::strcpy(other.uid, kLogin2);
        std::strcpy(other.displayUid, kLogin2);
        entry->AddAccount(other);
        store = GetAccountMgr();
        ASSERT_NE(store, nullptr);
        // The load gives the store its path; whatever an earlier test left in the file is dropped
        // by the Clear after it.
        store->LoadFor(GetQvcPathMgr().GetUserDataDir(), kService);
        store->Clear();
        for (auto [uid, pw] : {std::pair{kLogin, kPassword}, {kLogin2, kPassword2}, {kLogin3, kPassword3}})
            store->AddUIDItem(uid, pw);
        // A store as the program keeps it: read back with its digest.
        ASSERT_EQ(store->Save(), 1);
        ASSERT_EQ(store->LoadFor(GetQvcPathMgr().GetUserDataDir(), kService), 1);
        ASSERT_EQ(store->GetErrorCode(), 0u);
        // With the file gone, its presence after a dialog shows that the dialog saved.
        std::filesystem::remove(File());
        ASSERT_TRUE(frames.created);
    }
    // The store is emptied and the further UIDs are logged out while the manager still works; the
    // base class then logs out the main UID and ends the manager.
    void TearDown() override {
        win32ui::SetDialogResponder({});
        std::filesystem::remove(File());
        store->Clear();
        mgr.ConnectUID(kService, kLogin2, "", nullptr, 0);
        mgr.ConnectUID(kService, kLogin3, "", nullptr, 0);
        Conn::TearDown();
    }
    std::filesystem::path File() const { return std::string(win32::NativePath(store->GetPath().GetString())); }
    // Runs the dialog; `respond` acts on it while it is up.
    int Run(std::function<void(CMultiAccountDlg*, HWND)> respond) {
        // The multi-account dialog goes to respond. Other dialogs it opens, such as the password
        // check, go to verify when a test has set it, and are ignored otherwise.
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            if (auto* dlg = dynamic_cast<CMultiAccountDlg*>(e.dialog))
                respond(dlg, e.hDlg);
            else if (verify)
                verify(e);
        });
        const int result = RunMultiAccountDialog(&mgr, nullptr);
        win32ui::SetDialogResponder({});
        return result;
    }
    FrameMgrScope frames;
    CTradeSvcLoginEntry* entry = nullptr;
    CAccountMgr* store = nullptr;
    std::function<void(const win32ui::DialogEvent&)> verify;
};

// Every account in a row, the UID and name on the first row of a UID, the
// removal button on the first row of each further UID; a market without a
// default takes its first account, the main UID's before the others'.
TEST_F(MultiAccount, ListsEveryAccountAndFillsMissingDefaults) {
    using sorvik::res::Edition;
    const Edition before = sorvik::res::CurrentEdition();
    for (const Edition edition : {Edition::Traditional, Edition::Simplified}) {
        SCOPED_TRACE(sorvik::res::EditionRegion(edition));
        sorvik::res::SelectEdition(edition);
        // The stock and Hong Kong defaults are emptied for each edition so that the dialog has to
        // choose them again; the futures default is given and must be kept.
        store->SetDefAcc("S", "");
        store->SetDefAcc("H", "");
        store->SetDefAcc("F", kFutAccount);
        const int result = Run([&](CMultiAccountDlg* dlg, HWND hDlg) {
            struct Row {
                const char* uid;
                const char* name;
                BOOL ticked;
                UINT market;   // 0: none
                const char* account;
                int removable;
            };
            // Five rows for three UIDs. Repeated UIDs and names are blank, the ticks mark the
            // defaults, and the last column is 1 where the removal button stands. 9800022 is a
            // stock account too, but the main UID's 9800021 was chosen before it.
            const Row want[] = {
                {kLogin, "林交易", TRUE, 47808, kStockAccount, 0},
                {"", "", TRUE, 47809, kFutAccount, 0},
                {kLogin2, "林二號", FALSE, 47808, "9800022", 1},
                {"", "", FALSE, 0, "7700022", 0},
                {kLogin3, "林海外", TRUE, 47814, kHKAccount, 1},
            };
            ASSERT_EQ(dlg->GetRowCount(), 5);
            for (int i = 0; i < 5; ++i) {
                CMultiAccountRecord* r = dlg->GetRow(i);
                const Row& w = want[i];
                EXPECT_EQ(r->m_strUID, CString(w.uid)) << i;
                EXPECT_EQ(r->m_strName, CString(w.name)) << i;
                EXPECT_EQ(r->IsTicked(), w.ticked) << i;
                EXPECT_EQ(r->m_strMarket, w.market ? TextOf(w.market) : CString()) << i;
                EXPECT_EQ(r->m_strAccount, CString(w.account)) << i;
                EXPECT_EQ(r->m_nRemovable, w.removable) << i;
                // The removal button is one more cell, so a row with it has 6 items and the others
                // 5.
                EXPECT_EQ(r->GetItemCount(), w.removable ? 6 : 5) << i;
            }
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hDlg, CMultiAccountDlg::IDC_ADD)));
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hDlg, CMultiAccountDlg::IDC_VERIFY)));
            EXPECT_EQ(store->GetDefAcc("S"), CString(kStockAccount));   // chosen in memory
            EXPECT_EQ(store->GetDefAcc("H"), CString(kHKAccount));
            if (const char* dir = std::getenv("SORVIK_MULTIACC_PNG"))
                win32ui::RenderWindowToPng(
                    hDlg, (std::string(dir) + (edition == Edition::Traditional ? "/multiaccount.png" : "/multiaccount_cn.png")).c_str());
            ::SendMessage(hDlg, WM_CLOSE, 0, 0);   // the title bar's close does nothing
            EXPECT_TRUE(::IsWindow(hDlg));
            texts.clear();
            win32ui::ClickDlgItem(hDlg, IDOK);
        });
        // The edition is put back before the checks that follow the dialog.
        sorvik::res::SelectEdition(before);
        // The defaults filled at opening are no change: nothing saved, no re-login.
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(texts.empty());
        EXPECT_FALSE(std::filesystem::exists(File()));
        EXPECT_FALSE(frames.TakeRelogin());
    }
}

// OK's checks, by the boxes ticked (row numbers as listed above) and the
// further UIDs removed: one default per market, a default for every market
// that keeps accounts; a change saves the store and logs in again.
TEST_F(MultiAccount, OKKeepsOneDefaultPerMarketAndSavesAChange) {
    // At opening, rows 0, 1 and 4 are ticked for stock, futures and Hong Kong. A click on a box
    // turns it over: {2} gives two stock defaults, {1} leaves futures without one, and {0, 2}
    // moves the stock default to 9800022. Removing row 4 takes the only Hong Kong account, so that
    // market no longer needs a default.
    struct Case {
        const char* name;
        std::vector<int> clicks;   // default boxes clicked, in order
        std::vector<int> removed;  // rows whose removal button is pressed first
        UINT message;              // 0: none but the re-login's
        const char* stock;         // the stock default after OK
        bool relogin;
    } const cases[] = {
        {"two stock defaults", {2}, {}, 47810, nullptr, false},
        {"no futures default", {1}, {}, 47813, nullptr, false},
        {"no Hong Kong default", {4}, {}, 47816, nullptr, false},
        {"another stock default", {0, 2}, {}, 47819, "9800022", true},
        {"the Hong Kong UID removed", {}, {4}, 47819, kStockAccount, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->SetDefAcc("S", "");
        store->SetDefAcc("H", "");
        // Added again in each case, so that a case does not depend on which UIDs the one before it
        // left in the store.
        store->AddUIDItem(kLogin3, kPassword3);
        texts.clear();
        int result = Run([&](CMultiAccountDlg* dlg, HWND hDlg) {
            for (int row : c.removed)
                ClickCell(dlg, row, CMultiAccountRecord::kColRemove);
            for (int row : c.clicks)
                ClickCell(dlg, row, CMultiAccountRecord::kColDefault);
            win32ui::ClickDlgItem(hDlg, IDOK);
            // After a refused OK the dialog is still open and would wait for ever, so it is
            // cancelled here. An accepted OK has already ended it.
            if (!c.relogin) {   // the dialog stays open
                ASSERT_EQ(texts, std::vector<std::string>{TextOf(c.message).GetString()});
                win32ui::ClickDlgItem(hDlg, IDCANCEL);
            }
        });
        EXPECT_EQ(frames.TakeRelogin(), c.relogin);
        // A refused case has nothing saved to look at, so it ends here. For the others the file is
        // read into a new store, which shows the saved defaults and UIDs together with a valid
        // digest.
        if (!c.relogin) {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_FALSE(std::filesystem::exists(File()));
            continue;
        }
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(texts, std::vector<std::string>{TextOf(c.message).GetString()});
        CAccountMgr saved;
        ASSERT_EQ(saved.LoadFor(GetQvcPathMgr().GetUserDataDir(), kService), 1);
        EXPECT_EQ(saved.GetErrorCode(), 0u);
        EXPECT_EQ(saved.GetDefAcc("S"), CString(c.stock));
        EXPECT_EQ(saved.FindUIDItem(kLogin3) != nullptr, c.removed.empty());
        std::filesystem::remove(File());
    }
}

// Removing a UID takes its rows away and marks it in the store; Cancel
// leaves the store as it was.
TEST_F(MultiAccount, CancelAfterARemovalLeavesTheStoreAsItWas) {
    const int result = Run([&](CMultiAccountDlg* dlg, HWND hDlg) {
        // Rows 2 and 3 belong to kLogin2. The button on its first row removes both, so 5 rows
        // become 3 and row 2 is now kLogin3.
        ClickCell(dlg, 2, CMultiAccountRecord::kColRemove);
        ASSERT_EQ(dlg->GetRowCount(), 3);   // both of its accounts gone
        EXPECT_EQ(dlg->GetRow(2)->m_strUID, CString(kLogin3));
        // The removal only sets the UID's status to 2 while the dialog is open. Cancel sets it
        // back to 1, so the UID is never lost from the store.
        EXPECT_EQ(store->FindUIDItem(kLogin2)->GetStatus(), 2);
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_NE(store->FindUIDItem(kLogin2), nullptr);
    EXPECT_EQ(store->FindUIDItem(kLogin2)->GetStatus(), 1);
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_FALSE(frames.TakeRelogin());
}

// A store written without its digest: adding waits for the password check.
// Failures count over runs; the third deletes the store file, a success
// writes the digest; both log the terminal in again.
TEST_F(MultiAccount, AStoreWithoutItsDigestHasItsPasswordsChecked) {
    // One run of the password check. typed holds pairs, one password for each of the two UIDs
    // asked, and each pair is one try. The count goes on from before: starting at 1, two failed
    // tries make 2 and then 3, and the third failure brings the message 47785 in place of 47784.
    struct Case {
        const char* name;
        DWORD before;                      // failures counted earlier
        std::vector<const char*> typed;    // per try, the passwords of positions 1 and 2
        std::vector<UINT> messages;        // per try
        bool kept;                         // the store file after
        bool simplified;                   // run in the simplified edition
    } const cases[] = {
        {"right at once", 0, {kPassword2, kPassword3}, {}, true, false},
        {"third failure over two runs", 1, {"x", kPassword3, "z", kPassword3}, {47784, 47785}, false, false},
        {"wrong then right", 0, {"x", kPassword3, kPassword2, kPassword3}, {47784}, true, true},
    };
    using sorvik::res::Edition;
    const Edition before = sorvik::res::CurrentEdition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sorvik::res::SelectEdition(c.simplified ? Edition::Simplified : Edition::Traditional);
        ASSERT_EQ(store->Save(), 1);
        std::string bytes;
        {
            std::ifstream in(File(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        // Cuts the text from the Info tag up to the closing Data tag, which leaves a well-formed
        // store without a digest and makes the load report kErrNoInfo.
        bytes.erase(bytes.find("<Info>"), bytes.find("</Data>") - bytes.find("<Info>"));
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
        ASSERT_EQ(store->LoadFor(GetQvcPathMgr().GetUserDataDir(), kService), 1);
        ASSERT_EQ(store->GetErrorCode(), CAccountMgr::kErrNoInfo);
        // The count is kept outside the dialog object, so an earlier run can be imitated by
        // setting it.
        CMultiAccountVerifyDlg::SetFailureCount(c.before);
        texts.clear();
        std::vector<std::string> want;
        DWORD count = c.before;
        // The expected messages are built with the running count. Each names kLogin2, because it
        // is that UID's password which is wrong in the failing tries.
        for (UINT id : c.messages) {
            CString m;
            m.Format(TextOf(id).GetString(), static_cast<int>(++count));
            want.push_back(std::string(kLogin2) + " " + TextOf(60109).GetString() + "\n" + m.GetString());
        }
        // A success saves the store with a digest and tells the customer so with string 47819,
        // which comes after the failures.
        if (c.kept)
            want.push_back(TextOf(47819).GetString());
        verify = [&](const win32ui::DialogEvent& e) {
            auto* check = dynamic_cast<CMultiAccountVerifyDlg*>(e.dialog);
            ASSERT_NE(check, nullptr);
            // Positions in the loaded store: 0 is the main UID, which is not asked for, and 1 and
            // 2 are the two further ones. With two to ask, the third password box stays hidden.
            EXPECT_EQ(check->GetAsked(), (std::vector<int>{1, 2}));
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(e.hDlg, 1123)));
            if (const char* dir = std::getenv("SORVIK_MULTIACC_PNG"))
                win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/multiaccountverify_" + c.name + ".png").c_str());
            // Takes the passwords in pairs and stops when they run out or when the check has
            // closed, which a success and the third failure both cause.
            for (size_t i = 0; i + 1 < c.typed.size() && ::IsWindow(e.hDlg); i += 2) {
                ::SetDlgItemText(e.hDlg, 1121, c.typed[i]);
                ::SetDlgItemText(e.hDlg, 1122, c.typed[i + 1]);
                win32ui::ClickDlgItem(e.hDlg, IDOK);
            }
        };
        const int result = Run([&](CMultiAccountDlg*, HWND hDlg) {
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, CMultiAccountDlg::IDC_ADD)));
            EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hDlg, CMultiAccountDlg::IDC_VERIFY)));
            win32ui::ClickDlgItem(hDlg, CMultiAccountDlg::IDC_VERIFY);
        });
        // The function refers to this case's variables, so it must not stay set after the case.
        verify = nullptr;
        sorvik::res::SelectEdition(before);
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(texts, want);
        EXPECT_TRUE(frames.TakeRelogin());
        // The count is back at 0 after a success as well as after the deletion, so the next check
        // starts anew.
        EXPECT_EQ(CMultiAccountVerifyDlg::GetFailureCount(), 0u);
        EXPECT_EQ(std::filesystem::exists(File()), c.kept);
        if (c.kept) {
            CAccountMgr saved;
            ASSERT_EQ(saved.LoadFor(GetQvcPathMgr().GetUserDataDir(), kService), 1);
            EXPECT_EQ(saved.GetErrorCode(), 0u);
        }
    }
}

// With more than four stored UIDs three are asked for, never the first.
TEST_F(MultiAccount, FiveStoredUIDsAskForThreeNeverTheFirst) {
    // Two more UIDs bring the store to five. They need no login at the broker, because the check
    // is cancelled before any password is compared.
    for (const char* uid : {"K100000001", "K100000002"})
        store->AddUIDItem(uid, "pw-K-1");
    ASSERT_EQ(store->Save(), 1);
    ASSERT_EQ(store->LoadFor(GetQvcPathMgr().GetUserDataDir(), kService), 1);
    ASSERT_EQ(store->GetLoadedUIDCount(), 5);
    // The dialog is opened several times because the three UIDs asked may differ between runs. The
    // checks hold for any choice: sorted positions without repeats, from 1 to 4, so not 0, the
    // main UID.
    for (int run = 0; run < 4; ++run) {
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            auto* check = dynamic_cast<CMultiAccountVerifyDlg*>(e.dialog);
            ASSERT_NE(check, nullptr);
            const std::vector<int>& asked = check->GetAsked();
            ASSERT_EQ(asked.size(), 3u);
            EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end()));
            EXPECT_EQ(std::adjacent_find(asked.begin(), asked.end()), asked.end());
            EXPECT_GE(asked.front(), 1);
            EXPECT_LE(asked.back(), 4);
            // The password boxes are 1121 to 1123 and the UID labels 651 to 653; the label at
            // place n has to name the stored UID at the position asked there.
            for (int n = 0; n < 3; ++n) {
                EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(e.hDlg, 1121 + n)));
                char uid[64] = {};
                ::GetDlgItemText(e.hDlg, 651 + n, uid, sizeof uid);
                EXPECT_EQ(CString(uid), store->GetLoadedUIDItem(asked[static_cast<size_t>(n)])->GetID());
            }
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        CMultiAccountVerifyDlg dlg(store);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

// The associated UIDs of the main UID, through the frame manager that opens
// them: a UID is added by logging it in (made current), logged out (the main
// UID current again) and removed; the order buttons follow the selection.
class AssocUID : public Conn {
protected:
    void SetUp() override {
        Conn::SetUp();
        ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
        entry = GetTradeSvcLoginRegistry().FindByServiceID(kService);
        // This right belongs to the main UID's entry. Without it the dialog does not open at all,
        // as the end of the order-button test shows.
        entry->SetMultiUID(1);
        // Associations an earlier test left in the main UID's file.
        for (int i = entry->GetUIDCount() - 1; i >= 0; --i)
            if (CTradeSvcUIDEntry* e = entry->GetUIDAt(i); e && e->m_strUID != kLogin)
                entry->ClearUID(e->m_strUID, TRUE);
        ASSERT_TRUE(frames.created);
    }
    // Logs out the further UIDs that a test left logged in, before the base class ends the main
    // login.
    void TearDown() override {
        win32ui::SetDialogResponder({});
        for (const char* uid : {kLogin2, kLogin3})
            if (CTradeSvcUIDEntry* e = entry->FindUID(uid); e && e->m_bLoggedIn)
                mgr.ConnectUID(kService, uid, "", nullptr, 0);
        Conn::TearDown();
    }
    // The enabled states in the order up, down, remove, log in, log out. The expected lists in the
    // tests follow the same order.
    static std::vector<BOOL> Buttons(HWND hDlg) {
        std::vector<BOOL> out;
        for (UINT id : {CAssocUIDDlg::IDC_UP, CAssocUIDDlg::IDC_DOWN, CAssocUIDDlg::IDC_REMOVE, CAssocUIDDlg::IDC_LOGIN,
                        CAssocUIDDlg::IDC_LOGOUT})
            out.push_back(::IsWindowEnabled(::GetDlgItem(hDlg, static_cast<int>(id))));
        return out;
    }
    static std::string Line(HWND hDlg, int index) {
        // LB_GETTEXT is given no buffer size, so a line of the list has to fit here with its end
        // character.
        char text[128] = {};
        ::SendDlgItemMessage(hDlg, CAssocUIDDlg::IDC_LIST, LB_GETTEXT, static_cast<WPARAM>(index),
                             reinterpret_cast<LPARAM>(text));
        return text;
    }
    FrameMgrScope frames;
    CTradeSvcLoginEntry* entry = nullptr;
};

TEST_F(AssocUID, AUIDIsAddedByItsLoginLoggedOutAndRemoved) {
    // A line of the list is the UID followed by its state, so the same UID shows a different text
    // after the logout.
    const std::string in = std::string(kLogin2) + " " + TextOf(59393).GetString();
    const std::string out = std::string(kLogin2) + " " + TextOf(59390).GetString();
    int logins = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        // The add passes through the login dialog, which is submitted as it stands. The wrong
        // password and the right one each open it once, which makes the two logins counted at the
        // end. The empty UID and the UID already logged in are stopped before it.
        if (dynamic_cast<CAssocUIDLoginDlg*>(e.dialog)) {
            ++logins;   // the add's login: its submit
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            return;
        }
        if (!dynamic_cast<CAssocUIDDlg*>(e.dialog))
            return;   // the day's fill query of a switch
        EXPECT_EQ(::SendDlgItemMessage(e.hDlg, CAssocUIDDlg::IDC_LIST, LB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(Buttons(e.hDlg), (std::vector<BOOL>{FALSE, FALSE, FALSE, FALSE, FALSE}));
        texts.clear();
        ::SetDlgItemText(e.hDlg, CAssocUIDDlg::IDC_UID, "");
        win32ui::ClickDlgItem(e.hDlg, CAssocUIDDlg::IDC_ADD);   // no UID
        ::SetDlgItemText(e.hDlg, CAssocUIDDlg::IDC_UID, kLogin2);
        ::SetDlgItemText(e.hDlg, CAssocUIDDlg::IDC_PWD, "wrong-Pw");
        win32ui::ClickDlgItem(e.hDlg, CAssocUIDDlg::IDC_ADD);   // refused
        EXPECT_EQ(entry->GetCurrentUID(), CString(kLogin));
        ::SetDlgItemText(e.hDlg, CAssocUIDDlg::IDC_UID, " c198765432 ");
        ::SetDlgItemText(e.hDlg, CAssocUIDDlg::IDC_PWD, kPassword2);
        win32ui::ClickDlgItem(e.hDlg, CAssocUIDDlg::IDC_ADD);
        // One text for each of the three adds: no UID typed, the broker's refusal, and the
        // success. The refusal's words are the broker's and are not compared.
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0], TextOf(59387).GetString());
        EXPECT_EQ(texts[2], TextOf(59383).GetString());
        EXPECT_EQ(entry->GetCurrentUID(), CString(kLogin2));
        EXPECT_EQ(Line(e.hDlg, 0), in);
        // With a single entry neither order button is useful. A logged-in entry can be removed or
        // logged out; after the logout the last two states change places.
        EXPECT_EQ(Buttons(e.hDlg), (std::vector<BOOL>{FALSE, FALSE, TRUE, FALSE, TRUE}));
        if (const char* dir = std::getenv("SORVIK_MULTIACC_PNG"))
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/assocuid.png").c_str());
        // Adding it again: already logged in.
        texts.clear();
        ::SetDlgItemText(e.hDlg, CAssocUIDDlg::IDC_UID, kLogin2);
        ::SetDlgItemText(e.hDlg, CAssocUIDDlg::IDC_PWD, kPassword2);
        win32ui::ClickDlgItem(e.hDlg, CAssocUIDDlg::IDC_ADD);
        EXPECT_EQ(texts, std::vector<std::string>{TextOf(59384).GetString()});
        win32ui::ClickDlgItem(e.hDlg, CAssocUIDDlg::IDC_LOGOUT);
        // Logging out the current UID makes the main UID current again, so the service is not left
        // on a UID without a login.
        EXPECT_EQ(entry->GetCurrentUID(), CString(kLogin));
        EXPECT_EQ(entry->FindUID(kLogin2)->m_bLoggedIn, 0);
        EXPECT_EQ(Line(e.hDlg, 0), out);
        EXPECT_EQ(Buttons(e.hDlg), (std::vector<BOOL>{FALSE, FALSE, TRUE, TRUE, FALSE}));
        win32ui::ClickDlgItem(e.hDlg, CAssocUIDDlg::IDC_REMOVE);
        EXPECT_EQ(entry->FindUID(kLogin2), nullptr);
        EXPECT_EQ(::SendDlgItemMessage(e.hDlg, CAssocUIDDlg::IDC_LIST, LB_GETCOUNT, 0, 0), 0);
        win32ui::ClickDlgItem(e.hDlg, CAssocUIDDlg::IDC_CLOSE);
    });
    // The dialog is opened through the frame manager, as the program does it, and everything above
    // happens inside this call.
    frames.frames->OpenAssocUIDDialog(nullptr, kService, &mgr);
    EXPECT_EQ(logins, 2);
}

TEST_F(AssocUID, TheOrderButtonsFollowTheSelectionAndSwapTheEntry) {
    // Added without a login, so the entry holds the main UID at 0 and these two at 1 and 2. That
    // is why the log-in button is enabled for them and the log-out button is not.
    entry->AddUID(kLogin2, kLogin2);
    entry->AddUID(kLogin3, kLogin3);
    bool shown = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        shown = true;
        ASSERT_EQ(::SendDlgItemMessage(e.hDlg, CAssocUIDDlg::IDC_LIST, LB_GETCOUNT, 0, 0), 2);
        // One press and what must hold after it. Moving the first entry down swaps the two, so the
        // selection goes from 0 to 1 with it and kLogin2 becomes the second. Moving it up again
        // restores the first state.
        struct Step {
            UINT button;        // 0: nothing pressed
            int selected;       // after it
            std::vector<BOOL> buttons;
            const char* second; // the entry's second associated UID after it
        } const steps[] = {
            {0, 0, {FALSE, TRUE, TRUE, TRUE, FALSE}, kLogin3},
            {CAssocUIDDlg::IDC_UP, 0, {FALSE, TRUE, TRUE, TRUE, FALSE}, kLogin3},   // first: nothing
            {CAssocUIDDlg::IDC_DOWN, 1, {TRUE, FALSE, TRUE, TRUE, FALSE}, kLogin2},
            {CAssocUIDDlg::IDC_UP, 0, {FALSE, TRUE, TRUE, TRUE, FALSE}, kLogin3},
        };
        for (const Step& st : steps) {
            if (st.button)
                win32ui::ClickDlgItem(e.hDlg, static_cast<int>(st.button));
            EXPECT_EQ(::SendDlgItemMessage(e.hDlg, CAssocUIDDlg::IDC_LIST, LB_GETCURSEL, 0, 0), st.selected);
            EXPECT_EQ(Buttons(e.hDlg), st.buttons);
            // Index 0 is the main UID, which the list does not show, so the second associated UID
            // is at index 2. This looks at the login entry itself and not at the list's text.
            EXPECT_EQ(entry->GetUIDAt(2)->m_strUID, CString(st.second));
        }
        if (const char* dir = std::getenv("SORVIK_MULTIACC_PNG"))
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/assocuid_cn.png").c_str());
        win32ui::ClickDlgItem(e.hDlg, CAssocUIDDlg::IDC_CLOSE);
    });
    const sorvik::res::Edition before = sorvik::res::CurrentEdition();
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    frames.frames->OpenAssocUIDDialog(nullptr, kService, &mgr);
    sorvik::res::SelectEdition(before);
    EXPECT_TRUE(shown);
    // Without the main UID's right to associated UIDs nothing opens.
    shown = false;
    entry->SetMultiUID(0);
    frames.frames->OpenAssocUIDDialog(nullptr, kService, &mgr);
    EXPECT_FALSE(shown);
}

// Switching to a listed UID that is not logged in asks for its login
// first: the main UID is refused there, Cancel keeps the current UID, a
// login switches.
TEST_F(AssocUID, SwitchingToALoggedOutUIDLogsItInFirst) {
    entry->AddUID(kLogin2, kLogin2);
    // The runs share one connection, so the order matters: the first two leave the main UID
    // current and kLogin2 logged out, which the last one needs.
    struct Case {
        const char* name;
        const char* uid;        // typed in the login dialog (null: Cancel)
        const char* password;
        UINT message;           // shown first
        const char* current;
        bool simplified;        // in the simplified edition
    } const cases[] = {
        {"cancelled", nullptr, nullptr, 0, kLogin, false},
        {"the main UID", kLogin, kPassword, 59384, kLogin, true},
        {"logged in", kLogin2, kPassword2, 59383, kLogin2, false},
    };
    const sorvik::res::Edition before = sorvik::res::CurrentEdition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sorvik::res::SelectEdition(c.simplified ? sorvik::res::Edition::Simplified : before);
        texts.clear();
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            if (!dynamic_cast<CAssocUIDLoginDlg*>(e.dialog))
                return;   // the day's fill query of the switch
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(e.hDlg, CAssocUIDLoginDlg::IDC_UID)));
            if (const char* dir = std::getenv("SORVIK_MULTIACC_PNG"); dir && c.uid)
                win32ui::RenderWindowToPng(
                    e.hDlg, (std::string(dir) + (c.simplified ? "/assocuidlogin_cn.png" : "/assocuidlogin.png")).c_str());
            // The UID box is disabled, since the dialog is for one UID. It is enabled here just so
            // that the main UID can be typed, for the case that must be refused.
            if (c.uid) {
                ::EnableWindow(::GetDlgItem(e.hDlg, CAssocUIDLoginDlg::IDC_UID), TRUE);
                ::SetDlgItemText(e.hDlg, CAssocUIDLoginDlg::IDC_UID, c.uid);
                ::SetDlgItemText(e.hDlg, CAssocUIDLoginDlg::IDC_PWD, c.password);
                win32ui::ClickDlgItem(e.hDlg, IDOK);
            }
            // A refused login leaves the dialog open, so it is cancelled; after a success it is
            // closed already and nothing is pressed.
            if (::IsWindow(e.hDlg) && ::IsWindowVisible(e.hDlg))
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        frames.frames->ActivateUID(kService, kLogin2, nullptr, &mgr);
        win32ui::SetDialogResponder({});
        if (c.message) {
            // More than one message may be shown, so only the first is compared.
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts[0], TextOf(c.message).GetString());
        } else {
            EXPECT_TRUE(texts.empty());
        }
        EXPECT_EQ(entry->GetCurrentUID(), CString(c.current));
        sorvik::res::SelectEdition(before);
    }
}

// Login kind 16 keeps its own password: the UID login dialog offers it for
// a UID's login, and that login goes through with it.
TEST_F(AssocUID, KindSixteenOffersItsOwnPasswordForAUIDsLogin) {
    entry->AddUID(kLogin2, kLogin2);
    CTradeLoginSettings& t = GetUserSettingStore()->TradeLogin();
    // The login settings are shared by the process. The copy is written back as soon as the dialog
    // is done, before the checks.
    const CTradeLoginSettings before = t;
    t.TradeMethod = 16;
    // The shared password is left alone, so the offered text shows which of the two the dialog
    // read.
    t.TradeProPWD = kPassword2;
    std::string offered;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        if (!dynamic_cast<CAssocUIDLoginDlg*>(e.dialog))
            return;
        char text[64] = {};
        ::GetDlgItemText(e.hDlg, CAssocUIDLoginDlg::IDC_PWD, text, sizeof text);
        offered = text;
        if (const char* dir = std::getenv("SORVIK_MULTIACC_PNG"))
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/assocuidlogin_kind16.png").c_str());
        win32ui::ClickDlgItem(e.hDlg, IDOK);
        if (::IsWindow(e.hDlg) && ::IsWindowVisible(e.hDlg))
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    frames.frames->ActivateUID(kService, kLogin2, nullptr, &mgr);
    win32ui::SetDialogResponder({});
    t = before;
    EXPECT_EQ(offered, kPassword2);
    EXPECT_EQ(entry->GetCurrentUID(), CString(kLogin2));
}

// The password each login type sends, and the trade password of each login
// kind: kind 16 reads and writes its own, every other kind the shared one.
TEST_F(Conn, EachLoginTypeSendsItsKeptPassword) {
    CUserSettings* s = GetUserSettingStore();
    CTradeLoginSettings& t = s->TradeLogin();
    const CTradeLoginSettings before = t;
    const CString session = s->Password();
    s->Password("session-pw");
    // One combination of settings. Type 10 sends the password of kind 16, and type 4 the futures
    // and options one even when it is empty. The others send the kind's own, or the session
    // password when that is empty: kind 16 with type 0 has no password of its own here, so
    // "session-pw" is sent although "trade-pw" is set.
    struct Case {
        int method;     // the login kind
        int loginType;  // -1: the kind's own
        const char* pwd, *pro, *futOpt;
        const char* sent;
    } const cases[] = {
        {1, -1, "trade-pw", "pro-pw", "fo-pw", "trade-pw"},
        {2, 1, "trade-pw", "pro-pw", "fo-pw", "trade-pw"},
        {16, -1, "trade-pw", "pro-pw", "fo-pw", "pro-pw"},
        {1, 10, "trade-pw", "pro-pw", "fo-pw", "pro-pw"},
        {16, 4, "trade-pw", "pro-pw", "fo-pw", "fo-pw"},
        {1, 4, "trade-pw", "pro-pw", "", ""},
        {16, 0, "trade-pw", "", "fo-pw", "session-pw"},
        {8, 9, "", "pro-pw", "fo-pw", "session-pw"},
    };
    // The login type that belongs to a kind: 16 gives 10, 2 gives 1, 8 gives 9, and the rest give
    // 0.
    auto typeOf = [](int method) { return method == 16 ? 10 : method == 2 ? 1 : method == 8 ? 9 : 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.method << " type " << c.loginType);
        t.TradeMethod = c.method;
        t.TradePWD = c.pwd;
        t.TradeProPWD = c.pro;
        t.TradeFutOptPass = c.futOpt;
        EXPECT_EQ(CMgrVT::GetLoginPassword(c.loginType < 0 ? typeOf(c.method) : c.loginType), CString(c.sent));
        EXPECT_EQ(s->TradeLoginPassword(), CString(c.method == 16 ? c.pro : c.pwd));
    }
    // Writing through the kind's accessor: an empty text changes nothing.
    t.TradeMethod = 16;
    // The last case left the shared password empty and the kind's own at "pro-pw". Writing under
    // kind 16 changes the second and leaves the first empty, as the checks below show.
    EXPECT_EQ(s->TradeLoginPassword("new-pro"), CString("new-pro"));
    EXPECT_EQ(s->TradeLoginPassword(""), CString("new-pro"));
    EXPECT_EQ(t.TradeProPWD, CString("new-pro"));
    EXPECT_EQ(t.TradePWD, CString(""));
    t.TradeMethod = 1;
    s->TradeLoginPassword("new-trade");
    EXPECT_EQ(t.TradePWD, CString("new-trade"));
    EXPECT_EQ(t.TradeProPWD, CString("new-pro"));
    // Both the login settings and the session password go back to what they were, since later
    // tests log in with them.
    t = before;
    s->Password(session);
}

// A kind-16 login sends that kind's ID and its own password, not the shared
// trade password.
TEST_F(Conn, AKindSixteenLoginUsesItsOwnIDAndPassword) {
    CTradeLoginSettings& t = GetUserSettingStore()->TradeLogin();
    const CTradeLoginSettings before = t;
    t.TradeMethod = 16;
    t.TradeProID = kLogin;
    t.TradeProPWD = kPassword;
    // If the login used the shared password, the broker would refuse it, so a successful login
    // proves that the kind's own was sent.
    t.TradePWD = "not-this-one";
    // The result and the error text are taken first and the settings restored before the
    // assertion, which may leave the test.
    const int ok = mgr.Connect(0, 1, &silent);
    const CString error = mgr.GetLastErrorText();
    t = before;
    ASSERT_EQ(ok, 1) << error.GetString();
    EXPECT_EQ(mgr.GetServiceLoginID(0), CString(kLogin));
}

// The order-entry settings: the price side of each market the service
// trades, the route and the after-order options, taken over and saved on OK.
TEST_F(Conn, TheOrderEntrySettingsEditACopyTakenOverOnOK) {
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    CTradePriceSetting* setting = DealMgr()->GetTradeSetting();
    // A copy of the settings of the trade library. The dialog's result is compared with known
    // start values, and the copy is put back at the end.
    const CTradePriceSetting kept = *setting;
    setting->route = 7;
    // The two option words start as 0x802 and 0x900. The dialog leaves the first as it is. In the
    // second, confirming replaces 0x800 by 0x400 and keeps 0x100, which gives 0x500.
    setting->words[CTradePriceSetting::kStockWord] = 0x800 | 0x2;
    setting->words[CTradePriceSetting::kFutOptWord] = 0x800 | 0x100;
    int runs = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        auto* sheet = dynamic_cast<CTradeSettingDlg*>(e.dialog);
        ASSERT_NE(sheet, nullptr);
        ++runs;
        // The controls belong to the page and not to the sheet, so clicks go to the page's window.
        // It has to be fetched again after each change of page.
        HWND page = sheet->GetActivePage()->GetSafeHwnd();
        auto* price = dynamic_cast<CTradeSettingTab*>(sheet->GetActivePage());
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->GetListedTypes(), (std::vector<int>{0, 1, 6, 2}));   // futures twice, no overseas
        win32ui::ClickDlgItem(page, 1179);   // stocks: the same side
        sheet->SetActivePage(1);
        EXPECT_EQ(::IsDlgButtonChecked(sheet->GetActivePage()->GetSafeHwnd(), 1178), BST_CHECKED);   // route 7
        EXPECT_EQ(::IsDlgButtonChecked(sheet->GetActivePage()->GetSafeHwnd(), 1181), BST_UNCHECKED);
        win32ui::ClickDlgItem(sheet->GetActivePage()->GetSafeHwnd(), 1181);   // the symbol box fills the order pane
        if (const char* dir = std::getenv("SORVIK_TRADESETTING_PNG"))
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/tradesetting-route.png").c_str());
        sheet->SetActivePage(2);
        page = sheet->GetActivePage()->GetSafeHwnd();
        EXPECT_EQ(::IsDlgButtonChecked(page, 1198), BST_CHECKED);   // the word's own bits
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page, 1200)));   // no confirmation box for stocks
        if (const char* dir = std::getenv("SORVIK_TRADESETTING_PNG"))
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/tradesetting.png").c_str());
        ::SendMessage(::GetDlgItem(page, 1275), CB_SETCURSEL, 1, 0);
        ::SendMessage(page, WM_COMMAND, MAKEWPARAM(1275, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(page, 1275)));
        // CB_SETCURSEL does not send the parent a selection notice, so it was sent by hand just
        // above; without it the page would still show the stock options, which have no
        // confirmation box.
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(page, 1200)));
        win32ui::ClickDlgItem(page, 1200);   // futures: confirm, 0x800 dropped
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    EXPECT_EQ(RunTradeSetting(nullptr), IDOK);
    win32ui::SetDialogResponder({});
    EXPECT_EQ(runs, 1);
    // The side chosen for stocks reaches type 0 and also type 5, which has no page entry of its
    // own; futures, type 1, keep theirs.
    EXPECT_EQ(setting->GetTPSettingType(0)->GetRTBSType(), 1);
    EXPECT_EQ(setting->GetTPSettingType(5)->GetRTBSType(), 1);   // follows stocks
    EXPECT_EQ(setting->GetTPSettingType(1)->GetRTBSType(), 0);
    EXPECT_EQ(setting->route, 7);
    EXPECT_TRUE(setting->GetPriceToOrder());
    EXPECT_EQ(setting->words[CTradePriceSetting::kStockWord], 0x802u);   // untouched
    EXPECT_EQ(setting->words[CTradePriceSetting::kFutOptWord], 0x500u);
    EXPECT_TRUE(setting->ConfirmFor(VT_DEAL_FUTURE));
    // Saved in the user's file and read back at the next login.
    CTradePriceSetting changed = *setting;
    *setting = kept;
    // The old settings were put back in memory just above, so the values checked after this logout
    // and login can only have come from the user's file.
    ASSERT_EQ(mgr.Connect(0, 0, &silent), 1);
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1);
    EXPECT_EQ(setting->GetTPSettingType(0)->GetRTBSType(), 1);
    EXPECT_EQ(setting->words[CTradePriceSetting::kFutOptWord], 0x500u);
    EXPECT_TRUE(setting->GetPriceToOrder());
    *setting = kept;
    // Saves the original settings over the changed file, so later logins read what they would have
    // without this test.
    DealMgr()->SaveTradeSetting();
}

// The post-login query asks the broker for the day's whole trade of each stock and
// futures account of the service's UIDs, within the UID and account filters;
// an error answer shows in its text line. It ends by itself with IDYES.
struct PostLoginCase {
    // A case of the query: how the dialog is prepared, which page fails if any, how many calls the
    // counting pages must see, and whether the dialog's text line must be filled.
    const char* name;
    std::function<void(CTradeQueryDlg&)> prepare;
    const char* fault;          // a page answering HTTP 500, or null
    std::size_t requests;       // queries that reach the broker
    bool errorText;
};
// The day's whole-trade pages of the broker, counting their calls.
std::atomic<int> g_fillCalls{0};
// The broker's original page functions, kept so that the counting ones can pass the call on and
// the fixture can put them back.
sim::BrokerPageFn g_stockFills = nullptr;
sim::BrokerPageFn g_futFills = nullptr;
// Counts and then answers as the original page does, so the query sees a normal answer.
sim::BrokerAnswer CountStockFills(sim::BrokerCall& call) {
    ++g_fillCalls;
    return g_stockFills(call);
}
sim::BrokerAnswer CountFutFills(sim::BrokerCall& call) {
    ++g_fillCalls;
    return g_futFills(call);
}

class PostLoginQuery : public Conn, public ::testing::WithParamInterface<PostLoginCase> {
protected:
    void SetUp() override {
        Conn::SetUp();
        std::size_t count = 0;
        // Looks up the original functions in the broker's table by page name before replacing
        // them. The futures page may be absent from that table and is then neither wrapped nor
        // restored.
        const sim::BrokerPageInfo* pages = sim::BrokerPages(&count);
        for (std::size_t i = 0; i < count; ++i) {
            if (std::strcmp(pages[i].page, "eQueryTrade.aspx") == 0)
                g_stockFills = pages[i].fn;
            if (std::strcmp(pages[i].page, "efQueryTrade.aspx") == 0)
                g_futFills = pages[i].fn;
        }
        ASSERT_NE(g_stockFills, nullptr);
        Broker().SetPage({"eQueryTrade.aspx", true, CountStockFills});
        if (g_futFills)
            Broker().SetPage({"efQueryTrade.aspx", true, CountFutFills});
    }
    void TearDown() override {
        Broker().SetPage({"eQueryTrade.aspx", true, g_stockFills});
        if (g_futFills)
            Broker().SetPage({"efQueryTrade.aspx", true, g_futFills});
        Conn::TearDown();
    }
};
TEST_P(PostLoginQuery, QueriesTheAccountsItMay) {
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    const PostLoginCase& c = GetParam();
    if (c.fault)
        Broker().SetFault(c.fault, {sim::BrokerFault::Http500, 0});
    CString text;
    int result = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        auto* dlg = dynamic_cast<CTradeQueryDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        // The dialog runs its queries from messages, so the responder has to pump until it has
        // ended; its text is read afterwards, while the object still exists.
        win32ui::PumpMessagesUntil([&] { return dlg->IsEnded() != FALSE; }, 20000);
        text = dlg->GetText();
        // With SORVIK_TRADEQUERY_PNG set to a folder, the dialog as it ended.
        if (const char* dir = std::getenv("SORVIK_TRADEQUERY_PNG"); dir && c.errorText) {
            for (int i = 0; i < 12; ++i)   // the busy block well inside the bar
                ::SendMessage(::GetDlgItem(e.hDlg, 1152), WM_TIMER, 1, 0);
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/tradequery.png").c_str());
        }
    });
    CTradeQueryDlg dlg;
    // The UID filter belongs to one dialog, but the account filter is static. So the preparation
    // comes right before the run, and the last check of the test makes sure the account filter was
    // cleared.
    c.prepare(dlg);
    // Set to 0 after the login, so calls made during the login do not count.
    g_fillCalls = 0;
    result = static_cast<int>(dlg.DoModal());
    win32ui::SetDialogResponder({});
    EXPECT_EQ(result, IDYES);
    EXPECT_EQ(static_cast<std::size_t>(g_fillCalls.load()), c.requests);
    EXPECT_EQ(!text.IsEmpty(), c.errorText) << text.GetString();
    EXPECT_FALSE(CTradeQueryDlg::IsAccountFilterOn()) << "the filter is always left cleared";
}
INSTANTIATE_TEST_SUITE_P(
    Conn, PostLoginQuery,
    ::testing::Values(
        PostLoginCase{"EveryAccount", [](CTradeQueryDlg&) {}, nullptr, 2, false},
        PostLoginCase{"TheUidFilterIgnoresCase", [](CTradeQueryDlg& d) { d.SetUidFilter(CString(kLogin).MakeLower()); },
                      nullptr, 2, false},
        PostLoginCase{"AnotherUid", [](CTradeQueryDlg& d) { d.SetUidFilter("Z999999999"); }, nullptr, 0, false},
        PostLoginCase{"TheAccountFilter",
                      [](CTradeQueryDlg&) {
                          // The filter is switched on first and then given one account, so of the
                          // two accounts only the futures one is asked for. Switched on and left
                          // empty, it lets none through, as the next case shows.
                          CTradeQueryDlg::EnableAccountFilter();
                          CTradeQueryDlg::AddFilterAccount(kFutAccount);
                      },
                      nullptr, 1, false},
        PostLoginCase{"AnEmptyAccountFilter", [](CTradeQueryDlg&) { CTradeQueryDlg::EnableAccountFilter(); }, nullptr, 0,
                      false},
        // The stock page answers HTTP 500 before it is reached: one call.
        PostLoginCase{"AnErrorAnswerIsShown", [](CTradeQueryDlg&) {}, "eQueryTrade.aspx", 1, true}),
    [](const ::testing::TestParamInfo<PostLoginCase>& info) { return std::string(info.param.name); });

// The post-login query's owner: counts the waits the dialog announces and,
// at the first, has the dialog's Close button pressed (handled inside the
// wait, as a click of the customer would be).
class WaitWatcher : public CFrameWnd {
public:
    // Counts the announcements that a wait begins, which come with wParam 1; others are not
    // counted.
    std::atomic<int> waits{0};
    HWND dialog = nullptr;
    LRESULT OnWait(WPARAM wParam, LPARAM) {
        // The button press is posted and not sent, so the dialog receives it from the message
        // queue during its wait and not in the middle of its announcement.
        if (wParam == 1 && ++waits == 1 && dialog)
            ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(WaitWatcher, CFrameWnd)
    ON_MESSAGE(WM_TRADEQUERY_WAIT, OnWait)
END_MESSAGE_MAP()

// Closing the post-login query during a wait abandons the query under way
// and asks nothing more; the dialog ends with IDOK.
TEST_F(PostLoginQuery, ClosingItDuringAWaitStopsTheQueries) {
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    for (const char* page : {"eQueryTrade.aspx", "efQueryTrade.aspx"})
        Broker().SetFault(page, {sim::BrokerFault::Delay, 2500});
    // A frame window deletes itself when its window is destroyed, so it is made with new and ended
    // with DestroyWindow and no delete.
    auto* owner = new WaitWatcher;
    ASSERT_TRUE(owner->Create(nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        auto* dlg = dynamic_cast<CTradeQueryDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        // The watcher needs the dialog's window before the first wait is announced; the responder
        // sets it and then pumps, so that the queries run.
        owner->dialog = e.hDlg;
        win32ui::PumpMessagesUntil([&] { return dlg->IsEnded() != FALSE; }, 10000);
    });
    CTradeQueryDlg dlg(owner);
    g_fillCalls = 0;
    const int result = static_cast<int>(dlg.DoModal());
    win32ui::SetDialogResponder({});
    EXPECT_EQ(result, IDOK);
    // Two accounts would mean two waits, so a count of one shows that the second query was not
    // begun. The delay of 2500 ms on both pages leaves enough time for the Close during the first.
    EXPECT_EQ(owner->waits.load(), 1);
    // The abandoned request still reaches the broker; no other follows it.
    EXPECT_TRUE(win32ui::PumpMessagesUntil([] { return g_fillCalls.load() >= 1; }, 10000));
    EXPECT_FALSE(win32ui::PumpMessagesUntil([] { return g_fillCalls.load() >= 2; }, 1500));
    EXPECT_FALSE(CTradeQueryDlg::IsAccountFilterOn());
    owner->DestroyWindow();
}

TEST_F(Conn, TheLogNeverHoldsThePassword) {
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1);
    ASSERT_EQ(mgr.Connect(0, 0, &silent), 1);
    // The path is asked for while the log is open. The log is then closed so that the file can be
    // read whole, and opened again with the same arguments for the tests that follow.
    CQVLog probe;
    const std::string path = probe.GetFilePath();
    QVLogFini();
    std::string text;
    ASSERT_TRUE(qvlog::ReadAllText(path, text));
    ASSERT_TRUE(QVLogInit((g_env->home->str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, QVLOG_OPT_SYNC_ERRORS));
    // The login's own line must be there. It shows that the right file was read, so not finding
    // the password means something.
    EXPECT_NE(text.find("Trade UID: A123456789"), std::string::npos);
    EXPECT_EQ(text.find(kPassword), std::string::npos);
}

// Takes the password-change notice the manager posted itself; -1 when none.
int TakeChangePwdNotice(CMgrVT2& mgr, LPARAM* lParam = nullptr) {
    MSG msg{};
    // Filtered to one message of one window and removed from the queue, so a test can call this in
    // a loop to empty it. The wParam is 0 for opening the dialog as a demanded change and 1 for
    // its outcome, with the button in lParam.
    if (!PeekMessage(&msg, mgr.GetSafeHwnd(), CMgrVT2::WM_VT_CHANGE_PWD, CMgrVT2::WM_VT_CHANGE_PWD, PM_REMOVE))
        return -1;
    if (lParam)
        *lParam = msg.lParam;
    return static_cast<int>(msg.wParam);
}

TEST_F(Conn, ATradePasswordChangeIsTheBrokersAndLeavesTheLoginWorking) {
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    // A professional change names its login: refused before anything is sent.
    const size_t before = Broker().RequestCount();
    // Type 10 without a login ID stops in the manager, so the broker's request count does not
    // move. The next call names type 0 and does reach the broker, which refuses the short
    // password.
    EXPECT_EQ(mgr.ChangePwd(0, "Fresh2468", "", 10, ""), 0);
    EXPECT_EQ(Broker().RequestCount(), before);
    // The broker's rule refuses with its words and code.
    EXPECT_EQ(mgr.ChangePwd(0, "abc", "", 0, ""), 0);
    EXPECT_NE(mgr.GetLastMessage().Find("(E71)"), -1) << mgr.GetLastMessage().GetString();

    const char* fresh = "Fresh2468";
    ASSERT_EQ(mgr.ChangePwd(0, fresh, "", 0, ""), 1) << mgr.GetLastMessage().GetString();
    EXPECT_TRUE(mgr.GetLastMessage().IsEmpty());
    // Asked of the broker's own store, so the change is seen where it counts and not just in the
    // manager's answer.
    EXPECT_TRUE(Broker().Store().CheckPassword(kLogin, fresh));
    // The service goes on in the login's name with the new password.
    CTradeSvcQvc2* svc = mgr.GetService(0);
    ITSRequest* req = nullptr;
    VTP_QUERY_INFO q{};
    // A query made after the change shows that the service object has taken over the new password;
    // with the old one the broker would refuse it.
    ASSERT_TRUE(VTPRequest_QueryAll(mgr.GetServiceObject(0), &req, &q));
    ITSResult* result = nullptr;
    ASSERT_EQ(svc ? 1 : 0, 1);
    // No window is given for the answer. The event's handle goes into the third member, and the
    // request signals it when it is done, so the test can wait without pumping messages.
    HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    VTP_NOTIFYPARAM notify{nullptr, 0, reinterpret_cast<LPARAM>(done)};
    ASSERT_EQ(req->Call(&notify), 0);
    ASSERT_EQ(WaitForSingleObject(done, 20000), WAIT_OBJECT_0);
    ASSERT_TRUE(req->GetResult(&result));
    EXPECT_EQ(result->GetResultCode(), 0) << result->GetDescription();
    // The result and the request each hold a reference of this test, released after the last use
    // of the description.
    result->Release();
    req->Release();
    CloseHandle(done);
    // The log holds no password.
    CQVLog probe;
    const std::string path = probe.GetFilePath();
    QVLogFini();
    std::string text;
    ASSERT_TRUE(qvlog::ReadAllText(path, text));
    ASSERT_TRUE(QVLogInit((g_env->home->str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, QVLOG_OPT_SYNC_ERRORS));
    EXPECT_EQ(text.find(fresh), std::string::npos);
    EXPECT_EQ(text.find(kPassword), std::string::npos);
    ASSERT_EQ(mgr.Connect(0, 0, &silent), 1);
    // The customer is shared by the other tests, so the broker gets the old password back.
    ASSERT_TRUE(Broker().Store().SetPassword(kLogin, kPassword));
}

TEST_F(Conn, ADemandedChangeOpensTheNoticeFormAndCancellingItLogsOut) {
    ASSERT_TRUE(sim::SetLoginSessionValue(Broker().Store(), kLogin, "ChangePwd", "1"));
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    // The demand is taken back right after the login, which has already carried it. The manager
    // remembers it for the rest of the test, while later logins of this customer are free of it.
    ASSERT_TRUE(sim::SetLoginSessionValue(Broker().Store(), kLogin, "ChangePwd", "", true));
    // The login itself has already posted a notice. The queue is emptied so that each case below
    // sees its own.
    while (TakeChangePwdNotice(mgr) >= 0) {
    }
    VTP_ACCOUNT_INFO other{};
    std::strcpy(other.tradeId, "0000000");
    VTP_ACCOUNT_INFO stock{};
    std::strcpy(stock.tradeId, kStockAccount);
    // With onlyAccount 0 the login's demand counts without an account. With 1 the notice is posted
    // only for an account of the login: null and the unknown 0000000 give none, 9800021 gives the
    // dialog.
    const struct {
        int onlyAccount;
        const VTP_ACCOUNT_INFO* account;
        int notice;   // the wParam posted, -1 none
    } cases[] = {{0, nullptr, 0}, {1, nullptr, -1}, {1, &other, -1}, {1, &stock, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(mgr.CheckChangePwdAccounts(0, c.onlyAccount, c.account), 1);
        EXPECT_EQ(TakeChangePwdNotice(mgr), c.notice) << c.onlyAccount;
    }
    // The notice form of the dialog, cancelled: the manager asks for the logout.
    BOOL notice = FALSE;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        if (auto* dlg = dynamic_cast<CDialog*>(e.dialog)) {
            // This control belongs to the notice form, so its visibility shows which form was
            // opened.
            notice = ::IsWindowVisible(::GetDlgItem(e.hDlg, 6964));
            dlg->EndDialog(IDCANCEL);
        }
    });
    // The call gives 1 even though the dialog is cancelled. The cancellation comes back as a
    // posted notice with wParam 1 and IDCANCEL, on which the manager acts.
    EXPECT_EQ(mgr.ShowChangePwdDialog(0, 1), 1);
    win32ui::SetDialogResponder({});
    EXPECT_TRUE(notice);
    EXPECT_FALSE(mgr.IsChangePwdPending());
    LPARAM result = 0;
    EXPECT_EQ(TakeChangePwdNotice(mgr, &result), 1);
    EXPECT_EQ(result, IDCANCEL);
}

// A silent login (the program's own) reaches a password change the broker
// demands: the manager is asked for the password dialog; without a demand
// nothing is asked.
TEST_F(Conn, ASilentLoginReachesTheDemandedPasswordChange) {
    // Takes away what is waiting in the queue, so the first login can be shown to post nothing.
    while (TakeChangePwdNotice(mgr) >= 0) {
    }
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    EXPECT_FALSE(mgr.WasChangePwdDue());
    EXPECT_EQ(TakeChangePwdNotice(mgr), -1);
    ASSERT_EQ(mgr.Connect(0, 0, &silent), 1);
    ASSERT_TRUE(sim::SetLoginSessionValue(Broker().Store(), kLogin, "ChangePwd", "1"));
    const int connected = mgr.Connect(0, 1, &silent);
    // The demand is removed before the login's result is asserted, so a failure here does not
    // reach the other tests.
    ASSERT_TRUE(sim::SetLoginSessionValue(Broker().Store(), kLogin, "ChangePwd", "", true));
    ASSERT_EQ(connected, 1) << mgr.GetLastErrorText().GetString();
    EXPECT_TRUE(mgr.WasChangePwdDue());
    EXPECT_EQ(TakeChangePwdNotice(mgr), 0);   // the dialog as a demanded change
}

// A further UID whose password the broker wants changed is dropped from the
// account store, the customer is told so, and the frame manager is asked to
// log the terminal out and in again (its re-login flag, then command 1941).
TEST_F(Conn, AFurtherUIDThatMustChangeItsPasswordIsDroppedForANewLogin) {
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    ASSERT_TRUE(sim::SetLoginSessionValue(Broker().Store(), kLogin2, "ChangePwd", "1"));
    // The login is made through HandleConnUID, which leaves the check of the demanded change to
    // the explicit call further down, where its effects can be watched.
    ASSERT_EQ(mgr.HandleConnUID(kService, kLogin2, kPassword2, nullptr, 1, 0), 1) << mgr.GetLastErrorText().GetString();
    ASSERT_TRUE(sim::SetLoginSessionValue(Broker().Store(), kLogin2, "ChangePwd", "", true));
    CAccountMgr* store = GetAccountMgr();
    ASSERT_NE(store, nullptr);
    store->AddUIDItem(kLogin2, kPassword2);
    std::unique_ptr<CWinApp> app;
    if (!AfxGetApp())
        app = std::make_unique<CWinApp>();
    // The frame manager is needed as the application's main window, because the manager reaches it
    // there to set the re-login flag.
    auto* frames = new CFrameMgr;
    ASSERT_TRUE(frames->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    const HWND framesHwnd = frames->m_hWnd;
    AfxGetApp()->m_pMainWnd = frames;
    while (TakeChangePwdNotice(mgr) >= 0) {
    }
    texts.clear();
    EXPECT_EQ(mgr.CheckChangePwdAccounts(0, 0, nullptr), 1);
    ASSERT_EQ(texts.size(), 1u);
    // The message begins with the UID and a blank, followed somewhere by string 47776; the rest of
    // the wording is left open.
    EXPECT_EQ(texts[0].rfind(std::string(kLogin2) + " ", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find(CStrUtil::LoadResourceString(47776).GetString()), std::string::npos);
    EXPECT_FALSE(store->HasUIDAccount(kLogin2, 0));
    EXPECT_EQ(frames->GetReloginFlag(), 1);
    EXPECT_EQ(TakeChangePwdNotice(mgr), -1) << "no password dialog for the primary login";
    // The pointer is cleared before the window is destroyed and the application goes last, in the
    // same order as in FrameMgrScope.
    AfxGetApp()->m_pMainWnd = nullptr;
    ::DestroyWindow(framesHwnd);
    win32ui::PumpPendingMessages();
    app.reset();
    mgr.ConnectUID(kService, kLogin2, "", nullptr, 0);
}

TEST_F(Conn, ARefusedLoginGivesTheServersWordsAndStateZero) {
    SetUser(kLogin, "wrong-password");
    EXPECT_EQ(mgr.Connect(0, 1, &silent), 0);
    EXPECT_EQ(mgr.GetConnState(), 0);
    EXPECT_FALSE(mgr.GetLastErrorText().IsEmpty());
    // The refusal is shown to the customer and may be logged, so it must not repeat what was
    // typed.
    EXPECT_EQ(mgr.GetLastErrorText().Find("wrong-password"), -1);
    EXPECT_EQ(GetTradeSvcLoginRegistry().GetUIDCount(kService), 0);
    EXPECT_FALSE(mgr.GetService(0)->IsWorkerRunning());
}

// A broken answer and the name it gives the test. The second member of a fault, 0 for these, is
// the delay in milliseconds that the Delay fault uses.
struct FaultCase {
    sim::BrokerFault fault;
    const char* name;
};

class ConnFaults : public Conn, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ConnFaults, ABrokenLoginAnswerIsAClearErrorAndStateZero) {
    // This is the page that answers logins, so the fault strikes Connect itself and not a later
    // query.
    Broker().SetFault("eAccountStatusHtm.aspx", {GetParam().fault, 0});
    EXPECT_EQ(mgr.Connect(0, 1, &silent), 0);
    EXPECT_EQ(mgr.GetConnState(), 0);
    EXPECT_FALSE(mgr.GetLastErrorText().IsEmpty());
    // Words of a login, not of an order.
    EXPECT_EQ(mgr.GetLastErrorText().Find(CStrUtil::LoadResourceString(57807)), -1) << mgr.GetLastErrorText().GetString();
    // The two strings speak of an order whose outcome is unclear. A login passes through the same
    // request code but has to use its own words.
    EXPECT_EQ(mgr.GetLastErrorText().Find(CStrUtil::LoadResourceString(57806)), -1) << mgr.GetLastErrorText().GetString();
    EXPECT_EQ(GetTradeSvcLoginRegistry().GetUIDCount(kService), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, ConnFaults,
                         ::testing::Values(FaultCase{sim::BrokerFault::Http500, "Http500"},
                                           FaultCase{sim::BrokerFault::Malformed, "Malformed"},
                                           FaultCase{sim::BrokerFault::NoResultRoot, "NoResultRoot"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Conn, AReloginWithAnotherUidIsRefusedAndThatLoginIsLoggedOut) {
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1);
    SetUser(kLogin2, kPassword2);
    // HandleConn on a connected service is a re-login. The broker accepts the second customer, but
    // the service already belongs to the first, so the result is 0, the message is shown once and
    // the first login stays in force.
    EXPECT_EQ(mgr.HandleConn(0, nullptr, 0, -1, -1), 0);
    EXPECT_EQ(mgr.GetLastErrorText(), CStrUtil::LoadResourceString(38971));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], CStrUtil::LoadResourceString(38971).GetString());
    EXPECT_EQ(mgr.GetServiceLoginID(0), CString(kLogin));
    EXPECT_EQ(mgr.GetConnState(), 2);
    // The same customer's re-login is taken.
    SetUser(kLogin, kPassword);
    EXPECT_EQ(mgr.HandleConn(0, nullptr, 0, -1, -1), 1) << mgr.GetLastErrorText().GetString();
}

// A login answer made by hand, for the cases the simulated broker has no
// customer for.
class HandLogin : public ITSResultLogin {
public:
    // The object lives on the stack, so counting does nothing; a real count would end in deleting
    // it.
    long AddRef() override { return 1; }
    long Release() override { return 1; }
    int GetLoginCode() override { return code; }
    const char* GetErrorCode() override { return err.c_str(); }
    const char* GetDescription() override { return desc.c_str(); }
    long GetServerTime() override { return 0; }
    const char* GetTradeID() override { return uid.c_str(); }
    int GetAccCount() override { return static_cast<int>(accounts.size()); }
    int GetAccount(int i, VTP_ACCOUNT_INFO* a) override {
        if (i < 0 || i >= GetAccCount())
            return 0;
        *a = accounts[static_cast<size_t>(i)];
        return 1;
    }
    int IsTestAccount() override { return test; }
    const char* GetUpdateValue() override { return update.c_str(); }
    int code = 0, test = 0;
    // The blanks around the UID are deliberate: the manager has to trim them, and the login table
    // expects "U777".
    std::string err, desc, uid = " U777 ", update;
    std::vector<VTP_ACCOUNT_INFO> accounts;
};

// Fills in an account for a hand-made answer. The message flag marks an account that is to be
// shown to the customer with its message and not added.
VTP_ACCOUNT_INFO HandAccount(int type, const char* id, int messageFlag = 0, const char* message = "") {
    VTP_ACCOUNT_INFO a{};
    a.type = type;
    std::strcpy(a.tradeId, id);
    std::strcpy(a.uid, "U777");
    a.messageFlag = messageFlag;
    std::strcpy(a.message, message);
    return a;
}

// The version data of a login answer, refused for an update (code 17) or
// taken, mark the installed applications that have a newer version.
TEST_F(Conn, TheLoginAnswersVersionDataMarkTheUpdates) {
    // Connect would prepare the service object and the registry entry. These tests hand the answer
    // straight to HandleConnResult, so both are made here.
    ASSERT_TRUE(mgr.GetService(0)->InitTSObject(&mgr));
    GetTradeSvcLoginRegistry().AddEntry(kService);
    std::unique_ptr<CWinApp> app;
    if (!AfxGetApp())
        app = std::make_unique<CWinApp>();
    auto* frames = new CFrameMgr;
    ASSERT_TRUE(frames->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    const HWND framesHwnd = frames->m_hWnd;
    AfxGetApp()->m_pMainWnd = frames;
    // A version answer with the program's key as the element name. The key has to equal m_strKey
    // of the installed record for the version to reach it.
    auto version = [](const char* offered) {
        return std::string("<Data><SORVIK><Version>") + offered +
               "</Version><Lang>TW</Lang><Url>http://127.0.0.1:9/dl/setup.exe</Url></SORVIK></Data>";
    };
    auto record = std::make_unique<CInstalledApp>();
    record->m_nCommandId = 1900;
    record->m_strKey = "SORVIK";
    // The installed version is lower than both offered ones, so each answer is an update.
    record->m_strVersion = "8.10";
    CInstalledApp* installed = record.get();
    frames->GetInstalledApps()->Add(1900, std::move(record));
    // Reads the offered version from the record's download header each time, so the second block
    // sees the value that replaced the first.
    auto offered = [&] { return CDownloadFileHeader::GetField(installed->m_header.szText2, sizeof installed->m_header.szText2); };
    {
        HandLogin refused;
        refused.code = 17;
        refused.desc = "請更新程式";
        refused.update = version("8.20");
        // The result is 0 because code 17 refuses the login, yet the version data are still taken:
        // the customer needs them to get the update.
        EXPECT_EQ(mgr.HandleConnResult(0, &refused, 1, nullptr, 1), 0);
        EXPECT_STREQ(offered(), "8.20");
    }
    {
        HandLogin taken;
        taken.accounts = {HandAccount(1, "S1")};
        taken.update = version("8.30");
        EXPECT_EQ(mgr.HandleConnResult(0, &taken, 1, nullptr, 1), 1);
        EXPECT_STREQ(offered(), "8.30");
    }
    AfxGetApp()->m_pMainWnd = nullptr;
    ::DestroyWindow(framesHwnd);
    win32ui::PumpPendingMessages();
    app.reset();
}

TEST_F(Conn, LoginTable) {
    ASSERT_TRUE(mgr.GetService(0)->InitTSObject(&mgr));
    GetTradeSvcLoginRegistry().AddEntry(kService);
    ITSObject* obj = mgr.GetServiceObject(0);
    {   // a test account without accounts is taken
        HandLogin r;
        r.test = 1;
        // The answer has no accounts, which normally refuses a login; the test mark is what lets
        // it pass here.
        EXPECT_EQ(mgr.HandleConnResult(0, &r, 1, nullptr, 1), 1);
        EXPECT_TRUE(mgr.IsTestAccount());
        EXPECT_EQ(mgr.GetServiceLoginID(0), CString("U777"));
    }
    {   // no accounts and no test account: refused
        HandLogin r;
        EXPECT_EQ(mgr.HandleConnResult(0, &r, 1, nullptr, 1), 0);
        EXPECT_FALSE(mgr.IsTestAccount());
    }
    {   // an account with its message flag is shown, not added
        HandLogin r;
        // F1 carries the message flag. Its text is shown and it is left out, so the service object
        // holds S1 at index 0 and F2 at index 1, and the registry knows F2 but not F1.
        r.accounts = {HandAccount(1, "S1"), HandAccount(2, "F1", 1, "此帳戶暫停交易"), HandAccount(2, "F2")};
        texts.clear();
        EXPECT_EQ(mgr.HandleConnResult(0, &r, 1, nullptr, 1), 1);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], "此帳戶暫停交易");
        ASSERT_EQ(obj->GetAccCount(), 2);
        VTP_ACCOUNT_INFO a{};
        obj->GetAccount(1, &a);
        EXPECT_STREQ(a.tradeId, "F2");
        EXPECT_FALSE(GetTradeSvcLoginRegistry().HasAccount(2, "F1", FALSE));
        EXPECT_TRUE(GetTradeSvcLoginRegistry().HasAccount(2, "F2", FALSE));
    }
    {   // code 17: forced update, the server's words kept
        HandLogin r;
        r.code = 17;
        r.err = "E017";
        r.desc = "請更新程式";
        EXPECT_EQ(mgr.HandleConnResult(0, &r, 1, nullptr, 1), 0);
        EXPECT_EQ(mgr.GetLoginCode(), 17);
        // The error text is the description with the code in brackets, while the text for the
        // forced update is kept without the code.
        EXPECT_EQ(mgr.GetLastErrorText(), CString("請更新程式(E017)"));
        EXPECT_EQ(mgr.GetForceUpdateText(), CString("請更新程式"));
    }
    {   // refusal with a numeric code
        HandLogin r;
        r.code = 3;
        r.err = "2001";
        r.desc = "密碼錯誤";
        EXPECT_EQ(mgr.HandleConnResult(0, &r, 1, nullptr, 1), 0);
        // A code made of digits is also available as a number, so "2001" can be compared as 2001.
        EXPECT_EQ(mgr.GetLoginErrorNo(), 2001);
        EXPECT_EQ(mgr.GetLastErrorText(), CString("密碼錯誤(2001)"));
    }
}

// The worker publishes each account's held symbols to the session when it
// starts, and again for the account types a refresh marks.
TEST_F(Conn, TheWorkerPublishesTheHeldSymbolsOfEachAccount) {
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    // The broker's own books, read directly.
    std::vector<std::string> ids;
    // Builds the expected value from the broker's holdings: each symbol once, in the order of its
    // first holding, joined with commas. A symbol held in two ways would otherwise appear twice.
    for (const sim::stock::Holding& h : sim::stock::Holdings(Broker().Store(), {kStockAccount}))
        if (std::find(ids.begin(), ids.end(), h.stockId) == ids.end())
            ids.push_back(h.stockId);
    CString expected;
    for (const std::string& id : ids)
        expected += (expected.IsEmpty() ? "" : ",") + CString(id.c_str());
    ASSERT_FALSE(expected.IsEmpty());
    // "(none)" stands for no published value at all. It differs from the empty text, which is the
    // published answer for an account that holds nothing.
    auto published = [](const char* account, int type) {
        CString text = "(none)";
        if (!QVSGetAccountHolding(kService, account, type, text))
            text = "(none)";
        return text;
    };
    // Checks every 10 ms for at most 10 seconds, then gives the condition's final state, so a
    // worker that hangs becomes a failed assertion.
    auto until = [](const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    };
    std::shared_ptr<CTradeSvcQvc2::Worker> worker = mgr.GetService(0)->GetWorker();
    ASSERT_NE(worker, nullptr);
    // The worker counts its finished passes. Waiting for the exact count makes sure the published
    // values belong to that pass and not to one still going on.
    ASSERT_TRUE(until([&] { return worker->holdingPasses.load() == 1; }));
    EXPECT_EQ(published(kStockAccount, 1), expected);
    EXPECT_EQ(published(kFutAccount, 2), CString(""));   // no open positions
    // A marked refresh of every type publishes both again.
    ASSERT_TRUE(QVSSetAccountHolding(kService, kStockAccount, 1, "stale"));
    // A false value is planted before each refresh. If it is still there afterwards, that account
    // was not published again, which tells a refreshed account from one that merely kept the right
    // value.
    ASSERT_TRUE(QVSSetAccountHolding(kService, kFutAccount, 2, "stale"));
    // Type 0 marks the accounts of every type, so both planted values have to be replaced in one
    // pass.
    mgr.RequestAccountRefresh(kService, 0);
    ASSERT_TRUE(until([&] { return worker->holdingPasses.load() == 2; }));
    EXPECT_EQ(published(kStockAccount, 1), expected);
    EXPECT_EQ(published(kFutAccount, 2), CString(""));
    // A mark of the futures type alone leaves the stock account's value.
    ASSERT_TRUE(QVSSetAccountHolding(kService, kStockAccount, 1, "stale"));
    ASSERT_TRUE(QVSSetAccountHolding(kService, kFutAccount, 2, "stale"));
    EXPECT_EQ(mgr.RequestAccountRefresh(kService, 2), 1);
    ASSERT_TRUE(until([&] { return worker->holdingPasses.load() == 3; }));
    EXPECT_EQ(published(kFutAccount, 2), CString(""));
    // The refresh was for type 2, so the stock account still shows the planted text.
    EXPECT_EQ(published(kStockAccount, 1), CString("stale"));
    // The answer tells how the request was matched: 0 for an id no service has, and 1 when the
    // empty id reaches the one service there is.
    EXPECT_EQ(mgr.RequestAccountRefresh("NOSUCH", 2), 0) << "no service of that id";
    EXPECT_EQ(mgr.RequestAccountRefresh("", 1), 1) << "every service";
}

// An overseas account's held symbols are its current positions.
TEST_F(Conn, TheWorkerPublishesTheOverseasPositions) {
    SetUser(kLogin4, kPassword4);
    {
        ITSObject* obj = nullptr;
        ASSERT_TRUE(VTPGetTSObject(kService, &obj, nullptr));
        ITSConfig* config = nullptr;
        ASSERT_TRUE(obj->GetConfig(&config));
        // Adds bit 16 to the fixture's mask, so the overseas market is among the products before
        // the login.
        config->SetProductMask(1 | 2 | 4 | 8 | 16);
        config->Release();
        obj->Release();
    }
    sim::overseas::OverseasBooks books(Broker().Store());
    sim::overseas::OverseasBooks::NewOrder n;
    n.accountId = kHKAccount2;
    n.tt = "HK";
    n.stockId = "0700";
    n.side = "B";
    n.priceType = "L";
    n.price = "300";
    n.quantity = "100";
    sim::overseas::Order placed;
    const sim::overseas::Outcome out = books.PlaceOrder(n, &placed);
    ASSERT_TRUE(out.ok()) << out.code << " " << out.message;
    // The position is made in the broker's books by an order and its fill of the full 100 shares.
    // It has to exist before the login, because the worker publishes as soon as it starts.
    ASSERT_TRUE(books.AddFill(placed.orderNo, 100, "300").ok());
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    std::shared_ptr<CTradeSvcQvc2::Worker> worker = mgr.GetService(0)->GetWorker();
    ASSERT_NE(worker, nullptr);
    auto until = [](const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    };
    ASSERT_TRUE(until([&] { return worker->holdingPasses.load() == 1; }));
    CString text;
    // 3 is the account type of the overseas market here; stock is 1 and futures 2 in the test
    // before.
    ASSERT_TRUE(QVSGetAccountHolding(kService, kHKAccount2, 3, text));
    EXPECT_EQ(text, CString("0700"));
    ASSERT_TRUE(QVSSetAccountHolding(kService, kHKAccount2, 3, "stale"));
    mgr.RequestAccountRefresh(kService, 3);
    ASSERT_TRUE(until([&] { return worker->holdingPasses.load() == 2; }));
    ASSERT_TRUE(QVSGetAccountHolding(kService, kHKAccount2, 3, text));
    EXPECT_EQ(text, CString("0700"));
}

TEST_F(Conn, NoServiceMeansNothingToConnect) {
    // Indexes outside the one service give null, an empty id or 0 and do not fail, so callers may
    // ask with an index they have not checked.
    EXPECT_EQ(mgr.GetService(-1), nullptr);
    EXPECT_EQ(mgr.GetService(1), nullptr);
    EXPECT_EQ(mgr.GetTSID(1), CString(""));
    EXPECT_EQ(mgr.TradeConnState(-1), 0);
    EXPECT_EQ(mgr.Connect(1, 1, &silent), 0);
    // The id is compared exactly: the capital spelling is not found.
    EXPECT_EQ(mgr.FindServiceIndex("TSHLD"), -1);
    EXPECT_EQ(mgr.FindServiceIndex(kService), 0);
}

// A logout by hand asks only while the service is connected, and not without
// a frame manager to ask through (the service then stays logged in).
TEST_F(Conn, ALogoutByHandAsksOnlyAConnectedService) {
    // The test rests on there being no frame manager, so that is asserted first.
    ASSERT_EQ(GetFrameMgrServices(), nullptr);
    EXPECT_EQ(mgr.Connect(0, 0, nullptr), 1) << "not connected: nothing asked, the logout still goes";
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(mgr.GetConnState(), 0);
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    // The null pointer makes this a logout by hand. The question cannot be put to the customer, so
    // it counts as not agreed to: the result is 0 and the login and its worker go on.
    EXPECT_EQ(mgr.Connect(0, 0, nullptr), 0);
    EXPECT_EQ(mgr.GetConnState(), 2);
    EXPECT_TRUE(mgr.GetService(0)->IsWorkerRunning());
    EXPECT_EQ(mgr.Connect(0, 0, &silent), 1);
    EXPECT_EQ(mgr.GetConnState(), 0);
}

// The application whose registry key holds the settings.
class DataSetApp : public CWinApp {
public:
    DataSetApp() : CWinApp("SorvikTest") { SetRegistryKey("Sorvik\\TradeConnTest"); }
};

TEST_F(Conn, ADataSetIsNotStoredWhenItsRefreshCannotBegin) {
    // Alive for the whole test, because both registry objects take the application's key from it.
    DataSetApp app;
    {
        CQvcRegMgr w(KEY_WRITE);
        w.WriteProfileString("Settings", "DataSet", "DS-A");
    }
    // The address leads to no server, so the refresh cannot start and the result is 0. The name
    // stored beforehand must still be there.
    EXPECT_EQ(mgr.ApplyDataSet("DS-B", "127.0.0.1:1", "auth"), 0);
    CString stored;
    CQvcRegMgr r(KEY_READ);
    r.GetProfileString("Settings", "DataSet", stored);
    EXPECT_EQ(stored, CString("DS-A"));
    // The data set already in use is accepted without a server, as there is nothing to change.
    EXPECT_EQ(mgr.ApplyDataSet("DS-A", "", ""), 1);
}

// The main login keeps its certificate records with its UID entry, as a
// further UID's login does; a re-login lists the accounts it brought for the
// login dialogs until the next first login.
TEST_F(Conn, TheMainLoginKeepsItsCertificatesAndAReloginListsItsAccounts) {
    Broker().Store().SetCertificate(kLogin, AccountCertificate("S", kLogin));
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    // The login has taken the record, so the broker's copy is reset at once, before any assertion
    // can leave the test.
    Broker().Store().SetCertificate(kLogin, sim::BrokerCertificate{"S"});
    CTradeSvcUIDEntry* uid = GetTradeSvcLoginRegistry().FindUID(kService, kLogin);
    ASSERT_NE(uid, nullptr);
    ASSERT_EQ(uid->m_caRecords.size(), 1u);
    // The record is kept as raw bytes of the structure. The size is compared first, because the
    // copy below is valid only when it fits exactly.
    ASSERT_EQ(uid->m_caRecords[0].size(), sizeof(VTP_CAINFO));
    VTP_CAINFO ca{};
    std::memcpy(&ca, uid->m_caRecords[0].data(), sizeof ca);
    EXPECT_STREQ(ca.signer, kLogin);
    EXPECT_FALSE(mgr.IsReloggedSetOn()) << "a first login";
    EXPECT_TRUE(mgr.GetReloggedAccounts().empty());

    // A second login of the connected service with the same UID. The first login left the list off
    // and empty; this one turns it on and fills it with both accounts.
    ASSERT_EQ(mgr.HandleConn(0, nullptr, 0, -1, -1), 1) << mgr.GetLastErrorText().GetString();
    EXPECT_TRUE(mgr.IsReloggedSetOn());
    EXPECT_EQ(mgr.GetReloggedAccounts(), (std::set<CString>{kStockAccount, kFutAccount}));
    // After a logout the next Connect is a first login again and clears the list.
    mgr.Connect(0, 0, &silent);
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    EXPECT_FALSE(mgr.IsReloggedSetOn());
    EXPECT_TRUE(mgr.GetReloggedAccounts().empty());
}

// A further UID that the broker knows without accounts is refused and
// leaves the login entry and the service object as they were.
TEST_F(Conn, AFurtherUIDWithoutAccountsIsRefused) {
    ASSERT_TRUE(Broker().Store().AddUser("N300000009", "Empty-Pw9", "林無帳"));
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(kService);
    ASSERT_NE(entry, nullptr);
    // Both counts are taken before the attempt, so the comparison afterwards shows that the
    // refused UID left nothing behind.
    const int uids = entry->GetUIDCount();
    const int accounts = mgr.GetServiceObject(0)->GetAccCount();
    EXPECT_EQ(mgr.ConnectUID(kService, "N300000009", "Empty-Pw9", nullptr, 1), 0);
    EXPECT_FALSE(mgr.GetLastErrorText().IsEmpty());
    EXPECT_EQ(entry->GetUIDCount(), uids);
    EXPECT_EQ(entry->FindUID("N300000009"), nullptr);
    EXPECT_EQ(mgr.GetServiceObject(0)->GetAccCount(), accounts);
    CQVLog probe;
    const std::string path = probe.GetFilePath();
    QVLogFini();
    std::string text;
    ASSERT_TRUE(qvlog::ReadAllText(path, text));
    ASSERT_TRUE(QVLogInit((g_env->home->str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, QVLOG_OPT_SYNC_ERRORS));
    // The reason is found in the log, which also shows that the right file was read before the
    // password is looked for in it.
    EXPECT_NE(text.find("CMgrVT::HandleConnUID() GetAccCount return 0."), std::string::npos);
    EXPECT_EQ(text.find("Empty-Pw9"), std::string::npos);
}

// A further UID's login that the broker's service refuses as a request (not
// as a login) names the code and the message, each with its caption.
TEST_F(Conn, AFurtherUIDsRefusedRequestNamesItsCodeAndMessage) {
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(kService);
    ASSERT_NE(entry, nullptr);
    const int uids = entry->GetUIDCount();
    // This fault gives an answer without a result, so the request itself fails and not the login.
    Broker().SetFault("eAccountStatusHtm.aspx", {sim::BrokerFault::NoResultRoot, 0});
    EXPECT_EQ(mgr.ConnectUID(kService, kLogin2, kPassword2, nullptr, 1), 0);
    Broker().ClearFaults();
    const CString text = mgr.GetLastErrorText();
    // The text is two captioned parts: string 37438 with a colon at the very start, and string
    // 37439 with a colon after a line break.
    EXPECT_EQ(text.Find(CStrUtil::LoadResourceString(37438) + ":"), 0) << text.GetString();
    EXPECT_NE(text.Find("\n" + CStrUtil::LoadResourceString(37439) + ":"), -1) << text.GetString();
    EXPECT_EQ(text.Find(CStrUtil::LoadResourceString(57807)), -1) << "words of a login, not of an order";
    EXPECT_EQ(entry->GetUIDCount(), uids);
    const CTradeSvcUIDEntry* uid = entry->FindUID(kLogin2);
    // An entry for the UID may exist from the attempt, so either no entry or one without accounts
    // is accepted.
    EXPECT_TRUE(!uid || uid->m_accounts.empty()) << "the refused login brought no accounts";
}

// ---- the worker ----------------------------------------------------------------

std::atomic<int> g_blockMs{0};
std::atomic<int> g_started{0};

// The worker calls its task with a reason, and only the start is of interest here. The flag is
// raised before the sleep, so the test knows that the worker is inside the task when it asks for
// the stop.
void BlockingTask(CTradeSvcQvc2::Worker&, int reason) {
    if (reason != CTradeSvcQvc2::Worker::kStart)
        return;
    g_started = 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(g_blockMs.load()));
}

TEST(Worker, AWorkerThatDoesNotEndInTimeIsLeftWithItsOwnState) {
    CTradeSvcQvc2 svc("tsx", "x");
    // The stop waits 100 ms while the task sleeps for 800, so the stop is certain to give up
    // first.
    svc.SetStopWait(100);
    g_started = 0;
    g_blockMs = 800;
    svc.SetWorkerTask(BlockingTask);
    ASSERT_TRUE(svc.StartThread());
    while (!g_started)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A weak reference, so this test does not keep the state alive itself. If it can still be
    // locked after the stop, the worker must be the one holding it.
    std::weak_ptr<CTradeSvcQvc2::Worker> weak = svc.GetWorker();
    EXPECT_EQ(svc.StopThread(), 1);
    EXPECT_EQ(svc.GetWorker(), nullptr);
    std::shared_ptr<CTradeSvcQvc2::Worker> still = weak.lock();
    ASSERT_NE(still, nullptr);   // the worker keeps its reference
    EXPECT_TRUE(still->running.load());
    CQVLog probe;
    std::string text;
    ASSERT_TRUE(qvlog::ReadAllText(probe.GetFilePath(), text));
    EXPECT_NE(text.find("worker of tsx still running after 100 ms"), std::string::npos);
    still.reset();
    // Waits until the worker has let go of its state, so it does not go on running into the tests
    // that follow.
    while (!weak.expired())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(Worker, RefreshMarksWakeTheWorkerAndAreTakenOnce) {
    CTradeSvcQvc2 svc("tsx", "x");
    svc.SetWorkerTask(nullptr);
    ASSERT_TRUE(svc.StartThread());
    auto w = svc.GetWorker();
    svc.MarkHoldingsForRefresh(1);
    svc.MarkHoldingsForRefresh(2);
    // Each mark sets the bit of its account type: 1 << 1 and 1 << 2 make 6. Marking alone does not
    // wake the worker; SignalRefresh does.
    EXPECT_EQ(w->refreshPending.load(), 0b110);
    svc.SignalRefresh();
    for (int i = 0; i < 400 && w->wakes.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(w->wakes.load(), 1);
    // The marks are taken when the worker wakes, so a later wake does not repeat them.
    EXPECT_EQ(w->refreshPending.load(), 0);
    // A second start stops the first worker.
    ASSERT_TRUE(svc.StartThread());
    // The old worker's state is still held here, which makes it possible to see that it ended and
    // that the new worker has a state of its own.
    EXPECT_FALSE(w->running.load());
    EXPECT_NE(svc.GetWorker(), w);
    EXPECT_TRUE(svc.StopThread());
}

TEST(Worker, AnEmptyIdNeitherStartsNorStopsProcessing) {
    CTradeSvcQvc2 svc("", "x");
    EXPECT_EQ(svc.StartProcTradeData(nullptr), 0);
    EXPECT_EQ(svc.StopProcTradeData(nullptr), 0);
}

// A request the worker waits for is cancelled by the stop: its answer is
// never delivered.
UINT kDoneMsg = WM_USER + 77;
std::atomic<int> g_delivered{0};
ITSObject* g_obj = nullptr;
HWND g_listen = nullptr;

// Counts the answers that reach the window and passes everything else on. The test expects the
// count to stay at 0.
LRESULT CALLBACK ListenProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kDoneMsg) {
        ++g_delivered;
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

void RequestTask(CTradeSvcQvc2::Worker& w, int reason) {
    if (reason != CTradeSvcQvc2::Worker::kStart)
        return;
    // A login request serves as the long wait, because the broker's login page can be delayed by a
    // fault.
    VTP_LOGIN_INFO info{};
    std::strcpy(info.loginId, kLogin);
    std::strcpy(info.password, kPassword);
    ITSRequest* r = nullptr;
    if (!VTPRequest_Login(g_obj, &r, &info))
        return;
    VTP_NOTIFYPARAM n{g_listen, kDoneMsg, 1};
    r->Call(&n);
    // Handing the request to the worker is what lets the stop cancel it. The task then gives up
    // its own reference, and the flag is raised last, so the stop cannot come before the request
    // is known.
    w.SetRequest(r);
    r->Release();
    g_started = 1;
    // Stays in the task until the stop is asked for, as a worker waiting for an answer would.
    while (!w.stop.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST_F(Conn, StoppingTheWorkerCancelsTheRequestItWaitsFor) {
    WNDCLASS wc{};
    wc.lpfnWndProc = ListenProc;
    wc.lpszClassName = "TradeConnListen";
    RegisterClass(&wc);
    // A message-only window is enough to receive the answer; it is made on the test's thread,
    // which pumps below.
    g_listen = CreateWindowEx(0, "TradeConnListen", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(g_listen);
    ASSERT_TRUE(VTPGetTSObject(kService, &g_obj, nullptr));
    // The answer takes 300 ms, so the stop arrives while the request is still open. The pump
    // afterwards runs for 900 ms, long enough for an answer that was not cancelled to show.
    Broker().SetFault("eAccountStatusHtm.aspx", {sim::BrokerFault::Delay, 300});
    CTradeSvcQvc2 svc("tsx", "x");
    g_started = 0;
    g_delivered = 0;
    svc.SetWorkerTask(RequestTask);
    ASSERT_TRUE(svc.StartThread());
    while (!g_started)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(svc.StopThread(), 1);
    EXPECT_EQ(svc.GetWorker(), nullptr);
    // Past the broker's delay: nothing arrives.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
    MSG msg;
    while (std::chrono::steady_clock::now() < until) {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(g_delivered.load(), 0);
    g_obj->Release();
    g_obj = nullptr;
    DestroyWindow(g_listen);
}

// The certificates set up after a login: those the broker names for the
// login's accounts, each checked once and its state reported to the customer,
// the trade library told which orders to sign.
TEST(ConnCA, TheBrokersCertificatesAreCheckedAndSignTheirAccountsOrders) {
    testca::TestCA ca;
    std::time_t now = std::time(nullptr);
    // A folder of its own, so the certificates of the other tests are not found here.
    const std::string folder = g_env->home->str() + "/certs-conn";
    {
        qvcert::CCertStore store(folder);
        // Three certificates for the states to be told apart: 10 days left, expired 5 days ago,
        // and 300 days left. The inner block closes the store before the program is pointed at its
        // folder.
        testca::Issued nearEnd = ca.Issue(kLogin, 0x6B01, now - 86400, now + 10L * 86400);
        testca::Issued expired = ca.Issue("A100000077", 0x6B02, now - 400L * 86400, now - 5L * 86400);
        testca::Issued good = ca.Issue("A100000088", 0x6B03, now - 86400, now + 300L * 86400);
        ASSERT_EQ(store.Import(nearEnd.certPem, nearEnd.keyPem, nullptr, "Cert-pw"), qvcert::CERT_OK);
        ASSERT_EQ(store.Import(expired.certPem, expired.keyPem, nullptr, "Cert-pw"), qvcert::CERT_OK);
        ASSERT_EQ(store.Import(good.certPem, good.keyPem, nullptr, "Cert-pw"), qvcert::CERT_OK);
    }
    qvcert::SetCertStoreFolder(folder);
    qvcert::SetPasswordPrompt([](const qvcert::CertInfo&, std::string* pw) {
        *pw = "Cert-pw";
        return true;
    });
    Broker().SetTrustedCA(ca.Pem());
    // Unsigned orders would be refused by the broker, so a booked order shows that the signature
    // was there and was accepted.
    Broker().SetRequireSignedOrders(true);
    auto booked = [] { return sim::stock::Orders(Broker().Store(), {kStockAccount}).size(); };
    auto cert = [](const char* market, const char* signer, int require, const char* extra = "") {
        sim::BrokerCertificate c;
        c.market = market;
        c.require = require;
        c.classId = kCGCAPIClassId;
        c.signer = signer;
        c.extra = extra;
        return c;
    };
    // One login with the certificates the broker names for it, the state SetupCA must give, the
    // words of the message, and which kinds of orders are signed afterwards. A state of 1 is the
    // answer when nothing had to be checked.
    struct Case {
        const char* name;
        std::vector<sim::BrokerCertificate> certs;
        int state;               // SetupCA's answer
        const char* words;       // in the message shown; null: none shown
        bool stockSigned, futuresSigned;
        size_t messages = 1;     // with words
    };
    // The signer picks the certificate by its holder. A stock certificate that is expired or
    // cannot be found still leaves stock orders marked for signing, so such orders are refused and
    // not sent unsigned.
    const Case cases[] = {
        {"valid stock certificate", {cert("S", "A100000088", 1)}, VT_CA_STATE_OK, "狀態正常", true, false},
        {"one certificate for both markets, near its end",
         {cert("S", kLogin, 1), cert("F", kLogin, 1)}, VT_CA_STATE_NEAR_END, "即將到期", true, true},
        {"expired", {cert("S", "A100000077", 1)}, VT_CA_STATE_EXPIRED, "已過期", true, false},
        {"missing", {cert("S", "A100000099", 1)}, VT_CA_STATE_NOT_FOUND, "找不到憑證", true, false},
        {"no state check asked", {cert("S", "A100000088", 1, "1")}, 1, nullptr, true, false},
        {"not required", {cert("S", "A100000088", 0)}, 1, nullptr, false, false},
        {"none named", {}, 1, nullptr, false, false},
        // Two certificates: both are reported, the worse state is the
        // answer, and the first one signs its own accounts' orders only.
        {"a second certificate for futures",
         {cert("S", "A100000088", 1), cert("F", kLogin, 1)}, VT_CA_STATE_NEAR_END, "即將到期", true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records of the case before are replaced in each market, so a case names exactly the
        // certificates it lists.
        for (const char* market : {"S", "F", "HK"})
            Broker().Store().SetCertificate(kLogin, sim::BrokerCertificate{market});
        for (const auto& named : c.certs)
            Broker().Store().SetCertificate(kLogin, named);
        std::vector<std::string> texts;
        sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes;
        boxes.Install(win32ui::SetMessageBoxResponder, sorvik::test::Answer(IDOK, &texts));
        sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
        qvBoxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &texts));
        SetUser(kLogin, kPassword);
        // Each case has its own manager, started and ended here, because the certificates are set
        // up by the login.
        CMgrVT2 mgr;
        ASSERT_TRUE(mgr.InitPos(nullptr));
        ITSObject* obj = nullptr;
        ASSERT_TRUE(VTPGetTSObject(kService, &obj, nullptr));
        ITSConfig* config = nullptr;
        ASSERT_TRUE(obj->GetConfig(&config));
        ASSERT_EQ(config->SetInitData(Broker().SetupXml(1, 10).c_str()), 1);
        config->SetProductMask(1 | 2 | 4 | 8);
        config->Release();
        obj->Release();
        int silent = 1;
        // The login sets the certificates up; the state is reported once.
        ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
        if (c.words) {
            ASSERT_EQ(texts.size(), c.messages);
            EXPECT_NE(texts.back().find(c.words), std::string::npos) << texts.back();
            EXPECT_NE(texts[0].find(kLogin), std::string::npos) << "the login is named: " << texts[0];
            // The expiry date is part of the message only when the certificate is near its end or
            // past it.
            EXPECT_EQ(texts.back().find("到期日") != std::string::npos,
                      c.state == VT_CA_STATE_NEAR_END || c.state == VT_CA_STATE_EXPIRED)
                << texts.back();
        } else {
            EXPECT_TRUE(texts.empty()) << texts[0];
        }
        texts.clear();
        // Setting up again gives the same state and reports again, which is why the texts were
        // cleared first.
        EXPECT_EQ(mgr.SetupCA(0), c.state);
        EXPECT_EQ(texts.size(), c.words ? c.messages : 0u);
        if (c.words) {
            EXPECT_NE(std::string(mgr.GetCAStatusText().GetString()).find(c.words), std::string::npos);
        }
        EXPECT_EQ(DealMgr()->IsOrderSigned(kService, VTP_ACC_STOCK), c.stockSigned ? TRUE : FALSE);
        EXPECT_EQ(DealMgr()->IsOrderSigned(kService, VTP_ACC_FUTOPT), c.futuresSigned ? TRUE : FALSE);
        if (c.stockSigned) {
            // A stock order: signed and booked, or refused with the
            // certificate's words before it leaves.
            texts.clear();
            COrder o;
            o.TSID = kService;
            o.Account = kStockAccount;
            o.ID = "2330";
            o.BS = VT_BS_BUY;
            o.Vol = 1000;
            ASSERT_TRUE(VTPrice::FromText("590", &o.Price));
            COrderArray list;
            list.Add(&o);
            // The count before the order. A signed order has to add one, a refused one must leave
            // it as it is.
            const size_t before = booked();
            int sent = 0;
            const BOOL started = DealMgr()->SendOrder(list, AUTH_NEW, &sent, nullptr, nullptr, FALSE);
            // These states allow signing, so the order is accepted, reaches the books and carries
            // a non-empty ca2 parameter. In the others SendOrder gives false, nothing is sent and
            // one message names the reason.
            if (c.state == VT_CA_STATE_OK || c.state == VT_CA_STATE_NEAR_END || c.state == 1) {
                ASSERT_TRUE(started) << (texts.empty() ? "" : texts[0]);
                EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return booked() == before + 1; }, 20000));
                EXPECT_FALSE(Broker().LastParams("eOrder.aspx")["ca2"].empty());
            } else {
                EXPECT_FALSE(started);
                EXPECT_EQ(sent, 0);
                EXPECT_EQ(booked(), before);
                ASSERT_EQ(texts.size(), 1u);
            }
        }
        ASSERT_EQ(mgr.Connect(0, 0, &silent), 1);
        EXPECT_FALSE(DealMgr()->IsOrderSigned(kService, VTP_ACC_STOCK)) << "a logout stops the signing";
        mgr.TermPre();
        mgr.DestroyWindow();
        GetTradeSvcLoginRegistry().RemoveAll();
    }
    // The broker, the password prompt and the certificate folder are shared by the process and go
    // back to their plain state.
    for (const char* market : {"S", "F", "HK"})
        Broker().Store().SetCertificate(kLogin, sim::BrokerCertificate{market});
    Broker().SetRequireSignedOrders(false);
    Broker().SetTrustedCA("");
    qvcert::SetPasswordPrompt(nullptr);
    qvcert::SetCertStoreFolder("");
}

// A certificate's notice is shown in a message dialog kept by the manager,
// and a text the broker asks to sign opens the sign dialog (237), whose check
// the broker accepts.
TEST(ConnCA, ANoticeIsShownAndATextToSignOpensTheSignDialog) {
    testca::TestCA ca;
    std::time_t now = std::time(nullptr);
    const std::string folder = g_env->home->str() + "/certs-notice";
    {
        qvcert::CCertStore store(folder);
        testca::Issued good = ca.Issue(kLogin, 0x6C01, now - 86400, now + 300L * 86400);
        ASSERT_EQ(store.Import(good.certPem, good.keyPem, nullptr, "Cert-pw"), qvcert::CERT_OK);
    }
    qvcert::SetCertStoreFolder(folder);
    int asked = 0;
    qvcert::SetPasswordPrompt([&](const qvcert::CertInfo&, std::string* pw) {
        // Counts how often the certificate password is asked for, which equals the number of
        // signatures made.
        ++asked;
        *pw = "Cert-pw";
        return true;
    });
    Broker().SetTrustedCA(ca.Pem());
    sim::BrokerCertificate c;
    c.market = "S";
    c.require = 1;
    c.classId = kCGCAPIClassId;
    c.signer = kLogin;
    c.message = "<HTML><BODY><p>憑證公告：請於期限內更新。</p></BODY></HTML>";
    c.signText = "login-check-7731";
    c.signMode = 0;
    c.extra = "1";   // no state message
    Broker().Store().SetCertificate(kLogin, c);
    // A copy under the futures market with the same signer and text, so the login carries two
    // records of one certificate. One notice, one sign check and one password question are
    // expected all the same.
    sim::BrokerCertificate f = c;
    f.market = "F";   // the same certificate: one notice per account kind, one sign check
    Broker().Store().SetCertificate(kLogin, f);

    std::vector<UINT> dialogs;
    int signChecks = -1, signFailures = -1;
    CString failureText, closeCaption;
    BOOL closeShown = FALSE;
    // The sign dialog runs its checks through the manager's signature check
    // and ends when they pass; otherwise it lists the manager's texts.
    auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        dialogs.push_back(e.templateId);
        if (auto* sign = dynamic_cast<CCASignDlg*>(e.dialog)) {
            // The checks end through messages, so the dialog has to be pumped before its counts
            // are read.
            EXPECT_TRUE(win32ui::PumpMessagesUntil([sign] { return sign->IsFinished(); }, 20000));
            signChecks = sign->GetCheckCount();
            signFailures = sign->GetFailureCount();
            failureText = sign->GetFailureText();
            // After a success the dialog closes by itself. If it is still open the checks failed,
            // so its close button is looked at and pressed.
            if (::IsWindow(e.hDlg) && !e.dialog->IsEnded()) {
                HWND close = ::GetDlgItem(e.hDlg, IDCANCEL);
                closeShown = close && ::IsWindowVisible(close);
                char caption[64] = {};
                ::GetWindowText(close, caption, sizeof caption);
                closeCaption = caption;
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            }
        }
    });
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
    qvBoxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &texts));
    SetUser(kLogin, kPassword);
    CMgrVT2 mgr;
    ASSERT_TRUE(mgr.InitPos(nullptr));
    ITSObject* obj = nullptr;
    ASSERT_TRUE(VTPGetTSObject(kService, &obj, nullptr));
    ITSConfig* config = nullptr;
    ASSERT_TRUE(obj->GetConfig(&config));
    ASSERT_EQ(config->SetInitData(Broker().SetupXml(1, 10).c_str()), 1);
    config->SetProductMask(1 | 2 | 4 | 8);
    config->Release();
    obj->Release();
    // The count before the login, compared later to show that requests were made.
    const std::size_t checks = Broker().RequestCount();
    int silent = 1;
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    // The login itself creates the notice, without waiting for messages, whereas the sign dialog
    // comes from a posted message and is pumped for below.
    CDialog* stockNotice = mgr.GetCAMessageDialog(VTP_ACC_STOCK, kLogin);
    ASSERT_NE(stockNotice, nullptr);
    EXPECT_TRUE(stockNotice->GetSafeHwnd() && stockNotice->IsWindowVisible());
    EXPECT_NE(std::string(static_cast<CCAMsgDlg*>(stockNotice)->GetHtml().GetString()).find("請於期限內更新"),
              std::string::npos);
    EXPECT_EQ(mgr.GetCAMessageDialog(VTP_ACC_FUTOPT, kLogin), nullptr) << "one certificate, one notice";
    // The posted notice runs the sign dialog; its one check reaches the broker.
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return !dialogs.empty(); }, 20000));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(asked, 1) << "one certificate, one signature";
    EXPECT_EQ(dialogs[0], static_cast<UINT>(CCASignDlg::IDD));
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return Broker().LastParams("eCASignCheck.aspx").size() > 0; },
                                           20000));
    EXPECT_GT(Broker().RequestCount(), checks);
    EXPECT_TRUE(texts.empty()) << texts[0];
    EXPECT_EQ(signChecks, 1);
    EXPECT_EQ(signFailures, 0);

    // A signature that cannot be made (the wrong certificate password) is
    // listed with the manager's text, and the close button is offered.
    ASSERT_EQ(mgr.Connect(0, 0, &silent), 1);
    // The prompt now gives a password that does not open the key, so the signature fails here and
    // not at the broker.
    qvcert::SetPasswordPrompt([&](const qvcert::CertInfo&, std::string* pw) {
        *pw = "not-the-pw";
        return true;
    });
    dialogs.clear();
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return !dialogs.empty(); }, 20000));
    EXPECT_EQ(signChecks, 1);
    EXPECT_EQ(signFailures, 1);
    EXPECT_FALSE(mgr.GetLastErrorText().IsEmpty());
    // Each failure is a line of its own in the dialog: the manager's last error text followed by a
    // line break.
    EXPECT_EQ(failureText, mgr.GetLastErrorText() + "\r\n");
    EXPECT_TRUE(closeShown);
    EXPECT_EQ(closeCaption, CStrUtil::LoadResourceString(37073));
    // Puts back the responder that was in force before this test, since the one used here refers
    // to its locals.
    win32ui::SetDialogResponder(previous);

    ASSERT_EQ(mgr.Connect(0, 0, &silent), 1);
    mgr.TermPre();
    EXPECT_EQ(mgr.GetCAMessageDialog(VTP_ACC_STOCK, kLogin), nullptr) << "the notices end with the manager";
    mgr.DestroyWindow();
    GetTradeSvcLoginRegistry().RemoveAll();
    for (const char* market : {"S", "F"})
        Broker().Store().SetCertificate(kLogin, sim::BrokerCertificate{market});
    Broker().SetTrustedCA("");
    qvcert::SetPasswordPrompt(nullptr);
    qvcert::SetCertStoreFolder("");
}

// ---- trade notifications ------------------------------------------------------

// A window that keeps what reaches it with 0x496: the trade connection's
// relay (wParam the kind, lParam the record) or, listed with the proxy
// itself, the proxy's announcements (wParam the length, lParam the id).
class NoticeWatcher : public CWnd {
public:
    struct Got {
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        VTP_TRADE_NOTIFY record{};
    };
    std::vector<Got> got;
    // In the proxy's announcements lParam is an id and not an address, so copying from it would
    // read invalid memory. A window listed with the proxy must set this.
    bool raw = false;   // announcements: nothing to copy

    BOOL Make() { return CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == VTP_WM_TRADE_NOTIFY) {
            Got g;
            g.wParam = wParam;
            g.lParam = lParam;
            if (!raw && lParam)
                std::memcpy(&g.record, reinterpret_cast<const void*>(lParam), sizeof g.record);
            got.push_back(g);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A logged-in connection with a watcher window. A test lists the watcher with the manager, or with
// the proxy itself, before it sends orders.
class Notify : public Conn {
protected:
    void SetUp() override {
        Conn::SetUp();
        ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
        ASSERT_TRUE(watcher.Make());
    }
    void TearDown() override {
        // The watcher goes before the logout, so it gets nothing from the end of the connection.
        watcher.DestroyWindow();
        Conn::TearDown();
    }
    // Sends one order action of the deal manager and waits for its answer.
    void Send(COrder& o, int option) {
        COrderArray list;
        list.Add(&o);
        int sent = 0;
        // Sending returns before the answer is there. The wait runs until no request is pending,
        // and the last pump delivers the notifications that were posted meanwhile.
        ASSERT_TRUE(DealMgr()->SendOrder(list, option, &sent, nullptr, nullptr, FALSE))
            << (texts.empty() ? "" : texts.back());
        ASSERT_EQ(sent, 1);
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000));
        win32ui::PumpPendingMessages();
    }
    // A buy of 1000 shares of 2330. Prices up to 580 lie below the test market's offer of 611, so
    // the order stays open and can be changed or cancelled.
    static COrder StockBuy(const char* price) {
        COrder o;
        o.TSID = kService;
        o.Account = kStockAccount;
        o.ID = "2330";
        o.BS = VT_BS_BUY;
        o.Vol = 1000;
        EXPECT_TRUE(VTPrice::FromText(price, &o.Price));
        return o;
    }
    std::vector<sim::stock::Order> Books() { return sim::stock::Orders(Broker().Store(), {kStockAccount}); }
    NoticeWatcher watcher;
};

TEST_F(Notify, AnOrderAndItsCancelReachEveryListedWindowOnceWithTheirRecords) {
    // Listed twice, relayed once; the trade library's stock manager is listed too.
    EXPECT_TRUE(mgr.RegisterNotifyWnd(WM_VT_TRADE_NOTIFY, watcher.GetSafeHwnd()));
    EXPECT_TRUE(mgr.RegisterNotifyWnd(WM_VT_TRADE_NOTIFY, watcher.GetSafeHwnd()));
    // Two windows: the stock manager of the trade library and the watcher, whose second listing
    // was accepted but not added again.
    EXPECT_EQ(mgr.GetNotifyWndCount(), 2);
    const size_t before = Books().size();
    COrder o = StockBuy("580");
    Send(o, AUTH_NEW);
    const auto books = Books();
    ASSERT_EQ(books.size(), before + 1);
    const sim::stock::Order& booked = books.back();
    ASSERT_EQ(watcher.got.size(), 1u);
    const NoticeWatcher::Got placed = watcher.got[0];
    EXPECT_EQ(placed.wParam, static_cast<WPARAM>(VTP_NOTIFY_ONE_ORDER)) << "the windows get the kind";
    const VTP_TRADE_NOTIFY& r = placed.record;
    EXPECT_STREQ(r.tsid, kService);
    EXPECT_STREQ(r.account, kStockAccount);
    EXPECT_EQ(r.accountKind, VTP_ACC_STOCK);
    EXPECT_EQ(r.kind, VTP_NOTIFY_ONE_ORDER);
    EXPECT_EQ(r.action, VTP_NOTIFY_ACT_NEW);
    EXPECT_EQ(std::string(r.orderNo), booked.orderNo);
    EXPECT_EQ(std::string(r.oid), std::to_string(booked.id));
    // The record's value is the trade date as a number in year, month, day form; the broker keeps
    // it as text.
    EXPECT_EQ(std::to_string(r.value), booked.tradeDate);
    EXPECT_EQ(r.fillFlag, 0);

    // A price change of that order, named as the notification names it.
    COrder m = StockBuy("579");
    // An existing order is named by its number, its id and its trade date, which are all taken
    // from the notification. So the record is shown to carry enough to act on the order.
    m.OrderNo = r.orderNo;
    m.OID = r.oid;
    m.TDate = r.value;
    Send(m, AUTH_CHANGE_PRICE);
    ASSERT_EQ(watcher.got.size(), 2u);
    EXPECT_EQ(watcher.got[1].record.action, VTP_NOTIFY_ACT_CHANGE_PRICE);
    EXPECT_STREQ(watcher.got[1].record.orderNo, r.orderNo);
    // The price change is taken out again, so the cancel is once more the second entry.
    watcher.got.pop_back();

    // Its cancel.
    COrder c = StockBuy("580");
    c.OrderNo = r.orderNo;
    c.OID = r.oid;
    c.TDate = r.value;
    Send(c, AUTH_CANCEL);
    ASSERT_EQ(watcher.got.size(), 2u);
    EXPECT_EQ(watcher.got[1].wParam, static_cast<WPARAM>(VTP_NOTIFY_ONE_ORDER));
    EXPECT_EQ(watcher.got[1].record.action, VTP_NOTIFY_ACT_CANCEL);
    EXPECT_STREQ(watcher.got[1].record.orderNo, r.orderNo);
    EXPECT_STREQ(watcher.got[1].record.oid, r.oid);
    EXPECT_STREQ(watcher.got[1].record.account, kStockAccount);

    // An order the broker refuses changes nothing there: no notification.
    COrder bad = StockBuy("580");
    bad.ID = "9999";
    COrderArray list;
    list.Add(&bad);
    int sent = 0;
    // The unknown symbol may be stopped before sending or by the broker, and either is accepted:
    // only a sent order has an answer to wait for.
    if (DealMgr()->SendOrder(list, AUTH_NEW, &sent, nullptr, nullptr, FALSE)) {
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000));
        win32ui::PumpPendingMessages();
    }
    EXPECT_EQ(Books().size(), before + 1);
    EXPECT_EQ(watcher.got.size(), 2u);
}

// The trade-safety settings hold a new order before it leaves.
TEST_F(Notify, ABlockedProductIsRefusedBeforeTheOrderLeaves) {
    CTradePriceSetting* setting = DealMgr()->GetTradeSetting();
    // The safety settings are part of the trade library's shared settings, so they are put back at
    // the end of the test.
    const CTradePriceSetting kept = *setting;
    setting->safe.stockFlags = CTradeSafeSetting::kStockBlocked;
    CStringArray blocked;
    blocked.Add("2330");
    setting->safe.SetArNoProd(blocked);
    const size_t before = Books().size();
    COrder o = StockBuy("580");
    COrderArray list;
    list.Add(&o);
    int sent = 0;
    texts.clear();
    // The result is false with nothing sent, one message and unchanged books, so the order was
    // stopped inside the program.
    EXPECT_FALSE(DealMgr()->SendOrder(list, AUTH_NEW, &sent, nullptr, nullptr, FALSE));
    EXPECT_EQ(sent, 0);
    CString refusal;
    refusal.LoadString(62736);
    EXPECT_EQ(texts, std::vector<std::string>{refusal.GetString()});
    EXPECT_EQ(Books().size(), before);
    *setting = kept;
}

TEST_F(Notify, AFuturesOrderIsOfTheFuturesKind) {
    EXPECT_TRUE(mgr.RegisterNotifyWnd(WM_VT_TRADE_NOTIFY, watcher.GetSafeHwnd()));
    COrder o;
    o.TSID = kService;
    o.Account = kFutAccount;
    o.DealType = VT_DEAL_FUTURE;
    o.TT = VT_TT_FUTURE;
    // The near month of the broker's test clock. The order is a market order with
    // immediate-or-cancel and no price, so it does not stay in the books.
    o.ID = "TXFF6";
    o.BS = VT_BS_SELL;
    o.Vol = 1;
    o.PT = VT_PT_MARKET;
    o.Cond = VT_COND_IOC;
    o.Price = VTPrice();
    Send(o, AUTH_NEW);
    ASSERT_EQ(watcher.got.size(), 1u) << (texts.empty() ? "" : texts.back());
    const VTP_TRADE_NOTIFY& r = watcher.got[0].record;
    EXPECT_EQ(watcher.got[0].wParam, static_cast<WPARAM>(VTP_NOTIFY_ONE_ORDER));
    EXPECT_STREQ(r.account, kFutAccount);
    EXPECT_EQ(r.accountKind, VTP_ACC_FUTOPT);
    EXPECT_EQ(r.action, VTP_NOTIFY_ACT_NEW);
    EXPECT_NE(r.orderNo[0], 0);
    EXPECT_NE(r.oid[0], 0);
}

TEST_F(Conn, AnOverseasOrderAndItsCancelAreOfTheOverseasKind) {
    SetUser(kLogin3, kPassword3);
    {
        // The overseas market is one of the service's products.
        ITSObject* obj = nullptr;
        ASSERT_TRUE(VTPGetTSObject(kService, &obj, nullptr));
        ITSConfig* config = nullptr;
        ASSERT_TRUE(obj->GetConfig(&config));
        // The overseas bit is added to the mask before the login, since this customer has an
        // overseas account alone.
        config->SetProductMask(1 | 2 | 4 | 8 | 16);
        config->Release();
        obj->Release();
    }
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    NoticeWatcher watcher;
    ASSERT_TRUE(watcher.Make());
    EXPECT_TRUE(mgr.RegisterNotifyWnd(WM_VT_TRADE_NOTIFY, watcher.GetSafeHwnd()));
    // The same steps as Send of the Notify fixture, which this test does not use because that one
    // logs in the main customer.
    auto send = [&](COrder& o, int option) {
        COrderArray list;
        list.Add(&o);
        int sent = 0;
        ASSERT_TRUE(DealMgr()->SendOrder(list, option, &sent, nullptr, nullptr, FALSE))
            << (texts.empty() ? "" : texts.back());
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000));
        win32ui::PumpPendingMessages();
    };
    COrder o;
    o.TSID = kService;
    o.Account = kHKAccount;
    o.DealType = VT_DEAL_OVERSEAS;
    o.Exchange = "HK";
    o.ID = "0700";
    o.BS = VT_BS_BUY;
    o.Vol = 100;
    ASSERT_TRUE(VTPrice::FromText("300", &o.Price));
    send(o, AUTH_NEW);
    const auto books = sim::overseas::OverseasBooks(Broker().Store()).Orders(kHKAccount, "", "");
    // Exactly one order is expected in the books of this account, which holds as long as no other
    // test orders with it.
    ASSERT_EQ(books.size(), 1u);
    ASSERT_EQ(watcher.got.size(), 1u);
    const VTP_TRADE_NOTIFY r = watcher.got[0].record;
    EXPECT_EQ(watcher.got[0].wParam, static_cast<WPARAM>(VTP_NOTIFY_OVERSEAS_ORDER));
    EXPECT_STREQ(r.account, kHKAccount);
    EXPECT_EQ(r.accountKind, VTP_ACC_OVERSEAS);
    EXPECT_EQ(r.action, VTP_NOTIFY_ACT_NEW);
    EXPECT_EQ(std::string(r.orderNo), books[0].orderNo);
    EXPECT_NE(r.oid[0], 0);
    EXPECT_GT(r.value, 19000101);

    // The cancel copies the order and adds the number, id and date of the notification, as with
    // stocks.
    COrder c = o;
    c.OrderNo = r.orderNo;
    c.OID = r.oid;
    c.TDate = r.value;
    send(c, AUTH_CANCEL);
    ASSERT_EQ(watcher.got.size(), 2u);
    EXPECT_EQ(watcher.got[1].wParam, static_cast<WPARAM>(VTP_NOTIFY_OVERSEAS_ORDER));
    EXPECT_STREQ(watcher.got[1].record.orderNo, r.orderNo);
    EXPECT_STREQ(watcher.got[1].record.oid, r.oid);
    EXPECT_STREQ(watcher.got[1].record.account, kHKAccount);
    watcher.DestroyWindow();
}

TEST_F(Notify, ARecordIsFetchedOnceAndAStaleOrMismatchedOneIsNotRelayed) {
    // The proxy tells the watcher instead of the manager: the records wait.
    watcher.raw = true;
    ASSERT_TRUE(VTPInit(watcher.GetSafeHwnd(), "", 1));
    NoticeWatcher relayed;
    ASSERT_TRUE(relayed.Make());
    // This window is listed with the manager, which now hears nothing from the proxy. It receives
    // something only when the test calls OnTradeNotify itself.
    EXPECT_TRUE(mgr.RegisterNotifyWnd(WM_VT_TRADE_NOTIFY, relayed.GetSafeHwnd()));
    COrder a = StockBuy("575");
    Send(a, AUTH_NEW);
    COrder b = StockBuy("574");
    Send(b, AUTH_NEW);
    ASSERT_EQ(watcher.got.size(), 2u);
    EXPECT_EQ(watcher.got[0].wParam, sizeof(VTP_TRADE_NOTIFY)) << "announced with its length";
    EXPECT_NE(watcher.got[0].lParam, watcher.got[1].lParam);

    // Aligned for the record type, so the bytes can be read through a record pointer below.
    alignas(VTP_TRADE_NOTIFY) unsigned char buffer[sizeof(VTP_TRADE_NOTIFY)];
    // Smaller than the record. The call fails and sets the length to 0, but the record stays, as
    // the successful fetch below shows.
    int length = 100;
    EXPECT_FALSE(VTGetNotify(watcher.got[0].lParam, buffer, &length)) << "no room";
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(VTGetNotify(watcher.got[0].lParam, buffer, nullptr));
    length = sizeof buffer;
    ASSERT_TRUE(VTGetNotify(watcher.got[0].lParam, buffer, &length));
    EXPECT_EQ(length, static_cast<int>(sizeof buffer));
    EXPECT_STREQ(reinterpret_cast<const VTP_TRADE_NOTIFY*>(buffer)->account, kStockAccount);
    length = sizeof buffer;
    EXPECT_FALSE(VTGetNotify(watcher.got[0].lParam, buffer, &length)) << "fetched once";
    EXPECT_EQ(length, 0);
    length = sizeof buffer;
    EXPECT_FALSE(VTGetNotify(987654321, buffer, &length)) << "never announced";

    // The manager: an announcement it cannot fetch, or of another length,
    // reaches no window; the right one does, with its kind.
    EXPECT_EQ(mgr.OnTradeNotify(sizeof(VTP_TRADE_NOTIFY), watcher.got[0].lParam), 0);
    // Just before, an id already fetched was announced; here an unfetched id comes with a length 4
    // bytes short. Neither may reach the listed window, so its list is still empty.
    EXPECT_EQ(mgr.OnTradeNotify(sizeof(VTP_TRADE_NOTIFY) - 4, watcher.got[1].lParam), 0);
    EXPECT_TRUE(relayed.got.empty());
    COrder c = StockBuy("573");
    Send(c, AUTH_NEW);
    ASSERT_EQ(watcher.got.size(), 3u);
    // With the announcement's own length and id the manager fetches the record and passes it on,
    // and wParam changes from the length to the kind.
    EXPECT_EQ(mgr.OnTradeNotify(watcher.got[2].wParam, watcher.got[2].lParam), 0);
    ASSERT_EQ(relayed.got.size(), 1u);
    EXPECT_EQ(relayed.got[0].wParam, static_cast<WPARAM>(VTP_NOTIFY_ONE_ORDER));

    // Clearing what the trade library keeps of the service drops its
    // records that were not fetched; another service's id drops nothing.
    COrder k = StockBuy("570");
    Send(k, AUTH_NEW);
    ASSERT_EQ(watcher.got.size(), 4u);
    // The other service's id is valid and gives TRUE with nothing to drop. An id with path
    // characters is refused. Only the service's own id removes the waiting record.
    EXPECT_TRUE(VTClearAllCache("tsother"));
    EXPECT_FALSE(VTClearAllCache("../x"));
    EXPECT_TRUE(VTClearAllCache(kService));
    length = sizeof buffer;
    EXPECT_FALSE(VTGetNotify(watcher.got[3].lParam, buffer, &length)) << "dropped by the clear";

    // A logout drops the records of the service that were not fetched.
    COrder d = StockBuy("572");
    Send(d, AUTH_NEW);
    ASSERT_EQ(watcher.got.size(), 5u);
    // The logout does the same clearing, so the record of the order just sent can no longer be
    // fetched.
    ASSERT_EQ(mgr.Connect(0, 0, &silent), 1);
    length = sizeof buffer;
    EXPECT_FALSE(VTGetNotify(watcher.got[4].lParam, buffer, &length)) << "dropped at logout";
    relayed.DestroyWindow();

    // Without a window to tell, the proxy keeps nothing.
    ASSERT_TRUE(VTPInit(nullptr, "", 1));
    // The proxy has no window to tell at this point, so the order below is placed without an
    // announcement and the watcher's count stays at 5.
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1);
    COrder e = StockBuy("571");
    Send(e, AUTH_NEW);
    EXPECT_EQ(watcher.got.size(), 5u);
    // The proxy is pointed at the manager's window again, as InitPos had left it.
    ASSERT_TRUE(VTPInit(mgr.GetSafeHwnd(), "", 1));
}


// ---- the broker's order and fill reports ----------------------------------------------

// A report text of `length` blanks with fields put at their offsets.
std::string ReportText(std::initializer_list<std::pair<int, std::string>> fields, int length = 128) {
    // Each field replaces as many blanks as it has characters, so the length and the places of the
    // later fields do not change.
    std::string t(static_cast<size_t>(length), ' ');
    for (const auto& [at, text] : fields)
        t.replace(static_cast<size_t>(at), text.size(), text);
    return t;
}

// A Taiwan stock report (type 3): status, order number, trade-type
// character, symbol, price in hundredths, side, the two quantities, date and
// time, the reject mark (offset 93) and the shares mark (offset 112).
std::string Stock3(const char* status, const char* orderNo, char tt, const char* symbol, const char* price,
                   char side, const char* x, const char* y, char reject = ' ', char shares = ' ') {
    // Offsets count from 0. The price takes 8 digits from 28, the side is at 37, and the two
    // quantities take 8 digits each from 38 and 46, directly before the date at 54.
    return ReportText({{0, "03"}, {2, status}, {15, orderNo}, {20, std::string(1, tt)}, {21, "0"}, {22, symbol},
                       {28, price}, {36, "0"}, {37, std::string(1, side)}, {38, x}, {46, y}, {54, "20260518"},
                       {62, "101502"}, {93, std::string(1, reject)}, {112, std::string(1, shares)}});
}

// A futures or options report (type 4).
std::string Fut4(char fo, const char* status, const char* orderNo, char side, const char* leg1, char side1,
                 const char* price1, const char* leg2, char side2, const char* price2, const char* x) {
    // Each of the two legs has a symbol, a side and a price, at 28, 38 and 39 for the first and
    // 49, 59 and 60 for the second. A single futures report leaves the second leg blank with a
    // zero price.
    return ReportText({{0, "04"}, {2, std::string(1, fo)}, {3, status}, {19, orderNo}, {24, std::string(1, side)},
                       {25, "L"}, {26, "R"}, {27, "0"}, {28, leg1}, {38, std::string(1, side1)}, {39, price1},
                       {49, leg2}, {59, std::string(1, side2)}, {60, price2}, {70, x}, {74, "0000"},
                       {78, "20260518"}, {86, "101502"}});
}

// The report texts read into orders, with the statuses of the service's
// report lists (the service is logged in for its configuration).
TEST_F(Conn, ReportTextsBecomeOrders) {
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    // A report and the order it must become. flags is 1 for an accepted order, 4 for a fill and 0
    // for a status the service does not list. Rows that are not read need no further values.
    struct Case {
        const char* name;
        std::string text;
        BOOL read;
        int deal, tt, flags;
        const char* orderNo;
        const char* id;
        char side;
        std::int64_t vol, matchVol, cancelVol;
        std::int64_t priceMicros;
        const char* status;
    };
    // Stock prices are in hundredths: 00058300 is 583.00, or 583000000 micros. Quantities are in
    // lots of 1000, so 2 is 2000 shares, but an odd lot's 25 is 25 shares. Futures and option
    // prices are in thousandths; the spread's legs 1.5 and 4.0 give 2.5. An unlisted status keeps
    // its number as text, and a text longer than 266 characters is refused.
    const Case cases[] = {
        {"stock order", Stock3("30", "A0001", ' ', "2330", "00058300", 'B', "00000002", "00000000"), TRUE,
         VT_DEAL_STOCK, VT_TT_CASH, 1, "A0001", "2330", 'B', 2000, 0, 0, 583000000, "委託成功"},
        {"stock fill", Stock3("80", "A0002", ' ', "2330", "00058400", 'S', "00000001", "00000000"), TRUE,
         VT_DEAL_STOCK, VT_TT_CASH, 4, "A0002", "2330", 'S', 0, 1000, 0, 584000000, "完全成交"},
        {"odd-lot fill", Stock3("80", "A0003", '2', "2330", "00058400", 'B', "00000025", "00000000"), TRUE,
         VT_DEAL_STOCK, VT_TT_ODDLOT, 4, "A0003", "2330", 'B', 0, 25, 0, 584000000, "完全成交"},
        {"rejected", Stock3("30", "A0004", ' ', "2330", "00058300", 'B', "00000001", "00000000", '3'), FALSE},
        {"unknown status", Stock3("07", "A0005", ' ', "2330", "00058300", 'B', "00000001", "00000000"), TRUE,
         VT_DEAL_STOCK, VT_TT_CASH, 0, "A0005", "2330", 'B', 0, 0, 0, 583000000, "07"},
        {"futures fill", Fut4('F', "80", "F0001", 'B', "TXFF6", 'B', "0000175000", "", ' ', "0000000000", "0002"),
         TRUE, VT_DEAL_FUTURE, VT_TT_FUTURE, 4, "F0001", "TXFF6", 'B', 0, 2, 0, 175000000, "完全成交"},
        {"option spread fill",
         Fut4('O', "80", "F0002", 'B', "TXO17500F6", 'B', "0000001500", "TXO17600F6", 'S', "0000004000", "0001"),
         TRUE, VT_DEAL_OPTION_COMBO, VT_TT_OPTION_COMBO, 4, "F0002", "TXO17500F6", 'B', 0, 1, 0, 2500000,
         "完全成交"},
        {"unknown type", ReportText({{0, "09"}}), FALSE},
        {"empty", std::string(), FALSE},
        {"266 characters", Stock3("30", "A0006", ' ', "2330", "00058300", 'B', "00000001", "00000000") +
                               std::string(266 - 128, ' '),
         TRUE, VT_DEAL_STOCK, VT_TT_CASH, 1, "A0006", "2330", 'B', 1000, 0, 0, 583000000, "委託成功"},
        {"267 characters", Stock3("30", "A0007", ' ', "2330", "00058300", 'B', "00000001", "00000000") +
                               std::string(267 - 128, ' '),
         FALSE},
    };
    // The status texts come from the service's own configuration, so it has to be loaded, and the
    // login before it makes that configuration available.
    CTradeSvcConfig config(kService);
    ASSERT_TRUE(config.Load());
    for (const Case& c : cases) {
        COrder o;
        const BOOL read =
            CActReportNotifyWnd::ParseReport(c.text.c_str(), kService, kLogin, kStockAccount, &config, o);
        // Fatal, because the order has no usable content when the answer is not the expected one.
        ASSERT_EQ(read, c.read) << c.name;
        if (!read)
            continue;
        EXPECT_EQ(o.TSID, kService) << c.name;
        EXPECT_EQ(o.UID, kLogin) << c.name;
        EXPECT_EQ(o.DealType, c.deal) << c.name;
        EXPECT_EQ(o.TT, c.tt) << c.name;
        EXPECT_EQ(o.OrderFlags, c.flags) << c.name;
        EXPECT_EQ(o.OrderNo, c.orderNo) << c.name;
        EXPECT_EQ(o.ID, c.id) << c.name;
        EXPECT_EQ(o.BS, c.side) << c.name;
        EXPECT_EQ(o.Vol, c.vol) << c.name;
        EXPECT_EQ(o.MatchVol, c.matchVol) << c.name;
        EXPECT_EQ(o.CancelVol, c.cancelVol) << c.name;
        EXPECT_EQ(o.Price.Micros(), c.priceMicros) << c.name;
        EXPECT_EQ(o.StatusText, c.status) << c.name;
        EXPECT_EQ(o.TDate, 20260518) << c.name;
    }
}

// The overseas quantities and the key of a clicked notification.
// The manager's own signature check: the certificate signs the broker's
// text through its plug-in and the broker checks it; each failure names its
// step.
TEST(ConnCA, TheSignatureCheckSignsAndHasTheBrokerCheckIt) {
    testca::TestCA ca;
    const std::time_t now = std::time(nullptr);
    const std::string folder = g_env->home->str() + "/certs-signcheck";
    {
        qvcert::CCertStore store(folder);
        testca::Issued good = ca.Issue(kLogin, 0x6C02, now - 86400, now + 300L * 86400);
        ASSERT_EQ(store.Import(good.certPem, good.keyPem, nullptr, "Cert-pw"), qvcert::CERT_OK);
    }
    qvcert::SetCertStoreFolder(folder);
    Broker().SetTrustedCA(ca.Pem());
    SetUser(kLogin, kPassword);
    CMgrVT2 mgr;
    ASSERT_TRUE(mgr.InitPos(nullptr));
    ITSObject* obj = nullptr;
    ASSERT_TRUE(VTPGetTSObject(kService, &obj, nullptr));
    ITSConfig* config = nullptr;
    ASSERT_TRUE(obj->GetConfig(&config));
    ASSERT_EQ(config->SetInitData(Broker().SetupXml(1, 10).c_str()), 1);
    config->Release();
    obj->Release();
    int silent = 1;
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    // A check and what it must give. A wrong certificate password fails while signing, and an
    // unknown plug-in fails before that with string 37212.
    const struct {
        const char* name;
        const char* classId;
        const char* certPassword;   // what the customer types
        int result;
        UINT text;                  // the last error's string (0: the broker's words)
    } cases[] = {
        {"Signed", kCGCAPIClassId, "Cert-pw", 1, 0},
        {"WrongCertificatePassword", kCGCAPIClassId, "bad", 0, 0},
        {"UnknownPlugin", "NO.SUCH.PLUGIN", "Cert-pw", 0, 37212},
    };
    for (const auto& c : cases) {
        qvcert::SetPasswordPrompt([&](const qvcert::CertInfo&, std::string* pw) {
            *pw = c.certPassword;
            return true;
        });
        // The record is made by hand, so the check can be run without a certificate in the
        // broker's login answer.
        VTP_CAINFO info{};
        info.type = VTP_ACC_STOCK;
        std::strcpy(info.classId, c.classId);
        std::strcpy(info.signer, kLogin);
        std::strcpy(info.signText, "sign-check-5521");
        std::strcpy(info.extra, "1");
        // Called directly, without the sign dialog, so the result and the last message belong to
        // this one check.
        EXPECT_EQ(mgr.SignCheck(mgr.GetServiceObject(0), info), c.result) << c.name;
        if (c.text)
            EXPECT_EQ(mgr.GetLastMessage(), CStrUtil::LoadResourceString(c.text)) << c.name;
        else if (c.result == 0)
            EXPECT_FALSE(mgr.GetLastMessage().IsEmpty()) << c.name;
        if (c.result == 1)
            EXPECT_EQ(Broker().LastParams("eCASignCheck.aspx")["p0"], "sign-check-5521") << c.name;
    }
    ASSERT_EQ(mgr.Connect(0, 0, &silent), 1);
    mgr.TermPre();
    mgr.DestroyWindow();
    GetTradeSvcLoginRegistry().RemoveAll();
    Broker().SetTrustedCA("");
    qvcert::SetPasswordPrompt(nullptr);
    qvcert::SetCertStoreFolder("");
}

TEST(ActReport, OverseasVolumesAndNotificationKeys) {
    // The four numbers of an overseas report and the volumes they give. a becomes the order's
    // volume, b the new volume and c the matched one.
    struct Split {
        int flags;
        std::int64_t a, b, c, d;
        std::int64_t vol, match, fresh, cancel;
    };
    // The cancelled volume is b less d: 1000 - 600 = 400 in the first row. It is 0 when d is below
    // c, as with 600 and 700, when 0x80 stands without 0x20 or 0x40, and when b is not above 0.
    // With 0x20 beside 0x80 the whole 1000 counts as cancelled.
    const Split splits[] = {
        {1, 1000, 1000, 0, 600, 1000, 0, 1000, 400},
        {4, 1000, 1000, 700, 600, 1000, 700, 1000, 0},    // d below c
        {0x80, 1000, 1000, 0, 0, 1000, 0, 1000, 0},       // 0x80 without 0x20 or 0x40
        {0x80 | 0x20, 1000, 1000, 0, 0, 1000, 0, 1000, 1000},
        {1, 1000, 0, 0, 0, 1000, 0, 0, 0},                // b not above 0
    };
    for (const Split& s : splits) {
        COrder o;
        CActReportNotifyWnd::SplitVolumes(s.flags, s.a, s.b, s.c, s.d, o);
        EXPECT_EQ(o.Vol, s.vol) << s.flags;
        EXPECT_EQ(o.MatchVol, s.match) << s.flags;
        EXPECT_EQ(o.NewVol, s.fresh) << s.flags;
        EXPECT_EQ(o.CancelVol, s.cancel) << s.flags;
    }
    COrder o;
    o.DealType = 4;
    o.TT = 100;
    o.UID = "A1";
    o.OrderFlags = 4;
    // Without a template the key is Q, the service, the deal type, the trade type, the UID and the
    // flags, joined by colons.
    EXPECT_EQ(CActReportNotifyWnd::BuildActReportKey(&o, "S1"), "Q:S1:4:100:A1:4");
    // An order's own template replaces that form, and each name in brackets is filled in where it
    // stands.
    o.KeyTemplate = "[UID]:[TT]:[TYPE]:[TSID]";
    EXPECT_EQ(CActReportNotifyWnd::BuildActReportKey(&o, "S1"), "A1:100:4:S1");
    // No order gives zeros, an empty UID and the flag 1, so a key can be built even then.
    EXPECT_EQ(CActReportNotifyWnd::BuildActReportKey(nullptr, "S1"), "Q:S1:0:0::1");
    // Pairs of a deal type and the kind of holdings it opens. Several types share kind 3, and a
    // type outside the list gives 0.
    const int kinds[][2] = {{1, 3}, {2, 3}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 0}};
    for (const auto& k : kinds)
        EXPECT_EQ(CActReportNotifyWnd::HoldingsKindOfType(k[0]), k[1]) << k[0];
}

// The frame manager's report window (a hidden child with id 338 and no
// caption) reads the reports; a trade connection started after it makes
// no window of its own and answers with the frame manager's.
TEST_F(Conn, TheFrameManagersReportWindowReadsTheReports) {
    FrameMgrScope frames;
    ASSERT_TRUE(frames.created);
    CActReportNotifyWnd* own = frames.frames->GetActReportNotifyWnd();
    ASSERT_NE(own, nullptr);
    // The object exists as soon as the frame manager does, but it has no window until
    // CreateNotifyWnd is called.
    EXPECT_EQ(own->GetSafeHwnd(), nullptr) << "its window comes with the frame manager's start-up";
    ASSERT_TRUE(own->CreateNotifyWnd(frames.frames));
    EXPECT_EQ(::GetDlgCtrlID(own->GetSafeHwnd()), 338);
    EXPECT_EQ(::GetParent(own->GetSafeHwnd()), frames.hwnd);
    EXPECT_EQ(::GetWindowLong(own->GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE, 0);
    CString caption = "x";
    own->GetWindowText(caption);
    EXPECT_TRUE(caption.IsEmpty());
    // Started while the frame manager is there, so it finds the existing report window. The
    // fixture's manager was started earlier, without one, and made its own; the two can be
    // compared.
    CMgrVT2 other;
    ASSERT_TRUE(other.InitPos(nullptr));
    EXPECT_EQ(other.GetActReportWnd(), own);
    other.TermPre();
    other.DestroyWindow();
    EXPECT_TRUE(::IsWindow(own->GetSafeHwnd())) << "the frame manager's window stays with it";
    // The fixture's connection, made without a frame manager, keeps its own.
    EXPECT_NE(mgr.GetActReportWnd(), own);
}

// A report of a fill made at the exchange is announced to the trade windows
// as a notification of its order (with the fill mark); a message that is no
// instance, and a report of no order, announce nothing.
TEST_F(Conn, AFillReportIsAnnouncedToTheTradeWindows) {
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    // The report window belongs to the manager here, so a report can be sent to it directly,
    // without the broker's message stream.
    CActReportNotifyWnd* reports = mgr.GetActReportWnd();
    ASSERT_NE(reports, nullptr);
    ASSERT_TRUE(::IsWindow(reports->GetSafeHwnd()));
    struct Heard {
        std::vector<VTP_TRADE_NOTIFY> got;
    };
    // The window procedure is a lambda without captures, so what it hears has to be in a static
    // variable. That outlives the test and is cleared at the start.
    static Heard heard;
    heard.got.clear();
    static bool registered = false;
    // A window class name can be registered only once in a process, so a repeated run of the test
    // must not register it again.
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_VT_TRADE_NOTIFY && l)
                heard.got.push_back(*reinterpret_cast<const VTP_TRADE_NOTIFY*>(l));
            return DefWindowProc(h, m, w, l);
        };
        wc.lpszClassName = "ActReportListener";
        RegisterClass(&wc);
        registered = true;
    }
    HWND listener = CreateWindowEx(0, "ActReportListener", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(listener);
    ASSERT_TRUE(mgr.RegisterNotifyWnd(WM_VT_TRADE_NOTIFY, listener));
    // A message instance as the stream would deliver it: the service by its index, the account as
    // the origin and the report text as the data.
    CMsgSymbol record(CMgrVT2::kReportStream, kStockAccount);
    record.m_nServiceIndex = 0;
    record.m_strOrigin = kStockAccount;
    record.m_strInstData = Stock3("80", "A0002", ' ', "2330", "00058400", 'S', "00000001", "00000000").c_str();
    // MSGN_ROW is not an instance, so the answer is 0 and nothing is read, even though the record
    // holds a complete report.
    EXPECT_EQ(reports->SendMessage(WM_MSG_NOTIFY, MSGN_ROW, reinterpret_cast<LPARAM>(&record)), 0)
        << "only a message instance is a report";
    EXPECT_TRUE(heard.got.empty());
    EXPECT_EQ(reports->SendMessage(WM_MSG_NOTIFY, MSGN_INSTANCE, reinterpret_cast<LPARAM>(&record)), 1);
    ASSERT_EQ(heard.got.size(), 1u);
    const VTP_TRADE_NOTIFY& n = heard.got.front();
    EXPECT_STREQ(n.tsid, kService);
    EXPECT_STREQ(n.account, kStockAccount);
    EXPECT_STREQ(n.orderNo, "A0002");
    EXPECT_EQ(n.kind, VTP_NOTIFY_ONE_ORDER);
    EXPECT_EQ(n.accountKind, VTP_ACC_STOCK);
    // Status 80 is a fill, which sets this mark. An order sent by the program itself is announced
    // with 0.
    EXPECT_EQ(n.fillFlag, 1);
    EXPECT_EQ(n.value, 20260518);
    // One lot in the report is 1000 shares in the order. The last report is kept in the window
    // after the announcement.
    EXPECT_EQ(reports->GetLastReport().MatchVol, 1000);
    EXPECT_EQ(reports->GetLastReport().UID, kLogin) << "the account's login";
    EXPECT_GT(reports->GetLastReport().NotifyTime, 0);
    record.m_strInstData = ReportText({{0, "09"}}).c_str();
    // The instance is accepted with 1 although its text is of an unknown type; it gives no order,
    // so the count of announcements stays at 1.
    EXPECT_EQ(reports->SendMessage(WM_MSG_NOTIFY, MSGN_INSTANCE, reinterpret_cast<LPARAM>(&record)), 1);
    EXPECT_EQ(heard.got.size(), 1u);
    DestroyWindow(listener);
}


// The broker's web pages take the login from the trade connection: the
// sealed login parameter with its header block, the web login page of the
// configuration, the trade server and the session's extra values.
namespace webparams {
std::string SetupWithWebLoginPath(const std::string& setup, const std::string& path) {
    std::string xml = setup;
    // The element is put in directly before the closing tag, so it lies inside the set-up data. A
    // text without that tag, or an empty path, comes back unchanged.
    const auto end = xml.rfind("</TSInitData>");
    if (end != std::string::npos && !path.empty())
        xml.insert(end, "<WebLoginPath>" + path + "</WebLoginPath>");
    return xml;
}
// Gives the service a new set-up text while it may be logged in; the manager reads the web login
// page from it at the next call.
void SetServiceSetup(const std::string& xml) {
    ITSObject* obj = nullptr;
    ASSERT_TRUE(VTPGetTSObject(kService, &obj, nullptr));
    ITSConfig* config = nullptr;
    ASSERT_TRUE(obj->GetConfig(&config));
    ASSERT_EQ(config->SetInitData(xml.c_str()), 1);
    config->Release();
    obj->Release();
}
} // namespace webparams

TEST_F(Conn, TheWebLoginParameterIsTheLoginIDSealedForTheCurrentUID) {
    // Filled beforehand, so the check shows that a call without a login empties the headers and
    // does not leave old ones.
    CString headers = "stale";
    EXPECT_TRUE(mgr.BuildWebLoginRequest(headers, "").IsEmpty()) << "no login entry";
    EXPECT_TRUE(headers.IsEmpty());
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    const CString loginId = GetUserSettingStore()->LoginID();
    const CString body = mgr.BuildWebLoginRequest(headers, "");
    // The body is a single form field. The first 5 characters are its name with the equals sign,
    // so Mid(5) below is the sealed value.
    ASSERT_EQ(body.Left(5), CString("data="));
    EXPECT_NE(headers.Find("X-Vexo-UID: " + CString(kLogin)), -1) << headers.GetString();
    EXPECT_NE(headers.Find("Content-Type: application/x-www-form-urlencoded"), -1);
    CTradeSvcUIDEntry* uid = GetTradeSvcLoginRegistry().FindUID(kService, kLogin);
    ASSERT_NE(uid, nullptr);
    std::string plain;
    // Opening it takes the session key of the UID's entry and the UID itself, so it proves that
    // the value was sealed for the UID named in the header.
    ASSERT_TRUE(crypto::OpenWebSession(uid->m_strAuthKey.GetString(), kLogin, body.Mid(5).GetString(), plain));
    const std::string secret = "&pwd=" + crypto::Base64Encode(loginId.GetString());
    ASSERT_EQ(plain.rfind("time=", 0), 0u) << plain;
    // The plain text is "time=", a time of 14 characters, and then the login ID in Base64 as pwd.
    // The length leaves no room for anything more.
    EXPECT_EQ(plain.size(), std::strlen("time=") + 14 + secret.size()) << plain;
    EXPECT_NE(plain.find(secret), std::string::npos) << plain;
    EXPECT_EQ(std::string(headers.GetString()).find(kPassword), std::string::npos);
}

TEST_F(Conn, TheWebLoginPageCarriesTheLoginAndTheProgramsScheme) {
    struct Case {
        const char* path;
        const char* prefix;   // what the address begins with ("": unchanged)
    };
    const Case cases[] = {
        {"https://web.example.com/Login.aspx", "ohttps/cappac://web.example.com/Login.aspx"},
        {"http://web.example.com/Login.aspx", "ohttp/cappac://web.example.com/Login.aspx"},
        {"web.example.com/Login.aspx", "web.example.com/Login.aspx"},
    };
    CString url = "kept";
    EXPECT_EQ(mgr.GetWebLoginUrl(url), 0) << "no account before the login";
    // A failed call must leave the caller's text alone.
    EXPECT_EQ(url, CString("kept"));
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    EXPECT_EQ(mgr.GetWebLoginUrl(url), 0) << "the configuration names no web login page";
    VTP_ACCOUNT_INFO first{};
    ASSERT_TRUE(mgr.GetServiceObject(0)->GetAccount(0, &first));
    CString suffix;
    // The part added to the address is built from string 47450 with the login's trade ID and the
    // first account's number, the same way for each case.
    suffix.Format(CStrUtil::LoadResourceString(47450).GetString(), CMgrVT::GetTradeIDOfMethod().GetString(),
                  first.tradeId);
    ASSERT_NE(suffix.Find(first.tradeId), -1);
    for (const Case& c : cases) {
        webparams::SetServiceSetup(webparams::SetupWithWebLoginPath(Broker().SetupXml(1, 10), c.path));
        ASSERT_EQ(mgr.GetWebLoginUrl(url), 1) << c.path;
        EXPECT_EQ(url, CString(c.prefix) + suffix) << c.path;
    }
    // The set-up text without a web login page is put back for the rest of the run.
    webparams::SetServiceSetup(Broker().SetupXml(1, 10));
}

TEST_F(Conn, TheTradeServerIsTheServicesOrTheSessionsLast) {
    DataSetApp app;
    // The registry object lives only for the one write, so the value is written before the manager
    // reads it.
    auto write = [](const char* name, const char* value) {
        CQvcRegMgr reg(KEY_WRITE);
        return reg.WriteProfileString("Settings", name, value);
    };
    ASSERT_TRUE(write("LastServer", "qvs.example.com"));
    ASSERT_TRUE(write("LastPath", "qvssvr"));
    CString server, path;
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
    // The last argument tells whether the session's last server may stand in. It is 0 here, so the
    // values must be the service's own.
    ASSERT_EQ(mgr.GetWebServer(0, server, path, 0), 1);
    // The stock server "http://host:port/ts/".
    EXPECT_EQ("http://" + server + "/" + path + "/", CString(Broker().StockServer().c_str()));
    EXPECT_EQ(mgr.GetWebServer(5, server, path, 0), 0) << "no such service and no fallback";
    // Service 5 does not exist, but with the fallback allowed the stored LastServer and LastPath
    // are given.
    ASSERT_EQ(mgr.GetWebServer(5, server, path, 1), 1);
    EXPECT_EQ(server, CString("qvs.example.com"));
    EXPECT_EQ(path, CString("qvssvr"));
    write("LastPath", "");
    // Both parts are needed: with the path empty the fallback fails, even though the server is
    // still stored.
    EXPECT_EQ(mgr.GetWebServer(5, server, path, 1), 0) << "the path is not known";
    write("LastServer", "");
}

TEST(WebLoginParams, AnExtraValueLosesItsTags) {
    ASSERT_TRUE(QVSSetExtra("<Url>https://a.example/x</Url><Empty/><Blank></Blank>"));
    struct Case {
        const char* name;
        int result;
        const char* value;
    };
    const Case cases[] = {
        {"Url", 1, "https://a.example/x"},
        {"Empty", 1, ""},
        {"Blank", 1, ""},
        {"Missing", 0, "unchanged"},
        {"", 0, "unchanged"},
    };
    for (const Case& c : cases) {
        CString value = "unchanged";
        // The content is returned without its tags. An empty element in either spelling is found
        // and gives an empty text, whereas an unknown or empty name gives 0 and leaves the
        // caller's value as it was.
        EXPECT_EQ(CMgrVT::GetExtraValue(c.name, value), c.result) << c.name;
        EXPECT_EQ(value, CString(c.value)) << c.name;
    }
    // The extra values belong to the session, so they are emptied for the tests that follow.
    QVSSetExtra("");
}

} // namespace
