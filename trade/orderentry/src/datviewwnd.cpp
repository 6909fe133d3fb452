// The trade view set window: one set's group of trade views under tabs,
// with the set's order-entry bar, and the host interface of its views.
#include "trade/orderentry/datviewwnd.h"
#include "common/symbol/symbolinput.h"
#include "trade/connection/tradepageframe.h"

#include "common/frame/framemgrservices.h"
#include "trade/quick/basketservices.h"
#include "common/frame/framepages.h"
#include "common/menu/menuconfig.h"
#include "common/menu/tradeviewsets.h"
#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/menu/tradeconfigkeys.h"
#include "common/stock/stockmgr.h"
#include "dizi/dadizazoraveriv.h"
#include "kit/xtpbufferdc.h"
#include "kit/xtppropexchange.h"
#include "kit/xtptheme.h"
#include "qvtradeview/tradeservice.h"
#include "qvlog/qvlogmgr.h"
#include "qvreport/qvreport.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/layout.h"
#include "qvtrade/tradebar.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/menuhandlers.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/orderentry/datview.h"
#include "trade/views/tradegroupdoc.h"
#include "trade/connection/tradepanes.h"
#include "trade/views/viewtabcontainer.h"
#include "trade/quick/qtbucket.h"
#include "trade/strategy/strategydeal.h"
#include "trade/strategy/strategyservices.h"
#include "trade/strategy/strategytrack.h"
#include "trade/views/tradekinds.h"
#include "qvtrade/orderutil.h"

#include <cstring>
#include <memory>

// Hosts one set of trade views as tabs below an optional order-entry bar, and answers the calls
// those views make to their host. LoadTradeViewSet closes the previous views, adjusts the bar and
// stores the set's view XML and target tabs. CreateSetView later turns each XML text into a view,
// either during the load or when its tab is first activated. Tab selection ends in OnActivateTab,
// and WindowProc passes session, context and strategy messages to their handlers. A tab's index is
// also the index of its XML in m_viewXml and of its saved section, so tabs and XML must be
// refilled together.
IMPLEMENT_DYNCREATE(CDatViewWnd, CWnd)

namespace {

constexpr UINT kSessionNotify = 0x46E;
// The only wParam of kSessionNotify that is acted on; lParam then points to a raw record laid out
// as OnSessionNotify reads it.
constexpr WPARAM kNotifyServiceStatus = 8;

// FromHandlePermanent finds only windows that already have an MFC object in this thread, and the
// cast turns windows of other classes into null. Callers can therefore pass a null or dead handle
// and need to test just the result.
CViewBase* ViewOfWnd(HWND hWnd) {
    if (!hWnd || !::IsWindow(hWnd))
        return nullptr;
    return dynamic_cast<CViewBase*>(CWnd::FromHandlePermanent(hWnd));
}

CString ActiveTSID() {
    CDealMgr* mgr = DealMgr();
    return mgr ? mgr->GetActServiceTSID() : CString();
}

// Dealing in a set's views follows trading service 0 of the trade
// connection manager; without that manager, the deal manager's state of the
// service.
bool ServiceConnected(LPCTSTR tsid) {
    // When this manager exists its answer is final: tsid is not looked at and the deal manager is
    // not asked.
    if (CMgrVT2* vt = GetMgrVT2())
        return vt->TradeConnState(0) != 0;
    CDealMgr* mgr = DealMgr();
    const int state = mgr ? mgr->TradeConnState(tsid) : 0;
    // States 2 and 3 count as connected. A missing deal manager gives state 0, which means not
    // connected.
    return state == 2 || state == 3;
}

} // namespace

CDatViewWnd::CDatViewWnd() = default;

CDatViewWnd::~CDatViewWnd() {
    // After a normal WM_DESTROY the bar is already gone and its pointer null, so this call then
    // does nothing. It matters for an object whose window was never created or destroyed.
    DestroyTradeBar();
    m_cache.Clear();
}

BOOL CDatViewWnd::Create(CWnd* pParent, UINT nID) {
    // The window starts with an empty rectangle; its children get their places from WM_SIZE or
    // from the layout at the end of LoadTradeViewSet.
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                        pParent, nID);
}

