#pragma once
// Columns of the report control: what they show (the record item index they
// take their items from), their caption, width, alignment, visibility and
// what the user may do with them; the column list with its visible order and
// the sort and group orders.
#include "kit/xtpreportdefs.h"

#include <vector>

class CXTPReportColumns;
class CXTPReportHeader;
class CXTPReportRecordItemEditOptions;

class CXTPReportColumn : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPReportColumn)
public:
    CXTPReportColumn(int nItemIndex, LPCTSTR strCaption, int nWidth, BOOL bAutoSize = TRUE,
                     int nIconID = XTP_REPORT_NOICON, BOOL bSortable = TRUE, BOOL bVisible = TRUE);
    ~CXTPReportColumn() override;

    int GetItemIndex() const { return m_nItemIndex; }
    // Columns made by class name get their item index after construction.
    void SetItemIndex(int nItemIndex) { m_nItemIndex = nItemIndex; }
    // Position in the column list (the display order of the columns).
    int GetIndex() const;
    CXTPReportColumns* GetColumns() const { return m_pColumns; }
    CXTPReportControl* GetControl() const;

    CString GetCaption() const { return m_strCaption; }
    void SetCaption(LPCTSTR strCaption);
    CString GetFooterText() const { return m_strFooterText; }
    void SetFooterText(LPCTSTR strFooter) { m_strFooterText = strFooter ? strFooter : ""; }
    CString GetTooltip() const { return m_strTooltip; }
    void SetTooltip(LPCTSTR lpszTooltip) { m_strTooltip = lpszTooltip ? lpszTooltip : ""; }
    int GetIconID() const { return m_nIconID; }
    void SetIconID(int nIconID) { m_nIconID = nIconID; }

    // Width: the width the column is shown with (auto-size columns share the
    // spare width of the control when the control fits columns to its width).
    int GetWidth() const { return m_nShownWidth >= 0 ? m_nShownWidth : m_nWidth; }
    int SetWidth(int nWidth);  // returns the former width
    // The width asked for (the share of an auto-size column).
    int GetRequestedWidth() const { return m_nWidth; }
    int GetMinWidth() const { return m_nMinWidth; }
    void SetMinWidth(int nMinWidth);
    BOOL IsAutoSize() const { return m_bAutoSize; }
    void SetAutoSize(BOOL bAutoSize) { m_bAutoSize = bAutoSize; }
    BOOL IsResizable() const { return m_bResizable; }
    void SetResizable(BOOL bResizable) { m_bResizable = bResizable; }

    // Alignment of the items (DT_LEFT, DT_CENTER, DT_RIGHT) and of the caption
    // (-1: as the items).
    int GetAlignment() const { return m_nAlignment; }
    void SetAlignment(int nAlignment);
    int GetHeaderAlignment() const { return m_nHeaderAlignment >= 0 ? m_nHeaderAlignment : m_nAlignment; }
    void SetHeaderAlignment(int nAlignment) { m_nHeaderAlignment = nAlignment; }

    BOOL IsVisible() const { return m_bVisible; }
    void SetVisible(BOOL bVisible = TRUE);
    BOOL IsSortable() const { return m_bSortable; }
    void SetSortable(BOOL bSortable) { m_bSortable = bSortable; }
    BOOL IsGroupable() const { return m_bGroupable; }
    void SetGroupable(BOOL bGroupable) { m_bGroupable = bGroupable; }
    BOOL IsAllowDrag() const { return m_bAllowDrag; }
    void SetAllowDrag(BOOL bAllowDrag) { m_bAllowDrag = bAllowDrag; }
    BOOL IsEditable() const { return m_bEditable; }
    void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }

    // Sort state: whether the column is in the sort order, and its direction.
    BOOL IsSorted() const;
    BOOL IsSortedIncreasing() const { return m_bSortIncreasing; }
    BOOL IsSortedDecreasing() const { return !m_bSortIncreasing; }
    void SetSortIncreasing(BOOL bSortIncreasing) { m_bSortIncreasing = bSortIncreasing; }
    BOOL IsGrouped() const;

    // The tree column draws the expand buttons and the indent of child rows.
    BOOL IsTreeColumn() const { return m_bTreeColumn; }
    void SetTreeColumn(BOOL bIsTreeColumn) { m_bTreeColumn = bIsTreeColumn; }
    // Text indent of the caption and items (pixels).
    int GetIndent() const { return m_nIndent; }
    void SetIndent(int nIndent) { m_nIndent = nIndent; }

    // Edit options shared by the column's items (made on first use).
    CXTPReportRecordItemEditOptions* GetEditOptions();

    // The header rectangle the column was last laid out in (client coordinates,
    // empty for hidden columns).
    CRect GetRect() const { return m_rcColumn; }

