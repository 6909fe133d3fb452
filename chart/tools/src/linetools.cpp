// The trend, vertical and horizontal line tools.
#include "chart/linetools.h"

#include "chart/toolgeom.h"
#include "chart/toolpanebase.h"
#include "common/paint/fontmgr.h"
#include "dizi/fontref.h"
#include "pages/records/panerecord.h"
#include "win32/gdi.h"
#include "win32/wnddc.h"

#include <cstdio>
#include <cstdlib>

// Places, paints and hit-tests four chart figures: a trend line, a vertical line, a horizontal
// line and a channel of parallel lines. While a figure is being placed, its anchors live in m_obj,
// and the pixel points beside them are refreshed from those anchors or from the drag point.
// DrawObject maps a stored figure's anchors to pixels on each paint, and HitTest repeats that
// mapping and repaints through RedrawHit. The first three tools leave mouse and keys to shared
// one-point or two-point handlers. The channel runs its own sequence of press, drag, release and
// second press, with m_bOffsetPhase separating the base line from the spacing.
IMPLEMENT_DYNAMIC(CTrendTool, CBaseTool)
IMPLEMENT_DYNAMIC(CVertTool, CBaseTool)
IMPLEMENT_DYNAMIC(CHorzTool, CBaseTool)

namespace {

// The figure's area and its geometry; false when the chart does not show it.
bool FindArea(CToolPaneBase* pane, const ToolDrawObject& obj, BOOL keyFlag, int* area, ChartAreaInfo* info) {
    *area = pane->FindAreaByKey(obj.key, keyFlag);
    // A negative index means no area carries the key, and the test stops before GetAreaInfo sees
    // it. *area is written in either case, so callers use it only after TRUE.
    return *area >= 0 && pane->GetAreaInfo(*area, info);
}

// The line through two points prolonged to the edges of `rect` and drawn
// clipped to it.
void DrawExtendedLine(CDC* dc, POINT a, POINT b, const RECT& rect, BOOL xorPass) {
    // The direction comes from the untouched a and b, because ExtendLineToRect moves the copies.
    // Two equal points would give the direction (0, 0), so the paint paths of the trend line leave
    // such a pair out beforehand.
    POINT p1 = a, p2 = b;
    ExtendLineToRect(&p1, &p2, b.x - a.x, b.y - a.y, rect);
    CRgn clip;
    clip.CreateRectRgnIndirect(&rect);
    DrawToolLine(dc, p1.x, p1.y, p2.x, p2.y, xorPass, &clip);
}

// The digit font of the value labels: the window's own, else kind 1 of the
// font set the window prepares for its value texts (`fonts` keeps it).
CFont* LabelFont(CToolPaneBase* pane, CFontSet* fonts) {
    // The returned font can belong to `fonts`, so callers keep that set alive until the text is
    // out and the old font is selected back. When the window has its own font, the set stays
    // unprepared.
    if (CFont* own = pane->GetToolValueFont()) return own;
    pane->PrepareValueFormat(fonts);
    CFontRef* ref = fonts->GetFont(1, fonts->GetDigitFace().IsEmpty());
    return ref ? ref->GetFont() : nullptr;
}

// Repaints a figure once in its area after a hit.
void RedrawHit(CBaseTool* tool, CToolPaneBase* pane, ToolDrawObject* obj, const RECT& area) {
    // Area -1 asks for the rectangle of the whole chart. Without one there is nothing to clip to,
    // and the repaint is skipped.
    RECT chart;
    if (!pane->GetAreaRect(&chart, -1)) return;
    RECT r = area;
    // Widened to the chart's right edge, so that the strip beside the area, where the horizontal
    // line puts its price label, lies within the region too.
    r.right = chart.right;
    CClientDC dc(pane);
    CRgn clip;
    clip.CreateRectRgnIndirect(&r);
    dc.SelectClipRgn(&clip);
    tool->DrawObject(pane, &dc, obj, &clip);
    // The vertical and horizontal DrawObject select the passed region again at their end, so the
    // clip has to be lifted here, after the call.
    dc.SelectClipRgn(nullptr);
}

} // namespace

// ---- trend line ----------------------------------------------------------------------------------

CTrendTool::CTrendTool() : m_ptLineStart(ToolNoPoint()), m_ptLineEnd(ToolNoPoint()) { m_bTrackDrag = TRUE; }

BOOL CTrendTool::Init() {
    m_bTrackDrag = TRUE;
    return TRUE;
}

// The shared handler gets both pixel ends by address and updates them in place; DrawRubberBand
// later starts from those values.
int CTrendTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) {
    return HandleTwoPointMouse(pane, msg, keyFlags, x, y, &m_ptLineStart, &m_ptLineEnd);
}

// A nonzero result means the two-point handler dealt with the key. Only a 0 lets the base class
// see it, so one key is not acted on twice.
int CTrendTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    if (const int r = HandleTwoPointKey(pane, msg, key, repeat, flags, &m_ptLineStart, &m_ptLineEnd)) return r;
    return CBaseTool::OnKeyMessage(pane, msg, key, repeat, flags);
}

void CTrendTool::CancelCapture() { ::ReleaseCapture(); }

// `clip` does double duty: the line is prolonged to its edges and also clipped to it. The pen is
// whatever the caller has selected into dc. The result tells whether a line was drawn.
BOOL CTrendTool::DrawSegment(CToolPaneBase*, ToolDrawObject*, CDC* dc, int x1, int y1, int x2, int y2,
                             const RECT* clip, BOOL xorPass, BOOL) {
    if (!dc || !clip) return FALSE;
    // A segment without length has no direction to prolong, so the inverting pass reports it as
    // not drawn.
    if (xorPass && x1 == x2 && y1 == y2) return FALSE;
    DrawExtendedLine(dc, POINT{x1, y1}, POINT{x2, y2}, *clip, xorPass);
    return TRUE;
}

// An anchor counts only if the mapping succeeds and also sets `found`. With firstOnly the second
// anchor is not looked at, which suits the stage when only the start has been set.
BOOL CTrendTool::HasAnchorPoints(CToolPaneBase* pane, BOOL firstOnly) {
    if (!pane) return FALSE;
    POINT p;
    BOOL found = FALSE;
    if (!AnchorToPoint(pane, &m_obj, m_obj.Anchor(0), &p, &found, TRUE) || !found) return FALSE;
    if (firstOnly) return TRUE;
    return AnchorToPoint(pane, &m_obj, m_obj.Anchor(1), &p, &found, TRUE) && found;
}

