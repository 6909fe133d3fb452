// The quick-trade window's information panel (recent symbols, order and
// position summaries, alert button), its place beside the ladder, and the
// settings sheet the window opens, on the simulated broker.
#include "trade/quick/qtinfownd.h"
#include "trade/quick/qtsettingdlg.h"
#include "trade/quick/quicktradewnd.h"
#include "dizi/mycolorpopup.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportheader.h"
#include "kit/xtpreportrecord.h"

#include "broker_env.h"
#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/files.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/stockkey.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradecolor.h"
#include "scoped_responder.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// These two symbols drive both kinds of view. The panel shows a stock's volumes in lots of 1000
// and gives it no position row, while a future's volumes are shown as they stand and a position
// row is added.
const char* kPanelStock = "2330.TW";
const char* kPanelFuture = "TX00.TF";

// Expected captions are read from the same string resources as the windows use, so a check follows
// the selected edition. The resource loaders must be installed first, which both fixtures do in
// SetUp.
std::string PanelText(UINT id) {
    CString s;
    s.LoadString(id);
    return s.GetString();
}

std::string Str(const CString& s) { return s.GetString(); }

// An owner that notes what the panel asks of it.
class Owner : public IQuickTradeContext {
public:
    // This is the record the panel reads and writes through GetSettings(), so a test can prepare
    // the recent list or the hot-key flag here and later see what the panel stored.
    QTModeData settings;
    // One entry per SetSymbol call, in call order, with the deal kind that came with it.
    std::vector<std::pair<std::string, int>> symbols;
    // Running counts of the ResetQueries and FocusLadder calls. A test that clicks twice therefore
    // expects 1 and then 2.
    int resets = 0, focus = 0;

    int CancelSide(char) override { return 0; }
    int CancelAtPrice(int, char) override { return 0; }
    int SendOrders(char, int, const std::vector<int>&) override { return 0; }
    int SendOrder(char, int, int) override { return 0; }
    int RefreshOrders(int) override { return 1; }
    QTModeData* GetSettings() override { return &settings; }
    int ApplySettings(const QTModeData*, int) override { return 1; }
    // The request is noted and not passed back to the panel, so a test that wants the panel to
    // follow the symbol has to call panel_.SetSymbol itself.
    int SetSymbol(const CString& s, int deal, int) override {
        symbols.emplace_back(s.GetString(), deal);
        return 1;
    }
    int TrimFinishedOrders() override { return 1; }
    int ResetQueries() override { return ++resets; }
    int ToggleInfoPanel(int) override { return 0; }
    int SelectQuantityPreset(int) override { return 0; }
    int FocusLadderIfHotKeys() override { return 0; }
    int FocusLadder(int) override { return ++focus; }
    int HandleKey(int) override { return 0; }
};

// Runs a real panel inside a bare host window, with Owner in the place of the quick-trade window.
// Tests feed the panel symbols, orders, positions and messages directly, then read its grids and
// the calls noted in owner_.
class InfoPanel : public ::testing::Test {
protected:
    void SetUp() override {
        // The edition and the loaders come before any window is made, because the panel's captions
        // are loaded from the resources.
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "panel", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400),
                                   nullptr, 0));
        // An empty list is stored so that each test starts from a known state and not from what a
        // new record may hold.
        owner_.settings.SetRecentSymbols(CStringArray());
        ASSERT_TRUE(panel_.Create(&host_, 1));
        // The owner is attached after Create, so the panel has to get through its own creation
        // without one.
        panel_.SetOwner(&owner_);
        panel_.MoveWindow(0, 0, 300, 400);
    }
    void TearDown() override {
        // The child goes before its host, and the pump then drains whatever messages the
        // destruction left, so none reach the next test.
        panel_.DestroyWindow();
        host_.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // Builds an order for the summary. Volumes are in the record's own unit, shares for a stock
    // and lots for a future, and a negative code marks the order as failed.
    static COrder Order(char side, int vol, int filled, int cancelled, int code = 0) {
        COrder o;
        o.BS = side;
        o.Vol = vol;
        o.MatchVol = filled;
        o.CancelVol = cancelled;
        o.ReportCode = code;
        return o;
    }
    // Builds a single-leg futures position. A caller that later changes DealType has to set the
    // flags again, as they are worked out from the record here.
    static COrder Position(char side, int vol, double price, const char* symbol = kPanelFuture) {
        COrder p;
        p.DealType = VT_DEAL_FUTURE;
        p.BS = side;
        p.Vol = vol;
        p.Leg1Price = VTPrice::FromDouble(price);
        p.StockID = symbol;
        // Set last, because PositionFlags() is asked of this same record and should see the fields
        // filled in above.
        p.OrderFlags = p.PositionFlags();
        return p;
    }
    // Members are destroyed in reverse order, so the panel goes first, while the owner it points
    // to and the host still exist.
    CWnd host_;
    Owner owner_;
    CQuickTradeInfoWnd3 panel_;
};

TEST_F(InfoPanel, TheFiveNewestSymbolsStayNewestFirstAndAListedOneKeepsItsPlace) {
    owner_.settings.SetRecentSymbols(CStringArray());
    // Six symbols go into a list that holds five, so A1, the oldest, drops off the end.
    for (const char* s : {"A1", "A2", "A3", "A4", "A5", "A6"}) panel_.AddRecentSymbol(s, 1);
    // Reads the list anew on each call, so the same helper serves before and after the repeated
    // symbol.
    auto names = [this] {
        std::vector<std::string> out;
        for (const QTSymbolEntry& e : panel_.GetRecent()) out.push_back(Str(e.symbol));
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string> {"A6", "A5", "A4", "A3", "A2"}));
    // A4 already stands at index 2. If a repeated symbol moved to the front, the list would begin
    // A4, A6, A5; the check demands that nothing moves.
    panel_.AddRecentSymbol("A4", 1);
    EXPECT_EQ(names(), (std::vector<std::string> {"A6", "A5", "A4", "A3", "A2"}));
    // The list is also written through to the settings at each change, with the newest at index 0.
    CStringArray saved;
    owner_.settings.GetRecentSymbols(saved);
    ASSERT_EQ(saved.GetSize(), 5);
    EXPECT_EQ(Str(saved[0]), "A6");
    EXPECT_EQ(Str(saved[4]), "A2");
}

TEST_F(InfoPanel, ASavedListLoadsWithItsKindsAndAButtonChangesTheSymbol) {
    // The saved list holds symbols alone, without deal kinds; the kinds checked below have to be
    // found by the panel while loading. The order is kept as saved, and the entry left out closes
    // up, so the stock moves from index 2 to index 1.
    CStringArray list;
    list.Add(kPanelFuture);
    list.Add("NOSUCH.TW");
    list.Add(kPanelStock);
    owner_.settings.SetRecentSymbols(list);
    // With the hot-key flag on, pressing a symbol button must also hand the keyboard to the
    // ladder, which shows up in owner_.focus.
    owner_.settings.SetKeyEnable(1);
    panel_.LoadRecentSymbols();
    ASSERT_EQ(panel_.GetRecent().size(), 2u);  // an unknown symbol is left out
    EXPECT_EQ(Str(panel_.GetRecent()[0].symbol), kPanelFuture);
    EXPECT_EQ(panel_.GetRecent()[0].deal, VT_DEAL_FUTURE);
    EXPECT_EQ(panel_.GetRecent()[1].deal, VT_DEAL_STOCK);
    CString caption;
    // Button n belongs to entry n of the recent list, so button 1 carries the stock.
    panel_.GetSymbolButton(1)->GetWindowText(caption);
    EXPECT_FALSE(caption.IsEmpty());  // the symbol's name
    // The command id is kFirstSymbolId plus the index in the list. Index 1 must therefore ask the
    // owner for 2330.TW as a stock.
    panel_.SendMessage(WM_COMMAND, MAKEWPARAM(CQuickTradeInfoWnd3::kFirstSymbolId + 1, BN_CLICKED), 0);
    ASSERT_EQ(owner_.symbols.size(), 1u);
    EXPECT_EQ(owner_.symbols[0], std::make_pair(std::string(kPanelStock), static_cast<int>(VT_DEAL_STOCK)));
    EXPECT_EQ(owner_.focus, 1);  // hot keys on: back to the ladder
    // After the first load a symbol made current goes first.
    ASSERT_EQ(panel_.SetSymbol("2317.TW", VT_DEAL_STOCK, 0), 1);
    EXPECT_EQ(Str(panel_.GetRecent()[0].symbol), "2317.TW");
    // SetSymbol returns 1 for a change only. The symbol already shown and an empty symbol both
    // give 0.
    EXPECT_EQ(panel_.SetSymbol("2317.TW", VT_DEAL_STOCK, 0), 0);
    EXPECT_EQ(panel_.SetSymbol("", VT_DEAL_STOCK, 0), 0);
}

