#pragma once
// Docking panes: windows of the program shown in panes that dock at the sides
// of a site (a frame), float in small frames of their own, hide at a side
// (auto-hide: a tab that slides the pane out), or are closed.
//
// The manager is a child window of the site that takes part in the site's
// layout (WM_SIZEPARENT): docked panes sit in strips along the sides, the
// first strip at the outer edge; panes docked "beside the client area" (with
// GetClientPane() as the neighbour) are the innermost strip. A strip holds one
// or more tabbed containers along its length; a container holds one or more
// panes as tabs and shows the selected one under a caption with buttons
// (close 9900, auto-hide 9901 and any the program adds).
//
// Notifications go to the site as XTPWM_DOCKINGPANE_NOTIFY (0x2AAD):
//   wParam XTP_DPN_SHOWWINDOW (1), lParam the pane: the pane is being shown
//       (the site attaches its window when it has none);
//   wParam XTP_DPN_ACTION (4), lParam XTP_DOCKINGPANE_ACTION*: an action on a
//       pane; the "-ing" actions (closing, docking, floating, dragging ...) are
//       cancelled when the site sets bCancel (or answers TRUE);
//   wParam XTP_DPN_RCLICK (2), lParam the pane: right click on a caption.
//
//   CXTPDockingPaneManager* m = new CXTPDockingPaneManager;
//   m->InstallDockingPanes(frame);
//   CXTPDockingPane* p = m->CreatePane(6703, CRect(0, 0, 230, 115), xtpPaneDockBottom);
//   m->ClosePane(p);      // hidden; ShowPane(6703) brings it back where it was
#include "kit/xtptabcontrol.h"
#include "kit/xtptheme.h"
#include "win32/frame.h"
#include "win32/wnd.h"

#include <memory>
#include <vector>

class CXTPDockingPaneManager;
class CXTPDockingPaneTabbedContainer;
class CXTPDockingPaneMiniWnd;
class CXTPDockingPaneAutoHidePanel;
class CXTPDockingPaneAutoHideWnd;
class CXTPDockingPaneLayout;
class CXTPDockingPanePaintManager;
class CXTPDockingPane;
class CXTPPropExchange;

#define XTPWM_DOCKINGPANE_NOTIFY 0x2AAD
#define XTP_DPN_SHOWWINDOW 1
#define XTP_DPN_RCLICK 2
#define XTP_DPN_CLOSEPANE 3
#define XTP_DPN_ACTION 4
#define XTP_DPN_CONTEXTMENU 5
// The site's answer to XTP_DPN_CLOSEPANE that keeps the pane open.
#define XTP_ACTION_NOCLOSE (-1)

// Built-in caption buttons.
#define XTP_IDS_DOCKINGPANE_CLOSE 9900
#define XTP_IDS_DOCKINGPANE_AUTOHIDE 9901
#define XTP_IDS_DOCKINGPANE_MENU 9902
// Shown while a container shares its strip with others at their own sizes:
// gives it the strip's whole length, the others keeping their captions.
#define XTP_IDS_DOCKINGPANE_MAXIMIZE 9907
// Shown while a container is maximised: gives the strip's containers their
// sizes back.
#define XTP_IDS_DOCKINGPANE_RESTORE 9908

enum XTPDockingPaneDirection {
    xtpPaneDockLeft = 0,
    xtpPaneDockRight = 1,
    xtpPaneDockTop = 2,
    xtpPaneDockBottom = 3,
};

enum XTPDockingPaneType {
    xtpPaneTypeDockingPane = 0,
    xtpPaneTypeTabbedContainer = 1,
    xtpPaneTypeSplitterContainer = 2,
    xtpPaneTypeMiniWnd = 3,
    xtpPaneTypeClient = 4,
    xtpPaneTypeAutoHidePanel = 5,
    xtpPaneTypeSidePanel = 6,
};

