// The tick chart's axes both ways and the searches that turn an x of the
// chart into a trade: the tick-by-tick slots, and in minute and seconds mode
// narrowing a range of trades by time and scanning it.
#include "panes/tick/chart/tickchartwnd.h"

#include "common/stock/quotecheck.h"
#include "qvstock/qvstock.h"

#include <algorithm>

using namespace tickchart;

namespace {

constexpr int kLookupTime = 47;
constexpr int kLookupPrice = 48;

// A trade with a time (neither 0 nor missing) and a price other than 0.
bool LookupDrawable(int time, int price) { return time != 0 && time != kMissing && price != 0; }
// Seconds of the day, with 86400 included and 0 excluded. This is stricter than LookupDrawable,
// which sets no upper limit.
bool LookupValidTime(int t) { return t != kMissing && t > 0 && t <= 86400; }

// Both ends of a session belong to it, and only the first four sessions are looked at. The cast
// turns a negative time into a very large number, so it does not pass as an early one.
bool LookupInSession(const Sessions& s, int session, int t) {
    if (session < 0 || session >= std::min(s.Count(), 4)) return false;
    const auto u = static_cast<unsigned>(t);
    return s.start[static_cast<size_t>(session)] <= u && u <= s.end[static_cast<size_t>(session)];
}

} // namespace

int CTickChartWnd::XToTime(double x, const RECT& rc) const { return tickchart::XToTime(x, rc, m_sessions); }

int CTickChartWnd::GetSessionIndex(int time) const { return tickchart::GetSessionIndex(time, m_sessions); }

// ---- tick-by-tick slots ----

int CTickChartWnd::SlotX(const RECT& rc, int slot) const {
    // A negative slot counts as slot 0 and a slot is at least one pixel wide. With left 100 and 4
    // pixels per tick, slot 3 stands at 113.
    return rc.left + 1 + std::max(slot, 0) * std::max(m_nPxPerTick, 1);
}

// Gives -1 when x lies outside the filled slots, unlike SlotAtOrAfter, which falls back to the end
// slots.
int CTickChartWnd::NearestSlot(const RECT& rc, int x) const {
    if (m_nTickFirst < 0 || m_arrTickTimes.empty()) return -1;
    const int last = static_cast<int>(m_arrTickTimes.size()) - 1;
    if (x < SlotX(rc, 0) || x > SlotX(rc, last)) return -1;
    const int px = std::max(m_nPxPerTick, 1);
    int slot = (x - static_cast<int>(rc.left) - 1) / px;
    // The division rounds down, so the right neighbour is compared here, and a tie goes right.
    // With left 0 and 4 pixels per tick, slots 0 and 1 stand at 1 and 5, and x = 3 gives slot 1.
    if ((x - rc.left - 1) % px != 0 && SlotX(rc, slot + 1) - x <= x - SlotX(rc, slot)) ++slot;
    return std::clamp(slot, 0, last);
}

int CTickChartWnd::NearestTickIndex(const RECT& rc, int x, int count) const {
    const int slot = NearestSlot(rc, x);
    // m_nTickFirst is the trade index of slot 0. The cap keeps the result within the caller's
    // count, and a count of 0 gives -1.
    return slot < 0 ? -1 : std::min(m_nTickFirst + slot, count - 1);
}

int CTickChartWnd::SlotAtOrAfter(const RECT& rc, int x) const {
    if (m_nTickFirst < 0 || m_arrTickTimes.empty()) return -1;
    const int last = static_cast<int>(m_arrTickTimes.size()) - 1;
    if (x <= TickTimeToX(rc, m_arrTickTimes.front())) return 0;
    if (x >= TickTimeToX(rc, m_arrTickTimes.back())) return last;
    const int px = std::max(m_nPxPerTick, 1);
    const int from = x - static_cast<int>(rc.left) - 1;
    // Rounds up to the next slot. With left 0 and 4 pixels per tick, x = 5 gives (4 + 3) / 4 =
    // slot 1, and x = 6 gives (5 + 3) / 4 = slot 2.
    return std::min((from + px - 1) / px, last);
}

int CTickChartWnd::TickIndexAtOrAfter(const RECT& rc, int x, int count) const {
    const int slot = SlotAtOrAfter(rc, x);
    return slot < 0 ? -1 : std::min(m_nTickFirst + slot, count - 1);
}

