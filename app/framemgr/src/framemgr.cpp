// The frame manager window: creation, initialisation order, the list of main
// frames, the login-state fan-out and the shutdown order. The shell-command
// side (copied data, 0x5BB, 0x784, the second instance) is in
// framemgr_shell.cpp.
#include "app/framemgr/framemgr.h"

#include "app/mainframe/menuconfigservices.h"
#include "app/framemgr/tradeviewservice.h"
#include "app/framemgr/companionbridge.h"
#include "app/framemgr/minichartpopup.h"
#include "qvstock/stockkey.h"
#include "app/framemgr/popupnotice.h"
#include "qvtrade/order.h"
#include "app/framemgr/subscription.h"
#include "app/framemgr/plugins.h"
#include "app/framemgr/redirecturlwnd.h"
#include "app/framemgr/tradebookbar.h"
#include "app/framemgr/tarvelapp.h"
#include "kit/xtpcommandbars.h"
#include "common/paint/colorset.h"
#include "qvreport/qvreport.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradecolor.h"
#include "resources/xmlres.h"
#include "kit/xtptrayicon.h"

#include "common/base/appwnd.h"
#include "app/managers/commlog.h"
#include "info/histscheduledlg.h"
#include "info/msgrecord.h"
#include "app/framemgr/commstatusdlg.h"
#include "info/installedapps.h"
#include "app/managers/logviewerdlg.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "app/managers/mgralert.h"
#include "app/managers/qvcmgr.h"
#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolhistory.h"
#include "qvalert/alertmgr.h"
#include "info/userdlgs.h"
#include "info/usersettings.h"
#include "pages/records/defaultpanerecord.h"
#include "qvcommon/qvcommon.h"
#include "qvcommon/qvwindows.h"
#include "qvhook/qvhook.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "trade/connection/accountmgr.h"
#include "trade/connection/actreportnotify.h"
#include "trade/connection/htmlmessagedlg.h"
#include "trade/quick/quicktradedlg.h"
#include "trade/connection/mgrvt2.h"
#include "trade/strategy/strategyhistory.h"
#include "trade/strategy/strategytrack.h"
#include "trade/quick/qtbucket.h"
#include "trade/reports/quickreportpane.h"
#include "trade/connection/tradesvcconfig.h"
#include "win32/sysinfo.h"

#include <algorithm>

namespace {

constexpr UINT kMainFrameResource = 2;
constexpr UINT kErrTooManyFrames = 35002;
constexpr UINT kMsgTooManyFrames = 35006;
constexpr UINT kAppTitleString = 0xE000;
constexpr UINT kCmdNewWindowPage = 6464;
constexpr UINT kCmdNewFramePage = 6463;
constexpr int kQueryScreenIndex = 3;   // the account-query screen
constexpr UINT kCmdShowLogViewer = 1923;

CWnd* FirstMainFrameOf(CFrameMgr* pMgr) {
    return pMgr ? pMgr->GetMainFrame(0) : nullptr;
}

CFrameMgr* FrameMgrOfWnd(CWnd* pWnd) { return dynamic_cast<CFrameMgr*>(pWnd); }

int MainFrameCountOf(CFrameMgr* pMgr) { return pMgr ? pMgr->GetMainFrameCount() : 0; }

CWnd* MainFrameAt(CFrameMgr* pMgr, int index) { return pMgr ? pMgr->GetMainFrame(index) : nullptr; }

void InstallWndHooks() {
    CAppWndHooks hooks = GetAppWndHooks();
    hooks.firstMainFrame = &FirstMainFrameOf;
    SetAppWndHooks(hooks);
    CFrameMgrHooks frames;
    frames.frameMgrOfWnd = &FrameMgrOfWnd;
    frames.mainFrameCount = &MainFrameCountOf;
    frames.mainFrameAt = &MainFrameAt;
    SetFrameMgrHooks(frames);
}

// Number of screens the main frames may be spread over.
int ScreenCount() {
    return std::max(0, GetSystemMetrics(SM_CMONITORS));
}

CQVLog& Log() {
    static CQVLog log("CFrameMgr");
    return log;
}

BOOL InitFailed(const char* step) {
    Log().Write(QVLOG_ERROR, "CFrameMgr::Init: %s failed", step);
    return FALSE;
}

} // namespace

IMPLEMENT_DYNCREATE(CFrameMgr, CXTPFrameWnd)

static BOOL OpenOrderFromQuote(CFrameMgr& mgr, const CString& symbol, char side, double price);

