// The tick-list base window.
#include "panes/tick/lists/razbase.h"

#include "common/paint/colorset.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"

#include <algorithm>

// Draws a scrolling list of tick rows in columns, with a header above and a scroll bar at the
// right. Notifications rebuild m_rows, then set the bar, then measure the columns, and finally
// repaint as little as they can. That order matters, because column widths come from the visible
// rows and those depend on the bar's position. m_lastRow holds the last row index as of the latest
// bar update, and comparing it with the new count tells how many rows were added. Painting goes
// through DrawList, which works out the row range and rectangles before cells are drawn.
IMPLEMENT_DYNCREATE(RAZBaseWnd, CTickListWnd)

BEGIN_MESSAGE_MAP(RAZBaseWnd, CTickListWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kQuoteLimitUp = 10;
constexpr int kQuoteLimitDown = 11;
constexpr int kBarWidth = 16;
// Two pixels more than the bar itself, which leaves a small gap between the rows and the bar.
constexpr int kBarRoom = 18;

int SchemeStyle(CColorSet* scheme) { return scheme ? scheme->GetStyle() : 0; }

} // namespace

// Both remembered quotes start as missing, so the first real value counts as a change and repaints
// the list.
RAZBaseWnd::RAZBaseWnd() : m_lastQuote10(QV_MISSING), m_lastQuote11(QV_MISSING) {}
RAZBaseWnd::~RAZBaseWnd() = default;

// ---- geometry ----

BOOL RAZBaseWnd::ReserveForBar() { return GetHostModeData() && !IsFullScreenBare(this); }

// Keeps a one-pixel border and, on request, leaves room for the bar. In a client 200 wide with a
// title height of 20 the header spans 1 to 181 across with the reserve, or 1 to 199 without it,
// and 1 to 21 down.
void RAZBaseWnd::GetHeaderRect(CRect& rect, BOOL reserve) {
    GetClientRect(&rect);
    rect.left += 1;
    rect.top += 1;
    rect.right -= 1;
    rect.bottom = rect.top + m_titleHeight;
    if (reserve && ReserveForBar()) rect.right -= kBarRoom;
}

void RAZBaseWnd::GetBodyRect(CRect& rect, BOOL reserve) {
    CRect header;
    GetHeaderRect(header, reserve);
    GetClientRect(&rect);
    rect.DeflateRect(1, 1);
    // The body starts exactly where the header ends, so a change of title height moves both
    // together.
    rect.top = header.bottom;
    if (reserve && ReserveForBar()) rect.right -= kBarRoom;
}

void RAZBaseWnd::GetScrollBarRect(CRect& rect) {
    GetClientRect(&rect);
    rect.top += 1;
    rect.right -= 1;
    rect.bottom -= 1;
    rect.left = rect.right - kBarWidth;
    // In bare full-screen mode the bar is pushed out of view: in a client 200 wide it would start
    // at 183, and 17 more puts it at 200, just past the edge.
    if (GetHostModeData() && IsFullScreenBare(this)) rect.OffsetRect(17, 0);
}

BOOL RAZBaseWnd::NeedsScrollBar() {
    if (!GetStockKey() || !GetSafeHwnd()) return FALSE;
    CRect body;
    GetBodyRect(body, TRUE);
    // Only whole rows count. A body 78 high with rows of 15 holds 5, so 5 rows need no bar and 6
    // do. While the row height is still 0 nothing fits, and a single row is enough to ask for the
    // bar.
    const int visible = m_rowHeight > 0 ? std::max(body.Height() / m_rowHeight, 0) : 0;
    return visible < m_rows.GetRowCount();
}

// Gives the rows to draw, both ends included, or -1 for both when there are none. Without
// scrolling that is every row, even if the caller's body is too small for them.
void RAZBaseWnd::GetVisibleRange(BOOL scrolling, int& first, int& last) {
    first = last = -1;
    const int lastRow = m_rows.GetRowCount() - 1;
    if (lastRow < 0) return;
    if (!scrolling) {
        first = 0;
        last = lastRow;
        return;
    }
    const int page = GetScrollPage();
    if (page <= 0) return;
    first = std::max(GetScrollPosition(), 0);
    // The page may reach beyond the data: at position 3 with a page of 5 and 7 rows in all, the
    // range is 3 to 6.
    last = std::min(first + page - 1, lastRow);
}

