// The price-volume analysis child: its rows from the day's trades and the
// order book, the scrolling, the follow button and order entry from a price.
#include "panes/tick/stats/pvhanalysiswnd.h"

#include "panes/quotelist/frameorderentry.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "dizi/fontref.h"
#include "dizi/qvtooltip.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "zirevu/exchauth.h"

#include <algorithm>
#include <cstdlib>
#include <map>

// Keeps one row per price for the day's trades and the five book levels, highest price first, and
// lets the user scroll it, follow the last price or open an order from a price. BuildRows reads
// the bound stock key and either starts over or adds the ticks beyond m_nTicksDone;
// UpdateAnalysisScroll then fits the scroll range to the rows. Painting turns rows and scroll
// position into cells and records the price rectangles that the mouse handlers look up. The
// working order is therefore BindKey, BuildRows, UpdateAnalysisScroll, repaint.
IMPLEMENT_DYNCREATE(CPVHAnalysisWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CPVHAnalysisWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_VSCROLL()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDBLCLK()
    ON_BN_CLICKED(CPVHAnalysisWnd::kFollowId, OnFollow)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

namespace {

constexpr int kButtonSize = 16;
// Below this height PlaceControls gives up both the bar and the button, not just the bar.
constexpr int kMinScrollHeight = 20;

// Treats 0 like a missing value, so an empty book level adds no row and an unset limit price
// matches nothing.
bool Present(int v) { return v != QV_MISSING && v != 0; }

} // namespace

// ---- rules ----

int CPVHAnalysisWnd::FitColumns(const std::array<int, 7>& ids, std::array<int, 7>& widths, int area) {
    // Priority: price, book quantity, volume, share, bar, average, trades.
    const int order[] = {kColPrice, ids[1], kColVolume, kColShare, kColBar, kColAverage, kColTrades};
    // Each column costs its width plus 2 pixels. With area 200 and widths 40, 30, 30 and 30 for
    // the first four, 62 pixels remain; the bar takes 60, nothing is left for average and trades,
    // and five columns stay.
    int remaining = area, used = 0, n = 0;
    bool dropping = false;
    for (int k = 0; k < 7; ++k) {
        const int id = order[k];
        // The slot of the id in display order (the hidden book column has id 0).
        int slot = -1;
        // Id 0 is matched at slot 1 only, the slot where DrawAnalysis puts it when the book is
        // hidden.
        for (int i = 0; i < 7; ++i)
            if (ids[static_cast<size_t>(i)] == id && (id != 0 || i == 1)) slot = i;
        if (slot < 0) continue;
        int& width = widths[static_cast<size_t>(slot)];
        // After the first column that does not fit, the lower priorities go too, even one narrow
        // enough, so a lesser column is not shown in place of a more important one.
        if (dropping) {
            width = 0;
            continue;
        }
        if (id == kColBar) {
            // The bar has no text to measure. It takes what is left, between 40 and 100 pixels,
            // and is dropped when less remains.
            if (remaining >= 42) {
                width = std::min(remaining - 2, 100);
            } else {
                dropping = true;
                width = 0;
                continue;
            }
        } else if (remaining < width + 2) {
            dropping = true;
            width = 0;
            continue;
        }
        ++n;
        used += width;
        remaining -= width + 2;
    }
    if (n == 0) return 0;
    // The spare pixels are shared evenly as the gap, in the example above (200 - 190) / 5 = 2. The
    // painter adds it to the width of each column it draws.
    return std::max((area - used) / n, 2);
}

// The tests run from strongest to weakest: market price, limit prices, last price, then the
// comparison with the reference. A last price that sits on a limit is therefore coloured as the
// limit. The market and limit cases return before a command is set and keep the PriceStyle
// default.
CPVHAnalysisWnd::PriceStyle CPVHAnalysisWnd::GetPriceCellStyle(int price, int last, int ref, int limitUp,
                                                                int limitDown) {
    PriceStyle s;
    if (price == kMarketPrice) {
        s.text = 21;
        return s;
    }
    if (Present(limitUp) && price == limitUp) {
        s.text = 347;
        s.back = 31;
        return s;
    }
    if (Present(limitDown) && price == limitDown) {
        s.text = 348;
        s.back = 33;
        return s;
    }
    s.command = 6621;
    // GetValidLastPrice answers -1 when there is no valid last price. A row at the last price
    // keeps command 6621 even below the reference, and a reference that is missing or not positive
    // gives colour 27.
    if (last != -1 && price == last) s.text = 94;
    else if (price == ref || ref <= 0 || ref == QV_MISSING) s.text = 27;
    else if (price > ref) s.text = 28;
    else {
        s.text = 29;
        s.command = 6622;
    }
    return s;
}

// ---- window ----

CPVHAnalysisWnd::CPVHAnalysisWnd() { SetHearsAllSymbols(false); }

CPVHAnalysisWnd::~CPVHAnalysisWnd() {
    // The tip window may be gone or may not have been created, hence both tests.
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) m_pToolTip->DestroyWindow();
}

