// With the indicator area shown, trades repaint their strips and the
// indicator area, and the picture equals a full paint.
#include "tick_pane_fixture.h"

#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "win32/wndtest.h"

#include <fstream>
#include <iterator>
#include <string>

using namespace ticktest;

namespace {

// Runs the chart through batches of trades and compares two renderings of the same state, byte for
// byte. Each test parameter selects a chart mode through the pane's data object, and the fixture's
// Run feeds the trades. The picture left by the partial repaints must be taken before the whole
// window is invalidated, or there is nothing to compare.
class TickChartIndicatorStrips : public TickPaneFixture, public ::testing::WithParamInterface<int> {
protected:
    std::string Picture(CWnd* wnd) {
        const std::string path = home.str() + "/indicator.png";
        // A failed render gives an empty string; every call reuses the same path.
        if (!win32ui::RenderWindowToPng(wnd->GetSafeHwnd(), path.c_str())) return {};
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_P(TickChartIndicatorStrips, TradesRepaintTheAreaAndEqualAFullPaint) {
    ASSERT_TRUE(MakePane("2330.TW", 1, false, 900, 560));
    CTickModeData* data = pane->GetTickModeData(1);
    data->SetChart(GetParam());
    pane->SetSubMode(1);
    auto* chart = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
    ASSERT_TRUE(chart);
    host.ShowWindow(SW_SHOW);
    data->SetShowInd(1);
    data->SetInd(2);
    chart->OnIndicatorChanged();
    chart->OnYScaleChanged();
    // The condition is never true, so messages are pumped until the limit of 50 runs out.
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    ASSERT_TRUE(chart->IsIndicatorShown());
    tickchart::Areas a;
    ASSERT_TRUE(chart->GetAreas(nullptr, a));
    ASSERT_FALSE(a[tickchart::kInd].IsRectEmpty());
    Picture(chart);
    int reached = 0;
    for (int step = 0; step < 8; ++step) {
        Run(7);
        const CRect r = chart->GetLastInvalidRect();
        CRect meet;
        // Counts batches whose last invalid rectangle overlaps the indicator area; one of the
        // eight is enough.
        if (meet.IntersectRect(&r, &a[tickchart::kInd])) ++reached;
        Picture(chart);
    }
    EXPECT_GT(reached, 0) << "no trade repainted the indicator area";
    const std::string incremental = Picture(chart);
    chart->InvalidateRect(nullptr, TRUE);
    const std::string full = Picture(chart);
    // Two failed renders would both be empty and compare equal.
    ASSERT_FALSE(full.empty());
    EXPECT_TRUE(incremental == full) << "incremental repaints differ from a full paint";
}

INSTANTIATE_TEST_SUITE_P(Modes, TickChartIndicatorStrips, ::testing::Values(1, 3),
                         [](const auto& info) { return info.param == 1 ? std::string("minute") : std::string("ticks"); });

} // namespace
