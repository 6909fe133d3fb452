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
