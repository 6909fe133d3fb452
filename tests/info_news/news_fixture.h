#pragma once
// The news service of a stock manager over the quote service on the
// simulated exchange: a test clock moves the market, and every notification
// the service delivers reaches the stock manager as the quote manager relays
// it (sorvik::test::RelayQuoteToStockMgr). A message-only window
// registered with the stock manager records what is relayed to the windows.
#include "common/stock/stockmgr.h"
#include "common/stock/newscage.h"
#include "common/stock/newslists.h"
#include "pane_test_env.h"
#include "quote/vdapi.h"
#include "qvstock/qvstock.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace newstest {

inline constexpr int kDate = 20240605;   // a Wednesday

struct Relayed {
    int kind;
    QVNewsNotify notify;
};

inline std::vector<Relayed>& RelayedLog() {
    static std::vector<Relayed> log;
    return log;
}

inline LRESULT CALLBACK RecorderProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUOTE_NOTIFY) {
        Relayed r{static_cast<int>(wp), {}};
        if (lp && (wp == VDS_NEWS_DAYS || wp == VDS_NEWS_HEADLINE || wp == VDS_NEWS_HEADLINES))
            std::memcpy(&r.notify, reinterpret_cast<const void*>(lp), sizeof r.notify);
        RelayedLog().push_back(r);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

class NewsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        RelayedLog().clear();
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        ASSERT_TRUE(sorvik::test::InitSimQuotes(kDate, kDate, &clock, &sorvik::test::RelayQuoteToStockMgr, nullptr));
        ASSERT_NO_FATAL_FAILURE(sorvik::test::StartStockMgr(mgr, &frame, home.str().c_str()));
        ASSERT_NE(mgr->GetNewsCage(), nullptr);
        // Connecting asks for a synchronisation of every provider.
        ASSERT_TRUE(sorvik::test::ConnectSimQuotes());
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = RecorderProc;
            wc.lpszClassName = "NewsRecorder";
            registered = RegisterClass(&wc) != 0;
        }
        recorder = CreateWindowEx(0, "NewsRecorder", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(mgr->AddNotifyWnd(recorder));
    }
    void TearDown() override {
        if (mgr) mgr->RemoveNotifyWnd(recorder);
        DestroyWindow(recorder);
        delete mgr;
        sorvik::test::StopSimQuotes();
        frame.DestroyWindow();
    }
    void Run(int seconds) {
        clock.Advance(static_cast<int64_t>(seconds) * 1000);
        VDPump();
    }
    CNewsCage* cage() { return mgr->GetNewsCage(); }
    static QVNewsNotify Notify(const char* provider, const char* date, int serial, int count = 1) {
        QVNewsNotify n{};
        std::strncpy(n.provider, provider, sizeof n.provider - 1);
        std::strncpy(n.date, date, sizeof n.date - 1);
        n.firstSerial = serial;
        n.count = count;
        return n;
    }
    size_t CountRelayed(int kind) const {
        size_t n = 0;
        for (const Relayed& r : RelayedLog()) n += r.kind == kind;
        return n;
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};   // 10:00 in Taipei
    CWnd frame;
    CStockMgr* mgr = nullptr;
    HWND recorder = nullptr;
};

} // namespace newstest
