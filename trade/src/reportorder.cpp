// Orders of the reports read from the records of the day's order and fill
// queries: the trade library reads what an order is; the report adds what it
// shows (price decimals, average price, dates, source, amount).
#include "trade/reportorder.h"

#include "tshld/tsfutrecords.h"
#include "tshld/tsobject.h"
#include "tshld/tsstockrecords.h"

#include <cstring>

namespace {

CString Text(const RAZRecord& r, int n) { return n >= 1 && n <= r.MemberCount() ? r.Member(n) : CString(); }

long long Int(const RAZRecord& r, int n) { return TSTextInt(Text(r, n)); }

// An exact price and the decimals of its text; 0 and -1 for no price.
void PriceOf(const RAZRecord& r, int n, VTPrice* price, int* decimals) {
    CString t = Text(r, n);
    VTPrice p;
    if (VTPrice::FromText(t.str(), &p)) {
        *price = p;
        *decimals = CReportOrder::DecimalsOfText(t);
    } else {
        *price = VTPrice();
        *decimals = -1;
    }
}

// A local date yyyymmdd and time hhmmss (or hhmm) as seconds since 1970; 0
// when the date is not one.
time_t LocalTime(long long date, long long clock) {
    if (date < 19000101 || date > 99991231)
        return 0;
    if (clock > 0 && clock < 10000)
        clock *= 100;
    struct tm t {};
    t.tm_year = static_cast<int>(date / 10000) - 1900;
    t.tm_mon = static_cast<int>(date / 100 % 100) - 1;
    t.tm_mday = static_cast<int>(date % 100);
    t.tm_hour = static_cast<int>(clock / 10000);
    t.tm_min = static_cast<int>(clock / 100 % 100);
    t.tm_sec = static_cast<int>(clock % 100);
    t.tm_isdst = -1;
    return mktime(&t);
}

char SourceCodeOf(const CString& s) { return s.GetLength() == 1 ? s.GetString()[0] : 0; }

// price x quantity in millionths, exactly.
std::int64_t AmountOf(VTPrice price, std::int64_t units) { return price.Micros() * units; }

// Texts of a stock fill record (the fill list of the fill query).
enum StockFill : int { kFillPrice = 11, kFillQty = 12, kFillDate = 15, kFillTime = 16 };

} // namespace

int CReportOrder::DecimalsOfText(const char* text) {
    VTPrice p;
    if (!text || !VTPrice::FromText(text, &p))
        return -1;
    const char* dot = std::strchr(text, '.');
    if (!dot)
        return 0;
    int n = 0;
    for (const char* c = dot + 1; *c >= '0' && *c <= '9'; ++c)
        ++n;
    return n;
}

BOOL CReportOrder::ImportStockOrder(const RAZRecord* record) {
    CReportOrder o;
    if (!o.ImportQueryResData(record))
        return FALSE;
    const auto& r = *record;
    using R = TSOrderRecord;
    PriceOf(r, R::Price, &o.Price, &o.PriceDecimals);
    PriceOf(r, R::AvgPrice, &o.AvgPrice, &o.AvgDecimals);
    o.OrderDate = LocalTime(Int(r, R::CreateDate), 0);
    o.OrderTime = LocalTime(Int(r, R::CreateDate), Int(r, R::CreateClock));
    o.UpdateTime = LocalTime(Int(r, R::UpdateDate), Int(r, R::UpdateClock));
    o.SourceCode = SourceCodeOf(Text(r, R::Source));
    o.SourceText = Text(r, R::Source);
    o.DealerCode = Text(r, R::PromoteBroker);
    o.Permissions = static_cast<int>(Int(r, R::Permissions));
    VTPrice amt;
    int amtDec = -1;
    PriceOf(r, R::Amt, &amt, &amtDec);
    o.AmountMicros = amt.Micros();
    *this = o;
    return TRUE;
}

BOOL CReportOrder::ImportFutOptOrder(const RAZRecord* record) {
    CReportOrder o;
    if (!o.ImportQueryFutOptData(record))
        return FALSE;
    const auto& r = *record;
    using R = TSFutOrderRecord;
    PriceOf(r, R::Price, &o.Price, &o.PriceDecimals);
    PriceOf(r, R::AvgPrice, &o.AvgPrice, &o.AvgDecimals);
    o.OrderDate = LocalTime(Int(r, R::CreateDate), 0);
    o.OrderTime = LocalTime(Int(r, R::CreateDate), Int(r, R::CreateClock));
    o.UpdateTime = LocalTime(Int(r, R::UpdateDate), Int(r, R::UpdateClock));
    o.SourceCode = SourceCodeOf(Text(r, R::Source));
    o.SourceText = Text(r, R::Source);
    o.Permissions = static_cast<int>(Int(r, R::Permissions));
    VTPrice amt;
    int amtDec = -1;
    PriceOf(r, R::Amt, &amt, &amtDec);
    o.AmountMicros = amt.Micros();
    *this = o;
    return TRUE;
}

BOOL CReportOrder::ImportStockFill(const RAZRecord* record) {
    CReportOrder o;
    if (!o.ImportMatchResData(record))
        return FALSE;
    const auto& r = *record;
    PriceOf(r, kFillPrice, &o.Price, &o.PriceDecimals);
    o.OrderTime = o.TradeTime = LocalTime(Int(r, kFillDate), Int(r, kFillTime));
    o.OrderDate = LocalTime(Int(r, kFillDate), 0);
    o.AmountMicros = AmountOf(o.Price, o.MatchVol);
    *this = o;
    return TRUE;
}

BOOL CReportOrder::ImportFutOptFill(const RAZRecord* record) {
    CReportOrder o;
    if (!o.ImportFutOptQueryMatchData(record))
        return FALSE;
    const auto& r = *record;
    using R = TSFutMatchRecord;
    PriceOf(r, R::PriceMatch, &o.Price, &o.PriceDecimals);
    o.OrderTime = o.TradeTime;
    o.OrderDate = LocalTime(o.TDate, 0);
    o.SourceCode = SourceCodeOf(Text(r, R::Source));
    o.SourceText = Text(r, R::Source);
    o.CurrencyName = o.Currency;
    o.AmountMicros = AmountOf(o.Price, o.MatchVol);
    *this = o;
    return TRUE;
}