BOOL CPVHAnalysisWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Keeps this window's own painting from running over the scroll bar and the button.
    cs.style |= WS_CLIPCHILDREN;
    return CTickChildWnd::PreCreateWindow(cs);
}

// Returning -1 makes the window creation fail, so the colour set, both controls and the tooltip
// are all required. The controls start with empty rectangles and get their place from OnSize.
int CPVHAnalysisWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    BindKey();
    CColorSet* scheme = GetColorScheme();
    if (!scheme) return -1;
    if (!m_scrollBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollBarId,
                            nullptr, scheme->GetStyle()))
        return -1;
    if (!m_btnFollow.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER, CRect(0, 0, 0, 0), this, kFollowId))
        return -1;
    m_btnFollow.SetDisplayStyle(2, FALSE);
    m_btnFollow.SetBitmap(kButtonBitmap, kButtonSize, kButtonSize, kButtonCell, RGB(192, 192, 192));
    m_btnFollow.SetNoFocus(TRUE);
    // BM_SETSTATE only changes how the button looks; it sends no click, so OnFollow does not run
    // and flip the flag.
    if (m_bFollow) m_btnFollow.SendMessage(BM_SETSTATE, 1);
    m_pToolTip = std::make_unique<CQVToolTip>();
    if (!m_pToolTip->Create(this)) return -1;
    m_pToolTip->AddWindowTool(&m_btnFollow, CStrUtil::LoadResourceString(kStrFollowTip));
    return 0;
}

BOOL CPVHAnalysisWnd::OnToolTipText(UINT, NMHDR*, LRESULT* result) {
    // Reports the request as handled without filling in a text, which ends the routing here. The
    // tip's text was already given to AddWindowTool.
    if (result) *result = 0;
    return TRUE;
}

BOOL CPVHAnalysisWnd::IsAvailable() {
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    switch (key->GetSymbolType()) {
    case 1: case 6: case 9: case 12: case 13: case 16: case 17: case 18: case 20: case 27: return TRUE;
    default: return FALSE;
    }
}

// With strip set, the 16 pixel control column and one pixel of space are taken off the right. A
// client area of 200 by 100 gives 2 to 198 across, or 2 to 181 with the strip, and the scroll bar
// starts at 182.
CRect CPVHAnalysisWnd::GetAnalysisRect(BOOL strip) const {
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(2, 1);
    if (strip) r.right -= 17;
    return r;
}

void CPVHAnalysisWnd::PlaceControls() {
    const CRect area = GetAnalysisRect(FALSE);
    CRect bar(area.right - kButtonSize, area.top, area.right, area.bottom - kButtonSize);
    CRect button;
    // The button sits right under the bar, in the square the bar's height left free. If the bar
    // would be too short, both rectangles stay empty.
    if (bar.Height() >= kMinScrollHeight)
        button = CRect(bar.left, bar.bottom, bar.right, bar.bottom + kButtonSize);
    else
        bar.SetRectEmpty();
    PlaceControl(m_scrollBar, bar);
    PlaceControl(m_btnFollow, button);
}

