#pragma once
// A picture toggle: one image of an image list, drawn sunken while checked; a
// click toggles the check and tells the parent BN_CLICKED.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

class CQVModeIcon : public CWnd {
    DECLARE_DYNAMIC(CQVModeIcon)

public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetImage(CImageList* images, int index, int width, int height);
    void SetCheck(BOOL check);
    BOOL IsChecked() const { return m_bChecked; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CImageList* m_pImages = nullptr;
    int m_nIndex = -1;
    CSize m_size;
    BOOL m_bChecked = FALSE;
};
