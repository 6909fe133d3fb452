// The integer ranges and mark scales of the indicators: the nice-step table,
// marks rounded to whole steps, symmetric and percent marks, the per-line
// integer ranges combined by draw kind, and volume mark steps.
#include "chart/taindicator.h"
#include "chart/taobj.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

class RangeProbe : public CTAIndicator {
public:
    RangeProbe(int id, int kind, const std::vector<std::vector<double>>& lines, CTAObj* owner = nullptr)
        : CTAIndicator(Param(id), owner), m_kind(kind) {
        const size_t n = lines.empty() ? 0 : lines[0].size();
        std::vector<TAKData> bars(n);
        for (size_t i = 0; i < n; ++i) bars[i].date = 20240601 + static_cast<int>(i);
        m_values.Realign(bars.data(), 0, n);
        for (size_t k = 0; k < lines.size(); ++k)
            for (size_t i = 0; i < n; ++i) m_values.SetValue(i, static_cast<unsigned>(k), lines[k][i]);
        SetBarCount(static_cast<int>(n));
    }
    int GetDrawKind() const override { return m_kind; }

private:
    static TAIndicatorParam Param(int id) {
        TAIndicatorParam p;
        p.id = id;
        return p;
    }
    int m_kind;
};

constexpr double M = kTAMissing;

TEST(IntRange, NiceStepTable) {
    struct Case {
        int n, max, min, step;
    } cases[] = {
        {5, 95, 3, 25},        // 92 / 4 = 23 -> 25; 4 x 25 = 100 > 95 ends the search
        {5, 100, 0, 50},       // the first value strictly above 25; 0 is a whole step: e = -1
        {1, 500, 0, 1},        // a single mark
        {6, 10, 0, 5},
        {5, 400, -30, 140},    // 110, 120, 130 still reach 400 from one step below zero
        {2, 2000000000, 0, 1}, // beyond the table
        {3, 3, 3, 1},          // a flat range
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTAIndicator::GetNiceStep(c.n, c.max, c.min), c.step) << c.n << " " << c.max << " " << c.min;
}

TEST(IntRange, MarksOverTheHeight) {
    // Without a device context a mark is 12 + 2 pixels high; two more marks
    // than fit whole.
    EXPECT_EQ(CTAIndicator::GetIntMarkCount(nullptr, 0, 42), 5);
    EXPECT_EQ(CTAIndicator::GetIntMarkCount(nullptr, 10, 10), 2);
    EXPECT_EQ(CTAIndicator::GetIntMarkCount(nullptr, 10, 0), 2) << "an inverted area has no room";

    int max = 95, min = 3;
    CTAIndicator::RoundRangeToMarks(&max, &min, nullptr, 0, 42);
    EXPECT_EQ(max, 100);
    EXPECT_EQ(min, 0);

    // Room for 4 marks, made odd (5) so that zero is the middle one.
    max = 70;
    min = -30;
    CTAIndicator::SymmetricMarksRange(&max, &min, nullptr, 0, 56);
    EXPECT_EQ(max, 300);
    EXPECT_EQ(min, -300);

    struct Percent {
        int height;
        std::vector<int> marks;
    } percents[] = {
        {90, {0, 20, 40, 60, 80, 100}},   // room for 8
        {0, {0, 100}},
        {300, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}},
        {20, {0, 50, 100}},
    };
    for (const Percent& p : percents) {
        int count = -1;
        std::vector<int> marks{7};
        CTAIndicator::GetPercentMarks(&count, &marks, nullptr, 0, p.height);
        EXPECT_EQ(marks, p.marks) << p.height;
        EXPECT_EQ(count, static_cast<int>(p.marks.size()));
    }
}

TEST(IntRange, LineRangesByKind) {
    RangeProbe probe(1023, 2, {{2.5, 7.2, -1.5, M}, {3, M, 9.9, 4}, {100, 200, 300, 400}});
    probe.CollectLineRanges(0, 3, 3);
    int max = 0, min = 0;
    probe.GetLineRangeInt(&max, &min, 0);
    EXPECT_EQ(max, 8);
    EXPECT_EQ(min, -2);
    probe.GetLineRangeInt(&max, &min, 1);
    EXPECT_EQ(max, 10);
    EXPECT_EQ(min, 3);
    double hi = 0, lo = 0;
    probe.GetLineRangePair(&hi, &lo, 1);
    EXPECT_DOUBLE_EQ(hi, 9.9);
    EXPECT_DOUBLE_EQ(lo, 3);
    // A line outside the pairs writes nothing.
    max = 77;
    probe.GetLineRangeInt(&max, &min, 99);
    EXPECT_EQ(max, 77);

    // Kind 2 combines lines 0 and 1 (line 2 left out).
    probe.CombineRangesByKind(&max, &min);
    EXPECT_EQ(max, 10);
    EXPECT_EQ(min, -2);
    probe.GetRangeByKindD(&hi, &lo);
    EXPECT_DOUBLE_EQ(hi, 9.9);
    EXPECT_DOUBLE_EQ(lo, -1.5);
    // Marks for kind 2 over 5 rows: step 5 from one step below -2.
    int count = 0;
    std::vector<int> marks;
    probe.GetScaleMarks(&count, &marks, nullptr, 0, 42);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(marks, (std::vector<int>{-5, 0, 5, 10, 15}));

    // A narrower window: only bars 1..2.
    probe.CollectLineRanges(1, 2, 3);
    probe.CombineRangesByKind(&max, &min);
    EXPECT_EQ(max, 10);
    EXPECT_EQ(min, -2);
    probe.CollectLineRanges(3, 3, 3);
    probe.CombineRangesByKind(&max, &min);
    EXPECT_EQ(max, 4);
    EXPECT_EQ(min, 4) << "line 0 has no value there and keeps the unset pair inside the other's";

    // Kinds without lines to combine give 0 and 0.
    RangeProbe none(1023, 11, {{1, 2}});
    none.CollectLineRanges(0, 1, 3);
    max = min = 5;
    none.CombineRangesByKind(&max, &min);
    EXPECT_EQ(max, 0);
    EXPECT_EQ(min, 0);
    none.GetIntRangeByKind(&max, &min);
    EXPECT_EQ(max, 0);
    hi = lo = 5;
    none.GetRangeByKindD(&hi, &lo);
    EXPECT_EQ(hi, 0.0);
}

