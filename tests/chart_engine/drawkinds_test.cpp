// What the indicator base draws for its draw kinds: the empty-chart mark,
// single points, the zero-based histogram, symmetric bars, two-coloured
// bars and candles, on a price series of its own in a memory DC.
#include "chart/taindicator.h"
#include "chart/taobj.h"
#include "common/paint/colorset.h"
#include "qvsavebmp/qvsavebmp.h"
#include "qvstock/qvdefs.h"
#include "resources/ui.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kGapD = kTAMissing;

// An indicator of a given draw kind holding the given lines over n bars.
class KindProbe : public CTAIndicator {
public:
    KindProbe(CTAObj* owner, int kind, const std::vector<std::vector<double>>& lines)
        : CTAIndicator(Param(), owner), m_kind(kind) {
        const size_t n = lines.empty() ? 0 : lines[0].size();
        std::vector<TAKData> bars(n);
        for (size_t i = 0; i < n; ++i) bars[i].date = 20240601 + static_cast<int>(i);
        if (n) m_values.Realign(bars.data(), 0, n);
        for (size_t k = 0; k < lines.size(); ++k)
            for (size_t i = 0; i < n; ++i) m_values.SetValue(i, static_cast<unsigned>(k), lines[k][i]);
        SetBarCount(static_cast<int>(n));
    }
    int GetDrawKind() const override { return m_kind; }
    static int CandleRow(double v, int top, int bottom, double max, double min, bool log) {
        return YOfCandleValue(v, top, bottom, max, min, log);
    }
    void SetRange(double max, double min, const std::vector<std::pair<double, double>>& lines) {
        SetScale(max, min);
        for (size_t j = 0; j < lines.size() && j < m_lineMax.size(); ++j) {
            m_lineMax[j] = lines[j].first;
            m_lineMin[j] = lines[j].second;
        }
    }

private:
    static TAIndicatorParam Param() {
        TAIndicatorParam p;
        p.id = 9999;
        return p;
    }
    int m_kind;
};

class DrawKinds : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
        ASSERT_TRUE(colors.SelectPreset(0));
        obj.SetColorSet(&colors);
        dc = mem.GetDC(kWidth, kHeight);
        ASSERT_NE(dc, nullptr);
        Clear();
    }
    // A price series of n bars with positive prices, all shown.
    void Bars(int n) {
        std::vector<QVHistData> records(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            QVHistData& r = records[static_cast<size_t>(i)];
            r.tradeDate = r.date = 20240601 + i;
            r.close = r.open = r.high = r.low = 100;
        }
        obj.AddSeries(nullptr, 0, "", records.data(), n, 0, n, n, 0, 0, 0);
    }
    void Clear() { dc->FillSolidRect(0, 0, kWidth, kHeight, kBack); }
    TAChartFrame Frame(const RECT& plot, int slots, double max, double min) const {
        TAChartFrame f;
        f.plot = plot;
        f.slots = slots;
        f.max = max;
        f.min = min;
        return f;
    }
    int Count(const RECT& r, COLORREF c) {
        int n = 0;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y) n += dc->GetPixel(x, y) == c ? 1 : 0;
        return n;
    }
    int Changed(const RECT& r) {
        int n = 0;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y) n += dc->GetPixel(x, y) != kBack ? 1 : 0;
        return n;
    }
    // The rows of column x painted in colour c: first and one past the last.
    std::pair<int, int> Rows(int x, COLORREF c) {
        int top = -1, bottom = -1;
        for (int y = 0; y < kHeight; ++y)
            if (dc->GetPixel(x, y) == c) {
                if (top < 0) top = y;
                bottom = y + 1;
            }
        return {top, bottom};
    }
    // The columns of row y painted in colour c.
    int Width(int y, COLORREF c) {
        int n = 0;
        for (int x = 0; x < kWidth; ++x) n += dc->GetPixel(x, y) == c ? 1 : 0;
        return n;
    }

    static constexpr int kWidth = 240, kHeight = 120;
    static constexpr COLORREF kBack = RGB(1, 2, 3);
    static constexpr RECT kAll{0, 0, kWidth, kHeight};
    CColorSet colors;
    CTAObj obj;
    CMemDC mem;
    CDC* dc = nullptr;
};

