#pragma once
// CMainFrame: the program's top-level MDI window. The frame manager makes one
// per monitor the user works on, numbers them (1 upward) and keeps them in its
// list. Each frame is a whole workspace: command bars and menus, docking bars,
// a status bar with screen tabs, its registry settings and bar layout, its own
// document manager and a set of screens (one MDI child frame per screen).
//
// The frame's operations are spread over several sources:
//   mainframe.cpp            creation, showing, closing, destruction, accessors
//   mainframe_keys.cpp       window class, frame number, registry keys and sections
//   mainframe_settings.cpp   registry settings, title, bar layout, old-key move
//   mainframe_bars.cpp       command bars, tool bars, status bar, accelerators
//   mainframe_screens.cpp    screen list, screens 0-7, idle update
//   mainframe_switch.cpp     screen switching and screen start pages
//   mainframe_dispatch.cpp   address dispatch
//   mainframe_addrmenu.cpp   address menus
//
// Window class "SORVIKMainWnd" with four extra bytes holding the frame number
// (GetFrameNumberOfWnd turns any window into its frame number, 0 for others).
#include "kit/xtpframe.h"
#include "win32/afxcoll.h"
#include "win32/afxwin.h"
#include "win32/menu.h"
#include "zirevu/regconfig.h"
#include "app/doc/docmainframe.h"
#include "app/mainframe/bookmarkbar.h"
#include "app/mainframe/recentpagelist.h"
#include "common/frame/framebars.h"
#include "common/frame/framepages.h"
#include "common/frame/framesymbolentry.h"
#include "info/foldertreewatcher.h"
#include "pages/view/frametools.h"
#include "panes/quotelist/frameorderentry.h"
#include "trade/connection/accountreportframe.h"
#include "trade/connection/tradepageframe.h"
#include "trade/fillbar/fillbarframe.h"
#include "qvtrade/tradecontext.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class CChildFrame;
class CTarvelDockingPaneManager;
class CListID;
class CSymbolListGroupSelector;
class CqvDoc;
class CNavHistoryItem;
class CPageDocTemplate;
class CMainStatusBar;
class CNoticeBar;
class CMenuCommandMap;
class CMenuBuilder;
class CColorSet;
class CToolMgr;
class CGifAnimation;
class CQVHtmlCtrl;
class CFrameHostService;
class CControlBar;
class CMsgHtmlBuilder;
class CNewsBarModeData;
class CModeData;
class CMatchReportBarData;
class CMatchReportBarHost;
class CNewsBarHost;
class CDocManager;
class CXTPDockingPaneManager;
class CQVSymbolEditToolBar;
class CDialog;
class COrder;
class CStockAttr;
class CStockKey;
class CTradePaneManager;
class CRecentPageList;
class CXTPPopupBar;
class CXTPCommandBar;
class CXTPControl;
class CTradeMenuButton;
struct XTP_COMMANDBARS_CREATECONTROL;
class CXTPControls;
struct XTP_COMMANDBARS_CREATECONTROL;
class CAutoPlayItem;

// Frame number kept in a main-frame window's extra bytes; 0 for any window of
// another class (compared without regard to case) or no window.
int GetFrameNumberOfWnd(HWND hWnd);

// The objects of trade-context codes -18 and -10 (CTradeContextOrder,
// TradeContextGroupRecord) are the trade library's (qvtrade/tradecontext.h).

