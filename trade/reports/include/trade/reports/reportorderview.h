#pragma once
// What the trade-view library's order windows show for an order of the
// reports: the lines of an order's message (its number, symbol, state code
// and state text) and of its details (number, account, symbol, side, price,
// quantities, state and time).
#include "qvtradeview/qvtradeview.h"

class CReportOrderText : public CTradeViewOrderText {
public:
    BOOL Describe(int nDetail, int nKind, LPCTSTR lpszTSID, COrder* pOrder, CTradeServiceInterface* pTS,
                  CTradeViewLines& lines) override;
    void ReleaseOrder(COrder* pOrder) override;
};

// Gives the trade-view library the reports' describer when it has none yet.
void EnsureReportOrderText();
