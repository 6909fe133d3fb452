#pragma once
// Balloon help: a rounded note with a bold title and a text, whose stem points
// at an anchor point.
//
// A CBalloonHelp window closes itself (the window is destroyed; the object
// stays with its owner, who deletes it) when its time-out runs out, and with
// unCLOSE_ON_MOUSE_MOVE when the mouse moves further than the tolerance from
// where it was when the balloon opened; a click on the balloon closes it too.
// Anchors are in the client coordinates of the given window, or of the
// screen without one.
//
// A CBalloonEdit is an edit (for passwords) that shows its balloon below
// itself while it has the focus and Caps Lock is on, and hides it when the
// focus leaves, when Caps Lock goes off or on HideBalloon.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

class CBalloonHelp : public CWnd {
    DECLARE_DYNAMIC(CBalloonHelp)

public:
    enum : unsigned {
        unCLOSE_ON_LBUTTON_DOWN = 0x01,
        unCLOSE_ON_MOUSE_MOVE = 0x02,
        unCLOSE_ON_KEYPRESS = 0x04,
    };
    // Window timers of the balloon: the time-out, and the mouse watch.
    static constexpr UINT_PTR kTimeoutTimer = 1;
    static constexpr UINT_PTR kMouseTimer = 2;
    static constexpr UINT kNoTimeout = 0xFFFFFFFFu;

    CBalloonHelp();
    ~CBalloonHelp() override;

    // Opens the balloon. timeoutMs 0 or kNoTimeout: it stays until closed.
    // `url` and `icon` are accepted for the callers' sake; the balloon shows
    // no link and no icon.
    BOOL Create(LPCSTR title, LPCSTR content, const CPoint& anchor, unsigned options, CWnd* pParentWnd = nullptr,
                LPCSTR url = "", unsigned timeoutMs = 0, HICON icon = nullptr);

    void SetTitle(LPCSTR title);
    void SetContent(LPCSTR content);
    void SetAnchorPoint(CPoint anchor, CWnd* pWndAnchor = nullptr);
    void SetBackgroundColor(COLORREF color);
    void SetForegroundColor(COLORREF color);
    // Restarts the time-out when the balloon is open.
    void SetTimeout(unsigned timeoutMs);
    void SetMouseMoveTolerance(int pixels) { m_nTolerance = pixels < 0 ? 0 : pixels; }

    const CString& GetTitle() const { return m_strTitle; }
    const CString& GetContent() const { return m_strContent; }
    // The anchor in screen coordinates.
    CPoint GetAnchorPoint() const { return m_ptAnchor; }

protected:
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    // Sizes and places the window for the texts and the anchor.
    void Layout();
    void StartTimers();
    // The balloon's body in client coordinates (the rest is the stem).
    CRect m_rcBody;
    bool m_bStemUp = true;
    CPoint m_ptAnchor;
    CPoint m_ptMouseStart;
    HWND m_hFocusAtOpen = nullptr;  // given back the focus if the balloon takes it
    CString m_strTitle, m_strContent;
    COLORREF m_crBack, m_crText;
    unsigned m_nOptions = 0;
    unsigned m_nTimeout = 0;
    int m_nTolerance = 4;
};

class CBalloonEdit : public CEdit {
    DECLARE_DYNAMIC(CBalloonEdit)

public:
    CBalloonEdit();
    ~CBalloonEdit() override;

    void SetTitle(LPCSTR title) { m_strTitle = title ? title : ""; }
    void SetContent(LPCSTR content) { m_strContent = content ? content : ""; }
    void SetTimeout(unsigned timeoutMs) { m_nTimeout = timeoutMs; }

    // Shows the balloon below the edit now (again when it is open).
    void ShowBalloon();
    void HideBalloon();
    // The open balloon, or null.
    CBalloonHelp* GetBalloon() const;

protected:
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void CheckCapsLock();
    // The keyboard's Caps Lock state.
    virtual bool IsCapsLockOn() const;

    CString m_strTitle, m_strContent;
    unsigned m_nTimeout = 0;
    CBalloonHelp* m_pBalloon = nullptr;
};
