// The option pane's spread quote grid: columns, header groups, painting and
// the order column.
#include "panes/option/optionspreadgridwnd.h"

#include "common/paint/colorset.h"
#include "common/paint/quotecell.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "pages/view/paneservices.h"
#include "common/base/sysparam.h"
#include "panes/option/optionorder.h"
#include "panes/option/optionpanewnd.h"
#include "win32/ctrl.h"

#include <algorithm>

namespace {

// Holds the columns, header groups and rows that the option pane hands over, and turns them into
// boxes for painting and mouse hits. The setters only store; LayoutColumns has to run after a
// change to widths, groups, metrics or the scroll column, because drawing and hit testing read the
// boxes it builds. Painting goes from the background to the header and then row by row, with
// colours and fonts taken from the pane. Visible rows count from 0 at the top of the page, and
// m_nFirstRow is added to reach an index into m_rows. A double click or a cursor query is resolved
// to a cell and passed to the order code.
constexpr COLORREF kGridLine = RGB(119, 120, 123);

COLORREF Colour(CColorSet* scheme, int entry)
{
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

int TextWidth(CDC* dc, CFontRef* font, const CString& text)
{
    // The font reference measures first, then whatever font the DC has selected; with neither,
    // each unit of text length counts as 8 pixels, so a length of 5 gives 40.
    if (font)
        return font->CalcTextSizeCached(dc, text).cx;
    return dc ? dc->GetTextExtent(text).cx : text.GetLength() * 8;
}

// As used below, 0 draws no lines, 1 draws row and column lines, and 2 draws column lines only; a
// value other than 0 also closes the header band.
int GridLineType()
{
    return g_pSysParam ? g_pSysParam->GetGridLineType() : 0;
}

} // namespace

IMPLEMENT_DYNAMIC(CSpreadQuoteGridWnd, CWnd)

BEGIN_MESSAGE_MAP(CSpreadQuoteGridWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_PRINT, OnPrint)
    ON_MESSAGE(WM_PRINTCLIENT, OnPrint)
    ON_CONTROL(CBN_SELENDOK, 1281, OnMonthChosen)
END_MESSAGE_MAP()

BOOL CSpreadQuoteGridWnd::Create(COptionPaneWnd* pane, UINT id)
{
    m_pane = pane;
    // Without CS_DBLCLKS Windows sends no double-click messages to this window, and
    // OnLButtonDblClk would not run.
    const CString cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    // The window starts hidden and with no size, so the caller has to place and show it.
    // WS_CLIPCHILDREN keeps the grid's painting off the child controls in the header.
    return CWnd::Create(cls, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pane, id);
}

// ---- what the pane hands over ----

void CSpreadQuoteGridWnd::SetHeaderRows(int rows)
{
    // Zero rows would make the header band 0 high, as the band is a product of this count.
    m_nHeaderRows = std::max(rows, 1);
}

void CSpreadQuoteGridWnd::SetHeaderGroups(const std::vector<CSpreadLayoutRecord>& groups)
{
    m_groups = groups;
}

void CSpreadQuoteGridWnd::SetColumnRecords(const std::vector<CSpreadLayoutRecord>& columns)
{
    m_columns = columns;
    // Columns that stay keep their width, added ones get 60 and surplus widths are dropped.
    m_widths.resize(m_columns.size(), 60);
    // Keeps the scroll column inside a shorter column list; with no columns it becomes 0.
    m_nScrollCol = std::clamp(m_nScrollCol, 0, std::max(0, GetColumnCount() - 1));
}

void CSpreadQuoteGridWnd::SetColumnWidths(const std::vector<int>& widths)
{
    m_widths = widths;
    m_widths.resize(m_columns.size(), 60);
    for (int& w : m_widths)
        w = std::max(w, 8);
}

int CSpreadQuoteGridWnd::GetColumnWidth(int column) const
{
    // The width 0 for a column out of range gives an empty box, which IsColumnShown then reports
    // as not shown.
    if (column < 0 || column >= kMaxColumns || column >= static_cast<int>(m_widths.size()))
        return 0;
    return m_widths[static_cast<size_t>(column)];
}

void CSpreadQuoteGridWnd::SetRows(const std::vector<COptionSpreadRow>& rows)
{
    m_rows = rows;
}

void CSpreadQuoteGridWnd::SetRow(int index, const COptionSpreadRow& row)
{
    // The index counts data rows, not visible ones, and one out of range is ignored.
    if (index >= 0 && index < static_cast<int>(m_rows.size()))
        m_rows[static_cast<size_t>(index)] = row;
}

void CSpreadQuoteGridWnd::SetCell(int index, int column, const COptionGridCell& cell)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    auto& cells = m_rows[static_cast<size_t>(index)].cells;
    // The row's cell list is not grown here: a column past its end is dropped.
    if (column >= 0 && column < static_cast<int>(cells.size()))
        cells[static_cast<size_t>(column)] = cell;
}

