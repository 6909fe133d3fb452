// The list mechanics the tick-by-tick tables share: rows of tick indexes,
// the layout, the scroll bar and its keys, the latest-at-top toggle and the
// painting of appended rows.
#include "panes/tick/lists/tickhttablewnd.h"

#include "common/base/appservices.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "dizi/qvtooltip.h"
#include "dizi/qvtwostatebtn.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "resources/strings.h"

#include <algorithm>

// Keeps a table of rows indexed from oldest to newest in step with its scroll bar, and repaints as
// little as it can when rows are appended. Layout derives the header and body rectangles, the body
// height and row height give the page size, and UpdateScrollInfo turns that page and the row count
// into a scroll range. Painting then reads the range back through GetVisibleRange. The order
// matters: heights before layout, layout before scroll info, and scroll info before drawing.
// Appended rows come in through PaintAppended, while user scrolling goes through OnVScroll and
// ScrollTo.
IMPLEMENT_DYNAMIC(CTickHTTableBase, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickHTTableBase, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

constexpr UINT kStrUnavailable = 40129;
constexpr UINT kStrTooNarrow = 39113;
constexpr UINT kStrNewestAtTop = 39150;
constexpr UINT kStrNewestAtBottom = 39151;
// DT_NOPREFIX makes an ampersand in cell text draw as itself, and DT_END_ELLIPSIS does the
// shortening that FitCellText relies on when it returns text wider than the cell.
constexpr UINT kDrawFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;

int TextWidth(CDC* dc, CFontRef* font, const CString& text) {
    return font && !text.IsEmpty() ? static_cast<int>(font->CalcTextSizeCached(dc, text).cx) : 0;
}

} // namespace

// ---- rules ----

int CTickHTTableBase::ColumnGap(int body, int sum, int count, int low, int high) {
    // One column has no gap, and returning here also avoids dividing by zero below.
    if (count < 2) return 0;
    const int gap = (body - sum) / (count - 1);
    // With no positive minimum, columns that already fill or overflow the body get no gap. A
    // positive low is kept even then, so the table may become wider than the body.
    if (low <= 0 && gap <= 0) return 0;
    return std::clamp(gap, low, high);
}

// Picks the new scroll position after the row count or page size changed. The old page and old
// last row tell whether the view was at the newest end before the change; the new ones give the
// position to move to. With 100 rows and a page of 20, end is 99 - 20 + 1 = 80.
int CTickHTTableBase::ScrollPositionFor(int reason, int pos, int oldPage, int page, int lastRow, int oldLast,
                                        BOOL hadRange, BOOL latestAtTop) {
    const int end = lastRow - page + 1;   // the position that shows the newest rows
    switch (reason) {
    case 1:
    case 5:
        return latestAtTop ? 0 : std::max(end, 0);
    // Reason 6 treats a view at either extreme as one that should show the newest rows; other
    // positions are kept, cut back to the new end.
    case 6:
        if (pos == 0 || pos + oldPage >= oldLast + 1) return latestAtTop || end < 0 ? 0 : end;
        return std::min(pos, std::max(end, 0));
    default:
        // A view resting at the newest end follows it, and other positions stay put. With newest
        // at bottom, page 20 and 100 rows growing to 103, position 80 moves to 83 while position
        // 50 stays 50. Without an earlier range there is no position to keep, so the newest end is
        // chosen.
        if (hadRange) {
            const BOOL atEnd = latestAtTop ? pos == 0 : pos + oldPage >= oldLast + 1;
            if (!atEnd) return std::min(pos, std::max(end, 0));
            return latestAtTop ? 0 : std::max(end, 0);
        }
        return latestAtTop ? 0 : std::max(end, 0);
    }
}

// Gives the row indexes drawn at the top (first) and bottom (last) of the body. With latest at
// top, first is the larger index, so callers must walk downwards. No rows gives -1 for both.
void CTickHTTableBase::VisibleRange(int rows, int pos, int page, BOOL scrolled, BOOL latestAtTop, int& first,
                                    int& last) {
    first = last = -1;
    if (rows <= 0) return;
    const int top = rows - 1;
    if (!scrolled) {
        first = latestAtTop ? top : 0;
        last = latestAtTop ? 0 : top;
        return;
    }
    if (latestAtTop) {
        // Position 0 shows the newest row first. With 100 rows and a page of 20, position 0 gives
        // rows 99 down to 80, and position 80 gives 19 down to 0. The lower bound of page - 1
        // keeps a full page in view when the position is too large.
        first = std::max(top - pos, page <= 1 ? 0 : page - 1);
        first = std::min(first, top);
        last = first < page ? 0 : first - page + 1;
    } else {
        first = std::min(std::max(pos, 0), top);   // a position not yet updated stays inside the rows
        last = std::max(std::min(pos + page - 1, top), first);
    }
}

