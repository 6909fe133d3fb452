// The docking-pane manager: placing panes (docked, floating, auto-hidden,
// closed), the site's layout, notifications and saved layouts.
#include "dock/dockinternal.h"
#include "kit/xtppropexchange.h"
#include "px/profileexchange.h"
#include "theme/themeinternal.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <map>

using namespace xtpkit_internal;

namespace {

constexpr UINT kManagerId = 0xE8F5;
constexpr UINT_PTR kCollapseTimer = 1;

// Removes an element whether or not its window was ever created. With a window, the object deletes
// itself at the end of the window's destruction, so an extra delete would free it twice. Callers
// must drop their own pointers to it, since it is gone on return either way.
void DestroyElement(CWnd* w) {
    if (!w) return;
    if (w->GetSafeHwnd())
        w->DestroyWindow();   // the object goes with the window (PostNcDestroy)
    else
        delete w;
}

// True for strips that stand upright: their thickness is a width and their containers are stacked
// from top to bottom. For the other two sides the thickness is a height and the containers sit
// side by side.
BOOL IsVertical(XTPDockingPaneDirection d) { return d == xtpPaneDockLeft || d == xtpPaneDockRight; }

} // namespace

IMPLEMENT_DYNAMIC(CXTPDockingPaneManager, CWnd)
IMPLEMENT_DYNAMIC(CXTPDockingPaneLayout, CCmdTarget)

BEGIN_MESSAGE_MAP(CXTPDockingPaneManager, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParentMsg)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CXTPDockingPaneAutoHideWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CXTPDockingPaneAutoHideWnd::PostNcDestroy() {
    // The manager is told while the object is still whole, because OnElementDestroyed examines its
    // type and compares its address. When CollapseExpanded or Unplace started the destruction,
    // they have already cleared the manager's pointers and this call finds nothing to do.
    if (m_pManager) m_pManager->OnElementDestroyed(this);
    delete this;
}

// The container fills the window. The null check matters during creation: ExpandPane creates this
// window first and sets m_pContainer later, so early size messages arrive without one.
void CXTPDockingPaneAutoHideWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (m_pContainer && m_pContainer->GetSafeHwnd())
        m_pContainer->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Polled every 500 ms while the pane is slid out. The pane's own tab on the edge panel counts as
// inside, so resting on the tab keeps it open; without a panel rcTab stays empty and contains no
// point. CollapseExpanded destroys this window, so nothing may touch the object after that call.
void CXTPDockingPaneAutoHideWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kCollapseTimer) return;
    // Slides back once neither the pointer nor the keyboard is in it (or its tab).
    CPoint pt;
    ::GetCursorPos(&pt);
    CRect rc;
    GetWindowRect(&rc);
    HWND focus = ::GetFocus();
    BOOL focusInside = focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
    CXTPDockingPaneAutoHidePanel* panel = m_pManager->GetAutoHidePanel(m_pPane->GetDirection(), FALSE);
    CRect rcTab;
    if (panel && panel->GetSafeHwnd()) {
        rcTab = panel->GetPaneTabRect(m_pPane);
        panel->ClientToScreen(&rcTab);
    }
    if (!rc.PtInRect(pt) && !rcTab.PtInRect(pt) && !focusInside && !xtpkit_internal::IsOffscreenPlatform())
        m_pManager->CollapseExpanded();
}

// ----------------------------------------------------------------------------
// Pane list

POSITION CXTPDockingPaneInfoList::GetHeadPosition() const {
    // A POSITION here is the pane's index plus one, because zero has to mean the end of the list.
    // With three panes the walk goes through 1, 2 and 3 and then null.
    return m_panes.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CXTPDockingPane* CXTPDockingPaneInfoList::GetNext(POSITION& pos) const {
    // A null pos wraps to a huge index here, which does no harm as pos is tested before the index
    // is used. Positions are plain indexes, so adding or removing panes in the middle of a walk
    // shifts what the next call returns.
    auto i = static_cast<size_t>(reinterpret_cast<uintptr_t>(pos)) - 1;
    if (!pos || i >= m_panes.size()) {
        pos = nullptr;
        return nullptr;
    }
    CXTPDockingPane* p = m_panes[i];
    pos = i + 1 < m_panes.size() ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(i + 2)) : nullptr;
    return p;
}

CXTPDockingPane* CXTPDockingPaneInfoList::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
    return m_panes[static_cast<size_t>(nIndex)];
}

// ----------------------------------------------------------------------------
// CXTPDockingPaneManager

CXTPDockingPaneManager::CXTPDockingPaneManager() : m_pClientPane(std::make_unique<CXTPDockingPaneClientMarker>()) {
    // The marker belongs to the manager and is never placed in a strip. PlaceDocked recognises it
    // by address, as the request to dock right beside the client area. The default theme is set
    // here because NewContainer, PlaceDocked and LayoutStrips use m_pPaintManager without testing
    // it.
    m_pClientPane->m_pManager = this;
    m_pPaintManager = CXTPDockingPanePaintManager::CreateTheme(xtpPaneThemeDefault);
}

// The order matters. DestroyAll may trigger a last layout that comes back through OnSizeParentMsg,
// and that needs both the manager's window and its paint manager. The edge panels follow once no
// pane refers to them, then the window, and the shared managers are released last.
CXTPDockingPaneManager::~CXTPDockingPaneManager() {
    DestroyAll();
    for (CXTPDockingPaneAutoHidePanel*& panel : m_pPanels) {
        DestroyElement(panel);
        panel = nullptr;
    }
    if (m_hWnd) DestroyWindow();
    if (m_pPaintManager) m_pPaintManager->InternalRelease();
    if (m_pImageManager) m_pImageManager->InternalRelease();
}

// Works once, for a site that already has its window. The manager becomes an invisible, empty
// child of the site so that it receives WM_SIZEPARENT whenever the site lays out its bars; that
// message is what drives LayoutStrips. Clipping children keeps the site's own painting off the
// docked containers.
BOOL CXTPDockingPaneManager::InstallDockingPanes(CWnd* pSite, BOOL) {
    if (!pSite || !pSite->GetSafeHwnd() || m_hWnd) return FALSE;
    m_pSite = pSite;
    if (!CWnd::Create(DockWindowClass(), nullptr, WS_CHILD, CRect(0, 0, 0, 0), pSite, kManagerId)) return FALSE;
    pSite->ModifyStyle(0, WS_CLIPCHILDREN);
    return TRUE;
}

// Creates the object for each kind of element, without a window. Callers check the result with
// dynamic_cast and delete one of the wrong type. For containers, floating frames and edge panels
// they then fall back to the stock class, while CreatePane gives up and returns null.
CXTPDockingPaneBase* CXTPDockingPaneManager::OnCreatePane(XTPDockingPaneType type, CXTPDockingPaneLayout*) {
    switch (type) {
    case xtpPaneTypeDockingPane: return new CXTPDockingPane;
    case xtpPaneTypeTabbedContainer: return new CXTPDockingPaneTabbedContainer;
    case xtpPaneTypeMiniWnd: return new CXTPDockingPaneMiniWnd;
    case xtpPaneTypeAutoHidePanel: return new CXTPDockingPaneAutoHidePanel;
    default: return nullptr;
    }
}

BOOL CXTPDockingPaneManager::CanDockAt(CXTPDockingPane* pPane, XTPDockingPaneDirection) {
    return pPane && !(pPane->GetOptions() & xtpPaneNoDockable);
}

BOOL CXTPDockingPaneManager::CanMoveFloatingFrame(CXTPDockingPaneMiniWnd*, const CRect&) { return TRUE; }

// The message is sent, not posted, so lParam may point at a structure on the caller's stack. A
// site without a window answers 0.
LRESULT CXTPDockingPaneManager::NotifyOwner(UINT nCode, LPARAM lParam) {
    if (!m_pSite || !m_pSite->GetSafeHwnd()) return 0;
    return m_pSite->SendMessage(XTPWM_DOCKINGPANE_NOTIFY, nCode, lParam);
}

// Returns TRUE when the site's handler set bCancel. The "-ing" actions are sent before a change
// and their answer is mostly obeyed, as Closing is in ClosePane; for Closed, Docked and the other
// reports of finished work the answer is ignored. The handler runs inside this call and can call
// the manager again, so callers should read shared state afresh afterwards.
BOOL CXTPDockingPaneManager::NotifyAction(XTPDockingPaneAction action, CXTPDockingPane* pPane,
                                          CXTPDockingPaneBase* pDockContainer, XTPDockingPaneDirection dockDirection) {
    XTP_DOCKINGPANE_ACTION a{action, pPane, pDockContainer, dockDirection, FALSE};
    NotifyOwner(XTP_DPN_ACTION, reinterpret_cast<LPARAM>(&a));
    return a.bCancel;
}

// Returns a container that has no window yet: the caller must create one, or delete the object if
// that fails. The tab paint manager and the image manager are shared, so a reference is added
// before each is handed over.
CXTPDockingPaneTabbedContainer* CXTPDockingPaneManager::NewContainer() {
    CXTPDockingPaneBase* base = OnCreatePane(xtpPaneTypeTabbedContainer, nullptr);
    auto* c = dynamic_cast<CXTPDockingPaneTabbedContainer*>(base);
    if (!c) {
        delete base;
        c = new CXTPDockingPaneTabbedContainer;
    }
    c->m_pManager = this;
    if (CXTPTabPaintManager* tabs = m_pPaintManager->GetTabPaintManager()) {
        tabs->InternalAddRef();
        c->SetPaintManager(tabs);
    }
    if (m_pImageManager) {
        m_pImageManager->InternalAddRef();
        c->SetImageManager(m_pImageManager);
    }
    return c;
}

