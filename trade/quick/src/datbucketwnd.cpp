// The order basket window and its tab strip.
#include "trade/connection/menuhandlers.h"
#include "trade/quick/datbucketwnd.h"
#include "common/symbol/symbolinput.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradepageframe.h"
#include "trade/quick/buckethostdlg.h"

#include "common/frame/framemgrservices.h"
#include "trade/quick/basketservices.h"
#include "common/frame/framepages.h"
#include "common/menu/menuconfig.h"
#include "common/menu/tradeviewsets.h"
#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "dizi/dadizazoraveriv.h"
#include "kit/xtpbufferdc.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtppropexchange.h"
#include "kit/xtptheme.h"
#include "qvtradeview/tradeservice.h"
#include "qvlog/qvlog.h"
#include "qvlog/qvlogmgr.h"
#include "qvreport/qvreport.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/layout.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradebar.h"
#include "qvtradeview/viewbase.h"
#include "quote/vdapi.h"
#include "trade/connection/itradepage.h"
#include "trade/connection/tradepanes.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/views/tradegroupdoc.h"
#include "trade/views/tradeviewmsgs.h"
#include "trade/views/viewtabcontainer.h"
#include "trade/quick/viewtradem.h"
#include "win32/msgbox.h"

#include <algorithm>
#include <memory>

// ---- kinds ----------------------------------------------------------------------

namespace {

// The view group of a kind's entry; none when the entry has none.
CTradeViewGroup* GroupOf(CTradeViewSet* set) { return set && set->m_hasGroup ? &set->m_group : nullptr; }

enum : UINT {
    IDS_BUCKET_KEEP_ORDER = 37464,
    IDS_BUCKET_TOO_MANY_TABS = 38861,
    IDS_BUCKET_NAME_USED = 38862,
    IDS_BUCKET_LAST_TAB = 38863,
    IDS_BUCKET_ASK_DELETE = 38864,
    IDS_BUCKET_ADD_TITLE = 38867,
    IDS_BUCKET_ADD_PROMPT = 38868,
    IDS_BUCKET_RENAME_TITLE = 38869,
    IDS_BUCKET_RENAME_PROMPT = 38870,
    IDS_BUCKET_REORDER_REFUSED = 38873,
    IDS_BUCKET_KIND_FIRST = 38876,  // 38876-38879: the four kind buttons
    IDB_BUCKET_TOGGLE = 25144,
};

// One index runs through all the kind tables: entry i belongs to m_btnKind[i], to the control id
// IDC_BUCKET_KIND_STOCK + i and to the text IDS_BUCKET_KIND_FIRST + i. A change of order has to be
// made in all of them. Product bits of 5, for example, show the first two buttons: 5 & 1 and 5 &
// 14 are not zero, 5 & 32 and 5 & 16 are.
constexpr int kKindSets[4] = {BUCKET_SET_STOCK, BUCKET_SET_FUTOPT, BUCKET_SET_EMERGING, BUCKET_SET_OVERSEAS};
// The product bits that show each kind's button.
constexpr int kKindBits[4] = {1, 2 | 4 | 8, 32, 16};
constexpr int kKindButtonWidth = 60;
constexpr int kKindButtonHeight = 24;
constexpr int kToggleWidth = 16;

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// A null tab gives an empty key, so the tab of a store message can be passed on without a test.
CString KeyOf(const CBucketTab* tab) { return tab ? tab->GetKey() : CString(); }

// The item holds the store's tab as a bare pointer, put there by InsertTabPage. It is good only
// while the store keeps that tab.
CBucketTab* TabOfItem(const CXTPTabManagerItem* item) {
    return item ? reinterpret_cast<CBucketTab*>(item->GetData()) : nullptr;
}

// Looks only among the windows that already have an object of their own, so no temporary wrapper
// is made. A dead handle, or a window that is no CViewBase, gives null.
CViewBase* ViewOfWnd(HWND hWnd) {
    if (!hWnd || !::IsWindow(hWnd))
        return nullptr;
    return dynamic_cast<CViewBase*>(CWnd::FromHandlePermanent(hWnd));
}

CString ActiveTSID() {
    CDealMgr* mgr = DealMgr();
    return mgr ? mgr->GetActServiceTSID() : CString();
}

// A product counts when both the service and the account support it: 7 from the one and 49 from
// the other leave 1, the stock button alone. Without a deal manager no button is shown.
int ProductBits() {
    CDealMgr* mgr = DealMgr();
    if (!mgr)
        return 0;
    const CString tsid = mgr->GetActServiceTSID();
    return mgr->GetSupportTrade(tsid) & mgr->GetAccountSupportTrade(tsid);
}

// Only the return value is of use; the record is a scratch buffer for the call.
bool SymbolKnown(const CString& id) {
    if (id.IsEmpty())
        return false;
    char record[256] = {};
    return VDGetTradeSymbolInfo2(id, record) != FALSE;
}

// Whether the stock manager's pool gives the symbol a quote key (the key is
// released again at once).
bool HasPoolKey(const CString& id) {
    CStockMgr2* pool = StockMgr();
    if (!pool || id.IsEmpty() || !pool->AddPoolStockKey(id, 0))
        return false;
    // The key has to be looked up before DelPoolStockKey gives the entry back, so the answer is
    // kept in a variable.
    const bool found = pool->GetPoolStockKey(id) != nullptr;
    pool->DelPoolStockKey(id);
    return found;
}

// Prefers the stock id and falls back to the plain id. The symbol named in ValidateOrder's message
// is picked the other way round.
CString QuoteIdOf(const CString& stockId, const CString& id) { return stockId.IsEmpty() ? id : stockId; }

// A store event of this window as its own line of the process log, at the
// information level.
void WriteStoreEvent(const char* text) {
    // Stands in when the log manager has no process log to give. As a static it is made at the
    // first event and then kept.
    static CQVLog own("CDatBucketWnd");
    CQVLog* log = CQvLogMgr::GetLog();
    (log ? *log : own).WriteText(QVLOG_INFO, text);
}

// The program's button look for the kind and toggle buttons: the theme's
// faces at rest, pushed, under the mouse and checked, with no icon
// animation (a pressed button's picture stays put).
CXTButtonTheme* NewBasketButtonTheme() {
    // Makes a new theme at each call, and the callers ask once per button, so no two buttons share
    // one.
    auto* theme = new CXTButtonTheme;
    theme->m_crBack.SetCustomValue(DAdiZazoraVeriv::clrBack2);
    theme->m_crBackPushed.SetCustomValue(DAdiZazoraVeriv::clrBackPushed2);
    theme->m_crBackHot.SetCustomValue(DAdiZazoraVeriv::clrBackHilite2);
    theme->m_crBackChecked.SetCustomValue(DAdiZazoraVeriv::clrChecked2);
    theme->EnableIconAnimation(FALSE);
    return theme;
}

} // namespace

// Turns a view set's id into the type under which the store files its tabs. Stock is 0, and so is
// any id not listed.
int BucketTypeOfSet(int setId) {
    switch (setId) {
    case BUCKET_SET_FUTOPT: return 1;
    case BUCKET_SET_EMERGING: return 2;
    case BUCKET_SET_OVERSEAS: return 3;
    default: return 0;
    }
}

// The view kinds are the same numbers that OpenQueryView sends to the main frame; 13 stands for an
// id with no kind of its own.
int BucketViewKindOfSet(int setId) {
    switch (setId) {
    case BUCKET_SET_STOCK: return 0;
    case BUCKET_SET_FUTOPT: return 1;
    case BUCKET_SET_EMERGING: return 11;
    case BUCKET_SET_OVERSEAS: return 9;
    default: return 13;
    }
}

// Futures, options and their combinations share one basket kind. For an unknown deal the result is
// -1, on which OnTradeCtxCommand stays with the kind that is open.
int BucketSetOfDeal(int deal) {
    switch (deal) {
    case VT_DEAL_STOCK: return BUCKET_SET_STOCK;
    case VT_DEAL_FUTURE:
    case VT_DEAL_OPTION:
    case VT_DEAL_OPTION_COMBO:
    case VT_DEAL_FUTURE_COMBO: return BUCKET_SET_FUTOPT;
    case VT_DEAL_EMERGING: return BUCKET_SET_EMERGING;
    case VT_DEAL_OVERSEAS: return BUCKET_SET_OVERSEAS;
    default: return -1;
    }
}

// ---- the tab strip --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CBucketTabCtrl, CDatMainTab)

BEGIN_MESSAGE_MAP(CBucketTabCtrl, CDatMainTab)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CBucketTabCtrl::CBucketTabCtrl() = default;
CBucketTabCtrl::~CBucketTabCtrl() = default;

// Remembers the set it has handled, so repeated calls, one at each paint, don't widen the margin
// again. Returns TRUE only when the margin was changed here.
BOOL CBucketTabCtrl::ApplyMargin() {
    CXTPTabPaintManagerAppearanceSet* set = GetPaintManager() ? GetPaintManager()->GetAppearanceSet() : nullptr;
    if (!set || set == m_pCachedSet)
        return FALSE;
    // A new appearance set (a new paint manager, or a new set of it) gets
    // the button's room once; the items were laid out without it.
    m_pCachedSet = set;
    // The set is already remembered at this point, although nothing was added: ShowMenuButton adds
    // the width itself when the button is turned on later.
    if (!m_bMenuButton)
        return FALSE;
    set->m_rcHeaderMargin.left += kMenuButtonWidth;
    Reposition();
    return TRUE;
}

