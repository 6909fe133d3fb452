// The Fibonacci fan, the rate block and the line.
#include "chart/fantools.h"

#include "chart/toolgeom.h"
#include "chart/toolpanebase.h"
#include "win32/gdi.h"
#include "win32/wnddc.h"

#include <cstdlib>

// Draws and hit-tests figures that reduce to a list of straight segments between two anchors. A
// tool supplies only its Segments; the shared frame uses that one list for the drag band, the
// stored object and the hit test, so the three agree on the shape. Mouse and key placing goes to
// the two-point helpers, which work on m_ptStart and m_ptEnd.
IMPLEMENT_DYNAMIC(CFanFigureTool, CBaseTool)
IMPLEMENT_DYNAMIC(CFibFanTool, CFanFigureTool)
IMPLEMENT_DYNAMIC(CRateBlockTool, CFanFigureTool)
IMPLEMENT_DYNAMIC(CLineTool, CFanFigureTool)

namespace {

bool Same(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

} // namespace

// Rays start at the left-hand point whichever way the drag went, and stop at the right edge or at
// the bottom or top. From (0,0) to (100,100) in an area ending at 200 by 400, ratio 0.5 gives
// slope 0.5; the bottom would be met at x 800, so the ray ends at (200,100). Ratios must stay
// below 1, since 1 makes the slope zero and the divisions below fail.
std::vector<ToolSegment> ToolFanRays(POINT p1, POINT p2, const RECT& r, const std::vector<double>& ratios) {
    std::vector<ToolSegment> rays;
    if (p1.x == p2.x) return rays;
    const POINT a = p1.x < p2.x ? p1 : p2;
    const POINT b = p1.x < p2.x ? p2 : p1;
    // Level points would give a zero slope for every ratio, so one horizontal ray stands for the
    // whole fan.
    if (a.y == b.y) {
        rays.emplace_back(a, POINT{r.right, a.y});
        return rays;
    }
    const double h = std::abs(b.y - a.y);
    const double dx = b.x - a.x;
    for (double ratio : ratios) {
        POINT end;
        if (b.y > a.y) {
            const double s = ((b.y - ratio * h) - a.y) / dx;
            const int x = static_cast<int>((r.bottom - a.y) / s + a.x);
            end = x > r.right ? POINT{r.right, static_cast<int>(a.y + s * (r.right - a.x))} : POINT{x, r.bottom};
        } else {
            // The right-hand point is higher on screen here, so the slope is negative; r.top - a.y
            // is negative as well and x still comes out to the right of a.
            const double s = ((b.y + ratio * h) - a.y) / dx;
            const int x = static_cast<int>(a.x + (r.top - a.y) / s);
            end = x > r.right ? POINT{r.right, static_cast<int>(a.y + s * (r.right - a.x))} : POINT{x, r.top};
        }
        rays.emplace_back(a, end);
    }
    return rays;
}

std::vector<ToolSegment> CFibFanTool::Segments(POINT p1, POINT p2, const RECT& area) const {
    if (p1.x == p2.x) return {};
    // The baseline has to be the first segment, because DrawFigure takes index 0 for the dotted
    // line when HasBaseline() holds.
    std::vector<ToolSegment> s{{p1, p2}};
    for (const ToolSegment& ray : ToolFanRays(p1, p2, area, {0.382, 0.5, 0.618})) s.push_back(ray);
    return s;
}

std::vector<ToolSegment> CRateBlockTool::Segments(POINT p1, POINT p2, const RECT& area) const {
    // Ratio 0.0 takes nothing off the height, so the first ray passes through the second point
    // itself.
    return ToolFanRays(p1, p2, area, {0.0, 0.333, 0.666});
}

std::vector<ToolSegment> CLineTool::Segments(POINT p1, POINT p2, const RECT&) const {
    // Only coinciding points give no figure; a vertical line is valid here, unlike in the fans.
    if (Same(p1, p2)) return {};
    return {{p1, p2}};
}

// ---- the shared frame ----------------------------------------------------------------------------

CFanFigureTool::CFanFigureTool() : m_ptStart(ToolNoPoint()), m_ptEnd(ToolNoPoint()) { m_bTrackDrag = TRUE; }

BOOL CFanFigureTool::Init() {
    m_bTrackDrag = TRUE;
    return TRUE;
}

int CFanFigureTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) {
    return HandleTwoPointMouse(pane, msg, keyFlags, x, y, &m_ptStart, &m_ptEnd);
}

int CFanFigureTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    if (const int r = HandleTwoPointKey(pane, msg, key, repeat, flags, &m_ptStart, &m_ptEnd)) return r;
    return CBaseTool::OnKeyMessage(pane, msg, key, repeat, flags);
}

