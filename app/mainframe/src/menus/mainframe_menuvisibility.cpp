// CMainFrame: the menu groups shown or hidden by the user's rights and the
// trading service, and the texts written into menu items.
//
// - The account sub-menu (the pop-up that holds the linked-accounts command
//   6699) of the trade pop-ups 7007 and 7008 shows only while the frame's
//   trading service lets its main ID have linked IDs ("MultiUID").
// - The fill-report bar's commands 6262 and 6263 show only while the
//   account-query service allows the fill reports (feature 14).
// - The mini-mode and hide items (6266, 6267) show the frame manager's two
//   hot keys beside their captions.
//
// A menu path is a list of caption beginnings, the outermost first, leading
// from a bar through its pop-ups to the bar in which a command is looked for.
#include "app/mainframe/mainframe.h"

#include "common/frame/framemgrservices.h"
#include "common/stock/featurecheck.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "resources/strings.h"
#include "trade/connection/tradeconncmds.h"
#include "trade/connection/tradesvcloginreg.h"

namespace {

constexpr UINT kCmdShowFillBar = 6262;
constexpr UINT kCmdFillBarSettings = 6263;
constexpr UINT kCmdMiniMode = 6266;
constexpr UINT kCmdHideProgram = 6267;
constexpr int kFillReportFeature = 14;
constexpr UINT kStrFunctionKey = 38246;
// The function keys F1 to F24 as virtual keys (F1 is 112).
constexpr int kFirstFunctionKey = 112;
constexpr int kLastFunctionKey = 135;

CXTPCommandBar* PopupBarOf(CXTPControl* control)
{
    auto* popup = dynamic_cast<CXTPControlPopup*>(control);
    return popup ? popup->GetCommandBar() : nullptr;
}

} // namespace

BOOL CMainFrame::IsLinkedLoginService() const
{
    const CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(GetFrameTradeServiceId());
    return entry && entry->GetMultiUID() != 0;
}

void CMainFrame::ApplyMenuVisibility(CXTPCommandBar* pMenuBar)
{
    CXTPControls* controls = pMenuBar ? pMenuBar->GetControls() : nullptr;
    if (!controls)
        return;
    ShowTradePopupAccounts(pMenuBar, IsLinkedLoginService());
    // The fill-report items share the settings pop-up with other commands:
    // the items themselves show or hide, wherever they are.
    const BOOL fills = IsFeatureAllowed(kFillReportFeature);
    for (UINT command : {kCmdShowFillBar, kCmdFillBarSettings})
        SetCommandVisibleEverywhere(pMenuBar, command, fills);
    SetHotkeyCounters(pMenuBar);
}

void CMainFrame::SetHotkeyCounters(CXTPCommandBar* pBar)
{
    if (IFrameMgrServices* mgr = GetFrameMgrServices()) {
        SetCounterText(kCmdMiniMode, mgr->GetHotkeyValue(0), pBar);
        SetCounterText(kCmdHideProgram, mgr->GetHotkeyValue(1), pBar);
    }
}

int CMainFrame::SetCommandVisibleEverywhere(CXTPCommandBar* pBar, UINT nCommand, BOOL bVisible)
{
    CXTPControls* controls = pBar ? pBar->GetControls() : nullptr;
    int found = 0;
    for (int i = 0; controls && i < controls->GetCount(); ++i) {
        CXTPControl* control = controls->GetAt(i);
        if (!control)
            continue;
        if (control->GetID() == static_cast<int>(nCommand) && !dynamic_cast<CXTPControlPopup*>(control)) {
            control->SetVisible(bVisible);
            ++found;
        } else if (CXTPCommandBar* sub = PopupBarOf(control)) {
            found += SetCommandVisibleEverywhere(sub, nCommand, bVisible);
        }
    }
    if (found)
        pBar->DelayLayout();
    return found;
}

BOOL CMainFrame::SetPopupVisibleByCommand(CXTPCommandBar* pBar, UINT nCommand, BOOL bVisible)
{
    CXTPControls* controls = pBar ? pBar->GetControls() : nullptr;
    for (int i = 0; controls && i < controls->GetCount(); ++i) {
        CXTPControl* control = controls->GetAt(i);
        CXTPCommandBar* sub = PopupBarOf(control);
        if (!sub || !sub->GetControls() || !sub->GetControls()->FindControl(static_cast<int>(nCommand)))
            continue;
        control->SetVisible(bVisible);
        pBar->DelayLayout();
        return TRUE;
    }
    return FALSE;
}

