// CMainFrame: window class, creation, first showing, closing and destruction,
// window-size handling and accessors.
#include "app/mainframe/lastpagesdlg.h"
#include "app/mainframe/mainframe.h"
#include "qvminiapp/miniwnd.h"
#include "pages/dialogs/pagefiledlg.h"
#include "pages/dialogs/commonpagedlg.h"
#include "pages/view/paneservices.h"
#include "pages/dialogs/newpagedlg.h"
#include "pages/dialogs/pagenumberdlg.h"
#include "pages/dialogs/exportdlgs.h"
#include "pages/records/pagelayout.h"
#include "win32/afxdlgs.h"

#include "app/mainframe/aboutdlg.h"
#include "app/mainframe/adapterinfodlg.h"
#include "common/base/appwnd.h"
#include "common/symbol/symboleditbar.h"
#include "app/managers/qvcmgr.h"
#include "app/doc/childframe.h"
#include "common/frame/framemgrservices.h"
#include "app/mainframe/mainstatusbar.h"
#include "trade/connection/changepwddlg.h"
#include "app/mainframe/menubuilder.h"
#include "common/menu/menuconfig.h"
#include "app/mainframe/recentpagelist.h"
#include "common/frame/monitorlist.h"
#include "app/doc/pagedoctemplate.h"
#include "app/doc/qvdoc.h"
#include "pages/view/qvview.h"
#include "pages/view/pageviewwnd.h"
#include "pages/dialogs/savepagedlg.h"
#include "common/base/appservices.h"
#include "app/mainframe/timesectionbar.h"
#include "app/mainframe/noticebar.h"
#include "app/mainframe/framehostservice.h"
#include "web/qvhtmlctrl.h"
#include "pages/view/paneframe.h"
#include "common/menu/tradeconfigkeys.h"
#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "common/stock/exchauthdlg.h"
#include "common/stock/stockmgr.h"
#include "dizi/gifanimation.h"
#include "info/msghtmlbuilder.h"
#include "info/usersettings.h"
#include "kit/xtpcommandbarsdefs.h"
#include "kit/xtpedit.h"
#include "pages/dialogs/closechoicedlg.h"
#include "common/base/sysparam.h"
#include "qvcommon/qvcommon.h"
#include "common/base/qvcpathmgr.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "win32/afxext.h"
#include "win32/dlg.h"
#include "win32/preview.h"
#include "win32/doc.h"
#include "win32/wndtest.h"
#include "zirevu/dbchecker.h"
#include "trade/orderentry/tradepage.h"
#include "trade/orderentry/tradepanemanager.h"
#include "app/mainframe/tradepaneswitch.h"
#include "chart/databar.h"
#include "app/mainframe/matchreportbarhost.h"
#include "app/mainframe/newsbarhost.h"
#include "info/newsbarmodedata.h"
#include "trade/fillbar/matchreportbardata.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"

IMPLEMENT_DYNCREATE(CMainFrame, CXTPMDIFrameWnd)

namespace {

constexpr UINT kStrAppTitle = 57344;
constexpr UINT kStrAskClose = 230;
constexpr UINT kStrCreateFailed = 35021;
constexpr UINT kTemplatePage = 2;
constexpr UINT kIdleTimerMs = 250;
constexpr int kFloatAway = 3000;  // floating bars start off screen

// One docking bar of the frame: template, caption string and bar id.
struct DockBarSpec {
    // A pointer to member, so that one constant table serves each frame object: this->*dock.member
    // reaches the slot of the frame at hand.
    CControlBar* CMainFrame::*member;
    UINT templateId;
    UINT caption;
    UINT barId;
    // The place also decides when the bar's window is made. CreateDockingBars makes the
    // FloatHidden rows when its argument is TRUE and the DockBottomHidden rows when it is FALSE.
    enum Place { FloatHidden, DockBottomHidden } place;
};

// The table drives four steps that must agree: OnCreate constructs the objects, CreateDockingBars
// makes their windows, OnDestroy takes the windows down and the destructor deletes the objects. A
// new row needs its class in OnCreate's selection, and a class that is not a CDialogBar also needs
// its own branch in CreateDockingBars.
const DockBarSpec kDockBars[] = {
    {&CMainFrame::m_inspectorBar, 9484, 44300, 59425, DockBarSpec::FloatHidden},
    {&CMainFrame::m_messageBar, 9486, 44301, 59429, DockBarSpec::FloatHidden},
    {&CMainFrame::m_htmlBar, 9486, 44301, 59429, DockBarSpec::FloatHidden},
    {&CMainFrame::m_noticeBar, 9486, 44302, 59430, DockBarSpec::FloatHidden},
    {&CMainFrame::m_newsBar, 9486, 44302, 59431, DockBarSpec::DockBottomHidden},
    {&CMainFrame::m_fillReportBar, 9486, 44302, 59440, DockBarSpec::DockBottomHidden},
};

CString AppTitle() { return CStrUtil::LoadResourceString(kStrAppTitle); }

// The quote notifications the news bar takes.
bool IsNewsNotification(WPARAM kind) {
    // One message, WM_QUOTE_NOTIFY, carries many kinds of notification. OnWndMsg makes the news
    // bar for these five only, so a kind left out here does not cause the bar to be made.
    switch (static_cast<int>(kind)) {
    case VDS_NEWS:
    case VDS_NEWS_SYNC:
    case VDS_NEWS_DAYS:
    case VDS_NEWS_HEADLINE:
    case VDS_NEWS_HEADLINES: return true;
    default: return false;
    }
}

// Holds the frame's layouts from its making to Release (or its end): the
// layouts asked for meanwhile run once then.
class LayoutHold {
public:
    // The frame counts its holds, so a LayoutHold may be made while another one is alive; the
    // layout then waits for the last of them.
    explicit LayoutHold(CMainFrame& frame) : m_frame(&frame) { frame.HoldLayout(); }
    ~LayoutHold() { Release(); }
    // A copy would release the same hold a second time and bring the frame's count down too early.
    LayoutHold(const LayoutHold&) = delete;
    LayoutHold& operator=(const LayoutHold&) = delete;
    // May be called more than once: the pointer is cleared after the first release, so the
    // destructor does nothing after an explicit Release. On an early return, as in OnCreate's
    // failures, the destructor is what gives the hold back.
    void Release() {
        if (m_frame) m_frame->ReleaseLayout();
        m_frame = nullptr;
    }

private:
    CMainFrame* m_frame;
};

} // namespace

// The bar objects exist from OnCreate on, but the windows of the floating ones are made only when
// one of these getters is first called. Before the frame has a window nothing is made, and the
// getter returns the slot as it stands. Code that needs a floating bar's window should come
// through the getter and not read the member.
CMsgHtmlBuilder* CMainFrame::GetMsgHtmlBuilder() const {
    EnsureFloatingBars();
    return dynamic_cast<CMsgHtmlBuilder*>(m_messageBar);
}

CControlBar* CMainFrame::GetToolOptionBar() const {
    EnsureFloatingBars();
    return m_inspectorBar;
}

CControlBar* CMainFrame::GetMessageBar() const {
    EnsureFloatingBars();
    return m_messageBar;
}

CControlBar* CMainFrame::GetHtmlBar() const {
    EnsureFloatingBars();
    return m_htmlBar;
}

CControlBar* CMainFrame::GetNoticeBar() const {
    EnsureFloatingBars();
    return m_noticeBar;
}

// Makes the windows of all floating bars on the first request and then does nothing more. The flag
// stays set whatever CreateDockingBars answers, so a failed creation is not tried again. OnDestroy
// sets the same flag, which keeps a late getter from making windows in a frame that is going down.
// The getters are const, hence the const_cast.
void CMainFrame::EnsureFloatingBars() const {
    if (m_floatingBarsMade || !GetSafeHwnd()) return;
    m_floatingBarsMade = 1;   // set first: making a bar may ask for the bars
    const_cast<CMainFrame*>(this)->CreateDockingBars(TRUE);
}

CMainFrame::CMainFrame() {
    m_commonPageUrls.SetSize(20);
    m_commonPageNames.SetSize(20);
}

CMainFrame::~CMainFrame() {
    SetQueryLogin("", "");
    delete m_recentList;
    delete m_toolMgr;
    delete m_menuBuilder;
    ReleaseBusyAnimation();
    delete m_statusBar;
    for (const DockBarSpec& dock : kDockBars) {
        // A reference to the frame's own slot, so that the null below is written to the member and
        // not to a local copy.
        CControlBar*& bar = this->*dock.member;
        delete bar;
        bar = nullptr;
    }
    delete m_seventhBar;
    delete m_frameSymbolBar;
    delete m_newsBarData;
    delete m_matchReportBarData;
    // The templates belong to the document manager.
    delete m_docManager;
    // Null already when OnDestroy has run, since that deletes the control and clears the pointer;
    // deleting null does nothing. This line serves a frame whose window never came to OnDestroy.
    delete m_hiddenHtml;
    ClearHtmlPool();
    delete m_hostService;
    // The colour set is ended through its own Destroy and not with delete, and only after the bars
    // and HTML controls of the frame are gone.
    if (m_colorSet) m_colorSet->Destroy();
}

