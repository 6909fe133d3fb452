#pragma once
// CDatBucketWnd: the order basket window. It shows the basket tabs
// (CBucketOrderMgr) of one instance ("X" for the floating basket dialog, the
// main frame's number for the basket of a trade folder) for one market kind
// at a time; each tab is a page holding one trade view, normally a
// multi-order grid, made from the first view of the kind's entry of the
// active service's trade view set (ids 21 stock, 22 futures and options, 23
// emerging stock, 24 overseas).
//
// Every tab change goes through the store, which tells every registered
// window (0x5FE); a window applies the records of its own instance and kind
// that it did not cause, and hands order changes to the page of the tab
// (0x537, -23). Orders other windows hand to the basket arrive as 0x537 -2
// (one COrder) or -14 (a COrderArray): the window switches to their kind,
// checks them (a failed check asks whether to keep the order) and gives them
// to the selected page's grid, which stores them in the tab.
//
// CBucketTabCtrl: the window's tab strip, with a drop-down button at the left
// end that opens the tab menu (add, delete, rename, reorder).
#include "dizi/datmaintab.h"
#include "qvtradeview/datviewinterface.h"
#include "trade/views/viewdatacache.h"
#include "trade/quick/qtbucket.h"
#include "kit/xtbutton.h"
#include "win32/afxwin.h"

#include <map>
#include <string>
#include <vector>

class CTradeBar;
class CTradeViewSet;
class CViewBase;

// Control ids and commands of the basket window.
enum : UINT {
    IDC_BUCKET_KIND_STOCK = 6711,
    IDC_BUCKET_KIND_FUTOPT = 6712,
    IDC_BUCKET_KIND_EMERGING = 6713,
    IDC_BUCKET_KIND_OVERSEAS = 6714,
    IDC_BUCKET_TOGGLE_BAR = 6717,
    IDC_BUCKET_TAB = 6945,
    ID_BUCKET_LAYOUT = 6292,
    ID_BUCKET_ADD_TAB = 25156,
    ID_BUCKET_DELETE_TAB = 25157,
    ID_BUCKET_RENAME_TAB = 25158,
    ID_BUCKET_REORDER_TABS = 25159,
    IDR_BUCKET_MENU = 25155,
};

// Trade view set ids of the four market kinds.
enum : int {
    BUCKET_SET_STOCK = 21,
    BUCKET_SET_FUTOPT = 22,
    BUCKET_SET_EMERGING = 23,
    BUCKET_SET_OVERSEAS = 24,
};

// The basket Type (0-3) of a view set id (any other id: 0), the view kind
// code the views are given (0, 1, 11, 9; 13 for any other id) and the set
// id of a trade-library deal kind (-1 for none).
int BucketTypeOfSet(int setId);
int BucketViewKindOfSet(int setId);
int BucketSetOfDeal(int deal);

class CBucketTabCtrl : public CDatMainTab {
    DECLARE_DYNAMIC(CBucketTabCtrl)
public:
    static constexpr int kMenuButtonWidth = 14;

    CBucketTabCtrl();
    ~CBucketTabCtrl() override;

    void ShowMenuButton(BOOL bShow);
    BOOL IsMenuButtonShown() const { return m_bMenuButton; }
    void SetPopupMenu(CMenu* pMenu) { m_pMenu = pMenu; }
    void SetCommandTarget(CWnd* pTarget) { m_pTarget = pTarget; }
    // The button's rectangle (client coordinates); empty while hidden.
    CRect GetMenuButtonRect() const;
    // The enabled, visible item under a point; none on the menu button.
    CXTPTabManagerItem* ItemAt(CPoint point) const;

protected:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    DECLARE_MESSAGE_MAP()

private:
    // The appearance set carries the button's room at its left margin; TRUE
    // when a new set took it (the items are then laid out again).
    BOOL ApplyMargin();
    void ClickItem(CXTPTabManagerItem* pItem);
    void FocusOnSelected(CXTPTabManagerItem* pItem);
    void DrawMenuButton(CDC* pDC);

    BOOL m_bMenuButton = TRUE;
    CMenu* m_pMenu = nullptr;
    CWnd* m_pTarget = nullptr;
    CXTPTabPaintManagerAppearanceSet* m_pCachedSet = nullptr;
    BOOL m_bTracked = FALSE;
};

class CDatBucketWnd : public CWnd, public CDatViewInterface {
    DECLARE_DYNCREATE(CDatBucketWnd)
public:
    static constexpr int kMaxPages = 10;