// Outside tracking, or without a pane, the base class takes over. While tracking, the result is
// TRUE only when the ends were refreshed for a new drawing.
BOOL CTrendTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    if (!pane || !pane->IsToolTracking()) return CBaseTool::DrawRubberBand(pane, dc, erase);
    m_bErase = erase;
    // The end follows the drag point (the cursor once it left the end).
    POINT a = m_ptLineStart, b = m_ptLineEnd;
    // a and b are working copies seeded with the last ends. The members are overwritten only after
    // both early returns, so a call that draws nothing leaves the previous position intact.
    const int state = FollowDragPoint(pane, &a, &b);
    if (state == 0) return FALSE;
    // State 1 refreshes the caption of the second anchor and draws no line, hence the FALSE.
    if (state == 1) {
        ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), TRUE);
        return FALSE;
    }
    m_ptLineStart = a;
    m_ptLineEnd = b;
    if (CrossHairApplies(pane)) {
        ToggleCrossHair(pane, dc, m_ptLineEnd);
        ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), erase || m_bErase);
    }
    // The ends are already stored at this point, so a missing dc, a missing area or a line of no
    // length suppresses just the drawing, and the result is still TRUE.
    ChartAreaInfo info;
    if (dc && pane->GetAreaInfo(m_nArea, &info) && !(a.x == b.x && a.y == b.y))
        DrawExtendedLine(dc, m_ptLineStart, m_ptLineEnd, info.area, TRUE);
    return TRUE;
}

// The visibility flags are not requested (nullptr): an anchor outside the view still fixes the
// direction, and the prolonged line may cross the area all the same. Both anchors must map to
// different points, though.
void CTrendTool::DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn*) {
    if (!pane || !dc || !obj || obj->anchors.size() < 2) return;
    POINT a, b;
    if (!AnchorToPoint(pane, obj, obj->Anchor(0), &a, nullptr, FALSE) ||
        !AnchorToPoint(pane, obj, obj->Anchor(1), &b, nullptr, FALSE) || (a.x == b.x && a.y == b.y))
        return;
    int area;
    ChartAreaInfo info;
    if (!FindArea(pane, *obj, TRUE, &area, &info)) return;
    // The pen is local, so the old one must be selected back before this function ends; GDI does
    // not delete a pen that is still selected into a dc.
    CPen pen;
    CreateToolPen(&pen, obj->pen.style, obj->pen.width, obj->pen.line);
    CPen* old = dc->SelectObject(&pen);
    DrawExtendedLine(dc, a, b, info.area, FALSE);
    dc->SelectObject(old);
}

// The point (-1, -1) is a probe: it skips the geometry, repaints the figure if its frequency is
// the area's, and returns FALSE. Any other point returns TRUE only when it lies on the line.
BOOL CTrendTool::HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) {
    if (!pane || !pt || !obj || obj->anchors.size() < 2) return FALSE;
    int area;
    ChartAreaInfo info;
    if (!FindArea(pane, *obj, keyFlag, &area, &info)) return FALSE;
    if (!(pt->x == -1 && pt->y == -1)) {
        // anyFrequency lifts this test only. A figure of another frequency can then be hit, but
        // the repaint further down still leaves it out.
        if (!anyFrequency && obj->frequency != info.frequency) return FALSE;
        POINT a, b;
        BOOL fa = FALSE, fb = FALSE;
        // Both anchors must map to pixels, yet one visible anchor is enough. With neither in view
        // the line cannot be picked, even where its prolonged part crosses the area.
        if (!AnchorToPoint(pane, obj, obj->Anchor(0), &a, &fa, FALSE) ||
            !AnchorToPoint(pane, obj, obj->Anchor(1), &b, &fb, FALSE) || (!fa && !fb))
            return FALSE;
        if (IsRectEmpty(&info.area) || !PtInRect(&info.area, *pt)) return FALSE;
        // The line is handed over as a direction and one point on it, not as two ends, in keeping
        // with a figure that is drawn beyond its anchors.
        if (!IsNearLine(b.x - a.x, b.y - a.y, a.x, a.y, pt->x, pt->y)) return FALSE;
    }
    // Probes reach this line too; that is how a caller gets a repaint without a hit.
    if (obj->frequency == info.frequency) RedrawHit(this, pane, obj, info.area);
    return !(pt->x == -1 && pt->y == -1);
}

// ---- vertical line -------------------------------------------------------------------------------

CVertTool::CVertTool() : m_ptMark(ToolNoPoint()) { m_bTrackDrag = TRUE; }

BOOL CVertTool::Init() {
    m_bTrackDrag = TRUE;
    return TRUE;
}

// The one-point handler is shared with the horizontal line; the final TRUE selects the vertical
// behaviour, and CHorzTool passes FALSE.
int CVertTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) {
    return HandleOnePointMouse(pane, msg, keyFlags, x, y, &m_ptMark, TRUE);
}

int CVertTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    if (const int r = HandleOnePointKey(pane, msg, key, repeat, flags, &m_ptMark, TRUE)) return r;
    return CBaseTool::OnKeyMessage(pane, msg, key, repeat, flags);
}

void CVertTool::CancelCapture() { ::ReleaseCapture(); }

// Both numbers are packed decimals, taken apart by division and remainder. A time of 93005 gives
// 9, 30 and 5, so frequency 1 prints "09:30:05" and frequency 2 prints "09:30". A date whose last
// four digits are 0307 gives month 3 and day 7, which frequency 8 prints as "03/07". A frequency
// outside 1 to 22 yields an empty label.
CString CVertTool::FormatDateLabel(int f, int date, int t) {
    const int Y = date / 10000, M = date % 10000 / 100, D = date % 100;
    const int h = t / 10000, m = t % 10000 / 100, s = t % 100;
    char buf[32] = "";
    if (f == 1) std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    else if ((f >= 2 && f <= 7) || (f >= 17 && f <= 22)) std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
    else if (f >= 8 && f <= 13) std::snprintf(buf, sizeof buf, "%02d/%02d", M, D);
    else if (f == 14 || f == 15) std::snprintf(buf, sizeof buf, "%d/%02d", Y, M);
    else if (f == 16) std::snprintf(buf, sizeof buf, "%d", Y);
    return CString(buf);
}

