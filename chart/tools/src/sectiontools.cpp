// The Fibonacci section, the time section and the linear regression channel
// tools.
#include "chart/sectiontools.h"

#include "pages/view/frametools.h"
#include "common/base/appwnd.h"
#include "chart/intervalpage.h"
#include "chart/toolgeom.h"
#include "chart/toolpanebase.h"
#include "pages/modes/modedata.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "win32/gdi.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Three chart tools that recompute their geometry from stored anchors whenever they draw or
// hit-test, so scrolling and zooming need no stored pixels. One places vertical lines at Fibonacci
// bar counts from a single bar. One inverts a dragged band and, when the drag ends, opens a web
// page for the pane's symbol and the band's two dates. The last fits a regression line through
// closing prices and adds two parallels through the outermost bars. A drag keeps its anchors in
// m_obj and its pixel ends in members, and draws by inversion, so a band or line set must be
// inverted again at the same place to vanish.
IMPLEMENT_DYNAMIC(CFibSectionTool, CBaseTool)
IMPLEMENT_DYNAMIC(CLRATool, CBaseTool)
IMPLEMENT_DYNAMIC(CTimeSectionTool, CBaseTool)

namespace {

// The point (-1, -1) is a marker and no position: the hit tests below skip their geometry for it,
// redraw the figure when its frequency is the chart's, and answer TRUE once the figure's area is
// found.
bool IsProbe(const POINT* pt) { return pt->x == -1 && pt->y == -1; }
bool SamePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

} // namespace

// ---- Fibonacci sections --------------------------------------------------------------------------

CFibSectionTool::CFibSectionTool() : m_ptMark(ToolNoPoint()) { m_bTrackDrag = TRUE; }

BOOL CFibSectionTool::Init() {
    m_bTrackDrag = TRUE;
    return TRUE;
}

int CFibSectionTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) {
    return HandleOnePointMouse(pane, msg, keyFlags, x, y, &m_ptMark, FALSE);
}

int CFibSectionTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    // A nonzero result means the shared one-point handling took the key; zero passes it on to the
    // base class.
    if (const int r = HandleOnePointKey(pane, msg, key, repeat, flags, &m_ptMark, FALSE)) return r;
    return CBaseTool::OnKeyMessage(pane, msg, key, repeat, flags);
}

// Walks right from x one bar width at a time and returns pairs of pixel x and bar count, the start
// bar counting as 1. With bars 10 pixels apart and a start at 100, the lines fall at 100, 110,
// 120, 140 and 170 for the counts 1, 2, 3, 5 and 8. The result is empty when the pane, its bar
// width, its areas or the start bar cannot be had.
std::vector<std::pair<int, int>> CFibSectionTool::SectionLines(CToolPaneBase* pane, int x) {
    std::vector<std::pair<int, int>> lines;
    RECT chart;
    ChartAreaInfo info;
    const int width = pane ? pane->GetBarWidth() : 0;
    if (!pane || width < 1 || !pane->GetAreaRect(&chart, -1) || !pane->GetAreaInfo(0, &info)) return lines;
    // Bars are read on the price area's top row; the lines cross the chart.
    const int y = info.area.top + 1;
    // Reads the bar under px and the x that this bar maps back to. When the mapping back fails px
    // itself stands in, so the walk can still go on.
    auto barAt = [&](int px, int* bar, int* snapped) {
        POINT p{px, y};
        ToolPoint tp{};
        if (!pane->PointToToolPoint(0, &p, &tp)) return false;
        POINT back;
        *bar = tp.barIndex;
        *snapped = pane->ToolPointToPoint(0, &tp, &back) ? back.x : px;
        return true;
    };
    int bar = 0, sx = x;
    if (!barAt(x, &bar, &sx)) return lines;
    lines.emplace_back(sx, 1);
    int count = 1, previous = 1, next = 2;
    for (int px = sx + width; px < chart.right;) {
        int b = 0, s = px;
        if (!barAt(px, &b, &s)) break;
        // A step may land in the bar already counted, so the count rises on a change of bar index
        // and not on every step.
        if (b != bar) {
            bar = b;
            ++count;
            if (count == next) {
                // The bar's own x can lie at or past the right edge although px did not. Such a
                // line is dropped, but the sequence still advances.
                if (s < chart.right) lines.emplace_back(s, count);
                const int n = previous + next;
                previous = next;
                next = n;
            }
        }
        // Taking the larger of the two keeps px growing by at least one bar width, which the guard
        // above holds at 1 or more. Stepping from a bar x left of px could read the same bar again
        // without end.
        px = std::max(s, px) + width;
    }
    return lines;
}

