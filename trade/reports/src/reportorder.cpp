// Orders of the reports read from the records of the day's order and fill
// queries: the trade library reads what an order is; the report adds what it
// shows (price decimals, average price, dates, source, amount).
#include "trade/reports/reportorder.h"

#include "tsapi/tsfutrecords.h"
#include "tsapi/tsobject.h"
#include "tsapi/tsstockrecords.h"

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

// Members of the overseas order record (member 1 the account).
enum OverseasOrder : int {
    kHKOPrice = 11, kHKOPermissions = 16, kHKODate = 17, kHKOSource = 23, kHKOAvgPrice = 28,
};
// Members of the overseas fill record.
enum OverseasFill : int {
    kHKMPrice = 10, kHKMDate = 14, kHKMFee = 17, kHKMTax = 18, kHKMSession = 26, kHKMSource = 28,
};

// A money text as millionths (0 for no number).
std::int64_t MoneyMicros(const RAZRecord& r, int n) {
    VTPrice p;
    return VTPrice::FromText(Text(r, n).str(), &p) ? p.Micros() : 0;
}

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

BOOL CReportOrder::ImportOverseasOrder(const RAZRecord* record) {
    CReportOrder o;
    if (!o.ImportHKQueryResData(record))
        return FALSE;
    const auto& r = *record;
    PriceOf(r, kHKOPrice, &o.Price, &o.PriceDecimals);
    PriceOf(r, kHKOAvgPrice, &o.AvgPrice, &o.AvgDecimals);
    o.OrderDate = LocalTime(Int(r, kHKODate), 0);
    o.SourceText = Text(r, kHKOSource);
    o.SourceCode = SourceCodeOf(o.SourceText);
    // Bit 0 cancel, bit 1 change, bit 3 take back a pre-order.
    o.Permissions = static_cast<int>(Int(r, kHKOPermissions));
    o.MarketName = o.Exchange;
    o.CurrencyName = o.Currency;
    o.AmountMicros = AmountOf(o.Price, o.Vol);
    if (o.TT == VT_TT_GTC) {
        o.CReportOrder::GTCRule = o.COrder::GTCRule;
        o.GTCDate = o.GTCParam2 != VT_GTC_NO_DATE ? o.GTCParam2 : 0;
        o.GTCTime = o.GTCParam1 != VT_GTC_NO_TIME ? o.GTCParam1 : 0;
        o.CReportOrder::GTCPrice = o.COrder::GTCPrice;
    }
    *this = o;
    return TRUE;
}

BOOL CReportOrder::ImportOverseasFill(const RAZRecord* record) {
    CReportOrder o;
    if (!o.ImportHKMatchResData(record))
        return FALSE;
    const auto& r = *record;
    PriceOf(r, kHKMPrice, &o.Price, &o.PriceDecimals);
    o.OrderTime = o.TradeTime;
    o.OrderDate = LocalTime(Int(r, kHKMDate), 0);
    o.SourceText = Text(r, kHKMSource);
    o.SourceCode = SourceCodeOf(o.SourceText);
    o.MarketName = o.Exchange;
    o.CurrencyName = o.Currency;
    o.AmountMicros = AmountOf(o.Price, o.MatchVol);
    // The fee, the tax in whole units and the kind of the fill (0 regular, 1 correction).
    o.FillValue2Micros = MoneyMicros(r, kHKMFee);
    const std::int64_t tax = MoneyMicros(r, kHKMTax);
    o.FillInt = (tax >= 0 ? tax + VTPrice::kScale / 2 : tax - VTPrice::kScale / 2) / VTPrice::kScale;
    const CString session = Text(r, kHKMSession);
    o.FillKind = session == "0" ? 0 : session == "1" ? 1 : -1;
    *this = o;
    return TRUE;
}
