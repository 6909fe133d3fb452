// The trade page: groups of trade views under tabs, the shared order-entry
// bar, and the host interface of its views.
#include "trade/orderentry/datview.h"
#include "common/symbol/symbolinput.h"
#include "trade/strategy/strategydeal.h"
#include "trade/strategy/strategytrack.h"

#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "trade/quick/basketservices.h"
#include "trade/strategy/strategyservices.h"
#include "common/frame/framepages.h"
#include "trade/connection/tradepageframe.h"
#include "common/base/qvcpathmgr.h"
#include "pages/view/pagedocument.h"
#include "common/menu/tradeconfigkeys.h"
#include "common/menu/menuconfig.h"
#include "dizi/dadizazoraveriv.h"
#include "qvtrade/layout.h"
#include "trade/connection/menuhandlers.h"
#include "trade/connection/tradesvcconfig.h"
#include "kit/xtpbufferdc.h"
#include "kit/xtppropexchange.h"
#include "kit/xtptheme.h"
#include "qvtradeview/tradeservice.h"
#include "qvlog/qvlogmgr.h"
#include "qvreport/qvreport.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/tradebar.h"
#include "qvtrade/tradecontext.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/mgrvt2.h"
#include "trade/views/tradegroupdoc.h"
#include "trade/connection/tradepanes.h"
#include "trade/views/viewtabcontainer.h"
#include "trade/views/viewtrade.h"
#include "win32/afxwin.h"

#include <vector>

// Runs a trade page window that shows one group of trade views at a time, as tabs or, in HTML
// mode, as a single child view. SwitchGroup saves and closes the old views, sets the bar's market,
// loads the group's record and posts WM_DATVIEW_ACTIVATETAB. OnActivateTab then makes the selected
// view if it has no window yet, initialises it and gives it the pending orders. Settings go back
// into the layout store through SaveAndCloseViews, which finds the section by m_nCurKind, so the
// views must be closed before that field changes. Orders from the shared bar, and jumps from
// elsewhere, end at the active view or, failing that, at the bar.
IMPLEMENT_DYNCREATE(CDatView, CqvView)

BEGIN_MESSAGE_MAP(CDatView, CqvView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_COMMAND(ID_FILE_PRINT, CqvView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CqvView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CqvView::OnFilePrintPreview)
    ON_NOTIFY(TCN_SELCHANGE, kDatViewTabId, OnTabSelChange)
    ON_MESSAGE(WM_DATVIEW_ACTIVATETAB, OnActivateTabMsg)
    ON_MESSAGE(WM_DATVIEW_SELECTTAB, OnSelectTab)
    ON_MESSAGE(WM_VT_TRADE_CONTEXT, OnTradeContext)
    ON_MESSAGE(WM_DATVIEW_STRATEGYPACKS, OnStrategyPacks)
    ON_MESSAGE(WM_DATVIEW_STRATEGYOBJECT, OnStrategyObject)
    ON_MESSAGE(WM_DATVIEW_STRATEGYORDERS, OnStrategyOrders)
    ON_MESSAGE(WM_DATVIEW_STRATEGYREFRESH, OnStrategyRefresh)
END_MESSAGE_MAP()

namespace {

// Besides marking the kinds without a bar, this value in m_nRememberedFutOptTrade means that no
// futures and options market has been remembered yet; SwitchGroup then falls back to market 1.
constexpr int kNoBar = 99;
constexpr int kRemembered = -1;
// The bar's market kind (Deal) of each group kind: R the remembered futures
// and options kind, 99 no bar.
constexpr int kBarTradeOfKind[13] = {0, kRemembered, kNoBar, kNoBar, 0, 0, 0, kRemembered, kNoBar, 4, 4, 5, 0};

// Connection states 2 and 3 count as connected; with any other state SwitchGroup leaves order
// entry off.
bool IsConnected(int state) { return state == 2 || state == 3; }

// Looks the handle up in the permanent map only, so a window without a C++ object of its own gives
// null instead of a temporary wrapper. Null handles, destroyed windows and windows that are no
// trade view give null too, and callers rely on that instead of checking first.
CViewBase* ViewOfWnd(HWND hWnd) {
    if (!hWnd || !::IsWindow(hWnd))
        return nullptr;
    return dynamic_cast<CViewBase*>(CWnd::FromHandlePermanent(hWnd));
}

} // namespace

CDatView::CDatView() = default;

// OnDestroy has normally removed the bar already, and DestroyTradeBar does nothing the second
// time. Orders that never reached a view are still owned by the page and are freed here.
CDatView::~CDatView() {
    DestroyTradeBar();
    DeletePendingOrders();
    m_cache.Clear();
}

CWnd* CDatView::HostFrame() const { return CTradePanes::HostFrameOf(const_cast<CDatView*>(this)); }

CTradePaneContext* CDatView::LayoutStore() { return ::GetTradePaneContext(this, ""); }

// ---- creation and window handling ------------------------------------------

int CDatView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CqvView::OnCreate(lpcs) == -1)
        return -1;
    // The page registers with the main frame and with the trade panes; OnDestroy takes both
    // entries back, so a new registration here needs its counterpart there.
    if (auto* main = dynamic_cast<ITradePageFrame*>(GetMainFrameOfWnd(this)))
        main->SetTradeView(this);
    if (CTradePanes* panes = CTradePanes::Of(this, TRUE))
        panes->SetTradeView(this);
    if (!m_tab.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                      kDatViewTabId))
        return -1;
    auto* paint = new CXTPTabPaintManager;
    paint->SetAppearance(static_cast<XTPTabAppearanceStyle>(3));
    paint->SetLayout(static_cast<XTPTabLayoutStyle>(0));
    paint->SetColor(static_cast<XTPTabColorStyle>(32));
    // The button colours are written into the set that is current after SetColor, so these lines
    // have to stay below that call.
    if (CXTPTabPaintManagerColorSet* colors = paint->GetColorSet()) {
        colors->m_clrButtonNormal = DAdiZazoraVeriv::clrBack2;
        colors->m_clrButtonPressed = DAdiZazoraVeriv::clrBackPushed2;
        colors->m_clrButtonHighlighted = DAdiZazoraVeriv::clrBackHilite2;
        colors->m_clrButtonSelected = DAdiZazoraVeriv::clrChecked2;
    }
    paint->SetPosition(xtpTabPositionTop);
    paint->DisableLunaColors(FALSE);
    m_tab.SetPaintManager(paint);
    return 0;
}

