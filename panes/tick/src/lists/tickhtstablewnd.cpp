// The tick-by-tick trade table (tick child kind 45): its two views, the
// buttons that choose them and the list of the symbol's trades (the summary
// view is in tickhtssummary.cpp).
#include "panes/tick/lists/tickhttablewnd.h"

#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "dizi/fontref.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <algorithm>

// Creation through the runtime class uses the default constructor, so whatever needs a window or a
// stock key waits for OnCreate.
IMPLEMENT_DYNCREATE(CTickHTSTableWnd, CTickHTTableBase)

BEGIN_MESSAGE_MAP(CTickHTSTableWnd, CTickHTTableBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_COMMAND(CTickHTSTableWnd::kToggleCommand, OnToggle)
    ON_COMMAND(CTickHTSTableWnd::kSummaryId, OnSummaryView)
    ON_COMMAND(CTickHTSTableWnd::kListId, OnListView)
END_MESSAGE_MAP()

namespace {

constexpr UINT kStrNoValue = 39118;
// The picture style is added to these ids. They lie six apart, so a style of 6 or more would make
// the summary button run into the list button's pictures.
constexpr UINT kSummaryBitmap = 7644, kListBitmap = 7650;

bool Missing(int v) { return v == QV_MISSING; }

int TextWidth(CDC* dc, CFontRef* font, const CString& text) {
    return font && !text.IsEmpty() ? static_cast<int>(font->CalcTextSizeCached(dc, text).cx) : 0;
}

int StyleOf(CColorSet* scheme) { return scheme ? CTickHTSTableWnd::PictureStyle(scheme->GetStyle()) : 0; }

} // namespace

// ---- rules ----

int CTickHTSTableWnd::SymbolGroupOf(int symbolType) {
    // The group decides which columns the list has. Types 6 and 9, the ones DrawSummary accepts,
    // belong to group 0; a type not named here falls into group 4.
    switch (symbolType) {
    case 1: case 6: case 9: case 12: case 13: case 16: case 18: case 27: return 0;
    case 2: case 3: case 4: case 11: case 15: case 26: return 1;
    case 7: case 10: case 14: case 19: return 2;
    case 17: return 3;
    default: return 4;
    }
}

std::vector<int> CTickHTSTableWnd::ColumnsOfGroup(int group) {
    // The order given is the order from left to right, as cells are placed by index. No group has
    // more than six fields, which stays within the seven entries of m_widths.
    switch (group) {
    case 0: return {FID_TIME, FID_BID, FID_ASK, FID_PRICE, FID_VOLUME, FID_TOTAL_VOLUME};
    case 1: return {FID_TIME, FID_PRICE, FID_VOLUME, FID_TOTAL_VOLUME};
    case 2: return {FID_TIME, FID_PRICE};
    case 3: return {FID_TIME, FID_BID, FID_ASK, FID_TICK_TEXT};
    default: return {FID_TIME, FID_BID, FID_ASK, FID_VOLUME, FID_TOTAL_VOLUME};
    }
}

UINT CTickHTSTableWnd::TitleOf(int field, int symbolType) {
    // Each run of five field numbers maps to five consecutive string ids, so field 19 gets 62512 +
    // 2 = 62514.
    if (field >= 17 && field <= 21) return 62512 + static_cast<UINT>(field - 17);
    if (field >= 231 && field <= 235) return 62517 + static_cast<UINT>(field - 231);
    if (field >= 27 && field <= 31) return 62523 + static_cast<UINT>(field - 27);
    if (field >= 241 && field <= 245) return 62528 + static_cast<UINT>(field - 241);
    switch (field) {
    case 40: case FID_BID: return 39007;
    case 42: case FID_ASK: return 39008;
    case 259: return 62511;
    case 260: return 62522;
    case FID_TIME: return 39003;
    case FID_VOLUME: return 39005;
    case FID_TOTAL_VOLUME: return 39006;
    case FID_TICK_TEXT: return 39017;
    case FID_PRICE:
        // The types listed are those of group 1 except 26, which shares its columns but takes the
        // other price title.
        return symbolType == 2 || symbolType == 3 || symbolType == 4 || symbolType == 11 || symbolType == 15 ? 39004
                                                                                                             : 39001;
    // Zero means that the field has no title, and ColumnTitle turns it into an empty string.
    default: return 0;
    }
}

// ---- window ----

CTickHTSTableWnd::CTickHTSTableWnd() { m_widths.assign(7, 0); }
CTickHTSTableWnd::~CTickHTSTableWnd() = default;

CString CTickHTSTableWnd::ColumnTitle(int field) const {
    CStockKey* key = const_cast<CTickHTSTableWnd*>(this)->GetStockKey();
    // Without a key the type is taken as 0, which gives the price column its default title.
    const UINT id = TitleOf(field, key ? key->GetSymbolType() : 0);
    return id ? CStrUtil::LoadResourceString(id) : CString();
}

int CTickHTSTableWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickHTTableBase::OnCreate(lpcs) == -1) return -1;
    CColorSet* scheme = GetColorScheme();
    const int style = StyleOf(scheme);
    // The scroll bar gets the scheme's own style, held at 0 or above, whereas the button pictures
    // use the mapped value from PictureStyle.
    if (!CreateParts(kScrollBarId, scheme ? std::max(scheme->GetStyle(), 0) : 0)) return -1;
    if (CStockKey* key = GetStockKey()) m_symbolGroup = SymbolGroupOf(key->GetSymbolType());
    ComputeHeights();
    m_summary = std::make_unique<CQVTwoStateBtn>();
    m_list = std::make_unique<CQVTwoStateBtn>();
    // Only the first button adds WS_GROUP, so the second one belongs to the same group.
    const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER;
    // The buttons are created with empty rectangles, and PlaceModeButtons gives them their
    // position later. A failure returns -1, which makes the window creation fail.
    if (!m_summary->Create("", buttonStyle | WS_GROUP, CRect(0, 0, 0, 0), this, kSummaryId) ||
        !m_list->Create("", buttonStyle, CRect(0, 0, 0, 0), this, kListId))
        return -1;
    m_summary->InitBitmap(kSummaryBitmap + static_cast<UINT>(style), CSize(32, 16), 0);
    m_list->InitBitmap(kListBitmap + static_cast<UINT>(style), CSize(32, 16), 0);
    for (CQVTwoStateBtn* b : {m_summary.get(), m_list.get()}) {
        b->SetButtonStyle(2, TRUE);
        b->ShowWindow(SW_HIDE);
    }
    SyncModeButtons();
    return 0;
}

