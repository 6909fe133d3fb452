// The select-and-edit tool on the K-line chart window: dragging a selected
// figure moves it in chart terms, dragging a handle moves that anchor
// alone; the change is stored on release or a key, and a cancelled mode or a
// lost capture puts the figure back.
#include "chart/modifytool.h"
#include "chart/sectiontools.h"
#include "chart/taobj.h"
#include "pages/records/tooldatastore.h"
#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "chartwnd_fixture.h"
#include "pages/records/panerecord.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <string>

namespace {

class ChartModify : public ChartWindow {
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
    // Places a figure with its tool: press at a, drag to b, release.
    void Place(int tool, POINT a, POINT b) {
        tools.SetCurrentTool(tool);
        Send(WM_LBUTTONDOWN, a, MK_LBUTTON);
        if (a.x != b.x || a.y != b.y) Send(WM_MOUSEMOVE, b, MK_LBUTTON);
        Send(WM_LBUTTONUP, b);
        tools.SetCurrentTool(CToolMgr::kModify);
    }
    CModifyTool* Modify() { return dynamic_cast<CModifyTool*>(tools.GetTool(CToolMgr::kModify).get()); }
    const ToolDrawObject& Figure(int i = 0) { return *std::next(record.GetToolList()->begin(), i); }
    // The figures as the record's tool-data text keeps them.
    ToolDrawObjectList Stored() {
        CString key;
        record.GetToolDataKey(key);
        ToolDrawObjectList back;
        CToolDataStore::ParseToolSection(key, record.GetToolDataCommand(), &back);
        return back;
    }
    // A client point of an anchor of a figure.
    POINT PointOf(const ToolAnchor& a) {
        ToolPoint tp{};
        BOOL found = FALSE;
        EXPECT_TRUE(chart->AnchorToToolPoint(0, 8, a.date, a.timeKey, a.value, &tp, &found));
        POINT p{};
        EXPECT_TRUE(chart->ToolPointToPoint(0, &tp, &p));
        return p;
    }
    ToolAnchor AnchorAt(POINT p) {
        ToolPoint tp{};
        EXPECT_TRUE(chart->PointToToolPoint(0, &p, &tp));
        ToolAnchor a;
        a.date = tp.tradeDate;
        a.timeKey = tp.timeKey;
        a.value = tp.value;
        return a;
    }

    CPaneRecord record;
    CToolMgr tools;
};

} // namespace