BEGIN_MESSAGE_MAP(CFrameMgr, CXTPFrameWnd)
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SYSCOMMAND()
    ON_COMMAND(1942, OnExitCommand)
    ON_MESSAGE(CMainFrame::kMsgCloseDone, OnMainFrameClosed)
    ON_MESSAGE(WM_FRAMEMGR_OFFLINE, OnOfflineLogout)
    ON_MESSAGE(WM_FRAMEMGR_LAUNCH, OnLaunchRequest)
    ON_WM_COPYDATA()
    ON_MESSAGE(WM_FRAMEMGR_SHELLCMD, OnShellCommand)
    ON_COMMAND(1932, OnDataRefresh)
    ON_COMMAND(1933, OnShowHistSchedule)
    ON_COMMAND(1935, OnOpenAssocUIDDialog)
    ON_UPDATE_COMMAND_UI(1935, OnUpdateOpenAssocUIDDialog)
    ON_UPDATE_COMMAND_UI(1933, OnUpdateShowHistSchedule)
    ON_COMMAND(kCmdShowLogViewer, OnShowLogViewer)
    ON_UPDATE_COMMAND_UI(kCmdShowLogViewer, OnUpdateShowLogViewer)
    ON_COMMAND(1920, OnShowCommStatus)
    ON_COMMAND(kCmdTradeBook, OnShowTradeBook)
    ON_UPDATE_COMMAND_UI(kCmdTradeBook, OnUpdateShowTradeBook)
    ON_COMMAND(1921, OnShowUserCenter)
    ON_UPDATE_COMMAND_UI(1921, OnUpdateShowUserCenter)
    ON_COMMAND(1924, OnShowCommLogRealtime)
    ON_COMMAND(1925, OnShowCommLogActReport)
    ON_COMMAND(1922, OnShowMsgRecord)
    ON_UPDATE_COMMAND_UI(1922, OnUpdateShowMsgRecord)
    ON_COMMAND(1930, OnAlertSetup)
    ON_COMMAND(1931, OnAlertHistory)
    ON_UPDATE_COMMAND_UI_RANGE(1930, 1931, OnUpdateAlertCommand)
    ON_COMMAND(1445, OnAlertHistory)
    ON_UPDATE_COMMAND_UI(1926, OnUpdateWhileConnected)
    ON_UPDATE_COMMAND_UI(1932, OnUpdateWhileConnected)
    ON_UPDATE_COMMAND_UI_RANGE(1937, 1939, OnUpdateWhileConnected)
    ON_MESSAGE(0x5A5, OnSymbolAlertSetup)
    ON_MESSAGE(0x5A6, OnAlertHistoryRequest)
    ON_MESSAGE(0x5C4, OnServiceUnavailableNotice)
    ON_MESSAGE(WM_FRAMEMGR_TOGGLE_BASKET, OnToggleBasketMsg)
    ON_COMMAND(1927, OnChangeLoginPassword)
    ON_UPDATE_COMMAND_UI(1927, OnUpdateChangeLoginPassword)
    ON_COMMAND(1911, OnActReportSettings)
    ON_UPDATE_COMMAND_UI(1911, OnUpdateActReportSettings)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_FRAMEMGR_NEWMAINFRAME, OnNewMainFrame)
    ON_MESSAGE(WM_QVS_NOTIFY, OnSessionNotify)
    ON_MESSAGE(WM_FRAMEMGR_SERVERTIME, OnServerTime)
    ON_MESSAGE(WM_QT_SETTINGS_CHANGED, OnQuickTradeSettings)
    ON_MESSAGE(WM_QT_DIALOG_CLOSING, OnQuickTradeClosing)
    ON_MESSAGE(WM_QT_DIALOG_GONE, OnQuickTradeGone)
    ON_MESSAGE(XTPWM_POPUPCONTROL_NOTIFY, OnPopupNotify)
    ON_MESSAGE(WM_FRAMEMGR_REPORT_RECORDS, OnReportRecordsMessage)
    ON_MESSAGE(XTWM_TRAYICON_NOTIFY, OnTrayNotify)
    ON_MESSAGE(WM_FRAMEMGR_TRAYMENU, OnTrayMenu)
    ON_WM_TIMER()
    ON_WM_TIMECHANGE()
    ON_COMMAND_RANGE(1940, 1941, OnLoginCommand)
    ON_COMMAND_RANGE(kCmdServiceLoginFirst, kCmdServiceLogoutLast, OnServiceLoginCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdServiceLoginFirst, kCmdServiceLogoutLast, OnUpdateServiceLoginCommand)
    ON_COMMAND_RANGE(kCmdMiniMode, kCmdHideAll, OnMiniModeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdMiniMode, kCmdHideAll, OnUpdateMiniModeCommand)
    ON_MESSAGE(WM_QV_HOTKEY, OnHotKey)
    ON_MESSAGE(kMsgMiniOutsideCommand, OnFloatingSymbolRequest)
    ON_UPDATE_COMMAND_UI(1940, OnUpdateLogin)
    ON_UPDATE_COMMAND_UI(1941, OnUpdateLogout)
    ON_MESSAGE(WM_XTP_INITCOMMANDSPOPUP, OnInitCommandsPopup)
    ON_MESSAGE(WM_XTP_CREATECONTROL, OnCreateControl)
    ON_MESSAGE(WM_XTP_AFTERCREATECONTROL, OnAfterCreateControl)
    ON_MESSAGE(WM_XTP_UNINITCOMMANDSPOPUP, OnUninitCommandsPopup)
    ON_COMMAND_RANGE(1900, 1909, OnRunInstalledApp)
    ON_UPDATE_COMMAND_UI_RANGE(1900, 1909, OnUpdateRunInstalledApp)
    ON_COMMAND_RANGE(1800, 1809, OnInstalledAppHelp)
    ON_UPDATE_COMMAND_UI_RANGE(1800, 1809, OnUpdateInstalledAppHelp)
    ON_COMMAND(kCmdHelpFile, OnHelpFile)
    ON_UPDATE_COMMAND_UI(kCmdHelpFile, OnUpdateHelpFile)
    ON_UPDATE_COMMAND_UI(kGalleryItems, OnUpdateMultiplierGallery)
    ON_COMMAND(1910, OnTogglePopups)
    ON_UPDATE_COMMAND_UI(1910, OnUpdateTogglePopups)
    ON_COMMAND(1912, OnConnectionSettings)
    ON_COMMAND_RANGE(1913, 1919, OnReservedCommand)
    ON_UPDATE_COMMAND_UI_RANGE(1913, 1919, OnUpdateReservedCommand)
    ON_COMMAND(1928, OnEditSymbolLists)
    ON_COMMAND(1929, OnEditColumnSets)
    ON_UPDATE_COMMAND_UI_RANGE(1928, 1929, OnUpdateWhileConnected)
    ON_COMMAND(1936, OnFuturesPasswordPage)
    ON_UPDATE_COMMAND_UI(1936, OnUpdateWhileConnected)
    ON_COMMAND(12002, OnSendLogs)
    ON_UPDATE_COMMAND_UI(12002, OnUpdateWhileConnected)
    ON_COMMAND(25178, OnAdapterInfo)
    ON_UPDATE_COMMAND_UI(25178, OnUpdateWhileConnected)
    ON_COMMAND(9253, OnReloadAccelerators)
