// The single-report views in a real main frame, on the simulated servers:
// the session login gives the account texts, the panel verifies the query
// password, and each window asks the account-query server for its answers.
// The inventory (module 9) and margin (module 10) windows ask for the
// summaries and their list in one query, read the account's stock stream for
// the totals and follow the live quotes; the futures and options fills
// (module 11) come from the account's futures stream with the futures
// summary, the open interest (module 12) from asynchronous list queries in
// three views, the transaction history (module 13) as one HTML page.
#include "trade/acct/acctqueryviews.h"
#include "trade/acct/acctstats.h"
#include "app/mainframe/menuconfigservices.h"

#include "futures/futures_books.h"

#include "app/doc/qvdoc.h"
#include "app/mainframe/mainframe.h"
#include "common/managers/msgsymbol.h"
#include "common/menu/menuconfig.h"
#include "common/symbol/symbolinput.h"
#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "pane_test_env.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvquery/torapi.h"
#include "qvs/qvsapi.h"
#include "qvstock/stockkey.h"
#include "qvtrademsg/vtmsg.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "sim/exchange.h"
#include "simbroker/broker.h"
#include "simnotice/notice_server.h"
#include "simquery/query_server.h"
#include "simsession/server.h"
#include "stock/stock_books.h"
#include "qvreport/customheader.h"
#include "kit/xtpreportrow.h"
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/app.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kQueryLogin = "S120000002";
const char* kQueryLoginPassword = "tw-Login-78";
const char* kQuerySessionPassword = "Ses-pw-3319";
const char* kQueryAccount = "9800002";  // the stock account, also the query id
const char* kQueryBranch = "9800";      // the broker's branch that keeps it
const char* kQueryWndPassword = "qry-Pw-43";
const char* kFutAccount = "F900002";  // the futures account of the same login
constexpr int kQueryDate = 20240605;

