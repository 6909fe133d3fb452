// The kit's task panel (see kit/xtptaskpanel.h): groups and their items laid
// out from the top in panel coordinates, scrolled by a vertical offset.
#include "kit/xtptaskpanel.h"

#include "controls/xt_theme.h"
#include "kit/xtpbufferdc.h"
#include "win32/commctrl.h"
#include "win32/ctrl.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Layout places groups and items one below the other in content coordinates that ignore scrolling;
// drawing subtracts m_nOffset from them and HitTestItem adds it to the mouse position. Changes
// that can move something go through Reposition, others just repaint. Mouse and keyboard input
// ends in ToggleGroup for group captions and OnClick for link items, and both tell the owner by
// message. The panel owns its groups and a group owns its items, while the hot, pressed, focused
// and selected items are plain pointers that must be cleared before their target is deleted.
IMPLEMENT_DYNAMIC(CXTPTaskPanelItem, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPTaskPanelGroupItem, CXTPTaskPanelItem)
IMPLEMENT_DYNAMIC(CXTPTaskPanelGroup, CXTPTaskPanelItem)
IMPLEMENT_DYNAMIC(CXTPTaskPanel, CWnd)

// ----------------------------------------------------------------------------
// Items

CXTPTaskPanelItem::~CXTPTaskPanelItem() = default;

void CXTPTaskPanelItem::SetCaption(LPCSTR lpszCaption) {
    m_strCaption = lpszCaption ? lpszCaption : "";
    // An item that has no panel yet just stores the value; Layout picks it up once the item
    // belongs to one.
    if (m_pPanel) m_pPanel->Reposition();
}

void CXTPTaskPanelItem::SetEnabled(BOOL bEnabled) {
    m_bEnabled = bEnabled;
    RedrawPanel();
}

void CXTPTaskPanelItem::SetVisible(BOOL bVisible) {
    if (m_bVisible == bVisible) return;
    m_bVisible = bVisible;
    if (m_pPanel) m_pPanel->Reposition();
}

void CXTPTaskPanelItem::RedrawPanel() const {
    if (m_pPanel && m_pPanel->GetSafeHwnd()) m_pPanel->Invalidate(FALSE);
}

// The selection is kept in the group, so there is at most one selected item per group and none for
// an item outside a group.
BOOL CXTPTaskPanelGroupItem::IsItemSelected() const { return m_pGroup && m_pGroup->m_pSelected == this; }

// Deselecting an item that isn't the selected one changes nothing, so it can't clear the selection
// of a neighbour.
void CXTPTaskPanelGroupItem::SetItemSelected(BOOL bSelected) {
    if (!m_pGroup) return;
    if (bSelected)
        m_pGroup->SetSelectedItem(this);
    else if (m_pGroup->m_pSelected == this)
        m_pGroup->SetSelectedItem(nullptr);
}

BOOL CXTPTaskPanelGroupItem::IsItemFocused() const { return m_pPanel && m_pPanel->GetFocusedItem() == this; }

CXTPTaskPanelGroup::~CXTPTaskPanelGroup() = default;

// The group takes ownership of the item. m_pPanel is still null when the group has not been added
// to a panel; CXTPTaskPanel::AddGroup then sets it for the items already present.
CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::AddItem(CXTPTaskPanelGroupItem* pItem) {
    if (!pItem) return nullptr;
    pItem->m_pGroup = this;
    pItem->m_pPanel = m_pPanel;
    m_items.emplace_back(pItem);
    if (m_pPanel) m_pPanel->Reposition();
    return pItem;
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::AddLinkItem(UINT nID, int nImage) {
    auto* item = new CXTPTaskPanelGroupItem(xtpTaskItemTypeLink);
    item->m_nID = nID;
    item->m_nIconIndex = nImage;
    return AddItem(item);
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::AddTextItem(LPCSTR lpszText) {
    auto* item = new CXTPTaskPanelGroupItem(xtpTaskItemTypeText);
    item->m_strCaption = lpszText ? lpszText : "";
    return AddItem(item);
}

BOOL CXTPTaskPanelGroup::RemoveItem(CXTPTaskPanelGroupItem* pItem) {
    auto it = std::find_if(m_items.begin(), m_items.end(), [&](const auto& p) { return p.get() == pItem; });
    if (it == m_items.end()) return FALSE;
    // The item is deleted by the erase below, so the group's and the panel's pointers to it are
    // cleared first. Otherwise the next paint or mouse message would use a dead item.
    if (m_pSelected == pItem) m_pSelected = nullptr;
    if (m_pPanel) {
        if (m_pPanel->m_pFocused == pItem) m_pPanel->m_pFocused = nullptr;
        if (m_pPanel->m_pHot == pItem) m_pPanel->m_pHot = nullptr;
        if (m_pPanel->m_pPressed == pItem) m_pPanel->m_pPressed = nullptr;
    }
    m_items.erase(it);
    if (m_pPanel) m_pPanel->Reposition();
    return TRUE;
}

// Goes through RemoveItem one by one so that the pointers to each item are cleared, at the price
// of a new layout per item.
void CXTPTaskPanelGroup::RemoveAllItems() {
    while (!m_items.empty()) RemoveItem(m_items.back().get());
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetItemCount()) return nullptr;
    return m_items[static_cast<size_t>(nIndex)].get();
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::FindItem(UINT nID) const {
    for (const auto& item : m_items)
        if (item->m_nID == nID) return item.get();
    return nullptr;
}

int CXTPTaskPanelGroup::IndexOf(const CXTPTaskPanelGroupItem* pItem) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == pItem) return static_cast<int>(i);
    return -1;
}

