// Orders started from quotes in a main frame, on the simulated exchange (TXO)
// and the simulated broker (the real libtshld.so through the proxy and the
// deal manager): a T-quote cell fills the current trade pane's order entry,
// a multi-leg list reaches the trade page's multi-order view filled and
// unsent, and only the customer's send places its legs. The password
// dialog lists the customer's further logins that the trading service knows.
#include "logged_in_session.h"
#include "pages/view/qvview.h"
#include "app/mainframe/menuconfigservices.h"
#include "app/framemgr/framemgr.h"
#include "trade/connection/changepwddlg.h"
#include "trade/connection/tradesettingdlg.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "app/mainframe/tradepaneswitch.h"
#include "app/managers/mgralert.h"
#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "info/usersettings.h"
#include "app/startup/sorvikapp.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtppropexchange.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/view/panewnd.h"
#include "pages/records/panerecord.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionorder.h"
#include "panes/option/optionpanewnd.h"
#include "panes/quotelist/quotegridwnd.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "panes/quotelist/quotepanewnd.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlogfile.h"
#include "qvlog/qvlogmgr.h"
#include "qvreport/qvreport.h"
#include "qvstock/qvstock.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradebar.h"
#include "qvtradeproxy/tradeproxy.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "broker_env.h"
#include "scoped_responder.h"
#include "sim/exchange.h"
#include "simbroker/broker.h"
#include "simbroker/webpages.h"
#include "sqlite/sqlite.h"
#include "futures/futures_books.h"
#include "stock/stock_books.h"
#include "pane_test_env.h"
#include "test_home.h"
#include "trade/connection/accountmgr.h"
#include "trade/connection/mgrvt2.h"
#include "win32/monitor.h"
#include "win32/process.h"
#include "win32/sync.h"
#include "trade/connection/tradesvcloginreg.h"
#include "trade/orderentry/datview.h"
#include "trade/views/tradegroupdoc.h"
#include "trade/orderentry/tradepanemanager.h"
#include "trade/connection/tradepanes.h"
#include "trade/quick/viewbrvtradem.h"
#include "trade/views/tradeviewmsgs.h"
#include "trade/quick/viewtradem.h"
#include "trade/mini/minitradebase.h"
#include "trade/mini/minitradedlg.h"
#include "trade/connection/webtradewnd.h"
#include "trade/connection/tradeconncmds.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/connection/menuhandlers.h"
#include "trade/reports/tradereportcore.h"
#include "trade/reports/tradereportdlg.h"
#include "web/htmlmessagewnd.h"
#include "qvtradeview/viewbase.h"
#include "win32/msgbox.h"
#include "win32/timeutil.h"
#include "web/htmlview.h"
#include "web/websettings.h"
#include "win32/wndtest.h"
#include "common/symbol/symbolcombo.h"
#include "common/symbol/symbolhistory.h"
#include "keyboard.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kDate = sorvik::test::kSimDate;
const char* kService = sorvik::test::kTradeService;
const char* kStockAccount = "9800051";
const char* kFutAccount = "F900051";

class OrderTestApp : public CSorvikApp {
public:
    OrderTestApp() {
        SetRegistryKey("Velmora\\TradeOrderTest");
        m_pszProfileName = "SORVIKTEST";
    }
};

// The broker, the trade library and the quote layer, once for all tests: the
// quote service on the simulated exchange driven by a test clock that the
// program's clock follows, its notifications relayed to the stock manager.
class TradeOrderEnv : public sorvik::test::BrokerEnv {
public:
    TradeOrderEnv()
        : BrokerEnv({
              .login = "D123456781",
              .password = "order-Pw-5518",
              .customer = "林選擇",
              .accounts = {{kStockAccount, "S"}, {kFutAccount, "F"}},
              .marketMs = sim::ExchangeMs(kDate, 10 * 3600),   // the broker's market lists the quotes' contracts
          }) {}
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};

protected:
    void StartQuotes() override {
        sorvik::res::InstallResourceLoaders();
        win32::Clock::SetTestTime(clock.NowMs() * 1000);
        ASSERT_TRUE(sorvik::test::StartSimQuotes(kDate, kDate, &clock, &sorvik::test::RelayQuoteToStockMgr, nullptr));
    }
    void StopQuotes() override {
        sorvik::test::StopSimQuotes();
        win32::Clock::ClearTestTime();
    }
};

TradeOrderEnv* g_env = sorvik::test::AddBrokerEnv<TradeOrderEnv>();

std::vector<sim::futures::Order> FuturesBook() {
    sim::futures::FuturesBooks books(g_env->broker->Store());
    return books.Orders(kFutAccount, "", "");
}

// A main frame made the way the program makes them, with an option T-quote
// pane of TXO on it.
class TradeOrder : public ::testing::Test {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    void SetUp() override {
        RegisterProgramMenuServices();
        app = std::make_unique<OrderTestApp>();
        GetMenuConfig()->Load();
        auto answer = [this](const auto& e) {
            boxes.push_back(e.text);
            return (e.type & MB_YESNO) == MB_YESNO ? IDYES : IDOK;
        };
        winBoxes.Install(win32ui::SetMessageBoxResponder, answer);
        qvBoxes.Install(qvSetMessageResponder, answer);
        fm = new CFrameMgr;
        ASSERT_TRUE(fm->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        fmHwnd = fm->m_hWnd;
        app->m_pMainWnd = fm;
        // The quote manager's window lives apart: the frame manager goes
        // with its last frame.
        stockHost = std::make_unique<CWnd>();
        ASSERT_TRUE(stockHost->CreateEx(0, nullptr, "StockHost", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        stocks = new CStockMgr;
        g_pStockMgr = stocks;
        ASSERT_TRUE(stocks->CreateNotifyWnd(stockHost.get()));
        stocks->SetUserDataFolder(g_env->home->str().c_str());
        ASSERT_TRUE(stocks->Init());
        GetMgrVD()->SetConnState(2);
        ASSERT_TRUE(fm->CreateMainFrames(1, 0));
        frame = fm->GetMainFrame(0);
        ASSERT_NE(frame, nullptr);
        win32ui::PumpPendingMessages();
        manager = frame->GetTradePaneManager();
        ASSERT_NE(manager, nullptr) << "the frame has trade panes with the trade library";
        ASSERT_EQ(manager->GetActiveTSID(), kService);
    }
    void TearDown() override {
        if (paneFrame && paneFrame->GetSafeHwnd()) paneFrame->DestroyWindow();
        paneFrame = nullptr;
        records.clear();
        delete record;
        record = nullptr;
        if (::IsWindow(fmHwnd)) {
            fm->SetClosing(TRUE);
            std::vector<HWND> frames;
            for (int i = 0; i < fm->GetMainFrameCount(); ++i) frames.push_back(fm->GetMainFrame(i)->m_hWnd);
            for (HWND h : frames)
                if (::IsWindow(h)) ::SendMessage(h, WM_CLOSE, 0, 0);
        }
        win32ui::PumpPendingMessages();
        // The frame manager takes the stock manager with it when it goes.
        if (::IsWindow(fmHwnd)) ::DestroyWindow(fmHwnd);
        if (g_pStockMgr == stocks && stocks) {
            g_pStockMgr = nullptr;
            stocks->Fini();
            delete stocks;
        }
        stocks = nullptr;
        if (stockHost && stockHost->GetSafeHwnd()) stockHost->DestroyWindow();
        stockHost.reset();
        win32ui::PumpPendingMessages();
        // The frame manager was the application's main window: its end asks
        // the thread to quit, as at the program's end. The next test starts
        // without that quit, which would end its first loop (a drop-down's).
        MSG quit;
        while (::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        GetMgrVD()->SetConnState(5);
        app->m_pMainWnd = nullptr;
        GetMenuConfig()->Clear();
        app.reset();
    }

    COptionPaneWnd* MakeOptionPane(std::initializer_list<UINT> fields = {49u, 50u, 48u}) {
        record = new CPaneRecord;
        record->SetModeNo(6);
        auto* data = new COptionModeData;
        data->SetInit(1);
        data->SetSymbolID("TXO");
        data->m_showArbitrage = 1;
        data->m_showType = 1;
        CUIntArray titles;
        for (UINT id : fields) titles.Add(id);
        data->SetTitleID(titles);
        data->Normalize();
        record->AddModeData(data, 6);
        records.push_back(record);
        paneFrame = new CPaneFrame;
        if (!paneFrame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 1100, 600),
                                 frame, 1, &records)) {
            ADD_FAILURE() << "the pane frame was not created";
            return nullptr;
        }
        pane = dynamic_cast<COptionPaneWnd*>(paneFrame->GetPaneWnd(0));
        if (!pane) return nullptr;
        if (!pane->IsReady()) pane->InitialUpdate();
        pane->SetSubscribed(TRUE);
        pane->MoveWindow(0, 0, 1100, 600, TRUE);
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(1100, 600));
        for (int s = 0; s < 20; ++s) {
            g_env->clock.Advance(1000);
            win32::Clock::Advance(1000000);
            VDPump();
        }
        win32ui::PumpPendingMessages();
        return pane;
    }

    // A quote-list pane on the frame listing the first symbol group of the
    // exchange (code, name, last, bid and ask).
    CQuotePaneWnd* MakeQuotePane() {
        RODIvuviRer* titles = g_pStockMgr->GetTitleMgr();
        if (!titles || !titles->AddNewTitle("UQ", "Quote list", 5, "1,2,48,49,50")) {
            ADD_FAILURE() << "no title list";
            return nullptr;
        }
        record = new CPaneRecord;
        record->SetModeNo(4);
        auto* data = new CQuoteModeData;
        data->SetInit(1);
        void* groups = nullptr;
        int groupCount = 0;
        if (!VDFindSymbolGroup(1, "", nullptr, &groups, &groupCount) || groupCount < 1) {
            VDFree(groups);
            ADD_FAILURE() << "no symbol group";
            return nullptr;
        }
        char groupId[18] = {};
        std::memcpy(groupId, static_cast<const char*>(groups) + 2, 17);
        VDFree(groups);
        CListID list;
        if (!list.ConvertFromGroupID(groupId)) {
            ADD_FAILURE() << "no list of group " << groupId;
            return nullptr;
        }
        data->SetListID(list);
        data->SetTitleListID("UQ");
        data->SetRow(1);
        data->SetColumn(1);
        data->SetFontSize(14);
        data->Normalize();
        record->AddModeData(data, 4);
        records.push_back(record);
        paneFrame = new CPaneFrame;
        if (!paneFrame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 700, 300),
                                 frame, 1, &records)) {
            ADD_FAILURE() << "the pane frame was not created";
            return nullptr;
        }
        auto* quotes = dynamic_cast<CQuotePaneWnd*>(paneFrame->GetPaneWnd(0));
        if (!quotes) return nullptr;
        if (!quotes->IsReady()) quotes->InitialUpdate();
        quotes->SetSubscribed(TRUE);
        quotes->MoveWindow(0, 0, 700, 300, TRUE);
        quotes->SendMessage(WM_SIZE, 0, MAKELPARAM(700, 300));
        for (int s = 0; s < 5; ++s) {
            g_env->clock.Advance(1000);
            win32::Clock::Advance(1000000);
            VDPump();
        }
        win32ui::PumpPendingMessages();
        return quotes;
    }

    // The first visible row whose call is quoted on both sides.
    int QuotedCallRow(CStockKey** key) {
        for (int v = 0; v < pane->GetVisibleRowCount(); ++v) {
            COptContract* c = pane->GetContract(pane->GetTopRow() + v, TRUE);
            CStockKey* k = c && !c->IsPlaceholder() ? pane->GetContractPool().GetPoolStockKey(c->szSymbolID) : nullptr;
            if (!k) continue;
            CString bid, ask;
            k->GetFieldString(49, bid, 0);
            k->GetFieldString(50, ask, 0);
            if (bid != "--" && ask != "--" && !bid.IsEmpty() && !ask.IsEmpty()) {
                *key = k;
                return v;
            }
        }
        return -1;
    }

    int Position(BOOL callSide, UINT field) {
        COptionQuoteGridWnd& grid = pane->GetGrid(callSide);
        for (int p = 0; p < grid.GetColumnCount(); ++p)
            if (grid.GetColumnID(p) == field) return p;
        return -1;
    }

    // The layout names the program's multi-order view as the futures and
    // options group's batch tab.
    void UseMultiOrderView() {
        CTradePanes* panes = CTradePanes::Of(frame, TRUE);
        ASSERT_NE(panes, nullptr);
        CTradePaneContext* store = panes->Find(-1);
        ASSERT_NE(store, nullptr);
        if (!store->IsLoaded()) {
            ASSERT_TRUE(store->LoadAppProp());
        }
        auto group = CTradeGroupDoc::Load(store, 501);
        ASSERT_NE(group, nullptr);
        const auto [groupId, tab] = group->targets[CTradeGroupDoc::OrderBucket];
        ASSERT_EQ(groupId, 501);
        store->SetLoading(TRUE);
        CXTPPropExchangeEnumeratorPtr groups(store->GetEnumerator("GroupDoc"));
        POSITION pos = groups->GetPosition(0, TRUE);
        while (pos) {
            std::unique_ptr<CXTPPropExchange> g(groups->GetNext(pos));
            DWORD id = 0;
            PX_DWord(g.get(), "ID", id, 0);
            if (id != 501) continue;
            g->SetLoading(FALSE);
            std::unique_ptr<CXTPPropExchange> view(g->GetSection(CTradeGroupDoc::ViewElementName(tab)));
            view->SetLoading(FALSE);
            if (auto* node = dynamic_cast<CXTPPropExchangeXMLNode*>(view.get())) node->SetCompactMode(TRUE);
            CString cls = "CViewTradeM";
            PX_String(view.get(), "Class", cls);
            return;
        }
        FAIL() << "no group 501";
    }

    // Three legs of a conversion on the 17500 strike of June 2024 (the
    // contracts the simulated broker lists): buy the call, sell the put, sell
    // the month's futures; unsent, at market.
    std::unique_ptr<COrderLegList> ConversionLegs() {
        const char* ids[] = {"TXO17500F4.TF", "TXO17500R4.TF", "TXFF4.TF"};
        const char sides[] = {'B', 'S', 'S'};
        futuresId = ids[2];
        auto legs = std::make_unique<COrderLegList>();
        for (int i = 0; i < 3; ++i) {
            CStockKey* key = nullptr;
            if (!g_pStockMgr->NewStockKey(ids[i], &key, 1) || !key) return nullptr;
            key->UpdateQuote();
            legs->push_back(std::make_unique<COrder>());
            const BOOL ok = optionorder::FillOrderLeg(key, sides[i], 1, "", *legs->back());
            delete key;
            if (!ok) return nullptr;
        }
        return legs;
    }

    CDatView* TradePage() { return dynamic_cast<CDatView*>(frame->GetTradeView()); }

    void Picture(CWnd* wnd, const char* name) {
        const char* folder = std::getenv("SORVIK_PICTURES");
        if (!folder || !*folder || !wnd) return;
        std::filesystem::create_directories(folder);
        wnd->UpdateWindow();
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(wnd->m_hWnd, (std::string(folder) + "/" + name + ".png").c_str()));
    }

    sorvik::test::TestColorScheme scheme;
    std::unique_ptr<OrderTestApp> app;
    std::vector<std::string> boxes;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> winBoxes;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
    CFrameMgr* fm = nullptr;
    HWND fmHwnd = nullptr;
    std::unique_ptr<CWnd> stockHost;
    CStockMgr* stocks = nullptr;
    CMainFrame* frame = nullptr;
    CTradePaneManager* manager = nullptr;
    CPaneFrame* paneFrame = nullptr;
    CPaneRecord* record = nullptr;
    CPaneRecordList records;
    COptionPaneWnd* pane = nullptr;
    CString futuresId;
};

// Which quote fields start an order, and on which side.
TEST(OrderFields, SideOfEachField) {
    struct Case {
        int field;
        bool order;
        UINT side;
    };
    const Case cases[] = {
        {6, true, 6621},    {9, true, 6621},    {10, true, 0},     {11, true, 0},     {12, false, 0},
        {17, true, 6621},   {21, true, 6621},   {22, false, 0},    {27, true, 6622},  {31, true, 6622},
        {44, true, 0},      {48, true, 6621},   {49, true, 6621},  {50, true, 6622},  {51, false, 0},
        {82, true, 0},      {85, true, 0},      {143, true, 0},    {170, true, 0},    {171, true, 0},
        {226, true, 6621},  {227, true, 6622},  {228, true, 6621}, {229, false, 0},   {1000, false, 0},
        {1001, true, 0},    {1002, false, 0},   {1003, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CTradePaneManager::IsOrderField(c.field), c.order ? TRUE : FALSE) << c.field;
        EXPECT_EQ(CTradePaneManager::SideCommandOfField(c.field), c.side) << c.field;
    }
}

// The deal kind of a quote symbol type; 99 for none.
TEST(OrderFields, DealKindOfSymbolType) {
    const int cases[][3] = {{1, 0, 0}, {6, 0, 1}, {6, 1, 6}, {9, 0, 2}, {12, 0, 5}, {16, 2, 4}, {3, 0, 99}, {0, 0, 99}};
    for (const auto& c : cases) EXPECT_EQ(CTradePaneManager::DealTypeOfSymbol(c[0], c[1]), c[2]) << c[0];
}

