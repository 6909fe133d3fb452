#pragma once
// CXTHeaderCtrl: the header of a list, drawn in the kit's look, with frozen
// columns (their width cannot be changed by the user) and a sort mark.
// Attach it to a list's header with SubclassWindow / SubclassDlgItem.
#include "win32/ctrl.h"

#include <set>

class CXTHeaderCtrl : public CHeaderCtrl {
    DECLARE_DYNAMIC(CXTHeaderCtrl)
public:
    CXTHeaderCtrl();
    ~CXTHeaderCtrl() override;

    // Frozen columns (by index) keep their width: dragging or double-clicking
    // their right edge does nothing.
    void FreezeColumn(int nCol);
    void UnfreezeColumn(int nCol);
    void ThawAllColumns();
    BOOL IsColFrozen(int nCol) const { return m_frozen.count(nCol) != 0; }

    // The sort mark: a column and its direction (-1: none). Returns the former
    // column.
    int SetSortImage(int nCol, BOOL bAsc);
    int GetSortedCol(BOOL* pbAscending = nullptr) const;

    // The column whose edge lies under a client point, or -1.
    int HitTestDivider(CPoint pt) const;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    std::set<int> m_frozen;
    int m_nSortedCol = -1;
    BOOL m_bAscending = TRUE;
};

// The kit's flat header (the same control).
using CXTFlatHeaderCtrl = CXTHeaderCtrl;
