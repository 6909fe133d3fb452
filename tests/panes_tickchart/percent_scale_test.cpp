// The tick chart's percent scale: the range drawn sits inside the exact
// percent frame around the reference price, and the labels and the curves
// share the narrowed area.
#include "tick_pane_fixture.h"

#include "panes/tick/chart/tickchartrules.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/stockkey.h"
#include "win32/wndtest.h"

#include <cmath>
#include <string>

using namespace ticktest;

namespace {

class TickChartPercent : public TickPaneFixture {};

TEST_F(TickChartPercent, TheRangeSitsInsideThePercentFrame) {
    // An index on steps of one unit, and a stock whose steps (1.00 at 642)
    // leave the drawn range inside 5% of its reference.
    for (const char* symbol : {"TSE.TW", "2330.TW"}) {
        SCOPED_TRACE(symbol);
        ASSERT_TRUE(MakePane(symbol, 1, false, 900, 560));
        CTickModeData* data = pane->GetTickModeData(1);
        pane->SetSubMode(1);
        auto* chart = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
        ASSERT_TRUE(chart);
        CStockKey* key = pane->GetStockKey();
        ASSERT_TRUE(key);
        host.ShowWindow(SW_SHOW);
        data->SetYScale(4);
        data->SetPercent(5);
        chart->OnYScaleChanged();
        int kind = 0, cls = 0;
        ASSERT_TRUE(chart->ScaleKind(key, kind, cls));
        ASSERT_EQ(kind, 4);
        int ref = 0;
        ASSERT_TRUE(chart->GetRefPrice(key, ref));
        // The exact frame: 5% either side of the reference.
        const int top = static_cast<int>(ref * 1.05 + 0.0001), bottom = static_cast<int>(ref * 0.95 + 0.0001);
        const int high = chart->GetHighPrice(), low = chart->GetLowPrice();
        ASSERT_LE(high, top);
        ASSERT_GE(low, bottom);
        const CRect frame(0, 0, 200, 501);
        CRect rc(frame);
        int h = high, l = low;
        chart->FitPercentRect(key, h, l, rc);
        EXPECT_EQ(h, high);
        EXPECT_EQ(l, low);
        EXPECT_EQ(rc.top, high == top ? frame.top : tickchart::PriceToY(high, frame, frame, 0, top, bottom, true));
        EXPECT_EQ(rc.bottom,
                  low == bottom ? frame.bottom : tickchart::PriceToY(low, frame, frame, 0, top, bottom, true) + 1);
        EXPECT_GE(rc.top, frame.top);
        EXPECT_LE(rc.bottom, frame.bottom);
        // Any other scale leaves the rectangle alone.
        data->SetYScale(3);
        chart->OnYScaleChanged();
        CRect same(frame);
        h = chart->GetHighPrice();
        l = chart->GetLowPrice();
        chart->FitPercentRect(key, h, l, same);
        EXPECT_EQ(same, frame);
        if (std::string(symbol) == "2330.TW") {
            EXPECT_GT(rc.top, frame.top) << "the stock's range is narrowed";
            data->SetYScale(4);
            chart->OnYScaleChanged();
            Run(30);
            SavePanePicture("tick_chart_percent_scale.png");
        }
        TearDownPane();
    }
}

TEST_F(TickChartPercent, LabelsOfThePercentScaleLieInItsRange) {
    ASSERT_TRUE(MakePane("TSE.TW", 1, false, 900, 560));
    CTickModeData* data = pane->GetTickModeData(1);
    pane->SetSubMode(1);
    auto* chart = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
    ASSERT_TRUE(chart);
    data->SetYScale(4);
    chart->OnYScaleChanged();
    // Labels of the percent scale over its own range lie within it.
    for (int v : chart->GetPriceLabels())
        if (v != QV_MISSING) {
            EXPECT_LE(v, chart->GetHighPrice());
            EXPECT_GE(v, chart->GetLowPrice());
        }
}

} // namespace

namespace {

TEST_F(TickChartPercent, StepFittingOverTheChartsRange) {
    ASSERT_TRUE(MakePane("2330.TW", 1, false, 900, 560));
    pane->SetSubMode(1);
    auto* chart = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
    ASSERT_TRUE(chart);
    CStockKey* key = pane->GetStockKey();
    ASSERT_TRUE(key);
    chart->OnYScaleChanged();
    const int high = chart->GetHighPrice(), low = chart->GetLowPrice();
    ASSERT_GT(high, low);
    // -1 and -1 stand for the chart's range.
    int step = 0, count = 0, step2 = 0, count2 = 0;
    ASSERT_TRUE(chart->FitLabelStep(20, 4, 100, 3, step, count));
    ASSERT_TRUE(tickchart::FitLabelStep(20, 4, 100, 3, high, low, false, step2, count2));
    EXPECT_EQ(step, step2);
    EXPECT_EQ(count, count2);
    ASSERT_TRUE(chart->FitLabelStepExact(20, 4, 100, 3, step, count, 1000, 0));
    ASSERT_TRUE(tickchart::FitLabelStep(20, 4, 100, 3, 1000, 0, true, step2, count2));
    EXPECT_EQ(step, step2);
    EXPECT_EQ(count, count2);
    // Price-step labels of the whole range: seven at most, on the price step.
    ASSERT_TRUE(chart->PriceStepLabels(key, CRect(0, 0, 100, 400), 14, step, count));
    EXPECT_LE(count, 7);
    EXPECT_GT(count, 0);
    EXPECT_EQ(step % key->FindSpread(high), 0);
    EXPECT_FALSE(chart->PriceStepLabels(nullptr, CRect(0, 0, 100, 400), 14, step, count));
}

} // namespace