// The trade kind of an alert's order by symbol type, and the deal kind the
// trade library gives that kind.
TEST(AlertOrder, KindAndDealOfEachSymbolType) {
    struct Case {
        int type, subType, kind, deal;
    } cases[] = {
        {1, 0, VT_TT_CASH, VT_DEAL_STOCK},       {6, 0, VT_TT_FUTURE, VT_DEAL_FUTURE},
        {6, 1, VT_TT_FUTURE_COMBO, VT_DEAL_FUTURE_COMBO}, {9, 0, VT_TT_OPTION, VT_DEAL_OPTION},
        {12, 0, VT_TT_EMERGING, VT_DEAL_EMERGING}, {16, 2, 199, VT_DEAL_OVERSEAS},
        {3, 0, VT_TT_CASH, VT_DEAL_STOCK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.subType);
        const int kind = MgrAlert::TradeKindOfSymbol(c.type, c.subType);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(COrderUtil::Convert(COrderUtil::Transform(kind), kind), c.deal);
    }
    // Every overseas trade type asks overseas questions.
    EXPECT_EQ(COrderUtil::Transform(VT_TT_GTC), 3);
}

// An alert's trade request opens the first frame's order entry with the
// alert's symbol, buying, at the price of a price alert; nothing is sent.
TEST_F(TradeOrder, AnAlertsTradeRequestFillsTheOrderEntry) {
    MgrAlert alerts;
    EXPECT_FALSE(alerts.OnTradeRequest("2330.TW", 48, 60000)) << "no frame manager yet";
    ASSERT_EQ(alerts.InitPos(fm), 1);
    CTradePane* tradePane = manager->FindTradePane(-1);
    ASSERT_NE(tradePane, nullptr);
    const size_t booked = FuturesBook().size();
    struct Case {
        const char* symbol;
        int field;
        int price;          // in the symbol's price units
        int deal;
        const char* id;
        std::int64_t micros;
    } cases[] = {
        {"2330.TW", 48, 60050, VT_DEAL_STOCK, "2330", 600500000},   // two decimals
        {"2330.TW", 49, 59000, VT_DEAL_STOCK, "2330", 0},           // not a price alert: no price
        {"TXFF4.TF", 48, 17250, VT_DEAL_FUTURE, nullptr, 17250000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol + std::to_string(c.field));
        ASSERT_TRUE(alerts.OnTradeRequest(c.symbol, c.field, c.price));
        win32ui::PumpPendingMessages();
        ASSERT_NE(tradePane->GetTradeBar(), nullptr);
        EXPECT_TRUE(manager->IsPaneShown(tradePane));
        EXPECT_EQ(tradePane->GetTradeBar()->GetTrade(), c.deal);
        const COrder shown = tradePane->GetTradeBar()->GetOrder();
        EXPECT_EQ(shown.BS, 'B');
        char trade[64] = {};
        ASSERT_TRUE(VDGetTradeID(c.symbol, trade, sizeof trade));
        EXPECT_EQ(shown.ID, CString(c.id ? c.id : trade));
        EXPECT_EQ(shown.Price.Micros(), c.micros);
    }
    EXPECT_FALSE(alerts.OnTradeRequest("NOSUCH.TW", 48, 100)) << "unknown symbol";
    EXPECT_FALSE(alerts.OnTradeRequest("", 48, 100));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(DealMgr()->GetPendingCount(), 0);
    EXPECT_EQ(FuturesBook().size(), booked) << "order entry only fills the fields";
    Picture(frame, "alert-order-entry");
    alerts.TermPre();
}

// A double click on a call's bid or ask fills the trade pane's order entry
// with the contract, the side of the field and its price; nothing leaves.
TEST_F(TradeOrder, AQuoteCellFillsTheOrderEntryAndSendsNothing) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    CStockKey* key = nullptr;
    const int row = QuotedCallRow(&key);
    ASSERT_GE(row, 0) << "a quoted call in view";
    const size_t booked = FuturesBook().size();
    struct Case {
        UINT field;
        char side;
    };
    for (const Case c : {Case{49, 'B'}, Case{50, 'S'}}) {
        const int position = Position(TRUE, c.field);
        ASSERT_GE(position, 0);
        // The user's double click on the cell.
        COptionQuoteGridWnd& grid = pane->GetGrid(TRUE);
        const CPoint at = grid.GetCellRect(row, position).CenterPoint();
        grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        CTradePane* tradePane = manager->FindTradePane(-1);
        ASSERT_NE(tradePane, nullptr);
        CTradeBar* bar = tradePane->GetTradeBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(manager->IsPaneShown(tradePane));
        const COrder shown = bar->GetOrder();
        CString price;
        key->GetFieldString(static_cast<int>(c.field), price, 0);
        EXPECT_EQ(bar->GetTrade(), VT_DEAL_OPTION);
        EXPECT_EQ(shown.BS, c.side) << c.field;
        VTPrice expected;
        ASSERT_TRUE(VTPrice::FromText(price.GetString(), &expected));
        EXPECT_EQ(shown.Price.Micros(), expected.Micros()) << price.GetString();
        char trade[64] = {};
        ASSERT_TRUE(VDGetTradeID(key->GetID(), trade, sizeof trade));
        EXPECT_EQ(shown.ID, CString(trade));
    }
    win32ui::PumpPendingMessages();
    EXPECT_EQ(DealMgr()->GetPendingCount(), 0);
    EXPECT_EQ(FuturesBook().size(), booked) << "order entry only fills the fields";
}

// In the spread view a double click on a row's order cell opens the two-leg
// option order at the cell's price in the multi-order view, ticked and
// unsent. Another column opens nothing.
TEST_F(TradeOrder, ASpreadOrderCellOpensTheTwoLegOrderUnsent) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    UseMultiOrderView();
    pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowSpread, 0);
    ASSERT_EQ(pane->GetShowType(), 4);
    CSpreadQuoteGridWnd& grid = pane->GetSpreadGrid();
    int row = -1;
    for (int v = 0; v < grid.GetVisibleRowCount() && row < 0; ++v)
        if (grid.GetRows()[static_cast<size_t>(grid.GetFirstRow() + v)].cells[CSpreadQuoteGridWnd::kOrderColumn].text !=
            "--")
            row = v;
    ASSERT_GE(row, 0) << "a spread with both legs quoted";
    const COptionSpreadRow& spread = grid.GetRows()[static_cast<size_t>(grid.GetFirstRow() + row)];
    const size_t booked = FuturesBook().size();
    // Hovering: the order cursor over the order column only.
    EXPECT_TRUE(optionorder::OrderSpreadFromCell(pane, row, CSpreadQuoteGridWnd::kOrderColumn, TRUE));
    EXPECT_FALSE(optionorder::OrderSpreadFromCell(pane, row, 0, TRUE));
    EXPECT_EQ(frame->GetPendingLegListCount(), 0) << "a hover opens nothing";
    const CPoint other = grid.GetCellRect(row, 0).CenterPoint();
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(other.x, other.y));
    EXPECT_EQ(frame->GetPendingLegListCount(), 0);
    const CPoint at = grid.GetCellRect(row, CSpreadQuoteGridWnd::kOrderColumn).CenterPoint();
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(frame->GetPendingLegListCount(), 1);
    win32ui::PumpPendingMessages();
    CDatView* page = TradePage();
    ASSERT_NE(page, nullptr);
    auto* view = dynamic_cast<CViewTradeM*>(page->GetActiveView());
    ASSERT_NE(view, nullptr) << "the futures and options group's multi-order view";
    ASSERT_EQ(view->GetRowCount(), 1);
    const COrder* o = view->GetRow(0)->GetOrder();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->DealType, VT_DEAL_OPTION_COMBO);
    EXPECT_EQ(o->StockID, spread.texts[0]);
    EXPECT_EQ(o->Leg2StockID, spread.texts[1]);
    // A bull call spread buys the lower strike and sells the upper one, at
    // the debit the cell shows.
    EXPECT_EQ(o->Leg1BS, 'B');
    EXPECT_EQ(o->Leg2BS, 'S');
    const double cell = std::atof(spread.cells[CSpreadQuoteGridWnd::kOrderColumn].text.GetString());
    EXPECT_NEAR(o->Price.ToDouble(), -cell, 0.0001);
    EXPECT_EQ(o->TSID, kService);
    EXPECT_EQ(DealMgr()->GetPendingCount(), 0);
    EXPECT_EQ(FuturesBook().size(), booked) << "nothing leaves before the user sends";
    Picture(frame, "option-spread-order");
}

// The report window a key brought up (the docked report pane when shown,
// else the floating report window).
std::shared_ptr<CTradeReportCore> ShownReport(CTradePaneManager* manager) {
    CTradePane* report = manager->FindTradePane(kTradeReportPaneId);
    CTradeReportDlg* dlg = manager->GetReportDialog(FALSE);
    return report && manager->IsPaneShown(report) && report->GetReportPane() ? report->GetReportPane()->GetCore()
                                                                              : (dlg ? dlg->GetCore() : nullptr);
}

// An order sent from the trade pane's bar leaves once and brings up the
// report window on the order's market; the pane's report key names the
// order's deal type, trade type, login and flags.
TEST_F(TradeOrder, AnOrderSentFromTheTradePaneOpensItsReport) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    CStockKey* key = nullptr;
    const int row = QuotedCallRow(&key);
    ASSERT_GE(row, 0);
    EXPECT_TRUE(frame->OpenOrderEntry(key, 49, FALSE));
    win32ui::PumpPendingMessages();
    CTradePane* tradePane = manager->FindTradePane(-1);
    ASSERT_NE(tradePane, nullptr);
    CTradeBar* bar = tradePane->GetTradeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetTrade(), VT_DEAL_OPTION);
    // The report shows the stock market before the order.
    ASSERT_TRUE(tradePane->OpenReportKey("Q", "0:0"));
    std::shared_ptr<CTradeReportCore> core = ShownReport(manager);
    ASSERT_NE(core, nullptr);
    const bool switchable = core->IsMarketButtonShown(0) && core->IsMarketButtonShown(1);
    if (switchable) ASSERT_EQ(core->GetShownMarket(), 0);

    bar->SetDlgItemText(IDC_VTBAR_QTY, "1");
    const COrder entered = bar->GetOrder();
    const size_t booked = FuturesBook().size();
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000));
    EXPECT_EQ(FuturesBook().size(), booked + 1) << (boxes.empty() ? "" : boxes.back());
    const CString reportKey = tradePane->GetLastReportKey();
    CString prefix;
    prefix.Format("Q:%s:%d:%d:", kService, entered.DealType, entered.TT);
    EXPECT_EQ(reportKey.Left(prefix.GetLength()), prefix) << reportKey.GetString();
    core = ShownReport(manager);
    ASSERT_NE(core, nullptr);
    if (switchable) EXPECT_EQ(core->GetShownMarket(), 1) << "the order's market";
    Picture(frame, "order-sent-frame");
    if (CTradeReportDlg* dlg = manager->GetReportDialog(FALSE); dlg && dlg->IsWindowVisible())
        Picture(dlg, "order-sent-report");

    // A send that leaves nothing opens no report.
    tradePane->OpenReportKey("Q", "0:0");
    COrder refused = entered;
    refused.CID.Empty();
    refused.Vol = 0;
    EXPECT_EQ(manager->OnTradeCommand(static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&refused)), 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(tradePane->GetLastReportKey(), CString("Q:") + kService + ":0:0");
    EXPECT_EQ(FuturesBook().size(), booked + 1);
}

// A list in which one order may not be sent is refused whole: nothing
// leaves, the customer is told once and the refusal is logged.
TEST_F(TradeOrder, AListWithAnOrderThatMayNotBeSentIsRefusedWhole) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    CStockKey* key = nullptr;
    ASSERT_GE(QuotedCallRow(&key), 0);
    EXPECT_TRUE(frame->OpenOrderEntry(key, 49, FALSE));
    win32ui::PumpPendingMessages();
    CTradePane* tradePane = manager->FindTradePane(-1);
    ASSERT_NE(tradePane, nullptr);
    ASSERT_NE(tradePane->GetTradeBar(), nullptr);
    tradePane->GetTradeBar()->SetDlgItemText(IDC_VTBAR_QTY, "1");
    COrder first = tradePane->GetTradeBar()->GetOrder();
    COrder second = first;
    second.OrderFlags |= VT_FLAG_NO_SEND;
    sorvik::test::TempHome logHome;
    const std::filesystem::path folder = logHome.path() / "Log";
    CQVLog* previous = CQvLogMgr::GetLog();
    CQVLog log;
    ASSERT_TRUE(log.storage(folder.c_str(), "Trade", "TR", FALSE, FALSE));
    CQvLogMgr::Init(&log);
    COrderArray orders;
    orders.Add(&first);
    orders.Add(&second);
    const size_t booked = FuturesBook().size();
    boxes.clear();
    const LRESULT result = manager->OnTradeCommand(static_cast<WPARAM>(-13), reinterpret_cast<LPARAM>(&orders));
    CQvLogMgr::Init(previous);
    EXPECT_EQ(result, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(DealMgr()->GetPendingCount(), 0);
    EXPECT_EQ(FuturesBook().size(), booked) << "not even the first order leaves";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], CStrUtil::LoadResourceString(37021).GetString());
    EXPECT_TRUE(first.CID.IsEmpty()) << "the orders are left as they were";
    std::string all;
    ASSERT_TRUE(qvlog::ReadAllText(log.GetFilePath(), all)) << log.GetFilePath();
    EXPECT_NE(all.find("CViewTradeM\tCHECK_STOP\t" + std::string(CStrUtil::LoadResourceString(37021).GetString())),
              std::string::npos)
        << all;
}

// With the trade settings' route 2 the order reaches the frame as a posted
// ready order, which the frame puts into the trade pane.
TEST_F(TradeOrder, RouteTwoPassesThroughTheFrame) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    CStockKey* key = nullptr;
    ASSERT_GE(QuotedCallRow(&key), 0);
    CTradePriceSetting* setting = DealMgr()->GetTradeSetting();
    const int route = setting->route;
    setting->route = 2;
    EXPECT_TRUE(frame->OpenOrderEntry(key, 49, FALSE));
    setting->route = route;
    CTradePane* tradePane = manager->FindTradePane(-1);
    ASSERT_NE(tradePane, nullptr);
    EXPECT_EQ(fm->GetMiniTradeDlg(), nullptr) << "not shown before the frame handles the posted order";
    win32ui::PumpPendingMessages();
    // The frame hands the order to the order window, not to the trade pane.
    EXPECT_TRUE(tradePane->GetTradeBar() == nullptr || tradePane->GetTradeBar()->GetOrder().ID.IsEmpty());
    CMiniTradeDlg* window = fm->GetMiniTradeDlg();
    ASSERT_TRUE(window && window->GetSafeHwnd());
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(window->GetOrderTarget(), frame);
    CMiniTradeTab& tabs = window->GetLeftTab();
    ASSERT_GE(tabs.GetCurSel(), 0);
    CMiniTradeBase* entry = tabs.GetMiniDialog(tabs.GetCurSel());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetDeal(), VT_DEAL_OPTION);
    char trade[64] = {};
    ASSERT_TRUE(VDGetTradeID(key->GetID(), trade, sizeof trade));
    const COrder shown = entry->GetBar().GetOrder();
    EXPECT_EQ(shown.ID, CString(trade));
    EXPECT_EQ(shown.BS, 'B');
    window->ShowWindow(SW_HIDE);
}

// A symbol chosen in the symbol box goes into the order pane only when the
// trade settings ask for it: a stock under its trade id, a calendar spread as
// its two months; a symbol the quotes do not know leaves the entry as it was.
TEST_F(TradeOrder, AChosenSymbolFillsTheOrderPaneWhenTheSettingsAskForIt) {
    CTradePane* tradePane = manager->FindTradePane(-1);
    ASSERT_NE(tradePane, nullptr);
    CTradePriceSetting* setting = DealMgr()->GetTradeSetting();
    const CTradePriceSetting kept = *setting;
    // A closed order pane takes nothing, even with the switch on.
    setting->SetPriceToOrder(TRUE);
    manager->ClosePane(tradePane);
    EXPECT_FALSE(frame->PutChosenSymbolIntoOrderPane("2330.TW")) << "pane closed";
    manager->ShowTradePane(tradePane);
    setting->SetPriceToOrder(FALSE);
    EXPECT_FALSE(frame->PutChosenSymbolIntoOrderPane("2330.TW")) << "off";
    frame->OnSymbolChosen("2330.TW", 1);
    EXPECT_TRUE(tradePane->GetTradeBar() == nullptr || tradePane->GetTradeBar()->GetOrder().ID.IsEmpty());
    setting->SetPriceToOrder(TRUE);
    const struct {
        const char* symbol;
        int deal;
        const char* id;
    } cases[] = {
        {"2330.TW", VT_DEAL_STOCK, "2330"},
        {"TXFF4/G4.TF", VT_DEAL_FUTURE_COMBO, "TXFF4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        frame->OnSymbolChosen(c.symbol, 1);
        ASSERT_NE(tradePane->GetTradeBar(), nullptr);
        EXPECT_TRUE(manager->IsPaneShown(tradePane));
        EXPECT_EQ(tradePane->GetTradeBar()->GetTrade(), c.deal);
        const COrder shown = tradePane->GetTradeBar()->GetOrder();
        char trade[64] = {};
        ASSERT_TRUE(VDGetTradeID(c.id[0] == 'T' ? "TXFF4.TF" : c.symbol, trade, sizeof trade));
        // (The order-entry bar shows one symbol: a spread's first month.)
        EXPECT_EQ(shown.ID, CString(trade));
    }
    EXPECT_FALSE(frame->PutChosenSymbolIntoOrderPane("NOSUCH.TW"));
    EXPECT_EQ(tradePane->GetTradeBar()->GetTrade(), VT_DEAL_FUTURE_COMBO) << "unchanged";
    *setting = kept;
}

// Another program's request to trade: the trade page's order entry shows the
// symbol on the side asked for at the price; without the trade page, or for
// a symbol the quotes do not know, nothing opens.
TEST_F(TradeOrder, ARequestToTradeFillsThePagesEntry) {
    EXPECT_FALSE(frame->OpenTradeDialog("TXO17500F4.TF", 'S', 100.0)) << "no trade page yet";
    frame->SendMessage(WM_COMMAND, kTradeGroupFirstId + 1);
    win32ui::PumpPendingMessages();
    CDatView* page = TradePage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetTradeBar(), nullptr);
    ASSERT_TRUE(frame->OpenTradeDialog("TXO17500F4.TF", 'S', 100.0));
    const COrder shown = page->GetTradeBar()->GetOrder();
    EXPECT_EQ(shown.DealType, VT_DEAL_OPTION);
    EXPECT_EQ(shown.BS, VT_BS_SELL);
    EXPECT_EQ(shown.Price.Micros(), 100000000);
    EXPECT_FALSE(frame->OpenTradeDialog("NOSUCH.TF", 'B', 0.0));
}

