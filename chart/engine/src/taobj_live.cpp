// CTAObj: the live bars of the current day (built from the quote, the ticks
// or the minute records) and their merge into the price series.
#include "chart/taobj.h"

#include "chart/tadate.h"
#include "common/stock/quotecheck.h"
#include "qvstock/stockkey.h"
#include "tafreq.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Gives the length in months of frequencies 14, 15 and 16. Zero marks a frequency outside this
// group, and SetPeriodKey takes it as the sign to leave a bar's dates alone.
int QHYMonths(int f) {
    switch (f) {
    case 14: return 3;
    case 15: return 6;
    case 16: return 12;
    default: return 0;
    }
}

// The newest server bar of a frequency (tradeDate 0 when none).
QVHistData NewestServerBar(CStockKey* key, int freq) {
    // Starts zeroed, so a null array or a count of 0 yields a bar whose dates are 0. Callers test
    // that with IsValidPositive before they use the result.
    QVHistData out{};
    int count = 0;
    // The array comes back owned by the caller. The unique_ptr frees it on return, which is why
    // the bar is copied out by value.
    std::unique_ptr<QVHistData[]> k(key->GetNewKData(freq, -1, 0, 0, 1, FALSE, FALSE, &count));
    if (k && count > 0) out = k[0];
    return out;
}

// The date that places a bar in its period: `date` when it is positive, otherwise `tradeDate`.
// MergeQuoteIntoPeriodBar compares the chart's bar and the server's bar through it.
int AnchorDate(const QVHistData& b) { return IsValidPositive(b.date) ? b.date : b.tradeDate; }

// Shown volume units in one unit of the quote's and the ticks' volume fields.
// Those fields count in the symbol's volume unit (lots of a Taiwan share,
// contracts), the unit the chart shows (quote field 128, the multiplier the
// windows' formatters apply, is 1 for them). A live bar's volume is this times the
// quote's volume over the history's lot size (`m_lotSize`), so that it counts
// as the history bars do.
int QuoteVolumeFactor(CStockKey*) { return 1; }

} // namespace

// The bound is m_curCount, the filled bars, not the capacity: BuildTickBars keeps spare blank
// entries behind them. The pointer goes into m_curBars, so it must not be kept across a call that
// resizes or swaps that vector.
const QVHistData* CTAObj::GetLiveBar(int i) const {
    if (i < 0 || i >= m_curCount) return nullptr;
    return &m_curBars[static_cast<size_t>(i)];
}

// Copies live bars `from` to `to`, both inclusive, with out[0] receiving bar `from`. The end is
// cut to the room in `out` and to the filled bars: with max 5, from 3, to 10 and 7 filled bars,
// last is min(10, 7, 6) = 6 and four bars are copied. Slots of `out` past the last copy keep their
// content.
void CTAObj::CopyLiveBars(QVHistData* out, int max, int from, int to) const {
    if (!out || max <= 0 || from < 0) return;
    int last = std::min({to, from + max - 1, m_curCount - 1});
    for (int i = from; i <= last; ++i) out[i - from] = m_curBars[static_cast<size_t>(i)];
}

