// The quick report on the simulated broker (the real libtshld.so through the
// trade-service proxy): the report kind decides which grid is queried and
// shown, the market follows the selected account and rewrites the kind, the
// form toggle swaps the column set without querying, re-query requests of
// other reports are taken only for the pane's own market, and a working
// order is changed and cancelled from its row, each sent once after the
// confirmation.
#include "trade/reports/quickreportcore.h"
#include "trade/reports/quickreportmodedata.h"
#include "trade/reports/quickreportpane.h"
#include "trade/reports/tradereportcore.h"

#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrecord.h"
#include "kit/xtpreportrow.h"
#include "qvreport/datrecitem.h"
#include "qvcommon/qvcommon.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/ordermodify.h"
#include "qvtrade/stockmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "broker_env.h"
#include "scoped_responder.h"
#include "simbroker/broker.h"
#include "stock/stock_books.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* kService = sorvik::test::kTradeService;
const char* kStockAccount = "9800061";
const char* kFutAccount = "F900061";

sorvik::test::BrokerEnv* g_env = sorvik::test::AddBrokerEnv(sorvik::test::BrokerEnv::Options{
    .login = "E223456786",
    .password = "quick-Pw-6631",
    .customer = "陳快報",
    .accounts = {{kStockAccount, "S"}, {kFutAccount, "F"}},
});
sim::SimBroker& Broker() { return g_env->Broker(); }

sim::stock::Order Book(const CString& orderNo) {
    for (const auto& o : sim::stock::Orders(Broker().Store(), {kStockAccount}))
        if (o.orderNo == orderNo.str())
            return o;
    return {};
}

COrder Place(const char* price, std::int64_t shares) {
    COrder o;
    o.TSID = kService;
    o.Account = kStockAccount;
    o.ID = "2330";
    o.BS = VT_BS_BUY;
    o.Vol = shares;
    VTPrice p;
    EXPECT_TRUE(VTPrice::FromText(price, &p));
    o.Price = p;
    return g_env->PlaceNew(o);
}

// The window that owns the report's settings, as the mode-15 pane does.
class OwnerWnd : public CWnd, public IQuickReportOwner {
public:
    CQuickReportModeData data;
    CQuickReportModeData* GetQuickReportModeData() override { return &data; }
};

class QuickOnBroker : public ::testing::Test {
protected:
    void SetUp() override {
        boxes_.Install(qvSetMessageResponder, sorvik::test::AnswerDefault(&boxTexts_));
        sorvik::res::InstallResourceLoaders();   // the windows' pictures, as in the program
    }
    void TearDown() override {
        if (pane_)
            pane_->DestroyWindow();
        pane_.reset();
        owner_.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // The report of `kind` in its owner, shown and loaded with the accounts.
    void Open(int kind) {
        owner_.data.SetLayout(kind);
        ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                    CRect(0, 0, 900, 360), nullptr, 0));
        pane_ = std::make_unique<CQuickReportPane>(nullptr);
        ASSERT_TRUE(pane_->Create(&owner_));
        pane_->MoveWindow(0, 0, 900, 360);
        pane_->ShowWindow(SW_SHOW);
        core_ = pane_->GetCore().get();
        pane_->RefreshAccounts();
        ASSERT_TRUE(Settle());
    }
    bool Settle() {
        return win32ui::PumpMessagesUntil(
            [this] {
                win32ui::PumpPendingMessages();
                return !core_->IsQueryRunning() && core_->GetWaitingAnswers() == 0;
            },
            20000);
    }
    int Kind() const { return owner_.data.GetLayout(); }
    // The report's picture as `name` in the folder SORVIK_PICS names, when it names one.
    void Picture(const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir)
            return;
        std::filesystem::create_directories(dir);
        owner_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(owner_.GetSafeHwnd(), (std::string(dir) + "/" + name).c_str()));
    }
    bool OrdersRunning() const { return core_->GetOrdersController()->IsQueryRunning(); }
    bool FillsRunning() const { return core_->GetFillsController()->IsQueryRunning(); }
    void Select(const char* account) {
        CComboBox& box = core_->GetAccountBox();
        for (int i = 0; i < box.GetCount(); ++i) {
            CString text;
            box.GetLBText(i, text);
            if (text.Find(account) == 0)
                box.SetCurSel(i);
        }
        pane_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REPORT_ACCOUNT, CBN_SELCHANGE), 0);
    }
    int RowOf(const CString& orderNo) {
        CTradeReportController* c = core_->GetOrdersController();
        for (int i = 0; i < c->GetRowCount(); ++i)
            if (auto v = c->GetRowValue(i); v && v->order->OrderNo == orderNo)
                return i;
        return -1;
    }
    std::vector<int> VisibleColumns(CDatReportCtrl& grid) {
        std::vector<int> shown;
        CXTPReportColumns* columns = grid.GetColumns();
        for (int i = 0; columns && i < columns->GetCount(); ++i)
            if (CXTPReportColumn* c = columns->GetAt(i); c->IsVisible())
                shown.push_back(c->GetItemIndex());
        return shown;
    }

    OwnerWnd owner_;
    std::unique_ptr<CQuickReportPane> pane_;
    CQuickReportCore* core_ = nullptr;
    std::vector<std::string> boxTexts_;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes_;
};

