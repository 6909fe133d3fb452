// The Fibonacci retracement, the Gann fan and the Fibonacci arcs.
#include "chart/fibtools.h"

#include "chart/toolgeom.h"
#include "chart/toolpanebase.h"
#include "win32/gdi.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Places, draws and hit-tests two-anchor figures: price levels, a boxed fan and arcs. The first
// two share a drag base whose OnMouseMessage keeps pixel points and object anchors in step. Its
// band is drawn by inverting, so a second drawing with unchanged state removes it, and each change
// must sit between two such drawings. The end of the drag paints the final figure and commits the
// object. The arc tool leaves its placing to the two-point helpers. Stored objects are mapped from
// anchors back to pixels before they are drawn or tested.
IMPLEMENT_DYNAMIC(CDragFigureTool, CBaseTool)
IMPLEMENT_DYNAMIC(CFibRetracementTool, CDragFigureTool)
IMPLEMENT_DYNAMIC(CGannTool, CDragFigureTool)
IMPLEMENT_DYNAMIC(CFibArcTool, CBaseTool)

namespace {

bool Same(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
// The point (-1,-1) stands for "no position": the hit tests then skip their frequency and shape
// checks and go straight to the redraw.
bool IsProbe(const POINT* pt) { return pt->x == -1 && pt->y == -1; }

// Selects a pen of the figure into the DC for its lifetime.
class FigurePen {
public:
    // The DC must be non-null and outlive this object, since the destructor uses it again.
    FigurePen(CDC* dc, const ToolDrawObject& obj) : m_dc(dc) {
        CreateToolPen(&m_pen, obj.pen.style, obj.pen.width, obj.pen.line);
        m_old = dc->SelectObject(&m_pen);
    }
    // This body runs before the members are destroyed, so m_pen is out of the DC by the time it is
    // deleted.
    ~FigurePen() { m_dc->SelectObject(m_old); }

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_old;
};

} // namespace

// ---- the drag placing ----------------------------------------------------------------------------

CDragFigureTool::CDragFigureTool() : m_ptStart(ToolNoPoint()), m_ptEnd(ToolNoPoint()) { m_bTrackDrag = TRUE; }

BOOL CDragFigureTool::Init() {
    m_bTrackDrag = TRUE;
    return TRUE;
}

// Toggles the band: called twice with the same points and anchors, it restores the pixels. Call it
// once before changing m_ptStart, m_ptEnd or the anchors and once after, or traces stay on the
// chart.
void CDragFigureTool::DrawBand(CToolPaneBase* pane, CDC* dc) {
    ChartAreaInfo info;
    if (!dc || !pane->GetAreaInfo(m_nArea, &info)) return;
    DrawFigure(pane, &m_obj, dc, m_ptStart, m_ptEnd, info.area, TRUE, GetColor(pane, GuideColour()), FALSE);
}

// Anchor 0 is fixed by the first press and anchor 1 follows the pointer. The return value tells
// the caller whether to start tracking, end it, or treat the message as consumed; 0 leaves the
// message unused.
int CDragFigureTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT, int x, int y) {
    if (!pane) return 0;
    const BOOL tracking = pane->IsToolTracking();
    if (msg == WM_MOUSEMOVE) {
        POINT p;
        if (!tracking) {
            TrackTo(x, y, &p, nullptr, FALSE, FALSE);
            return 0;
        }
        // When the placed anchors are no longer shown, the points and dates are reset and no band
        // is drawn, as there is no matching band left to toggle.
        if (!PlacedAnchorsShown(pane, TRUE)) {
            m_ptStart = m_ptEnd = ToolNoPoint();
            m_obj.Anchor(0).date = m_obj.Anchor(1).date = -1;
            return kToolConsumed;
        }
        CClientDC dc(pane);
        // The old band goes first, because TrackTo overwrites anchor 1 and the retracement derives
        // its level rows from the anchors, not from the pixel points alone.
        DrawBand(pane, &dc);
        TrackTo(x, y, &p, &m_obj.Anchor(1), TRUE, FALSE);
        m_ptEnd = p;
        DrawBand(pane, &dc);
        return kToolConsumed;
    }
    if (msg == WM_LBUTTONDOWN && !tracking) {
        POINT p;
        m_bCrossHairOff = FALSE;
        // Without a usable anchor under the pointer no tracking starts, and the object's key, area
        // and kind keep their old values.
        if (!TrackTo(x, y, &p, &m_obj.Anchor(0), TRUE, FALSE)) return 0;
        // Both anchors start out equal, so the figure has no extent until the pointer moves.
        m_obj.Anchor(1) = m_obj.Anchor(0);
        m_ptStart = m_ptEnd = p;
        m_obj.kind = GetToolID();
        CString key;
        pane->GetAreaKey(m_nArea, &key);
        m_obj.key = key;
        m_obj.frequency = m_nFrequency;
        m_obj.allSymbols = false;
        m_obj.area = m_nArea;
        CClientDC dc(pane);
        // This first toggle is the counterpart of the one that opens the next mouse move.
        DrawBand(pane, &dc);
        return kToolStartTracking;
    }
    // A press or a release ends the drag, so a click that never moves ends on its own release. The
    // Same test below then keeps it from being stored.
    if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) && tracking) {
        if (!PlacedAnchorsShown(pane, TRUE)) return kToolEndTracking;
        CClientDC dc(pane);
        // Removes the band with the old end point before the last position is taken over.
        DrawBand(pane, &dc);
        POINT p;
        TrackTo(x, y, &p, &m_obj.Anchor(1), TRUE, TRUE);
        m_ptEnd = p;
        if (!Same(m_ptEnd, m_ptStart)) {
            ChartAreaInfo info;
            BOOL drawn = FALSE;
            if (pane->GetAreaInfo(m_nArea, &info)) {
                drawn = DrawFigure(pane, &m_obj, &dc, m_ptStart, m_ptEnd, info.area, FALSE,
                                   GetColor(pane, GuideColour()), TRUE);
                // The frequency noted at the press is replaced by the one the area has now, which
                // HitTest later compares with.
                m_obj.frequency = info.frequency;
            }
            m_obj.allSymbols = false;
            // The key is normalised before the commit, so the stored object and the change notice
            // carry the same form.
            pane->NormaliseKey(&m_obj.key);
            // A figure that drew nothing, such as a retracement between equal prices, is stored
            // only if the tool doesn't insist on a drawn result.
            if (drawn || !KeepOnlyWhenDrawn()) {
                CommitObject(pane, m_obj);
                pane->OnToolObjectChanged(m_nArea, m_obj.key);
            }
        }
        return kToolEndTracking;
    }
    return 0;
}

int CDragFigureTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    // A snap key before the end has moved snaps the fixed start instead:
    // both anchors take the snapped price of the bar.
    const bool snapStart = pane && pane->IsToolTracking() && Same(m_ptEnd, m_ptStart) && IsSnapKey(pane, msg, key);
    if (const int r = RouteKeyAsMouse(pane, msg, key, repeat, flags,
                                      [&](UINT m, int x, int y) { return OnMouseMessage(pane, m, 0, x, y); })) {
        // snapStart was worked out before routing, because the routed mouse message can move
        // m_ptEnd and so hide that the drag had not yet left its start.
        if (snapStart && r == kToolConsumed && pane->IsToolTracking()) SnapStart(pane);
        return r;
    }
    return CBaseTool::OnKeyMessage(pane, msg, key, repeat, flags);
}

// If the snapped point can't be mapped to pixels, the drag stays as it was. Otherwise the band is
// toggled off with the old anchors, both anchors take the snapped values, and it is toggled on
// again.
void CDragFigureTool::SnapStart(CToolPaneBase* pane) {
    POINT p;
    if (!pane->ToolPointToPoint(m_nArea, &m_tpFirst, &p)) return;
    CClientDC dc(pane);
    DrawBand(pane, &dc);
    StoreAnchor(m_tpFirst, &m_obj.Anchor(0));
    m_obj.Anchor(0).barIndex = m_tpFirst.barIndex;
    // Copied after barIndex is set, so that both anchors name the same bar.
    m_obj.Anchor(1) = m_obj.Anchor(0);
    m_ptEnd = p;
    DrawBand(pane, &dc);
}

BOOL CDragFigureTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    if (!pane || !pane->IsToolTracking()) return CBaseTool::DrawRubberBand(pane, dc, erase);
    m_bErase = erase;
    // Only state 2 draws the band; for other results nothing is toggled.
    if (FollowDragPoint(pane, &m_ptStart, &m_ptEnd) != 2) return FALSE;
    DrawBand(pane, dc);
    return TRUE;
}

// ---- Fibonacci retracement -----------------------------------------------------------------------