TEST_F(InfoPanel, AnEmptyListTakesTheNearMonthIndexFutures) {
    // Without the symbol lists there is nothing to offer.
    ASSERT_EQ(g_pStockMgr, nullptr);
    // With an empty saved list and no stock manager the load has to end with an empty list and not
    // fail.
    panel_.LoadRecentSymbols();
    EXPECT_TRUE(panel_.GetRecent().empty());
    // With them, the program's stock manager as the terminal has it.
    ASSERT_TRUE(GetQvcPathMgr().Init());
    const CString data = GetQvcPathMgr().GetUserDataDir();
    // The user data folder is made before the stock manager is pointed at it and initialised.
    std::filesystem::create_directories(win32::NativePath(data.GetString()));
    CWnd notify;
    ASSERT_TRUE(notify.CreateEx(0, nullptr, "notify", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    auto stock = std::make_unique<CStockMgr>();
    // The global is a plain pointer and `stock` stays the owner, so the pointer has to be cleared
    // before the object is freed.
    g_pStockMgr = stock.get();
    // The manager gets its notification window and its data folder before Init() runs.
    ASSERT_TRUE(stock->CreateNotifyWnd(&notify));
    stock->SetUserDataFolder(data.GetString());
    ASSERT_TRUE(stock->Init());
    // A second load on the same panel. The list is still empty in the settings, so the panel fills
    // in the defaults, now with a stock manager to ask.
    panel_.LoadRecentSymbols();
    // Cleared first and then freed, so nothing can reach the manager through the global once it is
    // gone. The list checked below must stand on its own, as the manager no longer exists by then.
    g_pStockMgr = nullptr;
    stock.reset();
    notify.DestroyWindow();
    // The futures that the quote layer knows come first, as futures, then
    // the near-month index option at the index level, as an option.
    const std::vector<QTSymbolEntry>& recent = panel_.GetRecent();
    ASSERT_GE(recent.size(), 2u);
    // Runs over every entry but the last, which is the option. Writing i + 1 < size() avoids
    // subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < recent.size(); ++i) EXPECT_EQ(recent[i].deal, VT_DEAL_FUTURE) << i;
    EXPECT_EQ(recent.back().deal, VT_DEAL_OPTION);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(Str(recent.back().symbol).rfind("TXO", 0), 0u) << Str(recent.back().symbol);
    // Its strike is the index level rounded down to a hundred.
    ASSERT_TRUE(StockMgr()->AddPoolStockKey("TXO00.TF", 0));
    CString level;
    // The key can be fetched by symbol because it was added to the pool just above; the level is
    // copied out before the key is removed again.
    StockMgr()->GetPoolStockKey("TXO00.TF")->GetFieldString(FID_PRICE, level);
    StockMgr()->DelPoolStockKey("TXO00.TF");
    char strike[16];
    // The cast to int drops the part below a hundred: 17853.27 / 100 becomes 178, then 17800. The
    // five-digit format pads a smaller level, so 9800 gives "09800", as the option symbol writes
    // it.
    std::snprintf(strike, sizeof strike, "%05d", static_cast<int>(std::atof(level) / 100) * 100);
    EXPECT_NE(Str(recent.back().symbol).find(strike), std::string::npos) << Str(recent.back().symbol) << " " << Str(level);
    CStringArray saved;
    owner_.settings.GetRecentSymbols(saved);
    EXPECT_EQ(saved.GetSize(), 0);  // the defaults are not written
}

TEST_F(InfoPanel, BeforeAnySymbolThePositionRowAndGridsShowUntilAStockHidesThem) {
    CWnd* average = panel_.GetDlgItem(CQuickTradeInfoWnd3::kAverageId);
    CWnd* profit = panel_.GetDlgItem(CQuickTradeInfoWnd3::kProfitId);
    // 99 is the kind the panel reports until the first symbol is set. It is neither stock nor
    // future, and the layout treats it like a future, with six rows and both position grids.
    EXPECT_EQ(panel_.GetDealKind(), 99);
    EXPECT_EQ(panel_.GetSummaryRowCount(), 6);
    EXPECT_TRUE(average->IsWindowVisible());
    EXPECT_TRUE(profit->IsWindowVisible());
    // A stock removes the sixth row and hides both grids; going back to a future further down must
    // undo both.
    ASSERT_EQ(panel_.SetSymbol(kPanelStock, VT_DEAL_STOCK, 0), 1);
    EXPECT_EQ(panel_.GetSummaryRowCount(), 5);
    EXPECT_FALSE(average->IsWindowVisible());
    EXPECT_FALSE(profit->IsWindowVisible());
    ASSERT_EQ(panel_.SetSymbol(kPanelFuture, VT_DEAL_FUTURE, 0), 1);
    EXPECT_EQ(panel_.GetSummaryRowCount(), 6);
    EXPECT_TRUE(average->IsWindowVisible());
    EXPECT_TRUE(profit->IsWindowVisible());
}

TEST_F(InfoPanel, TheOrderSummaryCountsEachSideInLotsForStocks) {
    struct Case {
        int deal;
        std::vector<COrder> orders;
        int rows;
        std::vector<std::string> buy, sell;  // rows 0-4: ordered, cancelled, working, filled, failed
    };
    // In the second case the buy of 3000 shares has 1000 filled and 1000 cancelled, so 3 lots
    // ordered leave 3 - 1 - 1 = 1 working. The sell with code -7 counts its 5 lots as ordered and
    // failed, none as working. Side 'N' adds to neither column. The futures buy gives 4 - 1 - 2 =
    // 1 with no division by 1000.
    const std::vector<Case> cases = {
        {VT_DEAL_STOCK, {Order('B', 2000, 0, 0)}, 5, {"2", "0", "2", "0", "0"}, {"0", "0", "0", "0", "0"}},
        {VT_DEAL_STOCK,
         {Order('B', 3000, 1000, 1000), Order('S', 5000, 0, 0, -7), Order('N', 9000, 0, 0)},
         5,
         {"3", "1", "1", "1", "0"},
         {"5", "0", "0", "0", "5"}},
        {VT_DEAL_FUTURE, {Order('B', 4, 1, 2), Order('S', 3, 3, 0)}, 6, {"4", "2", "1", "1", "0"}, {"3", "0", "0", "3", "0"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(panel_.SetSymbol(c.deal == VT_DEAL_STOCK ? kPanelStock : kPanelFuture, c.deal, 0), 1);
        std::vector<const COrder*> list;
        // The loop variable is a reference, so each pointer leads to the record inside `cases` and
        // not to a copy that ends with the iteration.
        for (const COrder& o : c.orders) list.push_back(&o);
        EXPECT_EQ(panel_.UpdateOrderSummary(&list), 1);
        EXPECT_EQ(panel_.GetSummaryRowCount(), c.rows);
        for (int row = 0; row < 5; ++row) {
            EXPECT_EQ(Str(panel_.GetSummaryText(row, 1)), c.buy[static_cast<size_t>(row)]) << c.deal << " row " << row;
            EXPECT_EQ(Str(panel_.GetSummaryText(row, 2)), c.sell[static_cast<size_t>(row)]) << c.deal << " row " << row;
        }
        const bool gridsShown = panel_.GetDlgItem(CQuickTradeInfoWnd3::kAverageId)->IsWindowVisible();
        EXPECT_EQ(gridsShown, c.deal != VT_DEAL_STOCK);
        // Clears the current symbol between cases. The first two cases use the same stock, and
        // without this the second SetSymbol would find no change and return 0. The last argument
        // of 1 is what sets this call apart from the empty symbol that is ignored with 0.
        panel_.SetSymbol("", VT_DEAL_STOCK, 1);
    }
    // A null list is turned away with 0, unlike a list that is given.
    EXPECT_EQ(panel_.UpdateOrderSummary(nullptr), 0);
}

// A profit as the panel shows it: two decimals, the whole part grouped by
// thousands ("-12,345.60").
std::string Money(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    // The sign is not a digit to be grouped. Skipping it keeps -123.00 from becoming "-,123.00".
    const std::size_t start = s[0] == '-' ? 1 : 0;
    // Works leftwards from the decimal point. For "-12345.60" the point is at 6 and start is 1, so
    // a comma goes in at 3; `at` becomes 3, which is not above 4, and the loop ends with
    // "-12,345.60". Each insertion is at or right of the next position, so the index stays valid.
    for (std::size_t at = s.find('.'); at > start + 3; at -= 3) s.insert(at - 3, ",");
    return s;
}

TEST_F(InfoPanel, PositionsGiveVolumesAverageAndProfit) {
    ASSERT_EQ(panel_.SetSymbol(kPanelFuture, VT_DEAL_FUTURE, 0), 1);
    // GetPriceNow is asked only after the symbol is in the quote pool, and the key is removed
    // again at the end of the test.
    ASSERT_TRUE(StockMgr()->AddPoolStockKey(kPanelFuture, 0));
    VTPrice nowPrice;
    ASSERT_TRUE(StockMgr()->GetPriceNow(kPanelFuture, &nowPrice));
    const double now = nowPrice.ToDouble();
    // The volume and price of this record do not matter; it serves to name the contract whose
    // value per point is wanted.
    const double multiplier = CQuickTradeInfoWnd3::GetContractMultiplier(Position('B', 1, 0));
    struct Case {
        std::vector<COrder> positions;
        std::string longVol, shortVol, average, profit;
    };
    // Expected profit is points gained times the contract multiplier times lots. With a multiplier
    // of 200, two lots bought 2.5 below the market give 2.5 * 200 * 2, shown as "1,000.00".
    const std::string both = Money(2.5 * multiplier * 2);
    char avg[64];
    // The average is expected as plain two-decimal text, without the thousands commas the profit
    // has.
    std::snprintf(avg, sizeof avg, "%.2f", now - 2.5);
    const std::string threeLots = Money(2.5 * multiplier * 3);
    // Marks a single-leg record as one that is tied up in a two-leg position. Its deal kind stays
    // a plain future, which is what sets it apart from the next helper's result.
    auto held = [](COrder p) {
        p.OrderFlags = VT_FLAG_POS_OWN_PRICE | VT_FLAG_POS_TWO_LEG;
        return p;
    };
    // Turns the record into a two-leg one as a whole. The flags are worked out again because the
    // deal kind has changed since Position() set them.
    auto wholeTwoLeg = [](COrder p) {
        p.DealType = VT_DEAL_FUTURE_COMBO;
        p.OrderFlags = p.PositionFlags();
        return p;
    };
    // In the second case each side gains 0.4; added up they would show "0.80", but each is dropped
    // on its own, giving "0.00". In the last case 2 free lots and 1 held lot share one price, so
    // the average stays now - 2.5 and the profit counts 3 lots, while the long volume reads 2 and
    // the 5 spread lots appear nowhere.
    const std::vector<Case> cases = {
        {{Position('B', 2, now - 2.5)}, "2", "0", avg, both},
        // Long and short of the symbol: no average; a result below one
        // whole unit on each side counts as nothing.
        {{Position('B', 1, now - 0.4 / multiplier), Position('S', 1, now + 0.4 / multiplier)}, "1", "1", PanelText(59692), "0.00"},
        {{}, "0", "0", "0.00", "--"},
        // A lot held in a two-leg position counts for the average and the
        // profit, not as free long volume; a two-leg record as a whole
        // (spread prices) counts for neither.
        {{Position('B', 2, now - 2.5), held(Position('B', 1, now - 2.5)), wholeTwoLeg(Position('B', 5, 1))},
         "2", "0", avg, threeLots},
    };
    for (const Case& c : cases) {
        // The pointers lead into `cases`, which lives until the test ends. That matters because
        // the panel holds on to the records it is given.
        std::vector<const COrder*> list;
        for (const COrder& p : c.positions) list.push_back(&p);
        // An empty list is still a valid update and returns 1: the volumes go to "0" and the
        // profit to "--".
        EXPECT_EQ(panel_.UpdatePositionSummary(list), 1);
        EXPECT_EQ(Str(panel_.GetSummaryText(5, 1)), c.longVol);
        EXPECT_EQ(Str(panel_.GetSummaryText(5, 2)), c.shortVol);
        EXPECT_EQ(Str(panel_.GetAverageText()), c.average);
        EXPECT_EQ(Str(panel_.GetProfitText()), c.profit);
    }
    // Stocks have no position row.
    ASSERT_EQ(panel_.SetSymbol(kPanelStock, VT_DEAL_STOCK, 0), 1);
    const COrder p = Position('B', 1, 600, kPanelStock);
    // The call returns 0 although the record matches the current symbol, because a stock has no
    // row to fill.
    EXPECT_EQ(panel_.UpdatePositionSummary({&p}), 0);
    StockMgr()->DelPoolStockKey(kPanelFuture);
}

TEST_F(InfoPanel, AQuoteOfThePositionsSymbolUpdatesTheProfitAndOthersDoNot) {
    ASSERT_EQ(panel_.SetSymbol(kPanelFuture, VT_DEAL_FUTURE, 0), 1);
    ASSERT_TRUE(StockMgr()->AddPoolStockKey(kPanelFuture, 0));
    VTPrice nowPrice;
    ASSERT_TRUE(StockMgr()->GetPriceNow(kPanelFuture, &nowPrice));
    const double now = nowPrice.ToDouble();
    const double multiplier = CQuickTradeInfoWnd3::GetContractMultiplier(Position('B', 1, 0));
    // The panel keeps the records handed in and reads them on each quote.
    COrder p = Position('B', 1, now - 1);
    ASSERT_EQ(panel_.UpdatePositionSummary({&p}), 1);
    // Taken while the position is 1 point in profit. The entry price is then moved to 3 points
    // below the market, so the two texts differ and a refresh can be told from none.
    const std::string before = Str(panel_.GetProfitText());
    const std::string after = Money(3 * multiplier);
    // The record is changed in place and the panel is not told. Only a fresh read of the same
    // record, set off by a quote, can produce the new text.
    p.Leg1Price = VTPrice::FromDouble(now - 3);
    // The kind travels in wParam and the address of the symbol record in lParam. SendMessage
    // returns after the handler has finished, so a record on the stack lives long enough.
    auto notify = [this](WPARAM kind, const char* symbol) {
        VDSSymbolRecord rec {};
        std::snprintf(rec.symbol, sizeof rec.symbol, "%s", symbol);
        return panel_.SendMessage(WM_QUOTE_NOTIFY, kind, reinterpret_cast<LPARAM>(&rec));
    };
    // Another symbol's quote, or a kind that is no quote, leaves the text;
    // every notification is answered with 1.
    EXPECT_EQ(notify(VDS_QUOTE, kPanelStock), 1);
    EXPECT_EQ(notify(VDS_NEWS, kPanelFuture), 1);
    EXPECT_EQ(Str(panel_.GetProfitText()), before);
    // A tick of the position's symbol meets both conditions, so the profit is worked out from the
    // changed record.
    EXPECT_EQ(notify(VDS_TICK, kPanelFuture), 1);
    EXPECT_EQ(Str(panel_.GetProfitText()), after);
    // The symbol-list kinds make the ready-made list again (empty without lists).
    EXPECT_EQ(notify(VDS_GROUP, ""), 1);
    EXPECT_TRUE(panel_.GetDefaultList().IsEmpty());
    StockMgr()->DelPoolStockKey(kPanelFuture);
}

TEST_F(InfoPanel, TheRecentSymbolsHeadingIsMadeButNeverShown) {
    CButton* heading = panel_.GetHeadingButton();
    // The window handle shows that the button really exists, so the visibility check further down
    // is not passed merely by a missing window.
    ASSERT_NE(heading->GetSafeHwnd(), nullptr);
    CString caption;
    heading->GetWindowText(caption);
    EXPECT_EQ(Str(caption), PanelText(59670));
    // As a pop-up and not a child, the button does not appear just because the panel around it is
    // shown.
    EXPECT_TRUE(heading->GetStyle() & WS_POPUP);
    EXPECT_FALSE(heading->GetStyle() & WS_CHILD);
    // A new size makes the panel lay out its controls again. The layout shows the symbol buttons
    // but must leave the heading hidden.
    panel_.MoveWindow(0, 0, 320, 420);
    EXPECT_FALSE(heading->IsWindowVisible());
    EXPECT_TRUE(panel_.GetSymbolButton(0)->IsWindowVisible());
}

TEST_F(InfoPanel, AClickAnywhereInThePanelGivesTheLadderTheKeys) {
    // A press and release on the summary grid, then on the panel's own
    // background: each release hands the keyboard back to the ladder.
    CWnd* grid = panel_.GetDlgItem(CQuickTradeInfoWnd3::kSummaryId);
    ASSERT_NE(grid, nullptr);
    CRect rc;
    grid->GetClientRect(&rc);
    // The point is in the middle of the grid, 4 pixels above its bottom edge. One press and
    // release must raise the focus count by exactly one.
    ASSERT_TRUE(win32ui::SimulateMouse(grid->GetSafeHwnd(), WM_LBUTTONDOWN, rc.Width() / 2, rc.Height() - 4, MK_LBUTTON));
    ASSERT_TRUE(win32ui::SimulateMouse(grid->GetSafeHwnd(), WM_LBUTTONUP, rc.Width() / 2, rc.Height() - 4));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(owner_.focus, 1);
    panel_.GetClientRect(&rc);
    // Two pixels in from the lower left corner, where the panel's own background is hit and not
    // one of its controls.
    ASSERT_TRUE(win32ui::SimulateMouse(panel_.GetSafeHwnd(), WM_LBUTTONDOWN, 2, rc.Height() - 2, MK_LBUTTON));
    ASSERT_TRUE(win32ui::SimulateMouse(panel_.GetSafeHwnd(), WM_LBUTTONUP, 2, rc.Height() - 2));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(owner_.focus, 2);
}

TEST_F(InfoPanel, TheAlertButtonTakesTheRefreshButtonsPlaceUntilPressed) {
    CWnd* refresh = panel_.GetDlgItem(CQuickTradeInfoWnd3::kRefreshId);
    CWnd* alert = panel_.GetDlgItem(CQuickTradeInfoWnd3::kAlertId);
    EXPECT_TRUE(refresh->IsWindowVisible());
    EXPECT_FALSE(alert->IsWindowVisible());
    panel_.ShowAlertButton();
    EXPECT_FALSE(refresh->IsWindowVisible());
    EXPECT_TRUE(alert->IsWindowVisible());
    // A picture is written only when the environment names a folder. The redraw is forced at once
    // so that it already shows the swapped buttons.
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        panel_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), (std::string(dir) + "/quick-trade-panel-alert.png").c_str()));
    }
    CRect a, r;
    alert->GetWindowRect(&a);
    refresh->GetWindowRect(&r);
    // Both buttons are given the same rectangle, so swapping them is a matter of visibility alone
    // and needs no new layout.
    EXPECT_EQ(a, r);
    win32ui::ClickDlgItem(panel_.GetSafeHwnd(), CQuickTradeInfoWnd3::kAlertId);
    EXPECT_EQ(owner_.resets, 1);  // the window reads its orders again
    EXPECT_TRUE(refresh->IsWindowVisible());
    EXPECT_FALSE(alert->IsWindowVisible());
    // The refresh button makes the same request as the alert button, so the count goes from 1 to
    // 2.
    win32ui::ClickDlgItem(panel_.GetSafeHwnd(), CQuickTradeInfoWnd3::kRefreshId);
    EXPECT_EQ(owner_.resets, 2);
}