TEST_F(QuickOnBroker, StockOrdersAreListedAndAWorkingOrderIsChangedAndCancelledFromItsRow) {
    COrder placed = Place("571.00", 2000);
    ASSERT_FALSE(placed.OrderNo.IsEmpty());
    ASSERT_TRUE(sim::stock::FillOrder(Broker().Store(), placed.OrderNo.str(), 1000, "571.00").Ok());
    Open(0);
    EXPECT_EQ(core_->GetAccountCount(), 2);
    EXPECT_EQ(core_->GetBuiltMarket(), REPORT_MARKET_STOCK);
    for (int m = 0; m < 3; ++m)
        EXPECT_FALSE(core_->GetMarketButton(m).IsWindowVisible()) << "the market follows the account";
    EXPECT_TRUE(core_->GetOrdersGrid().IsWindowVisible());
    EXPECT_FALSE(core_->GetFillsGrid().IsWindowVisible());
    pane_->SendMessage(WM_COMMAND, IDC_REPORT_QUERY, 0);
    ASSERT_TRUE(Settle());
    CTradeReportController* orders = core_->GetOrdersController();
    const int row = RowOf(placed.OrderNo);
    ASSERT_GE(row, 0) << "the query lists the order";
    auto v = orders->GetRowValue(row);
    EXPECT_EQ(std::string(orders->GetCellText(v->order.get(), 9, 0).GetString()), "1張");
    EXPECT_EQ(core_->GetFillsController()->GetRowCount(), 0) << "kind 0 queries no fills";

    const size_t booked = sim::stock::Orders(Broker().Store(), {kStockAccount}).size();
    // A price change through the change dialog; cancelling the dialog sends nothing.
    win32ui::SetDialogResponder([](const win32ui::DialogEvent& ev) { win32ui::ClickDlgItem(ev.hDlg, IDCANCEL); });
    EXPECT_EQ(core_->RunAction(REPORT_ACT_CHANGE_PRICE, row), REPORT_ACTION_FAILED);
    win32ui::SetDialogResponder([](const win32ui::DialogEvent& ev) {
        ::SetDlgItemText(ev.hDlg, IDC_VTMOD_NEW, "570");
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    EXPECT_EQ(core_->RunAction(REPORT_ACT_CHANGE_PRICE, row), REPORT_ACTION_SENT_NO_FRAME);
    win32ui::SetDialogResponder(nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Book(placed.OrderNo).price, 570 * sim::kPriceScale) << "the broker booked the new price";
    v = orders->GetRowValue(RowOf(placed.OrderNo));
    ASSERT_TRUE(v);
    EXPECT_EQ(std::string(orders->GetCellText(v->order.get(), 6, 0).GetString()), "570.00");

    boxTexts_.clear();
    EXPECT_EQ(core_->RunAction(REPORT_ACT_CANCEL, RowOf(placed.OrderNo)), REPORT_ACTION_SENT_NO_FRAME);
    EXPECT_EQ(core_->RunAction(REPORT_ACT_CANCEL, RowOf(placed.OrderNo)), REPORT_ACTION_BUSY) << "one action at a time";
    ASSERT_TRUE(Settle());
    const sim::stock::Order book = Book(placed.OrderNo);
    EXPECT_FALSE(book.Open()) << "the broker booked the cancel";
    EXPECT_EQ(book.qMatched, 1000);
    EXPECT_EQ(sim::stock::Orders(Broker().Store(), {kStockAccount}).size(), booked) << "nothing new was booked";
    const int after = RowOf(placed.OrderNo);
    ASSERT_GE(after, 0);
    v = orders->GetRowValue(after);
    EXPECT_EQ(std::string(orders->GetCellText(v->order.get(), 8, 0).GetString()), "1張")
        << "the report queried again: only the filled lot is left";
}

class QuickEditions : public QuickOnBroker, public ::testing::WithParamInterface<sorvik::res::Edition> {
protected:
    void TearDown() override {
        QuickOnBroker::TearDown();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    }
};

TEST_P(QuickEditions, TheOrdersKindListsTheOrdersAndTheFillsKindTheirFills) {
    const bool tw = GetParam() == sorvik::res::Edition::Traditional;
    sorvik::res::SelectEdition(GetParam());
    COrder sold = Place("575.00", 3000);
    COrder working = Place("569.00", 1000);
    ASSERT_FALSE(sold.OrderNo.IsEmpty());
    ASSERT_TRUE(sim::stock::FillOrder(Broker().Store(), sold.OrderNo.str(), 2000, "575.00").Ok());
    Open(0);
    pane_->SendMessage(WM_COMMAND, IDC_REPORT_QUERY, 0);
    ASSERT_TRUE(Settle());
    EXPECT_GE(RowOf(sold.OrderNo), 0);
    EXPECT_GE(RowOf(working.OrderNo), 0);
    Picture(tw ? "quick-report-orders-tw.png" : "quick-report-orders-cn.png");

    owner_.data.SetLayout(1);
    pane_->SendMessage(WM_COMMAND, WM_QUICKREPORT_RELAYOUT, 0);
    pane_->SendMessage(WM_COMMAND, IDC_REPORT_QUERY, 0);
    EXPECT_FALSE(OrdersRunning());
    ASSERT_TRUE(Settle());
    CTradeReportController* fills = core_->GetFillsController();
    bool listed = false;
    for (int i = 0; i < fills->GetRowCount(); ++i)
        if (auto v = fills->GetRowValue(i); v && v->order->OrderNo == sold.OrderNo)
            listed = std::string(fills->GetCellText(v->order.get(), 5, 0).GetString()) == (tw ? "2張" : "2张");
    EXPECT_TRUE(listed) << "the fill of two lots";
    EXPECT_TRUE(core_->GetFillsGrid().IsWindowVisible());
    Picture(tw ? "quick-report-fills-tw.png" : "quick-report-fills-cn.png");
}

INSTANTIATE_TEST_SUITE_P(Editions, QuickEditions,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified));

struct KindCase {
    int kind;
    bool orders;   // the query runs on the orders controller
    bool fills;    // and on the fills controller
    bool fillsGridShown;
};

class QuickKinds : public QuickOnBroker, public ::testing::WithParamInterface<KindCase> {};

TEST_P(QuickKinds, TheKindDecidesWhatIsQueriedAndShown) {
    const KindCase c = GetParam();
    Open(c.kind);
    EXPECT_EQ(core_->GetFillsGrid().IsWindowVisible() != FALSE, c.fillsGridShown);
    EXPECT_EQ(core_->GetOrdersGrid().IsWindowVisible() != FALSE, !c.fillsGridShown);
    EXPECT_EQ(core_->GetCheckMenuButton().IsWindowVisible() != FALSE, !c.fillsGridShown);
    core_->Refresh(FALSE);
    EXPECT_EQ(OrdersRunning(), c.orders);
    EXPECT_EQ(FillsRunning(), c.fills);
    EXPECT_EQ(core_->GetQueryButton().IsWindowEnabled() != FALSE, !c.orders && !c.fills)
        << "the answer enables the button again";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Kind(), c.kind);
}

