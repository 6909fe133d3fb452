/*
 * Starts simulated broker, notice, query and session servers for each test, logs in, and opens a
 * real main frame whose fill-report bar is ready for use. The broker's store is the shared state:
 * Place writes orders and fills into it, and the notice and query servers are given pointers to
 * it. A test usually picks accounts with Choose, places orders with Place, and lets WaitRows pump
 * messages until the grid has the rows. SetUp's order matters, since later steps use the ports,
 * windows and records of earlier ones, and TearDown closes clients before the servers they talk
 * to.
 */
#pragma once
// The fill-report tests' world: a real main frame on the simulated session,
// message, account-query and broker servers. The session login's account-
// query record names the branch, the message channel and the stock reports'
// message id (kind 1); the query service knows the account's query password.
#include "logged_in_session.h"
#include "app/mainframe/menuconfigservices.h"
#include "app/mainframe/mainframe.h"
#include "app/mainframe/matchreportbarhost.h"
#include "common/menu/menuconfig.h"
#include "app/managers/mgrmsg.h"
#include "app/managers/qvcmgr.h"
#include "common/base/qvcpathmgr.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "kit/xtpcommandbars.h"
#include "pane_test_env.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvnotice/qvnotice.h"
#include "qvquery/torapi.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "sim/exchange.h"
#include "simbroker/broker.h"
#include "simnotice/notice_server.h"
#include "simquery/query_server.h"
#include "simsession/server.h"
#include "stock/stock_books.h"
#include "test_home.h"
#include "trade/fillbar/matchreportbardata.h"
#include "trade/fillbar/matchreportbardlg.h"
#include "trade/fillbar/matchreportbarwnd.h"
#include "trade/fillbar/matchreportgridwnd.h"
#include "win32/afxwin.h"
#include "win32/app.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace fillbar_fixture {

inline const char* kLogin = "S120000001";
// One login has two passwords: this one goes into the broker's user record, while kSessionPassword
// is the one the session server stores and QVSLogin sends.
inline const char* kLoginPassword = "tw-Login-77";
inline const char* kSessionPassword = "Ses-pw-3318";
inline const char* kAccount = "9800001";
inline const char* kBranch = "9800";
inline const char* kQueryPassword = "qp-4417";
inline constexpr int kDate = 20240605;

