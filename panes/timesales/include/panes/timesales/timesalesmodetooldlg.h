#pragma once
// The time-and-sales pane's tool strip (mode 5, template 25205): its
// controls are shown; its drop-down shows its menu and drops the choice. It
// keeps a copy of a time-and-sales record (a record of another class is
// ignored).
#include "pages/modes/modetoolstrips.h"
#include "panes/timesales/timesalesmodedata.h"

class RAZModeToolDlg : public CMenuShownModeToolDlg {
    DECLARE_DYNCREATE(RAZModeToolDlg)
public:
    RAZModeToolDlg() : CMenuShownModeToolDlg(25205) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    const std::vector<int>& GetStretchedControls() const override;
    const std::vector<std::pair<int, MenuItems>>& GetMenus() const override;
    const CStripControls::List& GetPlainControls() const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    RAZModeData m_record;
    CModeToolLabel m_label;
};
