// Twelve bars worked by hand: every overlay and the volume averages against
// the textbook formulas computed here, then the incremental passes against
// full ones.
#include "chart/taindicator.h"
#include "chart/taobj.h"
#include "common/paint/colorset.h"
#include "resources/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Feeds short hand-made bar series through indicators created by a CTAObj and compares single line
// values with formulas evaluated in the tests themselves. Full() and Incremental() drive the
// calculation, Line() reads the result, and Sma() supplies the expected plain averages. Bar count,
// alignment and calculation must run in that order. The parameterised suite carries one live
// indicator through a tick and then a new bar, checking it each time against one computed from
// scratch. The loops and window sums rely on exactly twelve closes and volumes, paired by index.
const int kCloses[12] = {1000, 1020, 1010, 1050, 1080, 1070, 1100, 1090, 1120, 1150, 1130, 1160};
const double kVolumes[12] = {100, 200, 150, 300, 250, 400, 350, 500, 450, 600, 550, 700};

// Each field is derived from the close so that high and low lie 10 either side of it and their
// median equals the close. The dates must be non-zero, since a bar dated 0 counts as an empty
// slot.
std::vector<TAKData> TwelveBars() {
    std::vector<TAKData> bars(12);
    for (int i = 0; i < 12; ++i) {
        TAKData& b = bars[static_cast<size_t>(i)];
        b.date = 20240101 + i;
        b.close = kCloses[i];
        b.open = kCloses[i] - 5;
        b.high = kCloses[i] + 10;
        b.low = kCloses[i] - 10;
        b.volume = kVolumes[i];
    }
    return bars;
}

// The engine's protocol for one full computation.
void Full(CTAIndicator& ind, const std::vector<TAKData>& bars) {
    // The ASSERTs here end only this helper, not the calling test, so after a failed step the
    // caller still runs its own comparisons.
    int n = static_cast<int>(bars.size());
    ind.SetBarCount(n);
    ind.ClearValues();
    ASSERT_TRUE(ind.AlignValues(&bars, 0, n));
    ASSERT_TRUE(ind.Calculate(nullptr, &bars, n, n - 1, 0));
}

// An update after `newBars` new bars.
void Incremental(CTAIndicator& ind, const std::vector<TAKData>& bars, int newBars) {
    // Nothing is cleared, so values from the earlier pass stay in use. Alignment begins at the
    // last bar that existed before the update, because a tick may have changed it: with 12 bars
    // and no new one it starts at bar 11, and with 13 bars and one new one again at bar 11.
    // newBars must be less than the bar count.
    int n = static_cast<int>(bars.size());
    ind.SetBarCount(n);
    ASSERT_TRUE(ind.AlignValues(&bars, n - newBars - 1, n));
    ASSERT_TRUE(ind.CalculateEx(nullptr, &bars, n, n - 1, newBars, 0));
}

// A bar without a point reads the same as a point without a value, so tests can compare with
// kTAMissing in both cases.
double Line(const CTAIndicator& ind, int bar, int line) {
    const TAValueData* p = ind.GetPoint(bar);
    return p ? p->GetValue(static_cast<unsigned>(line)) : kTAMissing;
}

// Sums every window from scratch, with no running total, which keeps it independent of rounding
// carried from bar to bar. The first n - 1 entries stay kTAMissing; for the closes and n = 5 the
// first value is 5160 / 5 = 1032 at bar 4.
std::vector<double> Sma(const std::vector<double>& x, int n) {
    std::vector<double> out(x.size(), kTAMissing);
    for (size_t i = n - 1; i < x.size(); ++i) {
        double s = 0;
        for (int k = 0; k < n; ++k) s += x[i - k];
        out[i] = s / n;
    }
    return out;
}

std::vector<double> Closes() { return std::vector<double>(kCloses, kCloses + 12); }

class Formulas : public ::testing::Test {
protected:
    std::shared_ptr<CTAIndicator> Make(int id, int p1, int p2, int p3, int p4, std::vector<int> flags = {1, 1, 1, 1}) {
        return obj.CreateIndicator(id, 1, p1, p2, p3, p4, "", flags);
    }
    // GoogleTest builds a new fixture for each test, so a test may alter the bars or the object
    // without affecting another.
    CTAObj obj;
    std::vector<TAKData> bars = TwelveBars();
};

TEST_F(Formulas, SimpleMovingAverage) {
    auto ma = Make(3001, 5, 0, 0, 0);
    Full(*ma, bars);
    auto want = Sma(Closes(), 5);
    // The expected series holds kTAMissing for bars 0 to 3, so this also proves that no average
    // appears before its window is full.
    for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(Line(*ma, i, 0), want[static_cast<size_t>(i)]) << i;
}