// Gives the frame the window class szMainWndClass, made as a copy of the class the base has chosen
// with other extra bytes, icon and name. The base must run first because it fills cs.lpszClass,
// from which the copy starts. The class is registered only when GetClassInfo does not find it, so
// a second main frame in the process uses the one already there.
BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // The frame writes its whole title itself (OnUpdateFrameTitle).
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    cs.style |= WS_CLIPCHILDREN;
    if (!CXTPMDIFrameWnd::PreCreateWindow(cs)) return FALSE;

    WNDCLASS wc{};
    HINSTANCE hInst = AfxGetInstanceHandle();
    if (!::GetClassInfo(hInst, szMainWndClass, &wc)) {
        if (!::GetClassInfo(hInst, cs.lpszClass, &wc)) return FALSE;
        // Four bytes hold one 32-bit value at offset 0. OnCreate stores the frame number there
        // with SetWindowLong, which would fail without this room.
        wc.cbWndExtra = 4;
        wc.hIcon = ::LoadIcon(hInst, MAKEINTRESOURCE(2));
        wc.lpszClassName = szMainWndClass;
        if (!AfxRegisterClass(&wc)) return FALSE;
    }
    cs.lpszClass = szMainWndClass;
    return TRUE;
}

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    if (!CXTPMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
    // Keys are translated by the command bars only once they hold their own
    // accelerators.
    CXTPCommandBars* bars = GetCommandBars();
    // The base loads an accelerator table of its own in LoadFrame. Clearing it leaves the keys to
    // the command bars alone; if their shortcut manager holds no default accelerators the base's
    // table stays, since otherwise no shortcut would work.
    if (bars && bars->GetShortcutManager() && bars->GetShortcutManager()->GetDefaultAccelerator()) m_hAccelTable = nullptr;
    return TRUE;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
    CMenu* pWindowMenu = nullptr;
    if (!m_hMenuDefault) {
        CMenu* menu = GetMenu();
        int count = menu ? menu->GetMenuItemCount() : 0;
        // The window menu is the third popup from the right: with 7 items in the menu bar it is
        // the one at index 4. With fewer than three items, or when the frame already has a default
        // menu, the client area is created without a window menu.
        if (count >= 3) pWindowMenu = menu->GetSubMenu(count - 3);
    }
    return CreateClient(lpcs, pWindowMenu);
}

// Null tells the MDI base that there is no popup in which to list the open child windows.
HMENU CMainFrame::GetWindowMenuPopup(HMENU) { return nullptr; }

// Looks at a few messages before the kit frame gets them. Only kMsgRebuildBookmarkBars ends here,
// with the result 1. The steps of message 1457 and the news notifications are acted on and then
// passed on, so their entries in the message map still run.
BOOL CMainFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Every bookmark bar is rebuilt after the bookmark file changed, and
    // after a login (step 4 of its end).
    // The side pane follows the active document (1457 with 1).
    if (message == 1457 && wParam == 1) OnSidePaneDocumentMessage();
    if (message == kMsgRebuildBookmarkBars || (message == 1457 && wParam == 4)) {
        RestoreBookmarkBar();
        if (message == kMsgRebuildBookmarkBars) {
            if (pResult) *pResult = 1;
            return TRUE;
        }
    }
    // A news notification finds the news bar made (the frame is told before it).
    if (message == WM_QUOTE_NOTIFY && IsNewsNotification(wParam)) EnsureNewsBar();
    // The kit frame hands the command bars every message first.
    return CXTPMDIFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
}

void CMainFrame::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    // The kit frame tells the command bars first, then the base.
    CXTPMDIFrameWnd::OnSetPreviewMode(bPreview, pState);
}

// ---- creation ----

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Here and in the later steps, -1 makes the creation of the window fail. What has been made by
    // then stays in the members and is freed by the destructor, so the early returns delete
    // nothing themselves.
    if (CXTPMDIFrameWnd::OnCreate(lpCreateStruct) == -1) {
        qvShowMessage(m_hWnd, kStrCreateFailed);
        return -1;
    }
    // The colour scheme of this frame's windows: the built-in presets, the
    // stored preset selected once the settings are read (InitialShow).
    if (!m_colorSet) {
        m_colorSet = new CColorSet;
        if (!GetQvcPathMgr().LoadColorPresets(m_colorSet)) {
            _qvSetErrCode(35001);
            return -1;
        }
        // InitialShow repeats these two calls after LoadSettings, because m_colorPreset may have
        // changed by then. The choice made here serves the windows created before that.
        m_colorSet->SetPreset(m_colorPreset);
        m_colorSet->SelectPreset(m_colorPreset);
    }

    // The drawing tools of every chart window of this frame.
    if (!m_toolMgr) {
        m_toolMgr = new CToolMgr;
        if (!m_toolMgr->Create(this)) {
            qvShowMessage(m_hWnd, kStrCreateFailed);
            return -1;
        }
    }

    // The page template over the page document, child frame and page view.
    m_docManager = new CDocManager;
    m_pageTemplate = new CPageDocTemplate(kTemplatePage, RUNTIME_CLASS(CqvDoc), RUNTIME_CLASS(CChildFrame),
                                          RUNTIME_CLASS(CqvView));
    m_pageTemplate->SetMainFrame(this);
    m_docManager->AddDocTemplate(m_pageTemplate);
    // The data template (resource 1014): the trade page of screen 4.
    m_dataTemplate = CreateTradePageTemplate(this);
    m_docManager->AddDocTemplate(m_dataTemplate);

    SetWindowText(AppTitle());
    ::SetWindowLong(m_hWnd, 0, m_frameNumber);

    // The recently opened pages of this frame's user.
    m_recentList = new CRecentPageList;
    m_recentList->SetCapacity(8);
    m_recentList->Load(m_registry);

    m_statusBar = new CMainStatusBar;
    if (!m_newsBarData) m_newsBarData = new CNewsBarModeData;
    if (!m_matchReportBarData) {
        m_matchReportBarData = new CMatchReportBarData;
        m_matchReportBarData->Normalize();
    }
    // Only the objects are made here; their windows come from CreateDockingBars, which recognises
    // the classes chosen in this chain by dynamic_cast. The rows are told apart by their member
    // pointer because several share a template and a caption. Each of the six present members has
    // a class of its own, so the final CDialogBar is for a row added without one.
    for (const DockBarSpec& dock : kDockBars)
        this->*dock.member = dock.member == &CMainFrame::m_messageBar     ? static_cast<CControlBar*>(new CMsgHtmlBuilder)
                             : dock.member == &CMainFrame::m_inspectorBar ? new CInspectBar
                             : dock.member == &CMainFrame::m_newsBar      ? new CNewsBarHost
                             : dock.member == &CMainFrame::m_htmlBar      ? new CTimeSectionBar
                             : dock.member == &CMainFrame::m_noticeBar    ? new CNoticeBar
                             : dock.member == &CMainFrame::m_fillReportBar ? new CMatchReportBarHost
                                                                          : new CDialogBar;

    // The bars, the docking bars, the side pane and the trade panes are laid
    // out once, when they are all made.
    LayoutHold layout(*this);
    if (!InitCommandBars()) {
        qvShowErrMessage(m_hWnd);
        return -1;
    }
    // The frame has to allow docking before CreateDockingBars docks a bar in it: in MFC this call
    // makes the dock areas along the edges that DockControlBar looks for.
    EnableDocking(CBRS_ALIGN_ANY);
    // Registers this window with the stock manager. OnClose takes it off again, so the two calls
    // belong together.
    if (g_pStockMgr) g_pStockMgr->AddNotifyWnd(m_hWnd);
    if (!CreateDockingBars()) return -1;
    // The side pane at the left edge, hidden until a document asks for it.
    if (!CreateSidePane()) return -1;
    // The docking trade panes: with the trade library.
    if (DealMgr()) {
        auto* trade = new CTradePaneManager;
        trade->Init(this, &m_registry);
        m_tradePaneManager = trade;
        // The handler captures the frame itself. That holds because OnDestroy deletes the manager,
        // and the handler with it, while the frame object still exists.
        trade->SetMenuChangedHandler([this] { RefreshTradeMenu(); });
        RefreshTradeMenu();
        // The status bar's switch shows and hides the trade panes.
        if (m_statusBar && m_statusBar->m_hWnd) {
            m_tradePaneSwitch = new CTradePaneSwitchWnd;
            // A switch that could not be made completely is logged and kept, and the frame's
            // creation goes on. For this reason later code tests m_tradePaneSwitch->m_hWnd as well
            // as the pointer.
            if (!m_tradePaneSwitch->Create(m_statusBar, trade))
                CQVLog("MainFrame").Write(QVLOG_ERROR, "CMainFrame: the trade-pane switch is incomplete");
        }
    }

    // Released by hand, so that the collected layout runs at this point and the steps below start
    // from a frame already laid out, not from one that is laid out when the function returns.
    layout.Release();
    m_idleTimer = SetTimer(kIdleTimerId, kIdleTimerMs, nullptr);
    PostPagesRestore();
    // (The hidden HTML control and the pool of HTML controls are made when
    // first asked for: mainframe_htmlpool.cpp.)
    CreateHostService();
    return 0;
}

