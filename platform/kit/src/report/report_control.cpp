// The report control: rows from records (or virtual rows), layout, scrolling,
// painting, selection and focus, and the mouse and keys.
#include "kit/xtpreportcontrol.h"
#include "report/report_internal.h"
#include "win32/ctrl.h"
#include "win32/commctrl.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_set>

// Populate turns records into a tree of rows, sorts and groups them, and flattens the expanded
// part into the list of shown rows. AdjustLayout then gives the columns and the rows on screen
// their rectangles, which painting and hit testing read. The selection, focus, anchor and top row
// are indexes into the shown rows, so code that reorders those rows has to map or clear them. In
// virtual mode one record and a count stand in for the records. The owner hears of user actions
// through WM_NOTIFY and may destroy the window or rebuild the rows in its handler, which is why
// the window handle is tested again after such calls.
IMPLEMENT_DYNCREATE(CXTPReportControl, CWnd)

BEGIN_MESSAGE_MAP(CXTPReportControl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_MOUSELEAVE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
    ON_WM_GETDLGCODE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SETFONT, OnSetFontMsg)
    ON_MESSAGE(WM_GETFONT, OnGetFontMsg)
    ON_MESSAGE(XTP_WM_INPLACELIST_CLOSED, OnInplaceListClosed)
END_MESSAGE_MAP()

namespace {

// Pixels moved by a left or right arrow key, or by one scroll bar arrow step.
constexpr int kHScrollLine = 20;
constexpr int kWheelLines = 3;

// The high bit of GetKeyState says the key is down; the low bit is the toggle state and is masked
// out.
bool KeyDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

} // namespace

// There is no window yet, so until Create a call to AdjustLayout only leaves the layout marked as
// out of date.
CXTPReportControl::CXTPReportControl()
    : m_pRecords(new CXTPReportRecords(TRUE)),
      m_pPlainTree(new CXTPReportRows(TRUE)),
      m_pRows(new CXTPReportRows(FALSE)),
      m_pColumns(new CXTPReportColumns(this)),
      m_pReportHeader(nullptr),
      m_pPaintManager(new CXTPReportPaintManager),
      m_pSelectedRows(new CXTPReportSelectedRows(this)) {
    // Made in the body because it takes the column list, which has to exist by then whatever order
    // the members are declared in.
    m_pReportHeader = new CXTPReportHeader(this, m_pColumns);
    m_pRows->m_pVirtualControl = this;
}

CXTPReportControl::~CXTPReportControl() {
    // Cleared first, so that ClearRows below does not try to end an edit while the control is
    // being torn down.
    m_bEditing = FALSE;
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
    DeleteInplaceEditors();  // their windows went with the control's
    ClearRows();
    // The record list lets go of the virtual record before that record is deleted, since the list
    // itself is freed further down.
    m_pRecords->m_pVirtualRecord = nullptr;
    m_pRecords->m_nVirtualCount = 0;
    delete m_pVirtualRecord;
    m_pVirtualRecord = nullptr;
    delete m_pColumns;  // before the header, which it tells
    m_pColumns = nullptr;
    delete m_pReportHeader;
    delete m_pRecords;
    delete m_pPlainTree;
    delete m_pRows;
    delete m_pSelectedRows;
    delete m_pPaintManager;
}

BOOL CXTPReportControl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // CS_DBLCLKS is what makes Windows send double clicks to this class. The class has no
    // background brush; the control paints its whole client area itself.
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    if (!CWnd::Create(cls, nullptr, dwStyle, rect, pParentWnd, nID, pContext)) return FALSE;
    AdjustLayout();
    EnableToolTips(TRUE);
    return TRUE;
}

// Tells the tooltip support which cell or column heading lies under the point. The id changes from
// cell to cell, so the tip is renewed when the mouse moves to a neighbour. Row 3, column 2 gives
// (3 << 10) + 2 + 1 = 3075, which leaves room for 1024 columns per row; headings count from a high
// base of their own.
INT_PTR CXTPReportControl::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    CXTPReportHitTestInfo info;
    if (!HitTest(point, &info)) return -1;
    CString tip;
    CRect rc;
    INT_PTR id = -1;
    if (info.htCode == xtpReportHitTestBodyRows && info.pRow && info.pItem) {
        tip = info.pItem->GetTooltip();
        rc = info.pRow->GetItemRect(info.pItem);
        // One tool per cell: row and column.
        id = (static_cast<INT_PTR>(info.pRow->GetIndex()) << 10) + (info.pColumn ? info.pColumn->GetIndex() : 0) + 1;
    } else if (info.htCode == xtpReportHitTestHeader && info.pColumn) {
        tip = info.pColumn->GetTooltip();
        rc = info.pColumn->GetRect();
        id = 0x7FFF0000 + info.pColumn->GetIndex();
    }
    // An empty tip makes the place no tool at all, so no blank tooltip comes up.
    if (tip.IsEmpty()) return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = static_cast<UINT_PTR>(id);
        pTI->rect = rc;
        // The id is a number made up above, not a window handle, and the flag has to say so.
        pTI->uFlags &= ~static_cast<UINT>(TTF_IDISHWND);
        // Allocated with malloc because MFC releases this text with free. The extra byte is for
        // the closing zero.
        pTI->lpszText = static_cast<LPSTR>(std::malloc(static_cast<size_t>(tip.GetLength()) + 1));
        if (pTI->lpszText) std::memcpy(pTI->lpszText, static_cast<LPCSTR>(tip), static_cast<size_t>(tip.GetLength()) + 1);
    }
    return id;
}

// ---------------------------------------------------------------------------
// Content

CXTPReportColumn* CXTPReportControl::AddColumn(CXTPReportColumn* pColumn) {
    if (!pColumn) return nullptr;
    m_pColumns->Add(pColumn);
    RedrawControl();
    return pColumn;
}

// The control owns the record from this call on, even when it is refused, so the caller must not
// use it after a null return. A record that is added gets its row at the next Populate.
CXTPReportRecord* CXTPReportControl::AddRecord(CXTPReportRecord* pRecord) {
    if (!pRecord) return nullptr;
    if (IsVirtualMode()) {
        delete pRecord;  // a virtual grid has no records of its own
        return nullptr;
    }
    return m_pRecords->Add(pRecord);
}

// The result says whether the record was a top-level one: removing a child record succeeds as well
// but returns FALSE.
BOOL CXTPReportControl::RemoveRecordEx(CXTPReportRecord* pRecord, BOOL bAdjustLayout) {
    if (!pRecord || IsVirtualMode()) return FALSE;
    CXTPReportRecords* list = pRecord->GetRecords();
    if (!list) return FALSE;
    // The rows go first (they point at the record), then the record.
    std::vector<CXTPReportRecord*> keepSelected;
    for (int i = 0; i < m_pSelectedRows->GetCount(); ++i) {
        CXTPReportRow* r = m_pSelectedRows->GetAt(i);
        if (r && r->GetRecord() && r->GetRecord() != pRecord) keepSelected.push_back(r->GetRecord());
    }
    CXTPReportRow* focused = GetFocusedRow();
    CXTPReportRecord* focusedRecord = focused ? focused->GetRecord() : nullptr;
    // The record is about to go, so the focus must not be looked up by it afterwards; the control
    // then ends up without a focused row.
    if (focusedRecord == pRecord) focusedRecord = nullptr;
    BOOL topLevel = list == m_pRecords;
    ClearRows();
    list->RemoveRecord(pRecord);
    Populate();
    // Populate found nothing selected (the rows were gone): restore by record.
    std::unordered_set<CXTPReportRecord*> sel(keepSelected.begin(), keepSelected.end());
    m_pSelectedRows->m_ranges.clear();
    for (int i = 0; i < m_pRows->GetCount(); ++i) {
        CXTPReportRow* r = m_pRows->GetAt(i);
        if (r->GetRecord() && sel.count(r->GetRecord())) m_pSelectedRows->AddIndexRange(i, i);
        if (focusedRecord && r->GetRecord() == focusedRecord) m_nFocusedRow = i;
    }
    // The selection was put back by the program, not changed by the user, so the next check must
    // not report it to the owner.
    m_pSelectedRows->m_bChanged = false;
    if (bAdjustLayout) AdjustLayout();
    RedrawControl();
    return topLevel;
}

// Empties the control and leaves virtual mode. The columns and the remembered collapsed groups
// stay. Rows go before records because they point at them.
void CXTPReportControl::ResetContent(BOOL bUpdateControl) {
    ClearRows();
    m_pSortBuffers.reset();
    if (IsVirtualMode()) {
        m_pRecords->m_pVirtualRecord = nullptr;
        m_pRecords->m_nVirtualCount = 0;
        m_pRows->m_pVirtualRecord = nullptr;
        m_pRows->m_nVirtualCount = 0;
        delete m_pVirtualRecord;
        m_pVirtualRecord = nullptr;
    }
    m_pRecords->RemoveAll();
    m_pSelectedRows->m_ranges.clear();
    m_nFocusedRow = -1;
    m_nAnchorRow = -1;
    m_nTopRow = 0;
    // Marked even when no update is asked for, so the next call that needs the layout works it out
    // anew.
    InvalidateLayout();
    if (bUpdateControl) {
        AdjustLayout();
        RedrawControl();
    }
}

// Takes ownership of the record. Passing the same record again with another count only changes the
// number of rows, and null ends virtual mode. The call marks the layout but does not repaint.
void CXTPReportControl::SetVirtualMode(CXTPReportRecord* pVirtualRecord, int nCount) {
    ClearRows();
    m_pSortBuffers.reset();  // a virtual grid's sort is the program's (SortVirtualRows)
    if (m_pVirtualRecord && m_pVirtualRecord != pVirtualRecord) delete m_pVirtualRecord;
    // On entering virtual mode the control's own records are dropped; while it stays in that mode
    // AddRecord refuses new ones.
    if (pVirtualRecord && !m_pVirtualRecord) m_pRecords->RemoveAll();
    m_pVirtualRecord = pVirtualRecord;
    int n = pVirtualRecord ? std::max(0, nCount) : 0;
    m_pRecords->m_pVirtualRecord = pVirtualRecord;
    m_pRecords->m_nVirtualCount = n;
    m_pRows->m_pVirtualRecord = pVirtualRecord;
    m_pRows->m_nVirtualCount = n;
    m_pRows->m_pVirtualControl = this;
    // The selection and focus keep their indexes where rows remain.
    if (n == 0) {
        m_pSelectedRows->m_ranges.clear();
    } else {
        // When the count falls from 100 to 40, the selection loses rows 40 and up, a focus or top
        // row at 70 moves to 39, and an anchor at 70 is forgotten.
        m_pSelectedRows->RemoveIndexRange(n, INT_MAX);
    }
    m_pSelectedRows->m_bChanged = false;
    if (m_nFocusedRow >= n) m_nFocusedRow = n > 0 ? n - 1 : -1;
    if (m_nAnchorRow >= n) m_nAnchorRow = -1;
    if (m_nTopRow >= n) m_nTopRow = std::max(0, n - 1);
    InvalidateLayout();
}

