// The kit's push button and its theme.
#include "controls/xt_theme.h"
#include "kit/xtbutton.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <memory>

// The button paints itself completely. OnPaint collects the window's state in a DRAWITEMSTRUCT and
// hands it to a theme, which draws background, image, text and focus frame in that order. The
// theme is the button's own, else the default one, else the built-in one, and it is looked up
// again for each painting. Setters and mouse, focus and enable handlers only change state and
// invalidate the window. A theme given to SetTheme or SetDefaultTheme belongs to its receiver,
// which deletes it.
IMPLEMENT_DYNAMIC(CXTButtonTheme, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTButton, CButton)

BEGIN_MESSAGE_MAP(CXTButton, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_ENABLE()
    ON_MESSAGE(BM_SETSTATE, OnSetStateMsg)
END_MESSAGE_MAP()

namespace {

// Holds the default theme and owns it. The local static is built on first use, so it does not
// depend on the order in which static objects start.
std::unique_ptr<CXTButtonTheme>& DefaultTheme() {
    static std::unique_ptr<CXTButtonTheme> theme;
    return theme;
}

CXTButtonTheme& KitTheme() {
    static CXTButtonTheme* theme = new CXTButtonTheme;  // lives for the process
    return *theme;
}

// Without a border the pen takes the face colour, so the shape keeps its size. The old pen and
// brush are selected back before the local ones are destroyed, because a GDI object must not be
// deleted while a DC uses it.
void RoundFrame(CDC* pDC, const CRect& rc, COLORREF face, COLORREF border, bool withBorder) {
    CBrush brush(face);
    CPen pen(PS_SOLID, 1, withBorder ? border : face);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->RoundRect(rc.left, rc.top, rc.right, rc.bottom, 5, 5);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

} // namespace

// ---------------------------------------------------------------------------
// Theme

CXTButtonTheme::CXTButtonTheme() { RefreshMetrics(); }

CXTButtonTheme::~CXTButtonTheme() = default;

void CXTButtonTheme::RefreshMetrics() {
    using namespace xtkit;
    m_crBack.SetStandardValue(kButtonFace);
    m_crBackHot.SetStandardValue(kHover);
    m_crBackPushed.SetStandardValue(kPressed);
    m_crBackChecked.SetStandardValue(kSelection);
    m_crBorder.SetStandardValue(kBorder);
    m_crBorderHot.SetStandardValue(kAccent);
    m_crText.SetStandardValue(kText);
    m_crTextDisabled.SetStandardValue(kTextDisabled);
}

// Takes ownership and deletes the previous default, so pTheme must come from new. Null brings back
// the built-in theme.
void CXTButtonTheme::SetDefaultTheme(CXTButtonTheme* pTheme) { DefaultTheme().reset(pTheme); }

CXTButtonTheme* CXTButtonTheme::GetDefaultTheme() {
    return DefaultTheme() ? DefaultTheme().get() : &KitTheme();
}

void CXTButtonTheme::DrawItem(LPDRAWITEMSTRUCT lpDIS, CXTButton* pButton) {
    if (!lpDIS || !pButton) return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rc(lpDIS->rcItem);
    UINT state = lpDIS->itemState;
    DrawButtonBackground(pDC, state, rc, pButton);
    CRect content = rc;
    content.DeflateRect(4, 2);
    // A pressed button shifts its content by one pixel, which makes it look pushed in.
    if ((state & ODS_SELECTED) && m_bAnimateIcon) content.OffsetRect(1, 1);
    DrawButtonImage(pDC, state, content, pButton);
    DrawButtonText(pDC, state, content, pButton);
    if ((state & ODS_FOCUS) && (pButton->GetXButtonStyle() & BS_XT_SHOWFOCUS)) {
        CRect f = rc;
        f.DeflateRect(3, 3);
        DrawFocusRect(pDC, f);
    }
}

void CXTButtonTheme::DrawButtonBackground(CDC* pDC, UINT nState, CRect& rcItem, CXTButton* pButton) {
    DWORD xs = pButton->GetXButtonStyle();
    // Pressed means held down by the user or set through SetStateX; both look the same.
    BOOL pushed = (nState & ODS_SELECTED) || pButton->GetStateX();
    BOOL checked = pButton->GetChecked();
    // A disabled button does not react to the mouse.
    BOOL hot = pButton->IsHot() && !(nState & ODS_DISABLED);
    COLORREF parentBack = ::GetSysColor(COLOR_3DFACE);
    COLORREF face = pButton->GetColorFace() != CLR_NONE ? pButton->GetColorFace() : static_cast<COLORREF>(m_crBack);
    // The order is the priority: pressed, then checked, then hot. The button's own face colour
    // shows only when none of these applies, and the disabled colours further down replace them
    // all.
    if (pushed)
        face = m_crBackPushed;
    else if (checked)
        face = (xs & BS_XT_HILITEPRESSED) ? static_cast<COLORREF>(m_crBackPushed) : static_cast<COLORREF>(m_crBackChecked);
    else if (hot)
        face = m_crBackHot;
    COLORREF border = (hot || checked || pushed) ? static_cast<COLORREF>(m_crBorderHot) : static_cast<COLORREF>(m_crBorder);
    if (nState & ODS_DISABLED) {
        face = xtkit::kSurface;
        border = xtkit::kLine;
    }
    // The rounded shape does not cover the corners and the flat style draws no shape at all. As
    // the background is not erased, the whole rectangle must be filled here.
    pDC->FillSolidRect(&rcItem, parentBack);
    bool flat = (xs & (BS_XT_FLAT | BS_XT_XPFLAT)) != 0;
    bool semiFlat = (xs & BS_XT_SEMIFLAT) != 0;
    if (flat && !hot && !pushed && !checked) return;  // flat: only the text until the mouse comes
    // A semi-flat button at rest has a square frame; the rounded one appears when it is hot,
    // pressed or checked.
    if (semiFlat && !hot && !pushed && !checked) {
        pDC->FillSolidRect(&rcItem, face);
        CBrush b(border);
        pDC->FrameRect(&rcItem, &b);
        return;
    }
    CRect r = rcItem;
    r.DeflateRect(0, 0, 1, 1);
    RoundFrame(pDC, CRect(r.left, r.top, r.right + 1, r.bottom + 1), face, border, true);
}

void CXTButtonTheme::DrawButtonImage(CDC* pDC, UINT nState, CRect& rcItem, CXTButton* pButton) {
    CSize sz = pButton->GetImageSize();
    if (sz.cx <= 0 || sz.cy <= 0) return;
    CPoint pt;
    // Positions set by the caller replace the computed ones and are used as they are.
    if (pButton->HasUserPositions()) {
        pt = pButton->GetImagePos();
    } else {
        CString text;
        pButton->GetWindowText(text);
        CFont* font = pButton->GetFont();
        CFont* old = font ? pDC->SelectObject(font) : nullptr;
        CSize tsz = text.IsEmpty() ? CSize(0, 0) : pDC->GetTextExtent(text);
        if (old) pDC->SelectObject(old);
        if (pButton->GetXButtonStyle() & BS_XT_TWOROWS) {
            int total = sz.cy + (tsz.cy ? pButton->GetImageGap() + tsz.cy : 0);
            pt = CPoint(rcItem.left + (rcItem.Width() - sz.cx) / 2, rcItem.top + (rcItem.Height() - total) / 2);
        } else {
            // Image, gap and text are centred as one block. In a content area 72 wide starting at
            // 4, an image of 16, a gap of 4 and a text of 30 give a total of 50, so the image
            // starts at 15. DrawButtonText repeats this sum and starts its text at 35; the two
            // have to stay in step.
            int total = sz.cx + (tsz.cx ? pButton->GetImageGap() + tsz.cx : 0);
            int left = rcItem.left + std::max(0, (rcItem.Width() - total) / 2);
            // BS_CENTER is BS_LEFT and BS_RIGHT together, so the style is masked with it and then
            // compared. Testing the BS_LEFT bit alone would match centred buttons too.
            if ((pButton->GetStyle() & BS_CENTER) == BS_LEFT) left = rcItem.left;
            pt = CPoint(left, rcItem.top + (rcItem.Height() - sz.cy) / 2);
        }
    }
    pButton->DrawImage(pDC, pt, pButton->IsHot(), (nState & ODS_DISABLED) != 0);
}

void CXTButtonTheme::DrawButtonText(CDC* pDC, UINT nState, CRect& rcItem, CXTButton* pButton) {
    CString text;
    pButton->GetWindowText(text);
    if (text.IsEmpty()) return;
    CFont* font = pButton->GetFont();
    CFont* old = font ? pDC->SelectObject(font) : nullptr;
    pDC->SetBkMode(TRANSPARENT);
    COLORREF clr = pButton->GetColorText() != CLR_NONE ? pButton->GetColorText() : static_cast<COLORREF>(m_crText);
    // Being disabled wins over a text colour set on the button.
    if (nState & ODS_DISABLED) clr = m_crTextDisabled;
    pDC->SetTextColor(clr);
    if (pButton->HasUserPositions()) {
        CPoint p = pButton->GetTextPos();
        // The text may run to the edge of the content area. The maximum keeps the rectangle from
        // turning inside out when the position lies beyond that edge.
        CRect r(p.x, p.y, std::max(p.x, static_cast<int>(rcItem.right)), std::max(p.y, static_cast<int>(rcItem.bottom)));
        if ((nState & ODS_SELECTED) && m_bAnimateIcon) r.OffsetRect(1, 1);
        pDC->DrawText(text, &r, DT_LEFT | DT_TOP | DT_SINGLELINE);
        if (old) pDC->SelectObject(old);
        return;
    }
    CRect r = rcItem;
    CSize sz = pButton->GetImageSize();
    UINT fmt = DT_VCENTER | DT_SINGLELINE;
    DWORD style = pButton->GetStyle();
    // DT_VCENTER works only for single lines, so wrapped text starts at the top.
    if (style & BS_MULTILINE) fmt = DT_WORDBREAK;
    if (sz.cx > 0 && sz.cy > 0) {
        if (pButton->GetXButtonStyle() & BS_XT_TWOROWS) {
            CSize tsz = pDC->GetTextExtent(text);
            int total = sz.cy + pButton->GetImageGap() + tsz.cy;
            // The text row sits directly below the image and gap, using the same block height as
            // DrawButtonImage.
            r.top = rcItem.top + (rcItem.Height() - total) / 2 + sz.cy + pButton->GetImageGap();
            r.bottom = r.top + tsz.cy;
            fmt |= DT_CENTER;
        } else {
            CSize tsz = pDC->GetTextExtent(text);
            int total = sz.cx + pButton->GetImageGap() + tsz.cx;
            int left = rcItem.left + std::max(0, (rcItem.Width() - total) / 2);
            if ((style & BS_CENTER) == BS_LEFT) left = rcItem.left;
            r.left = left + sz.cx + pButton->GetImageGap();
            fmt |= DT_LEFT;
        }
    } else {
        DWORD h = style & BS_CENTER;
        // With no alignment bits in the style the text is centred, just as with BS_CENTER.
        fmt |= h == BS_LEFT ? DT_LEFT : (h == BS_RIGHT ? DT_RIGHT : DT_CENTER);
    }
    pDC->DrawText(text, &r, fmt | DT_END_ELLIPSIS);
    if (old) pDC->SelectObject(old);
}

void CXTButtonTheme::DrawFocusRect(CDC* pDC, CRect& rcItem) {
    // A dotted frame in the accent colour.
    COLORREF c = m_crBorderHot;
    // Setting every second pixel makes the line dotted. Right and bottom lie just outside the
    // rectangle, hence the -1.
    for (int x = rcItem.left; x < rcItem.right; x += 2) {
        pDC->SetPixelV(x, rcItem.top, c);
        pDC->SetPixelV(x, rcItem.bottom - 1, c);
    }
    for (int y = rcItem.top; y < rcItem.bottom; y += 2) {
        pDC->SetPixelV(rcItem.left, y, c);
        pDC->SetPixelV(rcItem.right - 1, y, c);
    }
}

// ---------------------------------------------------------------------------
// Button

CXTButton::CXTButton() = default;

// The button owns its own theme; the default and built-in ones are not touched.
CXTButton::~CXTButton() { delete m_pTheme; }

void CXTButton::PreSubclassWindow() { CButton::PreSubclassWindow(); }

DWORD CXTButton::SetXButtonStyle(DWORD dwxStyle, BOOL bRedraw) {
    DWORD old = m_dwxStyle;
    m_dwxStyle = dwxStyle;
    if (bRedraw && m_hWnd) Invalidate(FALSE);
    return old;
}

void CXTButton::SetChecked(BOOL bChecked) {
    // An unchanged value returns early, which saves a needless repaint.
    if (m_bChecked == bChecked) return;
    m_bChecked = bChecked;
    if (m_hWnd) Invalidate(FALSE);
}

void CXTButton::SetStateX(BOOL bPushed) {
    if (m_bStateX == bPushed) return;
    m_bStateX = bPushed;
    if (m_hWnd) Invalidate(FALSE);
}

// Replaces any bitmap. The icon handles are stored and not duplicated, so they must stay valid
// while the button shows them. A null icon sets the size to 0 x 0, which makes the theme skip the
// image.
BOOL CXTButton::SetIcon(CSize size, HICON hIcon, HICON hIconHot, BOOL bRedraw) {
    m_hIcon = hIcon;
    m_hIconHot = hIconHot;
    m_bitmap.DeleteObject();
    m_szImage = hIcon ? size : CSize(0, 0);
    if (bRedraw && m_hWnd) Invalidate(FALSE);
    return hIcon != nullptr;
}

BOOL CXTButton::SetBitmap(CSize size, HBITMAP hBitmap, COLORREF clrMask, BOOL bRedraw) {
    // The former image goes first, so a failure below leaves the button without an image.
    m_bitmap.DeleteObject();
    m_hIcon = m_hIconHot = nullptr;
    m_szImage = CSize(0, 0);
    if (!hBitmap) return FALSE;
    BITMAP bm{};
    if (!::GetObject(hBitmap, sizeof(bm), &bm)) return FALSE;
    // A copy of the bitmap's pixels, so the caller keeps ownership of its own.
    CDC src, dst;
    src.CreateCompatibleDC(nullptr);
    dst.CreateCompatibleDC(nullptr);
    if (!m_bitmap.CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 32, nullptr)) return FALSE;
    CBitmap* oldSrc = src.SelectObject(CBitmap::FromHandle(hBitmap));
    CBitmap* oldDst = dst.SelectObject(&m_bitmap);
    dst.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &src, 0, 0, SRCCOPY);
    // A bitmap can be selected into only one DC at a time. Both are released here, so DrawImage
    // can select the copy later.
    src.SelectObject(oldSrc);
    dst.SelectObject(oldDst);
    m_clrMask = clrMask;
    m_szImage = size;
    if (bRedraw && m_hWnd) Invalidate(FALSE);
    return TRUE;
}