BOOL CTickHTTableBase::IsEditSystemPage() {
    const IAppServices* app = GetAppServices();
    return app && app->GetEditSystemPage() != 0;
}

// ---- window ----

CTickHTTableBase::CTickHTTableBase() { SetHearsAllSymbols(false); }

CTickHTTableBase::~CTickHTTableBase() {
    if (m_toolTip && m_toolTip->GetSafeHwnd()) m_toolTip->DestroyWindow();
}

BOOL CTickHTTableBase::PreCreateWindow(CREATESTRUCT& cs) {
    // Keeps the table's own painting, much of which happens outside WM_PAINT, from drawing over
    // the scroll bar and the toggle button.
    cs.style |= WS_CLIPCHILDREN;
    return CTickChildWnd::PreCreateWindow(cs);
}

int CTickHTTableBase::OnCreate(LPCREATESTRUCT lpcs) { return CTickChildWnd::OnCreate(lpcs); }

// Creates the scroll bar, the toggle button and the tooltip, stopping with FALSE at the first that
// fails. The bar starts hidden with an all-zero range, which UpdateScrollInfo later recognises as
// having had no range.
BOOL CTickHTTableBase::CreateParts(UINT scrollId, int schemeStyle) {
    if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, scrollId, nullptr,
                         schemeStyle))
        return FALSE;
    SCROLLINFO none{};   // no range until there are rows
    none.cbSize = sizeof none;
    none.fMask = SIF_ALL;
    m_scroll.SetScrollInfo(&none, FALSE);
    m_scroll.ShowWindow(SW_HIDE);
    m_toggle = std::make_unique<CQVTwoStateBtn>();
    if (!m_toggle->Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER, CRect(0, 0, 0, 0), this, ToggleId()))
        return FALSE;
    m_toggle->InitBitmap(88, CSize(16, 16), 0);
    m_toggle->SetButtonStyle(2, TRUE);
    m_toggle->ShowWindow(SW_SHOW);
    m_toolTip = std::make_unique<CQVToolTip>();
    return m_toolTip->Create(this);
}

CFontRef* CTickHTTableBase::Font(int kind, BOOL smaller) {
    CTickModeData* data = GetHostModeData();
    if (!data) return nullptr;
    return smaller ? data->GetSmallerFont(kind) : data->GetFont(kind);
}

// Needs both a window and the host's mode data; otherwise the earlier heights remain. A row is as
// tall as the taller of two line heights plus one pixel, and negative results become 0, which
// GetVisibleRowCount treats as no rows fitting.
void CTickHTTableBase::ComputeHeights() {
    if (!GetSafeHwnd() || !GetHostModeData()) return;
    CClientDC dc(this);
    m_headerHeight = std::max(GetLineHeight(&dc, 0, FALSE, TRUE), 0);
    m_rowHeight = std::max(std::max(GetLineHeight(&dc, 0, TRUE, FALSE), GetLineHeight(&dc, 1, TRUE, FALSE)) + 1, 0);
}

int CTickHTTableBase::GetVisibleRowCount() const {
    // Counts whole rows only: a body of 205 pixels with rows of 20 gives 10, and the remaining 5
    // pixels are not part of the page.
    return m_rowHeight > 0 ? std::max(m_bodyRect.Height(), 0) / m_rowHeight : 0;
}

// Decided from the counts, not from whether the bar is showing, so it holds even while the bar is
// hidden in full-screen mode.
BOOL CTickHTTableBase::IsScrollInUse() const { return GetRowCount() > GetVisibleRowCount(); }

void CTickHTTableBase::LayoutClient() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
}