// A price the caller gives: used as given; 0 takes the last price.
TEST_F(TradeOrder, OrderEntryAtACallersPrice) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    CStockKey* key = nullptr;
    ASSERT_GE(QuotedCallRow(&key), 0);
    CTradePane* tradePane = manager->FindTradePane(-1);
    ASSERT_NE(tradePane, nullptr);
    EXPECT_TRUE(frame->OpenOrderEntryAtPrice(key, 123.5, CTradePaneManager::kCmdSell, FALSE, 0));
    ASSERT_NE(tradePane->GetTradeBar(), nullptr);
    COrder shown = tradePane->GetTradeBar()->GetOrder();
    EXPECT_EQ(shown.BS, 'S');
    EXPECT_EQ(shown.Price.Micros(), 123500000);
    CString last;
    key->GetFieldString(48, last, 0);
    if (last != "--") {
        EXPECT_TRUE(frame->OpenOrderEntryAtPrice(key, 0.0, CTradePaneManager::kCmdBuy, FALSE, 0));
        shown = tradePane->GetTradeBar()->GetOrder();
        VTPrice expected;
        ASSERT_TRUE(VTPrice::FromText(last.GetString(), &expected));
        EXPECT_EQ(shown.Price.Micros(), expected.Micros());
        EXPECT_EQ(shown.BS, 'B');
    }
    EXPECT_TRUE(frame->OpenOrderEntryAtPrice(key, 0.0, 0, TRUE));
}

// A quote window's context menu gets buy and sell for a tradable symbol;
// choosing one routes the symbol with that side.
TEST_F(TradeOrder, ContextMenuBuyAndSell) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    CStockKey* key = nullptr;
    ASSERT_GE(QuotedCallRow(&key), 0);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_FALSE(manager->AppendOrderItems(3, 0, key->GetID(), &menu)) << "no order desk takes type 3";
    EXPECT_EQ(menu.GetMenuItemCount(), 0);
    ASSERT_TRUE(manager->AppendOrderItems(key->GetSymbolType(), key->GetSubType(), key->GetID(), &menu));
    ASSERT_EQ(menu.GetMenuItemCount(), 4);
    EXPECT_EQ(menu.GetMenuItemID(1), 6621u);
    EXPECT_EQ(menu.GetMenuItemID(2), 6622u);
    CString text;
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, "買進");
    menu.GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_EQ(text, "賣出");
    frame->SendMessage(WM_COMMAND, 6622, 0);
    CTradePane* tradePane = manager->FindTradePane(-1);
    ASSERT_NE(tradePane, nullptr);
    ASSERT_NE(tradePane->GetTradeBar(), nullptr);
    const COrder shown = tradePane->GetTradeBar()->GetOrder();
    char trade[64] = {};
    ASSERT_TRUE(VDGetTradeID(key->GetID(), trade, sizeof trade));
    EXPECT_EQ(shown.ID, CString(trade));
    EXPECT_EQ(shown.BS, 'S');
}

// The option T-quote's row button opens the frame's menu of the row's
// contract with buy and sell; a menu closed without an order leaves the
// trade panes no context, and buy opens order entry on the contract.
TEST_F(TradeOrder, AnOptionRowButtonsMenuBuysItsContract) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    CStockKey* key = nullptr;
    const int row = QuotedCallRow(&key);
    ASSERT_GE(row, 0);
    const std::vector<COptRowButton>& buttons = pane->GetRowButtons(TRUE);
    auto button = std::find_if(buttons.begin(), buttons.end(), [&](const COptRowButton& b) { return b.nID == 100 + row; });
    ASSERT_NE(button, buttons.end());
    CPoint screen = button->rc.CenterPoint();
    pane->ClientToScreen(&screen);
    std::vector<UINT> offered;
    UINT choose = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        offered.clear();
        for (UINT id : {6621u, 6622u, static_cast<UINT>(COptionPaneWnd::kCmdAddToList)})
            if (popup->FindControl(xtpControlError, static_cast<int>(id), FALSE, TRUE)) offered.push_back(id);
        return static_cast<int>(choose);
    });
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(screen.x, screen.y));
    EXPECT_EQ(offered, (std::vector<UINT>{6621u, 6622u, static_cast<UINT>(COptionPaneWnd::kCmdAddToList)}));
    EXPECT_FALSE(manager->TakeMenuContext()) << "closed without an order: no context is left";
    choose = 6621;
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(screen.x, screen.y));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_FALSE(manager->TakeMenuContext());
    CTradePane* tradePane = manager->FindTradePane(-1);
    ASSERT_NE(tradePane, nullptr);
    ASSERT_NE(tradePane->GetTradeBar(), nullptr);
    const COrder shown = tradePane->GetTradeBar()->GetOrder();
    char trade[64] = {};
    ASSERT_TRUE(VDGetTradeID(key->GetID(), trade, sizeof trade));
    EXPECT_EQ(shown.ID, CString(trade));
    EXPECT_EQ(shown.BS, 'B');
}

// Buy and sell from a quote's context menu take the price of the quote side
// the customer's price-side rule names for the market (0 the other side, 1
// the order's own side, 2 the last trade).
TEST_F(TradeOrder, AQuoteMenuOrderTakesThePriceTheCustomersRuleNames) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    CStockKey* key = nullptr;
    ASSERT_GE(QuotedCallRow(&key), 0);
    CTradePriceSetting* setting = DealMgr()->GetTradeSetting();
    const CTradePriceSetting saved = *setting;
    struct Case {
        int rule;
        UINT command;
        int field;
    };
    const Case cases[] = {{0, 6621, 50}, {0, 6622, 49}, {1, 6621, 49}, {1, 6622, 50}, {2, 6621, 48}, {2, 6622, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << c.rule << " command " << c.command);
        setting->GetTPSettingType(VT_DEAL_OPTION)->SetRTBSType(c.rule);
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        ASSERT_TRUE(manager->AppendOrderItems(key->GetSymbolType(), key->GetSubType(), key->GetID(), &menu));
        frame->SendMessage(WM_COMMAND, c.command, 0);
        CTradePane* tradePane = manager->FindTradePane(-1);
        ASSERT_NE(tradePane, nullptr);
        ASSERT_NE(tradePane->GetTradeBar(), nullptr);
        const COrder shown = tradePane->GetTradeBar()->GetOrder();
        EXPECT_EQ(shown.BS, c.command == 6621 ? 'B' : 'S');
        CString text;
        key->GetFieldString(c.field, text, 0);
        VTPrice expected;
        if (text != "--") {
            ASSERT_TRUE(VTPrice::FromText(text.GetString(), &expected)) << text.GetString();
        }
        EXPECT_EQ(shown.Price.Micros(), expected.Micros()) << "field " << c.field << " shows " << text.GetString();
        if (c.rule == 0 && c.command == 6621)
            Picture(tradePane->GetTradeBar(), "order-entry-menu-buy");
    }
    *setting = saved;
}

// A right click on a quote list's symbol offers buy and sell of that row's
// symbol; buy opens the trade pane's order entry on it at the ask, as the
// customer's price-side rule (the other side's price, the default) names.
TEST_F(TradeOrder, AQuoteRowsBuyOpensOrderEntryAtThePriceOfTheRule) {
    CQuotePaneWnd* quotes = MakeQuotePane();
    ASSERT_NE(quotes, nullptr);
    CQuoteGridWnd* grid = quotes->GetGrid(0);
    ASSERT_NE(grid, nullptr);
    const int row = 1;
    const CString symbol = quotes->SymbolOfRow(row);
    ASSERT_FALSE(symbol.IsEmpty());
    char trade[64] = {};
    ASSERT_TRUE(VDGetTradeID(symbol, trade, sizeof trade)) << symbol.GetString();
    ASSERT_EQ(DealMgr()->GetTradeSetting()->GetTPSettingType(VT_DEAL_STOCK)->GetRTBSType(), 0);
    std::vector<UINT> offered;
    const char* folder = std::getenv("SORVIK_PICTURES");
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        for (UINT id : {6621u, 6622u})
            if (popup->FindControl(xtpControlError, static_cast<int>(id), FALSE, TRUE)) offered.push_back(id);
        if (folder && *folder) {
            popup->UpdateWindow();
            EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(),
                                                   (std::string(folder) + "/quote-row-menu.png").c_str()));
        }
        return 6621;
    });
    // The pointer on the row's code, then a right click.
    RECT cell{};
    ASSERT_TRUE(grid->GetCellRect(row, 0, &cell));
    CPoint link(-1, -1);
    for (int x = cell.left; x < cell.right && link.x < 0; ++x)
        if (grid->HitTestLinkText(row, 0, CPoint(x, (cell.top + cell.bottom) / 2)))
            link = CPoint(x + 1, (cell.top + cell.bottom) / 2);
    ASSERT_GE(link.x, 0);
    grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(link.x, link.y));
    CPoint screen = link;
    grid->ClientToScreen(&screen);
    grid->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid->m_hWnd), MAKELPARAM(screen.x, screen.y));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(offered, (std::vector<UINT>{6621u, 6622u}));
    EXPECT_FALSE(manager->TakeMenuContext()) << "the menu's context went with its order";
    CTradePane* tradePane = manager->FindTradePane(-1);
    ASSERT_NE(tradePane, nullptr);
    ASSERT_NE(tradePane->GetTradeBar(), nullptr);
    EXPECT_TRUE(manager->IsPaneShown(tradePane));
    const COrder shown = tradePane->GetTradeBar()->GetOrder();
    EXPECT_EQ(shown.ID, CString(trade));
    EXPECT_EQ(shown.BS, 'B');
    CString ask;
    quotes->GetPoolKey(symbol)->GetFieldString(50, ask, 0);
    VTPrice expected;
    ASSERT_TRUE(VTPrice::FromText(ask.GetString(), &expected)) << ask.GetString();
    EXPECT_EQ(shown.Price.Micros(), expected.Micros());
    Picture(tradePane->GetTradeBar(), "quote-row-buy-order-entry");
    Picture(frame, "quote-row-buy-frame");
    // A menu closed without an order leaves no context for the menu bar's
    // buy and sell.
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return 0; });
    grid->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid->m_hWnd), MAKELPARAM(screen.x, screen.y));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(manager->GetContextSymbol(), symbol) << "the menu was offered";
    EXPECT_FALSE(manager->TakeMenuContext());
}

// A calendar-spread id is the context order as its two month contracts; the
// order keeps a clicked price and takes none from a menu. Futures and options
// orders take the trade settings' default open/close code.
TEST_F(TradeOrder, ACalendarSpreadIsTradedAsItsTwoMonths) {
    char trade[64] = {};
    ASSERT_TRUE(VDGetTradeID("TXFF4.TF", trade, sizeof trade));
    ASSERT_TRUE(VDGetTradeID("TXFG4.TF", trade, sizeof trade));
    ASSERT_FALSE(VDGetTradeID("TXFF4/G4.TF", trade, sizeof trade)) << "a spread has no trade id: it trades as its two months";
    ASSERT_TRUE(manager->SetContextOrder(6, 1, "TXFF4/G4.TF", 35.0));
    EXPECT_EQ(manager->GetContextSymbol(), "TXFF4.TF");
    EXPECT_EQ(manager->GetContextSymbol2(), "TXFG4.TF");
    EXPECT_TRUE(manager->TestOrderCursor(6, 1, "TXFF4/G4.TF", 49));
    COrder clicked;
    ASSERT_TRUE(manager->BuildContextOrder(6621, clicked, 0, TRUE));
    EXPECT_EQ(clicked.DealType, VT_DEAL_FUTURE_COMBO);
    EXPECT_EQ(clicked.ID, "TXFF4");
    EXPECT_EQ(clicked.Leg2StockID, "TXFG4.TF");
    EXPECT_EQ(clicked.Price.Micros(), 35 * VTPrice::kScale);
    // A bought spread buys the far month and sells the near one.
    EXPECT_EQ(clicked.Leg2BS, 'B');
    EXPECT_EQ(clicked.Leg1BS, 'S');
    // The order-entry bar shows both months ("near/far") and the order it
    // gives back carries both legs with their sides.
    ASSERT_TRUE(manager->RouteOrderToTradePane(6621, nullptr, 0, TRUE));
    CTradeBar* bar = manager->FindTradePane(-1)->GetTradeBar();
    ASSERT_NE(bar, nullptr);
    CString shownSymbol;
    bar->GetDlgItemText(IDC_VTBAR_SYMBOL, shownSymbol);
    char far[64] = {};
    ASSERT_TRUE(VDGetTradeID("TXFG4.TF", far, sizeof far));
    char near[64] = {};
    ASSERT_TRUE(VDGetTradeID("TXFF4.TF", near, sizeof near));
    EXPECT_EQ(shownSymbol, CString(near) + "/" + far);
    Picture(bar, "spread-order-entry");
    COrder entered = bar->GetOrder();
    EXPECT_EQ(entered.DealType, VT_DEAL_FUTURE_COMBO);
    EXPECT_EQ(entered.ID, CString(near));
    EXPECT_EQ(entered.Leg2ID, CString(far));
    EXPECT_EQ(entered.BS, 'B');
    EXPECT_EQ(entered.Leg2BS, 'B');
    EXPECT_EQ(entered.Leg1BS, 'S');
    entered.Vol = 1;
    EXPECT_NE(entered.IsValid(), VT_CHECK_NO_SECOND_LEG);
    ASSERT_TRUE(manager->SetContextOrder(6, 1, "TXFF4/G4.TF", 35.0));
    ASSERT_TRUE(manager->SetContextOrder(6, 1, "TXFF4/G4.TF", -2147483648.0));
    COrder fromMenu;
    ASSERT_TRUE(manager->BuildContextOrder(6622, fromMenu, 0, TRUE));
    EXPECT_TRUE(fromMenu.Price.IsZero()) << "no one contract's price stands for a spread";
    for (const char* bad : {"TXFF4/F4.TF", "TXFF4/Z4.TF", "TXFF4/MXFG4.TF"}) {
        EXPECT_FALSE(manager->SetContextOrder(6, 1, bad, 35.0)) << bad;
        EXPECT_FALSE(manager->TestOrderCursor(6, 1, bad, 49)) << bad;
    }

    CTradePriceSetting* setting = DealMgr()->GetTradeSetting();
    const CTradePriceSetting saved = *setting;
    struct Case {
        int kind;
        const char* symbol;
        DWORD flags, kinds;
        int offset;
    };
    const Case cases[] = {
        {6, "TXFF4.TF", 0x4, 0x2, VT_OFFSET_AUTO},     {6, "TXFF4.TF", 0x4, 0x1, VT_OFFSET_DAYTRADE},
        {6, "TXFF4.TF", 0x0, 0x2, VT_OFFSET_OPEN},     {1, "2330.TW", 0x4, 0x2, VT_OFFSET_OPEN},
    };
    for (const Case& c : cases) {
        setting->openClose.flags = c.flags;
        setting->openClose.kinds = c.kinds;
        ASSERT_TRUE(manager->SetContextOrder(c.kind, 0, c.symbol, 100.0)) << c.symbol;
        COrder order;
        ASSERT_TRUE(manager->BuildContextOrder(6621, order, 0, TRUE));
        EXPECT_EQ(order.Offset, c.offset) << c.symbol << " " << c.flags << "/" << c.kinds;
    }
    *setting = saved;
}