// Works out an order from one number per row and moves nothing itself; the caller applies the
// result to its data. The first sort column gives the direction, increasing when there is none. On
// FALSE the caller's order is left as it was.
BOOL CXTPReportControl::SortVirtualRows(const double* pKeys, int nCount, std::vector<int>& order) {
    if (nCount < 0 || (nCount > 0 && !pKeys)) return FALSE;
    CXTPReportColumnOrder* sortOrder = m_pColumns->GetSortOrder();
    const bool up = sortOrder->GetCount() == 0 || sortOrder->GetAt(0)->IsSortedIncreasing();
    if (!m_pSortBuffers) m_pSortBuffers = std::make_unique<XTPReportSortBuffers>();
    std::vector<uint32_t>& places = m_pSortBuffers->Order();
    if (!OrderByNumberKeys(pKeys, static_cast<size_t>(nCount), up, places, m_pSortBuffers.get())) return FALSE;
    order.assign(places.begin(), places.end());
    return TRUE;
}

// Frees all rows. The records, the focus index and the selection ranges are not touched, so
// callers deal with those themselves.
void CXTPReportControl::ClearRows() {
    if (m_bEditing) EndEditItem(FALSE);  // the edited row goes
    // The screen rows and the hot row and item are borrowed pointers and have to go before the
    // rows they point to.
    m_arrScreenRows.clear();
    m_pHotRow = nullptr;
    m_pHotItem = nullptr;
    m_pRows->Clear();
    // Freed in the order they were made, the rows of a large sorted report
    // go at a fraction of the cost of freeing them scattered.
    if (!m_rowsMadeOrder.empty() && m_rowsMadeOrder.size() == m_pPlainTree->m_arr.size())
        m_pPlainTree->m_arr.swap(m_rowsMadeOrder);
    // The list is emptied in any case: after the swap it holds the same rows in sorted order, and
    // they are freed on the next line.
    m_rowsMadeOrder.clear();
    m_pPlainTree->Clear();
}

CXTPReportRow* CXTPReportControl::CreateRow() { return new CXTPReportRow; }

CXTPReportGroupRow* CXTPReportControl::CreateGroupRow() { return new CXTPReportGroupRow; }

// Brings the rows in line with the records in one of three ways: virtual rows only have their
// indexes trimmed, plain rows that still fit are sorted in place, and otherwise the rows are made
// again with the selection and focus carried over by record.
void CXTPReportControl::Populate() {
    if (IsVirtualMode()) {
        int n = m_pRows->GetCount();
        // With no rows left this gives -1, which means no focus.
        if (m_nFocusedRow >= n) m_nFocusedRow = n - 1;
        m_pSelectedRows->RemoveIndexRange(n, INT_MAX);
        m_pSelectedRows->m_bChanged = false;
        InvalidateLayout();
        AdjustLayout();
        if (m_hWnd && !m_nLockUpdate) Invalidate(FALSE);
        return;
    }
    // A report that had many more records does not keep their sort's memory.
    if (m_pSortBuffers) m_pSortBuffers->Fit(static_cast<size_t>(m_pRecords->GetCount()));
    // The cheap way is tried first. It keeps the row objects, so selection and focus are already
    // in place when it succeeds.
    if (SortPlainRowsAgain()) {
        InvalidateLayout();
        AdjustLayout();
        if (m_hWnd && !m_nLockUpdate) Invalidate(FALSE);
        return;
    }
    // Remember the selection and focus by record.
    std::unordered_set<const CXTPReportRecord*> selected;
    for (auto& r : m_pSelectedRows->m_ranges)
        for (int i = r.first; i <= r.second && i < m_pRows->GetCount(); ++i)
            if (CXTPReportRecord* rec = m_pRows->GetAt(i)->GetRecord()) selected.insert(rec);
    CXTPReportRow* focused = GetFocusedRow();
    const CXTPReportRecord* focusedRecord = focused ? focused->GetRecord() : nullptr;
    // A group row has no record, so it is remembered by its caption. The text is copied because
    // the row is freed before it is looked for.
    CString focusedGroup;
    if (focused && focused->IsGroupRow()) focusedGroup = static_cast<CXTPReportGroupRow*>(focused)->GetCaption();

    ClearRows();
    BuildRows();

    m_pSelectedRows->m_ranges.clear();
    m_nFocusedRow = -1;
    // With nothing to restore, the pass over all the rows is skipped.
    const bool anyKept = !selected.empty() || focusedRecord || !focusedGroup.IsEmpty();
    for (int i = 0; anyKept && i < m_pRows->GetCount(); ++i) {
        CXTPReportRow* r = m_pRows->m_arr[static_cast<size_t>(i)];
        const CXTPReportRecord* rec = r->GetRecord();
        // Rows are visited in rising order, so a selected row either extends the last range or
        // opens a new one: rows 2, 3 and 7 give {2, 3} and {7, 7}.
        if (rec && selected.count(rec)) {
            auto& ranges = m_pSelectedRows->m_ranges;
            if (!ranges.empty() && ranges.back().second == i - 1)
                ranges.back().second = i;
            else
                ranges.push_back({i, i});
        }
        // The first match takes the focus, which matters when the same group caption occurs under
        // several parents.
        if (m_nFocusedRow < 0 && ((rec && rec == focusedRecord) ||
                                  (!rec && !focusedGroup.IsEmpty() && r->IsGroupRow() &&
                                   static_cast<CXTPReportGroupRow*>(r)->GetCaption() == focusedGroup)))
            m_nFocusedRow = i;
    }
    m_pSelectedRows->m_bChanged = false;
    // The anchor is not followed by record. It keeps its index and is dropped when that lies past
    // the end.
    if (m_nAnchorRow >= m_pRows->GetCount()) m_nAnchorRow = -1;
    InvalidateLayout();
    AdjustLayout();
    if (m_hWnd && !m_nLockUpdate) Invalidate(FALSE);
}

// Makes the rows from the top-level records down. Sorting comes before grouping, because the
// stable grouping sort then keeps the sorted order inside each group.
void CXTPReportControl::BuildRows() {
    std::vector<CXTPReportRow*> top;
    top.reserve(static_cast<size_t>(m_pRecords->GetCount()));
    for (int i = 0; i < m_pRecords->GetCount(); ++i) {
        CXTPReportRecord* rec = m_pRecords->GetAt(i);
        // A record that is hidden or filtered out takes its child records with it, since they are
        // reached only through its row.
        if (!rec->IsVisible() || rec->IsFiltered()) continue;
        CXTPReportRow* row = CreateRow();
        row->InitRow(this, rec);
        if (rec->HasChildren()) BuildTreeRows(row, rec->GetChilds(), 1);
        top.push_back(row);
    }
    const bool grouped = m_pColumns->GetGroupsOrder()->GetCount() > 0;
    m_rowsMadeOrder.clear();
    // Copied before the sort, while the rows are still in the records' order. Grouped reports keep
    // no such list: their top level will hold group rows instead of these.
    if (!grouped && m_pColumns->GetSortOrder()->GetCount() > 0) m_rowsMadeOrder = top;
    SortRows(top, 0);
    if (grouped) GroupRows(top);
    m_pPlainTree->m_arr = std::move(top);
    RefreshShownRows();
}

// Turns the index ranges into row pointers, which stay good while rows are reordered but not once
// they are freed. Indexes past the last row are left out.
std::vector<CXTPReportRow*> CXTPReportControl::SelectedRowObjects() const {
    std::vector<CXTPReportRow*> rows;
    for (auto& r : m_pSelectedRows->m_ranges)
        for (int i = r.first; i <= r.second && i < static_cast<int>(m_pRows->m_arr.size()); ++i)
            rows.push_back(m_pRows->m_arr[static_cast<size_t>(i)]);
    return rows;
}

// The counterpart of SelectedRowObjects, for use after the rows have new indexes. Rows that are
// hidden by then have index -1 and drop out of the selection.
void CXTPReportControl::SelectRowObjects(const std::vector<CXTPReportRow*>& rows) {
    std::vector<int> places;
    places.reserve(rows.size());
    for (const CXTPReportRow* r : rows)
        if (r->m_nIndex >= 0) places.push_back(r->m_nIndex);
    std::sort(places.begin(), places.end());
    auto& ranges = m_pSelectedRows->m_ranges;
    ranges.clear();
    for (int i : places) {
        // Sorted places merge into ranges: 4, 2, 9, 3 become 2, 3, 4, 9 and then {2, 4} and {9,
        // 9}.
        if (!ranges.empty() && ranges.back().second >= i - 1)
            ranges.back().second = std::max(ranges.back().second, i);
        else
            ranges.push_back({i, i});
    }
    m_pSelectedRows->m_bChanged = false;
}

