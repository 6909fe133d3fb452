// The benchmark window's intraday chart: sessions and the time or tick
// axis, the price range by the pane's y-scale setting, the labelled grid
// levels, the layout under the header and the drawing of labels, grid and
// price line.
#include "panes/tick/related/benchmarkwnd.h"

#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

constexpr BYTE kDotted = 170;
constexpr BYTE kRefDotted = 204;

// Decides whether prices are rounded to round figures for the range, the grid and the labels.
// ExtensionOf needs type 11 as well and adds it itself.
bool IsIndexLike(int t) { return t == 2 || t == 3 || t == 4 || t == 15; }

// Counts the decimal digits without the sign: 18234 has 5, and 0 has 1.
int Digits(long long v) {
    v = v < 0 ? -v : v;
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// A zero or negative exponent gives 1. Callers use that when they pass Digits(v) - 4 for a number
// of fewer than four digits. Growth stops at 10 to the 12th, well inside the 64-bit range.
long long Pow10(int n) {
    long long p = 1;
    for (int i = 0; i < n && p < 1000000000000LL; ++i) p *= 10;
    return p;
}

// Zero and QV_MISSING both stand for no value in limits, tick times and tick prices.
bool Valid(int v) { return v != QV_MISSING && v != 0; }

} // namespace

// ---- rules ----

CBenchMarkWnd::Sessions CBenchMarkWnd::SessionsOf(const int tradeTimes[2], int extension) {
    // Each trade time packs opening and closing as HHMMHHMM, and the result is in seconds since
    // midnight. 9001330 with an extension of 10 gives a start of 32400 (9:00) and an end of (10 +
    // 13 * 60 + 30) * 60 = 49200 (13:40).
    Sessions s;
    s.start[0] = s.start[1] = s.end[0] = s.end[1] = 0;
    int count = 0;
    for (int i = 0; i < 2; ++i) {
        const int v = tradeTimes[i];
        // The first empty entry ends the list. An unused second session keeps 0 for both ends,
        // which TimeToX reads as a single session.
        if (v <= 0 || v == QV_MISSING) break;
        s.start[i] = v / 1000000 * 3600 + v / 10000 % 100 * 60;
        s.end[i] = (extension + v / 100 % 100 * 60 + v % 100) * 60;
        ++count;
    }
    // With two sessions the extra minutes belong after the last close alone, so they are taken off
    // the first one again.
    if (count == 2) s.end[0] -= extension * 60;
    return s;
}

// Minutes of axis added after the close.
int CBenchMarkWnd::ExtensionOf(int symbolType, bool showBenchmark) {
    return showBenchmark || IsIndexLike(symbolType) || symbolType == 11 ? 10 : 7;
}

// Maps a time of day to a column, with the break between two sessions cut out. For 9:00 to 12:00
// and 13:00 to 15:00 on a plot from 0 to 301, 13:30 lies 10800 + 1800 of 18000 seconds in and
// lands on 300 * 12600 / 18000 = 210; 12:00 and 13:00 share column 180.
int CBenchMarkWnd::TimeToX(const Sessions& s, int left, int right, int t) {
    if (s.start[0] == -1 || s.end[0] == -1) return left;
    const int l0 = s.end[0] - s.start[0], l1 = s.end[1] - s.start[1];
    const int total = l0 + l1;
    // Guards the division at the end against sessions that have no length.
    if (total <= 0) return left;
    int offset = 0;
    // With one session, times before the open or after the close are held at its ends.
    if (s.start[1] == 0 && s.end[1] == 0) {
        offset = std::clamp(t, s.start[0], s.end[0]) - s.start[0];
    } else if (t >= s.start[0] && t <= s.end[0]) {
        offset = t - s.start[0];
    } else if (t >= s.start[1] && t <= s.end[1]) {
        offset = l0 + (t - s.start[1]);
    } else if (s.start[0] < s.start[1] && t < s.start[0]) {
        offset = 0;
    } else if (s.start[0] >= s.start[1] && s.end[0] == 86400 && s.start[1] == 0) {
        offset = 0;
    } else {
        offset = t > s.end[0] ? l0 : total;
    }
    // right is exclusive, so the latest time falls on right - 1. The product is formed in 64 bits
    // before dividing.
    return left + static_cast<int>(static_cast<long long>(right - 1 - left) * offset / total);
}

// Turns the symbol type and the y-scale setting into a way of computing the range. Mode 2 takes
// the price limits as ends, 3 fits the traded prices, 4 uses a fixed percentage and 0 yields no
// range. The variant matters in mode 3: 2 and 3 choose percentage steps around the reference, 4
// follows high and low directly.
void CBenchMarkWnd::YScaleModeOf(int type, bool hasLimits, int yScale, int& mode, int& variant) {
    if (type == 1 && hasLimits) variant = 1;
    else if (type == 1 || type == 6 || type == 7 || (type >= 9 && type <= 12) || type == 15 || type == 16 ||
             type == 26 || type == 27)
        variant = 3;
    else if (type >= 2 && type <= 4) variant = 2;
    else variant = 4;
    mode = 0;
    switch (yScale) {
    case 1:
        if (variant == 1) mode = 2;
        else {
            mode = 3;
            if (type == 15) variant = 4;
        }
        break;
    case 2:
        mode = 2;
        // Limits were asked for but the symbol has none, so the range is fitted around the
        // reference instead.
        if (!hasLimits) {
            mode = 3;
            variant = 3;
        }
        break;
    case 3: mode = 3; variant = 4; break;
    case 5: mode = 3; break;
    case 4: mode = 4; break;
    default: mode = 0; break;
    }
}

// The percentages have to be in ascending order, since the first that clears r + d is returned.
// For r = 10000 and d = 350, 2 gives 10200 and fails, 5 gives 10500 and is the result. -1 means
// that even the last is too small, and the callers then keep the range they had.
double CBenchMarkWnd::FirstPercentAbove(const double* percents, int count, int r, int d) {
    for (int i = 0; i < count; ++i)
        if (static_cast<long long>(r * (1 + percents[i] / 100)) > static_cast<long long>(r) + d) return percents[i];
    return -1;
}

// Picks the first visible tick for n ticks on a plot w wide with ppt pixels per tick. The window
// moves in jumps that leave about a fifth of the width free, so it does not have to shift with
// every tick.
int CBenchMarkWnd::AdjustedStart(int start, int n, int w, int ppt) {
    // Fewer ticks than the old start means that the series began again, so the old position is
    // void.
    if (n < start) start = -1;
    if (w <= 0 || ppt <= 0) return -1;
    // For w = 401 and 2 pixels per tick, b = (320 - 1) / 2 = 159 ticks fill the working part and
    // full = 200 fill the plot.
    const int b = ((w - 1) * 80 / 100 - 1) / ppt;
    const int full = (w - 1) / ppt;
    if (n < b) start = 0;
    else if (start == -1) start = std::max(n - b - 1, 0);
    else if (n - start >= full || n - start < b) start = n - b;
    return std::max(start, 0);
}

