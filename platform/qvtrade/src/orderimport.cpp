// Orders read from the records of the trading service's query answers.
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"

#include "quote/vdapi.h"
#include "tsapi/tsfutrecords.h"
#include "tsapi/tsobject.h"
#include "tsapi/tsstockrecords.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>

namespace {

// Members past the end of a short record read as empty text. The number, price and quantity
// helpers all read through here, so none of them asks a record for a member it lacks.
CString Text(const RAZRecord& r, int n) { return n <= r.MemberCount() ? r.Member(n) : CString(); }
long long Int(const RAZRecord& r, int n) { return TSTextInt(Text(r, n)); }
// An unreadable price becomes a default price and does not fail the import. Inside COrder's
// methods the member Price hides this function, which is why they write ::Price.
VTPrice Price(const RAZRecord& r, int n) {
    VTPrice p;
    return VTPrice::FromText(Text(r, n).str(), &p) ? p : VTPrice();
}
// Accepts the letter and the digit form of a side; anything else is stored as none, not refused.
char Side(const CString& s) {
    if (s == "B" || s == "1")
        return VT_BS_BUY;
    if (s == "S" || s == "2")
        return VT_BS_SELL;
    return VT_BS_NONE;
}
// The broker's answer to the order's last request: a code that is empty or
// "0" left no message.
void SetResult(COrder& o, const CString& code, const CString& message) {
    // The code is compared after trimming, so one made of blanks counts as success. Success also
    // clears the error texts left by an earlier import into the same order.
    CString c = code;
    c.Trim();
    o.ResultState = c.IsEmpty() || c == "0" ? 1 : 0;
    o.ErrorCode = o.ResultState == 1 ? CString() : c;
    o.ErrorText = o.ResultState == 1 ? CString() : message;
}
// An empty condition counts as ROD. That test also guarantees that the last line, which passes an
// unknown code through by its first character, has a character to read.
char CondOf(const CString& s) {
    if (s == "R" || s == "0" || s.IsEmpty())
        return VT_COND_ROD;
    if (s == "F" || s == "1")
        return VT_COND_FOK;
    if (s == "I" || s == "2")
        return VT_COND_IOC;
    return s.GetString()[0];
}
// The quote id of a trade id, empty when the quote layer does not know it.
CString QuoteId(const CString& tradeId) {
    char id[20] = {};
    // An empty trade id is answered without asking the quote layer; single-leg records come here
    // with an empty second leg.
    return !tradeId.IsEmpty() && VDGetTarvelID(-1, tradeId, id) ? CString(id) : CString();
}

// A calendar spread the broker names as one contract ("TXFK6/L6", no second
// commodity) is kept as the order keeps every two-leg order: its near month
// as leg 1 on the other side, its far month as leg 2 on the order's side.
// The symbol code stays the broker's spread id.
void ImportSpreadMonths(COrder& o) {
    // Records that name their second commodity already have two legs and are left alone.
    if (o.TT != VT_TT_FUTURE_COMBO || !o.Leg2ID.IsEmpty())
        return;
    CString nearId, farId;
    // An id that cannot be split leaves the order as it was read.
    if (!COrderUtil::FutureMID2TwoID(o.ID, nearId, farId))
        return;
    o.ID = nearId;
    o.StockID = QuoteId(nearId);
    o.Leg2ID = farId;
    o.Leg2StockID = QuoteId(farId);
    o.Leg2BS = o.BS;
    // Buying "TXFK6/L6" sells the near month and buys the far month. The order's own BS stays
    // unchanged, and an unknown side gives none for both legs.
    o.Leg1BS = o.BS == VT_BS_BUY ? VT_BS_SELL : o.BS == VT_BS_SELL ? VT_BS_BUY : VT_BS_NONE;
}

// A local date yyyymmdd and a time text as seconds since 1970; 0 when the
// date is not one. The time is read by its length, leading zeros kept:
// hhmm, hhmmss, or hhmmss followed by fractions (hhmmssfff); a text of
// odd length lost the hour's leading zero.
time_t LocalTime(long long date, const CString& clockText) {
    // This is only a range check on the whole number, enough to turn a missing date into 0.
    if (date < 19000101 || date > 99991231)
        return 0;
    std::string digits;
    // Colons and blanks are skipped and any other character ends the time, so "09:05:07.123" is
    // read as 090507.
    for (char c : std::string(clockText.GetString()))
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != ':' && c != ' ')
            break;
    // "905" becomes "0905" and then "090500"; "90507" becomes "090507". The zero has to go in
    // before the length test for hhmm below.
    if (digits.size() == 3 || digits.size() == 5)
        digits.insert(0, "0");  // an hour below 10 written without its zero
    if (digits.size() == 4)
        digits += "00";
    // Cuts fractions off, "090507123" to "090507", and turns an empty text into midnight. The
    // substr calls below rely on six digits being there.
    digits.resize(6, '0');
    struct tm t {};
    // struct tm counts years from 1900 and months from 0: 20240315 gives 124, 2 and 15.
    t.tm_year = static_cast<int>(date / 10000) - 1900;
    t.tm_mon = static_cast<int>(date / 100 % 100) - 1;
    t.tm_mday = static_cast<int>(date % 100);
    t.tm_hour = std::atoi(digits.substr(0, 2).c_str());
    t.tm_min = std::atoi(digits.substr(2, 2).c_str());
    t.tm_sec = std::atoi(digits.substr(4, 2).c_str());
    // -1 lets mktime decide about daylight saving time; the result follows the time zone of the
    // machine.
    t.tm_isdst = -1;
    return mktime(&t);
}

