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
#include "kit/xtpreportpaintmanager.h"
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
#include "test_framepages.h"
#include "common/frame/colorsetowner.h"
#include "common/frame/framepages.h"
#include "trade/connection/tradepageframe.h"
#include "common/paint/colorset.h"
#include "qvreport/qvreport.h"
#include "qvreport/reportcolors.h"
#include "kit/xtpcommandbars.h"
#include "win32/frame.h"
#include "scoped_responder.h"
#include "simbroker/broker.h"
#include "stock/stock_books.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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
    std::vector<UINT> heard;   // the pane's 0x605 requests and command ids
    CQuickReportModeData* GetQuickReportModeData() override { return &data; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == 0x605)
            heard.push_back(message);
        else if (message == WM_COMMAND && LOWORD(wParam) == 6206)
            heard.push_back(6206);
        return CWnd::WindowProc(message, wParam, lParam);
    }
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

// The market buttons never show, but their commands still switch: the grids
// of the market, its first account, the kind's market part rewritten, a
// quiet query; the market already built does nothing.
TEST_F(QuickOnBroker, TheHiddenMarketButtonsCommandsStillSwitchTheMarket) {
    Open(2);
    ASSERT_EQ(core_->GetBuiltMarket(), REPORT_MARKET_STOCK);
    pane_->SendMessage(WM_COMMAND, IDC_REPORT_MARKET_STOCK, 0);
    EXPECT_FALSE(core_->IsQueryRunning()) << "the market shown already";
    pane_->SendMessage(WM_COMMAND, IDC_REPORT_MARKET_FUTOPT, 0);
    EXPECT_EQ(core_->GetBuiltMarket(), REPORT_MARKET_FUTOPT);
    EXPECT_EQ(Kind(), 15) << "orders, second set, futures and options";
    VTP_ACCOUNT_INFO a {};
    ASSERT_TRUE(core_->GetCurrentAccount(&a));
    EXPECT_STREQ(a.tradeId, kFutAccount);
    EXPECT_EQ(core_->GetMarketButton(REPORT_MARKET_FUTOPT).GetCheck(), BST_CHECKED);
    EXPECT_EQ(core_->GetMarketButton(REPORT_MARKET_STOCK).GetCheck(), BST_UNCHECKED);
    EXPECT_TRUE(OrdersRunning());
    EXPECT_TRUE(FillsRunning()) << "the second-set orders kind queries the fills too";
    for (int m = 0; m < 3; ++m)
        EXPECT_FALSE(core_->GetMarketButton(m).IsWindowVisible()) << m;
    ASSERT_TRUE(Settle());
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

// The check menu drops from its drawn button and runs the command chosen;
// a new layout forgets the check-all state, so the next click on the check
// column's header checks every row.
TEST_F(QuickOnBroker, TheCheckMenuChecksTheRowsAndANewLayoutStartsTheHeaderClickAfresh) {
    COrder first = Place("566.00", 1000);
    COrder second = Place("565.00", 1000);
    ASSERT_FALSE(second.OrderNo.IsEmpty());
    Open(0);
    pane_->SendMessage(WM_COMMAND, IDC_REPORT_QUERY, 0);
    ASSERT_TRUE(Settle());
    CTradeReportController* orders = core_->GetOrdersController();
    const int rows[] = {RowOf(first.OrderNo), RowOf(second.OrderNo)};
    ASSERT_GE(rows[0], 0);
    ASSERT_GE(rows[1], 0);
    EXPECT_TRUE(::GetWindowLong(core_->GetCheckMenuButton().GetSafeHwnd(), GWL_STYLE) & BS_OWNERDRAW)
        << "the button draws its menu glyph";
    EXPECT_EQ(core_->GetCheckMenuButton().GetMenu().GetMenuItemCount(), 4);
    auto choose = [this](UINT id) {
        xtpkit::SetPopupBarResponder([id](CXTPPopupBar*) { return static_cast<int>(id); });
        pane_->SendMessage(WM_COMMAND, IDC_REPORT_CHECK_MENU, 0);
        xtpkit::SetPopupBarResponder(nullptr);
    };
    choose(ID_REPORT_CHECK_ALL);
    for (int row : rows)
        EXPECT_TRUE(orders->IsRowChecked(row)) << row;
    choose(ID_REPORT_CHECK_SELL);   // the buy orders lose their checks
    for (int row : rows)
        EXPECT_FALSE(orders->IsRowChecked(row)) << row;
    Picture("quick-report-check-menu.png");

    // Kind 0 to 2 and back: each is a new layout.
    for (int i = 0; i < 2; ++i) {
        pane_->SendMessage(WM_COMMAND, IDC_QUICKREPORT_FORM, 0);
        win32ui::PumpPendingMessages();
    }
    ASSERT_EQ(Kind(), 0);
    CXTPReportColumn* check = core_->GetOrdersGrid().GetColumns()->Find(orders->GetCheckColumn());
    ASSERT_NE(check, nullptr);
    XTP_NM_REPORTRECORDITEM click {};
    click.hdr.hwndFrom = core_->GetOrdersGrid().GetSafeHwnd();
    click.hdr.idFrom = IDC_REPORT_ORDERS;
    click.hdr.code = NM_CLICK;
    click.pColumn = check;
    pane_->SendMessage(WM_NOTIFY, IDC_REPORT_ORDERS, reinterpret_cast<LPARAM>(&click));
    for (int row : rows)
        EXPECT_TRUE(orders->IsRowChecked(row)) << "the header click after the new layout checks " << row;
    ASSERT_TRUE(Settle());
}

// A click in an order's check cell ticks that order in the quick report too,
// and the next click clears it.
TEST_F(QuickOnBroker, AClickInAnOrdersCheckCellTicksIt) {
    COrder first = Place("564.00", 1000);
    COrder second = Place("563.00", 1000);
    ASSERT_FALSE(second.OrderNo.IsEmpty());
    Open(0);
    pane_->SendMessage(WM_COMMAND, IDC_REPORT_QUERY, 0);
    ASSERT_TRUE(Settle());
    CTradeReportController* orders = core_->GetOrdersController();
    CDatReportCtrl& grid = core_->GetOrdersGrid();
    CXTPReportColumn* check = grid.GetColumns()->Find(orders->GetCheckColumn());
    ASSERT_TRUE(check && check->IsVisible());
    auto click = [&](int row) {
        grid.RedrawControl();
        grid.UpdateWindow();
        const CPoint pt = grid.GetCellRect(grid.GetRows()->GetAt(row), check).CenterPoint();
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        win32ui::PumpPendingMessages();
    };
    const int row = RowOf(second.OrderNo);
    ASSERT_GE(row, 0);
    click(row);
    EXPECT_TRUE(orders->IsRowChecked(row));
    EXPECT_FALSE(orders->IsRowChecked(RowOf(first.OrderNo))) << "only the clicked order";
    click(row);
    EXPECT_FALSE(orders->IsRowChecked(row));
}

// An order that a later answer brings is flagged: drawn white on dark blue
// until its timer lets it go.
TEST_F(QuickOnBroker, ANewRowIsDrawnWhiteOnDarkBlueUntilItsTimer) {
    Place("562.00", 1000);
    Open(0);
    pane_->SendMessage(WM_COMMAND, IDC_REPORT_QUERY, 0);
    ASSERT_TRUE(Settle());
    COrder added = Place("561.00", 1000);
    ASSERT_FALSE(added.OrderNo.IsEmpty());
    pane_->SendMessage(WM_TRADEREPORT_REQUERY, 0, 0);
    ASSERT_TRUE(Settle());
    const int row = RowOf(added.OrderNo);
    ASSERT_GE(row, 0);
    CDatReportCtrl& grid = core_->GetOrdersGrid();
    auto look = [&grid](int i) {
        XTP_REPORTRECORDITEM_METRICS m;
        XTP_REPORTRECORDITEM_DRAWARGS args;
        args.pControl = &grid;
        args.pRow = grid.GetRows()->GetAt(i);
        args.pColumn = grid.GetColumns()->Find(5);
        args.pItem = args.pRow && args.pRow->GetRecord() ? args.pRow->GetRecord()->GetItem(5) : nullptr;
        if (args.pRow)
            args.pRow->GetItemMetrics(&args, &m);
        return m;
    };
    const COLORREF navy = RGB(0x0A, 0x24, 0x6A);
    EXPECT_EQ(look(row).clrBackground, navy);
    EXPECT_EQ(look(row).clrForeground, RGB(0xFF, 0xFF, 0xFF));
    EXPECT_NE(look(row == 0 ? 1 : 0).clrBackground, navy) << "listed before";
    Picture("quick-report-new-row.png");
    pane_->SendMessage(WM_TIMER, REPORT_TIMER_ORDERS_FLAGS, 0);
    EXPECT_NE(look(row).clrBackground, navy) << "let go";
}

// A notice listing orders by their ids merges each order the broker gives
// and shows it at once, the grid scrolled back to its first row after it is
// repopulated; one the broker cannot give makes the list be asked again,
// the merged ones shown meanwhile.
TEST_F(QuickOnBroker, ListedOrdersAreShownAsEachIsMergedFromTheTop) {
    for (const char* price : {"552.00", "553.00", "554.00", "555.00"})
        ASSERT_FALSE(Place(price, 1000).OrderNo.IsEmpty());
    Open(0);
    pane_->SendMessage(WM_COMMAND, IDC_REPORT_QUERY, 0);
    ASSERT_TRUE(Settle());
    CTradeReportController* orders = core_->GetOrdersController();
    CDatReportCtrl& grid = core_->GetOrdersGrid();
    auto notice = [](std::initializer_list<const char*> ids) {
        TradeNotice n {};
        std::strcpy(n.tsid, kService);
        std::strcpy(n.account, kStockAccount);
        n.accountKind = VTP_ACC_STOCK;
        n.value = static_cast<int>(ids.size());
        int i = 0;
        for (const char* id : ids)
            n.SetListed(i++, 0, id);
        return n;
    };

    // Scrolled down, the grid shows its top again with the new order first.
    pane_->MoveWindow(0, 0, 900, 110);
    const int listed = orders->GetRowCount();
    grid.SetTopRow(1);
    ASSERT_EQ(grid.GetTopRowIndex(), 1) << "a pane low enough to scroll";
    COrder added = Place("556.00", 1000);
    ASSERT_FALSE(added.OID.IsEmpty());
    const TradeNotice one = notice({added.OID.GetString()});
    EXPECT_TRUE(orders->AddOrders(&one));
    EXPECT_FALSE(orders->IsQueryRunning()) << "merged, not queried";
    EXPECT_EQ(orders->GetRowCount(), listed + 1);
    EXPECT_EQ(grid.GetRows()->GetCount(), listed + 1);
    EXPECT_EQ(RowOf(added.OrderNo), 0);
    EXPECT_EQ(grid.GetTopRowIndex(), 0);

    // One order the broker gives and one it does not know.
    COrder more = Place("557.00", 1000);
    ASSERT_FALSE(more.OID.IsEmpty());
    const TradeNotice two = notice({more.OID.GetString(), "Z-NO-SUCH-ID"});
    EXPECT_TRUE(orders->AddOrders(&two));
    EXPECT_TRUE(orders->IsQueryRunning()) << "the list is asked again for the one not read";
    EXPECT_EQ(orders->GetRowCount(), listed + 2);
    EXPECT_EQ(grid.GetRows()->GetCount(), listed + 2) << "the merged order is shown meanwhile";
    EXPECT_EQ(RowOf(more.OrderNo), 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(orders->GetRowCount(), listed + 2);
    pane_->MoveWindow(0, 0, 900, 360);
}

// Reading the accounts again queries quietly and flags only the rows that
// came since: the rows already seen are not flagged again.
TEST_F(QuickOnBroker, ReadingTheAccountsAgainFlagsOnlyTheNewRows) {
    Place("562.00", 1000);
    Open(0);
    pane_->SendMessage(WM_TIMER, REPORT_TIMER_ORDERS_FLAGS, 0);
    COrder added = Place("561.00", 1000);
    ASSERT_FALSE(added.OrderNo.IsEmpty());
    pane_->RefreshAccounts();
    ASSERT_TRUE(Settle());
    const int row = RowOf(added.OrderNo);
    ASSERT_GE(row, 0);
    CTradeReportController* orders = core_->GetOrdersController();
    ASSERT_GE(orders->GetRowCount(), 2);
    for (int i = 0; i < orders->GetRowCount(); ++i)
        EXPECT_EQ(core_->IsRowFlagged(REPORT_GRID_ORDERS, i), i == row) << i;
}

// What an action does before anything is sent: an action that sends nothing
// stops quietly, an unknown id is refused, and the action button of a fills
// kind collects no checked order and says so.
TEST_F(QuickOnBroker, ActionsThatSendNothingStopBeforeTheBroker) {
    COrder working = Place("560.00", 1000);
    ASSERT_FALSE(working.OrderNo.IsEmpty());
    Open(0);
    pane_->SendMessage(WM_COMMAND, IDC_REPORT_QUERY, 0);
    ASSERT_TRUE(Settle());
    const int row = RowOf(working.OrderNo);
    ASSERT_GE(row, 0);
    const size_t booked = sim::stock::Orders(Broker().Store(), {kStockAccount}).size();
    boxTexts_.clear();
    const struct {
        int action;
        int status;
    } cases[] = {{6904, REPORT_ACTION_NOT_SENT}, {6909, REPORT_ACTION_NOT_SENT}, {6999, REPORT_ACTION_INVALID}};
    for (const auto& c : cases)
        EXPECT_EQ(core_->RunAction(c.action, row), c.status) << c.action;
    EXPECT_TRUE(boxTexts_.empty());
    EXPECT_FALSE(core_->IsQueryRunning());

    owner_.data.SetLayout(1);
    pane_->SendMessage(WM_COMMAND, WM_QUICKREPORT_RELAYOUT, 0);
    pane_->SendMessage(WM_COMMAND, IDC_REPORT_CANCEL_CHECKED, 0);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], CStrUtil::LoadResourceString(37462).str());
    EXPECT_EQ(sim::stock::Orders(Broker().Store(), {kStockAccount}).size(), booked);
    EXPECT_TRUE(Book(working.OrderNo).Open()) << "nothing was sent";
}

