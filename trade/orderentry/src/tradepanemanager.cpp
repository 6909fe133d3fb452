// The docking trade panes of a main frame and their order-entry bars.
#include "trade/orderentry/tradepanemanager.h"

#include "common/controls/qvthemes.h"
#include "trade/connection/tradepageframe.h"

#include "common/base/appwnd.h"
#include "info/usersettings.h"
#include "kit/xtppropexchange.h"
#include "qvcommon/qvwindows.h"
#include "qvlog/qvlog.h"
#include "qvlog/qvlogmgr.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/tradebar.h"
#include "qvtrade/tradecontext.h"
#include "trade/quick/basketservices.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "trade/orderentry/datview.h"
#include "trade/connection/mgrvt2.h"
#include "trade/reports/reportmodedata.h"
#include "trade/reports/tradereportdlg.h"
#include "trade/connection/tradepanes.h"
#include "trade/connection/tradesvcqvc2.h"
#include "trade/views/hosttradebar.h"
#include "trade/views/viewtrade.h"
#include "trade/connection/webtradewnd.h"
#include "win32/afxwin.h"
#include "zirevu/regconfig.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr char kOrderBarProp[] = "OrderBarProp";
constexpr char kReportBarProp[] = "ReportBarProp";
constexpr char kReportBarTradeModeProp[] = "ReportBarTradeModeProp";
constexpr char kVisible[] = "Visible";
constexpr char kDirection[] = "Direction";
constexpr DWORD kTradePaneOptions = 4;
constexpr UINT kReportPaneTitleString = 57880;
constexpr UINT kReportPaneChildId = 11051;
constexpr UINT kKeyboardBarChildId = 11074;
// The least size of a docked report; DockTradePane raises smaller values to it on each axis
// separately.
constexpr CSize kReportDockedSize(360, 170);

// The managers of the frames that exist (user-interface thread only).
std::vector<CTradePaneManager*>& Managers() {
    // Made on the first call, so a manager can register without depending on the order in which
    // globals are constructed. The list holds plain pointers: the constructor adds a manager and
    // the destructor takes it out.
    static std::vector<CTradePaneManager*> managers;
    return managers;
}

CString LoadText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

