#pragma once
// The trade-view library's set-up and its order windows: an order's message,
// its details and a quota's details, each a small window of "item / value"
// lines beside the window that asked.
//
// The library shows orders without knowing the trade library's order record:
// the program gives it a describer (qvTradeViewSetOrderText) that turns an
// order into lines and takes back the orders the library was given to keep.
#include "qvtradeview/viewbase.h"

#include <utility>
#include <vector>

using CTradeViewLines = std::vector<std::pair<CString, CString>>;

enum TradeViewDetail {
    TRADEVIEW_ERRMSG = 1,  // an order's message (result code and text)
    TRADEVIEW_DETAIL = 2,  // an order's details
    TRADEVIEW_QUOTA = 3,   // a quota's details
};

class CTradeViewOrderText {
public:
    // The lines of one window: nDetail a TradeViewDetail, nKind the caller's
    // kind (message kind, or query kind: 0 stock, 2 futures and options).
    // FALSE when the order has nothing to show.
    virtual BOOL Describe(int nDetail, int nKind, LPCTSTR lpszTSID, COrder* pOrder, CTradeServiceInterface* pTS,
                          CTradeViewLines& lines) = 0;
    // Deletes an order the library kept (qvTradeViewOpenDetail's).
    virtual void ReleaseOrder(COrder* pOrder) = 0;

protected:
    virtual ~CTradeViewOrderText() = default;
};

// Once at start-up, after the log manager and the report library: registers
// the view classes for creation by name. Safe to call again.
BOOL qvTradeViewInit();
void qvTradeViewSetOrderText(CTradeViewOrderText* pText);
CTradeViewOrderText* qvTradeViewGetOrderText();

// The order's message (kind 1). The caller keeps the order. FALSE when there
// is nothing to show.
BOOL qvTradeViewOpenErrMsg(int nKind, LPCTSTR lpszTSID, COrder* pOrder, CWnd* pOwner);
// The order's details; the library keeps the order and gives it back to the
// describer when the window closes (or at once when nothing is shown).
BOOL qvTradeViewOpenDetail(int nQueryKind, LPCTSTR lpszTSID, COrder* pOrder, CWnd* pOwner);
// A quota's details. The caller keeps the order.
BOOL qvTradeViewQuotaDetail(CWnd* pOwner, COrder* pOrder, CTradeServiceInterface* pTS);

// The order windows open now (for hosts closing down, and for tests).
int qvTradeViewOpenWindowCount();
// The window an order window was opened in last (null when none is open).
CWnd* qvTradeViewLastWindow();