END_MESSAGE_MAP()

CFrameMgr::CFrameMgr()
    : m_pTradeSvcConfigs(std::make_unique<CTradeSvcConfigCache>()),
      m_pStrategyHistory(std::make_unique<CStrategyHistory>()),
      m_pLogViewer(std::make_unique<CLogViewerDlg>()),
      m_pCommStatus(std::make_unique<CCommStatusDlg>()),
      m_pHistSchedule(std::make_unique<CHistScheduleDlg>()),
      m_pInstalledApps(std::make_unique<CInstalledAppTable>()),
      m_pUserCenter(std::make_unique<CUserCenterDlg>()),
      m_pCompanionSetup(std::make_unique<CCompanionSetupDlg>()),
      m_pCommLogs{std::make_unique<CCommLogDlg>(COMMLOG_REALTIME), std::make_unique<CCommLogDlg>(COMMLOG_ACTREPORT)},
      m_pGeneralRequest(std::make_unique<CPopupRequest>()),
      m_pGeneralNotice(std::make_unique<CNoticePopup>()),
      m_pRightsNotice(std::make_unique<CNoticePopup>()),
      m_pSystemMessageRequest(std::make_unique<CPopupRequest>()),
      m_pBucketStore(std::make_unique<CBucketOrderMgr>()) {
    InstallWndHooks();
    // The trade views' callback object, the frame manager's trade-service
    // interface for its whole life (registered for the trade views in Init).
    m_pTradeViewService = std::make_unique<CHostTradeServiceInterface>();
    // The order and fill report window (its window is made in Init).
    m_pActReport = std::make_unique<CActReportNotifyWnd>();
    // The menu configuration the frame loads (Init) asks the program's own
    // services.
    RegisterProgramMenuServices();
    CreateQuickTradeRecords();
}

void CFrameMgr::OnShowLogViewer() {
    if (m_pLogViewer) m_pLogViewer->ShowViewer(this);
}

void CFrameMgr::OnUpdateShowLogViewer(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPrimaryConnected() && m_pLogViewer); }

void CFrameMgr::ReloadUserStores(const CString& folder) {
    if (m_pStrategyHistory && !folder.IsEmpty()) {
        // A later login reads the file anew: what was entered since the last
        // read goes to that file first, so that the read does not drop it.
        if (!m_pStrategyHistory->GetPath().IsEmpty())
            m_pStrategyHistory->Save();
        m_pStrategyHistory->Load(folder);
        NotifyStrategyTrackViews();
    }
}

void CFrameMgr::AddStrategyTrackView(CViewStrategyTrack* pView) {
    if (pView && std::find(m_strategyTrackViews.begin(), m_strategyTrackViews.end(), pView) == m_strategyTrackViews.end())
        m_strategyTrackViews.push_back(pView);
}