// Finds the trades behind the slot at or after x: start is normally the last trade of the time
// before it, end the last trade of the slot's own time, and priced a trade between them with a
// valid time and price. If none qualifies, priced stays at end. On FALSE all four outputs are -1.
BOOL CTickChartWnd::GetSlotTicks(CStockKey* key, const RECT& rc, int x, int count, int& start, int& priced, int& end,
                                 int& slot) {
    start = priced = end = slot = -1;
    const int at = SlotAtOrAfter(rc, x);
    int first = -1, last = -1;
    if (!key || at < 0 || !GetShownTickRange(key, count, first, last)) return FALSE;
    const int slots = static_cast<int>(m_arrTickTimes.size());
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    const auto valid = [&](int i) {
        return LookupValidTime(GetTickField(key, m_nTradeTickKind, i, kLookupTime)) &&
               IsValidQuoteValue(GetTickField(key, m_nTradeTickKind, i, kLookupPrice), type, sub);
    };
    if (at == 0 || slots == 1) {
        start = priced = end = first;
    } else if (at == slots - 1) {
        // The last slot runs on to the end of the shown range, and its priced trade is sought
        // backwards, so the latest valid one wins.
        start = LastTickNotAfter(key, first, last, m_arrTickTimes[static_cast<size_t>(at - 1)]);
        end = last;
        priced = end;
        for (int i = end; i > start; --i)
            if (valid(i)) {
                priced = i;
                break;
            }
    } else {
        const int time = m_arrTickTimes[static_cast<size_t>(at)];
        end = LastTickNotAfter(key, first, last, time);
        // Neighbouring slots can share a time, so the search steps back to a different one. With
        // slot times 100, 105, 105, 110 and at = 2, k stops at 0 and start is the last trade not
        // after 100.
        int k = at - 1;
        while (k >= 0 && m_arrTickTimes[static_cast<size_t>(k)] == time) --k;
        start = k >= 0 ? LastTickNotAfter(key, first, last, m_arrTickTimes[static_cast<size_t>(k)]) : first;
        // Without this step back the scan from start + 1 would have nothing to look at.
        if (start == end) start = std::max(end - 1, first);
        priced = end;
        for (int i = start + 1; i <= end; ++i)
            if (valid(i)) {
                priced = i;
                break;
            }
    }
    // Counted as a trade index, not from the left edge of the chart.
    slot = m_nTickFirst + at;
    return TRUE;
}

// ---- minute and seconds modes ----

BOOL CTickChartWnd::FindTickRange(CStockKey* key, int time, int& first, int& last) {
    // One pass of sampling: first moves to the last probe before the time, last to the first probe
    // after it. A probe at exactly the time moves neither end. The result tells whether an end
    // moved, not whether the time was found.
    if (!key || first < 0 || last < first) return FALSE;
    const int span = last - first;
    // A span of 200 is probed every 20 trades, a span of 50 every 10, and a short one every 5, so
    // the step is never 0.
    const int step = span >= 100 ? (span + 1) / 10 : span >= 40 ? (span + 1) / 5 : 5;
    // The probes are laid out from the original ends, because first and last change inside the
    // loop.
    const int from = first, to = last;
    BOOL changed = FALSE;
    for (int k = 0; k <= (span + 1) / step; ++k) {
        const int probe = std::min(from + k * step, to);
        const int t = GetTickField(key, m_nTradeTickKind, probe, kLookupTime);
        if (!LookupValidTime(t)) continue;
        if (t < time) {
            if (first != probe) changed = TRUE;
            first = probe;
        } else if (t > time) {
            if (last != probe) changed = TRUE;
            last = probe;
            // Times are taken to rise with the index, so later probes could not narrow the range
            // further.
            break;
        }
    }
    return changed;
}

namespace {

// Narrows [first, last] around a time while the passes still move it.
void LookupNarrow(CTickChartWnd& chart, CStockKey* key, int time, int& first, int& last) {
    // Each TRUE means the range has shrunk, so the loop ends. Ranges of 10 or less are left to the
    // callers' scans.
    while (last - first > 10 && chart.FindTickRange(key, time, first, last)) {
    }
}

} // namespace

// Finds the leftmost trade at or right of x. Beyond the last trade it gives the last one, and
// before the first drawable trade it gives that one.
BOOL CTickChartWnd::FindTickAtX(CStockKey* key, const RECT& rc, int x, int& index) {
    index = -1;
    const int n = GetTickCurrentIndex(key, m_nTradeTickKind);
    if (!key || n <= 0) return FALSE;
    const auto timeOf = [&](int i) { return GetTickField(key, m_nTradeTickKind, i, kLookupTime); };
    const auto drawable = [&](int i) {
        return LookupDrawable(timeOf(i), GetTickField(key, m_nTradeTickKind, i, kLookupPrice));
    };
    const auto xOf = [&](int i) { return TimeToX(rc, timeOf(i), FALSE); };
    int last = n - 1;
    if (xOf(last) < x) {
        index = last;
        return TRUE;
    }
    int first = 0;
    while (first < n && !drawable(first)) ++first;
    if (first >= n) return FALSE;
    if (x < xOf(first)) {
        index = first;
        return TRUE;
    }
    LookupNarrow(*this, key, XToTime(x, rc), first, last);
    // Several trades can share a pixel, so a range narrowed by time need not enclose x. Here last
    // goes to a drawable trade at or right of x, and below first goes back to one strictly left of
    // it; the final scan then meets the first trade on the pixel.
    for (int i = last; i < n; ++i)
        if (drawable(i) && xOf(i) >= x) {
            last = i;
            break;
        }
    for (int i = first; i >= 0; --i)
        if (drawable(i) && xOf(i) < x) {
            first = i;
            break;
        }
    for (int i = first; i < n; ++i)
        if (LookupValidTime(timeOf(i)) && xOf(i) >= x) {
            index = i;
            return TRUE;
        }
    return FALSE;
}

