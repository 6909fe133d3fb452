// The quick-trade bar's order panels, one per deal kind, on the simulated
// broker's stock and futures accounts: which panel and inputs show for each
// kind, the values they put into an order, the switch between them; and the
// window's look-ups of the single orders that the proxy's notifications name.
#include "trade/quick/quicktradedlg.h"

#include "trade/connection/mgrvt2.h"
#include "trade/reports/quickqueryframe.h"
#include "trade/reports/quickqueryhostdlg.h"
#include "trade/reports/reportcontroller.h"

#include "qvlog/qvlogfile.h"
#include "qvlog/qvlogmgr.h"
#include "qvreport/qvreport.h"
#include "kit/xtbutton.h"
#include "kit/xtpreportcolumn.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/quickbar.h"
#include "qvtrade/stockmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "broker_env.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "simbroker/broker.h"
#include "sqlite/sqlite.h"
#include "futures/futures_books.h"
#include "stock/stock_books.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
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
const char* kStockAccount = "9800088";
const char* kFutAccount = "F900088";
const char* kStock = "2330.TW";
const char* kFuture = "TX00.TF";

sorvik::test::BrokerEnv* g_env = sorvik::test::AddBrokerEnv(sorvik::test::BrokerEnv::Options{
    .login = "E223456781",
    .password = "quick-Bar-4410",
    .customer = "林快板",
    .accounts = {{kStockAccount, "S"}, {kFutAccount, "F"}},
    .listedSymbols = true,
});
sim::SimBroker& Broker() { return g_env->Broker(); }

std::vector<sim::stock::Order> Books() { return sim::stock::Orders(Broker().Store(), {kStockAccount}); }

std::string Text(CWnd& w) {
    CString t;
    w.GetWindowText(t);
    return t.GetString();
}

std::vector<std::string> Items(CComboBox& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.GetCount(); ++i) {
        CString t;
        c.GetLBText(i, t);
        out.emplace_back(t.GetString());
    }
    return out;
}

class QuickBar : public ::testing::Test {
protected:
    void SetUp() override {
        boxes_.Install(win32ui::SetMessageBoxResponder, [this](const win32ui::MessageBoxEvent& e) {
            boxTexts_.push_back(e.text);
            return IDNO;
        });
        ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "閃電下單", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                   CRect(0, 0, 460, 640), nullptr, 0));
        CRect rc;
        host_.GetClientRect(&rc);
        ASSERT_TRUE(wnd_.Create(&host_, 6631, rc));
        settings_.SetLastStock(kStock, 0);
        wnd_.LoadSettings(&settings_);
        ASSERT_EQ(wnd_.GetSymbol(), kStock);
        Settle();
    }
    void TearDown() override {
        Settle();
        const auto books = Books();
        if (std::any_of(books.begin(), books.end(), [](const auto& o) { return o.qCurrent > o.qMatched; })) {
            for (const auto& o : books) {
                if (o.qCurrent <= o.qMatched) continue;
                COrder c = StockOrder(static_cast<int>(o.price / 100));
                c.OrderNo = o.orderNo.c_str();
                c.OID = std::to_string(o.id).c_str();
                c.TDate = std::atol(o.tradeDate.c_str());
                Send(c, AUTH_CANCEL);
            }
            Settle();
        }
        wnd_.DestroyWindow();
        host_.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000);
            win32ui::PumpMessagesUntil([this] { return !wnd_.GetSafeHwnd() || !wnd_.IsQueryRunning(); }, 20000);
            win32ui::PumpPendingMessages();
        }
    }
    CQuickBarWnd3* bar() { return wnd_.GetBar(); }
    CQTLadderWnd3* ladder() { return wnd_.GetLadder(); }
    // A stock order of the account at a price in whole dollars, as another window sends it.
    static COrder StockOrder(int dollars) {
        COrder o;
        o.TSID = kService;
        o.Account = kStockAccount;
        o.ID = "2330";
        o.StockID = kStock;
        o.BS = VT_BS_BUY;
        o.Vol = 1000;
        o.Price = VTPrice::FromScaled(dollars * 100, 2);
        return o;
    }
    static void Send(COrder& o, int auth) {
        COrderArray list;
        list.Add(&o);
        int sent = 0;
        ASSERT_TRUE(DealMgr()->SendOrder(list, auth, &sent, nullptr, nullptr, FALSE));
    }
    // The trade connection relays one notification record to the window, as
    // it does with the proxy's own (through the trade library's stock manager).
    static void Relay(const TradeNotice& n) {
        CMgrVT2 connection;
        EXPECT_TRUE(connection.RegisterNotifyWnd(WM_VT_TRADE_NOTIFY, StockMgr()->GetSafeHwnd()));
        connection.RelayTradeNotify(WM_VT_TRADE_NOTIFY, static_cast<WPARAM>(TRADE_NOTICE_ONE_ORDER), &n);
    }
    static TradeNotice OneOrderNotice(const sim::stock::Order& o) {
        TradeNotice n {};
        std::strcpy(n.tsid, kService);
        std::strcpy(n.account, kStockAccount);
        n.accountKind = 1;
        n.value = std::atoi(o.tradeDate.c_str());
        std::strncpy(n.orderNo, o.orderNo.c_str(), sizeof n.orderNo - 1);
        std::strncpy(n.oid, std::to_string(o.id).c_str(), sizeof n.oid - 1);
        n.action = VTP_NOTIFY_ACT_NEW;
        return n;
    }
    // A price some ticks below the reference (600): a buy there rests.
    int RestingPrice(int below) {
        ladder()->RefreshLadder();
        for (int r = 0; r < ladder()->GetRowCount() - 1; ++r)
            if (ladder()->GetRowPrice(r) > 0 && ladder()->GetRowPrice(r) < 60000) return ladder()->GetRowPrice(r + below);
        ADD_FAILURE() << "no price below 600 on the ladder";
        return 0;
    }
    std::string LevelText(int price) {
        const int row = ladder()->FindRow(price);
        return row < 0 ? std::string("(no row)") : std::string(ladder()->GetCellText(row, 1).GetString());
    }

    CWnd host_;
    CQuickTradeWnd3 wnd_;
    QTModeData settings_;
    std::vector<std::string> boxTexts_;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;
};

