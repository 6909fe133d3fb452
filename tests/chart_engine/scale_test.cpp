// The value axis of a sub chart: the range padded and rounded to whole label
// steps, the label values, texts and rows, over a table of ranges worked out
// by hand (the label walk below zero included), and the rows of values.
#include "chart/taindicator.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// An indicator with the given values, draw kind and title lines.
class ScaleProbe : public CTAIndicator {
public:
    ScaleProbe(int id, int kind, const std::vector<std::vector<double>>& lines, bool belowZero = false)
        : CTAIndicator(Param(id), nullptr), m_kind(kind), m_lines(static_cast<int>(lines.size())),
          m_belowZero(belowZero) {
        const size_t n = lines.empty() ? 0 : lines[0].size();
        std::vector<TAKData> bars(n);
        for (size_t i = 0; i < n; ++i) bars[i].date = 20240601 + static_cast<int>(i);
        m_values.Realign(bars.data(), 0, n);
        for (size_t k = 0; k < lines.size(); ++k)
            for (size_t i = 0; i < n; ++i) m_values.SetValue(i, static_cast<unsigned>(k), lines[k][i]);
        SetBarCount(static_cast<int>(n));
    }
    int GetDrawKind() const override { return m_kind; }
    int GetTitleLineCount() const override { return m_lines; }
    int AllowsScaleBelowZero(CStockAttr*) const override { return m_belowZero ? 1 : 0; }

private:
    static TAIndicatorParam Param(int id) {
        TAIndicatorParam p;
        p.id = id;
        return p;
    }
    int m_kind;
    int m_lines;
    bool m_belowZero;
};

std::vector<std::string> Texts(const CTAIndicator& ind) {
    std::vector<std::string> out;
    for (const CString& t : ind.GetScaleTexts()) out.emplace_back(t.GetString());
    return out;
}

struct LabelCase {
    const char* what;
    int id, kind;
    bool belowZero;
    double dataMax, dataMin;
    int top, bottom, labelHeight;
    bool extendBelow;
    double max, min, step;                 // the scale that results
    std::vector<std::string> texts;        // its labels, top down
};

// Every range below was worked through the steps by hand: padding, the
// step rounded to 1, 2 or 5 x 10^k, the bounds on whole steps, the walk.
const LabelCase kLabelCases[] = {
    // 3.2 .. 7.9 padded to 2.73 .. 8.417; step 1.42 -> 2; 2 .. 10.
    {"a general range", 1023, 1, false, 7.9, 3.2, 0, 101, 20, false, 10, 2, 2, {"8", "6", "4"}},
    // -37 .. -5: the top padded by a hundredth to -4.68; step 8.08 -> 10;
    // the bottom one step lower, on a whole step: -40 .. 0.
    {"a negative range", 1023, 1, false, -5, -37, 0, 101, 20, false, 0, -40, 10, {"-10", "-20", "-30"}},
    // 10^12 .. 5 x 10^12: step 1.02 x 10^12 -> 2 x 10^12; 0 .. 6 x 10^12;
    // the walk stops at 0; millions shown with M.
    {"a huge range", 1023, 1, false, 5e12, 1e12, 0, 101, 20, false, 6e12, 0, 2e12, {"4000000M", "2000000M"}},
    // Room for three labels only: step 2.84 -> 5, 0 .. 10, one label in the
    // middle.
    {"a low chart", 1023, 1, false, 7.9, 3.2, 0, 62, 20, false, 10, 0, 5, {"5"}},
    // Symmetric about zero (MACD): -30 .. 50 -> -100 .. 100 in steps of 50.
    {"symmetric", 1004, 14, true, 50, -30, 0, 101, 20, true, 100, -100, 50, {"50", "0", "-50"}},
    // 1 .. 9 with the walk below zero on a scale that stays above it:
    // 0 .. 10 in steps of 5; the label below zero is dropped and the walk
    // ends with the labels found.
    {"extended below, stays above zero", 1005, 15, false, 9, 1, 0, 101, 20, true, 10, 0, 5, {"5", "0"}},
    // -3 .. 9 with four labels, below zero allowed: -5 .. 10 in steps of 5.
    {"extended below zero", 1005, 15, true, 9, -3, 0, 81, 20, true, 10, -5, 5, {"5", "0"}},
};

