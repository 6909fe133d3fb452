// Margin, summary and open-interest answers of the record model.
#include "trade/acct/acctanswers.h"

#include "qvlog/qvlog.h"
#include "trade/acct/acctformat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

CQVLog& Log() {
    static CQVLog log("AcctAnswers");
    return log;
}

const unsigned char* Bytes(const void* p) { return static_cast<const unsigned char*>(p); }

// Fields are copied out bytewise because the records are packed: a double may start at an odd
// offset such as 13, where a direct pointer read would be misaligned. There is no bounds check
// here, so callers run RefuseShort on the record length first.
double D(const void* rec, int at) {
    double v;
    std::memcpy(&v, Bytes(rec) + at, sizeof v);
    return v;
}
std::int32_t I(const void* rec, int at) {
    std::int32_t v;
    std::memcpy(&v, Bytes(rec) + at, sizeof v);
    return v;
}
std::uint32_t U(const void* rec, int at) {
    std::uint32_t v;
    std::memcpy(&v, Bytes(rec) + at, sizeof v);
    return v;
}
std::uint16_t U16(const void* rec, int at) {
    std::uint16_t v;
    std::memcpy(&v, Bytes(rec) + at, sizeof v);
    return v;
}
char C(const void* rec, int at) { return static_cast<char>(Bytes(rec)[at]); }

// Takes the half-open range [from, to), as fields have no terminator of their own. Trimming runs
// before the cut at the first NUL, so "AB" padded with blanks gives "AB", while "AB", blank, NUL,
// "X" keeps its blank. An all-blank field gives an empty string.
CString Text(const void* rec, int from, int to, bool both) {
    const char* p = static_cast<const char*>(rec);
    int a = from, b = to;
    while (b > a && (p[b - 1] == ' ' || p[b - 1] == '\0')) --b;
    if (both)
        while (a < b && (p[a] == ' ' || p[a] == '\0')) ++a;
    // a text stops at its first NUL
    const void* nul = std::memchr(p + a, '\0', static_cast<std::size_t>(b - a));
    if (nul)
        b = static_cast<int>(static_cast<const char*>(nul) - p);
    return CString(p + a, b - a);
}

int SideOf(char c) { return c == 'B' ? 'B' : c == 'S' ? 'S' : 'N'; }

// NaN fails v == v and gives 0, as does a value whose whole part does not fit an int, since
// casting those is undefined. The bounds allow for the dropped fraction: 2147483647.9 still gives
// 2147483647.
int TruncInt(double v) {
    if (!(v == v) || v >= 2147483648.0 || v <= -2147483649.0)
        return 0;
    return static_cast<int>(std::trunc(v));
}

// A "Q030" or "Q050" leg from `at` (its symbol first).
void ReadHoldLeg(const void* rec, int at, FXOPTOIData& leg) {
    // A leg takes 63 bytes, the last double starting at 55. LoadOIRecords relies on this size for
    // where the second leg begins.
    leg.Symbol = Text(rec, at, at + 10, true);
    leg.Side = SideOf(C(rec, at + 10));
    leg.Value2 = D(rec, at + 11);
    leg.Qty2 = I(rec, at + 19);
    leg.Value3 = D(rec, at + 23);
    leg.Price = D(rec, at + 31);
    leg.Value4 = TruncInt(D(rec, at + 39));
    leg.Value5 = D(rec, at + 47);
    leg.Value6 = D(rec, at + 55);
    leg.LegKind = 4;
}

time_t Date(const void* rec, int at) { return CReportRecordModel::MakeTime(I(rec, at), 0); }

// True means the caller must stop. Longer records pass, because the loaders step by the reported
// length and ignore extra bytes at the end of each record.
bool RefuseShort(const char* what, int length, int needed) {
    if (length >= needed)
        return false;
    Log().Write(QVLOG_ERROR, "%s answer refused: records of %d bytes, its layout needs %d", what, length, needed);
    return true;
}

} // namespace

int GetSummaryLength(int type) {
    switch (type) {
    case SUMMARY_F022: return ACCT_F022_LENGTH;
    case SUMMARY_F030: return ACCT_F030_LENGTH;
    case SUMMARY_F031: return ACCT_F031_LENGTH;
    case SUMMARY_F040: return ACCT_F040_LENGTH;
    case SUMMARY_Q011: return ACCT_Q011_LENGTH;
    default: return 0;
    }
}

// QuerySummary is left as it is; ClearQuerySummary empties that one.
void CReportRecordModel::ResetSummary() {
    Summary = ReportSummary();
    BalanceDate = 0;
}

void CReportRecordModel::ClearQuerySummary() { QuerySummary = ReportQuerySummary(); }

