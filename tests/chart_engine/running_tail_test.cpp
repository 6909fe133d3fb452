// Indicators whose running values (sums, smoothed averages, true ranges)
// are kept for the last bars of a computation only, over a long series: a
// full computation gives the point records' lines at every bar and their
// running values where they are kept, and a tail computation (a tick, new
// bars, a tail reaching before the kept values) gives bit for bit what a
// full computation gives, undated bars included. The true range's average
// is also checked against the quotient of its sum by the period, and MACD
// against its averages stepped by differences.
#include "chart/taformulas.h"
#include "chart/taindicator.h"
#include "chart/taobj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// A random walk of bars undated at a few places (one near the end).
std::vector<TAKData> WalkBars(int n) {
    std::vector<TAKData> v(static_cast<size_t>(n));
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
    };
    double p = 6000;
    for (int i = 0; i < n; ++i) {
        const double open = p;
        p = std::clamp(p * (1.0 + (next() - 0.5) * 0.04), 500.0, 90000.0);
        TAKData& b = v[static_cast<size_t>(i)];
        const bool undated = i == 5 || i == 900 || i == 1700 || i == 1701 || i == n - 60;
        b.date = undated ? 0 : 20000101 + i;
        b.open = static_cast<int>(open);
        b.close = static_cast<int>(p);
        b.high = static_cast<int>(std::max(open, p) * (1.0 + 0.01 * next()));
        b.low = static_cast<int>(std::min(open, p) * (1.0 - 0.01 * next()));
        b.volume = 100 + (i * 37) % 900;
    }
    return v;
}

struct TailDef {
    const char* name;
    int id, p1, p2, p3, p4;
    int lines;     // slots 0..lines-1 are lines
    int running;   // slots lines..running-1 hold running values
};
const TailDef kTailDefs[] = {
    {"sma", 3001, 20, 0, 0, 0, 1, 2},
    {"sma of (H+2C+L)/4", 3001, 10, 0, 4, 0, 1, 2},
    {"macd", 1004, 12, 26, 9, 0, 3, 6},
    {"atr", 1021, 14, 0, 0, 0, 3, 5},
    {"rsi", 1001, 14, 28, 0, 0, 3, 7},
};

CTAIndicatorPtr Make(CTAObj& obj, const TailDef& d) { return obj.CreateIndicator(d.id, 1, d.p1, d.p2, d.p3, d.p4, "", {1, 1, 1, 1}); }

CTAIndicatorPtr Full(CTAObj& obj, const TailDef& d, const std::vector<TAKData>& bars, int count) {
    auto ind = Make(obj, d);
    ind->SetBarCount(count);
    EXPECT_TRUE(ind->AlignValues(&bars, 0, count));
    EXPECT_TRUE(ind->Calculate(nullptr, &bars, count, count - 1, 0));
    return ind;
}

// The point records of the same formula over the bars.
std::vector<TAValueData> Records(const TailDef& d, const std::vector<TAKData>& bars) {
    const int n = static_cast<int>(bars.size());
    std::vector<TAValueData> p(bars.size());
    for (int i = 0; i < n; ++i) {
        p[static_cast<size_t>(i)].SetDate(bars[static_cast<size_t>(i)].date);
        p[static_cast<size_t>(i)].ResetValues(4);
    }
    switch (d.id) {
    case 3001: CalcMA(bars, p, {d.p1, d.p2, d.p3}, 0, n); break;
    case 1004: CalcMACD(bars, p, {d.p1, d.p2, d.p3}, 0, n); break;
    case 1021: CalcATR(bars, p, {d.p1}, 0, n); break;
    default: CalcRSI(bars, p, {d.p1, d.p2}); break;
    }
    return p;
}

