#pragma once
// CTradeBookWnd: the trade book, a plain window (not a document's view) that
// shows the accounting group (513) of the active trading service's trade-book
// layout as tabs of trade views, without an order-entry bar. The frame
// manager's trade-book bar holds one (control id 9988) and loads it when the
// bar is shown and the book is not loaded; a trade logout unloads it in
// effect (its views stop dealing, the cache is cleared, the next showing
// loads it again). Its views are closed without saving at each load and at
// destruction.
//
// Messages: 0x55E activates the selected tab (its view made on first
// activation); 0x5C3 selects tab 0 and activates it.
#include "dizi/datmaintab.h"
#include "qvtradeview/datviewinterface.h"
#include "trade/views/viewdatacache.h"
#include "win32/afxwin.h"

#include <memory>

class CTradeGroupDoc;

inline constexpr UINT kTradeBookGroupId = 513;
inline constexpr UINT kTradeBookWndId = 9988;

class CTradeBookWnd : public CWnd, public CDatViewInterface {
    DECLARE_DYNCREATE(CTradeBookWnd)
public:
    CTradeBookWnd();
    ~CTradeBookWnd() override;

    // The child window (style child and visible, empty rectangle, id 9988).
    BOOL Create(CWnd* parent, UINT id = kTradeBookWndId);
    // Builds the tabs from the active service's trade-book layout (group
    // 513); tab 0 is selected. Without a trade library or layout the book
    // stays empty and not loaded. TRUE when loaded.
    BOOL LoadTradeBook();
    BOOL IsLoaded() const { return m_bLoaded; }
    // Dealing on or off in every view that has a window; off also clears
    // the cache and the loaded flag.
    void EnableDealAll(BOOL bEnable, LPCTSTR lpszTSID);
    // The login state of the trade connection, handed to the views.
    void SetLoginState(LPCTSTR lpszText, BOOL bLoggedIn);
    void CloseViews();
    int GetTabCount() const;
    CString GetTabCaption(int index) const;
    CDatMainTab& GetTab() { return m_tab; }
    CViewDataCache& GetCache() { return m_cache; }
    void OnActivateTab();

    // ---- CDatViewInterface
    CTradeBar* GetTradeBar() override { return nullptr; }
    CWnd* GetTabCtrl() override { return &m_tab; }
    std::pair<int, int> GetViewTarget(std::pair<int, int>& out, int nType) override;
    HWND GetActiveViewWnd() override { return nullptr; }
    BOOL AddCacheItem(CDatCacheItem* pItem) override { return m_cache.Add(pItem); }
    void FindCacheItemsByName(std::vector<CDatCacheItem*>& out, LPCTSTR lpszName) override {
        m_cache.FindByName(out, lpszName);
    }
    CDatCacheItem* FindCacheItem(LPCTSTR lpszName, int n1, int n2) override { return m_cache.Find(lpszName, n1, n2); }
    void GetViewCaption(CString& out, int nIndex) override { out = GetTabCaption(nIndex); }
    CViewBase* GetView(int nIndex) override;
    int GetGroupKind() override { return 13; }
    BOOL OpenQueryView(int nDeal) override;
    BOOL PostToMainFrame(WPARAM wParam, LPARAM lParam) override;
    BOOL IsScreenFourActive() override;
    void SetPendingOrders(COrderPtrArray* pOrders) override;
    BOOL IsMainFrameJumping() override { return FALSE; }
    void GetUserDataDir(CString& out) override;
    CFrameWnd* GetMainFrame(CWnd* pWnd) override;
    CFrameMgr* GetFrameMgr() override;
    CBucketOrderMgr* GetBucketOrderMgr() override;
    CTradePaneContext* GetTradePaneContext(CWnd* pWnd) override;
    CString GetMainFrameTradeTSID(CWnd* pWnd) override;
    void GetOrderSourceName(CString& out, LPCTSTR lpszTSID, WORD wType, char cCode) override;
    BOOL ResolveSymbolEntry(CWnd* pEdit, CWnd* pOwner, LPCTSTR lpszText, CString& strID,
                            CString& strDisplay) override;
    void RunMenuHandler(DWORD_PTR value, LPCTSTR lpszParam, LPCTSTR lpszClass) override;
    CString BuildWebLoginRequest(CString& strHeader, LPCTSTR lpszText) override;
    void RequestAccountRefresh(LPCTSTR lpszTSID, int nAccountType) override;
    int RouteToTargetView(int nType, LPARAM lParam) override;
    void ShowOrderInGroup(int, int, int, COrder* pOrder) override;

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnDestroy();
    void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnActivateTabMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelectFirstTab(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CViewBase* CreateBookView(int nIndex);

    CDatMainTab m_tab;
    CViewDataCache m_cache;
    BOOL m_bPreCreate = FALSE;
    std::pair<int, int> m_targets[6] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    BOOL m_bLoaded = FALSE;
};