// ---- state ----

void CBenchMarkWnd::ResetChart() {
    // Marks the state as not computed: -1 for no tick window, and 0 for both ends of the range,
    // which the drawing and grid code take as no range. Grid levels and label width are left as
    // they are until the next computation.
    m_windowStart = -1;
    m_tickTimes.clear();
    m_rangeTop = m_rangeBottom = 0;
    m_exactTop = m_exactBottom = 0;
}

// Chart settings 2 and 3 force the time and the tick axis. Other settings leave it to the symbol:
// type 17 gets the tick axis, except for the one id compared below. FALSE means no key or no pane
// data, and the mode is unchanged.
BOOL CBenchMarkWnd::UpdateAxisMode() {
    CTickModeData* data = GetHostModeData();
    if (!m_bench || !data) return FALSE;
    const int chart = data->GetChart();
    if (chart == 2) m_tickAxis = FALSE;
    else if (chart == 3) m_tickAxis = TRUE;
    else {
        CString id = m_bench->GetID();
        // Upper case first, so the comparison does not depend on how the id is written.
        id.MakeUpper();
        m_tickAxis = m_bench->GetSymbolType() == 17 && id != "TWD.FX";
    }
    // Right after a reset the window start is -1 and this merely clears the list; callers fill it
    // again once AdjustTickWindow has placed the window.
    if (m_tickAxis) FillTickTimes();
    else LoadSessions();
    return TRUE;
}

void CBenchMarkWnd::LoadSessions() {
    CTickModeData* data = GetHostModeData();
    if (!m_bench || !data) return;
    // The second session is asked for just when there is a first. The -1 makes SessionsOf stop
    // after one entry.
    const int times[2] = {m_bench->GetTradeTime(0), m_bench->GetTradeTime(0) > 0 ? m_bench->GetTradeTime(1) : -1};
    m_sessions = SessionsOf(times, ExtensionOf(m_bench->GetSymbolType(), data->GetShowBenchmark()));
}

// Lays the chart out over the entire client area, not over the part Paint leaves below the header.
// The width depends on m_labelWidth, so a result taken before ComputeLabelWidth may be out of date
// after it. It is empty without a window or a font.
CRect CBenchMarkWnd::WholePlot() {
    CRect client, plot, labels, strip;
    if (!GetSafeHwnd()) return CRect();
    GetClientRect(&client);
    CClientDC dc(this);
    if (!CalcChartLayout(&dc, client, plot, labels, strip)) return CRect();
    return plot;
}

// Moves the window if AdjustedStart asks for it and reports whether it did, so callers can skip
// work that depends on the visible ticks. moved may be null. A plot without width leaves the start
// at -1.
void CBenchMarkWnd::AdjustTickWindow(BOOL* moved) {
    const int old = m_windowStart;
    const int n = m_bench ? m_bench->GetTickCurrentIndex(TICK_TRADE) : 0;
    m_windowStart = AdjustedStart(m_windowStart, n, WholePlot().Width(), m_pixelsPerTick);
    if (moved) *moved = old != m_windowStart;
}

// The lighter check after a change of label width: it moves the start just far enough for the
// newest tick. With room for 200 ticks, n = 540 and a start of 330, the 210 ticks do not fit and
// the start becomes 340.
void CBenchMarkWnd::KeepLatestTickVisible() {
    const int n = m_bench ? m_bench->GetTickCurrentIndex(TICK_TRADE) : 0;
    const int w = WholePlot().Width();
    if (n < m_windowStart) m_windowStart = -1;
    if (w <= 0) {
        m_windowStart = -1;
        return;
    }
    const int full = (w - 1) / std::max(m_pixelsPerTick, 1);
    if (n - m_windowStart >= full) m_windowStart = n - full;
    m_windowStart = std::max(m_windowStart, 0);
}

// Keeps one time for each tick from the window start onwards. It has to run after the start is
// settled and again whenever the start or the tick count changes.
void CBenchMarkWnd::FillTickTimes() {
    m_tickTimes.clear();
    if (!m_bench || m_windowStart < 0) return;
    const int n = m_bench->GetTickCurrentIndex(TICK_TRADE);
    if (n <= m_windowStart) return;
    try {
        // Memory for the whole list is taken here, inside the try, so a failure leaves an empty
        // list instead of an exception. The loop below adds exactly this many entries and needs no
        // more.
        m_tickTimes.reserve(static_cast<size_t>(n - m_windowStart));
    } catch (...) {
        return;
    }
    for (int i = m_windowStart; i < n; ++i)
        m_tickTimes.push_back(static_cast<unsigned>(m_bench->GetTickField(TICK_TRADE, i, FID_TIME)));
}

// The order matters at each step: the range covers the visible ticks, the grid levels divide the
// range, and the label width is measured from the texts of those levels. The new width then
// changes the plot, so on the tick axis the window is checked a second time before the times are
// filled.
void CBenchMarkWnd::Recompute() {
    if (!m_bench) return;
    if (m_tickAxis) AdjustTickWindow(nullptr);
    BOOL changed = FALSE;
    ComputeYRange(changed);
    CClientDC dc(this);
    ComputeGridLevels(&dc);
    ComputeLabelWidth(&dc);
    if (m_tickAxis) {
        KeepLatestTickVisible();
        FillTickTimes();
    }
}

// The key's reference price if it is positive, otherwise the first valid trade of the day.
// QV_MISSING tells callers that neither exists.
int CBenchMarkWnd::GetReferencePrice() {
    if (!m_bench) return QV_MISSING;
    const int ref = m_bench->GetField(FID_REF);
    if (ref != QV_MISSING && ref > 0) return ref;
    const int n = m_bench->GetTickCurrentIndex(TICK_TRADE);
    for (int i = 0; i < n; ++i) {
        const int p = m_bench->GetTickField(TICK_TRADE, i, FID_PRICE);
        if (p != QV_MISSING && p > 0) return p;
    }
    return QV_MISSING;
}

// ---- price range ----