TEST_F(DrawKinds, KindZeroAndLowPlotsDrawNothing) {
    Bars(4);
    KindProbe none(&obj, 0, {{1, 2, 3, 4}});
    none.SetRange(4, 1, {});
    none.Draw(dc, Frame(RECT{0, 0, 200, 100}, 4, 4, 1), 0, 3, 8, 1);
    EXPECT_EQ(Changed(kAll), 0);

    KindProbe line(&obj, 1, {{1, 2, 3, 4}});
    line.SetRange(4, 1, {});
    line.Draw(dc, Frame(RECT{0, 0, 200, 29}, 4, 4, 1), 0, 3, 8, 1);
    EXPECT_EQ(Changed(kAll), 0) << "a plot 29 pixels high";
    line.Draw(dc, Frame(RECT{0, 0, 200, 30}, 4, 4, 1), 0, 3, 8, 1);
    EXPECT_GT(Count(kAll, colors.GetColor(223)), 0) << "30 pixels high";
}

TEST_F(DrawKinds, NoValuesShowTheEmptyMark) {
    Bars(4);
    KindProbe empty(&obj, 1, {});
    const RECT plot{0, 0, 180, 100};
    empty.Draw(dc, Frame(plot, 4, 1, -1), 0, 3, 8, 1);
    // The dotted middle row across the plot, "0" beyond its right edge.
    const int mid = 50;
    EXPECT_GT(Width(mid, colors.GetColor(73)), 40);
    EXPECT_EQ(Changed(RECT{0, 0, 180, mid}), 0);
    EXPECT_EQ(Changed(RECT{0, mid + 1, 180, 100}), 0);
    EXPECT_GT(Count(RECT{182, mid - 10, kWidth, mid + 10}, colors.GetColor(21)), 0);
}

TEST_F(DrawKinds, ASingleValueIsASquareAndGapsDoNotBreakTheLine) {
    Bars(4);
    const COLORREF c = colors.GetColor(223);
    KindProbe one(&obj, 1, {{kGapD, 5, kGapD, kGapD}});
    one.SetRange(10, 0, {});
    one.Draw(dc, Frame(RECT{0, 0, 200, 100}, 4, 10, 0), 0, 3, 8, 2);
    EXPECT_EQ(Count(kAll, c), 25) << "a square of side 2 x 2 + 1";

    Clear();
    KindProbe gap(&obj, 1, {{5, kGapD, kGapD, 5}});
    gap.SetRange(10, 0, {});
    const TAChartFrame f = Frame(RECT{0, 0, 200, 100}, 4, 10, 0);
    gap.Draw(dc, f, 0, 3, 8, 1);
    for (int x = f.BarX(0); x < f.BarX(3); ++x) EXPECT_EQ(dc->GetPixel(x, f.ValueY(5)), c) << x;
}

TEST_F(DrawKinds, HistogramStandsOnTheZeroRow) {
    Bars(2);
    // Kind 13: lines 0 and 1 missing, the histogram of line 2 at +5 and -5.
    KindProbe hist(&obj, 13, {{kGapD, kGapD}, {kGapD, kGapD}, {5, -5}});
    hist.SetRange(10, -10, {});
    const RECT plot{0, 0, 200, 101};
    const TAChartFrame f = Frame(plot, 2, 10, -10);
    hist.Draw(dc, f, 0, 1, 20, 1);
    const int y0 = CTAIndicator::YOfValueLinear(0, 0, plot.top, 0, plot.bottom - 1, 10, -10);
    const int y5 = CTAIndicator::YOfValueLinear(5, 0, plot.top, 0, plot.bottom - 1, 10, -10);
    const int yn5 = CTAIndicator::YOfValueLinear(-5, 0, plot.top, 0, plot.bottom - 1, 10, -10);
    // The edges in the bar colour, the inside blended with the background.
    const auto up = Rows(f.BarX(0) - 10, colors.GetColor(265));
    EXPECT_EQ(up.first, y5);
    EXPECT_EQ(up.second, y0);
    const auto down = Rows(f.BarX(1) - 10, colors.GetColor(266));
    EXPECT_EQ(down.first, y0 + 1) << "one row below the zero row";
    EXPECT_EQ(down.second, yn5 + 1);
    EXPECT_NE(dc->GetPixel(f.BarX(0), (y5 + y0) / 2), colors.GetColor(265)) << "blended inside";
}