// Texts of a stock fill record (the host's fill list of the fill query).
enum StockFill : int {
    kFillAID = 1, kFillTDate = 5, kFillTT = 6, kFillStockID = 7, kFillSide = 9, kFillOT = 10, kFillPrice = 11,
    kFillQty = 12, kFillOrderNo = 14, kFillDate = 15, kFillTime = 16, kFillOID = 19, kFillCID = 22,
};

} // namespace

// Null, another record kind or a missing order number returns FALSE before any field is written,
// and the other imports keep the same rule. On TRUE only the fields assigned here change, so a
// reused order keeps its old values elsewhere.
BOOL COrder::ImportMatchResData(const RAZRecord* record) {
    const auto* r = dynamic_cast<const TSMatchRecord*>(record);
    if (!r || Text(*r, kFillOrderNo).IsEmpty())
        return FALSE;
    Account = Text(*r, kFillAID);
    TDate = static_cast<long>(Int(*r, kFillTDate));
    TT = static_cast<int>(Int(*r, kFillTT));
    // Derived from TT, which must therefore be read first.
    DealType = TT == VT_TT_EMERGING ? VT_DEAL_EMERGING : VT_DEAL_STOCK;
    ID = Text(*r, kFillStockID);
    SymbolCode = ID;
    StockID = QuoteId(ID);
    BS = Side(Text(*r, kFillSide));
    OT = static_cast<int>(Int(*r, kFillOT));
    Price = ::Price(*r, kFillPrice);
    // A fill is complete in itself, so its total and matched quantities are the same number.
    Vol = MatchVol = Int(*r, kFillQty);
    OrderNo = Text(*r, kFillOrderNo);
    OID = Text(*r, kFillOID);
    CID = Text(*r, kFillCID);
    TradeTime = LocalTime(Int(*r, kFillDate), Text(*r, kFillTime));
    // Marks the order as a fill report without disturbing flags that are already set.
    OrderFlags |= VT_FLAG_FILL_REPORT;
    return TRUE;
}

