// The side pane's dialog, its tree, its arrow button and the pane that holds it.
#include "trade/sidepane/tarvelpane.h"

#include "common/paint/fontmgr.h"
#include "common/paint/splitstring.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "trade/sidepane/sidepanepages.h"
#include "trade/sidepane/tarveldockmanager.h"
#include "win32/afxwin.h"
#include "zirevu/regconfig.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// SaveState writes three values under this section; LoadState reads back the mode and the state.
constexpr char kSection[] = "Setting";
constexpr char kValueMode[] = "szTarvelHelpMode";
constexpr char kValueState[] = "szTarvelHelpState";
constexpr char kValueDocType[] = "szTarvelHelpDocType";
constexpr int kTabFontSize = 15;

CString LoadText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// Folder icons come in two pairs, 0 open with 1 closed and 7 open with 8 closed. An item with
// another image, or the -1 that ItemImage returns on failure, matches neither test, so clicks and
// arrow keys do not try to open or close it.
BOOL IsOpenIcon(int image) { return image == 0 || image == 7; }
BOOL IsClosedIcon(int image) { return image == 1 || image == 8; }
// The fallback stands for the 0 and 1 pair, so test with IsOpenIcon or IsClosedIcon first:
// ClosedOf(7) gives 8 and ClosedOf(0) gives 1, but an unrelated image such as 5 would also become
// 1.
int ClosedOf(int image) { return image == 7 ? 8 : 1; }
int OpenOf(int image) { return image == 8 ? 7 : 0; }

} // namespace

// ---- page base ---------------------------------------------------------------

BOOL CTarvelPanePage::AttachTree(CTreeCtrl*) { return TRUE; }
// The default adds no tab; it only reports whether there is a control to add one to.
BOOL CTarvelPanePage::InsertTab(CTabCtrl* tab, int) { return tab != nullptr; }
BOOL CTarvelPanePage::AddTabTip(CWnd*, CToolTipCtrl* tip, int) { return tip != nullptr; }
BOOL CTarvelPanePage::OnSelChanged(CTarvelPageEvent&) { return TRUE; }
BOOL CTarvelPanePage::OnSelChanging(CTarvelPageEvent&) { return TRUE; }
BOOL CTarvelPanePage::OnItemExpanding(CTarvelPageEvent&) { return TRUE; }
BOOL CTarvelPanePage::OnItemExpanded(CTarvelPageEvent&) { return TRUE; }
BOOL CTarvelPanePage::OnClick(CTarvelPageEvent&) { return TRUE; }
BOOL CTarvelPanePage::OnRClick(CTarvelPageEvent&) { return TRUE; }
BOOL CTarvelPanePage::OnQuoteNotify(CTarvelPageEvent&, WPARAM, LPARAM) { return TRUE; }
BOOL CTarvelPanePage::OnSessionNotify(CTarvelPageEvent&, WPARAM, LPARAM) { return TRUE; }
BOOL CTarvelPanePage::SetData(int, const CString&) { return TRUE; }
BOOL CTarvelPanePage::RemoveTabTip(CWnd*, CToolTipCtrl*) { return TRUE; }

BOOL CTarvelPanePage::InsertTabOf(CTabCtrl* tab, int position, UINT textId, int image) {
    if (!tab || !tab->GetSafeHwnd()) return FALSE;
    const CString text = LoadText(textId);
    return tab->InsertItem(TCIF_TEXT | TCIF_IMAGE, position, text, image, 0) >= 0;
}

// The tab pointer must really be a CTabCtrl, because it is cast without a check. The tool keeps a
// copy of the tab's rectangle, so a tip has to be added again whenever the tabs move or change
// width; a position of -1 has no rectangle and ends in FALSE.
BOOL CTarvelPanePage::AddTipOf(CWnd* tab, CToolTipCtrl* tip, int position, UINT tipId) {
    if (!tip || !tip->GetSafeHwnd() || !tab || !tab->GetSafeHwnd()) return FALSE;
    CRect rc;
    if (!static_cast<CTabCtrl*>(tab)->GetItemRect(position, &rc)) return FALSE;
    // Deleting the old tool first makes repeated calls replace the tip instead of piling up tools
    // with the same id. The id doubles as the string resource of the text.
    tip->DelTool(tab, tipId);
    return tip->AddTool(tab, tipId, &rc, tipId);
}

BOOL CTarvelPanePage::RemoveTipOf(CWnd* tab, CToolTipCtrl* tip, UINT tipId) {
    if (!tip || !tip->GetSafeHwnd() || !tab) return FALSE;
    tip->DelTool(tab, tipId);
    return TRUE;
}

namespace tarvelpane {

void DeleteChildren(CTreeCtrl* tree, HTREEITEM item) {
    if (!tree || !item) return;
    HTREEITEM child = tree->GetChildItem(item);
    while (child) {
        // The sibling must be read before the delete, since the child's handle is no longer valid
        // afterwards.
        HTREEITEM next = tree->GetNextSiblingItem(child);
        tree->DeleteItem(child);
        child = next;
    }
}

// Collapses while the children still exist and then removes them; the item itself stays in the
// tree.
void CollapseReset(CTreeCtrl* tree, HTREEITEM item) {
    if (!tree || !item) return;
    tree->Expand(item, TVE_COLLAPSE);
    DeleteChildren(tree, item);
}

HTREEITEM AddPlaceholder(CTreeCtrl* tree, HTREEITEM item) {
    if (!tree || !item) return nullptr;
    // A tree view will not expand an item that has no children, so a blank child makes the item
    // expandable before its real entries are known.
    return tree->InsertItem("", item, TVI_LAST);
}

int ItemImage(const CTreeCtrl* tree, HTREEITEM item) {
    int image = -1, selected = -1;
    if (!tree || !item || !tree->GetItemImage(item, image, selected)) return -1;
    return image;
}

// Call this only for notifications that carry an NMTREEVIEW. The right-click notice sent by
// OnRButtonUp is a bare NMHDR, and reading itemNew from it would run past its end. Quote and
// session events have no header and give null.
HTREEITEM EventItem(const CTarvelPageEvent& event) {
    if (!event.header) return nullptr;
    return reinterpret_cast<const NMTREEVIEW*>(event.header)->itemNew.hItem;
}

UINT EventAction(const CTarvelPageEvent& event) {
    if (!event.header) return 0;
    // TVE_COLLAPSE is 1 and TVE_EXPAND is 2, so the 0 returned without a header is neither of
    // them.
    return reinterpret_cast<const NMTREEVIEW*>(event.header)->action;
}

} // namespace tarvelpane