// The window a trade pane shows: it holds the pane's bar, fills itself with
// it, and passes the bar's orders and their answers on.
class CTradePaneWnd : public CWnd {
public:
    explicit CTradePaneWnd(CTradePaneManager* manager) : m_pManager(manager) {}
    // Borrowed: the pane owns the bar. It stays null until the bar is complete, so the handlers
    // below have to test it.
    CTradeBar* m_pBar = nullptr;

protected:
    // Sends the bar's messages three ways: requests for the frame, orders for the basket, and the
    // remaining codes to the manager's OnTradeCommand. The result goes back to the bar.
    LRESULT OnTradeContext(WPARAM wParam, LPARAM lParam) {
        switch (static_cast<int>(wParam)) {
        case VT_CTX_QUOTA_DETAIL:
        case VT_CTX_PAGE_SYMBOL:
        case VT_CTX_FUTOPT_LOGIN:
        case VT_CTX_TRADE_GROUP: {
            // The bar's requests are the frame's; without one what they
            // carry is freed here.
            CWnd* frame = m_pManager ? m_pManager->GetOrderEntryFrame() : nullptr;
            if (frame && frame->GetSafeHwnd())
                return frame->SendMessage(WM_VT_TRADE_CONTEXT, wParam, lParam);
            // The message code tells what lParam points to: a group record for VT_CTX_TRADE_GROUP,
            // an order for the other three. The delete must use the matching type.
            if (static_cast<int>(wParam) == VT_CTX_TRADE_GROUP)
                delete reinterpret_cast<TradeContextGroupRecord*>(lParam);
            else
                delete reinterpret_cast<COrder*>(lParam);
            return 1;
        }
        case VT_CTX_BASKET_ORDER:
        case VT_CTX_BASKET_ORDERS: {
            // 加入下單匣: the program's order basket shows and takes the
            // order into its selected tab (the bar keeps its own order).
            IBasketServices* basket = GetBasketServices();
            if (!basket || !lParam)
                return 0;
            CWnd* frame = m_pManager ? m_pManager->GetOrderEntryFrame() : nullptr;
            return basket->ForwardToBasketWindow(WM_VT_TRADE_CONTEXT, wParam, lParam, frame, TRUE);
        }
        // Without a manager the answer is 1, the same value OnTradeCommand gives for a code it
        // does not know.
        default: return m_pManager ? m_pManager->OnTradeCommand(wParam, lParam) : 1;
        }
    }
    LRESULT OnOrderResult(WPARAM, LPARAM lParam) {
        CViewTrade::ShowOrderResult(this, reinterpret_cast<const VTOrderResult*>(lParam));
        return 0;
    }
    void OnSize(UINT, int cx, int cy) {
        // Size messages already arrive while the window is being created, before the pane has set
        // the bar.
        if (m_pBar && m_pBar->m_hWnd)
            m_pBar->MoveWindow(0, 0, cx, cy);
    }
    BOOL OnEraseBkgnd(CDC* pDC) {
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()

private:
    CTradePaneManager* m_pManager;
};

BEGIN_MESSAGE_MAP(CTradePaneWnd, CWnd)
    ON_MESSAGE(WM_VT_TRADE_CONTEXT, OnTradeContext)
    ON_MESSAGE(WM_VT_ORDER_RESULT, OnOrderResult)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// ---- the pane ------------------------------------------------------------------

namespace {
// "This order may not be sent."
constexpr UINT kIdsOrderStopped = 37021;

// Only a completed login counts; a login under way or a missing deal manager gives FALSE.
BOOL IsServiceReady(const CString& tsid) {
    CDealMgr* mgr = DealMgr();
    return mgr && mgr->TradeConnState(tsid) == VT_CONN_READY ? TRUE : FALSE;
}
} // namespace

IMPLEMENT_DYNCREATE(CTradePane, CXTPDockingPane)

CTradePane::CTradePane() = default;

CTradePane::~CTradePane() { DestroyContent(); }

void CTradePane::DestroyContent() {
    // Destroyed where it is: moving a window with controls to another parent
    // is not safe in the window layer, so the content is never moved.
    Attach(static_cast<HWND>(nullptr));
    // The bar's window goes down with this parent while the bar objects still exist. Resetting the
    // bars first would leave the window's m_pBar pointing at a deleted bar that OnSize could still
    // use.
    if (m_pWnd && m_pWnd->m_hWnd)
        m_pWnd->DestroyWindow();
    m_pBar.reset();
    m_pKBBar.reset();
    m_pWnd.reset();
    if (m_pReport && m_pReport->m_hWnd)
        m_pReport->DestroyWindow();
    m_pReport.reset();
    if (m_pWebTrade && m_pWebTrade->m_hWnd)
        m_pWebTrade->DestroyWindow();
    m_pWebTrade.reset();
}

// Futures and options keep separate modes, 0 for single and 1 for combined. VT_DEAL_OPTION_COMBO,
// for example, sets the option mode to 1 and leaves the futures mode as it was; other deal types
// change neither.
void CTradePane::SetLegModeOfDeal(int deal) {
    switch (deal) {
    case VT_DEAL_FUTURE: m_nFutureLegMode = 0; break;
    case VT_DEAL_FUTURE_COMBO: m_nFutureLegMode = 1; break;
    case VT_DEAL_OPTION: m_nOptionLegMode = 0; break;
    case VT_DEAL_OPTION_COMBO: m_nOptionLegMode = 1; break;
    default: break;
    }
}

// The kind decides which member is looked at, and an object without a window counts as no content.
// The two bar kinds share m_pWnd, so this alone does not tell which bar is inside.
CWnd* CTradePane::GetContentWnd() const {
    if (m_nKind == kKindReport)
        return m_pReport && m_pReport->m_hWnd ? m_pReport.get() : nullptr;
    if (m_nKind == kKindWebTrade)
        return m_pWebTrade && m_pWebTrade->m_hWnd ? m_pWebTrade.get() : nullptr;
    return m_pWnd && m_pWnd->m_hWnd ? m_pWnd.get() : nullptr;
}

// Makes the content for the pane's kind inside pParent, or returns TRUE at once if it is already
// there. New objects stay in locals until they have been created, so a failed attempt leaves no
// half-made content in the members. With bKeepShown the new window is not shown here.
BOOL CTradePane::RebuildContent(CWnd* pParent, BOOL bKeepShown) {
    if (!pParent || !pParent->GetSafeHwnd())
        return FALSE;
    if (m_nKind == kKindReport) {
        if (GetContentWnd())
            return TRUE;
        auto* manager = dynamic_cast<CTradePaneManager*>(m_pManager);
        auto report = std::make_unique<CTradeReportPane>(manager ? manager->GetReportModeData() : nullptr);
        // A failed Create may still have left a window behind, so it is destroyed before the
        // object goes.
        if (!report->Create(pParent, CRect(0, 0, 230, 115), kReportPaneChildId)) {
            if (report->m_hWnd)
                report->DestroyWindow();
            return FALSE;
        }
        m_pReport = std::move(report);
        if (!bKeepShown)
            m_pReport->ShowWindow(SW_SHOW);
        Attach(m_pReport.get());
        return TRUE;
    }
    if (m_nKind == kKindWebTrade) {
        if (GetContentWnd())
            return TRUE;
        auto web = std::make_unique<CWebTradeWnd>();
        if (!web->Create(pParent, CRect(0, 0, 100, 55), kWebTradeChildId)) {
            if (web->m_hWnd)
                web->DestroyWindow();
            return FALSE;
        }
        SetMinTrackSize(CSize(100, 55));
        // If the service is not logged in yet, the trade page comes later, through EnableDeal.
        if (!bKeepShown && IsServiceReady(m_strTSID))
            web->ShowTradePage();
        m_pWebTrade = std::move(web);
        Attach(m_pWebTrade.get());
        return TRUE;
    }
    if (m_nKind == kKindKeyboardBar)
        return RebuildKeyboardBar(pParent, bKeepShown);
    if (m_nKind != kKindTradeBar)
        return FALSE;
    // Both the holder window and the bar's own window must exist for the content to be reused.
    if (GetContentWnd() && m_pBar && m_pBar->m_hWnd)
        return TRUE;
    if (m_pKBBar)
        DestroyContent();   // the pane was a keyboard bar
    auto* manager = dynamic_cast<CTradePaneManager*>(m_pManager);
    auto wnd = std::make_unique<CTradePaneWnd>(manager);
    // The child ID follows the pane ID: pane 6603 gets 11053.
    if (!wnd->Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 100, 60), pParent, 11050 + m_nID % 100))
        return FALSE;
    auto bar = std::make_unique<CTradeBar>();
    // On failure the bar's window is destroyed before its parent, and the members have not been
    // touched yet.
    if (!InitHostTradeBar(m_strTSID, bar.get(), wnd.get(), 3, TRUE)) {
        if (bar->m_hWnd)
            bar->DestroyWindow();
        wnd->DestroyWindow();
        return FALSE;
    }
    bar->SetNotifyWnd(wnd->GetSafeHwnd());
    bar->EnableFrameRequests(TRUE);
    bar->EnableBasketRequests(TRUE);
    bar->ShowWindow(SW_SHOW);
    SIZE minSize{}, maxSize{};
    bar->GetMinMaxSize(&minSize, &maxSize);
    if (minSize.cx > 0 && minSize.cy > 0) {
        // The pane's caption sits above the bar.
        const int caption = m_pManager && m_pManager->GetPaintManager()
                                ? m_pManager->GetPaintManager()->GetCaptionHeight()
                                : 20;
        SetMinTrackSize(CSize(minSize.cx, minSize.cy));
        // The docked width only grows, while the height is set from the bar. A least size of 600
        // by 80 with a caption of 20 turns a docked size of 500 by 110 into 600 by 106.
        // DockTradePane compares the size before and after to see whether the pane must be placed
        // again.
        SetDockedSize(CSize(std::max<int>(GetDockedSize().cx, minSize.cx), minSize.cy + caption + 6));
    }
    // (a pane that was a keyboard bar drops that bar's fixed size)
    SetMaxTrackSize(maxSize.cx > 0 && maxSize.cy > 0 ? CSize(maxSize.cx, maxSize.cy) : CSize(32000, 32000));
    // The raw pointer is taken before the move below empties the local; the bar itself stays at
    // the same address.
    wnd->m_pBar = bar.get();
    m_pBar = std::move(bar);
    m_pWnd = std::move(wnd);
    if (!bKeepShown)
        m_pWnd->ShowWindow(SW_SHOW);
    Attach(m_pWnd.get());
    // The login state is applied last because EnableDeal works through m_pBar, which is set only
    // just above.
    if (CDealMgr* mgr = DealMgr())
        EnableDeal(mgr->TradeConnState(m_strTSID) == VT_CONN_READY, 0);
    return TRUE;
}

