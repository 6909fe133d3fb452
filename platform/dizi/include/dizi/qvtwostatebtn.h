#pragma once
// Picture buttons with a checked state.
//
// CQVTwoStateBtn is a push button that shows one cell of a bitmap strip: cell
// 0 when not checked, cell 1 when checked (and, in a strip of four cells,
// cell 3 when disabled). A click reaches the parent as BN_CLICKED; the parent
// decides the check (SetCheck / BM_SETCHECK). SetButtonStyle (BM_SETSTYLE)
// chooses the drawing: 2 the picture alone on the background, other values
// the picture on a raised button face. SetSkipFocus(TRUE) makes a click
// leave the keyboard focus where it was; by default a click takes it, as a
// push button's does.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

class CQVTwoStateBtn : public CButton {
    DECLARE_DYNAMIC(CQVTwoStateBtn)

public:
    CQVTwoStateBtn();
    ~CQVTwoStateBtn() override;

    // Loads the bitmap resource cut into cells of `cell` size; `schemeStyle`
    // non-zero draws on the dark background of the quote screens.
    BOOL InitBitmap(UINT bitmapId, CSize cell, int schemeStyle);
    // The same with a bitmap the button takes over.
    BOOL InitBitmap(HBITMAP bitmap, CSize cell, int schemeStyle);
    // Draws the button into a DC at its place in the parent's client area.
    void Printing(CDC* dc);
    int GetCellCount() const;
    void SetSkipFocus(BOOL skip) { m_bSkipFocus = skip ? TRUE : FALSE; }
    BOOL GetSkipFocus() const { return m_bSkipFocus; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    void Draw(CDC* dc, const CRect& rect);

    CBitmap m_bitmap;
    CSize m_cell;
    int m_nScheme = 0;
    int m_nCheck = 0;
    int m_nDrawStyle = 0;
    BOOL m_bSkipFocus = FALSE;

private:
    // Runs the button's own press with the focus given back afterwards when
    // the button skips the focus.
    void PressKeepingFocus();
};
