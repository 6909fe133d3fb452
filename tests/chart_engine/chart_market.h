#pragma once
// A chart engine on the simulated market at a chosen moment: one symbol
// (2330.TW), its key and the engine.
#include "chart/taobj.h"
#include "common/stock/quotecheck.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <memory>

namespace charttest {

constexpr uint64_t kSeed = 20240605;

class ChartMarket : public ::testing::Test {
protected:
    void Open(int date, int secondsOfDay = 10 * 3600, const char* symbol = "2330.TW") {
        clock = std::make_unique<sim::ManualClock>(sim::ExchangeMs(date, secondsOfDay));
        sim::SetQuoteExchange(kSeed, date);
        VDSetClock(clock.get());
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        ASSERT_TRUE(key.Setup(symbol));
        VDPump();
        ASSERT_TRUE(key.IsQuoteValid());
        opened = true;
    }
    void TearDown() override {
        if (!opened) return;
        key.Reset();
        VDFini();
        VDSetClock(nullptr);
    }
    void Run(int seconds) {
        clock->Advance(static_cast<int64_t>(seconds) * 1000);
        VDPump();
    }
    // Loads a chart of `slots` bars at a frequency.
    void Chart(int freq, int slots) {
        obj.SetFrequency(freq);
        ASSERT_TRUE(obj.LoadHistory(nullptr, &key, slots, false, 1));
        ASSERT_TRUE(obj.UpdateData(&key, slots, slots, 0, 0, 0, 0, false));
    }
    const QVHistData& Bar(int i) const { return obj.GetPriceSeries()->GetBars()[i]; }
    double LiveVolume() {
        CString text;
        // The quote's day volume counts in the symbol's volume unit, as the
        // history does (less its lot size).
        int vol = key.GetFieldString(52, text);
        return static_cast<double>(vol) / obj.GetLotSize();
    }
    QVHistData NewestClosed(int freq) {
        QVHistData* raw = nullptr;
        int n = key.GetNewHistData(freq, -1, 0, 1, 0, &raw, TRUE, FALSE);
        std::unique_ptr<QVHistData[]> bars(raw);
        return n > 0 ? bars[0] : QVHistData{};
    }

    sorvik::test::TempHome home;
    std::unique_ptr<sim::ManualClock> clock;
    CTAStockKey key;
    CTAObj obj;
    bool opened = false;
};

} // namespace charttest