// A result of -1 is returned from WM_CREATE and makes the creation of the whole window fail.
int CDatViewWnd::OnCreateWnd() {
    if (!m_tab.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                      kDatViewTabId))
        return -1;
    // Not deleted here, because SetPaintManager hands the object to the tab control, which
    // releases it.
    auto* paint = new CXTPTabPaintManager;
    paint->SetAppearance(static_cast<XTPTabAppearanceStyle>(3));
    paint->SetLayout(static_cast<XTPTabLayoutStyle>(0));
    paint->SetColor(static_cast<XTPTabColorStyle>(32));
    if (CXTPTabPaintManagerColorSet* colors = paint->GetColorSet()) {
        colors->m_clrButtonNormal = DAdiZazoraVeriv::clrBack2;
        colors->m_clrButtonPressed = DAdiZazoraVeriv::clrBackPushed2;
        colors->m_clrButtonHighlighted = DAdiZazoraVeriv::clrBackHilite2;
        colors->m_clrButtonSelected = DAdiZazoraVeriv::clrChecked2;
    }
    paint->SetPosition(xtpTabPositionTop);
    paint->DisableLunaColors(FALSE);
    m_tab.SetPaintManager(paint);
    // Registered by handle, so WM_DESTROY has to remove it while m_hWnd is still valid.
    if (g_pStockMgr)
        g_pStockMgr->AddNotifyWnd(m_hWnd);
    return 0;
}

void CDatViewWnd::DestroyTradeBar() {
    if (!m_pTradeBar)
        return;
    // The window goes before the object, so that the bar's own message handlers still run on a
    // complete object.
    if (m_pTradeBar->m_hWnd)
        m_pTradeBar->DestroyWindow();
    delete m_pTradeBar;
    m_pTradeBar = nullptr;
}

// The bar keeps its height and takes the full width; the tabs get the rest. With cx 800, cy 600
// and a bar 40 high, the tabs go to (0, 40) with size 800 by 560. With cy 30 the tab height would
// be -10 and is held at 0.
void CDatViewWnd::LayoutChildren(int cx, int cy) {
    int barHeight = 0;
    // A disabled bar is not moved and gets no room, so the tabs then start at the top.
    if (m_pTradeBar && m_pTradeBar->m_hWnd && m_pTradeBar->IsWindowEnabled()) {
        CRect bar;
        m_pTradeBar->GetWindowRect(&bar);
        barHeight = bar.Height();
        m_pTradeBar->MoveWindow(0, 0, cx, barHeight);
    }
    if (m_tab.m_hWnd && m_tab.IsWindowEnabled())
        m_tab.MoveWindow(0, barHeight, cx, cy - barHeight > 0 ? cy - barHeight : 0);
}

// ---- loading ------------------------------------------------------------------

void CDatViewWnd::ExchangeViewSettings(BOOL bLoading) {
    // Saves (FALSE) or restores (TRUE) the settings of the existing views under the group matching
    // m_nGroupKind. A kind out of range has no group in the store, so nothing is exchanged.
    if (m_nGroupKind >= kTradeGroupNone || !m_tab.m_hWnd)
        return;
    CTradePaneContext* store = ::GetTradePaneContext(this, "");
    if (!store)
        return;
    // Finding the group means reading ids, so the store is put in loading mode even for a save.
    // The wanted direction is set afterwards on the group and on each view's section.
    store->SetLoading(TRUE);
    CXTPPropExchangeEnumeratorPtr groups(store->GetEnumerator(szTcGroupDoc));
    POSITION pos = groups->GetPosition(0, TRUE);
    while (pos) {
        std::unique_ptr<CXTPPropExchange> group(groups->GetNext(pos));
        DWORD id = 0;
        PX_DWord(group.get(), szTcID, id, 0);
        // Groups are matched by id, not by position. If none matches, the loop runs out and
        // nothing is saved or restored.
        if (id != static_cast<DWORD>(kTradeGroupFirstId + m_nGroupKind))
            continue;
        // Tabs whose view has not been created are skipped, so their stored settings stay as they
        // are.
        for (int i = 0; i < m_tab.GetItemCount(); ++i) {
            CViewBase* view = ViewOfWnd(m_tab.GetViewWindow(i));
            if (!view)
                continue;
            group->SetLoading(bLoading);
            // On a restore, a view without a stored section keeps the settings it got from its
            // XML.
            if (bLoading && !group->IsSectionExists(CTradeGroupDoc::ViewElementName(i)))
                continue;
            CXTPPropExchangeSection section(group->GetSection(CTradeGroupDoc::ViewElementName(i)));
            section->SetLoading(bLoading);
            // An exception from one view is swallowed here, so that the remaining views still get
            // their exchange.
            try {
                view->DoPropExchange(&section);
            } catch (...) {
            }
        }
        return;
    }
}