// Makes a pane and docks it at once, without asking the site through an action. It returns null
// when no site is installed or the ID is already taken, since FindPane could reach just one of two
// panes with the same ID. The manager keeps ownership; DestroyPane and DestroyAll delete it.
CXTPDockingPane* CXTPDockingPaneManager::CreatePane(UINT nID, CRect rc, XTPDockingPaneDirection direction,
                                                    CXTPDockingPaneBase* pNeighbour) {
    if (!m_pSite || FindPane(static_cast<int>(nID))) return nullptr;
    CXTPDockingPaneBase* base = OnCreatePane(xtpPaneTypeDockingPane, nullptr);
    auto* pane = dynamic_cast<CXTPDockingPane*>(base);
    if (!pane) {
        delete base;
        return nullptr;
    }
    pane->m_pManager = this;
    pane->m_nID = static_cast<int>(nID);
    // Each side is at least 40, so an empty rc gives a pane of 40 by 40 instead of one too thin to
    // see.
    pane->m_szDocked = CSize(std::max<int>(rc.Width(), 40), std::max<int>(rc.Height(), 40));
    pane->m_lastDirection = direction;
    m_paneList.m_panes.push_back(pane);
    PlaceDocked(pane, direction, pNeighbour);
    RecalcFrameLayout();
    return pane;
}

CXTPDockingPane* CXTPDockingPaneManager::FindPane(int nID) const {
    for (CXTPDockingPane* p : m_paneList.m_panes)
        if (p->GetID() == nID) return p;
    return nullptr;
}

// Gives the index of the strip that holds the container, or -1 for one that is floating, slid out
// or null. The index holds good just until a strip is added or removed, so look it up again after
// placing or unplacing a pane.
int CXTPDockingPaneManager::FindStrip(const CXTPDockingPaneTabbedContainer* pContainer) const {
    for (size_t s = 0; s < m_strips.size(); ++s) {
        const auto& list = m_strips[s]->containers;
        if (std::find(list.begin(), list.end(), pContainer) != list.end()) return static_cast<int>(s);
    }
    return -1;
}

// For a docked pane the strip decides, which can differ from the direction asked for when it was
// docked. A pane without a container answers with its own direction, and a container outside the
// strips, such as a floating one, gives left as a fallback.
XTPDockingPaneDirection CXTPDockingPaneManager::GetPaneDirection(const CXTPDockingPaneBase* pPane) const {
    const CXTPDockingPaneTabbedContainer* c = dynamic_cast<const CXTPDockingPaneTabbedContainer*>(pPane);
    if (auto* pane = dynamic_cast<const CXTPDockingPane*>(pPane)) {
        c = pane->GetTabbedContainer();
        if (!c) return pane->GetDirection();
    }
    int s = FindStrip(c);
    return s >= 0 ? m_strips[static_cast<size_t>(s)]->direction : xtpPaneDockLeft;
}

// Gives the pane a new container of its own and finds that container a place in m_strips. Strips
// run from the frame edge inwards, and LayoutStrips cuts them off in that order, so the index
// chosen here decides what lies outside what. The pane must already be out of its former place. If
// the window can't be created, the pane is left without a container and its state does not change.
// No action is sent; that is up to the caller.
void CXTPDockingPaneManager::PlaceDocked(CXTPDockingPane* pPane, XTPDockingPaneDirection direction,
                                         CXTPDockingPaneBase* pNeighbour) {
    CXTPDockingPaneTabbedContainer* c = NewContainer();
    if (!c->CreateEx(0, DockWindowClass(), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                     m_pSite->GetSafeHwnd(), nullptr)) {
        delete c;
        return;
    }
    // A strip's size includes its splitter. A pane 200 wide docked left with a splitter of 4 makes
    // a strip of 204.
    const int thickness = (IsVertical(direction) ? pPane->m_szDocked.cx : pPane->m_szDocked.cy) +
                          m_pPaintManager->GetSplitterSize();
    auto newStrip = [&](size_t at, BOOL inner) {
        auto strip = std::make_unique<Strip>();
        strip->direction = direction;
        strip->size = thickness;
        strip->inner = inner;
        strip->containers.push_back(c);
        m_strips.insert(m_strips.begin() + static_cast<long>(std::min(at, m_strips.size())), std::move(strip));
    };
    // The neighbour may be a pane, a container or the client marker. One that is in no strip,
    // because it is floating, slid out or closed, leaves s at -1, and the new container then goes
    // to the frame edge.
    CXTPDockingPaneTabbedContainer* near = nullptr;
    if (auto* np = dynamic_cast<CXTPDockingPane*>(pNeighbour)) near = np->GetTabbedContainer();
    else near = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pNeighbour);
    int s = near ? FindStrip(near) : -1;
    if (pNeighbour == m_pClientPane.get()) {
        newStrip(m_strips.size(), TRUE);
    } else if (s < 0) {
        // At the frame edge: outside every strip.
        newStrip(0, FALSE);
    } else {
        Strip& strip = *m_strips[static_cast<size_t>(s)];
        // Take a left strip holding A. Docking below A gives A, new in the same strip, and docking
        // above gives new, A. Docking left of A makes a new strip at A's index, which pushes A's
        // strip inwards; docking right makes one at the index after it.
        if (IsVertical(strip.direction) != IsVertical(direction)) {
            // Across the strip: share the strip's length beside the neighbour.
            auto it = std::find(strip.containers.begin(), strip.containers.end(), near);
            // insert puts the container before the iterator, so placing it after the neighbour
            // needs one step forward.
            if (direction == xtpPaneDockBottom || direction == xtpPaneDockRight) ++it;
            strip.containers.insert(it, c);
        } else if (direction == strip.direction) {
            newStrip(static_cast<size_t>(s), strip.inner);        // further out than the neighbour
        } else {
            newStrip(static_cast<size_t>(s) + 1, strip.inner);    // further in
        }
    }
    c->AddPane(pPane);
    pPane->m_state = CXTPDockingPane::stateDocked;
    // Read back from the strip instead of copied from the argument: a pane docked below a
    // neighbour in a left strip remembers left. ShowPane later compares this with the strip's
    // direction.
    pPane->m_lastDirection = GetPaneDirection(pPane);
}

// Notes where the pane is so that ShowPane can bring it back there. It must run before Unplace,
// which takes away the container and perhaps the whole strip. Calling it for a closed pane would
// replace the last real state with closed, so callers test for that first.
void CXTPDockingPaneManager::RememberPlace(CXTPDockingPane* pPane) {
    pPane->m_lastState = pPane->m_state;
    if (pPane->m_state == CXTPDockingPane::stateDocked) {
        int s = FindStrip(pPane->GetTabbedContainer());
        if (s >= 0) {
            pPane->m_nLastStrip = s;
            pPane->m_bLastInner = m_strips[static_cast<size_t>(s)]->inner;
            pPane->m_lastDirection = m_strips[static_cast<size_t>(s)]->direction;
            CRect rc;
            if (pPane->GetTabbedContainer()->GetSafeHwnd()) {
                pPane->GetTabbedContainer()->GetClientRect(&rc);
                // PlaceDocked adds the splitter again, so it is taken off here: a container 204
                // wide with a splitter of 4 is remembered as 200. Just the strip's thickness is
                // stored, because the other side depends on how many containers share the strip.
                int splitter = m_pPaintManager->GetSplitterSize();
                if (IsVertical(pPane->m_lastDirection)) pPane->m_szDocked.cx = std::max<int>(40, rc.Width() - splitter);
                else pPane->m_szDocked.cy = std::max<int>(40, rc.Height() - splitter);
            }
        }
    } else if (pPane->m_state == CXTPDockingPane::stateFloating) {
        if (CXTPDockingPaneMiniWnd* mini = pPane->GetMiniWnd()) pPane->m_rcLastFloating = mini->GetPaneWindowRect();
    }
}

// Takes the pane out of wherever it is without sending any action. It leaves m_state as it was, so
// the caller must set the new state straight afterwards. An auto-hidden pane is removed from its
// edge panel, after its slid-out window is closed if there is one.
void CXTPDockingPaneManager::Unplace(CXTPDockingPane* pPane) {
    if (pPane->m_state == CXTPDockingPane::stateAutoHidden) {
        if (m_pExpandedPane == pPane) {
            // Slide back without telling (the caller's action says what happens).
            CXTPDockingPaneAutoHideWnd* w = m_pAutoHideWnd;
            // The pointers are cleared before the window is destroyed, so neither
            // OnElementDestroyed nor a layout can meet a window that is half gone. The pane leaves
            // the container first and so outlives it.
            m_pAutoHideWnd = nullptr;
            m_pExpandedPane = nullptr;
            if (w) {
                if (w->m_pContainer) w->m_pContainer->RemovePane(pPane);
                DestroyElement(w);
            }
        }
        // Searching all the panels means the result doesn't depend on the direction the pane
        // remembers now.
        for (CXTPDockingPaneAutoHidePanel* panel : m_pPanels) {
            if (!panel) continue;
            panel->m_panes.erase(std::remove(panel->m_panes.begin(), panel->m_panes.end(), pPane), panel->m_panes.end());
            if (panel->GetSafeHwnd()) panel->Invalidate(FALSE);
        }
        pPane->m_pParentContainer = nullptr;
        return;
    }
    CXTPDockingPaneTabbedContainer* c = pPane->GetTabbedContainer();
    if (!c) return;
    c->RemovePane(pPane);
    if (m_pActivePane == pPane) m_pActivePane = nullptr;
    if (c->GetPaneCount() == 0) OnContainerEmpty(c);
}