// A table of drags on a stored trend line: the whole figure, each handle,
// a one-pixel drag, a drag ended by a key, and drags cancelled by a cancelled
// mode or a lost capture.
TEST_F(ChartModify, DragsOfATrendLine) {
    enum End { kRelease, kKey, kCancelMode, kCaptureLost };
    struct Case {
        const char* name;
        double fx, fy;      // where the press lands: 0 the first anchor, 1 the second, 0.5 the middle
        int dx, dy;         // drag in pixels
        End end;
        int mode;           // drag mode of the press
        bool first, second; // which anchors change
    };
    const Case cases[] = {
        {"whole figure", 0.5, 0.5, 60, 40, kRelease, 1, true, true},
        {"first handle", 0, 0, -40, -30, kRelease, 2, true, false},
        {"second handle", 1, 1, 50, 20, kRelease, 6, false, true},
        {"one pixel", 0.5, 0.5, 1, 1, kRelease, 1, false, false},
        {"a key", 0.5, 0.5, -60, -40, kKey, 1, true, true},
        {"cancelled mode", 1, 1, 50, 20, kCancelMode, 6, false, false},
        {"capture lost", 0.5, 0.5, 60, 40, kCaptureLost, 1, false, false},
    };
    Place(CToolMgr::kTrend, At(0.2, 0.3), At(0.6, 0.6));
    ASSERT_EQ(record.GetToolCount(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolDrawObject before = Figure();
        const CString textBefore = record.GetToolDataCommand();
        const POINT p1 = PointOf(before.Anchor(0)), p2 = PointOf(before.Anchor(1));
        const POINT press{p1.x + static_cast<int>((p2.x - p1.x) * c.fx), p1.y + static_cast<int>((p2.y - p1.y) * c.fy)};
        Send(WM_LBUTTONDOWN, press, MK_LBUTTON);
        EXPECT_EQ(Modify()->GetSelected(), 0);
        EXPECT_EQ(Modify()->GetDragMode(), c.mode);
        EXPECT_EQ(::GetCapture(), chart->GetSafeHwnd());
        const POINT to{press.x + c.dx, press.y + c.dy};
        Send(WM_MOUSEMOVE, POINT{press.x + c.dx / 2, press.y + c.dy / 2}, MK_LBUTTON);
        Send(WM_MOUSEMOVE, to, MK_LBUTTON);
        EXPECT_EQ(Figure(), before) << "the list keeps the stored figure while it is dragged";
        // A dragged handle shows its value beside the scale.
        EXPECT_EQ(chart->GetValueCaptionText().IsEmpty(), c.mode == 1);
        if (c.end == kRelease) Send(WM_LBUTTONUP, to);
        if (c.end == kKey) chart->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        if (c.end == kCancelMode) chart->SendMessage(WM_CANCELMODE, 0, 0);
        if (c.end == kCaptureLost) {
            ::ReleaseCapture();
            Send(WM_LBUTTONUP, to);
        }
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_FALSE(chart->IsToolTracking());
        EXPECT_TRUE(chart->GetValueCaptionText().IsEmpty());
        ASSERT_EQ(record.GetToolCount(), 1);
        const ToolDrawObject& after = Figure();
        EXPECT_EQ(!AnchorsEqual(after.Anchor(0), before.Anchor(0)), c.first);
        EXPECT_EQ(!AnchorsEqual(after.Anchor(1), before.Anchor(1)), c.second);
        EXPECT_EQ(after.kind, 1);
        EXPECT_EQ(after.pen, before.pen);
        EXPECT_STREQ(after.key, "2");
        if (!c.first && !c.second) {
            EXPECT_STREQ(record.GetToolDataCommand(), textBefore) << "nothing stored";
            continue;
        }
        // Stored on release, as the text other windows of the key reload.
        const ToolDrawObjectList stored = Stored();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_TRUE(stored.front() == after);
        // The moved anchors follow the cursor: right is later, down is lower.
        for (int i = 0; i < 2; ++i) {
            if (i == 0 ? !c.first : !c.second) continue;
            EXPECT_EQ(after.Anchor(i).date > before.Anchor(i).date, c.dx > 0) << i;
            EXPECT_EQ(after.Anchor(i).value < before.Anchor(i).value, c.dy > 0) << i;
        }
        if (c.mode == 1) {
            // A whole figure keeps its shape: the same rise, the same bars apart.
            EXPECT_NEAR(after.Anchor(1).value - after.Anchor(0).value,
                        before.Anchor(1).value - before.Anchor(0).value, 1e-5);
            EXPECT_EQ(after.Anchor(1).barIndex - after.Anchor(0).barIndex,
                      before.Anchor(1).barIndex - before.Anchor(0).barIndex);
        }
    }
}

// Horizontal and vertical lines move by their one anchor: the horizontal
// line in value, the vertical line in date; a press on the line's handle
// drags the anchor itself.
TEST_F(ChartModify, OneAnchorFigures) {
    Place(CToolMgr::kHorz, At(0.4, 0.3), At(0.4, 0.3));
    Place(CToolMgr::kVert, At(0.7, 0.5), At(0.7, 0.5));
    ASSERT_EQ(record.GetToolCount(), 2);
    const ToolDrawObject horz = Figure(0), vert = Figure(1);
    // The horizontal line, away from the vertical one: down 30 pixels.
    const POINT onHorz{At(0.15, 0).x, PointOf(horz.Anchor(0)).y};
    Send(WM_LBUTTONDOWN, onHorz, MK_LBUTTON);
    EXPECT_EQ(Modify()->GetSelected(), 0);
    Send(WM_MOUSEMOVE, POINT{onHorz.x, onHorz.y + 30}, MK_LBUTTON);
    Send(WM_LBUTTONUP, POINT{onHorz.x, onHorz.y + 30});
    EXPECT_LT(Figure(0).Anchor(0).value, horz.Anchor(0).value);
    EXPECT_NEAR(PointOf(Figure(0).Anchor(0)).y, onHorz.y + 30, 1);
    // The vertical line, 40 pixels to the right: a later date.
    const POINT onVert{PointOf(vert.Anchor(0)).x, At(0, 0.9).y};
    Send(WM_LBUTTONDOWN, onVert, MK_LBUTTON);
    EXPECT_EQ(Modify()->GetSelected(), 1);
    Send(WM_MOUSEMOVE, POINT{onVert.x + 40, onVert.y}, MK_LBUTTON);
    Send(WM_LBUTTONUP, POINT{onVert.x + 40, onVert.y});
    EXPECT_GT(Figure(1).Anchor(0).date, vert.Anchor(0).date);
    EXPECT_GT(PointOf(Figure(1).Anchor(0)).x, onVert.x + 30);
    const ToolDrawObjectList stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_TRUE(stored.front() == Figure(0));
    EXPECT_TRUE(stored.back() == Figure(1));
}

// The Delete key and a typed full stop (the same key value) remove the
// selected figure, also in the middle of a drag, which the key ends.
TEST_F(ChartModify, DeleteAndAFullStopRemoveTheSelectedFigure) {
    Place(CToolMgr::kHorz, At(0.4, 0.3), At(0.4, 0.3));
    Place(CToolMgr::kHorz, At(0.4, 0.6), At(0.4, 0.6));
    ASSERT_EQ(record.GetToolCount(), 2);
    const POINT onFirst{At(0.15, 0).x, PointOf(Figure(0).Anchor(0)).y};
    Send(WM_LBUTTONDOWN, onFirst, MK_LBUTTON);
    Send(WM_LBUTTONUP, onFirst);
    ASSERT_EQ(Modify()->GetSelected(), 0);
    chart->SendMessage(WM_CHAR, '.', 0);
    ASSERT_EQ(record.GetToolCount(), 1);
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Modify()->GetSelected(), -1);
    const POINT onSecond{At(0.15, 0).x, PointOf(Figure(0).Anchor(0)).y};
    Send(WM_LBUTTONDOWN, onSecond, MK_LBUTTON);
    Send(WM_MOUSEMOVE, POINT{onSecond.x, onSecond.y + 20}, MK_LBUTTON);
    ASSERT_TRUE(chart->IsToolTracking());
    chart->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(record.GetToolCount(), 0);
    EXPECT_FALSE(chart->IsToolTracking());
    EXPECT_EQ(::GetCapture(), nullptr);
}