// The message manager's part: stream events become pushes of a CMsgSymbol to
// the view; answers and account-query notifications go through the stock
// manager's relay.
HWND g_queryView = nullptr;
std::vector<int> g_queryStatus;
std::map<std::string, int> g_seen;  // rows of each stream passed on so far
LRESULT CALLBACK QueryRelayProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MSG_NOTIFY) {
        MsgNotifyRecord rec{};
        const int kind = VTMGetNotify(static_cast<UINT>(lp), &rec);
        if (kind == MSGN_STATUS) {
            int status = 0;
            std::memcpy(&status, rec.bytes + 276, 4);
            g_queryStatus.push_back(status);
        } else if (kind > 0 && g_queryView && ::IsWindow(g_queryView)) {
            const auto* b = reinterpret_cast<const char*>(rec.bytes);
            CMsgSymbol symbol(std::string(b, strnlen(b, 9)).c_str(), std::string(b + 9, strnlen(b + 9, 17)).c_str());
            if (kind == MSGN_ROW || kind == MSGN_ROWS) {
                // the stream's new rows, as the message manager passes them on
                // to the stock manager, which hands the tickets ("12" ...) of
                // account-query answers to the service before relaying
                const std::string name = std::string(symbol.m_strMsgID) + "/" + symbol.m_strMsgKey.GetString();
                void* sym = VTGetMsgSymbol(symbol.m_strMsgID, symbol.m_strMsgKey);
                const int last = VTGetMsgSymbolCount(sym);
                const int first = std::min(g_seen[name], last);
                symbol.m_arrRows.SetSize(last);
                for (int row = first + 1; row <= last; ++row) {
                    char* block = nullptr;
                    int size = 0, n = 0;
                    if (!VTGetMsgSymbolData(sym, row, 1, &block, &size, &n))
                        continue;
                    const CString text(block, static_cast<int>(strnlen(block, size)));
                    VTFreeMsgSymbolData(block);
                    symbol.m_arrRows.SetAt(row - 1, text);
                }
                g_seen[name] = last;
                symbol.m_nUpdateStart = first;
                symbol.m_nUpdateCount = last - first;
                VTReleaseMsgSymbol(sym);
            }
            // the stock manager consumes a ticket it hands on and relays the
            // rest to the registered windows, the view among them
            if (kind == MSGN_ROW || kind == MSGN_ROWS) RelayToStockMgr(WM_MSG_NOTIFY, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&symbol));
            else ::SendMessage(g_queryView, WM_MSG_NOTIFY, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&symbol));
        }
        return 0;
    }
    if (msg == WM_MSG_DIRECT_NOTIFY || msg == WM_QUERY_NOTIFY) {
        RelayToStockMgr(msg, wp, lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

void QueryQuoteRelay(void*, UINT msg, WPARAM kind, LPARAM handle) {
    if (msg != WM_QUOTE_NOTIFY)
        return;
    void* rec = nullptr;
    int code = 0;
    if (VDGetNotify(handle, &rec, &code, kind) && rec)
        RelayToStockMgr(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(rec));
}

long g_queryLoginResult = -1;
LRESULT CALLBACK QuerySessionProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QVS_NOTIFY && wp == QVS_NOTIFY_LOGIN && lp <= 255) {
        g_queryLoginResult = static_cast<long>(lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// A main frame that notes the addresses it is asked to open while `record`
// is set, instead of opening them.
class CRecordingFrame : public CMainFrame {
public:
    BOOL ExecuteUrl(LPCSTR pszUrl, int nFlags = 0) override {
        if (!record)
            return CMainFrame::ExecuteUrl(pszUrl, nFlags);
        executed.emplace_back(pszUrl ? pszUrl : "");
        return TRUE;
    }
    bool record = false;
    std::vector<std::string> executed;
};

class QueryWindowApp : public CWinApp {
public:
    QueryWindowApp() : CWinApp("AcctQueryWindowTest") { SetRegistryKey("Velmora\\AcctQueryWindowTest"); }
};

std::string QueryCaption(CXTPReportRecord* rec, int item) {
    CXTPReportRecordItem* it = rec ? rec->GetItem(item) : nullptr;
    return it ? std::string(it->GetCaption(nullptr).GetString()) : std::string("<none>");
}
double Value(CXTPReportRecord* rec, int item) {
    auto* it = rec ? dynamic_cast<CXTPReportRecordItemNumber*>(rec->GetItem(item)) : nullptr;
    return it ? it->GetValue() : -1;
}

class QueryWindows : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProgramMenuServices();
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        QVLogInit((home.str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, 0);
        ASSERT_TRUE(notify.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        ASSERT_TRUE(sorvik::test::StartSimQuotes(kQueryDate, kQueryDate, &clock, &QueryQuoteRelay, nullptr));
        stockMgr = new CStockMgr();
        g_pStockMgr = stockMgr;
        ASSERT_TRUE(stockMgr->CreateNotifyWnd(&notify));
        stockMgr->SetUserDataFolder(home.str().c_str());
        ASSERT_TRUE(stockMgr->Init());
        VDPump();

        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = QuerySessionProc;
            wc.lpszClassName = "AcctQuerySession";
            RegisterClass(&wc);
            wc.lpfnWndProc = QueryRelayProc;
            wc.lpszClassName = "AcctQueryRelay";
            RegisterClass(&wc);
            registered = true;
        }
        session = CreateWindowEx(0, "AcctQuerySession", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        simsession::Options so;
        so.dbPath = home.str() + "/session.db";
        so.iterations = 1000;
        sessionServer = std::make_unique<simsession::Server>(so);
        std::string error;
        ASSERT_TRUE(sessionServer->Start(&error)) << error;
        simsession::Store& store = sessionServer->GetStore();
        ASSERT_TRUE(store.AddUser(kQueryLogin, kQuerySessionPassword, "林融資"));
        // the branch that keeps the stock account: kind 0's account text
        ASSERT_TRUE(store.SetQueryInfo(kQueryLogin, kQueryBranch, kQueryLogin, 3, kQueryAccount));
        ASSERT_TRUE(store.AddQueryBranch(kQueryLogin, "TS", 1));
        ASSERT_TRUE(store.AddQueryBranch(kQueryLogin, "TF", 2));
        ASSERT_TRUE(store.AddQueryBranch(kQueryLogin, "TQ", 3));
        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
        g_queryLoginResult = -1;
        ASSERT_TRUE(QVSLogin(session, kQueryLogin, kQuerySessionPassword, sessionServer->Address().c_str(), "qvssvr", "", ""));
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_queryLoginResult != -1; }, 8000));
        ASSERT_EQ(g_queryLoginResult, QVS_RESULT_OK) << QVSLastError().GetString();

        sim::BrokerOptions bo;
        bo.dbPath = home.str() + "/books.db";
        broker = std::make_unique<sim::SimBroker>(bo);
        ASSERT_TRUE(broker->Start(&error)) << error;
        ASSERT_TRUE(broker->Store().AddUser(kQueryLogin, kQueryLoginPassword, "林融資"));
        ASSERT_TRUE(broker->Store().AddAccount({kQueryAccount, kQueryLogin, "S", "林融資"}));
        ASSERT_TRUE(broker->Store().AddAccount({kFutAccount, kQueryLogin, "F", "林融資"}));
        sim::NoticeOptions no;
        no.books = &broker->Store();
        no.authKey = "vd-key-2";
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
        ASSERT_TRUE(queries->SetQueryPassword(kQueryAccount, kQueryWndPassword));
        TORSetPageOpener([](const char*, void*) -> BOOL { return TRUE; }, nullptr);

        relay = CreateWindowEx(0, "AcctQueryRelay", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(relay);
        ASSERT_TRUE(VTMInit(relay));
        VDMsgSetAuth("vd-key-2");
        ASSERT_TRUE(TORInit(nullptr, "", "", ""));
        ASSERT_TRUE(qvQueryProxyInit(relay, 1, "test", ""));
        ASSERT_TRUE(TORConnect(queries->Host().c_str(), "TDS"));
        g_queryStatus.clear();
        g_seen.clear();
        ASSERT_TRUE(VDMsgAddConnectInfo("TOR1", "127.0.0.1", "127.0.0.1", notices->Port()));
        ASSERT_TRUE(VDMsgConnect("TOR1", MSG_CONN_QUERY));
        ASSERT_TRUE(win32ui::PumpMessagesUntil(
            [] { return std::find(g_queryStatus.begin(), g_queryStatus.end(), MSGS_CONNECTED) != g_queryStatus.end(); }, 20000));
        // the schedules the account-query manager sets up at connect
        ASSERT_GT(SetupFeeSpec("FeeRate=0.001425,20"), 0);
        ASSERT_GT(SetupTaxSpec("TaxRate=0.003"), 0);

        fonts.Init();
        previousFonts = g_pFontMgr;
        g_pFontMgr = &fonts;
        boxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &shown));
        ASSERT_TRUE(GetQvcPathMgr().Init());
        app = std::make_unique<QueryWindowApp>();
        ASSERT_TRUE(GetMenuConfig()->Load());
        QVSSetUserInfo(24, futureFin, "ShowFutureFin");
        frame = new CRecordingFrame;
        frame->SetFrameNumber(1);
        ASSERT_TRUE(frame->LoadFrame(2, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
        frame->MoveWindow(0, 0, 1100, 760);
        frame->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
    }

    void TearDown() override {
        QVSSetUserInfo(24, "", "ShowFutureFin");
        g_queryView = nullptr;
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

    // The view of a module id as the page document's view lookup makes it.
    CReportQueryViewBase& OpenView(int module) {
        CRuntimeClass* cls = CqvDoc::GetModuleViewClass(module);
        EXPECT_TRUE(cls);
        view = cls ? dynamic_cast<CReportQueryViewBase*>(cls->CreateObject()) : nullptr;
        EXPECT_TRUE(view);
        if (!view)
            view = new CReportStoreQueryView;
        view->SetModuleId(module);
        EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 1060, 680), frame,
                                 4400));
        g_queryView = view->GetSafeHwnd();
        view->OnInitialUpdate();
        win32ui::PumpPendingMessages();
        return *view;
    }
    // Types the password into the panel and waits for the first answer.
    bool VerifyAndWait(CReportQueryViewBase& v, int rows) {
        v.GetPasswordPanel().SetQueryId(kQueryAccount);
        v.GetPasswordPanel().GetDlgItem(CQueryPasswordPanel::IDC_PASSWORD_EDIT)->SetWindowText(kQueryWndPassword);
        v.GetPasswordPanel().SendMessage(WM_COMMAND, CQueryPasswordPanel::IDC_LEFT_BUTTON);
        CReportAccountQueryWnd& w = *v.GetAccountWindow();
        return win32ui::PumpMessagesUntil(
            [&] {
                return w.IsWindowVisible() && w.GetQueryHandle() == 0 &&
                       w.GetReportControl().GetRecords()->GetCount() >= rows;
            },
            15000);
    }
    CXTPReportRecord* RowOf(CReportAccountQueryWnd& w, const char* symbol) {
        CXTPReportRecords* records = w.GetReportControl().GetRecords();
        for (int i = 0; i < records->GetCount(); ++i) {
            auto* store = dynamic_cast<CStoreQueryBaseRec*>(records->GetAt(i));
            if (store && store->GetRecord().Symbol == symbol)
                return store;
            auto* fin = dynamic_cast<CFinanceQueryPreRec*>(records->GetAt(i));
            if (fin && fin->GetRecord().Symbol == symbol)
                return fin;
        }
        return nullptr;
    }
    void Paint(CWnd& wnd, const char* name) {
        wnd.Invalidate();
        wnd.UpdateWindow();
        win32ui::PumpPendingMessages();
        const char* dir = std::getenv("SORVIK_PICS");
        if (dir && *dir) {
            EXPECT_TRUE(win32ui::RenderWindowToPng(wnd.GetSafeHwnd(), (std::string(dir) + "/" + name).c_str()));
        }
    }
    // Waits until the window's stock stream answered with at least `records`
    // records; then the day's statistics of the totals band.
    BSStatisticsData WaitStockTotals(CReportAccountQueryWnd& w, std::size_t records) {
        EXPECT_STREQ(w.GetNoticeQuery().GetMsgId(), kQueryBranch) << "account kind 0: the branch code";
        EXPECT_STREQ(w.GetNoticeQuery().GetMsgKey(), kQueryAccount);
        EXPECT_TRUE(win32ui::PumpMessagesUntil(
            [&] { return w.GetModel().StockRecords.size() >= records && !w.IsQueryOutstanding(); }, 20000))
            << w.GetModel().StockRecords.size();
        BSStatisticsData st;
        EXPECT_TRUE(w.GetModel().CalcBSStatistics(st));
        return st;
    }
    // A margin purchase of `lots` of 2330, filled at its reference price.
    void BuyOnMargin(const char* lots) {
        sim::stock::OrderRequest r;
        r.account = kQueryAccount;
        r.tt = "2";
        r.ot = "0";
        r.side = "B";
        r.stockId = "2330";
        r.quantity = lots;
        r.priceType = "L";
        r.price = "580";
        sim::stock::Outcome out = sim::stock::PlaceOrder(broker->Store(), r);
        ASSERT_TRUE(out.Ok()) << out.message;
        ASSERT_TRUE(sim::stock::FillOrder(broker->Store(), out.order.orderNo, std::atoll(lots) * 1000, "580").Ok());
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kQueryDate, 10 * 3600)};
    sorvik::test::TestColorScheme scheme{0};
    CWnd notify;
    CStockMgr* stockMgr = nullptr;
    HWND session = nullptr;
    std::unique_ptr<simsession::Server> sessionServer;
    std::unique_ptr<sim::SimBroker> broker;
    std::unique_ptr<sim::NoticeServer> notices;
    std::unique_ptr<sim::QueryServer> queries;
    HWND relay = nullptr;
    CFontMgr fonts;
    CFontMgr* previousFonts = nullptr;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes;
    std::vector<std::string> shown;
    std::unique_ptr<QueryWindowApp> app;
    CRecordingFrame* frame = nullptr;
    CReportQueryViewBase* view = nullptr;
    const char* futureFin = "";  // the login's "ShowFutureFin" information

    // Types the password into the panel; true once the window shows and
    // `done` holds.
    template <typename Fn>
    bool Verify(CReportQueryViewBase& v, Fn done) {
        v.GetPasswordPanel().SetQueryId(kQueryAccount);
        v.GetPasswordPanel().GetDlgItem(CQueryPasswordPanel::IDC_PASSWORD_EDIT)->SetWindowText(kQueryWndPassword);
        v.GetPasswordPanel().SendMessage(WM_COMMAND, CQueryPasswordPanel::IDC_LEFT_BUTTON);
        return win32ui::PumpMessagesUntil([&] { return v.GetWindow().IsWindowVisible() && done(); }, 20000);
    }
    // A futures order of `lots` TXFF4 at 17400, `filled` of them filled;
    // `offset` "1" closes lots bought before.
    std::string TradeFutures(const char* side, const char* lots, int filled, const char* offset = "0") {
        sim::futures::FuturesBooks books(broker->Store());
        EXPECT_TRUE(books.SetCash(kFutAccount, 100000000));
        sim::futures::FuturesBooks::NewOrder o;
        o.accountId = kFutAccount;
        o.commId = "TXFF4";
        o.side = side;
        o.priceType = "L";
        o.price = "17400";
        o.quantity = lots;
        o.cond = "R";
        o.offset = offset;
        o.orderType = "0";
        sim::futures::Order placed;
        auto out = books.PlaceOrder(o, &placed);
        EXPECT_TRUE(out.ok()) << out.code << " " << out.message;
        if (filled > 0)
            EXPECT_TRUE(books.AddFill(placed.orderNo, filled, 17400).ok());
        return placed.orderNo;
    }
};

// The same frame with the futures summary switched off by the login.
class QueryWindowsNoFutureFin : public QueryWindows {
protected:
    QueryWindowsNoFutureFin() { futureFin = "<ShowFutureFin>0</ShowFutureFin>"; }
};

} // namespace

