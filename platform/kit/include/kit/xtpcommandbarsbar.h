#pragma once
// Command bars: CXTPCommandBar (a window holding controls), CXTPToolBar
// (docked at a side of the site, or floating), CXTPMenuBar (the tool bar of
// the menu) and CXTPPopupBar (a drop-down menu or pop-up bar).
//
// Tool bars are children of their side's dock bar (a child window of the
// site); the site's layout (RecalcLayout) places the dock bars first, then
// what else the frame holds. A floating tool bar sits in a small frame of its
// own above the site.
//
// Pop-up bars open on demand: the window exists only while the pop-up is shown.
// While pop-ups are open the command bars track the mouse and keyboard in a
// nested message loop (see CXTPCommandBars::TrackPopupMenu); a choice ends it
// and the chosen control is executed.
#include "kit/xtpcommandbarscontrols.h"
#include "win32/ctrl.h"
#include "win32/wnd.h"

class CXTPCommandBars;
class CXTPDockBar;
class CXTPControlPopup;
class CXTPPropExchange;
struct TOOLINFO;

// Layout modes of CalcDynamicLayout.
#ifndef LM_STRETCH
#define LM_STRETCH 0x01
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40
#endif

class CXTPCommandBar : public CWnd {
    DECLARE_DYNAMIC(CXTPCommandBar)
public:
    CXTPCommandBar();
    ~CXTPCommandBar() override;

    // Shared ownership (pop-up bars are held by the controls that open them).
    void InternalAddRef() { ++m_nRefs; }
    void InternalRelease();

    // ---- controls
    CXTPControls* GetControls() const { return m_pControls; }
    int GetControlCount() const;
    CXTPControl* GetControl(int nIndex) const;
    CXTPControl* FindControl(XTPControlType type, int nId, BOOL bVisible, BOOL bRecursive) const;
    CXTPControl* FindControl(int nId) const { return FindControl(xtpControlError, nId, FALSE, FALSE); }
    // Replaces the controls by buttons with these command ids (0: the next
    // button begins a group). Each is offered to the site first
    // (WM_XTP_CREATECONTROL). FALSE for a null list with a count.
    BOOL SetButtons(const UINT* pButtons, int nCount);
    // Controls from the items of a menu (sub-menus become pop-ups), each
    // offered to the site first.
    virtual BOOL LoadMenu(CMenu* pMenu, BOOL bRemoveControls = TRUE);
    // Buttons from a tool bar resource (and their icons into the image manager).
    virtual BOOL LoadToolBar(UINT nIDResource, BOOL bLoadIcons = TRUE);