TEST(IntRange, KindsOfTheIntegerRange) {
    // Kind 14 takes lines 0-2 in GetIntRangeByKind but none in the combination.
    RangeProbe probe(1023, 14, {{1, 2}, {3, 4}, {-5, 50}});
    probe.CollectLineRanges(0, 1, 3);
    int max = 0, min = 0;
    probe.GetIntRangeByKind(&max, &min);
    EXPECT_EQ(max, 50);
    EXPECT_EQ(min, -5);
    probe.CombineRangesByKind(&max, &min);
    EXPECT_EQ(max, 0);

    // Kind 8 widens line 2 to whole marks; kind 13 makes line 2 symmetric.
    RangeProbe kind8(1023, 8, {{1, 2}, {3, 4}, {3, 95}});
    kind8.CollectLineRanges(0, 1, 3);
    kind8.GetRangeByKind(&max, &min, nullptr, 0, 42);
    EXPECT_EQ(max, 100);
    EXPECT_EQ(min, 0);
    RangeProbe kind13(1023, 13, {{1, 2}, {3, 4}, {-30, 70}});
    kind13.CollectLineRanges(0, 1, 3);
    kind13.GetRangeByKind(&max, &min, nullptr, 0, 56);
    EXPECT_EQ(max, 300);
    EXPECT_EQ(min, -300);
}

TEST(IntRange, ValueRangeOfVolumesAndAverages) {
    // Ids 1, 2001 and 3001-3017 widen the given range by every valid value of
    // bars first..last - 1, truncated.
    RangeProbe volumes(2001, 9, {{10.7, 20.2, 5000, M}, {M, 12.9, 15.1, 16}});
    int max = INT_MIN, min = INT_MAX;
    volumes.GetValueRangeInt(0, 2, &max, &min);
    EXPECT_EQ(max, 20) << "bar 2 is the last and not taken";
    EXPECT_EQ(min, 10);
    max = 100;
    min = 0;
    volumes.GetValueRangeInt(0, 2, &max, &min);
    EXPECT_EQ(max, 100);
    EXPECT_EQ(min, 0);
    // Other ids: three lines combined by kind.
    RangeProbe other(1023, 3, {{1, 2}, {3, 4}, {-5.5, 50.5}});
    other.GetValueRangeInt(0, 1, &max, &min);
    EXPECT_EQ(max, 51);
    EXPECT_EQ(min, -6);
}

TEST(IntRange, StackedKindCombinesTheSumsOfTheChartWindow) {
    // Bars 0..5; the window shows bars 1 and 2 and two slots after them (up
    // to one before its limit, 5).
    CTAObj engine;
    std::vector<QVHistData> bars(6);
    for (int i = 0; i < 6; ++i) bars[static_cast<size_t>(i)].tradeDate = 20240603 + i;
    ASSERT_TRUE(engine.AddSeries(nullptr, 0, nullptr, bars.data(), 6, 0, 4, 2, 1, 2, 3));
    RangeProbe probe(1023, 19, {{50, 2, 3, 1, 1, 90}, {0, 5, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 0}}, &engine);
    int max = -1, min = -1;
    probe.CombineRangesByKind(&max, &min);
    EXPECT_EQ(max, 8) << "bar 0 lies before the window, bar 5 after its limit";
    EXPECT_EQ(min, 0);
}

TEST(IntRange, StackedRangeFromZero) {
    RangeProbe probe(1023, 19, {{1, 2, 3}, {1, 5, 1}, {1, 1, 1}, {100, 100, 100}});
    double max = 0, min = 0;
    probe.GetStackedRange(0, 2, &max, &min, 3);
    EXPECT_DOUBLE_EQ(max, 8);
    EXPECT_DOUBLE_EQ(min, 0);
    probe.GetStackedRange(5, 9, &max, &min, 3);
    EXPECT_EQ(max, kTAMissing) << "no points there";
}

TEST(IntRange, VolumeMarkSteps) {
    const double ranges[][2] = {{0, 1},        {100, 1},       {101, 25},       {1001, 250},
                                {10001, 2500}, {100001, 25000}, {1000001, 250000}, {100000001, 2500000}};
    for (const auto& r : ranges) EXPECT_EQ(CTAIndicator::GetVolumeMarkStep(&r[0]), static_cast<int>(r[1])) << r[0];
    EXPECT_EQ(CTAIndicator::GetVolumeMarkStep(nullptr), 1);
}

} // namespace
