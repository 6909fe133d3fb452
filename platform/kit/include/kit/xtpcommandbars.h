#pragma once
// CXTPCommandBars: the command bars of one site (a frame or a dialog): the
// menu bar, the tool bars, their docking, options, keyboard shortcuts, the
// paint and image managers, tool tips, context pop-ups, and saving the bar
// layout.
//
//   CXTPCommandBars* bars = frame->GetCommandBars();
//   CXTPMenuBar* menu = bars->SetMenu("Menu", IDR_MAINFRAME);
//   CXTPToolBar* tb = bars->Add("Standard", xtpBarTop);
//   tb->LoadToolBar(IDR_MAINFRAME);
//   ...
//   bars->SaveBarState("1\\BarState");        // registry, under the app's key
//
// The frame hands the command bars its messages first (OnFrameWndMsg) and its
// keys (PreTranslateFrameMessage: the shortcut manager's accelerators and the
// menu bar's Alt keys).
//
// Saved state (SaveBarState / LoadBarState, SaveOptions, SaveShortcuts) goes to
// the application's profile (registry) in sections named after the profile
// name: "<name>-Summary", "<name>-Bar<n>", "<name>-Options",
// "<name>-Shortcuts"; DoPropExchange writes the same values to a property
// exchange (XML). Bars are matched by bar id (by title for bars without one);
// saved bars that no longer exist are skipped.
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarstooltip.h"

#include <functional>
#include <vector>

class CXTPShortcutManager;
class CXTPPropExchange;
class CXTPDockBar;
class CXTPPopupTracker;

// One tool bar's saved place (SaveBarState, DoPropExchange).
struct XTPSavedBarRecord {
    DWORD barId = 0;
    CString title;
    BOOL visible = TRUE;
    int position = xtpBarTop;
    int row = -1;
    int offset = 0;
    RECT floating{0, 0, 0, 0};
};

class CXTPCommandBarsOptions : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPCommandBarsOptions)
public:
    CXTPCommandBarsOptions();

    void ShowKeyboardCues(XTPKeyboardCuesShow keyboardCues) { keyboardCuesShow = keyboardCues; }
    XTPKeyboardCuesShow GetShowKeyboardCues() const { return keyboardCuesShow; }
    void DoPropExchange(CXTPPropExchange* pPX);

    BOOL bAlwaysShowFullMenus = TRUE;
    BOOL bShowFullAfterDelay = TRUE;
    BOOL bToolBarScreenTips = TRUE;
    BOOL bToolBarAccelTips = FALSE;
    BOOL bLargeIcons = FALSE;
    BOOL bSyncFloatingBars = TRUE;
    BOOL bDblClickFloat = TRUE;
    BOOL bShowExpandButtonAlways = FALSE;
    BOOL bShowTextBelowIcons = FALSE;
    BOOL bAltDragCustomization = FALSE;
    BOOL bAutoHideUnusedPopups = FALSE;
    BOOL bShowPopupBarToolTips = FALSE;
    BOOL bFlyByStatus = TRUE;             // hot controls show their prompt in the status bar
    BOOL bUseAltNumPadKeys = FALSE;
    BOOL bUseSystemSaveBitsStyle = FALSE;
    BOOL bDirtyState = FALSE;
    BOOL bShowContextMenuAccelerators = FALSE;
    CSize szIcons = CSize(16, 16);
    CSize szLargeIcons = CSize(32, 32);
    CSize szPopupIcons = CSize(16, 16);
    XTPAnimationType animationType = xtpAnimateNone;
    XTPKeyboardCuesShow keyboardCuesShow = xtpKeyboardCuesShowAlways;
};

