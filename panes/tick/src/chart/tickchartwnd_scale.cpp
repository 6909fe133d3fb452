// The tick chart's reference price, scale kinds, price range, price and
// volume labels and the label column widths.
#include "panes/tick/chart/tickchartwnd.h"

#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace tickchart;

namespace {

// The kField ids go to GetField and belong to the symbol as a whole. The kTick and kMinute ids
// pick a column in the trade or minute rows.
constexpr int kFieldRef = 6;
constexpr int kFieldLimitUp = 10;
constexpr int kFieldLimitDown = 11;
constexpr int kFieldVolRef = 13;
constexpr int kFieldVolUnit = 128;
constexpr int kTickPrice = 48;
constexpr int kTickVolume = 51;
constexpr int kMinuteHigh = 512;
constexpr int kMinuteLow = 513;
constexpr int kMinuteClose = 514;
constexpr int kMinuteVolume = 515;

// Symbols for which a zero or negative price is genuine: GetRefPrice accepts them, and the range
// code does not lift the low to one price step.
bool SpecialRef(const CStockKey* key) { return key->GetSymbolType() == 6 && key->GetSubType() == 1; }
// Types whose scale is cut to about four leading digits, in CalcDataRange for the range and in
// CalcPriceLabels for the reference and the label unit.
bool FuturesLike(int type) { return type == 2 || type == 3 || type == 4 || type == 15; }

// What counts as a valid price depends on the type and subtype, so comparing with QV_MISSING alone
// is not enough.
bool Usable(const CStockKey* key, int price) {
    return IsValidQuoteValue(price, key->GetSymbolType(), key->GetSubType()) != FALSE;
}

// Zero has no digits here, so Digits(0) - 4 is negative and Pow10 turns it into a unit of 1. The
// long long argument keeps the absolute value of every int in range.
int Digits(long long v) {
    int n = 0;
    for (v = std::llabs(v); v > 0; v /= 10) ++n;
    return n;
}

// Zero or a negative n gives 1. An int holds the result up to n = 9.
int Pow10(int n) {
    int v = 1;
    while (n-- > 0) v *= 10;
    return v;
}

// The step varies with the price. The floor of 1 matters because callers use the result as a
// divisor and a modulus.
int Step(const CStockKey* key, int price) { return std::max(key->FindSpread(price), 1); }

// The nearest price on the symbol's price ladder at or above (below) a value.
int TickAtOrAbove(const CStockKey* key, int v) {
    const int s = Step(key, v);
    // The second modulo makes the remainder non-negative for prices below zero as well: with v =
    // -7 and a step of 5 it is 3, so this returns -5 and TickAtOrBelow returns -10.
    const int r = ((v % s) + s) % s;
    return r == 0 ? v : v + (s - r);
}

int TickAtOrBelow(const CStockKey* key, int v) {
    const int s = Step(key, v);
    return v - ((v % s) + s) % s;
}

// Zero counts as no limit, and one limit without the other is treated as none.
bool LimitsValid(int up, int down) { return up != QV_MISSING && down != QV_MISSING && up != 0 && down != 0; }

} // namespace

// ---- reference price and scale kinds ----

BOOL CTickChartWnd::GetRefPrice(CStockKey* key, int& value) {
    // A failed call leaves QV_MISSING in value, never an old price.
    value = QV_MISSING;
    if (!key) return FALSE;
    const bool special = SpecialRef(key);
    auto accept = [&](int v) { return v != QV_MISSING && (special || v >= 1); };
    const int v = GetField(key, kFieldRef);
    if (accept(v)) {
        value = v;
        return TRUE;
    }
    // Without a usable reference field, the first acceptable trade price stands in. The scan
    // starts at the oldest row, so trades appended later do not change the answer.
    const int n = GetTickCurrentIndex(key, m_nTradeTickKind);
    for (int i = 0; i < n; ++i) {
        const int p = GetTickField(key, m_nTradeTickKind, i, kTickPrice);
        if (accept(p)) {
            value = p;
            return TRUE;
        }
    }
    return FALSE;
}

// Turns the host's scale setting into the kind that CalcPriceRange switches on and the cls that
// picks a branch in CalcDataRange. With setting 1, a type 1 symbol with both limits gets kind 2,
// the limits themselves, while a type 2 symbol gets kind 3 with cls 2. Setting 4, the percent
// scale, passes through unchanged.
BOOL CTickChartWnd::ScaleKind(CStockKey* key, int& kind, int& cls) {
    CTickModeData* data = GetHostModeData();
    if (!key || !data) return FALSE;
    const int type = key->GetSymbolType();
    const int up = GetField(key, kFieldLimitUp), down = GetField(key, kFieldLimitDown);
    if (type == 1 && up != 0 && up != QV_MISSING && down != 0 && down != QV_MISSING)
        cls = 1;
    else if (type >= 2 && type <= 4)
        cls = 2;
    else if (type == 12 || type == 15 || type == 16 || type == 26 || type == 27)
        cls = 3;
    else
        cls = 4;
    kind = data->GetYScale();
    switch (kind) {
    case 1:
        if (cls == 1) {
            kind = 2;
        } else {
            kind = 3;
            if (type == 15) cls = 3;
        }
        break;
    case 2:
        // Setting 2 asks for the limits as the range. Where either is absent, the range is built
        // around the reference from the data instead.
        if (up != 0 && up != QV_MISSING && down != 0 && down != QV_MISSING) {
            kind = 2;
        } else {
            kind = 3;
            cls = 3;
        }
        break;
    case 3: kind = 3; cls = 4; break;
    case 5: kind = 3; cls = 3; break;
    default: break;
    }
    return TRUE;
}

