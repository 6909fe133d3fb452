// CTATLBObj: frequencies, loading the history and the day's bar, the bar
// copy the lines are built from, the period tests and the line building.
#include "chart/tatlbobj.h"

#include "chart/tadate.h"
#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "qvstock/stockkey.h"
#include "tlbfreq.h"
#include "win32/wnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

// Turns closing prices into a line break chart, where a bar adds a line only if its close goes
// past the last line or reverses beyond the last n lines. Records come from the stock key into the
// window m_hist, take in the day's bars from m_dayBars, are copied with gaps filled into m_bars,
// and become m_lines. Init comes before LoadHistory, because the merge reads the day's bars and
// counts it sets; LoadTAData needs a loaded window to align to. m_lastHistDate and m_place carry
// the result of the merge on to the period tests and to ExtendLines.
IMPLEMENT_DYNCREATE(CTATLBObj, CObject)

namespace {

// String ids of the line states.
constexpr UINT kStateNone = 41169;
constexpr UINT kStateRisingOn = 41196;
constexpr UINT kStateFallingOn = 41197;
constexpr UINT kStateTurnedUp = 41198;
constexpr UINT kStateTurnedDown = 41199;

// Colour entries.
constexpr int kRiseColour = 28;
constexpr int kFallColour = 29;
constexpr int kTextColour = 21;

// 19700101 is what a zero Unix time turns into, so it counts as "no date" just like 0 and the
// missing mark.
bool IsNoDate(int d) { return d == 0 || d == 19700101 || d == QV_MISSING; }

// The key's end date, else its trading date; 0 when it has neither.
int EndDateOf(CStockKey* key) {
    int d = key->GetEndDate();
    if (!IsValidPositive(d)) d = key->GetTradingDate();
    return IsValidPositive(d) ? d : 0;
}

// The newest bar of the quote library at a frequency (zero record when none).
QVHistData NewestKBar(CStockKey* key, int freq) {
    int n = 0;
    std::unique_ptr<QVHistData[]> k(key->GetNewKData(freq, -1, 0, 0, 1, FALSE, FALSE, &n));
    return k && n > 0 ? k[0] : QVHistData{};
}

} // namespace

// ---- lines ----------------------------------------------------------------------------------------

TLBLine::TLBLine(const QVHistData& bar, std::vector<double> v)
    : startTradeDate(bar.tradeDate), endTradeDate(bar.tradeDate), startDate(bar.date), endDate(bar.date),
      startTime(bar.time), endTime(bar.time), volume(bar.volume), seq(bar.seq), close(bar.close), open(bar.open),
      high(bar.high), low(bar.low), values(std::move(v)) {}

// An index outside the values gives kNoValue, the same mark the colour tests use for a line
// without colour.
double TLBLine::GetValue(int i) const {
    return i >= 0 && i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : kNoValue;
}

// ---- construction -----------------------------------------------------------------------------------

CTATLBObj::CTATLBObj() = default;
CTATLBObj::~CTATLBObj() = default;

// Top and bottom come from the area's own rectangle; only left and right are stretched to the
// window's client width. Without a live window the rectangle is returned unchanged.
RECT CTATLBObj::GetAreaRect(int area, const CWnd* wnd) const {
    RECT r = GetAreaRect(area);
    if (wnd && wnd->GetSafeHwnd()) {
        RECT client{};
        wnd->GetClientRect(&client);
        r.left = client.left;
        r.right = client.right;
    }
    return r;
}

// A mid grey stands in until Init has supplied a colour set, so drawing needs no null test of its
// own.
COLORREF CTATLBObj::Color(int entry) const { return m_colors ? m_colors->GetColor(entry) : RGB(128, 128, 128); }

// ---- frequencies ------------------------------------------------------------------------------------

int CTATLBObj::GetFrequency(CStockKey* key) const {
    if (!m_settings) return 8;
    int f = m_settingsFreq;
    const int type = m_settings->GetMainChartType();
    if (tlbfreq::IsTick(f) && (type == 4 || type == 6)) f = 8;
    if (tlbfreq::IsAdjustDWM(f) && key && !key->IsAdjustDataAvailable()) f -= 3;
    return f;
}

// Translates a chart frequency into the one asked of the library. Only symbol type 1 with
// m_showTSEKData set is mapped, for example 9 to 25; adjusted and intraday values pass through.
// Use the result for library requests, and the untranslated value for the period tests, which know
// only the chart's own numbers.
int CTATLBObj::GetHistFrequency(CStockKey* key, int freq) const {
    if (!m_showTSEKData || !key || key->GetSymbolType() != 1) return freq;
    switch (freq) {
    case 8: return 24;
    case 9: return 25;
    case 10: return 26;
    case 14: return 27;
    case 15: return 28;
    case 16: return 29;
    default: return freq;
    }
}

// Returns 0 without settings, which BuildLines and ExtendLines take as "build nothing".
int CTATLBObj::GetLineBreakCount() const { return m_settings ? m_settings->tlbLines : 0; }

BOOL CTATLBObj::IsTickUpdated(CStockKey* key, int freq) const {
    if (!key) return FALSE;
    return key->IsTickUpdated(tlbfreq::IsMin(freq) ? 51 : 1);
}

bool CTATLBObj::IsChartless(CStockKey* key) const {
    return !key || (key->GetSymbolType() == 6 && key->GetSubType() == 1);
}

// ---- loading ----------------------------------------------------------------------------------------

void CTATLBObj::Reset(CStockKey* key, BOOL releaseTypes) {
    m_mainIndicators.clear();
    m_subIndicators.clear();
    m_dayBars.clear();
    m_place[0] = m_place[1] = m_place[2] = -1;
    // Every series gives its type back at every frequency of the list: the
    // TA series their type and text, the history series its frequency.
    if (releaseTypes && key)
        for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(); ++it) {
            for (const auto& s : m_taSeries) key->RemoveTADataType(s->GetType(), *it, s->GetText().GetString());
            if (m_hasHist) key->RemoveHistDataType(GetHistFrequency(key, *it));
        }
    m_taSeries.clear();
    m_hist.clear();
    m_hasHist = false;
    m_slots = m_fetch = m_reserve = 0;
    m_priceMarks.clear();
    m_totalBars = 0;
}