    // ---- identity
    XTPBarType GetType() const { return m_barType; }
    XTPBarPosition GetPosition() const { return m_barPosition; }
    UINT GetBarID() const { return m_nBarID; }
    void SetBarID(UINT nID) { m_nBarID = nID; }
    CString GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);
    DWORD GetFlags() const { return m_dwFlags; }
    // Adds and removes bar flags (XTPToolBarFlags).
    virtual void SetFlags(DWORD dwFlagsAdd, DWORD dwFlagsRemove = 0);
    // The kit's per-bar option words (style bits and two extra options) that
    // callers may reset.
    DWORD m_dwStyle = 0;
    int m_nMRUWidth = 0;
    BOOL m_bCustomizable = TRUE;

    // ---- owner
    CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
    void SetCommandBars(CXTPCommandBars* pCommandBars);
    // Where commands and notifications go: the command bars' site, else the
    // window set by SetOwner, else the parent.
    CWnd* GetSite() const;
    void SetSite(CWnd* pSite) { m_pSiteWnd = pSite; }

    // ---- look
    CXTPPaintManager* GetPaintManager() const;
    // A paint manager of the bar's own (the bar takes a reference; null: the
    // command bars' one).
    void SetPaintManager(CXTPPaintManager* pPaintManager);
    CXTPImageManager* GetImageManager() const;
    void SetImageManager(CXTPImageManager* pImageManager);
    CSize GetIconSize() const;
    void SetIconSize(CSize size);
    CSize GetButtonSize() const;
    void SetButtonSize(CSize size);
    BOOL IsTextBelowIcons() const;
    void ShowTextBelowIcons(BOOL bTextBelow = TRUE) { m_bTextBelow = bTextBelow; DelayLayout(); }
    BOOL GetShowGripper() const { return m_bShowGripper; }
    void SetShowGripper(BOOL bShow) { m_bShowGripper = bShow; DelayLayout(); }
    BOOL IsVerticalPosition() const { return m_barPosition == xtpBarLeft || m_barPosition == xtpBarRight; }

    // ---- visibility and layout
    virtual BOOL IsVisible() const;
    virtual void SetVisible(BOOL bVisible);
    // Size of the bar for a length (the width of a horizontal bar).
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
    // Lays the controls out in the client rectangle.
    virtual void RepositionControls();
    void DelayLayout();
    void DelayRedraw();
    void Redraw();
    // Idle-time update of the controls from the site's command routing.
    virtual void OnUpdateCmdUI();
    // The rectangle of the "more" button (empty when all controls fit).
    CRect GetExpandButtonRect() const { return m_rcExpand; }
    BOOL IsExpandButtonVisible() const { return !m_rcExpand.IsRectEmpty(); }

    // ---- state
    CXTPControl* GetSelected() const;
    virtual BOOL SetSelected(int nSelected, BOOL bKeyboard = FALSE);
    CXTPControl* HitTest(CPoint point) const;
    int GetPopupedIndex() const { return m_nPopuped; }
    CXTPControl* GetPopuped() const;
    // Opens the pop-up of control nPopuped (a tool bar) or closes it (-1). On a
    // pop-up bar, FALSE closes the pop-up bar itself.
    virtual BOOL SetPopuped(int nPopuped, BOOL bKeyboard = FALSE);
    BOOL IsTrackingMode() const { return m_bTracking; }
    virtual void SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE);
    // A key while the bar has the keyboard (tracking); TRUE when used.
    virtual BOOL OnHookKeyDown(UINT nChar, LPARAM lParam);
    // A special key (XTPSpecialKey) while the bar has the keyboard or while
    // one of its edit windows has the focus; answers an XTPSpecialKeyResult.
    // The bar's own handling (keyboard tracking only): next and previous
    // move the selection, Home and End go to the first and last control,
    // Enter runs the selected control, the pop-up key opens its pop-up,
    // Escape ends the tracking. Edit windows do their own Enter (run) and
    // Escape (restore the text) when the bar answers "unused".
    virtual BOOL ProcessSpecialKey(XTPSpecialKey key);
    // The special key of a key press (-1: none).
    static int SpecialKeyOf(UINT nChar);
    // Keyboard cues (mnemonic underlines) shown now.
    BOOL IsKeyboardCuesVisible() const;

    // Tool tips of controls.
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const;

    // Used by the kit while pop-ups are tracked: open the pop-up of control
    // nIndex, close the open one, and the pointer moving or clicking over the
    // bar (client coordinates).
    BOOL OpenPopupControl(int nIndex, BOOL bKeyboard = FALSE, BOOL bSelectFirst = FALSE);
    void CloseOpenPopup();
    virtual void OnTrackMouseMove(CPoint point);
    virtual void OnTrackLButtonDown(CPoint point);
    // A bar that drags something of its own (a drop-down's edge) while
    // pop-ups are tracked gets every pointer move and the button's release
    // until the drag ends.
    virtual BOOL IsTrackDragging() const { return FALSE; }
    virtual void OnTrackLButtonUp(CPoint) {}

    // Moves the selection (keyboard) to the next focusable control.
    int GetNext(int nIndex, int nDirection) const;

    // Save and load of the bar's state (visibility, place) and, for bars
    // whose controls were set at run time, their controls.
    virtual void DoPropExchange(CXTPPropExchange* pPX);

    // Draws the bar into a DC (paint and printing of bars).
    virtual void DrawCommandBar(CDC* pDC, CRect rcClipBox);

    // Handlers
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnSizeParentMsg(WPARAM wParam, LPARAM lParam);
    void OnCaptureChanged(CWnd* pWnd);