// Keyboard shortcuts of the command bars: an accelerator table of their own
// (the default one set by SetAccelerators / SetDefaultAccelerator, which the
// user's changes start from), translated before the frame's.
class CXTPShortcutManager : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPShortcutManager)
public:
    explicit CXTPShortcutManager(CXTPCommandBars* pCommandBars);
    ~CXTPShortcutManager() override;

    // Loads accelerator resource nIDResource as the default and current table.
    BOOL SetAccelerators(UINT nIDResource);
    // Makes a copy of hAccel the default and current table.
    void SetDefaultAccelerator(HACCEL hAccel);
    HACCEL GetDefaultAccelerator() const { return m_hAccelTable; }
    HACCEL GetOriginalAccelerator() const { return m_hOriginalAccelTable; }
    // Back to the default table.
    void Reset();
    // Adds or replaces the key of a command; removes a command's keys.
    void AddShortcut(UINT nCommand, BYTE fVirt, WORD key);
    void RemoveShortcut(UINT nCommand);
    int GetShortcutCount() const;
    // The text of a command's first key ("Ctrl+Shift+S", "F5") when it has one.
    BOOL FindDefaultAccelerator(UINT nCmd, CString& strShortcut) const;
    static CString FormatAccel(const ACCEL& accel);
    // Translates a key message for the site (WM_COMMAND with HIWORD 1); TRUE
    // when it was a shortcut.
    BOOL TranslateAccelerator(HWND hWnd, MSG* pMsg);

    void SaveShortcuts(LPCSTR lpszProfileName);
    void LoadShortcuts(LPCSTR lpszProfileName);
    void DoPropExchange(CXTPPropExchange* pPX);

private:
    void Rebuild();
    CXTPCommandBars* m_pCommandBars;
    std::vector<ACCEL> m_default;
    std::vector<ACCEL> m_current;
    HACCEL m_hAccelTable = nullptr;          // the current table (owned)
    HACCEL m_hOriginalAccelTable = nullptr;  // copy of the default (owned)
};

class CXTPCommandBars : public CCmdTarget {
    DECLARE_DYNCREATE(CXTPCommandBars)
public:
    CXTPCommandBars();
    ~CXTPCommandBars() override;

    // ---- site and bars
    void SetSite(CWnd* pSite);
    CWnd* GetSite() const { return m_pSite; }
    // Makes the dock bars of the four sides (children of the site).
    void EnableDocking();
    CXTPToolBar* Add(LPCSTR lpszName, XTPBarPosition barPosition, CRuntimeClass* pToolbarClass = nullptr);
    // Adds an existing tool bar object (not yet created).
    BOOL AddToolBar(CXTPToolBar* pToolBar, XTPBarPosition barPosition);
    // The menu bar named lpszName, loaded from menu resource nID (replacing an
    // existing menu bar's content).
    CXTPMenuBar* SetMenu(LPCSTR lpszName, UINT nID);
    CXTPMenuBar* GetMenuBar() const { return m_pMenuBar; }
    int GetCount() const { return static_cast<int>(m_bars.size()); }
    CXTPToolBar* GetAt(int nIndex) const;
    CXTPToolBar* GetToolBar(UINT nBarID) const;
    // Removes and destroys a tool bar (the menu bar too).
    void Remove(CXTPToolBar* pToolBar);
    void RemoveAll();
    CXTPDockBar* GetDockBar(XTPBarPosition barPosition) const;

    // ---- look
    CXTPPaintManager* GetPaintManager() const;
    // A paint manager of these command bars (taken over); null: the global one.
    void SetPaintManager(CXTPPaintManager* pPaintManager);
    // Sets the global paint manager's theme and redraws.
    void SetTheme(XTPPaintTheme paintTheme);
    CXTPImageManager* GetImageManager() const;
    void SetImageManager(CXTPImageManager* pImageManager);
    CXTPCommandBarsOptions* GetCommandBarsOptions() const { return m_pOptions; }
    CXTPShortcutManager* GetShortcutManager() const { return m_pShortcutManager; }
    CXTPToolTipContext* GetToolTipContext() const { return m_pToolTipContext; }
    void EnableCustomization(BOOL bEnable = TRUE) { m_bCustomizable = bEnable; }
    BOOL IsCustomizable() const { return m_bCustomizable; }
    // Whether mnemonic underlines show now (the options and the keyboard state).
    BOOL IsKeyboardCuesVisible() const;
    void SetKeyboardCuesActive(BOOL bActive);

    // ---- layout and painting
    void RecalcFrameLayout(BOOL bDelay = FALSE);
    void RedrawCommandBars();
    // Idle-time update of every bar (enable, check, visibility by template).
    void UpdateCommandBars();
    // Closes every open pop-up (ends tracking).
    void ClosePopups();
    BOOL IsTracking() const;