TEST_F(InfoPanel, ThePositionGridsColumnsFollowTheSummarysAtEveryWidth) {
    // The average and profit grids keep the summary's label column and take
    // its two side columns as one, however wide the panel is made.
    auto& summary = panel_.GetSummaryGrid();
    // The sequence starts at the fixture's width, then narrows and then widens, so columns that
    // follow in one direction only would be caught.
    for (int width : {300, 220, 420}) {
        panel_.MoveWindow(0, 0, width, 400);
        CXTPReportColumns* cols = summary.GetColumns();
        ASSERT_EQ(cols->GetCount(), 3);
        for (UINT id : {CQuickTradeInfoWnd3::kAverageId, CQuickTradeInfoWnd3::kProfitId}) {
            auto* grid = dynamic_cast<CXTPReportControl*>(panel_.GetDlgItem(id));
            ASSERT_NE(grid, nullptr);
            // Automatic sizing would share out the width by the grid's own rules and pull the
            // columns away from the summary's.
            EXPECT_FALSE(grid->GetReportHeader()->IsAutoColumnSizing()) << id;
            CXTPReportColumns* vc = grid->GetColumns();
            ASSERT_EQ(vc->GetCount(), 2);
            EXPECT_EQ(vc->GetAt(0)->GetWidth(), cols->GetAt(0)->GetWidth()) << id << " at " << width;
            // If the summary's columns were 100, 90 and 90 wide, each position grid would need 100
            // and 180.
            EXPECT_EQ(vc->GetAt(1)->GetWidth(), cols->GetAt(1)->GetWidth() + cols->GetAt(2)->GetWidth()) << id << " at " << width;
        }
    }
}