// A figure moved right against the newest bar goes until its end reaches
// the newest bar and keeps its shape; the mouse going on does not stretch it.
TEST_F(ChartModify, MoveAgainstTheNewestBar) {
    const RECT last = chart->GetLastBarRect();
    const int lastX = (last.left + last.right) / 2;
    Place(CToolMgr::kTrend, At(0.3, 0.3), POINT{lastX - 60, At(0, 0.5).y});
    const ToolDrawObject before = Figure();
    const POINT p1 = PointOf(before.Anchor(0)), p2 = PointOf(before.Anchor(1));
    const POINT mid{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    Send(WM_LBUTTONDOWN, mid, MK_LBUTTON);
    ASSERT_EQ(Modify()->GetDragMode(), 1);
    Send(WM_MOUSEMOVE, POINT{mid.x + 150, mid.y}, MK_LBUTTON);
    Send(WM_MOUSEMOVE, POINT{mid.x + 130, mid.y}, MK_LBUTTON);
    Send(WM_LBUTTONUP, POINT{mid.x + 130, mid.y});
    const ToolDrawObject& after = Figure();
    EXPECT_EQ(after.Anchor(1).date, kDate) << "the end on the newest bar";
    EXPECT_EQ(after.Anchor(1).barIndex - after.Anchor(0).barIndex, before.Anchor(1).barIndex - before.Anchor(0).barIndex);
    EXPECT_GT(after.Anchor(0).date, before.Anchor(0).date);
    EXPECT_NEAR(after.Anchor(0).value, before.Anchor(0).value, 1e-5) << "a level drag keeps the prices";
}

// One end of a trend line dragged onto the other end's pixel stops short:
// the line keeps a length.
TEST_F(ChartModify, TrendLineKeepsALength) {
    Place(CToolMgr::kTrend, At(0.3, 0.3), At(0.6, 0.6));
    const ToolDrawObject before = Figure();
    const POINT p1 = PointOf(before.Anchor(0)), p2 = PointOf(before.Anchor(1));
    Send(WM_LBUTTONDOWN, p2, MK_LBUTTON);
    ASSERT_EQ(Modify()->GetDragMode(), 6);
    const POINT near{p1.x + 20, p1.y};
    Send(WM_MOUSEMOVE, near, MK_LBUTTON);
    Send(WM_MOUSEMOVE, p1, MK_LBUTTON);
    Send(WM_LBUTTONUP, p1);
    EXPECT_TRUE(AnchorsEqual(Figure().Anchor(0), before.Anchor(0)));
    const POINT end = PointOf(Figure().Anchor(1));
    EXPECT_NEAR(end.x, near.x, 6) << "the step onto the other end is refused; the last one stays";
    EXPECT_NEAR(end.y, near.y, 1);
}

// The handle codes of a box in its four orientations: each corner, edge and
// the centre, whichever way the anchors lie.
TEST_F(ChartModify, BoxHandleCodes) {
    const POINT tl = At(0.2, 0.2), br = At(0.6, 0.7);
    struct Case {
        POINT a, b;
        int topLeft, topCentre, middleRight, bottomRight;
    };
    const Case cases[] = {
        {tl, br, 2, 3, 9, 6},
        {POINT{br.x, tl.y}, POINT{tl.x, br.y}, 4, 3, 5, 8},
        {POINT{tl.x, br.y}, POINT{br.x, tl.y}, 8, 7, 9, 4},
        {br, tl, 6, 7, 5, 2},
    };
    for (const Case& c : cases) {
        ToolDrawObject box;
        box.kind = 17;
        box.key = "2";
        box.frequency = 8;
        box.anchors = {AnchorAt(c.a), AnchorAt(c.b)};
        const POINT a = PointOf(box.Anchor(0)), b = PointOf(box.Anchor(1));
        const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
        const int right = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
        SCOPED_TRACE(testing::Message() << "anchors " << a.x << "," << a.y << " " << b.x << "," << b.y);
        EXPECT_EQ(Modify()->HitHandle(chart, POINT{left + 3, top - 4}, box), c.topLeft);
        EXPECT_EQ(Modify()->HitHandle(chart, POINT{left + (right - left) / 2, top}, box), c.topCentre);
        EXPECT_EQ(Modify()->HitHandle(chart, POINT{right, top + (bottom - top) / 2}, box), c.middleRight);
        EXPECT_EQ(Modify()->HitHandle(chart, POINT{right - 4, bottom + 3}, box), c.bottomRight);
        EXPECT_EQ(Modify()->HitHandle(chart, POINT{left + (right - left) / 2, top + (bottom - top) / 2}, box), 1);
        EXPECT_EQ(Modify()->HitHandle(chart, POINT{left + 4, top + 4}, box), 0) << "outside the squares";
        EXPECT_EQ(Modify()->HitHandle(chart, POINT{left - 5, top}, box), 0);
    }
}

// The selected figure shows its handles in the handle colour; the
// picture shows a selected trend line beside a stored horizontal line.
TEST_F(ChartModify, HandlesAreDrawn) {
    Place(CToolMgr::kTrend, At(0.2, 0.3), At(0.6, 0.6));
    Place(CToolMgr::kHorz, At(0.4, 0.15), At(0.4, 0.15));
    const POINT p1 = PointOf(Figure().Anchor(0));
    const COLORREF handle = Color(21);
    auto squareAt = [&](CDC* dc, POINT p) {
        int n = 0;
        for (int x = p.x - 4; x < p.x + 4; ++x) n += dc->GetPixel(x, p.y - 4) == handle;
        return n;
    };
    EXPECT_LT(squareAt(Paint(), p1), 6) << "no handles before a selection";
    Send(WM_LBUTTONDOWN, p1, MK_LBUTTON);
    Send(WM_LBUTTONUP, p1);
    ASSERT_EQ(Modify()->GetSelected(), 0);
    EXPECT_GE(squareAt(Paint(), p1), 6);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane.GetSafeHwnd(), (std::string(dir) + "/chart_selected.png").c_str()));
        const POINT mid = PointOf(Figure().Anchor(1));
        Send(WM_LBUTTONDOWN, POINT{(p1.x + mid.x) / 2, (p1.y + mid.y) / 2}, MK_LBUTTON);
        Send(WM_MOUSEMOVE, POINT{(p1.x + mid.x) / 2 + 80, (p1.y + mid.y) / 2 + 40}, MK_LBUTTON);
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane.GetSafeHwnd(), (std::string(dir) + "/chart_moving.png").c_str()));
        Send(WM_LBUTTONUP, POINT{(p1.x + mid.x) / 2 + 80, (p1.y + mid.y) / 2 + 40});
    }
}