// Changes the state directly: the owner is not asked, IsExpandable is not looked at, and other
// groups stay open even in toolbox behaviour. ToggleGroup is the path that covers these.
void CXTPTaskPanelGroup::SetExpanded(BOOL bExpanded) {
    if (m_bExpanded == bExpanded) return;
    m_bExpanded = bExpanded;
    if (m_pPanel) m_pPanel->Reposition();
}

// While the caption is hidden, Layout shows the items even if the group is collapsed, since there
// is nothing left to click to open it.
void CXTPTaskPanelGroup::ShowCaption(BOOL bShow) {
    m_bCaptionVisible = bShow;
    if (m_pPanel) m_pPanel->Reposition();
}

void CXTPTaskPanelGroup::SetSpecialGroup(BOOL bSpecial) {
    m_bSpecial = bSpecial;
    RedrawPanel();
}

void CXTPTaskPanelGroup::SetSelectedItem(CXTPTaskPanelGroupItem* pItem) {
    // Null clears the selection; an item of another group is ignored.
    if (pItem && pItem->m_pGroup != this) return;
    m_pSelected = pItem;
    RedrawPanel();
}

// ----------------------------------------------------------------------------
// Paint manager

CXTPTaskPanelPaintManager::CXTPTaskPanelPaintManager()
    : m_clrBackground(xtkit::kSurfaceAlt), m_clrGroupBack(xtkit::kWindow), m_clrCaption(RGB(0xDD, 0xE6, 0xF1)),
      m_clrCaptionText(xtkit::kAccentDark), m_clrSpecialCaption(xtkit::kAccent), m_clrSpecialCaptionText(RGB(255, 255, 255)),
      m_clrLink(xtkit::kLink), m_clrText(xtkit::kText), m_clrSelection(xtkit::kSelection), m_clrHot(xtkit::kHover) {
    LOGFONT lf = xtkit::ThemeLogFont();
    m_fntItem.CreateFontIndirect(&lf);
    // Derived from the item font with just the underline added, so a link keeps its typeface and
    // size when the mouse is over it.
    lf.lfUnderline = TRUE;
    m_fntUnderline.CreateFontIndirect(&lf);
    LOGFONT bold = xtkit::ThemeLogFont(xtkit::kFontHeight, FW_BOLD);
    m_fntCaption.CreateFontIndirect(&bold);
}

CXTPTaskPanelPaintManager::~CXTPTaskPanelPaintManager() = default;

void CXTPTaskPanelPaintManager::FillTaskPanel(CDC* pDC, CXTPTaskPanel* pPanel) {
    CRect rc;
    pPanel->GetClientRect(&rc);
    pDC->FillSolidRect(&rc, m_clrBackground);
}

