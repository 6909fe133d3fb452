// CTickNewsGrid: the list of the tick pane's news child.
#include "panes/tick/lists/ticknewsgrid.h"

#include "common/base/appwnd.h"
#include "chart/symbolnewslist.h"
#include "common/paint/colorset.h"
#include "common/stock/stocknewslist.h"
#include "dizi/fontref.h"
#include "info/msghtmlbuilder.h"
#include "common/stock/newslists.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/lists/ticknewswnd.h"
#include "win32/encoding.h"
#include "win32/tooltip.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kBackground = 20;
constexpr int kText = 21;
constexpr int kRowEven = 58;
// Odd rows keep the list's background: entry 59 of the scheme is a light
// grey on which the row texts cannot be read.
constexpr int kRowOdd = kBackground;
// Space between the cursor mark and the time.
constexpr int kTextInset = 3;
constexpr int kHoverText = 202;
// The cursor row's background.
constexpr int kCursorRow = 35;
// Tip ids: this base plus the row.
constexpr int kTipRowBase = 100;
constexpr int kTipMaxBytes = 80;

CString Field(const char* text, size_t size) { return CString(text, static_cast<int>(strnlen(text, size))); }

bool SameItem(const TickNewsRow& a, const TickNewsRow& b) {
    return std::strncmp(a.key1, b.key1, sizeof a.key1) == 0 && std::strncmp(a.key2, b.key2, sizeof a.key2) == 0 &&
           std::strncmp(a.key3, b.key3, sizeof a.key3) == 0 && std::strncmp(a.title, b.title, sizeof a.title) == 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CTickNewsGrid, CGridBaseWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CString CTickNewsGrid::ItemStamp(const TickNewsRow& item) {
    // Both kinds of row carry the date and the time they were published.
    return SymbolNewsStamp(Field(item.key2, sizeof item.key2), Field(item.key3, sizeof item.key3));
}

CString CTickNewsGrid::TipText(const TickNewsRow& item) {
    CString title = Field(item.title, sizeof item.title);
    CString tip = ItemStamp(item) + " " + title;
    tip.TrimRight();
    if (tip.GetLength() <= kTipMaxBytes) return tip;
    // Cut before the character that starts at or straddles the limit.
    int cut = kTipMaxBytes;
    while (cut > 0 && (static_cast<unsigned char>(tip[cut]) & 0xC0) == 0x80) --cut;
    tip = tip.Left(cut);
    tip.TrimRight();
    return tip;
}

CTickNewsWnd* CTickNewsGrid::GetNewsWnd() const {
    return m_hWnd ? dynamic_cast<CTickNewsWnd*>(GetParent()) : nullptr;
}

const CTickNewsList* CTickNewsGrid::Items() const {
    CTickNewsWnd* wnd = GetNewsWnd();
    return wnd ? wnd->GetNewsItemList() : nullptr;
}

int CTickNewsGrid::ItemCount() const {
    const CTickNewsList* items = Items();
    return items ? items->GetCount() : 0;
}

COLORREF CTickNewsGrid::Colour(int entry, COLORREF fallback) const {
    CTickNewsWnd* wnd = GetNewsWnd();
    CColorSet* set = wnd ? wnd->GetColorScheme() : nullptr;
    return set ? set->GetColor(entry) : fallback;
}

CFont* CTickNewsGrid::Font() const {
    CTickNewsWnd* wnd = GetNewsWnd();
    CTickModeData* data = wnd ? wnd->GetHostModeData() : nullptr;
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    return font ? font->GetFont() : nullptr;
}

// ---- position -----------------------------------------------------------------------------------------------

void CTickNewsGrid::Clamp() {
    const int count = ItemCount();
    const int rows = std::max(GetVisibleRowCount(), 1);
    m_cursor = std::clamp(m_cursor, 0, std::max(count - 1, 0));
    m_top = std::clamp(m_top, 0, std::max(count - rows, 0));
}

void CTickNewsGrid::Remember() {
    const CTickNewsList* items = Items();
    m_hasTopMark = items && items->GetAt(m_top, &m_topMark);
    m_hasCursorMark = items && items->GetAt(m_cursor, &m_cursorMark);
}

BOOL CTickNewsGrid::Navigate(int code, int pos) {
    const int count = ItemCount();
    const int rows = std::max(GetVisibleRowCount(), 1);
    const int lastTop = std::max(count - rows, 0);
    const int oldTop = m_top, oldCursor = m_cursor;
    switch (code) {
    case kCursorUp:
        // At the first item only the view goes back to the top.
        if (m_cursor > 0) --m_cursor;
        else m_top = 0;
        break;
    case kCursorDown:
        if (m_cursor < count - 1) ++m_cursor;
        break;
    case kCursorPageUp: m_top = m_cursor = std::max(m_cursor - rows, 0); break;
    case kCursorPageDown:
        // A whole page after the next: both move a page; else the last page
        // with the cursor a page on, at most on the last item.
        if (m_cursor + rows <= count - rows) {
            m_top = m_cursor = m_cursor + rows;
        } else {
            m_top = lastTop;
            m_cursor = std::min(count - 1, m_cursor + rows);
        }
        break;
    case kViewPageUp: m_top -= rows; break;
    case kViewPageDown: m_top += rows; break;
    case kViewLineUp: --m_top; break;
    case kViewLineDown: ++m_top; break;
    case kViewTo: m_top = pos; break;
    // The ends move the view; the cursor stays on its item.
    case kFirstItem: m_top = 0; break;
    case kLastItem: m_top = lastTop; break;
    case kOpenCursor:
        OpenCursorItem();
        Remember();
        return TRUE;
    default: return FALSE;
    }
    m_cursor = std::clamp(m_cursor, 0, std::max(count - 1, 0));
    if (code == kCursorUp || code == kCursorDown) {
        // A cursor move keeps the cursor row in view: first row going up,
        // last row going down.
        if (m_cursor < m_top) m_top = m_cursor;
        else if (m_cursor >= m_top + rows) m_top = m_cursor - rows + 1;
    }
    m_top = std::clamp(m_top, 0, lastTop);
    Remember();
    if (m_top == oldTop && m_cursor == oldCursor) return TRUE;
    if (!m_hWnd) return TRUE;
    if (m_top != oldTop) CancelToolTips();
    const bool oneRow = (code == kCursorUp || code == kCursorDown || code == kViewLineUp || code == kViewLineDown) &&
                        std::abs(m_top - oldTop) == 1;
    if (oneRow) {
        // The rows move by one; the uncovered row and the two cursor rows
        // are painted anew.
        const int top = m_top;
        m_top = oldTop;
        ScrollRows(top - oldTop);
        if (oldCursor != m_cursor) {
            InvalidateRow(oldCursor - m_top, TRUE);
            InvalidateRow(m_cursor - m_top, TRUE);
        }
    } else if (m_top != oldTop) {
        m_hoverIndex = -1;
        ClearHitRects();
        Invalidate(FALSE);
    } else {
        InvalidateRow(oldCursor - m_top, TRUE);
        InvalidateRow(m_cursor - m_top, TRUE);
    }
    UpdateWindow();
    return TRUE;
}

void CTickNewsGrid::ScrollRows(int delta) {
    if (delta != 1 && delta != -1) return;
    m_top += delta;
    // Each part's rectangles follow their rows; the uncovered row has none
    // until it is painted.
    const int height = GetRowHeight();
    for (auto& rects : m_hitRects) {
        if (rects.empty()) continue;
        if (delta > 0) {
            rects.erase(rects.begin());
            rects.push_back(CRect());
        } else {
            rects.insert(rects.begin(), CRect());
            rects.pop_back();
        }
        for (CRect& r : rects)
            if (!r.IsRectEmpty()) r.OffsetRect(0, -delta * height);
    }
    if (!m_hWnd) return;
    const int rows = std::max(GetVisibleRowCount(), 1);
    CRect first, last;
    if (!GetRowRect(0, &first) || !GetRowRect(rows - 1, &last)) {
        Invalidate(FALSE);
        return;
    }
    CRect area(first.left, first.top, first.right, last.bottom);
    ScrollWindow(0, -delta * height, &area, &area);
    InvalidateRow(delta > 0 ? rows - 1 : 0, TRUE);
}

void CTickNewsGrid::RestorePosition() {
    const CTickNewsList* items = Items();
    const int top = items && m_hasTopMark ? items->Find(&m_topMark) : -1;
    const int cursor = items && m_hasCursorMark ? items->Find(&m_cursorMark) : -1;
    m_top = std::max(top, 0);
    m_cursor = std::max(cursor, 0);
    Clamp();
    Remember();
}

void CTickNewsGrid::SetColumnWidths(const int widths[3]) {
    for (int i = 0; i < 3 && i < GetColumnCount(); ++i) SetColumnWidth(i, widths[i], FALSE);
    RefreshLayout();
    if (m_hWnd) Invalidate(FALSE);
}

int CTickNewsGrid::MeasureLineHeight() {
    int height = 12;
    if (CFont* font = Font()) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CFont* old = dc.SelectObject(font);
        height = dc.GetTextExtent("國").cy;
        if (old) dc.SelectObject(old);
        if (height <= 0) height = 12;
    }
    m_textHeight = height;
    SetRowTextHeight(height);
    return height;
}

