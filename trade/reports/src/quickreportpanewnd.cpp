// The quick report pane (mode 15).
#include "trade/reports/quickreportpanewnd.h"
#include "qvtrade/order.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "qvcommon/qvcommon.h"
#include "trade/connection/webtradewnd.h"
#include "trade/mini/keymsgrelay.h"
#include "trade/mini/minitradedlg.h"
#include "trade/reports/holdingquery.h"
#include "trade/reports/oiquery.h"
#include "trade/reports/privilegequery.h"
#include "trade/reports/quickreportmodedata.h"
#include "trade/reports/quickreportpane.h"
#include "trade/reports/quickreportsheet.h"
#include "trade/reports/tradereportcore.h"
#include "zirevu/dbchecker.h"

#include <cstdint>
#include <cstring>

// Hosts one child view in a page pane and picks its type from the layout number in the pane's
// settings. RebuildViews destroys the old view and creates the next; ShowRebuilt then gives it the
// pane's size and asks it to query. Later contact goes through window messages: showing,
// activating or subscribing posts a requery, and WindowProc passes on colours, refreshes and
// symbols. A changed layout builds the view again, as does a trade login under the mini trade
// layout, while a changed sync type only marks the page as modified. Settings and view can both be
// missing, so the handlers test for them.
IMPLEMENT_DYNCREATE(CQuickReportPaneWnd, CPaneWnd)

namespace {

constexpr int kBackground = 20;
constexpr int kText = 21;
constexpr UINT kCmdSettings = 6115;
constexpr UINT kCmdPageDefaults = 6121;
constexpr UINT kCmdZoom = 6206;
constexpr UINT kCmdTradeSettings = 25521;
constexpr UINT kCmdSyncFirst = 25523;   // 25523..25526: sync types -1, 0, 1, 2
constexpr UINT kCmdSyncLast = 25526;
constexpr UINT kMsgSymbol = 0x601;
constexpr UINT kMsgColours = 0x604;
constexpr UINT kMsgRefresh = 0x605;
constexpr UINT kMsgSyncSymbol = 0x60D;
constexpr UINT kMsgDealShown = 0x5E2;
constexpr UINT kMsgOrderSink = 0x5E0;
constexpr UINT kMsgSession = 0x46E;
constexpr WPARAM kSessionLogin = 8;
constexpr int kMiniTradeKind = 8;
constexpr int kWebPageOrders = 3;   // the broker's "QueryOrder" page
constexpr int kWebPageFills = 4;    // its "MatchOrder" page

// The trade login record of 0x46E wParam 8: the service id (32 bytes), then
// the logged-in flag. Only a login makes the mini trade view again.
bool IsLoggedInNotice(LPARAM lParam) {
    const auto* bytes = reinterpret_cast<const char*>(lParam);
    if (!bytes)
        return false;
    std::int32_t loggedIn = 0;
    // Copied bytewise, so the record needs no particular alignment. It must hold at least 36
    // bytes: the 32 of the id and the 4 of the flag.
    std::memcpy(&loggedIn, bytes + 32, sizeof loggedIn);
    return loggedIn != 0;
}

COLORREF Colour(CWnd* wnd, int entry, COLORREF fallback) {
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetColor(entry) : fallback;
}

} // namespace

BEGIN_MESSAGE_MAP(CQuickReportPaneWnd, CPaneWnd)
    ON_WM_CONTEXTMENU()
    ON_UPDATE_COMMAND_UI_RANGE(kCmdSyncFirst, kCmdSyncLast, OnUpdateSyncType)
END_MESSAGE_MAP()

CQuickReportPaneWnd::CQuickReportPaneWnd() = default;

CQuickReportPaneWnd::~CQuickReportPaneWnd() {
    // The view's window is destroyed before the object that owns it is released.
    if (m_view && m_view->GetSafeHwnd())
        m_view->DestroyWindow();
    m_view.reset();
}

BOOL CQuickReportPaneWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CPaneWnd::PreCreateWindow(cs))
        return FALSE;
    // Keeps the pane's own painting out of the area its hosted view covers.
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

// Null both when there is no data for this mode and when the data is of another class, so callers
// test the result before use.
CQuickReportModeData* CQuickReportPaneWnd::GetSettings() const {
    return dynamic_cast<CQuickReportModeData*>(GetModeData(kMode));
}

