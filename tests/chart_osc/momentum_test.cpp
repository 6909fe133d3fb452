// The moving-average difference and momentum classes on a small table of
// closes against values worked out by hand, their titles in both editions
// and their choice between a tail update and a full recomputation.
#include "chart/taindmomentum.h"
#include "chart/taobj.h"
#include "common/paint/colorset.h"
#include "qvstock/qvdefs.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"
#include "resources/strings.h"
#include "resources/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kMomentumMissing = kTAMissing;

std::vector<TAKData> MomentumCloses(const std::vector<int>& closes) {
    std::vector<TAKData> bars(closes.size());
    for (size_t i = 0; i < closes.size(); ++i) {
        bars[i].date = 20240101 + static_cast<int>(i);
        bars[i].open = bars[i].close = closes[i];
        bars[i].high = closes[i] + 1;
        bars[i].low = closes[i] - 1;
        bars[i].volume = 100;
    }
    return bars;
}

const std::vector<int> kCloses = {10, 12, 11, 15, 14, 18, 20, 19};

std::shared_ptr<CTAIndicator> Computed(CTAObj& engine, int id, int p0, int p1, int p2,
                                       const std::vector<TAKData>& bars) {
    auto ind = engine.CreateIndicator(id, 1, p0, p1, p2, 0, CString(), {1, 1, 1, 1});
    if (!ind) return nullptr;
    const int n = static_cast<int>(bars.size());
    ind->SetBarCount(n);
    if (!ind->AlignValues(&bars, 0, n) || !ind->Calculate(nullptr, &bars, n, n - 1, 0)) return nullptr;
    return ind;
}

TEST(MomentumIndicators, ValuesOnASmallTable) {
    struct Case {
        int id, p0, p1, p2, bar, line;
        double want;
    };
    // MomentumCloses 10 12 11 15 14 18 20 19.
    const Case cases[] = {
        {1007, 2, 3, 0, 0, 0, kMomentumMissing},                       // the window does not fit
        {1007, 2, 3, 0, 1, 0, 2 * (12 - 11.0) * 100 / 22},
        {1007, 2, 3, 0, 3, 1, (45 - 38.0) * 100 / 38},  // 3 x (15 - 38 / 3) x 100 / 38
        {1007, 2, 3, 0, 5, 2, kMomentumMissing},                       // a period of 0 gives nothing
        {1008, 2, 3, 0, 3, 0, 400.0 / 26 - 700.0 / 38},
        {1008, 2, 3, 0, 1, 0, kMomentumMissing},
        {1009, 2, 4, 0, 2, 0, kMomentumMissing},                       // before the longer mean
        {1009, 2, 4, 0, 3, 0, 13 - 12.0},
        {1009, 2, 4, 0, 7, 0, 19.5 - 17.75},
        {1010, 2, 0, 0, 1, 0, kMomentumMissing},
        {1010, 2, 0, 0, 2, 0, 11 - 10.0},
        {1010, 2, 0, 0, 2, 1, kMomentumMissing},                       // the mean starts at bar 2n - 1
        {1010, 2, 0, 0, 3, 1, (1 + 3) / 2.0},
        {1011, 2, 0, 0, 3, 0, kMomentumMissing},
        {1011, 2, 0, 0, 4, 0, 14 - 2 * 11 + 10.0},
        {1022, 2, 0, 0, 2, 0, kMomentumMissing},
        {1022, 2, 0, 0, 3, 0, 15 - 11.0},               // the mean of bars 0-1
        {1022, 2, 0, 0, 3, 2, 13.0},                    // the mean itself
        {1024, 2, 0, 0, 1, 0, kMomentumMissing},
        {1024, 2, 0, 0, 2, 0, 110.0},
        {1025, 2, 2, 0, 2, 0, 0.1},
        {1025, 2, 2, 0, 2, 2, 0.1},                     // the mean starts with the rate
        {1025, 2, 2, 0, 3, 1, kMomentumMissing},                       // shown from bar b + c
        {1025, 2, 2, 0, 3, 2, (0.1 + 2 * 0.25) / 3},
        {1025, 2, 2, 0, 4, 1, (0.2 + 2 * (3 / 11.0)) / 3},
        {1026, 1, 2, 0, 1, 0, 20.0},                    // a period of 1 follows the close
        {1026, 1, 2, 0, 1, 1, kMomentumMissing},
        {1026, 1, 2, 0, 2, 1, 2.797202797202797},
        {1026, 1, 2, 0, 4, 1, 7.48253324318233},
        {1029, 2, 2, 0, 2, 0, kMomentumMissing},
        {1029, 2, 2, 0, 3, 0, 13 - 11.0},               // the mean of bar 3 less that of bar 1
        {1029, 2, 2, 0, 7, 0, 19.5 - 16.0},
    };
    const auto bars = MomentumCloses(kCloses);
    CTAObj engine;
    for (const Case& c : cases) {
        auto ind = Computed(engine, c.id, c.p0, c.p1, c.p2, bars);
        ASSERT_NE(ind, nullptr) << c.id;
        const double got = ind->GetValue(c.bar, c.line);
        if (c.want == kMomentumMissing) EXPECT_EQ(got, kMomentumMissing) << c.id << " bar " << c.bar << " line " << c.line;
        else EXPECT_NEAR(got, c.want, 1e-9) << c.id << " bar " << c.bar << " line " << c.line;
    }
}

