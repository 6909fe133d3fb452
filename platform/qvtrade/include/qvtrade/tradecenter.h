#pragma once
// The trade centre of the trade library: the day's orders (query kind 0) and
// fills (query kind 1) of the customer, kept by the trade library once
// queried, for the windows that mark them on charts. A change of either set
// is announced to the registered windows with message 1336 (sent; wParam the
// query kind).
//
// It also asks the broker for the addresses of the broker's web functions
// (QueryGenAPIMenuDB).
#include "qvtrade/order.h"
#include "win32/types.h"

#include <memory>
#include <utility>
#include <vector>

class CStockKey;
class CWnd;
class IAccountMgr;
class ITSParam;

inline constexpr UINT WM_VT_DEALS_CHANGED = 1336;
// The trade library's reports to the window that asked (wParam the kind).
inline constexpr UINT WM_VT_TRADE_REPORT = 0x536;
// Report kind of a web function's answer: lParam is a const VTWebFuncAnswer*
// (valid for the call).
inline constexpr WPARAM VT_REPORT_WEBFUNC = 6;
// A web function's answer: the function's name and the broker's answer as
// XML, "<Info><Data>address</Data>...</Info>" (one Data per page to open;
// "<Info/>" when the broker gave none). The addresses carry the broker's
// one-time tickets: they are not logged.
using VTWebFuncAnswer = std::pair<CString, CString>;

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

    // Asks the broker of the active trading service (logged in) for the
    // address of its web function `function` ("eFundWeb", "eCACenterTrust",
    // "eChangPwdTrust", ...) for the customer. The request acts for the
    // account `text` when it is not empty, else for the account of
    // `accountType` (1 stock, 2 futures and options, 3 overseas; -1: none)
    // that `accounts` names as the default of its market, else for the
    // service's first account of that type. The fields of `param` (may be
    // null) go with the request as its further values. Returns 2 when the
    // question went to the broker: its answer then arrives at `owner` as
    // WM_VT_TRADE_REPORT with VT_REPORT_WEBFUNC (sent, while `owner` exists),
    // after the broker's refusal or a lost answer has been shown on `parent`
    // (the answer then holds no address). Returns 0, having told the
    // customer on `parent`, when it cannot be asked (no service logged in,
    // no owner, no function name).
    int QueryGenAPIMenuDB(CWnd* parent, CWnd* owner, const char* function, ITSParam* param, int accountType,
                          IAccountMgr* accounts, const char* text);
    // Web function questions still waiting for the broker.
    int GetWebFuncPending() const;
    // Drops the questions still waiting (nothing reaches their owners); the
    // deal manager calls it before it gives its services back.
    void CancelWebFuncs();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The deal manager's trade centre.
CTradeCenter* TradeCenter();