// Splits the client area into header, body and a 16-pixel bar column. It uses the row height and
// header height already computed, so ComputeHeights has to run before it when fonts change.
void CTickHTTableBase::Layout(int cx, int cy) {
    if (!GetHostModeData()) return;
    m_tableRect.SetRect(0, ListTopOffset(), cx, cy);
    m_tableRect.DeflateRect(1, 1);
    if (m_tableRect.bottom < m_tableRect.top) m_tableRect.bottom = m_tableRect.top;
    const int barLeft = m_tableRect.right - 16;
    const int buttonHeight = m_toggle && LatestAtTopApplies() ? 16 : 0;
    // The bar gives up its lowest 16 pixels to the toggle when that applies; the max keeps it from
    // turning upside down in a very short window.
    const CRect bar(barLeft, m_tableRect.top, barLeft + 16, std::max(m_tableRect.bottom - buttonHeight, m_tableRect.top));
    if (m_scroll.GetSafeHwnd()) m_scroll.MoveWindow(&bar, FALSE);
    PlaceButtons(bar);
    m_headerRect = m_tableRect;
    m_headerRect.bottom = std::min(m_tableRect.top + m_headerHeight, m_tableRect.bottom);
    m_bodyRect = m_tableRect;
    m_bodyRect.top = m_headerRect.bottom;
    // This must follow the setting of m_bodyRect, because IsScrollInUse depends on the body's
    // height. Narrowing the body afterwards does not alter that height, so the answer stays valid.
    const BOOL shown = IsScrollInUse() && !IsFullScreenBare(this);
    if (m_scroll.GetSafeHwnd() && BarVisibilityFollows() && ((m_scroll.GetStyle() & WS_VISIBLE) != 0) != (shown != FALSE))
        m_scroll.ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (shown) {
        m_headerRect.right = barLeft;
        m_bodyRect.right = barLeft;
    }
}

void CTickHTTableBase::PlaceButtons(const CRect& bar) {
    if (!m_toggle || !m_toggle->GetSafeHwnd()) return;
    if (LatestAtTopApplies())
        PlaceControl(*m_toggle, CRect(bar.left, m_tableRect.bottom - 16, bar.left + 16, m_tableRect.bottom));
    else
        PlaceControl(*m_toggle, CRect());
}

// Rebuilds the scroll range from the current rows and body height. The reason is passed on to
// ScrollPositionFor; appending uses 3 and resizing uses 4.
void CTickHTTableBase::UpdateScrollInfo(int reason) {
    if (!m_scroll.GetSafeHwnd()) return;
    // The previous last row is saved before being overwritten, since ScrollPositionFor compares
    // the old position with it.
    const int oldLast = m_lastRow;
    m_lastRow = GetRowCount() - 1;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    m_scroll.GetScrollInfo(&info);
    const int page = GetVisibleRowCount();
    const BOOL follows = BarVisibilityFollows();
    // Clearing the range also makes hadRange false next time, so a list that later overflows opens
    // at its newest end.
    if (!IsScrollInUse() || (page <= 0 && !KeepScrollWhenNoRowFits())) {
        SCROLLINFO zero{};
        zero.cbSize = sizeof zero;
        zero.fMask = SIF_ALL;
        m_scroll.SetScrollInfo(&zero, TRUE);
        if (follows) m_scroll.ShowWindow(IsScrollInUse() && !IsFullScreenBare(this) ? SW_SHOW : SW_HIDE);
        return;
    }
    if (page <= 0) return;   // the values stay as they were
    const BOOL hadRange = info.nMax > info.nMin;
    const int pos = ScrollPositionFor(reason, info.nPos, static_cast<int>(info.nPage), page, m_lastRow, oldLast,
                                      hadRange, LatestAtTopNow());
    SCROLLINFO next{};
    next.cbSize = sizeof next;
    next.fMask = SIF_ALL;
    next.nMin = 0;
    next.nMax = std::max(m_lastRow, 0);
    next.nPage = static_cast<UINT>(page);
    // nMax is the last row's index, inclusive, so the greatest position showing a full page is
    // nMax - page + 1: with last row 99 and page 20 that is 80.
    next.nPos = std::clamp(pos, 0, std::max(m_lastRow - page + 1, 0));
    m_scroll.SetScrollInfo(&next, TRUE);
    if (follows && !IsFullScreenBare(this)) m_scroll.ShowWindow(SW_SHOW);
}

void CTickHTTableBase::GetVisibleRange(int& first, int& last) const {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (m_scroll.GetSafeHwnd()) m_scroll.GetScrollInfo(&info);
    const BOOL scrolled = IsScrollInUse();
    VisibleRange(GetRowCount(), info.nPos, scrolled ? static_cast<int>(info.nPage) : 0, scrolled, LatestAtTopNow(),
                 first, last);
}