// ---- tree --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTarvelPaneTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CTarvelPaneTreeCtrl, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
END_MESSAGE_MAP()

BOOL CTarvelPaneTreeCtrl::ExpandWithNotify(HTREEITEM item, UINT code) {
    // Expanding a tree view item from code sends the parent no expanding or expanded notice, yet
    // the pages act on those notices. Both are therefore built here and sent around the real
    // Expand, as if the user had opened the item.
    if (!item || !GetSafeHwnd()) return FALSE;
    const BOOL expanded = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    // A toggle is resolved to a plain collapse or expand up front, so the receiver of the notice
    // sees what will really happen: toggling an expanded item reports TVE_COLLAPSE.
    const UINT action = code == TVE_TOGGLE ? (expanded ? TVE_COLLAPSE : TVE_EXPAND) : code;
    NMTREEVIEW nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = TVN_ITEMEXPANDING;
    nm.action = action;
    nm.itemNew.hItem = item;
    nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    nm.itemNew.lParam = static_cast<LPARAM>(GetItemData(item));
    HWND parent = ::GetParent(m_hWnd);
    // SendMessage returns only after the parent has answered, so the structure can live on the
    // stack and the page can add children before Expand runs. A nonzero answer cancels the change.
    if (parent && ::SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm))) return FALSE;
    // The page may have removed the item while it answered.
    if (!::IsWindow(m_hWnd)) return FALSE;
    Expand(item, action);
    nm.hdr.code = TVN_ITEMEXPANDED;
    if (parent) ::SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    return TRUE;
}

HTREEITEM CTarvelPaneTreeCtrl::ItemOnPoint(CPoint point) const {
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    // Only the icon, the label and the state icon count as the item. The indent and the space to
    // the right of the label are misses, and the mouse handlers leave those to the stock control.
    if (!item || !(flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON))) return nullptr;
    return item;
}

void CTarvelPaneTreeCtrl::ClickItem(HTREEITEM item) {
    // The icon, not the control's expanded state, decides whether the folder counts as open. It is
    // swapped before the notice goes out, so a page that looks at the item during the notice finds
    // the new icon. For example, image 7 becomes 8, the item collapses, and its children go unless
    // this is the help page.
    const int image = tarvelpane::ItemImage(this, item);
    if (IsOpenIcon(image)) {
        SetItemImage(item, ClosedOf(image), ClosedOf(image));
        ExpandWithNotify(item, TVE_COLLAPSE);
        // The help menu keeps its entries; the other pages build them again.
        if (m_pageId != CTarvelPaneDlg::kPageHelp) tarvelpane::DeleteChildren(this, item);
    } else if (IsClosedIcon(image)) {
        SetItemImage(item, OpenOf(image), OpenOf(image));
        ExpandWithNotify(item, TVE_EXPAND);
    }
    // Permission is raised before the selection changes and read again after it, so code that runs
    // during the selection change can still withdraw it and keep the focus where it is. A tree
    // without a dialog takes the focus regardless.
    if (m_pDialog) m_pDialog->AllowFocus();
    SelectItem(item);
    if (!m_pDialog || m_pDialog->IsFocusAllowed()) SetFocus();
}

void CTarvelPaneTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    HTREEITEM item = ItemOnPoint(point);
    if (!item) {
        CTreeCtrl::OnLButtonDown(nFlags, point);
        return;
    }
    // The base handler is skipped on a hit, because ClickItem already does the selecting, the
    // focus and the open or close step. OnLButtonUp skips it too, so the control never sees half
    // of a click.
    ClickItem(item);
}

void CTarvelPaneTreeCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!ItemOnPoint(point)) CTreeCtrl::OnLButtonUp(nFlags, point);
}

void CTarvelPaneTreeCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
    // The right button opens or closes a folder just as the left one does. It also makes the
    // clicked item the selected one, which OnRButtonUp relies on when it reports the right click
    // without naming an item.
    if (HTREEITEM item = ItemOnPoint(point)) ClickItem(item);
    CTreeCtrl::OnRButtonDown(nFlags, point);
}

void CTarvelPaneTreeCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
    if (!ItemOnPoint(point)) {
        CTreeCtrl::OnRButtonUp(nFlags, point);
        return;
    }
    // The click is on an item: the page hears the right click (the selected
    // item is the clicked one).
    NMHDR hdr{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(NM_RCLICK)};
    if (HWND parent = ::GetParent(m_hWnd)) ::SendMessage(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

// The second press of a double click arrives as this message and not as another button down.
// Swallowing it means a double click toggles a folder once, and the stock expand, which would
// leave the icon unchanged, does not run.
void CTarvelPaneTreeCtrl::OnLButtonDblClk(UINT, CPoint) {}
void CTarvelPaneTreeCtrl::OnRButtonDblClk(UINT, CPoint) {}

// Replaces the control's own keyboard handling: the base is not called, so keys other than the
// four arrows change nothing here. With no selection there is no starting point and the key is
// dropped.
void CTarvelPaneTreeCtrl::OnKeyDown(UINT nChar, UINT, UINT) {
    HTREEITEM item = GetSelectedItem();
    if (!item) return;
    const int image = tarvelpane::ItemImage(this, item);
    switch (nChar) {
    case VK_LEFT:
        // Left acts only on an open folder; unlike in a stock tree view it does not move to the
        // parent of a closed one.
        if (IsOpenIcon(image)) {
            SetItemImage(item, ClosedOf(image), ClosedOf(image));
            ExpandWithNotify(item, TVE_COLLAPSE);
            // As with a click: the help menu cannot build its entries again.
            if (m_pageId != CTarvelPaneDlg::kPageHelp) tarvelpane::DeleteChildren(this, item);
        }
        break;
    case VK_RIGHT:
        if (IsClosedIcon(image)) {
            SetItemImage(item, OpenOf(image), OpenOf(image));
            ExpandWithNotify(item, TVE_EXPAND);
        }
        break;
    case VK_UP: {
        HTREEITEM prev = GetPrevSiblingItem(item);
        if (prev) {
            // Up moves to the item drawn just above. If A is open with children A1 and A2, and B
            // follows A, Up from B lands on A2 when A2 is closed. If A2 shows image 0 and has
            // children, the walk goes on to its last child.
            HTREEITEM target = prev;
            if (IsOpenIcon(tarvelpane::ItemImage(this, prev))) {
                // The last visible descendant of the open sibling: down
                // through last children while they show an open folder.
                HTREEITEM deepest = nullptr;
                HTREEITEM at = prev;
                while (at) {
                    HTREEITEM last = GetChildItem(at);
                    if (!last) break;
                    while (HTREEITEM n = GetNextSiblingItem(last)) last = n;
                    deepest = last;
                    at = tarvelpane::ItemImage(this, last) == 0 ? last : nullptr;
                }
                if (deepest) target = deepest;
            }
            SelectItem(target);
        } else if (HTREEITEM parent = GetParentItem(item)) {
            // A first child moves up to its parent; the first item at the root has neither a
            // previous sibling nor a parent and keeps the selection.
            SelectItem(parent);
        }
        break;
    }
    case VK_DOWN: {
        HTREEITEM child = GetChildItem(item);
        // The icon has to be tested as well as the child, since a closed folder can still hold
        // children: the help page keeps its entries when it collapses.
        if (child && IsOpenIcon(image)) {
            SelectItem(child);
            break;
        }
        // Otherwise take the next sibling, or that of the nearest ancestor that has one. From the
        // last child of A this reaches B. When no ancestor has a next sibling the loop ends and
        // the selection stays.
        HTREEITEM at = item;
        while (at) {
            if (HTREEITEM next = GetNextSiblingItem(at)) {
                SelectItem(next);
                break;
            }
            at = GetParentItem(at);
        }
        break;
    }
    default: break;
    }
    SetFocus();
}

void CTarvelPaneTreeCtrl::OnKeyUp(UINT, UINT, UINT) {}

BOOL CTarvelPaneTreeCtrl::PreTranslateMessage(MSG* pMsg) {
    // Arrow keys stay with the tree so that OnKeyDown gets them. Other keys go to the dialog,
    // which can hand them on to the manager's site.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) &&
        (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN))
        return CTreeCtrl::PreTranslateMessage(pMsg);
    // The range runs from 0x200 to 0x209, the moves and the three buttons. The wheel message,
    // 0x20A, lies just past it and goes to the dialog.
    if (pMsg->message >= WM_MOUSEMOVE && pMsg->message <= WM_MBUTTONDBLCLK) return CTreeCtrl::PreTranslateMessage(pMsg);
    return m_pDialog ? m_pDialog->PreTranslateMessage(pMsg) : FALSE;
}

// ---- arrow button ------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPaneArrowButton, CXTButton)

void CPaneArrowButton::ArrowPoints(const CRect& button, int direction, POINT out[3]) {
    // out[0] is the tip and the other two points are the base. For a 12 by 40 button the box
    // shrinks to (2,2)-(10,38), the shorter side is 8 and half is (8 + 15) / 2 = 11. Around the
    // centre (6,20) the height is cut to 9..31, so a left arrow has its tip at (2,20) and its base
    // at (10,9) and (10,31).
    CRect box = button;
    box.DeflateRect(2, 2, 2, 2);
    const int shorter = std::min(box.Width(), box.Height());
    // Along the longer side the box reaches (shorter + 15) / 2 either side
    // of the centre.
    const int half = (shorter + 15) / 2;
    const CPoint c = box.CenterPoint();
    if (box.Height() > box.Width()) {
        // The clamp only ever shrinks the box, so a short button keeps its two-pixel margin.
        box.top = std::max<int>(box.top, c.y - half);
        box.bottom = std::min<int>(box.bottom, c.y + half);
    } else if (box.Width() > box.Height()) {
        box.left = std::max<int>(box.left, c.x - half);
        box.right = std::min<int>(box.right, c.x + half);
    }
    const int midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
    switch (direction) {
    case kUp:
        out[0] = {midX, box.top};
        out[1] = {box.left, box.bottom};
        out[2] = {box.right, box.bottom};
        break;
    case kDown:
        out[0] = {midX, box.bottom};
        out[1] = {box.left, box.top};
        out[2] = {box.right, box.top};
        break;
    case kRight:
        out[0] = {box.right, midY};
        out[1] = {box.left, box.top};
        out[2] = {box.left, box.bottom};
        break;
    default:   // left
        out[0] = {box.left, midY};
        out[1] = {box.right, box.top};
        out[2] = {box.right, box.bottom};
        break;
    }
}

void CPaneArrowButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    // The base paints the button face first; the arrow goes on top and would be painted over in
    // the reverse order.
    CXTButton::DrawItem(lpDIS);
    if (!lpDIS || !lpDIS->hDC) return;
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    POINT pts[3];
    ArrowPoints(CRect(lpDIS->rcItem), m_direction, pts);
    CBrush black(RGB(0, 0, 0));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush* oldBrush = dc->SelectObject(&black);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->Polygon(pts, 3);
    // The old objects go back before the local brush and pen are destroyed, because a GDI object
    // must not be deleted while a device context still has it selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// ---- dialog ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTarvelPaneDlg, CXTResizeDialog)

