// The kit's shortcut bar (see kit/xtpshortcutbar.h). From the top: the chosen
// item's window, the gripper band, the expanded items (one row each), and a
// strip with the other items as small buttons (and the expand button).
#include "kit/xtpshortcutbar.h"

#include "controls/xt_theme.h"
#include "kit/xtpbufferdc.h"
#include "kit/xtpcommandbarstooltip.h"
#include "win32/commctrl.h"
#include "win32/menu.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Stacks the bar from the bottom up: Layout gives each visible item a row or a strip button, and
// what is left above goes to the selected item's window. Changes to the items or the settings call
// Reposition, which lays out and repaints, or just repaint when no rectangle can change. A click
// travels from OnLButtonDown to OnLButtonUp to OnItemChosen, where the owner can refuse the choice
// before SelectItem swaps the windows. The bar owns its items and its paint manager, while the
// items' windows stay with the caller.
IMPLEMENT_DYNAMIC(CXTPShortcutBarItem, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPShortcutBar, CWnd)

namespace {
constexpr int kGripperHeight = 7;
constexpr int kStripButtonWidth = 24;
// Ids start at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when nothing is chosen.
constexpr UINT kFirstMenuId = 1;   // ids of the expand button's menu: index + 1
} // namespace

// ----------------------------------------------------------------------------
// Items

void CXTPShortcutBarItem::SetCaption(LPCSTR lpszCaption) {
    m_strCaption = lpszCaption ? lpszCaption : "";
    // No rectangle depends on the caption, so a repaint is enough here.
    if (m_pBar && m_pBar->GetSafeHwnd()) m_pBar->Invalidate(FALSE);
}

void CXTPShortcutBarItem::SetClientWindow(CWnd* pWnd) {
    m_pWnd = pWnd;
    // Layout places just the selected item's window, so a change to another item needs no new
    // layout.
    if (m_pBar && m_pBar->GetSelectedItem() == this) m_pBar->Reposition();
}

void CXTPShortcutBarItem::SetVisible(BOOL bVisible) {
    if (m_bVisible == bVisible) return;
    m_bVisible = bVisible;
    if (m_pBar) m_pBar->Reposition();
}

void CXTPShortcutBarItem::SetEnabled(BOOL bEnabled) {
    m_bEnabled = bEnabled;
    if (m_pBar && m_pBar->GetSafeHwnd()) m_pBar->Invalidate(FALSE);
}

BOOL CXTPShortcutBarItem::IsSelected() const { return m_pBar && m_pBar->GetSelectedItem() == this; }

// ----------------------------------------------------------------------------
// Paint manager

CXTPShortcutBarPaintManager::CXTPShortcutBarPaintManager()
    : m_clrFace(RGB(0xE4, 0xEB, 0xF4)), m_clrBorder(xtkit::kBorder), m_clrText(xtkit::kText),
      m_clrSelected(RGB(0xFF, 0xE3, 0x9B)), m_clrHot(RGB(0xFF, 0xF2, 0xCC)), m_clrPressed(RGB(0xFB, 0xCB, 0x6E)) {
    LOGFONT lf = xtkit::ThemeLogFont();
    m_fntItem.CreateFontIndirect(&lf);
    LOGFONT bold = xtkit::ThemeLogFont(xtkit::kFontHeight, FW_BOLD);
    m_fntBold.CreateFontIndirect(&bold);
}

CXTPShortcutBarPaintManager::~CXTPShortcutBarPaintManager() = default;

void CXTPShortcutBarPaintManager::FillShortcutBar(CDC* pDC, CXTPShortcutBar* pBar) {
    CRect rc;
    pBar->GetClientRect(&rc);
    pDC->FillSolidRect(&rc, m_clrFace);
    pDC->Draw3dRect(&rc, m_clrBorder, m_clrBorder);
}

void CXTPShortcutBarPaintManager::DrawShortcutBarGripper(CDC* pDC, CXTPShortcutBar* pBar) {
    CRect rc = pBar->GetGripperRect();
    if (rc.IsRectEmpty()) return;
    pDC->FillSolidRect(&rc, RGB(0xC9, 0xD6, 0xE8));
    const int y = rc.CenterPoint().y;
    // Seven dots, 4 pixels apart, centred on the band.
    for (int x = rc.CenterPoint().x - 12; x <= rc.CenterPoint().x + 12; x += 4)
        pDC->FillSolidRect(x, y - 1, 2, 2, xtkit::kTextMuted);
}

