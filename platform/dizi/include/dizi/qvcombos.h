#pragma once
// Owner-drawn combo boxes.
//
// Both are made with CBS_OWNERDRAWFIXED | CBS_HASSTRINGS (Create adds the
// styles; a dialog's control bound to one needs them in its template) and
// draw their items themselves when the parent hands on WM_DRAWITEM.
//
// CQvLineWidthComboBox shows each item as a line as thick as its position
// (item 0 one pixel, item 4 five), beside the item's text.
//
// CQVCustomizeComboBox draws its items and its closed field in the colours
// it is given (background, text, border), with its font; SetCurSelString
// puts a text of the caller's in the closed field, and Printing draws the
// closed box into a DC with its top-left corner at the DC's origin.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

class CQvLineWidthComboBox : public CComboBox {
    DECLARE_DYNAMIC(CQvLineWidthComboBox)

public:
    CQvLineWidthComboBox();
    ~CQvLineWidthComboBox() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // Offers the widths 1 to 5 (once) and makes the closed field as tall as a
    // digit of the combo's font; the caller selects the width.
    void FillWidths();
};

class CQVCustomizeComboBox : public CComboBox {
    DECLARE_DYNAMIC(CQVCustomizeComboBox)

public:
    CQVCustomizeComboBox();
    ~CQVCustomizeComboBox() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    // The font of the items and the field (the caller keeps it alive).
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    void SetComboBackClr(COLORREF color);
    void SetComboForeClr(COLORREF color);
    void SetComboBorderClr(COLORREF color);
    // The text of the closed field; empty: the selected item's text.
    void SetCurSelString(LPCSTR text);
    CString GetFieldText() const;
    // Draws the closed box (border, field text, arrow) at the DC's origin.
    void Printing(CDC* pDC);

protected:
    void DrawField(HDC dc, const CRect& rect, bool selected);
    COLORREF m_crBack, m_crText, m_crBorder;
    HFONT m_hFont = nullptr;
    CString m_strField;
};
