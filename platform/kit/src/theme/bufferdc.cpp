// Off-screen buffer DC and the select-for-a-block helpers.
#include "kit/xtpbufferdc.h"

// Wraps GDI state changes in objects that undo them on destruction. The buffer DC collects drawing
// in a bitmap the size of the paint rectangle and copies it to the destination when destroyed,
// unless it was discarded or its setup did not reach the end, in which case the destructor does
// nothing. The pen, brush and font helpers select an object into a borrowed DC, keep what was
// selected before, and put that back at the end, however often the object was changed in between.
// The borrowed DC must therefore outlive the helper.
CXTPBufferDC::CXTPBufferDC(HDC hDestDC, const CRect& rcPaint) : m_hDestDC(hDestDC), m_rect(rcPaint) {
    if (!hDestDC || m_rect.IsRectEmpty()) return;
    CDC* dest = CDC::FromHandle(hDestDC);
    if (!CreateCompatibleDC(dest)) return;
    if (!m_bitmap.CreateCompatibleBitmap(dest, m_rect.Width(), m_rect.Height())) {
        DeleteDC();
        return;
    }
    m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.GetSafeHandle());
    // Drawing keeps the destination's coordinates.
    SetWindowOrg(m_rect.left, m_rect.top);
    // Start from the destination's colours and font.
    SetTextColor(dest->GetTextColor());
    SetBkColor(dest->GetBkColor());
    if (CFont* font = dest->GetCurrentFont()) SelectObject(font);
    m_bValid = TRUE;
}

CXTPBufferDC::~CXTPBufferDC() {
    if (!m_bValid) return;
    if (!m_bDiscard) {
        // The copy reads from bitmap pixel 0,0, so the shifted origin has to go first. With m_rect
        // starting at (40,20), logical 0,0 would otherwise lie 40 pixels left of the bitmap and 20
        // above it.
        SetWindowOrg(0, 0);
        ::BitBlt(m_hDestDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, 0, 0, SRCCOPY);
    }
    ::SelectObject(m_hDC, m_hOldBitmap);
    DeleteDC();
}

// Overwrites the whole buffer with what the destination shows now, so it has to run before any
// drawing that should be kept. The window origin is saved and put back because the copy needs a
// zero origin.
void CXTPBufferDC::TakeSnapshot() {
    if (!m_bValid) return;
    CPoint org = SetWindowOrg(0, 0);
    ::BitBlt(m_hDC, 0, 0, m_rect.Width(), m_rect.Height(), m_hDestDC, m_rect.left, m_rect.top, SRCCOPY);
    SetWindowOrg(org.x, org.y);
}

CXTPPenDC::CXTPPenDC(HDC hDC, COLORREF crColor, int nWidth, int nStyle)
    : m_hDC(hDC), m_nWidth(nWidth), m_nStyle(nStyle), m_color(crColor) {
    if (!m_hDC) return;
    m_pen.CreatePen(nStyle, nWidth, crColor);
    m_hOldPen = ::SelectObject(m_hDC, m_pen.GetSafeHandle());
}

CXTPPenDC::CXTPPenDC(HDC hDC, HPEN hPen) : m_hDC(hDC) {
    if (m_hDC && hPen) m_hOldPen = ::SelectObject(m_hDC, hPen);
}

CXTPPenDC::~CXTPPenDC() {
    if (m_hDC && m_hOldPen) ::SelectObject(m_hDC, m_hOldPen);
}

void CXTPPenDC::Color(COLORREF crColor) {
    if (!m_hDC) return;
    m_color = crColor;
    // GDI does not delete a pen that is selected into a DC, so another pen goes in before m_pen is
    // destroyed and rebuilt.
    HGDIOBJ prev = ::SelectObject(m_hDC, m_hOldPen ? m_hOldPen : ::GetStockObject(BLACK_PEN));
    if (!m_hOldPen) m_hOldPen = prev;
    m_pen.DeleteObject();
    m_pen.CreatePen(m_nStyle, m_nWidth, crColor);
    ::SelectObject(m_hDC, m_pen.GetSafeHandle());
}

CXTPBrushDC::CXTPBrushDC(HDC hDC, COLORREF crColor) : m_hDC(hDC) {
    if (!m_hDC) return;
    m_brush.CreateSolidBrush(crColor);
    m_hOldBrush = ::SelectObject(m_hDC, m_brush.GetSafeHandle());
}

CXTPBrushDC::~CXTPBrushDC() {
    if (m_hDC && m_hOldBrush) ::SelectObject(m_hDC, m_hOldBrush);
}

void CXTPBrushDC::Color(COLORREF crColor) {
    if (!m_hDC) return;
    ::SelectObject(m_hDC, m_hOldBrush ? m_hOldBrush : ::GetStockObject(WHITE_BRUSH));
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(crColor);
    HGDIOBJ prev = ::SelectObject(m_hDC, m_brush.GetSafeHandle());
    if (!m_hOldBrush) m_hOldBrush = prev;
}

CXTPFontDC::CXTPFontDC(CDC* pDC, CFont* pFont) : m_pDC(pDC) { SetFont(pFont); }

CXTPFontDC::CXTPFontDC(CDC* pDC, CFont* pFont, COLORREF clrTextColor) : m_pDC(pDC) {
    SetFont(pFont);
    SetColor(clrTextColor);
}

CXTPFontDC::~CXTPFontDC() { ReleaseFont(); }

void CXTPFontDC::SetFont(CFont* pFont) {
    if (!m_pDC || !pFont || !pFont->GetSafeHandle()) return;
    HGDIOBJ prev = ::SelectObject(m_pDC->GetSafeHdc(), pFont->GetSafeHandle());
    // Only the first font is kept: after SetFont(a) and SetFont(b), release still restores the
    // font from before a.
    if (!m_hOldFont) m_hOldFont = prev;
}

void CXTPFontDC::SetColor(COLORREF clrTextColor) {
    if (!m_pDC) return;
    COLORREF prev = m_pDC->SetTextColor(clrTextColor);
    if (m_clrOldTextColor == CLR_INVALID) m_clrOldTextColor = prev;
}

void CXTPFontDC::ReleaseFont() {
    if (!m_pDC) return;
    if (m_hOldFont) ::SelectObject(m_pDC->GetSafeHdc(), m_hOldFont);
    if (m_clrOldTextColor != CLR_INVALID) m_pDC->SetTextColor(m_clrOldTextColor);
    // With both saved values cleared, a second release, such as the destructor's after an explicit
    // call, changes nothing.
    m_hOldFont = nullptr;
    m_clrOldTextColor = CLR_INVALID;
}