void CPVHAnalysisWnd::OnSize(UINT type, int cx, int cy) {
    CTickChildWnd::OnSize(type, cx, cy);
    // A minimised or empty window has no usable area, and the last layout is kept.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    if (!IsEntitlementNoticeShown()) PlaceControls();
    UpdateAnalysisScroll();
    Invalidate(FALSE);
}

// ---- rows ----

void CPVHAnalysisWnd::BindKey() {
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    // Without a host pane the key becomes null, so the row, paint and notify code tests it before
    // use.
    m_pKey = pane ? pane->GetStockKey() : nullptr;
    if (m_pKey) {
        m_pKey->UpdateQuote();
        m_pKey->UpdateTick(1, 0, 0);
    }
}

void CPVHAnalysisWnd::ClearRows() {
    m_arrRows.clear();
    // Starting again at tick 0 goes together with the emptied rows and totals; resetting only one
    // of them would lose trades or count them twice.
    m_nTicksDone = 0;
    m_setPrices.clear();
    m_setTraded.clear();
    m_setBook.clear();
    // The rectangles belong to the rows just removed and must not open an order at one of their
    // prices.
    m_arrPriceHits.clear();
    m_nTotalVolume = 0;
    m_dTotalVolume = 0;
}

int CPVHAnalysisWnd::FindRowByPrice(int price) const {
    for (size_t i = 0; i < m_arrRows.size(); ++i)
        if (m_arrRows[i].nPrice == price) return static_cast<int>(i);
    return -1;
}

int CPVHAnalysisWnd::GetValidLastPrice() const {
    if (!m_pKey) return -1;
    const int last = m_pKey->GetField(FID_PRICE);
    return IsValidQuoteValue(last, m_pKey->GetSymbolType(), m_pKey->GetSubType()) ? last : -1;
}

int CPVHAnalysisWnd::FindLastPriceRow() const {
    if (!m_pKey) return 0;
    // Row 0 stands in when the last price has no row, so follow mode then shows the top of the
    // list.
    const int at = FindRowByPrice(m_pKey->GetField(FID_PRICE));
    return at < 0 ? 0 : at;
}

