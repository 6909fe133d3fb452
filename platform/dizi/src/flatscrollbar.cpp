// The flat scroll bar: geometry, painting and the SB_ codes it sends.
#include "dizi/flatscrollbar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFlatScrollbar, CWnd)

BEGIN_MESSAGE_MAP(CFlatScrollbar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace {
constexpr int kMinThumb = 8;
}

CFlatScrollbar::CFlatScrollbar() {
    m_info.cbSize = sizeof(SCROLLINFO);
    m_info.nMax = 100;
}

CFlatScrollbar::~CFlatScrollbar() = default;

BOOL CFlatScrollbar::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                            CWnd* pParentWnd, UINT nID, CCreateContext* pContext, int schemeStyle) {
    m_nScheme = schemeStyle;
    return CWnd::Create(lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CFlatScrollbar::IsVertical() const {
    return m_hWnd && (GetStyle() & SBS_VERT) != 0;
}

int CFlatScrollbar::MaxPos() const {
    const int page = static_cast<int>(m_info.nPage);
    return std::max(m_info.nMin, m_info.nMax - std::max(page - 1, 0));
}

BOOL CFlatScrollbar::SetScrollInfo(LPSCROLLINFO info, BOOL redraw) {
    if (!info) return FALSE;
    if (info->fMask & SIF_RANGE) {
        m_info.nMin = info->nMin;
        m_info.nMax = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) m_info.nPage = std::min<UINT>(info->nPage, static_cast<UINT>(Range()));
    if (info->fMask & SIF_POS) m_info.nPos = info->nPos;
    m_info.nPos = std::clamp(m_info.nPos, m_info.nMin, MaxPos());
    if (redraw && m_hWnd) Invalidate(FALSE);
    return TRUE;
}

BOOL CFlatScrollbar::GetScrollInfo(LPSCROLLINFO info) const {
    if (!info) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = m_info.nMin;
        info->nMax = m_info.nMax;
    }
    if (info->fMask & SIF_PAGE) info->nPage = m_info.nPage;
    if (info->fMask & SIF_POS) info->nPos = m_info.nPos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = m_bDragging ? m_nTrackPos : m_info.nPos;
    return TRUE;
}

int CFlatScrollbar::SetScrollPos(int pos, BOOL redraw) {
    const int old = m_info.nPos;
    m_info.nPos = std::clamp(pos, m_info.nMin, MaxPos());
    if (redraw && m_hWnd) Invalidate(FALSE);
    return old;
}

void CFlatScrollbar::ColorSetChange(int schemeStyle) {
    m_nScheme = schemeStyle;
    if (m_hWnd) Invalidate(FALSE);
}

void CFlatScrollbar::TrackRange(int& start, int& length) const {
    CRect client;
    GetClientRect(&client);
    const int along = IsVertical() ? client.Height() : client.Width();
    const int arrow = std::min(IsVertical() ? client.Width() : client.Height(), along / 2);
    start = arrow;
    length = std::max(0, along - 2 * arrow);
}

CRect CFlatScrollbar::GetArrowRect(BOOL forward) const {
    CRect client;
    GetClientRect(&client);
    int start = 0, length = 0;
    TrackRange(start, length);
    if (IsVertical())
        return forward ? CRect(0, start + length, client.right, client.bottom) : CRect(0, 0, client.right, start);
    return forward ? CRect(start + length, 0, client.right, client.bottom) : CRect(0, 0, start, client.bottom);
}

CRect CFlatScrollbar::GetThumbRect() const {
    int start = 0, length = 0;
    TrackRange(start, length);
    const int range = Range();
    if (m_info.nPage == 0 || static_cast<int>(m_info.nPage) >= range || length <= kMinThumb) return CRect(0, 0, 0, 0);
    const int thumb = std::max(kMinThumb, static_cast<int>(static_cast<long long>(length) * m_info.nPage / range));
    const int pos = m_bDragging ? m_nTrackPos : m_info.nPos;
    const int span = MaxPos() - m_info.nMin;
    const int offset = span > 0 ? static_cast<int>(static_cast<long long>(length - thumb) * (pos - m_info.nMin) / span) : 0;
    CRect client;
    GetClientRect(&client);
    return IsVertical() ? CRect(0, start + offset, client.right, start + offset + thumb)
                        : CRect(start + offset, 0, start + offset + thumb, client.bottom);
}

int CFlatScrollbar::PosFromThumbStart(int thumbStart) const {
    int start = 0, length = 0;
    TrackRange(start, length);
    const CRect thumb = GetThumbRect();
    const int free = length - (IsVertical() ? thumb.Height() : thumb.Width());
    if (free <= 0) return m_info.nMin;
    const int span = MaxPos() - m_info.nMin;
    const int offset = std::clamp(thumbStart - start, 0, free);
    return m_info.nMin + static_cast<int>((static_cast<long long>(offset) * span + free / 2) / free);
}

void CFlatScrollbar::Send(int code, int pos) {
    CWnd* parent = GetParent();
    if (!parent) return;
    parent->SendMessage(IsVertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(m_hWnd));
}

void CFlatScrollbar::Draw(CDC* dc, const CRect& client) const {
    const bool dark = m_nScheme != 0;
    const COLORREF track = dark ? RGB(24, 24, 24) : ::GetSysColor(COLOR_SCROLLBAR);
    const COLORREF face = dark ? RGB(72, 72, 72) : ::GetSysColor(COLOR_BTNFACE);
    const COLORREF ink = dark ? RGB(190, 190, 190) : ::GetSysColor(COLOR_BTNTEXT);
    const COLORREF edge = dark ? RGB(110, 110, 110) : ::GetSysColor(COLOR_BTNSHADOW);
    dc->FillSolidRect(&client, track);
    for (int forward = 0; forward < 2; ++forward) {
        CRect r = GetArrowRect(forward);
        dc->FillSolidRect(&r, face);
        dc->Draw3dRect(&r, edge, edge);
        const CPoint c = r.CenterPoint();
        const bool can = forward ? m_info.nPos < MaxPos() : m_info.nPos > m_info.nMin;
        const COLORREF glyph = can ? ink : edge;
        for (int k = 0; k < 4; ++k) {
            if (IsVertical())
                dc->FillSolidRect(c.x - k, forward ? c.y + 1 - k : c.y - 2 + k, 2 * k + 1, 1, glyph);
            else
                dc->FillSolidRect(forward ? c.x + 1 - k : c.x - 2 + k, c.y - k, 1, 2 * k + 1, glyph);
        }
    }
    CRect thumb = GetThumbRect();
    if (!thumb.IsRectEmpty()) {
        dc->FillSolidRect(&thumb, face);
        dc->Draw3dRect(&thumb, edge, edge);
    }
}

void CFlatScrollbar::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    Draw(&dc, client);
}

