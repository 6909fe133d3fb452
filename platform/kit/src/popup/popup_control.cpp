// The pop-up (toast) control: items, themes, showing with optional animation,
// timed closing, clicks and dragging.
#include "controls/xt_theme.h"
#include "kit/xtppopupcontrol.h"
#include "win32/monitor.h"
#include "win32/timeutil.h"
#include "win32/wnddc.h"

#include <algorithm>

// Draws and runs a small topmost window that appears near the corner of the screen, stays for a
// set time and reports back to an owner window. Show creates the window and moves through
// expanding, shown and collapsing to closed, driven by two timers that OnTimer serves. Items hold
// their rectangle, caption and look, while the paint manager holds shared fonts and colours and
// does the drawing. The control owns its items and its paint manager and deletes both.
// Notifications go out with SendMessage, so the owner's handler runs in the middle of the
// control's own methods and may close it there; code that follows a notification has to allow for
// that.
IMPLEMENT_DYNAMIC(CXTPPopupItem, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPPopupPaintManager, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPPopupControl, CWnd)

namespace {

constexpr UINT_PTR kTimerAnimate = 1;
constexpr UINT_PTR kTimerShow = 2;
constexpr UINT kAnimateStep = 15;  // ms between animation frames

// Lends the screen's device context for measuring text, so an item can be sized before the control
// has a window.
class MeasureDC {
public:
    MeasureDC() : m_hdc(::GetDC(nullptr)) { m_dc.Attach(m_hdc); }
    ~MeasureDC() {
        // The handle came from GetDC and has to go back through ReleaseDC. Without the detach, the
        // CDC destructor would call DeleteDC on it.
        m_dc.Detach();
        ::ReleaseDC(nullptr, m_hdc);
    }
    CDC* get() { return &m_dc; }

private:
    HDC m_hdc;
    CDC m_dc;
};

// Draws a one-pixel frame just inside the rectangle. Right and bottom are exclusive, hence the - 1
// on those two sides.
void Frame(CDC* pDC, const CRect& rc, COLORREF clr) {
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, clr);
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clr);
    pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), clr);
    pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clr);
}

// The caller owns the returned font and must delete it.
CFont* MakeFont(const LOGFONT& lf) {
    auto* f = new CFont;
    f->CreateFontIndirect(&lf);
    return f;
}

} // namespace

// ---------------------------------------------------------------------------
// Items

CXTPPopupItem::CXTPPopupItem(LPCRECT rcItem, LPCTSTR lpszCaption, COLORREF clrBackground, COLORREF clrBorder)
    : m_rcItem(rcItem ? CRect(*rcItem) : CRect()),
      m_strCaption(lpszCaption ? lpszCaption : ""),
      m_clrBackground(clrBackground),
      m_clrBorder(clrBorder) {
    m_nAlign = DT_LEFT | DT_NOPREFIX | DT_WORDBREAK;
}

// The item owns its caption font, which is always a private copy made by MakeFont. Deleting null
// is harmless for an item that never had one.
CXTPPopupItem::~CXTPPopupItem() { delete m_pFont; }

// Searches the control's list from the start, so the index follows the current order and shifts
// when an earlier item is removed. The result is -1 for an item without a control.
int CXTPPopupItem::GetIndex() const {
    if (!m_pControl) return -1;
    for (int i = 0; i < m_pControl->GetItemCount(); ++i)
        if (m_pControl->GetItem(i) == this) return i;
    return -1;
}

void CXTPPopupItem::Move(LPCRECT rc) {
    if (!rc) return;
    m_rcItem = *rc;
    // Repaints the whole pop-up, because both the old and the new place of the item have changed.
    if (m_pControl && m_pControl->GetSafeHwnd()) m_pControl->Invalidate(FALSE);
}