BEGIN_MESSAGE_MAP(CTarvelPaneDlg, CXTResizeDialog)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_MESSAGE(CTarvelPaneDlg::kMsgQuoteNotify, OnQuoteNotifyMsg)
    ON_MESSAGE(CTarvelPaneDlg::kMsgSessionNotify, OnSessionNotifyMsg)
    ON_MESSAGE(WM_NOTIFYFORMAT, OnNotifyFormat)
    ON_NOTIFY(TCN_SELCHANGE, CTarvelPaneDlg::kTabCtrlId, OnTabSelChange)
    ON_NOTIFY(TVN_SELCHANGED, CTarvelPaneDlg::kTreeId, OnTreeSelChanged)
    ON_NOTIFY(TVN_SELCHANGING, CTarvelPaneDlg::kTreeId, OnTreeSelChanging)
    ON_NOTIFY(TVN_ITEMEXPANDING, CTarvelPaneDlg::kTreeId, OnTreeItemExpanding)
    ON_NOTIFY(TVN_ITEMEXPANDED, CTarvelPaneDlg::kTreeId, OnTreeItemExpanded)
    ON_NOTIFY(NM_CLICK, CTarvelPaneDlg::kTreeId, OnTreeClick)
    ON_NOTIFY(NM_RCLICK, CTarvelPaneDlg::kTreeId, OnTreeRClick)
    ON_BN_CLICKED(CTarvelPaneDlg::kArrowId, OnArrowButton)
END_MESSAGE_MAP()

CTarvelPaneDlg::CTarvelPaneDlg() : CXTResizeDialog(kTemplateId, nullptr, xtResizeNoSizeIcon | xtResizeNoMinsize) {}

CTarvelPaneDlg::~CTarvelPaneDlg() {
    // This is the copy RefreshFonts made for the tab row; the dialog owns it and no other object
    // frees it.
    if (m_tabFont) ::DeleteObject(m_tabFont);
}

BOOL CTarvelPaneDlg::CreateIn(CWnd* pFrame) {
    if (!pFrame || !pFrame->GetSafeHwnd()) return FALSE;
    // Create runs OnCreate and OnInitDialog before it returns, so the tabs and the first page are
    // already built by the time the owner is set. The explicit owner is what MakeEvent hands to
    // the pages, and it stays the frame even if the dialog is given another parent.
    if (!Create(kTemplateId, pFrame)) return FALSE;
    SetOwner(pFrame);
    return TRUE;
}

int CTarvelPaneDlg::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CXTResizeDialog::OnCreate(lpCreateStruct) == -1) return -1;
    // The controls start with no size; Layout places them once the dialog has one. They are made
    // here because WM_CREATE comes before OnInitDialog, which needs the tabs, the tree and the
    // pages. Returning -1 makes the creation of the dialog fail.
    const CRect empty(0, 0, 0, 0);
    if (!m_tab.Create(WS_CHILD | WS_VISIBLE | TCS_FOCUSNEVER | TCS_BUTTONS | TCS_FLATBUTTONS, empty, this, kTabCtrlId))
        return -1;
    if (!m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_SHOWSELALWAYS | TVS_LINESATROOT, empty, this, kTreeId))
        return -1;
    m_tree.SetDialog(this);
    if (!m_tip.Create(this)) return -1;
    if (!m_arrow.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER | BS_OWNERDRAW, empty, this, kArrowId)) return -1;
    m_arrow.SetDirection(CPaneArrowButton::kLeft);
    m_tab.SendMessage(TCM_SETEXTENDEDSTYLE, TCS_EX_FLATSEPARATORS, 0);
    // A failed allocation leaves a null entry instead of throwing. GetPage then returns null and
    // its callers treat that page as absent.
    m_pages[kPageSymbol].reset(new (std::nothrow) CSymbolTreePage);
    m_pages[kPageList].reset(new (std::nothrow) CListTreePage);
    m_pages[kPageIndicator].reset(new (std::nothrow) CIndicatorTreePage);
    m_pages[kPageFavorite].reset(new (std::nothrow) CFavoriteTreePage);
    m_pages[kPageHelp].reset(new (std::nothrow) CHelpMenuPage);
    return 0;
}

BOOL CTarvelPaneDlg::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    // The kit's resize set-up is replaced: a new dialog starts expanded.
    SetCollapsed(FALSE);
    // Without a stock manager, or if it refuses the window, the dialog still opens but stays
    // without tabs, fonts and images. The registration is undone in OnDestroy.
    if (!g_pStockMgr || !g_pStockMgr->AddNotifyWnd(m_hWnd)) return TRUE;
    // Fonts are set before the row is built, so the tabs are measured with the font they will
    // show.
    RefreshFonts();
    BuildTabRow();
    // Each strip is cut into images of the list's size, 16 by 16 for the tree and 32 by 16 for the
    // tabs, with grey C0C0C0 made transparent. The bitmaps may be local because the lists copy
    // them, but the lists must be members: the controls only refer to them.
    CBitmap tree;
    if (tree.LoadBitmap(kTreeImages)) {
        if (m_treeImages.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 6)) {
            m_treeImages.Add(&tree, RGB(0xC0, 0xC0, 0xC0));
            m_tree.SetImageList(&m_treeImages, TVSIL_NORMAL);
        }
        CBitmap tabs;
        if (tabs.LoadBitmap(kTabImages) && m_tabImages.Create(32, 16, ILC_COLOR24 | ILC_MASK, 0, 6)) {
            m_tabImages.Add(&tabs, RGB(0xC0, 0xC0, 0xC0));
            m_tab.SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_tabImages.GetSafeHandle()));
        }
    }
    return TRUE;
}

