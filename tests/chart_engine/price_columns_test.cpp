// The engine's price columns: the averages, Bollinger bands, MACD, the
// average true range, RSI and KD computed over the engine's own bars (which
// read its price columns) give bit for bit the values computed over a copy
// of the same bars (which reads the bar records), after a load, after a tick
// that changes the last bar and after one that appends a bar; in the
// four-bar steps of processors with AVX and in the two-bar steps of the others.
// The bars and columns written again from a slot are those of a fresh load.
#include "chart/tadataseries.h"
#include "chart/taformulas.h"
#include "chart/taindicator.h"
#include "chart/taobj.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A random walk of bars with empty slots here and there.
std::vector<QVHistData> WalkRecords(int count) {
    std::vector<QVHistData> v(static_cast<size_t>(count));
    uint64_t state = 0x2545F4914F6CDD1Dull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
    };
    double p = 8000;
    for (int i = 0; i < count; ++i) {
        const double open = p;
        p = std::clamp(p * (1.0 + (next() - 0.5) * 0.04), 500.0, 90000.0);
        QVHistData& b = v[static_cast<size_t>(i)];
        const bool empty = i == 3 || i == 400 || i == 1200 || i == 1201 || i == count - 40;
        if (empty) continue;
        b.tradeDate = 20000101 + i;
        b.open = static_cast<int>(open);
        b.close = static_cast<int>(p);
        b.high = static_cast<int>(std::max(open, p) * (1.0 + 0.01 * next()));
        b.low = static_cast<int>(std::min(open, p) * (1.0 - 0.01 * next()));
        b.volume = 100 + (i * 37) % 900;
    }
    return v;
}

struct Def {
    const char* name;
    int id, p1, p2, p3, p4;
    int running;   // the first slot of running values (6: none)
};
const Def kDefs[] = {
    {"sma", 3001, 20, 0, 0, 0, 1},    {"sma of (H+2C+L)/4", 3001, 10, 0, 4, 0, 1},
    {"ema", 3001, 20, 1, 0, 0, 6},    {"bollinger", 3011, 20, 200, 200, 1, 3},
    {"macd", 1004, 12, 26, 9, 0, 3},  {"atr", 1021, 14, 0, 0, 0, 3},
    {"rsi", 1001, 14, 28, 0, 0, 3},   {"kd", 1002, 9, 3, 3, 0, 6},
    {"kd of 1 bar", 1002, 1, 3, 3, 0, 6}, {"kd of 16 bars", 1002, 16, 5, 2, 0, 6},
    {"kd of 30 bars", 1002, 30, 3, 3, 0, 6},
    {"kd of 2 bars", 1002, 2, 1, 4, 0, 6}, {"kd of 5 bars", 1002, 5, 3, 3, 0, 6},
    {"kd of 13 bars", 1002, 13, 2, 7, 0, 6},
    {"sma of the highs", 3001, 20, 0, 1, 0, 1}, {"sma of (H+L+C)/3", 3001, 10, 0, 3, 0, 1},
    {"sma of (H+L+C+O)/4", 3001, 10, 0, 5, 0, 1},
    // Windows of an odd length, of one bar and longer than a stretch of the
    // true range's steady run (whose last ranges move to its front).
    {"atr of 1 bar", 1021, 1, 0, 0, 0, 3}, {"atr of 5 bars", 1021, 5, 0, 0, 0, 3},
    {"atr of 300 bars", 1021, 300, 0, 0, 0, 3}, {"atr of 1000 bars", 1021, 1000, 0, 0, 0, 3},
    {"macd of 5, 35, 5", 1004, 5, 35, 5, 0, 3}, {"macd of 1, 2, 1", 1004, 1, 2, 1, 0, 3},
    {"bollinger of 7 bars", 3011, 7, 150, 250, 1, 3}, {"bollinger of 2 bars", 3011, 2, 200, 200, 1, 3},
    {"sma of 7 bars", 3001, 7, 0, 0, 0, 1},
};