enum XTPDockingPaneAction {
    xtpPaneActionFloating = 0,
    xtpPaneActionFloated = 1,
    xtpPaneActionClosing = 2,
    xtpPaneActionClosed = 3,
    xtpPaneActionDocking = 4,
    xtpPaneActionDocked = 5,
    xtpPaneActionAttaching = 6,
    xtpPaneActionAttached = 7,
    xtpPaneActionPinning = 8,      // from the side tab back into its strip
    xtpPaneActionPinned = 9,
    xtpPaneActionCollapsing = 10,  // an auto-hidden pane slides back
    xtpPaneActionCollapsed = 11,
    xtpPaneActionExpanding = 12,   // an auto-hidden pane slides out
    xtpPaneActionExpanded = 13,
    xtpPaneActionActivated = 14,
    xtpPaneActionDeactivated = 15,
    xtpPaneActionDetached = 16,
    xtpPaneActionDragging = 17,
    xtpPaneActionUnpinning = 18,   // from its strip to a side tab (HidePane)
    xtpPaneActionUnpinned = 19,
};

enum XTPDockingPaneOptions {
    xtpPaneNoCloseable = 0x0001,
    xtpPaneNoHideable = 0x0002,
    xtpPaneNoFloatableByTabDoubleClick = 0x0004,
    xtpPaneNoFloatableByCaptionDoubleClick = 0x0008,
    xtpPaneNoFloatable = 0x0010,
    xtpPaneNoCaption = 0x0020,
    xtpPaneNoDockable = 0x0040,
    xtpPaneHasMenuButton = 0x0080,
};

enum XTPDockingPanePaintTheme {
    xtpPaneThemeDefault = 0,
    xtpPaneThemeVisualStudio2003 = 1,
    xtpPaneThemeOffice2003 = 2,
    xtpPaneThemeWinXP = 3,
    xtpPaneThemeWhidbey = 4,
    xtpPaneThemeOffice2007 = 5,
    xtpPaneThemeCustom = 6,
};

struct XTP_DOCKINGPANE_ACTION {
    XTPDockingPaneAction action;
    CXTPDockingPane* pPane;
    class CXTPDockingPaneBase* pDockContainer;
    XTPDockingPaneDirection dockDirection;
    BOOL bCancel;
};

// What every element of the docking tree is.
class CXTPDockingPaneBase {
public:
    virtual ~CXTPDockingPaneBase() = default;
    XTPDockingPaneType GetType() const { return m_type; }
    CXTPDockingPaneManager* GetDockingPaneManager() const { return m_pManager; }
    // The container the element is in (a pane's tabbed container; null when closed).
    CXTPDockingPaneBase* GetContainer() const { return m_pParentContainer; }
    virtual CRect GetPaneWindowRect() const { return CRect(); }
    // The element now holds another container (a floating frame its panes).
    virtual void OnChildContainerChanged(CXTPDockingPaneBase* pContainer) { (void)pContainer; }

protected:
    explicit CXTPDockingPaneBase(XTPDockingPaneType type) : m_type(type) {}
    XTPDockingPaneType m_type;
    CXTPDockingPaneManager* m_pManager = nullptr;
    CXTPDockingPaneBase* m_pParentContainer = nullptr;
    friend class CXTPDockingPaneManager;
    friend class CXTPDockingPaneTabbedContainer;
};

class CXTPDockingPane : public CCmdTarget, public CXTPDockingPaneBase {
    DECLARE_DYNCREATE(CXTPDockingPane)
public:
    CXTPDockingPane();
    ~CXTPDockingPane() override;

    int GetID() const { return m_nID; }
    CString GetTitle() const { return m_strTitle; }
    void SetTitle(LPCSTR lpszTitle);
    CString GetTabCaption() const { return m_strTabCaption.IsEmpty() ? m_strTitle : m_strTabCaption; }
    void SetTabCaption(LPCSTR lpszTabCaption);
    int GetIconID() const { return m_nIconID; }
    void SetIconID(int nID) { m_nIconID = nID; }
    DWORD GetOptions() const { return m_dwOptions; }
    void SetOptions(DWORD dwOptions) { m_dwOptions = dwOptions; }
    DWORD_PTR GetItemData() const { return m_dwData; }
    void SetItemData(DWORD_PTR dwData) { m_dwData = dwData; }
    void SetMinTrackSize(CSize sz) { m_szMinTrack = sz; }
    void SetMaxTrackSize(CSize sz) { m_szMaxTrack = sz; }
    CSize GetMinTrackSize() const { return m_szMinTrack; }
    CSize GetMaxTrackSize() const { return m_szMaxTrack; }
    // The size the pane asks for when docked (width for left/right, height
    // for top/bottom).
    CSize GetDockedSize() const { return m_szDocked; }
    void SetDockedSize(CSize sz) { m_szDocked = sz; }