// The range and volatility classes on bars with highs and lows.
TEST(MomentumIndicators, RangeValuesOnASmallTable) {
    // (high, low, close): 12 8 10, 15 11 14, 14 9 10, 13 9 12.
    const int hlc[4][3] = {{12, 8, 10}, {15, 11, 14}, {14, 9, 10}, {13, 9, 12}};
    std::vector<TAKData> bars = MomentumCloses({10, 14, 10, 12});
    for (size_t i = 0; i < bars.size(); ++i) {
        bars[i].high = hlc[i][0];
        bars[i].low = hlc[i][1];
        bars[i].close = bars[i].open = hlc[i][2];
    }
    struct Case {
        int id, p0, bar;
        double want;
    };
    const Case cases[] = {
        {1019, 1, 0, kMomentumMissing},
        {1019, 1, 1, 100.0},        // true range 5, all of it above the close before
        {1019, 1, 2, 0.0},
        {1019, 1, 3, 75.0},         // 3 of a true range of 4
        {1021, 2, 0, kMomentumMissing},
        {1021, 2, 1, (4 + 5) / 2.0},
        {1021, 2, 3, (5 + 4) / 2.0},
        {1027, 2, 1, kMomentumMissing},
        {1027, 2, 2, 4 / 8.0},      // closes 14 and 10 move 4 and 4
        {1027, 2, 3, 2 / 6.0},      // range 2 over moves of 4 and 2
    };
    CTAObj engine;
    for (const Case& c : cases) {
        auto ind = Computed(engine, c.id, c.p0, 0, 0, bars);
        ASSERT_NE(ind, nullptr) << c.id;
        const double got = ind->GetValue(c.bar, 0);
        if (c.want == kMomentumMissing) EXPECT_EQ(got, kMomentumMissing) << c.id << " bar " << c.bar;
        else EXPECT_NEAR(got, c.want, 1e-9) << c.id << " bar " << c.bar;
    }
    // Equal closes: no movement gives the filter 1.
    auto flat = Computed(engine, 1027, 2, 0, 0, MomentumCloses({10, 10, 10, 10}));
    ASSERT_NE(flat, nullptr);
    EXPECT_DOUBLE_EQ(flat->GetValue(3, 0), 1.0);
}