// Spreads the columns with equal gaps of at most 70 pixels and centres what is left over. In a
// 600-pixel body with three 50-pixel columns, the gap of 225 is cut to 70, the table is 290 wide
// and the shift is 155, so column 1 starts at 275. GapLow must not exceed 70, as std::clamp
// requires ordered bounds.
int CTickHTTableBase::ColumnLeft(int column, BOOL header) const {
    const std::vector<int> cols = Columns();
    const int count = static_cast<int>(cols.size());
    const CRect& area = header ? m_headerRect : m_bodyRect;
    int sum = 0;
    for (int c = 0; c < count && c < static_cast<int>(m_widths.size()); ++c) sum += m_widths[static_cast<size_t>(c)];
    // The body's width is used for header cells as well, which keeps titles lined up with their
    // columns.
    const int gap = ColumnGap(m_bodyRect.Width(), sum, count, GapLow(), 70);
    const int table = sum + (count - 1) * gap;
    const int shift = table < m_bodyRect.Width() ? (m_bodyRect.Width() - table) / 2 : 0;
    int x = area.left + shift;
    for (int c = 0; c < column && c < static_cast<int>(m_widths.size()); ++c) x += m_widths[static_cast<size_t>(c)] + gap;
    return x;
}

// The position counts screen rows from the top of the body, not row indexes, and a negative one
// means the header. An unknown column, or a position beyond the page while scrolling, gives an
// empty rectangle, which DrawCell skips.
CRect CTickHTTableBase::CellRect(int column, int position) const {
    if (column < 0 || column >= static_cast<int>(m_widths.size())) return CRect();
    if (position < 0) {
        const int left = ColumnLeft(column, TRUE);
        return CRect(left, m_headerRect.top, left + m_widths[static_cast<size_t>(column)], m_headerRect.bottom);
    }
    if (position >= GetVisibleRowCount() && IsScrollInUse()) return CRect();
    const int left = ColumnLeft(column, FALSE);
    const int top = m_bodyRect.top + position * m_rowHeight;
    CRect cell(left, top + RowInset(), left + m_widths[static_cast<size_t>(column)], top + m_rowHeight - RowInset());
    return cell;
}

CString CTickHTTableBase::FitCellText(CDC* pDC, CFontRef* font, const CString& text, int width, BOOL digits) const {
    if (text.IsEmpty()) return text;
    const int w = TextWidth(pDC, font, text);
    if (w <= width) return text;
    // Measures the narrowest useful result, one character plus an ellipsis. If text of 80 pixels
    // meets a probe of 30, a width of 50 returns the text for DrawText to shorten, while a width
    // of 20 returns the too-narrow string instead.
    const int probe = TextWidth(pDC, font, digits ? CString("9...") : CString("國..."));
    if (width < std::min(w, probe)) return CStrUtil::LoadResourceString(kStrTooNarrow);
    return text;
}

void CTickHTTableBase::DrawCell(CDC* pDC, CFontRef* font, const CString& text, const CRect& cell, const CRect& clip,
                                COLORREF textColour, COLORREF back, UINT align, BOOL digits) {
    if (!font || cell.IsRectEmpty()) return;
    CRect box = cell;
    box.right = std::min(box.right, clip.right);
    if (box.left >= box.right) return;
    pDC->FillSolidRect(&box, back);
    const CString shown = FitCellText(pDC, font, text, cell.Width(), digits);
    CFont* old = pDC->SelectObject(font->GetFont());
    const COLORREF oldText = pDC->SetTextColor(textColour);
    const int mode = pDC->SetBkMode(TRANSPARENT);
    // The text is laid out in the full cell but clipped to the visible box, so a cell cut off at
    // the right edge keeps its alignment instead of squeezing its text.
    CRect r = cell;
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(box.left, box.top, box.right, box.bottom);
    pDC->DrawText(shown, &r, kDrawFormat | align);
    pDC->RestoreDC(saved);
    pDC->SetBkMode(mode);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(old);
}

void CTickHTTableBase::DrawHeader(CDC* pDC) {
    const std::vector<int> cols = Columns();
    CFontRef* font = Font(0, FALSE);
    for (size_t c = 0; c < cols.size(); ++c) {
        CRect cell = CellRect(static_cast<int>(c), -1);
        if (cell.left >= m_headerRect.right) continue;
        // The index c selects the place and width, whereas cols[c] identifies the column for its
        // title and alignment; the two need not be equal.
        DrawCell(pDC, font, ColumnTitle(cols[c]), cell, m_headerRect, SchemeColor(92), SchemeColor(20),
                 HeaderAlign(cols[c]), FALSE);
    }
}