class PriceColumns : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { TASetFourBarSteps(GetParam()); }
    void TearDown() override { TASetFourBarSteps(true); }
    // Loads the records into the engine and writes its bars (and columns).
    void Load(bool full, int from = 0) {
        const int n = static_cast<int>(records.size());
        ASSERT_TRUE(full ? obj.CacheBars(records.data(), n, &attr)
                         : obj.CacheBarsFrom(records.data(), n, &attr, -1, from));
        obj.FillKDataFromHist();
        ASSERT_NE(obj.GetPriceColumns(&obj.GetKData()), nullptr) << "the engine's bars have columns";
    }
    // Every line of every point of `a` equals that of `b`, and so does every
    // running value of the bars whose running values a computation keeps.
    static void ExpectSame(const CTAIndicator& a, const CTAIndicator& b, const char* what, int running) {
        ASSERT_EQ(a.GetPointCount(), b.GetPointCount()) << what;
        const int kept = a.GetPointCount() - kTARunningValuesKept;
        int differ = 0;
        for (int i = 0; i < a.GetPointCount(); ++i)
            for (int k = 0; k < (i < kept ? running : 6); ++k)
                if (a.GetValue(i, k) != b.GetValue(i, k) && differ++ < 5)
                    ADD_FAILURE() << what << " bar " << i << " slot " << k << ": " << a.GetValue(i, k) << " vs "
                                  << b.GetValue(i, k);
    }
    static void Full(CTAIndicator& ind, const std::vector<TAKData>& bars) {
        const int n = static_cast<int>(bars.size());
        ind.SetBarCount(n);
        ind.ClearValues();
        ASSERT_TRUE(ind.AlignValues(&bars, 0, n));
        ASSERT_TRUE(ind.Calculate(nullptr, &bars, n, n - 1, 0));
    }
    static void Update(CTAIndicator& ind, const std::vector<TAKData>& bars, int newBars) {
        const int n = static_cast<int>(bars.size());
        ind.SetBarCount(n);
        ASSERT_TRUE(ind.AlignValues(&bars, n - newBars - 1, n));
        ASSERT_TRUE(ind.CalculateEx(nullptr, &bars, n, n - 1, newBars, 0));
    }

    CStockKey attr;
    CTAObj obj;
    std::vector<QVHistData> records = WalkRecords(3000);
};

TEST_P(PriceColumns, ColumnsGiveTheValuesOfTheRecordsAfterALoadAndLiveTicks) {
    Load(true);
    std::vector<std::shared_ptr<CTAIndicator>> live;
    for (const Def& d : kDefs) {
        live.push_back(obj.CreateIndicator(d.id, 1, d.p1, d.p2, d.p3, d.p4, "", {1, 1, 1, 1}));
        Full(*live.back(), obj.GetKData());
    }
    // The same indicators over a copy of the bars, which has no columns.
    auto againstRecords = [&](const char* when) {
        const std::vector<TAKData> copy = obj.GetKData();
        ASSERT_EQ(obj.GetPriceColumns(&copy), nullptr);
        for (size_t j = 0; j < live.size(); ++j) {
            const Def& d = kDefs[j];
            CTAObj other;
            auto ind = other.CreateIndicator(d.id, 1, d.p1, d.p2, d.p3, d.p4, "", {1, 1, 1, 1});
            Full(*ind, copy);
            SCOPED_TRACE(when);
            ExpectSame(*live[j], *ind, d.name, d.running);
        }
    };
    againstRecords("after the load");

    // A tick that changes the last bar.
    QVHistData& last = records.back();
    last.close += 173;
    last.high = std::max(last.high, last.close);
    Load(false, static_cast<int>(records.size()) - 1);
    for (auto& ind : live) Update(*ind, obj.GetKData(), 0);
    againstRecords("after a tick on the last bar");

    // A tick that opens a new bar.
    QVHistData bar = records.back();
    bar.tradeDate += 1;
    bar.open = bar.close;
    bar.close -= 91;
    bar.high = bar.open + 20;
    bar.low = bar.close - 15;
    records.push_back(bar);
    Load(false, static_cast<int>(records.size()) - 1);
    for (auto& ind : live) Update(*ind, obj.GetKData(), 1);
    againstRecords("after a new bar");
}

