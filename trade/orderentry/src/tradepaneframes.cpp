// The trade panes' containers and their caption commands, the pane chooser,
// the service's home page and the report keys.
#include "trade/orderentry/tradepanemanager.h"

#include "kit/xtpcommandbars.h"
#include "qvlog/qvlog.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "qvtrade/tradebar.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/menuhandlers.h"
#include "trade/reports/tradereportcore.h"
#include "trade/reports/tradereportdlg.h"
#include "win32/menu.h"
#include "win32/monitor.h"
#include "win32/files.h"
#include "win32/process.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The size of the service object's home-page text.
constexpr int kServicePageSize = 2056;

// A null result covers both a missing element and a manager of another class, so callers need only
// one test.
CTradePaneManager* ManagerOf(const CXTPDockingPaneBase* element) {
    return element ? dynamic_cast<CTradePaneManager*>(element->GetDockingPaneManager()) : nullptr;
}

// The report market of a deal type: 0 Taiwan stock, 1 futures and options,
// 2 overseas; -1 for none.
int ReportMarketOfDeal(int deal) {
    // OpenReportForKey reads -1 as "leave the shown market alone", so an unlisted deal type still
    // opens the report. Single and combined futures and option deals share market 1.
    switch (deal) {
    case VT_DEAL_STOCK:
    case VT_DEAL_EMERGING: return 0;
    case VT_DEAL_FUTURE:
    case VT_DEAL_OPTION:
    case VT_DEAL_OPTION_COMBO:
    case VT_DEAL_FUTURE_COMBO: return 1;
    case VT_DEAL_OVERSEAS: return 2;
    default: return -1;
    }
}

} // namespace

// ---- the container

BEGIN_MESSAGE_MAP(CTradePaneContainer, CXTPDockingPaneTabbedContainer)
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CTradePaneContainer::CTradePaneContainer() { AddCaptionButton(kCmdServicePage); }

// The answer is worked out from the selected pane at the time of the call, so no button state has
// to be kept in step when the tab changes.
BOOL CTradePaneContainer::IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* pButton) {
    if (!pButton)
        return FALSE;
    switch (pButton->GetID()) {
    case kCmdServicePage: {
        auto* pane = dynamic_cast<CTradePane*>(GetSelected());
        // With no selection, or a selected pane of another class, the cast gives null and the
        // button stays hidden. A report pane hides it too.
        return pane && pane->GetKind() != CTradePane::kKindReport;
    }
    // The close button stays hidden because the auto-hide button does the closing here, see
    // OnCaptionButtonClick.
    case XTP_IDS_DOCKINGPANE_CLOSE: return FALSE;
    case XTP_IDS_DOCKINGPANE_AUTOHIDE: return GetSelected() != nullptr;
    default: return CXTPDockingPaneTabbedContainer::IsCaptionButtonVisible(pButton);
    }
}

// Without a selected trade pane nothing happens, not even for the buttons the base class handles.
void CTradePaneContainer::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) {
    auto* pane = dynamic_cast<CTradePane*>(GetSelected());
    if (!pButton || !pane)
        return;
    switch (pButton->GetID()) {
    case kCmdServicePage: pane->OpenServicePage(); break;
    case XTP_IDS_DOCKINGPANE_AUTOHIDE:
        // Hides the pane (docked) or its floating frame.
        if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
            manager->ClosePane(pane);   // may destroy this container
        // The switch goes straight to the end of the method after the close; code added here must
        // not touch members.
        break;
    default: CXTPDockingPaneTabbedContainer::OnCaptionButtonClick(pButton); break;
    }
}

