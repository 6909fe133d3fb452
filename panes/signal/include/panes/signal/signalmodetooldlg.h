#pragma once
// The signal pane's tool strip (mode 8, template 25208): only its label 650
// (the mode's name) and the corner button. It keeps a copy of a signal
// settings record (a record of another class is ignored), never changes it
// and never tells its parent.
#include "pages/modes/modetoolstrips.h"
#include "panes/signal/signalmodedata.h"

class CSignalModeToolDlg : public CLabelModeToolDlg {
    DECLARE_DYNCREATE(CSignalModeToolDlg)
public:
    CSignalModeToolDlg() : CLabelModeToolDlg(25208) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }

private:
    CSignalModeData m_record;
};