// Null drops the item's own font, and GetCaptionFont then falls back to the paint manager's.
void CXTPPopupItem::SetCaptionFont(CFont* pFont) {
    if (!pFont) {
        delete m_pFont;
        m_pFont = nullptr;
        return;
    }
    LOGFONT lf{};
    pFont->GetLogFont(&lf);
    // Only the font's description is taken over, so the caller keeps ownership of pFont.
    SetCaptionFont(lf);
}

void CXTPPopupItem::SetCaptionFont(const LOGFONT& lf) {
    delete m_pFont;
    m_pFont = MakeFont(lf);
}

// The returned font stays owned by the item or the paint manager. Do not delete it or keep it:
// setting another font or theme destroys it. An item with neither a font nor a control gets null,
// and the measuring methods then use the device context's default font.
CFont* CXTPPopupItem::GetCaptionFont() {
    if (m_pFont) return m_pFont;
    if (!m_pControl) return nullptr;
    CXTPPopupPaintManager* pm = m_pControl->GetPaintManager();
    return m_bBold ? &pm->m_fntTextBold : &pm->m_fntText;
}

// Measures the caption wrapped to the item's present width and moves the bottom edge to fit. With
// top 10 and wrapped text 32 pixels high, it returns 32 and sets bottom to 42. Set the width
// first, since the result depends on it.
int CXTPPopupItem::CalculateHeight() {
    MeasureDC dc;
    CFont* font = GetCaptionFont();
    CFont* old = font ? dc.get()->SelectObject(font) : nullptr;
    CRect rc(0, 0, std::max(1, m_rcItem.Width()), 0);
    // Only the flags that affect the measured size are kept; horizontal and vertical alignment
    // play no part in it.
    UINT fmt = (m_nAlign & (DT_WORDBREAK | DT_NOPREFIX | DT_SINGLELINE)) | DT_CALCRECT;
    // With word breaking, DT_CALCRECT keeps the width and extends the height, which is what is
    // wanted here.
    if (!(fmt & DT_SINGLELINE)) fmt |= DT_WORDBREAK;
    dc.get()->DrawText(m_strCaption.GetString(), m_strCaption.GetLength(), &rc, fmt);
    if (old) dc.get()->SelectObject(old);
    // An empty caption collapses the item to no height, whatever DrawText reports for it.
    int h = m_strCaption.IsEmpty() ? 0 : rc.Height();
    m_rcItem.bottom = m_rcItem.top + h;
    return h;
}

// Measures the caption as one unwrapped line and moves the right edge to fit. GetTextExtent does
// not break lines, so a line break in the caption does not narrow the result.
int CXTPPopupItem::CalculateWidth() {
    MeasureDC dc;
    CFont* font = GetCaptionFont();
    CFont* old = font ? dc.get()->SelectObject(font) : nullptr;
    CSize sz = dc.get()->GetTextExtent(m_strCaption.GetString(), m_strCaption.GetLength());
    if (old) dc.get()->SelectObject(old);
    int w = m_strCaption.IsEmpty() ? 0 : sz.cx;
    m_rcItem.right = m_rcItem.left + w;
    return w;
}

BOOL CXTPPopupItem::IsHot() const { return m_pControl && m_pControl->GetHotItem() == this; }

BOOL CXTPPopupItem::IsPressed() const { return m_pControl && m_pControl->GetPressedItem() == this; }

void CXTPPopupItem::Redraw() {
    if (m_pControl && m_pControl->GetSafeHwnd()) m_pControl->InvalidateRect(&m_rcItem, FALSE);
}

// ---------------------------------------------------------------------------
// Paint manager

CXTPPopupPaintManager::CXTPPopupPaintManager() {
    LOGFONT lf = xtkit::ThemeLogFont();
    m_fntText.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fntTextBold.CreateFontIndirect(&lf);
    // The same LOGFONT is reused for all three fonts, so the weight must be reset or the link font
    // would come out bold.
    lf.lfWeight = FW_NORMAL;
    lf.lfUnderline = TRUE;
    m_fntLink.CreateFontIndirect(&lf);
    RefreshMetrics();
}

CXTPPopupPaintManager::~CXTPPopupPaintManager() = default;

