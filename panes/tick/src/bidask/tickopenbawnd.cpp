// The opening bid/ask chart of a tick pane (kind 13): the last trading
// days' two values and their difference from the quote library's indicator
// data 13, today's record merged in as ticks arrive; scale, layout and
// painting.
#include "panes/tick/bidask/tickbachartwnd.h"

#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Charts two daily values and their difference for one symbol: two lines in the upper half, bars
// around a zero line in the lower half. Load fills m_items from the day history and MergeInstant
// folds the current record into its end, so a tick costs a merge rather than a reload. Rescale
// then picks the shown days and the value ranges, and LayoutClient sizes the label column from
// those ranges, which is why the two run in turn. Paint draws from the results, and the tools read
// the same rectangles and ranges through GetAreaGeometry.
IMPLEMENT_DYNCREATE(CTickOpenBAWnd, CTickBAChartBase)

BEGIN_MESSAGE_MAP(CTickOpenBAWnd, CTickBAChartBase)
    ON_WM_SIZE()
    ON_COMMAND(CTickOpenBAWnd::kAllButtonId, OnAllButton)
    ON_COMMAND(CTickOpenBAWnd::kRegularButtonId, OnRegularButton)
END_MESSAGE_MAP()

namespace {

constexpr BYTE kDotted = 170;

// 10 to the power of the whole part of log10(m) (1 for m up to 1).
int PowerBelow(double m) {
    // Zero and negative input skip the logarithm and end up with power 1, so callers can divide by
    // the result. 250 gives 100.
    const double l = m > 0 ? std::log10(m) : 0;
    const int p = l > 0 ? static_cast<int>(std::floor(l)) : 0;
    int d = 1;
    // Stopping at 1000000000 keeps the next multiplication from overflowing an int.
    for (int i = 0; i < p && d < 1000000000; ++i) d *= 10;
    return d;
}

} // namespace

// ---- rules ----

bool CTickOpenBAWnd::IsChartedType(int t) {
    // The same types get a kind from WatchedTickKindOf. A type added only here would load its
    // history but ignore ticks.
    switch (t) {
    case 1: case 2: case 3: case 4: case 6: case 9: case 11: case 16: case 20: case 23: case 24: return true;
    default: return false;
    }
}

// Zero means there is nothing to watch: RefreshWatchedTick then requests nothing and the tick
// branch of OnVDDataNotify stops.
int CTickOpenBAWnd::WatchedTickKindOf(int t) {
    if (t == 1 || t == 3 || t == 16 || t == 23 || t == 24) return TICK_MINUTE_STATS;
    if (t == 2 || t == 4 || t == 6 || t == 9 || t == 11 || t == 20) return TICK_MARKET_STATS;
    return 0;
}

// Returns the top of the upper scale, the next multiple of the value's power of ten strictly above
// its whole part. For 250 the power is 100 and (100 + 250) / 100 is 3, so the top is 300; 300
// itself goes to 400, which keeps the highest point off the edge.
int CTickOpenBAWnd::UpperHigh(double largest) {
    if (largest < 0) return 16;   // nothing above 0: a plain range
    const int d = PowerBelow(largest);
    // Computed in long long because the power plus a large value may not fit an int. Tops below 10
    // are then doubled until they reach 10 or more: 5 gives 6, then 12; 0 gives 1, then 16.
    long long h = static_cast<long long>(d) * ((d + static_cast<long long>(largest)) / d);
    while (h <= 9) h *= 2;
    return static_cast<int>(std::min<long long>(h, 2000000000LL));
}

// Rounds up as UpperHigh does, so 37 becomes 40 and 0 becomes 16. g must not be negative, because
// doubling zero or a negative number would never reach 10; Rescale passes a magnitude.
int CTickOpenBAWnd::DiffHalfRange(int g) {
    const int d = PowerBelow(g);
    long long h = static_cast<long long>(d) * ((d + static_cast<long long>(g)) / d);
    while (h < 10) h *= 2;
    return static_cast<int>(std::min<long long>(h, 2000000000LL));
}

