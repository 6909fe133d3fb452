// CToolYValueWnd: a value caption of the drawing tools.
#include "chart/toolyvaluewnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "win32/gdi.h"
#include "win32/wnddc.h"

// Shows its window text on one line in a window sized to fit it. ShowWithFont measures through
// CalcTextRect, which also stores the font that OnPaint draws with later. The text is read from
// the window both times, so set it before ShowWithFont. The font is kept as a bare pointer and
// must outlive its last paint.
IMPLEMENT_DYNCREATE(CToolYValueWnd, CWnd)

BEGIN_MESSAGE_MAP(CToolYValueWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CToolYValueWnd::CToolYValueWnd() = default;
CToolYValueWnd::~CToolYValueWnd() = default;

void CToolYValueWnd::CalcTextRect(CFont* font, RECT* out) {
    // Stored even when nothing can be measured, so a call made only to measure also changes the
    // font of the next paint.
    m_font = font;
    if (!out) return;
    *out = RECT{};
    if (!font || !GetSafeHwnd()) return;
    CString text;
    GetWindowText(text);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(font);
    const CSize size = dc.GetTextExtent(text);
    dc.SelectObject(old);
    if (!text.IsEmpty()) *out = RECT{0, 0, static_cast<int>(size.cx), static_cast<int>(size.cy)};
}

void CToolYValueWnd::ShowWithFont(CFont* font) {
    if (!font || !GetSafeHwnd()) return;
    RECT r;
    CalcTextRect(font, &r);
    // Sized and raised over its siblings (the chart's other children), not moved.
    SetWindowPos(&CWnd::wndTop, 0, 0, r.right, r.bottom, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE);
    Invalidate(TRUE);
    UpdateWindow();
}

void CToolYValueWnd::OnPaint() {
    // Constructed before any early return, because it validates the update region; otherwise
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    // A colour set given to the window wins over the one found through its window.
    CColorSet* colors = m_colors ? m_colors : GetColorSetOfWnd(this);
    if (IsRectEmpty(&client) || !colors) return;
    dc.FillSolidRect(&client, colors->GetColor(20));
    CFont* old = m_font ? dc.SelectObject(m_font) : nullptr;
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(colors->GetColor(20));
    dc.SetTextColor(colors->GetColor(281));
    CString text;
    GetWindowText(text);
    dc.DrawText(text, &client, DT_SINGLELINE | DT_VCENTER);
    if (old) dc.SelectObject(old);
}