void CSpreadQuoteGridWnd::SetFirstRow(int row)
{
    m_nFirstRow = std::max(row, 0);
}

void CSpreadQuoteGridWnd::SetMetrics(int textHeight, int rowHeight)
{
    m_nTextHeight = std::max(textHeight, 1);
    // The row height is a divisor in GetPageRows and HitTestCell, so it must not be 0.
    m_nRowHeight = std::max(rowHeight, 1);
}

int CSpreadQuoteGridWnd::GetHeaderBandHeight() const
{
    return spreadgrid::HeaderBandHeight(m_nTextHeight, m_groups, m_nHeaderRows);
}

int CSpreadQuoteGridWnd::GetPageRows() const
{
    if (!GetSafeHwnd())
        return 0;
    CRect client;
    GetClientRect(&client);
    // Counts whole rows only: a client height of 220 with a band of 44 and rows of 20 gives 176 /
    // 20 = 8, and the 16 pixels left over get no row.
    return std::max(0, (client.Height() - GetHeaderBandHeight()) / m_nRowHeight);
}

int CSpreadQuoteGridWnd::GetVisibleRowCount() const
{
    // With 10 rows and first row 7 this is at most 3; a first row past the end gives 0 instead of
    // a negative count.
    return std::max(0, std::min(GetPageRows(), static_cast<int>(m_rows.size()) - m_nFirstRow));
}

// ---- columns ----

void CSpreadQuoteGridWnd::ResetScroll()
{
    // Changes the state only; the boxes keep their old places until LayoutColumns runs.
    m_nScrollCol = 0;
    m_nAlignMode = 1;
}

BOOL CSpreadQuoteGridWnd::ScrollColumn(UINT command)
{
    const int count = GetColumnCount();
    if (count == 0)
        return FALSE;
    if (command == 1452) {
        // Scrolling on stops once the final column has its full width on show. This reads the
        // boxes of the last layout, so they must be current.
        if (IsColumnFullyShown(count - 1) || m_nScrollCol >= count - 1)
            return FALSE;
        ++m_nScrollCol;
        m_nAlignMode = 2;
    } else if (command == 1453) {
        if (m_nScrollCol <= 0)
            return FALSE;
        --m_nScrollCol;
        // Back at the first column the mode is 1 again, as after ResetScroll; other positions use
        // 2.
        m_nAlignMode = m_nScrollCol == 0 ? 1 : 2;
    } else {
        return FALSE;
    }
    LayoutColumns();
    if (GetSafeHwnd())
        Invalidate(FALSE);
    return TRUE;
}

BOOL CSpreadQuoteGridWnd::IsColumnShown(int column) const
{
    // An empty rectangle counts as not shown even when the flag is set, which covers columns of
    // width 0.
    return column >= 0 && column < static_cast<int>(m_boxes.size()) && m_boxes[static_cast<size_t>(column)].shown &&
           !m_boxes[static_cast<size_t>(column)].rect.IsRectEmpty();
}

BOOL CSpreadQuoteGridWnd::IsColumnFullyShown(int column) const
{
    if (!IsColumnShown(column))
        return FALSE;
    const CSpreadColumnBox& box = m_boxes[static_cast<size_t>(column)];
    // A column cut by the right edge is narrower than its stored width, while one widened for its
    // group may be wider, hence the comparison with >=.
    return box.rect.Width() >= GetColumnWidth(column);
}

int CSpreadQuoteGridWnd::GetLastShownColumn() const
{
    // Stays -1 when no column is on show; OnSize tests for that before it indexes the boxes.
    int last = -1;
    for (int c = 0; c < static_cast<int>(m_boxes.size()); ++c)
        if (IsColumnShown(c))
            last = c;
    return last;
}

