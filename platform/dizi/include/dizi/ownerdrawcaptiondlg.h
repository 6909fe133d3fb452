#pragma once
// A resizable dialog that draws its own caption.
//
// The dialog's window has no caption of the window system: the dialog keeps
// a frame and a caption band as its non-client area and paints them itself
// (icon, title, and the minimise, maximise and close buttons its styles ask
// for). The caption moves the dialog, a double click on it maximises or
// restores it (with a maximise box), its edges size it (with a sizing
// frame), the right button on it or Alt+Space opens the system menu (in the
// edition's words; the dialog's own items, appended by the dialog, are
// carried out through WM_SYSCOMMAND as on a window system caption).
//
// Derived dialogs draw more into the caption with DrawTitleBarDetail (call
// the base first: it draws the icon and the title) inside CCaptionRect, the
// part of the caption left of the standard buttons, and add tool tips for
// what they draw in SetToolTips (call the base first), in client coordinates
// of the dialog (the caption lies above the client area, at negative y).
#include "kit/xtresize.h"
#include "win32/afxwin.h"

class CQVToolTip;

// The free part of a dialog's caption (window coordinates): from the frame
// to the standard caption buttons, the caption's height.
class CCaptionRect : public CRect {
public:
    explicit CCaptionRect(const CWnd& wnd);
};

class COwnerDrawCaptionDlg : public CXTResizeDialog {
    DECLARE_DYNAMIC(COwnerDrawCaptionDlg)

public:
    static constexpr int kCaptionHeight = 24;
    static constexpr int kButtonWidth = 28;
    // Tool ids of the standard caption buttons' tool tips.
    static constexpr UINT_PTR kTipClose = 0xE101, kTipMaximize = 0xE102, kTipMinimize = 0xE103;

    COwnerDrawCaptionDlg(HICON icon, UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit COwnerDrawCaptionDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~COwnerDrawCaptionDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Frame width of each side (sizing frames are wider).
    int GetFrameWidth() const;
    // The whole caption band and the rectangle of a standard button
    // (HTCLOSE, HTMAXBUTTON, HTMINBUTTON) in window coordinates; empty when
    // the dialog has no such button.
    CRect GetCaptionBand() const;
    CRect GetButtonRect(UINT hit) const;
    CQVToolTip* GetCaptionToolTip() const { return m_pCaptionTip; }
    // Opens the system menu at a screen point and carries out the choice.
    void ShowSystemMenu(CPoint screen);
    BOOL IsCaptionActive() const { return m_bActive; }

    // Caption hooks.
    virtual void DrawTitleBarDetail(CDC* pDC);
    virtual void SetToolTips();
    // The right end (window coordinates) of the title within the caption
    // rectangle: 4 pixels short of its right end, or, in a dialog that draws
    // its own buttons there, short of them (the title ends with "...").
    virtual int GetTitleRight(const CRect& caption) const;

protected:
    BOOL LoadDialogTemplate(DlgTemplateEx& out) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnNcPaint();
    LRESULT OnNcHitTest(CPoint point);
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnNcLButtonUp(UINT nHitTest, CPoint point);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void RedrawCaption();
    void LocaliseSystemMenu();

    HICON m_hIcon = nullptr;
    CQVToolTip* m_pCaptionTip = nullptr;

private:
    BOOL m_bOwnCaption = FALSE;
    BOOL m_bActive = TRUE;
    UINT m_nHotButton = 0;
    UINT m_nPressedButton = 0;
};
