// The trade report window on the simulated broker (the real libtshld.so
// through the trade-service proxy): a 3-lot limit buy is listed by the query
// button, a fill of one lot shows in both grids, the order is cut through the
// change dialog and cancelled from its row, and after each step the grids
// and the broker's book agree, each order sent once. An action while a send
// waits is refused; a cancel whose answer is lost still shows what the broker
// booked.
#include "trade/reports/tradereportdlg.h"
#include "trade/reports/quickreportmodedata.h"
#include "trade/reports/quickreportcontrollers.h"

#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvlog/qvlogfile.h"
#include "qvlog/qvlogmgr.h"
#include "qvreport/qvreport.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/ordermodify.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "broker_env.h"
#include "scoped_responder.h"
#include "simbroker/broker.h"
#include "app/managers/qvcmgr.h"
#include "app/framemgr/framemgr.h"
#include "trade/connection/tradesvcconfig.h"
#include "win32/app.h"
#include "info/usersettings.h"
#include "stock/stock_books.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kService = sorvik::test::kTradeService;
const char* kStockAccount = "9800051";
const char* kFutAccount = "F900051";

sorvik::test::BrokerEnv* g_env = sorvik::test::AddBrokerEnv(sorvik::test::BrokerEnv::Options{
    .login = "D223456785",
    .password = "reports-Pw-5521",
    .customer = "林回報",
    .accounts = {{kStockAccount, "S"}, {kFutAccount, "F"}},
});
sim::SimBroker& Broker() { return g_env->Broker(); }

std::vector<sim::stock::Order> Books() { return sim::stock::Orders(Broker().Store(), {kStockAccount}); }
sim::stock::Order Book(const CString& orderNo) {
    for (const auto& o : Books())
        if (o.orderNo == orderNo.str())
            return o;
    return {};
}

VTPrice P(const char* text) {
    VTPrice p;
    EXPECT_TRUE(VTPrice::FromText(text, &p));
    return p;
}

// A new order placed as the order entry places it.
COrder Place(const char* price, std::int64_t shares) {
    COrder o;
    o.TSID = kService;
    o.Account = kStockAccount;
    o.ID = "2330";
    o.BS = VT_BS_BUY;
    o.Vol = shares;
    o.Price = P(price);
    return g_env->PlaceNew(o);
}

class ReportOnBroker : public ::testing::Test {
protected:
    void SetUp() override {
        boxes_.Install(qvSetMessageResponder, sorvik::test::AnswerDefault(&boxTexts_));
        sorvik::res::InstallResourceLoaders();   // the windows' pictures, as in the program
        GetQvcMgr();   // the program's registry, which owns the session settings
        mode_.SetLayout(2);
        ASSERT_TRUE(dlg_.Create(nullptr, CRect(0, 0, 1200, 520)));
        core_ = dlg_.GetCore().get();
        core_->ReloadAccounts(kService, TRUE);
        ASSERT_TRUE(Settle());
    }
    void TearDown() override {
        dlg_.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // Waits until the queries and the answers of actions are in.
    bool Settle() {
        return win32ui::PumpMessagesUntil(
            [this] { return !core_->IsQueryRunning() && core_->GetWaitingAnswers() == 0 && NoPosted(); }, 20000);
    }
    bool NoPosted() {
        win32ui::PumpPendingMessages();
        return !core_->IsQueryRunning();
    }
    int RowOf(const CString& orderNo) {
        CTradeReportController* c = core_->GetOrdersController();
        for (int i = 0; i < c->GetRowCount(); ++i)
            if (auto v = c->GetRowValue(i); v && v->order->OrderNo == orderNo)
                return i;
        return -1;
    }
    std::string Cell(CTradeReportController* c, int row, int column) {
        auto v = c->GetRowValue(row);
        return v ? std::string(c->GetCellText(v->order.get(), column, v->code).GetString()) : std::string("?");
    }
    // The colour the state cell of an orders row is painted in.
    COLORREF StateColor(CTradeReportController* c, int row) {
        Cell(c, row, 11);
        CXTPReportRow* r = c->GetGrid()->GetRows()->GetAt(row);
        CXTPReportRecordItem* item = r && r->GetRecord() ? r->GetRecord()->GetItem(11) : nullptr;
        return item ? item->GetTextColor() : RGB(1, 1, 1);
    }
    void Query() {
        core_->OnCommand(IDC_REPORT_QUERY, BN_CLICKED);
        ASSERT_TRUE(Settle());
    }

    CTradeReportModeData mode_;
    CTradeReportDlg dlg_ {&mode_};
    CTradeReportCore* core_ = nullptr;
    std::vector<std::string> boxTexts_;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes_;
};

TEST_F(ReportOnBroker, OrderListedFilledChangedAndCancelled) {
    EXPECT_EQ(core_->GetAccountCount(), 2);
    EXPECT_TRUE(core_->IsMarketButtonShown(REPORT_MARKET_STOCK)) << "accounts of two markets";
    EXPECT_TRUE(core_->IsMarketButtonShown(REPORT_MARKET_FUTOPT));
    EXPECT_FALSE(core_->IsMarketButtonShown(REPORT_MARKET_OVERSEAS));
    const size_t booksBefore = Books().size();
    COrder placed = Place("581.00", 3000);
    ASSERT_FALSE(placed.OrderNo.IsEmpty());

    Query();
    CTradeReportController* orders = core_->GetOrdersController();
    int row = RowOf(placed.OrderNo);
    ASSERT_GE(row, 0) << "the query button lists the new order";
    EXPECT_EQ(Cell(orders, row, 7), "3張");
    EXPECT_EQ(Cell(orders, row, 6), "581.00");
    EXPECT_EQ(Cell(orders, row, 9), "0張");
    // An order the broker took has no message: its state is no link and
    // is painted black, not red.
    EXPECT_FALSE(orders->IsLinkCell(11, row));
    EXPECT_FALSE(Cell(orders, row, 11).empty());
    EXPECT_EQ(StateColor(orders, row), 0u);

    ASSERT_TRUE(sim::stock::FillOrder(Broker().Store(), placed.OrderNo.str(), 1000, "581.00").Ok());
    Query();
    row = RowOf(placed.OrderNo);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(orders, row, 9), "1張") << "the fill shows in the order's row";
    CTradeReportController* fills = core_->GetFillsController();
    ASSERT_EQ(fills->GetRowCount(), 1) << "and in the fills grid";
    EXPECT_EQ(Cell(fills, 0, 5), "1張");
    EXPECT_EQ(Cell(fills, 0, 4), "581.00");

