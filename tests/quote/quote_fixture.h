/*
 * Gives each test a running quote service over a seeded exchange and a clock that moves only when
 * told to. SetUp installs exchange, clock and callback before it starts the service, then pumps
 * and drops the notes of the start; TearDown stops the service before it takes clock and callback
 * away. Tests move time with Run or clock.Set and read what Collect gathered in notes.
 */
#pragma once
// A quote service on the simulated exchange with a test clock, notifications
// collected by a callback.
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace quotetest {

inline constexpr uint64_t kSeed = 20240605;
inline constexpr int kDate = 20240605;       // a Wednesday

struct Note {
    int kind;
    LPARAM handle;
};

class QuoteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SetQuoteExchange(kSeed, kDate);
        VDSetClock(&clock);
        VDSetNotifyCallback(&QuoteFixture::Collect, this);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        notes.clear();
    }
    void TearDown() override {
        VDFini();
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
    }
    static void Collect(void* ctx, UINT msg, WPARAM kind, LPARAM handle) {
        auto* self = static_cast<QuoteFixture*>(ctx);
        if (msg == WM_QUOTE_NOTIFY) self->notes.push_back({static_cast<int>(kind), handle});
    }
    // Moves the clock and delivers what results.
    void Run(int seconds) {
        clock.Advance(static_cast<int64_t>(seconds) * 1000);
        VDPump();
    }
    static std::string SymbolOf(const void* record) {
        char id[20];
        // Copies 19 characters and adds the terminator, so a record without one still gives a
        // bounded text.
        std::memcpy(id, record, 19);
        id[19] = '\0';
        return id;
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};   // 10:00 in Taipei
    std::vector<Note> notes;
};

} // namespace quotetest