// A selected figure shows its handles only while the anchors it moves by
// lie on shown bars: a trend line whose second end is scrolled off the chart
// shows none, not even at its shown end; a one-point figure needs only its
// own anchor.
TEST_F(ChartModify, HandlesOnlyWhileTheAnchorsAreShown) {
    Place(CToolMgr::kTrend, At(0.2, 0.3), At(0.6, 0.6));
    Place(CToolMgr::kHorz, At(0.1, 0.15), At(0.1, 0.15));
    const COLORREF handle = Color(21);
    auto squareAt = [&](CDC* dc, POINT p) {
        int n = 0;
        for (int x = p.x - 4; x < p.x + 4; ++x) n += dc->GetPixel(x, p.y - 4) == handle;
        return n;
    };
    POINT first = PointOf(Figure().Anchor(0));
    ASSERT_TRUE(Modify()->SelectAt(chart, first));
    EXPECT_GE(squareAt(Paint(), first), 6) << "both ends shown: handles";
    // Half a page to the older bars: the second end passes the right edge;
    // both figures take levels inside the prices shown there.
    const int c = chart->GetCapacity();
    ASSERT_GT(chart->GetFirst(), c);
    chart->OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(chart->GetFirst() - c / 2), nullptr);
    auto it = record.GetToolList()->begin();
    it->Anchor(0).value = it->Anchor(1).value = AnchorAt(At(0.5, 0.5)).value;
    std::next(it)->Anchor(0).value = AnchorAt(At(0.5, 0.3)).value;
    auto shown = [&](const ToolDrawObject& fig, const ToolAnchor& a, POINT* p) {
        BOOL found = FALSE;
        return Modify()->AnchorToPoint(chart, &fig, a, p, &found, TRUE) && found;
    };
    POINT second{};
    ASSERT_TRUE(shown(Figure(), Figure().Anchor(0), &first));
    ASSERT_FALSE(shown(Figure(), Figure().Anchor(1), &second));
    ASSERT_TRUE(Modify()->SelectAt(chart, first));
    EXPECT_EQ(Modify()->GetSelected(), 0);
    EXPECT_LT(squareAt(Paint(), first), 6) << "the second end is off the chart: no handles";
    POINT mark{};
    ASSERT_TRUE(shown(Figure(1), Figure(1).Anchor(0), &mark));
    ASSERT_TRUE(Modify()->SelectAt(chart, mark));
    EXPECT_EQ(Modify()->GetSelected(), 1);
    EXPECT_GE(squareAt(Paint(), mark), 6) << "a one-point figure on a shown bar";
}