// Each deal kind shows its own panel: the accounts of its kind, its own
// choice list and unit; the order it completes carries its inputs.
TEST_F(QuickBar, EachDealKindShowsItsPanelAndFillsTheOrder) {
    struct Case {
        const char* symbol;
        int deal;
        const CRuntimeClass* panel;
        const char* account;
        std::vector<std::string> kinds;
        const char* unit;
        int pick;           // item of the choice list
        char cond;
        long long qty;
        int tt, offset;     // what the order carries
        long long vol;
    };
    const Case cases[] = {
        {kStock, 0, RUNTIME_CLASS(CQuickBarStock3), kStockAccount, {"現股", "融資", "融券"}, "張", 1, VT_COND_IOC, 3,
         VT_TT_MARGIN, VT_OFFSET_OPEN, 3000},
        {kFuture, 1, RUNTIME_CLASS(CQuickBarFuture3), kFutAccount, {"自動", "新倉", "平倉"}, "口", 2, VT_COND_FOK, 2,
         VT_TT_FUTURE, VT_OFFSET_CLOSE, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        ASSERT_EQ(wnd_.SetSymbol(c.symbol, c.deal, 0), 1);
        EXPECT_EQ(wnd_.GetDeal(), c.deal);
        ASSERT_EQ(bar()->GetCurrentSlot(), c.deal);
        CQuickBarBase3* panel = bar()->GetCurrentBar();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->IsKindOf(c.panel));
        EXPECT_TRUE(panel->IsWindowVisible());
        for (int slot = 0; slot < 3; ++slot) {
            if (slot != c.deal && bar()->GetBarOfSlot(slot)) {
                EXPECT_FALSE(bar()->GetBarOfSlot(slot)->IsWindowVisible());
            }
        }
        AccInfo acc;
        ASSERT_TRUE(bar()->GetAccount(acc));
        EXPECT_EQ(acc.account, c.account);
        EXPECT_EQ(panel->GetAccountCount(), 1) << "only the accounts of the kind";
        EXPECT_EQ(Items(panel->KindCombo()), c.kinds);
        EXPECT_EQ(Text(*panel->GetDlgItem(CQuickBarBase3::kUnitId)), c.unit);
        EXPECT_EQ(Items(panel->CondCombo()), (std::vector<std::string> {"ROD", "IOC", "FOK"}));

        panel->KindCombo().SetCurSel(c.pick);
        panel->CondCombo().SetCurSel(c.cond == VT_COND_IOC ? 1 : 2);
        panel->SetQuantity(c.qty);
        COrder o;
        ASSERT_TRUE(bar()->FillOrder(o));
        EXPECT_EQ(o.DealType, c.deal);
        EXPECT_EQ(o.Account, c.account);
        EXPECT_EQ(o.StockID, c.symbol);
        EXPECT_FALSE(o.ID.IsEmpty());
        EXPECT_EQ(o.TT, c.tt);
        if (c.deal != 0) {
            EXPECT_EQ(o.Offset, c.offset);
        }
        EXPECT_EQ(o.Cond, c.cond);
        EXPECT_EQ(o.Vol, c.vol);
    }
}

// The options panel is the futures panel ordering options.
TEST_F(QuickBar, OptionsHaveTheirOwnPanel) {
    void* records = nullptr;
    int count = 0;
    ASSERT_TRUE(VDGetSymbolRelation(kFuture, 6, &records, &count) || count == 0);
    CString option;
    int deal = 0;
    // The first option of the index futures' product that the bar accepts.
    for (int i = 0; i < count && option.IsEmpty(); ++i) {
        const char* id = static_cast<const char*>(records) + static_cast<size_t>(i) * 94 + 2;
        CString s(id, static_cast<int>(strnlen(id, 20)));
        if (bar()->GetCurrentBar()->CheckSymbol(s, deal) && deal == VT_DEAL_OPTION) option = s;
    }
    VDFree(records);
    if (option.IsEmpty()) GTEST_SKIP() << "the quote layer lists no option of the product";
    ASSERT_EQ(wnd_.SetSymbol(option, VT_DEAL_OPTION, 0), 1);
    CQuickBarBase3* panel = bar()->GetCurrentBar();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsKindOf(RUNTIME_CLASS(CQuickBarOption3)));
    EXPECT_EQ(bar()->GetCurrentSlot(), 2);
    COrder o;
    ASSERT_TRUE(bar()->FillOrder(o));
    EXPECT_EQ(o.DealType, VT_DEAL_OPTION);
    EXPECT_EQ(o.TT, VT_TT_OPTION);
    EXPECT_EQ(o.Account, kFutAccount);
}

TEST_F(QuickBar, SwitchingPanels) {
    CQuickBarBase3* stock = bar()->GetCurrentBar();
    ASSERT_NE(stock, nullptr);
    ASSERT_EQ(wnd_.SetSymbol(kFuture, VT_DEAL_FUTURE, 0), 1);
    CQuickBarBase3* futures = bar()->GetCurrentBar();
    ASSERT_NE(futures, stock);
    EXPECT_FALSE(stock->IsWindowVisible());
    // Deal kind 5 changes nothing at all.
    bar()->ShowSymbol(5, "1234.TWO");
    EXPECT_EQ(bar()->GetCurrentBar(), futures);
    EXPECT_EQ(futures->GetShownSymbol(), kFuture);
    // Slot 3 has no panel: the current one is hidden and nothing shows.
    bar()->SendMessage(WM_COMMAND, CQuickBarWnd3::kFirstBarCmd + 3, 0);
    EXPECT_EQ(bar()->GetCurrentBar(), nullptr);
    EXPECT_FALSE(futures->IsWindowVisible());
    AccInfo acc;
    EXPECT_FALSE(bar()->GetAccount(acc));
    COrder o;
    EXPECT_FALSE(bar()->FillOrder(o));
    // Back to the stock slot: the panel made before is shown again.
    bar()->SendMessage(WM_COMMAND, CQuickBarWnd3::kFirstBarCmd, 0);
    EXPECT_EQ(bar()->GetCurrentBar(), stock);
    EXPECT_TRUE(stock->IsWindowVisible());
    ASSERT_TRUE(bar()->GetAccount(acc));
    EXPECT_EQ(acc.account, kStockAccount);

    ASSERT_EQ(wnd_.SetSymbol(kStock, VT_DEAL_STOCK, 0), 1);
    // A futures code typed into the stock panel moves the window, and the
    // bar, to futures.
    stock->SymbolEdit().SetWindowText("TX00");
    stock->SymbolEdit().SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(wnd_.GetSymbol(), kFuture);
    EXPECT_EQ(bar()->GetCurrentBar(), futures);
    // And a stock code typed into the futures panel back.
    futures->SymbolEdit().SetWindowText("2330");
    futures->SymbolEdit().SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(wnd_.GetSymbol(), kStock);
    EXPECT_EQ(bar()->GetCurrentBar(), stock);
    EXPECT_EQ(Text(stock->SymbolEdit()), "2330");
}

// With hot keys on, a symbol entered in the panel sends the keyboard to the
// ladder; with them off it stays in the panel.
TEST_F(QuickBar, HotKeysTakeTheFocusToTheLadderAfterASymbol) {
    for (int hotKeys : {0, 1}) {
        SCOPED_TRACE(hotKeys);
        wnd_.GetSettings()->SetKeyEnable(hotKeys);
        CQuickBarBase3* panel = bar()->GetCurrentBar();
        panel->SymbolEdit().SetFocus();
        panel->SymbolEdit().SetWindowText(hotKeys ? "TX00" : "2330");
        panel->SymbolEdit().SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        EXPECT_EQ(wnd_.GetSymbol(), hotKeys ? kFuture : kStock);
        if (hotKeys) EXPECT_EQ(::GetFocus(), ladder()->GetGrid()->GetSafeHwnd());
        else EXPECT_EQ(::GetFocus(), panel->SymbolEdit().GetSafeHwnd());
    }
}

