// CTATLBObj: the K data window -- records of the quote library's K data
// joined with the bars of the current day around a point, the window of
// slots that the history series holds moved to its newest record, and the
// server-computed data types of the pane's sub charts.
#include "chart/tatlbobj.h"

#include "chart/taobj.h"
#include "common/stock/quotecheck.h"
#include "qvstock/stockkey.h"
#include "tlbfreq.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

// The calendar date of a day's bar (its trade date when it has none).
int CalendarDate(const QVHistData& r) { return r.date > 0 ? r.date : r.tradeDate; }

// A new zeroed array of n records; null when n is 0 or memory runs out.
QVHistData* NewRecords(int n) {
    if (n <= 0) return nullptr;
    return new (std::nothrow) QVHistData[static_cast<size_t>(n)]();
}

bool IsNoDate(int d) { return d == 0 || d == 19700101 || d == QV_MISSING; }

// The key's end date, else its trading date; 0 when it has neither.
int EndDateOf(CStockKey* key) {
    int d = key->GetEndDate();
    if (!IsValidPositive(d)) d = key->GetTradingDate();
    return IsValidPositive(d) ? d : 0;
}

} // namespace

BOOL CTATLBObj::GetRecordKey(CStockKey* key, const QVHistData* records, int index, int* date, int* time,
                             int* seq) const {
    if (!records || index < 0) return FALSE;
    const QVHistData& r = records[index];
    const int f = GetFrequency(key);
    const bool intraday = tlbfreq::IsTick(f) || tlbfreq::IsMin(f);
    if (date) *date = intraday && r.date > 0 ? r.date : r.tradeDate;
    if (time) *time = r.time;
    if (seq) *seq = 0;
    return TRUE;
}

const QVHistData* CTATLBObj::GetDayBar(int i) const {
    return i >= 0 && i < GetDayBarCount() ? &m_dayBars[static_cast<size_t>(i)] : nullptr;
}

void CTATLBObj::CopyDayBars(QVHistData* dest, int from, int to) const {
    if (!dest) return;
    from = std::max(from, 0);
    to = std::min(to, GetDayBarCount() - 1);
    for (int i = from; i <= to; ++i) *dest++ = m_dayBars[static_cast<size_t>(i)];
}

int CTATLBObj::FindDayBar(int date, int time, int seq, int* how) const {
    const int count = GetDayBarCount();
    if (count == 0) return -1;
    if (date == -1) {
        if (how) *how = 2;
        return count - 1;
    }
    for (int i = 0; i < count; ++i) {
        const QVHistData& b = m_dayBars[static_cast<size_t>(i)];
        if (CalendarDate(b) == date && b.time == time && (seq == -1 || b.seq == seq)) {
            if (how) *how = 1;
            return i;
        }
    }
    for (int i = count - 1; i >= 0; --i) {
        const QVHistData& b = m_dayBars[static_cast<size_t>(i)];
        const int d = CalendarDate(b);
        if (d < date || (d == date && b.time < time)) {
            if (how) *how = 2;
            return i;
        }
    }
    return -1;
}

QVHistData* CTATLBObj::TakeDayBars(int date, int time, int seq, int max, BOOL before, BOOL inclusive, int* n) const {
    if (n) *n = 0;
    const int count = GetDayBarCount();
    if (count == 0 || max <= 0) return nullptr;
    int how = 0;
    int f = FindDayBar(date, time, seq, &how);
    int from = 0, m = 0;
    if (before) {
        if (!inclusive && how == 1) f -= 1;
        if (f < 0) return nullptr;
        m = std::min(f + 1, max);
        from = f - m + 1;
    } else {
        if (!inclusive && how == 1) f += 1;
        f = std::max(f, 0);
        m = std::min(count - f, max);
        from = f;
    }
    if (m <= 0) return nullptr;
    QVHistData* out = NewRecords(m);
    if (!out) return nullptr;
    CopyDayBars(out, from, from + m - 1);
    if (n) *n = m;
    return out;
}

