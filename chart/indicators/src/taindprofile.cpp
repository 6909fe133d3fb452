/*
 * Three chart indicators are computed and drawn here: volume summed into price bands over the
 * visible window, a line through swing highs and lows, and a scaled extra value of the bars.
 * Calculate leaves its results in members or in m_values; Draw and the text methods read them
 * later and so show the state of the last Calculate. The first two take their window from the
 * owner's price series and share one title drawer, which asks them for name, value and colour.
 * Their CalculateEx reruns the full Calculate.
 */
#include "chart/taindprofile.h"

#include "chart/tadataseries.h"
#include "chart/taindvolume.h"
#include "chart/taobj.h"
#include "common/stock/quotecheck.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Parameters left at 0 take the defaults.
TAIndicatorParam WithDefaults(TAIndicatorParam p, int first) {
    // An empty list gets its first entry here, so that params[0] can be read on the next line. A
    // negative value is replaced as well as 0; later entries stay as they came.
    if (p.params.empty()) p.params.push_back(first);
    if (p.params[0] <= 0) p.params[0] = first;
    return p;
}

// The one-line title of an overlay: the name, then after half a digit's
// width the value, each haloed in colour 41 and written in `color`, single
// line and vertically centred. Nothing unless the first box fits between
// left and right; *box receives the box drawn. Answers the right edge reached.
int DrawOneLineTitle(CDC* dc, int left, int top, int right, const CString& name, const CString& value, COLORREF halo,
                     COLORREF color, RECT* box) {
    if (!dc || name.IsEmpty()) return left;
    const CSize ns = dc->GetTextExtent(name);
    const CSize digit = dc->GetTextExtent(CString("9"));
    RECT first{left, top, left + static_cast<int>(ns.cx), top + static_cast<int>(ns.cy)};
    // Answering left unchanged tells the caller that nothing was drawn. The device's mode and
    // colour have not been touched yet.
    if (first.right <= first.left || first.right > right) return left;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(color);
    const UINT format = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    // The halo goes down first so that the text lies over it. The text colour is set again
    // afterwards, in case the halo drawing has left another one selected.
    CDrawFunc::DrawAdumbrate(dc, name, first, halo, format);
    dc->SetTextColor(color);
    dc->DrawText(name, &first, format);
    int x = first.right;
    if (!value.IsEmpty()) {
        const CSize vs = dc->GetTextExtent(value);
        RECT second{first.right + static_cast<int>(digit.cx) / 2, top,
                    first.right + static_cast<int>(digit.cx) / 2 + static_cast<int>(vs.cx), first.bottom};
        // A value that does not fit is dropped whole and the name stays. With the name ending at
        // 80, a digit 8 wide and a value 40 wide, the value takes 84 to 124 and needs right to be
        // at least 124.
        if (second.right <= right) {
            CDrawFunc::DrawAdumbrate(dc, value, second, halo, format);
            dc->SetTextColor(color);
            dc->DrawText(value, &second, format);
            x = second.right;
        }
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    if (box) *box = RECT{left, top, x, first.bottom};
    // The next title starts a digit's width on.
    return x + std::max(static_cast<int>(digit.cx), 4);
}

} // namespace

// ---- price-volume histogram ------------------------------------------------------------------

int CTAIndOneLineTitle::DrawTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals, BOOL underline) {
    if (!dc) return left;
    // Old boxes and texts are emptied first, so a title that finds no room leaves none from the
    // last drawing behind.
    std::fill(m_titleRects.begin(), m_titleRects.end(), RECT{});
    std::fill(m_titleTexts.begin(), m_titleTexts.end(), CString());
    // FormatValue is the indicator's own, so the text need not be the number at barIndex: the band
    // indicator shows its band count.
    const CString name = TitleNameOf(0), value = FormatValue(GetValue(barIndex, 0), 0, decimals);
    RECT box{};
    const int x = DrawOneLineTitle(dc, left, top, right, name, value, GetColor(41), GetLineColor(0), &box);
    // An x beyond left means the name was drawn. The text kept here holds name and value even when
    // the box had room for the name alone.
    if (x > left && !m_titleRects.empty()) {
        m_titleRects[0] = box;
        m_titleTexts[0] = name + " " + value;
    }
    return x;
}

