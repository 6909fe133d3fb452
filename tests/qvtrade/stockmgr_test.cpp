// The stock manager: notifications handed on to the registered windows, the
// counted quote pool and the current price; and the trade colour table.
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradecolor.h"

#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Seen {
    HWND wnd;
    UINT msg;
    LPARAM lp;
};
std::vector<Seen> g_seen;

LRESULT CALLBACK ListenProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_VT_TRADE_NOTIFY || msg == WM_VT_REQUERY || msg == WM_VT_QUOTE_NOTIFY) {
        g_seen.push_back({h, msg, lp});
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

class StockManager : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        win32ui::EnsureTestApplication();
        WNDCLASS wc{};
        wc.lpfnWndProc = ListenProc;
        wc.lpszClassName = "StockMgrListener";
        RegisterClass(&wc);
    }
    void SetUp() override {
        g_seen.clear();
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        mgr = CStockMgr2::Create(nullptr, 1);
        ASSERT_NE(mgr, nullptr);
        EXPECT_EQ(StockMgr(), mgr);
    }
    void TearDown() override {
        CStockMgr2::Destroy();
        EXPECT_EQ(StockMgr(), nullptr);
        VDFini();
    }
    HWND Listener() {
        return CreateWindowEx(0, "StockMgrListener", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    CStockMgr2* mgr = nullptr;
};

TEST_F(StockManager, HandsNotificationsToTheRegisteredWindowsInTheirOrder) {
    HWND a = Listener(), b = Listener(), c = Listener();
    EXPECT_TRUE(mgr->AddNotifyWnd(b));
    EXPECT_TRUE(mgr->AddNotifyWnd(a));
    EXPECT_TRUE(mgr->AddNotifyWnd(a));   // once only
    EXPECT_FALSE(mgr->AddNotifyWnd(nullptr));
    EXPECT_EQ(mgr->GetNotifyWndCount(), 2);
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

TEST_F(StockManager, ThePriceNowIsTheQuotesExactPrice) {
    ASSERT_TRUE(mgr->AddPoolStockKey("2330.TW"));
    CStockKey* key = mgr->GetPoolStockKey("2330.TW");
    ASSERT_NE(key, nullptr);
    int field = key->GetField(FID_PRICE);
    if (QVIsMissing(field) || field <= 0)
        field = key->GetField(FID_REF);
    ASSERT_GT(field, 0);
    VTPrice price;
    CString text;
    ASSERT_TRUE(mgr->GetPriceNow("2330.TW", &price, &text));
    EXPECT_EQ(price.Micros(), static_cast<std::int64_t>(field) * 10000) << "two decimals";
    EXPECT_EQ(text, CString(price.Text(2).c_str()));
    EXPECT_FALSE(mgr->GetPriceNow("2317.TW", &price)) << "not in the pool";
    EXPECT_EQ(mgr->GetDecimalBase("2330.TW"), 100);
    EXPECT_EQ(mgr->GetDecimalBase("TX00.TF"), 1);
    EXPECT_EQ(mgr->GetDecimalBase("NOPE.XX"), 0);
    mgr->DelPoolStockKey("2330.TW");
}

TEST(TradeColors, BuyingIsRedAndSellingGreen) {
    auto r = [](COLORREF c) { return static_cast<int>(c & 0xFF); };
    auto g = [](COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); };
    for (int i : {VTC_BUY, VTC_SIDE_BUY, VTC_RISE}) {
        EXPECT_GT(r(GetColor(i)), g(GetColor(i)) + 100) << i;
    }
    for (int i : {VTC_SELL, VTC_SIDE_SELL, VTC_FALL}) {
        EXPECT_GT(g(GetColor(i)), r(GetColor(i)) + 100) << i;
    }
    EXPECT_EQ(GetColor(VTC_REPORT_BK), 0xFFFFFFu);
    EXPECT_EQ(GetColor(-1), 0u);
    EXPECT_EQ(GetColor(VTC_COUNT), 0u);
}

} // namespace