// Returns 0 for null data or a short record, and 1 both when values were stored and when the type
// is not one applied here. Only the fields of the given type are overwritten, the others keep what
// earlier answers left. F022 and F031 both write Value1 and Value2, so the later answer wins.
int CReportRecordModel::SetSummaryValues(const void* data, int type, int length) {
    if (!data)
        return 0;
    const int needed = GetSummaryLength(type);
    if (needed == 0)
        return 1;  // not a summary that is applied
    // Indexed by the type's value, so the order must match the SUMMARY_ constants; a new type with
    // a length needs its entry here too.
    static const char* const kCodes[] = {"", "F022", "F030", "F031", "F040", "Q011"};
    if (RefuseShort(kCodes[type], length, needed))
        return 0;
    ReportSummary& s = Summary;
    switch (type) {
    case SUMMARY_F022:
        s.Value1 = D(data, 0);
        s.Value2 = D(data, 8);
        break;
    case SUMMARY_F030: {
        const char st = C(data, 0);
        // The status arrives as a character here: '0' gives 0, '1' gives 1 and anything else -1.
        // F031 stores a 16-bit number in the same field unchanged.
        s.Status = st == '0' ? 0 : st == '1' ? 1 : -1;
        s.Flag = C(data, 1);
        s.Value3 = D(data, 2);
        s.Value4 = D(data, 10);
        s.Value5 = D(data, 18);
        break;
    }
    case SUMMARY_F031:
        s.Status = U16(data, 0);
        s.Value3 = D(data, 2);
        s.Value4 = D(data, 10);
        s.Value1 = D(data, 18);
        s.Value2 = D(data, 26);
        s.Value5 = D(data, 34);
        break;
    case SUMMARY_F040:
        s.Value6 = D(data, 0);
        s.Value7 = D(data, 8);
        break;
    case SUMMARY_Q011: {
        // Goes to QuerySummary, not Summary. The values are not in record order: the first two
        // doubles are swapped, and QueryValue3 to QueryValue8 run backwards from offset 56 to 16.
        ReportQuerySummary& q = QuerySummary;
        q.QueryValue1 = D(data, 8);
        q.QueryValue2 = D(data, 0);
        q.QueryValue3 = D(data, 56);
        q.QueryValue4 = D(data, 48);
        q.QueryValue5 = D(data, 40);
        q.QueryValue6 = D(data, 32);
        q.QueryValue7 = D(data, 24);
        q.QueryValue8 = D(data, 16);
        break;
    }
    default:
        break;
    }
    return 1;
}

// Null records empty the list and return 0. Otherwise records are appended, so a caller that wants
// only the new answer calls ClearFinanceDetails first. A wrong code or a short record leaves the
// list untouched.
int CReportRecordModel::LoadFinanceDetails(const void* records, int count, const char* code, int length) {
    if (!records) {
        FinanceDetails.clear();
        return 0;
    }
    if (!code || std::strcmp(code, "F023") != 0)
        return 0;
    if (RefuseShort("F023", length, ACCT_F023_LENGTH))
        return 0;
    for (int i = 0; i < count; ++i) {
        const void* rec = Bytes(records) + static_cast<std::size_t>(i) * static_cast<std::size_t>(length);
        auto d = std::make_shared<FinanceDetailData>();
        // Only the code 2 becomes kind 6; every other code counts as 5.
        d->CreditKind = U16(rec, 0) == 2 ? 6 : 5;
        d->Symbol = Text(rec, 2, 8, false);
        d->Date = Date(rec, 8);
        d->Qty = U(rec, 12);
        d->Amount1 = D(rec, 16);
        d->Amount2 = D(rec, 24);
        d->Amount3 = D(rec, 32);
        FinanceDetails.push_back(std::move(d));
    }
    return 1;
}

void CReportRecordModel::ClearFinanceDetails() { FinanceDetails.clear(); }

const FinanceDetailList& CReportRecordModel::GetSortedFinanceDetails() {
    // Sorts the model's own list in place, by byte order of the symbol. The sort is not stable, so
    // details of one symbol may change their order among themselves.
    std::sort(FinanceDetails.begin(), FinanceDetails.end(),
              [](const std::shared_ptr<FinanceDetailData>& a, const std::shared_ptr<FinanceDetailData>& b) {
                  return std::strcmp(a->Symbol.GetString(), b->Symbol.GetString()) < 0;
              });
    // The copy shares the detail objects with FinanceDetails, so a change to one shows in both
    // lists. The returned reference is to a member that the next call overwrites.
    SortedFinance = FinanceDetails;
    return SortedFinance;
}

