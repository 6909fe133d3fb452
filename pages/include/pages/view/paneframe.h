#pragma once
// CPaneFrame: one area of a page, showing the panes of its area record as
// tabs.
//
// The page split window creates one frame per area with the area's list of
// pane records (std::vector<CPaneRecord*>*) as the creation parameter. The
// frame creates one pane window per record from the record's mode (child id
// 100 + mode), a tab strip above them (id 9300), a zoom button at the strip's
// right end (id 6129) and, on warrant pages, a message window (id 25218)
// that can cover the panes. Only the pane of the active tab is shown. The
// active tab is the "Active" value of the frame's area record; the frame
// keeps no index of its own.
//
// The frame switches the active tab to another mode (carrying the symbol
// over), keeps the tab texts, shares a symbol or a list between the tabs of a
// multi-sync area, passes a group's symbol to its tabs, turns its tabs on
// timer 6136, and paints a two-line border whose colours tell whether the
// area is active and to which link group its active pane belongs.
#include "win32/afxwin.h"

#include <memory>
#include <vector>

class CPaneWnd;
class CPaneRecord;
class CPaneAreaRecord;
class CPageRecord;
class CPageSetRecord;
class CPageViewWnd;
class CMultiDocTabCtrl;
class CQVTwoStateBtn;
class CQVToolTip;
class CFontSet;
class CToolMgr;
class IPageDocument;

inline constexpr UINT kPaneFrameTabStripId = 9300;
inline constexpr UINT kPaneFrameZoomId = 6129;
inline constexpr UINT kPaneFrameMsgWndId = 25218;
inline constexpr UINT kPaneFrameRotateTimer = 6136;
inline constexpr int kMaxAreaTabs = 16;
inline constexpr int kPaneFrameStripHeight = 16;

// Commands and messages the frame answers itself.
inline constexpr UINT kCmdFrameSelectModeFirst = 6151;  // 6150 + mode
inline constexpr UINT kCmdFrameSelectModeLast = 6167;
inline constexpr UINT kCmdFrameNextTab = 6261;
inline constexpr UINT kCmdFrameLayout = 6291;
inline constexpr UINT kCmdFrameAddTab = 6124;
inline constexpr UINT kCmdFrameMultiSync = 6125;
inline constexpr UINT kCmdFrameArrangeTabs = 6127;
inline constexpr UINT kCmdFrameDeleteTab = 6128;
inline constexpr UINT kCmdFrameRenameTab = 6130;
inline constexpr UINT kCmdFrameShowTabs = 6133;
inline constexpr UINT kCmdFrameRotation = 6135;
inline constexpr UINT kCmdMainZoomArea = 6206;
// Drawing tools: command 7150 + tool id (7150 the select-and-edit tool, 7163
// the inspector, 7170 the time section).
inline constexpr UINT kCmdFrameToolFirst = 7150;
inline constexpr UINT kCmdFrameToolLast = 7170;
// The tool group buttons of the drawing-tool bar (lines, analysis, marks).
inline constexpr UINT kCmdFrameToolGroupFirst = 6227;
inline constexpr UINT kCmdFrameToolGroupLast = 6229;
// The active pane's settings sheet (the pane opens it) and the command that
// removes every figure drawn on the active pane's chart.
inline constexpr UINT kCmdFramePaneSettings = 6115;
inline constexpr UINT kCmdFrameRemoveTools = 6208;
// The page's cross line (the charts' inspector line) on or off.
inline constexpr UINT kCmdFrameCrossLine = 6200;
// The active pane's font one step larger, smaller, or back to the default size.
inline constexpr UINT kCmdFrameFontLarger = 6105;
inline constexpr UINT kCmdFrameFontSmaller = 6106;
inline constexpr UINT kCmdFrameFontReset = 6107;
// The active pane's previous and next symbol (of its symbol list).
inline constexpr UINT kCmdFrameSymbolPrev = 6204;
inline constexpr UINT kCmdFrameSymbolNext = 6205;

using CPaneRecordList = std::vector<CPaneRecord*>;

class CPaneFrame : public CWnd {
    DECLARE_DYNCREATE(CPaneFrame)
public:
    CPaneFrame();
    ~CPaneFrame() override;

    // ---- CWnd ----
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;

