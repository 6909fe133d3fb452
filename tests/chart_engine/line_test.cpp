// The close line of the two-symbol chart on a shared time axis: segments
// between adjacent slots, gaps, the newest period of a weekly chart, a
// single dot; its own price scale and time axis. With SORVIK_PICS_DIR set
// the two lines with their scale and axis are written to chart_line.bmp.
#include "chart/taobj.h"
#include "common/paint/colorset.h"
#include "qvsavebmp/qvsavebmp.h"
#include "qvstock/stockkey.h"
#include "resources/ui.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

QVHistData Bar(int date, int close) {
    QVHistData b{};
    b.tradeDate = b.date = date;
    b.open = b.high = b.low = b.close = close;
    b.volume = 1;
    return b;
}

class CloseLine : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
        ASSERT_TRUE(colors.SelectPreset(0));
        obj.SetColorSet(&colors);
        for (int d = 1; d <= 10; ++d) axis.emplace_back(20240600 + d, 0);
    }
    // Draws bars on the ten-slot axis into 200 x 100; answers the line
    // colour's pixel count in the columns between two slots' x.
    int Draw(const std::vector<QVHistData>& bars, int freq, int fromSlot, int toSlot) {
        obj.SetFrequency(freq);
        const int n = static_cast<int>(bars.size());
        obj.AddSeries(nullptr, 0, nullptr, bars.data(), n, 0, n, n, 0, 0, 0);
        obj.SetChartMax(0, 2000);
        obj.SetChartMin(0, 1000);
        CMemDC mem;
        CDC* dc = mem.GetDC(200, 100);
        dc->FillSolidRect(0, 0, 200, 100, colors.GetColor(20));
        // A weekly chart's axis holds one entry a week (a bar takes the
        // slot of its week).
        std::vector<std::pair<int, int>> weeks;
        for (int d : {20240105, 20240112, 20240119, 20240126, 20240202, 20240209, 20240216, 20240223, 20240301, 20240308})
            weeks.emplace_back(d, 0);
        obj.DrawCloseLine(dc, nullptr, freq == 9 ? weeks : axis, RECT{0, 0, 200, 100}, 0, 0, 9, FALSE, FALSE, -1, -1);
        const COLORREF c = colors.GetColor(224);
        const int w = 198 / 10;   // whole pixels between slot centres
        const int x0 = 1 + static_cast<int>(fromSlot * w + w / 2.0) + 1, x1 = 1 + static_cast<int>(toSlot * w + w / 2.0) - 1;
        int hits = 0;
        for (int x = x0; x <= x1; ++x)
            for (int y = 0; y < 100; ++y) hits += dc->GetPixel(x, y) == c;
        return hits;
    }

    CColorSet colors;
    CTAObj obj;
    std::vector<std::pair<int, int>> axis;
};

TEST_F(CloseLine, SegmentsJoinAdjacentSlotsOnly) {
    struct Case {
        const char* what;
        std::vector<QVHistData> bars;
        int freq, from, to;
        bool drawn;
    };
    const Case cases[] = {
        {"adjacent slots", {Bar(20240602, 1200), Bar(20240603, 1800)}, 8, 1, 2, true},
        {"a gap on a day chart", {Bar(20240602, 1200), Bar(20240604, 1800)}, 8, 1, 3, false},
        {"the newest week after a gap", {Bar(20240111, 1200), Bar(20240125, 1800)}, 9, 1, 2, true},
        {"a gap before the newest week", {Bar(20240111, 1200), Bar(20240125, 1800), Bar(20240201, 1500)}, 9, 1, 3, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Draw(c.bars, c.freq, c.from, c.to) > 0, c.drawn) << c.what;
}

TEST_F(CloseLine, OneSlotIsADot) {
    // Two bars of one date fall on one slot: a dot at least 4 pixels wide.
    const std::vector<QVHistData> bars = {Bar(20240605, 1500), Bar(20240605, 1500)};
    obj.AddSeries(nullptr, 0, nullptr, bars.data(), 2, 0, 2, 2, 0, 0, 0);
    obj.SetChartMax(0, 2000);
    obj.SetChartMin(0, 1000);
    CMemDC mem;
    CDC* dc = mem.GetDC(200, 100);
    dc->FillSolidRect(0, 0, 200, 100, colors.GetColor(20));
    obj.DrawCloseLine(dc, nullptr, axis, RECT{0, 0, 200, 100}, 0, 0, 9, FALSE, FALSE, -1, -1);
    int count = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 100; ++y) count += dc->GetPixel(x, y) == colors.GetColor(224);
    EXPECT_GE(count, 16);
    EXPECT_LE(count, 36);
}

