// The order-cancel rankings: subscription, rows, measuring, layout,
// painting and the mouse, shared by the single and the accumulated ranking.
#include "panes/tick/stats/tickcancelrankwnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "pages/modes/modedata.h"
#include "panes/tick/quote/tickbestbuysell.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"

#include <algorithm>
#include <memory>

// Shows two order-cancel rankings, one for each side, for one exchange at a time; the two concrete
// classes differ in the Variant they pass. SetIds builds the two symbol ids, Subscribe gets a key
// for each from the pool, and BuildRows turns the key's TICK_TRADE records into row indexes.
// UpdateColumnWidths then measures the texts into m_widths, and Layout picks the arrangement and
// sets up the scroll bars. This order matters, because a step uses what the earlier ones stored.
// DrawAll paints from that state and leaves m_nameArea behind, from which the mouse handlers find
// the row under the pointer.
IMPLEMENT_DYNAMIC(COrderCancelRankWnd, CTickChildWnd)
IMPLEMENT_DYNCREATE(CSingleOrderCancelRank, COrderCancelRankWnd)
IMPLEMENT_DYNCREATE(CAccOrderCancelRank, COrderCancelRankWnd)

BEGIN_MESSAGE_MAP(COrderCancelRankWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(tickrank::kMsgExchangeChosen, OnExchangeChosen)
    ON_MESSAGE(tickrank::kMsgIgnored, OnIgnoredNotice)
END_MESSAGE_MAP()

using tickrank::kBandHeight;
using tickrank::kColumnSlots;
using tickrank::kSideRows;
using tickrank::Widths;

namespace {

// The vertical scroll range and the offset of the second side when stacked both count in these
// lines, so this must stay kSideRows plus two.
constexpr int kLines = 12;   // a caption band, a header row and ten rows a side

int SumOf(const Widths& w) {
    int s = 0;
    for (int v : w) s += v;
    return s;
}

} // namespace

// Five columns, listed from left to right as they are painted. The flags are matched to the
// members of Variant by position alone, so a member added or moved there must be followed here and
// in the accumulated ranking.
CSingleOrderCancelRank::CSingleOrderCancelRank()
    : COrderCancelRankWnd(Variant{"03", {kColRank, kColName, kColTime, kColValue, kColPrice}, 62546, {62608, 62609},
                                  true, true, false, true, 2, true, true}) {}

// Three columns only: rank, name and value. DecimalsOf is therefore not reached from this ranking,
// as it has no price column.
CAccOrderCancelRank::CAccOrderCancelRank()
    : COrderCancelRankWnd(Variant{"04", {kColRank, kColName, kColValue}, 62551, {62610, 62611}, false, false, true,
                                  false, 1, false, false}) {}

// Both sides get the same column list, cut to kColumnSlots because m_columns and the width arrays
// have a fixed size. Code that reads m_columnCount[0] for both sides relies on the two counts
// being equal.
COrderCancelRankWnd::COrderCancelRankWnd(const Variant& variant) : m_variant(variant), m_pool(0) {
    for (int s = 0; s < 2; ++s) {
        m_columnCount[s] = static_cast<int>(std::min<size_t>(variant.columns.size(), kColumnSlots));
        for (int i = 0; i < m_columnCount[s]; ++i) m_columns[s][static_cast<size_t>(i)] = variant.columns[static_cast<size_t>(i)];
    }
    // Gives both ids a valid value before anything can subscribe; OnShowChild replaces them with
    // the selector's choice.
    SetIds(0);
}

// The key pointers were obtained from the pool, so they are dropped before the pool is cleared and
// cannot be used afterwards.
COrderCancelRankWnd::~COrderCancelRankWnd() {
    m_keys[0] = m_keys[1] = nullptr;
    m_pool.ClearPoolStockKey();
}

// Any value but 1 counts as exchange 0. With the prefix "03", exchange 0 gives "03AB.SH" for side
// 0 and "03AA.SH" for side 1, and exchange 1 gives "03BB.SH" and "03BA.SH". The keys held are not
// touched: the new ids take effect at the next Subscribe.
void COrderCancelRankWnd::SetIds(int exchange) {
    m_exchange = exchange == 1 ? 1 : 0;
    const char e = m_exchange == 1 ? 'B' : 'A';
    m_ids[0].Format("%s%cB.SH", m_variant.prefix, e);
    m_ids[1].Format("%s%cA.SH", m_variant.prefix, e);
}

// Without a symbol the ranking counts as available. With one, its exchange id must be 8 or 9 and
// the quote right for that exchange must be held.
BOOL COrderCancelRankWnd::IsAvailable() {
    CStockKey* key = GetStockKey();
    if (!key) return TRUE;
    const int e = key->GetExchID();
    return (e == 8 || e == 9) && CTickBestBuySellExWnd::HasExchangeQuoteRight(e) ? TRUE : FALSE;
}

bool COrderCancelRankWnd::IsBare() { return GetHostModeData() && IsFullScreenBare(this); }

// Layout, painting, scrolling and hit testing all take their area from here, so they agree on it.
// The top kBandHeight pixels are left to the exchange selector. In a window smaller than the
// margins the rectangle collapses to empty instead of turning inside out, and callers test for
// that.
void COrderCancelRankWnd::GetContentRect(RECT* out) {
    if (!out) return;
    CRect r;
    GetClientRect(&r);
    r.left += 1;
    r.right -= 1;
    r.top += kBandHeight;
    r.bottom -= 2;
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    *out = r;
}

// ---- creation and size ----

int COrderCancelRankWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    CColorSet* scheme = GetColorScheme();
    const int style = scheme ? scheme->GetStyle() : 0;
    // The three children start with empty rectangles. OnSize gives the selector its place and
    // PlaceBar the bars; a failure of any of them returns -1, which makes the creation of this
    // window fail too.
    if (!m_selector.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, CExchSelWnd::kId))
        return -1;
    if (!m_vBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kVBarId, nullptr,
                       style))
        return -1;
    if (!m_hBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, kHBarId, nullptr,
                       style))
        return -1;
    return 0;
}