ToolDrawObject CFibRetracementTool::Ordered(const ToolDrawObject& obj) {
    // Works on a copy, so the stored object keeps the order in which it was placed. Afterwards
    // anchor 0 has the later date, which makes the levels independent of the drag direction; equal
    // dates keep their order.
    ToolDrawObject copy = obj;
    // LevelRows uses the third anchor as scratch space for each level, so it has to exist.
    if (copy.anchors.size() < 3) copy.anchors.resize(3);
    if (copy.Anchor(0).date < copy.Anchor(1).date) std::swap(copy.Anchor(0), copy.Anchor(1));
    return copy;
}

// Expects an object from Ordered. Levels are thousandths of the way from anchor 0 to anchor 1:
// with prices 100 and 200, level 500 gives 100 + 500 * 100 * 0.001 = 150.
double CFibRetracementTool::LevelPrice(const ToolDrawObject& o, int i) {
    const double p0 = o.Anchor(0).value, d = o.Anchor(1).value - p0;
    return p0 + kLevels[i] * d * 0.001;
}

// Turns thousandths into text without floating point: 0 gives "0", 50 gives "0.050", 500 gives
// "0.500" and 1618 gives "1.618".
CString CFibRetracementTool::RatioText(int n) {
    char buf[32];
    if (n == 0) std::snprintf(buf, sizeof buf, "%d", n);
    else if (n > 999) std::snprintf(buf, sizeof buf, "%d.%03d", n / 1000, n % 1000);
    else std::snprintf(buf, sizeof buf, "0.%03d", n);
    return CString(buf);
}

// Returns pairs of level index and pixel row, in level order. Drawing and hit testing both use it,
// so a level that gets no row can be neither seen nor clicked. Equal anchor prices give an empty
// list.
std::vector<std::pair<int, int>> CFibRetracementTool::LevelRows(CToolPaneBase* pane, const ToolDrawObject& obj,
                                                                 const RECT& area, BOOL edgeStop) {
    std::vector<std::pair<int, int>> rows;
    ToolDrawObject o = Ordered(obj);
    if (o.Anchor(1).value == o.Anchor(0).value) return rows;
    int previous = kToolNoPos;
    for (int i = 0; i < 10; ++i) {
        // The level keeps the date of anchor 1 and changes only the price, which is enough to find
        // its row.
        o.Anchor(2) = o.Anchor(1);
        o.Anchor(2).value = LevelPrice(o, i);
        POINT p;
        BOOL found = FALSE;
        // The first level that can't be mapped ends the list; later ones are not tried.
        if (!AnchorToPoint(pane, &o, o.Anchor(2), &p, &found, FALSE) || !found) break;
        // With edgeStop, a row on the outer two pixel rows at the top or bottom ends the list.
        // Level 0 is the exception: it is skipped and the others still get their turn.
        if (edgeStop && (p.y == area.top || p.y == area.top + 1 || p.y == area.bottom || p.y == area.bottom - 1)) {
            if (i == 0) continue;
            break;
        }
        // Neighbouring levels can round to the same row. Inverting that row twice would cancel the
        // line, so it is entered once.
        if (p.y == previous) continue;
        rows.emplace_back(i, p.y);
        previous = p.y;
    }
    return rows;
}