// Position 1 puts the reference midway in the range, 2 inside it but off centre, and 3 outside it,
// on one of two differing ends, or nowhere because there is no reference. A missing reference
// still returns TRUE, so callers that need the price must fetch it themselves.
BOOL CTickChartWnd::RefPosition(CStockKey* key, int& kind, int& position) {
    int cls = 0;
    position = 3;
    if (!ScaleKind(key, kind, cls)) return FALSE;
    int r = 0;
    if (!GetRefPrice(key, r)) return TRUE;
    // The low is INT_MAX while no range is set, so the sums and differences below need long long
    // to avoid overflow.
    const long long hi = m_nHighPrice, lo = m_nLowPrice;
    if (key->GetSymbolType() == 9) {
        const long long p = Pow10(key->GetDecimalPt());
        if (lo < r && r < hi) position = (hi - r == r - lo || (lo == p / 10 && hi - r == r - lo - p / 10)) ? 1 : 2;
    } else if (2LL * r == hi + lo) {
        position = 1;
    } else if (lo < r && r < hi) {
        position = 2;
    }
    return TRUE;
}

// The mode 2 text replaces the mode 0 text only if the two differ as numbers: "12.30" against
// "12.3" keeps the mode 0 text. Any fraction in value is cut off first.
void CTickChartWnd::FormatPrice(CStockKey* key, double value, CString& text) {
    text.Empty();
    if (!key) return;
    const int v = static_cast<int>(value);
    CString second;
    key->GetPriceString(v, second, 2);
    key->GetPriceString(v, text, 0);
    if (std::atof(second) != std::atof(text)) text = second;
}

void CTickChartWnd::FormatScaleValue(CStockKey* key, int value, CString& text, BOOL extraDecimal) {
    text.Empty();
    if (!key) return;
    // The decimals the scale leaves out: those that the price step at the
    // scale's level (the smaller of the reference and the top) holds as
    // zeros.
    int ref = 0;
    const bool refOk = GetRefPrice(key, ref) != FALSE;
    // A missing top leaves the reference as the level. With neither, nothing is dropped and all
    // the symbol's decimals are shown.
    int level = m_nHighPrice;
    if (refOk && (level == QV_MISSING || ref < level)) level = ref;
    const int d = std::max(key->GetDecimalPt(), 0);
    int dropped = 0;
    if (level != QV_MISSING)
        for (int step = Step(key, level); dropped < d && step % 10 == 0; step /= 10) ++dropped;
    // With 3 decimals and a step of 50, one zero is dropped and the format becomes "%.2f", so
    // 12350 reads 12.35. extraDecimal adds one place to that, for values lying between steps.
    CString format;
    if (d <= dropped)
        format = extraDecimal ? "%.1f" : "%.f";
    else
        format.Format("%s%d%s", "%.", extraDecimal ? d - dropped + 1 : d - dropped, "f");
    text.Format(format, value / static_cast<double>(Pow10(d)));
}

// Unlike FormatScaleValue, this takes the step at the value itself and always shows one decimal
// more than that step needs. With 2 decimals and a step of 5 it prints three.
void CTickChartWnd::FormatStepValue(CStockKey* key, double value, CString& text) {
    text.Empty();
    if (!key) return;
    const int d = std::max(key->GetDecimalPt(), 0);
    // The decimals of the price step at the value.
    int step = Step(key, static_cast<int>(value)), zeros = 0;
    for (; zeros < d && step % 10 == 0; step /= 10) ++zeros;
    CString format;
    format.Format("%s%d%s", "%.", d - zeros + 1, "f");
    text.Format(format, value / Pow10(d));
}

// Returns the reference as well as its text. Without one, the text is empty and the result is
// QV_MISSING.
int CTickChartWnd::RefPriceText(CStockKey* key, CString& text) {
    text.Empty();
    int ref = 0;
    if (!GetRefPrice(key, ref)) return QV_MISSING;
    key->GetPriceString(ref, text, 0);
    return ref;
}

// ---- price range ----

int CTickChartWnd::MinuteHigh(CStockKey* key, int i) {
    // Minute rows that carry only their close stand for a point.
    const int h = GetTickField(key, m_nMinuteTickKind, i, kMinuteHigh);
    // The close is handed back unchecked, so the caller has to test the result with Usable, as
    // GetTickPriceRange does.
    return Usable(key, h) ? h : GetTickField(key, m_nMinuteTickKind, i, kMinuteClose);
}

int CTickChartWnd::MinuteLow(CStockKey* key, int i) {
    const int l = GetTickField(key, m_nMinuteTickKind, i, kMinuteLow);
    return Usable(key, l) ? l : GetTickField(key, m_nMinuteTickKind, i, kMinuteClose);
}

// Finds the extremes of rows first to last, both clamped to the rows that exist, so INT_MAX may be
// passed for "to the end". With no rows, or no usable ones, both ends are the reference and the
// call still succeeds. Only a missing reference fails.
BOOL CTickChartWnd::GetTickPriceRange(CStockKey* key, int first, int last, int& high, int& low) {
    int ref = 0;
    if (!GetRefPrice(key, ref)) return FALSE;
    CTickModeData* data = GetHostModeData();
    const int kind = PriceTickKind();
    const int n = GetTickCurrentIndex(key, kind);
    high = low = ref;
    if (n <= 0) return TRUE;
    last = std::min(last, n - 1);
    first = std::max(first, 0);
    // From row 0 the reference seeds the range and so lies within it; from a later row the first
    // usable prices do. With a reference of 100 and trades at 101 and 103, starting at row 0 gives
    // 100 to 103, but starting at row 1 gives 103 to 103.
    bool started = first == 0;
    for (int i = first; i <= last; ++i) {
        int h, l;
        if (m_bTickMode) {
            if (IsSkippedTick(i)) continue;
            h = l = GetTickField(key, kind, i, kTickPrice);
        } else {
            h = MinuteHigh(key, i);
            l = MinuteLow(key, i);
        }
        if (!started) {
            if (!Usable(key, h) || !Usable(key, l)) continue;
            high = h;
            low = l;
            started = true;
        }
        if (Usable(key, h)) high = std::max(high, h);
        if (Usable(key, l)) low = std::min(low, l);
    }
    // Seconds buckets keep the highs and lows that minute rows without them lose.
    if (!m_bTickMode && IsSecsMode())
        for (int b = 0; b < m_nBucketsUsed; ++b) {
            const TickBucket& k = m_arrBuckets[static_cast<size_t>(b)];
            // A bucket without a time is passed over, so its high and low cannot distort the
            // range.
            if (k.nTime == 0) continue;
            high = std::max(high, k.nHigh);
            low = std::min(low, k.nLow);
        }
    // For chart 3 the reference must lie within the range even when the visible rows start later
    // than row 0.
    if (data && data->GetChart() == 3) {
        high = std::max(high, ref);
        low = std::min(low, ref);
    }
    return TRUE;
}

