// The fill-report bar in a real main frame on the simulated session, message
// and broker servers: the login record names the stock reports' message id,
// the bar subscribes the chosen account through the message manager, and
// the orders and fills placed in the broker's books arrive as rows.
#include "app/mainframe/mainframe.h"
#include "app/mainframe/matchreportbarhost.h"
#include "app/mainframe/menuconfig.h"
#include "app/managers/mgrmsg.h"
#include "app/startup/qvcmgr.h"
#include "app/startup/qvcpathmgr.h"
#include "common/fontmgr.h"
#include "common/stockmgr.h"
#include "info/usersettings.h"
#include "kit/xtpcommandbars.h"
#include "pane_test_env.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvnotice/qvnotice.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "sim/exchange.h"
#include "simbroker/broker.h"
#include "simnotice/notice_server.h"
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

namespace {

const char* kLogin = "S120000001";
const char* kLoginPassword = "tw-Login-77";
const char* kSessionPassword = "Ses-pw-3318";
const char* kAccount = "9800001";
const char* kBranch = "9800";
constexpr int kDate = 20240605;

long g_loginResult = -1;
LRESULT CALLBACK SessionProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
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
std::string SessionEvent(const char* text) {
    std::string block(512, '\0');
    const int32_t kind = 18;
    std::memcpy(block.data(), &kind, sizeof kind);
    std::memcpy(block.data() + 76, text, std::strlen(text));
    return block;
}

class FillBar : public ::testing::Test {
protected:
    void SetUp() override {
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
        no.books = &broker->Store();
        no.pollMs = 50;
        notices = std::make_unique<sim::NoticeServer>(no);
        ASSERT_TRUE(notices->Start(&error)) << error;

        // the session login: its account-query record names the branch, the
        // message channel and the stock reports' message id (kind 1)
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = SessionProc;
            wc.lpszClassName = "FillBarSession";
            RegisterClass(&wc);
            registered = true;
        }
        session = CreateWindowEx(0, "FillBarSession", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        simsession::Options so;
        so.dbPath = home.str() + "/session.db";
        so.iterations = 1000;
        sessionServer = std::make_unique<simsession::Server>(so);
        ASSERT_TRUE(sessionServer->Start(&error)) << error;
        simsession::Store& store = sessionServer->GetStore();
        ASSERT_TRUE(store.AddUser(kLogin, kSessionPassword, "張台股"));
        ASSERT_TRUE(store.SetQueryInfo(kLogin, kBranch, kLogin, 3, kAccount));
        ASSERT_TRUE(store.AddQueryChannel(kLogin, "TOR", "127.0.0.1", notices->Port()));
        ASSERT_TRUE(store.AddQueryBranch(kLogin, "TS", 1));
        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
        g_loginResult = -1;
        ASSERT_TRUE(QVSLogin(session, kLogin, kSessionPassword, sessionServer->Address().c_str(), "qvssvr", "", ""));
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_loginResult != -1; }, 8000));
        ASSERT_EQ(g_loginResult, QVS_RESULT_OK) << QVSLastError().GetString();
        // the stock manager learns the login as the session manager tells it
        const int32_t loggedIn = 0;
        stockMgr->SendMessage(WM_SESSION_NOTIFY, QVS_NOTIFY_LOGIN, reinterpret_cast<LPARAM>(&loggedIn));

        // the program's message manager on the login's channel (its window
        // outlives the test; each test binds the message calls to it again)
        msg = GetMgrMsg();
        int cont = 0;
        ASSERT_EQ(msg->InitPre(&cont), 1);
        ASSERT_EQ(msg->InitPos(nullptr), 1);
        ASSERT_EQ(msg->Connect(1, -1), 1);
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
            const CMsgConnection* c = msg->FindConnection("TOR");
            return c && c->m_bConnected;
        }, 20000));

        fonts.Init();
        previousFonts = g_pFontMgr;
        g_pFontMgr = &fonts;
        boxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &shown));
        ASSERT_TRUE(GetQvcPathMgr().Init());
        app = std::make_unique<BarApp>();
        ASSERT_TRUE(GetMenuConfig()->Load());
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
        if (frame && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        win32ui::PumpPendingMessages();
        app.reset();
        if (msg) {
            msg->TermPre();
            if (msg->GetSafeHwnd()) msg->DestroyWindow();
        }
        VDMsgShutdown();
        QVSLogout(nullptr);
        QVSPFini();
        QVSFiniData();
        QVSFini();
        if (session) DestroyWindow(session);
        notices.reset();
        broker.reset();
        sessionServer.reset();
        boxes.Restore();
        g_pFontMgr = previousFonts;
        fonts.Term();
        if (g_pStockMgr == stockMgr) g_pStockMgr = nullptr;
        delete stockMgr;
        sorvik::test::StopSimQuotes();
        notify.DestroyWindow();
        QVLogFini();
    }

    // The frame's settings with these accounts, applied to the bar.
    void Choose(std::initializer_list<const char*> accounts, int rows = 4) {
        CMatchReportBarData* settings = frame->GetMatchReportBarData();
        CStringArray list;
        for (const char* a : accounts) list.Add(a);
        settings->SetAccounts(list);
        settings->SetBranch(kBranch);
        settings->SetMatchRows(rows);
        host->ApplyBarSettings(settings, FALSE);
    }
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
    bool WaitRows(int rows) {
        return win32ui::PumpMessagesUntil([&] { return bar->GetGrid()->GetRows().GetCount() >= rows; }, 20000);
    }
    void Picture(CWnd& wnd, const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir) return;
        wnd.Invalidate();
        wnd.UpdateWindow();
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(wnd.GetSafeHwnd(), (std::string(dir) + "/" + name).c_str()));
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    sorvik::test::TestColorScheme scheme{0};
    CWnd notify;
    CStockMgr* stockMgr = nullptr;
    HWND session = nullptr;
    std::unique_ptr<simsession::Server> sessionServer;
    std::unique_ptr<sim::SimBroker> broker;
    std::unique_ptr<sim::NoticeServer> notices;
    MgrMsg* msg = nullptr;
    CFontMgr fonts;
    CFontMgr* previousFonts = nullptr;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes;
    std::vector<std::string> shown;
    std::unique_ptr<BarApp> app;
    CMainFrame* frame = nullptr;
    CMatchReportBarHost* host = nullptr;
    CMatchReportBarWnd* bar = nullptr;
};

