// The picture push button.
#include "dizi/qviconbutton.h"

#include "win32/gdi.h"

#include <algorithm>

// Draws a push button whose face is an icon or one cell of a bitmap strip, with a caption in the
// non-flat style. The setters store picture and look and ask for a repaint if the window exists.
// OnPaint and Printing both go through Draw, which asks PictureSize for the room needed and
// DrawPicture for the pixels. The mouse handlers keep the hover flag that picks the active icon.
// An icon takes precedence over a bitmap when both are set.
IMPLEMENT_DYNAMIC(CQVIconButton, CButton)

BEGIN_MESSAGE_MAP(CQVIconButton, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CQVIconButton::CQVIconButton() = default;
CQVIconButton::~CQVIconButton() = default;

BOOL CQVIconButton::SetBitmap(UINT bitmapId, int cellWidth, int cellHeight, int cell, COLORREF transparent) {
    CBitmap loaded;
    if (!loaded.LoadBitmap(bitmapId)) return FALSE;
    // Detach gives the handle to the other overload, so the local CBitmap does not delete it on
    // return.
    return SetBitmap(static_cast<HBITMAP>(loaded.Detach()), cellWidth, cellHeight, cell, transparent);
}

// Takes ownership of the bitmap from the call on, whether it succeeds or not: a refused bitmap is
// deleted here, so the caller must not use or free it afterwards. A refusal leaves the previous
// picture in place.
BOOL CQVIconButton::SetBitmap(HBITMAP bitmap, int cellWidth, int cellHeight, int cell, COLORREF transparent) {
    BITMAP bm{};
    // The strip must hold the whole chosen cell: cell 2 at width 16 needs (2 + 1) * 16 = 48 pixels
    // across.
    if (!bitmap || cellWidth <= 0 || cellHeight <= 0 || cell < 0 || !::GetObject(bitmap, sizeof(bm), &bm) ||
        (cell + 1) * cellWidth > bm.bmWidth || cellHeight > bm.bmHeight) {
        if (bitmap) ::DeleteObject(bitmap);
        return FALSE;
    }
    m_bitmap.DeleteObject();
    m_bitmap.Attach(bitmap);
    m_cell = CSize(cellWidth, cellHeight);
    m_nCell = cell;
    m_crTransparent = transparent;
    if (m_hWnd) Invalidate(FALSE);
    return TRUE;
}

void CQVIconButton::SetDisplayStyle(int style, BOOL redraw) {
    m_nStyle = style;
    if (m_hWnd && redraw) Invalidate(FALSE);
}

void CQVIconButton::SetFlat(BOOL flat, COLORREF back) {
    m_bFlat = flat;
    m_crFlatBack = back;
    if (m_hWnd) Invalidate(FALSE);
}

// The icon handle is only stored and is not destroyed by this class, so it must stay valid while
// the button can paint. An active icon set earlier is kept.
void CQVIconButton::SetIcon2(CSize size, HICON icon) {
    m_hIcon = icon;
    m_szIcon = size;
    if (m_hWnd) Invalidate(FALSE);
}

void CQVIconButton::SetActiveIcon(CSize size, HICON icon, CSize activeSize, HICON activeIcon) {
    m_hIcon = icon;
    m_szIcon = size;
    m_hActiveIcon = activeIcon;
    m_szActiveIcon = activeSize;
    if (m_hWnd) Invalidate(FALSE);
}

void CQVIconButton::SetUseActiveIcon(BOOL use) {
    m_bUseActive = use;
    if (m_hWnd) Invalidate(FALSE);
}

// Chooses by the same test as DrawPicture. The two must agree, or a hovered button would be
// centred for one icon and drawn with another.
CSize CQVIconButton::PictureSize() const {
    if (m_hIcon) return m_bHover && m_bUseActive && m_hActiveIcon ? m_szActiveIcon : m_szIcon;
    if (m_bitmap.GetSafeHandle()) return m_cell;
    return CSize(0, 0);
}

void CQVIconButton::DrawPicture(HDC dc, int x, int y, bool enabled) {
    if (m_hIcon) {
        const bool active = m_bHover && m_bUseActive && m_hActiveIcon;
        const CSize s = active ? m_szActiveIcon : m_szIcon;
        ::DrawIconEx(dc, x, y, active ? m_hActiveIcon : m_hIcon, s.cx, s.cy, 0, nullptr, DI_NORMAL);
        return;
    }
    if (!m_bitmap.GetSafeHandle()) return;
    // The cell's pixels, leaving out the transparent colour (greyed when disabled).
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem, m_bitmap.GetSafeHandle());
    // Cells lie side by side, so cell 2 at width 16 starts at x = 32.
    const int sx = m_nCell * m_cell.cx;
    const COLORREF grey = ::GetSysColor(COLOR_GRAYTEXT);
    for (int j = 0; j < m_cell.cy; ++j)
        for (int i = 0; i < m_cell.cx; ++i) {
            const COLORREF c = ::GetPixel(mem, sx + i, j);
            // Skipped pixels leave the background that Draw has already filled. CLR_INVALID is
            // what GetPixel returns for a point it cannot read.
            if (c == m_crTransparent || c == CLR_INVALID) continue;
            ::SetPixel(dc, x + i, y + j, enabled ? c : grey);
        }
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
}