int CReportRecordModel::LoadOIRecords(OIListKind kind, const void* records, int count, int length) {
    OIPairList* list = kind == OI_HOLD ? &OIHoldList : kind == OI_DETAIL ? &OIDetailList : kind == OI_OFFSET ? &OIOffsetList : nullptr;
    if (!list)
        return 0;
    // Null records clear only the list of this kind; with records, the answer is added behind what
    // the list already holds.
    if (!records) {
        list->clear();
        return 0;
    }
    const int needed = kind == OI_HOLD ? ACCT_Q030_LENGTH : kind == OI_DETAIL ? ACCT_Q050_LENGTH : ACCT_Q020_LENGTH;
    if (RefuseShort(kind == OI_HOLD ? "Q030" : kind == OI_DETAIL ? "Q050" : "Q020", length, needed))
        return 0;
    for (int i = 0; i < count; ++i) {
        const void* rec = Bytes(records) + static_cast<std::size_t>(i) * static_cast<std::size_t>(length);
        auto pair = std::make_shared<FXOPTOIPair>();
        pair->First = std::make_unique<FXOPTOIData>();
        FXOPTOIData& first = *pair->First;
        // An offset record always makes both halves, and its front part, bytes 0 to 51, fills
        // Second, not First.
        if (kind == OI_OFFSET) {
            pair->Second = std::make_unique<FXOPTOIData>();
            FXOPTOIData& second = *pair->Second;
            second.Date2 = Date(rec, 0);
            second.Value1 = D(rec, 4);
            second.Date1 = Date(rec, 12);
            second.AuthNo = Text(rec, 16, 21, false);
            // The number is text in the record; base 10 keeps leading zeros from meaning octal, so
            // "00000123" gives 123. A blank field gives 0.
            second.MatchNo = static_cast<int>(std::strtol(Text(rec, 21, 29, true).GetString(), nullptr, 10));
            second.Symbol = Text(rec, 29, 39, false);
            second.Side = SideOf(C(rec, 39));
            second.Price = D(rec, 40);
            second.Qty = I(rec, 48);
            // The product is formed in double, so large quantities do not overflow an int. With
            // 1500 at 25.5 ScaledD is about 3.825, and Scaled keeps the whole part, 3.
            second.ScaledD = second.Qty * second.Price * 0.0001;
            second.Scaled = TruncInt(second.ScaledD);
            first.Date1 = Date(rec, 52);
            first.AuthNo = Text(rec, 56, 61, false);
            first.MatchNo = static_cast<int>(std::strtol(Text(rec, 61, 69, true).GetString(), nullptr, 10));
            first.Symbol = Text(rec, 69, 79, false);
            first.Side = SideOf(C(rec, 79));
            first.Price = D(rec, 80);
            first.Qty = I(rec, 88);
        } else {
            const bool futures = C(rec, 0) == 'F';
            const bool twoLegs = C(rec, 1) == 'Y';
            const int lead = kind == OI_DETAIL ? 17 : 0;  // date, order number and fill number in front
            // The second part follows the first leg directly: 2 + 63 = 65 for a hold record, and 2
            // + 17 + 63 = 82 for a detail record, whose second part again starts with its own 17
            // bytes.
            const int secondAt = kind == OI_DETAIL ? 82 : 65;
            // 'F' in byte 0 decides first; only without it does the two-leg flag choose between 3
            // and 2.
            first.Market = futures ? 1 : twoLegs ? 3 : 2;
            if (kind == OI_DETAIL) {
                first.Date1 = Date(rec, 2);
                first.AuthNo = Text(rec, 6, 11, false);
                first.MatchNo = static_cast<int>(std::strtol(Text(rec, 11, 19, true).GetString(), nullptr, 10));
            }
            ReadHoldLeg(rec, 2 + lead, first);
            // Second stays unset for a single-leg record, so readers of the list must test it
            // before use.
            if (twoLegs) {
                pair->Second = std::make_unique<FXOPTOIData>();
                FXOPTOIData& second = *pair->Second;
                second.Market = 3;
                if (kind == OI_DETAIL) {
                    second.Date1 = Date(rec, secondAt);
                    second.AuthNo = Text(rec, secondAt + 4, secondAt + 9, false);
                    second.MatchNo =
                        static_cast<int>(std::strtol(Text(rec, secondAt + 9, secondAt + 17, true).GetString(), nullptr, 10));
                    ReadHoldLeg(rec, secondAt + 17, second);
                } else {
                    ReadHoldLeg(rec, secondAt, second);
                }
            }
        }
        list->push_back(std::move(pair));
    }
    return 1;
}

void CReportRecordModel::ClearOIHold() { OIHoldList.clear(); }
void CReportRecordModel::ClearOIDetail() { OIDetailList.clear(); }
void CReportRecordModel::ClearOIOffset() { OIOffsetList.clear(); }