BOOL CBenchMarkWnd::ComputeYRange(BOOL& changed) {
    // Kept for the comparison at the end, which is how callers learn whether the grid and the
    // whole chart need redoing. The members are cleared next, so each early exit leaves no range.
    const int oldTop = m_rangeTop, oldBottom = m_rangeBottom;
    m_rangeTop = m_rangeBottom = 0;
    m_exactTop = m_exactBottom = 0;
    changed = FALSE;
    CTickModeData* data = GetHostModeData();
    CStockKey* key = m_bench.get();
    if (!key || !data) return FALSE;
    const int type = key->GetSymbolType();
    const int up = key->GetField(FID_LIMIT_UP), down = key->GetField(FID_LIMIT_DOWN);
    const bool limits = Valid(up) && Valid(down);
    int mode = 0, variant = 0;
    YScaleModeOf(type, limits, data->GetYScale(), mode, variant);
    long long top = 0, bottom = 0;
    bool ok = false;
    const int r = GetReferencePrice();
    auto spread = [&](long long p) { return std::max(key->FindSpread(static_cast<int>(p)), 1); };
    // Forex (symbol type 17): the ends on multiples of ten ticks, at least
    // twenty ticks apart.
    auto forexRounding = [&](long long& hi, long long& lo) {
        if (type != 17) return;
        const long long unit = 10LL * spread(hi);
        // With a tick of 5 the unit is 50: 31234 goes up to 31250 and 31210 down to 31200. Those
        // are 50 apart, less than 20 ticks, so each end moves out by 25, to 31275 and 31175. An
        // end already on a multiple still moves a full unit.
        hi = (hi / unit + 1) * unit;
        lo = lo % unit == 0 ? lo - unit : lo / unit * unit;
        lo = std::max<long long>(lo, 0);
        if (hi - lo < 20 * spread(hi)) {
            hi += unit / 2;
            lo = std::max<long long>(lo - unit / 2, 0);
        }
    };
    if (mode == 2) {
        // The limits serve as ends unchanged. If one is missing or both are zero, the prices are
        // fitted directly instead.
        if (up != QV_MISSING && down != QV_MISSING && !(up == 0 && down == 0)) {
            top = up;
            bottom = down;
            ok = true;
        } else {
            mode = 3;
            variant = 4;
        }
    }
    if (mode == 3 && r != QV_MISSING && r > 0) {
        long long high = 0, low = 0;
        const int n = key->GetTickCurrentIndex(TICK_TRADE);
        // On the tick axis just the ticks from the window start count, so the scale follows what
        // is visible; on the time axis it is the whole day.
        const int from = m_tickAxis ? std::max(m_windowStart, 0) : 0;
        bool any = false;
        // While the chart shows the day from its first tick, the reference takes part in high and
        // low. Once it has scrolled, the first visible price seeds them, so a distant reference
        // does not flatten the line.
        if (from == 0) high = low = r;
        for (int i = from; i < n; ++i) {
            const int p = key->GetTickField(TICK_TRADE, i, FID_PRICE);
            if (p == QV_MISSING || p <= 0) continue;
            if (!any && from != 0) high = low = p;
            any = true;
            high = std::max<long long>(high, p);
            low = std::min<long long>(low, p);
        }
        if (!any && from == 0) high = low = r;
        // Both are still 0 when a scrolled window holds no valid price, and then no range results.
        if (high > 0 || low > 0) {
            ok = true;
            top = high;
            bottom = low;
            if (variant == 2) {
                // The larger distance from the reference plus one tick, which is then covered by
                // the next percentage from the list. A reference of 18000, a high of 18200, a low
                // of 17900 and a tick of 1 give 201; 2 percent reaches 18360 and is enough.
                const long long d = std::max(std::llabs(high - r), std::llabs(low - r)) +
                                    (high == 0 && low == 0 ? spread(r) : spread(high));
                static const double ps[] = {2, 5, 7, 10, 15, 25, 50, 100, 200, 300, 500};
                const double p = FirstPercentAbove(ps, 11, r, static_cast<int>(d));
                if (p > 0) {
                    top = static_cast<long long>(r * (1 + p / 100));
                    bottom = static_cast<long long>(r * (1 - p / 100));
                }
            } else if (variant == 3) {
                const long long s = spread(r);
                const long long d = std::max(std::llabs(high - r), std::llabs(low - r)) + s;
                long long half = -1;
                // A quiet day gets at least half a percent on each side, rounded up to whole
                // ticks. For a reference of 12340 with a tick of 10 and prices within 20 of it, 61
                // becomes 70.
                if (d == 0 || static_cast<double>(r + d) / r < 1.005) {
                    half = static_cast<long long>(r * 0.005);
                    if (half % s) half = (half / s + 1) * s;
                } else {
                    static const double ps[] = {0.5, 2, 3, 4, 5, 7, 10, 15, 25, 50, 100, 200, 300, 500, 1000, 1150,
                                                1300, 1500, 1650, 1800, 2000, 2300, 2500, 3000};
                    const double p = FirstPercentAbove(ps, 24, r, static_cast<int>(d));
                    if (p > 0) {
                        half = static_cast<long long>(r * p / 100);
                        // Rounds up to whole ticks, so the step never cuts into the distance it
                        // has to cover.
                        if ((p == 0.5 || s >= 2) && half % s) half = (half / s + 1) * s;
                    }
                }
                if (half >= 0) {
                    half = std::max(half, s);
                    // The candidate is used if the key accepts it as a price; otherwise the key
                    // supplies one above the reference.
                    top = key->CheckUpperPrice(static_cast<int>(r + half)) ? r + half : key->FindUpperPrice(r);
                    if (top == r) top = key->FindUpperPrice(r);
                    // The bottom mirrors the top, which puts the reference in the middle at this
                    // stage. The limits and roundings below may shift it again.
                    bottom = 2LL * r - top;
                }
            } else if (variant == 4) {
                // A single price would give equal ends, and these are rejected further down, so
                // one tick is added on both sides.
                if (high == low) {
                    top = high + spread(high);
                    bottom = low - spread(top);
                }
                forexRounding(top, bottom);
            } else {
                ok = false;
            }
        }
        if (ok) {
            // Both ends move outwards by half a percent and are then snapped further out to prices
            // the key knows. The factors change places for negative numbers, where multiplying by
            // 1.005 would move a top down.
            top = static_cast<long long>(top >= 0 ? top * 1.005 : top * 0.995);
            bottom = static_cast<long long>(bottom >= 0 ? bottom * 0.995 : bottom * 1.005);
            const int snappedTop = top >= 0 ? key->FindUpperPrice1(static_cast<int>(top)) : key->FindUpperPrice2(static_cast<int>(top));
            const int snappedBottom = bottom >= 0 ? key->FindLowerPrice1(static_cast<int>(bottom))
                                                  : key->FindLowerPrice2(static_cast<int>(bottom));
            if (snappedTop != QV_MISSING) top = std::max<long long>(top, snappedTop);
            if (snappedBottom != QV_MISSING) bottom = std::min<long long>(bottom, snappedBottom);
            // The widening must not show prices beyond the day's limits.
            if (limits) {
                top = std::min<long long>(top, up);
                bottom = std::max<long long>(bottom, down);
            }
            // Keeps the bottom at one tick or more, so it is never zero or negative.
            bottom = std::max<long long>(bottom, spread(0));
            if (IsIndexLike(type)) {
                // The step keeps four significant digits of the bottom. A bottom of 17551 gives a
                // step of 10: it becomes 17550, and a top of 18452 becomes 18460.
                const long long step = std::max(Pow10(Digits(bottom) - 4), 1LL);
                top = (top + step - 1) / step * step;
                bottom = bottom / step * step;
            }
            if (data->GetYScale() == 1) {
                // The limits are applied again for this setting, because the rounding just above
                // can push an end past them.
                if (up != QV_MISSING && up > 0) top = std::min<long long>(top, up);
                bottom = std::max<long long>(bottom, down != QV_MISSING && down > 0 ? down : spread(0));
            }
        }
    } else if (mode == 4 && r != QV_MISSING && r > 0) {
        const double pct = data->GetPercent();
        const double x = r * (1 + pct / 100);
        const long long s = spread(static_cast<long long>(x));
        // Cut down to a whole tick, then lowered while it still exceeds the percentage. Under two
        // ticks the value is rounded up instead.
        top = x / s >= 2 ? s * static_cast<long long>((x + 0.0001) / s) : s * static_cast<long long>(x / s + 1);
        while (top > r && (top - r) * 100.0 / r > pct) top -= s;
        const double y = r * (1 - pct / 100);
        const long long sb = spread(static_cast<long long>(y));
        // For a reference of 1234, 5 percent and a tick of 5, the target is 1172.3 and the tick
        // below it 1170. That is 5.19 percent away, so the loop raises it to 1175.
        bottom = sb * static_cast<long long>(y / sb);
        while (bottom < r && (r - bottom) * 100.0 / r > pct) bottom += sb;
        bottom = std::max<long long>(bottom, spread(0));
        // The unrounded ends, which PriceToY uses as the scale, while the rounded ones above
        // provide the grid levels. In the same example they are 1295 and 1172. Non-zero exact ends
        // are also how other methods recognise percent mode.
        m_exactTop = static_cast<int>(r * (1 + pct / 100) + 0.0001);
        m_exactBottom = std::max(static_cast<int>(r * (1 - pct / 100) + 0.0001), static_cast<int>(spread(0)));
        forexRounding(top, bottom);
        long long exactTop = m_exactTop, exactBottom = m_exactBottom;
        forexRounding(exactTop, exactBottom);
        m_exactTop = static_cast<int>(exactTop);
        m_exactBottom = static_cast<int>(exactBottom);
        ok = true;
    }
    // A range is stored just when it has height; otherwise both ends remain 0 and nothing is drawn
    // against it.
    if (ok && top > bottom) {
        m_rangeTop = static_cast<int>(top);
        m_rangeBottom = static_cast<int>(bottom);
    }
    changed = m_rangeTop != oldTop || m_rangeBottom != oldBottom;
    return m_rangeTop != 0 || m_rangeBottom != 0;
}