protected:
    // Makes the control for one item, offering it to the site first.
    CXTPControl* CreateItemControl(XTP_COMMANDBARS_CREATECONTROL& cc, CMenu* pSubMenu, int nBefore);
    virtual void OnControlsChanged();
    virtual CSize LayoutControls(int nLength, BOOL bVert, BOOL bCommit);
    // What the bar does when a control is clicked.
    virtual void OnControlClicked(CXTPControl* pControl, CPoint point);
    void ShowExpandPopup();
    void EnsureLayout();
    CRect GetControlsArea() const;

    CXTPControls* m_pControls = nullptr;
    CXTPCommandBars* m_pCommandBars = nullptr;
    CWnd* m_pSiteWnd = nullptr;
    XTPBarType m_barType = xtpBarTypeNormal;
    XTPBarPosition m_barPosition = xtpBarTop;
    UINT m_nBarID = 0;
    CString m_strTitle;
    DWORD m_dwFlags = 0;
    BOOL m_bVisible = TRUE;
    BOOL m_bTextBelow = FALSE;
    BOOL m_bShowGripper = TRUE;
    CSize m_szIcons;
    CSize m_szButtons;
    CXTPPaintManager* m_pPaintManager = nullptr;
    CXTPImageManager* m_pImageManager = nullptr;
    int m_nSelected = -1;
    int m_nPopuped = -1;
    int m_nPressed = -1;
    BOOL m_bTracking = FALSE;
    BOOL m_bKeyboardSelect = FALSE;
    BOOL m_bLayoutPending = TRUE;
    BOOL m_bMouseTracked = FALSE;
    CRect m_rcExpand;
    CRect m_rcGripper;
    CSize m_szLayout;
    long m_nRefs = 1;
    int m_nHoverTimer = 0;
    CPoint m_ptDragStart;
    BOOL m_bDragging = FALSE;
    friend class CXTPCommandBars;
    friend class CXTPControl;
    friend class CXTPControls;
    friend class CXTPControlPopup;
    friend class CXTPDockBar;
    friend class CXTPPopupTracker;
    DECLARE_MESSAGE_MAP()
};

class CXTPToolBar : public CXTPCommandBar {
    DECLARE_DYNCREATE(CXTPToolBar)
public:
    CXTPToolBar();
    ~CXTPToolBar() override;

    // A tool bar placed directly in a window (a dialog) rather than in the
    // command bars' docking: it answers WM_SIZEPARENT at the top of its
    // parent (RepositionBars).
    BOOL CreateToolBar(DWORD dwStyle, CWnd* pParentWnd, UINT nID = AFX_IDW_TOOLBAR);
    BOOL LoadToolBar(UINT nIDResource, BOOL bLoadIcons = TRUE) override;

    // Docks the bar at a side (or floats it); the frame is laid out again.
    virtual BOOL SetPosition(XTPBarPosition barPosition);
    // Where the bar may go (xtpFlagAlign*, xtpFlagFloating, xtpFlagStretched...).
    void EnableDocking(DWORD dwFlags);
    void SetVisible(BOOL bVisible) override;
    BOOL IsBuiltIn() const { return m_bBuiltIn; }
    void SetBuiltIn(BOOL bBuiltIn) { m_bBuiltIn = bBuiltIn; }
    BOOL IsCloseable() const { return m_bCloseable; }
    void SetCloseable(BOOL bCloseable) { m_bCloseable = bCloseable; }
    void EnableCustomization(BOOL bEnable = TRUE) { m_bCustomizable = bEnable; }
    BOOL IsCustomizable() const { return m_bCustomizable; }
    // Docking row and offset inside the row (kept by the dock bar).
    int GetDockRow() const { return m_nDockRow; }
    int GetDockOffset() const { return m_nDockOffset; }
    // Places a docked bar in a row (-1: a new row after the others) at an offset.
    void SetDockPlace(int nRow, int nOffset);
    // The floating place (screen coordinates).
    CRect GetFloatingRect() const { return m_rcFloating; }
    void SetFloatingRect(const CRect& rc) { m_rcFloating = rc; }
    // Size when docked with the given length.
    virtual CSize CalcDockingLayout(int nLength, DWORD dwMode, int nWidth = 0);
    CXTPDockBar* GetDockBar() const { return m_pDockBar; }
    // Double-clicking a floating bar's caption puts it back where it was docked.
    XTPBarPosition GetLastDockPosition() const { return m_lastDockPosition; }

    void DoPropExchange(CXTPPropExchange* pPX) override;
    LRESULT OnSizeParentMsg(WPARAM wParam, LPARAM lParam);

protected:
    void OnControlClicked(CXTPControl* pControl, CPoint point) override;
    BOOL m_bBuiltIn = TRUE;
    BOOL m_bCloseable = TRUE;
    BOOL m_bStandalone = FALSE;   // CreateToolBar: not in the command bars' docking
    CXTPDockBar* m_pDockBar = nullptr;
    int m_nDockRow = -1;
    int m_nDockOffset = 0;
    CRect m_rcFloating;
    XTPBarPosition m_lastDockPosition = xtpBarTop;
    CWnd* m_pFloatingFrame = nullptr;
    friend class CXTPCommandBars;
    friend class CXTPCommandBar;
    friend class CXTPDockBar;
    friend class CXTPFloatingBarFrame;
    DECLARE_MESSAGE_MAP()
};

