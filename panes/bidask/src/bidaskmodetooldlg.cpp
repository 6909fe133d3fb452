// The best bid/ask pane's tool strip (see bidaskmodetooldlg.h).
#include "panes/bidask/bidaskmodetooldlg.h"

#include "win32/dlg.h"

// Gives the tool strip its bid/ask record and its one menu. SetModeData copies incoming settings
// into m_record and ignores null or another class; control 741 both stretches and carries the
// two-item menu.
IMPLEMENT_DYNCREATE(CBidAskModeToolDlg, CMenuShownModeToolDlg)

void CBidAskModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CBidAskModeData*>(data)) m_record.CopyFrom(*record);
}

const std::vector<int>& CBidAskModeToolDlg::GetStretchedControls() const {
    static const std::vector<int> ids = {741};
    return ids;
}

const std::vector<std::pair<int, CMenuShownModeToolDlg::MenuItems>>& CBidAskModeToolDlg::GetMenus() const {
    static const std::vector<std::pair<int, MenuItems>> menus = {{741, {{1, 62769}, {2, 62770}}}};
    return menus;
}