TEST_F(InfoPanel, ClosingThePanelEmptiesTheSummaryGrid) {
    ASSERT_EQ(panel_.SetSymbol(kPanelFuture, VT_DEAL_FUTURE, 0), 1);
    ASSERT_EQ(panel_.GetSummaryRowCount(), 6);
    // The grid is reached through a reference taken before the window is destroyed. The panel
    // object outlives its window, so the grid's records and columns can still be counted
    // afterwards.
    auto& summary = panel_.GetSummaryGrid();
    panel_.DestroyWindow();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(summary.GetRecords()->GetCount(), 0);
    EXPECT_EQ(summary.GetColumns()->GetCount(), 0);
    EXPECT_TRUE(panel_.GetCurrentSymbol().IsEmpty());
}

TEST_F(InfoPanel, AFontSentToThePanelReachesEveryCellOfItsThreeGrids) {
    ASSERT_EQ(panel_.SetSymbol(kPanelFuture, VT_DEAL_FUTURE, 0), 1);
    CFont font;
    LOGFONT lf {};
    // A negative height asks for the character height in pixels, without the internal leading.
    lf.lfHeight = -17;
    lf.lfWeight = FW_NORMAL;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Noto Sans CJK TC");
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    // Without a font nothing changes.
    LOGFONT before {}, after {};
    ASSERT_TRUE(panel_.GetSummaryGrid().GetPaintManager()->GetTextFont()->GetLogFont(&before));
    // If the grid already had this height, the checks further down would pass without the message
    // having done anything.
    ASSERT_NE(before.lfHeight, -17);
    // A null font handle must leave the fonts alone. The height is read back and compared with the
    // one from before.
    panel_.SendMessage(WM_SETFONT, 0, 0);
    ASSERT_TRUE(panel_.GetSummaryGrid().GetPaintManager()->GetTextFont()->GetLogFont(&after));
    EXPECT_EQ(after.lfHeight, before.lfHeight);
    panel_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    for (UINT id : {CQuickTradeInfoWnd3::kSummaryId, CQuickTradeInfoWnd3::kAverageId, CQuickTradeInfoWnd3::kProfitId}) {
        auto* grid = dynamic_cast<CXTPReportControl*>(panel_.GetDlgItem(id));
        ASSERT_NE(grid, nullptr);
        CXTPReportPaintManager* pm = grid->GetPaintManager();
        LOGFONT text {}, caption {};
        ASSERT_TRUE(pm->GetTextFont()->GetLogFont(&text));
        ASSERT_TRUE(pm->GetCaptionFont()->GetLogFont(&caption));
        EXPECT_EQ(text.lfHeight, -17) << id;
        EXPECT_EQ(caption.lfHeight, -17) << id;
        CXTPReportRecords* recs = grid->GetRecords();
        // The summary has six records here because a future is shown; the average and profit grids
        // have one each.
        ASSERT_EQ(recs->GetCount(), id == CQuickTradeInfoWnd3::kSummaryId ? 6 : 1) << id;
        for (int r = 0; r < recs->GetCount(); ++r)
            for (int c = 0; c < recs->GetAt(r)->GetItemCount(); ++c) {
                auto* cell = dynamic_cast<CCustomRecordItem3*>(recs->GetAt(r)->GetItem(c));
                ASSERT_NE(cell, nullptr);
                // Compares font pointers, not heights: each cell must share its paint manager's
                // font object and not keep an older one.
                EXPECT_EQ(cell->GetFont(), pm->GetTextFont()) << id << " " << r << "," << c;
                // The headline rows of the summary: the ordered and the open volumes.
                const int headline = id == CQuickTradeInfoWnd3::kSummaryId && (r == 0 || r == 5);
                EXPECT_EQ(cell->IsEnlarged(), headline) << id << " " << r << "," << c;
                EXPECT_EQ(cell->IsSideColoured(), headline) << id << " " << r << "," << c;
            }
    }
    // A stock drops the position row; a futures symbol brings it back in the
    // face of the ordered row's label.
    ASSERT_EQ(panel_.SetSymbol(kPanelStock, VT_DEAL_STOCK, 0), 1);
    ASSERT_EQ(panel_.GetSummaryRowCount(), 5);
    ASSERT_EQ(panel_.SetSymbol(kPanelFuture, VT_DEAL_FUTURE, 0), 1);
    ASSERT_EQ(panel_.GetSummaryRowCount(), 6);
    CXTPReportRecords* recs = panel_.GetSummaryGrid().GetRecords();
    // The label cell of the first row is the model for the new row, whose three cells must use the
    // same font object.
    CFont* labelFont = recs->GetAt(0)->GetItem(0)->GetFont();
    for (int c = 0; c < 3; ++c) {
        auto* cell = dynamic_cast<CCustomRecordItem3*>(recs->GetAt(5)->GetItem(c));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetFont(), labelFont) << c;
        EXPECT_TRUE(cell->IsEnlarged() && cell->IsSideColoured()) << c;
    }
    EXPECT_EQ(Str(panel_.GetSummaryText(5, 0)), PanelText(59677));
    // The row made anew holds "--" for the volume until the next UpdatePositionSummary; figures
    // from an earlier future do not come back.
    EXPECT_EQ(Str(panel_.GetSummaryText(5, 1)), "--");
}