BOOL CFlatScrollbar::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CFlatScrollbar::Printing(CDC* dc) {
    PrintingAt(dc, 1.0);
}

void CFlatScrollbar::PrintingAt(CDC* dc, double scale) {
    if (!dc || !m_hWnd) return;
    CRect r;
    GetWindowRect(&r);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&r);
    // The bar draws at its place in the parent, on top of whatever origin the
    // caller has already set for the parent itself.
    const int saved = dc->SaveDC();
    dc->OffsetViewportOrg(static_cast<int>(r.left * scale), static_cast<int>(r.top * scale));
    CRect client(0, 0, r.Width(), r.Height());
    Draw(dc, client);
    dc->RestoreDC(saved);
}

void CFlatScrollbar::OnLButtonDown(UINT, CPoint point) {
    if (GetArrowRect(FALSE).PtInRect(point)) {
        Send(SB_LINEUP);
        Send(SB_ENDSCROLL);
        return;
    }
    if (GetArrowRect(TRUE).PtInRect(point)) {
        Send(SB_LINEDOWN);
        Send(SB_ENDSCROLL);
        return;
    }
    const CRect thumb = GetThumbRect();
    if (thumb.IsRectEmpty()) return;
    const int at = IsVertical() ? point.y : point.x;
    const int thumbStart = IsVertical() ? thumb.top : thumb.left;
    const int thumbEnd = IsVertical() ? thumb.bottom : thumb.right;
    if (at < thumbStart) {
        Send(SB_PAGEUP);
        Send(SB_ENDSCROLL);
    } else if (at >= thumbEnd) {
        Send(SB_PAGEDOWN);
        Send(SB_ENDSCROLL);
    } else {
        m_bDragging = true;
        m_nGrab = at - thumbStart;
        m_nTrackPos = m_info.nPos;
        SetCapture();
    }
}

void CFlatScrollbar::OnMouseMove(UINT, CPoint point) {
    if (!m_bDragging) return;
    const int pos = PosFromThumbStart((IsVertical() ? point.y : point.x) - m_nGrab);
    if (pos == m_nTrackPos) return;
    m_nTrackPos = pos;
    Invalidate(FALSE);
    Send(SB_THUMBTRACK, pos);
}

void CFlatScrollbar::OnLButtonUp(UINT, CPoint) {
    if (!m_bDragging) return;
    m_bDragging = false;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    Send(SB_THUMBPOSITION, m_nTrackPos);
    Send(SB_ENDSCROLL);
    Invalidate(FALSE);
}

void CFlatScrollbar::OnCaptureChanged(CWnd* wnd) {
    if (m_bDragging && (!wnd || wnd->m_hWnd != m_hWnd)) {
        m_bDragging = false;
        Send(SB_THUMBPOSITION, m_nTrackPos);
        Send(SB_ENDSCROLL);
        Invalidate(FALSE);
    }
}