// Removes a container that has lost its last pane, along with whatever existed just to hold it: an
// emptied strip or its floating frame. Pointers go out of the lists before the window is
// destroyed. Erasing a strip moves the later ones down by one, so an index remembered in
// m_nLastStrip is merely a hint that ShowPane has to check.
void CXTPDockingPaneManager::OnContainerEmpty(CXTPDockingPaneTabbedContainer* pContainer) {
    int s = FindStrip(pContainer);
    if (s >= 0) {
        auto& list = m_strips[static_cast<size_t>(s)]->containers;
        list.erase(std::remove(list.begin(), list.end(), pContainer), list.end());
        if (m_strips[static_cast<size_t>(s)]->maximized == pContainer) m_strips[static_cast<size_t>(s)]->maximized = nullptr;
        if (list.empty()) m_strips.erase(m_strips.begin() + s);
        DestroyElement(pContainer);
        return;
    }
    for (auto it = m_miniWnds.begin(); it != m_miniWnds.end(); ++it) {
        if ((*it)->m_pContainer != pContainer) continue;
        CXTPDockingPaneMiniWnd* mini = *it;
        m_miniWnds.erase(it);
        if (m_pDragMini == mini) m_pDragMini = nullptr;
        DestroyElement(mini);   // its container goes with it
        return;
    }
    DestroyElement(pContainer);
}

// Clears every pointer the manager holds to an element whose window has gone, whatever caused
// that. It destroys nothing itself. When the manager started the destruction, most of the pointers
// are gone already and the searches find nothing.
void CXTPDockingPaneManager::OnElementDestroyed(CWnd* pWnd) {
    if (auto* c = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pWnd)) {
        for (size_t s = 0; s < m_strips.size(); ++s) {
            auto& list = m_strips[s]->containers;
            list.erase(std::remove(list.begin(), list.end(), c), list.end());
            if (m_strips[s]->maximized == c) m_strips[s]->maximized = nullptr;
        }
        m_strips.erase(std::remove_if(m_strips.begin(), m_strips.end(), [](const auto& s) { return s->containers.empty(); }),
                       m_strips.end());
        // Its panes lost their place with it.
        for (CXTPDockingPane* pane : m_paneList.m_panes) {
            if (pane->m_pParentContainer != c) continue;
            pane->m_pParentContainer = nullptr;
            // A slid-out pane still belongs to its edge panel when the container dies, so it stays
            // auto-hidden. Other panes have nowhere left to be and become closed.
            if (pane->m_state != CXTPDockingPane::stateAutoHidden) pane->m_state = CXTPDockingPane::stateClosed;
            if (m_pActivePane == pane) m_pActivePane = nullptr;
        }
        if (m_pAutoHideWnd && m_pAutoHideWnd->m_pContainer == c) m_pAutoHideWnd->m_pContainer = nullptr;
        for (CXTPDockingPaneMiniWnd* mini : m_miniWnds)
            if (mini->m_pContainer == c) mini->m_pContainer = nullptr;
        return;
    }
    if (auto* mini = dynamic_cast<CXTPDockingPaneMiniWnd*>(pWnd)) {
        m_miniWnds.erase(std::remove(m_miniWnds.begin(), m_miniWnds.end(), mini), m_miniWnds.end());
        if (m_pDragMini == mini) m_pDragMini = nullptr;
        return;
    }
    if (auto* panel = dynamic_cast<CXTPDockingPaneAutoHidePanel*>(pWnd)) {
        for (auto*& p : m_pPanels)
            if (p == panel) p = nullptr;
        // The panel's panes become closed but remember that they were auto-hidden, so ShowPane
        // puts them on a newly made panel.
        for (CXTPDockingPane* pane : panel->m_panes) {
            pane->m_state = CXTPDockingPane::stateClosed;
            pane->m_lastState = CXTPDockingPane::stateAutoHidden;
        }
        return;
    }
    if (pWnd == m_pAutoHideWnd) {
        m_pAutoHideWnd = nullptr;
        m_pExpandedPane = nullptr;
    }
}

// The site's handler runs first, and it may move or close the pane. That is why the container is
// looked up afterwards.
void CXTPDockingPaneManager::PaneShown(CXTPDockingPane* pPane) {
    NotifyOwner(XTP_DPN_SHOWWINDOW, reinterpret_cast<LPARAM>(pPane));
    if (CXTPDockingPaneTabbedContainer* c = pPane->GetTabbedContainer()) c->Relayout();
}

void CXTPDockingPaneManager::ShowPane(int nID, BOOL bSetFocus) { ShowPane(FindPane(nID), bSetFocus); }

// Brings a pane into view from any state. A closed one goes back to its last kind of place, an
// auto-hidden one slides out, and one that is docked or floating has its tab selected. If the site
// refuses, or a window can't be made, a closed pane stays closed and focus does not move.
void CXTPDockingPaneManager::ShowPane(CXTPDockingPane* pPane, BOOL bSetFocus) {
    if (!pPane || pPane->m_pManager != this) return;
    switch (pPane->m_state) {
    case CXTPDockingPane::stateClosed:
        if (pPane->m_lastState == CXTPDockingPane::stateFloating) {
            CRect rc = pPane->m_rcLastFloating;
            if (rc.IsRectEmpty()) {
                m_pSite->GetWindowRect(&rc);
                // Used when the pane has no floating place to go back to. For a site at 100, 50
                // and a docked size of 200 by 150 the frame runs from 180, 130 to 380, 304; the
                // extra 24 is added to the height.
                rc = CRect(rc.left + 80, rc.top + 80, rc.left + 80 + pPane->m_szDocked.cx, rc.top + 80 + pPane->m_szDocked.cy + 24);
            }
            if (!FloatPane(pPane, rc)) return;
            break;
        }
        if (pPane->m_lastState == CXTPDockingPane::stateAutoHidden) {
            CXTPDockingPaneAutoHidePanel* panel = GetAutoHidePanel(pPane->m_lastDirection, TRUE);
            if (!panel) return;
            panel->m_panes.push_back(pPane);
            pPane->m_state = CXTPDockingPane::stateAutoHidden;
            RecalcFrameLayout();
            ExpandPane(pPane);
            break;
        }
        {
            XTPDockingPaneDirection dir = pPane->m_lastDirection;
            if (NotifyAction(xtpPaneActionDocking, pPane, nullptr, dir)) return;
            // Back into the strip it was in when that strip is still there.
            int s = pPane->m_nLastStrip;
            // The remembered index may now belong to another strip, so it must be in range and the
            // strip must face the same way. The pane then joins across the strip, after its last
            // container: below it in a left or right strip, to its right in a top or bottom one.
            if (s >= 0 && s < static_cast<int>(m_strips.size()) && m_strips[static_cast<size_t>(s)]->direction == dir &&
                !m_strips[static_cast<size_t>(s)]->containers.empty()) {
                PlaceDocked(pPane, dir == xtpPaneDockLeft || dir == xtpPaneDockRight ? xtpPaneDockBottom : xtpPaneDockRight,
                            m_strips[static_cast<size_t>(s)]->containers.back());
            } else {
                // With the old strip gone a new one is made, next to the client area if the pane
                // was there before and at the frame edge otherwise.
                PlaceDocked(pPane, dir, pPane->m_bLastInner ? m_pClientPane.get() : nullptr);
            }
            NotifyAction(xtpPaneActionDocked, pPane, pPane->GetTabbedContainer(), dir);
            PaneShown(pPane);
        }
        break;
    case CXTPDockingPane::stateAutoHidden:
        ExpandPane(pPane);
        break;
    default: {
        CXTPDockingPaneTabbedContainer* c = pPane->GetTabbedContainer();
        if (c) {
            c->SelectPane(pPane);
            if (CXTPDockingPaneMiniWnd* mini = pPane->GetMiniWnd()) {
                if (!mini->IsWindowVisible()) mini->ShowWindow(SW_SHOWNA);
            }
            PaneShown(pPane);
        }
        break;
    }
    }
    RecalcFrameLayout();
    // The state is tested again because a handler called on the way may have closed the pane.
    // Focus goes to the pane's child window just when that window exists and is visible.
    if (bSetFocus && pPane->m_state != CXTPDockingPane::stateClosed) {
        OnPaneActivated(pPane);
        if (HWND child = pPane->GetChildHwnd(); child && ::IsWindow(child) && ::IsWindowVisible(child)) ::SetFocus(child);
    }
}