// The keyboard trade bar chosen on the order pane: the pane shows it, a
// quote's order goes into it at the quote's price with the pane's leg mode
// noted, two-leg orders find no place there, and the choice is kept in the
// trade settings until the customer goes back to the order-entry bar.
TEST_F(TradeOrder, TheKeyboardTradeBarTakesQuoteOrdersWhenChosen) {
    CTradePriceSetting* setting = DealMgr()->GetTradeSetting();
    const CTradePriceSetting saved = *setting;
    CTradePane* pane = manager->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    manager->ShowPaneDocked(-1, FALSE);
    ASSERT_TRUE(manager->SetKeyboardBarChosen(TRUE));
    EXPECT_EQ(setting->GetTradeBarPaneType(), CTradePane::kKindKeyboardBar);
    EXPECT_EQ(pane->GetKind(), CTradePane::kKindKeyboardBar);
    ASSERT_NE(pane->GetKBTradeBar(), nullptr);
    EXPECT_TRUE(pane->GetKBTradeBar()->GetSafeHwnd() && pane->GetKBTradeBar()->IsWindowVisible());
    EXPECT_EQ(pane->GetTradeBar(), nullptr);
    EXPECT_TRUE(manager->IsPaneShown(pane));

    ASSERT_TRUE(manager->SetContextOrder(1, 0, "2330.TW", 583.0));
    ASSERT_TRUE(manager->RouteOrderToTradePane(CTradePaneManager::kCmdSell, nullptr, 0, TRUE));
    CKBTradeBar* kb = pane->GetKBTradeBar();
    COrder shown = kb->GetOrder();
    EXPECT_EQ(shown.DealType, VT_DEAL_STOCK);
    EXPECT_EQ(shown.ID, "2330");
    EXPECT_EQ(shown.BS, 'S');
    EXPECT_EQ(shown.Price.Micros(), 583 * VTPrice::kScale);
    // Command 0 takes the side the keyboard bar shows.
    COrder same;
    ASSERT_TRUE(manager->SetContextOrder(1, 0, "2330.TW", 583.0));
    ASSERT_TRUE(manager->BuildContextOrder(0, same, 0, TRUE));
    EXPECT_EQ(same.BS, 'S');
    Picture(frame, "keyboard-trade-bar");

    ASSERT_TRUE(manager->SetContextOrder(6, 0, "TXFF4.TF", 17250.0));
    ASSERT_TRUE(manager->RouteOrderToTradePane(CTradePaneManager::kCmdBuy, nullptr, 0, TRUE));
    EXPECT_EQ(kb->GetTrade(), VT_DEAL_FUTURE);
    EXPECT_EQ(pane->GetFutureLegMode(), 0);
    ASSERT_TRUE(manager->SetContextOrder(6, 1, "TXFF4/G4.TF", 35.0));
    EXPECT_FALSE(manager->RouteOrderToTradePane(CTradePaneManager::kCmdBuy, nullptr, 0, TRUE))
        << "no place for two legs on the keyboard bar";

    ASSERT_TRUE(manager->SetKeyboardBarChosen(FALSE));
    EXPECT_EQ(pane->GetKind(), CTradePane::kKindTradeBar);
    EXPECT_EQ(pane->GetKBTradeBar(), nullptr);
    ASSERT_NE(pane->GetTradeBar(), nullptr);
    EXPECT_TRUE(pane->GetTradeBar()->GetSafeHwnd());
    *setting = saved;
}

// OK on the order-entry settings has the frame manager re-arrange every
// frame's trade bars for the settings' trade-bar pane type; Cancel leaves
// them as they are.
TEST_F(TradeOrder, TheOrderEntrySettingsRearrangeTheTradeBars) {
    CTradePriceSetting* setting = DealMgr()->GetTradeSetting();
    const CTradePriceSetting saved = *setting;
    CTradePane* pane = manager->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    manager->ShowPaneDocked(-1, FALSE);
    ASSERT_EQ(pane->GetKind(), CTradePane::kKindTradeBar);
    // The type changed where no pane heard of it.
    setting->SetTradeBarPaneType(CTradePane::kKindKeyboardBar);
    for (const int button : {IDCANCEL, IDOK}) {
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) { win32ui::ClickDlgItem(e.hDlg, button); });
        EXPECT_EQ(RunTradeSetting(frame), button);
        win32ui::SetDialogResponder({});
        EXPECT_EQ(pane->GetKind(), button == IDOK ? CTradePane::kKindKeyboardBar : CTradePane::kKindTradeBar) << button;
    }
    ASSERT_TRUE(manager->SetKeyboardBarChosen(FALSE));
    *setting = saved;
}

// Route 1 hands the order to the frame's order handler at once; the
// open/close default chosen on the pane's caption menu goes into futures
// orders from quotes and into the saved settings.
TEST_F(TradeOrder, RouteOneAndTheOpenCloseDefaultOfTheCaptionMenu) {
    CTradePriceSetting* setting = DealMgr()->GetTradeSetting();
    const CTradePriceSetting saved = *setting;
    struct Case {
        int offset;
        int built;
    };
    for (const Case c : {Case{VT_OFFSET_DAYTRADE, VT_OFFSET_DAYTRADE}, Case{VT_OFFSET_AUTO, VT_OFFSET_AUTO},
                         Case{-1, VT_OFFSET_OPEN}}) {
        ASSERT_TRUE(manager->SetOpenCloseDefault(c.offset));
        EXPECT_EQ(setting->DefaultOffset(), c.offset);
        ASSERT_TRUE(manager->SetContextOrder(6, 0, "TXFF4.TF", 17250.0));
        COrder order;
        ASSERT_TRUE(manager->BuildContextOrder(CTradePaneManager::kCmdBuy, order, 0, TRUE));
        EXPECT_EQ(order.Offset, c.built) << c.offset;
    }
    EXPECT_FALSE(manager->SetOpenCloseDefault(VT_OFFSET_CLOSE));

    ASSERT_TRUE(manager->SetContextOrder(6, 0, "TXFF4.TF", 17250.0));
    ASSERT_TRUE(manager->RouteOrderToTradePane(CTradePaneManager::kCmdBuy, nullptr, 1, TRUE));
    // No message pump: the frame already has it.
    CMiniTradeDlg* window = fm->GetMiniTradeDlg();
    ASSERT_TRUE(window && window->GetSafeHwnd());
    EXPECT_TRUE(window->IsWindowVisible());
    window->ShowWindow(SW_HIDE);
    *setting = saved;
}

// The order-entry bar takes an order only when the pane's service holds an
// account of the kind that trades it. This customer has a stock and a
// futures account: stock and futures orders are taken; once the service's
// accounts are gone (its login forgotten) a stock order is refused and the
// bar stays on the trade it shows.
TEST_F(TradeOrder, TheTradeBarTakesOnlyOrdersTheServicesAccountsTrade) {
    CTradePane* pane = manager->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetKind(), CTradePane::kKindTradeBar);
    const CString tsid = pane->GetTSID();
    auto route = [&](int deal, const char* id) {
        COrder order;
        order.DealType = deal;
        order.TSID = tsid;
        order.ID = id;
        order.BS = VT_BS_BUY;
        return manager->RouteOrderToTradePane(CTradePaneManager::kCmdReadyOrder, &order, 0, TRUE);
    };
    EXPECT_TRUE(route(VT_DEAL_STOCK, "2330"));
    EXPECT_TRUE(route(VT_DEAL_FUTURE, "TXFF4"));
    CTradeBar* bar = pane->GetTradeBar();
    ASSERT_TRUE(bar && bar->GetSafeHwnd());
    EXPECT_EQ(bar->GetTrade(), VT_DEAL_FUTURE);
    EXPECT_EQ(bar->GetOrder().ID, "TXFF4");

    ASSERT_TRUE(DealMgr()->ForgetLogin(tsid));
    EXPECT_EQ(DealMgr()->GetTradeService(tsid)->FindAccount(DealToAccountKind(VT_DEAL_STOCK)), nullptr);
    EXPECT_FALSE(route(VT_DEAL_STOCK, "2330"));
    EXPECT_EQ(pane->GetTradeBar()->GetTrade(), VT_DEAL_FUTURE) << "the bar stays on its trade";
    // The object is still logged in: its accounts come back.
    ASSERT_TRUE(DealMgr()->AdoptLogin(tsid, "D123456781"));
    EXPECT_TRUE(route(VT_DEAL_STOCK, "2330"));
    EXPECT_EQ(pane->GetTradeBar()->GetTrade(), VT_DEAL_STOCK);
}

// Fields 226-228 mark one order as trade type 1; the next is back to 999.
TEST_F(TradeOrder, TheSpecialFieldsMarkOneOrder) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    CStockKey* key = nullptr;
    ASSERT_GE(QuotedCallRow(&key), 0);
    ASSERT_TRUE(manager->SetContextOrder(key->GetSymbolType(), key->GetSubType(), key->GetID(), 100.0));
    manager->SetPendingTradeType(227);
    EXPECT_EQ(manager->GetPendingTradeType(), 1);
    COrder first;
    ASSERT_TRUE(manager->BuildContextOrder(CTradePaneManager::SideCommandOfField(227), first, 0, TRUE));
    EXPECT_EQ(first.TT, 1);
    EXPECT_EQ(first.BS, 'S');
    EXPECT_EQ(first.DealType, VT_DEAL_OPTION);
    EXPECT_EQ(first.Price.Micros(), 100 * VTPrice::kScale);
    EXPECT_EQ(manager->GetPendingTradeType(), 999);
    // A symbol type no order desk takes.
    EXPECT_FALSE(manager->SetContextOrder(3, 0, key->GetID(), 100.0));
}

// What keeps a cell from opening order entry.
TEST_F(TradeOrder, NoOrderWithoutQuoteConnectionMarketOrOrderField) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    CStockKey* key = nullptr;
    ASSERT_GE(QuotedCallRow(&key), 0);
    EXPECT_FALSE(frame->OpenOrderEntry(nullptr, 49, FALSE));
    EXPECT_FALSE(frame->OpenOrderEntry(key, 22, FALSE)) << "a volume is no order field";
    EXPECT_TRUE(frame->OpenOrderEntry(key, 49, TRUE)) << "the cursor test passes";
    GetMgrVD()->SetConnState(5);
    EXPECT_FALSE(frame->OpenOrderEntry(key, 49, FALSE));
    EXPECT_FALSE(frame->OpenOrderEntry(key, 49, TRUE));
    GetMgrVD()->SetConnState(2);
    // A market the service neither trades at home nor lists.
    EXPECT_TRUE(manager->IsMarketSupported("2330.TW"));
    EXPECT_TRUE(manager->IsMarketSupported("TXFF4.TF"));
    EXPECT_TRUE(manager->IsMarketSupported("0005.HK"));
    EXPECT_FALSE(manager->IsMarketSupported("7203.T"));
    EXPECT_FALSE(manager->IsMarketSupported(""));
}

// The legs of an arbitrage cell reach the multi-order view ticked and unsent;
// the customer's send places each leg once with the broker.
TEST_F(TradeOrder, AThreeLegListOpensFilledAndLeavesOnlyOnSend) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    UseMultiOrderView();
    CStockKey* key = nullptr;
    const int row = QuotedCallRow(&key);
    ASSERT_GE(row, 0);
    auto legs = ConversionLegs();
    ASSERT_NE(legs, nullptr);
    const size_t booked = FuturesBook().size();
    EXPECT_FALSE(frame->OpenMultiLegOrder(key, 1001, FALSE, "12.5", std::move(legs)));
    EXPECT_EQ(frame->GetPendingLegListCount(), 1);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->GetPendingLegListCount(), 0);
    CDatView* page = TradePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCurrentKind(), 1);
    auto* view = dynamic_cast<CViewTradeM*>(page->GetActiveView());
    ASSERT_NE(view, nullptr) << "the futures and options group's multi-order view";
    ASSERT_EQ(view->GetRowCount(), 3);
    const char sides[] = {'B', 'S', 'S'};
    for (int i = 0; i < 3; ++i) {
        const COrder* o = view->GetRow(i)->GetOrder();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->BS, sides[i]) << i;
        EXPECT_EQ(o->TSID, kService);
        EXPECT_TRUE(view->GetRow(i)->IsChecked());
    }
    EXPECT_EQ(view->GetRow(2)->GetOrder()->StockID, futuresId);
    Picture(page, "tradeorder_multileg_list");
    win32ui::PumpPendingMessages();
    EXPECT_EQ(FuturesBook().size(), booked) << "nothing leaves before the customer sends";

    UINT failed = 0;
    ASSERT_TRUE(view->SendCheckedOrders(&failed)) << failed << " " << (boxes.empty() ? "" : boxes.back());
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000));
    const std::vector<sim::futures::Order> book = FuturesBook();
    ASSERT_EQ(book.size(), booked + 3) << "each leg placed once";
    const std::pair<const char*, const char*> placed[] = {{"TXO17500F4", "B"}, {"TXO17500R4", "S"}, {"TXFF4", "S"}};
    for (const auto& [commId, side] : placed) {
        const bool found = std::any_of(book.begin() + static_cast<long>(booked), book.end(),
                                       [&](const sim::futures::Order& o) { return o.commId == commId && o.side == side; });
        EXPECT_TRUE(found) << commId;
    }
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.front().find("TXO17500F4"), std::string::npos) << "the customer confirmed the legs";
}

// A list no view takes is freed: the group's tab is no multi-order view, the
// frame goes before the list is handled, or the cell reads "--".
TEST_F(TradeOrder, AListNoViewTakesIsFreed) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    CStockKey* key = nullptr;
    const int row = QuotedCallRow(&key);
    ASSERT_GE(row, 0);
    const size_t booked = FuturesBook().size();
    // The broker's own layout names its futures-and-options batch grid: the
    // list is handled there and freed, the legs rows of the grid, unsent.
    EXPECT_FALSE(frame->OpenMultiLegOrder(key, 1001, FALSE, "12.5", ConversionLegs()));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->GetPendingLegListCount(), 0);
    ASSERT_NE(TradePage(), nullptr);
    auto* grid = dynamic_cast<CViewBRVTradeMFutOpt*>(TradePage()->GetActiveView());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRowCount(), 3);
    // "--" builds nothing and frees the list at once.
    EXPECT_FALSE(frame->OpenMultiLegOrder(key, 1003, FALSE, "--", ConversionLegs()));
    EXPECT_EQ(frame->GetPendingLegListCount(), 0);
    // A value the frame did not post is never read.
    EXPECT_EQ(frame->SendMessage(CMainFrame::kMsgMultiLegOrders, CMainFrame::kMultiLegDefaultTarget, 0x1234), 1);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(FuturesBook().size(), booked);
    // Posted, then the frame closes (TearDown) before handling it.
    EXPECT_FALSE(frame->OpenMultiLegOrder(key, 1001, FALSE, "12.5", ConversionLegs()));
    EXPECT_EQ(frame->GetPendingLegListCount(), 1);
}

// The futures and options group's batch tab on the broker's layout (期權交易,
// 期權批次下單): a calendar spread handed to it is one row, and the
// customer's send (送出勾選) places one order of the spread contract, which the
// simulated broker fills at the spread's own book.
TEST_F(TradeOrder, ASpreadInTheBatchTabLeavesAsOneSpreadOrder) {
    frame->ShowWindow(SW_SHOW);
    frame->SendMessage(WM_COMMAND, 501, 0);
    win32ui::PumpPendingMessages();
    CDatView* page = TradePage();
    ASSERT_NE(page, nullptr);
    page->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
    win32ui::PumpPendingMessages();
    auto* grid = dynamic_cast<CViewBRVTradeMFutOpt*>(page->GetActiveView());
    ASSERT_NE(grid, nullptr) << "the broker's layout names the futures batch grid";
    COrder o;
    o.TSID = kService;
    o.Account = kFutAccount;
    o.DealType = VT_DEAL_FUTURE_COMBO;
    o.TT = VT_TT_FUTURE_COMBO;
    o.ID = "TXFF4";
    o.StockID = "TXFF4.TF";
    o.Leg2ID = "TXFG4";
    o.Leg2StockID = "TXFG4.TF";
    o.BS = VT_BS_BUY;
    o.Leg1BS = VT_BS_SELL;
    o.Leg2BS = VT_BS_BUY;
    o.Vol = 1;
    o.PT = VT_PT_MARKET;
    o.Cond = VT_COND_IOC;
    o.Offset = VT_OFFSET_OPEN;
    grid->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(&o));
    ASSERT_EQ(grid->GetRowCount(), 1);
    frame->MoveWindow(0, 0, 1400, 900);
    win32ui::PumpPendingMessages();
    Picture(page, "tradeorder_spread_batch");
    const size_t booked = FuturesBook().size();
    boxes.clear();
    win32ui::ClickDlgItem(grid->GetSafeHwnd(), IDC_TRADEM_SEND);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000));
    win32ui::PumpPendingMessages();
    const std::vector<sim::futures::Order> book = FuturesBook();
    ASSERT_EQ(book.size(), booked + 1) << (boxes.empty() ? "" : boxes.back());
    EXPECT_EQ(book.back().commId, "TXFF4/G4");
    EXPECT_TRUE(book.back().commId2.empty()) << "one contract, no second leg";
    EXPECT_EQ(book.back().side, "B");
    EXPECT_EQ(book.back().matched, 1) << "filled at the spread's ask";
    EXPECT_EQ(grid->GetRowCount(), 0) << "the accepted order left the grid";
}

