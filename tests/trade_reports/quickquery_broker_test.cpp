// The quick query dialogs on the simulated broker (the real libtshld.so
// through the trade-service proxy): the holdings of a stock account in the
// detailed and odd-lot views and of an overseas account, announced only
// after a query the user started; the account kinds each dialog lists and
// the column sets of the column toggle.
#include "trade/reports/holdingquery.h"
#include "trade/reports/oiquery.h"
#include "trade/reports/privilegequery.h"
#include "trade/reports/quickqueryhostdlg.h"

#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrecord.h"
#include "qvcommon/qvcommon.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "common/frame/framepages.h"
#include "panes/quotelist/tradeorderentry.h"
#include "resources/strings.h"
#include "broker_env.h"
#include "test_framepages.h"
#include "futures/futures_books.h"
#include "overseas/overseas_books.h"
#include "scoped_responder.h"
#include "simbroker/broker.h"
#include "stock/stock_books.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "win32/frame.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* kService = sorvik::test::kTradeService;
const char* kStockAccount = "9800071";
const char* kFutAccount = "F900071";
const char* kHKAccount = "H800071";

class QueryEnv : public sorvik::test::BrokerEnv {
public:
    QueryEnv()
        : BrokerEnv({
              .login = "E223456772",
              .password = "query-Hd-5521",
              .customer = "林庫存",
              .accounts = {{kStockAccount, "S"}, {kFutAccount, "F"}, {kHKAccount, "HK"}},
              .productMask = 1 | 2 | 4 | 8 | 16,
              // The quotes of the listed positions (the closing orders' prices).
              .listedSymbols = true,
          }) {}

protected:
    void PrepareStore(sim::BrokerStore& store) override {
        ASSERT_TRUE(sim::overseas::OverseasBooks(store).SetBalance(kHKAccount, "HKD", 100000000));
    }
};

QueryEnv* g_env = sorvik::test::AddBrokerEnv<QueryEnv>();

VTPrice P(const char* text) {
    VTPrice p;
    EXPECT_TRUE(VTPrice::FromText(text, &p));
    return p;
}

// The holdings every test reads: 2 lots and 30 odd shares of 2330 bought
// today, 2 contracts of TXFF6 bought, and 400 shares of 0700 in Hong Kong.
void BuyHoldings() {
    static bool done = false;
    if (done)
        return;
    done = true;
    COrder lots;
    lots.TSID = kService;
    lots.Account = kStockAccount;
    lots.ID = "2330";
    lots.BS = VT_BS_BUY;
    lots.Vol = 2000;
    lots.Price = P("590");
    COrder placed = g_env->PlaceNew(lots);
    ASSERT_FALSE(placed.OrderNo.IsEmpty());
    ASSERT_TRUE(sim::stock::FillOrder(g_env->Broker().Store(), placed.OrderNo.str(), 2000, "590").Ok());
    COrder odd;
    odd.TSID = kService;
    odd.Account = kStockAccount;
    odd.ID = "2330";
    odd.BS = VT_BS_BUY;
    odd.Price = P("590");
    odd.TT = VT_TT_ODDLOT;
    odd.Vol = 30;
    placed = g_env->PlaceNew(odd);
    ASSERT_FALSE(placed.OrderNo.IsEmpty());
    ASSERT_TRUE(sim::stock::FillOrder(g_env->Broker().Store(), placed.OrderNo.str(), 30, "590").Ok());
    COrder fut;
    fut.TSID = kService;
    fut.Account = kFutAccount;
    fut.DealType = VT_DEAL_FUTURE;
    fut.TT = VT_TT_FUTURE;
    fut.ID = "TXFF6";
    fut.BS = VT_BS_BUY;
    fut.Vol = 2;
    fut.Price = P("17400");
    placed = g_env->PlaceNew(fut);
    ASSERT_FALSE(placed.OrderNo.IsEmpty()) << (g_env->orders.empty() ? "" : g_env->orders.front().message.GetString());
    ASSERT_TRUE(sim::futures::FuturesBooks(g_env->Broker().Store()).AddFill(placed.OrderNo.str(), 2, "17400").ok());
    COrder hk;
    hk.TSID = kService;
    hk.Account = kHKAccount;
    hk.DealType = VT_DEAL_OVERSEAS;
    hk.Exchange = "HK";
    hk.ID = "0700";
    hk.BS = VT_BS_BUY;
    hk.Vol = 400;
    hk.Price = P("370");
    placed = g_env->PlaceNew(hk);
    ASSERT_FALSE(placed.OrderNo.IsEmpty());
    ASSERT_TRUE(sim::overseas::OverseasBooks(g_env->Broker().Store()).AddFill(placed.OrderNo.str(), 400, "370").ok());
}

class QueryOnBroker : public ::testing::Test {
protected:
    void SetUp() override {
        boxes_.Install(qvSetMessageResponder, sorvik::test::AnswerDefault(&boxTexts_));
        BuyHoldings();
        // The set-up's results window collects the re-query requests the stock manager relays.
        if (CStockMgr2* mgr = StockMgr())
            mgr->AddNotifyWnd(g_env->results);
        g_env->requeries.clear();
        ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                    CRect(0, 0, 900, 300), nullptr, 0));
    }
    void TearDown() override {
        if (dlg_ && dlg_->GetSafeHwnd())
            dlg_->DestroyWindow();
        dlg_.reset();
        owner_.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    template <class T>
    T* Open(std::unique_ptr<T> dlg) {
        T* raw = dlg.get();
        dlg_ = std::move(dlg);
        EXPECT_TRUE(raw->Create(&owner_, TRUE));
        raw->MoveWindow(0, 0, 900, 300);
        raw->ShowWindow(SW_SHOW);
        raw->CheckService();
        EXPECT_TRUE(Settle());
        return raw;
    }
    bool Settle() {
        return win32ui::PumpMessagesUntil(
            [this] {
                win32ui::PumpPendingMessages();
                // The query button is enabled again once the answer is shown.
                return !dlg_->IsQueryRunning() && dlg_->GetQueryButton().IsWindowEnabled();
            },
            20000);
    }
    void Select(const char* account) {
        CComboBox& box = dlg_->GetAccountBox();
        for (int i = 0; i < box.GetCount(); ++i) {
            CString text;
            box.GetLBText(i, text);
            if (text.Find(account) == 0)
                box.SetCurSel(i);
        }
        dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickQueryFrame::IDC_QUERY_ACCOUNT, CBN_SELCHANGE), 0);
        ASSERT_TRUE(Settle());
    }
    std::vector<const COrder*> Rows() {
        std::vector<const COrder*> rows;
        CXTPReportRecords* records = dlg_->GetGrid()->GetRecords();
        for (int i = 0; records && i < records->GetCount(); ++i)
            if (auto* r = dynamic_cast<CStockTradeRec*>(records->GetAt(i)))
                rows.push_back(r->GetOrder());
        return rows;
    }
    int RowOf(const char* symbol) {
        const auto rows = Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->ID == symbol)
                return static_cast<int>(i);
        return -1;
    }
    std::string Cell(int row, int item) {
        CXTPReportRecords* records = dlg_->GetGrid()->GetRecords();
        CXTPReportColumns* columns = dlg_->GetGrid()->GetColumns();
        for (int i = 0; i < columns->GetCount(); ++i)
            if (CXTPReportColumn* c = columns->GetAt(i); c->GetItemIndex() == item)
                return records->GetAt(row)->GetItem(c)->GetCaption(c).str();
        return "<none>";
    }
    std::vector<int> VisibleColumns() {
        std::vector<int> shown;
        CXTPReportColumns* columns = dlg_->GetGrid()->GetColumns();
        for (int i = 0; columns && i < columns->GetCount(); ++i)
            if (CXTPReportColumn* c = columns->GetAt(i); c->IsVisible())
                shown.push_back(c->GetItemIndex());
        return shown;
    }
    // Re-query requests this dialog posted to the stock manager.
    std::vector<LPARAM> Announced() {
        win32ui::PumpPendingMessages();
        std::vector<LPARAM> codes;
        for (const auto& [sender, code] : g_env->requeries)
            if (reinterpret_cast<HWND>(sender) == dlg_->GetSafeHwnd())
                codes.push_back(code);
        return codes;
    }
    static std::string Text(UINT id) {
        CString s;
        s.LoadString(id);
        return s.str();
    }
    void Picture(const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir)
            return;
        std::filesystem::create_directories(dir);
        owner_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(owner_.GetSafeHwnd(), (std::string(dir) + "/" + name).c_str()));
    }

    CWnd owner_;
    std::unique_ptr<CQuickQueryFrame> dlg_;
    std::vector<std::string> boxTexts_;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes_;
};

