// The data refresh on the user's request, opened from the frame manager
// (CFrameMgr::OnDataRefresh).
#include "app/managers/mgrvd.h"
#include "common/frame/framemgrservices.h"
#include "info/datarefresh.h"
#include "win32/afxdlgs.h"
#include "zirevu/dbchecker.h"

INT_PTR MgrVD::ShowQuoteSettingsDialog(CWnd* pOwner) {
    CSingleDBChecker checker;
    if (!checker.Check(pOwner))
        return IDCANCEL;
    CDataRefreshDlg dlg(pOwner);
    // Through the frame manager's modal slot, so that closing the program or
    // the tray icon finds the dialog open and ends it first.
    IFrameMgrServices* frames = GetFrameMgrServices();
    if (frames && frames->GetFrameMgrWnd() && frames->GetFrameMgrWnd()->GetSafeHwnd())
        return frames->DoModalTracked(&dlg);
    return qvDoModal(&dlg);
}
