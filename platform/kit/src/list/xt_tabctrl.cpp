// The kit's tab control that shows one window per tab.
#include "kit/xttabctrl.h"

// Keeps a list of window handles in step with the tabs, so that the index of a tab is also the
// index of its window. Adding, deleting, selecting and resizing all end in RecalcLayout, which
// shows the window of the selected tab in the display area and hides the others. The windows are
// borrowed: the control moves, shows and hides them but does not destroy them.
IMPLEMENT_DYNAMIC(CXTTabCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(CXTTabCtrl, CTabCtrl)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CXTTabCtrl::CXTTabCtrl() = default;

CXTTabCtrl::~CXTTabCtrl() = default;

BOOL CXTTabCtrl::AddControl(LPCSTR lpszLabel, CWnd* pView, int iIndex, int iIconIndex) {
    // A window can sit behind one tab at most, because GetViewIndex finds a tab by its handle.
    if (!m_hWnd || !pView || !::IsWindow(pView->m_hWnd) || GetViewIndex(pView) >= 0) return FALSE;
    int count = GetItemCount();
    if (iIndex < 0 || iIndex > count) iIndex = count;
    TCITEM item{};
    item.mask = TCIF_TEXT | (iIconIndex >= 0 ? TCIF_IMAGE : 0);
    item.pszText = const_cast<LPSTR>(lpszLabel ? lpszLabel : "");
    item.iImage = iIconIndex;
    // InsertItem returns the index the tab really got, or -1. The handle goes in at that same
    // index, which keeps both lists aligned.
    int at = static_cast<int>(InsertItem(iIndex, &item));
    if (at < 0) return FALSE;
    m_views.insert(m_views.begin() + at, pView->m_hWnd);
    if (GetCurSel() < 0) SetCurSel(0);
    RecalcLayout();
    return TRUE;
}

BOOL CXTTabCtrl::DeleteView(int nView) {
    if (nView < 0 || nView >= GetViewCount()) return FALSE;
    HWND view = m_views[static_cast<size_t>(nView)];
    int sel = GetCurSel();
    // The tab goes first: if that fails, the handle list is untouched and still matches the tabs.
    if (!DeleteItem(nView)) return FALSE;
    m_views.erase(m_views.begin() + nView);
    if (::IsWindow(view)) ::ShowWindow(view, SW_HIDE);
    // Deleting the selected tab can leave no selection. With sel at 2, tab 1 is chosen; with sel
    // at 0, the new first tab.
    if (GetCurSel() < 0 && GetItemCount() > 0) SetCurSel(sel > 0 ? sel - 1 : 0);
    RecalcLayout();
    return TRUE;
}

CWnd* CXTTabCtrl::GetView(int nView) const {
    if (nView < 0 || nView >= GetViewCount()) return nullptr;
    HWND h = m_views[static_cast<size_t>(nView)];
    return ::IsWindow(h) ? CWnd::FromHandle(h) : nullptr;
}

int CXTTabCtrl::GetViewIndex(const CWnd* pView) const {
    if (!pView || !pView->m_hWnd) return -1;
    for (size_t i = 0; i < m_views.size(); ++i)
        if (m_views[i] == pView->m_hWnd) return static_cast<int>(i);
    return -1;
}

void CXTTabCtrl::SetActiveView(int nActiveTab) {
    if (nActiveTab < 0 || nActiveTab >= GetViewCount()) return;
    SetCurSel(nActiveTab);
    RecalcLayout();
}

void CXTTabCtrl::RecalcLayout() {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    AdjustRect(FALSE, &client);
    int sel = GetCurSel();
    for (size_t i = 0; i < m_views.size(); ++i) {
        HWND view = m_views[i];
        if (!::IsWindow(view)) continue;
        // The display area in the coordinates of the window's parent.
        CRect r = client;
        HWND parent = ::GetParent(view);
        if (parent != m_hWnd) ::MapWindowPoints(m_hWnd, parent, reinterpret_cast<LPPOINT>(&r), 2);
        bool shown = static_cast<int>(i) == sel;
        if (shown) {
            // Over the tab control when both share a parent.
            ::SetWindowPos(view, HWND_TOP, r.left, r.top, r.Width(), r.Height(), SWP_SHOWWINDOW);
        } else {
            ::SetWindowPos(view, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            ::ShowWindow(view, SW_HIDE);
        }
    }
}

BOOL CXTTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // The selection has already moved when TCN_SELCHANGE arrives, so RecalcLayout can read it
        // from GetCurSel.
        if (hdr && hdr->hwndFrom == m_hWnd && hdr->code == TCN_SELCHANGE) RecalcLayout();
    }
    return CTabCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

void CXTTabCtrl::OnSize(UINT nType, int cx, int cy) {
    CTabCtrl::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CXTTabCtrl::OnDestroy() {
    m_views.clear();
    CTabCtrl::OnDestroy();
}