BOOL COrder::ImportFutOptQueryMatchData(const RAZRecord* record) {
    const auto* r = dynamic_cast<const TSFutMatchRecord*>(record);
    if (!r || Text(*r, TSFutMatchRecord::OrderNo).IsEmpty())
        return FALSE;
    using R = TSFutMatchRecord;
    Account = Text(*r, R::AID);
    TDate = static_cast<long>(Int(*r, R::TDate));
    // The product type sets DealType and TT together so that they cannot disagree;
    // ImportSpreadMonths depends on this TT. Any other number is taken as a plain future.
    switch (Int(*r, R::ProductType)) {
    case 1: DealType = VT_DEAL_OPTION; TT = VT_TT_OPTION; break;
    case 2: DealType = VT_DEAL_OPTION_COMBO; TT = VT_TT_OPTION_COMBO; break;
    case 3: DealType = VT_DEAL_FUTURE_COMBO; TT = VT_TT_FUTURE_COMBO; break;
    default: DealType = VT_DEAL_FUTURE; TT = VT_TT_FUTURE; break;
    }
    ID = Text(*r, R::CommID);
    SymbolCode = ID;
    StockID = QuoteId(ID);
    Leg2ID = Text(*r, R::CommID2);
    Leg2StockID = QuoteId(Leg2ID);
    BS = Side(Text(*r, R::BS));
    Leg2BS = Side(Text(*r, R::BS2));
    // Has to follow the reading of ID, SymbolCode, BS, Leg2ID and Leg2BS: it tests or uses most of
    // them and overwrites the legs, while SymbolCode already holds the broker's id.
    ImportSpreadMonths(*this);
    Price = ::Price(*r, R::PriceMatch);
    Price2 = ::Price(*r, R::PriceMatch2);
    Vol = MatchVol = Int(*r, R::QtyMatch);
    Vol2 = Int(*r, R::QtyMatch2);
    // Code 2 is translated to the automatic offset; other codes are stored as they come.
    Offset = Int(*r, R::Offset) == 2 ? VT_OFFSET_AUTO : static_cast<int>(Int(*r, R::Offset));
    Cond = CondOf(Text(*r, R::Cond));
    OrderNo = Text(*r, R::OrderNo);
    OID = Text(*r, R::OID);
    CID = Text(*r, R::CID);
    Currency = Text(*r, R::Currency);
    // The futures fill gives only a time here, so the trade date supplies the day.
    TradeTime = LocalTime(TDate, Text(*r, R::MatchTime));
    OrderFlags |= VT_FLAG_FILL_REPORT;
    return TRUE;
}

BOOL COrder::ImportQueryResData(const RAZRecord* record) {
    const auto* r = dynamic_cast<const TSOrderRecord*>(record);
    if (!r || Text(*r, TSOrderRecord::OrderNo).IsEmpty())
        return FALSE;
    using R = TSOrderRecord;
    Account = Text(*r, R::AID);
    TDate = static_cast<long>(Int(*r, R::TDate));
    TT = static_cast<int>(Int(*r, R::TT));
    DealType = TT == VT_TT_EMERGING ? VT_DEAL_EMERGING : VT_DEAL_STOCK;
    ID = Text(*r, R::StockID);
    SymbolCode = ID;
    StockID = QuoteId(ID);
    BS = Side(Text(*r, R::BS));
    OT = static_cast<int>(Int(*r, R::OT));
    // Only "M" means a market order; an empty or unknown type is read as limit.
    PT = Text(*r, R::PriceType) == "M" ? VT_PT_MARKET : VT_PT_LIMIT;
    Price = ::Price(*r, R::Price);
    Vol = Int(*r, R::Qoriginal);          // shares
    MatchVol = Int(*r, R::Qmatched);
    // The change dialog works out the open quantity from these three fields: 5000 ordered, 2000
    // matched and 1000 cancelled leave 2000.
    CancelVol = Int(*r, R::Qcancel);
    OrderNo = Text(*r, R::OrderNo);
    OID = Text(*r, R::OID);
    CID = Text(*r, R::CID);
    ReportCode = static_cast<int>(Int(*r, R::State));
    StatusText = Text(*r, R::StateMsg);
    // Called on each import, so an accepted request wipes the error of a former one.
    SetResult(*this, Text(*r, R::Code), Text(*r, R::CodeMsg));
    Cond = VT_COND_ROD;
    return TRUE;
}