// Spans the host's percentage either side of the reference. For 1003 and 10 percent, exact gives
// 1103 and 902. Otherwise the ends move inwards to the price ladder, with a step of 5 to 1100 and
// 905. FitPercentRect relies on the gap between the two forms.
BOOL CTickChartWnd::CalcPercentRange(CStockKey* key, int& high, int& low, BOOL exact) {
    int a = 0;
    CTickModeData* data = GetHostModeData();
    if (!data || !GetRefPrice(key, a)) return FALSE;
    const double p = data->GetPercent();
    if (exact) {
        // The 0.0001 keeps a product that floating point leaves a hair under a whole number from
        // being cut to the price below.
        high = static_cast<int>(a * (1 + p / 100) + 0.0001);
        low = static_cast<int>(a * (1 - p / 100) + 0.0001);
    } else {
        high = TickAtOrBelow(key, static_cast<int>(a * (1 + p / 100) + 0.0001));
        low = TickAtOrAbove(key, static_cast<int>(std::ceil(a * (1 - p / 100) - 0.0001)));
    }
    // A large percentage would take the low to zero or under it, so for ordinary symbols it stops
    // at one price step.
    if (!SpecialRef(key)) low = std::max(low, Step(key, 0));
    if (key->GetSymbolType() == 17) tickchart::RoundRangeToTenSteps(Step(key, high), high, low);
    return TRUE;
}

// Starts from the traded range, widens it by the benchmark and CDP values, shapes it by cls, adds
// room, and merges it into the stored range. cls 2 and 3 build a band around the reference from a
// percentage table, while cls 4 follows the data. The stored range is written only past the last
// failing return, so a failure here leaves it as it was.
BOOL CTickChartWnd::CalcDataRange(CStockKey* key, int cls) {
    int a = 0;
    if (!GetRefPrice(key, a)) return FALSE;
    int hi = 0, lo = 0;
    const int first = m_bTickMode ? std::max(m_nTickFirst, 0) : 0;
    if (!GetTickPriceRange(key, first, INT_MAX, hi, lo)) return FALSE;
    if (!Usable(key, hi) || !Usable(key, lo)) return FALSE;
    WidenByBenchmarks(key, hi, lo);
    WidenByCDP(key, hi, lo);
    const int up = GetField(key, kFieldLimitUp), down = GetField(key, kFieldLimitDown);
    // Applied twice: after the percentage tables, and again after the extra room and ladder
    // rounding, which can push an end back past a limit.
    const auto clampToLimits = [&] {
        if (!LimitsValid(up, down)) return;
        hi = std::min(hi, up);
        lo = std::max(lo, down);
    };
    switch (cls) {
    case 2: {
        // The larger distance from the reference plus one step must fit under a table percentage.
        // With a reference of 1000, data from 990 to 1030 and a step of 1, the target is 1031: 2
        // percent gives 1020, too little, so 5 percent sets 1050 and 950. If even 500 percent is
        // too small, the data range stands.
        const int dist = std::max(std::abs(hi - a), std::abs(a - lo));
        const int b = dist + (dist == 0 ? Step(key, a) : Step(key, hi));
        static constexpr int kTableA[] = {2, 5, 7, 10, 15, 25, 50, 100, 200, 300, 500};
        for (int p : kTableA) {
            const int top = static_cast<int>(a * (1 + p / 100.0));
            if (a + b < top) {
                hi = top;
                lo = static_cast<int>(a * (1 - p / 100.0));
                break;
            }
        }
        clampToLimits();
        break;
    }
    case 3: {
        const int stepA = Step(key, a);
        const long long d = std::max(std::abs(hi - a), std::abs(a - lo)) + static_cast<long long>(stepA);
        long long g = -1;
        // Quiet days get a band of half a percent, rounded up to whole steps. With a reference of
        // 10000, a step of 10 and a top of 10030, d is 40 and the ratio 1.004, so g becomes 50. A
        // top of 10130 makes d 140, and the table's 2 percent gives 200. With a reference of 0 no
        // table entry fits, g stays -1 and the data range is kept.
        if (d == 0 || (a != 0 && static_cast<double>(a + d) / a < 1.005)) {
            g = static_cast<long long>(std::ceil(a * 0.005 / stepA)) * stepA;
        } else {
            static constexpr double kTableB[] = {0.5, 2, 3, 4, 5, 7, 10, 15, 25, 50, 100, 200,
                                                 300, 500, 1000, 1150, 1300, 1500, 1650, 1800, 2000, 2300, 2500, 3000};
            for (double p : kTableB)
                if (a + d < static_cast<long long>(a * (1 + p / 100))) {
                    g = static_cast<long long>(a * p / 100);
                    if (stepA >= 2) g = (g + stepA - 1) / stepA * stepA;
                    break;
                }
        }
        if (g >= 0) {
            g = std::max<long long>(g, stepA);
            hi = TickAtOrAbove(key, static_cast<int>(a + g));
            if (hi == a) hi = key->FindUpperPrice(a);
            // Mirroring the high after it is rounded, instead of rounding the low too, keeps the
            // reference exactly in the middle until the limits cut in.
            lo = 2 * a - hi;
        }
        clampToLimits();
        break;
    }
    case 4:
        if ((hi == -1 && lo == -1) || (hi == 0 && lo == 0)) return FALSE;
        // A single price has no height to draw in, so it is opened by one step each way.
        if (hi == lo) {
            hi += Step(key, hi);
            lo -= Step(key, lo);
        }
        if (key->GetSymbolType() == 17) tickchart::RoundRangeToTenSteps(Step(key, hi), hi, lo);
        break;
    default:
        return FALSE;
    }
    // A little room above and below, on the price ladder.
    hi = static_cast<int>(hi > 0 ? hi * 1.005 : hi * 0.995);
    lo = static_cast<int>(lo > 0 ? lo * 0.995 : lo * 1.005);
    hi = TickAtOrAbove(key, hi);
    lo = TickAtOrBelow(key, lo);
    clampToLimits();
    if (!SpecialRef(key)) lo = std::max(lo, Step(key, 0));
    // The two ends mark "not set" differently: QV_MISSING for the high, INT_MAX for the low. A
    // range already set can only widen here, so both fields must be reset to those marks before a
    // narrower one can appear.
    const bool haveHigh = m_nHighPrice != QV_MISSING && Usable(key, m_nHighPrice);
    const bool haveLow = m_nLowPrice != INT_MAX && Usable(key, m_nLowPrice);
    m_nHighPrice = haveHigh ? std::max(m_nHighPrice, hi) : hi;
    m_nLowPrice = haveLow ? std::min(m_nLowPrice, lo) : lo;
    const int type = key->GetSymbolType();
    if (FuturesLike(type)) {
        // Four leading digits of the low are kept: a low of 123456 gives a unit of 100 and becomes
        // 123400, and a high of 123987 becomes 124000. Below five digits the unit is 1 and nothing
        // moves.
        const int u = std::max(1, Pow10(Digits(m_nLowPrice) - 4));
        m_nHighPrice = (m_nHighPrice + u - 1) / u * u;
        m_nLowPrice = m_nLowPrice / u * u;
    }
    CTickModeData* data = GetHostModeData();
    // With setting 1 each limit then acts on its own, where clampToLimits needs both. This comes
    // last because the rounding above can carry an end past a limit. Without a usable lower limit,
    // a non-negative low is kept at one step or more.
    if (data && data->GetYScale() == 1) {
        const bool any = SpecialRef(key);
        const auto usable = [&](int v) { return v != QV_MISSING && (any || v >= 1); };
        if (usable(up)) m_nHighPrice = m_nHighPrice >= 0 ? std::min(m_nHighPrice, std::abs(up))
                                                          : -std::min(-m_nHighPrice, std::abs(up));
        if (usable(down)) {
            m_nLowPrice = m_nLowPrice >= 0 ? std::max(m_nLowPrice, std::abs(down))
                                           : -std::min(-m_nLowPrice, std::abs(down));
        } else {
            const int s = Step(key, 0);
            m_nLowPrice = m_nLowPrice >= 0 ? std::max(m_nLowPrice, s) : -std::min(-m_nLowPrice, s);
        }
    }
    return TRUE;
}

