#pragma once
// The status bar: a bar docked at the bottom of its frame (WM_SIZEPARENT)
// holding panes by id, left to right. A pane has a text, an icon (from the
// bar's image manager, by icon index = command id), a width (fixed, best fit
// to its text and icon, or stretching over the room left), a style
// (SBPS_NOBORDERS, SBPS_STRETCH, SBPS_DISABLED ...), colours, a tool tip and
// optionally a window placed over it (a control in the pane).
//
// Panes with a non-zero id take their enabled state and text from the frame's
// command-update handlers at idle time (a pane without a handler is disabled;
// a disabled pane shows no text unless SetDrawDisabledText). WM_SETTEXT sets
// the text of the first pane (the message pane), as the frame's message
// strings do.
#include "kit/xtpcommandbarstooltip.h"
#include "kit/xtptheme.h"
#include "win32/commctrl.h"
#include "win32/frame.h"
#include "win32/wnd.h"

#include <memory>
#include <vector>

class CXTPCommandBars;
class CXTPStatusBar;

#ifndef SBPS_NORMAL
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_OWNERDRAW 0x1000
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000
#endif
#ifndef SB_SETTEXT
#define SB_SETTEXT (WM_USER + 1)
#define SB_GETTEXT (WM_USER + 2)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#endif
#ifndef SBARS_SIZEGRIP
#define SBARS_SIZEGRIP 0x0100
#endif
#ifndef CBRS_ALIGN_BOTTOM
#define CBRS_BORDER_TOP 0x0200
#define CBRS_ALIGN_BOTTOM 0x8000
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#endif

class CXTPStatusBarPane : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPStatusBarPane)
public:
    CXTPStatusBarPane();
    ~CXTPStatusBarPane() override;

    UINT GetID() const { return m_nID; }
    int GetIndex() const;
    CXTPStatusBar* GetStatusBar() const { return m_pStatusBar; }

    CString GetText() const { return m_strText; }
    void SetText(LPCSTR lpszText);
    // Fixed width in pixels (content width, without borders).
    int GetWidth() const { return m_nWidth; }
    void SetWidth(int nWidth);
    // Makes the width fit the text and icon now.
    void BestFit();
    int GetBestFitWidth() const;
    UINT GetStyle() const { return m_nStyle; }
    void SetStyle(UINT nStyle);
    BOOL IsEnabled() const { return !(m_nStyle & SBPS_DISABLED); }
    void SetEnabled(BOOL bEnabled);
    BOOL IsVisible() const { return m_bVisible; }
    void SetVisible(BOOL bVisible);
    // CLR_DEFAULT: the theme's.
    COLORREF GetTextColor() const { return m_clrText; }
    void SetTextColor(COLORREF clr);
    COLORREF GetBackgroundColor() const { return m_clrBackground; }
    void SetBackgroundColor(COLORREF clr);
    CString GetTooltip() const { return m_strToolTip; }
    void SetTooltip(LPCSTR lpszTooltip) { m_strToolTip = lpszTooltip ? lpszTooltip : ""; }
    // The image of the pane: the bar's image manager image of this id (-1: none).
    int GetIconIndex() const { return m_nIconIndex; }
    void SetIconIndex(int nIconIndex);
    CXTPImageManagerIcon* GetImage() const;
    // DT_LEFT, DT_CENTER or DT_RIGHT.
    int GetTextAlignment() const { return m_nAlignment; }
    void SetTextAlignment(int nAlign);
    CRect GetMargins() const { return m_rcMargins; }
    void SetMargins(int nLeft, int nTop, int nRight, int nBottom);
    CFont* GetTextFont() const;
    void SetTextFont(CFont* pFont);
    // A window placed over the pane (moved with it).
    void SetControl(CWnd* pWnd, BOOL bAutoDestroy = FALSE);
    CWnd* GetControl() const { return m_pControl; }
    // The pane's rectangle in the bar's client coordinates.
    CRect GetRect() const { return m_rcPane; }
    void Redraw() const;

private:
    UINT m_nID = 0;
    CString m_strText;
    int m_nWidth = 0;
    UINT m_nStyle = SBPS_NORMAL;
    BOOL m_bVisible = TRUE;
    COLORREF m_clrText = CLR_DEFAULT;
    COLORREF m_clrBackground = CLR_DEFAULT;
    CString m_strToolTip;
    int m_nIconIndex = -1;
    int m_nAlignment = DT_LEFT;
    CRect m_rcMargins = CRect(4, 0, 4, 0);
    std::unique_ptr<CFont> m_pFont;
    CWnd* m_pControl = nullptr;
    BOOL m_bAutoDestroyControl = FALSE;
    CRect m_rcPane;
    CXTPStatusBar* m_pStatusBar = nullptr;
    friend class CXTPStatusBar;
};