void COrderCancelRankWnd::OnSize(UINT type, int cx, int cy) {
    CTickChildWnd::OnSize(type, cx, cy);
    // A minimised or empty window is ignored, so the arrangement and the scroll positions survive
    // until it is restored.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    if (m_variant.measureOnSize) {
        UpdateColumnWidths(0);
        UpdateColumnWidths(1);
    }
    // Runs after the optional measuring, since the layout compares m_widths with the new width.
    Layout(kResized);
    if (m_selector.GetSafeHwnd()) {
        CRect r;
        m_selector.GetWindowRect(&r);
        // True while the selector still has the empty rectangle it was created with; from then on
        // this branch leaves it alone.
        if (r.Height() <= 0) m_selector.MoveWindow(0, 0, cx, kBandHeight, TRUE);
    }
}

// ---- subscription and data ----

void COrderCancelRankWnd::Subscribe(int side) {
    // The old key is given back by pointer, because m_ids may already name the other exchange by
    // now.
    if (m_keys[side]) m_pool.DelPoolStockKey(m_keys[side]);
    m_keys[side] = nullptr;
    m_pool.AddPoolStockKey(m_ids[side], false, true, true);
    // The pool may have no key for the id. The side then stays null, and the users of m_keys test
    // for that.
    m_keys[side] = m_pool.GetPoolStockKey(m_ids[side].GetString());
    if (CStockKey* key = m_keys[side]) {
        // Quote and ticks are taken at once, so that a BuildRows right after this can already
        // count the records present.
        key->UpdateQuote();
        key->UpdateTick(TICK_TRADE, 0, 0);
    }
}

// Only renews the subscriptions. m_rows still holds the indexes of the former keys, which is why
// OnShowChild and OnExchangeChosen go on with BuildRows, measuring and Layout.
void COrderCancelRankWnd::OnSymbolChanged() {
    Subscribe(1);
    Subscribe(0);
}

// Hiding the window does nothing, so the subscriptions stay. Showing it runs the whole chain anew:
// selector, ids, pool, keys, rows, widths, layout.
void COrderCancelRankWnd::OnShowChild(BOOL shown) {
    if (!shown) return;
    m_selector.SyncWithRankType(true);
    // The selector was synchronised just before, so its choice is current. Any selection other
    // than 0 leads to exchange 1 here.
    SetIds(m_selector.GetSelection() == 0 ? 0 : 1);
    // The pool must be initialised before the first Subscribe adds ids to it. Depending on the
    // variant this happens once or at each showing.
    if (m_variant.initPoolEveryShow || !m_initialised) {
        m_pool.Init("");
        m_initialised = 1;
    }
    OnSymbolChanged();
    BuildRows();
    UpdateColumnWidths(0);
    UpdateColumnWidths(1);
    Layout(kFont);
    Invalidate(FALSE);
}

// A row holds the index of a tick record, not its data, and keeps the key's order: three records
// give 0, 1, 2. Without a key the previous rows stay. All records are listed, although painting
// and measuring stop at kSideRows.
void COrderCancelRankWnd::BuildRows(int side) {
    CStockKey* key = m_keys[side];
    if (!key) return;
    const int n = key->GetTickCurrentIndex(TICK_TRADE);
    m_rows[side].clear();
    for (int i = 0; i < n; ++i) m_rows[side].push_back(i);
}

void COrderCancelRankWnd::BuildRows() {
    BuildRows(0);
    BuildRows(1);
}

void COrderCancelRankWnd::RepaintAfterData() {
    // In a variant that defers, the pane is only marked as needing a repaint while its painting is
    // held back; otherwise the window is invalidated at once.
    if (m_variant.deferRepaint && IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return;
    }
    Invalidate(FALSE);
}

void COrderCancelRankWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL) {
    // Both keys must exist, since the loop below uses them without a further test.
    if (!m_keys[0] || !m_keys[1]) return;
    // Each key sees the notice first, whatever its kind, because the updated flags tested below
    // belong to the keys.
    m_keys[0]->OnVDSDataNotify(kind, data);
    m_keys[1]->OnVDSDataNotify(kind, data);
    // This range test depends on the order of the VDS constants: all kinds from VDS_QUOTE to
    // VDS_TICK_RELOAD pass.
    if (kind < VDS_QUOTE || kind > VDS_TICK_RELOAD) return;
    for (int side = 0; side < 2; ++side) {
        CStockKey* key = m_keys[side];
        if (!key->IsQuoteUpdated() && !key->IsTickUpdated(TICK_TRADE)) continue;
        // The key is brought up to date before its rows are counted, and the rows before the
        // widths; the other order would measure the previous state. A side without news is
        // skipped, so its rows stay untouched.
        key->UpdateQuote();
        key->UpdateTick(TICK_TRADE, 0, 0);
        BuildRows(side);
        UpdateColumnWidths(side);
        Layout(kData);
        RepaintAfterData();
    }
}