TEST_F(DrawKinds, SymmetricAndTwoColouredBars) {
    Bars(2);
    // Kind 15: bars of line 1 on a range a tenth beyond their largest size,
    // 28 above zero and 29 below.
    KindProbe sym(&obj, 15, {{kGapD, kGapD}, {4, -2}});
    sym.SetRange(4, -2, {{kGapD, kTARangeMin}, {4, -2}});
    const RECT plot{0, 0, 200, 101};
    const TAChartFrame f = Frame(plot, 2, 4, -2);
    sym.Draw(dc, f, 0, 1, 20, 1);
    const int y0 = CTAIndicator::YOfValueLinear(0, 0, 0, 0, 100, 4.4, -4.4);
    const int y4 = CTAIndicator::YOfValueLinear(4, 0, 0, 0, 100, 4.4, -4.4);
    const auto up = Rows(f.BarX(0) - 10, colors.GetColor(28));
    EXPECT_EQ(up.first, y4);
    EXPECT_EQ(up.second, y0);
    EXPECT_GT(Count(kAll, colors.GetColor(29)), 0);

    // Kind 16: line 0 up in 265, line 1 turned down in 266, line 2 in 264.
    Clear();
    KindProbe two(&obj, 16, {{6, 6}, {3, 3}, {3, 3}});
    two.SetRange(10, -10, {});
    two.Draw(dc, Frame(plot, 2, 10, -10), 0, 1, 20, 1);
    const int z = CTAIndicator::YOfValueLinear(0, 0, 0, 0, 100, 10, -10);
    const auto buy = Rows(f.BarX(0) - 10, colors.GetColor(265));
    EXPECT_EQ(buy.second, z);
    // Below zero one row lower, the scale reaching above zero.
    const auto sell = Rows(f.BarX(0) - 10, colors.GetColor(266));
    EXPECT_EQ(sell.first, z + 1);
    EXPECT_EQ(sell.second, CTAIndicator::YOfValueLinear(-3, 0, 0, 0, 100, 10, -10) + 1);
    EXPECT_GT(Count(kAll, colors.GetColor(264)), 0);
}

TEST_F(DrawKinds, StackedAndClippedBarsReachTheLowestRow) {
    Bars(1);
    const RECT plot{0, 0, 200, 101};
    // Kind 19: 5 + 3 + 2 stacked from the bottom of 10..0; the lowest row
    // painted is the plot's bottom - 1.
    KindProbe stack(&obj, 19, {{5}, {3}, {2}});
    stack.SetRange(10, 0, {});
    const TAChartFrame f = Frame(plot, 1, 10, 0);
    stack.Draw(dc, f, 0, 0, 20, 1);
    const auto first = Rows(f.BarX(0) - 10, colors.GetColor(223));
    EXPECT_EQ(first.second, 100);
    EXPECT_EQ(first.first, f.ValueY(5));
    EXPECT_EQ(Rows(f.BarX(0) - 10, colors.GetColor(225)).first, f.ValueY(10));

    // Kind 21: line 0 up from zero, line 1 (10) turned down to the bottom
    // of 10..-10.
    Clear();
    KindProbe clipped(&obj, 21, {{6}, {10}});
    clipped.SetRange(10, -10, {});
    clipped.Draw(dc, Frame(plot, 1, 10, -10), 0, 0, 20, 1);
    const auto down = Rows(f.BarX(0) - 10, colors.GetColor(266));
    EXPECT_EQ(down.first, 50);
    EXPECT_EQ(down.second, 100);
    EXPECT_EQ(Rows(f.BarX(0) - 10, colors.GetColor(265)).second, 50);
}

