// CTAObj: fetching history bars before or after an anchor bar, fitting them
// together with the live bars of the current day, scrolling the bar window
// and the whole history.
#include "chart/taobj.h"

#include "chart/tadate.h"
#include "common/stock/quotecheck.h"
#include "qvstock/stockkey.h"
#include "tafreq.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// A position in the chart's bar order. CompareToAnchor decides which of the three fields count for
// a frequency, so a daily caller may leave time and seq at 0.
struct Anchor {
    int date = 0;
    int time = 0;
    int seq = 0;
};

// The trade date stands in when the bar's own date is not a valid positive number, so a bar that
// carries just a trade date still has a position.
Anchor AnchorOf(const QVHistData& b) { return Anchor{IsValidPositive(b.date) ? b.date : b.tradeDate, b.time, b.seq}; }

// Orders a bar against an anchor in the chart's bar order: -1 before, 0 at,
// 1 after. Daily and longer bars compare by date, minutes by date and
// time, ticks by date, time and sequence.
int CompareToAnchor(int freq, const QVHistData& b, const Anchor& a) {
    // Passing the bar through AnchorOf gives it the same date fallback as anchors taken from bars,
    // so a bar compared with its own anchor yields 0.
    const Anchor x = AnchorOf(b);
    // Comparing instead of subtracting keeps the result at -1, 0 or 1 and cannot overflow.
    auto cmp = [](int l, int r) { return l < r ? -1 : l > r ? 1 : 0; };
    if (int c = cmp(x.date, a.date); c != 0 || tafreq::IsDailyKind(freq)) return c;
    if (int c = cmp(x.time, a.time); c != 0 || !tafreq::IsTick(freq)) return c;
    return cmp(x.seq, a.seq);
}

// The library's bars ending at (date, time), `count` of them, oldest first.
std::vector<QVHistData> LibraryBars(CStockKey* key, int freq, int date, int time, int count, int skip = 0) {
    std::vector<QVHistData> out;
    int n = 0;
    // The array form of unique_ptr takes over the returned buffer and releases it with delete[] on
    // each way out. n starts at 0, so an answer that leaves it alone gives an empty list.
    std::unique_ptr<QVHistData[]> raw(key->GetNewKData(freq, date, time, skip, count, TRUE, FALSE, &n));
    if (raw && n > 0) out.assign(raw.get(), raw.get() + n);
    return out;
}

// Up to `count` history bars before (backward) or after the anchor, the
// anchor bar itself with `inclusive`. The library serves bars that end at a
// date, so a request that may hold bars on the wrong side of the anchor is
// widened until enough are on the right side or the history is exhausted.
std::vector<QVHistData> HistoryAround(CStockKey* key, int chartFreq, int histFreq, const Anchor& a, int count,
                                      bool backward, bool inclusive) {
    std::vector<QVHistData> out;
    // GetFitHistData takes the live bars off its count before it comes here, so 0 is a normal
    // request when the live bars alone fill it.
    if (count <= 0) return out;
    const int total = std::max(key->GetHistDataCount(histFreq), 0);
    // Two bars more than wanted leave room for the anchor bar itself and one neighbour, which
    // often saves a second round.
    int ask = count + 2;
    for (;;) {
        // The cap makes the loop end: ask doubles until it reaches total + 2, and at that size the
        // answer counts as exhausted whatever it holds.
        ask = std::min(ask, total + 2);
        // A backward request ends at the anchor's date, with the time passed just for minute
        // charts. A forward request has no such end to name, so it takes the newest bars (date -1)
        // and reaches back towards the anchor.
        std::vector<QVHistData> got = backward ? LibraryBars(key, histFreq, a.date, tafreq::IsMin(chartFreq) ? a.time : 0, ask)
                                               : LibraryBars(key, histFreq, -1, 0, ask);
        // An answer shorter than the request means the library has no more to give.
        const bool exhausted = static_cast<int>(got.size()) < ask || ask >= total + 2;
        // Each round reads the whole stretch again, so matches of the round before must go or they
        // would appear twice.
        out.clear();
        if (backward) {
            for (const QVHistData& b : got) {
                int c = CompareToAnchor(chartFreq, b, a);
                if (c < 0 || (inclusive && c == 0)) out.push_back(b);
            }
            if (static_cast<int>(out.size()) >= count || exhausted) {
                // Surplus bars are cut from the old end, which keeps those nearest the anchor:
                // with 5 matches and a count of 3 the last 3 stay.
                if (static_cast<int>(out.size()) > count) out.erase(out.begin(), out.end() - count);
                return out;
            }
        } else {
            // Enough once the oldest bar returned lies before the anchor.
            if (!got.empty() && (CompareToAnchor(chartFreq, got.front(), a) < 0 || exhausted)) {
                for (const QVHistData& b : got) {
                    int c = CompareToAnchor(chartFreq, b, a);
                    // The list runs from old to new, so stopping at count keeps the bars nearest
                    // the anchor here too.
                    if ((c > 0 || (inclusive && c == 0)) && static_cast<int>(out.size()) < count) out.push_back(b);
                }
                return out;
            }
            // Reached with an empty answer. As ask is at least 2, an empty answer is shorter than
            // the request and so ends the loop here.
            if (exhausted) return out;
        }
        ask *= 2;
    }
}