// The grid's arbitrage cells on the simulated exchange: TXO names its
// futures "TXF*1.TF", so a conversion cell's legs are the call, the put and
// the series' month futures, opened unsent in the multi-order view. The
// notice before an arbitrage order comes once after a login.
TEST_F(TradeOrder, AnArbitrageCellOpensItsThreeLegsAfterTheNoticeOnce) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    UseMultiOrderView();
    const int position = Position(FALSE, 1001);
    ASSERT_GE(position, 0);
    frame->ArmOrderNotice();
    int opened = -1;
    for (int v = 0; v < pane->GetVisibleRowCount() && opened < 0; ++v)
        if (pane->GetArbitrageText(pane->GetTopRow() + v, 1001) != "--") {
            boxes.clear();
            optionorder::OpenOrderFromCell(pane, FALSE, v, position);
            if (frame->GetPendingLegListCount() == 1) opened = v;
        }
    ASSERT_GE(opened, 0) << "a conversion cell with a value opens its legs";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::string(CStrUtil::LoadResourceString(51186).GetString()));
    EXPECT_FALSE(frame->IsOrderNoticePending());
    win32ui::PumpPendingMessages();
    auto* view = dynamic_cast<CViewTradeM*>(TradePage() ? TradePage()->GetActiveView() : nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetRowCount(), 3);
    COptContract* put = pane->GetContract(pane->GetTopRow() + opened, FALSE);
    ASSERT_NE(put, nullptr);
    // "TXF" and the series' two-digit month name the month contract.
    CStockKey* month = nullptr;
    ASSERT_TRUE(g_pStockMgr->NewStockKey(CString("TXF") + put->key.szMonth + ".TF", &month, 1));
    const CString futures = month->GetID();
    delete month;
    EXPECT_EQ(view->GetRow(2)->GetOrder()->StockID, futures) << "the series' month futures";
    EXPECT_EQ(futures.Left(3), "TXF");
    const char sides[] = {'B', 'S', 'S'};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view->GetRow(i)->GetOrder()->BS, sides[i]) << i;
        EXPECT_EQ(view->GetRow(i)->GetOrder()->TSID, kService) << "the active trade pane's service";
    }
    // The next one opens without the notice.
    boxes.clear();
    optionorder::OpenOrderFromCell(pane, FALSE, opened, position);
    EXPECT_TRUE(boxes.empty());
    win32ui::PumpPendingMessages();
}

// A quote cell whose field has no price (here the high of the day's bids,
// "--" on the simulated exchange) still opens order entry for its contract,
// at the last price, as the cursor over it promised.
TEST_F(TradeOrder, AQuoteCellWithoutItsPriceOpensAtTheLastPrice) {
    ASSERT_NE(MakeOptionPane({49u, 50u, 48u, 83u}), nullptr);
    CStockKey* key = nullptr;
    const int row = QuotedCallRow(&key);
    ASSERT_GE(row, 0);
    CString empty, last;
    key->GetFieldString(83, empty, 0);
    key->GetFieldString(48, last, 0);
    ASSERT_EQ(empty, "--");
    ASSERT_NE(last, "--");
    const int position = Position(TRUE, 83);
    ASSERT_GE(position, 0);
    EXPECT_TRUE(optionorder::TestOrderCell(pane, TRUE, row, position)) << "the order cursor";
    COptionQuoteGridWnd& grid = pane->GetGrid(TRUE);
    const CPoint at = grid.GetCellRect(row, position).CenterPoint();
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    CTradePane* tradePane = manager->FindTradePane(-1);
    ASSERT_NE(tradePane, nullptr);
    ASSERT_NE(tradePane->GetTradeBar(), nullptr);
    EXPECT_TRUE(manager->IsPaneShown(tradePane));
    const COrder shown = tradePane->GetTradeBar()->GetOrder();
    VTPrice expected;
    ASSERT_TRUE(VTPrice::FromText(last.GetString(), &expected));
    EXPECT_EQ(shown.Price.Micros(), expected.Micros()) << last.GetString();
    char trade[64] = {};
    ASSERT_TRUE(VDGetTradeID(key->GetID(), trade, sizeof trade));
    EXPECT_EQ(shown.ID, CString(trade));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(DealMgr()->GetPendingCount(), 0) << "order entry only fills the fields";
}

// Hovering: the cells that start an order the trade side takes are told
// apart from the others without anything opening or any notice.
TEST_F(TradeOrder, OptionCellsThatOrderAreToldApartOnHover) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    frame->ArmOrderNotice();
    CStockKey* key = nullptr;
    const int row = QuotedCallRow(&key);
    ASSERT_GE(row, 0);
    EXPECT_TRUE(optionorder::TestOrderCell(pane, TRUE, row, Position(TRUE, 49)));
    EXPECT_FALSE(optionorder::TestOrderCell(pane, TRUE, row, 99)) << "no such column";
    EXPECT_FALSE(optionorder::TestOrderCell(pane, TRUE, -1, Position(TRUE, 49)));
    const int conversion = Position(FALSE, 1001);
    bool any = false;
    for (int v = 0; v < pane->GetVisibleRowCount(); ++v)
        if (pane->GetArbitrageText(pane->GetTopRow() + v, 1001) != "--")
            any = any || optionorder::TestOrderCell(pane, FALSE, v, conversion) != FALSE;
    EXPECT_TRUE(any);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->GetPendingLegListCount(), 0) << "nothing opens";
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(frame->IsOrderNoticePending()) << "the notice waits for a real order";
}

// A symbol typed into the order entry of the trade page and of the trade
// pane stays when Enter or Tab leaves it, and the bar then names it with its
// quote; Enter in the symbol field moves on to the quantity and opens no
// confirmation; the confirmation of the order, once sent from the price,
// names the account, the symbol's name and the unit.
TEST_F(TradeOrder, TypedSymbolStaysIsNamedAndEnterGoesOn) {
    frame->ShowWindow(SW_SHOW);
    frame->SendMessage(WM_COMMAND, 500, 0);
    win32ui::PumpPendingMessages();
    ASSERT_NE(TradePage(), nullptr);
    CTradePane* tradePane = manager->FindTradePane(-1);
    ASSERT_NE(tradePane, nullptr);
    const std::string name = CTradeUtility::SymbolName("2330.TW").GetString();
    ASSERT_FALSE(name.empty()) << "the quote layer names 2330";
    for (CTradeBar* bar : {TradePage()->GetTradeBar(), tradePane->GetTradeBar()}) {
        ASSERT_NE(bar, nullptr);
        auto field = [bar](int id) { return ::GetDlgItem(bar->m_hWnd, id); };
        auto text = [&](int id) {
            char buf[256] = {};
            ::GetWindowText(field(id), buf, sizeof buf);
            return std::string(buf);
        };
        // The keys come as the keyboard gives them: to the window with the
        // keyboard focus, through the window system's input.
        for (const UINT last : {VK_RETURN, VK_TAB}) {
            SCOPED_TRACE(last == VK_RETURN ? "Enter" : "Tab");
            ::SetWindowText(field(IDC_VTBAR_SYMBOL), "");
            ::SetFocus(field(IDC_VTBAR_SYMBOL));
            win32ui::PumpPendingMessages();
            ASSERT_EQ(::GetFocus(), field(IDC_VTBAR_SYMBOL));
            boxes.clear();
            EXPECT_TRUE(sorvik::test::TypeText("2330"));
            EXPECT_EQ(text(IDC_VTBAR_SYMBOL), "2330");
            EXPECT_TRUE(sorvik::test::PressKey(last));
            EXPECT_EQ(text(IDC_VTBAR_SYMBOL), "2330") << "the typed symbol stays";
            EXPECT_TRUE(boxes.empty()) << "no confirmation from the symbol field";
            if (last == VK_RETURN) EXPECT_EQ(::GetFocus(), field(IDC_VTBAR_QTY));
            else EXPECT_NE(::GetFocus(), field(IDC_VTBAR_SYMBOL));
            const std::string quote = text(IDC_VTBAR_QUOTE);
            EXPECT_EQ(quote.rfind(name, 0), 0u) << quote;
            EXPECT_NE(quote.find("成交"), std::string::npos) << quote;
            EXPECT_NE(quote.find("買進"), std::string::npos) << quote;
        }
        Picture(bar->GetParent(), bar == tradePane->GetTradeBar() ? "tradeorder_pane_bar" : "tradeorder_page_bar");
    }
    // An order from the pane's bar: the confirmation tells what leaves.
    CTradeBar* bar = tradePane->GetTradeBar();
    ::SetWindowText(::GetDlgItem(bar->m_hWnd, IDC_VTBAR_QTY), "1");
    VTPrice ref;
    ASSERT_TRUE(StockMgr() && StockMgr()->GetPriceNow("2330.TW", &ref));
    ::SetWindowText(::GetDlgItem(bar->m_hWnd, IDC_VTBAR_PRICE), ref.Text(2).c_str());
    ::SetFocus(::GetDlgItem(bar->m_hWnd, IDC_VTBAR_PRICE));
    win32ui::PumpPendingMessages();
    boxes.clear();
    win32ui::SimulateKey(::GetFocus(), VK_RETURN, true);
    win32ui::SimulateKey(::GetFocus(), VK_RETURN, false);
    win32ui::PumpPendingMessages();
    ASSERT_FALSE(boxes.empty());
    const std::string& confirm = boxes.front();
    for (const std::string part : {std::string("帳號：") + kStockAccount + " 林選擇", std::string("買 2330 "),
                                   " 1張 限價 ROD（" + name + "，現股）"})
        EXPECT_NE(confirm.find(part), std::string::npos) << part << "\nin\n" << confirm;
}

// The trade menu's buy and sell open the order window on their side, docking
// it when it was closed, with the keyboard in the field to fill next: a
// context menu's items for the symbol that menu was shown for, once; the menu
// bar's for the active page's symbol, with an empty symbol field when the
// page shows no tradable symbol.
TEST_F(TradeOrder, TradeMenuBuyAndSellOpenTheOrderWindowOnTheirSide) {
    frame->ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
    auto* page = view ? dynamic_cast<CPageViewWnd*>(reinterpret_cast<CWnd*>(view->GetChildWnd())) : nullptr;
    CString pageSymbol;
    if (page && page->GetActivePane()) page->GetActivePane()->GetSymbolID(pageSymbol);
    ASSERT_TRUE(pageSymbol.IsEmpty()) << "the frame's page shows no symbol";
    CTradePane* tradePane = manager->FindTradePane(-1);
    ASSERT_NE(tradePane, nullptr);
    struct Case {
        const char* what;
        const char* contextMenu;   // a context menu shown for it first
        UINT command;
        char side;
        const char* field;         // the order window's symbol field
    };
    const Case cases[] = {
        {"a context menu's sell", "2317.TW", 6622, 'S', "2317"},
        {"menu bar buy after that context menu", nullptr, 6621, 'B', ""},
        {"a context menu's buy", "2330.TW", 6621, 'B', "2330"},
        {"menu bar sell, no page symbol", nullptr, 6622, 'S', ""},
    };
    for (const Case& c : cases) {
        if (c.contextMenu) {
            CMenu menu;
            ASSERT_TRUE(menu.CreatePopupMenu());
            ASSERT_TRUE(manager->AppendOrderItems(1, 0, c.contextMenu, &menu)) << c.what;
        }
        manager->ClosePane(tradePane);
        ASSERT_FALSE(manager->IsPaneShown(tradePane));
        frame->SendMessage(WM_COMMAND, c.command, 0);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(manager->IsPaneShown(tradePane)) << c.what;
        CTradeBar* bar = tradePane->GetTradeBar();
        ASSERT_NE(bar, nullptr) << c.what;
        char symbol[64] = {};
        ::GetWindowText(::GetDlgItem(bar->m_hWnd, IDC_VTBAR_SYMBOL), symbol, sizeof symbol);
        EXPECT_STREQ(symbol, c.field) << c.what;
        EXPECT_EQ(bar->GetUiBS(), c.side) << c.what;
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(bar->m_hWnd, *c.field ? IDC_VTBAR_QTY : IDC_VTBAR_SYMBOL))
            << c.what << ": the keyboard goes to the field to fill next";
        if (c.contextMenu) Picture(bar->GetParent(), "tradeorder_menu_side");
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(DealMgr()->GetPendingCount(), 0) << "the order window only fills its fields";
}