// The walk the three path operations share: the bar the path leads to, or
// null when an element matches no pop-up of its bar.
CXTPCommandBar* CMainFrame::FollowMenuPath(std::vector<CString> path, CXTPCommandBar* pBar)
{
    while (pBar && !path.empty()) {
        const CString element = path.front();
        path.erase(path.begin());
        CXTPControls* controls = pBar->GetControls();
        CXTPCommandBar* next = nullptr;
        for (int i = 0; controls && i < controls->GetCount() && !next; ++i) {
            CXTPControl* control = controls->GetAt(i);
            if (control && control->GetCaption().Find(element) == 0)
                next = PopupBarOf(control);
        }
        pBar = next;
    }
    return pBar;
}

BOOL CMainFrame::SetVisibleOnPath(const std::vector<CString>& path, CXTPCommandBar* pBar, UINT nCommand,
                                  BOOL bVisible)
{
    if (!pBar)
        return FALSE;
    CXTPCommandBar* bar = FollowMenuPath(path, pBar);
    if (!bar)
        return TRUE;   // no pop-up on the way: nothing to change
    return SetPopupVisibleByCommand(bar, nCommand, bVisible);
}

namespace {

// The control of `nCommand` in the pop-up that `path` leads to from `pBar`,
// applied by `change`: FALSE without a bar, without the control or when
// `change` refuses; TRUE (nothing changed) when no pop-up lies on the way.
template <typename Change>
BOOL ChangeCommandOnPath(const std::vector<CString>& path, CXTPCommandBar* pBar, UINT nCommand, Change change)
{
    if (!pBar)
        return FALSE;
    CXTPCommandBar* bar = CMainFrame::FollowMenuPath(path, pBar);
    if (!bar)
        return TRUE;
    CXTPControl* control = bar->GetControls() ? bar->GetControls()->FindControl(static_cast<int>(nCommand)) : nullptr;
    if (!control || !change(control))
        return FALSE;
    bar->DelayLayout();
    return TRUE;
}

} // namespace

BOOL CMainFrame::SetCommandVisibleOnPath(const std::vector<CString>& path, CXTPCommandBar* pBar, UINT nCommand,
                                         BOOL bVisible)
{
    return ChangeCommandOnPath(path, pBar, nCommand, [bVisible](CXTPControl* control) {
        control->SetVisible(bVisible);
        return true;
    });
}

BOOL CMainFrame::SetCommandTextOnPath(const std::vector<CString>& path, CXTPCommandBar* pBar, UINT nCommand,
                                      const CString& text, int which)
{
    return ChangeCommandOnPath(path, pBar, nCommand, [&text, which](CXTPControl* control) {
        switch (which) {
        case 0: control->SetCaption(text); return true;
        case 1: control->SetShortcutText(text); return true;
        case 2: control->SetDescription(text); return true;
        default: return false;
        }
    });
}

CString CMainFrame::CounterText(int value)
{
    // A plain function key is "F<n>" (F1 is 112); a key with Shift, Ctrl or
    // Alt reads as the shortcut it is; any other value shows nothing.
    const int mods = (value >> 8) & 0xFF;
    if (mods == 0) {
        CString text;
        if (value >= kFirstFunctionKey && value <= kLastFunctionKey)
            text.Format(CStrUtil::LoadResourceString(kStrFunctionKey).GetString(), value - kFirstFunctionKey + 1);
        return text;
    }
    ACCEL accel{};
    accel.fVirt = FVIRTKEY;
    if (mods & 1) accel.fVirt |= FSHIFT;
    if (mods & 2) accel.fVirt |= FCONTROL;
    if (mods & 4) accel.fVirt |= FALT;
    accel.key = static_cast<WORD>(value & 0xFF);
    return accel.key ? CXTPShortcutManager::FormatAccel(accel) : CString();
}

void CMainFrame::SetCounterText(UINT nCommand, int value, CXTPCommandBar* pBar)
{
    const CString text = CounterText(value);
    if (text.IsEmpty())
        return;
    // The items may sit in a pop-up of the bar (the system pop-up): each
    // pop-up that holds the command gets the text.
    if (pBar && pBar->GetControls() && pBar->GetControls()->FindControl(static_cast<int>(nCommand))) {
        SetCommandTextOnPath({}, pBar, nCommand, text, 1);
        return;
    }
    CXTPControls* controls = pBar ? pBar->GetControls() : nullptr;
    for (int i = 0; controls && i < controls->GetCount(); ++i)
        if (CXTPCommandBar* sub = PopupBarOf(controls->GetAt(i)))
            if (sub->GetControls() && sub->GetControls()->FindControl(static_cast<int>(nCommand)))
                SetCommandTextOnPath({}, sub, nCommand, text, 1);
}

void CMainFrame::SetMenuCounterText(UINT nCommand, int value)
{
    CXTPCommandBars* bars = GetCommandBars();
    SetCounterText(nCommand, value, bars ? bars->GetMenuBar() : nullptr);
}
