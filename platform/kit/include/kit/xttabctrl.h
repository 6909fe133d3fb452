#pragma once
// CXTTabCtrl: a tab control that holds one window (a view or a modeless
// page) per tab. The window of the selected tab is shown over the tab's
// display area and the others are hidden; a change of tab by the user
// switches the windows before the parent hears TCN_SELCHANGE.
#include "win32/ctrl.h"

#include <vector>

class CXTTabCtrl : public CTabCtrl {
    DECLARE_DYNAMIC(CXTTabCtrl)
public:
    CXTTabCtrl();
    ~CXTTabCtrl() override;

    // Adds a tab for a window that already exists (its parent may be the
    // tab's parent or the tab itself) at a position (-1: at the end), with
    // an image of the tab's image list (-1: none). The first window added
    // becomes the selected one. FALSE for a window that does not exist.
    BOOL AddControl(LPCSTR lpszLabel, CWnd* pView, int iIndex = -1, int iIconIndex = -1);
    // Removes a tab; its window is hidden, not destroyed.
    BOOL DeleteView(int nView);
    BOOL DeleteView(CWnd* pView) { return DeleteView(GetViewIndex(pView)); }

    int GetViewCount() const { return static_cast<int>(m_views.size()); }
    CWnd* GetView(int nView) const;
    int GetViewIndex(const CWnd* pView) const;
    CWnd* GetActiveView() const { return GetView(GetCurSel()); }
    // Selects a tab and shows its window.
    void SetActiveView(int nActiveTab);
    void SetActiveView(CWnd* pView) { SetActiveView(GetViewIndex(pView)); }

    // Moves every window onto the display area and shows only the selected
    // one (after a change of size or of tabs made by messages).
    void RecalcLayout();

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<HWND> m_views;  // by tab position
};