// Draws the caption bar, its text and, for an expandable group, the arrow at the right. The text
// stops 24 pixels before the edge to leave room for the arrow, or 8 without one. A special group
// keeps its text colour when hot.
void CXTPTaskPanelPaintManager::DrawGroupCaption(CDC* pDC, CXTPTaskPanelGroup* pGroup, CRect rc, BOOL bHot, BOOL) {
    const BOOL special = pGroup->IsSpecialGroup();
    pDC->FillSolidRect(&rc, special ? m_clrSpecialCaption : m_clrCaption);
    CFont* old = pDC->SelectObject(&m_fntCaption);
    pDC->SetBkMode(TRANSPARENT);
    COLORREF text = special ? m_clrSpecialCaptionText : m_clrCaptionText;
    if (bHot && !special) text = xtkit::kAccent;
    pDC->SetTextColor(text);
    CRect rcText(rc.left + 8, rc.top, rc.right - (pGroup->IsExpandable() ? 24 : 8), rc.bottom);
    pDC->DrawText(pGroup->GetCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(old);
    if (pGroup->IsExpandable()) {
        // A chevron: up while open, down while closed.
        const int cx = rc.right - 13, cy = rc.CenterPoint().y;
        CPen pen(PS_SOLID, 1, text);
        CPen* oldPen = pDC->SelectObject(&pen);
        const int d = pGroup->IsExpanded() ? -1 : 1;
        // Drawn twice, one pixel apart, for a line two pixels thick. For an open group with cy at
        // 20, the first pass starts at y 22, peaks at 18 and comes down again, and the second runs
        // from 23 to 19. LineTo leaves out its end point, so the last line aims one pixel further
        // to make both arms equally long.
        for (int k = 0; k < 2; ++k) {
            const int y = cy - d * 2 + k;
            pDC->MoveTo(cx - 4, y - d * 0);
            pDC->LineTo(cx, y + d * 4);
            pDC->LineTo(cx + 5, y - d * 1);
        }
        // The pen is a local object and must be out of the device context before it is destroyed.
        pDC->SelectObject(oldPen);
    }
}

void CXTPTaskPanelPaintManager::FillGroupClientFace(CDC* pDC, CXTPTaskPanelGroup*, CRect rc) {
    pDC->FillSolidRect(&rc, m_clrGroupBack);
    pDC->Draw3dRect(&rc, xtkit::kLine, xtkit::kLine);
}

// The selection background wins over hot and pressed, which apply to enabled links alone. The
// focus frame appears only while the panel itself has the keyboard focus, so the focused item is
// remembered without being marked when focus is elsewhere.
void CXTPTaskPanelPaintManager::DrawGroupItem(CDC* pDC, CXTPTaskPanelGroupItem* pItem, CRect rc, BOOL bHot, BOOL bPressed) {
    const bool link = pItem->GetType() == xtpTaskItemTypeLink;
    if (pItem->IsItemSelected()) pDC->FillSolidRect(&rc, m_clrSelection);
    else if (link && (bHot || bPressed) && pItem->GetEnabled()) pDC->FillSolidRect(&rc, bPressed ? xtkit::kPressed : m_clrHot);
    if (pItem->IsItemFocused() && pItem->GetTaskPanel() && ::GetFocus() == pItem->GetTaskPanel()->GetSafeHwnd())
        pDC->DrawFocusRect(&rc);
    CFont* old = pDC->SelectObject(link && bHot && pItem->GetEnabled() ? &m_fntUnderline : &m_fntItem);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(!pItem->GetEnabled() ? xtkit::kTextDisabled : link ? m_clrLink : m_clrText);
    CRect rcText(rc.left + 4, rc.top, rc.right - 4, rc.bottom);
    pDC->DrawText(pItem->GetCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(old);
}

// The height comes from the item font alone: text 16 pixels high with inner margins of 2 and 2
// gives 16 + 2 + 2 + 4 = 24. The item and the width are ignored, so long captions end in an
// ellipsis instead of wrapping.
int CXTPTaskPanelPaintManager::GetItemHeight(CDC* pDC, CXTPTaskPanelGroupItem*, int) {
    CFont* old = pDC->SelectObject(&m_fntItem);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    pDC->SelectObject(old);
    return tm.tmHeight + m_rcItemInnerMargins.top + m_rcItemInnerMargins.bottom + 4;
}

// ----------------------------------------------------------------------------
// The panel

BEGIN_MESSAGE_MAP(CXTPTaskPanel, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEWHEEL()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CXTPTaskPanel::CXTPTaskPanel() : m_pPaintManager(std::make_unique<CXTPTaskPanelPaintManager>()) {}

CXTPTaskPanel::~CXTPTaskPanel() {
    // Destroying the window sends messages to this object, so it has to happen while the members
    // still exist.
    if (m_hWnd) DestroyWindow();
}

BOOL CXTPTaskPanel::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    // The scroll bar style is always set; Layout then shows or hides the bar to suit the content.
    if (!CWnd::CreateEx(0, cls, "", dwStyle | WS_CHILD | WS_VSCROLL, rect, pParentWnd, nID)) return FALSE;
    EnableToolTips(TRUE);
    Reposition();
    return TRUE;
}

CXTPTaskPanelGroup* CXTPTaskPanel::AddGroup(UINT nID, int nImage) {
    auto* group = new CXTPTaskPanelGroup;
    group->m_nID = nID;
    group->m_nIconIndex = nImage;
    return AddGroup(group);
}

// The panel takes ownership of the group. The returned pointer is valid until the group is removed
// or the panel is gone.
CXTPTaskPanelGroup* CXTPTaskPanel::AddGroup(CXTPTaskPanelGroup* pGroup) {
    if (!pGroup) return nullptr;
    pGroup->m_pPanel = this;
    // Items added while the group stood alone have no panel yet. Without this their changes would
    // not reach the screen.
    for (auto& item : pGroup->m_items) item->m_pPanel = this;
    m_groups.emplace_back(pGroup);
    Reposition();
    return pGroup;
}

BOOL CXTPTaskPanel::RemoveGroup(CXTPTaskPanelGroup* pGroup) {
    auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& g) { return g.get() == pGroup; });
    if (it == m_groups.end()) return FALSE;
    // True for the group itself and for the items in it. Both kinds can be hot or pressed, and
    // erasing the group deletes them together, so the check must run before the erase.
    auto owns = [&](CXTPTaskPanelItem* item) {
        if (!item) return false;
        if (item == pGroup) return true;
        auto* gi = dynamic_cast<CXTPTaskPanelGroupItem*>(item);
        return gi && gi->m_pGroup == pGroup;
    };
    if (owns(m_pHot)) m_pHot = nullptr;
    if (owns(m_pPressed)) m_pPressed = nullptr;
    if (owns(m_pFocused)) m_pFocused = nullptr;
    m_groups.erase(it);
    Reposition();
    return TRUE;
}