// Draws the line through the full height of the chart, across its areas, and in the normal pass
// adds a date label on the scale. The caller selects the pen; `text` colours the label only.
void CVertTool::DrawLine(CToolPaneBase* pane, CDC* dc, int x, const RECT& chart, int frequency, COLORREF text,
                         BOOL invert) {
    const RECT scale = pane->GetDateScaleRect();
    // The clip spans chart and date scale together, because the label is painted outside the chart
    // rectangle. An empty scale adds nothing to the union.
    RECT both;
    UnionRect(&both, &chart, &scale);
    CRgn clip;
    clip.CreateRectRgnIndirect(&both);
    dc->SelectClipRgn(&clip);
    int oldRop = 0;
    // R2_NOT inverts the pixels whatever the pen colour, so a second pass at the same x restores
    // the picture. The old mode goes back at once, so the label and later drawing are not
    // inverted.
    if (invert) oldRop = dc->SetROP2(R2_NOT);
    dc->MoveTo(x, chart.top);
    // LineTo leaves out its end pixel, hence the + 1.
    dc->LineTo(x, chart.bottom + 1);
    if (invert) dc->SetROP2(oldRop);
    // An inverting pass gets no label: the filled background could not be undone by drawing it
    // again.
    if (!invert && !IsRectEmpty(&scale)) {
        // The date is read back from the pixel column, not from the anchor. The bottom of a RECT
        // lies just outside it, so the probe point sits one pixel higher to fall inside the chart.
        POINT p{x, chart.bottom - 1};
        ToolPoint tp{};
        ChartAreaInfo info;
        const int area = pane->HitTestArea(&p, &info, TRUE);
        if (area >= 0 && pane->PointToToolPoint(area, &p, &tp)) {
            const CString label = FormatDateLabel(frequency, tp.tradeDate, tp.time);
            CFontSet fonts;
            CFont* font = LabelFont(pane, &fonts);
            CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
            const CSize size = dc->GetTextExtent(label);
            // The label is centred on the line: with x = 200 and a text 40 wide, the box runs from
            // 180 to 221. It must be measured after the font is selected, or the width would
            // belong to another font.
            RECT r{x - static_cast<int>(size.cx) / 2, scale.top + 1, 0, 0};
            r.right = r.left + size.cx + 1;
            r.bottom = r.top + size.cy;
            const int oldBk = dc->SetBkMode(TRANSPARENT);
            dc->SetBkColor(GetColor(pane, 20));
            dc->FillSolidRect(&r, GetColor(pane, 20));
            dc->SetTextColor(text);
            dc->DrawText(label, &r, DT_VCENTER | DT_SINGLELINE);
            dc->SetBkMode(oldBk);
            // Taken out of the dc while `fonts` is still in scope, since that set may own the
            // font.
            if (oldFont) dc->SelectObject(oldFont);
        }
    }
    // This drops any clip the caller had set; DrawObject puts its own back afterwards.
    dc->SelectClipRgn(nullptr);
}

// Only x1 matters, since the line spans the chart from top to bottom whatever rectangle is passed.
// Without an object the tool's current frequency decides the label format.
BOOL CVertTool::DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int, int, int,
                            const RECT* clip, BOOL xorPass, BOOL) {
    RECT chart;
    if (!pane || !dc || !pane->GetAreaRect(&chart, -1)) return FALSE;
    (void)clip;
    DrawLine(pane, dc, x1, chart, obj ? obj->frequency : m_nFrequency, GetColor(pane, 270), xorPass);
    return TRUE;
}

// The anchor, not the old pixel, is the source: m_ptMark is mapped anew on each call, so the line
// lands correctly after the chart has scrolled or changed scale. If the anchor is out of view,
// nothing is drawn and FALSE is returned.
BOOL CVertTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    if (!pane || !pane->IsToolTracking()) return CBaseTool::DrawRubberBand(pane, dc, erase);
    m_bErase = erase;
    BOOL found = FALSE;
    if (!AnchorToPoint(pane, &m_obj, m_obj.Anchor(0), &m_ptMark, &found, TRUE) || !found) return FALSE;
    if (CrossHairApplies(pane)) {
        ToggleCrossHair(pane, dc, m_ptMark);
        ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(0), erase || m_bErase);
    }
    RECT chart;
    // The text colour 0 has no effect here, because the inverting pass returns without a label.
    if (dc && pane->GetAreaRect(&chart, -1)) DrawLine(pane, dc, m_ptMark.x, chart, m_obj.frequency, 0, TRUE);
    return TRUE;
}

// Unlike the trend line, this one must have its anchor in view: a vertical line whose column is
// off the chart has no visible part.
void CVertTool::DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) {
    if (!pane || !dc || !obj) return;
    POINT p;
    BOOL found = FALSE;
    if (!AnchorToPoint(pane, obj, obj->Anchor(0), &p, &found, TRUE) || !found) return;
    int area;
    ChartAreaInfo info;
    RECT chart;
    if (!FindArea(pane, *obj, TRUE, &area, &info) || !pane->GetAreaRect(&chart, -1)) return;
    CPen pen;
    CreateToolPen(&pen, obj->pen.style, obj->pen.width, obj->pen.line);
    CPen* old = dc->SelectObject(&pen);
    // The label takes the colour of the figure's own pen, so it can be matched to its line.
    DrawLine(pane, dc, p.x, chart, obj->frequency, obj->pen.line, FALSE);
    dc->SelectObject(old);
    // The caller's clip region holds for the figures drawn after this one.
    if (clip && clip->GetSafeHandle()) dc->SelectClipRgn(clip);
}

// Follows the same probe convention as the trend line, but tests against the whole chart, so the
// line can be picked in areas other than the one its key names.
BOOL CVertTool::HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) {
    if (!pane || !pt || !obj) return FALSE;
    int area;
    ChartAreaInfo info;
    // Zeroed so that it stays empty if the chart rectangle cannot be had; the IsRectEmpty test
    // below then turns a real point away.
    RECT chart{};
    if (!FindArea(pane, *obj, keyFlag, &area, &info)) return FALSE;
    pane->GetAreaRect(&chart, -1);
    const bool probe = pt->x == -1 && pt->y == -1;
    if (!probe) {
        if (!anyFrequency && obj->frequency != info.frequency) return FALSE;
        POINT p;
        BOOL found = FALSE;
        if (!AnchorToPoint(pane, obj, obj->Anchor(0), &p, &found, FALSE) || !found) return FALSE;
        // Two pixels of play on each side: a line at x = 100 is hit from 98 to 102, at any height
        // within the chart.
        if (IsRectEmpty(&chart) || !PtInRect(&chart, *pt) || std::abs(pt->x - p.x) >= 3) return FALSE;
    }
    if (obj->frequency == info.frequency) RedrawHit(this, pane, obj, chart);
    return !probe;
}

