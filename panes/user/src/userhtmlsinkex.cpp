// The user pane's warrant page: title, collapse button, shortcut bar of web
// links and the task panel of the user's symbol lists.
#include "panes/user/userhtmlsinkex.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/splitstring.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbarstooltip.h"
#include "dizi/qvtooltip.h"
#include "dizi/qvtwostatebtn.h"
#include "pages/view/pagesplitwnd.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/panewnd.h"
#include "pages/modes/userpanemodedata.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "web/qvhtmlctrl.h"

#include <algorithm>
#include <cstring>

// Combines web links and the user's symbol lists in one collapsible page. SetShortcutLinks turns
// the link text into bar items; choosing one arrives in OnBarNotify, which stores the choice in
// the pane's settings and then loads an address or sends a list. List choices go through
// OnPanelNotify to SendList, whose record of sent symbols lets OnListsChanged tell whether a
// resend is needed. The chosen item, the collapsed state and the search parameters live in the
// settings, so much of the code does nothing useful without a pane around it.
IMPLEMENT_DYNCREATE(CShortCutBarTaskPanel, CXTPTaskPanel)
IMPLEMENT_DYNAMIC(CUserShortcutBar, CXTPShortcutBar)
IMPLEMENT_DYNCREATE(CUserHtmlSinkEx, CUserHtmlSink)

BEGIN_MESSAGE_MAP(CUserShortcutBar, CXTPShortcutBar)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CUserShortcutBar::OnLButtonDown(UINT flags, CPoint point)
{
    // Posted rather than sent, so the bar gets on with the press without waiting for the pane's
    // activation.
    if (CWnd* parent = GetParent())
        parent->PostMessage(CUserHtmlSink::kMsgActivatePane, 0, 0);
    CXTPShortcutBar::OnLButtonDown(flags, point);
}

// A handler named here replaces the one for the same message in CUserHtmlSink, so creation, sizing
// and destruction are done in full below. WM_CONTEXTMENU has no entry and still reaches the plain
// page's handler.
BEGIN_MESSAGE_MAP(CUserHtmlSinkEx, CUserHtmlSink)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_COMMAND(CUserHtmlSinkEx::kCollapseId, OnCollapse)
    ON_MESSAGE(XTPWM_SHORTCUTBAR_NOTIFY, OnBarNotify)
    ON_MESSAGE(XTPWM_TASKPANEL_NOTIFY, OnPanelNotify)
    ON_MESSAGE(CHtmlViewWnd::kMsgLoginResult, OnListsChanged)
    ON_MESSAGE(CHtmlViewWnd::kMsgColors, OnSchemeChanged)
    ON_MESSAGE(CUserHtmlSink::kMsgActivatePane, OnActivatePaneEx)
END_MESSAGE_MAP()

namespace {

constexpr UINT kStrLink0 = 62904;
constexpr UINT kStrLists = 62905;
constexpr UINT kStrTitle = 62906;
constexpr UINT kStrCollapse = 62918;
constexpr UINT kStrExpand = 62919;
constexpr UINT kStrLink1 = 63007;
constexpr UINT kStrLink2 = 63008;
constexpr int kUserLists = 1;
// SetShortcutLinks tells the two sorts of entry apart by this text: an address holding it is a web
// link, one without it stands for the list item.
constexpr char kServerMacro[] = "[SORVIK.HTMLSERVER]";
constexpr char kWarrantSearch[] = "WarrantSearch";

UINT CaptionOf(UINT item)
{
    switch (item) {
    case CUserHtmlSinkEx::kItemLink0: return kStrLink0;
    case CUserHtmlSinkEx::kItemLink1: return kStrLink1;
    case CUserHtmlSinkEx::kItemLink2: return kStrLink2;
    default: return kStrLists;
    }
}

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

// Reads at most the size of the field, since a fixed array may be filled to its last byte with no
// terminator. Eight characters in an eight-byte field come out as eight; a shorter text ends at
// its null.
CString FixedText(const char* bytes, size_t size) { return CString(std::string(bytes, strnlen(bytes, size)).c_str()); }

} // namespace

CUserHtmlSinkEx::CUserHtmlSinkEx(int kind) : m_nKind(kind)
{
    // Both managers are borrowed, not owned. Without a stock manager they stay null, and then no
    // lists are read and FilterSymbols lets nothing through.
    if (g_pStockMgr) {
        m_pListMgr = g_pStockMgr->GetSymbolListMgr();
        m_pTableMgr = g_pStockMgr->GetSymbolTableMgr();
    }
}