INSTANTIATE_TEST_SUITE_P(Kinds, QuickKinds,
                         ::testing::Values(KindCase {0, true, false, false}, KindCase {1, false, true, true},
                                           KindCase {2, true, true, false}, KindCase {16, false, true, true},
                                           // a kind the quick report does not show: kind 0's look, no query
                                           KindCase {5, false, false, false}));

TEST_F(QuickOnBroker, TheMarketFollowsTheAccountAndRewritesTheKind) {
    // Loading the accounts selects the first account of the kind's market,
    // although the stock account comes first.
    Open(11);
    VTP_ACCOUNT_INFO a {};
    ASSERT_TRUE(core_->GetCurrentAccount(&a));
    EXPECT_STREQ(a.tradeId, kFutAccount);
    EXPECT_EQ(core_->GetBuiltMarket(), REPORT_MARKET_FUTOPT);
    EXPECT_EQ(Kind(), 11);

    // A fills kind switched to the stock account keeps its grid and set.
    owner_.data.SetLayout(18);
    pane_->SendMessage(WM_COMMAND, WM_QUICKREPORT_RELAYOUT, 0);
    Select(kStockAccount);
    EXPECT_EQ(core_->GetBuiltMarket(), REPORT_MARKET_STOCK);
    EXPECT_EQ(Kind(), 16);
    EXPECT_TRUE(FillsRunning());
    EXPECT_FALSE(OrdersRunning()) << "only the grid shown is queried";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(VisibleColumns(core_->GetFillsGrid()), (std::vector<int> {6, 3, 1, 2, 5, 4, 7, 0}));
    EXPECT_EQ(core_->GetMarketCode(), 1);
}