    // Cut to one lot through the change dialog.
    win32ui::SetDialogResponder([](const win32ui::DialogEvent& ev) {
        ::SetDlgItemText(ev.hDlg, IDC_VTMOD_NEW, "1");
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    EXPECT_EQ(core_->RunAction(REPORT_ACT_CHANGE_VOL, row), REPORT_ACTION_SENT_NO_FRAME);
    win32ui::SetDialogResponder(nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Book(placed.OrderNo).qCurrent, 1000 + 1000) << "one lot filled, one lot left working";
    row = RowOf(placed.OrderNo);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(orders, row, 8), "2張");

    // Cancel from the row; a second action while the first waits is refused.
    boxTexts_.clear();
    EXPECT_EQ(core_->RunAction(REPORT_ACT_CANCEL, row), REPORT_ACTION_SENT_NO_FRAME);
    EXPECT_EQ(core_->RunAction(REPORT_ACT_CANCEL, row), REPORT_ACTION_BUSY);
    ASSERT_EQ(boxTexts_.size(), 1u);
    ASSERT_TRUE(Settle());
    const sim::stock::Order book = Book(placed.OrderNo);
    EXPECT_FALSE(book.Open());
    EXPECT_EQ(book.qMatched, 1000);
    row = RowOf(placed.OrderNo);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(orders, row, 8), "1張") << "what is left is the filled lot";
    EXPECT_EQ(Books().size(), booksBefore + 1) << "the order was booked once";
}

// A notice of the trade connection for the report's stock account.
TradeNotice NoticeFor(const COrder& order, int fillFlag) {
    TradeNotice n {};
    std::strcpy(n.tsid, kService);
    std::strcpy(n.account, kStockAccount);
    n.accountKind = VTP_ACC_STOCK;
    std::strncpy(n.orderNo, order.OrderNo.GetString(), sizeof n.orderNo - 1);
    std::strncpy(n.oid, order.OID.GetString(), sizeof n.oid - 1);
    n.fillFlag = fillFlag;
    return n;
}

TEST_F(ReportOnBroker, NoticesMergeTheirOrdersAndFillsWithoutQueryingTheLists) {
    dlg_.ShowWindow(SW_SHOW);   // a hidden report drops its notices
    COrder first = Place("582.00", 3000);
    COrder second = Place("583.00", 2000);
    ASSERT_FALSE(first.OrderNo.IsEmpty());
    Query();
    CTradeReportController* orders = core_->GetOrdersController();
    CTradeReportController* fills = core_->GetFillsController();
    // Sorted by price, the second order checked.
    orders->SetSortColumn(6, TRUE);
    orders->Sort(-1);
    ASSERT_TRUE(orders->ToggleRowCheck(RowOf(second.OrderNo)));
    const int fillRows = fills->GetRowCount();
    const int orderRows = orders->GetRowCount();
    auto send = [this](int kind, const TradeNotice& n) {
        ::SendMessage(dlg_.GetSafeHwnd(), WM_TRADEREPORT_NOTICE, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&n));
    };

    // One lot of the first order fills; the notice names the order.
    ASSERT_TRUE(sim::stock::FillOrder(Broker().Store(), first.OrderNo.str(), 1000, "582.00").Ok());
    send(TRADE_NOTICE_ONE_ORDER, NoticeFor(first, 1));
    EXPECT_FALSE(core_->IsQueryRunning()) << "merged, not queried";
    int row = RowOf(first.OrderNo);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(orders, row, 9), "1張") << "the order's row shows the fill at once";
    EXPECT_EQ(orders->GetRowCount(), orderRows);
    ASSERT_EQ(fills->GetRowCount(), fillRows + 1) << "and the fills grid its fill";
    EXPECT_EQ(Cell(fills, 0, 5), "1張");
    EXPECT_EQ(Cell(fills, 0, 4), "582.00");
    EXPECT_EQ(core_->GetNewRowsMark(REPORT_GRID_FILLS), fills->GetLastStamp()) << "the new fill is flagged";
    EXPECT_TRUE(orders->IsRowChecked(RowOf(second.OrderNo))) << "the other rows keep their checks";
    // Scrolled down, a merged grid shows its top rows again.
    dlg_.MoveWindow(0, 0, 1200, 110);
    core_->GetOrdersGrid().SetTopRow(1);
    ASSERT_EQ(core_->GetOrdersGrid().GetTopRowIndex(), 1) << "a window low enough to scroll";
    send(TRADE_NOTICE_ONE_ORDER, NoticeFor(first, 1));
    EXPECT_EQ(fills->GetRowCount(), fillRows + 1) << "a fill is listed once";
    EXPECT_EQ(core_->GetOrdersGrid().GetTopRowIndex(), 0);
    dlg_.MoveWindow(0, 0, 1200, 520);

    // An order entered elsewhere comes by a several-order notice of its id.
    COrder third = Place("584.00", 1000);
    ASSERT_FALSE(third.OID.IsEmpty());
    TradeNotice several = NoticeFor(third, 0);
    several.value = 1;
    several.SetListed(0, 0, third.OID.GetString());
    send(TRADE_NOTICE_ORDERS, several);
    EXPECT_FALSE(core_->IsQueryRunning());
    EXPECT_EQ(orders->GetRowCount(), orderRows + 1);
    row = RowOf(third.OrderNo);
    EXPECT_EQ(row, 0) << "placed by its price in the sorted grid: the highest";
    EXPECT_EQ(RowOf(second.OrderNo), 1);
    EXPECT_EQ(Cell(orders, row, 6), "584.00");
    EXPECT_EQ(core_->GetNewRowsMark(REPORT_GRID_ORDERS), orders->GetLastStamp());

    // A cancel from a merged row hits that row's order.
    const size_t booked = Books().size();
    EXPECT_EQ(core_->RunAction(REPORT_ACT_CANCEL, RowOf(first.OrderNo)), REPORT_ACTION_SENT_NO_FRAME);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Book(first.OrderNo).Open());
    EXPECT_TRUE(Book(second.OrderNo).Open());
    EXPECT_TRUE(Book(third.OrderNo).Open());
    EXPECT_EQ(Books().size(), booked);

    // An order the broker cannot find, or a notice without a key: the lists
    // are queried again, quietly. Another account's notice changes nothing.
    TradeNotice unknown = NoticeFor(first, 0);
    std::strcpy(unknown.orderNo, "Z9999");
    unknown.oid[0] = '\0';
    send(TRADE_NOTICE_ONE_ORDER, unknown);
    EXPECT_TRUE(core_->IsQueryRunning()) << "the fallback query";
    ASSERT_TRUE(Settle());
    EXPECT_GE(RowOf(third.OrderNo), 0);
    TradeNotice other = NoticeFor(first, 1);
    std::strcpy(other.account, "9899999");
    send(TRADE_NOTICE_ONE_ORDER, other);
    EXPECT_FALSE(core_->IsQueryRunning());
    // Nor does an order of the same account number at another service.
    TradeNotice elsewhere = NoticeFor(first, 1);
    std::strcpy(elsewhere.tsid, "OTHERTS");
    std::strcpy(several.tsid, "OTHERTS");
    const int rows = orders->GetRowCount();
    EXPECT_FALSE(orders->UpdateOrder(&elsewhere));
    EXPECT_FALSE(orders->AddOrders(&several));
    EXPECT_FALSE(fills->UpdateOrder(&elsewhere));
    EXPECT_FALSE(core_->IsQueryRunning());
    EXPECT_EQ(orders->GetRowCount(), rows);
}

