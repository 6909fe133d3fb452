// The single bid/ask order list of a tick pane.
#include "panes/tick/bidask/ticksinglebaorderwnd.h"

#include "common/paint/colorset.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "panes/tick/quote/tickbestbuysell.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Lists a symbol's orders in rows of time, price and lots under a single caption. m_entries holds
// the rows in display order, with orders kept as negative entries. RebuildRows fills it whole and
// AppendRows extends it when ticks arrive; both then refresh the repeat counters in m_runs and the
// order numbers in m_rows, so a change to m_entries has to be followed by these two steps. The
// geometry methods share m_bandHeight, the strip kept free at the bottom, which must be current
// before header, body or scroll bar are placed.
IMPLEMENT_DYNCREATE(CTickSingleBAOrderWnd, RAZBaseWnd)

BEGIN_MESSAGE_MAP(CTickSingleBAOrderWnd, RAZBaseWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kBarWidth = 16;
// Two pixels more than the bar's width keep the rows off it: in a client 200 wide the body ends at
// 181 and the bar runs from 183 to 199.
constexpr int kBarRoom = 18;
constexpr int kTabRoom = 20;
constexpr int kMaxNotifyKinds = 22;
constexpr UINT kHeaderFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

// The (position, order) pairs of orders first..last, sorted by position,
// then by order.
std::vector<std::pair<int, int>> SortedByPosition(CStockKey* key, int first, int last) {
    std::vector<std::pair<int, int>> pairs;
    // Without orders the caller passes 0 and -1, which must give an empty list before the size is
    // computed.
    if (last < first) return pairs;
    pairs.reserve(static_cast<size_t>(last - first + 1));
    for (int i = first; i <= last; ++i)
        pairs.emplace_back(key->GetTickField(CTickSingleBAOrderWnd::kOrderKind, i, CTickSingleBAOrderWnd::kPositionField), i);
    // Pairs compare by position first, so orders sharing a position keep their numerical order.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Whether a notification record of kind 4 or 5 lists a tick kind.
bool ListsTickKind(LPARAM data, int kind) {
    if (!data) return false;
    const auto* rec = reinterpret_cast<const VDSSymbolRecord*>(data);
    // The count comes with the notification, so it is held within 0 to 22 before it bounds the
    // loop over kinds.
    const int n = std::clamp(static_cast<int>(rec->count), 0, kMaxNotifyKinds);
    for (int i = 0; i < n; ++i)
        if (rec->kinds[i] == kind) return true;
    return false;
}

} // namespace

CTickSingleBAOrderWnd::CTickSingleBAOrderWnd() {
    // One column set for every symbol type: time, price, lots.
    std::memset(m_layoutCols[0], 0, sizeof(m_layoutCols[0]));
    // These are the codes of the time, price and lots columns. GetLayoutForSymbolType returns 0
    // for any type, so only set 0 needs filling.
    m_layoutCols[0][0] = 47;
    m_layoutCols[0][1] = 48;
    m_layoutCols[0][2] = 51;
    m_layoutColCount[0] = 3;
    m_layout = 0;
    m_tickKind = kOrderKind;
    m_rows.SetTradeKind(kOrderKind);
}

CTickSingleBAOrderWnd::~CTickSingleBAOrderWnd() { m_runs.clear(); }

int CTickSingleBAOrderWnd::GetLayoutForSymbolType(int) { return 0; }

// Without a symbol there is nothing to rule out, so the answer is TRUE. Otherwise the exchange
// must be 8 or 9 and its quote right must be held.
BOOL CTickSingleBAOrderWnd::IsAvailable() {
    CStockKey* key = GetStockKey();
    if (!key) return TRUE;
    const int exchange = key->GetExchID();
    return (exchange == 8 || exchange == 9) && CTickBestBuySellExWnd::HasExchangeQuoteRight(exchange);
}

BOOL CTickSingleBAOrderWnd::WantsEventTicks(CStockKey*) { return TRUE; }

// The result tells whether the request was made; OnVDDataNotify uses it to avoid a second request
// for the same notification.
BOOL CTickSingleBAOrderWnd::RequestEventTicks(CStockKey* key, BOOL flag) {
    if (!flag || !key) return FALSE;
    key->UpdateTick(kOrderKind, 0, 0);
    return TRUE;
}

// ---- geometry ----

void CTickSingleBAOrderWnd::UpdateBottomBand() {
    // Reset first, so a window not yet created has no band.
    m_bandHeight = 0;
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    m_bandHeight = client.bottom - ReserveBottomBand(&dc, client).bottom;
}

// Returns the rectangle less a strip of one and a half text lines plus 3 pixels, for layouts 3 and
// 4 only. With a text height of 14 that is 21 + 3 = 24, and a tab row of alignment 2 gives 20
// back, leaving 4.
CRect CTickSingleBAOrderWnd::ReserveBottomBand(CDC* pDC, const CRect& rect) {
    CRect out = rect;
    CTickModeData* data = GetHostModeData();
    if (!data || rect.IsRectEmpty()) return out;
    const int layout = data->GetLayout();
    if (layout != 3 && layout != 4) return out;
    int h = 0;
    if (CFontRef* digit = data->GetSmallerFont(1); digit && pDC) h = digit->CalcTextSizeCached(pDC, "00:00").cy;
    out.bottom -= 3 * h / 2 + 3;
    if (data->GetShowTab() && data->GetTabAlignType() == 2) out.bottom += kTabRoom;
    // Giving back the tab room can exceed a small strip, and a low window can be shorter than the
    // strip, so the bottom is held between the top and the original bottom.
    out.bottom = std::clamp(out.bottom, out.top, static_cast<int>(rect.bottom));
    return out;
}

// Leaves one pixel for the frame. The flag is not used: the caption spans the full width with or
// without a scroll bar.
void CTickSingleBAOrderWnd::GetHeaderRect(CRect& rect, BOOL) {
    GetClientRect(&rect);
    rect.left += 1;
    rect.top += 1;
    rect.right -= 1;
    rect.bottom = rect.top + m_titleHeight;
}

// The space between caption and bottom band, narrowed for the scroll bar only if the caller asks
// and the window reserves room. A window too low for both gives an empty body, not a reversed one.
void CTickSingleBAOrderWnd::GetBodyRect(CRect& rect, BOOL reserve) {
    CRect header;
    GetHeaderRect(header, FALSE);
    GetClientRect(&rect);
    rect.DeflateRect(1, 1);
    rect.top = header.bottom;
    if (reserve && ReserveForBar()) rect.right -= kBarRoom;
    rect.bottom -= m_bandHeight;
    if (rect.bottom < rect.top) rect.bottom = rect.top;
}

void CTickSingleBAOrderWnd::GetScrollBarRect(CRect& rect) {
    CRect header;
    GetHeaderRect(header, FALSE);
    GetClientRect(&rect);
    rect.top = header.bottom;
    rect.right -= 1;
    rect.bottom -= 1 + m_bandHeight;
    rect.left = rect.right - kBarWidth;
    // Moves the bar just outside the client area in bare full screen: in a client 200 wide, 183 to
    // 199 becomes 200 to 216.
    if (GetHostModeData() && IsFullScreenBare(this)) rect.OffsetRect(17, 0);
    if (rect.bottom < rect.top) rect.bottom = rect.top;
}

void CTickSingleBAOrderWnd::PlaceScrollBar() {
    // A hidden bar is left where it is, so PlaceScrollBar has to be called again after the bar has
    // been shown.
    if (!m_scroll || !m_scroll->GetSafeHwnd() || !m_scroll->IsWindowVisible()) return;
    CRect bar;
    GetScrollBarRect(bar);
    m_scroll->MoveWindow(&bar, TRUE);
}

void CTickSingleBAOrderWnd::OnSize(UINT type, int cx, int cy) {
    // The band is measured before the base handler runs, so a body rectangle taken from there on
    // already leaves it out.
    UpdateBottomBand();
    RAZBaseWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED && cx != 0 && cy != 0) PlaceScrollBar();
}