void CXTPShortcutBarPaintManager::DrawShortcutItem(CDC* pDC, CXTPShortcutBarItem* pItem) {
    CRect rc = pItem->GetItemRect();
    if (rc.IsRectEmpty()) return;
    CXTPShortcutBar* bar = pItem->GetShortcutBar();
    // A disabled item is never drawn hot, even though HitTest still finds it and OnMouseMove
    // stores it.
    const bool hot = bar && bar->GetHotItem() == pItem && pItem->GetEnabled();
    COLORREF face = pItem->IsSelected() ? (hot ? m_clrPressed : m_clrSelected) : hot ? m_clrHot : m_clrFace;
    pDC->FillSolidRect(&rc, face);
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, m_clrBorder);
    CFont* old = pDC->SelectObject(pItem->IsSelected() ? &m_fntBold : &m_fntItem);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(pItem->GetEnabled() ? m_clrText : xtkit::kTextDisabled);
    if (pItem->IsExpanded()) {
        CRect rcText(rc.left + 10, rc.top, rc.right - 6, rc.bottom);
        pDC->DrawText(pItem->GetCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    } else {
        // In the strip: the caption's first character stands for it.
        CString caption = pItem->GetCaption();
        std::string first;
        if (!caption.IsEmpty()) {
            const unsigned char lead = static_cast<unsigned char>(caption.GetString()[0]);
            // The text is taken as UTF-8, where the lead byte tells the length of the character:
            // 0x41 gives 1 byte, 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives 4. Cutting at one byte
            // would draw half a character. The min below keeps the copy inside a caption that ends
            // too early.
            size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            first.assign(caption.GetString(), std::min(n, std::strlen(caption.GetString())));
        }
        pDC->DrawText(first.c_str(), &rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    }
    pDC->SelectObject(old);
}

void CXTPShortcutBarPaintManager::DrawExpandButton(CDC* pDC, CRect rc) {
    if (rc.IsRectEmpty()) return;
    const CPoint c = rc.CenterPoint();
    // Two small arrows pointing right. With the centre at x 100 the first covers 97 to 99 and the
    // second 101 to 103; in each, the upper and the lower arm close in from 3 pixels off the
    // centre line to 1.
    for (int k = 0; k < 2; ++k) {
        const int x = c.x - 3 + k * 4;
        for (int i = 0; i < 3; ++i) {
            pDC->FillSolidRect(x + i, c.y - 3 + i, 1, 1, m_clrText);
            pDC->FillSolidRect(x + i, c.y + 3 - i, 1, 1, m_clrText);
        }
    }
}

// ----------------------------------------------------------------------------
// The bar

BEGIN_MESSAGE_MAP(CXTPShortcutBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CXTPShortcutBar::CXTPShortcutBar()
    : m_pPaintManager(std::make_unique<CXTPShortcutBarPaintManager>()), m_pToolTipContext(new CXTPToolTipContext) {}

CXTPShortcutBar::~CXTPShortcutBar() {
    // The window must go while this object is still whole, since destroying it sends messages that
    // are handled here.
    if (m_hWnd) DestroyWindow();
    delete m_pToolTipContext;
}

BOOL CXTPShortcutBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CWnd::CreateEx(0, cls, "", dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
    EnableToolTips(TRUE);
    // Reposition does nothing without a window, so items and settings made before Create take
    // effect here.
    Reposition();
    return TRUE;
}

// The bar owns the new item; the returned pointer is valid until RemoveItem, RemoveAllItems or the
// end of the bar. The window is not owned.
CXTPShortcutBarItem* CXTPShortcutBar::AddItem(UINT nID, CWnd* pWnd) {
    auto* item = new CXTPShortcutBarItem;
    item->m_nID = nID;
    item->m_pWnd = pWnd;
    item->m_pBar = this;
    m_items.emplace_back(item);
    if (pWnd && pWnd->GetSafeHwnd() && m_pSelected == nullptr) pWnd->ShowWindow(SW_HIDE);
    Reposition();
    return item;
}

BOOL CXTPShortcutBar::RemoveItem(CXTPShortcutBarItem* pItem) {
    auto it = std::find_if(m_items.begin(), m_items.end(), [&](const auto& p) { return p.get() == pItem; });
    if (it == m_items.end()) return FALSE;
    // Erasing deletes the item, so the three plain pointers that may refer to it are cleared
    // first.
    if (m_pSelected == pItem) m_pSelected = nullptr;
    if (m_pHot == pItem) m_pHot = nullptr;
    if (m_pPressed == pItem) m_pPressed = nullptr;
    m_items.erase(it);
    Reposition();
    return TRUE;
}

void CXTPShortcutBar::RemoveAllItems() {
    m_pSelected = m_pHot = m_pPressed = nullptr;
    m_items.clear();
    Reposition();
}

CXTPShortcutBarItem* CXTPShortcutBar::GetItem(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetItemCount()) return nullptr;
    return m_items[static_cast<size_t>(nIndex)].get();
}

CXTPShortcutBarItem* CXTPShortcutBar::FindItem(UINT nID) const {
    for (const auto& item : m_items)
        if (item->m_nID == nID) return item.get();
    return nullptr;
}

CXTPShortcutBarItem* CXTPShortcutBar::HitTest(CPoint point) const {
    for (const auto& item : m_items)
        if (item->m_bVisible && item->m_rcItem.PtInRect(point)) return item.get();
    return nullptr;
}

void CXTPShortcutBar::SelectItem(CXTPShortcutBarItem* pItem) {
    // Null is allowed and clears the selection; an item of another bar is ignored.
    if (pItem && pItem->m_pBar != this) return;
    CXTPShortcutBarItem* old = m_pSelected;
    m_pSelected = pItem;
    // The window of the item left goes, unless the new item shows it too.
    if (old && old->m_pWnd && old->m_pWnd->GetSafeHwnd() && (!pItem || pItem->m_pWnd != old->m_pWnd))
        old->m_pWnd->ShowWindow(SW_HIDE);
    Reposition();
}

void CXTPShortcutBar::SetExpandedLinesCount(int nCount) {
    // Every negative count is stored as -1, which Layout reads as one row for each visible item. A
    // count above the number of visible items is kept and capped in Layout.
    m_nExpandedLines = nCount < 0 ? -1 : nCount;
    Reposition();
}

void CXTPShortcutBar::SetItemHeight(int nHeight) {
    m_nItemHeight = std::max(12, nHeight);
    Reposition();
}

void CXTPShortcutBar::ShowExpandButton(BOOL bShow) {
    m_bShowExpand = bShow;
    Reposition();
}

void CXTPShortcutBar::ShowGripper(BOOL bShow) {
    m_bShowGripper = bShow;
    Reposition();
}

void CXTPShortcutBar::SetTheme(XTPShortcutBarPaintTheme theme) {
    m_theme = theme;
    if (m_hWnd) Invalidate(FALSE);
}

void CXTPShortcutBar::SetCustomTheme(CXTPShortcutBarPaintManager* pPaintManager) {
    // The bar takes ownership of the manager and deletes the previous one. Null brings back the
    // default, so m_pPaintManager is never empty when DrawBar uses it.
    m_pPaintManager.reset(pPaintManager ? pPaintManager : new CXTPShortcutBarPaintManager);
    if (m_hWnd) Invalidate(FALSE);
}

LRESULT CXTPShortcutBar::NotifyOwner(WPARAM wParam, LPARAM lParam) {
    CWnd* owner = GetOwner();
    // Without an owner window the answer is 0, which OnItemChosen does not take as a refusal.
    if (!owner || !owner->GetSafeHwnd()) return 0;
    return owner->SendMessage(XTPWM_SHORTCUTBAR_NOTIFY, wParam, lParam);
}

void CXTPShortcutBar::Reposition() {
    if (!m_hWnd) return;
    Layout();
    Invalidate(FALSE);
}

// Works upwards from the bottom edge. Take a client area of 200 by 400, an item height of 30, four
// visible items, two expanded lines, and both the gripper and the expand button. The strip covers
// y 369 to 399, with the expand button from x 181 and items 2 and 3 at x 133 and 157. Item 1 gets
// the row 339 to 369, item 0 gets 309 to 339, the gripper 302 to 309, and the selected window 1 to
// 302.
void CXTPShortcutBar::Layout() {
    CRect rc;
    GetClientRect(&rc);
    rc.DeflateRect(1, 1);
    std::vector<CXTPShortcutBarItem*> visible;
    for (auto& item : m_items) {
        // Hidden items and those without room keep this empty rectangle, which the paint manager
        // and HitTest both pass over.
        item->m_rcItem.SetRectEmpty();
        if (item->m_bVisible) visible.push_back(item.get());
    }
    const int rows = m_nExpandedLines < 0 ? static_cast<int>(visible.size())
                                          : std::min<int>(m_nExpandedLines, static_cast<int>(visible.size()));
    // The strip is also there with nothing but the expand button in it, even when all items have
    // rows.
    const bool strip = rows < static_cast<int>(visible.size()) || m_bShowExpand;
    int bottom = rc.bottom;
    m_rcExpand.SetRectEmpty();
    if (strip) {
        const int top = bottom - m_nItemHeight;
        int right = rc.right;
        if (m_bShowExpand) {
            m_rcExpand = CRect(right - kStripButtonWidth / 2 - 6, top, right, bottom);
            right = m_rcExpand.left;
        }
        // Strip buttons from the right, in item order, while they fit.
        int x = right;
        for (size_t i = visible.size(); i-- > static_cast<size_t>(rows);) {
            CXTPShortcutBarItem* item = visible[i];
            item->m_bExpanded = FALSE;
            // Going on instead of leaving the loop matters: the remaining items must still be
            // marked as not expanded, because OnExpandButton lists them by that flag. When room is
            // short, the items with the lower indexes are the ones left out.
            if (x - kStripButtonWidth < rc.left) continue;
            x -= kStripButtonWidth;
            item->m_rcItem = CRect(x, top, x + kStripButtonWidth, bottom);
        }
        bottom = top;
    }
    for (int i = rows; i-- > 0;) {
        CXTPShortcutBarItem* item = visible[static_cast<size_t>(i)];
        item->m_bExpanded = TRUE;
        item->m_rcItem = CRect(rc.left, bottom - m_nItemHeight, rc.right, bottom);
        bottom -= m_nItemHeight;
    }
    m_rcGripper.SetRectEmpty();
    if (m_bShowGripper && !visible.empty()) {
        m_rcGripper = CRect(rc.left, bottom - kGripperHeight, rc.right, bottom);
        bottom -= kGripperHeight;
    }
    // When the rows need more height than the bar has, the area becomes empty instead of upside
    // down.
    m_rcClient = CRect(rc.left, rc.top, rc.right, std::max<int>(rc.top, bottom));
    if (m_pSelected && m_pSelected->m_pWnd && m_pSelected->m_pWnd->GetSafeHwnd()) {
        CWnd* w = m_pSelected->m_pWnd;
        CRect at = m_rcClient;
        // The item's window need not be a child of the bar, and MoveWindow expects coordinates of
        // its own parent.
        if (w->GetParent() != this) MapWindowPoints(w->GetParent(), &at);
        w->MoveWindow(&at, TRUE);
        w->ShowWindow(SW_SHOW);
    }
}

void CXTPShortcutBar::DrawBar(CDC* pDC) {
    CXTPShortcutBarPaintManager* pm = m_pPaintManager.get();
    // The face covers the whole client area, so it has to come before everything else.
    pm->FillShortcutBar(pDC, this);
    pm->DrawShortcutBarGripper(pDC, this);
    for (auto& item : m_items)
        if (item->m_bVisible) pm->DrawShortcutItem(pDC, item.get());
    if (m_bShowExpand) pm->DrawExpandButton(pDC, m_rcExpand);
}

void CXTPShortcutBar::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty()) return;
    CXTPBufferDC buffer(&dc, rc);
    // Draws straight to the window when the buffer could not be set up.
    DrawBar(buffer.IsBuffered() ? static_cast<CDC*>(&buffer) : static_cast<CDC*>(&dc));
}