// Recalculates the stored range by the scale kind and reports in changed whether either end
// differs from its value on entry. If the calculation fails, the old range stays and changed is
// FALSE.
BOOL CTickChartWnd::CalcPriceRange(BOOL& changed) {
    changed = FALSE;
    CStockKey* key = GetStockKey();
    const int oldHigh = m_nHighPrice, oldLow = m_nLowPrice;
    int kind = 0, cls = 0;
    if (!key || !ScaleKind(key, kind, cls)) return FALSE;
    BOOL ok = FALSE;
    switch (kind) {
    case 2: {
        const int up = GetField(key, kFieldLimitUp), down = GetField(key, kFieldLimitDown);
        // Limits are taken as they are, with no extra room or rounding.
        if (up != QV_MISSING && down != QV_MISSING && !(up == 0 && down == 0)) {
            m_nHighPrice = up;
            m_nLowPrice = down;
            ok = TRUE;
        } else {
            ok = CalcDataRange(key, 4);
        }
        break;
    }
    case 3:
    case 5: ok = CalcDataRange(key, cls); break;
    case 4: {
        int hi = 0, lo = 0;
        ok = CalcPercentRange(key, hi, lo, FALSE);
        if (ok) {
            m_nHighPrice = hi;
            m_nLowPrice = lo;
        }
        break;
    }
    default: break;
    }
    if (!ok) return FALSE;
    // CalcDataRange has already merged the old range, so this chiefly serves the limit and percent
    // ranges, which overwrite both ends: an old high of 1100 survives a new one of 1080. Tick mode
    // skips it.
    if (!m_bTickMode) {
        // Within the day the range only grows.
        if (oldHigh != QV_MISSING && m_nHighPrice < oldHigh) m_nHighPrice = oldHigh;
        if (oldLow != INT_MAX && m_nLowPrice > oldLow) m_nLowPrice = oldLow;
    }
    changed = m_nHighPrice != oldHigh || m_nLowPrice != oldLow;
    return TRUE;
}

// ---- price scale ----

BOOL CTickChartWnd::SplitPriceArea(CStockKey* key, int ref, const CRect& rcIn, CRect& upper, CRect& lower,
                                   int& splitY) {
    CRect rc(rcIn);
    CTickModeData* data = GetHostModeData();
    // Leaves a text line's height free above and below for the highest and lowest price when the
    // host shows them. A low area may vanish altogether, and the call then fails.
    if (data && data->GetShowMaxMinPrice())
        if (CFontRef* font = GetChartFont(1)) {
            const int margin = font->CalcTextSizeCached(nullptr, "0").cy;
            rc.DeflateRect(0, margin);
        }
    if (rc.IsRectEmpty()) return FALSE;
    // q is the span above the reference divided by the span below. With 110, 100 and 95 it is 2,
    // so in 301 rows starting at 0 the split falls at row 200. Both parts include that row, which
    // puts the reference in each. The divisor of 1 avoids a division by zero when the reference is
    // the low.
    const double divisor = ref == m_nLowPrice ? 1.0 : static_cast<double>(ref) - m_nLowPrice;
    double q = (static_cast<double>(m_nHighPrice) - ref) / divisor;
    if (key && key->GetSymbolType() == 9) q = divisor == 0 ? 5 : std::min(q, 5.0);
    // A reference outside the range gives a negative ratio, and the split then sits at the top
    // edge.
    if (q < 0) q = 0;
    splitY = rc.top + static_cast<int>((rc.bottom - rc.top - 1) * q / (q + 1));
    upper = CRect(rc.left, rc.top, rc.right, splitY + 1);
    lower = CRect(rc.left, splitY, rc.right, rc.bottom);
    return TRUE;
}

