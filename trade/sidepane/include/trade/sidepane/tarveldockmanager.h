#pragma once
// The docking manager of the main frame's side pane (pane 6704): it creates
// the pane docked at the left, supplies the kit with the side pane's own
// pane, container, floating-window and auto-hide-panel classes, and shows,
// hides and arranges the pane by the kind of document active in the frame: a
// page document (kind 1) offers the symbol, list, indicator and favourite
// tabs; a web document (kind 2) the symbol and help tabs, shown while the page
// has a help menu. It carries help data from the web view to the help page
// and collapses the pane to its arrow strip and back.
#include "kit/xtpdocking.h"
#include "trade/sidepane/tarvelpane.h"

#include <functional>
#include <map>

class CXTPImageManager;

// The container of the side pane: its caption shows only while the pane is
// wider than its collapsed width; its hide button hides a closable pane and
// tells the frame, which toggles a pane that may not close.
class CTarvelPaneTabbedContainer : public CXTPDockingPaneTabbedContainer {
    DECLARE_DYNCREATE(CTarvelPaneTabbedContainer)
public:
    CTarvelPaneTabbedContainer();
    CRect m_savedRect;   // the window rectangle (screen) before the last collapse
    // The kit's buttons, and the button the pane's options ask for (16).
    static constexpr UINT kOptionButton = 9909;
    BOOL IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* pButton) override;
    // Made the active pane only while the manager lets the pane take the focus.
    void SelectPane(CXTPDockingPane* pPane, BOOL bSetFocus = FALSE) override;
    void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    // The caption follows the width the container is given, and the pane
    // records the width as its docking width.
    void UpdateCaption(int width);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

// The floating window of the side pane: its hide button toggles it, kept
// inside the work area of its monitor.
class CTarvelPaneMiniWnd : public CXTPDockingPaneMiniWnd {
    DECLARE_DYNCREATE(CTarvelPaneMiniWnd)
public:
    CTarvelPaneMiniWnd() = default;
    // Button 9901: hidden when visible (the pane closed with it), else shown
    // inside the work area.
    void ToggleShown();
    // Shown without activation, moved up when it lies below the work area of
    // its monitor.
    void ShowInWorkArea();
    // The frame follows its new container without a sizing border.
    void OnChildContainerChanged(CXTPDockingPaneBase* pContainer) override;
};

// The auto-hide panel: auto-hidden panes leave no tab strip and take no room.
class CTarvelPaneAutoHidePanel : public CXTPDockingPaneAutoHidePanel {
    DECLARE_DYNCREATE(CTarvelPaneAutoHidePanel)
public:
    CTarvelPaneAutoHidePanel() = default;
    BOOL HasActiveWindow() const;

protected:
    LRESULT OnSizeParentZero(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CTarvelDockingPaneManager : public CXTPDockingPaneManager {
    DECLARE_DYNAMIC(CTarvelDockingPaneManager)
public:
    static constexpr int kPaneId = 6704;
    static constexpr UINT kTitleString = 62909;
    static constexpr int kKindPage = 1;
    static constexpr int kKindWeb = 2;
    static constexpr int kExpandedWidth = 200;
    static constexpr DWORD kPaneOptions = 4;
    static constexpr const char* kHelpMarker = ";TarvelHELP";

    CTarvelDockingPaneManager();
    ~CTarvelDockingPaneManager() override;

    // Creates the pane docked on the left, hidden, with its dialog; TRUE.
    BOOL CreateSidePane(CWnd* pFrame, UINT titleId);
    // Installs the manager on the frame; the pane and its dialog are made as
    // CreateSidePane makes them by the first call that asks for the pane
    // (GetSidePane, and so everything that acts on it), or by MakeSidePane.
    BOOL InstallSidePane(CWnd* pFrame, UINT titleId);
    BOOL MakeSidePane();
    // Whether the pane is still to be made (InstallSidePane, nothing asked yet).
    BOOL IsSidePanePending() const { return m_pendingFrame != nullptr; }
    // Called once with the pane just made.
    void SetPaneMadeHandler(std::function<void(CTarvelPane&)> handler) { m_onPaneMade = std::move(handler); }
    CTarvelPane* GetSidePane() const;
    CTarvelPaneDlg* GetDialog() const;

    // The document that became active has this address.
    void OnDocumentChanged(const CString& address);
    BOOL SetHelpData(int kind, const CString& text);
    // Whether the user left the pane shown for the active kind.
    void SetShown(BOOL bShown);
    // The remembered choice of a kind: -1 none, 0 hidden, 1 shown.
    int GetShownOfKind(int kind) const;
    void SetFocusAllowed(BOOL bAllowed) { m_focusAllowed = bAllowed; }
    BOOL IsFocusAllowed() const { return m_focusAllowed; }
    int GetDocumentKind() const { return m_documentKind; }
    void SetCurrentPageOfKind(int pageId);
    // The page remembered for a kind; -1 none.
    int GetCurrentPageOfKind(int kind) const;
    void ShowTabs(BOOL bShow);
    void SetClosable(BOOL bClosable);
    void RefreshFonts();
    void SetTabOrderForKind(int kind);
    // Collapses the docked pane to a width (-1: the kit's narrowest) or
    // restores it; nothing for a pane that is not docked.
    void ResizeSidePane(int width, BOOL bRestore);
    void RestoreWidth();
    void OnPaneClosed();
    // Shown: not closed and not auto-hidden.
    BOOL IsSidePaneShown() const;
    // Docks the pane at the left when it is hidden or closed.
    void DockSidePane();
    // Hides a shown pane (closed; it comes back where it was).
    void HideSidePane();
    // Shows the pane floating: where it floated last, else at the rectangle
    // (screen coordinates).
    void FloatSidePane(const CRect& rc);
    // A floating pane's window is kept inside its monitor's work area.
    void KeepFloatingInWorkArea();
    // A screen that shows no pages (the trade screen) hides a shown pane and
    // remembers it; leaving that screen shows it again where it was.
    void HideForScreen();
    void RestoreAfterScreen();
    // The narrowest width a collapse gives the pane.
    int GetCollapseSize() const { return m_collapseSize; }

    CXTPDockingPaneBase* OnCreatePane(XTPDockingPaneType type, CXTPDockingPaneLayout* pLayout) override;
    // The kit's action notices of what this manager does itself are not
    // passed on: only the user's actions reach the frame.
    LRESULT NotifyOwner(UINT nCode, LPARAM lParam) override;

private:
    struct Quiet {
        explicit Quiet(CTarvelDockingPaneManager* m) : manager(m), was(m->m_quiet) { m->m_quiet = TRUE; }
        ~Quiet() { manager->m_quiet = was; }
        CTarvelDockingPaneManager* manager;
        BOOL was;
    };
    BOOL m_quiet = FALSE;
    BOOL IsHiddenOrClosed() const;
    std::map<int, BOOL> m_shown;
    std::map<int, int> m_currentPage;
    int m_documentKind = 0;
    BOOL m_focusAllowed = TRUE;
    int m_collapseSize = 22;
    BOOL m_floatedOnce = FALSE;
    BOOL m_hiddenForScreen = FALSE;
    CWnd* m_pendingFrame = nullptr;   // the frame the pane is still to be made in
    UINT m_pendingTitle = 0;
    std::function<void(CTarvelPane&)> m_onPaneMade;
};