// Tells where the reference lies: 1 for the exact middle, 2 for elsewhere inside the range, 3 for
// on an end, outside or unknown. PriceToY, the grid and the labels treat 1 and 2 alike and switch
// to a layout without reference on 3.
int CBenchMarkWnd::GetReferencePosition() {
    if (!m_bench || (m_rangeTop == 0 && m_rangeBottom == 0)) return 3;
    const int r = GetReferencePrice();
    if (r == QV_MISSING || r <= 0) return 3;
    const int top = m_rangeTop, bottom = m_rangeBottom;
    if (m_bench->GetSymbolType() == 9) {
        const int u = static_cast<int>(Pow10(m_bench->GetDecimalPt()));
        if (!(r < top && r > bottom)) return 3;
        const int below = bottom == u / 10 ? r - bottom - u / 10 : r - bottom;
        return top - r == below ? 1 : 2;
    }
    if (top - r == r - bottom) return 1;
    return bottom < r && r < top ? 2 : 3;
}

// Converts a price to a row, using the exact ends when there are any. With the reference inside,
// the plot is divided at its row and each part is scaled by itself, so the reference has one fixed
// row for line, grid and labels.
int CBenchMarkWnd::PriceToY(int price, const CRect& plot) {
    const bool exact = m_exactTop != 0 || m_exactBottom != 0;
    const long long top = exact ? m_exactTop : m_rangeTop, bottom = exact ? m_exactBottom : m_rangeBottom;
    auto single = [&](long long lo, long long hi, int t, int b) {
        // Equal ends would divide by zero.
        if (hi == lo) return t;
        // Rows grow downwards, so a higher price gives a smaller y. The result is held inside the
        // plot, so a price beyond the scale sits on the edge.
        const long long y = (b - 1) - static_cast<long long>(b - 1 - t) * (price - lo) / (hi - lo);
        return static_cast<int>(std::clamp<long long>(y, t, std::max(t, b - 1)));
    };
    const int pos = GetReferencePosition();
    const int r = GetReferencePrice();
    if ((pos == 1 || pos == 2) && r != bottom && r > bottom) {
        double ratio = static_cast<double>(top - r) / (r - bottom);
        // Limits the upper part to five sixths of the height. With 1000 above, 100 as reference
        // and 50 below the ratio would be 18 and the lower part almost vanish.
        if (m_bench->GetSymbolType() == 9) ratio = std::min(ratio, 5.0);
        const int yRef = plot.top + static_cast<int>((plot.Height() - 1) * ratio / (ratio + 1));
        if (price == r) return yRef;
        if (price < r) return single(bottom, r, yRef, plot.bottom);
        // single() treats its bottom as exclusive, so yRef + 1 lets the upper part end exactly on
        // the reference row.
        return single(r, top, plot.top, yRef + 1);
    }
    return single(bottom, top, plot.top, plot.bottom);
}

// ---- grid ----

int CBenchMarkWnd::ChartRowHeight(CDC* dc) {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetSmallerFont(1) : nullptr;
    // Text height plus 8 percent, cut to a whole number: 13 gives 14. Without a font the 0 makes
    // ComputeGridLevels stop.
    return font ? font->CalcTextSize(dc, CString("0")).cy * 108 / 100 : 0;
}