// A click on a row's action cell runs the row's own commands only, and
// only while the kind shows the orders; the notification's answer is left.
TEST_F(QuickOnBroker, ARowsCellRunsOnlyTheRowsOwnCommands) {
    COrder working = Place("561.00", 1000);
    ASSERT_FALSE(working.OrderNo.IsEmpty());
    Open(0);
    pane_->SendMessage(WM_COMMAND, IDC_REPORT_QUERY, 0);
    ASSERT_TRUE(Settle());
    const int row = RowOf(working.OrderNo);
    ASSERT_GE(row, 0);
    boxTexts_.clear();
    for (int command : {6906, 6904, 6952, 6999})
        EXPECT_EQ(core_->RunRowCommand(command, row), REPORT_ACTION_NOT_SENT) << command;
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(boxTexts_.empty());
    EXPECT_TRUE(Book(working.OrderNo).Open()) << "no other command sends";

    // The cancel button of the row's action cell, clicked as the grid tells it.
    CTradeReportController* orders = core_->GetOrdersController();
    auto value = orders->GetRowValue(row);
    ASSERT_TRUE(value);
    const int column = orders->GetActionColumn();
    int button = -1;
    for (int i = 0; i < 4 && button < 0; ++i) {
        CActionArg entry;
        if (orders->GetActionState(column, i, &entry, *value) == 1 && entry.nActionID == REPORT_ACT_CANCEL)
            button = i;
    }
    ASSERT_GE(button, 0);
    CXTPReportRow* gridRow = core_->GetOrdersGrid().GetRows()->GetAt(row);
    CXTPReportColumn* gridColumn = core_->GetOrdersGrid().GetColumns()->Find(column);
    ASSERT_TRUE(gridRow && gridColumn);
    auto click = [&](int kind) {
        owner_.data.SetLayout(kind);
        DAT_NM_REPORTACTION nm {};
        nm.item.hdr.hwndFrom = core_->GetOrdersGrid().GetSafeHwnd();
        nm.item.hdr.idFrom = IDC_REPORT_ORDERS;
        nm.item.hdr.code = DAT_NM_ACTIONCLICK;
        nm.item.pRow = gridRow;
        nm.item.pColumn = gridColumn;
        nm.nActionIndex = button;
        nm.nActionID = REPORT_ACT_CANCEL;
        LRESULT answer = 7;
        EXPECT_TRUE(core_->OnNotify(&nm.item.hdr, &answer));
        EXPECT_EQ(answer, 7) << "the answer is left as it is";
    };
    click(1);   // the fills kind: the orders' cells are not asked
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Book(working.OrderNo).Open());
    click(0);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Book(working.OrderNo).Open()) << "the cancel was sent from the cell";
}