// Splits the click three ways: outside the caption it goes to the base class, on a docked
// container it may open the bar's caption menu, and on a floating one it opens the pane chooser.
// The manager is held in a local so that it can still be used after a menu has closed and this
// container may be gone.
void CTradePaneContainer::OnRButtonUp(UINT nFlags, CPoint point) {
    CTradePaneManager* manager = ManagerOf(this);
    if (!manager || !GetCaptionRect().PtInRect(point)) {
        CXTPDockingPaneTabbedContainer::OnRButtonUp(nFlags, point);
        return;
    }
    // The caption test above needs the client point, the menus need screen coordinates, so a
    // converted copy is made.
    CPoint screen = point;
    ClientToScreen(&screen);
    if (!IsFloatingContainer()) {
        // A docked order pane: the keyboard trade bar instead of the
        // order-entry bar (or back) and the open/close code of quote orders.
        auto* pane = dynamic_cast<CTradePane*>(GetSelected());
        if (pane && (pane->GetKind() == CTradePane::kKindTradeBar || pane->GetKind() == CTradePane::kKindKeyboardBar))
            manager->ShowPaneCaptionMenu(screen.x, screen.y);   // may destroy this container
        else
            CXTPDockingPaneTabbedContainer::OnRButtonUp(nFlags, point);
        return;
    }
    const int chosen = manager->ShowPaneChooser(screen.x, screen.y, nullptr);   // may destroy this container
    // The chooser returns a pane ID, or 0 or -1 when nothing was picked. The pane becomes the
    // current one first and is shown only if that succeeded. Only the local manager is used from
    // here on.
    if (chosen > 0 && manager->ActivateTradePane(chosen))
        manager->ShowPane(chosen);
}

// ---- floating trade panes

namespace {
// The work area of the monitor nearest a screen rectangle.
CRect WorkAreaNear(const CRect& rc) {
    // GetMonitorInfo fails unless cbSize is set first. On failure the empty rectangle makes
    // KeepFrameOnWorkArea leave the frame alone and CanMoveFloatingFrame refuse the move.
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (!::GetMonitorInfo(::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &mi))
        return CRect();
    return CRect(mi.rcWork);
}
} // namespace

