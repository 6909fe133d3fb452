// The stock fill report view of module 8 in a real main frame, on the
// simulated servers: the session login gives the account texts, the panel
// verifies the query password at the account-query server, the report window
// registers the account's stock stream and reads it from its mark as the
// message server pushes the orders placed through the trade path.
#include "trade/acct/acctcompositeview.h"
#include "app/mainframe/menuconfigservices.h"

#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "app/managers/mgrmsg.h"
#include "common/managers/msgsymbol.h"
#include "common/base/qvcpathmgr.h"
#include "app/doc/qvdoc.h"
#include "app/managers/qvcmgr.h"
#include "common/stock/stockmgr.h"
#include "dizi/feespec.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "pane_test_env.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvquery/torapi.h"
#include "qvs/qvsapi.h"
#include "qvtrademsg/vtmsg.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "sim/exchange.h"
#include "simbroker/broker.h"
#include "simnotice/notice_server.h"
#include "simquery/query_server.h"
#include "simsession/server.h"
#include "stock/stock_books.h"
#include "test_home.h"
#include "trade/acct/acctfillrows.h"
#include "trade/acct/acctpaint.h"
#include "trade/acct/acctstats.h"
#include "tshost.h"
#include "win32/afxwin.h"
#include "win32/app.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kLogin = "S120000001";
const char* kLoginPassword = "tw-Login-77";
const char* kSessionPassword = "Ses-pw-3318";
const char* kAccount = "9800001";  // the stock account, also the query id
const char* kQueryPassword = "qry-Pw-42";
constexpr int kDate = 20240605;

