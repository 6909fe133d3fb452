// The data refresh on the user's request, opened from the frame manager.
#include "common/base/appwnd.h"
#include "app/framemgr/framemgr.h"
#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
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

void CFrameMgr::OnDataRefresh() {
    if (MgrVD* vd = GetMgrVD()) {
        vd->ShowQuoteSettingsDialog(GetMainFrameOfWnd(nullptr));
    }
}