// Loads the kit's default colours. The constructor calls this, so SetTheme has to override only
// those a theme changes.
void CXTPPopupPaintManager::RefreshMetrics() {
    using namespace xtkit;
    m_clrBackground.SetStandardValue(kSurfaceAlt);
    m_clrBackgroundLight.SetStandardValue(kWindow);
    m_clrFrame.SetStandardValue(kBorder);
    m_clrText.SetStandardValue(kText);
    m_clrLink.SetStandardValue(kLink);
    m_clrButtonHot.SetStandardValue(kHover);
    m_clrButtonPressed.SetStandardValue(kPressed);
}

void CXTPPopupPaintManager::DrawBackground(CDC* pDC, CXTPPopupControl* pControl, CRect rcClient) {
    TRIVERTEX v[2] = {};
    COLORREF top = m_clrBackgroundLight, bottom = m_clrBackground;
    v[0].x = rcClient.left;
    v[0].y = rcClient.top;
    // TRIVERTEX colour channels are 16 bits wide, so each 8-bit value moves to the high byte: 0xF7
    // becomes 0xF700.
    v[0].Red = static_cast<COLOR16>(GetRValue(top) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(top) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(top) << 8);
    v[1].x = rcClient.right;
    v[1].y = rcClient.bottom;
    v[1].Red = static_cast<COLOR16>(GetRValue(bottom) << 8);
    v[1].Green = static_cast<COLOR16>(GetGValue(bottom) << 8);
    v[1].Blue = static_cast<COLOR16>(GetBValue(bottom) << 8);
    // Names the two corners by their index in v: 0 is the top left, 1 the bottom right.
    GRADIENT_RECT gr{0, 1};
    pDC->GradientFill(v, 2, &gr, 1, GRADIENT_FILL_RECT_V);
    Frame(pDC, rcClient, m_clrFrame);
}

// Paints in layers: background, button highlight, border, icon, then caption. Changing the order
// would let a fill cover what was drawn before it.
void CXTPPopupPaintManager::DrawItem(CDC* pDC, CXTPPopupItem* pItem) {
    CRect rc = pItem->GetRect();
    // CLR_NONE means no fill, so the pop-up's gradient shows through.
    if (pItem->GetBackgroundColor() != CLR_NONE) pDC->FillSolidRect(&rc, pItem->GetBackgroundColor());
    if (pItem->IsButton() && (pItem->IsHot() || pItem->IsPressed()))
        pDC->FillSolidRect(&rc, pItem->IsPressed() ? m_clrButtonPressed : m_clrButtonHot);
    if (pItem->GetBorderColor() != CLR_NONE) Frame(pDC, rc, pItem->GetBorderColor());
    if (HICON icon = pItem->GetIcon()) {
        CSize sz = pItem->GetIconSize();
        // Without a usable icon size the icon is stretched over the item. The minimum of 1 matters
        // because DrawIconEx takes a zero size as a request for the icon's own size.
        if (sz.cx <= 0 || sz.cy <= 0) sz = CSize(std::max(1, rc.Width()), std::max(1, rc.Height()));
        int x = rc.left, y = rc.top;
        if (pItem->IsButton()) {  // a button centres its icon
            // A 16-pixel icon in a 40-pixel button starts 12 pixels in.
            x = rc.left + (rc.Width() - sz.cx) / 2;
            y = rc.top + (rc.Height() - sz.cy) / 2;
        }
        ::DrawIconEx(pDC->GetSafeHdc(), x, y, icon, sz.cx, sz.cy, 0, nullptr, DI_NORMAL);
    }
    CString caption = pItem->GetCaption();
    if (caption.IsEmpty()) return;
    CFont* font = pItem->HasOwnFont() ? pItem->GetCaptionFont() : (pItem->IsBold() ? &m_fntTextBold : &m_fntText);
    // The shared link font is used only when the item has no font of its own; otherwise the hover
    // would change the typeface. Those items get their underline after the text is drawn.
    if (pItem->IsHyperLink() && pItem->IsHot() && !pItem->HasOwnFont()) font = &m_fntLink;
    CFont* old = pDC->SelectObject(font);
    pDC->SetBkMode(TRANSPARENT);
    COLORREF clr = pItem->GetTextColor();
    if (clr == CLR_NONE) clr = pItem->IsHyperLink() ? static_cast<COLORREF>(m_clrLink) : static_cast<COLORREF>(m_clrText);
    pDC->SetTextColor(clr);
    pDC->DrawText(caption.GetString(), caption.GetLength(), &rc, pItem->GetTextAlignment());
    if (pItem->IsHyperLink() && pItem->IsHot() && pItem->HasOwnFont()) {
        // An item font of its own: underline the first line by hand.
        CSize sz = pDC->GetTextExtent(caption.GetString(), caption.GetLength());
        // The extent is that of the unwrapped caption, so the line is cut at the item's width: a
        // 300-pixel caption in a 200-pixel item gets a 200-pixel line.
        pDC->FillSolidRect(rc.left, rc.top + sz.cy - 1, std::min(static_cast<int>(sz.cx), rc.Width()), 1, clr);
    }
    pDC->SelectObject(old);
}