// Draws every line with the pen the caller has selected, except the dotted first one of a normal
// pass. An inverted pass uses R2_NOT, which ignores the pen's colour and is undone by a second
// identical pass; text is left out of it because text does not follow the raster operation. The DC
// is left with no clip region, so a caller that had one must select it again.
BOOL CFibSectionTool::DrawSections(CToolPaneBase* pane, CDC* dc, int x, COLORREF colour, BOOL invert) {
    RECT chart;
    if (!pane || !dc || pane->GetBarWidth() < 1 || !pane->GetAreaRect(&chart, -1)) return FALSE;
    const std::vector<std::pair<int, int>> lines = SectionLines(pane, x);
    CRgn clip;
    clip.CreateRectRgnIndirect(&chart);
    dc->SelectClipRgn(&clip);
    const int oldRop = dc->SetROP2(invert ? R2_NOT : R2_COPYPEN);
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    CPen dotted;
    dotted.CreatePen(PS_DOT, 1, colour);
    CFont* font = invert ? nullptr : pane->GetToolValueFont();
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    for (const auto& [lx, count] : lines) {
        // The start bar's line is dotted to tell it from the counted ones. A null oldPen means the
        // caller's pen stayed selected and there is nothing to put back.
        CPen* oldPen = (!invert && count == 1) ? dc->SelectObject(&dotted) : nullptr;
        dc->MoveTo(lx, chart.top);
        dc->LineTo(lx, chart.bottom);
        if (oldPen) dc->SelectObject(oldPen);
        // Just the even counts get a number, which in this sequence are 2, 8, 34, 144 and so on;
        // the lines between them stay bare.
        if (invert || count % 2 != 0) continue;
        char text[16];
        std::snprintf(text, sizeof text, "%d", count);
        RECT r{0, 0, 0, 0};
        // DT_CALCRECT measures the text into r without drawing it, so the number can then be
        // centred on its line: a width of 14 at x 100 gives 93 to 107.
        dc->DrawText(text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
        const int w = r.right - r.left, h = r.bottom - r.top;
        // One text row below the chart's top: the top row holds the main
        // chart's title (indicator names and values), which a count written
        // into it would mix with.
        const int top = chart.top + h + 1;
        r = RECT{lx - w / 2, top, lx - w / 2 + w, top + h};
        dc->SetTextColor(colour);
        dc->DrawText(text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (oldFont) dc->SelectObject(oldFont);
    dc->SetBkMode(oldBk);
    dc->SetROP2(oldRop);
    dc->SelectClipRgn(nullptr);
    return TRUE;
}

// The other coordinates are unused, because a section hangs on one bar and its lines run the full
// height of the chart.
BOOL CFibSectionTool::DrawSegment(CToolPaneBase* pane, ToolDrawObject*, CDC* dc, int x1, int, int, int,
                                  const RECT*, BOOL xorPass, BOOL) {
    return DrawSections(pane, dc, x1, GetColor(pane, 277), xorPass);
}

BOOL CFibSectionTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    if (!pane || !pane->IsToolTracking()) return CBaseTool::DrawRubberBand(pane, dc, erase);
    m_bErase = erase;
    BOOL found = FALSE;
    // The mark is worked out again from the anchor, not taken from the last mouse position, so it
    // stays on its bar when the chart's scale or scroll has changed.
    if (!AnchorToPoint(pane, &m_obj, m_obj.Anchor(0), &m_ptMark, &found, TRUE) || !found) return FALSE;
    return DrawSections(pane, dc, m_ptMark.x, GetColor(pane, 277), TRUE);
}

// The figure's pen has to be in the DC before DrawSections runs, since that draws with whatever
// pen is selected. It is taken out again before the local CPen is destroyed, as GDI does not
// delete a pen still selected into a DC.
void CFibSectionTool::DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) {
    if (!pane || !dc || !obj) return;
    POINT p;
    BOOL found = FALSE;
    if (!AnchorToPoint(pane, obj, obj->Anchor(0), &p, &found, FALSE) || !found) return;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, TRUE, &area, &info)) return;
    CPen pen;
    CreateToolPen(&pen, obj->pen.style, obj->pen.width, obj->pen.line);
    CPen* old = dc->SelectObject(&pen);
    // The lines cross the whole chart (its rectangle is their clip); the
    // caller's clip is the DC's again afterwards.
    DrawSections(pane, dc, p.x, obj->pen.line, FALSE);
    if (clip && clip->GetSafeHandle()) dc->SelectClipRgn(clip);
    dc->SelectObject(old);
}