CUserHtmlSinkEx::~CUserHtmlSinkEx()
{
    // The control is a member of a base class and so outlives the members of this one. Clearing
    // its pointer here keeps it from calling into a half-destroyed object when OnDestroy has not
    // already released it.
    if (m_pCtrl)
        m_pCtrl->SetHtmlExternal(nullptr);
}

BOOL CUserHtmlSinkEx::IsCollapsed() const
{
    // The settings are the sole store of this state; no copy is kept in the window. A page without
    // settings counts as expanded.
    CUserPaneModeData* settings = PaneSettings();
    return settings && settings->GetCollapse() != 0;
}

// ---- creation and layout ----

int CUserHtmlSinkEx::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CChildViewWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!g_pStockMgr || !g_pStockMgr->AddNotifyWnd(GetSafeHwnd()))
        return -1;
    m_bNotifyRegistered = TRUE;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    m_pBar = std::make_unique<CUserShortcutBar>();
    if (!m_pBar->Create(style, CRect(0, 0, 0, 0), this, kBarId))
        return -1;
    m_pBar->SetTheme(xtpShortcutThemeNativeWinXP);
    m_pBar->ShowExpandButton(FALSE);
    m_pBar->SetSingleSelection(TRUE);
    // Every item as a row: the strip's small buttons would cut the captions.
    m_pBar->SetExpandedLinesCount(-1);
    m_pBar->SetItemHeight(22);
    m_pBar->ShowGripper(FALSE);
    if (CXTPToolTipContext* tips = m_pBar->GetToolTipContext())
        tips->SetStyle(xtpToolTipOffice2007);

    CColorSet* colors = GetColorSetOfWnd(this);
    // Colours are a must here, unlike on the plain page, which falls back to style 0: the control
    // and the button's bitmap below both take the style from this object.
    if (!colors)
        return -1;
    m_pCtrl = std::make_unique<CQVHtmlCtrl>();
    // The control is a child of the bar, not of this window. The bar shows it as the client of an
    // item, so its position has to be worked out through the bar, as DrawImage does.
    if (!m_pCtrl->Create(CRect(0, 0, 0, 0), m_pBar.get(), 1, 3, colors->GetStyle(), WS_CHILD | WS_VISIBLE)) {
        m_pCtrl.reset();
        return -1;
    }
    m_pCtrl->SetHtmlExternal(this);
    m_pCtrl->Set3DBorder(FALSE);
    m_pCtrl->SetNoticeParent(TRUE);
    m_pCtrl->SetContextMenu(FALSE);
    // The page's right clicks come to the bar as WM_CONTEXTMENU; the bar,
    // a child window that does not handle it, passes it on to this window,
    // which sends it to the pane as the plain page does.
    m_pCtrl->SetMenuToParent(TRUE);

    // Smaller text on a narrow screen.
    CRect screen(0, 0, 0, 0);
    CWnd* main = GetMainFrameOfWnd(this);
    // Gives null when the main window lies on no monitor; the text then keeps its normal size. The
    // limit is inclusive: a monitor 1024 wide gets size 14, one 1280 wide does not.
    HMONITOR monitor = main ? ::MonitorFromWindow(main->GetSafeHwnd(), MONITOR_DEFAULTTONULL) : nullptr;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && ::GetMonitorInfo(monitor, &info) && info.rcMonitor.right - info.rcMonitor.left <= 1024)
        m_fonts.SetSize(14);
    else
        m_fonts.ResetSize();
    BuildStyleTexts();

    m_pPanel = std::make_unique<CShortCutBarTaskPanel>();
    if (!m_pPanel->Create(style, CRect(0, 0, 0, 0), m_pBar.get(), kPanelId))
        return -1;
    // The panel's parent is the bar, but OnPanelNotify sits in this window's message map; making
    // this window the owner brings the notices here.
    m_pPanel->SetOwner(this);
    m_pPanel->SetTheme(static_cast<XTPTaskPanelPaintTheme>(11));
    m_pPanel->SetHotTrackStyle(xtpTaskPanelHighlightItem);
    m_pPanel->SetItemLayout(xtpTaskItemLayoutDefault);
    m_pPanel->AllowDrag(FALSE);
    m_pPanel->SetMargins(2, 2, 2, 2, 10);
    // Tight rows: two pixels above and below each group's items and each
    // item, none to the sides.
    if (CXTPTaskPanelPaintManager* paint = m_pPanel->GetPaintManager()) {
        paint->m_rcGroupInnerMargins.SetRect(0, 2, 0, 2);
        paint->m_rcItemOuterMargins.SetRect(0, 2, 0, 2);
        paint->m_rcGroupOuterMargins.SetRectEmpty();
    }
    m_pPanel->SetBehaviour(xtpTaskPanelBehaviourExplorer);

    m_pButton = std::make_unique<CQVTwoStateBtn>();
    if (!m_pButton->Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(0, 0, 0, 0), this, kCollapseId))
        return -1;
    m_pButton->InitBitmap(kCollapseBitmap, CSize(16, 16), colors->GetStyle());
    m_pButton->SetButtonStyle(2, TRUE);
    m_pToolTip = std::make_unique<CQVToolTip>();
    if (!m_pToolTip->Create(this, TTS_ALWAYSTIP) || !m_pToolTip->AddWindowTool(m_pButton.get(), Text(kStrCollapse)))
        return -1;
    // The tip was just added with the text for an expanded page; this sets both the tip and the
    // check mark from the saved state, which may be collapsed.
    UpdateCollapseButton();
    m_pCtrl->Navigate2("about:blank");
    return 0;
}