void COrderCancelRankWnd::OnDataReload() {
    for (CStockKey* key : m_keys) {
        if (!key) continue;
        // The buffer is emptied before the update, so that old records do not mix with the new
        // ones.
        key->ClearBuffer(1);
        key->UpdateQuote();
        key->UpdateData(15);
    }
    UpdateColumnWidths(0);
    UpdateColumnWidths(1);
    // With kReload, PlaceBar returns both bars to the start, whereas kData and kFont keep the
    // place the user scrolled to.
    Layout(kReload);
    Invalidate(FALSE);
    UpdateWindow();
}

void COrderCancelRankWnd::OnFontChanged() {
    UpdateColumnWidths(0);
    UpdateColumnWidths(1);
    // The line height comes from the fonts, so Layout must run again after the measuring. kFont
    // keeps the scroll positions as far as the new range allows.
    Layout(kFont);
    Invalidate(FALSE);
    UpdateWindow();
}

void COrderCancelRankWnd::OnColorChanged() {
    if (CColorSet* scheme = GetColorScheme())
        for (CFlatScrollbar* bar : {&m_vBar, &m_hBar})
            if (bar->GetSafeHwnd()) bar->ColorSetChange(scheme->GetStyle());
    m_selector.Repaint();
    Invalidate(FALSE);
}

LRESULT COrderCancelRankWnd::OnExchangeChosen(WPARAM wParam, LPARAM) {
    // A value other than 0 or 1 keeps the present ids, yet the subscription and the layout are
    // still renewed below.
    if (wParam == 0 || wParam == 1) SetIds(static_cast<int>(wParam));
    OnSymbolChanged();
    BuildRows();
    UpdateColumnWidths(0);
    UpdateColumnWidths(1);
    Layout(kChosen);
    Invalidate(FALSE);
    return 0;
}

// ---- cells ----

int COrderCancelRankWnd::DecimalsOf(const CString& id) {
    // Called while painting and measuring, so the answer is kept for each symbol id; without that,
    // every price cell would create a stock key at every paint. -1 means not known, and CellText
    // then leaves the price empty.
    auto it = m_decimals.find(id);
    if (it != m_decimals.end()) return it->second;
    CStockKey* made = nullptr;
    if (!g_pStockMgr || !g_pStockMgr->NewStockKey(id, &made, 1) || !made) return -1;
    // Only what a key told is kept: a symbol the stock manager does not know
    // yet is asked again at the next paint.
    std::unique_ptr<CStockKey> key(made);
    const int decimals = key->GetDecimalPt();
    m_decimals[id] = decimals;
    return decimals;
}

// Gives the text both for measuring and for painting, so the widths match what is drawn. The
// missing flag is set only where there is no record or no code; it stops MeasureRows at a name and
// makes DrawAll use the plain placeholder style.
CString COrderCancelRankWnd::CellText(int side, int row, int columnId, bool* missing) {
    if (missing) *missing = false;
    // The rank needs neither key nor record, so a side with four records still shows the numbers 5
    // to 10 beside its placeholders.
    if (columnId == kColRank) {
        CString text;
        text.Format("%d", row + 1);
        return text;
    }
    CStockKey* key = m_keys[side];
    if (!key || row >= static_cast<int>(m_rows[side].size())) {
        if (missing) *missing = true;
        return "--";
    }
    const int tick = m_rows[side][static_cast<size_t>(row)];
    switch (columnId) {
    case kColName: {
        const CString code = tickrank::ReadRowCode(key, TICK_TRADE, tick);
        if (code.IsEmpty()) {
            if (missing) *missing = true;
            return "--";
        }
        return GetSymbolCaption(tickrank::FormatRankSymbolId(code, m_exchange), CString(), TRUE);
    }
    case kColTime: {
        CString text;
        key->GetTickFieldString(TICK_TRADE, tick, kColTime, text, 0);
        return text;
    }
    case kColValue: {
        // The ranked value is read in its text form: digits, perhaps with a
        // decimal point, grouped in threes.
        CString text;
        key->GetTickFieldString(TICK_TRADE, tick, kColValue, text, 0);
        text.Trim();
        // An empty value also shows "--", but missing stays false, so DrawAll paints it in the
        // colour of a value.
        return text.IsEmpty() ? CString("--") : tickrank::InsertThousands(text);
    }
    case kColPrice: {
        const CString code = tickrank::ReadRowCode(key, TICK_TRADE, tick);
        if (code.IsEmpty()) return CString();
        const int decimals = DecimalsOf(tickrank::FormatRankSymbolId(code, m_exchange));
        // Without the number of decimals the price cannot be written correctly, so the cell stays
        // empty. TextIn skips empty text.
        if (decimals < 0) return CString();
        return tickrank::FormatRankPrice(key->GetTickField(TICK_TRADE, tick, kColPrice), decimals);
    }
    default: return CString();
    }
}

CString COrderCancelRankWnd::GetColumnCaption(int columnId) {
    switch (columnId) {
    case kColRank: return CStrUtil::LoadResourceString(62540);
    case kColName: return CStrUtil::LoadResourceString(62541);
    case kColTime: return CStrUtil::LoadResourceString(62545);
    case kColValue: return CStrUtil::LoadResourceString(m_variant.valueCaption);
    case kColPrice: return CStrUtil::LoadResourceString(62547);
    default: return CString();
    }
}

CString COrderCancelRankWnd::GetSideCaption(int which) {
    // Counts from 1: DrawAll passes side 0 as 1 and side 1 as 2. Other values give an empty
    // caption.
    if (which == 1 || which == 2) return CStrUtil::LoadResourceString(m_variant.sideCaptions[which - 1]);
    return CString();
}

// ---- measuring ----

