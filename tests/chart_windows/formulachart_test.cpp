// The volume, state and server-value indicators as sub charts of the K-line
// chart window on the simulated market's daily bars.
#include "chart/tachartwnd.h"
#include "chart/taindicator.h"
#include "chart/taobj.h"
#include "chartwnd_fixture.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Sub {
    int id;
    std::vector<int> params;
};

class FormulaChart : public ChartWindow {
protected:
    // Shows the sub charts, checks that each draws values and grabs the
    // picture when asked.
    void ShowSubs(const std::vector<Sub>& subs, const char* picture) {
        OpenMarket(12 * 3600);
        pane.settings.chart.subs.resize(subs.size());
        for (size_t i = 0; i < subs.size(); ++i) {
            auto& s = pane.settings.chart.subs[i];
            s.indicatorId = subs[i].id;
            for (size_t k = 0; k < 4; ++k) s.params[k] = k < subs[i].params.size() ? subs[i].params[k] : 0;
            s.lineFlags[0] = s.lineFlags[1] = s.lineFlags[2] = 1;
        }
        CreateChart(900, 640, 8);
        const auto& made = chart->GetEngine()->GetSubIndicators();
        ASSERT_EQ(made.size(), subs.size());
        for (size_t i = 0; i < made.size(); ++i) {
            ASSERT_NE(made[i], nullptr) << subs[i].id;
            int valued = 0;
            for (int b = 0; b < made[i]->GetPointCount(); ++b) valued += made[i]->GetValue(b, 0) != kTAMissing ? 1 : 0;
            EXPECT_GT(valued, 0) << subs[i].id;
        }
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
            pane.ShowWindow(SW_SHOW);
            chart->Invalidate(FALSE);
            EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/" + picture).c_str()));
        }
    }
};

} // namespace

TEST_F(FormulaChart, VolumeAndStateIndicators) {
    ShowSubs({{2002, {}}, {2005, {26}}, {1031, {3}}, {1020, {3}}}, "chart_volume_states.png");
}

TEST_F(FormulaChart, ServerValueIndicators) {
    ShowSubs({{14, {}}, {15, {}}, {21, {}}, {2010, {14}}, {1033, {20, 200, 200, 3}}}, "chart_server_values.png");
}

TEST_F(FormulaChart, TrendOverlaysOfTheMainChart) {
    OpenMarket(12 * 3600);
    pane.settings.chart.main.sar = true;
    pane.settings.chart.main.ikh = true;
    pane.settings.chart.main.cdp = true;
    for (bool& shown : pane.settings.chart.main.maShown) shown = false;
    CreateChart(900, 420, 8);
    const auto& made = chart->GetEngine()->GetMainIndicators();
    ASSERT_EQ(made.size(), 3u);
    const int ids[3] = {3012, 3013, 3014};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(made[i]->GetId(), ids[i]);
        // The equilibrium chart's points run on into the empty slots; its
        // leading span is present at the newest bar.
        const int last = made[i]->GetBarCount() - 1;
        EXPECT_NE(made[i]->GetValue(last, ids[i] == 3014 ? 3 : 0), kTAMissing) << ids[i];
    }
    // The cloud between the leading spans is drawn on into the empty slots
    // after the newest bar: a column there holds one of its two colours.
    CDC* dc = Paint();
    CTAObj* engine = chart->GetEngine();
    const auto& ikh = made[2];
    const int newest = engine->GetPriceSeries()->GetVisibleEnd() - 1;
    const int ahead = newest + 10;
    ASSERT_LT(ahead, ikh->GetPointCount());
    ASSERT_NE(ikh->GetValue(ahead, 3), kTAMissing);
    ASSERT_NE(ikh->GetValue(ahead, 4), kTAMissing);
    TAChartFrame f;
    ASSERT_TRUE(engine->GetFrame(0, engine->GetMainRect(), &f));
    const int x = f.BarX(ahead);
    const int y3 = f.ValueY(ikh->GetValue(ahead, 3)), y4 = f.ValueY(ikh->GetValue(ahead, 4));
    const COLORREF cloud = Color(y3 > y4 ? 263 : 262);
    int inked = 0;
    for (int y = std::min(y3, y4) + 1; y < std::max(y3, y4); ++y) inked += dc->GetPixel(x, y) == cloud ? 1 : 0;
    EXPECT_GT(inked, 0) << "the cloud at slot " << ahead;
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        chart->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/chart_trend_overlays.png").c_str()));
    }
}
