// The option T-quote pane's transposed form: in the strike arrangement with
// "FieldType" 2 each grid row is a quote field and each column one contract
// of the strike (one expiry month); the middle column names the fields. The
// scroll bar moves over the fields, the column arrows over the months, and
// only the contracts of the shown columns are subscribed.
#include "panes/option/optionpanewnd.h"

#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "panes/option/optionmodedata.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

int TextWidth(CFontRef* font, const CString& text)
{
    return font ? font->CalcTextSizeCached(nullptr, text).cx : text.GetLength() * 8;
}

// "2026/03", followed by the week code of a weekly series.
CString MonthTitle(const COptContract& c)
{
    CString title;
    title.Format("%d/%s", c.key.nYear, c.key.szMonth);
    if (c.key.szWeek[0] && std::strcmp(c.key.szWeek, "W6") != 0)
        title += c.key.szWeek;
    return title;
}

} // namespace

// ---- the switch ----

void COptionPaneWnd::TakeTransposed()
{
    COptionModeData* s = GetSettings();
    // The spread view reads the month arrangement only.
    const BOOL transposed = s && s->GetType() == 2 && s->m_fieldType == 2 && s->m_showType != 4;
    // A pane on show that changes its form starts its columns afresh: the
    // saved widths and the first column belong to the other form.
    if (transposed != m_bTransposed && m_pRowSet) {
        if (s) {
            s->SetCallGridColWidth(CUIntArray());
            s->SetPutGridColWidth(CUIntArray());
            s->SetFirstCol(0);
        }
        m_nFieldTop = 0;
        for (COptionQuoteGridWnd* grid : {&m_gridCall, &m_gridPut})
            grid->ResetScroll();
    }
    m_bTransposed = transposed;
    for (COptionQuoteGridWnd* grid : {&m_gridCall, &m_gridPut}) {
        grid->SetSortMarkShown(!transposed);
        grid->SetTransposed(transposed);
    }
    if (transposed) {
        // The months of a strike keep their order: no column sort.
        m_nAscending = 0;
        m_nSortColumn = -1;
    }
}

// ---- rows of the grids ----

int COptionPaneWnd::GetGridRowCount() const
{
    if (!m_pRowSet)
        return 0;
    if (m_nShowType == 4)
        return static_cast<int>(m_spreadRows.size());
    return m_bTransposed ? static_cast<int>(m_arrShownCols.GetSize()) : m_pRowSet->GetRowCount();
}

int COptionPaneWnd::GetGridFirstRow() const
{
    if (!m_pRowSet)
        return -1;
    return m_bTransposed ? m_nFieldTop : GetTopRow();
}

int COptionPaneWnd::GetGridVisibleRows() const
{
    if (!m_bTransposed)
        return GetVisibleRowCount();
    if (!m_pRowSet)
        return 0;
    return std::max(0, std::min(m_nPageRows, GetGridRowCount() - m_nFieldTop));
}

void COptionPaneWnd::GetShownDataRows(BOOL callSide, int& first, int& last) const
{
    first = last = 0;
    if (!m_pRowSet)
        return;
    const int rows = m_pRowSet->GetRowCount();
    if (!m_bTransposed) {
        first = GetTopRow();
        last = std::min(rows, first + m_nPageRows);
        return;
    }
    // The grid whose columns are on show: the put grid for the calls too
    // with the puts alone or with the arbitrage columns, the call grid for
    // the puts too with the calls alone.
    const COptionQuoteGridWnd* grid = callSide ? &m_gridCall : &m_gridPut;
    if (callSide && (m_nShowType == 3 || (m_nShowType == 1 && m_bArbitrage)))
        grid = &m_gridPut;
    if (!callSide && m_nShowType == 2)
        grid = &m_gridCall;
    const int count = grid->GetColumnCount();
    const int from = grid->GetFirstShownColumn();
    int to = grid->GetLastShownColumn();
    if (count == 0 || from < 0 || to < 0)
        return;
    if (to + 1 < count)
        ++to;
    first = std::clamp(static_cast<int>(grid->GetColumnID(from)), 0, rows);
    last = std::clamp(static_cast<int>(grid->GetColumnID(to)) + 1, first, rows);
}

BOOL COptionPaneWnd::GridCellTarget(BOOL callSide, int visibleRow, int position, int& dataRow, UINT& field) const
{
    int fieldPosition = -1;
    return (callSide ? m_gridCall : m_gridPut).CellTarget(visibleRow, position, dataRow, fieldPosition, field);
}