void CDatView::OnInitialUpdate() {
    // The page hosts its groups itself: none of the page view's child windows.
    CView::OnInitialUpdate();
    // The layout store decides whether the page has a bar: it has one if the trade bar section
    // exists. Without a store hasBar stays FALSE, and a bar left from before is destroyed.
    CTradePaneContext* store = LayoutStore();
    BOOL hasBar = FALSE;
    if (store) {
        store->SetLoading(TRUE);
        hasBar = store->IsSectionExists(szTcTradeBar);
    }
    // The test for an existing bar lets the initial update run more than once without making a
    // second one.
    if (hasBar && !m_pTradeBar) {
        m_pTradeBar = new CTradeBar;
        // The bar is given up only if its set-up failed and it has no window either; a bar that
        // has a window is kept.
        if (!InitHostTradeBar(::GetMainFrameTradeTSID(this), m_pTradeBar, this, 3, TRUE) && !m_pTradeBar->m_hWnd) {
            DestroyTradeBar();
        } else {
            if (CWnd* frame = HostFrame())
                m_pTradeBar->SetOwner(frame);
            m_pTradeBar->EnableBasketRequests(TRUE);
            m_pTradeBar->ShowWindow(SW_SHOW);
            m_pTradeBar->UpdateWindow();
        }
    } else if (!hasBar) {
        DestroyTradeBar();
    }
    // A bar made here appears after the page may have had its size already, so the children are
    // laid out now instead of at the next WM_SIZE.
    CRect rc;
    GetClientRect(&rc);
    if (rc.Width() && rc.Height())
        LayoutChildren(rc.Width(), rc.Height());
}

// A size with a zero side, as when the window is minimised, is ignored, and the children keep
// their last places.
void CDatView::OnSize(UINT nType, int cx, int cy) {
    CqvView::OnSize(nType, cx, cy);
    if (cx && cy)
        LayoutChildren(cx, cy);
}

// Reports the background as erased without drawing; WindowProc fills it while handling WM_PAINT.
BOOL CDatView::OnEraseBkgnd(CDC*) { return TRUE; }

// WM_PAINT is answered here, before the message map sees it, so the base view's painting does not
// run for this window.
LRESULT CDatView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        // The area below the bar is filled off-screen and copied once (no
        // flicker while the tabs and views repaint over it).
        CPaintDC paint(this);
        CRect rc;
        GetClientRect(&rc);
        if (m_pTradeBar && m_pTradeBar->m_hWnd) {
            CRect bar;
            m_pTradeBar->GetWindowRect(&bar);
            ScreenToClient(&bar);
            // The fill starts at the bar's lower edge in client coordinates: with a bar from 0 to
            // 60 in a page 400 high, rows 60 to 400 are filled.
            rc.top = bar.bottom;
        }
        // If nothing is left below the bar, nothing is drawn, but the CPaintDC above has still
        // validated the area, so WM_PAINT does not come again at once.
        if (!rc.IsRectEmpty()) {
            // The buffer is declared after the paint DC and is therefore destroyed before it,
            // which lets its content reach the window before painting ends. When no buffer could
            // be made, the fill goes straight to the window.
            CXTPBufferDC buffer(&paint, rc);
            CDC& dc = buffer.IsBuffered() ? static_cast<CDC&>(buffer) : static_cast<CDC&>(paint);
            dc.FillSolidRect(&rc, GetXtremeColor(COLOR_WINDOW));
        }
        return 0;
    }
    return CqvView::WindowProc(message, wParam, lParam);
}

// The views go first, because saving their settings needs their windows and the page's path to the
// layout store. The registrations are cleared only where they still name this page, so another
// page that registered in the meantime keeps its entry.
void CDatView::OnDestroy() {
    SaveAndCloseViews();
    DestroyTradeBar();
    if (CTradePanes* panes = CTradePanes::Of(this); panes && panes->GetTradeView() == this)
        panes->SetTradeView(nullptr);
    // The frame forgets its page, so that it never reads a destroyed one.
    if (auto* main = dynamic_cast<ITradePageFrame*>(GetMainFrameOfWnd(this)); main && main->GetTradeView() == this)
        main->SetTradeView(nullptr);
    CqvView::OnDestroy();
}

// The window is destroyed before the object that serves it. Setting the pointer to null makes
// further calls harmless, and the rest of the page takes null to mean that there is no bar.
void CDatView::DestroyTradeBar() {
    if (!m_pTradeBar)
        return;
    if (m_pTradeBar->m_hWnd)
        m_pTradeBar->DestroyWindow();
    delete m_pTradeBar;
    m_pTradeBar = nullptr;
}

// Gives the bar its own height at the top and the rest to the tabs and the single view, which
// share one rectangle; m_bHtmlMode decides which of the two is visible. For a page of 800 by 600
// and a bar 40 high, both are placed at (0, 40) with 800 by 560.
void CDatView::LayoutChildren(int cx, int cy) {
    int barHeight = 0;
    // The enabled state, not visibility, says whether the bar takes room: SwitchGroup disables it
    // for groups without a bar, and its height then counts as 0.
    if (m_pTradeBar && m_pTradeBar->m_hWnd && m_pTradeBar->IsWindowEnabled()) {
        CRect bar;
        m_pTradeBar->GetWindowRect(&bar);
        barHeight = bar.Height();
        m_pTradeBar->MoveWindow(0, 0, cx, barHeight);
    }
    // A page lower than its bar leaves a height of 0, never a negative one.
    const int rest = cy - barHeight > 0 ? cy - barHeight : 0;
    if (m_tab.m_hWnd && m_tab.IsWindowEnabled())
        m_tab.MoveWindow(0, barHeight, cx, rest);
    if (m_pSingleView && m_pSingleView->m_hWnd)
        m_pSingleView->MoveWindow(0, barHeight, cx, rest);
    if (m_tab.m_hWnd)
        m_tab.ShowWindow(m_bHtmlMode ? SW_HIDE : SW_SHOW);
    if (m_pSingleView && m_pSingleView->m_hWnd)
        m_pSingleView->ShowWindow(m_bHtmlMode ? SW_SHOW : SW_HIDE);
}

// ---- groups -------------------------------------------------------------------

