// The formulas over the slot arrays (TALineSet, what the indicator classes
// keep) give bit for bit the values of the same formulas over point records
// (the averages, the bands, the volume averages, KD, RSI, MACD and ATR),
// on bars with undated slots, after a tick and after a new bar.
#include "chart/taformulas.h"
#include "chart/talineset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// 200 bars of a wave with undated slots at 37, 38 and 120 and a zero volume.
std::vector<TAKData> GapBars() {
    std::vector<TAKData> v(200);
    for (int i = 0; i < 200; ++i) {
        TAKData& b = v[static_cast<size_t>(i)];
        const int c = 5000 + static_cast<int>(400 * std::sin(i * 0.21)) + i;
        b.date = i == 37 || i == 38 || i == 120 ? 0 : 20200101 + i;
        b.close = c;
        b.open = c - 7;
        b.high = c + 15 + i % 4;
        b.low = c - 13;
        b.volume = i == 90 ? 0 : 1000 + (i * 37) % 500 + 0.25 * (i % 3);
    }
    return v;
}

using Formula = std::function<bool(const std::vector<TAKData>&, std::vector<TAValueData>*, TALineSet*, int, int)>;

template <class F>
Formula Both(F f) {
    return [f](const std::vector<TAKData>& bars, std::vector<TAValueData>* points, TALineSet* lines, int from,
               int to) { return points ? f(bars, *points, from, to) : f(bars, *lines, from, to); };
}

void ExpectSame(const std::vector<TAValueData>& points, const TALineSet& lines, int count, const char* what) {
    for (int i = 0; i < count; ++i)
        for (unsigned k = 0; k < points[static_cast<size_t>(i)].GetValueCount(); ++k) {
            const double a = points[static_cast<size_t>(i)].GetValue(k), b = lines.GetValue(static_cast<size_t>(i), k);
            // Bit for bit; a slot the point form left at 0.0 while growing
            // its list is an unwritten (missing) slot of the arrays.
            if (a == 0.0 && b == kTAMissing) continue;
            ASSERT_EQ(a, b) << what << " bar " << i << " slot " << k;
        }
}

TEST(LineSets, SameValuesAsPointRecords) {
    struct Case {
        const char* what;
        Formula f;
    };
    auto withParams = [](auto fn, std::vector<int> p) {
        return Both([fn, p](const std::vector<TAKData>& b, auto& out, int from, int to) { return fn(b, out, p, from, to); });
    };
    const Case cases[] = {
        {"simple 5", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcMA(b, o, p, f, t); }, {5, 0, 0})},
        {"simple 20 of highs", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcMA(b, o, p, f, t); }, {20, 0, 1})},
        {"exponential 12", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcMA(b, o, p, f, t); }, {12, 1, 0})},
        {"weighted 10 typical", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcMA(b, o, p, f, t); }, {10, 2, 3})},
        {"channel 10, two bands", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcMAChannel(b, o, p, f, t); }, {10, 3, 2, 2})},
        {"channel 10, one band", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcMAChannel(b, o, p, f, t); }, {10, 3, 3, 1})},
        {"bollinger 20", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcBollinger(b, o, p, f, t); }, {20, 200, 200, 1})},
        {"bollinger 10, two bands", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcBollinger(b, o, p, f, t); }, {10, 150, 250, 2})},
        {"volume averages", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcVolumeMA(b, o, p, f, t); }, {1, 5, 0, 20, 60})},
        {"volume averages, all five", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcVolumeMA(b, o, p, f, t); }, {5, 10, 20, 60, 3})},
        {"volume averages, none", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcVolumeMA(b, o, p, f, t); }, {0, 0, 0, 0, 0})},
        {"alligator", Both([](const std::vector<TAKData>& b, auto& o, int f, int t) { return CalcAlligator(b, o, f, t); })},
        {"kd 9 3 3", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcKD(b, o, p, f, t); }, {9, 3, 3})},
        {"kd 5 2 4", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcKD(b, o, p, f, t); }, {5, 2, 4})},
        {"kd of one bar", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcKD(b, o, p, f, t); }, {1, 3, 3})},
        {"rsi 6 12", withParams([](auto& b, auto& o, auto& p, int f, int t) {
             return f == 0 ? CalcRSI(b, o, p) : CalcRSIFrom(b, o, p, f, t);
         }, {6, 12})},
        {"macd 12 26 9", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcMACD(b, o, p, f, t); }, {12, 26, 9})},
        {"atr 14", withParams([](auto& b, auto& o, auto& p, int f, int t) { return CalcATR(b, o, p, f, t); }, {14})},
    };
    const std::vector<TAKData> bars = GapBars();
    const int n = static_cast<int>(bars.size());
    for (const Case& c : cases) {
        // A full pass, then a tick on the last bar and a new bar, each over
        // the tail with the points of the tail reset as the engine does.
        for (int shown : {n - 1, n}) {
            std::vector<TAValueData> points(static_cast<size_t>(shown));
            TALineSet lines;
            lines.Realign(bars.data(), 0, static_cast<size_t>(shown));
            for (int i = 0; i < shown; ++i) {
                points[static_cast<size_t>(i)].SetDate(bars[static_cast<size_t>(i)].date);
                points[static_cast<size_t>(i)].ResetValues(4);
            }
            ASSERT_TRUE(c.f(bars, &points, nullptr, 0, shown)) << c.what;
            ASSERT_TRUE(c.f(bars, nullptr, &lines, 0, shown)) << c.what;
            ExpectSame(points, lines, shown, c.what);
        }
        std::vector<TAValueData> points(static_cast<size_t>(n - 1));
        TALineSet lines;
        lines.Realign(bars.data(), 0, static_cast<size_t>(n - 1));
        for (int i = 0; i < n - 1; ++i) {
            points[static_cast<size_t>(i)].SetDate(bars[static_cast<size_t>(i)].date);
            points[static_cast<size_t>(i)].ResetValues(4);
        }
        ASSERT_TRUE(c.f(bars, &points, nullptr, 0, n - 1));
        ASSERT_TRUE(c.f(bars, nullptr, &lines, 0, n - 1));
        // One new bar: the tail from the bar before it.
        points.resize(static_cast<size_t>(n));
        for (int i = n - 2; i < n; ++i) {
            points[static_cast<size_t>(i)].SetDate(bars[static_cast<size_t>(i)].date);
            points[static_cast<size_t>(i)].ResetValues(4);
        }
        lines.TakeWrittenFrom();
        lines.Realign(bars.data(), static_cast<size_t>(n - 2), static_cast<size_t>(n));
        ASSERT_TRUE(c.f(bars, &points, nullptr, n - 2, n));
        ASSERT_TRUE(c.f(bars, nullptr, &lines, n - 2, n));
        ExpectSame(points, lines, n, c.what);
        // What read the points before the tail may keep what it found.
        EXPECT_EQ(lines.TakeWrittenFrom(), static_cast<size_t>(n - 2)) << c.what;
        EXPECT_EQ(lines.TakeWrittenFrom(), TALineSet::kNoneWritten) << c.what;
    }
}