// Segments after the baseline use the pen the caller has selected, so a pen must be in the DC
// before the call. FALSE means that nothing was drawn.
BOOL CFanFigureTool::DrawFigure(CDC* dc, POINT p1, POINT p2, const RECT& area, COLORREF guide, BOOL invert) const {
    if (!dc) return FALSE;
    const std::vector<ToolSegment> segments = Segments(p1, p2, area);
    if (segments.empty()) return FALSE;
    CRgn clip;
    if (!clip.CreateRectRgnIndirect(&area)) return FALSE;
    size_t from = 0;
    if (HasBaseline()) {
        CPen dotted;
        dotted.CreatePen(PS_DOT, 1, guide);
        CPen* old = dc->SelectObject(&dotted);
        DrawToolLine(dc, segments[0].first.x, segments[0].first.y, segments[0].second.x, segments[0].second.y,
                     invert, &clip);
        // The dotted pen has to leave the DC before the end of this block destroys it.
        dc->SelectObject(old);
        from = 1;
    }
    for (size_t i = from; i < segments.size(); ++i)
        DrawToolLine(dc, segments[i].first.x, segments[i].first.y, segments[i].second.x, segments[i].second.y,
                     invert, &clip);
    return TRUE;
}

BOOL CFanFigureTool::DrawSegment(CToolPaneBase* pane, ToolDrawObject*, CDC* dc, int x1, int y1, int x2, int y2,
                                 const RECT* clip, BOOL xorPass, BOOL) {
    if (!pane || !dc || !clip) return FALSE;
    const COLORREF guide = GetColor(pane, GuideColour());
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, guide);
    CPen* old = dc->SelectObject(&pen);
    const BOOL drawn = DrawFigure(dc, POINT{x1, y1}, POINT{x2, y2}, *clip, guide, xorPass);
    dc->SelectObject(old);
    return drawn;
}

// During a drag, state 0 from FollowDragPoint stops here, 1 refreshes only the caption, and other
// values go on to the cross hair and the figure. Outside a drag the base class takes over.
BOOL CFanFigureTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    if (!pane || !pane->IsToolTracking()) return CBaseTool::DrawRubberBand(pane, dc, erase);
    m_bErase = erase;
    const int state = FollowDragPoint(pane, &m_ptStart, &m_ptEnd);
    if (state == 0) return FALSE;
    if (state == 1) {
        ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), TRUE);
        return FALSE;
    }
    if (CrossHairApplies(pane)) {
        ToggleCrossHair(pane, dc, m_ptEnd);
        ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), erase || m_bErase);
    }
    ChartAreaInfo info;
    if (!dc || !pane->GetAreaInfo(m_nArea, &info)) return FALSE;
    return DrawSegment(pane, &m_obj, dc, m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y, &info.area, TRUE, FALSE);
}

void CFanFigureTool::DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn*) {
    if (!pane || !dc || !obj) return;
    POINT a, b;
    BOOL fa = FALSE, fb = FALSE;
    // Drawing needs both anchors found, while HitTest goes on with just one.
    if (!MapTwoAnchors(pane, *obj, &a, &b, &fa, &fb, FALSE) || !fa || !fb) return;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, TRUE, &area, &info)) return;
    CPen pen;
    CreateToolPen(&pen, obj->pen.style, obj->pen.width, obj->pen.line);
    CPen* old = dc->SelectObject(&pen);
    const int oldRop = dc->SetROP2(R2_COPYPEN);
    DrawFigure(dc, a, b, info.area, GetColor(pane, GuideColour()), FALSE);
    dc->SetROP2(oldRop);
    dc->SelectObject(old);
}

// Rebuilds the segments that DrawFigure would draw and tests a band region around each. A segment
// whose region can't be made is passed over instead of ending the test.
BOOL CFanFigureTool::HitFigure(POINT p1, POINT p2, const RECT& area, POINT pt) const {
    if (::IsRectEmpty(&area) || !PtInRect(&area, pt)) return FALSE;
    for (const ToolSegment& s : Segments(p1, p2, area)) {
        CRgn band;
        if (MakeLineRegion(nullptr, s.first.x, s.first.y, s.second.x, s.second.y, &band) && band.PtInRegion(pt))
            return TRUE;
    }
    return FALSE;
}

BOOL CFanFigureTool::HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency,
                             BOOL keyFlag) {
    if (!pane || !pt || !obj) return FALSE;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, keyFlag, &area, &info)) return FALSE;
    // The point (-1,-1) skips the frequency and shape tests, so the call succeeds once the
    // object's area is found.
    if (!(pt->x == -1 && pt->y == -1)) {
        if (!anyFrequency && obj->frequency != info.frequency) return FALSE;
        POINT a, b;
        BOOL fa = FALSE, fb = FALSE;
        if (!MapTwoAnchors(pane, *obj, &a, &b, &fa, &fb, FALSE) || (!fa && !fb)) return FALSE;
        if (!HitFigure(a, b, info.area, *pt)) return FALSE;
    }
    // A hit also repaints the object, but only when the area shows the frequency the object was
    // stored with.
    if (obj->frequency == info.frequency) RedrawObjectClipped(pane, obj, info.area, FALSE);
    return TRUE;
}
