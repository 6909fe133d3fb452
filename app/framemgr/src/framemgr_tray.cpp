// The frame manager's icons in the notification area: the connection icon
// (its state, tooltip, busy animation and balloons, a click that brings a
// pending dialog forward or opens the system menu) and the trade icon of the
// trading connection.
#include "app/framemgr/framemgr.h"

#include "app/managers/mgrqvs.h"
#include "app/managers/commlog.h"
#include "app/framemgr/commstatusdlg.h"
#include "app/managers/qvcmgr.h"
#include "app/mainframe/mainframe.h"
#include "info/usersettings.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtptrayicon.h"
#include "qvminiapp/miniwnd.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "qvtrade/connstate.h"
#include "qvtrade/order.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcconfig.h"

#include <ctime>

namespace {

constexpr UINT kAppTitleString = 0xE000;
constexpr UINT kTradeTrayString = 37237;
constexpr UINT kIconConnected = 6687;
constexpr UINT kIconIdle = 6688;
constexpr UINT kIconTrade = 7020;
constexpr UINT kIconTradeBusy = 7021;
constexpr UINT kIconTradeOn = 7022;
constexpr UINT kMenuBar = 2;
constexpr UINT kCmdLogin = 1940;
constexpr UINT kFillBalloonString = 58115;
// The session command that tells the family the connection state.
constexpr int kSessionCmdConnState = 18;

// Flags of a report (the status flags of the service's report lists).
constexpr int kFlagNewOrder = 0x02;
constexpr int kFlagFill = 0x04;
constexpr int kFlagFailed = 0x80;
constexpr int kFlagSecondNotice = 0x800;

// The report list of the service's configuration that holds an order's
// status: 1 Taiwan stocks, 2 futures and options, 3 overseas, 4 emerging
// stocks.
int ReportListOf(const COrder& order) {
    switch (order.DealType) {
    case VT_DEAL_STOCK: return 1;
    case VT_DEAL_OVERSEAS: return 3;
    case VT_DEAL_EMERGING: return 4;
    default: return 2;
    }
}

// The state texts of connection states 0-5.
constexpr UINT kStateStrings[6] = {37374, 37375, 37376, 37379, 37378, 37380};

HICON TrayIcon(UINT id) {
    return static_cast<HICON>(::LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, 16, 16, LR_SHARED));
}

} // namespace

CString CFrameMgr::GetConnStateText(int state) {
    return state >= 0 && state < 6 ? CStrUtil::LoadResourceString(kStateStrings[state]) : CString();
}

CString CFrameMgr::GetTrayText(int state) const {
    return state >= 0 && state < 6 ? m_strTrayTexts[state] : CString();
}

CString CFrameMgr::GetPrimaryConnStateText() const {
    MgrQvs* session = GetMgrQvs();
    return GetConnStateText(session ? session->GetConnState() : QVSGetConnState());
}

void CFrameMgr::ShowStateInStatusDialog(int state) {
    if (m_pCommStatus && m_pCommStatus->GetSafeHwnd()) m_pCommStatus->SetConnectionState(state, GetTrayText(state));
}

BOOL CFrameMgr::CreateTrayIcons() {
    const CString title = CStrUtil::LoadResourceString(kAppTitleString);
    for (int i = 0; i < 6; ++i) m_strTrayTexts[i] = title + " - " + GetConnStateText(i);
    if (!m_pConnTray) {
        CXTPTrayIcon::SetIconLoader(&TrayIcon);
        auto tray = std::make_unique<CXTPTrayIcon>();
        if (!tray->Create(title, 0, this, kIconIdle, kMenuBar, kCmdLogin)) return FALSE;
        static const UINT frames[] = {159, 160, 161, 162};
        tray->SetAnimationIcons(frames, 4);
        tray->SetIcon(kIconIdle);
        m_pConnTray = std::move(tray);
    }
    if (UsesTradeLogin()) CreateTradeTray();
    return TRUE;
}