TEST(CloseLineAxis, FindsTheSlotOfADateAndTime) {
    const std::vector<std::pair<int, int>> axis = {{20240603, 0}, {20240604, 0}, {20240605, 0}};
    EXPECT_EQ(CTAObj::FindBarByDateTime(axis, 20240604, 0, 0, 2), 1);
    EXPECT_EQ(CTAObj::FindBarByDateTime(axis, 20240604, 0, 2, 2), -1);
    EXPECT_EQ(CTAObj::FindBarByDateTime(axis, 20240606, 0, 0, 9), -1);
    CTAObj a, b;
    a.SetPeerBarCount(&b);
    EXPECT_EQ(a.GetPeerBarCount(), 0);
}

// The scale's label rows over a table of ranges: inside the plot, top to
// bottom in falling value, the ends of the range on the plot's edges; a flat
// range one label on the middle row; no range or no height no label.
TEST_F(CloseLine, ScaleRowsFollowTheRange) {
    struct Case {
        const char* what;
        double max, min;
        RECT plot;
        int labels;   // -1: at least two
        int middle;   // the one label's row, when there is one
    };
    const Case cases[] = {
        {"a range of 1000", 2000, 1000, RECT{0, 0, 160, 200}, -1, 0},
        {"a narrow range", 1003, 1000, RECT{0, 10, 160, 110}, -1, 0},
        {"a flat range", 1500, 1500, RECT{0, 0, 160, 101}, 1, 50},
        {"a plot of no height", 2000, 1000, RECT{0, 50, 160, 50}, 0, 0},
        {"no range yet", -100000000.0, 100000000.0, RECT{0, 0, 160, 200}, 0, 0},
    };
    const std::vector<QVHistData> bars = {Bar(20240603, 1200), Bar(20240604, 1800)};
    obj.AddSeries(nullptr, 0, nullptr, bars.data(), 2, 0, 2, 2, 0, 0, 0);
    CMemDC mem;
    CDC* dc = mem.GetDC(240, 220);
    for (const Case& c : cases) {
        obj.SetChartMax(0, c.max);
        obj.SetChartMin(0, c.min);
        obj.DrawLineChartScale(dc, nullptr, c.plot, RECT{c.plot.right, c.plot.top, 240, c.plot.bottom}, TRUE);
        std::vector<int> ys;
        obj.GetLineChartMarkYs(&ys);
        if (c.labels >= 0) EXPECT_EQ(static_cast<int>(ys.size()), c.labels) << c.what;
        else EXPECT_GE(ys.size(), 2u) << c.what;
        if (c.labels == 1) {
            EXPECT_EQ(ys[0], c.middle) << c.what;
        }
        for (size_t i = 0; i < ys.size(); ++i) {
            EXPECT_GE(ys[i], c.plot.top) << c.what;
            EXPECT_LT(ys[i], c.plot.bottom) << c.what;
            if (i > 0) {
                EXPECT_GT(ys[i], ys[i - 1]) << c.what << ": labels run down the scale";
            }
        }
        const auto& labels = obj.GetPriceLabels();
        for (const auto& l : labels) {
            EXPECT_LE(l.first, c.max) << c.what;
            EXPECT_GE(l.first, c.min) << c.what;
        }
    }
}