// Besides answering, a hit redraws the figure when its frequency is the chart's. Unless
// anyFrequency is set, a figure made at another frequency cannot be hit by a real point.
BOOL CFibSectionTool::HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) {
    if (!pane || !pt || !obj) return FALSE;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, keyFlag, &area, &info)) return FALSE;
    RECT chart{};
    pane->GetAreaRect(&chart, -1);
    if (IsProbe(pt)) {
        if (obj->frequency == info.frequency) RedrawObjectClipped(pane, obj, info.area, FALSE);
        return TRUE;
    }
    if (!anyFrequency && obj->frequency != info.frequency) return FALSE;
    POINT p;
    BOOL found = FALSE;
    if (!AnchorToPoint(pane, obj, obj->Anchor(0), &p, &found, FALSE) || !found) return FALSE;
    if (!PtInRect(&chart, *pt)) return FALSE;
    bool near = false;
    // The direction (0, 1) through the cursor's own y describes a vertical line, so just the
    // horizontal distance counts and a line can be hit at any height of the chart.
    for (const auto& line : SectionLines(pane, p.x)) near = near || IsNearLine(0, 1, line.first, pt->y, pt->x, pt->y);
    if (!near) return FALSE;
    if (obj->frequency == info.frequency) RedrawObjectClipped(pane, obj, chart, FALSE);
    return TRUE;
}

// Two sections are the same when frequency and the anchor's date and time key agree. The anchor's
// value is not compared, as it does not affect where the lines stand. Call this before obj is put
// in the list, or it will match itself.
BOOL CFibSectionTool::HasDuplicate(CToolPaneBase* pane, ToolDrawObject* obj) {
    CPaneRecord* record = pane ? pane->GetPaneData() : nullptr;
    if (!record || !obj) return FALSE;
    for (const ToolDrawObject& stored : *record->GetToolList()) {
        if (stored.kind != 9) continue;
        ToolDrawObject copy = stored;
        pane->NormaliseKey(&copy.key);
        if (copy.frequency == obj->frequency && copy.Anchor(0).date == obj->Anchor(0).date &&
            copy.Anchor(0).timeKey == obj->Anchor(0).timeKey)
            return TRUE;
    }
    return FALSE;
}

// ---- time section --------------------------------------------------------------------------------

CTimeSectionTool::CTimeSectionTool() : m_ptStart(ToolNoPoint()), m_ptEnd(ToolNoPoint()) { m_bTrackDrag = TRUE; }

BOOL CTimeSectionTool::Init() {
    m_bTrackDrag = TRUE;
    // An empty band makes the final pass of DrawSegment return without opening a page.
    m_rcBand = RECT{0, 0, 0, 0};
    return TRUE;
}

BOOL CTimeSectionTool::InPriceArea(CToolPaneBase* pane, POINT p) {
    ChartAreaInfo info;
    return pane && pane->HitTestArea(&p, &info, FALSE) == 0;
}

// The ends may come in either order: a drag leftwards from 300 to 120 still gives left 120 and
// right 300. A negative area number falls back to area 0, and an area that cannot be read gives an
// empty rectangle, which InvertBand skips.
RECT CTimeSectionTool::AreaBand(CToolPaneBase* pane, int area, int x1, int x2) {
    ChartAreaInfo info;
    RECT r{0, 0, 0, 0};
    if (!pane || !pane->GetAreaInfo(std::max(area, 0), &info)) return r;
    r = RECT{std::min(x1, x2), info.area.top, std::max(x1, x2), info.area.bottom};
    return r;
}