// A full build drops the rows and reads every tick; a partial build keeps the counts and reads
// only from m_nTicksDone on. Both read the whole book again. Ticks are walked twice: first to
// collect prices, then, once the rows are sorted, to add volumes.
void CPVHAnalysisWnd::BuildRows(BOOL full) {
    CStockKey* key = m_pKey;
    if (!key) return;
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    int first = 0;
    if (full) {
        m_setPrices.clear();
        m_setTraded.clear();
        m_arrRows.clear();
    } else {
        // Prices that only came from the order book go; the book adds them
        // again when they still stand there.
        for (int price : m_setBook) {
            // A price that has also traded keeps its row, because its volumes are not read again
            // in a partial build.
            if (m_setTraded.count(price)) continue;
            const int at = FindRowByPrice(price);
            if (at >= 0) m_arrRows.erase(m_arrRows.begin() + at);
            m_setPrices.erase(price);
        }
        first = m_nTicksDone;
    }
    const int count = key->GetTickCurrentIndex(1);
    // The next partial build starts here. With 120 ticks now and 123 later, it reads ticks 120 to
    // 122.
    m_nTicksDone = count;
    // Ticks in this set are left out of both passes, so they add neither a row nor volume.
    const std::set<int> trials = TrialMatchRows(key);
    for (int i = first; i < count; ++i) {
        if (trials.count(i)) continue;
        const int price = key->GetTickField(1, i, FID_PRICE);
        if (!IsValidQuoteValue(price, type, sub)) continue;
        m_setPrices.insert(price);
        m_setTraded.insert(price);
    }
    // Cleared only now, since the partial path above still needed the prices of the previous book.
    m_setBook.clear();
    std::map<int, std::pair<int, double>> book;
    // At least 1, because qty divides by it.
    const int scale = std::max(GetQuoteScale(key), 1);
    for (int level = 0; level < 5; ++level) {
        int bid, ask;
        double bidQty, askQty;
        if (type == 12) {
            bid = key->GetField(670 + level);
            ask = key->GetField(680 + level);
            auto qty = [&](int odd, int units) {
                const int o = key->GetField(odd), u = key->GetField(units);
                // Adds both parts in the smaller unit and turns the sum back: with scale 1000, 500
                // odd and 3 units give (500 + 3000) / 1000 = 3.5. A missing part counts as 0.
                return (static_cast<double>(o == QV_MISSING ? 0 : o) +
                        static_cast<double>(u == QV_MISSING ? 0 : u) * scale) / scale;
            };
            bidQty = qty(690 + level, 675 + level);
            askQty = qty(695 + level, 685 + level);
        } else {
            bid = key->GetField(17 + level);
            ask = key->GetField(27 + level);
            bidQty = key->GetField(22 + level);
            askQty = key->GetField(32 + level);
        }
        if (Present(bid)) {
            m_setPrices.insert(bid);
            m_setBook.insert(bid);
            // The label ids must be consecutive, as the level is simply added. If a price turns up
            // twice in the book, the later entry replaces the earlier one.
            book[bid] = {static_cast<int>(kStrBidLabel) + level, bidQty};
        }
        if (Present(ask)) {
            m_setPrices.insert(ask);
            m_setBook.insert(ask);
            book[ask] = {static_cast<int>(kStrAskLabel) + level, askQty};
        }
    }
    // One row per price, highest first; rows already there keep their counts.
    for (int price : m_setPrices)
        if (FindRowByPrice(price) < 0) {
            PVHAnalysisRow row;
            row.nPrice = price;
            m_arrRows.push_back(row);
        }
    // The sort must come before rowOf is filled, as that map holds row positions.
    std::stable_sort(m_arrRows.begin(), m_arrRows.end(),
                     [](const PVHAnalysisRow& a, const PVHAnalysisRow& b) { return a.nPrice > b.nPrice; });
    std::map<int, int> rowOf;
    for (size_t i = 0; i < m_arrRows.size(); ++i) {
        PVHAnalysisRow& row = m_arrRows[i];
        // The old book marks are wiped on each build, since kept rows may have left the book. The
        // quantity may stay behind; GetCellText reads it only when bBook is set.
        row.bBook = 0;
        row.nBookLabel = 0;
        if (auto it = book.find(row.nPrice); it != book.end()) {
            row.bBook = 1;
            row.nBookLabel = it->second.first;
            row.nBookQty = static_cast<int>(it->second.second);
        }
        rowOf[row.nPrice] = static_cast<int>(i);
    }
    // A partial build goes on adding to the totals, so they are zeroed only together with the
    // rows.
    if (full) {
        m_nTotalVolume = 0;
        m_dTotalVolume = 0;
    }
    for (int i = first; i < count; ++i) {
        if (trials.count(i)) continue;
        const int price = key->GetTickField(1, i, FID_PRICE);
        const auto it = rowOf.find(price);
        if (it == rowOf.end()) continue;
        PVHAnalysisRow& row = m_arrRows[static_cast<size_t>(it->second)];
        int volume;
        double dvolume;
        // Type 12 takes its volume from the text as well, so that a fraction survives in the
        // double sums; the integer still serves the missing test.
        if (type == 12) {
            CString text;
            volume = key->GetTickFieldString(1, i, FID_VOLUME, text);
            dvolume = std::atof(text.GetString());
        } else {
            volume = key->GetTickField(1, i, FID_VOLUME);
            dvolume = volume;
        }
        // Such a tick counts neither as volume nor as a trade, though its price keeps a row.
        if (volume == QV_MISSING || volume < 0) continue;
        row.nVolume += volume;
        row.dVolume += dvolume;
        m_nTotalVolume += volume;
        m_dTotalVolume += dvolume;
        CString side;
        key->GetTickFieldString(1, i, FID_SIDE, side);
        // Type 12 fills the double side sums and other types the integer ones, and the bar reads
        // the matching set. A tick with another side text still counts in the volume and trades,
        // so the sides can add up to less than the volume.
        if (side == "1") {
            if (type == 12) row.dVolSide1 += dvolume;
            else row.nVolSide1 += volume;
        } else if (side == "2") {
            if (type == 12) row.dVolSide2 += dvolume;
            else row.nVolSide2 += volume;
        } else if (side == "0") {
            if (type == 12) row.dVolSide0 += dvolume;
            else row.nVolSide0 += volume;
        }
        ++row.nTrades;
    }
}