// The time axis of the shared slots: a label per month on a day chart, each
// at its slot's column inside the plot, its text under the area.
TEST_F(CloseLine, TimeAxisLabelsMonthsAtTheirSlots) {
    std::vector<std::pair<int, int>> days;
    for (int m = 1; m <= 3; ++m)
        for (int d = 1; d <= 28; d += 3) days.emplace_back(20240000 + m * 100 + d, 0);
    obj.SetFrequency(8);
    const RECT area{0, 0, 600, 100};
    CMemDC mem;
    CDC* dc = mem.GetDC(600, 120);
    obj.CalcLineChartTimeAxis(dc, nullptr, days, area, 0, static_cast<int>(days.size()) - 1, 0);
    const auto& labels = obj.GetTimeLabels();
    ASSERT_EQ(labels.size(), 3u) << "the first day in full, then February and March";
    EXPECT_EQ(labels[0].bar, 0);
    EXPECT_EQ(labels[1].text, "02");
    EXPECT_EQ(labels[2].bar, 20);
    ASSERT_EQ(obj.GetLineChartGridX().size(), 3u);
    const RECT plot = CTAObj::LineChartPlot(area, 0);
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(obj.GetLineChartGridX()[i], CTAObj::LineChartX(plot, labels[i].bar, 0, static_cast<int>(days.size()) - 1));
        // The room a label reserves: its text and a digit, inside the plot.
        const RECT& r = obj.GetTimeLabelRects()[i];
        EXPECT_GE(r.left, plot.left);
        EXPECT_LE(r.right, plot.right);
        EXPECT_EQ(r.top, area.top);
        EXPECT_EQ(r.bottom, area.bottom);
    }
    // No slots or no width: no label.
    obj.CalcLineChartTimeAxis(dc, nullptr, days, RECT{0, 0, 1, 100}, 0, 5, 0);
    EXPECT_TRUE(obj.GetTimeLabels().empty());
    obj.CalcLineChartTimeAxis(dc, nullptr, {}, area, 0, 5, 0);
    EXPECT_TRUE(obj.GetLineChartGridX().empty());
}

// Two symbols on one axis with the scale, grid, time labels and the high and
// low labels, for a person to look at.
TEST_F(CloseLine, TwoLinesPicture) {
    std::vector<std::pair<int, int>> days;
    std::vector<QVHistData> a, b;
    for (int m = 1; m <= 4; ++m)
        for (int d = 1; d <= 28; ++d) {
            const int date = 20240000 + m * 100 + d;
            const int i = static_cast<int>(days.size());
            days.emplace_back(date, 0);
            a.push_back(Bar(date, 5000 + static_cast<int>(800 * std::sin(i * 0.08)) + i * 10));
            if (i % 9 != 4) b.push_back(Bar(date, 5200 + static_cast<int>(600 * std::cos(i * 0.11))));
        }
    const RECT area{4, 4, 560, 240}, scale{560, 4, 640, 240};
    CMemDC mem;
    CDC* dc = mem.GetDC(640, 270);
    dc->FillSolidRect(0, 0, 640, 270, colors.GetColor(20));
    CTAObj other;
    other.SetColorSet(&colors);
    obj.SetFrequency(8);
    other.SetFrequency(8);
    const int last = static_cast<int>(days.size()) - 1;
    obj.AddSeries(nullptr, 0, nullptr, a.data(), int(a.size()), 0, int(a.size()), int(a.size()), 0, 0, 0);
    other.AddSeries(nullptr, 0, nullptr, b.data(), int(b.size()), 0, int(b.size()), int(b.size()), 0, 0, 0);
    obj.SetPeerBarCount(&other);
    other.SetPeerBarCount(&obj);
    // One scale for both sides: the range of both.
    int top = 0, bottom = 1 << 30;
    for (const auto* side : {&a, &b})
        for (const QVHistData& bar : *side) {
            top = std::max(top, bar.close);
            bottom = std::min(bottom, bar.close);
        }
    for (CTAObj* o : {&obj, &other}) {
        o->SetChartMax(0, top);
        o->SetChartMin(0, bottom);
    }
    obj.DrawLineChartFrame(dc, area);
    obj.CalcLineChartTimeAxis(dc, nullptr, days, area, 0, last, 0);
    obj.DrawLineChartGrid(dc, area);
    obj.DrawLineChartTimeLabels(dc);
    obj.DrawLineChartScale(dc, nullptr, area, scale, TRUE);
    obj.DrawCloseLine(dc, nullptr, days, area, 0, 0, last, FALSE, FALSE, -1, -1);
    other.DrawCloseLine(dc, nullptr, days, area, 0, 0, last, TRUE, FALSE, -1, -1);
    int hi = 0, lo = 0;
    for (int i = 1; i < static_cast<int>(a.size()); ++i) {
        if (a[i].close > a[hi].close) hi = i;
        if (a[i].close < a[lo].close) lo = i;
    }
    EXPECT_TRUE(obj.DrawHighLowMarks(dc, nullptr, days, area, 0, 0, last, hi, lo, FALSE));
    CTAObj empty;
    EXPECT_FALSE(empty.DrawHighLowMarks(dc, nullptr, days, area, 0, 0, last, 0, 0, FALSE)) << "no records";
    int line = 0, second = 0;
    for (int x = area.left + 1; x < area.right - 1; ++x)
        for (int y = area.top + 1; y < area.bottom - 1; ++y) {
            line += dc->GetPixel(x, y) == colors.GetColor(224);
            second += dc->GetPixel(x, y) == colors.GetColor(223);
        }
    EXPECT_GT(line, 500);
    EXPECT_GT(second, 300);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        CDC out;
        out.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(640, 270, 1, 32, nullptr);
        CBitmap* prev = out.SelectObject(&bmp);
        out.BitBlt(0, 0, 640, 270, dc, 0, 0, SRCCOPY);
        out.SelectObject(prev);
        EXPECT_TRUE(SaveDIB((std::string(dir) + "/chart_line.bmp").c_str(), &bmp));
    }
}