class CXTPStatusBar : public CWnd {
    DECLARE_DYNAMIC(CXTPStatusBar)
public:
    CXTPStatusBar();
    ~CXTPStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                  UINT nID = AFX_IDW_STATUS_BAR);

    // Replaces the panes by one per id (0: the message pane, stretching).
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    // Inserts a pane before nIndex (-1: at the end); null when the id exists.
    CXTPStatusBarPane* AddIndicator(UINT nID, int nIndex = -1);
    BOOL RemoveIndicator(UINT nID);
    void RemoveAll();
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    CXTPStatusBarPane* GetPane(int nIndex) const;
    CXTPStatusBarPane* FindPane(UINT nID) const;
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;

    CString GetPaneText(int nIndex) const;
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    int GetPaneWidth(int nIndex) const;
    void SetPaneWidth(int nIndex, int cxWidth);
    // A window over the pane nID (moved with it); deleted with the bar when
    // bAutoDestroy.
    BOOL AddControl(CWnd* pWnd, UINT nID, BOOL bAutoDestroy = TRUE);
    CWnd* GetPaneControl(UINT nID) const;

    void SetDrawDisabledText(BOOL bDraw) { m_bDrawDisabledText = bDraw; Invalidate(); }
    BOOL GetDrawDisabledText() const { return m_bDrawDisabledText; }
    void SetCommandBars(CXTPCommandBars* pCommandBars);
    CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
    CXTPPaintManager* GetPaintManager() const;
    CXTPImageManager* GetImageManager() const { return m_pImageManager; }
    CXTPToolTipContext* GetToolTipContext() const { return m_pToolTipContext.get(); }
    void EnableToolTips(BOOL bEnable = TRUE) { m_bToolTips = bEnable; }
    BOOL GetToolTipsEnabled() const { return m_bToolTips; }
    int GetMinHeight() const { return m_nMinHeight; }
    void SetMinHeight(int nHeight);
    BOOL IsSizeGripperVisible() const;
    // The room between panes and the bar's edge.
    CRect GetInnerBorders() const { return m_rcBorders; }
    // Current font of the bar (the paint manager's unless SetFont was called).
    CFont* GetStatusFont() const;

    // Lays the panes out again (bUpdateRects) and repaints them.
    void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);
    void RecalcLayout();

    // Draws one pane's content (derived bars draw their own indicators).
    virtual void DrawPaneEntry(CDC* pDC, int nIndex, CRect rcItem);
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const;
    // Pane state from the site's command-update handlers.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler);
    // Size for the frame's layout.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);

    // Handlers
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT nFlags, CPoint point);
    LRESULT OnSizeParentMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetTextMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLengthMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetMinHeightMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFontMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFontMsg(WPARAM wParam, LPARAM lParam);

protected:
    void PositionControls();
    std::vector<std::unique_ptr<CXTPStatusBarPane>> m_panes;
    CXTPCommandBars* m_pCommandBars = nullptr;
    CXTPImageManager* m_pImageManager = nullptr;
    std::unique_ptr<CXTPToolTipContext> m_pToolTipContext;
    BOOL m_bDrawDisabledText = FALSE;
    BOOL m_bToolTips = TRUE;
    int m_nMinHeight = 22;
    CRect m_rcBorders = CRect(2, 1, 2, 1);
    HFONT m_hFont = nullptr;
    BOOL m_bLayoutValid = FALSE;
    friend class CXTPStatusBarPane;
    DECLARE_MESSAGE_MAP()
};

// A window that lives in a status-bar pane: its background is the bar's, and
// it paints over it in OnDraw.
class CXTPStatusBarPaneWnd : public CWnd {
    DECLARE_DYNAMIC(CXTPStatusBarPaneWnd)
public:
    CXTPStatusBarPaneWnd() = default;
    ~CXTPStatusBarPaneWnd() override = default;
    BOOL Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;
    CXTPStatusBar* GetStatusBar() const;
    virtual void OnDraw(CDC* pDC) {}

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);

protected:
    DECLARE_MESSAGE_MAP()
};
