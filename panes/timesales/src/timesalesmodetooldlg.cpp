// The time-and-sales pane's tool strip (see timesalesmodetooldlg.h).
#include "panes/timesales/timesalesmodetooldlg.h"

#include "win32/dlg.h"

// Describes the pane's tool strip to its base class through tables of control numbers and menu
// entries, and keeps its own copy of the settings.
IMPLEMENT_DYNCREATE(RAZModeToolDlg, CMenuShownModeToolDlg)

void RAZModeToolDlg::SetModeData(CObject* data) {
    // Copies the record, so later changes to the source do not show here. Null or another class is
    // ignored.
    if (auto* record = dynamic_cast<RAZModeData*>(data)) m_record.CopyFrom(*record);
}

void RAZModeToolDlg::DoDataExchange(CDataExchange* pDX) {
    CMenuShownModeToolDlg::DoDataExchange(pDX);
    DDX_Control(pDX, CLabelModeToolDlg::kLabel, m_label);
}

const CStripControls::List& RAZModeToolDlg::GetPlainControls() const {
    using Kind = CStripControls::Kind;
    static const CStripControls::List controls = {{1121, Kind::Edit}, {741, Kind::Button}};
    return controls;
}

const std::vector<int>& RAZModeToolDlg::GetStretchedControls() const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<int> ids = {1121, 741, 742};
    return ids;
}

const std::vector<std::pair<int, CMenuShownModeToolDlg::MenuItems>>& RAZModeToolDlg::GetMenus() const {
    static const std::vector<std::pair<int, MenuItems>> menus = {{742, {{1, 62763}, {2, 62764}}}};
    return menus;
}