void CFrameMgr::RemoveStrategyTrackView(CViewStrategyTrack* pView) {
    std::erase(m_strategyTrackViews, pView);
}

void CFrameMgr::NotifyStrategyTrackViews() {
    // A view may leave while another reloads: each is looked up again.
    const std::vector<CViewStrategyTrack*> views = m_strategyTrackViews;
    for (CViewStrategyTrack* view : views)
        if (std::find(m_strategyTrackViews.begin(), m_strategyTrackViews.end(), view) != m_strategyTrackViews.end())
            view->Reload();
}

CFrameMgr::~CFrameMgr() {
    // Without a window nothing was shown or changed: nothing is written. The
    // entries of the logs written so far are in their files.
    FlushCommLogs();
    DestroyQuickTradeBars(FALSE);
    DropAccountStore();
    if (m_pTradeViewService && QVGetTradeServiceUtil() == m_pTradeViewService.get()) QVSetTradeServiceUtil(nullptr);
    if (m_pTradeSvcConfigs)
        QVSetReportConfigUtil(nullptr);
}

BOOL CFrameMgr::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CXTPFrameWnd::PreCreateWindow(cs)) return FALSE;
    // The window gets a class of its own name, so that another instance can
    // find it with FindWindow.
    static CString className;
    className = GetFrameMgrClassName();
    WNDCLASS wc{};
    if (!::GetClassInfo(AfxGetInstanceHandle(), cs.lpszClass, &wc)) return FALSE;
    wc.lpszClassName = className.GetString();
    if (!::GetClassInfo(AfxGetInstanceHandle(), className, &wc) && !AfxRegisterClass(&wc)) return FALSE;
    cs.lpszClass = className.GetString();
    // The title is the key of the user data folder: a second start on the
    // same folder looks for this class with this title, so that a copy on
    // another folder is never the one that gets its command line.
    static CString title;
    title = GetInstanceKey();
    cs.lpszName = title.GetString();
    return TRUE;
}

BOOL CFrameMgr::Init(int extraFrames) {
    CTimeCostLog scope("CFrameMgr::Init");
    // 1. The hidden window.
    m_nExtraFrames = extraFrames;
    if (!Create(nullptr, "", 0, rectDefault, nullptr, nullptr)) return InitFailed("window");
    //    The user's kept settings, before anything reads them.
    LoadUserSettings();
    // 2. Own command bars, tray menu and owned windows: built with the frame
    //    manager's owned windows (not yet part of the program). The
    //    communication logs open with their first entries; the start
    //    message's dialog (its window on first use).
    if (!CreateCommandBars()) return InitFailed("command bars");
    OpenCommLogs();
    CreateMsgRecordDlg();
    CreateStartMessageDlg();
    // 3. The managers' second initialisation, on this thread.
    CQvcMgr* mgr = GetQvcMgr();
    if (!mgr || !mgr->InitPos(this)) return InitFailed("managers");
    m_bManagersUp = TRUE;
    //    Update downloads left in the Download folder by an earlier run.
    if (m_pInstalledApps) m_pInstalledApps->ScanDownloads();
    // 4. The trade connection's menu in the tray menu: with the trade library.
    // 5. Stock manager, menu configuration, default pane modes.
    if (!g_pStockMgr || !g_pStockMgr->CreateNotifyWnd(this) || !g_pStockMgr->Init()) return InitFailed("stock manager");
    //    The order and fill report window: a hidden child (id 338) that
    //    the stock manager hands the message service's reports.
    if (m_pActReport && !m_pActReport->GetSafeHwnd() && !m_pActReport->CreateNotifyWnd(this))
        Log().Write(QVLOG_ERROR, "CFrameMgr::Init: the order report window was not created");
    g_pStockMgr->AddNotifyWnd(m_hWnd);
    //    The trade library's stock manager hears the quotes through it
    //    (registered already when the relay existed at the managers' pass).
    CMgrVT2::JoinQuoteRelay();
    if (!GetMenuConfig()->Load()) return InitFailed("menu configuration");
    m_bMenuConfigLoaded = TRUE;
    //    The recent symbols, before the login reads the symbol table (ids
    //    that cannot be checked yet are kept).
    GetSymbolHistory().Load();
    //    The default settings of every pane mode, from the user's def.xml.
    RegisterDefaultPaneRecordStore();
    GetQvcPathMgr().LoadDefaultPaneRecord();
    //    The quick-trade dialogs' settings, from the user's file.
    LoadQuickTradeBars();
    // 6. Every start begins in the simplified interface.
    m_nSimpleMode = 1;
    // 7. The trade colour set of the program into the trade library's table.
    LoadTradeColors();
    // 8. The trade library's stock manager (made by the trade connection's
    //    second initialisation) with its quote pool for this application.
    m_bOwnTradeStocks = StockMgr() == nullptr;
    if (CStockMgr2* stocks = CStockMgr2::Create(m_hWnd, 1); !stocks || !stocks->Init(GetQvAppId()))
        return InitFailed("trade stock manager");
    m_bTradeStocksUp = TRUE;
    //    Its window hears the trade notifications (0x496) of the trading services.
    if (CMgrVT2* trade = GetMgrVT2(); trade && StockMgr() && StockMgr()->GetSafeHwnd())
        trade->RegisterNotifyWnd(WM_VT_TRADE_NOTIFY, StockMgr()->GetSafeHwnd());
    // 9-13. Trade library, order basket, strategy store and auxiliary
    //    interface: with the trade library. The customer's multi-account
    //    store, kept for the whole run and registered with the trade library.
    //    The trade views' callback object, handed to every trade view made
    //    from now on.
    if (!GetAccountMgr()) {
        SetAccountMgr(std::make_unique<CAccountMgr>());
        m_bOwnAccountStore = TRUE;
    }
    CDealMgr::SetAccMgrIF(GetAccountMgr());
    QVSetTradeServiceUtil(m_pTradeViewService.get());
    //     The quick reports the mini trade's quote tabs show.
    RegisterQuickReportTabs();
    // 14. The mini-mode hot keys from the user's hot-key file, registered
    //     with the hook library.
    ReloadHotkeys();
    // 15. This window alone filters dialog keys of the common library.
    qvSetFilterHwnd(m_hWnd);
    //     The application interface of hosted components.
    CreateHostService();
    //     The floating trade book, hidden until asked for, is made after the
    //     main frame's first paint (EnsureTradeBookBar) or by its command.
    // 16. The plug-in registry and host (the hidden redirect window of the
    //     page map is made when the first login asks for the page map, so
    //     that no browser engine starts before it is needed).
    InitPlugins();
    // 17. The server-time event of the quote service, which drives the
    //     clock listeners and the status bar clocks; the watchdog and the
    //     day-start alert reset.
    StartClockEvents();
    StartClockTimers();
    // 18. The bridge to the US-market companion program, kept for the run.
    CreateCompanionBridge();
    return TRUE;
}