void CTarvelPaneDlg::OnDestroy() {
    // The window is unregistered first, then the pages go. The child controls still exist at this
    // point, since a parent gets WM_DESTROY before its children do. A late tree notice then finds
    // a null page and is ignored.
    if (g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    for (auto& page : m_pages) page.reset();
    CXTResizeDialog::OnDestroy();
}

CTarvelPanePage* CTarvelPaneDlg::GetPage(int pageId) const {
    if (pageId < 0 || pageId >= kPageCount) return nullptr;
    return m_pages[static_cast<size_t>(pageId)].get();
}

BOOL CTarvelPaneDlg::OrderHas(int pageId) const {
    // An empty order means that every page is offered, in id order. PageAtPosition and
    // PositionOfPage follow the same rule, and the three must stay in step.
    if (m_tabOrder.empty()) return pageId >= 0 && pageId < kPageCount;
    return std::find(m_tabOrder.begin(), m_tabOrder.end(), static_cast<unsigned>(pageId)) != m_tabOrder.end();
}

// With the order {4, 2}, position 1 gives page 2, page 4 is at position 0, and page 0 has no
// position and gives -1. With an empty order, position and id are the same number.
int CTarvelPaneDlg::PageAtPosition(int position) const {
    if (m_tabOrder.empty()) return position >= 0 && position < kPageCount ? position : -1;
    if (position < 0 || position >= static_cast<int>(m_tabOrder.size())) return -1;
    return static_cast<int>(m_tabOrder[static_cast<size_t>(position)]);
}

int CTarvelPaneDlg::PositionOfPage(int pageId) const {
    if (m_tabOrder.empty()) return pageId >= 0 && pageId < kPageCount ? pageId : -1;
    auto it = std::find(m_tabOrder.begin(), m_tabOrder.end(), static_cast<unsigned>(pageId));
    return it == m_tabOrder.end() ? -1 : static_cast<int>(it - m_tabOrder.begin());
}

void CTarvelPaneDlg::BuildTabRow() {
    if (!m_tab.GetSafeHwnd()) return;
    m_tab.DeleteAllItems();
    if (m_tip.GetSafeHwnd()) {
        m_tab.SendMessage(TCM_SETTOOLTIPS, reinterpret_cast<WPARAM>(m_tip.m_hWnd), 0);
        m_tip.Activate(TRUE);
    }
    // A minimum width of 1 lets a tab shrink to its icon when FitTabTexts drops the names.
    m_tab.SendMessage(TCM_SETMINTABWIDTH, 0, 1);
    for (int id = 0; id < kPageCount; ++id) {
        if (!OrderHas(id)) continue;
        if (CTarvelPanePage* page = GetPage(id)) page->InsertTab(&m_tab, id);
    }
    m_tab.SendMessage(TCM_SETPADDING, 0, MAKELPARAM(2, 4));
    // A shown row keeps to its width at once (new tabs come with their
    // names): the pane may stay at its size, with no layout to fit them.
    CRect row;
    m_tab.GetClientRect(&row);
    if (m_tabsVisible && !row.IsRectEmpty()) FitTabTexts();
    // A current page that is not offered falls back to the first tab, while m_currentPage keeps
    // its value. Setting the selection from code sends no TCN_SELCHANGE, so the tree has to be
    // filled by the explicit call that follows.
    int position = PositionOfPage(m_currentPage);
    if (position < 0) position = 0;
    m_tab.SetCurSel(position);
    ActivatePosition(position);
}

void CTarvelPaneDlg::RefreshTabTips() {
    if (!m_tab.GetSafeHwnd() || !m_tip.GetSafeHwnd()) return;
    // Tips are removed for all pages, including those no longer in the order, which the second
    // loop would skip. Run this after any change to the tabs, since each tool holds the rectangle
    // its tab had when it was added.
    for (auto& page : m_pages)
        if (page) page->RemoveTabTip(&m_tab, &m_tip);
    for (int id = 0; id < kPageCount; ++id) {
        if (!OrderHas(id)) continue;
        if (CTarvelPanePage* page = GetPage(id)) page->AddTabTip(&m_tab, &m_tip, PositionOfPage(id));
    }
}

BOOL CTarvelPaneDlg::ActivatePosition(int position) {
    const int id = PageAtPosition(position);
    CTarvelPanePage* page = GetPage(id);
    if (!page || !m_tree.GetSafeHwnd()) return FALSE;
    // Drawing is off while the tree is emptied and refilled, so the steps in between do not
    // flicker. An unknown position returns before this point and leaves the old contents in place.
    m_tree.SetRedraw(FALSE);
    // Clearing the selection first keeps the wipe from moving it from item to item as they are
    // deleted.
    m_tree.SelectItem(nullptr);
    m_tree.DeleteAllItems();
    // The id must match the items about to be added, because ClickItem uses it to decide whether a
    // collapsed folder loses its children.
    m_tree.SetPageId(id);
    const BOOL result = page->Populate(&m_tree);
    m_tree.SetRedraw(TRUE);
    m_tree.Invalidate();
    return result;
}

int CTarvelPaneDlg::GetCurrentPosition() const {
    // With the row hidden the pane acts as the help page, wherever that page stands in the order;
    // if it is not offered, position 0 is used.
    if (m_tabsVisible) return m_tab.GetSafeHwnd() ? m_tab.GetCurSel() : -1;
    const int at = PositionOfPage(kPageHelp);
    return at < 0 ? 0 : at;
}

CTarvelPanePage* CTarvelPaneDlg::CurrentPositionPage() const { return GetPage(PageAtPosition(GetCurrentPosition())); }

BOOL CTarvelPaneDlg::SelectPage(int pageId) {
    const int previous = m_currentPage;
    // Stored even when there is no tab control yet, so that a later BuildTabRow opens on this
    // page.
    m_currentPage = pageId;
    if (!m_tab.GetSafeHwnd()) return FALSE;
    const int position = PositionOfPage(pageId);
    // Skips the refill only if both the stored page and the selected tab already agree; otherwise
    // the tree might be showing another page.
    if (pageId == previous && position >= 0 && m_tab.GetCurSel() == position) return TRUE;
    m_tab.SetCurSel(position);
    return ActivatePosition(GetCurrentPosition());
}

BOOL CTarvelPaneDlg::SetTabOrder(const std::vector<unsigned>& ids) {
    // The result tells whether the order was already in place, not whether the call worked: TRUE
    // means nothing was done, FALSE that the row, the tips and the tree were rebuilt.
    if (ids == m_tabOrder) return TRUE;
    m_tabOrder = ids;
    BuildTabRow();
    RefreshTabTips();
    return FALSE;
}

void CTarvelPaneDlg::ShowTabs(BOOL bShow) {
    m_tabsVisible = bShow ? TRUE : FALSE;
    Layout();
}

void CTarvelPaneDlg::SetCollapsed(BOOL bCollapsed) {
    // Changes only the flag and the arrow, which points left while expanded and right while
    // collapsed. The pane's width is changed by OnArrowButton, through the manager.
    m_collapsed = bCollapsed ? TRUE : FALSE;
    m_arrow.SetDirection(m_collapsed ? CPaneArrowButton::kRight : CPaneArrowButton::kLeft);
    if (m_arrow.GetSafeHwnd()) m_arrow.RedrawWindow();
}

void CTarvelPaneDlg::RefreshFonts() {
    CFont* font = GetFont();
    if (m_tree.GetSafeHwnd() && font) {
        m_tree.SetFont(font);
        LOGFONT lf{};
        font->GetLogFont(&lf);
        // lfHeight is negative when it gives the character height, hence the absolute value. A
        // height of -12 asks for rows of 17 pixels, which the control rounds down to 16, as the
        // tree was created without the style that permits odd heights.
        const int height = std::abs(static_cast<int>(lf.lfHeight));
        m_tree.SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(height + 5), 0);
    }
    if (!m_tab.GetSafeHwnd()) return;
    CFontRef* text = nullptr;
    if (g_pFontMgr && g_pFontMgr->GetTextFont(kTabFontSize, &text) && text && text->GetSafeHandle()) {
        // The factory keeps its font; the tab row gets a copy of its own.
        LOGFONT lf = text->GetLogFont();
        HFONT copy = ::CreateFontIndirect(&lf);
        if (copy) {
            m_tab.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(copy), TRUE);
            // The old copy is deleted only after the tabs have switched to the new one, so the
            // control never holds a dead font.
            if (m_tabFont) ::DeleteObject(m_tabFont);
            m_tabFont = copy;
            return;
        }
    }
    if (font) m_tab.SetFont(font);
}

