// The figure tools on the K-line chart window: each placed by the mouse,
// stored in chart terms in the pane record's text, drawn in its kind's
// colour, hit where it lies and removed by the eraser; and the geometry of
// each figure.
#include "chart/intervalpage.h"
#include "chart/erasertool.h"
#include "chart/fantools.h"
#include "chart/fibtools.h"
#include "chart/sectiontools.h"
#include "chart/shapetools.h"
#include "chart/taobj.h"
#include "pages/records/tooldatastore.h"
#include "chart/toolgeom.h"
#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "chartwnd_fixture.h"
#include "pages/records/panerecord.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class ChartFigures : public ChartWindow {
protected:
    void SetUp() override {
        ChartWindow::SetUp();
        ASSERT_TRUE(tools.Create(nullptr));
        pane.record = &record;
        pane.tools = &tools;
        OpenMarket(12 * 3600);
        CreateChart(700, 420, 8);
    }
    void TearDown() override {
        if (chart && chart->GetSafeHwnd()) tools.CancelTool(chart);
        ChartWindow::TearDown();
    }
    void Send(UINT msg, POINT p, WPARAM flags = 0) { chart->SendMessage(msg, flags, MAKELPARAM(p.x, p.y)); }
    POINT At(double fx, double fy) const {
        const RECT a = chart->GetAreaRect(0);
        const int right = a.right - CTAObj::kScaleWidth;
        const int top = a.top + CTAObj::kTitleHeight;
        return POINT{a.left + static_cast<int>((right - a.left) * fx), top + static_cast<int>((a.bottom - top) * fy)};
    }
    void Drag(int tool, POINT from, POINT to) {
        tools.SetCurrentTool(tool);
        Send(WM_LBUTTONDOWN, from, MK_LBUTTON);
        Send(WM_MOUSEMOVE, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, MK_LBUTTON);
        Send(WM_MOUSEMOVE, to, MK_LBUTTON);
        Send(WM_LBUTTONUP, to);
    }
    // Pixels of a colour inside the main chart's plot.
    int CountOf(CDC* dc, COLORREF colour) {
        const RECT a = chart->GetAreaRect(0);
        int n = 0;
        for (int y = a.top + CTAObj::kTitleHeight; y < a.bottom; ++y)
            for (int x = a.left; x < a.right - CTAObj::kScaleWidth; ++x) n += dc->GetPixel(x, y) == colour;
        return n;
    }
    BOOL Hits(POINT p) {
        ToolDrawObject obj = record.GetToolList()->front();
        obj.key = "2";
        return tools.GetTool(obj.kind)->HitTest(chart, &p, &obj, FALSE, TRUE);
    }

    CPaneRecord record;
    CToolMgr tools;
};

struct FigureCase {
    int tool;
    int colourEntry;   // the stored figure's line colour
    int drawnEntry;    // what shows on the chart
    char hitAt;        // 'a' the first anchor's point, 'm' the middle of the drag
};

} // namespace

// Every figure tool: press, drag and release store one figure of its kind in
// chart terms, read back from the record's text as it was; it shows on the
// chart, is hit where it lies and the eraser's click there removes it.
TEST_F(ChartFigures, EachToolPlacesDrawsHitsAndErases) {
    const FigureCase cases[] = {
        {5, 273, 273, 'a'}, {6, 274, 274, 'a'}, {7, 275, 275, 'a'}, {9, 277, 277, 'a'}, {11, 279, 279, 'a'},
        {15, -1, 286, 'a'}, {16, -1, 287, 'a'}, {17, 288, 292, 'm'}, {18, 289, 291, 'm'},
        {8, 276, 276, 'a'}, {10, 278, 278, 'a'}, {12, 280, 280, 'a'},
    };
    const POINT from = At(0.3, 0.3), to = At(0.6, 0.7);
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.tool);
        record.GetToolList()->clear();
        CDC* dc = Paint();
        const int before = CountOf(dc, Color(c.drawnEntry));
        Drag(c.tool, from, to);
        EXPECT_EQ(::GetCapture(), nullptr);
        ASSERT_EQ(record.GetToolCount(), 1);
        const ToolDrawObject& obj = record.GetToolList()->front();
        EXPECT_EQ(obj.kind, c.tool);
        EXPECT_EQ(obj.frequency, 8);
        EXPECT_GT(obj.Anchor(0).date, 19000101);
        if (c.colourEntry > 0) {
            EXPECT_EQ(obj.pen.line, Color(c.colourEntry));
        }
        CString key;
        record.GetToolDataKey(key);
        ToolDrawObjectList back;
        ASSERT_TRUE(CToolDataStore::ParseToolSection(key, record.GetToolDataCommand(), &back));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_TRUE(back.front() == obj);
        dc = Paint();
        EXPECT_GT(CountOf(dc, Color(c.drawnEntry)), before + 10) << "the figure shows in its colour";
        POINT hit{(from.x + to.x) / 2, (from.y + to.y) / 2};
        if (c.hitAt == 'a') {
            ToolDrawObject probe = obj;
            probe.key = "2";
            auto* tool = dynamic_cast<CBaseTool*>(tools.GetTool(c.tool).get());
            ASSERT_TRUE(tool->AnchorToPoint(chart, &probe, probe.Anchor(0), &hit, nullptr, FALSE));
        }
        EXPECT_TRUE(Hits(hit));
        EXPECT_FALSE(Hits(POINT{hit.x, hit.y + 2000})) << "nothing is hit outside the chart";
        tools.SetCurrentTool(14);
        Send(WM_LBUTTONDOWN, hit, MK_LBUTTON);
        Send(WM_LBUTTONUP, hit);
        EXPECT_EQ(record.GetToolCount(), 0) << "the eraser removes it";
    }
}

