// Notifications posted to a window: the service's own timer pumps it at
// wall-clock pace and message 1124 reaches the notify window.
#include "quote/vdapi.h"
#include "qvstock/qvstock.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The wParam and lParam of each notification in the order the window got them. The window
// procedure only stores the pair; the test resolves it to a record later, outside the message
// handler.
std::vector<std::pair<WPARAM, LPARAM>> g_received;

LRESULT CALLBACK NotifyProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUOTE_NOTIFY) {
        g_received.emplace_back(wp, lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

TEST(QuoteWindow, NotificationsArePostedToTheNotifyWindowByTheServiceTimer) {
    win32ui::EnsureTestApplication();
    sorvik::test::TempHome home;
    WNDCLASS wc{};
    wc.lpfnWndProc = NotifyProc;
    wc.lpszClassName = "QuoteNotifyTest";
    RegisterClass(&wc);
    HWND wnd = CreateWindowEx(0, "QuoteNotifyTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(wnd);

    sim::ManualClock clock(sim::ExchangeMs(20240605, 10 * 3600));
    sim::SetQuoteExchange(20240605, 20240605);
    VDSetClock(&clock);
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    ASSERT_TRUE(VDSInit(wnd, 1, "test", "", 3));
    VDRTConnectInfo info;
    ASSERT_TRUE(VDRTConnect(&info));
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    // Empties the list only. A message posted during the setup but not yet dispatched is still in
    // the thread's queue and lands in the list at the first pump below.
    g_received.clear();

    // nothing calls VDPump here: the timer of the notify window does
    clock.Advance(20000);
    bool gotQuote = false;
    // The predicate walks the whole list again on each call, and gotQuote stays set once the key
    // has accepted a single record.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
        for (const auto& r : g_received) {
            void* rec = nullptr;
            int code = -1;
            if (VDGetNotify(r.second, &rec, &code, r.first) && rec && code >= VDS_QUOTE && code <= VDS_TICK &&
                key.OnVDSDataNotify(static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(rec)))
                gotQuote = true;
        }
        return gotQuote;
    }, 5000));
    EXPECT_EQ(g_received.front().first, static_cast<WPARAM>(VDS_CONNECT_STATE)) << "the connection state comes first";

    VDFini();
    g_received.clear();
    clock.Advance(20000);
    // The predicate is never true, so the pump runs for its whole limit and a late message would
    // have time to arrive.
    win32ui::PumpMessagesUntil([] { return false; }, 300);
    EXPECT_TRUE(g_received.empty()) << "no timer after the service stopped";
    DestroyWindow(wnd);
    // The clock is a local of this test, so the service must let go of it before the test returns.
    VDSetClock(nullptr);
}

} // namespace
