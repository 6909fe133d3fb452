#pragma once
// The stock manager of the trade library (CStockMgr2): a message window that
// keeps the trade library's quote pool and hands the quote, trade and
// re-query notifications it receives on to every window registered with it.
//
// Relayed messages (sent on, so a record in lParam stays valid for the call):
//   0x464 quote notification (the pool is updated first), 0x46E, 0x496 trade
//   notification, 0x563 re-query request.
#include "qvtrade/optchain.h"
#include "qvtrade/order.h"
#include "win32/types.h"

#include <memory>

class CStockKey;

inline constexpr UINT WM_VT_QUOTE_NOTIFY = 0x464;
inline constexpr UINT WM_VT_QUOTE_NOTIFY2 = 0x46E;
inline constexpr UINT WM_VT_TRADE_NOTIFY = 0x496;
inline constexpr UINT WM_VT_REQUERY = 0x563;

class CStockMgr2 {
public:
    // Creates the one manager and its window (a second call returns it).
    // The quote pool works after Init.
    static CStockMgr2* Create(HWND owner, int flag);
    // Fini, then the manager and its window go.
    static void Destroy();
    // Brings the quote pool up for the application `appId` (the two texts
    // and the symbol-list manager are the session's; none is needed by the
    // pool); TRUE when it is up, also when it was already.
    BOOL Init(LPCSTR appId, LPCSTR text1 = "", LPCSTR text2 = "", int flag = 1, void* symbolLists = nullptr);
    BOOL IsInitialized() const;
    // Releases every pooled symbol and the pool itself; Init brings it back.
    void Fini();

    HWND GetSafeHwnd() const;
    BOOL AddNotifyWnd(HWND wnd);
    BOOL RemoveNotifyWnd(HWND wnd);
    int GetNotifyWndCount() const;

    // The quote pool: every add is counted and needs its delete; the key
    // stays while any holder has it. FALSE for a symbol the quote layer
    // does not know.
    BOOL AddPoolStockKey(const char* id, int flag = 0);
    CStockKey* GetPoolStockKey(const char* id) const;
    BOOL DelPoolStockKey(const char* id);
    // How many holders have a symbol pooled (under any of its names); 0 when
    // it is not pooled.
    int GetStockKeyRefCount(const char* id) const;

    // The current price of a pooled symbol (the last trade, else the
    // reference) as an exact price and its text; FALSE when there is none.
    BOOL GetPriceNow(const char* id, VTPrice* price, CString* text = nullptr) const;
    // 10^decimals of a symbol's prices (100 for 2 decimals); 0 when unknown.
    int GetDecimalBase(const char* id) const;
    // The value of one point of an option product's contracts of a month
    // (the contract multiplier); 0 when the product has no listed contract.
    double GetOptionDPS(const char* product, int year, int month) const;
    // A number text as a double (0 for a text that is not one).
    static double Str2Dbl(const char* text);

    // The option and futures chains of the underlying's derivatives, from
    // the quote layer; FALSE when it lists neither.
    BOOL LoadChains(const char* underlying = "TSE.TW");
    static CFutOptSymbolArray arrOption;
    static CFutOptSymbolArray arrFutures;

    CStockMgr2(const CStockMgr2&) = delete;
    CStockMgr2& operator=(const CStockMgr2&) = delete;

    struct Impl;

private:
    CStockMgr2();
    ~CStockMgr2();
    static LRESULT CALLBACK WndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    std::unique_ptr<Impl> impl_;
};

// The one stock manager, or null before CStockMgr2::Create.
CStockMgr2* StockMgr();