// Widens the spacing by whole line heights until at most five intervals fit. With a height of 200
// and lines of 15, k = 1 gives 13, k = 2 gives 6 and k = 3 gives 4, which is kept.
int CTickOpenBAWnd::UpperIntervals(int h, int lineH, int range) {
    if (lineH <= 0) return 0;
    int n = 0;
    for (int k = 1; k < 1000; ++k) {
        n = h / (k * lineH);
        if (n <= 5) break;
    }
    // With no more intervals than whole units in the range, the integer step the caller derives is
    // at least 1. A range of 0 gives no intervals.
    n = std::min(n, std::abs(range));
    if (n == 3) n = 2;
    return std::max(n, 0);
}

// Counts grid lines rather than gaps, each needing 0.66 of a line height, seven at most. A height
// of 100 with lines of 15 gives 10 for k = 1 and 5 for k = 2.
int CTickOpenBAWnd::LowerIntervals(int h, int lineH, int range) {
    if (lineH <= 0) return 0;
    int n = 0;
    for (int k = 1; k < 1000; ++k) {
        n = static_cast<int>(std::trunc(h / (k * lineH * 0.66)));
        if (n <= 7) break;
    }
    n = std::min(n, std::abs(range));
    // An odd count lets the lines lie evenly on both sides of one at zero; 6 becomes 5.
    if (n > 0 && n % 2 == 0) n -= 1;
    return std::max(n, 0);
}

// Puts one day's record at the end of the list and returns TRUE only if the list changed, so
// callers can skip repainting. The appended flag tells whether the last item was added here rather
// than loaded; Load must reset it whenever it clears the list.
BOOL CTickOpenBAWnd::MergeInstantInto(std::vector<TickBAItem>& days, bool& appended, int date, double a, double b) {
    if (a == QV_MISSING_DBL || b == QV_MISSING_DBL) return FALSE;
    TickBAItem rec;
    rec.key = date;
    rec.a = std::trunc(a);
    rec.b = std::trunc(b);
    // The difference is taken before truncation, so it can differ from a minus b as stored: 10.6
    // and 3.9 are kept as 10 and 3 with a difference of 6.
    rec.d = std::trunc(a - b);
    // An item added here gives way to a record of another date, so at most one such item stands
    // behind the loaded history.
    if (appended && !days.empty() && days.back().key != date) {
        days.back() = rec;
        return TRUE;
    }
    if (!appended && (days.empty() || days.back().key != date)) {
        days.push_back(rec);
        appended = true;
        return TRUE;
    }
    // An empty list with the flag set gets this far, and back() on an empty vector is undefined.
    if (days.empty()) return FALSE;
    TickBAItem& last = days.back();
    // For the same date only a changed value counts. This also overwrites a loaded day that has
    // the record's date, without adding an item.
    if (last.a != rec.a || last.b != rec.b || last.d != rec.d) {
        last = rec;
        return TRUE;
    }
    return FALSE;
}

// ---- window ----

CTickOpenBAWnd::CTickOpenBAWnd() = default;
CTickOpenBAWnd::~CTickOpenBAWnd() = default;

// Mode 2 counts only for types that have the buttons, so a saved mode has no effect on other
// types.
BOOL CTickOpenBAWnd::ModeFlag() { return m_mode == 2 && HasModeButtons(SymbolType()) ? TRUE : FALSE; }

// Returns the pane's own key when it already is a CTAStockKey, otherwise a private one for the
// same ID held in m_taKey. The caller must not delete the result, and a later call for another
// symbol replaces the private key.
CTAStockKey* CTickOpenBAWnd::TAKey() {
    CStockKey* key = GetStockKey();
    if (!key) return nullptr;
    if (auto* ta = dynamic_cast<CTAStockKey*>(key)) return ta;
    const CString id = key->GetID();
    if (!m_taKey || m_taKey->GetID() != id) {
        m_taKey = std::make_unique<CTAStockKey>();
        // A failed setup drops the key, so the next call tries again instead of using a
        // half-prepared one.
        if (!m_taKey->Setup(id.GetString())) {
            m_taKey.reset();
            return nullptr;
        }
    }
    m_taKey->UpdateQuote();
    return m_taKey.get();
}