// Date, time key and frequency decide, compared with stored figures of kind 2. The area key plays
// no part, because a vertical line crosses the areas and a second one at the same bar would cover
// it exactly.
BOOL CVertTool::HasDuplicate(CToolPaneBase* pane, ToolDrawObject* obj) {
    CPaneRecord* record = pane ? pane->GetPaneData() : nullptr;
    if (!record || !obj || record->GetToolCount() == 0) return FALSE;
    for (const ToolDrawObject& stored : *record->GetToolList()) {
        if (stored.kind == 2 && stored.frequency == obj->frequency && stored.Anchor(0).date == obj->Anchor(0).date &&
            stored.Anchor(0).timeKey == obj->Anchor(0).timeKey)
            return TRUE;
    }
    return FALSE;
}

// ---- horizontal line -----------------------------------------------------------------------------

CHorzTool::CHorzTool() : m_ptMark(ToolNoPoint()) { m_bTrackDrag = TRUE; }

BOOL CHorzTool::Init() {
    m_bTrackDrag = TRUE;
    return TRUE;
}

int CHorzTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) {
    return HandleOnePointMouse(pane, msg, keyFlags, x, y, &m_ptMark, FALSE);
}

int CHorzTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    if (const int r = HandleOnePointKey(pane, msg, key, repeat, flags, &m_ptMark, FALSE)) return r;
    return CBaseTool::OnKeyMessage(pane, msg, key, repeat, flags);
}

void CHorzTool::CancelCapture() { ::ReleaseCapture(); }

// Draws in two steps with different clipping: first the line inside its area, then, in the normal
// pass only, the price label outside it. `obj` supplies the price, `y` the row.
void CHorzTool::DrawLine(CToolPaneBase* pane, CDC* dc, const ToolDrawObject& obj, int y, const RECT& area,
                         COLORREF text, BOOL invert) {
    CRgn clip;
    clip.CreateRectRgnIndirect(&area);
    dc->SelectClipRgn(&clip);
    int oldRop = 0;
    if (invert) oldRop = dc->SetROP2(R2_NOT);
    dc->MoveTo(area.left, y);
    dc->LineTo(area.right + 1, y);
    if (invert) dc->SetROP2(oldRop);
    // The clip has to go before the label, which starts at area.right + 1 and would otherwise be
    // cut away.
    dc->SelectClipRgn(nullptr);
    if (invert) return;
    // The price label just right of the area, centred on the line.
    POINT probe{area.right - 1, y};
    // The probe lies one pixel inside the right edge, as area.right itself is no longer part of
    // the rectangle. The label shows the anchor's stored value, so it does not suffer from the
    // rounding of a price to a pixel row.
    ChartAreaInfo info;
    const int at = pane->HitTestArea(&probe, &info, FALSE);
    CString label;
    if (at < 0 || !pane->FormatValue(at, obj.Anchor(0).value, &label)) return;
    CFontSet fonts;
    CFont* font = LabelFont(pane, &fonts);
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    const CSize size = dc->GetTextExtent(label);
    const int h = static_cast<int>(size.cy);
    // The label appears only if it fits between top and bottom. With an area from 0 to 100 and a
    // text 14 high, y must lie from 8 to 92; nearer the edge the line stands without a label.
    if (y - h / 2 > area.top && y + h / 2 < area.bottom) {
        // While HitTest repaints, the label is not drawn over the old one. Its rectangle, two
        // pixels larger on each side, is invalidated instead, and the next paint of the window
        // fills it afresh.
        if (m_bEraseLabels) {
            RECT r{area.right + 1, y - h / 2, area.right + 1 + static_cast<int>(size.cx), y - h / 2 + h};
            InflateRect(&r, 2, 2);
            pane->InvalidateRect(&r, TRUE);
        } else {
            dc->SetTextColor(text);
            dc->SetBkColor(GetColor(pane, 20));
            dc->TextOut(area.right + 1, y - h / 2, label);
        }
    }
    // Reached with or without a drawn label, so the font is always out of the dc before `fonts` is
    // destroyed. The early returns above happen before it is selected.
    if (oldFont) dc->SelectObject(oldFont);
}

// Only y1 is used, and `clip` serves as the area to span. The object is required because the label
// is formatted from its anchor value.
BOOL CHorzTool::DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int, int y1, int, int,
                            const RECT* clip, BOOL xorPass, BOOL) {
    if (!pane || !dc || !clip || !obj) return FALSE;
    DrawLine(pane, dc, *obj, y1, *clip, GetColor(pane, 271), xorPass);
    return TRUE;
}

// Works as the vertical line's does, except that the line is confined to the area being drawn in,
// m_nArea, instead of the whole chart.
BOOL CHorzTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    if (!pane || !pane->IsToolTracking()) return CBaseTool::DrawRubberBand(pane, dc, erase);
    m_bErase = erase;
    BOOL found = FALSE;
    if (!AnchorToPoint(pane, &m_obj, m_obj.Anchor(0), &m_ptMark, &found, TRUE) || !found) return FALSE;
    if (CrossHairApplies(pane)) {
        ToggleCrossHair(pane, dc, m_ptMark);
        ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(0), erase || m_bErase);
    }
    ChartAreaInfo info;
    if (dc && pane->GetAreaInfo(m_nArea, &info)) DrawLine(pane, dc, m_obj, m_ptMark.y, info.area, 0, TRUE);
    return TRUE;
}

// The anchor must be in view, since a horizontal line outside the area's value range has nothing
// to show.
void CHorzTool::DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) {
    if (!pane || !dc || !obj) return;
    POINT p;
    BOOL found = FALSE;
    if (!AnchorToPoint(pane, obj, obj->Anchor(0), &p, &found, TRUE) || !found) return;
    int area;
    ChartAreaInfo info;
    if (!FindArea(pane, *obj, TRUE, &area, &info)) return;
    CPen pen;
    CreateToolPen(&pen, obj->pen.style, obj->pen.width, obj->pen.line);
    CPen* old = dc->SelectObject(&pen);
    DrawLine(pane, dc, *obj, p.y, info.area, obj->pen.line, FALSE);
    dc->SelectObject(old);
    // DrawLine ends with no clip at all, so the caller's region is selected again for what is
    // painted next.
    if (clip && clip->GetSafeHandle()) dc->SelectClipRgn(clip);
}