void CMainFrame::PostPagesRestore()
{
    // The start page stays pending (so that command 6013 offers nothing)
    // unless the user asked to be offered the last run's pages at start.
    m_startPagePending = g_pSysParam && g_pSysParam->GetUseLastPageStored() ? 0 : 1;
    // Posted and not sent, so the command runs from the message loop after OnCreate has returned
    // and the frame is complete. OnTimer posts the same command again for kRestoreTimerId.
    PostMessage(WM_COMMAND, kCmdRestorePages, 0);
}

// Makes the windows for one of the two groups in kDockBars. The bar classes have different Create
// functions, so each object is tried against the special classes in turn and what is left is
// treated as a CDialogBar. A message window or inspection bar that fails is logged and passed
// over. A failure of another bar returns FALSE at once, and the rows after it get no window; in
// OnCreate this ends the creation of the frame.
BOOL CMainFrame::CreateDockingBars(BOOL floating) {
    if (!m_barFont.GetSafeHandle()) {
        LOGFONT lf{};
        if (CFont* gui = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)))) gui->GetLogFont(&lf);
        // A negative height asks for characters of that height, without the internal leading that
        // a positive value would include. The font is made once and shared by the bars, so it is a
        // member: SetFont does not copy it, and it has to exist as long as the windows that use
        // it.
        lf.lfHeight = -15;
        m_barFont.CreateFontIndirect(&lf);
    }
    for (const DockBarSpec& dock : kDockBars) {
        // Skips the rows of the other group by comparing two truth values. With floating TRUE, a
        // FloatHidden row gives true != true and goes on, while a DockBottomHidden row gives false
        // != true and is skipped. Comparing floating with FALSE first makes a nonzero value other
        // than 1 count as TRUE too.
        if ((dock.place == DockBarSpec::FloatHidden) != (floating != FALSE)) continue;
        if (auto* message = dynamic_cast<CMsgHtmlBuilder*>(this->*dock.member)) {
            // The message window floats on its own and is hidden until a headline is opened.
            if (!message->Create(this, dock.caption, dock.barId, nullptr))
                CQVLog("MainFrame").Write(QVLOG_ERROR, "CMainFrame: message window not created");
            continue;
        }
        if (auto* news = dynamic_cast<CNewsBarHost*>(this->*dock.member)) {
            // Docked at the bottom and hidden; its switch shows it.
            if (!news->Create(this, dock.caption, dock.barId, nullptr, m_newsBarData)) {
                CQVLog("MainFrame").Write(QVLOG_ERROR, "CMainFrame: news bar not created");
                return FALSE;
            }
            if (m_barFont.GetSafeHandle()) news->SetFont(&m_barFont, FALSE);
            continue;
        }
        if (auto* fills = dynamic_cast<CMatchReportBarHost*>(this->*dock.member)) {
            // Docked at the bottom and hidden; its switch shows it.
            if (!fills->Create(this, dock.caption, dock.barId, nullptr)) {
                CQVLog("MainFrame").Write(QVLOG_ERROR, "CMainFrame: fill-report bar not created");
                return FALSE;
            }
            if (m_barFont.GetSafeHandle()) fills->SetFont(&m_barFont, FALSE);
            continue;
        }
        if (auto* period = dynamic_cast<CTimeSectionBar*>(this->*dock.member)) {
            // The time-section window floats hidden until its page asks to be seen.
            if (!period->Create(this, dock.caption, dock.barId, nullptr)) {
                CQVLog("MainFrame").Write(QVLOG_ERROR, "CMainFrame: time-section window not created");
                return FALSE;
            }
            continue;
        }
        if (auto* notice = dynamic_cast<CNoticeBar*>(this->*dock.member)) {
            // The notice window floats hidden until a trade login announces a notice.
            if (!notice->Create(this, dock.caption, dock.barId, nullptr)) {
                CQVLog("MainFrame").Write(QVLOG_ERROR, "CMainFrame: notice window not created");
                return FALSE;
            }
            if (m_barFont.GetSafeHandle()) {
                notice->SetFont(&m_barFont, FALSE);
                // The check box is a window of its own and does not take over the font set for the
                // window around it.
                notice->GetCheckBox().SetFont(&m_barFont, FALSE);
            }
            continue;
        }
        if (auto* inspect = dynamic_cast<CInspectBar*>(this->*dock.member)) {
            // The inspection bar floats in a frame of its own, in the text
            // font of size 15.
            CFontSet fonts;
            fonts.SetSize(15);
            if (!inspect->Create(this, dock.caption, dock.barId, fonts))
                CQVLog("MainFrame").Write(QVLOG_ERROR, "CMainFrame: inspection bar not created");
            continue;
        }
        // The cast is unchecked. It holds only because the other bar classes have been dealt with
        // above, so an object of a class that is not a CDialogBar must get its branch before this
        // line.
        auto* bar = static_cast<CDialogBar*>(this->*dock.member);
        UINT style = WS_CHILD | CBRS_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
        if (!bar->Create(this, dock.templateId, style, dock.barId)) {
            CQVLog("MainFrame").Write(QVLOG_ERROR, "CMainFrame: docking bar %u not created", dock.barId);
            return FALSE;
        }
        bar->SetWindowText(CStrUtil::LoadResourceString(dock.caption));
        if (m_barFont.GetSafeHandle()) bar->SetFont(&m_barFont, FALSE);
        // The allowed edges are set before the bar is docked or floated. A bar of the bottom group
        // accepts only the bottom edge, so it cannot be dragged to another side; the others accept
        // each edge.
        bar->EnableDocking(dock.place == DockBarSpec::DockBottomHidden ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_ANY);
        if (dock.place == DockBarSpec::DockBottomHidden) {
            DockControlBar(bar, AFX_IDW_DOCKBAR_BOTTOM);
        } else {
            FloatControlBar(bar, CPoint(kFloatAway, kFloatAway));
        }
        // Hidden only after it has been given its place. The last FALSE asks for the change at
        // once and not delayed to a later idle time.
        ShowControlBar(bar, FALSE, FALSE);
    }
    return TRUE;
}

// ---- first showing ----

void CMainFrame::HoldLayout() {
    // Each call needs one ReleaseLayout. While the count is above 0, RecalcLayout only notes that
    // a layout was wanted; LayoutHold keeps the pair together.
    ++m_layoutHeld;
}

void CMainFrame::ReleaseLayout() {
    // A release without a hold changes nothing, an inner one only counts down, and the last one
    // stops here when no layout was asked for. With two holds, the first release takes the count
    // from 2 to 1 and returns; the second takes it to 0 and lays out if there was a request.
    if (m_layoutHeld == 0 || --m_layoutHeld > 0 || !m_layoutWanted) return;
    m_layoutWanted = FALSE;
    // The notes are taken over and cleared before the layout runs. A request that arrives under a
    // new hold during RecalcLayout is then recorded afresh and not wiped out afterwards.
    const BOOL notify = m_layoutNotify;
    m_layoutNotify = FALSE;
    RecalcLayout(notify);
}

void CMainFrame::RecalcLayout(BOOL bNotify) {
    if (m_layoutHeld > 0) {
        m_layoutWanted = TRUE;
        // Held requests are merged into one: the later layout notifies as soon as one of them
        // asked for it.
        m_layoutNotify = m_layoutNotify || bNotify;
        return;
    }
    CXTPMDIFrameWnd::RecalcLayout(bNotify);
}