// With invert set it toggles the guide and bare level lines for the band; otherwise it paints
// lines and price labels. The solid lines use the caller's pen. done marks a finished figure,
// which leaves out the guide and stops at the area's edges.
BOOL CFibRetracementTool::DrawFigure(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, POINT start, POINT end,
                                     const RECT& area, BOOL invert, COLORREF colour, BOOL done) {
    if (!pane || !dc || !obj) return FALSE;
    if (invert && !done) {
        // The guide between the two points.
        CPen guide;
        guide.CreatePen(PS_SOLID, 1, colour);
        CPen* old = dc->SelectObject(&guide);
        CRgn clip;
        clip.CreateRectRgnIndirect(&area);
        // Drawn ahead of the equal-price test, so a level drag still shows its guide although it
        // has no levels.
        DrawToolLine(dc, start.x, start.y, end.x, end.y, TRUE, &clip);
        dc->SelectObject(old);
    }
    const ToolDrawObject o = Ordered(*obj);
    if (o.Anchor(1).value == o.Anchor(0).value) return FALSE;
    CRgn clip;
    clip.CreateRectRgnIndirect(&area);
    // GDI keeps its own copy of the region. The closing SelectClipRgn(nullptr) removes clipping
    // altogether, so a clip set by the caller is not brought back.
    dc->SelectClipRgn(&clip);
    const int oldRop = dc->SetROP2(R2_COPYPEN);
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    CPen dotted;
    if (!invert) dotted.CreatePen(PS_DOT, 1, colour);
    const std::vector<std::pair<int, int>> rows = LevelRows(pane, *obj, area, done);
    // Anchor 0 is the later one, so this is true when the levels climb in price from the later
    // anchor to the earlier. It decides below which neighbour in the list lies above a row.
    const bool rising = o.Anchor(0).value < o.Anchor(1).value;
    CFont* font = invert ? nullptr : pane->GetToolValueFont();
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    for (size_t r = 0; r < rows.size(); ++r) {
        const int i = rows[r].first, y = rows[r].second;
        dc->SetROP2(invert ? R2_NOT : R2_COPYPEN);
        // Outside the band the halfway level gets the dotted pen, and oldPen stays null for the
        // others, so that the caller's pen is put back only where it was replaced.
        CPen* oldPen = (!invert && kLevels[i] == 500) ? dc->SelectObject(&dotted) : nullptr;
        dc->MoveTo(area.left, y);
        dc->LineTo(area.right, y);
        if (oldPen) dc->SelectObject(oldPen);
        if (invert) continue;
        // The right edge is exclusive, so one pixel to its left is the last column inside the
        // area. The area found there formats the price.
        POINT probe{area.right - 1, y};
        ChartAreaInfo info;
        const int at = pane->HitTestArea(&probe, &info, FALSE);
        CString price;
        // Without an area or a formatted price only the label is dropped; the line is already
        // drawn.
        if (at < 0 || !pane->FormatValue(at, LevelPrice(o, i), &price)) continue;
        CString ratio = RatioText(kLevels[i]);
        CString label;
        if (ratio.IsEmpty()) label = price;
        else label.Format("%s ( %s)", price.GetString(), ratio.GetString());
        const int h = static_cast<int>(tm.tmHeight);
        int limit = area.top;
        // The row above is the next entry when the levels climb and the previous one when they
        // fall; at the end of the list the area's top takes its place.
        if (rising) limit = r + 1 < rows.size() ? rows[r + 1].second : area.top;
        else limit = r > 0 ? rows[r - 1].second : area.top;
        // A label stands on its line and needs its full height free above. At y 100 with height 14
        // it reaches up to 86, so a neighbouring row at 90 suppresses it.
        if (y < area.top || y > area.bottom || y - h <= area.top || y - h <= limit) continue;
        const CSize size = dc->GetTextExtent(label);
        // While HitTest has this flag set, labels are not printed; their rectangles, widened by
        // two pixels, are invalidated with background erase so that the old text gets repainted.
        if (m_bEraseLabels) {
            RECT lr{area.left + 1 - 2, y - h - 2, area.left + 1 + static_cast<int>(size.cx) + 2, y + 2};
            pane->InvalidateRect(&lr, TRUE);
        } else {
            dc->SetTextColor(colour);
            dc->SetBkColor(GetColor(pane, 20));
            dc->TextOut(area.left + 1, y - h, label);
        }
    }
    if (oldFont) dc->SelectObject(oldFont);
    dc->SetBkMode(oldBk);
    dc->SetROP2(oldRop);
    dc->SelectClipRgn(nullptr);
    return TRUE;
}

// Handles just the guide line of the inverting pass. The levels depend on anchor prices and come
// from DrawFigure, so a normal pass reports success without drawing.
BOOL CFibRetracementTool::DrawSegment(CToolPaneBase* pane, ToolDrawObject*, CDC* dc, int x1, int y1, int x2, int y2,
                                      const RECT* clip, BOOL xorPass, BOOL) {
    if (!xorPass || !dc) return TRUE;
    CPen guide;
    guide.CreatePen(PS_SOLID, 1, GetColor(pane, 273));
    CPen* old = dc->SelectObject(&guide);
    CRgn rgn;
    if (clip) rgn.CreateRectRgnIndirect(clip);
    DrawToolLine(dc, x1, y1, x2, y2, TRUE, clip ? &rgn : nullptr);
    dc->SelectObject(old);
    return TRUE;
}