// ---- rows ----

int CTickSingleBAOrderWnd::GetCellText(int entry, int field, CString& text, int flag) {
    text.Empty();
    CStockKey* key = GetStockKey();
    if (!key) return 0;
    // The sign of the entry picks the source: negative entries are orders and go through OrderOf,
    // others are indices into tick kind 1. GetCellValue follows the same rule.
    if (entry < 0) return key->GetTickFieldString(kOrderKind, OrderOf(entry), field, text, flag);
    return key->GetTickFieldString(1, entry, field, text, flag);
}

int CTickSingleBAOrderWnd::GetCellValue(int entry, int field) {
    CStockKey* key = GetStockKey();
    if (!key) return 0;
    if (entry < 0) return key->GetTickField(kOrderKind, OrderOf(entry), field);
    return key->GetTickField(1, entry, field);
}

// m_rows holds plain order numbers, not entries, in the same sequence as m_entries, so it must be
// renewed after each change there.
void CTickSingleBAOrderWnd::SyncRows() {
    std::vector<int> orders;
    orders.reserve(m_entries.size());
    for (int entry : m_entries) orders.push_back(OrderOf(entry));
    m_rows.Assign(orders);
}

// Does nothing until OnShowChild has set m_ready. With no orders the range ends at -1 and the list
// becomes empty.
void CTickSingleBAOrderWnd::RebuildRows(BOOL) {
    CStockKey* key = GetStockKey();
    if (!key || !m_ready) return;
    const int n = key->GetTickCurrentIndex(kOrderKind);
    const auto pairs = SortedByPosition(key, 0, n - 1);
    m_entries.clear();
    m_entries.reserve(pairs.size());
    // From the last to the first: each order goes to its position, or to
    // the end when the position lies past it.
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        // Going backwards, orders 0, 1 and 2 that all have position 0 come out as 0, 1, 2: the
        // last is pushed, then 1 and 0 are inserted in front of it.
        const int position = it->first;
        const int entry = EntryOf(it->second);
        if (position >= 0 && position < static_cast<int>(m_entries.size()))
            m_entries.insert(m_entries.begin() + position, entry);
        else
            m_entries.push_back(entry);
    }
    RecountRuns();
    SyncRows();
}