CRect RAZBaseWnd::GetRowRect(int row) {
    const BOOL s = NeedsScrollBar();
    int first = -1;
    int last = -1;
    GetVisibleRange(s, first, last);
    // Rows outside the visible range give an empty rectangle, which PaintNow ignores, so callers
    // need no test of their own.
    if (row < first || row > last || m_rowHeight <= 0) return CRect();
    CRect body;
    GetBodyRect(body, s);
    const int top = body.top + (row - first) * m_rowHeight;
    if (top >= body.bottom) return CRect();
    // A last row that only partly fits is cut at the body's bottom edge.
    return CRect(body.left, top, body.right, std::min(top + m_rowHeight, body.bottom));
}

// ---- creation and sizing ----

int RAZBaseWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickListWnd::OnCreate(lpcs) == -1) return -1;
    // The bar must exist before any layout; if it cannot be made, creation of the list fails as a
    // whole.
    if (!CreateScrollBar()) return -1;
    MeasureHeights();
    return 0;
}

void RAZBaseWnd::OnSize(UINT type, int cx, int cy) {
    // Calls CWnd directly, so the tick list base's own size handling does not run for this window.
    CWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED && cx != 0 && cy != 0) {
        // Reason 4 keeps the scroll position if it can. The bar is updated first because the
        // measuring that follows looks only at the rows now visible.
        UpdateScrollBar(4);
        RecalcColumnWidths(TRUE);
        LayoutScrollBar(cx, cy);
    } else if (m_scroll && m_scroll->GetSafeHwnd()) {
        m_scroll->ShowWindow(SW_HIDE);
    }
}