// The keyboard bar's counterpart to the order-entry part of RebuildContent, with the same rule:
// existing content is kept, and new content reaches the members only once complete.
BOOL CTradePane::RebuildKeyboardBar(CWnd* pParent, BOOL bKeepShown) {
    if (GetContentWnd() && m_pKBBar && m_pKBBar->m_hWnd)
        return TRUE;
    if (m_pBar)
        DestroyContent();   // the pane was an order-entry bar
    CDealMgr* mgr = DealMgr();
    if (!mgr)
        return FALSE;
    auto* manager = dynamic_cast<CTradePaneManager*>(m_pManager);
    auto wnd = std::make_unique<CTradePaneWnd>(manager);
    if (!wnd->Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 100, 110), pParent, 11050 + m_nID % 100))
        return FALSE;
    auto bar = std::make_unique<CKBTradeBar>();
    int mask = 0;
    VTGetTSServiceType(m_strTSID, &mask);
    // Folds the service mask into two bits: bit 1 stays 1, and any of 2, 4 and 8 becomes 2. A mask
    // of 5 gives 3 and a mask of 8 gives 2. With none of these bits set, SetSupportTrade is not
    // called.
    if (const int bits = (mask & 1) | ((mask & (2 | 4 | 8)) ? 2 : 0))
        bar->SetSupportTrade(bits);
    bar->EnableIndicator(FALSE);
    // The order matters: the market information is set up only once the window exists and before
    // Init. The comma drops the result of SetupMarketInfo, so only the creation and Init can fail
    // here.
    if (!bar->TradeBarCreate(wnd.get(), kKeyboardBarChildId) || (bar->SetupMarketInfo(mgr, m_strTSID), !bar->Init())) {
        if (bar->m_hWnd)
            bar->DestroyWindow();
        wnd->DestroyWindow();
        return FALSE;
    }
    bar->SetOwner(wnd.get());
    bar->SetNotifyWnd(wnd->GetSafeHwnd());
    bar->EnableFrameRequests(TRUE);
    bar->EnableBasketRequests(TRUE);
    bar->ShowWindow(SW_SHOW);
    // Equal least and greatest sizes fix the bar at 100 by 110. RebuildContent has to set new
    // limits when the pane turns back into an order-entry bar.
    SetMinTrackSize(CSize(100, 110));
    SetMaxTrackSize(CSize(100, 110));
    SIZE least{}, most{};
    bar->GetMinMaxSize(&least, &most);
    const int caption = m_pManager && m_pManager->GetPaintManager() ? m_pManager->GetPaintManager()->GetCaptionHeight()
                                                                    : 20;
    // The height never falls below 110 plus the frame parts: a least height of 90 with a caption
    // of 20 gives 136.
    SetDockedSize(CSize(std::max<int>(GetDockedSize().cx, least.cx), std::max<int>(110, least.cy) + caption + 6));
    wnd->m_pBar = bar.get();
    m_pKBBar = std::move(bar);
    m_pWnd = std::move(wnd);
    if (!bKeepShown) {
        m_pWnd->ShowWindow(SW_SHOW);
        m_pKBBar->EnableDeal(mgr->GetActServiceTSID(), TRUE, 0);
    }
    Attach(m_pWnd.get());
    // Needs m_pKBBar to be set; with it EnableDeal takes the keyboard branch.
    EnableDeal(mgr->TradeConnState(m_strTSID) == VT_CONN_READY, 0);
    return TRUE;
}

// Empty when the service is not known; ShowPaneChooser then falls back to the service ID.
CString CTradePane::DisplayName() const {
    CMgrVT2* mgr = GetMgrVT2();
    CTradeSvcQvc2* service = mgr ? mgr->FindService(m_strTSID) : nullptr;
    return service ? service->DisplayName() : CString();
}

// Acts on whichever content has a window: web page, keyboard bar or order-entry bar. A pane
// without content drops the call, and nothing is recorded, since RebuildContent asks for the
// connection state itself.
void CTradePane::EnableDeal(BOOL bEnable, int flag) {
    if (m_pWebTrade && m_pWebTrade->m_hWnd) {
        // The web page follows the login: the working page or the logout page.
        if (bEnable)
            m_pWebTrade->ShowTradePage();
        else
            m_pWebTrade->ShowStartPage();
        return;
    }
    if (m_pKBBar && m_pKBBar->m_hWnd) {
        m_pKBBar->EnableDeal(m_strTSID, bEnable, flag);
        return;
    }
    if (!m_pBar || !m_pBar->m_hWnd)
        return;
    // The order-entry bar is reached through the helper of its active trade dialog, and there may
    // be none.
    if (CDealHelper* helper = m_pBar->GetActiveTradeDlgDealHelper())
        helper->EnableDeal(m_strTSID, bEnable, flag);
}

// ---- the manager ---------------------------------------------------------------

CTradePaneManager::CTradePaneManager() {
    // Registers the manager in three places, and the destructor has to undo each one. The
    // connection handler captures this, so leaving it registered would call into a destroyed
    // manager.
    Managers().push_back(this);
    AddTradeOrderEntry(this);
    CTradePanes::AddConnStateHandler(this, [this](LPCSTR tsid, int state, int flag) { OnTradeConnState(tsid, state, flag); });
}

CTradePaneManager::~CTradePaneManager() {
    CTradePanes::RemoveConnStateHandler(this);
    RemoveTradeOrderEntry(this);
    auto& all = Managers();
    // This manager must be off the list before the test below, or the last frame would never see
    // it empty.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // The trade menus' browser windows go with the last frame.
    if (all.empty())
        CloseMenuBrowserWindows();
}