// The figures that run to the edge of their area (extended lines, rays,
// levels, the regression channel) end where the price scale begins: the
// chart hands the tools its areas and its whole chart without that strip.
TEST_F(ChartFigures, FiguresStopAtThePriceScale) {
    const RECT main = chart->GetAreaRect(0);
    ChartAreaInfo info;
    ASSERT_TRUE(chart->GetAreaInfo(0, &info));
    EXPECT_EQ(info.area.right, main.right - CTAObj::kScaleWidth);
    RECT all{}, one{};
    ASSERT_TRUE(chart->GetAreaRect(&all, -1));
    ASSERT_TRUE(chart->GetAreaRect(&one, 0));
    EXPECT_EQ(all.right, chart->GetPlotRect().right - CTAObj::kScaleWidth);
    EXPECT_EQ(one.right, info.area.right);
    const RECT scale{main.right - CTAObj::kScaleWidth, main.top, main.right, main.bottom};
    auto inScale = [&](CDC* dc, COLORREF colour) {
        int n = 0;
        for (int y = scale.top; y < scale.bottom; ++y)
            for (int x = scale.left; x < scale.right; ++x) n += dc->GetPixel(x, y) == colour;
        return n;
    };
    struct Case {
        int tool;
        int colourEntry;
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {4, 272, 0.6, 0.3, 0.8, 0.5},  {5, 273, 0.6, 0.3, 0.8, 0.6},  {6, 274, 0.6, 0.3, 0.7, 0.4},
        {8, 276, 0.6, 0.2, 0.8, 0.6},  {10, 278, 0.6, 0.2, 0.8, 0.6}, {11, 279, 0.6, 0.5, 0.9, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        record.GetToolList()->clear();
        const int before = inScale(Paint(), Color(c.colourEntry));
        Drag(c.tool, At(c.x1, c.y1), At(c.x2, c.y2));
        if (c.tool == CToolMgr::kParallel) {
            // The second press sets the channel's spacing.
            Send(WM_MOUSEMOVE, At(c.x1, c.y1 + 0.2));
            Send(WM_LBUTTONDOWN, At(c.x1, c.y1 + 0.2), MK_LBUTTON);
            Send(WM_LBUTTONUP, At(c.x1, c.y1 + 0.2));
        }
        ASSERT_EQ(record.GetToolCount(), 1);
        CDC* dc = Paint();
        EXPECT_GT(CountOf(dc, Color(c.colourEntry)), 10) << "the figure shows";
        EXPECT_EQ(inScale(dc, Color(c.colourEntry)), before) << "nothing of it on the price scale";
    }
}

// Every figure tool's figure is picked by the select-and-edit tool where it
// lies and moves with a drag to the right: its first anchor takes a later
// date, and the record's text keeps the moved figure; a new pen for the
// selection restyles it.
TEST_F(ChartFigures, EachFigureIsSelectedAndMoved) {
    const struct {
        int tool;
        char pickAt;   // 'a' the first anchor's point, 'm' midway between the anchors
    } cases[] = {{5, 'a'}, {6, 'a'}, {7, 'a'}, {8, 'a'}, {9, 'a'}, {10, 'a'}, {11, 'a'},
                 {12, 'm'}, {15, 'a'}, {16, 'a'}, {17, 'm'}, {18, 'm'}};
    const POINT from = At(0.3, 0.3), to = At(0.5, 0.6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        record.GetToolList()->clear();
        Drag(c.tool, from, to);
        ASSERT_EQ(record.GetToolCount(), 1);
        const ToolDrawObject before = record.GetToolList()->front();
        ToolDrawObject probe = before;
        probe.key = "2";
        auto* tool = dynamic_cast<CBaseTool*>(tools.GetTool(c.tool).get());
        POINT a{}, b{};
        ASSERT_TRUE(tool->AnchorToPoint(chart, &probe, probe.Anchor(0), &a, nullptr, FALSE));
        if (c.pickAt == 'm') ASSERT_TRUE(tool->AnchorToPoint(chart, &probe, probe.Anchor(1), &b, nullptr, FALSE));
        const POINT pick = c.pickAt == 'a' ? a : POINT{(a.x + b.x) / 2, (a.y + b.y) / 2};
        tools.SetCurrentTool(CToolMgr::kModify);
        Send(WM_MOUSEMOVE, pick);
        Send(WM_LBUTTONDOWN, pick, MK_LBUTTON);
        const POINT dropped{pick.x + 40, pick.y};
        Send(WM_MOUSEMOVE, POINT{pick.x + 20, pick.y}, MK_LBUTTON);
        Send(WM_MOUSEMOVE, dropped, MK_LBUTTON);
        Send(WM_LBUTTONUP, dropped);
        ASSERT_EQ(record.GetToolCount(), 1);
        const ToolDrawObject& after = record.GetToolList()->front();
        EXPECT_EQ(after.kind, c.tool);
        EXPECT_GT(after.Anchor(0).date, before.Anchor(0).date) << "moved to a later bar";
        CString key;
        record.GetToolDataKey(key);
        ToolDrawObjectList back;
        ASSERT_TRUE(CToolDataStore::ParseToolSection(key, record.GetToolDataCommand(), &back));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_TRUE(back.front() == after);
        // Restyled through the selection: the new line colour is kept and
        // shows (arrows keep their own colours).
        ToolPen pen = after.pen;
        pen.line = RGB(1, 2, 3);
        ASSERT_TRUE(tools.GetTool(CToolMgr::kModify)->SetSelectedPen(chart, pen));
        EXPECT_EQ(record.GetToolList()->front().pen.line, RGB(1, 2, 3));
        tools.CancelTool(chart);
        if (c.tool != 15 && c.tool != 16) EXPECT_GT(CountOf(Paint(), RGB(1, 2, 3)), 10) << "drawn in the new colour";
    }
}

// A drag that ends where it began stores nothing, for every figure tool.
TEST_F(ChartFigures, NoFigureFromOnePoint) {
    for (int tool : {5, 6, 7, 8, 10, 11, 12, 17, 18}) {
        Drag(tool, At(0.5, 0.5), At(0.5, 0.5));
        EXPECT_EQ(record.GetToolCount(), 0) << tool;
    }
}

// Levels at 0, 0.236, ... of the range from the later anchor's price toward
// the earlier one's; equal dates keep the placing order.
TEST(FibRetracement, LevelsOfTheDraggedRange) {
    ToolDrawObject obj;
    obj.Anchor(0) = ToolAnchor{20240101, 0, 200.0, 0};
    obj.Anchor(1) = ToolAnchor{20240301, 0, 100.0, 0};
    const ToolDrawObject o = CFibRetracementTool::Ordered(obj);
    EXPECT_EQ(o.Anchor(0).value, 100.0) << "the later anchor comes first";
    const double want[10] = {100, 123.6, 138.2, 150, 161.8, 176.4, 200, 261.8, 361.8, 523.6};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(CFibRetracementTool::LevelPrice(o, i), want[i], 1e-9) << i;
    obj.Anchor(1).date = 20240101;
    EXPECT_EQ(CFibRetracementTool::Ordered(obj).Anchor(0).value, 200.0);
    const char* texts[] = {"0", "0.236", "0.382", "0.500", "0.618", "0.764", "1.000", "1.618", "2.618", "4.236"};
    for (int i = 0; i < 10; ++i) EXPECT_STREQ(CFibRetracementTool::RatioText(CFibRetracementTool::kLevels[i]), texts[i]);
}

// On the chart the levels stand in order on distinct rows between and beyond
// the two anchors' rows.
TEST_F(ChartFigures, RetracementRowsOnTheChart) {
    Drag(5, At(0.3, 0.3), At(0.6, 0.5));
    ASSERT_EQ(record.GetToolCount(), 1);
    ToolDrawObject obj = record.GetToolList()->front();
    obj.key = "2";
    auto* fib = dynamic_cast<CFibRetracementTool*>(tools.GetTool(5).get());
    ChartAreaInfo info;
    ASSERT_TRUE(chart->GetAreaInfo(0, &info));
    const auto rows = fib->LevelRows(chart, obj, info.area, TRUE);
    ASSERT_GE(rows.size(), 7u);
    EXPECT_NEAR(rows[0].second, At(0.6, 0.5).y, 1) << "level 0 at the later anchor";
    EXPECT_NEAR(rows[6].second, At(0.3, 0.3).y, 1) << "level 1 at the earlier anchor";
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i].second, rows[i - 1].second);
    const int y382 = rows[2].second, y0 = rows[0].second, y1000 = rows[6].second;
    EXPECT_NEAR(y0 - y382, (y0 - y1000) * 0.382, 1.5);
}