QVHistData* CTATLBObj::FetchKData(CStockKey* key, int date, int time, int seq, int count, BOOL before,
                                  BOOL inclusive, int* n) try {
    if (n) *n = 0;
    if (!key || count <= 0) return nullptr;
    const int F = GetFrequency(key);
    const int H = GetHistFrequency(key, F);
    std::vector<QVHistData> k;     // the library's records, oldest first
    std::unique_ptr<QVHistData[]> day;
    int f = 0;
    // The library reads backwards from a point: `want` records ending at
    // (date, time), or the newest ones for -1.
    auto readBefore = [&](int d, int t, int want) {
        int got = 0;
        std::unique_ptr<QVHistData[]> raw(want > 0 ? key->GetNewKData(H, d, t, 0, want, TRUE, TRUE, &got) : nullptr);
        std::vector<QVHistData> out;
        if (raw && got > 0) out.assign(raw.get(), raw.get() + got);
        return out;
    };
    if (before) {
        const bool minutes = tlbfreq::IsMin(F);
        const bool daily = F >= 8 && F <= 16;
        if (minutes || (daily && (!(m_lastHistDate > 0) || m_lastHistDate != date))) {
            day.reset(TakeDayBars(date, time, minutes ? seq : -1, count, TRUE, inclusive, &f));
            if (!day) f = 0;
        }
        if (f > 0) {
            if (!GetRecordKey(key, day.get(), 0, &date, &time, &seq)) return nullptr;
            if (F == 11 && m_lastHistDate == date && m_baseVolume > 0) day[0].volume = m_baseVolume;
            inclusive = FALSE;
        }
        if (count - f > 0) {
            // One more when the point itself is to be left out.
            k = readBefore(date, time, count - f + (inclusive ? 0 : 1));
            if (!inclusive && !k.empty()) {
                int d = 0, t = 0, s = 0;
                GetRecordKey(key, &k.back(), 0, &d, &t, &s);
                if (d == date && t == time) k.pop_back();
            }
            if (static_cast<int>(k.size()) > count - f) k.erase(k.begin(), k.end() - (count - f));
        }
    } else {
        // The records after the point: the newest ones of the library that
        // lie after it (with it when inclusive), the first `count` of them.
        auto after = [&](const QVHistData& r) {
            int d = 0, t = 0, s = 0;
            GetRecordKey(key, &r, 0, &d, &t, &s);
            return d > date || (d == date && (t > time || (inclusive && t == time)));
        };
        // Newest records in doubling steps until the oldest read lies at or
        // before the point (or the library has no more).
        const int total = std::max(key->GetHistDataCount(H), 1);
        std::vector<QVHistData> newest;
        for (int want = std::max(count, 16);; want = std::min(want * 2, total)) {
            newest = readBefore(-1, 0, want);
            if (newest.empty() || !after(newest.front()) || static_cast<int>(newest.size()) < want || want >= total)
                break;
        }
        for (const QVHistData& r : newest) {
            if (after(r)) k.push_back(r);
            if (static_cast<int>(k.size()) == count) break;
        }
        int r = count - static_cast<int>(k.size());
        if (tlbfreq::IsMin(F) || F == 8 || F == 11 || (F >= 17 && F <= 22)) {
            if (!k.empty()) {
                GetRecordKey(key, &k.back(), 0, &date, &time, &seq);
                inclusive = FALSE;
            }
            day.reset(TakeDayBars(date, time, seq, r, FALSE, inclusive, &f));
            if (!day) f = 0;
        } else if ((F == 9 || F == 10 || (F >= 12 && F <= 16)) && r == 1) {
            if (!k.empty()) GetRecordKey(key, &k.back(), 0, &date, &time, &seq);
            day.reset(TakeDayBars(date, time, seq, 1, FALSE, FALSE, &f));
            // Only the bar of the newest history date is the period's.
            if (!day || f <= 0 || day[0].tradeDate != m_lastHistDate) {
                day.reset();
                f = 0;
            }
        }
    }
    const int total = static_cast<int>(k.size()) + f;
    QVHistData* out = NewRecords(total);
    if (!out) return nullptr;
    std::copy(k.begin(), k.end(), out);
    if (f > 0) std::copy(day.get(), day.get() + f, out + k.size());
    AdjustLastPeriodBar(key, &out[total - 1], f > 0, tlbfreq::IsQHY(F) ? FALSE : TRUE);
    if (n) *n = total;
    return out;
} catch (const std::bad_alloc&) {
    if (n) *n = 0;
    return nullptr;
}

void CTATLBObj::AdjustLastPeriodBar(CStockKey* key, QVHistData* bar, bool dayBar, BOOL extend) const {
    if (!key || !bar || m_dayBars.empty()) return;
    const int f = GetFrequency(key);
    if (!tlbfreq::IsDailyKind(f)) return;
    const int d = EndDateOf(key);
    if (d == 0) return;
    if (dayBar) {
        if (tlbfreq::IsQHY(f)) DatePeriodBar(key, *bar, d);
        return;
    }
    // The history already holds the day.
    if (!IsNoDate(m_lastHistDate) && m_histCount > 0 && m_lastHistDate >= d && !tlbfreq::IsQHY(f)) return;
    // Only the library's newest record is the period the day belongs to.
    const int h = GetHistFrequency(key, f);
    int got = 0;
    std::unique_ptr<QVHistData[]> newest(key->GetNewKData(h, -1, 0, 0, 1, FALSE, FALSE, &got));
    if (!newest || got <= 0 || !IsValidPositive(bar->tradeDate) || newest[0].tradeDate != bar->tradeDate ||
        newest[0].time != bar->time)
        return;
    if (!SharesPeriod(key, bar->tradeDate, d, extend)) return;
    const QVHistData& day = m_dayBars.back();
    bar->high = std::max(bar->high, day.high);
    bar->low = std::min(bar->low, day.low);
    bar->close = day.close;
    if (m_lastHistDate < d || key->GetHistAckDate(h) != d) bar->volume = m_baseVolume + day.volume;
    // The period grown by the day ends on the day, as at a load.
    if (!tlbfreq::IsQHY(f) && bar->date < d) bar->date = d;
}