// Moves a frame only when its top edge is at or below the last two pixel rows of the work area,
// where its caption could hardly be reached. With a work area ending at 1040, a frame 200 high
// with its top at 1039 moves up to 840; one with its top at 1037 stays. The left edge is never
// changed.
void CTradePaneManager::KeepFrameOnWorkArea(CWnd* pFrame) {
    if (!pFrame || !pFrame->GetSafeHwnd())
        return;
    CRect rc;
    pFrame->GetWindowRect(&rc);
    const CRect work = WorkAreaNear(rc);
    if (work.IsRectEmpty() || rc.top < work.bottom - 2)
        return;
    pFrame->SetWindowPos(nullptr, rc.left, work.bottom - rc.Height(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The monitor is chosen by the target, so a frame may go to another screen. Any overlap with that
// work area is enough; merely touching its edge is not.
BOOL CTradePaneManager::CanMoveFloatingFrame(CXTPDockingPaneMiniWnd*, const CRect& rcTarget) {
    CRect meet;
    return meet.IntersectRect(&rcTarget, WorkAreaNear(rcTarget));
}

// Returns whether the pane is shown in the end, not whether a step succeeded. A pane that last
// floated goes back to its frame, any other is docked, where -1 asks DockTradePane for the pane's
// own side.
BOOL CTradePaneManager::ShowTradePane(CTradePane* pPane) {
    if (!pPane)
        return FALSE;
    if (IsPaneShown(pPane))
        return TRUE;
    if (!pPane->WasFloating()) {
        DockTradePane(pPane, -1);
        return IsPaneShown(pPane);
    }
    // Back in a floating frame where it floated: the content is made afresh
    // in the frame's container (it is never moved between containers).
    pPane->DestroyContent();
    ShowPane(pPane, FALSE);
    // Docking is the fallback when ShowPane could not bring the pane back into a floating frame.
    if (!pPane->IsFloating()) {
        DockTradePane(pPane, -1);
        return IsPaneShown(pPane);
    }
    if (CWnd* container = pPane->GetTabbedContainer())
        pPane->RebuildContent(container, FALSE);
    if (CXTPDockingPaneMiniWnd* mini = pPane->GetMiniWnd()) {
        // The frame is brought back onto the work area before SW_SHOWNA shows it, which leaves the
        // activation where it was.
        KeepFrameOnWorkArea(mini);
        mini->ShowWindow(SW_SHOWNA);
    }
    return IsPaneShown(pPane);
}

// ---- the manager's chooser and report window

BOOL CTradePaneManager::ShowPaneCaptionMenu(int x, int y) {
    // The ID -1 stands for the current pane. The method returns TRUE only when a choice was
    // carried out; a dismissed menu and a current pane that holds neither bar give FALSE.
    CTradePane* pane = FindTradePane(-1);
    CDealMgr* mgr = DealMgr();
    CTradePriceSetting* setting = mgr ? mgr->GetTradeSetting() : nullptr;
    if (!pane || !setting ||
        (pane->GetKind() != CTradePane::kKindTradeBar && pane->GetKind() != CTradePane::kKindKeyboardBar))
        return FALSE;
    CMenu menu, offsets;
    if (!menu.CreatePopupMenu() || !offsets.CreatePopupMenu())
        return FALSE;
    auto text = [](UINT id) {
        CString s;
        s.LoadString(id);
        return s;
    };
    const BOOL keyboard = pane->GetKind() == CTradePane::kKindKeyboardBar;
    menu.AppendMenu(MF_STRING | (keyboard ? MF_CHECKED : 0), kKeyboardBarMenuString, text(kKeyboardBarMenuString));
    const int offset = setting->DefaultOffset();
    // One table serves both to fill the submenu and to turn the chosen command back into an
    // offset, so the two cannot drift apart. The string IDs double as command IDs.
    const struct {
        UINT id;
        int offset;
    } choices[] = {{kOpenCloseNoneString, -1}, {kOpenCloseDayTradeString, VT_OFFSET_DAYTRADE},
                   {kOpenCloseAutoString, VT_OFFSET_AUTO}};
    for (const auto& c : choices)
        offsets.AppendMenu(MF_STRING | (c.offset == offset ? MF_CHECKED : 0), c.id, text(c.id));
    // Detach hands the submenu to the parent menu, which destroys it along with itself. Without it
    // the destructor of offsets would destroy the same handle as well.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(offsets.Detach()), text(kOpenCloseMenuString));
    CWnd* owner = m_pFrame ? static_cast<CWnd*>(m_pFrame) : nullptr;
    // TPM_RETURNCMD gives the command back as the result instead of sending it to the owner; a
    // dismissed menu gives 0.
    const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, x, y, owner);
    if (chosen == kKeyboardBarMenuString)
        return SetKeyboardBarChosen(!keyboard);
    for (const auto& c : choices)
        if (chosen == c.id)
            return SetOpenCloseDefault(c.offset);
    return FALSE;
}

BOOL CTradePaneManager::SetOpenCloseDefault(int offset) {
    CDealMgr* mgr = DealMgr();
    CTradePriceSetting* setting = mgr ? mgr->GetTradeSetting() : nullptr;
    if (!setting || (offset != -1 && offset != VT_OFFSET_DAYTRADE && offset != VT_OFFSET_AUTO))
        return FALSE;
    using Default = CTradePriceSetting::OpenCloseDefault;
    // For -1 only the flag is cleared and kinds keeps its last value; the other two offsets set
    // flag and kind together.
    if (offset == -1) {
        setting->openClose.flags &= ~static_cast<DWORD>(Default::kUseOffset);
    } else {
        setting->openClose.flags |= Default::kUseOffset;
        setting->openClose.kinds = offset == VT_OFFSET_DAYTRADE ? Default::kDayTrade : Default::kAuto;
    }
    // A failed save is logged but not reported to the caller: the new default already holds in
    // memory for this session.
    if (!mgr->SaveTradeSetting())
        CQVLog("TradePane").Write(8, "CTradePaneManager::SetOpenCloseDefault: the trade settings could not be saved");
    return TRUE;
}

BOOL CTradePaneManager::SetKeyboardBarChosen(BOOL keyboard) {
    CDealMgr* mgr = DealMgr();
    CTradePriceSetting* setting = mgr ? mgr->GetTradeSetting() : nullptr;
    if (!setting)
        return FALSE;
    // The setting is changed first and then read back for the call below, which rebuilds the bars
    // in the frames of all managers. That happens even if saving failed. The 0 for "no keyboard
    // bar" becomes the ordinary trade bar in KindOfPaneType.
    setting->SetTradeBarPaneType(keyboard ? CTradePane::kKindKeyboardBar : 0);
    if (!mgr->SaveTradeSetting())
        CQVLog("TradePane").Write(8, "CTradePaneManager::SetKeyboardBarChosen: the trade settings could not be saved");
    ApplyTradeBarPaneTypeAll(setting->GetTradeBarPaneType());
    return TRUE;
}

// Returns the chosen pane's ID, 0 when nothing was chosen or there is no pane to offer, and -1
// when the menu could not be made.
int CTradePaneManager::ShowPaneChooser(int x, int y, LPCSTR statusText) {
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return -1;
    if (statusText && *statusText) {
        menu.AppendMenu(MF_STRING | MF_GRAYED, 1, statusText);
        menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
    }
    // Counts panes only, so a menu holding nothing but the status line is never opened.
    int items = 0;
    POSITION pos = GetPaneList().GetHeadPosition();
    while (pos) {
        auto* pane = dynamic_cast<CTradePane*>(GetPaneList().GetNext(pos));
        if (!pane || (pane->GetKind() != CTradePane::kKindTradeBar && pane->GetKind() != CTradePane::kKindWebTrade &&
                      pane->GetKind() != CTradePane::kKindKeyboardBar))
            continue;
        CString name = pane->DisplayName();
        if (name.IsEmpty())
            name = pane->GetTSID();
        menu.AppendMenu(MF_STRING | (pane->GetID() == GetCurrentPaneID() ? MF_CHECKED : 0),
                        static_cast<UINT_PTR>(pane->GetID()), name);
        ++items;
    }
    if (items == 0)
        return 0;
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, x, y,
                                                        m_pFrame ? static_cast<CWnd*>(m_pFrame) : this);
    // Command 1 is the greyed status line and 0 a dismissed menu, so only larger values are pane
    // IDs.
    return chosen > 1 ? static_cast<int>(chosen) : 0;
}

BOOL CTradePaneManager::OpenReportForKey(const CString& key) {
    // "<prefix>:<TSID>:<deal type>[:...]"
    CString fields[3];
    int start = 0;
    // Only the first three fields are read. "Q:S1:3:1:X" gives "Q", "S1" and "3" and the rest is
    // ignored; "F:S1" leaves the third field empty, which means no market is selected below.
    for (int i = 0; i < 3; ++i) {
        const int end = key.Find(':', start);
        fields[i] = end < 0 ? key.Mid(start) : key.Mid(start, end - start);
        if (end < 0)
            break;
        start = end + 1;
    }
    if (fields[0] != "Q" && fields[0] != "F" && fields[0] != "M")
        return FALSE;
    const int market = fields[2].IsEmpty() ? -1 : ReportMarketOfDeal(std::atoi(fields[2]));
    std::shared_ptr<CTradeReportCore> core;
    // A report pane that is on screen takes the key. Otherwise the report dialog is opened, and
    // GetReportDialog(FALSE) then only picks up what ShowReportDialog has made.
    CTradePane* reportPane = FindTradePane(kTradeReportPaneId);
    if (reportPane && IsPaneShown(reportPane) && reportPane->GetReportPane())
        core = reportPane->GetReportPane()->GetCore();
    if (!core) {
        ShowReportDialog(TRUE);
        CTradeReportDlg* dlg = GetReportDialog(FALSE);
        if (!dlg || !dlg->GetSafeHwnd())
            return FALSE;
        core = dlg->GetCore();
    }
    // The market is switched only if its button is offered and it is not the one shown already.
    // Failing to switch does not count as failure: the result says whether a report was reached.
    if (core && market >= 0 && core->IsMarketButtonShown(market) && core->GetShownMarket() != market)
        core->OnMarketButton(market);
    return core != nullptr;
}

// ---- the pane

BOOL CTradePane::OpenServicePage() {
    // An empty service ID gives no config object, and then, as with a missing or empty page text,
    // nothing is opened and the result is FALSE.
    CDealMgr* mgr = DealMgr();
    ITSConfig* config = mgr && !m_strTSID.IsEmpty() ? mgr->GetConfigObject(m_strTSID) : nullptr;
    char address[kServicePageSize] = "";
    if (!config || !config->GetServicePage(address, sizeof address) || !*address)
        return FALSE;
    CMenuWebRequest request;
    request.url = CMenuCustomHandler::ExpandAddress(address);
    request.front = TRUE;
    return OpenMenuWebRequest(request);
}

// Tries the broker's report program first and the frame's report window second. Prefix "F",
// service "S1" and text "2:1" make the key "F:S1:2:1". The key is remembered before either
// attempt, whatever comes of them.
BOOL CTradePane::OpenReportKey(LPCSTR prefix, LPCSTR text) {
    CString key;
    key.Format("%s:%s:%s", prefix ? prefix : "", m_strTSID.GetString(), text ? text : "");
    m_strLastReportKey = key;
    if (CDealMgr* mgr = DealMgr(); mgr && !m_strTSID.IsEmpty()) {
        const CString exe = mgr->GetTradeExe(m_strTSID);
        if (!exe.IsEmpty()) {
            if (StartReportProgram(exe, key))
                return TRUE;
            CQVLog("TradePane").Write(8, "CTradePane::OpenReportKey: the report program %s could not be started",
                                      exe.GetString());
        }
    }
    // Without a report program of the broker the key goes to the frame's
    // report window.
    CTradePaneManager* manager = ManagerOf(this);
    return manager && manager->OpenReportForKey(key);
}

BOOL CTradePane::StartReportProgram(LPCSTR name, LPCSTR key, HANDLE* process) {
    // Only a program installed beside this one: a plain file name, no folder
    // part, nothing the broker's layout could point elsewhere with.
    const std::string file = name ? name : "";
    // "." and ".." hold no slash, so they are refused by name. Both kinds of slash are refused
    // wherever they stand in the name.
    if (file.empty() || file == "." || file == ".." || file.find_first_of("/\\") != std::string::npos)
        return FALSE;
    const std::string folder = win32::ProgramFolder();
    const std::string path = folder + "/" + file;
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code overload reports a missing file or folder through its results instead of
    // throwing, so it simply ends in FALSE below.
    const fs::file_status status = fs::status(path, error);
    constexpr fs::perms kRunnable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    if (error || !fs::is_regular_file(status) || (status.permissions() & kRunnable) == fs::perms::none)
        return FALSE;
    // Program and key are passed as separate arguments, so the key needs no quoting. A negative
    // result counts as not started.
    return win32::SpawnProcess({path, key ? key : ""}, folder, process) >= 0;
}

BOOL CTradePane::OpenTradeBarReport() {
    // The order-entry bar, or the keyboard bar of a kind-4 pane.
    CTradeBar* bar = m_pBar ? m_pBar.get() : m_pKBBar.get();
    if (!bar)
        return FALSE;
    CString text;
    // A full order is read only from a bar that has a window. Otherwise the text is the deal type
    // alone, which is still enough for OpenReportForKey, since that reads no further than the
    // third field.
    if (bar->m_hWnd) {
        const COrder order = bar->GetOrder();
        text.Format("%d:%d", order.DealType, order.TT);
    } else {
        text.Format("%d", bar->GetTrade());
    }
    return OpenReportKey("F", text);
}