BOOL CDatView::SwitchGroup(int kind) {
    // kTradeGroupNone and above mean that no group is shown, so they cannot be switched to; a
    // negative kind would also index kBarTradeOfKind out of its range.
    if (kind < 0 || kind >= kTradeGroupNone)
        return FALSE;
    // Both values are taken before the fields change; together they tell ChangeTrade below whether
    // the page comes from a different group.
    const bool shownBefore = m_nCurKind < kTradeGroupNone;
    const UINT oldId = m_nCurGroupId;
    // Markets 1, 2, 3 and 6 are remembered for the kinds marked kRemembered. Leaving kind 1 with
    // the bar on 3 stores 3; kind 0 then sets the bar to 0, which is not stored, so a return to
    // kind 1 or 7 brings 3 back.
    if (m_pTradeBar) {
        const int trade = m_pTradeBar->GetTrade();
        if (trade == 1 || trade == 2 || trade == 3 || trade == 6)
            m_nRememberedFutOptTrade = trade;
    }
    // Must run while m_nCurKind still names the old group, or the old views' settings would be
    // written into the new group's section.
    SaveAndCloseViews();
    try {
        if (m_pTradeBar && m_pTradeBar->m_hWnd) {
            int barTrade = kBarTradeOfKind[kind];
            if (barTrade == kRemembered)
                barTrade = m_nRememberedFutOptTrade == kNoBar ? 1 : m_nRememberedFutOptTrade;
            if (barTrade == kNoBar) {
                // Disabling matters as much as hiding, since LayoutChildren and not the visibility
                // gives the bar's room to the views.
                m_pTradeBar->EnableWindow(FALSE);
                m_pTradeBar->ShowWindow(SW_HIDE);
            } else {
                m_pTradeBar->EnableWindow(TRUE);
                m_pTradeBar->ShowWindow(SW_SHOW);
                // Kind 12 puts the bar into host mode 4; the other kinds use 3, the mode
                // OnInitialUpdate creates it with.
                m_pTradeBar->SetHostMode(kind == 12 ? 4 : 3);
                m_pTradeBar->ChangeTrade(barTrade, shownBefore && oldId != UINT(kTradeGroupFirstId + kind));
                // Asked for after ChangeTrade, because the helper belongs to the dialog that is
                // active for the new market. Order entry follows the service's present connection
                // state, and is off when there is no deal manager.
                if (CDealHelper* deal = m_pTradeBar->GetActiveTradeDlgDealHelper()) {
                    CString tsid = ::GetMainFrameTradeTSID(this);
                    CDealMgr* mgr = DealMgr();
                    deal->EnableDeal(tsid, mgr && IsConnected(mgr->TradeConnState(tsid)), 0);
                }
            }
            CRect rc;
            GetClientRect(&rc);
            LayoutChildren(rc.Width(), rc.Height());
        }
        CTradePaneContext* store = LayoutStore();
        if (!store)
            return FALSE;
        m_nCurGroupId = kTradeGroupFirstId + kind;
        m_nCurKind = kind;
        // The menu configuration's record of the group is read again as well
        // (the frame's jumps read its targets there); the page builds from
        // its own copy of the same section.
        if (CMenuConfig* config = GetMenuConfig())
            config->GetTradeViewGroups().ReloadGroup(store, static_cast<int>(m_nCurGroupId));
        // The record is loaded after the old views were saved, so a group that is opened again
        // starts from what it was left with.
        m_pGroup = CTradeGroupDoc::Load(store, m_nCurGroupId);
        BuildGroupTabs(m_nCurGroupId);
    } catch (...) {
        // An exception from the bar or the layout ends the switch here; no tab is selected and no
        // activation is posted.
        return FALSE;
    }
    CRect rc;
    GetClientRect(&rc);
    LayoutChildren(rc.Width(), rc.Height());
    if (!m_bHtmlMode && m_pGroup) {
        // InitView is the tab that was selected when the group was last closed. A negative value,
        // or one past the end such as 4 in a group of 3 tabs, opens tab 0.
        int init = m_pGroup->InitView < 0 ? 0 : m_pGroup->InitView;
        if (init >= m_tab.GetItemCount())
            init = 0;
        m_tab.SetCurSel(init);
    }
    // Posted, so the view is made after the caller has finished. A caller that needs the view at
    // once, such as JumpToView, runs OnSelectTab itself, and the posted message then finds the
    // window already there.
    PostMessage(WM_DATVIEW_ACTIVATETAB);
    return TRUE;
}

BOOL CDatView::BuildGroupTabs(UINT nGroupId) {
    // A record that failed to load or belongs to another group leaves the page without tabs.
    if (!m_pGroup || m_pGroup->ID != nGroupId)
        return FALSE;
    // Set before any view is made, because CreateGroupView and CreateViewObject choose the parent
    // window by it.
    m_bHtmlMode = m_pGroup->HtmlMode;
    // The jump targets are copied out of the record; GetViewTarget answers from this copy.
    for (int t = 0; t < 6; ++t)
        m_targets[t] = m_pGroup->targets[t];
    const int count = static_cast<int>(m_pGroup->viewXml.GetSize());
    if (m_bHtmlMode) {
        if (count > 0) {
            // In HTML mode the tab only carries the caption that OnActivateTab logs. The view is a
            // child of the page, and the tab has no window.
            m_tab.InsertView(0, m_pGroup->captions[0], nullptr, -1);
            m_pSingleView = CreateGroupView(nGroupId, 0);
        }
        return TRUE;
    }
    // Tabs start without a window; OnActivateTab makes each view when its tab is first shown,
    // unless PreCreate asks for all of them now.
    for (int i = 0; i < count; ++i)
        m_tab.InsertView(i, m_pGroup->captions[i], nullptr, -1);
    if (m_pGroup->PreCreate)
        for (int i = 0; i < count; ++i)
            CreateGroupView(nGroupId, i);
    return TRUE;
}