// An empty library gives a default bar instead of an error, so callers test its date with
// IsValidPositive before they rely on it.
QVHistData NewestLibraryBar(CStockKey* key, int freq) {
    std::vector<QVHistData> b = LibraryBars(key, freq, -1, 0, 1);
    return b.empty() ? QVHistData{} : b.back();
}

// Both dates must be valid, so two unusable dates do not pass for the same week.
bool SameWeek(int a, int b) {
    return tadate::IsValid(a) && tadate::IsValid(b) && tadate::WeekStart(a) == tadate::WeekStart(b);
}

} // namespace

// ---- anchors and live bars ----------------------------------------------------------------------

BOOL CTAObj::GetBarAnchor(CStockKey* key, const QVHistData* bars, int i, int* date, int* time, int* seq) const {
    // The index is checked against the price series and not against `bars`, so `bars` must be that
    // series' records or hold at least as many.
    auto price = GetPriceSeries();
    if (!key || !bars || !price || i < 0 || i >= price->GetDataCount()) return FALSE;
    if (!tafreq::IsValid(GetFrequency(key))) return FALSE;
    Anchor a = AnchorOf(bars[i]);
    // Each output is optional. InstallFittedBars passes three null pointers to ask just whether
    // the slot can serve as an anchor.
    if (date) *date = a.date;
    if (time) *time = a.time;
    if (seq) *seq = a.seq;
    return TRUE;
}

// True when the bar is the newest one the library has for this chart's history frequency.
// MergeLiveDay uses it to make sure that no library bar lies between its last bar and the live
// one. Daily kinds need the same date, minutes also the time, ticks also the sequence.
bool CTAObj::IsBarServerCurrent(CStockKey* key, const QVHistData* bar) const {
    if (!key || !bar) return false;
    const int f = GetFrequency(key);
    QVHistData n = NewestLibraryBar(key, GetHistFrequency(key, f));
    const Anchor a = AnchorOf(*bar), b = AnchorOf(n);
    if (!IsValidPositive(a.date) || !IsValidPositive(b.date)) return false;
    if (a.date != b.date) return false;
    if (tafreq::IsDailyKind(f)) return true;
    if (a.time != b.time) return false;
    return !tafreq::IsTick(f) || a.seq == b.seq;
}

// `how` becomes 1 for an exact match and 2 for the newest bar or the nearest earlier one. It stays
// untouched when -1 is returned for a bar not found, so the caller must set it first:
// CopyLiveBarsFrom starts with 1 and InstallFittedBars with 0.
int CTAObj::FindLiveBar(int date, int time, int seq, int* how) const {
    // The lower of the two counters bounds the walk, and a negative one is treated as no live
    // bars.
    const int n = std::max(std::min(m_liveCount, m_curCount), 0);
    // Date -1 asks for the newest live bar. With no live bars the result is -1 while `how` still
    // says 2.
    if (date == -1) {
        if (how) *how = 2;
        return n - 1;
    }
    if (n == 0) return -1;
    for (int i = 0; i < n; ++i) {
        const QVHistData& b = m_curBars[static_cast<size_t>(i)];
        // Either date of the live bar may match. A seq of -1 accepts any sequence number, which is
        // how minute bars are looked up.
        if ((b.date == date || b.tradeDate == date) && b.time == time && (seq == -1 || b.seq == seq)) {
            if (how) *how = 1;
            return i;
        }
    }
    // Walking down from the newest bar makes the first hit the latest bar before the asked time,
    // provided the live bars are in time order.
    for (int i = n - 1; i >= 0; --i) {
        const QVHistData& b = m_curBars[static_cast<size_t>(i)];
        bool before = ((b.date == date || b.tradeDate == date) && b.time < time) ||
                      (IsValidPositive(b.date) && b.date < date) || (IsValidPositive(b.tradeDate) && b.tradeDate < date);
        if (before) {
            if (how) *how = 2;
            return i;
        }
    }
    return -1;
}

