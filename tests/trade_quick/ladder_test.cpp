// The quick-trade window and its price ladder on the simulated broker (the
// real libtshld.so through the trade-service proxy and the deal manager),
// with the quote layer's symbols. Orders are placed and cancelled by mouse
// and keys as a customer would, and the broker's book shows each once.
#include "trade/quick/quicktradedlg.h"

#include "trade/connection/htmlmessagedlg.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcloginreg.h"

#include "kit/xtbutton.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportcontrol.h"
#include "kit/xtpreportrecord.h"
#include "kit/xtpreportrow.h"
#include "qvcommon/qvcommon.h"
#include "qvreport/qvreport.h"
#include "qvstock/stockkey.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradecolor.h"
#include "qvtradeproxy/tradeproxy.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "broker_env.h"
#include "scoped_responder.h"
#include "simbroker/broker.h"
#include "web/htmlmessagewnd.h"
#include "stock/stock_books.h"
#include "win32/afxwin.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kService = sorvik::test::kTradeService;
const char* kStockAccount = "9800077";
const char* kFutAccount = "F900077";
const char* kSymbol = "2330.TW";

sorvik::test::BrokerEnv* g_env = sorvik::test::AddBrokerEnv(sorvik::test::BrokerEnv::Options{
    .login = "D223456786",
    .password = "quick-Pw-7730",
    .customer = "陳快單",
    .accounts = {{kStockAccount, "S"}, {kFutAccount, "F"}, {"H900077", "HK"}, {"9800078", "S"}},
    .listedSymbols = true,
});
sim::SimBroker& Broker() { return g_env->Broker(); }

std::vector<sim::stock::Order> Books() { return sim::stock::Orders(Broker().Store(), {kStockAccount}); }

// The dialog the window lives in: it notes WM_CLOSE instead of closing.
class Host : public CWnd {
public:
    int closes = 0;
    int closing = 0;                    // 0x5D7 from a quick-trade dialog
    std::vector<QTModeData> gone;       // 0x5D9: the settings a dialog hands back

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE) {
            ++closes;
            return 0;
        }
        if (message == WM_QT_DIALOG_CLOSING) ++closing;
        if (message == WM_QT_DIALOG_GONE && lParam) gone.push_back(*reinterpret_cast<const QTModeData*>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class QuickTrade : public ::testing::Test {
protected:
    void SetUp() override {
        sorvik::res::InstallResourceLoaders();  // the dialogs' templates
        boxes_.Install(win32ui::SetMessageBoxResponder, [this](const win32ui::MessageBoxEvent& e) {
            boxTexts_.push_back(e.text);
            return boxAnswer_;
        });
        CString title;
        title.LoadString(52050);
        ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), title, WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                   CRect(0, 0, 420, 760), nullptr, 0));
        CRect rc;
        host_.GetClientRect(&rc);
        ASSERT_TRUE(wnd_.Create(&host_, 6631, rc));
        baseline_ = Books().size();
    }
    void TearDown() override {
        Settle();
        // Whatever a test left working is cancelled at the broker.
        const auto books = Books();
        if (std::any_of(books.begin(), books.end(), [](const auto& o) { return o.qCurrent > o.qMatched; })) {
            wnd_.CancelSide(VT_BS_NONE);
            Settle();
        }
        wnd_.DestroyWindow();
        host_.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    void Open(QTModeData& s) {
        s.SetLastStock(kSymbol, 0);
        wnd_.LoadSettings(&s);
        wnd_.GetBar()->SetQuantity(1);
        ASSERT_EQ(wnd_.GetSymbol(), kSymbol);
        ladder()->RefreshLadder();  // the full list once both limits are known
        Settle();
    }
    CQTLadderWnd3* ladder() { return wnd_.GetLadder(); }
    CQTDatReportCtrl3* grid() { return ladder()->GetGrid(); }
    // Pumps until the queries and answers have come in.
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000);
            win32ui::PumpMessagesUntil([this] { return !wnd_.GetSafeHwnd() || !wnd_.IsQueryRunning(); }, 20000);
            win32ui::PumpPendingMessages();
        }
    }
    // Shows a row on screen and gives the client point of one of its cells.
    CPoint CellPoint(int row, int column) {
        grid()->SetTopRow(std::max(0, row - 5));
        grid()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CXTPReportRow* r = grid()->GetRows()->GetAt(row);
        CRect rc = r->GetItemRect(r->GetRecord()->GetItem(column));
        return rc.CenterPoint();
    }
    void Mouse(UINT message, CPoint pt) {
        const bool right = message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK;
        grid()->SendMessage(message, right ? MK_RBUTTON : MK_LBUTTON,
                            MAKELPARAM(pt.x, pt.y));
    }
    void DoubleClick(int row, int column) {
        CPoint pt = CellPoint(row, column);
        Mouse(WM_LBUTTONDOWN, pt);
        Mouse(WM_LBUTTONUP, pt);
        Mouse(WM_LBUTTONDBLCLK, pt);
        Mouse(WM_LBUTTONUP, pt);
        Settle();
    }
    void Click(int row, int column) {
        CPoint pt = CellPoint(row, column);
        Mouse(WM_LBUTTONDOWN, pt);
        Mouse(WM_LBUTTONUP, pt);
        Settle();
    }
    void RightClick(int row, int column) {
        CPoint pt = CellPoint(row, column);
        Mouse(WM_RBUTTONDOWN, pt);
        Mouse(WM_RBUTTONUP, pt);
        Settle();
    }
    void RightDoubleClick(int row, int column) {
        CPoint pt = CellPoint(row, column);
        Mouse(WM_RBUTTONDOWN, pt);
        Mouse(WM_RBUTTONUP, pt);
        Mouse(WM_RBUTTONDBLCLK, pt);
        Mouse(WM_RBUTTONUP, pt);
        Settle();
    }
    void Key(UINT vk) {
        MSG msg {grid()->GetSafeHwnd(), WM_KEYDOWN, vk, 0, 0, {}};
        if (!ladder()->PreTranslateMessage(&msg)) ladder()->SendMessage(WM_KEYDOWN, vk, 0);
        Settle();
    }
    // The trade connection's notification that the account's orders changed,
    // relayed by the trade connection manager to the trade library's stock
    // manager (listed as the program lists it), which hands it to the window.
    void Notify(int type = 1) {
        QTTradeNotifyRecord r {};
        std::strcpy(r.tsid, kService);
        std::strcpy(r.account, kStockAccount);
        r.accountKind = 1;
        CMgrVT2 connection;
        EXPECT_TRUE(connection.RegisterNotifyWnd(WM_VT_TRADE_NOTIFY, StockMgr()->GetSafeHwnd()));
        EXPECT_TRUE(connection.RegisterNotifyWnd(WM_VT_TRADE_NOTIFY, StockMgr()->GetSafeHwnd()));
        EXPECT_FALSE(connection.RegisterNotifyWnd(WM_VT_QUOTE_NOTIFY, host_.GetSafeHwnd()));
        EXPECT_EQ(connection.GetNotifyWndCount(), 1) << "listed once, so relayed once";
        connection.RelayTradeNotify(WM_VT_TRADE_NOTIFY, static_cast<WPARAM>(type), &r);
        Settle();
    }
    // The broker's orders placed by the test so far.
    std::vector<sim::stock::Order> NewBooks() {
        auto all = Books();
        return std::vector<sim::stock::Order>(all.begin() + static_cast<long>(std::min(baseline_, all.size())), all.end());
    }
    // A row some ticks below the broker's reference price (600): a buy there rests.
    int RestingBuyRow(int below = 8) {
        for (int r = 0; r < ladder()->GetRowCount() - 1; ++r)
            if (ladder()->GetRowPrice(r) > 0 && ladder()->GetRowPrice(r) < 60000)
                return std::min(r + below, ladder()->GetRowCount() - 3);
        ADD_FAILURE() << "no price below 600 on the ladder";
        return ladder()->GetCurPriceRow();
    }
    std::string PriceText(int row) {
        int p = ladder()->GetRowPrice(row);
        CStockKey* key = nullptr;
        (void)key;
        VTPrice v = VTPrice::FromScaled(p, 2);
        return v.Text(2);
    }

    Host host_;
    CQuickTradeWnd3 wnd_;
    size_t baseline_ = 0;
    int boxAnswer_ = IDNO;
    std::vector<std::string> boxTexts_;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;
};