// Returns FALSE both for a null key and for a call with load off, which then only resets. The
// history records themselves are not kept here; just the newest date, the count and the lot size
// are taken, and LoadHistory fills the window later.
BOOL CTATLBObj::Init(CColorSet* colors, CStockKey* key, BOOL load, BOOL releaseTypes) {
    if (!key) return FALSE;
    m_histCount = 0;
    Reset(key, releaseTypes);
    if (!load) return FALSE;
    m_colors = colors;
    const int f = GetFrequency(key);
    const int h = GetHistFrequency(key, f);
    QVHistData* raw = nullptr;
    // One record is requested, only to learn the newest history date. The array is owned here from
    // the next line on, and c stays 0 when nothing came back.
    const int n = key->GetNewHistData(h, -1, 0, 1, 0, &raw, TRUE, FALSE);
    std::unique_ptr<QVHistData[]> newest(raw);
    const int c = n > 0 && newest ? newest[n - 1].tradeDate : 0;
    m_histCount = std::max(key->GetHistDataCount(h), 0);
    m_totalBars = m_histCount;
    // The lot size has to be known before UpdateDayBars, which divides the day's volume by it. A
    // size of 0 becomes 1 so the volume is left undivided.
    m_lotSize = key->GetDBLotSize(h);
    if (m_lotSize == 0) m_lotSize = 1;
    UpdateDayBars(key);
    if (!m_dayBars.empty()) {
        m_lastHistDate = c;
        const QVHistData& last = m_dayBars.back();
        // Decides whether the day's bars count on top of the history. Intraday they do when the
        // history ends on an earlier trading date; at daily and longer frequencies they do unless
        // the day falls in the newest record's period. With 500 records and one day's bar the
        // total is 501, or 500 when the day only grows the current week.
        if (!tlbfreq::IsDailyKind(f)) {
            if (c < last.tradeDate) m_totalBars = m_histCount + GetDayBarCount();
        } else if (!(!IsNoDate(m_lastHistDate) && m_histCount > 0 &&
                     SharesPeriod(key, last.tradeDate, c, TRUE))) {
            m_totalBars = m_histCount + GetDayBarCount();
        }
    }
    return TRUE;
}

// The total is always worked out afresh from m_histCount, so repeated calls with the same day's
// bars do not add them twice. When the day's bars belong to the history the total is left alone,
// not lowered.
void CTATLBObj::UpdateTotal(CStockKey* key) {
    if (m_dayBars.empty()) return;
    const int f = GetFrequency(key);
    const QVHistData& last = m_dayBars.back();
    if (!tlbfreq::IsDailyKind(f)) {
        if (last.tradeDate > m_lastHistDate) m_totalBars = m_histCount + GetDayBarCount();
    } else if (!(!IsNoDate(m_lastHistDate) && m_histCount > 0 &&
                 SharesPeriod(key, last.tradeDate, m_lastHistDate, TRUE))) {
        m_totalBars = m_histCount + GetDayBarCount();
    }
}

// Rebuilds m_dayBars from the live quote and returns how many bars were added, not how many there
// are. A daily bar that is merely refreshed therefore returns 0, so 0 does not mean that nothing
// changed.
int CTATLBObj::UpdateDayBars(CStockKey* key) {
    if (!key || !key->IsQuoteValid()) return 0;
    const int status = key->GetField(5);
    // In these two states the day's bars are thrown away and the total goes back to the history
    // alone.
    if (status == 52 || status == 53) {
        m_dayBars.clear();
        m_totalBars = m_histCount;
        return 0;
    }
    const int before = GetDayBarCount();
    const int f = GetFrequency(key);
    const int d = EndDateOf(key);
    if (tlbfreq::IsMin(f)) {
        auto* ta = dynamic_cast<CTAStockKey*>(key);
        if (!ta || d == 0) return 0;
        // Minute bars already present are rebuilt only after a new minute tick; an empty list is
        // filled without waiting for one.
        if (!m_dayBars.empty() && !key->IsTickUpdated(51)) return 0;
        ta->UpdateMinTickData(GetHistFrequency(key, f));
        const std::vector<QVMinTick>& mins = ta->GetMinTickData(GetHistFrequency(key, f));
        if (mins.empty()) return 0;
        // The new bars are collected apart and swapped in at the end, so the early returns above
        // leave the earlier bars untouched.
        std::vector<QVHistData> bars;
        bars.reserve(mins.size());
        for (const QVMinTick& m : mins) {
            QVHistData b{};
            b.tradeDate = d;
            b.date = m.date;
            // Turns seconds since midnight into hhmmss: 34200 gives 9 hours, 570 % 60 = 30 minutes
            // and 0 seconds, so 93000. DropDayLines compares this with the end times of lines, so
            // both must stay in the same form.
            b.time = m.secs / 3600 * 10000 + m.secs / 60 % 60 * 100 + m.secs % 60;
            b.open = m.open;
            b.high = m.high;
            b.low = m.low;
            b.close = m.close;
            b.seq = m.seq;
            // The quantity is divided by the lot size to match the history's volumes: 12300 with
            // lots of 100 gives 123. A missing volume counts as 0.
            b.volume = QVIsMissing(m.volume) ? 0.0 : static_cast<double>(m.volume) / std::max(m_lotSize, 1);
            bars.push_back(b);
        }
        m_dayBars.swap(bars);
    } else if (tlbfreq::IsTick(f)) {
        return 0;
    } else {
        if (d == 0) return 0;
        // Missing prices of the bar take the last trade (field 48); the close
        // of symbol type 17 is field 49.
        const int last = key->GetField(48);
        // Without a last trade there is nothing to fill the missing prices with, so no bar is made
        // and an earlier one stays.
        if (QVIsMissing(last) || last == 0) return 0;
        const int close = key->GetSymbolType() == 17 ? key->GetField(49) : last;
        QVHistData b{};
        b.tradeDate = b.date = d;
        auto orLast = [&](int v) { return v == 0 || QVIsMissing(v) ? last : v; };
        b.open = orLast(key->GetField(7));
        b.high = orLast(key->GetField(8));
        b.low = orLast(key->GetField(9));
        b.close = QVIsMissing(close) || close == 0 ? last : close;
        CString text;
        // One call gives the volume twice: as a number, used for the zero test and the lot
        // division, and as text, which symbol type 12 reads as a decimal.
        const int vol = key->GetFieldString(52, text);
        if (vol == 0 || QVIsMissing(vol)) {
            m_dayBars.clear();
            return 0;
        }
        // The quote's volume counts in the history's unit (lots, contracts).
        if (key->GetSymbolType() == 12)
            b.volume = QVIsMissing(GetQuoteScale(key)) ? 0.0 : std::atof(text.GetString());
        else
            b.volume = static_cast<double>(vol) / std::max(m_lotSize, 1);
        // Daily and longer frequencies hold exactly one bar, which replaces the one before it.
        m_dayBars.assign(1, b);
    }
    const int added = std::max(GetDayBarCount() - before, 0);
    UpdateTotal(key);
    return added;
}