// With the orders grid alone (layout 0) a notice for every grid reaches the
// orders controller only: the fills controller keeps what it listed.
TEST_F(ReportOnBroker, WithTheOrdersGridAloneAFillNoticeReachesOnlyTheOrders) {
    dlg_.ShowWindow(SW_SHOW);
    COrder placed = Place("578.00", 2000);
    ASSERT_FALSE(placed.OrderNo.IsEmpty());
    Query();
    core_->SetLayout(0);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(Settle());
    CTradeReportController* fills = core_->GetFillsController();
    const int fillRows = fills->GetRowCount();
    ASSERT_TRUE(sim::stock::FillOrder(Broker().Store(), placed.OrderNo.str(), 1000, "578.00").Ok());
    const TradeNotice n = NoticeFor(placed, 1);
    EXPECT_EQ(core_->ClassifyTradeNotify(TRADE_NOTICE_ONE_ORDER, &n).flags, 7u);
    ::SendMessage(dlg_.GetSafeHwnd(), WM_TRADEREPORT_NOTICE, TRADE_NOTICE_ONE_ORDER, reinterpret_cast<LPARAM>(&n));
    EXPECT_FALSE(core_->IsQueryRunning());
    const int row = RowOf(placed.OrderNo);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(core_->GetOrdersController(), row, 9), "1張") << "the orders grid follows the fill";
    EXPECT_EQ(fills->GetRowCount(), fillRows) << "the hidden fills grid is left alone";
    core_->SetLayout(2);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(core_->GetFillsController()->GetRowCount(), fillRows + 1) << "shown again, it is queried";
}

// Notices of the futures account while the stock account is shown: the
// account waits, the indicator flashes; a click (or, with the automatic
// setting, the indicator's own timer) shows it; a logout empties the queue.
TEST_F(ReportOnBroker, NoticesOfAnotherListedAccountQueueItUntilItIsShown) {
    Query();
    ASSERT_EQ(core_->GetShownMarket(), REPORT_MARKET_STOCK);
    auto notice = [](const char* tsid, const char* account, int kind) {
        TradeNotice n {};
        std::strcpy(n.tsid, tsid);
        std::strcpy(n.account, account);
        n.accountKind = kind;
        return n;
    };
    const TradeNotice fut = notice(kService, kFutAccount, VTP_ACC_FUTOPT);
    const struct {
        const char* what;
        int kind;
        TradeNotice n;
        size_t pending;
    } cases[] = {
        {"a report text of the shown account changes nothing", 3, notice(kService, kStockAccount, VTP_ACC_STOCK), 0},
        {"another service's notice is ignored", 5, notice("OTHER", kFutAccount, VTP_ACC_FUTOPT), 0},
        {"an account not listed is ignored", 5, notice(kService, "F000000", VTP_ACC_FUTOPT), 0},
        {"the futures account waits", 3, fut, 1},
        {"and waits once", 5, fut, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(core_->OnTradeNotify(c.kind, &c.n));
        EXPECT_FALSE(core_->IsQueryRunning());
        EXPECT_EQ(core_->GetPendingAccounts().size(), c.pending);
        EXPECT_EQ(core_->IsIndicatorFlashing() != FALSE, c.pending > 0);
    }
    HWND indicator = ::GetDlgItem(dlg_.GetSafeHwnd(), IDC_REPORT_NOTIFY_ICON);
    EXPECT_TRUE(::GetWindowLong(indicator, GWL_STYLE) & WS_VISIBLE) << "two accounts: the indicator is there";
    EXPECT_NE(::SendMessage(indicator, STM_GETICON, 0, 0), 0) << "with its icon";
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        dlg_.ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(dlg_.GetSafeHwnd(), (std::string(dir) + "/report-pending-account.png").c_str());
    }
    // A kind-0 notice with event 100 and its flag queries the shown account
    // again even when it names the other one.
    TradeNotice event = fut;
    event.value = 100;
    const int32_t flag = 1;
    std::memcpy(event.orderNo, &flag, sizeof flag);
    core_->OnTradeNotify(0, &event);
    EXPECT_TRUE(core_->IsQueryRunning());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(core_->GetPendingAccounts().size(), 1u);

    // A click on the indicator shows the waiting account.
    core_->OnCommand(IDC_REPORT_NOTIFY_ICON, STN_CLICKED);
    EXPECT_EQ(core_->GetShownMarket(), REPORT_MARKET_FUTOPT);
    VTP_ACCOUNT_INFO shown {};
    ASSERT_TRUE(core_->GetCurrentAccount(&shown));
    EXPECT_STREQ(shown.tradeId, kFutAccount);
    EXPECT_TRUE(core_->GetPendingAccounts().empty());
    EXPECT_FALSE(core_->IsIndicatorFlashing());
    ASSERT_TRUE(Settle());

    // With the automatic setting the indicator's timer shows it by itself.
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_NE(settings, nullptr);
    const int automatic = settings->GetActReportAuto();
    settings->SetActReportAuto(8);
    const TradeNotice stock = notice(kService, kStockAccount, VTP_ACC_STOCK);
    core_->OnTradeNotify(3, &stock);
    ASSERT_TRUE(core_->IsIndicatorFlashing());
    core_->OnTimer(REPORT_TIMER_PENDING);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(core_->GetCurrentAccount(&shown));
    EXPECT_STREQ(shown.tradeId, kStockAccount);
    EXPECT_FALSE(core_->IsIndicatorFlashing());
    settings->SetActReportAuto(automatic);
    ASSERT_TRUE(Settle());

    // The service's logout (session notice 8) empties the list and the queue.
    core_->OnTradeNotify(3, &fut);
    ASSERT_FALSE(core_->GetPendingAccounts().empty());
    char record[512] = {};
    std::strcpy(record, kService);
    EXPECT_TRUE(core_->OnLoginNotify(8, record));
    EXPECT_TRUE(core_->GetPendingAccounts().empty());
    EXPECT_FALSE(core_->IsIndicatorFlashing());
    EXPECT_EQ(core_->GetAccountCount(), 0);
    const int32_t in = 1;
    std::memcpy(record + 32, &in, sizeof in);
    EXPECT_TRUE(core_->OnLoginNotify(8, record));
    EXPECT_EQ(core_->GetAccountCount(), 2) << "a login lists the accounts again";
    ASSERT_TRUE(Settle());
}

