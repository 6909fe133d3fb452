// The frame manager's order and fill notification settings command.
#include "app/framemgr/framemgr.h"

#include "common/base/appwnd.h"
#include "app/managers/qvcmgr.h"
#include "trade/connection/actreportsettingdlg.h"
#include "zirevu/dbchecker.h"

void CFrameMgr::OnActReportSettings()
{
    CSingleDBChecker gate;
    if (!gate.Check(this))
        return;
    CActReportSettingDlg dialog(GetMainFrameOfWnd(nullptr));
    DoModalTracked(&dialog);
}

void CFrameMgr::OnUpdateActReportSettings(CCmdUI* pCmdUI) { pCmdUI->Enable(UsesTradeLogin() && IsPrimaryConnected()); }
