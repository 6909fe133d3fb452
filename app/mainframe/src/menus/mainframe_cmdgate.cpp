// CMainFrame: which commands run while the user is logged out or has no
// exchange rights, the few commands the frame's OnCommand takes itself, the
// refresh of fonts and bars after the system parameters changed, and two
// messages the frame passes on to its active view.
#include "app/mainframe/mainframe.h"

#include "pages/view/qvview.h"
#include "app/mainframe/matchreportbarhost.h"
#include "app/mainframe/newsbarhost.h"
#include "app/mainframe/noticebar.h"
#include "app/managers/qvcmgr.h"
#include "common/base/appservices.h"
#include "chart/chartcommand.h"
#include "chart/toolpanebase.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "info/htmlviewwnd.h"
#include "info/msghtmlbuilder.h"
#include "info/newsbarmodedata.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/panewnd.h"
#include "common/base/sysparam.h"
#include "panes/tick/hk/hkmoduleview.h"
#include "qvtradeview/datviewinterface.h"
#include "qvtradeview/viewbase.h"

#include <functional>
#include <set>

namespace {

constexpr UINT kCmdConnectionSettings = 1912;
constexpr UINT kCmdLogin = 1940;
constexpr UINT kCmdRefresh = 6203;
constexpr UINT kCmdInspector = 6231;
constexpr UINT kCmdInspectorTool = 7163;
constexpr UINT kCmdRecentFirst = 57616;
constexpr UINT kCmdRecentLast = 57631;
constexpr UINT kCmdAppExit = 57665;
constexpr UINT kCmdExit = 1942;
// The futures and options password login: no menu offers it (its update
// rule keeps it disabled); the order pane's bar runs it through the frame.
constexpr UINT kCmdFutOptLoginPrompt = 11069;

constexpr UINT kMsgRefreshData = 0x605;
constexpr UINT kMsgFontsChanged = 0x609;
constexpr int kToolInspector = 13;

struct IdRange {
    UINT first, last;
};

// Allowed while the primary connection is down.
constexpr IdRange kOfflineCommands[] = {
    {9450, 9459},                       // the screens
    {6460, 6468},                       // the screens' status-bar tabs
    {kCmdRefresh, kCmdRefresh},         // refresh of the active view
    {6469, 6471},                       // the trade and extra screens
    {kCmdRecentFirst, kCmdRecentLast},  // the recent pages
    {kCmdAppExit, kCmdAppExit},         // exit
    {kCmdExit, kCmdExit},               // exit, as the menus and Alt+F4 send it
};

// Shown enabled while logged out (the login and the connection settings,
// the system pop-ups holding them).
constexpr IdRange kLoggedOutEnabled[] = {
    {kCmdConnectionSettings, kCmdConnectionSettings}, {kCmdLogin, kCmdLogin}, {6258, 6258},
    {6270, 6270},                                     {7007, 7008},
};

// Shown enabled while connected for a user without exchange rights.
constexpr IdRange kNoExchangeEnabled[] = {
    {kCmdConnectionSettings, kCmdConnectionSettings}, {1941, 1941}, {6258, 6258}, {6270, 6270}, {7007, 7009},
    {11077, 11077}, {24001, 25000}, {5075, 5075},
};

template <size_t N>
bool InRanges(const IdRange (&ranges)[N], UINT id) {
    for (const IdRange& r : ranges)
        if (id >= r.first && id <= r.last) return true;
    return false;
}

// A menu item, a window or a command-bar control; the check a command makes
// before it runs has none of them.
bool HasElement(CCmdUI* ui) {
    return ui->m_pMenu || ui->m_pOther || CXTPControl::FromUI(ui);
}

CPageViewWnd* PageViewOfView(CWnd* view) {
    auto* qv = dynamic_cast<CqvView*>(view);
    return qv ? dynamic_cast<CPageViewWnd*>(reinterpret_cast<CWnd*>(qv->GetChildWnd())) : nullptr;
}

} // namespace

CWnd* CMainFrame::PageWindowOfView(CWnd* view) {
    auto* qv = dynamic_cast<CqvView*>(view);
    return qv ? reinterpret_cast<CWnd*>(qv->GetChildWnd()) : nullptr;
}

BOOL CMainFrame::IsOfflineCommand(UINT nID) { return InRanges(kOfflineCommands, nID) ? TRUE : FALSE; }

