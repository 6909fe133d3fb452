// The tab container trade view.
#include "trade/views/viewtabcontainer.h"

#include "common/base/appwnd.h"
#include "pages/view/pagedocument.h"
#include "common/menu/tradeconfigkeys.h"
#include "dizi/dadizazoraveriv.h"
#include "kit/xtppropexchange.h"
#include "qvtradeview/tradeservice.h"
#include "qvreport/qvreport.h"
#include "qvtrade/dealmgr.h"
#include "trade/views/tradegroupdoc.h"
#include "trade/connection/tradesvcconfig.h"
#include "common/frame/framemgrservices.h"
#include "win32/afxwin.h"

// Hosts several trade views as the pages of one tab control. Loading in DoPropExchange builds them
// from the layout: CreateSubView makes the window and inserts the tab, then the page reads its own
// section and receives its service and configuration interfaces. The tab control is the parent of
// the pages, so the container's window must exist before loading. OnInitialUpdate, SetCurSel and a
// click on a tab lead to ActivateSelected, which initialises the chosen page and can make it the
// frame's active view. m_pCurView remembers the page last activated, so that its query state can
// be reset at the next switch.
IMPLEMENT_DYNCREATE(CViewTabContainer, CViewBase)

BEGIN_MESSAGE_MAP(CViewTabContainer, CViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_NOTIFY(TCN_SELCHANGE, kTabContainerTabId, OnTabSelChange)
END_MESSAGE_MAP()

CViewTabContainer::CViewTabContainer() : CViewBase(0u) {}

CViewTabContainer::~CViewTabContainer() = default;

int CViewTabContainer::OnCreate(LPCREATESTRUCT lpcs) {
    if (CViewBase::OnCreate(lpcs) == -1)
        return -1;
    if (!m_tab.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                      kTabContainerTabId))
        return -1;
    auto* paint = new CXTPTabPaintManager;
    paint->SetAppearance(static_cast<XTPTabAppearanceStyle>(9));
    paint->SetLayout(static_cast<XTPTabLayoutStyle>(0));
    paint->SetColor(static_cast<XTPTabColorStyle>(32));
    // Done after SetColor, so that these four colours override what the style has set. A paint
    // manager without a colour set keeps the style as it is.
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

void CViewTabContainer::OnSize(UINT nType, int cx, int cy) {
    CViewBase::OnSize(nType, cx, cy);
    // Guards against a size message that arrives while the tab control has no window.
    if (m_tab.m_hWnd)
        m_tab.MoveWindow(0, 0, cx, cy, TRUE);
}

// The tab control covers the client area, so erasing beneath it would just cause flicker.
BOOL CViewTabContainer::OnEraseBkgnd(CDC*) { return TRUE; }

// Initialises the selected page alone; the others wait until they are selected.
void CViewTabContainer::OnInitialUpdate() { ActivateSelected(); }

void CViewTabContainer::DoPropExchange(CXTPPropExchange* pPX) {
    if (!pPX)
        return;
    // Saving writes the selected index and nothing else; the pages are not asked for their
    // settings here.
    if (!pPX->IsLoading()) {
        int sel = GetCurSel();
        pPX->UseDefaultOnSave(FALSE);
        PX_Int(pPX, szTcInitView, sel, 0);
        return;
    }
    DWORD initView = 0;
    PX_DWord(pPX, szTcInitView, initView, 0);
    // With tabs already present, a load changes the selection and builds nothing.
    if (m_tab.GetItemCount() == 0) {
        for (DWORD i = 0; i < m_nViewCount; ++i) {
            const CString name = CTradeGroupDoc::ViewElementName(static_cast<int>(i));
            // An element the layout lacks reads as defaults: a plain view.
            CXTPPropExchangeSection section(pPX->GetSection(name));
            if (auto* node = dynamic_cast<CXTPPropExchangeXMLNode*>(&section))
                node->SetCompactMode(TRUE);
            CRuntimeClass* cls = nullptr;
            if (!section->ExchangeRuntimeClass(szTcClass, cls, RUNTIME_CLASS(CViewBase)) || !cls)
                throw CViewLoadError("class of " + std::string(name.GetString()));
            DWORD footer = 0, viewData = 0;
            CString description;
            int icon = -1;
            PX_DWord(&section, szTcFooter, footer, 0);
            PX_String(&section, szTcDescription, description, "");
            PX_Int(&section, szTcIconIndex, icon, -1);
            PX_DWord(&section, szTcViewData, viewData, 0);
            CViewBase* view = CreateSubView(cls, footer, description, icon, viewData);
            // A page that cannot be made aborts the load and names its element. Skipping it would
            // shift the indexes of the pages after it, and with them the saved selection.
            if (!view)
                throw CViewLoadError("view of " + std::string(name.GetString()));
            view->DoPropExchange(&section);
            view->SetDatViewFace(GetDatViewFace());
            // The frame manager's trade-service interface, when there is one.
            if (GetFrameMgrServices())
                view->SetTradeServiceInterface(QVGetTradeServiceUtil());
            // The configuration of the deal manager's active service.
            CDealMgr* deals = DealMgr();
            const CString tsid = deals ? deals->GetActServiceTSID() : CString();
            IActReportConfig* config = tsid.IsEmpty() ? nullptr : GetTradeSvcConfig(tsid);
            // Without an active service, or when it has no configuration, the page works with the
            // one from QVGetReportConfigUtil.
            view->SetActiveConfigFace(config ? config : QVGetReportConfigUtil());
        }
    }
    // Goes to the tab control directly, because this class's own SetCurSel would activate the page
    // as well; that is left to OnInitialUpdate.
    m_tab.SetCurSel(static_cast<int>(initView));
}

// Reports failure as null, exceptions included, and DoPropExchange turns that into an error with
// the element's name. pClass must not be null; the caller has checked it.
CViewBase* CViewTabContainer::CreateSubView(CRuntimeClass* pClass, DWORD dwFooter, const CString& strCaption,
                                            int nIcon, DWORD dwViewData) {
    try {
        if (!pClass->IsDerivedFrom(RUNTIME_CLASS(CViewBase)))
            return nullptr;
        CObject* object = pClass->CreateObject();
        auto* view = dynamic_cast<CViewBase*>(object);
        if (!view) {
            delete object;
            return nullptr;
        }
        const int index = m_tab.GetItemCount();
        view->SetOwner(this);
        // Has to precede Create: CViewStrategyBaseFooter::OnCreate already reads the footer number
        // to load its strip.
        view->SetFooterID(dwFooter);
        view->EnableIndicator(IsIndicatorEnabled());
        CCreateContext context;
        context.m_pNewViewClass = pClass;
        context.m_pCurrentDoc = GetDocument();
        context.m_pNewDocTemplate = GetDocument() ? GetDocument()->GetDocTemplate() : nullptr;
        // Created without WS_VISIBLE, as a child of the tab control; the container is the owner.
        // The window id follows the tab's position, so the third page gets 0xE902.
        if (!view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), &m_tab, 0xE900 + index, &context))
            return nullptr;
        view->SetViewData(dwViewData);
        // A container inside one placed in a plain window stays off the
        // frame's active view too.
        if (auto* inner = dynamic_cast<CViewTabContainer*>(view))
            inner->SetNoFrameActivation(m_bNoFrameActivation);
        m_tab.InsertView(index, strCaption, view->m_hWnd, nIcon);
        return view;
    } catch (...) {
        return nullptr;
    }
}