void CTickChartWnd::FitPercentRect(CStockKey* key, int& high, int& low, CRect& rc) {
    int kind = 0, cls = 0;
    if (!key || !ScaleKind(key, kind, cls) || kind != 4) return;
    int top = 0, bottom = 0;
    if (!CalcPercentRange(key, top, bottom, TRUE) || top == bottom) return;
    // Both edges are placed against this copy, since moving rc.top first would otherwise shift the
    // bottom. If the exact range ends at 1103 and the drawn one at 1100, the top edge comes down
    // by the height of those 3 units. The bottom adds 1 because a rectangle's bottom lies just
    // outside it.
    const CRect frame(rc);
    if (top != high) rc.top = tickchart::PriceToY(high, frame, frame, 0, top, bottom, true);
    if (bottom != low) rc.bottom = tickchart::PriceToY(low, frame, frame, 0, top, bottom, true) + 1;
}

BOOL CTickChartWnd::FitPercentRect(CStockKey* key, CRect& rc) {
    if (m_nHighPrice == QV_MISSING || m_nLowPrice == INT_MAX || m_nHighPrice <= m_nLowPrice) return FALSE;
    int kind = 0, cls = 0;
    if (!key || !ScaleKind(key, kind, cls) || kind != 4) return FALSE;
    // The drawn range lies on the step prices within the percent frame: the
    // area shrinks to where the frame's exact range puts its two ends.
    const CRect frame(rc);
    int high = m_nHighPrice, low = m_nLowPrice;
    FitPercentRect(key, high, low, rc);
    // An area squeezed to nothing is replaced by the full frame, and the call still returns TRUE.
    if (rc.bottom <= rc.top) rc = frame;
    return TRUE;
}

BOOL CTickChartWnd::FitLabelStep(int span, int capacity, int unit, int most, int& step, int& count, int top,
                                 int bottom) {
    // Two ends of -1 stand for the stored range. FitLabelStepExact makes no such substitution and
    // uses the ends it is given.
    if (top == -1 && bottom == -1) {
        top = m_nHighPrice;
        bottom = m_nLowPrice;
    }
    return tickchart::FitLabelStep(span, capacity, unit, most, top, bottom, false, step, count) ? TRUE : FALSE;
}

BOOL CTickChartWnd::FitLabelStepExact(int span, int capacity, int unit, int most, int& step, int& count, int top,
                                      int bottom) {
    return tickchart::FitLabelStep(span, capacity, unit, most, top, bottom, true, step, count) ? TRUE : FALSE;
}

BOOL CTickChartWnd::PriceStepLabels(CStockKey* key, const CRect& rc, int lineHeight, int& step, int& count) {
    step = count = 0;
    if (!key || m_nHighPrice == QV_MISSING || m_nLowPrice == INT_MAX || m_nHighPrice <= m_nLowPrice) return FALSE;
    const int unit = Step(key, m_nHighPrice);
    // Each label takes its line and a pixel of gap, with half a line held back: a height of 100
    // and lines of 12 give 93 / 13, so 7 labels.
    const int capacity = (rc.Height() - lineHeight / 2 - 1) / (lineHeight + 1);
    return FitLabelStep((m_nHighPrice - m_nLowPrice) / unit, capacity, unit, 7, step, count);
}

// Gives the drawing areas and end prices for the stored range, so CalcPriceRange has to come
// first. When the reference lies strictly inside the range the area is split at it; at position 3
// one area serves the whole range and lower is empty.
BOOL CTickChartWnd::CalcPriceScale(CStockKey* key, const CRect& rc, CRect& upper, CRect& lower, int& top,
                                   int& bottom, int& ref, BOOL& single) {
    int kind = 0, position = 3;
    ref = 0;
    if (!RefPosition(key, kind, position)) return FALSE;
    if (m_nHighPrice == -1 || m_nLowPrice == -1 || (m_nHighPrice == 0 && m_nLowPrice == 0)) return FALSE;
    if (m_nHighPrice == QV_MISSING || m_nLowPrice == INT_MAX) return FALSE;
    top = m_nHighPrice;
    bottom = m_nLowPrice;
    CRect area(rc);
    FitPercentRect(key, top, bottom, area);
    if (top == bottom) return FALSE;
    int r = 0;
    // RefPosition succeeds without a reference, so this is where that case is turned away.
    if (!GetRefPrice(key, r)) return FALSE;
    ref = r;
    if (position == 3) {
        upper = area;
        lower.SetRectEmpty();
        single = TRUE;
        return TRUE;
    }
    int splitY = 0;
    single = FALSE;
    return SplitPriceArea(key, r, area, upper, lower, splitY);
}

BOOL CTickChartWnd::KeptPriceScale(CStockKey* key, const CRect& rc, CRect& upper, CRect& lower, int& top,
                                   int& bottom, int& ref, BOOL& single) {
    // Every trade places its newest strokes on the scale: it follows the
    // range, the reference price, the area and the fonts, which move seldom.
    CTickModeData* data = GetHostModeData();
    PriceScaleKey k;
    k.key = key;
    k.area = rc;
    k.high = m_nHighPrice;
    k.low = m_nLowPrice;
    k.refOk = GetRefPrice(key, k.ref);
    k.type = key ? key->GetSymbolType() : 0;
    // RefPosition reads the decimals for type 9 alone, so for other types they are left out of the
    // comparison.
    k.decimals = key && k.type == 9 ? key->GetDecimalPt() : 0;
    k.maxMin = data ? (data->GetShowMaxMinPrice() ? 1 : 0) : -1;
    // SplitPriceArea takes its margins from a font's text height, so a font change outdates the
    // kept areas even when the key still matches.
    const bool fontsHold = data && FontStampHolds(m_priceScaleFonts, data);
    if (!(fontsHold && m_bPriceScaleValid && k == m_priceScaleKey)) {
        PriceScale& s = m_priceScaleKept;
        // CalcPriceScale can return before it sets its outputs. Clearing the kept copy first stops
        // the areas of an earlier scale from being handed out with a failure.
        s = PriceScale{};
        s.ok = CalcPriceScale(key, rc, s.upper, s.lower, s.top, s.bottom, s.ref, s.single);
        m_priceScaleKey = k;
        m_bPriceScaleValid = data != nullptr;
    }
    const PriceScale& s = m_priceScaleKept;
    upper = s.upper;
    lower = s.lower;
    top = s.top;
    bottom = s.bottom;
    ref = s.ref;
    single = s.single;
    return s.ok;
}

