#pragma once
// Rows of the report control: the shown form of records (and of groups).
//
// The control turns its records into rows when it populates: a record row per
// record that is not filtered (with child rows for child records), inside
// group rows when the control groups by columns, sorted by the sort order.
// GetRows() of the control lists the rows as shown, top to bottom (children
// of collapsed rows left out); a row's index is its position there.
//
// In virtual mode there are no records: the control shows a count of rows
// that all draw the one template record, and a row's index tells the record
// which data row it stands for. Rows are made only when they are touched
// (drawn, hit, selected, focused), so a large count costs nothing per row.
#include "kit/xtpreportdefs.h"

#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

class CXTPReportRows;
class CXTPReportRecordItem;

class CXTPReportRow : public CCmdTarget {
    DECLARE_DYNCREATE(CXTPReportRow)
public:
    CXTPReportRow();
    ~CXTPReportRow() override;

    virtual void InitRow(CXTPReportControl* pControl, CXTPReportRecord* pRecord);

    CXTPReportControl* GetControl() const { return m_pControl; }
    CXTPReportRecord* GetRecord() const { return m_pRecord; }
    // Position in the control's shown rows; -1 when the row is not shown.
    int GetIndex() const { return m_nIndex; }
    virtual BOOL IsGroupRow() const { return FALSE; }

    BOOL IsSelected() const;
    // Adds the row to or removes it from the selection (no notification).
    virtual void SetSelected(BOOL bSelected);
    BOOL IsFocused() const;

    // Children (tree rows and the rows of a group).
    BOOL HasChildren() const;
    CXTPReportRows* GetChilds();
    CXTPReportRow* GetParentRow() const { return m_pParentRow; }
    int GetTreeDepth() const { return m_nRowLevel; }
    BOOL IsExpanded() const { return m_bExpanded; }
    // Expands or collapses the row's children (the control re-lists its rows).
    virtual void SetExpanded(BOOL bExpanded);
    BOOL HasParent(const CXTPReportRow* pRow) const;

    // Height of the row when drawn nWidth wide (preview text included).
    virtual int GetHeight(CDC* pDC, int nWidth);
    // Draws the row into rcRow; nLeftOffset is the horizontal scroll offset.
    virtual void Draw(CDC* pDC, CRect rcRow, int nLeftOffset);
    // The metrics of one cell: paint-manager defaults and the item's own look,
    // the caption as text, then the record's and the item's GetItemMetrics.
    virtual void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics);
    // The item under a client point of this row, with its cell rectangle and
    // column; null when none.
    virtual CXTPReportRecordItem* HitTest(CPoint ptPoint, CRect* pRectItem = nullptr,
                                          CXTPReportColumn** ppColumn = nullptr) const;
    // The cell rectangle of an item in the row's last drawn rectangle.
    CRect GetItemRect(CXTPReportRecordItem* pItem) const;
    // Where the row was last laid out (client coordinates).
    CRect GetRect() const { return m_rcRow; }
    // The expand button of a row with children, in the row's rectangle.
    CRect GetExpandButtonRect() const;

    virtual void OnClick(CPoint ptClicked);
    virtual void OnDblClick(CPoint ptClicked);
    virtual void OnMouseMove(UINT nFlags, CPoint point);

protected:
    CXTPReportControl* m_pControl = nullptr;
    CXTPReportRecord* m_pRecord = nullptr;
    CXTPReportRow* m_pParentRow = nullptr;
    CXTPReportRows* m_pChilds = nullptr;
    int m_nIndex = -1;
    int m_nRowLevel = 0;
    BOOL m_bExpanded = TRUE;
    CRect m_rcRow;

    friend class CXTPReportControl;
    friend class CXTPReportRows;
};

// The caption row of a group; its children are the group's rows.
class CXTPReportGroupRow : public CXTPReportRow {
    DECLARE_DYNCREATE(CXTPReportGroupRow)
public:
    CXTPReportGroupRow() = default;
    explicit CXTPReportGroupRow(LPCTSTR strGroupCaption) : m_strGroupText(strGroupCaption) {}

