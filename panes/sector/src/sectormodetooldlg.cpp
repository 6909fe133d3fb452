// The sector pane's tool strip (see sectormodetooldlg.h).
#include "panes/sector/sectormodetooldlg.h"

#include "win32/dlg.h"

IMPLEMENT_DYNCREATE(CSectorModeToolDlg, CLabelModeToolDlg)

void CSectorModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CSectorModeData*>(data)) m_record.CopyFrom(*record);
}