void RAZBaseWnd::LayoutScrollBar(int cx, int cy) {
    m_rcList.SetRect(0, 0, cx, cy);
    m_rcList.DeflateRect(1, 1);
    // The bar's window is always moved into place but shown only when rows overflow and the window
    // is not in bare full-screen mode.
    const BOOL shown = NeedsScrollBar() && !IsFullScreenBare(this);
    if (m_scroll && m_scroll->GetSafeHwnd()) {
        m_scroll->MoveWindow(m_rcList.right - kBarWidth, m_rcList.top, kBarWidth, m_rcList.Height(), FALSE);
        m_scroll->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
    m_rcHeader = m_rcList;
    m_rcHeader.bottom = m_rcHeader.top + m_titleHeight;
    if (shown) m_rcHeader.right = m_rcList.right - kBarWidth;
    m_rcHeader2 = m_rcHeader;
    m_rcTitle = m_rcHeader;
    // The body leaves room for the bar only when the bar is really shown, so a short list uses the
    // full width.
    GetBodyRect(m_rcBody, shown);
}

// ---- scroll bar ----

void RAZBaseWnd::UpdateScrollBar(int reason) {
    // Overwritten even when there is no bar, so a caller that needs the former last row must copy
    // it before calling.
    m_lastRow = m_rows.GetRowCount() - 1;
    if (!m_scroll || !m_scroll->GetSafeHwnd()) return;
    CRect body;
    GetBodyRect(body, TRUE);
    const int visible = m_rowHeight > 0 ? std::max(body.Height() / m_rowHeight, 0) : 0;
    const BOOL needed = NeedsScrollBar();
    CRect bar;
    GetScrollBarRect(bar);
    // Zeroing the page as well marks the bar as holding no information; when it is next needed it
    // starts at the end instead of at a stale position.
    if (!needed) {
        SCROLLINFO zero{};
        zero.cbSize = sizeof(zero);
        zero.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        m_scroll->SetScrollInfo(&zero, TRUE);
        m_scroll->ShowWindow(SW_HIDE);
        return;
    }
    // The body is too low for even one row: the bar is placed and shown, but its range and
    // position stay as they were.
    if (visible == 0) {
        m_scroll->MoveWindow(&bar, FALSE);
        m_scroll->ShowWindow(SW_SHOW);
        return;
    }
    SCROLLINFO old{};
    old.cbSize = sizeof(old);
    old.fMask = SIF_ALL;
    // The list always sets a page; a bar without one has no information yet.
    const BOOL valid = m_scroll->GetScrollInfo(&old) && old.nPage > 0;
    // The highest first row that still fills the page. With 20 rows and 5 visible it is 19 - 5 + 1
    // = 15.
    const int end = m_lastRow - visible + 1;
    int pos = end;
    // Reasons 2, 3 and 4 keep the reader's place, while the others jump to the end. A list that
    // stood at its end follows new rows: with 20 rows, position 15 and page 5, growing to 22 rows
    // moves it to 17. From position 8 it would stay at 8.
    if ((reason == 2 || reason == 3 || reason == 4) && valid) {
        const BOOL atEnd = old.nPos + static_cast<int>(old.nPage) == old.nMax + 1;
        pos = atEnd || old.nPos >= end ? end : old.nPos;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(m_lastRow, 0);
    info.nPage = static_cast<UINT>(visible);
    info.nPos = std::max(pos, 0);
    m_scroll->SetScrollInfo(&info, TRUE);
    m_scroll->MoveWindow(&bar, FALSE);
    m_scroll->ShowWindow(SW_SHOW);
}

void RAZBaseWnd::ScrollToPosition(int position) {
    if (!m_scroll || !m_scroll->GetSafeHwnd()) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!m_scroll->GetScrollInfo(&info)) return;
    // The lower bound guards the clamp, which needs its limits in order. With a maximum of 19 and
    // a page of 5 the limit is 15, so a request for 18 ends at 15.
    const int top = std::max(info.nMax - static_cast<int>(info.nPage) + 1, info.nMin);
    const int pos = std::clamp(position, info.nMin, top);
    if (pos == info.nPos) return;
    m_scroll->SetScrollPos(pos, TRUE);
    // Measured after the move, as other rows are now visible; if a column grew, every cell may
    // shift and the whole window is repainted, otherwise only the body.
    if (RecalcColumnWidths(TRUE)) {
        Invalidate(FALSE);
        return;
    }
    CRect body;
    GetBodyRect(body, NeedsScrollBar());
    PaintNow(body);
}



void RAZBaseWnd::SyncToTickIndex(int tick) {
    if (!m_scroll || !m_scroll->GetSafeHwnd() || GetScrollPage() <= 0) return;
    // A tick without a row of its own gives a negative index, and the list stays where it is.
    const int row = m_rows.FindRow(tick);
    if (row >= 0) ScrollToPosition(row);
}

// ---- widths ----

BOOL RAZBaseWnd::MeasureHeaderWidths(std::vector<int>& widths) {
    // The result always has the full number of entries, with zeros for unused columns or failed
    // preconditions, so it can be compared index by index with the stored widths.
    widths.assign(kMaxColumns, 0);
    if (!GetSafeHwnd() || !GetStockKey() || !GetHostModeData()) return FALSE;
    CClientDC dc(this);
    BOOL grows = FALSE;
    const int count = std::min(GetColumnCount(), static_cast<int>(kMaxColumns));
    for (int i = 0; i < count; ++i) {
        widths[i] = GetTextWidth(&dc, 0, GetColumnTitle(GetColumnCode(i)), FALSE);
        // Reports growth only; the stored widths are changed later, in RecalcColumnWidths.
        if (i < static_cast<int>(m_colWidths.size()) && widths[i] > m_colWidths[i]) grows = TRUE;
    }
    return grows;
}

BOOL RAZBaseWnd::MeasureRowWidths(std::vector<int>& widths) {
    widths.assign(kMaxColumns, 0);
    int first = -1;
    int last = -1;
    // Only rows on screen are measured, which keeps the cost bounded by the page but means widths
    // have to be recomputed after scrolling.
    GetVisibleRange(NeedsScrollBar(), first, last);
    if (first < 0 || !GetSafeHwnd() || !GetStockKey() || !GetHostModeData()) return FALSE;
    CClientDC dc(this);
    BOOL grows = FALSE;
    const int count = std::min(GetColumnCount(), static_cast<int>(kMaxColumns));
    for (int i = 0; i < count; ++i) {
        const int code = GetColumnCode(i);
        for (int row = first; row <= last; ++row) {
            CString text;
            int fontKind = 1;
            if (code == 48) {
                // the price, a blank and the mark, as drawn
                int value = 0;
                CString mark;
                text = GetDealPriceText(row, value, mark);
                if (!mark.IsEmpty()) text += " " + mark;
            } else if (code == 51 || code == 52) {
                text = FormatVolume(code, row);
            } else {
                GetTickText(row, code, text, 0);
                if (code == 99) fontKind = 0;
            }
            widths[i] = std::max(widths[i], GetTextWidth(&dc, fontKind, text, TRUE));
        }
        if (i < static_cast<int>(m_colWidths.size()) && widths[i] > m_colWidths[i]) grows = TRUE;
    }
    return grows;
}

// Returns TRUE when a title or cell needs more room than its column had, which tells callers to
// repaint everything. A column that merely narrows is stored without being reported.
BOOL RAZBaseWnd::RecalcColumnWidths(BOOL rows) {
    if (!GetSafeHwnd() || !GetStockKey() || !GetHostModeData()) return FALSE;
    m_layout = GetLayoutForSymbolType(GetStockKey()->GetSymbolType());
    std::vector<int> header;
    std::vector<int> cells;
    const BOOL headerGrows = MeasureHeaderWidths(header);
    // When rows are not wanted, cells stays empty, so the size test below fails and titles can
    // only widen the columns.
    const BOOL rowGrows = rows ? MeasureRowWidths(cells) : FALSE;
    const size_t n = m_colWidths.size();
    if (header.size() == n && cells.size() == n) {
        // both measured: the wider of the two (a column may narrow)
        for (size_t i = 0; i < n; ++i) m_colWidths[i] = std::max(header[i], cells[i]);
    } else if (headerGrows) {
        for (size_t i = 0; i < n && i < header.size(); ++i) m_colWidths[i] = std::max(m_colWidths[i], header[i]);
    } else if (rowGrows) {
        for (size_t i = 0; i < n && i < cells.size(); ++i) m_colWidths[i] = std::max(m_colWidths[i], cells[i]);
    }
    return headerGrows || rowGrows;
}

int RAZBaseWnd::MeasureMarkColumn(CDC* pDC, BOOL& anyMark) {
    anyMark = FALSE;
    CStockKey* key = GetStockKey();
    if (!key) return 0;
    int first = -1;
    int last = -1;
    GetVisibleRange(NeedsScrollBar(), first, last);
    const CStockKeyTickSource source(key);
    // Half a blank separates price and mark. With a blank 6 wide and a mark 10 wide the column
    // part comes to 3 + 10 = 13.
    const int blank = GetTextWidth(pDC, 1, " ", TRUE) / 2;
    int widest = 0;
    // The test on row stops the loop at once when no row is visible, because first is then -1.
    for (int row = first; row >= 0 && row <= last; ++row) {
        const CString mark = m_rows.GetMark(source, m_rows.GetEntry(row));
        if (mark.IsEmpty()) continue;
        anyMark = TRUE;
        widest = std::max(widest, blank + GetTextWidth(pDC, 1, mark, TRUE));
    }
    return widest;
}

// ---- painting ----

void RAZBaseWnd::PaintRect(CDC* pDC, const CRect& rect) {
    if (!pDC || !GetSafeHwnd()) return;
    // The background is filled before the parent is checked, so the window is never left unpainted
    // while the pane is still being set up.
    pDC->FillSolidRect(&rect, SchemeColor(20));
    if (!IsParentReady()) return;
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(1, 1);
    CRect area;
    // Rows are drawn only inside the one-pixel border, and only where it meets the requested area.
    if (area.IntersectRect(&rect, &client)) DrawList(pDC, area);
}

void RAZBaseWnd::PaintNow(const CRect& rect) {
    // Draws at once through a client DC instead of waiting for a paint message; empty rectangles
    // cost nothing.
    if (!GetSafeHwnd() || rect.IsRectEmpty()) return;
    CClientDC dc(this);
    PaintRect(&dc, rect);
}

void RAZBaseWnd::OnDraw(CDC* pDC) {
    if (!pDC) return;
    CRect clip;
    pDC->GetClipBox(&clip);
    PaintRect(pDC, clip);
}

void RAZBaseWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    if (IsParentReady()) DrawList(pDC, client);
    // The bar is printed only if the list has rows and actually overflows.
    if (m_rows.GetRowCount() <= 0 || !NeedsScrollBar() || !m_scroll || !m_scroll->GetSafeHwnd()) return;
    // The bar draws itself at its place in this window; the origin moves by
    // the rest of the scale.
    CRect bar;
    m_scroll->GetWindowRect(&bar);
    ScreenToClient(&bar);
    const CPoint origin = pDC->GetViewportOrg();
    // With the bar's left edge at 183 and scale 2 the origin moves right by 183; at scale 1 it
    // does not move.
    pDC->SetViewportOrg(origin.x + bar.left * (scale - 1), origin.y + bar.top * (scale - 1));
    m_scroll->Printing(pDC);
    pDC->SetViewportOrg(origin);
}