// Home (the ladder's lock) reaches the window from the bar and from each
// button of its panel while that button has the keyboard, as a person presses
// it (the ladder then takes the keyboard); another key changes nothing.
TEST_F(QuickBar, TheLaddersKeysWorkFromTheBarAndItsPanelsButtons) {
    CQuickBarBase3* panel = bar()->GetCurrentBar();
    ASSERT_TRUE(panel);
    const auto press = [this](HWND target, UINT vk) {
        ASSERT_TRUE(win32ui::SimulateKey(target, vk, true));
        ASSERT_TRUE(win32ui::SimulateKey(target, vk, false));
        win32ui::PumpPendingMessages();
    };
    const BOOL locked = ladder()->IsLocked();
    bar()->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    win32ui::PumpPendingMessages();
    EXPECT_NE(ladder()->IsLocked(), locked) << "the bar's own key";
    for (UINT id : {UINT(CQuickBarBase3::kPresetFirst), UINT(CQuickBarBase3::kPresetFirst + 7),
                    UINT(CQuickBarBase3::kRefreshId), UINT(CQuickBarBase3::kSideId)}) {
        SCOPED_TRACE(id);
        CWnd* button = panel->GetDlgItem(id);
        ASSERT_TRUE(button);
        button->SetFocus();
        ASSERT_EQ(::GetFocus(), button->GetSafeHwnd());
        const BOOL before = ladder()->IsLocked();
        press(button->GetSafeHwnd(), VK_HOME);
        EXPECT_NE(ladder()->IsLocked(), before);
        button->SetFocus();
        press(button->GetSafeHwnd(), VK_F2);
        EXPECT_NE(ladder()->IsLocked(), before) << "another key changes nothing";
    }
}

TEST_F(QuickBar, BadInputsCompleteNoOrder) {
    CQuickBarBase3* panel = bar()->GetCurrentBar();
    ASSERT_NE(panel, nullptr);
    for (const char* qty : {"", "0", "12a", "-3", "1234567"}) {
        SCOPED_TRACE(qty);
        panel->GetDlgItem(CQuickBarBase3::kQtyId)->SetWindowText(qty);
        COrder o;
        EXPECT_FALSE(bar()->FillOrder(o));
    }
    // A symbol the quote layer does not know is refused; the window keeps its own.
    for (const char* text : {"ZZZZ9", "", "2330.XX", "TSE.TW"}) {
        SCOPED_TRACE(text);
        panel->SymbolEdit().SetWindowText(text);
        panel->SymbolEdit().SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        EXPECT_EQ(wnd_.GetSymbol(), kStock);
    }
}

TEST_F(QuickBar, LastInputsRoundTripThroughTheSettings) {
    QTModeData* s = wnd_.GetSettings();
    ASSERT_NE(s, nullptr);
    struct Case {
        const char* symbol;
        int deal;
        int pick;
        int cond;
        int qty;
        int vol, offset, condOut, tt;
    };
    const Case cases[] = {
        {kStock, 0, 2, 2, 7, 7, 4, 'F', VT_TT_SHORT},
        {kFuture, 1, 1, 1, 4, 4, VT_OFFSET_OPEN, 'I', 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        ASSERT_EQ(wnd_.SetSymbol(c.symbol, c.deal, 0), 1);
        CQuickBarBase3* panel = bar()->GetCurrentBar();
        panel->KindCombo().SetCurSel(c.pick);
        panel->CondCombo().SetCurSel(c.cond);
        panel->SetQuantity(c.qty);
        s->SetLastInputs(0, 4, 32, 999, 0);
        wnd_.SaveLastStock();
        int vol, offset, cond, tt, ot;
        s->GetLastInputs(vol, offset, cond, tt, ot);
        EXPECT_EQ(vol, c.vol);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(cond, c.condOut);
        EXPECT_EQ(tt, c.tt);
        EXPECT_EQ(ot, 0);
        // Other inputs, then the saved ones back.
        panel->KindCombo().SetCurSel(0);
        panel->CondCombo().SetCurSel(0);
        panel->SetQuantity(1);
        bar()->RestoreLastStock();
        EXPECT_EQ(panel->KindCombo().GetCurSel(), c.pick);
        EXPECT_EQ(panel->CondCombo().GetCurSel(), c.cond);
        EXPECT_EQ(panel->GetQuantity(), c.qty);
    }
    // Nothing chosen keeps the defaults 0, 4, 32, 999, 0.
    ASSERT_EQ(wnd_.SetSymbol(kStock, 0, 0), 1);
    CQuickBarBase3* panel = bar()->GetCurrentBar();
    panel->KindCombo().SetCurSel(-1);
    panel->CondCombo().SetCurSel(-1);
    panel->SetQuantity(0);
    wnd_.SaveLastStock();
    int vol, offset, cond, tt, ot;
    s->GetLastInputs(vol, offset, cond, tt, ot);
    EXPECT_EQ(vol, 0);
    EXPECT_EQ(offset, 4);
    EXPECT_EQ(cond, 32);
    EXPECT_EQ(tt, 999);
    EXPECT_EQ(ot, 0);
}

// Presets 1-8 set the quantity; keys without a preset change nothing.
TEST_F(QuickBar, PresetsSetTheQuantity) {
    CUIntArray presets;
    for (UINT v : {2u, 4u, 6u}) presets.Add(v);
    bar()->SetVolArray(presets);
    CQuickBarBase3* panel = bar()->GetCurrentBar();
    panel->SetQuantity(9);
    EXPECT_EQ(wnd_.SelectQuantityPreset(2), 1);
    EXPECT_EQ(panel->GetQuantity(), 4);
    wnd_.SelectQuantityPreset(5);
    wnd_.SelectQuantityPreset(0);
    EXPECT_EQ(panel->GetQuantity(), 4);
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickBarBase3::kPresetFirst + 2, BN_CLICKED), 0);
    EXPECT_EQ(panel->GetQuantity(), 6);
    EXPECT_EQ(Text(*panel->GetDlgItem(CQuickBarBase3::kPresetFirst + 3)), "");
}

// The bar has no quantity presets of its own: a bar that has not been handed
// the settings' presets shows none, and the presets it is handed reach the
// panel shown and every panel made later.
TEST_F(QuickBar, TheBarsPresetsAreOnlyTheOnesItIsHanded) {
    CQuickBarWnd3 bare;
    ASSERT_TRUE(bare.Create(&host_, 6690));
    CQuickBarBase3* stock = bare.GetCurrentBar();
    ASSERT_NE(stock, nullptr);
    for (int i = 0; i < CQuickBarBase3::kPresetCount; ++i) {
        CWnd* button = stock->GetDlgItem(CQuickBarBase3::kPresetFirst + i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Text(*button), "") << i;
        EXPECT_FALSE(button->IsWindowEnabled()) << i;
    }
    EXPECT_EQ(bare.SelectQuantityPreset(1), 1);
    CUIntArray presets;
    for (UINT v : {3u, 7u}) presets.Add(v);
    EXPECT_EQ(bare.SetVolArray(presets), 0);
    EXPECT_EQ(Text(*stock->GetDlgItem(CQuickBarBase3::kPresetFirst)), "3");
    bare.SelectBar(CQuickBarWnd3::kFirstBarCmd + 1);
    CQuickBarBase3* futures = bare.GetCurrentBar();
    ASSERT_NE(futures, nullptr);
    ASSERT_NE(futures, stock);
    EXPECT_EQ(Text(*futures->GetDlgItem(CQuickBarBase3::kPresetFirst + 1)), "7");
    EXPECT_EQ(Text(*futures->GetDlgItem(CQuickBarBase3::kPresetFirst + 2)), "");
    bare.DestroyWindow();
}