// The Gann rays: the box's slope times and divided by 8, 4, 3, 2, integer
// divisions; the rays open toward the end point.
TEST(GannFan, RaysAndExtension) {
    const auto d = CGannTool::RayDirections(POINT{100, 100}, POINT{106, 80});
    ASSERT_EQ(d.size(), 9u);
    EXPECT_EQ(d[0].x, 0) << "a box narrower than 8 gives the vertical";
    EXPECT_EQ(d[3].x, 3);
    EXPECT_EQ(d[4].x, 6);
    EXPECT_EQ(d[4].y, -20);
    EXPECT_EQ(d[8].y, -10);
    const RECT area{0, 0, 400, 300};
    const RECT ext = CGannTool::ExtensionRect(POINT{200, 150}, POINT{150, 100}, area);
    EXPECT_EQ(ext.left, 0);
    EXPECT_EQ(ext.top, 0);
    EXPECT_EQ(ext.right, 201);
    EXPECT_EQ(ext.bottom, 151);
    EXPECT_TRUE(CGannTool::HitFigure(POINT{100, 100}, POINT{180, 60}, area, POINT{180, 80})) << "the box's edge";
    EXPECT_TRUE(CGannTool::HitFigure(POINT{100, 100}, POINT{180, 60}, area, POINT{260, 20})) << "the 1x1 ray";
    EXPECT_FALSE(CGannTool::HitFigure(POINT{100, 100}, POINT{180, 60}, area, POINT{140, 75}));
    EXPECT_FALSE(CGannTool::HitFigure(POINT{100, 100}, POINT{180, 60}, area, POINT{60, 140})) << "behind the start";
}