// The tolerance is measured vertically here: a line at y = 50 is hit from 48 to 52, anywhere
// across its own area.
BOOL CHorzTool::HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) {
    if (!pane || !pt || !obj) return FALSE;
    int area;
    ChartAreaInfo info;
    if (!FindArea(pane, *obj, keyFlag, &area, &info)) return FALSE;
    const bool probe = pt->x == -1 && pt->y == -1;
    if (!probe) {
        if (!anyFrequency && obj->frequency != info.frequency) return FALSE;
        POINT p;
        BOOL found = FALSE;
        if (!AnchorToPoint(pane, obj, obj->Anchor(0), &p, &found, FALSE) || !found) return FALSE;
        if (IsRectEmpty(&info.area) || !PtInRect(&info.area, *pt) || std::abs(pt->y - p.y) >= 3) return FALSE;
    }
    // The flag reaches DrawLine by way of RedrawHit and DrawObject. It must be set just around
    // that call: left on, later paints would keep invalidating the label instead of drawing it.
    m_bEraseLabels = TRUE;
    if (obj->frequency == info.frequency) RedrawHit(this, pane, obj, info.area);
    m_bEraseLabels = FALSE;
    return !probe;
}

// Among figures of kind 3 with the same key and frequency, a match is either the same value or the
// same pixel row. Two close prices that both map to y = 150 count as duplicates, though they may
// not at a larger scale. If the new anchor cannot be mapped, the values alone decide.
BOOL CHorzTool::HasDuplicate(CToolPaneBase* pane, ToolDrawObject* obj) {
    CPaneRecord* record = pane ? pane->GetPaneData() : nullptr;
    if (!record || !obj) return FALSE;
    POINT mine;
    BOOL found = FALSE;
    const BOOL mapped = AnchorToPoint(pane, obj, obj->Anchor(0), &mine, &found, TRUE);
    for (const ToolDrawObject& stored : *record->GetToolList()) {
        if (stored.kind != 3 || stored.key.Compare(obj->key) != 0 || stored.frequency != obj->frequency) continue;
        if (stored.Anchor(0).value == obj->Anchor(0).value) return TRUE;
        POINT theirs;
        if (mapped && AnchorToPoint(pane, &stored, stored.Anchor(0), &theirs, &found, TRUE) && theirs.y == mine.y)
            return TRUE;
    }
    return FALSE;
}

// ---- parallel channel ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CParallelTool, CBaseTool)

CParallelTool::CParallelTool() : m_ptBase1(ToolNoPoint()), m_ptBase2(ToolNoPoint()), m_ptOffset(ToolNoPoint()) {
    m_bTrackDrag = TRUE;
}

BOOL CParallelTool::Init() {
    m_bTrackDrag = TRUE;
    return TRUE;
}

void CParallelTool::CancelCapture() { ::ReleaseCapture(); }

// Measures how far p3 lies from the line through p1 and p2, along x and along y. For (0, 0), (100,
// 50) and p3 = (40, 60), the line reaches y = 60 at x = 120 and stands at y = 20 where x = 40, so
// ox is 80 and oy is 40. The outputs are written only on success.
BOOL CParallelTool::CalcOffsets(POINT p1, POINT p2, POINT p3, const RECT& rect, int* ox, int* oy) {
    if (IsRectEmpty(&rect) || (p1.x == p2.x && p1.y == p2.y)) return FALSE;
    if (p2.x < p1.x) std::swap(p1, p2);
    const int dx = p2.x - p1.x, dy = p2.y - p1.y;
    int h, v;
    // The upright and level cases avoid a division by zero. The 0 they leave in one distance also
    // tells ChannelLines which way to step.
    if (dx == 0) {
        h = std::abs(p3.x - p1.x);
        v = 0;
    } else if (dy == 0) {
        h = 0;
        v = std::abs(p3.y - p1.y);
    } else {
        h = std::abs(p3.x - (p1.x + ToolMulDiv(p3.y - p1.y, dx, dy)));
        v = std::abs(p3.y - (p1.y + ToolMulDiv(p3.x - p1.x, dy, dx)));
    }
    if (h <= 2 && v <= 2) return FALSE;
    // The distance across the line must exceed two pixels, or the copies would run together. For
    // dx = 100 and dy = 10, a p3 two pixels above the line gives v = 2 but h = 20: the test before
    // lets that through, this one refuses it.
    if ((std::abs(dy) < std::abs(dx) ? v : h) <= 2) return FALSE;
    if (ox) *ox = h;
    if (oy) *oy = v;
    return TRUE;
}

// Appends the base line and its evenly spaced copies until they fill `r`. ox and oy are the steps
// from CalcOffsets, and a shift by ox along x gives the same line as a shift by oy along y or its
// opposite. Callers order the points by x first, so the copies are counted from the right-hand
// end. `out` is not cleared.
void CParallelTool::ChannelLines(POINT p1, POINT p2, int ox, int oy, const RECT& r,
                                 std::vector<std::pair<POINT, POINT>>* out) {
    if (!out || IsRectEmpty(&r)) return;
    const int dx = p2.x - p1.x, dy = p2.y - p1.y;
    // Takes one point of a copy, finds a second by going back along the base direction, and
    // stretches the pair to the edges of `r`.
    auto add = [&](int x, int y) {
        POINT a{x - dx, y - dy}, b{x, y};
        ExtendLineToRect(&a, &b, dx, dy, r);
        out->emplace_back(a, b);
    };
    const int c = p2.x, d = p2.y;
    // Caps each run of copies, not the total.
    constexpr int kMaxLines = 2000;
    // Upright base line: the copies differ in x only. With c = 100, ox = 30 and r from 0 to 200,
    // the first loop adds 100, 130, 160 and 190, the second 70, 40 and 10. The second starts at k
    // = 1 so that the base line is not added twice.
    if (oy == 0 && ox > 0) {
        for (int k = 0, x = c; x < r.right && k < kMaxLines; ++k, x = c + k * ox) add(x, d);
        for (int k = 1, x = c - ox; x > r.left && k < kMaxLines; ++k, x = c - k * ox) add(x, d);
        return;
    }
    if (ox == 0 && oy > 0) {
        for (int k = 0, y = d; y < r.bottom && k < kMaxLines; ++k, y = d + k * oy) add(c, y);
        for (int k = 1, y = d - oy; y > r.top && k < kMaxLines; ++k, y = d - k * oy) add(c, y);
        return;
    }
    if (ox <= 0 || oy <= 0) return;
    // Copies to the right and then down (up) from there, to the left and
    // then up (down): every copy of the family crosses one of those runs.
    const int down = dx * dy < 0 ? 1 : -1;
    // `down` is 1 for a line that rises to the right on screen, where y grows downwards. The first
    // run stops at the first x on or past the right edge, and the next continues vertically from
    // that same x. Its j = 0 is therefore the copy the first run stopped at, neither lost nor
    // repeated.
    int k = 0, xr = c;
    for (; xr < r.right && k < kMaxLines; ++k, xr = c + k * ox) add(xr, d);
    for (int j = 0, y = d; (down > 0 ? y < r.bottom : y > r.top) && j < kMaxLines;
         ++j, y = d + down * j * oy)
        add(xr, y);
    // Mirrors the right-hand side with the vertical direction reversed. It begins one step away,
    // as the base line itself is already in the list.
    int xl = c - ox;
    for (k = 1; xl > r.left && k < kMaxLines; ++k, xl = c - k * ox) add(xl, d);
    for (int j = 0, y = d; (down > 0 ? y > r.top : y < r.bottom) && j < kMaxLines;
         ++j, y = d - down * j * oy)
        add(xl, y);
}

