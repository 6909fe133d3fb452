#pragma once
// The frame manager: the application's hidden main window.
//
// CFrameMgr is the thread's main window (GetFrameMgr) but is never shown. It
// owns the visible main windows (CMainFrame) and the objects that live as long
// as the session, fans the login state out to them, receives the shell
// commands and new-window requests of a second instance, and tears everything
// down in order when it is destroyed. Its private window class is
// "SORVIKFrameMgr" followed by the application id, so that other processes
// find the running instance by class name.
//
// The parts of the program below the application, and the service managers
// and the login window (IManagerFrameServices, app/managers/
// managerframeservices.h), reach it through the interfaces it implements
// (common/frame/framemgrservices.h and the others it names), found as
// GetFrameMgr finds it: the current thread's main window. It asks the
// application object through IAppServices (common/base/appservices.h).
//
// Messages it answers (besides the kit frame's):
//   WM_COPYDATA  copied data from another process (shell commands, symbols)
//   0x5BB        a received shell command, posted to itself (wParam: heap text)
//   0x784        new-window request of a second instance
//   1134         session notifications (through the stock manager)
//   0x5D6        a quick-trade dialog's settings changed (lParam its record)
//   0x5D7        a quick-trade dialog is closing (wParam the dialog)
//   0x5D9        a quick-trade dialog is gone (lParam its last settings)
//                (WM_QT_SETTINGS_CHANGED, WM_QT_DIALOG_CLOSING and
//                WM_QT_DIALOG_GONE of the quick-trade headers)
#include "app/managers/managerframeservices.h"
#include "app/managers/userfolder.h"
#include "common/base/appidentity.h"
#include "app/mainframe/servergroupsvc.h"
#include "common/frame/frameclock.h"
#include "common/frame/framemgrservices.h"
#include "common/frame/sessionframeservices.h"
#include "info/installservices.h"
#include "info/pagemapservices.h"
#include "kit/xtpframe.h"
#include "trade/connection/tradeframeservices.h"
#include "trade/quick/basketservices.h"
#include "trade/strategy/strategyservices.h"
#include "qvminiapp/miniwnd.h"
#include "win32/afxcoll.h"
#include "win32/cstring.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CHostTradeServiceInterface;
class CActReportNotifyWnd;
class CTarvelUSNamedPipeMgr;
class CQuickTradeDlg3;
class CMiniTradeDlg;
class CBucketOrderMgr;
class CBucketHostDlg;
class QTModeData;
class CMgrVT2;
class CTradeSvcConfigCache;
class CStrategyHistory;
class CViewStrategyTrack;
class CShellCmd;
class CLogViewerDlg;
class CCommStatusDlg;
class CHistScheduleDlg;
class CCommLogDlg;
class CInstalledApp;
class CInstalledAppTable;
class CUserCenterDlg;
class CCompanionSetupDlg;
class CMsgRecordDlg;
struct SysMsgRecord;
class CNoticePopup;
class CXTPPopupControl;
class CXTPTrayIcon;
struct CPopupRequest;
struct CSubscriptionItem;
class CPluginRegistry;
class IPluginHost;
class ITarvelPlugin;
class CHostService;
struct COPYDATASTRUCT;
class CUserSettings;
class CDialog;
class CHtmlMessageDlg;
class CRedirectUrlWnd;
class CTradeBookBar;
class CMenu;
class CMiniChartPopupDlg;
class CXTPPopupBar;
class CXTPControl;
class CXTPCommandBars;
class CFont;
class COrder;

// Login states handed to ApplyLoginState (the session service's states).
enum : int {
    FRAMEMGR_LOGGED_OUT = 0,
    FRAMEMGR_LOGGED_IN = 2,
};

// Whether the server time (yyyymmdd, hhmmss) is past a session end text
// "yyyymmdd-hhmmss" (texts compared byte by byte); never for an empty text.
BOOL IsSessionEnded(const CString& endText, int date, int time);

class ITarvelSymbolAlertData;
class IAlertHistHost;

// How late the user-interface thread serves the frame manager's watchdog
// timer (timer 4), counted for the whole process. The timer events of the
// quote service report it: a stall of two seconds or more at once, and every
// 300 events a count of the ticks when more than 30 % of them came late (over
// 250 ms) or when fewer than 100 came at all.
struct FrameWatchdog {
    static constexpr DWORD kBusyMs = 250;
    static constexpr DWORD kStallMs = 2000;
    static constexpr UINT kEventsPerCount = 300;
    static constexpr UINT kFewTicks = 100;

    DWORD previous = 0;       // tick count of the previous tick, 0 before the first
    DWORD lastInterval = 0;   // ms between the last two ticks
    UINT ticks = 0;
    UINT busyTicks = 0;
    UINT events = 0;          // timer events since the last count

    // One watchdog tick at `now` (GetTickCount); the first measures 0.
    void Tick(DWORD now);
    // One timer event of the quote service: the lines it logs, in order.
    std::vector<CString> Event();
};
FrameWatchdog& GetFrameWatchdog();

// The day-start reset of the symbol alerts at a local time hhmmss (timer 5,
// every three minutes): once between 07:00:00 and 07:09:59 while `done` is
// clear, which it then sets; cleared between 07:10:00 and 07:19:59 for the
// next day. Without alert data nothing happens and `done` stays clear. TRUE
// when the reset ran.
BOOL RunDailyAlertReset(int hhmmss, ITarvelSymbolAlertData* data, int& done);

// The frame manager's window class name is GetFrameMgrClassName:
// "SORVIKFrameMgr" followed by the application id. Its title is the key of
// the user data folder (GetInstanceKey); both are in common/base/appidentity.h.

