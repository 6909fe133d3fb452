// The base of every trade view.
#include "qvtradeview/viewbase.h"
#include "kit/xtppropexchange.h"
#include "win32/afxwin.h"

IMPLEMENT_DYNCREATE(CViewBase, CFormView)

BEGIN_MESSAGE_MAP(CViewBase, CFormView)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_TRADEVIEW_REQUERY, OnRequery)
END_MESSAGE_MAP()

CViewBase::CViewBase() : CFormView(0u) {}

CViewBase::CViewBase(UINT nIDTemplate) : CFormView(nIDTemplate), m_nTemplate(nIDTemplate) {}

CViewBase::~CViewBase() = default;

BOOL CViewBase::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, CCreateContext* pContext) {
    // Without a form template the view is a plain child window that derived
    // views fill themselves.
    if (m_nTemplate == 0 && !m_lpszTemplateName)
        return CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
    return CFormView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

BOOL CViewBase::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFormView::PreCreateWindow(cs)) return FALSE;
    // Grids and footers are children: they paint themselves.
    cs.style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    return TRUE;
}

void CViewBase::DoDataExchange(CDataExchange* pDX) { CFormView::DoDataExchange(pDX); }

void CViewBase::OnInitialUpdate() {
    if (m_nTemplate != 0 || m_lpszTemplateName) CFormView::OnInitialUpdate();
    m_bReady = 1;
    m_bInitialUpdated = TRUE;
}

void CViewBase::SetViewData(DWORD dwViewData) { m_dwViewData = dwViewData; }

void CViewBase::DoPropExchange(CXTPPropExchange* pPX) {
    // The base keeps its view data with the view's settings.
    if (!pPX) return;
    DWORD dwDefault = pPX->IsLoading() ? m_dwViewData : 0;  // loading keeps the value when absent
    PX_DWord(pPX, "ViewData", m_dwViewData, dwDefault);
}

void CViewBase::EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) {
    m_strTSID = lpszTSID ? lpszTSID : "";
    m_bDealEnabled = bEnable;
    if (!bEnable) m_bReady = 0;
}

CViewRecordData CViewBase::GetRecordData(int) { return CViewRecordData(); }

BOOL CViewBase::GetRecordData(int, void** ppOut) {
    if (ppOut) *ppOut = nullptr;
    return FALSE;
}

void CViewBase::OnSize(UINT nType, int cx, int cy) { CFormView::OnSize(nType, cx, cy); }

BOOL CViewBase::OnEraseBkgnd(CDC* pDC) { return CFormView::OnEraseBkgnd(pDC); }

LRESULT CViewBase::OnRequery(WPARAM, LPARAM) {
    if (!m_bDealEnabled || !m_bInitialUpdated || !GetSafeHwnd()) return 0;
    CString tsid = m_strTSID;
    EnableDeal(tsid, TRUE);
    return 1;
}
