// The trade book: the active service's accounting group as tabs of trade
// views in a plain window, and the host interface of its views.
#include "trade/orderentry/tradebookwnd.h"
#include "common/symbol/symbolinput.h"
#include "trade/connection/tradepageframe.h"

#include "common/frame/framemgrservices.h"
#include "common/frame/framepages.h"
#include "trade/quick/basketservices.h"
#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/menu/tradeconfigkeys.h"
#include "common/stock/stockmgr.h"
#include "dizi/dadizazoraveriv.h"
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
#include "trade/views/tradekinds.h"
#include "common/menu/menuconfig.h"
#include "common/menu/tradeviewsets.h"

IMPLEMENT_DYNCREATE(CTradeBookWnd, CWnd)

BEGIN_MESSAGE_MAP(CTradeBookWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_NOTIFY(TCN_SELCHANGE, kDatViewTabId, OnTabSelChange)
    ON_MESSAGE(WM_DATVIEW_ACTIVATETAB, OnActivateTabMsg)
    ON_MESSAGE(WM_DATVIEW_SELECTTAB, OnSelectFirstTab)
END_MESSAGE_MAP()

namespace {

CViewBase* ViewOfWnd(HWND hWnd) {
    if (!hWnd || !::IsWindow(hWnd)) return nullptr;
    return dynamic_cast<CViewBase*>(CWnd::FromHandlePermanent(hWnd));
}

CFrameWnd* FirstMainFrame() {
    IFrameMgrServices* mgr = GetFrameMgrServices();
    return mgr ? dynamic_cast<CFrameWnd*>(mgr->GetMainFrameWnd(0)) : nullptr;
}

} // namespace

CTradeBookWnd::CTradeBookWnd() = default;

CTradeBookWnd::~CTradeBookWnd() { m_cache.Clear(); }

BOOL CTradeBookWnd::Create(CWnd* parent, UINT id) {
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
}

int CTradeBookWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_tab.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                      kDatViewTabId))
        return -1;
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
    if (g_pStockMgr) g_pStockMgr->AddNotifyWnd(m_hWnd);
    return 0;
}

void CTradeBookWnd::OnDestroy() {
    CloseViews();
    if (m_tab.m_hWnd) m_tab.DestroyWindow();
    m_cache.Clear();
    if (g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    CWnd::OnDestroy();
}

void CTradeBookWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (cx && cy && m_tab.m_hWnd && m_tab.IsWindowEnabled()) m_tab.MoveWindow(0, 0, cx, cy);
}

BOOL CTradeBookWnd::OnEraseBkgnd(CDC* pDC) {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, GetXtremeColor(COLOR_WINDOW));
    return TRUE;
}

int CTradeBookWnd::GetTabCount() const { return m_tab.m_hWnd ? const_cast<CDatMainTab&>(m_tab).GetItemCount() : 0; }

CString CTradeBookWnd::GetTabCaption(int index) const {
    CXTPTabManagerItem* item = const_cast<CDatMainTab&>(m_tab).GetItem(index);
    return item ? item->GetCaption() : CString();
}

// ---- loading ------------------------------------------------------------------

void CTradeBookWnd::CloseViews() {
    if (CDealMgr* mgr = DealMgr()) mgr->CancelRequest();
    if (!m_tab.m_hWnd) return;
    for (int i = 0; i < m_tab.GetItemCount(); ++i)
        if (HWND view = m_tab.GetViewWindow(i); view && ::IsWindow(view)) ::DestroyWindow(view);
    m_tab.DeleteAllItems();
}