// The message manager's part for the test: the service's stream events
// become pushes of a CMsgSymbol to the view; answers and the account-query
// service's notifications go through the stock manager's relay.
HWND g_view = nullptr;
std::vector<int> g_status;
LRESULT CALLBACK RelayProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MSG_NOTIFY) {
        MsgNotifyRecord rec{};
        const int kind = VTMGetNotify(static_cast<UINT>(lp), &rec);
        if (kind == MSGN_STATUS) {
            int status = 0;
            std::memcpy(&status, rec.bytes + 276, 4);
            g_status.push_back(status);
        } else if (kind > 0 && g_view && ::IsWindow(g_view)) {
            const auto* b = reinterpret_cast<const char*>(rec.bytes);
            CMsgSymbol symbol(std::string(b, strnlen(b, 9)).c_str(), std::string(b + 9, strnlen(b + 9, 17)).c_str());
            ::SendMessage(g_view, WM_MSG_NOTIFY, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&symbol));
        }
        return 0;
    }
    if (msg == WM_MSG_DIRECT_NOTIFY || msg == WM_QUERY_NOTIFY) {
        RelayToStockMgr(msg, wp, lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// The quote service's notifications as the quote manager hands them on.
void QuoteRelay(void*, UINT msg, WPARAM kind, LPARAM handle) {
    if (msg != WM_QUOTE_NOTIFY)
        return;
    void* rec = nullptr;
    int code = 0;
    if (VDGetNotify(handle, &rec, &code, kind) && rec)
        RelayToStockMgr(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(rec));
}

long g_loginResult = -1;
LRESULT CALLBACK SessionProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QVS_NOTIFY && wp == QVS_NOTIFY_LOGIN && lp <= 255) {
        g_loginResult = static_cast<long>(lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

class WindowApp : public CWinApp {
public:
    WindowApp() : CWinApp("AcctWindowTest") { SetRegistryKey("Velmora\\AcctWindowTest"); }
};

// Exposes the window's protected steps.
class CMatchTestWnd : public CReportMatchWnd {
public:
    using CReportWindowFrame::InstallArranger;
    using CReportWindowFrame::LoadModel;
};

std::string Caption(CXTPReportRecord* rec, int item) {
    CXTPReportRecordItem* it = rec ? rec->GetItem(item) : nullptr;
    return it ? std::string(it->GetCaption(nullptr).GetString()) : std::string("<none>");
}

class MatchWindow : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProgramMenuServices();
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        QVLogInit((home.str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, 0);
        ASSERT_TRUE(notify.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        ASSERT_TRUE(sorvik::test::StartSimQuotes(kDate, kDate, &clock, &QuoteRelay, nullptr));
        stockMgr = new CStockMgr();
        g_pStockMgr = stockMgr;
        ASSERT_TRUE(stockMgr->CreateNotifyWnd(&notify));
        stockMgr->SetUserDataFolder(home.str().c_str());
        ASSERT_TRUE(stockMgr->Init());
        VDPump();

        // the session login: the account texts of the account-query record
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = SessionProc;
            wc.lpszClassName = "AcctWindowSession";
            RegisterClass(&wc);
            wc.lpfnWndProc = RelayProc;
            wc.lpszClassName = "AcctWindowRelay";
            RegisterClass(&wc);
            registered = true;
        }
        session = CreateWindowEx(0, "AcctWindowSession", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        simsession::Options so;
        so.dbPath = home.str() + "/session.db";
        so.iterations = 1000;
        sessionServer = std::make_unique<simsession::Server>(so);
        std::string error;
        ASSERT_TRUE(sessionServer->Start(&error)) << error;
        simsession::Store& store = sessionServer->GetStore();
        ASSERT_TRUE(store.AddUser(kLogin, kSessionPassword, "張台股"));
        ASSERT_TRUE(store.SetQueryInfo(kLogin, "9A00", kLogin, 3, kAccount));
        ASSERT_TRUE(store.AddQueryBranch(kLogin, "TS", 1));
        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
        g_loginResult = -1;
        ASSERT_TRUE(QVSLogin(session, kLogin, kSessionPassword, sessionServer->Address().c_str(), "qvssvr", "", ""));
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_loginResult != -1; }, 8000));
        ASSERT_EQ(g_loginResult, QVS_RESULT_OK) << QVSLastError().GetString();

        // the broker, its message server and its account-query server
        sim::BrokerOptions bo;
        bo.dbPath = home.str() + "/books.db";
        bo.clock = &brokerClock;
        broker = std::make_unique<sim::SimBroker>(bo);
        ASSERT_TRUE(broker->Start(&error)) << error;
        ASSERT_TRUE(broker->Store().AddUser(kLogin, kLoginPassword, "張台股"));
        ASSERT_TRUE(broker->Store().AddAccount({kAccount, kLogin, "S", "張台股"}));
        sim::NoticeOptions no;
        no.books = &broker->Store();
        no.authKey = "vd-key-1";
        no.pollMs = 50;
        no.verifiedStreamsOnly = true;
        notices = std::make_unique<sim::NoticeServer>(no);
        ASSERT_TRUE(notices->Start(&error)) << error;
        sim::QueryOptions qo;
        qo.books = &broker->Store();
        qo.notices = notices.get();
        qo.pageBase = "http://acct.example/page";
        queries = std::make_unique<sim::QueryServer>(qo);
        ASSERT_TRUE(queries->Start(&error)) << error;
        ASSERT_TRUE(queries->SetQueryPassword(kAccount, kQueryPassword));
        TORSetPageOpener([](const char*, void*) -> BOOL { return TRUE; }, nullptr);

        relay = CreateWindowEx(0, "AcctWindowRelay", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(relay);
        ASSERT_TRUE(VTMInit(relay));
        VDMsgSetAuth("vd-key-1");
        ASSERT_TRUE(TORInit(nullptr, "", "", ""));
        ASSERT_TRUE(qvQueryProxyInit(relay, 1, "test", ""));
        ASSERT_TRUE(TORConnect(queries->Host().c_str(), "TDS"));
        g_status.clear();
        ASSERT_TRUE(VDMsgAddConnectInfo("TOR1", "127.0.0.1", "127.0.0.1", notices->Port()));
        ASSERT_TRUE(VDMsgConnect("TOR1", MSG_CONN_QUERY));
        ASSERT_TRUE(win32ui::PumpMessagesUntil(
            [] { return std::find(g_status.begin(), g_status.end(), MSGS_CONNECTED) != g_status.end(); }, 20000));
        ASSERT_GT(SetupFeeSpec("FeeRate=0.001425,20"), 0);
        ASSERT_GT(SetupTaxSpec("TaxRate=0.003"), 0);

        fonts.Init();
        previousFonts = g_pFontMgr;
        g_pFontMgr = &fonts;
        boxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &shown));
        ASSERT_TRUE(GetQvcPathMgr().Init());
        app = std::make_unique<WindowApp>();
        ASSERT_TRUE(GetMenuConfig()->Load());
        frame = new CMainFrame;
        frame->SetFrameNumber(1);
        ASSERT_TRUE(frame->LoadFrame(2, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
        frame->MoveWindow(0, 0, 1100, 760);
        frame->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
    }

    void TearDown() override {
        g_view = nullptr;
        xtpkit::SetPopupBarResponder(nullptr);
        if (view && ::IsWindow(view->GetSafeHwnd()))
            view->DestroyWindow();  // the view deletes itself
        view = nullptr;
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        win32ui::PumpPendingMessages();
        app.reset();
        SetupFeeSpec("");
        SetupTaxSpec("");
        TORSetPageOpener(nullptr, nullptr);
        TORDisConnect();
        TORFini();
        VDMsgShutdown();
        if (relay)
            DestroyWindow(relay);
        QVSLogout(nullptr);
        QVSPFini();
        QVSFiniData();
        QVSFini();
        if (session)
            DestroyWindow(session);
        queries.reset();
        notices.reset();
        broker.reset();
        sessionServer.reset();
        boxes.Restore();
        g_pFontMgr = previousFonts;
        fonts.Term();
        if (g_pStockMgr == stockMgr)
            g_pStockMgr = nullptr;
        delete stockMgr;
        VDFini();
        VDSetNotifyCallback(nullptr, nullptr);
        VDSetClock(nullptr);
        notify.DestroyWindow();
        QVLogFini();
    }

    std::string Place(const std::string& side, const std::string& qty, const std::string& price) {
        if (!ts.Service()) {
            std::string error;
            EXPECT_TRUE(ts.Load(TSHLD_LIBRARY_PATH, &error)) << error;
            EXPECT_EQ(ts.Service()->Init(broker->SetupXml(1, 10).c_str()), 1);
            ts.Service()->SetProductMask(1 | 2 | 4 | 8);
        }
        RAZTextList account = tshost::MakeAccount(kLogin, kLoginPassword);
        auto r = ts.Request(2, 1, &account, {{kAccount, "0", "0", side, "2330", qty, "L", price, "", "C-1"}});
        EXPECT_EQ(r.outcome, RAZ_OUTCOME_OK) << r.xml.str();
        auto orders = sim::stock::Orders(broker->Store(), {kAccount});
        return orders.empty() ? std::string() : orders.back().orderNo;
    }
    // Two lots bought at two prices, one sold, one cancelled unfilled.
    void PlaceTheDay() {
        buy = Place("1", "2", "580");
        ASSERT_TRUE(sim::stock::FillOrder(broker->Store(), buy, 1000, "575.5").Ok());
        ASSERT_TRUE(sim::stock::FillOrder(broker->Store(), buy, 1000, "580").Ok());
        sell = Place("2", "1", "610");
        ASSERT_TRUE(sim::stock::FillOrder(broker->Store(), sell, 1000, "610").Ok());
        gone = Place("1", "1", "570");
        ASSERT_TRUE(sim::stock::CancelOrder(broker->Store(), {kAccount}, gone, "").Ok());
    }
    static std::string Last5(const std::string& no) { return no.size() > 5 ? no.substr(no.size() - 5) : no; }

    // The view of module 8 as the page document's view lookup makes it.
    CReportView& OpenView() {
        CRuntimeClass* cls = CqvDoc::GetModuleViewClass(8);
        EXPECT_EQ(cls, RUNTIME_CLASS(CReportView));
        view = cls ? dynamic_cast<CReportView*>(cls->CreateObject()) : new CReportView;
        view->SetModuleId(8);
        EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 1060, 680), frame,
                                 4400));
        g_view = view->GetSafeHwnd();
        view->OnInitialUpdate();
        win32ui::PumpPendingMessages();
        return *view;
    }
    // Types the password into the panel and waits for the report.
    bool Verify(CReportView& v) {
        v.GetPasswordPanel().SetQueryId(kAccount);
        v.GetPasswordPanel().GetDlgItem(CQueryPasswordPanel::IDC_PASSWORD_EDIT)->SetWindowText(kQueryPassword);
        v.GetPasswordPanel().SendMessage(WM_COMMAND, CQueryPasswordPanel::IDC_LEFT_BUTTON);
        return win32ui::PumpMessagesUntil([&] { return v.GetReportWindow().IsWindowVisible() != FALSE; }, 10000);
    }
    // Waits until the window's model holds `records` and nothing is asked.
    bool WaitRecords(CReportMatchWnd& w, std::size_t records) {
        return win32ui::PumpMessagesUntil(
            [&] { return w.GetModel().StockRecords.size() >= records && !w.IsQueryOutstanding(); }, 20000);
    }
    CMatchSortRec* SortRow(CReportMatchWnd& w, const std::string& orderNo) {
        CXTPReportRecords* records = w.GetReportControl().GetRecords();
        for (int i = 0; i < records->GetCount(); ++i)
            if (auto* row = dynamic_cast<CMatchSortRec*>(records->GetAt(i)))
                if (row->GetRecord().AuthNo == Last5(orderNo).c_str())
                    return row;
        return nullptr;
    }
    std::vector<std::vector<std::string>> Rows(CReportMatchWnd& w) {
        std::vector<std::vector<std::string>> out;
        CXTPReportRecords* records = w.GetReportControl().GetRecords();
        for (int i = 0; i < records->GetCount(); ++i) {
            std::vector<std::string> cells;
            for (int k = 0; k < records->GetAt(i)->GetItemCount(); ++k)
                cells.push_back(Caption(records->GetAt(i), k));
            out.push_back(cells);
        }
        return out;
    }
    void Picture(CWnd& wnd, const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir)
            return;
        wnd.Invalidate();
        wnd.UpdateWindow();
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(wnd.GetSafeHwnd(), (std::string(dir) + "/" + name).c_str()));
    }
    // Switches the window until it shows `page`, then waits for the re-read.
    bool SwitchTo(CReportMatchWnd& w, int page, std::size_t records) {
        for (int i = 0; i < 6 && w.GetCurrentPage() != page; ++i)
            w.SwitchView();
        win32ui::PumpPendingMessages();
        return w.GetCurrentPage() == page && WaitRecords(w, records);
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    // The broker's day at 07:00, before its market opens: the orders placed
    // rest until the test fills them, whatever the time of the run.
    sim::ManualClock brokerClock{sim::ExchangeMs(sim::DateOfMs(sim::WallClock().NowMs()), 7 * 3600)};
    sorvik::test::TestColorScheme scheme{0};
    CWnd notify;
    CStockMgr* stockMgr = nullptr;
    HWND session = nullptr;
    std::unique_ptr<simsession::Server> sessionServer;
    std::unique_ptr<sim::SimBroker> broker;
    std::unique_ptr<sim::NoticeServer> notices;
    std::unique_ptr<sim::QueryServer> queries;
    tshost::TSHost ts;
    HWND relay = nullptr;
    CFontMgr fonts;
    CFontMgr* previousFonts = nullptr;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes;
    std::vector<std::string> shown;
    std::unique_ptr<WindowApp> app;
    CMainFrame* frame = nullptr;
    CReportView* view = nullptr;
    std::string buy, sell, gone;
};