TEST_F(QueryOnBroker, StockHoldingsInTheDetailedAndOddLotViews) {
    auto* dlg = Open(std::make_unique<CModeViewStockHolding>(0, nullptr));
    ASSERT_EQ(dlg->GetAccounts().size(), 2u) << "stock and overseas accounts, no futures account";
    ASSERT_NE(dlg->GetSelectedAccount(), nullptr);
    EXPECT_STREQ(dlg->GetSelectedAccount()->tradeId, kStockAccount);
    EXPECT_EQ(dlg->GetModel()->GetView(), 1);
    EXPECT_TRUE(dlg->GetViewButton().IsWindowVisible());
    // The broker's book: 2 lots of 2330 held at the open, 2030 shares bought today.
    int row = RowOf("2330");
    ASSERT_GE(row, 0) << "the service check queried";
    // Cash group: opening, open buy, bought today, open sell, sold today, current.
    const std::vector<std::pair<int, std::string>> cells = {{1, "2000"}, {2, "0"}, {3, "2030"}, {6, "4030"}};
    for (const auto& [item, text] : cells)
        EXPECT_EQ(Cell(row, item), text) << "column " << item;
    EXPECT_EQ(VisibleColumns(), (std::vector<int>{0, 1, 6, 7, 12, 13, 18})) << "the compact set";
    dlg->ToggleColumns();
    EXPECT_EQ(VisibleColumns().size(), 19u);
    {
        // Every column as wide as its texts: the wide set scrolls, the symbol stays.
        CDatReportCtrl* grid = dlg->GetGrid();
        CClientDC dc(grid);
        CFont* old = dc.SelectObject(grid->GetPaintManager()->GetTextFont());
        CXTPReportRecords* records = grid->GetRecords();
        for (int i = 0; i < grid->GetColumns()->GetCount(); ++i) {
            CXTPReportColumn* c = grid->GetColumns()->GetAt(i);
            for (int r = 0; r < records->GetCount(); ++r)
                EXPECT_GE(c->GetWidth(), dc.GetTextExtent(records->GetAt(r)->GetItem(c)->GetCaption(c)).cx)
                    << "column " << c->GetItemIndex();
        }
        dc.SelectObject(old);
        EXPECT_EQ(grid->GetFreezeColumnsCount(), 1);
    }
    EXPECT_TRUE(Announced().empty()) << "an automatic query announces nothing";
    Picture("holdings-detailed.png");

    ITSRequest* answered = dlg->GetCurrentRequest();
    const size_t detailedRows = Rows().size();
    dlg->ChooseView(2);
    EXPECT_EQ(dlg->GetCurrentRequest(), answered) << "the last answer, no new request";
    EXPECT_FALSE(dlg->IsQueryRunning());
    EXPECT_LT(Rows().size(), detailedRows) << "only holdings with odd shares";
    row = RowOf("2330");
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(row, 1), "0") << "no odd shares held at the open";
    EXPECT_EQ(Cell(row, 2), "30") << "the odd shares held now";
    Picture("holdings-oddlot.png");

    dlg->OnQueryButton();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Announced(), (std::vector<LPARAM>{CQuickQueryFrame::kMarketStock}));
}