void CXTPTaskPanel::RemoveAllGroups() {
    // Cleared before the groups are deleted, since these may point at the groups or at items
    // inside them.
    m_pHot = m_pPressed = nullptr;
    m_pFocused = nullptr;
    m_groups.clear();
    m_nOffset = 0;
    Reposition();
}

CXTPTaskPanelGroup* CXTPTaskPanel::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetGroupCount()) return nullptr;
    return m_groups[static_cast<size_t>(nIndex)].get();
}

CXTPTaskPanelGroup* CXTPTaskPanel::FindGroup(UINT nID) const {
    for (const auto& g : m_groups)
        if (g->m_nID == nID) return g.get();
    return nullptr;
}

// Searches the groups in order, hidden and collapsed ones included, and returns the first match
// when an id occurs twice.
CXTPTaskPanelGroupItem* CXTPTaskPanel::FindItem(UINT nID) const {
    for (const auto& g : m_groups)
        if (CXTPTaskPanelGroupItem* item = g->FindItem(nID)) return item;
    return nullptr;
}

void CXTPTaskPanel::SetTheme(XTPTaskPanelPaintTheme theme) {
    m_theme = theme;
    Reposition();
}

void CXTPTaskPanel::SetItemLayout(XTPTaskPanelItemLayout layout) {
    m_itemLayout = layout;
    Reposition();
}

void CXTPTaskPanel::SetMargins(long nLeft, long nTop, long nRight, long nBottom, long nMiddle) {
    // The margins are stored in the paint manager, so a later SetCustomTheme replaces them with
    // those of the new manager.
    m_pPaintManager->m_rcControlMargins = CRect(nLeft, nTop, nRight, nBottom);
    m_pPaintManager->m_nGroupSpacing = nMiddle;
    Reposition();
}

void CXTPTaskPanel::SetCustomTheme(CXTPTaskPanelPaintManager* pPaintManager) {
    // The panel owns the manager from here on and deletes the previous one. Null brings back the
    // default, so Layout and DrawPanel can use the pointer unchecked. Heights come from the
    // manager, which is why a new layout is needed.
    m_pPaintManager.reset(pPaintManager ? pPaintManager : new CXTPTaskPanelPaintManager);
    Reposition();
}