// A channel needs both ends of its base line, so the flag for the first point only is ignored.
BOOL CParallelTool::HasAnchorPoints(CToolPaneBase* pane, BOOL) {
    if (!pane) return FALSE;
    POINT p;
    BOOL f1 = FALSE, f2 = FALSE;
    return AnchorToPoint(pane, &m_obj, m_obj.Anchor(0), &p, &f1, TRUE) &&
           AnchorToPoint(pane, &m_obj, m_obj.Anchor(1), &p, &f2, TRUE) && f1 && f2;
}

// The inverting pass draws just the section between the two ends, and a second call with the same
// ends takes it away. The normal pass draws the line prolonged across the area, as it stands while
// the spacing is chosen.
void CParallelTool::DrawBase(CToolPaneBase* pane, CDC* dc, BOOL xorPass) {
    ChartAreaInfo info;
    if (!dc || !pane->GetAreaInfo(m_nArea, &info)) return;
    if (xorPass) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, GetColor(pane, 272));
        CPen* old = dc->SelectObject(&pen);
        CRgn clip;
        clip.CreateRectRgnIndirect(&info.area);
        if (!(m_ptBase1.x == m_ptBase2.x && m_ptBase1.y == m_ptBase2.y))
            DrawToolLine(dc, m_ptBase1.x, m_ptBase1.y, m_ptBase2.x, m_ptBase2.y, TRUE, &clip);
        dc->SelectObject(old);
        return;
    }
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, GetColor(pane, 272));
    CPen* old = dc->SelectObject(&pen);
    DrawExtendedLine(dc, m_ptBase1, m_ptBase2, info.area, FALSE);
    dc->SelectObject(old);
}

// The first press sets the start, the drag stretches the base line, the release fixes it, and a
// second press sets the spacing and stores the figure. Whether tracking is on is the pane's
// knowledge; the returned codes tell the caller to start or end it.
int CParallelTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT, int x, int y) {
    if (!pane) return 0;
    const BOOL tracking = pane->IsToolTracking();
    if (msg == WM_LBUTTONDOWN && !tracking) {
        m_bOffsetPhase = FALSE;
        m_bCrossHairOff = FALSE;
        POINT p;
        if (!TrackTo(x, y, &p, &m_obj.Anchor(0), TRUE, FALSE)) return 0;
        // All three anchors start equal, so the object is fully filled from the first moment, and
        // later steps overwrite only the anchors they own.
        m_obj.Anchor(1) = m_obj.Anchor(2) = m_obj.Anchor(0);
        m_ptBase1 = m_ptBase2 = m_ptOffset = p;
        CClientDC dc(pane);
        DrawBase(pane, &dc, TRUE);
        ToggleCrossHair(pane, &dc, p);
        m_obj.kind = 4;
        CString key;
        pane->GetAreaKey(m_nArea, &key);
        m_obj.key = key;
        m_obj.allSymbols = false;
        m_obj.frequency = m_nFrequency;
        m_obj.area = m_nArea;
        return kToolStartTracking;
    }
    if (msg == WM_MOUSEMOVE && tracking && !m_bOffsetPhase) {
        if (!HasAnchorPoints(pane, TRUE)) {
            // The base line can no longer be mapped, so points and anchors are marked unusable and
            // the move is swallowed, while tracking itself goes on.
            m_ptBase1.x = m_ptBase2.x = m_ptOffset.x = kToolNoPos;
            m_obj.Anchor(0).date = m_obj.Anchor(1).date = m_obj.Anchor(2).date = -1;
            ClearCaption(pane);
            return kToolConsumed;
        }
        POINT p;
        TrackTo(x, y, &p, &m_obj.Anchor(1), TRUE, FALSE);
        if (m_obj != m_objShown) {
            ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), FALSE);
            m_objShown = m_obj;
        }
        m_obj.Anchor(2) = m_obj.Anchor(1);
        CClientDC dc(pane);
        // The order matters: the old line is inverted away while m_ptBase2 still holds its end,
        // and only then is the new end stored and drawn. Swapping the steps would leave the old
        // line on the chart.
        DrawBase(pane, &dc, TRUE);
        m_ptBase2 = p;
        DrawBase(pane, &dc, TRUE);
        return kToolConsumed;
    }
    if (msg == WM_MOUSEMOVE) {
        // Once the base line is fixed, moves carry only the third anchor along. Without a phase or
        // a known offset point, the position is tracked with no anchor to fill.
        if (!IsToolNoPoint(m_ptOffset) && m_bOffsetPhase) TrackTo(x, y, &m_ptOffset, &m_obj.Anchor(2), TRUE, FALSE);
        else TrackTo(x, y, &m_ptOffset, nullptr, FALSE, FALSE);
        return 0;
    }
    if (msg == WM_LBUTTONUP && tracking && !m_bOffsetPhase) {
        if (!HasAnchorPoints(pane, TRUE)) {
            ClearCaption(pane);
            return kToolEndTracking;
        }
        CClientDC dc(pane);
        DrawBase(pane, &dc, TRUE);
        POINT p;
        TrackTo(x, y, &p, &m_obj.Anchor(1), TRUE, FALSE);
        m_obj.Anchor(2) = m_obj.Anchor(1);
        m_ptBase2 = m_ptOffset = p;
        // A click without a drag gives a line of no length, which has no direction to run parallel
        // to, so placing ends here with nothing stored.
        if (m_ptBase2.x == m_ptBase1.x && m_ptBase2.y == m_ptBase1.y) {
            TrackTo(kToolNoPos, kToolNoPos, &p, nullptr, FALSE, FALSE);
            ::ClipCursor(nullptr);
            ClearCaption(pane);
            return kToolEndTracking;
        }
        // From here on a press means the spacing, not a new start. The dragged section was
        // inverted away above and is now replaced by the full base line.
        m_bOffsetPhase = TRUE;
        DrawBase(pane, &dc, FALSE);
        RECT area;
        // ClipCursor works in screen coordinates, so both corners are converted. It holds for the
        // whole desktop and outlasts this call; the second press, Escape and OnCancelMode lift it
        // again.
        if (pane->GetAreaRect(&area, pane->FindAreaByKey(m_obj.key, TRUE))) {
            POINT tl{area.left, area.top}, br{area.right, area.bottom};
            pane->ClientToScreen(&tl);
            pane->ClientToScreen(&br);
            RECT screen{tl.x, tl.y, br.x, br.y};
            ::ClipCursor(&screen);
        }
        return kToolConsumed;
    }
    if (msg == WM_LBUTTONDOWN && tracking && m_bOffsetPhase) {
        if (!HasAnchorPoints(pane, TRUE)) {
            ClearCaption(pane);
        } else {
            POINT p;
            TrackTo(x, y, &p, &m_obj.Anchor(2), TRUE, FALSE);
            ChartAreaInfo info;
            int ox = 0, oy = 0;
            // A press too close to the base line makes CalcOffsets fail. No figure is then stored,
            // but tracking still ends and the cursor is freed.
            if (pane->GetAreaInfo(m_nArea, &info) && CalcOffsets(m_ptBase1, m_ptBase2, POINT{x, y}, info.area, &ox, &oy)) {
                CClientDC dc(pane);
                CPen pen;
                pen.CreatePen(PS_SOLID, 1, GetColor(pane, 272));
                CPen* old = dc.SelectObject(&pen);
                std::vector<std::pair<POINT, POINT>> lines;
                POINT a = m_ptBase1, b = m_ptBase2;
                // The same ordering by x as in DrawObject, so that the lines drawn now match those
                // of later paints.
                if (b.x < a.x) std::swap(a, b);
                ChannelLines(a, b, ox, oy, info.area, &lines);
                for (const auto& [from, to] : lines) DrawToolLine(&dc, from.x, from.y, to.x, to.y, FALSE, nullptr);
                dc.SelectObject(old);
                m_obj.allSymbols = false;
                m_obj.frequency = info.frequency;
                pane->NormaliseKey(&m_obj.key);
                CommitObject(pane, m_obj);
            }
            pane->OnToolObjectChanged(m_nArea, m_obj.key);
            ClearCaption(pane);
        }
        ::ClipCursor(nullptr);
        return kToolEndTracking;
    }
    return 0;
}