// A new layout keeps the tool row as the accounts allow: without accounts
// the bell stays hidden, and the market buttons never show.
TEST_F(QuickOnBroker, ANewLayoutWithoutAccountsKeepsTheBellHidden) {
    Open(0);
    char record[512] = {};
    std::strcpy(record, kService);
    pane_->SendMessage(0x46E, 8, reinterpret_cast<LPARAM>(record));   // logged out
    ASSERT_EQ(core_->GetAccountCount(), 0);
    HWND bell = ::GetDlgItem(pane_->GetSafeHwnd(), IDC_REPORT_NOTIFY_ICON);
    ASSERT_TRUE(bell);
    EXPECT_FALSE(::GetWindowLong(bell, GWL_STYLE) & WS_VISIBLE);
    pane_->SendMessage(WM_COMMAND, IDC_QUICKREPORT_FORM, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Kind(), 2);
    EXPECT_FALSE(::GetWindowLong(bell, GWL_STYLE) & WS_VISIBLE) << "no account waits with none listed";
    for (int m = 0; m < 3; ++m)
        EXPECT_FALSE(core_->GetMarketButton(m).IsWindowVisible()) << m;
    Picture("quick-report-no-accounts.png");
}

// The grids' questions: the record index of a shown row (0x566; row 0 asks
// nothing) and the sort column of the kind's grid (0x698; -1 for a kind the
// report does not show).
TEST_F(QuickOnBroker, TheGridsQuestionsAreAnsweredByTheKindsController) {
    Place("564.00", 1000);
    Place("563.00", 1000);
    Open(0);
    pane_->SendMessage(WM_COMMAND, IDC_REPORT_QUERY, 0);
    ASSERT_TRUE(Settle());
    ASSERT_GE(core_->GetOrdersController()->GetRowCount(), 2);
    EXPECT_EQ(pane_->SendMessage(WM_DATREPORT_COMMAND, 0, 0), 0);
    EXPECT_EQ(pane_->SendMessage(WM_DATREPORT_COMMAND, 1, 0), core_->GetOrdersController()->GetRecordIndex(1));
    EXPECT_NE(pane_->SendMessage(WM_QUICKREPORT_SORTCOLUMN, 3, 1), -1);
    EXPECT_EQ(core_->GetOrdersController()->GetSortColumn(), 3);
    owner_.data.SetLayout(5);
    EXPECT_EQ(pane_->SendMessage(WM_QUICKREPORT_SORTCOLUMN, 4, 1), -1);
    EXPECT_EQ(core_->GetOrdersController()->GetSortColumn(), 3) << "kind 5 routes nothing";
}