TEST_F(QuickTrade, LadderRowsRunFromTheUpperLimitDownTickByTick) {
    QTModeData s;
    s.SetLastStock(kSymbol, 0);
    wnd_.LoadSettings(&s);
    CStockKey* key = StockMgr()->GetPoolStockKey(kSymbol);
    (void)key;
    // A new ladder shows the 101 rows around the current price first.
    EXPECT_EQ(ladder()->GetRowCount(), 101);
    EXPECT_EQ(ladder()->GetCurPriceRow(), 50);
    EXPECT_EQ(ladder()->GetRowPrice(100), 0);
    ladder()->RefreshLadder();
    const int n = ladder()->GetRowCount();
    ASSERT_GT(n, 3);
    EXPECT_EQ(ladder()->GetRowPrice(n - 1), 0) << "one empty record ends the list";
    EXPECT_EQ(grid()->GetRecords()->GetCount(), n);
    for (int r = 1; r < n - 1; ++r) ASSERT_LT(ladder()->GetRowPrice(r), ladder()->GetRowPrice(r - 1)) << r;
    const int cur = ladder()->GetCurPriceRow();
    EXPECT_GT(cur, 0);
    EXPECT_LT(cur, n - 1);
    // Deal kind 0: the footer's price-less buttons buy at the upper limit and sell at the lower one.
    CString cap;
    grid()->GetFooterButton(25101)->GetWindowText(cap);
    EXPECT_EQ(std::string(cap.GetString()), "漲停買");
}

TEST_F(QuickTrade, ADoubleClickOnABidCellBuysOnceAndTheLadderShowsAndCancelsIt) {
    QTModeData s;
    Open(s);
    const int row = RestingBuyRow();
    const int price = ladder()->GetRowPrice(row);
    ASSERT_GT(price, 0);
    DoubleClick(row, 2);
    auto books = NewBooks();
    ASSERT_EQ(books.size(), 1u) << "one order reached the broker";
    EXPECT_EQ(books[0].side, "B");
    EXPECT_EQ(books[0].qOriginal, 1000) << "one lot";
    EXPECT_EQ(books[0].stockId, "2330");
    Notify(1);
    EXPECT_EQ(std::string(ladder()->GetCellText(ladder()->FindRow(price), 1).GetString()), "1(0)");
    EXPECT_TRUE(ladder()->IsCancelShown(ladder()->FindRow(price), 0));
    EXPECT_EQ(wnd_.GetFiledCount(CQuickTradeWnd3::PriceSideKey(VTPrice::FromScaled(price, 2), 'B')), 1);
    // The cancel cell cancels it.
    Click(ladder()->FindRow(price), 0);
    books = NewBooks();
    ASSERT_EQ(books.size(), 1u) << "nothing new was placed";
    EXPECT_EQ(books[0].qCurrent, 0) << "cancelled";
    Notify(1);
    EXPECT_FALSE(ladder()->IsCancelShown(ladder()->FindRow(price), 0));
}

// As the program runs: the trade-service proxy announces each order the
// broker took to the trade connection manager's window, which fetches the
// record and relays it through the stock manager to the window. Nothing is
// injected. An order placed from another window (the deal manager answers
// that window, not this one) and its cancel reach the ladder this way only.
TEST_F(QuickTrade, OrdersSentShowOnTheirLevelsThroughTheProxysOwnNotifications) {
    CMgrVT2 connection;
    ASSERT_TRUE(connection.InitPos(nullptr));
    ASSERT_EQ(connection.GetNotifyWndCount(), 1) << "the stock manager is listed";
    QTModeData s;
    Open(s);
    const int row = RestingBuyRow();
    const int price = ladder()->GetRowPrice(row);
    ASSERT_GT(price, 0);
    auto levelText = [&](int p) { return std::string(ladder()->GetCellText(ladder()->FindRow(p), 1).GetString()); };
    // The window's own order.
    DoubleClick(row, 2);
    ASSERT_EQ(NewBooks().size(), 1u) << "one order reached the broker";
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return levelText(price) == "1(0)"; }, 20000)) << levelText(price);

    // An order of the same account from elsewhere, two rows lower.
    const int other = ladder()->GetRowPrice(row + 2);
    ASSERT_GT(other, 0);
    COrder o;
    o.TSID = kService;
    o.Account = kStockAccount;
    o.ID = "2330";
    o.BS = VT_BS_BUY;
    o.Vol = 1000;
    o.Price = VTPrice::FromScaled(other, 2);
    COrderArray list;
    list.Add(&o);
    int sent = 0;
    ASSERT_TRUE(DealMgr()->SendOrder(list, AUTH_NEW, &sent, nullptr, nullptr, FALSE));
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return levelText(other) == "1(0)"; }, 20000)) << levelText(other);
    ASSERT_EQ(NewBooks().size(), 2u);
    // The level may show the order (looked up on its notification) before
    // the deal manager has the broker's answer to the send.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000));
    // Its cancel from elsewhere clears the level.
    COrder c = o;
    c.OrderNo = NewBooks()[1].orderNo.c_str();
    c.OID = std::to_string(NewBooks()[1].id).c_str();
    c.TDate = std::atol(NewBooks()[1].tradeDate.c_str());
    COrderArray cancels;
    cancels.Add(&c);
    ASSERT_TRUE(DealMgr()->SendOrder(cancels, AUTH_CANCEL, &sent, nullptr, nullptr, FALSE));
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return !ladder()->IsCancelShown(ladder()->FindRow(other), 0); },
                                           20000));
    EXPECT_TRUE(ladder()->IsCancelShown(ladder()->FindRow(price), 0)) << "the window's own order stays";
    Settle();
    ASSERT_TRUE(VTPInit(nullptr, "", 1));
    connection.DestroyWindow();
    GetTradeSvcLoginRegistry().RemoveAll();
}

