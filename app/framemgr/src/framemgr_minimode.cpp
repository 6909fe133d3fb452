// The frame manager's reduced states: mini mode, in which the main frames
// are hidden and the mini window of the mini-mode library stands in for them,
// and the hidden state, in which nothing of the program is on screen. Two
// global hot keys (the hook library) and menu commands 6266 and 6267 switch
// between them.
#include "app/framemgr/framemgr.h"
#include "app/framemgr/minichartpopup.h"

#include "app/mainframe/mainframe.h"
#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "common/base/qvcpathmgr.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtpcommandbarstooltip.h"
#include "kit/xtptrayicon.h"
#include "common/base/sysparam.h"
#include "qvalert/alertmgr.h"
#include "qvalert/symbolalertdata.h"
#include "qvcommon/qvwindows.h"
#include "qvhook/qvhook.h"
#include "qvlog/qvlog.h"
#include "qvminiapp/qvminiapp.h"
#include "qvtrade/stockmgr.h"
#include "win32/monitor.h"
#include "resources/strings.h"

#include <cstdio>

namespace {

// Switches the program's windows by comparing the state being entered with the one being left. Hot
// keys and menu commands store both, in m_nMiniState and m_nMiniPrevState, and then call
// ApplyMiniMode, which runs the steps for that pair only while quotes are up. The mini window is
// created at its first showing and reused afterwards. A changed hot key is registered at once, but
// its menu text waits for the normal state. Requests for the floating symbol take a separate path
// that ends in one reused popup.
constexpr UINT kAppTitleString = 0xE000;
// Sent to the trade library's stock manager when the main frames come back
// from mini mode.
constexpr UINT kMsgStockMgrRestored = 0x563;
// The gap between the anchor and a floating window moved off a monitor edge.
constexpr int kFloatingGap = 16;

// The windows switch only while the quote connection is up.
bool QuotesUp() {
    // With no quote manager the state counts as 0, so the windows stay as they are.
    MgrVD* vd = GetMgrVD();
    const int state = vd ? vd->GetConnState() : 0;
    return state == 2 || state == 3;
}

void ShowAlertMessages(BOOL show) {
    ITarvelSymbolAlertData* data = GetITarvelSymbolAlertDataHandle();
    if (CQvAlertMgr* alerts = data ? data->GetAlertMgr() : nullptr) alerts->SetShowAletMsg(show);
}

// The command bars' tool tips of every frame go away (a frame without
// command bars ends the loop).
void CancelBarToolTips(const std::vector<CMainFrame*>& frames) {
    for (CMainFrame* frame : frames) {
        CXTPCommandBars* bars = frame && frame->GetSafeHwnd() ? frame->GetCommandBars() : nullptr;
        if (!bars) break;
        if (CXTPToolTipContext* tips = bars->GetToolTipContext()) tips->CancelToolTips();
    }
}

// Cuts longer text to 259 characters and ends it with a zero, so it fits the fixed fields of the
// mini library's parameter block.
void CopyField(char (&dst)[260], const CString& text) { std::snprintf(dst, sizeof dst, "%s", text.GetString()); }

} // namespace

CString CFrameMgr::GetHotkeyFile() const { return GetQvcPathMgr().GetUserDataDir() + "\\minimode.xml"; }

// Reads both keys, keeping the current value where GetHotkey fails, and names this window as the
// hook's target before the keys are registered and the hook starts. A key that cannot be
// registered is only logged, and the other one is still tried.
void CFrameMgr::ReloadHotkeys() {
    const CString file = GetHotkeyFile();
    for (int i = 0; i < 2; ++i) {
        int key = m_nHotkeys[i];
        if (GetHotkey(key, i, file, FALSE)) m_nHotkeys[i] = key;
    }
    qvHookSetTarget(m_hWnd);
    for (int key : m_nHotkeys)
        if (!qvHookRegister(key, 1, 0))
            CQVLog("CFrameMgr").Write(QVLOG_INFO, "hot key %d not registered: %s", key, qvHookLastError());
    qvHookStart();
}