// Calling this twice with the same ends restores the pixels. A band of no width draws nothing, so
// the press that starts a drag leaves no trace.
void CTimeSectionTool::InvertBand(CToolPaneBase* pane, CDC* dc, int x1, int x2) {
    const RECT band = AreaBand(pane, m_nArea, x1, x2);
    if (dc && band.right > band.left && band.bottom > band.top) dc->InvertRect(&band);
}

// The date is packed as year, month and day in decimal digits: 20240315 splits into 2024, 3 and 15
// and becomes 2024-03-15. Zero, negative values and the first day of Unix time count as no date
// and give an empty text, which BandDates turns into a failure.
CString CTimeSectionTool::DateText(int date) {
    if (date <= 0 || date == 19700101) return CString();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date / 10000, (date / 100) % 100, date % 100);
    return CString(text);
}

// Both edges must yield a date; otherwise the result is FALSE and neither output is written. The
// first date belongs to the left edge, whichever way the user dragged.
BOOL CTimeSectionTool::BandDates(CToolPaneBase* pane, const RECT& band, CString* first, CString* last) {
    if (!pane || band.right - band.left < 1) return FALSE;
    auto dateAt = [&](int x) {
        POINT p{x, band.top};
        ToolPoint tp{};
        return pane->PointToToolPoint(0, &p, &tp) ? DateText(tp.tradeDate) : CString();
    };
    const CString a = dateAt(band.left), b = dateAt(band.right);
    if (a.IsEmpty() || b.IsEmpty()) return FALSE;
    if (first) *first = a;
    if (last) *last = b;
    return TRUE;
}

// An empty symbol stands for a parent that is not a CPaneWnd, has no mode data or has no symbol;
// DrawSegment then opens no page.
CString CTimeSectionTool::PaneSymbol(CToolPaneBase* pane) {
    auto* content = pane ? dynamic_cast<CPaneWnd*>(pane->GetParentWnd()) : nullptr;
    CModeData* data = content ? content->GetCurrentModeData() : nullptr;
    CString symbol;
    if (!data || !data->GetSymbol(symbol)) symbol.Empty();
    return symbol;
}

// Does two different jobs. The inverting pass records the band in m_rcBand and paints it; the
// other pass paints nothing and opens the page for the band recorded before, ignoring its own x
// arguments. m_rcBand must therefore be current before the final call. The result is FALSE on
// every path.
BOOL CTimeSectionTool::DrawSegment(CToolPaneBase* pane, ToolDrawObject*, CDC* dc, int x1, int, int x2, int,
                                   const RECT*, BOOL xorPass, BOOL) {
    if (xorPass) {
        m_rcBand = AreaBand(pane, m_nArea, x1, x2);
        InvertBand(pane, dc, x1, x2);
        return FALSE;
    }
    CString first, last;
    if (m_rcBand.right - m_rcBand.left < 1) return FALSE;
    const CString symbol = PaneSymbol(pane);
    if (symbol.IsEmpty() || !BandDates(pane, m_rcBand, &first, &last)) return FALSE;
    auto* frame = dynamic_cast<IFrameTools*>(GetMainFrameOfWnd(pane));
    if (frame) ShowIntervalWebPage(frame->GetWebBar(), symbol, first, last);
    return FALSE;
}

int CTimeSectionTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT, int x, int y) {
    if (!pane) return 0;
    const BOOL tracking = pane->IsToolTracking();
    // A drag has to start in the price area, but once it runs, messages from elsewhere are still
    // handled so that it can be ended there.
    if (!tracking && !InPriceArea(pane, POINT{x, y})) return 0;
    if (msg == WM_LBUTTONDOWN && !tracking) {
        POINT p;
        m_bCrossHairOff = FALSE;
        if (!TrackTo(x, y, &p, &m_obj.Anchor(0), TRUE, FALSE)) return 0;
        // Both anchors start on the same bar, so the figure is complete from the press on, even if
        // the mouse never moves.
        m_obj.Anchor(1) = m_obj.Anchor(0);
        m_ptStart = m_ptEnd = p;
        CClientDC dc(pane);
        DrawSegment(pane, &m_obj, &dc, p.x, p.y, p.x, p.y, nullptr, TRUE, FALSE);
        m_obj.kind = GetToolID();
        CString key;
        pane->GetAreaKey(m_nArea, &key);
        m_obj.key = key;
        m_obj.frequency = m_nFrequency;
        m_obj.allSymbols = false;
        m_obj.area = m_nArea;
        return kToolStartTracking;
    }
    if (msg == WM_MOUSEMOVE && tracking) {
        POINT p;
        TrackTo(x, y, &p, &m_obj.Anchor(1), TRUE, FALSE);
        CClientDC dc(pane);
        // The old band is inverted away while m_ptEnd still holds its end. With a start at 100 and
        // an end going from 150 to 170, the strip 100 to 150 is restored first and then 100 to 170
        // inverted; storing the new end first would leave remnants.
        InvertBand(pane, &dc, m_ptStart.x, m_ptEnd.x);
        m_ptEnd = p;
        DrawSegment(pane, &m_obj, &dc, m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y, nullptr, TRUE, FALSE);
        if (HasAnchorPoints(pane, TRUE)) ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), FALSE);
        else ClearCaption(pane);
        return kToolConsumed;
    }
    if (msg == WM_MOUSEMOVE) {
        POINT p;
        TrackTo(x, y, &p, nullptr, FALSE, FALSE);
        return 0;
    }
    // A second press ends the drag just as a release does.
    if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) && tracking) {
        POINT p;
        TrackTo(x, y, &p, &m_obj.Anchor(1), TRUE, TRUE);
        CClientDC dc(pane);
        // This takes the last band off the screen, and the call below does not paint it again.
        InvertBand(pane, &dc, m_ptStart.x, m_ptEnd.x);
        m_ptEnd = p;
        // The band of the final position decides the dates.
        m_rcBand = AreaBand(pane, m_nArea, m_ptStart.x, m_ptEnd.x);
        // A click without movement opens nothing. A purely vertical drag passes this test but
        // stops at the width check in DrawSegment.
        if (!SamePoint(m_ptStart, m_ptEnd)) DrawSegment(pane, &m_obj, &dc, m_ptStart.x, 0, m_ptEnd.x, 0, nullptr,
                                                        FALSE, TRUE);
        pane->NormaliseKey(&m_obj.key);
        pane->OnToolObjectChanged(m_nArea, m_obj.key);
        ClearCaption(pane);
        return kToolEndTracking;
    }
    return 0;
}

int CTimeSectionTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    if (!pane || !InPriceArea(pane, CursorInClient(pane))) return 0;
    // Keys place the band as the mouse does; nothing is stored.
    if (const int r = RouteKeyAsMouse(pane, msg, key, repeat, flags,
                                      [&](UINT m, int x, int y) { return OnMouseMessage(pane, m, 0, x, y); }))
        return r;
    return CBaseTool::OnKeyMessage(pane, msg, key, repeat, flags);
}

BOOL CTimeSectionTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    if (!pane || !pane->IsToolTracking()) return CBaseTool::DrawRubberBand(pane, dc, erase);
    m_bErase = erase;
    POINT first, second = m_ptEnd;
    // The ends are fetched again because the chart may have moved under the drag. On zero the
    // stored points keep their values and nothing is inverted.
    if (FollowDragPoint(pane, &first, &second) == 0) return FALSE;
    m_ptStart = first;
    m_ptEnd = second;
    DrawSegment(pane, &m_obj, dc, m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y, nullptr, TRUE, FALSE);
    return TRUE;
}

void CTimeSectionTool::DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn*) {
    if (!pane || !dc || !obj) return;
    POINT a, b;
    BOOL fa = FALSE, fb = FALSE;
    if (!MapTwoAnchors(pane, *obj, &a, &b, &fa, &fb, FALSE)) return;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, TRUE, &area, &info)) return;
    RECT band{std::min(a.x, b.x), info.area.top, std::max(a.x, b.x), info.area.bottom};
    // Inverting leaves the bars readable through the band, but drawing the figure twice over the
    // same pixels would make it disappear.
    if (band.right > band.left) dc->InvertRect(&band);
}

