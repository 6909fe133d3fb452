// The news pane's tool strip (see newsmodetooldlg.h).
#include "panes/news/newsmodetooldlg.h"

#include "win32/dlg.h"

IMPLEMENT_DYNCREATE(CNewsModeToolDlg, CMenuShownModeToolDlg)

void CNewsModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CNewsModeData*>(data)) m_record.CopyFrom(*record);
}

const std::vector<int>& CNewsModeToolDlg::GetStretchedControls() const {
    static const std::vector<int> ids = {741};
    return ids;
}

const std::vector<std::pair<int, CMenuShownModeToolDlg::MenuItems>>& CNewsModeToolDlg::GetMenus() const {
    // The third item carries id 2 as well.
    static const std::vector<std::pair<int, MenuItems>> menus = {{741, {{1, 62775}, {2, 62776}, {2, 62763}}}};
    return menus;
}