// Looking at a waiting account, by its market button or by choosing it in
// the account box, takes it off the queue; the indicator stops with the last.
TEST_F(ReportOnBroker, TheAccountTheCustomerTurnsToNoLongerWaits) {
    auto notice = [](const char* account, int kind) {
        TradeNotice n {};
        std::strcpy(n.tsid, kService);
        std::strcpy(n.account, account);
        n.accountKind = kind;
        return n;
    };
    const TradeNotice fut = notice(kFutAccount, VTP_ACC_FUTOPT);
    const TradeNotice stock = notice(kStockAccount, VTP_ACC_STOCK);
    ASSERT_EQ(core_->GetShownMarket(), REPORT_MARKET_STOCK);
    core_->OnTradeNotify(3, &fut);
    ASSERT_EQ(core_->GetPendingAccounts().size(), 1u);
    core_->OnCommand(IDC_REPORT_MARKET_FUTOPT, BN_CLICKED);
    ASSERT_TRUE(Settle());
    VTP_ACCOUNT_INFO shown {};
    ASSERT_TRUE(core_->GetCurrentAccount(&shown));
    EXPECT_STREQ(shown.tradeId, kFutAccount);
    EXPECT_TRUE(core_->GetPendingAccounts().empty()) << "the market button showed it";
    EXPECT_FALSE(core_->IsIndicatorFlashing());

    core_->OnTradeNotify(3, &stock);
    ASSERT_EQ(core_->GetPendingAccounts().size(), 1u);
    CComboBox& box = core_->GetAccountBox();
    int stockEntry = -1;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetLBText(i, text);
        if (text.Find(kStockAccount) >= 0)
            stockEntry = i;
    }
    ASSERT_GE(stockEntry, 0);
    box.SetCurSel(stockEntry);
    core_->OnCommand(IDC_REPORT_ACCOUNT, CBN_SELCHANGE);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(core_->GetShownMarket(), REPORT_MARKET_STOCK);
    EXPECT_TRUE(core_->GetPendingAccounts().empty()) << "choosing it in the box showed it";
    EXPECT_FALSE(core_->IsIndicatorFlashing());
}

// What each kind of notice asks of the shown account, and which notices of
// another listed account make it wait (kind 0 only for events 100 and 300).
TEST_F(ReportOnBroker, EachNoticeKindAsksForItsGrids) {
    auto notice = [](const char* account, int kind, int at72, int at76, int fillFlag) {
        TradeNotice n {};
        std::strcpy(n.tsid, kService);
        std::strcpy(n.account, account);
        n.accountKind = kind;
        std::memcpy(reinterpret_cast<char*>(&n) + 72, &at72, sizeof at72);
        std::memcpy(reinterpret_cast<char*>(&n) + 76, &at76, sizeof at76);
        n.fillFlag = fillFlag;
        return n;
    };
    const struct {
        const char* what;
        int kind, at72, at76, fillFlag;
        int action;
        unsigned flags;
    } shown[] = {
        {"event 100 with its flag", 0, 100, 1, 0, 1, 7},
        {"event 100 without it", 0, 100, 0, 0, 0, 0},
        {"event 300", 0, 300, 0, 0, 1, 7},
        {"another event", 0, 200, 1, 0, 0, 0},
        {"a change", 2, 1, 0, 0, 1, 3},
        {"a change with its second flag", 2, 1, 1, 0, 1, 7},
        {"the second flag alone", 2, 0, 1, 0, 1, 4},
        {"neither flag", 2, 0, 0, 0, 1, 0},
        {"a report text kind", 3, 0, 0, 0, 0, 0},
        {"new orders", 4, 0, 0, 0, 3, 7},
        {"an order without fills", 5, 0, 0, 0, 2, 3},
        {"an order with fills", 5, 0, 0, 1, 2, 7},
        {"an unknown kind", 6, 0, 0, 0, 0, 0},
    };
    for (const auto& c : shown) {
        const TradeNotice n = notice(kStockAccount, VTP_ACC_STOCK, c.at72, c.at76, c.fillFlag);
        const ReportNoticeClass r = core_->ClassifyTradeNotify(c.kind, &n);
        EXPECT_EQ(r.action, c.action) << c.what;
        EXPECT_EQ(r.flags, c.flags) << c.what;
    }
    EXPECT_TRUE(core_->GetPendingAccounts().empty()) << "the shown account never waits";

    // The other account: what does not concern a report leaves it alone.
    const struct {
        const char* what;
        int kind, at72, at76;
        int action;
        size_t pending;
    } other[] = {
        {"event 100 without its flag", 0, 100, 0, 0, 0},
        {"another event", 0, 200, 1, 0, 0},
        {"an unknown kind", 6, 0, 0, 0, 0},
        {"event 300", 0, 300, 0, 0, 1},
        {"event 100 with its flag still refreshes the shown one", 0, 100, 1, 1, 1},
        {"a change", 2, 1, 1, 0, 1},
    };
    for (const auto& c : other) {
        const TradeNotice n = notice(kFutAccount, VTP_ACC_FUTOPT, c.at72, c.at76, 0);
        EXPECT_EQ(core_->ClassifyTradeNotify(c.kind, &n).action, c.action) << c.what;
        EXPECT_EQ(core_->GetPendingAccounts().size(), c.pending) << c.what;
    }
}

// A report-text notice (kind 1) of the shown account asks for what the
// active service's configuration gives its report code.
TEST_F(ReportOnBroker, AReportTextNoticeFollowsTheFlagsOfItsCode) {
    CWinApp app("ReportNoticeFlags");
    CFrameMgr frames;
    app.m_pMainWnd = &frames;
    CActReportInfoLists lists;
    ASSERT_TRUE(DealMgr()->GetActReportInfoList(kService, lists));
    const std::vector<CActReportInfo>& stockCodes = lists[static_cast<WORD>(VTP_ACC_STOCK)];
    ASSERT_FALSE(stockCodes.empty()) << "the service lists its stock report codes";
    auto notice = [](int code) {
        TradeNotice n {};
        std::strcpy(n.tsid, kService);
        std::strcpy(n.account, kStockAccount);
        n.accountKind = VTP_ACC_STOCK;
        std::snprintf(reinterpret_cast<char*>(&n) + 72, 12, "%d", code);
        return n;
    };
    int unlisted = 1;
    for (const CActReportInfo& info : stockCodes) {
        const TradeNotice n = notice(info.Code);
        const ReportNoticeClass r = core_->ClassifyTradeNotify(1, &n);
        EXPECT_EQ(r.action, 1) << info.Code;
        EXPECT_EQ(r.flags, info.Flags) << info.Code;
        unlisted = std::max(unlisted, info.Code + 1);
    }
    const TradeNotice none = notice(unlisted);
    EXPECT_EQ(core_->ClassifyTradeNotify(1, &none).flags, 0u) << "a code the service does not list";
    // Flags that ask for the orders grid query it again.
    for (const CActReportInfo& info : stockCodes)
        if (info.Flags & 3 && !(info.Flags & 4)) {
            const TradeNotice n = notice(info.Code);
            core_->OnTradeNotify(1, &n);
            EXPECT_TRUE(core_->GetOrdersController()->IsQueryRunning()) << info.Code;
            EXPECT_FALSE(core_->GetFillsController()->IsQueryRunning()) << "the orders grid only";
            ASSERT_TRUE(Settle());
            break;
        }
    app.m_pMainWnd = nullptr;
}

