// KD (with K alone and KDJ), RSI, MACD and ATR over the slot arrays give
// the values of their textbook forms written out plainly here (each point
// worked out from the points before it, the window's extremes searched bar
// by bar, every average step a division), on a long random walk with
// undated bars, to 1e-9; and a second computation over the points kept from
// the first gives the same values.
#include "chart/taformulas.h"
#include "chart/talineset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr double kOscMissing = kTAMissing;

// 3000 bars of a random walk (fixed seed), undated at a few places: single
// bars, two in a row, and bar 1.
std::vector<TAKData> WalkBars() {
    std::vector<TAKData> v(3000);
    uint64_t state = 88172645463325252ull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
    };
    double p = 5000;
    for (int i = 0; i < 3000; ++i) {
        const double open = p;
        p = std::max(500.0, p * (1.0 + (next() - 0.5) * 0.04));
        TAKData& b = v[static_cast<size_t>(i)];
        const bool undated = i == 1 || i == 700 || i == 1500 || i == 1501 || i == 2990;
        b.date = undated ? 0 : 20000101 + i;
        b.open = static_cast<int>(open);
        b.close = static_cast<int>(p);
        b.high = static_cast<int>(std::max(open, p) * (1.0 + 0.01 * next()));
        b.low = static_cast<int>(std::min(open, p) * (1.0 - 0.01 * next()));
        // Flat bars now and then (high equals low).
        if (i % 97 == 0) b.high = b.low = b.open = b.close;
    }
    return v;
}

bool Dated(const TAKData& b) { return b.date > 0; }

// Points as rows of slots, every slot missing.
using Rows = std::vector<std::vector<double>>;
Rows Empty(size_t count, unsigned slots) { return Rows(count, std::vector<double>(slots, kOscMissing)); }

// The nearest row before i whose slot holds a value, or -1.
int PrevWith(const Rows& r, int i, unsigned slot) {
    for (int k = i - 1; k >= 0; --k)
        if (r[static_cast<size_t>(k)][slot] != kOscMissing) return k;
    return -1;
}

Rows TextbookKD(const std::vector<TAKData>& b, int n, int k, int d) {
    Rows r = Empty(b.size(), 3);
    auto prev = [&](int a, unsigned slot) {
        if (a < n - 1) return 50.0;
        const int q = PrevWith(r, a, slot);
        return q >= n - 2 ? r[static_cast<size_t>(q)][slot] : 50.0;
    };
    for (int a = 0; a < static_cast<int>(b.size()); ++a) {
        if (!Dated(b[static_cast<size_t>(a)])) continue;
        double rsv = 50.0;
        if (a >= n - 1) {
            double h = -1e300, l = 1e300;
            for (int t = a - n + 1; t <= a; ++t) {
                if (!Dated(b[static_cast<size_t>(t)])) continue;
                h = std::max(h, static_cast<double>(b[static_cast<size_t>(t)].high));
                l = std::min(l, static_cast<double>(b[static_cast<size_t>(t)].low));
            }
            if (h != l) rsv = (b[static_cast<size_t>(a)].close - l) / (h - l) * 100.0;
        }
        auto& p = r[static_cast<size_t>(a)];
        if (a >= n - 2) {
            p[0] = ((k - 1) * prev(a, 0) + rsv) / k;
            p[1] = ((d - 1) * prev(a, 1) + p[0]) / d;
        }
        p[2] = a >= n - 1 ? rsv : kOscMissing;
    }
    return r;
}

Rows TextbookRSI(const std::vector<TAKData>& b, const int n[2]) {
    Rows r = Empty(b.size(), 7);
    double rise[2] = {0, 0}, fall[2] = {0, 0};
    int prev = -1;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        if (!Dated(b[static_cast<size_t>(i)])) continue;
        if (prev < 0) {
            for (int j = 0; j < 2; ++j) rise[j] = fall[j] = b[static_cast<size_t>(n[j] - 1)].close * 0.0025;
        } else {
            const int change = b[static_cast<size_t>(i)].close - b[static_cast<size_t>(prev)].close;
            const double up = change > 0 ? change : 0.0, down = change < 0 ? -change : 0.0;
            for (int j = 0; j < 2; ++j) {
                rise[j] += (up - rise[j]) / n[j];
                fall[j] += (down - fall[j]) / n[j];
            }
        }
        auto& p = r[static_cast<size_t>(i)];
        for (int j = 0; j < 2; ++j) {
            const double sum = rise[j] + fall[j];
            p[static_cast<size_t>(j)] = i < n[j] ? kOscMissing : sum == 0 ? 0.0 : rise[j] / sum * 100.0;
            p[static_cast<size_t>(3 + j)] = rise[j];
            p[static_cast<size_t>(5 + j)] = fall[j];
        }
        prev = i;
    }
    return r;
}