CTAIndPVHAccum::CTAIndPVHAccum(const TAIndicatorParam& param, CTAObj* owner)
    : CTAIndOneLineTitle(WithDefaults(param, 10), owner) {
    m_nLineCount = 1;
}

// Sums the volume of the dated bars in the visible window into n bands of equal price height, then
// settles the current price. A flat window still answers TRUE but has no bands, and BuildBandItems
// then adds nothing.
BOOL CTAIndPVHAccum::Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int, int) {
    // Cleared before the checks, so that a failed run leaves no bands of older data to be drawn.
    m_bins.clear();
    const int n = GetParam(0);
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    if (!bars || bars->empty() || n <= 0 || !price) return FALSE;
    const int count = std::min(barCount, static_cast<int>(bars->size()));
    const int from = std::max(price->GetWindowStart(), 0);
    const int to = std::min(price->GetVisibleEnd(), count);
    // The first dated bar replaces both start values whatever its prices, through the any flag.
    double hi = -1e10, lo = 1e10;
    bool any = false;
    for (int i = from; i < to; ++i) {
        const TAKData& b = (*bars)[static_cast<size_t>(i)];
        if (!TAIsValidDate(b.date)) continue;
        if (!any || b.high >= hi) hi = b.high;
        if (!any || b.low <= lo) lo = b.low;
        any = true;
    }
    m_dMax = hi;
    m_dMin = lo;
    if (hi > lo) {
        // With lo 100, hi 120 and n 4 the step is 5 and the bands run 100 to 105, 105 to 110, 110
        // to 115 and 115 to 120.
        const double step = (hi - lo) / n;
        if (step <= 0) return FALSE;
        m_bins.resize(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j) {
            m_bins[static_cast<size_t>(j)].low = lo + step * j;
            // The top edge takes hi itself rather than a computed sum, since rounding could put it
            // just under the highest close.
            m_bins[static_cast<size_t>(j)].high = j == n - 1 ? hi : lo + step * (j + 1);
        }
        for (int i = from; i < to; ++i) {
            const TAKData& b = (*bars)[static_cast<size_t>(i)];
            if (!TAIsValidDate(b.date)) continue;
            // The band that holds the close (the top band holds its high).
            int j = static_cast<int>((b.close - lo) / step);
            // A close at hi gives n (20 / 5 = 4), hence the clamp to 3. Rounding may also land one
            // band off, so the two loops step to the band whose stored edges hold the close: 110
            // lies on an edge and goes to the upper band, 2.
            j = std::clamp(j, 0, n - 1);
            while (j > 0 && b.close < m_bins[static_cast<size_t>(j)].low) --j;
            while (j < n - 1 && b.close >= m_bins[static_cast<size_t>(j)].high) ++j;
            const PVHBin& bin = m_bins[static_cast<size_t>(j)];
            // A close outside the range of the highs and lows fits no band, and its volume is left
            // out.
            if (b.close >= bin.low && (b.close < bin.high || (j == n - 1 && b.close <= bin.high)))
                m_bins[static_cast<size_t>(j)].volume += b.volume;
        }
    }
    // Kept for IsPriceUpdateRelevant, which compares the next update's close against it.
    const int lastBar = std::min(m_nBarCount, count) - 1;
    m_dLastClose = lastBar >= 0 ? (*bars)[static_cast<size_t>(lastBar)].close : kTAMissing;
    // The current price: the quote's last trade, else the newest valid close
    // of the window.
    m_hasSymbol = key != nullptr;
    m_symbolType = key ? key->GetSymbolType() : 0;
    m_subType = key ? key->GetSubType() : 0;
    m_dCurrent = kTAMissing;
    if (key && key->IsQuoteValid() && IsValidQuoteValue(key->GetField(FID_PRICE), m_symbolType, m_subType))
        m_dCurrent = key->GetField(FID_PRICE);
    // Runs backwards from the newest visible bar to the first valid close, and not at all when the
    // quote has given a price. With neither, kTAMissing stays and no band is highlighted.
    for (int i = to - 1; m_dCurrent == kTAMissing && i >= from; --i) {
        const TAKData& b = (*bars)[static_cast<size_t>(i)];
        if (TAIsValidDate(b.date) && IsValidQuoteValue(b.close, m_symbolType, m_subType)) m_dCurrent = b.close;
    }
    return TRUE;
}