// ---- the window: the panel's place, the settings sheet ----

class QuickPanelWindow : public ::testing::Test {
protected:
    void SetUp() override {
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        // Message boxes can come by two routes, this one and the qv one below. Both note their
        // text in boxTexts_ and give the answer held in boxAnswer_ at that moment, so a test can
        // change the answer at any time before the box appears.
        boxes_.Install(win32ui::SetMessageBoxResponder, [this](const win32ui::MessageBoxEvent& e) {
            boxTexts_.push_back(e.text);
            return boxAnswer_;
        });
        qvBoxes_.Install(qvSetMessageResponder, [this](const QvMessageBox& e) {
            boxTexts_.push_back(e.text);
            return boxAnswer_;
        });
        ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "閃電下單", WS_POPUP | WS_VISIBLE,
                                   CRect(0, 0, 1000, 700), nullptr, 0));
        ASSERT_TRUE(wnd_.Create(&host_, 6631, CRect(0, 0, 1000, 700)));
        // The last symbol is put into the record before it is loaded, so the window opens on the
        // stock.
        settings_.SetLastStock(kPanelStock, 0);
        wnd_.LoadSettings(&settings_);
        // Lets the queries begun by loading finish, so a test starts with the window at rest.
        Settle();
    }
    void TearDown() override {
        // Drops any dialog responder first, as it may refer to locals of a test that has ended.
        win32ui::SetDialogResponder({});
        // Pending broker work is allowed to end while the window still exists to receive the
        // replies.
        Settle();
        wnd_.DestroyWindow();
        host_.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // Waits for the deal manager and then for the window's own query, and does so three times
    // because handling one reply can start further work. A wait that runs out is not reported
    // here; the checks that follow would show it. A window without a handle counts as finished.
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000);
            win32ui::PumpMessagesUntil([this] { return !wnd_.GetSafeHwnd() || !wnd_.IsQueryRunning(); }, 20000);
            win32ui::PumpPendingMessages();
        }
    }
    CRect Rect(CWnd* w) const {
        CRect rc;
        w->GetWindowRect(&rc);
        return rc;
    }
    // Runs the settings command with `act` inside the sheet; its result.
    int RunSheet(const std::function<void(CQTSettingDlg&, HWND)>& act) {
        // Counts how often the responder is called. It must be once, or the checks in `act` would
        // either have been skipped or run for a second dialog.
        int runs = 0;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            ++runs;
            auto* sheet = dynamic_cast<CQTSettingDlg*>(e.dialog);
            ASSERT_NE(sheet, nullptr);
            act(*sheet, e.hDlg);
        });
        // The sheet is modal, so the responder runs while this call waits. `act` has to click OK
        // or Cancel in the sheet, since that is what lets the call return.
        const int r = wnd_.OnSettingsCommand();
        win32ui::SetDialogResponder({});
        EXPECT_EQ(runs, 1);
        return r;
    }
    static HWND Page(CQTSettingDlg& sheet, int i) {
        // The page is made active first, as the handle is taken from the active page. The tests
        // keep such handles and go on using them after turning to another page.
        sheet.SetActivePage(i);
        return sheet.GetActivePage()->GetSafeHwnd();
    }
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes_;
    std::vector<std::string> boxTexts_;
    // Tests that must agree to or refuse a question set another answer before opening the sheet.
    int boxAnswer_ = IDOK;
    CWnd host_;
    CQuickTradeWnd3 wnd_;
    QTModeData settings_;
};

TEST_F(QuickPanelWindow, ThePanelTakesThirtyPercentAndHidingItGivesTheWidthBack) {
    CQuickTradeInfoWnd3* panel = wnd_.GetInfoPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsWindowVisible());
    // 30 percent of the window's 1000 pixels, with the remaining 700 for the ladder.
    EXPECT_EQ(Rect(panel).Width(), 300);
    EXPECT_EQ(Rect(wnd_.GetLadder()).Width(), 700);
    EXPECT_EQ(Str(panel->GetCurrentSymbol()), kPanelStock);
    // Hiding the panel makes the host narrower by the panel's 300 pixels instead of giving that
    // space to the ladder.
    ASSERT_EQ(wnd_.ToggleInfoPanel(0), 1);
    EXPECT_FALSE(panel->IsWindowVisible());
    EXPECT_EQ(Rect(&host_).Width(), 700);
    EXPECT_EQ(wnd_.GetSettings()->GetSideBar(), 0);
    // The bare host does not lay out its child, so the test passes the new width on itself before
    // checking that the ladder fills it.
    wnd_.MoveWindow(0, 0, 700, 700);
    EXPECT_EQ(Rect(wnd_.GetLadder()).Width(), 700);
    // On the way back 700 has to be the ladder's share alone, so the host grows to 700 / 0.7 =
    // 1000.
    ASSERT_EQ(wnd_.ToggleInfoPanel(0), 1);
    EXPECT_TRUE(panel->IsWindowVisible());
    EXPECT_EQ(Rect(&host_).Width(), 1000);
    EXPECT_EQ(wnd_.GetSettings()->GetSideBar(), 1);
}