// An icon takes precedence over a bitmap, and the hot icon is used only if there is one.
void CXTButton::DrawImage(CDC* pDC, CPoint pt, BOOL bHot, BOOL bDisabled) {
    if (m_hIcon) {
        HICON icon = bHot && m_hIconHot ? m_hIconHot : m_hIcon;
        ::DrawIconEx(pDC->GetSafeHdc(), pt.x, pt.y, icon, m_szImage.cx, m_szImage.cy, 0, nullptr, DI_NORMAL);
        return;
    }
    if (!m_bitmap.GetSafeHandle()) return;
    // The bitmap through a memory DC; the mask colour's pixels are left out.
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap* old = mem.SelectObject(&m_bitmap);
    BITMAP bm{};
    m_bitmap.GetBitmap(&bm);
    // Draws no more than the bitmap really has: a size of 32 x 32 with a 16 x 16 bitmap gives 16 x
    // 16. The image is cut, not scaled.
    int w = std::min(static_cast<int>(m_szImage.cx), static_cast<int>(bm.bmWidth));
    int h = std::min(static_cast<int>(m_szImage.cy), static_cast<int>(bm.bmHeight));
    for (int y = 0; y < h; ++y) {
        int x = 0;
        // Copies each row in runs of visible pixels. If pixels 0, 1 and 4 have the mask colour, 2
        // and 3 go out in a single BitBlt of width 2, which costs far less than drawing pixel by
        // pixel.
        while (x < w) {
            COLORREF c = mem.GetPixel(x, y);
            if (c == m_clrMask) {
                ++x;
                continue;
            }
            int run = x;
            while (run < w && mem.GetPixel(run, y) != m_clrMask) ++run;
            pDC->BitBlt(pt.x + x, pt.y + y, run - x, 1, &mem, x, y, SRCCOPY);
            x = run;
        }
    }
    // Row 0 gets pixels 0, 2, 4 and row 2 gets 1, 3, 5, while odd rows stay untouched. Mask pixels
    // are skipped so that the background shows no dots.
    if (bDisabled) {
        // Washed out: the image under a half-strength face colour.
        for (int y = 0; y < h; y += 2)
            for (int x = (y / 2) % 2; x < w; x += 2)
                if (mem.GetPixel(x, y) != m_clrMask) pDC->SetPixelV(pt.x + x, pt.y + y, xtkit::kSurface);
    }
    mem.SelectObject(old);
}