TEST_F(Formulas, ExponentialSeededWithThePlainMean) {
    auto ma = Make(3002, 5, 1, 0, 0);
    Full(*ma, bars);
    std::vector<double> c = Closes();
    double e = (c[0] + c[1] + c[2] + c[3] + c[4]) / 5;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Line(*ma, i, 0), kTAMissing);
    EXPECT_NEAR(Line(*ma, 4, 0), e, 1e-9);
    for (int i = 5; i < 12; ++i) {
        // With n = 5 the weight is 1/3: from the seed 1032, bar 5 gives 1032 + (1070 - 1032) / 3,
        // about 1044.67.
        e = e + 2.0 / 6.0 * (c[static_cast<size_t>(i)] - e);   // alpha = 2 / (n + 1)
        EXPECT_NEAR(Line(*ma, i, 0), e, 1e-9) << i;
    }
    EXPECT_EQ(ma->GetPeriod(), 10) << "an exponential average asks for twice its period";
}

TEST_F(Formulas, WeightedOfThree) {
    auto ma = Make(3003, 3, 2, 0, 0);
    Full(*ma, bars);
    std::vector<double> c = Closes();
    for (int i = 2; i < 12; ++i) {
        // The newest close weighs most, and 6 is the sum of the weights 1 + 2 + 3. Bar 2 gives
        // (1000 + 2040 + 3030) / 6, about 1011.67.
        double want = (c[static_cast<size_t>(i - 2)] + 2 * c[static_cast<size_t>(i - 1)] + 3 * c[static_cast<size_t>(i)]) / 6;
        EXPECT_NEAR(Line(*ma, i, 0), want, 1e-9) << i;
    }
}

TEST_F(Formulas, BollingerPopulationDeviation) {
    // The band widths are given in hundredths of a deviation: 200 means 2.00, as the line name
    // checked below shows.
    auto bb = Make(3011, 5, 200, 200, 1);
    Full(*bb, bars);
    std::vector<double> c = Closes();
    for (int i = 4; i < 12; ++i) {
        double m = 0;
        for (int k = i - 4; k <= i; ++k) m += c[static_cast<size_t>(k)];
        m /= 5;
        double v = 0;
        for (int k = i - 4; k <= i; ++k) v += (c[static_cast<size_t>(k)] - m) * (c[static_cast<size_t>(k)] - m);
        // Divides by the full count 5, not by 4. At bar 4 the squared distances from 1032 add up
        // to 4280, so the deviation is the root of 856, about 29.26, and the upper band about
        // 1090.51.
        double sd = std::sqrt(v / 5);
        EXPECT_NEAR(Line(*bb, i, 0), m + 2 * sd, 1e-9) << i;
        EXPECT_NEAR(Line(*bb, i, 1), m, 1e-9) << i;
        EXPECT_NEAR(Line(*bb, i, 2), m - 2 * sd, 1e-9) << i;
    }
    EXPECT_EQ(bb->GetLineName(0), "上軌2.00");
}

TEST_F(Formulas, ThreePercentChannel) {
    auto ch = Make(3010, 5, 3, 3, 2);
    ASSERT_EQ(ch->GetLineCount(), 5);
    Full(*ch, bars);
    auto m = Sma(Closes(), 5);
    for (int i = 4; i < 12; ++i) {
        double g = m[static_cast<size_t>(i)];
        EXPECT_NEAR(Line(*ch, i, 0), g * 1.06, 1e-9);
        EXPECT_NEAR(Line(*ch, i, 1), g * 1.03, 1e-9);
        EXPECT_NEAR(Line(*ch, i, 2), g, 1e-9);
        EXPECT_NEAR(Line(*ch, i, 3), g * 0.97, 1e-9);
        EXPECT_NEAR(Line(*ch, i, 4), g * 0.94, 1e-9);
    }
    EXPECT_EQ(ch->GetLineName(0), "上軌_6%");
    EXPECT_EQ(ch->GetLineName(4), "下軌_6%");
}

TEST_F(Formulas, VolumeAverages) {
    auto vol = Make(2001, 5, 10, 0, 3, {1, 1, 0, 1});
    Full(*vol, bars);
    std::vector<double> v(kVolumes, kVolumes + 12);
    auto ma5 = Sma(v, 5), ma10 = Sma(v, 10), ma3 = Sma(v, 3);
    for (int i = 0; i < 12; ++i) {
        EXPECT_DOUBLE_EQ(Line(*vol, i, 0), v[static_cast<size_t>(i)]);
        EXPECT_DOUBLE_EQ(Line(*vol, i, 1), ma5[static_cast<size_t>(i)]) << i;
        EXPECT_DOUBLE_EQ(Line(*vol, i, 2), ma10[static_cast<size_t>(i)]) << i;
        EXPECT_DOUBLE_EQ(Line(*vol, i, 4), ma3[static_cast<size_t>(i)]) << i;
    }
    EXPECT_FALSE(vol->IsLineShown(3)) << "a period of 0 switches the line off";
    EXPECT_TRUE(vol->GetLineName(3).IsEmpty());
}