// Each path runs the full Calculate; the test decides whether a failed run is tried once more.
// Asking IsPriceUpdateRelevant also stores the new close.
BOOL CTAIndPVHAccum::CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                                 int recordKind) {
    // The bands cover the whole window: a new close sums them again (once
    // more when that fails); any other update too.
    if (newBars < m_nBarCount && IsPriceUpdateRelevant(bars)) {
        if (Calculate(key, bars, barCount, to, recordKind)) return TRUE;
        return Calculate(key, bars, barCount, to, recordKind);
    }
    return Calculate(key, bars, barCount, to, recordKind);
}

// Answers 1 when the close of the last counted bar differs from the one remembered, and remembers
// the new one, so a second call on the same bars answers 0.
int CTAIndPVHAccum::IsPriceUpdateRelevant(const std::vector<TAKData>* bars) {
    if (!bars || m_nBarCount <= 0 || m_nBarCount > static_cast<int>(bars->size())) return 0;
    const double close = (*bars)[static_cast<size_t>(m_nBarCount - 1)].close;
    if (close == m_dLastClose) return 0;
    m_dLastClose = close;
    return 1;
}

void CTAIndPVHAccum::GetValueRangeInt(int, int, int* max, int* min) {
    if (max) *max = static_cast<int>(m_dMax);
    if (min) *min = static_cast<int>(m_dMin);
}

CString CTAIndPVHAccum::GetLineName(int line) const { return line == 0 ? TAResText(41191) : CString(); }

// The text beside the name is the number of bands, not a value at a bar, so the arguments are
// ignored.
CString CTAIndPVHAccum::FormatValue(double, int, int) const {
    if (!m_hasSymbol) return TAResText(41169);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", GetParam(0));
    return CString(buf);
}

// The fraction is cut before the check: a computed edge of 102.5 is tested as the price 102, under
// the symbol types kept by Calculate.
bool CTAIndPVHAccum::ValidBound(double v) const {
    return IsValidQuoteValue(static_cast<int>(v), m_symbolType, m_subType) != FALSE;
}

void CTAIndPVHAccum::BuildBandItems(CChartItemSet* items, double scaleMax, double scaleMin, bool logScale) const {
    if (!items) return;
    items->Clear();
    // On a log scale positions are logarithms; the floor of 1e-9 keeps a zero or negative price
    // from reaching std::log.
    auto at = [logScale](double p) { return logScale ? std::log(std::max(p, 1e-9)) : p; };
    auto span = [&](double from, double to) { return ChartPair{at(from), at(to)}; };
    // The bins are empty after a failed or flat Calculate. Then n is 0, and the tests on n below
    // keep front() from being read.
    const int n = std::min(GetParam(0), static_cast<int>(m_bins.size()));
    auto counts = [&](const PVHBin& b) { return ValidBound(b.low) && ValidBound(b.high) && IsValidNonNegative(b.volume); };
    // The total takes the same bands that are drawn, so the shares on the labels add up to 100
    // percent, apart from rounding.
    double total = 0.0;
    for (int j = 0; j < n; ++j)
        if (counts(m_bins[static_cast<size_t>(j)])) total += m_bins[static_cast<size_t>(j)].volume;
    const COLORREF fill = GetColor(293), edge = GetColor(295), text = GetColor(297);
    // From the scale's bottom to the lowest band, so that the bands stand at
    // their prices.
    if (n > 0 && ValidBound(m_bins.front().low))
        items->AddItem(span(scaleMin, m_bins.front().low), 0.0, fill, edge, CString(), GetColor(21));
    const bool hasCurrent = m_dCurrent != kTAMissing && ValidBound(m_dCurrent);
    for (int j = 0; j < n; ++j) {
        const PVHBin& b = m_bins[static_cast<size_t>(j)];
        if (!counts(b)) continue;
        const bool last = j + 1 == static_cast<int>(m_bins.size());
        // As in Calculate, a band holds its low but not its high, except the top one. A price of
        // 105 between the bands 100 to 105 and 105 to 110 marks the second alone.
        const bool current = hasCurrent && b.low <= m_dCurrent && (m_dCurrent < b.high || (last && m_dCurrent == b.high));
        items->AddItem(span(b.low, b.high), b.volume, current ? GetColor(294) : fill, current ? GetColor(296) : edge,
                       BandLabel(b, total), current ? GetColor(298) : text);
    }
    // From the highest band to the scale's top.
    if (n > 0 && ValidBound(m_bins[static_cast<size_t>(n - 1)].high) && ValidBound(scaleMax))
        items->AddItem(span(m_bins[static_cast<size_t>(n - 1)].high, scaleMax), 0.0, fill, edge, CString(),
                       GetColor(21));
}