// A one-order notification is answered by looking that order up: its level
// shows it at once, and the day's orders are not read again.
TEST_F(QuickBar, AOneOrderNoticeUpdatesItsLevelWithoutReadingTheDay) {
    const int price = RestingPrice(6);
    ASSERT_GT(price, 0);
    const size_t before = Books().size();
    COrder o = StockOrder(price / 100);
    o.Price = VTPrice::FromScaled(price, 2);
    Send(o, AUTH_NEW);
    Settle();
    const auto books = Books();
    ASSERT_EQ(books.size(), before + 1);
    EXPECT_EQ(LevelText(price), "") << "sent from elsewhere: the window has not heard of it";

    const std::size_t n0 = Broker().RequestCount();
    Relay(OneOrderNotice(books.back()));
    // Merged while the notification was handled, by one look-up.
    EXPECT_EQ(LevelText(price), "1(0)");
    EXPECT_TRUE(ladder()->IsCancelShown(ladder()->FindRow(price), 0));
    const std::size_t n1 = Broker().RequestCount();
    EXPECT_EQ(n1 - n0, 1u) << "one look-up of the day's orders";
    EXPECT_FALSE(wnd_.IsQueryRunning()) << "no full query waits";
    Settle();
    EXPECT_EQ(Broker().RequestCount(), n1) << "nothing read again";

    // Its cancel, announced the same way, leaves the level without a cancel.
    COrder c = o;
    c.OrderNo = books.back().orderNo.c_str();
    c.OID = std::to_string(books.back().id).c_str();
    c.TDate = std::atol(books.back().tradeDate.c_str());
    Send(c, AUTH_CANCEL);
    Settle();
    TradeNotice cancel = OneOrderNotice(Books().back());
    cancel.action = VTP_NOTIFY_ACT_CANCEL;
    Relay(cancel);
    EXPECT_FALSE(ladder()->IsCancelShown(ladder()->FindRow(price), 0));
    EXPECT_EQ(wnd_.GetFiledCount(CQuickTradeWnd3::PriceSideKey(VTPrice::FromScaled(price, 2), 'B')), 1)
        << "the order stays filed once, now cancelled";
}

// A futures order: the futures panel's inputs reach the broker, and its
// notifications are looked up as futures orders; a price change moves it
// from its old level to the new one.
TEST_F(QuickBar, AFuturesOrderIsLookedUpAndMovesWithItsPrice) {
    ASSERT_EQ(wnd_.SetSymbol(kFuture, VT_DEAL_FUTURE, 0), 1);
    Settle();
    ladder()->RefreshLadder();
    const int cur = ladder()->GetCurPriceRow();
    const int price = ladder()->GetRowPrice(cur + 8), moved = ladder()->GetRowPrice(cur + 10),
              movedAgain = ladder()->GetRowPrice(cur + 12);
    ASSERT_GT(price, 0);
    ASSERT_GT(moved, 0);
    ASSERT_GT(movedAgain, 0);
    CQuickBarBase3* panel = bar()->GetCurrentBar();
    panel->KindCombo().SetCurSel(1);  // open
    panel->CondCombo().SetCurSel(0);  // ROD
    panel->SetQuantity(2);
    // Completed by the panel, sent as another window would.
    COrder o;
    o.BS = VT_BS_BUY;
    o.PT = VT_PT_LIMIT;
    o.Price = VTPrice::FromScaled(price, 0);
    ASSERT_TRUE(bar()->FillOrder(o));
    // The broker lists the month the quote layer trades today.
    sim::futures::FuturesBooks books(Broker().Store());
    ASSERT_FALSE(books.Contracts().empty());
    const std::string month = o.ID.GetString();
    ASSERT_TRUE(Broker().Store().WithDatabase([&](sqlite::Database& db) {
        return db.Execute("INSERT OR IGNORE INTO fut_contracts(comm_id, name, long_name, product_type, currency, "
                          "ref_price, multiplier, margin, keep) VALUES(?, '臺指期', '臺股期貨', '0', 'TWD', ?, 200, "
                          "18400000, 14100000)",
                          month, static_cast<std::int64_t>(ladder()->GetRowPrice(cur)) * sim::kPriceScale);
    }));
    Send(o, AUTH_NEW);
    Settle();
    const auto all = books.Orders(kFutAccount, "", "");
    ASSERT_FALSE(all.empty()) << (boxTexts_.empty() ? std::string("no message") : boxTexts_.back());
    const sim::futures::Order booked = all.back();
    EXPECT_EQ(booked.quantity, 2);
    EXPECT_EQ(booked.offset, "0");
    EXPECT_EQ(booked.cond, "R");
    EXPECT_EQ(booked.side, "B");

    TradeNotice n {};
    std::strcpy(n.tsid, kService);
    std::strcpy(n.account, kFutAccount);
    n.accountKind = 2;
    n.value = std::atoi(booked.tradeDate.c_str());
    std::strncpy(n.orderNo, booked.orderNo.c_str(), sizeof n.orderNo - 1);
    std::strncpy(n.oid, std::to_string(booked.id).c_str(), sizeof n.oid - 1);
    n.action = VTP_NOTIFY_ACT_NEW;
    const std::size_t n0 = Broker().RequestCount();
    Relay(n);
    EXPECT_EQ(LevelText(price), "2(0)");
    EXPECT_EQ(Broker().RequestCount() - n0, 1u);
    EXPECT_FALSE(wnd_.IsQueryRunning());

    // Repriced from elsewhere: the notification moves it.
    COrder change = o;
    change.OrderNo = booked.orderNo.c_str();
    change.OID = std::to_string(booked.id).c_str();
    change.TDate = std::atol(booked.tradeDate.c_str());
    change.Price = VTPrice::FromScaled(moved, 0);
    Send(change, AUTH_CHANGE_PRICE);
    Settle();
    n.action = VTP_NOTIFY_ACT_CHANGE_PRICE;
    Relay(n);
    EXPECT_EQ(LevelText(price), "");
    EXPECT_EQ(LevelText(moved), "2(0)");
    EXPECT_EQ(wnd_.GetFiledCount(CQuickTradeWnd3::PriceSideKey(VTPrice::FromScaled(price, 0), 'B')), 0);
    EXPECT_EQ(wnd_.GetFiledCount(CQuickTradeWnd3::PriceSideKey(VTPrice::FromScaled(moved, 0), 'B')), 1);

    // Repriced again, and named by id in a several-order notice: its action
    // code stands after the id list (byte 316), and it moves the order too.
    change.Price = VTPrice::FromScaled(movedAgain, 0);
    Send(change, AUTH_CHANGE_PRICE);
    Settle();
    TradeNotice several {};
    std::strcpy(several.tsid, kService);
    std::strcpy(several.account, kFutAccount);
    several.accountKind = 2;
    several.value = 1;
    several.SetListed(0, std::atoi(booked.tradeDate.c_str()), std::to_string(booked.id).c_str());
    const int action = VTP_NOTIFY_ACT_CHANGE_PRICE;
    std::memcpy(reinterpret_cast<char*>(&several) + 316, &action, sizeof action);
    {
        CMgrVT2 connection;
        EXPECT_TRUE(connection.RegisterNotifyWnd(WM_VT_TRADE_NOTIFY, StockMgr()->GetSafeHwnd()));
        connection.RelayTradeNotify(WM_VT_TRADE_NOTIFY, static_cast<WPARAM>(TRADE_NOTICE_ORDERS), &several);
    }
    EXPECT_EQ(LevelText(moved), "") << "the order left its old level";
    EXPECT_EQ(LevelText(movedAgain), "2(0)");
    EXPECT_EQ(wnd_.GetFiledCount(CQuickTradeWnd3::PriceSideKey(VTPrice::FromScaled(moved, 0), 'B')), 0);
    EXPECT_EQ(wnd_.GetFiledTotal(), 1);

    // Cancelled: the level keeps no working order.
    Send(change, AUTH_CANCEL);
    Settle();
    n.action = VTP_NOTIFY_ACT_CANCEL;
    Relay(n);
    EXPECT_FALSE(ladder()->IsCancelShown(ladder()->FindRow(movedAgain), 0));
}