BOOL CTimeSectionTool::HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency,
                               BOOL keyFlag) {
    if (!pane || !pt || !obj) return FALSE;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, keyFlag, &area, &info)) return FALSE;
    if (!IsProbe(pt)) {
        if (!anyFrequency && obj->frequency != info.frequency) return FALSE;
        POINT a, b;
        BOOL fa = FALSE, fb = FALSE;
        // One anchor found is enough; the test fails when neither is.
        if (!MapTwoAnchors(pane, *obj, &a, &b, &fa, &fb, FALSE) || (!fa && !fb)) return FALSE;
    }
    if (obj->frequency == info.frequency) RedrawObjectClipped(pane, obj, info.area, FALSE);
    return TRUE;
}

// ---- linear regression channel -------------------------------------------------------------------

CLRATool::CLRATool() : m_ptLineStart(ToolNoPoint()), m_ptLineEnd(ToolNoPoint()) { m_bTrackDrag = TRUE; }

BOOL CLRATool::Init() {
    m_upperIndex = m_lowerIndex = 0;
    m_slope = m_intercept = 0;
    m_bTrackDrag = TRUE;
    return TRUE;
}

BOOL CLRATool::InPriceArea(CToolPaneBase* pane, POINT p) {
    ChartAreaInfo info;
    return pane && pane->HitTestArea(&p, &info, FALSE) == 0;
}

int CLRATool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) {
    if (!pane) return 0;
    // Outside a drag, messages beyond the price area are left alone; during one they pass, so the
    // drag can finish anywhere.
    if (!pane->IsToolTracking() && !InPriceArea(pane, POINT{x, y})) return 0;
    return HandleTwoPointMouse(pane, msg, keyFlags, x, y, &m_ptLineStart, &m_ptLineEnd);
}

int CLRATool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    if (!pane || !InPriceArea(pane, CursorInClient(pane))) return 0;
    if (const int r = HandleTwoPointKey(pane, msg, key, repeat, flags, &m_ptLineStart, &m_ptLineEnd)) return r;
    return CBaseTool::OnKeyMessage(pane, msg, key, repeat, flags);
}

// Maps both anchors into a and b and demands that each x lies within the area, edges included, and
// that at least one anchor was found. A channel with an end scrolled out of view is thus neither
// drawn nor hit, rather than shown in part.
BOOL CLRATool::RangeCheck(CToolPaneBase* pane, const ToolDrawObject& obj, const RECT& area, POINT* a, POINT* b) {
    BOOL fa = FALSE, fb = FALSE;
    if (!MapTwoAnchors(pane, obj, a, b, &fa, &fb, TRUE) || (!fa && !fb)) return FALSE;
    return a->x >= area.left && a->x <= area.right && b->x >= area.left && b->x <= area.right;
}

// Fills three parallel lists with the pixel points of each bar's close, high and low. They are
// cleared first, so after a failure they are empty instead of holding another figure's bars, and
// DrawChannel relies on that.
BOOL CLRATool::CollectBarPoints(CToolPaneBase* pane, const ToolDrawObject& obj) {
    m_points.clear();
    m_upper.clear();
    m_lower.clear();
    m_slope = m_intercept = 0;
    m_upperIndex = m_lowerIndex = 0;
    if (!pane || pane->GetBarWidth() < 1 || obj.anchors.size() < 2) return FALSE;
    // The channel follows the chart settings of the pane that holds the
    // chart: a pane without settings has none.
    if (auto* content = dynamic_cast<CPaneWnd*>(pane->GetParentWnd()); content && !content->GetCurrentModeData())
        return FALSE;
    ToolAnchor first = obj.Anchor(0), last = obj.Anchor(1);
    // A range dragged from right to left is put in time order here, on copies, so the figure's own
    // anchors stay as they were placed.
    if (last.date < first.date || (last.date == first.date && last.timeKey < first.timeKey)) std::swap(first, last);
    std::vector<ToolPoint> bars = pane->GetBarsBetween(first.date, first.timeKey, last.date, last.timeKey);
    if (bars.empty()) return FALSE;
    const int area = pane->FindAreaByKey(obj.key, TRUE);
    if (area < 0) return FALSE;
    for (ToolPoint bar : bars) {
        POINT p;
        bar.value = bar.close;
        // A bar whose close cannot be mapped is left out of all three lists. Past this point every
        // list gets an entry, which keeps their indexes in step.
        if (!pane->ToolPointToPoint(area, &bar, &p)) continue;
        m_points.push_back(p);
        bar.value = bar.high;
        pane->ToolPointToPoint(area, &bar, &p);
        m_upper.push_back(p);
        bar.value = bar.low;
        pane->ToolPointToPoint(area, &bar, &p);
        m_lower.push_back(p);
    }
    return !m_points.empty();
}