// ---- scrolling ----

int CPVHAnalysisWnd::GetScrollPosition() const {
    return m_scrollBar.GetSafeHwnd() ? m_scrollBar.GetScrollPos() : 0;
}

void CPVHAnalysisWnd::UpdateAnalysisScroll() {
    // While the notice applies, the scroll range and the measured heights stay as they were.
    if (!GetSafeHwnd() || !m_scrollBar.GetSafeHwnd() || IsEntitlementNoticeShown()) return;
    CClientDC dc(this);
    m_nHeaderHeight = GetLineHeight(&dc, 0, FALSE, TRUE) + 2;
    m_nRowHeight = std::max(GetLineHeight(&dc, 0, FALSE, TRUE), GetLineHeight(&dc, 1, FALSE, TRUE)) + 2;
    if (m_nRowHeight <= 0) return;
    // Only whole rows count: a height of 200 with a header of 18 and rows of 20 gives 182 / 20 =
    // 9.
    const int visible = std::max((GetAnalysisRect(TRUE).Height() - m_nHeaderHeight) / m_nRowHeight, 0);
    const int count = static_cast<int>(m_arrRows.size());
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (visible < count) {
        // Follow mode centres the last price: row 30 with 9 visible gives position 26. The clamp
        // then keeps the page full, so with 32 rows it becomes 23.
        int pos = m_bFollow ? FindLastPriceRow() - visible / 2 : GetScrollPosition();
        pos = std::max(std::min(pos, count - visible), 0);
        info.nMin = 0;
        // A scroll bar's last position is nMax - nPage + 1, which here is count - visible, the
        // same limit as the clamp.
        info.nMax = count - 1;
        info.nPage = static_cast<UINT>(visible);
        info.nPos = pos;
        m_scrollBar.SetScrollInfo(&info, TRUE);
        m_scrollBar.EnableWindow(TRUE);
    } else {
        // When the rows all fit, the position goes back to 0 and the bar is disabled, which also
        // makes OnVScroll ignore requests.
        if (count > 0) {
            info.nMax = count - 1;
            info.nPage = static_cast<UINT>(visible);
        }
        m_scrollBar.SetScrollInfo(&info, TRUE);
        m_scrollBar.EnableWindow(FALSE);
    }
}

void CPVHAnalysisWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!m_scrollBar.GetSafeHwnd() || !m_scrollBar.IsWindowEnabled() || !m_scrollBar.GetScrollInfo(&info)) return;
    const int at = ScrollTarget(info, code, pos, static_cast<int>(info.nPage) - 1);
    if (at == info.nPos) return;
    // Scrolling by hand ends follow mode; otherwise the next data update would pull the view back
    // to the last price. A request that moves nothing has already returned and leaves the mode on.
    if (m_bFollow) {
        m_bFollow = FALSE;
        m_btnFollow.SendMessage(BM_SETSTATE, 0);
    }
    m_scrollBar.SetScrollPos(at, TRUE);
    const CRect area = GetAnalysisRect(TRUE);
    InvalidateRect(&area, FALSE);
    UpdateWindow();
}