// Layouts without a case of their own, such as 0, 1, 9 or 14, share the report pane. Numbers
// outside 0 to 19 give kViewNone, for which RebuildViews creates nothing.
CQuickReportPaneWnd::ViewType CQuickReportPaneWnd::ViewTypeOfKind(int kind) {
    switch (kind) {
    case 3:
    case 5:
    case 13: return kViewHoldings;
    case 4: return kViewOpenInterest;
    case 6:
    case 7: return kViewWeb;
    case kMiniTradeKind: return kViewMiniTrade;
    case 19: return kViewPrivilege;
    default: return kind >= 0 && kind <= 19 ? kViewReport : kViewNone;
    }
}

// Returns a string resource id. 0, for numbers outside 0 to 19, makes GetPaneTitle fall back to
// the mode's name.
UINT CQuickReportPaneWnd::TitleStringOfKind(int kind) {
    switch (kind) {
    case 1:
    case 7:
    case 10:
    case 12:
    case 16:
    case 17:
    case 18: return 51056;
    case 3:
    case 5:
    case 13: return 51069;
    case 4: return 51059;
    case kMiniTradeKind: return 51062;
    case 19: return 51070;
    default: return kind >= 0 && kind <= 19 ? 51055 : 0;
    }
}

// The view object can outlive its window, for example after WM_DESTROY, so the handle is tested as
// well as the pointer.
CWnd* CQuickReportPaneWnd::GetCurrentViewWnd() const {
    return m_view && m_view->GetSafeHwnd() ? m_view.get() : nullptr;
}

// Returns the new view, or nullptr when there are no settings, no pane window, no view for the
// layout, or creation fails. Each branch builds into a local pointer and moves it into m_view only
// after Create succeeds. A failure therefore frees the new object and leaves the pane with no view
// and type kViewNone, since the old view is already gone.
CWnd* CQuickReportPaneWnd::RebuildViews() {
    if (m_view && m_view->GetSafeHwnd())
        m_view->DestroyWindow();
    m_view.reset();
    m_viewType = kViewNone;
    CQuickReportModeData* settings = GetSettings();
    if (!settings || !m_hWnd)
        return nullptr;
    const ViewType type = ViewTypeOfKind(settings->GetLayout());
    if (type == kViewReport) {
        auto pane = std::make_unique<CQuickReportPane>(nullptr);
        if (!pane->Create(this))
            return nullptr;
        // Sent, not posted, so the command has been handled before the pane is shown and its
        // accounts are read. The other branches keep the same order of relayout first and showing
        // last.
        pane->SendMessage(WM_COMMAND, WM_QUICKREPORT_RELAYOUT, 0);
        // Shown first: the report queries only while it is visible.
        pane->ShowWindow(SW_SHOW);
        pane->RefreshAccounts();
        m_view = std::move(pane);
    } else if (type == kViewMiniTrade) {
        // The mini trade's order tabs connect to the active service themselves.
        auto mini = std::make_unique<CMiniTradeDlgReport>(this, settings->GetMiniTradeDealType());
        if (!mini->Create(this))
            return nullptr;
        mini->SendMessage(WM_COMMAND, WM_QUICKREPORT_RELAYOUT, 0);
        mini->ShowWindow(SW_SHOW);
        m_view = std::move(mini);
    } else if (type == kViewHoldings) {
        // Overseas holdings (5) open the holdings dialog in its overseas mode.
        auto holdings = std::make_unique<CModeViewStockHolding>(settings->GetLayout() == 5 ? 1 : 0, nullptr);
        if (!holdings->Create(this, TRUE))
            return nullptr;
        holdings->SendMessage(WM_COMMAND, WM_QUICKREPORT_RELAYOUT, 0);
        holdings->CheckService();
        holdings->ShowWindow(SW_SHOW);
        m_view = std::move(holdings);
    } else if (type == kViewOpenInterest) {
        auto positions = std::make_unique<CModeViewFutOptTFXQueryOI>(nullptr);
        if (!positions->Create(this, TRUE))
            return nullptr;
        positions->SendMessage(WM_COMMAND, WM_QUICKREPORT_RELAYOUT, 0);
        positions->CheckService();
        positions->ShowWindow(SW_SHOW);
        m_view = std::move(positions);
    } else if (type == kViewPrivilege) {
        auto privilege = std::make_unique<CModeViewFutOptPrivilege>(nullptr);
        if (!privilege->Create(this, TRUE))
            return nullptr;
        privilege->SendMessage(WM_COMMAND, WM_QUICKREPORT_RELAYOUT, 0);
        privilege->CheckService();
        privilege->ShowWindow(SW_SHOW);
        m_view = std::move(privilege);
    } else if (type == kViewWeb) {
        // The broker's web query page: orders (kind 6) or fills (kind 7). Its
        // keys and clicks reach this pane through the mini trade's relay.
        auto web = std::make_unique<CWebTradePageDlg>(this, settings->GetLayout() == 7 ? kWebPageFills : kWebPageOrders);
        // The callback holds a pointer to this pane. The page is owned by the pane through m_view,
        // so the pane must destroy it before it goes away itself.
        web->SetKeyForwarding([this](const MSG* msg) { return CKeyMsgRelay(this).Relay(msg); });
        if (!web->Create(this))
            return nullptr;
        web->SendMessage(WM_COMMAND, WM_QUICKREPORT_RELAYOUT, 0);
        web->ShowWindow(SW_SHOW);
        m_view = std::move(web);
    } else {
        return nullptr;
    }
    m_viewType = type;
    // wParam carries a CWnd pointer to the main frame, not a window handle, and the receiver has
    // to cast it accordingly.
    m_view->PostMessage(kMsgOrderSink, reinterpret_cast<WPARAM>(GetMainFrameOfWnd(this)), 0);
    return m_view.get();
}

