// The arrow, rectangle and circle tools.
#include "chart/shapetools.h"

#include "chart/toolgeom.h"
#include "chart/toolpanebase.h"
#include "win32/gdi.h"
#include "win32/wnddc.h"

#include <algorithm>

// Draws and hit-tests three chart drawing tools: an arrow placed by one point, and a rectangle and
// a circle spanned by two. Mouse and key messages go to shared one-point or two-point handlers,
// which receive the tool's own point members, and the rubber band later draws from those same
// members. Finished objects take another path: their anchors are mapped to pixels, their chart
// area is looked up, and the shape is painted clipped to that area. The circle derives from the
// rectangle and reuses its corners, input handling, drag tracking, painting and hit logic,
// supplying its own colour index, size check and ellipse flag.
IMPLEMENT_DYNAMIC(CArrowTool, CBaseTool)
IMPLEMENT_DYNAMIC(CRectTool, CBaseTool)
IMPLEMENT_DYNAMIC(CCircleTool, CRectTool)

namespace {

bool Same(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

// Orders two corners given in either direction, because PtInRect needs left < right and top <
// bottom. A drag from (50,80) to (10,20) gives {10,20,50,80}.
RECT Normalised(POINT a, POINT b) {
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The clip region of a drawing; FALSE when it cannot be made.
bool SelectRectClip(CDC* dc, const RECT& r, CRgn* rgn) {
    if (!rgn->CreateRectRgnIndirect(&r)) return false;
    // GDI keeps its own copy of the region and replaces whatever clip the DC had. Callers finish
    // with SelectClipRgn(nullptr), which removes clipping altogether rather than bringing back an
    // earlier clip.
    dc->SelectClipRgn(rgn);
    return true;
}

} // namespace

// ---- arrow ---------------------------------------------------------------------------------------

CArrowTool::CArrowTool(int up) : m_bUp(up ? 1 : 0), m_ptArrow(ToolNoPoint()) {}

// The index argument is ignored; direction alone picks the colour, 286 for up and 287 for down.
COLORREF CArrowTool::GetColor(CToolPaneBase* pane, int) { return CBaseTool::GetColor(pane, m_bUp ? 286 : 287); }

// The arrow scales with the K-line bar width. A null pane gives 0, which BuildArrowPolygon turns
// into its minimum size.
int CArrowTool::GetArrowSize(CToolPaneBase* pane) { return pane ? pane->GetKLineBarWidth() : 0; }

// Builds the outline from the tip round the head and shaft, with (a, b) at the middle of the shaft
// rather than at the tip. For an up arrow at (100,50) with c = 8, h is 4: the tip is (100,34), the
// head base runs from x 92 to 108 at y 42, and the shaft spans x 96 to 104 down to y 58. The down
// arrow mirrors this about y = b, with its tip at y 66.
std::array<POINT, 7> CArrowTool::BuildArrowPolygon(int a, int b, int c) const {
    // Zero or negative sizes would collapse or flip the arrow, so 2 is used, giving a half shaft
    // width of 1.
    if (c <= 0) c = 2;
    const int h = c / 2;
    if (m_bUp)
        return {POINT{a, b - 2 * c}, {a - c, b - c}, {a - h, b - c}, {a - h, b + c}, {a + h, b + c}, {a + h, b - c},
                {a + c, b - c}};
    return {POINT{a, b + 2 * c}, {a - c, b + c}, {a - h, b + c}, {a - h, b - c}, {a + h, b - c}, {a + h, b + c},
            {a + c, b + c}};
}

// Paints a filled arrow, or inverts the pixels under it when inverted is set, so that drawing the
// same arrow again restores the screen. The region, pen and brush are locals, so the old pen and
// brush must be selected back before they are destroyed.
BOOL CArrowTool::DrawArrow(CDC* dc, int x, int y, int size, const RECT& clip, COLORREF colour, BOOL inverted) {
    if (!dc) return FALSE;
    CRgn rgn;
    if (!SelectRectClip(dc, clip, &rgn)) return FALSE;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, colour);
    // R2_NOT ignores the pen colour, so the DC's current pen stays for an inverted pass; the null
    // oldPen then skips the restore below.
    CPen* oldPen = inverted ? nullptr : dc->SelectObject(&pen);
    const int oldRop = dc->SetROP2(inverted ? R2_NOT : R2_COPYPEN);
    CBrush brush;
    brush.CreateSolidBrush(colour);
    CBrush* oldBrush = dc->SelectObject(&brush);
    const std::array<POINT, 7> pts = BuildArrowPolygon(x, y, size);
    dc->Polygon(pts.data(), 7);
    dc->SelectObject(oldBrush);
    dc->SetROP2(oldRop);
    if (oldPen) dc->SelectObject(oldPen);
    dc->SelectClipRgn(nullptr);
    return TRUE;
}

// Tests against the same polygon that DrawArrow paints, so the clickable shape follows the visible
// one at any bar width. Points outside the clip are refused first, since that part of the arrow is
// not drawn.
BOOL CArrowTool::HitArrow(POINT pt, POINT at, int size, const RECT& clip) const {
    if (!PtInRect(&clip, pt)) return FALSE;
    const std::array<POINT, 7> pts = BuildArrowPolygon(at.x, at.y, size);
    CRgn rgn;
    return rgn.CreatePolygonRgn(pts.data(), 7, ALTERNATE) && rgn.PtInRegion(pt);
}

int CArrowTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) {
    return HandleOnePointMouse(pane, msg, keyFlags, x, y, &m_ptArrow, FALSE);
}

int CArrowTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    // A nonzero result means the key was dealt with here; only zero passes it on to the base
    // class.
    if (const int r = HandleOnePointKey(pane, msg, key, repeat, flags, &m_ptArrow, FALSE)) return r;
    return CBaseTool::OnKeyMessage(pane, msg, key, repeat, flags);
}

// An arrow has a single anchor, so the second point is unused. The XOR pass becomes the inverted
// mode of DrawArrow.
BOOL CArrowTool::DrawSegment(CToolPaneBase* pane, ToolDrawObject*, CDC* dc, int x1, int y1, int, int,
                             const RECT* clip, BOOL xorPass, BOOL) {
    if (!clip) return FALSE;
    return DrawArrow(dc, x1, y1, GetArrowSize(pane), *clip, GetColor(pane, 0), xorPass);
}

// While the pane is tracking, recomputes m_ptArrow from the anchor of the object being placed and
// draws it inverted, so a second call at the same position removes it. Without tracking the base
// class takes over.
BOOL CArrowTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    if (!pane || !pane->IsToolTracking()) return CBaseTool::DrawRubberBand(pane, dc, erase);
    m_bErase = erase;
    BOOL found = FALSE;
    if (!AnchorToPoint(pane, &m_obj, m_obj.Anchor(0), &m_ptArrow, &found, TRUE) || !found) return FALSE;
    ChartAreaInfo info;
    if (!pane->GetAreaInfo(m_nArea, &info)) return FALSE;
    return DrawArrow(dc, m_ptArrow.x, m_ptArrow.y, GetArrowSize(pane), info.area, GetColor(pane, 0), TRUE);
}

void CArrowTool::DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn*) {
    if (!pane || !dc || !obj) return;
    POINT p;
    BOOL found = FALSE;
    if (!AnchorToPoint(pane, obj, obj->Anchor(0), &p, &found, FALSE) || !found) return;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, TRUE, &area, &info)) return;
    DrawArrow(dc, p.x, p.y, GetArrowSize(pane), info.area, GetColor(pane, 0), FALSE);
}

// Decides whether the point hits the arrow and, on success, also redraws the object, so a call is
// not free of side effects. The point (-1,-1) skips the frequency and geometry checks and succeeds
// as soon as the object's area is found.
BOOL CArrowTool::HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) {
    if (!pane || !pt || !obj) return FALSE;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, keyFlag, &area, &info)) return FALSE;
    if (!(pt->x == -1 && pt->y == -1)) {
        if (!anyFrequency && obj->frequency != info.frequency) return FALSE;
        POINT p;
        BOOL found = FALSE;
        if (!AnchorToPoint(pane, obj, obj->Anchor(0), &p, &found, FALSE) || !found) return FALSE;
        if (!HitArrow(*pt, p, GetArrowSize(pane), info.area)) return FALSE;
    }
    // With anyFrequency set, an object of another frequency can still be hit, but it is not
    // redrawn.
    if (obj->frequency == info.frequency) {
        // The flag is raised only for this redraw and must be lowered straight after, or later
        // drawing would see it too.
        m_bEraseLabels = TRUE;
        RedrawObjectClipped(pane, obj, info.area, FALSE);
        m_bEraseLabels = FALSE;
    }
    return TRUE;
}

// ---- rectangle -----------------------------------------------------------------------------------

CRectTool::CRectTool() : m_ptCorner1(ToolNoPoint()), m_ptCorner2(ToolNoPoint()) { m_bTrackDrag = TRUE; }

BOOL CRectTool::Init() {
    m_bTrackDrag = TRUE;
    return TRUE;
}

int CRectTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) {
    return HandleTwoPointMouse(pane, msg, keyFlags, x, y, &m_ptCorner1, &m_ptCorner2);
}

int CRectTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    if (const int r = HandleTwoPointKey(pane, msg, key, repeat, flags, &m_ptCorner1, &m_ptCorner2)) return r;
    return CBaseTool::OnKeyMessage(pane, msg, key, repeat, flags);
}

