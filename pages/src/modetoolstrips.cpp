// The label-only mode tool strips (see modetoolstrips.h).
#include "pages/modetoolstrips.h"

#include "dizi/qvtwostatebtn.h"
#include "win32/dlg.h"

IMPLEMENT_DYNAMIC(CLabelModeToolDlg, CBaseModeToolDlg)
IMPLEMENT_DYNCREATE(CBarModeToolDlg, CLabelModeToolDlg)
IMPLEMENT_DYNCREATE(CSignalModeToolDlg, CLabelModeToolDlg)
IMPLEMENT_DYNCREATE(CSectorModeToolDlg, CLabelModeToolDlg)

void CLabelModeToolDlg::DoDataExchange(CDataExchange* pDX) {
    CBaseModeToolDlg::DoDataExchange(pDX);
    DDX_Control(pDX, kLabel, m_label);
}

void CBarModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CBarModeData*>(data)) m_record.CopyFrom(*record);
}

void CSignalModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CSignalModeData*>(data)) m_record.CopyFrom(*record);
}

void CSectorModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CSectorModeData*>(data)) m_record.CopyFrom(*record);
}