// Parameter 1 picks the form. A band of 250 out of 1000 reads 250 for 1, 25.00% for 2 and
// 250(25.00%) for 3; other settings and empty bands get no label.
CString CTAIndPVHAccum::BandLabel(const PVHBin& bin, double total) const {
    if (bin.volume == 0) return CString();
    const double share = total > 0 ? bin.volume / total * 100.0 : 0.0;
    char buf[64];
    switch (GetParam(1)) {
    case 1: std::snprintf(buf, sizeof buf, "%.0f", bin.volume); break;
    case 2: std::snprintf(buf, sizeof buf, "%.2f%%", share); break;
    case 3: std::snprintf(buf, sizeof buf, "%.0f(%.2f%%)", bin.volume, share); break;
    default: return CString();
    }
    return CString(buf);
}

// The items are built anew at each paint, because their spans depend on the frame's limits and on
// whether its scale is logarithmic.
void CTAIndPVHAccum::Draw(CDC* dc, const TAChartFrame& frame, int, int, int, int) {
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    if (!dc || !m_hasSymbol || !price || price->GetRecordCount() == 0) return;
    CChartItemSet items;
    BuildBandItems(&items, frame.max, frame.min, frame.logScale);
    if (items.IsEmpty()) return;
    // The plot lays the bands out over the area by their price spans and
    // draws them with their labels in the chart's font.
    const CRect rc(frame.plot.left + 1, frame.plot.top, frame.plot.right - 5, frame.plot.bottom);
    if (rc.Width() <= 0 || rc.Height() <= 0) return;
    CHorzBarPlot plot;
    plot.Layout(dc, rc, items);
    plot.DrawWithFont(dc, rc, items, nullptr, true);
}

// ---- zig-zag ------------------------------------------------------------------------------------

CTAIndZigZag::CTAIndZigZag(const TAIndicatorParam& param, CTAObj* owner)
    : CTAIndOneLineTitle(WithDefaults(param, 5), owner) {}

// Parameter 2 picks the price that the search runs on. The result is an int, so a fraction is cut
// off here and the search compares whole price units.
int CTAIndZigZag::PriceOf(const TAKData& b) const {
    switch (GetParam(2)) {
    case 0: return b.open;
    case 1: return b.high;
    case 2: return b.low;
    default: return b.close;
    }
}

// An entry holds the bar's price when it is not below that of the bar before, else -1. Prices 10,
// 12, 12, 11 give -1, 12, 12, -1. The list must already reach to the end index.
void CTAIndZigZag::MarkRisingBars(const std::vector<TAKData>& bars, std::vector<int>& list, int from, int to) const {
    if (from <= 0 && to > 0) list[0] = -1;
    for (int i = std::max(from, 1); i < to; ++i) {
        const int p = PriceOf(bars[static_cast<size_t>(i)]), q = PriceOf(bars[static_cast<size_t>(i - 1)]);
        list[static_cast<size_t>(i)] = p >= q ? p : -1;
    }
}

