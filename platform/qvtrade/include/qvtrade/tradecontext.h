#pragma once
// The requests an order window sends up to its main frame with the
// trade-context message (WM_VT_TRADE_CONTEXT, 0x537): wParam one of the codes
// below, lParam what it carries. The receiver owns what lParam points to and
// deletes it (through COrder's virtual destructor for the orders), whether it
// acts on it or not; a window that passes a request on passes the object
// with it.
#include "qvtrade/order.h"

#include <map>

enum : int {
    // A COrder: show the quota details of the order's account and symbol.
    VT_CTX_QUOTA_DETAIL = -24,
    // A COrder (a CTradeContextOrder for its properties): the active page and
    // the symbol box take the order's symbol (its quote id, else its trade id).
    VT_CTX_PAGE_SYMBOL = -18,
    // No object: the futures and options password login.
    VT_CTX_FUTOPT_LOGIN = -15,
    // A TradeContextGroupRecord: the trade page at a view of a market kind.
    VT_CTX_TRADE_GROUP = -10,
    // A COrder for the order basket's selected tab (a COrderArray of them:
    // VT_CTX_BASKET_ORDERS). Unlike the requests above, the sender keeps
    // what it sends: the basket takes copies.
    VT_CTX_BASKET_ORDER = -2,
    VT_CTX_BASKET_ORDERS = -14,
};

// The object of VT_CTX_PAGE_SYMBOL: the order, and its properties. The
// property kSymbolInputKey 1 makes the symbol box offer the symbol for an
// order (price to order); any other value only tells the page.
class CTradeContextOrder : public COrder {
public:
    static constexpr const char* kSymbolInputKey = "SymbolInput";
    std::map<CString, int> properties;
};

// The record of VT_CTX_TRADE_GROUP: the market kind of the view asked for
// (VT_DEAL) and what is asked: 0 its order view, 1 its track view, 2 the
// service cannot do it now (the customer is told so).
struct TradeContextGroupRecord {
    int kind = 0;
    int value = 0;
};