void CTickNewsGrid::Reset() {
    MeasureLineHeight();
    RefreshLayout();
    ClampTop();
    ClearHitRects();
    if (m_hWnd) Invalidate(FALSE);
}

void CTickNewsGrid::ClampTop() {
    const int rows = std::max(GetVisibleRowCount(), 1);
    const int count = ItemCount();
    if (m_top + rows <= count) return;
    const int top = std::max(count - rows, 0);
    if (top == m_top) return;
    m_top = top;
    Remember();
    if (m_hWnd) Invalidate(FALSE);
}

void CTickNewsGrid::SetHitRect(int part, int row, const RECT& rect) {
    if (part < 0 || part > 2 || row < 0) return;
    auto& rects = m_hitRects[part];
    if (static_cast<int>(rects.size()) <= row) rects.resize(static_cast<size_t>(row) + 1);
    rects[static_cast<size_t>(row)] = rect;
}

void CTickNewsGrid::ClearHitRects() {
    for (auto& rects : m_hitRects) rects.clear();
}

CRect CTickNewsGrid::GetHitRect(int part, int row) const {
    if (part < 0 || part > 2 || row < 0 || row >= static_cast<int>(m_hitRects[part].size())) return CRect();
    return m_hitRects[part][static_cast<size_t>(row)];
}