LRESULT CXTPTaskPanel::NotifyOwner(WPARAM wParam, LPARAM lParam) {
    CWnd* owner = GetOwner();
    if (!owner || !owner->GetSafeHwnd()) return 0;
    return owner->SendMessage(XTPWM_TASKPANEL_NOTIFY, wParam, lParam);
}

// Does nothing without a window; Create calls it once, so groups and settings made earlier are
// laid out then.
void CXTPTaskPanel::Reposition() {
    if (!m_hWnd) return;
    Layout();
    Invalidate(FALSE);
}

// Sets the rectangles in content coordinates, then the scroll range. Take a top and bottom margin
// of 10, other margins 0, a caption of 22 and two items of 24. The caption covers y 10 to 32, the
// items 32 to 56 and 56 to 80, m_rcItems 32 to 80, and m_nContent is 90. In a client area 60 high
// the offset can then go from 0 to 30.
void CXTPTaskPanel::Layout() {
    CRect client;
    GetClientRect(&client);
    CXTPTaskPanelPaintManager* pm = m_pPaintManager.get();
    CClientDC dc(this);
    const CRect& margins = pm->m_rcControlMargins;
    int y = margins.top;
    bool first = true;
    for (auto& g : m_groups) {
        // Emptied first, so whatever this pass skips, such as hidden items or those of a collapsed
        // group, can't be hit or drawn at its former place.
        g->m_rcHit.SetRectEmpty();
        g->m_rcItems.SetRectEmpty();
        for (auto& item : g->m_items) item->m_rcHit.SetRectEmpty();
        if (!g->m_bVisible) continue;
        // The spacing goes between visible groups; a hidden group leaves no gap.
        if (!first) y += pm->m_nGroupSpacing;
        first = false;
        y += pm->m_rcGroupOuterMargins.top;
        const int left = client.left + margins.left + pm->m_rcGroupOuterMargins.left;
        const int right = client.right - margins.right - pm->m_rcGroupOuterMargins.right;
        if (g->m_bCaptionVisible) {
            g->m_rcHit = CRect(left, y, right, y + pm->m_nCaptionHeight);
            y += pm->m_nCaptionHeight;
        }
        // A group without a caption counts as open whatever its flag says.
        if (g->m_bExpanded || !g->m_bCaptionVisible) {
            const int top = y;
            y += pm->m_rcGroupInnerMargins.top;
            for (auto& item : g->m_items) {
                if (!item->m_bVisible) continue;
                y += pm->m_rcItemOuterMargins.top;
                const int h = pm->GetItemHeight(&dc, item.get(), right - left);
                item->m_rcHit = CRect(left + pm->m_rcGroupInnerMargins.left + pm->m_rcItemOuterMargins.left, y,
                                      right - pm->m_rcGroupInnerMargins.right - pm->m_rcItemOuterMargins.right, y + h);
                y += h + pm->m_rcItemOuterMargins.bottom;
            }
            y += pm->m_rcGroupInnerMargins.bottom;
            g->m_rcItems = CRect(left, top, right, y);
        }
        y += pm->m_rcGroupOuterMargins.bottom;
    }
    m_nContent = y + margins.bottom;
    // Scroll range over the content; the offset stays inside it.
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range includes its last value, so content of 90 gives 89. With a page of 60 the thumb
    // then stops at 89 - 60 + 1 = 30, the same limit as the clamp below.
    si.nMax = std::max(0, m_nContent - 1);
    si.nPage = static_cast<UINT>(std::max(0, client.Height()));
    // Content may have shrunk since the last pass, for instance after a group was closed; the
    // clamp pulls the view back so that it doesn't show empty space below the end.
    m_nOffset = std::clamp(m_nOffset, 0, std::max(0, m_nContent - client.Height()));
    si.nPos = m_nOffset;
    SetScrollInfo(SB_VERT, &si, TRUE);
    // Showing or hiding the bar changes the client width, and the WM_SIZE that follows runs the
    // layout again through OnSize. The default GetItemHeight ignores the width, so the second pass
    // arrives at the same total.
    ShowScrollBar(SB_VERT, m_nContent > client.Height());
}