// The mirror of MarkRisingBars: 10, 12, 12, 11 give -1, -1, 12, 11. An unchanged price is marked
// in both lists.
void CTAIndZigZag::MarkFallingBars(const std::vector<TAKData>& bars, std::vector<int>& list, int from, int to) const {
    if (from <= 0 && to > 0) list[0] = -1;
    for (int i = std::max(from, 1); i < to; ++i) {
        const int p = PriceOf(bars[static_cast<size_t>(i)]), q = PriceOf(bars[static_cast<size_t>(i - 1)]);
        list[static_cast<size_t>(i)] = p <= q ? p : -1;
    }
}

// Answers the price of bar i - 1 when the run in the list ends there or the price stands still,
// else -1. For the list -1, 12, 12, -1, i = 1 gives -1, while 2 and 3 give 12. A swing point is
// thus known one bar late, and Calculate places it at u - 1.
int CTAIndZigZag::GetSwingCandidate(const std::vector<int>& list, int i) const {
    if (i < 1 || i >= static_cast<int>(list.size())) return -1;
    const int a = list[static_cast<size_t>(i)], b = list[static_cast<size_t>(i - 1)];
    return a == -1 || a == b ? b : -1;
}

// Walks the bars with the last swing price in extreme, moving or adding swing points, then
// collects those to draw in m_pivots. With 5 percent, prices 1000, 1060, 1040, 990, 1010 give a
// high of 1060 at bar 1, as it is above 1050, and a low of 990 at bar 3, as it is below 1007.
BOOL CTAIndZigZag::Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int, int) {
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    if (!bars || bars->empty() || !price) return FALSE;
    const int n = std::min({price->GetDataCount(), barCount, static_cast<int>(bars->size())});
    if (n <= 0) return FALSE;
    const size_t un = static_cast<size_t>(n);
    m_rise.assign(un, -1);
    m_fall.assign(un, -1);
    m_value.assign(un, -1);
    m_mark.assign(un, 0);
    MarkRisingBars(*bars, m_rise, 0, n);
    MarkFallingBars(*bars, m_fall, 0, n);
    const int decimals = key ? std::max(key->GetDecimalPt(), 0) : 0;
    const bool steps = GetParam(1) == 1;
    m_hasSymbol = key != nullptr;
    m_decimalPt = decimals;
    m_stepDecimals = 0;
    if (key) key->FindSpread(1, &m_stepDecimals);
    m_stepDecimals = std::max(m_stepDecimals, 0);

    // The search starts at the first bar with prices (bar 0 normally);
    // prices are valid as the symbol's type has them.
    const int type = key ? key->GetSymbolType() : 0, subType = key ? key->GetSubType() : 0;
    auto validPrice = [&](int v) { return IsValidQuoteValue(v, type, subType) != FALSE; };
    int start = 0;
    // If no bar qualifies, start ends at n, extreme is -1 and the search loop does not run.
    while (start < n && !(TAIsValidDate((*bars)[static_cast<size_t>(start)].date) &&
                          validPrice((*bars)[static_cast<size_t>(start)].high) &&
                          validPrice((*bars)[static_cast<size_t>(start)].low)))
        ++start;
    int extreme = start < n ? PriceOf((*bars)[static_cast<size_t>(start)]) : -1;
    // -1 after a high, 1 after a low, 0 until the first swing point is found; the marks use the
    // same signs.
    int dir = 0;
    int at = -1;   // bar of the last swing point
    if (start < n) m_value[static_cast<size_t>(start)] = extreme;
    // Shifts the last swing point to a later bar and wipes its old mark, so a run that goes on
    // keeps one point at its end.
    auto move = [&](int to, int v) {
        if (at >= 0) m_mark[static_cast<size_t>(at)] = 0;
        at = to;
        m_value[static_cast<size_t>(at)] = v;
        m_mark[static_cast<size_t>(at)] = dir;
    };
    for (int u = start + 1; u < n; ++u) {
        if (!validPrice(extreme)) continue;
        // The least distance for a turn, in price units. A parameter of 5 gives 500 with two
        // decimals in step mode, and 100 in percent mode when the extreme is 2000.
        const int t = steps ? static_cast<int>(GetParam(0) * std::pow(10.0, decimals))
                            : static_cast<int>(GetParam(0) * static_cast<double>(extreme) * 0.01);
        const int h = GetSwingCandidate(m_rise, u);
        bool done = false;
        if (h != -1) {
            // The last point is a high and this price is as high or higher, so the point moves on
            // to it. No threshold applies to a run that continues.
            if (dir == -1 && h >= extreme) {
                extreme = h;
                move(u - 1, h);
                m_mark[static_cast<size_t>(at)] = -1;
                done = true;
            } else if (dir != -1 && static_cast<double>(h) >= static_cast<double>(extreme) + t) {
                // A rise of at least t above the last low, or above the start price, makes a new
                // high. The index is set directly, because move would erase the low just
                // completed.
                dir = -1;
                extreme = h;
                at = u - 1;
                m_value[static_cast<size_t>(at)] = h;
                m_mark[static_cast<size_t>(at)] = -1;
                done = true;
            }
        }
        // With an unchanged price both lists can hold a candidate; a high that was taken shuts out
        // the low.
        if (done) continue;
        const int l = GetSwingCandidate(m_fall, u);
        if (l == -1) continue;
        if (dir != 1 && static_cast<double>(l) <= static_cast<double>(extreme) - t) {
            dir = 1;
            extreme = l;
            at = u - 1;
            m_value[static_cast<size_t>(at)] = l;
            m_mark[static_cast<size_t>(at)] = 1;
        } else if (dir == 1 && l <= extreme) {
            extreme = l;
            move(u - 1, l);
            m_mark[static_cast<size_t>(at)] = 1;
        }
    }

    // The swing points of the window and the nearest one before it.
    m_pivots.clear();
    const int from = std::clamp(price->GetWindowStart(), 0, n);
    // The nearest earlier point goes in first, so that the line enters the plot from the left
    // instead of starting inside it.
    for (int i = from - 1; i >= 0; --i)
        if (m_mark[static_cast<size_t>(i)] != 0) {
            m_pivots.push_back({i, static_cast<double>(m_value[static_cast<size_t>(i)]), m_mark[static_cast<size_t>(i)]});
            break;
        }
    int lastDir = 0;
    double lastValue = 0.0;
    for (int i = from; i < n - 1; ++i) {
        if (m_mark[static_cast<size_t>(i)] == 0) continue;
        m_pivots.push_back({i, static_cast<double>(m_value[static_cast<size_t>(i)]), m_mark[static_cast<size_t>(i)]});
        lastDir = m_mark[static_cast<size_t>(i)];
        lastValue = m_value[static_cast<size_t>(i)];
    }
    // The newest bar: a new swing point against the last one, or the last
    // one carried on to it.
    const int p = PriceOf((*bars)[static_cast<size_t>(n - 1)]);
    // After a high of 120, a newest price of 115 adds a low at the last bar, while 125 takes over
    // the high's place.
    if ((lastDir == -1 && p <= lastValue) || (lastDir == 1 && p >= lastValue)) m_pivots.push_back({n - 1, static_cast<double>(p), -lastDir});
    else if (!m_pivots.empty()) m_pivots.back() = {n - 1, static_cast<double>(p), lastDir};
    m_dLastValue = m_pivots.empty() ? m_value[un - 1] : p;

    // Old values go first, so that a point that has moved leaves none behind. Afterwards the
    // collected points and the newest bar are written, and the bars between stay missing.
    for (int i = 0; i < n; ++i) m_values.SetValue(static_cast<size_t>(i), 0, kTAMissing);
    for (const ZigZagPivot& z : m_pivots) m_values.SetValue(static_cast<size_t>(z.bar), 0, z.value);
    m_values.SetValue(un - 1, 0, m_dLastValue == -1 ? kTAMissing : m_dLastValue);
    return TRUE;
}