TEST_F(MatchWindow, OrdersPlacedThroughTheTradePathShowInTheFiveViews) {
    PlaceTheDay();
    frame->SetMatchPage(1);  // an old value: shows the orders view, stored back as 0
    frame->SetMatchColorSet(0);
    CReportView& v = OpenView();
    CReportMatchWnd& w = v.GetReportWindow();
    EXPECT_TRUE(v.GetPasswordPanel().IsWindowVisible());
    EXPECT_FALSE(w.IsWindowVisible());
    ASSERT_TRUE(Verify(v)) << (shown.empty() ? "" : shown.front());
    EXPECT_EQ(frame->GetMatchPage(), 0);
    EXPECT_TRUE(w.IsStreamOpen());
    EXPECT_STREQ(w.GetNoticeQuery().GetMsgId(), "TS");
    EXPECT_STREQ(w.GetNoticeQuery().GetMsgKey(), kAccount);

    // three orders, three fills, one cancel
    ASSERT_TRUE(WaitRecords(w, 7)) << w.GetModel().StockRecords.size();
    EXPECT_EQ(w.GetModel().StockRecords.size(), 7u);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(w.GetReportControl().GetRecords()->GetCount(), 3);
    CMatchSortRec* b = SortRow(w, buy);
    CMatchSortRec* s = SortRow(w, sell);
    CMatchSortRec* c = SortRow(w, gone);
    ASSERT_TRUE(b && s && c);
    EXPECT_EQ(b->GetRecord().Status, 502);
    EXPECT_EQ(s->GetRecord().Status, 502);
    EXPECT_EQ(c->GetRecord().Status, 0);
    EXPECT_EQ(Caption(b, MSC_ASKAMOUNT), "2") << "lots";
    EXPECT_EQ(Caption(b, MSC_BIDPRICE), "575.50");
    EXPECT_EQ(Caption(b, MSC_STATE), CStrUtil::LoadResourceString(50352).GetString());
    EXPECT_EQ(Caption(c, MSC_STATE), " ");
    ASSERT_TRUE(b->HasChildren());
    ASSERT_EQ(b->GetChilds()->GetCount(), 1) << "the second fill as a child row";
    EXPECT_EQ(Caption(b->GetChilds()->GetAt(0), MSC_BIDPRICE), "580.00");
    EXPECT_FALSE(c->HasChildren());
    // live prices: the symbol is in the window's pool and its last price shows
    CStockKey* key = w.GetQuotePool().GetPoolStockKey("2330.TW");
    ASSERT_NE(key, nullptr);
    const QuoteValueText last = GetLastPriceText(key);
    EXPECT_NE(last.Value, QuoteValueText::kMissing) << "the simulated market trades 2330";
    EXPECT_EQ(Caption(b, MSC_PRICE), last.Text.GetString());
    // the market moves on: the quotes reach the rows through the view
    for (int i = 0; i < 5; ++i) {
        clock.Advance(60 * 1000);
        VDPump();
        win32ui::PumpPendingMessages();
    }
    EXPECT_NE(GetLastPriceText(key).Text, last.Text) << "the simulated price moved";
    EXPECT_EQ(Caption(b, MSC_PRICE), GetLastPriceText(key).Text.GetString());
    EXPECT_EQ(Caption(s, MSC_PRICE), GetLastPriceText(key).Text.GetString());

    // fees per fill price and the sell tax
    BSStatisticsData st;
    ASSERT_TRUE(w.GetModel().CalcBSStatistics(st));
    auto fee = [](double amount) { return std::max(20.0, std::trunc(amount * 0.001425)); };
    EXPECT_DOUBLE_EQ(st.FeeByFills, fee(575500) + fee(580000) + fee(610000));
    EXPECT_DOUBLE_EQ(st.TaxByFills, std::trunc(610000 * 0.003));
    Picture(w, "acct_match_view0_dark.png");

    // a repeated push adds no row
    EXPECT_EQ(w.OnStreamPush(MSGN_ROWS, "TS", kAccount), 1);
    ASSERT_TRUE(WaitRecords(w, 7));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(w.GetModel().StockRecords.size(), 7u);
    EXPECT_EQ(w.GetReportControl().GetRecords()->GetCount(), 3);
    EXPECT_EQ(w.OnStreamPush(MSGN_ROWS, "TS", "9800002"), 0) << "another account's stream";
    EXPECT_EQ(w.OnStreamPush(MSGN_STATUS, "TS", kAccount), 0) << "not a data event";

    // view 2: one row per fill
    ASSERT_TRUE(SwitchTo(w, 2, 7));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(w.GetReportControl().GetRecords()->GetCount(), 3);
    // view 3: one row per order, fills merged by price
    ASSERT_TRUE(SwitchTo(w, 3, 7));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(w.GetReportControl().GetRecords()->GetCount(), 3);

    // view 4: fills per order number with buy and sell subtotals
    frame->SetMatchColorSet(1);
    w.SendMessage(WM_REPORT_COLORSET);
    ASSERT_TRUE(SwitchTo(w, 4, 7));
    win32ui::PumpPendingMessages();
    const std::string subtotal = CStrUtil::LoadResourceString(IDS_MATCH_SUBTOTAL).GetString();
    const std::string buyText = CStrUtil::LoadResourceString(IDS_MATCH_SUBTOTAL_BUY).GetString();
    const std::string sellText = CStrUtil::LoadResourceString(IDS_MATCH_SUBTOTAL_SELL).GetString();
    auto rows = Rows(w);
    ASSERT_EQ(rows.size(), 6u) << "two buy prices, one sell, two subtotals, a blank line";
    EXPECT_EQ(rows[0][0], Last5(buy));
    EXPECT_EQ(rows[0][3], "575.50");
    EXPECT_EQ(rows[0][4], "1");
    EXPECT_EQ(rows[0][5], "575,500");
    EXPECT_EQ(rows[0][6], GetLastPriceText(key).Text.GetString()) << "live price";
    EXPECT_EQ(rows[1][3], "580.00");
    EXPECT_EQ(rows[2][0], Last5(sell));
    EXPECT_EQ(rows[3], (std::vector<std::string>{subtotal, buyText, "", "577.7500", "2", "1,155,500", ""}));
    EXPECT_EQ(rows[4], (std::vector<std::string>{subtotal, sellText, "", "610.0000", "1", "610,000", ""}));
    EXPECT_EQ(rows[5], std::vector<std::string>(7, ""));
    Picture(w, "acct_match_view4_light.png");

    // view 5: per symbol and side, across orders
    ASSERT_TRUE(SwitchTo(w, 5, 7));
    win32ui::PumpPendingMessages();
    rows = Rows(w);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[3], (std::vector<std::string>{subtotal, buyText, "577.7500", "2", "1,155,500", ""}));
    EXPECT_EQ(rows[4], (std::vector<std::string>{subtotal, sellText, "610.0000", "1", "610,000", ""}));

    // and round to the orders view
    ASSERT_TRUE(SwitchTo(w, 0, 7));
    EXPECT_EQ(frame->GetMatchPage(), 0);
}