TEST_F(QuickTrade, SingleClickModeRightClickCancelAndASpreadRun) {
    QTModeData s;
    s.SetDblClk(0);
    s.SetRBtnDel(1);
    Open(s);
    const int row = RestingBuyRow();
    DoubleClick(row, 1);
    EXPECT_EQ(NewBooks().size(), 1u) << "in single-click mode a double click sends one order";
    Notify(1);
    RightClick(ladder()->FindRow(ladder()->GetRowPrice(row)), 1);
    Notify(1);
    auto books = NewBooks();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].qCurrent, 0) << "the right click cancelled it";

    // A spread run: three prices two rows apart in one list.
    s.SetSpreadOrder(1);
    s.SetSpreadNum(3);
    s.SetSpreadPt(2);
    wnd_.ApplySettings(&s, 0);
    Click(row, 2);
    books = NewBooks();
    ASSERT_EQ(books.size(), 4u);
    std::vector<std::int64_t> prices;
    for (size_t i = 1; i < books.size(); ++i) prices.push_back(books[i].price);
    EXPECT_GT(prices[0], prices[1]);
    EXPECT_GT(prices[1], prices[2]);
}

TEST_F(QuickTrade, DoubleClickModeARightDoubleClickCancelsAndARightClickDoesNot) {
    QTModeData s;
    s.SetDblClk(1);
    s.SetRBtnDel(1);
    Open(s);
    const int row = RestingBuyRow();
    const int price = ladder()->GetRowPrice(row);
    DoubleClick(row, 2);
    ASSERT_EQ(NewBooks().size(), 1u);
    Notify(1);
    RightClick(ladder()->FindRow(price), 1);
    Notify(1);
    EXPECT_GT(NewBooks()[0].qCurrent, 0) << "a single right click waits for the second";
    RightDoubleClick(ladder()->FindRow(price), 1);
    Notify(1);
    auto books = NewBooks();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].qCurrent, 0) << "the right double click cancelled it";
    EXPECT_FALSE(ladder()->IsCancelShown(ladder()->FindRow(price), 0));
}

TEST_F(QuickTrade, KeysMoveTheCursorsAndTrade) {
    QTModeData s;
    s.SetKeyEnable(1);
    s.SetFiveCenter(0);
    Open(s);
    const int cur = ladder()->GetCurPriceRow();
    EXPECT_EQ(ladder()->GetBuyCursor(), cur) << "the first refresh puts both cursors on the current price";
    EXPECT_EQ(ladder()->GetSellCursor(), cur);
    struct Step {
        UINT vk;
        int buy, sell;
    };
    const Step steps[] = {{VK_UP, cur - 1, cur + 1}, {VK_UP, cur - 2, cur + 2}, {VK_DOWN, cur - 1, cur + 1},
                          {VK_DOWN, cur, cur},       {VK_DOWN, cur + 1, cur - 1}, {VK_DOWN, cur + 2, cur - 2}};
    for (const Step& st : steps) {
        Key(st.vk);
        EXPECT_EQ(ladder()->GetBuyCursor(), st.buy);
        EXPECT_EQ(ladder()->GetSellCursor(), st.sell);
    }
    // Left buys once at the buy cursor's price (two ticks below the current one).
    const int price = ladder()->GetRowPrice(ladder()->GetBuyCursor());
    Key(VK_LEFT);
    auto books = NewBooks();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].side, "B");
    EXPECT_EQ(books[0].price, static_cast<std::int64_t>(price) * 100) << "the broker's prices are in 1/10000";
    Notify(1);
    CString shown;
    shown.Format("1(%lld)", static_cast<long long>(books[0].qMatched / 1000));
    EXPECT_EQ(ladder()->GetCellText(ladder()->FindRow(price), 1), shown);
    // '/' cancels the working buys.
    DoubleClick(RestingBuyRow(), 2);
    Notify(1);
    ASSERT_EQ(NewBooks().size(), 2u);
    EXPECT_EQ(NewBooks()[1].qCurrent, 1000);
    Key(191);
    Notify(1);
    EXPECT_EQ(NewBooks()[1].qCurrent, 0);
    EXPECT_EQ(NewBooks().size(), 2u);
    // Space cancels both sides.
    DoubleClick(RestingBuyRow(3), 2);
    Notify(1);
    ASSERT_EQ(NewBooks().size(), 3u);
    Key(VK_SPACE);
    Notify(1);
    EXPECT_EQ(NewBooks()[2].qCurrent, 0);
    // Keypad 3 picks the third preset.
    Key(99);
    EXPECT_EQ(wnd_.GetBar()->GetQuantity(), 3);
    // Escape closes the dialog.
    Key(VK_ESCAPE);
    EXPECT_EQ(host_.closes, 1);
}

// Clicks through the grid's window peer, as a person's mouse gives them: in
// single-click mode a double click still buys once, a right click cancels,
// and a left click on the cancel cell of a resting order cancels it.
TEST_F(QuickTrade, MouseClicksOnTheGridPlaceAndCancelOrders) {
    QTModeData s;
    s.SetDblClk(0);
    s.SetRBtnDel(1);
    Open(s);
    const HWND g = grid()->GetSafeHwnd();
    auto press = [&](int row, int column, std::initializer_list<UINT> messages) {
        const CPoint pt = CellPoint(row, column);
        for (UINT m : messages) {
            const bool right = m == WM_RBUTTONDOWN || m == WM_RBUTTONUP;
            const bool down = m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDOWN;
            ASSERT_TRUE(win32ui::SimulateMouse(g, m, pt.x, pt.y, down ? (right ? MK_RBUTTON : MK_LBUTTON) : 0));
        }
        Settle();
    };
    const int row = RestingBuyRow();
    const int price = ladder()->GetRowPrice(row);
    press(row, 2, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP});
    ASSERT_EQ(NewBooks().size(), 1u) << "one buy for a double click";
    Notify(1);
    EXPECT_TRUE(ladder()->IsCancelShown(ladder()->FindRow(price), 0));
    press(ladder()->FindRow(price), 1, {WM_RBUTTONDOWN, WM_RBUTTONUP});
    Notify(1);
    auto books = NewBooks();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].qCurrent, 0) << "the right click cancelled it";
    EXPECT_FALSE(ladder()->IsCancelShown(ladder()->FindRow(price), 0));
    press(row, 1, {WM_LBUTTONDOWN, WM_LBUTTONUP});
    ASSERT_EQ(NewBooks().size(), 2u) << "a single click buys";
    Notify(1);
    ASSERT_TRUE(ladder()->IsCancelShown(ladder()->FindRow(price), 0));
    press(ladder()->FindRow(price), 0, {WM_LBUTTONDOWN, WM_LBUTTONUP});
    Notify(1);
    books = NewBooks();
    ASSERT_EQ(books.size(), 2u) << "the cancel cell places nothing";
    EXPECT_EQ(books[1].qCurrent, 0) << "the cancel cell cancelled it";
}