Rows TextbookMACD(const std::vector<TAKData>& b, int f, int s, int g) {
    Rows r = Empty(b.size(), 6);
    for (int a = 0; a < static_cast<int>(b.size()); ++a) {
        const TAKData& bar = b[static_cast<size_t>(a)];
        if (!Dated(bar)) continue;
        const double price = (static_cast<double>(bar.low) + 2.0 * bar.close + bar.high) * 0.25;
        double fast = price, slow = price, dif = 0, signal = 0;
        const int q = PrevWith(r, a, 5);
        if (q >= 0) {
            const auto& o = r[static_cast<size_t>(q)];
            fast = o[3] + (price - o[3]) * 2.0 / (f + 1);
            slow = o[4] + (price - o[4]) * 2.0 / (s + 1);
            dif = fast - slow;
            signal = o[5] + (dif - o[5]) * 2.0 / (g + 1);
        }
        const bool shown = a >= std::max(f, s);
        r[static_cast<size_t>(a)] = {shown ? dif : kOscMissing, shown ? signal : kOscMissing, shown ? dif - signal : kOscMissing, fast, slow, signal};
    }
    return r;
}

// Slot 0 the n-bar mean of the true range (none for an undated bar or a bar
// after one, and none left in the window), 3 the true range, 4 the sum.
Rows TextbookATR(const std::vector<TAKData>& b, int n) {
    Rows r = Empty(b.size(), 5);
    double sum = kOscMissing;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const TAKData& bar = b[static_cast<size_t>(i)];
        auto& p = r[static_cast<size_t>(i)];
        if (!Dated(bar) || (i > 0 && !Dated(b[static_cast<size_t>(i - 1)]))) {
            p[4] = sum;
            continue;
        }
        double tr = static_cast<double>(bar.high) - bar.low;
        if (i > 0) {
            const double pc = b[static_cast<size_t>(i - 1)].close;
            tr = std::max({tr, std::fabs(pc - bar.high), std::fabs(pc - bar.low)});
        }
        const bool carried = sum != kOscMissing;
        sum = carried ? sum + tr : tr;
        if (i >= n && carried && r[static_cast<size_t>(i - n)][3] != kOscMissing) sum -= r[static_cast<size_t>(i - n)][3];
        p[0] = i >= n - 1 ? sum / n : kOscMissing;
        p[3] = tr;
        p[4] = sum;
    }
    return r;
}

// Slots from `running` on hold running values: a computation keeps them for
// its last kTARunningValuesKept bars, before those a slot is left missing
// or holds the value.
void ExpectClose(const Rows& want, const TALineSet& got, const char* what, unsigned running = ~0u) {
    const size_t kept = want.size() - std::min(want.size(), static_cast<size_t>(kTARunningValuesKept));
    for (size_t i = 0; i < want.size(); ++i)
        for (unsigned k = 0; k < want[i].size(); ++k) {
            const double w = want[i][k], g = got.GetValue(i, k);
            if (k >= running && i < kept && g == kOscMissing) continue;
            if (w == kOscMissing) {
                ASSERT_EQ(g, kOscMissing) << what << " bar " << i << " slot " << k;
                continue;
            }
            ASSERT_NEAR(g, w, 1e-9 * std::max(1.0, std::fabs(w))) << what << " bar " << i << " slot " << k;
        }
}