int CMainFrame::GateCommandUpdate(UINT nID, int nCode, void* pExtra) {
    // Commands themselves route normally: OnCommand stops those that may not
    // run.
    if (nCode != static_cast<int>(CN_UPDATE_COMMAND_UI)) return -1;
    const bool connected = IsPrimaryConnected();
    bool enable = false;
    if (connected || IsOfflineCommand(nID)) {
        IAppServices* app = connected ? GetAppServices() : nullptr;
        if (!connected || !app || !app->GetUserInfoValue("EXCHAUTH").IsEmpty()) {
            // Open again: bar items the gate greyed that have no rule of
            // their own come back as they were.
            if (connected && !m_gateDisabled.empty()) ReopenGatedControls();
            return -1;
        }
        enable = InRanges(kNoExchangeEnabled, nID);
    } else {
        enable = InRanges(kLoggedOutEnabled, nID);
    }
    auto* ui = static_cast<CCmdUI*>(pExtra);
    if (ui && HasElement(ui)) {
        ui->Enable(enable ? TRUE : FALSE);
        if (!enable && CXTPControl::FromUI(ui)) m_gateDisabled.insert(nID);
    }
    return TRUE;
}

void CMainFrame::ReopenGatedControls() {
    std::set<UINT> ids;
    ids.swap(m_gateDisabled);
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars) return;
    std::function<void(CXTPCommandBar*, int)> reopen = [&](CXTPCommandBar* bar, int depth) {
        CXTPControls* controls = bar && depth < 6 ? bar->GetControls() : nullptr;
        for (int i = 0; controls && i < controls->GetCount(); ++i) {
            CXTPControl* control = controls->GetAt(i);
            if (!control) continue;
            if (control->GetID() > 0 && ids.count(static_cast<UINT>(control->GetID()))) control->SetEnabled(TRUE);
            if (auto* popup = dynamic_cast<CXTPControlPopup*>(control)) reopen(popup->GetCommandBar(), depth + 1);
        }
    };
    reopen(bars->GetMenuBar(), 0);
    for (int i = 0; i < bars->GetCount(); ++i) reopen(bars->GetAt(i), 0);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    if (nID == kCmdLogin || nID == kCmdConnectionSettings) return CXTPMDIFrameWnd::OnCommand(wParam, lParam);
    if (!IsPrimaryConnected() && !IsOfflineCommand(nID)) return TRUE;
    if (nID == kCmdFutOptLoginPrompt && !lParam) return OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
    if (nID == kCmdRefresh) {
        CWnd* view = GetActiveViewWnd();
        if (!view || !view->GetSafeHwnd()) return TRUE;
        CWnd* page = PageWindowOfView(view);
        if (auto* pageView = dynamic_cast<CPageViewWnd*>(page)) pageView->CancelActivePaneTool();
        if (auto* hk = dynamic_cast<CHKModuleViewWnd*>(page)) {
            if (hk->GetSafeHwnd()) hk->SendMessage(kMsgRefreshData, 0, 0);
            return TRUE;
        }
        view->SendMessageToDescendants(kMsgRefreshData, 0, 0, TRUE);
        return TRUE;
    }
    if (nID == kCmdInspector) {
        CWnd* view = GetActiveViewWnd();
        if (CPageViewWnd* pageView = PageViewOfView(view)) {
            CPaneWnd* pane = pageView->GetActivePane();
            auto* target = dynamic_cast<CToolPaneBase*>(pane ? pane->GetToolWnd() : nullptr);
            if (target && target->GetSafeHwnd() && target->CanUseTool(kToolInspector))
                CInspectorCommand().Execute(pane);
            return TRUE;
        }
        return CXTPMDIFrameWnd::OnCommand(MAKEWPARAM(kCmdInspectorTool, HIWORD(wParam)), lParam);
    }
    if (nID >= kCmdRecentFirst && nID <= kCmdRecentLast) {
        OnRecentFile(nID);
        return TRUE;
    }
    if (nID == kCmdAppExit) {
        PostMessage(WM_CLOSE, 0, 0);
        return TRUE;
    }
    return CXTPMDIFrameWnd::OnCommand(wParam, lParam);
}

