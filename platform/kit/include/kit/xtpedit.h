#pragma once
// CXTPEdit: the kit's edit control, an edit box that frames and command bars
// recognise (IsKindOf) as the kit's edit: while it has the focus they leave
// the keys typed into it alone instead of translating them as shortcuts.
#include "win32/ctrl.h"

class CXTPEdit : public CEdit {
    DECLARE_DYNAMIC(CXTPEdit)
public:
    CXTPEdit();
    ~CXTPEdit() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Whether a window is a kit edit (its attached object is a CXTPEdit).
    static BOOL IsKitEdit(HWND hWnd);
};