std::vector<QVHistData> CTAObj::CopyLiveBarsFrom(int date, int time, int seq, int max, BOOL backward,
                                                 BOOL inclusive) const {
    std::vector<QVHistData> out;
    const int n = std::min(m_liveCount, m_curCount);
    if (n <= 0 || max <= 0) return out;
    // The start value 1 tells two cases apart later: an anchor before all live bars leaves it at 1
    // with index -1, while an anchor that falls between or after live bars without matching one
    // sets it to 2.
    int how = 1;
    const int index = FindLiveBar(date, time, seq, &how);
    // Without an exact match, live bars could be joined to history with a gap or an overlap, so
    // none are given.
    if (how == 2) return out;
    int start, count;
    if (!backward) {
        // An index of -1 becomes start 0, so an anchor older than the live day gets the live bars
        // from the first one on. With index 4, not inclusive, and max 3, bars 5, 6 and 7 are
        // copied.
        start = std::max(inclusive ? index : index + 1, 0);
        count = std::min(n - start, max);
    } else {
        // An index of -1, or index 0 without the anchor itself, leaves nothing before it. With
        // index 5 and max 3 the copy is bars 2 to 4, or 3 to 5 when inclusive.
        if (index - (inclusive ? 0 : 1) < 0) return out;
        count = std::min(index + (inclusive ? 1 : 0), max);
        start = (inclusive ? index + 1 : index) - count;
    }
    // An anchor on the newest live bar, not inclusive, puts start at n and count at 0.
    if (count <= 0 || start < 0) return out;
    out.assign(m_curBars.begin() + start, m_curBars.begin() + start + count);
    return out;
}

// Finds the slot a date and time belong to, by trade date alone, or -1. For ticks the `time`
// argument carries the sequence number, so callers must pass that instead of a clock time.
int CTAObj::FindBarByTime(int freq, int date, int time, const QVHistData* bars, int count) {
    if (date <= 0 || !bars || count <= 0 || !tadate::IsValid(date)) return -1;
    int found = -1;
    for (int i = 0; i < count; ++i) {
        const QVHistData& b = bars[i];
        // Empty slots of a bar array have no valid trade date and must not match.
        if (b.tradeDate <= 0 || !tadate::IsValid(b.tradeDate)) continue;
        // The unit of comparison follows the frequency: the day, the week's start, the month
        // (20240315 / 100 = 202403), or the day and the minute (93015 / 100 = 930, which drops the
        // seconds).
        bool same;
        if (tafreq::IsTick(freq)) same = b.tradeDate == date && b.seq == time;
        else if (tafreq::IsDAdjustD(freq)) same = b.tradeDate == date;
        else if (tafreq::IsWAdjustW(freq)) same = tadate::WeekStart(b.tradeDate) == tadate::WeekStart(date);
        else if (tafreq::IsMAdjustM(freq) || tafreq::IsQHY(freq)) same = b.tradeDate / 100 == date / 100;
        else same = b.tradeDate == date && b.time / 100 == time / 100;
        if (!same) continue;
        found = i;
        // Day, tick and minute bars take the first match, longer ones the last.
        if (tafreq::IsTick(freq) || tafreq::IsDAdjustD(freq) || !tafreq::IsDailyKind(freq)) break;
    }
    return found;
}

// ---- fitting --------------------------------------------------------------------------------------

std::vector<QVHistData> CTAObj::GetFitHistData(CStockKey* key, int date, int time, int seq, int count,
                                               BOOL backward, BOOL inclusive, BOOL mergeFull) {
    std::vector<QVHistData> out;
    if (!key || count <= 0) return out;
    const int f = GetFrequency(key);
    if (!tafreq::IsValid(f)) return out;
    // Ticks and minutes are read at their own frequency, while longer charts go through
    // GetHistFrequency.
    const int h = tafreq::IsTick(f) || tafreq::IsMin(f) ? f : GetHistFrequency(key, f);
    Anchor a{date, time, seq};
    if (tafreq::IsTick(f) || tafreq::IsMin(f)) {
        if (backward) {
            // Going back from an anchor inside the live day, the live bars are the nearest ones,
            // so they are taken first and history fills what is left of the count.
            std::vector<QVHistData> live = CopyLiveBarsFrom(date, time, seq, count, TRUE, inclusive);
            if (!live.empty()) {
                a = AnchorOf(live.front());
                // The oldest live bar is already in the list, so history must stop before it or a
                // bar known to both sources would show twice. With a count of 300 and 120 live
                // bars, history is asked for 180.
                inclusive = FALSE;
                count -= static_cast<int>(live.size());
            }
            out = HistoryAround(key, f, h, a, count, true, inclusive != FALSE);
            // History goes in front, which keeps the list running from old to new.
            out.insert(out.end(), live.begin(), live.end());
        } else {
            // Going forward the order turns round: history lies nearer the anchor, and the live
            // bars follow the last history bar.
            out = HistoryAround(key, f, h, a, count, false, inclusive != FALSE);
            if (!out.empty()) {
                a = AnchorOf(out.back());
                inclusive = FALSE;
                count -= static_cast<int>(out.size());
            }
            // If history gave nothing, the caller's own anchor and inclusive flag still apply
            // here. A count already used up makes this copy empty.
            std::vector<QVHistData> live = CopyLiveBarsFrom(a.date, a.time, a.seq, count, FALSE, inclusive);
            out.insert(out.end(), live.begin(), live.end());
        }
        return out;
    }
    if (!tafreq::IsDailyKind(f)) return out;
    out = HistoryAround(key, f, h, a, count, backward != FALSE, inclusive != FALSE);
    if (backward) {
        // The anchor bar was asked for but the fetched list ends before its date, so it can be
        // today's bar, which just the live data has. Forcing mergeFull lets a daily list that is
        // already full drop its oldest bar to take it in.
        if (inclusive && !out.empty() && out.back().tradeDate < date) mergeFull = TRUE;
        MergeLiveDailyBar(key, out, count, mergeFull);
    } else {
        MergeLiveDailyBarForward(key, out, count);
    }
    return out;
}

