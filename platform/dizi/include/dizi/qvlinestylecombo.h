#pragma once
// Owner-drawn combo box of the five pen styles.
//
// Made with CBS_OWNERDRAWFIXED | CBS_HASSTRINGS (Create adds the styles; a
// dialog's control bound to one needs them in its template). Item n is drawn
// as a one-pixel line of pen style n (solid, dash, dot, dash-dot,
// dash-dot-dot) beside the item's text; the parent hands on WM_DRAWITEM.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

class CQvLineStyleComboBox : public CComboBox {
    DECLARE_DYNAMIC(CQvLineStyleComboBox)

public:
    CQvLineStyleComboBox();
    ~CQvLineStyleComboBox() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
};