// The arcs centre on the right-hand anchor with radii 0.382, 0.5, 0.618 of
// the distance; the figure is hit on an arc, not beside it.
TEST(FibArc, BoxesAndRegion) {
    const POINT l{100, 200}, c{200, 200};
    const RECT r0 = CFibArcTool::ArcBox(l, c, 0), r2 = CFibArcTool::ArcBox(c, l, 2);
    EXPECT_EQ(r0.left, 161);
    EXPECT_EQ(r0.right, 238);
    EXPECT_EQ(r2.left, 138);
    EXPECT_EQ(r2.right, 261);
    CRgn rgn;
    ASSERT_TRUE(CFibArcTool::MakeFigureRegion(nullptr, l, c, &rgn));
    EXPECT_TRUE(rgn.PtInRegion(POINT{150, 200})) << "the base line";
    EXPECT_TRUE(rgn.PtInRegion(POINT{200, 162})) << "the inner arc";
    EXPECT_FALSE(rgn.PtInRegion(POINT{134, 190})) << "outside the outer arc";
    EXPECT_FALSE(rgn.PtInRegion(POINT{239, 200})) << "the right half has no arc";
    CRgn none;
    EXPECT_FALSE(CFibArcTool::MakeFigureRegion(nullptr, POINT{5, 5}, POINT{5, 50}, &none));
}

// The arcs open toward the left-hand anchor: up when it lies above the
// centre, down when below; the outer arc is hit on it, not three pixels
// outside it, and not on the far side.
TEST(FibArc, HalvesFaceTheLeftAnchor) {
    const POINT c{200, 200};
    // Outer radius 0.618 * 141.4 = 87.4: the box runs from row 112 to row 287.
    struct Case {
        POINT l;
        POINT on, outside, farSide;
    };
    const Case cases[] = {
        {{100, 100}, {200, 112}, {200, 109}, {200, 287}},   // left anchor above: upper halves
        {{100, 300}, {200, 287}, {200, 290}, {200, 112}},   // below: lower halves
    };
    for (const Case& k : cases) {
        CRgn rgn;
        ASSERT_TRUE(CFibArcTool::MakeFigureRegion(nullptr, k.l, c, &rgn));
        EXPECT_TRUE(rgn.PtInRegion(k.on)) << k.l.y;
        EXPECT_FALSE(rgn.PtInRegion(k.outside)) << k.l.y << ": three pixels outside";
        EXPECT_FALSE(rgn.PtInRegion(k.farSide)) << k.l.y << ": no arc on the far side";
    }
    // Level anchors: the left halves, whichever anchor came first.
    CRgn left, swapped;
    ASSERT_TRUE(CFibArcTool::MakeFigureRegion(nullptr, POINT{100, 200}, c, &left));
    ASSERT_TRUE(CFibArcTool::MakeFigureRegion(nullptr, c, POINT{100, 200}, &swapped));
    for (const POINT p : {POINT{138, 200}, POINT{200, 138}, POINT{200, 261}}) {
        EXPECT_TRUE(left.PtInRegion(p)) << p.x << "," << p.y;
        EXPECT_TRUE(swapped.PtInRegion(p)) << p.x << "," << p.y;
    }
    EXPECT_FALSE(left.PtInRegion(POINT{261, 210}));
}

// A retracement whose two anchors share one price is hit anywhere in its
// area; one with two prices only near a level.
TEST_F(ChartFigures, FlatRetracementIsHitAnywhere) {
    Drag(5, At(0.3, 0.3), At(0.6, 0.5));
    ASSERT_EQ(record.GetToolCount(), 1);
    const POINT between = At(0.45, 0.95);
    EXPECT_FALSE(Hits(between));
    ToolDrawObject& obj = record.GetToolList()->front();
    obj.Anchor(1).value = obj.Anchor(0).value;
    EXPECT_TRUE(Hits(between));
}