    // The program's window shown in the pane (reparented into it).
    void Attach(CWnd* pWnd);
    void Attach(HWND hWnd);
    // Takes the window out of the pane (hidden, parented to the site).
    CWnd* Detach();
    CWnd* GetChild() const;
    HWND GetChildHwnd() const { return m_hwndChild; }

    BOOL IsClosed() const { return m_state == stateClosed; }
    BOOL IsHidden() const { return m_state == stateAutoHidden; }
    BOOL IsFloating() const { return m_state == stateFloating; }
    BOOL IsDocked() const { return m_state == stateDocked; }
    // Shown: not closed, selected in its container, and visible (an
    // auto-hidden pane only while it is slid out).
    BOOL IsShown() const;
    BOOL IsSelected() const;
    BOOL IsFocus() const;
    BOOL IsValid() const { return m_pManager != nullptr; }
    // The side the pane is docked (or was last docked) at.
    XTPDockingPaneDirection GetDirection() const { return m_lastDirection; }
    CXTPDockingPaneTabbedContainer* GetTabbedContainer() const;
    CXTPDockingPaneMiniWnd* GetMiniWnd() const;

    void Select();
    void SetFocus();
    void Close();
    void Hide();
    CRect GetPaneWindowRect() const override;

    enum State { stateDocked, stateFloating, stateAutoHidden, stateClosed };
    State GetState() const { return m_state; }

protected:
    int m_nID = 0;
    CString m_strTitle;
    CString m_strTabCaption;
    int m_nIconID = -1;
    DWORD m_dwOptions = 0;
    DWORD_PTR m_dwData = 0;
    CSize m_szMinTrack = CSize(0, 0);
    CSize m_szMaxTrack = CSize(32000, 32000);
    CSize m_szDocked = CSize(200, 150);
    HWND m_hwndChild = nullptr;
    State m_state = stateClosed;
    // Where the pane was, to come back to.
    State m_lastState = stateDocked;
    XTPDockingPaneDirection m_lastDirection = xtpPaneDockLeft;
    int m_nLastStrip = 0;          // index counted from the outer edge
    BOOL m_bLastInner = FALSE;     // the strip was beside the client area
    CRect m_rcLastFloating;
    friend class CXTPDockingPaneManager;
    friend class CXTPDockingPaneTabbedContainer;
    friend class CXTPDockingPaneAutoHidePanel;
    friend class CXTPDockingPaneLayout;
};

// A caption button of a container.
class CXTPDockingPaneCaptionButton {
public:
    CXTPDockingPaneCaptionButton(UINT nID, CXTPDockingPaneTabbedContainer* pContainer) : m_nID(nID), m_pContainer(pContainer) {}
    UINT GetID() const { return m_nID; }
    CRect GetRect() const { return m_rcButton; }
    void SetRect(CRect rc) { m_rcButton = rc; }
    BOOL IsPressed() const { return m_bPressed; }
    BOOL IsHot() const { return m_bHot; }
    CXTPDockingPaneTabbedContainer* GetContainer() const { return m_pContainer; }
    // The button's state flags: 1 (the default) while it may show.
    DWORD GetState() const { return m_dwState; }
    void SetState(DWORD dwState) { m_dwState = dwState; }
    BOOL m_bPressed = FALSE;
    BOOL m_bHot = FALSE;

private:
    UINT m_nID;
    DWORD m_dwState = 1;
    CRect m_rcButton;
    CXTPDockingPaneTabbedContainer* m_pContainer;
};