class CXTPMenuBar : public CXTPToolBar {
    DECLARE_DYNCREATE(CXTPMenuBar)
public:
    CXTPMenuBar();
    ~CXTPMenuBar() override;
    // Loads menu resource nIDResource into the bar (its items become pop-up
    // controls, offered to the site first).
    BOOL LoadMenuBar(UINT nIDResource);
    BOOL LoadMenu(CMenu* pMenu, BOOL bRemoveControls = TRUE) override;
    UINT GetCurrentMenuResource() const { return m_nIDResource; }
    // Opens the pop-up whose caption has this mnemonic (Alt+key); TRUE when found.
    BOOL OpenByMnemonic(TCHAR chMnemonic);

protected:
    UINT m_nIDResource = 0;
    friend class CXTPCommandBars;
};

class CXTPPopupBar : public CXTPCommandBar {
    DECLARE_DYNCREATE(CXTPPopupBar)
public:
    CXTPPopupBar();
    ~CXTPPopupBar() override;

    // A new, empty pop-up bar of these command bars.
    static CXTPPopupBar* CreatePopupBar(CXTPCommandBars* pCommandBars);

    // The control that opened the bar (null for a context pop-up).
    CXTPControlPopup* GetControlPopup() const { return m_pControlPopup; }
    // Shows the bar below (or beside) the control that opens it.
    virtual BOOL Popup(CXTPControlPopup* pControlPopup, BOOL bSelectFirst = FALSE);
    // Shows the bar at a screen point, avoiding rcExclude when given.
    virtual BOOL Popup(int x, int y, LPCRECT rcExclude);
    BOOL IsPopupVisible() const { return m_hWnd != nullptr && IsWindowVisible(); }
    // Closes this bar (and its open sub-pop-ups).
    BOOL SetPopuped(int nPopuped, BOOL bKeyboard = FALSE) override;
    BOOL IsDoubleGripper() const { return FALSE; }
    // Rectangle of the opening control in screen coordinates (empty for none).
    CRect GetExcludeRect() const { return m_rcExclude; }

    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    void OnTimer(UINT_PTR nIDEvent);

protected:
    void OnControlClicked(CXTPControl* pControl, CPoint point) override;
    BOOL OpenAt(CPoint pt, LPCRECT rcExclude, BOOL bBelow);
    BOOL CreatePopupWindow(CPoint pt, LPCRECT rcExclude, BOOL bVerticalOpen);
    void DestroyPopupWindow();
    CXTPControlPopup* m_pControlPopup = nullptr;
    CRect m_rcExclude;
    BOOL m_bNotify = TRUE;        // sends the pop-up notifications to the site
    UINT m_nTrackFlags = 0;       // TPM_ alignment of TrackPopupMenu
    BOOL m_bSelectFirst = FALSE;
    friend class CXTPControlPopup;
    friend class CXTPCommandBar;
    friend class CXTPCommandBars;
    friend class CXTPPopupTracker;
    DECLARE_MESSAGE_MAP()
};

// The list of a combo box's drop-down.
class CXTPControlComboBoxList : public CXTPPopupBar {
    DECLARE_DYNCREATE(CXTPControlComboBoxList)
public:
    CXTPControlComboBoxList() = default;
    CXTPControlComboBox* GetComboBox() const { return m_pCombo; }
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    void OnTrackMouseMove(CPoint point) override;
    void OnTrackLButtonDown(CPoint point) override;
    int GetHotItem() const { return m_nHot; }
    void SetHotItem(int nItem);
    int ItemFromPoint(CPoint pt) const;
    int GetTopIndex() const { return m_nTop; }

    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

protected:
    void Choose(int nItem);
    int ItemHeight() const;
    CXTPControlComboBox* m_pCombo = nullptr;
    int m_nHot = -1;
    int m_nTop = 0;
    int m_nChosen = -1;
    friend class CXTPControlComboBox;
    friend class CXTPPopupTracker;
    DECLARE_MESSAGE_MAP()
};

// The edit windows of edit and combo controls.
class CXTPControlEditCtrl : public CEdit {
public:
    CXTPControlEdit* GetControl() const { return m_pControl; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnChange();
    void OnKillFocus(CWnd* pNewWnd);

protected:
    CXTPControlEdit* m_pControl = nullptr;
    friend class CXTPControlEdit;
    DECLARE_MESSAGE_MAP()
};

class CXTPControlComboBoxEditCtrl : public CEdit {
public:
    CXTPControlComboBox* GetControl() const { return m_pControl; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnChange();

protected:
    CXTPControlComboBox* m_pControl = nullptr;
    friend class CXTPControlComboBox;
    DECLARE_MESSAGE_MAP()
};