// Reads a futures or options order with the same product mapping and leg handling as the fill
// import, and adds order state, cancelled quantity and the broker's answer. It does not set the
// fill report flag.
BOOL COrder::ImportQueryFutOptData(const RAZRecord* record) {
    const auto* r = dynamic_cast<const TSFutOrderRecord*>(record);
    if (!r || Text(*r, TSFutOrderRecord::OrderNo).IsEmpty())
        return FALSE;
    using R = TSFutOrderRecord;
    Account = Text(*r, R::AID);
    TDate = static_cast<long>(Int(*r, R::TDate));
    switch (Int(*r, R::ProductType)) {
    case 1: DealType = VT_DEAL_OPTION; TT = VT_TT_OPTION; break;
    case 2: DealType = VT_DEAL_OPTION_COMBO; TT = VT_TT_OPTION_COMBO; break;
    case 3: DealType = VT_DEAL_FUTURE_COMBO; TT = VT_TT_FUTURE_COMBO; break;
    default: DealType = VT_DEAL_FUTURE; TT = VT_TT_FUTURE; break;
    }
    ID = Text(*r, R::CommID);
    SymbolCode = ID;
    StockID = QuoteId(ID);
    Leg2ID = Text(*r, R::CommID2);
    Leg2StockID = QuoteId(Leg2ID);
    BS = Side(Text(*r, R::BS));
    Leg2BS = Side(Text(*r, R::BS2));
    // Placed after both sides and both commodities are read, since a split replaces them.
    ImportSpreadMonths(*this);
    PT = Text(*r, R::PriceType) == "M" ? VT_PT_MARKET : VT_PT_LIMIT;
    Price = ::Price(*r, R::Price);
    Vol = Int(*r, R::Qoriginal);
    MatchVol = Int(*r, R::Qmatched);
    CancelVol = Int(*r, R::Qcancel);
    Offset = Int(*r, R::Offset) == 2 ? VT_OFFSET_AUTO : static_cast<int>(Int(*r, R::Offset));   // "2" automatic
    Cond = CondOf(Text(*r, R::Cond));
    OrderNo = Text(*r, R::OrderNo);
    OID = Text(*r, R::OID);
    CID = Text(*r, R::CID);
    ReportCode = static_cast<int>(Int(*r, R::State));
    StatusText = Text(*r, R::StateMsg);
    SetResult(*this, Text(*r, R::Code), Text(*r, R::CodeMsg));
    return TRUE;
}

// ---- the overseas service's records ------------------------------------------

namespace {

// The overseas records are the overseas service's own kinds, known by their
// size: no record kind of the stock or futures services has it.
constexpr int kHKOrderMembers = 38;
// The exact member count identifies the record, so a record one member longer or shorter is
// refused.
constexpr int kHKMatchMembers = 34;
constexpr int kHKPositionMembers = 21;

// The overseas imports have no record class to cast to and go by size. This check excludes the
// typed records first, so a typed kind that happens to have the same size is not mistaken for an
// overseas one.
bool IsKnownTSRecord(const RAZRecord* r) {
    return dynamic_cast<const RAZStockOrderRecord*>(r) || dynamic_cast<const RAZFutureOrderRecord*>(r) ||
           dynamic_cast<const TSMatchRecord*>(r) || dynamic_cast<const TSPositionRecord*>(r) ||
           dynamic_cast<const TSCondOrderRecord*>(r) || dynamic_cast<const TSFutOrderRecord*>(r) ||
           dynamic_cast<const TSFutMatchRecord*>(r) || dynamic_cast<const TSFutPositionRecord*>(r);
}

// The overseas order record's members (member 1 the account).
enum HKOrder : int {
    // These numbers are positions in the record, and the gaps are members the import does not
    // read.
    kHKOTDate = 5, kHKOMarket = 6, kHKOStockID = 7, kHKOSide = 8, kHKOOT = 9, kHKOPriceType = 10, kHKOPrice = 11,
    kHKOQty = 12, kHKOOrderNo = 13, kHKOMatched = 14, kHKOOpen = 15, kHKODate = 17, kHKOTime = 18, kHKOState = 19,
    kHKOStateMsg = 21, kHKOOID = 22, kHKOCode = 25, kHKOCodeMsg = 26, kHKOCurrency = 27, kHKOPreOrder = 29, kHKOStopPrice = 30, kHKOGTCDate = 34,
};
// The overseas fill record's members.
enum HKMatch : int {
    kHKMTDate = 5, kHKMMarket = 6, kHKMStockID = 7, kHKMSide = 8, kHKMOT = 9, kHKMPrice = 10, kHKMQty = 11,
    kHKMOrderNo = 13, kHKMDate = 14, kHKMTime = 15, kHKMCID = 16, kHKMOID = 25, kHKMCurrency = 27,
    kHKMPriceType = 29,
};
// The overseas position record's members and where its quantities are.
enum HKPosition : int { kHKPStockID = 5, kHKPCurrency = 12, kHKPMarket = 14 };
// The place in this list is the slot in HoldingValue: member 6 goes to slot 0, member 15 to slot 6
// and member 18 to slot 7. Reordering it would move quantities to other slots.
constexpr int kHKPQuantities[] = {6, 7, 8, 9, 10, 11, 15, 18};

// Clamps to the 32-bit range so that a large number does not wrap: 3000000000 becomes 2147483647.
std::int32_t Quantity32(const RAZRecord& r, int n) {
    const long long v = Int(r, n);
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(v);
}

} // namespace