bool CFrameMgr::OnHotkeyChanged(int index, int key) {
    bool changed = false;
    if (index == 0 || index == 1) {
        // The old key is unregistered before its value is overwritten; afterwards nothing here
        // would know which key to release.
        qvHookUnregister(m_nHotkeys[index], 1, 0);
        m_nHotkeys[index] = key;
        qvHookRegister(key, 1, 0);
        changed = true;
    }
    SetHotkey(index, key, GetHotkeyFile());
    if (changed) {
        if (m_nMiniState != kMiniNormal) {
            // Outside the normal state the menu texts are left alone until ApplyMiniMode enters it
            // and finds this flag set.
            m_bHotkeysPending = TRUE;
        } else {
            ApplyHotkeyTexts();
            m_bHotkeysPending = FALSE;
        }
    }
    return changed;
}

LRESULT CFrameMgr::OnHotKey(WPARAM wParam, LPARAM) {
    const int key = static_cast<int>(wParam);
    if (key == m_nHotkeys[0]) {
        // Ignoring the mini key while hidden keeps m_nMiniPrevState intact, which the other key
        // needs to find its way back.
        if (m_nMiniState == kMiniHidden) return 0;
        m_nMiniPrevState = m_nMiniState;
        m_nMiniState = m_nMiniState == kMiniNormal ? kMiniMini : kMiniNormal;
    } else if (key == m_nHotkeys[1]) {
        if (m_nMiniState == kMiniHidden) {
            // For example, hiding from mini mode stored mini as the previous state. This press
            // makes mini current and hidden previous, and ApplyMiniMode then takes its branch from
            // hidden to mini.
            m_nMiniState = m_nMiniPrevState;
            m_nMiniPrevState = kMiniHidden;
        } else {
            m_nMiniPrevState = m_nMiniState;
            m_nMiniState = kMiniHidden;
        }
    } else {
        return 0;
    }
    ApplyMiniMode(m_nMiniState);
    return 0;
}

// The current state has to move to m_nMiniPrevState before it is overwritten, since ApplyMiniMode
// reads the state being left from there.
void CFrameMgr::SetMiniMode(int state) {
    m_nMiniPrevState = m_nMiniState;
    m_nMiniState = state;
    ApplyMiniMode(state);
}

// Carries out the change from m_nMiniPrevState to the given state, so both fields must be set
// before the call. A pair without a branch, such as equal states, moves no window.
void CFrameMgr::ApplyMiniMode(int state) {
    if (!QuotesUp()) return;
    const int from = m_nMiniPrevState;
    switch (state) {
    case kMiniMini:
        if (from == kMiniHidden) {
            // The main frames are already off screen when coming from hidden, so only the tray
            // icons and the mini window return.
            ShowTrayIcons(TRUE);
            ShowMiniWindow(TRUE);
        } else if (from == kMiniNormal) {
            HideActCards();
            ShowAlertMessages(FALSE);
            HidePlugins();
            ShowPlugins(FALSE);
            ShowMainFrames(FALSE);
            ShowMiniWindow(TRUE);
            CancelBarToolTips(m_mainFrames);
        }
        break;
    case kMiniHidden:
        if (from == kMiniNormal) {
            HideActCards();
            ShowAlertMessages(FALSE);
            ShowMainFrames(FALSE);
            ShowTrayIcons(FALSE);
        } else if (from == kMiniMini) {
            ShowTrayIcons(FALSE);
            qvShowTopWindow(FALSE);
            ShowMiniWindow(FALSE);
            for (CMainFrame* frame : m_mainFrames)
                if (frame) frame->SetShownState(0);
        }
        break;
    case kMiniNormal:
        if (from == kMiniHidden) {
            // Going from normal to hidden leaves the plug-ins alone, so this branch restores none,
            // unlike the one from mini mode.
            ShowTrayIcons(TRUE);
            ShowAlertMessages(TRUE);
            ShowMainFrames(TRUE);
        } else if (from == kMiniMini) {
            ShowAlertMessages(TRUE);
            ShowMiniWindow(FALSE);
            ShowMainFrames(TRUE);
            RestorePlugins();
            CancelBarToolTips(m_mainFrames);
            // The trade library's windows take their quotes again.
            if (CStockMgr2* stocks = StockMgr(); stocks && stocks->GetSafeHwnd())
                ::SendMessage(stocks->GetSafeHwnd(), kMsgStockMgrRestored, 0, 0);
        }
        // Reached from either state, after the main frames are back; clearing the flag keeps the
        // texts from being set again on the next switch.
        if (m_bHotkeysPending) {
            ApplyHotkeyTexts();
            m_bHotkeysPending = FALSE;
        }
        break;
    default: break;
    }
}