// Makes one view from its XML element: the class is read and checked first, then the window is
// made, then the host interfaces are set, and last the view reads its own settings. Null means
// that the tab stays empty, and OnActivateTab tries again the next time the tab is activated.
CViewBase* CDatView::CreateGroupView(UINT nGroupId, int nIndex) {
    if (!m_pGroup || m_pGroup->ID != nGroupId || nIndex < 0 || nIndex >= m_pGroup->viewXml.GetSize())
        return nullptr;
    const CString xml = m_pGroup->viewXml[nIndex];
    if (xml.IsEmpty())
        return nullptr;
    try {
        CXTPPropExchangeXMLNode px(TRUE, nullptr, CTradeGroupDoc::ViewElementName(nIndex));
        if (!px.LoadFromString(xml))
            return nullptr;
        px.SetCompactMode(TRUE);
        CRuntimeClass* cls = nullptr;
        if (!px.ExchangeRuntimeClass(szTcClass, cls, RUNTIME_CLASS(CViewBase)) || !cls) {
            // The layout names a class this program does not make: the tab
            // stays empty, and the log says which class it was.
            CString name;
            PX_String(&px, szTcClass, name, "");
            CString detail;
            detail.Format("group %u view %d class '%s'", nGroupId, nIndex, name.GetString());
            CQvLogMgr::WriteLog("CDatView", "UNKNOWN_VIEW_CLASS", detail);
            return nullptr;
        }
        // A class that exists but is no CViewBase is refused as well, since everything below calls
        // CViewBase methods on the object.
        if (!cls->IsDerivedFrom(RUNTIME_CLASS(CViewBase))) {
            CString detail;
            detail.Format("group %u view %d class '%s' is not a trade view", nGroupId, nIndex, cls->m_lpszClassName);
            CQvLogMgr::WriteLog("CDatView", "UNKNOWN_VIEW_CLASS", detail);
            return nullptr;
        }
        DWORD footer = 0, viewData = 0;
        CString description;
        int icon = -1, noTitle = 0;
        PX_DWord(&px, szTcFooter, footer, 0);
        PX_String(&px, szTcDescription, description, "");
        PX_Int(&px, szTcIconIndex, icon, -1);
        PX_Int(&px, szTcNoTitle, noTitle, 0);
        PX_DWord(&px, szTcViewData, viewData, 0);
        CViewBase* view = CreateViewObject(&px, nIndex, cls, footer, noTitle, viewData);
        if (!view)
            return nullptr;
        // The view gets its host, configuration and trade service before DoPropExchange, so it can
        // use them while it reads its settings.
        view->SetDatViewFace(this);
        // The set-up of the trade library's active service (the active
        // pane's as the report library holds it when that one has none).
        CDealMgr* mgr = DealMgr();
        IActReportConfig* config = mgr ? GetTradeSvcConfig(mgr->GetActServiceTSID()) : nullptr;
        view->SetActiveConfigFace(config ? config : QVGetReportConfigUtil());
        view->SetTradeServiceInterface(QVGetTradeServiceUtil());
        px.SetLoading(TRUE);
        try {
            view->DoPropExchange(&px);
        } catch (...) {
            // A view that cannot read its element (a container whose sub-view
            // cannot be made) is not made: its tab stays empty.
            if (!m_bHtmlMode)
                m_tab.SetViewWindow(nIndex, nullptr);
            // The tab has already let go of the handle. Destroying the window also frees the view
            // object, so there is no delete here.
            view->DestroyWindow();
            return nullptr;
        }
        return view;
    } catch (...) {
        return nullptr;
    }
}

CViewBase* CDatView::CreateViewObject(CXTPPropExchange*, int nIndex, CRuntimeClass* pClass, DWORD dwFooter,
                                      int nNoTitle, DWORD dwViewData) {
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CViewBase)))
        return nullptr;
    // CreateObject needs a class with dynamic creation. An object of the wrong type has no window
    // yet and is deleted directly.
    CObject* object = pClass->CreateObject();
    auto* view = dynamic_cast<CViewBase*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    // In tab mode the tab has to exist before its view; with no window made yet, the object can
    // still be deleted here.
    if (!m_bHtmlMode && !m_tab.GetItem(nIndex)) {
        delete view;
        return nullptr;
    }
    view->SetOwner(this);
    view->SetFooterID(dwFooter);
    view->EnableIndicator(nNoTitle != 1);
    // The page's document travels in the create context, which is how a CView attaches itself to a
    // document while its window is created.
    CCreateContext context;
    context.m_pNewViewClass = pClass;
    context.m_pCurrentDoc = GetDocument() ? GetDocument()->AsDocument() : nullptr;
    context.m_pNewDocTemplate = context.m_pCurrentDoc ? context.m_pCurrentDoc->GetDocTemplate() : nullptr;
    CWnd* parent = m_bHtmlMode ? static_cast<CWnd*>(this) : static_cast<CWnd*>(&m_tab);
    // Created hidden and with no size: the tab control or LayoutChildren places and shows it
    // later. The control id is kTradeViewFirstId plus the view's index.
    if (!view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), parent, kTradeViewFirstId + nIndex, &context))
        return nullptr;  // a view whose window failed deletes itself
    // This comes before CreateGroupView sets the host interface, the configuration and the trade
    // service, so an override of SetViewData cannot count on them.
    view->SetViewData(dwViewData);
    if (!m_bHtmlMode)
        m_tab.SetViewWindow(nIndex, view->m_hWnd);
    return view;
}