// A notice of the other listed account waits under the bell until a click
// shows it; the report kind keeps its market part.
TEST_F(QuickOnBroker, ANoticeOfTheOtherAccountWaitsUntilTheBellIsClicked) {
    Open(0);
    VTP_ACCOUNT_INFO a {};
    ASSERT_TRUE(core_->GetCurrentAccount(&a));
    ASSERT_STREQ(a.tradeId, kStockAccount);
    HWND bell = ::GetDlgItem(pane_->GetSafeHwnd(), IDC_REPORT_NOTIFY_ICON);
    ASSERT_TRUE(bell);
    EXPECT_TRUE(::GetWindowLong(bell, GWL_STYLE) & WS_VISIBLE) << "two accounts";
    TradeNotice n {};
    std::strcpy(n.tsid, kService);
    std::strcpy(n.account, kFutAccount);
    n.accountKind = VTP_ACC_FUTOPT;
    pane_->SendMessage(WM_TRADEREPORT_NOTICE, 5, reinterpret_cast<LPARAM>(&n));
    pane_->SendMessage(WM_TRADEREPORT_NOTICE, 3, reinterpret_cast<LPARAM>(&n));
    EXPECT_EQ(core_->GetPendingAccounts().size(), 1u) << "queued once";
    EXPECT_TRUE(core_->IsIndicatorFlashing());
    EXPECT_FALSE(core_->IsQueryRunning()) << "the shown account is not queried for it";
    Picture("quick-pending-account.png");
    pane_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REPORT_NOTIFY_ICON, STN_CLICKED), 0);
    ASSERT_TRUE(core_->GetCurrentAccount(&a));
    EXPECT_STREQ(a.tradeId, kFutAccount);
    EXPECT_EQ(core_->GetBuiltMarket(), REPORT_MARKET_FUTOPT);
    EXPECT_EQ(Kind(), 0) << "the kind keeps its market part";
    EXPECT_TRUE(core_->GetPendingAccounts().empty());
    EXPECT_FALSE(core_->IsIndicatorFlashing());
    ASSERT_TRUE(Settle());

    // The stock account waits; its market button shows it and takes it off
    // the queue, the bell stops.
    TradeNotice stock = n;
    std::strcpy(stock.account, kStockAccount);
    stock.accountKind = VTP_ACC_STOCK;
    pane_->SendMessage(WM_TRADEREPORT_NOTICE, 3, reinterpret_cast<LPARAM>(&stock));
    ASSERT_EQ(core_->GetPendingAccounts().size(), 1u);
    pane_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REPORT_MARKET_STOCK, BN_CLICKED), 0);
    ASSERT_TRUE(core_->GetCurrentAccount(&a));
    EXPECT_STREQ(a.tradeId, kStockAccount);
    EXPECT_TRUE(core_->GetPendingAccounts().empty()) << "shown by its market button";
    EXPECT_FALSE(core_->IsIndicatorFlashing());
    ASSERT_TRUE(Settle());
}