// The stock views' links with the symbol's quote in the model's pool: each
// column's rule sets order type, side, quantity and the quote's fit price;
// the margin and short day-trade columns (9, 17) act only on a Taiwan stock
// (market type 0) and keep the row's price; a column without a rule changes
// nothing; the odd-lot view makes every link an odd-lot order.
TEST_F(QueryOnBroker, TheStockViewsLinksOrderAtTheQuotesFitPrice) {
    auto* dlg = Open(std::make_unique<CModeViewStockHolding>(0, nullptr));
    const int row = RowOf("2330");
    ASSERT_GE(row, 0);
    COrder held = *Rows()[static_cast<size_t>(row)];
    CStockKey* key = dlg->GetModel()->GetPool().GetPoolStockKey(held.StockID.IsEmpty() ? held.ID.GetString()
                                                                                      : held.StockID.GetString());
    ASSERT_NE(key, nullptr) << "the listed holding's symbol is subscribed";
    const double sellAt = COrderUtil::GetFitPrice(key, VT_BS_SELL);
    const double buyAt = COrderUtil::GetFitPrice(key, VT_BS_BUY);
    ASSERT_GT(sellAt, 0);
    ASSERT_GT(buyAt, 0);
    // Quantities 1..18 as 1000, 1001, ... so that each rule's arithmetic shows.
    for (int q = 0; q < 18; ++q)
        held.HoldingValue[q] = 1000 + q * 7;
    const auto Q = [&](int n) { return static_cast<std::int64_t>(held.HoldingValue[n - 1]); };
    held.OT = 0;
    held.BS = VT_BS_BUY;
    held.Vol = 3;
    held.TT = VT_TT_CASH;
    held.Price = VTPrice::FromDouble(1.5);
    const struct {
        int view, column, dealType;
        int ot;
        char side;
        std::int64_t vol;
        double price;   // 0: the row's own
        int tt;
    } cases[] = {
        {1, 1, VT_DEAL_STOCK, 0, VT_BS_SELL, Q(1) - Q(5), sellAt, VT_TT_CASH},
        {1, 9, VT_DEAL_STOCK, 6, VT_BS_SELL, std::abs(Q(10) - Q(17)), 0, VT_TT_CASH},
        {1, 9, VT_DEAL_OVERSEAS, 0, VT_BS_BUY, 3, 0, VT_TT_CASH},
        {1, 13, VT_DEAL_STOCK, 6, VT_BS_BUY, Q(13) - Q(15), buyAt, VT_TT_CASH},
        {1, 17, VT_DEAL_STOCK, 5, VT_BS_BUY, std::abs(Q(9) - Q(18)), 0, VT_TT_CASH},
        {1, 17, VT_DEAL_OVERSEAS, 0, VT_BS_BUY, 3, 0, VT_TT_CASH},
        {1, 6, VT_DEAL_STOCK, 0, VT_BS_BUY, 3, 0, VT_TT_CASH},
        {2, 1, VT_DEAL_STOCK, 0, VT_BS_SELL, CTradeFormatUtil::GetTT1(held, 2), sellAt, VT_TT_ODDLOT},
        {2, 2, VT_DEAL_STOCK, 0, VT_BS_BUY, 3, 0, VT_TT_ODDLOT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.view) + "/" + std::to_string(c.column) + "/" + std::to_string(c.dealType));
        COrder rowOrder = held;
        rowOrder.DealType = c.dealType;
        const COrder opened = CStockHoldingQueryBase::LinkOrder(c.view, c.column, rowOrder, key);
        EXPECT_EQ(opened.OT, c.ot);
        EXPECT_EQ(opened.BS, c.side);
        EXPECT_EQ(opened.Vol, c.vol);
        EXPECT_DOUBLE_EQ(opened.Price.ToDouble(), c.price ? c.price : 1.5);
        EXPECT_EQ(opened.TT, c.tt);
        EXPECT_EQ(opened.ID, held.ID);
    }
}

// The emerging-stock view lists every holding with its quantities in shares
// as held; the opening quantity is a link to a sell order.
TEST_F(QueryOnBroker, TheEmergingViewListsEveryHoldingAsHeld) {
    auto* dlg = Open(std::make_unique<CModeViewStockHolding>(0, nullptr));
    ASSERT_GE(RowOf("2330"), 0);
    const size_t detailedRows = Rows().size();
    dlg->ChooseView(3);
    EXPECT_EQ(dlg->GetModel()->GetView(), 3);
    EXPECT_EQ(Rows().size(), detailedRows) << "every holding";
    const int row = RowOf("2330");
    ASSERT_GE(row, 0);
    CXTPReportRecord* record = dlg->GetGrid()->GetRecords()->GetAt(row);
    EXPECT_NE(dynamic_cast<CModeViewStockHoldingTT9Rec*>(record), nullptr);
    ASSERT_EQ(record->GetItemCount(), 7);
    const std::vector<std::pair<int, std::string>> cells = {{1, "2000"}, {2, "0"}, {3, "2030"}, {6, "4030"}};
    for (const auto& [item, text] : cells)
        EXPECT_EQ(Cell(row, item), text) << "column " << item;
    EXPECT_EQ(dlg->GetGrid()->GetColumns()->GetAt(6)->GetCaption().str(), Text(59506));
    CString caption;
    dlg->GetViewButton().GetWindowText(caption);
    EXPECT_EQ(caption.str(), Text(37149));
    Picture("holdings-emerging.png");
}

TEST_F(QueryOnBroker, AnOverseasAccountShowsTheOverseasView) {
    auto* dlg = Open(std::make_unique<CModeViewStockHolding>(1, nullptr));
    EXPECT_EQ(dlg->GetMode(), 0) << "the first listed account sets the mode";
    g_env->requeries.clear();
    Select(kHKAccount);
    EXPECT_EQ(dlg->GetModel()->GetView(), 4);
    EXPECT_FALSE(dlg->GetViewButton().IsWindowVisible());
    const int row = RowOf("0700");
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(row, 2), "400");
    EXPECT_EQ(VisibleColumns(), (std::vector<int>{1, 3, 4, 5, 6, 7, 8}))
        << "the market column compact-hidden, the held quantity never shown";
    dlg->ToggleColumns();
    EXPECT_EQ(VisibleColumns(), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8}));
    Picture("holdings-overseas-full.png");
    dlg->ToggleColumns();
    Picture("holdings-overseas.png");
    dlg->OnQueryButton();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Announced(), (std::vector<LPARAM>{CQuickQueryFrame::kMarketStock})) << "market code 1 for both";
}

// The quick-trade host hands the holdings dialog one account. An account of
// the other kind brings its own view, shown in the column set the column
// toggle chose, with the view button's caption of that view and the tool row
// laid out again for the tools it shows.
TEST_F(QueryOnBroker, AnAccountHandedOverBringsItsViewAndTools) {
    auto* dlg = Open(std::make_unique<CModeViewStockHolding>(0, nullptr));
    ASSERT_GE(RowOf("2330"), 0);
    VTP_ACCOUNT_INFO stock{}, hk{};
    for (const VTP_ACCOUNT_INFO& a : dlg->GetAccounts())
        (a.type == VTP_ACC_OVERSEAS ? hk : stock) = a;
    ASSERT_STREQ(hk.tradeId, kHKAccount);
    dlg->ChooseView(2);
    auto toolsFit = [&](int width) {
        CRect client;
        dlg->GetClientRect(&client);
        EXPECT_EQ(client.Width(), width);
        int right = 0;
        for (UINT id : {CQuickQueryFrame::IDC_QUERY_ACCOUNT, CQuickQueryFrame::IDC_QUERY_BUTTON,
                        CQuickQueryFrame::IDC_QUERY_VIEW, CQuickQueryFrame::IDC_QUERY_COLUMNS}) {
            CWnd* tool = dlg->GetDlgItem(static_cast<int>(id));
            ASSERT_NE(tool, nullptr);
            if (!tool->IsWindowVisible())
                continue;
            CRect rc;
            tool->GetWindowRect(&rc);
            dlg->ScreenToClient(&rc);
            EXPECT_GE(rc.left, right) << "tool " << id << " over the one before it";
            EXPECT_LE(rc.right, width) << "tool " << id << " cut";
            right = rc.right;
        }
    };

    dlg->SetAccount(hk);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(dlg->GetModel()->GetView(), 4);
    ASSERT_GE(RowOf("0700"), 0);
    EXPECT_EQ(VisibleColumns(), (std::vector<int>{1, 3, 4, 5, 6, 7, 8})) << "the compact set of the toggle";
    EXPECT_FALSE(dlg->GetViewButton().IsWindowVisible());
    // Narrower while the view tools are hidden: shown again, they find their places.
    dlg->MoveWindow(0, 0, 320, 200);
    dlg->SetAccount(stock);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(dlg->GetModel()->GetView(), 1);
    ASSERT_GE(RowOf("2330"), 0);
    EXPECT_EQ(VisibleColumns(), (std::vector<int>{0, 1, 6, 7, 12, 13, 18}));
    EXPECT_TRUE(dlg->GetViewButton().IsWindowVisible());
    CString caption;
    dlg->GetViewButton().GetWindowText(caption);
    EXPECT_EQ(caption.str(), Text(37148)) << "the detailed view's caption, not the odd-lot view's";
    toolsFit(320);
    Picture("holdings-handed-over.png");
}