void CSpreadQuoteGridWnd::LayoutColumns()
{
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    const int band = GetHeaderBandHeight();
    const int count = GetColumnCount();
    // Boxes are rebuilt from the stored widths each time, so the widening done for a group does
    // not add up over repeated layouts.
    m_boxes.assign(static_cast<size_t>(count), CSpreadColumnBox{});
    // Whole widths first: the group layout widens and clips them.
    int x = 0;
    for (int c = 0; c < count; ++c) {
        CSpreadColumnBox& box = m_boxes[static_cast<size_t>(c)];
        // With a client width of 150, widths of 60 and scroll column 1, column 1 starts at 0,
        // column 2 at 60 and column 3 at 120; column 4 would start at 180 and is hidden.
        if (c < m_nScrollCol || x >= client.right) {
            box.shown = false;
            continue;
        }
        const int w = GetColumnWidth(c);
        // A client no taller than the band gives boxes of height 0, so all columns then count as
        // not shown.
        box.rect = CRect(x, band, x + w, std::max<int>(band, client.bottom));
        box.header = CRect(box.rect.left, 0, box.rect.right, band);
        x += w;
    }
    spreadgrid::LayoutHeaderGroups(m_boxes, m_groups, client.right, band, m_nHeaderRows);
    for (CSpreadColumnBox& box : m_boxes) {
        if (!box.shown)
            continue;
        // Cutting waits until the groups are done, because they sum whole widths. In the example
        // above column 3 ends at 150 instead of 180.
        box.rect.right = std::min<int>(box.rect.right, client.right);
        box.header.right = std::min<int>(box.header.right, client.right);
        if (box.rect.left >= client.right)
            box.shown = false;
    }
    for (CSpreadLayoutRecord& g : m_groups) {
        if (g.kind != 2 || !g.child || !g.child->GetSafeHwnd())
            continue;
        // The group layout leaves an empty rectangle when the group has no room or no shown
        // column, and its control must then disappear too.
        if (g.rect.IsRectEmpty()) {
            g.child->ShowWindow(SW_HIDE);
            continue;
        }
        // This rectangle is in screen coordinates, but only its height is used, so it needs no
        // conversion.
        CRect own;
        g.child->GetWindowRect(&own);
        const int height = own.Height() > 0 ? own.Height() : g.minHeight;
        // Centres the control in its header row: a height of 18 in a row of 22 puts it 2 pixels
        // down. A control taller than the row starts at the row's top.
        const int top = g.rect.top + std::max(0, (g.rect.Height() - height) / 2);
        g.child->MoveWindow(g.rect.left, top, g.rect.Width(), height, TRUE);
        g.child->ShowWindow(SW_SHOW);
    }
}

CRect CSpreadQuoteGridWnd::GetHeaderRect() const
{
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    return CRect(0, 0, client.right, GetHeaderBandHeight());
}

CRect CSpreadQuoteGridWnd::GetHeaderCellRect(int column) const
{
    if (!IsColumnShown(column))
        return CRect();
    return m_boxes[static_cast<size_t>(column)].header;
}

CRect CSpreadQuoteGridWnd::GetCellRect(int visibleRow, int column) const
{
    // The row number is not checked against the rows held, so callers that need a filled row must
    // test that themselves, as HitTestCell does.
    if (!IsColumnShown(column) || visibleRow < 0)
        return CRect();
    const CRect& r = m_boxes[static_cast<size_t>(column)].rect;
    // With a band of 44 and rows of 20, visible row 3 runs from 104 to 124.
    const int top = GetHeaderBandHeight() + visibleRow * m_nRowHeight;
    return CRect(r.left, top, r.right, top + m_nRowHeight);
}

BOOL CSpreadQuoteGridWnd::HitTestCell(CPoint point, int& visibleRow, int& column) const
{
    const int band = GetHeaderBandHeight();
    if (point.y < band)
        return FALSE;
    // This output is written before the remaining tests, so it may have changed even when the
    // result is FALSE; the column is set only on a hit.
    visibleRow = (point.y - band) / m_nRowHeight;
    if (visibleRow >= GetVisibleRowCount())
        return FALSE;
    for (int c = 0; c < GetColumnCount(); ++c)
        if (GetCellRect(visibleRow, c).PtInRect(point)) {
            column = c;
            return TRUE;
        }
    return FALSE;
}

void CSpreadQuoteGridWnd::InvalidateGridRow(int visibleRow)
{
    if (!GetSafeHwnd() || visibleRow < 0)
        return;
    CRect client;
    GetClientRect(&client);
    const int top = GetHeaderBandHeight() + visibleRow * m_nRowHeight;
    CRect r(0, top, client.right, top + m_nRowHeight);
    InvalidateRect(&r, FALSE);
}