// A snap key typed right after the press, before the end has moved, snaps
// the fixed start: the stored first anchor carries the bar's close.
TEST_F(ChartFigures, RetracementStartSnapsByKey) {
    const POINT from = At(0.3, 0.2), to = At(0.6, 0.7);
    POINT p = from;
    ToolPoint bar{};
    ASSERT_TRUE(chart->PointToToolPoint(0, &p, &bar));
    tools.SetCurrentTool(5);
    POINT screen = from;
    chart->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    Send(WM_LBUTTONDOWN, from, MK_LBUTTON);
    ASSERT_TRUE(chart->IsToolTracking());
    chart->SendMessage(WM_CHAR, '[', 0);
    Send(WM_MOUSEMOVE, to, MK_LBUTTON);
    Send(WM_LBUTTONUP, to);
    ASSERT_EQ(record.GetToolCount(), 1);
    const ToolDrawObject& obj = record.GetToolList()->front();
    EXPECT_EQ(obj.Anchor(0).date, bar.tradeDate);
    EXPECT_DOUBLE_EQ(obj.Anchor(0).value, static_cast<double>(bar.close));
    EXPECT_NE(obj.Anchor(1).value, obj.Anchor(0).value);
}

// A stored section leaves the caller's clip on the DC when it is drawn.
TEST_F(ChartFigures, SectionKeepsTheCallersClip) {
    Drag(9, At(0.1, 0.5), At(0.1, 0.5));
    ASSERT_EQ(record.GetToolCount(), 1);
    ToolDrawObject obj = record.GetToolList()->front();
    obj.key = "2";
    CDC* dc = Paint();
    const RECT part{20, 30, 120, 90};
    CRgn clip;
    ASSERT_TRUE(clip.CreateRectRgnIndirect(&part));
    dc->SelectClipRgn(&clip);
    tools.GetTool(9)->DrawObject(chart, dc, &obj, &clip);
    RECT box{};
    dc->GetClipBox(&box);
    EXPECT_EQ(box.left, part.left);
    EXPECT_EQ(box.top, part.top);
    EXPECT_EQ(box.right, part.right);
    EXPECT_EQ(box.bottom, part.bottom);
    dc->SelectClipRgn(nullptr);
}

// Section lines stand at bars 1, 2, 3, 5, 8, 13, ... from the marked bar.
TEST_F(ChartFigures, SectionLinesAtFibonacciCounts) {
    auto* tool = dynamic_cast<CFibSectionTool*>(tools.GetTool(9).get());
    const auto lines = tool->SectionLines(chart, At(0.05, 0.5).x);
    ASSERT_GE(lines.size(), 6u);
    const int counts[] = {1, 2, 3, 5, 8, 13};
    const int w = chart->GetBarWidth();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(lines[static_cast<size_t>(i)].second, counts[i]);
        EXPECT_NEAR(lines[static_cast<size_t>(i)].first - lines[0].first, (counts[i] - 1) * w, 1) << i;
    }
}

// The regression channel fits the closes of the dragged bars and spans the
// whole area; the upper line lies above the centre, the lower below.
TEST_F(ChartFigures, RegressionChannelOverTheRange) {
    Drag(11, At(0.2, 0.4), At(0.7, 0.4));
    ASSERT_EQ(record.GetToolCount(), 1);
    ToolDrawObject obj = record.GetToolList()->front();
    obj.key = "2";
    auto* lra = dynamic_cast<CLRATool*>(tools.GetTool(11).get());
    ChartAreaInfo info;
    ASSERT_TRUE(chart->GetAreaInfo(0, &info));
    const auto lines = lra->Channel(chart, obj, info.area);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_GT(lra->GetRegressionPoints().size(), 10u);
    for (const auto& [a, b] : lines) {
        EXPECT_EQ(a.x, info.area.left);
        EXPECT_EQ(b.x, info.area.right);
    }
    EXPECT_LE(lines[1].first.y, lines[0].first.y);
    EXPECT_GE(lines[2].first.y, lines[0].first.y);
    // A range of one bar is no channel.
    obj.Anchor(1) = obj.Anchor(0);
    EXPECT_TRUE(lra->Channel(chart, obj, info.area).empty());
}

// On a chart whose main chart is of type 0 the channel lines pass through
// the regression points lying furthest above and below the centre line.
TEST_F(ChartFigures, RegressionChannelOnACloseLineChart) {
    pane.settings.chart.main.type = 0;
    Drag(11, At(0.2, 0.4), At(0.7, 0.4));
    ASSERT_EQ(record.GetToolCount(), 1);
    ToolDrawObject obj = record.GetToolList()->front();
    obj.key = "2";
    auto* lra = dynamic_cast<CLRATool*>(tools.GetTool(11).get());
    ChartAreaInfo info;
    ASSERT_TRUE(chart->GetAreaInfo(0, &info));
    const auto lines = lra->Channel(chart, obj, info.area);
    ASSERT_EQ(lines.size(), 3u);
    const double a = lra->GetSlope();
    double lowest = 1e300, highest = -1e300;
    for (const POINT& p : lra->GetRegressionPoints()) {
        lowest = std::min(lowest, p.y - a * p.x);
        highest = std::max(highest, p.y - a * p.x);
    }
    EXPECT_NEAR(lines[1].first.y, lowest + a * info.area.left, 1.0) << "the upper line through the highest close";
    EXPECT_NEAR(lines[2].first.y, highest + a * info.area.left, 1.0) << "the lower line through the lowest close";
}