// The order matters: the pending deal request is cancelled first, settings are saved while the
// views still exist, the windows are destroyed, and the tab items go last because the window
// handles are read from them.
void CDatViewWnd::CloseViews() {
    if (CDealMgr* mgr = DealMgr())
        mgr->CancelRequest();
    if (!m_tab.m_hWnd)
        return;
    ExchangeViewSettings(FALSE);
    for (int i = 0; i < m_tab.GetItemCount(); ++i)
        if (HWND view = m_tab.GetViewWindow(i); view && ::IsWindow(view))
            ::DestroyWindow(view);
    m_tab.DeleteAllItems();
}

void CDatViewWnd::LoadTradeViewSet(int nSetId) {
    CMenuConfig* config = GetMenuConfig();
    if (!config)
        return;
    CTradeViewSetTable& sets = config->GetTradeViewSets();
    // The table is filled on first use, from the layout XML of the service active at that moment;
    // later loads reuse it.
    if (!sets.IsLoaded())
        sets.LoadOnce(CLayoutBuilder::GetTradeViewSetXML(ActiveTSID()));
    m_nSetId = nSetId;
    CTradeViewSet* set = sets.FindSet(nSetId);
    if (!set)
        return;
    // Must come before m_nGroupKind and the tabs change, because closing saves the old views under
    // the old group kind and their old tab indexes.
    CloseViews();
    // Three cases: a set without a bar drops the present one, a set with a bar keeps one that
    // already exists, and otherwise a new bar is built. A new bar for which setup neither succeeds
    // nor leaves a window is dropped again.
    if (!set->m_tradeBar) {
        DestroyTradeBar();
    } else if (!m_pTradeBar) {
        m_pTradeBar = new CTradeBar;
        if (CTradeUtility::SetupTradeBar(ActiveTSID(), m_pTradeBar, this, 3, TRUE, set->m_tradeBarLayout,
                                         set->m_tradeBarType) ||
            m_pTradeBar->m_hWnd) {
            // Its 加入下單匣 goes to the set's basket tab (0x537 -2 below).
            m_pTradeBar->EnableBasketRequests(TRUE);
            m_pTradeBar->ShowWindow(SW_SHOW);
            m_pTradeBar->UpdateWindow();
        } else {
            DestroyTradeBar();
        }
    }
    const CTradeViewGroup& group = set->m_group;
    // Kept as an offset from kTradeGroupFirstId; ExchangeViewSettings and RouteToTargetView add
    // the base again to get the group id.
    m_nGroupKind = group.m_id - kTradeGroupFirstId;
    // Each target is a pair of group id and tab index. Negative values mean that the set names no
    // such view.
    m_targets[CTradeGroupDoc::OrderView] = {group.m_orderView.x, group.m_orderView.y};
    m_targets[CTradeGroupDoc::TrackView] = {group.m_trackView.x, group.m_trackView.y};
    m_targets[CTradeGroupDoc::QueryView] = {group.m_queryView.x, group.m_queryView.y};
    m_targets[CTradeGroupDoc::PreOrderView] = {group.m_preOrderView.x, group.m_preOrderView.y};
    m_targets[CTradeGroupDoc::MatchView] = {group.m_matchView.x, group.m_matchView.y};
    m_targets[CTradeGroupDoc::OrderBucket] = {group.m_orderBucket.x, group.m_orderBucket.y};
    m_bPreCreate = group.m_preCreate;
    m_viewXml.RemoveAll();
    for (int i = 0; i < group.m_viewCount; ++i) {
        m_viewXml.Add(group.GetViewXml(i));
        // Tabs are inserted without a window. Unless the set asks for creation in advance, a view
        // is made when its tab is first activated.
        m_tab.InsertView(i, group.GetViewDescription(i), nullptr, -1);
    }
    if (m_bPreCreate)
        for (int i = 0; i < m_tab.GetItemCount(); ++i)
            CreateSetView(i);
    // Comes after the creation in advance, since only views that exist can take their stored
    // settings.
    ExchangeViewSettings(TRUE);
    CRect rc;
    GetClientRect(&rc);
    // The bar may have appeared or gone without the window changing size, so no WM_SIZE can be
    // relied on to place the children.
    LayoutChildren(rc.Width(), rc.Height());
    const CString tsid = ActiveTSID();
    EnableDealAll(tsid, ServiceConnected(tsid));
    const int count = m_tab.GetItemCount();
    // The remembered tab may come from a set with more tabs. With 3 tabs the valid indexes are 0
    // to 2, so a remembered 3 falls back to 0.
    if (count > 0)
        SelectTab(m_nRememberedTab >= 0 && m_nRememberedTab < count ? m_nRememberedTab : 0);
}