TEST_F(Formulas, AlligatorSmoothsShiftedMedians) {
    // 30 bars so that the slowest line (13 bars shifted 8) has values.
    std::vector<TAKData> many(30);
    for (int i = 0; i < 30; ++i) {
        many[static_cast<size_t>(i)].date = 20240101 + i;
        many[static_cast<size_t>(i)].high = 1000 + 10 * i;
        many[static_cast<size_t>(i)].low = 980 + 10 * i;
        many[static_cast<size_t>(i)].close = many[static_cast<size_t>(i)].open = 990 + 10 * i;
    }
    auto al = Make(3009, 0, 0, 0, 0);
    Full(*al, many);
    auto median = [&](int k) { return 990.0 + 10 * k; };
    // Lips: period 5, shift 3: seeded at bar 7 from the first five medians.
    double v = median(0);
    // The seed is itself smoothed, not a plain mean: 990, 992, 995.6, 1000.48, 1006.384. A plain
    // mean of the five medians would be 1010.
    for (int k = 1; k < 5; ++k) v += (median(k) - v) / 5;
    EXPECT_EQ(Line(*al, 6, 2), kTAMissing);
    EXPECT_NEAR(Line(*al, 7, 2), v, 1e-9);
    // Bar 8 takes the median of bar 5 because of the shift: 1006.384 + (1040 - 1006.384) / 5 =
    // 1013.1072.
    v += (median(8 - 3) - v) / 5;
    EXPECT_NEAR(Line(*al, 8, 2), v, 1e-9);
    // Thirteen medians end at bar 12, and the shift of 8 moves the first value to bar 20.
    EXPECT_EQ(Line(*al, 19, 0), kTAMissing);
    EXPECT_NE(Line(*al, 20, 0), kTAMissing);
}

struct Case {
    int id, p1, p2, p3, p4;
};

class IncrementalEqualsFull : public ::testing::TestWithParam<Case> {};

TEST_P(IncrementalEqualsFull, AfterATickAndAfterANewBar) {
    const Case c = GetParam();
    CTAObj obj;
    std::vector<int> flags{1, 1, 1, 1};
    auto live = obj.CreateIndicator(c.id, 1, c.p1, c.p2, c.p3, c.p4, "", flags);
    ASSERT_NE(live, nullptr);
    std::vector<TAKData> bars = TwelveBars();
    Full(*live, bars);
    // A tick on the last bar.
    bars.back().close += 17;
    // Close, high and volume all move, so that indicators built on any of these inputs have a
    // changed last bar to recompute.
    bars.back().high += 17;
    bars.back().volume += 40;
    Incremental(*live, bars, 0);
    auto fresh = obj.CreateIndicator(c.id, 1, c.p1, c.p2, c.p3, c.p4, "", flags);
    Full(*fresh, bars);
    for (int i = 0; i < 12; ++i)
        for (int line = 0; line < live->GetLineCount(); ++line)
            EXPECT_DOUBLE_EQ(Line(*live, i, line), Line(*fresh, i, line)) << "tick: bar " << i << " line " << line;
    // A new bar.
    TAKData next = bars.back();
    next.date += 1;
    next.close -= 30;
    next.volume = 333;
    bars.push_back(next);
    // The live indicator still holds the state left by the tick, so an error there could carry
    // over into this step. The fresh one is cleared and recomputed over all 13 bars.
    Incremental(*live, bars, 1);
    Full(*fresh, bars);
    ASSERT_EQ(live->GetPointCount(), 13);
    for (int i = 0; i < 13; ++i)
        for (int line = 0; line < live->GetLineCount(); ++line)
            EXPECT_DOUBLE_EQ(Line(*live, i, line), Line(*fresh, i, line)) << "new bar: bar " << i << " line " << line;
}

// The index in the generated name, as in 3001_0, keeps names unique even if an id is listed twice.
INSTANTIATE_TEST_SUITE_P(Classes, IncrementalEqualsFull,
                         ::testing::Values(Case{3001, 5, 0, 0, 0}, Case{3002, 5, 1, 0, 0}, Case{3003, 3, 2, 0, 0},
                                           Case{3009, 0, 0, 0, 0}, Case{3010, 5, 3, 3, 2}, Case{3011, 5, 200, 200, 1},
                                           Case{2001, 5, 10, 0, 3}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::to_string(info.param.id) + "_" + std::to_string(info.index); });