TEST_F(QueryWindows, MarginPositionsWithTheirRatioAtTheLivePrice) {
    BuyOnMargin("2");
    CReportQueryViewBase& v = OpenView(10);
    ASSERT_TRUE(dynamic_cast<CReportFinanceQueryView*>(&v));
    CReportAccountQueryWnd& w = *v.GetAccountWindow();
    EXPECT_TRUE(v.GetPasswordPanel().IsWindowVisible());
    // the books open with 3000 shares of 2317 on margin; 2330 was bought today
    ASSERT_TRUE(VerifyAndWait(v, 2)) << (shown.empty() ? "" : shown.front());
    EXPECT_STREQ(w.GetQueryRecord().codes, "F031,F040,F023");
    EXPECT_STREQ(w.GetQueryRecord().queryId, kQueryAccount);
    EXPECT_EQ(w.GetQueryRecord().requery, 0);
    ASSERT_EQ(w.GetReportControl().GetRecords()->GetCount(), 2);

    auto* row = dynamic_cast<CFinanceQueryPreRec*>(RowOf(w, "2330"));
    ASSERT_TRUE(row);
    // the symbol cell: the symbol's caption with its id, linked over the whole text
    const std::string caption = QueryCaption(row, FQC_ID);
    EXPECT_EQ(caption, GetSymbolCaption("2330.TW", CString(), TRUE, TRUE).GetString());
    EXPECT_NE(caption.find("(2330"), std::string::npos) << caption;
    ASSERT_EQ(row->GetItem(FQC_ID)->GetHyperlinksCount(), 1);
    EXPECT_EQ(row->GetItem(FQC_ID)->GetHyperlinks()->GetAt(0)->m_nHyperTextLen, static_cast<int>(caption.size()));
    EXPECT_EQ(row->GetItem(FQC_ID)->GetTooltip(), "2330.TW");
    EXPECT_EQ(QueryCaption(row, FQC_TYPE), CStrUtil::LoadResourceString(IDS_FINANCE_KIND_MARGIN).GetString());
    EXPECT_EQ(Value(row, FQC_AMOUNT), 2) << "lots";
    EXPECT_EQ(Value(row, FQC_COLLATERAL), 696000) << "60 % of 1,160,000 financed";
    EXPECT_EQ(Value(row, FQC_GUARANTEE), 464000);
    EXPECT_GT(Value(row, FQC_PREPRESERVERATIO), 100) << "the answer's ratio";
    // the computed ratio follows the quote of the row's symbol
    CStockKey* key = w.GetQuotePool().GetPoolStockKey("2330.TW");
    ASSERT_TRUE(key);
    const double price = key->GetField(48) / std::pow(10.0, key->GetDecimalPt());
    EXPECT_NEAR(Value(row, FQC_PRESERVERATIO), price * 2000 / 696000 * 100, 1e-6);
    EXPECT_EQ(QueryCaption(row, FQC_PRICE), GetLastPriceText(key).Text.GetString());
    for (int i = 0; i < 5; ++i) {
        clock.Advance(60 * 1000);
        VDPump();
        win32ui::PumpPendingMessages();
    }
    const double moved = key->GetField(48) / std::pow(10.0, key->GetDecimalPt());
    EXPECT_NE(moved, price) << "the simulated price moved";
    EXPECT_NEAR(Value(row, FQC_PRESERVERATIO), moved * 2000 / 696000 * 100, 1e-6);
    EXPECT_GT(w.GetBandPainter().GetMaintenanceRatio(), 0) << "the account's ratio over both positions";

    // the totals band: the day's margin buy from the stock stream (the new
    // order and its fill), with its fee
    const BSStatisticsData st = WaitStockTotals(w, 2);
    EXPECT_DOUBLE_EQ(st.BuyByFills, 1160000);
    EXPECT_DOUBLE_EQ(st.BuyByOrders, 1160000);
    EXPECT_DOUBLE_EQ(st.FeeByFills, std::trunc(1160000 * 0.001425));
    EXPECT_DOUBLE_EQ(st.SellByFills, 0);
    EXPECT_DOUBLE_EQ(st.TaxByFills, 0);

    // the account band: the account first, the other seven from the summaries
    Paint(w, "acct_finance_view.png");
    CQuerySummaryBlock& block = w.GetSummaryBlock();
    ASSERT_TRUE(block.HasValues());
    EXPECT_NE(std::string(block.GetValue(0).GetString()).find(kQueryAccount), std::string::npos);
    EXPECT_EQ(block.GetLabel(0), CStrUtil::LoadResourceString(IDS_ACCT_SUMMARY_FIRST));
    EXPECT_EQ(block.GetValue(5), CStrUtil::LoadResourceString(IDS_ACCT_STATUS_NORMAL)) << "status 0 of the F031 answer";

    // a re-query reads everything again, marked as one
    w.SendMessage(WM_REPORT_REQUERY, 0, 0);
    EXPECT_EQ(w.GetQueryRecord().requery, 1);
    ASSERT_TRUE(win32ui::PumpMessagesUntil(
        [&] { return w.GetQueryHandle() == 0 && w.GetReportControl().GetRecords()->GetCount() == 2; }, 15000));
}

// The stock stream of the margin window: a restart of the stream (event 1)
// asks the account query and the stream again; the rows of another stream
// are not the window's; a stream answer rebuilds no row.
TEST_F(QueryWindows, MarginWindowStreamEvents) {
    BuyOnMargin("1");
    CReportQueryViewBase& v = OpenView(10);
    CReportAccountQueryWnd& w = *v.GetAccountWindow();
    ASSERT_TRUE(VerifyAndWait(v, 2));
    const CReportNoticeQuery& notice = w.GetNoticeQuery();
    const std::string id = notice.GetMsgId(), key = notice.GetMsgKey();
    EXPECT_EQ(key, kQueryAccount);
    EXPECT_FALSE(id.empty()) << "the branch code of the account-query login";
    EXPECT_EQ(w.GetQueryRecord().requery, 0);

    EXPECT_EQ(w.OnStreamPush(MSGN_ROWS, id.c_str(), "9800009"), 0) << "another account's stream";
    EXPECT_EQ(w.OnStreamPush(MSGN_STATUS, id.c_str(), key.c_str()), 0) << "not a data event";

    // a stream answer: the rows stay the objects the account answer made
    CXTPReportRecord* first = w.GetReportControl().GetRecords()->GetAt(0);
    EXPECT_EQ(w.OnStreamPush(MSGN_ROWS, id.c_str(), key.c_str()), 1);
    EXPECT_TRUE(w.IsQueryOutstanding());
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return !w.IsQueryOutstanding(); }, 15000));
    ASSERT_EQ(w.GetReportControl().GetRecords()->GetCount(), 2);
    EXPECT_EQ(w.GetReportControl().GetRecords()->GetAt(0), first);
    EXPECT_EQ(w.GetQueryHandle(), 0u) << "no account query was sent";

    // event 1: both asked again, the account query marked as a re-query
    EXPECT_EQ(w.OnStreamPush(MSGN_RESET, id.c_str(), key.c_str()), 1);
    EXPECT_EQ(w.GetQueryRecord().requery, 1);
    EXPECT_NE(w.GetQueryHandle(), 0u);
    EXPECT_TRUE(w.IsQueryOutstanding());
    EXPECT_EQ(w.GetReportControl().GetRecords()->GetCount(), 0) << "emptied until the answer";
    ASSERT_TRUE(win32ui::PumpMessagesUntil(
        [&] { return w.GetQueryHandle() == 0 && w.GetReportControl().GetRecords()->GetCount() == 2; }, 15000));
}

TEST_F(QueryWindows, InventoryPerStockAndCreditKind) {
    BuyOnMargin("1");
    CReportQueryViewBase& v = OpenView(9);
    ASSERT_TRUE(dynamic_cast<CReportStoreQueryView*>(&v));
    CReportAccountQueryWnd& w = *v.GetAccountWindow();
    // the books open with 2330, 1101 and odd lots of 2801 in cash and 2317 on margin
    ASSERT_TRUE(VerifyAndWait(v, 4)) << (shown.empty() ? "" : shown.front());
    EXPECT_STREQ(w.GetQueryRecord().codes, "F031,F040,F011");
    auto* tsmc = dynamic_cast<CStoreQueryBaseRec*>(RowOf(w, "2330"));
    auto* hon = dynamic_cast<CStoreQueryBaseRec*>(RowOf(w, "2317"));
    ASSERT_TRUE(tsmc && hon);
    struct Cell {
        CStoreQueryBaseRec* row;
        int column;
        double value;
    } cells[] = {
        {tsmc, SQC_CASHPRE, 2000},       {tsmc, SQC_CASHREMAINDER, 2000}, {tsmc, SQC_CASHUSABILITY, 2000},
        {tsmc, SQC_AGENTPRE, 1000},      {tsmc, SQC_AGENTREMAINDER, 1000}, {tsmc, SQC_CERTIFICATEPRE, 0},
        {hon, SQC_CASHPRE, 0},           {hon, SQC_AGENTPRE, 3000},         {hon, SQC_EQUEL, 0},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(Value(c.row, c.column), c.value) << c.row->GetRecord().Symbol.GetString() << " " << c.column;
    EXPECT_EQ(QueryCaption(tsmc, SQC_CERTIFICATEPRE), "0") << "a quantity 0 is shown";
    EXPECT_EQ(QueryCaption(hon, SQC_ID), GetSymbolCaption("2317.TW", CString(), TRUE, TRUE).GetString());
    EXPECT_NE(QueryCaption(hon, SQC_ID).find("(2317"), std::string::npos);
    // the live cells come from the symbol's quote
    CStockKey* key = w.GetQuotePool().GetPoolStockKey("2330.TW");
    ASSERT_TRUE(key);
    EXPECT_EQ(QueryCaption(tsmc, SQC_PRICERT), GetLastPriceText(key).Text.GetString());
    EXPECT_EQ(QueryCaption(tsmc, SQC_PRICECHANGERATIO), GetChangeRatioText(key).Text.GetString());
    // the totals band: the day's buy from the stock stream
    const BSStatisticsData st = WaitStockTotals(w, 2);
    EXPECT_DOUBLE_EQ(st.BuyByFills, 580000);
    EXPECT_DOUBLE_EQ(st.FeeByFills, std::trunc(580000 * 0.001425));
    // the two-level header names each quantity column under its credit kind
    auto* header = dynamic_cast<CTreeReportHeader*>(w.GetReportControl().GetReportHeader());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->GetColumnPath(w.GetReportControl().GetColumns()->GetAt(SQC_AGENTPRE)),
              CStrUtil::LoadResourceString(50124) + " - " + CStrUtil::LoadResourceString(50126));
    Paint(w, "acct_store_view.png");
    EXPECT_TRUE(w.GetSummaryBlock().HasValues());

    // an arranger keeps its column layout only in a view of its own report
    CAuthMatchReportCtrl other;
    ASSERT_TRUE(other.Create(WS_CHILD, CRect(0, 0, 300, 100), &w, 9799, nullptr));
    CString before, after;
    v.LoadFieldLayout(before);
    CFinanceQueryPreArranger margin(other, w.GetFontSet());
    ASSERT_TRUE(margin.Init());
    other.GetColumns()->GetAt(FQC_PRICE)->SetVisible(FALSE);
    margin.SaveColumnLayout();
    v.LoadFieldLayout(after);
    EXPECT_EQ(after, before) << "the inventory view holds no margin layout";
    CFXOPTOICollectArranger oi(other, w.GetFontSet());
    ASSERT_TRUE(oi.Init());
    oi.SaveColumnLayout();
    v.LoadFieldLayout(after);
    EXPECT_EQ(after, before);
    CStoreQueryArranger store(other, w.GetFontSet());
    ASSERT_TRUE(store.Init());
    other.GetColumns()->GetAt(SQC_EQUEL)->SetVisible(FALSE);
    store.SaveColumnLayout();
    v.LoadFieldLayout(after);
    EXPECT_NE(std::string(after.GetString()).find("EQUEL,0,"), std::string::npos) << after.GetString();
    other.DestroyWindow();
}