// Panes as tabs under a caption.
class CXTPDockingPaneTabbedContainer : public CWnd, public CXTPDockingPaneBase, public CXTPTabManager {
    DECLARE_DYNCREATE(CXTPDockingPaneTabbedContainer)
public:
    CXTPDockingPaneTabbedContainer();
    ~CXTPDockingPaneTabbedContainer() override;

    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    CXTPDockingPane* GetPaneAt(int nIndex) const;
    CXTPDockingPane* GetSelected() const { return m_pSelectedPane; }
    // Shows the pane's tab and window; with bSetFocus it becomes the active pane.
    virtual void SelectPane(CXTPDockingPane* pPane, BOOL bSetFocus = FALSE);
    BOOL IsFloatingContainer() const;
    BOOL IsActive() const { return m_bActive; }
    void SetActive(BOOL bActive);

    // Caption buttons: built in 9900 (close) and 9901 (auto-hide); derived
    // containers add their own.
    CXTPDockingPaneCaptionButton* AddCaptionButton(UINT nID, int nPosition = -1);
    CXTPDockingPaneCaptionButton* FindCaptionButton(UINT nID) const;
    int GetCaptionButtonCount() const { return static_cast<int>(m_buttons.size()); }
    CXTPDockingPaneCaptionButton* GetCaptionButton(int nIndex) const;
    virtual BOOL IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* pButton);
    // A caption button was pressed (the built-in ones close or hide the pane).
    virtual void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton);
    BOOL IsCaptionVisible() const;
    // Docked in a strip with other containers: restored (at its own size,
    // the maximise button offered) or maximised (the strip's whole length).
    BOOL IsPaneRestored() const;
    BOOL IsPaneMaximized() const;
    CRect GetCaptionRect() const;
    // Where the selected pane's window goes (client coordinates).
    CRect GetContentRect() const;
    // The band on the inner side of a docked container that resizes its strip.
    CRect GetSplitterRect() const { return m_rcSplitter; }
    void SetSplitterRect(CRect rc) { m_rcSplitter = rc; }

    CRect GetControlRect() const override;
    void RedrawControl(LPCRECT lpRect = nullptr) override;
    BOOL OnSelectionChanging(CXTPTabManagerItem* pItem) override;
    CRect GetPaneWindowRect() const override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnCaptureChanged(CWnd* pWnd);
    void OnSetFocus(CWnd* pOldWnd);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    // The object goes with its window.
    void PostNcDestroy() override;

    // Internal (the manager).
    void AddPane(CXTPDockingPane* pPane, int nIndex = -1);
    void RemovePane(CXTPDockingPane* pPane);
    void Relayout();

protected:
    std::vector<CXTPDockingPane*> m_panes;
    CXTPDockingPane* m_pSelectedPane = nullptr;
    std::vector<std::unique_ptr<CXTPDockingPaneCaptionButton>> m_buttons;
    BOOL m_bActive = FALSE;
    CRect m_rcSplitter;
    int m_nDragMode = 0;   // 1 caption drag, 2 splitter
    CPoint m_ptDrag;
    int m_nDragStart = 0;
    CXTPDockingPaneCaptionButton* m_pPressedButton = nullptr;
    BOOL m_bMouseTracked = FALSE;
    friend class CXTPDockingPaneManager;
    DECLARE_MESSAGE_MAP()
};

// The small frame of floating panes.
class CXTPDockingPaneMiniWnd : public CWnd, public CXTPDockingPaneBase {
    DECLARE_DYNCREATE(CXTPDockingPaneMiniWnd)
public:
    CXTPDockingPaneMiniWnd();
    ~CXTPDockingPaneMiniWnd() override;
    CXTPDockingPaneTabbedContainer* GetContainer() const { return m_pContainer; }
    // Moves the frame while its caption is dragged (screen coordinates).
    void MoveTo(CPoint ptScreen);
    CRect GetPaneWindowRect() const override;
    // The frame's frame is being shown or hidden by the program.
    BOOL IsFrameVisible() const { return m_hWnd && IsWindowVisible(); }
    void PostNcDestroy() override;
    // Themed frames (the manager's themed floating frames) are drawn in the
    // theme's colours and, with a sizing border, resized by their edges.
    BOOL IsThemed() const { return m_bThemed; }
    BOOL HasSizingBorder() const { return m_bSizingBorder; }
    void SetSizingBorder(BOOL bSizing);
    // The width of the frame around the container.
    int GetBorderSize() const;
    // The container inside the frame again, and the frame repainted.
    void OnChildContainerChanged(CXTPDockingPaneBase* pContainer) override;

    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);