namespace {

// How the live day bar completes a daily-or-longer history.
enum class LiveFit { Merge, Append, AppendShift, AppendKeyed, AppendKeyedShift };

} // namespace

// Picks how the live day joins the list and carries it out; the result is the new number of bars.
// `bars` must not be empty, since a merge writes to its last element, and MergeLiveDay handles the
// empty list before it calls this.
static int FitLiveDay(CTAObj& obj, CStockKey* key, std::vector<QVHistData>& bars, int count, bool backward,
                      bool mergeFull, const QVHistData& live, const QVHistData& newest, int quoteDay, int freq,
                      double lastBarVolume, int lastBarDate) {
    const int n = static_cast<int>(bars.size());
    LiveFit fit;
    // A day bar is a period of its own, so it is added and not merged. MergeLiveDay has already
    // left if the history was current.
    if (tafreq::IsDAdjustD(freq)) {
        fit = backward && mergeFull ? LiveFit::AppendShift : LiveFit::Append;
    } else if (tafreq::IsWAdjustW(freq) || tafreq::IsMAdjustM(freq)) {
        // Within one week or month the last bar grows. A quote day of 20240315 and a newest bar of
        // 20240301 both give 202403 and are merged.
        bool same = tafreq::IsWAdjustW(freq) ? SameWeek(quoteDay, newest.tradeDate)
                                             : quoteDay / 100 == newest.tradeDate / 100;
        fit = same ? LiveFit::Merge : backward ? LiveFit::AppendShift : LiveFit::Append;
    } else {
        // Months from the newest library bar to the quote day across year ends: 20250110 against
        // 20241231 gives 12 + (1 - 12) = 1, a new period, and 20240215 against 20240331 gives -1,
        // a merge.
        int months = (quoteDay / 10000 - newest.tradeDate / 10000) * 12 + (quoteDay / 100 % 100 - newest.tradeDate / 100 % 100);
        fit = months <= 0 ? LiveFit::Merge : backward ? LiveFit::AppendKeyedShift : LiveFit::AppendKeyed;
    }
    if (fit == LiveFit::Merge) {
        // The values are built from the library's newest bar and the live bar, not from what the
        // list holds, so merging again does not add today's volume a second time.
        QVHistData& last = bars[static_cast<size_t>(n - 1)];
        last.open = newest.open;
        last.high = std::max(live.high, newest.high);
        last.low = std::min(live.low, newest.low);
        last.close = live.close;
        // Quarter and longer bars get here even when the history is current. Their volume is then
        // left alone, provided the last bar's date has reached the quote day, because today would
        // otherwise count twice.
        if (!tafreq::IsQHY(freq) || lastBarDate < quoteDay || !obj.IsHistoryCurrent(key))
            last.volume = live.volume + lastBarVolume;
        return n;
    }
    // The copy matters: SetPeriodKey changes the bar, and m_curBars must keep the plain day bar
    // for later merges.
    QVHistData add = live;
    if (fit == LiveFit::AppendKeyed || fit == LiveFit::AppendKeyedShift) obj.SetPeriodKey(key, &add);
    if (n < count) {
        bars.push_back(add);
        return n + 1;
    }
    // A full list takes the live bar just in the shifting cases, by giving up its oldest bar so
    // that the count stays the same. In the other cases the list stays as it was.
    if (n == count && (fit == LiveFit::AppendShift || fit == LiveFit::AppendKeyedShift)) {
        bars.erase(bars.begin());
        bars.push_back(add);
    }
    return static_cast<int>(bars.size());
}

