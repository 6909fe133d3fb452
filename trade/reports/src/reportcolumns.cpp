// The column tables of the order and fill report grids.
#include "trade/reports/reportcolumns.h"

#include "qvreport/datreportcol.h"
#include "trade/reports/reportcontroller.h"

#include <iterator>

namespace {

// Holds one constant column table for each pairing of the three markets with the orders and fills
// grids, and looks them up. TradeReportColumns turns a market and a grid into a table and its
// length, and ReportCompactColumn goes through it to read one column's bVisible flag. In each
// table the number after the class equals the row's own index, counted from 0, while lookups go by
// the row's place in the array. A row inserted in the middle therefore shifts every later position
// and needs the numbers after it brought into line.
const SorvikFieldReport kStockOrders[] = {
    {RUNTIME_CLASS(CDatReportCol), 0, 51001, 70, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 1, 51025, 48, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatRepColCheck), 2, 51026, 40, -1, 0, 4, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 3, 51002, 72, -1, 0, 4, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 4, 51005, 110, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 5, 51006, 64, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 6, 51007, 70, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 7, 51011, 60, -1, 1, 6, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 8, 51010, 60, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 9, 51012, 60, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 10, 51008, 70, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 11, 51017, 90, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 12, 51003, 66, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 13, 51016, 60, -1, 1, 6, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 14, 51004, 130, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 15, 51029, 80, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 16, 51024, 60, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 17, 51030, 90, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 18, 51027, 40, -1, 0, 5, 0, 0, 0},
};
// Not the stock table with rows left out at the end: 51025 is missing near the top, so positions
// differ from there on. The check column 51026 is at 1 here and at 2 for stock, and 51005 is at 3
// instead of 4. A position means something only together with its market and grid.
const SorvikFieldReport kFutOptOrders[] = {
    {RUNTIME_CLASS(CDatReportCol), 0, 51001, 70, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatRepColCheck), 1, 51026, 40, -1, 0, 4, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 2, 51002, 72, -1, 0, 4, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 3, 51005, 120, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 4, 51006, 72, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 5, 51007, 70, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 6, 51011, 56, -1, 1, 6, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 7, 51010, 56, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 8, 51012, 56, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 9, 51008, 70, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 10, 51017, 90, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 11, 51003, 66, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 12, 51016, 56, -1, 1, 6, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 13, 51004, 66, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 14, 51029, 80, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 15, 51024, 60, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 16, 51027, 40, -1, 0, 5, 0, 0, 0},
};
// The one table with two CDatRepColCheck rows, at 0 and 19, and the longest, with 21 rows. The
// order is its own as well: 51001, first in the other tables, stands at 3 here.
const SorvikFieldReport kOverseasOrders[] = {
    {RUNTIME_CLASS(CDatRepColCheck), 0, 51026, 40, -1, 0, 4, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 1, 51002, 40, -1, 0, 4, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 2, 51003, 130, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 3, 51001, 70, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 4, 51006, 72, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 5, 51021, 50, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 6, 51005, 110, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 7, 51233, 70, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 8, 51139, 80, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 9, 51022, 50, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 10, 51111, 70, -1, 1, 6, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 11, 51113, 70, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 12, 51008, 80, -1, 1, 6, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 13, 51017, 90, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 14, 51024, 60, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 15, 37522, 72, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 16, 37523, 80, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 17, 37524, 70, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 18, 37525, 70, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatRepColCheck), 19, 37526, 40, -1, 1, 5, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 20, 37529, 80, -1, 1, 5, 0, 1, 1},
};
// The fills tables have no check column. This one shares its first two rows with the stock orders,
// then goes its own way: 51005 is at 2 here and at 4 there.
const SorvikFieldReport kStockFills[] = {
    {RUNTIME_CLASS(CDatReportCol), 0, 51001, 70, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 1, 51025, 48, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 2, 51005, 110, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 3, 51006, 64, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 4, 51007, 70, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 5, 51013, 70, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 6, 51003, 66, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 7, 51018, 90, -1, 1, 6, 0, 0, 1},
};
// As long as the stock fills table, 8 rows, yet not interchangeable with it: position 1 is 51005
// here and 51025 there, so a length check alone won't reveal a table taken for the wrong market.
const SorvikFieldReport kFutOptFills[] = {
    {RUNTIME_CLASS(CDatReportCol), 0, 51001, 70, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 1, 51005, 120, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 2, 51028, 48, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 3, 51006, 72, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 4, 51007, 70, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 5, 51014, 60, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 6, 51003, 66, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 7, 51022, 50, -1, 1, 5, 0, 0, 1},
};
// 51018 comes second here and last in the stock fills, another reason to look a column up by its
// table and not by a fixed position.
const SorvikFieldReport kOverseasFills[] = {
    {RUNTIME_CLASS(CDatReportCol), 0, 51001, 70, -1, 1, 5, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 1, 51018, 90, -1, 1, 6, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 2, 51005, 110, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 3, 51006, 72, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 4, 51211, 80, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 5, 51113, 70, -1, 1, 6, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 6, 51003, 66, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 7, 51019, 70, -1, 1, 6, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 8, 51020, 70, -1, 1, 6, 0, 0, 1},
    {RUNTIME_CLASS(CDatReportCol), 9, 51021, 50, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 10, 51022, 50, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 11, 51228, 50, -1, 1, 5, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 12, 51024, 60, -1, 1, 5, 0, 0, 1},
};
} // namespace

// Answers false for an unknown market or grid as well as for a position outside the table, so a
// caller can't tell these from a column whose flag is 0.
bool ReportCompactColumn(int market, int grid, int position) {
    int n = 0;
    const SorvikFieldReport* table = TradeReportColumns(market, grid, &n);
    // The tests run left to right and guard the indexing: the table must exist and the position
    // lie in 0 to n - 1. For the stock fills n is 8, so 7 is read, while 8 and -1 give false
    // without touching the array.
    return table && position >= 0 && position < n && table[position].bVisible != 0;
}

// The result points into the constant tables above, which last for the whole program, so the
// caller neither frees nor changes it. A market or grid that matches nothing gives null with a
// count of 0.
const SorvikFieldReport* TradeReportColumns(int market, int grid, int* count) {
    const SorvikFieldReport* table = nullptr;
    int n = 0;
    // Takes the array by reference so that std::size still sees its length; once assigned to table
    // it is a plain pointer and the length is gone. Pointer and count are set together here, so a
    // row added to a table is counted without further change.
    auto pick = [&](const auto& t) {
        table = t;
        n = static_cast<int>(std::size(t));
    };
    if (grid == REPORT_GRID_ORDERS) {
        if (market == REPORT_MARKET_STOCK) pick(kStockOrders);
        else if (market == REPORT_MARKET_FUTOPT) pick(kFutOptOrders);
        else if (market == REPORT_MARKET_OVERSEAS) pick(kOverseasOrders);
    } else if (grid == REPORT_GRID_FILLS) {
        if (market == REPORT_MARKET_STOCK) pick(kStockFills);
        else if (market == REPORT_MARKET_FUTOPT) pick(kFutOptFills);
        else if (market == REPORT_MARKET_OVERSEAS) pick(kOverseasFills);
    }
    // The count is optional, and it is written on a failed lookup too, so a caller's loop over it
    // then runs zero times.
    if (count)
        *count = n;
    return table;
}