protected:
    // The edges (1 left, 2 right, 4 top, 8 bottom) of the sizing border at
    // a client point; 0 off the border or without one.
    int SizingEdges(CPoint point) const;
    void PlaceContainer();
    CXTPDockingPaneTabbedContainer* m_pContainer = nullptr;
    BOOL m_bThemed = FALSE;
    BOOL m_bSizingBorder = FALSE;
    int m_nSizing = 0;        // the edges being dragged
    CPoint m_ptSizeStart;     // screen
    CRect m_rcSizeStart;      // window rectangle, screen
    friend class CXTPDockingPaneManager;
    DECLARE_MESSAGE_MAP()
};

// The tabs of auto-hidden panes along one side of the site.
class CXTPDockingPaneAutoHidePanel : public CWnd, public CXTPDockingPaneBase {
    DECLARE_DYNCREATE(CXTPDockingPaneAutoHidePanel)
public:
    CXTPDockingPaneAutoHidePanel();
    ~CXTPDockingPaneAutoHidePanel() override;
    XTPDockingPaneDirection GetDirection() const { return m_direction; }
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    CXTPDockingPane* GetPaneAt(int nIndex) const;
    // The pane slid out now (null: none).
    CXTPDockingPane* GetExpandedPane() const;
    CRect GetPaneTabRect(CXTPDockingPane* pPane) const;
    void PostNcDestroy() override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    LRESULT OnSizeParentMsg(WPARAM wParam, LPARAM lParam);

protected:
    void Layout();
    XTPDockingPaneDirection m_direction = xtpPaneDockLeft;
    std::vector<CXTPDockingPane*> m_panes;
    std::vector<CRect> m_rcTabs;
    friend class CXTPDockingPaneManager;
    DECLARE_MESSAGE_MAP()
};

// Draws captions, caption buttons, splitters and side tabs.
class CXTPDockingPanePaintManager : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPDockingPanePaintManager)
public:
    CXTPDockingPanePaintManager();
    ~CXTPDockingPanePaintManager() override;
    static CXTPDockingPanePaintManager* CreateTheme(XTPDockingPanePaintTheme theme);
    XTPDockingPanePaintTheme GetCurrentTheme() const { return m_theme; }
    void InternalAddRef() { ++m_nRefs; }
    void InternalRelease() {
        if (--m_nRefs <= 0) delete this;
    }

    virtual void RefreshMetrics();
    int GetCaptionHeight() const { return m_nCaptionHeight; }
    void SetCaptionHeight(int nHeight) { m_nCaptionHeight = nHeight; }
    int GetSplitterSize() const { return m_nSplitterSize; }
    CSize GetCaptionButtonSize() const { return m_szButton; }
    CFont* GetCaptionFont() { return &m_fntCaption; }
    CFont* GetVerticalFont() { return &m_fntVertical; }
    void SetVerticalFont(const LOGFONT* pLogFont);
    // The tab looks of containers and side panels (taken over).
    CXTPTabPaintManager* GetTabPaintManager() const { return m_pTabPaintManager; }
    void SetTabPaintManager(CXTPTabPaintManager* pManager);
    CXTPTabPaintManager* GetPanelPaintManager() const { return m_pPanelPaintManager; }
    void SetPanelPaintManager(CXTPTabPaintManager* pManager);

    virtual void DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pContainer, CRect rcCaption);
    // The frame of a floating window around its container (client rectangle).
    virtual void DrawFloatingFrame(CDC* pDC, CXTPDockingPaneMiniWnd* pMini, CRect rc);
    // A caption button; clrButton is the glyph's colour.
    virtual void DrawCaptionButton(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, COLORREF clrButton);
    virtual void DrawPane(CDC* pDC, CXTPDockingPaneTabbedContainer* pContainer, CRect rc);
    virtual void DrawSplitter(CDC* pDC, CRect rc);
    virtual void DrawAutoHidePanel(CDC* pDC, CXTPDockingPaneAutoHidePanel* pPanel, CRect rc);