void CBenchMarkWnd::ComputeGridLevels(CDC* dc) {
    // Zero marks an unused slot, and DrawPriceLabels skips it. Clearing comes before the early
    // return, so levels of an earlier range do not survive.
    std::fill(std::begin(m_levels), std::end(m_levels), 0);
    if (!m_bench || (m_rangeTop == 0 && m_rangeBottom == 0) || !dc) return;
    const int h = ChartRowHeight(dc);
    const CRect plot = WholePlot();
    if (h <= 0 || plot.IsRectEmpty()) return;
    // In percent mode the rows are counted over the stretch of the plot that
    // the rounded range covers on the exact scale.
    CRect rows = plot;
    if (m_exactTop != 0 || m_exactBottom != 0) {
        rows.top = PriceToY(m_rangeTop, plot);
        rows.bottom = std::max(static_cast<int>(rows.top), PriceToY(m_rangeBottom, plot) + 1);
    }
    const int type = m_bench->GetSymbolType();
    const int top = m_rangeTop, bottom = m_rangeBottom;
    int count = 0;
    auto add = [&](int v) {
        // Levels past the tenth are dropped without notice, so the order of the calls decides
        // which ones stay.
        if (count < 10) m_levels[count++] = v;
    };
    if (top == bottom) {
        if (m_exactTop != 0 && m_exactTop != top) add(top);
        return;
    }
    auto rowsFor = [&](int height, int rowH) { return (height - rowH / 2 - 1) / (rowH + 1); };
    auto stepFor = [&](long long ticks, long long s, int rows, int maxLines, long long span, bool unsplit) {
        // Ticks per line are rounded up so that the lines fit the rows. A span of 600 with a tick
        // of 5 and 12 rows gives 120 / 12 = 10 ticks, a step of 50 and 12 lines.
        long long step = (ticks + std::max(rows, 1) - 1) / std::max(rows, 1) * s;
        step = std::max(step, s);
        long long n = span / step - (unsplit ? 1 : 0);
        for (int guard = 0; n > maxLines && guard < 64; ++guard) {
            // Too many lines: a small excess makes the step grow tick by tick, a large one
            // multiplies it. For 12 lines and a maximum of 3 the factor is 4, so the step goes
            // from 50 to 200 and 3 lines remain.
            if (n / maxLines < 3) step = (step / s + 1) * s;
            else step *= n / maxLines;
            n = span / step - (unsplit ? 1 : 0);
        }
        return std::make_pair(step, n);
    };
    const int pos = GetReferencePosition();
    const int r = GetReferencePrice();
    if (pos == 3) {
        // Without a reference in range, index-like symbols get no levels at all. Others are
        // divided evenly from the bottom up.
        if (IsIndexLike(type)) return;
        long long s = std::max(m_bench->FindSpread(top), 1);
        int maxLines = 7;
        long long first = bottom;
        if (type == 17) {
            s = m_bench->GetDecimalPt() >= 5 ? Pow10(m_bench->GetDecimalPt() - 3) : 10;
            maxLines = 8;
            // Starts on the next multiple of ten, for instance 31180 for a bottom of 31175, so the
            // labels end in a round digit.
            first = (bottom + 9) / 10 * 10;
        }
        const auto [step, n] = stepFor((top - bottom) / s, s, rowsFor(rows.Height(), h), maxLines, top - bottom, true);
        int lastY = INT_MAX;
        const int topY = PriceToY(top, plot);
        for (long long j = 0; j <= n + 1; ++j) {
            const long long v = first + j * step;
            if (v >= top) break;
            const int y = PriceToY(static_cast<int>(v), plot);
            // A level needs more than a row's distance from the one before it and, except for type
            // 17, from the top, whose label is added after the loop.
            if (lastY - y > h + 1 && (type == 17 || y - topY > h + 1)) {
                add(static_cast<int>(v));
                lastY = y;
            }
        }
        if (type != 17) add(top);
        return;
    }
    if (type == 17) return;
    if (plot.Height() < h / 2) return;
    // The reference line as drawn (on the exact scale in percent mode).
    const int yRef = PriceToY(r, plot);
    // Each side of the reference has its own height and therefore its own number of rows and its
    // own step.
    const int upperH = yRef + 1 - static_cast<int>(rows.top), lowerH = static_cast<int>(rows.bottom) - yRef;
    const int topY = PriceToY(top, plot), bottomY = PriceToY(bottom, plot);
    if (!IsIndexLike(type)) {
        // The tick size may depend on the price, so it is looked up separately for each side, at
        // that side's upper end.
        const long long su = std::max(m_bench->FindSpread(top), 1), sl = std::max(m_bench->FindSpread(r), 1);
        const auto [upStep, upN] = stepFor((top - r) / su, su, rowsFor(upperH, h), 3, top - r, false);
        const auto [downStep, downN] = stepFor((r - bottom) / sl, sl, rowsFor(lowerH, h), 3, r - bottom, false);
        // The reference goes in first on purpose: when there is little height, DrawPriceLabels
        // stops after slot 0.
        add(r);
        int lastY = PriceToY(r, plot);
        for (long long k = 1; k <= upN; ++k) {
            long long v = r + k * upStep;
            // Stepping in multiples can miss a price that the key accepts, above all where the
            // tick size changes. The level is then moved back towards the reference.
            if (!m_bench->CheckUpperPrice(static_cast<int>(v))) v = m_bench->FindLowerPrice(static_cast<int>(v));
            if (v >= top) break;
            const int y = PriceToY(static_cast<int>(v), plot);
            if (lastY - y > h + 1 && y - topY > h + 1) {
                add(static_cast<int>(v));
                lastY = y;
            }
        }
        // The end gets a label just when the last level left room for it.
        if (lastY - topY > h + 1) add(top);
        // The lower side starts from the reference again and mirrors the loop above.
        lastY = PriceToY(r, plot);
        for (long long k = 1; k <= downN; ++k) {
            long long v = r - k * downStep;
            if (!m_bench->CheckLowerPrice(static_cast<int>(v))) v = m_bench->FindUpperPrice(static_cast<int>(v));
            if (v <= bottom) break;
            const int y = PriceToY(static_cast<int>(v), plot);
            if (y - lastY > h + 1 && bottomY - y > h + 1) {
                add(static_cast<int>(v));
                lastY = y;
            }
        }
        if (bottomY - lastY > h + 1) add(bottom);
        return;
    }
    // Index-like: round figures from a rounded reference.
    const int hh = 2 * ChartRowHeight(dc);
    // The unit keeps four significant digits: for 18234 it is 10, and the reference is rounded to
    // 18230. Levels are then counted from that figure and not from the real reference.
    const long long u = std::max(Pow10(Digits(std::min(r, top)) - 4), 1LL);
    const long long rr = (r + u / 2) / u * u;
    auto roundStep = [&](long long span, int height) {
        auto [step, n] = stepFor(span / u, u, rowsFor(height, hh), 3, span, false);
        return std::make_pair(std::max(step / u * u, u), n);
    };
    const auto [upStep, upN] = roundStep(std::max<long long>(top - rr, 0), upperH);
    const auto [downStep, downN] = roundStep(std::max<long long>(rr - bottom, 0), lowerH);
    // Starts more than a row below the reference, so that the rounded reference itself, k = 0,
    // passes the distance test.
    int lastY = std::min(yRef + hh + 2, static_cast<int>(plot.bottom) + hh / 2);
    for (long long k = 0; k <= upN; ++k) {
        const long long v = rr + k * upStep;
        if (v > top) break;
        const int y = PriceToY(static_cast<int>(v), plot);
        if (lastY - y > h + 1 && y - topY > h + 1) {
            add(static_cast<int>(v));
            lastY = y;
        }
    }
    if (lastY - topY > h + 1) add(top);
    // The rounded reference was handled in the upper loop, so this one begins at k = 1.
    lastY = yRef - 1;
    for (long long k = 1; k <= downN + 1; ++k) {
        const long long v = rr - k * downStep;
        if (v < bottom) break;
        const int y = PriceToY(static_cast<int>(v), plot);
        if (y - lastY > h + 1 && bottomY - y > h + 1) {
            add(static_cast<int>(v));
            lastY = y;
        }
    }
    if (bottomY - lastY > h + 1) add(bottom);
}