// Brings a new frame to the screen in a fixed order: screens, bar layout, settings, the bars that
// depend on the settings, the start page and at last the place of the window. hWndCover is used
// for the place if it is a live window; otherwise a monitor is chosen. One early return lies near
// the end, when no monitor can be used, so a step that must run for each frame belongs above the
// placing.
void CMainFrame::InitialShow(int nStartMode, HWND hWndCover) {
    // The three screens are made in order and the loop ends at the first that fails, so a later
    // screen is not made without the ones before it.
    for (int screen = 0; screen < 3; ++screen)
        if (!CreateScreen(screen)) break;

    // The bars shown, hidden and placed below are laid out once, at the end.
    LayoutHold layout(*this);

    if (!LoadBarLayout()) ApplyDefaultBarLayout();

    // Read from the window itself, after the stored or default bar layout has been applied.
    m_statusBarVisible = m_statusBar && m_statusBar->m_hWnd && m_statusBar->IsWindowVisible();
    // The lines below work with values such as m_colorPreset, m_showNewsBar and m_floating, so the
    // settings have to be read before them.
    LoadSettings();
    if (m_colorSet) {
        m_colorSet->SetPreset(m_colorPreset);
        m_colorSet->SelectPreset(m_colorPreset);
    }
    ApplyScreenBars(m_currentScreen);
    // The news bar fills itself and takes its height from its settings: now
    // when its window is there or the settings show it, else when its window
    // is made (EnsureNewsBar).
    m_newsRefreshDue = 1;
    if (CNewsBarHost* news = GetNewsBarHost(); news && news->IsNewsMade()) news->Refresh();
    else if (m_showNewsBar) EnsureNewsBar();
    // The fill-report bar shows once a login grants it; it takes its lines
    // and fonts from its settings after the first paint (EnsureFillBarReady).
    ShowBar(m_fillReportBar, FALSE);
    // The report in its own window: back as the last session left it.
    if (m_floating)
        if (auto* trade = dynamic_cast<CTradePaneManager*>(m_tradePaneManager)) trade->GetReportDialog(TRUE);
    layout.Release();

    IAppServices* app = GetAppServices();
    const BOOL ready = app && app->IsAppStartStateReady();
    // Mode 0 switches to screen 0 and loads its start page. Mode 1 does the same and also marks
    // the start page as pending, while another mode only marks it. Without application services,
    // or while their start state is not ready, none of this is done.
    if ((nStartMode == 0 || nStartMode == 1) && ready) {
        SwitchToScreen(0, FALSE, FALSE);
        LoadScreenStartPage();
    }
    if (nStartMode != 0 && ready) m_startPagePending = 1;

    // The extra screens' pages and the fill-report bar are hidden at the
    // first paint: they are made from a message posted once Qt has painted
    // the frame (at once when nothing paints, without a Qt application).
    const HWND self = m_hWnd;
    // The function keeps the window handle and not the frame's address, because the frame may be
    // gone when a paint arrives; IsWindow then shows it. It answers true when there is nothing
    // left to wait for, either because the frame has gone or because the message has been posted,
    // and false for the paint of another top-level window.
    const bool watching = win32ui::WatchTopLevelPaints([self](HWND top) {
        if (!::IsWindow(self)) return true;
        if (top != self) return false;
        ::PostMessage(self, kMsgAfterFirstPaint, 0, 0);
        return true;
    });
    if (!watching) PostMessage(kMsgAfterFirstPaint, 0, 0);

    // Place the frame: over the given window, or on a monitor free of other
    // main frames.
    CMonitorList& monitors = CMonitorList::Instance();
    CRect rc;
    if (hWndCover && ::IsWindow(hWndCover)) {
        ::GetWindowRect(hWndCover, &rc);
    } else {
        // -1 stands for no preference. A stored number that is no longer below the monitor count,
        // such as 2 when only two monitors are connected, is treated the same way.
        int last = m_registry.LoadInt(GetSettingSection(), "LastMonitor", -1);
        if (last < 0 || last >= monitors.GetMonitorCount()) last = -1;
        int monitor = monitors.PickFreeMonitor(last);
        // Without a usable monitor the frame is shown maximised where the system has put it, and
        // the rest of the placing is skipped.
        if (monitor < 0 || !monitors.GetMonitorWorkRect(monitor, rc)) {
            ShowWindow(SW_SHOWMAXIMIZED);
            UpdateWindow();
            return;
        }
        monitors.EnumFrameWindows();
        int fit = monitors.PickMonitorForRect(m_frameNumber, rc);
        if (fit >= 0) {
            // FitRectToMonitor writes its result to rc, so the rectangle to be fitted is passed as
            // a copy.
            CRect reference = rc;
            monitors.FitRectToMonitor(fit, reference, rc);
        }
    }
    // The frame is moved first and maximised afterwards. Windows maximises a window on the monitor
    // where it lies, so this move selects the monitor, and rc remains as the place to which the
    // frame returns when it is restored.
    MoveWindow(&rc, FALSE);
    ShowWindow(SW_SHOWMAXIMIZED);
    UpdateWindow();
}

// Used when no stored layout could be loaded. It first hides the tool bars and the menu bar and
// then shows the easy bar and the left bar, so the result does not depend on what was visible
// before. The slots in m_toolBars are tested because a bar may not have been made.
void CMainFrame::ApplyDefaultBarLayout() {
    if (CXTPCommandBars* bars = GetCommandBars()) {
        for (int i = 0; i < bars->GetCount(); ++i)
            if (CXTPToolBar* bar = bars->GetAt(i); bar && bar != bars->GetMenuBar()) bar->SetVisible(FALSE);
        if (CXTPMenuBar* menuBar = bars->GetMenuBar()) menuBar->SetVisible(FALSE);
    }
    if (CXTPToolBar* easy = m_toolBars[kEasyBar]) easy->SetVisible(TRUE);
    if (CXTPToolBar* left = m_toolBars[kLeftBar]) {
        left->SetVisible(TRUE);
        left->SetPosition(xtpBarLeft);
    }
    if (CXTPToolBar* html = m_toolBars[kHtmlBar]) html->SetVisible(FALSE);
}

// ---- closing ----