// A second Fibonacci section on the same bar and frequency is not added.
TEST_F(ChartFigures, SectionNotAddedTwiceOnOneBar) {
    Drag(9, At(0.3, 0.5), At(0.3, 0.5));
    Drag(9, At(0.3, 0.6), At(0.3, 0.6));
    EXPECT_EQ(record.GetToolCount(), 1);
    Drag(9, At(0.5, 0.5), At(0.5, 0.5));
    EXPECT_EQ(record.GetToolCount(), 2);
}

// A drag that begins on a sub chart does not start the channel.
TEST_F(ChartFigures, RegressionStartsOnlyOnThePriceChart) {
    tools.SetCurrentTool(11);
    const RECT sub = chart->GetAreaRect(1);
    if (IsRectEmpty(&sub)) GTEST_SKIP() << "no sub chart";
    Send(WM_LBUTTONDOWN, POINT{(sub.left + sub.right) / 2, (sub.top + sub.bottom) / 2}, MK_LBUTTON);
    EXPECT_FALSE(chart->IsToolTracking());
}

// The arrow's seven points, its size 2 when the bar width gives none; boxes
// hit alike whichever corners came first; circles not in the box's corners.
TEST(ShapeTools, ArrowPolygonAndBoxHits) {
    CArrowTool up(1), down(0);
    const auto p = up.BuildArrowPolygon(100, 100, 6);
    const POINT want[7] = {{100, 88}, {94, 94}, {97, 94}, {97, 106}, {103, 106}, {103, 94}, {106, 94}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(p[static_cast<size_t>(i)].x, want[i].x) << i;
        EXPECT_EQ(p[static_cast<size_t>(i)].y, want[i].y) << i;
    }
    EXPECT_EQ(down.BuildArrowPolygon(50, 50, 0)[0].y, 54) << "size 2: the tip 4 pixels below";
    EXPECT_EQ(up.GetToolID(), 15);
    EXPECT_EQ(down.GetToolID(), 16);
    const RECT area{0, 0, 300, 300};
    EXPECT_TRUE(up.HitArrow(POINT{100, 92}, POINT{100, 100}, 6, area));
    EXPECT_FALSE(up.HitArrow(POINT{95, 104}, POINT{100, 100}, 6, area));
    for (auto [a, b] : {std::pair{POINT{10, 10}, POINT{50, 40}}, std::pair{POINT{50, 40}, POINT{10, 10}}}) {
        EXPECT_TRUE(CRectTool::HitRect(POINT{10, 10}, a, b, area));
        EXPECT_FALSE(CRectTool::HitRect(POINT{50, 40}, a, b, area));
        EXPECT_TRUE(CRectTool::HitEllipse(POINT{30, 25}, a, b, area));
        EXPECT_FALSE(CRectTool::HitEllipse(POINT{11, 11}, a, b, area));
    }
    EXPECT_FALSE(CRectTool::HitRect(POINT{20, 20}, POINT{10, 10}, POINT{50, 40}, RECT{30, 30, 60, 60}));
}

// The arrow is sized by the bar width of the chart settings: the up arrow
// drawn at a point reaches twice the bar width above it and once below.
TEST_F(ChartFigures, ArrowSizeFollowsTheBarWidthSetting) {
    EXPECT_EQ(CArrowTool::GetArrowSize(nullptr), 0);
    for (int step : {1, 3, 9}) {
        SCOPED_TRACE(step);
        pane.settings.zoomStep = step;
        const int size = KChartViewSettings::BarWidthOfStep(step);
        EXPECT_EQ(CArrowTool::GetArrowSize(chart), size);
        record.GetToolList()->clear();
        const POINT at = At(0.5, 0.5);
        Drag(15, at, at);
        ASSERT_EQ(record.GetToolCount(), 1);
        ToolDrawObject obj = record.GetToolList()->front();
        obj.key = "2";
        auto* tool = dynamic_cast<CArrowTool*>(tools.GetTool(15).get());
        POINT p;
        ASSERT_TRUE(tool->AnchorToPoint(chart, &obj, obj.Anchor(0), &p, nullptr, FALSE));
        CDC* dc = Paint();
        int top = -1, bottom = -1;
        for (int y = p.y - 4 * size; y <= p.y + 4 * size; ++y)
            if (dc->GetPixel(p.x, y) == Color(286)) {
                if (top < 0) top = y;
                bottom = y;
            }
        ASSERT_GE(top, 0);
        EXPECT_NEAR(p.y - top, 2 * size, 1) << "the tip";
        EXPECT_NEAR(bottom - p.y, size, 1) << "the shaft's end";
    }
}

// A rectangle whose line colour equals colour 0 is outlined in the kind's.
TEST_F(ChartFigures, RectangleOutlineFallsBackToItsKind) {
    Drag(17, At(0.3, 0.3), At(0.5, 0.5));
    ASSERT_EQ(record.GetToolCount(), 1);
    record.GetToolList()->front().pen.line = Color(0);
    CDC* dc = Paint();
    EXPECT_GT(CountOf(dc, Color(288)), 40);
}