void CPVHAnalysisWnd::OnKeyDown(UINT ch, UINT, UINT) {
    const int code = ScrollCodeOfKey(ch);
    if (code < 0) return;
    // Keys take the same path as the bar, so they end follow mode too.
    SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_scrollBar.GetSafeHwnd()));
}

void CPVHAnalysisWnd::OnFollow() {
    m_bFollow = !m_bFollow;
    m_btnFollow.SendMessage(BM_SETSTATE, m_bFollow ? 1 : 0);
    // Switching on jumps to the last price at once; switching off keeps the present position.
    UpdateAnalysisScroll();
    Invalidate(FALSE);
    UpdateWindow();
}

// ---- order entry ----

const CPVHAnalysisWnd::PriceHit* CPVHAnalysisWnd::HitPrice(CPoint point) const {
    // The rectangles cover the price text, not the whole cell. The returned pointer is good only
    // until the list is cleared or grows in the next paint.
    for (const PriceHit& hit : m_arrPriceHits)
        if (hit.rect.PtInRect(point)) return &hit;
    return nullptr;
}

void CPVHAnalysisWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    if (const PriceHit* hit = HitPrice(point); hit && m_pKey) {
        // The cast gives null when the main frame does not take orders, and the double click then
        // goes only to the base class.
        if (auto* main = dynamic_cast<IFrameOrderEntry*>(GetMainFrameOfWnd(this)))
            main->OpenOrderEntryAtPrice(m_pKey, hit->price, hit->command, FALSE);
    }
    CTickChildWnd::OnLButtonDblClk(flags, point);
}