void CUserHtmlSinkEx::Layout(int cx, int cy)
{
    // Expanded at 300 x 400, the title takes the top 18 pixels, the button sits at x 284 and the
    // bar fills the remaining 382. Collapsed at 16 x 400, the bar is hidden and the button spans
    // the strip at y 192. The limits against 0 and cy keep sizes from going negative in a very
    // small pane.
    m_rcTitle.SetRect(0, 0, cx, std::min(kTitleHeight, cy));
    const BOOL collapsed = IsCollapsed();
    if (m_pButton && m_pButton->GetSafeHwnd()) {
        if (collapsed)
            m_pButton->MoveWindow(0, (cy - 16) / 2, cx, 16, TRUE);
        else
            m_pButton->MoveWindow(std::max(0, cx - 16), 0, 16, kTitleHeight, TRUE);
    }
    if (m_pBar && m_pBar->GetSafeHwnd()) {
        if (collapsed) {
            m_pBar->ShowWindow(SW_HIDE);
        } else {
            m_pBar->MoveWindow(0, kTitleHeight, cx, std::max(0, cy - kTitleHeight), TRUE);
            m_pBar->ShowWindow(SW_SHOW);
        }
    }
}

void CUserHtmlSinkEx::OnSize(UINT type, int cx, int cy)
{
    // Goes straight to CWnd, since the plain page's handler would stretch the control over the
    // whole window, while here the bar places it.
    CWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0)
        return;
    Layout(cx, cy);
    Invalidate(FALSE);
}

void CUserHtmlSinkEx::OnDestroy()
{
    if (m_pCtrl && m_pCtrl->GetSafeHwnd()) {
        // The callback pointer goes first, as the control could otherwise call in while it stops.
        // The control and the panel are children of the bar and are destroyed before it; the code
        // in the other methods checks for a live window handle, so the emptied objects may stay
        // until the destructor.
        m_pCtrl->SetHtmlExternal(nullptr);
        m_pCtrl->Stop();
        m_pCtrl->DestroyWindow();
    }
    m_pCtrl.reset();
    if (m_pPanel && m_pPanel->GetSafeHwnd())
        m_pPanel->DestroyWindow();
    if (m_pBar && m_pBar->GetSafeHwnd())
        m_pBar->DestroyWindow();
    if (m_pButton && m_pButton->GetSafeHwnd())
        m_pButton->DestroyWindow();
    if (m_pToolTip && m_pToolTip->GetSafeHwnd())
        m_pToolTip->DestroyWindow();
    DropDataChannels();
    ReleaseQuotes(0);
    if (m_bNotifyRegistered && g_pStockMgr)
        g_pStockMgr->RemoveNotifyWnd(GetSafeHwnd());
    m_bNotifyRegistered = FALSE;
    CChildViewWnd::OnDestroy();
}

// ---- painting ----

void CUserHtmlSinkEx::DrawTitle(CDC* pDC, const CRect& client)
{
    CColorSet* colors = GetColorSetOfWnd(this);
    const COLORREF back = colors ? colors->GetColor(20) : RGB(0, 0, 0);
    const COLORREF text = colors ? colors->GetColor(21) : RGB(255, 255, 255);
    // Fills the whole client area and not just the title. OnPaint relies on this, because
    // OnEraseBkgnd erases nothing.
    pDC->FillSolidRect(&client, back);
    if (IsCollapsed())
        return;
    CRect title = m_rcTitle;
    // Leaves 4 pixels on the left, and on the right the button's 16 plus 2 of space: in a page 300
    // wide the text runs from 4 to 282 and the button starts at 284.
    title.left += 4;
    title.right -= 18;
    CFontRef* ref = m_fonts.GetFont(0);
    CFont* font = ref ? ref->GetFont() : nullptr;
    CFont* old = font ? pDC->SelectObject(font) : nullptr;
    pDC->SetBkColor(back);
    pDC->SetTextColor(text);
    pDC->SetBkMode(OPAQUE);
    pDC->DrawText(Text(kStrTitle), &title, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (old)
        pDC->SelectObject(old);
}

void CUserHtmlSinkEx::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawTitle(&dc, client);
}