TEST(FormulasBadInput, PeriodZeroOrUnknownAverageTypeFail) {
    CTAObj obj;
    std::vector<TAKData> bars = TwelveBars();
    // One zero period, then two average types outside 0-2 with a valid period. Full() cannot be
    // used for these, as it asserts that Calculate succeeds.
    for (auto [p1, p2] : {std::pair{0, 0}, std::pair{5, 7}, std::pair{5, -1}}) {
        auto ma = obj.CreateIndicator(3001, 1, p1, p2, 0, 0, "", {});
        ma->SetBarCount(12);
        ASSERT_TRUE(ma->AlignValues(&bars, 0, 12));
        EXPECT_FALSE(ma->Calculate(nullptr, &bars, 12, 11, 0)) << p1 << "," << p2;
    }
    auto bb = obj.CreateIndicator(3011, 1, 0, 200, 200, 1, "", {});
    bb->SetBarCount(12);
    ASSERT_TRUE(bb->AlignValues(&bars, 0, 12));
    EXPECT_FALSE(bb->Calculate(nullptr, &bars, 12, 11, 0));
}

TEST(FormulasBadInput, UndatedBarsTakeNoPart) {
    CTAObj obj;
    std::vector<TAKData> bars = TwelveBars();
    bars[6].date = 0;   // an empty slot
    auto ma = obj.CreateIndicator(3001, 1, 5, 0, 0, 0, "", {});
    Full(*ma, bars);
    EXPECT_EQ(Line(*ma, 6, 0), kTAMissing) << "the empty slot has no value";
    // Five-bar windows ending at bars 7 to 10 all reach back to bar 6; the one ending at bar 11 is
    // the first without it, and averages 5650 / 5 = 1130.
    for (int i = 7; i <= 10; ++i) EXPECT_EQ(Line(*ma, i, 0), kTAMissing) << "window holds the empty slot: " << i;
    EXPECT_DOUBLE_EQ(Line(*ma, 11, 0), (kCloses[7] + kCloses[8] + kCloses[9] + kCloses[10] + kCloses[11]) / 5.0)
        << "a window clear of the empty slot is summed afresh";
    // The extra bar makes the window slide once after its restart: bar 7 leaves and bar 12 enters,
    // 5650 - 1090 + 1160 = 5720, an average of 1144.
    bars.push_back(bars.back());
    bars.back().date += 1;
    Full(*ma, bars);
    double want = (kCloses[8] + kCloses[9] + kCloses[10] + kCloses[11] + kCloses[11]) / 5.0;
    EXPECT_DOUBLE_EQ(Line(*ma, 12, 0), want) << "no spike from a missing running sum";
}

} // namespace

// Band colours by the offsets in the order they first appear (equal offsets
// above and below share one), the average in its own entry; the averages'
// colours by id; an average type outside 0-2 computes nothing.
TEST_F(Formulas, OverlayColoursAndAnUnknownAverageType) {
    sorvik::res::InstallResourceLoaders();
    CColorSet colours;
    ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
    ASSERT_TRUE(colours.SelectPreset(0));
    obj.SetColorSet(&colours);
    struct Case {
        int id, p1, p2, p3, p4;
        std::vector<int> entries;
    };
    // Entries are listed in line order. In the fourth case the upper offsets 2.00 and 1.00 take
    // 241 and 242, the average 240, the lower 2.00 shares 241, and the lower 4.00 is new and takes
    // 243.
    const Case cases[] = {
        {3010, 10, 3, 3, 2, {230, 231, 229, 231, 230}},
        {3010, 10, 3, 5, 1, {230, 229, 231}},
        {3011, 20, 200, 200, 1, {241, 240, 241}},
        {3011, 20, 100, 200, 2, {241, 242, 240, 241, 243}},
        {3001, 5, 0, 0, 0, {215}},
        {3008, 360, 0, 0, 0, {222}},
        {3012, 2, 2, 2, 0, {251}},
        {3013, 0, 0, 0, 0, {252, 253, 254, 255, 256}},
        {3014, 9, 26, 52, 0, {257, 258, 259, 260, 261, 262, 263}},
    };
    for (const Case& c : cases) {
        auto ind = Make(c.id, c.p1, c.p2, c.p3, c.p4);
        ASSERT_NE(ind, nullptr) << c.id;
        for (size_t line = 0; line < c.entries.size(); ++line)
            EXPECT_EQ(ind->GetLineColor(static_cast<int>(line)), colours.GetColor(c.entries[line]))
                << c.id << " line " << line;
    }
    auto odd = Make(3001, 5, 7, 0, 0);
    odd->SetBarCount(12);
    odd->ClearValues();
    ASSERT_TRUE(odd->AlignValues(&bars, 0, 12));
    EXPECT_FALSE(odd->Calculate(nullptr, &bars, 12, 11, 0));
}
