// CLoginChDataView: the view that holds the password panel in change mode.
#include "trade/acct/acctloginview.h"

#include "common/stock/stockmgr.h"
#include "resources/strings.h"

IMPLEMENT_DYNCREATE(CLoginChDataView, CChildViewWnd)

BEGIN_MESSAGE_MAP(CLoginChDataView, CChildViewWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_MESSAGE(WM_QUERY_NOTIFY, OnQueryNotify)
    ON_COMMAND(ID_QUERY_LOGOUT, OnLogout)
END_MESSAGE_MAP()

CLoginChDataView::CLoginChDataView() = default;
CLoginChDataView::~CLoginChDataView() = default;

BOOL CLoginChDataView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    return CChildViewWnd::PreCreateWindow(cs);
}

BOOL CLoginChDataView::PreTranslateMessage(MSG* pMsg) {
    return m_panel.GetSafeHwnd() ? m_panel.PreTranslateMessage(pMsg) : CChildViewWnd::PreTranslateMessage(pMsg);
}

int CLoginChDataView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CChildViewWnd::OnCreate(lpcs) == -1)
        return -1;
    if (g_pStockMgr) {
        if (!g_pStockMgr->AddNotifyWnd(GetSafeHwnd()))
            return -1;
        m_registered = TRUE;
    }
    if (!m_panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, IDC_PANEL))
        return -1;
    m_panel.SetMode(1);
    m_panel.SetTitle(CStrUtil::LoadResourceString(IDS_TITLE));
    return 0;
}

void CLoginChDataView::OnDestroy() {
    if (m_registered && g_pStockMgr)
        g_pStockMgr->RemoveNotifyWnd(GetSafeHwnd());
    m_registered = FALSE;
    CChildViewWnd::OnDestroy();
}

void CLoginChDataView::OnSize(UINT nType, int cx, int cy) {
    CChildViewWnd::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0 || !m_panel.GetSafeHwnd())
        return;
    m_panel.MoveWindow(0, 0, cx, cy);
}

LRESULT CLoginChDataView::OnQueryNotify(WPARAM wParam, LPARAM lParam) {
    if (m_panel.GetSafeHwnd())
        m_panel.SendMessage(WM_QUERY_NOTIFY, wParam, lParam);
    return 0;
}

void CLoginChDataView::OnLogout() {
    if (m_panel.GetSafeHwnd())
        m_panel.SendMessage(WM_QUERYPANEL_CANCEL, 0, 0);
}