TEST(RunningTail, AFullComputationGivesTheRecordsLinesAndTheKeptRunningValues) {
    const int n = 3000;
    const std::vector<TAKData> bars = WalkBars(n);
    CTAObj obj;
    for (const TailDef& d : kTailDefs) {
        auto ind = Full(obj, d, bars, n);
        const std::vector<TAValueData> want = Records(d, bars);
        for (int i = 0; i < n; ++i) {
            const TAValueData& w = want[static_cast<size_t>(i)];
            for (int k = 0; k < d.running; ++k) {
                const double got = ind->GetValue(i, k);
                const double v = static_cast<unsigned>(k) < w.GetValueCount() ? w.GetValue(static_cast<unsigned>(k))
                                                                               : kTAMissing;
                if (k >= d.lines && i < n - kTARunningValuesKept) {
                    // Older bars keep their running value or none at all.
                    if (got != kTAMissing) ASSERT_EQ(got, v) << d.name << " bar " << i << " slot " << k;
                    continue;
                }
                ASSERT_EQ(got, v == 0.0 && got == kTAMissing ? kTAMissing : v)
                    << d.name << " bar " << i << " slot " << k;
            }
        }
        // The long runs store no running value for most older bars.
        EXPECT_EQ(ind->GetValue(n / 3, d.lines), kTAMissing) << d.name;
    }
}

TEST(RunningTail, TailComputationsEqualAFullOne) {
    const int n = 3000;
    struct Case {
        const char* what;
        int before, newBars;
    } cases[] = {
        {"a tick on the last bar", n, 0},
        {"one new bar", n - 1, 1},
        {"a new bar after an undated one", n - 59, 59},
        {"a long tail over the computed bars", n - 1500, 1500},
        {"a tail that starts before the kept values", n, 2000},
    };
    CTAObj obj;
    for (const TailDef& d : kTailDefs) {
        for (const Case& c : cases) {
            std::vector<TAKData> bars = WalkBars(n);
            auto tail = Full(obj, d, bars, c.before);
            if (c.newBars == 0) {
                TAKData& last = bars[static_cast<size_t>(n - 1)];
                last.close += 53;
                last.high = std::max(last.high, last.close);
            }
            tail->SetBarCount(n);
            ASSERT_TRUE(tail->AlignValues(&bars, n - c.newBars - 1, n));
            ASSERT_TRUE(tail->CalculateEx(nullptr, &bars, n, n - 1, c.newBars, 0));
            auto full = Full(obj, d, bars, n);
            ASSERT_EQ(tail->GetPointCount(), full->GetPointCount());
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < d.running; ++k) {
                    if (k >= d.lines && i < n - kTARunningValuesKept) continue;
                    ASSERT_EQ(tail->GetValue(i, k), full->GetValue(i, k))
                        << d.name << ", " << c.what << ": bar " << i << " slot " << k;
                }
        }
    }
}

// The average true range as the mean of its window's sum divided by the
// period, the true range missing for an undated bar and a bar after one.
std::vector<double> QuotientATR(const std::vector<TAKData>& b, int n) {
    std::vector<double> avg(b.size(), kTAMissing), tr(b.size(), kTAMissing);
    double sum = kTAMissing;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const TAKData& bar = b[static_cast<size_t>(i)];
        if (bar.date == 0 || (i > 0 && b[static_cast<size_t>(i - 1)].date == 0)) continue;
        double r = static_cast<double>(bar.high) - bar.low;
        if (i > 0) {
            const double pc = b[static_cast<size_t>(i - 1)].close;
            r = std::max({r, std::fabs(pc - bar.high), std::fabs(pc - bar.low)});
        }
        const bool carried = sum != kTAMissing;
        sum = carried ? sum + r : r;
        if (i >= n && carried && tr[static_cast<size_t>(i - n)] != kTAMissing) sum -= tr[static_cast<size_t>(i - n)];
        tr[static_cast<size_t>(i)] = r;
        if (i >= n - 1) avg[static_cast<size_t>(i)] = sum / n;
    }
    return avg;
}