TEST_F(QueryWindows, TheInventoryViewRoutesAnswersByTheLoginAndStepsNoDisplay) {
    BuyOnMargin("1");
    CReportQueryViewBase& v = OpenView(9);
    CReportAccountQueryWnd& w = *v.GetAccountWindow();
    // not verified: an account-query notice goes to the panel, the result is 0
    EXPECT_EQ(v.SendMessage(WM_QUERY_NOTIFY, 0, 0x7fff0001), 0);
    ASSERT_TRUE(VerifyAndWait(v, 4)) << (shown.empty() ? "" : shown.front());
    const int rows = w.GetReportControl().GetRecords()->GetCount();
    // verified: to the window, which knows no such handle; still 0
    EXPECT_EQ(v.SendMessage(WM_QUERY_NOTIFY, 0, 0x7fff0001), 0);
    EXPECT_EQ(w.GetReportControl().GetRecords()->GetCount(), rows);
    // the next-display command asks nothing again in the inventory view
    v.SendMessage(WM_COMMAND, ID_REPORT_SWITCH_VIEW, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(w.GetQueryHandle(), 0u);
    EXPECT_EQ(w.GetQueryRecord().requery, 0);
    EXPECT_EQ(w.GetReportControl().GetRecords()->GetCount(), rows);
    // a font command steps the view's size once; the window follows it
    const int size = v.GetFontSize(), cell = w.GetFontSet().GetSize(0);
    v.SendMessage(WM_COMMAND, ID_REPORT_FONT_SMALLER, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(v.GetFontSize(), size - 1) << "the tick panes pass nothing back";
    EXPECT_LT(w.GetFontSet().GetSize(0), cell) << "the window rebuilds its fonts";
    EXPECT_TRUE(v.GetLeftPane().GetSafeHwnd() && v.GetRightPane().GetSafeHwnd());
    // the tick panes under the report: the report takes the upper half and
    // the panel stays hidden; without them the report takes the whole view
    CRect client, report;
    v.GetClientRect(&client);
    for (const bool panes : {true, false}) {
        v.SendMessage(WM_COMMAND, ID_REPORT_TICK_PANES, 0);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(v.AreTickPanesOn() != FALSE, panes);
        EXPECT_EQ(v.GetLeftPane().IsWindowVisible() != FALSE, panes);
        EXPECT_EQ(v.GetRightPane().IsWindowVisible() != FALSE, panes);
        EXPECT_FALSE(v.GetPasswordPanel().IsWindowVisible());
        EXPECT_TRUE(w.IsWindowVisible());
        w.GetWindowRect(&report);
        EXPECT_EQ(report.Height(), panes ? client.Height() / 2 : client.Height());
        if (panes)
            Paint(v, "acct_store_view_panes.png");
    }
}

// A quote is the window's when the quote pool holds a key of its symbol, even
// without a row of that symbol (no row changes then); without a key it is not.
TEST_F(QueryWindows, TheInventoryTakesQuotesOfItsPoolsKeysOnly) {
    BuyOnMargin("1");
    CReportQueryViewBase& v = OpenView(9);
    CReportAccountQueryWnd& w = *v.GetAccountWindow();
    ASSERT_TRUE(VerifyAndWait(v, 4)) << (shown.empty() ? "" : shown.front());
    auto* tsmc = dynamic_cast<CStoreQueryBaseRec*>(RowOf(w, "2330"));
    ASSERT_TRUE(tsmc);
    const std::string price = QueryCaption(tsmc, SQC_PRICERT);
    w.GetQuotePool().AddPoolStockKey("2301.TW", false, true, true);
    ASSERT_TRUE(w.GetQuotePool().GetPoolStockKey("2301.TW"));
    const int rows = w.GetReportControl().GetRecords()->GetCount();
    char record[64] = {};
    std::memcpy(record, "2301.TW", 7);
    EXPECT_EQ(w.SendMessage(WM_QUOTE_NOTIFY, VDS_QUOTE, reinterpret_cast<LPARAM>(record)), 1);
    EXPECT_EQ(w.GetReportControl().GetRecords()->GetCount(), rows);
    EXPECT_EQ(QueryCaption(tsmc, SQC_PRICERT), price);
    std::memset(record, 0, sizeof record);
    std::memcpy(record, "9999.TW", 7);
    EXPECT_EQ(w.SendMessage(WM_QUOTE_NOTIFY, VDS_QUOTE, reinterpret_cast<LPARAM>(record)), 0);
    std::memset(record, 0, sizeof record);
    std::memcpy(record, "2330.TW", 7);
    EXPECT_EQ(w.SendMessage(WM_QUOTE_NOTIFY, VDS_QUOTE, reinterpret_cast<LPARAM>(record)), 1);
    EXPECT_EQ(w.SendMessage(WM_QUOTE_NOTIFY, 2, reinterpret_cast<LPARAM>(record)), 0) << "not a quote kind";
}

TEST_F(QueryWindows, FuturesOrdersAndFillsWithTheFuturesSummary) {
    const std::string orderNo = TradeFutures("B", "2", 1);
    CReportQueryViewBase& v = OpenView(11);
    auto* fx = dynamic_cast<CReportMatchViewFX*>(&v);
    ASSERT_TRUE(fx);
    CReportMatchFutOptWnd& w = fx->GetFutOptWindow();
    ASSERT_TRUE(Verify(v, [&] {
        return w.GetSummaryHandle() == 0 && w.GetReportControl().GetRecords()->GetCount() >= 1 &&
               w.GetModel().QuerySummary.QueryValue2 != 0;
    })) << (shown.empty() ? "" : shown.front());
    EXPECT_STREQ(w.GetSummaryRecord().codes, "Q011");
    EXPECT_STREQ(w.GetNoticeQuery().GetMsgId(), "TF");
    EXPECT_STREQ(w.GetNoticeQuery().GetMsgKey(), kQueryAccount);
    EXPECT_EQ(w.GetReadyMsgId(), "TQ");
    ASSERT_EQ(w.GetReportControl().GetRecords()->GetCount(), 1);
    auto* row = dynamic_cast<CMatchFutOptQueryRec*>(w.GetReportControl().GetRecords()->GetAt(0));
    ASSERT_TRUE(row);
    EXPECT_NE(orderNo.find(QueryCaption(row, MFC_NO)), std::string::npos) << QueryCaption(row, MFC_NO);
    EXPECT_EQ(QueryCaption(row, MFC_TYPE), CStrUtil::LoadResourceString(37201).GetString());
    EXPECT_EQ(QueryCaption(row, MFC_EQUEL), "ROD");
    EXPECT_EQ(Value(row, MFC_ASKPRICE), 17400);
    EXPECT_EQ(Value(row, MFC_ASKAMOUNT), 2);
    EXPECT_EQ(Value(row, MFC_STATE), ACCT_STATUS_PARTLY);
    EXPECT_EQ(Value(row, MFC_BIDAMOUNT), 1);
    EXPECT_EQ(Value(row, MFC_VOLREMAIN), 1);
    CStockKey* key = w.GetQuotePool().GetPoolStockKey(row->GetSymbolID().GetString());
    ASSERT_TRUE(key) << row->GetSymbolID().GetString();
    EXPECT_EQ(QueryCaption(row, MFC_PRICE), GetLastPriceText(key).Text.GetString());

    // the bands: the account and equity, the six further figures
    const std::vector<CString> account = w.MakeAccountTexts();
    ASSERT_EQ(account.size(), 3u);
    EXPECT_EQ(account[0], CString(w.GetSummaryRecord().branch) + " - " + kQueryAccount);
    const std::vector<CString> totals = w.MakeTotalsTexts();
    ASSERT_EQ(totals.size(), 6u);
    EXPECT_EQ(totals[2].Right(1), "%");
    EXPECT_TRUE(w.GetLinkRect().IsRectEmpty()) << "no link while the summary shows";
    EXPECT_FALSE(w.GetTotalsRect().IsRectEmpty());
    Paint(w, "acct_futopt_view.png");

    // a new fill comes in through the stream; a re-query reads all again
    TradeFutures("B", "1", 1);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return w.GetReportControl().GetRecords()->GetCount() == 2; }, 15000));
    w.SendMessage(WM_REPORT_REQUERY, 0, 0);
    EXPECT_EQ(w.GetSummaryRecord().requery, 1);
    ASSERT_TRUE(win32ui::PumpMessagesUntil(
        [&] { return w.GetSummaryHandle() == 0 && w.GetReportControl().GetRecords()->GetCount() == 2; }, 15000));
}