void CQuickReportPaneWnd::ShowRebuilt() {
    if (CWnd* view = RebuildViews()) {
        CRect client;
        GetClientRect(&client);
        // The pane sends itself a size message so that the new view is placed by the same WM_SIZE
        // code as on a real resize. The query is posted, so it comes after the placing.
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
        view->PostMessage(WM_TRADEREPORT_REQUERY, 0, 0);
    }
}

void CQuickReportPaneWnd::InitialUpdate() {
    ShowRebuilt();
    CPaneWnd::InitialUpdate();
}

// An empty rectangle is ignored, so the view and m_rcView keep the last usable placement.
void CQuickReportPaneWnd::PlaceView(const CRect& rc) {
    if (rc.IsRectEmpty())
        return;
    m_rcView = rc;
    if (CWnd* view = GetCurrentViewWnd())
        view->MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
}

void CQuickReportPaneWnd::PostToView(UINT message, WPARAM wParam, LPARAM lParam) {
    if (CWnd* view = GetCurrentViewWnd())
        view->PostMessage(message, wParam, lParam);
}

void CQuickReportPaneWnd::DrawBackground(CDC* pDC) {
    if (!pDC)
        return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, Colour(this, kBackground, RGB(0, 0, 0)));
}

void CQuickReportPaneWnd::OnPostPaint(CDC* pDC) {
    // Where no hosted view covers the pane, its text says so.
    if (!GetCurrentViewWnd())
        DrawNoViewText(pDC);
}

void CQuickReportPaneWnd::DrawContent(CDC* pDC, int) {
    if (!pDC)
        return;
    DrawBackground(pDC);
    DrawNoViewText(pDC);
}