// Draws nothing unless both anchors map to points and the object's area is found. The object's
// line colour also serves for the labels and the dotted parts.
void CDragFigureTool::DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn*) {
    if (!pane || !dc || !obj) return;
    POINT a, b;
    BOOL fa = FALSE, fb = FALSE;
    if (!MapTwoAnchors(pane, *obj, &a, &b, &fa, &fb, FALSE) || !fa || !fb) return;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, TRUE, &area, &info)) return;
    FigurePen pen(dc, *obj);
    DrawFigure(pane, obj, dc, a, b, info.area, FALSE, obj->pen.line, TRUE);
}

BOOL CFibRetracementTool::HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency,
                                  BOOL keyFlag) {
    if (!pane || !pt || !obj) return FALSE;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, keyFlag, &area, &info)) return FALSE;
    if (!IsProbe(pt)) {
        if (!anyFrequency && obj->frequency != info.frequency) return FALSE;
        POINT a, b;
        BOOL fa = FALSE, fb = FALSE;
        if (!MapTwoAnchors(pane, *obj, &a, &b, &fa, &fb, FALSE) || (!fa && !fb)) return FALSE;
        const ToolDrawObject o = Ordered(*obj);
        if (o.Anchor(0).value != o.Anchor(1).value) {
            if (!PtInRect(&info.area, *pt)) return FALSE;
            bool near = false;
            // Levels span the whole area, so only the vertical distance counts: a row at 100 is
            // hit from 98 to 102. Edge rows are included here, as edgeStop is off.
            for (const auto& row : LevelRows(pane, *obj, info.area, FALSE)) near = near || std::abs(pt->y - row.second) < 3;
            if (!near) return FALSE;
        }
    }
    if (obj->frequency == info.frequency) {
        // Must be set for this one redraw only; if it stayed on, later drawing would invalidate
        // labels instead of printing them.
        m_bEraseLabels = TRUE;
        RedrawObjectClipped(pane, obj, info.area, TRUE);
        m_bEraseLabels = FALSE;
    }
    return TRUE;
}

// ---- Gann fan ------------------------------------------------------------------------------------

RECT CGannTool::ExtensionRect(POINT s, POINT e, const RECT& area) {
    // The quarter of the area that opens from the start towards the end point. In an area of 200
    // by 100, start (50,60) and end (80,20) give left 50, top 0, right 200, bottom 61. The extra 1
    // keeps the start's own row or column inside the exclusive edge. Equal coordinates count as
    // left or up.
    RECT r;
    if (s.x < e.x) r.left = s.x, r.right = area.right;
    else r.left = area.left, r.right = s.x + 1;
    if (s.y < e.y) r.top = s.y, r.bottom = area.bottom;
    else r.top = area.top, r.bottom = s.y + 1;
    return r;
}

// One diagonal through the end point, four steeper directions with a fraction of the width and
// four flatter ones with a fraction of the height. Integer division truncates: a width of 80 gives
// 10 for the eighth, but a width of 5 gives 0 and so a vertical ray.
std::vector<POINT> CGannTool::RayDirections(POINT s, POINT e) {
    const int dx = e.x - s.x, dy = e.y - s.y;
    return {POINT{dx / 8, dy}, {dx / 4, dy}, {dx / 3, dy}, {dx / 2, dy}, {dx, dy},
            {dx, dy / 8}, {dx, dy / 4}, {dx, dy / 3}, {dx, dy / 2}};
}

// Gives the line through p in direction d, across r. It becomes a one-sided ray only because
// callers pass the rectangle from ExtensionRect, which has p at its corner. A zero direction,
// possible after truncation on short drags, returns FALSE and the caller skips it.
BOOL CGannTool::ClipRay(POINT p, POINT d, const RECT& r, POINT* a, POINT* b) {
    if (d.x == 0 && d.y == 0) return FALSE;
    if (d.x == 0) {
        *a = POINT{p.x, r.top};
        *b = POINT{p.x, r.bottom};
        return TRUE;
    }
    if (d.y == 0) {
        *a = POINT{r.left, p.y};
        *b = POINT{r.right, p.y};
        return TRUE;
    }
    // A second point one step behind p defines the line; ExtendLineToRect then changes both points
    // in place.
    POINT p1{p.x - d.x, p.y - d.y}, p2 = p;
    ExtendLineToRect(&p1, &p2, d.x, d.y, r);
    *a = p1;
    *b = p2;
    return TRUE;
}