// A report of plain rows (no groups, no child rows) whose records are still
// the ones its rows were made for, in the same order, sorts the rows it has
// instead of making them again: the rows are made up as new, put in the
// order a rebuild would give and numbered, and the selection and the focus
// stay on their rows. False, nothing changed, when the rows must be made.
bool CXTPReportControl::SortPlainRowsAgain() {
    if (IsVirtualMode() || m_pColumns->GetGroupsOrder()->GetCount() > 0) return false;
    std::vector<CXTPReportRow*>& plain = m_pPlainTree->m_arr;
    std::vector<CXTPReportRow*>& shown = m_pRows->m_arr;
    // The counts differ, for example, when expanded child rows are shown too, and then a flat
    // reordering would not do.
    if (shown.size() != plain.size()) return false;
    // The rows in the order they were made, the records' order: the plain
    // rows themselves when they were not sorted.
    if (m_rowsMadeOrder.empty() || m_rowsMadeOrder.size() != plain.size()) m_rowsMadeOrder = plain;
    const std::vector<CXTPReportRow*>& made = m_rowsMadeOrder;
    if (m_bEditing) EndEditItem(FALSE);  // as when the rows go

    // One pass over the records and the rows, each fetched a few ahead: the
    // rows must be the records' own, and are made up as new on the way (a
    // mismatch further on sends them all to be made again anyway). The
    // sorted columns' keys are read on the way, while the record is at hand.
    CXTPReportColumnOrder* sortOrder = m_pColumns->GetSortOrder();
    std::vector<CXTPReportColumn*> columns;
    for (int i = 0; i < sortOrder->GetCount(); ++i) columns.push_back(sortOrder->GetAt(i));
    const size_t n = made.size();
    if (!m_pSortBuffers) m_pSortBuffers = std::make_unique<XTPReportSortBuffers>();
    XTPReportSortKeys keys(columns, n, m_pSortBuffers.get());
    // Keys pay off only when there is a column to sort by and more than one row to put in order.
    bool byKeys = !columns.empty() && n > 1;
    std::vector<const CXTPReportRecordItem*> items(columns.size());
    const std::vector<CXTPReportRecord*>& all = m_pRecords->m_arr;
    size_t k = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (i + kPrefetchAhead < all.size()) __builtin_prefetch(all[i + kPrefetchAhead]);
        CXTPReportRecord* rec = all[i];
        if (!rec->IsVisible() || rec->IsFiltered()) continue;
        // More visible records than rows, or a record that has gained children, means the old rows
        // no longer fit and must be made again.
        if (k == n || rec->HasChildren()) return false;
        if (k + kPrefetchAhead < n) __builtin_prefetch(made[k + kPrefetchAhead], 1);
        CXTPReportRow* row = made[k++];
        if (row->m_pRecord != rec || row->m_pControl != this || row->m_pParentRow || row->HasChildren() ||
            row->IsGroupRow())
            return false;
        row->InitRow(this, rec);
        row->m_rcRow = CRect();
        if (byKeys) {
            for (size_t c = 0; c < columns.size(); ++c) items[c] = rec->GetItem(columns[c]);
            // Once a record's items can't be turned into keys this stays false for the rest of the
            // pass. The pass still goes on, because the remaining rows must be checked all the
            // same.
            byKeys = keys.Add(items.data());
        }
    }
    // Fewer visible records than rows: some rows belong to records that are gone or hidden.
    if (k != n) return false;

    // Taken now, because the ranges and the focus index refer to the old order and the shown rows
    // are overwritten next.
    const std::vector<CXTPReportRow*> selected = SelectedRowObjects();
    CXTPReportRow* focused = GetFocusedRow();
    m_arrScreenRows.clear();
    m_pHotRow = nullptr;
    m_pHotItem = nullptr;

    // The shown rows (as many as before) take the new order, the plain
    // rows a copy of it.
    std::vector<uint32_t>& order = m_pSortBuffers->Order();
    if (byKeys && keys.Order(order)) {
        // The order holds positions in the made list: with rows A, B, C and the order 2, 0, 1 the
        // shown rows become C, A, B.
        for (size_t i = 0; i < n; ++i) shown[i] = made[order[i]];
    } else {
        // The sort is stable, so it has to start from the records' order; starting from the last
        // sorted order would leave equal rows in the places the old sort gave them.
        shown = made;
        SortRows(shown, 0);
    }
    // Numbered in their new order, which is scattered in memory: each row
    // is fetched a few rows ahead of its writing.
    for (size_t i = 0; i < n; ++i) {
        if (i + 2 * kPrefetchAhead < n) __builtin_prefetch(&shown[i + 2 * kPrefetchAhead]->m_nIndex, 1);
        shown[i]->m_nIndex = static_cast<int>(i);
    }
    plain = shown;
    // Without sort columns the plain rows are themselves in the order they were made, and a second
    // list is not needed.
    if (columns.empty()) m_rowsMadeOrder.clear();

    SelectRowObjects(selected);
    // The row object has survived, so its new number is all the focus needs.
    m_nFocusedRow = focused ? focused->m_nIndex : -1;
    if (m_nAnchorRow >= m_pRows->GetCount()) m_nAnchorRow = -1;
    return true;
}

// Makes the rows of one list of child records, deepest levels first, and sorts them among their
// siblings only. The rows are handed to the parent after sorting, so its child list is in its
// final order from the start.
void CXTPReportControl::BuildTreeRows(CXTPReportRow* pParent, CXTPReportRecords* pRecords, int nLevel) {
    std::vector<CXTPReportRow*> rows;
    for (int i = 0; i < pRecords->GetCount(); ++i) {
        CXTPReportRecord* rec = pRecords->GetAt(i);
        if (!rec->IsVisible() || rec->IsFiltered()) continue;
        CXTPReportRow* row = CreateRow();
        row->InitRow(this, rec);
        row->m_pParentRow = pParent;
        row->m_nRowLevel = nLevel;
        if (rec->HasChildren()) BuildTreeRows(row, rec->GetChilds(), nLevel + 1);
        rows.push_back(row);
    }
    SortRows(rows, nLevel);
    CXTPReportRows* childs = pParent->GetChilds();
    for (auto* r : rows) childs->Add(r);
}

// Puts the rows in the order of the sort columns, the first column weighing most. It tries
// ready-made keys first and falls back to comparing items pair by pair.
void CXTPReportControl::SortRows(std::vector<CXTPReportRow*>& rows, int nLevel) {
    CXTPReportColumnOrder* order = m_pColumns->GetSortOrder();
    // Without sort columns the rows stay in the records' order.
    if (order->GetCount() == 0 || rows.size() < 2) return;
    std::vector<CXTPReportColumn*> cols;
    for (int i = 0; i < order->GetCount(); ++i) cols.push_back(order->GetAt(i));
    if (nLevel == 0 && !m_pSortBuffers) m_pSortBuffers = std::make_unique<XTPReportSortBuffers>();
    // Only the top level uses the buffers the control keeps between sorts; lists of child rows are
    // sorted without them.
    if (SortRowsByItemKeys(rows, cols, nLevel == 0 ? m_pSortBuffers.get() : nullptr)) return;
    std::stable_sort(rows.begin(), rows.end(), [&cols](CXTPReportRow* a, CXTPReportRow* b) {
        for (CXTPReportColumn* c : cols) {
            CXTPReportRecordItem* ia = a->GetRecord() ? a->GetRecord()->GetItem(c) : nullptr;
            CXTPReportRecordItem* ib = b->GetRecord() ? b->GetRecord()->GetItem(c) : nullptr;
            // A row with no item in the column goes before one that has an item, and two rows
            // without one tie.
            int r = ia ? ia->Compare(c, ib) : (ib ? -1 : 0);
            // The first column that tells the rows apart decides. Decreasing order turns the test
            // round and not the list, so equal rows keep their earlier order in both directions.
            if (r != 0) return c->IsSortedIncreasing() ? r < 0 : r > 0;
        }
        return false;
    });
}

// Replaces the flat rows by a tree of group rows. Grouping by a column City, the rows Oslo, Rome,
// Oslo become "City: Oslo" with two rows under it and "City: Rome" with one.
void CXTPReportControl::GroupRows(std::vector<CXTPReportRow*>& rows) {
    CXTPReportColumnOrder* order = m_pColumns->GetGroupsOrder();
    std::vector<CXTPReportColumn*> groupCols;
    for (int i = 0; i < order->GetCount(); ++i) groupCols.push_back(order->GetAt(i));
    auto item = [](CXTPReportRow* r, CXTPReportColumn* c) -> CXTPReportRecordItem* {
        return r->GetRecord() ? r->GetRecord()->GetItem(c) : nullptr;
    };
    auto groupCmp = [&item](CXTPReportRow* a, CXTPReportRow* b, CXTPReportColumn* c) {
        CXTPReportRecordItem* ia = item(a, c);
        CXTPReportRecordItem* ib = item(b, c);
        // Compares by group caption and not by item value, so rows whose values differ but share a
        // caption fall into one group.
        return ia ? ia->CompareGroupCaption(c, ib) : (ib ? -1 : 0);
    };
    // Rows of a group next to each other, groups in the columns' directions; the
    // sort within a group stays (stable).
    std::stable_sort(rows.begin(), rows.end(), [&](CXTPReportRow* a, CXTPReportRow* b) {
        for (CXTPReportColumn* c : groupCols) {
            int r = groupCmp(a, b, c);
            if (r != 0) return c->IsSortedIncreasing() ? r < 0 : r > 0;
        }
        return false;
    });
    // Runs of equal group captions become group rows, level by level.
    std::function<std::vector<CXTPReportRow*>(std::vector<CXTPReportRow*>&, size_t, CXTPReportGroupRow*, const CString&)> build;
    // Each call handles one group column. It splits its rows into runs, makes a group row for each
    // run and calls itself on the run with the next column.
    build = [&](std::vector<CXTPReportRow*>& in, size_t depth, CXTPReportGroupRow* parent,
                const CString& parentKey) -> std::vector<CXTPReportRow*> {
        // Past the last group column the rows themselves are the leaves. With two group columns
        // they get level 2, under groups at levels 0 and 1.
        if (depth == groupCols.size()) {
            for (auto* r : in) {
                r->m_pParentRow = parent;
                r->m_nRowLevel = static_cast<int>(depth);
            }
            return in;
        }
        CXTPReportColumn* c = groupCols[depth];
        std::vector<CXTPReportRow*> out;
        size_t i = 0;
        while (i < in.size()) {
            // One run reaches from i up to but not including j. This finds whole groups because
            // the sort above has put equal captions side by side.
            size_t j = i + 1;
            while (j < in.size() && groupCmp(in[i], in[j], c) == 0) ++j;
            CXTPReportRecordItem* it = item(in[i], c);
            CString value = it ? it->GetGroupCaption(c) : CString();
            CXTPReportGroupRow* g = CreateGroupRow();
            g->InitRow(this, nullptr);
            CString caption = c->GetCaption();
            caption += ": ";
            caption += value;
            g->SetCaption(caption);
            g->m_pParentRow = parent;
            g->m_nRowLevel = static_cast<int>(depth);
            // The key is the path of captions from the outermost group down, so groups with the
            // same caption under different parents remember their state separately.
            CString key = parentKey;
            key += "\x1f";
            key += caption;
            // The old group rows are gone by now; the set of keys is what carries the collapsed
            // state over a rebuild. A group that is not in it starts expanded.
            g->m_bExpanded = m_collapsedGroups.count(key) == 0;
            // Kept in the row so that expanding or collapsing it later can find its entry in the
            // set.
            g->m_strGroupKey = key;
            std::vector<CXTPReportRow*> run(in.begin() + static_cast<long>(i), in.begin() + static_cast<long>(j));
            std::vector<CXTPReportRow*> kids = build(run, depth + 1, g, key);
            CXTPReportRows* childs = g->GetChilds();
            for (auto* k : kids) childs->Add(k);
            out.push_back(g);
            i = j;
        }
        return out;
    };
    // From here on the caller's list holds the outermost group rows, and the record rows hang
    // below them.
    rows = build(rows, 0, nullptr, CString());
}

// Flattens the tree again after a change of its rows or their expanded state. Row objects are
// reused, not remade.
void CXTPReportControl::RefreshShownRows() {
    if (IsVirtualMode()) return;
    // Rows shown until now lose their index first, so one that is not shown again can't keep a
    // stale number.
    for (auto* r : m_pRows->m_arr) r->m_nIndex = -1;
    m_pRows->m_arr.clear();
    m_pRows->m_arr.reserve(m_pPlainTree->m_arr.size());
    for (auto* r : m_pPlainTree->m_arr) AppendShown(r);
}

// Adds a row and then, if it is expanded, its children, so a parent stands right before its
// subtree. With A over B and C, followed by D, the indexes are 0 to 3; with A collapsed, A is 0, D
// is 1, and B and C get -1.
void CXTPReportControl::AppendShown(CXTPReportRow* pRow) {
    pRow->m_nIndex = static_cast<int>(m_pRows->m_arr.size());
    m_pRows->m_arr.push_back(pRow);
    if (pRow->m_bExpanded && pRow->m_pChilds)
        for (auto* c : pRow->m_pChilds->m_arr) AppendShown(c);
    else if (pRow->m_pChilds)
        for (auto* c : pRow->m_pChilds->m_arr) {
            // Hidden children keep no index.
            std::function<void(CXTPReportRow*)> hide = [&hide](CXTPReportRow* x) {
                x->m_nIndex = -1;
                if (x->m_pChilds)
                    for (auto* y : x->m_pChilds->m_arr) hide(y);
            };
            hide(c);
        }
}