void CQuickReportPaneWnd::DrawNoViewText(CDC* pDC) {
    if (!pDC)
        return;
    CRect client;
    GetClientRect(&client);
    CString text;
    text.LoadString(kStrNoView);
    pDC->SetBkColor(Colour(this, kBackground, RGB(0, 0, 0)));
    pDC->SetTextColor(Colour(this, kText, RGB(192, 192, 192)));
    pDC->DrawText(text, &client, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}

void CQuickReportPaneWnd::GetPaneTitle(CString* out, BOOL withSymbol) {
    if (!out)
        return;
    CString mode;
    mode.LoadString(kStrModeNameFirst + static_cast<UINT>(GetCurrentModeNo()));
    CQuickReportModeData* settings = GetSettings();
    if (!settings) {
        *out = mode;
        return;
    }
    CString title;
    if (const UINT id = TitleStringOfKind(settings->GetLayout()))
        title.LoadString(id);
    *out = title.IsEmpty() ? " " + mode : title;
    (void)withSymbol;
}

void CQuickReportPaneWnd::OnViewShow(BOOL shown) {
    if (shown)
        PostToView(WM_TRADEREPORT_REQUERY, 0, 0);
}

void CQuickReportPaneWnd::OnViewActivate(BOOL active) {
    if (active)
        PostToView(WM_TRADEREPORT_REQUERY, 0, 0);
}

// The state is read before the base class changes it, because only the step from unsubscribed to
// subscribed asks for a query. Subscribing again does nothing more here.
void CQuickReportPaneWnd::SetSubscribed(BOOL subscribed) {
    const BOOL before = IsSubscribed();
    CPaneWnd::SetSubscribed(subscribed);
    if (subscribed && !before)
        PostToView(WM_TRADEREPORT_REQUERY, 0, 0);
}

// Reports two changes separately: the return value tells whether the layout changed, and
// *syncChanged, if given, whether the sync setting did. When only the sync type goes from -1 to 0,
// the result is FALSE and *syncChanged is TRUE.
BOOL CQuickReportPaneWnd::UpdateSettings(const CQuickReportModeData& from, BOOL* syncChanged) {
    CQuickReportModeData* settings = GetSettings();
    if (syncChanged)
        *syncChanged = FALSE;
    if (!settings)
        return FALSE;
    const BOOL kindChanged = from.GetLayout() != settings->GetLayout();
    if (kindChanged)
        settings->SetLayout(from.GetLayout());
    if (from.GetMiniSyncType() != settings->GetMiniSyncType() || from.GetSyncTradeBar() != settings->GetSyncTradeBar()) {
        // Only the type is passed, because SetMiniSyncType sets the trade bar switch from it.
        settings->SetMiniSyncType(from.GetMiniSyncType());
        if (syncChanged)
            *syncChanged = TRUE;
    }
    return kindChanged;
}

BOOL CQuickReportPaneWnd::OpenSettings() {
    CQuickReportModeData* settings = GetSettings();
    if (!settings || IsPageLocked())
        return FALSE;
    CSingleDBChecker gate;
    if (!gate.Check(this))
        return FALSE;
    CQuickReportPropertySheet sheet(this);
    // The sheet edits a copy, so leaving it with anything but OK changes nothing in the pane's
    // settings.
    sheet.GetRecord().CopyFrom(*settings);
    if (qvDoModal(&sheet, 0, 1, 0) != IDOK)
        return FALSE;
    BOOL syncChanged = FALSE;
    // UpdateSettings writes the accepted values into the pane's settings. The steps after this
    // block run only for a changed layout, because only that needs another view.
    if (!UpdateSettings(sheet.GetRecord(), &syncChanged)) {
        // Only the sync type changed: nothing is made again, but the page
        // keeps the new setting.
        if (syncChanged)
            SetPageModified(2, 1, 0);
        return FALSE;
    }
    Invalidate();
    RefreshFrameTabs();
    SetPageModified(2, 1, 0);
    ShowRebuilt();
    return TRUE;
}

void CQuickReportPaneWnd::OnContextMenu(CWnd*, CPoint point) {
    CMenu menu;
    if (!menu.LoadMenu(kMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    ActivateInPage();
    FilterContextMenu(popup);
    TrimMenuForSimpleMode(popup);
    if (point.x == -1 && point.y == -1) {
        // Asked from the keyboard: at the pane's top left corner.
        CRect r;
        GetWindowRect(&r);
        point = r.TopLeft();
    }
    // The menu runs its own message loop, in which this pane can be destroyed. The handle is kept
    // in a local variable so that the test afterwards does not read a member of a deleted object.
    HWND self = m_hWnd;
    // The pane owns the menu, so its items show the pane's own states.
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this);
    if (::IsWindow(self))
        RunMenuCommand(chosen);
}

void CQuickReportPaneWnd::OnUpdateSyncType(CCmdUI* cmd) {
    CQuickReportModeData* settings = GetSettings();
    const bool mini = settings && settings->GetLayout() == kMiniTradeKind;
    cmd->Enable(mini);
    // Command 25523 stands for type -1 and 25524 for type 0. The items can be chosen and checked
    // only while the mini trade layout is set.
    const int type = static_cast<int>(cmd->m_nID - kCmdSyncFirst) - 1;
    cmd->SetCheck(mini && settings->GetMiniSyncType() == type ? 1 : 0);
}

BOOL CQuickReportPaneWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    CWnd* main = GetMainFrameOfWnd(this);
    switch (id) {
    case kCmdSettings: OpenSettings(); return TRUE;
    case kCmdPageDefaults: PostRestorePage(); return TRUE;
    case kCmdZoom:
        if (CPageViewWnd* page = GetPageView())
            page->ToggleZoom();
        return TRUE;
    case kCmdTradeSettings:
        if (main)
            main->SendMessage(WM_MT_TRADE_CONTEXT, static_cast<WPARAM>(-19), 0);
        return TRUE;
    default: break;
    }
    if (id >= kCmdSyncFirst && id <= kCmdSyncLast) {
        if (CQuickReportModeData* settings = GetSettings()) {
            // The same mapping as in OnUpdateSyncType. Command 25525 gives type 1 and 25526 type
            // 2, and SetMiniSyncType stores both as -1, so the item for -1 then carries the check
            // mark.
            settings->SetMiniSyncType(static_cast<int>(id - kCmdSyncFirst) - 1);
            SetPageModified(2, 1, 0);
        }
        return TRUE;
    }
    return CPaneWnd::OnCommand(wParam, lParam);
}

LRESULT CQuickReportPaneWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Fetched again for each message, since a rebuild or a destroyed window can change both
    // between two messages.
    CQuickReportModeData* settings = GetSettings();
    CWnd* view = GetCurrentViewWnd();
    switch (message) {
    case WM_DESTROY:
        // Ends the view's window while the pane still handles messages. The object stays in m_view
        // until the destructor or the next rebuild.
        if (m_view && m_view->GetSafeHwnd())
            m_view->DestroyWindow();
        break;
    case WM_SIZE: {
        const LRESULT r = CPaneWnd::WindowProc(message, wParam, lParam);
        // The size the pane has now: a size message can arrive after a later
        // resize (while the browser engine of a hosted view runs its loop).
        CRect client;
        GetClientRect(&client);
        const int cx = client.Width(), cy = client.Height();
        (void)lParam;
        if (wParam != SIZE_MINIMIZED && cx > 0 && cy > 0)
            PlaceView(CRect(0, 0, cx, cy));
        return r;
    }
    // Tells Windows that the background is done, which avoids flicker; the pane fills it when it
    // paints.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: ActivateInPage(); break;
    case kMsgRefresh:
        // Refresh and colour messages have no effect until the pane is ready, yet still count as
        // handled.
        if (IsReady()) {
            Invalidate();
            if (view)
                view->PostMessage(kMsgRefresh, 0, 0);
        }
        return 0;
    case kMsgColours:
        if (IsReady() && view) {
            // Sent, so the view has dealt with the new colours before the pane asks for its own
            // repaint.
            view->SendMessage(kMsgColours, wParam, lParam);
            Invalidate();
        }
        return 0;
    case kMsgSyncSymbol:
        if (!view)
            return 0;
        if (!settings)
            return 1;
        // 0x60D carries the symbol text in wParam and the page's "every
        // pane" flag in lParam; the mini trade view reads the symbol of 0x601
        // from lParam. The text goes in both, never the flag.
        if (settings->GetSyncTradeBar() && settings->GetMiniSyncType() == 0)
            view->SendMessage(kMsgSymbol, wParam, static_cast<LPARAM>(wParam));
        return 1;
    case kMsgDealShown:
        // Remembered so that the next mini trade view made by RebuildViews opens with the same
        // deal type. A value out of range is ignored by the setter.
        if (settings)
            settings->SetMiniTradeDealType(static_cast<int>(wParam));
        return 1;
    case WM_MT_TRADE_CONTEXT: {
        const int code = static_cast<int>(wParam);
        // lParam carries an order made with new. With the trade bar in sync the main frame
        // receives it and its answer is returned, and the order is not touched here again.
        // Otherwise it is deleted here, since nobody else would free it.
        if (code == -18) {
            CWnd* main = GetMainFrameOfWnd(this);
            if (settings && settings->GetSyncTradeBar() && settings->GetMiniSyncType() == 0 && main)
                return main->SendMessage(message, wParam, lParam);
            // Not passed on: the order it carries is the pane's to free.
            delete reinterpret_cast<COrder*>(lParam);
            return 1;
        }
        // Code -11 goes down to the view only under the mini trade layout. Every code that is not
        // -18 is answered with 1.
        if (code == -11 && view && settings && settings->GetLayout() == kMiniTradeKind)
            view->SendMessage(message, wParam, lParam);
        return 1;
    }
    case kMsgSession:
        // The order of the tests matters: lParam is read as a login record only once wParam is
        // known to be 8. Other notices, logouts and logins under other layouts leave the view
        // alone.
        if (IsReady() && wParam == kSessionLogin && IsLoggedInNotice(lParam) && settings &&
            settings->GetLayout() == kMiniTradeKind) {
            RefreshFrameTabs();
            ShowRebuilt();
            Invalidate();
        }
        return 0;
    default: break;
    }
    return CPaneWnd::WindowProc(message, wParam, lParam);
}