BOOL COrder::ImportHKQueryResData(const RAZRecord* record) {
    if (!record || record->MemberCount() != kHKOrderMembers || IsKnownTSRecord(record))
        return FALSE;
    const RAZRecord& r = *record;
    // Both ids are checked before the first assignment, so a refused record leaves the order
    // unchanged.
    if (Text(r, kHKOOrderNo).IsEmpty() || Text(r, kHKOStockID).IsEmpty())
        return FALSE;
    Account = Text(r, 1);
    DealType = VT_DEAL_OVERSEAS;
    TDate = static_cast<long>(Int(r, kHKOTDate));
    Exchange = Text(r, kHKOMarket);
    ID = Text(r, kHKOStockID);
    SymbolCode = ID;
    StockID = QuoteId(ID);
    BS = Side(Text(r, kHKOSide));
    // The pre-order mark outranks the order type number in the record.
    OT = Text(r, kHKOPreOrder) == "1" ? VT_OT_PREORDER : static_cast<int>(Int(r, kHKOOT));
    PT = Text(r, kHKOPriceType) == "M" ? VT_PT_MARKET : VT_PT_LIMIT;
    Price = ::Price(r, kHKOPrice);
    Vol = Int(r, kHKOQty);
    MatchVol = Int(r, kHKOMatched);
    // What neither filled nor still open was taken off.
    const long long open = Int(r, kHKOOpen);
    // 1000 ordered, 300 matched and 500 open give 200 cancelled. Figures that add up to more than
    // the order give 0 and not a negative quantity.
    CancelVol = Vol - MatchVol - open > 0 ? Vol - MatchVol - open : 0;
    OrderNo = Text(r, kHKOOrderNo);
    OID = Text(r, kHKOOID);
    OrderTime = LocalTime(Int(r, kHKODate), Text(r, kHKOTime));
    ReportCode = static_cast<int>(Int(r, kHKOState));
    StatusText = Text(r, kHKOStateMsg);
    SetResult(*this, Text(r, kHKOCode), Text(r, kHKOCodeMsg));
    Currency = Text(r, kHKOCurrency);
    Cond = VT_COND_ROD;
    const long long gtc = Int(r, kHKOGTCDate);
    // Without a positive date TT, GTCRule and GTCParam2 keep their former values, while GTCPrice
    // below is set in either case.
    if (gtc > 0) {
        TT = VT_TT_GTC;
        GTCRule = 1;
        GTCParam2 = static_cast<long>(gtc);
    }
    GTCPrice = ::Price(r, kHKOStopPrice);
    return TRUE;
}

// Recognises its record by size like the overseas order import, but stores the time as TradeTime
// and sets the fill flag. State and error fields are not touched.
BOOL COrder::ImportHKMatchResData(const RAZRecord* record) {
    if (!record || record->MemberCount() != kHKMatchMembers || IsKnownTSRecord(record))
        return FALSE;
    const RAZRecord& r = *record;
    if (Text(r, kHKMOrderNo).IsEmpty() || Text(r, kHKMStockID).IsEmpty())
        return FALSE;
    Account = Text(r, 1);
    DealType = VT_DEAL_OVERSEAS;
    TDate = static_cast<long>(Int(r, kHKMTDate));
    Exchange = Text(r, kHKMMarket);
    ID = Text(r, kHKMStockID);
    SymbolCode = ID;
    StockID = QuoteId(ID);
    BS = Side(Text(r, kHKMSide));
    OT = static_cast<int>(Int(r, kHKMOT));
    PT = Text(r, kHKMPriceType) == "M" ? VT_PT_MARKET : VT_PT_LIMIT;
    Price = ::Price(r, kHKMPrice);
    Vol = MatchVol = Int(r, kHKMQty);
    OrderNo = Text(r, kHKMOrderNo);
    OID = Text(r, kHKMOID);
    CID = Text(r, kHKMCID);
    Currency = Text(r, kHKMCurrency);
    TradeTime = LocalTime(Int(r, kHKMDate), Text(r, kHKMTime));
    OrderFlags |= VT_FLAG_FILL_REPORT;
    return TRUE;
}

