// The glyph button: face, glyph, hover and press.
#include "dizi/variantbutton.h"

#include <algorithm>

// Draws a button whose face holds a close, minimize, maximize or restore glyph made of filled
// rectangles, with no font or bitmap. Mouse messages keep m_bHover current and ask for a repaint;
// OnPaint turns that flag and the button's own state into one State and passes it to
// DrawVariantGlyph. That function takes all it needs as arguments.
IMPLEMENT_DYNAMIC(CVariantButton, CButton)

BEGIN_MESSAGE_MAP(CVariantButton, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CVariantButton::CVariantButton(Variant variant)
    : m_variant(variant),
      m_crFace(::GetSysColor(COLOR_BTNFACE)),
      m_crGlyph(::GetSysColor(COLOR_BTNTEXT)),
      m_crHotFace(RGB(232, 17, 35)) {}

CVariantButton::~CVariantButton() = default;

void CVariantButton::SetVariant(Variant variant) {
    m_variant = variant;
    // The setters may be called before the window exists; the first paint then uses the stored
    // values.
    if (m_hWnd) Invalidate(FALSE);
}

void CVariantButton::SetColors(COLORREF face, COLORREF glyph, COLORREF hotFace) {
    m_crFace = face;
    m_crGlyph = glyph;
    m_crHotFace = hotFace;
    if (m_hWnd) Invalidate(FALSE);
}

void CVariantButton::DrawVariantGlyph(CDC* dc, const CRect& rect, Variant variant, State state, COLORREF face,
                                      COLORREF glyph, COLORREF hotFace) {
    if (!dc || rect.IsRectEmpty()) return;
    const bool lit = state == Hot || state == Pressed;
    dc->FillSolidRect(&rect, lit ? hotFace : face);
    if (state == Pressed) dc->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    COLORREF ink = glyph;
    if (state == Disabled) ink = ::GetSysColor(COLOR_GRAYTEXT);
    else if (lit && variant == Close) ink = RGB(255, 255, 255);
    // The glyph fills the middle of the face, at least 5 pixels, in whole pixels.
    const int side = std::max(5, (std::min(rect.Width(), rect.Height()) * 5 / 9) | 1);
    const int off = state == Pressed ? 1 : 0;
    // For a 46 by 30 face, 30 * 5 / 9 = 16 and | 1 makes it 17, so x starts 14 pixels in. The
    // pressed state shifts the glyph one pixel right and down.
    const int x = rect.left + (rect.Width() - side) / 2 + off;
    const int y = rect.top + (rect.Height() - side) / 2 + off;
    const int thick = side >= 9 ? 2 : 1;
    switch (variant) {
    case Close:
        for (int i = 0; i < side; ++i) {
            dc->FillSolidRect(x + i, y + i, thick, thick, ink);
            // Subtracting thick - 1 keeps the mirrored stroke inside the square: with side 17 and
            // thick 2 it starts at column 15 and covers 15 and 16.
            dc->FillSolidRect(x + side - 1 - i - (thick - 1), y + i, thick, thick, ink);
        }
        break;
    case Minimize: dc->FillSolidRect(x, y + side - thick, side, thick, ink); break;
    case Maximize:
        dc->Draw3dRect(x, y, side, side, ink, ink);
        dc->FillSolidRect(x, y, side, thick + 1, ink);
        break;
    case Restore: {
        const int small = side - 3;
        dc->Draw3dRect(x + 3, y, small, small, ink, ink);
        // The order matters: the back window is drawn first, this fill wipes the part that the
        // front one covers, and then the front frame goes on top.
        dc->FillSolidRect(x + 1, y + 3, small, small, lit ? hotFace : face);
        dc->Draw3dRect(x, y + 3, small, small, ink, ink);
        dc->FillSolidRect(x, y + 3, small, 2, ink);
        break;
    }
    }
}

void CVariantButton::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    State state = Normal;
    // Disabled wins over pressed, and pressed over hover.
    if (!IsWindowEnabled()) state = Disabled;
    else if (GetState() & BST_PUSHED) state = Pressed;
    else if (m_bHover) state = Hot;
    DrawVariantGlyph(&dc, r, m_variant, state, m_crFace, m_crGlyph, m_crHotFace);
    if (::GetFocus() == m_hWnd) {
        CRect f = r;
        f.DeflateRect(1, 1);
        dc.DrawFocusRect(&f);
    }
}

// OnPaint fills the whole client area, so erasing first would only cause flicker.
BOOL CVariantButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CVariantButton::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bHover) {
        m_bHover = true;
        // A leave request is used up by one WM_MOUSELEAVE, so it is made again on each entry;
        // m_bHover keeps it to one request per visit.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
        Invalidate(FALSE);
    }
    CButton::OnMouseMove(nFlags, point);
}

void CVariantButton::OnMouseLeave() {
    m_bHover = false;
    Invalidate(FALSE);
}