void CViewTabContainer::EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) {
    CViewBase::EnableDeal(lpszTSID, bEnable);
    for (int i = 0; i < m_tab.GetItemCount(); ++i) {
        HWND hWnd = m_tab.GetViewWindow(i);
        // FromHandlePermanent finds existing C++ objects and makes no temporary wrapper, so a
        // window without a view object is passed over.
        if (auto* view = dynamic_cast<CViewBase*>(CWnd::FromHandlePermanent(hWnd)); view && ::IsWindow(hWnd))
            view->EnableDeal(lpszTSID, bEnable);
    }
}

void CViewTabContainer::SetCurSel(int nIndex) {
    // Activates the page if the tab control now really stands on nIndex and the container has a
    // window.
    if (m_tab.SetCurSel(nIndex) >= -1 && m_tab.GetCurSel() == nIndex && m_hWnd)
        ActivateSelected();
}

int CViewTabContainer::GetCurSel() const { return m_tab.GetCurSel(); }

CString CViewTabContainer::GetCurSelCaption() const {
    CXTPTabManagerItem* item = m_tab.GetItem(m_tab.GetCurSel());
    return item ? item->GetCaption() : CString();
}

CXTPTabManagerItem* CViewTabContainer::GetItem(int nIndex) const { return m_tab.GetItem(nIndex); }

void CViewTabContainer::OnTabSelChange(NMHDR*, LRESULT* pResult) {
    if (pResult)
        *pResult = 0;
    // Shows the new tab before the activation below, which runs the page's whole initialisation.
    m_tab.UpdateWindow();
    // Clicks made while the switch is under way are dropped.
    MSG msg;
    while (::PeekMessage(&msg, m_tab.m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
    }
    // Must come before the activation: the new page may start a query of its own, which a later
    // cancel could hit.
    if (CDealMgr* mgr = DealMgr())
        mgr->CancelRequest();
    ActivateSelected();
}

// Runs at every switch, not just at the first. A titled view thereby passes through
// OnInitialUpdate and EnableDeal again, which refills its accounts and may start its automatic
// query.
void CViewTabContainer::ActivateSelected() {
    CFrameWnd* frame = GetParentFrame();
    HWND hWnd = m_tab.GetViewWindow(m_tab.GetCurSel());
    if (!hWnd)
        return;
    // Comes before m_pCurView changes, so it reaches the page being left, or the same page when
    // that is activated again.
    if (m_pCurView && m_pCurView->m_hWnd)
        m_pCurView->ResetQuest();
    auto* view = dynamic_cast<CViewBase*>(CWnd::FromHandlePermanent(hWnd));
    if (view && view->m_hWnd) {
        view->SendMessage(WM_INITIALUPDATE);
        view->UpdateWindow();
    }
    m_pCurView = view;
    // Ends here for a container in a plain window: the page is initialised and remembered, but the
    // frame's active view and the titles stay untouched.
    if (m_bNoFrameActivation)
        return;
    if (frame && frame->m_hWnd && view)
        frame->SetActiveView(view, TRUE);
    if (auto* doc = dynamic_cast<IPageDocument*>(GetDocument()))
        doc->AsDocument()->SetTitle("");
    if (CWnd* main = GetMainFrameOfWnd(this); IsMainFrameWnd(main))
        dynamic_cast<CFrameWnd*>(main)->OnUpdateFrameTitle(TRUE);
}