void CTickHTTableBase::DrawList(CDC* pDC, const CRect& clip) {
    CRect hit;
    if (!hit.IntersectRect(&clip, &m_tableRect)) return;
    DrawHeader(pDC);
    DrawRows(pDC, clip);
}

// Paints the given part, or the whole body for null, at once instead of waiting for WM_PAINT. It
// draws into the memory DC and copies just that area to the screen, or draws straight to the
// window when there is no memory DC.
void CTickHTTableBase::DrawBodyNow(const CRect* part) {
    if (!GetSafeHwnd() || !IsWindowVisible()) return;
    CClientDC dc(this);
    CRect area = part ? *part : m_bodyRect;
    CRect client;
    GetClientRect(&client);
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    CDC* target = mem ? mem : &dc;
    const int saved = target->SaveDC();
    target->IntersectClipRect(area.left, area.top, area.right, area.bottom);
    target->FillSolidRect(&area, SchemeColor(20));
    DrawRows(target, area);
    target->RestoreDC(saved);
    if (mem) dc.BitBlt(area.left, area.top, area.Width(), area.Height(), mem, area.left, area.top, SRCCOPY);
    // Removes the area from the pending update region, so that a later WM_PAINT does not draw it
    // again.
    ValidateRect(&area);
}

void CTickHTTableBase::DrawUnavailableNotice(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    CFontRef* font = Font(0, FALSE);
    if (!font) return;
    CFont* old = pDC->SelectObject(font->GetFont());
    const COLORREF oldText = pDC->SetTextColor(SchemeColor(21));
    const int mode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(CStrUtil::LoadResourceString(kStrUnavailable), &client, DT_CENTER | DT_NOPREFIX | DT_WORDBREAK);
    pDC->SetBkMode(mode);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(old);
}

// The host's mode data holds the setting and m_latestAtTop is a copy, so a toggle is written there
// first and then read back. The button is checked when the newest rows are at the bottom.
void CTickHTTableBase::SyncLatestAtTop(BOOL toggle, BOOL markModified) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    if (toggle) data->SetLatestAtTop(data->GetLatestAtTop() ? 0 : 1);
    m_latestAtTop = data->GetLatestAtTop() ? TRUE : FALSE;
    if (m_toggle && m_toggle->GetSafeHwnd()) {
        m_toggle->SetCheck(m_latestAtTop ? 0 : 1);
        if (m_toolTip && m_toolTip->GetSafeHwnd())
            m_toolTip->AddWindowTool(m_toggle.get(),
                                     CStrUtil::LoadResourceString(m_latestAtTop ? kStrNewestAtTop : kStrNewestAtBottom));
    }
    if (markModified)
        if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->MarkPageModified(1);
}