// Reports the background as erased, which avoids a flash before OnPaint fills the same area.
BOOL CUserHtmlSinkEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CUserHtmlSinkEx::DrawImage(CDC* pDC, double scale)
{
    if (!pDC)
        return;
    // Offsets are in whole device steps of at least 1. At scale 3 a bar lying 18 below the top
    // moves the origin down by 54.
    const int f = std::max(1, static_cast<int>(scale));
    CRect client;
    GetClientRect(&client);
    DrawTitle(pDC, client);
    if (m_pButton && m_pButton->GetSafeHwnd())
        m_pButton->Printing(pDC);
    if (IsCollapsed() || !m_pBar || !m_pBar->GetSafeHwnd())
        return;
    CRect bar;
    m_pBar->GetWindowRect(&bar);
    ScreenToClient(&bar);
    const CPoint origin = pDC->GetViewportOrg();
    pDC->SetViewportOrg(origin.x + f * bar.left, origin.y + f * bar.top);
    m_pBar->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), PRF_CLIENT | PRF_CHILDREN | PRF_OWNED);
    CXTPShortcutBarItem* selected = m_pBar->GetSelectedItem();
    // True when a web link is chosen. The control then prints itself over the bar's image, with
    // the origin moved by the bar's offset plus its own within the bar. For the list item the
    // client is the panel, which the bar's WM_PRINT covers with its children.
    if (selected && selected->GetClientWindow() == m_pCtrl.get() && m_pCtrl && m_pCtrl->GetSafeHwnd()) {
        CRect r;
        m_pCtrl->GetWindowRect(&r);
        m_pBar->ScreenToClient(&r);
        pDC->SetViewportOrg(origin.x + f * (bar.left + r.left), origin.y + f * (bar.top + r.top));
        m_pCtrl->Printing(pDC, scale);
    }
    pDC->SetViewportOrg(origin);
}

// ---- links and items ----

void CUserHtmlSinkEx::SetShortcutLinks(const CString& text)
{
    CStringArray entries;
    SplitString(text, entries, ',', TRUE);
    // Both are rebuilt from scratch, so links missing from the new text disappear. For example,
    // "0_[SORVIK.HTMLSERVER]/a_b,9_x" gives the item kItemLink0 with the address
    // "[SORVIK.HTMLSERVER]/a_b", then kItemLists, whose number is not looked at.
    m_links.clear();
    m_itemOrder.clear();
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        CStringArray parts;
        SplitString(entries[i], parts, '_', TRUE);
        if (parts.GetSize() < 2)
            continue;
        // The address may itself hold "_": everything after the first one.
        const CString& entry = entries[i];
        const CString address = entry.Mid(entry.Find('_') + 1);
        UINT item = 0;
        if (address.Find(kServerMacro) < 0) {
            item = kItemLists;
        } else {
            // A prefix that is not a number reads as 0 and so means the first link.
            switch (std::atoi(parts[0])) {
            case 0: item = kItemLink0; break;
            case 1: item = kItemLink1; break;
            case 2: item = kItemLink2; break;
            default:
                // Another number changes the address of the item added last.
                m_links[m_itemOrder.empty() ? static_cast<UINT>(kItemLink0) : m_itemOrder.back()] = address;
                continue;
            }
        }
        // An item named twice keeps its first place in the bar, while the later address replaces
        // the earlier one.
        if (std::find(m_itemOrder.begin(), m_itemOrder.end(), item) == m_itemOrder.end())
            m_itemOrder.push_back(item);
        m_links[item] = address;
    }
    // The order and the addresses are kept even without a bar window, so GetItemIds and GetLinkOf
    // work before creation.
    if (!m_pBar || !m_pBar->GetSafeHwnd())
        return;
    m_pBar->RemoveAllItems();
    for (UINT item : m_itemOrder) {
        // The web items share one control; they differ only in the address that is loaded into it
        // when they are chosen.
        CWnd* shown = item == kItemLists ? static_cast<CWnd*>(m_pPanel.get()) : static_cast<CWnd*>(m_pCtrl.get());
        CXTPShortcutBarItem* added = m_pBar->AddItem(item, shown);
        if (!added)
            continue;
        const CString caption = Text(CaptionOf(item));
        added->SetCaption(caption);
        added->SetTooltip(caption);
        if (item == kItemLists)
            BuildListGroup();
    }
    CUserPaneModeData* settings = PaneSettings();
    // Without settings the first web link is taken. When the stored item is not in the bar,
    // nothing is selected here.
    const UINT active = settings ? static_cast<UINT>(settings->GetActiveItem()) : kItemLink0;
    if (CXTPShortcutBarItem* chosen = m_pBar->FindItem(active)) {
        m_pBar->SelectItem(chosen);
        if (active == kItemLists)
            ResendSelectedList();
    }
    m_pBar->Reposition();
}