protected:
    XTPDockingPanePaintTheme m_theme = xtpPaneThemeDefault;
    int m_nCaptionHeight = 0;
    int m_nSplitterSize = 4;
    CSize m_szButton = CSize(16, 16);
    CFont m_fntCaption;
    CFont m_fntVertical;
    CXTPTabPaintManager* m_pTabPaintManager = nullptr;
    CXTPTabPaintManager* m_pPanelPaintManager = nullptr;
    long m_nRefs = 1;
    friend class CXTPDockingPaneManager;
};

class CXTPDockingPaneDefaultTheme : public CXTPDockingPanePaintManager {
    DECLARE_DYNAMIC(CXTPDockingPaneDefaultTheme)
};
class CXTPDockingPaneOffice2003Theme : public CXTPDockingPanePaintManager {
    DECLARE_DYNAMIC(CXTPDockingPaneOffice2003Theme)
public:
    CXTPDockingPaneOffice2003Theme() { m_theme = xtpPaneThemeOffice2003; }
};
class CXTPDockingPaneOffice2007Theme : public CXTPDockingPaneOffice2003Theme {
    DECLARE_DYNAMIC(CXTPDockingPaneOffice2007Theme)
public:
    CXTPDockingPaneOffice2007Theme() { m_theme = xtpPaneThemeOffice2007; }
};

// The list of panes (walked with POSITION).
class CXTPDockingPaneInfoList {
public:
    POSITION GetHeadPosition() const;
    CXTPDockingPane* GetNext(POSITION& pos) const;
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    BOOL IsEmpty() const { return m_panes.empty(); }
    CXTPDockingPane* GetAt(int nIndex) const;

private:
    std::vector<CXTPDockingPane*> m_panes;
    friend class CXTPDockingPaneManager;
};

// A saved arrangement of panes (by pane id).
class CXTPDockingPaneLayout : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPDockingPaneLayout)
public:
    explicit CXTPDockingPaneLayout(CXTPDockingPaneManager* pManager = nullptr);
    ~CXTPDockingPaneLayout() override;
    BOOL IsValid() const { return !m_records.empty(); }
    int GetPaneCount() const { return static_cast<int>(m_records.size()); }
    // To and from the application's profile (section name) or an exchange.
    BOOL Load(LPCSTR lpszSection);
    void Save(LPCSTR lpszSection);
    void DoPropExchange(CXTPPropExchange* pPX);

    struct Record {
        int nID = 0;
        int state = 0;           // CXTPDockingPane::State
        int direction = 0;
        int strip = 0;           // strip index from the outer edge
        BOOL inner = FALSE;      // beside the client area
        int order = 0;           // container position in the strip
        int tab = 0;             // position among the container's tabs
        BOOL selected = FALSE;
        CSize size = CSize(200, 150);
        CRect floating;
        int stripSize = 0;
    };
    std::vector<Record> m_records;

private:
    CXTPDockingPaneManager* m_pManager;
};

class CXTPDockingPaneManager : public CWnd {
    DECLARE_DYNAMIC(CXTPDockingPaneManager)
public:
    CXTPDockingPaneManager();
    ~CXTPDockingPaneManager() override;

    // Makes the manager a part of pSite's layout.
    BOOL InstallDockingPanes(CWnd* pSite, BOOL bClipChildren = TRUE);
    CWnd* GetSite() const { return m_pSite; }

    // A new pane docked at a side (at the outer edge, or beside pNeighbour).
    CXTPDockingPane* CreatePane(UINT nID, CRect rc, XTPDockingPaneDirection direction,
                                CXTPDockingPaneBase* pNeighbour = nullptr);
    CXTPDockingPane* FindPane(int nID) const;
    CXTPDockingPaneInfoList& GetPaneList() { return m_paneList; }
    int GetPaneCount() const { return m_paneList.GetCount(); }
    // The client area as a neighbour: panes docked beside it.
    CXTPDockingPaneBase* GetClientPane() const { return m_pClientPane.get(); }