// Builds the view of one tab from its stored XML. A bad index, empty or unreadable XML, an unknown
// class or a failed window gives null and leaves the tab without a view, so the next activation
// tries again.
CViewBase* CDatViewWnd::CreateSetView(int nIndex) {
    if (nIndex < 0 || nIndex >= m_viewXml.GetSize() || !m_tab.GetItem(nIndex))
        return nullptr;
    const CString xml = m_viewXml[nIndex];
    if (xml.IsEmpty())
        return nullptr;
    try {
        CXTPPropExchangeXMLNode px(TRUE, nullptr, CTradeGroupDoc::ViewElementName(nIndex));
        if (!px.LoadFromString(xml))
            return nullptr;
        px.SetCompactMode(TRUE);
        CRuntimeClass* cls = nullptr;
        // The class named in the XML must be known to the MFC runtime and derive from CViewBase.
        // The name is read a second time as plain text, just for the log entry.
        if (!px.ExchangeRuntimeClass(szTcClass, cls, RUNTIME_CLASS(CViewBase)) || !cls ||
            !cls->IsDerivedFrom(RUNTIME_CLASS(CViewBase))) {
            CString name;
            PX_String(&px, szTcClass, name, "");
            CString detail;
            detail.Format("set %d view %d class '%s'", m_nSetId, nIndex, name.GetString());
            CQvLogMgr::WriteLog("CDatViewWnd", "UNKNOWN_VIEW_CLASS", detail);
            return nullptr;
        }
        DWORD footer = 0, viewData = 0;
        int noTitle = 0;
        PX_DWord(&px, szTcFooter, footer, 0);
        PX_Int(&px, szTcNoTitle, noTitle, 0);
        PX_DWord(&px, szTcViewData, viewData, 0);
        // CreateObject returns null for a class without dynamic creation; the cast then fails too,
        // and deleting the null pointer does nothing.
        CObject* object = cls->CreateObject();
        auto* view = dynamic_cast<CViewBase*>(object);
        if (!view) {
            delete object;
            return nullptr;
        }
        // Owner, footer and indicator are set before Create, so they are in place while the view
        // handles its creation messages.
        view->SetOwner(this);
        view->SetFooterID(footer);
        view->EnableIndicator(noTitle != 1);
        CCreateContext context;
        context.m_pNewViewClass = cls;
        // Created hidden and with no size, as a child of the tab control, which shows and sizes it
        // once attached. Its control id is kTradeViewFirstId plus the tab index.
        if (!view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), &m_tab, kTradeViewFirstId + nIndex, &context))
            return nullptr;  // a view whose window failed deletes itself
        view->SetViewData(viewData);
        m_tab.SetViewWindow(nIndex, view->m_hWnd);
        view->SetDatViewFace(this);
        view->SetActiveConfigFace(QVGetReportConfigUtil());
        view->SetTradeServiceInterface(QVGetTradeServiceUtil());
        // Set before the property exchange and again after it, so that the flag holds while the
        // exchange runs and also afterwards, whatever the exchange did to the container.
        if (auto* container = dynamic_cast<CViewTabContainer*>(view))
            container->SetNoFrameActivation(TRUE);
        px.SetLoading(TRUE);
        try {
            view->DoPropExchange(&px);
        } catch (...) {
            // The tab already holds the handle, so it is detached before the window is destroyed;
            // otherwise the tab would keep a dead handle. The view object is not deleted here, as
            // it deletes itself with its window.
            m_tab.SetViewWindow(nIndex, nullptr);
            view->DestroyWindow();
            return nullptr;
        }
        if (auto* container = dynamic_cast<CViewTabContainer*>(view))
            container->SetNoFrameActivation(TRUE);
        return view;
    } catch (...) {
        return nullptr;
    }
}

void CDatViewWnd::OnActivateTab() {
    if (!m_tab.m_hWnd)
        return;
    const int sel = m_tab.GetCurSel();
    if (sel < 0)
        return;
    HWND hWnd = m_tab.GetViewWindow(sel);
    if (!hWnd) {
        CViewBase* made = CreateSetView(sel);
        if (!made)
            return;
        // The tab is already the current one. Clearing the selection first makes SetCurSel a real
        // change, so that the newly attached window is shown.
        m_tab.SetSelectedItem(nullptr);
        m_tab.SetCurSel(sel);
        hWnd = made->GetSafeHwnd();
    }
    if (CViewBase* view = ViewOfWnd(hWnd)) {
        // Sent on every activation, not just the first, so a view must be able to handle
        // WM_INITIALUPDATE repeatedly.
        view->SendMessage(WM_INITIALUPDATE);
        view->Invalidate(TRUE);
        view->UpdateWindow();
    }
}