// Space and Enter stand in for the mouse at the cursor position: the first acts as the press, the
// second as the release and the third as the press that sets the spacing. Other keys go to the
// base class, and if one moved the cursor, the figure is brought along.
int CParallelTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    if (!pane) return 0;
    if (msg == WM_KEYDOWN && key == VK_ESCAPE && pane->IsToolTracking() && m_bOffsetPhase) {
        ::ClipCursor(nullptr);
        pane->SendMessage(WM_CANCELMODE);
        return kToolConsumed;
    }
    if (msg == WM_KEYDOWN && (key == VK_SPACE || key == VK_RETURN)) {
        POINT cursor;
        ::GetCursorPos(&cursor);
        pane->ScreenToClient(&cursor);
        if (!pane->IsToolTracking()) return OnMouseMessage(pane, WM_LBUTTONDOWN, 0, cursor.x, cursor.y);
        if (!m_bOffsetPhase) {
            const int r = OnMouseMessage(pane, WM_LBUTTONUP, 0, cursor.x, cursor.y);
            // From the keys the cursor may roam the whole chart.
            RECT chart;
            // The release call turns the phase on only for a base line with some length, so this
            // is checked afterwards. The wider rectangle replaces the one that call has just set.
            if (m_bOffsetPhase && pane->GetAreaRect(&chart, -1)) {
                POINT tl{chart.left, chart.top}, br{chart.right, chart.bottom};
                pane->ClientToScreen(&tl);
                pane->ClientToScreen(&br);
                RECT screen{tl.x, tl.y, br.x, br.y};
                ::ClipCursor(&screen);
            }
            return r;
        }
        return OnMouseMessage(pane, WM_LBUTTONDOWN, 0, cursor.x, cursor.y);
    }
    const int moved = CBaseTool::OnKeyMessage(pane, msg, key, repeat, flags);
    // A key release moves nothing, and outside tracking there is no figure to adjust.
    if (!moved || msg == WM_KEYUP || !pane->IsToolTracking()) return moved;
    // The key moved the cursor while the channel is being placed: the
    // figure follows it.
    const POINT cursor = CursorInClient(pane);
    CClientDC dc(pane);
    if (!m_bOffsetPhase && m_ptBase1.x == m_ptBase2.x && m_ptBase1.y == m_ptBase2.y && IsSnapKey(pane, msg, key)) {
        // A base line of no length yet: its start itself moves.
        POINT p;
        ToolPoint tp = m_tpFirst;
        if (!pane->ToolPointToPoint(m_nArea, &tp, &p)) return moved;
        // The cross hair is toggled at the old point before the anchors and points change and at
        // the new one after, so that the first call takes the old one away.
        ToggleCrossHair(pane, &dc, m_ptBase1);
        for (int i = 0; i < 3; ++i) {
            StoreAnchor(tp, &m_obj.Anchor(i));
            m_obj.Anchor(i).barIndex = tp.barIndex;
        }
        m_ptBase1 = m_ptBase2 = m_ptOffset = p;
        ToggleCrossHair(pane, &dc, p);
        return moved;
    }
    if (!m_bOffsetPhase) {
        // Reuses the drag step, so that keys and mouse stretch the base line in the same way.
        OnMouseMessage(pane, WM_MOUSEMOVE, 0, cursor.x, cursor.y);
        return moved;
    }
    TrackTo(cursor.x, cursor.y, &m_ptOffset, &m_obj.Anchor(2), TRUE, FALSE);
    return moved;
}