// Stops at the first series that fails, leaving those after it unrefreshed. With no series loaded
// it returns TRUE without looking at the quote.
BOOL CTATLBObj::RefreshInstantData(CStockKey* key) {
    if (!key) return FALSE;
    const int f = GetFrequency(key);
    const int h = GetHistFrequency(key, f);
    // Daily and longer series take the quote's instant values into their
    // newest record; intraday ones ask for their instant fields.
    const bool daily = tlbfreq::IsDWM(f) || tlbfreq::IsAdjustDWM(f) || tlbfreq::IsQHY(f);
    for (const auto& s : m_taSeries) {
        if (daily && !key->IsQuoteValid()) return FALSE;
        if (!(daily ? s->RefreshInstantValue(key, h) : s->PrimeMinuteTickData(key, h))) return FALSE;
    }
    return TRUE;
}

// ---- TA data series and indicators ------------------------------------------------------------------

CTADataSeries* CTATLBObj::FindTASeries(int type, const char* text) const {
    const CString t(text ? text : "");
    for (const auto& s : m_taSeries)
        if (s->GetType() == type && s->GetText() == t) return s.get();
    return nullptr;
}

void CTATLBObj::RemoveTASeries(CStockKey* key, int type, const char* text) {
    const CString t(text ? text : "");
    for (auto it = m_taSeries.begin(); it != m_taSeries.end(); ++it) {
        if ((*it)->GetType() != type || (*it)->GetText() != t) continue;
        if (key)
            for (CFreqIterator f = CFreqIterator::Begin(); f != CFreqIterator::End(); ++f)
                key->RemoveTADataType(type, *f, t.GetString());
        // Erasing invalidates the iterator, so the function returns straight away. One match is
        // enough, because LoadTAData removes the old series before it adds another with the same
        // type and text.
        m_taSeries.erase(it);
        return;
    }
}

void CTATLBObj::ResetIndicators() {
    for (const auto& i : m_mainIndicators) i->ClearValues();
    for (const auto& i : m_subIndicators) i->ClearValues();
}

// Takes the largest line count over both indicator lists, or 0 when both are empty.
int CTATLBObj::GetMaxIndicatorLines() const {
    int n = 0;
    for (const auto& i : m_mainIndicators) n = std::max(n, i->GetLineCount());
    for (const auto& i : m_subIndicators) n = std::max(n, i->GetLineCount());
    return n;
}

namespace {

// Each record begins with its date as an int. The bytes are copied out, since a char buffer read
// through an int pointer would break the aliasing rules.
int TARecordDate(const char* records, int i, int size) {
    int d;
    std::memcpy(&d, records + static_cast<size_t>(i) * static_cast<size_t>(size), sizeof d);
    return d;
}

} // namespace

