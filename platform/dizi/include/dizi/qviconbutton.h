#pragma once
// A push button showing a picture (a cell of a bitmap strip, or an icon) and
// optionally its caption.
//
// SetBitmap takes one cell of a strip of equal cells, with a colour that is
// left out (transparent). SetDisplayStyle: 2 the picture alone, any other
// value the picture and the caption beside it. SetIcon2 shows an icon
// instead; with SetActiveIcon and SetUseActiveIcon the button shows the
// second icon while the mouse is over it. With SetNoFocus a click does not
// take the focus from the window that has it. A click reaches the parent as
// BN_CLICKED like any push button. Printing draws the button into a DC in a
// given rectangle. SetFlat draws no button face or frame: the picture stands
// on the given background colour (a picture that is itself a button's face),
// one pixel lower and to the right while pushed.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

class CQVIconButton : public CButton {
    DECLARE_DYNAMIC(CQVIconButton)

public:
    CQVIconButton();
    ~CQVIconButton() override;

    BOOL SetBitmap(UINT bitmapId, int cellWidth, int cellHeight, int cell, COLORREF transparent);
    // The same with a bitmap of the caller's (the button takes it over).
    BOOL SetBitmap(HBITMAP bitmap, int cellWidth, int cellHeight, int cell, COLORREF transparent);
    void SetDisplayStyle(int style, BOOL redraw = TRUE);
    int GetDisplayStyle() const { return m_nStyle; }
    void SetIcon2(CSize size, HICON icon);
    void SetActiveIcon(CSize size, HICON icon, CSize activeSize, HICON activeIcon);
    void SetUseActiveIcon(BOOL use);
    void SetNoFocus(BOOL noFocus) { m_bNoFocus = noFocus; }
    void SetFlat(BOOL flat, COLORREF back);
    BOOL IsFlat() const { return m_bFlat; }
    int GetCell() const { return m_nCell; }
    void Printing(CDC* pDC, int left, int top, int right, int bottom);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

    void Draw(HDC dc, const CRect& rect);
    void DrawPicture(HDC dc, int x, int y, bool enabled);
    CSize PictureSize() const;

    CBitmap m_bitmap;
    CSize m_cell{0, 0};
    int m_nCell = 0;
    COLORREF m_crTransparent = RGB(192, 192, 192);
    int m_nStyle = 1;
    HICON m_hIcon = nullptr, m_hActiveIcon = nullptr;
    CSize m_szIcon{0, 0}, m_szActiveIcon{0, 0};
    BOOL m_bUseActive = FALSE;
    BOOL m_bNoFocus = FALSE;
    bool m_bHover = false;
    BOOL m_bFlat = FALSE;
    COLORREF m_crFlatBack = RGB(255, 255, 255);
};