TEST_F(ReportOnBroker, AHiddenReportTakesNoOtherReportsRequestsAndNoNotices) {
    HWND other = g_env->NewResultsWindow();
    const LPARAM stock = 1, overseas = 3;
    ASSERT_FALSE(dlg_.IsWindowVisible());
    EXPECT_EQ(dlg_.SendMessage(WM_TRADEREPORT_REQUERY, reinterpret_cast<WPARAM>(other), stock), 1);
    EXPECT_FALSE(core_->IsQueryRunning()) << "hidden: another report's request is ignored";
    TradeNotice n {};
    std::strcpy(n.tsid, kService);
    std::strcpy(n.account, kFutAccount);
    n.accountKind = VTP_ACC_FUTOPT;
    EXPECT_EQ(dlg_.SendMessage(WM_TRADEREPORT_NOTICE, 3, reinterpret_cast<LPARAM>(&n)), 1);
    EXPECT_TRUE(core_->GetPendingAccounts().empty()) << "hidden: the notice is dropped";

    dlg_.ShowWindow(SW_SHOW);
    dlg_.SendMessage(WM_TRADEREPORT_REQUERY, reinterpret_cast<WPARAM>(dlg_.GetSafeHwnd()), stock);
    EXPECT_FALSE(core_->IsQueryRunning()) << "its own request";
    dlg_.SendMessage(WM_TRADEREPORT_REQUERY, reinterpret_cast<WPARAM>(other), overseas);
    EXPECT_FALSE(core_->IsQueryRunning()) << "another market's request";
    dlg_.SendMessage(WM_TRADEREPORT_REQUERY, reinterpret_cast<WPARAM>(other), stock);
    EXPECT_TRUE(core_->IsQueryRunning()) << "a request of its market";
    ASSERT_TRUE(Settle());
    dlg_.SendMessage(WM_TRADEREPORT_REQUERY, 0, overseas);
    EXPECT_TRUE(core_->IsQueryRunning()) << "without a sender it always queries";
    ASSERT_TRUE(Settle());
    dlg_.ShowWindow(SW_HIDE);
}

TEST_F(ReportOnBroker, TheQueryButtonWaitsForTheQueryRunning) {
    HWND other = g_env->NewResultsWindow();
    ASSERT_TRUE(StockMgr()->AddNotifyWnd(other));
    g_env->requeries.clear();
    core_->Refresh(TRUE);
    ASSERT_TRUE(core_->IsQueryRunning());
    EXPECT_FALSE(core_->GetQueryButton().IsWindowEnabled());
    core_->OnQuery();   // pressed again while the quiet query runs
    ASSERT_TRUE(Settle());
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(g_env->requeries.empty()) << "no second, user-asked query was sent";
    EXPECT_TRUE(core_->GetQueryButton().IsWindowEnabled());
    StockMgr()->RemoveNotifyWnd(other);
}

TEST_F(ReportOnBroker, OnlyAQueryTheUserAskedForMakesOtherReportsQuery) {
    HWND other = g_env->NewResultsWindow();
    ASSERT_TRUE(StockMgr()->AddNotifyWnd(other));
    g_env->requeries.clear();
    core_->Refresh(TRUE);
    ASSERT_TRUE(Settle());
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(g_env->requeries.empty()) << "a quiet query tells nobody";
    Query();
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !g_env->requeries.empty(); }, 5000));
    EXPECT_EQ(g_env->requeries.front().first, reinterpret_cast<WPARAM>(dlg_.GetSafeHwnd()));
    EXPECT_EQ(g_env->requeries.front().second, 1) << "the stock market";
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(core_->IsQueryRunning()) << "the report does not answer its own request";
    StockMgr()->RemoveNotifyWnd(other);
    DestroyWindow(other);
}

TEST_F(ReportOnBroker, LostCancelAnswerStillShowsWhatWasBooked) {
    COrder placed = Place("580.00", 2000);
    ASSERT_FALSE(placed.OrderNo.IsEmpty());
    Query();
    int row = RowOf(placed.OrderNo);
    ASSERT_GE(row, 0);
    Broker().SetFault("eMultiCancelOrder.aspx", {sim::BrokerFault::AnswerLost, 0});
    boxTexts_.clear();
    std::vector<std::string> opened;
    core_->SetTradeViewOpener([&opened](const CString& text) { opened.push_back(text.str()); });
    EXPECT_EQ(core_->RunAction(REPORT_ACT_CANCEL, row), REPORT_ACTION_SENT);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::string("Q:tshld:0:0:") + kStockAccount + ":0") << "the main frame's trade view is told";
    ASSERT_TRUE(Settle());
    Broker().ClearFaults();
    EXPECT_EQ(boxTexts_.size(), 1u) << "the lost answer is told";
    EXPECT_FALSE(Book(placed.OrderNo).Open()) << "the broker booked the cancel";
    row = RowOf(placed.OrderNo);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(core_->GetOrdersController(), row, 8), "0張") << "the report queried again after the lost answer";
}

// A cancel the customer declines at the confirmation leaves nothing: no
// request, no query of the report, no trade view; the action's start and end
// are in the process log either way.
TEST_F(ReportOnBroker, ACancelDeclinedAtTheConfirmationSendsAndQueriesNothing) {
    COrder placed = Place("579.00", 1000);
    ASSERT_FALSE(placed.OrderNo.IsEmpty());
    Query();
    const int row = RowOf(placed.OrderNo);
    ASSERT_GE(row, 0);
    const std::string folder = ::testing::TempDir() + "/report-action-log";
    std::filesystem::create_directories(folder);
    CQVLog* previous = CQvLogMgr::GetLog();
    CQVLog log;
    ASSERT_TRUE(log.storage(folder.c_str(), "Trade", "TR", FALSE, FALSE));
    CQvLogMgr::Init(&log);
    std::vector<std::string> asked;
    win32ui::MessageBoxResponder before = win32ui::SetMessageBoxResponder([&asked](const win32ui::MessageBoxEvent& e) {
        asked.push_back(e.text);
        return (e.type & 0xF) == MB_YESNO ? IDNO : IDOK;
    });
    std::vector<std::string> opened;
    core_->SetTradeViewOpener([&opened](const CString& text) { opened.push_back(text.str()); });
    EXPECT_EQ(core_->RunAction(REPORT_ACT_CANCEL, row), REPORT_ACTION_FAILED);
    win32ui::SetMessageBoxResponder(before);
    CQvLogMgr::Init(previous);
    EXPECT_EQ(asked.size(), 1u) << "the customer was asked";
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(core_->IsQueryRunning()) << "nothing changed at the broker: no query";
    EXPECT_EQ(core_->GetWaitingAnswers(), 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Book(placed.OrderNo).Open());
    std::string all;
    ASSERT_TRUE(qvlog::ReadAllText(log.GetFilePath(), all)) << log.GetFilePath();
    const std::string name = CTradeFormatUtil::GetProcessString(REPORT_ACT_CANCEL).GetString();
    EXPECT_NE(all.find("ProcStart\t" + name), std::string::npos) << all;
    EXPECT_NE(all.find("ProcEnd\t" + name), std::string::npos) << all;
}