// The service's failure notice for a query (wParam the failure kind) reaches
// the window through its view: the view says what failed and the window gives
// the handle back, so a late answer for it is not read.
TEST_F(QueryWindows, AFailedFuturesSummaryQueryIsReleasedAndReported) {
    TradeFutures("B", "1", 1);
    CReportQueryViewBase& v = OpenView(11);
    CReportMatchFutOptWnd& w = dynamic_cast<CReportMatchViewFX&>(v).GetFutOptWindow();
    ASSERT_TRUE(Verify(v, [&] { return w.GetSummaryHandle() == 0 && w.GetModel().QuerySummary.QueryValue2 != 0; }))
        << (shown.empty() ? "" : shown.front());
    w.SendMessage(WM_REPORT_REQUERY, 0, 0);
    const DWORD handle = w.GetSummaryHandle();
    ASSERT_NE(handle, 0u);
    shown.clear();
    EXPECT_EQ(v.SendMessage(WM_QUERY_NOTIFY, 1, handle + 1), 0) << "another handle's notice is not the window's";
    EXPECT_EQ(w.GetSummaryHandle(), handle);
    v.SendMessage(WM_QUERY_NOTIFY, 5, handle);
    EXPECT_EQ(w.GetSummaryHandle(), 0u);
    EXPECT_EQ(shown, (std::vector<std::string>{CStrUtil::LoadResourceString(50304).GetString()}));
    // the stream's rows still come back
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return w.GetReportControl().GetRecords()->GetCount() == 1; }, 15000));
    EXPECT_EQ(w.GetModel().QuerySummary.QueryValue2, 0) << "the released answer is not read";
}

TEST_F(QueryWindows, TheFuturesReadinessStreamIgnoresTextsTheQueryServiceRefuses) {
    CReportQueryViewBase& v = OpenView(11);
    auto* fx = dynamic_cast<CReportMatchViewFX*>(&v);
    ASSERT_TRUE(fx);
    CReportMatchFutOptWnd& w = fx->GetFutOptWindow();
    ASSERT_TRUE(Verify(v, [&] { return !w.GetReadyMsgId().IsEmpty(); })) << (shown.empty() ? "" : shown.front());
    struct Case {
        const char* id;
        const char* key;
        const char* last;
        int count;
        WPARAM event;
    };
    const CString readyId = w.GetReadyMsgId(), readyKey = w.GetReadyMsgKey();
    const Case cases[] = {
        {readyId, readyKey, "13ABCDEFGHIJKLMNOP", 1, MSGN_ROW},  // not a readiness text
        {readyId, readyKey, "12ABCDEFGHIJKLMNOP", 1, MSGN_ROWS}, // a ticket the service never gave
        {readyId, readyKey, "", 1, MSGN_ROW},                    // an empty last text
        {readyId, readyKey, "12ABCDEFGHIJKLMNOP", 0, MSGN_ROW},  // no new rows
        {readyId, "OTHERKEY", "12ABCDEFGHIJKLMNOP", 1, MSGN_ROW}, // another stream
    };
    for (const Case& c : cases) {
        CMsgSymbol symbol(c.id, c.key);
        symbol.m_arrRows.Add("12FIRSTTICKETXXXXX");
        symbol.m_arrRows.Add(c.last);
        symbol.m_nUpdateStart = 1;
        symbol.m_nUpdateCount = c.count;
        EXPECT_EQ(w.SendMessage(WM_MSG_NOTIFY, c.event, reinterpret_cast<LPARAM>(&symbol)), 0)
            << c.key << " " << c.last << " " << c.count;
    }
}

// A push of new rows while the stream's query still runs sends nothing more,
// but the stream's key takes the latest mark.
TEST_F(QueryWindows, AFuturesPushWhileItsQueryRunsKeepsTheLatestMark) {
    CReportQueryViewBase& v = OpenView(11);
    auto* fx = dynamic_cast<CReportMatchViewFX*>(&v);
    ASSERT_TRUE(fx);
    CReportMatchFutOptWnd& w = fx->GetFutOptWindow();
    ASSERT_TRUE(Verify(v, [&] { return !w.IsQueryOutstanding() && w.GetNoticeQuery().GetMsgId()[0] != 0; }))
        << (shown.empty() ? "" : shown.front());
    CMsgSymbol symbol(w.GetNoticeQuery().GetMsgId(), w.GetNoticeQuery().GetMsgKey());
    ASSERT_EQ(w.SendMessage(WM_MSG_NOTIFY, MSGN_ROW, reinterpret_cast<LPARAM>(&symbol)), 1);
    ASSERT_TRUE(w.IsQueryOutstanding()) << "the first push asks";
    MsgContinueMark latest;
    latest.Values[0] = 20270101;
    latest.Values[1] = 4242;
    latest.Values[2] = 7;
    w.GetModel().SetMark(latest, 1);
    EXPECT_EQ(w.SendMessage(WM_MSG_NOTIFY, MSGN_ROWS, reinterpret_cast<LPARAM>(&symbol)), 1);
    const MSGParamQuery& key = w.GetNoticeQuery().GetParam();
    EXPECT_EQ(std::memcmp(key.mark, latest.Values, sizeof key.mark), 0) << key.mark[0] << " " << key.mark[1];
}

TEST_F(QueryWindows, TheFuturesFillWindowSetsUpOnlyInTheFuturesFillView) {
    CReportQueryViewBase& v = OpenView(10);
    ASSERT_TRUE(Verify(v, [] { return true; })) << (shown.empty() ? "" : shown.front());
    // the margin view knows the futures accounts too, but does not host the
    // futures fills: a futures fill window in it reads no stream
    CReportMatchFutOptWnd stray;
    ASSERT_TRUE(stray.Create(nullptr, "", WS_CHILD, CRect(0, 0, 600, 400), &v, 9799));
    stray.StartQuery();
    win32ui::PumpPendingMessages();
    EXPECT_STREQ(stray.GetNoticeQuery().GetMsgId(), "");
    EXPECT_EQ(stray.GetSummaryHandle(), 0u);
    EXPECT_EQ(stray.GetReportControl().GetColumns()->GetCount(), 0);
    stray.DestroyWindow();
}