void CTickOpenBAWnd::RefreshWatchedTick() {
    CStockKey* key = GetStockKey();
    const int kind = key ? WatchedTickKindOf(key->GetSymbolType()) : 0;
    // A nonzero kind implies a key, so no second null test is needed.
    if (kind) key->UpdateTick(kind, 0, 0);
}

// Rebuilds the list from history, merges the current record and rescales. FALSE means there is no
// key or the type is not charted, and the old items then stay; TRUE can still mean an empty list.
BOOL CTickOpenBAWnd::Load() {
    CStockKey* key = GetStockKey();
    if (!key || !IsChartedType(key->GetSymbolType())) return FALSE;
    m_items.clear();
    m_instantAppended = false;
    void* raw = nullptr;
    int format = 0;
    const int n = key->GetNewTAData(kDataType, FREQ_DAY, ModeFlag() ? "1" : "0", -1, kDays, &raw, &format, TRUE);
    if (n > 0 && raw && format >= 2) {
        // A record is 8 bytes of head plus one double for each value, so format 2 gives 24 bytes.
        // The test for at least 2 above is what keeps the read at offset 16 inside the record.
        const size_t size = 8 + 8 * static_cast<size_t>(format);
        const char* block = static_cast<const char*>(raw);
        // One extra place is reserved for the day MergeInstant may append.
        m_items.reserve(static_cast<size_t>(n) + 1);
        for (int i = 0; i < n; ++i) {
            const char* rec = block + size * static_cast<size_t>(i);
            TickBAItem day;
            double a = 0, b = 0;
            std::memcpy(&day.key, rec, 4);
            std::memcpy(&a, rec + 8, 8);
            std::memcpy(&b, rec + 16, 8);
            // A day lacking either value is left out altogether, so neighbouring items need not be
            // consecutive days.
            if (a == QV_MISSING_DBL || b == QV_MISSING_DBL) continue;
            day.a = std::trunc(a);
            day.b = std::trunc(b);
            day.d = std::trunc(a - b);
            m_items.push_back(day);
        }
    }
    // The buffer belongs to this method once the call returns, and it is released even if the
    // format was refused. Deleting a null pointer does nothing.
    delete[] static_cast<char*>(raw);
    MergeInstant();
    // The label column is as wide as the widest scale number, so new ranges need a new layout.
    if (Rescale() && GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        LayoutClient(client);
    }
    return TRUE;
}

BOOL CTickOpenBAWnd::MergeInstant() {
    CTAStockKey* ta = TAKey();
    if (!ta) return FALSE;
    TAData_2 rec{};
    if (!ta->GetInstant_OpenBidAsk(&rec, ModeFlag())) return FALSE;
    return MergeInstantInto(m_items, m_instantAppended, rec.date, rec.v[0], rec.v[1]);
}

// Multiplies before dividing so that rounding does not add up from day to day: with a width of
// 305, 30 places and the fourth day after the first, 1220 / 30 gives 40, so x is left + 41.
int CTickOpenBAWnd::DayX(int index) const {
    const int cap = Capacity();
    if (cap <= 0) return m_rcChart.left + 1;
    return m_rcChart.left + 1 + (m_rcChart.Width() * (index - m_first)) / cap;
}