// ---- painting ----

BOOL CSpreadQuoteGridWnd::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased, since Paint fills it itself; erasing here as well would
    // flicker.
    return TRUE;
}

// A new size is laid out from the scroll column (mode 3); when every column
// up to the last shown one fits, the grid goes back to its first column and
// aligns from the left, unless the final column shows wider than its width.
void CSpreadQuoteGridWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) {
        // (the month combo of the header goes with the columns)
        LayoutColumns();
        return;
    }
    // The mode is set before the layout and replaced by 1 below if everything fits from the first
    // column.
    m_nAlignMode = 3;
    LayoutColumns();
    const int last = GetLastShownColumn();
    if (last >= 0) {
        const int shown = m_boxes[static_cast<size_t>(last)].rect.Width();
        int x = cx - shown;
        // Subtracts the widths of all columns before the last shown one, including those scrolled
        // off at the left. In a width of 300 with five columns of 60, x goes from 240 down to 0,
        // so they fit and the scroll column can return to 0.
        for (int c = last - 1; c >= 0 && x >= 0; --c)
            x -= GetColumnWidth(c);
        const BOOL wideEnd = last == GetColumnCount() - 1 && shown > GetColumnWidth(last);
        if (x >= 0 && !wideEnd) {
            m_nAlignMode = 1;
            if (m_nScrollCol != 0) {
                m_nScrollCol = 0;
                LayoutColumns();
            }
        }
    }
    Invalidate(FALSE);
}

void CSpreadQuoteGridWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    CRect box = dc.m_ps.rcPaint;
    box &= client;
    // With no usable update rectangle the whole client area is painted.
    if (box.IsRectEmpty())
        box = client;
    CDC* mem = GetSharedMemDC(client.Width(), client.Height());
    if (!mem) {
        // Without a memory DC the grid is drawn straight to the window.
        Paint(&dc, box);
        return;
    }
    Paint(mem, box);
    // Only the update box is sure to have been painted in the memory DC, so no more than that is
    // copied.
    dc.BitBlt(box.left, box.top, box.Width(), box.Height(), mem, box.left, box.top, SRCCOPY);
}

LRESULT CSpreadQuoteGridWnd::OnPrint(WPARAM wParam, LPARAM)
{
    // Both print messages carry the target DC in wParam; the drawing goes there directly and
    // covers the whole client area.
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    if (!dc)
        return 0;
    CRect client;
    GetClientRect(&client);
    Paint(dc, client);
    return 1;
}

void CSpreadQuoteGridWnd::Paint(CDC* dc, const CRect& box)
{
    if (!m_pane || !dc)
        return;
    CColorSet* scheme = m_pane->GetColorSet();
    // This fill is what remains visible below the last row and to the right of the last column.
    dc->FillSolidRect(&box, Colour(scheme, 20));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawHeader(dc, box);
    // Read once per paint and before the rows, because DrawCell compares strikes with this copy.
    m_strAtm = m_pane->GetAtTheMoneyStrike();
    for (int v = 0; v < GetPageRows(); ++v)
        DrawRow(dc, v, box);
    dc->SetBkMode(oldMode);
}