// Reads the stored places, then installs the docking panes and makes one pane for each listed
// service. Without a registry the members keep the values they had. FALSE means no frame, no
// docking panes or no deal manager.
BOOL CTradePaneManager::Init(CFrameWnd* pFrame, CRegConfig* pRegistry) {
    m_pFrame = pFrame;
    m_pRegistry = pRegistry;
    if (pRegistry) {
        m_nOrderBarVisible = pRegistry->LoadInt(kOrderBarProp, kVisible, 1);
        m_nOrderBarDirection = pRegistry->LoadInt(kOrderBarProp, kDirection, 3);
        m_nReportBarVisible = pRegistry->LoadInt(kReportBarProp, kVisible, 1);
        m_nReportBarDirection = pRegistry->LoadInt(kReportBarProp, kDirection, 3);
        m_nReportBarTradeMode = pRegistry->LoadInt(kReportBarTradeModeProp, kVisible, 0);
    }
    // The order bar may lie only at side 2 or 3, so a stored 0 becomes 3. The report bar below
    // accepts 0 to 3.
    if (m_nOrderBarDirection != 2 && m_nOrderBarDirection != 3)
        m_nOrderBarDirection = 3;
    if (m_nReportBarDirection < 0 || m_nReportBarDirection > 3)
        m_nReportBarDirection = 3;
    // Made before the panes, because the report window is handed a plain pointer to this object.
    // It must outlive that window.
    m_pReportMode = std::make_unique<CTradeReportModeData>();
    if (pRegistry)
        m_pReportMode->LoadFromRegistry(pRegistry);
    if (!pFrame || !InstallDockingPanes(pFrame))
        return FALSE;
    // The trade panes' look: the program's docking-pane theme.
    SetCustomTheme(new CQVDockingPaneTheme);
    CDealMgr* mgr = DealMgr();
    if (!mgr)
        return FALSE;
    SyncPanes();
    return TRUE;
}

// Brings the panes in line with the service list and can be called again at any time;
// OnTradeConnState does so for a service it has no pane for. Service i has pane 6600 + i, so with
// three services and panes 6600 and 6601 present it makes 6602 and returns 1. The report pane is
// not counted.
int CTradePaneManager::SyncPanes() {
    CDealMgr* mgr = DealMgr();
    if (!mgr || !m_pFrame || !GetSite())
        return 0;
    CRect frameRect;
    m_pFrame->GetClientRect(&frameRect);
    const CString title = LoadText(kTradePaneTitleString);
    int made = 0;
    for (int i = 0; i < mgr->GetServiceCount(); ++i) {
        if (FindPane(6600 + i))
            continue;
        CXTPDockingPane* base = CreatePane(6600 + i, CRect(0, 0, std::max<int>(frameRect.Width(), 200), 110),
                                           static_cast<XTPDockingPaneDirection>(m_nOrderBarDirection));
        auto* pane = dynamic_cast<CTradePane*>(base);
        if (!pane)
            continue;
        ++made;
        CQVLog("TradePane").Write(QVLOG_INFO, "CTradePaneManager: pane %d for service %s", 6600 + i,
                                  mgr->GetServiceID(i).GetString());
        pane->SetTSID(mgr->GetServiceID(i));
        // A bar type of 1 makes a web page pane; for other services the user's setting decides
        // between the two bars.
        pane->SetKind(mgr->GetTradeBarType(mgr->GetServiceID(i)) == 1
                          ? CTradePane::kKindWebTrade
                          : KindOfPaneType(mgr->GetTradeSetting()->GetTradeBarPaneType()));
        pane->SetTitle(title);
        pane->SetOptions(kTradePaneOptions);
        // New panes start closed and without content. Only the current one is docked below, the
        // others get content when they are shown.
        ClosePane(pane);
    }
    // The report pane first: where it lies decides where the trade pane goes.
    const BOOL reportMade = !FindPane(kTradeReportPaneId);
    MakeReportPane();
    CTradePane* report = FindTradePane(kTradeReportPaneId);
    // The report is docked only in the call that made its pane, so a later sync does not bring
    // back a report the user has closed.
    if (reportMade && report && m_nReportBarVisible)
        DockTradePane(report, m_nReportBarDirection);
    // The current pane is shown as the settings say when it comes.
    CTradePane* current = made > 0 ? FindTradePane(-1) : nullptr;
    if (current && m_nOrderBarVisible && !IsPaneShown(current))
        DockTradePane(current, m_nOrderBarDirection);
    if (made > 0)
        NotifyMenuChanged();
    return made;
}

// Any value other than the keyboard kind, 0 included, means the order-entry bar.
int CTradePaneManager::KindOfPaneType(int paneType) {
    return paneType == CTradePane::kKindKeyboardBar ? CTradePane::kKindKeyboardBar : CTradePane::kKindTradeBar;
}

// Switches the order panes of this frame between the two bars and returns how many changed. Web
// pages, the report and panes already of the wanted kind are passed over, so repeating the call
// does nothing.
int CTradePaneManager::ApplyTradeBarPaneType(int paneType) {
    const int kind = KindOfPaneType(paneType);
    int changed = 0;
    POSITION pos = GetPaneList().GetHeadPosition();
    while (pos) {
        auto* pane = dynamic_cast<CTradePane*>(GetPaneList().GetNext(pos));
        if (!pane || pane->GetID() == kTradeReportPaneId || pane->GetKind() == kind ||
            (pane->GetKind() != CTradePane::kKindTradeBar && pane->GetKind() != CTradePane::kKindKeyboardBar))
            continue;
        const BOOL shown = IsPaneShown(pane);
        // The old content has to go before the kind changes, since the kind decides what
        // RebuildContent makes next.
        pane->DestroyContent();
        pane->SetKind(kind);
        ++changed;
        if (!shown)
            continue;   // made when it is shown next
        if (pane->IsFloating()) {
            if (CWnd* container = pane->GetTabbedContainer())
                pane->RebuildContent(container, FALSE);
        } else {
            DockTradePane(pane, -1);   // placed again at the new surface's size
        }
    }
    if (changed > 0)
        NotifyMenuChanged();
    return changed;
}

void CTradePaneManager::ApplyTradeBarPaneTypeAll(int paneType) {
    // The loop runs over a copy, so a manager registered meanwhile cannot invalidate the iterator.
    const std::vector<CTradePaneManager*> all = Managers();
    for (CTradePaneManager* manager : all)
        manager->ApplyTradeBarPaneType(paneType);
}

