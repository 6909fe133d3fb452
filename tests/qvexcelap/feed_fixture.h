#pragma once
// A quote service on the simulated exchange with a test clock; its
// notifications go to the DDE server as the quote manager passes them on.
#include "qvexcelap/feed.h"
#include "qvexcelap/qvdde.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace feedtest {

inline constexpr uint64_t kSeed = 20240605;
inline constexpr int kDate = 20240605;

class FeedFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SetQuoteExchange(kSeed, kDate);
        VDSetClock(&clock);
        VDSetNotifyCallback(&FeedFixture::Relay, nullptr);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
    }
    void TearDown() override {
        FiniDDEServer();
        VDFini();
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
    }
    static void Relay(void*, UINT msg, WPARAM kind, LPARAM handle) {
        if (msg == WM_QUOTE_NOTIFY) OnDDEDSNotify(kind, handle);
    }
    // An application id of this test process, so that parallel runs do not meet.
    static std::string AppId() { return "feedtest-" + std::to_string(::getpid()); }
    void Run(int ms) {
        clock.Advance(ms);
        VDPump();
    }
    // Pumps the quote layer until the client has a message (at most 100 s of
    // simulated time; each step also waits briefly for the socket).
    bool Next(qvfeed::FeedClient& c, qvfeed::Message& m) {
        for (int i = 0; i < 100; ++i) {
            if (c.Receive(m, 20)) return true;
            Run(1000);
        }
        return false;
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
};

} // namespace feedtest