BOOL CTAIndZigZag::CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int,
                               int recordKind) {
    // A new price may move the last swing point: the search runs again.
    return Calculate(key, bars, barCount, to, recordKind);
}

CString CTAIndZigZag::GetLineName(int line) const {
    if (line != 0) return CString();
    char buf[64];
    const CString name = TAResText(41192);
    if (GetParam(1) == 1) std::snprintf(buf, sizeof buf, "%s%d", name.GetString(), GetParam(0));
    else std::snprintf(buf, sizeof buf, "%s_%d%%", name.GetString(), GetParam(0));
    return CString(buf);
}

CString CTAIndZigZag::FormatValue(double v, int line, int) const {
    if (!m_hasSymbol || line != 0 || v == kTAMissing) return TAResText(41169);
    // Nudged away from zero so that a value on the rounding edge reads up.
    const int k = m_stepDecimals;
    // Values are in whole price units: 12345 with two price decimals is 123.45. With one step
    // decimal the nudge is 0.001, and 123.451 prints as 123.5.
    double x = v / std::pow(10.0, m_decimalPt);
    const double nudge = 1.0 / std::pow(10.0, k + 2);
    x += x < 0 ? -nudge : nudge;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", k, x);
    return CString(buf);
}

// Height at x of the line through the two points: from (0, 0) to (10, 20), x = 5 gives 10. A
// vertical line gives y1, which avoids dividing by 0.
int CTAIndZigZag::LineYAtX(int x1, int y1, int x2, int y2, int x) const {
    if (x1 == x2) return y1;
    return static_cast<int>(static_cast<double>(y1 - y2) / (x1 - x2) * (x - x1) + y1);
}