// A list fetched backward ends at its anchor, so its old end may be shifted off.
int CTAObj::MergeLiveDailyBar(CStockKey* key, std::vector<QVHistData>& bars, int count, BOOL mergeFull) {
    return MergeLiveDay(key, bars, count, true, mergeFull != FALSE);
}

// A list fetched forward starts at its anchor, so it must not lose its first bar; a live bar that
// finds no room is left out.
int CTAObj::MergeLiveDailyBarForward(CStockKey* key, std::vector<QVHistData>& bars, int count) {
    return MergeLiveDay(key, bars, count, false, false);
}

// Today's live bar fitted to bars fetched before (`backward`) or after an
// anchor; with `mergeFull` a period bar takes the whole live bar.
int CTAObj::MergeLiveDay(CStockKey* key, std::vector<QVHistData>& bars, int count, bool backward, bool mergeFull) {
    const int n = static_cast<int>(bars.size());
    if (!key || !key->IsQuoteValid()) return n;
    const int f = GetFrequency(key);
    if (!tafreq::IsDailyKind(f)) return n;
    // A current history already contains today. Quarter and longer bars still go on, since
    // FitLiveDay decides about their volume itself.
    if (!tafreq::IsQHY(f) && IsHistoryCurrent(key)) return n;
    const QVHistData newest = NewestLibraryBar(key, GetHistFrequency(key, f));
    const bool hasLive = m_liveCount > 0 && !m_curBars.empty() && IsValidPositive(m_curBars[0].tradeDate);
    if (n == 0) {
        // An empty list usually means that no bar lies on the wanted side of the anchor. The live
        // bar stands alone just when the library has no valid bar at all.
        if (!IsValidPositive(newest.tradeDate) && count > 0 && hasLive) {
            bars.assign(1, m_curBars[0]);
            return 1;
        }
        return 0;
    }
    // The live bar may follow only the library's newest bar; behind an older one it would hide the
    // bars in between.
    if (!hasLive || !IsValidPositive(newest.tradeDate) || !IsBarServerCurrent(key, &bars.back())) return n;
    const int q = QuoteDate(key);
    if (q == 0) return n;
    return FitLiveDay(*this, key, bars, count, backward, mergeFull, m_curBars[0], newest, q, f, m_lastBarVolume,
                      m_lastBarDate);
}