void CMainFrame::ApplySystemFonts() {
    // A news bar not made yet is made first, as it stood before the change.
    EnsureNewsBar();
    // 1. The font faces of the system parameters.
    if (g_pSysParam && g_pFontMgr) {
        CString textFace, digitFace;
        g_pSysParam->GetDefaultFontFaces(textFace, digitFace);
        if (!textFace.IsEmpty()) g_pFontMgr->SetTextFace(textFace);
        if (!digitFace.IsEmpty()) g_pFontMgr->SetDigitFace(digitFace);
    }
    // 2. The news bar's settings within their bounds.
    if (m_newsBarData) m_newsBarData->Normalize();
    // 3. The accelerators (the keyboard option may have changed) and the
    // keyboard filter of an active HTML view.
    LoadAccelerators();
    if (auto* html = dynamic_cast<CHtmlViewWnd*>(PageWindowOfView(GetActiveViewWnd())); html && html->GetSafeHwnd())
        html->ApplyKeyboardFilter();
    // 4. The message and notice windows, the frame's settings of the user's
    // section, the news bar and the fill-report bar.
    // (Floating bars not made yet take the colours when they are made.)
    if (auto* messages = dynamic_cast<CMsgHtmlBuilder*>(m_messageBar); messages && messages->GetSafeHwnd())
        messages->ReapplyColors();
    if (auto* notice = dynamic_cast<CNoticeBar*>(m_noticeBar); notice && notice->GetSafeHwnd()) notice->ReapplyColors();
    const int preset = m_colorPreset;
    LoadSettings();
    if (m_colorSet && m_colorPreset != preset) {
        m_colorSet->SelectPreset(m_colorPreset);
        m_colorSet->SetPreset(m_colorPreset);
    }
    if (CNewsBarHost* news = GetNewsBarHost(); news && news->GetSafeHwnd()) news->Refresh();
    if (CMatchReportBarHost* fills = GetMatchReportBarHost(); fills && fills->GetSafeHwnd()) {
        m_fillBarReady = 1;
        fills->Refresh();
    }
    // 5. Every pane takes the colours and then the fonts.
    if (GetSafeHwnd()) {
        SendMessageToDescendants(kMsgColorsChanged, 0, 0, TRUE);
        SendMessageToDescendants(kMsgFontsChanged, 0, 0, TRUE);
    }
    if (m_inspectorBar && m_inspectorBar->GetSafeHwnd()) m_inspectorBar->SendMessage(kMsgFontsChanged, 0, 0);
    // 6. The news bar its settings again.
    if (CNewsBarHost* news = GetNewsBarHost(); news && news->GetSafeHwnd() && m_newsBarData)
        news->AdjustHeight(m_newsBarData, TRUE);
    // The bars' items follow the new session at once (the gate above).
    UpdateIdleUI(TRUE);
}

LRESULT CMainFrame::OnOpenInHtmlView(WPARAM wParam, LPARAM lParam) {
    const auto* text = reinterpret_cast<const CString*>(wParam);
    if (!text || text->IsEmpty()) return 1;
    if (auto* html = dynamic_cast<CHtmlViewWnd*>(PageWindowOfView(GetActiveViewWnd())); html && html->GetSafeHwnd()) {
        // A side-menu item of the page (kind 1, or an item that is no
        // address: a page path or a command such as "ExecTick") is the
        // page's to run.
        if (lParam == kOpenSideMenuItem || text->Find("://") < 0) {
            html->ExecuteMenuItem(*text);
            return 1;
        }
        // The side pane's help entry leads the view; the pane keeps the keys.
        SetSidePaneFocusAllowed(TRUE);
        html->NavigateTo(*text, FALSE, TRUE, TRUE);
    }
    return 1;
}

LRESULT CMainFrame::OnPageBroadcastSymbol(WPARAM wParam, LPARAM lParam) {
    if (CPageViewWnd* page = PageViewOfView(GetActiveViewWnd()); page && page->GetSafeHwnd())
        page->SendMessage(kMsgPageBroadcastSymbol, wParam, lParam);
    return 1;
}

void CMainFrame::NotifyScreenTradeViewActive() {
    CWnd* view = GetActiveViewWnd();
    CWnd* active = view;
    if (auto* trade = dynamic_cast<CDatViewInterface*>(view))
        active = CWnd::FromHandlePermanent(trade->GetActiveViewWnd());
    if (auto* base = dynamic_cast<CViewBase*>(active); base && base->GetSafeHwnd()) base->DoActive(TRUE);
}
