#pragma once
// Private parts of the command bars: the dock bars of the four sides, the
// frame of a floating tool bar, the pop-up tracker and command-update records.
#include "kit/xtpcommandbars.h"

#include <vector>

// One side of the site where tool bars dock, in rows.
class CXTPDockBar : public CWnd {
    DECLARE_DYNAMIC(CXTPDockBar)
public:
    CXTPDockBar(CXTPCommandBars* pCommandBars, XTPBarPosition position);
    BOOL Create(CWnd* pSite);
    XTPBarPosition GetPosition() const { return m_position; }
    BOOL IsVertical() const { return m_position == xtpBarLeft || m_position == xtpBarRight; }
    // Adds a bar in a row (-1: a new last row) at an offset along the row.
    void DockBar(CXTPToolBar* pBar, int nRow, int nOffset, BOOL bNewRow = FALSE);
    void RemoveBar(CXTPToolBar* pBar);
    BOOL HasBar(CXTPToolBar* pBar) const;
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // The row and offset a screen point would give a bar being dragged.
    void HitTestPlace(CPoint ptScreen, int& nRow, int& nOffset) const;
    // Lays the bars out inside `rect` (site client coordinates) and returns
    // the thickness taken.
    int Layout(const CRect& rect, BOOL bMove);

    LRESULT OnSizeParentMsg(WPARAM wParam, LPARAM lParam);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnRButtonUp(UINT nFlags, CPoint point);

private:
    CXTPCommandBars* m_pCommandBars;
    XTPBarPosition m_position;
    std::vector<std::vector<CXTPToolBar*>> m_rows;
    std::vector<int> m_rowThickness;
    DECLARE_MESSAGE_MAP()
};

// The small frame of a floating tool bar.
class CXTPFloatingBarFrame : public CWnd {
public:
    explicit CXTPFloatingBarFrame(CXTPToolBar* pBar);
    BOOL Create(CWnd* pOwner, const CRect& rcScreen);
    CXTPToolBar* GetBar() const { return m_pBar; }
    int GetCaptionHeight() const;
    // Sizes the frame around the bar's layout.
    void RecalcSize();
    void PostNcDestroy() override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

private:
    CXTPToolBar* m_pBar;
    BOOL m_bDragging = FALSE;
    CPoint m_ptDrag;
    DECLARE_MESSAGE_MAP()
};

// Command update of one control.
class CXTPControlCmdUI : public CCmdUI {
public:
    CXTPControl* m_pControl = nullptr;
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCSTR text) override;
};

// The open pop-ups of the command bars and the loop that runs while they are
// open.
class CXTPPopupTracker {
public:
    explicit CXTPPopupTracker(CXTPCommandBars* pCommandBars) : m_pCommandBars(pCommandBars) {}

    BOOL IsTracking() const { return m_bTracking; }
    // Runs the loop for a root pop-up that has just opened; returns the chosen
    // control's id (0: none). The control is executed unless bReturnCmd.
    UINT Run(CXTPPopupBar* pRoot, CXTPCommandBar* pOrigin, CWnd* pOwner, BOOL bReturnCmd, BOOL bNotify);
    // Registers an opened pop-up (on top of the others) / a closed one.
    void OnPopupOpened(CXTPPopupBar* pPopup);
    void OnPopupClosed(CXTPPopupBar* pPopup);
    // Ends the loop; pChosen (may be null) is the control to run.
    void End(CXTPControl* pChosen);
    // Closes pop-ups above (and including) pPopup.
    void CloseFrom(CXTPPopupBar* pPopup);
    void CloseAll();
    CXTPPopupBar* GetTop() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    const std::vector<CXTPPopupBar*>& GetStack() const { return m_stack; }
    CXTPCommandBar* GetOrigin() const { return m_pOrigin; }
    // Mouse and keys while tracking: the keys its loop reads and, through a
    // keyboard hook while the loop runs, every key of the keyboard, which the
    // window layer hands to the focused window at once (a box under its open
    // drop-down, a view under a menu) and not through that loop. A key it
    // leaves (FALSE) goes on to the focused window, and so does its character.
    void OnMouseMessage(UINT message, CPoint ptScreen);
    BOOL OnKey(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam);
    // Runs the control of the top pop-up whose access letter is `ch`.
    BOOL ChooseByAccessLetter(CXTPPopupBar* top, TCHAR ch);
    void Execute(CXTPControl* pControl, UINT nId);
    CXTPCommandBar* BarAt(CPoint ptScreen) const;
    // Ends the loop for a press outside the pop-ups, which goes on to the
    // window under it once they have closed.
    void EndByPress(UINT message, CPoint ptScreen);
    // The origin bar's control whose pop-up (or drop-down list) is the root.
    CXTPControl* Opener() const;
    CXTPCommandBars* m_pCommandBars;
    std::vector<CXTPPopupBar*> m_stack;
    CXTPCommandBar* m_pOrigin = nullptr;
    CWnd* m_pOwner = nullptr;
    BOOL m_bTracking = FALSE;
    // The last key went on to the focused window: so does its character.
    BOOL m_bPassChars = FALSE;
    BOOL m_bEnded = FALSE;
    BOOL m_bInLoop = FALSE;
    CXTPPopupTracker* m_pOuterKeys = nullptr;   // the loop this one runs inside, which had the keyboard
    UINT m_nPassOnMessage = 0;   // the press that ended the tracking outside the pop-ups
    CPoint m_ptPassOn;
    CXTPControl* m_pChosen = nullptr;
    UINT m_nChosenId = 0;
    HWND m_hWndFocusBefore = nullptr;
};

namespace xtpkit_internal {
// Routes the execute notification, then WM_COMMAND, to the target.
void ExecuteCommand(CWnd* pTarget, CXTPControl* pControl, UINT nId, HWND hWndFrom);
// The pop-up responder of tests (may be empty).
const xtpkit::PopupBarResponder& PopupResponder();
// Whether the target window disables commands without handlers.
BOOL AutoMenuEnable(CWnd* pTarget);
} // namespace xtpkit_internal