void RAZBaseWnd::DrawList(CDC* pDC, const CRect& rect) {
    CStockKey* key = GetStockKey();
    if (!pDC || !key || !GetHostModeData()) return;
    // One answer serves range, header and body alike, so rows and rectangles agree on whether the
    // bar takes up room.
    const BOOL s = NeedsScrollBar();
    int first = -1;
    int last = -1;
    GetVisibleRange(s, first, last);
    CRect header;
    CRect body;
    GetHeaderRect(header, s);
    GetBodyRect(body, s);
    m_layout = GetLayoutForSymbolType(key->GetSymbolType());
    LayoutAndDraw(pDC, rect, header, body, first, last);
}

// Header and body arrive by value because they are narrowed here to centre the columns, without
// touching the caller's rectangles.
void RAZBaseWnd::LayoutAndDraw(CDC* pDC, const CRect& paint, CRect header, CRect body, int first, int last) {
    if (!pDC || !GetHostModeData()) return;
    const int count = GetColumnCount();
    const int gap = GetColumnGap(header.Width());
    int total = gap * std::max(count - 1, 0);
    for (int i = 0; i < count; ++i) total += m_colWidths[i];
    // Three columns of 40 with gaps of 10 take 140; in a header of 180 the remaining 40 is split
    // into 20 on each side. Columns wider than the header are left at its left edge and cut off
    // later.
    if (total < header.Width()) {
        const int side = (header.Width() - total) / 2;
        header.DeflateRect(side, 0);
        body.DeflateRect(side, 0);
    }
    BOOL marks = FALSE;
    // Measured once for header and rows, so the price title and the prices below it line up beside
    // the same mark column.
    const int markWidth = MeasureMarkColumn(pDC, marks);
    DrawHeader(pDC, paint, header, gap, marks, markWidth);
    DrawRows(pDC, paint, body, gap, first, last, markWidth);
}