CString CBenchMarkWnd::IndexPriceText(int price) {
    const int r = GetReferencePrice();
    const int d = m_bench->GetDecimalPt();
    // Digits beyond the first four are not shown, which matches the grid's rounding unit. With two
    // decimals and a reference of 12345 one digit goes and 12340 prints as "123.4"; a reference of
    // 1823456 would lose three, so no decimals are printed.
    const int c = std::max(Digits(std::min(r == QV_MISSING ? price : r, m_rangeTop)) - 4, 0);
    char fmt[16], buf[64];
    if (c < d) std::snprintf(fmt, sizeof fmt, "%%.%df", d - c);
    else std::snprintf(fmt, sizeof fmt, "%%.f");
    std::snprintf(buf, sizeof buf, fmt, price / static_cast<double>(Pow10(d)));
    return CString(buf);
}

// The text of one level, as a change against the reference for label setting 2 and as a price
// otherwise. The text is empty when that change has no reference to go by, and DrawPriceLabels
// leaves out empty texts.
CString CBenchMarkWnd::LevelText(int price) {
    CTickModeData* data = GetHostModeData();
    CString text;
    if (!m_bench || !data) return text;
    if (data->GetYLabel() == 2) {
        const int r = GetReferencePrice();
        if (r == QV_MISSING || r <= 0 || price == QV_MISSING) return CString();
        m_bench->GetPriceChangeRatioString(price, r, text);
        return text;
    }
    if (IsIndexLike(m_bench->GetSymbolType())) return IndexPriceText(price);
    m_bench->GetPriceString(price, text);
    return text;
}

// Measures the widest label that will be drawn, so it has to follow ComputeGridLevels. The result
// feeds CalcChartLayout and with it the width of the plot.
void CBenchMarkWnd::ComputeLabelWidth(CDC* dc) {
    m_labelWidth = 0;
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetSmallerFont(1) : nullptr;
    if (!font || !dc) return;
    auto w = [&](const CString& t) { return static_cast<int>(font->CalcTextSize(dc, t).cx); };
    // With no benchmark a typical text stands in for the real ones, so the layout has a sensible
    // width.
    if (!m_bench) {
        m_labelWidth = w("00.00") + w("0");
        return;
    }
    const int r = GetReferencePrice();
    if (data->GetYLabel() == 2) {
        if (r == QV_MISSING || r <= 0) {
            m_labelWidth = w("00.00") + w("0");
            return;
        }
        if (m_rangeTop == 0 || m_rangeBottom == 0) {
            m_labelWidth = w("00.00");
            return;
        }
        for (int v : m_levels)
            if (v != 0 && v != QV_MISSING) m_labelWidth = std::max(m_labelWidth, w(LevelText(v)));
        return;
    }
    if (m_rangeTop != 0 && m_rangeBottom != 0) {
        for (int v : m_levels) m_labelWidth = std::max(m_labelWidth, w(LevelText(v)));
        return;
    }
    // No range yet: the reference alone gives the width. If that is missing too, it stays 0 and
    // CalcChartLayout applies its minimum.
    if (r != QV_MISSING) m_labelWidth = w(LevelText(r));
}

// ---- layout and drawing ----

BOOL CBenchMarkWnd::CalcChartLayout(CDC* dc, const CRect& areaIn, CRect& plot, CRect& labels, CRect& strip) {
    // Divides an area into plot, price labels on the left and time strip at the bottom. FALSE
    // means no font or no room; TRUE with an empty strip means that just a bare plot fitted.
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetSmallerFont(1) : nullptr;
    if (!font || !dc) return FALSE;
    CRect area = areaIn;
    area.DeflateRect(1, 1);
    area.left += font->CalcTextSize(dc, CString("0.")).cx;
    if (area.right < area.left) return FALSE;
    const CSize hhmm = font->CalcTextSize(dc, CString("00:00"));
    const int h = hhmm.cy;
    strip = CRect(area.left, area.bottom - h, area.right, area.bottom);
    // Half a text height and three pixels stay free above and below, because labels are centred on
    // the plot's end rows. For an area 200 high and text of 14 the chart is 200 - 14 - 20 = 166
    // high.
    CRect chart(area.left, area.top + h / 2 + 3, area.right, strip.top - (h / 2 + 3));
    if (chart.bottom < chart.top) return FALSE;
    // Too small for labels: the plot takes the space and the other two are empty, which DrawChart
    // takes as a sign to draw nothing.
    if (area.Width() < 3 * h || chart.Height() < h) {
        strip.SetRectEmpty();
        plot = chart;
        labels.SetRectEmpty();
        return TRUE;
    }
    labels = CRect(chart.left, chart.top - h / 2, chart.left + std::max(m_labelWidth, 2), chart.bottom + h / 2);
    plot = CRect(labels.right + 3, chart.top, chart.right - 3, chart.bottom);
    if (plot.right < plot.left) plot.right = plot.left;
    // Begins half a time label left of the plot, so a label centred on the first column is not cut
    // off.
    strip.left = plot.left - hhmm.cx / 2;
    strip.right = plot.right;
    return TRUE;
}

int CBenchMarkWnd::TickIndexToX(const CRect& plot, int i) const {
    // Ticks before the window collapse onto its first column. The extra pixel keeps the line off
    // the border. With a start of 340 and 2 pixels per tick, tick 345 is at plot.left + 11.
    if (i < m_windowStart) return plot.left + 1;
    return plot.left + 1 + (i - m_windowStart) * m_pixelsPerTick;
}

// Paints in layers: background, time grid, price grid, border and the price line last, so no grid
// line crosses over it.
void CBenchMarkWnd::DrawChart(CDC* dc, const CRect& area) {
    CColorSet* scheme = GetColorScheme();
    CRect plot, labels, strip;
    if (!scheme || !CalcChartLayout(dc, area, plot, labels, strip) || strip.IsRectEmpty()) return;
    dc->FillSolidRect(&plot, scheme->GetColor(41));
    DrawTimeLabels(dc, plot, strip);
    if (m_rangeTop != 0 || m_rangeBottom != 0) DrawPriceLabels(dc, plot, labels);
    CDrawFunc::DrawChartBorder(dc, plot, scheme->GetColor(70), 1);
    if (m_rangeTop != 0 || m_rangeBottom != 0) DrawPriceLine(dc, plot);
}