TEST_F(QuickPanelWindow, TheWindowsOwnOrdersReachTheSummary) {
    CQTLadderWnd3* ladder = wnd_.GetLadder();
    ladder->RefreshLadder();
    Settle();
    int row = -1;
    // Looks for the first row with a price from 1 to 59999, leaving out the last row of the
    // ladder. The search stops as soon as `row` is no longer negative.
    for (int r = 0; r < ladder->GetRowCount() - 1 && row < 0; ++r)
        if (ladder->GetRowPrice(r) > 0 && ladder->GetRowPrice(r) < 60000) row = r;
    ASSERT_GE(row, 0);
    CQuickTradeInfoWnd3* panel = wnd_.GetInfoPanel();
    // The day's earlier orders of the symbol count too: the figures move by the order.
    auto figure = [panel](int r) { return std::atoi(panel->GetSummaryText(r, 1)); };
    const int ordered = figure(0), cancelled = figure(1), working = figure(2);
    wnd_.GetBar()->SetQuantity(2);
    // The price four rows further on must also exist, which the next check makes sure of before an
    // order is sent.
    const int price = ladder->GetRowPrice(row + 4);
    ASSERT_GT(price, 0);
    // No quantity is passed; the order takes the two lots just set on the bar.
    ASSERT_EQ(wnd_.SendOrder('B', QT_PRICE_LIMIT, price), 1);
    Settle();
    EXPECT_EQ(figure(0), ordered + 2);   // two lots ordered
    EXPECT_EQ(figure(2), working + 2);   // and working
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        // Scrolls the picture so that the order's row is in view, without asking for a row below
        // 0.
        ladder->GetGrid()->SetTopRow(std::max(0, row - 8));
        ladder->RefreshLadder();
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), (std::string(dir) + "/quick-trade-panel.png").c_str()));
    }
    // Side 'N' is neither buy nor sell, yet the buy must be cancelled by it. Its two lots move
    // from the working row to the cancelled row, so working returns to its starting figure.
    wnd_.CancelSide('N');
    Settle();
    EXPECT_EQ(figure(1), cancelled + 2);
    EXPECT_EQ(figure(2), working);
}

TEST_F(QuickPanelWindow, TheSheetRefusesBadPresetsAndKeepsTheUserOnTheFirstPage) {
    struct Case {
        const char* text;
        UINT message;  // 0: accepted
    };
    // The accepted range ends at 100: 0, 101 and an empty field are each refused with a message of
    // their own, and 100 itself passes.
    const Case cases[] = {{"0", 59590}, {"101", 63109}, {"", 37460}, {"100", 0}};
    for (const Case& c : cases) {
        boxTexts_.clear();
        const int r = RunSheet([&](CQTSettingDlg& sheet, HWND dlg) {
            HWND page = Page(sheet, 0);
            ::SetDlgItemText(page, 1123, c.text);
            // For a bad value this click must not close the sheet. The first page stays active
            // with the focus in the faulty field.
            win32ui::ClickDlgItem(dlg, IDOK);
            if (c.message) {
                EXPECT_EQ(sheet.GetActiveIndex(), 0);
                EXPECT_EQ(::GetFocus(), ::GetDlgItem(page, 1123)) << c.text;
                // The refused sheet is still open and modal, so it has to be cancelled for
                // RunSheet to return.
                win32ui::ClickDlgItem(dlg, IDCANCEL);
            }
        });
        if (c.message) {
            EXPECT_EQ(r, IDCANCEL) << c.text;
            ASSERT_EQ(boxTexts_.size(), 1u) << c.text;
            EXPECT_EQ(boxTexts_[0], PanelText(c.message));
        } else {
            EXPECT_EQ(r, IDOK);
            EXPECT_TRUE(boxTexts_.empty());
            CUIntArray presets;
            wnd_.GetSettings()->GetPresets(presets);
            ASSERT_EQ(presets.GetSize(), 8);
            // Field 1123 holds the third preset, so the accepted value lands at index 2.
            EXPECT_EQ(presets[2], 100u);
        }
    }
}

// A sheet given no record loads nothing and stores nothing: its empty
// preset edits keep no one on the first page, and OK closes it.
TEST_F(QuickPanelWindow, ASheetWithoutARecordCanBeLeftAndClosed) {
    boxTexts_.clear();
    // Built directly and not through the window's settings command, which is how it comes to have
    // no record.
    CQTSettingDlg sheet("settings", &wnd_);
    int runs = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ++runs;
        HWND page = Page(sheet, 0);
        CString text;
        ::GetDlgItemText(page, 1121, text.GetBuffer(16), 16);
        // GetBuffer(16) let the API write straight into the string; ReleaseBuffer sets the length
        // from the terminator, without which IsEmpty() could not be relied on.
        text.ReleaseBuffer();
        EXPECT_TRUE(text.IsEmpty()) << "nothing loaded";
        EXPECT_NE(Page(sheet, 1), nullptr);
        EXPECT_EQ(sheet.GetActiveIndex(), 1) << "the first page can be left";
        // The third page is opened too, so OK is tried with all three pages visited.
        Page(sheet, 2);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    const INT_PTR r = sheet.DoModal();
    win32ui::SetDialogResponder({});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(r, IDOK);
    EXPECT_TRUE(boxTexts_.empty());
    EXPECT_EQ(sheet.GetSettings(), nullptr);
}

TEST_F(QuickPanelWindow, HotKeysTurnSpreadOrdersOffAndBackOn) {
    // A copy is changed and applied as a whole, so the window takes the new values in through
    // ApplySettings and not behind its back.
    QTModeData s = *wnd_.GetSettings();
    s.SetSpreadOrder(1);
    s.SetKeyEnable(0);
    wnd_.ApplySettings(&s, 0);
    boxAnswer_ = IDYES;
    const int r = RunSheet([&](CQTSettingDlg& sheet, HWND dlg) {
        HWND one = Page(sheet, 0);
        EXPECT_EQ(::IsDlgButtonChecked(one, 1200), BST_CHECKED);
        // Control 1275 on the first page can be used only while spread orders are ticked. Ids are
        // counted per page: on the colour page 1275 is a different control.
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(one, 1275)));
        HWND two = Page(sheet, 1);
        win32ui::ClickDlgItem(two, 1198);
        // The first page is checked through its saved handle while the second is active, because
        // the change has to reach it at once and not when it is next opened.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(one, 1200)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(one, 1275)));
        // The sheet's own record changes along with the box, before OK. The window's record is
        // checked only after the sheet closes.
        EXPECT_EQ(sheet.GetSettings()->GetStoredSpreadOrder(), 0);
        // Off again while the sheet is open: the earlier value is back.
        win32ui::ClickDlgItem(two, 1198);
        EXPECT_EQ(sheet.GetSettings()->GetStoredSpreadOrder(), 1);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(one, 1200)));
        win32ui::ClickDlgItem(two, 1198);   // and on for good
        win32ui::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(wnd_.GetSettings()->GetKeyEnable(), 1);
    EXPECT_EQ(wnd_.GetSettings()->GetStoredSpreadOrder(), 0);
    // Three clicks but two questions: turning hot keys on asks, turning them off does not.
    EXPECT_EQ(boxTexts_.size(), 2u);   // asked each time it was ticked
}

// A spread order ticked on page 1 and not yet saved comes back when hot keys
// are turned on and off again.
TEST_F(QuickPanelWindow, HotKeysOffAgainBringBackTheSpreadOrderPageOneShows) {
    QTModeData s = *wnd_.GetSettings();
    s.SetSpreadOrder(0);
    s.SetKeyEnable(0);
    wnd_.ApplySettings(&s, 0);
    boxAnswer_ = IDYES;
    const int r = RunSheet([&](CQTSettingDlg& sheet, HWND dlg) {
        HWND one = Page(sheet, 0);
        win32ui::ClickDlgItem(one, 1200);
        ASSERT_EQ(::IsDlgButtonChecked(one, 1200), BST_CHECKED);
        HWND two = Page(sheet, 1);
        win32ui::ClickDlgItem(two, 1198);   // on
        EXPECT_EQ(::IsDlgButtonChecked(one, 1200), BST_UNCHECKED);
        win32ui::ClickDlgItem(two, 1198);   // off again
        EXPECT_EQ(::IsDlgButtonChecked(one, 1200), BST_CHECKED);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(one, 1275)));
        // The page's own value must agree with the box again, since this is what OK goes on to
        // store.
        EXPECT_EQ(sheet.Page1().GetSpreadOrder(), 1);
        win32ui::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(wnd_.GetSettings()->GetKeyEnable(), 0);
    EXPECT_EQ(wnd_.GetSettings()->GetStoredSpreadOrder(), 1);
}