void RAZBaseWnd::DrawHeader(CDC* pDC, const CRect& paint, const CRect& header, int gap, BOOL marks,
                            int markWidth) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    // The band covers the full painted width, not just the centred columns, so nothing old remains
    // beside them.
    CRect band(paint.left, header.top, paint.right, header.bottom);
    pDC->FillSolidRect(&band, SchemeColor(20));
    CFontRef* font = data->GetFont(0);
    int x = header.left;
    for (int i = 0; i < GetColumnCount(); ++i) {
        DrawHeaderCell(pDC, font, CRect(x, header.top, x + m_colWidths[i], header.bottom), GetColumnCode(i),
                       header.right, marks, markWidth);
        x += m_colWidths[i] + gap;
    }
}

void RAZBaseWnd::DrawHeaderCell(CDC* pDC, CFontRef* font, const CRect& cell, int code, int limit, BOOL marks,
                                int markWidth) {
    // A column that starts beyond the header's right edge is left out.
    if (!pDC || !font || limit < cell.left) return;
    CRect box = cell;
    box.right = std::min(box.right, limit);
    // the title of the prices stands over the prices, left of the marks
    if (code == 48 && marks) box.right -= markWidth;
    if (box.right > box.left) DrawCellBox(pDC, font, box, GetColumnTitle(code), 92, 20, FALSE);
}

void RAZBaseWnd::DrawRows(CDC* pDC, const CRect& paint, const CRect& body, int gap, int first, int last,
                          int markWidth) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    CRect meetBody;
    // Also covers the empty list, for which first is -1, and a repaint that touches only the
    // header.
    if (!data || !key || first < 0 || !meetBody.IntersectRect(&paint, &body)) return;
    CFontRef* digit = data->GetSmallerFont(1);
    CFontRef* text = data->GetSmallerFont(0);
    const int symbolType = key->GetSymbolType();
    for (int row = first; row <= last; ++row) {
        // Rows are placed relative to the first visible one, with the same arithmetic as
        // GetRowRect, so a single repainted row lands where the full drawing put it.
        const int top = body.top + (row - first) * m_rowHeight;
        if (top >= body.bottom) break;
        int x = body.left;
        for (int i = 0; i < GetColumnCount(); ++i) {
            CRect cell(x, top, x + m_colWidths[i], std::min(top + m_rowHeight, body.bottom));
            // Advanced before the skips below, so an undrawn cell still takes up its place.
            x += m_colWidths[i] + gap;
            if (cell.left >= body.right) continue;
            cell.right = std::min(cell.right, body.right);
            CRect meet;
            // Cells outside the area being painted are skipped, which keeps the repaint of one row
            // or strip cheap.
            if (meet.IntersectRect(&cell, &paint))
                DrawCell(pDC, digit, text, cell, row, GetColumnCode(i), symbolType, markWidth);
        }
    }
}