int CTickNewsGrid::HitTest(POINT point) const {
    // The first row whose time cell or title text holds the point.
    const size_t rows = std::max(m_hitRects[1].size(), m_hitRects[2].size());
    for (size_t r = 0; r < rows; ++r)
        for (int part = 1; part <= 2; ++part)
            if (r < m_hitRects[part].size() && m_hitRects[part][r].PtInRect(point)) {
                const int index = m_top + static_cast<int>(r);
                return index < ItemCount() ? index : -1;
            }
    return -1;
}

void CTickNewsGrid::ResetState() {
    m_top = m_cursor = 0;
    m_hoverIndex = -1;
    ClearHitRects();
    ClearMarks();
}

void CTickNewsGrid::ClearMarks() {
    m_hasTopMark = m_hasCursorMark = FALSE;
    m_topMark = TickNewsRow{};
    m_cursorMark = TickNewsRow{};
}

void CTickNewsGrid::Refresh() {
    RefreshLayout();
    Clamp();
    Remember();
    if (m_hWnd) Invalidate(FALSE);
}

void CTickNewsGrid::OpenCursorItem() {
    const CTickNewsList* items = Items();
    CTickNewsWnd* wnd = GetNewsWnd();
    TickNewsRow item{};
    if (!items || !wnd || !items->GetAt(m_cursor, &item)) return;
    CMsgHtmlBuilder* message = FindMsgHtmlBuilder(this);
    if (item.kind == CTickNewsList::kStockNews) {
        // The quote service's news: its index in that list is the row's
        // less the first such row's.
        const CStockNewsList* news = wnd->GetStockNewsList();
        const QVStockNews* record = news ? news->GetEntry(m_cursor - items->FindFirstOfKind(0)) : nullptr;
        if (!record) return;
        m_openedKind = kOpenedStockNews;
        m_opened = item;
        if (message && !message->IsSaving()) message->ShowStockNews(record);
        return;
    }
    // A headline: the row's index in the headline list, found by its keys
    // when that list has changed since the rows were made.
    const CNewsTitleList* titles = wnd->GetHeadlineList();
    if (!titles) return;
    NewsHeadlineRecord record{};
    auto matches = [&](int at) {
        TickNewsRow row{};
        if (!titles->GetTitle(at, &record)) return false;
        CTickNewsList::RowFromHeadline(record, &row);
        return SameItem(row, item);
    };
    int index = matches(m_cursor) ? m_cursor : -1;
    for (int i = 0; i < titles->GetCount() && index < 0; ++i)
        if (matches(i)) index = i;
    if (index < 0 || !titles->GetTitle(index, &record)) return;
    record.codes = nullptr;
    record.array2 = nullptr;
    m_openedKind = kOpenedHeadline;
    m_opened = item;
    if (message && !message->IsSaving()) message->SetMessage(&record, nullptr);
}

