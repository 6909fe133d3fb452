#pragma once
// A quote service on the simulated exchange with a test clock; notifications
// are collected by a callback.
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace qvstocktest {

inline constexpr uint64_t kSeed = 20240605;
inline constexpr int kDate = 20240605;       // a Wednesday

struct Note {
    int kind;
    LPARAM handle;
};

class QuoteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        VDSetSimulation(kSeed, kDate);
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
        qvStockFini();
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
    // The records of the collected notifications of a kind.
    std::vector<const unsigned char*> Records(int kind) {
        std::vector<const unsigned char*> out;
        for (const Note& n : notes) {
            if (n.kind != kind) continue;
            void* rec = nullptr;
            int code = 0;
            if (VDGetNotify(n.handle, &rec, &code, static_cast<WPARAM>(kind)) && rec)
                out.push_back(static_cast<const unsigned char*>(rec));
        }
        return out;
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};   // 10:00 in Taipei
    std::vector<Note> notes;
};

} // namespace qvstocktest