// Brings the selected view to life: makes it if needed, initialises it, hands over waiting orders,
// makes it the frame's active view and updates the title. It runs on every activation, not just
// the first.
void CDatView::OnActivateTab() {
    const int sel = m_tab.GetCurSel();
    HWND hWnd = m_bHtmlMode ? (m_pSingleView ? m_pSingleView->GetSafeHwnd() : nullptr) : m_tab.GetViewWindow(sel);
    if (!hWnd) {
        // With no tab selected there is no index to make a view for. HTML mode has no selection to
        // check and uses index 0.
        if (!m_bHtmlMode && sel < 0)
            return;
        CViewBase* made = CreateGroupView(m_nCurGroupId, m_bHtmlMode ? 0 : sel);
        if (!made)
            return;
        if (m_bHtmlMode) {
            // The view was made with an empty rectangle, so it is laid out right after it is
            // stored.
            m_pSingleView = made;
            CRect rc;
            GetClientRect(&rc);
            LayoutChildren(rc.Width(), rc.Height());
        } else {
            // Selected again, so that the strip shows the new window.
            m_tab.SetSelectedItem(nullptr);
            m_tab.SetCurSel(sel);
        }
        hWnd = made->GetSafeHwnd();
    }
    CViewBase* view = ViewOfWnd(hWnd);
    if (view) {
        // Sent at each activation, so a view's OnInitialUpdate must cope with being called
        // repeatedly on the same window.
        view->SendMessage(WM_INITIALUPDATE);
        // Comes after the initial update, so the view has been initialised when the orders arrive.
        HandOverPendingOrders(view);
        view->UpdateWindow();
    }
    CFrameWnd* frame = GetParentFrame();
    // The frame routes commands to its active view, so this makes menu commands reach the tab on
    // show.
    if (frame && frame->m_hWnd && view)
        frame->SetActiveView(view, TRUE);
    // The document's title is emptied first, because the frame's title is rebuilt just below.
    if (IPageDocument* doc = GetDocument())
        doc->AsDocument()->SetTitle("");
    CWnd* mainWnd = GetMainFrameOfWnd(this);
    auto* main = IsMainFrameWnd(mainWnd) ? dynamic_cast<CFrameWnd*>(mainWnd) : nullptr;
    if (!main)
        return;
    main->OnUpdateFrameTitle(TRUE);
    CString caption;
    if (m_bHtmlMode) {
        if (CXTPTabManagerItem* item = m_tab.GetItem(0))
            caption = item->GetCaption();
    } else if (auto* container = dynamic_cast<CViewTabContainer*>(view)) {
        caption = container->GetCurSelCaption();
    } else if (CXTPTabManagerItem* item = m_tab.GetItem(sel)) {
        caption = item->GetCaption();
    }
    CQvLogMgr::WriteLog("CDatView", "TAB_CHANGE", caption);
}

// SetOrder is called even when nothing is waiting, with an empty list. The page deletes the orders
// right after the call, so the view must not keep the pointers.
void CDatView::HandOverPendingOrders(CViewBase* pView) {
    COrderPtrArray none;
    pView->SetOrder(m_pPendingOrders ? *m_pPendingOrders : none);
    DeletePendingOrders();
}

// The page owns both the array and the orders in it, so both are freed.
void CDatView::DeletePendingOrders() {
    if (!m_pPendingOrders)
        return;
    for (INT_PTR i = 0; i < m_pPendingOrders->GetSize(); ++i)
        delete m_pPendingOrders->GetAt(i);
    delete m_pPendingOrders;
    m_pPendingOrders = nullptr;
}

// Finds the stored section of the group on show by comparing ids, and returns null when there is
// none. It leaves the store in loading mode, so a caller that wants to write must set the
// direction on the section it gets.
std::unique_ptr<CXTPPropExchange> CDatView::FindGroupSection(CTradePaneContext* pStore) {
    if (!pStore || m_nCurKind >= kTradeGroupNone)
        return nullptr;
    pStore->SetLoading(TRUE);
    CXTPPropExchangeEnumeratorPtr groups(pStore->GetEnumerator(szTcGroupDoc));
    POSITION pos = groups->GetPosition(0, TRUE);
    while (pos) {
        std::unique_ptr<CXTPPropExchange> group(groups->GetNext(pos));
        DWORD id = 0;
        PX_DWord(group.get(), szTcID, id, 0);
        if (id == static_cast<DWORD>(kTradeGroupFirstId + m_nCurKind))
            return group;
    }
    return nullptr;
}

// Serves both directions: bLoading decides whether the view reads its section or writes it. The
// section name comes from the index, as in CreateGroupView, so a view must be exchanged under the
// index it was made with.
void CDatView::ExchangeOneViewLayout(CViewBase* pView, CXTPPropExchange* pGroup, int nIndex, BOOL bLoading) {
    if (!pView || !pGroup)
        return;
    pGroup->SetLoading(bLoading);
    CXTPPropExchangeSection section(pGroup->GetSection(CTradeGroupDoc::ViewElementName(nIndex)));
    // The section wrapper's address operator gives the pointer it holds, so this tests whether a
    // section was found, not the address of the local variable.
    if (!&section)
        return;
    section->SetLoading(bLoading);
    pView->DoPropExchange(&section);
}

void CDatView::SaveAndCloseViews() {
    if (m_nCurKind >= kTradeGroupNone)
        return;
    // Requests are cancelled before the windows that might be waiting for them are destroyed.
    if (CDealMgr* mgr = DealMgr())
        mgr->CancelRequest();
    std::unique_ptr<CXTPPropExchange> group = FindGroupSection(LayoutStore());
    if (group) {
        group->SetLoading(FALSE);
        group->UseDefaultOnSave(FALSE);
        // The selected tab becomes InitView: leaving the group on tab 2 stores 2, and the next
        // SwitchGroup to it opens tab 2 again.
        int sel = m_tab.GetCurSel();
        PX_Int(group.get(), szTcInitView, sel, -1);
    }
    // Tabs that were never opened have no window, so nothing is exchanged for them and their
    // stored settings stay as they were. Without a section the windows are still closed, just not
    // saved.
    for (int i = 0; i < m_tab.GetItemCount(); ++i) {
        HWND hWnd = m_tab.GetViewWindow(i);
        if (CViewBase* view = ViewOfWnd(hWnd); view && group)
            ExchangeOneViewLayout(view, group.get(), i, FALSE);
        if (hWnd && ::IsWindow(hWnd))
            ::DestroyWindow(hWnd);
    }
    m_tab.DeleteAllItems();
    if (m_pSingleView) {
        if (group && m_pSingleView->m_hWnd)
            ExchangeOneViewLayout(m_pSingleView, group.get(), 0, FALSE);
        if (m_pSingleView->m_hWnd)
            m_pSingleView->DestroyWindow();
        // The view object went with its window, so the pointer is only cleared, not deleted.
        m_pSingleView = nullptr;
    }
}

// Saves or loads settings while the views stay open: the selected tab, or all tabs with bAll. In
// HTML mode there is one view and bAll makes no difference. Loading ends in ReloadGroup, which
// closes the views and builds them anew.
void CDatView::ExchangeViewLayout(BOOL bLoading, BOOL bAll) {
    if (m_nCurKind >= kTradeGroupNone)
        return;
    std::unique_ptr<CXTPPropExchange> group = FindGroupSection(LayoutStore());
    if (!group)
        return;
    if (m_bHtmlMode) {
        if (m_pSingleView && m_pSingleView->m_hWnd)
            ExchangeOneViewLayout(m_pSingleView, group.get(), 0, bLoading);
    } else {
        const int sel = m_tab.GetCurSel();
        for (int i = 0; i < m_tab.GetItemCount(); ++i)
            if (bAll || i == sel)
                ExchangeOneViewLayout(ViewOfWnd(m_tab.GetViewWindow(i)), group.get(), i, bLoading);
    }
    // The section is released before ReloadGroup, which opens the same section again to write into
    // it.
    group.reset();
    if (bLoading)
        ReloadGroup(m_nCurGroupId);
}