// When the memory cannot be had, the old bars and m_curCapacity stay as they were, so callers can
// go on with the previous live bars. m_curCount is left to the caller.
bool CTAObj::AllocLive(int n) {
    try {
        m_curBars.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_curCapacity = n;
    return true;
}

// Rebuilds the live bars for the current frequency and returns how many were added since the last
// call, not how many there are: 273 bars after 270 gives 3. ReloadBars takes such a number as
// newCount, to know how far to move the series.
int CTAObj::SyncLastBar(CStockKey* key, int reserved) {
    if (!key || !key->IsQuoteValid()) return 0;
    int state = key->GetField(5);
    // In these two states the day has no live bars, so the total falls back to the history bars
    // alone.
    if (state == 52 || state == 53) {
        m_liveCount = 0;
        m_totalBars = m_histCount;
        return 0;
    }
    int f = GetFrequency(key);
    int c;
    if (tafreq::IsTick(f)) c = BuildTickBars(key, 1, key->GetTickCurrentIndex(1));
    else if (tafreq::IsMin(f)) c = BuildMinuteBars(key, 51, reserved);
    else c = BuildQuoteBar(key);
    // Must be taken before m_liveCount is overwritten. A shrinking list, for example after the
    // quote's date was lost, counts as 0 new bars and never as a negative number.
    int r = std::max(c - m_liveCount, 0);
    m_liveCount = c;
    if (c > 0 && !m_curBars.empty()) {
        int liveDate = m_curBars[static_cast<size_t>(c - 1)].tradeDate;
        // Outside frequencies 8 to 16 the live bars add to the total once they are dated after the
        // last history bar. Within that range a live bar may belong to the last history bar's
        // period; it would then be counted twice, so the total grows only for a new period or when
        // there is no history.
        if (f < 8 || f > 16) {
            if (m_lastBarDate < liveDate && r > 0) m_totalBars = m_histCount + m_liveCount;
        } else if (m_lastBarDate == 0 || m_histCount == 0 || !IsSamePeriod(key, liveDate, m_lastBarDate, TRUE)) {
            m_totalBars = m_histCount + m_liveCount;
        }
    }
    return r;
}

// Converts the whole minute list again on each call, so a minute still in progress takes its
// latest values. Without a valid quote or date it returns 0. When the minute records can't be had
// or stored it returns m_liveCount, which SyncLastBar reads as "nothing new".
int CTAObj::BuildMinuteBars(CStockKey* key, int tickKind, int reserved) {
    if (!key || !key->IsQuoteValid()) return 0;
    int q = QuoteDate(key);
    if (q == 0) return 0;
    const int mult = QuoteVolumeFactor(key);
    auto* ta = dynamic_cast<CTAStockKey*>(key);
    if (!ta) return m_liveCount;
    if (m_liveCount > 0) key->IsTickUpdated(tickKind);
    int f = GetFrequency(key);
    ta->UpdateMinTickData(f);
    const std::vector<QVMinTick>& mins = ta->GetMinTickData(f);
    int n = static_cast<int>(mins.size());
    if (n == 0) return m_liveCount;
    if (n > m_curCapacity && !AllocLive(n)) return m_liveCount;
    m_curCount = n;
    for (int i = 0; i < n; ++i) {
        const QVMinTick& m = mins[static_cast<size_t>(i)];
        QVHistData& b = m_curBars[static_cast<size_t>(i)];
        b = QVHistData{};
        b.tradeDate = q;
        b.date = m.date;
        // Seconds of the day become HHMMSS as one number: 34215 gives 9 * 10000 + 30 * 100 + 15 =
        // 93015.
        b.time = m.secs / 3600 * 10000 + m.secs / 60 % 60 * 100 + m.secs % 60;
        b.open = m.open;
        b.high = m.high;
        b.low = m.low;
        b.close = m.close;
        b.seq = m.seq;
        b.volume = m.volume == kTAMissingInt ? 0.0 : static_cast<double>(m.volume) * mult / m_lotSize;
    }
    // While no live bar has a slot in the price series (m_curSlot below 0), the range m_curFrom to
    // m_curTo spans the full list. Once merged, the range describes what the series shows, and the
    // merge methods keep it.
    if (m_curSlot < 0) {
        m_curSlot = -1;
        m_curFrom = 0;
        m_curTo = n - 1;
    }
    return n;
}

// Makes one bar per tick for the first n ticks. Existing room is reused and only the tail is
// filled; otherwise a larger list is built and filled from tick 0.
int CTAObj::BuildTickBars(CStockKey* key, int kind, int n) {
    if (!key || n <= 0 || !key->IsQuoteValid()) return 0;
    int q = QuoteDate(key);
    if (q == 0) return 0;
    // The history already reaches the quote's day, so building its ticks would show that day
    // twice. Returning m_liveCount reports no new bars.
    if (m_lastBarDate >= q) return m_liveCount;
    if (!m_curBars.empty() && m_curCapacity >= n) {
        // Only the ticks after those already filled (the last one again: its
        // volume may have grown).
        int from = n <= m_liveCount ? std::max(m_curCount - 1, 0) : m_curCount;
        // The tick count can fall below the bars already filled; the start must then not lie past
        // the new end.
        from = std::min(from, n);
        FillTickBars(key, m_curBars.data(), kind, q, from, n);
        m_curCount = n;
    } else {
        // Spare room of a tenth, at least 1000 bars, keeps most new ticks from causing a new
        // allocation: 5000 ticks get 6000 slots, 20000 get 22000.
        int reserve = std::max(1000, n / 10);
        std::vector<QVHistData> grown;
        try {
            grown.resize(static_cast<size_t>(n + reserve));
        } catch (const std::bad_alloc&) {
            return 0;
        }
        // The new list is swapped in only after its allocation succeeded, so a failure above
        // leaves the old bars usable. The swap also brings in blank bars, hence the fill from 0
        // below.
        m_curBars.swap(grown);
        m_curCapacity = n + reserve;
        m_curCount = n;
        FillTickBars(key, m_curBars.data(), kind, q, 0, n);
    }
    if (m_curSlot < 0) {
        m_curSlot = -1;
        m_curFrom = 0;
        m_curTo = n - 1;
    }
    return n;
}

// Writes bars `from` up to but not including `to`, each at the index of its tick. The caller must
// have made room for `to` bars, since the size isn't known here.
bool CTAObj::FillTickBars(CStockKey* key, QVHistData* bars, int kind, int tradeDate, int from, int to) {
    if (!bars || !key) return false;
    std::vector<CStockKey::SegParam> segs;
    key->GetSegDataParam(segs);
    int tickType = key->GetTickType(kind);
    int priceField = key->GetSymbolType() == 17 ? 49 : 48;
    const int mult = QuoteVolumeFactor(key);
    for (int b = from; b < to; ++b) {
        QVHistData& r = bars[b];
        r = QVHistData{};
        r.tradeDate = tradeDate;
        int secs = key->GetTickField(kind, b, 47);
        // A missing or non-positive time becomes 0. The missing marker must be tested before the
        // arithmetic, or it would yield a meaningless clock time.
        r.time = secs < 1 || secs == kTAMissingInt ? 0 : secs / 3600 * 10000 + secs / 60 % 60 * 100 + secs % 60;
        // For these three tick types each tick carries its own date. Failing that, the date comes
        // from the segment list, but just when it holds a single segment; with several, the tick's
        // day would be ambiguous and the date stays missing.
        int date = (tickType == 7 || tickType == 44 || tickType == 45) ? key->GetTickField(kind, b, 535) : kTAMissingInt;
        if (!IsValidPositive(date)) date = segs.size() <= 1 && !segs.empty() ? segs[0].date : kTAMissingInt;
        r.date = date;
        r.open = r.high = r.low = r.close = key->GetTickField(kind, b, priceField);
        int vol = key->GetTickField(kind, b, 51);
        // Rounds to the nearest whole unit by adding half a lot before the integer division: with
        // a lot size of 1000, 1499 gives 1 and 1500 gives 2. The 64-bit product keeps a large
        // volume from overflowing.
        r.volume = vol == kTAMissingInt ? 0.0
                                        : static_cast<double>((static_cast<int64_t>(vol) * mult + m_lotSize / 2) /
                                                              std::max(m_lotSize, 1));
        r.seq = b;
    }
    return true;
}

// Fills `count` ticks from `from` into the live list and brings the series up to date where it
// shows them. It doesn't shift the series, so it suits ticks that already have their slots.
bool CTAObj::AppendTickBars(CStockKey* key, int kind, int from, int count) {
    auto price = GetPriceSeries();
    if (!key || !price || from < 0 || count < 0) return false;
    const int q = QuoteDate(key);
    if (q == 0) return false;
    const int end = from + count;
    if (end > static_cast<int>(m_curBars.size())) return false;   // BuildTickBars makes the room
    FillTickBars(key, m_curBars.data(), kind, q, from, end);
    // The max keeps a refill of earlier ticks from shortening the list.
    m_curCount = std::max(m_curCount, end);
    if (m_curSlot < 0) return RecacheSeries(key);
    // Bars are copied only when the filled ticks meet the shown range. The copy then covers that
    // whole range, starting at m_curSlot and limited to the data slots behind it, so blank future
    // slots aren't overwritten.
    if (end >= m_curFrom && m_curTo >= from) {
        QVHistData* bars = price->GetBars();
        const int room = price->GetDataCount() - m_curSlot;
        if (bars && room > 0) CopyLiveBars(bars + m_curSlot, room, m_curFrom, m_curTo);
        RecacheSeries(key);
    }
    return true;
}

// Builds the day's single bar in m_curBars[0] from the quote fields. The result is a live count
// for SyncLastBar: 1 when the quote needs a bar of its own, m_liveCount when it falls in the
// newest bar's period, 0 otherwise. The bar is filled even when 0 is returned, so the merge
// methods can still read it.
int CTAObj::BuildQuoteBar(CStockKey* key) {
    if (!key || !key->IsQuoteValid()) return 0;
    int q = QuoteDate(key);
    if (q == 0) return 0;
    // The last price (field 48) must be there; symbol type 17 closes at
    // field 49.
    const int last = key->GetField(48);
    if (!IsValidQuoteValue(last, key->GetSymbolType(), key->GetSubType())) return 0;
    const int close = key->GetSymbolType() == 17 ? key->GetField(49) : last;
    if (m_curBars.empty()) {
        if (!AllocLive(1)) return 0;
        m_curCount = 1;
    }
    QVHistData& r = m_curBars[0];
    r = QVHistData{};
    r.tradeDate = r.date = q;
    // Open, high and low may be 0 or missing while a last price exists. The last price stands in,
    // because a zero low would pull the chart's range down to 0.
    auto orLast = [&](int v) { return v == 0 || v == kTAMissingInt ? last : v; };
    r.open = orLast(key->GetField(7));
    r.high = orLast(key->GetField(8));
    r.low = orLast(key->GetField(9));
    r.close = close;
    CString text;
    int vol = key->GetFieldString(52, text);
    const int mult = QuoteVolumeFactor(key);
    if (vol == kTAMissingInt) r.volume = 0.0;
    else if (key->GetSymbolType() == 12) r.volume = std::atof(text.GetString());
    else r.volume = static_cast<double>(mult) * vol / m_lotSize;
    auto price = GetPriceSeries();
    // With no price series yet there is nothing to compare with, so a dated bar counts as new and
    // ReloadBars can create the series from it.
    if (!price) return IsValidPositive(r.tradeDate) ? 1 : 0;
    int li = price->GetShown() + price->GetLead() - 1;
    const QVHistData* bars = price->GetBars();
    if (li < 0 || li >= price->GetRecordCount() || !bars) return 0;
    const QVHistData& l = bars[li];
    int f = GetFrequency(key);
    // Frequencies 14 to 16 pass whatever m_lastBarDate says: SetPeriodKey may date their bars
    // later than the quote, so a plain date comparison can't tell whether the quote is new.
    if (IsValidPositive(l.tradeDate) && (m_lastBarDate < q || tafreq::IsQHY(f))) {
        if (m_curSlot < 0) {
            m_curSlot = -1;
            m_curFrom = m_curTo = 0;
        }
        if (q == l.tradeDate) return 0;
        return IsSamePeriod(key, q, l.tradeDate, TRUE) ? m_liveCount : 1;
    }
    return 0;
}

// Rewrites the bar cache after the bars changed. A negative `from` rewrites it whole; otherwise
// the slots before `from` must be unchanged, as their cache entries are kept.
bool CTAObj::RecacheSeries(CStockKey* key, int from) {
    auto price = GetPriceSeries();
    if (!price || !key) return false;
    // The newest bar may have moved on: date the blank slots after it again
    // (their old dates are cleared first, from wherever they began).
    if (from >= 0 && price->GetDatedFrom() > 0) from = std::min(from, price->GetDatedFrom());
    price->ExtendDates();
    if (from >= 0) return CacheBarsFrom(price->GetBars(), price->GetRecordCount(), key, price->GetDataCount(), from);
    return CacheBars(price->GetBars(), price->GetRecordCount(), key, price->GetDataCount());
}

// Updates the series other than the bars (type 0) from live data, by one call for day and longer
// periods and another for minutes and ticks. The first failure ends the loop, so the later series
// are then not refreshed.
bool CTAObj::RefreshInstantSeries(CStockKey* key) {
    if (!key) return false;
    const int f = GetFrequency(key);
    const bool daily = tafreq::IsDWM(f) || tafreq::IsAdjustDWM(f) || tafreq::IsQHY(f);
    // A copy: the refresh writes into the series, never into the list.
    const std::vector<std::shared_ptr<CTADataSeries>> series = m_series;
    for (const auto& s : series) {
        if (!s || s->GetType() == 0) continue;   // the bars
        if (!(daily ? s->RefreshInstantValue(key, f) : s->PrimeMinuteTickData(key, f))) return false;
    }
    return true;
}

bool CTAObj::HasInstantSeries() const {
    for (const auto& s : m_series)
        if (s && s->GetType() != 0) return true;
    return false;
}

void CTAObj::MarkServerSeriesStale() {
    for (const auto& s : m_series)
        if (s && s->GetType() != 0) {
            m_serverSeriesStale = true;
            return;
        }
}

// Brings the live bars into the price series, choosing the merge by frequency, or creates the
// series from them when there is none. When the day or live merge returns false, the full recache
// below still runs.
bool CTAObj::ReloadBars(CStockKey* key, int newCount, int nSlots, int nShown, int nLead, int nFuture, int nAfter) {
    if (m_curBars.empty()) return false;
    // New bars move the bars under the server series' values.
    if (newCount > 0) MarkServerSeriesStale();
    int f = GetFrequency(key);
    if (GetPriceSeries()) {
        if (tafreq::IsQHY(f)) MergeQuoteQHY(key, newCount);
        else if (tafreq::IsWAdjustW(f) || tafreq::IsMAdjustM(f)) MergeQuotePeriod(key, newCount, true);
        else if (tafreq::IsDAdjustD(f)) {
            // A merged day has cached the bars already.
            if (MergeQuoteDay(key)) return true;
        }
        else if (MergeLiveBars(key, newCount, nSlots, nShown, nLead, nFuture, nAfter)) return true;   // cached
        return RecacheSeries(key);
    }
    int n = CTADataSeries::ArraySize(nSlots, nShown, nLead, nAfter);
    if (n <= 0) return false;
    std::vector<QVHistData> records(static_cast<size_t>(n));
    int take = std::min(n, m_liveCount);
    // When the array is smaller than the live list, the newest bars win: 300 slots and 1000 live
    // bars show bars 700 to 999.
    m_curFrom = n < m_liveCount ? m_liveCount - n : 0;
    m_curTo = m_liveCount - 1;
    CopyLiveBars(records.data(), take, m_curFrom, m_curTo);
    m_curSlot = 0;
    AddSeries(key, 0, nullptr, records.data(), n, 0, nSlots, nShown, nLead, nFuture, nAfter);
    return RecacheSeries(key);
}

bool CTAObj::MergeQuoteDay(CStockKey* key) {
    auto price = GetPriceSeries();
    int q = QuoteDate(key);
    if (m_curBars.empty() || !key || !price || q == 0) return false;
    // The data slots end at d; the newest bar is at d - 1 and anything behind it is blank future.
    // The period and live merges use the same bound.
    int d = std::min(price->GetShown() + price->GetLead() + price->GetAfter(), price->GetRecordCount());
    if (d <= 0 || m_lastBarDate >= q) return false;
    QVHistData* bars = price->GetBars();
    const QVHistData& c = m_curBars[0];
    // A trade in the newest bar's day rewrites that bar alone: the bar cache
    // is written again from it on; a new day moves every bar.
    int from = -1;
    if (IsSamePeriod(key, q, bars[d - 1].tradeDate, TRUE)) {
        from = d - 1;
        QVHistData& r = bars[d - 1];
        r.tradeDate = c.tradeDate;
        r.time = c.time;
        r.open = c.open;
        r.high = c.high;
        r.low = c.low;
        r.close = c.close;
        r.volume = c.volume;
    } else {
        ShiftBarsLeft(bars, d, 1);
        bars[d - 1] = c;
        SetPeriodKey(key, &bars[d - 1]);
        m_barAppended = true;
    }
    m_curFrom = m_curTo = 0;
    m_curSlot = d - 1;
    return RecacheSeries(key, from);
}

// Merges the quote into the newest period bar, or opens a new one. With `skip` set, a history that
// already reaches the quote's day counts as done and nothing changes.
bool CTAObj::MergeQuotePeriod(CStockKey* key, int newCount, bool skip) {
    auto price = GetPriceSeries();
    if (m_curBars.empty() || !price || !key || !key->IsQuoteValid()) return false;
    int q = QuoteDate(key);
    int d = std::min(price->GetShown() + price->GetLead() + price->GetAfter(), price->GetRecordCount());
    if (d <= 0 || q == 0) return false;
    if (skip && m_lastBarDate >= q) return true;
    QVHistData* bars = price->GetBars();
    if (IsSamePeriod(key, q, bars[d - 1].tradeDate, TRUE)) {
        if (!IsValidPositive(bars[d - 1].tradeDate)) bars[d - 1] = m_curBars[0];
        else MergeQuoteIntoPeriodBar(&bars[d - 1], key, skip);
    } else {
        // m_lastBarVolume is what the merge adds to the day's volume for the earlier part of the
        // period. A new period has no earlier part, so it must restart at 0.
        m_lastBarVolume = 0;
        // A blank last slot is filled in place; shifting for it would lose the oldest bar for
        // nothing.
        if (IsValidPositive(bars[d - 1].tradeDate)) ShiftBarsLeft(bars, d, 1);
        bars[d - 1] = m_curBars[0];
        SetPeriodKey(key, &bars[d - 1]);
        m_barAppended = true;
    }
    m_curFrom = m_curTo = 0;
    m_curSlot = d - 1;
    return RecacheSeries(key);
}

// Combines the server's newest bar with the day's quote bar and writes the prices and volume,
// leaving the bar's dates alone. It starts from the server's bar and not from the chart's own, so
// repeated quotes don't add the day's volume again and again.
bool CTAObj::MergeQuoteIntoPeriodBar(QVHistData* bar, CStockKey* key, bool onlyWhenNewer) {
    int f = GetFrequency(key);
    bool week = tafreq::IsWAdjustW(f), month = tafreq::IsMAdjustM(f);
    bool qhy = tafreq::IsQHY(f);
    if (!bar || !key || !(week || month || qhy)) return false;
    // The server's week or month bar already holds the quote's day here; adding the live volume
    // would count the day twice.
    if (!qhy && IsHistoryCurrent(key)) return false;
    QVHistData k = NewestServerBar(key, GetHistFrequency(key, f));
    int bd = AnchorDate(*bar), kd = AnchorDate(k);
    if (!IsValidPositive(bd) || !IsValidPositive(kd)) return false;
    if (onlyWhenNewer && bd < kd) return false;
    int q = QuoteDate(key);
    if (m_curBars.empty() || q == 0) return false;
    const QVHistData& c = m_curBars[0];
    auto replace = [&] {
        bar->open = c.open;
        bar->high = c.high;
        bar->low = c.low;
        bar->close = c.close;
        bar->volume = c.volume;
    };
    // With a server bar of high 105 and low 98, a day of high 107 and low 101 gives 107 and 98. A
    // day volume of 300 and an earlier volume of 1200 give 1500.
    auto merge = [&] {
        bar->open = k.open;
        bar->high = std::max(k.high, c.high);
        bar->low = std::min(k.low, c.low);
        bar->close = c.close;
        bar->volume = c.volume + m_lastBarVolume;
    };
    if (week) {
        if (!tadate::IsValid(q) || !tadate::IsValid(kd) || tadate::WeekStart(q) != tadate::WeekStart(kd)) replace();
        else merge();
    } else if (month) {
        // Dividing by 100 drops the day and keeps the year: 20240517 gives 202405. A server bar of
        // another month has nothing to add, so the quote alone makes the bar.
        if (q / 100 != kd / 100) replace();
        else merge();
    } else {
        if (!IsQuoteInLastBarMonth(key, f)) return true;
        int kc = IsValidPositive(k.date) ? k.date : k.tradeDate;
        // A server bar dated before the chart's bar belongs to an earlier period, so the quote
        // replaces the values. On equal dates the two are merged unless the server already has the
        // day; a later server bar leaves the chart's bar unchanged.
        if (kc < bd) replace();
        else if (kc == bd && !IsHistoryCurrent(key)) merge();
    }
    return true;
}

// Moves the newest live bars into the series for the frequencies the other merges don't take. True
// means the cache is written too; false leaves that to ReloadBars. A changed number of shown bars
// goes to RemapLiveBars, since the array itself must be rebuilt.
bool CTAObj::MergeLiveBars(CStockKey* key, int newCount, int nSlots, int nShown, int nLead, int nFuture, int nAfter) {
    auto price = GetPriceSeries();
    if (m_curBars.empty() || m_liveCount <= 0 || !price || !key || !key->IsQuoteValid() || QuoteDate(key) == 0)
        return false;
    if (m_curBars[static_cast<size_t>(m_liveCount - 1)].tradeDate <= m_lastBarDate) return false;
    int d = std::min(price->GetShown() + price->GetLead() + price->GetAfter(), price->GetRecordCount());
    if (d <= 0) return false;
    QVHistData* bars = price->GetBars();
    if (newCount < 1) {
        // The newest bar alone changed.
        bars[d - 1] = m_curBars[static_cast<size_t>(m_liveCount - 1)];
        return RecacheSeries(key, d - 1);
    }
    if (nShown != price->GetShown()) return RemapLiveBars(key, newCount, nSlots, nShown, nLead, nFuture, nAfter);
    if (nLead != price->GetLead() || nAfter != price->GetAfter()) return false;
    if (newCount < d) {
        ShiftBarsLeft(bars, d, newCount);
        CopyLiveBars(bars + d - newCount, newCount, m_liveCount - newCount, m_liveCount - 1);
        m_barAppended = true;
        if (m_curSlot < 0) {
            m_curFrom = 0;
            m_curSlot = d - newCount;
            m_curTo = newCount - 1;
        } else {
            // The range grows at its end while its first slot moves left. With m_curSlot 2 and 3
            // new bars the slot becomes -1: one live bar has left, so m_curFrom goes up by 1 and
            // the slot returns to 0.
            m_curTo += newCount;
            m_curSlot -= newCount;
            if (m_curSlot < 0) {
                // Live bars moved out at the front: name the first one left.
                m_curFrom += -m_curSlot;
                m_curSlot = 0;
            }
        }
    } else {
        std::fill(bars, bars + price->GetRecordCount(), QVHistData{});
        CopyLiveBars(bars, d, m_liveCount - d, m_liveCount - 1);
        m_curSlot = 0;
        m_curFrom = m_liveCount - d;
        m_curTo = m_liveCount - 1;
        m_barAppended = true;
    }
    return RecacheSeries(key);
}

// Builds a new array for the changed layout: history bars first, live bars at the end of the data,
// blank slots behind. The old series is held by `price` while its bars are read, and AddSeries
// then gets the new records.
bool CTAObj::RemapLiveBars(CStockKey* key, int newCount, int nSlots, int nShown, int nLead, int nFuture, int nAfter) {
    auto price = GetPriceSeries();
    if (m_curBars.empty() || m_liveCount <= 0 || !price || !key) return false;
    if (m_curBars[static_cast<size_t>(m_liveCount - 1)].tradeDate <= m_lastBarDate) return false;
    int n = CTADataSeries::ArraySize(nSlots, nShown, nLead, nAfter);
    int d = nLead + nShown + nAfter;
    if (n <= 0 || d <= 0) return false;
    std::vector<QVHistData> records;
    try {
        records.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (m_liveCount < d) {
        // The live bars end the data; the newest history bars of the old
        // array (those before its live bars) go right before them.
        const QVHistData* old = price->GetBars();
        const int oldData = price->GetDataCount();
        const int histEnd = m_curSlot >= 0 ? std::min(m_curSlot, oldData) : oldData;
        const int slot = d - m_liveCount;
        // With 250 data slots and 100 live bars, slot is 150. If the old array has 200 history
        // bars, its bars 50 to 199 fill slots 0 to 149; if it has 80, they go to slots 70 to 149
        // and the first 70 stay blank.
        const int keep = old ? std::min(slot, histEnd) : 0;
        if (keep > 0)
            std::memcpy(records.data() + slot - keep, old + histEnd - keep, sizeof(QVHistData) * static_cast<size_t>(keep));
        CopyLiveBars(records.data() + slot, m_liveCount, 0, m_liveCount - 1);
        if (nShown < price->GetShown()) m_barAppended = true;
        m_curFrom = 0;
        m_curSlot = slot;
    } else {
        CopyLiveBars(records.data(), d, m_liveCount - d, m_liveCount - 1);
        m_curSlot = 0;
        m_curFrom = m_liveCount - d;
    }
    std::fill(records.begin() + d, records.end(), QVHistData{});
    m_curTo = m_liveCount - 1;
    if (!AddSeries(key, 0, nullptr, records.data(), n, 0, nSlots, nShown, nLead, nFuture, nAfter)) return false;
    return RecacheSeries(key);
}

// ---- period tests ------------------------------------------------------------------------

int CTAObj::GetBarTimeKey(CStockKey* key, const QVHistData* bars, int i) const {
    // The index has no upper check here, so the caller must keep it within the array.
    if (!bars || i < 0) return 0;
    return GetBarTimeKey(key, bars[i]);
}

// Tells whether the server's history already includes the quote's day. The acknowledged date
// decides when there is one, with 19700101 taken as none; otherwise the newest server bar's date
// does.
bool CTAObj::IsHistoryCurrent(CStockKey* key) const {
    int q = QuoteDate(key);
    if (!IsValidPositive(q)) return false;
    int h = GetHistFrequency(key, GetFrequency(key));
    int ack = key->GetHistAckDate(h);
    if (IsValidPositive(ack) && ack != 19700101) return q == ack;
    QVHistData k = NewestServerBar(key, h);
    return IsValidPositive(k.tradeDate) && q == k.tradeDate;
}

// Compares the quote's month with the latest month among the chart's bars and the server's newest
// bar. Unknown dates give true, so no new period is opened on missing data.
bool CTAObj::IsQuoteInLastBarMonth(CStockKey* key, int frequency) const {
    if (!key) return true;
    int m = 0;
    if (auto price = GetPriceSeries()) {
        const QVHistData* bars = price->GetBars();
        for (int i = 0; i < price->GetDataCount(); ++i)
            if (IsValidPositive(bars[i].tradeDate)) m = std::max(m, bars[i].tradeDate);
    }
    QVHistData k = NewestServerBar(key, GetHistFrequency(key, frequency));
    if (IsValidPositive(k.tradeDate)) m = std::max(m, k.tradeDate);
    int q = QuoteDate(key);
    if (m == 0 || q == 0) return true;
    // Months are counted across years: 20250103 against 20241231 is 12 * 1 + (1 - 12) = 1, a later
    // month, so false. Against 20250331 it is -2, so true.
    return 12 * (q / 10000 - m / 10000) + (q / 100 % 100 - m / 100 % 100) <= 0;
}

// Dates a newly opened bar of frequencies 14 to 16 by its period. The later of the bar's and the
// server's dates is used; if they are equal and the history lacks the quote's day, the server's
// date is moved on by one period.
void CTAObj::SetPeriodKey(CStockKey* key, QVHistData* bar) const {
    if (!key || !bar) return;
    int f = GetFrequency(key);
    int months = QHYMonths(f);
    if (months == 0) return;
    QVHistData k = NewestServerBar(key, GetHistFrequency(key, f));
    if (!IsValidPositive(k.tradeDate)) return;
    int keyDate;
    if (bar->tradeDate < k.tradeDate) keyDate = k.tradeDate;
    else if (bar->tradeDate > k.tradeDate) keyDate = bar->tradeDate;
    else if (IsHistoryCurrent(key)) keyDate = k.tradeDate;
    else {
        int y = k.tradeDate / 10000, m = k.tradeDate / 100 % 100, d = k.tradeDate % 100;
        // With 3 months, a server date of 20240930 moves to month 12 of the same year, and one in
        // month 12 moves to month 3 of the next.
        if (m + months > 12) {
            y += 1;
            m = months;
        } else {
            m += months;
        }
        keyDate = y * 10000 + m * 100 + d;
    }
    bar->tradeDate = bar->date = keyDate;
}

// Decides whether two dates share a bar. Missing, placeholder or invalid dates count as the same
// period, so that a bad date never pushes a new bar into the chart. Minute and tick frequencies
// reach the end and give 0.
int CTAObj::IsSamePeriod(CStockKey* key, int a, int b, BOOL extend) const {
    if (a == 0 || b == 0 || a == 19700101 || b == 19700101) return 1;
    if (!tadate::IsValid(a) || !tadate::IsValid(b)) return 1;
    int f = GetFrequency(key);
    // The two dates aren't compared for these frequencies; the quote's month against the latest
    // known bar decides instead.
    if (tafreq::IsQHY(f)) return IsQuoteInLastBarMonth(key, f) ? 1 : 0;
    // With `extend`, two dates both covered by the history count as one period, as neither calls
    // for a new bar: with a last history date of 20240517, the days 20240515 and 20240516 give 1.
    auto neitherAfter = [&] { return a <= m_lastBarDate && b <= m_lastBarDate; };
    if (tafreq::IsWAdjustW(f)) {
        if (tadate::WeekStart(a) == tadate::WeekStart(b)) return 1;
        return extend && neitherAfter() ? 1 : 0;
    }
    if (tafreq::IsMAdjustM(f)) {
        // One month of one year (a month number alone would join January of
        // two different years).
        if (a / 100 == b / 100) return 1;
        return extend && neitherAfter() ? 1 : 0;
    }
    if (tafreq::IsDAdjustD(f)) {
        if (a == b) return 1;
        return extend && neitherAfter() ? 1 : 0;
    }
    return 0;
}