Widths COrderCancelRankWnd::MeasureHeaders(int side) {
    Widths w{};
    // The variant decides which key must exist. When it asks for a side key, side 0 is tested even
    // if side 1 is being measured. On failure all widths are zero and only the rows count.
    const bool missing = m_variant.headersNeedSideKey ? !m_keys[0] : !GetStockKey();
    if (missing || !GetSafeHwnd() || side < 0 || side > 1) return w;
    CClientDC dc(this);
    for (int i = 0; i < m_columnCount[side]; ++i)
        w[static_cast<size_t>(i)] = GetTextWidth(&dc, 0, GetColumnCaption(m_columns[side][static_cast<size_t>(i)]), FALSE);
    return w;
}

Widths COrderCancelRankWnd::MeasureRows(int) {
    // The side passed in is ignored: both sides share one set of widths, so the widest text of
    // either must fit.
    Widths w{};
    if (!GetSafeHwnd()) return w;
    CClientDC dc(this);
    for (int side = 0; side < 2; ++side) {
        // Only rows that can be painted are measured; a long name at rank 15 does not widen the
        // column.
        const int rows = std::min<int>(kSideRows, static_cast<int>(m_rows[side].size()));
        for (int i = 0; i < m_columnCount[side]; ++i) {
            const int id = m_columns[side][static_cast<size_t>(i)];
            for (int r = 0; r < rows; ++r) {
                bool missing = false;
                const CString text = CellText(side, r, id, &missing);
                // A ranking row without a code ends the measuring.
                if (id == kColName && missing) return w;
                w[static_cast<size_t>(i)] =
                    std::max(w[static_cast<size_t>(i)], GetTextWidth(&dc, id == kColName ? 0 : 1, text, TRUE));
            }
        }
    }
    return w;
}

void COrderCancelRankWnd::UpdateColumnWidths(int side) {
    const Widths h = MeasureHeaders(side);
    const Widths r = MeasureRows(side);
    // The old widths are replaced, not enlarged, so columns can shrink again. Headers of 30 and 60
    // pixels with rows of 20 and 90 give 30 and 90.
    for (size_t i = 0; i < m_widths.size(); ++i) m_widths[i] = std::max(h[i], r[i]);
}

// ---- layout ----

void COrderCancelRankWnd::ChooseLayoutMode() {
    CRect r;
    GetContentRect(&r);
    if (r.IsRectEmpty() || m_line <= 0) return;
    const int c = m_columnCount[0];
    // Mode 0 puts the sides next to each other, mode 1 stacks them. Each column gets at least 4
    // extra pixels: five columns with a sum of 250 need 2 * (250 + 20) = 540 pixels to stand side
    // by side.
    const int need = 2 * (SumOf(m_widths) + 4 * c);
    // When twelve lines do not fit the height, a vertical bar will take its share of the width, so
    // it is deducted before the comparison.
    const int allowance = r.Height() < kLines * m_line ? tickrank::kBarThickness : 0;
    m_mode = r.Width() - allowance < need ? 1 : 0;
}

