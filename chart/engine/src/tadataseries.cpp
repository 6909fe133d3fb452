#include "chart/tadataseries.h"

#include "common/stock/quotecheck.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "win32/msgbox.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

namespace {

// "Not enough memory to load the chart's data."
constexpr UINT kNoMemoryText = 41172;

} // namespace

int CTADataSeries::RecordSize(int kind) {
    switch (kind) {
    case 0: return 48;
    case 1: return 32;
    case 2: return 16;
    case 3: return 24;
    case 4: return 32;
    case 5: return 40;
    case 6: return 4;
    default: return 0;   // no such layout: the series holds no records
    }
}

int CTADataSeries::ArraySize(int nSlots, int nShown, int nLead, int nAfter) {
    return nLead + nShown + std::max(nSlots - nShown, nAfter);
}

CTADataSeries::CTADataSeries(int type, const char* text, int kind, const void* records, int count)
    : m_type(type), m_text(text ? text : ""), m_kind(kind) {
    SetRecords(records, count);
}

CTADataSeries::CTADataSeries(int type, const char* text, int kind, int nSlots, int nShown, int nLead, int nFuture,
                             int nAfter, const void* records)
    : m_type(type), m_text(text ? text : ""), m_kind(kind) {
    SetRecords(records, CalcSpanEnd(nSlots, nShown, nLead, nAfter));
    SetWindow(nSlots, nShown, nLead, nFuture, nAfter);
}

void CTADataSeries::SetRecords(const void* records, int count) {
    m_datedFrom = m_datedTo = 0;
    const size_t size = static_cast<size_t>(RecordSize(m_kind));
    m_count = size ? std::max(count, 0) : 0;
    size_t bytes = static_cast<size_t>(m_count) * size;
    try {
        m_bytes = std::make_shared<std::vector<unsigned char>>(bytes, 0);
    } catch (const std::bad_alloc&) {
        // The user learns why the chart stays empty; the series is not made.
        AfxMessageBox(CStrUtil::LoadResourceString(kNoMemoryText), MB_OK | MB_ICONEXCLAMATION);
        throw;
    }
    if (records && bytes) std::memcpy(m_bytes->data(), records, bytes);
}

void CTADataSeries::SetWindow(int nSlots, int nShown, int nLead, int nFuture, int nAfter) {
    m_nSlots = nSlots;
    m_nShown = nShown;
    m_nLead = nLead;
    m_nFuture = nFuture;
    m_nAfter = nAfter;
    ExtendDates();
}

void CTADataSeries::ExtendDates() {
    using namespace std::chrono;
    QVHistData* bars = GetBars();
    if (!bars) return;
    // The dates written before (another window, an older newest bar) go
    // first, so no blank slot keeps a stale date or turns into a bar when
    // a wider window loads over it.
    for (int i = m_datedFrom; i < std::min(m_datedTo, m_count); ++i) bars[i].tradeDate = bars[i].date = 0;
    m_datedFrom = m_datedTo = 0;
    const int n = std::min(GetDataEnd(), m_count);
    if (n <= 0) return;
    const int d = bars[n - 1].tradeDate;
    if (!IsValidPositive(d)) return;
    const year_month_day last{year{d / 10000}, month{static_cast<unsigned>(d / 100 % 100)},
                              day{static_cast<unsigned>(d % 100)}};
    if (!last.ok()) return;
    // Whole calendar days, weekends and holidays included; counted on the
    // calendar rather than in seconds, so a day of 23 or 25 hours around a
    // daylight-saving change neither repeats nor skips a date.
    const sys_days from{last};
    const int end = std::min({GetDatedEnd(), GetSpanEnd(), m_count});
    for (int i = n; i < end; ++i) {
        const year_month_day next{from + days{i - n + 1}};
        const int date = (static_cast<int>(next.year()) * 100 + static_cast<int>(static_cast<unsigned>(next.month()))) * 100 +
                         static_cast<int>(static_cast<unsigned>(next.day()));
        bars[i].tradeDate = date;
        bars[i].date = date;
    }
    if (end > n) {
        m_datedFrom = n;
        m_datedTo = end;
    }
}

int CTADataSeries::GetDataCount() const {
    return std::clamp(m_nLead + m_nShown + m_nAfter, 0, m_count);
}

int CTADataSeries::GetRecordDate(int i) const {
    if (i < 0 || i >= m_count) return 0;
    const unsigned char* p = static_cast<const unsigned char*>(GetRecords());
    if (!p) return 0;
    p += static_cast<size_t>(i) * static_cast<size_t>(RecordSize(m_kind));
    int32_t d;
    std::memcpy(&d, p, sizeof d);
    return d;
}

// ---- instant values --------------------------------------------------------------------------