// Fetches one TA series and lays it out slot by slot beside m_hist, so that index i means the same
// bar in both. A type the key does not support returns TRUE, as there is nothing to load; FALSE
// means no key, no history window, an unusable format or no memory.
BOOL CTATLBObj::LoadTAData(CStockKey* key, int indicatorId, const char* text) {
    if (!key) return FALSE;
    const char* t = text ? text : "";
    const int f = GetFrequency(key);
    int h = GetHistFrequency(key, f);
    // TA data is requested at the plain frequency: adjusted 11, 12 and 13 become 8, 9 and 10. The
    // matching further down still goes by f.
    if (tlbfreq::IsAdjustDWM(h)) h -= 3;
    const int type = GetTADataType(indicatorId);
    int format = 0;
    if (!key->IsTADataTypeSupported(type, h, &format)) return TRUE;
    if (!m_hasHist) return FALSE;
    RemoveTASeries(key, type, t);
    const int span = static_cast<int>(m_hist.size());
    void* raw = nullptr;
    const int m = std::max(key->GetNewTAData(type, h, t, m_lastSlotDate, span, &raw, &format, TRUE), 0);
    std::unique_ptr<char[]> records(static_cast<char*>(raw));
    if (format < 1 || format > 4) return FALSE;
    // A record is 8 bytes plus 8 for each format step, so format 1 takes 16 bytes and format 4
    // takes 40. The range test above keeps this size positive and bounded.
    const int size = 8 + 8 * format;
    std::vector<char> aligned;
    try {
        // Zero-filled, so slots older than the first matching record stay empty with date 0.
        aligned.assign(static_cast<size_t>(span) * static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    const char* in = records ? records.get() : nullptr;
    const int count = in ? m : 0;
    // A TA record lies after the slot's period: daily — a later date; weekly
    // — 7 days or more on; monthly — later and in another month; at other
    // frequencies every record does (nothing matches).
    auto later = [&](int c, int a) {
        if (tlbfreq::IsDAdjustD(f)) return c > a;
        if (tlbfreq::IsWAdjustW(f))
            return tadate::IsValid(c) && tadate::IsValid(a) && tadate::DayNumber(c) - tadate::DayNumber(a) >= 7;
        if (tlbfreq::IsMAdjustM(f)) return c > a && c / 100 != a / 100;
        return true;
    };
    // Finds the record in the same period as date a, starting at *pos, or returns -1. Both the
    // forward walk and the halving rely on records in ascending date order. Neighbouring slots
    // usually match within a few steps, and the halving covers larger gaps.
    auto find = [&](int a, int* pos) {
        int p = *pos;
        // A few records one by one ...
        for (int k = 0; k < 5 && p < count; ++k, ++p) {
            const int c = TARecordDate(in, p, size);
            if (c <= 0) continue;
            // The record belongs to a later slot, so *pos stays on it for the next search. With
            // slots on the 3rd, 4th and 5th and records on the 3rd and 5th, the 4th finds nothing
            // and the 5th still finds its record.
            if (later(c, a)) {
                *pos = p;
                return -1;
            }
            if (SharesPeriod(key, c, a, FALSE)) return p;
        }
        // ... then by halving the rest.
        int lo = p, hi = count - 1;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            // Undated records cannot steer the search, so k moves right to the next dated one. If
            // there is none up to hi, that whole stretch is dropped and the search goes on to the
            // left of mid.
            int k = mid;
            while (k < hi && TARecordDate(in, k, size) <= 0) ++k;
            const int c = TARecordDate(in, k, size);
            if (c <= 0) {
                hi = mid - 1;
                continue;
            }
            if (SharesPeriod(key, c, a, FALSE)) return k;
            if (later(c, a)) hi = mid - 1;
            else lo = k + 1;
        }
        return -1;
    };
    int pos = 0, lastMatch = -1;
    for (int i = 0; i < span; ++i) {
        char* slot = aligned.data() + static_cast<size_t>(i) * static_cast<size_t>(size);
        const QVHistData& bar = m_hist[static_cast<size_t>(i)];
        const int a = bar.tradeDate;
        const int c = IsValidPositive(a) ? find(a, &pos) : -1;
        if (c >= 0) {
            std::memcpy(slot, in + static_cast<size_t>(c) * static_cast<size_t>(size), static_cast<size_t>(size));
            lastMatch = c;
            // The next search starts behind the match, so a record is used as a match for one slot
            // only.
            pos = c + 1;
        } else if (lastMatch >= 0) {
            // The last matched values, undated.
            std::memcpy(slot, in + static_cast<size_t>(lastMatch) * static_cast<size_t>(size),
                        static_cast<size_t>(size));
            // The date is wiped so that a carried-over slot can be told from one with a record of
            // its own; the values stay usable.
            std::memset(slot, 0, sizeof(int));
        }
    }
    m_taSeries.push_back(std::make_shared<CTADataSeries>(type, t, format + 1, aligned.data(), span));
    return TRUE;
}

// Fills the window m_hist with slots + reserve records, newest last among the filled ones, merges
// the day's bars and rebuilds m_bars. A window without room clears the history and still returns
// TRUE. With a window already loaded nothing is fetched by the code below the m_hasHist branch;
// MergeDayBars clears the flag to force that.
BOOL CTATLBObj::LoadHistory(CStockKey* key, int slots, int fetch, int reserve) {
    if (!key) return FALSE;
    m_reserveCopy = reserve;
    const int f = GetFrequency(key);
    const int h = GetHistFrequency(key, f);
    if (slots + reserve <= 0) {
        m_hist.clear();
        m_hasHist = false;
        m_slots = m_fetch = m_reserve = 0;
        m_bars.clear();
        m_reserveCopy = m_reserveCount;
        return TRUE;
    }
    if (m_hasHist) {
        // A window of another size is moved to end at its newest record; an
        // unchanged one is only synced.
        BOOL ok = TRUE;
        if (m_slots != slots || m_reserve != reserve) ok = ReloadKWindow(key, slots, fetch, reserve);
        if (ok) {
            m_slots = slots;
            m_fetch = fetch;
            m_reserve = reserve;
        }
        SyncWindow();
        return ok;
    }
    std::vector<QVHistData> buf;
    try {
        buf.assign(static_cast<size_t>(slots + reserve), QVHistData{});
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    int filled = 0;
    if (fetch + reserve > 0) {
        QVHistData* raw = nullptr;
        // The request is capped at the window's size, since the records are copied into buf from
        // its start.
        const int n = key->GetNewHistData(h, -1, 0, std::min(fetch + reserve, slots + reserve), 0, &raw, TRUE, TRUE);
        std::unique_ptr<QVHistData[]> got(raw);
        filled = got ? std::max(n, 0) : 0;
        std::copy(got.get(), got.get() + filled, buf.begin());
        if (filled > 0) {
            m_lastHistDate = buf[static_cast<size_t>(filled - 1)].tradeDate;
            const int ack = key->GetHistAckDate(h);
            // The acknowledged date can be ahead of the newest record's date, and the later one
            // wins. Quarterly and longer series keep the record's own date.
            if (!IsNoDate(ack) && !tlbfreq::IsQHY(f)) m_lastHistDate = std::max(m_lastHistDate, ack);
            // Kept from before the day is merged: the merge sets the period's volume to this plus
            // the day's, so the day is counted once.
            if (tlbfreq::IsDailyKind(f)) m_baseVolume = buf[static_cast<size_t>(filled - 1)].volume;
        }
    }
    // The merge works on buf before it becomes the window, and it needs m_lastHistDate and
    // m_baseVolume from the block above.
    MergeDayBarsAtLoad(key, buf, filled);
    m_hist.swap(buf);
    m_hasHist = true;
    m_histFreq = h;
    m_slots = slots;
    m_fetch = fetch;
    m_reserve = reserve;
    SyncWindow();
    return TRUE;
}

// Dropping the flag makes LoadHistory fetch and merge from scratch instead of merely syncing the
// window. The unnamed argument is ignored.
BOOL CTATLBObj::MergeDayBars(CStockKey* key, int, int slots, int fetch, int reserve) {
    m_hasHist = false;
    return LoadHistory(key, slots, fetch, reserve);
}

// Takes records supplied by the caller instead of the library. They are copied, and a null pointer
// counts as no records. Day's bars and places are cleared, so the lines come from these records
// alone.
void CTATLBObj::SetHistory(const QVHistData* records, int count) {
    count = records ? std::max(count, 0) : 0;
    m_hist.assign(records, records + count);
    m_hasHist = true;
    m_slots = m_fetch = count;
    m_reserve = 0;
    m_histCount = m_totalBars = count;
    m_dayBars.clear();
    m_place[0] = m_place[1] = m_place[2] = -1;
    m_lastHistDate = count > 0 ? m_hist.back().tradeDate : 0;
    SyncWindow();
}

// Puts the day's bars into the freshly fetched window and notes where they went. m_place[0] and
// [1] are the first and last day's bar used, and [2] is the slot of the first one; all three are
// -1 when nothing was placed.
void CTATLBObj::MergeDayBarsAtLoad(CStockKey* key, std::vector<QVHistData>& slots, int filled) {
    m_place[0] = m_place[1] = m_place[2] = -1;
    if (m_dayBars.empty() || slots.empty()) return;
    const int f = GetFrequency(key);
    const int size = static_cast<int>(slots.size());
    if (tlbfreq::IsDailyKind(f)) {
        const int d = EndDateOf(key);
        if (d == 0) return;
        // The history already contains this day, so adding it again would double it. Quarterly and
        // longer series go on, because their record dates mark periods rather than days.
        if (!IsNoDate(m_lastHistDate) && m_histCount > 0 && m_lastHistDate >= d && !tlbfreq::IsQHY(f)) return;
        const QVHistData& day = m_dayBars.back();
        // The newest used slot (the filled part of the window).
        const int newest = std::clamp(filled - 1, 0, size - 1);
        QVHistData& slot = slots[static_cast<size_t>(newest)];
        const bool used = filled > 0 && IsValidPositive(slot.tradeDate);
        // The day falls in the newest record's period and grows it: high and low widen, the close
        // is replaced and the open stays. A week with a base volume of 500 and a day of 120 ends
        // up at 620.
        if (used && SharesPeriod(key, slot.tradeDate, d, TRUE)) {
            slot.high = std::max(slot.high, day.high);
            slot.low = std::min(slot.low, day.low);
            slot.close = day.close;
            if (m_lastHistDate < d || key->GetHistAckDate(m_histFreq ? m_histFreq : f) != d)
                slot.volume = m_baseVolume + day.volume;
            // The period grown by the day ends on the day (as the library
            // dates a period by its last day): its line is one of the day's.
            if (!tlbfreq::IsQHY(f) && slot.date < d) slot.date = d;
            m_place[2] = newest;
        } else {
            if (!used) {
                slot = day;
                m_place[2] = newest;
            } else if (filled < size) {
                slots[static_cast<size_t>(filled)] = day;
                m_place[2] = filled;
            } else {
                // A full window drops its oldest record to make room: with 200 slots the day lands
                // in slot 199.
                std::rotate(slots.begin(), slots.begin() + 1, slots.end());
                slots.back() = day;
                m_place[2] = size - 1;
            }
            if (tlbfreq::IsQHY(f)) DatePeriodBar(key, slots[static_cast<size_t>(m_place[2])], d);
        }
        m_place[0] = m_place[1] = 0;
        return;
    }
    if (!tlbfreq::IsMin(f)) return;
    const int dayCount = GetDayBarCount();
    const int s = std::min(filled, size);
    // The history already reaches the day, so nothing is added; at most the volume of the last
    // minute is brought up to date.
    if (s > 0 && slots[static_cast<size_t>(s - 1)].tradeDate >= m_dayBars.back().tradeDate) {
        if (slots[static_cast<size_t>(s - 1)].time == m_dayBars.back().time)
            slots[static_cast<size_t>(s - 1)].volume = m_dayBars.back().volume;
        return;
    }
    // The day's minute bars go behind the history that fits in the window.
    std::vector<QVHistData> merged(slots.begin(), slots.begin() + s);
    merged.insert(merged.end(), m_dayBars.begin(), m_dayBars.end());
    // Only the newest records that fit are kept. With 300 slots, 240 history bars and 100 minute
    // bars, 40 of the 340 drop off the front and m_place becomes 0, 99 and 200. With 350 minute
    // bars it becomes 50, 349 and 0.
    const int keep = std::min(static_cast<int>(merged.size()), size);
    std::fill(slots.begin(), slots.end(), QVHistData{});
    std::copy(merged.end() - keep, merged.end(), slots.begin());
    m_place[0] = std::max(dayCount - keep, 0);
    m_place[1] = dayCount - 1;
    m_place[2] = std::max(keep - dayCount, 0);
}

// Carries only upwards over the year end, so n must not take the month below 1. 20230831 plus 6
// gives month 14, hence February 2024, and the day steps down from 31 to 29: 20240229.
int CTATLBObj::AddMonths(int date, int n) {
    int y = date / 10000, m = date / 100 % 100 + n;
    while (m > 12) {
        m -= 12;
        ++y;
    }
    // The day kept, at most the month's last day (30 November + 3 months is
    // 28 or 29 February).
    int d = date % 100;
    while (d > 28 && !tadate::IsValid(y * 10000 + m * 100 + d)) --d;
    return y * 10000 + m * 100 + d;
}

// Gives a quarterly, half-yearly or yearly bar the date of its period in place of the trading day.
// A bar dated after the newest K bar keeps its date, and so does one for which no valid K bar date
// is found.
void CTATLBObj::DatePeriodBar(CStockKey* key, QVHistData& bar, int endDate) const {
    const int f = GetFrequency(key);
    const int h = GetHistFrequency(key, f);
    const QVHistData k = NewestKBar(key, h);
    const int kd = k.date > 0 ? k.date : k.tradeDate;
    if (!IsValidPositive(kd) || !tadate::IsValid(kd)) return;
    const int own = bar.date > 0 ? bar.date : bar.tradeDate;
    int date = own;
    if (own < kd) {
        date = kd;
    } else if (own == kd && key->GetHistAckDate(h) != endDate) {
        // The newest K bar's period is closed: the day opens the next one.
        date = AddMonths(kd, f == 14 ? 3 : f == 15 ? 6 : 12);
    }
    bar.date = bar.tradeDate = date;
}

// Must follow each change to m_hist: it rebuilds m_bars, which the line building reads, and
// m_lastSlotDate, the date LoadTAData sends with its request.
void CTATLBObj::SyncWindow() {
    // The filled records: the fetched bars, the merged day's bar and the
    // reserve; the window's trailing zero slots hold nothing.
    int used = 0;
    for (int i = static_cast<int>(m_hist.size()) - 1; i >= 0; --i)
        if (IsValidPositive(m_hist[static_cast<size_t>(i)].tradeDate)) {
            used = i + 1;
            break;
        }
    MakeBarCopy(std::vector<QVHistData>(m_hist.begin(), m_hist.begin() + used));
    m_lastSlotDate = 0;
    if (used > 0) {
        const QVHistData& r = m_hist[static_cast<size_t>(used - 1)];
        m_lastSlotDate = r.date > 0 ? r.date : r.tradeDate;
    }
    m_reserveCopy = m_reserveCount;
}

// Copies the records and fills gaps in the prices, leaving m_hist as it was. A zero open or close
// takes the close of the bar before, so an all-zero bar after a close of 500 becomes a flat bar at
// 500.
void CTATLBObj::MakeBarCopy(const std::vector<QVHistData>& records) {
    m_bars.clear();
    m_bars.reserve(records.size());
    int p = 0;
    // Leading bars have no bar before them, so the first real close in the list is used for them.
    for (const QVHistData& r : records)
        if (r.close > 0 && !QVIsMissing(r.close)) {
            p = r.close;
            break;
        }
    size_t noVolume = 0;
    for (const QVHistData& r : records) {
        QVHistData b = r;
        if (b.open == 0) b.open = p;
        if (b.close == 0) b.close = p;
        b.high = std::max(b.high, b.open);
        if (b.low > 0) {
            if (b.open < b.low) b.low = b.open;
            else if (b.close < b.low) b.low = b.close;
        } else {
            b.low = b.open;
        }
        // Written as a negation so that a NaN volume also ends up as 0.
        if (!(b.volume > 0)) {
            b.volume = 0;
            ++noVolume;
        }
        p = b.close;
        m_bars.push_back(b);
    }
    // False only when there are records and none of them has volume; an empty list counts as
    // having volume.
    m_hasVolume = noVolume != records.size() || records.empty();
}

// ---- TA data of the sub-chart settings -------------------------------------------------------------

int CTATLBObj::GetTADataType(int id) {
    if (id >= 201 && id <= 213) return 28 + (id - 201);
    switch (id) {
    case 1: case 2: case 3: case 4: return 1;
    case 5: case 41: return 2;
    case 6: case 42: return 3;
    case 7: case 43: return 4;
    case 8: return 5;
    case 9: return 6;
    case 10: return 7;
    case 11: return 8;
    case 12: return 9;
    case 13: return 10;
    case 14: case 15: return 11;
    case 16: return 12;
    case 17: case 18: return 13;
    case 19: case 54: return 14;
    case 20: return 15;
    case 21: return 16;
    case 22: case 23: case 24: case 25: case 101: case 102: case 105: case 107: return 17;
    case 26: return 18;
    case 27: case 2008: return 19;
    case 28: return 20;
    case 29: case 30: return 21;
    case 31: return 22;
    case 32: return 23;
    case 33: return 24;
    case 34: case 35: return 25;
    case 36: return 26;
    case 37: return 27;
    case 38: return 41;
    case 39: return 57;
    case 40: return 58;
    case 44: return 61;
    case 45: return 62;
    case 103: case 106: return 60;
    case 2007: return 59;
    default: return 0;
    }
}

CString CTATLBObj::GetSubChartDataText(const KChartSubChart* sub) {
    if (!sub) return CString();
    const int id = sub->indicatorId;
    // The compared symbol is looked up in the symbol table as the K-line
    // chart's sub charts look it up.
    if (id == 37) return sub->paramText.IsEmpty() ? CString() : CTAObj::GetSubChartParamText(sub, nullptr);
    if (id >= 38 && id <= 40) return sub->paramText;
    return CString();
}

// ---- cursor dates ------------------------------------------------------------------------------------

BOOL CTATLBObj::GetCursorDate(int pos, int date, int* out, BOOL reset) {
    if (!out) return FALSE;
    const int filled = std::min(m_fetch + m_reserve, static_cast<int>(m_hist.size()));
    if (filled <= 0) {
        if (date <= 0) return FALSE;
        *out = date;
        return TRUE;
    }
    if (reset) m_inspectLine = filled - 1;
    if (m_inspectLine < 0 || m_inspectLine >= static_cast<int>(m_hist.size())) return FALSE;
    const int trade = m_hist[static_cast<size_t>(m_inspectLine)].tradeDate;
    *out = trade;
    // At the end of the chart the newest date stands for the cursor's.
    if (m_inspectLine == filled - 1 && pos >= m_totalBars - 1) {
        if (date > 0 && date != 19700101) *out = date;
        else if (m_lastHistDate > 0) *out = m_lastHistDate;
    }
    return TRUE;
}

// Counts the days a bar stands for. At daily and longer frequencies that is the distance from the
// bar before, so 20240105 to 20240108 gives 3. The first slot has no bar before it and counts from
// its own date inclusively, giving 4 for the same dates.
BOOL CTATLBObj::GetDaysToDate(int date, int freq, int* days) const {
    if (!days) return FALSE;
    const int filled = std::min(m_fetch + m_reserve, static_cast<int>(m_hist.size()));
    if (filled <= 0) {
        if (date <= 0) return FALSE;
        *days = 1;
        return TRUE;
    }
    const int i = m_inspectLine;
    if (i < 0 || i >= static_cast<int>(m_hist.size())) return FALSE;
    // Whole days from one date to another; 0 when either is no date.
    auto between = [](int from, int to) {
        if (!tadate::IsValid(from) || !tadate::IsValid(to)) return 0;
        return static_cast<int>(tadate::DayNumber(to) - tadate::DayNumber(from));
    };
    const int trade = m_hist[static_cast<size_t>(i)].tradeDate;
    if (!tlbfreq::IsDailyKind(freq)) {
        *days = trade == m_lastHistDate ? between(trade, date) + 1 : 1;
        return TRUE;
    }
    if (i >= filled) return FALSE;
    if (i == 0) {
        *days = between(trade, date) + 1;
        return TRUE;
    }
    const int previous = m_hist[static_cast<size_t>(i - 1)].tradeDate;
    if (previous == 0) return FALSE;
    *days = between(previous, date);
    return TRUE;
}

// ---- period tests ----------------------------------------------------------------------------------

BOOL CTATLBObj::IsSamePeriod(CStockKey* key, int date1, int date2, BOOL strict) const {
    if (IsNoDate(date1) || IsNoDate(date2) || date1 < 19700101 || date2 < 19700101 || !tadate::IsValid(date1) ||
        !tadate::IsValid(date2))
        return TRUE;
    const int f = GetFrequency(key);
    auto beforeHist = [&] { return date2 <= m_lastHistDate && date1 <= m_lastHistDate; };
    // For these frequencies the two dates serve only the validity test above; the answer comes
    // from the newest record and the quote's end date.
    if (tlbfreq::IsQHY(f)) return IsPeriodCovered(key, f);
    switch (f) {
    case 12: {
        // Each date is moved back by its weekday to a day common to its whole week, so equal
        // results mean the same week, even across a year end.
        const int a = tadate::AddDays(date1, -(tadate::Weekday(date1) + 1));
        const int b = tadate::AddDays(date2, -(tadate::Weekday(date2) + 1));
        if (a == b) return TRUE;
        return strict && beforeHist() ? TRUE : FALSE;
    }
    case 13:
        if (strict) return date1 / 100 % 100 == date2 / 100 % 100 || beforeHist() ? TRUE : FALSE;
        return date1 / 100 == date2 / 100 ? TRUE : FALSE;
    case 11:
        if (strict) return date1 == date2 || beforeHist() ? TRUE : FALSE;
        return date1 == date2 ? TRUE : FALSE;
    default: return FALSE;
    }
}

// The general entry for period tests: it settles the plain frequencies 8, 9 and 10 itself and
// leaves the others to IsSamePeriod, with the same rules for unusable dates and for strict.
BOOL CTATLBObj::SharesPeriod(CStockKey* key, int date1, int date2, BOOL strict) const {
    const int f = GetFrequency(key);
    if (!tlbfreq::IsDWM(f)) return IsSamePeriod(key, date1, date2, strict);
    if (IsNoDate(date1) || IsNoDate(date2) || date1 < 19700101 || date2 < 19700101 || !tadate::IsValid(date1) ||
        !tadate::IsValid(date2))
        return TRUE;
    // The plain forms tell their days, Sunday-to-Saturday weeks and months
    // apart as the adjusted forms do.
    const bool same = f == 8   ? date1 == date2
                      : f == 9 ? tadate::WeekStart(date1) == tadate::WeekStart(date2)
                               : date1 / 100 == date2 / 100;
    return same || (strict && date1 <= m_lastHistDate && date2 <= m_lastHistDate) ? TRUE : FALSE;
}

// Tells whether the newest known period reaches the month of the key's end date. When there are no
// dates to compare it returns TRUE, so a new period is begun only on evidence.
BOOL CTATLBObj::IsPeriodCovered(CStockKey* key, int freq) const {
    if (!key) return TRUE;
    int d = 0;
    for (auto it = m_hist.rbegin(); it != m_hist.rend(); ++it)
        if (IsValidPositive(it->tradeDate)) {
            d = it->tradeDate;
            break;
        }
    if (m_hist.empty()) return TRUE;
    const QVHistData k = NewestKBar(key, freq);
    const int kd = k.date > 0 ? k.date : k.tradeDate;
    if (IsValidPositive(d)) {
        if (IsValidPositive(kd)) d = std::max(d, kd);
    } else if (IsValidPositive(kd)) {
        d = kd;
    } else {
        return TRUE;
    }
    const int e = EndDateOf(key);
    if (e == 0) return TRUE;
    // Months are counted from year 0 so that years compare correctly. A record of 20240331 gives
    // 24291: an end date in February gives 24290 and is covered, one in April gives 24292 and is
    // not.
    return 12 * (e / 10000) + e / 100 % 100 <= 12 * (d / 10000) + d / 100 % 100 ? TRUE : FALSE;
}

// ---- line building ---------------------------------------------------------------------------------

bool CTATLBObj::ApplyBar(const QVHistData& bar, int n) {
    if (bar.tradeDate == 0 || QVIsMissing(bar.tradeDate) || QVIsMissing(bar.time) || QVIsMissing(bar.close))
        return false;
    if (m_lines.empty()) return false;
    const double p = bar.close;
    const TLBLine& last = m_lines.back();
    const double t = last.Top(), b = last.Bottom(), colour = last.Colour();
    const int count = static_cast<int>(m_lines.size());
    // The extreme of the last n lines (fewer when fewer exist); the scan
    // ends at a line without colour.
    auto extreme = [&](bool lowest) {
        double m = lowest ? 100000000.0 : -10000000.0;
        for (int i = count - 1, k = 0; i >= 0 && k < n; --i, ++k) {
            const TLBLine& l = m_lines[static_cast<size_t>(i)];
            if (l.Colour() == TLBLine::kNoValue) break;
            m = lowest ? std::min(m, l.Bottom()) : std::max(m, l.Top());
        }
        return m;
    };
    // A continuing line starts where the last line ended, a reversal where the n-th line from the
    // end did, or the oldest if there are fewer. from refers into m_lines, so its fields are read
    // before push_back can move the storage.
    auto append = [&](std::vector<double> values, bool reversal) {
        const TLBLine& from = m_lines[static_cast<size_t>(reversal ? std::max(count - n, 0) : count - 1)];
        TLBLine line(bar, std::move(values));
        line.startTradeDate = from.endTradeDate;
        line.startDate = from.endDate;
        line.startTime = from.endTime;
        m_lines.push_back(std::move(line));
    };
    if (colour == TLBLine::kRising) {
        if (p > t) append({p, t, TLBLine::kRising}, false);
        else if (p < extreme(true)) append({b, p, TLBLine::kFalling}, true);
        else return false;
        return true;
    }
    if (colour == TLBLine::kFalling) {
        if (p < b) append({b, p, TLBLine::kFalling}, false);
        else if (p > extreme(false)) append({p, t, TLBLine::kRising}, true);
        else return false;
        return true;
    }
    return false;
}

// Rebuilds all lines from m_bars. The first line needs two different closes, so equal ones are
// passed over: 100, 100, 103 gives one rising line from 100 to 103. If the closes never differ
// there are no lines. Returning on the tests before the clear keeps the existing lines.
int CTATLBObj::BuildLines() {
    const int n = GetLineBreakCount();
    if (n <= 0) return 0;
    if (m_bars.empty() || m_totalBars == 0) return 0;
    m_lines.clear();
    const size_t count = m_bars.size();
    size_t i = 0;
    while (i < count && QVIsMissing(m_bars[i].close)) ++i;
    if (i == count) return 0;
    const QVHistData& first = m_bars[i];
    const int p0 = first.close;
    size_t j = i + 1;
    while (j < count && (QVIsMissing(m_bars[j].close) || m_bars[j].close == p0)) ++j;
    if (j >= count) return 0;
    const int p1 = m_bars[j].close;
    TLBLine line(m_bars[j], {static_cast<double>(std::max(p0, p1)), static_cast<double>(std::min(p0, p1)),
                             p1 > p0 ? TLBLine::kRising : TLBLine::kFalling});
    line.startTradeDate = first.tradeDate;
    line.startDate = first.date;
    line.startTime = first.time;
    m_lines.push_back(std::move(line));
    // The bars must be applied in time order, since each one is judged against the lines made by
    // those before it.
    for (size_t k = j + 1; k < count; ++k) ApplyBar(m_bars[k], n);
    return GetLineCount();
}

// Removes the lines the day's bars may have produced, so ExtendLines can apply those bars again
// with new prices. Lines are in order of their end, so the search runs back from the newest to the
// last one that ended before the first day's bar.
void CTATLBObj::DropDayLines(CStockKey* key) {
    if (!key || m_dayBars.empty() || m_lines.empty()) return;
    const QVHistData& first = m_dayBars.front();
    if (first.tradeDate <= 0) return;
    const int f = GetFrequency(key);
    if ((tlbfreq::IsTick(f) || tlbfreq::IsMin(f)) && first.time <= 0) return;
    // Starting at 0 means that without a cut all lines go, and ExtendLines then builds them anew
    // from m_bars.
    int cut = 0;   // every line ends after the first day's bar unless a cut is found
    for (int i = GetLineCount() - 1; i >= 0; --i) {
        const TLBLine& l = m_lines[static_cast<size_t>(i)];
        if (l.endTradeDate == 0) continue;
        if (l.endDate < first.date) {
            cut = i + 1;
            break;
        }
        if (l.endDate == first.date) {
            if (l.endTime < first.time) {
                cut = i + 1;
                break;
            }
            // A line ending exactly on the first day's bar was made by it and is dropped too.
            // Daily bars carry time 0, so this is the case they normally reach.
            if (l.endTime == first.time) {
                cut = i;
                break;
            }
        }
    }
    m_lines.erase(m_lines.begin() + cut, m_lines.end());
}

// Updates the lines after the day's bars have changed, without going through the whole history
// when older lines remain. The window must have been synced first, because both the slot taken
// from m_bars and the rebuild read it. Returns the number of lines, or 0 when nothing could be
// built.
int CTATLBObj::ExtendLines(CStockKey* key) {
    DropDayLines(key);
    const int n = GetLineBreakCount();
    if (n <= 0) return 0;
    if (!m_dayBars.empty() && m_totalBars != 0 && !m_lines.empty()) {
        // At daily, weekly and monthly frequencies a day's bar placed into
        // the series is part of its slot (the day itself, or the week or
        // month it grew): the lines come from that slot on, with the prices
        // and volume of the whole period, as a rebuild makes them.
        std::vector<const QVHistData*> bars;
        const int f = GetFrequency(key);
        const int at = m_place[2];
        if ((tlbfreq::IsDWM(f) || tlbfreq::IsAdjustDWM(f)) && at >= 0 && at < static_cast<int>(m_bars.size()))
            for (size_t i = static_cast<size_t>(at); i < m_bars.size(); ++i) bars.push_back(&m_bars[i]);
        if (bars.empty())
            for (const QVHistData& b : m_dayBars) bars.push_back(&b);
        for (const QVHistData* b : bars) {
            if (m_lines.empty()) break;
            ApplyBar(*b, n);
        }
        return GetLineCount();
    }
    if (m_totalBars != 0 && m_lines.empty()) return BuildLines();
    return 0;
}

// An index out of range and a line without colour both give the text colour.
COLORREF CTATLBObj::GetLineColor(int i) const {
    if (i < 0 || i >= GetLineCount()) return Color(kTextColour);
    const double c = m_lines[static_cast<size_t>(i)].Colour();
    if (c == TLBLine::kRising) return Color(kRiseColour);
    if (c == TLBLine::kFalling) return Color(kFallColour);
    return Color(kTextColour);
}

// Describes a line by comparing its direction with the nearest earlier line that has a colour. An
// index out of range gives an empty text.
CString CTATLBObj::GetLineStateText(int i) const {
    CString text;
    if (i < 0 || i >= GetLineCount()) return text;
    const double f = m_lines[static_cast<size_t>(i)].Colour();
    UINT id = kStateNone;
    if (f != TLBLine::kNoValue) {
        double e = TLBLine::kNoValue;
        for (int k = i - 1; k >= 0; --k)
            if (m_lines[static_cast<size_t>(k)].Colour() != TLBLine::kNoValue) {
                e = m_lines[static_cast<size_t>(k)].Colour();
                break;
            }
        // The first line has no earlier one to continue, so it counts as a turn: rising, rising,
        // falling gives 41198, 41196 and 41199.
        if (f == TLBLine::kRising) id = e == TLBLine::kRising ? kStateRisingOn : kStateTurnedUp;
        else if (f == TLBLine::kFalling) id = e == TLBLine::kFalling ? kStateFallingOn : kStateTurnedDown;
    }
    text.LoadString(id);
    return text;
}