void COrderCancelRankWnd::PlaceBar(CFlatScrollbar& bar, bool needed, const CRect& place, int maximum, int page,
                                   int reason, UINT mask) {
    if (!bar.GetSafeHwnd()) return;
    SCROLLINFO old{};
    old.cbSize = sizeof old;
    old.fMask = SIF_ALL;
    // Tells a bar that was in use from one that is new or was cleared below; only the former has a
    // position worth keeping.
    const bool hadInfo = bar.GetScrollInfo(&old) && (old.nMax > old.nMin || old.nPage > 0);
    if (!needed) {
        SCROLLINFO none{};
        none.cbSize = sizeof none;
        none.fMask = SIF_ALL;
        // Clearing the range also forgets the position, so a bar that is needed again later starts
        // at 0.
        bar.SetScrollInfo(&none, FALSE);
        bar.ShowWindow(SW_HIDE);
        return;
    }
    bar.MoveWindow(&place, TRUE);
    bar.ShowWindow(SW_SHOW);
    int pos = 0;
    if (reason != kChosen && reason != kReload && hadInfo) {
        const int last = maximum - page + 1;
        // A view that was at its end stays there when the sizes change. With nMax 23 and a page of
        // 10 the last position is 14; if the page shrinks to 8, the position moves on to 16. Any
        // other position is kept, but cut to the new last one.
        const bool atEnd = old.nPos + static_cast<int>(old.nPage) == old.nMax + 1;
        if (atEnd)
            pos = std::max(0, last);
        else
            pos = std::min(old.nPos, std::max(0, last));
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    info.nMin = 0;
    info.nMax = maximum;
    // A negative page would become a huge number in the unsigned field, hence the lower limit of
    // 0.
    info.nPage = static_cast<UINT>(std::max(0, page));
    info.nPos = pos;
    bar.SetScrollInfo(&info, TRUE);
    bar.EnableWindow(TRUE);
}

void COrderCancelRankWnd::Layout(int reason) {
    if (!GetSafeHwnd()) return;
    {
        CClientDC dc(this);
        // The taller of the two fonts decides, plus 6 pixels. It must be set before
        // ChooseLayoutMode, which divides the height into lines.
        m_line = std::max(CTickChildWnd::GetLineHeight(&dc, 1, TRUE, TRUE), CTickChildWnd::GetLineHeight(&dc, 0, TRUE, TRUE)) + 6;
    }
    ChooseLayoutMode();
    CRect r;
    GetContentRect(&r);
    if (r.IsRectEmpty() || m_line <= 0) return;
    CRect client;
    GetClientRect(&client);
    const bool bare = IsBare();
    const int c = m_columnCount[0];
    int N = SumOf(m_widths) + 4 * c;
    if (m_mode == 0) N *= 2;
    // The bars depend on each other. A horizontal bar costs height and may call for a vertical
    // one, which costs width and may call for a horizontal one. If 395 pixels are needed and 400
    // are there, the content fits until a vertical bar more than 5 pixels thick appears. No third
    // test is needed, as both bars are then shown.
    bool hNeeded = r.Width() < N;
    if (hNeeded) r.bottom -= tickrank::kBarThickness;
    const int lines = m_mode == 0 ? kLines : 2 * kLines;
    const bool vNeeded = r.Height() < lines * m_line;
    if (vNeeded) {
        r.right -= tickrank::kBarThickness;
        if (!hNeeded && r.Width() < N) {
            hNeeded = true;
            r.bottom -= tickrank::kBarThickness;
        }
    }
    CRect vPlace(client.right - tickrank::kBarThickness, client.top + kBandHeight, client.right,
                 client.bottom - (hNeeded ? 18 : 2));
    // In the bare full-screen view the bar is pushed outwards by 17 pixels, while it still gets
    // its range and position, which DrawAll goes on reading.
    if (bare) vPlace.OffsetRect(17, 0);
    // The vertical bar counts whole lines. A height of 205 with lines of 20 gives a page of 10;
    // side by side the range is 0 to 11, so the last position is 2.
    PlaceBar(m_vBar, vNeeded, vPlace, lines - 1, r.Height() / m_line, reason, SIF_RANGE | SIF_PAGE | SIF_POS);
    m_vBarShown = vNeeded;
    CRect content;
    GetContentRect(&content);
    CRect hPlace(content.left, content.bottom - tickrank::kBarThickness, content.right, content.bottom);
    if (bare) hPlace.OffsetRect(0, 17);
    // The horizontal bar counts pixels. With 600 needed and 400 visible, the range ends at 599 and
    // the last position is 200.
    PlaceBar(m_hBar, hNeeded, hPlace, N - 1, r.Width(), reason, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL);
    m_hBarNeeded = hNeeded;
}

int COrderCancelRankWnd::GetColumnExtra(int x0, int available) {
    const int c = m_columnCount[0];
    if (c <= 0) return 4;
    const int S = SumOf(m_widths);
    // Shares the free width among the columns. With x0 1, available 641, a sum of 250 and five
    // columns, side by side gives (640 - 500) / 10 = 14 for each column, and stacked gives (640 -
    // 250) / 5 = 78. The result is never below 4.
    const int extra = m_mode == 1 ? (available - x0 - S) / c : (available - x0 - 2 * S) / (2 * c);
    return std::max(4, extra);
}

// ---- painting ----

void COrderCancelRankWnd::OnDraw(CDC* pDC) {
    if (!pDC) return;
    PaintClipBox(pDC, [&](CDC* dc, const CRect& clip) {
        // Until the parent is ready nothing is drawn, and the same condition is handed on when
        // printing.
        if (!IsParentReady()) return;
        CRect client;
        GetClientRect(&client);
        CRect meet;
        if (meet.IntersectRect(&client, &clip)) DrawAll(dc);
    });
}

void COrderCancelRankWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC) return;
    // The same DrawAll serves the printout, so that follows the current layout and scroll
    // positions.
    tickrank::PrintRankWindow(*this, pDC, scale, IsParentReady() != FALSE, SchemeColor(20), [&](CDC* dc) { DrawAll(dc); },
                              m_selector, m_hBar, m_vBar);
}