TEST_F(MatchWindow, AFailedAnswerLetsTheNextPushSendAgain) {
    CReportView& v = OpenView();
    CReportMatchWnd& w = v.GetReportWindow();
    ASSERT_TRUE(Verify(v));
    Place("1", "1", "580");
    ASSERT_TRUE(WaitRecords(w, 1));
    notices->CloseMidNextAnswer();
    ASSERT_EQ(w.OnStreamPush(MSGN_ROWS, "TS", kAccount), 1);
    ASSERT_TRUE(w.IsQueryOutstanding());
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return !w.IsQueryOutstanding(); }, 20000))
        << "a failed answer clears the outstanding query";
    EXPECT_EQ(w.GetReportControl().GetRecords()->GetCount(), 1) << "the report keeps what it showed";
    ASSERT_TRUE(win32ui::PumpMessagesUntil(
        [] { return std::find(g_status.begin(), g_status.end(), MSGS_RECONNECTED) != g_status.end(); }, 20000));
    Place("1", "1", "579");
    ASSERT_TRUE(WaitRecords(w, 2)) << "the next push sends again";
    win32ui::PumpPendingMessages();
    EXPECT_EQ(w.GetReportControl().GetRecords()->GetCount(), 2);

    // leaving the login empties the report and forgets the stream
    v.SendMessage(WM_COMMAND, ID_QUERY_LOGOUT);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(w.IsStreamOpen());
    // the query record holds neither the account nor the query id any more
    EXPECT_STREQ(w.GetNoticeQuery().GetMsgId(), "");
    EXPECT_STREQ(w.GetNoticeQuery().GetMsgKey(), "");
    for (const std::int32_t value : w.GetNoticeQuery().GetParam().mark)
        EXPECT_EQ(value, 0);
    EXPECT_EQ(w.GetModel().StockRecords.size(), 0u);
    EXPECT_EQ(w.GetReportControl().GetRecords()->GetCount(), 0);
    EXPECT_EQ(w.OnStreamPush(MSGN_ROWS, "TS", kAccount), 0);
    EXPECT_TRUE(v.GetPasswordPanel().IsWindowVisible());
}