// ---- price labels ----

void CTickChartWnd::SetPriceLabels(const std::vector<int>& labels, int refLineY) {
    // Unused slots hold QV_MISSING, which CalcPriceLabelWidth skips. Labels beyond the array's
    // size are dropped.
    m_aPriceLabels.fill(QV_MISSING);
    for (size_t i = 0; i < labels.size() && i < m_aPriceLabels.size(); ++i) m_aPriceLabels[i] = labels[i];
    m_nRefLineY = refLineY;
}

// Fills the label slots from the stored range, so it must follow CalcPriceRange and precede
// CalcPriceLabelWidth. Apart from type 17, the order is the reference, the labels upwards, the
// high, the labels downwards and the low. A label is placed only where it clears its neighbours,
// so the slots follow no price order overall.
BOOL CTickChartWnd::CalcPriceLabels(CDC* pDC) {
    m_aPriceLabels.fill(QV_MISSING);
    m_nRefLineY = -1;
    m_nLabelFlag = 0;
    CStockKey* key = GetStockKey();
    if (!key || (m_nHighPrice == 0 && m_nLowPrice == 0)) return FALSE;
    if (m_nHighPrice == QV_MISSING || m_nLowPrice == INT_MAX) return FALSE;
    if (m_nHighPrice == m_nLowPrice) {
        // A flat range on the percent scale is labelled at its price alone.
        int kind = 0, cls = 0, top = 0, bottom = 0;
        if (!ScaleKind(key, kind, cls) || kind != 4 || !CalcPercentRange(key, top, bottom, TRUE) || top == bottom)
            return FALSE;
        m_aPriceLabels[0] = m_nHighPrice;
        return TRUE;
    }
    int kind = 0, position = 0;
    if (!RefPosition(key, kind, position)) return FALSE;
    Areas a;
    if (!GetAreas(pDC, a) || a[kPrice].IsRectEmpty()) return FALSE;
    CRect area = a[kPrice];
    {
        int top = m_nHighPrice, bottom = m_nLowPrice;
        // Labels must use the same shrunken area as CalcPriceScale, or on the percent scale they
        // would not line up with the prices drawn.
        FitPercentRect(key, top, bottom, area);
    }
    const int lh = GetDigitLineHeight(pDC);
    const auto capacity = [&](const CRect& r) { return (r.Height() - lh / 2 - 1) / (lh + 1); };
    const int type = key->GetSymbolType();
    int n = 0;
    const auto add = [&](int v) {
        if (n < 10) m_aPriceLabels[static_cast<size_t>(n++)] = v;
    };
    const int high = m_nHighPrice, low = m_nLowPrice;

    if (type == 17) {
        // Decimal labels: round steps from the bottom of the range.
        const int d = key->GetDecimalPt();
        // Five decimals give a unit of 100 and six give 1000; with fewer it is 10.
        const int unit = d >= 5 ? 10 * Pow10(d - 4) : 10;
        int step = 0, count = 0;
        if (!FitLabelStep((high - low) / unit, capacity(area), unit, 8, high, low, false, step, count)) return FALSE;
        // The first label is the next multiple of 10 at or above the low, so 123 starts at 130.
        // The loop runs past count because values outside the range are simply skipped.
        const int base = (low + 9) / 10 * 10;
        int prevY = 3000;
        int kept = 0, firstY = -1;
        for (int j = 0; j <= count + 1; ++j) {
            const int v = base + j * step;
            if (v < low || v > high) continue;
            const int y = PriceToY(v, area, area, 0, high, low, true);
            if (prevY - y > lh + 1) {
                add(v);
                if (kept++ == 0) firstY = y;
                prevY = y;
            }
        }
        // In volume mode 2 the line normally sits a third of the area's height above its bottom.
        // With exactly two labels, the lower of them not on a non-zero low, it moves to that lower
        // label.
        if (m_nVolMode == 2)
            m_nRefLineY = (kept == 2 && low != 0 && low != m_aPriceLabels[0]) ? firstY
                                                                                 : area.bottom - area.Height() / 3;
        return n > 0;
    }

    int ref = 0;
    if (!GetRefPrice(key, ref)) return FALSE;
    const bool futures = FuturesLike(type);
    int u = 1;
    if (futures) {
        // The reference is rounded to the nearest unit: 123456 with a unit of 100 becomes 123500.
        // This changes only the local copy used for the split and the labels.
        u = std::max(1, Pow10(Digits(std::min(high, ref)) - 4));
        if (u >= 2) ref = (ref + u / 2) / u * u;
    }
    CRect upper, lower;
    int splitY = 0;
    if (!SplitPriceArea(key, ref, area, upper, lower, splitY)) return FALSE;
    const auto yOf = [&](int v) { return PriceToY(v, upper, lower, ref, high, low, false); };
    int upStep = 0, upCount = 0, downStep = 0, downCount = 0;
    // Each part takes its unit from the price step at its own upper end: the high for the upper
    // part, the reference for the lower.
    const int unitUp = futures ? u : Step(key, high);
    const int unitDown = futures ? u : Step(key, ref);
    const bool haveUp = high > ref &&
                        FitLabelStep((high - ref) / unitUp, capacity(upper), unitUp, 3, high, ref, true, upStep, upCount);
    const bool haveDown = ref > low && FitLabelStep((ref - low) / unitDown, capacity(lower), unitDown, 3, ref, low,
                                                    true, downStep, downCount);
    if (area.Height() >= lh / 2) {
        int prevY;
        if (futures) {
            // Futures-like symbols label the reference only if it stands clear of the bottom; for
            // the others it is always labelled.
            prevY = std::min(upper.bottom + lh + 2, lower.bottom + lh / 2);
            const int y = yOf(ref);
            if (prevY - y > lh + 1) {
                add(ref);
                prevY = y;
            }
        } else {
            add(ref);
            prevY = yOf(ref);
        }
        const int yHigh = yOf(high);
        if (haveUp)
            for (long long v = static_cast<long long>(ref) + upStep; v < high; v += upStep) {
                const int p = futures ? static_cast<int>(v) : TickAtOrAbove(key, static_cast<int>(v));
                if (p >= high) break;
                const int y = yOf(p);
                if (prevY - y > lh + 1 && y - yHigh > lh + 1) {
                    add(p);
                    prevY = y;
                }
            }
        if (high != ref && prevY - yHigh > lh + 1) add(high);
        // The upward pass has moved prevY, so the downward pass starts afresh beside the
        // reference.
        prevY = lower.top - 1;
        if (futures) prevY = yOf(ref);
        const int yLow = yOf(low);
        if (haveDown)
            for (long long v = static_cast<long long>(ref) - downStep; v > low; v -= downStep) {
                const int p = futures ? static_cast<int>(v) : TickAtOrBelow(key, static_cast<int>(v));
                if (p <= low) break;
                const int y = yOf(p);
                if (y - prevY > lh + 1 && yLow - y > lh + 1) {
                    add(p);
                    prevY = y;
                }
            }
        if (low != ref && yLow - prevY > lh + 1) add(low);
    }
    if (m_nVolMode == 2) m_nRefLineY = area.bottom - area.Height() / 3;
    return n > 0;
}