BOOL CPVHAnalysisWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (const PriceHit* hit = HitPrice(point); hit && m_pKey) {
        auto* main = dynamic_cast<IFrameOrderEntry*>(GetMainFrameOfWnd(this));
        // The same call as the double click but with TRUE at the end. If it succeeds, the cursor
        // counts as set and the default handling is skipped.
        if (main && main->OpenOrderEntryAtPrice(m_pKey, hit->price, hit->command, TRUE)) return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

// ---- child events ----

void CPVHAnalysisWnd::AfterBuild() {
    UpdateAnalysisScroll();
    if (!GetSafeHwnd()) return;
    // A deferring pane gets a pending mark instead of a paint here. The rows and scroll range are
    // already current by then.
    if (IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return;
    }
    Invalidate(FALSE);
    UpdateWindow();
}

void CPVHAnalysisWnd::OnSymbolChanged() {
    // Clearing first means no row of the former symbol remains even when no new key is found.
    ClearRows();
    BindKey();
    if (!m_pKey) return;
    BuildRows(TRUE);
    UpdateAnalysisScroll();
    if (!GetSafeHwnd()) return;
    Invalidate(FALSE);
    UpdateWindow();
}

void CPVHAnalysisWnd::OnShowChild(BOOL shown) {
    if (!shown) return;
    BindKey();
    if (!m_pKey) return;
    // No ClearRows is needed before this, as a full build resets rows, price sets and totals
    // itself.
    BuildRows(TRUE);
    UpdateAnalysisScroll();
    if (CColorSet* scheme = GetColorScheme(); scheme && m_scrollBar.GetSafeHwnd())
        m_scrollBar.ColorSetChange(scheme->GetStyle());
    if (!GetSafeHwnd()) return;
    Invalidate(FALSE);
    UpdateWindow();
}

void CPVHAnalysisWnd::OnDataReload() {
    // Rows are not built here. With m_nTicksDone back at 0, the next data notice reads from the
    // first tick, even if it asks for a partial build.
    ClearRows();
    BindKey();
    UpdateAnalysisScroll();
    if (!GetSafeHwnd()) return;
    Invalidate(FALSE);
    UpdateWindow();
}

void CPVHAnalysisWnd::OnFontChanged() {
    // A font change alters the row height and with it the number of visible rows; the rows
    // themselves stay valid.
    UpdateAnalysisScroll();
    if (!GetSafeHwnd()) return;
    Invalidate(FALSE);
    UpdateWindow();
}

void CPVHAnalysisWnd::OnColorChanged() {
    if (CColorSet* scheme = GetColorScheme(); scheme && m_scrollBar.GetSafeHwnd())
        m_scrollBar.ColorSetChange(scheme->GetStyle());
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CPVHAnalysisWnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    if (!forThisSymbol || !m_pKey) return;
    switch (kind) {
    case VDS_QUOTE_TICK:
    case VDS_TICK_RELOAD:
        // With neither ticks nor quote updated there is nothing to show, so the rebuild and the
        // repaint are both spared.
        if (!m_pKey->IsTickUpdated(1) && !m_pKey->IsQuoteUpdated()) return;
        m_pKey->UpdateTick(1, 0, 0);
        m_pKey->UpdateQuote();
        BuildRows(TRUE);
        break;
    case VDS_QUOTE:
        BuildRows(TRUE);
        break;
    case VDS_TICK:
        if (!m_pKey->IsTickUpdated(1) && !m_pKey->IsQuoteUpdated()) return;
        m_pKey->UpdateTick(1, 0, 0);
        m_pKey->UpdateQuote();
        // Only the new ticks are added; the book is still read anew.
        BuildRows(FALSE);
        break;
    default:
        return;
    }
    AfterBuild();
}

// ---- notices ----

BOOL CPVHAnalysisWnd::IsEntitlementNoticeShown() {
    CStockKey* key = m_pKey;
    if (!key) return FALSE;
    const int exchange = key->GetExchID();
    const int market = key->GetField(714);
    // These are the conditions DrawEntitlementNotice goes by. Keep the two in step, or the layout
    // and scroll code will disagree with what is painted.
    return CExchAuthUtil::IsInTradingTime(key->GetField(FID_STATUS)) &&
           (CExchAuthUtil::IsTWClose(exchange, market) || CExchAuthUtil::IsEOD(exchange, market));
}

// TRUE tells the callers that the notice was drawn and the rows must not be painted; FALSE lets
// them go on.
BOOL CPVHAnalysisWnd::DrawEntitlementNotice(CDC* pDC, const CRect& rect) {
    CStockKey* key = m_pKey;
    CTickModeData* data = GetHostModeData();
    if (!pDC || !key || !data || !dynamic_cast<CTickPaneWnd*>(GetParentPane())) return FALSE;
    CFontRef* font = data->GetFont(0);
    if (!font) return FALSE;
    const int exchange = key->GetExchID();
    const int market = key->GetField(714);
    if (!CExchAuthUtil::IsInTradingTime(key->GetField(FID_STATUS))) {
        DropNoticeLink();
        return FALSE;
    }
    // The title's string id follows from the control id, for example 39053 for control 3, so a
    // changed control id changes the title.
    const CString title = CStrUtil::LoadResourceString(39050 + static_cast<UINT>(GetDlgCtrlID()));
    CString text;
    // The closed market first; its notice leaves the companion's link alone.
    if (CExchAuthUtil::IsTWClose(exchange, market)) {
        text.Format("%s%s", title.GetString(), CStrUtil::LoadResourceString(64615).GetString());
        CFont* old = pDC->SelectObject(font->GetFont());
        const int mode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF colour = pDC->SetTextColor(SchemeColor(21));
        // DrawText wants a rectangle it may write to, and the given one is const.
        CRect r = rect;
        pDC->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        pDC->SetTextColor(colour);
        pDC->SetBkMode(mode);
        pDC->SelectObject(old);
        return TRUE;
    }
    if (!CExchAuthUtil::IsEOD(exchange, market)) {
        DropNoticeLink();
        return FALSE;
    }
    text.Format("%s%s", title.GetString(), CStrUtil::LoadResourceString(64614).GetString());
    return DrawEndOfDayNotice(pDC, rect, text, exchange, font);
}