class CFrameMgr : public CXTPFrameWnd,
                  public IMiniTarvelHost,
                  public IFrameMgrServices,
                  public ISessionFrameServices,
                  public IManagerFrameServices,
                  public IPageMapServices,
                  public IInstallServices,
                  public ITradeFrameServices,
                  public IBasketServices,
                  public IStrategyServices {
    DECLARE_DYNCREATE(CFrameMgr)
public:
    CFrameMgr();
    ~CFrameMgr() override;

    // Creates the hidden window and brings up what lives with it; `extraFrames`
    // is added to the screen count when limiting main frames. FALSE when a
    // required step fails (the caller ends start-up).
    BOOL Init(int extraFrames);

    // The account-query screen of a frame made after the login.
    void ShowQueryScreenOfNewFrame(CMainFrame* frame);
    CMainFrame* GetMainFrame(int index) const;
    int GetMainFrameCount() const override { return static_cast<int>(m_mainFrames.size()); }
    // Sends the message to every main frame in list order; with `checkBroadcast`
    // only when the application's broadcast switch is on. FALSE for no frames.
    BOOL SendToMainFrames(UINT msg, WPARAM wParam, LPARAM lParam, BOOL checkBroadcast) override;
    // The smallest screen index from 1 upward that no main frame uses.
    int NextScreenIndex() const;
    void SetStartFrameCount(int count) { m_nStartFrameCount = count; }
    int GetExtraFrameAllowance() const { return m_nExtraFrames; }
    // The first main frame whose window is active, else the first with a
    // window; null when none.
    CMainFrame* FindActiveMainFrame() const;
    // ---- IFrameMgrServices: the window, the main frames as windows, the
    // companion bridge as what lower code asks of it
    CWnd* GetFrameMgrWnd() override { return this; }
    CFrameMgr* GetFrameMgrObject() override { return this; }
    CWnd* GetMainFrameWnd(int index) const override;
    CWnd* FindActiveMainFrameWnd() const override;
    ICompanionBridge* GetCompanion() const override;

    // The simplified interface: the application's setting when it is 0 or 1,
    // else the frame manager's flag (1 after every start).
    int IsSimpleMode() const override;
    void SetSimpleMode(int value) override;

    // ---- closing and private messages (framemgr_close.cpp) ----
    // The exit sequence: sets the closing flag, records how many frames were
    // open (0 when one per screen) and closes every main frame, the first one
    // last (the others synchronously, the first by a posted WM_CLOSE). With
    // no main frame it goes straight on to OnAllMainFramesClosed.
    void CloseAllMainFrames();
    // Command 1942: asks first (unless an installer waits for the program to
    // end), then the exit sequence.
    void OnExitCommand();
    // The last main frame is gone: with no other program of the family on
    // the session the frame manager closes itself (the exiting flag set);
    // otherwise, during the exit sequence, the session manager tells the
    // others and waits for them on its own thread.
    void OnAllMainFramesClosed();
    BOOL IsExiting() const { return m_bExiting; }
    int GetFramesToReport() const { return m_nFramesToReport; }
    // 0x5B5: a main frame finished its close.
    LRESULT OnMainFrameClosed(WPARAM wParam, LPARAM lParam);
    // WM_CLOSE: hides the tray icons, ends an open modal loop, removes the
    // notices and owned windows, shows the closing splash, logs out, saves
    // the user's settings and destroys the window.
    void OnClose();
    // WM_SYSCOMMAND: the hidden frame manager never minimises, restores or
    // closes through system commands.
    void OnSysCommand(UINT nID, LPARAM lParam);
    // 0x5AF from the session manager: the session service says the user went
    // offline; the primary connection logs out and a session notice says why.
    LRESULT OnOfflineLogout(WPARAM wParam, LPARAM lParam);
    // 0x5B6: a launch request (action 0-5 in wParam, the URL-encoded launch
    // text in lParam) from the broker's web page. Always 1.
    LRESULT OnLaunchRequest(WPARAM wParam, LPARAM lParam);
    // Reads a decoded launch text ("a=...&b=...&c=...") into the trade
    // login's launch values: the login kind becomes 1 and the service
    // "8840"; a missing or empty attribute keeps its stored value.
    static void ParseLaunchText(const CString& text, CUserSettings& settings);

    // The current modal dialog slot: the dialog DoModalTracked runs, the busy
    // marker while a command marked busy runs, or null.
    static CDialog* const kModalBusy;
    CDialog* GetModalSlot() const override { return m_pModalDlg; }
    // Runs the dialog modally with the slot holding it (a null dialog: 1).
    INT_PTR DoModalTracked(CDialog* dlg) override;
    // Whether the dialog in the modal slot is a login dialog (the session
    // login, the trade login dialogs, the web and the account-number trade
    // login); with `bring` it is brought to the foreground.
    BOOL IsLoginDialogUp(BOOL bring) override;
    INT_PTR ShowEnvTest(CWnd* owner) override;
    INT_PTR EditProxySettings(CWnd* owner) override;
    // Restores a minimised window and makes it the foreground window.
    static void ForceForeground(CWnd* wnd);

    // ---- frame-wide commands (framemgr_commands.cpp) ----
    // Sends the message to the first main frame that is not minimised; FALSE
    // (nothing sent) before the start-up is ready, with every frame
    // minimised, or when that frame has no handler for a WM_COMMAND.
    BOOL ForwardToActiveMainFrame(UINT message, WPARAM wParam, LPARAM lParam);
    // 1910: the order and fill pop-ups on or off (ShowPopup, kept in the
    // per-user key); checked while they are on.
    void OnTogglePopups();
    void OnUpdateTogglePopups(CCmdUI* pCmdUI);
    // 1912: the connection settings dialog on the session settings' proxy
    // record, its server preset to the first login server on port 443; on OK
    // the record is stored and saved and message 47430 shown.
    void OnConnectionSettings();
    // The host of a login server's address without its port ("a.b:80" ->
    // "a.b", "[::1]:80" -> "::1").
    static CString ServerAddress(const char* host);
    // 1913-1919: nothing, and their state is left as it is.
    void OnReservedCommand(UINT nID);
    void OnUpdateReservedCommand(CCmdUI* pCmdUI);
    // 1928, 1929: the active main frame's symbol-list (6410) or column-set
    // (6411) editor; without one the stock manager's editor opens here.
    void OnEditSymbolLists();
    void OnEditColumnSets();
    // 1936: the futures password page of the active trading service.
    void OnFuturesPasswordPage();
    // 12002: packs the log folder into an archive that the user saves where
    // he chooses; with a mail program at hand it then opens a message with
    // the archive attached.
    void OnSendLogs();
    // The packed archive (gzip-compressed tar) of the log files under the
    // native folder `folder` and its sub-folders: text files only (".log",
    // ".txt", ".xml"), enciphered logs in clear, every secret value masked,
    // key files and links left out, at most package::kMaxUnpacked bytes.
    // `files` gets how many went in; FALSE when none did.
    static BOOL PackLogFolder(const std::string& folder, std::string& packed, int& files);
    // `text` with the value after every key that names a secret ("password=",
    // "Token: ", "AuthPwd=" ...) replaced by "***".
    static std::string MaskLogSecrets(const std::string& text);
    // "SorvikLog-<user>-YYYYMMDD-HHMMSS.tar.gz"; the user id keeps only its
    // letters, digits, '-' and '_'.
    static CString LogArchiveName(const CString& userId, time_t when);
    // 25178: the active main frame's network adapter list.
    void OnAdapterInfo();
    // 1926, 1928-1936 (those without an own rule), 12002, 25178: while connected.
    void OnUpdateWhileConnected(CCmdUI* pCmdUI);
    // 9253: every main frame loads its key table again and saves its bar layout.
    void OnReloadAccelerators();
    // Dialogs of the main frames run through their own modal runner.
    BOOL IsHostedDialogMode() const override { return m_bHostedDialogs; }
    BOOL m_bClosing = FALSE;
    BOOL m_bExiting = FALSE;
    int m_nFramesToReport = 0;
    CDialog* m_pModalDlg = nullptr;
    BOOL m_bHostedDialogs = FALSE;
    CString m_strLoginStateText;

    // ---- the start message and modeless dialogs (framemgr_startmsg.cpp) ----
    // Shows a modeless dialog: its window made from the template on first
    // use (with the frame manager as parent), restored when minimised, else
    // shown, and brought forward. FALSE for no dialog or a window that
    // cannot be made.
    BOOL ShowModelessDialog(CDialog* dlg, UINT templateId);
    // The broker's start message of a trading service (message 10001
    // "StartMessage" of its configuration: a page address, else an HTML
    // text, with its size) in dialog 234. FALSE when the service has no such
    // message; TRUE without showing anything when there is no trade library
    // or no dialog (before Init and after close).
    BOOL ShowStartMessage(const CString& tsid);
    CHtmlMessageDlg* GetStartMessageDlg() const { return m_pStartMessage.get(); }
    void CreateStartMessageDlg();
    void DestroyStartMessageDlg();

    // ---- mini mode and hot keys (framemgr_minimode.cpp) ----
    // States: 0 normal, 1 mini (the main frames hidden, the mini window
    // shown), 2 hidden (nothing of the program on screen, no tray icons).
    enum MiniState { kMiniNormal = 0, kMiniMini = 1, kMiniHidden = 2 };
    static constexpr UINT kCmdMiniMode = 6266;
    static constexpr UINT kCmdHideAll = 6267;
    // Switches the windows from the previous state to `state`; only while
    // the quote connection is up (states 2 and 3), else the stored state
    // changes alone.
    void ApplyMiniMode(int state);
    int GetPrevMiniMode() const { return m_nMiniPrevState; }
    // 0x8065 from the hook library: key 1 toggles mini mode (not while
    // hidden), key 2 hides everything or brings back the state before.
    LRESULT OnHotKey(WPARAM key, LPARAM);
    // The mini window asks to change a hot key: the hook and the hot-key file
    // follow; the menus' key texts wait while the program is reduced.
    bool OnHotkeyChanged(int index, int key) override;
    BOOL HotkeysPending() const { return m_bHotkeysPending; }
    void ShowMainFrames(BOOL show);
    BOOL ShowMiniWindow(BOOL show);
    void ShowTrayIcons(BOOL show);
    // A closing main frame that the mini window stands in for hands it to the
    // first main frame left; the mini window's answer (0 when nothing moved).
    int RebindMiniWindow(CMainFrame* removed);
    IMiniTarvel* GetMiniWindow() const { return m_pMiniWnd; }
    // The floating symbol window (message 0x40C from a main frame): made
    // hidden on the first show request; show sets its symbol, scheme and
    // place and fades it in; hide hides it; update hands it the fade
    // limit. 0 when the window cannot be made, else 1.
    int ShowFloatingSymbol(const mFloatingSymbolRequest& request);
    LRESULT OnFloatingSymbolRequest(WPARAM wParam, LPARAM lParam);
    CMiniChartPopupDlg* GetFloatingSymbolWindow() const { return m_pFloatingSymbol.get(); }
    // Where a window of `size` opens at `anchor`: kept inside `monitor`
    // (cut at the top: down to it; at the bottom: above the anchor, 16
    // pixels off, not above 16; at the right: left of the anchor, 16 pixels
    // off), then moved beside `mini` (empty: no mini window shown) when it
    // overlaps it: right of it (placement 1), left of it (2), or on the side
    // with room (0: right when the room left of the mini window is narrower
    // than the window).
    static CRect PlaceFloatingRect(CPoint anchor, CSize size, const CRect& monitor, const CRect& mini,
                                   int placement);
    // The bridge to the US-market companion program (from the end of Init to
    // OnDestroy); null outside that time.
    CTarvelUSNamedPipeMgr* GetCompanionBridge() const { return m_pCompanion.get(); }
    CHostTradeServiceInterface* GetTradeViewService() const { return m_pTradeViewService.get(); }
    CTradeServiceInterface* GetTradeServiceInterface() const override;
    // The multi-account store made by Init (when none was there) is saved to
    // its path and deleted; nothing for a store the frame manager did not make.
    void DropAccountStore();
    // The order and fill report window (made with the frame manager, its
    // window in Init, both gone at its end).
    CActReportNotifyWnd* GetActReportNotifyWnd() const override { return m_pActReport.get(); }
    // The message window's page (its notice address); nothing without one.
    void SetMessagePageUrl(const CString& url) override;
    static constexpr UINT kCompanionBridgeId = 26077;
    // The hot-key file: the user's data folder's minimode.xml.
    CString GetHotkeyFile() const;
    // Every main frame's menu shows the two keys beside commands 6266 and
    // 6267 ("Ctrl+F1"); the text of a hot-key value.
    void ApplyHotkeyTexts();
    static CString HotkeyText(int key);
    void OnMiniModeCommand(UINT id);
    void OnUpdateMiniModeCommand(CCmdUI* pCmdUI);

    // ---- clock listeners (framemgr_clock.cpp) ----
    // Adds a listener once (a null one is ignored); removes one.
    void AddClockListener(IFrameClockListener* listener) override;
    void RemoveClockListener(IFrameClockListener* listener) override;
    BOOL HasClockListener(IFrameClockListener* listener) const;
    // Calls every listener in the order added; what one throws is swallowed
    // and the others still run. A listener may remove itself meanwhile.
    void NotifyClockListeners();
    // Registers the timer event with the quote service (each event posts the
    // server time to this window); FALSE when the service refuses it. Stopped
    // again by StopClockEvents and when the window goes.
    BOOL StartClockEvents();
    void StopClockEvents();
    BOOL HasClockEvents() const { return m_nClockEventId != 0; }
    // 0x5C0: every fifth timer event calls the clock listeners; the time
    // goes to every main frame's status bar clock and the session end check.
    LRESULT OnServerTime(WPARAM wParam, LPARAM lParam);
    // Timers 4 (the watchdog, every SystemTimeInterval ms; not started for 0
    // or less) and 5 (the day-start alert reset, every three minutes).
    void StartClockTimers();
    // Timer 1, for a caller that starts it: a minute counter that runs the
    // clock with the minute flag each time it comes round to 0.
    void OnMinuteTimer();
    // Timer 4: the watchdog tick, then every main frame's pending paints.
    void OnWatchdogTimer();
    // Timer 5: the day-start alert reset at the server time (no clock yet:
    // nothing).
    void OnAlertResetTimer();
    // Sets every main frame's status bar clock to the server time (a
    // resynchronised reading) and, with the minute flag, runs the session
    // end check.
    void ClockTick(BOOL minute);
    // The system clock was set: the minute counter starts again.
    void OnTimeChange();
    int GetMinuteCounter() const { return m_nMinuteCounter; }
    int GetAlertResetDone() const { return m_nAlertResetDone; }
    // The session end check at a server time: past the login's end time
    // ("yyyymmdd-hhmmss") while the primary connection is up, it logs out
    // and says so in a session notice.
    void CheckSessionEnd(int date, int time);
    // The last server time posted (yyyymmdd, hhmmss); 0 before the first.
    int GetLastServerDate() const { return m_nServerDate; }
    int GetLastServerTime() const { return m_nServerTime; }
    // The server clock, from StartClockEvents to StopClockEvents (null
    // outside): the local clock plus the offset last measured against the
    // quote service's server time.
    CServerClock* GetServerClock() const { return m_pServerClock.get(); }

    // ---- quick-trade dialogs (framemgr_quicktrade.cpp) ----
    // Five settings records (ids 0-4) and five dialog slots; slot i shows
    // record i.
    static constexpr int kQuickTradeSlots = 5;
    // Writes the five records to "QTBarSetting.xml" in the user's data folder
    // (or to `path`). FALSE when nothing was written.
    BOOL SaveQuickTradeBars(LPCTSTR path = nullptr);
    // Reads each record again from the user's file (or from `path`).
    void LoadQuickTradeBars(LPCTSTR path = nullptr);
    // Trade login (2) or logout (0) at a service: every open dialog is hidden
    // and told; a login reads the records again, a logout after a login
    // writes them; every logout arms the risk warning. Only a change of state
    // or service acts.
    void ApplyQuickTradeLoginState(int state, LPCSTR service);
    // The trade login the quick-trade windows follow (-1 before the first)
    // and its service.
    int GetTradeLoginState() const { return m_nQuickTradeLogin; }
    const CString& GetTradeLoginService() const { return m_strQuickTradeService; }
    // The record of an id (null outside 0-4) and the dialog of a slot.
    QTModeData* GetQuickTradeRecord(int index) const;
    CQuickTradeDlg3* GetQuickTradeDlg(int slot) const;
    LRESULT OnQuickTradeSettings(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuickTradeClosing(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuickTradeGone(WPARAM wParam, LPARAM lParam);

    // ---- accounts of the trade login (framemgr_accounts.cpp) ----
    // Command 6274: the active trading service's identity check page
    // (its action 20004, else the broker's own), opened signed for the
    // customer. FALSE when it could not be opened.
    BOOL OpenTrustedWebPage(CWnd* pFrame) override;
    // Commands 1935 and 6699: the associated-UID dialog of a trading
    // service, when its login entry lets the main UID have associated UIDs
    // and no other such dialog is up.
    // `pMgr` is the trade connection manager of the logins (null: the
    // program's).
    void OpenAssocUIDDialog(CWnd* pOwner, const CString& tsid, CMgrVT2* pMgr = nullptr) override;
    // Makes `uid` the service's current UID, logging it in first when it is
    // listed but not logged in; the main frames hear 1458 before and 1459
    // after the switch.
    void ActivateUID(const CString& tsid, const CString& uid, CWnd* pOwner, CMgrVT2* pMgr = nullptr) override;
    void OnOpenAssocUIDDialog();
    void OnUpdateOpenAssocUIDDialog(CCmdUI* pCmdUI);

    // ---- the mini-trade host (framemgr_minitrade.cpp) ----
    // Shows the host with an order for the mini dialog of its deal kind.
    void OpenMiniTradeWithOrder(CWnd* owner, const COrder* order) override;
    // A trading-service login or logout: the host hides and takes the
    // service's deal kinds and state.
    void ApplyMiniTradeLoginState();
    void DestroyMiniTrade();
    CMiniTradeDlg* GetMiniTradeDlg() const { return m_pMiniTrade; }

    // ---- the order basket (framemgr_basket.cpp) ----
    // The one basket store (made with the frame manager, saved and gone
    // with its window); the floating basket dialog, made on first use.
    CBucketOrderMgr* GetBucketOrderMgr() const override { return m_pBucketStore.get(); }
    CBucketHostDlg* GetBasketDialog() const { return m_pBasketDlg; }
    // Shows the basket dialog (made on first use), or hides it when it is
    // shown and `force` is not set; a minimised one is restored. FALSE
    // without a frame and without a first main frame.
    BOOL ToggleBasketWindow(CWnd* frame, BOOL force);
    // Sends a message to the basket dialog (0x537 reaches the basket window),
    // after showing it when `show` is set. Returns 1.
    LRESULT ForwardToBasketWindow(UINT message, WPARAM wParam, LPARAM lParam, CWnd* frame, BOOL show) override;
    // A trading-service login or logout: the store is read again (login) or
    // saved (logout), and the dialog hides and follows the state. The login
    // of a trading service that follows the session's login (which names no
    // service) reads the store once more, after saving it: only then does
    // the service offer the accounts that complete the orders read.
    void ApplyBasketLoginState(int state, LPCSTR service);
    void DestroyBasket();
    LRESULT OnToggleBasketMsg(WPARAM wParam, LPARAM lParam);

    // Runs a parsed shell command in the active main frame.
    void RunShellCommand(const CShellCmd& cmd);

    // The trading services' configurations (made with the frame manager,
    // gone with its window); null after that.
    CTradeSvcConfigCache* GetTradeSvcConfigCache() const override { return m_pTradeSvcConfigs.get(); }
    // After the order-entry settings: every main frame's trade pane manager
    // takes the trade-bar pane type for its trade docking panes.
    void ArrangeTradeBars(int paneType) override;
    // The one store of the option strategies the user entered (made with the
    // frame manager, saved and gone with its window); null after that.
    CStrategyHistory* GetStrategyHistory() const override { return m_pStrategyHistory.get(); }
    // The strategy tracking views, in the order they were made: each joins
    // when it is made and leaves when it goes; after a change of the strategy
    // history every one of them reloads its tree.
    void AddStrategyTrackView(CViewStrategyTrack* pView) override;
    void RemoveStrategyTrackView(CViewStrategyTrack* pView) override;
    void NotifyStrategyTrackViews() override;
    // After a login: the user's stores read again from the user's data folder.
    void ReloadUserStores(const CString& folder) override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Message handlers.
    BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyData);
    // A broker web page's session command ("loginVask", "logoutVask",
    // "reloadVask", "reloadVask2", "reloginVask", then the launch text, comma
    // separated): named in a message box and handed on as a launch request.
    // FALSE for any other text.
    BOOL HandleWebSessionCopyData(const COPYDATASTRUCT* pCopyData);
    BOOL OnShellCmdCopyData(const COPYDATASTRUCT* pCopyData);
    // The symbol hand-over: the text goes into the first main frame's symbol
    // box, which then runs command 6483. FALSE when there is no such box.
    BOOL HandleSymbolCopyData(const COPYDATASTRUCT* pCopyData);
    LRESULT OnShellCommand(WPARAM wParam, LPARAM lParam);
    // Command 1932 (tray menu): the data refresh on request.
    void OnDataRefresh();

    // ---- the history-download schedule (framemgr_histschedule.cpp) ----
    // The schedule window object, made with the frame manager; its window
    // is made when the scheduler first starts.
    CHistScheduleDlg* GetHistScheduleDlg() const { return m_pHistSchedule.get(); }
    // The installed application's own configuration file ("CfgFile" of the
    // record whose key is the application id); empty when there is none.
    CString GetOwnConfigFile() const;
    // Quote connection up: the scheduler starts (its window made hidden).
    void StartHistScheduler();
    // Quote connection down: the scheduler stops and its window closes.
    void StopHistScheduler();
    // The session service says the schedule of an application changed
    // ("<application id>,<file>"): the running application's is read again.
    void ReloadHistScheduler(const CString& text) override;
    // Command 1933: shows the schedule window; enabled while connected.
    void OnShowHistSchedule();
    void OnUpdateShowHistSchedule(CCmdUI* pCmdUI);
    // Command 1923: shows the log-file viewer (its window made on first use);
    // enabled while the primary connection is up.
    void OnShowLogViewer();
    void OnUpdateShowLogViewer(CCmdUI* pCmdUI);
    // The log-file viewer, made with the frame manager (null after its window
    // is gone).
    CLogViewerDlg* GetLogViewer() const { return m_pLogViewer.get(); }
    // ---- communication status and logs (framemgr_comm.cpp) ----
    // Commands 1920 (status dialog), 1924 (real-time log), 1925 (activity
    // report log): each window made on first use.
    void OnShowCommStatus();
    void OnShowCommLogRealtime();
    void OnShowCommLogActReport();
    // ---- system messages (framemgr_msgrecord.cpp) ----
    // Command 1922: the system message window, made on first use, restored
    // and brought to the front. Enabled while connected.
    void OnShowMsgRecord();
    void OnUpdateShowMsgRecord(CCmdUI* pCmdUI);
    // Makes the window object and its folder; the notice page's default
    // address is the maker's site's system-notice page.
    void CreateMsgRecordDlg();
    // Files a system message of the service (the edition's area chooses the
    // file's encoding) and adds it to the window when it has one; the window
    // or this call frees the record.
    void AddSystemMessage(SysMsgRecord* record, const char* area) override;
    // The system message window (made hidden with the frame manager; its
    // window on first show).
    CMsgRecordDlg* GetMsgRecordDlg() const override { return m_pMsgRecord.get(); }
    // ---- alerts and the login password (framemgr_alerts.cpp) ----
    // 1930: the alert set-up; 0x5A5 (lParam a symbol text): the set-up with
    // that symbol; 1931: the alert history window. Enabled while connected.
    void SetupAlertFor(LPCSTR pszSymbol);
    void OnAlertSetup();
    void OnAlertHistory();
    void OnUpdateAlertCommand(CCmdUI* pCmdUI);
    LRESULT OnSymbolAlertSetup(WPARAM wParam, LPARAM lParam);
    // 0x5A6: the alert history, as command 1931 (0).
    LRESULT OnAlertHistoryRequest(WPARAM wParam, LPARAM lParam);
    // 0x5C4 (lParam a window or null): string 41302 with that window as
    // owner (1).
    LRESULT OnServiceUnavailableNotice(WPARAM wParam, LPARAM lParam);
    // 1927: the trading service's password change with a trade login, else
    // the session's, both through the first main frame; disabled while the
    // user settings' AutoPro is 2, else enabled while connected.
    void OnChangeLoginPassword();
    void OnUpdateChangeLoginPassword(CCmdUI* pCmdUI);
    // 1911: the order and fill notification settings, offered on a trade
    // login while the primary connection is up.
    void OnActReportSettings();
    void OnUpdateActReportSettings(CCmdUI* pCmdUI);
    // The symbol alerts of a session, through the host service object: at
    // login the symbol-alert data is bound to the alert manager (with the
    // history window's switch and the host that opens its symbols) and given
    // the session's user record; FALSE without the host or its alert
    // manager. Logout detaches the data; Fini (before the host goes) undoes
    // all of it.
    BOOL InitSymbolAlerts() override;
    void LogoutSymbolAlerts() override;
    void FiniSymbolAlerts();
    // The program the alert history window opens its symbols through (the
    // host service object's), null outside a session's symbol alerts.
    IAlertHistHost* GetAlertHistHost() const;
    // The nine texts of the session's user for the symbol-alert data: -,
    // application id, user id, -, region, "VDKEY", -, -, quote server.
    static std::vector<std::string> BuildAlertUserRecord();
    CCommStatusDlg* GetCommStatusDlg() const { return m_pCommStatus.get(); }

    // ---- installed applications and the user dialogs (framemgr_userdlgs.cpp) ----
    // The installed-application table, created with the frame manager.
    CInstalledAppTable* GetInstalledApps() const override { return m_pInstalledApps.get(); }
    // Reads Software\<company>\<product>\AppList again (emptied first with
    // `clear` or when it holds records); nothing without an application.
    void LoadInstalledApps(BOOL clear);
    // 1921: the user centre; enabled while connected.
    void OnShowUserCenter();
    void OnUpdateShowUserCenter(CCmdUI* pCmdUI);
    // Shows the user centre on its version-list page with a pending command
    // (1 starts the selected download, other kinds a version check).
    void OpenVersionPage(int kind);
    CUserCenterDlg* GetUserCenter() const { return m_pUserCenter.get(); }
    CCompanionSetupDlg* GetCompanionSetupDlg() const { return m_pCompanionSetup.get(); }
    // A downloaded installer of the program's update: with `ask`, the user
    // is asked first (No: 1). An existing file whose bytes have the SHA-256
    // digest published with its update becomes the pending installer (with
    // that digest, CQvcMgr::SetInstallerDigest) and the program exits (1).
    // A file without a published digest is not scheduled: the user is told
    // it cannot be checked (1, the download kept). A missing file, or one
    // whose bytes differ from the digest, is reported (0).
    int RunDownloadedInstaller(const CString& path, BOOL ask, CWnd* owner) override;
    // The digest published for the update download `path` (the completed
    // installer of an application of the table); empty when none was given.
    CString FindUpdateDigest(const CString& path) const;
    // Remembers the digest published for version `version` of `app`'s
    // update (the last one given counts; an empty one forgets it).
    void RememberUpdateDigest(const CInstalledApp& app, const CString& version, const CString& digest);
    // Takes a digest carried by an update address ("...#sha256=<64 hex>")
    // off `address`; the digest in lower case, empty when it carries none.
    static CString TakeAddressDigest(CString& address);
    // The companion's package: asked the same way; an existing file is
    // installed by UpgradeTarvelUSInstall (1), a missing one reported (0).
    int RunCompanionInstaller(const CString& path, BOOL ask, CWnd* owner) override;
    // Installs the companion's package on a worker thread: "Setup" as the
    // set-up progress, then the package checked against the SHA-256 digest
    // published at `digestAddress` (empty: the companion's download address
    // followed by ".sha256") and unpacked into CompanionFolder(), the
    // companion's program recorded as its "FullPath", "End", and 0x62B to
    // `notify` (wParam 1 installed, 0 refused). Nothing of a package that
    // fails its check is written.
    void UpgradeTarvelUSInstall(const CString& path, HWND notify, const CString& digestAddress = CString());
    // Where the companion is installed: the "TarvelUS" folder of the home
    // folder (native path).
    static CString CompanionFolder();
    // The check and unpacking of UpgradeTarvelUSInstall; FALSE with `why`.
    static BOOL InstallCompanionPackage(const CString& path, const CString& digest, CString& why);
    // ---- update notice and version prompts (framemgr_update.cpp) ----
    // Marks every taking-part application with a newer entry in the login
    // service's update list for download and offers them in the general
    // notice (kind 1); 1 when some application has a newer version.
    int ShowUpdateNotice() override;
    // The same marking from a "Data" document with a section per
    // application (Version, Lang, Url, Note); 1.
    int ApplyVersionData(const CString& xml) override;
    // The user centre on `page`, then command 1921.
    void OpenUpdateDialog(int page) override;
    // The primary connection's last error in the login-failure dialog; the
    // connection is logged out; its version button opens the notes page.
    void ShowLoginFailure() override;
    // The program-version dialog, told to start its download.
    BOOL OpenVersionDialog() override;
    // The address of the companion's installer that the active trading
    // service names ("TarvelUSDownload"); empty when it names none.
    CString GetCompanionDownloadUrl() const override;
    CCommLogDlg* GetCommLogDlg(uint32_t kind) const;
    // The last quote-connection status of the quote service (its system
    // status notification), 0 before the first.
    int GetQuoteStatusCode() const override { return m_nQuoteStatus; }
    // The stock manager sets the lost form of the status when the session's
    // connection drops.
    void SetQuoteStatusCode(int status) override { m_nQuoteStatus = status; }
    // Quote notifications relayed by the stock manager: a system status
    // becomes the status code and the status dialog's connection state.
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    // The quote connection state (3 data flowing, 4 connecting, 5
    // disconnected) for a system status; 0 for one that changes none.
    static int QuoteStateOfStatus(int status);

    // ---- icons in the notification area (framemgr_tray.cpp) ----
    // The connection icon (and the trade icon when the trade login is the
    // primary connection). FALSE when the connection icon cannot be made.
    BOOL CreateTrayIcons();
    // The trade icon made when missing; the main frames lay out again. 1.
    int EnsureTradeTrayIcon() override;
    // A connection state (0 not connected, 1 logging in, 2 logged in, 3
    // quotes flowing, 4 connecting, 5 disconnected) on the connection icon,
    // in the communication status dialog and in the communication logs.
    void ShowConnectionState(int state, const CString& text) override;
    // A report of the user's own account: shown (as a card or a balloon) only
    // when it is neither a new-order answer nor a second order notice that
    // did not fail, its service's configuration does not turn its status
    // off, and the program is in the normal state.
    BOOL IsActWarningWanted(const COrder* order) const;
    // A fill report that passes IsActWarningWanted flashes the trade icon
    // and shows the fill in its balloon (string 58115 with the report time
    // and the symbol) until the icon is clicked. FALSE when nothing shows.
    BOOL SignalFill(const COrder& order) override;
    // The balloon text of a fill; empty without a symbol.
    static CString OrderBalloonText(const COrder& order);
    const CString& GetLastOrderBalloon() const { return m_strLastOrderBalloon; }
    // The trade icon's picture for a trade connection state (7020 off, 7021
    // connecting, 7022 on).
    static UINT TradeTrayIconOf(int state);
    void HideTrayIcons();
    // The text of a state, and the icon's tooltip of it ("<title> - <text>").
    static CString GetConnStateText(int state);
    // The text of the session manager's current state.
    CString GetPrimaryConnStateText() const;
    // The communication status dialog shows the state with its tray text
    // (the quote service's system states).
    void ShowStateInStatusDialog(int state);
    CString GetTrayText(int state) const;
    int GetShownConnState() const { return m_nShownConnState; }
    CXTPTrayIcon* GetConnTrayIcon() const { return m_pConnTray.get(); }
    CXTPTrayIcon* GetTradeTrayIcon() const { return m_pTradeTray.get(); }
    // The icon's mouse actions, and the system menu at the icon (0x5B7).
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnTrayMenu(WPARAM wParam, LPARAM lParam);
    // The connection icon's rectangle on the screen. When the notification
    // area does not tell it: a 40 x 20 rectangle in the screen's bottom right
    // corner, and FALSE.
    BOOL GetTrayIconRect(CRect& rect) const;
    // The trading services' log-in and log-out sub-menus in the tray menu
    // (not in trade-login mode, where the trade login is the program's own).
    static constexpr UINT kCmdTradeMenuPlace = 1943;
    static constexpr UINT kCmdServiceLoginFirst = 1950;
    static constexpr UINT kCmdServiceLoginLast = 1974;
    static constexpr UINT kCmdServiceLogoutFirst = 1975;
    static constexpr UINT kCmdServiceLogoutLast = 1999;
    void MergeTradeMenuIntoTray(CMenu& tray);
    // Moves every sub-menu of `trade` into `tray` where its place holder
    // (1943) was, else at the end; the place holder goes. The number moved.
    static int MergeTradeMenu(CMenu& tray, CMenu& trade);
    // 1950-1974 log the trading service (id - 1950) in, 1975-1999 out; each
    // enabled, and acting, only in the state it changes.
    void OnServiceLoginCommand(UINT nID);
    void OnUpdateServiceLoginCommand(CCmdUI* pCmdUI);

    // ---- services to the start-up and the main frames (framemgr.cpp) ----
    // The program's trade colour set (resource 146) into the trade library's
    // colour table; FALSE when there is none or it is not a colour set.
    static constexpr UINT kTradeColorResource = 146;
    static BOOL LoadTradeColors();
    // At start-up, after the managers' second pass: the report
    // configuration of the active trading service goes to the report
    // library, and the active service's broker type to its broker type
    // (ReportSetBrokerType). FALSE without the trade
    // library, an active service or its configuration.
    BOOL SetupReportConfig();
    // ReloadColorLists for one frame (a frame without the frame manager).
    static void ReloadColorList(CMainFrame* frame, int which);

    // ---- the frame manager's command bars (framemgr_bars.cpp) ----
    // Its command bars (the program's class) with the program's theme
    // (CQVFrameMgrTheme, for these bars alone) and
    // the menu bar "QVC Menu" of menu 2000 (bar flag 0x400); FALSE when they
    // cannot be made.
    BOOL CreateCommandBars();
    // The system menu at the tray icon: the pop-up bar of the menu bar's
    // first control; reloaded from menu 2000 with the trading services'
    // menus before each show.
    CXTPPopupBar* GetTrayPopupBar() const;
    BOOL ReloadTrayPopupBar();
    static constexpr UINT kCmdInstalledApps = 1900;
    static constexpr UINT kCmdHelpFile = 1934;
    static constexpr UINT kCmdMultiplierGallery = 7004;
    // A pop-up bar about to open (0x285B): a visible help button (1934) gives
    // way to one help entry per installed application (id - 100, caption
    // "<help caption> <name>", the help icon), in table order.
    static void AddInstalledAppHelp(CXTPPopupBar* bar, const CInstalledAppTable* apps);
    // The control of item 1900: a pop-up of the runnable installed
    // applications (their command ids and names) with the item's caption.
    static CXTPControl* MakeInstalledAppsPopup(CXTPCommandBars* bars, const CInstalledAppTable* apps,
                                               const CString& caption);
    // The control of item 7004: the volume multiplier gallery. Its width w
    // fits the caption (at least 111); items w/3 x 24: item 1 (string 7003,
    // w wide), a label of the caption, items 2 to 10 by number.
    static CXTPControl* MakeMultiplierGallery(CXTPCommandBars* bars, const CString& caption, CFont* font);
    // 0x285B, 0x285E (1 when the frame manager made the control), 0x285F
    // (controls 2002-3499 lose their caption) and 0x2861 (0).
    LRESULT OnInitCommandsPopup(WPARAM wParam, LPARAM lParam);
    LRESULT OnCreateControl(WPARAM wParam, LPARAM lParam);
    LRESULT OnAfterCreateControl(WPARAM wParam, LPARAM lParam);
    LRESULT OnUninitCommandsPopup(WPARAM wParam, LPARAM lParam);
    // 1900-1909 run an installed application (string 37171 when it cannot
    // run; enabled for a runnable record), 1800-1809 its help (else the help
    // file), 1934 the help file (enabled while connected).
    void OnRunInstalledApp(UINT nID);
    void OnUpdateRunInstalledApp(CCmdUI* pCmdUI);
    void OnInstalledAppHelp(UINT nID);
    void OnUpdateInstalledAppHelp(CCmdUI* pCmdUI);
    void OnHelpFile();
    void OnUpdateHelpFile(CCmdUI* pCmdUI);
    void OnUpdateMultiplierGallery(CCmdUI* pCmdUI);

    // ---- user folders and the frames' settings (framemgr_userfolders.cpp) ----
    // The default files of a user's Data folder that CopyUserFolder copies
    // (app/managers/userfolder.h).
    static constexpr const char* kDefaultUserFiles = kUserFolderDefaultFiles;
    // Copies a user folder into another: from `first` to `second` with
    // `direction` set, else the other way. The subfolders Favorite, Layout,
    // Page, Recent, Sound and Plugin with everything in them, then the
    // default files of the Data folder. Files the target has already are
    // copied over; a missing source item is skipped. Nothing for equal folders.
    static void CopyUserFolder(const CString& first, const CString& second, BOOL direction);
    // CopyFrameSettings for the per-user keys of `user` (the one-argument
    // form takes the session's user id).
    void CopyFrameSettings(BOOL direction, const CString& user);
    static void GetFrameSettingKeys(const CMainFrame& frame, const CString& user, CString& shared, CString& own);

    // ---- plug-ins (framemgr_plugins.cpp) ----
    // The registry and the host (Init), and the main frames' opening of
    // plug-ins by name.
    void InitPlugins();
    // Opens a plug-in library for a main frame (see CPluginRegistry::Open).
    int OpenPlugin(const CString& fileName, const CString& path, BOOL show, CMainFrame* owner);
    // A plug-in's request to be closed; every plug-in at the end.
    void ReleasePlugin(ITarvelPlugin* plugin);
    void UnloadPlugins();
    // The UI action to every plug-in library that takes one: 5 after a
    // trading service logged in, 3 after it logged out. 0 without a registry.
    int NotifyPluginsUIAction(int action, int value);
    // Mini mode hides the visible plug-ins and shows them again.
    void HidePlugins();
    void RestorePlugins();
    void ShowPlugins(BOOL show);
    CPluginRegistry* GetPluginRegistry() const { return m_pPluginRegistry.get(); }
    // The application interface hosted components call back through (made
    // in Init, gone after the plug-ins in OnDestroy); null outside that time.
    CHostService* GetHostService() const { return m_pHostService.get(); }
    // Makes it when missing (Init).
    CHostService* CreateHostService();
    IPluginHost* GetPluginHost() const { return m_pPluginHost.get(); }

    // ---- subscription items and login rights (framemgr_rights.cpp) ----
    // The items of the session's EC-centre text, read again at every login.
    void LoadSubscriptionItems() override;
    const std::vector<CSubscriptionItem>& GetSubscriptionItems() const { return m_subscriptionItems; }
    // The name of the item that grants a right (and sub-right); empty when none.
    CString GetSubscriptionDisplay(const CString& rightId, const CString& subRightId) const;
    // The rights notice of rights that end within five hours (none: nothing
    // shown), and the check of rights that have ended, which marks them and
    // asks the session for a new login.
    void NotifyExpiringRights() override;
    void CheckExpiredRights() override;
    BOOL IsRightsExpired() const override { return m_bRightsExpired; }
    void SetRightsExpired(BOOL expired) { m_bRightsExpired = expired ? 1 : 0; }
    // The re-login flag: set before command 1941 when the terminal must log
    // out and in again (UIDs dropped from the account store, a changed store);
    // while it is set the logout asks no question, and the logout of 1941
    // takes it back and logs in again.
    void SetReloginFlag(int flag) override { m_nRelogin = flag; }
    int GetReloginFlag() const override { return m_nRelogin; }
    const CString& GetExpiredRightsNames() const { return m_strExpiredRights; }
    // The session service's fill-report options, a text of two digits: the
    // first the automatic report option, the second the report sound; each
    // goes to the user settings and to "ActReportAuto" / "ActReportSound"
    // under "Settings". FALSE (nothing changed) for another length.
    BOOL SetActReportOptions(const CString& text) override;
    // A password the session service changed: handed back to the service
    // and kept in memory in place of the old one (never written or logged).
    // FALSE for an empty password.
    BOOL ChangeSessionPassword(const CString& password) override;
    // Timer 3: both of the above every 30 minutes, once the session has an
    // EC-centre text.
    void StartRightsTimer() override;
    void OnTimer(UINT_PTR nIDEvent);

    // ---- the trade book (tradebookbar.cpp) ----
    // Command 5092: shows the floating trade book (its bar made after the
    // main frame's first paint or by the command),
    // loaded from the active trading service's layout when not loaded.
    static constexpr UINT kCmdTradeBook = 5092;
    void OnShowTradeBook();
    void OnUpdateShowTradeBook(CCmdUI* pCmdUI);
    CTradeBookBar* GetTradeBookBar() const { return m_pTradeBookBar.get(); }
    BOOL CreateTradeBookBar();
    void DestroyTradeBookBar();

    // ---- the page map (framemgr_pagemap.cpp) ----
    // The page map's address for the session's user: the maker's template
    // with its placeholders expanded, the application id, the session's
    // "DATASET" value and the user's features in the at-sign form.
    static CString BuildPageMapUrl();
    // The hidden redirect window (made by the first page map request, gone
    // with OnDestroy), and the page map loaded into it after a login; FALSE
    // when the window cannot be made or for an address that is not a web
    // address.
    BOOL CreateRedirectWnd();
    void DestroyRedirectWnd();
    CRedirectUrlWnd* GetRedirectWnd() const { return m_pRedirect.get(); }
    BOOL RequestPageMap() override;
    // The page map's answer for an address ([address, A, B, C] in `args`):
    // the real address, or its JSON form; the text unchanged without the
    // window or an answer.
    CString ResolvePageUrl(const CStringArray& args, const CString& text) override;
    CString ResolvePageJson(const CStringArray& args, const CString& text) override;

    // ---- pop-up notices (framemgr_notice.cpp) ----
    // The general notice: the request the callers fill, whether it is
    // showing, closing it, showing it (1 without showing while the notice
    // switch is off or a main frame is in full-screen presentation; 0 when
    // it is showing already), and the session notice (kind 3: the text with
    // a link that logs in).
    CPopupRequest& GetGeneralRequest() override;
    BOOL IsGeneralNoticeIdle() const override;
    BOOL CloseGeneralNotice() override;
    BOOL ShowGeneralNotice() override;
    int ShowSessionNotice(const CString& text) override;
    // The rights notice (expiring login rights).
    BOOL ShowRightsNotice(const CPopupRequest& request);
    BOOL IsRightsNoticeIdle() const;
    BOOL CloseRightsNotice();
    // A warning of the quote service: kind 1-4 with a value; show 0 takes
    // the open warning of that kind away. An open warning of the same kind
    // is replaced.
    void ShowServiceWarning(int kind, int value, BOOL show) override;
    // A system message of the quote service: the request the caller fills
    // (text, title, extra "source,date,address"), shown in a pop-up of its
    // own above the ones open; a click on its link opens the address.
    // Always 0.
    CPopupRequest& GetSystemMessageRequest() override;
    int ShowSystemMessage() override;
    int GetOpenNoticeCount() const { return static_cast<int>(m_openNotices.size()); }
    CNoticePopup* GetOpenNotice(int index) const;
    CNoticePopup* GetGeneralNotice() const { return m_pGeneralNotice.get(); }
    CNoticePopup* GetRightsNotice() const { return m_pRightsNotice.get(); }
    CNoticePopup* GetServiceWarning(int kind) const;
    // The kit's pop-up notification (an item clicked, a state changed): the
    // activity cards have the first look, then the notices.
    LRESULT OnPopupNotify(WPARAM wParam, LPARAM lParam);

    // ---- activity cards (framemgr_actwarn.cpp) ----
    // The three lines of a card: status, names ("\n" first where the report
    // kind asks for it) and details.
    struct CReportContent {
        CString strStatus, strNames, strDetails;
    };
    // A decoded order or fill report of the user's own account: a card when
    // the user's settings ask for one (1 when they do not; 0 when the report
    // is filtered out or shows nothing).
    BOOL ShowActReport(const COrder& order) override;
    // A record handed on by message 0x536: only failed orders, and only
    // outside mini mode, get a card (with room for the list's line).
    void OnReportRecords(const COrder& order);
    // Message 0x536: wParam 100-102 with an array of records (COrderArray*),
    // each handed to OnReportRecords; other wParams or no array, nothing.
    LRESULT OnReportRecordsMessage(WPARAM wParam, LPARAM lParam);
    // Builds and shows one card for a copy of the record.
    BOOL ShowActWarnning(std::unique_ptr<COrder> order, BOOL fromList);
    // The card's lines for a record by its report kind; FALSE for a kind
    // that has no card.
    BOOL GetReportContent(const COrder& order, CReportContent& content, BOOL fromList) const;
    // A click on a card's item (kind 1) or a card that closed (kind 2); 1
    // when it was a card's.
    BOOL OnActWarningNotify(WPARAM kind, LPARAM itemOrCard);
    // The order's report in the first main frame (restored when minimised).
    int OpenOrderInMainFrame(const COrder& order);
    int GetActWarningCount() const { return static_cast<int>(m_actCards.size()); }
    CNoticePopup* GetActWarning(int index) const;
    const COrder* GetActWarningOrder(int index) const;
    // The stored anchor of new pop-ups (-1, -1: the kit's own corner).
    void SetPopupPlacement(CPoint anchor) { m_ptPopupPlace = anchor; }
    // Commands 1940 (log in) and 1941 (log out) of the primary connection;
    // each is enabled, and acts, only in the state it changes.
    void OnLoginCommand(UINT nID);
    void OnUpdateLogin(CCmdUI* pCmdUI);
    void OnUpdateLogout(CCmdUI* pCmdUI);

    LRESULT OnNewMainFrame(WPARAM wParam, LPARAM lParam);
    // Session notifications relayed by the stock manager: a completed login
    // runs the pending shell command.
    LRESULT OnSessionNotify(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    void CreateCompanionBridge();

    // ---- IFrameMgrServices: what the main frames ask of it ----
    // Set from the first close of the program on; a main frame closed then
    // saves its settings without asking.
    BOOL IsClosing() const override { return m_bClosing; }
    void SetClosing(BOOL bClosing) override { m_bClosing = bClosing; }
    void CloseApplication() override { CloseAllMainFrames(); }
    // Called from a main frame's OnDestroy. The last frame going closes the
    // frame manager.
    BOOL RemoveMainFrame(CMainFrame* frame) override;
    // Opens main frames: kind 0 at start-up (as many as allowed, cut to the
    // start frame count), 1 a new window (shown, its screen tabs named after
    // their start pages), 2 a new window with command 6464 that leaves its
    // start page for later, 3 a new frame sent command 6463; `param` is the
    // window whose place a new frame takes, or 0. FALSE with message 35006 when
    // twice the allowance is already open, or when a frame fails to load.
    BOOL CreateMainFrames(int kind, LPARAM param) override;
    // Login state fan-out (0 logged out, 2 logged in; other states do nothing).
    void ApplyLoginState(int state, LPCSTR text) override;
    // The text of the login state shown in the frames' titles.
    const CString& GetLoginStateText() const override { return m_strLoginStateText; }
    // RunPendingShellCmd with this frame manager after a login.
    void RunPendingShellCommand() override;
    // Appends an entry to the communication log of `kind` (1 the activity
    // reports, else the real-time connection) and shows it in that kind's
    // log window when it has one. Always 1.
    int AddCommLog(uint32_t kind, const CString& text, int value) override;
    // The message service's state on the trade icon (its picture, tooltip
    // and, for a state other than 0, a balloon); nothing without the icon.
    void ShowTradeTrayState(int state, const CString& text) override;
    // The server clock's time (seconds; 0 without the clock): the server
    // time when the quote service gave one, else the local time; `resync`
    // asks the quote service again (framemgr_rights.cpp).
    std::time_t GetServerTime(BOOL resync) const override;
    // Mini mode (framemgr_minimode.cpp): remembers the state left and
    // applies the new one; the state.
    void SetMiniMode(int state) override;
    int GetMiniMode() const override { return m_nMiniState; }
    // Reads both keys from the hot-key file and registers them with the hook.
    void ReloadHotkeys() override;
    int GetHotkeyValue(int index) const override { return index == 0 || index == 1 ? m_nHotkeys[index] : 0; }
    // Opens the first quick-trade dialog slot that is empty or hidden, after
    // the risk warning. 1 when a dialog opened, when trading is not connected
    // (after saying so) or when the customer refused the warning; 0 when all
    // five dialogs are shown or the dialog cannot be made.
    int OpenNextQuickTradeBar(CWnd* owner) override;
    // Command 6265: the mini trade's host (made on first use) centred on
    // `owner` is shown, or hidden when it is shown (framemgr_minitrade.cpp).
    void ToggleMiniTrade(CWnd* owner) override;
    // Makes the trade book bar if it is not made yet and was not tried
    // before (after the main frame's first paint, or by its command); a bar
    // made after a trading login takes the login state the plug-ins last
    // heard. FALSE when there is no bar.
    BOOL EnsureTradeBookBar() override;
    // OnUpdateShowLogViewer.
    void UpdateLogViewerCommand(CCmdUI* pCmdUI) override { OnUpdateShowLogViewer(pCmdUI); }
    // Every main frame's bookmark bar writes the group it shows as
    // "BMBar"/"LastGroup" (-1 without a bar); after groups were deleted or
    // reordered (25354, 25355).
    void SaveBookmarkGroups() override;
    // Every main frame's colour scheme reads a colour list again from the
    // system parameters: 1 the field colour rules (6420), 2 the symbol
    // category colours (6419); its windows repaint.
    void ReloadColorLists(int which) override;
    // CopyUserFolder.
    void CopyUserFolderFiles(const CString& first, const CString& second, BOOL direction) override {
        CopyUserFolder(first, second, direction);
    }
    // Every main frame's registry settings: with `direction` the shared key
    // ("<frame key>\Setting") goes to the per-user key ("<frame key>\<user
    // id>-Setting") and the shared key is deleted; without it the per-user key
    // is copied to the shared key and kept. A destination that holds a value
    // or a subkey already is left alone (and nothing is deleted).
    void CopyFrameSettings(BOOL direction) override;
    // The host service's colour listeners hear that the scheme changed.
    void NotifyHostColorChanged() override;
    void SendToMessageWindows(UINT message) override;
    // Whether the program shows only its mini window: the window exists and
    // mini mode is on.
    BOOL IsMiniModeOn() const;
    // Reads the user's kept settings (the per-user store) from the registry;
    // the first thing the frame manager does after making its window.
    void LoadUserSettings();

protected:
    void ActivateMainFrame(CMainFrame* frame);
    // Settings/"VerType" and "TarvelAPType" at exit.
    void SaveExitSettings();
    // A changed record taken in: the record of its id takes all of it; the
    // others, and their open dialogs, the shared fields (all of them, or only
    // when a record of that id exists).
    void TakeQuickTradeRecord(const QTModeData& record, BOOL othersOnlyOnMatch);
    // The five records with their ids and default values.
    void CreateQuickTradeRecords();
    // Closes the quick-trade dialogs, writes the records (with `save`) and
    // frees them.
    void DestroyQuickTradeBars(BOOL save);

    std::vector<CMainFrame*> m_mainFrames;
    int m_nExtraFrames = 0;
    int m_nStartFrameCount = 0;
    int m_nSimpleMode = 1;
    int m_nFramesLocked = 0;
    BOOL m_bMenuConfigLoaded = FALSE;
    BOOL m_bManagersUp = FALSE;
    BOOL m_bTradeStocksUp = FALSE;    // Init brought the trade library's quote pool up
    BOOL m_bOwnTradeStocks = FALSE;   // and made its stock manager
    std::vector<IFrameClockListener*> m_clockListeners;
    int m_nClockEventId = 0;
    std::unique_ptr<CServerClock> m_pServerClock;
    int m_nServerDate = 0;
    int m_nServerTime = 0;
    int m_nMinuteCounter = 0;
    int m_nMiniState = 0;
    int m_nMiniPrevState = 0;
    int m_nHotkeys[2] = {112, 113};
    BOOL m_bHotkeysPending = FALSE;
    IMiniTarvel* m_pMiniWnd = nullptr;
    std::unique_ptr<CMiniChartPopupDlg> m_pFloatingSymbol;
    void FillMiniInit(mInitParameter& param, CMainFrame* frame, int state, CString& file) const;
    int m_nAlertResetDone = 0;
    std::unique_ptr<CTradeSvcConfigCache> m_pTradeSvcConfigs;
    std::unique_ptr<CStrategyHistory> m_pStrategyHistory;
    std::vector<CViewStrategyTrack*> m_strategyTrackViews;
    std::unique_ptr<CLogViewerDlg> m_pLogViewer;
    std::unique_ptr<CHtmlMessageDlg> m_pStartMessage;
    std::unique_ptr<CRedirectUrlWnd> m_pRedirect;
    std::unique_ptr<CTradeBookBar> m_pTradeBookBar;
    bool m_tradeBookBarTried = false;               // EnsureTradeBookBar ran once
    std::unique_ptr<CCommStatusDlg> m_pCommStatus;
    std::unique_ptr<CHistScheduleDlg> m_pHistSchedule;
    std::unique_ptr<CInstalledAppTable> m_pInstalledApps;
    std::map<CString, CString> m_updateDigests;   // "KEY|version" of an update: its SHA-256
    std::unique_ptr<CUserCenterDlg> m_pUserCenter;
    std::unique_ptr<CCompanionSetupDlg> m_pCompanionSetup;
    std::unique_ptr<CCommLogDlg> m_pCommLogs[2];   // by kind: real-time, activity reports
    std::unique_ptr<CMsgRecordDlg> m_pMsgRecord;
    int m_nQuoteStatus = 0;
    std::unique_ptr<CXTPTrayIcon> m_pConnTray;
    std::unique_ptr<CXTPTrayIcon> m_pTradeTray;
    CString m_strTrayTexts[6];
    int m_nShownConnState = -1;
    int m_nTradeTrayState = 0;   // the trade connection state the trade icon shows
    CString m_strLastOrderBalloon;
    void CreateTradeTray();
    std::unique_ptr<CPluginRegistry> m_pPluginRegistry;
    std::unique_ptr<IPluginHost> m_pPluginHost;
    std::unique_ptr<CHostService> m_pHostService;
    std::unique_ptr<IAlertHistHost> m_pAlertHistHost;   // the host as the alert history's program
    CHostService* m_pAlertHistHostOf = nullptr;         // whose
    std::unique_ptr<CTarvelUSNamedPipeMgr> m_pCompanion;
    // The trade views' callback object, registered for the run.
    std::unique_ptr<CHostTradeServiceInterface> m_pTradeViewService;
    BOOL m_bOwnAccountStore = FALSE;
    std::unique_ptr<CActReportNotifyWnd> m_pActReport;
    int m_nHostLoginState = -1;                     // last login state told to components
    int m_nHostQuoteState = -1;                     // and quote connection state
    int m_nPluginTradeState = -1;                   // last trade login told to the plug-ins
    CString m_strPluginTradeService;
    std::vector<CSubscriptionItem> m_subscriptionItems;
    BOOL m_bRightsExpired = 0;
    int m_nRelogin = 0;
    CString m_strExpiredRights;
    // Pop-up notices.
    std::unique_ptr<CPopupRequest> m_pGeneralRequest;
    std::unique_ptr<CNoticePopup> m_pGeneralNotice;
    std::unique_ptr<CNoticePopup> m_pRightsNotice;
    std::unique_ptr<CNoticePopup> m_pWarnings[4];   // by warning kind 1-4
    std::unique_ptr<CPopupRequest> m_pSystemMessageRequest;
    std::vector<std::unique_ptr<CNoticePopup>> m_openNotices;   // system messages, oldest first
    // The activity cards in opening order, each with its record.
    struct CActCard {
        std::unique_ptr<CNoticePopup> card;
        std::unique_ptr<COrder> order;
    };
    std::vector<CActCard> m_actCards;
    CXTPPopupControl* m_pCurrentCard = nullptr;
    CPoint m_ptPopupPlace{-1, -1};
    void DestroyActCards();
    // Hides the open activity cards (the program goes to a reduced state).
    void HideActCards();
    // No notice while a main frame is in full-screen presentation.
    BOOL AnyFrameFullScreen() const;
    void DestroyNotices();
    // Creates the log folder and writes the opening entries (Init); the
    // closing ones and the windows' end (OnDestroy).
    void OpenCommLogs();
    void CloseCommLogs();
    // Both logs note a change of the login state (every main frame reports
    // the same change: it is written once).
    void LogLoginState(int state);
    int m_nLoggedLoginState = -1;
    BOOL m_bCommLogsOpen = FALSE;
    std::vector<QTModeData*> m_quickTradeRecords;   // owned, ids 0-4
    std::vector<CQuickTradeDlg3*> m_quickTradeDlgs;  // owned, 5 slots once used
    int m_nQuickTradeLogin = -1;                    // last trade login state acted on
    CString m_strQuickTradeService;                 // and its service
    CMiniTradeDlg* m_pMiniTrade = nullptr;          // owned, made on first use
    std::unique_ptr<CBucketOrderMgr> m_pBucketStore;
    CBucketHostDlg* m_pBasketDlg = nullptr;         // owned, made on first use
    int m_nBasketLogin = -1;                        // last trade login state acted on
    CString m_strBasketService;                     // and the service read for

    DECLARE_MESSAGE_MAP()
};

// The pending shell command at a login-state change: on login (2) it runs in
// the frame manager's active main frame (when there is a frame manager) and
// is cleared; on logout (0) it is dropped; other states keep it.
void RunPendingShellCmd(CFrameMgr* mgr, int state);

// ---- the second instance ----
// Sends "ShellCmd:" + `arguments` (the joined command line) to the running
// instance's frame manager by WM_COPYDATA. FALSE when none runs on this
// process's user data folder.
BOOL ForwardShellCommand(LPCSTR arguments);
// Posts the new-window request (0x784) to the running instance's frame
// manager. FALSE when none runs on this process's user data folder.
BOOL RequestNewMainFrame();