// The nearest-trade counterpart of FindTickAtX: it fails right of the last trade, and of several
// trades exactly on x it takes the latest.
BOOL CTickChartWnd::FindTickAtX2(CStockKey* key, const RECT& rc, int x, int& index) {
    index = -1;
    const int n = GetTickCurrentIndex(key, m_nTradeTickKind);
    if (!key || n <= 0) return FALSE;
    const auto timeOf = [&](int i) { return GetTickField(key, m_nTradeTickKind, i, kLookupTime); };
    const auto drawable = [&](int i) {
        return LookupDrawable(timeOf(i), GetTickField(key, m_nTradeTickKind, i, kLookupPrice));
    };
    const auto xOf = [&](int i) { return TimeToX(rc, timeOf(i), FALSE); };
    int last = n - 1;
    if (xOf(last) < x) return FALSE;
    int first = 0;
    while (first < n && !drawable(first)) ++first;
    if (first >= n) return FALSE;
    if (x < xOf(first)) {
        index = first;
        return TRUE;
    }
    // After narrowing, both ends are pushed outwards while they sit on x, so that the backward
    // scan sees the trades sharing that pixel.
    LookupNarrow(*this, key, XToTime(x, rc), first, last);
    while (last + 1 < n && xOf(last) == x) ++last;
    while (first > 0 && xOf(first) == x) --first;
    for (int i = last; i >= first; --i) {
        if (!drawable(i)) continue;
        const int xi = xOf(i);
        if (xi == x) {
            index = i;
            return TRUE;
        }
        if (xi > x) continue;
        // The first trade left of x against the next one right of it: the
        // nearer wins, a tie goes right.
        index = i;
        for (int j = i + 1; j < n; ++j) {
            if (!drawable(j)) continue;
            const int xj = xOf(j);
            if (xj <= x) continue;
            // With trades at 10 and 14, x = 11 keeps the left one (1 < 3) and x = 12 takes the
            // right one (2 against 2).
            if (!(x - xi < xj - x)) index = j;
            break;
        }
        return TRUE;
    }
    return FALSE;
}

// Here x only settles the cases beyond either end of the trades. Between them the time decides:
// first an exact match, then the last drawable trade up to the end of its minute.
BOOL CTickChartWnd::FindTickByTime(CStockKey* key, const RECT& rc, int x, int time, int& index) {
    index = -1;
    const int n = GetTickCurrentIndex(key, m_nTradeTickKind);
    if (!key || n <= 0) return FALSE;
    const auto timeOf = [&](int i) { return GetTickField(key, m_nTradeTickKind, i, kLookupTime); };
    const auto drawable = [&](int i) {
        return LookupDrawable(timeOf(i), GetTickField(key, m_nTradeTickKind, i, kLookupPrice));
    };
    const int lastTime = timeOf(n - 1);
    const int lastX = TimeToX(rc, lastTime, FALSE);
    if (!(lastX >= x || time < lastTime)) {
        // At or after the last trade and right of it: the last trade.
        index = n - 1;
        return TRUE;
    }
    int first = 0;
    while (first < n && !drawable(first)) ++first;
    if (first >= n) return FALSE;
    if (x < TimeToX(rc, timeOf(first), FALSE)) {
        index = 0;
        return TRUE;
    }
    const int session = GetSessionIndex(time);
    if (session < 0 || m_sessions.Count() == 0) return FALSE;
    int last = n - 1;
    // Skips trades without a valid time or from before the first session opens.
    while (first < last) {
        const int t = timeOf(first);
        if (LookupValidTime(t) && static_cast<unsigned>(t) >= m_sessions.start[0]) break;
        ++first;
    }
    // Session 0 needs its own method, as LimitToSession refuses any session below 1.
    const auto limit = [&](int s, int& lo, int& hi) {
        return s == 0 ? LimitToFirstSession(key, lo, hi) : LimitToSession(key, lo, hi, s);
    };
    int lo = first, hi = last;
    // When the time's own session yields no range, the others are tried in order, each from the
    // full range again. If none fits, the last trade is the answer.
    if (!limit(session, lo, hi)) {
        bool found = false;
        for (int s = 0; s < std::min(m_sessions.Count(), 4) && !found; ++s) {
            if (s == session) continue;
            lo = first;
            hi = last;
            found = limit(s, lo, hi) != FALSE;
        }
        if (!found) {
            index = last;
            return TRUE;
        }
    }
    LookupNarrow(*this, key, time, lo, hi);
    for (int i = lo; i <= hi; ++i)
        if (drawable(i) && timeOf(i) == time) {
            index = i;
            return TRUE;
        }
    // The last trade before the end of the time's minute.
    const int bound = time - time % 60 + 60;
    // For time 34225 the bound is 34225 - 25 + 60 = 34260. The scan runs down to 0, not to lo, so
    // it can end on a trade before the narrowed range.
    for (int i = hi; i >= 0; --i)
        if (drawable(i) && timeOf(i) < bound) {
            index = i;
            return TRUE;
        }
    return FALSE;
}