// The broker's answer to the window's own order is merged the same way: the
// order sent shows on its level, while an order placed elsewhere (and not
// announced) stays unseen, as the day's orders were not read again.
TEST_F(QuickBar, TheWindowsOwnOrderIsLookedUpFromTheBrokersAnswer) {
    const int elsewhere = RestingPrice(12), own = RestingPrice(14);
    ASSERT_GT(elsewhere, 0);
    ASSERT_GT(own, 0);
    COrder o = StockOrder(elsewhere / 100);
    o.Price = VTPrice::FromScaled(elsewhere, 2);
    Send(o, AUTH_NEW);
    Settle();
    const std::size_t before = Books().size();
    bar()->GetCurrentBar()->SetQuantity(2);
    EXPECT_EQ(wnd_.SendOrder(VT_BS_BUY, QT_PRICE_LIMIT, own), 1);
    Settle();
    ASSERT_EQ(Books().size(), before + 1);
    EXPECT_EQ(Books().back().qOriginal, 2000) << "two lots from the stock panel";
    EXPECT_EQ(LevelText(own), "2(0)");
    // Both rows on screen, every row shows what the ladder holds.
    ladder()->GetGrid()->SetTopRow(std::max(0, ladder()->FindRow(elsewhere) - 3));
    ladder()->RefreshLadder();
    EXPECT_EQ(LevelText(own), "2(0)");
    EXPECT_EQ(LevelText(elsewhere), "") << "the day's orders were not read again";
    // A refresh reads them: now both show.
    wnd_.RefreshOrders(1);
    Settle();
    ladder()->RefreshLadder();
    EXPECT_EQ(LevelText(elsewhere), "1(0)");
}

// A look-up that finds nothing (or fails) falls back to reading the day's
// orders, which brings the order in all the same.
TEST_F(QuickBar, AFailedLookUpReadsTheDayAgain) {
    const int price = RestingPrice(9);
    ASSERT_GT(price, 0);
    COrder o = StockOrder(price / 100);
    o.Price = VTPrice::FromScaled(price, 2);
    Send(o, AUTH_NEW);
    Settle();
    EXPECT_EQ(LevelText(price), "");
    TradeNotice n = OneOrderNotice(Books().back());
    std::strcpy(n.orderNo, "ZZ999");
    std::strcpy(n.oid, "999999999");
    const std::size_t n0 = Broker().RequestCount();
    sorvik::test::TempHome logHome;
    CQVLog* previous = CQvLogMgr::GetLog();
    CQVLog log;
    ASSERT_TRUE(log.storage((logHome.path() / "Log").c_str(), "Quick", "QT", FALSE, FALSE));
    CQvLogMgr::Init(&log);
    Relay(n);
    CQvLogMgr::Init(previous);
    std::string logged;
    ASSERT_TRUE(qvlog::ReadAllText(log.GetFilePath(), logged)) << log.GetFilePath();
    // The failed look-up is written at the error level, with the keys it asked for.
    EXPECT_NE(logged.find("CQuickTradeWnd::QueryOneStock() VTPGet_QueryOrderMatch2 fail"), std::string::npos) << logged;
    EXPECT_NE(logged.find("VTPGet_QueryOrderMatch2: ID1:ZZ999 ID2: OrderNo:999999999"), std::string::npos) << logged;
    EXPECT_EQ(LevelText(price), "") << "nothing found to merge";
    EXPECT_TRUE(wnd_.IsQueryRunning()) << "the day's orders are asked for";
    Settle();
    EXPECT_GE(Broker().RequestCount() - n0, 2u) << "the look-up, then the day's orders";
    // The ladder refreshes the rows on screen after a full read.
    ladder()->GetGrid()->SetTopRow(std::max(0, ladder()->FindRow(price) - 5));
    ladder()->RefreshLadder();
    EXPECT_EQ(LevelText(price), "1(0)");
}

// Another account's notice is not this window's business.
TEST_F(QuickBar, AnotherAccountsNoticeIsIgnored) {
    TradeNotice n {};
    std::strcpy(n.tsid, kService);
    std::strcpy(n.account, "9899999");
    n.accountKind = 1;
    std::strcpy(n.orderNo, "A0001");
    const std::size_t n0 = Broker().RequestCount();
    Relay(n);
    EXPECT_FALSE(wnd_.IsQueryRunning());
    EXPECT_EQ(Broker().RequestCount(), n0);
}

// A right click on the bar offers the query of the shown panel's kind: the
// holdings for the stock panel, the open interest for the futures panel,
// opened modally for the panel's account alone.
TEST_F(QuickBar, TheBarsMenuOpensTheQueryOfItsPanel) {
    const struct {
        const char* symbol;
        int deal;
        UINT item;
        int kind;
        const char* account;
        const char* picture;
    } cases[] = {{kStock, VT_DEAL_STOCK, 51069, CQuickQueryHostDlg::kHoldings, kStockAccount, "quick-bar-holdings.png"},
                 {kFuture, VT_DEAL_FUTURE, 51059, CQuickQueryHostDlg::kOpenInterest, kFutAccount,
                  "quick-bar-openinterest.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        ASSERT_EQ(wnd_.SetSymbol(c.symbol, c.deal, 0), 1);
        Settle();
        std::vector<std::string> offered;
        win32ui::SetPopupMenuResponder([&](HMENU menu) -> UINT {
            char text[64] = {};
            for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
                ::GetMenuString(menu, i, text, sizeof text, MF_BYPOSITION);
                offered.push_back(text);
            }
            return ::GetMenuItemID(menu, 0);
        });
        int kind = -1;
        std::vector<std::string> accounts;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            auto* host = dynamic_cast<CQuickQueryHostDlg*>(ev.dialog);
            CQuickQueryFrame* query = host ? host->GetQuery() : nullptr;
            if (query) {
                kind = host->GetKind();
                win32ui::PumpMessagesUntil(
                    [&] {
                        win32ui::PumpPendingMessages();
                        return query->GetQueryButton().IsWindowEnabled() && !query->IsQueryRunning();
                    },
                    20000);
                for (const VTP_ACCOUNT_INFO& a : query->GetAccounts())
                    accounts.push_back(a.tradeId);
                if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
                    ::RedrawWindow(ev.hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                    win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/" + c.picture).c_str());
                }
            }
            ::PostMessage(ev.hDlg, WM_COMMAND, IDCANCEL, 0);
        });
        CRect rc;
        bar()->GetWindowRect(&rc);
        bar()->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar()->GetSafeHwnd()),
                           MAKELPARAM(rc.left + 5, rc.top + 5));
        win32ui::SetDialogResponder(nullptr);
        win32ui::SetPopupMenuResponder(nullptr);
        CString item, stock, futures, options;
        item.LoadString(c.item);
        stock.LoadString(50013);
        futures.LoadString(59595);
        options.LoadString(59596);
        CString trim;
        trim.LoadString(53171);
        EXPECT_EQ(offered, (std::vector<std::string>{item.GetString(), trim.GetString(), "", stock.GetString(),
                                                     futures.GetString(), options.GetString()}));
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(accounts, (std::vector<std::string>{c.account})) << "the panel's account alone";
    }
    EXPECT_FALSE(bar()->OpenQuery(3)) << "not a kind the bar opens";
}