// Derives the check marks, m_listShown and the visibility of the list's controls from m_viewMode.
// OnDraw calls it before painting, so a handler that changes the view need only set the mode and
// invalidate.
void CTickHTSTableWnd::SyncModeButtons() {
    if (!m_summary || !m_list || !m_summary->GetSafeHwnd()) return;
    m_summary->SetCheck(m_viewMode == 0 ? 1 : 0);
    m_list->SetCheck(m_viewMode == 1 ? 1 : 0);
    m_listShown = m_viewMode == 1;
    if (m_toggle && m_toggle->GetSafeHwnd()) m_toggle->ShowWindow(m_listShown ? SW_SHOW : SW_HIDE);
    if (m_scroll.GetSafeHwnd())
        m_scroll.ShowWindow(m_listShown && IsScrollInUse() && !IsFullScreenBare(this) ? SW_SHOW : SW_HIDE);
}

void CTickHTSTableWnd::PlaceModeButtons() {
    if (!GetSafeHwnd() || !m_summary || !m_summary->GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    if (!GetMemDC(client.Width(), client.Height(), FALSE)) return;
    int i = 0;
    for (CQVTwoStateBtn* b : {m_summary.get(), m_list.get()}) {
        // The first button starts at x = 1 and the second at 35, each 32 wide with 2 pixels
        // between. Their lower edge is at 25, above the 32 pixels that DrawTable keeps free in the
        // summary view.
        const int x = client.left + 1 + 34 * i++;
        PlaceControl(*b, CRect(x, client.top + 9, x + 32, client.top + 25));
    }
}

void CTickHTSTableWnd::PlaceButtons(const CRect& bar) {
    if (!m_toggle || !m_toggle->GetSafeHwnd()) return;
    // The toggle fills a strip 16 pixels wide from the header's lower edge to the bottom of the
    // table.
    m_toggle->MoveWindow(CRect(bar.left, bar.bottom, bar.left + 16, m_tableRect.bottom), FALSE);
    m_toggle->ShowWindow(m_listShown ? SW_SHOW : SW_HIDE);
}

void CTickHTSTableWnd::OnSize(UINT type, int cx, int cy) {
    // This goes to CWnd and not to the direct base, because the complete layout is done here.
    CWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED && cx != 0 && cy != 0) {
        PlaceModeButtons();
        Layout(cx, cy);
        UpdateScrollInfo(4);
        // Measuring comes last because it reads the visible rows, which the new size and scroll
        // range may have changed.
        UpdateColumnWidths();
        Invalidate(FALSE);
    } else if (m_scroll.GetSafeHwnd()) {
        m_scroll.ShowWindow(SW_HIDE);
    }
}

void CTickHTSTableWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    // The summary view does not scroll, so scroll messages are dropped while the list is hidden.
    if (m_listShown) CTickHTTableBase::OnVScroll(code, pos, bar);
}

// ---- rows ----

void CTickHTSTableWnd::LoadRows(BOOL reset) {
    CStockKey* key = GetStockKey();
    if (!key) return;
    // m_allTicks holds every trade index, m_rowTicks only those with a valid time, and m_seenTicks
    // tells how many of the former have been checked. With 100 seen and 103 now present, only
    // trades 100 to 102 are tested. A reset starts all three from nothing.
    if (reset) m_allTicks.clear();
    // The trades must be updated before the count is read, or new ones would be missed until the
    // next call.
    key->UpdateTick(TICK_HT_TRADES, 0, 0);
    const int n = key->GetTickCurrentIndex(TICK_HT_TRADES);
    // If the count has dropped, the surplus indices go; a negative count is treated as zero.
    if (static_cast<int>(m_allTicks.size()) > n) m_allTicks.resize(static_cast<size_t>(std::max(n, 0)));
    for (int t = static_cast<int>(m_allTicks.size()); t < n; ++t) m_allTicks.push_back(t);
    if (reset) {
        m_seenTicks = 0;
        m_rowTicks.clear();
    }
    // A trade without a valid time gets no row, so row and tick numbers can differ. If trade 2 of
    // 0 to 4 is invalid, the rows hold 0, 1, 3, 4 and trade 3 is row 2. The min keeps the start
    // inside the list after it has been shortened.
    for (size_t i = std::min(m_seenTicks, m_allTicks.size()); i < m_allTicks.size(); ++i)
        if (IsValidSecondOfDay(key->GetTickField(TICK_HT_TRADES, m_allTicks[i], FID_TIME)))
            m_rowTicks.push_back(m_allTicks[i]);
    m_seenTicks = m_allTicks.size();
}

void CTickHTSTableWnd::SyncToTickIndex(int tick) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!m_scroll.GetSafeHwnd()) return;
    m_scroll.GetScrollInfo(&info);
    if (info.nMax <= info.nMin) return;
    // The binary search relies on LoadRows appending indices in rising order. A trade that was
    // filtered out is not found, and the list then stays where it is.
    const auto at = std::lower_bound(m_rowTicks.begin(), m_rowTicks.end(), tick);
    if (at == m_rowTicks.end() || *at != tick) return;
    const int row = static_cast<int>(at - m_rowTicks.begin());
    const int page = static_cast<int>(info.nPage);
    const int end = std::max(info.nMax - page + 1, 0);
    // With the latest on top, positions count from the newest row. For 100 rows, a page of 20 and
    // row 70 the position is 99 - 70 - 20 + 1 = 10; in the other order it is 70, limited by the
    // last full page at 80.
    const int pos = LatestAtTopNow() ? std::max(GetRowCount() - 1 - row - page + 1, 0) : std::min(row, end);
    ScrollTo(pos);
}