    void ShowPane(int nID, BOOL bSetFocus = TRUE);
    void ShowPane(CXTPDockingPane* pPane, BOOL bSetFocus = TRUE);
    void ClosePane(int nID);
    void ClosePane(CXTPDockingPane* pPane);
    // Hides a docked pane at its side (auto-hide).
    void HidePane(int nID);
    void HidePane(CXTPDockingPane* pPane);
    void DockPane(CXTPDockingPaneBase* pPane, XTPDockingPaneDirection direction, CXTPDockingPaneBase* pNeighbour = nullptr);
    // Floats a pane (or a container with its panes) at a screen rectangle.
    CXTPDockingPaneMiniWnd* FloatPane(CXTPDockingPaneBase* pPane, CRect rc);
    // Puts a pane into the container of pNeighbour as a tab.
    void AttachPane(CXTPDockingPaneBase* pPane, CXTPDockingPaneBase* pNeighbour);
    void DestroyPane(int nID);
    void DestroyPane(CXTPDockingPane* pPane);
    void DestroyAll();

    BOOL IsPaneClosed(int nID) const;
    BOOL IsPaneHidden(int nID) const;
    BOOL IsPaneSelected(int nID) const;
    XTPDockingPaneDirection GetPaneDirection(const CXTPDockingPaneBase* pPane) const;
    CXTPDockingPane* GetActivePane() const { return m_pActivePane; }

    // Looks.
    void SetTheme(XTPDockingPanePaintTheme paintTheme);
    // Installs a paint manager of the program's (taken over).
    void SetCustomTheme(CXTPDockingPanePaintManager* pTheme);
    CXTPDockingPanePaintManager* GetPaintManager() const { return m_pPaintManager; }
    CXTPImageManager* GetImageManager() const { return m_pImageManager ? m_pImageManager : XTPImageManager(); }
    // Floating frames drawn by the theme with a sizing border (frames made
    // from now on).
    void SetThemedFloatingFrames(BOOL bThemed) { m_bThemedFloatingFrames = bThemed; }
    BOOL IsThemedFloatingFrames() const { return m_bThemedFloatingFrames; }
    // The maximise button on the captions of containers that share a strip.
    void ShowCaptionMaximizeButton(BOOL bShow);
    BOOL IsCaptionMaximizeButtonsVisible() const { return m_bShowMaximizeButton; }
    // A docked container takes its strip's whole length (the others keep
    // their captions) and gives it back.
    void MaximizeContainer(CXTPDockingPaneTabbedContainer* pContainer);
    void RestoreContainer(CXTPDockingPaneTabbedContainer* pContainer);
    BOOL IsContainerMaximized(const CXTPDockingPaneTabbedContainer* pContainer) const;
    // Docked in a strip of two or more containers.
    BOOL IsContainerSharingStrip(const CXTPDockingPaneTabbedContainer* pContainer) const;
    void SetImageManager(CXTPImageManager* pImageManager);
    void RedrawPanes();
    // Lays the site out again.
    void RecalcFrameLayout(BOOL bDelay = FALSE);

    // Layouts.
    CXTPDockingPaneLayout* CreateLayout();
    void GetLayout(CXTPDockingPaneLayout* pLayout) const;
    void SetLayout(const CXTPDockingPaneLayout* pLayout);