TEST(MomentumIndicators, ClassesPeriodsAndTitlesInBothEditions) {
    sorvik::res::InstallResourceLoaders();
    struct Case {
        int id, p0, p1, period, kind, line;
        const char* tw;
        const char* cn;
    };
    const Case cases[] = {
        {1007, 5, 10, 10, 3, 1, "BIAS10", "BIAS10"},
        {1008, 3, 6, 6, 1, 0, "３-６日BIAS差", "３-６日BIAS差"},
        {1009, 5, 10, 10, 1, 0, "5-10OSC", "5-10OSC"},
        {1010, 10, 0, 20, 2, 1, "MA10", "MA10"},
        {1011, 10, 0, 21, 1, 0, "動量變化10", "动量变化10"},
        {1022, 10, 0, 16, 1, 0, "DPO10", "DPO10"},
        {1024, 10, 0, 10, 1, 0, "價格比10", "价格比10"},
        {1025, 12, 12, 24, 2, 1, "ROC均線(12, 12)", "ROC均线(12, 12)"},
        {1026, 9, 15, 420, 2, 1, "TRIX15", "TRIX15"},
        {1029, 10, 10, 20, 1, 0, "10-10均線差", "10-10均线差"},
        {1014, 14, 0, 14, 1, 0, "DI差14", "DI差14"},
        {1016, 14, 28, 55, 3, 1, "CCI28", "CCI28"},
        {1019, 1, 0, 1, 1, 0, "上漲幅度比", "上涨幅度比"},
        {1021, 14, 0, 14, 1, 0, "ATR14", "ATR14"},
        {1023, 9, 25, 25, 1, 0, "9-25MI", "9-25MI"},
        {1027, 42, 0, 420, 1, 0, "VHF42", "VHF42"},
        {1013, 14, 0, 420, 3, 2, "ADX14", "ADX14"},
        {1001, 6, 12, 13, 2, 0, "RSI 6", "RSI 6"},
        {1002, 9, 3, 420, 3, 0, "K(9,3)", "K(9,3)"},
        {1003, 9, 3, 420, 2, 1, "K(9,3)", "K(9,3)"},
        {1030, 9, 3, 420, 4, 0, "K(9,3)", "K(9,3)"},
        {1012, 14, 28, 28, 3, 1, "威廉指標28", "威廉指标28"},
        {1032, 9, 0, 420, 1, 0, "RSV9", "RSV9"},
        {1005, 26, 0, 420, 1, 0, "AR26", "AR26"},
        {1006, 26, 0, 420, 1, 0, "BR26", "BR26"},
        {1015, 12, 24, 25, 2, 1, "PSY24", "PSY24"},
        {1017, 0, 0, 1, 1, 0, "A/D-Osc", "A/D-Osc"},
        {1018, 0, 0, 420, 1, 0, "年度WAD", "年度WAD"},
        {1020, 3, 0, 420, 2, 0, "寶塔線3", "宝塔线3"},
        {1028, 0, 0, 420, 1, 0, "WAD", "WAD"},
        {1031, 3, 0, 420, 2, 0, "新三價線3", "新三价线3"},
    };
    CTAObj engine;
    for (const Case& c : cases) {
        auto ind = engine.CreateIndicator(c.id, 1, c.p0, c.p1, 0, 0, CString(), {1, 1, 1, 1});
        ASSERT_NE(ind, nullptr) << c.id;
        EXPECT_EQ(ind->GetId(), c.id);
        EXPECT_EQ(ind->GetPeriod(), c.period) << c.id;
        EXPECT_EQ(ind->GetDrawKind(), c.kind) << c.id;
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        EXPECT_EQ(ind->GetLineName(c.line), CString(c.tw)) << c.id;
        sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
        EXPECT_EQ(ind->GetLineName(c.line), CString(c.cn)) << c.id;
    }
    auto macd = engine.CreateIndicator(1004, 1, 12, 26, 9, 0, CString(), {1, 1, 1, 1});
    ASSERT_NE(macd, nullptr);
    EXPECT_EQ(macd->GetLineName(0), CString("DIF12-26"));
    EXPECT_EQ(macd->GetLineName(1), CString("MACD9"));
    EXPECT_EQ(macd->GetLineName(2), CString("OSC"));
    auto width = engine.CreateIndicator(1033, 1, 20, 200, 200, 3, CString(), {1, 1, 1, 1});
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->GetPeriod(), 420);
    EXPECT_EQ(width->GetLineName(1), CString("宽度均线3"));
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    EXPECT_EQ(width->GetLineName(0), CString("布林寬度"));
    EXPECT_EQ(width->GetLineName(1), CString("寬度均線3"));
    auto bias = engine.CreateIndicator(1008, 1, 3, 6, 0, 0, CString(), {1, 1, 1, 1});
    EXPECT_NE(dynamic_cast<CTAInd1007*>(bias.get()), nullptr) << "one class for 1007 and 1008";
}