void CTradePaneManager::MakeReportPane() {
    // A second call does nothing, and neither does a call before the first trade pane exists.
    if (FindPane(kTradeReportPaneId) || !m_pFrame || GetPaneCount() == 0)
        return;
    CRect frameRect;
    m_pFrame->GetClientRect(&frameRect);
    // At most 230 by 115, less if the frame is smaller: a client area 200 wide gives 200 by 115.
    // DockTradePane enlarges it when the report is docked.
    const CRect size(0, 0, std::min<int>(frameRect.Width(), 230), std::min<int>(frameRect.Height(), 115));
    auto* pane = dynamic_cast<CTradePane*>(
        CreatePane(kTradeReportPaneId, size, static_cast<XTPDockingPaneDirection>(m_nReportBarDirection)));
    if (!pane)
        return;
    pane->SetKind(CTradePane::kKindReport);
    pane->SetTitle(LoadText(kReportPaneTitleString));
    pane->SetOptions(kTradePaneOptions);
    ClosePane(pane);
}

CTradeReportDlg* CTradePaneManager::GetReportDialog(BOOL create) {
    // An object whose window is gone counts as no dialog. With create FALSE the answer is then
    // null, otherwise a new dialog replaces it further down.
    if (m_pReportDlg && m_pReportDlg->GetSafeHwnd())
        return m_pReportDlg.get();
    if (!create || !m_pFrame)
        return nullptr;
    auto dlg = std::make_unique<CTradeReportDlg>(m_pReportMode.get());
    CRect frameRect;
    m_pFrame->GetWindowRect(&frameRect);
    // Two thirds of the frame's width, held between 480 and 900: a frame of 1200 gives 800, one of
    // 600 gives 480 and one of 1500 gives 900. The window is centred across the frame, 50 above
    // its lower edge.
    const int cx = std::min<int>(std::max<int>(frameRect.Width() * 2 / 3, 480), 900);
    const int cy = 320;
    const CRect rc(frameRect.left + (frameRect.Width() - cx) / 2, frameRect.bottom - cy - 50,
                   frameRect.left + (frameRect.Width() + cx) / 2, frameRect.bottom - 50);
    if (!dlg->Create(m_pFrame, rc)) {
        if (dlg->GetSafeHwnd())
            dlg->DestroyWindow();
        return nullptr;
    }
    // The size kept from the last session, and shown again when the last
    // session left it shown ("Visible"); else hidden until shown.
    dlg->LoadPlacement(m_pRegistry);
    // Tab, Enter, Esc and the mnemonics work in it as in a dialog.
    qvSetFilterHwnd(dlg->GetSafeHwnd(), TRUE);
    // Must be stored before the reload below, because ReloadReportAccounts finds the dialog
    // through GetReportDialog(FALSE).
    m_pReportDlg = std::move(dlg);
    // Shown at once: it reads the active service's accounts and queries.
    if (m_pReportDlg->IsWindowVisible())
        ReloadReportAccounts();
    return m_pReportDlg.get();
}

void CTradePaneManager::ShowReportDialog(BOOL show) {
    if (!show) {
        CTradeReportDlg* dlg = GetReportDialog(FALSE);
        if (dlg && dlg->IsWindowVisible()) {
            // The size is noted and the report mode saved while the window is still visible; then
            // it is hidden, not destroyed, so its state lasts until it is shown again.
            dlg->RememberSize();
            if (m_pRegistry && m_pReportMode)
                m_pReportMode->SaveToRegistry(m_pRegistry);
            dlg->OnFrameCommand(-8);   // the window's close: hidden
        }
        return;
    }
    // Has to be noted before the next line makes the dialog. A new one may already be visible with
    // its accounts loaded, and showing it again would load them a second time.
    const BOOL made = GetReportDialog(FALSE) == nullptr;
    CTradeReportDlg* dlg = GetReportDialog(TRUE);
    if (!dlg)
        return;
    // Made now and shown as the last session left it: placed and queried.
    if (made && dlg->IsWindowVisible() && !dlg->IsIconic())
        return;
    // Only a hidden window is placed; one already on screen stays where the user put it.
    if (!dlg->IsWindowVisible())
        dlg->PlaceWindow();
    dlg->ShowWindow(dlg->IsIconic() ? SW_RESTORE : SW_SHOW);
    ReloadReportAccounts();
}

void CTradePaneManager::SaveReportPlacement() {
    if (!m_pReportDlg || !m_pReportDlg->GetSafeHwnd() || !m_pRegistry)
        return;
    // A hidden dialog is saved with the size last remembered, normally the one ShowReportDialog
    // noted when hiding it.
    if (m_pReportDlg->IsWindowVisible())
        m_pReportDlg->RememberSize();
    m_pReportDlg->SavePlacement(m_pRegistry);
}

// Everything is saved first, because the visible state and the side are read from live panes. Then
// the report window goes, then the panes' contents, and the docking layout last.
void CTradePaneManager::Term() {
    if (m_pRegistry) {
        CTradePane* current = FindTradePane(-1);
        // Without a current pane 1 is stored, the same value Init assumes when nothing is stored.
        m_pRegistry->Save(kOrderBarProp, kVisible, current ? (IsPaneShown(current) ? 1 : 0) : 1);
        int direction = m_nOrderBarDirection;
        if (current) {
            // A side other than 2 or 3 is not stored; the last valid one is kept instead.
            const int side = static_cast<int>(GetPaneDirection(current));
            if (side == 2 || side == 3)
                direction = side;
        }
        m_pRegistry->Save(kOrderBarProp, kDirection, direction);
        if (CTradePane* report = FindTradePane(kTradeReportPaneId))
            m_nReportBarVisible = IsPaneShown(report) ? 1 : 0;
        m_pRegistry->Save(kReportBarProp, kVisible, m_nReportBarVisible);
        m_pRegistry->Save(kReportBarProp, kDirection, m_nReportBarDirection);
        m_pRegistry->Save(kReportBarTradeModeProp, kVisible, m_nReportBarTradeMode);
        m_pRegistry->Save(kReportBarTradeModeProp, kDirection, 3);
        if (m_pReportMode)
            m_pReportMode->SaveToRegistry(m_pRegistry);
    }
    if (m_pReportDlg && m_pReportDlg->GetSafeHwnd()) {
        // The placement and the filter both need the live window handle, so they come before
        // DestroyWindow.
        SaveReportPlacement();
        qvRemoveFilterHwnd(m_pReportDlg->GetSafeHwnd());
        m_pReportDlg->DestroyWindow();
    }
    m_pReportDlg.reset();
    auto& list = GetPaneList();
    POSITION pos = list.GetHeadPosition();
    // The contents are destroyed while their containers still exist; DestroyAll then finds empty
    // panes.
    while (pos)
        if (auto* pane = dynamic_cast<CTradePane*>(list.GetNext(pos)))
            pane->DestroyContent();
    DestroyAll();
}