// Labels at given rows (the second symbol's values beside the first one's
// scale): right-aligned in the scale, a label meeting the one before
// skipped, the first past the scale's bottom ending them; nothing without
// a key or with an inverted range.
TEST_F(CloseLine, ScaleMarksAtGivenRows) {
    struct Case {
        const char* what;
        std::vector<int> ys;
        double max, min;
        bool withKey;
        int drawn;
    };
    const Case cases[] = {
        {"three rows apart", {25, 50, 75}, 2000, 1000, true, 3},
        {"a row meeting the one before", {50, 52, 75}, 2000, 1000, true, 2},
        {"a row past the bottom ends them", {50, 100, 30}, 2000, 1000, true, 1},
        {"min above max", {25, 50}, 1000, 2000, true, 0},
        {"no key", {25, 50}, 2000, 1000, false, 0},
    };
    CTAStockKey key;
    const RECT chart{0, 0, 200, 101}, scale{200, 0, 260, 101};
    for (const Case& c : cases) {
        CMemDC mem;
        CDC* dc = mem.GetDC(260, 110);
        dc->FillSolidRect(0, 0, 260, 110, colors.GetColor(20));
        const int n = obj.DrawPriceScaleAtNoGrid(dc, c.withKey ? &key : nullptr, chart, scale, chart, c.max, c.min,
                                                 nullptr, colors.GetColor(223), &c.ys, FALSE, DT_LEFT);
        EXPECT_EQ(n, c.drawn) << c.what;
        // Right-aligned: the texts ("1752", "1504", ...) keep off the
        // scale's left part.
        int left = 0, right = 0;
        for (int y = 0; y < 110; ++y) {
            for (int x = 200; x < 215; ++x) left += dc->GetPixel(x, y) == colors.GetColor(223);
            for (int x = 230; x < 260; ++x) right += dc->GetPixel(x, y) == colors.GetColor(223);
        }
        EXPECT_EQ(left, 0) << c.what;
        EXPECT_EQ(right > 0, c.drawn > 0) << c.what;
    }
    // The value of a row, cut to whole units: row 25 of 0 .. 101 over
    // 1000 .. 2000 reads 1000 + 76 x 1000 / 101 = 1752.47.
    EXPECT_NEAR(CTAObj::ValueOfY(0, 101, 25, 2000, 1000, false), 1752.475, 0.001);
    struct Text {
        int value, decimals;
        const char* text;
    };
    for (const Text& t : {Text{12345, 0, "12345"}, Text{12345, 2, "12345.00"}, Text{-7, 0, "-7"}}) {
        CString out;
        CTAObj::FormatScaleValue(nullptr, &out, t.value, t.decimals);
        EXPECT_EQ(std::string(out.GetString()), t.text);
    }
}