BOOL CTickOpenBAWnd::Rescale() {
    m_abLow = m_abHigh = m_diffLow = m_diffHigh = 0;
    m_lowerLow = m_lowerHigh = 0;
    const int n = static_cast<int>(m_items.size());
    // One place stays free at the right. With 50 items and a capacity of 31, 30 are shown and
    // m_first is 20.
    const int shown = std::min(n, Capacity() - 1);
    if (shown <= 0) {
        // With m_first at the end, the drawing loops have nothing to visit, and the zeroed ranges
        // tell LayoutClient that there is no scale yet.
        m_first = n;
        return FALSE;
    }
    m_first = n - shown;
    double lo = 0, hi = 0, dlo = 0, dhi = 0;
    for (int i = m_first; i < n; ++i) {
        const TickBAItem& it = m_items[static_cast<size_t>(i)];
        // Seeding from the first shown day keeps the initial zeros from stretching the range.
        if (i == m_first) {
            lo = std::min(it.a, it.b);
            hi = std::max(it.a, it.b);
            dlo = dhi = it.d;
        }
        lo = std::min({lo, it.a, it.b});
        hi = std::max({hi, it.a, it.b});
        dlo = std::min(dlo, it.d);
        dhi = std::max(dhi, it.d);
    }
    m_abLow = static_cast<int>(lo);
    m_abHigh = UpperHigh(hi);
    // The larger magnitude sets both ends, which keeps zero in the middle: differences from -37 to
    // 12 give a scale of -40 to 40.
    const int g = static_cast<int>(std::fabs(dlo) > std::fabs(dhi) ? std::fabs(dlo) : std::fabs(dhi));
    m_diffHigh = DiffHalfRange(g);
    m_diffLow = -m_diffHigh;
    // LowerStep reads m_diffLow and m_diffHigh, so it has to follow their assignment.
    const int step = LowerStep();
    if (step != 0) {
        // A third of a step is added at each end so the outermost grid lines do not fall on the
        // area's edges. With -40 to 40 and a step of 20 the drawn range is -46 to 46.
        m_lowerLow = static_cast<int>(std::trunc(m_diffLow - 0.33 * step));
        m_lowerHigh = static_cast<int>(std::trunc(m_diffHigh + 0.33 * step));
    }
    return TRUE;
}

// Must use the same count and division as DrawLowerGrid, since the padding in Rescale is a part of
// the step drawn there. Returns 0 when there is no window or mode data to measure text with.
int CTickOpenBAWnd::LowerStep() {
    CTickModeData* data = GetHostModeData();
    if (!data || !GetSafeHwnd()) return 0;
    CClientDC dc(this);
    const int lineH = GetLineHeight(&dc, 1, TRUE, TRUE);
    const int n = LowerIntervals(m_rcLower.Height(), lineH, m_diffHigh - m_diffLow);
    if (n < 1) return 0;
    return (m_diffHigh - m_diffLow) / (n > 1 ? n - 1 : n);
}

// Cuts bands off a shrinking rectangle: buttons, legend, date axis, label column, and what is left
// is the chart. The fixed sizes serve only while text cannot be measured.
void CTickOpenBAWnd::LayoutClient(const CRect& client) {
    CRect rest = client;
    if (HasModeButtons(SymbolType())) {
        m_rcButtons = CRect(rest.left, rest.top + 2, rest.right, rest.top + 18);
        rest.top += 20;
    } else {
        m_rcButtons.SetRectEmpty();
    }
    CTickModeData* data = GetHostModeData();
    int legendH = 18, axisH = 16, w = 40;
    if (data && GetSafeHwnd()) {
        CClientDC dc(this);
        CFontRef* tl = data->GetLargerFont(0);
        CFontRef* dl = data->GetLargerFont(1);
        CFontRef* ts = data->GetSmallerFont(0);
        CFontRef* ds = data->GetSmallerFont(1);
        legendH = std::max(tl ? tl->GetHeight() : 0, dl ? dl->GetHeight() : 0) + 4;
        axisH = std::max(ts ? ts->GetHeight() : 0, ds ? ds->GetHeight() : 0) + 4;
        const int st = SymbolType();
        // Four zeros mean Rescale found nothing to show, so a sample text sets the width instead.
        if (m_abLow || m_abHigh || m_diffLow || m_diffHigh) {
            w = 0;
            for (int v : {m_abLow, m_abHigh, m_diffLow, m_diffHigh})
                w = std::max(w, GetTextWidth(&dc, 1, FormatBAValue(v, st, true), TRUE));
        } else {
            w = GetTextWidth(&dc, 1, CString("10000.0"), TRUE);
        }
    }
    m_rcLegend = CRect(rest.left, rest.top, rest.right, rest.top + legendH);
    // Each band's edge is read before the band is deflated; otherwise its margin would leak into
    // the chart.
    rest.top = m_rcLegend.bottom;
    m_rcLegend.DeflateRect(2, 2);
    m_rcDateAxis = CRect(rest.left, rest.bottom - axisH, rest.right, rest.bottom);
    rest.bottom = m_rcDateAxis.top;
    m_rcDateAxis.DeflateRect(2, 2);
    m_rcYLabels = CRect(rest.right - (w + 4), rest.top, rest.right, rest.bottom);
    rest.right = m_rcYLabels.left;
    m_rcYLabels.DeflateRect(2, 0);
    m_rcChart = rest;
    m_rcChart.left += 2;
    // A window smaller than the bands would turn the chart inside out; it becomes empty instead,
    // and Paint skips it.
    if (m_rcChart.right < m_rcChart.left) m_rcChart.right = m_rcChart.left;
    if (m_rcChart.bottom < m_rcChart.top) m_rcChart.bottom = m_rcChart.top;
    const int mid = (m_rcChart.top + m_rcChart.bottom) / 2;
    m_rcUpper = CRect(m_rcChart.left, m_rcChart.top, m_rcChart.right, mid);
    m_rcLower = CRect(m_rcChart.left, mid, m_rcChart.right, m_rcChart.bottom);
}

void CTickOpenBAWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    CRect client;
    GetClientRect(&client);
    // Scale and layout depend on each other: the first pass gives Rescale an area to measure, the
    // second fits the label column to the new numbers, and the last Rescale works on the final
    // rectangles.
    LayoutClient(client);
    if (Rescale()) LayoutClient(client);
    Rescale();
    Invalidate(FALSE);
}

void CTickOpenBAWnd::OnSymbolChanged() {
    Load();
    RefreshWatchedTick();
    ShowModeButtons(HasModeButtons(SymbolType()));
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickOpenBAWnd::OnShowChild(BOOL shown) {
    if (!shown) return;
    Load();
    RefreshWatchedTick();
    Repaint();
}

// Buffer 15 is cleared before it is requested again, with the watched tick refreshed in between.
void CTickOpenBAWnd::OnDataReload() {
    Load();
    if (CStockKey* key = GetStockKey()) {
        key->ClearBuffer(15);
        RefreshWatchedTick();
        key->UpdateData(15);
    }
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickOpenBAWnd::OnToolActivate(BOOL active) { CTickBAChartBase::OnToolActivate(active); }

// While the pane defers repaints, only a pending mark is left, and both the tool update and the
// invalidation are skipped.
void CTickOpenBAWnd::AfterInstant() {
    if (IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return;
    }
    FeedToolLast(FALSE, TRUE, FALSE);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickOpenBAWnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    if (!forThisSymbol) return;
    CStockKey* key = GetStockKey();
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
        Load();
        RefreshWatchedTick();
        break;
    case VDS_QUOTE:
        Load();
        RefreshWatchedTick();
        if (IsPaneRepaintDeferred()) {
            SetPaneRepaintPending(TRUE);
            break;
        }
        FeedToolLast(FALSE, FALSE, FALSE);
        if (GetSafeHwnd()) Invalidate(FALSE);
        break;
    case VDS_QUOTE_TICK:
    case VDS_TICK:
    case VDS_TICK_RELOAD: {
        if (!key) {
            Load();
            Repaint();
            break;
        }
        const int watched = WatchedTickKindOf(key->GetSymbolType());
        // Ticks of other kinds stop here, so they cost neither a merge nor a repaint.
        if (!watched || !key->IsTickUpdated(watched)) break;
        key->UpdateTick(watched, 0, 0);
        if (!MergeInstant()) break;
        // An appended day can move m_first and change the ranges, so this comes before the tools
        // are fed.
        Rescale();
        AfterInstant();
        break;
    }
    case 9:
    case VDS_BAR_DATA:
        Load();
        AfterInstant();
        break;
    default: break;
    }
}

// Saves the mode with the pane's data and marks the page modified before reloading, because
// ModeFlag changes which history Load asks for.
void CTickOpenBAWnd::ModeCommand(int mode) {
    if (!TakeModeCommand(mode)) return;
    if (CTickModeData* data = GetHostModeData()) {
        data->SetOpenBAMarket(mode);
        if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->SetPageModified(2, 0, 0);
    }
    CToolMgr* mgr = GetToolMgr();
    if (Load() && mgr && mgr->IsToolOn(this) && m_valueShown && !m_items.empty()) FeedToolLast(FALSE, FALSE, FALSE);
    Invalidate(FALSE);
}

void CTickOpenBAWnd::OnAllButton() { ModeCommand(1); }
void CTickOpenBAWnd::OnRegularButton() { ModeCommand(2); }

// ---- geometry for the tools ----

BOOL CTickOpenBAWnd::GetAreaGeometry(int area, RECT* rect, double* low, double* high) {
    // Area 0 is the upper half, 1 the lower half and any other number the whole chart with a range
    // of 0 to 0. The lower half reports the padded range, as the bars are drawn with it. Null
    // output pointers are skipped.
    RECT r{};
    double lo = 0, hi = 0;
    if (area == 0) {
        r = m_rcUpper;
        lo = m_abLow;
        hi = m_abHigh;
    } else if (area == 1) {
        r = m_rcLower;
        lo = m_lowerLow;
        hi = m_lowerHigh;
    } else {
        r = m_rcChart;
    }
    if (rect) *rect = r;
    if (low) *low = lo;
    if (high) *high = hi;
    return TRUE;
}

int CTickOpenBAWnd::SavedMode(CTickModeData* data) { return data ? data->GetOpenBAMarket() : 0; }

// Splits a yyyymmdd number: 20240305 becomes 2024/3/5 for the window and 2024/03/05 otherwise.
CString CTickOpenBAWnd::KeyText(int key, bool window) {
    char buf[24];
    std::snprintf(buf, sizeof buf, window ? "%d/%d/%d" : "%4d/%02d/%02d", key / 10000, key / 100 % 100, key % 100);
    return CString(buf);
}

void CTickOpenBAWnd::ValueRows(std::vector<UINT>& labels, std::vector<int>& colours, std::vector<int>& which) {
    // The three lists run in parallel, one place per row. Texts and colours repeat those of the
    // first three legend items in Paint, so change them together.
    labels = {40441, 40442, kStrDiff};
    colours = {28, 29, 34};
    which = {0, 1, 3};
}

// ---- painting ----

void CTickOpenBAWnd::DrawUpperGrid(CDC* dc) {
    CColorSet* scheme = GetColorScheme();
    CTickModeData* data = GetHostModeData();
    CFontRef* digit = data ? data->GetSmallerFont(1) : nullptr;
    if (!scheme || !digit) return;
    const int lineH = GetLineHeight(dc, 1, TRUE, TRUE);
    const int n = UpperIntervals(m_rcUpper.Height(), lineH, m_abHigh - m_abLow);
    if (n < 2) return;
    const int step = (m_abHigh - m_abLow) / n;
    if (step == 0) return;
    // Only inner lines are drawn, so fewer than two intervals draw none. From 100 to 300 with four
    // intervals the lines are at 150, 200 and 250.
    for (int j = 1; j < n; ++j) {
        const int v = m_abLow + j * step;
        const int y = ValueToY(v, m_abLow, m_abHigh, m_rcUpper.top, m_rcUpper.bottom);
        CDrawFunc::DrawArtLine(dc, m_rcUpper.left, y, m_rcUpper.right, y, kDotted, scheme->GetColor(73),
                               scheme->GetColor(20));
        CRect cell(m_rcYLabels.left, y - lineH / 2, m_rcYLabels.right, y - lineH / 2 + lineH);
        DrawCellText(dc, FormatBAValue(v, SymbolType(), false), cell.left, cell.top, &cell, digit,
                     scheme->GetColor(21), scheme->GetColor(20), ETO_CLIPPED);
    }
}

void CTickOpenBAWnd::DrawLowerGrid(CDC* dc) {
    CColorSet* scheme = GetColorScheme();
    CTickModeData* data = GetHostModeData();
    CFontRef* digit = data ? data->GetSmallerFont(1) : nullptr;
    if (!scheme || !digit) return;
    const int lineH = GetLineHeight(dc, 1, TRUE, TRUE);
    const int n = LowerIntervals(m_rcLower.Height(), lineH, m_diffHigh - m_diffLow);
    if (n < 1) return;
    const int step = (m_diffHigh - m_diffLow) / (n > 1 ? n - 1 : n);
    if (step == 0) return;
    // Starts half the lines below zero: five lines with a step of 20 are drawn at -40, -20, 0, 20
    // and 40.
    for (int j = -(n / 2), k = 0; k < n; ++j, ++k) {
        const int v = j * step;
        const int y = ValueToY(v, m_lowerLow, m_lowerHigh, m_rcLower.top, m_rcLower.bottom);
        CDrawFunc::DrawArtLine(dc, m_rcLower.left, y, m_rcLower.right, y, kDotted, scheme->GetColor(73),
                               scheme->GetColor(20));
        CRect cell(m_rcYLabels.left, y - lineH / 2, m_rcYLabels.right, y - lineH / 2 + lineH);
        DrawCellText(dc, FormatBAValue(v, SymbolType(), false), cell.left, cell.top, &cell, digit,
                     scheme->GetColor(21), scheme->GetColor(20), ETO_CLIPPED);
    }
}

void CTickOpenBAWnd::DrawDateAxis(CDC* dc) {
    CColorSet* scheme = GetColorScheme();
    CTickModeData* data = GetHostModeData();
    CFontRef* digit = data ? data->GetSmallerFont(1) : nullptr;
    const int n = static_cast<int>(m_items.size());
    if (!scheme || !digit || m_first >= n) return;
    // Starting with the first shown day's month means a line appears only where the month changes,
    // not at the left edge.
    int month = m_items[static_cast<size_t>(m_first)].key / 100;
    int lastRight = -1;
    for (int i = m_first + 1; i < n; ++i) {
        const int date = m_items[static_cast<size_t>(i)].key;
        if (date / 100 == month) continue;
        month = date / 100;
        // Three pixels in is the middle of the 7-pixel bar that DrawSeries puts at DayX, and the
        // lines of the upper half use the same offset.
        const int x = DayX(i) + 3;
        CDrawFunc::DrawArtLine(dc, x, m_rcChart.top, x, m_rcChart.bottom, kDotted, scheme->GetColor(73),
                               scheme->GetColor(20));
        char buf[16];
        std::snprintf(buf, sizeof buf, "%4d/%02d", date / 10000, date / 100 % 100);
        const CString label(buf);
        const int w = digit->CalcTextSize(dc, label).cx;
        const int left = std::max(x - w / 2, 0);
        // The month line is already drawn; only a label that would run into the previous one is
        // dropped.
        if (left <= lastRight) continue;
        DrawCellText(dc, label, left, m_rcDateAxis.top, &m_rcDateAxis, digit, scheme->GetColor(74),
                     scheme->GetColor(20), ETO_CLIPPED);
        lastRight = left + w;
    }
}

void CTickOpenBAWnd::DrawSeries(CDC* dc) {
    CColorSet* scheme = GetColorScheme();
    CTickModeData* data = GetHostModeData();
    const int n = static_cast<int>(m_items.size());
    if (!scheme || !data || m_first >= n) return;
    const int width = std::max(data->GetLineWidth(), 1);
    for (int s = 0; s < 2; ++s) {
        CPen pen(PS_SOLID, width, scheme->GetColor(s == 0 ? 76 : 77));
        CPen* old = dc->SelectObject(&pen);
        // Each line starts in the lower left corner of the upper half, so its first segment rises
        // from there to the first day.
        dc->MoveTo(m_rcUpper.left + 1, m_rcUpper.bottom - 1);
        for (int i = m_first; i < n; ++i) {
            const TickBAItem& it = m_items[static_cast<size_t>(i)];
            dc->LineTo(DayX(i) + 3, ValueToY(s == 0 ? it.a : it.b, m_abLow, m_abHigh, m_rcUpper.top, m_rcUpper.bottom));
        }
        // The pen is destroyed at the end of each pass, so it must be out of the device context by
        // then.
        dc->SelectObject(old);
    }
    for (int i = m_first; i < n; ++i) {
        const TickBAItem& it = m_items[static_cast<size_t>(i)];
        const int x = DayX(i);
        const int y0 = ValueToY(0, m_lowerLow, m_lowerHigh, m_rcLower.top, m_rcLower.bottom);
        const int yd = ValueToY(it.d, m_lowerLow, m_lowerHigh, m_rcLower.top, m_rcLower.bottom);
        // The corners swap with the sign to keep the rectangle's top above its bottom; a
        // difference of 0 draws no bar.
        if (it.d > 0) dc->FillSolidRect(CRect(x, yd, x + 7, y0), scheme->GetColor(76));
        else if (it.d < 0) dc->FillSolidRect(CRect(x, y0, x + 7, yd), scheme->GetColor(77));
    }
}

void CTickOpenBAWnd::Paint(CDC* dc) {
    CColorSet* scheme = GetColorScheme();
    if (!scheme) return;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, scheme->GetColor(20));
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    // The type is tested again because Load leaves the old items in place for a type that is not
    // charted.
    if (!key || !IsChartedType(key->GetSymbolType())) {
        ShowModeButtons(false);
        if (data) {
            const CString text = CStrUtil::LoadResourceString(kStrUnavailable) + CStrUtil::LoadResourceString(kStrTitle);
            DrawCellText(dc, text, client.left, client.top, &client, data->GetLargerFont(0), scheme->GetColor(120),
                         scheme->GetColor(20), ETO_CLIPPED);
        }
        return;
    }
    if (HasModeButtons(key->GetSymbolType()) && m_btnAll && m_btnRegular && !m_rcButtons.IsRectEmpty()) {
        SetButtonPictures(false);
        const int h = m_rcButtons.Height();
        m_btnAll->SetWindowPos(nullptr, m_rcButtons.left + 2, m_rcButtons.top, 32, h,
                               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_btnRegular->SetWindowPos(nullptr, m_rcButtons.left + 38, m_rcButtons.top, 64, h,
                                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        CheckModeButtons();
    } else {
        ShowModeButtons(false);
    }
    // The legend: a dash box and the text of each item.
    if (CFontRef* font = data ? data->GetFont(0) : nullptr) {
        CFont* old = dc->SelectObject(font->GetFont());
        dc->SetBkMode(TRANSPARENT);
        const int dash = font->CalcTextSize(dc, CString("-")).cx;
        const UINT ids[4] = {40441, 40442, kStrDiff, 40444};
        const int colours[4] = {28, 29, 34, 21};
        int x = m_rcLegend.left;
        for (int i = 0; i < 4; ++i) {
            CString text = CStrUtil::LoadResourceString(ids[i]);
            // The fourth item names the unit. It has no dash, but the dash's room stays free in
            // front of it.
            if (i == 3) text += " : " + CStrUtil::LoadResourceString(UnitStringOf(key->GetSymbolType()));
            dc->SetTextColor(scheme->GetColor(colours[i]));
            CRect box(x, m_rcLegend.top, x + 3 * dash, m_rcLegend.bottom);
            if (i < 3) dc->DrawText("-", &box, DT_CENTER | DT_TOP | DT_SINGLELINE);
            x = box.right;
            const int w = font->CalcTextSize(dc, text).cx;
            CRect tbox(x, m_rcLegend.top, std::min(x + w, static_cast<int>(m_rcLegend.right)), m_rcLegend.bottom);
            dc->DrawText(text, &tbox, DT_LEFT | DT_TOP | DT_SINGLELINE);
            x += w;
        }
        dc->SelectObject(old);
    }
    if (m_rcChart.Width() > 0 && m_rcChart.Height() > 0) {
        dc->SetBkMode(TRANSPARENT);
        DrawUpperGrid(dc);
        DrawLowerGrid(dc);
        DrawDateAxis(dc);
        DrawSeries(dc);
        // Border and middle line come after the series so the lines and bars cannot cover them.
        CDrawFunc::DrawChartBorder(dc, m_rcChart, scheme->GetColor(70), 1);
        CPen pen(PS_SOLID, 1, scheme->GetColor(70));
        CPen* old = dc->SelectObject(&pen);
        const int mid = (m_rcChart.top + m_rcChart.bottom) / 2;
        dc->MoveTo(m_rcChart.left, mid);
        dc->LineTo(m_rcChart.right, mid);
        dc->SelectObject(old);
    }
    DrawToolFigure(dc);
}

void CTickOpenBAWnd::OnDraw(CDC* pDC) {
    if (pDC) Paint(pDC);
}

void CTickOpenBAWnd::DrawToDC(CDC* pDC, int) {
    if (pDC) Paint(pDC);
}