void CXTButton::SetTextAndImagePos(CPoint ptImage, CPoint ptText, BOOL bRedraw) {
    m_ptImage = ptImage;
    m_ptText = ptText;
    // From now on the theme uses these points and no longer centres image and text.
    m_bUserPos = TRUE;
    if (bRedraw && m_hWnd) Invalidate(FALSE);
}

void CXTButton::SetColorText(COLORREF clrText) {
    m_clrText = clrText;
    if (m_hWnd) Invalidate(FALSE);
}

void CXTButton::SetColorFace(COLORREF clrFace) {
    m_clrFace = clrFace;
    if (m_hWnd) Invalidate(FALSE);
}

void CXTButton::SetTheme(CXTButtonTheme* pTheme) {
    // Without this test, setting the same theme again would delete it and then keep the dead
    // pointer.
    if (pTheme == m_pTheme) return;
    delete m_pTheme;
    m_pTheme = pTheme;
    if (m_hWnd) Invalidate(FALSE);
}

CXTButtonTheme* CXTButton::GetTheme() const { return m_pTheme ? m_pTheme : CXTButtonTheme::GetDefaultTheme(); }

void CXTButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) { GetTheme()->DrawItem(lpDIS, this); }

void CXTButton::OnPaint() {
    CPaintDC dc(this);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    dis.itemAction = ODA_DRAWENTIRE;
    // The pressed state comes from the button control itself; SetStateX is read separately by the
    // theme.
    if (GetState() & BST_PUSHED) dis.itemState |= ODS_SELECTED;
    if (::GetFocus() == m_hWnd) dis.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled()) dis.itemState |= ODS_DISABLED;
    if (m_bChecked) dis.itemState |= ODS_CHECKED;
    if (m_bHot) dis.itemState |= ODS_HOTLIGHT;
    dis.hwndItem = m_hWnd;
    dis.hDC = dc.GetSafeHdc();
    GetClientRect(&dis.rcItem);
    DrawItem(&dis);
}

