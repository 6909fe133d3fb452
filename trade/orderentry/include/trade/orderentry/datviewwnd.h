#pragma once
// CDatViewWnd: a plain window (not a document's view) that shows one trade
// view set of the active trading service (a "TradeViewSet" of its trade view
// set layout): the set's group of views as tabs, with an order-entry bar
// when the set asks for one. The trade view window of page module 23 holds
// one. A trade login notification (session notification 8 relayed by the
// stock manager) reloads the set; a logout stops dealing in its views.
//
// Views are made by class name from the group's view elements on their
// tab's first activation (all at once with PreCreate); their settings are
// read from and saved into the trade pane's layout store (the "GroupDoc"
// section of the group's id) at each load and at destruction.
#include "dizi/datmaintab.h"
#include "qvtradeview/datviewinterface.h"
#include "trade/views/viewdatacache.h"
#include "win32/afxwin.h"

class CTradeBar;
class CTradeViewSet;
class CXTPPropExchange;

class CDatViewWnd : public CWnd, public CDatViewInterface {
    DECLARE_DYNCREATE(CDatViewWnd)
public:
    CDatViewWnd();
    ~CDatViewWnd() override;

    BOOL Create(CWnd* pParent, UINT nID);
    // Shows set N: the views of the set shown so far are saved and closed;
    // nothing changes for a set without a record.
    void LoadTradeViewSet(int nSetId);
    int GetCurrentSetId() const { return m_nSetId; }
    // The tab the next load selects (-1: the first).
    void SetRememberedTab(int nTab) { m_nRememberedTab = nTab; }
    int GetRememberedTab() const { return m_nRememberedTab; }
    void CloseViews();
    void EnableDealAll(LPCTSTR lpszTSID, BOOL bEnable);
    void OnActivateTab();
    CDatMainTab& GetTab() { return m_tab; }
    CViewDataCache& GetCache() { return m_cache; }

    // ---- CDatViewInterface
    CTradeBar* GetTradeBar() override { return m_pTradeBar; }
    CWnd* GetTabCtrl() override { return &m_tab; }
    std::pair<int, int> GetViewTarget(std::pair<int, int>& out, int nType) override;
    HWND GetActiveViewWnd() override;
    BOOL AddCacheItem(CDatCacheItem* pItem) override { return m_cache.Add(pItem); }
    void FindCacheItemsByName(std::vector<CDatCacheItem*>& out, LPCTSTR lpszName) override {
        m_cache.FindByName(out, lpszName);
    }
    CDatCacheItem* FindCacheItem(LPCTSTR lpszName, int n1, int n2) override { return m_cache.Find(lpszName, n1, n2); }
    void GetViewCaption(CString& out, int nIndex) override;
    CViewBase* GetView(int nIndex) override;
    int GetGroupKind() override { return m_nGroupKind; }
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
    void ShowOrderInGroup(int nGroupKind, int nTab, int nSubTab, COrder* pOrder) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int OnCreateWnd();
    void LayoutChildren(int cx, int cy);
    CViewBase* CreateSetView(int nIndex);
    // Reads (bLoading) or saves every view's settings in the layout store.
    void ExchangeViewSettings(BOOL bLoading);
    LRESULT OnTradeContextCommand(WPARAM wParam, LPARAM lParam);
    void OnSessionNotify(WPARAM wParam, LPARAM lParam);
    void SelectTab(int nTab);
    void DestroyTradeBar();
    // 0x560, 0x562, 0x563: the strategy views' packs, saved strategy and
    // orders for the view of a tab.
    void SelectStrategyTab(int nTab);
    LRESULT OnStrategyPacks(WPARAM wParam, LPARAM lParam);
    LRESULT OnStrategyObject(WPARAM wParam, LPARAM lParam);
    LRESULT OnStrategyOrders(WPARAM wParam, LPARAM lParam);

    CDatMainTab m_tab;
    CViewDataCache m_cache;
    CTradeBar* m_pTradeBar = nullptr;
    std::pair<int, int> m_targets[6] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    int m_nSetId = -1;
    int m_nRememberedTab = -1;
    int m_nGroupKind = 13;
    BOOL m_bPreCreate = FALSE;
    CStringArray m_viewXml;
};