// The footer's buttons, clicked: limit-up buy and limit-down sell of a stock
// at the limit prices, and the side-wide cancels of the working orders.
TEST_F(QuickTrade, TheFooterButtonsBuyAndSellAtTheLimitsAndCancelASide) {
    QTModeData s;
    s.SetFiveCenter(0);
    Open(s);
    auto clickButton = [&](UINT id) {
        CXTButton* b = grid()->GetFooterButton(id);
        ASSERT_TRUE(b && b->GetSafeHwnd()) << id;
        CRect rc;
        b->GetClientRect(&rc);
        const CPoint pt = rc.CenterPoint();
        ASSERT_TRUE(win32ui::SimulateMouse(b->GetSafeHwnd(), WM_LBUTTONDOWN, pt.x, pt.y, MK_LBUTTON));
        ASSERT_TRUE(win32ui::SimulateMouse(b->GetSafeHwnd(), WM_LBUTTONUP, pt.x, pt.y, 0));
        Settle();
        Notify(1);
    };
    const int upper = ladder()->GetRowPrice(0);
    const int lower = ladder()->GetRowPrice(ladder()->GetRowCount() - 2);
    clickButton(25101);
    auto books = NewBooks();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].side, "B");
    EXPECT_EQ(books[0].price, static_cast<std::int64_t>(upper) * 100);
    clickButton(25104);
    books = NewBooks();
    ASSERT_EQ(books.size(), 2u);
    EXPECT_EQ(books[1].side, "S");
    EXPECT_EQ(books[1].price, static_cast<std::int64_t>(lower) * 100);
    // Working orders on both sides, then each side's cancel button.
    DoubleClick(RestingBuyRow(), 2);
    Notify(1);
    const int above = ladder()->FindRow(upper) + 2;
    DoubleClick(above, 4);
    Notify(1);
    books = NewBooks();
    ASSERT_EQ(books.size(), 4u);
    ASSERT_GT(books[2].qCurrent, books[2].qMatched);
    ASSERT_GT(books[3].qCurrent, books[3].qMatched);
    clickButton(25100);
    books = NewBooks();
    EXPECT_EQ(books[2].qCurrent, books[2].qMatched) << "the buy's rest is cancelled";
    EXPECT_GT(books[3].qCurrent, books[3].qMatched) << "the sell still works";
    clickButton(25105);
    books = NewBooks();
    EXPECT_EQ(books[3].qCurrent, books[3].qMatched) << "the sell's rest is cancelled";
    EXPECT_EQ(books.size(), 4u);
}

// A typed price off the tick grid is asked about (60519); Yes hands it to the
// trade library as typed, which refuses it with its own message.
TEST_F(QuickTrade, ATypedPriceOffTheTickGridIsSentWhenTheAnswerIsYes) {
    QTModeData s;
    Open(s);
    const int row = RestingBuyRow();
    const int price = ladder()->GetRowPrice(row);
    ASSERT_EQ(price % 100, 0) << "whole-yuan ticks at this price";
    const std::string typed = VTPrice::FromScaled(price + 50, 2).Text(2);
    boxTexts_.clear();
    boxAnswer_ = IDYES;
    std::vector<std::string> asked;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
    qvBoxes.Install(qvSetMessageResponder, [&](const QvMessageBox& box) {
        asked.push_back(box.text);
        return IDYES;
    });
    grid()->GetPriceBox()->SetWindowText(typed.c_str());
    grid()->SendMessage(WM_COMMAND, 25106, 0);
    Settle();
    qvBoxes.Restore();
    CString m;
    m.LoadString(60519);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0], m.GetString());
    ASSERT_EQ(boxTexts_.size(), 1u) << "the order reached the trade library";
    EXPECT_NE(boxTexts_[0].find(COrderUtil::OrderCheckErrorString(VT_CHECK_OFF_TICK).GetString()), std::string::npos);
    EXPECT_TRUE(NewBooks().empty());
}

// The ladder's frame: four rings inside its edge, three of trade colour 4
// and a grey one; a keyboard-mode ladder whose grid has the focus draws its
// two inner rings in the focus colour.
TEST_F(QuickTrade, TheFrameShowsTheFocusOfAKeyboardModeLadder) {
    auto rings = [&]() {
        ladder()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        CClientDC dc(ladder());
        CRect rc;
        ladder()->GetClientRect(&rc);
        std::vector<COLORREF> out;
        for (int x = 0; x < 4; ++x) out.push_back(dc.GetPixel(x, rc.Height() / 2));
        return out;
    };
    const COLORREF edge = GetColor(4), grey = RGB(0xC0, 0xC0, 0xC0), focus = 0x7066F1;
    QTModeData s;
    s.SetKeyEnable(1);
    Open(s);
    ladder()->FocusGrid();
    Settle();
    EXPECT_EQ(rings(), (std::vector<COLORREF>{edge, edge, focus, focus}));
    wnd_.GetBar()->SetFocus();
    Settle();
    EXPECT_EQ(rings(), (std::vector<COLORREF>{edge, edge, edge, grey})) << "the grid lost the focus";
    s.SetKeyEnable(0);
    wnd_.ApplySettings(&s, 0);
    ladder()->FocusGrid();
    Settle();
    EXPECT_EQ(rings(), (std::vector<COLORREF>{edge, edge, edge, grey})) << "no keyboard mode";
}

// Keys typed on the grid itself (through its window peer, as a person types
// them) reach the ladder: the arrows move the cursors, Shift+Left buys at the
// upper limit and '8' cancels the working sells.
TEST_F(QuickTrade, KeysTypedOnTheGridTradeFromTheKeyboard) {
    QTModeData s;
    s.SetKeyEnable(1);
    s.SetFiveCenter(0);
    Open(s);
    ladder()->FocusGrid();
    const HWND g = grid()->GetSafeHwnd();
    auto type = [&](UINT vk, UINT mk = 0) {
        ASSERT_TRUE(win32ui::SimulateKey(g, vk, true, mk));
        ASSERT_TRUE(win32ui::SimulateKey(g, vk, false, mk));
        Settle();
    };
    const int cur = ladder()->GetCurPriceRow();
    type(VK_UP);
    EXPECT_EQ(ladder()->GetBuyCursor(), cur - 1);
    EXPECT_EQ(ladder()->GetSellCursor(), cur + 1);
    type(VK_DOWN);
    EXPECT_EQ(ladder()->GetBuyCursor(), cur);
    EXPECT_EQ(ladder()->GetSellCursor(), cur);
    type(VK_LEFT, MK_SHIFT);
    auto books = NewBooks();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].side, "B");
    EXPECT_EQ(books[0].price, static_cast<std::int64_t>(ladder()->GetRowPrice(0)) * 100) << "at the upper limit";
    type(VK_RIGHT);
    books = NewBooks();
    ASSERT_EQ(books.size(), 2u);
    EXPECT_EQ(books[1].side, "S");
    EXPECT_EQ(books[1].price, static_cast<std::int64_t>(ladder()->GetRowPrice(cur)) * 100);
    Notify(1);
    type('8');
    Notify(1);
    books = NewBooks();
    ASSERT_EQ(books.size(), 2u);
    EXPECT_EQ(books[1].qCurrent, books[1].qMatched) << "the sell's rest is cancelled";
}