TEST_F(QuickOnBroker, TheFormToggleSwapsTheColumnSetWithoutQuerying) {
    Open(16);
    const struct {
        int from, to;
        std::vector<int> columns;   // of the grid the new kind shows
        bool fillsGrid;
    } cases[] = {
        {16, 1, {6, 3, 2, 5, 4}, true},
        {1, 16, {6, 3, 1, 2, 5, 4, 7, 0}, true},
        {0, 2, {2, 3, 11, 4, 5, 6, 7, 13, 9, 16, 0, 12}, false},
        {2, 0, {2, 3, 11, 4, 5, 6, 8, 9, 10, 1, 0, 15, 12, 16, 18}, false},
        {5, 5, {2, 3, 11, 4, 5, 6, 8, 9, 10, 1, 0, 15, 12, 16, 18}, false},
    };
    for (const auto& c : cases) {
        owner_.data.SetLayout(c.from);
        pane_->SendMessage(WM_COMMAND, IDC_QUICKREPORT_FORM, 0);
        EXPECT_EQ(Kind(), c.to) << c.from;
        win32ui::PumpPendingMessages();   // the posted re-layout
        EXPECT_FALSE(core_->IsQueryRunning()) << c.from;
        CDatReportCtrl& grid = c.fillsGrid ? core_->GetFillsGrid() : core_->GetOrdersGrid();
        EXPECT_TRUE(grid.IsWindowVisible()) << c.from;
        EXPECT_EQ(VisibleColumns(grid), c.columns) << c.from;
    }
}

