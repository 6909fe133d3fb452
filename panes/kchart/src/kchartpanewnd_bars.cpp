// The K-line chart pane's three newest bars: the history the quote library
// delivers in whole bars lacks the bar of the period in progress, so the pane
// completes or makes it from the live quote, the trade ticks or the minute
// records of its key, and keeps the three newest bars for the chart window.
#include "panes/kchart/kchartpanewnd.h"
#include "market/civildate.h"

#include "chart/kchartengine.h"
#include "chart/kchartmodedata.h"
#include "chart/taobj.h"
#include "common/base/sysparam.h"
#include "common/stock/quotecheck.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kBarCount = CKChartPaneWnd::kQuoteBarCount;

// Frequency kinds (the quote library's numbering).
bool IsMinuteFreq(int f) { return QVFrequencyMinutes(f) > 0; }
bool IsWeekFreq(int f) { return f == FREQ_WEEK || f == FREQ_ADJ_WEEK; }
bool IsMonthFreq(int f) { return f == FREQ_MONTH || f == FREQ_ADJ_MONTH; }
bool IsQHYFreq(int f) { return f >= FREQ_QUARTER && f <= FREQ_YEAR; }

bool Present(int v) { return v != QV_MISSING; }
bool ValidDate(int d) { return d != QV_MISSING && d > 0; }

int Hhmmss(int secs) {
    secs = ((secs % 86400) + 86400) % 86400;
    return secs / 3600 * 10000 + secs / 60 % 60 * 100 + secs % 60;
}

// The buffer one bar to the left: the oldest bar dropped, the last zeroed.
void ShiftLeft(QVHistData* bars) {
    for (int i = 0; i + 1 < kBarCount; ++i) bars[i] = bars[i + 1];
    bars[kBarCount - 1] = QVHistData{};
}

// Days since 1970-01-01 of a yyyymmdd date (proleptic Gregorian).
long DaysOf(int yyyymmdd) {
    return static_cast<long>(market::DaysFromCivil(yyyymmdd / 10000, static_cast<unsigned>(yyyymmdd / 100 % 100),
                                                   static_cast<unsigned>(yyyymmdd % 100)));
}

// Sunday 0 ... Saturday 6.
int WeekdayOf(long days) { return static_cast<int>(((days % 7) + 11) % 7); }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[(month - 1 + 12) % 12];
}

// The value of a quote or tick field of an emerging stock (symbol type 12),
// whose volumes the quote library gives as texts.
double TextNumber(const CString& text) { return text.IsEmpty() ? 0.0 : std::atof(text); }

// The trade date of the key: its end date, else its trading date; 0 when
// neither is there.
int TradingDateOf(CStockKey* key) {
    int date = key->GetEndDate();
    if (!ValidDate(date)) date = key->GetTradingDate();
    return ValidDate(date) ? date : 0;
}

// While the quote status is 52 or 53 the last trade tick stands for the
// quote's last price and volume.
bool FollowsLastTick(CStockKey* key) {
    const int status = key->GetField(FID_STATUS);
    return (status == 52 || status == 53) && key->GetTickCurrentIndex(TICK_TRADE) > 0;
}

// The accumulated volume of the quote (or of the last trade tick) in shown
// units; 0 when missing.
double QuoteVolume(CStockKey* key, int unit, int lot) {
    if (FollowsLastTick(key)) {
        const int v = key->GetTickField(TICK_TRADE, key->GetTickCurrentIndex(TICK_TRADE) - 1, FID_TOTAL_VOLUME);
        return Present(v) ? static_cast<double>(v) * unit / lot : 0.0;
    }
    if (key->GetSymbolType() == 12) {
        CString text;
        key->GetFieldString(FID_TOTAL_VOLUME, text);
        return TextNumber(text);
    }
    const int v = key->GetField(FID_TOTAL_VOLUME);
    return Present(v) ? static_cast<double>(v) * unit / lot : 0.0;
}

// The last price of the quote (or of the last trade tick); field 49 for
// symbol type 17.
int QuoteLast(CStockKey* key) {
    if (FollowsLastTick(key)) {
        const int p = key->GetTickField(TICK_TRADE, key->GetTickCurrentIndex(TICK_TRADE) - 1, FID_PRICE);
        if (Present(p)) return p;
    }
    return key->GetField(key->GetSymbolType() == 17 ? FID_BID : FID_PRICE);
}

} // namespace

// ---- frequencies ----