// The password dialog's account combo: the further logins of the
// multi-account store that the active service's login registry knows, in the
// store's order, by login id or (trade login by account) by the login's first
// account; the name beside it is that account's name after its first "-" and
// follows the selection.
TEST_F(TradeOrder, PasswordDialogListsTheStoresLoginsWithTheirNames) {
    struct Login {
        const char* uid;
        const char* account;   // none: not logged in at the service
        const char* name;
    };
    const Login logins[] = {{"A111111118", "9800061", "台北-陳一-甲"}, {"B222222227", nullptr, nullptr},
                            {"C333333336", "9800062", "王二"}};
    std::unique_ptr<CAccountMgr> kept = TakeAccountMgr();
    auto store = std::make_unique<CAccountMgr>();
    CTradeSvcLoginRegistry& registry = GetTradeSvcLoginRegistry();
    registry.AddEntry(kService);
    for (const Login& l : logins) {
        ASSERT_NE(store->AddUIDItem(l.uid, ""), nullptr);
        if (!l.account) continue;
        VTP_ACCOUNT_INFO a{};
        a.type = VTP_ACC_STOCK;
        std::strcpy(a.tradeId, l.account);
        std::strcpy(a.uid, l.uid);
        std::strcpy(a.displayUid, l.uid);
        std::strcpy(a.message, l.name);
        ASSERT_TRUE(registry.AddAccount(kService, a));
    }
    SetAccountMgr(std::move(store));
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_NE(settings, nullptr);
    const int method = settings->TradeLogin().TradeMethod;

    struct Case {
        int method;
        std::vector<std::string> entries;
    };
    const Case cases[] = {{0, {"A111111118", "C333333336"}}, {16, {"9800061", "9800062"}}};
    for (const Case& c : cases) {
        settings->TradeLogin().TradeMethod = c.method;
        std::vector<std::string> entries;
        std::string firstName, secondName;
        bool shown = false;
        sorvik::test::ScopedResponder<win32ui::DialogResponder> run(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                HWND combo = ::GetDlgItem(e.hDlg, 670);
                shown = ::IsWindowVisible(combo) && ::IsWindowVisible(::GetDlgItem(e.hDlg, 651));
                for (LRESULT i = 0; i < ::SendMessage(combo, CB_GETCOUNT, 0, 0); ++i) {
                    char text[64] = {};
                    ::SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                    entries.push_back(text);
                }
                char name[64] = {};
                ::GetDlgItemText(e.hDlg, 651, name, sizeof name);
                firstName = name;
                ::SendMessage(combo, CB_SETCURSEL, 1, 0);
                ::SendMessage(e.hDlg, WM_COMMAND, MAKEWPARAM(670, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
                ::GetDlgItemText(e.hDlg, 651, name, sizeof name);
                secondName = name;
                if (c.method == 0) Picture(CWnd::FromHandle(e.hDlg), "changepwd_accounts");
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            });
        CChangePwdDlg dlg(frame);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(shown) << c.method;
        EXPECT_EQ(entries, c.entries) << c.method;
        EXPECT_EQ(firstName, "陳一-甲") << c.method;
        EXPECT_EQ(secondName, "王二") << c.method;
    }

    settings->TradeLogin().TradeMethod = method;
    if (CTradeSvcLoginEntry* entry = registry.FindByServiceID(kService))
        for (const Login& l : logins) entry->ClearUID(l.uid, TRUE);
    SetAccountMgr(std::move(kept));
}

// The menu bar's broker functions (on the trade screen, after the hidden
// place holder 6910; on every screen under the trade button 6799): the
// current service's trade menu, its view items opening a view of the trade
// page, its command items posting their command and its web items opening
// the broker's pages signed in as the customer: the pages of the simulated
// broker take what the handlers send.
TEST_F(TradeOrder, TradeMenuItemsOpenViewsCommandsAndSignedInPages) {
    CXTPMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    CXTPControl* place = menuBar->GetControls()->FindControl(xtpControlError, 6910, FALSE, TRUE);
    ASSERT_NE(place, nullptr);
    EXPECT_FALSE(place->IsVisible()) << "the service has a trade menu";
    std::map<std::string, CXTPControl*> items;
    std::vector<std::string> popups;
    std::function<void(CXTPControls*, int)> walk = [&](CXTPControls* controls, int depth) {
        for (int i = 0; i < controls->GetCount(); ++i) {
            CXTPControl* c = controls->GetAt(i);
            if (c == place) continue;
            if (auto* popup = dynamic_cast<CXTPControlPopup*>(c); popup && popup->GetCommandBar()) {
                if (depth == 0) popups.push_back(c->GetCaption().str());
                walk(popup->GetCommandBar()->GetControls(), depth + 1);
            } else {
                items[c->GetCaption().str()] = c;
            }
        }
    };
    // The pane's menu stands between the place holder and the classic
    // pop-ups, which are hidden, and shows on the trade screen only.
    CXTPControls* top = menuBar->GetControls();
    const int from = top->IndexOf(place) + 1;
    CXTPControl* classic = top->FindControl(6911);
    ASSERT_NE(classic, nullptr);
    EXPECT_FALSE(classic->IsVisible()) << "the pane has its own menu";
    for (int i = from; i < top->IndexOf(classic); ++i) {
        CXTPControl* c = top->GetAt(i);
        EXPECT_TRUE(c->IsDocTemplateAssigned(1014)) << c->GetCaption().str();
        if (auto* popup = dynamic_cast<CXTPControlPopup*>(c); popup && popup->GetCommandBar()) {
            popups.push_back(c->GetCaption().str());
            walk(popup->GetCommandBar()->GetControls(), 1);
        } else {
            items[c->GetCaption().str()] = c;
        }
    }
    EXPECT_EQ(popups, (std::vector<std::string>{"下單", "網路服務", "交易設定"}));
    // The pages' pop-ups show under the pages' template; the system and
    // settings pop-ups under every one; the trade button always.
    for (int i = 0; i < top->GetCount(); ++i) {
        CXTPControl* c = top->GetAt(i);
        const std::string caption = c->GetCaption().str();
        if (caption == "畫面(&P)") EXPECT_TRUE(c->IsDocTemplateAssigned(2));
        if (caption == "系統(&S)" || caption == "設定(&O)" || c->GetID() == 6799)
            EXPECT_TRUE(c->GetAssignedDocTemplates().empty()) << caption;
    }
    ASSERT_NE(top->FindControl(6799), nullptr) << "the trade button";
    struct Item {
        const char* caption;
        DWORD tag;
        const char* param;
    };
    const Item table[] = {
        {"證券下單", PackTradeMenuAddress(500, 0), ""},
        {"期權下單", 501u, ""},
        {"海外下單", 509u, ""},
        {"交易安全設定", 0, "CMD"},
        {"新股申購", 0, "http://[SORVIK.HTMLSERVER]/broker/web/purchase.aspx"},
        {"券商公告", 0, "http://[SORVIK.HTMLSERVER]/SORVIKWeb/notice/notice.aspx?id=1"},
    };
    for (const Item& it : table) {
        ASSERT_TRUE(items.count(it.caption)) << it.caption;
        CXTPControl* c = items[it.caption];
        EXPECT_EQ(c->GetTag(), it.tag) << it.caption;
        EXPECT_EQ(c->GetParameter(), CString(it.param)) << it.caption;
        EXPECT_GE(c->GetID(), static_cast<int>(kTradeMenuFirstId)) << it.caption;
        EXPECT_LE(c->GetID(), static_cast<int>(kTradeMenuLastId)) << it.caption;
    }

    // The menu as the customer opens it: the trade button, then 網路服務.
    frame->ShowWindow(SW_SHOW);
    if (std::getenv("SORVIK_PICTURES")) {
        const char* names[] = {"trademenu_button", "trademenu_web"};
        const char* opens[] = {"網路服務"};
        std::function<void(CXTPPopupBar*, int)> show = [&](CXTPPopupBar* bar, int level) {
            bar->UpdateWindow();
            Picture(bar, names[level]);
            for (int i = 0; level < 1 && i < bar->GetControlCount(); ++i)
                if (auto* sub = dynamic_cast<CXTPControlPopup*>(bar->GetControl(i));
                    sub && sub->GetCaption() == opens[level])
                    if (auto* next = dynamic_cast<CXTPPopupBar*>(sub->GetCommandBar()); next && next->Popup(sub)) {
                        win32ui::PumpPendingMessages();
                        show(next, level + 1);
                    }
        };
        xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
            show(popup, 0);
            return 0;
        });
        menuBar->UpdateWindow();
        Picture(menuBar, "trademenu_bar");
        frame->SendMessage(WM_COMMAND, 6799, 0);
        win32ui::PumpPendingMessages();
        xtpkit::SetPopupBarResponder(nullptr);
    }

    // A view item: the trade page on that group and view.
    frame->ShowWindow(SW_SHOW);
    frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(items["海外下單"]->GetID()), 0);
    win32ui::PumpPendingMessages();
    CDatView* page = TradePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCurrentKind(), 9) << "view group 509";
    ASSERT_NE(page->GetActiveView(), nullptr);
    EXPECT_EQ(page->GetActiveView()->GetFooterID(), 1801u) << "the group's first view";
    // On the trade screen the bar shows the pane's menu and hides the pages'
    // pop-ups.
    menuBar->OnUpdateCmdUI();
    EXPECT_TRUE(place->GetParent() == menuBar);
    for (int i = 0; i < menuBar->GetControlCount(); ++i) {
        CXTPControl* c = menuBar->GetControl(i);
        if (c->GetCaption() == "畫面(&P)") EXPECT_FALSE(c->IsVisible()) << "a pages' pop-up";
        if (i > top->IndexOf(place) && i < top->IndexOf(classic))
            EXPECT_TRUE(c->IsVisible(xtpHideWrap)) << c->GetCaption().str() << " of the pane's menu";
    }
    if (std::getenv("SORVIK_PICTURES")) {
        menuBar->RedrawWindow();
        Picture(menuBar, "trademenu_bar_tradescreen");
    }

    // A command item: its command posted to the frame (the trade-safety sheet).
    std::vector<UINT> dialogs;
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> run(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                dialogs.push_back(e.templateId);
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            });
        frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(items["交易安全設定"]->GetID()), 0);
        win32ui::PumpPendingMessages();
    }
    EXPECT_EQ(dialogs.size(), 1u) << "the posted 6424 opened the trade-safety settings";

    // The web items: the customer's login of the service, with the session
    // key the broker gave it.
    const std::string uid = g_env->options.login;
    std::string authKey;
    g_env->broker->Store().WithDatabase([&](sqlite::Database& db) {
        sqlite::Statement q = db.Query("SELECT value FROM login_session WHERE login_id = ? AND name = 'AuthKey'", uid);
        if (q && q.Step() == sqlite::StepResult::Row) authKey = q.GetText(0);
        return true;
    });
    ASSERT_FALSE(authKey.empty()) << "the broker keeps the login's session key";
    CTradeSvcLoginRegistry& registry = GetTradeSvcLoginRegistry();
    registry.AddEntry(kService);
    CTradeSvcLoginEntry* entry = registry.FindByServiceID(kService);
    ASSERT_NE(entry, nullptr);
    entry->AddUID(uid.c_str(), uid.c_str());
    entry->SetCurrentUID(uid.c_str());
    entry->SetAuthKey(uid.c_str(), authKey.c_str());
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_NE(settings, nullptr);
    settings->LoginID(uid.c_str());
    settings->LoginPassword(g_env->options.password);

    std::vector<CMenuWebRequest> opened;
    MenuWebHook before = SetMenuWebHook([&](const CMenuWebRequest& r) {
        opened.push_back(r);
        return TRUE;
    });
    sim::BrokerWebPages pages(g_env->broker->Store());
    auto asPage = [&](const CMenuWebRequest& r) {
        sim::HttpRequest req;
        req.method = r.body.empty() ? "GET" : "POST";
        const std::string url = r.url.str();
        const std::size_t q = url.find('?');
        req.query = q == std::string::npos ? "" : url.substr(q + 1);
        req.body = r.body;
        std::string block = r.headers.str();
        for (std::size_t start = 0; start < block.size();) {
            std::size_t end = block.find("\r\n", start);
            if (end == std::string::npos) end = block.size();
            const std::string line = block.substr(start, end - start);
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos) req.headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
            start = end + 2;
        }
        return req;
    };
    struct Web {
        const char* caption;
        const char* path;        // of the address opened
        sim::HttpResponse (sim::BrokerWebPages::*page)(const sim::HttpRequest&) const;
        const char* shows;       // on the broker's answer
    };
    const Web web[] = {
        {"新股申購", "/broker/web/purchase.aspx", &sim::BrokerWebPages::Purchase, "新股申購"},
        {"身分驗證", "/broker/web/trust.aspx", &sim::BrokerWebPages::Trust, "身分驗證完成"},
        {"券商公告", "/SORVIKWeb/notice/notice.aspx?id=1", nullptr, nullptr},
    };
    for (const Web& w : web) {
        opened.clear();
        frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(items[w.caption]->GetID()), 0);
        ASSERT_EQ(opened.size(), 1u) << w.caption;
        const CMenuWebRequest& r = opened.front();
        EXPECT_NE(r.url.Find("http://"), -1) << w.caption;
        EXPECT_EQ(r.url.Find("[SORVIK"), -1) << w.caption << ": the host is filled in";
        EXPECT_NE(r.url.Find(w.path), -1) << w.caption << ": " << r.url.GetString();
        if (!w.page) continue;
        const sim::HttpResponse answer = (pages.*w.page)(asPage(r));
        EXPECT_EQ(answer.status, 200) << w.caption << ": " << answer.body << " " << r.url.GetString();
        EXPECT_NE(answer.body.find(w.shows), std::string::npos) << w.caption;
        EXPECT_EQ(r.body.find(g_env->options.password), std::string::npos) << w.caption << ": nothing in the clear";
        if (r.body.empty()) continue;
        // The sealed body is the login's: another login's key cannot read it.
        sim::HttpRequest other = asPage(r);
        for (auto& [name, value] : other.headers)
            if (name == "X-Vexo-AUTHKEY") value = "00" + value.substr(2);
        EXPECT_EQ((pages.*w.page)(other).status, 403) << w.caption;
    }
    SetMenuWebHook(std::move(before));
    entry->ClearUID(uid.c_str(), TRUE);
}

// A posting handler of a service without a login opens its browser window
// all the same, empty, and reports that the page was not opened.
TEST(TradeMenuPostingHandlers, WithoutALoginAnEmptyWindowStays) {
    std::vector<CMenuWebRequest> opened;
    MenuWebHook before = SetMenuWebHook([&](const CMenuWebRequest& r) {
        opened.push_back(r);
        return TRUE;
    });
    for (const char* name : {"CMenuPurchaseHandler", "CTrustIE"}) {
        opened.clear();
        CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr) << name;
        std::unique_ptr<CObject> object(cls->CreateObject());
        auto* handler = dynamic_cast<CMenuCustomHandler*>(object.get());
        ASSERT_NE(handler, nullptr) << name;
        EXPECT_FALSE(handler->HandleMenuItem("http://h/p", "NO-SUCH-SERVICE", nullptr)) << name;
        ASSERT_EQ(opened.size(), 1u) << name;
        EXPECT_EQ(opened[0].url, CString("about:blank")) << name;
        EXPECT_TRUE(opened[0].body.empty()) << name;
        EXPECT_TRUE(opened[0].headers.IsEmpty()) << name;
    }
    SetMenuWebHook(std::move(before));
}

// The certificate centre's check codes: the digit-weighted code of the
// menu's item 7001 (the last four digits of the login ID weigh month, day,
// minute and second) and the date-sum code of items 7005 and 7006; the
// broker's page takes an address made with the first and refuses it changed.
TEST(TradeMenuCheckCodes, CodesOfTheCertificatePages) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;   // December
    t.tm_mday = 19;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 30;
    struct Case {
        int item;
        const char* login;
        const char* code;
    };
    const Case cases[] = {
        {7001, "D123456781", "D123456781275"},   // 6*12 + 7*19 + 8*5 + 1*30
        {7001, "A12", "A12388"},                  // 0*12 + ('A'-'0')*19 + 1*5 + 2*30: a short ID's missing digit is 0
        {7005, "D123456781", "31142"},            // (20261219 + 123456781) / 7 % 100000
        {7006, "A12", "94461"},                   // (20261219 + 12) / 7 % 100000
    };
    for (const Case& c : cases) {
        std::unique_ptr<CCACheckCode> code = CCACheckCode::ForItem(c.item);
        ASSERT_NE(code, nullptr) << c.item;
        CString out;
        code->Make(out, c.login, t);
        EXPECT_EQ(out.str(), c.code) << c.item << " " << c.login;
        if (c.item == 7001)
            EXPECT_EQ(out.str(), sim::BrokerWebPages::DigitWeightedCode(c.login, 12, 19, 5, 30)) << "the broker agrees";
    }
    EXPECT_EQ(CCACheckCode::ForItem(7003), nullptr) << "other items open their address as it stands";
}

// The trade pane's menus from their texts: pop-ups, buttons with the packed
// address of "Url" as tag, handler records and parameters of the items
// without an address; the classic menu's sections and their separators.
TEST_F(TradeOrder, TradeMenuTextsBecomeMenusAndMaps) {
    CTradePane* pane = manager->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(frame->GetCommandBars());
    UINT next = kTradeMenuFirstId;
    const int added = pane->BuildTradeMenu2007FromXml(
        "<TradeMenu2007><MenuItem Text='P'><MenuItem Text='view' Url='509,1' Param='x' Footer='1'/></MenuItem>"
        "<MenuItem Text='cmd' Url='0,0' Param='CMD' Footer='7100'/>"
        "<MenuItem Text='buy' Url='' Param='http://h/p' Footer='7101' Class='CMenuPurchaseHandler'/>"
        "<MenuItem Text='bare'/></TradeMenu2007>",
        bar->GetControls(), next);
    EXPECT_EQ(added, 4);
    ASSERT_EQ(bar->GetControlCount(), 4);
    auto* popup = dynamic_cast<CXTPControlPopup*>(bar->GetControl(0));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetCommandBar()->GetControlCount(), 1);
    struct Case {
        CXTPControl* control;
        DWORD tag;
        int footer;          // of its handler record; 0: none
        const char* cls;
        const char* param;   // by footer
    };
    const Case cases[] = {
        {popup->GetCommandBar()->GetControl(0), 0x10000u | 509u, 0, "", ""},
        {bar->GetControl(1), 0, 7100, "", "CMD"},
        {bar->GetControl(2), 0, 7101, "CMenuPurchaseHandler", "http://h/p"},
        {bar->GetControl(3), 0, -1, "", ""},
    };
    for (const Case& c : cases) {
        const UINT id = static_cast<UINT>(c.control->GetID());
        EXPECT_EQ(c.control->GetTag(), c.tag) << c.control->GetCaption().str();
        EXPECT_EQ(pane->LookupMenuAddress(id), c.tag) << c.control->GetCaption().str();
        const CTradeMenuItemRecord* record = pane->LookupMenuRecord(id);
        EXPECT_EQ(record != nullptr, c.footer != 0) << c.control->GetCaption().str();
        if (!record) continue;
        EXPECT_EQ(record->nFooter, c.footer);
        EXPECT_EQ(record->strClass, CString(c.cls));
        EXPECT_EQ(pane->LookupMenuParam(c.footer), CString(c.param));
    }
    EXPECT_EQ(next, kTradeMenuFirstId + 5) << "the top pop-up takes an id too";
    bar->InternalRelease();

    // Classic: "Trade" groups separated, "Query" and "Book" groups each followed by a separator.
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    next = kTradeMenuFirstId;
    const CString classic =
        "<TradeMenu><Trade Text='T'><PopupMenu Text='g1'><MenuItem Text='a' Url='500,0'/></PopupMenu>"
        "<PopupMenu Text='g2'><MenuItem Text='b' Url='501,2'/></PopupMenu></Trade>"
        "<Query Text='Q'><PopupMenu><MenuItem Text='c' Url='506,1'/></PopupMenu></Query></TradeMenu>";
    EXPECT_EQ(pane->BuildClassicMenuFromXml(classic, &menu, next, FALSE), 3);
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    CMenu* trade = menu.GetSubMenu(0);
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->GetMenuItemCount(), 3) << "a, separator, b";
    EXPECT_EQ(menu.GetSubMenu(1)->GetMenuItemCount(), 2) << "c and a separator after its group";
    EXPECT_EQ(pane->LookupMenuAddress(kTradeMenuFirstId + 1), PackTradeMenuAddress(501, 2));
    CMenu flat;
    ASSERT_TRUE(flat.CreatePopupMenu());
    next = kTradeMenuFirstId;
    EXPECT_EQ(pane->BuildClassicMenuFromXml(classic, &flat, next, TRUE), 3);
    EXPECT_EQ(flat.GetMenuItemCount(), 3) << "g1, g2 and Q";
}

// The form fillers on the broker's login forms: the first page the browser
// window completes, on a host the program trusts, gets the customer's ID and
// password in each form holding both fields and is submitted; the broker
// answers with the customer's report, or refuses a wrong password.
TEST_F(TradeOrder, FormFillersSignTheCustomerIntoTheBrokersForms) {
    sim::HttpServer server;
    sim::BrokerWebPages pages(g_env->broker->Store());
    pages.Register(server);
    ASSERT_TRUE(server.Start());
    web::AddTrustedHost("127.0.0.1:" + std::to_string(server.Port()));
    struct Case {
        CWebFormFiller::Kind kind;
        const char* path;
        const char* password;
        const char* answer;   // the title of the page the window ends on
        const char* picture;
    };
    const Case cases[] = {
        {CWebFormFiller::kDayReport, "/broker/web/dayreport.aspx", g_env->options.password, "當日交易報表", "weblogin_dayreport"},
        {CWebFormFiller::kKQF, "/broker/web/statement.aspx", g_env->options.password, "電子對帳單", "weblogin_statement"},
        {CWebFormFiller::kDayReport, "/broker/web/dayreport.aspx", "not-the-password", "驗證失敗", nullptr},
    };
    auto windowTitled = [](const char* title) {
        struct Find {
            const char* title;
            HWND found = nullptr;
        } find{title};
        ::EnumWindows(
            [](HWND h, LPARAM lp) -> BOOL {
                auto* f = reinterpret_cast<Find*>(lp);
                char text[256] = "";
                ::GetWindowText(h, text, sizeof text);
                if (::IsWindowVisible(h) && std::string(text) == f->title) f->found = h;
                return f->found == nullptr;
            },
            reinterpret_cast<LPARAM>(&find));
        return find.found;
    };
    for (const Case& c : cases) {
        const std::string url = server.BaseUrl() + c.path;
        const std::size_t before = server.RequestCount();
        (new CWebFormFiller(c.kind, url.c_str(), g_env->options.login, c.password))->Start();
        HWND shown = nullptr;
        win32ui::PumpMessagesUntil([&] { return (shown = windowTitled(c.answer)) != nullptr; }, 30000);
        ASSERT_NE(shown, nullptr) << c.path << ": no window came to " << c.answer;
        EXPECT_GT(server.RequestCount(), before + 1) << c.path << ": the form and its submission";
        if (c.picture) {
            auto* browser = dynamic_cast<CWebBrowserWnd*>(CWnd::FromHandlePermanent(shown));
            const char* folder = std::getenv("SORVIK_PICTURES");
            if (browser && folder && *folder)
                EXPECT_TRUE(browser->GetHtmlCtrl().SaveViewToImage((std::string(folder) + "/" + c.picture + ".png").c_str()));
        }
        CloseMenuBrowserWindows();
        win32ui::PumpPendingMessages();
    }
    server.Stop();
}