void CBenchMarkWnd::DrawTimeLabels(CDC* dc, const CRect& plot, const CRect& strip) {
    CTickModeData* data = GetHostModeData();
    CColorSet* scheme = GetColorScheme();
    CFontRef* font = data ? data->GetSmallerFont(1) : nullptr;
    if (!font || !scheme) return;
    const int zeroW = font->CalcTextSize(dc, CString("0")).cx;
    const int textH = font->CalcTextSize(dc, CString("0")).cy;
    const int gap = std::max(zeroW, 3);
    auto label = [&](const CString& text, int x, int& lastRight, int minGap, bool mark, bool grid) {
        const int w = font->CalcTextSize(dc, text).cx;
        // The text is centred on its column and skipped if it would reach the strip's end or come
        // too close to the label before. lastRight changes just when a label was really drawn, and
        // callers can read that as success.
        const int left = x - w / 2;
        bool drawn = false;
        if (left + w < strip.right && left > lastRight + minGap) {
            DrawCellText(dc, text, left, strip.top, &strip, font, scheme->GetColor(74), scheme->GetColor(20), ETO_CLIPPED);
            lastRight = left + w;
            drawn = true;
            if (mark) {
                CPen pen(PS_SOLID, 1, scheme->GetColor(74));
                CPen* old = dc->SelectObject(&pen);
                dc->MoveTo(x, plot.bottom);
                dc->LineTo(x, plot.bottom + textH / 2);
                dc->SelectObject(old);
            }
        }
        if (grid) CDrawFunc::DrawArtLine(dc, x, plot.top + 1, x, plot.bottom, kDotted, scheme->GetColor(73), scheme->GetColor(20));
        return drawn;
    };
    // Halved so that adding the gap cannot overflow, while the first label still passes the
    // distance test.
    int lastRight = INT_MIN / 2;
    if (!m_tickAxis) {
        if (plot.Width() < 2 * zeroW || plot.Height() < textH) return;
        for (int s = 0; s < 2; ++s) {
            if (m_sessions.start[s] == m_sessions.end[s]) continue;
            // The first full hour at or after the opening: 9:30 is 34200 seconds and gives 10.
            int hour = (m_sessions.start[s] + 3599) / 3600;
            // When the second session starts where the first one ended, that hour already has its
            // label.
            if (s == 1 && m_sessions.end[0] % 86400 == m_sessions.start[1] % 86400) ++hour;
            for (; hour <= m_sessions.end[s] / 3600; ++hour) {
                const int x = TimeToX(m_sessions, plot.left, plot.right, hour * 3600);
                char buf[16];
                std::snprintf(buf, sizeof buf, "%d:00", hour % 24);
                // A line on or next to the plot's edges would merge with the border.
                const bool grid = x != plot.left + 1 && x != plot.right - 1 && x > plot.left && x < plot.right - 1;
                label(CString(buf), x, lastRight, gap, true, false);
                if (grid)
                    CDrawFunc::DrawArtLine(dc, x, plot.top + 1, x, plot.bottom, kDotted, scheme->GetColor(73),
                                           scheme->GetColor(20));
            }
        }
        return;
    }
    if (!m_bench || m_windowStart < 0) return;
    const int n = m_bench->GetTickCurrentIndex(TICK_TRADE);
    CString last = "00:00";
    for (int i = m_windowStart; i < n; ++i) {
        CString text;
        if (m_bench->GetTickFieldString(TICK_TRADE, i, FID_TIME, text) == QV_MISSING || text.IsEmpty()) continue;
        // Cut to hours and minutes, so the ticks of one minute compare equal and get a single
        // label, at the first of them.
        if (text.GetLength() > 5) text = text.Left(5);
        if (text == last) continue;
        last = text;
        const int x = TickIndexToX(plot, i);
        // Later ticks lie further right, so the first label that does not fit ends the search.
        if (x + font->CalcTextSize(dc, text).cx / 2 >= strip.right) break;
        const int before = lastRight;
        const bool drawn = label(text, x, lastRight, 2 * gap, i != m_windowStart, false);
        // Grid lines appear only under labels that were drawn, which thins them out together with
        // the labels. The first column has the border beside it and gets none.
        if (drawn && i != m_windowStart && before != lastRight)
            CDrawFunc::DrawArtLine(dc, x, plot.top + 1, x, plot.bottom, kDotted, scheme->GetColor(73),
                                   scheme->GetColor(20));
    }
}

// Draws the reference line and then the levels that ComputeGridLevels prepared, each with a label
// and usually a grid line. It uses the same PriceToY as the price line, so they agree to the
// pixel.
void CBenchMarkWnd::DrawPriceLabels(CDC* dc, const CRect& plot, const CRect& labels) {
    CTickModeData* data = GetHostModeData();
    CColorSet* scheme = GetColorScheme();
    CFontRef* font = data ? data->GetSmallerFont(1) : nullptr;
    if (!font || !scheme || labels.IsRectEmpty()) return;
    const int h = font->CalcTextSize(dc, CString("0")).cy;
    const int r = GetReferencePrice();
    const int pos = GetReferencePosition();
    const bool index = IsIndexLike(m_bench->GetSymbolType());
    CString upText, downText;
    if (Valid(m_bench->GetField(FID_LIMIT_UP))) upText = LevelText(m_bench->GetField(FID_LIMIT_UP));
    if (Valid(m_bench->GetField(FID_LIMIT_DOWN))) downText = LevelText(m_bench->GetField(FID_LIMIT_DOWN));
    int yRef = -1;
    if (pos == 1 || pos == 2) {
        yRef = PriceToY(r, plot);
        CDrawFunc::DrawArtLine(dc, plot.left, yRef, plot.right, yRef, kRefDotted, scheme->GetColor(90), scheme->GetColor(20));
    }
    // With fewer than three rows of labels just the first slot is shown, provided that the
    // reference is in range.
    const bool fewRows = labels.Height() < 3 * h;
    const bool exact = m_exactTop != 0 || m_exactBottom != 0;
    for (int i = 0; i < 10; ++i) {
        const int v = m_levels[i];
        if (v == 0) continue;
        // Rounded levels can lie outside the exact scale; PriceToY would press them onto the edge
        // and give a wrong position.
        if (exact && (v > m_exactTop || v < m_exactBottom)) continue;
        if (pos != 3 && fewRows && i > 0) break;
        const int y = PriceToY(v, plot);
        if (pos != 3 && (y - h / 2 < labels.top || y + h / 2 > labels.bottom)) continue;
        const CString text = v == QV_MISSING ? CString("--") : LevelText(v);
        if (text.IsEmpty()) continue;
        int fg = 27, bg = 20;
        // Levels are matched with the limits by their text, so a level that reads the same as a
        // limit takes its colours even if the numbers differ slightly.
        if (v == QV_MISSING) fg = 27;
        else if (!upText.IsEmpty() && text == upText) fg = 347, bg = 31;
        else if (!downText.IsEmpty() && text == downText) fg = 348, bg = 33;
        else if (r != QV_MISSING && r > 0) fg = v > r ? 28 : v < r ? 29 : 27;
        const int w = font->CalcTextSize(dc, text).cx;
        CRect cell(labels.left, y - h / 2, labels.right, y - h / 2 + h);
        cell.IntersectRect(&cell, &labels);
        DrawCellText(dc, text, labels.right - w, y - h / 2, &cell, font, scheme->GetColor(fg), scheme->GetColor(bg),
                     ETO_CLIPPED | ETO_OPAQUE);
        bool grid = y - plot.top > 3;
        if (pos != 3) {
            if (v == r) grid = false;
            if (index && y == yRef) grid = false;
            // A grid line this close to the reference line would blur it; for index-like symbols
            // just the same row counts.
            if (!index && std::abs(y - yRef) <= 2) grid = false;
        }
        if (grid) CDrawFunc::DrawArtLine(dc, plot.left, y, plot.right, y, kDotted, scheme->GetColor(73), scheme->GetColor(20));
    }
}