TEST_F(QueryOnBroker, TheOverseasDialogListsOverseasAccountsOnly) {
    auto* dlg = Open(std::make_unique<CModeViewHKStockHolding>(nullptr));
    ASSERT_EQ(dlg->GetAccounts().size(), 1u);
    EXPECT_STREQ(dlg->GetAccounts()[0].tradeId, kHKAccount);
    const int row = RowOf("0700");
    ASSERT_GE(row, 0) << "the service check queried";
    EXPECT_EQ(Cell(row, 2), "400");
    EXPECT_EQ(VisibleColumns(), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8})) << "the held quantity starts hidden";
    EXPECT_TRUE(dlg->GetDlgItem(CQuickQueryFrame::IDC_QUERY_VIEW)->IsWindowVisible());
    Picture("holdings-hk.png");
    g_env->requeries.clear();
    dlg->OnQueryButton();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Announced(), (std::vector<LPARAM>{CQuickQueryFrame::kMarketOverseas}));
    // The grid goes with the window; the query model lets it go.
    dlg->DestroyWindow();
    EXPECT_EQ(dlg->GetModel()->GetGrid(), nullptr);
}

// The trade panes docked in a main frame of test, which keep the orders
// handed to them.
class HandedOrders : public ITradeOrderEntry {
public:
    struct Handed {
        UINT command;
        COrder order;
        int route;
        BOOL fromQuote;
    };
    explicit HandedOrders(CWnd* frame) : frame_(frame) { AddTradeOrderEntry(this); }
    ~HandedOrders() override { RemoveTradeOrderEntry(this); }
    CTradeBar* GetOrderEntryBar() override { return nullptr; }
    void ShowOrderEntry() override {}
    BOOL AppendOrderItems(int, int, LPCSTR, CMenu*) override { return FALSE; }
    void DropMenuContext() override {}
    BOOL RouteOrderToTradePane(UINT command, const COrder* order, int route, BOOL fromQuote) override {
        handed.push_back({command, order ? *order : COrder(), route, fromQuote});
        return TRUE;
    }
    CWnd* GetOrderEntryFrame() const override { return frame_; }
    std::vector<Handed> handed;

private:
    CWnd* frame_;
};

// The overseas dialog in a main frame: the query the service check runs is
// not announced; a click on the link of column 7 hands an unchanged copy of
// the row's holding to the frame's trade panes with command 7125; with no
// trade panes in the frame the click does nothing.
TEST_F(QueryOnBroker, TheOverseasLinkHandsTheRowsHoldingToTheTradePanes) {
    auto* frame = new CTestFramePages;   // a frame window deletes itself when destroyed
    ASSERT_TRUE(frame->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                CRect(0, 0, 900, 300), nullptr, 0));
    auto panes = std::make_unique<HandedOrders>(frame);
    dlg_ = std::make_unique<CModeViewHKStockHolding>(nullptr);
    auto* dlg = static_cast<CModeViewHKStockHolding*>(dlg_.get());
    ASSERT_TRUE(dlg->Create(frame, TRUE));
    dlg->MoveWindow(0, 0, 900, 300);
    dlg->ShowWindow(SW_SHOW);
    dlg->CheckService();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Announced().empty()) << "an automatic query announces nothing";
    const int row = RowOf("0700");
    ASSERT_GE(row, 0);
    const COrder held = *Rows()[static_cast<size_t>(row)];

    CDatReportCtrl* grid = dlg->GetGrid();
    CXTPReportColumn* sellable = nullptr;
    for (int i = 0; i < grid->GetColumns()->GetCount(); ++i)
        if (grid->GetColumns()->GetAt(i)->GetItemIndex() == 7)
            sellable = grid->GetColumns()->GetAt(i);
    ASSERT_NE(sellable, nullptr);
    CXTPReportRecordItem* cell = grid->GetRecords()->GetAt(row)->GetItem(sellable);
    ASSERT_EQ(cell->GetHyperlinksCount(), 1);
    // The link's spot is placed when the grid paints.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const CPoint at = cell->GetHyperlinks()->GetAt(0)->m_rcHyperSpot.CenterPoint();
    ASSERT_FALSE(cell->GetHyperlinks()->GetAt(0)->m_rcHyperSpot.IsRectEmpty());
    const auto click = [&] {
        win32ui::SimulateMouse(grid->m_hWnd, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
        win32ui::SimulateMouse(grid->m_hWnd, WM_LBUTTONUP, at.x, at.y, 0);
        win32ui::PumpPendingMessages();
    };
    click();
    ASSERT_EQ(panes->handed.size(), 1u);
    const auto& h = panes->handed.front();
    EXPECT_EQ(h.command, 7125u);
    EXPECT_EQ(h.route, -1);
    EXPECT_TRUE(h.fromQuote);
    EXPECT_EQ(h.order.ID, held.ID);
    EXPECT_EQ(h.order.Account, held.Account);
    EXPECT_EQ(h.order.TSID, held.TSID);
    EXPECT_EQ(h.order.BS, held.BS) << "no rule for column 7: the copy as imported";
    EXPECT_EQ(h.order.OT, held.OT);
    EXPECT_EQ(h.order.Vol, held.Vol);
    EXPECT_EQ(h.order.Price, held.Price);
    EXPECT_EQ(h.order.HoldingValue[1], held.HoldingValue[1]);

    // Trade panes of no main frame are not the frame's: nothing is handed.
    panes.reset();
    HandedOrders elsewhere(nullptr);
    click();
    EXPECT_TRUE(elsewhere.handed.empty());
    dlg_->DestroyWindow();
    dlg_.reset();
    frame->DestroyWindow();
}

