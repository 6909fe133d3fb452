#pragma once
// CAuthMatchReportCtrl: the report grid of the account-query report windows
// (stock fills, inventory, margin and finance, futures and options fills,
// open interest). The kit's report control in record mode with five
// additions:
//   - it draws the library's custom header (CCustomReportHeader) and makes the
//     library's rows (CDatReportRow);
//   - it fits its columns to their captions and cell texts and shares the
//     spare width among the auto-size columns (AdjustColWidth);
//   - keys and the wheel scroll through the window's own scroll bar, and
//     every vertical scroll posts WM_AUTHMATCH_SCROLLED to the parent;
//   - a header click runs the custom header's sort hooks and tells the
//     parent (WM_NOTIFY AUTHMATCH_NM_HEADERCLICK);
//   - Clear empties records, columns and the vertical scroll information.
// The paint manager and the header are installed by the window that owns
// the control (its arranger), never by the control itself.
#include "kit/xtpreportcontrol.h"

#include <utility>
#include <vector>

// Posted to the parent after every vertical scroll made through the
// control's scroll bar, the keyboard or the wheel (wParam 0, lParam 0).
constexpr UINT WM_AUTHMATCH_SCROLLED = 0x401;
// WM_NOTIFY code sent to the parent (plain NMHDR) when the left button is
// released over a header column.
constexpr UINT AUTHMATCH_NM_HEADERCLICK = NM_FIRST - 56;

// Result of the column fitting: one width per visible column in visible
// order, and how many of those columns are auto-size columns.
struct ColumnWidths {
    std::vector<int> Widths;
    int AutoSizeCount = 0;
};

class CAuthMatchReportCtrl : public CXTPReportControl {
    DECLARE_DYNCREATE(CAuthMatchReportCtrl)
public:
    CAuthMatchReportCtrl();
    ~CAuthMatchReportCtrl() override;

    // Background, custom header with its group-by area, rows, footer and the
    // drop marker of a dragged column.
    void OnDraw(CDC* pDC) override;
    // The library's row (CDatReportRow).
    CXTPReportRow* CreateRow() override;

    // Column fitting. Each visible column gets the width of its caption and
    // its widest cell text (auto-size columns plus 6 pixels). When the
    // columns together are narrower than the client area and bFill is set,
    // the spare width goes to the auto-size columns in equal shares. When
    // they are wider, the shrinkable columns give up the overflow, each down
    // to its minimum width: this form walks a list of (item index, minimum
    // width) in order until the overflow is gone...
    virtual void AdjustColWidth(bool bFill, const std::vector<std::pair<int, int>>& shrinkable);
    // ...and this one shrinks one column; item index -1 shrinks none.
    virtual void AdjustColWidth(bool bFill, std::pair<int, int> shrinkable);
    // Removes every record and column and zeroes the vertical scroll
    // information.
    virtual void Clear();

    // The fitted widths of the given columns (the visible columns in visible
    // order). Empty without a paint manager or columns.
    ColumnWidths CalcColumnWidths(const std::vector<CXTPReportColumn*>& visibleColumns);
    // The visible columns in visible order.
    std::vector<CXTPReportColumn*> GetVisibleColumnList() const;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnLButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // Invalidates the parent (with its background) and posts it
    // WM_AUTHMATCH_SCROLLED.
    void NotifyScrolled();
    // One pass of the fitting: computes the widths, applies the overflow or
    // the spare width and sets the widths of the auto-size columns. False
    // when there was nothing to fit.
    bool FitColumns(bool bFill, const std::vector<std::pair<int, int>>& shrinkable, bool bListForm);
};

// A walk over every record of a report control, once each, in display order:
// over the shown rows when the control has rows, else over its records.
class CReportRecordCursor {
public:
    CReportRecordCursor() = default;

    // Whether the cursor stands on a record.
    bool IsValid() const { return m_pRecord != nullptr; }
    // The current record (null at the end).
    CXTPReportRecord* Current() const { return m_pRecord; }
    // The current row (null when walking the records or at the end).
    CXTPReportRow* CurrentRow() const { return m_pRow; }
    // Moves on to the next record.
    void Next();

    bool operator==(const CReportRecordCursor& other) const {
        return m_pRow == other.m_pRow && m_pRecord == other.m_pRecord;
    }
    bool operator!=(const CReportRecordCursor& other) const { return !(*this == other); }

private:
    friend CReportRecordCursor BeginRecords(CXTPReportControl* pControl);
    friend CReportRecordCursor EndRecords(CXTPReportControl* pControl);
    void SeekRow(int nFrom);

    CXTPReportRows* m_pRows = nullptr;
    CXTPReportRecords* m_pRecords = nullptr;
    CXTPReportRow* m_pRow = nullptr;
    CXTPReportRecord* m_pRecord = nullptr;
    int m_nPos = 0;  // position in the rows or the records
};

// A cursor on the first record of the control (at the end when it has none).
CReportRecordCursor BeginRecords(CXTPReportControl* pControl);
// The end of the walk.
CReportRecordCursor EndRecords(CXTPReportControl* pControl);