// The casts to CTradePane throughout the manager depend on panes being made here with that class;
// a plain library pane would be skipped by them.
CXTPDockingPaneBase* CTradePaneManager::OnCreatePane(XTPDockingPaneType type, CXTPDockingPaneLayout* pLayout) {
    if (type == xtpPaneTypeDockingPane)
        return new CTradePane;
    // Containers, docked or in a floating frame, carry the trade panes' caption commands.
    if (type == xtpPaneTypeTabbedContainer)
        return new CTradePaneContainer;
    return CXTPDockingPaneManager::OnCreatePane(type, pLayout);
}

BOOL CTradePaneManager::CanDockAt(CXTPDockingPane*, XTPDockingPaneDirection direction) {
    // The pane is not looked at, so the report gets the same answer as an order pane.
    return direction == xtpPaneDockTop || direction == xtpPaneDockBottom;
}

CTradePane* CTradePaneManager::FindTradePane(int id) const {
    if (GetPaneCount() == 0)
        return nullptr;
    // A negative ID means the current pane. The cast also gives null for a pane that is not a
    // trade pane.
    return dynamic_cast<CTradePane*>(FindPane(id < 0 ? m_nCurrentPane : id));
}

// An empty ID means the current pane, which is why OnTradeConnState tests for one before calling.
// The comparison ignores case.
CTradePane* CTradePaneManager::FindTradePaneByTSID(LPCSTR tsid) const {
    if (!tsid || !*tsid)
        return FindTradePane(-1);
    auto& list = const_cast<CTradePaneManager*>(this)->GetPaneList();
    POSITION pos = list.GetHeadPosition();
    while (pos) {
        auto* pane = dynamic_cast<CTradePane*>(list.GetNext(pos));
        if (pane && pane->GetTSID().CompareNoCase(tsid) == 0)
            return pane;
    }
    return nullptr;
}

int CTradePaneManager::CountPanes(int kind) const {
    int count = 0;
    auto& list = const_cast<CTradePaneManager*>(this)->GetPaneList();
    POSITION pos = list.GetHeadPosition();
    while (pos) {
        auto* pane = dynamic_cast<CTradePane*>(list.GetNext(pos));
        // Kind 0 counts the trade panes of every kind, the report pane included.
        if (pane && (kind == 0 || pane->GetKind() == kind))
            ++count;
    }
    return count;
}

CString CTradePaneManager::GetActiveTSID() const {
    CTradePane* pane = FindTradePane(-1);
    return pane ? pane->GetTSID() : CString();
}

BOOL CTradePaneManager::ActivateTradePane(int id) {
    // Set before the calls below, since they find the current pane through it; OnTradeConnState
    // compares with it to decide whether the report is reloaded.
    m_nCurrentPane = id;
    CTradePane* pane = FindTradePane(id);
    if (!pane)
        return FALSE;
    // The layout store, the trade page's start group, the connection state
    // and the deal manager's active service go with the frame's panes.
    if (CTradePanes* panes = CTradePanes::Of(m_pFrame, TRUE))
        panes->ActivateTradePane(id);
    // Replays the present connection state, so that the pane is enabled or disabled and the report
    // changes to this service's accounts without waiting for the next login event.
    if (CDealMgr* mgr = DealMgr())
        OnTradeConnState(pane->GetTSID(), mgr->TradeConnState(pane->GetTSID()), 0);
    NotifyMenuChanged();
    // The frame's group bar follows the service's trade layout.
    if (auto* main = dynamic_cast<ITradePageFrame*>(m_pFrame); main && main->GetGroupBar()) main->BuildGroupBar();
    return TRUE;
}

// Acts on completed logins and logouts. A login under way returns TRUE with nothing changed, and
// other states leave the pane as it is. FALSE means that no pane belongs to the service.
BOOL CTradePaneManager::OnTradeConnState(LPCSTR tsid, int state, int flag) {
    if (state == VT_CONN_LOGGING_IN)
        return TRUE;
    CTradePane* pane = tsid && *tsid ? FindTradePaneByTSID(tsid) : nullptr;
    if (!pane && tsid && *tsid && SyncPanes() > 0)   // a service listed after the frame was made
        pane = FindTradePaneByTSID(tsid);
    if (!pane)
        return FALSE;
    if (state == VT_CONN_READY)
        pane->EnableDeal(TRUE, flag);
    else if (state == VT_CONN_NONE)
        pane->EnableDeal(FALSE, flag);
    // The report follows the current service's accounts.
    if ((state == VT_CONN_READY || state == VT_CONN_NONE) && pane->GetID() == m_nCurrentPane) {
        ReloadReportAccounts(state);
        NotifyMenuChanged();
    }
    return TRUE;
}

void CTradePaneManager::ReloadReportAccounts(int state) {
    const CString tsid = GetActiveTSID();
    CDealMgr* mgr = DealMgr();
    // A negative state means "look it up". A caller that has just been told the state passes it on
    // instead.
    if (state < 0)
        state = mgr && !tsid.IsEmpty() ? mgr->TradeConnState(tsid) : VT_CONN_NONE;
    const BOOL connected = state == VT_CONN_READY;
    if (CTradePane* report = FindTradePane(kTradeReportPaneId))
        if (CTradeReportPane* content = report->GetReportPane(); content && content->m_hWnd)
            content->ReloadAccounts(tsid, connected);
    // A hidden dialog is skipped; ShowReportDialog reloads it when it is shown.
    if (CTradeReportDlg* dlg = GetReportDialog(FALSE); dlg && dlg->IsWindowVisible())
        if (auto core = dlg->GetCore())
            core->ReloadAccounts(tsid, connected);
}

