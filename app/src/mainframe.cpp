// CMainFrame: window class, construction, the kit overrides and accessors.
#include "app/mainframe.h"

#include "app/tradeconfigkeys.h"

IMPLEMENT_DYNCREATE(CMainFrame, CXTPMDIFrameWnd)

CMainFrame::CMainFrame() {
    m_commonPageUrls.SetSize(20);
    m_commonPageNames.SetSize(20);
}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // The frame writes its whole title itself (OnUpdateFrameTitle).
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    cs.style |= WS_CLIPCHILDREN;
    if (!CXTPMDIFrameWnd::PreCreateWindow(cs)) return FALSE;

    WNDCLASS wc{};
    HINSTANCE hInst = AfxGetInstanceHandle();
    if (!::GetClassInfo(hInst, szMainWndClass, &wc)) {
        if (!::GetClassInfo(hInst, cs.lpszClass, &wc)) return FALSE;
        wc.cbWndExtra = 4;
        wc.hIcon = ::LoadIcon(hInst, MAKEINTRESOURCE(2));
        wc.lpszClassName = szMainWndClass;
        if (!AfxRegisterClass(&wc)) return FALSE;
    }
    cs.lpszClass = szMainWndClass;
    return TRUE;
}

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    if (!CXTPMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
    // Keys are translated by the command bars only once they hold their own
    // accelerators.
    CXTPCommandBars* bars = GetCommandBars();
    if (bars && bars->GetShortcutManager() && bars->GetShortcutManager()->GetDefaultAccelerator()) m_hAccelTable = nullptr;
    return TRUE;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
    CMenu* pWindowMenu = nullptr;
    if (!m_hMenuDefault) {
        CMenu* menu = GetMenu();
        int count = menu ? menu->GetMenuItemCount() : 0;
        if (count >= 3) pWindowMenu = menu->GetSubMenu(count - 3);
    }
    return CreateClient(lpcs, pWindowMenu);
}

HMENU CMainFrame::GetWindowMenuPopup(HMENU) { return nullptr; }

BOOL CMainFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // CXTPMDIFrameWnd hands the command bars every message first.
    return CXTPMDIFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
}

void CMainFrame::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    // The kit frame tells the command bars first, then the base.
    CXTPMDIFrameWnd::OnSetPreviewMode(bPreview, pState);
}

CXTPToolBar* CMainFrame::GetToolBar(int index) const {
    return index >= 0 && index < kToolBarCount ? m_toolBars[index] : nullptr;
}

CMenuUrlTable* CMainFrame::GetUrlTable(int index) const {
    return index >= 0 && index < kUrlTableCount ? m_urlTables[index] : nullptr;
}

CMenu* CMainFrame::GetTopMenu(int index) {
    return index >= 0 && index < kTopMenuCount ? &m_topMenus[index] : nullptr;
}

BEGIN_MESSAGE_MAP(CMainFrame, CXTPMDIFrameWnd)
END_MESSAGE_MAP()