// The bar's menu also switches the order panel (commands 30330-30332), the
// shown one checked; the ladder follows the symbol the chosen panel holds,
// so that a click is never completed with another symbol than it shows.
TEST_F(QuickBar, TheBarsMenuSwitchesThePanelAndTheLadderFollows) {
    ASSERT_EQ(wnd_.SetSymbol(kFuture, VT_DEAL_FUTURE, 0), 1);
    ASSERT_EQ(wnd_.SetSymbol(kStock, VT_DEAL_STOCK, 0), 1);
    Settle();
    auto choose = [&](UINT id) {
        std::vector<UINT> checked;
        win32ui::SetPopupMenuResponder([&](HMENU menu) -> UINT {
            for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
                if (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED)
                    checked.push_back(::GetMenuItemID(menu, i));
            return id;
        });
        CRect rc;
        bar()->GetWindowRect(&rc);
        bar()->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar()->GetSafeHwnd()),
                           MAKELPARAM(rc.left + 5, rc.top + 5));
        win32ui::SetPopupMenuResponder(nullptr);
        return checked;
    };
    EXPECT_EQ(choose(0), (std::vector<UINT>{CQuickBarWnd3::kFirstBarCmd}));
    EXPECT_EQ(choose(CQuickBarWnd3::kFirstBarCmd + 1), (std::vector<UINT>{CQuickBarWnd3::kFirstBarCmd}));
    EXPECT_EQ(bar()->GetCurrentSlot(), 1);
    EXPECT_EQ(wnd_.GetSymbol(), kFuture) << "the futures panel's symbol";
    EXPECT_EQ(wnd_.GetDeal(), VT_DEAL_FUTURE);
    Settle();
    // The options panel holds no symbol yet: the window keeps its own, and
    // a ladder order is not completed by a panel without one.
    EXPECT_EQ(choose(CQuickBarWnd3::kFirstBarCmd + 2), (std::vector<UINT>{CQuickBarWnd3::kFirstBarCmd + 1}));
    EXPECT_EQ(bar()->GetCurrentSlot(), 2);
    EXPECT_EQ(wnd_.GetSymbol(), kFuture);
    COrder o;
    EXPECT_FALSE(bar()->FillOrder(o));
    EXPECT_EQ(choose(CQuickBarWnd3::kFirstBarCmd), (std::vector<UINT>{CQuickBarWnd3::kFirstBarCmd + 2}));
    EXPECT_EQ(wnd_.GetSymbol(), kStock);
    EXPECT_EQ(bar()->GetCurrentSlot(), 0);
}

// Another dialog's shared settings reach the window: its record takes the
// shared fields alone, the bar keeps the user's order inputs and the
// window its symbol.
TEST_F(QuickBar, MergedSettingsKeepTheOrderInputsAndTheSymbol) {
    bar()->GetCurrentBar()->SetQuantity(7);
    QTModeData other;
    other.SetIndex(3);
    other.SetDblClk(0);
    other.SetShowCom(1);
    other.SetFontSize(3);
    CUIntArray presets;
    presets.Add(4);
    other.SetPresets(presets);
    wnd_.MergeSettings(&other);
    const QTModeData* s = wnd_.GetSettings();
    EXPECT_EQ(s->GetIndex(), 0);
    EXPECT_EQ(s->GetDblClk(), 0);
    EXPECT_EQ(s->GetShowCom(), 1);
    EXPECT_EQ(s->GetFontSize(), settings_.GetFontSize()) << "not a shared field";
    EXPECT_EQ(bar()->GetQuantity(), 7);
    EXPECT_EQ(wnd_.GetSymbol(), kStock);
    EXPECT_FALSE(wnd_.IsQueryRunning()) << "the same symbol is not queried again";
}

// An emptied symbol box clears the window only while it trades stocks: for
// the futures and options kinds the window keeps its symbol and orders.
TEST_F(QuickBar, AnEmptySymbolClearsTheWindowOnlyForTheStockKind) {
    const int price = RestingPrice(7);
    ASSERT_GT(price, 0);
    ASSERT_EQ(wnd_.SendOrder(VT_BS_BUY, QT_PRICE_LIMIT, price), 1);
    Settle();
    const int filed = wnd_.GetFiledTotal();  // the day's orders of the symbol, this one among them
    ASSERT_GT(filed, 0);
    for (int deal : {VT_DEAL_FUTURE, VT_DEAL_OPTION}) {
        EXPECT_EQ(wnd_.SetSymbol("", deal, 1), 0) << deal;
        EXPECT_EQ(wnd_.GetSymbol(), kStock) << deal;
        EXPECT_EQ(wnd_.GetFiledTotal(), filed) << deal;
        EXPECT_FALSE(wnd_.IsQueryRunning()) << deal;
    }
    EXPECT_EQ(wnd_.SetSymbol("", VT_DEAL_STOCK, 0), 0) << "without the clear flag nothing happens";
    EXPECT_EQ(wnd_.GetSymbol(), kStock);
    EXPECT_EQ(wnd_.SetSymbol("", VT_DEAL_STOCK, 1), 1);
    EXPECT_TRUE(wnd_.GetSymbol().IsEmpty());
    EXPECT_EQ(wnd_.GetDeal(), VT_DEAL_STOCK);
    EXPECT_EQ(wnd_.GetFiledTotal(), 0);
    EXPECT_EQ(wnd_.SetSymbol("", VT_DEAL_STOCK, 1), 1) << "an empty window stays empty";
    Settle();
    EXPECT_EQ(wnd_.GetFiledTotal(), 0) << "no symbol: the answer files nothing";
}