BOOL CDatView::ReloadGroup(UINT nGroupId) {
    CDealMgr* mgr = DealMgr();
    // The trade view sets are loaded once, on first need, from the active service's XML, and
    // before the views that may use them are built.
    if (CMenuConfig* config = GetMenuConfig(); config && !config->GetTradeViewSets().IsLoaded())
        config->GetTradeViewSets().LoadOnce(CLayoutBuilder::GetTradeViewSetXML(mgr ? mgr->GetActServiceTSID() : CString()));
    m_nCurGroupId = nGroupId;
    SaveAndCloseViews();
    // The record is read again: the views' settings were just saved into it.
    m_pGroup = CTradeGroupDoc::Load(LayoutStore(), nGroupId);
    // FALSE when the record could not be loaded; the page is then laid out without views.
    BOOL built = BuildGroupTabs(nGroupId);
    CRect rc;
    GetClientRect(&rc);
    LayoutChildren(rc.Width(), rc.Height());
    EnableDealAll(mgr ? mgr->GetActServiceTSID() : CString(), TRUE, 0);
    // A reload opens on the first tab, whereas SwitchGroup goes to InitView.
    if (!m_bHtmlMode && m_tab.GetItemCount() > 0)
        m_tab.SetCurSel(0);
    PostMessage(WM_DATVIEW_ACTIVATETAB);
    return built;
}

// Passes the change to the views that have a window and to the bar's active dialog. Tabs that have
// not been opened are not told.
void CDatView::EnableDealAll(LPCTSTR lpszTSID, BOOL bEnable, int nValue) {
    if (m_bHtmlMode) {
        if (m_pSingleView && m_pSingleView->m_hWnd)
            m_pSingleView->EnableDeal(lpszTSID, bEnable);
    } else {
        for (int i = 0; i < m_tab.GetItemCount(); ++i)
            if (CViewBase* view = ViewOfWnd(m_tab.GetViewWindow(i)))
                view->EnableDeal(lpszTSID, bEnable);
    }
    // Switching order entry off also empties the page's cache.
    if (!bEnable)
        m_cache.Clear();
    if (m_pTradeBar && m_pTradeBar->m_hWnd)
        if (CDealHelper* deal = m_pTradeBar->GetActiveTradeDlgDealHelper())
            deal->EnableDeal(lpszTSID, bEnable, nValue);
}

CViewBase* CDatView::GetActiveView() const { return ViewOfWnd(const_cast<CDatView*>(this)->GetActiveViewWnd()); }

// ---- keys ---------------------------------------------------------------------