// Nothing posted by hand: the program's message manager takes the service's
// notifications, relays the stream's events to the stock manager, and the
// stock manager to the view and its window.
TEST_F(MatchWindow, TheMessageManagerRelaysTheStreamToTheWindow) {
    g_view = nullptr;   // the test's own relay stays out
    MgrMsg* msg = GetMgrMsg();
    ASSERT_NE(msg, nullptr);
    ASSERT_EQ(msg->InitPos(&notify), 1) << "binds the message service to the manager";
    msg->RegisterNotifyWnd(WM_MSG_NOTIFY, stockMgr->GetSafeHwnd());
    struct Done {
        MgrMsg* msg;
        ~Done() {
            msg->TermPre();   // the streams and listeners go with the test
            msg->DestroyWindow();
        }
    } done{msg};

    PlaceTheDay();
    CReportView& v = OpenView();
    CReportMatchWnd& w = v.GetReportWindow();
    ASSERT_TRUE(Verify(v)) << (shown.empty() ? "" : shown.front());
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 1) << "the window follows the account's stream";
    ASSERT_TRUE(WaitRecords(w, 7)) << w.GetModel().StockRecords.size();
    const CMsgSymbol* symbol = msg->FindMsgSymbol("TS", kAccount);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->m_arrRows.GetSize(), 7) << "one row per order event and fill";

    // a new order reaches the window by the same road
    Place("1", "1", "579");
    ASSERT_TRUE(WaitRecords(w, 8)) << w.GetModel().StockRecords.size();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(w.GetReportControl().GetRecords()->GetCount(), 4);

    // leaving the login releases the stream
    v.SendMessage(WM_COMMAND, ID_QUERY_LOGOUT);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(msg->FindMsgSymbol("TS", kAccount), nullptr);
}