    // Called by the page view when the frame gains or loses the active area.
    virtual void SetActive(BOOL active);
    // Draws the frame's own parts (border, tab strip, zoom button or the
    // message window) into a print or capture DC offset by (x, y).
    virtual void Printing(CDC* dc, int scale, int x, int y);

    // ---- finding the area ----
    CPageViewWnd* GetPageView() const;
    IPageDocument* GetDocument() const;
    CPageSetRecord* GetPageSet() const;
    CPageRecord* GetPageRecord() const;
    CPaneAreaRecord* GetAreaRecord() const;
    int GetAreaIndex() const;
    CToolMgr* GetToolMgr() const;
    // Switches a pane's drawing tool as the tool commands do: the current
    // tool chosen again is put away (its option bar hidden, the record back
    // to no tool, the pane told the inspector went); another tool that the
    // pane's chart takes starts on it, the record keeps it, and the pane is
    // told the inspector came. Used by the frame's tool commands and by the
    // chart's inspector command on any pane.
    static void SwitchPaneTool(CPaneWnd* pane, int tool);
    // The main frame of the pane frame (its interfaces: see GetMainFrameOfWnd), or null.
    CWnd* GetMainFrame() const;
    BOOL IsActiveFrame() const;
    BOOL IsWarrantPage() const;

    BOOL IsMultiSync() const;
    void SetMultiSync(BOOL on);
    BOOL IsRotating() const;
    void SetRotate(BOOL on);
    int GetRotateTime() const;
    void SetRotateTime(int seconds);
    BOOL GetShowModeTB() const;
    void SetShowModeTB(BOOL on);
    void SetShowTab(BOOL on);
    CString GetAreaSymbolText() const;
    void SetAreaSymbolText(const CString& text);
    void SetActiveIndex(int index);
    int GetActiveIndex() const;
    BOOL IsTabStripShown() const;

    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    CPaneWnd* GetPaneWnd(int i) const;
    CPaneRecord* GetPaneRecordAt(int i) const;
    CPaneWnd* GetActivePaneWnd() const;
    CPaneRecord* GetActivePaneRecord() const;
    CPaneWnd* GetActivePane() const { return GetActivePaneWnd(); }
    CPaneRecord* FindPaneRecord(const CPaneWnd* pane) const;
    int FindPaneIndex(const CPaneWnd* pane) const;
    CMultiDocTabCtrl* GetTabStrip() const { return m_tabStrip.get(); }
    // The strip's caption: on a multi-sync area the name of the active
    // pane's symbol.
    const CString& GetCaptionText() const { return m_strCaption; }
    BOOL IsMessageShown() const { return m_bMessageShown; }
    void SetMessageShown(BOOL shown) { m_bMessageShown = shown; }
    CWnd* GetMessageWnd() const { return m_pMsgWnd; }

    // The pane window class this frame makes for a mode (ClassOfMode unless a
    // subclass decides otherwise); null when the mode has none.
    virtual CRuntimeClass* PaneClassOf(int mode) const;
    // The pane window class of a mode: the class given here for the mode, else
    // the mode table's (GetPaneClass); null when the mode has none.
    static CRuntimeClass* ClassOfMode(int mode);
    // Gives the panes of a mode another window class (null restores the mode
    // table's). For a part of the program or a test that supplies a pane the
    // mode table does not list.
    static void SetPaneClassOf(int mode, CRuntimeClass* paneClass);

    // ---- tabs and modes ----
    void ActivateTab(int index, BOOL force);
    void SelectTab(int index);
    // Switches the active tab to mode 1..17 with the page's checks (not on a
    // locked page), then marks the page changed.
    BOOL SelectMode(int mode, BOOL force);
    // Replaces the active tab's pane window by one of `mode`, carrying the
    // symbol (or list) over. FALSE when the mode has no pane window.
    BOOL SwitchMode(int mode, BOOL force);
    void PublishActivePane();
    void RecalcLayout();

    // ---- tab texts ----
    void UpdateTabName(int index, BOOL withSymbol);
    void RefreshTabNames();
    void UpdateTabNames(BOOL withSymbol);

    // ---- symbols and lists ----
    void ShareActiveSymbol();
    void ShareSymbol(CPaneRecord* record, int exceptIndex);
    void ShareActiveList();
    // Passes a symbol to the tabs of group syncID (any group and the source
    // too with force): on a multi-sync area the active ready pane gets 0x601
    // and every other pane's settings take the symbol; elsewhere only the
    // active tab gets 0x601.
    void SyncSymbolToTabs(const char* symbol, BOOL force, CPaneWnd* source, int syncID);
    // A user list changed its type: record of a 16-bit type and the list name.
    BOOL OnSymbolListChanged(const void* change);