// Activation is called directly, so a selection made by code creates and refreshes the view
// without waiting for a tab notification. An index out of range leaves the current tab as it is.
void CDatViewWnd::SelectTab(int nTab) {
    if (!m_tab.m_hWnd || nTab < 0 || nTab >= m_tab.GetItemCount())
        return;
    m_tab.SetCurSel(nTab);
    m_tab.UpdateWindow();
    OnActivateTab();
}

// Passes the dealing state to the views that exist and to the bar's active dialog. Tabs still
// without a view are skipped.
void CDatViewWnd::EnableDealAll(LPCTSTR lpszTSID, BOOL bEnable) {
    if (m_tab.m_hWnd)
        for (int i = 0; i < m_tab.GetItemCount(); ++i)
            if (CViewBase* view = ViewOfWnd(m_tab.GetViewWindow(i)))
                view->EnableDeal(lpszTSID, bEnable);
    if (!bEnable)
        m_cache.Clear();
    if (m_pTradeBar && m_pTradeBar->m_hWnd)
        if (CDealHelper* deal = m_pTradeBar->GetActiveTradeDlgDealHelper())
            deal->EnableDeal(lpszTSID, bEnable, 0);
}

// ---- messages -----------------------------------------------------------------

void CDatViewWnd::OnSessionNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam != kNotifyServiceStatus || !lParam)
        return;
    const char* record = reinterpret_cast<const char*>(lParam);
    // One byte longer than the 32 that are copied and zeroed beforehand, so the id is terminated
    // even when it fills its whole field.
    char tsid[33] = {};
    std::memcpy(tsid, record, 32);
    int32_t loggedIn = 0;
    // The flag lies directly behind the 32 id bytes. Copying it avoids any assumption about the
    // alignment of the record.
    std::memcpy(&loggedIn, record + 32, sizeof loggedIn);
    // A login rebuilds the current set, which ends by enabling dealing from the connection state.
    // A logout keeps the views on screen and just disables dealing for that service.
    if (loggedIn)
        LoadTradeViewSet(m_nSetId);
    else
        EnableDealAll(tsid, FALSE);
}

// Codes -2 and -14 are for the basket: the set's own basket tab if it has one, else the shared
// basket. Other codes go on to the main frame, and 1 is returned if there is none.
LRESULT CDatViewWnd::OnTradeContextCommand(WPARAM wParam, LPARAM lParam) {
    const int code = static_cast<int>(wParam);
    if (code == -2 || code == -14) {
        const std::pair<int, int> target = m_targets[CTradeGroupDoc::OrderBucket];
        if (target.first < 0 || target.second < 0) {
            // No basket in this set: the frame manager's basket takes them.
            if (IBasketServices* mgr = GetBasketServices())
                mgr->ForwardToBasketWindow(WM_VT_TRADE_CONTEXT, wParam, lParam, GetMainFrameOfWnd(this), TRUE);
            return 1;
        }
        // Selecting the tab also creates its view if needed, so there is normally a window to send
        // to. If creation failed, the handle is null and the result is 1.
        if (m_tab.GetCurSel() != target.second)
            SelectTab(target.second);
        HWND hWnd = m_tab.GetViewWindow(m_tab.GetCurSel());
        return hWnd && ::IsWindow(hWnd) ? ::SendMessage(hWnd, WM_VT_TRADE_CONTEXT, wParam, lParam) : 1;
    }
    CWnd* main = GetMainFrameOfWnd(this);
    return main && main->m_hWnd ? main->SendMessage(WM_VT_TRADE_CONTEXT, wParam, lParam) : 1;
}