// The hot-key page's defaults with hot keys already off leave a spread order
// ticked on page 1 (and not yet saved) as it is; with hot keys on they bring
// back the value from before.
TEST_F(QuickPanelWindow, HotKeyDefaultsKeepTheSpreadOrderPageOneShows) {
    struct Case {
        int keysAtStart;
        int spreadAtStart;
        BOOL tickOnPageOne;
        int savedSpread;
    };
    // The first case ticks the box by hand with hot keys off, and the defaults must not undo that.
    // In the second, a stored 1 is kept while hot keys are on and returns when they go off. The
    // third shows that an earlier 0 comes back as 0 and not as a fixed value.
    for (const Case c : {Case{0, 0, TRUE, 1}, Case{1, 1, FALSE, 1}, Case{1, 0, FALSE, 0}}) {
        SCOPED_TRACE(testing::Message() << "keys " << c.keysAtStart << " spread " << c.spreadAtStart);
        QTModeData s = *wnd_.GetSettings();
        s.SetSpreadOrder(c.spreadAtStart);
        s.SetKeyEnable(c.keysAtStart);
        wnd_.ApplySettings(&s, 0);
        const int r = RunSheet([&](CQTSettingDlg& sheet, HWND dlg) {
            HWND one = Page(sheet, 0);
            if (c.tickOnPageOne) win32ui::ClickDlgItem(one, 1200);
            HWND two = Page(sheet, 1);
            // Id 1101 is the defaults button of whichever page it is on; here it resets the
            // hot-key page only.
            win32ui::ClickDlgItem(two, 1101);   // defaults: hot keys off
            EXPECT_EQ(::IsDlgButtonChecked(one, 1200), c.savedSpread ? BST_CHECKED : BST_UNCHECKED);
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(one, 1200)));
            // IsWindowEnabled promises nonzero, not 1, so both sides are turned into plain true or
            // false before they are compared.
            EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(one, 1275)) != FALSE, c.savedSpread != 0);
            win32ui::ClickDlgItem(dlg, IDOK);
        });
        EXPECT_EQ(r, IDOK);
        EXPECT_EQ(wnd_.GetSettings()->GetKeyEnable(), 0);
        EXPECT_EQ(wnd_.GetSettings()->GetStoredSpreadOrder(), c.savedSpread);
    }
}

TEST_F(QuickPanelWindow, CancellingTheConfirmationLeavesItOffAndDefaultsTouchOnlyThePage) {
    QTModeData s = *wnd_.GetSettings();
    s.SetLockFlag(0);
    s.SetSideBar(1);
    // Set to 1 so that the page's default of 0 is a visible change. SideBar is set to 1 for the
    // opposite reason: it must survive the defaults.
    s.SetRBtnDel(1);
    wnd_.ApplySettings(&s, 0);
    boxAnswer_ = IDCANCEL;
    const int r = RunSheet([&](CQTSettingDlg& sheet, HWND dlg) {
        HWND one = Page(sheet, 0);
        // The click asks for confirmation, and with IDCANCEL as the answer both the box and the
        // page's value must fall back to off.
        win32ui::ClickDlgItem(one, 1199);
        EXPECT_EQ(::IsDlgButtonChecked(one, 1199), BST_UNCHECKED);
        EXPECT_EQ(sheet.Page1().GetShowCom(), 0);
        win32ui::ClickDlgItem(one, 1101);   // defaults
        char t[8] = {};
        ::GetDlgItemText(one, 1128, t, sizeof t);
        EXPECT_STREQ(t, "50");
        EXPECT_EQ(::IsDlgButtonChecked(one, 1179), BST_CHECKED);
        EXPECT_EQ(::IsDlgButtonChecked(one, 1198), BST_UNCHECKED);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(one, 1276)));
        win32ui::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    // The one box is the question about 1199; pressing the defaults button adds none.
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], PanelText(63110));
    const QTModeData* after = wnd_.GetSettings();
    EXPECT_EQ(after->GetShowCom(), 0);
    EXPECT_EQ(after->GetRBtnDel(), 0);
    EXPECT_EQ(after->GetLockFlag(), 0);   // untouched by the page's defaults
    EXPECT_EQ(after->GetSideBar(), 1);
}