std::vector<UINT> CUserHtmlSinkEx::GetItemIds() const { return m_itemOrder; }

CString CUserHtmlSinkEx::GetLinkOf(int item) const
{
    // The list item does have a stored address, but it is no page to load, so it is held back
    // here. Callers can take an empty result as "nothing to navigate to".
    if (item < 0 || static_cast<UINT>(item) == kItemLists)
        return CString();
    auto it = m_links.find(static_cast<UINT>(item));
    return it == m_links.end() ? CString() : it->second;
}

CString CUserHtmlSinkEx::GetCurrentLink() const
{
    CUserPaneModeData* settings = PaneSettings();
    return settings ? GetLinkOf(settings->GetActiveItem()) : CString();
}

void CUserHtmlSinkEx::NavigateItem(UINT item)
{
    const CString address = GetLinkOf(static_cast<int>(item));
    if (address.IsEmpty() || !m_pCtrl)
        return;
    // Ends any load still running for the previous item before the new one starts. An item without
    // an address never gets this far, so the page shown stays.
    m_pCtrl->Stop();
    Navigate(address);
}

LRESULT CUserHtmlSinkEx::OnBarNotify(WPARAM wParam, LPARAM lParam)
{
    CUserPaneModeData* settings = PaneSettings();
    if (wParam == XTP_SBN_RCLICK) {
        const POINT* point = reinterpret_cast<const POINT*>(lParam);
        CXTPShortcutBarItem* item = point && m_pBar ? m_pBar->HitTest(*point) : nullptr;
        // A right click records the item under the pointer as active but loads nothing.
        if (item && settings)
            settings->SetActiveItem(static_cast<int>(item->GetID()));
        return 1;
    }
    if (wParam == XTP_SBN_SELECTION_CHANGED) {
        auto* item = reinterpret_cast<CXTPShortcutBarItem*>(lParam);
        if (!item)
            return 1;
        // Stored before navigating, because GetCurrentLink and LinkKey read the active item from
        // the settings: a page that asks for its parameters while loading must get those of the
        // new link.
        if (settings)
            settings->SetActiveItem(static_cast<int>(item->GetID()));
        if (item->GetID() == kItemLists)
            ResendSelectedList();
        else
            NavigateItem(item->GetID());
        return 1;
    }
    return 0;
}

// ---- the user's lists ----

void CUserHtmlSinkEx::ReadLists()
{
    m_lists.clear();
    m_listNames.clear();
    if (!m_pListMgr)
        return;
    // Each record keeps the library's index: the lists' items and the
    // symbol look-ups go by it.
    const int count = std::max(0, m_pListMgr->GetQVSymbolListCount(kUserLists));
    // A negative count was raised to 0 above, as it would otherwise become a huge size here. If
    // the library reports 3 lists and fails on index 1, there are still 3 records, with the flags
    // true, false, true and two entries in the id map.
    m_lists.resize(static_cast<size_t>(count));
    m_listRead.assign(static_cast<size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        QVSymbolListInfo info{};
        if (!m_pListMgr->GetQVSymbolListInfo(i, &info, kUserLists))
            continue;
        m_listNames[FixedText(info.id, sizeof info.id)] = i;
        m_lists[static_cast<size_t>(i)] = info;
        m_listRead[static_cast<size_t>(i)] = true;
    }
}

