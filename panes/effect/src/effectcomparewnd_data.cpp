// The performance comparison chart's data: the date range, each symbol's
// history completed with today's bar, the common date axis and the returns.
#include "panes/effect/effectcomparewnd.h"

#include "panes/effect/effectmodedata.h"
#include "panes/effect/effectpanewnd.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <cstring>

using namespace effect;

namespace {

// There is no sign check: a negative value passes as a price unless it equals one of the three
// markers.
bool IsPrice(int v) { return v != 0 && v != 0x7FFFFFFF && v != kMissingPrice; }

// The state codes of a symbol whose trading is held ('4' and '5').
bool IsHeld(CStockKey* key)
{
    // The field holds a character code, so the plain number 4 would not match '4'.
    const int state = key->GetField(5);
    return state == '4' || state == '5';
}

// The date a record is placed by on the axis.
int PeriodDate(const QVHistData& r) { return r.date > 0 ? r.date : r.tradeDate; }

} // namespace

// The key depends on the frequency setting at the time of the call, so keys built before a change
// of frequency, such as those in m_axis, can't be compared with keys built after it. Without
// settings the key is 0.
int CEffectCompareWnd::GetPeriodKey(int date) const
{
    CEffectModeData* settings = GetSettings();
    return settings ? PeriodKey(settings->GetFreqType(), date) : 0;
}

// Both outputs stay untouched on FALSE, so a caller must test the result before it reads them.
BOOL CEffectCompareWnd::GetDateRange(CTime* start, CTime* end) const
{
    CEffectModeData* settings = GetSettings();
    if (!settings)
        return FALSE;
    const CTime now = GetPane()->GetNow();
    switch (settings->GetRangeMode()) {
    case 1:
        *start = settings->GetHistDate();
        *end = now;
        break;
    case 2:
        *start = settings->GetStartDate();
        *end = settings->GetEndDate();
        break;
    default:
        *start = PresetRangeStart(settings->GetRangeType(), now);
        *end = now;
        break;
    }
    return TRUE;
}

// Widens a weekly range to whole weeks before it builds the keys. An end on Wednesday 31 January
// 2024 moves to Saturday 3 February, while an end on Wednesday 10 January stays, since its
// Saturday is still in January.
BOOL CEffectCompareWnd::GetRangeKeys(const CTime& s, const CTime& e, int* startKey, int* endKey) const
{
    CEffectModeData* settings = GetSettings();
    if (!settings)
        return FALSE;
    const int type = settings->GetFreqType();
    int sDate = ToDateNumber(s), eDate = ToDateNumber(e);
    // GetDayOfWeek counts Sunday as 1, so a Wednesday (4) steps back 3 days to its Sunday and on 7
    // - 4 = 3 days to its Saturday.
    if (IsWeeklyFreqType(type)) {
        // The start goes back to the Sunday of its week; the end goes on to
        // the Saturday of its week when that lies in the next month.
        const CTime sunday(s.GetTime() - static_cast<std::time_t>(s.GetDayOfWeek() - 1) * 86400);
        sDate = ToDateNumber(sunday);
        const CTime saturday(e.GetTime() + static_cast<std::time_t>(7 - e.GetDayOfWeek()) * 86400);
        if (DaysInMonth(e.GetYear(), e.GetMonth()) < 0)
            return FALSE;
        if (saturday.GetMonth() != e.GetMonth())
            eDate = ToDateNumber(saturday);
    }
    *startKey = PeriodKey(type, sDate);
    *endKey = PeriodKey(type, eDate);
    return TRUE;
}

// The pointer leads into m_series. StoreSeries erases and appends there, so the result must not be
// kept across a call to it.
const CEffectCompareWnd::Series* CEffectCompareWnd::FindSeries(const CString& id) const
{
    for (const Series& s : m_series)
        if (s.id == id)
            return &s;
    return nullptr;
}