// Without bRecursive only the top-level rows are opened, and deeper ones keep their state.
void CXTPReportControl::ExpandAll(BOOL bRecursive) {
    if (IsVirtualMode()) return;
    std::function<void(CXTPReportRow*, bool)> walk = [&](CXTPReportRow* r, bool deep) {
        r->m_bExpanded = TRUE;
        if (r->GetRecord() && !r->IsGroupRow()) r->GetRecord()->SetExpanded(TRUE);
        // The group's key leaves the collapsed set too, or the next rebuild would close the group
        // again.
        if (r->IsGroupRow()) m_collapsedGroups.erase(static_cast<CXTPReportGroupRow*>(r)->m_strGroupKey);
        if (deep && r->m_pChilds)
            for (auto* c : r->m_pChilds->m_arr) walk(c, deep);
    };
    for (auto* r : m_pPlainTree->m_arr) walk(r, bRecursive != FALSE);
    // The flags were set directly, so the shown rows are rebuilt once here for all of them. Null
    // means that no single row was changed.
    OnRowExpanded(nullptr);
}

void CXTPReportControl::CollapseAll() {
    if (IsVirtualMode()) return;
    std::function<void(CXTPReportRow*)> walk = [&](CXTPReportRow* r) {
        // A row without children is left as it is; there is nothing to fold away.
        if (!r->m_pChilds || r->m_pChilds->GetCount() == 0) return;
        r->m_bExpanded = FALSE;
        if (r->GetRecord() && !r->IsGroupRow()) r->GetRecord()->SetExpanded(FALSE);
        if (r->IsGroupRow()) m_collapsedGroups.insert(static_cast<CXTPReportGroupRow*>(r)->m_strGroupKey);
        // Deeper levels are closed as well, so opening one parent later shows its children still
        // folded.
        for (auto* c : r->m_pChilds->m_arr) walk(c);
    };
    for (auto* r : m_pPlainTree->m_arr) walk(r);
    OnRowExpanded(nullptr);
}

// To be called once the expanded state has been changed. It records a group's state under its key,
// rebuilds the shown rows and moves selection, focus and anchor to the new indexes.
void CXTPReportControl::OnRowExpanded(CXTPReportRow* pRow) {
    if (IsVirtualMode()) return;
    if (pRow && pRow->IsGroupRow()) {
        const CString& key = static_cast<CXTPReportGroupRow*>(pRow)->m_strGroupKey;
        if (pRow->IsExpanded())
            m_collapsedGroups.erase(key);
        else
            m_collapsedGroups.insert(key);
    }
    // Indexes change: keep the selection and the focus by row.
    const std::vector<CXTPReportRow*> sel = SelectedRowObjects();
    CXTPReportRow* focused = GetFocusedRow();
    CXTPReportRow* anchor = m_nAnchorRow >= 0 && m_nAnchorRow < m_pRows->GetCount() ? m_pRows->m_arr[static_cast<size_t>(m_nAnchorRow)] : nullptr;
    RefreshShownRows();
    SelectRowObjects(sel);
    if (focused) {
        // A focused row that went into a collapsed parent hands the focus to it.
        CXTPReportRow* f = focused;
        while (f && f->m_nIndex < 0) f = f->m_pParentRow;
        m_nFocusedRow = f ? f->m_nIndex : -1;
    }
    // An anchor row that is now hidden has index -1, which also means no anchor, so no separate
    // case is needed.
    m_nAnchorRow = anchor ? anchor->m_nIndex : -1;
    InvalidateLayout();
    AdjustLayout();
    if (m_hWnd && !m_nLockUpdate) Invalidate(FALSE);
}

// The user's way to open or close a row: unlike ExpandAll and CollapseAll it also tells the owner,
// after the state has changed.
void CXTPReportControl::ToggleExpand(CXTPReportRow* pRow) {
    if (!pRow || !pRow->HasChildren()) return;
    pRow->SetExpanded(!pRow->IsExpanded());
    SendMessageToParent(pRow, nullptr, nullptr, XTP_NM_REPORT_ROWEXPANDED, nullptr);
}

// ---------------------------------------------------------------------------
// Parts

void CXTPReportControl::SetReportHeader(CXTPReportHeader* pReportHeader) {
    // The control takes ownership and frees the header it had. The one already in use is ignored,
    // since deleting it would leave the control holding a freed object.
    if (!pReportHeader || pReportHeader == m_pReportHeader) return;
    delete m_pReportHeader;
    m_pReportHeader = pReportHeader;
    RedrawControl();
}

// Owned like the header, with the same guard against being given the one already in use.
void CXTPReportControl::SetPaintManager(CXTPReportPaintManager* pPaintManager) {
    if (!pPaintManager || pPaintManager == m_pPaintManager) return;
    delete m_pPaintManager;
    m_pPaintManager = pPaintManager;
    RedrawControl();
}

void CXTPReportControl::ShowHeader(BOOL bShow) {
    m_bHeaderVisible = bShow;
    RedrawControl();
}

void CXTPReportControl::ShowFooter(BOOL bShow) {
    m_bFooterVisible = bShow;
    RedrawControl();
}

void CXTPReportControl::ShowGroupBy(BOOL bShow) {
    m_bGroupByEnabled = bShow;
    RedrawControl();
}

void CXTPReportControl::EnablePreviewMode(BOOL bEnable) {
    m_bPreviewMode = bEnable;
    RedrawControl();
}

void CXTPReportControl::SetFreezeColumnsCount(int nCount) {
    // Counts visible columns from the left. AdjustLayout leaves that many in place when the report
    // scrolls sideways.
    m_nFreezeColumnsCount = std::max(0, nCount);
    RedrawControl();
}

void CXTPReportControl::SetTreeIndent(int nIndent) {
    m_pPaintManager->SetTreeIndent(std::max(0, nIndent));
    RedrawControl();
}

// A null handle removes the entry. Replacing or removing an icon only drops the handle from the
// map and does not destroy the icon.
void CXTPReportControl::SetIcon(int nIndex, HICON hIcon) {
    if (hIcon)
        m_icons[nIndex] = hIcon;
    else
        m_icons.erase(nIndex);
    RedrawControl();
}