LRESULT CDatViewWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The base class has to accept the creation before the child tab control is made.
        if (CWnd::WindowProc(message, wParam, lParam) == -1)
            return -1;
        return OnCreateWnd();
    case WM_DESTROY:
        // Views are closed while the tab control still exists, because their handles and settings
        // are reached through it. The message then goes on to the base class.
        CloseViews();
        if (m_tab.m_hWnd)
            m_tab.DestroyWindow();
        m_cache.Clear();
        DestroyTradeBar();
        if (g_pStockMgr)
            g_pStockMgr->RemoveNotifyWnd(m_hWnd);
        break;
    case WM_SIZE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        const int cx = LOWORD(lParam), cy = HIWORD(lParam);
        // A minimised window reports zero sizes; the children then keep their last places.
        if (cx && cy)
            LayoutChildren(cx, cy);
        return r;
    }
    // WM_PAINT fills the background itself, so erasing it first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        CPaintDC paint(this);
        CRect rc;
        GetClientRect(&rc);
        // The bar paints its own area. Its screen rectangle is converted to client coordinates and
        // the fill starts at its lower edge.
        if (m_pTradeBar && m_pTradeBar->m_hWnd) {
            CRect bar;
            m_pTradeBar->GetWindowRect(&bar);
            ScreenToClient(&bar);
            rc.top = bar.bottom;
        }
        // Filled off-screen and copied once, so that the tabs and views
        // repaint over it without flicker.
        if (!rc.IsRectEmpty()) {
            CXTPBufferDC buffer(&paint, rc);
            // If no off-screen buffer could be made, the fill goes straight to the paint DC.
            CDC& dc = buffer.IsBuffered() ? static_cast<CDC&>(buffer) : static_cast<CDC&>(paint);
            dc.FillSolidRect(&rc, GetXtremeColor(COLOR_WINDOW));
        }
        return 0;
    }
    case WM_NOTIFY: {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        if (nm && nm->idFrom == kDatViewTabId && nm->code == static_cast<UINT>(TCN_SELCHANGE)) {
            // Draws the new selection at once, before the view behind it is created or refreshed,
            // which can take time.
            m_tab.UpdateWindow();
            // Clicks made while the switch is under way are dropped.
            MSG pending;
            while (::PeekMessage(&pending, m_tab.m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
            }
            if (CDealMgr* mgr = DealMgr())
                mgr->CancelRequest();
            OnActivateTab();
            return 0;
        }
        break;
    }
    case WM_DATVIEW_ACTIVATETAB: OnActivateTab(); return 1;
    // The parameters are not read: this message goes to the first tab whatever they hold.
    case WM_DATVIEW_SELECTTAB:
        if (m_tab.m_hWnd && m_tab.GetItemCount() > 0) {
            m_tab.SetCurSel(0);
            m_tab.UpdateWindow();
            if (CDealMgr* mgr = DealMgr())
                mgr->CancelRequest();
            OnActivateTab();
        }
        return 1;
    case kSessionNotify: OnSessionNotify(wParam, lParam); return 0;
    case WM_VT_TRADE_CONTEXT: return OnTradeContextCommand(wParam, lParam);
    case WM_DATVIEW_STRATEGYPACKS: return OnStrategyPacks(wParam, lParam);
    case WM_DATVIEW_STRATEGYOBJECT: return OnStrategyObject(wParam, lParam);
    case WM_DATVIEW_STRATEGYORDERS: return OnStrategyOrders(wParam, lParam);
    case WM_DATVIEW_STRATEGYREFRESH:
        // The strategy history changed: every tracking view reads it again.
        delete reinterpret_cast<CObject*>(lParam);
        if (IStrategyServices* frames = GetStrategyServices())
            frames->NotifyStrategyTrackViews();
        return 1;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- strategy messages: the object carried is the window's on every path --------

void CDatViewWnd::SelectStrategyTab(int nTab) {
    if (!m_tab.m_hWnd || nTab < 0 || nTab >= m_tab.GetItemCount())
        return;
    if (m_tab.GetCurSel() != nTab)
        SelectTab(nTab);
}

// wParam is the wanted tab and lParam an array that this window takes over. The view is looked up
// after the selection, because selecting may have just created it.
LRESULT CDatViewWnd::OnStrategyPacks(WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<CPtrArray> packs(reinterpret_cast<CPtrArray*>(lParam));
    if (!packs || !m_tab.m_hWnd)
        return 1;
    SelectStrategyTab(static_cast<int>(wParam));
    HandStrategyPacks(GetView(m_tab.GetCurSel()), packs.get());
    return 1;
}

LRESULT CDatViewWnd::OnStrategyObject(WPARAM wParam, LPARAM lParam) {
    // The object's content is not used; its arrival is the signal. It is gone before the view is
    // told, so nothing may refer to it later.
    delete reinterpret_cast<CObject*>(lParam);
    SelectStrategyTab(static_cast<int>(wParam));
    HandStrategySaved(GetView(m_tab.m_hWnd ? m_tab.GetCurSel() : -1));
    return 1;
}

// The orders are lent to the view for the duration of the call and freed on return, so whatever
// receives them must copy what it wants to keep.
LRESULT CDatViewWnd::OnStrategyOrders(WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<std::vector<COrder>> orders(reinterpret_cast<std::vector<COrder>*>(lParam));
    SelectStrategyTab(static_cast<int>(wParam));
    HandStrategyOrders(GetView(m_tab.m_hWnd ? m_tab.GetCurSel() : -1), orders.get());
    return 1;
}

// ---- host interface -------------------------------------------------------------

std::pair<int, int> CDatViewWnd::GetViewTarget(std::pair<int, int>& out, int nType) {
    static constexpr int kTargetOfType[6] = {CTradeGroupDoc::QueryView,  CTradeGroupDoc::MatchView,
                                             CTradeGroupDoc::OrderBucket, CTradeGroupDoc::OrderView,
                                             CTradeGroupDoc::TrackView,  CTradeGroupDoc::PreOrderView};
    out = nType >= 0 && nType < 6 ? m_targets[kTargetOfType[nType]] : std::pair<int, int>(-1, -1);
    return out;
}

HWND CDatViewWnd::GetActiveViewWnd() { return m_tab.m_hWnd ? m_tab.GetViewWindow(m_tab.GetCurSel()) : nullptr; }

void CDatViewWnd::GetViewCaption(CString& out, int nIndex) {
    CXTPTabManagerItem* item = m_tab.m_hWnd ? m_tab.GetItem(nIndex) : nullptr;
    out = item ? item->GetCaption() : CString();
}

CViewBase* CDatViewWnd::GetView(int nIndex) { return m_tab.m_hWnd ? ViewOfWnd(m_tab.GetViewWindow(nIndex)) : nullptr; }

// A query view in this set is preferred. Otherwise the main frame is asked to jump to the query
// tab of its trade view.
BOOL CDatViewWnd::OpenQueryView(int nDeal) {
    const std::pair<int, int> own = m_targets[CTradeGroupDoc::QueryView];
    if (own.second >= 0) {
        SelectTab(own.second);
        return TRUE;
    }
    CWnd* main = GetMainFrameOfWnd(this);
    auto* trade = dynamic_cast<ITradePageFrame*>(main);
    if (!trade || !main->GetSafeHwnd())
        return FALSE;
    std::pair<int, int> target(-1, -1);
    if (auto* page = dynamic_cast<CDatView*>(trade->GetTradeView()))
        page->GetViewTarget(target, 0);
    // The low word holds the group kind and the high word the tab, with tab 0 when no target is
    // known. The message is posted, so TRUE means that the jump was requested, not that it has
    // happened.
    main->PostMessage(WM_MAINFRAME_TRADEJUMP, MAKELONG(DealToGroupKind(nDeal), target.second < 0 ? 0 : target.second), 0);
    return TRUE;
}

BOOL CDatViewWnd::PostToMainFrame(WPARAM wParam, LPARAM lParam) {
    CWnd* main = GetMainFrameOfWnd(this);
    return main && main->GetSafeHwnd() ? main->PostMessage(WM_MAINFRAME_TRADEJUMP, wParam, lParam) : FALSE;
}

BOOL CDatViewWnd::IsScreenFourActive() {
    auto* main = dynamic_cast<IFramePages*>(GetMainFrameOfWnd(this));
    // A main frame that is missing or has no pages counts as active; the test can fail only where
    // a current screen is known.
    return !main || main->GetCurrentScreen() == 4;
}

void CDatViewWnd::SetPendingOrders(COrderPtrArray* pOrders) {
    if (!pOrders)
        return;
    for (INT_PTR i = 0; i < pOrders->GetSize(); ++i)
        delete pOrders->GetAt(i);
    delete pOrders;
}

void CDatViewWnd::GetUserDataDir(CString& out) { out = GetQvcPathMgr().GetUserDataDir(); }

CFrameWnd* CDatViewWnd::GetMainFrame(CWnd* pWnd) { return dynamic_cast<CFrameWnd*>(GetMainFrameOfWnd(pWnd)); }

CFrameMgr* CDatViewWnd::GetFrameMgr() {
    IFrameMgrServices* frames = GetFrameMgrServices();
    return frames ? frames->GetFrameMgrObject() : nullptr;
}

CBucketOrderMgr* CDatViewWnd::GetBucketOrderMgr() {
    IBasketServices* mgr = GetBasketServices();
    return mgr ? mgr->GetBucketOrderMgr() : nullptr;
}

CTradePaneContext* CDatViewWnd::GetTradePaneContext(CWnd* pWnd) { return ::GetTradePaneContext(pWnd, ""); }

CString CDatViewWnd::GetMainFrameTradeTSID(CWnd* pWnd) { return ::GetMainFrameTradeTSID(pWnd); }

void CDatViewWnd::GetOrderSourceName(CString& out, LPCTSTR lpszTSID, WORD wType, char cCode) {
    // The text the service's own configuration lists; empty otherwise.
    out.Empty();
    if (CTradeSvcConfig* config = GetTradeSvcConfig(lpszTSID ? lpszTSID : ""))
        if (!config->GetSourceName(wType, cCode, out))
            out.Empty();
}

BOOL CDatViewWnd::ResolveSymbolEntry(CWnd* pEdit, CWnd* pOwner, LPCTSTR lpszText, CString& strID, CString& strDisplay) {
    // The symbol entry: the table, the quote service's search, else the search dialog.
    return ResolveSymbolInEdit(pEdit, pOwner ? pOwner : this, lpszText ? lpszText : "", strID, strDisplay);
}

void CDatViewWnd::RequestAccountRefresh(LPCTSTR lpszTSID, int nAccountType) {
    if (CMgrVT2* mgr = GetMgrVT2())
        mgr->RequestAccountRefresh(lpszTSID ? lpszTSID : "", nAccountType);
}

// Returns 1 if the request was sent to a view of this window. It returns 0 if the target lies in
// another group or its tab has no window, so the caller can tell that nothing was sent.
int CDatViewWnd::RouteToTargetView(int nType, LPARAM lParam) {
    std::pair<int, int> target(-1, -1);
    GetViewTarget(target, nType);
    if (!m_tab.m_hWnd || target.first != kTradeGroupFirstId + m_nGroupKind)
        return 0;
    if (m_tab.GetCurSel() != target.second)
        SelectTab(target.second);
    // Read after the selection, since selecting the tab may have just created the view.
    HWND hWnd = m_tab.GetViewWindow(m_tab.GetCurSel());
    if (!hWnd)
        return 0;
    ::SendMessage(hWnd, WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-14), lParam);
    return 1;
}