void CFrameMgr::CreateTradeTray() {
    if (m_pTradeTray) return;
    CString caption;
    caption.Format("%s %s", CStrUtil::LoadResourceString(kAppTitleString).GetString(),
                   CStrUtil::LoadResourceString(kTradeTrayString).GetString());
    auto tray = std::make_unique<CXTPTrayIcon>();
    if (!tray->Create(caption, 0, this, kIconTrade)) return;
    static const UINT frames[] = {7023, 7024};
    tray->SetAnimationIcons(frames, 2);
    m_pTradeTray = std::move(tray);
}

int CFrameMgr::EnsureTradeTrayIcon() {
    CreateTradeTray();
    for (CMainFrame* frame : m_mainFrames)
        if (frame && frame->m_hWnd) {
            frame->RecalcLayout();
            frame->RefreshStatusBar();
        }
    return 1;
}

void CFrameMgr::ShowConnectionState(int state, const CString& text) {
    CXTPTrayIcon* tray = m_pConnTray.get();
    const CString title = CStrUtil::LoadResourceString(kAppTitleString);
    CString stateText;
    if (tray) tray->ShowBalloonTip("", title, NIIF_INFO, 10);
    if (state == 0 || state == 2 || state == 3) {
        if (tray) {
            tray->StopAnimation();
            tray->SetIcon(state == 0 ? kIconIdle : kIconConnected);
        }
        if (state == 3) {
            if (CUserSettings* settings = GetUserSettingStore()) settings->LoadSave(FALSE);
            StartHistScheduler();
        } else {
            if (state == 0) StopHistScheduler();
            stateText = GetConnStateText(state);
        }
    } else if ((state == 1 || state == 4) && tray) {
        tray->StartAnimation(200);
        tray->ShowBalloonTip(GetTrayText(state), title, NIIF_INFO, 10);
    }
    if (tray) tray->SetTooltipText(GetTrayText(state));
    ShowStateInStatusDialog(state);
    if (!stateText.IsEmpty()) {
        AddCommLog(COMMLOG_REALTIME, stateText, 0);
        AddCommLog(COMMLOG_ACTREPORT, stateText, 0);
    }
    m_nShownConnState = state;
    // The main frames' titles name the login's state.
    m_strLoginStateText = GetPrimaryConnStateText();
    // The trade library keeps the state; every main frame redraws its own
    // display of it.
    VTSetHostConnState(state);
    for (CMainFrame* frame : m_mainFrames)
        if (frame && frame->m_hWnd) frame->RefreshState(1);
    // The other programs of the family on the session learn the state too.
    CString told;
    told.Format("%d %s", state, text.GetString());
    QVSCall("", -1, kSessionCmdConnState, told);
}

void CFrameMgr::ShowTradeTrayState(int state, const CString& text) {
    CXTPTrayIcon* tray = m_pTradeTray.get();
    if (!tray || !tray->GetSafeHwnd()) return;
    if (tray->IsAnimating()) tray->StopAnimation();
    m_nTradeTrayState = state;
    if (state != 0) {
        tray->ShowBalloonTip("", CStrUtil::LoadResourceString(kAppTitleString), NIIF_INFO, 10);
        tray->SetIcon(TradeTrayIconOf(state));
        tray->SetTooltipText(text);
        tray->ShowBalloonTip(text, CStrUtil::LoadResourceString(kAppTitleString), NIIF_INFO, 10);
    } else {
        tray->SetIcon(kIconTrade);
        tray->SetTooltipText(text);
    }
}

UINT CFrameMgr::TradeTrayIconOf(int state) {
    return state == 0 ? kIconTrade : state == 1 ? kIconTradeBusy : kIconTradeOn;
}

BOOL CFrameMgr::IsActWarningWanted(const COrder* order) const {
    if (!order) return FALSE;
    const int flags = order->OrderFlags;
    // A new order and the second kind of notice only when they failed.
    if ((flags & (kFlagNewOrder | kFlagSecondNotice)) && !(flags & kFlagFailed)) return FALSE;
    if (CTradeSvcConfig* config = order->TSID.IsEmpty() ? nullptr : GetTradeSvcConfig(order->TSID))
        if (config->GetActReportDisplay(ReportListOf(*order), order->ReportCode) <= 0) return FALSE;
    // The customer switched the order and fill pop-ups off (command 1910).
    if (const CUserSettings* settings = GetUserSettingStore(); settings && settings->ShowPopup == 0) return FALSE;
    return m_nMiniState == kMiniNormal;
}