namespace {

// Selects and restores font, colour and background mode itself, so callers can mix fonts freely.
// DT_NOPREFIX keeps an ampersand in a name from turning into an underline.
void TextIn(CDC* pDC, CFontRef* font, CRect rect, const CString& text, UINT format, COLORREF colour) {
    if (!pDC || !font || text.IsEmpty()) return;
    CFont* old = pDC->SelectObject(font->GetFont());
    const COLORREF oldColour = pDC->SetTextColor(colour);
    const int mode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(text, &rect, format | DT_NOPREFIX);
    pDC->SetBkMode(mode);
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(old);
}

void Outline(CDC* pDC, const CRect& r, COLORREF colour) {
    CPen pen(PS_SOLID, 1, colour);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
    // Rectangle leaves out its right and bottom edge. With the extra pixel, a cell ending at 100
    // draws its right line at x 100, exactly where the next cell draws its left one, so neighbours
    // share a single line.
    pDC->Rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

} // namespace

// Returns the width the status takes, or 0 when it cannot be prepared or does not fit, in which
// case nothing is drawn. DrawAll places the caption from that result.
int COrderCancelRankWnd::DrawStatus(CDC* pDC, int side, const CRect& band, int captionWidth, bool measureOnly) {
    CColorSet* scheme = GetColorScheme();
    CTickModeData* data = GetHostModeData();
    if (!pDC || !scheme || !data || !g_pFontMgr) return 0;
    CFontRef* font = nullptr;
    if (!g_pFontMgr->GetTextFont(data->GetFontSize() - 2, &font) || !font) return 0;
    CString value = "--";
    if (CStockKey* key = m_keys[side]) key->GetFieldString(47, value, 0);
    const CString text = CStrUtil::LoadResourceString(62543) + ": " + value;
    CFont* old = pDC->SelectObject(font->GetFont());
    CRect measure(0, 0, 0, 0);
    pDC->DrawText(text, &measure, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SelectObject(old);
    const int width = measure.Width() + 4;
    // The caption has priority. For a caption of 80 and a status text of 60 the status takes 64,
    // so the band needs at least 1 + 80 + 64 = 145 pixels.
    if (band.Width() < 1 + captionWidth + width) return 0;
    if (!measureOnly)
        TextIn(pDC, font, CRect(band.right - width, band.top, band.right, band.bottom), text,
               DT_SINGLELINE | DT_VCENTER, scheme->GetColor(27));
    return width;
}

void COrderCancelRankWnd::DrawAll(CDC* pDC) {
    CColorSet* scheme = GetColorScheme();
    CTickModeData* data = GetHostModeData();
    if (!pDC || !scheme || !data || m_line <= 0) return;
    CFontRef* captionFont = data->GetLargerFont(2);
    CFontRef* headerFont = data->GetFont(0);
    CFontRef* textFont = data->GetSmallerFont(0);
    CFontRef* digitFont = data->GetSmallerFont(1);
    CRect R;
    GetContentRect(&R);
    if (R.IsRectEmpty()) return;
    const int line = m_line;
    // The vertical position counts lines and is multiplied by the line height, whereas the
    // horizontal one is already in pixels.
    const int y0 = R.top - line * (m_vBarShown ? m_vBar.GetScrollPos() : 0);
    const int x0 = R.left - (m_hBarNeeded ? m_hBar.GetScrollPos() : 0);
    const int S = SumOf(m_widths);
    const int c = m_columnCount[0];
    // This is the right edge of the content at the smallest spacing, not a width: x0 is included,
    // so it can be compared with A directly.
    const int needed = m_mode == 1 ? x0 + S + 4 * c : x0 + 2 * S + 8 * c;
    const int A = R.right - (m_vBarShown ? tickrank::kBarThickness : 0);
    int right = needed;
    m_extra = 4;
    if (needed < A) {
        right = A;
        m_extra = GetColumnExtra(x0, A);
    }
    // Width of one side. With x0 1, a sum of 250, five columns and A at 641, the extra is 14 and T
    // is 320, so the bands run from 1 to 321 and from 321 to 641.
    const int T = S + m_extra * c;
    CRect band[2], header[2], rows[2];
    band[0] = CRect(x0, y0, m_mode == 0 ? x0 + T : right, y0 + line);
    if (m_mode == 0)
        band[1] = CRect(band[0].right, y0, std::max(band[0].right + T, A), y0 + line);
    else
        band[1] = CRect(band[0].left, y0 + line * kLines, band[0].right, y0 + line * (kLines + 1));
    for (int s = 0; s < 2; ++s) {
        header[s] = CRect(band[s].left, band[s].bottom, band[s].right, band[s].bottom + line);
        rows[s] = CRect(band[s].left, header[s].bottom, band[s].right, header[s].bottom + line * kSideRows);
        // Starts as the whole block of rows. The row loop narrows it to the name column once a
        // name cell is painted, and hit testing uses what the last paint left.
        m_nameArea[s] = rows[s];
    }
    const int saved = pDC->SaveDC();
    // Scrolled lines can start above the content, and without the clip they would paint over the
    // exchange selector.
    pDC->IntersectClipRect(&R);
    auto inside = [&](const CRect& r) { return r.top >= R.top && r.bottom <= R.bottom; };
    for (int s = 0; s < 2; ++s) {
        // The caption band with the side's status.
        const bool captionShown =
            s == 0 && !m_variant.wholeCaption0 ? band[s].top >= R.top && band[s].top < R.bottom : inside(band[s]);
        // Lines are normally drawn only if they fit completely. In one variant the first caption
        // may also be cut off at the bottom, as long as its top is visible.
        if (captionShown) {
            pDC->FillSolidRect(&band[s], scheme->GetColor(399));
            Outline(pDC, band[s], scheme->GetColor(388));
            const CString caption = GetSideCaption(s + 1);
            const int captionWidth = captionFont ? static_cast<int>(captionFont->CalcTextSize(pDC, caption).cx) : 0;
            const int status = DrawStatus(pDC, s, band[s], captionWidth, false);
            CRect where = band[s];
            // The caption is centred over the whole band if the status would fit on both sides of
            // it: 80 + 2 * 64 + 1 = 209 pixels in the example of DrawStatus. In a narrower band it
            // goes directly left of the status; with the right edge at 321 that is from 175 to
            // 257.
            if (band[s].Width() >= captionWidth + 2 * status + 1)
                where.left += 1;
            else
                where = CRect(band[s].right - status - captionWidth - 2, band[s].top, band[s].right - status,
                              band[s].bottom);
            TextIn(pDC, captionFont, where, caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                   scheme->GetColor(s == 0 ? 428 : 429));
        }
        if (inside(header[s])) {
            int left = header[s].left;
            for (int i = 0; i < m_columnCount[s]; ++i) {
                CRect cell(left, header[s].top, left + m_widths[static_cast<size_t>(i)] + m_extra, header[s].bottom);
                // The last header always reaches the edge of its band, which takes up the pixels
                // left over by the division in GetColumnExtra.
                if (i == m_columnCount[s] - 1 || cell.right > header[s].right) cell.right = header[s].right;
                if (cell.right <= cell.left) break;
                left = cell.right;
                pDC->FillSolidRect(&cell, scheme->GetColor(50));
                Outline(pDC, cell, scheme->GetColor(388));
                TextIn(pDC, headerFont, cell, GetColumnCaption(m_columns[s][static_cast<size_t>(i)]),
                       DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, scheme->GetColor(56));
            }
        }
        // A side without a key still shows its caption and headers, but no rows.
        if (!m_keys[s]) continue;
        // The last column is stretched to A only where it ends at the outer edge: on the
        // right-hand side, or on both when stacked with room to spare. Stacked, with A at 640, the
        // extra is 77, the cells end at 636 and the last one gains 4 pixels.
        const bool widenLast = m_mode == 0 ? s == 1 && 2 * (S + m_extra * c) < R.right : m_extra > 4;
        for (int i = 0; i < kSideRows; ++i) {
            const CRect row(rows[s].left, rows[s].top + i * line, rows[s].right, rows[s].top + (i + 1) * line);
            if (!inside(row)) continue;
            const COLORREF back = scheme->GetColor(i % 2 == 0 ? 433 : 20);
            int left = row.left;
            for (int k = 0; k < m_columnCount[s] && left < R.right; ++k) {
                const int id = m_columns[s][static_cast<size_t>(k)];
                CRect cell(left, row.top, left + m_widths[static_cast<size_t>(k)] + m_extra, row.bottom);
                if (k == m_columnCount[s] - 1 && widenLast) cell.right = std::max(cell.right, A);
                left = cell.right;
                pDC->FillSolidRect(&cell, back);
                Outline(pDC, cell, scheme->GetColor(388));
                CRect inner = cell;
                inner.DeflateRect(m_variant.textInset, 0);
                bool missing = false;
                const CString text = CellText(s, i, id, &missing);
                if (id == kColName) {
                    m_nameArea[s].left = cell.left;
                    m_nameArea[s].right = cell.right;
                }
                if (missing) {
                    TextIn(pDC, id == kColName ? textFont : digitFont, inner, text,
                           (id == kColName ? DT_LEFT : id == kColTime ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE,
                           scheme->GetColor(27));
                    continue;
                }
                switch (id) {
                case kColRank:
                    TextIn(pDC, digitFont, inner, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, scheme->GetColor(27));
                    break;
                case kColName: {
                    // The index into m_rows is valid here, because CellText reports missing for a
                    // row beyond the records and for an empty code.
                    const CString code = tickrank::ReadRowCode(m_keys[s], TICK_TRADE, m_rows[s][static_cast<size_t>(i)]);
                    const CString symbol = tickrank::FormatRankSymbolId(code, m_exchange);
                    const COLORREF colour = tickrank::RankNameColour(scheme, symbol);
                    TextIn(pDC, textFont, inner, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, colour);
                    // The hovered row is coded as row plus ten times the side, so 13 is the fourth
                    // row of side 1. This works only while a side has at most ten rows.
                    if (m_hovered == i + 10 * s && textFont) {
                        const CSize size = textFont->CalcTextSize(pDC, text);
                        const int width = std::min(static_cast<int>(size.cx), inner.Width());
                        // Puts the line just under the vertically centred text: a cell of 20 with
                        // text of 14 gives 3 pixels above the bottom.
                        const int y = inner.bottom - (inner.Height() - size.cy) / 2;
                        CPen pen(PS_SOLID, 1, colour);
                        CPen* old = pDC->SelectObject(&pen);
                        pDC->MoveTo(inner.left, y);
                        pDC->LineTo(inner.left + width, y);
                        pDC->SelectObject(old);
                    }
                    break;
                }
                case kColTime:
                    TextIn(pDC, digitFont, inner, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, scheme->GetColor(74));
                    break;
                case kColValue:
                    TextIn(pDC, digitFont, inner, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, scheme->GetColor(361));
                    break;
                case kColPrice:
                    TextIn(pDC, digitFont, inner, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE,
                           scheme->GetColor(text == "--" ? 27 : 364));
                    break;
                default: break;
                }
            }
        }
    }
    // Takes back the clip set above together with any other change of the device context.
    pDC->RestoreDC(saved);
}

// ---- scrolling ----

void COrderCancelRankWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // Without a bar or its scroll data there is nothing to move.
    if (!m_vBar.GetSafeHwnd() || !m_vBar.GetScrollInfo(&info) || info.fMask == 0) return;
    int pos = info.nPos;
    const int page = static_cast<int>(info.nPage);
    switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    // A page step is one line shorter than the page, so the last line of the old view stays
    // visible as the first of the new one.
    case SB_PAGEUP: pos -= page - 1; break;
    case SB_PAGEDOWN: pos += page - 1; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: pos = info.nTrackPos; break;
    default: break;
    }
    // The last position still shows a full page: with nMax 23 and a page of 10 it is 14. The outer
    // limit wins if the page is longer than the range, and the position is then nMin.
    pos = std::max(info.nMin, std::min(pos, info.nMax - page + 1));
    if (pos == info.nPos) return;
    m_vBar.SetScrollPos(pos, TRUE);
    CRect r;
    GetContentRect(&r);
    InvalidateRect(&r, FALSE);
    // Paints at once, so the rows follow the thumb while it is being dragged.
    UpdateWindow();
}

void COrderCancelRankWnd::OnHScroll(UINT code, UINT, CScrollBar*) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!m_hBar.GetSafeHwnd() || !m_hBar.GetScrollInfo(&info) || info.fMask == 0) return;
    int pos = info.nPos;
    const int page = static_cast<int>(info.nPage);
    switch (code) {
    // Works as in OnVScroll but in pixels: with a page of 400, a page step moves by 399.
    case SB_PAGELEFT: pos -= page - 1; break;
    case SB_PAGERIGHT: pos += page - 1; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: pos = info.nTrackPos; break;
    case SB_LEFT: pos -= 1; break;
    case SB_RIGHT: pos += 1; break;
    default: break;
    }
    pos = std::max(info.nMin, std::min(pos, info.nMax - page + 1));
    if (pos == info.nPos) return;
    m_hBar.SetScrollPos(pos, TRUE);
    CRect r;
    GetContentRect(&r);
    InvalidateRect(&r, FALSE);
    UpdateWindow();
}