TEST_F(QueryWindows, OpenInterestInThreeViews) {
    TradeFutures("B", "2", 2);
    TradeFutures("S", "1", 1, "1");  // closes one of the two lots
    CReportQueryViewBase& v = OpenView(12);
    auto* oiView = dynamic_cast<CReportFXOPTOI*>(&v);
    ASSERT_TRUE(oiView);
    CReportFXOPTOIWnd& w = oiView->GetOIWindow();
    auto listed = [&] { return w.GetListHandle() == 0 && w.GetSummaryHandle() == 0; };
    ASSERT_TRUE(Verify(v, [&] { return listed() && w.GetReportControl().GetRecords()->GetCount() >= 1; }))
        << (shown.empty() ? "" : shown.front());
    EXPECT_EQ(w.GetViewKind(), 0);
    EXPECT_STREQ(w.GetListRecord().codes, "Q030");
    EXPECT_STREQ(w.GetSummaryRecord().codes, "Q011");
    struct View {
        int kind;
        const char* code;
        int contractColumn, sideColumn;
        const char* picture;
    };
    const View views[] = {{0, "Q030", 1, 2, "acct_fxoi_collect.png"},
                          {1, "Q050", 1, 2, "acct_fxoi_detail.png"},
                          {2, "Q020", 0, 4, "acct_fxoi_offset.png"}};
    for (const View& view : views) {
        SCOPED_TRACE(view.code);
        if (view.kind > 0) {
            v.SendMessage(WM_COMMAND, ID_REPORT_SWITCH_VIEW, 0);
            ASSERT_TRUE(win32ui::PumpMessagesUntil(
                [&] { return listed() && w.GetReportControl().GetRecords()->GetCount() >= 1; }, 15000));
        }
        EXPECT_EQ(w.GetViewKind(), view.kind);
        EXPECT_STREQ(w.GetListRecord().codes, view.code);
        CXTPReportRecord* rec = w.GetReportControl().GetRecords()->GetAt(0);
        CXTPReportRecordItem* contract = rec->GetItem(view.contractColumn);
        ASSERT_TRUE(contract);
        EXPECT_NE(std::string(contract->GetTooltip().GetString()).find("TXFF4"), std::string::npos);
        Paint(w, view.picture);
    }
    // the offset view: the closing fill first with its volume, then the lot it closed
    ASSERT_EQ(w.GetReportControl().GetRecords()->GetCount(), 2);
    CXTPReportRecord* closing = w.GetReportControl().GetRecords()->GetAt(0);
    CXTPReportRecord* opening = w.GetReportControl().GetRecords()->GetAt(1);
    EXPECT_EQ(QueryCaption(closing, 4), CStrUtil::LoadResourceString(37202).GetString());
    EXPECT_EQ(QueryCaption(closing, 6), "1");
    EXPECT_EQ(QueryCaption(opening, 4), CStrUtil::LoadResourceString(37201).GetString());
    EXPECT_EQ(QueryCaption(opening, 6), "") << "the opening lot's row shows no volume";
    // after the third view the first comes again
    v.SendMessage(WM_COMMAND, ID_REPORT_SWITCH_VIEW, 0);
    ASSERT_TRUE(win32ui::PumpMessagesUntil(
        [&] { return listed() && w.GetReportControl().GetRecords()->GetCount() >= 1; }, 15000));
    EXPECT_EQ(w.GetViewKind(), 0);
    CXTPReportRecord* held = w.GetReportControl().GetRecords()->GetAt(0);
    EXPECT_EQ(QueryCaption(held, 2), CStrUtil::LoadResourceString(37201).GetString());
    EXPECT_EQ(QueryCaption(held, 4), "1") << "one lot still open";
    EXPECT_FALSE(w.GetTotalsRect().IsRectEmpty());
}

TEST_F(QueryWindows, AFailedOpenInterestQueryIsReleasedAndReported) {
    TradeFutures("B", "1", 1);
    CReportQueryViewBase& v = OpenView(12);
    CReportFXOPTOIWnd& w = dynamic_cast<CReportFXOPTOI&>(v).GetOIWindow();
    ASSERT_TRUE(Verify(v, [&] { return w.GetListHandle() == 0 && w.GetSummaryHandle() == 0; }))
        << (shown.empty() ? "" : shown.front());
    struct Case { const char* which; WPARAM failure; UINT text; };
    for (const Case& c : {Case{"list", 2, 50308}, Case{"summary", 5, 50304}}) {
        SCOPED_TRACE(c.which);
        w.SendMessage(WM_REPORT_REQUERY, 0, 0);
        const DWORD handle = std::string(c.which) == "list" ? w.GetListHandle() : w.GetSummaryHandle();
        ASSERT_NE(handle, 0u);
        shown.clear();
        EXPECT_EQ(v.SendMessage(WM_QUERY_NOTIFY, c.failure, handle + 1000), 0) << "another handle's notice";
        v.SendMessage(WM_QUERY_NOTIFY, c.failure, handle);
        EXPECT_EQ(std::string(c.which) == "list" ? w.GetListHandle() : w.GetSummaryHandle(), 0u);
        EXPECT_EQ(shown, (std::vector<std::string>{CStrUtil::LoadResourceString(c.text).GetString()}));
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return w.GetListHandle() == 0 && w.GetSummaryHandle() == 0; },
                                               15000));
    }
}

TEST_F(QueryWindows, TheOpenInterestWindowAsksOnlyForItsOwnView) {
    // Not verified, the panel takes the view and the focus stays where it is.
    CReportQueryViewBase& v = OpenView(9);
    CWnd elsewhere;
    ASSERT_TRUE(elsewhere.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 690, 50, 700), frame, 4402));
    elsewhere.SetFocus();
    ASSERT_EQ(::GetFocus(), elsewhere.GetSafeHwnd());
    v.RecalcLayout();
    EXPECT_TRUE(v.GetPasswordPanel().IsWindowVisible());
    EXPECT_EQ(::GetFocus(), elsewhere.GetSafeHwnd()) << "the single-report views leave the focus";
    elsewhere.DestroyWindow();
    ASSERT_TRUE(VerifyAndWait(v, 0)) << (shown.empty() ? "" : shown.front());
    // An open-interest window in another report view sends nothing.
    CReportFXOPTOIWnd stray;
    ASSERT_TRUE(stray.Create(nullptr, "", WS_CHILD, CRect(0, 0, 600, 300), &v, 4401));
    stray.StartQuery();
    EXPECT_EQ(stray.GetListHandle(), 0u);
    EXPECT_EQ(stray.GetSummaryHandle(), 0u);
    EXPECT_STREQ(stray.GetListRecord().codes, "");
    stray.DestroyWindow();
}

TEST_F(QueryWindows, TransactionHistoryPage) {
    BuyOnMargin("1");
    CReportQueryViewBase& v = OpenView(13);
    auto* trans = dynamic_cast<CReportTransQuery*>(&v);
    ASSERT_TRUE(trans);
    CReportQueryTransWnd& w = trans->GetTransWindow();
    ASSERT_TRUE(Verify(v, [&] { return w.GetQueryHandle() == 0 && w.GetBodyText().Find("2330") >= 0; }))
        << (shown.empty() ? "" : shown.front());
    EXPECT_STREQ(w.GetQueryRecord().codes, "Q040");
    EXPECT_EQ(w.GetBodyText().Left(6), "<body>");
    const CString page = w.GetShownDocument();
    EXPECT_EQ(page.Left(12), "<html><head>");
    EXPECT_LT(page.Find("[FONTSIZE_"), 0) << "the head's font sizes are filled in";
    EXPECT_GE(page.Find("2330"), 0);
    EXPECT_FALSE(w.GetTitleRect().IsRectEmpty());
    EXPECT_FALSE(w.GetAccountRect().IsRectEmpty());
    // a larger font rebuilds the page around the same body
    const CString before = w.GetShownDocument();
    v.SendMessage(WM_COMMAND, ID_REPORT_FONT_LARGER, 0);
    win32ui::PumpPendingMessages();
    EXPECT_NE(w.GetShownDocument(), before);
    EXPECT_GE(w.GetShownDocument().Find("2330"), 0);
    Paint(w, "acct_trans_view.png");
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir)
        EXPECT_TRUE(w.GetHtmlCtrl().SaveViewToImage((std::string(dir) + "/acct_trans_page.png").c_str()));

    // The view's page and arrow keys reach the page through the window and
    // scroll it; so does the window's own scroll message with a thumb
    // position. (One test: a second transaction window in this process gets
    // no answer from the simulated service.)
    CString body = "<body><div style=\"width:4000px\">";
    for (int i = 0; i < 300; ++i)
        body.AppendFormat("<p>2330 %d</p>", i);
    const CString answered = w.GetBodyText();
    w.GetHtmlCtrl().m_bodyText = body + "</div></body>";  // far taller and wider than the window
    w.SendMessage(WM_REPORT_COLORSET, 0, 0);                // rebuilds the page around the body
    auto at = [&](const char* axis) {
        CString value;
        w.GetHtmlCtrl().ExecScript(CString("String(Math.round(window.") + axis + "))", &value);
        return std::atoi(value.GetString());
    };
    auto y = [&] { return at("scrollY"); };
    auto x = [&] { return at("scrollX"); };
    auto settle = [](auto done) { win32ui::PumpMessagesUntil(done, 2000); };
    ASSERT_EQ(y(), 0);
    v.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    settle([&] { return y() > 0; });
    const int line = y();
    EXPECT_GT(line, 0) << "down arrow: a line down";
    v.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    settle([&] { return y() > line; });
    const int paged = y();
    EXPECT_GT(paged - line, line) << "page down: more than a line";
    v.SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    settle([&] { return y() < paged; });
    EXPECT_EQ(y(), line) << "page up comes back a page";
    v.SendMessage(WM_KEYDOWN, VK_UP, 0);
    settle([&] { return y() == 0; });
    EXPECT_EQ(y(), 0) << "up arrow: back at the top";
    v.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    settle([&] { return x() > 0; });
    EXPECT_GT(x(), 0) << "right arrow: a line to the right";
    v.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    settle([&] { return x() == 0; });
    EXPECT_EQ(x(), 0) << "left arrow: back at the left edge";
    w.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 200), 0);
    settle([&] { return y() == 200; });
    EXPECT_EQ(y(), 200) << "the thumb position goes to the page";
    w.GetHtmlCtrl().m_bodyText = answered;

    // The service's failure notice (wParam the failure kind) reaches the
    // window through its view: the view says what failed, the handle is
    // given back and the page keeps its body.
    w.SendMessage(WM_REPORT_REQUERY, 0, 0);
    const DWORD handle = w.GetQueryHandle();
    ASSERT_NE(handle, 0u);
    shown.clear();
    EXPECT_EQ(v.SendMessage(WM_QUERY_NOTIFY, 2, handle + 1), 0);
    EXPECT_EQ(w.GetQueryHandle(), handle) << "another handle's notice is not the window's";
    v.SendMessage(WM_QUERY_NOTIFY, 2, handle);
    EXPECT_EQ(w.GetQueryHandle(), 0u);
    EXPECT_EQ(shown, (std::vector<std::string>{CStrUtil::LoadResourceString(50308).GetString()}));
    EXPECT_GE(w.GetBodyText().Find("2330"), 0) << "the page keeps its body";

    // a logout leaves the page as it was, behind the panel
    v.SendMessage(WM_COMMAND, 6490, 0);
    win32ui::PumpPendingMessages();
    EXPECT_GE(w.GetBodyText().Find("2330"), 0);
}