// OnPaint fills the whole client area itself; erasing first would only add flicker.
BOOL CXTPShortcutBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPShortcutBar::OnSize(UINT, int, int) { Reposition(); }

void CXTPShortcutBar::OnMouseMove(UINT, CPoint point) {
    CXTPShortcutBarItem* hit = HitTest(point);
    if (hit != m_pHot) {
        m_pHot = hit;
        Invalidate(FALSE);
    }
    // TrackMouseEvent reports one leave and then stops. OnMouseLeave resets the flag, and the next
    // move asks again.
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        m_bTracking = ::TrackMouseEvent(&tme) != FALSE;
    }
}

void CXTPShortcutBar::OnMouseLeave() {
    m_bTracking = FALSE;
    if (m_pHot) {
        m_pHot = nullptr;
        Invalidate(FALSE);
    }
}

void CXTPShortcutBar::OnLButtonDown(UINT, CPoint point) {
    if (m_bShowExpand && m_rcExpand.PtInRect(point)) {
        // The expand button acts on the press, while items act on the release.
        OnExpandButton();
        return;
    }
    CXTPShortcutBarItem* hit = HitTest(point);
    if (!hit || !hit->m_bEnabled) return;
    m_pPressed = hit;
    SetCapture();
}

void CXTPShortcutBar::OnLButtonUp(UINT, CPoint point) {
    // Copied first, because ReleaseCapture sends WM_CAPTURECHANGED at once and OnCaptureChanged
    // clears m_pPressed.
    CXTPShortcutBarItem* pressed = m_pPressed;
    m_pPressed = nullptr;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // Releasing over a different place than the pressed item cancels the click.
    if (pressed && HitTest(point) == pressed) OnItemChosen(pressed);
}

