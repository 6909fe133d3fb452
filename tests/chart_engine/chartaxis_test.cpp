// The performance chart's axes: rounding to a step, the numeric axis' step,
// evenly spaced ticks, the numeric labels that fit, the category names in
// one or two rows or cut, and the value axis' width and surviving labels.
#include "chart/chartaxis.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(ChartKitNumbers, RoundToStep) {
    struct Case {
        double value, step;
        bool down;
        double out;
    };
    const Case cases[] = {
        {-7, 5, false, -5}, {-7, 5, true, -10}, {7.5, 5, false, 10}, {-10.5, 5, true, -15},
        {12.3, 5, true, 10}, {12.9, 5, false, 15}, {40, 5, false, 40}, {3, 0, true, 3}, {-7, -5, true, -10},
    };
    for (const Case& c : cases) EXPECT_EQ(chartkit::RoundedToStep(c.value, c.step, c.down), c.out) << c.value << " " << c.step;
}

TEST(ChartKitNumbers, NumberStepByRange) {
    const double cases[][3] = {{0, 20, 1}, {0, 21, 5}, {0, 100, 10}, {0, 500, 100}, {0, 1000, 500},
                               {0, 5000, 1000}, {0, 10000, 2000}, {10, 30.5, 1}};
    for (const auto& c : cases) EXPECT_EQ(chartkit::ChooseNumberStep(c[0], c[1]), c[2]) << c[1] - c[0];
}

TEST(ChartKitNumbers, NiceTicks) {
    struct Case {
        std::vector<double> values;
        double step;
        int count;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        {{3.2, 47.6}, 5, 5, {0, 10, 25, 35, 50}},
        {{100, 100}, 5, 5, {95, 100, 105}},
        // Across zero: one tick on zero, the others spread again either side.
        {{-23, 47}, 5, 5, {-25, -15, 0, 25, 50}},
        {{}, 5, 5, {}},
        {{1, 2}, 5, 0, {}},
        // A missing last entry: no ticks at all.
        {{4, -2147483648.0}, 5, 5, {}},
    };
    for (const Case& c : cases) {
        const auto ticks = chartkit::CalcNiceTicks(c.values, c.step, c.count);
        EXPECT_EQ(ticks, c.ticks) << c.values.size();
    }
}

TEST(ChartKitNumbers, TheValueAxisWidensAFlatRangeByFivePerCentEitherSide) {
    CValueAxis axis;
    EXPECT_EQ(axis.CalcTicks({100, 100}, 5, 5), (std::vector<double>{95, 100, 105}));
    // Below zero the range still runs upwards.
    EXPECT_EQ(axis.CalcTicks({-100, -100}, 5, 5), (std::vector<double>{-105, -100, -95}));
}

namespace {

class Axes : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        dc = mem.GetDC(800, 300);
        ASSERT_NE(dc, nullptr);
        font.CreatePointFont(90, "Sans");
        old = dc->SelectObject(&font);
    }
    void TearDown() override { dc->SelectObject(old); }
    std::vector<CString> NumberLabels(double lo, double hi, int width) {
        CNumberAxis axis;
        axis.SetRect(RECT{0, 0, width, 200});
        axis.AxisRect().bottom = 220;
        RECT plot{0, 0, width, 200};
        bool changed = false;
        axis.SetValues(dc, {lo, hi}, &plot, &changed);
        return axis.GetLabelTexts();
    }

    CMemDC mem;
    CDC* dc = nullptr;
    CFont font;
    CFont* old = nullptr;
};

} // namespace

TEST_F(Axes, NumberLabelsStartOnTheFirstWholeStepAndStayOnTheAxis) {
    const std::vector<CString> wide = NumberLabels(12, 40, 1000);
    EXPECT_EQ(wide, (std::vector<CString>{"12", "15", "20", "25", "30", "35"}));
    const std::vector<CString> half = NumberLabels(12.5, 40.5, 1000);
    ASSERT_FALSE(half.empty());
    EXPECT_EQ(half.front(), CString("15"));
    // A narrow axis drops crowded labels and keeps none sticking out.
    CNumberAxis axis;
    axis.SetRect(RECT{0, 0, 60, 200});
    axis.AxisRect().bottom = 220;
    RECT plot{0, 0, 60, 200};
    axis.SetValues(dc, {12, 40}, &plot, nullptr);
    ASSERT_LT(axis.GetLabelTexts().size(), wide.size());
    for (const RECT& r : axis.GetLabelRects()) EXPECT_LE(r.left, 60);
}

TEST_F(Axes, CategoryNamesTakeTwoRowsThenTwoBytesThenNothing) {
    struct Case {
        int width;
        int names;
        const char* name;
        bool twoRows;   // the axis grew into the plot
        bool drawn;     // labels remain after drawing
    };
    const Case cases[] = {
        {800, 4, "台積電", false, true},
        {160, 6, "台積電股份", true, true},
        {20, 12, "台積電股份", true, false},
    };
    for (const Case& c : cases) {
        CCategoryAxis axis;
        axis.SetRect(RECT{0, 0, c.width, 200});
        axis.AxisRect().bottom = 240;
        RECT plot{0, 0, c.width, 200};
        bool changed = false;
        axis.SetCategories(dc, std::vector<CString>(static_cast<size_t>(c.names), CString(c.name)), &plot, &changed);
        EXPECT_EQ(changed, c.twoRows) << c.width;
        if (c.twoRows) EXPECT_EQ(plot.bottom, axis.GetAxisRect().top);
        axis.DrawLabels(dc, RGB(255, 255, 255));
        EXPECT_EQ(!axis.GetLabelRects().empty(), c.drawn) << c.width;
    }
}

TEST_F(Axes, ValueAxisWidthAndTheLabelsThatSurviveAnOverlap) {
    CValueAxis axis;
    axis.AxisRect() = RECT{5, 0, 5, 0};
    RECT plot{60, 10, 400, 210};
    axis.SetRect(plot);
    bool changed = false;
    axis.SetValues(dc, {}, &plot, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(axis.GetAxisRect().right - axis.GetAxisRect().left, static_cast<int>(dc->GetTextExtent("NA").cx));
    EXPECT_EQ(plot.left, axis.GetAxisRect().right + 4);

    // Ticks -25 .. 50 on an axis too low for all their labels: the zero and
    // the top label stay.
    CValueAxis low;
    low.AxisRect() = RECT{5, 0, 5, 0};
    RECT lowPlot{60, 10, 400, 40};
    low.SetRect(lowPlot);
    low.SetValues(dc, {-23, 47}, &lowPlot, &changed);
    ASSERT_EQ(low.GetTickValues(), (std::vector<double>{-25, -15, 0, 25, 50}));
    low.DrawLabels(dc, RGB(255, 255, 255));
    const auto& texts = low.GetLabelTexts();
    ASSERT_LT(texts.size(), 5u);
    EXPECT_NE(std::find(texts.begin(), texts.end(), CString("0")), texts.end());
    EXPECT_EQ(texts.back(), CString("50"));
}