void CTarvelPaneDlg::ClearPages() {
    for (auto& page : m_pages)
        if (page) page->Clear();
}

BOOL CTarvelPaneDlg::SetHelpData(int kind, const CString& text) {
    CTarvelPanePage* help = GetPage(kPageHelp);
    // Kind 2 refills the pane. With tabs shown, the selected page is populated again and the text
    // is not used; the indicator and help pages keep the items they have.
    if (kind == 2) {
        if (m_tabsVisible) {
            const int position = m_tab.GetSafeHwnd() ? m_tab.GetCurSel() : -1;
            const int id = PageAtPosition(position);
            CTarvelPanePage* page = GetPage(id);
            if (!page) return TRUE;
            m_tree.SetPageId(id);
            if (id == kPageIndicator || id == kPageHelp) return TRUE;
            m_tree.SelectItem(nullptr);
            m_tree.DeleteAllItems();
            page->Populate(&m_tree);
            return TRUE;
        }
        // Help-only mode: the page at position 4 of the order.
        CTarvelPanePage* page = m_tabOrder.empty() ? help : GetPage(PageAtPosition(4));
        if (!page) return TRUE;
        m_tree.SetRedraw(FALSE);
        m_tree.DeleteAllItems();
        m_tree.SetPageId(m_tabOrder.empty() ? -1 : static_cast<int>(m_tabOrder.back()));
        const BOOL result = page->SetData(2, text);
        m_tree.SetRedraw(TRUE);
        m_tree.Invalidate();
        return result;
    }
    if (kind == 1) {
        // A full pane routes the code only while the help page is current.
        if (m_tabsVisible && m_currentPage != kPageHelp) return TRUE;
        if (!m_tabsVisible) m_currentPage = kPageHelp;
    } else if (kind == 0) {
        // Kind 0 brings the help page to the front. Selecting its tab from code does not fill the
        // tree, so that is left to SetData below. If the order lacks the help page, the text is
        // dropped here.
        if (m_tabsVisible) {
            if (m_currentPage != kPageHelp) {
                m_currentPage = kPageHelp;
                const int position = PositionOfPage(kPageHelp);
                if (position < 0) return TRUE;
                if (m_tab.GetSafeHwnd()) m_tab.SetCurSel(position);
            }
        } else {
            m_currentPage = kPageHelp;
        }
    }
    if (!help) return TRUE;
    return help->SetData(kind, text);
}

BOOL CTarvelPaneDlg::SaveState(CRegConfig* config) {
    if (!config) return FALSE;
    // The position is saved beside the page id because LoadState falls back on it when there is no
    // state text.
    config->Save(kSection, kValueMode, GetCurrentPosition());
    CString order;
    for (size_t i = 0; i < m_tabOrder.size(); ++i) {
        CString part;
        part.Format(i ? ",%u" : "%u", m_tabOrder[i]);
        order += part;
    }
    CString state;
    // With tabs shown, the order {2, 4} and page 2 current, the text is "1:2,4:2".
    state.Format("%s:%s:%d", m_tabsVisible ? "1" : "0", order.GetString(), m_currentPage);
    config->Save(kSection, kValueState, state);
    if (m_pManager) config->Save(kSection, kValueDocType, m_pManager->GetDocumentKind());
    return TRUE;
}