BOOL CTradeBookWnd::LoadTradeBook() {
    CMenuConfig* config = GetMenuConfig();
    CDealMgr* deal = DealMgr();
    if (!config || !deal || !m_tab.m_hWnd) return FALSE;
    const CString xml = CLayoutBuilder::GetTradeBookXML(deal->GetActServiceTSID());
    CloseViews();
    m_bPreCreate = FALSE;
    for (auto& target : m_targets) target = {-1, -1};
    // The menu configuration's record of group 513 is replaced from the
    // service's trade-book layout; without one the book stays empty.
    CTradeViewGroupMap& groups = config->GetTradeViewGroups();
    groups.ReloadGroupFromText(xml, kTradeBookGroupId);
    const CTradeViewGroup* group = groups.FindGroup(kTradeBookGroupId);
    if (xml.IsEmpty() || !group) return FALSE;
    m_targets[CTradeGroupDoc::OrderView] = {group->m_orderView.x, group->m_orderView.y};
    m_targets[CTradeGroupDoc::TrackView] = {group->m_trackView.x, group->m_trackView.y};
    m_targets[CTradeGroupDoc::QueryView] = {group->m_queryView.x, group->m_queryView.y};
    m_targets[CTradeGroupDoc::PreOrderView] = {group->m_preOrderView.x, group->m_preOrderView.y};
    m_targets[CTradeGroupDoc::MatchView] = {group->m_matchView.x, group->m_matchView.y};
    m_targets[CTradeGroupDoc::OrderBucket] = {group->m_orderBucket.x, group->m_orderBucket.y};
    m_bPreCreate = group->m_preCreate;
    for (int i = 0; i < group->m_viewCount; ++i) m_tab.InsertView(i, group->GetViewDescription(i), nullptr, -1);
    const int count = m_tab.GetItemCount();
    if (m_bPreCreate)
        for (int i = 0; i < count; ++i) CreateBookView(i);
    CRect rc;
    GetClientRect(&rc);
    if (rc.Width() && rc.Height()) m_tab.MoveWindow(0, 0, rc.Width(), rc.Height());
    if (count > 0) m_tab.SetCurSel(0);
    m_bLoaded = TRUE;
    PostMessage(WM_DATVIEW_ACTIVATETAB);
    return TRUE;
}

CViewBase* CTradeBookWnd::CreateBookView(int nIndex) {
    // The view element comes from the group record the book was built from.
    CMenuConfig* config = GetMenuConfig();
    const CTradeViewGroup* group = config ? config->GetTradeViewGroups().FindGroup(kTradeBookGroupId) : nullptr;
    if (!group || !m_tab.GetItem(nIndex)) return nullptr;
    const CString xml = group->GetViewXml(nIndex);
    if (xml.IsEmpty()) return nullptr;
    try {
        CXTPPropExchangeXMLNode px(TRUE, nullptr, CTradeGroupDoc::ViewElementName(nIndex));
        if (!px.LoadFromString(xml)) return nullptr;
        px.SetCompactMode(TRUE);
        CRuntimeClass* cls = nullptr;
        if (!px.ExchangeRuntimeClass(szTcClass, cls, RUNTIME_CLASS(CViewBase)) || !cls ||
            !cls->IsDerivedFrom(RUNTIME_CLASS(CViewBase))) {
            CString name;
            PX_String(&px, szTcClass, name, "");
            CString detail;
            detail.Format("trade book view %d class '%s'", nIndex, name.GetString());
            CQvLogMgr::WriteLog("CTradeBookWnd", "UNKNOWN_VIEW_CLASS", detail);
            return nullptr;
        }
        DWORD footer = 0, viewData = 0;
        int noTitle = 0;
        PX_DWord(&px, szTcFooter, footer, 0);
        PX_Int(&px, szTcNoTitle, noTitle, 0);
        PX_DWord(&px, szTcViewData, viewData, 0);
        auto* view = dynamic_cast<CViewBase*>(cls->CreateObject());
        if (!view) return nullptr;
        view->SetOwner(this);
        view->SetFooterID(footer);
        view->EnableIndicator(noTitle != 1);
        CCreateContext context;
        context.m_pNewViewClass = cls;
        if (!view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), &m_tab, kTradeViewFirstId + nIndex, &context))
            return nullptr;   // a view whose window failed deletes itself
        view->SetViewData(viewData);
        m_tab.SetViewWindow(nIndex, view->m_hWnd);
        view->SetDatViewFace(this);
        view->SetActiveConfigFace(QVGetReportConfigUtil());
        view->SetTradeServiceInterface(QVGetTradeServiceUtil());
        // A tab container keeps its frame activation here: its shown
        // sub-view becomes the active view of the book's frame.
        px.SetLoading(TRUE);
        try {
            view->DoPropExchange(&px);
        } catch (...) {
            m_tab.SetViewWindow(nIndex, nullptr);
            view->DestroyWindow();
            return nullptr;
        }
        return view;
    } catch (...) {
        return nullptr;
    }
}