TEST_F(QueryWindowsNoFutureFin, WithoutTheSummaryTheAccountBandLinksToTheHistory) {
    frame->LoadSettings();  // as the frame's first show after the login does
    ASSERT_FALSE(frame->GetShowFutureFin());
    TradeFutures("B", "1", 1);
    CReportQueryViewBase& v = OpenView(11);
    CReportMatchFutOptWnd& w = dynamic_cast<CReportMatchViewFX&>(v).GetFutOptWindow();
    ASSERT_TRUE(Verify(v, [&] { return w.GetReportControl().GetRecords()->GetCount() >= 1; }));
    EXPECT_EQ(w.GetSummaryHandle(), 0u) << "no summary query";
    EXPECT_EQ(w.MakeAccountTexts().size(), 1u);
    EXPECT_TRUE(w.GetTotalsRect().IsRectEmpty());
    ASSERT_FALSE(w.GetLinkRect().IsRectEmpty());
    EXPECT_EQ(w.GetLinkRect().right, w.GetAccountRect().right + w.GetLinkRect().Width());
    EXPECT_EQ(w.GetLinkAddress(), CString("module://13?") + kQueryAccount);
    Paint(w, "acct_futopt_link.png");
    // the link underlines while the mouse is over it
    const CPoint at = w.GetLinkRect().CenterPoint();
    w.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(w.IsLinkHover());
    w.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(w.GetLinkRect().left - 5, at.y));
    EXPECT_FALSE(w.IsLinkHover());
    // a click beside the link opens nothing; a click or a double click on it
    // opens the account's transaction history
    frame->record = true;
    w.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(w.GetLinkRect().left - 5, at.y));
    EXPECT_TRUE(frame->executed.empty());
    w.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
    w.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(at.x, at.y));
    const std::string address = std::string("module://13?") + kQueryAccount;
    EXPECT_EQ(frame->executed, (std::vector<std::string>{address, address}));
    frame->record = false;
}

// Texts and layouts that need no servers.
TEST(FutOptReportParts, FlagsTitlesAndPageTexts) {
    struct Flag {
        const char* text;
        bool current, want;
    } flags[] = {{"", true, true},   {"", false, false}, {"<ShowFutureFin>1</ShowFutureFin>", false, true},
                 {"<ShowFutureFin>0</ShowFutureFin>", true, false}, {" 1 ", false, true}, {"yes", true, false}};
    for (const Flag& f : flags)
        EXPECT_EQ(CMainFrame::ParseShowFutureFin(f.text, f.current), f.want) << f.text;

    const char whole[4] = {'a', 'b', ' ', 'c'};
    EXPECT_EQ(CReportQueryTransWnd::BodyFromRecords(whole, sizeof whole), "ab c") << "no NUL: taken whole";
    const char cut[6] = {'x', 'y', ' ', '\0', 'z', 'z'};
    EXPECT_EQ(CReportQueryTransWnd::BodyFromRecords(cut, sizeof cut), "xy") << "up to the NUL, right-trimmed";
}

// The title line's gap: eight spaces while everything fits, then only the
// room left, down to none; the page text keeps its own place.
TEST(FutOptReportParts, TheTitleGapShrinksToTheRoomLeft) {
    win32ui::EnsureTestApplication();
    CWnd canvas;
    ASSERT_TRUE(canvas.CreateEx(0, nullptr, "canvas", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 60, nullptr, nullptr));
    CClientDC dc(&canvas);
    const CString title = "Title", note = "Note", page = "1/1";
    const int space = std::max(1, static_cast<int>(dc.GetTextExtent(" ").cx));
    const int texts = dc.GetTextExtent(title).cx + dc.GetTextExtent(note).cx + dc.GetTextExtent(page).cx;
    const struct {
        int width;
        int spaces;
    } cases[] = {{texts + 20 * space, 8}, {texts + 8 * space, 8}, {texts + 3 * space, 3},
                 {texts + space - 1, 0}, {texts, 0}, {texts / 2, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CReportFutOptFrame::MakeTitleText(&dc, title, note, page, c.width), title + CString(' ', c.spaces) + note)
            << c.width;
    canvas.DestroyWindow();
}

// The totals' colours: the fill window keeps its two ratios in the figures'
// colour when they are negative, the open-interest window gives every
// negative figure the negative colour; the ratios keep their sign, two
// decimals and the percent sign.
TEST(FutOptReportParts, NegativeTotalsTakeEachWindowsNegativeColour) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    CReportMatchFutOptWnd fills;
    CReportFXOPTOIWnd oi;
    for (CReportFutOptFrame* w : {static_cast<CReportFutOptFrame*>(&fills), static_cast<CReportFutOptFrame*>(&oi)}) {
        ReportQuerySummary& s = w->GetModel().QuerySummary;
        s.QueryValue1 = -1200;   // cell 0
        s.QueryValue7 = -1;      // cell 1
        s.QueryValue6 = -12.346; // cell 2, a ratio
        s.QueryValue5 = -0.5;    // cell 3, a ratio
        s.QueryValue4 = -3;      // cell 4
        s.QueryValue3 = -4000;   // cell 5
        const bool all = w == &oi;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(w->IsTotalNegative(i), all || (i != 2 && i != 3)) << (all ? "open interest " : "fills ") << i;
        const std::vector<CString> texts = w->MakeTotalsTexts();
        ASSERT_EQ(texts.size(), 6u);
        EXPECT_EQ(texts[0], "-1,200");
        EXPECT_EQ(texts[2], "-12.35%") << texts[2].GetString();
        EXPECT_EQ(texts[3], "-0.50%") << texts[3].GetString();
        EXPECT_EQ(texts[5], "-4,000");
        s.QueryValue1 = 0;
        s.QueryValue6 = 7.5;
        EXPECT_FALSE(w->IsTotalNegative(0)) << "0 is not negative";
        EXPECT_FALSE(w->IsTotalNegative(2));
        EXPECT_EQ(w->MakeTotalsTexts()[2], "7.50%");
    }
}

TEST(FutOptReportParts, TwoLegOrdersGetALegRowAndAlternatingFills) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    AuthMatchData rec;
    rec.Market = ACCT_MARKET_FUTSPREAD;
    rec.Symbol = "TXFF4";
    rec.Leg2Symbol = "TXFG4";
    rec.Side = 'B';
    rec.Leg1Side = 'B';
    rec.Qty = 2;
    rec.FilledQty = 1;
    rec.Status = ACCT_STATUS_PARTLY;
    rec.Condition = 4;
    rec.PriceType = 4;
    for (int i = 0; i < 3; ++i) {
        AuthMatchData sub;
        sub.FillPrice = 100 + i;
        sub.FilledQty = 1;
        sub.Leg1Side = i % 2 == 0 ? 'S' : 'B';
        rec.SubLines.push_back(sub);
    }
    auto colors = std::make_shared<CMatchColorSet>();
    CMatchFutOptQueryRec row(rec, nullptr, nullptr, colors);
    EXPECT_EQ(QueryCaption(&row, MFC_EQUEL), "") << "no condition";
    EXPECT_EQ(QueryCaption(&row, MFC_ASKPRICE), CStrUtil::LoadResourceString(IDS_FUTOPT_MARKET_PRICE).GetString());
    EXPECT_EQ(Value(&row, MFC_ASKPRICE), 0);
    // (2 - (1 + 3) / 2) lots left: the fills of both legs count half
    EXPECT_EQ(Value(&row, MFC_VOLREMAIN), 0);
    CXTPReportRecords* children = row.GetChilds();
    ASSERT_TRUE(children);
    ASSERT_EQ(children->GetCount(), 3);
    EXPECT_EQ(QueryCaption(children->GetAt(0), MFC_ID), "TXFG4") << "the second leg";
    EXPECT_EQ(QueryCaption(children->GetAt(0), MFC_TYPE), CStrUtil::LoadResourceString(37202).GetString());
    EXPECT_EQ(Value(children->GetAt(0), MFC_BIDPRICE), 100);
    EXPECT_EQ(Value(children->GetAt(1), MFC_BIDPRICE), 101);
    EXPECT_EQ(Value(children->GetAt(2), MFC_BIDPRICE), 102);
    EXPECT_EQ(QueryCaption(children->GetAt(1), MFC_ID), "") << "fill rows show only the fill";
    for (int c : {0, 1, 3})
        EXPECT_EQ(CMatchFutOptQueryRec::GetConditionText(c).IsEmpty(), false) << c;
    EXPECT_TRUE(CMatchFutOptQueryRec::GetConditionText(4).IsEmpty());

    AuthMatchData none = rec;
    none.SubLines.clear();
    CMatchFutOptQueryRec bare(none, nullptr, nullptr, colors);
    EXPECT_EQ(bare.GetChilds() ? bare.GetChilds()->GetCount() : 0, 0) << "a spread without fills has no child rows";
}

