#pragma once
// CXTCheckListBox: the check list box in the kit's face. Ticking an item
// (click on its box or Space) sends CLBN_CHKCHANGE to the parent.
#include "win32/ctrl.h"
#include "win32/gdi.h"

class CXTCheckListBox : public CCheckListBox {
    DECLARE_DYNAMIC(CXTCheckListBox)
public:
    CXTCheckListBox();
    ~CXTCheckListBox() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Makes a dialog's list box (also through SubclassDlgItem) a kit check list.
    void PreSubclassWindow() override;

private:
    CFont m_font;
};