void CXTPDockingPaneManager::ClosePane(int nID) { ClosePane(FindPane(nID)); }

// Asks first, so a refusal leaves everything as it was. The place is remembered before the pane is
// taken out of it, and Closed is sent once the state is final. The pane object and its child
// window survive, the child merely hidden, so ShowPane can bring both back.
void CXTPDockingPaneManager::ClosePane(CXTPDockingPane* pPane) {
    if (!pPane || pPane->m_state == CXTPDockingPane::stateClosed) return;
    if (NotifyAction(xtpPaneActionClosing, pPane)) return;
    RememberPlace(pPane);
    Unplace(pPane);
    pPane->m_state = CXTPDockingPane::stateClosed;
    if (HWND child = pPane->GetChildHwnd(); child && ::IsWindow(child)) ::ShowWindow(child, SW_HIDE);
    NotifyAction(xtpPaneActionClosed, pPane);
    RecalcFrameLayout();
}

void CXTPDockingPaneManager::HidePane(int nID) { HidePane(FindPane(nID)); }

// Moves a docked pane to the edge panel on its side; panes in other states are left alone. The
// direction is read before Unplace because the strip may vanish with the pane. The panel is also
// obtained before it, so a failure there leaves the pane docked.
void CXTPDockingPaneManager::HidePane(CXTPDockingPane* pPane) {
    if (!pPane || pPane->m_state != CXTPDockingPane::stateDocked || (pPane->GetOptions() & xtpPaneNoHideable)) return;
    XTPDockingPaneDirection dir = GetPaneDirection(pPane);
    if (NotifyAction(xtpPaneActionUnpinning, pPane, nullptr, dir)) return;
    CXTPDockingPaneAutoHidePanel* panel = GetAutoHidePanel(dir, TRUE);
    if (!panel) return;
    RememberPlace(pPane);
    Unplace(pPane);
    panel->m_panes.push_back(pPane);
    pPane->m_state = CXTPDockingPane::stateAutoHidden;
    pPane->m_lastDirection = dir;
    if (HWND child = pPane->GetChildHwnd(); child && ::IsWindow(child)) ::ShowWindow(child, SW_HIDE);
    NotifyAction(xtpPaneActionUnpinned, pPane, panel, dir);
    RecalcFrameLayout();
}

CXTPDockingPaneAutoHidePanel* CXTPDockingPaneManager::GetAutoHidePanel(XTPDockingPaneDirection direction, BOOL bCreate) {
    // A reference to the slot, so the assignment at the end stores the new panel. It is set after
    // the window exists, and a failed creation leaves the slot null for a later try. The direction
    // is used directly as an index, so it must be one of the real sides.
    CXTPDockingPaneAutoHidePanel*& panel = m_pPanels[direction];
    if (panel || !bCreate || !m_pSite) return panel;
    CXTPDockingPaneBase* base = OnCreatePane(xtpPaneTypeAutoHidePanel, nullptr);
    auto* p = dynamic_cast<CXTPDockingPaneAutoHidePanel*>(base);
    if (!p) {
        delete base;
        p = new CXTPDockingPaneAutoHidePanel;
    }
    p->m_pManager = this;
    p->m_direction = direction;
    if (!p->CreateEx(0, DockWindowClass(), nullptr, WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, m_pSite->GetSafeHwnd(), nullptr)) {
        delete p;
        return nullptr;
    }
    panel = p;
    return panel;
}

// Slides an auto-hidden pane out over the client area, at most one at a time. The pane keeps the
// state auto-hidden and stays on its edge panel. The window and its container both start at zero
// size and get their place from the layout.
void CXTPDockingPaneManager::ExpandPane(CXTPDockingPane* pPane) {
    if (!pPane || pPane->m_state != CXTPDockingPane::stateAutoHidden) return;
    if (m_pExpandedPane == pPane) return;
    CollapseExpanded();
    if (NotifyAction(xtpPaneActionExpanding, pPane)) return;
    auto* w = new CXTPDockingPaneAutoHideWnd(this, pPane);
    if (!w->CreateEx(0, DockWindowClass(), nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                     m_pSite->GetSafeHwnd(), nullptr)) {
        delete w;
        return;
    }
    CXTPDockingPaneTabbedContainer* c = NewContainer();
    if (!c->CreateEx(0, DockWindowClass(), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, w->GetSafeHwnd(), nullptr)) {
        delete c;
        DestroyElement(w);
        return;
    }
    w->m_pContainer = c;
    // Both members must be set before the layout runs, since LayoutStrips places the window just
    // when it finds the two of them. The window is shown afterwards, so it does not appear at zero
    // size first.
    m_pAutoHideWnd = w;
    m_pExpandedPane = pPane;
    c->AddPane(pPane);
    RecalcFrameLayout();
    // A layout handler may close the slid-out window before it shows.
    if (m_pAutoHideWnd != w) return;
    w->ShowWindow(SW_SHOWNA);
    w->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    w->SetTimer(kCollapseTimer, 500, nullptr);
    if (CXTPDockingPaneAutoHidePanel* panel = GetAutoHidePanel(pPane->GetDirection(), FALSE)) panel->Invalidate(FALSE);
    NotifyAction(xtpPaneActionExpanded, pPane);
    PaneShown(pPane);
}

// Closes the slid-out window and leaves the pane on its edge panel. The site is told but can't
// refuse. The window is read after that call, because the handler may already have removed it, and
// the members are cleared before the window is destroyed.
void CXTPDockingPaneManager::CollapseExpanded() {
    CXTPDockingPane* pane = m_pExpandedPane;
    if (!pane) return;
    NotifyAction(xtpPaneActionCollapsing, pane);
    CXTPDockingPaneAutoHideWnd* w = m_pAutoHideWnd;
    m_pAutoHideWnd = nullptr;
    m_pExpandedPane = nullptr;
    if (w) {
        if (w->m_pContainer) w->m_pContainer->RemovePane(pane);
        DestroyElement(w);
    }
    pane->m_pParentContainer = nullptr;
    if (m_pActivePane == pane) m_pActivePane = nullptr;
    if (CXTPDockingPaneAutoHidePanel* panel = GetAutoHidePanel(pane->GetDirection(), FALSE)) panel->Invalidate(FALSE);
    NotifyAction(xtpPaneActionCollapsed, pane);
}

void CXTPDockingPaneManager::DockPane(CXTPDockingPaneBase* pPane, XTPDockingPaneDirection direction,
                                      CXTPDockingPaneBase* pNeighbour) {
    // The panes are copied out first: Unplace removes them from the container and destroys it
    // along with the last one, so it can't be walked meanwhile.
    std::vector<CXTPDockingPane*> panes;
    if (auto* pane = dynamic_cast<CXTPDockingPane*>(pPane)) panes.push_back(pane);
    else if (auto* c = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pPane))
        for (int i = 0; i < c->GetPaneCount(); ++i) panes.push_back(c->GetPaneAt(i));
    CXTPDockingPaneBase* neighbour = pNeighbour;
    for (CXTPDockingPane* pane : panes) {
        if (pane->m_pManager != this) continue;
        if (NotifyAction(xtpPaneActionDocking, pane, nullptr, direction)) continue;
        // Noted before the state changes, because Pinned is sent at the end. An auto-hidden pane
        // needs the site's consent to both Docking and Pinning, and a refusal of either skips that
        // pane alone.
        BOOL pinning = pane->m_state == CXTPDockingPane::stateAutoHidden;
        if (pinning && NotifyAction(xtpPaneActionPinning, pane, nullptr, direction)) continue;
        if (pane->m_state != CXTPDockingPane::stateClosed) {
            RememberPlace(pane);
            Unplace(pane);
        }
        if (neighbour && neighbour != pPane) {
            PlaceDocked(pane, direction, neighbour);
        } else {
            PlaceDocked(pane, direction, nullptr);
        }
        // Further panes of a container go into the same container.
        if (panes.size() > 1 && pane == panes.front()) neighbour = pane;
        NotifyAction(xtpPaneActionDocked, pane, pane->GetTabbedContainer(), direction);
        if (pinning) NotifyAction(xtpPaneActionPinned, pane, pane->GetTabbedContainer(), direction);
        PaneShown(pane);
    }
    RecalcFrameLayout();
}