// The web trade page's address: the web-trade values after a "?" (even after
// a query), then an order's code (up to its first "."), side ('B' buys, any
// other sells), "h=0" and the price with two decimals.
TEST(WebTradePage, AddressOfTheWebTradeValuesAndAnOrder) {
    const CString base = AppendWebTradeParams("http://b/trade.aspx?x=1", "A123456789", "B7", "tok");
    EXPECT_EQ(base.Find("http://b/trade.aspx?x=1?a=A123456789&b=B7&c="), 0) << base.GetString();
    const int c = base.Find("&c="), d = base.Find("&d="), e = base.Find("&e=");
    EXPECT_TRUE(c > 0 && d > c && e > d) << "c, d, e in this order";
    EXPECT_EQ(base.Mid(d + 3, e - d - 3).GetLength(), 14) << "the time stamp";
    EXPECT_EQ(base.Mid(e + 3).GetLength(), 64) << "the check value";
    struct Case {
        const char* id;
        char side;
        double price;
        const char* tail;
    };
    const Case cases[] = {
        {"2330.TW", 'B', 608.0, "&f=2330&g=B&h=0&i=608.00"},
        {"TXFF4", 'S', 17500.5, "&f=TXFF4&g=S&h=0&i=17500.50"},
        {"2317", 'N', 101.255, "&f=2317&g=S&h=0&i=101.25"},
    };
    for (const Case& k : cases) {
        COrder order;
        order.ID = k.id;
        order.BS = k.side;
        order.Price = VTPrice::FromDouble(k.price);
        const CString url = AppendWebOrderParams("u", order);
        EXPECT_EQ(url, CString("u") + k.tail) << k.id;
    }
}

// The trade pane's caption: the service's home page (6620) instead of the
// close button; a right click on a floating pane's caption offers the trade
// panes by their services' names and shows the one chosen. The trade bar's
// report key switches the report window to the market of the key's deal.
TEST_F(TradeOrder, TradePaneCaptionHomePageChooserAndReportKey) {
    CTradePane* pane = manager->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    manager->DockTradePane(pane, 3);
    win32ui::PumpPendingMessages();
    auto* container = dynamic_cast<CTradePaneContainer*>(pane->GetTabbedContainer());
    ASSERT_NE(container, nullptr);
    CXTPDockingPaneCaptionButton* home = container->FindCaptionButton(kCmdServicePage);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(container->IsCaptionButtonVisible(home));
    Picture(container, "tradepane_caption");
    EXPECT_FALSE(container->IsCaptionButtonVisible(container->FindCaptionButton(XTP_IDS_DOCKINGPANE_CLOSE)));
    std::vector<CMenuWebRequest> opened;
    MenuWebHook previous = SetMenuWebHook([&](const CMenuWebRequest& r) {
        opened.push_back(r);
        return TRUE;
    });
    container->OnCaptionButtonClick(home);
    SetMenuWebHook(previous);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].url, CMenuCustomHandler::ExpandAddress(sim::kBrokerServicePage));

    // Floating: the caption's menu lists the trade panes, not the report pane.
    manager->FloatPane(pane, CRect(100, 100, 700, 220));
    win32ui::PumpPendingMessages();
    auto* floating = dynamic_cast<CTradePaneContainer*>(pane->GetTabbedContainer());
    ASSERT_NE(floating, nullptr);
    ASSERT_TRUE(floating->IsFloatingContainer());
    std::vector<std::pair<int, std::string>> offered;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        for (int i = 0; i < popup->GetControls()->GetCount(); ++i)
            offered.emplace_back(popup->GetControls()->GetAt(i)->GetID(),
                                 popup->GetControls()->GetAt(i)->GetCaption().str());
        return 6600;
    });
    const CRect caption = floating->GetCaptionRect();
    floating->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(caption.left + 4, caption.top + 4));
    xtpkit::SetPopupBarResponder(nullptr);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].first, 6600);
    // The service's name (its id while the connection manager names none).
    EXPECT_EQ(offered[0].second, (pane->DisplayName().IsEmpty() ? pane->GetTSID() : pane->DisplayName()).GetString());
    EXPECT_TRUE(manager->IsPaneShown(pane)) << "the chosen pane is shown";

    // The report key of the trade bar's order.
    manager->DockTradePane(pane, 3);
    win32ui::PumpPendingMessages();
    ASSERT_NE(pane->GetTradeBar(), nullptr);
    EXPECT_TRUE(manager->OnTradeCommand(static_cast<WPARAM>(-4), reinterpret_cast<LPARAM>(pane->GetTradeBar())));
    const COrder barOrder = pane->GetTradeBar()->GetOrder();
    CString expected;
    expected.Format("F:%s:%d:%d", kService, barOrder.DealType, barOrder.TT);
    EXPECT_EQ(pane->GetLastReportKey(), expected);
    struct Case {
        const char* text;
        int market;
    };
    for (const Case& c : {Case{"1:0", 1}, Case{"0:0", 0}}) {
        ASSERT_TRUE(pane->OpenReportKey("Q", c.text)) << c.text;
        CTradePane* report = manager->FindTradePane(kTradeReportPaneId);
        CTradeReportDlg* dlg = manager->GetReportDialog(FALSE);
        std::shared_ptr<CTradeReportCore> core =
            report && manager->IsPaneShown(report) && report->GetReportPane() ? report->GetReportPane()->GetCore()
                                                                                : (dlg ? dlg->GetCore() : nullptr);
        ASSERT_NE(core, nullptr);
        if (core->IsMarketButtonShown(c.market)) EXPECT_EQ(core->GetShownMarket(), c.market) << c.text;
    }
    EXPECT_FALSE(manager->OpenReportForKey("X:tshld:0")) << "not a report key";
}

// A trade pane the customer floated and hid comes back in its floating frame
// when an order is routed to it, moved up onto the work area when its frame
// lay at or below the work area's bottom; the switch's show does the same.
// A dragged floating pane moves only while its frame still meets the work
// area.
TEST_F(TradeOrder, AHiddenFloatingTradePaneComesBackFloatingOnTheWorkArea) {
    ASSERT_NE(MakeOptionPane(), nullptr);
    CStockKey* key = nullptr;
    ASSERT_GE(QuotedCallRow(&key), 0);
    CTradePane* tradePane = manager->FindTradePane(-1);
    ASSERT_NE(tradePane, nullptr);
    manager->DockTradePane(tradePane, 3);
    win32ui::PumpPendingMessages();
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    ASSERT_TRUE(::GetMonitorInfo(::MonitorFromWindow(frame->m_hWnd, MONITOR_DEFAULTTONEAREST), &mi));
    const CRect work(mi.rcWork);
    struct Case {
        const char* name;
        int top;        // the floating frame's top, from the work area's bottom
        BOOL movedUp;   // the frame comes back with its bottom on the work area's bottom
    };
    for (const Case& c : {Case{"well inside", -300, FALSE}, Case{"on the bottom", -1, TRUE}, Case{"below", 40, TRUE}}) {
        SCOPED_TRACE(c.name);
        const CRect at(work.left + 40, work.bottom + c.top, work.left + 640, work.bottom + c.top + 120);
        ASSERT_NE(manager->FloatPane(tradePane, at), nullptr);
        win32ui::PumpPendingMessages();
        manager->ClosePane(tradePane);
        win32ui::PumpPendingMessages();
        ASSERT_FALSE(manager->IsPaneShown(tradePane));
        ASSERT_TRUE(tradePane->WasFloating());
        EXPECT_TRUE(frame->OpenOrderEntryAtPrice(key, 123.5, CTradePaneManager::kCmdSell, FALSE, 0));
        win32ui::PumpPendingMessages();
        ASSERT_TRUE(tradePane->IsFloating()) << "not docked";
        EXPECT_TRUE(manager->IsPaneShown(tradePane));
        ASSERT_NE(tradePane->GetTradeBar(), nullptr);
        EXPECT_TRUE(::IsChild(tradePane->GetMiniWnd()->m_hWnd, tradePane->GetTradeBar()->m_hWnd));
        const COrder shown = tradePane->GetTradeBar()->GetOrder();
        EXPECT_EQ(shown.BS, 'S');
        EXPECT_EQ(shown.Price.Micros(), 123500000);
        const CRect rc = tradePane->GetMiniWnd()->GetPaneWindowRect();
        EXPECT_EQ(rc.left, at.left);
        EXPECT_EQ(rc.bottom, c.movedUp ? work.bottom : at.top + rc.Height());
        if (c.movedUp && c.top > 0) Picture(tradePane->GetMiniWnd(), "tradepane_floating_back");
    }
    // The switch of the frame's tool band shows a hidden floating pane floating too.
    manager->ClosePane(tradePane);
    win32ui::PumpPendingMessages();
    ASSERT_NE(frame->GetTradePaneSwitch(), nullptr);
    EXPECT_TRUE(frame->GetTradePaneSwitch()->ToggleTradePane(CTradePaneSwitchWnd::kToggle));
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(tradePane->IsFloating());
    EXPECT_TRUE(manager->IsPaneShown(tradePane));

    // Dragging the frame by its caption: off the work area it stays where it was.
    auto* floating = dynamic_cast<CTradePaneContainer*>(tradePane->GetTabbedContainer());
    ASSERT_NE(floating, nullptr);
    CXTPDockingPaneMiniWnd* mini = tradePane->GetMiniWnd();
    const CRect before = mini->GetPaneWindowRect();
    const CPoint grip(before.left + 10, before.top + 5);
    manager->OnCaptionDragged(floating, grip, TRUE, FALSE);
    manager->OnCaptionDragged(floating, CPoint(grip.x + 30, grip.y - 20), FALSE, FALSE);
    EXPECT_EQ(mini->GetPaneWindowRect().TopLeft(), CPoint(before.left + 30, before.top - 20)) << "moves on the work area";
    manager->OnCaptionDragged(floating, CPoint(work.right + 2000, work.bottom + 2000), FALSE, FALSE);
    EXPECT_EQ(mini->GetPaneWindowRect().TopLeft(), CPoint(before.left + 30, before.top - 20)) << "not off it";
    manager->OnCaptionDragged(floating, CPoint(grip.x + 30, grip.y - 20), FALSE, TRUE);
    EXPECT_TRUE(tradePane->IsFloating());
}

// After a trade login in the login dialog the broker's overseas-trading page
// opens signed in, only for a login that holds an account with the broker's
// web-login flag: the customer's password sealed for the login's session,
// the header block with the settlement type, in the one window kept for it.
TEST_F(TradeOrder, TheOverseasWebLoginOpensOnlyForAnAccountWithTheFlag) {
    const std::string uid = g_env->options.login;
    std::string authKey;
    g_env->broker->Store().WithDatabase([&](sqlite::Database& db) {
        sqlite::Statement q = db.Query("SELECT value FROM login_session WHERE login_id = ? AND name = 'AuthKey'", uid);
        if (q && q.Step() == sqlite::StepResult::Row) authKey = q.GetText(0);
        return true;
    });
    ASSERT_FALSE(authKey.empty());
    CTradeSvcLoginRegistry& registry = GetTradeSvcLoginRegistry();
    registry.AddEntry(kService);
    CTradeSvcLoginEntry* entry = registry.FindByServiceID(kService);
    ASSERT_NE(entry, nullptr);
    entry->AddUID(uid.c_str(), uid.c_str());
    entry->SetCurrentUID(uid.c_str());
    entry->SetAuthKey(uid.c_str(), authKey.c_str());
    CUserSettings* settings = GetUserSettingStore();
    settings->LoginID(uid.c_str());
    settings->LoginPassword(g_env->options.password);
    std::vector<CMenuWebRequest> opened;
    MenuWebHook before = SetMenuWebHook([&](const CMenuWebRequest& r) {
        opened.push_back(r);
        return TRUE;
    });
    sim::BrokerWebPages pages(g_env->broker->Store());
    struct Case {
        const char* what;
        int flag;          // the account's web-login flag
        const char* uid;   // the service's login UID
        bool opens;
    };
    const Case cases[] = {
        {"an account without the flag", 0, uid.c_str(), false},
        {"an account with the flag", 1, uid.c_str(), true},
        {"a UID the service does not hold", 1, "Z999999999", false},
    };
    for (const Case& c : cases) {
        entry->ClearUID(uid.c_str(), FALSE);
        VTP_ACCOUNT_INFO a{};
        a.type = VTP_ACC_STOCK;
        std::strcpy(a.tradeId, kStockAccount);
        std::strcpy(a.uid, uid.c_str());
        a.webLogin = c.flag;
        ASSERT_TRUE(entry->AddAccount(a));
        opened.clear();
        g_env->broker->Store().SetWebLogin(kStockAccount, c.flag != 0);
        EXPECT_EQ(OpenOverseasWebLogin(kService, c.uid) != FALSE, c.opens) << c.what;
        ASSERT_EQ(opened.size(), c.opens ? 1u : 0u) << c.what;
        if (!c.opens) continue;
        const CMenuWebRequest& r = opened[0];
        EXPECT_EQ(r.url, CMenuCustomHandler::ExpandAddress("http://[SORVIK.HTMLSERVER]/HKWeb/WebLoginGLN.aspx?a=Contract"));
        EXPECT_EQ(r.width, 700);
        EXPECT_EQ(r.height, 720);
        EXPECT_NE(r.reuse, 0) << "one window kept for the page";
        EXPECT_NE(r.headers.Find("X-Vexo-SettleType: "), -1);
        EXPECT_EQ(r.body.find(g_env->options.password), std::string::npos) << "the password goes sealed";
        // The broker's page takes it.
        sim::HttpRequest req;
        req.method = "POST";
        req.query = "a=Contract";
        req.body = r.body;
        const std::string block = r.headers.str();
        for (std::size_t start = 0; start < block.size();) {
            std::size_t end = block.find("\r\n", start);
            if (end == std::string::npos) end = block.size();
            const std::string line = block.substr(start, end - start);
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos) req.headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
            start = end + 2;
        }
        const sim::HttpResponse answer = pages.OverseasWebLogin(req);
        EXPECT_EQ(answer.status, 200) << answer.body;
        EXPECT_NE(answer.body.find(kStockAccount), std::string::npos);
    }
    SetMenuWebHook(before);
    g_env->broker->Store().SetWebLogin(kStockAccount, false);
    entry->ClearUID(uid.c_str(), FALSE);
}

// The signed values of the web trade pages: the broker takes a login's
// values only when c is its Base64, d fresh and e signed with a web-trade
// token the broker issued to that login; the log never keeps c, d and e.
TEST(WebTradePage, TheBrokerTakesOnlyValuesSignedWithTheLoginsToken) {
    sim::BrokerStore& store = g_env->broker->Store();
    const std::string login = g_env->options.login;
    ASSERT_TRUE(store.HasUser("E223344556") || store.AddUser("E223344556", "other-Pw-1", "王另一"));
    const std::string mine = store.NewWebTradeToken(login);
    const std::string theirs = store.NewWebTradeToken("E223344556");
    sim::BrokerWebPages pages(store);
    std::time_t now = std::time(nullptr);
    pages.SetClock([&now] { return now; });
    auto values = [](const std::string& id, const std::string& token) {
        const CString url = AppendWebTradeParams("u", id.c_str(), "B7", token.c_str());
        return std::string(url.Mid(2).GetString());   // after "u?"
    };
    struct Case {
        const char* what;
        std::string text;
        long later;   // seconds the page's clock runs ahead
        bool taken;
    };
    std::string altered = values(login, mine);
    altered.replace(altered.find("&c=") + 3, 1, "X");
    const Case cases[] = {
        {"signed with the login's token", values(login, mine), 0, true},
        {"still fresh after nine minutes", values(login, mine), 540, true},
        {"stale after eleven minutes", values(login, mine), 660, false},
        {"a token the broker never issued", values(login, "0123456789abcdef0123456789abcdef"), 0, false},
        {"another login's token", values(login, theirs), 0, false},
        {"c is not the login's", altered, 0, false},
        {"no signature", values(login, mine).substr(0, values(login, mine).find("&e=")), 0, false},
    };
    for (const Case& c : cases) {
        now = std::time(nullptr) + c.later;
        EXPECT_EQ(pages.WebTradeLogin(c.text), c.taken ? login : std::string()) << c.what;
    }
    EXPECT_EQ(MaskWebTradeSignature("http://b/t.aspx?x=1?a=A1&b=B7&c=QTE=&d=20261220104500&e=ab12&f=2330"),
              CString("http://b/t.aspx?x=1?a=A1&b=B7&c=***&d=***&e=***&f=2330"));
    EXPECT_EQ(MaskWebTradeSignature("http://b/logout.aspx"), CString("http://b/logout.aspx"));
}