// ---- hooks ----

void CTickHTSTableWnd::OnSymbolChanged() {
    // Zero widths force a fresh measurement. Otherwise UpdateColumnWidths could keep columns
    // widened for the previous symbol.
    std::fill(m_widths.begin(), m_widths.end(), 0);
    CStockKey* key = GetStockKey();
    if (key) {
        m_symbolGroup = SymbolGroupOf(key->GetSymbolType());
        key->UpdateQuote();
        key->UpdateTick(TICK_HT_ORDER_STATS, 0, 0);
        key->UpdateTick(TICK_HT_TRADES, 0, 0);
    }
    // The group and the data are brought up to date first, because rows, layout and widths are all
    // built from them.
    LoadRows(TRUE);
    LayoutClient();
    m_lastRow = -1;
    UpdateScrollInfo(1);
    PlaceModeButtons();
    UpdateColumnWidths();
    if (CColorSet* scheme = GetColorScheme(); scheme && m_scroll.GetSafeHwnd()) m_scroll.ColorSetChange(scheme->GetStyle());
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickHTSTableWnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    // Only what the pane's key claims: a symbol table of another exchange
    // leaves the list as it is.
    if (!forThisSymbol) return;
    CStockKey* key = GetStockKey();
    if (!key) {
        // Without a key there is nothing to load, but the window still has to repaint.
        Repaint();
        return;
    }
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
    case VDS_QUOTE:
        // These notices may change more than the newest trades, so the rows are rebuilt and the
        // whole window is redrawn, unlike the appending done for ticks.
        LoadRows(TRUE);
        m_lastRow = -1;
        UpdateScrollInfo(3);
        UpdateColumnWidths();
        LayoutClient();
        Invalidate(FALSE);
        break;
    case VDS_QUOTE_TICK:
    case VDS_TICK:
        if (m_viewMode == 1) {
            // the list grows: what is new shows also when another child of
            // the pane took the trades first
            if (key->GetTickCurrentIndex(TICK_HT_TRADES) <= static_cast<int>(m_allTicks.size()) &&
                !key->IsTickUpdated(TICK_HT_TRADES))
                break;
            const int oldLast = m_lastRow;
            LoadRows(FALSE);
            // New trades need not produce a new row, since those with an invalid time are skipped,
            // and then nothing is painted.
            if (GetRowCount() - 1 != oldLast) PaintAppended(oldLast, FALSE, TRUE);
        } else {
            // The summary reads quote fields and the newest statistics record, so both are updated
            // before painting. Trades are not collected in this view; OnListView makes up for it
            // with a full LoadRows.
            key->UpdateQuote();
            key->UpdateTick(TICK_HT_ORDER_STATS, 0, 0);
            Repaint();
        }
        break;
    case VDS_TICK_RELOAD: {
        // Both flags are read before LoadRows, whose UpdateTick call may change them. Layout and
        // widths depend on the trades alone, so new statistics only cause a repaint.
        const BOOL trades = key->IsTickUpdated(TICK_HT_TRADES);
        const BOOL stats = key->IsTickUpdated(TICK_HT_ORDER_STATS) || key->IsQuoteUpdated();
        if (trades) {
            LoadRows(TRUE);
            LayoutClient();
            UpdateScrollInfo(3);
            UpdateColumnWidths();
        }
        if (trades || stats) Invalidate(FALSE);
        break;
    }
    default:
        break;
    }
}

