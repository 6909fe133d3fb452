// CTAObj: binding, frequencies, the series registry, history loading and the
// bar window.
#include "chart/taobj.h"

#include "chart/tadate.h"
#include "chart/taindicator.h"
#include "common/paint/colorset.h"
#include "dizi/balloonhelp.h"
#include "common/stock/quotecheck.h"
#include "pages/modes/modedata.h"
#include "qvstock/stockkey.h"
#include "tafreq.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

// Loads the bars of a symbol, keeps them in a registry of series and prepares the slots a chart
// window shows. LoadHistory clears the old state and counts the bars; UpdateData then fetches
// records for a window, merges the live bars into them, adds them as the price series and ends in
// ApplyWindow, which refreshes m_histCache. Scrolling moves the loaded bars instead of starting
// again from the newest. GetFrequency decides the effective frequency for these steps.
IMPLEMENT_DYNAMIC(CTAObj, CObject)

CTAObj::CTAObj() {
    for (int i = 0; i < 7; ++i) {
        m_chartMax[i] = kTAMissing;
        m_chartMin[i] = kTARangeMin;
    }
    m_histCache.reserve(500);
}

// The destructor is in taobj_signals.cpp (it closes the signal tooltip).

COLORREF CTAObj::GetColor(int index) const {
    return m_pColorSet ? m_pColorSet->GetColor(index) : 0;
}

namespace {

TAMainChartTypeReader g_mainChartTypeReader = nullptr;

} // namespace

void SetTAMainChartTypeReader(TAMainChartTypeReader reader) { g_mainChartTypeReader = reader; }

CModeData* CTAObj::GetKChartModeData() const {
    if (!m_pModeData) return nullptr;
    const CRuntimeClass* kchart = CRuntimeClass::FromName("CKChartModeData");
    return kchart && m_pModeData->IsKindOf(kchart) ? m_pModeData : nullptr;
}

RECT CTAObj::GetTitleRect(int i) const {
    if (i < 0 || i >= 7) return RECT{};
    return m_rcTitle[i];
}

// ---- frequencies --------------------------------------------------------------------

int CTAObj::GetFrequency(CStockKey* key) const {
    // The mode data's frequency overrides m_freq when it lies in 1 to 29. The fallback at the end
    // lowers an adjusted frequency by 3 when the key has no adjusted data; with a null key the
    // adjusted one is kept.
    int f = m_freq;
    if (m_pModeData) {
        int r = m_pModeData->GetFreqType();
        if (r >= 1 && r <= 29) f = r;
    }
    // K-line settings whose main chart at the tick frequency is of type 4 or
    // 6 chart the day bars: the K-line pane's record says so for the
    // frequency; without one, the chart settings a window hands over.
    if (tafreq::IsTick(f)) {
        CModeData* kchart = GetKChartModeData();
        int type = -1;
        if (kchart && g_mainChartTypeReader) type = g_mainChartTypeReader(kchart, f);
        else if (m_pModeData || m_hasSettings) type = m_settings.main.type;
        if (type == 4 || type == 6) return 8;
    }
    // Only the adjusted frequencies ask the quote source (a slow look-up).
    if (key && tafreq::IsAdjustDWM(f) && !key->IsAdjustDataAvailable()) return f - 3;
    return f;
}

int CTAObj::GetHistFrequency(CStockKey* key, int frequency) const {
    // For symbol type 1 with m_showTSEKData set, six frequencies map to history codes of their
    // own, such as 9 to 25; other values pass through. FetchBars and RemoveSeries share this
    // mapping, so loading and unregistering name the same history.
    if (!key || key->GetSymbolType() != 1) return frequency;
    if (!m_showTSEKData) return frequency;
    switch (frequency) {
    case 8: return 24;
    case 9: return 25;
    case 10: return 26;
    case 14: return 27;
    case 15: return 28;
    case 16: return 29;
    default: return frequency;
    }
}

// ---- series -------------------------------------------------------------------------

std::shared_ptr<CTADataSeries> CTAObj::GetPriceSeries() const {
    // Type 0 marks the price series. The shared pointer keeps it alive for the caller even if the
    // registry drops it meanwhile.
    for (const auto& s : m_series)
        if (s && s->GetType() == 0) return s;
    return nullptr;
}