BOOL CTarvelPaneDlg::LoadState(CRegConfig* config) {
    if (!config) return FALSE;
    const int position = config->LoadInt(kSection, kValueMode, 0);
    if (m_tab.GetSafeHwnd()) m_tab.SetCurSel(position);
    const CString state = config->LoadString(kSection, kValueState, "");
    if (state.IsEmpty()) {
        // Without a state text the default order and visibility stay, and only the saved position
        // is opened.
        ActivatePosition(position);
        return TRUE;
    }
    CStringArray fields;
    // The text SaveState writes has three fields, the order empty when every
    // page is offered ("1::2"): read as written, the empty order stays empty
    // instead of the current page's id being taken for it. Other texts drop
    // their empty parts.
    SplitString(state, fields, ':', FALSE);
    if (fields.GetSize() != 3) SplitString(state, fields, ':', TRUE);
    if (fields.GetSize() >= 1) m_tabsVisible = fields[0].CompareNoCase("1") == 0 ? TRUE : FALSE;
    if (fields.GetSize() >= 2) {
        CUIntArray ids;
        SplitToUIntArray(fields[1], ids, ',', TRUE);
        std::vector<unsigned> order;
        for (int i = 0; i < ids.GetSize(); ++i) order.push_back(ids[i]);
        // An empty middle field gives an empty order, which offers every page. For "0:4,1:4" the
        // tabs are hidden, the order is {4, 1} and page 4 is current.
        m_tabOrder = order;
    }
    if (fields.GetSize() >= 3) m_currentPage = std::atoi(fields[2]);
    // The row is selected again from m_currentPage, so that page wins over the position set above.
    // If it is not in the order, the first tab opens.
    BuildTabRow();
    // The tips follow the new row at once: the pane may be shown at the size
    // it has, with no layout to move them.
    RefreshTabTips();
    return TRUE;
}

void CTarvelPaneDlg::FitTabTexts() {
    if (!m_tab.GetSafeHwnd()) return;
    // Indexed by page id, not by position: the entries must follow the order of the page
    // constants.
    static constexpr UINT kTabTexts[kPageCount] = {62910, 62911, 62912, 62913, 62914};
    const int count = m_tab.GetItemCount();
    auto setTexts = [&](BOOL withText) {
        for (int i = 0; i < count; ++i) {
            const int id = PageAtPosition(i);
            if (id < 0) continue;
            CString text;
            if (withText) text.LoadString(kTabTexts[id]);
            TCITEM item{};
            // Only the text is marked for change, so the icon of each tab survives when its name
            // is emptied.
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<LPSTR>(text.GetString());
            m_tab.SetItem(i, &item);
        }
    };
    // Names beside the icons while they fit the row; else the icons alone,
    // the names in their tips.
    setTexts(TRUE);
    CRect row, last;
    m_tab.GetClientRect(&row);
    // The names are put back before measuring, because the row may have grown since they were
    // dropped. In a row 200 wide a last tab ending at 198 keeps the names; one ending at 199 loses
    // them.
    if (count > 0 && m_tab.GetItemRect(count - 1, &last) && last.right > row.right - 2) setTexts(FALSE);
}

void CTarvelPaneDlg::Layout() {
    if (!m_hWnd) return;
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty()) return;
    // The arrow is 40 pixels high and centred on the right edge, cut to the client area. In a
    // client 400 high it spans 180 to 220; in one only 30 high it spans 0 to 30.
    const int mid = (rc.top + rc.bottom) / 2;
    CRect arrow(rc.right - kArrowWidth, mid - 20 >= rc.top ? mid - 20 : rc.top, rc.right,
                mid + 20 <= rc.bottom ? mid + 20 : rc.bottom);
    if (m_arrow.GetSafeHwnd()) m_arrow.MoveWindow(&arrow);
    CRect work;
    // The clamps keep left from passing right when the pane is no wider than the arrow; the work
    // area then comes out empty, which hides both the tabs and the tree.
    work.right = std::max<int>(rc.right - kArrowWidth, rc.left);
    work.left = rc.left + 2 <= work.right ? rc.left + 2 : work.right;
    work.top = 5;
    work.bottom = rc.bottom;
    int tabHeight = 0;
    if (m_tab.GetSafeHwnd()) {
        if (m_tabsVisible) {
            if (!work.IsRectEmpty()) {
                // The tab control gets the whole work area, not just a strip. The tree is placed
                // above it in the window order further down and covers the part below the tabs.
                m_tab.MoveWindow(&work);
                m_tab.ShowWindow(SW_SHOWNA);
                FitTabTexts();
            } else {
                // No room (the pane collapsed to its arrow strip): a row
                // left at its former size would lie over the arrow.
                m_tab.ShowWindow(SW_HIDE);
            }
            CRect item;
            // Measured after the names are fitted; 30 stands in when there is no tab to measure. A
            // row 24 high puts the top of the tree at 5 + 24 + 5 = 34.
            tabHeight = m_tab.GetItemCount() > 0 && m_tab.GetItemRect(0, &item) ? item.Height() : 30;
        } else {
            m_tab.ShowWindow(SW_HIDE);
            m_tab.MoveWindow(0, 0, 0, 0);
        }
    }
    if (m_tree.GetSafeHwnd()) {
        CRect tree = work;
        tree.top += tabHeight + 5;
        if (tree.top > tree.bottom) tree.top = tree.bottom;
        m_tree.SetWindowPos(&CWnd::wndTop, tree.left, tree.top, tree.Width(), tree.Height(), SWP_NOACTIVATE);
        m_tree.ShowWindow(tree.IsRectEmpty() ? SW_HIDE : SW_SHOWNA);
    }
    // Moving the row or changing its names shifts the tabs, so the tip rectangles are taken again
    // at the end.
    RefreshTabTips();
}

void CTarvelPaneDlg::OnSize(UINT nType, int cx, int cy) {
    CXTResizeDialog::OnSize(nType, cx, cy);
    // A minimized or zero-sized pane keeps its last layout.
    if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    Layout();
}

void CTarvelPaneDlg::AllowFocus() {
    if (m_pManager) m_pManager->SetFocusAllowed(TRUE);
}

// Without a manager nothing restricts the focus, so the answer is yes.
BOOL CTarvelPaneDlg::IsFocusAllowed() const { return !m_pManager || m_pManager->IsFocusAllowed(); }