// The second symbol on a scale of its own: its values written beside the
// first symbol's scale at the first symbol's rows, with the grid; a picture
// (chart_line_marks.bmp) with SORVIK_PICS_DIR set.
TEST_F(CloseLine, SecondScaleMarksPicture) {
    std::vector<std::pair<int, int>> days;
    std::vector<QVHistData> a, b;
    for (int m = 1; m <= 4; ++m)
        for (int d = 1; d <= 28; ++d) {
            const int date = 20240000 + m * 100 + d;
            const int i = static_cast<int>(days.size());
            days.emplace_back(date, 0);
            a.push_back(Bar(date, 5000 + static_cast<int>(800 * std::sin(i * 0.08)) + i * 10));
            b.push_back(Bar(date, 31000 + static_cast<int>(2500 * std::cos(i * 0.11))));
        }
    const RECT area{4, 4, 560, 240}, scale{560, 4, 630, 240}, second{630, 4, 700, 240};
    CMemDC mem;
    CDC* dc = mem.GetDC(700, 270);
    dc->FillSolidRect(0, 0, 700, 270, colors.GetColor(20));
    CTAObj other;
    other.SetColorSet(&colors);
    obj.SetFrequency(8);
    other.SetFrequency(8);
    const int last = static_cast<int>(days.size()) - 1;
    obj.AddSeries(nullptr, 0, nullptr, a.data(), int(a.size()), 0, int(a.size()), int(a.size()), 0, 0, 0);
    other.AddSeries(nullptr, 0, nullptr, b.data(), int(b.size()), 0, int(b.size()), int(b.size()), 0, 0, 0);
    const auto range = [](const std::vector<QVHistData>& bars, CTAObj& o) {
        int top = 0, bottom = 1 << 30;
        for (const QVHistData& bar : bars) {
            top = std::max(top, bar.close);
            bottom = std::min(bottom, bar.close);
        }
        o.SetChartMax(0, top);
        o.SetChartMin(0, bottom);
    };
    range(a, obj);
    range(b, other);
    obj.DrawLineChartFrame(dc, area);
    obj.CalcLineChartTimeAxis(dc, nullptr, days, area, 0, last, 0);
    obj.DrawLineChartGrid(dc, area);
    obj.DrawLineChartTimeLabels(dc);
    obj.DrawLineChartScale(dc, nullptr, area, scale, TRUE);
    std::vector<int> ys;
    obj.GetLineChartMarkYs(&ys);
    ASSERT_GE(ys.size(), 2u);
    CTAStockKey key;
    other.DrawLineChartScaleMarks(dc, &key, area, second, area, &ys, FALSE, nullptr, FALSE);
    obj.DrawCloseLine(dc, nullptr, days, area, 0, 0, last, FALSE, FALSE, -1, -1);
    other.DrawCloseLine(dc, nullptr, days, area, 0, 0, last, TRUE, FALSE, -1, -1);
    // Every row of the first scale whose label fits above the scale's
    // bottom has the second symbol's text beside it.
    for (int y : ys) {
        if (y + 10 > second.bottom) continue;
        int hits = 0;
        for (int x = second.left; x < second.right; ++x)
            for (int dy = -3; dy <= 3; ++dy) hits += dc->GetPixel(x, y + dy) == colors.GetColor(223);
        EXPECT_GT(hits, 0) << "row " << y;
    }
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        CDC out;
        out.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(700, 270, 1, 32, nullptr);
        CBitmap* prev = out.SelectObject(&bmp);
        out.BitBlt(0, 0, 700, 270, dc, 0, 0, SRCCOPY);
        out.SelectObject(prev);
        EXPECT_TRUE(SaveDIB((std::string(dir) + "/chart_line_marks.bmp").c_str(), &bmp));
    }
}

} // namespace

