// The trade report's overseas market on the simulated broker: an overseas
// order placed is listed by the query button,
// a fill shows in both grids, a quantity change goes through the dialog and
// a cancel from the row; the grids and the broker's book agree after each
// step.
#include "trade/reports/holdingquery.h"
#include "trade/reports/quickreportcore.h"
#include "trade/reports/quickreportmodedata.h"
#include "trade/reports/quickreportpane.h"
#include "trade/reports/tradereportdlg.h"

#include "overseas/overseas_books.h"
#include "qvcommon/qvcommon.h"
#include "qvreport/qvreport.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/ordermodify.h"
#include "qvtrade/stockmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "broker_env.h"
#include "scoped_responder.h"
#include "simbroker/broker.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the trade report, the holdings dialog and the quick report against a simulated broker with
// one overseas account, and compares what they show with the broker's own book. Orders enter
// through Place, the windows read them by query, and row actions go back to the broker. Answers
// arrive through the message loop, so a step that sends something is followed by pumping until no
// query runs and no answer is awaited. Message boxes and dialogs are answered by responders, which
// have to be in place before the step that opens them.
const char* kService = sorvik::test::kTradeService;
const char* kHKAccount = "H800051";

// The overseas account with its Hong Kong dollars.
class OverseasEnv : public sorvik::test::BrokerEnv {
public:
    // The account is the only one of this login and is an overseas one, which is why the report
    // selects the overseas market by itself and shows no market buttons.
    OverseasEnv()
        : BrokerEnv({
              .login = "E223456781",
              .password = "overseas-Rp-7730",
              .customer = "何海外",
              .accounts = {{kHKAccount, "HK"}},
              .productMask = 1 | 2 | 4 | 8 | 16,
          }) {}

protected:
    // Puts the account's cash into the broker's store. ASSERT_TRUE needs a void method like this
    // one and leaves only this method when it fails.
    void PrepareStore(sim::BrokerStore& store) override {
        ASSERT_TRUE(sim::overseas::OverseasBooks(store).SetBalance(kHKAccount, "HKD", 100000000));
    }
};

// Registered during static initialisation, before main runs. Book and Place go through this
// pointer without a null check, so they are for running tests only.
OverseasEnv* g_env = sorvik::test::AddBrokerEnv<OverseasEnv>();

// A text that cannot be read marks the test as failed, but EXPECT_TRUE does not stop it: the price
// is returned all the same.
VTPrice P(const char* text) {
    VTPrice p;
    EXPECT_TRUE(VTPrice::FromText(text, &p));
    return p;
}

// Looks the order up in the broker's store at the moment of the call and returns a copy, so a
// later state needs a new call. An unknown number gives an order with default members.
sim::overseas::Order Book(const CString& orderNo) {
    for (const auto& o : sim::overseas::OverseasBooks(g_env->broker->Store()).Orders(kHKAccount, "", ""))
        if (o.orderNo == orderNo.str())
            return o;
    return {};
}

// Sends a buy of one fixed symbol; price, shares and order type vary. Callers need the returned
// order, not the one built here, because the result carries the OrderNo and OID they look for.
COrder Place(const char* price, std::int64_t shares, int orderType = VT_OT_ORDINARY) {
    COrder o;
    o.OT = orderType;
    o.TSID = kService;
    o.Account = kHKAccount;
    o.DealType = VT_DEAL_OVERSEAS;
    o.Exchange = "HK";
    o.ID = "0700";
    o.BS = VT_BS_BUY;
    o.Vol = shares;
    o.Price = P(price);
    return g_env->PlaceNew(o);
}