TEST_F(FillBar, OrdersAndFillsOfTheChosenAccountArriveAsRows) {
    Choose({kAccount});
    ASSERT_EQ(bar->GetMessageIds().GetSize(), 2) << "one per kind";
    EXPECT_STREQ(bar->GetMessageIds()[0].GetString(), "TS");
    EXPECT_TRUE(bar->GetMessageIds()[1].IsEmpty()) << "the login offers no kind 2";
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 1);

    const std::string buy = Place("B", "580", 1000);
    Place("S", "610", 0);
    ASSERT_TRUE(WaitRows(3)) << bar->GetGrid()->GetRows().GetCount();
    const CMatchReportRowStore& rows = bar->GetGrid()->GetRows();
    int orders = 0, fills = 0;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const CMatchReportRow& r = *rows.RowAt(i);
        EXPECT_STREQ(r.accountText.GetString(), kAccount);
        EXPECT_STREQ(r.symbol.GetString(), "2330.TW") << "the code became the program's id";
        EXPECT_FALSE(r.symbolText.IsEmpty());
        if (r.reportClass == 1) ++orders;
        if (r.reportClass == 2) {
            ++fills;
            EXPECT_STREQ(r.sideText.Left(CStrUtil::LoadResourceString(47471).GetLength()).GetString(),
                         CStrUtil::LoadResourceString(47471).GetString());
            EXPECT_STREQ(r.priceText.GetString(), "580.00");
            EXPECT_STREQ(r.orderNo.GetString(), buy.substr(buy.size() - 5).c_str());
        }
    }
    EXPECT_EQ(orders, 2);
    EXPECT_EQ(fills, 1);

    // shown by the frame's switch, for a user with the fill-report right
    CUserSettings* user = GetUserSettingStore();
    const CString rights = user->AppID();
    user->AppID("1,14");
    if (!frame->IsFillBarShown()) frame->SendMessage(WM_COMMAND, ID_MATCHREPORTBAR_SHOW, 0);
    user->AppID(rights.IsEmpty() ? CString(" ") : rights);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(host->IsWindowVisible());
    EXPECT_EQ(host->GetDockedHeight(), 4 * bar->GetRowHeight() + bar->GetHeaderHeight() + 6);
    CRect grid;
    bar->GetGrid()->GetClientRect(&grid);
    EXPECT_GE(bar->GetGrid()->GetVisibleRowCount(), 3);
    Picture(*host, "fillbar.png");
    Picture(*frame, "fillbar-frame.png");
}