CString CFrameMgr::OrderBalloonText(const COrder& order) {
    const CString symbol = order.FormatSymbolString(order.IsTwoLeg() ? 1 : 0);
    if (symbol.IsEmpty()) return CString();
    const std::time_t at = order.TradeTime ? order.TradeTime : order.OrderTime ? order.OrderTime : order.NotifyTime;
    char clock[16] = "";
    if (at) {
        std::tm local{};
        localtime_r(&at, &local);
        std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    }
    CString text;
    text.Format(CStrUtil::LoadResourceString(kFillBalloonString), clock, symbol.GetString());
    return text;
}

BOOL CFrameMgr::SignalFill(const COrder& order) {
    CXTPTrayIcon* tray = m_pTradeTray.get();
    if (!tray || !tray->GetSafeHwnd() || !IsActWarningWanted(&order) || !(order.OrderFlags & kFlagFill)) return FALSE;
    const CString title = CStrUtil::LoadResourceString(kAppTitleString);
    tray->ShowBalloonTip("", title, NIIF_INFO, 10);
    tray->StartAnimation(500);
    const CString text = OrderBalloonText(order);
    if (text.IsEmpty()) return FALSE;
    tray->ShowBalloonTip(text, title, NIIF_INFO, 10);
    m_strLastOrderBalloon = text;
    return TRUE;
}

void CFrameMgr::HideTrayIcons() {
    if (m_pConnTray) m_pConnTray->HideIcon();
    if (m_pTradeTray) m_pTradeTray->HideIcon();
}

LRESULT CFrameMgr::OnTrayNotify(WPARAM /*wParam*/, LPARAM lParam) {
    const UINT mouse = static_cast<UINT>(lParam);
    if (mouse == WM_LBUTTONDBLCLK) return 1;
    if (mouse != WM_LBUTTONUP && mouse != WM_RBUTTONUP) return 0;
    // The dialog the frame manager runs comes forward with its own pop-up.
    if (CDialog* dlg = m_pModalDlg; dlg && dlg != kModalBusy && ::IsWindow(dlg->GetSafeHwnd())) {
        ForceForeground(dlg);
        const HWND popup = ::GetLastActivePopup(dlg->GetSafeHwnd());
        ::SetFocus(popup ? popup : dlg->GetSafeHwnd());
        return 1;
    }
    // Nothing while the session waits for the other programs to close.
    if (const MgrQvs* session = GetMgrQvs(); session && session->IsWaitingForOthers()) return 1;
    // A dialog of a main frame that waits for an answer comes forward.
    for (CMainFrame* frame : m_mainFrames)
        if (frame && frame->m_hWnd && !frame->IsWindowEnabled()) {
            const HWND popup = ::GetLastActivePopup(frame->m_hWnd);
            if (popup && popup != frame->m_hWnd) {
                ::SetForegroundWindow(popup);
                ::SetFocus(popup);
            }
            return 1;
        }
    // The trade icon flashing for a fill stops with the click.
    if (m_pTradeTray && m_pTradeTray->IsAnimating()) {
        m_pTradeTray->StopAnimation();
        m_pTradeTray->SetIcon(TradeTrayIconOf(m_nTradeTrayState));
        return 1;
    }
    // In mini mode the mini window comes back in place of the menu.
    if (IsMiniModeOn() && m_pMiniWnd->IsShown() && ::IsWindow(m_pMiniWnd->GetHwnd())) {
        const HWND mini = m_pMiniWnd->GetHwnd();
        if (::IsIconic(mini)) ::ShowWindow(mini, SW_RESTORE);
        ::SetForegroundWindow(mini);
        return 1;
    }
    PostMessage(WM_FRAMEMGR_TRAYMENU, 0, 0);
    return 1;
}