// Measures the labels that CalcPriceLabels left, as change ratios for label setting 2 and as
// prices otherwise. Without a font or host data the width stays 0 and the call fails.
BOOL CTickChartWnd::CalcPriceLabelWidth(CDC* pDC) {
    m_nPriceLabelW = 0;
    CFontRef* font = GetChartFont(1);
    CTickModeData* data = GetHostModeData();
    if (!font || !data) return FALSE;
    CStockKey* key = GetStockKey();
    int ref = 0;
    const bool haveRef = key && GetRefPrice(key, ref);
    const auto width = [&](const CString& t) { return font->CalcTextSizeCached(pDC, t).cx; };
    if (key && data->GetYLabel() != 2) {
        CString text;
        // With no range yet, the reference's text sets the width, so the column already has a
        // plausible size before there are labels.
        if (m_nHighPrice == 0 || m_nLowPrice == 0 || m_nHighPrice == QV_MISSING) {
            if (!haveRef) return FALSE;
            key->GetPriceString(ref, text, 0);
            m_nPriceLabelW = width(text);
            return TRUE;
        }
        for (int v : m_aPriceLabels) {
            if (v == QV_MISSING) continue;
            key->GetPriceString(v, text, 1);
            m_nPriceLabelW = std::max(m_nPriceLabelW, width(text));
        }
        return TRUE;
    }
    if (key && haveRef) {
        CString text;
        bool any = false;
        for (int v : m_aPriceLabels) {
            if (v == QV_MISSING || v == 0) continue;
            key->GetPriceChangeRatioString(v, ref, text, 0);
            m_nPriceLabelW = std::max(m_nPriceLabelW, width(text));
            any = true;
        }
        // With no labels to measure, a sample text keeps the column from collapsing.
        if (!any) m_nPriceLabelW = width("00.00");
        return TRUE;
    }
    m_nPriceLabelW = width("00.00") + width("0");
    return TRUE;
}

// ---- volume scale and labels ----

void CTickChartWnd::ScanTradeVolumes(CStockKey* key) {
    // Trades are only appended: the trades read before keep their volume.
    const TickRows trades(*this, key, m_nTradeTickKind);
    const int n = trades.Count();
    const int volumeField = trades.Field(kTickVolume);
    // Clearing m_nVolMax is enough to force a full rescan, as is a row count below the one already
    // read. Otherwise only new rows are read: after 500 of 520, rows 500 to 519.
    if (m_nVolMax == 0 || m_nVolScanned > n) m_nVolScanned = 0;
    for (int i = m_nVolScanned; i < n; ++i)
        if (!IsSkippedTick(i)) m_nVolMax = std::max(m_nVolMax, trades.At(i, volumeField));
    m_nVolScanned = n;
}

BOOL CTickChartWnd::CalcVolumeMax(BOOL& changed) {
    changed = FALSE;
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    const int before = m_nVolMax;
    if (m_bTickMode) {
        ScanTradeVolumes(key);
        changed = m_nVolMax != before;
        return TRUE;
    }
    const TickRows minutes(*this, key, m_nMinuteTickKind);
    const int n = minutes.Count();
    const int volumeField = minutes.Field(kMinuteVolume), tickVolumeField = minutes.Field(kTickVolume);
    // The maximum only grows within the day: minutes before the last one
    // drawn, and before the last one this scan read, keep their volume (a
    // chart that is not painted for a while still reads each minute once).
    if (m_nMinuteVolScanned > n) m_nMinuteVolScanned = 0;
    // The last minute read is read again because its volume can still rise: with 30 rows read and
    // an earlier one drawn last, the scan resumes at row 29. The 0 covers a scan that has read
    // nothing.
    const int from = std::max({m_drawState.volume.last, m_nMinuteVolScanned - 1, 0});
    for (int i = (m_nVolMax == 0 ? 0 : from); i < n; ++i) {
        int v = minutes.At(i, volumeField);
        // Rows without a minute volume may carry it in the tick volume column; if that is missing
        // too, the row is skipped.
        if (v == QV_MISSING) v = minutes.At(i, tickVolumeField);
        if (v != QV_MISSING) m_nVolMax = std::max(m_nVolMax, v);
    }
    m_nMinuteVolScanned = n;
    changed = m_nVolMax > before;
    return TRUE;
}