// ApplyMargin runs first, with the old state, so that a new set is known before the difference is
// applied. For a new set and a hidden button it adds nothing and the line below adds the width
// once. Without any set the width waits for the next ApplyMargin.
void CBucketTabCtrl::ShowMenuButton(BOOL bShow) {
    ApplyMargin();
    // Brought to TRUE or FALSE first, since the comparison with the member would take any other
    // non-zero value for a change.
    bShow = bShow ? TRUE : FALSE;
    if (bShow == m_bMenuButton)
        return;
    m_bMenuButton = bShow;
    if (m_pCachedSet)
        m_pCachedSet->m_rcHeaderMargin.left += bShow ? kMenuButtonWidth : -kMenuButtonWidth;
    Reposition();
    if (m_hWnd)
        Invalidate(FALSE);
}

// The rectangle spans the whole header height at the left end; it is empty when the button is
// hidden, and callers take that as no button.
CRect CBucketTabCtrl::GetMenuButtonRect() const {
    if (!m_bMenuButton || !GetPaintManager())
        return CRect(0, 0, 0, 0);
    return CRect(0, 0, kMenuButtonWidth, GetPaintManager()->GetHeaderHeight(const_cast<CBucketTabCtrl*>(this)));
}

// Finds the item under a point, or null. An empty client or items rectangle is left out of the
// test instead of ruling out every point. Disabled and hidden items don't count as hit.
CXTPTabManagerItem* CBucketTabCtrl::ItemAt(CPoint point) const {
    CRect client = GetControlRect();
    if (!client.IsRectEmpty() && !client.PtInRect(point))
        return nullptr;
    if (m_bMenuButton) {
        CRect button = GetMenuButtonRect();
        // The same box as the frame in DrawMenuButton: 3 pixels below the top and 1 above the
        // bottom.
        if (CRect(0, 3, kMenuButtonWidth, button.bottom - 1).PtInRect(point))
            return nullptr;
    }
    // Items scrolled partly out of view keep their full rectangles, so a point outside the items'
    // area must not reach the loop.
    const CRect area = GetItemsArea();
    if (!area.IsRectEmpty() && !area.PtInRect(point))
        return nullptr;
    for (int i = 0; i < GetItemCount(); ++i) {
        CXTPTabManagerItem* item = GetItem(i);
        if (item && item->IsEnabled() && item->IsVisible() && item->GetRect().PtInRect(point))
            return item;
    }
    return nullptr;
}

void CBucketTabCtrl::DrawMenuButton(CDC* pDC) {
    const CRect rc = GetMenuButtonRect();
    if (rc.IsRectEmpty())
        return;
    CXTPTabPaintManagerColorSet* colors = GetPaintManager()->GetColorSet();
    const COLORREF top = colors ? colors->m_clrButtonNormal.GetValue() : GetXtremeColor(COLOR_BTNFACE);
    const COLORREF bottom = colors ? colors->m_clrHeaderFace.GetValue() : GetXtremeColor(COLOR_3DSHADOW);
    for (int y = rc.top; y < rc.bottom; ++y) {
        // With a height of 21, h is 20: the first row has the top colour, row 10 the middle and
        // row 20 the bottom colour. A part going from 200 to 100 is 150 at row 10. The lower bound
        // of 1 avoids a division by zero for a single row.
        const int h = std::max<int>(1, rc.Height() - 1);
        auto mix = [&](int a, int b) { return a + (b - a) * (y - rc.top) / h; };
        pDC->FillSolidRect(rc.left, y, rc.Width(), 1,
                           RGB(mix(GetRValue(top), GetRValue(bottom)), mix(GetGValue(top), GetGValue(bottom)),
                               mix(GetBValue(top), GetBValue(bottom))));
    }
    CRect frame(rc.left, rc.top + 3, rc.right, rc.bottom - 1);
    const COLORREF border = colors ? colors->m_clrFrameBorder.GetValue() : GetXtremeColor(COLOR_3DDKSHADOW);
    pDC->Draw3dRect(frame, border, border);
    const int cx = 7, cy = frame.CenterPoint().y;
    // An arrow pointing down, centred in the frame's height, with its corners at x = 2, 6 and 10.
    POINT tri[3] = {{cx - 5, cy - 2}, {cx - 1, cy + 2}, {cx + 3, cy - 2}};
    const COLORREF ink = colors ? colors->m_clrTextSelected.GetValue() : GetXtremeColor(COLOR_BTNTEXT);
    CBrush brush(ink);
    CPen pen(PS_SOLID, 1, ink);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->Polygon(tri, 3);
    // The old pen and brush are put back before the local ones are destroyed, as GDI does not
    // delete a selected object.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CBucketTabCtrl::OnPaint() {
    // The paint manager may have a new appearance set since the last paint, so the margin is
    // settled before any rectangle is read.
    ApplyMargin();
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    CXTPBufferDC buffer(&dc, rc);
    // Draws straight to the window when no buffer could be made. A buffer is copied to the window
    // when it goes out of scope, after all the drawing below.
    CDC* pDC = buffer.IsBuffered() ? static_cast<CDC*>(&buffer) : static_cast<CDC*>(&dc);
    CXTPTabPaintManager* paint = GetPaintManager();
    const CRect area = GetItemsArea();
    // The kit's background and navigation buttons around the items...
    int saved = pDC->SaveDC();
    // The items' area is clipped out so that the kit's drawing stays out of it. The saved state
    // brings the clip back to the whole strip.
    if (!area.IsRectEmpty())
        pDC->ExcludeClipRect(area);
    paint->DrawTabControl(this, pDC, rc);
    pDC->RestoreDC(saved);
    // ...then the items from the last to the first, the selected one last
    // so that it lies on top of its neighbours, then the menu button.
    saved = pDC->SaveDC();
    if (!area.IsRectEmpty()) {
        pDC->IntersectClipRect(area);
        if (paint->m_bFillBackground)
            pDC->FillSolidRect(area, paint->GetColorSet()->m_clrHeaderFace.GetValue());
    }
    CXTPTabManagerItem* selected = GetSelectedItem();
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        CXTPTabManagerItem* item = GetItem(i);
        if (item && item != selected && item->IsVisible())
            paint->DrawTabItem(pDC, this, item);
    }
    if (selected && selected->IsVisible())
        paint->DrawTabItem(pDC, this, selected);
    pDC->RestoreDC(saved);
    // Drawn after the clip is restored, because the button lies in the margin, outside the items'
    // area.
    DrawMenuButton(pDC);
}

// Takes the focus only for a click on the tab that is already selected, and only if the strip is a
// tab stop.
void CBucketTabCtrl::FocusOnSelected(CXTPTabManagerItem* pItem) {
    if ((GetStyle() & WS_TABSTOP) && pItem && pItem == GetSelectedItem())
        SetFocus();
}

// Shows the item pressed, offers the click to OnBeforeItemClick, which can refuse it, and carries
// it out. A null item is ignored, so callers pass on the result of ItemAt as it is.
void CBucketTabCtrl::ClickItem(CXTPTabManagerItem* pItem) {
    if (!pItem)
        return;
    SetPressed(pItem);
    pItem->Redraw();
    if (OnBeforeItemClick(pItem))
        OnItemClick(pItem);
    // The click can rebuild the strip, so the item passed in may be gone by now. The pressed item
    // is asked for again, and only if the window still exists.
    if (m_hWnd && GetPressed()) {
        CXTPTabManagerItem* pressed = GetPressed();
        SetPressed(nullptr);
        pressed->Redraw();
    }
}

// Tries the parts in turn: the scroll buttons first, then the menu button, then the tab under the
// point.
void CBucketTabCtrl::OnLButtonDown(UINT, CPoint point) {
    CXTPTabManagerItem* item = ItemAt(point);
    FocusOnSelected(item);
    if (CXTPTabManagerNavigateButton* b = NavigateButtonAt(point)) {
        if (b->GetID() == xtpTabNavigateButtonLeft)
            ScrollItems(-1);
        else if (b->GetID() == xtpTabNavigateButtonRight)
            ScrollItems(1);
        return;
    }
    if (m_bMenuButton && GetMenuButtonRect().PtInRect(point)) {
        if (!m_pMenu)
            return;
        CMenu* popup = m_pMenu->GetSubMenu(0);
        if (!popup)
            return;
        // Without a target of its own the strip sends the menu's commands to its parent.
        CWnd* target = m_pTarget ? m_pTarget : GetParent();
        // Only a basket window can say whether its tabs may be reordered. For another target the
        // entry stays as it is.
        if (auto* basket = dynamic_cast<CDatBucketWnd*>(target))
            popup->EnableMenuItem(ID_BUCKET_REORDER_TABS, MF_BYCOMMAND | (basket->CanReorder() ? MF_ENABLED : MF_GRAYED));
        CPoint screen = point;
        ClientToScreen(&screen);
        const UINT chosen =
            CXTPCommandBars::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, target);
        // TPM_RETURNCMD makes the call return the command instead of posting it, so it is sent
        // here; 0 means that the menu was closed without a choice. The target is tested again
        // because the menu runs its own message loop, in which the window may go.
        if (chosen && target && target->GetSafeHwnd())
            target->SendMessage(WM_COMMAND, chosen, 0);
        return;
    }
    ClickItem(item);
}

