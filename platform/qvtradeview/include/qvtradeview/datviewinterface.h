/*
 * Lets a trade view reach the page or window that hosts it without knowing that host's class. The
 * host implements the whole interface and passes its address to each view, which stores the bare
 * pointer, so the host must outlive its views or reset that pointer first. Most answers come back
 * as pointers or through reference parameters that the caller supplies. Order lists are arrays of
 * plain pointers, so emptying one does not delete the orders in it.
 */
#pragma once
// The host interface every trade view receives (CViewBase::SetDatViewFace):
// what the trade page, the trade windows and the order basket give their
// views. 28 operations; their order is fixed.
#include "win32/afxcoll.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <utility>
#include <vector>

// Names are enough here because these classes appear below only as pointers. Code that calls into
// one of them needs its full header.
class CWnd;
class CFrameWnd;
class COrder;
class CTradeBar;
class CDatCacheItem;
class CFrameMgr;
class CBucketOrderMgr;
class CTradePaneContext;
class CViewBase;

using COrderPtrArray = CTypedPtrArray<CPtrArray, COrder*>;

class CDatViewInterface {
public:
    // The trailing numbers give each operation's place in the virtual table. An operation inserted
    // between 12 and 13 would move SetPendingOrders to 14, and a view built against the old order
    // would then call the wrong function.
    virtual CTradeBar* GetTradeBar() = 0;                                                       // 0
    virtual CWnd* GetTabCtrl() = 0;                                                             // 1
    // Jump target of a type (0 QueryView ... 5 PreOrderView): (group, tab).
    virtual std::pair<int, int> GetViewTarget(std::pair<int, int>& out, int nType) = 0;         // 2
    virtual HWND GetActiveViewWnd() = 0;                                                        // 3
    virtual BOOL AddCacheItem(CDatCacheItem* pItem) = 0;                                        // 4
    // Several items can share a name, hence the list; the lookup below takes two more numbers and
    // answers a single item.
    virtual void FindCacheItemsByName(std::vector<CDatCacheItem*>& out, LPCTSTR lpszName) = 0;  // 5
    virtual CDatCacheItem* FindCacheItem(LPCTSTR lpszName, int n1, int n2) = 0;                 // 6
    virtual void GetViewCaption(CString& out, int nIndex) = 0;                                  // 7
    virtual CViewBase* GetView(int nIndex) = 0;                                                 // 8
    virtual int GetGroupKind() = 0;                                                             // 9
    virtual BOOL OpenQueryView(int nDeal) = 0;                                                  // 10
    virtual BOOL PostToMainFrame(WPARAM wParam, LPARAM lParam) = 0;                             // 11
    virtual BOOL IsScreenFourActive() = 0;                                                      // 12
    // The orders become the host's (it deletes them).
    virtual void SetPendingOrders(COrderPtrArray* pOrders) = 0;                                 // 13
    virtual BOOL IsMainFrameJumping() = 0;                                                      // 14
    virtual void GetUserDataDir(CString& out) = 0;                                              // 15
    virtual CFrameWnd* GetMainFrame(CWnd* pWnd) = 0;                                            // 16
    virtual CFrameMgr* GetFrameMgr() = 0;                                                       // 17
    virtual CBucketOrderMgr* GetBucketOrderMgr() = 0;                                           // 18
    virtual CTradePaneContext* GetTradePaneContext(CWnd* pWnd) = 0;                             // 19
    virtual CString GetMainFrameTradeTSID(CWnd* pWnd) = 0;                                      // 20
    virtual void GetOrderSourceName(CString& out, LPCTSTR lpszTSID, WORD wType, char cCode) = 0;  // 21
    // Two results come back through the references, strID and strDisplay, while the BOOL reports
    // the outcome.
    virtual BOOL ResolveSymbolEntry(CWnd* pEdit, CWnd* pOwner, LPCTSTR lpszText, CString& strID,
                                    CString& strDisplay) = 0;                                   // 22
    virtual void RunMenuHandler(DWORD_PTR dwValue, LPCTSTR lpszParam, LPCTSTR lpszClass) = 0;  // 23
    virtual CString BuildWebLoginRequest(CString& strHeader, LPCTSTR lpszText) = 0;             // 24
    virtual void RequestAccountRefresh(LPCTSTR lpszTSID, int nAccountType) = 0;                 // 25
    virtual int RouteToTargetView(int nType, LPARAM lParam) = 0;                                // 26
    // The order becomes the host's (may be null).
    virtual void ShowOrderInGroup(int nGroupKind, int nTab, int nSubTab, COrder* pOrder) = 0;  // 27

protected:
    // Protected, so a view cannot delete its host through this pointer; the host's lifetime stays
    // with whoever created it.
    virtual ~CDatViewInterface() = default;
};