void CSpreadQuoteGridWnd::DrawHeader(CDC* dc, const CRect& box)
{
    CColorSet* scheme = m_pane->GetColorSet();
    const CRect band = GetHeaderRect();
    CRect overlap;
    if (!overlap.IntersectRect(&band, &box))
        return;
    dc->FillSolidRect(&band, Colour(scheme, 50));
    CFontRef* font = m_pane->GetTextFont();
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    const COLORREF oldColour = dc->SetTextColor(Colour(scheme, 56));
    // The least room for a caption is one wide character plus three dots; narrower groups show the
    // dots alone.
    const int ellipsisWidth = TextWidth(dc, font, "國...");
    for (const CSpreadLayoutRecord& g : m_groups) {
        if (g.rect.IsRectEmpty())
            continue;
        // Drawn once, when one of the group's columns is on show.
        const bool shown = std::any_of(g.columns.begin(), g.columns.end(), [this](int c) {
            return c < kMaxColumns && IsColumnShown(c);
        });
        if (!shown)
            continue;
        CRect r = g.rect;
        r.DeflateRect(1, 1);
        CString caption;
        // Kind 2 groups get no caption, since LayoutColumns places a child control in their
        // rectangle.
        if (g.kind != 2 && g.captionId >= 0)
            caption.LoadString(static_cast<UINT>(g.captionId));
        if (!caption.IsEmpty() && r.Width() < ellipsisWidth)
            caption = "...";
        const UINT align = g.captionFormat == 1 ? DT_CENTER : (g.captionFormat == 2 ? DT_RIGHT : DT_LEFT);
        dc->DrawText(caption, &r, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    dc->SetTextColor(oldColour);
    if (old)
        dc->SelectObject(old);
    for (int c = 0; c < GetColumnCount(); ++c) {
        const CRect cell = GetHeaderCellRect(c);
        if (!cell.IsRectEmpty() && overlap.IntersectRect(&cell, &box))
            DrawHeaderCell(dc, c);
    }
    // The line that closes the header band.
    if (GridLineType() != 0)
        dc->FillSolidRect(0, band.bottom - 1, band.Width(), 1, kGridLine);
}

void CSpreadQuoteGridWnd::DrawHeaderCell(CDC* dc, int column)
{
    CColorSet* scheme = m_pane->GetColorSet();
    CFontRef* font = m_pane->GetTextFont();
    CRect r = GetHeaderCellRect(column);
    r.DeflateRect(1, 1);
    // No sort mark, no hot fill and no edges: the title alone.
    CString title;
    const CSpreadLayoutRecord& rec = m_columns[static_cast<size_t>(column)];
    // A negative caption id means the column has no title.
    if (rec.captionId >= 0)
        title.LoadString(static_cast<UINT>(rec.captionId));
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    if (r.Width() < TextWidth(dc, font, "國..."))
        title = "...";
    // Together with the deflation this matches the text box in DrawCell, so right-aligned titles
    // and values share an edge: a column from 0 to 60 ends its text at 57 in both.
    r.right -= 2;
    const COLORREF oldColour = dc->SetTextColor(Colour(scheme, 56));
    const UINT align = rec.captionFormat == 1 ? DT_CENTER : (rec.captionFormat == 2 ? DT_RIGHT : DT_LEFT);
    dc->DrawText(title, &r, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc->SetTextColor(oldColour);
    if (old)
        dc->SelectObject(old);
}

void CSpreadQuoteGridWnd::DrawRow(CDC* dc, int visibleRow, const CRect& box)
{
    const int dataRow = visibleRow + m_nFirstRow;
    // The page may reach past the data; such rows are left as plain background.
    if (dataRow < 0 || dataRow >= static_cast<int>(m_rows.size()))
        return;
    CRect client;
    GetClientRect(&client);
    const int top = GetHeaderBandHeight() + visibleRow * m_nRowHeight;
    CRect row(0, top, client.right, top + m_nRowHeight);
    CRect overlap;
    if (!overlap.IntersectRect(&row, &box))
        return;
    CColorSet* scheme = m_pane->GetColorSet();
    // The stripes follow the position on the page, not the data row, so the top row is always
    // filled and a data row changes its shade when it moves by one.
    if (visibleRow % 2 == 0)
        dc->FillSolidRect(&row, Colour(scheme, 58));
    const int lines = GridLineType();
    if (lines == 1) {
        // Each row draws its own bottom line, so only the first needs a top line; the column lines
        // below work the same way, with a left line for column 0 only.
        if (visibleRow == 0)
            dc->FillSolidRect(0, row.top, row.Width(), 1, kGridLine);
        dc->FillSolidRect(0, row.bottom - 1, row.Width(), 1, kGridLine);
    }
    const COptionSpreadRow& data = m_rows[static_cast<size_t>(dataRow)];
    for (int c = 0; c < GetColumnCount(); ++c) {
        const CRect cell = GetCellRect(visibleRow, c);
        // A row may hold fewer cells than there are columns; the missing ones are skipped.
        if (cell.IsRectEmpty() || c >= static_cast<int>(data.cells.size()))
            continue;
        DrawCell(dc, data.cells[static_cast<size_t>(c)], c, cell);
        if (lines == 1 || lines == 2) {
            if (c == 0)
                dc->FillSolidRect(cell.left, cell.top, 1, cell.Height(), kGridLine);
            dc->FillSolidRect(cell.right - 1, cell.top, 1, cell.Height(), kGridLine);
        }
    }
}

int CSpreadQuoteGridWnd::TextColourEntry(int column, const COptionGridCell& cell, const CString& atmStrike)
{
    // The match is on exact text: with strike "18000" a cell "18000" gets entry 466, but "18000.0"
    // keeps its own colour. An empty strike is ruled out, as it would match empty cells.
    if ((column == 8 || column == 9) && !atmStrike.IsEmpty() && cell.text == atmStrike)
        return 466;
    return cell.textColor;
}

void CSpreadQuoteGridWnd::DrawCell(CDC* dc, const COptionGridCell& cell, int column, const CRect& rect)
{
    CColorSet* scheme = m_pane->GetColorSet();
    CFontRef* font = m_pane->GetDigitFont();
    CRect textRect = rect;
    textRect.DeflateRect(1, 1);
    textRect.right -= 2;
    // A column cut to 4 pixels or less has no room left after the margins, so neither text nor
    // mark is drawn.
    if (textRect.IsRectEmpty())
        return;
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CString text = cell.text;
    // Measured before FitTextToCell, which is given the text by address, so the frame and the
    // limit background are sized from the cell's own text.
    const int textWidth = TextWidth(dc, font, text) + 2;
    // Gives a box of the wanted width at the right of the text area, centred in height and never
    // wider than that area. For a text area from 61 to 117 and a width of 40 it starts at 77; with
    // a text height of 14 and 18 pixels available it is 16 high and starts 1 pixel down.
    auto rightBox = [&](int width) {
        CRect b = textRect;
        b.left = std::max<int>(textRect.left, textRect.right - width);
        const int h = std::min<int>(textRect.Height(), m_nTextHeight + 2);
        b.top = textRect.top + (textRect.Height() - h) / 2;
        b.bottom = b.top + h;
        return b;
    };
    if (cell.changed) {
        // The program's update mark, or with the change background off a
        // frame as wide as the text.
        if (g_pSysParam && g_pSysParam->GetShowDataUpdateBkClr()) {
            FillHighlightedCell(this, dc, scheme, font, nullptr, rect, 48, FALSE, FALSE);
        } else {
            const CRect frame = rightBox(textWidth - 2);
            CBrush brush(Colour(scheme, 60));
            dc->FrameRect(&frame, &brush);
        }
    }
    // Right alignment is the starting value; the fitting call gets its address, and a result of 0
    // switches the text to the left.
    int align = 2;
    FitTextToCell(dc, font, &text, &align, textRect, 48);
    const COLORREF colour = Colour(scheme, TextColourEntry(column, cell, m_strAtm));
    // Entry 20 is the grid's ordinary background, so it needs no fill. The fill has to come before
    // DrawText or it would cover the price.
    if ((column == 6 || column == 10) && cell.bkColor != 20) {
        // A price at its limit stands on the limit's background.
        const CRect back = rightBox(textWidth + 2);
        dc->FillSolidRect(&back, Colour(scheme, cell.bkColor));
    }
    const COLORREF oldColour = dc->SetTextColor(colour);
    const UINT flags = (align == 0 ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    dc->DrawText(text, &textRect, flags);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    if (old)
        dc->SelectObject(old);
}

// The month combo in the header tells the pane.
void CSpreadQuoteGridWnd::OnMonthChosen()
{
    if (CWnd* combo = GetDlgItem(1281); combo && m_pane)
        m_pane->SendMessage(WM_COMMAND, MAKEWPARAM(1281, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo->m_hWnd));
}

// ---- orders ----

void CSpreadQuoteGridWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    int row = -1, column = -1;
    // The row passed on is the visible row, not the data row. OnSetCursor makes the same call with
    // TRUE as the last argument, so that flag alone separates a double click from a cursor query.
    if (m_pane && HitTestCell(point, row, column))
        optionorder::OrderSpreadFromCell(m_pane, row, column, FALSE);
    CWnd::OnLButtonDblClk(flags, point);
}

BOOL CSpreadQuoteGridWnd::OnSetCursor(CWnd*, UINT hitTest, UINT)
{
    if (hitTest != HTCLIENT)
        return FALSE;
    CPoint point;
    ::GetCursorPos(&point);
    // The cursor message carries no position, so the mouse is read in screen coordinates and
    // converted to the client coordinates that HitTestCell expects.
    ScreenToClient(&point);
    int row = -1, column = -1;
    // Over the order column the frame sets the order cursor when the leg trades.
    if (m_pane && HitTestCell(point, row, column) && optionorder::OrderSpreadFromCell(m_pane, row, column, TRUE))
        return TRUE;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // TRUE ends the handling of the message, so the arrow just set stays in place.
    return TRUE;
}