// Moves one pane, or all panes of a container, into a new floating frame. The site is asked about
// each pane first, then the frame and its container are made, and just then do the panes leave
// their old places. A refused pane stays put, and if none may move or a window fails, the result
// is null with nothing moved.
CXTPDockingPaneMiniWnd* CXTPDockingPaneManager::FloatPane(CXTPDockingPaneBase* pPane, CRect rc) {
    std::vector<CXTPDockingPane*> panes;
    if (auto* pane = dynamic_cast<CXTPDockingPane*>(pPane)) panes.push_back(pane);
    else if (auto* c = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pPane))
        for (int i = 0; i < c->GetPaneCount(); ++i) panes.push_back(c->GetPaneAt(i));
    if (panes.empty() || !m_pSite) return nullptr;
    std::vector<CXTPDockingPane*> moving;
    for (CXTPDockingPane* pane : panes) {
        if (pane->m_pManager != this || (pane->GetOptions() & xtpPaneNoFloatable)) continue;
        if (NotifyAction(xtpPaneActionFloating, pane)) continue;
        moving.push_back(pane);
    }
    if (moving.empty()) return nullptr;
    if (rc.IsRectEmpty()) {
        m_pSite->GetWindowRect(&rc);
        // The default frame is 220 by 200, set 80 pixels in from the site's top left corner.
        rc = CRect(rc.left + 80, rc.top + 80, rc.left + 300, rc.top + 280);
    }
    CXTPDockingPaneBase* base = OnCreatePane(xtpPaneTypeMiniWnd, nullptr);
    auto* mini = dynamic_cast<CXTPDockingPaneMiniWnd*>(base);
    if (!mini) {
        delete base;
        mini = new CXTPDockingPaneMiniWnd;
    }
    mini->m_pManager = this;
    PrepareMiniWnd(mini);
    // A popup's owner has to be a top-level window, and the site may itself be a child. The loop
    // climbs its parents until it meets a window without WS_CHILD.
    HWND owner = m_pSite->GetSafeHwnd();
    while (owner && (::GetWindowLongPtr(owner, GWL_STYLE) & WS_CHILD)) owner = ::GetParent(owner);
    if (!mini->CreateEx(WS_EX_TOOLWINDOW, DockWindowClass(), nullptr, WS_POPUP | WS_CLIPCHILDREN, rc.left, rc.top,
                        std::max<int>(rc.Width(), 60), std::max<int>(rc.Height(), 40), owner, nullptr)) {
        delete mini;
        return nullptr;
    }
    CXTPDockingPaneTabbedContainer* c = NewContainer();
    if (!c->CreateEx(0, DockWindowClass(), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 1, 1,
                     std::max<int>(rc.Width() - 2, 1), std::max<int>(rc.Height() - 2, 1), mini->GetSafeHwnd(), nullptr)) {
        delete c;
        DestroyElement(mini);
        return nullptr;
    }
    AttachMiniContainer(mini, c);
    m_miniWnds.push_back(mini);
    for (CXTPDockingPane* pane : moving) {
        if (pane->m_state != CXTPDockingPane::stateClosed) {
            RememberPlace(pane);
            Unplace(pane);
        }
        c->AddPane(pane);
        pane->m_state = CXTPDockingPane::stateFloating;
        // Replaces the rectangle RememberPlace may have just stored for a pane that came from
        // another frame, so reopening uses the new place.
        pane->m_rcLastFloating = rc;
    }
    mini->ShowWindow(SW_SHOWNA);
    for (CXTPDockingPane* pane : moving) {
        NotifyAction(xtpPaneActionFloated, pane, mini);
        // Each moved pane gets its Floated action, but just the one whose tab is in front is
        // reported as shown.
        if (pane == c->GetSelected()) PaneShown(pane);
    }
    RecalcFrameLayout();
    return mini;
}

// Adds a pane as a further tab of the container that holds the neighbour. It does nothing when the
// neighbour has no container, when the pane is already in it, or when pPane is a whole container.
void CXTPDockingPaneManager::AttachPane(CXTPDockingPaneBase* pPane, CXTPDockingPaneBase* pNeighbour) {
    auto* pane = dynamic_cast<CXTPDockingPane*>(pPane);
    CXTPDockingPaneTabbedContainer* target = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pNeighbour);
    if (auto* np = dynamic_cast<CXTPDockingPane*>(pNeighbour)) target = np->GetTabbedContainer();
    if (!pane || !target || pane->GetTabbedContainer() == target) return;
    if (NotifyAction(xtpPaneActionAttaching, pane, target)) return;
    if (pane->m_state != CXTPDockingPane::stateClosed) {
        RememberPlace(pane);
        Unplace(pane);
    }
    target->AddPane(pane);
    // The pane takes the state of the panes it joins.
    CXTPDockingPane* other = target->GetPaneAt(0);
    // Joining panes that float makes the pane floating, and joining docked ones makes it docked.
    // Closed panes skip Unplace above, as they have no place to leave.
    pane->m_state = other && other != pane ? other->m_state : CXTPDockingPane::stateDocked;
    pane->m_lastDirection = GetPaneDirection(target);
    NotifyAction(xtpPaneActionAttached, pane, target);
    RecalcFrameLayout();
}

void CXTPDockingPaneManager::DestroyPane(int nID) { DestroyPane(FindPane(nID)); }

// Deletes a pane for good without sending the closing actions. Just panes found in this manager's
// list are touched, so a pane of another manager is left alone. Callers must not use the pointer
// afterwards.
void CXTPDockingPaneManager::DestroyPane(CXTPDockingPane* pPane) {
    if (!pPane) return;
    auto& list = m_paneList.m_panes;
    auto it = std::find(list.begin(), list.end(), pPane);
    if (it == list.end()) return;
    if (pPane->m_state != CXTPDockingPane::stateClosed) Unplace(pPane);
    list.erase(it);
    if (m_pActivePane == pPane) m_pActivePane = nullptr;
    pPane->m_pManager = nullptr;
    delete pPane;
    RecalcFrameLayout();
}

void CXTPDockingPaneManager::DestroyAll() {
    CollapseExpanded();
    // A copy, because the loop takes each pane out of the real list. Unplacing the last pane of a
    // container also removes the container and its strip or frame.
    auto panes = m_paneList.m_panes;
    for (CXTPDockingPane* p : panes) {
        if (p->m_state != CXTPDockingPane::stateClosed) Unplace(p);
        // Out of the list before it goes: unplacing the next pane may walk it.
        auto& list = m_paneList.m_panes;
        list.erase(std::remove(list.begin(), list.end(), p), list.end());
        p->m_pManager = nullptr;
        delete p;
    }
    m_paneList.m_panes.clear();
    m_pActivePane = nullptr;
    m_strips.clear();
    // The list is copied and emptied first, since each destroyed frame may report back to
    // OnElementDestroyed, which edits m_miniWnds.
    auto minis = m_miniWnds;
    m_miniWnds.clear();
    for (CXTPDockingPaneMiniWnd* mini : minis) DestroyElement(mini);
    if (m_pSite && m_pSite->GetSafeHwnd()) RecalcFrameLayout();
}

// An unknown ID counts as closed here, while IsPaneHidden and IsPaneSelected answer FALSE for it.
BOOL CXTPDockingPaneManager::IsPaneClosed(int nID) const {
    CXTPDockingPane* p = FindPane(nID);
    return !p || p->IsClosed();
}

BOOL CXTPDockingPaneManager::IsPaneHidden(int nID) const {
    CXTPDockingPane* p = FindPane(nID);
    return p && p->IsHidden();
}

BOOL CXTPDockingPaneManager::IsPaneSelected(int nID) const {
    CXTPDockingPane* p = FindPane(nID);
    return p && p->IsSelected();
}

// Moves the active mark from the old pane to pPane, or clears it when pPane is null. m_pActivePane
// is updated before Deactivated is sent, so a handler already sees the new pane. Activating the
// active pane again sends nothing.
void CXTPDockingPaneManager::OnPaneActivated(CXTPDockingPane* pPane) {
    if (pPane == m_pActivePane) return;
    CXTPDockingPane* old = m_pActivePane;
    if (old && old->GetTabbedContainer()) old->GetTabbedContainer()->SetActive(FALSE);
    m_pActivePane = pPane;
    if (old) NotifyAction(xtpPaneActionDeactivated, old);
    if (pPane && pPane->GetTabbedContainer()) pPane->GetTabbedContainer()->SetActive(TRUE);
    if (pPane) NotifyAction(xtpPaneActionActivated, pPane);
}

void CXTPDockingPaneManager::SetTheme(XTPDockingPanePaintTheme paintTheme) {
    SetCustomTheme(CXTPDockingPanePaintManager::CreateTheme(paintTheme));
}

// Takes over the caller's reference to the theme: none is added here, and it is released on the
// next change or in the destructor. The metrics are refreshed before the containers are laid out
// again, because splitter and caption sizes come from them. A null theme is ignored.
void CXTPDockingPaneManager::SetCustomTheme(CXTPDockingPanePaintManager* pTheme) {
    if (!pTheme) return;
    if (m_pPaintManager) m_pPaintManager->InternalRelease();
    m_pPaintManager = pTheme;
    m_pPaintManager->RefreshMetrics();
    // Containers take the new tab look.
    auto retheme = [&](CXTPDockingPaneTabbedContainer* c) {
        if (!c) return;
        if (CXTPTabPaintManager* tabs = m_pPaintManager->GetTabPaintManager()) {
            tabs->InternalAddRef();
            c->SetPaintManager(tabs);
        }
        c->Relayout();
    };
    for (auto& strip : m_strips)
        for (auto* c : strip->containers) retheme(c);
    for (auto* mini : m_miniWnds) retheme(mini->m_pContainer);
    RecalcFrameLayout();
}

// Takes over the caller's reference, as SetCustomTheme does. Null is accepted, and new containers
// are then made without an image manager.
void CXTPDockingPaneManager::SetImageManager(CXTPImageManager* pImageManager) {
    if (m_pImageManager) m_pImageManager->InternalRelease();
    m_pImageManager = pImageManager;
    RedrawPanes();
}