void CFrameMgr::ShowMainFrames(BOOL show) {
    for (CMainFrame* frame : m_mainFrames) {
        if (!frame || !frame->GetSafeHwnd()) continue;
        if (show) {
            // The shown state is set before the window changes, so a frame that reacts to being
            // shown already finds the new value. Hiding below keeps the same order.
            frame->SetShownState(1);
            frame->ShowWindow(SW_SHOW);
        } else {
            frame->SetActiveState(0);
            frame->SetShownState(0);
            // The focused window, if it is the frame or lies inside it, is told that it loses the
            // focus before the frame is hidden.
            if (HWND focus = ::GetFocus(); focus && (focus == frame->m_hWnd || ::IsChild(frame->m_hWnd, focus)))
                ::SendMessage(focus, WM_KILLFOCUS, 0, 0);
            frame->ShowWindow(SW_HIDE);
        }
    }
    qvShowTopWindow(show);
}

void CFrameMgr::ShowTrayIcons(BOOL show) {
    for (CXTPTrayIcon* tray : {m_pConnTray.get(), m_pTradeTray.get()}) {
        if (!tray) continue;
        if (show)
            tray->ShowIcon();
        else
            tray->HideIcon();
    }
}

// The parameter block holds the address of the caller's file text, so the caller must keep that
// CString alive through the library call. The casts are needed because this const method hands out
// its own object as owner and host.
void CFrameMgr::FillMiniInit(mInitParameter& param, CMainFrame* frame, int state, CString& file) const {
    file = GetHotkeyFile();
    param.owner = const_cast<CFrameMgr*>(this);
    param.mainWnd = frame;
    param.settingsFile = &file;
    CopyField(param.appId, GetQvAppId());
    CopyField(param.title, CStrUtil::LoadResourceString(kAppTitleString));
    param.quoteInterface = g_pStockMgr;
    param.fontManager = g_pFontMgr;
    param.symbolListManager = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    param.host = const_cast<CFrameMgr*>(this);
    param.state = state;
    param.showSimQuote = g_pSysParam ? g_pSysParam->GetShowSimQuote() : 1;
}

// Shows or hides the mini window, creating it on the first showing. FALSE means that there was
// none to hide, or that it could not be created because no main frame exists or the library
// returned nothing.
BOOL CFrameMgr::ShowMiniWindow(BOOL show) {
    if (!show) {
        // Comes before the test for the mini window, so the floating symbol is hidden even when no
        // mini window was created.
        if (m_pFloatingSymbol && m_pFloatingSymbol->GetSafeHwnd() && m_pFloatingSymbol->IsWindowVisible())
            m_pFloatingSymbol->ShowWindow(SW_HIDE);
        if (!m_pMiniWnd) return FALSE;
        m_pMiniWnd->Show(FALSE);
        m_pMiniWnd->OnHidden();
        return TRUE;
    }
    if (m_pMiniWnd) {
        m_pMiniWnd->Show(TRUE);
        return TRUE;
    }
    CMainFrame* first = GetMainFrame(0);
    if (!first) return FALSE;
    mInitParameter param;
    CString file;
    FillMiniInit(param, first, 3, file);
    // The first frame's colours are handed over before the library creates its window, so they are
    // in place by then.
    if (g_pStockMgr) g_pStockMgr->SetColorSet(first->GetColorSet());
    m_pMiniWnd = mCreateMiniTarvel(&param);
    if (!m_pMiniWnd) return FALSE;
    // Registered once, at creation; later showings return further up and do not add the window
    // again.
    if (g_pStockMgr && m_pMiniWnd->GetHwnd()) g_pStockMgr->AddNotifyWnd(m_pMiniWnd->GetHwnd());
    m_pMiniWnd->Show(TRUE);
    return TRUE;
}

