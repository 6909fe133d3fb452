#pragma once
// CReportOrder: an order of the order and fill reports. The trade library's
// COrder plus what the report grids show and the order entry does not need:
// the decimals the broker wrote its prices with, the average fill price, the
// order's date and last change, its source and dealer, amounts and the
// overseas long-life (GTC) fields.
//
// Prices stay exact (VTPrice) and keep the decimals of the broker's text, so
// "0.0500" is shown as 0.0500 and a change sends the same decimals back;
// quantities stay whole numbers of single units.
#include "qvtrade/order.h"

#include <cstdint>
#include <ctime>

class RAZRecord;

class CReportOrder : public COrder {
public:
    CReportOrder() = default;
    CReportOrder(const CReportOrder&) = default;
    CReportOrder& operator=(const CReportOrder&) = default;
    ~CReportOrder() override = default;

    // Read one record of a query answer: a stock order (ImportStockOrder), a
    // futures or options order, a stock fill or a futures or options fill.
    // FALSE, the order unchanged, for a record of another kind or without an
    // order number.
    BOOL ImportStockOrder(const RAZRecord* record);
    BOOL ImportFutOptOrder(const RAZRecord* record);
    BOOL ImportStockFill(const RAZRecord* record);
    BOOL ImportFutOptFill(const RAZRecord* record);
    // The overseas service's order and fill records; the market and
    // currency names are the codes until the service's settings name them.
    BOOL ImportOverseasOrder(const RAZRecord* record);
    BOOL ImportOverseasFill(const RAZRecord* record);

    // The number of decimals of a price text ("590.50" 2, "17500" 0); -1 for
    // a text that is no price.
    static int DecimalsOfText(const char* text);

    // Actions the broker permits on the order (bit 0 cancel, bit 1 change).
    int Permissions = 0;
    int PriceDecimals = -1;     // decimals of Price as the broker wrote it (-1 none)
    VTPrice AvgPrice;           // average fill price (0 none)
    int AvgDecimals = -1;
    time_t OrderDate = 0;       // the order's date (local midnight), 0 none
    time_t UpdateTime = 0;      // the order's last change, 0 none
    char SourceCode = 0;        // one-character source code (0 none)
    CString SourceText;         // the broker's own source text
    CString DealerCode;         // emerging stocks: the dealer
    CString DealerName;
    std::int64_t AmountMicros = 0;   // amount in millionths (fills: price x quantity)
    int GTCRule = 0;            // overseas: long-life rule, time hhmmss, date yyyymmdd, trigger price
    long GTCTime = 0;
    long GTCDate = 0;
    VTPrice GTCPrice;
    std::int64_t FillValue2Micros = 0;  // overseas fills: second decimal value, integer value, kind code
    std::int64_t FillInt = 0;
    int FillKind = -1;
    int ReportRow = -1;         // the grid row a checked copy was taken from (-1 none)
};