int CKChartPaneWnd::GetFrequency(CStockKey* key) {
    CKChartModeData* data = GetChartModeData();
    if (!data) return FREQ_DAY;
    // A frequency of the record other than the tick (whose main chart type
    // may chart the day bars) and the adjusted ones (which ask the quote
    // source) is the answer as it stands, without building a model.
    if (const int r = data->GetFreqType(); r >= 2 && r <= 29 && !(r >= FREQ_ADJ_DAY && r <= FREQ_ADJ_MONTH))
        return r;
    // A chart model given the settings answers, so that the pane and the
    // chart agree on the frequency's adjustments.
    CTAObj model;
    model.SetModeData(data);
    KChartSettings chart;
    FillEngineChartSettings(*data, data->GetFreqType(), chart);
    model.SetChartSettings(chart);
    return model.GetFrequency(key);
}

int CKChartPaneWnd::MapFrequency(CStockKey* key, int freq) {
    if (!g_pSysParam || !g_pSysParam->GetShowTSEKData() || !key || key->GetSymbolType() != 1) return freq;
    switch (freq) {
    case FREQ_DAY: return 24;
    case FREQ_WEEK: return 25;
    case FREQ_MONTH: return 26;
    case FREQ_QUARTER: return 27;
    case FREQ_HALF_YEAR: return 28;
    case FREQ_YEAR: return 29;
    default: return freq;
    }
}

BOOL CKChartPaneWnd::IsNewPeriod(int last, int trading, int freq) {
    if (last == 0) return TRUE;
    if (trading == 0) return FALSE;
    if (trading == 19700101) return TRUE;
    if (last == 19700101) return FALSE;
    if (IsWeekFreq(freq)) {
        const long a = DaysOf(last), b = DaysOf(trading);
        if (a - (WeekdayOf(a) + 1) == b - (WeekdayOf(b) + 1)) return FALSE;
    } else if (IsMonthFreq(freq)) {
        if (last / 100 == trading / 100) return FALSE;
    } else if (IsQHYFreq(freq)) {
        const int months = (trading / 10000 - last / 10000) * 12 + trading / 100 % 100 - last / 100 % 100;
        if (months <= 0) return FALSE;
    }
    return TRUE;
}

// ---- the newest bars ----

BOOL CKChartPaneWnd::IsLastBarCurrent(CStockKey* key) {
    if (!key) return FALSE;
    const int trading = TradingDateOf(key);
    if (!trading) return FALSE;
    const int freq = GetFrequency(key);
    const int ack = key->GetHistAckDate(freq);
    if (ValidDate(ack)) return trading == ack ? TRUE : FALSE;
    int n = 0;
    std::unique_ptr<QVHistData[]> newest(key->GetNewKData(MapFrequency(key, freq), -1, 0, 0, 1, TRUE, TRUE, &n));
    return newest && n > 0 && newest[n - 1].tradeDate == trading ? TRUE : FALSE;
}

void CKChartPaneWnd::SetPeriodEndDate(CStockKey* key, QVHistData* bar) {
    if (!key || !bar) return;
    const int freq = GetFrequency(key);
    const int step = freq == FREQ_QUARTER ? 3 : freq == FREQ_HALF_YEAR ? 6 : freq == FREQ_YEAR ? 12 : 0;
    if (!step) return;
    int n = 0;
    std::unique_ptr<QVHistData[]> newest(key->GetNewKData(MapFrequency(key, freq), -1, 0, 0, 1, TRUE, TRUE, &n));
    if (!newest || n <= 0) return;
    const int kDate = newest[n - 1].tradeDate;
    if (!ValidDate(kDate) || bar->tradeDate < kDate) return;
    int result = bar->tradeDate;
    if (bar->tradeDate == kDate && !IsLastBarCurrent(key)) {
        // The newest history bar is the closed period: the bar in progress
        // ends one step later.
        int year = kDate / 10000;
        int month = kDate / 100 % 100 + step;
        if (month > 12) {
            ++year;
            month = step;
        }
        // A day the month has not (the 31st of June) becomes its last day.
        const int day = std::min(kDate % 100, DaysInMonth(year, month));
        result = year * 10000 + month * 100 + day;
    }
    bar->tradeDate = result;
    bar->date = result;
}

