// The performance chart: its modes, titles and layout, and a whole paint of
// each mode in the window's order.
#include "chart/perfchart.h"
#include "qvsavebmp/qvsavebmp.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Gives each test a black surface of 600 by 400 with a font selected, so text can be measured and
// drawn pixels counted by their exact colour.
class PerfChart : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        dc = mem.GetDC(600, 400);
        ASSERT_NE(dc, nullptr);
        font.CreatePointFont(90, "Sans");
        old = dc->SelectObject(&font);
        dc->FillSolidRect(0, 0, 600, 400, RGB(0, 0, 0));
    }
    // The old font goes back first because members die in reverse order: font is destroyed before
    // mem, and would otherwise still be selected at that moment.
    void TearDown() override { dc->SelectObject(old); }
    // Counts only pixels that equal c exactly, so blended edges of text or lines do not count. The
    // right and bottom edges of r are excluded, and an empty r gives 0.
    int Count(COLORREF c, const RECT& r) {
        int n = 0;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y) n += dc->GetPixel(x, y) == c ? 1 : 0;
        return n;
    }
    CMemDC mem;
    CDC* dc = nullptr;
    CFont font;
    CFont* old = nullptr;
};

ChartSeriesRec Series(const char* name, double value, COLORREF colour, std::vector<ChartPair> points, bool emphasis) {
    ChartSeriesRec r;
    r.Name = name;
    r.Value = value;
    r.Color = colour;
    r.Points = std::move(points);
    r.Emphasis = emphasis;
    return r;
}

} // namespace

TEST_F(PerfChart, ModesAndTitlesChangeOnlyForTheirValues) {
    CPerformanceChart chart;
    EXPECT_EQ(chart.GetMode(), 0);
    chart.SetMode(1);
    EXPECT_EQ(chart.GetMode(), 1);
    // Modes 0 and 1 are accepted. 2 is ignored and leaves the mode at 1 instead of falling back to
    // 0.
    chart.SetMode(2);
    EXPECT_EQ(chart.GetMode(), 1);
    chart.SetTitle("x", 0);
    // -1 and 3 are the nearest indexes outside the slots 0 to 2. The checks below show that
    // neither call spilled into a real slot.
    for (int bad : {-1, 3}) chart.SetTitle("bad", bad);
    EXPECT_EQ(chart.GetTitle(0), CString("x"));
    EXPECT_TRUE(chart.GetTitle(1).IsEmpty());
    EXPECT_TRUE(chart.GetTitle(2).IsEmpty());
}

TEST_F(PerfChart, ThePlotStandsInsideTheLayoutAndLeavesRoomForTheYTitle) {
    // The height of one full-width character is the width expected of the y title's column.
    const int wide = static_cast<int>(dc->GetTextExtent(CString("國")).cy);
    struct Case {
        const char* title;
        RECT rect;
        int left, right;
    };
    // Without a title the plot begins 8 inside the rectangle (10 + 8 = 18) and ends 16 inside it
    // (510 - 16 = 494). A title adds another 8 and its column. At a width of 24 the first rule
    // would give 18 to 18, an empty plot, so the left edge is 14 instead.
    const Case cases[] = {
        {"", {10, 0, 510, 300}, 18, 494},
        {"報酬率", {10, 0, 510, 300}, 10 + 16 + wide, 494},
        // At most 24 wide: the plot starts at the title column's left.
        {"", {10, 0, 34, 300}, 14, 18},
    };
    for (const Case& c : cases) {
        CPerformanceChart chart;
        chart.SetTitle(c.title, 1);
        // No values are set beforehand, so the expected left edges include no width for value
        // labels.
        chart.Layout(dc, c.rect);
        EXPECT_EQ(chart.GetPlotRect().left, c.left) << c.title << c.rect.right;
        EXPECT_EQ(chart.GetPlotRect().right, c.right) << c.title << c.rect.right;
        // The areas share their edges: the value axis ends where the plot begins, and the x axis
        // band begins where the plot ends.
        EXPECT_EQ(chart.GetValueAxis().GetAxisRect().right, chart.GetPlotRect().left);
        EXPECT_EQ(chart.GetXAxisRect().top, chart.GetPlotRect().bottom);
    }
}

