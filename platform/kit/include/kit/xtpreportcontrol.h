#pragma once
// CXTPReportControl: a grid of records in rows and columns.
//
// Record mode: the program adds columns and records, then calls Populate,
// which builds the rows (filter, groups, sort by the columns' sort order).
// Virtual mode (SetVirtualMode): the control shows a count of rows that all
// draw one template record; the record's GetItemMetrics fills each cell from
// the row index (pDrawArgs->pRow->GetIndex()). Only the rows on screen are
// asked for, and nothing is kept per row beyond the rows touched. Sorting in
// virtual mode is the program's: a header click updates the columns' sort
// order, notifies XTP_NM_REPORT_SORTORDERCHANGED and leaves the rows as they
// are; the program reorders its data (SortVirtualRows orders it by keys the
// program has read out once) and calls Populate.
//
// The owner (the parent unless SetOwner said otherwise) gets WM_NOTIFY:
// NM_CLICK, NM_DBLCLK, NM_RCLICK, NM_RETURN, NM_SETFOCUS, NM_KILLFOCUS and the
// XTP_NM_REPORT_* codes of xtpreportdefs.h, the row codes with an
// XTP_NM_REPORTRECORDITEM. Notifications come from what the user does (mouse
// and keys), not from the program's own calls.
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportheader.h"
#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrecord.h"
#include "kit/xtpreportrow.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class CXTPReportInplaceEdit;
class CXTPReportInplaceList;
class XTPReportSortBuffers;
class CEdit;
class CComboBox;

// The item being edited, as items and the control pass it around.
using XTP_REPORTRECORDITEM_ARGS = XTP_REPORTRECORDITEM_CLICKARGS;