// The handles drawn between two points: a box has its squares and diagonal,
// a comment its frame beneath them (colour 290), a Fibonacci section one
// square on each of its lines at the anchor's height; drawn inverted twice
// they leave the picture as it was.
TEST_F(ChartModify, HandlesBetweenTwoPoints) {
    CDC* dc = Paint();
    const POINT a = At(0.2, 0.2), b = At(0.6, 0.7);
    RECT clip{};
    chart->GetClientRect(&clip);
    const COLORREF handle = Color(21), frame = Color(290);
    auto figure = [](int kind) {
        ToolDrawObject obj;
        obj.kind = kind;
        obj.key = "2";
        obj.frequency = 8;
        return obj;
    };
    const int quarter = a.x + (b.x - a.x) / 4;
    ToolDrawObject box = figure(17), comment = figure(19), section = figure(9), none = figure(13);
    const COLORREF top = dc->GetPixel(quarter, a.y);
    // Inverted twice: nothing left.
    const COLORREF corner = dc->GetPixel(a.x - 4, a.y - 4);
    EXPECT_TRUE(Modify()->DrawSegment(chart, &box, dc, a.x, a.y, b.x, b.y, &clip, TRUE, FALSE));
    EXPECT_NE(dc->GetPixel(a.x - 4, a.y - 4), corner) << "an inverted square";
    Modify()->DrawSegment(chart, &box, dc, a.x, a.y, b.x, b.y, &clip, TRUE, FALSE);
    EXPECT_EQ(dc->GetPixel(a.x - 4, a.y - 4), corner) << "drawn again: gone";
    // A rectangle's handles; no frame along its top edge.
    Modify()->DrawSegment(chart, &box, dc, a.x, a.y, b.x, b.y, &clip, FALSE, FALSE);
    EXPECT_EQ(dc->GetPixel(a.x - 4, a.y - 4), handle);
    EXPECT_EQ(dc->GetPixel(b.x + 3, b.y + 3), handle);
    EXPECT_EQ(dc->GetPixel((a.x + b.x) / 2 - 4, a.y - 4), handle) << "top centre";
    EXPECT_EQ(dc->GetPixel(quarter, a.y), top);
    // A comment's frame.
    dc = Paint();
    Modify()->DrawSegment(chart, &comment, dc, a.x, a.y, b.x, b.y, &clip, FALSE, FALSE);
    EXPECT_EQ(dc->GetPixel(quarter, a.y), frame);
    EXPECT_EQ(dc->GetPixel(a.x, a.y + (b.y - a.y) / 4), frame);
    // A section: one square on every line.
    auto sections = std::dynamic_pointer_cast<CFibSectionTool>(tools.GetTool(9));
    ASSERT_NE(sections, nullptr);
    const auto lines = sections->SectionLines(chart, a.x);
    ASSERT_GE(lines.size(), 3u);
    dc = Paint();
    Modify()->DrawSegment(chart, &section, dc, lines.front().first, a.y, lines.front().first, a.y, &clip, FALSE, FALSE);
    for (const auto& line : lines) EXPECT_EQ(dc->GetPixel(line.first - 4, a.y - 4), handle) << line.second;
    // Figures without handles draw nothing.
    EXPECT_FALSE(Modify()->DrawSegment(chart, &none, dc, a.x, a.y, b.x, b.y, &clip, FALSE, FALSE));

    // Stored and selected: a comment shows its frame, a section (pressed on
    // its anchor's handle) a square on each line.
    comment.anchors = {AnchorAt(At(0.1, 0.1)), AnchorAt(At(0.35, 0.3))};
    comment.text.text = "Note";
    section.anchors = {AnchorAt(At(0.15, 0.55))};
    ASSERT_TRUE(record.AddTool(comment));
    ASSERT_TRUE(record.AddTool(section));
    const POINT c1 = PointOf(comment.Anchor(0)), c2 = PointOf(comment.Anchor(1));
    const POINT centre{(c1.x + c2.x) / 2, (c1.y + c2.y) / 2};
    Send(WM_LBUTTONDOWN, centre, MK_LBUTTON);
    Send(WM_LBUTTONUP, centre);
    ASSERT_EQ(Modify()->GetSelected(), 0);
    EXPECT_EQ(Paint()->GetPixel(c1.x + (c2.x - c1.x) / 4, c1.y), frame);
    auto picture = [&](const char* name) {
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
            pane.ShowWindow(SW_SHOW);
            EXPECT_TRUE(win32ui::RenderWindowToPng(pane.GetSafeHwnd(), (std::string(dir) + "/" + name).c_str()));
        }
    };
    picture("chart_comment_selected.png");
    const POINT mark = PointOf(section.Anchor(0));
    const ToolDrawObject stored = Figure(1);
    Send(WM_LBUTTONDOWN, mark, MK_LBUTTON);
    EXPECT_EQ(Modify()->GetDragMode(), 2);
    Send(WM_LBUTTONUP, mark);
    ASSERT_EQ(Modify()->GetSelected(), 1);
    EXPECT_TRUE(Figure(1) == stored) << "a press without a drag moves nothing";
    dc = Paint();
    for (const auto& line : sections->SectionLines(chart, mark.x))
        EXPECT_EQ(dc->GetPixel(line.first - 4, mark.y - 4), handle) << line.second;
    picture("chart_section_selected.png");
}