// Whether a send asks first follows the settings word of the orders' own
// market (bit 0x001 or 0x400): the futures word does not matter to a stock
// order.
TEST_F(ReportOnBroker, TheConfirmationFollowsTheWordOfTheOrdersMarket) {
    CTradePriceSetting* setting = DealMgr()->GetTradeSetting();
    const DWORD stock = setting->words[CTradePriceSetting::kStockWord];
    const DWORD futures = setting->words[CTradePriceSetting::kFutOptWord];
    struct Case { DWORD stock, futures; bool asks; };
    for (const Case& k : {Case{0x400, 0, true}, Case{0x001, 0, true}, Case{0, 0x401, false}}) {
        COrder placed = Place("577.00", 1000);
        ASSERT_FALSE(placed.OrderNo.IsEmpty());
        Query();
        const int row = RowOf(placed.OrderNo);
        ASSERT_GE(row, 0);
        setting->words[CTradePriceSetting::kStockWord] = k.stock;
        setting->words[CTradePriceSetting::kFutOptWord] = k.futures;
        int asked = 0;
        win32ui::MessageBoxResponder before = win32ui::SetMessageBoxResponder([&asked](const win32ui::MessageBoxEvent& e) {
            if ((e.type & 0xF) != MB_YESNO)
                return IDOK;
            ++asked;
            return IDNO;
        });
        core_->SetTradeViewOpener([](const CString&) {});
        const int status = core_->RunAction(REPORT_ACT_CANCEL, row);
        win32ui::SetMessageBoxResponder(before);
        setting->words[CTradePriceSetting::kStockWord] = stock;
        setting->words[CTradePriceSetting::kFutOptWord] = futures;
        EXPECT_EQ(asked, k.asks ? 1 : 0) << k.stock << " " << k.futures;
        EXPECT_EQ(status, k.asks ? REPORT_ACTION_FAILED : REPORT_ACTION_SENT) << "declined, or sent without asking";
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Book(placed.OrderNo).Open(), k.asks);
    }
}

TEST_F(ReportOnBroker, QueryErrorKeepsTheRowsAndMarketsSwitch) {
    COrder placed = Place("579.00", 1000);
    Query();
    const int rows = core_->GetOrdersController()->GetRowCount();
    ASSERT_GE(rows, 1);
    Broker().SetFault("eQueryAll.aspx", {sim::BrokerFault::Http500, 0});
    boxTexts_.clear();
    Query();
    Broker().ClearFaults();
    EXPECT_FALSE(boxTexts_.empty()) << "the error is told";
    EXPECT_EQ(core_->GetOrdersController()->GetRowCount(), rows) << "and the old rows kept";

    core_->OnMarketButton(REPORT_MARKET_FUTOPT);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(core_->GetShownMarket(), REPORT_MARKET_FUTOPT);
    EXPECT_NE(dynamic_cast<CFutOptOrderController*>(core_->GetOrdersController()), nullptr);
    core_->OnMarketButton(REPORT_MARKET_STOCK);
    ASSERT_TRUE(Settle());
    EXPECT_GE(RowOf(placed.OrderNo), 0);
}

// Switching to a waiting account, by its market's button or in the account
// box, shows it and takes it off the waiting list; the switch queries quietly
// and only the query button asks loudly.
TEST_F(ReportOnBroker, ShowingAWaitingAccountTakesItOffTheQueue) {
    Query();
    EXPECT_FALSE(core_->GetQuietQuery()) << "the query button";
    auto notice = [](const char* account, int kind) {
        TradeNotice n {};
        std::strcpy(n.tsid, kService);
        std::strcpy(n.account, account);
        n.accountKind = kind;
        return n;
    };
    const TradeNotice fut = notice(kFutAccount, VTP_ACC_FUTOPT), stock = notice(kStockAccount, VTP_ACC_STOCK);
    core_->OnTradeNotify(3, &fut);
    ASSERT_EQ(core_->GetPendingAccounts().size(), 1u);

    core_->OnCommand(IDC_REPORT_MARKET_FUTOPT, BN_CLICKED);
    EXPECT_EQ(core_->GetShownMarket(), REPORT_MARKET_FUTOPT);
    EXPECT_TRUE(core_->GetQuietQuery());
    EXPECT_TRUE(core_->GetPendingAccounts().empty()) << "the market button showed it";
    EXPECT_FALSE(core_->IsIndicatorFlashing());
    ASSERT_TRUE(Settle());

    core_->OnTradeNotify(3, &stock);
    ASSERT_EQ(core_->GetPendingAccounts().size(), 1u);
    CComboBox& box = core_->GetAccountBox();
    int stockEntry = -1;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetLBText(i, text);
        if (text.Find(kStockAccount) == 0)
            stockEntry = i;
    }
    ASSERT_GE(stockEntry, 0);
    box.SetCurSel(stockEntry);
    core_->OnCommand(IDC_REPORT_ACCOUNT, CBN_SELCHANGE);
    EXPECT_EQ(core_->GetShownMarket(), REPORT_MARKET_STOCK);
    EXPECT_TRUE(core_->GetPendingAccounts().empty()) << "the account box showed it";
    EXPECT_FALSE(core_->IsIndicatorFlashing());
    ASSERT_TRUE(Settle());
}

// Without a selected account the report queries nothing and says why, and
// the services for the controllers answer from the listed accounts only.
TEST_F(ReportOnBroker, ServicesForTheControllersAnswerFromTheListedAccounts) {
    CComboBox& box = core_->GetAccountBox();
    box.SetCurSel(-1);
    VTP_ACCOUNT_INFO none;
    std::memset(&none, 0x55, sizeof none);
    EXPECT_FALSE(core_->GetCurrentAccount(&none));
    EXPECT_EQ(none.type, -1) << "an empty record";
    EXPECT_EQ(none.tradeId[0], 0);
    boxTexts_.clear();
    core_->OnQuery();
    EXPECT_FALSE(core_->IsQueryRunning());
    ASSERT_EQ(boxTexts_.size(), 1u);
    CString noneChosen;
    noneChosen.LoadString(37451);
    EXPECT_EQ(boxTexts_.front(), noneChosen.str()) << "accounts listed, none chosen";

    ITSObject* object = DealMgr()->GetTSObject(kService);
    ASSERT_NE(object, nullptr);
    const long refs = object->AddRef();
    object->Release();
    VTP_ACCOUNT_INFO block {};
    EXPECT_FALSE(core_->BuildAccountRequest(object, &block));
    EXPECT_EQ(object->AddRef(), refs) << "without a selection the caller's reference stays the caller's";
    object->Release();
    box.SetCurSel(0);
    EXPECT_TRUE(core_->BuildAccountRequest(object, &block));
    EXPECT_STREQ(block.tradeId, kStockAccount);
    EXPECT_EQ(block.cid, '5');
    EXPECT_STREQ(block.ssid, kService);
    EXPECT_TRUE(core_->BuildAccountRequestFor(object, CAccountKey{kFutAccount, VTP_ACC_FUTOPT}, &block));
    EXPECT_STREQ(block.tradeId, kFutAccount);
    EXPECT_FALSE(core_->BuildAccountRequestFor(object, CAccountKey{kFutAccount, VTP_ACC_STOCK}, &block))
        << "the kind belongs to the key";
    EXPECT_FALSE(core_->BuildAccountRequestFor(object, CAccountKey{"F000000", VTP_ACC_FUTOPT}, &block));

    COrder o;
    o.Account = kStockAccount;
    EXPECT_TRUE(core_->FillServiceId(&o));
    EXPECT_EQ(o.TSID, CString(kService));
    EXPECT_FALSE(core_->FillServiceId(&o)) << "an order with its service keeps it";
    EXPECT_TRUE(core_->FillAccountName(&o));
    EXPECT_FALSE(o.UID.IsEmpty());
    o.Account = "9800000";
    EXPECT_FALSE(core_->FillAccountName(&o)) << "not listed";

    // A grid's question for a row's record index: none for row 0.
    EXPECT_EQ(dlg_.SendMessage(WM_DATREPORT_COMMAND, 0, 0), 0);
    box.SetCurSel(0);
}