BOOL COrder::ImportHKHoldingRec(const RAZRecord* record) {
    if (!record || record->MemberCount() != kHKPositionMembers || IsKnownTSRecord(record))
        return FALSE;
    const RAZRecord& r = *record;
    if (Text(r, kHKPStockID).IsEmpty())
        return FALSE;
    DealType = VT_DEAL_OVERSEAS;
    Exchange = Text(r, kHKPMarket);
    ID = Text(r, kHKPStockID);
    SymbolCode = ID;
    StockID = QuoteId(ID);
    Currency = Text(r, kHKPCurrency);
    // Only eight slots are filled below, while the stock import uses 18 of the same array;
    // clearing them all removes what an earlier import left.
    for (std::int32_t& v : HoldingValue)
        v = 0;
    for (size_t i = 0; i < std::size(kHKPQuantities); ++i)
        HoldingValue[i] = Quantity32(r, kHKPQuantities[i]);
    return TRUE;
}

BOOL COrder::ImportStockHoldingRec(const RAZRecord* record) {
    const auto* r = dynamic_cast<const TSPositionRecord*>(record);
    if (!r || Text(*r, 6).IsEmpty())
        return FALSE;
    TT = static_cast<int>(Int(*r, 5));
    DealType = TT == VT_TT_EMERGING ? VT_DEAL_EMERGING : VT_DEAL_STOCK;
    ID = Text(*r, 6);
    SymbolCode = ID;
    StockID = QuoteId(ID);
    // Three groups of six quantities go into slots 0 to 17: group 2 with k = 3 lands in slot (2 -
    // 1) * 6 + 3 = 9.
    for (int g = 1; g <= 3; ++g)
        for (int k = 0; k < 6; ++k)
            HoldingValue[(g - 1) * 6 + k] = Quantity32(*r, TSPositionRecord::GroupFirst(g) + k);
    return TRUE;
}

BOOL COrder::ImportFutOptQueryOIData(const RAZRecord* record) {
    const auto* r = dynamic_cast<const TSFutPositionRecord*>(record);
    using R = TSFutPositionRecord;
    if (!r || Text(*r, R::CommID).IsEmpty())
        return FALSE;
    switch (Int(*r, R::ProductType)) {
    case 1: DealType = VT_DEAL_OPTION; TT = VT_TT_OPTION; break;
    case 2: DealType = VT_DEAL_OPTION_COMBO; TT = VT_TT_OPTION_COMBO; break;
    case 3: DealType = VT_DEAL_FUTURE_COMBO; TT = VT_TT_FUTURE_COMBO; break;
    default: DealType = VT_DEAL_FUTURE; TT = VT_TT_FUTURE; break;
    }
    ID = Text(*r, R::CommID);
    SymbolCode = ID;
    StockID = QuoteId(ID);
    Leg2ID = Text(*r, R::CommID2);
    Leg2StockID = QuoteId(Leg2ID);
    BS = Side(Text(*r, R::BS));
    Leg2BS = Side(Text(*r, R::BS2));
    const CString offset = Text(*r, R::Offset);
    // An empty text is taken as an opening position; otherwise the number is stored as it is.
    Offset = offset.IsEmpty() ? VT_OFFSET_OPEN : static_cast<int>(Int(*r, R::Offset));
    Vol = Int(*r, R::Qty);
    Vol2 = Int(*r, R::Qty2);
    // The average prices go to the leg prices, also for a single leg; Price is not set here.
    Leg1Price = ::Price(*r, R::AvgPrice);
    Leg2Price = ::Price(*r, R::AvgPrice2);
    PriceNow = ::Price(*r, R::CurPrice);
    Currency = Text(*r, R::Currency);
    TDate = static_cast<long>(Int(*r, R::TDate));
    OrderNo = Text(*r, R::OrderNo);
    // Kept between 0 and Vol, so 7 mixed of 5 held is stored as 5. The upper bound falls to 0 for
    // a negative Vol because std::clamp needs bounds in order. IsTwoLeg is asked only now, after
    // the type and leg fields are set.
    MixVol = IsTwoLeg() ? 0 : std::clamp<std::int64_t>(Int(*r, R::MixQty), 0, Vol > 0 ? Vol : 0);
    return TRUE;
}

int COrder::PositionFlags() const {
    if (IsTwoLeg()) return VT_FLAG_POS_TWO_LEG;
    // A single-leg position gets the two-leg flag as well once its whole quantity is mixed: Vol 5
    // with MixVol 5 sets both flags, with MixVol 3 only the first. Testing Vol > 0 keeps an empty
    // position, where 0 >= 0 holds, from counting.
    return VT_FLAG_POS_OWN_PRICE | (Vol > 0 && MixVol >= Vol ? VT_FLAG_POS_TWO_LEG : 0);
}