// Takes a point in client coordinates and moves it into content coordinates: y 20 with an offset
// of 30 looks at 50. Returns a group when its caption is hit, or an item of either type, enabled
// or not, so callers must filter for what they accept.
CXTPTaskPanelItem* CXTPTaskPanel::HitTestItem(CPoint point) const {
    CPoint p(point.x, point.y + m_nOffset);
    for (const auto& g : m_groups) {
        if (!g->m_bVisible) continue;
        if (g->m_rcHit.PtInRect(p)) return g.get();
        for (const auto& item : g->m_items)
            if (item->m_bVisible && item->m_rcHit.PtInRect(p)) return item.get();
    }
    return nullptr;
}

// The pointer is set before the owner is told, so a handler already sees the new focused item.
// Clearing the focus sends no message.
void CXTPTaskPanel::SetFocusedItem(CXTPTaskPanelGroupItem* pItem) {
    if (m_pFocused == pItem) return;
    m_pFocused = pItem;
    if (m_hWnd) Invalidate(FALSE);
    if (pItem) NotifyOwner(XTP_TPN_FOCUSEDITEMCHANGED, reinterpret_cast<LPARAM>(pItem));
}

// Asks the owner before opening or closing a group. Returns FALSE when the group can't be toggled,
// the owner cancels, or the window is gone afterwards.
BOOL CXTPTaskPanel::ToggleGroup(CXTPTaskPanelGroup* pGroup) {
    if (!pGroup || !pGroup->m_bExpandable) return FALSE;
    XTP_TPNGROUPEXPANDING info;
    info.bExpanding = !pGroup->m_bExpanded;
    info.pGroup = pGroup;
    CXTPTaskPanel* self = this;
    HWND hwnd = m_hWnd;
    if (NotifyOwner(XTP_TPN_GROUPEXPANDING, reinterpret_cast<LPARAM>(&info)) == XTP_ACTION_CANCEL) return FALSE;
    // The owner may have destroyed the panel in its handler. The check uses the local handle so
    // that no member is read before it.
    if (!::IsWindow(hwnd)) return FALSE;
    // In toolbox behaviour one open group replaces another: opening B closes A. The others are
    // closed directly, without a message to the owner for them.
    if (info.bExpanding && m_behaviour == xtpTaskPanelBehaviourToolbox)
        for (auto& g : self->m_groups)
            if (g.get() != pGroup) g->m_bExpanded = FALSE;
    // Read back from info, not from the old state, so a value the owner changed in the handler
    // counts.
    pGroup->m_bExpanded = info.bExpanding;
    Reposition();
    return TRUE;
}

// Shared by mouse and keyboard, so the test for an enabled link is made here once more. The order
// is selection, focus message, click message; a click handler thus finds the item selected and
// focused already.
void CXTPTaskPanel::OnClick(CXTPTaskPanelGroupItem* pItem) {
    if (!pItem || pItem->GetType() != xtpTaskItemTypeLink || !pItem->GetEnabled()) return;
    if (m_behaviour != xtpTaskPanelBehaviourExplorer && pItem->m_pGroup) pItem->m_pGroup->SetSelectedItem(pItem);
    HWND hwnd = m_hWnd;
    SetFocusedItem(pItem);
    // The focus message can lead the owner to destroy the panel, in which case no click is sent.
    if (!::IsWindow(hwnd)) return;
    NotifyOwner(XTP_TPN_CLICK, reinterpret_cast<LPARAM>(pItem));
}

// Draws the background first, then for each visible group its face, its items on top of that, and
// its caption last. Empty rectangles mark what Layout left out.
void CXTPTaskPanel::DrawPanel(CDC* pDC) {
    CXTPTaskPanelPaintManager* pm = m_pPaintManager.get();
    pm->FillTaskPanel(pDC, this);
    const CPoint shift(0, -m_nOffset);
    for (auto& g : m_groups) {
        if (!g->m_bVisible) continue;
        if (!g->m_rcItems.IsRectEmpty()) {
            CRect rc = g->m_rcItems + shift;
            pm->FillGroupClientFace(pDC, g.get(), rc);
            for (auto& item : g->m_items) {
                if (!item->m_bVisible || item->m_rcHit.IsRectEmpty()) continue;
                // The highlight setting applies to items alone; captions react to the mouse
                // regardless. An item looks pressed just while it is also hot, so dragging off it
                // lifts the pressed look.
                const bool hot = m_pHot == item.get() && m_hotTrack != xtpTaskPanelHighlightNone;
                pm->DrawGroupItem(pDC, item.get(), item->m_rcHit + shift, hot, m_pPressed == item.get() && hot);
            }
        }
        if (!g->m_rcHit.IsRectEmpty())
            pm->DrawGroupCaption(pDC, g.get(), g->m_rcHit + shift, m_pHot == g.get(), m_pPressed == g.get());
    }
}

