#pragma once
// CDatView: the trade page of a main frame. It shows one group of trade views
// of the broker's trade layout at a time (group id 500 + kind, kind 0-12),
// each view under a tab, with the shared order-entry bar above the tabs, and
// is the host interface (CDatViewInterface) every view it makes calls.
//
// Views are made by class name from the group's view elements ("View-i":
// Class, Footer, NoTitle, ViewData), only classes derived from CViewBase, on
// their tab's first activation (all at once with PreCreate). Switching group
// saves each view's settings and the selected tab (InitView) into the trade
// pane's layout store and destroys the views; the group shown again opens on
// that tab and its views read their settings back.
//
// Messages (lParam objects belong to the view, which deletes them on every
// path):
//   0x55E  activate the selected tab (posted by the view after a switch)
//   0x5C3  select tab lParam
//   0x537  trade-context command of the shared bar, passed to the shown view
//   0x560  tab wParam, CStrategyPackVector               (owned)
//   0x562  tab wParam, CObject* or null                 (owned)
//   0x563  tab wParam, std::vector<COrder>*             (owned)
//   0x564  CObject* or null                             (owned)
#include "pages/view/qvview.h"
#include "dizi/datmaintab.h"
#include "qvtradeview/viewbase.h"
#include "trade/connection/itradepage.h"
#include "trade/views/hosttradebar.h"
#include "trade/views/tradegroupdoc.h"
#include "trade/views/tradeviewmsgs.h"
#include "trade/views/viewdatacache.h"

#include <memory>
#include <vector>

class CTradeBar;
class CTradeGroupDoc;
class CTradePaneContext;
class CXTPPropExchange;

inline constexpr UINT kDatViewTabId = 6945;

class COrder;
class CPtrArray;

// What the option-strategy messages carry, handed to the view a host's tab
// shows: packs and orders to a strategy order-entry view, a saved strategy
// to every tracking view when a tracking view shows.
void HandStrategyPacks(CViewBase* current, CPtrArray* packs);
void HandStrategySaved(CViewBase* current);
void HandStrategyOrders(CViewBase* current, std::vector<COrder>* orders);

class CDatView : public CqvView, public CDatViewInterface, public ITradePage {
    DECLARE_DYNCREATE(CDatView)
public:
    CDatView();
    ~CDatView() override;

    // ---- the page's operations
    // Shows the group of a kind; FALSE for 13 and above or when it fails.
    BOOL SwitchGroup(int kind) override;
    // Saves (loading FALSE) or reloads (TRUE, then the group is built again)
    // the views' settings: every tab's view, or the selected one.
    void ExchangeViewLayout(BOOL bLoading, BOOL bAll) override;
    // Dealing on or off for every view of the group and the bar; off clears
    // the view data cache.
    void EnableDealAll(LPCTSTR lpszTSID, BOOL bEnable, int nValue) override;
    BOOL ReloadGroup(UINT nGroupId);
    void SaveAndCloseViews();
    BOOL BuildGroupTabs(UINT nGroupId);
    CViewBase* CreateGroupView(UINT nGroupId, int nIndex);
    void OnActivateTab();
    void LayoutChildren(int cx, int cy);