void CUserHtmlSinkEx::BuildListGroup()
{
    if (!m_pPanel || !m_pPanel->GetSafeHwnd())
        return;
    // Removing the groups also discards the selection and focus, so after a rebuild the first
    // readable list is the selected one.
    m_pPanel->RemoveAllGroups();
    CXTPTaskPanelGroup* group = m_pPanel->AddGroup(1);
    if (!group)
        return;
    group->SetCaption(Text(kStrLists));
    group->ShowCaption(TRUE);
    group->SetExpanded(TRUE);
    group->SetExpandable(FALSE);
    group->SetSpecialGroup(TRUE);
    ReadLists();
    for (size_t i = 0; i < m_lists.size(); ++i) {
        if (!m_listRead[i])
            continue;
        // The item's id is the library's index of the list. OnPanelNotify hands it straight to
        // SendList, so the ids must keep their gaps where a record could not be read.
        CXTPTaskPanelGroupItem* item = group->AddLinkItem(static_cast<UINT>(i));
        if (!item)
            continue;
        const CString name = FixedText(m_lists[i].name, sizeof m_lists[i].name);
        item->SetCaption(name);
        item->SetTooltip(name);
        if (!group->GetSelectedItem())
            group->SetSelectedItem(item);
    }
    m_pPanel->Reposition();
}

CStringArray& CUserHtmlSinkEx::FilterSymbols(const CStringArray& ids, CStringArray& out) const
{
    // The output is emptied before the input is read, so the two arrays must be different objects.
    // Order is preserved.
    out.RemoveAll();
    if (!m_pTableMgr)
        return out;
    // Kind 1 asks for 16 and 204 in the two fields, any other kind for 1 and 2. Both must match; a
    // symbol that the table cannot answer for is left out.
    const int wantType = m_nKind == 1 ? 16 : 1;
    const int wantSub = m_nKind == 1 ? 204 : 2;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (ids[i].IsEmpty())
            continue;
        int type = 0, sub = 0;
        if (!m_pTableMgr->LookUpSymbolGetInt(110, ids[i], "", &type) ||
            !m_pTableMgr->LookUpSymbolGetInt(111, ids[i], "", &sub))
            continue;
        if (type == wantType && sub == wantSub)
            out.Add(ids[i]);
    }
    return out;
}

CString CUserHtmlSinkEx::SendList(int index)
{
    // An index out of range or an unread record sends nothing at all. That differs from a list
    // with no suitable symbols, which is sent as an empty text and so replaces the earlier one.
    if (!m_pListMgr || index < 0 || index >= static_cast<int>(m_lists.size()) || !m_listRead[static_cast<size_t>(index)])
        return CString();
    CStringArray ids;
    m_pListMgr->GetSymbolListIDs(index, kUserLists, ids);
    CStringArray kept;
    FilterSymbols(ids, kept);
    CString joined;
    // Remembers what was sent, for OnListsChanged to compare with. Symbols A and B go out as "A,B"
    // and are recorded as A at 0 and B at 1.
    m_shown.clear();
    for (INT_PTR i = 0; i < kept.GetSize(); ++i) {
        if (!joined.IsEmpty())
            joined += ",";
        joined += kept[i];
        m_shown[kept[i]] = static_cast<int>(i);
    }
    LinkSymbolList(joined);
    return joined;
}

void CUserHtmlSinkEx::ResendSelectedList()
{
    if (!m_pPanel || !m_pPanel->GetSafeHwnd())
        return;
    // Group 1 is the one BuildListGroup makes. With no list selected there is nothing to send.
    CXTPTaskPanelGroup* group = m_pPanel->FindGroup(1);
    CXTPTaskPanelGroupItem* item = group ? group->GetSelectedItem() : nullptr;
    if (!item)
        return;
    // The panel tells this view (code 7); the list sent is then the focused
    // one, which a change of the user's lists compares with.
    if (m_pPanel->GetFocusedItem() != item)
        m_pPanel->SetFocusedItem(item);
    else
        SendMessage(XTPWM_TASKPANEL_NOTIFY, XTP_TPN_FOCUSEDITEMCHANGED, reinterpret_cast<LPARAM>(item));
}

LRESULT CUserHtmlSinkEx::OnPanelNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam != XTP_TPN_CLICK && wParam != XTP_TPN_RCLICK && wParam != XTP_TPN_FOCUSEDITEMCHANGED)
        return 0;
    CXTPShortcutBarItem* selected = m_pBar ? m_pBar->GetSelectedItem() : nullptr;
    auto* item = dynamic_cast<CXTPTaskPanelGroupItem*>(reinterpret_cast<CXTPTaskPanelItem*>(lParam));
    // While a web link is shown, focus changes in the hidden panel must not replace the symbols in
    // the linked panes, so they are answered without sending.
    if (!selected || selected->GetID() != kItemLists || !m_pListMgr || !item || item->IsGroup())
        return 1;
    // Keeps the selection in step with the click, since ResendSelectedList later picks the list by
    // the group's selection.
    if (CXTPTaskPanelGroup* group = item->GetParentGroup())
        group->SetSelectedItem(item);
    SendList(static_cast<int>(item->GetID()));
    return 1;
}