// A main frame of test: its active child frame's number, and the report's settings.
class ScreenFrame : public CTestFramePages, public IQuickReportOwner {
public:
    int screen = 0;
    CQuickReportModeData data;
    CQuickReportModeData* GetQuickReportModeData() override { return &data; }
    int GetCurrentScreen() const override { return screen; }
};

// Another report's re-query request for the pane's market is left while the
// main frame's active child frame is numbered above 3 (not a page screen).
TEST_F(QuickOnBroker, ReQueryRequestsWaitWhileTheActiveChildFrameIsNoPageScreen) {
    // A frame window deletes itself when it is destroyed.
    auto* made = new ScreenFrame;
    ScreenFrame& frame = *made;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                               CRect(0, 0, 900, 360), nullptr, 0));
    pane_ = std::make_unique<CQuickReportPane>(nullptr);
    ASSERT_TRUE(pane_->Create(&frame));
    pane_->MoveWindow(0, 0, 900, 360);
    pane_->ShowWindow(SW_SHOW);
    core_ = pane_->GetCore().get();
    pane_->RefreshAccounts();
    ASSERT_TRUE(Settle());
    HWND other = g_env->NewResultsWindow();
    const struct {
        int screen;
        HWND sender;
        int market;
        bool queries;
    } cases[] = {{4, other, 1, false}, {3, other, 1, true}, {-1, other, 1, true}, {4, nullptr, 0, true}};
    for (const auto& c : cases) {
        frame.screen = c.screen;
        pane_->SendMessage(WM_TRADEREPORT_REQUERY, reinterpret_cast<WPARAM>(c.sender), c.market);
        EXPECT_EQ(OrdersRunning(), c.queries) << "screen " << c.screen << " market " << c.market;
        ASSERT_TRUE(Settle());
    }
    DestroyWindow(other);
    pane_->DestroyWindow();
    pane_.reset();
    frame.DestroyWindow();
}