    // ---- frame integration
    // The frame's messages, first. TRUE when consumed (result in pResult).
    BOOL OnFrameWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Keys before the frame translates them. TRUE when used.
    BOOL PreTranslateFrameMessage(MSG* pMsg);
    void OnSetPreviewMode(BOOL bPreview);
    BOOL IsInPreviewMode() const { return m_bPreviewMode; }
    // The resource id of the active document's template (the active MDI child
    // frame's m_nIDHelp): controls assigned to templates show only then.
    virtual UINT GetActiveDocTemplate();
    // The context menu of tool bars (right click on a bar or the dock area).
    virtual void ContextMenu(CXTPToolBar* pToolBar, CPoint point);
    // A pop-up listing the tool bars with check marks (show/hide).
    virtual CXTPPopupBar* GetToolbarsPopup();
    // Fills the "more" pop-up of a tool bar with copies of the controls that do
    // not fit.
    virtual void GetHiddenControls(CXTPToolBar* pToolBar, CXTPCommandBar* pExpandBar);

    // ---- pop-ups
    // Shows a menu as a kit pop-up at screen (x, y) for pWnd (commands go to
    // pWndOwner, else pWnd). TPM_RETURNCMD returns the chosen id instead of
    // executing it; TPM_NONOTIFY skips the pop-up notifications. The command
    // bars of pWnd's frame are used when pCommandBars is null. Returns the id
    // (TPM_RETURNCMD) or whether a command was chosen.
    static UINT TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT rcExclude = nullptr,
                               CWnd* pWndOwner = nullptr, CXTPCommandBars* pCommandBars = nullptr);
    static UINT TrackPopupMenu(CXTPPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pWnd,
                               LPCRECT rcExclude = nullptr, CWnd* pWndOwner = nullptr);
    UINT TrackPopupMenuEx(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWndOwner = nullptr,
                          LPCRECT rcExclude = nullptr);
    // The command bars whose site is the frame of pWnd (or pWnd itself).
    static CXTPCommandBars* FromWindow(CWnd* pWnd);

    // ---- saved state
    void SaveBarState(LPCSTR lpszProfileName, BOOL bOnlyCustomized = TRUE);
    void LoadBarState(LPCSTR lpszProfileName, BOOL bSilent = FALSE);
    void SaveOptions(LPCSTR lpszProfileName);
    void LoadOptions(LPCSTR lpszProfileName);
    // Bar state and options to / from a property exchange (XML).
    void DoPropExchange(CXTPPropExchange* pPX);

    // ---- internal (bars, tracker)
    CXTPPopupTracker* GetTracker() const { return m_pTracker; }
    void OnBarDestroyed(CXTPCommandBar* pBar);
    void SetStatusPrompt(CXTPControl* pControl);
    // Shows or hides a tool bar by its bar id (the frame's bar commands).
    BOOL ToggleBar(UINT nBarID);
    // The places of the bars now / puts the bars at saved places (bars matched
    // by id, else title).
    void CollectBarRecords(std::vector<XTPSavedBarRecord>& records) const;
    void ApplyBarRecords(std::vector<XTPSavedBarRecord> records);

protected:
    CWnd* m_pSite = nullptr;
    std::vector<CXTPToolBar*> m_bars;
    CXTPMenuBar* m_pMenuBar = nullptr;
    CXTPDockBar* m_pDocks[4] = {};
    CXTPPaintManager* m_pPaintManager = nullptr;
    CXTPImageManager* m_pImageManager = nullptr;
    CXTPCommandBarsOptions* m_pOptions = nullptr;
    CXTPShortcutManager* m_pShortcutManager = nullptr;
    CXTPToolTipContext* m_pToolTipContext = nullptr;
    CXTPPopupTracker* m_pTracker = nullptr;
    BOOL m_bCustomizable = TRUE;
    BOOL m_bPreviewMode = FALSE;
    BOOL m_bKeyboardCuesActive = FALSE;
    BOOL m_bAltPressed = FALSE;
    std::vector<BOOL> m_previewVisible;
    friend class CXTPPopupTracker;
    friend class CXTPToolBar;
    friend class CXTPCommandBar;
};

namespace xtpkit {
// Pop-up tracking in tests: the responder is called when a kit pop-up bar has
// opened (window shown, controls updated). It returns the id of the control
// to choose (searched in the pop-up and its sub-pop-ups), 0 to dismiss, or
// PopupRunLoop to run the real tracking loop (with input the responder queued).
// Without a responder, on the offscreen platform, pop-ups are dismissed at once.
constexpr int PopupRunLoop = -1;
using PopupBarResponder = std::function<int(CXTPPopupBar* pPopupBar)>;
void SetPopupBarResponder(PopupBarResponder responder);
} // namespace xtpkit