void CTradeBookWnd::OnActivateTab() {
    if (!m_tab.m_hWnd) return;
    const int sel = m_tab.GetCurSel();
    if (sel < 0) return;
    HWND hWnd = m_tab.GetViewWindow(sel);
    if (!hWnd) {
        CViewBase* made = CreateBookView(sel);
        if (!made) return;
        // Selected again, so that the strip shows the new window.
        m_tab.SetSelectedItem(nullptr);
        m_tab.SetCurSel(sel);
        hWnd = made->GetSafeHwnd();
    }
    if (CViewBase* view = ViewOfWnd(hWnd)) {
        view->SendMessage(WM_INITIALUPDATE);
        view->UpdateWindow();
    }
}

void CTradeBookWnd::EnableDealAll(BOOL bEnable, LPCTSTR lpszTSID) {
    if (m_tab.m_hWnd)
        for (int i = 0; i < m_tab.GetItemCount(); ++i)
            if (CViewBase* view = ViewOfWnd(m_tab.GetViewWindow(i))) view->EnableDeal(lpszTSID, bEnable);
    if (!bEnable) {
        m_cache.Clear();
        m_bLoaded = FALSE;
    }
}

void CTradeBookWnd::SetLoginState(LPCTSTR lpszText, BOOL bLoggedIn) { EnableDealAll(bLoggedIn, lpszText); }

// ---- messages -----------------------------------------------------------------