TEST_F(MatchWindow, ColumnMenuAndHeaderSortAreSavedPerViewAndComeBackOnReopen) {
    CReportView& v = OpenView();
    CReportMatchWnd& w = v.GetReportWindow();
    ASSERT_TRUE(Verify(v));
    CAuthMatchReportCtrl& ctrl = w.GetReportControl();
    ASSERT_EQ(ctrl.GetColumns()->GetCount(), MSC_COUNT);

    // hide the note column through the header's column menu
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return static_cast<int>(ID_ACCT_COLUMN_FIRST) + static_cast<int>(MSC_NOTE); });
    XTP_NM_REPORTRECORDITEM menu{};
    menu.hdr.hwndFrom = ctrl.GetSafeHwnd();
    menu.hdr.idFrom = CReportMatchWnd::kControlId;
    menu.hdr.code = static_cast<UINT>(AUTHMATCH_NM_HEADER_RCLICK);
    menu.pColumn = ctrl.GetColumns()->GetAt(MSC_TIME);
    menu.pt = POINT{20, 8};
    w.SendMessage(WM_NOTIFY, CReportMatchWnd::kControlId, reinterpret_cast<LPARAM>(&menu));
    EXPECT_FALSE(ctrl.GetColumns()->GetAt(MSC_NOTE)->IsVisible());
    // sort by symbol through the header: the end of a header click saves
    ApplyLayoutSort(&ctrl, LayoutSort{MSC_ID, 1});
    NMHDR click{ctrl.GetSafeHwnd(), CReportMatchWnd::kControlId, static_cast<UINT>(AUTHMATCH_NM_HEADERCLICK)};
    w.SendMessage(WM_NOTIFY, CReportMatchWnd::kControlId, reinterpret_cast<LPARAM>(&click));
    CString layout;
    ASSERT_TRUE(v.LoadFieldLayout(layout));
    CString record;
    ASSERT_GE(FindLayoutRecord(layout, "CMatchSortDataTime", "/CMatchSortDataTime", record), 0) << layout.GetString();
    const ReportKeyList keys = GetAcctSchema(AcctReportKind::MatchSort).GetColumnKeys();
    EXPECT_EQ(ParseLayoutSort(record, keys), (LayoutSort{MSC_ID, 1}));
    EXPECT_FALSE(ReadLayoutVisibility(record, keys)[MSC_NOTE]);

    // a record of the symbol sort kept beside it is neither read nor changed
    const CString bySymbol = "CMatchSortDataID,TIME,0,NO,0,ID,1,TYPE,1,NOTE,1,ASKPRICE,1,ASKAMOUNT,1,STATE,1,"
                             "BIDPRICE,1,BIDAMOUNT,1,VOLREMAIN,1,PRICE,1,SOURCE,1," +
                             GetLayoutSortLabel() + ",-1_TIME,/CMatchSortDataID;";
    v.SaveFieldLayout(layout + bySymbol);
    // the merged view keeps its own columns
    ASSERT_TRUE(SwitchTo(w, 3, 0));
    EXPECT_EQ(ctrl.GetColumns()->GetCount(), MMC_COUNT);
    for (int i = 0; i < MMC_COUNT; ++i)
        EXPECT_TRUE(ctrl.GetColumns()->GetAt(i)->IsVisible()) << i;

    // reopened, the orders view comes back with its own columns and sort
    v.DestroyWindow();
    view = nullptr;
    win32ui::PumpPendingMessages();
    frame->SetMatchPage(0);
    CReportView& again = OpenView();
    ASSERT_TRUE(again.GetReportWindow().IsWindowVisible()) << "the frame holds the verified login";
    CAuthMatchReportCtrl& c2 = again.GetReportWindow().GetReportControl();
    ASSERT_EQ(c2.GetColumns()->GetCount(), MSC_COUNT);
    EXPECT_FALSE(c2.GetColumns()->GetAt(MSC_NOTE)->IsVisible());
    EXPECT_TRUE(c2.GetColumns()->GetAt(MSC_TIME)->IsVisible()) << "not the symbol sort's record";
    EXPECT_TRUE(c2.GetColumns()->GetAt(MSC_NO)->IsVisible());
    CString after;
    ASSERT_TRUE(again.LoadFieldLayout(after));
    EXPECT_GE(after.Find(bySymbol), 0) << "the symbol sort's record stays as it was";
}