private:
    int m_nItemIndex;
    CString m_strCaption;
    CString m_strFooterText;
    CString m_strTooltip;
    int m_nIconID;
    int m_nWidth;
    int m_nShownWidth = -1;
    int m_nMinWidth = 10;
    BOOL m_bAutoSize;
    BOOL m_bResizable = TRUE;
    int m_nAlignment = DT_LEFT;
    int m_nHeaderAlignment = -1;
    BOOL m_bVisible;
    BOOL m_bSortable;
    BOOL m_bGroupable = TRUE;
    BOOL m_bAllowDrag = TRUE;
    BOOL m_bEditable = TRUE;
    BOOL m_bSortIncreasing = TRUE;
    BOOL m_bTreeColumn = FALSE;
    int m_nIndent = 0;
    CXTPReportRecordItemEditOptions* m_pEditOptions = nullptr;
    CRect m_rcColumn;
    CXTPReportColumns* m_pColumns = nullptr;

    friend class CXTPReportColumns;
    friend class CXTPReportControl;
    friend class CXTPReportHeader;
};

// An ordered list of columns (the sort order, the group order): no ownership.
class CXTPReportColumnOrder : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPReportColumnOrder)
public:
    explicit CXTPReportColumnOrder(CXTPReportColumns* pColumns) : m_pColumns(pColumns) {}

    // Appends a column (moved to the end when already in); returns its index.
    int Add(CXTPReportColumn* pColumn, BOOL bSortIncreasing);
    int Add(CXTPReportColumn* pColumn);
    int InsertAt(int nIndex, CXTPReportColumn* pColumn);
    void Clear();
    int GetCount() const { return static_cast<int>(m_arr.size()); }
    CXTPReportColumn* GetAt(int nIndex) const;
    int IndexOf(const CXTPReportColumn* pColumn) const;
    void RemoveAt(int nIndex);
    void Remove(CXTPReportColumn* pColumn);

private:
    std::vector<CXTPReportColumn*> m_arr;
    CXTPReportColumns* m_pColumns;
};

class CXTPReportColumns : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPReportColumns)
public:
    explicit CXTPReportColumns(CXTPReportControl* pControl);
    ~CXTPReportColumns() override;
    CXTPReportColumns(const CXTPReportColumns&) = delete;
    CXTPReportColumns& operator=(const CXTPReportColumns&) = delete;

    // Appends a column; the list owns it. Returns it.
    CXTPReportColumn* Add(CXTPReportColumn* pColumn);
    // Removes and deletes a column (also from the sort and group orders).
    void Remove(CXTPReportColumn* pColumn);
    // Deletes every column and empties the orders.
    void Clear();

    int GetCount() const { return static_cast<int>(m_arr.size()); }
    CXTPReportColumn* GetAt(int nIndex) const;
    int IndexOf(const CXTPReportColumn* pColumn) const;
    // The column that shows item nItemIndex, or null.
    CXTPReportColumn* Find(int nItemIndex) const;
    // The column with that caption, or null.
    CXTPReportColumn* Find(LPCTSTR lpszCaption) const;
    // Moves the column at position nOldIndex to position nNewIndex.
    void ChangeColumnOrder(int nNewIndex, int nOldIndex);

    int GetVisibleColumnsCount() const;
    // The nIndex-th visible column in display order.
    CXTPReportColumn* GetVisibleAt(int nIndex) const;
    CXTPReportColumn* GetFirstVisibleColumn() const;
    CXTPReportColumn* GetLastVisibleColumn() const;

    CXTPReportColumnOrder* GetSortOrder() { return &m_sortOrder; }
    CXTPReportColumnOrder* GetGroupsOrder() { return &m_groupsOrder; }
    CXTPReportControl* GetControl() const { return m_pControl; }
    CXTPReportHeader* GetReportHeader() const;

private:
    std::vector<CXTPReportColumn*> m_arr;
    CXTPReportControl* m_pControl;
    CXTPReportColumnOrder m_sortOrder;
    CXTPReportColumnOrder m_groupsOrder;
};