// Collects the box outline and a band along each ray into one region and tests the point against
// it. The inside of the box doesn't count unless a ray crosses it. The box and rays come from the
// same helpers and corners as in DrawFigure, so a change there belongs here too.
BOOL CGannTool::HitFigure(POINT s, POINT e, const RECT& area, POINT pt) {
    CRgn figure;
    const RECT box{std::min(s.x, e.x), std::min(s.y, e.y), std::max(s.x, e.x), std::max(s.y, e.y) + 1};
    CRgn outer, inner;
    // CombineRgn can write only to a region that already exists, hence the empty figure region.
    if (!figure.CreateRectRgn(0, 0, 0, 0) || !outer.CreateRectRgnIndirect(&box) ||
        !inner.CreateRectRgn(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1))
        return FALSE;
    figure.CombineRgn(&outer, &inner, RGN_DIFF);
    const RECT ext = ExtensionRect(s, e, area);
    CRgn extRgn;
    if (!extRgn.CreateRectRgnIndirect(&ext)) return FALSE;
    for (const POINT& d : RayDirections(s, e)) {
        POINT a, b;
        if (!ClipRay(s, d, ext, &a, &b)) continue;
        CRgn band;
        if (!MakeLineRegion(nullptr, a.x, a.y, b.x, b.y, &band)) return FALSE;
        // A band is wider than its ray, so the part reaching beyond the quarter is cut off before
        // it is added.
        band.CombineRgn(&band, &extRgn, RGN_AND);
        figure.CombineRgn(&figure, &band, RGN_OR);
    }
    return figure.PtInRegion(pt);
}

BOOL CGannTool::DrawFigure(CToolPaneBase* pane, ToolDrawObject*, CDC* dc, POINT s, POINT e, const RECT& area,
                           BOOL invert, COLORREF colour, BOOL) {
    if (!pane || !dc) return FALSE;
    CRgn clip;
    if (!clip.CreateRectRgnIndirect(&area)) return FALSE;
    dc->SelectClipRgn(&clip);
    const int oldRop = dc->SetROP2(invert ? R2_NOT : R2_COPYPEN);
    // The mode is only read when inverting, so that the common restore at the end works in both
    // cases.
    const int oldBk = invert ? dc->GetBkMode() : dc->SetBkMode(TRANSPARENT);
    // The box, its interior left as the chart has it.
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    CPen dotted;
    CPen* oldPen = nullptr;
    // If the dotted pen can't be made, oldPen stays null and the box is drawn with the caller's
    // pen.
    if (!invert && dotted.CreatePen(PS_DOT, 1, colour)) oldPen = dc->SelectObject(&dotted);
    dc->Rectangle(std::min(s.x, e.x), std::min(s.y, e.y), std::max(s.x, e.x), std::max(s.y, e.y) + 1);
    // The dotted pen is for the box only; the rays below use the pen the caller selected.
    if (oldPen) dc->SelectObject(oldPen);
    if (oldBrush) dc->SelectObject(oldBrush);
    const RECT ext = ExtensionRect(s, e, area);
    for (const POINT& d : RayDirections(s, e)) {
        POINT a, b;
        if (!ClipRay(s, d, ext, &a, &b)) continue;
        dc->MoveTo(a.x, a.y);
        dc->LineTo(b.x, b.y);
    }
    dc->SetBkMode(oldBk);
    dc->SetROP2(oldRop);
    dc->SelectClipRgn(nullptr);
    return TRUE;
}

BOOL CGannTool::DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                            const RECT* clip, BOOL xorPass, BOOL) {
    if (!clip) return FALSE;
    return DrawFigure(pane, obj, dc, POINT{x1, y1}, POINT{x2, y2}, *clip, xorPass, GetColor(pane, 274), FALSE);
}

BOOL CGannTool::HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) {
    if (!pane || !pt || !obj) return FALSE;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, keyFlag, &area, &info)) return FALSE;
    if (!IsProbe(pt)) {
        if (!anyFrequency && obj->frequency != info.frequency) return FALSE;
        POINT a, b;
        BOOL fa = FALSE, fb = FALSE;
        // One mapped anchor is enough for a hit test, while DrawObject asks for both.
        if (!MapTwoAnchors(pane, *obj, &a, &b, &fa, &fb, FALSE) || (!fa && !fb)) return FALSE;
        if (!HitFigure(a, b, info.area, *pt)) return FALSE;
    }
    if (obj->frequency == info.frequency) RedrawObjectClipped(pane, obj, info.area, FALSE);
    return TRUE;
}

