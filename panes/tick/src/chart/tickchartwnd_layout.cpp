// The tick chart's split of its client rectangle: the areas of a
// rectangle with the chart's fonts and label widths, the three splits by
// volume mode, and the getters of single areas.
#include "panes/tick/chart/tickchartwnd.h"

#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"

using namespace tickchart;

namespace {

// The curves of minute mode start this far right of their area's edge.
constexpr int kLayoutStub = 10;

} // namespace

// Works out the areas for any rectangle, not just the client area. The label widths come from
// members, so when DrawIndicator meets a wider label and raises m_nIndLabelW, the next call gives
// that column more room.
BOOL CTickChartWnd::CalcAreas(CDC* pDC, const RECT& rc, Areas& areas) {
    // Emptied before the checks, so a failed call leaves no old rectangle behind.
    for (CRect& r : areas) r.SetRectEmpty();
    CFontRef* font = GetChartFont(1);
    if (!font || CRect(rc).IsRectEmpty()) return FALSE;
    Metrics m;
    const CSize t = font->CalcTextSizeCached(pDC, "00:00");
    m.textHeight = t.cy;
    m.textWidth = t.cx;
    m.priceLabelW = m_nPriceLabelW;
    m.volLabelW = m_nVolLabelW;
    m.indicator = m_bShowInd != FALSE;
    m.indLabelW = m_nIndLabelW;
    // The namespace must be spelled out: inside the class the bare name would find this method
    // first.
    return tickchart::CalcAreas(rc, m, m_nVolMode, m_nRefLineY, areas) ? TRUE : FALSE;
}

BOOL CTickChartWnd::LayoutPlain(const RECT& work, CRect& curve, Areas& out, int th) {
    // The initialisers go by position, so their order must follow the members of Metrics. The text
    // width is passed as 0.
    const Metrics m{th, 0, m_nPriceLabelW, m_nVolLabelW};
    return tickchart::LayoutPlain(work, curve, m, out) ? TRUE : FALSE;
}

BOOL CTickChartWnd::LayoutSepVol(const RECT& work, CRect& curve, Areas& out, int th) {
    const Metrics m{th, 0, m_nPriceLabelW, m_nVolLabelW};
    return tickchart::LayoutSepVol(work, curve, m, out) ? TRUE : FALSE;
}

BOOL CTickChartWnd::LayoutOverVol(const RECT& work, CRect& curve, Areas& out, int th) {
    const Metrics m{th, 0, m_nPriceLabelW, m_nVolLabelW};
    return tickchart::LayoutOverVol(work, curve, m, m_nRefLineY, out) ? TRUE : FALSE;
}

// FALSE stands both for a failed layout and for an area that the current layout leaves empty.
BOOL CTickChartWnd::GetCurveAreaRect(CDC* pDC, CRect& out) {
    Areas a;
    out.SetRectEmpty();
    if (GetAreas(pDC, a)) out = a[kCurve];
    return !out.IsRectEmpty();
}

BOOL CTickChartWnd::GetPriceAreaRect(CDC* pDC, CRect& out) {
    Areas a;
    out.SetRectEmpty();
    if (GetAreas(pDC, a)) out = a[kPrice];
    return !out.IsRectEmpty();
}

BOOL CTickChartWnd::GetVolumeAreaRect(CDC* pDC, CRect& out) {
    Areas a;
    out.SetRectEmpty();
    if (GetAreas(pDC, a)) out = a[kVolume];
    return !out.IsRectEmpty();
}

BOOL CTickChartWnd::GetCurveAndTimeRects(CDC* pDC, CRect& curve, CRect& time) {
    Areas a;
    curve.SetRectEmpty();
    time.SetRectEmpty();
    if (GetAreas(pDC, a)) {
        curve = a[kCurve];
        time = a[kTime];
    }
    return !curve.IsRectEmpty() && !time.IsRectEmpty();
}

// Moves only the left edges: an area from 0 to 300 becomes 10 to 300. Nothing moves without a
// stock or when the chart setting is 3; missing host data alone does not stop the shift.
void CTickChartWnd::InsetCurveAreas(CRect& curve, CRect& price, CRect& volume, CRect& ind) {
    CTickModeData* data = GetHostModeData();
    if (!GetStockKey() || (data && data->GetChart() == 3)) return;
    for (CRect* r : {&curve, &price, &volume, &ind})
        if (!r->IsRectEmpty()) r->left += kLayoutStub;
}

BOOL CTickChartWnd::GetTextLineRect(CDC* pDC, const RECT& rc, const CString& text, CRect& out) {
    out.SetRectEmpty();
    CFontRef* font = GetChartFont(0);
    if (!pDC || !font) return FALSE;
    CFont* old = pDC->SelectObject(font->GetFont());
    CRect line(rc.left + 2, rc.top + 2, rc.right - 1, rc.top + 2);
    // DT_CALCRECT only measures and draws nothing. Just the height is used; the width of the
    // result comes from rc.
    pDC->DrawText(text, &line, DT_CALCRECT | DT_SINGLELINE);
    out = CRect(rc.left + 2, rc.top + 2, rc.right - 1, rc.top + 2 + line.Height());
    pDC->SelectObject(old);
    return TRUE;
}
