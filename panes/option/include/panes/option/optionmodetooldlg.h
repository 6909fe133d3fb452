#pragma once
// The option pane's tool strip (mode 6, template 25206): its controls are
// shown; its drop-downs show their menus and drop the choice. It keeps a
// copy of an option record (a record of another class is ignored).
#include "pages/modes/modetoolstrips.h"
#include "panes/option/optionmodedata.h"

class COptionModeToolDlg : public CMenuShownModeToolDlg {
    DECLARE_DYNCREATE(COptionModeToolDlg)
public:
    COptionModeToolDlg() : CMenuShownModeToolDlg(25206) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    const std::vector<int>& GetStretchedControls() const override;
    const std::vector<std::pair<int, MenuItems>>& GetMenus() const override;

private:
    COptionModeData m_record;
};