TEST_F(QuickPanelWindow, TheColourPageStoresFontSizeAndColoursAndCancelKeepsTheRecord) {
    // A copy by value. GetSettings() gives the window's live record, so comparing through the
    // pointer would compare the record with itself.
    const QTModeData before = *wnd_.GetSettings();
    // Cancel: the window's record is as it was.
    EXPECT_EQ(RunSheet([&](CQTSettingDlg& sheet, HWND dlg) {
                  Page(sheet, 2);
                  win32ui::ClickDlgItem(dlg, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(Str(wnd_.GetSettings()->GetColourText()), Str(before.GetColourText()));
    // Choosing a combo entry with CB_SETCURSEL sends no notification to the page, so CBN_SELENDOK
    // is sent by hand before OK; otherwise the page would not learn of the new font size.
    const int r = RunSheet([&](CQTSettingDlg& sheet, HWND dlg) {
        HWND three = Page(sheet, 2);
        auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(three, 1225)));
        EXPECT_EQ(list->GetItemCount(), 14);
        EXPECT_EQ(Str(list->GetItemText(0, 0)), PanelText(59743));
        ::SendDlgItemMessage(three, 1275, CB_SETCURSEL, 3, 0);
        ::SendMessage(three, WM_COMMAND, MAKEWPARAM(1275, CBN_SELENDOK), reinterpret_cast<LPARAM>(::GetDlgItem(three, 1275)));
        if (const char* dir = std::getenv("SORVIK_PICS"))
            win32ui::RenderWindowToPng(dlg, (std::string(dir) + "/quick-trade-settings-colours.png").c_str());
        win32ui::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(wnd_.GetSettings()->GetFontSize(), 3);
    COLORREF v = 0;
    // The last argument selects the colour of the item: 0 for the background and 1 for the text. A
    // return of 1 means the item has been found.
    ASSERT_EQ(wnd_.GetSettings()->GetItemColour(v, 2, 0), 1);
    EXPECT_EQ(v, GetColor(57));
}

// The rule values of the ladder's colours show and stay as they are; a colour
// picked in a cell's pop-up becomes the item's colour.
TEST_F(QuickPanelWindow, TheColourPageKeepsRuleValuesAndTakesAPickedColour) {
    QTModeData s = *wnd_.GetSettings();
    CUIntArray2 colours;
    // Writes three numbers per item: background, text and the item's own number. Item 0 gets -2 as
    // background, item 1 gets -3 as text, item 2 a recognisable colour, and the rest are black on
    // white.
    for (int i = 0; i < CQTModePP_3::kItems; ++i) {
        const int back = i == 0 ? -2 : i == 2 ? static_cast<int>(RGB(0x12, 0x34, 0x56)) : 0xFFFFFF;
        const int text = i == 1 ? -3 : 0;
        // A negative rule value wraps to a large unsigned number here, -2 to 0xFFFFFFFE. The
        // checks at the end cast it the same way, so it compares equal if nothing altered it.
        colours.Add(static_cast<UINT>(back));
        colours.Add(static_cast<UINT>(text));
        colours.Add(static_cast<UINT>(i));
    }
    s.SetColourText(colours.ToString());
    wnd_.ApplySettings(&s, 0);
    COLORREF picked = 0;
    const int r = RunSheet([&](CQTSettingDlg& sheet, HWND dlg) {
        HWND three = Page(sheet, 2);
        // The permanent map returns the page's real list object, on which the dynamic_cast can
        // succeed; FromHandle could hand out a temporary wrapper of the base class.
        auto* list = dynamic_cast<CColorCellListCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(three, 1225)));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Str(list->GetItemText(0, 1)), "-2");
        EXPECT_EQ(Str(list->GetItemText(1, 2)), "-3");
        // The text shows red, green and blue in reading order, although the COLORREF holds red in
        // its lowest byte and is 0x563412 as a number.
        EXPECT_EQ(Str(list->GetItemText(2, 1)), "123456");
        if (const char* dir = std::getenv("SORVIK_PICS"))
            win32ui::RenderWindowToPng(dlg, (std::string(dir) + "/quick-trade-settings-rules.png").c_str());
        int v = 0;
        ASSERT_TRUE(list->GetCellValue(0, 1, &v));
        EXPECT_EQ(v, -2);
        // A short text reads as -1.
        EXPECT_EQ(list->ParseValue("12"), -1);
        // Row 3's text colour from the pop-up's third colour.
        const CPoint at = list->GetCellRect(3, 2).CenterPoint();
        list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        // The click on the cell opens the pop-up, which the test can find only through the
        // keyboard focus.
        auto* popup = dynamic_cast<CMyXTColorPopup*>(CWnd::GetFocus());
        ASSERT_NE(popup, nullptr) << "the pop-up has the focus";
        const CPoint cell = popup->GetCellRect(2).CenterPoint();
        // The handle is kept apart from the object, because picking a colour may close the pop-up
        // between the messages.
        const HWND h = popup->GetSafeHwnd();
        win32ui::SimulateMouse(h, WM_MOUSEMOVE, cell.x, cell.y, 0);
        win32ui::SimulateMouse(h, WM_LBUTTONDOWN, cell.x, cell.y, MK_LBUTTON);
        win32ui::SimulateMouse(h, WM_LBUTTONUP, cell.x, cell.y, 0);
        win32ui::PumpPendingMessages();
        ASSERT_TRUE(list->GetCellValue(3, 2, &v));
        // Remembers what the cell took over, so the stored colour can be compared later without
        // fixing the pop-up's palette in the test.
        picked = static_cast<COLORREF>(v);
        // Page 2 repaints itself when it is resized.
        HWND two = Page(sheet, 1);
        ::UpdateWindow(two);
        // UpdateWindow has just carried out any pending paint. An update region found after the
        // WM_SIZE, whose size is unchanged, can therefore only come from the resize handling.
        CRect rc;
        ::GetClientRect(two, &rc);
        ::SendMessage(two, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
        EXPECT_TRUE(::GetUpdateRect(two, nullptr, FALSE));
        win32ui::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    COLORREF v = 0;
    ASSERT_EQ(wnd_.GetSettings()->GetItemColour(v, 0, 0), 1);
    EXPECT_EQ(v, static_cast<COLORREF>(-2));
    ASSERT_EQ(wnd_.GetSettings()->GetItemColour(v, 1, 1), 1);
    EXPECT_EQ(v, static_cast<COLORREF>(-3));
    ASSERT_EQ(wnd_.GetSettings()->GetItemColour(v, 3, 1), 1);
    EXPECT_EQ(v, picked);
}

TEST_F(QuickPanelWindow, PicturesOfTheSheetsPages) {
    const char* dir = std::getenv("SORVIK_PICS");
    // There is nothing to check in this test, only pictures to write, so without a folder it is
    // reported as skipped.
    if (!dir) GTEST_SKIP() << "no picture folder";
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        // Selected before the sheet is opened, so that the sheet loads its texts in this edition.
        sorvik::res::SelectEdition(edition);
        const std::string tag = edition == sorvik::res::Edition::Simplified ? "-cn" : "";
        RunSheet([&](CQTSettingDlg& sheet, HWND dlg) {
            for (int i = 0; i < 3; ++i) {
                Page(sheet, i);
                win32ui::PumpPendingMessages();
                win32ui::RenderWindowToPng(
                    dlg, (std::string(dir) + "/quick-trade-settings-" + std::to_string(i + 1) + tag + ".png").c_str());
            }
            // Cancel leaves the settings as they were for the second edition's run.
            win32ui::ClickDlgItem(dlg, IDCANCEL);
        });
    }
    // The panel in the simplified edition's words.
    CQuickTradeInfoWnd3 panel;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "panel", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 0));
    // Made after the loop, while the simplified edition is still the selected one, and without an
    // owner.
    ASSERT_TRUE(panel.Create(&host, 1));
    panel.MoveWindow(0, 0, 300, 400);
    panel.SetSymbol(kPanelFuture, VT_DEAL_FUTURE, 0);
    win32ui::PumpPendingMessages();
    win32ui::RenderWindowToPng(host.GetSafeHwnd(), (std::string(dir) + "/quick-trade-panel-futures-cn.png").c_str());
    panel.DestroyWindow();
    host.DestroyWindow();
    // The edition is a program-wide choice, so it is put back for whatever runs next.
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

TEST_F(QuickPanelWindow, TheBarsSlotCommandsAreEnabledAndTheCurrentOneChecked) {
    class Probe : public CCmdUI {
    public:
        // -1 means that the handler never made the call, which differs from a deliberate 0.
        int enabled = -1, checked = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
        void SetCheck(int c) override { checked = c; }
    };
    for (UINT id = 30330; id <= 30333; ++id) {
        Probe ui;
        ui.m_nID = id;
        // Sends the update request straight through the bar's command routing, with the probe
        // recording what the handler decides. A true result shows that a handler exists for the
        // id.
        EXPECT_TRUE(wnd_.GetBar()->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr));
        EXPECT_EQ(ui.enabled, 1);
        EXPECT_EQ(ui.checked, id == 30330 ? 1 : 0) << id;   // the stock panel shows
    }
}

} // namespace

TEST_F(QuickPanelWindow, PositionsHeldInTwoLegPositionsReachThePanelAsTheirLegs) {
    ASSERT_EQ(wnd_.SetSymbol(kPanelFuture, VT_DEAL_FUTURE, 0), 1);
    Settle();
    // Builds a long position of `vol` lots, of which `mix` are tied up in a two-leg position.
    auto single = [](const char* symbol, int vol, int mix) {
        COrder r;
        r.DealType = VT_DEAL_FUTURE;
        r.StockID = symbol;
        r.ID = "TXF";
        r.BS = 'B';
        r.Vol = vol;
        r.MixVol = mix;
        r.Leg1Price = VTPrice::FromDouble(100);
        return r;
    };
    // A two-leg record whose first leg is another contract. The panel's future is only the second
    // leg, sold at 101, so a lookup by StockID alone would miss it.
    COrder spread;
    spread.DealType = VT_DEAL_FUTURE_COMBO;
    spread.ID = "MXFX9";
    spread.StockID = "MXFX9.TF";
    spread.BS = 'B';
    spread.Vol = 2;
    spread.Leg1Price = VTPrice::FromDouble(90);
    spread.Leg2ID = "TXF";
    spread.Leg2StockID = kPanelFuture;
    spread.Leg2BS = 'S';
    spread.Vol2 = 2;
    spread.Leg2Price = VTPrice::FromDouble(101);
    const int own = VT_FLAG_POS_OWN_PRICE, held = VT_FLAG_POS_OWN_PRICE | VT_FLAG_POS_TWO_LEG;
    struct Want {
        char side;
        int vol;
        double price;
        int flags;
    };
    // Three lots with one tied up split into 2 free and 1 held. With 2 of 2 tied up there is only
    // the held record, and no free one of volume 0. Another contract gives nothing, and the spread
    // gives its second leg with that leg's side, volume and price.
    const struct {
        COrder record;
        std::vector<Want> want;
    } cases[] = {
        {single(kPanelFuture, 3, 0), {{'B', 3, 100, own}}},
        {single(kPanelFuture, 3, 1), {{'B', 2, 100, own}, {'B', 1, 100, held}}},
        {single(kPanelFuture, 2, 2), {{'B', 2, 100, held}}},
        {single("MXF00.TF", 2, 0), {}},
        {spread, {{'S', 2, 101, held}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Str(c.record.StockID) + " " + std::to_string(c.record.MixVol));
        const std::vector<COrder> got = wnd_.SymbolPositions(c.record);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            // Whatever leg a result came from, it carries the panel's symbol and a single price in
            // Leg1Price, so the panel can treat it like any other position.
            EXPECT_EQ(Str(got[i].StockID), kPanelFuture);
            EXPECT_EQ(got[i].BS, c.want[i].side);
            EXPECT_EQ(got[i].Vol, c.want[i].vol);
            EXPECT_DOUBLE_EQ(got[i].Leg1Price.ToDouble(), c.want[i].price);
            EXPECT_EQ(got[i].OrderFlags, c.want[i].flags);
            // A record still marked as two-leg would be left out of the panel's average and
            // profit.
            EXPECT_FALSE(got[i].IsTwoLeg());
        }
    }
}