// The footer's lock button: the dialog's setting and the ladder lock
// together, the current price sits in the middle of the page, the limit
// prices stay in view, red above and green below; scrolling unlocks again.
TEST_F(QuickTrade, TheLockButtonCentresTheCurrentPriceAndScrollingUnlocks) {
    QTModeData s;
    s.SetFiveCenter(0);
    Open(s);
    ASSERT_FALSE(ladder()->IsLocked());
    const int n = ladder()->GetRowCount();
    ASSERT_GT(n, 30) << "the full list from the upper to the lower limit";
    grid()->SetTopRow(0);
    grid()->SendMessage(WM_COMMAND, 25109, 0);  // the footer's lock button
    Settle();
    ASSERT_TRUE(ladder()->IsLocked());
    EXPECT_TRUE(grid()->IsLocked());
    EXPECT_EQ(wnd_.GetSettings()->GetFiveCenter(), 1);
    EXPECT_EQ(ladder()->GetRowCount(), n) << "the list itself stays the plain full list";
    const int cur = ladder()->GetCurPriceRow();
    const int page = grid()->RowsFitting(0, TRUE);
    ASSERT_GT(page, 4);
    EXPECT_EQ(grid()->GetTopRowIndex(), std::clamp(cur - page / 2 + 1, 0, n - page));
    auto priceCell = [&](int record) {
        auto* rec = dynamic_cast<CQuickTradeRec3*>(grid()->GetRecords()->GetAt(record));
        return rec ? rec->Text(3) : nullptr;
    };
    ASSERT_NE(priceCell(0), nullptr);
    EXPECT_EQ(priceCell(0)->GetPriceValue(), ladder()->GetRowPrice(0));
    EXPECT_EQ(priceCell(0)->GetFillColor(), RGB(255, 0, 0));
    EXPECT_EQ(priceCell(n - 2)->GetPriceValue(), ladder()->GetRowPrice(n - 2));
    EXPECT_EQ(priceCell(n - 2)->GetFillColor(), RGB(0, 255, 0));
    EXPECT_TRUE(priceCell(cur)->IsCurPriceMark()) << "a locked ladder marks the current price";
    grid()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const int shown = grid()->GetScreenRowsCount();
    ASSERT_GT(shown, 4);
    EXPECT_EQ(grid()->GetScreenRow(0)->GetIndex(), 0) << "the upper limit in the top place";
    EXPECT_EQ(grid()->GetScreenRow(shown - 2)->GetIndex(), n - 2) << "the lowest price above the cut row";
    EXPECT_EQ(ladder()->GetTotalsRow(), grid()->GetTopRowIndex() + shown - 1) << "the totals in the last place";
    // A double click in the lowest price's place buys at that price, and a
    // right press on the highest price's place moves nothing either.
    CXTPReportRow* lowest = grid()->GetScreenRow(shown - 2);
    const CPoint pt = lowest->GetItemRect(lowest->GetRecord()->GetItem(2)).CenterPoint();
    const int top = grid()->GetTopRowIndex();
    Mouse(WM_LBUTTONDOWN, pt);
    EXPECT_EQ(grid()->GetTopRowIndex(), top) << "the press leaves the page where it is";
    Mouse(WM_LBUTTONUP, pt);
    Mouse(WM_LBUTTONDBLCLK, pt);
    Mouse(WM_LBUTTONUP, pt);
    Settle();
    const auto books = NewBooks();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].side, "B");
    EXPECT_EQ(books[0].price, static_cast<std::int64_t>(ladder()->GetRowPrice(n - 2)) * 100);
    CXTPReportRow* highest = grid()->GetScreenRow(0);
    Mouse(WM_RBUTTONDOWN, highest->GetItemRect(highest->GetRecord()->GetItem(2)).CenterPoint());
    Mouse(WM_RBUTTONUP, highest->GetItemRect(highest->GetRecord()->GetItem(2)).CenterPoint());
    Settle();
    EXPECT_EQ(grid()->GetTopRowIndex(), top);
    // Scrolling asks the window to unlock: the setting follows.
    grid()->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    Settle();
    EXPECT_FALSE(ladder()->IsLocked());
    EXPECT_FALSE(grid()->IsLocked());
    EXPECT_EQ(wnd_.GetSettings()->GetFiveCenter(), 0);
    EXPECT_FALSE(priceCell(cur)->IsCurPriceMark());
}

// Home pressed with the keyboard in the ladder, as a trader presses it, with
// hot keys on and off: each press turns the lock over (the dialog's setting
// follows) and leaves the current price in the middle of the page, locking
// from a page scrolled to the top as much as unlocking.
TEST_F(QuickTrade, HomeInTheLadderTurnsTheLockOverAndCentresTheCurrentPrice) {
    for (int hotKeys : {0, 1}) {
        SCOPED_TRACE(hotKeys);
        QTModeData s;
        s.SetKeyEnable(hotKeys);
        s.SetFiveCenter(0);
        Open(s);
        ASSERT_FALSE(ladder()->IsLocked());
        grid()->SetFocus();
        ASSERT_EQ(::GetFocus(), grid()->GetSafeHwnd());
        const int n = ladder()->GetRowCount();
        const int page = grid()->RowsFitting(0, TRUE);
        ASSERT_GT(n, page + 4) << "a list longer than the page";
        for (BOOL locks : {TRUE, FALSE, TRUE}) {
            SCOPED_TRACE(locks);
            grid()->SetTopRow(0);  // the page away from the current price
            ASSERT_EQ(grid()->GetTopRowIndex(), 0);
            ASSERT_TRUE(win32ui::SimulateKey(grid()->GetSafeHwnd(), VK_HOME, true));
            ASSERT_TRUE(win32ui::SimulateKey(grid()->GetSafeHwnd(), VK_HOME, false));
            Settle();
            EXPECT_EQ(ladder()->IsLocked(), locks) << "one press, one turn";
            EXPECT_EQ(grid()->IsLocked(), locks);
            EXPECT_EQ(wnd_.GetSettings()->GetFiveCenter(), locks ? 1 : 0);
            const int cur = ladder()->GetCurPriceRow();
            EXPECT_EQ(grid()->GetTopRowIndex(), std::clamp(cur - page / 2 + 1, 0, n - page));
            EXPECT_EQ(::GetFocus(), grid()->GetSafeHwnd()) << "the keyboard stays in the ladder";
        }
        // Back to unlocked for the next round.
        grid()->SendMessage(WM_COMMAND, 25109, 0);
        Settle();
        ASSERT_FALSE(ladder()->IsLocked());
    }
}