void CQVIconButton::Draw(HDC dc, const CRect& rect) {
    // Without a window there is no state to ask for, so the button counts as enabled and not
    // pushed.
    const bool enabled = !m_hWnd || IsWindowEnabled();
    const bool pushed = m_hWnd && (GetState() & BST_PUSHED) != 0;
    // The flat look has no edge and no caption: just the back colour and the centred picture,
    // moved one pixel right and down while pushed.
    if (m_bFlat) {
        HBRUSH back = ::CreateSolidBrush(m_crFlatBack);
        ::FillRect(dc, &rect, back);
        ::DeleteObject(back);
        const CSize pic = PictureSize();
        const int off = pushed ? 1 : 0;
        DrawPicture(dc, rect.left + (rect.Width() - pic.cx) / 2 + off, rect.top + (rect.Height() - pic.cy) / 2 + off,
                    enabled);
        return;
    }
    HBRUSH face = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    ::FillRect(dc, &rect, face);
    ::DeleteObject(face);
    CDC* cdc = CDC::FromHandle(dc);
    cdc->Draw3dRect(&rect, ::GetSysColor(pushed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT),
                    ::GetSysColor(pushed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
    const CSize pic = PictureSize();
    CString caption;
    // Style 2 shows the picture alone; the other styles add the window text.
    if (m_hWnd && m_nStyle != 2) GetWindowText(caption);
    const int off = pushed ? 1 : 0;
    HGDIOBJ oldFont = ::SelectObject(dc, GetFont() ? GetFont()->GetSafeHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
    // The caption's mnemonic is underlined as on the other buttons ("&&" a
    // literal "&"), so it is measured the way it is drawn.
    SIZE text{0, 0};
    if (!caption.IsEmpty()) {
        RECT calc{0, 0, 0, 0};
        ::DrawText(dc, caption.GetString(), -1, &calc, DT_SINGLELINE | DT_CALCRECT);
        text = SIZE{calc.right - calc.left, calc.bottom - calc.top};
    }
    const int gap = pic.cx && text.cx ? 4 : 0;
    const int total = pic.cx + gap + text.cx;
    // A picture alone is centred, so that one as wide as the button is not
    // pushed past its right edge; a caption keeps 2 pixels from the left.
    const int room = rect.Width() - total;
    // With a 16 pixel picture, a 40 pixel caption and the gap of 4, the total is 60; in a width of
    // 100 the room is 40 and drawing starts at 20. In a width of 60 the room is 0 and the caption
    // rule gives 2.
    int x = rect.left + (text.cx ? std::max(2, room / 2) : std::max(0, room / 2)) + off;
    if (pic.cx) {
        DrawPicture(dc, x, rect.top + (rect.Height() - pic.cy) / 2 + off, enabled);
        x += pic.cx + gap;
    }
    if (text.cx) {
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        RECT tr{x, rect.top + off, rect.right - 2, rect.bottom + off};
        ::DrawText(dc, caption.GetString(), -1, &tr, DT_SINGLELINE | DT_VCENTER);
    }
    ::SelectObject(dc, oldFont);
}

void CQVIconButton::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    Draw(dc.GetSafeHdc(), r);
}

// Draw fills the whole client area, so erasing first would only add flicker.
BOOL CQVIconButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CQVIconButton::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bHover) {
        m_bHover = true;
        // A leave request serves for one WM_MOUSELEAVE only, so it is made again on each entry,
        // when the hover flag goes from false to true.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
        if (m_bUseActive && m_hActiveIcon) Invalidate(FALSE);
    }
    CButton::OnMouseMove(nFlags, point);
}

void CQVIconButton::OnMouseLeave() {
    m_bHover = false;
    if (m_bUseActive && m_hActiveIcon) Invalidate(FALSE);
}

void CQVIconButton::OnSetFocus(CWnd* pOldWnd) {
    // Gives the focus straight back to the window that had it. With no valid previous window the
    // button keeps the focus.
    if (m_bNoFocus && pOldWnd && ::IsWindow(pOldWnd->GetSafeHwnd())) {
        pOldWnd->SetFocus();
        return;
    }
    CButton::OnSetFocus(pOldWnd);
}

// Draws the button's present state into another device context, with the rectangle taken in that
// context's own coordinates.
void CQVIconButton::Printing(CDC* pDC, int left, int top, int right, int bottom) {
    if (!pDC) return;
    Draw(pDC->GetSafeHdc(), CRect(left, top, right, bottom));
}