// Adds the orders the list lacks up to the end of the given range. A count of -1 stands for one
// order, and other negative counts are ignored.
void CTickSingleBAOrderWnd::AppendRows(int start, int count) {
    CStockKey* key = GetStockKey();
    if (!key) return;
    if (count == -1) count = 1;
    if (count < 0) return;
    const int have = static_cast<int>(m_entries.size());
    // The end is held to the orders the key has, and adding begins at the list's own size, not at
    // start, so no order is added twice. With 10 rows, start 8 and count 5, orders 10, 11 and 12
    // are added if the key has 13.
    const int last = std::min(start + count - 1, key->GetTickCurrentIndex(kOrderKind) - 1);
    if (last >= have) {
        for (const auto& [position, order] : SortedByPosition(key, have, last)) m_entries.push_back(EntryOf(order));
    }
    RecountRuns();
    SyncRows();
}

// Numbers rows that repeat the time above them. Times 09:00, 09:00, 09:00, 09:01 give no counter,
// 2, 3 and no counter, as the first row of a run is not stored.
void CTickSingleBAOrderWnd::RecountRuns() {
    m_runs.clear();
    m_runs.reserve(m_entries.size());
    CString previous;
    int counter = 0;
    for (int entry : m_entries) {
        CString time;
        GetCellText(entry, 47, time, 0);
        // A row without a time is passed over and does not end the run around it.
        if (time == "--") continue;
        if (time != previous) {
            previous = time;
            counter = 0;
        } else if (!time.IsEmpty()) {
            // An empty time never gets here, though it equals the initial empty previous text.
            counter = counter == 0 ? 2 : counter + 1;
            m_runs[entry] = counter;
        }
    }
}

// Zero means the row begins a run or has no counter, and its own time is to be shown.
int CTickSingleBAOrderWnd::GetRunCounter(int entry) const {
    const auto it = m_runs.find(entry);
    return it == m_runs.end() ? 0 : it->second;
}

// Works out the top visible row itself, for callers outside painting; DrawCell passes the row
// recorded by DrawRows instead.
CString CTickSingleBAOrderWnd::GetTimeCellText(int row) {
    int first = -1;
    int last = -1;
    GetVisibleRange(NeedsScrollBar(), first, last);
    return TimeCellText(row, first);
}

CString CTickSingleBAOrderWnd::TimeCellText(int row, int topRow) {
    CString text;
    if (row < 0 || row >= GetRowCount()) return text;
    const int entry = m_entries[static_cast<size_t>(row)];
    const int counter = GetRunCounter(entry);
    // The top row shows its time even inside a run, since the row that carries the time may have
    // scrolled out of sight.
    if (counter != 0 && row != topRow) {
        text.Format("%d", counter);
        return text;
    }
    GetCellText(entry, 47, text, 0);
    return text;
}