    // Elements are made through this (derived managers make their own
    // pane, container, floating-frame and side-panel classes).
    virtual CXTPDockingPaneBase* OnCreatePane(XTPDockingPaneType type, CXTPDockingPaneLayout* pLayout);
    // Whether a dragged pane may dock at a side (derived managers refuse some).
    virtual BOOL CanDockAt(CXTPDockingPane* pPane, XTPDockingPaneDirection direction);
    // Whether a dragged floating frame may move to a window rectangle (screen
    // coordinates); a refused move leaves the frame where it is.
    virtual BOOL CanMoveFloatingFrame(CXTPDockingPaneMiniWnd* pMini, const CRect& rcTarget);
    // Sends the site a notification; returns its answer.
    virtual LRESULT NotifyOwner(UINT nCode, LPARAM lParam);
    // Sends an action; TRUE when the site cancelled it.
    BOOL NotifyAction(XTPDockingPaneAction action, CXTPDockingPane* pPane, CXTPDockingPaneBase* pDockContainer = nullptr,
                      XTPDockingPaneDirection dockDirection = xtpPaneDockLeft);

    LRESULT OnSizeParentMsg(WPARAM wParam, LPARAM lParam);

    // Internal (containers, panels, frames).
    void OnContainerEmpty(CXTPDockingPaneTabbedContainer* pContainer);
    // A window of the docking tree is gone (with its site, or by the manager).
    void OnElementDestroyed(CWnd* pWnd);
    void OnPaneActivated(CXTPDockingPane* pPane);
    void ExpandPane(CXTPDockingPane* pPane);
    void CollapseExpanded();
    CXTPDockingPane* GetExpandedPane() const { return m_pExpandedPane; }
    void OnCaptionDragged(CXTPDockingPaneTabbedContainer* pContainer, CPoint ptScreen, BOOL bStart, BOOL bEnd);
    void ResizeStripOf(CXTPDockingPaneTabbedContainer* pContainer, int nDelta);
    // The thickness of the strip a docked container is in (splitter
    // included; 0 for a container that is not docked), and setting it
    // exactly (no least size, so a pane can become a thin strip).
    int GetStripThickness(const CXTPDockingPaneTabbedContainer* pContainer) const;
    void SetStripThickness(CXTPDockingPaneTabbedContainer* pContainer, int nThickness, BOOL bDelay = FALSE);
    CXTPDockingPaneAutoHidePanel* GetAutoHidePanel(XTPDockingPaneDirection direction, BOOL bCreate);

    struct Strip;

protected:
    CXTPDockingPaneTabbedContainer* NewContainer();
    void Unplace(CXTPDockingPane* pPane);
    void PlaceDocked(CXTPDockingPane* pPane, XTPDockingPaneDirection direction, CXTPDockingPaneBase* pNeighbour);
    void RememberPlace(CXTPDockingPane* pPane);
    void PaneShown(CXTPDockingPane* pPane);
    int FindStrip(const CXTPDockingPaneTabbedContainer* pContainer) const;
    void LayoutStrips(CRect& rect, BOOL bMove);

    CWnd* m_pSite = nullptr;
    CXTPDockingPaneInfoList m_paneList;
    std::vector<std::unique_ptr<Strip>> m_strips;
    std::vector<CXTPDockingPaneMiniWnd*> m_miniWnds;
    CXTPDockingPaneAutoHidePanel* m_pPanels[4] = {};
    CXTPDockingPaneAutoHideWnd* m_pAutoHideWnd = nullptr;
    CXTPDockingPane* m_pExpandedPane = nullptr;
    CXTPDockingPane* m_pActivePane = nullptr;
    std::unique_ptr<CXTPDockingPaneBase> m_pClientPane;
    CXTPDockingPanePaintManager* m_pPaintManager = nullptr;
    CXTPImageManager* m_pImageManager = nullptr;
    BOOL m_bDragging = FALSE;
    BOOL m_bThemedFloatingFrames = FALSE;
    BOOL m_bShowMaximizeButton = FALSE;
    // A new floating frame's looks, and its container put inside it.
    void PrepareMiniWnd(CXTPDockingPaneMiniWnd* pMini) const;
    void AttachMiniContainer(CXTPDockingPaneMiniWnd* pMini, CXTPDockingPaneTabbedContainer* pContainer);
    CXTPDockingPaneMiniWnd* m_pDragMini = nullptr;
    CPoint m_ptDragOffset;
    friend class CXTPDockingPaneLayout;
    friend class CXTPDockingPaneTabbedContainer;
    DECLARE_MESSAGE_MAP()
};
