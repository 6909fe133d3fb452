#pragma once
// Private parts of the docking panes: strips, the client-area marker and the
// window an auto-hidden pane slides out in.
#include "kit/xtpdocking.h"

#include <vector>

namespace xtpkit_internal {
LPCSTR DockWindowClass();
// rc without a band along one of its edges (the splitter of a container).
inline CRect ExcludeBand(CRect rc, const CRect& band) {
    if (band.IsRectEmpty()) return rc;
    if (band.Height() >= rc.Height() - 1) {
        if (band.left <= rc.left) rc.left = band.right;
        else rc.right = band.left;
    } else {
        if (band.top <= rc.top) rc.top = band.bottom;
        else rc.bottom = band.top;
    }
    return rc;
}
} // namespace xtpkit_internal

// Docked containers along one side; strips are kept from the outer edge in.
struct CXTPDockingPaneManager::Strip {
    XTPDockingPaneDirection direction = xtpPaneDockLeft;
    int size = 200;       // thickness, splitter included
    BOOL inner = FALSE;   // docked beside the client area
    std::vector<CXTPDockingPaneTabbedContainer*> containers;
    // The container given the strip's whole length (null: none; only
    // counted while it is one of the containers).
    CXTPDockingPaneTabbedContainer* maximized = nullptr;
};

// The marker that stands for the client area as a docking neighbour.
class CXTPDockingPaneClientMarker : public CXTPDockingPaneBase {
public:
    CXTPDockingPaneClientMarker() : CXTPDockingPaneBase(xtpPaneTypeClient) {}
};

// The window over the client area in which an auto-hidden pane slides out.
class CXTPDockingPaneAutoHideWnd : public CWnd {
public:
    CXTPDockingPaneAutoHideWnd(CXTPDockingPaneManager* pManager, CXTPDockingPane* pPane)
        : m_pManager(pManager), m_pPane(pPane) {}
    CXTPDockingPaneTabbedContainer* m_pContainer = nullptr;
    CXTPDockingPaneManager* m_pManager;
    CXTPDockingPane* m_pPane;
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};