void CKChartPaneWnd::MergeQuoteIntoBar(CStockKey* key, QVHistData* last, int count, int freq) {
    if (!key || !last || count <= 0 || !TradingDateOf(key)) return;
    int unit = key->GetField(FID_VOLUME_UNIT);
    if (!Present(unit) || unit < 1) unit = 1;
    int lot = key->GetDBLotSize(freq);
    if (lot < 1) lot = 1;
    const int high = key->GetField(FID_HIGH);
    if (Present(high) && high >= 1) last->high = std::max(last->high, high);
    const int low = key->GetField(FID_LOW);
    if (IsValidPositive(low)) last->low = last->low > 0 ? std::min(last->low, low) : low;
    const int close = QuoteLast(key);
    if (IsValidPositive(close)) last->close = close;
    const double volume = QuoteVolume(key, unit, lot);
    if (volume > 0) last->volume += volume;
}

void CKChartPaneWnd::BuildQuoteBar(CStockKey* key, QVHistData* bars, int freq) {
    if (!key || !bars) return;
    int unit = key->GetField(FID_VOLUME_UNIT);
    if (!Present(unit) || unit < 1) unit = 1;
    int lot = key->GetDBLotSize(freq);
    if (lot < 1) lot = 1;
    const int today = TradingDateOf(key);
    if (!Present(key->GetField(FID_PRICE))) return;
    const bool emerging = key->GetSymbolType() == 12;
    if (IsMinuteFreq(freq)) {
        auto* chartKey = dynamic_cast<CTAStockKey*>(key);
        if (!chartKey) return;
        const std::vector<QVMinTick> minutes = chartKey->GetMinTickData(freq);
        if (minutes.empty()) return;
        ShiftLeft(bars);
        const int scale = emerging ? GetQuoteScale(key) : 1;
        for (int k = 0; k < kBarCount && k < static_cast<int>(minutes.size()); ++k) {
            const QVMinTick& m = minutes[minutes.size() - 1 - static_cast<size_t>(k)];
            QVHistData& b = bars[kBarCount - 1 - k];
            b.tradeDate = today;
            b.date = m.date;
            b.time = Hhmmss(m.secs);
            b.open = m.open;
            b.high = m.high;
            b.low = m.low;
            b.close = m.close;
            b.volume = static_cast<double>(m.volume) * unit / lot;
            if (emerging && IsValidPositive(scale)) b.volume /= scale;
        }
        return;
    }
    if (freq == FREQ_TICK) {
        const int n = key->GetTickCurrentIndex(TICK_TRADE);
        if (n > 0) ShiftLeft(bars);
        const int tickType = key->GetTickType(TICK_TRADE);
        for (int k = 0; k < kBarCount && n - 1 - k >= 0; ++k) {
            const int i = n - 1 - k;
            const int secs = key->GetTickField(TICK_TRADE, i, FID_TIME);
            const int price = key->GetTickField(TICK_TRADE, i, FID_PRICE);
            if (!Present(secs) || !Present(price) || secs == 0 || price == 0) break;
            QVHistData& b = bars[kBarCount - 1 - k];
            b.tradeDate = today;
            int date = 0;
            if (tickType == 7 || tickType == 44 || tickType == 45) date = key->GetTickField(TICK_TRADE, i, 535);
            if (!IsValidPositive(date)) date = key->GetSegDate(secs);
            b.date = date;
            b.time = Hhmmss(secs);
            b.open = b.high = b.low = b.close = price;
            const int volume = key->GetTickField(TICK_TRADE, i, FID_VOLUME);
            if (!Present(volume)) {
                b.volume = 0;
            } else if (emerging) {
                CString text;
                key->GetTickFieldString(TICK_TRADE, i, FID_VOLUME, text);
                b.volume = Present(GetQuoteScale(key)) ? TextNumber(text) : 0.0;
            } else {
                b.volume = static_cast<double>(volume) * unit / lot;
            }
        }
        return;
    }
    ShiftLeft(bars);
    QVHistData& b = bars[kBarCount - 1];
    // The last price stands in for a missing open, high or low: the quote's
    // (field 48, present here), or the last trade's while the status says
    // so. Only the close of symbol type 17 is field 49.
    int last = key->GetField(FID_PRICE);
    if (FollowsLastTick(key))
        if (const int p = key->GetTickField(TICK_TRADE, key->GetTickCurrentIndex(TICK_TRADE) - 1, FID_PRICE); Present(p))
            last = p;
    b.tradeDate = today;
    b.date = today;
    b.time = 0;
    auto orLast = [last](int v) { return Present(v) ? v : last; };
    b.open = orLast(key->GetField(FID_OPEN));
    b.high = orLast(key->GetField(FID_HIGH));
    b.low = orLast(key->GetField(FID_LOW));
    b.close = QuoteLast(key);
    if (!Present(b.close)) b.close = last;
    b.volume = QuoteVolume(key, unit, lot);
    if (IsQHYFreq(freq)) SetPeriodEndDate(key, &b);
}

