#pragma once
// Headers of the report grid. CCustomReportHeader builds a grid's columns from
// a column table and sorts in three steps (first direction, the other, none);
// CTreeReportHeader draws group captions above the columns from a tree table.
#include "kit/xtpreportheader.h"
#include "qvreport/reportdefs.h"

#include <vector>

class CCustomReportHeader : public CXTPReportHeader {
    DECLARE_DYNAMIC(CCustomReportHeader)
public:
    // nFlags: kept for the caller (the grids pass 19).
    CCustomReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns, int nFlags = 0);

    // Replaces the grid's columns by those of the table: each column is made
    // from its class (a CDatReportCol, else CDatReportCol), its caption loaded
    // from the string resources. Installs a CCustomReportHeader when the grid
    // has another header. FALSE (the grid's columns unchanged) when the grid
    // is null or the table is empty or names a class that is no column.
    static BOOL InitHeader(CXTPReportControl* pControl, const SorvikFieldReport* pFields, int nCount);

    // Sort state of the sort column: 1 ascending, -1 descending, 0 none.
    int GetSortStatus() const;
    // The item index of the sort column, -1 none.
    int GetSortItem() const;
    // Clears the sort (rows come in list order).
    void DoSortReset();
    // Sorts by a column (item index) in a direction (1, -1; 0 clears).
    void SetSort(int nItemIndex, int nStatus);
    // The first click on a column sorts ascending (TRUE, the default) or
    // descending.
    void SetAscendingFirst(BOOL bAscending) { m_bAscendingFirst = bAscending; }
    BOOL IsAscendingFirst() const { return m_bAscendingFirst; }
    int GetFlags() const { return m_nFlags; }

    // Around the kit's header click: DoSortPre remembers the sort before the
    // click, DoSortPos tells whether the click changed it.
    void DoSortPre();
    BOOL DoSortPos();

protected:
    void OnColumnClick(CXTPReportColumn* pColumn, BOOL bShift) override;

    int m_nFlags;
    BOOL m_bAscendingFirst = TRUE;
    int m_nPreSortItem = -1;
    int m_nPreSortStatus = 0;
};

class CTreeReportHeader : public CCustomReportHeader {
    DECLARE_DYNAMIC(CTreeReportHeader)
public:
    CTreeReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns, int nFlags = 0);

    // Installs a tree header on the grid. The tree's leaves, taken depth
    // first, stand for the column table's entries in order; the root is not
    // drawn. FALSE (nothing installed) when the tables do not match: a parent
    // outside the table, more than one root, a cycle, or a leaf count other
    // than nColumns.
    static BOOL InitTreeReportHeader(CXTPReportControl* pControl, const TreeReportHeaderField* pTree, int nTree,
                                     const SorvikFieldReport* pColumns, int nColumns);

    // Levels below the root (1: a plain header).
    int GetLevelCount() const { return m_nLevels; }
    // The captions from the top group down to the column, joined by " - ".
    CString GetColumnPath(CXTPReportColumn* pColumn) const;

    void Draw(CDC* pDC, CRect rcHeader, int nLeftOffset = 0) override;
    CXTPReportColumn* HitTest(CPoint ptPoint) const override;

private:
    struct Group {
        CString caption;
        int level;          // 0 = top level under the root
        int firstLeaf;      // first and last column item index under it
        int lastLeaf;
        int alignment;
    };
    std::vector<Group> m_groups;  // inner nodes (not the root)
    std::vector<std::vector<int>> m_leafGroups;  // per leaf: group indexes top-down
    int m_nLevels = 1;
};