TEST_F(MatchWindow, ARightClickOnTheRowsOpensTheColumnMenuWhereTheMouseIs) {
    CReportView& v = OpenView();
    CReportMatchWnd& w = v.GetReportWindow();
    ASSERT_TRUE(Verify(v));
    win32ui::PumpPendingMessages();
    CAuthMatchReportCtrl& ctrl = w.GetReportControl();
    CRect client;
    ctrl.GetClientRect(&client);
    const CPoint click(client.Width() / 2, client.Height() - 10);
    CPoint screen = click;
    ctrl.ClientToScreen(&screen);
    int shown = 0;
    CRect placed;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* bar) {
        ++shown;
        EXPECT_NE(bar->FindControl(ID_ACCT_COLUMN_FIT), nullptr);
        bar->GetWindowRect(&placed);
        return 0;
    });
    ctrl.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(click.x, click.y));
    xtpkit::SetPopupBarResponder(nullptr);
    ASSERT_EQ(shown, 1);
    EXPECT_LT(std::abs(placed.left - screen.x), 8) << placed.left << " vs " << screen.x;
    // below the point, or above it where the screen ends
    EXPECT_TRUE(std::abs(placed.top - screen.y) < 8 || std::abs(placed.bottom - screen.y) < 8)
        << placed.top << "-" << placed.bottom << " vs " << screen.y;
}

TEST_F(MatchWindow, AFontSizeOfTheViewReachesTheGridAndTheBands) {
    CReportView& v = OpenView();
    CReportMatchWnd& w = v.GetReportWindow();
    ASSERT_TRUE(Verify(v));
    win32ui::PumpPendingMessages();
    auto height = [&] {
        LOGFONT lf{};
        w.GetReportControl().GetPaintManager()->GetTextFont()->GetLogFont(&lf);
        return std::abs(static_cast<int>(lf.lfHeight));
    };
    const int before = height();
    const int titleBefore = w.GetTitleRect().Height();
    for (int i = 0; i < 3; ++i)
        v.SendMessage(WM_COMMAND, ID_REPORT_FONT_LARGER);
    win32ui::PumpPendingMessages();
    EXPECT_GT(height(), before) << "the grid takes the view's larger size";
    EXPECT_GT(w.GetTitleRect().Height(), titleBefore) << "the bands are laid out again for it";
    CRect placed;
    w.GetReportControl().GetWindowRect(&placed);
    w.ScreenToClient(&placed);
    EXPECT_EQ(placed, w.GetControlRect());
}