    // ---- rebuilding after the page view changed the area ----
    BOOL InsertTabs(int after, CPaneRecordList* list);
    BOOL RebuildTabs(int active, CPaneRecordList* list);
    BOOL ReplacePane(int index, CPaneRecordList* list);
    BOOL IsPaneNameUsed(const char* name, BOOL warn);
    void MakeUniquePaneName(const char* name, CString& out);

    // A new tab of a pane without a mode after the active one (in the same
    // link group); FALSE at the page's pane limit or when no window is made.
    BOOL AddTab();
    // Puts the tabs in a new order: order[j] is the old index of the tab
    // that goes to position j, names[j] its text (a changed text becomes the
    // pane's name).
    BOOL ApplyTabOrder(const std::vector<CString>& names, const std::vector<int>& order);

    // ---- rotation ----
    void SetRotateTimer(UINT id, UINT elapse, BOOL on);
    void RestartRotateTimer(BOOL on);
    void RotateTab();

    // ---- small services ----
    void ApplyColors();
    void RedrawTabs();
    void HideContents(BOOL hide);
    void SetZoomButtonCheck(BOOL check);
    void MarkPanesClosing();
    void SetPageModified(int level, BOOL refresh, BOOL force);
    void UpdateFrameTitle();

    // ---- the names the page view uses for the same operations ----
    CPaneWnd* GetPaneAt(int i) const { return GetPaneWnd(i); }
    void UpdateActivePaneTab() { UpdateTabName(GetActiveIndex(), TRUE); }
    void RefreshTab(int index, BOOL withSymbol) { UpdateTabName(index, withSymbol); }
    void RefreshColors() { ApplyColors(); }
    BOOL SetActivePaneMode(int mode, BOOL force) { return SelectMode(mode, force); }
    void SetZoomButton(BOOL check) { SetZoomButtonCheck(check); }
    void SyncTabs() { ShareActiveSymbol(); }
    void PublishList() { PublishActivePane(); }
    BOOL ReplaceTabs(int active, CPaneRecordList* list) { return RebuildTabs(active, list); }
    BOOL ReplaceCurrentTab(int index, CPaneRecordList* list) { return ReplacePane(index, list); }
    BOOL HasTabName(const char* name, BOOL warn) { return IsPaneNameUsed(name, warn); }
    void SetTabRotation(BOOL on) { RestartRotateTimer(on); }
    void PassSymbol(const char* symbol, BOOL force, CPaneWnd* except, int group)
    {
        SyncSymbolToTabs(symbol, force, except, group);
    }
    void ShowPanes(BOOL covered) { HideContents(covered); }