// Moves the mini window to the first other main frame when the one it is bound to goes away.
// Window handles are compared, so the call has to come while the removed frame still has its
// window. It gives 0 when the mini window belongs to another frame or no other frame is left.
int CFrameMgr::RebindMiniWindow(CMainFrame* removed) {
    if (!m_pMiniWnd || !m_pMiniWnd->GetHwnd() || !removed || m_pMiniWnd->GetMainWnd() != removed->GetSafeHwnd())
        return 0;
    CMainFrame* next = nullptr;
    for (CMainFrame* frame : m_mainFrames)
        if (frame && frame != removed) {
            next = frame;
            break;
        }
    if (!next) return 0;
    mInitParameter param;
    CString file;
    FillMiniInit(param, next, 0, file);
    return m_pMiniWnd->Bind(&param);
}

void CFrameMgr::OnMiniModeCommand(UINT id) {
    // The mini command toggles: mini goes back to normal, while normal and hidden both go to mini.
    if (id == kCmdMiniMode)
        SetMiniMode(m_nMiniState == kMiniMini ? kMiniNormal : kMiniMini);
    else if (id == kCmdHideAll)
        SetMiniMode(kMiniHidden);
}

void CFrameMgr::OnUpdateMiniModeCommand(CCmdUI* pCmdUI) {
    // Without quotes the commands still change the stored state.
    pCmdUI->Enable(TRUE);
    if (pCmdUI->m_nID == kCmdMiniMode) pCmdUI->SetCheck(m_nMiniState == kMiniMini ? 1 : 0);
}

// The low byte is the virtual key and the next byte the modifiers: 1 Shift, 2 Ctrl, 4 Alt. For
// example 0x0378 splits into key 0x78, which is F9, and modifiers 3, so the text names Ctrl, Shift
// and F9. A zero key byte gives an empty text.
CString CFrameMgr::HotkeyText(int key) {
    ACCEL accel{};
    accel.fVirt = FVIRTKEY;
    const int mods = (key >> 8) & 0xFF;
    if (mods & 1) accel.fVirt |= FSHIFT;
    if (mods & 2) accel.fVirt |= FCONTROL;
    if (mods & 4) accel.fVirt |= FALT;
    accel.key = static_cast<WORD>(key & 0xFF);
    return accel.key ? CXTPShortcutManager::FormatAccel(accel) : CString();
}

void CFrameMgr::ApplyHotkeyTexts() {
    const CString texts[2] = {HotkeyText(m_nHotkeys[0]), HotkeyText(m_nHotkeys[1])};
    for (CMainFrame* frame : m_mainFrames) {
        CXTPCommandBars* bars = frame && frame->GetSafeHwnd() ? frame->GetCommandBars() : nullptr;
        CXTPCommandBar* menuBar = bars ? bars->GetMenuBar() : nullptr;
        if (!menuBar) continue;
        // Text i goes to the command with id kCmdMiniMode + i, so the two ids must stay
        // consecutive and in the order of m_nHotkeys.
        for (int i = 0; i < 2; ++i)
            if (CXTPControl* c = menuBar->FindControl(xtpControlError, static_cast<int>(kCmdMiniMode) + i, FALSE, TRUE))
                c->SetShortcutText(texts[i]);
    }
}

// ---- the floating symbol window ----

CRect CFrameMgr::PlaceFloatingRect(CPoint anchor, CSize size, const CRect& monitor, const CRect& mini, int placement) {
    // Starts with the top left corner at the anchor and moves the rectangle only where it leaves
    // the monitor or covers the mini window. The size never changes.
    CRect rc(anchor.x, anchor.y, anchor.x + size.cx, anchor.y + size.cy);
    CRect inside;
    if (!(inside.IntersectRect(&rc, &monitor) && inside == rc)) {
        if (rc.top < monitor.top) rc.OffsetRect(0, monitor.top - rc.top);
        if (rc.bottom > monitor.bottom) {
            // Moves the window above the anchor. With the anchor at y 1000, a height of 150 and a
            // monitor ending at 1080, the bottom would be 1150, so the top becomes 1000 - 150 - 16
            // = 834.
            int top = anchor.y - size.cy - kFloatingGap;
            if (top < 0) top = kFloatingGap;
            rc.OffsetRect(0, top - rc.top);
        }
        // The same sideways: anchor x 1800 and width 200 reach 2000 on a monitor ending at 1920,
        // so the left edge becomes 1800 - 200 - 16 = 1584.
        if (rc.right > monitor.right) rc.OffsetRect(anchor.x - size.cx - kFloatingGap - rc.left, 0);
    }
    CRect overlap;
    if (!mini.IsRectEmpty() && overlap.IntersectRect(&rc, &mini)) {
        bool right = placement == mFloatingSymbolRequest::kRightOfMini;
        // In automatic placement the right side is taken when the room left of the mini window is
        // narrower than the popup. With 100 free and a width of 200 the popup starts at the mini
        // window's right edge; with 300 free it ends at the left edge.
        if (placement == mFloatingSymbolRequest::kAuto) right = mini.left - monitor.left < size.cx;
        if (right)
            rc.OffsetRect(mini.right - rc.left, 0);
        else
            rc.OffsetRect(mini.left - rc.right, 0);
    }
    return rc;
}

