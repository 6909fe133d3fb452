// The price-volume children of the tick pane: the zoom and axis rules, the
// table's scrolling, and the children on the simulated market (rows summing
// to the day's trades, zoom steps, the stored days, the volume order, the
// chart's range and current row).
#include "tick_pane_fixture.h"

#include "panes/tick/stats/tickpvhwnd.h"

#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ticktest;

namespace {

TEST(TickPVHRules, ZoomLevels) {
    const int limits[] = {320, 10, 20, 40, 80, 160, 320, 320};
    for (int z = 0; z < 8; ++z) EXPECT_EQ(CTickPVHWnd::GetZoomRowLimit(z), limits[z]) << z;
    const struct {
        int rows, level;
    } fits[] = {{0, 1}, {10, 1}, {11, 2}, {150, 5}, {160, 5}, {161, 6}, {320, 6}, {321, 7}};
    for (const auto& f : fits) EXPECT_EQ(CTickPVHWnd::FitZoomLevel(f.rows), f.level) << f.rows;
    // Level 0 with 150 rows is first fitted to 5.
    EXPECT_EQ(CTickPVHWnd::StepZoom(CTickPVHWnd::kZoomOutId, 0, 150), 4);
    EXPECT_EQ(CTickPVHWnd::StepZoom(CTickPVHWnd::kZoomInId, 0, 150), 6);
    EXPECT_EQ(CTickPVHWnd::StepZoom(CTickPVHWnd::kZoomOutId, 1, 5), 1);
    EXPECT_EQ(CTickPVHWnd::StepZoom(CTickPVHWnd::kZoomInId, 6, 300), 6);
}

TEST(TickPVHRules, VolumeScaleAndDivisions) {
    const struct {
        double largest, max;
    } scales[] = {{0, 12}, {100, 140}, {300, 360}, {600, 800}, {4500, 6000}, {5000, 6000}, {7, 20}};
    for (const auto& s : scales) EXPECT_EQ(CTickPVHChartWnd::GetVolumeScaleMax(s.largest), s.max) << s.largest;
    // width, width of "00", label width, maximum -> divisions
    const struct {
        int w, z, m, max, n;
    } divs[] = {
        {100, 10, 20, 140, 4},    // 100 / 30 = 3, 140 not a multiple of 3, room for 4
        {200, 10, 20, 360, 4},    // 6 steps become 4
        {700, 10, 20, 800, 8},    // many steps on a wide plot: 8 divides 800
        {700, 10, 20, 6000, 8},
        {700, 10, 20, 140, 5},    // 140 is a multiple of 5, not of 8 or 6
        {50, 10, 20, 140, 2},     // one step fits: two when 1.5 labels and two zeros fit
        {25, 10, 20, 140, 1},
        {10, 10, 20, 140, 0},     // too narrow for anything
        {90, 10, 20, 120, 3},     // 120 is a multiple of 3
    };
    for (const auto& d : divs)
        EXPECT_EQ(CTickPVHChartWnd::GetVolumeDivisions(d.w, d.z, d.m, d.max), d.n) << d.w << " " << d.max;
    EXPECT_EQ(CTickPVHChartWnd::PriceToY(100, 100, 200, 10, 111), 110);
    EXPECT_EQ(CTickPVHChartWnd::PriceToY(200, 100, 200, 10, 111), 10);
    EXPECT_EQ(CTickPVHChartWnd::PriceToY(300, 100, 200, 10, 111), 10) << "clamped to the plot";
    EXPECT_EQ(CTickPVHChartWnd::VolumeToX(50, 100, 0, 101), 50);
}

TEST(TickPVHRules, TableScrollRange) {
    const struct {
        int rows, groups, perGroup, pos;
        bool scrolls;
        int max, page, posOut;
    } cases[] = {
        {30, 2, 10, 5, true, 19, 10, 5},     // the second group continues the first
        {30, 2, 3, 50, true, 29, 6, 24},     // few rows per group: page of both groups
        {20, 2, 10, 0, false, 0, 0, 0},      // everything fits
        {5, 1, 0, 0, false, 0, 0, 0},        // no room for a row
    };
    for (const auto& c : cases) {
        CTickPVHTableWnd::ScrollRange r;
        r.pos = c.pos;
        ASSERT_EQ(CTickPVHTableWnd::CalcScrollRange(c.rows, c.groups, c.perGroup, r) != FALSE, c.scrolls) << c.rows;
        if (!c.scrolls) continue;
        EXPECT_EQ(r.max, c.max);
        EXPECT_EQ(r.page, c.page);
        EXPECT_EQ(r.pos, c.posOut);
    }
}

class TickPVHChild : public TickPaneFixture {
protected:
    template <class W>
    W* ShowKind(const char* symbol, int kind) {
        return dynamic_cast<W*>(ShowSubKind(symbol, kind));
    }

    // Sum of today's trade volumes of the key as the histogram counts them.
    static double TodayVolume(CStockKey* key) {
        double sum = 0;
        for (int i = 0, n = key->GetTickCurrentIndex(1); i < n; ++i) {
            const int p = key->GetTickField(1, i, FID_PRICE), v = key->GetTickField(1, i, FID_VOLUME);
            if (p >= 1 && p != QV_MISSING && v >= 1 && v != QV_MISSING) sum += v;
        }
        return sum;
    }

