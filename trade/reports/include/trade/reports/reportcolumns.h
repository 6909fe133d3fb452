#pragma once
// The column tables of the order and fill report grids, one per market and
// grid; the item index of each column is the column of its row class. A
// column's visible flag marks the columns of the narrow (stacked) layout.
#include "qvreport/reportdefs.h"

// The table of a market (REPORT_MARKET_*) and grid (REPORT_GRID_*) and its
// column count; null for an unknown pair.
const SorvikFieldReport* TradeReportColumns(int market, int grid, int* count);
// Whether the column at `position` of a table is one of the narrow layout's.
bool ReportCompactColumn(int market, int grid, int position);