// The true range's average, a product with 1/n, stays within 1e-9 of the
// quotient after a full computation, a tick on the last bar and a new bar.
TEST(RunningTail, AverageTrueRangeStaysWithinARoundingOfTheQuotient) {
    const int n = 3000;
    CTAObj obj;
    for (const int period : {1, 3, 7, 14, 100}) {
        const TailDef d{"atr", 1021, period, 0, 0, 0, 3, 5};
        for (const int newBars : {-1, 0, 1}) {   // -1: a full computation
            std::vector<TAKData> bars = WalkBars(n);
            auto ind = Full(obj, d, bars, newBars == 1 ? n - 1 : n);
            if (newBars >= 0) {
                if (newBars == 0) {
                    TAKData& last = bars[static_cast<size_t>(n - 1)];
                    last.close += 53;
                    last.high = std::max(last.high, last.close);
                }
                ind->SetBarCount(n);
                ASSERT_TRUE(ind->AlignValues(&bars, n - newBars - 1, n));
                ASSERT_TRUE(ind->CalculateEx(nullptr, &bars, n, n - 1, newBars, 0));
            }
            const std::vector<double> want = QuotientATR(bars, period);
            for (int i = 0; i < n; ++i) {
                const double w = want[static_cast<size_t>(i)], got = ind->GetValue(i, 0);
                if (w == kTAMissing) {
                    ASSERT_EQ(got, kTAMissing) << period << "/" << newBars << " bar " << i;
                    continue;
                }
                ASSERT_NEAR(got, w, 1e-9 * std::fabs(w)) << period << "/" << newBars << " bar " << i;
            }
        }
    }
}

// MACD's three lines with each average stepped as avg + (x - avg) * w, at
// the price (H + 2C + L) / 4, from the first dated bar's price; an undated
// bar neither moves them nor shows them.
std::vector<std::array<double, 3>> MACDByDifferences(const std::vector<TAKData>& b, int f, int s, int g) {
    std::vector<std::array<double, 3>> lines(b.size(), {kTAMissing, kTAMissing, kTAMissing});
    const double wf = 2.0 / (f + 1), ws = 2.0 / (s + 1), wg = 2.0 / (g + 1);
    double fast = 0, slow = 0, signal = 0;
    bool started = false;
    for (size_t i = 0; i < b.size(); ++i) {
        if (b[i].date == 0) continue;
        const double price = (static_cast<double>(b[i].high) + 2.0 * b[i].close + b[i].low) / 4;
        if (!started) {
            fast = slow = price;
            signal = 0;
            started = true;
        } else {
            fast = fast + (price - fast) * wf;
            slow = slow + (price - slow) * ws;
            signal = signal + ((fast - slow) - signal) * wg;
        }
        if (static_cast<int>(i) >= std::max(f, s)) lines[i] = {fast - slow, signal, fast - slow - signal};
    }
    return lines;
}

// MACD, its averages stepped as avg * (1 - w) + x * w, stays within 1e-9 of
// the form by differences after a full computation, a tick on the last bar
// and a new bar.
TEST(RunningTail, MACDStaysWithinARoundingOfTheDifferenceForm) {
    const int n = 3000;
    CTAObj obj;
    for (const TailDef& d : {TailDef{"macd", 1004, 12, 26, 9, 0, 3, 6}, TailDef{"macd", 1004, 5, 35, 5, 0, 3, 6}}) {
        for (const int newBars : {-1, 0, 1}) {   // -1: a full computation
            std::vector<TAKData> bars = WalkBars(n);
            auto ind = Full(obj, d, bars, newBars == 1 ? n - 1 : n);
            if (newBars >= 0) {
                if (newBars == 0) {
                    TAKData& last = bars[static_cast<size_t>(n - 1)];
                    last.close += 53;
                    last.high = std::max(last.high, last.close);
                }
                ind->SetBarCount(n);
                ASSERT_TRUE(ind->AlignValues(&bars, n - newBars - 1, n));
                ASSERT_TRUE(ind->CalculateEx(nullptr, &bars, n, n - 1, newBars, 0));
            }
            const auto want = MACDByDifferences(bars, d.p1, d.p2, d.p3);
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < 3; ++k) {
                    const double w = want[static_cast<size_t>(i)][static_cast<size_t>(k)], got = ind->GetValue(i, k);
                    if (w == kTAMissing) {
                        ASSERT_EQ(got, kTAMissing) << d.p1 << "/" << newBars << " bar " << i << " line " << k;
                        continue;
                    }
                    ASSERT_NEAR(got, w, 1e-9 * std::fabs(w)) << d.p1 << "/" << newBars << " bar " << i << " line " << k;
                }
        }
    }
}

} // namespace