// While a handle is dragged the cross-hair stands where the handle goes,
// over the painted chart; it goes with the release. A double click on a
// rectangle only selects it.
TEST_F(ChartModify, CrossHairFollowsADraggedHandle) {
    Place(CToolMgr::kTrend, At(0.2, 0.3), At(0.6, 0.6));
    const POINT p2 = PointOf(Figure().Anchor(1));
    const RECT area = chart->GetAreaRect(0);
    Send(WM_LBUTTONDOWN, p2, MK_LBUTTON);
    ASSERT_EQ(Modify()->GetDragMode(), 6);
    EXPECT_FALSE(chart->GetValueCaptionText().IsEmpty()) << "the end's value shows from the press on";
    POINT to{p2.x + 60, p2.y + 20};
    Send(WM_MOUSEMOVE, to, MK_LBUTTON);
    ToolPoint tp{};
    POINT cross{};
    ASSERT_TRUE(chart->PointToToolPoint(0, &to, &tp));
    ASSERT_TRUE(chart->ToolPointToPoint(0, &tp, &cross));
    const int y = area.bottom - 3;
    COLORREF plain = Paint()->GetPixel(cross.x, y);
    CDC* dc = Paint();
    tools.DrawRubberBand(chart, dc, FALSE);
    EXPECT_NE(dc->GetPixel(cross.x, y), plain) << "the cross-hair's vertical line";
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane.GetSafeHwnd(), (std::string(dir) + "/chart_handle_drag.png").c_str()));
    }
    Send(WM_LBUTTONUP, to);
    // Over the selected line's end the cursor names what a press drags.
    const POINT end = PointOf(Figure().Anchor(1));
    Send(WM_MOUSEMOVE, end);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_CROSS));
    dc = Paint();
    plain = dc->GetPixel(cross.x, y);
    tools.DrawRubberBand(chart, dc, FALSE);
    EXPECT_EQ(dc->GetPixel(cross.x, y), plain) << "no cross-hair after the release";

    ToolDrawObject box;
    box.kind = 17;
    box.key = "2";
    box.frequency = 8;
    box.anchors = {AnchorAt(At(0.3, 0.3)), AnchorAt(At(0.5, 0.6))};
    ASSERT_TRUE(record.AddTool(box));
    const POINT centre{(PointOf(box.Anchor(0)).x + PointOf(box.Anchor(1)).x) / 2,
                       (PointOf(box.Anchor(0)).y + PointOf(box.Anchor(1)).y) / 2};
    Send(WM_LBUTTONDBLCLK, centre, MK_LBUTTON);
    EXPECT_EQ(Modify()->GetSelected(), 1);
    EXPECT_EQ(record.GetToolCount(), 2);
    EXPECT_TRUE(Figure(1) == box) << "nothing edited";
}