void CTickHTSTableWnd::OnFontChanged() {
    // The old widths were measured with the former fonts and would otherwise survive wherever they
    // are larger. Heights are computed before the layout that uses them.
    std::fill(m_widths.begin(), m_widths.end(), 0);
    ComputeHeights();
    LayoutClient();
    UpdateScrollInfo(2);
    UpdateColumnWidths();
    PlaceModeButtons();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickHTSTableWnd::OnColorChanged() {
    CColorSet* scheme = GetColorScheme();
    const int style = scheme ? scheme->GetStyle() : -1;
    // Without a scheme, or with a negative style, the present pictures and colours stay.
    if (style < 0) return;
    const UINT picture = static_cast<UINT>(PictureStyle(style));
    if (m_summary && m_summary->GetSafeHwnd()) {
        m_summary->InitBitmap(kSummaryBitmap + picture, CSize(32, 16), 0);
        m_summary->Invalidate(FALSE);
    }
    if (m_list && m_list->GetSafeHwnd()) {
        m_list->InitBitmap(kListBitmap + picture, CSize(32, 16), 0);
        m_list->Invalidate(FALSE);
    }
    if (m_scroll.GetSafeHwnd()) m_scroll.ColorSetChange(style);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickHTSTableWnd::OnShowChild(BOOL shown) {
    SyncLatestAtTop(FALSE, FALSE);
    std::fill(m_widths.begin(), m_widths.end(), 0);
    ComputeHeights();
    // Hiding stops here. The widths are already cleared, so nothing measured before is reused when
    // the window is shown again.
    if (!shown || !GetSafeHwnd()) return;
    {
        // The area is blanked at once so that old content does not stand while OnSymbolChanged
        // loads. The inner block releases the DC before that call.
        CClientDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, SchemeColor(20));
    }
    OnSymbolChanged();
}

void CTickHTSTableWnd::OnDataReload() {
    // The rows stay as they are; only layout, scroll range and widths are worked out again.
    std::fill(m_widths.begin(), m_widths.end(), 0);
    LayoutClient();
    UpdateScrollInfo(5);
    UpdateColumnWidths();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickHTSTableWnd::OnSummaryView() {
    if (m_viewMode == 0) return;
    m_viewMode = 0;
    Invalidate(FALSE);
}

void CTickHTSTableWnd::OnListView() {
    if (m_viewMode == 1) return;
    m_viewMode = 1;
    // Set at once and not left to the next SyncModeButtons, because PlaceButtons and OnVScroll
    // already depend on it before the repaint.
    m_listShown = TRUE;
    // Trades that arrived while the summary was showing were not collected, so the list is rebuilt
    // from the start.
    LoadRows(TRUE);
    LayoutClient();
    UpdateScrollInfo(3);
    UpdateColumnWidths();
    Invalidate(FALSE);
}

void CTickHTSTableWnd::OnToggle() {
    SyncLatestAtTop(TRUE, TRUE);
    // Other rows may be visible after the change of order, so the scroll range is renewed and the
    // widths are measured again.
    UpdateScrollInfo(6);
    UpdateColumnWidths();
    Invalidate(FALSE);
}

// ---- the list ----

CString CTickHTSTableWnd::CellText(int tick, int field, int* colour, int* back) {
    // The caller must make sure that a key exists; DrawRows and UpdateColumnWidths both test for
    // it first. Colours 27 on 20 hold unless a case below changes them.
    CStockKey* key = GetStockKey();
    *colour = 27;
    *back = 20;
    CString raw;
    // The returned number decides colour and missing state, while raw holds the text that price
    // and time cells show.
    const int value = key->GetTickFieldString(TICK_HT_TRADES, tick, field, raw);
    switch (field) {
    case FID_PRICE:
    case FID_BID:
    case FID_ASK: {
        if (Missing(value) || value == 0) return CStrUtil::LoadResourceString(kStrNoValue);
        const int ref = key->GetField(FID_REF);
        // The limits come first, as in the summary. A missing or zero reference leaves the default
        // colour here, whereas the summary compares with it as it is.
        if (value == key->GetField(FID_LIMIT_UP)) {
            *back = 31;
            *colour = 347;
        } else if (value == key->GetField(FID_LIMIT_DOWN)) {
            *back = 33;
            *colour = 348;
        } else if (!Missing(ref) && ref != 0) {
            *colour = value > ref ? 28 : (value < ref ? 29 : 27);
        }
        return raw;
    }
    case FID_VOLUME:
    case FID_TOTAL_VOLUME: {
        if (field == FID_VOLUME) {
            // Only the low byte of the side is compared, with the characters '1' and '2'. Any
            // other value keeps colour 27, as does the total volume.
            const int side = key->GetTickField(TICK_HT_TRADES, tick, FID_SIDE) & 0xFF;
            *colour = side == '1' ? 29 : (side == '2' ? 28 : 27);
        }
        if (Missing(value)) return CString("--");
        CString text;
        FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, value, field,
                         key->GetField(FID_REF_VOLUME), key->GetField(FID_VOLUME_UNIT), nullptr, 0);
        return text;
    }
    default:
        return raw;
    }
}

BOOL CTickHTSTableWnd::UpdateColumnWidths() {
    CStockKey* key = GetStockKey();
    const std::vector<int> cols = Columns();
    if (!key || !GetSafeHwnd()) return FALSE;
    CClientDC dc(this);
    CFontRef* text = Font(0, FALSE);
    CFontRef* smallText = Font(0, TRUE);
    CFontRef* smallDigit = Font(1, TRUE);
    int first = -1, last = -1;
    GetVisibleRange(first, last);
    // The range runs downwards when the newest row is on top, so it is put in order before the
    // loop. With no visible row first is -1, the loop is skipped and d stays 0.
    const int lo = std::min(first, last), hi = std::max(first, last);
    BOOL headerChanged = FALSE, cellsChanged = FALSE;
    std::vector<int> h(cols.size()), d(cols.size());
    for (size_t c = 0; c < cols.size() && c < m_widths.size(); ++c) {
        const int field = cols[c];
        h[c] = TextWidth(&dc, text, ColumnTitle(field));
        for (int r = lo; first >= 0 && r <= hi; ++r) {
            const int tick = m_rowTicks[static_cast<size_t>(r)];
            CString cell;
            // For type 6 the volumes are measured by their raw text and not by the formatted text
            // that CellText would return.
            if ((field == FID_VOLUME || field == FID_TOTAL_VOLUME) && key->GetSymbolType() == 6) {
                key->GetTickFieldString(TICK_HT_TRADES, tick, field, cell);
            } else {
                int colour = 0, back = 0;
                cell = CellText(tick, field, &colour, &back);
            }
            d[c] = std::max(d[c], TextWidth(&dc, field == FID_TICK_TEXT ? smallText : smallDigit, cell));
        }
        // A title counts only when it is wider than its column, but cells count on any difference.
        if (m_widths[c] < h[c]) headerChanged = TRUE;
        if (m_widths[c] != d[c]) cellsChanged = TRUE;
    }
    BOOL changed = headerChanged && cellsChanged;
    for (size_t c = 0; c < cols.size() && c < m_widths.size(); ++c) {
        int next = m_widths[c];
        // After a reset, a title of 40 and cells of 55 set both flags and give 55. Later cells of
        // 60 widen the column to 60 and cells of 50 leave it, which avoids jumping while
        // scrolling. A column can shrink only when both flags are set.
        if (headerChanged && cellsChanged) next = std::max(h[c], d[c]);
        else if (headerChanged) next = std::max(next, h[c]);
        else if (cellsChanged) next = std::max(next, d[c]);
        if (next != m_widths[c]) changed = TRUE;
        m_widths[c] = next;
    }
    return changed;
}

void CTickHTSTableWnd::DrawRows(CDC* pDC, const CRect& clip) {
    CStockKey* key = GetStockKey();
    const std::vector<int> cols = Columns();
    if (!key || cols.empty()) return;
    int first = -1, last = -1;
    GetVisibleRange(first, last);
    if (first < 0) return;
    (void)clip;
    // first may be larger than last. For 89 down to 70 the step is -1, while position still counts
    // 0 to 19 from the top of the screen. The test after drawing makes both ends inclusive.
    const int step = first <= last ? 1 : -1;
    CFontRef* digit = Font(1, TRUE);
    CFontRef* text = Font(0, TRUE);
    int position = 0;
    for (int r = first;; r += step, ++position) {
        const int tick = m_rowTicks[static_cast<size_t>(r)];
        for (size_t c = 0; c < cols.size(); ++c) {
            const CRect cell = CellRect(static_cast<int>(c), position);
            if (cell.IsRectEmpty() || cell.left >= m_bodyRect.right) continue;
            int colour = 27, back = 20;
            const CString value = CellText(tick, cols[c], &colour, &back);
            const bool textFont = cols[c] == FID_TICK_TEXT;
            DrawCell(pDC, textFont ? text : digit, value, cell, m_bodyRect, SchemeColor(colour), SchemeColor(back),
                     DT_RIGHT, !textFont);
        }
        if (r == last) break;
    }
}

void CTickHTSTableWnd::DrawTable(CDC* pDC, const CRect& rect) {
    if (!IsParentReady()) return;
    CRect client;
    GetClientRect(&client);
    // The memory DC covers the whole client area, so the same coordinates serve for drawing and
    // for the copy. If there is none, drawing goes straight to pDC and the copy is skipped.
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    CDC* dc = mem ? mem : pDC;
    // Saving the DC lets RestoreDC remove the clip region, which would otherwise limit later
    // drawing on the same memory DC.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(rect.left, rect.top, rect.right, rect.bottom);
    dc->FillSolidRect(&rect, SchemeColor(20));
    if (m_viewMode == 1) {
        if (m_scroll.GetSafeHwnd())
            m_scroll.ShowWindow(IsScrollInUse() && !IsFullScreenBare(this) ? SW_SHOW : SW_HIDE);
        DrawList(dc, rect);
    } else {
        CRect area = rect;
        // The top 32 pixels stay free for the mode buttons; in a lower window the area closes to
        // zero height.
        area.top = std::min(area.top + 32, area.bottom);
        DrawSummary(dc, area);
    }
    dc->RestoreDC(saved);
    if (mem) pDC->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), mem, rect.left, rect.top, SRCCOPY);
    // The rectangle has just been drawn, so it is taken out of the pending update region.
    ValidateRect(&rect);
}