// Brings the table up to date after rows were added; oldLast is the last row index before that, or
// -1 for an empty list. It tries the cheapest repaint that fits: nothing, one row, a scrolled
// strip, the body, or the whole window.
void CTickHTTableBase::PaintAppended(int oldLast, BOOL deferToPane, BOOL layoutFirst) {
    if (!GetSafeHwnd()) return;
    const int rowsBefore = oldLast + 1;
    if (layoutFirst) LayoutClient();
    if (IsScrollInUse()) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        m_scroll.GetScrollInfo(&info);
        const BOOL top = LatestAtTopNow();
        // This must be read before UpdateScrollInfo moves the position. With oldLast 99 and a page
        // of 20, position 80 is at the end because 80 + 20 = 100.
        const BOOL atEnd = top ? info.nPos == 0 : info.nPos + static_cast<int>(info.nPage) == oldLast + 1;
        // A zero page and position mean the range was cleared earlier, as when the list first
        // outgrows the body. The bar then takes space from the columns, so the whole window is
        // repainted.
        const BOOL empty = info.nPos == 0 && info.nPage == 0;
        UpdateScrollInfo(3);
        LayoutClient();
        // Range and layout are already updated by now; only the drawing is put off and marked as
        // pending.
        if (deferToPane && IsPaneRepaintDeferred()) {
            SetPaneRepaintPending(TRUE);
            return;
        }
        const BOOL widths = UpdateColumnWidths();
        if (widths || empty) {
            Invalidate(FALSE);
            UpdateWindow();
            return;
        }
        if (!atEnd) return;
        const int added = GetRowCount() - rowsBefore;
        const int page = GetVisibleRowCount();
        if (added <= 0 && !deferToPane) return;   // the trade table draws nothing without new rows
        // Scrolling would save at most one row here, so the body is simply invalidated: with a
        // page of 20 this starts at 19 new rows.
        if (added >= page - 1) {
            InvalidateRect(&m_bodyRect, FALSE);
            return;
        }
        // With no new row, only the newest row's place is redrawn: the top one, or the last of the
        // page when newest is at the bottom.
        if (added == 0) {
            const int p = top ? 0 : page - 1;
            CRect row(m_bodyRect.left, m_bodyRect.top + p * m_rowHeight, m_bodyRect.right,
                      m_bodyRect.top + (p + 1) * m_rowHeight);
            DrawBodyNow(&row);
            return;
        }
        const int shift = added * m_rowHeight;
        const int used = page * m_rowHeight;
        CRect rows(m_bodyRect.left, m_bodyRect.top, m_bodyRect.right, m_bodyRect.top + used);
        // Moves the existing pixels by the height of the new rows, down for latest at top and up
        // otherwise. Three rows of 18 pixels shift by 54, and with newest at the bottom only the
        // lowest 54 pixels are then drawn. The rectangle covers whole rows, leaving out any
        // partial row below them.
        ScrollWindow(0, top ? shift : -shift, &rows, &rows);
        if (top) {
            DrawBodyNow(nullptr);
        } else {
            CRect strip(rows.left, rows.bottom - shift, rows.right, rows.bottom);
            DrawBodyNow(&strip);
        }
        return;
    }
    UpdateScrollInfo(3);
    LayoutClient();
    if (deferToPane && IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return;
    }
    if (UpdateColumnWidths()) {
        Invalidate(FALSE);
        return;
    }
    if (GetRowCount() == rowsBefore && !deferToPane) return;
    // New rows at the top push the others down, so the whole body has to be drawn.
    if (LatestAtTopNow()) {
        DrawBodyNow(nullptr);
        return;
    }
    CRect part = m_bodyRect;
    // Starts at the former last row, not after it, so that row is refreshed too. With oldLast 4
    // and 18-pixel rows, drawing begins 72 pixels into the body; the max handles an empty list's
    // -1.
    part.top = std::min(m_bodyRect.top + std::max(oldLast, 0) * m_rowHeight, m_bodyRect.bottom);
    DrawBodyNow(&part);
}

void CTickHTTableBase::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimised or zero-sized window keeps its last layout and range, and just has its bar
    // hidden.
    if (type != SIZE_MINIMIZED && cx != 0 && cy != 0) {
        Layout(cx, cy);
        // Has to come after Layout, because the page size is taken from the new body rectangle.
        UpdateScrollInfo(4);
        UpdateColumnWidths();
        GetMemDC(cx, cy, FALSE);
        Invalidate(FALSE);
    } else if (m_scroll.GetSafeHwnd()) {
        m_scroll.ShowWindow(SW_HIDE);
    }
}

void CTickHTTableBase::ScrollTo(int position) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    m_scroll.GetScrollInfo(&info);
    if (position == info.nPos) return;
    // Only the position is written back, leaving range and page alone.
    info.fMask = SIF_POS;
    info.nPos = position;
    m_scroll.SetScrollInfo(&info, TRUE);
    // Other rows are now in view, so the widths are worked out again. A change moves the header
    // cells too, which drawing the body alone would not cover.
    if (UpdateColumnWidths()) {
        Invalidate(FALSE);
        UpdateWindow();
    } else {
        DrawBodyNow(nullptr);
    }
}

void CTickHTTableBase::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    m_scroll.GetScrollInfo(&info);
    if (info.nMax <= info.nMin) return;
    const int page = static_cast<int>(info.nPage);
    // A page step is one row less than the page, so one row stays in view as a reference; it is at
    // least 1 so that a tiny page still moves.
    ScrollTo(ScrollTarget(info, code, pos, std::max(page - 1, 1)));
}

// Keys are turned into WM_VSCROLL messages so that they follow the same path as the bar itself. A
// negative code means the key does not scroll.
void CTickHTTableBase::OnKeyDown(UINT key, UINT, UINT) {
    const int code = ScrollCodeOfKey(key);
    if (code >= 0 && m_scroll.GetSafeHwnd())
        SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_scroll.GetSafeHwnd()));
}