// The first point written since the last look, by the calls that write.
TEST(LineSets, FirstPointWrittenSinceTheLastLook) {
    struct Case {
        const char* what;
        std::function<void(TALineSet&)> write;
        size_t from;
    };
    const std::vector<TAKData> bars = GapBars();
    const Case cases[] = {
        {"nothing", [](TALineSet&) {}, TALineSet::kNoneWritten},
        {"a value", [](TALineSet& l) { l.SetValue(70, 1, 3.5); }, 70},
        {"two values", [](TALineSet& l) { l.SetValue(90, 0, 1); l.SetValue(40, 2, 1); }, 40},
        {"a column from a point", [](TALineSet& l) { l.ColumnFrom(0, 60)[60] = 2; }, 60},
        {"a column", [](TALineSet& l) { l.Column(0)[99] = 2; }, 0},
        {"fewer points", [](TALineSet& l) { l.Resize(50); }, 50},
        {"more points", [](TALineSet& l) { l.Resize(150); }, 100},
        {"realigned from a point", [&](TALineSet& l) { l.Realign(bars.data(), 80, 100); }, 80},
        {"cleared", [](TALineSet& l) { l.clear(); }, 0},
    };
    for (const Case& c : cases) {
        TALineSet lines;
        lines.Realign(bars.data(), 0, 100);
        EXPECT_EQ(lines.TakeWrittenFrom(), 0u) << c.what;
        const double* column = static_cast<const TALineSet&>(lines).Column(0);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(lines.TakeWrittenFrom(), TALineSet::kNoneWritten) << c.what << ": reading writes nothing";
        c.write(lines);
        EXPECT_EQ(lines.TakeWrittenFrom(), c.from) << c.what;
    }
}

// The slot arrays grow and shrink with the bars and keep what they hold.
TEST(LineSets, ResizeKeepsValuesAndNewPointsAreMissing) {
    std::vector<TAKData> bars(3000);
    for (int i = 0; i < 3000; ++i) bars[static_cast<size_t>(i)].date = 20200101 + i;
    TALineSet s;
    s.Realign(bars.data(), 0, 10);
    EXPECT_EQ(s.GetSlotCount(), TALineSet::kBaseSlots);
    s.SetValue(9, 6, 42.0);
    EXPECT_EQ(s.GetSlotCount(), 7u);
    EXPECT_EQ(s.GetValue(9, 5), kTAMissing) << "a slot never written reads missing";
    s.Realign(bars.data(), 10, 3000);   // grows past the first allocation
    EXPECT_EQ(s.GetValue(9, 6), 42.0);
    EXPECT_EQ(s.GetValue(2999, 6), kTAMissing);
    EXPECT_EQ(s.GetDate(2999), bars[2999].date);
    s.Resize(5);
    s.Resize(20);
    EXPECT_EQ(s.GetValue(9, 6), kTAMissing) << "points dropped and added again start empty";
    EXPECT_EQ(s.GetValue(100, 0), kTAMissing);
    TAValueData p;
    s.SetValue(3, 1, 7.5);
    s.CopyPoint(3, &p);
    EXPECT_EQ(p.GetValue(1), 7.5);
    EXPECT_EQ(p.GetValueCount(), s.GetSlotCount());
}

// A volume average whose window holds an undated slot has no value, and the
// first full window after the gap is its plain mean (no continuation from a
// slot that held no sum).
TEST(LineSets, VolumeAverageAfterAGap) {
    const std::vector<TAKData> bars = GapBars();
    TALineSet lines;
    lines.Realign(bars.data(), 0, bars.size());
    ASSERT_TRUE(CalcVolumeMA(bars, lines, {1, 5, 0, 0, 0}, 0, static_cast<int>(bars.size())));
    for (int i = 39; i <= 42; ++i) EXPECT_EQ(lines.GetValue(static_cast<size_t>(i), 1), kTAMissing) << i;
    double mean = 0;
    for (int i = 39; i <= 43; ++i) mean += bars[static_cast<size_t>(i)].volume / 5;
    EXPECT_NEAR(lines.GetValue(43, 1), mean, 1e-9);
}

} // namespace