namespace {

// Logarithmic volume scale: the maximum (a power of ten) and the label count.
void LogVolumeScale(int volMax, bool overlaid, int h, int lh, double& maximum, int& count) {
    const double m = std::max(volMax, 10);
    // Overlaid, the top power lies above the volume, so 1000 gives 10000. On its own area 1000 may
    // be the top itself, and the 1e-9 stops a tiny logarithm error from adding a decade.
    int e = overlaid ? static_cast<int>(std::log10(m)) + 1 : static_cast<int>(std::ceil(std::log10(m) - 1e-9));
    if (overlaid) {
        maximum = std::pow(10.0, e);
        count = e;
        return;
    }
    const int denom = h - lh - 1;
    // Stretches the exponent to leave about a text line free at the top: with e = 4, a height of
    // 101 and lines of 19, 400 / 81 rounds to 5 and the scale ends at 100000.
    const int n = denom > 0 ? static_cast<int>(std::floor(e * (h - 1.0) / denom + 0.5)) : e;
    maximum = std::pow(10.0, n);
    count = std::max(n, 0);
}

} // namespace

// Unused slots stay 0. Volume mode 2 needs no area and gets fixed labels; otherwise the labels
// depend on the height of the volume area and the text.
BOOL CTickChartWnd::CalcVolumeLabels(CDC* pDC) {
    m_aVolLabels.fill(0);
    CTickModeData* data = GetHostModeData();
    if (m_nVolMode == 0 || !data) return FALSE;
    const bool linear = data->GetVolumeScale() == 1;
    if (m_nVolMode == 2) {
        if (linear) {
            m_aVolLabels[1] = m_nVolMax;
        } else {
            double maximum = 10;
            int count = 0;
            LogVolumeScale(m_nVolMax, true, 0, 0, maximum, count);
            m_aVolLabels[0] = 1;
            // Powers of ten soon exceed an int, so the label is capped before the conversion.
            m_aVolLabels[1] = static_cast<int>(std::min(maximum, 2e9));
        }
        return TRUE;
    }
    Areas a;
    if (!GetAreas(pDC, a) || a[kVolume].IsRectEmpty()) return FALSE;
    const CRect area = a[kVolume];
    const int lh = GetDigitLineHeight(pDC);
    if (linear) {
        const int n = (area.Height() - lh / 2 - 1) / (lh + 1);
        int step = LinearVolumeStep(m_nVolMax);
        if (n <= 0 || step <= 0) return FALSE;
        const int maximum = m_nVolMax;
        // Widens the step until at most three labels remain. For a maximum of 1000, a step of 100
        // and room for 3, the quotient 3 makes the step 300, giving 300, 600 and 900. Slot 0 keeps
        // 0 for the base line.
        if (maximum / step / n > 2) step *= maximum / step / n;
        while (maximum / step > 3) step *= 2;
        const int zeroY = VolumeToY(0, area, true, maximum);
        int k = 1;
        for (int i = 1; i <= maximum / step && k < 4; ++i) {
            const int v = i * step;
            if (zeroY - VolumeToY(v, area, true, maximum) > lh) m_aVolLabels[static_cast<size_t>(k++)] = v;
        }
        return TRUE;
    }
    double maximum = 10;
    int count = 0;
    LogVolumeScale(m_nVolMax, false, area.Height(), lh, maximum, count);
    if (count < 2) {
        m_aVolLabels[1] = static_cast<int>(maximum);
        return TRUE;
    }
    // Spreads up to three powers over the scale: a count of 6 gives a stride of 2 and so 1, 100
    // and 10000, with the maximum in the slot after them. Powers too close to the previous label
    // or to the top are left out.
    const int s = (count + 2) / 3;
    int prevY = area.bottom + 3 * lh;
    int k = 0;
    for (int e = 0; e < count && k < 3; e += s) {
        const double v = std::pow(10.0, e);
        const int y = VolumeToY(v, area, false, maximum);
        if (y >= area.top && y < area.bottom && prevY - y > lh && y - area.top > lh) {
            m_aVolLabels[static_cast<size_t>(k++)] = static_cast<int>(v);
            prevY = y;
        }
    }
    m_aVolLabels[static_cast<size_t>(k)] = static_cast<int>(std::min(maximum, 2e9));
    return TRUE;
}

// Created on first use and kept by the window. If creation fails nothing is stored, so the next
// call tries again.
CDC* CTickChartWnd::LabelMeasuringDC() {
    if (!m_labelDC) {
        auto made = std::make_unique<CDC>();
        if (!made->CreateCompatibleDC(nullptr)) return nullptr;
        m_labelDC = std::move(made);
    }
    return m_labelDC.get();
}

// Rewrites m_aVolLabels as well as measuring it, so it belongs after CalcVolumeLabels and before
// the labels are placed.
int CTickChartWnd::CalcVolumeLabelWidth(CDC* pDC) {
    m_nVolLabelW = 0;
    CStockKey* key = GetStockKey();
    CFontRef* font = GetChartFont(1);
    if (!key || !font) return 0;
    const CString id = key->GetID();
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    const int volRef = GetField(key, kFieldVolRef), unit = GetField(key, kFieldVolUnit);
    // Each label stands where the number its text shows lies ("1.5萬" at
    // 15000, not at 15234); a label whose text repeats the one before falls
    // back to the first value and is not measured again. Every label that
    // can be drawn is measured, so no text is cut.
    const int first = m_aVolLabels[0];
    for (size_t k = 0; k < m_aVolLabels.size(); ++k) {
        const int v = m_aVolLabels[k];
        CString text;
        double shown = v;
        FormatQuoteValue(id, type, sub, &text, v, kTickVolume, volRef, unit, &shown, 0);
        if (k > 0) {
            // A shown value that is not finite or would not fit an int leaves the label at its raw
            // volume. The comparison below uses the previous label as already rewritten: if 15234
            // and 15310 both show as 15000, the second falls back to the first slot's value.
            const int number = std::isfinite(shown) && std::abs(shown) < 2e9 ? static_cast<int>(shown + 0.0001) : v;
            m_aVolLabels[k] = number != m_aVolLabels[k - 1] ? number : first;
            if (number == first) continue;
        }
        // Outside a paint the labels are measured on the kept DC, past the
        // font's text cache (a scale that steps up shows new texts).
        CDC* measuring = pDC ? nullptr : LabelMeasuringDC();
        const int width = measuring ? font->CalcTextSize(measuring, text).cx : font->CalcTextSizeCached(pDC, text).cx;
        m_nVolLabelW = std::max(m_nVolLabelW, width);
    }
    return m_nVolLabelW;
}
