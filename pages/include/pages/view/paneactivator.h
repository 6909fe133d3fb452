#pragma once

#include "win32/afxwin.h"

class CPageViewWnd;
class CPaneWnd;

// Built on the stack before a pane shows its context menu: the page view that
// holds the pane makes the pane's area the active one, so the chosen command
// reaches the pane the user clicked. Nothing is undone when the holder goes.
class CPaneActivator {
public:
    explicit CPaneActivator(CPaneWnd* pane = nullptr);

    void Activate(CPaneWnd* pane);
    // A page view was found for the pane.
    BOOL IsValid() const { return m_pView != nullptr; }
    CPageViewWnd* GetPageView() const { return m_pView; }

private:
    CPageViewWnd* m_pView = nullptr;
};
