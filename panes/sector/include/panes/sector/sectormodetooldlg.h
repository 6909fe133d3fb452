#pragma once
// The sector pane's tool strip (mode 9, template 25209): only its label 650
// (the mode's name) and the corner button. It keeps a copy of a sector
// settings record (a record of another class is ignored), never changes it
// and never tells its parent.
#include "pages/modes/modetoolstrips.h"
#include "panes/sector/sectormodedata.h"

class CSectorModeToolDlg : public CLabelModeToolDlg {
    DECLARE_DYNCREATE(CSectorModeToolDlg)
public:
    CSectorModeToolDlg() : CLabelModeToolDlg(25209) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }

private:
    CSectorModeData m_record;
};