// -1 means that no answer has come yet. SessionProc overwrites it when the login notification
// arrives, and SetUp waits for that change.
inline long g_loginResult = -1;
inline LRESULT CALLBACK SessionProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Only values up to 255 are taken as a login result; a larger lp goes to DefWindowProc and
    // leaves g_loginResult as it was.
    if (msg == WM_QVS_NOTIFY && wp == QVS_NOTIFY_LOGIN && lp <= 255) {
        g_loginResult = static_cast<long>(lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

class BarApp : public CWinApp {
public:
    BarApp() : CWinApp("FillBarTest") { SetRegistryKey("Velmora\\FillBarTest"); }
};

// A session event of kind 18 ("<state> <service>") as the stock manager relays it.
inline std::string SessionEvent(const char* text) {
    // The kind fills the first four bytes and the text starts at offset 76. The block is
    // zero-filled, which terminates the text, so the text may have at most 435 characters.
    std::string block(512, '\0');
    const int32_t kind = 18;
    std::memcpy(block.data(), &kind, sizeof kind);
    std::memcpy(block.data() + 76, text, std::strlen(text));
    return block;
}

// loggedIn_ is the first member, so it is built before all the others and destroyed after them.
class FillBar : public ::testing::Test {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    // A failed ASSERT leaves SetUp at once and skips the test body, but TearDown still runs.
    // Pointers set late, such as frame, msg and session, can then still be null there.
    void SetUp() override {
        RegisterProgramMenuServices();
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        QVLogInit((home.str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, 0);
        ASSERT_TRUE(notify.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        ASSERT_TRUE(sorvik::test::StartSimQuotes(kDate, kDate, &clock, &sorvik::test::RelayQuoteToStockMgr, nullptr));
        sorvik::test::StartStockMgr(stockMgr, &notify, home.str().c_str());
        ASSERT_NE(stockMgr, nullptr);
        VDPump();

        std::string error;
        sim::BrokerOptions bo;
        bo.dbPath = home.str() + "/books.db";
        broker = std::make_unique<sim::SimBroker>(bo);
        ASSERT_TRUE(broker->Start(&error)) << error;
        ASSERT_TRUE(broker->Store().AddUser(kLogin, kLoginPassword, "張台股"));
        ASSERT_TRUE(broker->Store().AddAccount({kAccount, kLogin, "S", "張台股"}));
        sim::NoticeOptions no;
        // The notice server, and the query server below, keep working on the broker's store, so
        // the broker must be started before them and released after them.
        no.books = &broker->Store();
        no.pollMs = 50;
        notices = std::make_unique<sim::NoticeServer>(no);
        ASSERT_TRUE(notices->Start(&error)) << error;
        sim::QueryOptions qo;
        qo.books = &broker->Store();
        qo.notices = notices.get();
        qo.failDelayMs = 0;
        qo.hashIterations = 1000;
        queries = std::make_unique<sim::QueryServer>(qo);
        ASSERT_TRUE(queries->Start(&error)) << error;
        ASSERT_TRUE(queries->SetQueryPassword(kAccount, kQueryPassword));

        // the session login: its account-query record names the branch, the
        // message channel and the stock reports' message id (kind 1)
        static bool registered = false;
        // A window class can be registered only once per process under a name, and SetUp runs for
        // each test, so the flag skips the later calls.
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = SessionProc;
            wc.lpszClassName = "FillBarSession";
            RegisterClass(&wc);
            registered = true;
        }
        // A message-only window is never shown; it exists to receive the login notification, which
        // needs this thread to pump messages.
        session = CreateWindowEx(0, "FillBarSession", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        simsession::Options so;
        so.dbPath = home.str() + "/session.db";
        so.iterations = 1000;
        sessionServer = std::make_unique<simsession::Server>(so);
        ASSERT_TRUE(sessionServer->Start(&error)) << error;
        simsession::Store& store = sessionServer->GetStore();
        ASSERT_TRUE(store.AddUser(kLogin, kSessionPassword, "張台股"));
        ASSERT_TRUE(store.SetQueryInfo(kLogin, kBranch, kLogin, 3, kAccount));
        // The channel record carries the port the notice server is listening on, so that server
        // has to be running by now. The message manager's connection is looked up below under the
        // same name, TOR.
        ASSERT_TRUE(store.AddQueryChannel(kLogin, "TOR", "127.0.0.1", notices->Port()));
        ASSERT_TRUE(store.AddQueryBranch(kLogin, "TS", 1));
        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
        // Without this reset a result left by an earlier test would end the wait below before the
        // new login has answered.
        g_loginResult = -1;
        ASSERT_TRUE(QVSLogin(session, kLogin, kSessionPassword, sessionServer->Address().c_str(), "qvssvr", "", ""));
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_loginResult != -1; }, 8000));
        ASSERT_EQ(g_loginResult, QVS_RESULT_OK) << QVSLastError().GetString();
        // the stock manager learns the login as the session manager tells it
        const int32_t loggedIn = 0;
        // The pointer to a local variable is valid here because SendMessage returns only after the
        // message is handled; a posted message would read it too late.
        stockMgr->SendMessage(WM_SESSION_NOTIFY, QVS_NOTIFY_LOGIN, reinterpret_cast<LPARAM>(&loggedIn));

        // the program's message manager on the login's channel (its window
        // outlives the test; each test binds the message calls to it again)
        msg = GetMgrMsg();
        int cont = 0;
        ASSERT_EQ(msg->InitPre(&cont), 1);
        ASSERT_EQ(msg->InitPos(nullptr), 1);
        ASSERT_EQ(msg->Connect(1, -1), 1);
        // Connect returns before the channel is up. The connection may not be found at first, so c
        // is tested before its flag is read.
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
            const CMsgConnection* c = msg->FindConnection("TOR");
            return c && c->m_bConnected;
        }, 20000));

        // the account-query service answers through the stock manager's relay
        ASSERT_TRUE(TORInit(nullptr, "", "", ""));
        // Takes the stock manager's window handle, so that window must already exist, and it comes
        // before TORConnect so that the relay is in place first.
        ASSERT_TRUE(qvQueryProxyInit(stockMgr->GetSafeHwnd(), 1, "test", ""));
        ASSERT_TRUE(TORConnect(queries->Host().c_str(), "TDS"));

        fonts.Init();
        // The global font manager is swapped for the fixture's own; the old pointer is kept so
        // that TearDown can put it back.
        previousFonts = g_pFontMgr;
        g_pFontMgr = &fonts;
        // Message boxes are answered with IDOK instead of waiting for a user, and their texts are
        // collected in shown for the tests to check.
        boxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &shown));
        ASSERT_TRUE(GetQvcPathMgr().Init());
        app = std::make_unique<BarApp>();
        ASSERT_TRUE(GetMenuConfig()->Load());
        // An MFC frame window frees itself when its window is destroyed, so it has to come from
        // new, and TearDown calls DestroyWindow without a delete.
        frame = new CMainFrame;
        frame->SetFrameNumber(1);
        ASSERT_TRUE(frame->LoadFrame(2, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
        frame->MoveWindow(0, 0, 1100, 700);
        frame->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        host = frame->GetMatchReportBarHost();
        ASSERT_NE(host, nullptr);
        bar = host->GetBarWnd();
        ASSERT_NE(bar, nullptr);
        // as the frame does once its settings are read
        host->InitBarSettings();
        ASSERT_TRUE(bar->IsReady());
    }

    void TearDown() override {
        // The frame goes first, while the managers and servers it uses still exist; the pump after
        // it handles messages still queued.
        if (frame && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        win32ui::PumpPendingMessages();
        app.reset();
        if (msg) {
            msg->TermPre();
            if (msg->GetSafeHwnd()) msg->DestroyWindow();
        }
        TORDisConnect();
        TORFini();
        VDMsgShutdown();
        // The logout comes before sessionServer is released, so the server is still there to
        // receive it.
        QVSLogout(nullptr);
        QVSPFini();
        QVSFiniData();
        QVSFini();
        if (session) DestroyWindow(session);
        // Users go before what they use: queries points to notices and to the broker's store, and
        // notices points to that store.
        queries.reset();
        notices.reset();
        broker.reset();
        sessionServer.reset();
        boxes.Restore();
        // The global must stop pointing at fonts before fonts is terminated and destroyed with the
        // fixture.
        g_pFontMgr = previousFonts;
        fonts.Term();
        // Cleared only if it still points to this test's manager, and before the delete, so that
        // it is not left dangling.
        if (g_pStockMgr == stockMgr) g_pStockMgr = nullptr;
        delete stockMgr;
        sorvik::test::StopSimQuotes();
        notify.DestroyWindow();
        QVLogFini();
    }

    // The frame's settings with these accounts, applied to the bar.
    void Choose(std::initializer_list<const char*> accounts, int rows = 4) {
        // This is the frame's own settings object, not a copy, so the choice stays in effect until
        // the next call. Accounts are passed without the branch, which is set separately.
        CMatchReportBarData* settings = frame->GetMatchReportBarData();
        CStringArray list;
        for (const char* a : accounts) list.Add(a);
        settings->SetAccounts(list);
        settings->SetBranch(kBranch);
        settings->SetMatchRows(rows);
        host->ApplyBarSettings(settings, FALSE);
    }
    // Writes straight to the broker's store, bypassing the program's order entry. A fill of 0
    // leaves the order open; otherwise that quantity is filled at the order's own price. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    std::string Place(const char* side, const char* price, int fill) {
        sim::stock::OrderRequest r;
        r.account = kAccount;
        r.tt = "0";
        r.ot = "0";
        r.side = side;
        r.stockId = "2330";
        r.quantity = "2";
        r.priceType = "L";
        r.price = price;
        auto placed = sim::stock::PlaceOrder(broker->Store(), r);
        EXPECT_TRUE(placed.Ok()) << placed.message;
        if (fill) EXPECT_TRUE(sim::stock::FillOrder(broker->Store(), placed.order.orderNo, fill, price).Ok());
        return placed.order.orderNo;
    }
    // Counts all rows in the grid, not just new ones: with 2 rows present, waiting for one more
    // report means WaitRows(3). Returns false if they do not appear within 20 seconds.
    bool WaitRows(int rows) {
        return win32ui::PumpMessagesUntil([&] { return bar->GetGrid()->GetRows().GetCount() >= rows; }, 20000);
    }
    // Does nothing unless SORVIK_PICS names a folder. The window is repainted first so that the
    // picture shows its current state.
    void Picture(CWnd& wnd, const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir) return;
        wnd.Invalidate();
        wnd.UpdateWindow();
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(wnd.GetSafeHwnd(), (std::string(dir) + "/" + name).c_str()));
    }

    sorvik::test::TempHome home;
    // 10 * 3600 is ten o'clock in seconds after midnight. The clock is a manual one, so a test
    // decides when time moves on.
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    sorvik::test::TestColorScheme scheme{0};
    CWnd notify;
    CStockMgr* stockMgr = nullptr;
    HWND session = nullptr;
    std::unique_ptr<simsession::Server> sessionServer;
    std::unique_ptr<sim::SimBroker> broker;
    std::unique_ptr<sim::NoticeServer> notices;
    std::unique_ptr<sim::QueryServer> queries;
    MgrMsg* msg = nullptr;
    CFontMgr fonts;
    CFontMgr* previousFonts = nullptr;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes;
    // Destroyed before boxes, whose responder was given its address; TearDown therefore calls
    // Restore while both still exist.
    std::vector<std::string> shown;
    std::unique_ptr<BarApp> app;
    CMainFrame* frame = nullptr;
    CMatchReportBarHost* host = nullptr;
    CMatchReportBarWnd* bar = nullptr;
};

} // namespace fillbar_fixture