// A main frame of test that also keeps its trade page's addresses.
class TradeScreenFrame : public ScreenFrame, public ITradePageFrame {
public:
    std::vector<std::string> opened;
    CWnd* GetTradeView() const override { return nullptr; }
    void SetTradeView(CWnd*) override {}
    CXTPToolBar* GetGroupBar() const override { return nullptr; }
    BOOL BuildGroupBar() override { return FALSE; }
    BOOL OpenTradeViewAddress(const CString& text) override {
        opened.push_back(text.str());
        return TRUE;
    }
    void SetTradeViewValue(LPCSTR, int) override {}
    BOOL GetTradeViewValue(LPCSTR, int&) const override { return FALSE; }
};

// A sent order's "Q:..." text goes to the main frame the pane sits in (the
// quick report has no frame of its own), and the action reports it told it.
TEST_F(QuickOnBroker, ASentOrdersTextGoesToTheMainFrameOfThePane) {
    COrder working = Place("562.00", 1000);
    ASSERT_FALSE(working.OrderNo.IsEmpty());
    // A frame window deletes itself when it is destroyed.
    auto* made = new TradeScreenFrame;
    TradeScreenFrame& frame = *made;
    frame.data.SetLayout(0);
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                               CRect(0, 0, 900, 360), nullptr, 0));
    pane_ = std::make_unique<CQuickReportPane>(nullptr);
    ASSERT_TRUE(pane_->Create(&frame));
    pane_->MoveWindow(0, 0, 900, 360);
    pane_->ShowWindow(SW_SHOW);
    core_ = pane_->GetCore().get();
    pane_->RefreshAccounts();
    ASSERT_TRUE(Settle());
    const int row = RowOf(working.OrderNo);
    ASSERT_GE(row, 0);
    auto v = core_->GetOrdersController()->GetRowValue(row);
    ASSERT_TRUE(v);
    const COrder shown = *v->order;
    EXPECT_EQ(core_->RunAction(REPORT_ACT_CANCEL, row), REPORT_ACTION_SENT);
    ASSERT_TRUE(Settle());
    CString expected;
    expected.Format("Q:%s:%d:%d:%s:%d", shown.TSID.GetString(), shown.DealType, shown.TT, shown.Account.GetString(),
                    shown.OrderFlags);
    EXPECT_EQ(frame.opened, (std::vector<std::string> {expected.str()}));
    EXPECT_FALSE(Book(working.OrderNo).Open()) << "the broker booked the cancel";
    pane_->DestroyWindow();
    pane_.reset();
    frame.DestroyWindow();
}

