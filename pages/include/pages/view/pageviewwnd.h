#pragma once
// The window of a page document: a strip of page tabs down the left edge
// (25 pixels, shown when the page asks for it), a 3-pixel separator and one
// split layout (CPageSplitWnd) per page tab, of which only the current tab's
// is shown. Each area of a split is a pane frame (CPaneFrame) holding the pane
// windows of the area's pane records. A tab's areas are created the first time
// the tab is shown. The page view owns the current tab and the active area,
// keeps the page records in step with the layout and passes commands to the
// active area first.
#include "pages/view/childviewwnd.h"

#include <ctime>
#include <memory>
#include <vector>

class CDialog;
class CFontSet;
class CListID;
class IFrameMgrServices;
class CMenu;
class CMultiDocTabCtrl;
class CPageRecord;
class CPageSetRecord;
class CPageSplitWnd;
class CPaneFrame;
class CPageTriggerHandler;
class CPaneWnd;
class CToolMgr;

constexpr int kPageTabStripWidth = 25;
constexpr int kPageTabSeparator = 3;
constexpr UINT kPageTabStripId = 9301;
constexpr UINT kPageRotateTimer = 6149;
// Page tab commands.
constexpr UINT kCmdPageInsertTab = 6140;
constexpr UINT kCmdPageInsertFileTabs = 6141;
constexpr UINT kCmdPageArrangeTabs = 6142;
constexpr UINT kCmdPageDeleteTab = 6143;
constexpr UINT kCmdPageRenameTab = 6144;
constexpr UINT kCmdPageShowTabs = 6145;
constexpr UINT kCmdPageSyncSymbol = 6146;
constexpr UINT kCmdPageNextTab = 6147;
constexpr UINT kCmdPageRotation = 6148;
// Area commands.
constexpr UINT kCmdPageUndoLayout = 6101;
constexpr UINT kCmdPageMergeArea = 6108;
constexpr UINT kCmdPageSplitFirst = 6109;  // 6109..6112: split types 0, 2, 1, 3
constexpr UINT kCmdPageSplitLast = 6112;
constexpr UINT kCmdPageLock = 6116;
constexpr UINT kCmdPageZoomArea = 6206;
constexpr UINT kCmdPageDefaultFonts = 6199;
constexpr UINT kCmdPageRestoreSystem = 6122;
constexpr UINT kCmdPageZoomState = 5063;  // update only: checked while zoomed
constexpr UINT kCmdPageLockState = 5064;  // update only: checked while locked or a system page
// Link commands.
constexpr UINT kCmdPageCopyArea = 6113;
constexpr UINT kCmdPagePasteArea = 6114;     // pastes as a tab after the active one
constexpr UINT kCmdPagePasteAreaAs = 6132;   // asks how to paste
constexpr UINT kCmdPageLinkAreas = 6103;
constexpr UINT kCmdPageUnlinkArea = 6104;
constexpr UINT kCmdPageLinkState = 5062;
constexpr UINT kCmdPageLinkDisplay = 6209;
constexpr UINT kCmdPageRefresh = 6203;       // the main frame's refresh; always offered on a page
constexpr UINT kMsgColorsChanged = 0x604;
constexpr UINT kErrFavoriteSave = 35044;
// Symbol messages of the page view (and of its panes).
constexpr UINT kMsgPageSymbol = 0x601;           // wParam: symbol text, lParam: passed on
constexpr UINT kMsgPageSymbolList = 0x602;       // wParam: CListID*, lParam: text (sort column...)
constexpr UINT kMsgPageBroadcastSymbol = 0x60D;  // wParam: symbol text, lParam: 0 -> 0x601 to panes

class CPageViewWnd : public CChildViewWnd {
    DECLARE_DYNCREATE(CPageViewWnd)

public:
    CPageViewWnd();
    ~CPageViewWnd() override;

