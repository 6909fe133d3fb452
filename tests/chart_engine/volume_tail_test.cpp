// The volume averages over a long series: a pass keeps its running sums for
// its last bars only, and a tail pass (a tick, a new bar, many new bars)
// still gives bit for bit what a full pass gives, fractional volumes and
// undated bars included.
#include "chart/taindicator.h"
#include "chart/taobj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<TAKData> LongBars(int n) {
    std::vector<TAKData> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        TAKData& b = v[static_cast<size_t>(i)];
        b.date = i == 700 || i == 2950 ? 0 : 20000101 + i;
        b.close = b.open = b.high = b.low = 5000 + i % 97;
        // Lots of a fractional size: sums of these round differently when
        // summed afresh than when slid along.
        b.volume = 1000.1 + (i * 37) % 501 + 0.3 * (i % 7);
    }
    return v;
}

CTAIndicatorPtr Full(CTAObj& obj, const std::vector<TAKData>& bars, int count) {
    auto ind = obj.CreateIndicator(2001, 1, 5, 10, 20, 60, "", {1, 1, 1, 1});
    ind->SetBarCount(count);
    EXPECT_TRUE(ind->AlignValues(&bars, 0, count));
    EXPECT_TRUE(ind->Calculate(nullptr, &bars, count, count - 1, 0));
    return ind;
}

void ExpectSameLines(const CTAIndicator& a, const CTAIndicator& b, int count, const char* what) {
    ASSERT_EQ(a.GetPointCount(), b.GetPointCount()) << what;
    for (int i = 0; i < count; ++i)
        for (int line = 0; line < 5; ++line)
            ASSERT_EQ(a.GetValue(i, line), b.GetValue(i, line)) << what << " bar " << i << " line " << line;
}

TEST(VolumeTail, TailPassesEqualAFullPass) {
    const int n = 3000;
    std::vector<TAKData> bars = LongBars(n);
    CTAObj obj;
    struct Case {
        const char* what;
        int before, newBars;
    } cases[] = {
        {"a tick on the last bar", n, 0},
        {"one new bar", n - 1, 1},
        {"a new bar after an undated one", n - 49, 49},
        {"a long tail over the computed bars", n - 1500, 1500},
        {"a tail that starts before the kept sums", n, 2000},
    };
    for (const Case& c : cases) {
        auto tail = Full(obj, bars, c.before);
        if (c.newBars == 0) bars[static_cast<size_t>(n - 1)].volume += 12.7;   // the tick
        tail->SetBarCount(n);
        const int from = n - c.newBars - 1;
        ASSERT_TRUE(tail->AlignValues(&bars, from, n));
        if (c.before == n && c.newBars > 1024) {
            EXPECT_EQ(tail->GetValue(from - 1, 6), kTAMissing) << "no sum kept that far back: computed in full";
        }
        ASSERT_TRUE(tail->CalculateEx(nullptr, &bars, n, n - 1, c.newBars, 0));
        auto full = Full(obj, bars, n);
        ExpectSameLines(*tail, *full, n, c.what);
        if (c.newBars == 0) bars[static_cast<size_t>(n - 1)].volume -= 12.7;
    }
}

} // namespace