void CXTPDockingPaneManager::RedrawPanes() {
    for (auto& strip : m_strips)
        for (auto* c : strip->containers)
            if (c->GetSafeHwnd()) c->Invalidate(FALSE);
    for (auto* mini : m_miniWnds)
        if (mini->GetSafeHwnd()) mini->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    for (auto* panel : m_pPanels)
        if (panel && panel->GetSafeHwnd()) panel->Invalidate(FALSE);
}

// Starts a layout through the site instead of calling LayoutStrips directly, so that toolbars and
// the client area adjust as well. Both routes send WM_SIZEPARENT to the site's children, and the
// manager's own window answers in OnSizeParentMsg. bDelay has an effect for a frame window; other
// sites are laid out at once.
void CXTPDockingPaneManager::RecalcFrameLayout(BOOL bDelay) {
    if (!m_pSite || !m_pSite->GetSafeHwnd()) return;
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pSite)) {
        if (bDelay) frame->DelayRecalcLayout();
        else frame->RecalcLayout();
        return;
    }
    m_pSite->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
}

// Resizes the whole strip, so every container in it changes thickness. The stored size does not
// fall below 40: a strip of 200 with a delta of -180 becomes 40, not 20.
void CXTPDockingPaneManager::ResizeStripOf(CXTPDockingPaneTabbedContainer* pContainer, int nDelta) {
    int s = FindStrip(pContainer);
    if (s < 0) return;
    Strip& strip = *m_strips[static_cast<size_t>(s)];
    strip.size = std::max(40, strip.size + nDelta);
    RecalcFrameLayout();
}

int CXTPDockingPaneManager::GetStripThickness(const CXTPDockingPaneTabbedContainer* pContainer) const {
    const int s = FindStrip(pContainer);
    return s < 0 ? 0 : m_strips[static_cast<size_t>(s)]->size;
}

// Unlike ResizeStripOf, this allows any size from 0 upwards. The value includes the splitter, and
// LayoutStrips may still draw the strip thinner when room is short, without changing what is
// stored.
void CXTPDockingPaneManager::SetStripThickness(CXTPDockingPaneTabbedContainer* pContainer, int nThickness, BOOL bDelay) {
    const int s = FindStrip(pContainer);
    if (s < 0) return;
    m_strips[static_cast<size_t>(s)]->size = std::max(0, nThickness);
    RecalcFrameLayout(bDelay);
}

// Copies the frame settings. Callers run it before creating the window, so the flags are in place
// from the first message.
void CXTPDockingPaneManager::PrepareMiniWnd(CXTPDockingPaneMiniWnd* pMini) const {
    pMini->m_bThemed = m_bThemedFloatingFrames;
    pMini->m_bSizingBorder = m_bThemedFloatingFrames;
}

// Links frame and container in both directions. OnContainerEmpty finds the frame through
// m_pContainer, so a frame left unlinked would not go away with its last pane.
void CXTPDockingPaneManager::AttachMiniContainer(CXTPDockingPaneMiniWnd* pMini, CXTPDockingPaneTabbedContainer* pContainer) {
    pMini->m_pContainer = pContainer;
    pContainer->m_pParentContainer = pMini;
    pMini->OnChildContainerChanged(pContainer);
}

void CXTPDockingPaneManager::ShowCaptionMaximizeButton(BOOL bShow) {
    m_bShowMaximizeButton = bShow;
    for (auto& strip : m_strips)
        for (auto* c : strip->containers) c->Relayout();
}

BOOL CXTPDockingPaneManager::IsContainerSharingStrip(const CXTPDockingPaneTabbedContainer* pContainer) const {
    const int s = FindStrip(pContainer);
    return s >= 0 && m_strips[static_cast<size_t>(s)]->containers.size() > 1;
}

// The strip must hold more than one container: a leftover mark on a container that is now alone
// doesn't count. LayoutStrips applies the same rule.
BOOL CXTPDockingPaneManager::IsContainerMaximized(const CXTPDockingPaneTabbedContainer* pContainer) const {
    const int s = FindStrip(pContainer);
    return s >= 0 && pContainer && m_strips[static_cast<size_t>(s)]->maximized == pContainer &&
           m_strips[static_cast<size_t>(s)]->containers.size() > 1;
}

// Works just for a container that shares its strip. The layout comes first and gives the others
// the height or width of a caption; then all of them are laid out inside, as the change affects
// each one's maximised state.
void CXTPDockingPaneManager::MaximizeContainer(CXTPDockingPaneTabbedContainer* pContainer) {
    const int s = FindStrip(pContainer);
    if (s < 0 || !IsContainerSharingStrip(pContainer)) return;
    Strip& strip = *m_strips[static_cast<size_t>(s)];
    strip.maximized = pContainer;
    RecalcFrameLayout();
    for (auto* c : strip.containers) c->Relayout();
}

// Any container of the strip may be passed, not just the maximised one, because the mark belongs
// to the strip.
void CXTPDockingPaneManager::RestoreContainer(CXTPDockingPaneTabbedContainer* pContainer) {
    const int s = FindStrip(pContainer);
    if (s < 0) return;
    Strip& strip = *m_strips[static_cast<size_t>(s)];
    if (!strip.maximized) return;
    strip.maximized = nullptr;
    RecalcFrameLayout();
    for (auto* c : strip.containers) c->Relayout();
}

// Cuts each strip off rect in turn, from the frame edge inwards, and leaves in rect what remains
// for the client area. With bMove FALSE it merely measures: rect shrinks the same way, but no
// window moves.
void CXTPDockingPaneManager::LayoutStrips(CRect& rect, BOOL bMove) {
    const int splitter = m_pPaintManager->GetSplitterSize();
    for (auto& sp : m_strips) {
        Strip& strip = *sp;
        const BOOL vert = IsVertical(strip.direction);
        const int avail = vert ? rect.Width() : rect.Height();
        // Leaves at least 40 pixels inside the strip while there is room. A stored size of 280
        // with 300 available becomes 260, and with 30 available it becomes 0. The stored size is
        // kept, so the strip grows back when the site does.
        const int th = std::max(0, std::min(strip.size, avail - 40));
        CRect rcStrip;
        switch (strip.direction) {
        case xtpPaneDockLeft: rcStrip = CRect(rect.left, rect.top, rect.left + th, rect.bottom); rect.left += th; break;
        case xtpPaneDockRight: rcStrip = CRect(rect.right - th, rect.top, rect.right, rect.bottom); rect.right -= th; break;
        case xtpPaneDockTop: rcStrip = CRect(rect.left, rect.top, rect.right, rect.top + th); rect.top += th; break;
        default: rcStrip = CRect(rect.left, rect.bottom - th, rect.right, rect.bottom); rect.bottom -= th; break;
        }
        if (!bMove) continue;
        const int n = static_cast<int>(strip.containers.size());
        const int length = vert ? rcStrip.Height() : rcStrip.Width();
        // A maximised container takes the length the others' captions leave.
        const auto maxIt = std::find(strip.containers.begin(), strip.containers.end(), strip.maximized);
        const int maxAt = n > 1 && strip.maximized && maxIt != strip.containers.end()
                              ? static_cast<int>(maxIt - strip.containers.begin()) : -1;
        const int folded = m_pPaintManager->GetCaptionHeight() + 2;   // a caption and the frame
        int from = 0;
        for (int i = 0; i < n; ++i) {
            CXTPDockingPaneTabbedContainer* c = strip.containers[static_cast<size_t>(i)];
            // Multiplying before dividing spreads the rounding and leaves no gap. A length of 100
            // for three containers gives 0 to 33, 33 to 66 and 66 to 100.
            int a = length * i / n, b = length * (i + 1) / n;
            if (maxAt >= 0) {
                // With a length of 600, three containers, the middle one maximised and a fold of
                // 24, the parts are 0 to 24, 24 to 576 and 576 to 600. Limiting the fold to an
                // equal share keeps the captions inside a strip that is very short.
                const int fold = std::min(folded, length / n);
                a = from;
                b = i == maxAt ? std::max(a, length - fold * (n - 1 - i)) : std::min(length, a + fold);
                from = b;
            }
            CRect rc = vert ? CRect(rcStrip.left, rcStrip.top + a, rcStrip.right, rcStrip.top + b)
                            : CRect(rcStrip.left + a, rcStrip.top, rcStrip.left + b, rcStrip.bottom);
            // The splitter band is in the container's own coordinates and lies on the side facing
            // the client area. A left container 204 wide with a splitter of 4 gets the band from
            // 200 to 204.
            CRect band;
            const int w = rc.Width(), h = rc.Height();
            switch (strip.direction) {
            case xtpPaneDockLeft: band = CRect(w - splitter, 0, w, h); break;
            case xtpPaneDockRight: band = CRect(0, 0, splitter, h); break;
            case xtpPaneDockTop: band = CRect(0, h - splitter, w, h); break;
            default: band = CRect(0, 0, w, splitter); break;
            }
            c->SetSplitterRect(band);
            if (c->GetSafeHwnd()) {
                CRect old;
                c->GetWindowRect(&old);
                m_pSite->ScreenToClient(&old);
                c->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
                // Setting an unchanged position sends no size message, so a container that stays
                // where it was would miss a new splitter or caption height without this call.
                if (old == rc) c->Relayout();
                if (!c->IsWindowVisible()) c->ShowWindow(SW_SHOWNA);
            }
        }
    }
    // The slid-out pane lies over the inner area, next to its side.
    if (bMove && m_pAutoHideWnd && m_pExpandedPane && m_pAutoHideWnd->GetSafeHwnd()) {
        CXTPDockingPane* p = m_pExpandedPane;
        XTPDockingPaneDirection d = p->GetDirection();
        // The slid-out pane covers the remaining area without reducing rect, so the client area
        // keeps its size. Its thickness is the remembered docked size, capped at the room left.
        int size = IsVertical(d) ? std::min<int>(p->m_szDocked.cx, rect.Width()) : std::min<int>(p->m_szDocked.cy, rect.Height());
        CRect rc;
        switch (d) {
        case xtpPaneDockLeft: rc = CRect(rect.left, rect.top, rect.left + size, rect.bottom); break;
        case xtpPaneDockRight: rc = CRect(rect.right - size, rect.top, rect.right, rect.bottom); break;
        case xtpPaneDockTop: rc = CRect(rect.left, rect.top, rect.right, rect.top + size); break;
        default: rc = CRect(rect.left, rect.bottom - size, rect.right, rect.bottom); break;
        }
        m_pAutoHideWnd->SetWindowPos(&CWnd::wndTop, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE);
    }
}