// The theme fills the whole rectangle, so erasing first would only flicker.
BOOL CXTButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTButton::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bHot) {
        m_bHot = TRUE;
        Invalidate(FALSE);
    }
    // A leave message comes only if asked for, and one request serves a single leave. The flag
    // avoids asking on each move; a failed request leaves it FALSE, so the next move tries again.
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        m_bTracking = ::TrackMouseEvent(&tme);
    }
    CButton::OnMouseMove(nFlags, point);
}

void CXTButton::OnMouseLeave() {
    // The request is used up with this message, so the next move has to make a new one.
    m_bTracking = FALSE;
    if (m_bHot) {
        m_bHot = FALSE;
        Invalidate(FALSE);
    }
    CButton::OnMouseLeave();
}

void CXTButton::OnSetFocus(CWnd* pOldWnd) {
    CButton::OnSetFocus(pOldWnd);
    Invalidate(FALSE);
}

void CXTButton::OnKillFocus(CWnd* pNewWnd) {
    CButton::OnKillFocus(pNewWnd);
    // Focus can also be lost while the window is going away, so the handle is checked first.
    if (m_hWnd) Invalidate(FALSE);
}

void CXTButton::OnEnable(BOOL bEnable) {
    CButton::OnEnable(bEnable);
    // A disabled window gets no mouse input, so a hot flag left set could show again when the
    // button is enabled.
    if (!bEnable) m_bHot = FALSE;
    Invalidate(FALSE);
}

LRESULT CXTButton::OnSetStateMsg(WPARAM wParam, LPARAM lParam) {
    // The control has to change its pressed state first, because OnPaint reads it through
    // GetState. The repaint afterwards also covers whatever the stock button has drawn by itself.
    LRESULT r = Default();
    Invalidate(FALSE);
    return r;
}