// A null `text` matches every text of the type. `index` is written on a hit alone, so callers
// preset it, as UpdateData does with -1.
std::shared_ptr<CTADataSeries> CTAObj::FindSeries(int type, const char* text, int* index) const {
    for (size_t i = 0; i < m_series.size(); ++i) {
        const auto& s = m_series[i];
        if (!s || s->GetType() != type) continue;
        if (text && std::strcmp(s->GetText().GetString(), text) != 0) continue;
        if (index) *index = static_cast<int>(i);
        return s;
    }
    return nullptr;
}

bool CTAObj::AddSeries(CStockKey* key, int indicatorId, const char* text, const void* records, int count,
                       int recordKind, int nSlots, int nShown, int nLead, int nFuture, int nAfter) {
    int type = indicatorId == 0 ? 0 : GetTADataType(indicatorId);
    const char* t = text ? text : "";
    // Made first: a series whose records cannot be had replaces nothing and
    // joins nothing.
    std::shared_ptr<CTADataSeries> s;
    try {
        s = std::make_shared<CTADataSeries>(type, t, recordKind, records, count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The old series with the same type and text goes first, so that pair occurs once in m_series.
    // The new one joins at the end, which changes the indexes of the series behind the removed
    // one.
    for (size_t i = 0; i < m_series.size(); ++i) {
        if (m_series[i] && m_series[i]->GetType() == type && m_series[i]->GetText() == t) {
            m_series.erase(m_series.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    s->SetWindow(nSlots, nShown, nLead, nFuture, nAfter);
    m_series.push_back(std::move(s));
    return true;
}

int CTAObj::RemoveSeries(CStockKey* key, int index) {
    if (index < 0 || index >= static_cast<int>(m_series.size())) return 0;
    if (key) {
        const auto& s = m_series[static_cast<size_t>(index)];
        // The registration is withdrawn for every frequency the iterator yields, not just the
        // current one. This has to precede the erase, because `s` refers to the element itself.
        for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(); ++it) {
            if (s->GetType() > 0) key->RemoveTADataType(s->GetType(), *it, s->GetText());
            else key->RemoveHistDataType(GetHistFrequency(key, *it));
        }
    }
    m_series.erase(m_series.begin() + index);
    return 1;
}

void CTAObj::ClearSeries(CStockKey* key, bool unregister) {
    ClearIndicators();
    m_curBars.clear();
    m_curBars.shrink_to_fit();
    m_curCapacity = m_curCount = m_liveCount = 0;
    m_curFrom = m_curTo = -1;
    m_curSlot = -1;
    // RemoveSeries erases the entry it unregisters, so index 0 names the next series each time and
    // the loop ends. Without `unregister` the key is not told and the list is just emptied.
    if (unregister && key)
        while (!m_series.empty()) RemoveSeries(key, 0);
    m_series.clear();
    m_serverSeriesStale = false;
}

void CTAObj::ResetData(CStockKey* key, bool unregister) {
    ClearSeries(key, unregister);
    m_priceLabels.clear();
    m_priceScaleKey = PriceScaleKey{};
    m_timeLabels.clear();
    m_timeAxisKey = TimeAxisKey{};
    m_totalBars = 0;
}

// ---- live-update handshake ------------------------------------------------------------

int CTAObj::IsLiveUpdated(CStockKey* key, int frequency) const {
    if (!key) return 0;
    // AckLiveUpdate has to choose the same code, 51 for minute frequencies and 1 for the others,
    // or it would acknowledge something other than what was asked here.
    return key->IsTickUpdated(tafreq::IsMin(frequency) ? 51 : 1);
}

int CTAObj::AckLiveUpdate(CStockKey* key, int frequency, int a, int b) {
    if (!key) return 0;
    return key->UpdateTick(tafreq::IsMin(frequency) ? 51 : 1, a, b);
}

// ---- history ----------------------------------------------------------------------------

int CTAObj::QuoteDate(CStockKey* key) const {
    if (!key) return 0;
    // The trading date steps in when the key has no valid end date. 0 stands for no date, and
    // MergeLiveIntoSeries then gives up.
    int q = key->GetEndDate();
    if (!IsValidPositive(q)) q = key->GetTradingDate();
    return IsValidPositive(q) ? q : 0;
}

// Fetches the newest `count` bars of the chart frequency into *out (the
// caller frees it with delete[]). The server history holds closed periods;
// the running day comes from the live bars.
int CTAObj::FetchBars(CStockKey* key, int count, QVHistData** out, bool forLoad) {
    *out = nullptr;
    if (!key || count <= 0) return 0;
    int f = GetFrequency(key);
    int h = GetHistFrequency(key, f);
    if (tafreq::IsTick(f)) {
        QVHistTick* ticks = nullptr;
        int n = key->GetNewTickData(-1, 0, count, 0, &ticks, TRUE, FALSE);
        if (n <= 0) {
            delete[] ticks;
            return 0;
        }
        // TicksToBars takes over the tick array and frees it, so no delete follows here.
        if (!TicksToBars(&ticks, out, n)) return 0;
        return n;
    }
    // GetHistFrequency leaves 17 to 22 as they are, so this branch can differ from the next in the
    // last argument alone. Negative results count as no bars in both.
    if (f >= 17 && f <= 22)
        return std::max(key->GetNewHistData(f, -1, 0, count, 0, out, TRUE, forLoad ? FALSE : TRUE), 0);
    return std::max(key->GetNewHistData(h, -1, 0, count, 0, out, TRUE, FALSE), 0);
}

BOOL CTAObj::LoadHistory(CColorSet* colors, CStockKey* key, int barCount, bool unregister, int reserved) {
    if (!key) return FALSE;
    m_histCount = 0;
    m_lastBarDate = 0;
    m_windowMoved = false;
    // The old state is cleared before `barCount` is looked at, so a count of 0 returns FALSE with
    // the series gone. ResetData also sets m_liveCount to 0, so live bars counted below come from
    // this load.
    ResetData(key, unregister);
    if (barCount <= 0) return FALSE;
    m_pColorSet = colors;
    int f = GetFrequency(key);
    int h = GetHistFrequency(key, f);
    QVHistData* raw = nullptr;
    int m = FetchBars(key, barCount, &raw, true);
    std::unique_ptr<QVHistData[]> bars(raw);
    m_totalBars = m_histCount = key->GetHistDataCount(tafreq::IsTick(f) ? f : h);
    m_lotSize = key->GetDBLotSize(f);
    if (m_lotSize == 0) m_lotSize = 1;
    SyncLastBar(key, reserved);
    int d = m > 0 ? bars[static_cast<size_t>(m - 1)].tradeDate : 0;
    if (m_liveCount > 0 && !m_curBars.empty()) {
        m_lastBarDate = d;
        int liveDate = m_curBars[static_cast<size_t>(m_liveCount - 1)].tradeDate;
        bool add;
        // Live bars add to the total when history does not cover them yet. For 8 to 16 the period
        // decides: 500 history bars and one live bar stay 500 when the live date falls in the last
        // bar's period and become 501 otherwise.
        if (f < 8 || f > 16) add = d < liveDate;
        else add = m_lastBarDate == 0 || m_histCount == 0 || !IsSamePeriod(key, liveDate, m_lastBarDate, TRUE);
        m_totalBars = m_histCount + (add ? m_liveCount : 0);
    } else {
        m_totalBars = m_histCount;
    }
    return TRUE;
}

bool CTAObj::UpdateData(CStockKey* key, int nSlots, int nShown, int nLead, int nFuture, int nAfter, int shift,
                        bool extend) {
    if (!key) return false;
    int n = CTADataSeries::ArraySize(nSlots, nShown, nLead, nAfter);
    // ApplyWindow returns false here, because CacheBars refuses a count below 1, but an existing
    // price series still takes the new window.
    if (n <= 0) return ApplyWindow(0, nSlots, nShown, nLead, nFuture, nAfter, key);
    if (auto price = GetPriceSeries()) {
        if (shift != 0) {
            // Scrolling by bars: the stepwise loaders move the loaded bars,
            // then the window is fitted around where they stopped.
            m_windowMoved = true;
            if (shift < 0) {
                LoadOlderBars(key, nSlots, nShown, nLead, nFuture, nAfter, -shift);
            } else {
                LoadNewerBars(key, nSlots, nShown, nLead, nFuture, nAfter, shift);
                const int freq = GetFrequency(key);
                if (extend && (tafreq::IsWAdjustW(freq) || tafreq::IsMAdjustM(freq) || tafreq::IsQHY(freq)))
                    ReloadBars(key, 0, nSlots, nShown, nLead, nFuture, nAfter);
            }
            // The loaders may have put another series in the registry, so the pointer taken before
            // them is not relied on.
            price = GetPriceSeries();
            if (price && price->HasWindow(nSlots, nShown, nLead, nFuture, nAfter))
                return ApplyWindow(n, nSlots, nShown, nLead, nFuture, nAfter, key);
            return ScrollBars(key, nSlots, nShown, nLead, nFuture, nAfter) != FALSE;
        }
        if (price->HasWindow(nSlots, nShown, nLead, nFuture, nAfter))
            return ApplyWindow(n, nSlots, nShown, nLead, nFuture, nAfter, key);
        // Another window after a move by bars: fitted around the loaded bars.
        if (m_windowMoved) return ScrollBars(key, nSlots, nShown, nLead, nFuture, nAfter) != FALSE;
        // Otherwise the hosts place the window by the bars after it, counted
        // from the newest bar, so it is fetched again from the newest bar
        // (an array of the same size read with other numbers would show
        // blank slots as bars).
        int index = -1;
        FindSeries(0, nullptr, &index);
        if (index >= 0) m_series.erase(m_series.begin() + index);
        MarkServerSeriesStale();
    }
    int f = nLead + nShown + nAfter;
    std::vector<QVHistData> records;
    try {
        records.assign(static_cast<size_t>(n), QVHistData{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (f > 0) {
        QVHistData* raw = nullptr;
        // The cap at f keeps the copy within the bars asked for, even if the source returns more.
        int m = std::min(FetchBars(key, f, &raw, false), f);
        std::unique_ptr<QVHistData[]> bars(raw);
        if (m > 0) {
            std::memcpy(records.data(), bars.get(), sizeof(QVHistData) * static_cast<size_t>(m));
            int freq = GetFrequency(key);
            m_lastBarDate = bars[static_cast<size_t>(m - 1)].tradeDate;
            int ack = key->GetHistAckDate(freq);
            // The acknowledged date can move the end of the history past its last bar; 0 and
            // 19700101 count as no date. MergeLiveIntoSeries compares the result with the quote
            // date to see whether the day is already in the history.
            if (ack != 0 && ack != 19700101 && !tafreq::IsQHY(freq)) m_lastBarDate = std::max(m_lastBarDate, ack);
            if (tafreq::IsDWM(freq) || tafreq::IsAdjustDWM(freq) || tafreq::IsQHY(freq))
                m_lastBarVolume = bars[static_cast<size_t>(m - 1)].volume;
        }
    }
    // The merge has to come first, as the series is made from these records. It reads the
    // m_lastBarDate and m_lastBarVolume set above.
    if (!MergeLiveIntoSeries(key, records.data(), nSlots, nShown, nLead, nFuture, nAfter)) return false;
    AddSeries(key, 0, nullptr, records.data(), n, 0, nSlots, nShown, nLead, nFuture, nAfter);
    return ApplyWindow(n, nSlots, nShown, nLead, nFuture, nAfter, key);
}

bool CTAObj::ResizeWindow(CStockKey* key, int nSlots, int nShown, int nLead, int nFuture, int nAfter) {
    return UpdateData(key, nSlots, nShown, nLead, nFuture, nAfter, 0, false);
}

bool CTAObj::ApplyWindow(int arraySize, int nSlots, int nShown, int nLead, int nFuture, int nAfter, CStockKey* key) {
    auto price = GetPriceSeries();
    if (!price) return false;
    price->SetWindow(nSlots, nShown, nLead, nFuture, nAfter);
    // CacheBars gets the series' own array, whose address CacheBarsFrom later uses to recognise
    // the same records.
    if (!key || !CacheBars(price->GetBars(), std::min(arraySize, price->GetRecordCount()), key, price->GetDataCount()))
        return false;
    // The last visible slot: 2 leading and 60 shown bars give slot 61.
    int l = std::max(nLead + nShown - 1, 0);
    if (l < price->GetRecordCount()) {
        const QVHistData& b = price->GetBars()[l];
        m_lastVisibleDate = b.date >= 1 ? b.date : b.tradeDate;
    }
    return true;
}

void CTAObj::ShiftBarsLeft(QVHistData* bars, int count, int by) {
    // The oldest bars drop out and the freed slots at the end turn blank: 5 bars moved by 1 keep
    // slots 1 to 4 as 0 to 3. The two ranges can overlap, hence memmove below.
    if (by <= 0 || count <= 0) return;
    if (by >= count) {
        std::fill(bars, bars + count, QVHistData{});
        return;
    }
    std::memmove(bars, bars + by, sizeof(QVHistData) * static_cast<size_t>(count - by));
    std::fill(bars + count - by, bars + count, QVHistData{});
}

bool CTAObj::MergeLiveIntoSeries(CStockKey* key, QVHistData* bars, int nSlots, int nShown, int nLead, int nFuture,
                                 int nAfter) {
    if (m_curBars.empty() || m_liveCount <= 0) {
        m_curSlot = -1;
        return true;
    }
    int freq = GetFrequency(key);
    int n = CTADataSeries::ArraySize(nSlots, nShown, nLead, nAfter);
    int f = nLead + nShown + nAfter;
    if (tafreq::IsDWM(freq) || tafreq::IsAdjustDWM(freq) || tafreq::IsQHY(freq)) {
        if (!key || !key->IsQuoteValid()) return false;
        int q = QuoteDate(key);
        if (q == 0 || f <= 0) return false;
        int s = 0;
        if (m_lastBarDate && m_lastBarDate != 19700101 && m_histCount > 0) {
            // History that already reaches the quote date needs no live bar, and -1 records that
            // none is placed. IsQHY frequencies go on to the period comparison instead.
            if (m_lastBarDate >= q && !tafreq::IsQHY(freq)) {
                m_curSlot = m_curFrom = m_curTo = -1;
                return true;
            }
        }
        s = IsSamePeriod(key, q, bars[f - 1].tradeDate, TRUE);
        const QVHistData& c = m_curBars[0];
        QVHistData& last = bars[f - 1];
        if (s && IsValidPositive(last.tradeDate)) {
            last.high = std::max(last.high, c.high);
            last.low = std::min(last.low, c.low);
            last.close = c.close;
            // Volume starts from the stored m_lastBarVolume, not from last.volume, so a repeated
            // merge does not add the live volume twice: 5000 stored and 300 live give 5300, and a
            // later 350 gives 5350. It is left alone when the history already includes the day.
            if (!(m_lastBarDate >= q && IsHistoryCurrent(key))) last.volume = m_lastBarVolume + c.volume;
        } else {
            // A new period needs the last slot; if that is filled, the oldest bar drops out to
            // make room.
            if (IsValidPositive(last.tradeDate)) ShiftBarsLeft(bars, f, 1);
            last = c;
            SetPeriodKey(key, &last);
        }
        m_curFrom = m_curTo = 0;
        m_curSlot = f - 1;
        return true;
    }
    if (tafreq::IsTick(freq) || tafreq::IsMin(freq)) {
        if (f <= 0) return false;
        // e is the slot of the first live bar. With f = 100, 30 live bars start at slot 70.
        int e = std::max(f - m_liveCount, 0);
        int t = m_curBars[static_cast<size_t>(m_liveCount - 1)].tradeDate;
        if (bars[f - 1].tradeDate < t) {
            // When the live bars fill all f slots, history is dropped and the newest f are copied:
            // with 120 of them and f = 100, live bars 20 to 119 go to slots 0 to 99.
            if (f - m_liveCount < 1) {
                std::fill(bars, bars + n, QVHistData{});
                CopyLiveBars(bars, f, m_liveCount - f, m_liveCount - 1);
                m_curSlot = 0;
                m_curFrom = m_liveCount - f;
            } else {
                // Keep the newest history bars in front of the live ones.
                int hist = 0;
                while (hist < f && IsValidPositive(bars[hist].tradeDate)) ++hist;
                if (hist < e) e = hist;   // a short history: the live bars follow it
                // With 100 history bars and e at 70 the shift is 30, which keeps the newest 70.
                // With 40 bars e became 40 and nothing moves.
                ShiftBarsLeft(bars, f, hist - e);
                CopyLiveBars(bars + e, m_liveCount, 0, m_liveCount - 1);
                m_curSlot = e;
                m_curFrom = 0;
            }
            std::fill(bars + f, bars + n, QVHistData{});
            m_curTo = m_liveCount - 1;
        } else {
            // The history already reaches the newest live date, so no live bar is placed and at
            // most the last bar's volume changes.
            m_curSlot = m_curFrom = m_curTo = -1;
            const QVHistData& newest = m_curBars[static_cast<size_t>(m_liveCount - 1)];
            if (tafreq::IsMin(freq) && bars[f - 1].time == newest.time) {
                bars[f - 1].volume = newest.volume;
            } else if (tafreq::IsTick(freq) && m_liveCount > 1 &&
                       bars[f - 1].time == m_curBars[static_cast<size_t>(m_liveCount - 2)].time) {
                bars[f - 1].volume += newest.volume;
            }
        }
        return true;
    }
    return true;
}

// A bar's missing prices from the close before it; a missing volume is none.
template <class Valid>
static void FillMissingPrices(QVHistData& b, int previousClose, Valid valid) {
    // The order matters, since a price falls back on one settled before it. With a previous close
    // of 100, a valid close of 105 and the rest 0 and invalid, open becomes 100, high 105, and low
    // first 105, then 100. The max and min also widen a range that leaves out its own open or
    // close.
    if (!valid(b.open)) b.open = previousClose;
    if (!valid(b.close)) b.close = b.open;
    if (!valid(b.high)) b.high = b.close;
    b.high = std::max({b.open, b.high, b.close, b.low});
    if (!valid(b.low)) b.low = b.close;
    b.low = std::min({b.open, b.high, b.close, b.low});
    if (!IsValidNonNegative(b.volume)) b.volume = 0.0;
}

bool CTAObj::CacheBars(const QVHistData* records, int count, const CStockAttr* attr, int dataEnd) {
    if (!records || count < 1 || !attr) return false;
    const int type = attr->GetSymbolType();
    const int sub = attr->GetSubType();
    auto valid = [&](int v) { return IsValidQuoteValue(v, type, sub) != FALSE; };
    // Seeds the carried close with the first valid one, so that earlier bars without prices do not
    // start from 0.
    int p = 0;
    for (int i = 0; i < count; ++i) {
        if (IsValidPositive(records[i].tradeDate) && valid(records[i].close)) {
            p = records[i].close;
            break;
        }
    }
    if (static_cast<int>(m_histCache.size()) > count) m_histCache.clear();
    m_histCache.reserve(static_cast<size_t>(std::max(count, 500)));
    m_histCache.assign(records, records + count);
    // A full pass rewrites all slots, so both start marks go back to 0 and the generation moves
    // on. The inputs stored next are what CacheBarsFrom checks before it updates a part.
    ++m_cacheGeneration;
    m_cacheWrittenFrom = 0;
    m_kStaleFrom = 0;
    m_cachedRecords = records;
    m_cachedDataEnd = dataEnd;
    m_cachedType = type;
    m_cachedSubType = sub;
    if (dataEnd >= 0 && dataEnd < count) {
        // Slots after the loaded bars carry only the calendar days ahead.
        for (auto it = m_histCache.begin() + dataEnd; it != m_histCache.end(); ++it) {
            QVHistData blank{};
            blank.tradeDate = it->tradeDate;
            blank.date = it->date;
            *it = blank;
        }
    }
    // No volume only when every slot is a dated bar without one (the dated
    // blank slots after the bars count as such; an undated slot does not).
    bool allZero = true;
    for (size_t i = 0; i < m_histCache.size(); ++i) {
        QVHistData& b = m_histCache[i];
        if (!IsValidPositive(b.tradeDate)) {
            allZero = false;
            continue;
        }
        // Slots from dataEnd on were blanked above and must not be filled with prices; a negative
        // dataEnd sets no limit.
        if (dataEnd >= 0 && static_cast<int>(i) >= dataEnd) continue;
        FillMissingPrices(b, p, valid);
        if (b.volume != 0.0) allZero = false;
        p = b.close;
    }
    m_hasVolume = allZero ? 0 : 1;
    return true;
}

bool CTAObj::CacheBarsFrom(const QVHistData* records, int count, const CStockAttr* attr, int dataEnd, int from) {
    // A partial update needs the same array, size, data end and symbol types as the last full
    // pass; anything else repeats that pass. The caller must have left the records before `from`
    // unchanged, since they are not copied into the cache again.
    if (!records || !attr || from < 0 || from >= count || records != m_cachedRecords ||
        count != static_cast<int>(m_histCache.size()) ||
        dataEnd != m_cachedDataEnd || attr->GetSymbolType() != m_cachedType || attr->GetSubType() != m_cachedSubType)
        return CacheBars(records, count, attr, dataEnd);
    const int type = m_cachedType;
    const int sub = m_cachedSubType;
    auto valid = [&](int v) { return IsValidQuoteValue(v, type, sub) != FALSE; };
    auto isBar = [&](int i, const QVHistData& b) { return IsValidPositive(b.tradeDate) && (dataEnd < 0 || i < dataEnd); };
    // The close carried into the slot: that of the bar before it, else the
    // first valid close of the records (as a full pass would carry it).
    int p = 0;
    bool found = false;
    for (int i = from - 1; i >= 0 && !found; --i) {
        if (isBar(i, m_histCache[static_cast<size_t>(i)])) {
            p = m_histCache[static_cast<size_t>(i)].close;
            found = true;
        }
    }
    for (int i = 0; i < count && !found; ++i) {
        if (IsValidPositive(records[i].tradeDate) && valid(records[i].close)) {
            p = records[i].close;
            found = true;
        }
    }
    bool allZero = true, labelsMoved = false;
    // The lower start is kept, so that several partial updates in a row still cover the earliest
    // changed slot.
    m_cacheWrittenFrom = std::min(m_cacheWrittenFrom, from);
    m_kStaleFrom = std::min(m_kStaleFrom, static_cast<size_t>(from));
    for (int i = from; i < count; ++i) {
        const QVHistData& old = m_histCache[static_cast<size_t>(i)];
        QVHistData b = records[i];
        if (dataEnd >= 0 && i >= dataEnd) {
            QVHistData blank{};
            blank.tradeDate = b.tradeDate;
            blank.date = b.date;
            b = blank;
        }
        if (!isBar(i, b)) {
            if (!IsValidPositive(b.tradeDate)) allZero = false;
        } else {
            FillMissingPrices(b, p, valid);
            if (b.volume != 0.0) allZero = false;
            p = b.close;
        }
        // Has to run before the slot is overwritten, as `old` refers to it. A changed date or
        // time, or a close that turns positive or stops being so, raises the generation; a plain
        // price change does not.
        if (b.tradeDate != old.tradeDate || b.date != old.date || b.time != old.time || (b.close > 0) != (old.close > 0))
            labelsMoved = true;
        m_histCache[static_cast<size_t>(i)] = b;
    }
    // Whether any slot has volume depends on the slots before as well, read
    // as the full pass reads them (a trade without volume on the newest bar
    // of a series with volume before it); only a series without any volume
    // takes the full pass.
    for (int i = 0; i < from && allZero; ++i) {
        const QVHistData& b = m_histCache[static_cast<size_t>(i)];
        if (!IsValidPositive(b.tradeDate)) allZero = false;
        else if ((dataEnd < 0 || i < dataEnd) && b.volume != 0.0) allZero = false;
    }
    if (allZero) return CacheBars(records, count, attr, dataEnd);
    m_hasVolume = 1;
    if (labelsMoved) ++m_cacheGeneration;
    return true;
}

bool CTAObj::TicksToBars(QVHistTick** ticks, QVHistData** bars, int count) {
    if (!ticks || !bars) return false;
    // The tick array is freed and its pointer cleared on success and on an empty result alike; a
    // null `ticks` or `bars` returns before that.
    if (count <= 0 || !*ticks) {
        delete[] *ticks;
        *ticks = nullptr;
        return false;
    }
    // The parentheses zero the array, so fields not set below start as 0.
    auto* out = new QVHistData[static_cast<size_t>(count)]();
    for (int i = 0; i < count; ++i) {
        const QVHistTick& t = (*ticks)[i];
        QVHistData& b = out[i];
        b.tradeDate = t.date;
        b.date = t.date2;
        b.time = t.time;
        b.seq = t.seq;
        b.open = b.high = b.low = b.close = t.price;
        b.volume = t.volume == kTAMissing ? 0.0 : t.volume;
    }
    delete[] *ticks;
    *ticks = nullptr;
    *bars = out;
    return true;
}