int COptionPaneWnd::ButtonDataRow(int id) const
{
    if (!m_pRowSet || id < 100 || id > 299)
        return -1;
    const BOOL callButton = id < 200;
    const int index = id - (callButton ? 100 : 200);
    int row = GetTopRow() + index;
    if (m_bTransposed) {
        // A header column of the grid of that side (the one grid shown with
        // one side alone).
        const COptionQuoteGridWnd& grid = m_nShowType == 2 ? m_gridCall
                                          : m_nShowType == 3 ? m_gridPut
                                          : (callButton ? m_gridCall : m_gridPut);
        row = index < grid.GetColumnCount() ? static_cast<int>(grid.GetColumnID(index)) : -1;
    }
    return row >= 0 && row < m_pRowSet->GetRowCount() ? row : -1;
}

void COptionPaneWnd::HoldGridUpdates(BOOL hold)
{
    m_bHoldUpdates = hold;
    // Neither grid lights a header cell meanwhile.
    m_gridCall.SetColumnDrag(hold);
    m_gridPut.SetColumnDrag(hold);
    if (!hold && m_bRefreshPending)
        RefreshAll();
}

// ---- columns ----

void COptionPaneWnd::BuildTransposedColumns()
{
    CFontRef* digit = GetDigitFont();
    CFontRef* text = GetTextFont();
    const int wide = TextWidth(text, "國");
    std::vector<int> rows;
    CStringArray titles;
    std::vector<int> widths;
    // Every column must hold any field's value.
    int valueWidth = 0;
    for (INT_PTR i = 0; i < m_arrShownCols.GetSize(); ++i)
        valueWidth = std::max(valueWidth, TextWidth(digit, ValueTemplate(m_arrShownCols[i])) + TextWidth(digit, "0") / 2 + 4);
    const int count = m_pRowSet ? m_pRowSet->GetRowCount() : 0;
    for (int r = 0; r < count; ++r) {
        // With one side alone, a month without its contract has no column.
        const BOOL call = m_nShowType != 3;
        COptContract* c = GetContract(r, call);
        if (!c || ((m_nShowType == 2 || m_nShowType == 3) && (c->nIndex < 0 || c->IsPlaceholder())))
            continue;
        const CString title = MonthTitle(*c);
        rows.push_back(r);
        titles.Add(title);
        widths.push_back(std::max({valueWidth, TextWidth(digit, title) + wide * 8 / 10, TextCellWidth(title)}));
    }
    // Widths the user dragged are kept while the columns stay the same.
    if (COptionModeData* s = GetSettings()) {
        const CUIntArray& kept = s->GetCallGridColWidth();
        if (kept.GetSize() == static_cast<INT_PTR>(widths.size()) && s->GetPutGridColWidth().GetSize() == kept.GetSize())
            for (size_t i = 0; i < widths.size(); ++i)
                widths[i] = std::max(16, static_cast<int>(kept[static_cast<INT_PTR>(i)]));
    }
    m_gridCall.SetContractColumns(rows, titles, widths);
    m_gridPut.SetContractColumns(rows, titles, widths);
    // The middle column names the fields.
    for (INT_PTR i = 0; i < m_arrShownCols.GetSize(); ++i)
        m_nMiddleWidth = std::max(m_nMiddleWidth, TextWidth(text, GetColumnTitle(m_arrShownCols[i])) + wide);
}

void COptionPaneWnd::ScrollTransposedColumns(BOOL next)
{
    // Both grids move one month; the shown months are subscribed afresh.
    ScrollBothGrids(next ? 2 : 1, next ? 1452 : 1453, FALSE);
    m_derivedValues.clear();
    SubscribeVisibleRows(TRUE);
    SubscribeSpots();
    BuildEngines(FALSE, FALSE);
    ComputeArbitrage(TRUE);
    if (m_bMenuOpen) {
        m_bRefreshPending = TRUE;
        return;
    }
    for (COptionQuoteGridWnd* grid : {&m_gridCall, &m_gridPut}) {
        grid->Invalidate(FALSE);
        grid->UpdateWindow();
    }
}

// ---- the middle column ----