// Resolves the colours, with -1 in the object's pen meaning not set. An unset fill becomes base
// colour 0. A line that is unset, or equal to base colour 0, becomes defLine. A null obj gets both
// defaults.
void CRectTool::ShapeColours(CToolPaneBase* pane, const ToolDrawObject* obj, COLORREF defLine, COLORREF* line,
                             COLORREF* fill) {
    const COLORREF none = static_cast<COLORREF>(-1);
    const COLORREF zero = CBaseTool::GetColor(pane, 0);
    *fill = obj && obj->pen.fill != none ? obj->pen.fill : zero;
    *line = obj && obj->pen.line != none && obj->pen.line != zero ? obj->pen.line : defLine;
}

// Common painter for both shapes. The inverted branch only flips an outline on screen; the other
// resolves the object's pen and colours and paints a filled shape. Callers check pane and dc
// beforehand.
BOOL CRectTool::DrawShape(CToolPaneBase* pane, CDC* dc, int left, int top, int right, int bottom, const RECT& clip,
                          COLORREF line, const ToolDrawObject* obj, BOOL inverted, bool ellipse) {
    CRgn rgn;
    if (!SelectRectClip(dc, clip, &rgn)) return FALSE;
    // The hollow brush keeps the inverted pass to the outline, leaving the chart inside untouched.
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    if (inverted) {
        const int oldRop = dc->SetROP2(R2_NOT);
        dc->Rectangle(left, top, right, bottom);
        dc->SetROP2(oldRop);
    } else {
        COLORREF lineColour, fillColour;
        ShapeColours(pane, obj, line, &lineColour, &fillColour);
        CPen pen;
        CreateToolPen(&pen, obj ? obj->pen.style : PS_SOLID, obj ? obj->pen.width : 1, lineColour);
        CBrush brush;
        brush.CreateSolidBrush(fillColour);
        CPen* oldPen = dc->SelectObject(&pen);
        dc->SelectObject(&brush);
        const int oldRop = dc->SetROP2(R2_COPYPEN);
        if (ellipse) dc->Ellipse(left, top, right, bottom);
        else dc->Rectangle(left, top, right, bottom);
        dc->SetROP2(oldRop);
        dc->SelectObject(oldPen);
    }
    if (oldBrush) dc->SelectObject(oldBrush);
    dc->SelectClipRgn(nullptr);
    return TRUE;
}

// Refuses a shape with no width or no height, so a drag along one axis draws nothing.
BOOL CRectTool::DrawRect(CToolPaneBase* pane, CDC* dc, int left, int top, int right, int bottom, const RECT& clip,
                         COLORREF line, const ToolDrawObject* obj, BOOL inverted) {
    if (!pane || !dc || left == right || top == bottom) return FALSE;
    return DrawShape(pane, dc, left, top, right, bottom, clip, line, obj, inverted, false);
}

BOOL CRectTool::DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                            const RECT* clip, BOOL xorPass, BOOL) {
    if (!clip) return FALSE;
    return DrawRect(pane, dc, x1, y1, x2, y2, *clip, CBaseTool::GetColor(pane, 288), obj, xorPass);
}

// Shared drag step for both shapes. Returns 0 when there is nothing to do, 1 when only the caption
// of the second anchor was updated, and 2 when the corners are ready for the caller to draw the
// band.
int CRectTool::DrawShapeBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    m_bErase = erase;
    const int state = FollowDragPoint(pane, &m_ptCorner1, &m_ptCorner2);
    if (state == 0) return 0;
    if (state == 1) {
        ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), TRUE);
        return 1;
    }
    if (CrossHairApplies(pane)) {
        ToggleCrossHair(pane, dc, m_ptCorner2);
        // m_bErase is read again here, after the drag step, so the caption is erased if either
        // flag is set by now.
        ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), erase || m_bErase);
    }
    return 2;
}

BOOL CRectTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    if (!pane || !pane->IsToolTracking()) return CBaseTool::DrawRubberBand(pane, dc, erase);
    if (DrawShapeBand(pane, dc, erase) != 2) return FALSE;
    ChartAreaInfo info;
    if (!pane->GetAreaInfo(m_nArea, &info) || m_ptCorner1.x == m_ptCorner2.x || m_ptCorner1.y == m_ptCorner2.y)
        return FALSE;
    // The line colour 0 has no effect, because the inverted pass never resolves colours.
    return DrawRect(pane, dc, m_ptCorner1.x, m_ptCorner1.y, m_ptCorner2.x, m_ptCorner2.y, info.area, 0, &m_obj, TRUE);
}