// Pulls last back to the end of the first session and leaves first alone. Both limits are refused
// in tick mode, and a FALSE leaves the range unchanged.
BOOL CTickChartWnd::LimitToFirstSession(CStockKey* key, int& first, int& last) {
    if (m_bTickMode || !key || first < 0 || last < first || m_sessions.Count() == 0) return FALSE;
    const auto timeOf = [&](int i) { return GetTickField(key, m_nTradeTickKind, i, kLookupTime); };
    if (LookupInSession(m_sessions, 0, timeOf(last))) return TRUE;
    int probe = last;
    bool met = false;
    while (probe > first) {
        // Halves the distance to first, rounding down, so the probe always falls: from 100 it goes
        // 50, 25, 12, 6, 3, 1, 0.
        probe = first + (probe - first) / 2;
        while (probe > first && !LookupValidTime(timeOf(probe))) --probe;
        if (LookupInSession(m_sessions, 0, timeOf(probe))) {
            met = true;
            break;
        }
    }
    if (!met && !LookupInSession(m_sessions, 0, timeOf(first))) return FALSE;
    // From a trade inside the session, walks forward to the first valid time outside it. Trades
    // without a valid time do not end the range.
    for (int i = probe + 1; i <= last; ++i) {
        const int t = timeOf(i);
        if (LookupValidTime(t) && !LookupInSession(m_sessions, 0, t)) {
            last = i - 1;
            break;
        }
    }
    return TRUE;
}

// The mirror of LimitToFirstSession: it moves first up to the start of the session and leaves last
// alone, so trades of a later session can remain in the range.
BOOL CTickChartWnd::LimitToSession(CStockKey* key, int& first, int& last, int session) {
    if (m_bTickMode || !key || first < 0 || last < first || m_sessions.Count() < 2 || session < 1 ||
        session >= std::min(m_sessions.Count(), 4))
        return FALSE;
    const auto timeOf = [&](int i) { return GetTickField(key, m_nTradeTickKind, i, kLookupTime); };
    const int lastTime = timeOf(last);
    if (!LookupValidTime(lastTime) || static_cast<unsigned>(lastTime) < m_sessions.start[1]) return FALSE;
    if (LookupInSession(m_sessions, session, timeOf(first))) return TRUE;
    int probe = first;
    bool met = false;
    while (probe < last) {
        // Rounds up so that the probe still moves when one trade is left; rounding down would loop
        // forever there. From 0 to 100 it goes 50, 75, 88, 94, 97, 99, 100.
        probe = probe + (last - probe + 1) / 2;
        while (probe < last && !LookupValidTime(timeOf(probe))) ++probe;
        if (LookupInSession(m_sessions, session, timeOf(probe))) {
            met = true;
            break;
        }
    }
    if (!met) return FALSE;
    for (int i = probe - 1; i >= first; --i) {
        const int t = timeOf(i);
        if (LookupValidTime(t) && !LookupInSession(m_sessions, session, t)) {
            first = i + 1;
            break;
        }
    }
    return TRUE;
}

BOOL CTickChartWnd::FindMinuteTick(CStockKey* key, int& time, int& index) {
    index = -1;
    // The caller's time is rounded down to its minute, 34225 to 34200, and stays so even when
    // nothing is found. Only an exact match in the minute rows counts.
    time -= time % 60;
    const int n = GetTickCurrentIndex(key, m_nMinuteTickKind);
    if (!key || n <= 0) return FALSE;
    for (int i = 0; i < n; ++i)
        if (GetTickField(key, m_nMinuteTickKind, i, kLookupTime) == time) {
            index = i;
            return TRUE;
        }
    return FALSE;
}