// The engine writes its bars and columns again only from the first slot
// of the bar cache written since: after each step they are what a fresh
// engine makes of the same records, and so is whether the series has volume.
TEST_P(PriceColumns, BarsAndColumnsFollowTheSlotsWrittenSinceTheLastFill) {
    auto expectFresh = [&](const char* when) {
        SCOPED_TRACE(when);
        CTAObj fresh;
        ASSERT_TRUE(fresh.CacheBars(records.data(), static_cast<int>(records.size()), &attr));
        fresh.FillKDataFromHist();
        const std::vector<TAKData>& a = obj.GetKData();
        const std::vector<TAKData>& b = fresh.GetKData();
        ASSERT_EQ(a.size(), b.size());
        const TAPriceColumns* cols = obj.GetPriceColumns(&a);
        ASSERT_NE(cols, nullptr);
        int differ = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            const bool same = a[i].date == b[i].date && a[i].time == b[i].time && a[i].open == b[i].open &&
                              a[i].high == b[i].high && a[i].low == b[i].low && a[i].close == b[i].close &&
                              a[i].volume == b[i].volume && cols->Open()[i] == a[i].open &&
                              cols->High()[i] == a[i].high && cols->Low()[i] == a[i].low &&
                              cols->Close()[i] == a[i].close;
            if (!same && differ++ < 5) ADD_FAILURE() << "bar " << i;
        }
        for (int i = 0; i < static_cast<int>(a.size()); i += 97)
            EXPECT_EQ(cols->NextUndated(i), fresh.GetPriceColumns(&b)->NextUndated(i)) << i;
        EXPECT_EQ(obj.GetHasVolume(), fresh.GetHasVolume());
    };
    Load(true);
    const int n = static_cast<int>(records.size());
    struct Step {
        const char* name;
        int from;                       // the first record changed
        void (*change)(std::vector<QVHistData>&, int from);
    };
    const Step steps[] = {
        {"a trade on the newest bar", n - 1, [](std::vector<QVHistData>& r, int f) { r[f].close += 7; r[f].high += 9; }},
        {"the newest bar without volume", n - 1, [](std::vector<QVHistData>& r, int f) { r[f].volume = 0; }},
        {"bars rewritten from the middle", n / 2,
         [](std::vector<QVHistData>& r, int f) {
             for (size_t i = f; i < r.size(); ++i) r[i].low -= 3;
         }},
        {"an empty slot made a bar", 1200, [](std::vector<QVHistData>& r, int f) { r[f] = r[f - 1]; r[f].tradeDate += 1; }},
    };
    for (const Step& st : steps) {
        st.change(records, st.from);
        Load(false, st.from);
        expectFresh(st.name);
    }
    // Bars made from a server series in between: the next fill writes them all.
    double values[2 * 3] = {};
    for (int i = 0; i < 3; ++i) std::memcpy(&values[2 * i], &records[static_cast<size_t>(i)].tradeDate, sizeof(int));
    CTADataSeries server(1, "", 2, values, 3);
    ASSERT_TRUE(obj.FillKDataFromTA(server));
    Load(false, n - 1);
    expectFresh("after bars from a server series");
    // A series without any volume: the full pass says so.
    for (QVHistData& r : records) r.volume = 0;
    Load(true);
    records.back().close += 1;
    Load(false, n - 1);
    expectFresh("a series without volume");
}

INSTANTIATE_TEST_SUITE_P(Steps, PriceColumns, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "FourBarsWhereTheProcessorHasAvx" : "TwoBars";
                         });

} // namespace