int CKChartPaneWnd::AddKChartQuoteData() { return AddKChartQuoteData(m_key, m_quoteBars.get(), -1); }

int CKChartPaneWnd::AddKChartQuoteData(CStockKey* key, QVHistData* bars, int date) {
    if (!key || !key->IsQuoteValid() || !bars || !GetChartModeData()) return 0;
    if (date <= 0) date = -1;
    std::memset(bars, 0, sizeof(QVHistData) * kBarCount);
    const int trading = TradingDateOf(key);
    if (!trading) return 0;
    const int freq = GetFrequency(key);
    // The newest history records copied right-aligned (n records fill the
    // last n bars, newest last).
    auto copyBars = [bars](const QVHistData* records, int n) {
        n = std::clamp(n, 0, kBarCount);
        for (int i = 0; i < n; ++i) bars[kBarCount - n + i] = records[i];
        return n;
    };
    if (freq == FREQ_TICK) {
        QVHistTick* raw = nullptr;
        const int got = key->GetNewTickData(date, 0, kBarCount, 0, &raw, TRUE, TRUE);
        std::unique_ptr<QVHistTick[]> ticks(raw);
        const int n = std::clamp(ticks ? got : 0, 0, kBarCount);
        for (int i = 0; i < n; ++i) {
            const QVHistTick& t = ticks[static_cast<size_t>(i)];
            QVHistData& b = bars[kBarCount - n + i];
            b.tradeDate = t.date;
            b.date = t.date2;
            b.time = t.time;
            b.volume = t.volume;
            b.seq = t.seq;
            b.open = b.high = b.low = b.close = t.price;
        }
        if (date == -1 && n > 0 && ticks[static_cast<size_t>(n - 1)].date < trading) BuildQuoteBar(key, bars, freq);
    } else if (IsMinuteFreq(freq)) {
        QVHistData* raw = nullptr;
        const int got = key->GetNewHistData(freq, date, 0, kBarCount, 0, &raw, TRUE, TRUE);
        std::unique_ptr<QVHistData[]> records(raw);
        const int n = records ? copyBars(records.get(), got) : 0;
        if ((date == -1 && n > 0 && records[static_cast<size_t>(n - 1)].tradeDate < trading) ||
            (date != -1 && date == trading))
            BuildQuoteBar(key, bars, freq);
    } else if (freq == FREQ_DAY || freq == FREQ_ADJ_DAY) {
        const int mapped = MapFrequency(key, freq);
        QVHistData* raw = nullptr;
        const int got = key->GetNewHistData(mapped, date, 0, kBarCount, 0, &raw, TRUE, TRUE);
        std::unique_ptr<QVHistData[]> records(raw);
        if (records) copyBars(records.get(), got);
        if (date == -1 ? key->GetHistAckDate(freq) < trading || key->GetHistDataCount(mapped) == 0 : date == trading)
            BuildQuoteBar(key, bars, freq);
    } else if (freq == FREQ_WEEK || freq == FREQ_MONTH || (freq >= FREQ_ADJ_WEEK && freq <= FREQ_YEAR)) {
        const int mapped = MapFrequency(key, freq);
        QVHistData* raw = nullptr;
        const int got = key->GetNewHistData(mapped, date, 0, kBarCount, 0, &raw, TRUE, TRUE);
        std::unique_ptr<QVHistData[]> records(raw);
        const int n = records ? copyBars(records.get(), got) : 0;
        const int ack = key->GetHistAckDate(freq);
        const int count = key->GetHistDataCount(mapped);
        if (date == -1 && (ack < trading || count == 0)) {
            if (count == 0) {
                BuildQuoteBar(key, bars, freq);
            } else {
                const int period = IsQHYFreq(freq) ? bars[kBarCount - 1].tradeDate : ack;
                if (IsNewPeriod(period, trading, freq))
                    BuildQuoteBar(key, bars, freq);
                else
                    MergeQuoteIntoBar(key, &bars[kBarCount - 1], n, freq);
            }
        }
    } else {
        return 0;
    }
    return 1;
}