LRESULT CFrameMgr::OnTrayMenu(WPARAM, LPARAM) {
    // The system pop-up of the frame manager's menu bar, with the trading
    // services' menus where their place holder is.
    if (!ReloadTrayPopupBar()) return 0;
    CXTPPopupBar* popup = GetTrayPopupBar();
    // At the icon when the notification area tells where it is, else at the cursor.
    CPoint pt;
    ::GetCursorPos(&pt);
    CRect icon;
    if (GetTrayIconRect(icon)) pt = icon.TopLeft();
    SetForegroundWindow();
    const UINT command = CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, this,
                                                         nullptr, this);
    // The frame manager's own commands run here; the others go to the active
    // main frame, as from its menu bar.
    if (command) {
        AFX_CMDHANDLERINFO info{};
        CWnd* target = FindActiveMainFrame();
        if (!target || OnCmdMsg(command, CN_COMMAND, nullptr, &info)) target = this;
        target->PostMessage(WM_COMMAND, command, 0);
    }
    PostMessage(WM_NULL, 0, 0);
    return 1;
}

BOOL CFrameMgr::GetTrayIconRect(CRect& rect) const {
    RECT area{};
    if (m_pConnTray && m_pConnTray->GetIconRect(&area)) {
        rect = area;
        return TRUE;
    }
    const int cx = ::GetSystemMetrics(SM_CXSCREEN);
    const int cy = ::GetSystemMetrics(SM_CYSCREEN);
    rect.SetRect(cx - 40, cy - 20, cx, cy);
    return FALSE;
}

int CFrameMgr::MergeTradeMenu(CMenu& tray, CMenu& trade) {
    // The place holder, when the menu has one, marks where the trade menu goes.
    int position = tray.GetMenuItemCount();
    for (int i = 0; i < tray.GetMenuItemCount(); ++i) {
        if (tray.GetMenuItemID(i) == kCmdTradeMenuPlace) {
            tray.RemoveMenu(static_cast<UINT>(i), MF_BYPOSITION);
            position = i;
            break;
        }
    }
    int moved = 0;
    while (trade.GetMenuItemCount() > 0) {
        CMenu* sub = trade.GetSubMenu(0);
        CString text;
        trade.GetMenuString(0, text, MF_BYPOSITION);
        if (!sub) {
            trade.RemoveMenu(0, MF_BYPOSITION);
            continue;
        }
        const HMENU handle = sub->GetSafeHmenu();
        // The sub-menu changes owner: the tray menu destroys it with itself.
        trade.RemoveMenu(0, MF_BYPOSITION);
        tray.InsertMenu(static_cast<UINT>(position + moved), MF_BYPOSITION | MF_POPUP,
                        reinterpret_cast<UINT_PTR>(handle), text.GetString());
        ++moved;
    }
    return moved;
}

void CFrameMgr::MergeTradeMenuIntoTray(CMenu& tray) {
    CMgrVT2* trade = GetMgrVT2();
    if (UsesTradeLogin() || !trade || trade->GetServiceCount() == 0) {
        CMenu none;
        none.CreatePopupMenu();
        MergeTradeMenu(tray, none);   // the place holder still goes
        return;
    }
    CMenu services;
    services.CreatePopupMenu();
    // The services name themselves as their configuration does once it is known.
    trade->RefreshServiceNames();
    trade->BuildServiceMenu(&services);
    MergeTradeMenu(tray, services);
}

// ---- the trading services' log in and out (1950-1974, 1975-1999) ----

void CFrameMgr::OnServiceLoginCommand(UINT nID) {
    CMgrVT2* trade = GetMgrVT2();
    const bool login = nID <= kCmdServiceLoginLast;
    const int index = static_cast<int>(nID - (login ? kCmdServiceLoginFirst : kCmdServiceLogoutFirst));
    if (!trade || !trade->GetService(index)) return;
    const bool connected = trade->TradeConnState(index) != 0;
    if (login && !connected)
        trade->Connect(index, 1, nullptr);
    else if (!login && connected)
        trade->Connect(index, 0, nullptr);
}

void CFrameMgr::OnUpdateServiceLoginCommand(CCmdUI* pCmdUI) {
    CMgrVT2* trade = GetMgrVT2();
    const UINT id = pCmdUI->m_nID;
    const bool login = id <= kCmdServiceLoginLast;
    const int index = static_cast<int>(id - (login ? kCmdServiceLoginFirst : kCmdServiceLogoutFirst));
    if (!trade || !trade->GetService(index)) {
        pCmdUI->Enable(FALSE);
        return;
    }
    const bool connected = trade->TradeConnState(index) != 0;
    pCmdUI->Enable(login ? !connected : connected);
}
