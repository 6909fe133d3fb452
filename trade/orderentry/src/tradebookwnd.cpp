// The trade book: the active service's accounting group as tabs of trade
// views in a plain window, and the host interface of its views.
#include "trade/orderentry/tradebookwnd.h"
#include "common/symbol/symbolinput.h"
#include "trade/connection/tradepageframe.h"

#include "common/frame/framemgrservices.h"
#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/menu/tradeconfigkeys.h"
#include "common/stock/stockmgr.h"
#include "kit/xtppropexchange.h"
#include "kit/xtptheme.h"
#include "qvtradeview/tradeservice.h"
#include "qvlog/qvlogmgr.h"
#include "qvreport/qvreport.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/layout.h"
#include "qvtrade/tradebar.h"
#include "trade/connection/mgrvt2.h"
#include "trade/orderentry/datview.h"
#include "trade/views/tradegroupdoc.h"
#include "trade/connection/tradepanes.h"
#include "trade/views/viewtabcontainer.h"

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

// The trade page's group kind of a market kind (Deal).
int DealToGroupKind(int deal) {
    switch (deal) {
    case 0: return 0;
    case 1: case 2: case 3: case 6: return 1;
    case 4: return 9;
    case 5: return 11;
    default: return kTradeGroupNone;
    }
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
    paint->SetPosition(xtpTabPositionTop);
    paint->DisableLunaColors(FALSE);
    m_tab.SetPaintManager(paint);
    if (g_pStockMgr) g_pStockMgr->AddNotifyWnd(m_hWnd);
    return 0;
}

void CTradeBookWnd::OnDestroy() {
    CloseViews();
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
    CDealMgr* deal = DealMgr();
    if (!deal || !m_tab.m_hWnd) return FALSE;
    const CString tsid = deal->GetActServiceTSID();
    const CString xml = CLayoutBuilder::GetTradeBookXML(tsid);
    CloseViews();
    m_pGroup.reset();
    for (auto& target : m_targets) target = {-1, -1};
    if (xml.IsEmpty()) return FALSE;
    CXTPPropExchangeXMLNode store(TRUE, nullptr, szTcVexoConfig);
    if (!store.LoadFromString(xml)) return FALSE;
    m_pGroup = CTradeGroupDoc::Load(&store, kTradeBookGroupId);
    if (!m_pGroup) return FALSE;
    for (int t = 0; t < 6; ++t) m_targets[t] = m_pGroup->targets[t];
    const int count = static_cast<int>(m_pGroup->viewXml.GetSize());
    for (int i = 0; i < count; ++i) m_tab.InsertView(i, m_pGroup->captions[i], nullptr, -1);
    if (m_pGroup->PreCreate)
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
    if (!m_pGroup || nIndex < 0 || nIndex >= m_pGroup->viewXml.GetSize() || !m_tab.GetItem(nIndex)) return nullptr;
    const CString xml = m_pGroup->viewXml[nIndex];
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
        if (auto* container = dynamic_cast<CViewTabContainer*>(view)) container->SetNoFrameActivation(TRUE);
        px.SetLoading(TRUE);
        try {
            view->DoPropExchange(&px);
        } catch (...) {
            m_tab.SetViewWindow(nIndex, nullptr);
            view->DestroyWindow();
            return nullptr;
        }
        if (auto* container = dynamic_cast<CViewTabContainer*>(view)) container->SetNoFrameActivation(TRUE);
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
        view->SendMessage(0x364 /* WM_IDLEUPDATECMDUI */, TRUE, 0);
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

void CTradeBookWnd::GetOrderSourceName(CString& out, LPCTSTR, WORD wType, char cCode) {
    out.Empty();
    if (IActReportConfig* config = QVGetReportConfigUtil()) config->GetSourceName(wType, cCode, out);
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
    if (auto* container = dynamic_cast<CViewTabContainer*>(ViewOfWnd(hWnd))) {
        CViewBase* sub = container->GetCurrentSubView();
        if (!sub || !sub->GetSafeHwnd()) return 0;
        sub->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-14), lParam);
        return 1;
    }
    ::SendMessage(hWnd, WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-14), lParam);
    return 1;
}

void CTradeBookWnd::ShowOrderInGroup(int, int, int, COrder* pOrder) { delete pOrder; }