// The eraser's keys move the cursor 1 pixel, 3 with Ctrl, never out of the
// chart.
TEST(Eraser, CursorSteps) {
    const RECT chart{10, 10, 100, 80};
    EXPECT_EQ(CEraserTool::StepCursor(POINT{50, 50}, VK_RIGHT, FALSE, chart).x, 51);
    EXPECT_EQ(CEraserTool::StepCursor(POINT{50, 50}, VK_UP, TRUE, chart).y, 47);
    EXPECT_EQ(CEraserTool::StepCursor(POINT{99, 79}, VK_RIGHT, TRUE, chart).x, 99);
    EXPECT_EQ(CEraserTool::StepCursor(POINT{99, 79}, VK_DOWN, FALSE, chart).y, 79);
    EXPECT_EQ(CEraserTool::StepCursor(POINT{11, 11}, VK_LEFT, TRUE, chart).x, 10);
}

// Regression statistics: undefined for fewer than two values or a flat line.
TEST(ToolStats, Edges) {
    double v = 0;
    EXPECT_FALSE(ToolStdDev({3.0}, &v));
    EXPECT_TRUE(ToolStdDev({1.0, 3.0}, &v));
    EXPECT_NEAR(v, std::sqrt(2.0), 1e-12);
    EXPECT_TRUE(ToolCovariance({1, 2, 3}, {2, 4, 6}, &v));
    EXPECT_NEAR(v, 2.0, 1e-12);
    EXPECT_FALSE(ToolLineValue(0.0, 1.0, 5.0, &v, FALSE));
    EXPECT_TRUE(ToolLineValue(2.0, 1.0, 5.0, &v, FALSE));
    EXPECT_EQ(v, 2.0);
}

// The picture: each figure on the chart of the simulated market.
TEST_F(ChartFigures, Picture) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;
    pane.ShowWindow(SW_SHOW);
    Drag(5, At(0.05, 0.15), At(0.3, 0.45));
    Drag(6, At(0.35, 0.8), At(0.45, 0.6));
    Drag(7, At(0.5, 0.2), At(0.65, 0.35));
    Drag(11, At(0.6, 0.5), At(0.9, 0.5));
    Drag(15, At(0.7, 0.9), At(0.7, 0.9));
    Drag(16, At(0.75, 0.1), At(0.75, 0.1));
    Drag(17, At(0.1, 0.7), At(0.2, 0.85));
    Drag(18, At(0.22, 0.7), At(0.3, 0.85));
    Drag(9, At(0.02, 0.5), At(0.02, 0.5));
    // A fan near the right edge and a horizontal line with its price beside
    // the scale.
    Drag(8, At(0.8, 0.1), At(0.9, 0.4));
    Drag(CToolMgr::kHorz, At(0.4, 0.95), At(0.4, 0.95));
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(win32ui::RenderWindowToPng(pane.GetSafeHwnd(), (std::string(dir) + "/chart_figures.png").c_str()));
}

// The fan's rays start at the left anchor whichever way it was dragged and
// pass the right anchor's x at the ratios of the height; steep rays end on
// the top or bottom edge, flat ones on the right edge; level anchors give one
// horizontal, anchors on one x nothing.
TEST(FanRays, EdgesAndDirections) {
    const RECT area{0, 0, 400, 300};
    struct Case {
        POINT p1, p2;
        std::vector<double> ratios;
        std::vector<POINT> ends;
    };
    const Case cases[] = {
        {{100, 100}, {200, 200}, {0.0}, {{300, 300}}},               // through the right anchor to the bottom
        {{200, 200}, {100, 100}, {0.0}, {{300, 300}}},               // dragged right to left: the same
        {{100, 100}, {200, 200}, {0.5}, {{400, 250}}},               // flat: the right edge
        {{100, 200}, {200, 100}, {0.0, 0.5}, {{300, 0}, {400, 50}}}, // rising: the top, then the right edge
        {{100, 150}, {300, 150}, {0.382, 0.5, 0.618}, {{400, 150}}}, // level: one horizontal
        {{100, 100}, {100, 200}, {0.5}, {}},                         // one x: no ray
    };
    for (const Case& c : cases) {
        const auto rays = ToolFanRays(c.p1, c.p2, area, c.ratios);
        ASSERT_EQ(rays.size(), c.ends.size()) << c.p1.x << "," << c.p1.y;
        for (size_t i = 0; i < rays.size(); ++i) {
            EXPECT_EQ(rays[i].first.x, std::min(c.p1.x, c.p2.x));
            EXPECT_EQ(rays[i].second.x, c.ends[i].x) << i;
            EXPECT_EQ(rays[i].second.y, c.ends[i].y) << i;
        }
    }
}