class LabelWalk : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelWalk, GivesTheHandWorkedScale) {
    const LabelCase& c = GetParam();
    ScaleProbe ind(c.id, c.kind, {{c.dataMin, c.dataMax}}, c.belowZero);
    double max = c.dataMax, min = c.dataMin, step = 0;
    ind.CalcScaleLabels(nullptr, &max, &min, &step, 0, c.top, 200, c.bottom, c.labelHeight, 0, 8, c.extendBelow);
    EXPECT_NEAR(max, c.max, std::fabs(c.max) * 1e-9 + 1e-9);
    EXPECT_NEAR(min, c.min, std::fabs(c.min) * 1e-9 + 1e-9);
    EXPECT_NEAR(step, c.step, std::fabs(c.step) * 1e-9);
    EXPECT_EQ(Texts(ind), c.texts);
    // Rows: inside the area, top down as the values fall.
    const auto& ys = ind.GetScaleYs();
    ASSERT_EQ(ys.size(), c.texts.size());
    for (size_t i = 0; i < ys.size(); ++i) {
        EXPECT_GE(ys[i], c.top);
        EXPECT_LE(ys[i], c.bottom);
        if (i > 0) {
            EXPECT_GT(ys[i], ys[i - 1]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, LabelWalk, ::testing::ValuesIn(kLabelCases));

TEST(ValueScale, RowsOfTheGeneralCase) {
    // 8, 6 and 4 on 10 .. 2 over rows 0 .. 101: 101 x (10 - v) / 8 + 0.5.
    ScaleProbe ind(1023, 1, {{3.2, 7.9}});
    double max = 7.9, min = 3.2, step = 0;
    ind.CalcScaleLabels(nullptr, &max, &min, &step, 0, 0, 200, 101, 20, 0, 8, FALSE);
    EXPECT_EQ(ind.GetScaleYs(), (std::vector<int>{25, 51, 76}));
}

// Ranges whose steps are not exact in binary: the walk ends, the labels lie
// strictly between the bounds, the bounds hold the data and the step is 1,
// 2 or 5 times a power of ten.
TEST(ValueScale, TinyAndOddRangesStayInsideTheirBounds) {
    const double ranges[][2] = {{1.0001, 1.0003}, {0.1, 0.3}, {-0.007, 0.004}, {123456.7, 123456.9}, {1e-7, 3e-7},
                                {99999999, 1e8}};
    for (const auto& r : ranges) {
        for (int bottom : {41, 81, 101, 301}) {
            ScaleProbe ind(1023, 1, {{r[0], r[1]}});
            double max = r[1], min = r[0], step = 0;
            ind.CalcScaleLabels(nullptr, &max, &min, &step, 0, 0, 200, bottom, 20, 0, 8, FALSE);
            SCOPED_TRACE(std::to_string(r[0]) + " .. " + std::to_string(r[1]) + " over " + std::to_string(bottom));
            ASSERT_GT(step, 0);
            const double noise = step * 1e-6;
            EXPECT_GE(max + noise, r[1]);
            EXPECT_LE(min - noise, r[0]);
            if (ind.GetScaleTexts().size() > 1) {
                const double m = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
                EXPECT_TRUE(std::fabs(m - 1) < 1e-6 || std::fabs(m - 2) < 1e-6 || std::fabs(m - 5) < 1e-6) << step;
            }
            ASSERT_FALSE(ind.GetScaleTexts().empty());
            EXPECT_LE(ind.GetScaleTexts().size(), 5u);
            for (int y : ind.GetScaleYs()) {
                EXPECT_GT(y, 0);
                EXPECT_LT(y, bottom);
            }
        }
    }
}

TEST(ValueScale, FlatRangesAndNoHeight) {
    // All values 0: the scale becomes -1 .. 1 before padding, then -2 .. 2.
    {
        ScaleProbe ind(1023, 1, {{0, 0, 0}});
        double max = kTAMissing, min = kTARangeMin, step = 0;
        int count = -1;
        ind.CalcValueRange(nullptr, 0, 2, 0, 0, 200, 101, 20, 0, 8, &max, &min, &step, &count);
        EXPECT_DOUBLE_EQ(max, 2);
        EXPECT_DOUBLE_EQ(min, -2);
        EXPECT_DOUBLE_EQ(step, 1);
        EXPECT_EQ(Texts(ind), (std::vector<std::string>{"1", "0", "-1"}));
        EXPECT_EQ(count, 3);
    }
    // A flat range of 5: no labels, the range kept, every value on the
    // middle row.
    {
        ScaleProbe ind(1023, 1, {{5, 5, 5}});
        double max = kTAMissing, min = kTARangeMin, step = 0;
        int count = -1;
        ind.CalcValueRange(nullptr, 0, 2, 0, 0, 200, 100, 20, 0, 8, &max, &min, &step, &count);
        EXPECT_EQ(count, 0);
        EXPECT_DOUBLE_EQ(max, 5);
        EXPECT_DOUBLE_EQ(min, 5);
        EXPECT_EQ(ind.YOfValue(0, 0, 200, 100, 5), 50);
        EXPECT_EQ(ind.YOfValue(0, 0, 200, 100, 7), 50);
    }
    // Draw kind 15 takes a flat positive range from zero.
    {
        ScaleProbe ind(1005, 15, {{5, 5, 5}});
        double max = kTAMissing, min = kTARangeMin, step = 0;
        ind.CalcValueRange(nullptr, 0, 2, 0, 0, 200, 0, 20, 0, 8, &max, &min, &step, nullptr);
        EXPECT_DOUBLE_EQ(max, 5);
        EXPECT_DOUBLE_EQ(min, 0);
    }
    // An area of no height: no labels, the range as the data has it.
    {
        ScaleProbe ind(1023, 1, {{3.2, 7.9}});
        double max = kTAMissing, min = kTARangeMin, step = 0;
        int count = -1;
        ind.CalcValueRange(nullptr, 0, 1, 0, 40, 200, 40, 20, 0, 8, &max, &min, &step, &count);
        EXPECT_EQ(count, 0);
        EXPECT_DOUBLE_EQ(max, 7.9);
        EXPECT_DOUBLE_EQ(min, 3.2);
        EXPECT_EQ(ind.YOfValue(0, 40, 200, 40, 5), 40);
    }
    // No bars: the default scale, the label count left alone.
    {
        ScaleProbe ind(1023, 1, {{3.2, 7.9}});
        double max = 0, min = 0, step = 0;
        int count = 7;
        ind.CalcValueRange(nullptr, -1, -1, 0, 0, 200, 101, 20, 0, 8, &max, &min, &step, &count);
        EXPECT_DOUBLE_EQ(max, 1);
        EXPECT_DOUBLE_EQ(min, -1);
        EXPECT_DOUBLE_EQ(ind.GetScaleStep(), 0.02);
        EXPECT_EQ(count, 7);
    }
}

TEST(ValueScale, FixedRowsByHeight) {
    // RSI: 100 .. 0; a tall chart has the row 0, 20, 50, 80, 100, a lower
    // one 0, 50, 100, the lowest 50; the bounds carry no label. Williams %R:
    // 0 .. -100.
    struct Case {
        int id, bottom;
        double max, min;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {1001, 101, 100, 0, {"20", "50", "80"}},
        {1001, 32, 100, 0, {"50"}},
        {1001, 21, 100, 0, {"50"}},
        {1012, 101, 0, -100, {"-80", "-50", "-20"}},
        {1012, 21, 0, -100, {"-50"}},
    };
    for (const Case& c : cases) {
        ScaleProbe ind(c.id, 2, {{10, 90}, {20, 80}});
        double max = kTAMissing, min = kTARangeMin, step = 0;
        ind.CalcValueRange(nullptr, 0, 1, 0, 0, 200, c.bottom, 10, 0, 8, &max, &min, &step, nullptr);
        EXPECT_DOUBLE_EQ(max, c.max) << c.id;
        EXPECT_DOUBLE_EQ(min, c.min) << c.id;
        EXPECT_DOUBLE_EQ(step, 25) << c.id;
        EXPECT_EQ(Texts(ind), c.texts) << c.id << " over " << c.bottom;
    }
}

TEST(ValueScale, RowsAndValuesMapBothWays) {
    // Linear: the top value on the top row, the bottom on the bottom row.
    EXPECT_EQ(CTAIndicator::YOfValueLinear(10, 0, 20, 100, 120, 10, 0), 20);
    EXPECT_EQ(CTAIndicator::YOfValueLinear(0, 0, 20, 100, 120, 10, 0), 120);
    EXPECT_EQ(CTAIndicator::YOfValueLinear(5, 0, 20, 100, 120, 10, 0), 70);
    EXPECT_DOUBLE_EQ(CTAIndicator::ValueOfYLinear(0, 20, 100, 120, 70, 10, 0), 5);
    // Flat or no height: the middle row, the range's middle.
    EXPECT_EQ(CTAIndicator::YOfValueLinear(3, 0, 20, 100, 120, 5, 5), 70);
    EXPECT_EQ(CTAIndicator::YOfValueLinear(3, 0, 20, 100, 20, 10, 0), 20);
    EXPECT_DOUBLE_EQ(CTAIndicator::ValueOfYLinear(0, 20, 100, 20, 20, 10, 0), 5);
    // Logarithmic 0.25 .. 4: 1 in the middle, 4 on top, 0.25 at the bottom.
    const double lnMax = std::log(4.0), lnMin = std::log(0.25);
    EXPECT_NEAR(CTAIndicator::YOfValueLog(1.0, 0, 0, 100, 100, lnMax, lnMin), 50, 1);
    EXPECT_EQ(CTAIndicator::YOfValueLog(4.0, 0, 0, 100, 100, lnMax, lnMin), 0);
    EXPECT_EQ(CTAIndicator::YOfValueLog(0.25, 0, 0, 100, 100, lnMax, lnMin), 100);
    // The read-out answers only for the scale as it stands.
    ScaleProbe ind(1023, 1, {{3.2, 7.9}});
    double max = 7.9, min = 3.2, step = 0;
    int count = 0;
    ind.CalcValueRange(nullptr, 0, 1, 0, 0, 200, 101, 20, 0, 8, &max, &min, &step, &count);
    EXPECT_DOUBLE_EQ(ind.ValueAtY(0, 0, 200, 100, 50, max, min), 6);
    EXPECT_DOUBLE_EQ(ind.ValueAtY(0, 0, 200, 100, 50, max + 1, min), 0);
}

TEST(ValueScale, BarColumnsAndTheTruncatedAndClippedRows) {
    // Bars 10..19 across 200 pixels: 20 each, centred.
    EXPECT_EQ(CTAIndicator::XOfBar(0, 0, 200, 100, 10, 10, 19), 10);
    EXPECT_EQ(CTAIndicator::XOfBar(0, 0, 200, 100, 19, 10, 19), 190);
    EXPECT_EQ(CTAIndicator::XOfBar(5, 0, 208, 100, 12, 10, 19), 55) << "whole pixels per bar";
    EXPECT_EQ(CTAIndicator::XOfBar(0, 0, 200, 100, 3, -1, 19), 0);
    EXPECT_EQ(CTAIndicator::XOfBar(0, 0, 200, 100, 3, 5, 4), 0);
    // 10..0 over rows 20..120: truncated against rounded, the top exact.
    EXPECT_EQ(CTAIndicator::YOfIntValue(6.66, 0, 20, 100, 120, 10, 0), 53);
    EXPECT_EQ(CTAIndicator::YOfValueClipped(6.66, 0, 20, 100, 120, 10, 0), 53);
    EXPECT_EQ(CTAIndicator::YOfIntValue(6.64, 0, 20, 100, 120, 10, 0), 53);
    EXPECT_EQ(CTAIndicator::YOfValueClipped(6.64, 0, 20, 100, 120, 10, 0), 54);
    EXPECT_EQ(CTAIndicator::YOfValueClipped(10, 0, 20, 100, 120, 10, 0), 20);
    EXPECT_EQ(CTAIndicator::YOfIntValue(0, 0, 20, 100, 120, 10, 0), 120);
}

TEST(ValueScale, ChangedLabelsAreNoticed) {
    ScaleProbe ind(1023, 1, {{3.2, 7.9}});
    double max = kTAMissing, min = kTARangeMin, step = 0;
    ind.CalcValueRange(nullptr, 0, 1, 0, 0, 200, 101, 20, 0, 8, &max, &min, &step, nullptr);
    EXPECT_EQ(ind.IsScaleChanged(), 1) << "never drawn";
    // Drawn in the label font given, the device's own font back afterwards.
    win32ui::EnsureTestApplication();
    CMemDC mem;
    CDC* dc = mem.GetDC(60, 110);
    ASSERT_NE(dc, nullptr);
    CFont label;
    label.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Noto Sans CJK TC");
    CFont* before = dc->GetCurrentFont();
    ind.DrawScaleLabels(dc, 0, 60, &label);
    EXPECT_EQ(dc->GetCurrentFont(), before);
    EXPECT_EQ(ind.IsScaleChanged(), 0) << "the labels as drawn";
}

} // namespace