TEST_F(DrawKinds, ASinglePointOnWholeBounds) {
    Bars(4);
    // A single value on 10.6..0.4: its row on 10..0, the square of a pen of
    // 2 centred there.
    KindProbe one(&obj, 1, {{kGapD, 5, kGapD, kGapD}});
    one.SetRange(10.6, 0.4, {});
    const TAChartFrame g = Frame(RECT{0, 0, 200, 100}, 4, 10.6, 0.4);
    one.Draw(dc, g, 0, 3, 8, 2);
    const int y = static_cast<int>(std::lround(5.0 * 99 / 10));
    const auto rows = Rows(g.BarX(1), colors.GetColor(223));
    EXPECT_EQ(rows.first, y - 2);
    EXPECT_EQ(rows.second, y + 3);
}

TEST_F(DrawKinds, CandleWicksByBodyWidth) {
    Bars(2);
    // Falling candles (line 0 the close 2, line 1 the open 8, high 9, low
    // 1): filled in 285.
    const COLORREF flat = colors.GetColor(285);
    struct Case {
        int width, wick;
    } cases[] = {{12, 3}, {10, 1}};
    for (const Case& c : cases) {
        Clear();
        KindProbe candle(&obj, 20, {{2, 2}, {8, 8}, {9, 9}, {1, 1}});
        candle.SetRange(10, 0, {});
        const TAChartFrame f = Frame(RECT{0, 0, 200, 101}, 2, 10, 0);
        candle.Draw(dc, f, 0, 1, c.width, 1);
        // Above the body (between high 9 and close 8) only the wick shows.
        const int y = (f.ValueY(9) + f.ValueY(8)) / 2;
        EXPECT_EQ(Width(y, flat), 2 * c.wick) << c.width;
        EXPECT_EQ(Width((f.ValueY(8) + f.ValueY(2)) / 2, flat), 2 * c.width) << c.width;
    }
    // A rising candle (close 8 above open 2) is hollow in 265: its inside
    // blended with the background.
    Clear();
    KindProbe fall(&obj, 20, {{8}, {2}, {9}, {1}});
    Bars(1);
    fall.SetRange(10, 0, {});
    const TAChartFrame f = Frame(RECT{0, 0, 200, 101}, 1, 10, 0);
    fall.Draw(dc, f, 0, 0, 12, 1);
    const COLORREF down = colors.GetColor(265);
    const int mid = (f.ValueY(8) + f.ValueY(2)) / 2;
    EXPECT_EQ(dc->GetPixel(f.BarX(0) - 6, mid), down);
    EXPECT_NE(dc->GetPixel(f.BarX(0) - 4, mid), down);
}

TEST_F(DrawKinds, CandlesStandOnTheDisplayRangeLinearly) {
    Bars(1);
    // A logarithmic frame of another range: the candle keeps to the
    // indicator's display range on a linear scale.
    KindProbe candle(&obj, 20, {{2}, {8}, {9}, {1}});
    candle.SetRange(10, 0, {});
    TAChartFrame f = Frame(RECT{0, 0, 200, 101}, 1, 50, 5);
    f.logScale = true;
    candle.Draw(dc, f, 0, 0, 12, 1);
    const TAChartFrame linear = Frame(RECT{0, 0, 200, 101}, 1, 10, 0);
    const auto rows = Rows(f.BarX(0), colors.GetColor(285));
    EXPECT_EQ(rows.first, linear.ValueY(9));
    EXPECT_EQ(rows.second, linear.ValueY(1) + 1);
}