// Halves the range [lo, hi) until a record with the key turns up, and returns -1 if none does.
// When several records share the key, the index may be that of any one of them.
int CEffectCompareWnd::FindBarIndex(int key, const CString& id) const
{
    const Series* s = FindSeries(id);
    if (!s || key <= 0)
        return -1;
    // The records are in date order, so are their keys.
    size_t lo = 0, hi = s->records.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const int k = GetPeriodKey(PeriodDate(s->records[mid]));
        if (k == key)
            return static_cast<int>(mid);
        if (k < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

// Fills the one m_today slot that LoadHistory merges, so it has to run for the same key just
// before LoadHistory. The slot is reset first: an early return leaves a blank bar, not the bar of
// the symbol handled before.
void CEffectCompareWnd::MakeTodayBar(CStockKey* key)
{
    if (!GetPane() || !key)
        return;
    if (!m_today)
        m_today = std::make_unique<QVHistData>();
    *m_today = QVHistData{};
    const int time = key->GetField(3);
    if (!key->IsQuoteValid() || time == 0 || time == kMissingPrice)
        return;
    const int date = ToDateNumber(CTime(static_cast<std::time_t>(time)));
    if (IsHeld(key))
        return;
    QVHistData& bar = *m_today;
    bar.tradeDate = date;
    bar.date = date;
    bar.time = 0;
    const int last = key->GetField(48);
    bar.close = key->GetSymbolType() == 17 ? key->GetField(49) : last;
    // A field that is still zero or missing takes the last price. A zero low would otherwise win
    // the std::min when LoadHistory merges the bar.
    auto orLast = [&](int v) { return v == 0 || v == kMissingPrice ? last : v; };
    bar.open = orLast(key->GetField(7));
    bar.high = orLast(key->GetField(8));
    bar.low = orLast(key->GetField(9));
    const int volume = key->GetField(52);
    int lot = key->GetDBLotSize(GetKeyFrequency(key));
    if (lot == 0)
        lot = 1;
    // With volume 300, unit 10 and lot 1000 the bar gets 300 * 10 / 1000 = 3.0. The cast comes
    // before the product, so the product can't overflow an int.
    const int unit = std::max(key->GetField(128), 1);
    bar.volume = volume == kMissingPrice ? 0.0 : static_cast<double>(volume) * unit / lot;
}

// Fetches the history, trims it to the range and then merges or appends m_today. When no record
// results, nothing is stored and a series already held for this ID stays as it is.
void CEffectCompareWnd::LoadHistory(CStockKey* key)
{
    if (!GetPane() || !m_today || !key || !GetMainKey())
        return;
    const int freq = GetKeyFrequency(key);
    CTime s, e;
    if (!GetDateRange(&s, &e))
        return;
    const int endDate = ToDateNumber(e);
    const int n = CountPeriods(freq, s, e);
    QVHistData* raw = nullptr;
    // Ten records more than the counted periods are requested, and a negative count is taken as
    // zero: 250 periods ask for 260, -1 asks for 10.
    const int got = key->GetNewHistData(freq, endDate, 0, std::max(n, 0) + 10, 0, &raw, TRUE, TRUE);
    std::vector<QVHistData> records;
    if (raw && got > 0)
        records.assign(raw, raw + got);
    // The returned array belongs to this method. The records were copied out above, and delete[]
    // accepts null.
    delete[] raw;
    if (!records.empty())
        TrimToRange(records, freq, s, m_earliest);
    const int lastDate = records.empty() ? 0 : records.back().tradeDate;
    const QVHistData& today = *m_today;
    const int same = CheckSamePeriod(freq, today.tradeDate, lastDate, endDate);
    // The result -1 leaves today's bar out, 1 merges it into the newest record and anything else
    // appends it. With 1 but no records, the bar is appended as the sole record.
    if (same != -1 && IsPrice(today.close) && !IsHeld(key)) {
        if (same == 1 && !records.empty()) {
            if (today.tradeDate != 0) {
                // A newest record with high 105 and low 98 merged with a day of 107 and 101 ends
                // with high 107 and low 98. Its open stays, and the close becomes today's.
                QVHistData& newest = records.back();
                newest.tradeDate = today.tradeDate;
                newest.close = today.close;
                newest.high = std::max(newest.high, today.high);
                newest.low = std::min(newest.low, today.low);
                newest.volume += today.volume;
            }
        } else {
            records.push_back(today);
        }
    }
    if (!records.empty())
        StoreSeries(key->GetID(), std::move(records));
}

// Erasing before appending keeps at most one series per ID, which FindSeries relies on as it
// returns the first match.
void CEffectCompareWnd::StoreSeries(const CString& id, std::vector<QVHistData> records)
{
    m_series.erase(std::remove_if(m_series.begin(), m_series.end(), [&](const Series& s) { return s.id == id; }),
                   m_series.end());
    m_series.push_back(Series{id, std::move(records)});
}

// Returns the number of slots, 0 without settings or -1 when the range can't be worked out.
// m_lastSlot is merely reset here; DrawChart sets it from the result.
int CEffectCompareWnd::BuildDateAxis()
{
    m_axis.clear();
    m_lastSlot = -1;
    CEffectModeData* settings = GetSettings();
    if (!settings)
        return 0;
    CTime s, e;
    int startKey = 0, endKey = 0;
    if (!GetDateRange(&s, &e) || !GetRangeKeys(s, e, &startKey, &endKey))
        return -1;
    const int lower = m_earliest > 0 ? GetPeriodKey(m_earliest) : startKey;
    // The set sorts the keys and drops duplicates: a symbol with days 2 and 3 and another with
    // days 3 and 4 share an axis of three slots.
    std::set<int> keys;
    auto add = [&](const CString& id) {
        const Series* series = FindSeries(id);
        if (!series)
            return;
        for (const QVHistData& r : series->records) {
            const int k = GetPeriodKey(PeriodDate(r));
            if (k < lower)
                continue;
            // Stopping at the first key past the end relies on the records being in date order.
            if (k > endKey)
                break;
            keys.insert(k);
        }
    };
    if (CStockKey* main = GetMainKey())
        add(main->GetID());
    if (CEffectPaneWnd* pane = GetPane())
        for (int i = 0; i < 6; ++i)
            if (CStockKey* key = pane->GetOtherStockKey(i))
                add(key->GetID());
    m_axis.assign(keys.begin(), keys.end());
    return static_cast<int>(m_axis.size());
}

// Needs the axis from BuildDateAxis. Both extremes start at 0, so the zero line lies within the
// scale even if every return is positive.
void CEffectCompareWnd::ComputeReturns()
{
    m_topValue = 0;
    m_bottomValue = 0;
    auto compute = [&](const CString& id, std::deque<double>& values) {
        values.clear();
        auto it = std::find_if(m_series.begin(), m_series.end(), [&](const Series& s) { return s.id == id; });
        if (it == m_series.end() || it->records.empty() || m_axis.empty())
            return;
        std::vector<QVHistData>& recs = it->records;
        size_t w = 0;
        while (w < recs.size() && GetPeriodKey(PeriodDate(recs[w])) < m_axis.front())
            ++w;
        // All records lie before the axis. Starting again at 0 means no slot matches and each one
        // gets kMissingValue.
        if (w == recs.size())
            w = 0;
        double base = 0;
        bool haveBase = false;
        // The loop also ends when the records run out, so a list can be shorter than the axis and
        // its line stops at the symbol's last bar.
        for (size_t slot = 0; slot < m_axis.size() && w < recs.size(); ++slot) {
            size_t used;
            const bool matched = GetPeriodKey(PeriodDate(recs[w])) == m_axis[slot];
            // A slot without a bar of its own repeats the close before it. With slots 2, 3, 4 and
            // bars on 2 and 4, slot 3 uses bar 2 and w waits at bar 4. That earlier bar may also
            // lie before the axis.
            if (matched) {
                used = w;
            } else if (w > 0) {
                used = w - 1;
            } else {
                values.push_back(kMissingValue);
                continue;
            }
            // The gap is filled in the stored record itself, so a run of missing closes passes the
            // last good one along.
            if ((recs[used].close == 0 || recs[used].close == kMissingPrice) && used > 0)
                recs[used].close = recs[used - 1].close;
            const int close = recs[used].close;
            if (close != 0 && close != kMissingPrice) {
                // The first usable close becomes the base: closes of 200, 210 and 190 give 0, 5
                // and -5.
                if (!haveBase) {
                    base = close;
                    haveBase = true;
                }
                const double v = (close - base) / base * 100.0;
                values.push_back(v);
                m_topValue = std::max(m_topValue, v);
                m_bottomValue = std::min(m_bottomValue, v);
            } else {
                values.push_back(kMissingValue);
            }
            if (matched)
                ++w;
        }
    };
    if (CStockKey* main = GetMainKey())
        compute(main->GetID(), m_mainValues);
    else
        m_mainValues.clear();
    CEffectPaneWnd* pane = GetPane();
    for (int i = 0; i < 6; ++i) {
        CStockKey* key = pane ? pane->GetOtherStockKey(i) : nullptr;
        if (key)
            compute(key->GetID(), m_otherValues[i]);
        else
            m_otherValues[i].clear();
    }
}

// A held symbol, or one without a last price, takes the close of the newest history record. That
// close is returned unchecked, so callers still have to test for 0 and kMissingPrice.
int CEffectCompareWnd::GetCurrentPrice(CStockKey* key)
{
    if (!key)
        return 0;
    const int last = key->GetField(48);
    if (IsPrice(last) && !IsHeld(key))
        return last;
    QVHistData* raw = nullptr;
    const int got = key->GetNewHistData(8, -1, 0, 2, 0, &raw, TRUE, TRUE);
    const int close = raw && got > 0 ? raw[got - 1].close : 0;
    delete[] raw;
    return close;
}

// Measures from the first stored record, whereas ComputeReturns starts from the first usable close
// on the axis. A first close of 50 and a later one of 60 give 20.
double CEffectCompareWnd::ReturnOf(const Series& s, size_t index)
{
    if (s.records.empty() || index >= s.records.size())
        return kMissingValue;
    const double first = s.records.front().close;
    if (first == 0 || first == kMissingPrice)
        return kMissingValue;
    return (s.records[index].close - first) / first * 100.0;
}