void CXTPTaskPanel::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty()) return;
    CXTPBufferDC buffer(&dc, rc);
    DrawPanel(buffer.IsBuffered() ? static_cast<CDC*>(&buffer) : static_cast<CDC*>(&dc));
}

// OnPaint fills the whole client area, so erasing beforehand would only cause flicker.
BOOL CXTPTaskPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPTaskPanel::OnSize(UINT, int, int) { Reposition(); }

void CXTPTaskPanel::SetHot(CXTPTaskPanelItem* pItem) {
    if (m_pHot == pItem) return;
    m_pHot = pItem;
    Invalidate(FALSE);
}

void CXTPTaskPanel::OnMouseMove(UINT, CPoint point) {
    CXTPTaskPanelItem* hit = HitTestItem(point);
    // Text items, disabled links and groups that can't be expanded never become hot, because a
    // click on them does nothing.
    if (hit && !hit->IsGroup() && (hit->GetType() != xtpTaskItemTypeLink || !hit->GetEnabled())) hit = nullptr;
    if (hit && hit->IsGroup() && !static_cast<CXTPTaskPanelGroup*>(hit)->IsExpandable()) hit = nullptr;
    SetHot(hit);
    // TrackMouseEvent delivers a single leave message, so it is asked for again on the first move
    // after OnMouseLeave has reset the flag.
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        m_bTracking = ::TrackMouseEvent(&tme) != FALSE;
    }
}

void CXTPTaskPanel::OnMouseLeave() {
    m_bTracking = FALSE;
    SetHot(nullptr);
}

void CXTPTaskPanel::OnLButtonDown(UINT, CPoint point) {
    // Takes the keyboard focus even when no item is hit, so that the arrow keys work after a click
    // on the background.
    if (::GetFocus() != m_hWnd) SetFocus();
    CXTPTaskPanelItem* hit = HitTestItem(point);
    if (!hit || !hit->GetEnabled()) return;
    if (!hit->IsGroup() && hit->GetType() != xtpTaskItemTypeLink) return;
    m_pPressed = hit;
    SetCapture();
    Invalidate(FALSE);
}

void CXTPTaskPanel::OnLButtonUp(UINT, CPoint point) {
    // Kept in a local because ReleaseCapture calls OnCaptureChanged at once, which clears
    // m_pPressed.
    CXTPTaskPanelItem* pressed = m_pPressed;
    m_pPressed = nullptr;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (!pressed) return;
    Invalidate(FALSE);
    // The click counts only when the button comes up over the same group caption or item it went
    // down on.
    if (HitTestItem(point) != pressed) return;
    if (pressed->IsGroup())
        ToggleGroup(static_cast<CXTPTaskPanelGroup*>(pressed));
    else
        OnClick(static_cast<CXTPTaskPanelGroupItem*>(pressed));
}

void CXTPTaskPanel::OnRButtonUp(UINT, CPoint point) {
    if (CXTPTaskPanelItem* hit = HitTestItem(point)) NotifyOwner(XTP_TPN_RCLICK, reinterpret_cast<LPARAM>(hit));
}

void CXTPTaskPanel::OnCaptureChanged(CWnd*) {
    // The mouse was taken by another window before the release, so the press is given up and the
    // pressed look removed.
    if (m_pPressed && ::GetCapture() != m_hWnd) {
        m_pPressed = nullptr;
        Invalidate(FALSE);
    }
}

// Wheel, scroll bar and keyboard all come through here, so callers may pass values out of range.
// With content of 90 and a client height of 60, 100 becomes 30 and -16 becomes 0.
void CXTPTaskPanel::ScrollTo(int nOffset) {
    CRect client;
    GetClientRect(&client);
    const int to = std::clamp(nOffset, 0, std::max(0, m_nContent - client.Height()));
    if (to == m_nOffset) return;
    m_nOffset = to;
    SetScrollPos(SB_VERT, m_nOffset, TRUE);
    Invalidate(FALSE);
}