// A tick on the last bar: the classes that test the close recompute in full
// when only the volume moved and the tail when the close moved; those that
// test for a changed bar the same; MACD updates the tail while one of the
// bar's high, low and close stays and computes everything when all three
// moved; the others always update the tail. An earlier bar changes with
// the tick (the points before the tail stay as the engine keeps them), so
// that a full recomputation shows in that bar's point.
TEST(MomentumIndicators, ATickUpdatesTheTailOrEverything) {
    enum Move { kVolume, kClose, kHighLowClose };
    struct Case {
        int id;
        Move move;
        bool full;
    };
    const Case cases[] = {
        {1010, kVolume, true}, {1010, kClose, false}, {1007, kVolume, true}, {1009, kClose, false},
        {1024, kVolume, false}, {1029, kVolume, false}, {1025, kClose, false},
        {1016, kVolume, true}, {1016, kClose, false}, {1014, kVolume, true}, {1013, kVolume, true},
        {1021, kVolume, false},
        {1004, kVolume, false}, {1004, kClose, false}, {1004, kHighLowClose, true},
        {1001, kVolume, true}, {1001, kClose, false}, {1002, kVolume, true}, {1030, kVolume, true},
        {1032, kVolume, true}, {1012, kVolume, true}, {1012, kClose, false}, {1005, kVolume, false},
        {1006, kVolume, false}, {1006, kHighLowClose, true}, {1017, kVolume, true}, {1017, kClose, false},
        {1018, kClose, true}, {1028, kVolume, false}, {1020, kClose, true}, {1020, kHighLowClose, false},
        {1031, kVolume, true}, {1031, kClose, false},
    };
    CTAObj engine;
    for (const Case& c : cases) {
        auto bars = MomentumCloses(kCloses);
        auto ind = Computed(engine, c.id, 2, 2, 2, bars);
        ASSERT_NE(ind, nullptr) << c.id;
        const int n = static_cast<int>(bars.size());
        // Every slot of the earlier point (MACD of equal periods has lines of 0).
        auto point = [&] {
            std::vector<double> v;
            for (int k = 0; k < 8; ++k) v.push_back(ind->GetValue(n - 3, k));
            return v;
        };
        const std::vector<double> before = point();
        ASSERT_NE(before[0], kMomentumMissing) << c.id;
        bars.back().volume += 50;
        if (c.move != kVolume) bars.back().close += 1;
        if (c.move == kHighLowClose) {
            bars.back().high += 2;
            bars.back().low -= 1;
        }
        TAKData& earlier = bars[static_cast<size_t>(n - 3)];
        earlier.close += 7;
        earlier.high += 9;
        earlier.low -= 4;
        earlier.volume += 300;
        ASSERT_TRUE(ind->AlignValues(&bars, n - 1, n));
        ASSERT_TRUE(ind->CalculateEx(nullptr, &bars, n, n - 1, 0, 0)) << c.id;
        if (c.full) EXPECT_NE(point(), before) << c.id << " move " << c.move;
        else EXPECT_EQ(point(), before) << c.id << " move " << c.move;
        EXPECT_NE(ind->GetValue(n - 1, 0), kMomentumMissing) << c.id;
    }
}

TEST(MomentumIndicators, TheLastValueIsComparedOnTheKeptLines) {
    const auto bars = MomentumCloses(kCloses);
    CTAObj engine;
    auto mtm = Computed(engine, 1010, 2, 0, 0, bars);
    ASSERT_NE(mtm, nullptr);
    EXPECT_EQ(mtm->IsLastValueChanged(), 0) << "kept by the computation";
    auto moved = bars;
    moved.back().close += 3;
    ASSERT_TRUE(mtm->CalculateEx(nullptr, &moved, 8, 7, 0, 0));
    EXPECT_EQ(mtm->IsLastValueChanged(), 1);
    EXPECT_EQ(mtm->IsLastValueChanged(), 0);
    mtm->SetBarCount(20);
    EXPECT_EQ(mtm->IsLastValueChanged(), 0) << "no point for the last bar";
}