// Where the site's layout reaches the manager. A null hDWP means the framework is asking for
// sizes, so nothing is moved then. The reduced rectangle is written back, and the bars and client
// area that follow use it.
LRESULT CXTPDockingPaneManager::OnSizeParentMsg(WPARAM, LPARAM lParam) {
    auto* lp = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!lp) return 0;
    CRect rect(lp->rect);
    LayoutStrips(rect, lp->hDWP != nullptr);
    lp->rect = rect;
    return 0;
}

// Handles a whole caption drag. The start call turns a docked pane into a floating frame or picks
// up an existing one, later calls move the frame, and the end call may dock it at a site edge.
// Points are in screen coordinates.
void CXTPDockingPaneManager::OnCaptionDragged(CXTPDockingPaneTabbedContainer* pContainer, CPoint ptScreen, BOOL bStart,
                                              BOOL bEnd) {
    CXTPDockingPane* pane = pContainer ? pContainer->GetSelected() : nullptr;
    if (bStart) {
        if (!pane || (pane->GetOptions() & xtpPaneNoFloatable)) return;
        if (NotifyAction(xtpPaneActionDragging, pane)) {
            // A refused drag also gives up the mouse capture, or the container would go on
            // receiving the pointer's movements.
            if (::GetCapture() == pContainer->GetSafeHwnd()) ::ReleaseCapture();
            return;
        }
        m_bDragging = TRUE;
        if (pContainer->IsFloatingContainer()) {
            m_pDragMini = dynamic_cast<CXTPDockingPaneMiniWnd*>(pContainer->GetParent());
            CRect rc = m_pDragMini ? m_pDragMini->GetPaneWindowRect() : CRect();
            m_ptDragOffset = CPoint(ptScreen.x - rc.left, ptScreen.y - rc.top);
            return;
        }
        CRect rc;
        pContainer->GetWindowRect(&rc);
        // The offset keeps the pointer at the same spot of the frame, with y held to 12 at most so
        // that it stays near the top. A press at 500, 300 on a container at 450, 280 gives the
        // offset 50, 12 and a frame at 450, 288. It is worked out before FloatPane, which may
        // destroy the container.
        m_ptDragOffset = CPoint(ptScreen.x - rc.left, std::min<int>(ptScreen.y - rc.top, 12));
        CRect target(ptScreen.x - m_ptDragOffset.x, ptScreen.y - m_ptDragOffset.y, 0, 0);
        target.right = target.left + rc.Width();
        target.bottom = target.top + rc.Height();
        CXTPDockingPaneMiniWnd* mini = FloatPane(pane, target);   // the old container may be gone now
        m_pDragMini = mini;
        if (mini && mini->m_pContainer && mini->m_pContainer->GetSafeHwnd()) {
            // The drag goes on in the new frame's container.
            mini->m_pContainer->m_nDragMode = 1;
            mini->m_pContainer->m_nDragStart = 1;
            ::SetCapture(mini->m_pContainer->GetSafeHwnd());
        } else {
            m_bDragging = FALSE;
        }
        return;
    }
    if (!m_bDragging || !m_pDragMini) return;
    {
        const CPoint to(ptScreen.x - m_ptDragOffset.x, ptScreen.y - m_ptDragOffset.y);
        CRect target = m_pDragMini->GetPaneWindowRect();
        target.OffsetRect(to.x - target.left, to.y - target.top);
        // CanMoveFloatingFrame can hold the frame where it is for this step; the drag itself
        // continues.
        if (CanMoveFloatingFrame(m_pDragMini, target)) m_pDragMini->MoveTo(to);
    }
    if (!bEnd) return;
    m_bDragging = FALSE;
    CXTPDockingPaneMiniWnd* mini = m_pDragMini;
    // The drag state is cleared before docking, because DockPane may destroy this frame.
    m_pDragMini = nullptr;
    if (::GetKeyState(VK_CONTROL) < 0 || !mini->m_pContainer) return;   // CTRL: no docking
    CRect site;
    m_pSite->GetClientRect(&site);
    m_pSite->ClientToScreen(&site);
    const int zone = 24;
    int best = -1;
    // Docking needs the pointer inside the site and within 24 pixels of an edge. For a site of 800
    // by 600 at the origin, 400, 580 docks at the bottom. In a corner left or right wins, as they
    // are tested first: 10, 10 docks left.
    if (site.PtInRect(ptScreen)) {
        if (ptScreen.x < site.left + zone) best = xtpPaneDockLeft;
        else if (ptScreen.x >= site.right - zone) best = xtpPaneDockRight;
        else if (ptScreen.y < site.top + zone) best = xtpPaneDockTop;
        else if (ptScreen.y >= site.bottom - zone) best = xtpPaneDockBottom;
    }
    CXTPDockingPane* dragged = mini->m_pContainer->GetSelected();
    if (best >= 0 && dragged && CanDockAt(dragged, static_cast<XTPDockingPaneDirection>(best)))
        DockPane(mini->m_pContainer, static_cast<XTPDockingPaneDirection>(best), nullptr);
}

// ----------------------------------------------------------------------------
// Layouts

CXTPDockingPaneLayout::CXTPDockingPaneLayout(CXTPDockingPaneManager* pManager) : m_pManager(pManager) {}
CXTPDockingPaneLayout::~CXTPDockingPaneLayout() = default;

// The caller owns the layout returned; the manager keeps no pointer to it.
CXTPDockingPaneLayout* CXTPDockingPaneManager::CreateLayout() { return new CXTPDockingPaneLayout(this); }

// Writes one record for each pane, closed ones included. It starts from the remembered place and
// overwrites that with the live one where the pane is docked or floating. Strip index, position
// within the strip and tab index together say where a docked pane sits, and SetLayout rebuilds
// from those three.
void CXTPDockingPaneManager::GetLayout(CXTPDockingPaneLayout* pLayout) const {
    if (!pLayout) return;
    pLayout->m_records.clear();
    for (CXTPDockingPane* pane : m_paneList.m_panes) {
        CXTPDockingPaneLayout::Record r;
        r.nID = pane->GetID();
        r.state = pane->m_state;
        r.direction = pane->m_lastDirection;
        r.strip = pane->m_nLastStrip;
        r.inner = pane->m_bLastInner;
        r.size = pane->m_szDocked;
        r.floating = pane->m_rcLastFloating;
        CXTPDockingPaneTabbedContainer* c = pane->GetTabbedContainer();
        if (pane->m_state == CXTPDockingPane::stateDocked && c) {
            int s = FindStrip(c);
            if (s >= 0) {
                const Strip& strip = *m_strips[static_cast<size_t>(s)];
                r.strip = s;
                r.inner = strip.inner;
                r.direction = strip.direction;
                r.stripSize = strip.size;
                r.order = static_cast<int>(std::find(strip.containers.begin(), strip.containers.end(), c) - strip.containers.begin());
            }
        }
        if (pane->m_state == CXTPDockingPane::stateFloating) {
            if (CXTPDockingPaneMiniWnd* mini = pane->GetMiniWnd()) r.floating = mini->GetPaneWindowRect();
        }
        if (c) {
            for (int i = 0; i < c->GetPaneCount(); ++i)
                if (c->GetPaneAt(i) == pane) r.tab = i;
            r.selected = c->GetSelected() == pane;
        }
        pLayout->m_records.push_back(r);
    }
}

