// The ratio indicators as sub charts of the K-line chart window on the
// simulated market's daily bars.
#include "chart/tachartwnd.h"
#include "chart/taindicator.h"
#include "chartwnd_fixture.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <string>

TEST_F(ChartWindow, RatioIndicatorsDrawAsSubCharts) {
    OpenMarket(12 * 3600);
    pane.settings.chart.subs.resize(3);
    const int ids[3] = {1007, 1015, 1016};
    const int params[3][3] = {{5, 10, 20}, {12, 24, 0}, {14, 28, 42}};
    for (int i = 0; i < 3; ++i) {
        auto& sub = pane.settings.chart.subs[static_cast<size_t>(i)];
        sub.indicatorId = ids[i];
        for (int k = 0; k < 3; ++k) sub.params[k] = params[i][k];
        sub.params[3] = 0;
        sub.lineFlags[0] = sub.lineFlags[1] = sub.lineFlags[2] = 1;
    }
    CreateChart(900, 560, 8);
    const auto& subs = chart->GetEngine()->GetSubIndicators();
    ASSERT_EQ(subs.size(), 3u);
    for (size_t i = 0; i < subs.size(); ++i) {
        ASSERT_NE(subs[i], nullptr);
        EXPECT_EQ(subs[i]->GetId(), ids[i]);
        // The newest shown bar has a value in the first line.
        int valued = 0;
        for (int b = 0; b < subs[i]->GetPointCount(); ++b) valued += subs[i]->GetValue(b, 0) != kTAMissing ? 1 : 0;
        EXPECT_GT(valued, 0) << ids[i];
    }
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        chart->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/chart_ratios.png").c_str()));
    }
}

// The moving-average difference and momentum indicators in the K-line chart
// window, with a sub chart whose indicator no class serves between them: the
// later chart keeps its own area and scale.
TEST_F(ChartWindow, MomentumIndicatorsKeepTheirSubChartsPastAnUnbuiltOne) {
    OpenMarket(12 * 3600);
    pane.settings.chart.subs.resize(4);
    const int ids[4] = {1009, 104, 1025, 1029};
    const int params[4][2] = {{5, 10}, {5, 0}, {12, 12}, {10, 10}};
    for (int i = 0; i < 4; ++i) {
        auto& sub = pane.settings.chart.subs[static_cast<size_t>(i)];
        sub.shown = true;
        sub.indicatorId = ids[i];
        sub.params[0] = params[i][0];
        sub.params[1] = params[i][1];
        sub.params[2] = sub.params[3] = 0;
        sub.lineFlags[0] = sub.lineFlags[1] = 1;
    }
    CreateChart(900, 700, 8);
    CTAObj* engine = chart->GetEngine();
    ASSERT_EQ(engine->GetSubChartCount(), 4);
    EXPECT_EQ(engine->GetSubChartIndicator(2), nullptr);
    for (int k : {1, 3, 4}) {
        const CTAIndicator* ind = engine->GetSubChartIndicator(k);
        ASSERT_NE(ind, nullptr) << k;
        EXPECT_EQ(ind->GetId(), ids[k - 1]);
        int valued = 0;
        for (int b = 0; b < ind->GetPointCount(); ++b) valued += ind->GetValue(b, 0) != kTAMissing ? 1 : 0;
        EXPECT_GT(valued, 0) << ids[k - 1];
    }
    pane.ShowWindow(SW_SHOW);
    chart->Invalidate(FALSE);
    win32ui::PumpPendingMessages();
    // The rate of change reads a few hundredths at most, not the unit range
    // of an empty chart.
    EXPECT_LT(engine->GetChartMax(3), 0.9);
    EXPECT_DOUBLE_EQ(engine->GetChartMax(2), 1.0);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir)
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/chart_momentum.png").c_str()));
}