// Follows one order of 300 shares through its life: 100 are filled, which leaves 200; the change
// to 150 takes 50 off; the cancel takes the last 150. Filled 100 and cancelled 200 add up to the
// 300 again.
TEST(OverseasReportOnBroker, OrderListedFilledChangedAndCancelled) {
    std::vector<std::string> boxTexts;
    // Boxes are answered at once and their texts collected, so a box does not hold up the run and
    // can still be checked. boxTexts is declared first and so outlives the responder that writes
    // to it.
    sorvik::test::ScopedResponder<QvMessageResponder> boxes(qvSetMessageResponder, sorvik::test::AnswerDefault(&boxTexts));
    CTradeReportModeData mode;
    mode.SetLayout(2);
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 1200, 520)));
    CTradeReportCore* core = dlg.GetCore().get();
    // Both conditions are needed: no query may be running while the answer to a sent order is
    // still awaited. When the limit is reached the result is false and the ASSERT around the call
    // ends the test.
    auto settle = [core] {
        return win32ui::PumpMessagesUntil(
            [core] {
                win32ui::PumpPendingMessages();
                return !core->IsQueryRunning() && core->GetWaitingAnswers() == 0;
            },
            20000);
    };
    core->ReloadAccounts(kService, TRUE);
    ASSERT_TRUE(settle());
    EXPECT_EQ(core->GetShownMarket(), REPORT_MARKET_OVERSEAS) << "the overseas account selects its market";
    EXPECT_FALSE(core->IsMarketButtonShown(REPORT_MARKET_OVERSEAS)) << "one market: no market buttons";
    // The controllers are fetched after the account load has settled, since the market chosen
    // there decides their types, checked by the casts below.
    CTradeReportController* orders = core->GetOrdersController();
    CTradeReportController* fills = core->GetFillsController();
    ASSERT_NE(dynamic_cast<CHKOrderController*>(orders), nullptr);
    ASSERT_NE(dynamic_cast<CHKMatchController*>(fills), nullptr);

    const COrder first = Place("378.2", 300);
    // The four-digit price also serves the grouping check further down.
    const COrder second = Place("1026", 100);
    ASSERT_FALSE(first.OrderNo.IsEmpty());
    ASSERT_FALSE(second.OrderNo.IsEmpty());
    core->OnCommand(IDC_REPORT_QUERY, BN_CLICKED);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(boxTexts.empty()) << (boxTexts.empty() ? "" : boxTexts[0]);
    // Finds a row by order number, because a row's index need not survive the next query. Rows
    // without a value are passed over, and -1 means not listed.
    auto rowOf = [orders](const CString& no) {
        for (int i = 0; i < orders->GetRowCount(); ++i)
            if (auto v = orders->GetRowValue(i); v && v->order->OrderNo == no)
                return i;
        return -1;
    };
    // A row without a value gives "?", so the comparison fails with a readable text instead of
    // reading through a null pointer.
    auto cell = [](CTradeReportController* c, int row, int column) {
        auto v = c->GetRowValue(row);
        return v ? std::string(c->GetCellText(v->order.get(), column, 0).GetString()) : std::string("?");
    };
    ASSERT_EQ(orders->GetRowCount(), 2);
    int row = rowOf(first.OrderNo);
    ASSERT_GE(row, 0);
    ASSERT_GE(rowOf(second.OrderNo), 0);
    EXPECT_EQ(cell(orders, row, 7), "300");
    EXPECT_EQ(cell(orders, row, 8), "378.2");
    // rfind from position 0 matches only at the start, so decimals or other text behind the number
    // do not matter.
    EXPECT_EQ(cell(orders, rowOf(second.OrderNo), 8).rfind("1,026", 0), 0u) << "thousands grouped";
    EXPECT_EQ(cell(orders, row, 6).find("0700") != std::string::npos, true);

    // The fill is written straight into the broker's store; the query button then makes both grids
    // read it.
    ASSERT_TRUE(sim::overseas::OverseasBooks(g_env->broker->Store()).AddFill(first.OrderNo.str(), 100, "378.2").ok());
    core->OnCommand(IDC_REPORT_QUERY, BN_CLICKED);
    ASSERT_TRUE(settle());
    // The list has just been read again, so the index is looked up anew.
    row = rowOf(first.OrderNo);
    ASSERT_GE(row, 0);
    EXPECT_EQ(cell(orders, row, 11), "100") << "the fill shows in the order's row";
    // The buy at 1026 crossed the market when it was placed: its fill is
    // listed too.
    int fill = -1;
    for (int i = 0; i < fills->GetRowCount(); ++i)
        if (cell(fills, i, 0) == first.OrderNo.str())
            fill = i;
    ASSERT_GE(fill, 0) << "and in the fills grid";
    // One fill of each order.
    EXPECT_EQ(fills->GetRowCount(), 2);
    EXPECT_EQ(cell(fills, fill, 5), "100");
    EXPECT_EQ(cell(fills, fill, 4), "378.2");
    // The amount of the fill: 100 x 378.2 = 37,820.00.
    EXPECT_EQ(cell(fills, fill, 1), "37,820.00");

    // A price change of an overseas order needs no dialog: it is ready to
    // send at once; a quantity change asks (and here is cancelled).
    {
        int dialogs = 0;
        win32ui::SetDialogResponder([&dialogs](const win32ui::DialogEvent& ev) {
            ++dialogs;
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        std::vector<std::unique_ptr<CReportOrder>> one;
        // EditOrders gets a copy of the row's order, so what the dialog changes does not touch the
        // grid's own.
        one.push_back(std::make_unique<CReportOrder>(*orders->GetRowValue(row)->order));
        EXPECT_EQ(core->EditOrders(REPORT_ACT_CHANGE_PRICE, one), REPORT_ACTION_EDITED);
        EXPECT_EQ(dialogs, 0);
        // The responder presses Cancel, and a cancelled dialog counts as a failed edit: nothing is
        // ready to send.
        EXPECT_EQ(core->EditOrders(REPORT_ACT_CHANGE_VOL, one), REPORT_ACTION_FAILED);
        EXPECT_EQ(dialogs, 1);
        // The responder holds a reference to the local counter, so it has to be removed before
        // this block ends.
        win32ui::SetDialogResponder(nullptr);
    }

    // Cut to 150 shares through the change dialog, then cancel from the row.
    CActionArg entry;
    // The row has to offer the action before it is run: the call returns 1 and writes the action's
    // id into entry.
    ASSERT_EQ(orders->GetActionState(1, 1, &entry, *orders->GetRowValue(row)), 1);
    EXPECT_EQ(entry.nActionID, REPORT_ACT_CHANGE_VOL);
    win32ui::SetDialogResponder([](const win32ui::DialogEvent& ev) {
        ::SetDlgItemText(ev.hDlg, IDC_VTMOD_NEW, "150");
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    // The status says only that the request was sent; the broker's answer comes while settle
    // pumps.
    EXPECT_EQ(core->RunAction(REPORT_ACT_CHANGE_VOL, row), REPORT_ACTION_SENT_NO_FRAME);
    win32ui::SetDialogResponder(nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(Book(first.OrderNo).Remaining(), 150) << "the order keeps 150 shares working";
    row = rowOf(first.OrderNo);
    ASSERT_GE(row, 0);
    // 200 open shares less the 150 that stay.
    EXPECT_EQ(cell(orders, row, 10), "50") << "what the change took off";

    EXPECT_EQ(core->RunAction(REPORT_ACT_CANCEL, row), REPORT_ACTION_SENT_NO_FRAME);
    ASSERT_TRUE(settle());
    EXPECT_EQ(Book(first.OrderNo).Remaining(), 0);
    EXPECT_EQ(Book(first.OrderNo).matched, 100) << "the filled shares stay";
    row = rowOf(first.OrderNo);
    ASSERT_GE(row, 0);
    // 50 from the change and 150 from the cancel; the 100 filled shares are not counted here.
    EXPECT_EQ(cell(orders, row, 10), "200");
    dlg.DestroyWindow();
    // Messages still queued after the window is gone are handled while the dialog object exists.
    win32ui::PumpPendingMessages();
}

// The overseas service has no single-order look-up: a notice of either
// kind for the shown account reads the whole list again, quietly, and the
// order it names is then listed; a notice of another account asks nothing.
TEST(OverseasReportOnBroker, NoticesOfTheShownAccountQueryTheListAgain) {
    std::vector<std::string> boxTexts;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes(qvSetMessageResponder, sorvik::test::AnswerDefault(&boxTexts));
    CTradeReportModeData mode;
    mode.SetLayout(2);
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 1200, 520)));
    CTradeReportCore* core = dlg.GetCore().get();
    auto settle = [core] {
        return win32ui::PumpMessagesUntil(
            [core] {
                win32ui::PumpPendingMessages();
                return !core->IsQueryRunning() && core->GetWaitingAnswers() == 0;
            },
            20000);
    };
    core->ReloadAccounts(kService, TRUE);
    ASSERT_TRUE(settle());
    core->OnCommand(IDC_REPORT_QUERY, BN_CLICKED);
    ASSERT_TRUE(settle());
    CTradeReportController* orders = core->GetOrdersController();
    ASSERT_NE(dynamic_cast<CHKOrderController*>(orders), nullptr);
    auto listed = [orders](const CString& no) {
        for (int i = 0; i < orders->GetRowCount(); ++i)
            if (auto v = orders->GetRowValue(i); v && v->order->OrderNo == no)
                return true;
        return false;
    };
    // The braces clear the whole notice, so orderNo stays empty until an order is named below.
    TradeNotice notice {};
    std::strcpy(notice.tsid, kService);
    std::strcpy(notice.account, kHKAccount);
    notice.accountKind = VTP_ACC_OVERSEAS;
    notice.value = 1;

    // Copied after the shared fields are set, so it differs from the notice only in its account.
    TradeNotice elsewhere = notice;
    std::strcpy(elsewhere.account, "H999999");
    EXPECT_FALSE(orders->UpdateOrder(&elsewhere));
    EXPECT_FALSE(orders->AddOrders(&elsewhere));
    EXPECT_FALSE(orders->IsQueryRunning()) << "another account's notice asks nothing";

    const COrder one = Place("300", 100);
    ASSERT_FALSE(one.OrderNo.IsEmpty());
    // Lets queued messages run first, so the next check shows that placing an order does not by
    // itself list it.
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(listed(one.OrderNo)) << "not before the list is read again";
    std::strcpy(notice.orderNo, one.OrderNo.GetString());
    EXPECT_TRUE(orders->UpdateOrder(&notice)) << "one order changed";
    // The call only starts the query; the row is there after settle.
    EXPECT_TRUE(orders->IsQueryRunning());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(listed(one.OrderNo));

    const COrder two = Place("301", 100);
    ASSERT_FALSE(two.OrderNo.IsEmpty());
    // The added order is named by its OID, while orderNo still holds the first order's number.
    notice.SetListed(0, 1, two.OID.GetString());
    EXPECT_TRUE(orders->AddOrders(&notice)) << "orders added";
    EXPECT_TRUE(orders->IsQueryRunning());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(listed(two.OrderNo));
    EXPECT_TRUE(boxTexts.empty()) << (boxTexts.empty() ? "" : boxTexts[0]);
    dlg.DestroyWindow();
    win32ui::PumpPendingMessages();
}

// A pre-order waiting for the open is taken back from its row (action
// 6918) through the broker's pre-order page; an order that already works is
// not a pre-order and the broker's refusal is told.
TEST(OverseasReportOnBroker, PreOrderTakenBackFromItsRow) {
    std::vector<std::string> boxTexts;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes(qvSetMessageResponder, sorvik::test::AnswerDefault(&boxTexts));
    CTradeReportModeData mode;
    mode.SetLayout(0);
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 1200, 520)));
    CTradeReportCore* core = dlg.GetCore().get();
    auto settle = [core] {
        return win32ui::PumpMessagesUntil(
            [core] {
                win32ui::PumpPendingMessages();
                return !core->IsQueryRunning() && core->GetWaitingAnswers() == 0;
            },
            20000);
    };
    core->ReloadAccounts(kService, TRUE);
    ASSERT_TRUE(settle());
    // Two buys that differ in price, size and kind; the query that follows lists both.
    const COrder pre = Place("370", 200, VT_OT_PREORDER);
    const COrder working = Place("371", 100);
    ASSERT_FALSE(pre.OrderNo.IsEmpty());
    ASSERT_FALSE(working.OrderNo.IsEmpty());
    core->OnCommand(IDC_REPORT_QUERY, BN_CLICKED);
    ASSERT_TRUE(settle());
    CTradeReportController* orders = core->GetOrdersController();
    auto rowOf = [orders](const CString& no) {
        for (int i = 0; i < orders->GetRowCount(); ++i)
            if (auto v = orders->GetRowValue(i); v && v->order->OrderNo == no)
                return i;
        return -1;
    };
    int row = rowOf(pre.OrderNo);
    ASSERT_GE(row, 0);
    ASSERT_GT(Book(pre.OrderNo).Remaining(), 0);
    // Drops the texts of the steps before, so the next check concerns the cancel alone.
    boxTexts.clear();
    EXPECT_EQ(core->RunAction(REPORT_ACT_CANCEL_PREORDER, row), REPORT_ACTION_SENT_NO_FRAME);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(boxTexts.empty()) << (boxTexts.empty() ? "" : boxTexts[0]);
    EXPECT_EQ(Book(pre.OrderNo).Remaining(), 0) << "the broker took the pre-order back";
    // Taking the pre-order back must leave the neighbouring order as it was.
    EXPECT_GT(Book(working.OrderNo).Remaining(), 0);

    row = rowOf(working.OrderNo);
    ASSERT_GE(row, 0);
    // Same status as for the real pre-order, because it reports the sending only. The refusal
    // shows later, as one message box and an unchanged book.
    EXPECT_EQ(core->RunAction(REPORT_ACT_CANCEL_PREORDER, row), REPORT_ACTION_SENT_NO_FRAME);
    ASSERT_TRUE(settle());
    EXPECT_EQ(boxTexts.size(), 1u) << "the broker's refusal is told";
    EXPECT_EQ(Book(working.OrderNo).Remaining(), 100) << "a working order is not a pre-order";
    dlg.DestroyWindow();
    win32ui::PumpPendingMessages();
}