// The kind the deal manager is given for each action of the pipeline.
TEST(QuickReportOrderKinds, EachActionSendsItsOwnKind) {
    const struct {
        int action;
        size_t count;
        int kind;
    } cases[] = {{REPORT_ACT_CANCEL, 2, AUTH_CANCEL},
                 {REPORT_ACT_CHANGE_VOL, 1, AUTH_CHANGE_VOL},
                 {REPORT_ACT_CHANGE_PRICE, 1, AUTH_CHANGE_PRICE},
                 {6904, 1, AUTH_NEW},
                 {6906, 1, AUTH_CANCEL_ONE},
                 {6906, 3, AUTH_CANCEL},
                 {6909, 1, 3},
                 {REPORT_ACT_CANCEL_PREORDER, 1, AUTH_CANCEL_PREORDER},
                 {6952, 1, 6952}};
    for (const auto& c : cases)
        EXPECT_EQ(CQuickReportCore::SendOrderKind(c.action, c.count), c.kind) << c.action << " on " << c.count;
}

// Keys in the pane go to its parent first: F5 asks for a query, Alt+F10 for
// the zoom (and goes no further); Enter and Escape leave the pane open.
TEST_F(QuickOnBroker, KeysGoToTheParentAndEnterOrEscapeKeepThePane) {
    Open(0);
    auto key = [this](UINT message, WPARAM vk) {
        MSG msg {};
        msg.hwnd = core_->GetAccountBox().GetSafeHwnd();
        msg.message = message;
        msg.wParam = vk;
        return pane_->PreTranslateMessage(&msg);
    };
    owner_.heard.clear();
    key(WM_KEYDOWN, VK_F5);
    EXPECT_EQ(owner_.heard, (std::vector<UINT> {0x605}));
    owner_.heard.clear();
    EXPECT_TRUE(key(WM_SYSKEYDOWN, VK_F10)) << "consumed";
    EXPECT_EQ(owner_.heard, (std::vector<UINT> {6206}));
    for (WPARAM vk : {VK_RETURN, VK_ESCAPE}) {
        key(WM_KEYDOWN, vk);
        pane_->SendMessage(WM_COMMAND, vk == VK_RETURN ? IDOK : IDCANCEL, 0);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(::IsWindow(pane_->GetSafeHwnd())) << vk;
        EXPECT_TRUE(pane_->IsWindowVisible()) << vk;
    }
    // 0x605 in the pane presses its query button.
    pane_->SendMessage(0x605, 0, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(OrdersRunning());
    ASSERT_TRUE(Settle());
}

// The mini trade's fills tab: stock fills (kind 1), the form toggle gives
// kind 16; a zero height leaves the pane its size.
// A mini trade content that holds a colour scheme.
class SchemeHost : public OwnerWnd, public IColorSetOwner {
public:
    CColorSet scheme;
    CColorSet* GetColorSet() override { return &scheme; }
};

TEST_F(QuickOnBroker, TheMiniTradeFillsTabTogglesToTheSecondSetAndKeepsItsSizeAtZeroHeight) {
    SchemeHost host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 300), nullptr, 0));
    CQuickReportWnd tab;
    ASSERT_TRUE(tab.CreateContent(&host, CQuickReportWnd::kFillsTabId));
    tab.SetLayout(1);
    tab.MoveWindow(0, 0, 600, 300);
    ASSERT_NE(tab.GetPane(), nullptr);
    core_ = tab.GetPane()->GetCore().get();
    tab.RefreshAccounts();
    ASSERT_TRUE(Settle());
    tab.GetPane()->SendMessage(WM_COMMAND, IDC_QUICKREPORT_FORM, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(tab.GetQuickReportModeData()->GetLayout(), 16);
    EXPECT_FALSE(core_->IsQueryRunning()) << "the toggle queries nothing";
    EXPECT_TRUE(core_->GetFillsGrid().IsWindowVisible());
    tab.MoveWindow(0, 0, 600, 0);
    CRect rc;
    tab.GetPane()->GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), 600);
    EXPECT_EQ(rc.Height(), 300);
    // The tab's report colours are those of its scheme, while it lives.
    const QvReportColors* colours = GetQvColorSet(tab.GetSafeHwnd());
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->background, host.scheme.GetColor(CLR_BACKGROUND));
    const HWND gone = tab.GetSafeHwnd();
    tab.DestroyWindow();
    EXPECT_EQ(GetQvColorSet(gone), nullptr);
    host.DestroyWindow();
    core_ = nullptr;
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