BOOL CXTPTaskPanel::OnMouseWheel(UINT, short zDelta, CPoint) {
    // A full notch is 120, so it moves 3 * 16 = 48 pixels, three times the line step in OnVScroll.
    // Turning away from the user gives a positive delta and scrolls up.
    ScrollTo(m_nOffset - zDelta / WHEEL_DELTA * 3 * 16);
    return TRUE;
}

void CXTPTaskPanel::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    CRect client;
    GetClientRect(&client);
    switch (nSBCode) {
    case SB_LINEUP: ScrollTo(m_nOffset - 16); break;
    case SB_LINEDOWN: ScrollTo(m_nOffset + 16); break;
    case SB_PAGEUP: ScrollTo(m_nOffset - client.Height()); break;
    case SB_PAGEDOWN: ScrollTo(m_nOffset + client.Height()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(static_cast<int>(nPos)); break;
    case SB_TOP: ScrollTo(0); break;
    // Passes more than the largest offset on purpose; ScrollTo cuts it down to the end.
    case SB_BOTTOM: ScrollTo(m_nContent); break;
    default: break;
    }
}

// The enabled, visible links in the order they appear on screen. A collapsed group has an empty
// m_rcItems and is skipped with all its items. The pointers are not owned.
std::vector<CXTPTaskPanelGroupItem*> CXTPTaskPanel::FocusableItems() const {
    std::vector<CXTPTaskPanelGroupItem*> out;
    for (const auto& g : m_groups) {
        if (!g->m_bVisible || g->m_rcItems.IsRectEmpty()) continue;
        for (const auto& item : g->m_items)
            if (item->m_bVisible && item->m_bEnabled && item->m_type == xtpTaskItemTypeLink) out.push_back(item.get());
    }
    return out;
}

void CXTPTaskPanel::OnKeyDown(UINT nChar, UINT, UINT) {
    std::vector<CXTPTaskPanelGroupItem*> items = FocusableItems();
    if (items.empty()) return;
    auto at = std::find(items.begin(), items.end(), m_pFocused);
    // -1 stands for no focused item, or one that can't take the focus now. Down then goes to index
    // 0, and so does Up.
    const int index = at == items.end() ? -1 : static_cast<int>(at - items.begin());
    int next = index;
    switch (nChar) {
    case VK_UP: next = index <= 0 ? 0 : index - 1; break;
    case VK_DOWN: next = std::min(static_cast<int>(items.size()) - 1, index + 1); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = static_cast<int>(items.size()) - 1; break;
    case VK_RETURN:
    case VK_SPACE:
        if (m_pFocused) OnClick(m_pFocused);
        return;
    default: return;
    }
    // At either end the index stays the same instead of wrapping round, and nothing is sent to the
    // owner.
    if (next < 0 || next == index) return;
    CXTPTaskPanelGroupItem* item = items[static_cast<size_t>(next)];
    SetFocusedItem(item);
    // Keep the focused item in view.
    CRect client;
    GetClientRect(&client);
    // Scrolls just far enough. For an item from y 200 to 224 in a client area 100 high with the
    // offset at 50, 224 lies below 150, so the panel scrolls to 124 and the item ends at the lower
    // edge.
    if (item->m_rcHit.top < m_nOffset) ScrollTo(item->m_rcHit.top);
    else if (item->m_rcHit.bottom > m_nOffset + client.Height()) ScrollTo(item->m_rcHit.bottom - client.Height());
}

// Without this a dialog would use the arrow keys to move between controls and OnKeyDown would not
// see them.
UINT CXTPTaskPanel::OnGetDlgCode() { return DLGC_WANTARROWS; }

INT_PTR CXTPTaskPanel::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    CXTPTaskPanelItem* hit = HitTestItem(point);
    if (!hit || hit->GetTooltip().IsEmpty()) return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = reinterpret_cast<UINT_PTR>(hit);
        // Back from content to client coordinates, which is what the tooltip expects; without the
        // shift the tip's area would be wrong once the panel is scrolled.
        pTI->rect = hit->m_rcHit - CPoint(0, m_nOffset);
        // The tip copies and frees the text.
        const CString tip = hit->GetTooltip();
        pTI->lpszText = static_cast<LPSTR>(std::malloc(std::strlen(tip.GetString()) + 1));
        if (pTI->lpszText) std::strcpy(pTI->lpszText, tip.GetString());
    }
    return static_cast<INT_PTR>(hit->GetID());
}