LRESULT CUserHtmlSinkEx::OnListsChanged(WPARAM wParam, LPARAM lParam)
{
    if (wParam != 3 || !lParam || *reinterpret_cast<const int*>(lParam) != 4 || !m_pListMgr)
        return 0;
    const int count = m_pListMgr->GetQVSymbolListCount(kUserLists);
    // First the set of lists is checked: a different count, a record that became readable or
    // unreadable, or an unknown id calls for a rebuild. The loop may index m_listRead because it
    // runs only when the counts agree.
    bool rebuild = count != static_cast<int>(m_lists.size());
    for (int i = 0; !rebuild && i < count; ++i) {
        QVSymbolListInfo info{};
        const bool read = m_pListMgr->GetQVSymbolListInfo(i, &info, kUserLists) != FALSE;
        if (read != m_listRead[static_cast<size_t>(i)] ||
            (read && m_listNames.find(FixedText(info.id, sizeof info.id)) == m_listNames.end()))
            rebuild = true;
    }
    if (rebuild) {
        BuildListGroup();
        return 1;
    }
    CXTPTaskPanelGroupItem* focused = m_pPanel ? m_pPanel->GetFocusedItem() : nullptr;
    if (!focused)
        return 0;
    CStringArray ids, kept;
    m_pListMgr->GetSymbolListIDs(static_cast<int>(focused->GetID()), kUserLists, ids);
    FilterSymbols(ids, kept);
    // Then the focused list's symbols are compared with those last sent. With A and B sent and A
    // and C found now, the sizes agree but C is unknown, so the list goes out again; a mere change
    // of order does not count.
    bool changed = kept.GetSize() != static_cast<INT_PTR>(m_shown.size());
    for (INT_PTR i = 0; !changed && i < kept.GetSize(); ++i)
        changed = m_shown.find(kept[i]) == m_shown.end();
    if (!changed)
        return 0;
    // Repeats the choice as a click, the same route by which OnPanelNotify sends a list.
    m_pPanel->OnClick(focused);
    return 1;
}

// ---- collapse ----

void CUserHtmlSinkEx::UpdateCollapseButton()
{
    if (!m_pButton || !m_pButton->GetSafeHwnd())
        return;
    const BOOL collapsed = IsCollapsed();
    m_pButton->SetCheck(collapsed ? 1 : 0);
    // The tip names what the next press will do, so a collapsed page shows the text for expanding.
    if (m_pToolTip && m_pToolTip->GetSafeHwnd())
        m_pToolTip->AddWindowTool(m_pButton.get(), Text(collapsed ? kStrExpand : kStrCollapse));
}

void CUserHtmlSinkEx::OnCollapse() { ToggleCollapse(); }

void CUserHtmlSinkEx::ToggleCollapse()
{
    CPaneWnd* pane = ParentPane();
    CPageViewWnd* view = pane ? pane->GetPageView() : nullptr;
    CPageSplitWnd* split = view ? view->GetCurrentSplit() : nullptr;
    CUserPaneModeData* settings = PaneSettings();
    // Without a split or settings the page can neither be resized nor remember its state, so
    // nothing is changed.
    if (!split || !settings)
        return;
    CRect layout;
    split->GetClientRect(&layout);
    CRect current;
    GetWindowRect(&current);
    split->ScreenToClient(&current);
    CRect target;
    if (settings->GetCollapse()) {
        settings->SetCollapse(0);
        target = settings->GetPreClient();
        // The saved width may exceed a window that has shrunk since. A width of 900 in a layout of
        // 600 becomes 200, and the corrected rectangle is stored.
        if (target.Width() > layout.Width()) {
            target.right = target.left + layout.Width() / 3;
            settings->SetPreClient(target);
        }
    } else {
        // The state is switched before the border moves, because the resulting OnSize lays the
        // page out by IsCollapsed.
        settings->SetCollapse(1);
        settings->SetPreClient(current);
        target = current;
        target.right = target.left + kStripWidth;
    }
    // The border lies past the area window that holds the pane (its frame
    // adds an edge around the page): the area's rectangle moves by as much
    // as the page's.
    CWnd* area = this;
    // Climbs to the direct child of the split. If there is none, the page's own rectangle is used
    // instead.
    while (area && area->GetParent() != split)
        area = area->GetParent();
    CRect from = current;
    if (area) {
        area->GetWindowRect(&from);
        split->ScreenToClient(&from);
    }
    CRect to = from;
    // Only the difference is applied. A page from 0 to 300 in an area ending at 304 collapses to
    // 16, so the border goes to 304 + (16 - 300) = 20; expanding adds the 284 back and returns it
    // to 304.
    to.right = from.right + (target.right - current.right);
    split->MoveVerticalBorder(&from, &to, 0, 0);
    CRect client;
    GetClientRect(&client);
    // Laid out again explicitly, since the collapsed state has changed even if the border could
    // not move and no WM_SIZE came.
    Layout(client.Width(), client.Height());
    UpdateCollapseButton();
    Invalidate(FALSE);
}