TEST_F(QuickOnBroker, TheServicesLogoutEmptiesTheListAndItsLoginFillsItAgain) {
    Open(0);
    const int accounts = core_->GetAccountCount();
    ASSERT_GT(accounts, 0);
    // Session notice 8: the service id and its login flag.
    char record[512] = {};
    std::strcpy(record, kService);
    pane_->SendMessage(0x46E, 8, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(core_->GetAccountCount(), 0) << "logged out: nothing listed";
    EXPECT_EQ(core_->GetAccountBox().GetCount(), 0);
    const int32_t in = 1;
    std::memcpy(record + 32, &in, sizeof in);
    pane_->SendMessage(0x46E, 8, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(core_->GetAccountCount(), accounts) << "logged in again: the accounts are back";
    // A notice of no service changes nothing.
    char empty[512] = {};
    EXPECT_FALSE(core_->OnLoginNotify(8, empty));
    EXPECT_FALSE(core_->OnLoginNotify(5, record));
    EXPECT_EQ(core_->GetAccountCount(), accounts);
}

TEST_F(QuickOnBroker, TheSecondColumnSetShowsPricesInFull) {
    COrder placed = Place("572.00", 1000);
    ASSERT_FALSE(placed.OrderNo.IsEmpty());
    ASSERT_TRUE(sim::stock::FillOrder(Broker().Store(), placed.OrderNo.str(), 1000, "572.00").Ok());
    const struct {
        int kind;
        bool fills;
        int cell;
        BOOL trim;
    } cases[] = {{0, false, 6, TRUE}, {0, false, 10, TRUE}, {2, false, 6, FALSE}, {2, false, 10, FALSE}};
    for (const auto& c : cases) {
        Open(c.kind);
        pane_->SendMessage(WM_COMMAND, IDC_REPORT_QUERY, 0);
        ASSERT_TRUE(Settle());
        CDatReportCtrl& grid = c.fills ? core_->GetFillsGrid() : core_->GetOrdersGrid();
        ASSERT_GT(grid.GetRows()->GetCount(), 0) << c.kind;
        auto* number = dynamic_cast<CQuickRecordItemNumber*>(grid.GetRows()->GetAt(0)->GetRecord()->GetItem(c.cell));
        ASSERT_NE(number, nullptr) << c.kind;
        EXPECT_EQ(number->GetTrimValue(), c.trim) << "kind " << c.kind << " cell " << c.cell;
        pane_->DestroyWindow();
        pane_.reset();
        owner_.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
}

TEST_F(QuickOnBroker, ReQueryRequestsOfOtherReportsAreTakenForTheOwnMarketOnly) {
    Open(0);
    HWND other = g_env->NewResultsWindow();
    const struct {
        HWND sender;
        int market;
        bool shown;
        bool queries;
    } cases[] = {
        {other, 1, true, true},
        {other, 2, true, false},
        {pane_->GetSafeHwnd(), 1, true, false},
        {nullptr, 0, true, true},
        {other, 1, false, false},
    };
    for (const auto& c : cases) {
        pane_->ShowWindow(c.shown ? SW_SHOW : SW_HIDE);
        pane_->SendMessage(WM_TRADEREPORT_REQUERY, reinterpret_cast<WPARAM>(c.sender), c.market);
        EXPECT_EQ(OrdersRunning(), c.queries) << c.market << " shown " << c.shown;
        pane_->ShowWindow(SW_SHOW);
        ASSERT_TRUE(Settle());
    }
    DestroyWindow(other);
}

TEST_F(QuickOnBroker, APaneOpenedBeforeTheLoginReadsTheAccountsWhenShownAgain) {
    ASSERT_TRUE(DealMgr()->Logout(kService));
    win32ui::PumpPendingMessages();
    Open(0);
    EXPECT_EQ(core_->GetAccountCount(), 0);
    HWND answers = g_env->NewResultsWindow();
    ASSERT_TRUE(g_env->LogIn(answers));
    pane_->SendMessage(WM_TRADEREPORT_REQUERY, 0, 0);
    EXPECT_EQ(core_->GetAccountCount(), 2);
    EXPECT_TRUE(OrdersRunning()) << "and queries";
    ASSERT_TRUE(Settle());
    DestroyWindow(answers);
}

TEST_F(QuickOnBroker, TheMiniTradeTabShowsTheKindItWasGiven) {
    OwnerWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 300), nullptr, 0));
    CQuickReportWnd tab;
    ASSERT_TRUE(tab.CreateContent(&host, CQuickReportWnd::kFillsTabId));
    tab.SetLayout(1);
    tab.MoveWindow(0, 0, 600, 300);
    ASSERT_NE(tab.GetPane(), nullptr);
    core_ = tab.GetPane()->GetCore().get();
    EXPECT_EQ(core_->GetModeData(), tab.GetQuickReportModeData());
    EXPECT_TRUE(core_->GetFillsGrid().IsWindowVisible());
    tab.RefreshAccounts();
    ASSERT_TRUE(Settle());
    tab.PostMessage(WM_TRADEREPORT_REQUERY, 0, 0);
    win32ui::PumpPendingMessages();
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(FillsRunning()) << "the request reaches the pane";
    EXPECT_FALSE(OrdersRunning());
    ASSERT_TRUE(Settle());
    tab.DestroyWindow();
    host.DestroyWindow();
    core_ = nullptr;
}

} // namespace
