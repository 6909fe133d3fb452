#pragma once
// The control strip above a bills-rate chart: a centred title, a date line at
// the right, a caption and five mutually exclusive choices that flow into
// lines. The chosen option goes to the parent as WM_COMMAND with the choice's
// id (3203-3207); Tab steps through the choices.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

class CCtrlWnd : public CWnd {
    DECLARE_DYNCREATE(CCtrlWnd)
public:
    static constexpr UINT kTitleId = 3200;
    static constexpr UINT kDateId = 3201;
    static constexpr UINT kCaptionId = 3202;
    static constexpr UINT kFirstChoiceId = 3203;
    static constexpr int kChoices = 5;

    CCtrlWnd();
    ~CCtrlWnd() override;

    void SetTitleFont(CFont* font);
    void SetTextFont(CFont* font);
    void SetBackColour(COLORREF colour);
    void SetTextColour(COLORREF colour);
    // The date line: its label followed by the text.
    void SetDate(const CString& text);
    // Places the controls; the used area tells the owner how tall the strip is.
    void Layout();
    const CRect& GetUsedArea() const { return m_used; }
    int GetChoice() const { return m_choice; }
    CString GetDateText() const;
    // Paints the window with its controls into a device context.
    void PrintTo(CDC* dc);
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Choose(int index);

    CStatic m_title;
    CStatic m_date;
    CStatic m_caption;
    CButton m_choices[kChoices];
    CFont m_titleFont;
    CFont m_textFont;
    COLORREF m_crBack = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 0);
    CBrush m_backBrush;
    CRect m_used;
    int m_choice = 0;
    DECLARE_MESSAGE_MAP()
};
