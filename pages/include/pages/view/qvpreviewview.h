#pragma once
// CQVPreviewView: the print preview of the page views. Ten zoom steps (25 %
// to 500 %, 50 % showing the pages centred with the vertical scroll bar
// paging through the printout), chosen in the preview bar's zoom list or by
// clicks on a page (left: one step in, right: one step out, the clicked
// point staying under the cursor); the bar's print, print set-up and close
// buttons are the program's icon buttons.
#include "win32/ctrl.h"
#include "win32/preview.h"
#include "zirevu/dbchecker.h"

class CQVIconButton;

class CQVPreviewView : public CPreviewView {
    DECLARE_DYNCREATE(CQVPreviewView)
public:
    enum : UINT {
        kZoomListId = 8434,
        kPrintId = 58116,
        kSetupId = 8435,
        kPageId = 8437,
        kFirstZoomText = 47001,
        kPrintText = 47050,
        kSetupText = 47052,
        kButtonImages = 1006,
        kZoomCursor = 0x7902,
    };
    static constexpr UINT kStateCount = 10;
    static constexpr UINT kFirstStep = 9;   // 25 %
    static constexpr UINT kLastStep = 8;    // 500 %
    static constexpr UINT kCentred = 0;     // 50 %, the pages centred

    CQVPreviewView();
    ~CQVPreviewView() override;

    // The scale of a zoom state (numerator, denominator) and its place in the
    // zoom list, and back.
    static CSize StateScale(UINT state);
    static int StateToIndex(UINT state) { return static_cast<int>((state + 1) % kStateCount); }
    static UINT IndexToState(int index) { return static_cast<UINT>((index + 9) % static_cast<int>(kStateCount)); }
    // The state one step in (left click) or out (right click); the same
    // state at either end.
    static UINT StepIn(UINT state);
    static UINT StepOut(UINT state);

    void SetZoomState(UINT nNewState, UINT nPage, CPoint point) override;

    CComboBox& GetZoomList() { return m_zoom; }
    CQVIconButton* GetButton(UINT id) const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnZoomChosen();
    void OnPageButton();
    void OnPrintButton();
    void OnSetupButton();

protected:
    void PositionPage(UINT nPage) override;
    CSize CalcScaleRatio(CSize windowSize, CSize actualSize) override;
    // The vertical scroll bar of the centred state: the page range, shown
    // only when the printout's end is known and it has more than one page.
    void UpdatePageScroll();
    // Separators on the preview bar right of the zoom list, print and set-up.
    void DrawBarSeparators();
    // Replaces the preview bar's control `id` by `control` made at its
    // rectangle; FALSE when there is no such control or it cannot be made.
    BOOL ReplaceBarControl(UINT id, CString* caption, CRect* rect);
    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_zoom;
    CQVIconButton* m_buttons[4] = {};
    CFont m_font;
    // Settings dialogs wait while the preview shows.
    CSingleDBChecker m_checker;
    // Showing or hiding the scroll bar resizes the view, which asks for the
    // scroll bar again.
    BOOL m_bUpdatingScroll = FALSE;
};