BOOL CDatView::PreTranslateMessage(MSG* pMsg) {
    // The base class has first say, so a key it uses does not change the tab.
    if (CqvView::PreTranslateMessage(pMsg))
        return TRUE;
    if (!pMsg || pMsg->message != WM_KEYDOWN || !m_hWnd || !m_tab.m_hWnd)
        return FALSE;
    const int count = m_tab.GetItemCount();
    if (count <= 0 || !(::GetAsyncKeyState(VK_CONTROL) & 0x8000))
        return FALSE;
    const bool shift = (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    int step = 0;
    // With Ctrl held, Tab and Page Down go forward, Shift+Tab and Page Up go back; Shift makes no
    // difference to the page keys.
    if ((pMsg->wParam == VK_TAB && !shift) || pMsg->wParam == VK_NEXT)
        step = 1;
    else if ((pMsg->wParam == VK_TAB && shift) || pMsg->wParam == VK_PRIOR)
        step = -1;
    if (!step)
        return FALSE;
    int sel = m_tab.GetCurSel();
    // Adding count keeps the value from going negative and wraps at both ends: with 3 tabs, going
    // forward from 2 gives (2+1+3)%3 = 0, and going back from 0 gives (0-1+3)%3 = 2. With no
    // selection the first tab is taken.
    sel = sel < 0 ? 0 : (sel + step + count) % count;
    OnSelectTab(0, sel);
    return TRUE;
}

// ---- messages -----------------------------------------------------------------

void CDatView::OnTabSelChange(NMHDR*, LRESULT* pResult) {
    if (pResult)
        *pResult = 0;
    // The strip is repainted now, so the new selection is visible while the view is being made.
    m_tab.UpdateWindow();
    MSG msg;
    // Drops clicks already queued for the tab strip, so that a burst of clicks does not start one
    // switch after another.
    while (::PeekMessage(&msg, m_tab.m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
    }
    // Cancelled before OnActivateTab, since the new view may start a request of its own there.
    if (CDealMgr* mgr = DealMgr())
        mgr->CancelRequest();
    OnActivateTab();
}

LRESULT CDatView::OnActivateTabMsg(WPARAM, LPARAM) {
    OnActivateTab();
    return 1;
}

// Takes the tab index from lParam and ignores wParam. Everything happens before it returns, so a
// caller can use the active view straight afterwards.
LRESULT CDatView::OnSelectTab(WPARAM, LPARAM lParam) {
    m_tab.SetCurSel(static_cast<int>(lParam));
    m_tab.UpdateWindow();
    if (CDealMgr* mgr = DealMgr())
        mgr->CancelRequest();
    OnActivateTab();
    return 1;
}

LRESULT CDatView::OnTradeContext(WPARAM wParam, LPARAM lParam) {
    // The shared bar hands its orders to the page: the view shown sends them
    // (an order-entry view); with another view shown, the page sends them on
    // that view's behalf.
    const int code = static_cast<int>(wParam);
    if (code == VT_CTX_BASKET_ORDER || code == VT_CTX_BASKET_ORDERS) {
        // 加入下單匣 of the shared bar: the main frame takes the order to this
        // page's basket (the bar keeps its order); 0 when the page has none.
        std::pair<int, int> basket(-1, -1);
        // Target type 2 is the order basket; the pair is (-1, -1) when the group names none.
        GetViewTarget(basket, 2);
        CWnd* frame = HostFrame();
        if (!lParam || basket.first < 0 || basket.second < 0 || !frame || !frame->GetSafeHwnd())
            return 0;
        return frame->SendMessage(WM_VT_TRADE_CONTEXT, wParam, lParam);
    }
    CViewBase* view = GetActiveView();
    // An order-entry view receives every other context code unchanged, and its answer becomes the
    // bar's answer.
    if (dynamic_cast<CViewTrade*>(view))
        return view->SendMessage(WM_VT_TRADE_CONTEXT, wParam, lParam);
    // Without an order-entry view, only code -1 with an order is served; other codes return 0.
    if (static_cast<int>(wParam) == -1 && lParam)
        return CViewTrade::SendOrderFrom(this, this, reinterpret_cast<COrder*>(lParam));
    return 0;
}

// Packs go to the view only if it is a CViewStrategyDeal; otherwise they are dropped and the
// caller frees them.
void HandStrategyPacks(CViewBase* current, CPtrArray* packs) {
    if (auto* deal = dynamic_cast<CViewStrategyDeal*>(current); deal && packs)
        deal->AddStrategyPacks(packs, FALSE, TRUE);
}

void HandStrategySaved(CViewBase* current) {
    if (dynamic_cast<CViewStrategyTrack*>(current))
        if (IStrategyServices* frames = GetStrategyServices())
            frames->NotifyStrategyTrackViews();
}

void HandStrategyOrders(CViewBase* current, std::vector<COrder>* orders) {
    if (auto* deal = dynamic_cast<CViewStrategyDeal*>(current); deal && orders)
        deal->AddOrders(orders, FALSE, TRUE);
}

LRESULT CDatView::OnStrategyPacks(WPARAM wParam, LPARAM lParam) {
    // The list (a CStrategyPackVector, which deletes its packs) is freed here.
    std::unique_ptr<CPtrArray> packs(reinterpret_cast<CPtrArray*>(lParam));
    if (!packs)
        return 1;
    // The tab is selected first, because that makes its view when it does not exist yet; the view
    // looked up next is then the one that takes the packs.
    SelectStrategyTab(static_cast<int>(wParam));
    HandStrategyPacks(GetView(m_tab.m_hWnd ? m_tab.GetCurSel() : -1), packs.get());
    return 1;
}

LRESULT CDatView::OnStrategyObject(WPARAM wParam, LPARAM lParam) {
    // A strategy was saved: the tab of the tracking view shows, and every
    // tracking view reads the history again.
    delete reinterpret_cast<CObject*>(lParam);
    SelectStrategyTab(static_cast<int>(wParam));
    HandStrategySaved(GetView(m_tab.m_hWnd ? m_tab.GetCurSel() : -1));
    return 1;
}

// The message passes the vector to the page, which frees it on return even if no view took the
// orders. Unlike the packs, a null list still selects the tab.
LRESULT CDatView::OnStrategyOrders(WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<std::vector<COrder>> orders(reinterpret_cast<std::vector<COrder>*>(lParam));
    SelectStrategyTab(static_cast<int>(wParam));
    HandStrategyOrders(GetView(m_tab.m_hWnd ? m_tab.GetCurSel() : -1), orders.get());
    return 1;
}

// An index out of range is ignored. A tab already selected is not activated again, which spares
// its view another WM_INITIALUPDATE.
void CDatView::SelectStrategyTab(int nTab) {
    if (!m_tab.m_hWnd || nTab < 0 || nTab >= m_tab.GetItemCount())
        return;
    if (m_tab.GetCurSel() != nTab) {
        m_tab.SetCurSel(nTab);
        OnActivateTab();
    }
}

LRESULT CDatView::OnStrategyRefresh(WPARAM, LPARAM lParam) {
    // The strategy history changed: every tracking view reads it again.
    delete reinterpret_cast<CObject*>(lParam);
    // Unlike a saved strategy, a changed history does not move the user to another tab.
    if (IStrategyServices* frames = GetStrategyServices())
        frames->NotifyStrategyTrackViews();
    return 1;
}

// ---- host interface -------------------------------------------------------------

std::pair<int, int> CDatView::GetViewTarget(std::pair<int, int>& out, int nType) {
    // Translates the type numbers of the host interface (0 query, 1 match, 2 basket, 3 order, 4
    // track, 5 pre-order) into the record's own target indexes, so the two numberings can differ.
    static constexpr int kTargetOfType[6] = {CTradeGroupDoc::QueryView,  CTradeGroupDoc::MatchView,
                                             CTradeGroupDoc::OrderBucket, CTradeGroupDoc::OrderView,
                                             CTradeGroupDoc::TrackView,  CTradeGroupDoc::PreOrderView};
    // The pair is (group id, tab index); a type outside 0 to 5 gives (-1, -1), which callers
    // detect by the negative values.
    out = nType >= 0 && nType < 6 ? m_targets[kTargetOfType[nType]] : std::pair<int, int>(-1, -1);
    return out;
}

HWND CDatView::GetActiveViewWnd() {
    if (m_bHtmlMode)
        return m_pSingleView ? m_pSingleView->GetSafeHwnd() : nullptr;
    return m_tab.GetViewWindow(m_tab.GetCurSel());
}

void CDatView::GetViewCaption(CString& out, int nIndex) {
    CXTPTabManagerItem* item = m_tab.GetItem(nIndex);
    out = item ? item->GetCaption() : CString();
}

CViewBase* CDatView::GetView(int nIndex) { return ViewOfWnd(m_tab.GetViewWindow(nIndex)); }

// Packs the group kind into the low word and the tab into the high word, the form JumpToView
// unpacks: kind 2 with tab 3 becomes 0x00030002. A missing target fails the first test and returns
// FALSE.
BOOL CDatView::OpenQueryView(int) {
    std::pair<int, int> target;
    GetViewTarget(target, 0);
    if (target.first < kTradeGroupFirstId || target.second < 0)
        return FALSE;
    return PostToMainFrame(MAKELONG(target.first - kTradeGroupFirstId, target.second), 0);
}

// Posted, because a jump may close the very view that asked for it. TRUE only says that the
// message was queued.
BOOL CDatView::PostToMainFrame(WPARAM wParam, LPARAM lParam) {
    CWnd* frame = HostFrame();
    if (!frame || !frame->m_hWnd)
        return FALSE;
    return frame->PostMessage(WM_MAINFRAME_TRADEJUMP, wParam, lParam);
}

// A main frame that does not offer the page interface counts as screen 4.
BOOL CDatView::IsScreenFourActive() {
    auto* main = dynamic_cast<IFramePages*>(GetMainFrameOfWnd(this));
    return !main || main->GetCurrentScreen() == 4;
}

// Takes ownership of the array and its orders and frees those waiting before. Being given the
// array it already holds changes nothing, as freeing it first would leave a dangling pointer. The
// orders reach a view at the next OnActivateTab.
void CDatView::SetPendingOrders(COrderPtrArray* pOrders) {
    if (pOrders == m_pPendingOrders)
        return;
    DeletePendingOrders();
    m_pPendingOrders = pOrders;
}

void CDatView::GetUserDataDir(CString& out) { out = GetQvcPathMgr().GetUserDataDir(); }

CFrameWnd* CDatView::GetMainFrame(CWnd* pWnd) { return dynamic_cast<CFrameWnd*>(GetMainFrameOfWnd(pWnd)); }

CFrameMgr* CDatView::GetFrameMgr() {
    IFrameMgrServices* frames = GetFrameMgrServices();
    return frames ? frames->GetFrameMgrObject() : nullptr;
}

CBucketOrderMgr* CDatView::GetBucketOrderMgr() {
    IBasketServices* mgr = GetBasketServices();
    return mgr ? mgr->GetBucketOrderMgr() : nullptr;
}

CTradePaneContext* CDatView::GetTradePaneContext(CWnd* pWnd) { return ::GetTradePaneContext(pWnd, ""); }

CString CDatView::GetMainFrameTradeTSID(CWnd* pWnd) { return ::GetMainFrameTradeTSID(pWnd); }

void CDatView::GetOrderSourceName(CString& out, LPCTSTR lpszTSID, WORD wType, char cCode) {
    out.Empty();
    if (CTradeSvcConfig* config = GetTradeSvcConfig(lpszTSID ? lpszTSID : ""))
        if (!config->GetSourceName(wType, cCode, out))
            out.Empty();
}

BOOL CDatView::ResolveSymbolEntry(CWnd* pEdit, CWnd* pOwner, LPCTSTR lpszText, CString& strID, CString& strDisplay) {
    // The symbol entry: the table, the quote service's search, else the search dialog.
    return ResolveSymbolInEdit(pEdit, pOwner ? pOwner : this, lpszText ? lpszText : "", strID, strDisplay);
}

void CDatView::RunMenuHandler(DWORD_PTR dwValue, LPCTSTR lpszParam, LPCTSTR lpszClass) {
    // A web item a view offers: its handler class opens the page, signing
    // the customer in the way the class does.
    RunTradeViewMenuHandler(dwValue, lpszParam, lpszClass);
}

CString CDatView::BuildWebLoginRequest(CString& strHeader, LPCTSTR lpszText) {
    // Emptied first, so that without a manager the caller gets neither a request nor an old
    // header.
    strHeader.Empty();
    CMgrVT2* mgr = GetMgrVT2();
    return mgr ? mgr->BuildWebLoginRequest(strHeader, lpszText ? lpszText : "") : CString();
}

void CDatView::RequestAccountRefresh(LPCTSTR lpszTSID, int nAccountType) {
    if (CMgrVT2* mgr = GetMgrVT2())
        mgr->RequestAccountRefresh(lpszTSID ? lpszTSID : "", nAccountType);
}

// Owns the order from here on and frees it on return. Kinds 1 and 7 lead to group 1, all others to
// group 0; kind 9, for example, opens group 0.
void CDatView::ShowOrderInGroup(int nGroupKind, int nTab, int nSubTab, COrder* pOrder) {
    std::unique_ptr<COrder> order(pOrder);
    const int target = (nGroupKind == 1 || nGroupKind == 7) ? 1 : 0;
    if (target != m_nCurKind)
        SwitchGroup(target);
    // Sent, not posted, so the tab's view exists when the inner tab is chosen below.
    SendMessage(WM_DATVIEW_SELECTTAB, target, nTab);
    if (nSubTab != -1)
        if (auto* container = dynamic_cast<CViewTabContainer*>(GetActiveView());
            container && container->GetCurSel() != nSubTab)
            container->SetCurSel(nSubTab);
    if (order && m_pTradeBar && m_pTradeBar->m_hWnd) {
        // The bar changes to the order's market first, because the active dialog fetched next
        // depends on it.
        m_pTradeBar->ChangeTrade(order->DealType, 0);
        if (CTradeBarCtxInterface* dlg = m_pTradeBar->GetActiveTradeDlgInterface())
            dlg->LoadOrder(order.get(), 1, 0);
    }
}

BOOL CDatView::JumpToView(WPARAM wParam, LPARAM lParam) {
    // Held from the first line, so the order is freed on each way out, including a refused kind.
    std::unique_ptr<COrder> order(reinterpret_cast<COrder*>(lParam));
    // Read as a signed 16-bit value, so that 0xFFFF becomes -1 and is refused below.
    const int kind = static_cast<short>(LOWORD(wParam));
    const int tab = HIWORD(wParam);
    if (kind < 0 || kind >= kTradeGroupNone)
        return FALSE;
    // Raised while the group and tab change, so that code running during the jump can tell it from
    // a user's own switch; it is lowered before the return.
    m_bMainFrameJump = TRUE;
    if (kind != m_nCurKind)
        SwitchGroup(kind);
    // Makes and activates the view immediately, so GetActiveView below finds it without waiting
    // for the message SwitchGroup posted.
    OnSelectTab(0, tab);
    CViewBase* view = GetActiveView();
    if (order && view) {
        if (auto* trade = dynamic_cast<CViewTrade*>(view)) {
            // An order-entry view under the page's shared bar has no bar of
            // its own: the order goes into the page's.
            if (!trade->LoadOrderToBar(order.get()) && m_pTradeBar && m_pTradeBar->m_hWnd) {
                m_pTradeBar->ChangeTrade(order->DealType, 0);
                if (CTradeBarCtxInterface* dlg = m_pTradeBar->GetActiveTradeDlgInterface())
                    dlg->LoadOrder(order.get(), 1, 0);
            }
        } else {
            // A view that is no order-entry view takes the order as the data to query by.
            view->SetQueryData(order.get());
        }
    }
    m_bMainFrameJump = FALSE;
    return view != nullptr;
}