// ---- Fibonacci arcs ------------------------------------------------------------------------------

CFibArcTool::CFibArcTool() : m_ptLineStart(ToolNoPoint()), m_ptLineEnd(ToolNoPoint()) { m_bTrackDrag = TRUE; }

BOOL CFibArcTool::Init() {
    m_bTrackDrag = TRUE;
    return TRUE;
}

int CFibArcTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) {
    return HandleTwoPointMouse(pane, msg, keyFlags, x, y, &m_ptLineStart, &m_ptLineEnd);
}

int CFibArcTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    // A nonzero result means the helper has used the key; otherwise the base class gets it.
    if (const int r = HandleTwoPointKey(pane, msg, key, repeat, flags, &m_ptLineStart, &m_ptLineEnd)) return r;
    return CBaseTool::OnKeyMessage(pane, msg, key, repeat, flags);
}

// Bounding square of circle k, centred on the right-hand point, with the distance between the
// points times the ratio as radius. For (0,0) and (30,40) the distance is 50; a ratio of 0.5 gives
// radius 25 and the box (5,15,55,65). The products are formed in double, so long distances don't
// overflow an int.
RECT CFibArcTool::ArcBox(POINT a, POINT b, int k) {
    const POINT c = a.x < b.x ? b : a, l = a.x < b.x ? a : b;
    const double d = std::sqrt(static_cast<double>(c.x - l.x) * (c.x - l.x) + static_cast<double>(c.y - l.y) * (c.y - l.y));
    const double r = d * kRatios[k];
    return RECT{static_cast<int>(c.x - r), static_cast<int>(c.y - r), static_cast<int>(c.x + r),
                static_cast<int>(c.y + r)};
}

// Adds the base line and three half rings to out. A region already held by out is kept and
// extended, so pass a fresh CRgn to get the figure alone. On failure out may hold part of the
// figure.
BOOL CFibArcTool::MakeFigureRegion(CDC* dc, POINT a, POINT b, CRgn* out) {
    if (!out || a.x == b.x) return FALSE;
    const POINT c = a.x < b.x ? b : a, l = a.x < b.x ? a : b;
    if (!out->GetSafeHandle() && !out->CreateRectRgn(0, 0, 0, 0)) return FALSE;
    CRgn base;
    if (!MakeLineRegion(dc, l.x, l.y, c.x, c.y, &base)) return FALSE;
    out->CombineRgn(out, &base, RGN_OR);
    for (int k = 0; k < 3; ++k) {
        const RECT box = ArcBox(a, b, k);
        // Each half ring: the half disc of the box one pixel out less the
        // half disc one pixel in, on the side facing the left-hand point.
        RECT half;
        // The half depends on the left-hand point: level gives the left half, above gives the
        // upper, below gives the lower. With centre (30,40), box (5,15,55,65) and the left point
        // above, the half is (3,13,58,41), which ends just after the centre row.
        if (l.y == c.y) half = RECT{box.left - 2, box.top - 2, c.x + 1, box.bottom + 3};
        else if (l.y < c.y) half = RECT{box.left - 2, box.top - 2, box.right + 3, c.y + 1};
        else half = RECT{box.left - 2, c.y, box.right + 3, box.bottom + 3};
        CRgn outer, inner, side;
        if (!outer.CreateEllipticRgn(box.left - 1, box.top - 1, box.right + 1, box.bottom + 1) ||
            !inner.CreateEllipticRgn(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1) ||
            !side.CreateRectRgnIndirect(&half))
            return FALSE;
        // The difference has to come first: it makes the thin ring, and the intersection then
        // halves it.
        outer.CombineRgn(&outer, &inner, RGN_DIFF);
        outer.CombineRgn(&outer, &side, RGN_AND);
        out->CombineRgn(out, &outer, RGN_OR);
    }
    return TRUE;
}