HICON CXTPReportControl::GetIcon(int nIndex) const {
    auto it = m_icons.find(nIndex);
    return it == m_icons.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// Selection and focus

CXTPReportRow* CXTPReportControl::GetFocusedRow() const {
    return m_nFocusedRow >= 0 ? m_pRows->GetAt(m_nFocusedRow) : nullptr;
}

void CXTPReportControl::SetFocusedRow(CXTPReportRow* pRow, BOOL bControlKey) { SetFocusedRow(pRow, FALSE, bControlKey); }

// Sets the focus for the program, so the owner is neither asked nor told. Shift selects from the
// anchor to the row, Control alone moves the focus and leaves the selection, and with neither the
// row becomes the selection and the new anchor.
void CXTPReportControl::SetFocusedRow(CXTPReportRow* pRow, BOOL bShiftKey, BOOL bControlKey) {
    // A row of another control, or one hidden under a collapsed parent, is refused.
    if (pRow && (pRow->GetControl() != this || pRow->GetIndex() < 0)) return;
    int idx = pRow ? pRow->GetIndex() : -1;
    m_nFocusedRow = idx;
    if (pRow && m_bSelectionEnable) {
        if (bShiftKey && m_bMultipleSelection && m_nAnchorRow >= 0) {
            if (!bControlKey) m_pSelectedRows->m_ranges.clear();
            m_pSelectedRows->AddBlock(m_nAnchorRow, idx);
        } else if (!bControlKey) {
            m_pSelectedRows->Select(pRow);
            m_nAnchorRow = idx;
        }
    }
    // Clears the mark left by the calls above, so the program's own change is not reported later
    // as the user's.
    m_pSelectedRows->m_bChanged = false;
    if (pRow) EnsureVisible(pRow);
    if (m_hWnd && !m_nLockUpdate) Invalidate(FALSE);
}

void CXTPReportControl::SetFocusedColumn(CXTPReportColumn* pColumn) {
    // Null passes this test and clears the focused column.
    if (pColumn && m_pColumns->IndexOf(pColumn) < 0) return;
    m_pFocusedColumn = pColumn;
    if (m_hWnd && !m_nLockUpdate) Invalidate(FALSE);
}

// Asks the owner before the focus moves. The message is sent synchronously, so its answer can be
// read from the structure afterwards; an owner that does not react lets the move happen.
BOOL CXTPReportControl::OnFocusChanging(CXTPReportRow* pNewRow, CXTPReportColumn* pNewColumn) {
    XTP_NM_REPORTFOCUSCHANGING nm{};
    nm.pNewRow = pNewRow;
    nm.pNewColumn = pNewColumn;
    nm.bCancel = FALSE;
    SendNotifyMessage(XTP_NM_REPORT_FOCUS_CHANGING, &nm.hdr);
    return !nm.bCancel;
}

void CXTPReportControl::OnFocusChanged() {
    CXTPReportRow* row = GetFocusedRow();
    SendMessageToParent(row, row && row->GetRecord() && m_pFocusedColumn ? row->GetRecord()->GetItem(m_pFocusedColumn) : nullptr,
                        m_pFocusedColumn, XTP_NM_REPORT_FOCUSCHANGED, nullptr);
}

void CXTPReportControl::OnSelectionChanged() {
    SendNotifyMessage(XTP_NM_REPORT_SELCHANGED, nullptr);
}

void CXTPReportControl::NotifySelectionIfChanged() {
    if (m_pSelectedRows->Changed()) OnSelectionChanged();
}

void CXTPReportControl::UserSetFocusedRow(CXTPReportRow* pRow, CXTPReportColumn* pColumn, BOOL bShift, BOOL bControl,
                                          BOOL bKeepSelection) {
    if (!pRow) return;
    int idx = pRow->GetIndex();
    if (idx < 0) return;
    // Moving to another cell of the same row counts as a focus change too.
    bool focusChanges = idx != m_nFocusedRow || pColumn != m_pFocusedColumn;
    if (focusChanges && !OnFocusChanging(pRow, pColumn)) return;
    if (!m_hWnd) return;  // the owner destroyed the control
    m_nFocusedRow = idx;
    m_pFocusedColumn = pColumn;
    // A kept selection also leaves the anchor where it was, so a later Shift selection still
    // starts from there.
    if (m_bSelectionEnable && !bKeepSelection) {
        if (!m_bMultipleSelection) {
            m_pSelectedRows->Select(pRow);
            m_nAnchorRow = idx;
        } else if (bShift && m_nAnchorRow >= 0) {
            // The ranges are cleared and built again, which could look like a change even when the
            // result is the same. Comparing with a copy spares the owner that message.
            std::vector<std::pair<int, int>> before = m_pSelectedRows->m_ranges;
            if (!bControl) m_pSelectedRows->m_ranges.clear();
            m_pSelectedRows->AddBlock(m_nAnchorRow, idx);
            m_pSelectedRows->m_bChanged = before != m_pSelectedRows->m_ranges;
        } else if (bControl) {
            // Control turns one row on or off and makes it the anchor, while the rest of the
            // selection stays.
            if (m_pSelectedRows->ContainsIndex(idx))
                m_pSelectedRows->RemoveIndexRange(idx, idx);
            else
                m_pSelectedRows->AddIndexRange(idx, idx);
            m_nAnchorRow = idx;
        } else {
            m_pSelectedRows->Select(pRow);
            m_nAnchorRow = idx;
        }
    }
    EnsureVisible(pRow);
    if (!m_nLockUpdate) Invalidate(FALSE);
    // The owner hears of the selection first and then of the focus. Its handler may destroy the
    // window, hence the test before the second message.
    NotifySelectionIfChanged();
    if (focusChanges && m_hWnd) OnFocusChanged();
}

// Moves the focus to a row index for the keyboard. The index is held within the rows, so Up on row
// 0 stays on row 0.
void CXTPReportControl::MoveFocus(int nRowIndex, BOOL bShift, BOOL bControl) {
    int n = m_pRows->GetCount();
    if (n == 0) return;
    nRowIndex = std::max(0, std::min(nRowIndex, n - 1));
    // The Control key is passed as "keep the selection", so Ctrl with an arrow moves the focus
    // alone, even with Shift held.
    UserSetFocusedRow(m_pRows->GetAt(nRowIndex), m_pFocusedColumn, bShift, FALSE, bControl);
}

// Walks in display order past hidden columns. Without a starting column it begins outside the
// list, at -1 going right or at the count going left. At the edge it returns the column it started
// from.
CXTPReportColumn* CXTPReportControl::NextFocusableColumn(CXTPReportColumn* pFrom, int nDir) const {
    int n = m_pColumns->GetCount();
    int i = pFrom ? m_pColumns->IndexOf(pFrom) : (nDir > 0 ? -1 : n);
    for (i += nDir; i >= 0 && i < n; i += nDir) {
        CXTPReportColumn* c = m_pColumns->GetAt(i);
        if (c->IsVisible()) return c;
    }
    return pFrom;
}

// ---------------------------------------------------------------------------
// Layout and scrolling

void CXTPReportControl::EnsureLayout() {
    if (m_bLayoutDirty) AdjustLayout();
}

int CXTPReportControl::GetColumnLeft(CXTPReportColumn* pColumn) const {
    return pColumn ? pColumn->m_rcColumn.left : 0;
}

CRect CXTPReportControl::GetCellRect(CXTPReportRow* pRow, CXTPReportColumn* pColumn) const {
    if (!pRow || !pColumn || !pColumn->IsVisible()) return CRect();
    CRect rcRow = pRow->m_rcRow;
    int itemHeight = m_pPaintManager->GetRowHeight(nullptr, pRow);
    // A row can be higher than its items. In a row 40 pixels high with an item height of 18 the
    // cell is the upper 18 pixels.
    return CRect(pColumn->m_rcColumn.left, rcRow.top, pColumn->m_rcColumn.right,
                 rcRow.top + std::min(itemHeight, rcRow.Height()));
}

// Works out everything that depends on the client area: the bands, the column widths and
// rectangles, the limits of both scroll positions, the rows on screen and the scroll bars.
void CXTPReportControl::AdjustLayout() {
    // Changing the scroll bars can resize the client area and bring a size message back in here.
    // The flag stops the nested call, which then only marks the layout.
    if (!m_hWnd || m_bInLayout) {
        m_bLayoutDirty = TRUE;
        return;
    }
    m_bInLayout = TRUE;
    // A scroll bar that comes or goes changes the client area, and that can change the need for
    // the other one, so the work is repeated until the area holds still, three times at most.
    for (int pass = 0; pass < 3; ++pass) {
        CRect rc;
        GetClientRect(&rc);
        int y = rc.top;
        // A hidden band gets no height but keeps its place, so the next one starts at its bottom
        // either way.
        m_rcGroupByArea = CRect(rc.left, y, rc.right, m_bGroupByEnabled ? y + m_pPaintManager->GetGroupByHeight() : y);
        y = m_rcGroupByArea.bottom;
        m_rcHeaderArea = CRect(rc.left, y, rc.right, m_bHeaderVisible ? y + m_pPaintManager->GetHeaderHeight() : y);
        int footerH = m_bFooterVisible ? std::max(m_pPaintManager->GetFooterHeight(), m_pPaintManager->GetHeaderHeight()) : 0;
        // The footer does not rise into the header in a low window: with a client height of 30 and
        // both bands 20 high it starts at 20, not 10, and the rows get no height.
        m_rcFooterArea = CRect(rc.left, std::max(m_rcHeaderArea.bottom, static_cast<LONG>(rc.bottom - footerH)), rc.right, rc.bottom);
        m_rcReportArea = CRect(rc.left, m_rcHeaderArea.bottom, rc.right, m_rcFooterArea.top);

        // Widths come first, because the total width and the furthest scroll offset below are
        // taken from them.
        m_pReportHeader->AdjustColumnsWidth(m_rcReportArea.Width());
        int total = m_pReportHeader->GetWidth();
        int maxLeft = std::max(0, total - m_rcReportArea.Width());
        // An offset that was fine before may lie too far right once the window is wider or the
        // columns are narrower.
        m_nLeftOffset = std::max(0, std::min(m_nLeftOffset, maxLeft));

        // Column rectangles: frozen columns stay, the others move by the offset.
        int x = m_rcReportArea.left;
        int visibleIndex = 0;
        for (int i = 0; i < m_pColumns->GetCount(); ++i) {
            CXTPReportColumn* c = m_pColumns->GetAt(i);
            if (!c->IsVisible()) {
                c->m_rcColumn = CRect();
                continue;
            }
            int w = c->GetWidth();
            // With widths 50, 80 and 60, one frozen column and an offset of 30, the columns lie at
            // 0 to 50, 20 to 100 and 100 to 160. Hidden columns were skipped above and don't count
            // as frozen.
            int shift = visibleIndex++ < m_nFreezeColumnsCount ? 0 : m_nLeftOffset;
            c->m_rcColumn = CRect(x - shift, m_rcHeaderArea.top, x - shift + w, m_rcHeaderArea.bottom);
            x += w;
        }

        // Row heights are measured over the column widths, so the last possible top row can only
        // be found now.
        int maxTop = CalcMaxTopRow();
        m_nTopRow = std::max(0, std::min(m_nTopRow, maxTop));
        LayoutScreenRows();
        // Cleared before the scroll bars are set, so that a size message they cause can mark the
        // layout again.
        m_bLayoutDirty = FALSE;

        AdjustScrollBars();
        CRect after;
        GetClientRect(&after);
        if (after == rc) break;  // the scroll bars left the client area as it was
    }
    m_bInLayout = FALSE;
}

// Places rows from the top row down until the area is full. With an area from 20 to 100 and rows
// 30 high they start at 20, 50 and 80, the last one cut off at the bottom.
void CXTPReportControl::LayoutScreenRows() {
    m_arrScreenRows.clear();
    int n = m_pRows->GetCount();
    int y = m_rcReportArea.top;
    int width = std::max(m_rcReportArea.Width(), m_pReportHeader->GetWidth());
    for (int i = m_nTopRow; i < n && y < m_rcReportArea.bottom; ++i) {
        CXTPReportRow* row = m_pRows->GetAt(i);
        // At least one pixel per row, so the loop fills the area and ends even if a row reports no
        // height.
        int h = std::max(1, row->GetHeight(nullptr, width));
        row->m_rcRow = CRect(m_rcReportArea.left, y, m_rcReportArea.right, y + h);
        m_arrScreenRows.push_back(row);
        y += h;
    }
}

// Finds the top row at which the last rows just fill the area, walking up from the end. Ten rows
// of 20 pixels in 70 leave room for rows 9, 8 and 7, so the answer is 7; when all rows fit it is
// 0.
int CXTPReportControl::CalcMaxTopRow() {
    int n = m_pRows->GetCount();
    if (n == 0) return 0;
    int avail = m_rcReportArea.Height();
    if (avail <= 0) return n - 1;
    int width = std::max(m_rcReportArea.Width(), m_pReportHeader->GetWidth());
    int sum = 0;
    int i = n - 1;
    for (; i >= 0; --i) {
        int h = std::max(1, m_pRows->GetAt(i)->GetHeight(nullptr, width));
        if (sum + h > avail) break;
        sum += h;
    }
    // A last row higher than the whole area stops the loop at once, and the limit keeps the answer
    // on that row instead of one past it.
    return std::min(n - 1, i + 1);
}

// Counts the rows that fit whole from a given top row. The answer is at least 1, so paging moves
// on even when a single row is higher than the area.
int CXTPReportControl::CalcPageRows(int nTop) {
    int n = m_pRows->GetCount();
    int avail = m_rcReportArea.Height();
    int width = std::max(m_rcReportArea.Width(), m_pReportHeader->GetWidth());
    int sum = 0;
    int count = 0;
    for (int i = nTop; i < n; ++i) {
        int h = std::max(1, m_pRows->GetAt(i)->GetHeight(nullptr, width));
        if (sum + h > avail) break;
        sum += h;
        ++count;
    }
    return std::max(1, count);
}

// Adds the full heights of the rows on screen, including the part of the last one that lies below
// the edge.
int CXTPReportControl::GetVisibleRowsHeight() {
    EnsureLayout();
    int h = 0;
    for (auto* r : m_arrScreenRows) h += r->m_rcRow.Height();
    return h;
}

void CXTPReportControl::AdjustScrollBars() {
    // While updates are locked the bars are left alone; the redraw in the last EndUpdate sets
    // them.
    if (!m_hWnd || m_nLockUpdate) return;
    int n = m_pRows->GetCount();
    int maxTop = CalcMaxTopRow();
    BOOL needV = maxTop > 0 && m_rcReportArea.Height() > 0;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (needV) {
        si.nMin = 0;
        // The vertical bar counts rows. Windows lets the thumb go to nMax - nPage + 1: with ten
        // rows and a page of 3 that is 9 - 3 + 1 = 7, the same limit CalcMaxTopRow gives for rows
        // of equal height.
        si.nMax = n - 1;
        si.nPage = static_cast<UINT>(CalcPageRows(m_nTopRow));
        si.nPos = m_nTopRow;
        ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    } else {
        si.nMin = si.nMax = 0;
        si.nPage = 0;
        si.nPos = 0;
        ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    }
    // Shown or hidden only when the need changes, since this is the call that resizes the client
    // area.
    if (needV != m_bVScrollBarVisible) {
        m_bVScrollBarVisible = needV;
        ::ShowScrollBar(m_hWnd, SB_VERT, needV);
    }
    int total = m_pReportHeader->GetWidth();
    BOOL needH = total > m_rcReportArea.Width() && m_rcReportArea.Width() > 0;
    SCROLLINFO sh{};
    sh.cbSize = sizeof(sh);
    sh.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (needH) {
        // The horizontal bar counts pixels. A total of 500 in an area of 300 gives 499 - 300 + 1 =
        // 200, which is also the largest left offset.
        sh.nMax = total - 1;
        sh.nPage = static_cast<UINT>(m_rcReportArea.Width());
        sh.nPos = m_nLeftOffset;
    }
    ::SetScrollInfo(m_hWnd, SB_HORZ, &sh, TRUE);
    if (needH != m_bHScrollBarVisible) {
        m_bHScrollBarVisible = needH;
        ::ShowScrollBar(m_hWnd, SB_HORZ, needH);
    }
}

// All vertical scrolling ends here, and any index may be passed because it is brought into range.
void CXTPReportControl::SetTopRow(int nIndex) {
    int n = m_pRows->GetCount();
    // The layout must be up to date before the limit is worked out, as that uses the report area.
    // Without a window there are no heights to go by, and any existing row may be the top.
    int maxTop = m_hWnd ? (EnsureLayout(), CalcMaxTopRow()) : std::max(0, n - 1);
    nIndex = std::max(0, std::min(nIndex, maxTop));
    if (nIndex == m_nTopRow && !m_bLayoutDirty) return;
    // The editor was placed over a cell that is about to move, so the edit is ended before
    // scrolling.
    if (m_bEditing && nIndex != m_nTopRow) EndEditItem(TRUE);
    m_nTopRow = nIndex;
    if (!m_hWnd) return;
    LayoutScreenRows();
    if (!m_nLockUpdate) {
        if (m_bVScrollBarVisible) {
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            // The range is left out because the number of rows is the same. The page is sent
            // again, since rows of different heights change how many fit.
            si.fMask = SIF_PAGE | SIF_POS;
            si.nPage = static_cast<UINT>(CalcPageRows(m_nTopRow));
            si.nPos = m_nTopRow;
            ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
        }
        // The header and footer don't move with the rows, so only the report area is repainted.
        InvalidateRect(&m_rcReportArea, FALSE);
    }
}

// Takes a pixel offset and limits it to the hidden width. Unlike a vertical move this needs the
// full layout, because the column rectangles shift.
void CXTPReportControl::SetHScrollPos(int nPos) {
    EnsureLayout();
    int maxLeft = std::max(0, m_pReportHeader->GetWidth() - m_rcReportArea.Width());
    nPos = std::max(0, std::min(nPos, maxLeft));
    if (nPos == m_nLeftOffset) return;
    if (m_bEditing) EndEditItem(TRUE);
    m_nLeftOffset = nPos;
    InvalidateLayout();
    AdjustLayout();
    if (m_hWnd && !m_nLockUpdate) Invalidate(FALSE);
}

// Scrolls as little as needed: a row above the screen becomes the top row, one below it comes to
// the bottom, and one that is wholly visible causes no scrolling.
void CXTPReportControl::EnsureVisible(CXTPReportRow* pRow) {
    if (!pRow || pRow->GetIndex() < 0 || !m_hWnd) return;
    EnsureLayout();
    int idx = pRow->GetIndex();
    if (idx < m_nTopRow) {
        SetTopRow(idx);
        return;
    }
    int page = CalcPageRows(m_nTopRow);
    if (idx < m_nTopRow + page) return;
    // Put the row at the bottom: walk up while the rows fit.
    int avail = m_rcReportArea.Height();
    int width = std::max(m_rcReportArea.Width(), m_pReportHeader->GetWidth());
    int sum = 0;
    int top = idx;
    for (int i = idx; i >= 0; --i) {
        int h = std::max(1, m_pRows->GetAt(i)->GetHeight(nullptr, width));
        // The row itself counts even when it is higher than the area. In an area of 70 with rows
        // of 20, row 12 brings 11 and 10 along, and row 9 no longer fits, so the top becomes 10.
        if (sum + h > avail && i != idx) break;
        sum += h;
        top = i;
    }
    SetTopRow(top);
}

int CXTPReportControl::GetScreenRowsCount() {
    EnsureLayout();
    return static_cast<int>(m_arrScreenRows.size());
}

CXTPReportRow* CXTPReportControl::GetScreenRow(int nIndex) {
    EnsureLayout();
    return nIndex >= 0 && nIndex < static_cast<int>(m_arrScreenRows.size()) ? m_arrScreenRows[static_cast<size_t>(nIndex)] : nullptr;
}

void CXTPReportControl::ScrollLines(int nLines) { SetTopRow(m_nTopRow + nLines); }

// While updates are locked, or without a window, only the mark is left, and the work is done at a
// later unlocked call.
void CXTPReportControl::RedrawControl() {
    InvalidateLayout();
    if (!m_hWnd || m_nLockUpdate) return;
    AdjustLayout();
    Invalidate(FALSE);
}

void CXTPReportControl::BeginUpdate() { ++m_nLockUpdate; }

// Calls nest, and the redraw comes when the last lock is released. A call without a matching
// BeginUpdate still redraws but does not take the count below zero.
void CXTPReportControl::EndUpdate() {
    if (m_nLockUpdate > 0) --m_nLockUpdate;
    if (m_nLockUpdate == 0) RedrawControl();
}

// ---------------------------------------------------------------------------
// Hit testing

CXTPReportRow* CXTPReportControl::HitTest(CPoint pt) const {
    CXTPReportHitTestInfo info;
    HitTest(pt, &info);
    return info.pRow;
}

// Finds what lies under a client point from the rectangles of the last layout. The result is FALSE
// outside the shown bands.
BOOL CXTPReportControl::HitTest(CPoint pt, CXTPReportHitTestInfo* pInfo) const {
    CXTPReportHitTestInfo info;
    auto* self = const_cast<CXTPReportControl*>(this);
    // The const is cast away because a layout that is out of date must be worked out before its
    // rectangles can be trusted.
    self->EnsureLayout();
    if (m_bHeaderVisible && m_rcHeaderArea.PtInRect(pt)) {
        info.pColumn = m_pReportHeader->HitTest(pt);
        info.htCode = info.pColumn ? xtpReportHitTestHeader : xtpReportHitTestHeaderEmpty;
    } else if (m_bFooterVisible && m_rcFooterArea.PtInRect(pt)) {
        info.htCode = xtpReportHitTestFooter;
        // The footer has the header's columns, so the point is lifted into the header band and
        // looked up there.
        info.pColumn = m_pReportHeader->HitTest(CPoint(pt.x, m_rcHeaderArea.top));
    } else if (m_rcReportArea.PtInRect(pt)) {
        // Stands until a row is found under the point, so the space below the last row counts as
        // empty body.
        info.htCode = xtpReportHitTestEmptyBody;
        for (CXTPReportRow* row : m_arrScreenRows) {
            if (!row->m_rcRow.PtInRect(pt)) continue;
            info.htCode = xtpReportHitTestBodyRows;
            info.pRow = row;
            CRect rcItem;
            CXTPReportColumn* col = nullptr;
            info.pItem = row->HitTest(pt, &rcItem, &col);
            info.pColumn = col;
            if (row->HasChildren() && row->GetExpandButtonRect().PtInRect(pt)) info.bExpandButton = TRUE;
            if (info.pItem) {
                info.iHyperlink = info.pItem->HitTestHyperlink(pt);
                // The first 21 pixels of such a cell belong to its check box: with the cell's left
                // edge at 100, x up to 120 counts.
                if (info.pItem->GetHasCheckbox() && pt.x < rcItem.left + 4 + 13 + 4) info.bCheckbox = TRUE;
            }
            break;
        }
    }
    // The caller's structure is replaced as a whole, so one used for an earlier test keeps nothing
    // of it.
    if (pInfo) *pInfo = info;
    return info.htCode != xtpReportHitTestUnknown;
}

// ---------------------------------------------------------------------------
// Messages to the owner

LRESULT CXTPReportControl::SendMessageToParent(CXTPReportRow* pRow, CXTPReportRecordItem* pItem, CXTPReportColumn* pColumn,
                                               UINT nMessage, CPoint* pPoint, int nHyperlink) const {
    // Wraps a row, item and column into a notification. Any of them may be null, and without a
    // point the structure carries 0, 0.
    XTP_NM_REPORTRECORDITEM nm{};
    nm.pRow = pRow;
    nm.pItem = pItem;
    nm.pColumn = pColumn;
    nm.nHyperlink = nHyperlink;
    if (pPoint) nm.pt = *pPoint;
    return SendNotifyMessage(nMessage, &nm.hdr);
}

// Sends WM_NOTIFY to the owner and waits for its answer. The structure can therefore live on the
// caller's stack, and what the owner writes into it can be read afterwards. With no window or
// owner the answer is 0, the same as from an owner that did not react.
LRESULT CXTPReportControl::SendNotifyMessage(UINT nMessage, NMHDR* pNMHDR) const {
    if (!m_hWnd) return 0;
    NMHDR plain{};
    NMHDR* hdr = pNMHDR ? pNMHDR : &plain;
    hdr->hwndFrom = m_hWnd;
    hdr->idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    hdr->code = nMessage;
    CWnd* owner = GetOwner();
    if (!owner || !owner->GetSafeHwnd()) return 0;
    return owner->SendMessage(WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

// Takes in a change of the columns. A null column means that columns were removed, and then the
// owner gets no message.
void CXTPReportControl::OnColumnsChanged(int nReason, CXTPReportColumn* pColumn) {
    // The column list takes a column out before it calls this, so a focused column that is going
    // is not found and its pointer is dropped in time.
    if (m_pFocusedColumn && (!m_pColumns || m_pColumns->IndexOf(m_pFocusedColumn) < 0)) m_pFocusedColumn = nullptr;
    // The header may be in the middle of a drag with a column that is about to be freed.
    if (!pColumn && m_pReportHeader) m_pReportHeader->CancelMouseMode();
    InvalidateLayout();
    if (!m_pColumns || !m_hWnd) return;
    // A change of grouping alters the tree of rows and needs a Populate; for the rest a new layout
    // is enough.
    if (nReason & (xtpReportColumnAddedToGroupby | xtpReportColumnRemovedFromGroupby)) {
        if (!IsVirtualMode()) Populate();
    } else {
        RedrawControl();
    }
    if (!pColumn) return;
    XTP_NM_REPORTCOLUMNORDERCHANGED nm{};
    nm.pColumn = pColumn;
    nm.nReason = nReason;
    if (nReason & xtpReportColumnWidthChanged) {
        SendNotifyMessage(XTP_NM_REPORT_COLUMNWIDTHCHANGED, &nm.hdr);
    } else {
        SendNotifyMessage(XTP_NM_REPORT_COLUMNORDERCHANGED, &nm.hdr);
        // A change of grouping sends two messages, first the one for the column order and then the
        // one for the groups.
        if (nReason & (xtpReportColumnAddedToGroupby | xtpReportColumnRemovedFromGroupby)) {
            XTP_NM_REPORTCOLUMNORDERCHANGED g{};
            g.pColumn = pColumn;
            g.nReason = nReason;
            SendNotifyMessage(XTP_NM_REPORT_GROUPORDERCHANGED, &g.hdr);
        }
    }
}

void CXTPReportControl::OnItemChecked(CXTPReportRow* pRow, CXTPReportRecordItem* pItem, CXTPReportColumn* pColumn) {
    if (m_hWnd && pRow) InvalidateRect(&pRow->m_rcRow, FALSE);
    SendMessageToParent(pRow, pItem, pColumn, XTP_NM_REPORT_CHECKED, nullptr);
}

// ---------------------------------------------------------------------------
// Drawing

void CXTPReportControl::OnPaint() {
    CPaintDC dc(this);
    OnDraw(&dc);
}

// TRUE says the background is taken care of, so Windows does not clear it first and the control
// does not flicker.
BOOL CXTPReportControl::OnEraseBkgnd(CDC*) { return TRUE; }

// Draws the bands that touch the area to be repainted. The drop marker comes last so that it lies
// over the header.
void CXTPReportControl::OnDraw(CDC* pDC) {
    EnsureLayout();
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect clip;
    pDC->GetClipBox(&clip);
    if (m_bGroupByEnabled && CRect().IntersectRect(&clip, &m_rcGroupByArea))
        m_pReportHeader->DrawGroupByControl(pDC, m_rcGroupByArea);
    if (m_bHeaderVisible && CRect().IntersectRect(&clip, &m_rcHeaderArea))
        m_pReportHeader->Draw(pDC, m_rcHeaderArea, m_nLeftOffset);
    CRect rcRows = m_rcReportArea;
    if (CRect().IntersectRect(&clip, &rcRows)) DrawRows(pDC, rcRows);
    if (m_bFooterVisible && CRect().IntersectRect(&clip, &m_rcFooterArea))
        m_pReportHeader->DrawFooter(pDC, m_rcFooterArea, m_nLeftOffset);
    DrawDropMarker(pDC);
}

void CXTPReportControl::DrawRows(CDC* pDC, CRect& rcRows) {
    int saved = pDC->SaveDC();
    // Keeps a row that is cut off at the bottom from painting over the footer. The saved state
    // lifts this limit again afterwards.
    pDC->IntersectClipRect(&rcRows);
    COLORREF back = m_pPaintManager->GetControlBackColor(this);
    if (m_pRows->GetCount() == 0) {
        pDC->FillSolidRect(&rcRows, back);
        m_pPaintManager->DrawNoItems(pDC, rcRows);
        pDC->RestoreDC(saved);
        return;
    }
    CRect clip;
    pDC->GetClipBox(&clip);
    int bottom = rcRows.top;
    for (CXTPReportRow* row : m_arrScreenRows) {
        CRect rc = row->m_rcRow;
        // Noted before the clip test, so that rows which are not drawn still count and the fill
        // below starts under the last one.
        bottom = rc.bottom;
        if (rc.bottom <= clip.top || rc.top >= clip.bottom) continue;
        row->Draw(pDC, rc, m_nLeftOffset);
    }
    if (bottom < rcRows.bottom) pDC->FillSolidRect(rcRows.left, bottom, rcRows.Width(), rcRows.bottom - bottom, back);
    pDC->RestoreDC(saved);
}

void CXTPReportControl::DrawDropMarker(CDC* pDC) {
    int drop = m_pReportHeader->GetDropMarkerIndex();
    if (drop < 0) return;
    int x = m_rcReportArea.left;
    CXTPReportColumn* at = m_pColumns->GetAt(drop);
    // The marker stands at the left edge of the column to drop before. When that column is hidden,
    // or the index is past the end, it goes to the right edge of the last visible column.
    if (at && at->IsVisible()) {
        x = at->m_rcColumn.left;
    } else if (CXTPReportColumn* last = m_pColumns->GetLastVisibleColumn()) {
        x = last->m_rcColumn.right;
    }
    pDC->FillSolidRect(x - 1, m_rcHeaderArea.top, 3, m_rcHeaderArea.Height(), m_pPaintManager->m_clrHotDivider);
}

// ---------------------------------------------------------------------------
// Window messages

void CXTPReportControl::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A size message that comes from our own scroll bars during a layout must not end the edit or
    // start a second layout.
    if (m_bEditing && !m_bInLayout) EndEditItem(TRUE);
    InvalidateLayout();
    if (!m_bInLayout) {
        AdjustLayout();
        Invalidate(FALSE);
    }
}

void CXTPReportControl::OnLButtonDown(UINT nFlags, CPoint point) {
    // A pending edit belongs to one press and release, so a new press starts without it.
    m_bEditPending = FALSE;
    if (m_bEditing) EndEditItem(TRUE);
    if (::GetFocus() != m_hWnd) SetFocus();
    // Ending the edit or taking the focus may run the owner's code, which can destroy the window.
    if (!m_hWnd) return;
    EnsureLayout();
    if ((m_bHeaderVisible && m_rcHeaderArea.PtInRect(point)) || (m_bGroupByEnabled && m_rcGroupByArea.PtInRect(point))) {
        m_pReportHeader->OnLButtonDown(point);
        return;
    }
    CXTPReportHitTestInfo info;
    HitTest(point, &info);
    if (!info.pRow) return;
    // The expand button acts alone: focus and selection stay as they are, apart from what folding
    // hides.
    if (info.bExpandButton) {
        ToggleExpand(info.pRow);
        return;
    }
    // When cells can't take the focus, the focused column stays as it is wherever the row was
    // clicked.
    CXTPReportColumn* col = m_bFocusSubItems && info.pColumn ? info.pColumn : m_pFocusedColumn;
    if (m_bFocusSubItems && info.pItem && !info.pItem->IsFocusable()) col = m_pFocusedColumn;
    BOOL ctrl = (nFlags & MK_CONTROL) != 0;
    BOOL shift = (nFlags & MK_SHIFT) != 0;
    // A click on a check box of a selected row leaves the selection alone.
    BOOL keep = info.bCheckbox && info.pRow->IsSelected();
    // A press on the cell that already has the focus edits it on release.
    BOOL wasFocused = info.pRow->IsFocused() && !shift && !ctrl &&
                      (!m_bFocusSubItems || info.pColumn == m_pFocusedColumn);
    // This comes after the test above, as from here on the pressed cell has the focus and would
    // look as if it had it before.
    UserSetFocusedRow(info.pRow, col, shift, ctrl, keep);
    if (m_hWnd && wasFocused && m_bEditOnClick && info.pColumn && !info.bCheckbox && info.iHyperlink < 0 &&
        CanEditItem(info.pRow, info.pColumn))
        m_bEditPending = TRUE;
}

void CXTPReportControl::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_pReportHeader->IsDragging()) {
        // Read before the header handles the release and ends its mouse mode. A press without a
        // drag counts as a click on that column.
        bool press = m_pReportHeader->IsPressed() != FALSE;
        CXTPReportColumn* clicked = m_pReportHeader->HitTest(point);
        m_pReportHeader->OnLButtonUp(nFlags, point);
        if (press && clicked && m_hWnd) SendMessageToParent(nullptr, nullptr, clicked, NM_CLICK, &point);
        return;
    }
    CXTPReportHitTestInfo info;
    HitTest(point, &info);
    if (!info.pRow) return;
    CXTPReportRow* row = info.pRow;
    row->OnClick(point);
    // The item's click may have taken the press for its own button.
    BOOL edit = m_bEditPending;
    m_bEditPending = FALSE;
    if (!m_hWnd) return;
    // The click may have changed the rows (the owner repopulated): look again.
    HitTest(point, &info);
    SendMessageToParent(info.pRow, info.pItem, info.pColumn, NM_CLICK, &point);
    // Editing starts only when the same row is still under the point after the owner has handled
    // the click.
    if (edit && m_hWnd && info.pRow == row && info.pColumn) {
        HitTest(point, &info);
        XTP_REPORTRECORDITEM_ARGS args;
        args.pControl = this;
        args.pRow = info.pRow;
        args.pColumn = info.pColumn;
        args.pItem = info.pItem;
        EditItem(&args);
    }
}