// The holdings dialog whose first listed account is an overseas one opens
// on it in the overseas view, without the view menu and the column toggle,
// and lists the account's holding after the service check's query.
TEST(OverseasReportOnBroker, TheHoldingsDialogOpensOnTheOverseasAccount) {
    std::vector<std::string> boxTexts;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes(qvSetMessageResponder, sorvik::test::AnswerDefault(&boxTexts));
    // The holding comes from an order that is filled in full, 200 of 200 shares, before the dialog
    // opens.
    COrder placed = Place("370", 200);
    ASSERT_FALSE(placed.OrderNo.IsEmpty());
    ASSERT_TRUE(sim::overseas::OverseasBooks(g_env->broker->Store()).AddFill(placed.OrderNo.str(), 200, "370").ok());
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                               CRect(0, 0, 900, 300), nullptr, 0));
    {
        CModeViewStockHolding dlg(0, nullptr);
        ASSERT_TRUE(dlg.Create(&owner, TRUE));
        EXPECT_EQ(dlg.GetMode(), 1);
        ASSERT_NE(dlg.GetSelectedAccount(), nullptr);
        EXPECT_STREQ(dlg.GetSelectedAccount()->tradeId, kHKAccount);
        EXPECT_EQ(dlg.GetModel()->GetView(), 4);
        // The dialog is sized and shown before the two visibility checks. IsWindowVisible is false
        // for a child of a hidden window, so on a hidden dialog they would pass without proving
        // anything.
        dlg.MoveWindow(0, 0, 900, 300);
        dlg.ShowWindow(SW_SHOW);
        EXPECT_FALSE(dlg.GetDlgItem(CQuickQueryFrame::IDC_QUERY_VIEW)->IsWindowVisible());
        EXPECT_FALSE(dlg.GetDlgItem(CQuickQueryFrame::IDC_QUERY_COLUMNS)->IsWindowVisible());
        dlg.CheckService();
        ASSERT_TRUE(win32ui::PumpMessagesUntil(
            [&] {
                win32ui::PumpPendingMessages();
                // The record count is part of the condition because "no query running" can also be
                // true before the query has begun.
                return !dlg.IsQueryRunning() && dlg.GetGrid()->GetRecords()->GetCount() > 0;
            },
            20000));
        auto* row = dynamic_cast<CModeViewHKStockHoldingRec*>(dlg.GetGrid()->GetRecords()->GetAt(0));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetOrder()->ID, "0700");
        // Find returns an index, so 0 means found in first place, not a failure.
        EXPECT_EQ(dlg.GetModel()->GetSymbolList().Find("0700"), 0) << "the listed symbol is subscribed";
        dlg.DestroyWindow();
    }
    owner.DestroyWindow();
    win32ui::PumpPendingMessages();
}