int CTAIndZigZag::LineXAtY(int x1, int y1, int x2, int y2, int y) const {
    if (y1 == y2) return x1;
    return static_cast<int>(static_cast<double>(x1 - x2) / (y1 - y2) * (y - y1) + x1);
}

// Pulls the first end along the segment to the plot's edge and leaves the second as it is. The y
// side works on the point the x side has moved. With left at 0, a start of (-10, 0) towards (10,
// 20) becomes (0, 10).
void CTAIndZigZag::ClipSegmentStart(int* x1, int* y1, int x2, int y2, const RECT& rc) const {
    if (*x1 < rc.left || *x1 > rc.right) {
        const int x = std::clamp(*x1, static_cast<int>(rc.left), static_cast<int>(rc.right));
        *y1 = LineYAtX(*x1, *y1, x2, y2, x);
        *x1 = x;
    }
    if (*y1 < rc.top || *y1 > rc.bottom) {
        const int y = std::clamp(*y1, static_cast<int>(rc.top), static_cast<int>(rc.bottom));
        *x1 = LineXAtY(*x1, *y1, x2, y2, y);
        *y1 = y;
    }
}

void CTAIndZigZag::Draw(CDC* dc, const TAChartFrame& frame, int, int, int, int penWidth) {
    if (!dc || m_pivots.size() < 2) return;
    const RECT& rc = frame.plot;
    auto point = [&](const ZigZagPivot& z, int* x, int* y) {
        *x = frame.BarX(z.bar);
        *y = frame.ValueY(z.value);
    };
    int px, py, qx, qy;
    point(m_pivots[0], &px, &py);
    point(m_pivots[1], &qx, &qy);
    // The first point may lie before the window, so it is cut to the edge before the loop starts
    // from it.
    ClipSegmentStart(&px, &py, qx, qy, rc);
    CPen up, down;
    up.CreatePen(PS_SOLID, std::max(penWidth, 1), RGB(255, 0, 0));
    down.CreatePen(PS_SOLID, std::max(penWidth, 1), RGB(0, 255, 0));
    CPen* old = dc->SelectObject(&up);
    for (size_t k = 1; k < m_pivots.size() && px < rc.right; ++k) {
        point(m_pivots[k], &qx, &qy);
        ClipSegmentStart(&qx, &qy, px, py, rc);
        // The colour follows the point a segment runs to: 1 is a low, so the segment into it takes
        // the falling pen.
        dc->SelectObject(m_pivots[k].direction == 1 ? &down : &up);
        dc->MoveTo(px, py);
        dc->LineTo(qx, qy);
        px = qx;
        py = qy;
    }
    // GDI does not delete a pen that is still selected, so the old one goes back before the local
    // pens are destroyed.
    dc->SelectObject(old);
}