// Each holdings dialog keeps its listed symbols subscribed while it shows
// them: a query that starts drops the subscription with the rows, and its
// answer subscribes the symbols it lists.
TEST_F(QueryOnBroker, AStartingQueryDropsTheListedSymbolsUntilItsAnswer) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<CQuickQueryFrame>()> make;
        std::function<int(CQuickQueryFrame*)> handle;
    } dialogs[] = {
        {"stock", [] { return std::make_unique<CModeViewStockHolding>(0, nullptr); },
         [](CQuickQueryFrame* d) { return static_cast<CModeViewStockHolding*>(d)->GetModel()->GetListHandle(); }},
        {"overseas", [] { return std::make_unique<CModeViewHKStockHolding>(nullptr); },
         [](CQuickQueryFrame* d) { return static_cast<CModeViewHKStockHolding*>(d)->GetModel()->GetListHandle(); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        CQuickQueryFrame* dlg = Open(d.make());
        ASSERT_FALSE(Rows().empty()) << "the service check queried";
        EXPECT_NE(d.handle(dlg), 0) << "the listed symbols are subscribed";
        dlg->OnQueryButton();
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(d.handle(dlg), 0) << "no subscription while the rows are gone";
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(Rows().empty());
        EXPECT_NE(d.handle(dlg), 0) << "the answer subscribes its symbols again";
    }
}

TEST_F(QueryOnBroker, TheTradeMenuOpensTheQueryWindows) {
    // Each trade menu command opens its window modally, in both editions; it
    // lists the service's accounts and queries (the privilege window waits
    // for the query button).
    const struct {
        UINT command;
        bool rows;
        const char* picture;
    } cases[] = {{kCmdQueryHoldings, true, "holdings-window"},
                 {kCmdQueryOpenInterest, true, "openinterest-window"},
                 {kCmdQueryPrivilege, false, "privilege-window"},
                 {kCmdQueryOverseasHoldings, true, "hkholdings-window"}};
    for (const auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified})
        for (const auto& c : cases) {
            sorvik::res::SelectEdition(edition);
            size_t rows = 0;
            UINT shownTemplate = 0;
            std::string caption;
            win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
                shownTemplate = ev.templateId;
                auto* host = dynamic_cast<CQuickQueryHostDlg*>(ev.dialog);
                CQuickQueryFrame* query = host ? host->GetQuery() : nullptr;
                if (query) {
                    win32ui::PumpMessagesUntil(
                        [&] {
                            win32ui::PumpPendingMessages();
                            return query->GetQueryButton().IsWindowEnabled() && !query->IsQueryRunning() &&
                                   (!c.rows || query->GetGrid()->GetRecords()->GetCount() > 0);
                        },
                        20000);
                    CXTPReportRecords* records = query->GetGrid()->GetRecords();
                    rows = records ? static_cast<size_t>(records->GetCount()) : 0;
                    char text[64] = {};
                    ::GetWindowText(ev.hDlg, text, sizeof text - 1);
                    caption = text;
                    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
                        std::filesystem::create_directories(dir);
                        ::RedrawWindow(ev.hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                        const std::string name = std::string(dir) + "/" + c.picture +
                                                 (edition == sorvik::res::Edition::Simplified ? "-cn.png" : "-tw.png");
                        win32ui::RenderWindowToPng(ev.hDlg, name.c_str());
                    }
                }
                ::PostMessage(ev.hDlg, WM_COMMAND, IDCANCEL, 0);
            });
            EXPECT_TRUE(QuickQueryOnCmdMsg(&owner_, c.command, CN_COMMAND, nullptr, nullptr));
            win32ui::SetDialogResponder(nullptr);
            EXPECT_EQ(shownTemplate, CQuickQueryHostDlg::kTemplate) << c.picture;
            EXPECT_EQ(rows > 0, c.rows) << c.picture;
            EXPECT_FALSE(caption.empty()) << c.picture;
        }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    EXPECT_FALSE(QuickQueryOnCmdMsg(&owner_, 6633, CN_COMMAND, nullptr, nullptr)) << "not a query command";
}