// A header's sort column (0x698) goes to the fills grid's controller and
// then to the orders grid's; a column that does not sort changes neither.
TEST_F(ReportOnBroker, AHeadersSortColumnReachesBothGrids) {
    EXPECT_EQ(dlg_.SendMessage(WM_TRADEREPORT_SORTCOLUMN, 6, TRUE), 1);
    EXPECT_EQ(core_->GetOrdersController()->GetSortColumn(), 6);
    EXPECT_EQ(core_->GetFillsController()->GetSortColumn(), 6);
    dlg_.SendMessage(WM_TRADEREPORT_SORTCOLUMN, 3, FALSE);
    EXPECT_EQ(core_->GetOrdersController()->GetSortColumn(), 6);
    EXPECT_EQ(core_->GetFillsController()->GetSortColumn(), 6);
}

// A click on the state column's header sorts the orders by their state
// texts as the traditional edition orders its characters: 部分成交 (部, 11
// strokes) before 減量成功 (減, 12), though Unicode puts 減 first.
TEST_F(ReportOnBroker, TheStateHeaderSortsStateTextsByStrokes) {
    dlg_.ShowWindow(SW_SHOW);
    COrder filled = Place("576.00", 3000);
    COrder reduced = Place("577.00", 3000);
    ASSERT_TRUE(sim::stock::FillOrder(Broker().Store(), filled.OrderNo.str(), 1000, "576.00").Ok());
    Query();
    win32ui::SetDialogResponder([](const win32ui::DialogEvent& ev) {
        ::SetDlgItemText(ev.hDlg, IDC_VTMOD_NEW, "1");
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    EXPECT_EQ(core_->RunAction(REPORT_ACT_CHANGE_VOL, RowOf(reduced.OrderNo)), REPORT_ACTION_SENT_NO_FRAME);
    win32ui::SetDialogResponder(nullptr);
    ASSERT_TRUE(Settle());
    CTradeReportController* orders = core_->GetOrdersController();
    ASSERT_EQ(Cell(orders, RowOf(filled.OrderNo), 11), "部分成交");
    ASSERT_EQ(Cell(orders, RowOf(reduced.OrderNo), 11), "減量成功");

    CDatReportCtrl& grid = core_->GetOrdersGrid();
    CXTPReportColumn* state = grid.GetColumns()->Find(11);
    ASSERT_TRUE(state && state->IsVisible());
    auto clickHeader = [&] {
        const CPoint pt = state->GetRect().CenterPoint();
        win32ui::SimulateMouse(grid.GetSafeHwnd(), WM_LBUTTONDOWN, pt.x, pt.y, MK_LBUTTON);
        win32ui::SimulateMouse(grid.GetSafeHwnd(), WM_LBUTTONUP, pt.x, pt.y, 0);
        win32ui::PumpPendingMessages();
    };
    clickHeader();
    EXPECT_EQ(orders->GetSortColumn(), 11);
    EXPECT_EQ(orders->GetSortStatus(), 1);
    EXPECT_LT(RowOf(filled.OrderNo), RowOf(reduced.OrderNo));
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(dlg_.GetSafeHwnd(), (std::string(dir) + "/report-sorted-by-state.png").c_str());
    }
    clickHeader();
    EXPECT_EQ(orders->GetSortStatus(), -1);
    EXPECT_GT(RowOf(filled.OrderNo), RowOf(reduced.OrderNo));
}

// The market asked for follows the selected account even when its grids are
// already built: the stock account checks the stock button, and the market
// code told to other reports is the stock market's.
TEST_F(ReportOnBroker, TheSelectedAccountSetsTheMarketAskedFor) {
    core_->SetChosenMarket(REPORT_MARKET_OVERSEAS);
    core_->ReloadAccounts(kService, TRUE);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(core_->GetShownMarket(), REPORT_MARKET_STOCK);
    EXPECT_EQ(core_->GetChosenMarket(), REPORT_MARKET_STOCK);
    EXPECT_EQ(core_->GetMarketCode(), 1);
    auto checked = [this](UINT id) { return static_cast<CButton*>(dlg_.GetDlgItem(id))->GetCheck(); };
    EXPECT_EQ(checked(IDC_REPORT_MARKET_STOCK), BST_CHECKED);
    EXPECT_EQ(checked(IDC_REPORT_MARKET_OVERSEAS), BST_UNCHECKED);
}

// A new report has the stock pair and the stock columns before any account
// is listed; closing it empties the list and the grids.
// An owner of test: the listed stock account, the service's object, and an
// account block it builds only when told to; nothing is really sent.
class BlockOwner : public IReportOwner {
public:
    BOOL GetCurrentAccount(VTP_ACCOUNT_INFO* account) override {
        std::memset(account, 0, sizeof *account);
        account->type = VTP_ACC_STOCK;
        std::strcpy(account->tradeId, kStockAccount);
        return TRUE;
    }
    ITSObject* GetServiceObject() override {
        ITSObject* object = DealMgr()->GetTSObject(kService);
        if (object)
            object->AddRef();
        return object;
    }
    long GetTradingDate(int) override { return 0; }
    BOOL SendAsyncRequest(ITSRequest*, int) override {
        ++sent;
        return FALSE;
    }
    BOOL CheckResult(ITSRequest*, ITSResult**) override { return FALSE; }
    void BroadcastRefresh(int) override {}
    void CompleteOrder(CReportOrder*) override {}
    HWND GetOwnerHwnd() override { return nullptr; }
    BOOL BuildAccountRequest(ITSObject* object, VTP_ACCOUNT_INFO* block) override {
        ++built;
        return accept && IReportOwner::BuildAccountRequest(object, block);
    }
    bool accept = false;
    int built = 0, sent = 0;
};

// A query goes out only with the account block its owner builds for the
// service: the quick report's controllers and the trade report's alike.
TEST_F(ReportOnBroker, AQueryIsSentOnlyWithTheAccountBlockItsOwnerBuilds) {
    BlockOwner owner;
    CQuickStockOrderController quick(nullptr, &owner);
    CStockOrderController trade(nullptr, &owner);
    for (CTradeReportController* c : {static_cast<CTradeReportController*>(&quick),
                                      static_cast<CTradeReportController*>(&trade)}) {
        owner.accept = false;
        owner.built = owner.sent = 0;
        EXPECT_FALSE(c->Query(TRUE));
        EXPECT_EQ(owner.built, 1);
        EXPECT_EQ(owner.sent, 0) << "no block, nothing sent";
        owner.accept = true;
        c->Query(TRUE);
        EXPECT_EQ(owner.built, 2);
        EXPECT_EQ(owner.sent, 1);
    }
}

TEST_F(ReportOnBroker, ANewReportStartsOnStocksAndClosingEmptiesIt) {
    CTradeReportModeData mode;
    CTradeReportDlg fresh(&mode);
    ASSERT_TRUE(fresh.Create(nullptr, CRect(0, 0, 900, 300)));
    CTradeReportCore& core = *fresh.GetCore();
    EXPECT_EQ(core.GetShownMarket(), REPORT_MARKET_STOCK);
    EXPECT_NE(dynamic_cast<CStockOrderController*>(core.GetOrdersController()), nullptr);
    EXPECT_NE(dynamic_cast<CStockMatchController*>(core.GetFillsController()), nullptr);
    EXPECT_EQ(core.GetOrdersGrid().GetColumns()->GetCount(), 19);
    fresh.DestroyWindow();

    Place("580.00", 1000);
    Query();
    ASSERT_GE(core_->GetOrdersController()->GetRowCount(), 1);
    dlg_.DestroyWindow();
    EXPECT_EQ(core_->GetAccountCount(), 0);
    EXPECT_TRUE(core_->GetPendingAccounts().empty());
    EXPECT_EQ(core_->GetOrdersController(), nullptr) << "the rows went with the windows";
}

// On the broker's market clock (2330 bid 610, offered at 611 at 10:00 Taiwan
// time): a buy above the ask fills at once at the book's prices, not at its
// limit, and leaves nothing outstanding; an order placed while the market is
// shut (a Saturday evening) is queued for the next session and listed as such.
TEST_F(ReportOnBroker, AFillAtTheBooksPricesAndAQueuedOrderAsTheReportShowsThem) {
    COrder filled = Place("615.00", 1000);
    ASSERT_FALSE(filled.OrderNo.IsEmpty());
    Query();
    CTradeReportController* orders = core_->GetOrdersController();
    CTradeReportController* fills = core_->GetFillsController();
    int row = RowOf(filled.OrderNo);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(orders, row, 6), "615.00") << "the order's limit";
    EXPECT_EQ(Cell(orders, row, 9), "1張");
    EXPECT_EQ(Cell(orders, row, 10), "611.00") << "filled at the ask";
    EXPECT_EQ(Cell(orders, row, 11), "全部成交");
    EXPECT_EQ(Cell(orders, row, 12), "10:00:00") << "Taiwan time, the market's clock";
    const sim::stock::Order booked = Book(filled.OrderNo);
    EXPECT_EQ(booked.qCurrent - booked.qMatched, 0) << "nothing outstanding";
    EXPECT_EQ(booked.state, "80");
    int fill = -1;
    for (int i = 0; i < fills->GetRowCount(); ++i)
        if (Cell(fills, i, 0) == filled.OrderNo.str())
            fill = i;
    ASSERT_GE(fill, 0) << "the fill is listed";
    EXPECT_EQ(Cell(fills, fill, 4), "611.00");
    EXPECT_EQ(Cell(fills, fill, 5), "1張");
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        // Wide enough for every column of both grids.
        dlg_.MoveWindow(0, 0, 2300, 300);
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(dlg_.GetSafeHwnd(), (std::string(dir) + "/report-broker-fills.png").c_str());
        dlg_.MoveWindow(0, 0, 1200, 520);
        win32ui::PumpPendingMessages();
    }

    // Saturday evening in Taipei: the order waits for Monday's open.
    sim::ManualClock& clock = g_env->Clock();
    const std::int64_t before = clock.NowMs();
    clock.Set(sim::ExchangeMs(20260523, 20 * 3600 + 40 * 60));
    boxTexts_.clear();
    COrder queued = Place("590.00", 1000);
    Query();
    clock.Set(before);
    ASSERT_FALSE(queued.OrderNo.IsEmpty()) << "taken, not refused";
    EXPECT_TRUE(boxTexts_.empty()) << "no error is told";
    row = RowOf(queued.OrderNo);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(orders, row, 11), "預約單");
    EXPECT_EQ(Cell(orders, row, 9), "0張");
    EXPECT_EQ(Book(queued.OrderNo).tradeDate, "20260525") << "booked on the next trade date";
}