BOOL CTATLBObj::ReloadKWindow(CStockKey* key, int slots, int fetch, int reserve) {
    if (!key || !m_hasHist) return FALSE;
    if (slots + reserve == static_cast<int>(m_hist.size())) return TRUE;
    return RefillKWindow(key, slots, fetch, reserve);
}

BOOL CTATLBObj::RefillKWindow(CStockKey* key, int slots, int fetch, int reserve) {
    if (!key || !m_hasHist || m_hist.empty()) return FALSE;
    // The newest record the window holds.
    int newest = -1;
    for (int i = static_cast<int>(m_hist.size()) - 1; i >= 0; --i)
        if (IsValidPositive(m_hist[static_cast<size_t>(i)].tradeDate)) {
            newest = i;
            break;
        }
    if (newest < 0) return FALSE;
    int date = 0, time = 0, seq = 0;
    if (!GetRecordKey(key, m_hist.data(), newest, &date, &time, &seq)) return FALSE;
    const int want = fetch + reserve;
    int n = 0;
    QVHistData* got = FetchKData(key, date, time, seq, want, TRUE, TRUE, &n);
    if (got && n > 0 && n < want) {
        // The library has fewer records before that point: read forwards
        // from the oldest one it gave.
        int d = 0, t = 0, s = 0;
        GetRecordKey(key, got, 0, &d, &t, &s);
        delete[] got;
        got = FetchKData(key, d, t, s, want, FALSE, TRUE, &n);
    }
    if (!got || n <= 0) {
        delete[] got;
        return FALSE;
    }
    return SetKWindow(key, slots, fetch, reserve, got, n);
}

BOOL CTATLBObj::SetKWindow(CStockKey* key, int slots, int fetch, int reserve, QVHistData* records, int n) {
    std::unique_ptr<QVHistData[]> owned(records);
    const int m = slots + reserve;
    if (!records || n <= 0 || m <= 0) return FALSE;
    std::vector<QVHistData> buf;
    try {
        buf.assign(static_cast<size_t>(m), QVHistData{});
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    std::copy(records, records + std::min(n, m), buf.begin());
    const int f = std::min(fetch, n);
    const int rest = std::max(0, n - f);
    m_hist.swap(buf);
    m_hasHist = true;
    m_slots = m - rest;
    m_fetch = f;
    m_reserve = rest;
    SyncWindow();
    // The dates the window spans: its first fetched record and its newest.
    const int last = std::min(n, m) - 1;
    GetRecordKey(key, m_hist.data(), 0, &m_viewDate[0], &m_viewTime[0], nullptr);
    GetRecordKey(key, m_hist.data(), last, &m_viewDate[1], &m_viewTime[1], nullptr);
    return TRUE;
}

// ---- server-computed data of the sub charts --------------------------------------------------------

namespace {

BOOL SubscribeSubCharts(CStockKey* key, KChartViewSettings* settings, int freq, bool add) {
    if (!settings) return FALSE;
    for (size_t i = 0; i < 6; ++i) {
        // The sixth setting is the news area's; a missing one ends the walk.
        if (i >= settings->chart.subs.size()) return FALSE;
        const KChartSubChart& sub = settings->chart.subs[i];
        const int id = sub.indicatorId;
        if (id < 1 || id > 237 || !key) continue;
        const CString text = CTATLBObj::GetSubChartDataText(&sub);
        const int type = CTATLBObj::GetTADataType(id);
        if (add) key->AddTADataType(type, freq, text.GetString());
        else key->RemoveTADataType(type, freq, text.GetString());
    }
    return TRUE;
}

} // namespace

BOOL CTATLBObj::RemoveSubChartTypes(CStockKey* key) {
    return SubscribeSubCharts(key, m_settings, GetFrequency(key), false);
}

BOOL CTATLBObj::AddSubChartTypes(CStockKey* key) {
    return SubscribeSubCharts(key, m_settings, GetFrequency(key), true);
}
