#pragma once
// The trade centre of the trade library: the day's orders (query kind 0) and
// fills (query kind 1) of the customer, kept by the trade library once
// queried, for the windows that mark them on charts. A change of either set
// is announced to the registered windows with message 1336 (sent; wParam the
// query kind).
#include "qvtrade/order.h"
#include "win32/types.h"

#include <memory>
#include <vector>

class CStockKey;

inline constexpr UINT WM_VT_DEALS_CHANGED = 1336;

class CTradeCenter {
public:
    CTradeCenter();
    ~CTradeCenter();
    CTradeCenter(const CTradeCenter&) = delete;
    CTradeCenter& operator=(const CTradeCenter&) = delete;

    // Replaces the set of a query kind (0 orders, 1 fills) of a service with
    // copies of the orders; the windows are told.
    BOOL SetQueryData(int kind, const COrderArray& orders, const char* tsid);
    // Copies (new COrder objects, the caller's) of the records of a kind whose
    // market kind is `dealType` (-1: any) and whose symbol is `symbolId` (its
    // quote id, or the trade id); `text` restricts them to one account when
    // not empty. Returns their number.
    int GetQueryData(COrderArray& out, const char* text, int dealType, int kind, const char* symbolId) const;
    // The market kind (VT_DEAL) of a quote key's symbol: futures for symbol
    // type 6 (spreads: futures combination), options for type 9 sub type 2,
    // stock otherwise; -1 without a key.
    static int GetDealType(const CStockKey* key);

    BOOL AddNotifyWnd(HWND wnd);
    BOOL RemoveNotifyWnd(HWND wnd);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The deal manager's trade centre.
CTradeCenter* TradeCenter();
