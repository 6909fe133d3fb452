// The signal pane's tool strip (see signalmodetooldlg.h).
#include "panes/signal/signalmodetooldlg.h"

#include "win32/dlg.h"

IMPLEMENT_DYNCREATE(CSignalModeToolDlg, CLabelModeToolDlg)

void CSignalModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CSignalModeData*>(data)) m_record.CopyFrom(*record);
}
