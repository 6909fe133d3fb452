// The drawing-tool group buttons of the frame's tool bars: one split button
// per group of tools (lines, Fibonacci and analysis lines, marks), whose
// left part runs the tool it shows and whose pop-up lists the group; and the
// colour-scheme button (5040), whose list is the menu bar's colour schemes.
#include "app/mainframe/mainframe.h"

#include "resources/strings.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtpcommandbarsdefs.h"
#include "win32/menu.h"

namespace {

struct ToolGroup {
    UINT button;   // the group button's command
    UINT tool;     // the command of the tool it shows first
    UINT menu;     // the pop-up's menu resource
};
constexpr ToolGroup kToolGroups[] = {{6227, 7151, 25175}, {6228, 7155, 25176}, {6229, 7165, 25177}};
constexpr UINT kGroupBars[] = {6994, 6997, 6998, 6999};
constexpr UINT kColorSchemeButton = 5040;
constexpr UINT kFirstColorScheme = 6401;

CString FirstLineOf(UINT id) {
    CString text = CStrUtil::LoadResourceString(id);
    const int eol = text.Find('\n');
    return eol >= 0 ? text.Left(eol) : text;
}

const ToolGroup* GroupOf(UINT id) {
    for (const ToolGroup& g : kToolGroups)
        if (g.button == id) return &g;
    return nullptr;
}

} // namespace

// The pop-up bar of `bar` or of one of its pop-ups that holds the command
// itself; null when none does.
static CXTPCommandBar* FindBarHolding(CXTPCommandBar* bar, int command) {
    CXTPControls* controls = bar ? bar->GetControls() : nullptr;
    for (int i = 0; controls && i < controls->GetCount(); ++i) {
        auto* popup = dynamic_cast<CXTPControlPopup*>(controls->GetAt(i));
        CXTPCommandBar* sub = popup ? popup->GetCommandBar() : nullptr;
        if (!sub || !sub->GetControls()) continue;
        if (sub->GetControls()->FindControl(command)) return sub;
        if (CXTPCommandBar* deeper = FindBarHolding(sub, command)) return deeper;
    }
    return nullptr;
}

CXTPControl* CMainFrame::CreateToolGroupButton(const XTP_COMMANDBARS_CREATECONTROL& request) {
    // The colour-scheme button: its list is the menu bar's colour-scheme
    // pop-up (the one holding the first scheme, 6401).
    if (request.nID == static_cast<int>(kColorSchemeButton)) {
        CXTPCommandBars* bars = GetCommandBars();
        CXTPCommandBar* schemes = bars ? FindBarHolding(bars->GetMenuBar(), static_cast<int>(kFirstColorScheme)) : nullptr;
        if (!schemes) return nullptr;
        // No command of its own: the whole button opens the list.
        auto* popup = new CXTPControlPopup;
        popup->SetControlType(xtpControlButtonPopup);
        popup->SetID(request.nID);
        popup->SetStyle(request.buttonStyle);
        popup->SetCaption(FirstLineOf(kColorSchemeButton));
        popup->SetCommandBar(schemes);
        return popup;
    }
    const ToolGroup* group = GroupOf(static_cast<UINT>(request.nID));
    if (!group) return nullptr;
    auto* popup = new CXTPControlPopup;
    popup->SetControlType(xtpControlSplitButtonPopup);
    popup->SetID(request.nID);
    popup->SetStyle(request.buttonStyle);
    popup->SetCaption(FirstLineOf(group->button));
    const CString prompt = CStrUtil::LoadResourceString(group->tool);
    popup->SetPrompt(prompt);
    popup->SetTooltip(FirstLineOf(group->tool));
    popup->SetIconId(static_cast<int>(group->tool));
    CMenu menu;
    if (menu.LoadMenu(group->menu))
        if (CMenu* sub = menu.GetSubMenu(0)) popup->SetCommandBar(sub);
    return popup;
}

int CMainFrame::GetPaneToolbarIconId(UINT id) {
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars) return -1;
    for (UINT barId : kGroupBars)
        if (CXTPToolBar* bar = bars->GetToolBar(barId))
            if (CXTPControl* control = bar->GetControls()->FindControl(static_cast<int>(id)))
                return control->GetIconId();
    return -1;
}

BOOL CMainFrame::UpdatePaneToolbarSplitButton(UINT chosen, UINT button) {
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars) return FALSE;
    BOOL found = FALSE;
    for (UINT barId : kGroupBars) {
        CXTPToolBar* bar = bars->GetToolBar(barId);
        auto* popup = bar ? dynamic_cast<CXTPControlPopup*>(bar->GetControls()->FindControl(static_cast<int>(button)))
                          : nullptr;
        if (!popup || popup->GetType() != xtpControlSplitButtonPopup) continue;
        CXTPCommandBar* list = popup->GetCommandBar();
        if (list && list->GetControls()->FindControl(static_cast<int>(chosen))) {
            found = TRUE;
            popup->SetPrompt(CStrUtil::LoadResourceString(chosen));
            popup->SetTooltip(FirstLineOf(chosen));
            if (popup->GetIconId() != static_cast<int>(chosen)) {
                popup->SetIconId(static_cast<int>(chosen));
                // The tool bars draw no tool images: the caption names the tool.
                popup->SetCaption(FirstLineOf(chosen));
                bar->DelayLayout();
                bar->Invalidate(FALSE);
            }
        } else {
            popup->SetPrompt(CStrUtil::LoadResourceString(static_cast<UINT>(popup->GetIconId())));
        }
    }
    return found;
}

void CMainFrame::OnShowDrawingToolBar() {
    CXTPCommandBars* bars = GetCommandBars();
    CXTPToolBar* bar = bars ? bars->GetToolBar(kGroupBars[0]) : nullptr;
    if (!bar) return;
    bar->SetVisible(!bar->IsVisible());
    RecalcLayout();
}

void CMainFrame::OnUpdateShowDrawingToolBar(CCmdUI* pCmdUI) {
    CXTPCommandBars* bars = GetCommandBars();
    CXTPToolBar* bar = bars ? bars->GetToolBar(kGroupBars[0]) : nullptr;
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar && bar->IsVisible() ? 1 : 0);
}