// ---- painting -----------------------------------------------------------------------------------------------

void CTickNewsGrid::DrawBackground(CDC* pDC, const RECT* area) {
    pDC->FillSolidRect(area, Colour(kBackground, RGB(0, 0, 0)));
}

int CTickNewsGrid::GetTextHeight() { return m_textHeight; }

int CTickNewsGrid::GetRowHeight() { return CGridBaseWnd::GetRowHeight() + 2; }

int CTickNewsGrid::RowBackgroundEntry(int index) const { return index % 2 == 0 ? kRowEven : kRowOdd; }

int CTickNewsListEx::RowBackgroundEntry(int index) const {
    return index == GetCursorIndex() ? kCursorRow : CTickNewsGrid::RowBackgroundEntry(index);
}

void CTickNewsGrid::DrawRowCells(int row, const RECT* rowRect, CDC* pDC) {
    if (row < 0) return;
    if (m_top + row >= ItemCount()) {
        // No item here: nothing to hit.
        for (int part = 0; part < 3; ++part) SetHitRect(part, row, CRect());
        return;
    }
    pDC->FillSolidRect(rowRect, Colour(RowBackgroundEntry(m_top + row), RGB(0, 0, 0)));
    CGridBaseWnd::DrawRowCells(row, rowRect, pDC);
}

void CTickNewsGrid::DrawCell(int row, int column, const RECT* cell, CDC* pDC) {
    const CTickNewsList* items = Items();
    const int index = m_top + row;
    TickNewsRow item{};
    if (row < 0 || column < 0 || column > 2) return;
    SetHitRect(column, row, CRect());
    if (!items || !items->GetAt(index, &item)) return;
    CString title = Field(item.title, sizeof item.title);
    title.TrimRight();
    CString text;
    UINT align = DT_LEFT;
    if (column == 0) {
        text = index == m_cursor ? ">>" : "";
        align = DT_RIGHT;
    } else if (column == 1) {
        text = ItemStamp(item);
    } else {
        text = title;
    }
    if (text.IsEmpty()) return;
    CFont* font = Font();
    CFont* old = font ? pDC->SelectObject(font) : nullptr;
    const bool hover = index == m_hoverIndex && column > 0;
    pDC->SetTextColor(Colour(hover ? kHoverText : kText, RGB(255, 255, 255)));
    pDC->SetBkMode(TRANSPARENT);
    CRect rect(*cell);
    if (column > 0) rect.left = std::min(rect.left + kTextInset, rect.right);
    const UINT format = align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    pDC->DrawText(text, &rect, format);
    int lineFrom = cell->left, lineTo = cell->right;
    if (column == 1) {
        // The whole time cell is its hit area.
        SetHitRect(1, row, *cell);
    } else if (column == 2) {
        // The title's hit area runs from the cell's left edge over the text.
        CRect measured(rect);
        pDC->DrawText(text, &measured, (format & ~DT_END_ELLIPSIS) | DT_CALCRECT);
        const int width = std::min(static_cast<int>(measured.Width()), static_cast<int>(rect.Width()));
        lineFrom = rect.left;
        lineTo = rect.left + width;
        SetHitRect(2, row, CRect(cell->left, cell->top, lineTo, cell->bottom));
    }
    if (hover && (column == 2 || !title.IsEmpty())) {
        CPen pen(PS_SOLID, 1, Colour(kText, RGB(255, 255, 255)));
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->MoveTo(lineFrom, cell->bottom - 1);
        pDC->LineTo(lineTo, cell->bottom - 1);
        pDC->SelectObject(oldPen);
    }
    if (old) pDC->SelectObject(old);
}