void RAZBaseWnd::DrawCell(CDC* pDC, CFontRef* digit, CFontRef* text, const CRect& cell, int row, int code,
                          int symbolType, int markWidth) {
    // The code comes from the column, not from its position, so a layout can order columns freely.
    // A code not listed here leaves its cell blank.
    switch (code) {
    case 47: DrawTimeCell(pDC, digit, cell, row); break;
    case 48: DrawDealPriceCell(pDC, digit, cell, row, markWidth); break;
    case 49: DrawPriceCell(pDC, digit, cell, row, code); break;
    case 50: DrawPriceCell2(pDC, digit, cell, row); break;
    case 51: DrawVolumeCell(pDC, digit, cell, row, code, symbolType); break;
    case 52: DrawTotalVolumeCell(pDC, digit, cell, row); break;
    case 99: DrawTextCell(pDC, text, cell, row); break;
    default: break;
    }
}

void RAZBaseWnd::DrawTimeCell(CDC* pDC, CFontRef* digit, const CRect& cell, int row) {
    CTickListWnd::DrawTimeCell(pDC, digit, cell, row);
}

void RAZBaseWnd::DrawPriceCell(CDC* pDC, CFontRef* digit, const CRect& cell, int row, int code) {
    DrawPriceCellOf(pDC, digit, cell, row, code);
}

void RAZBaseWnd::DrawPriceCell2(CDC* pDC, CFontRef* digit, const CRect& cell, int row) {
    // Shares the price drawing with column 49 and differs only in the code handed on.
    DrawPriceCell(pDC, digit, cell, row, 50);
}

void RAZBaseWnd::DrawDealPriceCell(CDC* pDC, CFontRef* digit, const CRect& cell, int row, int markWidth) {
    DrawDealPriceCellOf(pDC, digit, cell, row, markWidth);
}

void RAZBaseWnd::DrawVolumeCell(CDC* pDC, CFontRef* digit, const CRect& cell, int row, int code, int symbolType) {
    DrawVolumeCellOf(pDC, digit, cell, row, code, symbolType);
}

void RAZBaseWnd::DrawTotalVolumeCell(CDC* pDC, CFontRef* digit, const CRect& cell, int row) {
    CTickListWnd::DrawTotalVolumeCell(pDC, digit, cell, row);
}

void RAZBaseWnd::DrawTextCell(CDC* pDC, CFontRef* text, const CRect& cell, int row) {
    CTickListWnd::DrawTextCell(pDC, text, cell, row);
}

// ---- rows and notifications ----

BOOL RAZBaseWnd::IsTickUpdated(int kind) {
    CStockKey* key = GetStockKey();
    return key && key->IsTickUpdated(kind);
}

BOOL RAZBaseWnd::WantsEventTicks(CStockKey* key) {
    if (!key || key->GetSymbolType() != 16) return FALSE;
    const int sub = key->GetSubType();
    // Only symbol type 16 qualifies, with sub-type 2, 201 to 204 or 301 to 304; 203 passes and 205
    // does not.
    return sub == 2 || (sub >= 201 && sub <= 204) || (sub >= 301 && sub <= 304);
}

// The result tells whether a request was made, and the notification handler uses it to decide on a
// rebuild.
BOOL RAZBaseWnd::RequestEventTicks(CStockKey* key, BOOL flag) {
    if (!flag || !key) return FALSE;
    key->UpdateTick(CTickListRows::kEventKind, 0, 0);
    return TRUE;
}

void RAZBaseWnd::RebuildRows(BOOL full) {
    CStockKey* key = GetStockKey();
    if (!key) return;
    // A thin source object is built around the key for each rebuild; without a key the old rows
    // stay as they are.
    m_rows.Rebuild(CStockKeyTickSource(key), full, TRUE);
}

void RAZBaseWnd::RepaintAll() {
    if (!GetSafeHwnd()) return;
    // While the pane defers repaints only a pending mark is set, so several changes can end in one
    // repaint.
    if (IsPaneRepaintDeferred())
        SetPaneRepaintPending(TRUE);
    else
        Invalidate(FALSE);
}