// The holdings an account opens with are stocks the simulated exchange lists
// (the broker's own market: the quote service's default seed), so that their
// quotes and prices are there.
TEST(BooksOnBroker, TheOpeningHoldingsAreListedStocks) {
    const sim::Exchange market(20240601, sorvik::test::BrokerEnv::kMarketDate);
    const std::vector<sim::stock::Holding> holdings = sim::stock::Holdings(Broker().Store(), {kStockAccount});
    ASSERT_FALSE(holdings.empty());
    for (const sim::stock::Holding& h : holdings)
        EXPECT_GE(market.Find(h.stockId + ".TW"), 0) << h.stockId;
}

// A quick report pane read while logged in shows the kinds the account can
// trade (stock and futures here), and writes back the kind that was stored.
TEST(QuickReportOnBroker, KindFittedToTheLoggedInAccount) {
    ASSERT_EQ(DealMgr()->GetAccountSupportTrade(kService) & (1 | 2 | 16), 1 | 2);
    const struct {
        int stored, shown;
    } cases[] = {{13, 3}, {14, 0}, {17, 1}, {5, 3}, {12, 12}};
    for (const auto& c : cases) {
        CXmlDoc doc;
        ASSERT_TRUE(doc.LoadString(("<Mode Layout=\"" + std::to_string(c.stored) + "\"/>").c_str()));
        IAttrSetPtr in(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
        CQuickReportModeData d;
        ASSERT_TRUE(d.Load(in, 0));
        EXPECT_EQ(d.GetLayout(), c.shown) << c.stored;
        CXmlDoc outDoc;
        ASSERT_TRUE(outDoc.LoadString("<Mode/>"));
        IAttrSetPtr out(CXmlAttrSet::Create(outDoc.GetRoot(), TRUE), false);
        ASSERT_TRUE(d.Save(out, 0));
        CString layout;
        ASSERT_TRUE(out->GetAttribute("Layout", layout));
        EXPECT_EQ(std::string(layout.GetString()), std::to_string(c.stored));
    }
}

} // namespace