// Selects the tab as a left click does, before the context menu opens on the release, because the
// commands of that menu work on the selected tab.
void CBucketTabCtrl::OnRButtonDown(UINT, CPoint point) {
    CXTPTabManagerItem* item = ItemAt(point);
    FocusOnSelected(item);
    ClickItem(item);
}

// A right click on the menu button opens nothing: the context menu that the
// release would bring up from the basket window stays shut there. Elsewhere
// (and for the keyboard's context key) the basket window shows its menu.
void CBucketTabCtrl::OnContextMenu(CWnd* pWnd, CPoint pos) {
    if (m_bMenuButton && (pos.x != -1 || pos.y != -1)) {
        CPoint client = pos;
        ScreenToClient(&client);
        if (GetMenuButtonRect().PtInRect(client))
            return;
    }
    CDatMainTab::OnContextMenu(pWnd, pos);
}

void CBucketTabCtrl::OnMouseMove(UINT, CPoint point) {
    CWnd* top = GetTopLevelParent();
    // No tab lights up while the strip's top window is neither the active nor the foreground
    // window.
    if (top && ::GetActiveWindow() != top->GetSafeHwnd() && ::GetForegroundWindow() != top->GetSafeHwnd()) {
        SetHighlighted(nullptr);
        return;
    }
    if (GetPaintManager() && GetPaintManager()->m_bHotTracking) {
        SetHighlighted(ItemAt(point));
        // A leave request is used up once WM_MOUSELEAVE has come. The flag keeps one request open
        // at a time, and OnMouseLeave clears it so that the next move asks again.
        if (!m_bTracked) {
            TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&tme);
            m_bTracked = TRUE;
        }
    }
}

void CBucketTabCtrl::OnMouseLeave() {
    m_bTracked = FALSE;
    SetHighlighted(nullptr);
}

// ---- the basket window: creation ------------------------------------------------

IMPLEMENT_DYNCREATE(CDatBucketWnd, CWnd)

CDatBucketWnd::CDatBucketWnd() { m_menu.LoadMenu(IDR_BUCKET_MENU); }

// Repeats part of the clean-up of OnDestroy for an object whose window was not created or failed
// halfway. After a normal OnDestroy the trade bar pointer is null and that call does nothing.
CDatBucketWnd::~CDatBucketWnd() {
    DestroyTradeBar();
    m_cache.Clear();
}

// Starts with an empty rectangle; the host gives the window its size later.
BOOL CDatBucketWnd::Create(CWnd* pParent, UINT nID, DWORD dwStyle) {
    return Create(pParent, nID, dwStyle, CRect(0, 0, 0, 0));
}

// The class has no background brush; the window fills its own background in Paint.
BOOL CDatBucketWnd::Create(CWnd* pParent, UINT nID, DWORD dwStyle, const RECT& rect) {
    return CWnd::Create(AfxRegisterWndClass(0), "", dwStyle, rect, pParent, nID);
}

// Runs after the base class has handled WM_CREATE. Returning -1 makes the creation of the window
// fail. The controls start with empty rectangles, and RecalcLayout places them later.
int CDatBucketWnd::OnCreate(LPCREATESTRUCT) {
    m_nProductBits = ProductBits();
    for (int i = 0; i < 4; ++i) {
        if (!m_btnKind[i].Create(Text(IDS_BUCKET_KIND_FIRST + i),
                                 WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER,
                                 CRect(0, 0, 0, 0), this, IDC_BUCKET_KIND_STOCK + i))
            return -1;
        m_btnKind[i].SetXButtonStyle(0x1010);
        m_btnKind[i].SetTheme(NewBasketButtonTheme());
        const BOOL shown = (m_nProductBits & kKindBits[i]) != 0;
        // The enabled state also marks a kind as offered: RecalcLayout gives room to enabled
        // buttons only. A hidden but enabled button would leave a gap in the row.
        m_btnKind[i].EnableWindow(shown);
        m_btnKind[i].ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
    if (!m_btnToggle.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER, CRect(0, 0, 0, 0),
                           this, IDC_BUCKET_TOGGLE_BAR))
        return -1;
    m_btnToggle.SetXButtonStyle(0x1000);
    m_btnToggle.SetTheme(NewBasketButtonTheme());
    {
        CBitmap bitmap;
        if (bitmap.LoadBitmap(IDB_BUCKET_TOGGLE))
            m_btnToggle.SetBitmap(CSize(16, 16), static_cast<HBITMAP>(bitmap.GetSafeHandle()), RGB(192, 192, 192));
        // Puts the 16-pixel picture in the middle of the 24-pixel button, 4 pixels from the top.
        m_btnToggle.SetTextAndImagePos(CPoint(0, (kKindButtonHeight - 16) / 2), CPoint(0, 0), FALSE);
    }
    if (!m_tab.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                      IDC_BUCKET_TAB))
        return -1;
    m_tab.SetPopupMenu(&m_menu);
    m_tab.SetCommandTarget(this);
    auto* paint = new CXTPTabPaintManager;
    paint->SetAppearance(static_cast<XTPTabAppearanceStyle>(3));
    paint->SetLayout(static_cast<XTPTabLayoutStyle>(0));
    paint->SetColor(static_cast<XTPTabColorStyle>(32));
    if (CXTPTabPaintManagerColorSet* colors = paint->GetColorSet()) {
        // The tabs' faces at rest, pushed, under the mouse and selected.
        colors->m_clrButtonNormal.SetCustomValue(DAdiZazoraVeriv::clrBack2);
        colors->m_clrButtonPressed.SetCustomValue(DAdiZazoraVeriv::clrBackPushed2);
        colors->m_clrButtonHighlighted.SetCustomValue(DAdiZazoraVeriv::clrBackHilite2);
        colors->m_clrButtonSelected.SetCustomValue(DAdiZazoraVeriv::clrChecked2);
    }
    paint->SetPosition(xtpTabPositionTop);
    paint->m_bHotTracking = TRUE;
    paint->DisableLunaColors(FALSE);
    m_tab.SetPaintManager(paint);
    // Has to follow SetPaintManager: the button's room is added to the appearance set of the paint
    // manager in use.
    m_tab.ShowMenuButton(TRUE);
    // OnDestroy takes the window off this list again with the same handle.
    if (CStockMgr* relay = g_pStockMgr)
        relay->AddNotifyWnd(m_hWnd);
    return 0;
}

// The state is saved first because it reads the selected tab from the strip, which ClearPages then
// empties.
void CDatBucketWnd::OnDestroy() {
    SaveState();
    ClearPages();
    DestroyTradeBar();
    m_cache.Clear();
    if (CStockMgr* relay = g_pStockMgr)
        relay->RemoveNotifyWnd(m_hWnd);
}

// Can be called at any time, also twice: the pointer is cleared, and a bar whose window is already
// gone is just deleted.
void CDatBucketWnd::DestroyTradeBar() {
    if (!m_pTradeBar)
        return;
    if (m_pTradeBar->m_hWnd)
        m_pTradeBar->DestroyWindow();
    delete m_pTradeBar;
    m_pTradeBar = nullptr;
}

// ---- kinds and pages --------------------------------------------------------------

CTradeViewSet* CDatBucketWnd::FindSet(int setId) const {
    CMenuConfig* config = GetMenuConfig();
    if (!config)
        return nullptr;
    CTradeViewSetTable& sets = config->GetTradeViewSets();
    // The table is read at the first request for a set, from the XML of the service active at that
    // moment. Without a menu configuration there are no sets, and callers have to expect null.
    if (!sets.IsLoaded())
        sets.LoadOnce(CLayoutBuilder::GetTradeViewSetXML(ActiveTSID()));
    return sets.FindSet(setId);
}

