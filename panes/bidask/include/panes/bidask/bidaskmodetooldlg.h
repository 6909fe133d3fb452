#pragma once
// The best bid/ask pane's tool strip (mode 7, template 25207): its
// drop-down shows its menu and drops the choice. It keeps a copy of a
// bid/ask record (a record of another class is ignored).
#include "pages/modes/modetoolstrips.h"
#include "panes/bidask/bidaskmodedata.h"

class CBidAskModeToolDlg : public CMenuShownModeToolDlg {
    DECLARE_DYNCREATE(CBidAskModeToolDlg)
public:
    CBidAskModeToolDlg() : CMenuShownModeToolDlg(25207) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    const std::vector<int>& GetStretchedControls() const override;
    const std::vector<std::pair<int, MenuItems>>& GetMenus() const override;

private:
    CBidAskModeData m_record;
};