    static double ShownVolume(const CSessionArray& a) {
        double sum = 0;
        for (int i = 0; i < a.fnGetSize(); ++i) sum += a.fnGetSession(i, 1)->dVolume;
        return sum;
    }

};

TEST_F(TickPVHChild, TableHoldsTheDayAndFollowsTrades) {
    auto* w = ShowKind<CTickPVHTableWnd>("2330.TW", 4);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_GT(w->GetShown().fnGetSize(), 1);
    EXPECT_EQ(w->GetFrequency(), 1);
    EXPECT_DOUBLE_EQ(ShownVolume(w->GetShown()), TodayVolume(key)) << "every trade of the day, once";
    EXPECT_EQ(w->GetLastTick(), key->GetTickCurrentIndex(1) - 1);
    // The highest price comes first.
    EXPECT_EQ(w->RowAtPosition(0), w->GetShown().fnGetSize() - 1);
    CString price, volume;
    w->FormatRowTexts(w->RowAtPosition(0), price, volume);
    EXPECT_FALSE(price.IsEmpty());
    EXPECT_FALSE(volume.IsEmpty());
    SavePanePicture("tick-pvh-table.png");

    Run(120);
    EXPECT_DOUBLE_EQ(ShownVolume(w->GetShown()), TodayVolume(key)) << "new trades are added as they come";
}

TEST_F(TickPVHChild, ZoomStepsAndTheirUndo) {
    auto* w = ShowKind<CTickPVHTableWnd>("2330.TW", 4);
    ASSERT_NE(w, nullptr);
    // The stored twenty days trade at many prices.
    w->OnFrequencyCommand(CTickPVHWnd::kDaysId);
    for (int i = 0; i < 10 && w->GetHistory().fnGetSize() == 0; ++i) Run(1);
    const int rows = w->GetShown().fnGetSize();
    ASSERT_GT(rows, 20);
    const double volume = ShownVolume(w->GetShown());
    const int fitted = CTickPVHWnd::FitZoomLevel(rows);
    ASSERT_LT(fitted, 7);
    // More rows than the fitted level shows nothing new: the step is undone.
    w->OnZoomCommand(CTickPVHWnd::kZoomInId);
    EXPECT_EQ(w->GetZoom(), fitted);
    EXPECT_EQ(pane->GetTickModeData(1)->GetPVHZoom(), fitted);
    EXPECT_EQ(w->GetShown().fnGetSize(), rows);
    // Fewer rows joins prices into ranges, down to the level's limit.
    w->OnZoomCommand(CTickPVHWnd::kZoomOutId);
    EXPECT_EQ(w->GetZoom(), fitted - 1);
    EXPECT_LE(w->GetShown().fnGetSize(), CTickPVHWnd::GetZoomRowLimit(fitted - 1));
    EXPECT_DOUBLE_EQ(ShownVolume(w->GetShown()), volume) << "joining keeps the volume";
    SavePanePicture("tick-pvh-table-zoomed.png");
    // The default brings every price back.
    w->OnZoomCommand(CTickPVHWnd::kZoomResetId);
    EXPECT_EQ(w->GetZoom(), 0);
    EXPECT_EQ(w->GetShown().fnGetSize(), rows);
}

TEST_F(TickPVHChild, StoredDaysJoinToday) {
    auto* w = ShowKind<CTickPVHTableWnd>("2330.TW", 4);
    ASSERT_NE(w, nullptr);
    const double today = ShownVolume(w->GetShown());
    w->OnFrequencyCommand(CTickPVHWnd::kDaysId);
    EXPECT_EQ(w->GetFrequency(), 2);
    EXPECT_EQ(pane->GetTickModeData(1)->GetPVHFreq(), 2);
    EXPECT_EQ(w->GetZoom(), 0) << "switching the days resets the zoom";
    for (int i = 0; i < 10 && w->GetHistory().fnGetSize() == 0; ++i) Run(1);
    ASSERT_GT(w->GetHistory().fnGetSize(), 0) << "the stored days arrive";
    EXPECT_GT(ShownVolume(w->GetShown()), today);
    EXPECT_DOUBLE_EQ(ShownVolume(w->GetShown()), ShownVolume(w->GetHistory()) + ShownVolume(w->GetToday()));
    w->OnFrequencyCommand(CTickPVHWnd::kTodayId);
    EXPECT_DOUBLE_EQ(ShownVolume(w->GetShown()), today);
}

TEST_F(TickPVHChild, VolumeOrderTable) {
    auto* w = ShowKind<CTickPVHTableWnd1>("2330.TW", 21);
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->IsPriceOrder());
    const CSessionArray& a = w->GetShown();
    ASSERT_GT(a.fnGetSize(), 1);
    for (int i = 1; i < a.fnGetSize(); ++i)
        EXPECT_GE(a.fnGetSession(i - 1, 0)->dVolume, a.fnGetSession(i, 0)->dVolume) << i;
    EXPECT_EQ(w->RowAtPosition(0), 0);
    SavePanePicture("tick-pvh-volume-order.png");
}

TEST_F(TickPVHChild, ChartRangeAndCurrentRow) {
    auto* w = ShowKind<CTickPVHChartWnd>("2330.TW", 5);
    ASSERT_NE(w, nullptr);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    const CSessionArray& a = w->GetShown();
    ASSERT_GT(a.fnGetSize(), 1);
    EXPECT_EQ(w->GetRangeLow(), std::max(a.fnGetSession(0, 1)->nPrice, key->GetField(FID_LIMIT_DOWN)));
    EXPECT_EQ(w->GetRangeHigh(), std::min(a.fnGetSession(a.fnGetSize() - 1, 1)->nPrice, key->GetField(FID_LIMIT_UP)));
    SavePanePicture("tick-pvh-chart.png");
    ASSERT_GE(w->FindCurrentRow(), 0) << "the last price's row is marked";
    EXPECT_EQ(a.fnGetSession(w->FindCurrentRow(), 1)->nPrice, key->GetField(FID_PRICE));
}

} // namespace