// The last wholly visible row shows the totals over the price it covers: a
// double click on its bid or ask cell places nothing.
TEST_F(QuickTrade, ADoubleClickOnTheTotalsRowPlacesNothing) {
    QTModeData s;
    Open(s);
    grid()->SetTopRow(std::max(0, ladder()->GetCurPriceRow() - 5));
    Settle();
    grid()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const int totals = ladder()->GetTotalsRow();
    ASSERT_GT(totals, 0);
    ASSERT_NE(ladder()->GetRowPrice(totals), 0) << "a price row lies under the totals";
    CXTPReportRow* row = grid()->GetRows()->GetAt(totals);
    ASSERT_NE(row, nullptr);
    for (int column : {2, 4}) {
        const CPoint pt = row->GetItemRect(row->GetRecord()->GetItem(column)).CenterPoint();
        Mouse(WM_LBUTTONDOWN, pt);
        Mouse(WM_LBUTTONUP, pt);
        Mouse(WM_LBUTTONDBLCLK, pt);
        Mouse(WM_LBUTTONUP, pt);
        Settle();
    }
    EXPECT_EQ(ladder()->GetTotalsRow(), totals);
    EXPECT_TRUE(NewBooks().empty());
}

TEST_F(QuickTrade, LeftWithoutACursorPriceSendsNothing) {
    QTModeData s;
    s.SetKeyEnable(1);
    Open(s);
    // A symbol whose cursors were cleared and not yet placed again.
    s.SetKeyEnable(0);
    wnd_.ApplySettings(&s, 0);
    s.SetKeyEnable(1);
    wnd_.ApplySettings(&s, 0);
    ASSERT_EQ(ladder()->GetBuyCursor(), -1);
    Key(VK_LEFT);
    Key(VK_RIGHT);
    EXPECT_TRUE(NewBooks().empty());
}

TEST_F(QuickTrade, AnotherDialogsSharedSettingsReachTheLadder) {
    QTModeData s;
    s.SetFontSize(3);
    Open(s);
    QTModeData other;
    other.SetDblClk(0);
    other.SetRBtnDel(1);
    other.SetFontSize(0);
    other.SetLastStock("2317.TW", 0);
    wnd_.MergeSettings(&other);
    EXPECT_EQ(wnd_.GetSettings()->GetDblClk(), 0);
    EXPECT_EQ(wnd_.GetSettings()->GetRBtnDel(), 1);
    EXPECT_EQ(wnd_.GetSettings()->GetFontSize(), 3) << "not shared";
    EXPECT_EQ(wnd_.GetSymbol(), kSymbol);
    // The ladder takes the single-click mode at once.
    const int row = RestingBuyRow();
    Click(row, 2);
    EXPECT_EQ(NewBooks().size(), 1u);
}

TEST_F(QuickTrade, ALogoutEmptiesTheWindow) {
    QTModeData s;
    Open(s);
    DoubleClick(RestingBuyRow(), 2);
    Notify(1);
    ASSERT_GT(wnd_.GetFiledTotal(), 0);
    wnd_.SetConnectionState(nullptr, 0);
    EXPECT_TRUE(wnd_.GetSymbol().IsEmpty());
    EXPECT_EQ(wnd_.GetFiledTotal(), 0);
    EXPECT_EQ(ladder()->GetRowCount(), 0);
    EXPECT_EQ(grid()->GetRecords()->GetCount(), 0);
    // Clicks on the empty ladder do nothing.
    Mouse(WM_LBUTTONDBLCLK, CPoint(100, 100));
    Settle();
    EXPECT_EQ(NewBooks().size(), 1u);
    wnd_.SetConnectionState(nullptr, 1);
    ASSERT_EQ(wnd_.SetSymbol(kSymbol, 0, 0), 1);
    Settle();
    EXPECT_GT(ladder()->GetRowCount(), 0);
}

TEST_F(QuickTrade, TypedPrices) {
    QTModeData s;
    Open(s);
    struct Case {
        const char* text;
        bool refused;  // 60518, nothing posted
    };
    // The questions and refusals are the program's messages with the warning
    // sign, owned by the ladder (a dialog kept on top does not hide them).
    std::vector<QvMessageBox> asked;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
    qvBoxes.Install(qvSetMessageResponder, [&](const QvMessageBox& box) {
        asked.push_back(box);
        boxTexts_.push_back(box.text);
        return boxAnswer_;
    });
    for (const Case& c : {Case {"12.5.1", true}, Case {"1a", true}, Case {"", true}}) {
        boxTexts_.clear();
        grid()->GetPriceBox()->SetWindowText(c.text);
        grid()->SendMessage(WM_COMMAND, 25106, 0);
        Settle();
        ASSERT_EQ(boxTexts_.size(), 1u) << c.text;
        CString m;
        m.LoadString(60518);
        EXPECT_EQ(boxTexts_[0], m.GetString());
        EXPECT_EQ(asked.back().type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    }
    // Off the tick grid: more decimals than the symbol's, and outside the limits.
    const int row = RestingBuyRow();
    const std::string base = PriceText(row);
    for (std::string typed : {base + "1", std::string("1.00")}) {
        boxTexts_.clear();
        asked.clear();
        boxAnswer_ = IDNO;
        grid()->GetPriceBox()->SetWindowText(typed.c_str());
        grid()->SendMessage(WM_COMMAND, 25106, 0);
        Settle();
        ASSERT_EQ(boxTexts_.size(), 1u) << typed;
        CString m;
        m.LoadString(60519);
        EXPECT_EQ(boxTexts_[0], m.GetString());
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].owner, ladder()->GetSafeHwnd());
        EXPECT_EQ(asked[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(asked[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    }
    qvBoxes.Restore();
    EXPECT_TRUE(NewBooks().empty()) << "No drops them";
    // On the grid: sent without a question.
    boxTexts_.clear();
    grid()->GetPriceBox()->SetWindowText((" " + base + " ").c_str());
    grid()->SendMessage(WM_COMMAND, 25106, 0);
    Settle();
    EXPECT_TRUE(boxTexts_.empty());
    ASSERT_EQ(NewBooks().size(), 1u);
}

TEST_F(QuickTrade, TheRiskWarningComesBeforeTheFirstDialogAndAfterALogout) {
    ASSERT_TRUE(CQuickTradeDlg3::IsWarningPending()) << "pending at start";
    boxTexts_.clear();
    // The broker's own warning, one for clicks and one for hot keys, in its
    // message dialog with accept and refuse.
    std::vector<std::string> shown;
    int press = IDCANCEL;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        auto* d = dynamic_cast<CHtmlMessageDlg*>(e.dialog);
        if (d && d->GetHtmlWnd()) shown.push_back(d->GetHtmlWnd()->GetHtmlCtrl().GetHtmlBody().GetString());
        EXPECT_NE(::GetDlgItem(e.hDlg, IDCANCEL), nullptr) << "a refuse button";
        if (const char* dir = std::getenv("SORVIK_PICS")) {
            win32ui::PumpMessagesUntil([] { return false; }, 3000);  // the page loads
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/quick-trade-risk-" + std::to_string(shown.size()) + ".png").c_str());
        }
        win32ui::ClickDlgItem(e.hDlg, press);
    });
    EXPECT_EQ(CQuickTradeDlg3::ShowMsg(&host_, 0), 0);
    EXPECT_TRUE(CQuickTradeDlg3::IsWarningPending());
    press = IDOK;
    EXPECT_EQ(CQuickTradeDlg3::ShowMsg(&host_, 1), 1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("閃電下單風險預告"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("熱鍵"), std::string::npos) << shown[1];
    EXPECT_TRUE(boxTexts_.empty()) << "the broker has its own";
    EXPECT_EQ(CQuickTradeDlg3::ShowMsg(&host_, 0), 1) << "the second dialog opens without one";
    EXPECT_EQ(shown.size(), 2u);
    win32ui::SetDialogResponder({});

    CQuickTradeDlg3 dlg(nullptr, &host_);
    ASSERT_TRUE(dlg.CreateDlg(&host_, 1));
    QTModeData s;
    s.SetFontSize(2);
    s.SetTopMost(0);
    s.SetLastStock(kSymbol, 0);
    ASSERT_EQ(dlg.OpenWithSettings(&s), 1);
    dlg.ShowWindow(SW_SHOW);
    CRect rc;
    dlg.GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), 365 + 156) << "with the side panel";
    EXPECT_EQ(rc.Height(), 410);
    CString title;
    dlg.GetWindowText(title);
    EXPECT_EQ(std::string(title.GetString()), "閃電下單2");
    Settle();
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), (std::string(dir) + "/quick-trade-dialog.png").c_str()));
    }
    dlg.SetConnectionState(nullptr, 0);
    EXPECT_TRUE(CQuickTradeDlg3::IsWarningPending()) << "a logout asks again";
    dlg.SendMessage(WM_CLOSE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(host_.closing, 1);
    dlg.DestroyWindow();
    ASSERT_EQ(host_.gone.size(), 1u);
    int cx = 0, cy = 0;
    host_.gone[0].GetDlgSize(cx, cy);
    EXPECT_EQ(cx, 365 + 156);
    EXPECT_EQ(cy, 410);
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) { win32ui::ClickDlgItem(e.hDlg, IDOK); });
    EXPECT_EQ(CQuickTradeDlg3::ShowMsg(&host_, 0), 1);
    win32ui::SetDialogResponder({});
}