TEST_F(MatchWindow, TabMovesTheFocusPaneAndTheWheelReachesTheReportBeforeTheLogin) {
    CReportView& v = OpenView();
    EXPECT_TRUE(v.GetPasswordPanel().IsWindowVisible());
    EXPECT_FALSE(v.GetLeftPane().IsWindowVisible());
    const int pane = v.GetFocusPane();
    v.SendMessage(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(v.GetFocusPane(), pane == 1 ? 2 : 1) << "also while the panes are hidden";
    int stored = 0;
    ASSERT_TRUE(v.GetRegistry().Load(CReportViewBase::kSection, "FocusWnd", stored));
    EXPECT_EQ(stored, v.GetFocusPane());
    EXPECT_EQ(v.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 1);
    EXPECT_EQ(v.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0), 1);
    // a push before the login is not the report's: it has no stream yet
    EXPECT_EQ(v.GetReportWindow().OnStreamPush(MSGN_ROWS, "TS", kAccount), 0);
}

// The verified report scrolls one line per wheel turn and by the scroll keys
// the view passes on, the focus staying in the view.
TEST_F(MatchWindow, TheWheelAndTheScrollKeysOfTheViewScrollTheReport) {
    PlaceTheDay();
    CReportView& v = OpenView();
    CReportMatchWnd& w = v.GetReportWindow();
    ASSERT_TRUE(Verify(v)) << (shown.empty() ? "" : shown.front());
    ASSERT_TRUE(WaitRecords(w, 7)) << w.GetModel().StockRecords.size();
    win32ui::PumpPendingMessages();
    // a low view: the report shows fewer rows than it holds
    v.MoveWindow(0, 0, 1060, 150);
    win32ui::PumpPendingMessages();
    CAuthMatchReportCtrl& ctrl = w.GetReportControl();
    ASSERT_GE(ctrl.GetRows()->GetCount(), 3);
    ASSERT_TRUE(ctrl.IsVScrollVisible());
    EXPECT_EQ(ctrl.GetTopRowIndex(), 0);
    EXPECT_EQ(v.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 1);
    EXPECT_EQ(ctrl.GetTopRowIndex(), 1) << "a turn down: one line down";
    v.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(ctrl.GetTopRowIndex(), 0) << "a turn up: one line up";
    v.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(ctrl.GetTopRowIndex(), 1);
    v.SendMessage(WM_KEYDOWN, VK_END, 0);
    const int bottom = ctrl.GetTopRowIndex();
    EXPECT_GT(bottom, 0);
    v.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(ctrl.GetTopRowIndex(), 0);
    v.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_GT(ctrl.GetTopRowIndex(), 0);
    v.SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(ctrl.GetTopRowIndex(), 0);
}

// ---- without the servers ---------------------------------------------------

TEST(MatchWindowRules, ScrollDecisionsKeepTheLastPageAtTheBottom) {
    const struct {
        int page, max, pos;
        bool decided;
        int code, top;
    } cases[] = {
        {10, 49, 40, true, SB_BOTTOM, -1},        // last page shown
        {10, 49, 30, true, SB_THUMBPOSITION, 30}, // the last block not reached
        {10, 49, 31, true, SB_BOTTOM, -1},        // last visible row in the last block
        {10, 49, 0, true, SB_THUMBPOSITION, 0},
        {10, 5, 0, true, SB_BOTTOM, -1},          // one page
        {0, 49, 10, false, 99, 99},               // no page yet: the decision stays
    };
    for (const auto& c : cases) {
        int code = 99, top = 99;
        EXPECT_EQ(CReportWindowFrame::DecideScroll(c.page, c.max, c.pos, code, top), c.decided) << c.pos;
        EXPECT_EQ(code, c.code) << c.page << "/" << c.max << "/" << c.pos;
        EXPECT_EQ(top, c.top) << c.page << "/" << c.max << "/" << c.pos;
    }
}

TEST(MatchWindowRules, PagesCycleThroughTheFiveViews) {
    const struct {
        int page, shown, next;
    } cases[] = {{0, 0, 2}, {1, 0, 2}, {2, 2, 3}, {3, 3, 4}, {4, 4, 5}, {5, 5, 0}, {6, 0, 2}, {-1, 0, 2}, {99, 0, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(CReportMatchWnd::NormalizePage(c.page), c.shown) << c.page;
        EXPECT_EQ(CReportMatchWnd::NextPage(c.page), c.next) << c.page;
    }
}

} // namespace