void CFrameMgr::LoadUserSettings() {
    if (CUserSettings* settings = GetUserSettingStore()) settings->LoadSave(TRUE);
}

void CFrameMgr::CreateCompanionBridge() {
    m_pCompanion = std::make_unique<CTarvelUSNamedPipeMgr>();
    m_pCompanion->Init(this, kCompanionBridgeId);
    // Its installation needs the broker's download address; the download runs
    // in the program-version dialog.
    m_pCompanion->SetInstallableCheck([this] { return !GetCompanionDownloadUrl().IsEmpty(); });
    m_pCompanion->SetDownloadHandler([this] { OpenVersionDialog(); });
    // The companion's order entry from a quote opens in the active main frame.
    m_pCompanion->SetQuoteOrderHandler(
        [this](const CString& symbol, char side, double price) { OpenOrderFromQuote(*this, symbol, side, price); });
}

// The companion program's order from a quote: the first main frame's order
// entry for the symbol at the price, buy for side 'B', sell for 'S', a ready
// order of either side for any other; the frame comes to the top. FALSE
// without a main frame, a known symbol or a trade pane that takes it.
static BOOL OpenOrderFromQuote(CFrameMgr& mgr, const CString& symbol, char side, double price) {
    CMainFrame* frame = mgr.GetMainFrame(0);
    if (!frame || !frame->GetSafeHwnd() || !g_pStockMgr) return FALSE;
    CStockKey* key = nullptr;
    if (!g_pStockMgr->NewStockKey(symbol, &key, 1) || !key) return FALSE;
    std::unique_ptr<CStockKey> owned(key);
    const UINT command = side == 'B' ? 6621u : side == 'S' ? 6622u : 7125u;
    if (!frame->OpenOrderEntryAtPrice(key, price, command, FALSE)) return FALSE;
    frame->BringWindowToTop();
    return TRUE;
}