// On the time axis many ticks share a pixel column, so they are gathered and drawn per column. On
// the tick axis each valid tick is a point of its own. Without a reference price nothing is drawn.
void CBenchMarkWnd::DrawPriceLine(CDC* dc, const CRect& plot) {
    CTickModeData* data = GetHostModeData();
    CColorSet* scheme = GetColorScheme();
    const int r = GetReferencePrice();
    if (!data || !scheme || !m_bench || r == QV_MISSING || r <= 0) return;
    CPen pen(PS_SOLID, std::max(data->GetLineWidth(), 1), scheme->GetColor(78));
    CPen* old = dc->SelectObject(&pen);
    const int n = m_bench->GetTickCurrentIndex(TICK_TRADE);
    if (!m_tickAxis) {
        // The line begins at the reference price at the opening, so the first trade is joined to
        // it.
        int colX = TimeToX(m_sessions, plot.left, plot.right, m_sessions.start[0]);
        int firstY = PriceToY(r, plot), lowY = firstY, highY = firstY, lastY = firstY;
        dc->MoveTo(colX, firstY);
        bool any = false;
        auto finish = [&] {
            // Joins the previous column to this one's first price, then draws its extremes and
            // ends on the last price. Rows 50, 70, 40 and 60 give a line to 50, strokes from 70
            // and from 40 to 60, and the next column continues from 60.
            dc->LineTo(colX, firstY);
            dc->MoveTo(colX, lowY);
            dc->LineTo(colX, lastY);
            dc->MoveTo(colX, highY);
            dc->LineTo(colX, lastY);
            dc->MoveTo(colX, lastY);
        };
        for (int i = 0; i < n; ++i) {
            const int t = m_bench->GetTickField(TICK_TRADE, i, FID_TIME);
            const int p = m_bench->GetTickField(TICK_TRADE, i, FID_PRICE);
            if (!Valid(t) || !Valid(p)) continue;
            const int x = TimeToX(m_sessions, plot.left, plot.right, t);
            const int y = PriceToY(p, plot);
            // A tick left of the current column is out of time order and would draw the line
            // backwards.
            if (x <= 0 || y <= 0 || x < colX) continue;
            if (x != colX) {
                finish();
                colX = x;
                firstY = lowY = highY = lastY = y;
            } else {
                // Rows grow downwards, so the lowest price is the largest y.
                lowY = std::max(lowY, y);
                highY = std::min(highY, y);
                lastY = y;
            }
            any = true;
        }
        // The loop draws a column when the next one begins, so the last is still waiting.
        if (any) finish();
    } else if (m_windowStart >= 0 && m_windowStart < n) {
        bool first = true;
        int prevX = 0;
        for (int i = m_windowStart; i < n; ++i) {
            const int p = m_bench->GetTickField(TICK_TRADE, i, FID_PRICE);
            // A skipped tick keeps its place on the axis, because positions come from the index;
            // the line simply bridges the gap.
            if (!Valid(p)) continue;
            const int x = TickIndexToX(plot, i), y = PriceToY(p, plot);
            if (first) dc->MoveTo(x, y);
            else if (x >= prevX) dc->LineTo(x, y);
            else continue;
            first = false;
            prevX = x;
        }
    }
    dc->SelectObject(old);
}

// The smallest part of the chart that new ticks can have changed while scale and window stayed the
// same. OnBenchmarkNotify uses it in place of a full repaint.
CRect CBenchMarkWnd::GetRepaintStrip() {
    CRect plot = WholePlot();
    if (!m_bench || plot.IsRectEmpty()) return plot;
    const int n = m_bench->GetTickCurrentIndex(TICK_TRADE);
    if (n <= 0) return CRect();
    int right = 0, left = plot.left;
    if (!m_tickAxis) {
        right = TimeToX(m_sessions, plot.left, plot.right, m_bench->GetTickField(TICK_TRADE, n - 1, FID_TIME));
        for (int i = n - 2; i >= 0; --i) {
            const int x = TimeToX(m_sessions, plot.left, plot.right, m_bench->GetTickField(TICK_TRADE, i, FID_TIME));
            // Walks back over the ticks in the newest column to the one before it, because the
            // line between the two has to be redrawn. If all ticks share a column, the strip
            // starts at the plot's left edge.
            if (x != right) {
                left = x;
                break;
            }
        }
    } else {
        right = TickIndexToX(plot, n - 1);
        const int t = m_bench->GetTickField(TICK_TRADE, n - 1, FID_TIME);
        int i = n - 1;
        while (i > m_windowStart && m_bench->GetTickField(TICK_TRADE, i - 1, FID_TIME) == t) --i;
        // The strip goes back to the first of the trailing ticks that share the newest time, so a
        // group that arrived together is repainted as one.
        left = TickIndexToX(plot, i);
    }
    // Two pixels on both sides leave room for the width of the pen, clipped to the plot.
    CRect strip(std::max(left - 2, static_cast<int>(plot.left)), plot.top, std::min(right + 2, static_cast<int>(plot.right)),
                plot.bottom);
    if (m_tickAxis) {
        CRect client, p, l, timeStrip;
        GetClientRect(&client);
        CClientDC dc(this);
        if (CalcChartLayout(&dc, client, p, l, timeStrip) && !timeStrip.IsRectEmpty()) {
            // The time labels under the new segment: half a "00:00" beyond
            // both ends.
            CTickModeData* data = GetHostModeData();
            CFontRef* font = data ? data->GetSmallerFont(1) : nullptr;
            CRect under = timeStrip;
            if (font) {
                const int half = font->CalcTextSize(&dc, CString("00:00")).cx / 2;
                under.left = std::max(static_cast<int>(timeStrip.left), left - half);
                under.right = std::min(static_cast<int>(timeStrip.right), right + half);
            }
            // The union is one rectangle from the plot down into the time strip, so a new minute's
            // label is painted together with its segment.
            if (!under.IsRectEmpty()) strip.UnionRect(&strip, &under);
        }
    }
    return strip;
}