// The web page window's address by page kind: the kind's page with the
// web-trade values, "&item=1" for the orders (3) and "&item=2" for the
// fills (4), nothing for any other kind.
TEST(WebTradePage, ThePageKindsItemValue) {
    struct Case {
        int kind;
        const char* tail;
    };
    for (const Case& c : {Case{3, "&item=1"}, Case{4, "&item=2"}, Case{5, ""}, Case{2, ""}}) {
        const CString url = AppendWebPageParams("http://b/q.aspx", "A1", "", "tok", c.kind);
        const int e = url.Find("&e=");
        ASSERT_GT(e, 0);
        EXPECT_EQ(url.Mid(e + 3 + 64), CString(c.tail)) << c.kind;
    }
}

// The same main frame with a broker that runs web trading: the service's
// trade pane shows the broker's web trade page, and the query pages exist.
class WebTradeOrder : public TradeOrder {
protected:
    void SetUp() override {
        g_env->broker->SetWebTrading(true);
        ITSConfig* config = DealMgr()->GetConfigObject(kService);
        ASSERT_NE(config, nullptr);
        ASSERT_EQ(config->SetInitData(g_env->broker->SetupXml(1, 10).c_str()), 1);
        pages = std::make_unique<sim::BrokerWebPages>(g_env->broker->Store());
        pages->SetWebTradeBook(g_env->broker.get());
        pages->Register(server);
        ASSERT_TRUE(server.Start());
        web::AddTrustedHost("127.0.0.1:" + std::to_string(server.Port()));
        TradeOrder::SetUp();
        if (HasFatalFailure()) return;
        stocks->SetHtmlServer(("127.0.0.1:" + std::to_string(server.Port())).c_str());
        CUserSettings* settings = GetUserSettingStore();
        ASSERT_NE(settings, nullptr);
        settings->LoginID(g_env->options.login);
        settings->TradeLogin().LaunchToken = g_env->broker->Store().NewWebTradeToken(g_env->options.login).c_str();
    }
    void TearDown() override {
        if (CUserSettings* settings = GetUserSettingStore()) settings->TradeLogin().LaunchToken.Empty();
        TradeOrder::TearDown();
        server.Stop();
        g_env->broker->SetWebTrading(false);
        if (ITSConfig* config = DealMgr()->GetConfigObject(kService))
            config->SetInitData(g_env->broker->SetupXml(1, 10).c_str());
    }
    // Waits for the HTML view's page titled `title`.
    static bool PageTitled(CHtmlMessageWnd* html, const char* title) {
        return html && win32ui::PumpMessagesUntil(
                           [&] {
                               return html->GetHtmlCtrl().IsDocumentComplete() &&
                                      html->GetHtmlCtrl().GetLocationName() == title;
                           },
                           30000);
    }
    static void PagePicture(CHtmlMessageWnd* html, const char* name) {
        const char* folder = std::getenv("SORVIK_PICTURES");
        if (!folder || !*folder || !html) return;
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(html->GetHtmlCtrl().SaveViewToImage((std::string(folder) + "/" + name + ".png").c_str()));
    }
    sim::HttpServer server;
    std::unique_ptr<sim::BrokerWebPages> pages;
};

// The trade pane shows the broker's web trade page signed in as the
// customer; its order form books the order at the broker, and the query
// window of the menu lists it. Logged out, the pane and the window show the
// broker's logout page.
TEST_F(WebTradeOrder, TheWebTradePageTakesAnOrderAndTheQueryWindowListsIt) {
    CTradePane* pane = manager->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetKind(), CTradePane::kKindWebTrade);
    manager->DockTradePane(pane, 3);
    win32ui::PumpPendingMessages();
    CWebTradeWnd* web = pane->GetWebTradeWnd();
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(web->ShowTradePage());
    EXPECT_EQ(web->GetShownAddress().Find(("http://[SORVIK.HTMLSERVER]/broker/web/webtrade/trade.aspx?a=" +
                                           std::string(g_env->options.login) + "&b=&c=").c_str()),
              0)
        << web->GetShownAddress().GetString();
    ASSERT_TRUE(PageTitled(web->GetHtml(), "網路下單")) << web->GetHtml()->GetHtmlCtrl().GetLocationName().GetString();
    const size_t before = sim::stock::Orders(g_env->broker->Store(), {kStockAccount}).size();
    CModeHtmlWnd& html = web->GetHtml()->GetHtmlCtrl();
    ASSERT_TRUE(html.SetFieldValue("f", "2330"));
    ASSERT_TRUE(html.SetFieldValue("i", "590"));
    ASSERT_TRUE(html.SetFieldValue("q", "2"));
    ASSERT_TRUE(html.SubmitForm(0));
    ASSERT_TRUE(win32ui::PumpMessagesUntil(
        [&] { return sim::stock::Orders(g_env->broker->Store(), {kStockAccount}).size() == before + 1; }, 30000));
    const sim::stock::Order placed = sim::stock::Orders(g_env->broker->Store(), {kStockAccount}).back();
    EXPECT_EQ(placed.stockId, "2330");
    EXPECT_EQ(placed.side, "B");
    EXPECT_EQ(placed.qOriginal, 2000);
    EXPECT_EQ(placed.source, "W");
    ASSERT_TRUE(PageTitled(web->GetHtml(), "網路下單"));
    PagePicture(web->GetHtml(), "webtrade_pane");

    // The menu's query window of the day's orders.
    struct Probe : CCmdUI {
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    } state;
    state.m_nID = kCmdWebQueryOrders;
    EXPECT_TRUE(TradeConnOnCmdMsg(frame, kCmdWebQueryOrders, CN_UPDATE_COMMAND_UI, &state, nullptr));
    EXPECT_EQ(state.enabled, 1) << "the service has the page";
    EXPECT_TRUE(TradeConnOnCmdMsg(frame, kCmdWebQueryOrders, CN_COMMAND, nullptr, nullptr));
    CWebTradePageDlg* query = CWebTradePageDlg::ShowFloating(frame, 3);
    ASSERT_NE(query, nullptr);
    EXPECT_TRUE(query->IsFloating());
    EXPECT_EQ(query->GetShownAddress().Right(7), CString("&item=1"));
    ASSERT_TRUE(PageTitled(query->GetHtml(), "委託查詢"));
    EXPECT_NE(query->GetHtml()->GetHtmlCtrl().GetHtmlBody().Find(placed.orderNo.c_str()), -1) << "the order is listed";
    query->MoveWindow(60, 60, 860, 260);
    win32ui::PumpPendingMessages();
    PagePicture(query->GetHtml(), "webtrade_queryorders");

    // Logged out: both show the logout page.
    CTradePaneManager::NotifyTradeConnState(kService, VT_CONN_NONE, 0);
    EXPECT_EQ(query->GetShownAddress(), CString("http://[SORVIK.HTMLSERVER]/broker/web/webtrade/logout.aspx"));
    EXPECT_TRUE(PageTitled(query->GetHtml(), "網路下單"));
    EXPECT_EQ(web->GetShownAddress(), CString("http://[SORVIK.HTMLSERVER]/broker/web/webtrade/logout.aspx"));
    query->SendMessage(WM_CLOSE);
    win32ui::PumpPendingMessages();
}


// A code typed on a page goes whole into the symbol box, the keys coming as
// the keyboard gives them (to the window with the keyboard focus), also
// while the drop-down of matches that the first key opened is open: Enter
// confirms the code (the frame takes 2330.TW), Tab moves on with the code
// kept and nothing taken.
TEST_F(TradeOrder, ACodeTypedOnThePageGoesWholeIntoTheSymbolBox) {
    frame->ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    ASSERT_NE(frame->GetActiveViewWnd(), nullptr);
    struct Case {
        UINT last;
        const char* taken;   // the frame's last symbol afterwards
    } const cases[] = {{VK_RETURN, "2330.TW"}, {VK_TAB, "2317.TW"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last == VK_RETURN ? "Enter" : "Tab");
        // A recent symbol: the drop-down has a row as soon as it opens.
        GetSymbolHistory().Clear();
        GetSymbolHistory().Add("2317.TW");
        frame->GetActiveViewWnd()->SetFocus();
        win32ui::PumpPendingMessages();
        int opened = 0;
        CXTPControlComboBox* box = nullptr;
        std::vector<UINT> keys;
        std::function<void()> pressNext;
        bool typed = false;
        xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
            auto* list = dynamic_cast<CGLNSymbolComboBoxList*>(popup);
            if (!list || opened++) return 0;
            box = list->FindCombo();
            // The rest of the code and the last key come while its loop runs,
            // one at a time, as a person types them.
            keys = {'3', '3', '0', c.last};
            pressNext = [&, popup] {
                if (keys.empty()) {
                    // Should the last key have left it open, the loop ends here.
                    if (box && box->GetDroppedState()) ::PostMessage(popup->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
                    typed = true;
                    return;
                }
                const UINT vk = keys.front();
                keys.erase(keys.begin());
                EXPECT_TRUE(sorvik::test::PressKey(vk));
                QTimer::singleShot(0, pressNext);
            };
            QTimer::singleShot(0, pressNext);
            return xtpkit::PopupRunLoop;
        });
        ASSERT_TRUE(sorvik::test::PressKey('2'));
        EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return typed; }));
        xtpkit::SetPopupBarResponder(nullptr);
        EXPECT_EQ(opened, 1) << "the first key opens the drop-down";
        EXPECT_FALSE(box && box->GetDroppedState());
        EXPECT_EQ(std::string(frame->GetSymbolBoxText()), "2330");
        EXPECT_EQ(std::string(GetSymbolHistory().GetAt(0)), c.taken);
        CWnd* edit = frame->FindSymbolEdit(0, FALSE);
        if (c.last == VK_TAB) EXPECT_NE(::GetFocus(), edit ? edit->GetSafeHwnd() : nullptr) << "Tab moves on";
    }
    GetSymbolHistory().Clear();
}

} // namespace

namespace {

std::vector<std::string> g_browserOpened;
bool RecordBrowser(const std::vector<std::string>& argv) {
    g_browserOpened.push_back(argv.empty() ? std::string() : argv.back());
    return true;
}

// The trade menu's web function items: each posts its command; the frame asks
// the broker through the trade library and opens the page the broker names,
// on the HTML host, in the desktop's browser, where its ticket opens it once.
TEST_F(WebTradeOrder, TradeMenuWebFunctionsOpenTheBrokersPages) {
    CXTPMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    std::map<std::string, CXTPControl*> items;
    std::function<void(CXTPControls*)> walk = [&](CXTPControls* controls) {
        for (int i = 0; i < controls->GetCount(); ++i) {
            CXTPControl* c = controls->GetAt(i);
            if (auto* popup = dynamic_cast<CXTPControlPopup*>(c); popup && popup->GetCommandBar())
                walk(popup->GetCommandBar()->GetControls());
            else
                items[c->GetCaption().str()] = c;
        }
    };
    walk(menuBar->GetControls());
    // Pictures of the two pop-ups that hold the items.
    if (const char* folder = std::getenv("SORVIK_PICTURES"); folder && *folder) {
        // On the trade screen, where the pane's menu shows.
        frame->ShowWindow(SW_SHOW);
        frame->MoveWindow(0, 0, 1400, 760);
        ASSERT_TRUE(items.count("海外下單"));
        frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(items["海外下單"]->GetID()), 0);
        win32ui::PumpPendingMessages();
        menuBar->OnUpdateCmdUI();
        frame->RecalcLayout();
        menuBar->RedrawWindow();
        win32ui::PumpPendingMessages();
        Picture(menuBar, "trademenu_bar_webfunctions");
        for (const auto& [caption, name] : {std::pair{"網路服務", "trademenu_webservices"}, std::pair{"交易設定", "trademenu_settings"}}) {
            CXTPControl* top = nullptr;
            for (int i = 0; i < menuBar->GetControlCount(); ++i)
                if (menuBar->GetControl(i)->GetCaption() == caption && menuBar->GetControl(i)->IsVisible(xtpHideWrap))
                    top = menuBar->GetControl(i);
            ASSERT_NE(top, nullptr) << caption;
            bool rendered = false;
            xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
                popup->UpdateWindow();
                rendered = win32ui::RenderWindowToPng(popup->GetSafeHwnd(), (std::string(folder) + "/" + name + ".png").c_str());
                return 0;
            });
            CPoint p = top->GetRect().CenterPoint();
            win32ui::SimulateMouse(menuBar->GetSafeHwnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
            win32ui::PumpPendingMessages();
            xtpkit::SetPopupBarResponder(nullptr);
            EXPECT_TRUE(rendered) << caption;
        }
    }
    win32::SetShellLauncher(RecordBrowser);
    struct Case {
        const char* item;
        const char* path;
        sim::HttpResponse (sim::BrokerWebPages::*page)(const sim::HttpRequest&) const;
        const char* shows;
    };
    const Case cases[] = {
        {"基金網路下單", "/broker/web/fund.aspx", &sim::BrokerWebPages::FundWeb, "基金網路下單"},
        {"憑證服務網站", "/broker/web/catrust.aspx", &sim::BrokerWebPages::CertificateTrust, "憑證中心"},
        {"網頁變更交易密碼", "/broker/web/pwdtrust.aspx", &sim::BrokerWebPages::PasswordTrust, "確認新密碼"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(items.count(c.item)) << "the trade menu offers it";
        g_browserOpened.clear();
        frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(items[c.item]->GetID()), 0);
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !g_browserOpened.empty(); }, 20000));
        const std::string address = g_browserOpened.front();
        const std::string start = server.BaseUrl() + c.path + "?t=";
        ASSERT_EQ(address.find(start), 0u) << address;
        sim::HttpRequest get;
        get.method = "GET";
        get.path = c.path;
        get.query = address.substr(address.find('?') + 1);
        get.target = get.path + "?" + get.query;
        sim::HttpResponse shown = ((*pages).*c.page)(get);
        EXPECT_EQ(shown.status, 200);
        EXPECT_NE(shown.body.find(c.shows), std::string::npos);
        EXPECT_EQ(((*pages).*c.page)(get).status, 403) << "the ticket opens the page once";
        if (CMgrVT2* mgr = GetMgrVT2())
            EXPECT_EQ(mgr->GetWebFuncState(), 1) << "the answer came";
    }
    win32::SetShellLauncher(nullptr);
    EXPECT_TRUE(boxes.empty());
}

// The broker's own report program: only an executable file named plainly in
// the program folder starts, in that folder, with the report key as its one
// argument; other names start nothing.
TEST(TradePaneReportProgram, StartsOnlyAProgramOfTheProgramFolder) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("sorvik-report-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    const fs::path out = folder / "args.txt";
    {
        std::FILE* f = std::fopen((folder / "report.sh").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "#!/bin/sh\nprintf '%%s|%%s|%%s' \"$#\" \"$1\" \"$(pwd)\" > args.part && mv args.part args.txt\n");
        std::fclose(f);
        fs::permissions(folder / "report.sh", fs::perms::owner_all);
        std::FILE* plain = std::fopen((folder / "plain.txt").c_str(), "w");
        ASSERT_NE(plain, nullptr);
        std::fclose(plain);
        fs::copy_file(folder / "report.sh", folder / "sub" / "report.sh");
    }
    const char* before = std::getenv("SORVIK_PROGRAM_DIR");
    const std::string saved = before ? before : "";
    ::setenv("SORVIK_PROGRAM_DIR", folder.c_str(), 1);
    for (const char* name : {"", ".", "..", "../report.sh", "sub/report.sh", "sub\\report.sh", "sub", "plain.txt",
                             "missing.sh"})
        EXPECT_FALSE(CTradePane::StartReportProgram(name, "F:tshld:2")) << name;
    EXPECT_FALSE(CTradePane::StartReportProgram(nullptr, "F:tshld:2"));
    HANDLE process = nullptr;
    const char* key = "F:tshld:2:0 '$(x)' \"q\"";
    const BOOL started = CTradePane::StartReportProgram("report.sh", key, &process);
    if (before)
        ::setenv("SORVIK_PROGRAM_DIR", saved.c_str(), 1);
    else
        ::unsetenv("SORVIK_PROGRAM_DIR");
    ASSERT_TRUE(started);
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(::WaitForSingleObject(process, 30000), WAIT_OBJECT_0);
    ::CloseHandle(process);
    std::string text;
    if (std::FILE* f = std::fopen(out.c_str(), "r")) {
        char buffer[512] = {};
        text.assign(buffer, std::fread(buffer, 1, sizeof buffer - 1, f));
        std::fclose(f);
    }
    EXPECT_EQ(text, std::string("1|") + key + "|" + fs::canonical(folder).string()) << "one argument, as given";
    fs::remove_all(folder);
}

} // namespace