// The phase is read for the caption before it is cleared, since it tells whether the third anchor
// or the first is shown. The cursor is freed whatever the phase.
void CParallelTool::OnCancelMode(CToolPaneBase* pane) {
    CBaseTool::OnCancelMode(pane);
    ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(m_bOffsetPhase ? 2 : 0), TRUE);
    ClearCaption(pane);
    m_bOffsetPhase = FALSE;
    ::ClipCursor(nullptr);
}

BOOL CParallelTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    if (!pane || !pane->IsToolTracking()) return CBaseTool::DrawRubberBand(pane, dc, erase);
    m_bErase = erase;
    POINT a, b;
    BOOL fa = FALSE, fb = FALSE;
    if (!AnchorToPoint(pane, &m_obj, m_obj.Anchor(0), &a, &fa, TRUE) ||
        !AnchorToPoint(pane, &m_obj, m_obj.Anchor(1), &b, &fb, TRUE))
        return FALSE;
    m_ptBase1 = a;
    if (!m_bOffsetPhase) {
        // The second end follows the drag point, as the trend line's does.
        POINT first = a, second = m_ptBase2;
        if (FollowDragPoint(pane, &first, &second) == 0) return FALSE;
        b = second;
        BOOL shown = FALSE;
        // Maps the anchor again for its visibility flag, which FollowDragPoint does not report;
        // the check below relies on it.
        AnchorToPoint(pane, &m_obj, m_obj.Anchor(1), &b, &shown, TRUE);
        fb = shown;
    }
    m_ptBase2 = b;
    // With an end of the base line out of view, placing is abandoned: the anchor dates are zeroed,
    // tracking is switched off here directly, and the cursor is released.
    if (!fa || !fb) {
        ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(m_bOffsetPhase ? 2 : 1), TRUE);
        m_ptOffset = ToolNoPoint();
        for (int i = 0; i < 3; ++i) m_obj.Anchor(i).date = 0;
        pane->SetToolTracking(FALSE);
        ::ClipCursor(nullptr);
        return FALSE;
    }
    if (m_bOffsetPhase) {
        // The cursor stays confined to the channel's area (not when the
        // channel is being taken away).
        RECT area;
        ::ClipCursor(nullptr);
        if (!erase && pane->GetAreaRect(&area, pane->FindAreaByKey(m_obj.key, TRUE))) {
            POINT tl{area.left, area.top}, br{area.right, area.bottom};
            pane->ClientToScreen(&tl);
            pane->ClientToScreen(&br);
            RECT screen{tl.x, tl.y, br.x, br.y};
            ::ClipCursor(&screen);
        }
        DrawBase(pane, dc, FALSE);
        if (CrossHairApplies(pane) && !IsToolNoPoint(m_ptOffset)) {
            ToggleCrossHair(pane, dc, m_ptOffset);
            ToolPoint tp{};
            POINT at = m_ptOffset;
            const int objArea = pane->FindAreaByKey(m_obj.key, TRUE);
            if (objArea >= 0 && pane->PointToToolPoint(objArea, &at, &tp)) {
                // The caption describes the cursor's spot, so it is built in a temporary anchor
                // and m_obj stays as it is.
                ToolAnchor third;
                StoreAnchor(tp, &third);
                ShowAnchorCaption(pane, &m_obj, &third, erase || m_bErase);
            }
        }
    } else {
        if (CrossHairApplies(pane)) {
            ToggleCrossHair(pane, dc, m_ptBase2);
            ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), erase || m_bErase);
        }
        DrawBase(pane, dc, TRUE);
    }
    return TRUE;
}

// The spacing is not stored but worked out anew from the three anchors in pixels, so it follows
// the current scale. If the scale squeezes it to two pixels or less across the line, CalcOffsets
// refuses and the channel is not drawn.
void CParallelTool::DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn*) {
    if (!pane || !dc || !obj || obj->anchors.size() < 3) return;
    POINT p[3];
    BOOL found[3] = {};
    for (int i = 0; i < 3; ++i)
        if (!AnchorToPoint(pane, obj, obj->Anchor(i), &p[i], &found[i], FALSE)) return;
    int area;
    ChartAreaInfo info;
    if (!FindArea(pane, *obj, TRUE, &area, &info)) return;
    int ox = 0, oy = 0;
    if (!CalcOffsets(p[0], p[1], p[2], info.area, &ox, &oy)) return;
    POINT a = p[0], b = p[1];
    if (b.x < a.x) std::swap(a, b);
    std::vector<std::pair<POINT, POINT>> lines;
    ChannelLines(a, b, ox, oy, info.area, &lines);
    CPen pen;
    CreateToolPen(&pen, obj->pen.style, obj->pen.width, obj->pen.line);
    CPen* old = dc->SelectObject(&pen);
    CRgn clip;
    clip.CreateRectRgnIndirect(&info.area);
    for (const auto& [from, to] : lines) DrawToolLine(dc, from.x, from.y, to.x, to.y, FALSE, &clip);
    dc->SelectObject(old);
}

// Builds the same set of lines as DrawObject and accepts a point near any of them, so the copies
// can be picked as well as the base line. One visible anchor of the three is enough. A probe skips
// all of this and just repaints.
BOOL CParallelTool::HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) {
    if (!pane || !pt || !obj || obj->anchors.size() < 3) return FALSE;
    int area;
    ChartAreaInfo info;
    if (!FindArea(pane, *obj, keyFlag, &area, &info)) return FALSE;
    const bool probe = pt->x == -1 && pt->y == -1;
    if (!probe) {
        if (!anyFrequency && obj->frequency != info.frequency) return FALSE;
        POINT p[3];
        BOOL found[3] = {};
        for (int i = 0; i < 3; ++i)
            if (!AnchorToPoint(pane, obj, obj->Anchor(i), &p[i], &found[i], FALSE)) return FALSE;
        if (!found[0] && !found[1] && !found[2]) return FALSE;
        int ox = 0, oy = 0;
        if (!CalcOffsets(p[0], p[1], p[2], info.area, &ox, &oy)) return FALSE;
        if (IsRectEmpty(&info.area) || !PtInRect(&info.area, *pt)) return FALSE;
        POINT a = p[0], b = p[1];
        if (b.x < a.x) std::swap(a, b);
        std::vector<std::pair<POINT, POINT>> lines;
        ChannelLines(a, b, ox, oy, info.area, &lines);
        bool hit = false;
        for (const auto& [from, to] : lines)
            if (IsNearLine(to.x - from.x, to.y - from.y, from.x, from.y, pt->x, pt->y)) hit = true;
        if (!hit) return FALSE;
    }
    if (obj->frequency == info.frequency) RedrawHit(this, pane, obj, info.area);
    return !probe;
}