// Returns the middle, upper and lower line, in that order, or nothing. The fit is done in pixels,
// so it holds for the present scale and scroll alone and is repeated at each use. It also leaves
// the bar points in the members, where DrawChannel and HitTest read them afterwards.
std::vector<std::pair<POINT, POINT>> CLRATool::Channel(CToolPaneBase* pane, const ToolDrawObject& obj,
                                                       const RECT& area) {
    std::vector<std::pair<POINT, POINT>> lines;
    if (!CollectBarPoints(pane, obj) || m_points.size() < 2) return lines;
    std::vector<double> xs, ys;
    for (const POINT& p : m_points) xs.push_back(p.x), ys.push_back(p.y);
    double mx = 0, my = 0, c = 0, s = 0;
    ToolMean(xs, &mx);
    ToolMean(ys, &my);
    // A zero deviation means all points share one x, and the slope would divide by zero.
    if (!ToolCovariance(xs, ys, &c) || !ToolStdDev(xs, &s) || s == 0) return lines;
    // Slope is covariance over variance. For the points (0, 50), (10, 40) and (20, 30) it is -1,
    // and the intercept is 40 - 10 * -1 = 50. Screen y grows downwards, so a negative slope is a
    // rising line.
    m_slope = c / (s * s);
    m_intercept = my - mx * m_slope;
    const double a = m_slope;
    auto across = [&](double b) {
        // The lines are evaluated at the area's two edges, so they extend beyond the bars they
        // were fitted to.
        return std::make_pair(POINT{area.left, static_cast<int>(b + a * area.left)},
                              POINT{area.right, static_cast<int>(b + a * area.right)});
    };
    lines.push_back(across(m_intercept));
    // For main chart type 0 the parallels touch the outermost closes; for other types they touch
    // highs and lows.
    const bool closeOnly = pane->GetToolMainChartType() == 0;
    const std::vector<POINT>& up = closeOnly ? m_points : m_upper;
    const std::vector<POINT>& down = closeOnly ? m_points : m_lower;
    m_upperIndex = m_lowerIndex = 0;
    // y - a * x is the intercept of the parallel through a point, and the smallest one lies
    // highest on the screen. With slope -1, the points (0, 50), (10, 35) and (20, 30) give 50, 45
    // and 50, so the second is chosen. On a tie the earlier bar stays.
    for (size_t k = 1; k < up.size(); ++k)
        if (up[k].y - a * up[k].x < up[m_upperIndex].y - a * up[m_upperIndex].x) m_upperIndex = static_cast<int>(k);
    for (size_t k = 1; k < down.size(); ++k)
        if (down[k].y - a * down[k].x > down[m_lowerIndex].y - a * down[m_lowerIndex].x) m_lowerIndex = static_cast<int>(k);
    lines.push_back(across(up[m_upperIndex].y - a * up[m_upperIndex].x));
    lines.push_back(across(down[m_lowerIndex].y - a * down[m_lowerIndex].x));
    return lines;
}

BOOL CLRATool::DrawChannel(CToolPaneBase* pane, CDC* dc, const ToolDrawObject& obj, const RECT& area,
                           COLORREF range) {
    // This call must come first, as it refills m_points, which the dotted range lines below use.
    // Those can appear even when the fit gave no lines, for instance with a single bar in the
    // range.
    const std::vector<std::pair<POINT, POINT>> lines = Channel(pane, obj, area);
    CRgn clip;
    if (!clip.CreateRectRgnIndirect(&area)) return FALSE;
    dc->SelectClipRgn(&clip);
    const int oldRop = dc->SetROP2(R2_COPYPEN);
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    if (lines.size() == 3)
        for (const auto& [a, b] : lines) {
            dc->MoveTo(a.x, a.y);
            dc->LineTo(b.x, b.y);
        }
    if (!m_points.empty()) {
        CPen dotted;
        dotted.CreatePen(PS_DOT, 1, range);
        CPen* old = dc->SelectObject(&dotted);
        for (int x : {m_points.front().x, m_points.back().x}) {
            dc->MoveTo(x, area.top);
            dc->LineTo(x, area.bottom);
        }
        dc->SelectObject(old);
    }
    dc->SetBkMode(oldBk);
    dc->SetBkMode(OPAQUE);
    dc->SetROP2(oldRop);
    dc->SelectClipRgn(nullptr);
    return lines.size() == 3;
}