void CMainFrame::OnClose() {
    m_closing = 1;
    BringWindowToTop();
    // A view in print preview ends its preview first.
    CMDIChildWnd* active = MDIGetActive();
    CView* view = active ? active->GetActiveView() : nullptr;
    if (view && view->IsKindOf(RUNTIME_CLASS(CPreviewView))) {
        // Sent and not posted, so the preview has been dealt with before the manager's state is
        // read.
        view->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
        IFrameMgrServices* closingMgr = GetFrameMgrServices();
        // A close given in print preview ends only the preview. The frame itself goes on closing
        // just when the whole program is already being closed.
        if (!closingMgr || !closingMgr->IsClosing()) return;
    }
    IFrameMgrServices* mgr = GetFrameMgrServices();
    // The questions belong to a close that starts at this frame. When the manager is already
    // closing, the block is passed over and the frame goes straight to saving.
    if (mgr && !mgr->IsClosing()) {
        if (mgr->GetMainFrameCount() <= 1) {
            // The program closes with its last frame: ask first.
            CString title = AppTitle();
            if (qvShowMessage(m_hWnd, kStrAskClose, MB_YESNO | MB_ICONQUESTION, title.GetString()) == IDYES)
                mgr->CloseApplication();
            else
                mgr->SetClosing(FALSE);
            // Neither answer closes the frame in this call: after Yes the closing is in the hands
            // of the manager, and after another answer its closing state is cleared.
            return;
        }
        CSingleDBChecker checker;
        // While another dialog holds the gate the choice is not offered and the close is dropped;
        // nothing has been saved or destroyed up to here.
        if (!checker.Check(this)) return;
        // Several frames: this frame only, or the whole program.
        CCloseChoiceDlg ask(this);
        // Run through the frame's own runner when the frame manager wants its
        // frames' dialogs to be cancellable from outside.
        const int answer = static_cast<int>(mgr->IsHostedDialogMode() ? RunHostedDialog(ask) : qvDoModal(&ask));
        // DoModal gives -1 when the dialog could not be created. It counts as Cancel, so a dialog
        // that fails to appear does not close the frame.
        if (answer == IDCANCEL || answer == -1) return;
        // Choice 1 hands the whole program to the manager. Another choice falls through to the
        // steps below, which close this frame alone.
        if (ask.GetChoice() == 1) {
            mgr->CloseApplication();
            return;
        }
    }

    // A frame closed before its extra screens were made closes them too.
    EnsureExtraScreens();
    // Runs while the windows still stand, because the places and states of the bars are taken from
    // them.
    SaveForClose();
    if (m_docManager && !m_docManager->SaveAllModified()) {
        // The manager is told here too, although the frame stays open, so it gets the message
        // whether the save was refused or the close went through.
        if (mgr) mgr->GetFrameMgrWnd()->PostMessage(kMsgCloseDone, 0, 0);
        return;
    }
    // Comes before CloseAllDocuments, while the pages of the screens are still open and their
    // addresses can be stored.
    SaveScreenUrls();
    // Hidden before the documents close, so that the user does not see the pages vanish one after
    // another.
    ShowWindow(SW_HIDE);
    if (m_docManager) m_docManager->CloseAllDocuments(FALSE);
    // Ends the registration made in OnCreate, so the stock manager no longer holds the handle of a
    // window about to be destroyed.
    if (g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    DestroyTradeMenuButton();
    if (g_pSysParam) g_pSysParam->Save();
    // Must come before the base call, which destroys the window. As the message is posted, the
    // manager acts on it only after this handler has returned.
    if (mgr) mgr->GetFrameMgrWnd()->PostMessage(kMsgCloseDone, 0, 0);
    CXTPMDIFrameWnd::OnClose();
}

void CMainFrame::SaveForClose() {
    // Comes first because the next step sets the mode to 0; saved later, the user's own screen
    // mode would be lost.
    SaveScreenMode();
    // The bars are saved as the normal mode shows them (also when an extra
    // screen's HTML bar stands in for them).
    SetScreenMode(0);
    ShowHtmlToolBarScreen(1);
    SaveCustomBars();
    SaveBookmarkBarState();
    SaveBarLayout();
    SaveSettings();
    if (auto* trade = dynamic_cast<CTradePaneManager*>(m_tradePaneManager)) trade->SaveReportPlacement();
}

// ---- destruction ----

void CMainFrame::OnDestroy() {
    m_floatingBarsMade = 1;   // a floating bar not made by now is not made
    if (m_idleTimer) KillTimer(kIdleTimerId);
    if (m_autoPlayTimerId) KillTimer(kAutoPlayTimerId);
    if (m_restoreTimerId) KillTimer(kRestoreTimerId);
    m_idleTimer = m_autoPlayTimerId = m_restoreTimerId = 0;

    for (const DockBarSpec& dock : kDockBars) {
        CControlBar*& bar = this->*dock.member;
        // Only the window goes here. The object stays in its slot until the destructor, so code
        // that runs during the rest of the destruction still finds a valid pointer and can test
        // m_hWnd.
        if (bar && bar->m_hWnd) bar->DestroyWindow();
    }
    if (m_tradePaneSwitch) {
        // The switch is taken out of the status bar and out of its pane before it is destroyed and
        // deleted, so neither keeps a pointer to it. This also has to happen while the status
        // bar's window still exists, which is why that window goes afterwards.
        m_tradePaneSwitch->DestroyButtons();
        if (m_statusBar) {
            m_statusBar->SetTradePaneSwitch(nullptr);
            if (CXTPStatusBarPane* pane = m_statusBar->FindPane(CMainStatusBar::kPaneTradeSwitch)) pane->SetControl(nullptr);
        }
        if (m_tradePaneSwitch->m_hWnd) m_tradePaneSwitch->DestroyWindow();
        delete m_tradePaneSwitch;
        m_tradePaneSwitch = nullptr;
    }
    if (m_statusBar && m_statusBar->m_hWnd) m_statusBar->DestroyWindow();
    if (m_seventhBar && m_seventhBar->m_hWnd) m_seventhBar->DestroyWindow();
    m_screenUrls.RemoveAll();
    StopActivityAnimation();
    // The browser windows opened from the frames go with the last of them.
    if (IFrameMgrServices* mgr = GetFrameMgrServices(); !mgr || mgr->GetMainFrameCount() <= 1) CloseBrowserWindows();
    // The trade panes keep their place and visibility for the next start.
    if (auto* trade = dynamic_cast<CTradePaneManager*>(m_tradePaneManager)) trade->Term();

    CXTPMDIFrameWnd::OnDestroy();
    // OnClose has already done this for a frame closed in the usual way; the call here serves a
    // frame destroyed without passing through OnClose.
    DestroyTradeMenuButton();
    // The manager was terminated above, before the base took the windows down, because Term still
    // has to read the places of the panes. Only the object is left to delete. The null keeps later
    // casts of this member from reaching it.
    delete m_tradePaneManager;
    m_tradePaneManager = nullptr;
    DestroySidePane();
    ForgetBars();
    // The window is destroyed before its object is deleted, and the null afterwards lets the
    // destructor delete the member again without effect.
    if (m_hiddenHtml && m_hiddenHtml->GetSafeHwnd()) m_hiddenHtml->DestroyWindow();
    delete m_hiddenHtml;
    m_hiddenHtml = nullptr;
    ClearHtmlPool();
    // The frame leaves the manager's list only now, so the count tested above for the browser
    // windows still included it: a count of 1 there meant that this is the last frame.
    if (IFrameMgrServices* mgr = GetFrameMgrServices()) mgr->RemoveMainFrame(this);
    DestroyHostService();
}

// ---- timers and window size ----

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kIdleTimerId) {
        // While a settings dialog holds the one-dialog gate the application
        // is not idle: the bars' states come from here. Otherwise the
        // application's idle processing updates them.
        if (IsWindowEnabled() && CSingleDBChecker::GetRefCount() > 0) UpdateIdleUI(TRUE);
        // The switch follows the trade panes by being refreshed at each tick, 250 ms apart.
        if (m_tradePaneSwitch && m_tradePaneSwitch->m_hWnd) m_tradePaneSwitch->Refresh();
        return;
    }
    if (nIDEvent == kAutoPlayTimerId) {
        // Posted, so that the page change runs from the message loop through OnAutoPlayTick and
        // not inside the timer handler.
        PostMessage(kMsgAutoPlayTick, 0, 0);
        return;
    }
    // The restore of the last run's pages asks again (command 6013 does
    // nothing while the start page is pending).
    if (nIDEvent == kRestoreTimerId) {
        PostMessage(WM_COMMAND, kCmdRestorePages, 0);
        return;
    }
    CXTPMDIFrameWnd::OnTimer(nIDEvent);
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    CXTPMDIFrameWnd::OnGetMinMaxInfo(lpMMI);
    CMonitorList& monitors = CMonitorList::Instance();
    // With a single monitor the limits set by the base stay as they are.
    if (monitors.GetMonitorCount() < 2) return;
    int monitor = monitors.MonitorOfWindow(m_hWnd);
    CRect rc;
    if (monitor < 0 || !monitors.GetMonitorRect(monitor, rc)) return;
    // The largest size follows the monitor on which the frame lies now, plus 12 in each direction:
    // a monitor of 1920 by 1080 gives 1932 by 1092. Without this a frame could not be dragged to
    // fill a monitor larger than the limits the base supplies.
    lpMMI->ptMaxTrackSize.x = rc.Width() + 12;
    lpMMI->ptMaxTrackSize.y = rc.Height() + 12;
}

void CMainFrame::OnSysCommand(UINT nID, LPARAM lParam) {
    // A timed text in the status bar ends before the system command, such as minimise, move or
    // close, is carried out.
    if (m_statusBar && m_statusBar->m_hWnd) m_statusBar->EndTimedMessage();
    CXTPMDIFrameWnd::OnSysCommand(nID, lParam);
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
    HideSymbolEditBarFor(pMsg);
    // Keys other than Tab, Enter and Escape typed into a kit edit box are the
    // box's own.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && pMsg->wParam != VK_TAB &&
        pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE) {
        CWnd* focus = CWnd::GetFocus();
        // FALSE leaves the message untranslated, so the key reaches the box as typing. The base
        // would try the accelerators first, and a shortcut on a plain letter would swallow the
        // character. The parent is tested as well because the focus may be in a child window of
        // the kit's edit box; a null parent simply fails the cast.
        if (focus && (dynamic_cast<CXTPEdit*>(focus) || dynamic_cast<CXTPEdit*>(focus->GetParent()))) return FALSE;
    }
    return CXTPMDIFrameWnd::PreTranslateMessage(pMsg);
}

// ---- hosted dialogs ----

INT_PTR CMainFrame::RunHostedDialog(CDialog& dlg) {
    // The pointer is set only while DoModal runs, which is when CancelHostedDialog can be called
    // from a message handled in the dialog's own loop. The dialog belongs to the caller, so the
    // pointer is cleared as soon as DoModal returns.
    m_hostedDialog = &dlg;
    INT_PTR result = dlg.DoModal();
    m_hostedDialog = nullptr;
    return result;
}

