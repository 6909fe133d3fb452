#pragma once
// The account-query answers kept in the record model: margin-purchase and
// short-sale positions ("F023"), the account's summary values ("F022",
// "F030", "F031", "F040", "Q011") and the futures and options open interest
// ("Q030" open lines, "Q050" open lots, "Q020" closed lots). Answer records
// are little-endian with fixed-width blank-padded texts; a record shorter
// than its layout is refused, never read past its end. The operations are
// members of CReportRecordModel (trade/acct/acctrecord.h).
#include "trade/acct/acctrecord.h"

#include <cstdint>

// Byte lengths of the answer layouts.
enum : int {
    ACCT_F022_LENGTH = 16,
    ACCT_F030_LENGTH = 26,
    ACCT_F031_LENGTH = 42,
    ACCT_F040_LENGTH = 16,
    ACCT_Q011_LENGTH = 64,
    ACCT_F023_LENGTH = 40,
    ACCT_Q030_LENGTH = 128,
    ACCT_Q050_LENGTH = 162,
    ACCT_Q020_LENGTH = 92,
};

// The layout length of a summary type (SummaryType of trade/acct/acctformat.h); 0
// for a type that is not applied.
int GetSummaryLength(int type);

// One margin-purchase or short-sale position.
struct FinanceDetailData {
    CString Symbol;
    std::uint32_t Qty = 0;
    int CreditKind = 0;  // 5 margin purchase, 6 short sale
    time_t Date = 0;
    double Amount1 = 0, Amount2 = 0, Amount3 = 0, Amount4 = 0;
};

// One leg of an open-interest record.
struct FXOPTOIData {
    CString Symbol;
    time_t Date1 = 0, Date2 = 0;
    CString AuthNo;
    int MatchNo = 0;
    int Side = 'N';
    double Price = 0;
    int Qty = 0;
    int Scaled = 0;
    double ScaledD = 0;
    double Value1 = 0;
    int LegKind = 0;
    int Market = 0;  // 1 futures, 2 options, 3 combination
    double Value2 = 0;
    int Qty2 = 0;
    double Value3 = 0;
    int Value4 = 0;
    double Value5 = 0, Value6 = 0;
};

// An open-interest record: the first leg, and the second when there is one.
struct FXOPTOIPair {
    std::unique_ptr<FXOPTOIData> First;
    std::unique_ptr<FXOPTOIData> Second;
};