void CXTPShortcutBar::OnRButtonUp(UINT, CPoint point) {
    POINT pt{point.x, point.y};
    // The owner gets a pointer to a local point in client coordinates; it is valid just for the
    // duration of the call.
    NotifyOwner(XTP_SBN_RCLICK, reinterpret_cast<LPARAM>(&pt));
}

void CXTPShortcutBar::OnCaptureChanged(CWnd*) {
    // Another window has taken the mouse, so the release will not arrive here and the press is
    // dropped.
    if (::GetCapture() != m_hWnd) m_pPressed = nullptr;
}

void CXTPShortcutBar::OnItemChosen(CXTPShortcutBarItem* pItem) {
    // The owner may destroy the bar while it handles the message. The handle is kept in a local so
    // that the check below needs no member.
    HWND hwnd = m_hWnd;
    if (NotifyOwner(XTP_SBN_SELECTION_CHANGING, reinterpret_cast<LPARAM>(pItem)) == -1) return;
    if (!::IsWindow(hwnd)) return;
    // Without single selection the bar reports the choice but leaves the selection as it is.
    if (m_bSingleSelection) SelectItem(pItem);
    NotifyOwner(XTP_SBN_SELECTION_CHANGED, reinterpret_cast<LPARAM>(pItem));
}

void CXTPShortcutBar::OnExpandButton() {
    // The items in the strip, as a menu at the button.
    HMENU menu = ::CreatePopupMenu();
    int count = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const auto& item = m_items[i];
        // This takes in the strip items that found no room, for which the menu is the way to reach
        // them.
        if (!item->m_bVisible || item->m_bExpanded) continue;
        UINT flags = MF_STRING | (item->m_bEnabled ? 0 : MF_GRAYED) | (item.get() == m_pSelected ? MF_CHECKED : 0);
        ::AppendMenu(menu, flags, kFirstMenuId + i, item->m_strCaption.GetString());
        ++count;
    }
    if (count > 0) {
        CPoint at(m_rcExpand.right, m_rcExpand.top);
        ClientToScreen(&at);
        const UINT chosen = static_cast<UINT>(
            ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, at.x, at.y, 0, m_hWnd, nullptr));
        // The id holds the index in m_items, not the position in the menu: choosing m_items[3]
        // returns 4. Zero means the menu was dismissed, and the upper check keeps the index in
        // range should the list shrink while the menu is open.
        if (chosen >= kFirstMenuId && chosen - kFirstMenuId < m_items.size())
            OnItemChosen(m_items[chosen - kFirstMenuId].get());
    }
    ::DestroyMenu(menu);
}

INT_PTR CXTPShortcutBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    CXTPShortcutBarItem* hit = HitTest(point);
    if (!hit) return -1;
    // A strip button shows a single character, so its caption serves as the tip when no tooltip is
    // set. An expanded item shows its caption already and gets no such substitute.
    CString tip = hit->m_strTooltip.IsEmpty() && !hit->m_bExpanded ? hit->m_strCaption : hit->m_strTooltip;
    if (tip.IsEmpty()) return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        // The item's address serves as the tool id, so that moving to another item counts as a new
        // tool.
        pTI->uId = reinterpret_cast<UINT_PTR>(hit);
        pTI->rect = hit->m_rcItem;
        // The tip copies and frees the text.
        pTI->lpszText = static_cast<LPSTR>(std::malloc(std::strlen(tip.GetString()) + 1));
        if (pTI->lpszText) std::strcpy(pTI->lpszText, tip.GetString());
    }
    return static_cast<INT_PTR>(hit->m_nID);
}