void CMainFrame::CancelHostedDialog() {
    // Works as if the user had pressed Cancel, so the code waiting in RunHostedDialog gets the
    // dialog's ordinary cancel result. The window is tested because the pointer is set before
    // DoModal has created it.
    if (m_hostedDialog && m_hostedDialog->m_hWnd) m_hostedDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// ---- accessors ----

CXTPToolBar* CMainFrame::GetToolBar(int index) const {
    // An index out of range gives null, as does a bar that was not made, so callers have one case
    // to test.
    return index >= 0 && index < kToolBarCount ? m_toolBars[index] : nullptr;
}

// The pointer leads into a table held by the menu builder, so it must not be deleted or kept
// beyond the builder's life. Null means that there is no builder or that the index is out of
// range.
CMenuCommandMap* CMainFrame::GetUrlTable(int index) const {
    if (!m_menuBuilder || index < 0 || index >= kUrlTableCount) return nullptr;
    return &m_menuBuilder->GetTable(static_cast<CMenuBuilder::Table>(index));
}

CMenu* CMainFrame::GetTopMenu(int index) {
    return m_menuBuilder && index >= 0 && index < kTopMenuCount ? m_menuBuilder->GetTopMenu(index) : nullptr;
}

// Null when no child window is active and also when the active document is of another class than
// CqvDoc, so a result of null does not mean that no window is open.
CqvDoc* CMainFrame::GetActiveDoc() const {
    CMDIChildWnd* child = MDIGetActive();
    return child ? dynamic_cast<CqvDoc*>(child->GetActiveDocument()) : nullptr;
}

CDocument* CMainFrame::GetActivePageDocument() const { return GetActiveDoc(); }

CDocument* CMainFrame::OpenAddressAsDocument(LPCSTR pszUrl, int nFlags) { return OpenUrlAsDocument(pszUrl, nFlags); }

CDocument* CMainFrame::OpenPageDocument(LPCSTR pszUrl, int nFlags) { return OpenPageUrl(pszUrl, nFlags); }

CWnd* CMainFrame::GetStatusBarWnd() const { return m_statusBar; }

CWnd* CMainFrame::GetActiveViewWnd() const {
    CMDIChildWnd* child = MDIGetActive();
    if (!child) return nullptr;
    // On a screen of kind 3 the trade view is given in place of the child's own view. The check
    // for an active child comes first, so without one the result is null there too.
    if (m_statusBar && m_statusBar->m_hWnd && m_statusBar->GetScreenKind(m_currentScreen) == 3) return m_tradeView;
    return child->GetActiveView();
}

void CMainFrame::StopActivityAnimation() {
    if (m_busyAnimation && m_busyAnimation->m_hWnd) m_busyAnimation->Stop();
}

namespace {
constexpr UINT kCmdShowLogViewer = 1923;  // the frame manager's log-file viewer
constexpr UINT kCmdAdapterInfo = 25178;   // the network adapter list
constexpr UINT kCmdChangePassword = 1927;  // the login password's change
} // namespace

// MFC searches this map from the top and takes the first entry that fits, so an entry for a single
// id has to stand above a range that covers it. MFC also greys a menu item whose id has no command
// handler unless an update handler sets its state, so ids with only an update entry depend on that
// entry. A new command usually needs both kinds.
BEGIN_MESSAGE_MAP(CMainFrame, CXTPMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_GETMINMAXINFO()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(0x5F4, OnOpenMenuUrlMessage)
    ON_MESSAGE(0x531, OnOpenBrowserMessage)
    ON_MESSAGE(0x5C8, OnOpenInHtmlView)
    ON_MESSAGE(0x60D, OnPageBroadcastSymbol)
    ON_MESSAGE(kMsgPaneToolState, OnPaneToolMessage)
    ON_COMMAND_RANGE(kCmdColorPresetFirst, kCmdColorPresetLast, OnColorPreset)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdColorPresetFirst, kCmdColorPresetLast, OnUpdateColorPreset)
    ON_COMMAND_RANGE(CMainFrame::kLoginIdFirst, CMainFrame::kLoginIdLast, OnLoginIdItem)
    ON_UPDATE_COMMAND_UI_RANGE(CMainFrame::kLoginIdFirst, CMainFrame::kLoginIdLast, OnUpdateLoginIdItem)
    ON_COMMAND_RANGE(kCmdTradeGroupFirst, kCmdTradeGroupLast, OnTradeGroupCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdTradeGroupFirst, kCmdTradeGroupLast, OnUpdateTradeGroupCommand)
    ON_MESSAGE(0x5C2, OnSelectGroupMessage)
    ON_COMMAND(CMainFrame::kCmdEscape, OnEscapeCommand)
    ON_COMMAND_RANGE(CMainFrame::kCmdFirstTradeScreen, CMainFrame::kCmdScreenFive, OnTradeScreenCommand)
    ON_COMMAND_RANGE(kTradeMenuFirstId, kTradeMenuLastId, OnTradeMenuCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kTradeMenuFirstId, kTradeMenuLastId, OnUpdateTradeMenuCommand)
    ON_COMMAND(6910, RefreshTradeMenu)
    ON_COMMAND(kCmdTradeMenuButton, OnTradeMenuButton)
    ON_UPDATE_COMMAND_UI_RANGE(6911, 6913, OnUpdateTradeMenuCommand)
    ON_MESSAGE(0x55F, OnTradeViewJump)
    ON_MESSAGE(kMsgMultiLegOrders, OnMultiLegOrders)
    ON_MESSAGE(0x560, OnStrategyPacksMessage)
    ON_MESSAGE(0x562, OnStrategyObjectMessage)
    ON_MESSAGE(0x563, OnStrategyOrdersMessage)
    ON_COMMAND_RANGE(6621, 6622, OnOrderSideCommand)
    ON_UPDATE_COMMAND_UI_RANGE(6621, 6622, OnUpdateOrderSideCommand)
    ON_MESSAGE(0x537, OnTradeContextMessage)
    ON_COMMAND_RANGE(CMainFrame::kCmdFundWeb, CMainFrame::kCmdChangePwdTrust, OnBrokerWebFunction)
    ON_MESSAGE(0x536, OnTradeReport)
    ON_MESSAGE(kMsgAccountsReloading, OnAccountsReloading)
    ON_MESSAGE(kMsgAccountsReloaded, OnAccountsReloaded)
    ON_MESSAGE(kMsgMiniOutsideCommand, OnOutsideCommand)
    ON_MESSAGE(0x46E, OnLoginNotify)
    ON_MESSAGE(0x464, OnQuoteNotify)
    ON_MESSAGE(0x478, OnMsgServiceNotify)
    ON_MESSAGE(kMsgStartStep, OnStartStep)
    ON_MESSAGE(kMsgAfterFirstPaint, OnAfterFirstPaint)
    ON_NOTIFY_EX_RANGE(CBN_XTP_EXECUTE, kSymbolComboEnter, kSymbolSecondPage, OnSymbolBoxNotify)
    ON_NOTIFY_EX_RANGE(CBN_XTP_EXECUTE, 5030, 5030, OnSymbolEditBarNotify)
    ON_NOTIFY_EX_RANGE(CBN_XTP_EXECUTE, 5003, 5005, OnListGroupNotify)
    ON_UPDATE_COMMAND_UI_RANGE(5002, 5005, OnUpdateListGroup)
    ON_UPDATE_COMMAND_UI_RANGE(5022, 5023, OnUpdateModeBox)
    ON_NOTIFY_EX_RANGE(CBN_XTP_EXECUTE, 5023, 5023, OnModeBoxNotify)
    ON_COMMAND(5005, OnOpenSelectedList)
    ON_COMMAND_RANGE(kSymbolEditEnter, kSymbolSecondPage, OnSymbolGroupCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kSymbolComboEnter, kSymbolSecondPage, OnUpdateSymbolBox)
    ON_COMMAND(kCmdEnterSymbolBox, OnEnterSymbolBox)
    ON_COMMAND_RANGE(kCmdSymbolFirstPage, kCmdPendingAddress, OnSymbolActionCommand)
    ON_COMMAND_RANGE(kCmdPendingSymbolUrl, kCmdPendingSymbolUrl2, OnSymbolActionCommand)
    ON_COMMAND_RANGE(kCmdSymbolWebProfile, kCmdSymbolWebProfile, OnSymbolActionCommand)
    ON_COMMAND_RANGE(kCmdSymbolWebFirst, kCmdSymbolWebNone, OnSymbolWebPage)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdSymbolWebFirst, kCmdSymbolWebNone, OnUpdateSymbolWebPage)
    ON_COMMAND(CTradePaneSwitchWnd::kCmdTrade, OnToggleTradePane)
    ON_COMMAND(CTradePaneSwitchWnd::kCmdReport, OnToggleReportPane)
    ON_UPDATE_COMMAND_UI(CTradePaneSwitchWnd::kCmdTrade, OnUpdateToggleTradePane)
    ON_UPDATE_COMMAND_UI(CTradePaneSwitchWnd::kCmdReport, OnUpdateToggleReportPane)
    ON_COMMAND_RANGE(5085, 5091, OnTradeBarLayout)
    ON_UPDATE_COMMAND_UI_RANGE(5085, 5091, OnUpdateTradeBarLayout)
    ON_COMMAND(kCmdOpenPageFile, OnOpenPageFile)
    ON_COMMAND(kCmdRestorePages, OnRestorePages)
    ON_COMMAND(kCmdRestorePagesDone, OnRestorePagesDone)
    ON_COMMAND(kCmdNewPage, OnNewPage)
    ON_UPDATE_COMMAND_UI(kCmdOpenPageFile, OnUpdatePageCommand)
    ON_UPDATE_COMMAND_UI(kCmdNewPage, OnUpdatePageCommand)
    ON_COMMAND(kCmdOrganizeCommonPages, OnOrganizeCommonPages)
    ON_COMMAND(CMainFrame::kCmdImportPageBundle, OnImportPageBundle)
    ON_COMMAND(CMainFrame::kCmdResetSystemFiles, OnResetSystemFiles)
    ON_UPDATE_COMMAND_UI(CMainFrame::kCmdResetSystemFiles, OnUpdateResetSystemFiles)
    ON_COMMAND(CMainFrame::kCmdImportSymbolListBundle, OnImportSymbolListBundle)
    ON_COMMAND(CMainFrame::kCmdExportUserSettings, OnExportUserSettings)
    ON_COMMAND(CMainFrame::kCmdImportUserSettings, OnImportUserSettings)
    ON_COMMAND_RANGE(CMainFrame::kCmdCommonPageFirst, CMainFrame::kCmdCommonPageLast, OnCommonPage)
    ON_UPDATE_COMMAND_UI_RANGE(CMainFrame::kCmdCommonPageFirst, CMainFrame::kCmdCommonPageLast, OnUpdateCommonPage)
    ON_UPDATE_COMMAND_UI(CMainFrame::kCmdCommonPagePopup, OnUpdateCommonPage)
    ON_COMMAND(kCmdOrganizeFavorites, OnOrganizeFavorites)
    ON_COMMAND(kCmdAddFavorite, OnAddFavorite)
    ON_UPDATE_COMMAND_UI(kCmdAddFavorite, OnUpdateAddFavorite)
    ON_COMMAND(kCmdPageNumbers, OnPageNumbers)
    ON_COMMAND(kCmdPageNumberList, OnPageNumberList)
    ON_COMMAND(kCmdExportPages, OnExportPages)
    ON_COMMAND(kCmdExportSymbolLists, OnExportSymbolLists)
    ON_COMMAND(kCmdExchAuth, OnExchAuth)
    ON_COMMAND(kCmdShowLogViewer, OnShowLogViewer)
    ON_UPDATE_COMMAND_UI(kCmdShowLogViewer, OnUpdateShowLogViewer)
    ON_COMMAND_RANGE(1920, 1921, OnCommWindowCommand)
    ON_UPDATE_COMMAND_UI(1921, OnUpdateCommWindowCommand)
    ON_COMMAND_RANGE(1924, 1925, OnCommWindowCommand)
    // The history-download schedule window, while connected.
    ON_COMMAND_RANGE(1933, 1933, OnCommWindowCommand)
    ON_UPDATE_COMMAND_UI_RANGE(1933, 1933, OnUpdateCommWindowCommand)
    ON_COMMAND_RANGE(1940, 1941, OnCommWindowCommand)
    ON_COMMAND_RANGE(1942, 1942, OnCommWindowCommand)
    ON_UPDATE_COMMAND_UI_RANGE(1940, 1941, OnUpdateCommWindowCommand)
    // Mini mode and the hidden program: the frame manager switches every frame.
    ON_COMMAND_RANGE(6266, 6267, OnCommWindowCommand)
    // The floating trade book of the frame manager.
    ON_COMMAND_RANGE(5092, 5092, OnCommWindowCommand)
    ON_UPDATE_COMMAND_UI_RANGE(5092, 5092, OnUpdateCommWindowCommand)
    ON_COMMAND(kCmdAdapterInfo, OnAdapterInfo)
    ON_COMMAND(57664, OnAbout)
    ON_COMMAND(6441, OnProgramInfo)
    ON_COMMAND_RANGE(CRecentPageList::kFirstCommand, CRecentPageList::kLastCommand, OnRecentFile)
    ON_MESSAGE(WM_XTP_INITCOMMANDSPOPUP, OnInitCommandsPopup)
    ON_MESSAGE(WM_XTP_UNINITCOMMANDSPOPUP, OnUninitCommandsPopup)
    ON_MESSAGE(WM_XTP_CREATECONTROL, OnCreateControl)
    ON_COMMAND_RANGE(6211, 6216, OnToggleToolBar)
    ON_UPDATE_COMMAND_UI_RANGE(6211, 6216, OnUpdateToggleToolBar)
    ON_COMMAND_RANGE(6222, 6222, OnToggleToolBar)
    ON_UPDATE_COMMAND_UI_RANGE(6222, 6222, OnUpdateToggleToolBar)
    ON_COMMAND_RANGE(6287, 6288, OnMatchColorSet)
    ON_UPDATE_COMMAND_UI_RANGE(6287, 6288, OnUpdateMatchColorSet)
    ON_COMMAND(6225, OnShowMenuBar)
    ON_UPDATE_COMMAND_UI(6225, OnUpdateShowMenuBar)
    ON_COMMAND(6226, OnShowEasyBar)
    ON_UPDATE_COMMAND_UI(6226, OnUpdateShowEasyBar)
    ON_COMMAND(kCmdShowDrawingToolBar, OnShowDrawingToolBar)
    ON_UPDATE_COMMAND_UI(kCmdShowDrawingToolBar, OnUpdateShowDrawingToolBar)
    ON_COMMAND(1932, OnDataRefresh)
    ON_COMMAND(6418, OnSystemParams)
    ON_COMMAND(6419, OnCategoryColors)
    ON_COMMAND(6420, OnFieldColorRules)
    ON_COMMAND(6220, OnCustomizeToolBars)
    ON_COMMAND(kCmdAutoPlay, OnAutoPlay)
    ON_MESSAGE(kMsgAutoPlayTick, OnAutoPlayTick)
    ON_COMMAND(kCmdChangePassword, OnChangePassword)
    ON_COMMAND_RANGE(6412, 6417, OnServiceWindowCommand)
    ON_UPDATE_COMMAND_UI_RANGE(6412, 6417, OnUpdateServiceWindowCommand)
    ON_COMMAND(6438, OnServiceUpdate)
    ON_UPDATE_COMMAND_UI(6438, OnUpdateServiceUpdate)
    ON_COMMAND(6442, OnServiceVersion)
    ON_COMMAND(6435, OnAppHelp)
    ON_COMMAND(6426, OnSymbolAlertSetup)
    ON_COMMAND(6410, OnSymbolListDialog)
    ON_COMMAND(6411, OnTitleListDialog)
    ON_COMMAND_RANGE(1910, 1919, OnFrameMgrCommand)
    ON_UPDATE_COMMAND_UI_RANGE(1910, 1919, OnUpdateFrameMgrCommand)
    ON_COMMAND(6425, OnTradePasswordPage)
    ON_UPDATE_COMMAND_UI(6425, OnUpdateTradePasswordPage)
    ON_UPDATE_COMMAND_UI_RANGE(7006, 7008, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(11069, OnUpdateAlwaysDisabled)
    ON_COMMAND(11071, OnNoAction)
    ON_UPDATE_COMMAND_UI(11071, OnUpdateNoAction)
    ON_COMMAND(1937, OnMaintainAccounts)
    ON_UPDATE_COMMAND_UI(1937, OnUpdateWhileConnected)
    ON_COMMAND(11070, OnNoAction)
    ON_UPDATE_COMMAND_UI(11070, OnUpdateWhileConnected)
    ON_COMMAND(6271, OnNoAction)
    ON_COMMAND_RANGE(6255, 6256, OnToggleHelpPaneCommand)
    ON_UPDATE_COMMAND_UI_RANGE(6255, 6256, OnUpdateToggleHelpPane)
    ON_MESSAGE(XTPWM_DOCKINGPANE_NOTIFY, OnDockingPaneNotify)
    ON_MESSAGE(0x601, OnSymbolToActiveView)
    ON_MESSAGE(0x602, OnListToActiveView)
    ON_COMMAND(6262, OnToggleFillBar)
    ON_UPDATE_COMMAND_UI(6262, OnUpdateToggleFillBar)
    ON_COMMAND(6263, OnMatchReportBarSettings)
    ON_UPDATE_COMMAND_UI(6263, OnUpdateMatchReportBarSettings)
    ON_COMMAND(CNewsBarWnd::kCmdShowBar, OnToggleNewsBar)
    ON_UPDATE_COMMAND_UI(CNewsBarWnd::kCmdShowBar, OnUpdateToggleNewsBar)
    ON_COMMAND(CNewsBarWnd::kCmdSettings, OnNewsBarSettings)
    ON_COMMAND_RANGE(CMainFrame::kCmdHelpPage, CMainFrame::kCmdUserCenterPage, OnWebHelpPage)
    ON_UPDATE_COMMAND_UI(kCmdChangePassword, OnUpdateChangePassword)
    ON_UPDATE_COMMAND_UI(kCmdAdapterInfo, OnUpdateAdapterInfo)
    ON_COMMAND(CMainFrame::kStatusBarId, OnToggleStatusBar)
    ON_UPDATE_COMMAND_UI(CMainFrame::kStatusBarId, OnUpdateToggleStatusBar)
    ON_COMMAND(CMainFrame::kCmdToggleEasyBar, OnToggleEasyBar)
    ON_UPDATE_COMMAND_UI(CMainFrame::kCmdToggleEasyBar, OnUpdateToggleEasyBar)
    ON_COMMAND(kCmdFrameNextTab, OnNextPaneTab)
    ON_COMMAND(CMainFrame::kCmdSendLog, OnSendLogCommand)
    ON_UPDATE_COMMAND_UI(CMainFrame::kCmdSendLog, OnUpdateSendLogCommand)
    ON_UPDATE_COMMAND_UI(11077, OnUpdateAccountTextCommand)
    ON_MESSAGE(0x5C3, OnBottomBarsChanged)
    ON_MESSAGE(0x4C8, OnPageWizardMessage)
    ON_NOTIFY_EX_RANGE(CBN_XTP_EXECUTE, 5031, 7145, OnClosePopupControl)
    ON_UPDATE_COMMAND_UI_RANGE(6150, 6150, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(5012, 5017, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(5031, 5040, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(7130, 7145, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(6286, 6286, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(6290, 6290, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(6450, 6458, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(6257, 6260, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(6269, 6270, OnUpdateAlwaysEnabled)
END_MESSAGE_MAP()

void CMainFrame::OnShowLogViewer()
{
    // The frame manager's window runs the viewer. Without a manager the command does nothing.
    if (CWnd* mgr = GetFrameMgrWindow())
        mgr->SendMessage(WM_COMMAND, kCmdShowLogViewer, 0);
}

void CMainFrame::OnUpdateShowLogViewer(CCmdUI* pCmdUI)
{
    // Greyed without a manager, in agreement with OnShowLogViewer, which then has nobody to send
    // the command to.
    if (IFrameMgrServices* mgr = GetFrameMgrServices())
        mgr->UpdateLogViewerCommand(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

void CMainFrame::OnCommWindowCommand(UINT nID)
{
    // The id is passed on unchanged. Adding an id to this handler in the message map is therefore
    // not enough: the frame manager has to handle the same id, or the command has no effect.
    if (CWnd* mgr = GetFrameMgrWindow())
        mgr->SendMessage(WM_COMMAND, nID, 0);
}

// The frame manager that runs these commands says whether they are offered
// (log in only while logged out, log out only while logged in).
void CMainFrame::OnUpdateCommWindowCommand(CCmdUI* pCmdUI)
{
    CWnd* mgr = GetFrameMgrWindow();
    // OnCmdMsg runs the manager's own update handler, which sets the item through pCmdUI. If the
    // manager has none for this id the call gives FALSE and the item is enabled, since there is a
    // manager to take the command. Without a manager the item is greyed.
    if (!mgr || !mgr->OnCmdMsg(pCmdUI->m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), pCmdUI, nullptr))
        pCmdUI->Enable(mgr != nullptr);
}

void CMainFrame::OnAdapterInfo()
{
    // The dialog handlers below follow the same pattern: the checker is a local variable, so it
    // lives until the handler returns and spans the modal dialog, and when Check refuses, the
    // command ends without a message from here.
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    CAdapterInfoDlg dlg(this);
    dlg.DoModal();
}

void CMainFrame::OnAbout() { RunAboutDialog(kAboutDialog); }

void CMainFrame::OnProgramInfo() { RunAboutDialog(kProgramInfoDialog); }

// Serves both the about box and the program information, which differ only in the dialog template.
// The bit 0x8000 of GetAsyncKeyState says that the key is down at this moment, and combining the
// two results lets either Ctrl key do.
void CMainFrame::RunAboutDialog(UINT templateId) {
    // With Ctrl held the menus are read again instead.
    if ((::GetAsyncKeyState(VK_LCONTROL) | ::GetAsyncKeyState(VK_RCONTROL)) & 0x8000) {
        // The configuration is read again before the menus are rebuilt; in the other order they
        // would be built from the old entries.
        if (CMenuConfig* config = GetMenuConfig()) config->Reload();
        if (m_menuBuilder) m_menuBuilder->RebuildMenus(GetCommandBars());
        return;
    }
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    CAboutDlg dlg(templateId, this);
    if (IFrameMgrServices* mgr = GetFrameMgrServices()) mgr->DoModalTracked(&dlg);
    else dlg.DoModal();
}

void CMainFrame::OnUpdateAdapterInfo(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPrimaryConnected()); }

void CMainFrame::OnOpenPageFile()
{
    // Not on the account-query and trade screens.
    if (IsPageCommandRefused(6002))
        return;
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    COpenPageDlg dialog(this);
    if (qvDoModal(&dialog, 0, 1, 0) != IDOK)
        return;
    // A null result means that the page did not open, and the message then names the path. The
    // symbol bars are refreshed only on success, because only then is there a new page to follow.
    if (!OpenPageUrl(dialog.GetPagePath(), 0))
        ShowLastError(35042, dialog.GetPagePath());
    else
        RefreshSymbolBars();
}

void CMainFrame::OnNewPage()
{
    if (IsPageCommandRefused(6001))
        return;
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    CNewPageDlg dialog(this);
    if (qvDoModal(&dialog, 0, 1, 0) != IDOK)
        return;
    if (NewPageFromLayout(dialog.GetLayout(), TRUE))
        RefreshSymbolBars();
}

// Opens a page without an address and passes the layout to it through the shared slot
// CPageLayout::Pending, which is filled before OpenPage and cleared right after it, so the next
// page opened does not pick it up. The name "Blank" reads nothing and opens with an empty slot;
// another name is read from the store or, with bFromStore FALSE, as a file. An empty or null name,
// or a missing template, gives FALSE.
BOOL CMainFrame::NewPageFromLayout(LPCSTR name, BOOL bFromStore)
{
    if (!m_pageTemplate || !name || !*name)
        return FALSE;
    CPageLayout& pending = CPageLayout::Pending();
    // Emptied at the start as well, so that "Blank" gets no leftover layout and a failed read
    // below returns with nothing in the slot.
    pending.Clear();
    if (CString(name) != "Blank") {
        // Clears an older error code, so that ShowLastError below reports this read and not an
        // earlier failure.
        qvResetErrCode();
        CPageLayout layout;
        const BOOL read = bFromStore ? CqvDoc::ReadLayoutFromStore(name, layout) : CqvDoc::ReadLayoutFile(name, layout);
        if (!read) {
            ShowLastError(35042, name);
            return FALSE;
        }
        // The layout is read into a local object and copied only after the read has succeeded, so
        // a partly read one does not reach the shared slot.
        pending = layout;
    }
    CqvDoc* doc = m_pageTemplate->OpenPage(nullptr, -1, 0);
    pending.Clear();
    // Also called when no document was made, then with an empty address.
    UpdateSidePaneForUrl(doc ? doc->GetUrlText() : CString());
    return doc != nullptr;
}

void CMainFrame::OnOrganizeFavorites()
{
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    COrganizeFavoriteDlg dialog(this);
    qvDoModal(&dialog, 0, 1, 0);
}

namespace {
// The page view of the frame's active view and its page document, or null.
CPageViewWnd* ActivePageViewOf(CMainFrame* frame, CqvDoc** doc)
{
    auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
    // The reinterpret_cast is unchecked, so GetChildWnd must really give the address of a CWnd
    // object or null. The dynamic_cast after it then tests whether that window is a page view.
    auto* page = view ? dynamic_cast<CPageViewWnd*>(reinterpret_cast<CWnd*>(view->GetChildWnd())) : nullptr;
    CqvDoc* active = frame->GetActiveDoc();
    // The document has to be a page document with a page set, and not just be active. The caller's
    // doc is written only when all of this holds, so the returned page must be tested before doc
    // is used.
    if (!page || !active || !active->IsPageDoc() || !active->GetPageSet())
        return nullptr;
    *doc = active;
    return page;
}
} // namespace

void CMainFrame::OnAddFavorite()
{
    CqvDoc* doc = nullptr;
    CPageViewWnd* page = ActivePageViewOf(this, &doc);
    if (!page)
        return;
    // A blank page is saved before it can become a favourite. No and Cancel both end the command,
    // and so does a save that does not succeed.
    if (doc->IsBlankPage()) {
        if (ShowMessageId(this, 43510, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
            return;
        if (!doc->DoSave(nullptr, TRUE))
            return;
    }
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    // Changes still open on the page are dealt with first. SaveModified gives FALSE when the user
    // cancels or the save fails, and the page is then not added.
    if (doc->GetModifiedLevel() > 0 && !doc->SaveModified())
        return;
    page->AddToFavorites();
}

void CMainFrame::OnUpdateAddFavorite(CCmdUI* pCmdUI)
{
    CqvDoc* doc = nullptr;
    // Uses the same lookup as the command, so the item is enabled exactly when OnAddFavorite would
    // get past its first test. The document is not needed here and only fills the parameter.
    pCmdUI->Enable(ActivePageViewOf(this, &doc) != nullptr);
}

void CMainFrame::OnPageNumbers()
{
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    CPageNoDlg dialog(this);
    qvDoModal(&dialog, 0, 1, 0);
}

void CMainFrame::OnPageNumberList()
{
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    CPageNoListDlg dialog(this);
    qvDoModal(&dialog, 0, 1, 0);
}

void CMainFrame::OnExportPages() { RunPageExport(this); }

void CMainFrame::OnExportSymbolLists() { RunSymbolListExport(this); }

void CMainFrame::OnExchAuth()
{
    CExchAuthDlg dialog(this);
    qvDoModal(&dialog, 0, 1, 0);
}


LRESULT CMainFrame::OnTradeViewJump(WPARAM wParam, LPARAM lParam) {
    // Handled in every case; the order is freed when no view takes it.
    HandleTradeJump(this, wParam, lParam);
    return 1;
}

void CMainFrame::OnChangePassword()
{
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    CUserSettings* settings = GetUserSettingStore();
    // No dialog without a settings store, from which the current password is read, nor when the
    // trade login is in use.
    if (!settings || UsesTradeLogin())
        return;
    CChangePwdDlg dialog(this);
    dialog.SetCurrentPassword(settings->Password());
    // The stored password is replaced only after OK. A cancelled dialog, or one that could not be
    // created, leaves the old one in the settings.
    if (qvDoModal(&dialog, 0, 1, 0) == IDOK)
        settings->Password(dialog.GetNewPassword());
}

void CMainFrame::OnUpdateChangePassword(CCmdUI* pCmdUI)
{
    CUserSettings* settings = GetUserSettingStore();
    // All four conditions must hold. The pointer is tested first because the next test reads
    // through it; when there is no store the item is simply greyed.
    pCmdUI->Enable(settings && settings->AutoPro != 2 && !UsesTradeLogin() && IsPrimaryConnected());
}