// A market order of futures or options leaves as IOC when the panel says
// ROD (the exchange takes no ROD market order); a stock order keeps ROD.
// The confirmation shows what would leave, and the answer No sends nothing.
TEST_F(QuickBar, AFuturesMarketOrderLeavesAsIocAndAStockOneKeepsRod) {
    CString rod, ioc;
    CTradeFormatUtil::FormatGTCType(VT_PT_MARKET, VT_COND_ROD, rod);
    CTradeFormatUtil::FormatGTCType(VT_PT_MARKET, VT_COND_IOC, ioc);
    ASSERT_NE(rod, ioc);
    struct Case {
        const char* symbol;
        int deal;
        const CString& shown;
        const CString& notShown;
    } cases[] = {{kFuture, VT_DEAL_FUTURE, ioc, rod}, {kStock, VT_DEAL_STOCK, rod, ioc}};
    wnd_.GetSettings()->SetShowCom(1);
    for (const Case& c : cases) {
        ASSERT_EQ(wnd_.SetSymbol(c.symbol, c.deal, 0), 1) << c.symbol;
        Settle();
        CQuickBarBase3* panel = bar()->GetCurrentBar();
        ASSERT_NE(panel, nullptr);
        panel->CondCombo().SetCurSel(0);  // ROD
        panel->SetQuantity(1);
        const size_t before = Books().size();
        boxTexts_.clear();
        wnd_.SendOrder(VT_BS_BUY, QT_PRICE_MARKET, 0);
        ASSERT_FALSE(boxTexts_.empty()) << c.symbol << ": the confirmation";
        const std::string text = boxTexts_.front();
        EXPECT_NE(text.find(c.shown.GetString()), std::string::npos) << c.symbol << "\n" << text;
        EXPECT_EQ(text.find(c.notShown.GetString()), std::string::npos) << c.symbol << "\n" << text;
        Settle();
        EXPECT_EQ(Books().size(), before) << "answered No: nothing sent";
    }
}

// Cancelling one side takes only the levels of that side: the buys stay
// when the sells are cancelled, and go when the buys are.
TEST_F(QuickBar, CancellingOneSideLeavesTheOtherSide) {
    const int a = RestingPrice(10), b = RestingPrice(11);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    ASSERT_EQ(wnd_.SendOrders(VT_BS_BUY, QT_PRICE_LIMIT, {a, b}), 1);
    Settle();
    ASSERT_GE(wnd_.GetFiledCount(CQuickTradeWnd3::PriceSideKey(VTPrice::FromScaled(a, 2), 'B')), 1);
    ASSERT_GE(wnd_.GetFiledCount(CQuickTradeWnd3::PriceSideKey(VTPrice::FromScaled(b, 2), 'B')), 1);
    auto working = [] {
        int n = 0;
        for (const auto& o : Books()) n += o.qCurrent > o.qMatched ? 1 : 0;
        return n;
    };
    const int before = working();
    ASSERT_GE(before, 2);
    EXPECT_EQ(wnd_.CancelSide(VT_BS_SELL), 0) << "no sell is filed: nothing goes";
    Settle();
    EXPECT_EQ(working(), before);
    EXPECT_NE(wnd_.CancelSide(VT_BS_BUY), 0);
    Settle();
    EXPECT_EQ(working(), before - 2);
    ladder()->RefreshLadder();
    EXPECT_FALSE(ladder()->IsCancelShown(ladder()->FindRow(a), 0));
    EXPECT_FALSE(ladder()->IsCancelShown(ladder()->FindRow(b), 0));
}

// A cancel at one price takes only the orders there that can still be
// cancelled: a level whose order is finished, or a price with none filed,
// sends nothing.
TEST_F(QuickBar, ACancelAtAPriceSendsOnlyWhatIsStillWorkingThere) {
    const int done = RestingPrice(20), open = RestingPrice(21), empty = RestingPrice(22);
    ASSERT_GT(empty, 0);
    COrder d = StockOrder(done / 100);
    d.Price = VTPrice::FromScaled(done, 2);
    Send(d, AUTH_NEW);
    Settle();
    const auto placed = Books().back();
    d.OrderNo = placed.orderNo.c_str();
    d.OID = std::to_string(placed.id).c_str();
    d.TDate = std::atol(placed.tradeDate.c_str());
    Send(d, AUTH_CANCEL);
    COrder w = StockOrder(open / 100);
    w.Price = VTPrice::FromScaled(open, 2);
    Send(w, AUTH_NEW);
    Settle();
    wnd_.RefreshOrders(1);
    Settle();
    auto filed = [&](int price) {
        return wnd_.GetFiledCount(CQuickTradeWnd3::PriceSideKey(VTPrice::FromScaled(price, 2), VT_BS_BUY));
    };
    ASSERT_GE(filed(done), 1) << "a cancelled order stays filed";
    ASSERT_GE(filed(open), 1);
    ASSERT_EQ(filed(empty), 0);
    const std::size_t n0 = Broker().RequestCount();
    EXPECT_EQ(wnd_.CancelAtPrice(done, VT_BS_BUY), 0) << "nothing left to cancel there";
    EXPECT_EQ(wnd_.CancelAtPrice(empty, VT_BS_BUY), 0) << "no order filed there";
    EXPECT_EQ(wnd_.CancelAtPrice(open, VT_BS_SELL), 0) << "the other side of a level";
    Settle();
    EXPECT_EQ(Broker().RequestCount(), n0) << "nothing went to the broker";
    EXPECT_NE(wnd_.CancelAtPrice(open, VT_BS_BUY), 0);
    Settle();
    EXPECT_EQ(Books().back().qCurrent, 0) << "the working order was cancelled";
}

// An odd-lot order of the window's symbol is not on the ladder: the day's
// answer holds it, but only the whole-lot order is filed.
TEST_F(QuickBar, AnOddLotOrderOfTheSymbolStaysOffTheLadder) {
    const int whole = RestingPrice(4), odd = RestingPrice(5);
    ASSERT_GT(whole, 0);
    ASSERT_GT(odd, 0);
    COrder w = StockOrder(whole / 100);
    w.Price = VTPrice::FromScaled(whole, 2);
    Send(w, AUTH_NEW);
    COrder o = StockOrder(odd / 100);
    o.Price = VTPrice::FromScaled(odd, 2);
    o.TT = VT_TT_ODDLOT;
    o.Vol = 25;
    Send(o, AUTH_NEW);
    Settle();
    const auto books = Books();
    ASSERT_TRUE(std::any_of(books.begin(), books.end(), [](const auto& b) { return b.qOriginal == 25 && b.qCurrent == 25; }))
        << (boxTexts_.empty() ? std::string("no message") : boxTexts_.back());
    wnd_.RefreshOrders(1);
    Settle();
    auto filed = [&](int price) {
        return wnd_.GetFiledCount(CQuickTradeWnd3::PriceSideKey(VTPrice::FromScaled(price, 2), VT_BS_BUY));
    };
    EXPECT_EQ(filed(whole), 1);
    EXPECT_EQ(filed(odd), 0) << "odd lots are not on the ladder";
    for (const auto& b : Books()) {
        if (b.qOriginal != 25 || b.qCurrent <= b.qMatched) continue;
        COrder c = o;
        c.OrderNo = b.orderNo.c_str();
        c.OID = std::to_string(b.id).c_str();
        c.TDate = std::atol(b.tradeDate.c_str());
        Send(c, AUTH_CANCEL);
    }
}