void COptionPaneWnd::DrawTransposedMiddle(CDC* dc, const CRect& box)
{
    CColorSet* scheme = GetColorSet();
    CFontRef* text = GetTextFont();
    const int visible = GetGridVisibleRows();
    for (int i = 0; i < visible; ++i) {
        const INT_PTR position = m_nFieldTop + i;
        if (position >= m_arrShownCols.GetSize())
            break;
        const UINT id = m_arrShownCols[position];
        // The derived rows belong to the calls-and-puts view.
        if (id >= 1000 && m_nShowType != 1)
            break;
        const CRect cell = MiddleCellRect(i);
        CRect overlap;
        if (!overlap.IntersectRect(&cell, &box))
            continue;
        const COLORREF back = scheme ? scheme->GetColor(i % 2 == 0 ? 212 : 213) : RGB(255, 255, 255);
        dc->FillSolidRect(&cell, back);
        CFont* old = text ? dc->SelectObject(text->GetFont()) : nullptr;
        const COLORREF colour = scheme ? scheme->GetColor(21) : RGB(0, 0, 0);
        auto light = [](COLORREF c) { return GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114; };
        const COLORREF shown = std::abs(light(colour) - light(back)) >= 80000 ? colour
                               : light(back) > 128000 ? RGB(0, 0, 0) : RGB(255, 255, 255);
        const COLORREF oldColour = dc->SetTextColor(shown);
        CRect r = cell;
        dc->DrawText(GetColumnTitle(id), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        dc->SetTextColor(oldColour);
        if (old)
            dc->SelectObject(old);
    }
}

// ---- the grid's side of it ----

void COptionQuoteGridWnd::SetContractColumns(const std::vector<int>& dataRows, const CStringArray& titles,
                                             const std::vector<int>& widths)
{
    m_columns.RemoveAll();
    m_titles.RemoveAll();
    m_widths.clear();
    m_natural.clear();
    m_bLaidOut = FALSE;
    if (dataRows.size() != widths.size() || static_cast<INT_PTR>(dataRows.size()) != titles.GetSize())
        return;
    for (size_t i = 0; i < dataRows.size(); ++i) {
        m_columns.Add(static_cast<UINT>(dataRows[i]));
        m_titles.Add(titles[static_cast<INT_PTR>(i)]);
    }
    m_widths = widths;
    m_natural = widths;
    SetScrollColumn(m_nScrollCol);
}

CString COptionQuoteGridWnd::GetHeaderTitle(int position) const
{
    if (m_bTransposed)
        return position >= 0 && position < m_titles.GetSize() ? m_titles[position] : CString();
    return m_pane ? m_pane->GetColumnTitle(GetColumnID(position)) : CString();
}

int COptionQuoteGridWnd::ColumnOfDataRow(int dataRow) const
{
    for (int p = 0; p < GetColumnCount(); ++p)
        if (static_cast<int>(m_columns[p]) == dataRow)
            return p;
    return -1;
}

BOOL COptionQuoteGridWnd::CellTarget(int visibleRow, int position, int& dataRow, int& fieldPosition,
                                     UINT& field) const
{
    if (!m_pane || visibleRow < 0 || position < 0 || position >= GetColumnCount() ||
        visibleRow >= m_pane->GetGridVisibleRows())
        return FALSE;
    const int first = m_pane->GetGridFirstRow();
    if (first < 0)
        return FALSE;
    const CUIntArray& fields = m_pane->GetShownColumns();
    if (m_bTransposed) {
        dataRow = static_cast<int>(m_columns[position]);
        fieldPosition = first + visibleRow;
        if (fieldPosition >= fields.GetSize())
            return FALSE;
        field = fields[fieldPosition];
        return TRUE;
    }
    dataRow = first + visibleRow;
    fieldPosition = position;
    field = m_columns[position];
    return TRUE;
}

void COptionQuoteGridWnd::InvalidateDataRow(int dataRow)
{
    if (!m_pane || !GetSafeHwnd())
        return;
    if (!m_bTransposed) {
        InvalidateRow(dataRow - m_pane->GetGridFirstRow());
        return;
    }
    const int column = ColumnOfDataRow(dataRow);
    if (column < 0)
        return;
    CRect client;
    GetClientRect(&client);
    CRect r = GetCellRect(-1, column);
    r.top = m_nHeaderHeight;
    r.bottom = client.bottom;
    if (!r.IsRectEmpty())
        InvalidateRect(&r, FALSE);
}

void COptionQuoteGridWnd::InvalidateDataCell(int dataRow, int fieldPosition)
{
    if (!m_pane || !GetSafeHwnd())
        return;
    const int first = m_pane->GetGridFirstRow();
    if (m_bTransposed) {
        const int column = ColumnOfDataRow(dataRow);
        if (column >= 0)
            InvalidateCell(fieldPosition - first, column);
        return;
    }
    InvalidateCell(dataRow - first, fieldPosition);
}

void COptionQuoteGridWnd::InvalidateDataField(int dataRow, UINT field)
{
    if (!m_pane)
        return;
    const CUIntArray& fields = m_pane->GetShownColumns();
    for (INT_PTR p = 0; p < fields.GetSize(); ++p)
        if (fields[p] == field && (m_bTransposed || p < GetColumnCount()))
            InvalidateDataCell(dataRow, static_cast<int>(p));
}

BOOL COptionQuoteGridWnd::HitTestScreenPoint(CPoint screen, int* column, UINT* gridId) const
{
    if (!GetSafeHwnd() || !(GetStyle() & WS_VISIBLE))
        return FALSE;
    CPoint point = screen;
    ScreenToClient(&point);
    const int position = HitTestHeader(point);
    if (position < 0)
        return FALSE;
    if (column)
        *column = position;
    if (gridId)
        *gridId = static_cast<UINT>(GetDlgCtrlID());
    return TRUE;
}
