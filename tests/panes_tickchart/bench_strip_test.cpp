// The repaint strip of a benchmark curve: only benchmarks of the set in
// use have one, in minute mode and tick by tick.
#include "tick_pane_fixture.h"

#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/related/tickbenchmark.h"
#include "qvstock/stockkey.h"
#include "win32/wndtest.h"

using namespace ticktest;

namespace {

class TickChartBenchStrip : public TickPaneFixture {};

TEST_F(TickChartBenchStrip, OnlyTheSetInUseHasAStripInBothModes) {
    ASSERT_TRUE(MakePane("2330.TW", 1, false, 900, 560));
    pane->SetSubMode(1);
    auto* chart = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
    ASSERT_TRUE(chart);
    CTickModeData* data = pane->GetTickModeData(1);
    data->SetShowBenchmark(true);
    CTickBenchmarkList* list = data->GetBenchmarkList(1);
    list->GetItems().assign({CTickBenchmarkItem{"TSE.TW", true}});
    data->SetBenchmarkListIndex(1);
    chart->OnBenchmarkChanged();
    Run(30);
    ASSERT_EQ(chart->GetBenchmarkCount(), 1);
    CStockKey* bench = chart->GetBenchmarkKey(1, 0);
    ASSERT_TRUE(bench);
    CStockKey other;
    ASSERT_TRUE(other.Setup("OTC.TW"));
    for (int mode : {1, 3}) {   // minute mode, tick by tick
        SCOPED_TRACE(mode);
        data->SetChart(mode);
        chart->OnYScaleChanged();
        Run(2);
        tickchart::Areas a;
        ASSERT_TRUE(chart->GetAreas(nullptr, a));
        const CRect price = a[tickchart::kPrice];
        CRect strip;
        EXPECT_TRUE(chart->CalcNewestBenchRect(bench, 0, strip));
        ASSERT_FALSE(strip.IsRectEmpty());
        EXPECT_GE(strip.left, price.left);
        EXPECT_LE(strip.right, price.right);
        EXPECT_EQ(strip.top, price.top);
        EXPECT_EQ(strip.bottom, price.bottom);
        // A key outside the set, or an index beyond it: no strip.
        CRect none;
        EXPECT_TRUE(chart->CalcNewestBenchRect(&other, 0, none));
        EXPECT_TRUE(none.IsRectEmpty());
        EXPECT_TRUE(chart->CalcNewestBenchRect(bench, 1, none));
        EXPECT_TRUE(none.IsRectEmpty());
        if (mode == 3) {
            // The newest trade's strip reaches the price area's left edge,
            // where a benchmark trade newer than the chart's stood.
            CRect newest;
            EXPECT_TRUE(chart->CalcNewestPriceRect(newest, nullptr, &a));
            EXPECT_EQ(newest.left, price.left);
            EXPECT_LE(newest.left, strip.left);
        }
    }
}

} // namespace