TEST_F(QueryOnBroker, OpenInterestByQueryType) {
    auto* dlg = Open(std::make_unique<CModeViewFutOptTFXQueryOI>(nullptr));
    ASSERT_EQ(dlg->GetAccounts().size(), 1u) << "the futures and options account alone";
    EXPECT_STREQ(dlg->GetAccounts()[0].tradeId, kFutAccount);
    const int row = RowOf("TXFF6");
    ASSERT_GE(row, 0) << "the service check queried every position";
    EXPECT_EQ(Cell(row, 1), Text(37143));
    EXPECT_EQ(Cell(row, 2), "2");
    EXPECT_EQ(VisibleColumns(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    Picture("openinterest.png");
    dlg->ToggleColumns();
    EXPECT_EQ(VisibleColumns(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(Announced().empty());
    const struct {
        UINT type;
        bool listed;
        bool announced;
    } cases[] = {{5, true, false}, {6, false, false}, {10, false, true}, {7, true, false}};
    for (const auto& c : cases) {
        g_env->requeries.clear();
        dlg->ChooseType(c.type);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(RowOf("TXFF6") >= 0, c.listed) << "type " << c.type;
        EXPECT_EQ(!Announced().empty(), c.announced) << "type " << c.type;
    }
    g_env->requeries.clear();
    dlg->OnQueryButton();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Announced(), (std::vector<LPARAM>{CQuickQueryFrame::kMarketFutOpt}));

    // As the user reaches them: the type button's menu (its items in menu
    // order) and the column button.
    CMenu& menu = dlg->GetTypeButton().GetMenu();
    ASSERT_EQ(menu.GetMenuItemCount(), 5);
    const std::vector<std::pair<UINT, UINT>> items = {{7, 37293}, {5, 59595}, {10, 37370}, {6, 59596}, {8, 37292}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(menu.GetMenuItemID(i), items[static_cast<size_t>(i)].first) << i;
        CString caption;
        menu.GetMenuString(i, caption, MF_BYPOSITION);
        EXPECT_EQ(caption.str(), Text(items[static_cast<size_t>(i)].second)) << i;
    }
    auto click = [&](UINT id) {
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(dlg->GetDlgItem(static_cast<int>(id))->GetSafeHwnd()));
    };
    ITSRequest* before = dlg->GetCurrentRequest();
    CQueryTypeMenuButton::SetNextChoice(0);
    click(CQuickQueryFrame::IDC_QUERY_VIEW);
    EXPECT_EQ(dlg->GetCurrentRequest(), before) << "the menu dismissed: nothing";
    g_env->requeries.clear();
    CQueryTypeMenuButton::SetNextChoice(8);
    click(CQuickQueryFrame::IDC_QUERY_VIEW);
    EXPECT_EQ(dlg->GetModel()->GetType(), 8);
    EXPECT_EQ(dlg->GetAutoFlag(), 0) << "a combination type is the user's query";
    ASSERT_TRUE(Settle());
    EXPECT_LT(RowOf("TXFF6"), 0) << "no option combinations";
    EXPECT_EQ(Announced(), (std::vector<LPARAM>{CQuickQueryFrame::kMarketFutOpt}));
    CQueryTypeMenuButton::SetNextChoice(7);
    click(CQuickQueryFrame::IDC_QUERY_VIEW);
    ASSERT_TRUE(Settle());
    const BOOL full = dlg->GetFullColumns();
    click(CQuickQueryFrame::IDC_QUERY_COLUMNS);
    EXPECT_NE(dlg->GetFullColumns(), full);
    EXPECT_EQ(VisibleColumns().size(), dlg->GetFullColumns() ? 6u : 4u);
}

// The open-interest grid fits its columns again after each placement of the
// window, never when the window is minimised or given no size.
TEST_F(QueryOnBroker, TheOpenInterestColumnsFitOnlyWhenTheWindowIsPlaced) {
    auto* dlg = Open(std::make_unique<CModeViewFutOptTFXQueryOI>(nullptr));
    CXTPReportColumn* column = dlg->GetGrid()->GetColumns()->GetAt(0);
    ASSERT_NE(column, nullptr);
    const int fitted = column->GetRequestedWidth();
    ASSERT_NE(fitted, 300);
    const struct {
        WPARAM type;
        int cx, cy;
        bool fits;
    } cases[] = {{SIZE_MINIMIZED, 0, 0, false}, {SIZE_RESTORED, 0, 240, false}, {SIZE_RESTORED, 420, 0, false},
                 {SIZE_RESTORED, 420, 240, true}};
    for (const auto& c : cases) {
        column->SetWidth(300);
        dlg->SendMessage(WM_SIZE, c.type, MAKELPARAM(c.cx, c.cy));
        EXPECT_EQ(column->GetRequestedWidth(), c.fits ? fitted : 300) << c.type << " " << c.cx << "x" << c.cy;
    }
}

// The closing order of a row's quantity: the opposite side at the fit price
// of that side; a calendar spread at the second leg's fit price minus the
// first's, an option combination at the sum or spread of the integer fit
// prices; without the first leg's quote the combination goes unchanged.
TEST_F(QueryOnBroker, TheQuantityOfAPositionOpensItsClosingOrder) {
    auto* dlg = Open(std::make_unique<CModeViewFutOptTFXQueryOI>(nullptr));
    ASSERT_GE(RowOf("TXFF6"), 0);
    CStockMgr2* mgr = StockMgr();
    ASSERT_NE(mgr, nullptr);
    CStockKey* near = mgr->GetPoolStockKey("TXFF6.TF");
    ASSERT_NE(near, nullptr) << "the listed positions' symbols are in the pool";
    auto* row = dynamic_cast<CModeViewFutOptOIRec*>(dlg->GetGrid()->GetRecords()->GetAt(RowOf("TXFF6")));
    ASSERT_NE(row, nullptr);
    // The listed quote's current price is the row's (and a quote notification keeps it).
    VTPrice now;
    ASSERT_TRUE(mgr->GetPriceNow("TXFF6.TF", &now));
    EXPECT_EQ(row->GetPosition()->order.PriceNow, now);
    row->GetPosition()->order.PriceNow = VTPrice();
    char quote[19 + 96] = "TXFF6.TF";
    dlg->SendMessage(CQuickQueryFrame::kMsgQuote, 3, reinterpret_cast<LPARAM>(quote));
    EXPECT_EQ(row->GetPosition()->order.PriceNow, now);
    const COrder close = CFutOptOIQuery::ClosingOrder(*row->GetPosition(), 2);
    EXPECT_EQ(close.BS, VT_BS_SELL);
    EXPECT_EQ(close.Offset, VT_OFFSET_CLOSE);
    EXPECT_DOUBLE_EQ(close.Price.ToDouble(), COrderUtil::GetFitPrice(near, VT_BS_SELL));

    ASSERT_TRUE(mgr->AddPoolStockKey("TXFG6.TF", 1));
    CStockKey* far = mgr->GetPoolStockKey("TXFG6.TF");
    ASSERT_NE(far, nullptr);
    CFutOptPosition spread = *row->GetPosition();
    spread.order.TT = VT_TT_FUTURE_COMBO;
    spread.order.DealType = VT_DEAL_FUTURE_COMBO;
    spread.order.BS = VT_BS_BUY;
    spread.order.Leg2ID = "TXFG6";
    spread.order.Leg2StockID = "TXFG6.TF";
    spread.order.Leg2BS = VT_BS_SELL;
    const COrder closeSpread = CFutOptOIQuery::ClosingOrder(spread, 2);
    EXPECT_EQ(closeSpread.Leg1BS, VT_BS_SELL);
    EXPECT_EQ(closeSpread.Leg2BS, VT_BS_BUY);
    EXPECT_EQ(closeSpread.BS, VT_BS_BUY) << "the second leg's new side";
    EXPECT_EQ(closeSpread.Offset, VT_OFFSET_CLOSE);
    const double f1 = COrderUtil::GetFitPrice(near, VT_BS_SELL);
    const double f2 = COrderUtil::GetFitPrice(far, VT_BS_BUY);
    ASSERT_GT(f1, 0);
    ASSERT_GT(f2, 0);
    EXPECT_NEAR(closeSpread.Price.ToDouble(), f2 - f1, 1e-9);
    {
        // The spread as a row: its second leg in a child row below it.
        auto shown = std::make_shared<CFutOptPosition>(spread);
        shown->order.Vol2 = shown->order.Vol;
        shown->priceValue2 = shown->priceValue;
        dlg->GetModel()->AddRow(shown);
        CDatReportCtrl* grid = dlg->GetGrid();
        grid->Populate();
        grid->ExpandAll();
        grid->AdjustColWidth(TRUE, {-1, 10});
        EXPECT_EQ(grid->GetRows()->GetCount(), 3) << "the position, the spread and its second leg";
        Picture("openinterest-spread.png");
    }

    CFutOptPosition combo = spread;
    combo.order.TT = VT_TT_OPTION_COMBO;
    combo.order.DealType = VT_DEAL_OPTION_COMBO;
    combo.order.Leg2BS = VT_BS_BUY;   // both legs bought: closing sells both
    int d1 = 0, d2 = 0;
    const long p1 = COrderUtil::GetFitPriceLong(near, VT_BS_SELL, &d1);
    const long p2 = COrderUtil::GetFitPriceLong(far, VT_BS_SELL, &d2);
    ASSERT_EQ(d1, d2);
    EXPECT_NEAR(CFutOptOIQuery::ClosingOrder(combo, 2).Price.ToDouble(), (p2 + p1) / std::pow(10.0, d1), 1e-9)
        << "equal new sides add up";
    EXPECT_EQ(CFutOptOIQuery::ClosingOrder(combo, 3).BS, VT_BS_BUY) << "another column: unchanged";
    EXPECT_TRUE(mgr->DelPoolStockKey("TXFG6.TF"));

    CFutOptPosition unquoted = spread;
    unquoted.order.ID = "TXFL9";
    unquoted.order.StockID.Empty();
    const COrder same = CFutOptOIQuery::ClosingOrder(unquoted, 2);
    EXPECT_EQ(same.BS, VT_BS_BUY) << "no quote of the first leg: unchanged";
    EXPECT_EQ(same.Offset, spread.order.Offset);
}

// The frame's request cycle and messages on the open-interest dialog: a
// trigger while a query is in flight starts it again; a hidden dialog, its
// own re-query request, a re-query of another market and a session message
// of another status start nothing; an item without an account keeps the
// selection; Enter and Escape leave the embedded dialog open.
TEST_F(QueryOnBroker, TheQueryFrameFollowsItsMessages) {
    auto* dlg = Open(std::make_unique<CModeViewFutOptTFXQueryOI>(nullptr));
    ASSERT_NE(dlg->GetSelectedAccount(), nullptr);
    const HWND hwnd = dlg->GetSafeHwnd();
    auto startsQuery = [&](auto&& trigger) {
        ITSRequest* before = dlg->GetCurrentRequest();
        trigger();
        const bool started = dlg->GetCurrentRequest() != before;
        EXPECT_TRUE(Settle());
        return started;
    };

    // In flight: the button is disabled; 0x605 and 0x496 cancel and start again.
    dlg->OnQueryButton();
    ASSERT_TRUE(dlg->IsQueryRunning());
    EXPECT_FALSE(dlg->GetQueryButton().IsWindowEnabled());
    ITSRequest* first = dlg->GetCurrentRequest();
    ::SendMessage(hwnd, CQuickQueryFrame::kMsgRefresh, 0, 0);
    EXPECT_NE(dlg->GetCurrentRequest(), first) << "0x605 started anew";
    EXPECT_EQ(dlg->GetAutoFlag(), 1);
    EXPECT_FALSE(dlg->GetQueryButton().IsWindowEnabled());
    ITSRequest* second = dlg->GetCurrentRequest();
    ::SendMessage(hwnd, CQuickQueryFrame::kMsgTradeNotify, 0, 0);
    EXPECT_NE(dlg->GetCurrentRequest(), second) << "0x496 started anew";
    ASSERT_TRUE(Settle());
    EXPECT_GE(RowOf("TXFF6"), 0);

    // Re-query requests: its own (relayed by the stock manager) and another
    // market's start nothing; another window's of its market does.
    g_env->requeries.clear();
    dlg->OnQueryButton();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Announced(), (std::vector<LPARAM>{CQuickQueryFrame::kMarketFutOpt}));
    EXPECT_FALSE(dlg->IsQueryRunning()) << "its own announcement came back without a query";
    const HWND other = owner_.GetSafeHwnd();
    EXPECT_FALSE(startsQuery([&] {
        ::SendMessage(hwnd, CQuickQueryFrame::kMsgRequery, reinterpret_cast<WPARAM>(hwnd), 2);
    }));
    EXPECT_FALSE(startsQuery([&] {
        ::SendMessage(hwnd, CQuickQueryFrame::kMsgRequery, reinterpret_cast<WPARAM>(other), 1);
    }));
    EXPECT_TRUE(startsQuery([&] {
        ::SendMessage(hwnd, CQuickQueryFrame::kMsgRequery, reinterpret_cast<WPARAM>(other), 2);
    }));
    EXPECT_TRUE(startsQuery([&] { ::SendMessage(hwnd, CQuickQueryFrame::kMsgRequery, 0, 0); }));

    // Session messages: kind 18 with status 1 changes nothing, status 0 and
    // a trade-login record check the service again (which queries).
    char block[512] = {};
    const std::int32_t kind = 18;
    std::memcpy(block, &kind, sizeof kind);
    auto session = [&](const char* text) {
        std::memset(block + 76, 0, sizeof block - 76);
        std::strcpy(block + 76, text);
        return ::SendMessage(hwnd, CQuickQueryFrame::kMsgSession, 3, reinterpret_cast<LPARAM>(block));
    };
    LRESULT answer = -1;
    EXPECT_FALSE(startsQuery([&] { answer = session((std::string("1 ") + kService).c_str()); }));
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(startsQuery([&] { answer = session((std::string("0 ") + kService).c_str()); }));
    EXPECT_EQ(answer, 1);
    struct {
        char tsid[32];
        std::int32_t loggedIn;
    } login{};
    std::strcpy(login.tsid, kService);
    login.loggedIn = 1;
    EXPECT_TRUE(startsQuery([&] {
        answer = ::SendMessage(hwnd, CQuickQueryFrame::kMsgSession, 8, reinterpret_cast<LPARAM>(&login));
    }));
    EXPECT_EQ(answer, 1);
    login.tsid[0] = 0;
    EXPECT_EQ(::SendMessage(hwnd, CQuickQueryFrame::kMsgSession, 8, reinterpret_cast<LPARAM>(&login)), 0)
        << "a record without a service is ignored";

    // Hidden behind another child of its host: no trigger queries.
    dlg->ShowWindow(SW_HIDE);
    EXPECT_FALSE(startsQuery([&] { ::SendMessage(hwnd, CQuickQueryFrame::kMsgRefresh, 0, 0); }));
    EXPECT_FALSE(startsQuery([&] { ::SendMessage(hwnd, CQuickQueryFrame::kMsgTradeNotify, 0, 0); }));
    EXPECT_FALSE(startsQuery([&] {
        ::SendMessage(hwnd, CQuickQueryFrame::kMsgRequery, reinterpret_cast<WPARAM>(other), 2);
    }));
    dlg->ShowWindow(SW_SHOW);

    // An item without an account keeps the account chosen before.
    const VTP_ACCOUNT_INFO* chosen = dlg->GetSelectedAccount();
    CComboBox& box = dlg->GetAccountBox();
    const int blank = box.AddString("-");
    box.SetItemData(blank, 0);
    box.SetCurSel(blank);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickQueryFrame::IDC_QUERY_ACCOUNT, CBN_SELCHANGE), 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(dlg->GetSelectedAccount(), chosen);
    box.DeleteString(blank);

    // Without a selection the query button says why; the focus stays.
    box.SetCurSel(-1);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickQueryFrame::IDC_QUERY_ACCOUNT, CBN_SELCHANGE), 0);
    EXPECT_EQ(dlg->GetSelectedAccount(), nullptr);
    boxTexts_.clear();
    dlg->GetQueryButton().SetFocus();
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickQueryFrame::IDC_QUERY_BUTTON, BN_CLICKED), 0);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_NE(boxTexts_[0].find(Text(37451)), std::string::npos) << "connected, with accounts";
    EXPECT_NE(::GetFocus(), box.GetSafeHwnd()) << "only the privilege dialog moves the focus";

    // Enter and Escape do not close the embedded dialog.
    dlg->SendMessage(WM_COMMAND, IDOK, 0);
    dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_TRUE(dlg->IsWindowVisible());

    // Gone: the query model no longer holds the grid.
    dlg->DestroyWindow();
    EXPECT_EQ(dlg->GetModel()->GetGrid(), nullptr);
}