class CXTPReportControl : public CWnd {
    DECLARE_DYNCREATE(CXTPReportControl)
public:
    CXTPReportControl();
    ~CXTPReportControl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);

    // ---- Content
    CXTPReportColumn* AddColumn(CXTPReportColumn* pColumn);
    // Appends a record (the control owns it); it gets a row at the next Populate.
    CXTPReportRecord* AddRecord(CXTPReportRecord* pRecord);
    // Removes a record (and its row) at once; TRUE when it was a top-level record.
    BOOL RemoveRecordEx(CXTPReportRecord* pRecord, BOOL bAdjustLayout = TRUE);
    // Removes every record and row (the columns stay).
    void ResetContent(BOOL bUpdateControl = TRUE);
    // Virtual mode: pVirtualRecord (owned by the control from now on; the
    // previous one is deleted) stands for nCount rows. NULL and 0 leave
    // virtual mode. The rows follow at once; Populate adjusts and redraws.
    void SetVirtualMode(CXTPReportRecord* pVirtualRecord, int nCount);
    BOOL IsVirtualMode() const { return m_pVirtualRecord != nullptr; }
    // Virtual mode, the program's sort: the order of its nCount data rows by
    // keys it has read out of them once (pKeys[data row]), in the direction
    // of the first column of the sort order (upwards when there is none):
    // `order` gets the data rows in display order, rows of equal keys in
    // data-row order (a stable sort). The working memory is kept between
    // sorts. FALSE, `order` untouched, for a NaN key or a negative count.
    BOOL SortVirtualRows(const double* pKeys, int nCount, std::vector<int>& order);
    // Rebuilds the rows from the records (record mode) or takes the virtual
    // count (virtual mode); keeps the focused and selected records.
    virtual void Populate();
    void ExpandAll(BOOL bRecursive = TRUE);
    void CollapseAll();

    CXTPReportRecords* GetRecords() const { return m_pRecords; }
    CXTPReportRows* GetRows() const { return m_pRows; }
    CXTPReportColumns* GetColumns() const { return m_pColumns; }
    CXTPReportHeader* GetReportHeader() const { return m_pReportHeader; }
    // Installs a header (the control owns it; the previous one is deleted).
    void SetReportHeader(CXTPReportHeader* pReportHeader);
    CXTPReportPaintManager* GetPaintManager() const { return m_pPaintManager; }
    // Installs a paint manager (owned; the previous one is deleted).
    void SetPaintManager(CXTPReportPaintManager* pPaintManager);

    // ---- Selection and focus (no notifications: those come from the user)
    CXTPReportSelectedRows* GetSelectedRows() const { return m_pSelectedRows; }
    CXTPReportRow* GetFocusedRow() const;
    // Focuses a row (null: none), selects it alone unless bControlKey, and
    // scrolls it into view.
    void SetFocusedRow(CXTPReportRow* pRow, BOOL bControlKey = FALSE);
    void SetFocusedRow(CXTPReportRow* pRow, BOOL bShiftKey, BOOL bControlKey);
    CXTPReportColumn* GetFocusedColumn() const { return m_pFocusedColumn; }
    void SetFocusedColumn(CXTPReportColumn* pColumn);
    void SetMultipleSelection(BOOL bMultipleSelection) { m_bMultipleSelection = bMultipleSelection; }
    BOOL IsMultipleSelection() const { return m_bMultipleSelection; }
    // Focus moves from cell to cell (Left and Right move the focused column).
    void FocusSubItems(BOOL bFocusSubItems) { m_bFocusSubItems = bFocusSubItems; }
    BOOL IsFocusSubItems() const { return m_bFocusSubItems; }
    void SelectionEnable(BOOL bEnable) { m_bSelectionEnable = bEnable; }
    BOOL IsSelectionEnabled() const { return m_bSelectionEnable; }

    // ---- Scrolling
    void SetTopRow(int nIndex);
    int GetTopRowIndex() const { return m_nTopRow; }
    // Scrolls so that the row is wholly visible.
    void EnsureVisible(CXTPReportRow* pRow);
    int GetHScrollPos() const { return m_nLeftOffset; }
    void SetHScrollPos(int nPos);
    // The rows shown on screen by the last layout, top to bottom.
    int GetScreenRowsCount();
    CXTPReportRow* GetScreenRow(int nIndex);
    BOOL IsVScrollVisible() const { return m_bVScrollBarVisible; }
    BOOL IsHScrollVisible() const { return m_bHScrollBarVisible; }

    // ---- Hit testing (client coordinates)
    CXTPReportRow* HitTest(CPoint pt) const;
    // Cell and header tips: the item's (or column's) tooltip text where the
    // mouse rests.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    BOOL HitTest(CPoint pt, CXTPReportHitTestInfo* pInfo) const;

    // ---- Look and behaviour
    void ShowHeader(BOOL bShow = TRUE);
    BOOL IsHeaderVisible() const { return m_bHeaderVisible; }
    void ShowFooter(BOOL bShow = TRUE);
    BOOL IsFooterVisible() const { return m_bFooterVisible; }
    void ShowGroupBy(BOOL bShow = TRUE);
    BOOL IsGroupByVisible() const { return m_bGroupByEnabled; }
    void EnablePreviewMode(BOOL bEnable);
    BOOL IsPreviewMode() const { return m_bPreviewMode; }
    void AllowEdit(BOOL bAllowEdit) { m_bAllowEdit = bAllowEdit; }
    BOOL IsAllowEdit() const { return m_bAllowEdit; }
    // A click on the focused cell starts editing it (with AllowEdit).
    void EditOnClick(BOOL bEditOnClick) { m_bEditOnClick = bEditOnClick; }
    BOOL IsEditOnClick() const { return m_bEditOnClick; }
    // A click that a cell's own button took opens no editor when the press
    // had asked for one (the item calls this from its click).
    void CancelPendingEdit() { m_bEditPending = FALSE; }

    // ---- Editing in place
    // Whether a cell can be edited: editing allowed, the column, the record
    // and the item editable, and not a check box item.
    BOOL CanEditItem(CXTPReportRow* pRow, CXTPReportColumn* pColumn) const;
    // Edits a cell: a drop list of the item's constraints when its edit
    // options have a combo button, else a text box over the cell. Enter (or
    // leaving the box) takes the value, Escape drops it; a taken value that
    // differs reaches the owner as XTP_NM_REPORT_VALUECHANGED. FALSE when the
    // cell cannot be edited.
    BOOL EditItem(XTP_REPORTRECORDITEM_ARGS* pItemArgs);
    BOOL IsEditMode() const { return m_bEditing; }
    // Ends editing: bApply takes the edited value, else it is dropped.
    void EndEditItem(BOOL bApply);
    // The text box and the drop list while editing (null otherwise).
    CEdit* GetInplaceEdit() const;
    CComboBox* GetInplaceList() const;
    // The first nCount visible columns stay in place while the rest scrolls.
    void SetFreezeColumnsCount(int nCount);
    int GetFreezeColumnsCount() const { return m_nFreezeColumnsCount; }
    void SetTreeIndent(int nIndent);
    // Icons drawn for items, columns and the paint manager's DrawBitmap, by
    // index; the caller keeps the icon alive.
    void SetIcon(int nIndex, HICON hIcon);
    HICON GetIcon(int nIndex) const;
    CSize GetIconSize() const { return m_szIcon; }
    void SetIconSize(CSize sz) { m_szIcon = sz; }

    // ---- Layout and drawing
    // Recomputes the areas (group-by, header, rows, footer), the column widths
    // and the scroll bars.
    virtual void AdjustLayout();
    virtual void AdjustScrollBars();
    void RedrawControl();
    void BeginUpdate();
    void EndUpdate();
    // The rows area (client coordinates).
    CRect GetReportRectangle() const { return m_rcReportArea; }
    CRect GetHeaderRectangle() const { return m_rcHeaderArea; }
    CRect GetFooterRectangle() const { return m_rcFooterArea; }
    CRect GetGroupByRectangle() const { return m_rcGroupByArea; }
    // The area of the row list that shows a cell (frozen columns stay put).
    CRect GetCellRect(CXTPReportRow* pRow, CXTPReportColumn* pColumn) const;
    int GetColumnLeft(CXTPReportColumn* pColumn) const;

    // Draws the whole control into a DC (the window's paint uses it).
    virtual void OnDraw(CDC* pDC);
    // Draws the rows from the top row into rcRows.
    virtual void DrawRows(CDC* pDC, CRect& rcRows);
    virtual void DrawDropMarker(CDC* pDC);
    // Row objects the control makes; a program's own row class plugs in here.
    virtual CXTPReportRow* CreateRow();
    virtual CXTPReportGroupRow* CreateGroupRow();

    // ---- Messages to the owner
    // WM_NOTIFY with an XTP_NM_REPORTRECORDITEM; returns the owner's result.
    LRESULT SendMessageToParent(CXTPReportRow* pRow, CXTPReportRecordItem* pItem, CXTPReportColumn* pColumn,
                                UINT nMessage, CPoint* pPoint, int nHyperlink = -1) const;
    // WM_NOTIFY with a given header (or a plain NMHDR when null).
    LRESULT SendNotifyMessage(UINT nMessage, NMHDR* pNMHDR = nullptr) const;
    // Whether the owner is asked for the look of each cell drawn
    // (XTP_NM_REPORT_GETITEMMETRICS); off by default.
    void SetItemMetricsNotify(BOOL bNotify) { m_bItemMetricsNotify = bNotify; }
    BOOL IsItemMetricsNotify() const { return m_bItemMetricsNotify; }

    // ---- Called by rows, items and the header
    void OnColumnsChanged(int nReason, CXTPReportColumn* pColumn);
    void OnRowExpanded(CXTPReportRow* pRow);
    // The user toggled the check box of an item.
    void OnItemChecked(CXTPReportRow* pRow, CXTPReportRecordItem* pItem, CXTPReportColumn* pColumn);
    // Layout must be recomputed before the next paint or hit test.
    void InvalidateLayout() { m_bLayoutDirty = TRUE; }
    int GetVisibleRowsHeight();

