// The option pane's tool strip (see optionmodetooldlg.h).
#include "panes/option/optionmodetooldlg.h"

#include "win32/dlg.h"

// Supplies the tool strip with its copy of the mode's record, its three stretched controls and
// their menus.
IMPLEMENT_DYNCREATE(COptionModeToolDlg, CMenuShownModeToolDlg)

void COptionModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<COptionModeData*>(data)) m_record.CopyFrom(*record);
}

const std::vector<int>& COptionModeToolDlg::GetStretchedControls() const {
    static const std::vector<int> ids = {741, 742, 743};
    return ids;
}

const std::vector<std::pair<int, CMenuShownModeToolDlg::MenuItems>>& COptionModeToolDlg::GetMenus() const {
    // The last two menus share 62759 and 62760; only the first numbers, 1 to 8 throughout, tell
    // their items apart.
    static const std::vector<std::pair<int, MenuItems>> menus = {
        {741, {{1, 62765}, {2, 62766}, {3, 62767}, {4, 62768}}},
        {742, {{5, 62759}, {6, 62760}}},
        {743, {{7, 62759}, {8, 62760}}},
    };
    return menus;
}