// Asks for the orders whose price has not arrived, over the visible rows and kLookBehind rows
// before them. Returns FALSE and leaves the outputs untouched when nothing is missing.
BOOL CTickSingleBAOrderWnd::RequestMissingRows(int* firstOut, int* countOut) {
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    int first = -1;
    int last = -1;
    GetVisibleRange(NeedsScrollBar(), first, last);
    if (first < 0 || last < 0) return FALSE;
    first = std::max(first - kLookBehind, 0);
    int lo = -1;
    int hi = -1;
    for (int row = first; row <= last && row < GetRowCount(); ++row) {
        const int entry = m_entries[static_cast<size_t>(row)];
        const int price = GetCellValue(entry, 48);
        // Both the missing mark and a price of 0 count as not loaded.
        if (price != QV_MISSING && price != 0) continue;
        const int tick = entry < 0 ? OrderOf(entry) : entry;
        if (lo < 0) lo = tick;
        hi = tick;
    }
    if (lo < 0) return FALSE;
    // One range covers the first to the last gap, loaded orders between them included: gaps at 5,
    // 6 and 8 request four from 5. If the last gap has a lower number than the first, the count is
    // 0.
    const int count = hi < lo ? 0 : hi - lo + 1;
    key->UpdatePageupTickData(kOrderKind, lo, count);
    m_requestedFirst = lo;
    m_requestedCount = count;
    if (firstOut) *firstOut = lo;
    if (countOut) *countOut = count;
    return TRUE;
}

// ---- notifications ----

// The list is built from the first show on; until then symbol changes of
// the hidden window cost nothing.
void CTickSingleBAOrderWnd::OnShowChild(BOOL shown) {
    // Set before the symbol is taken up, because RebuildRows returns early without it; it is set
    // even when the call reports hiding.
    m_ready = true;
    if (shown) OnSymbolChanged();
}

void CTickSingleBAOrderWnd::OnSymbolChanged() {
    // Entries are order numbers of the former symbol and would address other orders in the new
    // key, so they go before the base class handles the change.
    m_entries.clear();
    m_runs.clear();
    SyncRows();
    UpdateBottomBand();
    RAZBaseWnd::OnSymbolChanged();
    PlaceScrollBar();
}

void CTickSingleBAOrderWnd::OnDataReload() {
    // Cleared here as well, because RebuildRows leaves the old rows in place when it returns
    // early.
    m_entries.clear();
    m_runs.clear();
    SyncRows();
    if (CStockKey* key = GetStockKey()) RequestEventTicks(key, TRUE);
    RebuildRows(TRUE);
    m_lastRow = -1;
    RAZBaseWnd::OnDataReload();
    PlaceScrollBar();
}

void CTickSingleBAOrderWnd::OnFontChanged() {
    // The band's height comes from the text height, so a new font needs it measured again before
    // the bar is placed.
    UpdateBottomBand();
    RAZBaseWnd::OnFontChanged();
    PlaceScrollBar();
}

// The bar is updated first, as its visibility decides whether PlaceScrollBar moves it; repainting
// comes last, once the column widths are settled.
void CTickSingleBAOrderWnd::FinishUpdate() {
    UpdateScrollBar(3);
    PlaceScrollBar();
    RecalcColumnWidths(TRUE);
    RepaintAll();
}

void CTickSingleBAOrderWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    CStockKey* key = GetStockKey();
    if (!forThisSymbol || !key) return;
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
    case VDS_QUOTE:
        RequestEventTicks(key, TRUE);
        RebuildRows(TRUE);
        m_lastRow = -1;
        FinishUpdate();
        break;
    case VDS_QUOTE_TICK:
    case VDS_TICK: {
        // New orders come with the book refresh that added them: they are
        // appended before the view moves on.
        const BOOL taken = ListsTickKind(data, kOrderKind) ? RequestEventTicks(key, TRUE) : FALSE;
        if (taken || key->IsTickUpdated(kOrderKind)) {
            // Requests the orders only if the record did not already cause it, and before the new
            // count is read below.
            if (!taken) RequestEventTicks(key, TRUE);
            const int have = GetRowCount();
            AppendRows(have, key->GetTickCurrentIndex(kOrderKind) - have);
            OnRowsAdded(FALSE);
            PlaceScrollBar();
        } else if (kind == VDS_QUOTE_TICK && key->IsQuoteUpdated()) {
            // With no new orders, a changed quote redraws only the last row for symbol type 2;
            // other types take the path used for added rows, without appending.
            if (key->GetSymbolType() == 2)
                RedrawLastRow();
            else
                OnRowsAdded(FALSE);
        }
        break;
    }
    case VDS_TICK_RELOAD: {
        if (!data) break;
        const char* bytes = reinterpret_cast<const char*>(data);
        int16_t tickKind = 0;
        int32_t start = 0;
        int32_t count = 0;
        // The record is read by byte offset through memcpy, which needs no alignment. Start and
        // count are read only when the kind is this list's own.
        std::memcpy(&tickKind, bytes + VDS_OFS_KIND16, sizeof tickKind);
        BOOL taken = FALSE;
        if (tickKind == kOrderKind) {
            std::memcpy(&start, bytes + 24, sizeof start);
            std::memcpy(&count, bytes + 28, sizeof count);
            taken = RequestEventTicks(key, TRUE);
            AppendRows(start, count);
        }
        // A reload of another kind still refreshes the view if the key reports updated orders.
        if (!taken && !key->IsTickUpdated(kOrderKind)) break;
        FinishUpdate();
        break;
    }
    default:
        break;
    }
}

void CTickSingleBAOrderWnd::ScrollToPosition(int position) {
    if (!m_scroll || !m_scroll->GetSafeHwnd()) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!m_scroll->GetScrollInfo(&info) || info.fMask == 0) return;
    // The highest position still fills the last page: a maximum of 99 with a page of 20 gives 80.
    // A range shorter than a page falls back to the minimum.
    const int top = std::max(info.nMax - static_cast<int>(info.nPage) + 1, info.nMin);
    const int pos = std::clamp(position, info.nMin, top);
    if (pos == info.nPos) return;
    m_scroll->SetScrollPos(pos, TRUE);
    // Runs after the bar has moved, so the visible range it checks is the new one.
    RequestMissingRows();
    // New column widths shift the centred block, so the whole window is redrawn; otherwise the
    // body is enough, and it is painted at once to keep up with scrolling.
    if (RecalcColumnWidths(TRUE)) {
        Invalidate(FALSE);
        return;
    }
    CRect body;
    GetBodyRect(body, NeedsScrollBar());
    InvalidateRect(&body, FALSE);
    UpdateWindow();
}

// ---- painting ----

void CTickSingleBAOrderWnd::OnDraw(CDC* pDC) {
    if (!pDC) return;
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    // Without a memory context the painting goes straight to the target and the final copy is
    // skipped.
    CDC* dc = mem ? mem : pDC;
    CRect framed = client;
    framed.bottom -= m_bandHeight;
    dc->FillSolidRect(&clip, SchemeColor(20));
    CDrawFunc::DrawChartBorder(dc, framed, SchemeColor(405), 1);
    if (IsParentReady()) {
        CRect inside = framed;
        inside.DeflateRect(1, 1);
        CRect area;
        if (area.IntersectRect(&inside, &clip)) {
            const int saved = dc->SaveDC();
            // Clipping to the inside of the frame keeps rows from painting over the border, and
            // the saved state lifts it again.
            dc->IntersectClipRect(area.left, area.top, area.right, area.bottom);
            DrawList(dc, area);
            dc->RestoreDC(saved);
        }
    }
    if (mem) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

void CTickSingleBAOrderWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !GetSafeHwnd() || !GetColorScheme()) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    if (!IsParentReady()) return;
    CRect framed = client;
    framed.bottom -= m_bandHeight;
    CDrawFunc::DrawChartBorder(pDC, framed, SchemeColor(405), 1);
    CRect inside = framed;
    inside.DeflateRect(1, 1);
    DrawList(pDC, inside);
    if (GetVisibleRowCount() >= 1 && NeedsScrollBar() && m_scroll && m_scroll->GetSafeHwnd()) {
        // The bar draws itself at its place; a scaled picture moves that
        // place by the scale, and the bar stays inside the frame.
        CRect bar;
        m_scroll->GetWindowRect(&bar);
        ScreenToClient(&bar);
        const int left = std::max(static_cast<int>(bar.left), static_cast<int>(inside.right) - kBarWidth);
        const int k = std::max(scale, 1);
        // Moves the origin so the bar lands at its scaled place: at scale 2, a bar at 183, 20
        // needs a shift of 183, 20 to appear at 366, 40.
        const CPoint old = pDC->OffsetViewportOrg(left * k - bar.left, bar.top * (k - 1));
        m_scroll->Printing(pDC);
        pDC->SetViewportOrg(old);
    }
}