namespace {

// The local calendar date (yyyymmdd) of a time value; 0 when it has none.
int LocalDateOf(int secs) {
    if (!IsValidPositive(secs)) return 0;
    const std::time_t t = secs;
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return ((tm.tm_year + 1900) * 100 + tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// Fills one record of type R through `call`; a failed call leaves the
// record zero unless `keepOnFail`.
template <typename R, typename Call>
bool FillSlot(void* slot, int slotSize, bool keepOnFail, Call call) {
    if (static_cast<int>(sizeof(R)) > slotSize) return false;
    R rec;
    std::memcpy(&rec, slot, sizeof rec);
    if (!call(&rec) && !keepOnFail) rec = R{};
    std::memcpy(slot, &rec, sizeof rec);
    return true;
}

// The history record of kind 59 joined to today's instant value in the slot.
void MergeStockValueHistory(CStockKey* key, int frequency, TAData_1* slot) {
    if (frequency <= 8 || frequency == 11) return;
    const int today = LocalDateOf(key->GetField(3));
    if (today <= 0) return;
    void* raw = nullptr;
    int format = 0;
    const int n = key->GetNewTAData(59, frequency, "", -1, 1, &raw, &format, TRUE);
    std::unique_ptr<char[]> records(static_cast<char*>(raw));
    if (n <= 0 || !records) return;
    TAData_1 h;
    std::memcpy(&h, records.get(), sizeof h);
    if (h.date <= 0 || h.v[0] == -2147483648.0) return;
    const int ack = key->GetHistAckDate(frequency);
    if (ack <= 0 || h.date >= today) return;
    slot->date = h.date;
    slot->v[0] = ack == today ? h.v[0] : h.v[0] + slot->v[0];
}

} // namespace

bool CTADataSeries::RefreshInstantValue(CStockKey* key, int frequency) {
    const int s = GetDataEnd() - 1;
    if (s < 0 || s >= GetSpanEnd()) return true;
    if (!key || !key->IsQuoteValid()) return false;
    if (key->GetTickCurrentIndex(1) == 0) return true;   // no trade yet today
    if (!GetRecords()) return false;
    if (s >= m_count) return true;   // a window wider than the buffer: no loaded slot in it
    auto* ta = dynamic_cast<CTAStockKey*>(key);
    if (!ta) return false;
    void* slot = GetRecord(s);
    const int size = GetRecordSize();
    using T1 = TAData_1;
    auto one = [&](BOOL (CTAStockKey::*get)(TAData_1*), bool keep = false) {
        return FillSlot<T1>(slot, size, keep, [&](T1* r) { return (ta->*get)(r) != FALSE; });
    };
    switch (m_type) {
    case 11:
    case 12:
        return FillSlot<TAData_2>(slot, size, false, [&](TAData_2* r) { return ta->GetInstant_InOut(r, m_type) != FALSE; });
    case 13: {
        const BOOL open = std::atoi(m_text.GetString()) != 0;
        return FillSlot<TAData_2>(slot, size, false, [&](TAData_2* r) { return ta->GetInstant_OpenBidAsk(r, open) != FALSE; });
    }
    case 14: return FillSlot<TAData_3>(slot, size, false, [&](TAData_3* r) { return ta->GetInstant_BidAsk(r) != FALSE; });
    case 15: return FillSlot<TAData_2>(slot, size, false, [&](TAData_2* r) { return ta->GetInstant_AvgBidAsk(r) != FALSE; });
    case 16: return one(&CTAStockKey::GetInstant_AvgTrade);
    case 22: return one(&CTAStockKey::GetInstant_OI);
    case 23: return one(&CTAStockKey::GetInstant_BasDif);
    case 24: return one(&CTAStockKey::GetInstant_InnerValue);
    // The option series in the units of their history: 28 the theoretical
    // price, 29 the implied volatility (a fraction), 30-34 delta, gamma,
    // vega, theta and rho. The quote carries no gearing, historical or
    // bid/ask volatility, hedge or exercise ratio (35-40): their newest
    // point stays as the history left it.
    case 28: return one(&CTAStockKey::GetInstant_TheoryPrice);
    case 29:
        return FillSlot<T1>(slot, size, false, [&](T1* r) {
            if (!ta->GetInstant_VolatilityImply(r)) return false;
            r->v[0] /= 100.0;
            return true;
        });
    case 30: return one(&CTAStockKey::GetInstant_Delta);
    case 31: return one(&CTAStockKey::GetInstant_Gamma);
    case 32: return one(&CTAStockKey::GetInstant_Vega);
    case 33: return one(&CTAStockKey::GetInstant_Theta);
    case 34: return one(&CTAStockKey::GetInstant_Rho);
    case 35: case 36: case 37: case 38: case 39: case 40: return true;
    case 59: {
        if (!one(&CTAStockKey::GetInstant_StockValue)) return false;
        T1 rec;
        std::memcpy(&rec, slot, sizeof rec);
        MergeStockValueHistory(key, frequency, &rec);
        std::memcpy(slot, &rec, sizeof rec);
        return true;
    }
    default: return true;
    }
}

bool CTADataSeries::PrimeMinuteTickData(CStockKey* key, int frequency) {
    if (!key || !key->IsQuoteValid()) return false;
    auto* ta = dynamic_cast<CTAStockKey*>(key);
    if (!ta) return false;
    int count = 0;
    int fids[3] = {0, 0, 0};
    int nfids = 0;
    auto set = [&](int c, std::initializer_list<int> ids) {
        count = c;
        nfids = 0;
        for (int id : ids) fids[nfids++] = id;
    };
    switch (m_type) {
    case 11: {
        const int t = key->GetSymbolType();
        if (t == 1) set(1, {51, 53});
        else if (t >= 2 && t <= 4) set(4, {15, 14});
        else set(0, {0, 0});
        break;
    }
    case 14: set(2, {40, 42, 97}); break;
    case 15: set(2, {117, 118}); break;
    case 16: set(2, {119}); break;
    case 17: set(6, {56, 57}); break;
    case 18: set(6, {59, 60}); break;
    case 19: set(7, {61, 62}); break;
    case 23: set(1, {66}); break;
    default: return false;
    }
    void* raw = nullptr;
    ta->GetNewTAMinTickData(m_type, count, fids, nfids, frequency, &raw);
    delete[] static_cast<char*>(raw);
    return true;
}