// Closes every pane and rebuilds the arrangement from the records, without Docking or Floating
// actions. Records whose ID has no pane are skipped, and panes without a record stay closed. The
// panes must therefore exist before a layout is applied.
void CXTPDockingPaneManager::SetLayout(const CXTPDockingPaneLayout* pLayout) {
    if (!pLayout || !m_pSite) return;
    CollapseExpanded();
    // Everything out first (silently), then back at the saved places.
    for (CXTPDockingPane* pane : m_paneList.m_panes) {
        if (pane->m_state != CXTPDockingPane::stateClosed) Unplace(pane);
        pane->m_state = CXTPDockingPane::stateClosed;
    }
    std::vector<CXTPDockingPaneLayout::Record> records = pLayout->m_records;
    // The rebuild below relies on this order: strips from the outside in, containers along each
    // strip, then tabs within each container, each added after the one before.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        if (a.state != b.state) return a.state < b.state;
        if (a.strip != b.strip) return a.strip < b.strip;
        if (a.order != b.order) return a.order < b.order;
        return a.tab < b.tab;
    });
    std::map<std::pair<int, int>, CXTPDockingPaneTabbedContainer*> docked;   // (strip, order) -> container
    std::map<std::pair<int, int>, CXTPDockingPaneMiniWnd*> floating;         // rect corner -> frame
    std::vector<CXTPDockingPane*> selected;
    for (const auto& r : records) {
        CXTPDockingPane* pane = FindPane(r.nID);
        if (!pane) continue;
        pane->m_szDocked = r.size;
        // Loaded numbers could lie outside the enum, and the direction later serves as an index in
        // GetAutoHidePanel, so both this and the state are held to 0 to 3.
        pane->m_lastDirection = static_cast<XTPDockingPaneDirection>(std::clamp(r.direction, 0, 3));
        pane->m_nLastStrip = r.strip;
        pane->m_bLastInner = r.inner;
        pane->m_rcLastFloating = r.floating;
        pane->m_lastState = static_cast<CXTPDockingPane::State>(std::clamp(r.state, 0, 3));
        if (r.selected) selected.push_back(pane);
        switch (r.state) {
        case CXTPDockingPane::stateDocked: {
            // Panes with the same strip and order shared a container. The first makes it and the
            // others are added as tabs: records 0/1/0 and 0/1/1 for strip, order and tab end up in
            // one container.
            auto key = std::make_pair(r.strip, r.order);
            auto it = docked.find(key);
            if (it != docked.end()) {
                it->second->AddPane(pane);
                pane->m_state = CXTPDockingPane::stateDocked;
                break;
            }
            // A new container: in the strip of the same index made so far, or a new innermost strip.
            CXTPDockingPaneTabbedContainer* sameStrip = nullptr;
            // The map is sorted by strip and then order, so the loop ends on the last container
            // made for this strip. The new one is placed after it.
            for (auto& [k, c] : docked)
                if (k.first == r.strip) sameStrip = c;
            if (sameStrip) {
                PlaceDocked(pane, IsVertical(pane->m_lastDirection) ? xtpPaneDockBottom : xtpPaneDockRight, sameStrip);
            } else {
                PlaceDocked(pane, pane->m_lastDirection, nullptr);
                // Strips come back in saved order: the new one goes to the end.
                if (m_strips.size() > 1) {
                    // PlaceDocked with no neighbour puts the new strip at index 0, but records
                    // come outermost first. The rotation turns new, A, B into A, B, new, after
                    // which back() is the new strip.
                    std::rotate(m_strips.begin(), m_strips.begin() + 1, m_strips.end());
                }
                m_strips.back()->inner = r.inner;
                // The saved thickness replaces the one PlaceDocked worked out from the pane's
                // docked size.
                if (r.stripSize > 0) m_strips.back()->size = r.stripSize;
            }
            docked[key] = pane->GetTabbedContainer();
            break;
        }
        case CXTPDockingPane::stateFloating: {
            // Floating panes have no strip to identify their frame, so those saved with the same
            // top left corner go into the same frame.
            auto key = std::make_pair(static_cast<int>(r.floating.left), static_cast<int>(r.floating.top));
            auto it = floating.find(key);
            if (it != floating.end() && it->second->m_pContainer) {
                it->second->m_pContainer->AddPane(pane);
                pane->m_state = CXTPDockingPane::stateFloating;
                break;
            }
            // The pane stays closed until the frame and container both exist, so a failed window
            // leaves it in a valid state.
            pane->m_state = CXTPDockingPane::stateClosed;
            CRect rc = r.floating;
            CXTPDockingPaneMiniWnd* mini = nullptr;
            // No actions: the pane is put back as it was.
            CXTPDockingPaneBase* base = OnCreatePane(xtpPaneTypeMiniWnd, nullptr);
            mini = dynamic_cast<CXTPDockingPaneMiniWnd*>(base);
            if (!mini) {
                delete base;
                mini = new CXTPDockingPaneMiniWnd;
            }
            mini->m_pManager = this;
            PrepareMiniWnd(mini);
            HWND owner = m_pSite->GetSafeHwnd();
            while (owner && (::GetWindowLongPtr(owner, GWL_STYLE) & WS_CHILD)) owner = ::GetParent(owner);
            if (rc.IsRectEmpty()) rc = CRect(100, 100, 320, 300);
            if (!mini->CreateEx(WS_EX_TOOLWINDOW, DockWindowClass(), nullptr, WS_POPUP | WS_CLIPCHILDREN, rc.left, rc.top,
                                rc.Width(), rc.Height(), owner, nullptr)) {
                delete mini;
                break;
            }
            CXTPDockingPaneTabbedContainer* c = NewContainer();
            if (!c->CreateEx(0, DockWindowClass(), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 1, 1, rc.Width() - 2,
                             rc.Height() - 2, mini->GetSafeHwnd(), nullptr)) {
                delete c;
                DestroyElement(mini);
                break;
            }
            AttachMiniContainer(mini, c);
            m_miniWnds.push_back(mini);
            c->AddPane(pane);
            pane->m_state = CXTPDockingPane::stateFloating;
            mini->ShowWindow(SW_SHOWNA);
            floating[key] = mini;
            break;
        }
        case CXTPDockingPane::stateAutoHidden:
            if (CXTPDockingPaneAutoHidePanel* panel = GetAutoHidePanel(pane->m_lastDirection, TRUE)) {
                panel->m_panes.push_back(pane);
                pane->m_state = CXTPDockingPane::stateAutoHidden;
            }
            break;
        default:
            pane->m_state = CXTPDockingPane::stateClosed;
            if (HWND child = pane->GetChildHwnd(); child && ::IsWindow(child)) ::ShowWindow(child, SW_HIDE);
            break;
        }
    }
    // Tabs are selected after every pane is back, so panes added later to the same container can't
    // take the selection over.
    for (CXTPDockingPane* pane : selected)
        if (CXTPDockingPaneTabbedContainer* c = pane->GetTabbedContainer()) c->SelectPane(pane);
    // The layout runs before panes are reported as shown, so the site's handlers meet containers
    // that already have their sizes.
    RecalcFrameLayout();
    for (CXTPDockingPane* pane : m_paneList.m_panes)
        if (pane->IsShown()) PaneShown(pane);
}

namespace {
// One function serves both saving and loading, so the two can't drift apart. The names are the
// keys of stored layouts: renaming one makes existing layouts fall back to its default.
void ExchangeRecord(CXTPPropExchange* px, CXTPDockingPaneLayout::Record& r) {
    PX_Int(px, "ID", r.nID, 0);
    PX_Int(px, "State", r.state, 0);
    PX_Int(px, "Direction", r.direction, 0);
    PX_Int(px, "Strip", r.strip, 0);
    PX_Bool(px, "Inner", r.inner, FALSE);
    PX_Int(px, "Order", r.order, 0);
    PX_Int(px, "Tab", r.tab, 0);
    PX_Bool(px, "Selected", r.selected, FALSE);
    PX_Size(px, "Size", r.size, SIZE{200, 150});
    PX_Rect(px, "Floating", r.floating, RECT{0, 0, 0, 0});
    PX_Int(px, "StripSize", r.stripSize, 0);
}
} // namespace

void CXTPDockingPaneLayout::DoPropExchange(CXTPPropExchange* pPX) {
    if (!pPX) return;
    CXTPPropExchangeEnumeratorPtr panes(pPX->GetEnumerator("Pane"));
    if (pPX->IsStoring()) {
        POSITION pos = panes->GetPosition(static_cast<DWORD>(m_records.size()), TRUE);
        for (auto& r : m_records) {
            if (!pos) break;
            CXTPPropExchangeSection sec(panes->GetNext(pos));
            ExchangeRecord(&sec, r);
        }
        return;
    }
    m_records.clear();
    POSITION pos = panes->GetPosition(0, TRUE);
    while (pos) {
        CXTPPropExchangeSection sec(panes->GetNext(pos));
        Record r;
        ExchangeRecord(&sec, r);
        // An ID of 0 is what a record without a stored ID reads as, so such records are dropped.
        if (r.nID != 0) m_records.push_back(r);
    }
}

// Writes the records already held, so GetLayout must fill the layout first. A null section name or
// an unavailable store ends quietly with nothing written.
void CXTPDockingPaneLayout::Save(LPCSTR lpszSection) {
    if (!lpszSection) return;
    CXTPProfileExchange px(FALSE, lpszSection);
    if (!px.IsAvailable()) return;
    px.UseDefaultOnSave(FALSE);
    DoPropExchange(&px);
}

// Reads the records and moves no pane; SetLayout does that. When it fails for a null name or an
// unavailable store, the records held before are kept, otherwise they are replaced.
BOOL CXTPDockingPaneLayout::Load(LPCSTR lpszSection) {
    if (!lpszSection) return FALSE;
    CXTPProfileExchange px(TRUE, lpszSection);
    if (!px.IsAvailable()) return FALSE;
    DoPropExchange(&px);
    return IsValid();
}