void RAZBaseWnd::OnSymbolChanged() {
    CStockKey* key = GetStockKey();
    if (!key) {
        RepaintAll();
        return;
    }
    // Event ticks are requested before the rows are rebuilt, and only for symbols that use them.
    RequestEventTicks(key, WantsEventTicks(key));
    m_layout = GetLayoutForSymbolType(key->GetSymbolType());
    RebuildRows(TRUE);
    // Forgets the previous symbol's rows; the bar update that follows sets the new value, and its
    // reason 1 scrolls to the end.
    m_lastRow = -1;
    UpdateScrollBar(1);
    RecalcColumnWidths(TRUE);
    if (GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        LayoutScrollBar(client.Width(), client.Height());
    }
    if (m_scroll && m_scroll->GetSafeHwnd()) m_scroll->ColorSetChange(SchemeStyle(GetColorScheme()));
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// Showing the list is treated like a new symbol, so rows, bar and widths are brought up to date
// and the list stands at its end.
void RAZBaseWnd::OnShowChild(BOOL shown) {
    if (shown) OnSymbolChanged();
}

void RAZBaseWnd::OnColorChanged() {
    if (!GetSafeHwnd() || !GetColorScheme()) return;
    if (m_scroll && m_scroll->GetSafeHwnd()) m_scroll->ColorSetChange(SchemeStyle(GetColorScheme()));
    Invalidate(FALSE);
}

void RAZBaseWnd::OnFontChanged() {
    if (!GetSafeHwnd()) return;
    // Heights come first: the number of visible rows, and with it the bar and the measured widths,
    // follows from the row height.
    MeasureHeights();
    UpdateScrollBar(2);
    RecalcColumnWidths(TRUE);
    CRect client;
    GetClientRect(&client);
    LayoutScrollBar(client.Width(), client.Height());
    Invalidate(FALSE);
}

void RAZBaseWnd::OnDataReload() {
    if (CStockKey* key = GetStockKey()) RequestEventTicks(key, WantsEventTicks(key));
    if (!GetSafeHwnd()) return;
    // Reason 5 is not among those that keep the position, so a reload returns the list to its end.
    UpdateScrollBar(5);
    RecalcColumnWidths(TRUE);
    CRect client;
    GetClientRect(&client);
    PaintNow(client);
}

void RAZBaseWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    // Notifications about other symbols are dropped before anything is looked up.
    if (!forThisSymbol) return;
    CStockKey* key = GetStockKey();
    if (!key) {
        RepaintAll();
        return;
    }
    switch (kind) {
    case 1: case 2: case 3:
        RequestEventTicks(key, WantsEventTicks(key));
        RebuildRows(TRUE);
        m_lastRow = -1;
        // Reason 3 keeps a reader who has scrolled back in place, while a list standing at its end
        // follows the data.
        UpdateScrollBar(3);
        RecalcColumnWidths(TRUE);
        RepaintAll();
        break;
    case 4: {
        if (key->IsQuoteUpdated()) {
            RebuildRows(TRUE);
            // For symbol type 2 only the last row is redrawn; other types may have gained rows and
            // take the path for added ones.
            if (key->GetSymbolType() == 2)
                RedrawLastRow();
            else
                OnRowsAdded(FALSE);
        }
        const int q10 = key->GetField(kQuoteLimitUp);
        const int q11 = key->GetField(kQuoteLimitDown);
        // The full repaint is needed only if one of the two limits moved; both are remembered so
        // that the next quote compares with these values.
        if (q10 == m_lastQuote10 && q11 == m_lastQuote11) break;
        m_lastQuote10 = q10;
        m_lastQuote11 = q11;
        RepaintAll();
        break;
    }
    case 5: {
        BOOL requested = FALSE;
        if (data) {
            const auto* kinds = reinterpret_cast<const unsigned short*>(reinterpret_cast<const char*>(data) + 24);
            // The scan ends at the first match, so one notification leads to at most one event
            // request.
            for (int i = 0; i < 22 && !requested; ++i)
                if (kinds[i] == CTickListRows::kEventKind) requested = RequestEventTicks(key, TRUE);
        }
        // An event request forces the rebuild even when the list's own tick kind has not changed.
        if (!requested && !IsTickUpdated(m_tickKind)) break;
        RebuildRows(FALSE);
        OnRowsAdded(key->GetSymbolType() == 2);
        break;
    }
    case 6: {
        BOOL requested = FALSE;
        if (data) {
            const auto* tickKind = reinterpret_cast<const unsigned short*>(reinterpret_cast<const char*>(data) + 20);
            if (*tickKind == CTickListRows::kEventKind) requested = RequestEventTicks(key, TRUE);
        }
        if (!requested && !IsTickUpdated(m_tickKind)) break;
        RebuildRows(TRUE);
        // The rows were rebuilt in full, so the list is repainted whole instead of going through
        // OnRowsAdded.
        UpdateScrollBar(3);
        RecalcColumnWidths(TRUE);
        RepaintAll();
        break;
    }
    default:
        break;
    }
}