void CTradePaneManager::NotifyTradeConnState(LPCSTR tsid, int state, int flag) {
    // Works on a copy for the same reason as ApplyTradeBarPaneTypeAll: handling the state can make
    // panes and run much other code.
    const std::vector<CTradePaneManager*> all = Managers();
    for (CTradePaneManager* manager : all)
        manager->OnTradeConnState(tsid, state, flag);
    // The broker's query pages follow the login too.
    if (tsid && (state == VT_CONN_READY || state == VT_CONN_NONE))
        CWebTradePageDlg::NotifyServiceLogin(tsid, state == VT_CONN_READY);
}

CTradeBar* CTradePaneManager::GetOrderEntryBar() {
    CTradePane* pane = FindTradePane(-1);
    return pane ? pane->GetTradeBar() : nullptr;
}

void CTradePaneManager::DropMenuContexts() {
    for (CTradePaneManager* manager : Managers())
        manager->m_bMenuContext = FALSE;
}

void CTradePaneManager::SetOrderBarDirection(int direction) {
    if (direction == 2 || direction == 3)
        m_nOrderBarDirection = direction;
}

void CTradePaneManager::SetReportBarDirection(int direction) {
    if (direction < 0 || direction > 3)
        return;
    // The side is kept even when there is no report content yet. This only has the content lay
    // itself out for the side; moving the pane is left to DockTradePane.
    m_nReportBarDirection = direction;
    if (CTradePane* report = FindTradePane(kTradeReportPaneId))
        if (CTradeReportPane* content = report->GetReportPane(); content && content->GetSafeHwnd())
            content->ApplyDockPosition(direction);
}

// Handles the codes a bar's window passes on. A return of 1 means the code was not known here; the
// sending codes return the result of SendOrders.
LRESULT CTradePaneManager::OnTradeCommand(WPARAM code, LPARAM data) {
    switch (static_cast<int>(code)) {
    case -1: {
        // A single order is put into an array so that it goes through the same checks as a list.
        // Null data leaves the array empty, and SendOrders returns 0 for that.
        COrderArray one;
        if (auto* order = reinterpret_cast<COrder*>(data))
            one.Add(order);
        return SendOrders(&one);
    }
    case -13:
        return SendOrders(reinterpret_cast<COrderArray*>(data));
    case -8: {
        // Data 0 stands for the first service's pane; any other value is taken as a pane ID.
        const int id = data == 0 ? 6600 : static_cast<int>(data);
        if (CTradePane* pane = FindTradePane(id)) {
            pane->DestroyContent();
            ClosePane(pane);
        }
        return 0;
    }
    case -4: {
        // A trade bar asks for the report of its order.
        auto* bar = reinterpret_cast<CTradeBar*>(data);
        POSITION pos = GetPaneList().GetHeadPosition();
        // The sender is found by comparing pointers with both kinds of bar, so an unknown or null
        // bar ends in 0 without being used.
        while (bar && pos)
            if (auto* pane = dynamic_cast<CTradePane*>(GetPaneList().GetNext(pos)); pane && (pane->GetTradeBar() == bar || pane->GetKBTradeBar() == bar))
                return pane->OpenTradeBarReport();
        return 0;
    }
    case -5: {
        CTradePane* pane = FindTradePane(-1);
        CDealMgr* mgr = DealMgr();
        if (pane && mgr) {
            const int state = mgr->TradeConnState(pane->GetTSID());
            // Brings the current pane in line with the connection. While a login is under way it
            // is left alone; apart from that, everything but VT_CONN_NONE enables it.
            if (state != VT_CONN_LOGGING_IN)
                pane->EnableDeal(state != VT_CONN_NONE, 0);
        }
        return 0;
    }
    default: return 1;
    }
}

// Checks the orders, sends copies of them and opens the report for the first. A return of 0 before
// the send means nothing went out: no orders, no deal manager, no pane content, a stopped order or
// a failed copy.
int CTradePaneManager::SendOrders(COrderArray* orders) {
    CDealMgr* mgr = DealMgr();
    if (!orders || orders->GetSize() == 0 || !mgr)
        return 0;
    CTradePane* pane = FindTradePane(-1);
    CWnd* sender = pane ? pane->GetContentWnd() : nullptr;
    if (!sender)
        return 0;
    // Runs on the originals before they are duplicated, so whatever it writes into an order is in
    // the copy too.
    for (INT_PTR i = 0; i < orders->GetSize(); ++i)
        if (COrder* order = orders->GetAt(i))
            mgr->GetOrderTDate(*order);
    for (INT_PTR i = 0; i < orders->GetSize(); ++i) {
        const COrder* order = orders->GetAt(i);
        // One flagged order stops the whole list: with three orders and the second flagged, none
        // is sent. The check therefore runs to the end before anything is copied.
        if (order && (order->OrderFlags & VT_FLAG_NO_SEND)) {
            ShowMessageId(sender, kIdsOrderStopped, 0);
            CQvLogMgr::WriteLog("CViewTradeM", "CHECK_STOP", CStrUtil::LoadResourceString(kIdsOrderStopped));
            return 0;
        }
    }
    COrderArray copies;
    if (!CTradeUtility::DupOrderArray(*orders, copies))
        return 0;
    // One deal type that wants confirmation is enough to have the whole list confirmed.
    BOOL confirm = FALSE;
    for (INT_PTR i = 0; i < copies.GetSize(); ++i)
        if (const COrder* copy = copies.GetAt(i); copy && mgr->GetTradeSetting()->ConfirmFor(copy->DealType))
            confirm = TRUE;
    CWnd* frame = sender->GetOwner();
    if (!frame)
        frame = sender->GetParent();
    int sent = 0;
    const int result = mgr->SendOrder(copies, AUTH_NEW, &sent, sender->GetSafeHwnd(),
                                      frame ? frame->GetSafeHwnd() : nullptr, confirm);
    // The login service's automatic-trade value, kept with the user's settings.
    if (CUserSettings* settings = GetUserSettingStore()) {
        char value[32] = "";
        // The buffer starts zeroed and one byte is held back, so the text stays terminated.
        // Without an answer the value stored is 0.
        settings->SetAutoTrade(QVSGetUserInfo(18, value, sizeof value - 1) ? std::atoi(value) : 0);
        settings->StoreAutoTrade(FALSE);
    }
    // Reached whether or not the send succeeded, so the copies are released on both paths. The
    // report key below reads from the originals, which are still there.
    CTradeUtility::DeleteOrderArrayCopy(*orders, copies);
    if (result && sent) {
        // The pane may have gone while a confirmation was open.
        const COrder* first = orders->GetAt(0);
        if (CTradePane* current = FindTradePane(-1); current && first) {
            CString text;
            text.Format("%d:%d:%s:%d", first->DealType, first->TT, first->UID.GetString(), first->OrderFlags);
            current->OpenReportKey("Q", text);
        }
    }
    return result;
}