// Besides the kit's frame, a main frame is what the lower libraries reach
// through their interfaces: its pages and screens, symbol entry and bars
// (common), drawing tools (pages), order entry (panes/quotelist), trade page
// and account reports (trade/connection) and fill-report bar
// (trade/fillbar); each finds it from a window with GetMainFrameOfWnd.
class CMainFrame : public CXTPMDIFrameWnd,
                   public CXTPOffice2007FrameHook,
                   public foldertree::CFolderListener,
                   public IFramePages,
                   public IFrameSymbolEntry,
                   public IFrameBars,
                   public IFrameTools,
                   public IFrameOrderEntry,
                   public ITradePageFrame,
                   public IAccountReportFrame,
                   public IFillBarFrame,
                   public IDocMainFrame {
    DECLARE_DYNCREATE(CMainFrame)

public:
    // The frame's own command bars (the Office 2007 hook keeps a copy).
    using CXTPMDIFrameWnd::GetCommandBars;

    // Indexes of m_toolBars.
    enum ToolBarIndex {
        kToolBarCount = IFrameBars::kToolBarCount,
        kCustomBar0 = 3,
        kCustomBar1 = 4,
        kSymbolInputBar = 5,
        kLeftBar = 6,
        kFullScreenBar = 7,
        kEasyBar = 8,
        kFillReportBar = 9,
        kHtmlBar = 10,
    };
    // Number of address tables (top menu 2001-3500, 50001-60000, symbol
    // pop-ups 3501-4000, 23001-24000, 24002-25000).
    static constexpr int kUrlTableCount = 5;
    static constexpr int kTopMenuCount = 9;
    static constexpr int kMaxScreens = 8;
    // Timer of the idle-state refresh (250 ms).
    static constexpr UINT_PTR kIdleTimerId = 2;
    // Page auto-play (500 ms; each tick posts kMsgAutoPlayTick).
    static constexpr UINT_PTR kAutoPlayTimerId = 3;
    // The restore of the previous run's screen pages (1000 ms).
    static constexpr UINT_PTR kRestoreTimerId = 4;
    static constexpr UINT kAutoPlayTickMs = 500;
    static constexpr UINT kMsgAutoPlayTick = 0x60A;
    static constexpr UINT kCmdAutoPlay = 6017;          // the auto-play list dialog
    // Messages and commands of the frame.
    static constexpr UINT kMsgCloseDone = 0x5B5;        // to the frame manager when a close finished
    static constexpr UINT kCmdRestorePages = 6013;      // posted to itself after creation
    static constexpr UINT kCmdRestorePagesDone = 6014;  // posted by the last-pages dialog
    static constexpr UINT kCmdColorPresetFirst = 6401;  // colour presets 0-5
    static constexpr UINT kCmdColorPresetLast = 6406;
    static constexpr UINT kMsgColorsChanged = 0x604;    // to every window when the preset changes
    static constexpr UINT kStatusBarId = 59393;         // AFX_IDW_STATUS_BAR
    static constexpr UINT kCmdToggleEasyBar = 6268;     // the easy bar shown or hidden

    // A user's custom tool bar: its command ids and text option (2 shows
    // captions below the icons).
    struct CustomBar {
        CUIntArray commands;
        int textOption = 0;
    };

    // Screen index to "<title>;<address>" of the page shown there.
    using ScreenUrlMap = CMap<int, int, CString, LPCSTR>;

    CMainFrame();
    ~CMainFrame() override;

    // ---- creation and showing (mainframe.cpp) ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    HMENU GetWindowMenuPopup(HMENU hMenuBar) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Lays the bars and the client out, or, while the bars are being set up
    // (HoldLayout), once when the set-up ends.
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Once after LoadFrame: screens, bar layout, settings, start page, place
    // on a monitor (or over hWndCover's rectangle) and show. Start modes: 0
    // start-up, 1 new window, 2 new window with command 6464, 3 command 6463.
    // The hidden extra screens are made once the frame has been painted
    // (EnsureExtraScreens).
    void InitialShow(int nStartMode, HWND hWndCover = nullptr);
    // Runs a dialog modally on behalf of the frame so that it can be cancelled
    // from outside (CancelHostedDialog sends it command 2).
    INT_PTR RunHostedDialog(CDialog& dlg);
    void CancelHostedDialog();
    BOOL IsClosing() const { return m_closing != 0; }

    // ---- accessors ----
    int GetFrameNumber() const override { return m_frameNumber; }
    // Index the frame manager uses to find the smallest free one (1 upward).
    int GetScreenIndex() const { return m_frameNumber; }
    CRegConfig& GetRegistry() { return m_registry; }
    // Registry key of the frame, relative to HKEY_CURRENT_USER.
    CString GetRegistryPath() const { return m_registryPath; }
    CMainStatusBar* GetStatusBar() const { return m_statusBar; }
    CWnd* GetStatusBarWnd() const override;
    // The tool option bar: the floating bar in which the data window tool
    // shows the values of the chart position it inspects.
    CControlBar* GetToolOptionBar() const override;
    // When the tool option bar is shown: hides it and tells the active pane
    // that the data window tool is off (0x603, tool 13 with the flag in the
    // high word).
    void HideToolOptionBar(BOOL flag) override;
    CControlBar* GetMessageBar() const override;
    // The message window that shows one opened headline (the message bar).
    CMsgHtmlBuilder* GetMsgHtmlBuilder() const;
    CControlBar* GetHtmlBar() const;
    // The web page bar (the time-section window) that shows a chart period's
    // interval page.
    CControlBar* GetWebBar() const override { return GetHtmlBar(); }
    CControlBar* GetNoticeBar() const;
    // The notice window (the notice bar).
    CNoticeBar* GetNoticeWindow() const;
    CControlBar* GetNewsBar() const { return m_newsBar; }
    // The bottom news bar and its settings (read from and written to the
    // frame's registry key with the frame's settings).
    CNewsBarHost* GetNewsBarHost() const;
    CNewsBarModeData* GetNewsBarData() const { return m_newsBarData; }
    // The news bar window inside its host, made once (the bar is hidden at
    // the first paint unless the frame's settings show it): after the first
    // paint, or before that by the first showing (InitialShow, the switch),
    // its settings, a change of the system fonts or a news notification.
    // Once the first showing has filled the bar (or would have), the window
    // made later is filled and sized the same way. Later calls do nothing.
    void EnsureNewsBar();
    CControlBar* GetFillReportBar() const { return m_fillReportBar; }
    // The fill-report bar's settings (its accounts, kinds, lines and fonts)
    // and the bar's host at the bottom of the frame.
    CMatchReportBarData* GetMatchReportBarData() const override { return m_matchReportBarData; }
    CMatchReportBarHost* GetMatchReportBarHost() const;
    // The fill-report bar's grid and height from its settings, made once
    // (the bar is hidden at the first paint): after the first paint, or
    // before that by a login, its switch, its settings or a change of the
    // system fonts (which refreshes the bar anyway). The bar keeps its
    // visibility. Later calls, or a bar already made, do nothing.
    void EnsureFillBarReady();
    CXTPToolBar* GetToolBar(int index) const override;
    CToolMgr* GetToolMgr() const override { return m_toolMgr; }
    CXTPDockingPaneManager* GetHelpPaneManager() const { return m_helpPaneManager; }
    // ---- the side pane (pane 6704 of the help-pane manager; mainframe_sidepane.cpp) ----
    CTarvelDockingPaneManager* GetSidePaneManager() const;
    // The side pane adapts to the address of the document that opens or
    // becomes active (shown, hidden or docked by the document's kind).
    void UpdateSidePaneForUrl(const CString& address);
    // Help data of the active web page for the side pane's help page (kind 0
    // the menu text, 1 the code of the page's entry).
    BOOL SetSidePaneHelpData(int kind, const CString& text) override;
    // Whether the side pane may take the focus (the web view's help navigation).
    void SetSidePaneFocusAllowed(BOOL bAllowed) override;
    // The web page asks for the side pane (shown docked) or not (hidden).
    void ShowSidePaneForPage(BOOL bShow) override;
    // Not hidden and not closed.
    BOOL IsHelpPaneShown() const override;
    BOOL HasSidePaneManager() const override { return GetSidePaneManager() != nullptr; }
    // 6256 shows the pane docked, 6255 floating; either hides a shown pane.
    void ToggleHelpPane(BOOL bDock);
    CXTPDockingPaneManager* GetTradeDockManager() const override { return m_tradePaneManager; }
    CPageDocTemplate* GetPageTemplate() const { return m_pageTemplate; }
    CPageDocTemplate* GetDataTemplate() const { return m_dataTemplate; }
    CDocManager* GetDocManager() const { return m_docManager; }
    CMenuCommandMap* GetUrlTable(int index) const;
    CMenuBuilder* GetMenuBuilder() const { return m_menuBuilder; }
    CMenu* GetTopMenu(int index);
    CustomBar& GetCustomBar(int index) { return m_customBars[index & 1]; }
    CGifAnimation* GetBusyAnimation() const { return m_busyAnimation; }
    // The document of the active MDI child, or null.
    CqvDoc* GetActiveDoc() const;
    CDocument* GetActivePageDocument() const override;
    // The active view's window of the active MDI child (the trade view on a
    // kind-3 screen), or null.
    CWnd* GetActiveViewWnd() const override;
    // The window a page view shows (its child view), or null for a window
    // that is no page view.
    static CWnd* PageWindowOfView(CWnd* view);
    CWnd* GetTradeView() const override { return m_tradeView; }
    void SetTradeView(CWnd* pView) override { m_tradeView = pView; }
    void SetTradeViewValue(LPCSTR key, int value) override;
    BOOL GetTradeViewValue(LPCSTR key, int& value) const override;
    int GetLoginState() const { return m_loginState; }
    void SetLoginState(int state) { m_loginState = state; }
    int GetMatchPage() const override { return m_matchPage; }
    void SetMatchPage(int v) override { m_matchPage = v; }
    int GetFxoiPage() const override { return m_fxoiPage; }
    void SetFxoiPage(int v) override { m_fxoiPage = v; }
    int GetMatchColorSet() const override { return m_matchColorSet; }
    void SetMatchColorSet(int v) { m_matchColorSet = v; }
    // The symbol last clicked in a report (not stored).
    const CString& GetReportSymbol() const override { return m_reportSymbol; }
    void SetReportSymbol(LPCSTR symbol) override { m_reportSymbol = symbol ? symbol : ""; }
    int GetShowSync() const override { return m_showSync; }
    // The link display: pane frames draw their link-group colours while set.
    void SetShowSync(int on) override { m_showSync = on ? 1 : 0; }
    int GetShowTickPane() const { return m_showTickPane; }
    BOOL IsEasyBarShown() const { return m_showEasyBar; }
    BOOL IsNewsBarShown() const { return m_showNewsBar; }
    BOOL IsFillBarShown() const { return m_showFillBar; }
    // Colour preset index of the frame's colour scheme (registry "ColorSet").
    int GetColorPreset() const { return m_colorPreset; }
    void SetColorPreset(int preset) { m_colorPreset = preset; }
    CColorSet* GetColorSet() const override { return m_colorSet; }
    // The frame's colour scheme reads a colour list again from the system
    // parameters (1 the field colour rules, 2 the symbol category colours);
    // its windows repaint (as the frame manager's ReloadColorLists does for
    // every frame).
    void ReloadColorList(int which);
    int GetScreenMode() const override { return m_screenMode; }
    // Display modes: 0 normal, 1 full screen with the full-screen bar, 2 full
    // screen without any bar.
    void SetScreenMode(int mode);
    BOOL IsFullScreen() const;
    BOOL IsBareFullScreen() const;
    // The bars of the screen kind of `screen` when it differs from the
    // current one's: the account screen (kind 2) shows the fill-report bar
    // in place of the tool bars.
    void SwitchScreenKind(int screen, BOOL bRecalc);
    void ShowTradeScreenBars(int kind);
    // The extra screens' bar layout (kinds 4-6): the HTML tool bar 7011 with
    // the pop-ups of numbered menu list kind - 4 in place of the menu bar,
    // tool bars, bookmark bar, side pane and trade-pane switch; any other
    // kind brings back what entering hid.
    void ShowHtmlToolBarScreen(int kind);
    // Around a print preview: FALSE hides the trade pane and the report pane
    // that are shown and notes them, TRUE shows the noted ones again.
    void HideDockedTradePanes(BOOL bRestore);
    // Print preview (FALSE as it starts, TRUE as it ends): the status bar
    // and the docked trade panes that show are hidden, and come back.
    void ShowBarsForPreview(BOOL bShow);
    // What a print preview of this frame hid (-1 not noted, 0 hidden, 1
    // shown for the panes), to be shown again when it ends.
    int m_previewTradePaneShown = -1;
    int m_previewReportPaneShown = -1;
    BOOL m_previewStatusHidden = FALSE;
    void HideStatusBar();
    void RestoreStatusBar();
    // 2 in full-screen presentation (no pop-up notices then).
    int GetFullScreenState() const { return m_screenMode; }
    int GetLayoutMode() const override { return m_layoutMode; }
    void SetLayoutMode(int mode) { m_layoutMode = mode; }
    // The pop-up menu of a symbol (the caller owns it and deletes it): the
    // configured symbol menu of its type with the custom symbol pages, the
    // web profile and the trade pane's buy and sell. Null without a menu
    // configuration or a symbol menu for the type; CreateSymbolMenuFor also
    // for a symbol whose exchange the user may not see.
    CMenu* CreateSymbolMenu(int symbolType, int subType, LPCSTR symbolId) override;
    CMenu* CreateSymbolMenuFor(CStockAttr* attr) override;
    // The option pane's extra context menu: the frame gives none.
    CMenu* GetExtraPaneMenu(int kind, int value) override;
    const CString& GetMenuSymbol() const { return m_menuSymbol; }
    void SetMenuSymbol(LPCSTR symbol) override { m_menuSymbol = symbol; }
    // The symbol last chosen in a pane: a symbol id, or a symbol id, '|' and
    // the text of a symbol list.
    const CString& GetCurrentSymbolText() const { return m_currentSymbolText; }
    void SetCurrentSymbolText(LPCSTR text) override { m_currentSymbolText = text ? text : ""; }
    ScreenUrlMap& GetScreenUrls() { return m_screenUrls; }
    void StopActivityAnimation() override;
    void SetShownState(int shown) { m_shown = shown; }
    void SetActiveState(int active) { m_active = active; }
    // Shows the message id with the text and the common library's last error.
    void ShowLastError(UINT nMsgId, LPCSTR pszText, UINT nType = 0) override;

    // ---- settings, title, bar layout (mainframe_settings.cpp) ----
    // Stores the number and binds the registry object to the frame's key
    // (the frame manager calls it right after construction).
    void SetFrameNumber(int number);
    // Registry key of frame `number` under HKEY_CURRENT_USER.
    static CString MakeRegistryPath(int number, BOOL bSimple);
    // Bar-layout key name under the application's key.
    static CString MakeBarStateKey(int number, BOOL bSimple);
    // Section of the settings values: "<uid>-Setting" with a user id and
    // "SaveSettingByAcc" on, else "Setting".
    static CString MakeSettingSection(LPCSTR pszUserId, BOOL bSaveByAccount);
    CString GetSettingSection() const;
    CString GetBarStateKey() const;
    void LoadSettings();
    void SaveSettings();
    void SaveScreenUrls();
    void SaveScreenMode();
    void RestoreScreenMode();
    BOOL LoadBarLayout();
    BOOL SaveBarLayout();
    void LoadCustomBars();
    void SaveCustomBars();
    // Copies the keys of the older product "Tarvel2005" of this frame into
    // the current product's key once, then deletes them.
    void MoveOldVersionKeys();
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // The composed window title (what OnUpdateFrameTitle sets).
    CString ComposeTitle() const;
    // Path of the fill-report bar's accounts file of this frame (the user
    // data folder's MatchReport\Accounts<n-1>.xml).
    CString GetFillReportAccountsPath() const;
    // The accounts document as LoadSettings read it (the bar's settings take
    // their accounts from it; SaveSettings writes the settings' own).
    const CString& GetFillReportAccounts() const { return m_fillReportAccounts; }

    // ---- command bars (mainframe_bars.cpp) ----
    BOOL InitCommandBars(CRuntimeClass* pCommandBarsClass = nullptr) override;
    BOOL CreateCommandBarsManager(CRuntimeClass* pClass);
    BOOL SetupCommandBars();
    BOOL CreateStatusBar();
    BOOL CreateToolBars();
    BOOL BuildCustomToolBar(int index, BOOL bSetButtons);
    // The identity check button (6274) of the easy bar: shown once the login
    // service reported the program initialised and the frame manager holds
    // the multi-account store (mainframe_accounts.cpp).
    void UpdateMultiAccountButton();
    void LoadAccelerators();
    void OnReloadAccelerators();
    void ForgetBars();
    BOOL InitMenus();
    // The menu bar from menu resource 2 (made, or loaded again when it
    // exists), its top-menu places named, and the menus built and attached.
    BOOL CreateMenuBar();
    // The places 6450-6458 of the menu bar take the names of the configured
    // top menus; a place without a configured menu is removed.
    void AdjustMenuBar(CXTPCommandBar* pMenuBar);
    // The account sub-menus of the trade pop-ups 7007 and 7008 by the trading
    // service's linked IDs, the fill-report items 6262 and 6263 by feature
    // 14, and the hot keys beside 6266 and 6267 (mainframe_menuvisibility.cpp).
    void ApplyMenuVisibility(CXTPCommandBar* pMenuBar);
    // The frame's trading service lets its main ID have linked IDs.
    BOOL IsLinkedLoginService() const;
    // The first pop-up of the bar whose bar holds the command takes the
    // visibility; FALSE when there is none.
    static BOOL SetPopupVisibleByCommand(CXTPCommandBar* pBar, UINT nCommand, BOOL bVisible);
    // Every control of the command in the bar and its pop-ups takes the
    // visibility; the number found.
    static int SetCommandVisibleEverywhere(CXTPCommandBar* pBar, UINT nCommand, BOOL bVisible);
    // Along a path of caption beginnings from the bar: the pop-up holding the
    // command, the command's control, or one of the control's texts (0 the
    // caption, 1 the shortcut text, 2 the description). A path that leads
    // nowhere changes nothing and gives TRUE; a missing control FALSE.
    static CXTPCommandBar* FollowMenuPath(std::vector<CString> path, CXTPCommandBar* pBar);
    static BOOL SetVisibleOnPath(const std::vector<CString>& path, CXTPCommandBar* pBar, UINT nCommand, BOOL bVisible);
    static BOOL SetCommandVisibleOnPath(const std::vector<CString>& path, CXTPCommandBar* pBar, UINT nCommand,
                                        BOOL bVisible);
    static BOOL SetCommandTextOnPath(const std::vector<CString>& path, CXTPCommandBar* pBar, UINT nCommand,
                                     const CString& text, int which);
    // A hot key of the frame manager as shown beside its item ("F1" for 112);
    // empty for 0.
    static CString CounterText(int value);
    // The hot-key text beside the command's item in the bar (or its
    // pop-ups); a value of 0 leaves the item alone.
    static void SetCounterText(UINT nCommand, int value, CXTPCommandBar* pBar);
    // The frame manager's two hot keys beside 6266 and 6267 in the bar.
    static void SetHotkeyCounters(CXTPCommandBar* pBar);
    void SetMenuCounterText(UINT nCommand, int value);
    // The account-query pop-up (control 7006) and the extra screens' controls
    // by the connection and the account-query service.
    void AdjustMenuBarForQuery(CXTPControls* controls);
    // The account-query pop-up (kQueryMenuControl) belongs on the menu bar:
    // connected, with an account-query service.
    static BOOL WantsQueryMenu();
    static constexpr UINT kQueryMenuControl = 7006;
    // The account pop-up (control 7009, id 24001 once made): with an account
    // of the user it lists the items of address map 1877 (entries whose
    // address names a "popup" become sub-menus of the group numbered by the
    // address, the others run their address through the third-level address
    // table); without one the control goes.
    void AdjustMenuBarForAccount(CXTPControls* controls);
    static constexpr UINT kAccountMenuControl = 7009;
    static constexpr UINT kAccountMenuId = 24001;
    static constexpr int kAccountMapId = 1877;
    // Tool-tip texts asked with TTN_GETDISPINFO: the screen tabs (5061) and
    // the clock (5066) of the status bar; other tools keep the base tip.
    BOOL OnToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    // Tool-tip requests go to OnToolTipText before the command routing.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The tip of a status-bar pane (empty: the base tip), cut to 80 characters.
    CString GetStatusPaneTip(UINT id) const;
    // The clock's tip for a server time (seconds; empty for 0).
    static CString FormatServerTimeTip(long long when);
    // Message 0x285E (the command bars make a control from a resource item):
    // an item 6450-6458 of the menu bar becomes a pop-up of top menu
    // (id - 6450); 1 when the frame made the control, else 0.
    LRESULT OnCreateControl(WPARAM wParam, LPARAM lParam);
    // The drawing-tool group buttons 6227-6229 of a tool bar: split buttons
    // whose pop-up (menu 25175-25177) lists the group's tools; the button
    // shows the tool last chosen from it. Null for another id.
    CXTPControl* CreateToolGroupButton(const XTP_COMMANDBARS_CREATECONTROL& request);
    // The icon id (the command of the tool shown) of the control `id` on the
    // tool bars 6994, 6997, 6998 and 6999, searched in this order; -1 when
    // none has it.
    int GetPaneToolbarIconId(UINT id) override;
    // On each of those bars whose control `button` is a split pop-up: when
    // its pop-up holds `chosen`, the button shows that tool (prompt, icon and
    // caption); otherwise its prompt is the string of its current icon id.
    // TRUE when `chosen` was found.
    BOOL UpdatePaneToolbarSplitButton(UINT chosen, UINT button) override;
    // 6230: shows or hides the drawing-tool bar (6994); checked while shown.
    static constexpr UINT kCmdShowDrawingToolBar = 6230;
    void OnShowDrawingToolBar();
    void OnUpdateShowDrawingToolBar(CCmdUI* pCmdUI);
    // 6225: the menu bar shown in place of the easy bar (checked while the
    // easy bar is hidden); 6226: the easy bar back in place of the menu bar
    // (checked while it shows). Both disabled without the easy bar.
    void OnShowMenuBar();
    void OnUpdateShowMenuBar(CCmdUI* pCmdUI);
    void OnShowEasyBar();
    void OnUpdateShowEasyBar(CCmdUI* pCmdUI);
    // 6211-6216 and 6222: a tool bar shown when hidden and hidden when shown
    // (6211 and 6214 tool bar 0, 6212 1, 6213 2, 6215 and 6216 the custom
    // bars 3 and 4, 6222 the left bar 6); checked while it shows, disabled
    // when the frame has no such bar. -1 for another id.
    static int ToolBarOfToggle(UINT nID);
    void OnToggleToolBar(UINT nID);
    void OnUpdateToggleToolBar(CCmdUI* pCmdUI);
    // 1932: the frame manager's data refresh.
    void OnDataRefresh();
    // The docked bars (the news bar, the fill-report bar) with the frame, or
    // the floating ones (the tool option bar, the message window, the
    // time-section window, the notice window).
    BOOL CreateDockingBars(BOOL floating = FALSE);
    // The floating bars, all hidden at start: made after the first paint
    // (OnAfterFirstPaint), or earlier by the first call of their getters.
    // Not once the frame is being destroyed.
    void EnsureFloatingBars() const;
    // Hides a floating bar of the frame.
    void HideBar(CControlBar* pBar, int nFlags = 0) override;
    // Shows or hides a bar (tool bar or docking bar) of the frame.
    void ShowBar(CWnd* pBar, BOOL bShow);
    void SetPreviewState(BOOL bLeaving);
    void SetTradeViewBarState(BOOL bHide);
    // Redraws the display of the connection state (flag 1 after a change).
    void RefreshState(int nFlag);
    void RefreshStatusBar();

    // ---- screens (mainframe_screens.cpp) ----
    BOOL CreateScreen(int screen) override;
    BOOL RecreateExtraScreen(int screen);
    // The extra screens 3, 5, 6 and 7, hidden until their tabs are shown:
    // made once with their pages, after the frame's first paint
    // (OnAfterFirstPaint), or earlier by whatever needs one of
    // them first (a switch to it, a page opened on it, a change made to
    // every screen, the frame's close). Later calls do nothing.
    void EnsureExtraScreens();
    // The side pane and its dialog, made after the first paint or by the
    // first thing that asks for the pane (the manager is made with the frame).
    void EnsureSidePane();
    BOOL HasExtraScreens() const { return m_extraScreensMade != 0; }
    static bool IsExtraScreen(int screen) { return screen == 3 || (screen >= 5 && screen <= 7); }
    BOOL LoadExtraScreenPage(int screen);
    BOOL LoadScreenPage(int screen, LPCSTR pszUrl, int nFlags) override;
    BOOL ShowExtraScreenTab(BOOL bShow, int screen) override;
    BOOL IsQueryPaneAvailable(BOOL bUpdate, int screen) override;
    BOOL IsScreenAvailable(int screen) const;
    // An extra screen (5-7) has something to show: a home address or a
    // numbered menu list of the menu configuration.
    BOOL IsExtraScreenConfigured(int screen) const;
    // The address and title of the active screen's page; FALSE with the
    // reason in `message` for a web page (47445), a blank page (47446) or
    // no page ("Unknown").
    BOOL GetActivePageInfo(CString& url, CString& title, CString& message) const;
    // The active view shows a page (a page view window).
    BOOL IsActiveViewPageView() const;
    // Commands 6001 and 6002: refused on the account-query and trade screens
    // and outside the interface that offers them (IsCommandAllowed).
    BOOL IsPageCommandRefused(UINT id) const;
    // Their menu items and buttons are greyed while refused.
    void OnUpdatePageCommand(CCmdUI* pCmdUI);
    // The tabs of the extra screens: shown while the primary connection is
    // up for each configured extra screen, removed otherwise (nothing while
    // an account-query service is configured).
    void UpdateExtraScreenTabs();
    BOOL LookupMapText(int nIgnored, CString& url) const override;
    int GetActiveScreen() const { return m_currentScreen; }
    void SetActiveScreen(int screen) { m_currentScreen = screen; }
    int GetScreenFrameCount() const { return static_cast<int>(m_screens.GetSize()); }
    CChildFrame* GetScreenFrameAt(int pos) const;
    CChildFrame* FindScreenFrame(int screen) const;
    BOOL HasScreenFrame(int screen) const override;
    void AddScreenFrame(CChildFrame* pFrame);
    BOOL RemoveScreenFrame(CChildFrame* pFrame);
    void SetScreenViewEdge(int screen, BOOL bOn);
    // Names the frame manager and the child frames use for the same list.
    int GetCurrentScreen() const override { return m_currentScreen; }
    // The screen shown before the current one; -1 none.
    int GetPreviousScreen() const override { return m_previousScreen; }
    // The screen whose child frame is now active (-1 none); a trade-kind
    // screen hides the frame's bars, another kind brings them back.
    void SetCurrentScreen(int screen);
    void RegisterChildFrame(CChildFrame* pFrame) { AddScreenFrame(pFrame); }
    BOOL UnregisterChildFrame(CChildFrame* pFrame) { return RemoveScreenFrame(pFrame); }
    void UpdateIdleUI(BOOL bSendUpdate);
    // The verified account-query login shared by the frame's report views:
    // query id and password, kept in memory only (the old password is wiped
    // when replaced and when the frame goes).
    void SetQueryLogin(LPCSTR account, LPCSTR password) override;
    void GetQueryLogin(CString& account, CString& password) const override;
    // Set after a verification or a login from page parameters, cleared by a logout.
    int GetQueryLoginFlag() const override { return m_queryLoginFlag; }
    void SetQueryLoginFlag(int flag) override { m_queryLoginFlag = flag; }
    // Whether the report views show their tick pane (inverted by the views).
    int GetReportTickPane() const override { return m_reportTickPane; }
    void SetReportTickPane(int flag) override { m_reportTickPane = flag; }
    // Whether the account reports query and show the futures account summary:
    // true unless the login's user information 24 "ShowFutureFin" says
    // otherwise (read with the frame's settings).
    bool GetShowFutureFin() const override { return m_showFutureFin; }
    // The flag from such a text: the part between the first ">" and the next
    // "<" (the whole text without them), trimmed, is 1 for true, any other
    // number or text for false; an empty text keeps `current`.
    static bool ParseShowFutureFin(const char* text, bool current);
    // The URL map of the account-query reports: 1505 when the user's
    // "ChangePwd" information is "0", else 1500.
    int GetReportMapId() const override;
    BOOL IsQueryPageNo(int pageNo) const;

    // ---- screen switching and start pages ----
    BOOL ActivateScreen(int screen, BOOL bRedraw, BOOL bFreeze) override;
    void SelectScreen(int screen, BOOL bRedraw, BOOL bFreeze) override;
    BOOL SwitchToScreen(int screen, BOOL bRedraw, BOOL bLock);
    int LoadScreenStartPage(BOOL bReload = TRUE);
    // Shows screen 0 with its start page, which the frame skipped because it
    // was shown before the login made the program ready.
    void OpenSkippedStartPage();
    CString GetScreenStartUrl(int screen, CString& title) const;
    BOOL OpenRegularStartPage(int screen, BOOL bReload);
    BOOL OpenExtraScreenHome(int screen);
    BOOL OpenExtraScreenPage();
    void UpdateScreenTabTitles();
    void RefreshSymbolBars();
    void ResetSymbolBars();
    void ApplyScreenBars(int screen);
    BOOL IsInCurrentScreen(CWnd* pWnd) const;
    void KillAutoPlayTimer() override;
    // Command 6490 (the Escape key): the print preview, a zoomed area, the
    // system-message bar, the data window or the auto-play ends, innermost
    // first; else the page window may take the key; else back one page.
    static constexpr UINT kCmdEscape = 6490;
    static constexpr UINT kCmdClosePreview = 0xE300;
    static constexpr UINT kCmdHistoryBack = 6201;
    void OnEscapeCommand();
    // ---- the trade screen (mainframe_tradescreen.cpp) ----
    // The switch to or from a trade-kind screen (the trade page, screen 4):
    // 1 when the call handled it (the screen is current, or a trade screen
    // that is now active), 0 when the target is another kind of screen, which
    // the caller then selects itself. Entering hides every tool bar but the
    // ones that carry the menus, the bottom news bar and the trade-pane
    // switch's service and trade buttons; leaving (the first switch to another
    // kind) brings back what entering hid. Redraw and freeze are those of
    // SelectScreen.
    int EnterTradeScreen(int screen, BOOL bRedraw, BOOL bFreeze);
    BOOL IsTradeScreenEntered() const { return m_tradeScreenEntered; }
    // Hides (TRUE) or shows the service and trade buttons of the status bar's
    // trade-pane switch.
    void ShowTradePaneButtons(BOOL bHide);
    // ---- page auto-play (mainframe_autoplay.cpp) ----
    // Command 6017: the auto-play list dialog; OK plays the chosen list.
    void OnAutoPlay();
    // Plays this frame's chosen list from its first page.
    void StartAutoPlay();
    // Message 0x60A, one step of the auto-play; 1 when a step was counted.
    LRESULT OnAutoPlayTick(WPARAM wParam, LPARAM lParam);
    // Message 0x464, the quote notification the stock manager relays: 12 and
    // 16 read the menu configuration again and rebuild the menus; 13 and 14
    // (a changed symbol list of type 1 or 3) reload the symbol-list tool
    // bars and rebuild the menus when a menu shows that list. Every
    // notification then goes on to the frame's command bars. Returns 0.
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    // Values that the frame's web pages keep, per screen: numbered slots
    // and named values (kind letter 'n'), under "screen_kind_name" of the
    // current screen. Emptied after each login (ClearPageValues).
    void SetPageSlot(int slot, LPCSTR value) override;
    void GetPageSlot(int slot, CString& value) const override;
    void SetPageValue(char kind, LPCSTR name, LPCSTR value) override;
    void GetPageValue(char kind, LPCSTR name, CString& value) const override;
    void ClearPageValues() { m_pageValues.RemoveAll(); }
    // The page at the current index of this frame's chosen list.
    BOOL GetAutoPlayItem(CAutoPlayItem& item) const;
    // Opens the current page and moves to the next (the first after the last).
    void AutoPlayNext();
    // -1 while auto-play is off.
    int GetAutoPlayIndex() const { return m_autoPlayIndex; }
    double GetAutoPlaySecondsLeft() const { return m_autoPlayLeft; }
    // Command 6418: the system parameter sheet (mainframe_sysparam.cpp).
    void OnSystemParams();
    // Item `item` of start-page map 1700 (item 0 past the end); FALSE when
    // the map or its group is missing or empty.
    BOOL GetStartPageItem(int item, CString& url, CString& title) const override;
    // Titles and addresses of the pages of screens 0-2 at the last run,
    // alternately; FALSE when none was stored.
    BOOL ReadLastRunPages(CStringArray& pages) const;
    // Command 6013: unless the start page is pending, the pages of the last
    // run are offered again in the last-pages dialog over this frame, which
    // is disabled meanwhile (nothing without such pages). Command 6014 (the
    // dialog's answer): the frame is enabled and raised and each kept page
    // ("title;address") opens as a page document.
    void OnRestorePages();
    void OnRestorePagesDone();
    // Run at creation and after the first login: marks the start page as
    // pending, unless the system parameters' "UseLastPage" switch is on, and
    // posts command 6013.
    void PostPagesRestore();
    class CLastPagesDlg* GetLastPagesDlg() const { return m_lastPagesDlg.get(); }
    // The start page waits for the login or the frame's start; while it
    // does, command 6013 does nothing.
    BOOL IsStartPagePending() const { return m_startPagePending != 0; }
    void SetStartPagePending(BOOL pending) { m_startPagePending = pending ? 1 : 0; }
    // Sends a message to every window of the current screen's child frame.
    void BroadcastToActivePage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Tab kind of a screen: 1 for 0-2, 2 for 3, 3 for 4, 4-6 for 5-7, else 0.
    static int GetScreenKind(int screen);
    // The status bar's tab kind of a screen (GetScreenKind without one).
    int TabKind(int screen) const override;
    // Group of sales map 1500 that the account-query screen opens: 1505 when
    // the user's "ChangePwd" information (markup stripped) is "0", else 1500.
    static int GetQueryGroupId(LPCSTR changePwdInfo);

    // ---- address dispatch ----
    BOOL ExecuteUrl(LPCSTR pszUrl, int nFlags = 0) override;
    BOOL ExecuteUrlOnScreen(LPCSTR pszUrl, int screen, int nFlags = 0);
    BOOL RunCommandUrl(LPCSTR pszUrl, WORD& nCmdId);
    BOOL HandleTarvelUS(LPCSTR pszUrl);
    CqvDoc* OpenUrlAsDocument(LPCSTR pszUrl, int nFlags);
    CqvDoc* OpenPageUrl(LPCSTR pszUrl, int nFlags);
    CDocument* OpenAddressAsDocument(LPCSTR pszUrl, int nFlags) override;
    CDocument* OpenPageDocument(LPCSTR pszUrl, int nFlags) override;
    CqvDoc* OpenPageUrlOnScreen(LPCSTR pszUrl, int screen, int nFlags);
    BOOL AppendPageState(CString& url);
    // The active page's state for an address: the active pane's symbol and
    // its list, or the symbol a module view follows; FALSE for none.
    BOOL GetActivePageState(CString& state, CString& second);
    // Commands 57616-57631: the entry of the recent-page list reopened.
    void OnRecentFile(UINT nID);
    CRecentPageList* GetRecentList() const { return m_recentList; }
    // The recent list emptied and read again when the logged-in user is not
    // the one it was read for.
    void ReloadRecentListForUser();
    // Message 0x285B (a command-bar pop-up about to open): a pop-up holding
    // the recent-page placeholder 57616 gets the list's entries; in any other
    // the fill-report bar's commands follow the right, and the account pop-up
    // gets the trading service's login IDs.
    LRESULT OnInitCommandsPopup(WPARAM wParam, LPARAM lParam);
    // A pop-up bar closed: nothing to do (0).
    LRESULT OnUninitCommandsPopup(WPARAM wParam, LPARAM lParam);
    // ---- the account pop-up's login IDs (mainframe_loginids.cpp) ----
    // The trading service of the frame's current trade pane; empty without one.
    CString GetFrameTradeServiceId() const;
    // The login IDs of that service appended to `menu` (items of the
    // trade-service table, emptied first), when its login entry lets the
    // main ID have linked IDs; the number appended.
    int BuildLoginIdMenu(CMenu* menu);
    // A pop-up holding command 6699 (the account pop-up) shows menu 18, a
    // separator and the login IDs; FALSE (unchanged) for another pop-up or
    // without the menu.
    BOOL FillAccountPopup(CXTPPopupBar* popup);
    // The fill-report bar's two commands (6262, 6263) of a pop-up are shown
    // only with the fill-report right.
    void ApplyFillBarVisibility(CXTPPopupBar* popup);
    // Items 23001-24000: the service's current login becomes the chosen one;
    // the current login's item is checked.
    static constexpr UINT kLoginIdFirst = 23001;
    static constexpr UINT kLoginIdLast = 24000;
    void OnLoginIdItem(UINT nID);
    void OnUpdateLoginIdItem(CCmdUI* pCmdUI);
    // The key of an address in the companion page map.
    static CString BuildCompanionKey(LPCSTR pszUrl);
    // Hands the query of a command address to the plug-in runner; the address
    // counts as handled whatever the runner does. Without a runner installed
    // (plug-in libraries are not built yet) the request is only logged.
    void OpenPluginByName(LPCSTR pszQuery, int nFlag);
    using PluginRunner = void (*)(CMainFrame* pFrame, LPCSTR pszQuery, int nFlag);
    static void SetPluginRunner(PluginRunner runner);

    // ---- address menus ----
    int OpenMenuUrl(LPCSTR pszUrl);
    void ExecuteExpandedUrl(LPCSTR pszUrl);
    // Marker text of the group web site's rich-content area: addresses that
    // hold it open on screen 5.
    static void SetRichContentMarker(LPCSTR marker);
    static CString GetRichContentMarker();
    void GetMessageString(UINT nID, CString& rMessage) const override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // ---- the command gate and the frame's own commands (mainframe_cmdgate.cpp) ----
    // Commands that run while the primary connection is down: the screens
    // (9450-9459, 6460-6471), the refresh 6203, the recent pages
    // (57616-57631), the exit (57665 and the menus' 1942).
    static BOOL IsOfflineCommand(UINT nID);
    // The update answer of the gate, before any routing: -1 routes the
    // request normally; otherwise the request was answered (TRUE). Logged out,
    // a command not allowed offline shows enabled only for the login and the
    // connection settings (1912, 1940, 6258, 6270, 7007, 7008); connected
    // without exchange rights ("EXCHAUTH" empty) only the listed commands
    // (1912, 1941, 6258, 6270, 7007-7009, 11077, 24001-25000, 5075) show
    // enabled. A request without a menu item, window or bar control (the
    // check before a command runs) is answered without a change.
    int GateCommandUpdate(UINT nID, int nCode, void* pExtra);
    // The bar items the gate greyed are enabled again once it opens; their
    // own update rules then take over.
    void ReopenGatedControls();
    std::set<UINT> m_gateDisabled;
    // 1940 and 1912 always run; any other command is dropped while the
    // primary connection is down unless it is allowed offline. 6203 refreshes
    // the active view (the page's tool let go first; the Hong Kong module view
    // alone is told), 6231 switches the data inspector of the active page's
    // pane (as 7163 on other views), 57616-57631 open a recent page and 57665
    // closes the frame.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Font faces from the system parameters, the bars' settings and the
    // accelerators read again, and every pane told of the colours and fonts
    // (0x604, then 0x609); after the login and after the system parameters
    // were sent again.
    void ApplySystemFonts() override;
    // Message 0x5C8: the text wParam points to (a CString) opened in the
    // active HTML view (lParam 0: a help address), or run there as an item of
    // the page's side menu (lParam kOpenSideMenuItem); 1.
    static constexpr LPARAM kOpenSideMenuItem = 1;
    LRESULT OnOpenInHtmlView(WPARAM wParam, LPARAM lParam);
    // Message 0x60D (a symbol for every pane of the page): sent on unchanged
    // to the active page view; 1.
    LRESULT OnPageBroadcastSymbol(WPARAM wParam, LPARAM lParam);
    // 0x603 from a pane (wParam the tool, low word of lParam: chosen; high
    // word: keep it): the active page pane that has a tool window keeps the
    // tool in its record when asked and hears of it. Returns 0.
    LRESULT OnPaneToolMessage(WPARAM wParam, LPARAM lParam);
    // After a switch of screens: the trade view of the screen now current is
    // told it became active.
    void NotifyScreenTradeViewActive();

    // The menu address with "[SORVIK.MENUSYMBOL]" filled for the symbol box's
    // symbol id and exchange: the placeholder removed (symbol dropped), the
    // symbol id itself (http addresses), "[SORVIK.DEFSYMBOL0]" (http without
    // a symbol) or "[SORVIK.SYMBOL]". `symbol` gets the symbol to expand with.
    static CString ExpandMenuSymbolUrl(const CString& url, const CString& symbolId, const CString& exchId,
                                       const CString& webExchanges, BOOL bThirdLevel, CString& symbol);
    void RunMenuAddress(UINT nID, BOOL bThirdLevel);
    BOOL HandlesAddressCommand(UINT nID);
    BOOL OnAddressCommand(UINT nID);
    BOOL OnUpdateAddressCommand(UINT nID, CCmdUI* pCmdUI);
    void OnSymbolPopupItem(UINT nID);
    // ---- web functions, exports and the environment report
    // (mainframe_webfuncs.cpp) ----
    // The class page of a symbol ("2330.TW" or "2330.TW|..."): its exchange
    // level (the login's numeric value of its exchange), type and sub-type
    // looked up in the menu configuration's default page map, expanded with
    // the whole text as symbol. FALSE (empty address) when any step fails.
    BOOL GetSymbolClassUrl(const CString& text, CString& url) const;
    // Command 26078: the embedded news site. The user's "NewsEmbedAPI" JSON
    // names the site, its token address and its entry address; the token is
    // asked for with the user's quote key and the entry address opens with
    // it in the desktop's browser. Stops without a word at any bad answer.
    void OnNewsEmbed();
    // What command 26078 opens for the "NewsEmbedAPI" text, the application
    // id and the user's key; `fetch` asks the token address (POST body: the
    // key) and gives the answer text, empty on failure. Both addresses must
    // lie on trusted web hosts. Empty when nothing opens.
    using NewsTokenFetch = std::function<CString(const CString& url, const CString& key)>;
    static CString ResolveNewsEmbedUrl(const CString& apiJson, const CString& appId, const CString& key,
                                       const NewsTokenFetch& fetch);
    static constexpr UINT kCmdExportQuote = 6427;
    static constexpr UINT kCmdExportKLine = 6428;
    static constexpr UINT kCmdExportHist = 6429;
    static constexpr UINT kCmdExportIndustry = 26047;
    static constexpr UINT kCmdNewsEmbedSite = 26078;
    static constexpr UINT kCmdEnvTestReport = 9763;
    // Commands 6427-6429 and 26047: the spreadsheet exports (quote sheet,
    // daily and one-minute bars of the weighted index, sector indexes); a
    // failure is told with its reason.
    void OnSpreadsheetExport(UINT nID);
    // Command 9763: the environment test report, modal, when no other
    // settings dialog is open.
    void OnEnvTestReport();
    // Selects the status-bar tab of a screen (the switch follows as 9450 +
    // screen).
    void SelectScreenTab(int screen);
    // Message 0x5F4: OpenMenuUrl with the address wParam points to; 1.
    LRESULT OnOpenMenuUrlMessage(WPARAM wParam, LPARAM lParam);
    // Message 0x531: the address wParam points to opened in the outside
    // browser ("http://" becomes "ohttp://", other texts get "ohttp://"); 0.
    LRESULT OnOpenBrowserMessage(WPARAM wParam, LPARAM lParam);
    // Commands 6401-6406: colour preset id - 6401 for the frame's scheme
    // (presets other than 0-2 show the colours of 0); every window of the
    // frame is told (message 0x604) and repaints.
    void OnColorPreset(UINT nID);
    // 6287, 6288: the account windows' colours ("MatchColorSet" 0 dark, 1
    // light); the current screen takes its preset again (an account screen
    // preset 2 with the light colours, else 0; other screens "ColorSet") and
    // every window hears 0x60B. Checked on the chosen one.
    void OnMatchColorSet(UINT nID);
    void OnUpdateMatchColorSet(CCmdUI* pCmdUI);
    // The category colours (6419) and field colour rules (6420) dialogs.
    void OnCategoryColors();
    void OnFieldColorRules();
    // The customisation sheet of the two user tool bars (6220): the buttons
    // and text style of each; a changed bar is rebuilt and stored.
    void OnCustomizeToolBars();
    // Checks the item of the preset in use.
    void OnUpdateColorPreset(CCmdUI* pCmdUI);
    // ---- the group bar of the trade screen (mainframe_groupbar.cpp) ----
    // Commands 500-514: the trade page with view group id - 500; the update
    // handler checks the group shown.
    void OnTradeGroupCommand(UINT nID);
    void OnUpdateTradeGroupCommand(CCmdUI* pCmdUI);
    // The bar (id 1013) built again from the active service's trade layout:
    // a button per "GroupDoc", images or captions by "BmpBar", its colour
    // theme by "ColorBase". Run when the active trading service changes.
    BOOL BuildGroupBar() override;
    CXTPToolBar* GetGroupBar() const override;
    // The Office 2007 colour description of "ColorBase" (0/3 black, 1/4
    // blue, 2/5 aqua) under an Office 2007 kit theme; 0 for another value.
    int ApplyCommandBarTheme(int colorBase);
    // The group buttons of the active service's type; a group the service
    // cannot trade is left for the first one shown.
    void ApplyServiceTypeToGroupBar();
    int OnServiceTypeChanged();
    // A trading service's login or logout (session notification 8): the
    // service type set-up, the trade panes and the frame manager follow it.
    void OnTradeServiceStatus(const char* record);
    void FilterGroupButtons(int serviceMask);
    int GetFirstVisibleGroup() const;
    void RefreshGroupBar();
    // A group and tab of the trade page, with a sub-tab (decimal text) of a
    // tab container; FALSE without the trade page.
    BOOL SelectTradeGroup(int group, int tab, const CString& text);
    // The query (0), fill (1), order (2) or pre-order (3) view of a group.
    BOOL SelectTradeViewKind(int group, int kind);
    // Message 0x5C2: group command wParam, then the trade page selects tab lParam.
    LRESULT OnSelectGroupMessage(WPARAM wParam, LPARAM lParam);
    // 6469: the first screen of the trade kind; 6470: screen 3 when it has a
    // kind; 6471: screen 5.
    static constexpr UINT kCmdFirstTradeScreen = 6469;
    static constexpr UINT kCmdScreenThree = 6470;
    static constexpr UINT kCmdScreenFive = 6471;
    // The trade page's first group: "TradeViewInit" of the frame's settings
    // when the service's accounts trade the layout's start group (InitDoc,
    // 508), else the group bar's first group.
    int GetInitialTradeGroup();
    // "TradeViewInit": the trade page's group when the frame closes.
    void SaveTradeViewGroup();
    // Messages 0x560, 0x562 and 0x563 (wParam (tab << 16) | group): the trade
    // page shows the group and tab and hands lParam to that tab's view; the
    // object is freed when the group cannot be shown.
    LRESULT HandOnTradeViewPayload(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnStrategyPacksMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnStrategyObjectMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnStrategyOrdersMessage(WPARAM wParam, LPARAM lParam);
    void OnTradeScreenCommand(UINT nID);
    // The trade page's (group, tab) of a view kind (0 query, 1 fill, 2 order,
    // 3 pre-order); (-1, -1) without the trade page.
    std::pair<int, int> GetTradeViewPosition(int kind);
    // A trade-view address: "Q|F:<service>:<trade kind>[:<sub-kind>[:<symbol>
    // [:<flags>]]]" opens the query (flag 1), fill (4), pre-order (2) or
    // order view of the trade kind's group, "M:<service>:<group id>,<tab>" a
    // group and tab; fewer than three fields only switch to the trade screen.
    BOOL OpenTradeViewAddress(const CString& text) override;
    // The trade menu of the menu bar (mainframe_trademenu.cpp): the current
    // trade pane's menu filled after item 6910, which shows only while the
    // service has none and reads the menu again when chosen; its items
    // 6705-6798 open a view of the trade page, post a command or run a web
    // handler.
    void RefreshTradeMenu();
    // The menu bar's trade controls as the bar is loaded: the trade button
    // (6799) and the classic menu's pop-ups (6911-6913); TRUE when the
    // control was made.
    BOOL CreateTradeMenuControl(XTP_COMMANDBARS_CREATECONTROL* cc);
    BOOL CreateTradeSubMenuControl(XTP_COMMANDBARS_CREATECONTROL* cc);
    // After the bar was loaded: the trade button's switch, the trade menu,
    // and the template each control shows under.
    void AdjustMenuBarControls();
    // 6799: the trade menu under the trade button.
    void OnTradeMenuButton();
    void DestroyTradeMenuButton();
    void OnTradeMenuCommand(UINT nID);
    void OnUpdateTradeMenuCommand(CCmdUI* pCmdUI);
    // 6002: a page file chosen in the open-page dialog opens; 6431: the
    // organise-favourites dialog.
    void OnOpenPageFile();
    // 6001: a new page from a layout chosen in the new-page dialog.
    void OnNewPage();
    // 6000: the common pages organiser edits the list, which is then stored.
    void OnOrganizeCommonPages();
    // CommonPage.xml of the user's data folder from and into the list of
    // common pages (m_commonPageUrls, m_commonPageNames); a failed write
    // says so (message 62960).
    BOOL SaveCommonPages();
    void LoadCommonPages();
    // 5955-5974: common page id - 5955 opens (the list read again first);
    // an entry without an address does nothing.
    static constexpr UINT kCmdCommonPageFirst = 5955;
    static constexpr UINT kCmdCommonPageLast = 5974;
    // The pop-up of the common pages (menu 22): the entries whose page file
    // is no longer in the user's Page folder are dropped from the list, the
    // others are shown "(&1) name", "(&2) name", ... in list order.
    static constexpr UINT kCmdCommonPagePopup = 6269;
    void OnCommonPage(UINT nID);
    void OnUpdateCommonPage(CCmdUI* pCmdUI);
    BOOL FillCommonPagePopup(CXTPPopupBar* popup);
    // The favourites pop-up: the pop-up of the menu bar that holds 6430
    // shows menu 12, a separator and the user's favourites folder: each
    // sub-folder that holds something as a pop-up, then its links and
    // pages, under ids of the favourites table (50001-60000).
    // The favourites are read from the folder when the pop-up opens the
    // first time and again only after the folder changed (or the menu bar
    // was made anew); `rebuild` reads it in any case (the tool bar's 6257).
    BOOL FillFavouritesPopup(CXTPPopupBar* popup, BOOL rebuild = FALSE);
    // The favourites list, read from the folder when it is not loaded (or
    // with `rebuild`); the folder watcher is started again for a favourites
    // folder that has come into being since it was last started.
    CMenu* EnsureFavouritesMenu(BOOL rebuild);
    // Points the favourites watcher at the user's favourites folder and
    // starts it; the list is no longer loaded.
    void StartFavouritesWatch();
    // From the watcher's thread: the favourites folder tree changed.
    void OnFolderChanged() override;
    BOOL IsFavouritesLoaded() const { return m_bFavouritesLoaded.load() ? TRUE : FALSE; }
    // The split buttons of the tool bars whose pop-ups fill when they open:
    // back and forward (the active document's history as 6301+ / 6351+),
    // favourites, drawing tools and common pages.
    // The control type of such a button (xtpControlError: none of them).
    static int GetToolBarPopupType(int id);
    BOOL FillSplitButtonPopup(CXTPPopupBar* popup);
    // In the trade pop-ups (7007 and 7008) of the bar, the account sub-menu.
    static void ShowTradePopupAccounts(CXTPCommandBar* bar, BOOL bVisible);
    // The mode of the active page's active pane; 0 when there is none.
    int GetActivePaneMode() const;
    // The active pane's functions (7101) by its mode; FALSE for a mode
    // without a list.
    BOOL FillPaneFunctionsPopup(CXTPPopupBar* popup);
    // The list of pane modes (6150): modes 1-17 as commands 6151-6167 but 5
    // without overseas trading, 14 without a fill-report query service, and
    // 17.
    static BOOL IsModeListed(int mode);
    static BOOL BuildModeListMenu(CMenu* menu);
    CXTPControl* CreateModeListControl(const XTP_COMMANDBARS_CREATECONTROL& request);
    BOOL FillModeListPopup(CXTPPopupBar* popup);
    // The busy animation of the menu bar (control 5071 holding window 5072).
    CXTPControl* CreateBusyAnimationControl();
    void ReleaseBusyAnimation();
    void PlayBusyAnimation(BOOL bPlay) override;
    void FillHistoryPopup(CXTPPopupBar* popup, BOOL back);
    static BOOL AppendHistoryItem(CMenu* menu, CNavHistoryItem* item, UINT id);
    int BuildFavouritesMenu(CMenu* menu);
    int AppendFolderMenus(CMenu* menu, const CString& folder);
    int AppendFolderSubMenus(CMenu* menu, const CString& folder);
    int AppendFolderFiles(CMenu* menu, const CString& folder);
    // The paths under `folder` that match `pattern` ("\\*.*" and the like),
    // searching every sub-folder; folders themselves only with `folders`.
    static void ListFilesRecursive(const CString& folder, LPCSTR pattern, CStringArray& out, BOOL folders);
    // 6016 and 6020: a page bundle (".qao") imported into the user's Page
    // folder, a symbol-list bundle (".qsl") into the user's lists, each
    // chosen in a file dialog and reported (47404 done, 47405 failed).
    static constexpr UINT kCmdImportPageBundle = 6016;
    static constexpr UINT kCmdImportSymbolListBundle = 6020;
    void OnImportPageBundle();
    void OnImportSymbolListBundle();
    // 6122 when no page view takes it: every packed system file back to its
    // installed form; enabled for a changed page.
    static constexpr UINT kCmdResetSystemFiles = 6122;
    void OnResetSystemFiles();
    void OnUpdateResetSystemFiles(CCmdUI* pCmdUI);
    // 6497 and 6498: every file of the user's settings folder carried in one
    // settings bundle (".qsf"), and such a bundle written back into the
    // folder, after which the settings are read again and every screen is
    // opened again from its address (mainframe_settingsbundle.cpp).
    static constexpr UINT kCmdExportUserSettings = 6497;
    static constexpr UINT kCmdImportUserSettings = 6498;
    void OnExportUserSettings();
    void OnImportUserSettings();
    // Reads again what an import may have changed, in order: the system
    // parameters, the symbol lists, the column titles, the page numbers, the
    // alert parameters, the colour rules and hot keys, the page-rotation
    // lists; each change told to the login service's programs. Stops at the
    // first step that cannot run; TRUE when every step ran.
    BOOL ReloadImportedSettings();
    // The two mini-mode hot keys read again and registered anew.
    void ReloadHotKeys();
    // The bundle's pages written under `targetFolder` (its favourites links
    // into the favourites folder); FALSE at the first page that cannot be
    // written, whose name would leave the folder, or whose content is
    // missing (message 35042); what was written stays.
    BOOL ImportPageBundle(const CString& bundlePath, const CString& targetFolder);
    // The page files and favourites links of `paths` packed into a new
    // bundle; FALSE for an empty path or list, a bundle that cannot be made,
    // or a page file that cannot be read (message 35043; the entries before
    // it stay in the bundle).
    BOOL ExportPageBundle(const CString& bundlePath, const CStringArray& paths);
    // The user's symbol lists of `names` (list ids) packed into
    // `folder`\`fileName`; FALSE for an empty folder or list, without the
    // symbol-list manager, or when the bundle cannot be made.
    BOOL ExportSymbolListBundle(const CString& folder, const CString& fileName, const CStringArray& names);
    // Every list of the bundle added to the user's lists; FALSE only when the
    // bundle cannot be opened.
    BOOL ImportSymbolListBundle(const CString& bundlePath);
    // A favourites link file for `address` (kind 0 or 1 a page, 2 a web
    // address, 3 a module) named `linkName` under the favourites folder, or
    // after the address's file; FALSE with the library's error code set.
    BOOL CreateLinkFile(const CString& address, const CString& linkName, int kind);
    // `path`, or when that file exists the first free "name(n).ext".
    static CString MakeUniquePath(const CString& path);
    // A new page of the layout `name` (a built-in layout of the packed
    // system store with bFromStore, else a layout file); "Blank" is one area.
    // FALSE, with message 35042, when the layout cannot be read.
    BOOL NewPageFromLayout(LPCSTR name, BOOL bFromStore);
    void OnOrganizeFavorites();
    // 6430: the active page into the favourites. A page never saved is
    // saved first (question 43510, only Yes goes on), a page with changes
    // goes through the document's save-modified step; then the add-favourite
    // dialog of the page view names the link file.
    void OnAddFavorite();
    void OnUpdateAddFavorite(CCmdUI* pCmdUI);
    // 6006: the page number dialog; 6437: the list of every page number.
    void OnPageNumbers();
    void OnPageNumberList();
    // Exports with no page open (the active document handles them otherwise).
    void OnExportPages();
    void OnExportSymbolLists();
    // 25194: the exchanges the user is authorised for.
    void OnExchAuth();
    // 1923: the frame manager shows its log-file viewer (its update rule);
    // 25178: the network adapter list, modal, while the primary connection
    // is up.
    void OnShowLogViewer();
    void OnUpdateShowLogViewer(CCmdUI* pCmdUI);
    // Commands 1920, 1924 and 1925: the frame manager's communication status
    // and log windows.
    void OnCommWindowCommand(UINT nID);
    void OnUpdateCommWindowCommand(CCmdUI* pCmdUI);
    void OnAdapterInfo();
    // 57664 and 6441: the about and program-information dialogs (with Ctrl
    // held, the menus are read again instead).
    void OnAbout();
    void OnProgramInfo();
    void RunAboutDialog(UINT templateId);
    void OnUpdateAdapterInfo(CCmdUI* pCmdUI);
    // 1927: the login password changed in the password dialog; enabled while
    // connected, unless the user logs in automatically (AutoPro 2) or the
    // program logs in through a trading service.
    void OnChangePassword();
    // 6253: the news bar shown or hidden; 6254: its settings dialog.
    // 6412-6417: the login service's windows (session service codes 6-11:
    // alerts, alert history, notices, network, the user's settings, the
    // login password); 6438 its update (21), 6442 its version check (22,
    // after a question); 6435 the application's help; 6426 the alert set-up
    // of the menu symbol (0x5A5 to the frame manager).
    void OnServiceWindowCommand(UINT nID);
    void OnUpdateServiceWindowCommand(CCmdUI* pCmdUI);
    void OnServiceUpdate();
    void OnUpdateServiceUpdate(CCmdUI* pCmdUI);
    void OnServiceVersion();
    void OnAppHelp();
    void OnSymbolAlertSetup();
    // 6410: the editor of the user's symbol lists (the symbol-list tool bars
    // reload after a change); 6411: the list of column sets. Both one
    // settings dialog at a time.
    void OnSymbolListDialog();
    void OnTitleListDialog();
    // 1910-1919: run by the frame manager, which also says whether they
    // are offered.
    void OnFrameMgrCommand(UINT nID);
    void OnUpdateFrameMgrCommand(CCmdUI* pCmdUI);
    // 6425: the active trading service's password page, through the frame
    // manager (its 1936), or the service's own password dialog when the
    // broker names no page; offered while connected, unless the user logs in
    // automatically (AutoPro 2).
    void OnTradePasswordPage();
    void OnUpdateTradePasswordPage(CCmdUI* pCmdUI);
    // The message bar (the status bar) shows a hint; nothing without one.
    void SetStatusText(LPCSTR pszText) override;
    // The active document is a page whose page is locked against changes.
    BOOL IsActivePagePinned() const override;
    // The login service reports a login (FALSE without the stock manager).
    BOOL IsLoggedIn() const;
    // Command states without an action of the frame's own: 7006-7008 (the
    // bars' pop-ups) always enabled, 11069 always disabled (its command
    // runs when the trade pane sends it), 11070 offered while connected;
    // 11070, 11071 and 6271 do nothing.
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    void OnUpdateAlwaysDisabled(CCmdUI* pCmdUI);
    void OnUpdateWhileConnected(CCmdUI* pCmdUI);
    void OnNoAction();
    void OnMaintainAccounts();
    void OnUpdateNoAction(CCmdUI* pCmdUI);
    void OnToggleNewsBar();
    void OnUpdateToggleNewsBar(CCmdUI* pCmdUI);
    void OnNewsBarSettings();
    // 6439: the program's help page; 6440: the user centre; each in a new
    // browser window of the program.
    static constexpr UINT kCmdHelpPage = 6439;
    static constexpr UINT kCmdUserCenterPage = 6440;
    void OnWebHelpPage(UINT nID);
    void OnUpdateChangePassword(CCmdUI* pCmdUI);
    // Message 0x55F: the trade page at a group and tab (wParam (tab << 16) |
    // (group id - 500)), with an order (lParam, the frame's) or 0.
    LRESULT OnTradeViewJump(WPARAM wParam, LPARAM lParam);
    // Message 0x537 (trade context), code -9: the frame manager opens one
    // more quick-trade dialog for this frame; the result is 1. FALSE for
    // the other codes, which go on as before.
    BOOL OnQuickTradeContext(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Message 0x46E (the session's notifications, relayed by the stock
    // manager): wParam 3 with event 18 ("state service-id") updates the
    // connection and trade indicators of the status bar; 0.
    LRESULT OnLoginNotify(WPARAM wParam, LPARAM lParam);
    // Commands 6255 and 6256 and their check mark (the side pane shown).
    void OnToggleHelpPaneCommand(UINT nID);
    void OnUpdateToggleHelpPane(CCmdUI* pCmdUI);
    // The kit's docking notices (XTPWM_DOCKINGPANE_NOTIFY): first the trade
    // panes' (whose answer is the result), then the side pane's closing,
    // docking and dragging.
    LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnTradePaneNotify(WPARAM wParam, LPARAM lParam);
    // Message 1457 wParam 1: the side pane follows the active document.
    void OnSidePaneDocumentMessage();
    // Messages 0x601 (a symbol id text) and 0x602 (a CListID) from the side
    // pane's pages: passed on to the active view.
    LRESULT OnSymbolToActiveView(WPARAM wParam, LPARAM lParam);
    LRESULT OnListToActiveView(WPARAM wParam, LPARAM lParam);
    // The side pane made with the bars (FALSE when it cannot be made).
    BOOL CreateSidePane();
    void DestroySidePane();
    // Step 1 of the start-up steps (0x5B1): the side pane docked once.
    void DockHelpPaneOnce();
    // Message 0x478 (the message service's notifications, relayed by the
    // stock manager): wParam 7 (its channels' status, lParam the status
    // code) updates the message-service indicator and the trade tray and
    // writes the status to the activity-report log; 0.
    LRESULT OnMsgServiceNotify(WPARAM wParam, LPARAM lParam);
    // Message 0x5B1 (the steps after a login), wParam 0: the trading
    // service's notice in the notice window (ShowNoticeBar); 0.
    static constexpr UINT kMsgStartStep = 0x5B1;
    LRESULT OnStartStep(WPARAM wParam, LPARAM lParam);
    // Message 0x5B8, posted by the frame to itself after its first paint:
    // the extra screens, the fill-report bar and the news bar made
    // (EnsureExtraScreens, EnsureFillBarReady, EnsureNewsBar); 0.
    static constexpr UINT kMsgAfterFirstPaint = 0x5B8;
    LRESULT OnAfterFirstPaint(WPARAM wParam, LPARAM lParam);
    // The notice the trade connection manager holds from the last trade
    // login (its address and cookie), shown in the notice window.
    void ShowNoticeBar();
    // Commands 5069 and 5074: the current trade pane and the report pane
    // shown or hidden through the status bar's switch; enabled while the
    // pane exists (5069 also needs the switch's trade button enabled),
    // checked while it is shown.
    void OnToggleTradePane();
    void OnToggleReportPane();
    void OnUpdateToggleTradePane(CCmdUI* pCmdUI);
    void OnUpdateToggleReportPane(CCmdUI* pCmdUI);
    // Commands 5085-5091: the order pane docked at the top (5085) or the
    // bottom (5086), the report pane docked at the left, right, top or
    // bottom (5087-5090), or the report shown in its own window instead
    // (5091). The window choice is the frame's "Floaging" setting: 5087-5090
    // clear it, 5091 sets it. 5085 and 5086 do nothing while the active
    // document is module 23's.
    void OnTradeBarLayout(UINT nID);
    void OnUpdateTradeBarLayout(CCmdUI* pCmdUI);
    BOOL IsReportFloating() const { return m_floating != 0; }
    // The status bar's trade-pane switch; null without trade panes.
    class CTradePaneSwitchWnd* GetTradePaneSwitch() const { return m_tradePaneSwitch; }
    // Event 18 of the session: the connection state and the trading service
    // it concerns (empty: the session itself).
    void OnConnectionStateEvent(int state, const CString& tsid);
    // The session's events other than the connection state: 19 (with a
    // text) the menus built again, 20 the start pages offered again (6013),
    // 24 the fonts (0x609) and 25 the colours (0x604) to every window; 0.
    LRESULT OnSessionEvent(int kind, const CString& text);
    // The message service's state as 0x478 last gave it (the title's
    // message-service state: 1 connected, 0 not logged in, else cut off).
    int m_msgServiceState = 0;
    // Steps 2-4 of the start-up steps (0x5B1): the normal screen layout, the
    // display mode of the last run ("LastTVMode") or the normal mode, the
    // bookmark bar as it was.
    void RunStartStep(WPARAM step);
    // The normal screen's bars again (after the simplified interface was
    // switched): the saved layout or the default one, the current screen's
    // bars and the frame's settings; only on a normal screen.
    void ApplyNormalScreenLayout();
    // The bar layout of a first start: every tool bar and the menu bar
    // hidden, the easy bar shown, bar 6 at the left, the HTML bar hidden.
    void ApplyDefaultBarLayout();
    // The program logged in (2): the menu configuration is read again, the
    // menu bar and menus are rebuilt, the screen tabs renamed, the current
    // screen's start page loaded and a shell command waiting for the login
    // run. Logged out (0): the waiting shell command is dropped, the bar
    // layout saved and modified documents saved.
    void OnLoginStateChanged(int state);
    // The fill-report bar after a login-state change: logged out clears the
    // login state; logged in shows the bar when the user holds the fill-report
    // right and chose to see it, else hides it.
    void ApplyFillBarRight(int state);
    // Command 6262 (the tool bars' right-click menu): with the fill-report
    // right the fill-report bar is shown or hidden and the choice kept;
    // without it nothing changes. Checked while the bar is chosen.
    void OnToggleFillBar();
    void OnUpdateToggleFillBar(CCmdUI* pCmdUI);
    // Command 6263: the fill-report bar's settings dialog on a copy of the
    // frame's settings; after OK the copy comes back and the bar applies it.
    void OnMatchReportBarSettings();
    void OnUpdateMatchReportBarSettings(CCmdUI* pCmdUI);
    // Whether the logged-in user holds application right `right` (the
    // session's list of the user's application rights).
    static BOOL HasAppRight(int right);
    // Whether the user holds the fill-report bar's right.
    static BOOL HasFillBarRight();
    // The menu bar's pop-ups made afresh from the menu configuration.
    BOOL RecreateMenuBar();

    // ---- order entry from quotes (mainframe_trade.cpp) ----
    // Message of a multi-leg order list: wParam (tab << 16) | group kind of
    // the trade page, lParam the list the frame posted to itself.
    static constexpr UINT kMsgMultiLegOrders = 0x561;
    // The futures-and-options group, tab 2, where the layout names no
    // multi-order view for that group.
    static constexpr WPARAM kMultiLegDefaultTarget = 0x20001;
    CTradePaneManager* GetTradePaneManager() const;
    // Order entry for a quote cell: the symbol of the key, priced from the
    // field (else field 48, else 6; "--" in all three: no price), routed to
    // the current trade pane with the field's side. With `cursorOnly` it only
    // tests whether the cell can start an order and then sets the order
    // cursor. FALSE without a quote connection (state 2 or 3), trade panes,
    // a market the current service trades or an order field.
    BOOL OpenOrderEntry(CStockKey* key, int field, BOOL cursorOnly, int extra = -1) override;
    // Order entry for a symbol at a price the caller gives (0 or missing:
    // the last price, else the reference price), routed with the command
    // `commandId` (6621 buy, 6622 sell, 0 the entry's side) and the route
    // setting `route` (-1: the trade settings'). With `cursorOnly` it only
    // tests as OpenOrderEntry does for the last price.
    BOOL OpenOrderEntryAtPrice(CStockKey* key, double price, UINT commandId, BOOL cursorOnly, int route = -1) override;
    // A multi-leg order from a quote cell (fields 1001 and 1003): `text` is
    // the cell's text ("--" opens nothing). With `cursorOnly` it tests as
    // OpenOrderEntry. Otherwise the legs are posted to the frame, which shows
    // the trade page's multi-order view with them, filled and unsent; the
    // frame owns the list from the call on and frees what no view takes.
    // Returns FALSE except for a cursor test that passes.
    BOOL OpenMultiLegOrder(CStockKey* key, int field, BOOL cursorOnly, const CString& text,
                           std::unique_ptr<COrderLegList> legs) override;
    // Commands 6621 (buy) and 6622 (sell) of a quote window's context menu
    // (always enabled): the trade pane manager's context order routed with
    // that side; the active page's pane is then told the symbol.
    void OnOrderSideCommand(UINT nID);
    void OnUpdateOrderSideCommand(CCmdUI* pCmdUI);
    // Message kMsgMultiLegOrders: only a list this frame posted is taken.
    LRESULT OnMultiLegOrders(WPARAM wParam, LPARAM lParam);
    // Message 0x537 (trade context): wParam a code, lParam its argument.
    //   -24  the quota details of the order (lParam, the frame's)
    //   -22  the order (the frame's) routed as a ready order to the current
    //        trade pane; -11 the same for an order entry in trade context
    //   -19  the order-entry settings (6423) with an order, else the trade
    //        safety settings (6424)
    //   -18  an order (the frame's; a CTradeContextOrder carries properties):
    //        the active page and the symbol box take its quote id
    //   -15  the futures and options password login (11069)
    //   -14, -2  the trade page shows its order basket's group and tab, and
    //        the orders (an array, or one order) go to the view shown there;
    //        the sender keeps them (the views copy what they take)
    //   -10  a TradeContextGroupRecord (the frame's): value 2 tells the frame
    //        manager the service cannot do it (0x5C4); otherwise the order
    //        (kinds 0, 5) or futures (1-3, 6) group of the trade page, at its
    //        order view's tab (value 0), its track view's (1) or the first
    //   -9   one more quick-trade dialog (the frame manager's)
    //   -8   with 6703 the floating report window is hidden while it shows
    // Codes -19, -15 and -21, -14 and -2 once the page is on the basket, -8
    // when no report window took it, and every code not listed are handed to
    // the trade pane manager too, whose answer is the result; otherwise 1.
    LRESULT OnTradeContextMessage(WPARAM wParam, LPARAM lParam);
    // Code -11 on the trade screen: the trade page's order view of the
    // order's market (group 0, 1, 9 or 11) takes the order into its entry;
    // FALSE when there is no such view.
    BOOL TradeEntryOnPage(COrder* order);
    // Another program asks to trade a symbol: the trade page's order entry
    // shows the order ('B' buy, 'S' sell, else the side the entry shows) at
    // the price (a missing price: the customer's price-side rule). Nothing
    // is sent. FALSE without the trade page, its entry or the symbol.
    BOOL OpenTradeDialog(LPCSTR symbol, char side, double price);
    // A symbol chosen in the symbol box goes into the current order pane
    // when the trade settings ask for it (price-to-order); FALSE when not.
    BOOL PutChosenSymbolIntoOrderPane(LPCSTR symbol);
    static constexpr UINT kMsgTradeContext = 0x537;
    // Messages 0x5B2 and 0x5B3 (the frame manager, around a switch of a
    // trading service's current login): lParam points to the service id
    // (a CString), wParam to the login id. Only for the current trade pane's
    // service: before the switch the pane deals no more; after it the group
    // bar follows the service's type and the pane deals again. Both give 1.
    static constexpr UINT kMsgAccountsReloading = 0x5B2;
    static constexpr UINT kMsgAccountsReloaded = 0x5B3;
    LRESULT OnAccountsReloading(WPARAM wParam, LPARAM lParam);
    LRESULT OnAccountsReloaded(WPARAM wParam, LPARAM lParam);
    // 0x40C from outside the frame (the mini window): code 1 hides the
    // program, 5 brings back the normal state, 6 hands a floating symbol
    // request (lParam) to the frame manager. 1 for the codes handled here.
    LRESULT OnOutsideCommand(WPARAM wParam, LPARAM lParam);
    // Lists posted and not yet handled.
    int GetPendingLegListCount() const { return static_cast<int>(m_pendingLegLists.size()); }
    // The notice before an arbitrage order (string 51186): armed at each
    // login of the customer; the option T-quote shows it before the next
    // arbitrage order and takes it away.
    BOOL IsOrderNoticePending() const override { return m_bOrderNoticePending; }
    void ArmOrderNotice() { m_bOrderNoticePending = TRUE; }
    void ClearOrderNotice() override { m_bOrderNoticePending = FALSE; }
    // The active docking trade pane's service (GetMainFrameTradeTSID).
    CString GetOrderTradeServiceID() const override;

    // ---- the broker's web functions (mainframe_webfunc.cpp) ----
    // Commands 9615 (the fund page, for the overseas accounts), 9616 (the
    // certificate centre) and 9617 (the trade password change): the trade
    // library asks the broker of the active service for the page; for 9617 a
    // question that went to the broker sets the trade connection's web
    // function state to 2. Nothing without the trade library.
    static constexpr UINT kCmdFundWeb = 9615;
    static constexpr UINT kCmdCACenterTrust = 9616;
    static constexpr UINT kCmdChangePwdTrust = 9617;
    void OnBrokerWebFunction(UINT nID);
    // Message 0x536, the trade library's reports: only kind 6 (wParam), the
    // answer of a web function (lParam a const VTWebFuncAnswer*): its pages
    // open (OpenWebFunctionAnswer) and the trade connection's web function
    // state becomes 1. Returns 1; 0 for other kinds.
    LRESULT OnTradeReport(WPARAM wParam, LPARAM lParam);
    // Opens every "/Info/Data" address of a web function's answer in the
    // desktop's browser (flag 1 for "eChangPwdTrust" and "eCACenterTrust",
    // else 0), placeholders expanded; an address that is not http or https
    // on a trusted host is refused with a message naming its host. The
    // number of pages opened.
    int OpenWebFunctionAnswer(const CString& function, const CString& xml);

    // ---- symbol box and symbol requests (mainframe_symbol.cpp) ----
    // Request kinds of the symbol box: the ids of its controls, whose execute
    // notifications (WM_NOTIFY) reach the frame, and the kind of a typed text.
    static constexpr UINT kSymbolComboEnter = 5013;   // Enter in a combo box
    static constexpr UINT kSymbolEditEnter = 5014;    // Enter in a symbol edit
    static constexpr UINT kSymbolSearch = 5015;       // the search button
    static constexpr UINT kSymbolFirstPage = 5016;    // straight to the first symbol page
    static constexpr UINT kSymbolSecondPage = 5017;   // straight to the second symbol page
    static constexpr UINT kSymbolActionEnter = 5018;  // Enter with an action (6475/6476)
    static constexpr UINT kCmdEnterSymbolBox = 6483;
    // Puts the symbol box on the symbol-input bar (7000) and the easy bar.
    BOOL InitSymbolBox();
    // The frame's own symbol edit bar (8163), made hidden while the system
    // parameters ask for it; typed symbols go into it when no bar of the
    // frame shows a symbol box. FALSE when it cannot be made.
    static constexpr UINT kSymbolEditBarId = 8163;
    BOOL InitSymbolEditBar();
    CQVSymbolEditToolBar* GetSymbolEditBar() const { return m_frameSymbolBar; }
    // Shows the bar at the top right corner of the frame's client area;
    // its edit window, or null.
    CWnd* ShowSymbolEditBar();
    BOOL OnSymbolEditBarNotify(UINT nID, NMHDR* pNotify, LRESULT* pResult);
    // A click outside the shown bar, or Escape in it, hides it.
    void HideSymbolEditBarFor(const MSG* pMsg);
    // The symbol edit window on the frame's monitor: the symbol-input bar's,
    // the fill-report bar's or the easy bar's, the full-screen bar's in a
    // screen mode, else the first of bars 0-6. With bShow and none found the
    // symbol-input bar floats at the frame's top right corner and gives its.
    CWnd* FindSymbolEdit(int reserved, BOOL bShow) override;
    // Type-ahead: the text goes into the box (focused when asked, caret at
    // the end) while the active view takes typed symbols.
    void ShowSymbolInput(LPCSTR pszText, BOOL bFocus, int reserved, int actionType) override;
    void ShowSymbolInputStr(const CString& text, BOOL bFocus, int reserved, int actionType) override;
    // The box's text, trimmed; empty without a box.
    CString GetSymbolBoxText() override;
    // The symbol-list selectors of the first seven command bars show the
    // list for a pane kind (mode); without a list they show none and the
    // mode box no mode. The bars repaint.
    void UpdateSymbolCombos(int kind = 0, CListID* list = nullptr) override;
    // Execute notices of the list selector (5003, 5004, 5005): the other
    // bars follow a choice; 5005 opens the chosen list in the active view.
    BOOL OnListGroupNotify(UINT nID, NMHDR* pNotify, LRESULT* pResult);
    void OnOpenSelectedList();
    void OpenSelectedList(CSymbolListGroupSelector* selector);
    // The mode box (5023): the active pane takes the chosen mode.
    BOOL OnModeBoxNotify(UINT nID, NMHDR* pNotify, LRESULT* pResult);
    // Commands 5014-5017 without their bar's notice.
    void OnSymbolGroupCommand(UINT nID);
    // The list selector: on a page it follows the active pane's settings
    // (PaneTakesListControl), elsewhere it is always enabled; its open
    // button needs a chosen list.
    void OnUpdateListGroup(CCmdUI* pCmdUI);
    // Whether list control `id` (5002-5005) may change the list of a pane of
    // `mode` with settings `data`.
    static BOOL PaneTakesListControl(int mode, CModeData* data, UINT id);
    // The mode box shows the active pane's mode; it is enabled on a page
    // that is neither a system page nor locked (never while its list is
    // open: nothing changes then).
    void OnUpdateModeBox(CCmdUI* pCmdUI);
    // Execute notifications of controls 5013-5017; always handled.
    BOOL OnSymbolBoxNotify(UINT nID, NMHDR* pNotify, LRESULT* pResult);
    // 6483: the text of the box (shown when hidden) run as kind 5014.
    void OnEnterSymbolBox();
    // The box and its buttons (5013-5017) are always enabled.
    void OnUpdateSymbolBox(CCmdUI* pCmdUI);
    // A typed text of a request kind: a page number, a typed command or a
    // symbol for the active view (or its symbol page). FALSE: nothing done.
    BOOL ProcessSymbolText(CString text, int kind);
    // One to three digits: a page number of the page-number table opened.
    BOOL TryPageNumber(const CString& text);
    // The typed text as a symbol id: the page's own reading, the symbol
    // table, else the symbol search dialog (which the search-request flag
    // forces).
    BOOL ResolveSymbolText(const CString& text, CString& symbol) override;
    // The active view takes the symbol, else by "InvalidIDType" a beep or a
    // symbol page (with an action: commands 6475/6476).
    BOOL DispatchSymbolToView(const CString& symbol, BOOL bWithAction);
    BOOL GoToSymbol(const CString& symbol, BOOL bWithAction) override { return DispatchSymbolToView(symbol, bWithAction); }
    BOOL RunSymbolAction(const CString& symbol, BOOL bFirstPage);
    // The user's symbol page (or the default one); a custom page that does
    // not open may be dropped after asking (message 47090).
    BOOL OpenSymbolPage(const CString& symbol, BOOL bFirstPage, int reserved = -1) override;
    // "symbol|list" when the active pane's symbol list holds the symbol.
    BOOL QualifySymbolWithList(CString& symbol);
    // 5015: the search dialog; the chosen symbol goes to the active view.
    void OnSymbolSearch(const CString& text);
    void ShowScreenWithSymbol(int screen, int actionType, LPCSTR pszText) override;
    // Stores the symbol action and posts its command; FALSE for a type
    // without one.
    BOOL PostSymbolCommand(int actionType, LPCSTR pszText) override;
    // A symbol was chosen: bit 2 of the flags tells the active page.
    void OnSymbolChosen(LPCSTR pszSymbol, int nFlags) override;
    // Commands of the symbol actions: 6475/6476 (from a pop-up menu) post
    // 6477/6478, which open the pending symbol's first or second page; 6479
    // runs the pending action's typed address with the second text, 6480 the
    // pending address, 6485/6486 the typed address with the pending symbol
    // (quietly); 8070 the symbol's web profile.
    static constexpr UINT kCmdSymbolFirstPage = 6475;
    static constexpr UINT kCmdSymbolSecondPage = 6476;
    static constexpr UINT kCmdPendingFirstPage = 6477;
    static constexpr UINT kCmdPendingSecondPage = 6478;
    static constexpr UINT kCmdPendingTypedUrl = 6479;
    static constexpr UINT kCmdPendingAddress = 6480;
    static constexpr UINT kCmdPendingSymbolUrl = 6485;
    static constexpr UINT kCmdPendingSymbolUrl2 = 6486;
    static constexpr UINT kCmdSymbolWebProfile = 8070;
    void OnSymbolActionCommand(UINT nID);
    // The web pages of the active page's symbol (mainframe_symbolweb.cpp):
    // commands 7051-7076 open item id - 7051 of module group 1104 with the
    // symbol and its area filled in; pop-up 7050 of the page menu lists the
    // group's items when it opens (7077, disabled and doing nothing, when it
    // has none).
    static constexpr UINT kCmdSymbolWebPopup = 7050;
    static constexpr UINT kCmdSymbolWebFirst = 7051;
    static constexpr UINT kCmdSymbolWebLast = 7076;
    static constexpr UINT kCmdSymbolWebNone = 7077;
    static constexpr int kSymbolWebGroupId = 1104;
    void OnSymbolWebPage(UINT nID);
    void OnUpdateSymbolWebPage(CCmdUI* pCmdUI);
    BOOL FillSymbolWebPopup(CXTPPopupBar* popup);
    // The symbol of the active pane of the active page; empty without one.
    CString GetActivePageSymbol();
    // An expanded web address of the group with its two placeholders filled:
    // the symbol and the area percent-encoded. Empty unless the result is
    // still a web address ("http://") of the same host.
    static CString FillSymbolWebUrl(const CString& url, const CString& symbol, const CString& area);
    // The search-request flag: the next resolution opens the search dialog.
    int GetSymbolRequest() const { return m_symbolRequest; }
    void SetSymbolRequest(int request) override { m_symbolRequest = request; }
    // Typed commands of the box: "." with a name (kind 0), the prefix ("/"
    // with "KeyBoardType" on, else "*"; TypedCommandPrefix of
    // IFrameSymbolEntry) and two or more characters (kind 1) or exactly one
    // (kind 2).
    using IFrameSymbolEntry::TypedCommandPrefix;
    static BOOL ClassifyTypedCommand(const CString& text, int& kind);
    BOOL RunTypedCommand(const CString& text, int kind, int requestId);
    // "98" -> "981", "89" -> "891".
    static BOOL TranslatePageCode(const CString& text, CString& out);

    // ---- the bookmark bar (mainframe_bookmarks.cpp) ----
    BOOL CreateBookmarkBar();
    // "BMBar"/"Visible" and "LastGroup" into BuildBookmarkBar.
    void RestoreBookmarkBar();
    void SaveBookmarkBarState();
    // After a category went or moved: the index of the category the list
    // shows now is written as "LastGroup" (0 when it is gone).
    void RememberBookmarkCategory();
    BOOL BuildBookmarkBar(int category, int visible);
    // The category lists that tool bars carry (group 25341) take the
    // bookmark bar's categories and its choice.
    void FillBookmarkTipBoxes();
    BOOL FillBookmarkBarModel(int& category, std::vector<UINT>& ids, CStringArray& names);
    // An entry button: a folder opens its pop-up, an item its address.
    BOOL OpenBarEntry(UINT nID);
    // Runs the address of an ITEM element; FALSE for other elements.
    BOOL OpenBookmarkElement(const msxml::IXMLDOMElementPtr& element);
    // The bookmark commands and notifications, from OnCmdMsg.
    BOOL BookmarkOnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    // The display-mode commands (6207, 6251, 6445-6447) and the account
    // reports (6275-6281).
    BOOL ScreenModeOnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    // One more main frame in this one's place (6491, 6492) and the log-out
    // passed on to the frame manager (6018), from OnCmdMsg
    // (mainframe_moreframes.cpp).
    BOOL MoreFramesOnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    void OnToggleBookmarkBar();
    class CBookmarkToolBar* GetBookmarkBar() const;
    // The commands of the bar's menu (mainframe_bookmarkcmds.cpp); each ends
    // quietly when its bar, selection or settings-dialog gate is missing.
    BOOL RunBookmarkCommand(UINT nID);
    BOOL AddCurrentPageBookmark();
    BOOL OrganiseBookmarks();
    BOOL AddCategoryFromBar();
    BOOL RenameCategoryFromBar();
    BOOL DeleteCategoryFromBar();
    BOOL OrderCategoriesFromBar();
    // Message 1478 to every main frame: each rebuilds its bar.
    void BroadcastBookmarkChange();
    std::unordered_map<int, BookmarkCommandInfo> m_bookmarkBarCommands;
    std::unordered_map<int, BookmarkCommandInfo> m_bookmarkMenuCommands;

    // ---- IDocMainFrame: the frame as its page documents, their template and
    // the child frames reach it (app/doc/docmainframe.h)
    void AddScreenChildFrame(CChildFrame* frame) override { RegisterChildFrame(frame); }
    BOOL RemoveScreenChildFrame(CChildFrame* frame) override { return UnregisterChildFrame(frame); }
    CChildFrame* GetScreenChildFrame(int screen) const override { return FindScreenFrame(screen); }
    void SetActiveChildScreen(int screen) override { SetCurrentScreen(screen); }
    void PrepareExtraScreen(int screen) override {
        if (IsExtraScreen(screen)) EnsureExtraScreens();
    }
    BOOL ShowDocumentScreen(int screen, BOOL bRedraw, BOOL bLock) override {
        return SwitchToScreen(screen, bRedraw, bLock);
    }
    CString GetScreenHomeUrl(int screen, CString& title) const override { return GetScreenStartUrl(screen, title); }
    BOOL OpenExtraScreenHomePage(int screen) override { return OpenExtraScreenHome(screen); }
    BOOL AddRecentPage(CqvDoc* doc) override { return m_recentList && m_recentList->AddDocument(doc); }
    void ShowSidePaneForAddress(const CString& address) override { UpdateSidePaneForUrl(address); }
    void SetTradeViewBarHidden(BOOL bHide) override { SetTradeViewBarState(bHide); }
    void SetPrintPreviewState(BOOL bLeaving) override { SetPreviewState(bLeaving); }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnSysCommand(UINT nID, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // What OnClose saves when this frame goes (step 4 of the close).
    void SaveForClose();

public:
    // ---- members, in the frame's order ----
    // The five address tables and the nine top menus live in the builder.
    CMenuBuilder* m_menuBuilder = nullptr;
    // The watcher of the user's favourites folder (started after the first
    // paint, or before that by the favourites menu's first opening; stopped
    // by ForgetBars), whether it was started, whether it watches a folder that
    // exists, which, the favourites list it keeps up to date, and whether that
    // list is loaded (cleared on the watcher's thread, read on this one).
    std::unique_ptr<foldertree::CFolderWatcher> m_favouritesWatcher = std::make_unique<foldertree::CFolderWatcher>();
    bool m_bFavouritesWatchStarted = false;
    bool m_bFavouritesWatched = false;
    CString m_favouritesFolder;
    CMenu m_favouritesMenu;
    std::atomic<bool> m_bFavouritesLoaded{false};
    CTradeMenuButton* m_tradeMenuButton = nullptr;   // owned, made with the first menu bar
    CMenu m_moreMenus[3][10];
    CustomBar m_customBars[2];
    CXTPToolBar* m_bookmarkBar = nullptr;
    CXTPToolBar* m_toolBars[kToolBarCount] = {};
    int m_floating = 0;
    CMainStatusBar* m_statusBar = nullptr;
    CGifAnimation* m_busyAnimation = nullptr;
    int m_menuBuildFlag = 0;
    CStringArray m_commonPageUrls;
    CStringArray m_commonPageNames;
    int m_screenMode = 0;
    WINDOWPLACEMENT m_placementBeforeScreenMode{};
    int m_statusBarVisible = 1;
    int m_showEasyBar = 1;
    int m_showSync = 1;
    CControlBar* m_inspectorBar = nullptr;
    CControlBar* m_messageBar = nullptr;
    CControlBar* m_htmlBar = nullptr;
    CControlBar* m_noticeBar = nullptr;
    CControlBar* m_newsBar = nullptr;
    CControlBar* m_fillReportBar = nullptr;
    CControlBar* m_seventhBar = nullptr;
    CString m_pendingSymbol;
    CString m_pendingSymbol2;
    int m_pendingAction = -1;
    CStringList m_menuGroupKeys;
    CMapStringToString m_pageValues;
    std::map<CString, int> m_tradeViewValues;
    CXTPDockingPaneManager* m_tradePaneManager = nullptr;
    // The status bar's trade-pane switch (made with the trade panes).
    class CTradePaneSwitchWnd* m_tradePaneSwitch = nullptr;
    CXTPDockingPaneManager* m_helpPaneManager = nullptr;
    // The text the last status-bar tip handed out (kept while it shows).
    CString m_statusTipText;
    CDocManager* m_docManager = nullptr;
    CPageDocTemplate* m_pageTemplate = nullptr;
    CPageDocTemplate* m_dataTemplate = nullptr;
    int m_startPagePending = 0;
    int m_lastPagesOffered = 0;   // the last-pages dialog came up in this run
    std::unique_ptr<class CLastPagesDlg> m_lastPagesDlg;
    int m_frameNumber = 0;
    CRegConfig m_registry;
    CString m_registryPath;
    // The recently opened pages (entries 57616 upward of the recent pop-up).
    CRecentPageList* m_recentList = nullptr;
    int m_currentScreen = -1;
    CPtrArray m_screens;
    int m_extraScreensMade = 0;   // EnsureExtraScreens has run (or is running)
    int m_sidePaneStateRead = 0;  // LoadSettings has run: a side pane made later reads its state
    mutable int m_floatingBarsMade = 0;   // EnsureFloatingBars has run (or the frame is going)
    int m_fillBarReady = 0;       // EnsureFillBarReady has run
    int m_newsRefreshDue = 0;     // InitialShow has filled the news bar: one made later is filled
    // While the bars are set up, the frame's layouts wait for the end of the
    // set-up, and the one asked for meanwhile runs then.
    int m_layoutHeld = 0;
    BOOL m_layoutWanted = FALSE;
    BOOL m_layoutNotify = FALSE;
    void HoldLayout();
    void ReleaseLayout();
    CToolMgr* m_toolMgr = nullptr;
    UINT_PTR m_idleTimer = 0;
    UINT_PTR m_autoPlayTimerId = 0;
    UINT_PTR m_restoreTimerId = 0;
    CColorSet* m_colorSet = nullptr;
    int m_colorPreset = 0;
    // Auto-play: the index of the current page of the chosen list and the
    // seconds it still stays.
    int m_autoPlayIndex = -1;
    double m_autoPlayLeft = -1.0;
    int m_previousScreen = -1;
    int m_showTickPane = 0;
    int m_loginState = 0;
    int m_matchPage = 0;
    int m_fxoiPage = 0;
    int m_matchColorSet = 0;
    CString m_reportSymbol;
    int m_helpDocked = 0;
    int m_layoutMode = 0;
    CWnd* m_tradeView = nullptr;
    int m_showNewsBar = 0;
    CNewsBarModeData* m_newsBarData = nullptr;
    CMatchReportBarData* m_matchReportBarData = nullptr;
    int m_showFillBar = 0;
    CString m_rotationList;
    CString m_rotationName;
    CString m_dispatchTexts[4];
    ScreenUrlMap m_screenUrls;
    int m_symbolRequest = 0;
    CQVSymbolEditToolBar* m_frameSymbolBar = nullptr;
    CString m_menuSymbol;
    CString m_currentSymbolText;
    bool m_showFutureFin = true;
    int m_closing = 0;
    CFrameHostService* m_hostService = nullptr;  // CreateHostService / DestroyHostService
    CMapStringToString m_companionKeys;
    // Account-query login pair handed between the account-query views.
    CString m_queryAccount;
    CString m_queryPassword;
    int m_queryLoginFlag = 0;
    int m_reportTickPane = 0;
    int m_shown = 1;
    int m_active = 0;
    CDialog* m_hostedDialog = nullptr;
    // The fill-report bar's accounts document as read at LoadSettings.
    CString m_fillReportAccounts;
    // The font every docking bar is handed (15 pixels high).
    CFont m_barFont;
    // Bars hidden while a print preview shows, to be shown again after it.
    std::vector<CXTPToolBar*> m_previewHiddenToolBars;
    std::vector<CControlBar*> m_previewHiddenControlBars;
    // What a full-screen mode and the account screen hid, shown again when
    // they are left; the window placement of the full-screen modes.
    std::vector<CXTPToolBar*> m_screenModeBars;
    std::vector<CXTPToolBar*> m_queryScreenBars;
    BOOL m_queryScreenBarsShown = FALSE;
    // What an extra screen (kinds 4-6) hid, and the pop-up menus of the HTML
    // tool bar kept for each of the three kinds (ten at most each).
    std::vector<CXTPToolBar*> m_htmlScreenBars;
    BOOL m_htmlScreenBarsShown = FALSE;
    BOOL m_htmlHidTradeSwitch = FALSE;
    std::vector<std::unique_ptr<CMenu>> m_htmlPopups[3];
    // The menu builder's table epoch each kind's pop-ups were built in (-1 none).
    int m_htmlPopupsEpoch[3] = {-1, -1, -1};
    void FillHtmlToolBar(int kind);
    WINDOWPLACEMENT m_screenPlacement{};
    BOOL m_screenPlacementSaved = FALSE;
    // Hides the shown tool bars (with the menu bar and the easy bar when
    // asked) and answers them.
    std::vector<CXTPToolBar*> HideShownBars(BOOL bWithMenus);
    void ShowHiddenBars(std::vector<CXTPToolBar*>& hidden);
    void ApplyScreenKind(int oldKind, int newKind, BOOL bRecalc);
    // What entering the trade screen hid, shown again when it is left.
    BOOL m_tradeScreenEntered = FALSE;
    std::vector<CXTPToolBar*> m_tradeHiddenToolBars;
    BOOL m_tradeHidNewsBar = FALSE;
    // Leaving the trade screen: the bars, the news bar and the trade-pane
    // buttons back as they were before it was entered.
    void RestoreTradeScreenBars();
    // Entering it: the bars, the news bar and the trade-pane buttons hidden
    // and remembered (once, until it is left).
    void HideBarsForTradeScreen(BOOL bFreeze);
    // Multi-leg order lists posted to the frame and not yet handled (freed
    // with the frame when it goes first).
    std::vector<std::unique_ptr<COrderLegList>> m_pendingLegLists;
    BOOL m_bOrderNoticePending = FALSE;

    // ---- the hidden HTML controls and the host service (mainframe_htmlpool.cpp) ----
    // The hidden HTML control kept for scripted pages (control 9563, an
    // empty rectangle, shown "about:blank" and hidden), made on its first
    // use; null when the control cannot be made.
    CQVHtmlCtrl* GetHiddenHtmlCtrl();
    BOOL CreateHiddenHtml();
    // The pool of three hidden HTML controls, one per standard screen:
    // emptied, then three controls (id 1, option 3, the colour scheme's
    // style, child and visible in an empty rectangle) made. 1 when made, -1
    // without a colour scheme or when a control cannot be made (the pool is
    // left empty), 0 when making one threw.
    int InitHtmlCtrl();
    // The pool's control of the active screen (made with the first call; a
    // failure is logged "InitHtmlCtrl fail"); null for screens 3 and up,
    // without an active screen, or without the pool.
    CQVHtmlCtrl* GetScreenHtmlCtrl();
    int GetHtmlPoolSize() const { return static_cast<int>(m_htmlPool.size()); }
    void ClearHtmlPool();
    // The frame's host service object, made at the end of OnCreate and
    // released in OnDestroy.
    void CreateHostService();
    void DestroyHostService();
    CFrameHostService* GetHostService() const { return m_hostService; }
    // ---- bar and pane commands the frame answers itself (mainframe_barcmds.cpp) ----
    // 59393: the status bar shown or hidden (checked while shown).
    void OnToggleStatusBar();
    void OnUpdateToggleStatusBar(CCmdUI* pCmdUI);
    // 6268: the easy bar (see mainframe_barcmds.cpp).
    void OnToggleEasyBar();
    void OnUpdateToggleEasyBar(CCmdUI* pCmdUI);
    // 6261: the next tab of the active page's active pane frame.
    void OnNextPaneTab();
    // 12002: the frame manager sends its log files; only while connected.
    static constexpr UINT kCmdSendLog = 12002;
    void OnSendLogCommand();
    void OnUpdateSendLogCommand(CCmdUI* pCmdUI);
    // 11077: offered only while the user's settings hold an account.
    void OnUpdateAccountTextCommand(CCmdUI* pCmdUI);
    // Items offered in every state (6150, 5012-5017, 5031-5040, 7130-7145,
    // 6286, 6290, 6450-6458, 6257-6260, 6269, 6270) unless a rule of their
    // own answers first.
    static BOOL IsAlwaysEnabledCommand(UINT nID);
    // Bar controls (5031-5040, 6257-6260, 6269, 6270, 6286, 6290, 7101,
    // 7102, 7130-7145) close their pop-up when they run (the notification
    // is handled: they run no command of their own).
    static BOOL IsPopupClosingControl(UINT nID);
    BOOL OnClosePopupControl(UINT nID, NMHDR* pNotify, LRESULT* pResult);
    // Before a modal window of the frame manager: the message window closed,
    // a hosted dialog cancelled when asked, the page rotation stopped.
    void StopForModal(BOOL bCancel);
    // The page rotation stopped and the active page's modal dialog ended.
    void EndPageDialog();
    // The status bar's message-service indicator and the title read again.
    void SetMessageServiceState();
    // 0x5C3: the layout again while the news bar or the fill-report bar
    // shows (their height changed); 0.
    LRESULT OnBottomBarsChanged(WPARAM wParam, LPARAM lParam);
    // 0x4C8 (wParam a mode 1-16): the page wizard of that mode; on Finish a
    // new blank page whose active pane shows the mode with its settings; 0.
    LRESULT OnPageWizardMessage(WPARAM wParam, LPARAM lParam);
    // The active page's own rotation (timer 6149 with the page's period in
    // seconds) started, when the page rotates, or stopped.
    void SetPageRotation(BOOL bOn);
    // The system-message bar and the inspection bar hidden, each only while
    // it shows.
    void HideMessageBar();
    void HideInspectorBar();
    CQVHtmlCtrl* m_hiddenHtml = nullptr;
    std::vector<CQVHtmlCtrl*> m_htmlPool;
    BOOL m_htmlPoolTried = FALSE;
};

// ---- address dispatch helpers ----
// Opens an "ohttp"/"ohttps" address under "http" or "https" in a browser
// window of the program, with the session's web headers: an address with a
// qualifier in the window of that name (made when there is none), one
// without in a new window. TRUE when the address is of one of those kinds.
BOOL OpenUrlInBrowser(LPCSTR pszUrl);
// Opens an address in a new browser window of the program (no headers).
void OpenInNewBrowserWindow(LPCSTR pszUrl);
// What opens a page in a browser window: the address, the window's name
// (empty: a new window) and the request headers. The default makes or
// reuses a top-level browser window; tests put their own in its place (null
// puts the default back).
using BrowserOpener = void (*)(const CString& url, const CString& name, const CString& headers);
void SetBrowserOpener(BrowserOpener opener);
// Closes every browser window the program opened (the last frame's end).
void CloseBrowserWindows();
// A typed or stored path made whole: one leading double quote skipped, cut at
// the last double quote, made absolute (at most 259 characters kept).
BOOL ResolveShortcutPath(char* pszPath /* 260 */, LPCSTR pszText);