// Takes ownership of pOrder and frees it on every path. A null order is allowed and just brings up
// the tab.
void CDatViewWnd::ShowOrderInGroup(int nGroupKind, int nTab, int nSubTab, COrder* pOrder) {
    std::unique_ptr<COrder> order(pOrder);
    if (!m_tab.m_hWnd)
        return;
    const int set = nGroupKind == 0 ? 1 : nGroupKind == 1 ? 2 : nGroupKind == 6 ? 4 : nGroupKind == 11 ? 7 : 0;
    // Stored before a possible load, because LoadTradeViewSet picks the tab to open from it.
    m_nRememberedTab = nTab;
    if (set == m_nGroupKind)
        SelectTab(nTab);
    else
        LoadTradeViewSet(set);
    // A sub-tab of -1 means leave it alone. The others apply only if the view now active is a tab
    // container, so this has to follow the switch of set or tab.
    if (nSubTab != -1)
        if (auto* container = dynamic_cast<CViewTabContainer*>(ViewOfWnd(GetActiveViewWnd()));
            container && container->GetCurSel() != nSubTab)
            container->SetCurSel(nSubTab);
    // Done last, since loading a set can create or remove the bar. The bar is first switched to
    // the order's deal type, because LoadOrder goes to whichever dialog is active then.
    if (order && m_pTradeBar && m_pTradeBar->m_hWnd) {
        m_pTradeBar->ChangeTrade(order->DealType, 0);
        if (CTradeBarCtxInterface* dlg = m_pTradeBar->GetActiveTradeDlgInterface())
            dlg->LoadOrder(order.get(), 1, 0);
    }
}

void CDatViewWnd::RunMenuHandler(DWORD_PTR value, LPCTSTR lpszParam, LPCTSTR lpszClass) {
    RunTradeViewMenuHandler(value, lpszParam, lpszClass);
}

CString CDatViewWnd::BuildWebLoginRequest(CString& strHeader, LPCTSTR lpszText) {
    // Cleared first, so that without a manager both the header and the returned request are empty.
    strHeader.Empty();
    CMgrVT2* mgr = GetMgrVT2();
    return mgr ? mgr->BuildWebLoginRequest(strHeader, lpszText ? lpszText : "") : CString();
}