    int GetCurrentKind() const { return m_nCurKind; }
    UINT GetCurrentGroupId() const { return m_nCurGroupId; }
    BOOL IsHtmlMode() const { return m_bHtmlMode; }
    CDatMainTab& GetTab() { return m_tab; }
    CViewDataCache& GetCache() { return m_cache; }
    void SetMainFrameJumping(BOOL bJumping) { m_bMainFrameJump = bJumping; }
    // The view of the selected tab (the single view in HTML mode), or null.
    CViewBase* GetActiveView() const;
    // The main frame's jump to a group and tab (message 0x55F: wParam (tab <<
    // 16) | (group id - 500), lParam a COrder the call deletes, or 0): the
    // order goes into the bar of an order-entry view, else it is the query
    // data of the view shown.
    BOOL JumpToView(WPARAM wParam, LPARAM lParam);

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
    int GetGroupKind() override { return m_nCurKind; }
    BOOL OpenQueryView(int nDeal) override;
    BOOL PostToMainFrame(WPARAM wParam, LPARAM lParam) override;
    BOOL IsScreenFourActive() override;
    void SetPendingOrders(COrderPtrArray* pOrders) override;
    BOOL IsMainFrameJumping() override { return m_bMainFrameJump; }
    void GetUserDataDir(CString& out) override;
    CFrameWnd* GetMainFrame(CWnd* pWnd) override;
    CFrameMgr* GetFrameMgr() override;
    CBucketOrderMgr* GetBucketOrderMgr() override;
    CTradePaneContext* GetTradePaneContext(CWnd* pWnd) override;
    CString GetMainFrameTradeTSID(CWnd* pWnd) override;
    void GetOrderSourceName(CString& out, LPCTSTR lpszTSID, WORD wType, char cCode) override;
    BOOL ResolveSymbolEntry(CWnd* pEdit, CWnd* pOwner, LPCTSTR lpszText, CString& strID,
                            CString& strDisplay) override;
    void RunMenuHandler(DWORD_PTR dwValue, LPCTSTR lpszParam, LPCTSTR lpszClass) override;
    CString BuildWebLoginRequest(CString& strHeader, LPCTSTR lpszText) override;
    void RequestAccountRefresh(LPCTSTR lpszTSID, int nAccountType) override;
    int RouteToTargetView(int, LPARAM) override { return 0; }
    void ShowOrderInGroup(int nGroupKind, int nTab, int nSubTab, COrder* pOrder) override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnInitialUpdate() override;
    // The page prints nothing of its own (the views under its tabs draw
    // themselves).
    void OnDraw(CDC*) override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnDestroy();
    void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnActivateTabMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelectTab(WPARAM wParam, LPARAM lParam);
    LRESULT OnTradeContext(WPARAM wParam, LPARAM lParam);
    LRESULT OnStrategyPacks(WPARAM wParam, LPARAM lParam);
    LRESULT OnStrategyObject(WPARAM wParam, LPARAM lParam);
    LRESULT OnStrategyOrders(WPARAM wParam, LPARAM lParam);
    LRESULT OnStrategyRefresh(WPARAM wParam, LPARAM lParam);
    // Shows a tab (its view made on first activation) for the strategy messages.
    void SelectStrategyTab(int nTab);
    DECLARE_MESSAGE_MAP()

private:
    // The layout store of the frame's current trade pane, or null.
    CTradePaneContext* LayoutStore();
    // The group section of the current group in the store (loading mode),
    // or null.
    std::unique_ptr<CXTPPropExchange> FindGroupSection(CTradePaneContext* pStore);
    CViewBase* CreateViewObject(CXTPPropExchange* pPX, int nIndex, CRuntimeClass* pClass, DWORD dwFooter,
                                int nNoTitle, DWORD dwViewData);
    void ExchangeOneViewLayout(CViewBase* pView, CXTPPropExchange* pGroup, int nIndex, BOOL bLoading);
    void DeletePendingOrders();
    void HandOverPendingOrders(CViewBase* pView);
    void DestroyTradeBar();
    CWnd* HostFrame() const;

    CDatMainTab m_tab;
    CTradeBar* m_pTradeBar = nullptr;
    CViewBase* m_pSingleView = nullptr;
    std::pair<int, int> m_targets[6] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    COrderPtrArray* m_pPendingOrders = nullptr;
    BOOL m_bMainFrameJump = FALSE;
    int m_nCurKind = kTradeGroupNone;
    BOOL m_bHtmlMode = FALSE;
    int m_nRememberedFutOptTrade = 99;
    UINT m_nCurGroupId = 0;
    CViewDataCache m_cache;
    std::unique_ptr<CTradeGroupDoc> m_pGroup;
};