// The trade date of a query: the local calendar date of the login service's
// date record, today without one.
TEST_F(QueryOnBroker, TheTradeDateIsTheServicesDateRecord) {
    struct Probe : CModeViewFutOptTFXQueryOI {
        using CModeViewFutOptTFXQueryOI::CModeViewFutOptTFXQueryOI;
        using CQuickQueryFrame::TradeDate;
    };
    struct tm day {};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 5;
    day.tm_mday = 15;
    day.tm_isdst = -1;
    const QVS_TDATE published{static_cast<LONG>(std::mktime(&day)), 20260615, 0};
    ASSERT_TRUE(QVSSetTDate("tsdate-probe", 7, &published));
    EXPECT_EQ(Probe::TradeDate("tsdate-probe", 7), 20260615);
    const time_t now = std::time(nullptr);
    struct tm t {};
    localtime_r(&now, &t);
    EXPECT_EQ(Probe::TradeDate("", 7), (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday);
}

TEST_F(QueryOnBroker, FuturesPrivilegesOfACurrency) {
    auto dlgOwned = std::make_unique<CModeViewFutOptPrivilege>(nullptr);
    CModeViewFutOptPrivilege* dlg = dlgOwned.get();
    dlg_ = std::move(dlgOwned);
    ASSERT_TRUE(dlg->Create(&owner_, TRUE));
    dlg->MoveWindow(0, 0, 900, 300);
    dlg->ShowWindow(SW_SHOW);
    dlg->CheckService();
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(dlg->IsQueryRunning()) << "the service check lists the accounts without querying";
    ASSERT_EQ(dlg->GetAccounts().size(), 1u);
    // The service's currencies (view setting 5205) by their names.
    ASSERT_EQ(dlg->GetCurrencies().size(), 2u);
    EXPECT_EQ(std::string(dlg->GetCurrencies()[0].first.GetString()), "HKD");
    EXPECT_EQ(dlg->GetCurrencyBox().GetCount(), 2);
    const struct {
        const char* currency;
        const char* futures;
    } cases[] = {{"USD", "未開放"}, {"TWD", "可交易"}};
    for (const auto& c : cases) {
        g_env->requeries.clear();
        dlg->GetModel()->SetCurrency(c.currency);
        dlg->OnQueryButton();
        ASSERT_TRUE(Settle());
        const std::string html = dlg->GetModel()->GetHtmlText().str();
        EXPECT_NE(html.find("期貨交易權限"), std::string::npos) << c.currency;
        EXPECT_NE(html.find(kFutAccount), std::string::npos) << c.currency;
        EXPECT_NE(html.find(std::string("<td>期貨</td><td>") + c.futures), std::string::npos) << c.currency;
        EXPECT_EQ(Announced(), (std::vector<LPARAM>{CQuickQueryFrame::kMarketFutOpt})) << c.currency;
    }
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return dlg->GetHtmlView().GetHtmlCtrl().IsDocumentComplete() != FALSE; },
                                           30000));
    Picture("privilege.png");
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir)
        EXPECT_TRUE(dlg->GetHtmlView().GetHtmlCtrl().SaveViewToImage((std::string(dir) + "/privilege-statement.png").c_str()));
    g_env->requeries.clear();
    EXPECT_TRUE(dlg->AutoQuery());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Announced().empty()) << "a refresh announces nothing";
    // The session's connection event while a query runs drops the query,
    // which never answers: the query button is usable again at once (the
    // statement is asked for only by the user or F5).
    dlg->GetModel()->SetCurrency("TWD");
    dlg->OnQueryButton();
    ASSERT_TRUE(dlg->IsQueryRunning());
    {
        char block[512] = {};
        const std::int32_t kind = 18;
        std::memcpy(block, &kind, sizeof kind);
        std::strcpy(block + 76, (std::string("0 ") + kService).c_str());
        EXPECT_EQ(dlg->SendMessage(CQuickQueryFrame::kMsgSession, 3, reinterpret_cast<LPARAM>(block)), 1);
    }
    EXPECT_TRUE(dlg->GetQueryButton().IsWindowEnabled()) << "the dropped query answers nothing to wait for";
    ASSERT_TRUE(Settle());
    ITSRequest* dropped = dlg->GetCurrentRequest();
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickQueryFrame::IDC_QUERY_BUTTON, BN_CLICKED), 0);
    EXPECT_NE(dlg->GetCurrentRequest(), dropped) << "the button asks again";
    ASSERT_TRUE(Settle());
    EXPECT_NE(dlg->GetModel()->GetHtmlText().str().find("<td>期貨</td><td>可交易"), std::string::npos);
    // A currency code that is not capital letters starts nothing.
    dlg->GetModel()->SetCurrency("usd");
    dlg->OnQueryButton();
    EXPECT_FALSE(dlg->IsQueryRunning());
    EXPECT_TRUE(dlg->GetQueryButton().IsWindowEnabled()) << "a failed start enables the button again";
    // Without an account the button says why and moves the focus to the accounts.
    dlg->GetAccountBox().SetCurSel(-1);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickQueryFrame::IDC_QUERY_ACCOUNT, CBN_SELCHANGE), 0);
    boxTexts_.clear();
    dlg->GetQueryButton().SetFocus();
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickQueryFrame::IDC_QUERY_BUTTON, BN_CLICKED), 0);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_NE(boxTexts_[0].find(Text(37451)), std::string::npos);
    EXPECT_EQ(::GetFocus(), dlg->GetAccountBox().GetSafeHwnd());
    // Colour-scheme changes are not the statement's.
    EXPECT_EQ(dlg->SendMessage(CQuickQueryFrame::kMsgColours, 0, 0), 0);

    // The statement's view has no owner of the dialog's making; given one,
    // its mouse-button presses go to the owner first.
    CHtmlPrivilegeWnd& view = dlg->GetHtmlView();
    EXPECT_EQ(view.GetOwnerWnd(), nullptr);
    struct PressRecorder : CWnd {
        std::vector<std::pair<UINT, LPARAM>> got;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) && wParam == 0)
                got.emplace_back(message, lParam);
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } recorder;
    ASSERT_TRUE(recorder.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), &owner_, 0));
    view.SetOwnerWnd(&recorder);
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 9));
    view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(12, 3));
    view.SetOwnerWnd(nullptr);
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    recorder.DestroyWindow();
    EXPECT_EQ(recorder.got, (std::vector<std::pair<UINT, LPARAM>>{{WM_LBUTTONDOWN, (9 << 16) | 7},
                                                                  {WM_RBUTTONDOWN, (3 << 16) | 12}}));
}

} // namespace