// Settles the side, then the neighbour, drops the content, places the pane, builds the content in
// its new container and finally corrects the strip's thickness. Later steps measure what earlier
// ones produced, so the order must stay.
void CTradePaneManager::DockTradePane(CTradePane* pPane, int direction) {
    if (!pPane || !m_pFrame)
        return;
    const BOOL report = pPane->GetKind() == CTradePane::kKindReport;
    if (direction < 0)
        direction = static_cast<int>(GetPaneDirection(pPane));
    if (report) {
        // A side that does not suit the pane falls back to the one kept for it. An order pane
        // asked for 0 goes to the kept 2 or 3, while the report accepts 0 to 3.
        if (direction < 0 || direction > 3)
            direction = m_nReportBarDirection;
    } else if (direction != 2 && direction != 3) {
        direction = m_nOrderBarDirection;
    }
    // Beside the client area (the inner strip) or at the frame's edge.
    CXTPDockingPaneBase* neighbour = nullptr;
    // A pane not shown counts at the side it is kept at.
    auto sideOf = [this](CTradePane* pane, int kept) {
        // A floating pane gives -1, which matches no side and so does not affect where the other
        // pane goes.
        if (!pane || !IsPaneShown(pane))
            return kept;
        return pane->IsFloating() ? -1 : static_cast<int>(GetPaneDirection(pane));
    };
    if (report) {
        // With a neighbour the pane goes next to the client area, inside the other strips; with
        // null it takes the frame's edge. The report goes inside at sides 0 and 1, or when the
        // order pane lies at 2; an order pane goes inside when the report lies at 3.
        if (direction == 0 || direction == 1 || sideOf(FindTradePane(-1), m_nOrderBarDirection) == 2)
            neighbour = GetClientPane();
    } else if (CTradePane* other = FindTradePane(kTradeReportPaneId)) {
        if (sideOf(other, m_nReportBarDirection) == 3)
            neighbour = GetClientPane();
    }
    if (report)
        m_nReportBarDirection = direction;
    else
        m_nOrderBarDirection = direction;
    // The content is made afresh in the pane's container once the pane is in
    // place (it is never moved from one container to another).
    pPane->DestroyContent();
    // The report keeps room for the tool band and a few rows of the grids.
    const CSize wantedReport = pPane->GetDockedSize();
    // Each axis is raised on its own: 230 by 115 becomes 360 by 170, while 500 by 115 becomes 500
    // by 170.
    if (report)
        pPane->SetDockedSize(CSize(std::max<int>(wantedReport.cx, kReportDockedSize.cx),
                                   std::max<int>(wantedReport.cy, kReportDockedSize.cy)));
    ShowPane(pPane, FALSE);
    // ShowPane may already have put the pane back at the wanted side; then it is not docked a
    // second time.
    if (!pPane->IsDocked() || GetPaneDirection(pPane) != direction)
        DockPane(pPane, static_cast<XTPDockingPaneDirection>(direction), neighbour);
    const CSize before = pPane->GetDockedSize();
    if (CWnd* container = pPane->GetTabbedContainer())
        pPane->RebuildContent(container, FALSE);
    // Building the bar may have changed the docked size, for example from a height of 110 to 106.
    // One repeat is enough: the height comes from the bar alone and the width only grows, so the
    // second build arrives at the same size.
    if (!report && pPane->GetDockedSize() != before) {
        // The bar needs another size than the pane was placed with: place it
        // again at that size and make the content there.
        pPane->DestroyContent();
        DockPane(pPane, static_cast<XTPDockingPaneDirection>(direction), neighbour);
        if (CWnd* container = pPane->GetTabbedContainer())
            pPane->RebuildContent(container, FALSE);
    }
    if (CTradeReportPane* content = report ? pPane->GetReportPane() : nullptr) {
        // The report lays itself out for its side and shows the current
        // service's accounts.
        ReloadReportAccounts();
        content->ApplyDockPosition(direction);
    }
    // The frame is laid out before the container is measured below; otherwise the client size
    // would be the old one.
    RecalcFrameLayout();
    // Docking again keeps the strip's former thickness: bring it to the
    // pane's own size.
    if (CXTPDockingPaneTabbedContainer* c = pPane->IsDocked() ? pPane->GetTabbedContainer() : nullptr;
        c && c->GetSafeHwnd()) {
        const BOOL across = direction == 0 || direction == 1;
        const CSize wanted = report ? CSize(std::max<int>(wantedReport.cx, kReportDockedSize.cx),
                                            std::max<int>(wantedReport.cy, kReportDockedSize.cy))
                                    : pPane->GetDockedSize();
        CRect rc;
        c->GetClientRect(&rc);
        // Sides 0 and 1 are corrected in width, 2 and 3 in height. A wanted height of 170 against
        // a client height of 150 gives 20, a negative value narrows the strip, and 0 leaves it
        // alone.
        const int delta = across ? static_cast<int>(wanted.cx) - rc.Width() : static_cast<int>(wanted.cy) - rc.Height();
        if (delta != 0)
            ResizeStripOf(c, delta);
    }
    if (CTradeReportPane* content = report ? pPane->GetReportPane() : nullptr)
        content->RefitGrids();
}

void CTradePaneManager::ShowPaneDocked(int direction, BOOL bReportPane) {
    DockTradePane(FindTradePane(bReportPane ? kTradeReportPaneId : -1), direction);
}

BOOL CTradePaneManager::IsPaneShown(CXTPDockingPane* pPane) const {
    if (!pPane)
        return FALSE;
    // Floating is tested first, because for such a pane the visibility of its frame decides. An
    // auto-hidden pane counts as shown only while it is the expanded one, and a docked pane as
    // long as it is not closed.
    if (pPane->IsFloating()) {
        CXTPDockingPaneMiniWnd* mini = pPane->GetMiniWnd();
        return mini && mini->IsFrameVisible();
    }
    if (pPane->IsHidden())
        return const_cast<CTradePaneManager*>(this)->GetExpandedPane() == pPane;
    return !pPane->IsClosed();
}