// ---- controlling cost ---------------------------------------------------------------------------

CTAIndCtrlCost::CTAIndCtrlCost(const TAIndicatorParam& param, CTAObj* owner) : CTAIndicator(param, owner) {
    m_nLineCount = 1;
}

BOOL CTAIndCtrlCost::Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int, int) {
    if (!bars || bars->empty()) return FALSE;
    double multiplier = 0;
    int decimals = 0;
    if (key) {
        CString text;
        // atoi gives 0 for text without a leading number, which sends the choice on to the quote
        // field, as a failed lookup does.
        if (key->GetStockInfoString(186, text)) multiplier = std::atoi(text.GetString());
        if (multiplier <= 0) multiplier = key->GetField(FID_EMG_VOLUME_UNIT);
        if (multiplier == kTAMissingInt) multiplier = 0;
        decimals = std::max(key->GetDecimalPt(), 0);
    }
    const double scale = std::pow(10.0, decimals) * multiplier;
    const int n = std::min(barCount, static_cast<int>(bars->size()));
    m_values.EnsureSlots(3);
    for (int i = 0; i < n; ++i) {
        const TAKData& b = (*bars)[static_cast<size_t>(i)];
        const double x = b.GetExtra(0);
        // An undated bar, a zero or missing extra, or a scale of 0, as without a key, leaves a gap
        // in the line.
        const double v = b.date != 0 && x != 0.0 && x != kTAMissing && scale > 0 ? scale * x : kTAMissing;
        if (static_cast<size_t>(i) >= m_values.size()) break;
        m_values.SetDateTime(static_cast<size_t>(i), b.date, 0);
        m_values.SetValue(static_cast<size_t>(i), 0, v);
        m_values.SetValue(static_cast<size_t>(i), 1, 0.0);
        m_values.SetValue(static_cast<size_t>(i), 2, 0.0);
    }
    return TRUE;
}

CString CTAIndCtrlCost::GetLineName(int line) const { return line == 0 ? TAResText(41193) : CString(); }

int CTAIndCtrlCost::GetInspectEntries(CString** cursor) { return WriteInspectEntry(*this, cursor, TAResText(41193)); }

void CTAIndCtrlCost::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int, int penWidth) {
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    if (!dc || !price || GetPointCount() == 0 || !HasPointsInRange(first, last)) return;
    const RECT& rc = frame.plot;
    if (rc.bottom - rc.top < 30) return;
    // last is inclusive, so both counts are lowered by one. The loop stops before it because it
    // reads point i + 1.
    last = std::min({last, price->GetVisibleEnd() - 1, GetPointCount() - 1});
    CPen pen;
    pen.CreatePen(PS_SOLID, std::max(penWidth, 1), GetColor(223));
    CPen* old = dc->SelectObject(&pen);
    const int oldMode = dc->SetBkMode(OPAQUE);
    // Values off the scale run along the plot's edge instead of leaving it.
    auto clampY = [&](int y) { return std::clamp(y, static_cast<int>(rc.top), static_cast<int>(rc.bottom)); };
    // Every present value but the last starts a segment: to the next value
    // when that is present, else one pixel up (a lone value shows as a tick).
    for (int i = std::max(first, 0); i < last; ++i) {
        const double v = GetValue(i, 0);
        if (!IsValidValue(v, 0)) continue;
        const int x0 = frame.BarX(i), y0 = frame.ValueY(v);
        dc->MoveTo(x0, clampY(y0));
        const double w = GetValue(i + 1, 0);
        if (IsValidValue(w, 0)) dc->LineTo(frame.BarX(i + 1), clampY(frame.ValueY(w)));
        else dc->LineTo(x0, clampY(std::max(y0 - 1, 0)));
    }
    dc->SetBkMode(oldMode);
    dc->SelectObject(old);
}