// ---- messages -----------------------------------------------------------------------------------------------

int CTickNewsGrid::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    MeasureLineHeight();
    EnableToolTips(TRUE);
    return 0;
}

void CTickNewsGrid::OnSize(UINT type, int cx, int cy) {
    CGridBaseWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    Invalidate(FALSE);
    ClearHitRects();
    CancelToolTips();
    ClampTop();
}

INT_PTR CTickNewsGrid::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    // The time cell or the title text of a row holding an item.
    const int index = HitTest(point);
    if (index < 0) return -1;
    const int row = index - m_top;
    CRect area = GetHitRect(1, row);
    if (!area.PtInRect(point)) area = GetHitRect(2, row);
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = static_cast<UINT_PTR>(kTipRowBase + row);
        pTI->rect = area;
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return kTipRowBase + row;
}

BOOL CTickNewsGrid::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    if (!pNMHDR || pNMHDR->idFrom < static_cast<UINT_PTR>(kTipRowBase)) return FALSE;
    const CTickNewsList* items = Items();
    TickNewsRow item{};
    if (!items || !items->GetAt(m_top + static_cast<int>(pNMHDR->idFrom) - kTipRowBase, &item)) return FALSE;
    const CString tip = TipText(item);
    if (pNMHDR->code == TTN_NEEDTEXTW) {
        m_wideTip = win32::Utf8ToUtf16(std::string_view(tip.GetString(), tip.GetLength()));
        reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->lpszText = reinterpret_cast<WCHAR*>(m_wideTip.data());
    } else {
        m_narrowTip = tip;
        reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->lpszText = const_cast<LPSTR>(m_narrowTip.GetString());
    }
    return TRUE;
}

void CTickNewsGrid::SetHover(int index) {
    if (index == m_hoverIndex) return;
    const int old = m_hoverIndex;
    m_hoverIndex = index;
    if (old >= 0) InvalidateRow(old - m_top, TRUE);
    if (index >= 0) InvalidateRow(index - m_top, TRUE);
}

void CTickNewsGrid::OnMouseMove(UINT flags, CPoint point) {
    if (!m_tracking) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        m_tracking = ::TrackMouseEvent(&track);
    }
    const int before = m_hoverIndex;
    SetHover(HitTest(point));
    if (before != m_hoverIndex) UpdateWindow();
    CGridBaseWnd::OnMouseMove(flags, point);
}

void CTickNewsGrid::OnMouseLeave() {
    m_tracking = FALSE;
    SetHover(-1);
}

void CTickNewsGrid::OnLButtonDown(UINT flags, CPoint point) {
    // A click puts the cursor on the row and opens its item; the keys go to
    // the child.
    int row = -1, column = -1;
    RECT cell{};
    if (HitTest(point, &row, &column, &cell) && row >= 0 && m_top + row < ItemCount()) {
        const int old = m_cursor;
        m_cursor = m_top + row;
        Remember();
        InvalidateRow(old - m_top, TRUE);
        InvalidateRow(row, TRUE);
        OpenCursorItem();
    }
    if (CWnd* parent = GetParent()) parent->SetFocus();
    CGridBaseWnd::OnLButtonDown(flags, point);
}