BOOL CFrameMgr::CreateMainFrames(int kind, LPARAM param) {
    if (!m_hWnd || m_nFramesLocked) return FALSE;
    const int allowed = std::max(1, ScreenCount() + m_nExtraFrames);
    const int open = GetMainFrameCount();
    if (open >= 2 * allowed) {
        _qvSetErrCode(kErrTooManyFrames);
        CString title;
        title.LoadString(kAppTitleString);
        qvShowMessage(m_hWnd, kMsgTooManyFrames, MB_OK, 2, title.GetString());
        return FALSE;
    }
    int count = 1;
    if (kind == 0) {
        count = allowed - open;
        if (m_nStartFrameCount != 0 && m_nStartFrameCount < count) count = m_nStartFrameCount;
    }
    for (int i = 0; i < count; ++i) {
        const int index = NextScreenIndex();
        auto* frame = new CMainFrame;
        frame->SetFrameNumber(index);
        // A frame whose creation fails destroys its window and, with it,
        // itself (PostNcDestroy): it is not touched again.
        if (!frame->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
        m_mainFrames.push_back(frame);
        frame->InitialShow(kind, reinterpret_cast<HWND>(param));
        ApplyHotkeyTexts();
        // A new window names its screen tabs after their start pages.
        if (kind == 1) frame->UpdateScreenTabTitles();
        ShowQueryScreenOfNewFrame(frame);
        if (kind == 2)
            frame->SendMessage(WM_COMMAND, kCmdNewWindowPage, 0);
        else if (kind == 3)
            frame->SendMessage(WM_COMMAND, kCmdNewFramePage, 0);
    }
    // The stock manager's colour scheme (what the mini-mode library and the
    // stock manager's interface hand out) is the first main frame's.
    if (g_pStockMgr) g_pStockMgr->SetColorSet(m_mainFrames.empty() ? nullptr : m_mainFrames.front()->GetColorSet());
    if (!m_mainFrames.empty()) ActivateMainFrame(kind != 0 ? m_mainFrames.back() : m_mainFrames.front());
    return TRUE;
}

void CFrameMgr::ShowQueryScreenOfNewFrame(CMainFrame* frame) {
    // Logged in with an account-query service: the frame shows the query
    // screen's tab and its page, as the frames open at the login do.
    IAppServices* app = GetAppServices();
    const int queryKind = app ? app->GetQueryLoginKind() : 0;
    if (queryKind == 0 || !QVSIsLogin() || !frame->IsQueryPaneAvailable(TRUE, kQueryScreenIndex)) return;
    CString url;
    if (frame->LookupMapText(queryKind, url) && !url.IsEmpty()) frame->LoadScreenPage(kQueryScreenIndex, url, 0);
}

void CFrameMgr::ActivateMainFrame(CMainFrame* frame) {
    if (!frame || !frame->m_hWnd) return;
    frame->BringWindowToTop();
    frame->SetActiveWindow();
}

CMainFrame* CFrameMgr::GetMainFrame(int index) const {
    if (index < 0 || index >= GetMainFrameCount()) return nullptr;
    return m_mainFrames[static_cast<size_t>(index)];
}

CWnd* CFrameMgr::GetMainFrameWnd(int index) const { return GetMainFrame(index); }

CWnd* CFrameMgr::FindActiveMainFrameWnd() const { return FindActiveMainFrame(); }

ICompanionBridge* CFrameMgr::GetCompanion() const { return m_pCompanion.get(); }

BOOL CFrameMgr::SendToMainFrames(UINT msg, WPARAM wParam, LPARAM lParam, BOOL checkBroadcast) {
    // The application's broadcast switch belongs to the frame manager's
    // private messages; until it exists nothing is broadcast on request.
    if (checkBroadcast) return FALSE;
    if (m_mainFrames.empty()) return FALSE;
    // A frame may go away while it handles the message: walk a copy.
    const std::vector<CMainFrame*> frames = m_mainFrames;
    for (CMainFrame* frame : frames)
        if (std::find(m_mainFrames.begin(), m_mainFrames.end(), frame) != m_mainFrames.end())
            frame->SendMessage(msg, wParam, lParam);
    return TRUE;
}

BOOL CFrameMgr::RemoveMainFrame(CMainFrame* frame) {
    auto it = std::find(m_mainFrames.begin(), m_mainFrames.end(), frame);
    if (it == m_mainFrames.end()) return FALSE;
    // The mini window moves to the next frame before this one goes.
    RebindMiniWindow(frame);
    m_mainFrames.erase(it);
    // The stock manager never keeps the scheme of a frame that is gone.
    if (g_pStockMgr) g_pStockMgr->SetColorSet(m_mainFrames.empty() ? nullptr : m_mainFrames.front()->GetColorSet());
    // Nor does the floating symbol window, which paints in the first frame's.
    if (m_pFloatingSymbol && m_pFloatingSymbol->GetColorScheme() == frame->GetColorSet())
        m_pFloatingSymbol->SetColorScheme(m_mainFrames.empty() ? nullptr : m_mainFrames.front()->GetColorSet());
    if (m_mainFrames.empty()) {
        // The last main window is gone: the program closes.
        m_nFramesLocked = 1;
        OnAllMainFramesClosed();
    }
    return TRUE;
}

int CFrameMgr::NextScreenIndex() const {
    for (int index = 1;; ++index) {
        const bool used = std::any_of(m_mainFrames.begin(), m_mainFrames.end(),
                                      [index](const CMainFrame* f) { return f->GetScreenIndex() == index; });
        if (!used) return index;
    }
}

CMainFrame* CFrameMgr::FindActiveMainFrame() const {
    const HWND active = ::GetActiveWindow();
    for (CMainFrame* frame : m_mainFrames)
        if (frame->m_hWnd && frame->m_hWnd == active) return frame;
    for (CMainFrame* frame : m_mainFrames)
        if (frame->m_hWnd) return frame;
    return nullptr;
}

int CFrameMgr::IsSimpleMode() const {
    return m_nSimpleMode;
}

void CFrameMgr::SetSimpleMode(int value) {
    if (IsSimpleMode() == value) return;
    m_nSimpleMode = value;
    SendToMainFrames(0x5B1, 2, 0, FALSE);
}

void CFrameMgr::ApplyLoginState(int state, LPCSTR text) {
    if (state != FRAMEMGR_LOGGED_OUT && state != FRAMEMGR_LOGGED_IN) return;
    LogLoginState(state);
    // Hosted components hear of each change once (0 logged in, 1 out).
    if (state != m_nHostLoginState) {
        m_nHostLoginState = state;
        if (m_pHostService) m_pHostService->NotifyLogin(state == FRAMEMGR_LOGGED_IN ? 0 : 1);
    }
    // The dialog bar, the trade windows and the order basket follow the login
    // state; they come with the trade library.
    ApplyQuickTradeLoginState(state, text);
    ApplyBasketLoginState(state, text);
    // The plug-ins hear of a trading service's login and logout once (every
    // main frame reports the same change).
    const CString service = text ? text : "";
    if (!service.IsEmpty() && (state != m_nPluginTradeState || service != m_strPluginTradeService)) {
        m_nPluginTradeState = state;
        m_strPluginTradeService = service;
        NotifyPluginsUIAction(state == FRAMEMGR_LOGGED_IN ? 5 : 3, 0);
        if (m_pTradeBookBar) m_pTradeBookBar->SetLoginState(state == FRAMEMGR_LOGGED_IN, service);
        // Commands that start or wake the companion wait for a trading login.
        if (m_pCompanion) m_pCompanion->OnTradeLogin(state == FRAMEMGR_LOGGED_IN);
        else if (state == FRAMEMGR_LOGGED_IN) Log().Write(QVLOG_INFO, "TarvelUS SilentDownload No Need!");
    }
}

BOOL CFrameMgr::PreTranslateMessage(MSG* pMsg) {
    // The alert history window and the mini window get the message first once
    // they exist; then the kit frame.
    if (MgrAlert* alerts = GetMgrAlert(); alerts && alerts->FilterMessage(pMsg)) return TRUE;
    // The mini window while the program has just gone from normal to mini.
    if (m_pMiniWnd && m_pMiniWnd->GetHwnd() && m_nMiniState == 1 && m_nMiniPrevState == 0 &&
        m_pMiniWnd->PreTranslateMessage(pMsg))
        return TRUE;
    return CXTPFrameWnd::PreTranslateMessage(pMsg);
}

void CFrameMgr::SaveExitSettings() {
    // The application's registry key (the framework's profile).
    CWinApp* app = AfxGetApp();
    if (!app) return;
    app->WriteProfileInt("Settings", "VerType", m_nSimpleMode);
    char type[261] = {};
    const CString text = QVSGetUserInfo(31, type, sizeof(type)) ? CString(type) : CString("Normal");
    app->WriteProfileString("Settings", "TarvelAPType",
                            !text.IsEmpty() && text.CompareNoCase("<ECCenter/>") != 0 ? "EC" : "");
}

void CFrameMgr::OnDestroy() {
    CTimeCostLog scope("CFrameMgr::OnDestroy");
    StopClockEvents();
    // The notices go first: they are owned by this window.
    DestroyNotices();
    KillTimer(3);
    KillTimer(4);
    KillTimer(5);
    qvHookStop();
    if (m_pMiniWnd) {
        mDestroyMiniTarvel(m_pMiniWnd);
        m_pMiniWnd = nullptr;
    }
    // The floating symbol window after the mini window it stood beside.
    if (m_pFloatingSymbol && m_pFloatingSymbol->GetSafeHwnd()) m_pFloatingSymbol->DestroyWindow();
    m_pFloatingSymbol.reset();
    // The plug-ins go before the windows and managers they may use.
    UnloadPlugins();
    // The symbol alerts let go of the host before it goes.
    FiniSymbolAlerts();
    m_pHostService.reset();
    if (m_pCompanion) m_pCompanion->Close();
    m_pCompanion.reset();
    HideTrayIcons();
    m_pTradeTray.reset();
    m_pConnTray.reset();
    // The owned windows go with this window.
    if (m_pLogViewer && m_pLogViewer->GetSafeHwnd()) m_pLogViewer->DestroyWindow();
    m_pLogViewer.reset();
    DestroyStartMessageDlg();
    DestroyTradeBookBar();
    if (m_pUserCenter && m_pUserCenter->GetSafeHwnd()) m_pUserCenter->DestroyWindow();
    m_pUserCenter.reset();
    if (m_pCompanionSetup && m_pCompanionSetup->GetSafeHwnd()) m_pCompanionSetup->DestroyWindow();
    m_pCompanionSetup.reset();
    CloseCommLogs();
    m_pMsgRecord.reset();
    // The quick-trade dialogs go first and their settings are written while
    // the user's folder is still known.
    DestroyQuickTradeBars(TRUE);
    // The basket dialog, then the basket's last save.
    DestroyBasket();
    // 5. The trade library's option and futures lists and its quote pool
    //    (when Init brought the pool up).
    if (m_bTradeStocksUp) {
        CStockMgr2::arrOption.RemoveAll();
        CStockMgr2::arrFutures.RemoveAll();
        if (CStockMgr2* stocks = StockMgr()) stocks->Fini();
        if (m_bOwnTradeStocks) CStockMgr2::Destroy();
    }
    m_bTradeStocksUp = m_bOwnTradeStocks = FALSE;
    // 1-4. Other timers, notice pop-up, plug-ins and symbol alerts: with
    //      those parts.
    // 6. Menu configuration, then the stock manager.
    if (m_bMenuConfigLoaded) {
        GetMenuConfig()->Clear();
        m_bMenuConfigLoaded = FALSE;
    }
    // The order report window leaves the stock manager's list before that goes.
    if (m_pActReport && m_pActReport->GetSafeHwnd()) m_pActReport->DestroyWindow();
    m_pActReport.reset();
    if (CStockMgr* stockMgr = g_pStockMgr) {
        stockMgr->RemoveNotifyWnd(m_hWnd);
        // Relays that arrive from now on are dropped (RelayToStockMgr).
        g_pStockMgr = nullptr;
        stockMgr->Fini();
        delete stockMgr;
    }
    // 7. The interface flag at exit and the recent symbols, while the
    //    application's profile is still open.
    SaveExitSettings();
    GetSymbolHistory().Close();
    // The report library no longer reads a configuration of the cache, the
    // trade views no longer get the callback object.
    QVSetReportConfigUtil(nullptr);
    if (QVGetTradeServiceUtil() == m_pTradeViewService.get()) QVSetTradeServiceUtil(nullptr);
    m_pTradeSvcConfigs.reset();
    // The multi-account store is saved once more to its own path and goes.
    DropAccountStore();
    // The entered strategies go to the file they were read from.
    if (m_pStrategyHistory) {
        m_pStrategyHistory->Save();
        m_pStrategyHistory.reset();
    }
    // 8. The managers' termination.
    if (m_bManagersUp) {
        if (CQvcMgr* mgr = GetQvcMgr()) mgr->Term();
        m_bManagersUp = FALSE;
    }
    // 9-10. Hook library, plug-in host and companion bridge: with those
    //       parts; the redirect window.
    DestroyRedirectWnd();
    // The closing splash covered the managers' end; nothing is left to wait for.
    if (CQvcMgr* mgr = GetQvcMgr()) mgr->StopSplash();
    CXTPFrameWnd::OnDestroy();
}

// ---- services of the frame manager to the start-up and the main frames ----

BOOL CFrameMgr::LoadTradeColors() {
    std::string text;
    if (!sorvik::res::XmlResource(kTradeColorResource, text) || text.empty()) return FALSE;
    return CTradeColor::SetColor(text.c_str());
}

BOOL CFrameMgr::SetupReportConfig() {
    CDealMgr* deals = DealMgr();
    if (!deals) return FALSE;
    const CString tsid = deals->GetActServiceTSID();
    CTradeSvcConfig* config = tsid.IsEmpty() ? nullptr : GetTradeSvcConfig(tsid);
    if (config) QVSetReportConfigUtil(config);
    // The reports follow the active service's broker type, found or not: 1
    // for a broker that takes orders on its web trade page, 0 for one that
    // takes them from the program's order bar (none without a service).
    ReportSetBrokerType(tsid.IsEmpty() ? 0 : deals->GetTradeBarType(tsid));
    return config != nullptr;
}

void CFrameMgr::SaveBookmarkGroups() {
    for (CMainFrame* frame : m_mainFrames)
        if (frame) frame->RememberBookmarkCategory();
}

void CFrameMgr::ReloadColorList(CMainFrame* frame, int which) {
    if (!frame) return;
    if (CColorSet* scheme = frame->GetColorSet()) {
        if (which == 1) scheme->ReloadFieldRules();
        else if (which == 2) scheme->ReloadSymbolColors();
    }
    if (!frame->GetSafeHwnd()) return;
    frame->SendMessageToDescendants(CMainFrame::kMsgColorsChanged, 0, 0, TRUE);
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
}

void CFrameMgr::ReloadColorLists(int which) {
    for (CMainFrame* frame : m_mainFrames) ReloadColorList(frame, which);
}