TEST_F(FillBar, SettingsChangesFollowTheAccountsAndKinds) {
    Choose({kAccount});
    Place("B", "580", 1000);
    ASSERT_TRUE(WaitRows(2));
    const int before = bar->GetGrid()->GetRows().GetCount();
    // the same accounts and kinds: nothing resubscribed, rows kept
    Choose({kAccount}, 6);
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 1);
    EXPECT_EQ(bar->GetGrid()->GetRows().GetCount(), before);
    EXPECT_EQ(host->GetDockedHeight(), 6 * bar->GetRowHeight() + bar->GetHeaderHeight() + 6) << "the lines changed";
    // one more account: the rows go and the account's reports come again
    Choose({kAccount, "9800002"});
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 1);
    EXPECT_EQ(msg->GetMsgRefCount("TS", "9800002"), 1);
    ASSERT_TRUE(WaitRows(before)) << "refilled from the stream";
    EXPECT_EQ(bar->GetGrid()->GetRows().GetCount(), before);
    // a record of another account is not the bar's
    EXPECT_FALSE(bar->IsReportForBar("TS", "9800003"));
    EXPECT_FALSE(bar->IsReportForBar("TF", kAccount));
    EXPECT_TRUE(bar->IsReportForBar("TS", kAccount));

    // logged out: every account of every kind released
    const std::string out = SessionEvent("0 tshld");
    EXPECT_EQ(bar->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(out.data())), 1);
    EXPECT_EQ(bar->GetMessageIds().GetSize(), 0);
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 0);
    EXPECT_EQ(msg->GetMsgRefCount("TS", "9800002"), 0);
    // logged in again: subscribed again
    const std::string in = SessionEvent("2 tshld");
    EXPECT_EQ(bar->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(in.data())), 1);
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 1);

    // the quote service starting again empties the rows
    bar->SendMessage(WM_QUOTE_NOTIFY, 1, 0);
    EXPECT_EQ(bar->GetGrid()->GetRows().GetCount(), 0);
}

TEST_F(FillBar, ALinkOpensTheAccountsReportScreen) {
    CMatchReportOpenRow row;
    EXPECT_EQ(bar->SendMessage(WM_MATCHREPORT_OPENROW, reinterpret_cast<WPARAM>(&row), WM_MATCHREPORT_OPENROW), FALSE)
        << "a second leg has no account";
    row.account = kAccount;
    row.marketCode = 6;
    EXPECT_EQ(bar->SendMessage(WM_MATCHREPORT_OPENROW, reinterpret_cast<WPARAM>(&row), WM_MATCHREPORT_OPENROW), 0)
        << "no address for futures reports";
    ASSERT_TRUE(frame->HasScreenFrame(0) || frame->CreateScreen(0));
    ASSERT_TRUE(frame->ActivateScreen(0, FALSE, FALSE));
    frame->SetMatchPage(0);
    row.marketCode = 3;
    // (the account screen itself needs the program's application object,
    // which this test does not make: the page opens where the frame is)
    EXPECT_EQ(bar->SendMessage(WM_MATCHREPORT_OPENROW, reinterpret_cast<WPARAM>(&row), WM_MATCHREPORT_OPENROW), TRUE);
    EXPECT_EQ(frame->GetMatchPage(), 1);
}

TEST_F(FillBar, TheSettingsDialogShowsTheChosenAccounts) {
    Choose({kAccount, "1234567"}, 5);
    CMatchReportBarDlg dialog;
    dialog.GetSettings().Assign(*frame->GetMatchReportBarData());
    ASSERT_TRUE(dialog.Create(CMatchReportBarDlg::kTemplate, frame));
    dialog.ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    CListCtrl& list = dialog.GetAccountList();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_STREQ(list.GetItemText(0, 0).GetString(), kAccount);
    EXPECT_EQ(dialog.IsDlgButtonChecked(CMatchReportBarDlg::kKind1Box), BST_CHECKED) << "no kinds stored: both";
    EXPECT_EQ(dialog.IsDlgButtonChecked(CMatchReportBarDlg::kKind2Box), BST_CHECKED);
    EXPECT_FALSE(dialog.GetDlgItem(CMatchReportBarDlg::kDeleteButton)->IsWindowEnabled()) << "nothing selected";
    // an account typed without a password: nothing is sent
    dialog.GetDlgItem(CMatchReportBarDlg::kAccountEdit)->SetWindowText("");
    shown.clear();
    dialog.OnAddAccount();
    EXPECT_FALSE(dialog.IsVerifying());
    EXPECT_EQ(shown.size(), 1u) << "asks for the account";
    // the last item deleted: the one before it is selected
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    dialog.OnDeleteAccount();
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    dialog.GetDlgItem(CMatchReportBarDlg::kAccountEdit)->SetWindowText("123");
    Picture(dialog, "fillbar-settings.png");
    dialog.DestroyWindow();

    // the simplified edition's dialog
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    CMatchReportBarDlg simplified;
    simplified.GetSettings().Assign(*frame->GetMatchReportBarData());
    const BOOL made = simplified.Create(CMatchReportBarDlg::kTemplate, frame);
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    ASSERT_TRUE(made);
    simplified.ShowWindow(SW_SHOW);
    Picture(simplified, "fillbar-settings-cn.png");
    simplified.DestroyWindow();
}

} // namespace