// Measures the columns with their gaps and centres the block: 120 wide in a body of 180, it starts
// 30 in. A block wider than the body starts at the left edge.
void CTickSingleBAOrderWnd::DrawList(CDC* pDC, const CRect& rect) {
    CStockKey* key = GetStockKey();
    if (!pDC || !key || !GetHostModeData()) return;
    const BOOL s = NeedsScrollBar();
    int first = -1;
    int last = -1;
    GetVisibleRange(s, first, last);
    CRect header;
    CRect body;
    GetHeaderRect(header, s);
    GetBodyRect(body, s);
    const int count = GetColumnCount();
    const int gap = GetColumnGap(body.Width());
    int block = gap * std::max(count - 1, 0);
    for (int i = 0; i < count; ++i) block += m_colWidths[i];
    CRect rows = body;
    if (block < body.Width()) {
        rows.left = body.left + (body.Width() - block) / 2;
        rows.right = rows.left + block;
    }
    DrawHeader(pDC, rect, header, gap, FALSE, 0);
    // Must be set before the rows are drawn, since DrawRows and DrawCell stop at this line.
    m_drawLimit = body.bottom;
    DrawRows(pDC, rect, rows, gap, first, last, 0);
}

// Draws one caption across the whole width instead of a heading for each column, and puts back the
// text colour, background mode and font it changed.
void CTickSingleBAOrderWnd::DrawHeader(CDC* pDC, const CRect& paint, const CRect& header, int, BOOL, int) {
    CTickModeData* data = GetHostModeData();
    CRect meet;
    if (!data || !pDC || !meet.IntersectRect(&paint, &header)) return;
    pDC->FillSolidRect(&header, SchemeColor(399));
    CFontRef* font = data->GetFont(0);
    if (!font) return;
    CString caption = CStrUtil::LoadResourceString(kStrCaption);
    FitCellText(pDC, font, caption, header, FALSE);
    const COLORREF oldText = pDC->SetTextColor(SchemeColor(406));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    CRect r = header;
    pDC->DrawText(caption, &r, kHeaderFlags);
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
}

void CTickSingleBAOrderWnd::DrawRows(CDC* pDC, const CRect& paint, const CRect& body, int gap, int first, int last,
                                     int markWidth) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    CRect meetBody;
    // Recorded before the early return because DrawCell uses it to tell which row shows its time
    // instead of a counter.
    m_firstDrawn = first;
    if (!data || !key || first < 0 || last < first || m_rowHeight <= 0 || !meetBody.IntersectRect(&paint, &body))
        return;
    CFontRef* digit = data->GetSmallerFont(1);
    CFontRef* text = data->GetSmallerFont(0);
    const int symbolType = key->GetSymbolType();
    for (int row = first; row <= last; ++row) {
        const int top = body.top + (row - first) * m_rowHeight;
        // A row that would cross the limit is not drawn, so no row appears cut in half.
        if (top + m_rowHeight > m_drawLimit) break;
        int x = body.left;
        for (int i = 0; i < GetColumnCount(); ++i) {
            const CRect cell(x, top, x + m_colWidths[i], top + m_rowHeight);
            x += m_colWidths[i] + gap;
            CRect meet;
            if (!meet.IntersectRect(&cell, &paint)) break;
            DrawCell(pDC, digit, text, cell, row, GetColumnCode(i), symbolType, markWidth);
        }
    }
}

void CTickSingleBAOrderWnd::DrawCell(CDC* pDC, CFontRef* digit, CFontRef* text, const CRect& cellIn, int row,
                                     int code, int symbolType, int markWidth) {
    // Only the time column differs from the base class, showing the time or the repeat counter;
    // all other codes are passed on.
    if (code != 47) {
        RAZBaseWnd::DrawCell(pDC, digit, text, cellIn, row, code, symbolType, markWidth);
        return;
    }
    if (!pDC || !digit || cellIn.top >= m_drawLimit) return;
    CRect cell = cellIn;
    cell.bottom = std::min(cell.bottom, m_drawLimit);
    DrawCellBox(pDC, digit, cell, TimeCellText(row, m_firstDrawn), 27, 20, TRUE);
}