void CTradeBookWnd::OnTabSelChange(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    m_tab.UpdateWindow();
    // Clicks made while the switch is under way are dropped.
    MSG pending;
    while (::PeekMessage(&pending, m_tab.m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
    }
    if (CDealMgr* mgr = DealMgr()) mgr->CancelRequest();
    OnActivateTab();
}

LRESULT CTradeBookWnd::OnActivateTabMsg(WPARAM, LPARAM) {
    OnActivateTab();
    return 0;
}

LRESULT CTradeBookWnd::OnSelectFirstTab(WPARAM, LPARAM) {
    if (!m_tab.m_hWnd || m_tab.GetItemCount() == 0) return 0;
    m_tab.SetCurSel(0);
    m_tab.UpdateWindow();
    if (CDealMgr* mgr = DealMgr()) mgr->CancelRequest();
    OnActivateTab();
    return 0;
}

// ---- host interface -------------------------------------------------------------

std::pair<int, int> CTradeBookWnd::GetViewTarget(std::pair<int, int>& out, int nType) {
    static constexpr int kTargetOfType[6] = {CTradeGroupDoc::QueryView,  CTradeGroupDoc::MatchView,
                                             CTradeGroupDoc::OrderBucket, CTradeGroupDoc::OrderView,
                                             CTradeGroupDoc::TrackView,  CTradeGroupDoc::PreOrderView};
    out = nType >= 0 && nType < 6 ? m_targets[kTargetOfType[nType]] : std::pair<int, int>(-1, -1);
    return out;
}

CViewBase* CTradeBookWnd::GetView(int nIndex) { return m_tab.m_hWnd ? ViewOfWnd(m_tab.GetViewWindow(nIndex)) : nullptr; }

BOOL CTradeBookWnd::OpenQueryView(int nDeal) {
    // The query views live in the main frame's trade page: the first main
    // frame opens the group of the deal on its query tab.
    CFrameWnd* main = FirstMainFrame();
    if (!main || !main->GetSafeHwnd()) return FALSE;
    std::pair<int, int> target(-1, -1);
    auto* trade = dynamic_cast<ITradePageFrame*>(main);
    if (auto* page = trade ? dynamic_cast<CDatView*>(trade->GetTradeView()) : nullptr) page->GetViewTarget(target, 0);
    const int tab = target.second < 0 ? 0 : target.second;
    return main->PostMessage(WM_MAINFRAME_TRADEJUMP, MAKELONG(DealToGroupKind(nDeal), tab), 0);
}

BOOL CTradeBookWnd::PostToMainFrame(WPARAM wParam, LPARAM lParam) {
    CFrameWnd* main = FirstMainFrame();
    return main && main->GetSafeHwnd() ? main->PostMessage(WM_MAINFRAME_TRADEJUMP, wParam, lParam) : FALSE;
}

void CTradeBookWnd::SetPendingOrders(COrderPtrArray* pOrders) {
    // The book takes no orders: they are released.
    if (!pOrders) return;
    for (INT_PTR i = 0; i < pOrders->GetSize(); ++i) delete pOrders->GetAt(i);
    delete pOrders;
}

void CTradeBookWnd::GetUserDataDir(CString& out) { out = GetQvcPathMgr().GetUserDataDir(); }

CFrameWnd* CTradeBookWnd::GetMainFrame(CWnd*) { return FirstMainFrame(); }

CFrameMgr* CTradeBookWnd::GetFrameMgr() {
    IFrameMgrServices* frames = GetFrameMgrServices();
    return frames ? frames->GetFrameMgrObject() : nullptr;
}

CTradePaneContext* CTradeBookWnd::GetTradePaneContext(CWnd*) {
    CFrameWnd* main = FirstMainFrame();
    return main ? ::GetTradePaneContext(main, "") : nullptr;
}

CString CTradeBookWnd::GetMainFrameTradeTSID(CWnd*) {
    CDealMgr* deal = DealMgr();
    return deal ? deal->GetActServiceTSID() : CString();
}

void CTradeBookWnd::GetOrderSourceName(CString& out, LPCTSTR lpszTSID, WORD wType, char cCode) {
    // The text the service's own configuration lists; empty otherwise.
    out.Empty();
    if (CTradeSvcConfig* config = GetTradeSvcConfig(lpszTSID ? lpszTSID : ""))
        if (!config->GetSourceName(wType, cCode, out))
            out.Empty();
}

BOOL CTradeBookWnd::ResolveSymbolEntry(CWnd* pEdit, CWnd* pOwner, LPCTSTR lpszText, CString& strID, CString& strDisplay) {
    // The symbol entry: the table, the quote service's search, else the search dialog.
    return ResolveSymbolInEdit(pEdit, pOwner ? pOwner : this, lpszText ? lpszText : "", strID, strDisplay);
}

void CTradeBookWnd::RequestAccountRefresh(LPCTSTR lpszTSID, int nAccountType) {
    if (CMgrVT2* mgr = GetMgrVT2()) mgr->RequestAccountRefresh(lpszTSID ? lpszTSID : "", nAccountType);
}

int CTradeBookWnd::RouteToTargetView(int nType, LPARAM lParam) {
    std::pair<int, int> target(-1, -1);
    GetViewTarget(target, nType);
    if (!m_tab.m_hWnd) return 0;
    if (target.second >= 0 && target.second < m_tab.GetItemCount() && m_tab.GetCurSel() != target.second) {
        m_tab.SetCurSel(target.second);
        OnActivateTab();
    }
    HWND hWnd = m_tab.GetViewWindow(m_tab.GetCurSel());
    if (!hWnd) return 0;
    // Orders for a tab container go to the sub-tab the first order names.
    const auto* orders = reinterpret_cast<const COrderPtrArray*>(lParam);
    auto* container = dynamic_cast<CViewTabContainer*>(ViewOfWnd(hWnd));
    if (container && orders && orders->GetSize() > 0 && orders->GetAt(0)) {
        const int sub = orders->GetAt(0)->SubViewIndex;
        if (container->GetCurSel() != sub) container->SetCurSel(sub);
        HWND subWnd = container->GetTab().GetViewWindow(sub);
        if (!subWnd || !::IsWindow(subWnd)) return 0;
        ::SendMessage(subWnd, WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-14), lParam);
        return 1;
    }
    ::SendMessage(hWnd, WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-14), lParam);
    return 1;
}

void CTradeBookWnd::ShowOrderInGroup(int, int, int, COrder* pOrder) { delete pOrder; }

void CTradeBookWnd::RunMenuHandler(DWORD_PTR value, LPCTSTR lpszParam, LPCTSTR lpszClass) {
    RunTradeViewMenuHandler(value, lpszParam, lpszClass);
}

CString CTradeBookWnd::BuildWebLoginRequest(CString& strHeader, LPCTSTR lpszText) {
    strHeader.Empty();
    CMgrVT2* mgr = GetMgrVT2();
    return mgr ? mgr->BuildWebLoginRequest(strHeader, lpszText ? lpszText : "") : CString();
}

BOOL CTradeBookWnd::IsScreenFourActive() {
    auto* main = dynamic_cast<IFramePages*>(FirstMainFrame());
    return !main || main->GetCurrentScreen() == 4;
}

CBucketOrderMgr* CTradeBookWnd::GetBucketOrderMgr() {
    IBasketServices* mgr = GetBasketServices();
    return mgr ? mgr->GetBucketOrderMgr() : nullptr;
}