TEST_F(DrawKinds, CandleRowsLinearAndLogarithmic) {
    struct Case {
        double v, max, min;
        bool log;
        int row;
    } cases[] = {
        {10, 10, 0, false, 0},   {0, 10, 0, false, 100},  {5, 10, 0, false, 50},
        // ln 100 = 2 ln 10: the middle row of 100..1 (ln 1 = 0).
        {10, 100, 1, true, 50},  {1, 100, 1, true, 100},
        // A value below 1 has a negative logarithm, taken as 0: the bottom.
        {0.5, 100, 1, true, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KindProbe::CandleRow(c.v, 0, 100, c.max, c.min, c.log), c.row) << c.v << " " << c.log;
}

TEST_F(DrawKinds, EveryKindPaintsItsArea) {
    // Each kind in a cell of its own over 30 bars of waves; with
    // SORVIK_PICS_DIR set the cells are saved as drawkinds.bmp.
    constexpr int n = 30;
    Bars(n);
    std::vector<double> a(n), b(n), c(n), d(n);
    for (int i = 0; i < n; ++i) {
        a[static_cast<size_t>(i)] = 50 + 30 * std::sin(i / 4.0);
        b[static_cast<size_t>(i)] = 50 + 30 * std::cos(i / 5.0);
        c[static_cast<size_t>(i)] = a[static_cast<size_t>(i)] - b[static_cast<size_t>(i)];
        d[static_cast<size_t>(i)] = std::fabs(c[static_cast<size_t>(i)]) + 5;
    }
    std::vector<double> open(n), close(n), high(n), low(n);
    for (int i = 0; i < n; ++i) {
        close[static_cast<size_t>(i)] = a[static_cast<size_t>(i)];
        open[static_cast<size_t>(i)] = a[static_cast<size_t>(i)] + (i % 3 == 0 ? -6 : 6);
        high[static_cast<size_t>(i)] = std::max(open[static_cast<size_t>(i)], close[static_cast<size_t>(i)]) + 4;
        low[static_cast<size_t>(i)] = std::min(open[static_cast<size_t>(i)], close[static_cast<size_t>(i)]) - 4;
    }
    struct Cell {
        int kind;
        std::vector<std::vector<double>> lines;
        double max, min;
    };
    const Cell cells[] = {
        {6, {a, b, d}, 100, 0},        {7, {a, d}, 100, 0},         {8, {a, b, d}, 100, 0},
        {12, {c, c}, 60, -60},         {13, {a, b, c}, 100, -60},   {14, {a, b, c}, 100, 0},
        {15, {a, c}, 100, 0},          {16, {d, d, c}, 100, -100},  {20, {close, open, high, low}, 100, 0},
    };
    CMemDC big;
    CDC* pic = big.GetDC(600, 360);
    ASSERT_NE(pic, nullptr);
    pic->FillSolidRect(0, 0, 600, 360, colors.GetColor(0));
    for (size_t k = 0; k < std::size(cells); ++k) {
        const Cell& cell = cells[k];
        const RECT plot{static_cast<LONG>(k % 3 * 200 + 4), static_cast<LONG>(k / 3 * 120 + 4),
                        static_cast<LONG>(k % 3 * 200 + 196), static_cast<LONG>(k / 3 * 120 + 116)};
        KindProbe probe(&obj, cell.kind, cell.lines);
        std::vector<std::pair<double, double>> ranges;
        for (const auto& line : cell.lines) {
            double hi = line[0], lo = line[0];
            for (double v : line) hi = std::max(hi, v), lo = std::min(lo, v);
            ranges.emplace_back(hi, lo);
        }
        probe.SetRange(cell.max, cell.min, ranges);
        TAChartFrame f = Frame(plot, n, cell.max, cell.min);
        pic->FillSolidRect(&plot, colors.GetColor(0));
        probe.Draw(pic, f, 0, n - 1, 4, 1);
        int painted = 0;
        for (int x = plot.left; x < plot.right; x += 2)
            for (int y = plot.top; y < plot.bottom; y += 2) painted += pic->GetPixel(x, y) != colors.GetColor(0) ? 1 : 0;
        EXPECT_GT(painted, 50) << "kind " << cell.kind;
    }
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        CDC out;
        out.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(600, 360, 1, 32, nullptr);
        CBitmap* prev = out.SelectObject(&bmp);
        out.BitBlt(0, 0, 600, 360, pic, 0, 0, SRCCOPY);
        out.SelectObject(prev);
        EXPECT_TRUE(SaveDIB((std::string(dir) + "/drawkinds.bmp").c_str(), &bmp));
    }
}

} // namespace