BOOL CLRATool::DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int, int x2, int,
                           const RECT* clip, BOOL xorPass, BOOL) {
    // The clip rectangle is required, because it also serves as the area the channel is computed
    // for.
    if (!pane || !dc || !clip || !obj) return FALSE;
    POINT a, b;
    if (!RangeCheck(pane, *obj, *clip, &a, &b)) return FALSE;
    // During a drag just the range is inverted; the regression is left for the normal pass.
    if (xorPass) {
        const RECT band{std::min(x1, x2), clip->top, std::max(x1, x2), clip->bottom};
        dc->InvertRect(&band);
        return TRUE;
    }
    return DrawChannel(pane, dc, *obj, *clip, GetColor(pane, 279));
}

BOOL CLRATool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    if (!pane || !pane->IsToolTracking()) return CBaseTool::DrawRubberBand(pane, dc, erase);
    m_bErase = erase;
    ChartAreaInfo info;
    POINT a, b;
    // The band needs both ends, hence the 2. If they or the area are missing, or an end lies
    // outside it, the caption is still updated but no band is painted.
    if (FollowDragPoint(pane, &m_ptLineStart, &m_ptLineEnd) != 2 || !pane->GetAreaInfo(m_nArea, &info) ||
        !RangeCheck(pane, m_obj, info.area, &a, &b)) {
        ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), TRUE);
        return FALSE;
    }
    if (CrossHairApplies(pane)) {
        ToggleCrossHair(pane, dc, m_ptLineEnd);
        ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), erase || m_bErase);
    }
    if (dc) {
        const RECT band{std::min(m_ptLineStart.x, m_ptLineEnd.x), info.area.top, std::max(m_ptLineStart.x, m_ptLineEnd.x),
                        info.area.bottom};
        dc->InvertRect(&band);
    }
    return TRUE;
}

void CLRATool::DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn*) {
    if (!pane || !dc || !obj) return;
    int area;
    ChartAreaInfo info;
    POINT a, b;
    // The mapped points a and b are not used further; the call serves as the visibility test
    // before any pen is made.
    if (!FindObjectArea(pane, *obj, TRUE, &area, &info) || !RangeCheck(pane, *obj, info.area, &a, &b)) return;
    CPen pen;
    CreateToolPen(&pen, obj->pen.style, obj->pen.width, obj->pen.line);
    CPen* old = dc->SelectObject(&pen);
    DrawChannel(pane, dc, *obj, info.area, obj->pen.line);
    dc->SelectObject(old);
}

BOOL CLRATool::HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) {
    if (!pane || !pt || !obj) return FALSE;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, keyFlag, &area, &info)) return FALSE;
    if (!IsProbe(pt)) {
        POINT a, b;
        if (!anyFrequency && obj->frequency != info.frequency) return FALSE;
        if (!RangeCheck(pane, *obj, info.area, &a, &b) || !PtInRect(&info.area, *pt)) return FALSE;
        const std::vector<std::pair<POINT, POINT>> lines = Channel(pane, *obj, info.area);
        // Three lines imply at least two collected points, so front() and back() below are valid.
        if (lines.size() != 3) return FALSE;
        bool near = false;
        for (const auto& [p, q] : lines) near = near || IsNearLine(q.x - p.x, q.y - p.y, p.x, p.y, pt->x, pt->y);
        // The dotted range ends count as part of the figure, within 2 pixels either side: an end
        // at 200 is hit from 198 to 202.
        for (int x : {m_points.front().x, m_points.back().x}) near = near || std::abs(pt->x - x) < 3;
        if (!near) return FALSE;
    }
    if (obj->frequency == info.frequency) RedrawObjectClipped(pane, obj, info.area, FALSE);
    return TRUE;
}