protected:
    // Overridables of the user's actions; the base sends the notifications.
    virtual void OnSelectionChanged();
    virtual BOOL OnFocusChanging(CXTPReportRow* pNewRow, CXTPReportColumn* pNewColumn);
    virtual void OnFocusChanged();

    // Message handlers
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnMouseLeave();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnCaptureChanged(CWnd* pWnd);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    UINT OnGetDlgCode();
    void OnDestroy();
    LRESULT OnSetFontMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFontMsg(WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnInplaceListClosed(WPARAM wParam, LPARAM lParam);

    // Geometry, valid after AdjustLayout
    CRect m_rcGroupByArea;
    CRect m_rcHeaderArea;
    CRect m_rcReportArea;
    CRect m_rcFooterArea;
    int m_nTopRow = 0;
    int m_nLeftOffset = 0;
    BOOL m_bVScrollBarVisible = FALSE;
    BOOL m_bHScrollBarVisible = FALSE;
    std::vector<CXTPReportRow*> m_arrScreenRows;

    DECLARE_MESSAGE_MAP()

private:
    friend class CXTPReportRow;
    friend class CXTPReportHeader;
    friend class CXTPReportSelectedRows;
    friend class CXTPReportRows;

    void EnsureLayout();
    void LayoutScreenRows();
    int CalcMaxTopRow();
    int CalcPageRows(int nTop);
    void BuildRows();
    bool SortPlainRowsAgain();
    // The selected rows themselves, and the selection made of such rows at
    // their indexes now (rows not shown are left out).
    std::vector<CXTPReportRow*> SelectedRowObjects() const;
    void SelectRowObjects(const std::vector<CXTPReportRow*>& rows);
    void BuildTreeRows(CXTPReportRow* pParent, CXTPReportRecords* pRecords, int nLevel);
    void SortRows(std::vector<CXTPReportRow*>& rows, int nLevel);
    void GroupRows(std::vector<CXTPReportRow*>& rows);
    void RefreshShownRows();
    void AppendShown(CXTPReportRow* pRow);
    void ClearRows();
    // User actions
    void UserSetFocusedRow(CXTPReportRow* pRow, CXTPReportColumn* pColumn, BOOL bShift, BOOL bControl,
                           BOOL bKeepSelection = FALSE);
    void MoveFocus(int nRowIndex, BOOL bShift, BOOL bControl);
    void ToggleExpand(CXTPReportRow* pRow);
    void NotifySelectionIfChanged();
    CXTPReportColumn* NextFocusableColumn(CXTPReportColumn* pFrom, int nDir) const;
    void ScrollLines(int nLines);
    void DeleteInplaceEditors();

    CXTPReportRecords* m_pRecords;
    CXTPReportRows* m_pPlainTree;  // top-level rows (owner)
    // The plain tree's rows in the order they were made (empty when grouped):
    // they are freed in that order.
    std::vector<CXTPReportRow*> m_rowsMadeOrder;
    // The working memory of the sorts of the top-level rows, kept between
    // sorts (made with the first).
    std::unique_ptr<XTPReportSortBuffers> m_pSortBuffers;
    CXTPReportRows* m_pRows;       // shown rows (no owner)
    CXTPReportColumns* m_pColumns;
    CXTPReportHeader* m_pReportHeader;
    CXTPReportPaintManager* m_pPaintManager;
    CXTPReportSelectedRows* m_pSelectedRows;
    CXTPReportRecord* m_pVirtualRecord = nullptr;
    CXTPReportColumn* m_pFocusedColumn = nullptr;
    int m_nFocusedRow = -1;
    int m_nAnchorRow = -1;  // start of a Shift selection
    BOOL m_bMultipleSelection = TRUE;
    BOOL m_bFocusSubItems = FALSE;
    BOOL m_bSelectionEnable = TRUE;
    BOOL m_bHeaderVisible = TRUE;
    BOOL m_bFooterVisible = FALSE;
    BOOL m_bGroupByEnabled = FALSE;
    BOOL m_bItemMetricsNotify = FALSE;
    BOOL m_bPreviewMode = FALSE;
    BOOL m_bAllowEdit = FALSE;
    BOOL m_bEditOnClick = TRUE;
    BOOL m_bEditing = FALSE;
    BOOL m_bEditPending = FALSE;  // a press on the focused cell: edit on release
    XTP_REPORTRECORDITEM_ARGS m_editArgs;
    CXTPReportInplaceEdit* m_pInplaceEdit = nullptr;
    CXTPReportInplaceList* m_pInplaceList = nullptr;
    BOOL m_bLayoutDirty = TRUE;
    BOOL m_bInLayout = FALSE;
    BOOL m_bTrackingMouse = FALSE;
    BOOL m_bHasFocus = FALSE;
    int m_nFreezeColumnsCount = 0;
    int m_nLockUpdate = 0;
    CSize m_szIcon{16, 16};
    std::map<int, HICON> m_icons;
    std::set<CString> m_collapsedGroups;
    CXTPReportRow* m_pHotRow = nullptr;
    CXTPReportRecordItem* m_pHotItem = nullptr;
};