// Builds the window's content for a kind: the old pages go, then come the trade bar, the tabs, the
// layout and the selection. It is also called with the kind already open, to build everything anew
// after a login, a reload or a reorder. A kind without an entry is noted, but the pages are left
// alone.
void CDatBucketWnd::SwitchKind(int setId) {
    CTradeViewSet* set = FindSet(setId);
    m_nKind = setId;
    if (!set)
        return;
    ClearPages();
    if (set->m_tradeBar && !m_bCompact) {
        const int type = set->m_tradeBarType;
        // Types 4 and 5 cross over to the deals 5 and 4, type 3 becomes 1, and any other type
        // falls back to 0.
        const int deal = type == 3 ? 1 : type == 4 ? 5 : type == 5 ? 4 : 0;
        try {
            // A bar with a live window is kept and only switched to the new deal. An object
            // without a window can't be reused, so it is removed before a new one is made.
            if (m_pTradeBar && m_pTradeBar->m_hWnd) {
                m_pTradeBar->ChangeTrade(deal, 0);
            } else {
                DestroyTradeBar();
                m_pTradeBar = new CTradeBar;
                // The kind's entry names the bar's layout and market.
                m_pTradeBar->SetHostMode(5);
                // A setup that reports failure is still accepted when it has left a window;
                // otherwise the bar is taken down again.
                if (CTradeUtility::SetupTradeBar(ActiveTSID(), m_pTradeBar, this, 5, FALSE, set->m_tradeBarLayout,
                                                 type) ||
                    m_pTradeBar->m_hWnd)
                    m_pTradeBar->ChangeTrade(deal, 1);
                else
                    DestroyTradeBar();
            }
        } catch (...) {
        }
        // Tested anew, since a failed setup or an exception may have left no bar. The basket then
        // works without one.
        if (m_pTradeBar && m_pTradeBar->m_hWnd) {
            // Its 加入下單匣 puts the order entered into the selected tab.
            m_pTradeBar->EnableBasketRequests(TRUE);
            // Enabled and visible go together, because RecalcLayout reads the enabled state to
            // decide whether the bar gets room. The user's choice in m_bBarShown thus survives a
            // change of kind.
            m_pTradeBar->EnableWindow(m_bBarShown);
            m_pTradeBar->ShowWindow(m_bBarShown ? SW_SHOW : SW_HIDE);
        }
    } else {
        DestroyTradeBar();
    }
    const int select = RebuildTabs(set);
    CRect rc;
    GetClientRect(&rc);
    // The strip gets its final place before a page is selected, so the page's window is laid out
    // in the right area.
    RecalcLayout(rc.Width(), rc.Height());
    // RebuildTabs returns -1 when the kind has no group or there is no store, and 0 can mean an
    // empty strip, hence both bounds.
    if (select >= 0 && select < m_tab.GetItemCount()) {
        m_tab.SetCurSel(select);
        OnActivatePage();
    }
    PressKindButton();
}

void CDatBucketWnd::PressKindButton() {
    for (int i = 0; i < 4; ++i)
        if (m_btnKind[i].m_hWnd)
            m_btnKind[i].SetChecked(kKindSets[i] == m_nKind);
}

// Empties the strip. Open requests are cancelled first, as the views that wait for them are about
// to go. The views are destroyed through the items' handles, so this has to come before the items
// are deleted. The key map points to those items and is cleared with them.
void CDatBucketWnd::ClearPages() {
    if (CDealMgr* mgr = DealMgr())
        mgr->CancelRequest();
    for (int i = 0; i < m_tab.GetItemCount(); ++i)
        DestroyPageView(m_tab.GetItem(i));
    m_tab.DeleteAllItems();
    m_keys.clear();
}

// Fills the strip from the store and returns the index to select, or -1 without a view group or
// store. It removes items but not their views, so the views must already be gone; SwitchKind calls
// ClearPages first.
int CDatBucketWnd::RebuildTabs(CTradeViewSet* pSet) {
    m_tab.DeleteAllItems();
    m_keys.clear();
    CTradeViewGroup* pGroup = GroupOf(pSet);
    if (!pGroup)
        return -1;
    CTradeViewGroup& group = *pGroup;
    // The slots are filled in the order that GetViewTarget's table counts on: order, track, query,
    // pre-order, match and basket view.
    m_targets[0] = {group.m_orderView.x, group.m_orderView.y};
    m_targets[1] = {group.m_trackView.x, group.m_trackView.y};
    m_targets[2] = {group.m_queryView.x, group.m_queryView.y};
    m_targets[3] = {group.m_preOrderView.x, group.m_preOrderView.y};
    m_targets[4] = {group.m_matchView.x, group.m_matchView.y};
    m_targets[5] = {group.m_orderBucket.x, group.m_orderBucket.y};
    CBucketOrderMgr* store = GetBucketOrderMgr();
    if (!store)
        return -1;
    const int type = BucketTypeOfSet(m_nKind);
    std::vector<CBucketTab*> tabs;
    store->GetTabs(m_strInst, type, tabs);
    // A kind with no tabs yet gets three, named after the view's description with 1 to 3 behind
    // it. They sit at positions 0 to 2, and the first is selected.
    if (tabs.empty()) {
        const CString description = group.GetViewDescription(0);
        for (int n = 1; n <= 3; ++n) {
            CString name;
            name.Format("%s%d", description.GetString(), n);
            // The store gets this window's handle as sender, so its own message about the new tab
            // is ignored in OnSyncData and the page is inserted here.
            if (CBucketTab* tab = store->AddTab(m_hWnd, m_strInst, type, n - 1, name))
                InsertTabPage(tab, n - 1);
        }
        return 0;
    }
    int select = 0;
    for (size_t i = 0; i < tabs.size(); ++i) {
        InsertTabPage(tabs[i], static_cast<int>(i));
        // SaveState records the active tab in the store, and this reads it back. Without a marked
        // tab the first one is selected.
        if (tabs[i]->GetActiveTab() == 1)
            select = static_cast<int>(i);
    }
    return select;
}

// Ties three things together: the strip's item, the store's tab in the item's data, and the key
// map that lets FindPage get from a store message to the item. If the view can't be created, the
// page stays without a window and OnActivatePage tries again.
void CDatBucketWnd::InsertTabPage(CBucketTab* pTab, int position) {
    CTradeViewGroup* group = GroupOf(FindSet(m_nKind));
    if (!group || !pTab)
        return;
    const int index = m_tab.InsertView(position, pTab->GetName(), nullptr, -1);
    CXTPTabManagerItem* item = m_tab.GetItem(index);
    if (!item)
        return;
    item->SetData(reinterpret_cast<DWORD_PTR>(pTab));
    m_keys[std::string(pTab->GetKey().GetString())] = item;
    if (CViewBase* view = CreateView(index, group->GetViewXml(0), pTab->GetKey()))
        FillView(view, pTab);
}

// Makes the view that a kind's XML describes and attaches it to the item at the given position.
// The item must exist already. Returns null for an empty or unreadable definition and for any step
// that fails; the tab then just has no window.
CViewBase* CDatBucketWnd::CreateView(int position, const CString& definition, const CString& key) {
    if (definition.IsEmpty())
        return nullptr;
    try {
        CXTPPropExchangeXMLNode px(TRUE, nullptr, "View-0");
        if (!px.LoadFromString(definition))
            return nullptr;
        px.SetCompactMode(TRUE);
        CRuntimeClass* cls = nullptr;
        // The class named in the XML must be a CViewBase, since everything below works through
        // that type.
        if (!px.ExchangeRuntimeClass("Class", cls, RUNTIME_CLASS(CViewBase)) || !cls ||
            !cls->IsDerivedFrom(RUNTIME_CLASS(CViewBase))) {
            CString name;
            // The name is read again as plain text only to put it into the log.
            PX_String(&px, "Class", name, "");
            CQvLogMgr::WriteLog("CDatBucketWnd", "UNKNOWN_VIEW_CLASS", name);
            return nullptr;
        }
        DWORD footer = 0, viewData = 0;
        CString description;
        int icon = -1, noTitle = 0;
        // The third value is what an entry gets when the XML leaves it out: no icon is -1, and a
        // missing NoTitle keeps the indicator on.
        PX_DWord(&px, "Footer", footer, 0);
        PX_String(&px, "Description", description, "");
        PX_Int(&px, "IconIndex", icon, -1);
        PX_Int(&px, "NoTitle", noTitle, 0);
        PX_DWord(&px, "ViewData", viewData, 0);
        CObject* object = cls->CreateObject();
        auto* view = dynamic_cast<CViewBase*>(object);
        if (!view) {
            delete object;
            return nullptr;
        }
        // Owner, footer and indicator are set before the window is created, so they are in place
        // while the view handles its creation.
        view->SetOwner(this);
        view->SetFooterID(footer);
        view->EnableIndicator(noTitle != 1);
        CCreateContext context;
        context.m_pNewViewClass = cls;
        // Created without WS_VISIBLE; the strip shows the page's window when its tab is selected.
        if (!view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), &m_tab, kTradeViewFirstId + position,
                          &context))
            return nullptr;  // a view whose window failed deletes itself
        view->SetViewData(viewData);
        view->SetDatViewFace(this);
        if (!m_tab.SetViewWindow(position, view->m_hWnd)) {
            // A window that belongs to no page would be left over, so it is destroyed, and the
            // view object goes with it.
            view->DestroyWindow();
            return nullptr;
        }
        if (auto* container = dynamic_cast<CViewTabContainer*>(view))
            container->SetNoFrameActivation(TRUE);
        // The configuration of the trade library's active service (the one
        // the report library holds when that service has none).
        const CString tsid = ActiveTSID();
        IActReportConfig* config = tsid.IsEmpty() ? nullptr : GetTradeSvcConfig(tsid);
        // The active service's own configuration comes first, the report library's is the
        // fallback.
        view->SetActiveConfigFace(config ? config : QVGetReportConfigUtil());
        view->SetTradeServiceInterface(QVGetTradeServiceUtil());
        // The grid knows its tab before it reads its settings: the tab, not
        // the settings, holds its orders.
        if (auto* grid = dynamic_cast<CViewTradeM*>(view))
            grid->SetBucketTabKey(key);
        px.SetLoading(TRUE);
        // The settings are loaded last, when the window, the configuration, the service and the
        // tab's key are all in place for the view to use.
        view->DoPropExchange(&px);
        return view;
    } catch (...) {
        return nullptr;
    }
}