void CXTPReportControl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    EnsureLayout();
    if (m_rcHeaderArea.PtInRect(point) || m_rcGroupByArea.PtInRect(point)) {
        // The second press of a double click on the header acts as a press.
        m_pReportHeader->OnLButtonDown(point);
        return;
    }
    CXTPReportHitTestInfo info;
    HitTest(point, &info);
    if (!info.pRow) return;
    if (info.bExpandButton) {
        ToggleExpand(info.pRow);
        return;
    }
    // A group row has no cells to act on, so a double click anywhere on it folds or unfolds it.
    if (info.pRow->IsGroupRow()) {
        ToggleExpand(info.pRow);
        return;
    }
    info.pRow->OnDblClick(point);
    if (!m_hWnd) return;
    HitTest(point, &info);
    SendMessageToParent(info.pRow, info.pItem, info.pColumn, NM_DBLCLK, &point);
}

void CXTPReportControl::OnRButtonDown(UINT nFlags, CPoint point) {
    if (::GetFocus() != m_hWnd) SetFocus();
    if (!m_hWnd) return;
    CXTPReportHitTestInfo info;
    HitTest(point, &info);
    // A right click on a selected row keeps the whole selection, so a context menu can act on all
    // of it; on another row it selects that one first.
    if (info.pRow && !info.pRow->IsSelected())
        UserSetFocusedRow(info.pRow, m_bFocusSubItems && info.pColumn ? info.pColumn : m_pFocusedColumn, FALSE, FALSE);
}