// ---- the mouse ----

int COrderCancelRankWnd::HitTestName(CPoint point) {
    CRect content;
    GetContentRect(&content);
    // The name area can reach beyond the visible content when scrolled, so the point must lie
    // inside the content first.
    if (!content.PtInRect(point) || m_line <= 0) return -1;
    for (int s = 0; s < 2; ++s) {
        if (!m_nameArea[s].PtInRect(point)) continue;
        // The top of the area already includes the scroll offset. With the top at 60, lines of 20
        // and y at 125, the row is 3; on side 1 the result is 13. The row may have no record, so
        // callers compare it with m_rows.
        const int r = (point.y - m_nameArea[s].top) / m_line;
        return r >= 0 && r < kSideRows ? r + 10 * s : -1;
    }
    return -1;
}

BOOL COrderCancelRankWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // The hovered row is kept here for DrawAll's underline and for the context menu. A repaint is
    // asked for only when the row changes, not at each mouse move.
    const int hovered = HitTestName(point);
    if (hovered != m_hovered) {
        m_hovered = hovered;
        Invalidate(FALSE);
    }
    return m_variant.tickCursor ? CTickChildWnd::OnSetCursor(wnd, hitTest, message)
                                : CWnd::OnSetCursor(wnd, hitTest, message);
}