void CRectTool::DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn*) {
    if (!pane || !dc || !obj) return;
    POINT a, b;
    BOOL fa = FALSE, fb = FALSE;
    // Both anchors must be found, since one corner alone does not define the shape.
    if (!MapTwoAnchors(pane, *obj, &a, &b, &fa, &fb, FALSE) || !fa || !fb) return;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, TRUE, &area, &info)) return;
    DrawRect(pane, dc, a.x, a.y, b.x, b.y, info.area, CBaseTool::GetColor(pane, 288), obj, FALSE);
}

// The whole interior counts as a hit, not just the border. PtInRect leaves out the right and
// bottom edges: for {10,20,50,80}, (10,20) hits and (50,80) does not.
BOOL CRectTool::HitRect(POINT pt, POINT a, POINT b, const RECT& clip) {
    if (!PtInRect(&clip, pt)) return FALSE;
    const RECT r = Normalised(a, b);
    return PtInRect(&r, pt);
}

// Uses an elliptic region, so the corners of the bounding box do not count. If the region cannot
// be created, the result is a miss.
BOOL CRectTool::HitEllipse(POINT pt, POINT a, POINT b, const RECT& clip) {
    if (!PtInRect(&clip, pt)) return FALSE;
    const RECT r = Normalised(a, b);
    CRgn rgn;
    return rgn.CreateEllipticRgnIndirect(&r) && rgn.PtInRegion(pt);
}

// Hit logic for both shapes, with ellipse choosing the geometry. As with the arrow, (-1,-1)
// bypasses the point checks, and a hit redraws the object only when its frequency matches the
// area's.
BOOL CRectTool::HitShape(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag,
                         BOOL ellipse) {
    if (!pane || !pt || !obj) return FALSE;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, keyFlag, &area, &info)) return FALSE;
    if (!(pt->x == -1 && pt->y == -1)) {
        if (!anyFrequency && obj->frequency != info.frequency) return FALSE;
        POINT a, b;
        BOOL fa = FALSE, fb = FALSE;
        if (!MapTwoAnchors(pane, *obj, &a, &b, &fa, &fb, FALSE) || (!fa && !fb)) return FALSE;
        if (!(ellipse ? HitEllipse(*pt, a, b, info.area) : HitRect(*pt, a, b, info.area))) return FALSE;
    }
    if (obj->frequency == info.frequency) RedrawObjectClipped(pane, obj, info.area, FALSE);
    return TRUE;
}

BOOL CRectTool::HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) {
    return HitShape(pane, pt, obj, anyFrequency, keyFlag, FALSE);
}

// ---- circle --------------------------------------------------------------------------------------

BOOL CCircleTool::DrawEllipse(CToolPaneBase* pane, CDC* dc, int left, int top, int right, int bottom,
                              const RECT& clip, COLORREF line, const ToolDrawObject* obj, BOOL inverted) {
    // Looser than DrawRect: only two identical corners are refused, so a shape 40 wide and 0 high
    // still goes to DrawShape.
    if (!pane || !dc || (left == right && top == bottom)) return FALSE;
    return DrawShape(pane, dc, left, top, right, bottom, clip, line, obj, inverted, true);
}

BOOL CCircleTool::DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                              const RECT* clip, BOOL xorPass, BOOL) {
    if (!clip) return FALSE;
    return DrawEllipse(pane, dc, x1, y1, x2, y2, *clip, CBaseTool::GetColor(pane, 289), obj, xorPass);
}

BOOL CCircleTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    if (!pane || !pane->IsToolTracking()) return CBaseTool::DrawRubberBand(pane, dc, erase);
    if (DrawShapeBand(pane, dc, erase) != 2) return FALSE;
    ChartAreaInfo info;
    // Uses the same rule as DrawEllipse, so the band disappears only when both corners coincide.
    if (!pane->GetAreaInfo(m_nArea, &info) || Same(m_ptCorner1, m_ptCorner2)) return FALSE;
    return DrawEllipse(pane, dc, m_ptCorner1.x, m_ptCorner1.y, m_ptCorner2.x, m_ptCorner2.y, info.area, 0, &m_obj,
                       TRUE);
}

void CCircleTool::DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn*) {
    if (!pane || !dc || !obj) return;
    POINT a, b;
    BOOL fa = FALSE, fb = FALSE;
    if (!MapTwoAnchors(pane, *obj, &a, &b, &fa, &fb, FALSE) || !fa || !fb) return;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, TRUE, &area, &info)) return;
    DrawEllipse(pane, dc, a.x, a.y, b.x, b.y, info.area, CBaseTool::GetColor(pane, 289), obj, FALSE);
}

BOOL CCircleTool::HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) {
    return HitShape(pane, pt, obj, anyFrequency, keyFlag, TRUE);
}