void CXTPReportControl::OnRButtonUp(UINT nFlags, CPoint point) {
    EnsureLayout();
    if (m_bHeaderVisible && m_rcHeaderArea.PtInRect(point)) {
        m_pReportHeader->OnContextMenu(point);
        return;
    }
    CXTPReportHitTestInfo info;
    HitTest(point, &info);
    // NM_RCLICK carries the screen point (for a context menu).
    CPoint screen = point;
    ClientToScreen(&screen);
    SendMessageToParent(info.pRow, info.pItem, info.pColumn, NM_RCLICK, &screen);
}

void CXTPReportControl::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_pReportHeader->IsDragging()) {
        m_pReportHeader->OnMouseMove(nFlags, point);
        return;
    }
    // Windows reports the mouse leaving only once per request. OnMouseLeave clears the flag, and
    // the next move asks again.
    if (!m_bTrackingMouse) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        m_bTrackingMouse = ::TrackMouseEvent(&tme);
    }
    CXTPReportHitTestInfo info;
    HitTest(point, &info);
    // Borrowed pointers, which ClearRows resets when the rows go.
    m_pHotRow = info.pRow;
    m_pHotItem = info.pItem;
    if (info.pRow) info.pRow->OnMouseMove(nFlags, point);
}

void CXTPReportControl::OnMouseLeave() {
    m_bTrackingMouse = FALSE;
    m_pHotRow = nullptr;
    m_pHotItem = nullptr;
}

BOOL CXTPReportControl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    // One notch is 120: a delta of 240 gives 2 notches and scrolls up 6 rows. A fine wheel sending
    // 40 would give 0, so a delta too small for a notch counts as one and scrolls 3.
    int notches = zDelta / WHEEL_DELTA;
    if (notches == 0) notches = zDelta > 0 ? 1 : (zDelta < 0 ? -1 : 0);
    ScrollLines(-notches * kWheelLines);
    return TRUE;
}