// The window that owns a quick report's settings, as the mode-15 pane does.
class QuickOwnerWnd : public CWnd, public IQuickReportOwner {
public:
    // Held by value and handed out by address, so the pointer is good only as long as this window
    // object; the test gets rid of the pane first.
    CQuickReportModeData data;
    CQuickReportModeData* GetQuickReportModeData() override { return &data; }
};

// The quick report asks before sending an overseas order when the overseas
// word of the trade settings says so (bit 0x001 or 0x400); the stock and
// futures words do not matter to it.
TEST(OverseasReportOnBroker, TheQuickReportAsksByTheOverseasWord) {
    std::vector<std::string> boxTexts;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes(qvSetMessageResponder, sorvik::test::AnswerDefault(&boxTexts));
    QuickOwnerWnd owner;
    // The layout is set before the pane is created, since the pane is built for it.
    owner.data.SetLayout(9);
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                               CRect(0, 0, 900, 360), nullptr, 0));
    auto pane = std::make_unique<CQuickReportPane>(nullptr);
    ASSERT_TRUE(pane->Create(&owner));
    pane->MoveWindow(0, 0, 900, 360);
    pane->ShowWindow(SW_SHOW);
    CQuickReportCore* core = pane->GetCore().get();
    auto settle = [core] {
        return win32ui::PumpMessagesUntil(
            [core] {
                win32ui::PumpPendingMessages();
                return !core->IsQueryRunning() && core->GetWaitingAnswers() == 0;
            },
            20000);
    };
    pane->RefreshAccounts();
    ASSERT_TRUE(settle());
    ASSERT_EQ(core->GetBuiltMarket(), REPORT_MARKET_OVERSEAS);
    CTradePriceSetting* setting = DealMgr()->GetTradeSetting();
    // The settings object belongs to the deal manager and is shared beyond this test, so its three
    // words are saved here.
    const DWORD saved[3] = {setting->words[0], setting->words[1], setting->words[2]};
    struct Case { DWORD stock, futures, overseas; bool asks; };
    // The third case sets both bits (0x400 + 0x001 = 0x401) in the stock and futures words and
    // none in the overseas word, and expects no question.
    for (const Case& k : {Case{0, 0, 0x400, true}, Case{0, 0, 0x001, true}, Case{0x401, 0x401, 0, false}}) {
        // A new order for each case, because a case without a question really cancels its order.
        const COrder placed = Place("377.4", 100);
        ASSERT_FALSE(placed.OrderNo.IsEmpty());
        // Goes through the pane's own command handling, as a click on the query button would.
        pane->SendMessage(WM_COMMAND, IDC_REPORT_QUERY, 0);
        ASSERT_TRUE(settle());
        CTradeReportController* orders = core->GetOrdersController();
        int row = -1;
        for (int i = 0; i < orders->GetRowCount() && row < 0; ++i)
            if (auto v = orders->GetRowValue(i); v && v->order->OrderNo == placed.OrderNo)
                row = i;
        ASSERT_GE(row, 0);
        // The words are changed only now, after the ASSERTs of this case: one that failed later
        // would leave the test with the settings altered.
        setting->words[CTradePriceSetting::kStockWord] = k.stock;
        setting->words[CTradePriceSetting::kFutOptWord] = k.futures;
        setting->words[CTradePriceSetting::kOverseasWord] = k.overseas;
        int asked = 0;
        win32ui::MessageBoxResponder before = win32ui::SetMessageBoxResponder([&asked](const win32ui::MessageBoxEvent& e) {
            // The low four bits of the type hold the button set, apart from the icon bits. Only
            // yes/no boxes count as the question; others get OK.
            if ((e.type & 0xF) != MB_YESNO)
                return IDOK;
            ++asked;
            // Answering no makes the cancel fail, so the order stays open.
            return IDNO;
        });
        const int status = core->RunAction(REPORT_ACT_CANCEL, row);
        win32ui::SetMessageBoxResponder(before);
        // Put back before the checks, so the following wait already runs with the saved settings.
        for (int w = 0; w < 3; ++w)
            setting->words[w] = saved[w];
        EXPECT_EQ(asked, k.asks ? 1 : 0) << k.overseas;
        EXPECT_EQ(status, k.asks ? REPORT_ACTION_FAILED : REPORT_ACTION_SENT_NO_FRAME) << "declined, or sent unasked";
        ASSERT_TRUE(settle());
        // Open exactly when the question was asked and declined; otherwise the cancel went
        // through.
        EXPECT_EQ(Book(placed.OrderNo).IsOpen(), k.asks) << k.overseas;
    }
    // The pane goes before its owner, which holds its settings.
    pane->DestroyWindow();
    pane.reset();
    owner.DestroyWindow();
    win32ui::PumpPendingMessages();
}

} // namespace