TEST(FutOptReportParts, RowColoursFollowTheSideTheStatusAndTheLegOfEachChild) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    auto colors = std::make_shared<CMatchColorSet>(1);
    CXTPReportRow paintRow;  // any row will do for the text colours
    struct Case {
        int side, status;
        int sideStateId, statusId, sideId;
    };
    const Case cases[] = {
        {'B', 500, 181, 34, 36}, {'B', 501, 183, 35, 36}, {'B', 502, 183, 35, 36}, {'S', 500, 182, 34, 37},
        {'S', 502, 184, 35, 37}, {'S', 0, 1, 34, 37},     {'N', 501, 1, 35, 1},    {'B', 7, 1, 1, 36},
    };
    for (const Case& c : cases) {
        AuthMatchData rec;
        rec.Market = ACCT_MARKET_FUTURES;
        rec.Symbol = "TXFF4";
        rec.Side = c.side;
        rec.Status = c.status;
        rec.Price = 17000;
        rec.Qty = 1;
        AuthMatchData sub;
        sub.FillPrice = 17001;
        sub.FilledQty = 1;
        rec.SubLines.push_back(sub);
        CMatchFutOptQueryRec row(rec, nullptr, nullptr, colors);
        auto text = [&](CXTPReportRecord* r, int i) {
            auto* own = static_cast<CMatchFutOptQueryRec*>(r);
            return own->GetItemTextColor(own->GetItem(i), &paintRow, RGB(1, 2, 3));
        };
        const int expected[MFC_COUNT] = {178, 179, 180, c.sideStateId, c.sideStateId, 189, c.sideStateId,
                                         194, c.statusId, c.sideId, 199, 194, 1, 1};
        for (int i = 0; i < MFC_COUNT; ++i)
            EXPECT_EQ(text(&row, i), colors->GetColor(expected[i])) << c.side << " " << c.status << " column " << i;
        // a fill row of a single-leg order colours by the order's side
        ASSERT_TRUE(row.GetChilds() && row.GetChilds()->GetCount() == 1);
        EXPECT_EQ(text(row.GetChilds()->GetAt(0), MFC_BIDPRICE), colors->GetColor(c.sideId));
        // no quote: no limit marks
        EXPECT_EQ(row.GetItemBkColor(row.GetItem(MFC_ASKPRICE), RGB(7, 7, 7)), RGB(7, 7, 7));
        EXPECT_EQ(row.GetItemBkColor(row.GetItem(MFC_PRICE), RGB(7, 7, 7)), RGB(7, 7, 7));
    }

    // a spread colours its parent by the first leg's side and each child by
    // the side of the sub-line at the child's position
    AuthMatchData spread;
    spread.Market = ACCT_MARKET_FUTSPREAD;
    spread.Symbol = "TXFF4";
    spread.Leg2Symbol = "TXFG4";
    spread.Side = 'S';
    spread.Leg1Side = 'B';
    spread.Status = ACCT_STATUS_PENDING;
    spread.Qty = 1;
    for (int side : {int('S'), int('B'), int('S'), 0}) {
        AuthMatchData sub;
        sub.FillPrice = 10;
        sub.FilledQty = 1;
        sub.Leg1Side = side;
        spread.SubLines.push_back(sub);
    }
    CMatchFutOptQueryRec parent(spread, nullptr, nullptr, colors);
    auto bidColour = [&](CXTPReportRecord* r) {
        auto* own = static_cast<CMatchFutOptQueryRec*>(r);
        return own->GetItemTextColor(own->GetItem(MFC_BIDPRICE), &paintRow, RGB(1, 2, 3));
    };
    EXPECT_EQ(bidColour(&parent), colors->GetColor(36));
    EXPECT_EQ(parent.GetItemTextColor(parent.GetItem(MFC_TYPE), &paintRow, 0), colors->GetColor(181));
    ASSERT_EQ(parent.GetChilds()->GetCount(), 4);
    EXPECT_EQ(bidColour(parent.GetChilds()->GetAt(0)), colors->GetColor(37)) << "the second leg, sub-line 0";
    EXPECT_EQ(bidColour(parent.GetChilds()->GetAt(1)), colors->GetColor(36));
    EXPECT_EQ(bidColour(parent.GetChilds()->GetAt(2)), colors->GetColor(37));
    EXPECT_EQ(bidColour(parent.GetChilds()->GetAt(3)), colors->GetColor(1))
        << "a fill without a side takes the plain colour, not the first leg's";
    EXPECT_EQ(parent.GetRowBkColor(TRUE), colors->GetColor(176));
    EXPECT_EQ(parent.GetRowBkColor(FALSE), colors->GetColor(177));
}

namespace {

// An answer of the account-query service as the windows read it: items by
// code, each with its balance date and records.
struct FakeItem : ITORTDFItem {
    std::string code;
    int date = 0;
    std::vector<unsigned char> records;
    std::uint16_t length = 0;
    const char* GetCode() override { return code.c_str(); }
    int GetReserved() override { return 0; }
    std::uint16_t GetHeaderLength() override { return 0; }
    std::uint16_t GetRecordLength() override { return length; }
    int GetRecordCount() override { return length ? static_cast<int>(records.size() / length) : 0; }
    int GetBalanceDate() override { return date; }
    BOOL ReadHeader(void*, int) override { return FALSE; }
    BOOL ReadRecords(void* buffer) override {
        std::memcpy(buffer, records.data(), records.size());
        return TRUE;
    }
};
struct FakeAnswer : ITORTDF {
    std::vector<FakeItem> items;
    int GetStatus() override { return 6; }
    int GetItemCount() override { return static_cast<int>(items.size()); }
    BOOL GetItem(const char* code, ITORTDFItem** item) override {
        for (FakeItem& i : items)
            if (i.code == code) {
                *item = &i;
                return TRUE;
            }
        return FALSE;
    }
};

} // namespace

// The inventory's balance date is the inventory answer's own (it decides
// whether today's orders count); the margin window takes every answer's.
TEST(AccountQueryAnswers, OnlyTheInventoryAnswerDatesTheInventory) {
    win32ui::EnsureTestApplication();
    FakeAnswer noInventory;
    noInventory.items = {FakeItem{}, FakeItem{}, FakeItem{}};
    noInventory.items[0].code = "F031";
    noInventory.items[0].date = 20240103;
    noInventory.items[1].code = "F040";
    noInventory.items[1].date = 20240103;
    noInventory.items[2].code = "Q999";  // the third code is not answered
    CReportStoreQueryWnd store;
    store.ReadAnswer(&noInventory);
    EXPECT_EQ(store.GetModel().BalanceDate, 0) << "no F011 item: no date";
    CReportFinanceQueryWnd finance;
    finance.ReadAnswer(&noInventory);
    EXPECT_EQ(finance.GetModel().BalanceDate, CReportRecordModel::MakeTime(20240103, 0));

    FakeAnswer dated = noInventory;
    dated.items[2].code = "F011";
    dated.items[2].date = 20240102;
    dated.items[2].length = 20;
    dated.items[2].records.assign(20, 0);
    std::memcpy(dated.items[2].records.data() + 2, "2330  ", 6);
    const std::int32_t qty = 3000;
    std::memcpy(dated.items[2].records.data() + 8, &qty, sizeof qty);
    store.ReadAnswer(&dated);
    EXPECT_EQ(store.GetModel().BalanceDate, CReportRecordModel::MakeTime(20240102, 0));
    ASSERT_EQ(store.GetModel().InventoryItems.size(), 1u);
    EXPECT_EQ(store.GetModel().InventoryItems[0]->Cash.Pre, 3000);
}

// The inventory reads the items of its three codes only (a margin list in
// the same answer is left out), and an inventory item without records
// empties the lines of the previous answer.
TEST(AccountQueryAnswers, TheInventoryReadsOnlyItsCodesAndAnEmptyInventoryEmptiesItsLines) {
    win32ui::EnsureTestApplication();
    FakeAnswer answer;
    answer.items = {FakeItem{}, FakeItem{}, FakeItem{}, FakeItem{}};
    const char* codes[] = {"F031", "F040", "F011", "F023"};
    for (std::size_t i = 0; i < answer.items.size(); ++i) {
        answer.items[i].code = codes[i];
        answer.items[i].date = 20240102;
    }
    for (std::size_t i = 2; i < answer.items.size(); ++i) {
        FakeItem& list = answer.items[i];
        list.length = 20;
        list.records.assign(20, 0);
        std::memcpy(list.records.data() + 2, "2330  ", 6);
        const std::int32_t qty = 3000;
        std::memcpy(list.records.data() + 8, &qty, sizeof qty);
    }
    CReportStoreQueryWnd store;
    store.ReadAnswer(&answer);
    ASSERT_EQ(store.GetModel().InventoryItems.size(), 1u);
    EXPECT_TRUE(store.GetModel().FinanceDetails.empty()) << "F023 is not one of the inventory's codes";

    answer.items[2].records.clear();
    store.ReadAnswer(&answer);
    EXPECT_TRUE(store.GetModel().InventoryItems.empty()) << "no inventory records: no lines";
    EXPECT_EQ(store.GetModel().BalanceDate, CReportRecordModel::MakeTime(20240102, 0));
}