// The bar's menu hides the day's finished orders up to the oldest one still
// working: orders after that one stay, finished or not; a later answer
// keeps them out, and the user's refresh (Insert) brings them back.
TEST_F(QuickBar, TrimmingHidesTheFinishedOrdersBeforeTheOldestWorkingOne) {
    const int first = RestingPrice(16), second = RestingPrice(17), third = RestingPrice(18);
    ASSERT_GT(third, 0);
    auto place = [&](int price) {
        COrder o = StockOrder(price / 100);
        o.Price = VTPrice::FromScaled(price, 2);
        Send(o, AUTH_NEW);
        Settle();
        return Books().back();
    };
    auto cancel = [&](const sim::stock::Order& b, int price) {
        COrder c = StockOrder(price / 100);
        c.Price = VTPrice::FromScaled(price, 2);
        c.OrderNo = b.orderNo.c_str();
        c.OID = std::to_string(b.id).c_str();
        c.TDate = std::atol(b.tradeDate.c_str());
        Send(c, AUTH_CANCEL);
        Settle();
    };
    cancel(place(first), first);
    place(second);
    cancel(place(third), third);
    wnd_.RefreshOrders(1);
    Settle();
    auto filed = [&](int price) {
        return wnd_.GetFiledCount(CQuickTradeWnd3::PriceSideKey(VTPrice::FromScaled(price, 2), VT_BS_BUY));
    };
    ASSERT_EQ(filed(first), 1);
    ASSERT_EQ(filed(second), 1);
    ASSERT_EQ(filed(third), 1);

    CString trim;
    trim.LoadString(53171);
    win32ui::SetPopupMenuResponder([&](HMENU menu) -> UINT {
        char text[64] = {};
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            ::GetMenuString(menu, i, text, sizeof text, MF_BYPOSITION);
            if (trim == text) return ::GetMenuItemID(menu, i);
        }
        ADD_FAILURE() << "no trim item";
        return 0;
    });
    CRect rc;
    bar()->GetWindowRect(&rc);
    bar()->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar()->GetSafeHwnd()), MAKELPARAM(rc.left + 5, rc.top + 5));
    win32ui::SetPopupMenuResponder(nullptr);
    Settle();
    EXPECT_EQ(filed(first), 0) << "finished before the working order";
    EXPECT_EQ(filed(second), 1) << "still working";
    EXPECT_EQ(filed(third), 1) << "finished after the working order";
    wnd_.RefreshOrders(1);
    Settle();
    EXPECT_EQ(filed(first), 0) << "a later answer keeps it out";
    EXPECT_EQ(filed(second), 1);
    wnd_.HandleKey(VK_INSERT);
    Settle();
    EXPECT_EQ(filed(first), 1) << "the refresh brings it back";
}

// A trim asked for while the symbol has no orders waits for the first
// answer that holds some: the day's finished orders before the oldest
// working one then stay off the ladder.
TEST_F(QuickBar, ATrimAskedForWithoutOrdersWaitsForTheFirstAnswerWithOrders) {
    const char* symbol = "2317.TW";
    ASSERT_EQ(wnd_.SetSymbol(symbol, VT_DEAL_STOCK, 0), 1);
    Settle();
    ASSERT_EQ(wnd_.GetFiledTotal(), 0) << "no order of the symbol yet";
    ASSERT_EQ(wnd_.TrimFinishedOrders(), 1);
    Settle();
    wnd_.RefreshOrders(1);
    Settle();

    // Two resting buys near the lower limit (below the market).
    ladder()->RefreshLadder();
    const int bottom = ladder()->GetRowCount() - 2;
    ASSERT_GT(bottom, 4);
    const int first = ladder()->GetRowPrice(bottom - 2), second = ladder()->GetRowPrice(bottom - 3);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    auto order = [&](int price) {
        COrder o = StockOrder(price / 100);
        o.ID = "2317";
        o.StockID = symbol;
        o.Price = VTPrice::FromScaled(price, 2);
        return o;
    };
    auto cancel = [&](const sim::stock::Order& b, int price) {
        COrder c = order(price);
        c.OrderNo = b.orderNo.c_str();
        c.OID = std::to_string(b.id).c_str();
        c.TDate = std::atol(b.tradeDate.c_str());
        Send(c, AUTH_CANCEL);
        Settle();
    };
    COrder o1 = order(first);
    Send(o1, AUTH_NEW);
    Settle();
    const sim::stock::Order placed = Books().back();
    cancel(placed, first);
    COrder o2 = order(second);
    Send(o2, AUTH_NEW);
    Settle();
    const sim::stock::Order working = Books().back();
    wnd_.RefreshOrders(1);
    Settle();
    auto filed = [&](int price) {
        return wnd_.GetFiledCount(CQuickTradeWnd3::PriceSideKey(VTPrice::FromScaled(price, 2), VT_BS_BUY));
    };
    EXPECT_EQ(filed(first), 0) << "finished before the working order: trimmed by the waiting request";
    EXPECT_EQ(filed(second), 1) << "still working";
    wnd_.HandleKey(VK_INSERT);
    Settle();
    EXPECT_EQ(filed(first), 1) << "the refresh brings it back";
    cancel(working, second);
}

TEST_F(QuickBar, Picture) {
    const char* dir = std::getenv("SORVIK_PICS");
    auto shot = [&](const char* name) {
        std::string path = dir ? std::string(dir) + "/" + name : (g_env->home->path() / name).string();
        EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), path.c_str()));
    };
    bar()->GetCurrentBar()->SetQuantity(2);
    // The ladder's columns and footer stay inside its grid.
    CQTDatReportCtrl3* grid = ladder()->GetGrid();
    CRect client;
    grid->GetClientRect(&client);
    int right = 0;
    for (int i = 0; i < grid->GetColumns()->GetCount(); ++i) right += grid->GetColumns()->GetAt(i)->GetWidth();
    EXPECT_LE(right, client.Width());
    for (UINT id : {25100u, 25101u, 25109u, 25104u, 25105u, 25110u, 25111u, 25106u, 25107u, 25113u, 25112u}) {
        CRect rc;
        grid->GetFooterButton(id)->GetWindowRect(&rc);
        grid->ScreenToClient(&rc);
        EXPECT_LE(rc.right, client.right) << id;
    }
    shot("quick-bar-stock.png");
    ASSERT_EQ(wnd_.SetSymbol(kFuture, VT_DEAL_FUTURE, 0), 1);
    Settle();
    shot("quick-bar-futures.png");
}

} // namespace

// The window makes one agent of each kind as it is created; an agent held
// past the window's end no longer reaches it, and the window drops it.
TEST_F(QuickBar, AgentsReachTheWindowUntilItIsDestroyed) {
    const struct {
        int kind;
        const CRuntimeClass* type;
    } kinds[] = {{1, RUNTIME_CLASS(CTradeAgent)}, {2, RUNTIME_CLASS(COrderAgent)}, {3, RUNTIME_CLASS(CSymbolAgent)}};
    for (const auto& k : kinds) {
        auto* agent = dynamic_cast<CQvWndAgent*>(wnd_.GetAgent(k.kind));
        ASSERT_NE(agent, nullptr) << k.kind;
        EXPECT_TRUE(agent->IsKindOf(k.type));
        EXPECT_EQ(agent->GetKind(), k.kind);
        EXPECT_EQ(agent->GetOwner(), &wnd_);
    }
    auto* held = dynamic_cast<CQvWndAgent*>(wnd_.GetAgent(COrderAgent::kKind));
    ASSERT_NE(held, nullptr);
    wnd_.DestroyWindow();
    EXPECT_TRUE(held->IsDetached());
    EXPECT_EQ(held->GetOwner(), nullptr);
    EXPECT_EQ(wnd_.GetAgent(COrderAgent::kKind), nullptr);
}