void CTarvelPaneDlg::OnSetFocus(CWnd* pOldWnd) {
    CXTResizeDialog::OnSetFocus(pOldWnd);
    // Focus passes to the tree only when an item is selected and the manager permits it; otherwise
    // it stays on the dialog.
    if (m_tree.GetSafeHwnd() && m_tree.GetSelectedItem() && IsFocusAllowed()) m_tree.SetFocus();
}

CTarvelPageEvent CTarvelPaneDlg::MakeEvent(NMHDR* header, LRESULT* result) {
    // The event borrows the header and the result pointer from the caller, so a page must not keep
    // it beyond the call.
    CTarvelPageEvent event;
    event.tree = &m_tree;
    event.owner = GetOwner();
    event.header = header;
    event.result = result;
    return event;
}

void CTarvelPaneDlg::ForwardTree(BOOL (CTarvelPanePage::*op)(CTarvelPageEvent&), NMHDR* header, LRESULT* pResult) {
    LRESULT result = 0;
    if (CTarvelPanePage* page = CurrentPositionPage()) {
        CTarvelPageEvent event = MakeEvent(header, &result);
        (page->*op)(event);
    }
    // Whatever the page stored in its result, the tree is answered with 0. A page can therefore
    // add or remove items while handling a notice, but cannot cancel an expansion or a selection
    // change this way.
    if (pResult) *pResult = 0;
}

void CTarvelPaneDlg::OnTreeSelChanged(NMHDR* h, LRESULT* r) { ForwardTree(&CTarvelPanePage::OnSelChanged, h, r); }
void CTarvelPaneDlg::OnTreeSelChanging(NMHDR* h, LRESULT* r) { ForwardTree(&CTarvelPanePage::OnSelChanging, h, r); }
void CTarvelPaneDlg::OnTreeItemExpanding(NMHDR* h, LRESULT* r) { ForwardTree(&CTarvelPanePage::OnItemExpanding, h, r); }
void CTarvelPaneDlg::OnTreeItemExpanded(NMHDR* h, LRESULT* r) { ForwardTree(&CTarvelPanePage::OnItemExpanded, h, r); }
void CTarvelPaneDlg::OnTreeClick(NMHDR* h, LRESULT* r) { ForwardTree(&CTarvelPanePage::OnClick, h, r); }
void CTarvelPaneDlg::OnTreeRClick(NMHDR* h, LRESULT* r) { ForwardTree(&CTarvelPanePage::OnRClick, h, r); }

LRESULT CTarvelPaneDlg::OnQuoteNotifyMsg(WPARAM wParam, LPARAM lParam) {
    if (!m_tab.GetSafeHwnd()) return 0;
    LRESULT result = 0;
    if (CTarvelPanePage* page = CurrentPositionPage()) {
        // There is no notification behind this message, so the header is null and EventItem
        // returns null for it. Unlike the tree notices, the page's result does go back to the
        // sender.
        CTarvelPageEvent event = MakeEvent(nullptr, &result);
        page->OnQuoteNotify(event, wParam, lParam);
    }
    return result;
}

LRESULT CTarvelPaneDlg::OnSessionNotifyMsg(WPARAM wParam, LPARAM lParam) {
    if (!m_tab.GetSafeHwnd()) return 0;
    LRESULT result = 0;
    if (CTarvelPanePage* page = CurrentPositionPage()) {
        CTarvelPageEvent event = MakeEvent(nullptr, &result);
        page->OnSessionNotify(event, wParam, lParam);
    }
    return result;
}

// 1 is NFR_ANSI: the child controls then send the ANSI forms of their notifications, which are the
// codes the message map is built with.
LRESULT CTarvelPaneDlg::OnNotifyFormat(WPARAM, LPARAM) { return 1; }

void CTarvelPaneDlg::OnTabSelChange(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    if (!m_tab.GetSafeHwnd() || !m_tab.IsWindowVisible()) return;
    const int position = GetCurrentPosition();
    const int id = PageAtPosition(position);
    if (id < 0) return;
    // This runs when the user changes the tab; selections made from code send no notice and update
    // m_currentPage themselves. The manager is told before the tree is refilled.
    m_currentPage = id;
    if (m_pManager) m_pManager->SetCurrentPageOfKind(id);
    ActivatePosition(position);
}

void CTarvelPaneDlg::OnArrowButton() {
    // The flag is flipped first, because the manager is given the new state along with the width
    // of the arrow strip.
    m_collapsed = !m_collapsed;
    m_arrow.SetDirection(m_collapsed ? CPaneArrowButton::kRight : CPaneArrowButton::kLeft);
    if (m_pManager && m_arrow.GetSafeHwnd()) {
        CRect rc;
        m_arrow.GetWindowRect(&rc);
        m_pManager->ResizeSidePane(rc.Width(), !m_collapsed);
    }
    if (m_arrow.GetSafeHwnd()) m_arrow.RedrawWindow();
}

BOOL CTarvelPaneDlg::PreTranslateMessage(MSG* pMsg) {
    // FALSE means the message was not consumed and is dispatched as usual. The tree passes its own
    // unhandled messages here as well.
    if (!m_pManager) return FALSE;
    if (CWnd* site = m_pManager->GetSite()) return site->PreTranslateMessage(pMsg);
    return CXTResizeDialog::PreTranslateMessage(pMsg);
}

// ---- pane --------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTarvelPane, CXTPDockingPane)

CTarvelPane::CTarvelPane() = default;

CTarvelPane::~CTarvelPane() {
    // The pane lets go of the window before it is destroyed. The dialog is destroyed in this body,
    // while the object is still whole, so that its OnDestroy can unregister the window and release
    // the pages.
    Attach(static_cast<HWND>(nullptr));
    if (m_dialog.GetSafeHwnd()) m_dialog.DestroyWindow();
}

void CTarvelPane::OnSizeParent(int width) {
    if (width <= 0) return;
    // Only the width changes; the docked height is read back and kept.
    CSize size = GetDockedSize();
    size.cx = width;
    SetDockedSize(size);
}