// Shows the tab's orders in its grid. The rows are cleared first, so filling a grid twice doesn't
// double them. A view of another class has no rows to fill and is left alone.
void CDatBucketWnd::FillView(CViewBase* pView, CBucketTab* pTab) {
    auto* grid = dynamic_cast<CViewTradeM*>(pView);
    if (!grid || !pTab)
        return;
    grid->ClearRows();
    grid->AddOrders(pTab->GetOrders());
}

// Takes the handle out of the item before the window is destroyed, so the strip doesn't hold on to
// a dead window. The item itself stays; RemovePage or DeleteAllItems removes it.
void CDatBucketWnd::DestroyPageView(CXTPTabManagerItem* pItem) {
    if (!pItem)
        return;
    HWND hWnd = pItem->GetHandle();
    pItem->SetHandle(nullptr);
    if (hWnd && ::IsWindow(hWnd))
        ::DestroyWindow(hWnd);
}

// Drops the map entry before the item, because the key is read through the item's tab. The tab
// must therefore still exist in the store at this point.
void CDatBucketWnd::RemovePage(CXTPTabManagerItem* pItem) {
    if (!pItem)
        return;
    m_keys.erase(std::string(KeyOf(TabOfItem(pItem)).GetString()));
    m_tab.DeleteItem(pItem->GetIndex());
}

CBucketTab* CDatBucketWnd::GetPageTab(int index) const { return TabOfItem(m_tab.GetItem(index)); }

// Gives null for a key with no page, which is how a message about an unknown tab comes to nothing.
CXTPTabManagerItem* CDatBucketWnd::FindPage(const CString& key) const {
    const auto it = m_keys.find(std::string(key.GetString()));
    return it == m_keys.end() ? nullptr : it->second;
}

// Brings up the page of the selected tab. A page whose view could not be made earlier gets another
// try here. The result is 1 in all cases, also when there is nothing to show.
LRESULT CDatBucketWnd::OnActivatePage() {
    const int sel = m_tab.GetCurSel();
    CXTPTabManagerItem* item = m_tab.GetItem(sel);
    if (!item)
        return 1;
    HWND hWnd = item->GetHandle();
    if (!hWnd) {
        CTradeViewGroup* group = GroupOf(FindSet(m_nKind));
        CBucketTab* tab = TabOfItem(item);
        if (!group || !tab)
            return 1;
        CViewBase* view = CreateView(sel, group->GetViewXml(0), tab->GetKey());
        if (!view)
            return 1;
        FillView(view, tab);
        hWnd = view->m_hWnd;
    }
    // Selected again, so that the strip places and shows the page's window.
    m_tab.SetSelectedItem(nullptr);
    m_tab.SetCurSel(sel);
    if (CViewBase* view = ViewOfWnd(hWnd)) {
        // The view is told to refresh at every activation, not just the first, so it has to cope
        // with repeated WM_INITIALUPDATE messages.
        view->SendMessage(WM_INITIALUPDATE, 0, 0);
        view->Invalidate(TRUE);
        view->UpdateWindow();
    }
    return 1;
}

// The strip is painted at once, so the new selection shows before the page has loaded.
void CDatBucketWnd::OnPageChanged() {
    m_tab.UpdateWindow();
    MSG msg;
    // Left clicks already waiting for the strip are thrown away, so they don't switch pages again
    // once this change is done.
    while (::PeekMessage(&msg, m_tab.m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
    }
    // Requests made for the page just left are cancelled before the new page starts its own.
    if (CDealMgr* mgr = DealMgr())
        mgr->CancelRequest();
    OnActivatePage();
}

// Must run while the old kind and its strip are still in place, since it stores the current index
// under the current kind. The callers that change the kind therefore save first and switch
// afterwards. Before the first kind (-1) there is nothing to save.
void CDatBucketWnd::SaveState() {
    CBucketOrderMgr* store = GetBucketOrderMgr();
    if (!store || m_nKind < 0)
        return;
    store->SetActiveTab(m_strInst, BucketTypeOfSet(m_nKind), m_tab.GetCurSel());
    store->Save();
}

// ---- layout and painting ----------------------------------------------------------

void CDatBucketWnd::RecalcLayout(int cx, int cy) {
    // With a width of 400, a trade bar 100 high and three kinds offered, the buttons stand at x =
    // 0, 60 and 120 in the row at y = 100. The toggle button starts at 384 in the same row, and
    // the strip begins at y = 124.
    if (!m_hWnd)
        return;
    int top = 0;
    // A bar switched off with the toggle button is disabled but still has its window, so the
    // enabled state tells whether it takes up room. Its height is its own; only the width follows
    // the window.
    if (!m_bCompact && m_pTradeBar && m_pTradeBar->m_hWnd && m_pTradeBar->IsWindowEnabled()) {
        CRect bar;
        m_pTradeBar->GetWindowRect(&bar);
        m_pTradeBar->MoveWindow(0, 0, cx, bar.Height());
        top = bar.Height();
    }
    int x = 0;
    for (CXTButton& button : m_btnKind) {
        if (!button.m_hWnd)
            continue;
        if (m_bCompact) {
            button.MoveWindow(0, 0, 0, 0);
            button.ShowWindow(SW_HIDE);
        } else if (button.IsWindowEnabled()) {
            button.MoveWindow(x, top, kKindButtonWidth, kKindButtonHeight);
            x += kKindButtonWidth;
        }
    }
    if (m_btnToggle.m_hWnd) {
        const CRect toggle(cx - kToggleWidth, top, cx, top + kKindButtonHeight);
        // The toggle needs a free button's width after the last kind: with three kinds x is 180,
        // so it shows when its left edge is at 240 or more. At a width of 400 that edge is 384, at
        // 250 it is 234 and the button is hidden. It also goes when there is no bar to toggle.
        const BOOL hidden = m_bCompact || toggle.left < x + kKindButtonWidth || !m_pTradeBar;
        m_btnToggle.MoveWindow(toggle);
        m_btnToggle.ShowWindow(hidden ? SW_HIDE : SW_SHOW);
    }
    const int stripTop = m_bCompact ? top : top + kKindButtonHeight;
    // The height is kept from going below 0 when the window is lower than the bar and the buttons.
    if (m_tab.m_hWnd)
        m_tab.MoveWindow(0, stripTop, cx, std::max(0, cy - stripTop));
    Invalidate();
    UpdateWindow();
}

// Fills the area below the visible trade bar. This is the window's whole background, as
// WM_ERASEBKGND paints nothing.
void CDatBucketWnd::Paint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (m_pTradeBar && m_pTradeBar->m_hWnd && m_pTradeBar->IsWindowVisible()) {
        CRect bar;
        m_pTradeBar->GetWindowRect(&bar);
        ScreenToClient(&bar);
        rc.top = bar.bottom;
    }
    if (!rc.IsRectEmpty())
        dc.FillSolidRect(&rc, GetXtremeColor(COLOR_WINDOW));
}

