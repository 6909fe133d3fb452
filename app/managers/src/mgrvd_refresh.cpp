// The data refresh on the user's request, opened from the frame manager
// (CFrameMgr::OnDataRefresh).
#include "app/managers/mgrvd.h"
#include "info/datarefresh.h"
#include "win32/afxdlgs.h"
#include "zirevu/dbchecker.h"

INT_PTR MgrVD::ShowQuoteSettingsDialog(CWnd* pOwner) {
    CSingleDBChecker checker;
    if (!checker.Check(pOwner))
        return IDCANCEL;
    CDataRefreshDlg dlg(pOwner);
    return qvDoModal(&dlg);
}