// The figures are hit on their lines only: the fan on its dotted baseline and
// rays, the line on its segment and not beyond its ends.
TEST(FanRays, HitRegions) {
    const RECT area{0, 0, 400, 300};
    CFibFanTool fan;
    CLineTool line;
    CRateBlockTool rate;
    EXPECT_TRUE(fan.HitFigure(POINT{100, 100}, POINT{200, 200}, area, POINT{150, 150})) << "the baseline";
    EXPECT_TRUE(fan.HitFigure(POINT{100, 100}, POINT{200, 200}, area, POINT{200, 150})) << "the 0.5 ray";
    EXPECT_FALSE(fan.HitFigure(POINT{100, 100}, POINT{200, 200}, area, POINT{150, 110}));
    EXPECT_FALSE(fan.HitFigure(POINT{100, 100}, POINT{100, 200}, area, POINT{100, 150})) << "one x: nothing";
    EXPECT_TRUE(rate.HitFigure(POINT{100, 150}, POINT{300, 150}, area, POINT{380, 150})) << "level: to the edge";
    EXPECT_FALSE(rate.HitFigure(POINT{100, 100}, POINT{200, 200}, area, POINT{150, 110}));
    EXPECT_TRUE(line.HitFigure(POINT{100, 100}, POINT{200, 200}, area, POINT{150, 150}));
    EXPECT_FALSE(line.HitFigure(POINT{100, 100}, POINT{200, 200}, area, POINT{250, 250})) << "no extension";
    EXPECT_FALSE(line.HitFigure(POINT{100, 100}, POINT{100, 100}, area, POINT{100, 100}));
}

// ---- time section ----

TEST(TimeSection, DateTexts) {
    const struct { int date; const char* text; } cases[] = {
        {20240605, "2024-06-05"}, {20231231, "2023-12-31"}, {9990101, "0999-01-01"}, {0, ""}, {19700101, ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(CTimeSectionTool::DateText(c.date), c.text) << c.date;
}

// A sweep on the price chart, in either direction, leaves the band between
// its two ends and the dates of the band's left and right edges, the earlier
// first; it stores no figure.
TEST_F(ChartFigures, TimeSectionBandAndDatesEitherWay) {
    auto* tool = dynamic_cast<CTimeSectionTool*>(tools.GetTool(20).get());
    ASSERT_NE(tool, nullptr);
    const POINT left = At(0.2, 0.5), right = At(0.6, 0.5);
    auto dateAt = [&](int x) {
        POINT p{x, chart->GetAreaRect(0).top};
        ToolPoint tp{};
        EXPECT_TRUE(chart->PointToToolPoint(0, &p, &tp));
        return CTimeSectionTool::DateText(tp.tradeDate);
    };
    for (const auto& [from, to] : {std::pair{left, right}, std::pair{right, left}}) {
        Drag(20, from, to);
        EXPECT_FALSE(chart->IsToolTracking());
        EXPECT_EQ(record.GetToolCount(), 0);
        const RECT band = tool->GetBand();
        EXPECT_LT(band.left, band.right);
        EXPECT_LE(std::abs(band.left - left.x), chart->GetBarWidth());
        EXPECT_LE(std::abs(band.right - right.x), chart->GetBarWidth());
        CString first, last;
        ASSERT_TRUE(CTimeSectionTool::BandDates(chart, band, &first, &last));
        EXPECT_EQ(first, dateAt(band.left));
        EXPECT_EQ(last, dateAt(band.right));
        EXPECT_LT(std::string(first.GetString()), std::string(last.GetString()));
    }
    // A band narrower than a pixel has no dates; the test pane carries no
    // page settings, so there is no symbol to open a page for.
    CString first, last;
    EXPECT_FALSE(CTimeSectionTool::BandDates(chart, RECT{left.x, 0, left.x, 10}, &first, &last));
    EXPECT_TRUE(CTimeSectionTool::PaneSymbol(chart).IsEmpty());
}

TEST_F(ChartFigures, TimeSectionStartsOnlyOnThePriceChart) {
    tools.SetCurrentTool(20);
    const RECT sub = chart->GetAreaRect(1);
    if (IsRectEmpty(&sub)) GTEST_SKIP() << "no sub chart";
    Send(WM_LBUTTONDOWN, POINT{(sub.left + sub.right) / 2, (sub.top + sub.bottom) / 2}, MK_LBUTTON);
    EXPECT_FALSE(chart->IsToolTracking());
    Send(WM_LBUTTONDOWN, At(0.3, 0.5), MK_LBUTTON);
    EXPECT_TRUE(chart->IsToolTracking());
}

namespace {
class IntervalBar : public CDialogBar, public CIntervalPageHost {
public:
    void Open(const char* symbol, const char* firstDate, const char* lastDate) override {
        opened.push_back(std::string(symbol) + " " + firstDate + " " + lastDate);
    }
    void ApplyStyle() override { ++styled; }
    std::vector<std::string> opened;
    int styled = 0;
};
} // namespace

// The interval page goes to a web bar that shows pages; other bars and no
// bar take nothing.
TEST(TimeSection, IntervalPageGoesToTheWebBar) {
    IntervalBar web;
    ShowIntervalWebPage(&web, "2330.TW", "2024-01-02", "2024-03-29");
    ASSERT_EQ(web.opened.size(), 1u);
    EXPECT_EQ(web.opened[0], "2330.TW 2024-01-02 2024-03-29");
    CDialogBar plain;
    ShowIntervalWebPage(&plain, "2330.TW", "2024-01-02", "2024-03-29");
    ShowIntervalWebPage(nullptr, "2330.TW", "2024-01-02", "2024-03-29");
    // A chart's colour change reaches the page the same way.
    ApplyIntervalPageStyle(&web);
    ApplyIntervalPageStyle(&plain);
    ApplyIntervalPageStyle(nullptr);
    EXPECT_EQ(web.styled, 1);
}