TEST(OscillatorValues, SameAsTextbookForms) {
    const std::vector<TAKData> bars = WalkBars();
    const int count = static_cast<int>(bars.size());
    const int rsiPeriods[2] = {14, 28};
    struct Case {
        const char* what;
        std::function<bool(TALineSet&)> compute;
        Rows want;
        unsigned running;   // the first slot of running values
    };
    const Case cases[] = {
        {"kd 9 3 3", [&](TALineSet& o) { return CalcKD(bars, o, {9, 3, 3}, 0, count); }, TextbookKD(bars, 9, 3, 3),
         ~0u},
        {"kd 14 5 2", [&](TALineSet& o) { return CalcKD(bars, o, {14, 5, 2}, 0, count); }, TextbookKD(bars, 14, 5, 2),
         ~0u},
        {"rsi 14 28", [&](TALineSet& o) { return CalcRSI(bars, o, {14, 28}); }, TextbookRSI(bars, rsiPeriods), 3},
        {"macd 12 26 9", [&](TALineSet& o) { return CalcMACD(bars, o, {12, 26, 9}, 0, count); },
         TextbookMACD(bars, 12, 26, 9), 3},
        {"atr 14", [&](TALineSet& o) { return CalcATR(bars, o, {14}, 0, count); }, TextbookATR(bars, 14), 3},
        {"atr 1", [&](TALineSet& o) { return CalcATR(bars, o, {1}, 0, count); }, TextbookATR(bars, 1), 3},
    };
    for (const Case& c : cases) {
        TALineSet lines;
        lines.Realign(bars.data(), 0, bars.size());
        ASSERT_TRUE(c.compute(lines)) << c.what;
        ExpectClose(c.want, lines, c.what, c.running);
        // Again over the points kept, as the chart computes between ticks.
        ASSERT_TRUE(c.compute(lines)) << c.what;
        ExpectClose(c.want, lines, c.what, c.running);
    }
}

// K alone and KDJ share KD's smoothing: their K, D and RSV are KD's, J is
// 3K - 2D in mode 1.
TEST(OscillatorValues, KAndKDJFollowKD) {
    const std::vector<TAKData> bars = WalkBars();
    const int count = static_cast<int>(bars.size());
    const Rows kd = TextbookKD(bars, 9, 3, 3);
    TALineSet k, kdj;
    k.Realign(bars.data(), 0, bars.size());
    kdj.Realign(bars.data(), 0, bars.size());
    ASSERT_TRUE(CalcKSmooth(bars, k, {9, 3}, 0, count));
    ASSERT_TRUE(CalcKDJ(bars, kdj, {9, 3, 3, 1}, 0, count));
    Rows wantK = Empty(bars.size(), 2), wantKDJ = Empty(bars.size(), 4);
    for (size_t i = 0; i < bars.size(); ++i) {
        if (!Dated(bars[i]) || i < 7) continue;
        const auto& p = kd[i];
        wantK[i] = {i == 7 ? 50.0 : p[2], p[0]};
        wantKDJ[i] = {p[0], p[1], 3 * p[0] - 2 * p[1], p[2]};
    }
    ExpectClose(wantK, k, "k 9 3");
    ExpectClose(wantKDJ, kdj, "kdj 9 3 3");
}

// A tick on the last bar recomputed from the point before it gives the
// values of a full computation over the changed bars.
TEST(OscillatorValues, TailAfterATickMatchesAFullComputation) {
    std::vector<TAKData> bars = WalkBars();
    const int count = static_cast<int>(bars.size());
    struct Case {
        const char* what;
        std::function<bool(const std::vector<TAKData>&, TALineSet&, int)> compute;   // from 0: full
    };
    const Case cases[] = {
        {"kd", [](auto& b, TALineSet& o, int from) { return CalcKD(b, o, {9, 3, 3}, from, static_cast<int>(b.size())); }},
        {"rsi", [](auto& b, TALineSet& o, int from) {
             return from == 0 ? CalcRSI(b, o, {6, 12}) : CalcRSIFrom(b, o, {6, 12}, from, static_cast<int>(b.size()));
         }},
        {"macd", [](auto& b, TALineSet& o, int from) { return CalcMACD(b, o, {12, 26, 9}, from, static_cast<int>(b.size())); }},
        {"atr", [](auto& b, TALineSet& o, int from) { return CalcATR(b, o, {14}, from, static_cast<int>(b.size())); }},
    };
    for (const Case& c : cases) {
        std::vector<TAKData> ticked = bars;
        TALineSet lines;
        lines.Realign(ticked.data(), 0, ticked.size());
        ASSERT_TRUE(c.compute(ticked, lines, 0)) << c.what;
        ticked.back().close += 37;
        ticked.back().high = std::max(ticked.back().high, ticked.back().close);
        lines.Realign(ticked.data(), static_cast<size_t>(count - 1), ticked.size());
        ASSERT_TRUE(c.compute(ticked, lines, count - 1)) << c.what;
        TALineSet full;
        full.Realign(ticked.data(), 0, ticked.size());
        ASSERT_TRUE(c.compute(ticked, full, 0)) << c.what;
        for (unsigned k = 0; k < full.GetSlotCount(); ++k)
            EXPECT_EQ(lines.GetValue(static_cast<size_t>(count - 1), k), full.GetValue(static_cast<size_t>(count - 1), k))
                << c.what << " slot " << k;
    }
}

} // namespace
