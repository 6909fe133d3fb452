// The stock manager: notifications handed on to the registered windows, the
// counted quote pool and the current price; and the trade colour table.
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradecenter.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/tradecolor.h"
#include "resources/xmlres.h"

#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs the stock manager against a simulated quote market and checks its message forwarding,
// counted key pool, prices and derivative chains, then the trade centre's deals and the trade
// colour table. Listener window procedures append what they receive to the shared g_seen, which
// SetUp clears, so its order is the order of delivery. The fixture starts the quote service before
// the manager and takes them down in reverse. Prices come from pooled keys, and chain look-ups
// need LoadChains first.
struct Seen {
    HWND wnd;
    UINT msg;
    LPARAM lp;
};
std::vector<Seen> g_seen;

// Records the window along with the message, so a test can tell which listener was served first.
// The wParam is not kept; DealsProc further down records that one instead.
LRESULT CALLBACK ListenProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_VT_TRADE_NOTIFY || msg == WM_VT_REQUERY || msg == WM_VT_QUOTE_NOTIFY) {
        g_seen.push_back({h, msg, lp});
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

class StockManager : public ::testing::Test {
protected:
    // Runs once for the suite, because a window class name can be registered only once per
    // process; the Listener windows need it.
    static void SetUpTestSuite() {
        win32ui::EnsureTestApplication();
        WNDCLASS wc{};
        wc.lpfnWndProc = ListenProc;
        wc.lpszClassName = "StockMgrListener";
        RegisterClass(&wc);
    }
    void SetUp() override {
        g_seen.clear();
        // The market is chosen and the quote service initialised before the manager is created,
        // since the manager's pool takes its keys from there.
        sim::SetQuoteExchange();   // the quote service's market
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        mgr = CStockMgr2::Create(nullptr, 1);
        if (mgr) mgr->Init("test");
        ASSERT_NE(mgr, nullptr);
        EXPECT_EQ(StockMgr(), mgr);
    }
    // The manager goes first, while the quote service is still up. Some tests end with keys still
    // pooled and rely on this to drop them.
    void TearDown() override {
        CStockMgr2::Destroy();
        EXPECT_EQ(StockMgr(), nullptr);
        VDFini();
    }
    HWND Listener() {
        // A message-only window is never shown and gets no broadcasts, so it hears just what is
        // sent or posted to it.
        return CreateWindowEx(0, "StockMgrListener", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    CStockMgr2* mgr = nullptr;
};

TEST_F(StockManager, HandsNotificationsToTheRegisteredWindowsInTheirOrder) {
    HWND a = Listener(), b = Listener(), c = Listener();
    // Registered in the opposite order to their creation, so the delivery order checked below can
    // come only from registration.
    EXPECT_TRUE(mgr->AddNotifyWnd(b));
    EXPECT_TRUE(mgr->AddNotifyWnd(a));
    // A repeated registration still returns TRUE but adds no second entry, so the count stays 2
    // and the window is not served twice.
    EXPECT_TRUE(mgr->AddNotifyWnd(a));   // once only
    EXPECT_FALSE(mgr->AddNotifyWnd(nullptr));
    EXPECT_EQ(mgr->GetNotifyWndCount(), 2);
    // This message is posted and waits in the queue, while the SendMessage after it is handled at
    // once. So g_seen holds the trade notification for b and a first, then the requery for b and a
    // once the pump runs.
    PostMessage(mgr->GetSafeHwnd(), WM_VT_REQUERY, 0, 7);
    SendMessage(mgr->GetSafeHwnd(), WM_VT_TRADE_NOTIFY, 5, 8);
    win32ui::PumpMessagesUntil([] { return g_seen.size() >= 4; }, 2000);
    ASSERT_EQ(g_seen.size(), 4u);
    EXPECT_EQ(g_seen[0].wnd, b);
    EXPECT_EQ(g_seen[0].msg, WM_VT_TRADE_NOTIFY);
    EXPECT_EQ(g_seen[1].wnd, a);
    EXPECT_EQ(g_seen[2].msg, WM_VT_REQUERY);
    EXPECT_EQ(g_seen[2].lp, 7);

    // Unregistered and destroyed windows hear nothing more.
    EXPECT_TRUE(mgr->RemoveNotifyWnd(b));
    EXPECT_FALSE(mgr->RemoveNotifyWnd(c));
    // Window a is destroyed without being unregistered. The manager must drop it by itself: after
    // the next notification the count is 0, not 1.
    DestroyWindow(a);
    g_seen.clear();
    SendMessage(mgr->GetSafeHwnd(), WM_VT_TRADE_NOTIFY, 5, 9);
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(mgr->GetNotifyWndCount(), 0);
    DestroyWindow(b);
    DestroyWindow(c);
}

TEST_F(StockManager, ThePoolKeepsAKeyWhileAnyHolderHasIt) {
    EXPECT_TRUE(mgr->AddPoolStockKey("2330.TW"));
    // The symbol is matched without regard to case, so this is a second hold on the same key. It
    // takes two deletes to let the key go, and a third returns FALSE.
    EXPECT_TRUE(mgr->AddPoolStockKey("2330.tw"));
    EXPECT_FALSE(mgr->AddPoolStockKey("NOPE.XX"));
    EXPECT_FALSE(mgr->AddPoolStockKey(""));
    ASSERT_NE(mgr->GetPoolStockKey("2330.TW"), nullptr);
    EXPECT_TRUE(mgr->DelPoolStockKey("2330.TW"));
    EXPECT_NE(mgr->GetPoolStockKey("2330.TW"), nullptr) << "one holder left";
    EXPECT_TRUE(mgr->DelPoolStockKey("2330.TW"));
    EXPECT_EQ(mgr->GetPoolStockKey("2330.TW"), nullptr);
    EXPECT_FALSE(mgr->DelPoolStockKey("2330.TW"));
}

TEST_F(StockManager, ThePoolCountsTheHoldersOfASymbol) {
    EXPECT_EQ(mgr->GetStockKeyRefCount("2330.TW"), 0);
    EXPECT_EQ(mgr->GetStockKeyRefCount(""), 0);
    EXPECT_EQ(mgr->GetStockKeyRefCount(nullptr), 0);
    ASSERT_TRUE(mgr->AddPoolStockKey("2330.TW"));
    EXPECT_EQ(mgr->GetStockKeyRefCount("2330.TW"), 1);
    ASSERT_TRUE(mgr->AddPoolStockKey("2330.tw"));
    EXPECT_EQ(mgr->GetStockKeyRefCount("2330.TW"), 2);
    // A refused add must leave no trace, or the count of an unknown symbol would rise with each
    // try.
    EXPECT_FALSE(mgr->AddPoolStockKey("NOPE.XX"));
    EXPECT_EQ(mgr->GetStockKeyRefCount("NOPE.XX"), 0);
    mgr->DelPoolStockKey("2330.TW");
    EXPECT_EQ(mgr->GetStockKeyRefCount("2330.TW"), 1);
    mgr->DelPoolStockKey("2330.TW");
    EXPECT_EQ(mgr->GetStockKeyRefCount("2330.TW"), 0);
}

// The pool is up from Init to Fini: before it, and after Fini, nothing is
// pooled; Fini lets go of every key; a second Init is harmless.
TEST_F(StockManager, ThePoolWorksFromInitToFini) {
    EXPECT_TRUE(mgr->IsInitialized());
    EXPECT_TRUE(mgr->Init("test"));
    ASSERT_TRUE(mgr->AddPoolStockKey("2330.TW"));
    // Fini drops the key although its hold was never given back. A later delete therefore returns
    // FALSE, and after a new Init the key has to be added again.
    mgr->Fini();
    EXPECT_FALSE(mgr->IsInitialized());
    EXPECT_EQ(mgr->GetPoolStockKey("2330.TW"), nullptr);
    EXPECT_FALSE(mgr->AddPoolStockKey("2330.TW"));
    EXPECT_FALSE(mgr->DelPoolStockKey("2330.TW"));
    ASSERT_TRUE(mgr->Init("test"));
    EXPECT_TRUE(mgr->AddPoolStockKey("2330.TW"));
    EXPECT_NE(mgr->GetPoolStockKey("2330.TW"), nullptr);
}

TEST_F(StockManager, ThePriceNowIsTheQuotesExactPrice) {
    ASSERT_TRUE(mgr->AddPoolStockKey("2330.TW"));
    CStockKey* key = mgr->GetPoolStockKey("2330.TW");
    ASSERT_NE(key, nullptr);
    int field = key->GetField(FID_PRICE);
    // With no last trade the expected value falls back to the reference price, as GetPriceNow
    // does. GetQuoteSidePrice, tested below, has no such fallback.
    if (QVIsMissing(field) || field <= 0)
        field = key->GetField(FID_REF);
    ASSERT_GT(field, 0);
    VTPrice price;
    CString text;
    ASSERT_TRUE(mgr->GetPriceNow("2330.TW", &price, &text));
    // The field counts hundredths and VTPrice counts millionths, so one field unit is 10000
    // micros: a field of 58050 is 580500000 micros, or 580.50.
    EXPECT_EQ(price.Micros(), static_cast<std::int64_t>(field) * 10000) << "two decimals";
    EXPECT_EQ(text, CString(price.Text(2).c_str()));
    EXPECT_FALSE(mgr->GetPriceNow("2317.TW", &price)) << "not in the pool";
    // The base is the number of field units in one whole: 100 for two decimals, 1 for whole
    // points. It is 0 for an unknown symbol, so check it before dividing by it.
    EXPECT_EQ(mgr->GetDecimalBase("2330.TW"), 100);
    EXPECT_EQ(mgr->GetDecimalBase("TX00.TF"), 1);
    EXPECT_EQ(mgr->GetDecimalBase("NOPE.XX"), 0);
    mgr->DelPoolStockKey("2330.TW");
}

// The price of one quote side: the best bid, the best ask or the last trade
// as the quote shows it; a side the quote has no price for gives none, the
// reference price never standing in for it.
TEST_F(StockManager, AQuoteSidesPriceOrNone) {
    // A stock quoted on both sides and an index, which has trades but no sides.
    int missing = 0;
    for (const char* id : {"2330.TW", "TSE.TW"}) {
        ASSERT_TRUE(mgr->AddPoolStockKey(id)) << id;
        CStockKey* key = mgr->GetPoolStockKey(id);
        ASSERT_NE(key, nullptr);
        key->UpdateQuote();
        const int base = mgr->GetDecimalBase(id);
        ASSERT_GT(base, 0);
        for (const auto [side, fid] : {std::pair{'B', FID_BID}, std::pair{'S', FID_ASK}, std::pair{'N', FID_PRICE}}) {
            const int v = key->GetField(fid);
            // One micro is a marker no quote here can produce, since quoted prices are multiples
            // of kScale / base. Finding it unchanged proves that a failed look-up did not write to
            // the price.
            VTPrice price = VTPrice::FromMicros(1);
            const BOOL found = COrderUtil::GetQuoteSidePrice(id, side, &price);
            if (QVIsMissing(v) || v <= 0) {
                ++missing;
                EXPECT_FALSE(found) << id << " " << side;
                EXPECT_EQ(price.Micros(), 1) << id << " " << side << ": the price is left alone";
            } else {
                EXPECT_TRUE(found) << id << " " << side;
                EXPECT_EQ(price.Micros(), static_cast<std::int64_t>(v) * (VTPrice::kScale / base)) << id << " " << side;
            }
        }
        EXPECT_NE(mgr->GetPoolStockKey(id), nullptr) << "the pool keeps the holder's key";
        // The test took one hold, so one delete must empty the entry. If GetQuoteSidePrice had
        // kept a hold of its own, the key would still be there.
        mgr->DelPoolStockKey(id);
        EXPECT_EQ(mgr->GetPoolStockKey(id), nullptr) << "the look-up gave its own hold back";
    }
    // Makes sure the branch for a missing side really ran; otherwise the loop could pass with
    // found prices alone.
    EXPECT_GT(missing, 0) << "a quote without a side here";
    VTPrice price;
    EXPECT_FALSE(COrderUtil::GetQuoteSidePrice("NOPE.XX", 'B', &price));
    EXPECT_FALSE(COrderUtil::GetQuoteSidePrice("", 'B', &price));
}

TEST(TradeColors, BuyingIsRedAndSellingGreen) {
    // A COLORREF holds red in the lowest byte and green in the next: RGB(16, 32, 48) is 0x302010,
    // giving r = 0x10 and g = 0x20.
    auto r = [](COLORREF c) { return static_cast<int>(c & 0xFF); };
    auto g = [](COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); };
    for (int i : {VTC_BUY, VTC_SIDE_BUY, VTC_RISE}) {
        EXPECT_GT(r(GetColor(i)), g(GetColor(i)) + 100) << i;
    }
    for (int i : {VTC_SELL, VTC_SIDE_SELL, VTC_FALL}) {
        EXPECT_GT(g(GetColor(i)), r(GetColor(i)) + 100) << i;
    }
    EXPECT_EQ(GetColor(VTC_REPORT_BK), 0xFFFFFFu);
    // An index below 0 or at VTC_COUNT, one past the last entry, gives 0 instead of reading
    // outside the table.
    EXPECT_EQ(GetColor(-1), 0u);
    EXPECT_EQ(GetColor(VTC_COUNT), 0u);
}

// A colour set replaces the entries it names; entries that are not colours
// or lie outside the table are skipped; a text that is no colour set changes
// nothing.
TEST(TradeColors, AColourSetReplacesTheEntriesItNames) {
    const COLORREF buy = GetColor(VTC_BUY);
    const COLORREF panel = GetColor(VTC_PANEL_BK);
    // Components may be decimal or 0x hexadecimal, and a fourth one does not change the colour.
    // The third set is well formed but has four bad entries: too few components, an ID outside the
    // table, an ID that is no number, and a component above 255. It still returns TRUE with 0
    // taken, so callers who need to know whether anything changed must look at the count.
    struct Case {
        const char* text;
        BOOL ok;
        int taken;
        COLORREF reportBk;
    } cases[] = {
        {"<colorset><color ID='14' Name='ReportBkDefault' Value='1,2,3,255'/></colorset>", TRUE, 1, RGB(1, 2, 3)},
        {"<colorset><color ID='14' Value='0x10,0x20,0x30'/></colorset>", TRUE, 1, RGB(16, 32, 48)},
        {"<colorset><color ID='14' Value='1,2'/><color ID='128' Value='1,2,3,4'/>"
         "<color ID='x' Value='1,2,3'/><color ID='14' Value='1,2,300'/></colorset>", TRUE, 0, RGB(255, 255, 255)},
        {"<other><color ID='14' Value='1,2,3'/></other>", FALSE, 0, RGB(255, 255, 255)},
        {"not xml", FALSE, 0, RGB(255, 255, 255)},
        {"", FALSE, 0, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        // The table is shared state. Without the reset the colour set by the second case would
        // still be there in the third, which expects white.
        CTradeColor::Reset();
        // Starting at -1 shows that SetColor writes the count even when it returns FALSE.
        int taken = -1;
        EXPECT_EQ(CTradeColor::SetColor(c.text, &taken), c.ok) << c.text;
        EXPECT_EQ(taken, c.taken) << c.text;
        EXPECT_EQ(GetColor(VTC_REPORT_BK), c.reportBk) << c.text;
        EXPECT_EQ(GetColor(VTC_BUY), buy) << c.text;
        EXPECT_EQ(GetColor(VTC_PANEL_BK), panel) << c.text;
    }
    CTradeColor::Reset();
    EXPECT_EQ(GetColor(VTC_REPORT_BK), 0xFFFFFFu);
    // The program's own colour set holds the colours the table starts with.
    std::vector<COLORREF> before;
    for (int i = 0; i < VTC_COUNT; ++i) before.push_back(GetColor(i));
    std::string text;
    ASSERT_TRUE(sorvik::res::XmlResource(146, text));
    int taken = 0;
    ASSERT_TRUE(CTradeColor::SetColor(text.c_str(), &taken));
    // Without a minimum count, a set whose entries were all skipped would also leave the table
    // equal to the snapshot.
    EXPECT_GE(taken, 29);
    for (int i = 0; i < VTC_COUNT; ++i) EXPECT_EQ(GetColor(i), before[static_cast<size_t>(i)]) << i;
}

} // namespace

namespace {

// The chains of the index's derivatives, checked against the contracts' own
// ids ("TXO17500F6.TF": strike, month letter A-L calls and M-X puts).
TEST_F(StockManager, OptionChainsByMonthAndStrike) {
    // Fills the static arrOption and arrFutures tables that the look-ups below read.
    ASSERT_TRUE(mgr->LoadChains("TSE.TW"));
    CStrikeMonth* txo = CStockMgr2::arrOption.LookupFromTargetID("txo");
    ASSERT_NE(txo, nullptr);
    EXPECT_EQ(CStockMgr2::arrOption.LookupFromTargetID("TXO00.TF"), txo);
    EXPECT_EQ(CStockMgr2::arrOption.LookupFromTargetID("NOPE"), nullptr);
    EXPECT_EQ(txo->underlying, "TSE.TW");
    ASSERT_EQ(txo->GetMonthCount(), 3);
    COptSymbolList* near = txo->GetMonthList(0);
    // Months are compared as year * 100 + month, so June 2026 is 202606 and December still sorts
    // before the next January.
    EXPECT_EQ(txo->value, near->GetYear() * 100 + near->GetMonth());
    EXPECT_EQ(near->GetCount(), 202) << "101 strikes, a call and a put each";
    EXPECT_EQ(txo->GetMonthList(1)->GetCount(), 18);
    int ym0 = near->GetYear() * 100 + near->GetMonth();
    int ym1 = txo->GetMonthList(1)->GetYear() * 100 + txo->GetMonthList(1)->GetMonth();
    EXPECT_LT(ym0, ym1);

    int previous = -1, seen = 0;
    for (COptSymbolList::Node* n = near->GetHead(); n; n = n->next, ++seen) {
        const CSymbolInfoFutOpt& c = *n->info;
        EXPECT_EQ(c.symbolType, 9);
        std::string id = c.id.str();
        ASSERT_EQ(id.substr(0, 3), "TXO") << id;
        // Characters 3 to 7 of the id are the strike and character 8 is the month letter. In
        // "TXO17500F6.TF" the strike is 17500 and F lies before M, so it is a call of month 6; the
        // put of that month has R, as 'R' - 'M' + 1 is also 6.
        int strike = std::atoi(id.substr(3, 5).c_str());
        char letter = id[8];
        EXPECT_EQ(c.strike, CString(std::to_string(strike).c_str())) << id;
        EXPECT_EQ(c.call != 0, letter < 'M') << id;
        EXPECT_EQ(c.month, c.call ? letter - 'A' + 1 : letter - 'M' + 1) << id;
        // Strikes ascend with the call before the put, so even positions are calls and open a new
        // strike 50 above the last, and odd positions repeat that strike.
        if (seen % 2 == 0) {
            EXPECT_TRUE(c.call) << "the call first at each strike: " << id;
            if (previous >= 0) {
                EXPECT_EQ(strike - previous, 50) << id;
            }
            previous = strike;
        } else {
            EXPECT_EQ(strike, previous) << id;
        }
        if (n->next) {
            EXPECT_EQ(n->next->prev, n);
        }
    }
    EXPECT_EQ(seen, 202);
    EXPECT_EQ(near->GetTail()->prev->next, near->GetTail());

    // Look-ups by strike as text or number, and the chain of a contract.
    COptSymbolList::Node* mid = near->GetHead();
    // Strike n, counted from 1, has its call at position 2n - 2 and its put at 2n - 1, so 101
    // steps from the head reach the put of strike 51.
    for (int i = 0; i < 101; ++i)   // the put of the 51st strike
        mid = mid->next;
    const CSymbolInfoFutOpt* put = mid->info;
    ASSERT_FALSE(put->call);
    // Look-ups return the very object held by the list, not a copy, so pointers can be compared.
    EXPECT_EQ(near->GetOptSymbolInfo(put->strike, FALSE), put);
    EXPECT_EQ(near->GetOptSymbolInfo(std::atof(put->strike), put->year, put->month, FALSE), put);
    EXPECT_EQ(near->GetOptSymbolInfo(put->strike, put->year, put->month + 1, FALSE), nullptr);
    EXPECT_NE(near->GetOptSymbolInfo(put->strike, TRUE), put);
    // This lies between two strikes 50 apart. The look-up wants an exact match and does not pick
    // the nearest.
    EXPECT_EQ(near->GetOptSymbolInfo("17512.5", TRUE), nullptr);
    EXPECT_EQ(near->GetOptSymbolInfo("x", TRUE), nullptr);
    EXPECT_EQ(txo->GetStrikeListOnMonth(put->year, put->month), near);
    CSymbolInfoFutOpt* found = nullptr;
    EXPECT_EQ(CStockMgr2::arrOption.GetStrikeMonth(put->id, &found), txo);
    EXPECT_EQ(found, put);
    // The result is the distance between neighbouring strikes of that month, the same 50 as in the
    // walk above, and 0.0 when there is no such month.
    EXPECT_EQ(mgr->GetOptionDPS("TXO", put->year, put->month), 50.0);
    EXPECT_EQ(mgr->GetOptionDPS("TXO", 1999, 1), 0.0);
}

TEST_F(StockManager, FuturesChainsByMonth) {
    ASSERT_TRUE(mgr->LoadChains("TSE.TW"));
    CStrikeMonth* tx = CStockMgr2::arrFutures.LookupFromTargetID("TX00.TF");
    ASSERT_NE(tx, nullptr);
    EXPECT_EQ(CStockMgr2::arrFutures.LookupFromTargetID("TXF"), tx);
    // There is one chain per product, so the product code and the continuous month names lead to
    // the same object, whichever month they stand for.
    EXPECT_EQ(CStockMgr2::arrFutures.LookupFromTargetID("TX01.TF"), tx);
    EXPECT_NE(CStockMgr2::arrFutures.LookupFromTargetID("MTX00.TF"), tx);
    // the quote service's names of the continuous months find the same chains
    EXPECT_EQ(CStockMgr2::arrFutures.LookupFromTargetID("FITX*1.TF"), tx);
    EXPECT_EQ(CStockMgr2::arrFutures.LookupFromTargetID("FITX*2.TF"), tx);
    // Checked first because the comparison after it would also hold if both look-ups gave null.
    EXPECT_NE(CStockMgr2::arrFutures.LookupFromTargetID("FIMTX00.TF"), nullptr);
    EXPECT_EQ(CStockMgr2::arrFutures.LookupFromTargetID("FIMTX00.TF"), CStockMgr2::arrFutures.LookupFromTargetID("MTX00.TF"));
    ASSERT_EQ(tx->GetFuturesCount(), 3);
    EXPECT_FALSE(tx->IsOption());
    for (int i = 0; i < 3; ++i) {
        const CSymbolInfoFutOpt* f = tx->GetFutures(i);
        std::string id = f->id.str();
        EXPECT_EQ(id.substr(0, 3), "TXF") << id;
        // In an id such as "TXFF6" character 3 is the month letter, F for 6, and character 4 the
        // last digit of the year.
        EXPECT_EQ(f->month, id[3] - 'A' + 1) << id;
        EXPECT_EQ(f->year % 10, id[4] - '0') << id;
        if (i > 0) {
            EXPECT_LT(tx->GetFutures(i - 1)->year * 100 + tx->GetFutures(i - 1)->month, f->year * 100 + f->month);
        }
    }
    EXPECT_EQ(tx->GetFutures(3), nullptr);
    // The near continuous month names the first month contract's price.
    EXPECT_EQ(CStockMgr2::Str2Dbl("17512.5"), 17512.5);
    EXPECT_EQ(CStockMgr2::Str2Dbl("x"), 0.0);
}

} // namespace

namespace {

// WM_VT_DEALS_CHANGED carries its value in wParam, which is stored here in the lp field of Seen.
// The test below therefore reads the first argument of SetQueryData from g_seen[0].lp.
LRESULT CALLBACK DealsProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_VT_DEALS_CHANGED) {
        g_seen.push_back({h, msg, static_cast<LPARAM>(wp)});
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

TEST_F(StockManager, TheTradeCentreKeepsTheDaysDealsBySymbol) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DealsProc;
    wc.lpszClassName = "TradeCentreListener";
    RegisterClass(&wc);
    HWND chart = CreateWindowEx(0, "TradeCentreListener", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    CTradeCenter* center = TradeCenter();
    ASSERT_TRUE(center->AddNotifyWnd(chart));

    COrder a, b, c;
    a.ID = "2330";
    a.StockID = "2330.TW";
    a.Account = "9800011";
    b = a;
    b.Account = "9800012";
    c.DealType = VT_DEAL_FUTURE;
    c.ID = "TXFF6";
    COrderArray orders;
    // The array holds pointers to local orders, so it must not go to DeleteOrderArray. The orders
    // GetQueryData puts into got belong to the caller and have to be freed that way.
    orders.Add(&a);
    orders.Add(&b);
    orders.Add(&c);
    ASSERT_TRUE(center->SetQueryData(1, orders, "tshld"));
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].lp, 1);

    COrderArray got;
    EXPECT_EQ(center->GetQueryData(got, "", VT_DEAL_STOCK, 1, "2330.TW"), 2);
    // An empty account matches all accounts and -1 any deal kind, and the symbol may be given as
    // ID or StockID. The return value counts what this call added, while the array keeps earlier
    // results: 2, then 1, makes a size of 3.
    EXPECT_EQ(center->GetQueryData(got, "9800012", -1, 1, "2330"), 1);
    EXPECT_EQ(got.GetSize(), 3);
    CTradeUtility::DeleteOrderArray(got);
    EXPECT_EQ(center->GetQueryData(got, "", -1, 0, "2330.TW"), 0) << "no orders, only fills";
    EXPECT_EQ(center->GetQueryData(got, "", VT_DEAL_FUTURE, 1, "txff6"), 1);
    CTradeUtility::DeleteOrderArray(got);

    // A new set of the service replaces the old one.
    COrderArray fewer;
    fewer.Add(&c);
    ASSERT_TRUE(center->SetQueryData(1, fewer, "tshld"));
    EXPECT_EQ(center->GetQueryData(got, "", -1, 1, "2330.TW"), 0);
    // A first argument of 2 is refused and sends no notification, which the final count of g_seen
    // confirms.
    EXPECT_FALSE(center->SetQueryData(2, fewer, "tshld"));

    CStockKey tx("TX00.TF"), stock("2330.TW");
    EXPECT_EQ(CTradeCenter::GetDealType(&tx), VT_DEAL_FUTURE);
    EXPECT_EQ(CTradeCenter::GetDealType(&stock), VT_DEAL_STOCK);
    EXPECT_EQ(CTradeCenter::GetDealType(nullptr), -1);
    ASSERT_TRUE(mgr->LoadChains("TSE.TW"));
    // The id comes from a loaded chain, so LoadChains has to succeed before this line.
    CStockKey option(CStockMgr2::arrOption.LookupFromTargetID("TXO")->GetMonthList(0)->GetHead()->info->id);
    EXPECT_EQ(CTradeCenter::GetDealType(&option), VT_DEAL_OPTION);

    EXPECT_TRUE(center->RemoveNotifyWnd(chart));
    COrderArray none;
    center->SetQueryData(1, none, "tshld");
    // Two notifications in all, one for each accepted set while the window was registered. The
    // last SetQueryData, which empties the deals, comes after the removal and is not heard.
    EXPECT_EQ(g_seen.size(), 2u);
    DestroyWindow(chart);
}

} // namespace