// Shows or hides the trade bar and changes the parent's height by the same amount, so the strip
// keeps its size on the screen.
void CDatBucketWnd::ToggleTradeBar() {
    if (!m_pTradeBar || !m_pTradeBar->m_hWnd)
        return;
    m_bBarShown = !m_bBarShown;
    m_pTradeBar->EnableWindow(m_bBarShown);
    m_pTradeBar->ShowWindow(m_bBarShown ? SW_SHOW : SW_HIDE);
    CRect rc;
    GetClientRect(&rc);
    RecalcLayout(rc.Width(), rc.Height());
    CRect bar;
    m_pTradeBar->GetWindowRect(&bar);
    CWnd* parent = GetParent();
    if (!parent || !parent->m_hWnd)
        return;
    // The parent keeps its bottom edge: it grows upwards by the bar, or
    // shrinks from the top.
    CRect frame;
    parent->GetWindowRect(&frame);
    // SetWindowPos takes a child's position relative to its parent, but a top-level window's in
    // screen coordinates. Only the first has to be converted.
    if (CWnd* owner = parent->GetParent(); owner && (parent->GetStyle() & WS_CHILD))
        owner->ScreenToClient(&frame);
    // With a bar 100 high and a frame from 300 to 700, showing the bar gives dy = -100: top 200,
    // height 500, bottom still 700. Hiding it adds the 100 to the top again and takes them off the
    // height.
    const int dy = m_bBarShown ? -bar.Height() : bar.Height();
    parent->SetWindowPos(nullptr, frame.left, frame.top + dy, frame.Width(), frame.Height() - dy,
                         SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

// ---- login state ------------------------------------------------------------------

void CDatBucketWnd::EnableDeal(LPCTSTR lpszTSID, BOOL bLoggedIn) {
    // Pages whose view has no window are skipped. ViewOfWnd also filters out anything that is not
    // a CViewBase.
    for (int i = 0; i < m_tab.GetItemCount(); ++i)
        if (CViewBase* view = ViewOfWnd(m_tab.GetViewWindow(i)))
            view->EnableDeal(lpszTSID, bLoggedIn);
    if (m_pTradeBar && m_pTradeBar->m_hWnd)
        if (CDealHelper* deal = m_pTradeBar->GetActiveTradeDlgDealHelper())
            deal->EnableDeal(lpszTSID, bLoggedIn, 0);
    // The products offered depend on the service and account, so the buttons are worked out again
    // at a login. At a logout the cached data is dropped.
    if (bLoggedIn)
        UpdateKindButtons();
    else
        m_cache.Clear();
}

// Works out which kinds are offered now and moves away from one that no longer is.
void CDatBucketWnd::UpdateKindButtons() {
    m_nProductBits = ProductBits();
    // In current, -1 means that the open kind is none of the four, -2 that it has lost its button,
    // and 0 or more is the index of its button.
    int current = -1, first = -1;
    for (int i = 0; i < 4; ++i) {
        const BOOL shown = (m_nProductBits & kKindBits[i]) != 0;
        if (m_btnKind[i].m_hWnd) {
            m_btnKind[i].EnableWindow(shown);
            m_btnKind[i].ShowWindow(shown && !m_bCompact ? SW_SHOW : SW_HIDE);
        }
        if (shown && first < 0)
            first = i;
        if (kKindSets[i] == m_nKind)
            current = shown ? i : -2;
    }
    CRect rc;
    GetClientRect(&rc);
    // Runs after the loop because the layout goes by the buttons' enabled state.
    RecalcLayout(rc.Width(), rc.Height());
    // Acts as if the first offered button had been clicked, so the old kind's state is saved
    // before the switch. With product bits 1 and the futures kind open, current becomes -2 and
    // first 0, which leads to the stock kind. If no kind is offered, the open one stays.
    if (current == -2 && first >= 0)
        SendMessage(WM_COMMAND, IDC_BUCKET_KIND_STOCK + first, 0);
}

// A click on the kind already open would only rebuild the same pages, so it is ignored.
void CDatBucketWnd::OnKindButton(int setId) {
    if (setId == m_nKind)
        return;
    SaveState();
    SwitchKind(setId);
}

// ---- store changes -------------------------------------------------------------------

LRESULT CDatBucketWnd::OnSyncData(const BucketSyncData* pData) {
    // The store read its tabs anew: the pages of the old ones go, whatever
    // host this window has (the trade folder's is not told of the login).
    if (pData && pData->code == BUCKET_TABS_RELOADED) {
        // SwitchKind returns before it clears anything when the kind has no entry. In that case
        // the pages have to be cleared here, as their items point to tabs the store has replaced.
        if (m_nKind >= 0 && FindSet(m_nKind))
            SwitchKind(m_nKind);
        else
            ClearPages();
        return 1;
    }
    // Messages set off by this window's own calls are skipped, because its commands change the
    // strip themselves. Messages for another instance or another kind concern tabs that are not
    // shown. The reload above is handled before this test, whoever sent it.
    if (!pData || pData->sender == m_hWnd || pData->inst != m_strInst || m_nKind < 0 ||
        pData->type != BucketTypeOfSet(m_nKind))
        return 1;
    switch (pData->code) {
    case BUCKET_TAB_ADDED:
        if (GroupOf(FindSet(m_nKind)) && pData->tab) {
            WriteStoreEvent("CDatBucketWnd::OnSyncData add new tab");
            InsertTabPage(pData->tab, pData->position);
        }
        break;
    case BUCKET_TAB_RENAMED:
        if (CXTPTabManagerItem* item = FindPage(KeyOf(pData->tab)))
            item->SetCaption(pData->tab->GetName());
        break;
    case BUCKET_TAB_DELETED:
        // The store has to send this while the tab still exists: both the look-up and RemovePage
        // read the key from it.
        if (CXTPTabManagerItem* item = FindPage(KeyOf(pData->tab))) {
            DestroyPageView(item);
            RemovePage(item);
        }
        break;
    case BUCKET_TABS_REORDERED: {
        CBucketOrderMgr* store = GetBucketOrderMgr();
        if (!store)
            break;
        std::vector<CBucketTab*> tabs;
        store->GetTabs(m_strInst, pData->type, tabs);
        // The strip as it was before the first move.
        std::vector<std::pair<CBucketTab*, HWND>> before;
        CBucketTab* selected = TabOfItem(m_tab.GetSelectedItem());
        // Caption, data and handle are about to be overwritten item by item, so each tab is first
        // paired with its window here.
        for (int i = 0; i < m_tab.GetItemCount(); ++i)
            before.emplace_back(TabOfItem(m_tab.GetItem(i)), m_tab.GetItem(i)->GetHandle());
        std::vector<std::pair<CBucketTab*, HWND>> after;
        // Puts the pairs into the store's order. With A, B, C on the strip and C, A, B in the
        // store, the first item takes over C's name, tab and window.
        for (CBucketTab* tab : tabs)
            for (const auto& entry : before)
                if (entry.first == tab)
                    after.push_back(entry);
        // A different count means that the strip and the store don't list the same tabs. Nothing
        // has been changed yet, and the strip is left as it is.
        if (after.size() != before.size())
            break;
        for (int i = 0; i < static_cast<int>(after.size()); ++i) {
            CXTPTabManagerItem* item = m_tab.GetItem(i);
            item->SetCaption(after[static_cast<size_t>(i)].first->GetName());
            item->SetData(reinterpret_cast<DWORD_PTR>(after[static_cast<size_t>(i)].first));
            item->SetHandle(after[static_cast<size_t>(i)].second);
            // The keys stay the same and only their items change, so overwriting the entries
            // leaves no old one behind.
            m_keys[std::string(after[static_cast<size_t>(i)].first->GetKey().GetString())] = item;
        }
        // The selection follows the tab, not the place: in the example above, a selected A is
        // found again at index 1.
        for (int i = 0; i < m_tab.GetItemCount(); ++i)
            if (TabOfItem(m_tab.GetItem(i)) == selected) {
                m_tab.SetSelectedItem(m_tab.GetItem(i));
                break;
            }
        m_tab.Reposition();
        m_tab.Invalidate(FALSE);
        break;
    }
    case BUCKET_ORDER_ADDED:
    case BUCKET_ORDER_UPDATED:
    case BUCKET_ORDER_REMOVED:
        // A page without a window needs no message: it reads its orders from the tab when its view
        // is made. The view receives the store's data as it came, under code -23.
        if (CXTPTabManagerItem* item = FindPage(KeyOf(pData->tab)))
            if (HWND view = item->GetHandle(); view && ::IsWindow(view))
                ::SendMessage(view, WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-23), reinterpret_cast<LPARAM>(pData));
        break;
    default: break;
    }
    return 1;
}

// ---- orders handed to the basket -----------------------------------------------------

BOOL CDatBucketWnd::ValidateOrder(COrder* pOrder) {
    // Returns TRUE when the order may go into the basket: either it passes the check, or the user
    // chooses to keep it all the same. A null order and an unknown deal type are refused without a
    // question.
    if (!pOrder)
        return FALSE;
    // Set on every order that comes here, whatever the check gives.
    pOrder->OrderFlags = 16;
    // Stays the answer when the symbol can't be found, so the question to the user then gives that
    // as the reason and the order's own check isn't run.
    int result = VT_CHECK_NO_SYMBOL;
    CString symbol;
    const CString first = QuoteIdOf(pOrder->StockID, pOrder->ID);
    const CString second = QuoteIdOf(pOrder->Leg2StockID, pOrder->Leg2ID);
    switch (pOrder->DealType) {
    case VT_DEAL_STOCK:
    case VT_DEAL_OVERSEAS:
    case VT_DEAL_EMERGING:
        symbol = pOrder->ID.IsEmpty() ? pOrder->StockID : pOrder->ID;
        // For these deals the symbol table is asked as well when the pool has no key. Futures and
        // options go by the pool alone.
        if (HasPoolKey(first) || SymbolKnown(first))
            result = pOrder->IsValid();
        break;
    case VT_DEAL_OPTION_COMBO:
        // Both legs must be known; one missing leg is treated like a missing symbol.
        if (HasPoolKey(first) && HasPoolKey(second))
            result = pOrder->IsValid();
        break;
    case VT_DEAL_FUTURE:
    case VT_DEAL_OPTION:
        if (HasPoolKey(first))
            result = pOrder->IsValid();
        break;
    case VT_DEAL_FUTURE_COMBO: {
        // The combined contract of the two legs is checked when the pool
        // knows it; the order is taken whatever the check says.
        CString combined;
        if (COrderUtil::MakeFutureMProdID(first, second, combined) && HasPoolKey(combined))
            pOrder->IsValid();
        return TRUE;
    }
    default: return FALSE;
    }
    if (result == VT_CHECK_OK)
        return TRUE;
    // The trade library's text of the check, naming the symbol of a stock order.
    const CString words = COrderUtil::OrderCheckErrorString(result, symbol);
    CString text;
    text.Format("%s\n\n%s", words.GetString(), Text(IDS_BUCKET_KEEP_ORDER).GetString());
    // Yes keeps the order in spite of the failed check. Closing the box in any other way refuses
    // it.
    return ShowMessageStr(this, text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Three codes are handled here: -18 frees an order, -2 brings one order and -14 an array of them.
// All others go on to the main frame, and the result is 0 when there is none.
LRESULT CDatBucketWnd::OnTradeCtxCommand(WPARAM wParam, LPARAM lParam) {
    const int code = static_cast<int>(wParam);
    if (code == -18) {
        delete reinterpret_cast<COrder*>(lParam);
        return 1;
    }
    if (code != -2 && code != -14) {
        IFrameMgrServices* mgr = GetFrameMgrServices();
        CWnd* main = mgr ? mgr->GetMainFrameWnd(0) : nullptr;
        return main && main->m_hWnd ? main->SendMessage(WM_VT_TRADE_CONTEXT, wParam, lParam) : 0;
    }
    std::vector<COrder*> orders;
    if (code == -2) {
        if (lParam)
            orders.push_back(reinterpret_cast<COrder*>(lParam));
    } else if (auto* list = reinterpret_cast<COrderArray*>(lParam)) {
        // Empty places in the array are left out, so the code below can use each pointer without a
        // test.
        for (INT_PTR i = 0; i < list->GetSize(); ++i)
            if (list->GetAt(i))
                orders.push_back(list->GetAt(i));
    }
    if (orders.empty())
        return 1;
    // The first order decides the kind for the whole batch, since all of them go into one tab.
    const int set = BucketSetOfDeal(orders.front()->DealType);
    if (set >= 0 && set != m_nKind) {
        // Saved before the switch, while the strip still belongs to the old kind.
        SaveState();
        SwitchKind(set);
    }
    // All orders are checked before the first is stored, so one refusal keeps the whole batch out
    // and the tab isn't left with half of it.
    for (COrder* order : orders)
        if (!ValidateOrder(order))
            return 1;
    // Read after the possible switch, which replaces the strip's items.
    CXTPTabManagerItem* item = m_tab.GetSelectedItem();
    CBucketTab* tab = TabOfItem(item);
    CBucketOrderMgr* store = GetBucketOrderMgr();
    if (!tab || !store)
        return 1;
    HWND page = item->GetHandle();
    if (page && dynamic_cast<CViewTradeM*>(ViewOfWnd(page))) {
        // The grid keeps each order in the tab itself (the tab gives it its
        // key) as it adds its row.
        ::SendMessage(page, WM_VT_TRADE_CONTEXT, wParam, lParam);
        return 1;
    }
    for (COrder* order : orders) {
        CString key;
        // Without a grid nobody else would store the orders, so it is done here, with this window
        // as sender. A page of another class is still told about them below.
        store->AddOrder(m_hWnd, tab->GetKey(), order, 1, key);
    }
    if (page && ::IsWindow(page))
        ::SendMessage(page, WM_VT_TRADE_CONTEXT, wParam, lParam);
    return 1;
}

// ---- the tab commands ---------------------------------------------------------------

BOOL CDatBucketWnd::AskTabName(UINT nTitle, UINT nPrompt, const CString& initial, CString& name) {
    // The dialog refuses an empty or overlong name by itself; the file name check is turned on in
    // addition. The name passed in is written only after OK.
    CBucketNameDlg dlg(this, Text(nTitle), Text(nPrompt));
    dlg.SetInitialText(initial);
    dlg.SetFileNameCheck(TRUE);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    name = dlg.GetName();
    return TRUE;
}

void CDatBucketWnd::AddTab() {
    // The limit is tested before the name is asked for, so the user doesn't type one in vain.
    if (m_tab.GetItemCount() >= kMaxPages) {
        CString text;
        text.Format(Text(IDS_BUCKET_TOO_MANY_TABS), kMaxPages);
        ShowMessageStr(this, text, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString name;
    if (AskTabName(IDS_BUCKET_ADD_TITLE, IDS_BUCKET_ADD_PROMPT, CString(), name))
        AddNamedTab(name);
}

// Adds a tab at the end and opens it. A name counts as taken only within the same kind and
// instance.
BOOL CDatBucketWnd::AddNamedTab(const CString& name) {
    CBucketOrderMgr* store = GetBucketOrderMgr();
    if (!store)
        return FALSE;
    const int type = BucketTypeOfSet(m_nKind);
    if (store->IsTabNameUsed(name, type, m_strInst)) {
        ShowMessageId(this, IDS_BUCKET_NAME_USED, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    const int position = m_tab.GetItemCount();
    // The store comes first because the page needs the finished tab and its key. Should the store
    // refuse, the strip is unchanged.
    CBucketTab* tab = store->AddTab(m_hWnd, m_strInst, type, position, name);
    if (!tab)
        return FALSE;
    InsertTabPage(tab, position);
    m_tab.SetCurSel(position);
    OnActivatePage();
    return TRUE;
}

// One tab has to remain, because orders handed to the basket go into the selected tab.
void CDatBucketWnd::DeleteTab() {
    if (m_tab.GetItemCount() == 1) {
        ShowMessageId(this, IDS_BUCKET_LAST_TAB, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (ShowMessageId(this, IDS_BUCKET_ASK_DELETE, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    CXTPTabManagerItem* item = m_tab.GetSelectedItem();
    CBucketOrderMgr* store = GetBucketOrderMgr();
    CBucketTab* tab = TabOfItem(item);
    if (!item || !store || !tab)
        return;
    // Noted now, because the item is gone by the time the next tab is chosen.
    const int index = item->GetIndex();
    // The view goes first, then the page, then the store's tab. Both the view's grid and
    // RemovePage may still use the tab, so the store must delete it last.
    DestroyPageView(item);
    RemovePage(item);
    store->DeleteTab(m_hWnd, tab->GetKey());
    if (m_tab.GetItemCount() > 0) {
        // The tab that moves into the gap is opened, or the new last one. With three tabs,
        // deleting index 0 opens the new 0, and deleting index 2 opens min(2, 1) = 1.
        m_tab.SetCurSel(std::min(index, m_tab.GetItemCount() - 1));
        OnActivatePage();
    }
}

// The dialog starts with the present name. Without a selected tab it isn't opened.
void CDatBucketWnd::RenameTab() {
    CXTPTabManagerItem* item = m_tab.GetSelectedItem();
    CString name;
    if (item && AskTabName(IDS_BUCKET_RENAME_TITLE, IDS_BUCKET_RENAME_PROMPT, item->GetCaption(), name))
        RenameSelectedTab(name);
}

BOOL CDatBucketWnd::RenameSelectedTab(const CString& name) {
    CXTPTabManagerItem* item = m_tab.GetSelectedItem();
    CBucketTab* tab = TabOfItem(item);
    CBucketOrderMgr* store = GetBucketOrderMgr();
    if (!item || !tab || !store)
        return FALSE;
    // The tab's own current name counts as used.
    if (store->IsTabNameUsed(name, BucketTypeOfSet(m_nKind), m_strInst)) {
        ShowMessageId(this, IDS_BUCKET_NAME_USED, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    // The caption is set by hand because the store's message about the rename carries this window
    // as sender and is ignored here.
    item->SetCaption(name);
    store->RenameTab(m_hWnd, tab->GetKey(), name);
    // A longer or shorter name changes the tab's width, so the items are laid out again.
    m_tab.Reposition();
    m_tab.Invalidate(FALSE);
    return TRUE;
}

void CDatBucketWnd::ReorderTabs() {
    CBucketOrderMgr* store = GetBucketOrderMgr();
    if (!store || !CanReorder())
        return;
    const int type = BucketTypeOfSet(m_nKind);
    std::vector<CBucketTab*> tabs;
    store->GetTabs(m_strInst, type, tabs);
    if (tabs.empty())
        return;
    // The dialog works on this copy of the order and changes it only on OK; the store is not
    // touched until ReorderTabs below.
    CBucketTabOrderDlg dlg(tabs, this);
    if (dlg.DoModal() != IDOK)
        return;
    const int selected = m_tab.GetCurSel();
    if (!store->ReorderTabs(m_hWnd, m_strInst, type, tabs)) {
        // The kind's tabs changed while the dialog was open: nothing moved.
        ShowMessageId(this, IDS_BUCKET_REORDER_REFUSED, MB_OK | MB_ICONWARNING);
        return;
    }
    // The store's message is ignored by its sender, so the strip is rebuilt from the store to take
    // on the new order.
    SwitchKind(m_nKind);
    if (selected >= 0 && selected < m_tab.GetItemCount()) {
        m_tab.SetCurSel(selected);
        OnActivatePage();
    }
}

// Shows the same popup as the strip's menu button, at a point in screen coordinates. The chosen
// command comes back as the result and is sent on, so it runs through OnCommand like any other; 0
// means no choice.
void CDatBucketWnd::ShowTabMenu(CPoint screen) {
    CMenu* popup = m_menu.GetSafeHmenu() ? m_menu.GetSubMenu(0) : nullptr;
    if (!popup)
        return;
    popup->EnableMenuItem(ID_BUCKET_REORDER_TABS, MF_BYCOMMAND | (CanReorder() ? MF_ENABLED : MF_GRAYED));
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    if (chosen)
        SendMessage(WM_COMMAND, chosen, 0);
}

// ---- messages --------------------------------------------------------------------------

BOOL CDatBucketWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    switch (id) {
    case IDC_BUCKET_KIND_STOCK:
    case IDC_BUCKET_KIND_FUTOPT:
    case IDC_BUCKET_KIND_EMERGING:
    // The four ids have to follow one another in the order of kKindSets, as their distance from
    // the first is the index.
    case IDC_BUCKET_KIND_OVERSEAS: OnKindButton(kKindSets[id - IDC_BUCKET_KIND_STOCK]); return TRUE;
    case IDC_BUCKET_TOGGLE_BAR: ToggleTradeBar(); return TRUE;
    case ID_BUCKET_LAYOUT: {
        CRect rc;
        GetWindowRect(&rc);
        // A window that has no size yet is not laid out; the next WM_SIZE posts the command again.
        if (rc.Width() && rc.Height())
            RecalcLayout(rc.Width(), rc.Height());
        return TRUE;
    }
    case ID_BUCKET_ADD_TAB: AddTab(); return TRUE;
    case ID_BUCKET_DELETE_TAB: DeleteTab(); return TRUE;
    case ID_BUCKET_RENAME_TAB: RenameTab(); return TRUE;
    case ID_BUCKET_REORDER_TABS:
        // Asked again here because the command can also come by other ways than the menu, whose
        // entry is greyed.
        if (CanReorder())
            ReorderTabs();
        return TRUE;
    default: break;
    }
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT CDatBucketWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The base class comes first, so that OnCreate adds its controls to a window the library
        // has accepted.
        if (CWnd::WindowProc(message, wParam, lParam) == -1)
            return -1;
        return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    // Cleans up before the base class sees the message. The child windows still exist then, so the
    // selected tab can be read.
    case WM_DESTROY: OnDestroy(); break;
    case WM_SIZE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        // Posted, not sent, so the layout runs after the size change has been dealt with
        // completely.
        PostMessage(WM_COMMAND, ID_BUCKET_LAYOUT, 0);
        return r;
    }
    // Says that the background is done, so nothing is erased before Paint fills it, which would
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_CONTEXTMENU: {
        CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // The position (-1, -1) means the menu was asked for with the keyboard. It then opens at
        // the top left corner of the client area.
        if (pt.x == -1 && pt.y == -1) {
            pt = CPoint(0, 0);
            ClientToScreen(&pt);
        }
        ShowTabMenu(pt);
        return 0;
    }
    case WM_NOTIFY: {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        // Other controls send notifications too, so both the sender and the code are tested.
        if (nm && nm->idFrom == IDC_BUCKET_TAB && nm->code == static_cast<UINT>(TCN_SELCHANGE)) {
            OnPageChanged();
            return 0;
        }
        break;
    }
    case WM_DATVIEW_ACTIVATETAB: return OnActivatePage();
    case WM_VT_TRADE_CONTEXT: return OnTradeCtxCommand(wParam, lParam);
    // The store's data comes in wParam, unlike the order messages, which carry theirs in lParam.
    case WM_BUCKET_SYNC: return OnSyncData(reinterpret_cast<const BucketSyncData*>(wParam));
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- host interface ----------------------------------------------------------------------

std::pair<int, int> CDatBucketWnd::GetViewTarget(std::pair<int, int>& out, int nType) {
    // By type: QueryView, MatchView, OrderBucket, OrderView, TrackView, PreOrderView.
    static constexpr int kSlot[6] = {2, 4, 5, 0, 1, 3};
    // Type 0 takes slot 2, where RebuildTabs put the query view, and type 3 takes slot 0, the
    // order view. A type outside 0 to 5 gives (-1, -1).
    out = nType >= 0 && nType < 6 ? m_targets[kSlot[nType]] : std::pair<int, int>(-1, -1);
    return out;
}

HWND CDatBucketWnd::GetActiveViewWnd() {
    CXTPTabManagerItem* item = m_tab.GetSelectedItem();
    return item ? item->GetHandle() : nullptr;
}

void CDatBucketWnd::GetViewCaption(CString& out, int nIndex) {
    CXTPTabManagerItem* item = m_tab.GetItem(nIndex);
    out = item ? item->GetCaption() : CString();
}

CViewBase* CDatBucketWnd::GetView(int nIndex) { return ViewOfWnd(m_tab.GetViewWindow(nIndex)); }

// Asks the main frame to open its query view for a deal. TRUE says only that the message was
// posted, not that the view has opened.
BOOL CDatBucketWnd::OpenQueryView(int nDeal) {
    IFrameMgrServices* mgr = GetFrameMgrServices();
    CWnd* main = mgr ? mgr->GetMainFrameWnd(0) : nullptr;
    auto* trade = dynamic_cast<ITradePageFrame*>(main);
    if (!trade || !main->m_hWnd)
        return FALSE;
    int tab = 0;
    if (auto* page = dynamic_cast<ITradePage*>(trade->GetTradeView())) {
        std::pair<int, int> target;
        page->GetViewTarget(target, 0);
        // A page without a query view may give a negative number; the first tab is used then.
        tab = std::max(0, target.second);
    }
    int kind = 13;
    switch (nDeal) {
    case VT_DEAL_STOCK: kind = 0; break;
    case VT_DEAL_FUTURE:
    case VT_DEAL_OPTION:
    case VT_DEAL_OPTION_COMBO:
    case VT_DEAL_FUTURE_COMBO: kind = 1; break;
    case VT_DEAL_OVERSEAS: kind = 9; break;
    case VT_DEAL_EMERGING: kind = 11; break;
    default: break;
    }
    // The tab goes into the high word and the kind into the low one: tab 2 and an overseas deal
    // (9) make 2 * 65536 + 9 = 131081.
    return main->PostMessage(WM_MAINFRAME_TRADEJUMP, (static_cast<WPARAM>(tab) << 16) + static_cast<WPARAM>(kind), 0);
}

// Prefers the frame that holds this window. In the floating dialog there may be none, and the
// program's first main frame takes the message.
BOOL CDatBucketWnd::PostToMainFrame(WPARAM wParam, LPARAM lParam) {
    CWnd* frame = GetMainFrameOfWnd(this);
    if (!frame) {
        IFrameMgrServices* mgr = GetFrameMgrServices();
        frame = mgr ? mgr->GetMainFrameWnd(0) : nullptr;
    }
    return frame && frame->m_hWnd ? frame->PostMessage(WM_MAINFRAME_TRADEJUMP, wParam, lParam) : FALSE;
}

BOOL CDatBucketWnd::IsScreenFourActive() {
    auto* main = dynamic_cast<IFramePages*>(GetMainFrameOfWnd(this));
    // A window without such a frame counts as being on the active screen, so callers aren't held
    // back there.
    return !main || main->GetCurrentScreen() == 4;
}

// The basket takes over the array with all its orders and frees both, so the caller must not use
// them afterwards. A null array is accepted.
void CDatBucketWnd::SetPendingOrders(COrderPtrArray* pOrders) {
    // The basket keeps no orders for later views.
    for (INT_PTR i = 0; pOrders && i < pOrders->GetSize(); ++i)
        delete pOrders->GetAt(i);
    delete pOrders;
}

void CDatBucketWnd::GetUserDataDir(CString& out) { out = GetQvcPathMgr().GetUserDataDir(); }

CFrameWnd* CDatBucketWnd::GetMainFrame(CWnd* pWnd) { return dynamic_cast<CFrameWnd*>(GetMainFrameOfWnd(pWnd)); }

CFrameMgr* CDatBucketWnd::GetFrameMgr() {
    IFrameMgrServices* frames = GetFrameMgrServices();
    return frames ? frames->GetFrameMgrObject() : nullptr;
}

// A store given with SetStore comes before the shared one. The result can be null when there are
// no basket services, so the callers test it.
CBucketOrderMgr* CDatBucketWnd::GetBucketOrderMgr() {
    if (m_pStore)
        return m_pStore;
    IBasketServices* mgr = GetBasketServices();
    return mgr ? mgr->GetBucketOrderMgr() : nullptr;
}

CTradePaneContext* CDatBucketWnd::GetTradePaneContext(CWnd* pWnd) { return ::GetTradePaneContext(pWnd, ""); }

CString CDatBucketWnd::GetMainFrameTradeTSID(CWnd* pWnd) { return ::GetMainFrameTradeTSID(pWnd); }

void CDatBucketWnd::GetOrderSourceName(CString& out, LPCTSTR lpszTSID, WORD wType, char cCode) {
    // The text the named service's own configuration lists; empty otherwise.
    out.Empty();
    // Whatever a failed look-up has put into the text is removed again, so the caller gets either
    // a listed name or nothing.
    if (CTradeSvcConfig* config = GetTradeSvcConfig(lpszTSID ? lpszTSID : ""))
        if (!config->GetSourceName(wType, cCode, out))
            out.Empty();
}

BOOL CDatBucketWnd::ResolveSymbolEntry(CWnd* pEdit, CWnd* pOwner, LPCTSTR lpszText, CString& strID, CString& strDisplay) {
    // The symbol entry: the table, the quote service's search, else the search dialog.
    return ResolveSymbolInEdit(pEdit, pOwner ? pOwner : this, lpszText ? lpszText : "", strID, strDisplay);
}

void CDatBucketWnd::RunMenuHandler(DWORD_PTR value, LPCTSTR lpszParam, LPCTSTR lpszClass) {
    RunTradeViewMenuHandler(value, lpszParam, lpszClass);
}

CString CDatBucketWnd::BuildWebLoginRequest(CString& strHeader, LPCTSTR lpszText) {
    // Emptied first, so that without a manager the header and the result are both empty.
    strHeader.Empty();
    CMgrVT2* mgr = GetMgrVT2();
    return mgr ? mgr->BuildWebLoginRequest(strHeader, lpszText ? lpszText : "") : CString();
}

// The order passes to the basket, which shows no groups and just frees it. The caller must not use
// it afterwards.
void CDatBucketWnd::ShowOrderInGroup(int, int, int, COrder* pOrder) { delete pOrder; }