// MACD's integer scale is symmetric about zero around the range of its
// three lines.
TEST(MomentumIndicators, MACDIntegerRangeIsSymmetric) {
    std::vector<int> closes;
    for (int i = 0; i < 40; ++i) closes.push_back(100 + (i % 7) * 3 - (i / 5));
    const auto bars = MomentumCloses(closes);
    CTAObj engine;
    auto macd = Computed(engine, 1004, 3, 6, 3, bars);
    ASSERT_NE(macd, nullptr);
    macd->CollectLineRanges(0, 39, 3);
    int hi = 0, lo = 0, want = 0, wantLow = 0;
    macd->GetIntRangeByKind(&hi, &lo);
    for (int line = 0; line < 3; ++line) {
        int a = 0, b = 0;
        macd->GetLineRangeInt(&a, &b, line);
        want = line == 0 ? a : std::max(want, a);
        wantLow = line == 0 ? b : std::min(wantLow, b);
    }
    EXPECT_EQ(hi, want);
    EXPECT_EQ(lo, wantLow);
    macd->GetRangeByKind(&hi, &lo, nullptr, 0, 100);
    EXPECT_EQ(hi, -lo);
    EXPECT_GE(hi, std::max(want, -wantLow));
    // The whole-number range of the lines is symmetric too.
    int dhi = 0, dlo = 0;
    macd->GetDisplayRangeInt(&dhi, &dlo);
    EXPECT_EQ(dhi, -dlo);
    EXPECT_GE(dhi, std::max(want, -wantLow));
}

// MACD is drawn by the base for its draw kind 14: the difference as bars of
// the bar width about zero (28 above, 29 below) on a range a tenth beyond
// their largest size, DIF and the signal as lines.
TEST(MomentumIndicators, MACDDrawsItsDifferenceAsSymmetricBars) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    CColorSet colors;
    ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
    ASSERT_TRUE(colors.SelectPreset(0));
    std::vector<int> closes;
    for (int i = 0; i < 40; ++i) closes.push_back(1000 + static_cast<int>(80 * std::sin(i / 3.0)));
    const auto bars = MomentumCloses(closes);
    CTAObj engine;
    engine.SetColorSet(&colors);
    std::vector<QVHistData> records(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        records[i].tradeDate = records[i].date = bars[i].date;
        records[i].close = records[i].open = bars[i].close;
        records[i].high = bars[i].high;
        records[i].low = bars[i].low;
    }
    const int n = static_cast<int>(records.size());
    engine.AddSeries(nullptr, 0, "", records.data(), n, 0, n, n, 0, 0, 0);
    auto macd = Computed(engine, 1004, 3, 6, 3, bars);
    ASSERT_NE(macd, nullptr);
    double hi = kTAMissing, lo = kTARangeMin;
    ASSERT_TRUE(macd->GetValueRange(0, n - 1, &hi, &lo));
    macd->SetScale(hi, lo);
    CMemDC mem;
    CDC* dc = mem.GetDC(420, 160);
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(0, 0, 420, 160, RGB(1, 2, 3));
    TAChartFrame f;
    f.plot = RECT{0, 0, 400, 151};
    f.slots = n;
    f.max = hi;
    f.min = lo;
    macd->Draw(dc, f, 0, n - 1, 8, 1);
    // Some bar of the difference shows its full width of 8 in 28 or 29.
    int widest = 0;
    for (int i = 6; i < n; ++i) {
        const double v = macd->GetValue(i, 2);
        if (v == kTAMissing) continue;
        const COLORREF c = colors.GetColor(v > 0 ? 28 : 29);
        const int x = f.BarX(i);
        for (int y = 0; y < 150; ++y) {
            int w = 0;
            for (int dx = -5; dx <= 5; ++dx) w += dc->GetPixel(x + dx, y) == c ? 1 : 0;
            widest = std::max(widest, w);
        }
    }
    EXPECT_EQ(widest, 8);
}

} // namespace