// ---------------------------------------------------------------------------
// Control

BEGIN_MESSAGE_MAP(CXTPPopupControl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CXTPPopupControl::CXTPPopupControl() : m_pPaintManager(new CXTPPopupPaintManager) {}

CXTPPopupControl::~CXTPPopupControl() {
    // Deleting an open pop-up closes it without telling the owner (who is the
    // one deleting it).
    m_hOwner = nullptr;
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
    // Runs after the window is gone, as painting uses both the items and the paint manager.
    RemoveAllItems();
    delete m_pPaintManager;
}

// The control takes ownership of the item and will delete it. Items are drawn in the order they
// were added, so a later one covers an earlier one.
CXTPPopupItem* CXTPPopupControl::AddItem(CXTPPopupItem* pItem) {
    if (!pItem) return nullptr;
    pItem->m_pControl = this;
    m_items.push_back(pItem);
    if (m_hWnd) InvalidateRect(&pItem->m_rcItem, FALSE);
    return pItem;
}

// Deletes the item, so the caller's pointer is dead afterwards. A pointer that is not in the list,
// null included, is ignored and not deleted.
void CXTPPopupControl::RemoveItem(CXTPPopupItem* pItem) {
    auto it = std::find(m_items.begin(), m_items.end(), pItem);
    if (it == m_items.end()) return;
    // The mouse handlers call Redraw on these two pointers, so they must not outlive the item.
    if (m_pHotItem == pItem) m_pHotItem = nullptr;
    if (m_pPressedItem == pItem) m_pPressedItem = nullptr;
    m_items.erase(it);
    delete pItem;
    if (m_hWnd) Invalidate(FALSE);
}

// A bad index gives null from GetItem, which the other overload ignores.
void CXTPPopupControl::RemoveItem(int nIndex) { RemoveItem(GetItem(nIndex)); }

void CXTPPopupControl::RemoveAllItems() {
    m_pHotItem = nullptr;
    m_pPressedItem = nullptr;
    for (auto* i : m_items) delete i;
    m_items.clear();
    if (m_hWnd) Invalidate(FALSE);
}

CXTPPopupItem* CXTPPopupControl::GetItem(int nIndex) const {
    return nIndex >= 0 && nIndex < GetItemCount() ? m_items[static_cast<size_t>(nIndex)] : nullptr;
}

// Items that are not clickable are passed over, so a plain label lying on a button does not block
// clicks on it.
CXTPPopupItem* CXTPPopupControl::HitTest(CPoint pt) const {
    // The last item drawn lies on top.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if ((*it)->IsClickable() && (*it)->m_rcItem.PtInRect(pt)) return *it;
    return nullptr;
}

// Clamps both sides to at least 1. A fully shown window is resized at once; during an animation
// the next frame picks up the new size through WindowRectAt.
void CXTPPopupControl::SetPopupSize(CSize sz) {
    m_szPopup = CSize(std::max(1, static_cast<int>(sz.cx)), std::max(1, static_cast<int>(sz.cy)));
    if (m_hWnd && m_nState == xtpPopupStateShow) {
        CRect rc = WindowRectAt(1.0);
        SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The point is the bottom right corner of the pop-up, not the top left.
void CXTPPopupControl::SetPopupPos(CPoint ptPopup) {
    m_ptPopup = ptPopup;
    if (m_hWnd && m_nState == xtpPopupStateShow) {
        CRect rc = WindowRectAt(1.0);
        SetWindowPos(nullptr, rc.left, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

CPoint CXTPPopupControl::GetPopupPos() const {
    // (-1, -1) stands for no position set. If just one coordinate is -1, the point is used as
    // given.
    if (m_ptPopup.x != -1 || m_ptPopup.y != -1) return m_ptPopup;
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    POINT origin{0, 0};
    // The work area leaves out the taskbar, so the default place is just above or beside it. The
    // full screen size serves if the query fails.
    if (::GetMonitorInfo(::MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &mi))
        return CPoint(mi.rcWork.right, mi.rcWork.bottom);
    return CPoint(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

namespace {

// The window's opacity: the pop-up's transparency, scaled while it fades.
void ApplyOpacity(HWND h, BYTE transparency, double shown) {
    if (!h) return;
    // The last timer tick can overshoot, so values such as 1.05 or -0.05 are expected here. With
    // transparency 200 and shown 0.5 the alpha is 100.
    shown = std::max(0.0, std::min(1.0, shown));
    ::SetLayeredWindowAttributes(h, 0, static_cast<BYTE>(transparency * shown + 0.5), LWA_ALPHA);
}

} // namespace

// Gives the window's screen rectangle for a fraction shown, from 0 to 1. For position (1920, 1040)
// and size 200 x 100 the full rectangle runs from (1720, 940) to (1920, 1040). At 0.25, h is 25:
// sliding moves the whole rectangle down by 75, while unfolding keeps the bottom at 1040 and puts
// the top at 1015. Other animations keep the full rectangle.
CRect CXTPPopupControl::WindowRectAt(double shown) const {
    CPoint pt = GetPopupPos();
    CRect full(pt.x - m_szPopup.cx, pt.y - m_szPopup.cy, pt.x, pt.y);
    shown = std::max(0.0, std::min(1.0, shown));
    if (shown >= 1.0) return full;
    int h = static_cast<int>(m_szPopup.cy * shown);
    switch (m_nAnimation) {
    case xtpPopupAnimationSlide:
        // Slides up from below its place.
        full.OffsetRect(0, m_szPopup.cy - h);
        return full;
    case xtpPopupAnimationUnfold:
        // Grows upward from its bottom edge.
        full.top = full.bottom - std::max(1, h);
        return full;
    default:
        return full;
    }
}

// Starts from a fresh paint manager with the default colours, so nothing of the former theme, or
// of changes made to its paint manager, carries over.
void CXTPPopupControl::SetTheme(XTPPopupPaintTheme theme) {
    auto* pm = new CXTPPopupPaintManager;
    using namespace xtkit;
    switch (theme) {
    case xtpPopupThemeOffice2000:
        pm->m_clrBackground.SetStandardValue(kSurface);
        pm->m_clrBackgroundLight.SetStandardValue(kSurface);
        pm->m_clrFrame.SetStandardValue(kTextMuted);
        break;
    case xtpPopupThemeOffice2003:
        pm->m_clrBackground.SetStandardValue(RGB(0xDD, 0xE8, 0xF6));
        pm->m_clrBackgroundLight.SetStandardValue(RGB(0xF7, 0xFA, 0xFE));
        pm->m_clrFrame.SetStandardValue(RGB(0x9D, 0xB4, 0xD4));
        break;
    case xtpPopupThemeMSN:
        pm->m_clrBackground.SetStandardValue(RGB(0xE6, 0xEE, 0xF8));
        pm->m_clrBackgroundLight.SetStandardValue(kWindow);
        pm->m_clrFrame.SetStandardValue(kAccent);
        break;
    default:
        break;  // the kit's own look
    }
    delete m_pPaintManager;
    m_pPaintManager = pm;
    m_nTheme = theme;
    if (m_hWnd) Invalidate(FALSE);
}

void CXTPPopupControl::SetTheme(CXTPPopupPaintManager* pPaintManager) {
    // Passing the current paint manager must do nothing, since the next line would delete the very
    // object being set. Otherwise the control takes ownership.
    if (!pPaintManager || pPaintManager == m_pPaintManager) return;
    delete m_pPaintManager;
    m_pPaintManager = pPaintManager;
    m_nTheme = xtpPopupThemeCustom;
    if (m_hWnd) Invalidate(FALSE);
}

// Opens the pop-up without taking the focus. Returns FALSE if it is already open, if the window
// cannot be created, or if the owner closed it again while being notified.
BOOL CXTPPopupControl::Show(CWnd* pParent) {
    if (m_hWnd) return FALSE;
    bool animate = m_nAnimation != xtpPopupAnimationNone && m_nAnimateDelay > 0;
    CRect rc = WindowRectAt(animate ? 0.0 : 1.0);
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    HWND owner = pParent ? pParent->GetSafeHwnd() : nullptr;
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED, cls, "", WS_POPUP, rc.left, rc.top, rc.Width(), rc.Height(),
                  owner, nullptr))
        return FALSE;
    // A layered window stays invisible until its attributes are set, so this comes before
    // ShowWindow. A fade starts at zero to avoid a flash at full opacity.
    ApplyOpacity(m_hWnd, m_nTransparency, animate && m_nAnimation == xtpPopupAnimationFade ? 0.0 : 1.0);
    m_hOwner = owner;
    m_pHotItem = m_pPressedItem = nullptr;
    ShowWindow(SW_SHOWNOACTIVATE);
    if (animate) {
        m_dwAnimStart = ::GetTickCount();
        SetPopupState(xtpPopupStateExpanding);
        // The owner was just notified and may have closed the window, so the handle is tested
        // again.
        if (m_hWnd) SetTimer(kTimerAnimate, kAnimateStep);
    } else {
        SetPopupState(xtpPopupStateShow);
        // A delay of zero or less starts no timer, and the pop-up stays until it is closed.
        if (m_hWnd && m_nShowDelay > 0) {
            m_dwShowStart = ::GetTickCount();
            // The timer only polls; OnTimer compares the elapsed time. A delay of 3000 is checked
            // about every 100 ms, a delay of 50 every 50 ms.
            SetTimer(kTimerShow, std::min<UINT>(100, static_cast<UINT>(m_nShowDelay)));
        }
    }
    return m_hWnd != nullptr;
}

// Closes at once, without animation. If no window is open, the owner is not notified.
void CXTPPopupControl::Close() {
    if (!m_hWnd) {
        m_nState = xtpPopupStateClosed;
        return;
    }
    // The owner is kept in a local, and the fields are reset before the window goes, so the final
    // message needs nothing from the object but its address.
    HWND owner = m_hOwner;
    m_hOwner = nullptr;
    m_pHotItem = m_pPressedItem = nullptr;
    m_bDragging = FALSE;
    m_nState = xtpPopupStateClosed;
    DestroyWindow();
    // Last: the owner may delete this object while it handles the news.
    if (owner && ::IsWindow(owner))
        ::SendMessage(owner, XTPWM_POPUPCONTROL_NOTIFY, XTP_PCN_STATECHANGED, reinterpret_cast<LPARAM>(this));
}

void CXTPPopupControl::StartClosing() {
    // Stops the show timer first; another tick during the collapse would restart the closing.
    KillTimer(kTimerShow);
    if (m_nAnimation != xtpPopupAnimationNone && m_nAnimateDelay > 0) {
        m_dwAnimStart = ::GetTickCount();
        SetPopupState(xtpPopupStateCollapsing);
        if (m_hWnd) SetTimer(kTimerAnimate, kAnimateStep);
    } else {
        Close();
    }
}

// Setting the present state again sends nothing, so the owner hears of each change once.
void CXTPPopupControl::SetPopupState(XTPPopupState state) {
    if (state == m_nState) return;
    m_nState = state;
    Notify(XTP_PCN_STATECHANGED, reinterpret_cast<LPARAM>(this));
}

void CXTPPopupControl::Notify(WPARAM wParam, LPARAM lParam) {
    if (m_hOwner && ::IsWindow(m_hOwner)) ::SendMessage(m_hOwner, XTPWM_POPUPCONTROL_NOTIFY, wParam, lParam);
}

// For a click lParam carries the item, whereas state and position messages carry the control.
void CXTPPopupControl::OnClick(CXTPPopupItem* pItem) { Notify(XTP_PCN_ITEMCLICK, reinterpret_cast<LPARAM>(pItem)); }

void CXTPPopupControl::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kTimerAnimate) {
        // Progress comes from elapsed time, not from counting ticks, so late timer messages skip
        // frames instead of slowing the animation. With a delay of 300, 75 ms gives 0.25. The
        // unsigned subtraction stays right when the tick count wraps, and the lower bound of 1
        // prevents a division by zero.
        double t = static_cast<double>(::GetTickCount() - m_dwAnimStart) / std::max(1, m_nAnimateDelay);
        if (m_nAnimation == xtpPopupAnimationFade)
            ApplyOpacity(m_hWnd, m_nTransparency, m_nState == xtpPopupStateCollapsing ? 1.0 - t : t);
        if (m_nState == xtpPopupStateExpanding) {
            CRect rc = WindowRectAt(t);
            SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            if (t >= 1.0) {
                KillTimer(kTimerAnimate);
                SetPopupState(xtpPopupStateShow);
                // The owner may have closed the pop-up or changed its state while handling the
                // notification, in which case the show timer must not start.
                if (m_hWnd && m_nState == xtpPopupStateShow && m_nShowDelay > 0) {
                    m_dwShowStart = ::GetTickCount();
                    SetTimer(kTimerShow, std::min<UINT>(100, static_cast<UINT>(m_nShowDelay)));
                }
            }
        } else if (m_nState == xtpPopupStateCollapsing) {
            if (t >= 1.0) {
                Close();
                return;  // the owner may have deleted this object
            }
            // The collapse runs the opening backwards: a quarter of the way through, 0.75 is still
            // shown.
            CRect rc = WindowRectAt(1.0 - t);
            SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            // In any other state there is nothing to animate, so the timer ends itself.
            KillTimer(kTimerAnimate);
        }
        return;
    }
    if (nIDEvent == kTimerShow) {
        // The pop-up stays while the mouse rests on it.
        CPoint pt;
        ::GetCursorPos(&pt);
        CRect rc;
        GetWindowRect(&rc);
        if (rc.PtInRect(pt) || m_bDragging || m_pPressedItem) {
            // Restarts the full delay rather than pausing it: with a delay of 5000, the pop-up
            // stays about five more seconds after the mouse leaves.
            m_dwShowStart = ::GetTickCount();
            return;
        }
        if (::GetTickCount() - m_dwShowStart >= static_cast<DWORD>(m_nShowDelay)) StartClosing();
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

void CXTPPopupControl::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // Items are placed for the full size; while unfolding the bottom part shows.
    if (m_nAnimation == xtpPopupAnimationUnfold && rc.Height() < m_szPopup.cy)
        dc.SetViewportOrg(0, rc.Height() - m_szPopup.cy);
    // Background and items share the shifted origin. With 25 of 100 rows visible the origin is
    // -75, so row 75 lands at the top of the window and the gradient does not squeeze.
    CRect full(0, 0, m_szPopup.cx, m_szPopup.cy);
    m_pPaintManager->DrawBackground(&dc, this, full);
    // Forward order puts the last item on top, matching the backward search in HitTest.
    for (auto* item : m_items) m_pPaintManager->DrawItem(&dc, item);
}

// OnPaint covers the whole client area, so erasing first would only cause flicker.
BOOL CXTPPopupControl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPPopupControl::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bDragging) {
        // Drag distances are taken in screen coordinates, because client coordinates shift as the
        // window moves under the mouse.
        CPoint screen = point;
        ClientToScreen(&screen);
        CRect rc = m_rcDragStart;
        rc.OffsetRect(screen.x - m_ptDragStart.x, screen.y - m_ptDragStart.y);
        // Keeps the stored position, the bottom right corner, in step with the window, so a later
        // collapse starts from where the user left it.
        m_ptPopup = CPoint(rc.right, rc.bottom);
        SetWindowPos(nullptr, rc.left, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // Windows sends WM_MOUSELEAVE once per request; the flag avoids asking again on every move
    // until OnMouseLeave clears it.
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        m_bTracking = ::TrackMouseEvent(&tme);
    }
    CXTPPopupItem* hot = HitTest(point);
    if (hot != m_pHotItem) {
        CXTPPopupItem* old = m_pHotItem;
        m_pHotItem = hot;
        if (old) old->Redraw();
        if (hot) hot->Redraw();
        ::SetCursor(::LoadCursor(nullptr, hot && hot->IsHyperLink() ? IDC_HAND : IDC_ARROW));
    }
}

void CXTPPopupControl::OnMouseLeave() {
    m_bTracking = FALSE;
    if (m_pHotItem) {
        CXTPPopupItem* old = m_pHotItem;
        m_pHotItem = nullptr;
        old->Redraw();
    }
}

// A clickable item takes the press; anywhere else it may start a drag. Capture brings the release
// here even if the mouse has left the window.
void CXTPPopupControl::OnLButtonDown(UINT nFlags, CPoint point) {
    if (CXTPPopupItem* item = HitTest(point)) {
        m_pPressedItem = item;
        item->Redraw();
        SetCapture();
        return;
    }
    // No dragging during an animation, since its frames set the window's place themselves.
    if (m_bAllowMove && m_nState == xtpPopupStateShow) {
        m_bDragging = TRUE;
        m_ptDragStart = point;
        ClientToScreen(&m_ptDragStart);
        GetWindowRect(&m_rcDragStart);
        SetCapture();
    }
}

void CXTPPopupControl::OnLButtonUp(UINT nFlags, CPoint point) {
    // Both fields are copied and cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at
    // once; OnCaptureChanged then finds nothing to cancel.
    CXTPPopupItem* pressed = m_pPressedItem;
    bool dragged = m_bDragging;
    m_pPressedItem = nullptr;
    m_bDragging = FALSE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (dragged) {
        Notify(XTP_PCN_POSCHANGED, reinterpret_cast<LPARAM>(this));
        return;
    }
    if (!pressed) return;
    pressed->Redraw();
    // Releasing the button outside the pressed item cancels the click.
    if (pressed->m_rcItem.PtInRect(point)) OnClick(pressed);  // the owner may close and delete this object
}

// Losing the capture to another window cancels a press or a drag without reporting a click or a
// new position.
void CXTPPopupControl::OnCaptureChanged(CWnd* pWnd) {
    if (pWnd == this) return;
    if (m_pPressedItem) {
        CXTPPopupItem* p = m_pPressedItem;
        m_pPressedItem = nullptr;
        p->Redraw();
    }
    m_bDragging = FALSE;
}

// The click is still delivered, but the window the user is working in stays active.
int CXTPPopupControl::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

// Also covers a window destroyed by other means than Close, for example along with its owner
// window. The state is corrected, but no notification is sent from here.
void CXTPPopupControl::PostNcDestroy() {
    // The object belongs to its creator; the window going does not delete it.
    m_nState = xtpPopupStateClosed;
}