BOOL CTAObj::InstallFittedBars(CStockKey* key, std::vector<QVHistData> bars, int* nSlots, int* nShown, int* nLead,
                               int* nFuture, int* nAfter, bool apply) {
    if (!nSlots || !nShown || !nLead || !nFuture || !nAfter) return FALSE;
    const int n = static_cast<int>(bars.size());
    // Taken before the counts are cut, so the array keeps the size the caller asked for even when
    // fewer bars were found.
    const int wantedSize = CTADataSeries::ArraySize(*nSlots, *nShown, *nLead, *nAfter);
    // Too few bars are shared out to the shown part first, then the lead, then the bars after the
    // window. Asking for 100 shown, 20 lead and 10 after with 110 bars gives 100, 10 and 0.
    const int shown = std::min(*nShown, n);
    const int lead = std::max(std::min(*nLead, n - shown), 0);
    const int after = std::max(n - shown - lead, 0);
    // Slots shrink by as much as the shown bars, so the number of blank slots stays: 120 slots
    // with 100 shown become 110 with 90.
    const int slots = *nSlots - (*nShown - shown);
    *nShown = shown;
    *nLead = lead;
    *nAfter = after;
    *nSlots = slots;
    // Including n in the maximum means that the resize cannot cut off a bar, and the fill from n
    // on stays inside the array.
    const int size = std::max({wantedSize, CTADataSeries::ArraySize(slots, shown, lead, after), n});
    try {
        bars.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    std::fill(bars.begin() + n, bars.end(), QVHistData{});
    if (!AddSeries(key, 0, nullptr, bars.data(), size, 0, slots, shown, lead, *nFuture, after)) return FALSE;
    auto price = GetPriceSeries();
    if (!price || price->GetDataCount() == 0) return FALSE;
    // From here on the records are read from the installed series, whose data count is also what
    // GetBarAnchor checks against.
    const QVHistData* records = price->GetBars();
    int date = 0;
    if (!GetBarAnchor(key, records, lead, nullptr, nullptr, nullptr) ||
        !GetBarAnchor(key, records, price->GetDataCount() - 1, &date, nullptr, nullptr))
        return FALSE;
    m_lastVisibleDate = date;
    // Which live bars the array holds now.
    m_curSlot = m_curFrom = m_curTo = -1;
    const int f = GetFrequency(key);
    const int last = price->GetDataCount() - 1;
    if (m_liveCount > 0 && !m_curBars.empty()) {
        if (tafreq::IsDailyKind(f)) {
            const int q = QuoteDate(key);
            // On daily and longer charts the live day can sit just in the last slot: either that
            // bar has reached the quote day or it covers the period the day falls in.
            if (q != 0 && IsValidPositive(records[last].tradeDate) &&
                (records[last].tradeDate >= q || IsSamePeriod(key, q, records[last].tradeDate, FALSE))) {
                m_curSlot = last;
                m_curFrom = m_curTo = 0;
            }
        } else {
            // The first slot that matches a live bar exactly starts the live stretch, and slots
            // and live bars then run side by side. If slot 80 of 0 to 99 matches live bar 0,
            // m_curTo becomes 0 + 99 - 80 = 19.
            for (int i = 0; i <= last; ++i) {
                const Anchor a = AnchorOf(records[i]);
                int how = 0;
                int k = FindLiveBar(a.date, a.time, tafreq::IsTick(f) ? a.seq : -1, &how);
                if (k >= 0 && how == 1 && records[i].tradeDate == m_curBars[static_cast<size_t>(k)].tradeDate) {
                    m_curSlot = i;
                    m_curFrom = k;
                    m_curTo = k + last - i;
                    break;
                }
            }
        }
    }
    // LoadOlderBars and LoadNewerBars pass false, as they may install several times; ShiftWindowEx
    // then applies the window once.
    if (!apply) return TRUE;
    return ApplyWindow(size, slots, shown, lead, *nFuture, after, key) ? TRUE : FALSE;
}

BOOL CTAObj::ScrollBars(CStockKey* key, int nSlots, int nShown, int nLead, int nFuture, int nAfter) {
    auto price = GetPriceSeries();
    if (!key || !price) return FALSE;
    const int wanted = CTADataSeries::ArraySize(nSlots, nShown, nLead, nAfter);
    // With an unchanged array size the loaded bars still serve, so the window is laid over them
    // anew without a fetch.
    if (wanted == price->GetRecordCount()) {
        ApplyWindow(wanted, nSlots, nShown, nLead, nFuture, nAfter, key);
        return TRUE;
    }
    // The newest loaded bar: the last data slot that holds a bar.
    int newest = price->GetDataCount() - 1;
    const QVHistData* loaded = price->GetBars();
    while (loaded && newest > 0 && !IsValidPositive(loaded[newest].tradeDate)) --newest;
    int date = 0, time = 0, seq = 0;
    // A series without data gives newest = -1, which GetBarAnchor refuses.
    if (!GetBarAnchor(key, loaded, newest, &date, &time, &seq) || !IsValidPositive(date)) return FALSE;
    const int count = nShown + nLead + nAfter;
    std::vector<QVHistData> bars = GetFitHistData(key, date, time, seq, count, TRUE, TRUE, TRUE);
    // Too few bars going back means the start of the history was reached. Fetching forward from
    // the oldest bar found then fills the count with bars after the old anchor.
    if (!bars.empty() && static_cast<int>(bars.size()) < count) {
        const Anchor a = AnchorOf(bars.front());
        bars = GetFitHistData(key, a.date, a.time, a.seq, count, FALSE, TRUE, TRUE);
    }
    if (bars.empty()) return FALSE;
    return InstallFittedBars(key, std::move(bars), &nSlots, &nShown, &nLead, &nFuture, &nAfter, true);
}

BOOL CTAObj::LoadOlderBars(CStockKey* key, int nSlots, int nShown, int nLead, int nFuture, int nAfter, int len) {
    if (len < 1) return TRUE;
    int left = len;
    while (left > 0) {
        auto price = GetPriceSeries();
        if (!key || !price) return FALSE;
        // A step stays below the number of slots, and the series is read anew in each round
        // because the round before has replaced it.
        const int step = std::min(len, price->GetSlots() - 1);
        if (step < 1) return TRUE;
        int date = 0, time = 0, seq = 0;
        if (!GetBarAnchor(key, price->GetBars(), 0, &date, &time, &seq) || !IsValidPositive(date)) return FALSE;
        // The first loaded bar is the anchor and is left out, so `older` holds just bars the chart
        // does not have yet. Nothing older ends the scroll with FALSE.
        std::vector<QVHistData> older = GetFitHistData(key, date, time, seq, step, TRUE, FALSE, TRUE);
        if (older.empty()) return FALSE;
        const Anchor a = AnchorOf(older.front());
        // The full window is then fetched forward from the oldest bar found, that bar included.
        // This moves the array back by as many bars as `older` holds.
        std::vector<QVHistData> bars =
            GetFitHistData(key, a.date, a.time, a.seq, nShown + nLead + nAfter, FALSE, TRUE, TRUE);
        // InstallFittedBars writes reduced counts back. Working on copies makes each round start
        // from the requested ones, so one short round does not shrink the next.
        int s = nSlots, sh = nShown, l = nLead, fu = nFuture, af = nAfter;
        if (bars.empty() || !InstallFittedBars(key, std::move(bars), &s, &sh, &l, &fu, &af, false)) return FALSE;
        left -= step;
    }
    return TRUE;
}

BOOL CTAObj::LoadNewerBars(CStockKey* key, int nSlots, int nShown, int nLead, int nFuture, int nAfter, int len) {
    if (len < 1) return TRUE;
    int left = len;
    while (left > 0) {
        auto price = GetPriceSeries();
        if (!key || !price) return FALSE;
        const int step = std::min(len, price->GetSlots() - 1);
        if (step < 1) return TRUE;
        // The newest loaded bar: the last data slot that holds a bar (an
        // empty slot would anchor before the whole history).
        const QVHistData* loaded = price->GetBars();
        int newest = price->GetDataCount() - 1;
        while (loaded && newest > 0 && !IsValidPositive(loaded[newest].tradeDate)) --newest;
        Anchor a;
        if (!GetBarAnchor(key, loaded, newest, &a.date, &a.time, &a.seq) || !IsValidPositive(a.date)) return FALSE;
        std::vector<QVHistData> newer = GetFitHistData(key, a.date, a.time, a.seq, step, FALSE, FALSE, TRUE);
        // With nothing newer the anchor is the last loaded bar, and a full list may still shift to
        // let today's bar in. Once newer bars were found, the anchor moves to the last of them and
        // the whole merge is not asked for.
        BOOL mergeFull = TRUE;
        if (!newer.empty()) {
            a = AnchorOf(newer.back());
            mergeFull = FALSE;
        }
        // The window is refilled backward from the new end, that bar included, so it ends at the
        // newest bar reached in this round.
        std::vector<QVHistData> bars =
            GetFitHistData(key, a.date, a.time, a.seq, nShown + nLead + nAfter, TRUE, TRUE, mergeFull);
        int s = nSlots, sh = nShown, l = nLead, fu = nFuture, af = nAfter;
        if (bars.empty() || !InstallFittedBars(key, std::move(bars), &s, &sh, &l, &fu, &af, false)) return FALSE;
        left -= step;
    }
    return TRUE;
}

BOOL CTAObj::ReloadFromLastBar(CStockKey* key, int nSlots, int nShown, int nLead, const CTADataSeries* series) {
    if (!key) return FALSE;
    const int f = GetFrequency(key);
    // Tick charts are refused; the caller must see FALSE as not reloaded. An empty series further
    // down counts as success, as there is no bar to reload from.
    if (tafreq::IsTick(f)) return FALSE;
    if (!series || series->GetDataCount() == 0 || !series->GetBars()) return TRUE;
    // The newest shown bar: the series may hold bars after its window.
    const int end = std::min(series->GetVisibleEnd(), series->GetDataCount());
    if (end <= 0) return TRUE;
    const QVHistData& newest = series->GetBars()[end - 1];
    const Anchor a = AnchorOf(newest);
    const int size = CTADataSeries::ArraySize(nSlots, nShown, nLead, 0);
    if (size <= 0) return ApplyWindow(0, nSlots, nShown, nLead, 0, 0, key) ? TRUE : FALSE;
    const int h = tafreq::IsMin(f) ? f : GetHistFrequency(key, f);
    std::vector<QVHistData> buf;
    try {
        buf.assign(static_cast<size_t>(size), QVHistData{});
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    QVHistData* raw = nullptr;
    int m = key->GetNewHistData(h, GetPeriodEndDate(f, a.date), a.time, nShown + nLead, 0, &raw, TRUE, TRUE);
    // Ownership of the library's array passes to `got` straight away, so the later returns release
    // it.
    std::unique_ptr<QVHistData[]> got(raw);
    // The answer may be longer than the buffer, and the copy below must stay inside it.
    m = std::min(m, size);
    if (m > 0) {
        std::copy(got.get(), got.get() + m, buf.begin());
        const QVHistData& last = got[static_cast<size_t>(m - 1)];
        m_lastBarDate = last.tradeDate;
        const int ack = key->GetHistAckDate(h);
        // A later acknowledged date moves the last bar's date on, except for quarter and longer
        // bars. The value 19700101 is not accepted as such a date.
        if (ack > m_lastBarDate && ack != 19700101 && !tafreq::IsQHY(f)) m_lastBarDate = ack;
        // FitLiveDay adds the live volume to this figure, so it must be the library's own volume,
        // taken before the live bar is merged in.
        if (tafreq::IsDailyKind(f)) m_lastBarVolume = last.volume;
    }
    const bool liveSameDay = m > 0 && m_liveCount > 0 && !m_curBars.empty() &&
                             m_curBars[static_cast<size_t>(std::min(m_liveCount, m_curCount) - 1)].tradeDate ==
                                 got[static_cast<size_t>(m - 1)].tradeDate;
    // The merge is skipped when the newest live bar has the trade date of the last fetched bar, as
    // that day is then already in the buffer.
    if (!liveSameDay && !MergeLiveIntoSeries(key, buf.data(), nSlots, nShown, nLead, 0, 0)) return FALSE;
    AddSeries(key, 0, nullptr, buf.data(), size, 0, nSlots, nShown, nLead, 0, 0);
    return ApplyWindow(size, nSlots, nShown, nLead, 0, 0, key) ? TRUE : FALSE;
}

// ---- whole history --------------------------------------------------------------------------------

bool CTAObj::LoadAllBars(CStockKey* key, int frequency) {
    if (!key) return false;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<QVHistData>().swap(m_allBars);
    // Nothing is read here. A set m_allKey marks the copy as pending, and ReadAllBars does the
    // work when it is called, so the key must stay alive until then.
    m_allKey = key;
    m_allFreq = frequency;
    return true;
}

void CTAObj::ReadAllBars() const {
    CStockKey* key = m_allKey;
    if (!key) return;
    // Cleared before the read, so the read is tried once per request. If the library has no bars,
    // the copy stays empty until LoadAllBars marks it again.
    m_allKey = nullptr;
    const int h = GetHistFrequency(key, m_allFreq);
    const int n = key->GetHistDataCount(CStockKey::beta_From(CStockKey::beta_From(h), TRUE));
    if (n <= 0) return;
    std::vector<QVHistData> all = LibraryBars(key, h, -1, 0, n);
    m_allBars.swap(all);
}

bool CTAObj::RefreshAllBars(CStockKey* key, int frequency) {
    if (!key) return false;
    // A copy not read yet is read fresh when it is looked at.
    if (m_allKey == key && m_allFreq == frequency) return true;
    const int h = GetHistFrequency(key, frequency);
    if (key->IsServerSupport(h)) {
        const int n = key->GetHistDataCount(h);
        if (n <= 0) return false;
        // The oldest and the newest bar as the server has them now.
        std::vector<QVHistData> oldest = LibraryBars(key, h, -1, 0, 1, n - 1);
        std::vector<QVHistData> newest = LibraryBars(key, h, -1, 0, 1);
        if (oldest.empty() || newest.empty()) return false;
        // The library numbers daily and longer bars by their place in each
        // answer, so their seq is no part of their identity.
        const bool intraday = tafreq::IsTick(frequency) || tafreq::IsMin(frequency);
        auto same = [intraday](const QVHistData& a, const QVHistData& b) {
            return a.tradeDate == b.tradeDate && a.date == b.date && a.time == b.time && (!intraday || a.seq == b.seq);
        };
        // The copy is kept when its length and both its end bars still agree with the library. The
        // length test comes first and n is above 0, so front() and back() are not reached on an
        // empty copy.
        if (static_cast<int>(m_allBars.size()) == n && same(m_allBars.front(), oldest.front()) &&
            same(m_allBars.back(), newest.front()))
            return true;
    }
    return LoadAllBars(key, frequency);
}

// One buffer is shared by all callers. Each call clears it and may replace it, so a pointer from
// an earlier call must not be used afterwards.
QVHistData* CTAObj::AllocWorkBars(int count) {
    if (count < 0) return nullptr;
    if (static_cast<int>(m_workBars.size()) < count) {
        try {
            // Doubling saves later growth: a request for 100 leaves room for 200. The new vector
            // is built before the swap, so a failed allocation leaves the old buffer as it was.
            std::vector<QVHistData> grown(static_cast<size_t>(count) * 2);
            m_workBars.swap(grown);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    std::fill(m_workBars.begin(), m_workBars.end(), QVHistData{});
    return m_workBars.empty() ? nullptr : m_workBars.data();
}

bool CTAObj::ShiftWindowEx(CStockKey* key, int, int, int nSlots, int nShown, int nLead, int nFuture, int nAfter,
                           int shift) {
    if (!key) return false;
    const int n = CTADataSeries::ArraySize(nSlots, nShown, nLead, nAfter);
    // Set for any non-zero shift, before it is known whether bars could be loaded.
    if (shift != 0) m_windowMoved = true;
    if (n > 0) {
        // The loaders' results are not looked at: at the end of the history they return FALSE, and
        // the window must still be applied to the bars at hand.
        if (shift < 0) LoadOlderBars(key, nSlots, nShown, nLead, nFuture, nAfter, -shift);
        else if (shift > 0) LoadNewerBars(key, nSlots, nShown, nLead, nFuture, nAfter, shift);
    }
    return ApplyWindow(n, nSlots, nShown, nLead, nFuture, nAfter, key);
}
