#pragma once
// The news pane's tool strip (mode 11, template 25211): its controls are
// shown; its drop-down shows its menu and drops the choice. It keeps a copy
// of a news record (a record of another class is ignored).
#include "info/newsmodedata.h"
#include "pages/modes/modetoolstrips.h"

class CNewsModeToolDlg : public CMenuShownModeToolDlg {
    DECLARE_DYNCREATE(CNewsModeToolDlg)
public:
    CNewsModeToolDlg() : CMenuShownModeToolDlg(25211) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    const std::vector<int>& GetStretchedControls() const override;
    const std::vector<std::pair<int, MenuItems>>& GetMenus() const override;

private:
    CNewsModeData m_record;
};