    // ---- message handlers ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSetFocus(CWnd* pOldWnd);
    void OnTimer(UINT_PTR id);
    LRESULT OnTabSelected(WPARAM wParam, LPARAM lParam);
    LRESULT OnTabClosed(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorsChanged(WPARAM wParam, LPARAM lParam);
    void OnSelectModeCmd(UINT id);
    void OnUpdateSelectModeCmd(CCmdUI* pCmdUI);
    // 8476-8491: the page wizard for mode id - 8475; 6102: for the active pane.
    void OnModeWizardCmd(UINT id);
    void OnPaneWizard();
    void OnUpdatePaneWizard(CCmdUI* pCmdUI);
    void OnNextTab();
    void OnLayoutCmd();
    void OnZoomButton();
    // 6137 (a mode tool strip's corner button) does nothing.
    void OnNothing();
    // Message 2024 (a mode tool strip's settings copy changed): answered 1.
    LRESULT OnModeToolChanged(WPARAM, LPARAM);
    void OnDeleteTab();
    void OnUpdateDeleteTab(CCmdUI* pCmdUI);
    void OnAddTab();
    void OnMultiSync();
    void OnShowTabs();
    void OnUpdateAddTab(CCmdUI* pCmdUI);
    void OnUpdateMultiSync(CCmdUI* pCmdUI);
    void OnUpdateShowTabs(CCmdUI* pCmdUI);
    void OnUpdateArrangeTabs(CCmdUI* pCmdUI);
    LRESULT OnTabContextMenu(WPARAM wParam, LPARAM lParam);
    void OnArrangeTabs();
    void OnRenameTab();
    void OnRotation();
    void OnUpdateRenameTab(CCmdUI* pCmdUI);
    void OnUpdateRotation(CCmdUI* pCmdUI);
    // 7150-7170: makes tool id - 7150 the current drawing tool on the active
    // pane's chart; the tool that is current already is switched off.
    void OnDrawingToolCmd(UINT id);
    // Checked for the current tool; enabled when the active pane's chart
    // takes the tool.
    void OnUpdateDrawingToolCmd(CCmdUI* pCmdUI);
    // 6227-6229: runs the tool the group button shows.
    void OnToolGroupCmd(UINT id);
    // Checked while the current tool is one of the group's (the button then
    // shows it); enabled when the active pane's chart takes the tool shown.
    void OnUpdateToolGroupCmd(CCmdUI* pCmdUI);
    // 6115: enabled on a page that is neither locked nor rotating, in an area
    // that does not rotate, while the active pane can open its settings. The
    // command goes on to the pane unless the page is missing, empty or
    // locked.
    BOOL OnPaneSettingsCmd(UINT id);
    void OnUpdatePaneSettingsCmd(CCmdUI* pCmdUI);
    // 6208: removes every figure of the active pane's drawing key and tells
    // the program's windows (0x607); enabled while the pane has a chart that
    // takes drawing tools and at least one figure.
    void OnRemoveToolsCmd();
    void OnUpdateRemoveToolsCmd(CCmdUI* pCmdUI);
    // 7103-7109: the active pane's settings commands (PaneSettingsCommand);
    // 9661-9665: its number of grids side by side. The update handler
    // serves 7101-7109 and 9661-9665.
    void OnPaneSettingsCommand(UINT id);
    void OnColumnCountCommand(UINT id);
    void OnUpdatePaneSettingsCommand(CCmdUI* pCmdUI);
    // 6200: the page's "ShowCrossLine" on or off (the page marked changed,
    // level 1); enabled with a page, checked while the line is on.
    void OnCrossLineCmd();
    void OnUpdateCrossLineCmd(CCmdUI* pCmdUI);
    // 6105, 6106: the command goes on to the active pane on a page and ends
    // here without one; enabled by the active pane's font size rule (not for
    // the user and quick-report panes).
    BOOL OnFontSizeCmd(UINT id);
    void OnUpdateFontSizeCmd(CCmdUI* pCmdUI);
    // 6107 (the pane runs it): enabled without an active pane, else as above.
    void OnUpdateFontResetCmd(CCmdUI* pCmdUI);
    // 6204, 6205: the command goes on to the active pane; enabled as the
    // pane's own rule says, and only for a pane that steps its symbol.
    BOOL OnSymbolStepCmd(UINT id);
    void OnUpdateSymbolStepCmd(CCmdUI* pCmdUI);
    // Every item of a pop-up the frame owns is updated through the frame's
    // own update handlers (and so the active pane's) before it shows: a
    // sub-menu by its first item, items an update removed skipped. An item
    // that nobody answers keeps the state it was built with.
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void UpdateMenuItems(CMenu* pMenu);

protected:
    DECLARE_MESSAGE_MAP()

    // Creates the pane window of a record (hidden when `show` is FALSE), or null.
    CPaneWnd* CreatePaneWindow(CPaneRecord* record, BOOL show);
    void DestroyPaneWindow(CPaneWnd* pane);
    void ClearTabs();
    void ShowStripParts(BOOL show);
    void InitZoomButton();
    // The two border colours (colour-scheme entries) of the frame.
    void GetBorderColors(int* outer, int* inner) const;
    void DrawBorder(CDC* dc, const CRect& rect) const;
    CRect PaneRect() const;

    std::vector<CPaneWnd*> m_panes;
    std::vector<CPaneRecord*> m_records;
    std::shared_ptr<CMultiDocTabCtrl> m_tabStrip;
    std::unique_ptr<CFontSet> m_tabFont;
    std::unique_ptr<CQVTwoStateBtn> m_zoomButton;
    CQVToolTip* m_pToolTip = nullptr;
    CWnd* m_pMsgWnd = nullptr;
    BOOL m_bMessageShown = FALSE;
    CString m_strCaption;
};