    CDatBucketWnd();
    ~CDatBucketWnd() override;

    BOOL Create(CWnd* pParent, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
    // The same at a first rectangle in the parent's client area.
    BOOL Create(CWnd* pParent, UINT nID, DWORD dwStyle, const RECT& rect);

    // 2: the kind of this host window.
    virtual int GetHostKind() const { return 2; }

    // ---- what the hosts set and call
    void SetInst(const CString& inst) { m_strInst = inst; }
    const CString& GetInst() const { return m_strInst; }
    void SetCompact(BOOL bCompact) { m_bCompact = bCompact; }
    BOOL IsCompact() const { return m_bCompact; }
    // The store the window works on; the frame manager's when none is set.
    void SetStore(CBucketOrderMgr* pStore) { m_pStore = pStore; }
    // Shows the tabs of a view set id (21-24); nothing changes for an id the
    // trade view set has no entry for.
    void SwitchKind(int setId);
    int GetCurrentKind() const { return m_nKind; }
    void EnableDeal(LPCTSTR lpszTSID, BOOL bLoggedIn);
    void SaveState();
    void RecalcLayout(int cx, int cy);
    void ToggleTradeBar();
    void UpdateKindButtons();

    // ---- the pages
    CBucketTabCtrl& GetTab() { return m_tab; }
    int GetPageCount() const { return m_tab.GetItemCount(); }
    CBucketTab* GetPageTab(int index) const;
    CXTPTabManagerItem* FindPage(const CString& key) const;
    CXTButton& GetKindButton(int index) { return m_btnKind[index]; }
    CXTButton& GetToggleButton() { return m_btnToggle; }
    // A check of an order handed to the basket: TRUE to take it (after Yes
    // when the trade library's check failed).
    BOOL ValidateOrder(COrder* pOrder);
    // The commands of the tab menu (also reached by WM_COMMAND).
    void AddTab();
    void DeleteTab();
    void RenameTab();
    void ReorderTabs();
    // The steps of add and rename after the name dialog: TRUE when done
    // (a name already used in the group is refused with its message).
    BOOL AddNamedTab(const CString& name);
    BOOL RenameSelectedTab(const CString& name);
    // Whether the reorder command is offered (more than one tab).
    BOOL CanReorder() const { return m_tab.GetItemCount() > 1; }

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
    int GetGroupKind() override { return BucketViewKindOfSet(m_nKind); }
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
    void RunMenuHandler(DWORD_PTR dwValue, LPCTSTR lpszParam, LPCTSTR lpszClass) override;
    CString BuildWebLoginRequest(CString& strHeader, LPCTSTR lpszText) override;
    void RequestAccountRefresh(LPCTSTR, int) override {}
    int RouteToTargetView(int, LPARAM) override { return 0; }
    void ShowOrderInGroup(int, int, int, COrder* pOrder) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();

private:
    CTradeViewSet* FindSet(int setId) const;
    void ClearPages();
    // Inserts the pages of the kind's tabs; the index to select.
    int RebuildTabs(CTradeViewSet* pSet);
    void InsertTabPage(CBucketTab* pTab, int position);
    CViewBase* CreateView(int position, const CString& definition, const CString& key);
    void FillView(CViewBase* pView, CBucketTab* pTab);
    void DestroyPageView(CXTPTabManagerItem* pItem);
    void RemovePage(CXTPTabManagerItem* pItem);
    LRESULT OnActivatePage();
    void OnPageChanged();
    LRESULT OnSyncData(const BucketSyncData* pData);
    LRESULT OnTradeCtxCommand(WPARAM wParam, LPARAM lParam);
    void OnKindButton(int setId);
    void ShowTabMenu(CPoint screen);
    void PressKindButton();
    void DestroyTradeBar();
    // Asks for a tab name (title and prompt string ids); FALSE on Cancel.
    BOOL AskTabName(UINT nTitle, UINT nPrompt, const CString& initial, CString& name);
    void Paint();

    CBucketTabCtrl m_tab;
    CViewDataCache m_cache;
    CTradeBar* m_pTradeBar = nullptr;
    CXTButton m_btnKind[4];
    CXTButton m_btnToggle;
    CString m_strInst;
    std::pair<int, int> m_targets[6] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    int m_nKind = -1;
    BOOL m_bCompact = FALSE;
    BOOL m_bBarShown = TRUE;
    int m_nProductBits = 0;
    std::map<std::string, CXTPTabManagerItem*> m_keys;
    CMenu m_menu;
    CBucketOrderMgr* m_pStore = nullptr;
};