TEST_F(QuickTrade, TheHelpIsTheBrokersMessageWithOneButtonAndOkCountsAsAccepted) {
    CQuickTradeDlg3 dlg(nullptr, &host_);
    ASSERT_TRUE(dlg.CreateDlg(&host_, 0));
    QTModeData s;
    s.SetLastStock(kSymbol, 0);
    ASSERT_EQ(dlg.OpenWithSettings(&s), 1);
    for (UINT how : {0u, 1u}) {
        CQuickTradeDlg3::ArmRiskWarning();
        std::vector<std::string> captions, bodies;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            char caption[128] = {};
            ::GetWindowText(e.hDlg, caption, sizeof caption);
            captions.push_back(caption);
            auto* d = dynamic_cast<CHtmlMessageDlg*>(e.dialog);
            if (d && d->GetHtmlWnd()) bodies.push_back(d->GetHtmlWnd()->GetHtmlCtrl().GetHtmlBody().GetString());
            EXPECT_EQ(::GetParent(e.hDlg), dlg.GetSafeHwnd()) << "owned by the dialog";
            HWND refuse = ::GetDlgItem(e.hDlg, IDCANCEL);
            EXPECT_TRUE(!refuse || !::IsWindowVisible(refuse)) << "one button";
            if (const char* dir = std::getenv("SORVIK_PICS")) {
                win32ui::PumpMessagesUntil([] { return false; }, 3000);  // the page loads
                win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/quick-trade-help.png").c_str());
            }
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
        boxTexts_.clear();
        if (how == 0) dlg.SendMessage(WM_SYSCOMMAND, CQuickTradeDlg3::kCmdHelp, 0);
        else EXPECT_EQ(dlg.ShowHelp(), 1);
        win32ui::SetDialogResponder({});
        CString title;
        title.LoadString(59694);
        ASSERT_EQ(captions.size(), 1u) << how;
        EXPECT_EQ(captions[0], title.GetString());
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_NE(bodies[0].find("閃電下單操作說明"), std::string::npos) << bodies[0];
        EXPECT_TRUE(boxTexts_.empty());
        EXPECT_FALSE(CQuickTradeDlg3::IsWarningPending()) << "read and confirmed";
    }
    CQuickTradeDlg3::ArmRiskWarning();
    dlg.DestroyWindow();
}

TEST_F(QuickTrade, Picture) {
    const char* dir = std::getenv("SORVIK_PICS");
    QTModeData s;
    s.SetFiveCenter(0);
    Open(s);
    const int row = RestingBuyRow(2);
    DoubleClick(row, 2);
    DoubleClick(row + 2, 1);
    DoubleClick(row + 2, 1);
    Notify(1);
    grid()->SetTopRow(std::max(0, row - 12));
    ladder()->RefreshLadder();
    EXPECT_TRUE(ladder()->IsCancelShown(row, 0));
    // The totals row sums the day's own buys in lots (earlier tests' orders included).
    long long q = 0, f = 0;
    for (const auto& o : Books())
        if (o.side == "B" && o.stockId == "2330") q += o.qCurrent, f += o.qMatched;
    CString totals;
    totals.Format("%lld(%lld)", q / 1000, f / 1000);
    EXPECT_EQ(ladder()->GetCellText(ladder()->GetTotalsRow(), 1), totals);
    EXPECT_GE(q / 1000, 3);
    std::string path = dir ? std::string(dir) + "/quick-trade.png" : (g_env->home->path() / "quick-trade.png").string();
    EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), path.c_str()));
}

} // namespace

// The simulated broker of this program's tests (grid_test.cpp uses it too).
sim::SimBroker& QuickTradeBroker() { return Broker(); }