// Uses the region from MakeFigureRegion as the clip, so the paint stays within the shape HitTest
// accepts. The base line is dotted in the given colour; the arcs use the pen already in the DC.
// Points in one column give no figure.
BOOL CFibArcTool::DrawArcs(CDC* dc, POINT a, POINT b, const RECT& clip, COLORREF colour, BOOL invert) {
    if (!dc || a.x == b.x) return FALSE;
    const POINT c = a.x < b.x ? b : a, l = a.x < b.x ? a : b;
    CRgn figure, rect;
    if (!MakeFigureRegion(nullptr, a, b, &figure) || !rect.CreateRectRgnIndirect(&clip)) return FALSE;
    figure.CombineRgn(&figure, &rect, RGN_AND);
    CPen dotted;
    dotted.CreatePen(PS_DOT, 1, colour);
    CPen* old = dc->SelectObject(&dotted);
    DrawToolLine(dc, l.x, l.y, c.x, c.y, invert, &figure);
    dc->SelectObject(old);
    dc->SelectClipRgn(&figure);
    const int oldRop = dc->SetROP2(invert ? R2_NOT : R2_COPYPEN);
    for (int k = 0; k < 3; ++k) {
        const RECT box = ArcBox(a, b, k);
        POINT from, to;
        // GDI draws arcs counter-clockwise by default, so the order of the end points picks the
        // half: top to bottom passes the left, right to left the top, left to right the bottom.
        // This must match the halves in MakeFigureRegion, or the clip would hide the arcs.
        if (l.y == c.y) from = {c.x, box.top}, to = {c.x, box.bottom};
        else if (l.y < c.y) from = {box.right, c.y}, to = {box.left, c.y};
        else from = {box.left, c.y}, to = {box.right, c.y};
        // Arc draws a full ellipse when both ends coincide, so a box shrunk to a point is skipped.
        if (Same(from, to)) continue;
        dc->Arc(box.left, box.top, box.right, box.bottom, from.x, from.y, to.x, to.y);
    }
    dc->SetROP2(oldRop);
    dc->SelectClipRgn(nullptr);
    return TRUE;
}

BOOL CFibArcTool::DrawSegment(CToolPaneBase* pane, ToolDrawObject*, CDC* dc, int x1, int y1, int x2, int y2,
                              const RECT* clip, BOOL xorPass, BOOL) {
    if (!clip) return FALSE;
    return DrawArcs(dc, POINT{x1, y1}, POINT{x2, y2}, *clip, GetColor(pane, 275), xorPass);
}

// Follows the drag as the two-point helpers leave it: 0 ends the call, 1 updates only the caption,
// and anything else toggles the cross hair where it applies and then the inverted arcs.
BOOL CFibArcTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    if (!pane || !pane->IsToolTracking()) return CBaseTool::DrawRubberBand(pane, dc, erase);
    m_bErase = erase;
    const int state = FollowDragPoint(pane, &m_ptLineStart, &m_ptLineEnd);
    if (state == 0) return FALSE;
    if (state == 1) {
        ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), TRUE);
        return FALSE;
    }
    if (CrossHairApplies(pane)) {
        ToggleCrossHair(pane, dc, m_ptLineEnd);
        ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), erase || m_bErase);
    }
    ChartAreaInfo info;
    if (!pane->GetAreaInfo(m_nArea, &info)) return FALSE;
    return DrawArcs(dc, m_ptLineStart, m_ptLineEnd, info.area, GetColor(pane, 275), TRUE);
}

// The object's pen draws the arcs, and its line colour is passed on for the dotted base line.
void CFibArcTool::DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn*) {
    if (!pane || !dc || !obj) return;
    POINT a, b;
    BOOL fa = FALSE, fb = FALSE;
    if (!MapTwoAnchors(pane, *obj, &a, &b, &fa, &fb, FALSE) || !fa || !fb) return;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, TRUE, &area, &info)) return;
    FigurePen pen(dc, *obj);
    DrawArcs(dc, a, b, info.area, obj->pen.line, FALSE);
}

BOOL CFibArcTool::HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) {
    if (!pane || !pt || !obj) return FALSE;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, keyFlag, &area, &info)) return FALSE;
    if (!IsProbe(pt)) {
        if (!anyFrequency && obj->frequency != info.frequency) return FALSE;
        POINT a, b;
        BOOL fa = FALSE, fb = FALSE;
        if (!MapTwoAnchors(pane, *obj, &a, &b, &fa, &fb, FALSE) || (!fa && !fb)) return FALSE;
        // The figure region isn't limited to the chart area, so a point outside the area is turned
        // away first, before any region is built.
        if (IsRectEmpty(&info.area) || !PtInRect(&info.area, *pt)) return FALSE;
        CRgn figure;
        if (!MakeFigureRegion(nullptr, a, b, &figure) || !figure.PtInRegion(*pt)) return FALSE;
    }
    if (obj->frequency == info.frequency) RedrawObjectClipped(pane, obj, info.area, FALSE);
    return TRUE;
}