void COrderCancelRankWnd::OpenRowSymbol(CPoint point, bool doubleClick) {
    try {
        CTickPaneWnd* pane = FindHostTickPane(nullptr);
        if (!pane || !GetHostModeData()) return;
        const int r = HitTestName(point);
        if (r < 0) return;
        // Splits the code from HitTestName again: 13 becomes side 1, row 3. The test below drops
        // rows that show only placeholders.
        const int side = r / 10, row = r % 10;
        if (row >= static_cast<int>(m_rows[side].size())) return;
        const CString code = tickrank::ReadRowCode(m_keys[side], TICK_TRADE, m_rows[side][static_cast<size_t>(row)]);
        // In the bare full-screen view a click on a name does not change the symbol.
        if (code.IsEmpty() || IsBare()) return;
        pane->LinkSymbol(tickrank::FormatRankSymbolId(code, m_exchange), doubleClick);
    } catch (...) {
        // A symbol that cannot be handed on leaves the panes as they were.
    }
}

void COrderCancelRankWnd::OnLButtonDown(UINT, CPoint point) { OpenRowSymbol(point, false); }
// Windows sends a plain button-down before the double click, so the symbol is first linked with
// false and then with true.
void COrderCancelRankWnd::OnLButtonDblClk(UINT, CPoint point) { OpenRowSymbol(point, true); }

void COrderCancelRankWnd::OnContextMenu(CWnd* wnd, CPoint point) {
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    // The row comes from m_hovered, not from the point passed in. If no name is hovered, the
    // default handling takes over.
    if (!pane || !GetHostModeData() || m_hovered < 0) {
        CWnd::OnContextMenu(wnd, point);
        return;
    }
    try {
        ShowRowMenu(*pane, point);
    } catch (...) {
        CWnd::OnContextMenu(wnd, point);
    }
}

void COrderCancelRankWnd::ShowRowMenu(CTickPaneWnd& pane, CPoint point) {
    // The pane is activated first, even if the row turns out to have no record and no menu
    // appears.
    pane.ActivateInPage();
    const int side = m_hovered / 10, row = m_hovered % 10;
    if (row >= static_cast<int>(m_rows[side].size())) return;
    const CString code = tickrank::ReadRowCode(m_keys[side], TICK_TRADE, m_rows[side][static_cast<size_t>(row)]);
    if (code.IsEmpty() || !g_pStockMgr) return;
    const CString id = tickrank::FormatRankSymbolId(code, m_exchange);
    CStockKey* made = nullptr;
    if (!g_pStockMgr->NewStockKey(id, &made, 1) || !made) return;
    // The key must live until the end of this method: the menu is built from it, and the chosen
    // command is dispatched with it.
    std::unique_ptr<CStockKey> key(made);
    std::unique_ptr<CMenu> menu(pane.BuildSymbolMenu(key.get()));
    pane.SetMenuSymbol(id);
    // Without the main frame's symbol menu there is nothing to offer.
    if (!menu) return;
    pane.SetCurrentSymbol(key.get(), pane.GetSymbolList(), CString());
    // The separator is added only when the pane supplied items, so the menu never starts with one.
    if (menu->GetMenuItemCount() > 0) menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, tickrank::kCmdAddToList, CStrUtil::LoadResourceString(40031));
    // Windows passes -1, -1 when the menu is called by keyboard; it then opens at the top left
    // corner of the side's name area.
    if (point.x == -1 && point.y == -1) {
        point = m_nameArea[side].TopLeft();
        ClientToScreen(&point);
    }
    // The menu runs its own message loop, in which this window may be destroyed. The saved handle
    // allows testing that afterwards without touching a member.
    HWND self = m_hWnd;
    // The main frame owns the menu; the command chosen goes to the pane.
    CWnd* owner = GetMainFrameOfWnd(this);
    // TPM_RETURNCMD makes the call return the chosen id instead of posting it; 0 means the menu
    // was closed without a choice.
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y,
                                                        owner ? owner : &pane);
    if (!::IsWindow(self) || chosen == 0) return;
    if (chosen == tickrank::kCmdAddToList)
        pane.SendMessage(WM_COMMAND, chosen, 0);
    else
        pane.DispatchSymbolCommand(chosen, key.get());
}