void CXTPReportControl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The owner sees the key first (NM_KEYDOWN); a non-zero answer keeps it
    // from the control.
    NMKEY key{};
    key.nVKey = nChar;
    key.uFlags = nFlags;
    if (SendNotifyMessage(NM_KEYDOWN, &key.hdr) != 0 || !m_hWnd)
        return;
    EnsureLayout();
    int n = m_pRows->GetCount();
    BOOL shift = KeyDown(VK_SHIFT);
    BOOL ctrl = KeyDown(VK_CONTROL);
    // This is -1 without a focused row, and then the arrow and page keys go to the first row.
    int cur = m_nFocusedRow;
    int page = std::max(1, CalcPageRows(m_nTopRow));
    CXTPReportRow* focused = GetFocusedRow();
    switch (nChar) {
    case VK_UP:
        if (n) MoveFocus(cur < 0 ? 0 : cur - 1, shift, ctrl);
        return;
    case VK_DOWN:
        if (n) MoveFocus(cur < 0 ? 0 : cur + 1, shift, ctrl);
        return;
    case VK_PRIOR:
        // Paging leaves one row in common: with 10 rows on the page the focus moves by 9.
        if (n) MoveFocus(cur < 0 ? 0 : cur - std::max(1, page - 1), shift, ctrl);
        return;
    case VK_NEXT:
        if (n) MoveFocus(cur < 0 ? 0 : cur + std::max(1, page - 1), shift, ctrl);
        return;
    case VK_HOME:
        if (n) MoveFocus(0, shift, ctrl);
        return;
    case VK_END:
        if (n) MoveFocus(n - 1, shift, ctrl);
        return;
    case VK_LEFT:
        // Left tries in turn the previous cell, folding the row, going to the parent row and
        // scrolling sideways.
        if (m_bFocusSubItems && focused && !focused->IsGroupRow()) {
            // Moving between cells keeps the selection, since the row does not change.
            UserSetFocusedRow(focused, NextFocusableColumn(m_pFocusedColumn, -1), FALSE, FALSE, TRUE);
        } else if (focused && focused->HasChildren() && focused->IsExpanded()) {
            ToggleExpand(focused);
        } else if (focused && focused->GetParentRow() && focused->GetParentRow()->GetIndex() >= 0) {
            MoveFocus(focused->GetParentRow()->GetIndex(), FALSE, FALSE);
        } else {
            SetHScrollPos(m_nLeftOffset - kHScrollLine);
        }
        return;
    case VK_RIGHT:
        if (m_bFocusSubItems && focused && !focused->IsGroupRow()) {
            UserSetFocusedRow(focused, NextFocusableColumn(m_pFocusedColumn, 1), FALSE, FALSE, TRUE);
        } else if (focused && focused->HasChildren() && !focused->IsExpanded()) {
            ToggleExpand(focused);
        } else {
            SetHScrollPos(m_nLeftOffset + kHScrollLine);
        }
        return;
    case VK_ADD:
        if (focused && focused->HasChildren() && !focused->IsExpanded()) ToggleExpand(focused);
        return;
    case VK_SUBTRACT:
        if (focused && focused->HasChildren() && focused->IsExpanded()) ToggleExpand(focused);
        return;
    case VK_SPACE:
        if (!focused) return;
        // Ctrl and Space turn the selection of the focused row on or off, which completes moving
        // with Ctrl and the arrows.
        if (ctrl && m_bMultipleSelection) {
            UserSetFocusedRow(focused, m_pFocusedColumn, FALSE, TRUE);
            return;
        }
        if (CXTPReportRecord* rec = focused->GetRecord()) {
            // The check box of the focused cell, else the first check box of the row.
            CXTPReportRecordItem* item = m_pFocusedColumn ? rec->GetItem(m_pFocusedColumn) : nullptr;
            CXTPReportColumn* col = m_pFocusedColumn;
            if (!item || !item->GetHasCheckbox()) {
                item = nullptr;
                for (int i = 0; i < m_pColumns->GetCount() && !item; ++i) {
                    CXTPReportColumn* c = m_pColumns->GetAt(i);
                    CXTPReportRecordItem* it = c->IsVisible() ? rec->GetItem(c) : nullptr;
                    if (it && it->GetHasCheckbox()) {
                        item = it;
                        col = c;
                    }
                }
            }
            // The item, its record and its column must all allow editing before the check box may
            // change.
            if (item && item->IsEditable() && rec->IsEditable() && (!col || col->IsEditable())) {
                item->SetChecked(!item->IsChecked());
                OnItemChecked(focused, item, col);
            }
        }
        return;
    case VK_RETURN:
        SendNotifyMessage(NM_RETURN, nullptr);
        return;
    case VK_F2:
        if (focused && !focused->IsGroupRow()) {
            // The focused cell, else the first cell of the row that can be edited.
            CXTPReportColumn* col = m_pFocusedColumn && CanEditItem(focused, m_pFocusedColumn) ? m_pFocusedColumn : nullptr;
            for (int i = 0; i < m_pColumns->GetCount() && !col; ++i)
                if (CanEditItem(focused, m_pColumns->GetAt(i))) col = m_pColumns->GetAt(i);
            if (col) {
                XTP_REPORTRECORDITEM_ARGS args;
                args.pControl = this;
                args.pRow = focused;
                args.pColumn = col;
                args.pItem = focused->GetRecord() ? focused->GetRecord()->GetItem(col) : nullptr;
                EditItem(&args);
            }
        }
        return;
    case 'A':
        if (ctrl && m_bMultipleSelection && m_bSelectionEnable && n > 0) {
            std::vector<std::pair<int, int>> before = m_pSelectedRows->m_ranges;
            // One range covers all rows, so selecting everything costs the same for any number of
            // them.
            m_pSelectedRows->m_ranges.assign(1, {0, n - 1});
            m_pSelectedRows->m_bChanged = before != m_pSelectedRows->m_ranges;
            Invalidate(FALSE);
            NotifySelectionIfChanged();
            return;
        }
        // Without Ctrl, or when several rows can't be selected, the letter goes on to the default
        // handling.
        break;
    default:
        break;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CXTPReportControl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == ' ' || nChar == '\r') return;  // handled as keys
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

void CXTPReportControl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    EnsureLayout();
    int page = std::max(1, CalcPageRows(m_nTopRow));
    switch (nSBCode) {
    case SB_LINEUP:
        // No limits are tested in these cases, since SetTopRow brings any index into range.
        SetTopRow(m_nTopRow - 1);
        break;
    case SB_LINEDOWN:
        SetTopRow(m_nTopRow + 1);
        break;
    case SB_PAGEUP:
        SetTopRow(m_nTopRow - page);
        break;
    case SB_PAGEDOWN:
        SetTopRow(m_nTopRow + page);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The 16-bit position of the message is cut for large counts: take the
        // tracking position of the bar when it can be read.
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_TRACKPOS;
        int pos = static_cast<int>(nPos);
        if (::GetScrollInfo(m_hWnd, SB_VERT, &si)) pos = si.nTrackPos;
        SetTopRow(pos);
        break;
    }
    case SB_TOP:
        SetTopRow(0);
        break;
    case SB_BOTTOM:
        // One past the last row, which SetTopRow cuts down to the last possible top row.
        SetTopRow(m_pRows->GetCount());
        break;
    default:
        break;
    }
}

void CXTPReportControl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    EnsureLayout();
    int page = std::max(1, m_rcReportArea.Width());
    switch (nSBCode) {
    case SB_LINELEFT:
        SetHScrollPos(m_nLeftOffset - kHScrollLine);
        break;
    case SB_LINERIGHT:
        SetHScrollPos(m_nLeftOffset + kHScrollLine);
        break;
    case SB_PAGELEFT:
        SetHScrollPos(m_nLeftOffset - page);
        break;
    case SB_PAGERIGHT:
        SetHScrollPos(m_nLeftOffset + page);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_TRACKPOS;
        int pos = static_cast<int>(nPos);
        if (::GetScrollInfo(m_hWnd, SB_HORZ, &si)) pos = si.nTrackPos;
        SetHScrollPos(pos);
        break;
    }
    case SB_LEFT:
        SetHScrollPos(0);
        break;
    case SB_RIGHT:
        // Simply a number larger than any real width; SetHScrollPos reduces it to the furthest
        // offset.
        SetHScrollPos(INT_MAX / 2);
        break;
    default:
        break;
    }
}

void CXTPReportControl::OnSetFocus(CWnd* pOldWnd) {
    m_bHasFocus = TRUE;
    Invalidate(FALSE);
    SendNotifyMessage(NM_SETFOCUS, nullptr);
}

void CXTPReportControl::OnKillFocus(CWnd* pNewWnd) {
    m_bHasFocus = FALSE;
    if (m_hWnd) Invalidate(FALSE);
    SendNotifyMessage(NM_KILLFOCUS, nullptr);
}

void CXTPReportControl::OnCaptureChanged(CWnd* pWnd) {
    // Another window has taken the mouse, so the release that would end the drag will not come
    // here.
    if (pWnd != this && m_pReportHeader->IsDragging()) {
        m_pReportHeader->CancelMouseMode();
        Invalidate(FALSE);
    }
}

BOOL CXTPReportControl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // Outside the client area, such as over the scroll bars, the default cursor is right.
    if (nHitTest == HTCLIENT) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        EnsureLayout();
        // While a column is being resized the cursor stays even if the mouse runs off the grip.
        if (m_pReportHeader->IsResizing() ||
            (m_pReportHeader->IsAllowColumnResize() && m_pReportHeader->HitTestResizeGrip(pt))) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        CXTPReportHitTestInfo info;
        HitTest(pt, &info);
        if (info.iHyperlink >= 0) {
            ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// In a dialog the arrow keys and characters come to the report. Tab is not asked for, so it still
// moves between controls.
UINT CXTPReportControl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CXTPReportControl::OnDestroy() {
    // With the flag off, a later ClearRows will not try to end an edit whose window is gone.
    m_bEditing = FALSE;  // the editors go with the window
    m_bEditPending = FALSE;
    m_pReportHeader->CancelMouseMode();
    m_arrScreenRows.clear();
    CWnd::OnDestroy();
}

// Takes a copy of the font's description, so the sender's handle is not kept. A null font leaves
// the present fonts in place.
LRESULT CXTPReportControl::OnSetFontMsg(WPARAM wParam, LPARAM lParam) {
    HFONT font = reinterpret_cast<HFONT>(wParam);
    if (font) {
        LOGFONT lf{};
        if (::GetObject(font, sizeof(lf), &lf)) {
            m_pPaintManager->SetTextFont(lf);
            m_pPaintManager->SetCaptionFont(lf);
        }
    }
    if (lParam) RedrawControl();
    else InvalidateLayout();
    return 0;
}

// Returns the handle of the paint manager's own font, which is not the handle that WM_SETFONT
// brought.
LRESULT CXTPReportControl::OnGetFontMsg(WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>(m_pPaintManager->GetTextFont()->GetSafeHandle());
}