// lParam is the address of the request, which is read during this call, so the sender must keep it
// valid until the message has been handled.
LRESULT CFrameMgr::OnFloatingSymbolRequest(WPARAM, LPARAM lParam) {
    const auto* request = reinterpret_cast<const mFloatingSymbolRequest*>(lParam);
    return request ? ShowFloatingSymbol(*request) : 0;
}

int CFrameMgr::ShowFloatingSymbol(const mFloatingSymbolRequest& request) {
    // Only a show request creates the popup; the others do nothing and return 1 while there is
    // none. If Create fails, the local pointer destroys the object and the member stays null, so
    // the next show request tries again.
    if (!m_pFloatingSymbol && request.action == mFloatingSymbolRequest::kShow) {
        auto popup = std::make_unique<CMiniChartPopupDlg>(this);
        if (!popup->Create(this)) return 0;
        popup->ShowWindow(SW_HIDE);
        m_pFloatingSymbol = std::move(popup);
    }
    CMiniChartPopupDlg* popup = m_pFloatingSymbol.get();
    if (!popup || !popup->GetSafeHwnd()) return 1;
    popup->SetOwnerValue(request.owner);
    switch (request.action) {
    case mFloatingSymbolRequest::kShow: {
        popup->SetSymbol(request.symbol);
        CMainFrame* first = GetMainFrame(0);
        popup->SetColorScheme(first ? first->GetColorSet() : nullptr);
        popup->SetAlpha(255, TRUE);
        const bool miniShown = m_pMiniWnd && m_pMiniWnd->IsShown();
        // A popup that the user has moved keeps its place, unless the mini window is shown: then
        // the mark is cleared and the popup is placed afresh.
        if (!popup->m_bMovedByUser || miniShown) {
            if (m_pMiniWnd) m_pMiniWnd->PrepareFloating(0);
            if (miniShown) popup->m_bMovedByUser = FALSE;
            CRect own;
            popup->GetWindowRect(&own);
            MONITORINFO info{};
            info.cbSize = sizeof info;
            ::GetMonitorInfo(::MonitorFromPoint(request.anchor, MONITOR_DEFAULTTONEAREST), &info);
            CRect mini;
            // Without a shown mini window the rectangle stays empty, and PlaceFloatingRect skips
            // its overlap step.
            if (miniShown && m_pMiniWnd->GetHwnd()) ::GetWindowRect(m_pMiniWnd->GetHwnd(), &mini);
            const CRect at = PlaceFloatingRect(request.anchor, own.Size(), info.rcMonitor, mini, request.placement);
            // The popup goes on top without being activated, so typing stays with the window that
            // has the focus.
            popup->SetWindowPos(&CWnd::wndTopMost, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        } else {
            popup->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0,
                                SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
        if (popup->IsWindowVisible()) popup->FadeIn(255, request.fadeLevel, request.fadeLimit);
        break;
    }
    case mFloatingSymbolRequest::kHide:
        if (popup->IsWindowVisible()) popup->ShowWindow(SW_HIDE);
        break;
    case mFloatingSymbolRequest::kApply:
        popup->m_nFadeLevel = request.fadeLevel;
        popup->SetFadeLimit(request.fadeLimit);
        popup->SetAlpha(request.alpha, TRUE);
        break;
    case mFloatingSymbolRequest::kUpdate:
        popup->SetFadeLimit(request.fadeLimit);
        break;
    default:
        break;
    }
    return 1;
}