// Each ladder cell measured gives the grid a light-green selected row behind
// the cell's own text colour and grey dividers; its background is the
// report's default trade colour.
TEST_F(QuickTrade, ALadderCellSetsTheSelectedRowAndDividerColours) {
    QTModeData s;
    s.SetLastStock(kSymbol, 0);
    wnd_.LoadSettings(&s);
    ladder()->RefreshLadder();
    auto* row = dynamic_cast<CQuickTradeRec3*>(grid()->GetRecords()->GetAt(1));
    ASSERT_NE(row, nullptr);
    CXTPReportPaintManager* paint = grid()->GetPaintManager();
    ASSERT_NE(paint, nullptr);
    XTP_REPORTRECORDITEM_DRAWARGS args;
    args.pControl = grid();
    args.pItem = row->GetItem(2);
    XTP_REPORTRECORDITEM_METRICS metrics;
    row->GetItemMetrics(&args, &metrics);
    EXPECT_EQ(paint->m_clrHighlight.GetValue(), RGB(196, 223, 155));
    EXPECT_EQ(paint->m_clrGridLine.GetValue(), RGB(128, 128, 128));
    EXPECT_EQ(metrics.clrBackground, GetColor(14));
    if (metrics.clrForeground != XTP_REPORT_COLOR_DEFAULT)
        EXPECT_EQ(paint->m_clrHighlightText.GetValue(), metrics.clrForeground);
}

// A new ladder row: a class of its own (not made by name), no order, " " in
// its five text cells and a single cancel entry (6905, 14, 1, 0) of state 0
// in each button; the ladder's refresh passes over a record of another
// class at a row position.
TEST_F(QuickTrade, ALadderRowIsAFixedFrameOfSevenCells) {
    auto* list0 = new CQTActionArgs;
    list0->Add(CQTLadderWnd3::kCancelAction, 14, TRUE, 0);
    auto* list6 = new CQTActionArgs;
    list6->Add(CQTLadderWnd3::kCancelAction, 14, TRUE, 0);
    CQuickTradeRec3 row(list0, list6);
    EXPECT_STREQ(row.GetRuntimeClass()->m_lpszClassName, "CQuickTradeRec3");
    EXPECT_EQ(CRuntimeClass::FromName("CQuickTradeRec3") ? CRuntimeClass::FromName("CQuickTradeRec3")->CreateObject()
                                                          : nullptr,
              nullptr);
    EXPECT_EQ(row.GetOrder(), nullptr);
    ASSERT_EQ(row.GetItemCount(), 7);
    for (int c = 1; c <= 5; ++c) {
        ASSERT_NE(row.Text(c), nullptr) << c;
        EXPECT_EQ(row.Text(c)->GetCaption(nullptr), " ") << c;
    }
    for (int c : {0, 6}) {
        ASSERT_NE(row.Button(c), nullptr) << c;
        CActionArgs* actions = row.Button(c)->GetActions();
        ASSERT_EQ(actions->GetSize(), 1);
        const CActionArg* a = actions->GetAt(0);
        EXPECT_EQ(a->nActionID, 6905);
        EXPECT_EQ(a->nValue, 14);
        EXPECT_TRUE(a->bEnabled);
        EXPECT_EQ(a->nShown, 0);
        EXPECT_EQ(a->nState, 0);
    }
    EXPECT_EQ(row.Button(0)->GetActions(), list0) << "the list is the cell's";
    EXPECT_EQ(row.Button(6)->GetActions(), list6);

    QTModeData s;
    s.SetLastStock(kSymbol, 0);
    wnd_.LoadSettings(&s);
    ladder()->RefreshLadder();
    CXTPReportRecords* records = grid()->GetRecords();
    ASSERT_GT(records->GetCount(), 3);
    records->RemoveAt(2);
    records->InsertAt(2, new CStockTradeRec);
    EXPECT_EQ(ladder()->RefreshLadder(), ladder()->RefreshLadder()) << "the refresh runs over it";
    EXPECT_EQ(dynamic_cast<CQuickTradeRec3*>(records->GetAt(2)), nullptr);
    EXPECT_NE(dynamic_cast<CQuickTradeRec3*>(records->GetAt(3)), nullptr);
}

TEST_F(QuickTrade, TheCellUnderTheMouseIsForgottenWhenTheRowsAreRemoved) {
    QTModeData s;
    Open(s);
    const int row = ladder()->GetCurPriceRow();
    const CPoint pt = CellPoint(row, 2);
    Mouse(WM_MOUSEMOVE, pt);
    auto* cell = static_cast<CQTReportItemText*>(grid()->GetRows()->GetAt(row)->GetRecord()->GetItem(2));
    EXPECT_TRUE(cell->IsHover());
    // A logout removes the rows; the next symbol builds new ones. Moving,
    // leaving and losing the focus then touch only the new rows.
    wnd_.SetConnectionState(nullptr, 0);
    ASSERT_EQ(grid()->GetRecords()->GetCount(), 0);
    wnd_.SetConnectionState(nullptr, 1);
    ASSERT_EQ(wnd_.SetSymbol(kSymbol, 0, 0), 1);
    Settle();
    ASSERT_GT(grid()->GetRecords()->GetCount(), 0);
    Mouse(WM_MOUSEMOVE, CellPoint(ladder()->GetCurPriceRow(), 4));
    grid()->SendMessage(WM_MOUSELEAVE);
    Mouse(WM_MOUSEMOVE, CellPoint(ladder()->GetCurPriceRow(), 2));
    grid()->SendMessage(WM_MOUSEMOVE, 0, static_cast<LPARAM>(-1));
    for (int r = 0; r < grid()->GetRows()->GetCount(); ++r)
        for (int c = 1; c <= 5; ++c)
            EXPECT_FALSE(static_cast<CQTReportItemText*>(grid()->GetRows()->GetAt(r)->GetRecord()->GetItem(c))->IsHover())
                << r << "," << c;
}

TEST_F(QuickTrade, TheLimitRowsAreRedAndGreenBehindTheTextColourTheyHave) {
    // Fourteen colour triples: the price column's slot (the third) gets a
    // fill and a text colour of its own.
    CString colours;
    for (int i = 0; i < 14; ++i) colours.AppendFormat(i ? ",%d,%d,0" : "%d,%d,0", 100 + i, i == 2 ? 0x123456 : 7);
    QTModeData s;
    s.SetColourText(colours);
    Open(s);
    const int count = ladder()->GetRowCount();
    ASSERT_GT(count, 3);
    auto price = [&](int row) {
        return static_cast<CQTReportItemText*>(grid()->GetRecords()->GetAt(row)->GetItem(3));
    };
    const COLORREF before0 = price(0)->GetTextColor(), beforeLow = price(count - 2)->GetTextColor();
    grid()->SetTopRow(0);
    ladder()->RefreshLadder();
    grid()->SetTopRow(std::max(0, count - 12));
    ladder()->RefreshLadder();
    EXPECT_EQ(price(0)->GetFillColor(), RGB(255, 0, 0));
    EXPECT_EQ(price(count - 2)->GetFillColor(), RGB(0, 255, 0));
    EXPECT_EQ(price(0)->GetTextColor(), before0);
    EXPECT_EQ(price(count - 2)->GetTextColor(), beforeLow);
    EXPECT_NE(before0, static_cast<COLORREF>(0x123456));
    // Every other price row takes the slot's colours.
    const int other = count - 4;
    EXPECT_EQ(price(other)->GetFillColor(), static_cast<COLORREF>(102));
    EXPECT_EQ(price(other)->GetTextColor(), static_cast<COLORREF>(0x123456));
}