    BOOL IsGroupRow() const override { return TRUE; }
    virtual CString GetCaption() const { return m_strGroupText; }
    void SetCaption(LPCTSTR lpszCaption) { m_strGroupText = lpszCaption ? lpszCaption : ""; }
    void Draw(CDC* pDC, CRect rcRow, int nLeftOffset) override;
    int GetHeight(CDC* pDC, int nWidth) override;
    CXTPReportRecordItem* HitTest(CPoint ptPoint, CRect* pRectItem = nullptr,
                                  CXTPReportColumn** ppColumn = nullptr) const override;
    // Rows under the group (its own children and theirs).
    int GetRecordCount() const;

protected:
    CString m_strGroupText;
    CString m_strGroupKey;  // captions of the group and its parent groups
    friend class CXTPReportControl;
};

// A list of rows. A plain list owns its rows; the control's list of shown rows
// only refers to them (and makes the rows of virtual mode on demand, keeping
// those on screen and a bounded number of others).
class CXTPReportRows : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPReportRows)
public:
    explicit CXTPReportRows(BOOL bOwner = TRUE);
    ~CXTPReportRows() override;
    CXTPReportRows(const CXTPReportRows&) = delete;
    CXTPReportRows& operator=(const CXTPReportRows&) = delete;

    int GetCount() const;
    CXTPReportRow* GetAt(int nIndex);
    int Add(CXTPReportRow* pRow);
    void InsertAt(int nIndex, CXTPReportRow* pRow);
    // Removes (and deletes, when owner) every row.
    void Clear();
    int IndexOf(const CXTPReportRow* pRow) const;
    // The first row of the list that shows the record, or null.
    CXTPReportRow* Find(const CXTPReportRecord* pRecord);

private:
    friend class CXTPReportControl;
    friend class CXTPReportRow;
    friend class CXTPReportGroupRow;
    std::vector<CXTPReportRow*> m_arr;
    BOOL m_bOwner;
    // Virtual mode (the control's shown rows only)
    CXTPReportControl* m_pVirtualControl = nullptr;
    CXTPReportRecord* m_pVirtualRecord = nullptr;
    int m_nVirtualCount = 0;
    // Virtual rows made so far, by index, oldest first in m_virtualOrder.
    std::unordered_map<int, CXTPReportRow*> m_virtualRows;
    std::deque<int> m_virtualOrder;
    void TrimVirtualRows();
public:
    // How many virtual rows are kept besides those on screen.
    static constexpr size_t kVirtualRowCache = 1024;
    size_t GetVirtualRowsKept() const { return m_virtualRows.size(); }
};

// The selected rows, kept as ranges of row indexes.
class CXTPReportSelectedRows : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPReportSelectedRows)
public:
    explicit CXTPReportSelectedRows(CXTPReportControl* pControl) : m_pControl(pControl) {}

    int GetCount() const;
    // The nIndex-th selected row in row order.
    CXTPReportRow* GetAt(int nIndex) const;
    BOOL Contains(const CXTPReportRow* pRow) const;
    BOOL ContainsIndex(int nRowIndex) const;
    // Adds a row (no notification).
    void Add(CXTPReportRow* pRow);
    void Remove(CXTPReportRow* pRow);
    // Makes the row the only selected one.
    void Select(CXTPReportRow* pRow);
    void AddBlock(int nFirstIndex, int nLastIndex);
    void Clear();
    // Iteration in row order: POSITION is 1 + the row index of the next row.
    POSITION GetFirstSelectedRowPosition() const;
    CXTPReportRow* GetNextSelectedRow(POSITION& pos) const;

private:
    friend class CXTPReportControl;
    friend class CXTPReportRow;
    void AddIndexRange(int first, int last);
    void RemoveIndexRange(int first, int last);
    bool Changed() { bool c = m_bChanged; m_bChanged = false; return c; }
    CXTPReportControl* m_pControl;
    std::vector<std::pair<int, int>> m_ranges;  // sorted, disjoint, inclusive
    bool m_bChanged = false;
};