void CTickHTSTableWnd::OnDraw(CDC* pDC) {
    if (!pDC || !GetStockKey()) return;
    if (!IsEditSystemPage()) {
        // Clearing this also makes OnVScroll ignore messages while only the notice is shown. The
        // next regular paint sets it again through SyncModeButtons.
        m_listShown = FALSE;
        for (CWnd* w : {static_cast<CWnd*>(m_summary.get()), static_cast<CWnd*>(m_list.get()),
                        static_cast<CWnd*>(m_toggle.get()), static_cast<CWnd*>(&m_scroll)})
            if (w && w->GetSafeHwnd()) w->ShowWindow(SW_HIDE);
        DrawUnavailableNotice(pDC);
        return;
    }
    SyncModeButtons();
    CRect client;
    GetClientRect(&client);
    DrawTable(pDC, client);
}

void CTickHTSTableWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    if (!IsEditSystemPage()) {
        DrawUnavailableNotice(pDC);
        return;
    }
    CRect client;
    GetClientRect(&client);
    DrawTable(pDC, client);
    // The buttons are windows of their own and not part of what DrawTable paints. They are printed
    // after it, or its background would cover them.
    for (CQVTwoStateBtn* b : {m_summary.get(), m_list.get()})
        if (b && b->GetSafeHwnd()) b->Printing(pDC);
    // The toggle and the scroll bar belong to the list and are left out when the body has no room
    // for a single row.
    if (m_viewMode == 1 && m_rowHeight > 0 && m_bodyRect.Height() >= m_rowHeight) {
        if (m_toggle && m_toggle->GetSafeHwnd()) m_toggle->Printing(pDC);
        if (IsScrollInUse() && m_scroll.GetSafeHwnd()) m_scroll.Printing(pDC);
    }
}