    // ---- view-window operations
    void OnInitialUpdate() override;
    int HandleText(const char* pszText, int nParam) override;
    int BroadcastValue(int nValue, int nParam) override;
    void OnFrameActivate(BOOL bActivate) override;
    // A quick code typed on the page: the active pane's own first, then the
    // page codes ("*21".."*36"), which switch the active area to a mode.
    BOOL OnSymbolEntry(const CString& strText, BOOL bParam) override;
    BOOL GetSelectionText(CString& strText, BOOL bParam) override;
    int GetModeText(CString& strText, int nParam) override;
    BOOL CanTypeSymbol(BOOL bParam) override;
    // The document is cleared: every pane of every tab gets its refresh mark.
    BOOL OnDocumentClearing(BOOL bParam) override;
    // Hands the value to the active pane; 0.
    int HandleValueRef(int* pValue, int nParam) override;
    BOOL TranslateHotKey(UINT nVirtKey, BOOL bParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The number of areas of the view shown (passes `shown` to every area's
    // active pane).
    int NotifyViewShown(BOOL shown);
    // Every pane of every area gets its refresh mark.
    BOOL RefreshAreas();

    // ---- page view operations
    virtual BOOL PostMainFrameCommand(int id);
    // After every layout action of the current split (codes of CQVSplitWnd).
    virtual void OnSplitAction(int code);
    virtual void DrawTabSeparator(CDC* pDC);
    virtual void DrawPaneBorder(CDC* pDC, CWnd* area, const CRect& rect);
    // The order route of an order that a pane child of this view opens from
    // a price under the mouse (-1: the customer's route setting).
    virtual int GetPaneChildOrderRoute() const { return -1; }
    // Whether a right-button release on one of the view's panes opens the
    // view's own menu (WM_CONTEXTMENU to the view) instead of the pane's.
    virtual BOOL TakesPaneRightClick() const { return FALSE; }

    // ---- printing: the whole current tab, or the active pane alone (kind 3,
    // and always while an area is zoomed), scaled to the page, with a header
    // and a footer on numbered pages.
    void PrintContent(CDC* pDC, int nPrintMode, int nOrientation, CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // 1 without page numbers; else the device's printable size over the content's.
    static int ComputePrintScale(CDC* dc, int width, int height, int lastPage);
    // "year/month/day hh:mm:ss" with the hour on a 12-hour dial.
    static CString FormatPrintFooter(const struct tm& local);
    // A printed page's header: the page number at the right of `header`,
    // the title in what the number leaves, cut with "..." (`format` adds
    // the vertical alignment).
    static void DrawPrintHeader(CDC* dc, const CRect& header, const CString& title, const CString& number, UINT format);

    CPageSplitWnd* GetCurrentSplit() const;
    CPageSplitWnd* GetSplit(int tab) const;
    int GetSplitCount() const { return static_cast<int>(m_splits.size()); }
    int GetFrameCount() const;
    // The number of areas of the current split window (0 without one).
    int GetAreaCount() const { return GetFrameCount(); }
    // The area window at the index of the current split; null outside its areas.
    CPaneFrame* GetFrame(int index) const;
    int GetFrameIndex(CWnd* frame) const;
    CPaneFrame* GetActiveFrame() const { return m_pActiveFrame; }
    CPaneWnd* GetActivePane() const;
    // The first pane of the current tab, area by area and area tab by area
    // tab, that shows the quick report of kind 8; with `show` its area
    // switches to it. Null when none.
    CPaneWnd* FindQuickReportPane(BOOL show);
    CPageRecord* GetPageRecord() const;
    CPageSetRecord* GetPageSetRecord() const;
    int GetCurrentTab() const { return m_nCurrentTab; }
    void SetCurrentTab(int tab) { m_nCurrentTab = tab; }
    BOOL SetActiveFrame(int index, BOOL silent);
    BOOL ActivateFrameWindow(CWnd* frame);
    BOOL ActivatePaneFrame(CPaneWnd* pane);
    void OnFrameDestroyed(CWnd* frame);
    CToolMgr* GetToolMgr() const;
    // The main frame of the page (its interfaces: common/frame/framepages.h
    // and the others GetMainFrameOfWnd names), or null.
    CWnd* GetMainFrame() const;
    CRect GetSplitRect() const;
    void RecalcLayout(int cx, int cy);
    BOOL BuildPage();
    // Applies the query of the page's address before the current tab is
    // built: "PageTab,n" picks the tab, "PaneTab,k" the tab of the area that
    // takes it, ";PG," a group text; the rest ("symbol|list;params") goes to
    // the pane records of the tab (all tabs when the page shares its symbol).
    void ApplyPageParams(CString& params);
    BOOL BuildTab(int index);
    BOOL SwitchTab(int from, int to);
    void SetPanesActive(BOOL active);
    void NotifyPanesShown(int value);
    int IsSplitTracking() const;
    // The current tab shows one area zoomed to the whole page.
    BOOL IsCurrentSplitZoomed() const;
    void CancelActivePaneTool();
    void FilterPaneMenu(CMenu* menu);
    void ShowActivePaneContextMenu();
    int RunModalDialog(CDialog* dialog);
    BOOL CloseModalDialog();
    void RefreshActiveMultiSyncArea();
    BOOL CheckTypedSymbol(CWnd* main, int* out);
    void ClearLayoutUndo();
    BOOL CanUndoLayout() const;
    // Tells the active pane of every area of the current tab that a split bar
    // drag starts (non-zero) or ends (0).
    void NotifyPanesTracking(int tracking);
    // The background of the split layouts: colour-scheme entry 0, entry 2 in
    // screen mode 2.
    COLORREF GetSplitBackColor() const;
    // A colour-scheme entry of the main frame's scheme.
    COLORREF GetSchemeColor(int entry) const;
    CMultiDocTabCtrl* GetTabStrip() const { return m_pTabStrip.get(); }
    CRect GetTabStripRect() const { return m_rcTabStrip; }
    // ---- symbols through the page ----
    // The active pane of every area other than `source`'s in group `syncID`
    // takes the symbol (area by area: multi-sync areas store it in their
    // other tabs' settings). Tab `tab` is the page record of `split`.
    void SyncLinkedPanes(CPageSplitWnd* split, int tab, CWnd* source, int syncID, const char* symbol);
    // With the page's SyncSymbol set, the active area of every other tab
    // follows; a tab not yet built gets the symbol stored in its records.
    void SyncSymbolAcrossTabs(BOOL withList, CListID* list, const CString& symbol);
    // The active pane of every other area in group `syncID` takes the list.
    void BroadcastSymbolList(CWnd* source, int syncID, WPARAM list);
    // On a system page registered as a typed page of the menu configuration,
    // a new symbol opens that symbol's own page (TRUE) instead of changing
    // the panes.
    BOOL OpenSymbolPage(const CString& symbol, const CString& list);
    // A symbol chosen in a pane (`source`, the active pane when null): the
    // main frame shows `displayText` (else the symbol); with `toMainFrame`
    // the main frame opens the symbol's page instead; with `propagate` the
    // active pane (when it accepts the text) and the panes of its link group
    // on the current tab take it. The page's rules take the event first.
    void OnPaneSymbol(const CString& symbol, CWnd* source, BOOL toMainFrame, int unused, BOOL propagate,
                      CString displayText, int inputArg);
    // A pane's symbol for the page: the main frame's current symbol, and the
    // other panes of the page (with `sync`), or the symbol's page (`open`).
    void ShareSymbol(const CString& symbol, CPaneWnd* pane, BOOL open, BOOL sync);
    // A sort text of the warrant quote lists ("...SortColumn...IDs:<ids>"):
    // the ids become a list of type 5 that the page view sends itself with
    // the sort text (message 0x602).
    void ApplySortText(const CString& text);
    // Whether the page takes a typed symbol: with `check` the active pane's
    // symbol acceptance decides; FALSE without an active pane.
    BOOL AcceptTypedSymbol(CString* text, BOOL check);
    // The link-group cursor (996-998 by colour style) while the link dialog
    // is up; FALSE otherwise.
    BOOL GetLinkCursor(HCURSOR* out) const;
    CPageTriggerHandler* GetTriggerHandler() const { return m_pTrigger.get(); }
    // The last step of the main frame's command 6430: the page goes into the
    // user's favourites under the name and folder the add-favourite dialog
    // gives (message 35044 on failure). The main frame first saves a page
    // that was never saved or has changes.
    BOOL AddToFavorites();
    // ---- page tabs ----
    // An empty tab (one area, one pane without a mode) after the current one.
    BOOL InsertEmptyTab();
    // The tabs of a page file chosen in the open-page dialog, after the
    // current one.
    BOOL InsertTabsFromFileDialog();
    // The tabs of the page file (or link file, or page of the packed system
    // store a link names) at `path`, after the current one. Nothing changes
    // when the file cannot be read, the pane limit would be passed, or the
    // user declines to pass the tab limit.
    BOOL InsertTabsFromFile(const CString& path);
    // `name`, or the first of "name(1)", "name(2)"... no tab has.
    CString MakeUniqueTabName(const CString& name) const;
    // Deletes the current tab after the user agrees (`ask`); the one before
    // it (the first one) is shown.
    BOOL DeleteCurrentTab(BOOL ask);
    void ToggleTabStrip();
    // Shows the tab after the current one (the first after the last).
    BOOL ShowNextTab();
    // Starts or stops timer 6149 from the page's Rotate and RotateTimer.
    void RestartPageRotation();
    // Renames the current tab through the name dialog.
    BOOL RenameCurrentTab();
    // Reorders and renames the tabs through the arrangement dialog.
    BOOL ArrangeTabs();
    // Puts the tabs in a new order: order[j] is the old index of the tab
    // that goes to position j, names[j] its (possibly new) name.
    BOOL ApplyTabOrder(const std::vector<CString>& names, const std::vector<int>& order);
    // The rotation dialog for the page's tabs.
    BOOL EditPageRotation();
    // The tab strip's menu: the tabs, then the page tab commands.
    void ShowTabMenu(CPoint clientPoint);
    // A name refused for a tab: empty (message 59326), or, for page tabs,
    // the name of another page tab (message 59325); for pane tabs, a name
    // a pane tab of the active area has (no message).
    BOOL IsNameRejected(const CString& name, BOOL paneTabs);
    // ---- areas of the current tab ----
    // The active area with its panes and their settings to the clipboard
    // (nothing when its pane copies a selection of its own instead).
    BOOL CopyActiveArea();
    // Whether a copied area may be pasted now: a page, not locked, the
    // clipboard holding an area, the active area not rotating.
    BOOL CanPasteArea() const;
    // Pastes the copied area into the active area: 0 every copied pane as a
    // tab after the active one, 1 the copied active pane as a tab after it,
    // 2 in place of the whole area (keeping its link group and options), 3 in
    // place of the active pane.
    BOOL PasteArea(int mode);
    // Splits the active area by split type 0..3 (0 and 1 in two, 2 and 3 in
    // three); new areas hold one pane without a mode.
    BOOL SplitActiveArea(int type);
    // Merges the active area into a neighbour, asking first when its pane
    // has a mode.
    BOOL MergeActiveArea();
    BOOL IsPageLocked() const;
    // Flips the page's lock (not on a system page).
    BOOL TogglePageLock();
    // Every pane of every tab takes the system's default fonts; ready panes
    // apply them. The number of settings records changed.
    // With `onlyCount` nothing changes: the count of panes whose fonts are
    // not the defaults (what the command would change).
    int ApplyDefaultFonts(BOOL onlyCount = FALSE);
    // A system page goes back to its delivered version: the store restores
    // the file and the page opens again in place.
    BOOL RestoreSystemPage();
    BOOL CanZoom() const;
    BOOL SetZoom(BOOL zoom);
    void ToggleZoom();
    // Switches the page's shared symbol after the user agrees (`ask`).
    BOOL ToggleSyncSymbol(BOOL ask);
    // Whether a tab command may run now: a page that is not a system page,
    // not locked and not rotating.
    BOOL CanEditTabs() const;
    // The active area's active pane is in a link group.
    BOOL ActivePaneHasLink() const;
    // Links may be edited: a page, not locked, not zoomed, more than one
    // area, not a warrant page.
    BOOL CanEditLinks() const;
    // Links areas through the link dialog (the link display is on while it
    // is up); afterwards groups of a single area are dissolved.
    BOOL LinkAreas();
    // The active area's active pane leaves its group (a group left with one
    // member ends too).
    BOOL UnlinkActiveArea();
    // A group that only one area's active pane still uses ends.
    void ClearSingletonLinks();
    BOOL IsLinkMode() const { return m_bLinkMode != 0; }
    void SetLinkMode(BOOL on) { m_bLinkMode = on; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnDestroy();
    void OnPaint();
    void PrintWholeTab(CDC* dc, int layout, int page, int lastPage);
    void PrintActivePane(CDC* dc, int layout, int page, int lastPage, BOOL preview);
    void DrawPrintHeaderFooter(CDC* dc, int width, int height, int page, int lastPage);
    CPoint PrintOffset(CDC* dc, int layout, int scale, int width) const;
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnColorsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnTabSelChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnTabContextMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetSymbol(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetSymbolList(WPARAM wParam, LPARAM lParam);
    LRESULT OnBroadcastSymbol(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    void OnInsertTab();
    void OnInsertFileTabs();
    void OnCopyArea();
    void OnPasteArea();
    void OnPasteAreaAs();
    void OnUpdateCopyArea(CCmdUI* pCmdUI);
    void OnUpdatePasteArea(CCmdUI* pCmdUI);
    void OnDeleteTab();
    void OnShowTabs();
    void OnSyncSymbol();
    void OnNextTab();
    void OnArrangeTabs();
    void OnRenameTab();
    void OnRotation();
    void OnUpdateArrangeTabs(CCmdUI* pCmdUI);
    void OnUpdateRenameTab(CCmdUI* pCmdUI);
    void OnUpdateRotation(CCmdUI* pCmdUI);
    void OnUpdateInsertTab(CCmdUI* pCmdUI);
    void OnUpdateInsertFileTabs(CCmdUI* pCmdUI);
    void OnUpdateDeleteTab(CCmdUI* pCmdUI);
    void OnUpdateShowTabs(CCmdUI* pCmdUI);
    void OnUpdateSyncSymbol(CCmdUI* pCmdUI);
    void OnSplitArea(UINT id);
    void OnUpdateSplitArea(CCmdUI* pCmdUI);
    void OnMergeArea();
    void OnUpdateMergeArea(CCmdUI* pCmdUI);
    void OnUndoLayout();
    void OnUpdateUndoLayout(CCmdUI* pCmdUI);
    void OnZoomArea();
    void OnUpdateZoomArea(CCmdUI* pCmdUI);
    void OnUpdateZoomState(CCmdUI* pCmdUI);
    void OnDefaultFonts() { ApplyDefaultFonts(); }
    void OnRestoreSystemPage() { RestoreSystemPage(); }
    // Offered only where they would change something: another tab to turn to,
    // a pane off the default fonts, a built-in page to put back.
    void OnUpdateNextTab(CCmdUI* pCmdUI);
    void OnUpdateDefaultFonts(CCmdUI* pCmdUI);
    void OnUpdateRestoreSystemPage(CCmdUI* pCmdUI);
    void OnLockPage();
    void OnUpdateLockPage(CCmdUI* pCmdUI);
    void OnUpdateLockState(CCmdUI* pCmdUI);
    void OnLinkDisplay();
    void OnLinkAreas();
    void OnUpdateLinkAreas(CCmdUI* pCmdUI);
    void OnUpdateLinkDisplay(CCmdUI* pCmdUI);
    void OnUnlinkArea();
    void OnUpdateUnlinkArea(CCmdUI* pCmdUI);
    void OnUpdateLinkState(CCmdUI* pCmdUI);
    void OnUpdateRefresh(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateAreas(CPageSplitWnd* split, CPageRecord* page);
    void PrepareAreas(CPageSplitWnd* split, CPageRecord* page, BOOL onlyNotReady, std::vector<CPaneWnd*>& toUpdate);
    void ZoomActiveAreaIfAsked(CPageSplitWnd* split, CPageRecord* page);
    void ColourTabStrip();
    void WriteBackLayout();
    void RemoveStaleAreas();
    void StopAreaRotation(int tab);
    void ChooseActiveArea();

    std::vector<CPageSplitWnd*> m_splits;  // one per tab, owned
    CPaneFrame* m_pActiveFrame = nullptr;
    CRect m_rcSavedArea;
    int m_bLinkMode = 0;
    CRect m_rcTabStrip;
    std::shared_ptr<CMultiDocTabCtrl> m_pTabStrip;
    std::unique_ptr<CFontSet> m_pTabFont;  // the strip's text font, size 13
    std::unique_ptr<CPageTriggerHandler> m_pTrigger;  // the rules of every tab
    int m_nCurrentTab = 0;
    CDialog* m_pModalDialog = nullptr;
    int m_bApplyParams = 1;
};

// Whether the user may run a page command now: opening and making pages
// (6001-6003) and copying areas (6113, 6114, 6132) run only in the simplified
// interface (mode 1); 6001 and 6002 never on the trade and query screens.
BOOL IsCommandAllowed(UINT id, CWnd* main, IFrameMgrServices* mgr);