// ---- colours ----

LRESULT CUserHtmlSinkEx::OnSchemeChanged(WPARAM, LPARAM)
{
    CColorSet* colors = GetColorSetOfWnd(this);
    if (!IsStyleMode() || !colors)
        return 0;
    if (m_pButton && m_pButton->GetSafeHwnd()) {
        m_pButton->InitBitmap(kCollapseBitmap, CSize(16, 16), colors->GetStyle());
        m_pButton->Invalidate(FALSE);
    }
    // The style texts are rebuilt before the event is raised, so that a script reacting to it
    // finds the new colours.
    BuildStyleTexts();
    FireEvent("OnSetCSS", CStringArray());
    if (m_pCtrl && m_pCtrl->GetSafeHwnd())
        m_pCtrl->Invalidate(FALSE);
    return 0;
}

LRESULT CUserHtmlSinkEx::OnActivatePaneEx(WPARAM, LPARAM)
{
    if (CPaneWnd* pane = ParentPane())
        pane->ActivateInPage();
    return 1;
}

// ---- the warrant-search page's parameters ----

CString CUserHtmlSinkEx::StoreFilterParam(const CString& params, const CString& key, const CString& value)
{
    // Entries are parted by ';' and a key from its value by '?'. Storing c under t=2 in
    // "t=1?a;t=2?b" gives "t=1?a;t=2?c"; under the new key t=3 the text grows by ";t=3?c".
    CStringArray entries;
    SplitString(params, entries, ';', TRUE);
    CString out;
    bool found = false;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        CStringArray parts;
        SplitString(entries[i], parts, '?', FALSE);
        if (entries[i].Find(key) >= 0) {
            found = true;
            if (parts.GetSize() < 2)
                parts.Add(value);
            else
                parts[1] = value;
        }
        // An entry that does not consist of exactly a key and a value is dropped, so malformed
        // remains vanish at the next store.
        if (parts.GetSize() != 2)
            continue;
        CString one;
        one.Format(out.IsEmpty() ? "%s?%s" : ";%s?%s", parts[0].GetString(), parts[1].GetString());
        out += one;
    }
    if (!found) {
        CString one;
        one.Format(out.IsEmpty() ? "%s?%s" : ";%s?%s", key.GetString(), value.GetString());
        out += one;
    }
    return out;
}

CString CUserHtmlSinkEx::FetchFilterParam(const CString& params, const CString& key)
{
    CStringArray entries;
    SplitString(params, entries, ';', TRUE);
    CString out;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        if (entries[i].Find(key) < 0)
            continue;
        out = entries[i];
        // What is left after removing the key and its '?' is the value: "t=2?b" with the key t=2
        // gives "b". When several entries match, the last one wins; with none the result is empty.
        out.Replace(key + "?", "");
    }
    return out;
}

CString CUserHtmlSinkEx::LinkKey() const
{
    const CString address = GetCurrentLink();
    const int q = address.Find('?');
    // The key is the query part of the link as configured, before any macros are expanded:
    // "[SORVIK.HTMLSERVER]/w?t=1" gives "t=1". An address without '?' has an empty key.
    return q < 0 ? CString() : address.Mid(q + 1);
}

void CUserHtmlSinkEx::SetParamsFromPage(CString& page, CString& value, CString&)
{
    CUserPaneModeData* settings = PaneSettings();
    // The list item has no link, so nothing is stored while it is active. An empty value is
    // ignored too, and the parameter saved earlier stays.
    if (page != kWarrantSearch || !settings || GetCurrentLink().IsEmpty() || value.IsEmpty())
        return;
    settings->SetFilterParam(StoreFilterParam(settings->GetFilterParam(), LinkKey(), value));
}

void CUserHtmlSinkEx::GetParamsForPage(CString& page, CString&, CString&, CString& out)
{
    CUserPaneModeData* settings = PaneSettings();
    // On an early return the output keeps whatever the caller put in it.
    if (page != kWarrantSearch || !settings || GetCurrentLink().IsEmpty())
        return;
    out = FetchFilterParam(settings->GetFilterParam(), LinkKey());
}