// The x title stands right of the last label, in the labels' colour.
TEST_F(PerfChart, TheXTitleIsDrawnInTheAxisColour) {
    const COLORREF axis = RGB(0, 200, 230);
    // Magenta is a decoy: it would show up in the last check if the title were drawn in the
    // surface's current text colour instead of the axis colour.
    dc->SetTextColor(RGB(255, 0, 255));
    CPerformanceChart chart;
    chart.SetTitle("天", 0);
    chart.Layout(dc, RECT{0, 0, 600, 400});
    chart.Reset();
    chart.SetLayerData({Series("a", 1, RGB(200, 0, 0), {{0, 1}, {5, 2}}, false)}, -1, axis);
    chart.SetYValues(dc, chartkit::CalcNiceTicks({0.0, 3.0}, 5, 5));
    chart.SetXValues(dc, {0, 5});
    chart.DrawXAxis(dc, axis);
    const RECT band = chart.GetXAxisRect();
    const RECT right{chart.GetPlotRect().right, band.top, 600, band.bottom};
    EXPECT_GT(Count(axis, right), 0);
    EXPECT_EQ(Count(RGB(255, 0, 255), right), 0);
}

TEST_F(PerfChart, BothModesPaintTheirLayerBetweenTheAxes) {
    // Both series colours differ from those passed for text, grid, border and markers, so the
    // counts below can find only what the layer drew.
    const COLORREF a = RGB(220, 40, 40), b = RGB(40, 220, 40), text = RGB(200, 200, 200);
    const std::vector<ChartSeriesRec> series{
        Series("台積電", 12.5, a, {{0, 0}, {1, 4}, {2, 9}, {3, 12.5}}, true),
        Series("鴻海", -4, b, {{0, 0}, {1, -2}, {2, -3}, {3, -4}}, false),
    };
    for (int mode : {0, 1}) {
        // Wipes the picture of mode 0, whose pixels would otherwise be counted again for mode 1.
        dc->FillSolidRect(0, 0, 600, 400, RGB(0, 0, 0));
        CPerformanceChart chart;
        chart.SetMode(mode);
        chart.SetTitle("報酬率", 1);
        chart.Layout(dc, RECT{0, 0, 600, 400});
        chart.Reset();
        chart.SetLayerData(series, 0, text);
        double lo, hi;
        // The range comes from the layer's data, so SetLayerData has to come first. The ticks are
        // then made from lo and hi, which have no value until this call.
        chart.GetLayerYRange(&lo, &hi);
        chart.SetYValues(dc, chartkit::CalcNiceTicks({lo, hi}, 5, 5));
        if (mode == 0) chart.SetXValues(dc, {0, 1, 2, 3});
        else chart.SetXCategories(dc, {"台積電", "鴻海"});
        chart.DrawBackground(dc, RGB(0, 0, 0));
        chart.DrawYAxis(dc, text);
        chart.DrawYGrid(dc, RGB(90, 90, 90));
        chart.DrawXAxis(dc, text);
        if (mode == 0) chart.DrawXGrid(dc, RGB(90, 90, 90));
        // The layer is drawn over background and grids, with border and markers following. The
        // counts are taken after the whole sequence, so series pixels must also survive what is
        // drawn on top.
        chart.DrawLayer(dc);
        chart.DrawBorder(dc, RGB(128, 128, 128));
        chart.DrawMarkers(dc, RGB(255, 255, 0));
        const RECT plot = chart.GetPlotRect();
        EXPECT_GT(plot.left, 20) << mode;   // the value axis took its width
        EXPECT_GT(Count(a, plot), 0) << mode;
        EXPECT_GT(Count(b, plot), 0) << mode;
        if (mode == 0) {
            EXPECT_EQ(chart.GetHitRects().size(), 4u);   // the picked line's points
        } else {
            EXPECT_EQ(chart.GetHitRects().size(), 5u);   // spacer, bar, spacer, bar, spacer
            EXPECT_EQ(chart.GetXLabelRects().size(), 2u);
        }
        EXPECT_FALSE(chart.GetValueAxis().GetLabelTexts().empty()) << mode;
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
            CDC out;
            out.CreateCompatibleDC(nullptr);
            CBitmap bmp;
            bmp.CreateBitmap(600, 400, 1, 32, nullptr);
            CBitmap* prev = out.SelectObject(&bmp);
            out.BitBlt(0, 0, 600, 400, dc, 0, 0, SRCCOPY);
            // The bitmap is taken out of the surface before saving, since GDI does not allow a
            // bitmap's bits to be read while it is selected.
            out.SelectObject(prev);
            EXPECT_TRUE(SaveDIB((std::string(dir) + "/perfchart_" + std::to_string(mode) + ".bmp").c_str(), &bmp));
        }
    }
}