// The highest and lowest close labels: centred over and under their points,
// a tenth of their height off them, inside the area at its edges.
TEST_F(CloseLine, CloseLabelsCentreOnTheirPoints) {
    const std::vector<QVHistData> bars = {Bar(20240601, 1500), Bar(20240605, 1700), Bar(20240610, 1100)};
    obj.SetFrequency(8);
    obj.AddSeries(nullptr, 0, nullptr, bars.data(), 3, 0, 3, 3, 0, 0, 0);
    obj.SetChartMax(0, 2000);
    obj.SetChartMin(0, 1000);
    CMemDC mem;
    CDC* dc = mem.GetDC(200, 100);
    const RECT area{0, 0, 200, 100};
    RECT high{}, low{};
    obj.PlaceCloseLabels(dc, nullptr, axis, area, 0, 0, 9, 1, 2, &high, &low);
    const RECT plot = CTAObj::LineChartPlot(area, 0);
    const int xHigh = CTAObj::LineChartX(plot, 4, 0, 9);
    const int yHigh = CTAObj::YOfValue(1700.0, area.top, area.bottom, 2000.0, 1000.0, false);
    const CSize size = dc->GetTextExtent(CString("1700"));
    EXPECT_EQ(high.left, xHigh - size.cx / 2);
    EXPECT_EQ(high.bottom, yHigh - size.cy / 10);
    // The low point sits on the last slot and near the bottom: the label
    // stays inside the right edge and is held up by the bottom.
    const int xLow = CTAObj::LineChartX(plot, 9, 0, 9);
    const CSize lowSize = dc->GetTextExtent(CString("1100"));
    EXPECT_EQ(low.left, std::min(xLow - static_cast<int>(lowSize.cx) / 2, static_cast<int>(area.right - lowSize.cx)));
    EXPECT_EQ(low.bottom, area.bottom);
    // A bar that is not on the axis has no label.
    obj.PlaceCloseLabels(dc, nullptr, axis, area, 0, 0, 3, 1, 2, &high, &low);
    EXPECT_TRUE(IsRectEmpty(&low));
}

TEST_F(CloseLine, MovingAverageStartMarks) {
    std::vector<QVHistData> bars;
    for (int i = 0; i < 30; ++i) bars.push_back(Bar(20240101 + i, 1000 + i));
    obj.AddSeries(nullptr, 0, nullptr, bars.data(), 30, 0, 30, 30, 0, 0, 0);
    obj.AddMainIndicator(obj.CreateIndicator(3001, 1, 5, 0, 0, 0, "", {}));
    obj.AddMainIndicator(obj.CreateIndicator(3002, 1, 20, 0, 0, 0, "", {}));
    obj.AddMainIndicator(obj.CreateIndicator(3011, 1, 40, 200, 200, 1, "", {}));
    ASSERT_TRUE(obj.CalcMAStartMarks(0, 0, 302, 100, 0));
    // Over x 1..301, 30 slots 10 pixels apart: the windows start at bars
    // 25 and 10; the band's 40 bars reach past the window, no mark.
    const auto& marks = obj.GetMAStartMarks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]->id, 3001);
    EXPECT_EQ(marks[0]->x, 256);
    EXPECT_EQ(marks[1]->period, 20);
    EXPECT_EQ(marks[1]->x, 106);
    EXPECT_EQ(marks[1]->left, 106);
    EXPECT_EQ(marks[1]->colour, colors.GetColor(216));
    CTAObj none;
    EXPECT_FALSE(none.CalcMAStartMarks(0, 0, 302, 100, 0));
}