void RAZBaseWnd::OnRowsAdded(BOOL) {
    if (!GetSafeHwnd()) return;
    // Copied before UpdateScrollBar overwrites m_lastRow; the difference between the two is the
    // number of new rows.
    const int oldLast = m_lastRow;
    if (!NeedsScrollBar()) {
        UpdateScrollBar(3);
        if (IsPaneRepaintDeferred()) {
            SetPaneRepaintPending(TRUE);
            return;
        }
        if (RecalcColumnWidths(TRUE)) {
            Invalidate(FALSE);
            return;
        }
        // From the first new row (the rows at the row height they are drawn
        // with) down to the end of the body.
        CRect body;
        GetBodyRect(body, FALSE);
        // With old last row 3 and a row height of 15, painting starts 60 below the body's top. An
        // empty list had -1, so it starts at the top itself.
        body.top = std::min(body.bottom, body.top + std::max(oldLast + 1, 0) * m_rowHeight);
        PaintNow(body);
        return;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    m_scroll->GetScrollInfo(&info);
    const int page = static_cast<int>(info.nPage);
    // Read before the bar is updated, since afterwards the position belongs to the new row count.
    // With position 15, page 5 and old last row 19, 15 + 5 equals 20, so the list stood at its
    // end.
    const BOOL atEnd = page > 0 && info.nPos + page == oldLast + 1;
    UpdateScrollBar(3);
    if (IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return;
    }
    // Wider columns shift every cell, so scrolling existing pixels would leave them in the wrong
    // place.
    if (RecalcColumnWidths(TRUE)) {
        Invalidate(FALSE);
        return;
    }
    if (!atEnd && page > 0) return;   // scrolled back: only the bar changed
    CRect body;
    GetBodyRect(body, TRUE);
    const int shown = GetScrollPage();
    const int k = m_lastRow - oldLast;
    // A page of 0 means the bar held no information until now, so there are no earlier scrolled
    // pixels to reuse.
    if (page == 0 || shown <= 0 || k >= shown - 1) {
        // more new rows than the page can scroll: the rows anew
        InvalidateRect(&body, FALSE);
        return;
    }
    CRect rows = body;
    // Only whole rows are scrolled; a remainder below them, smaller than one row, is not part of
    // the block.
    rows.bottom = std::min(body.bottom, body.top + shown * m_rowHeight);
    if (k > 0) {
        // For 2 new rows of height 15 the block moves up by 30 and only the bottom 30 pixels are
        // drawn, which is where the new rows belong.
        ScrollWindow(0, -k * m_rowHeight, &rows, &body);
        CRect strip = rows;
        strip.top = rows.bottom - k * m_rowHeight;
        PaintNow(strip);
    } else {
        // No row was added, so at most the newest one has changed and it alone is drawn again.
        PaintNow(GetRowRect(m_lastRow));
    }
}

// Repaints one row where possible, and the whole window only when a column had to grow.
void RAZBaseWnd::RedrawLastRow() {
    if (!GetSafeHwnd()) return;
    if (IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return;
    }
    if (RecalcColumnWidths(TRUE)) {
        Invalidate(FALSE);
        return;
    }
    if (NeedsScrollBar()) {
        const int page = GetScrollPage();
        // If the reader has scrolled back, the last row is off screen and nothing needs painting.
        // At position 15 with page 5 it is visible when m_lastRow is 19.
        if (page > 0 && GetScrollPosition() + page == m_lastRow + 1) {
            const CRect row = GetRowRect(m_lastRow);
            InvalidateRect(&row, FALSE);
        }
        return;
    }
    PaintNow(GetRowRect(m_lastRow));
}
