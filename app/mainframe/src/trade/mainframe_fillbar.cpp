// The main frame's fill-report bar: its host and its settings dialog.
#include "app/mainframe/mainframe.h"

#include "app/mainframe/matchreportbarhost.h"
#include "common/stock/featurecheck.h"
#include "trade/fillbar/matchreportbardata.h"
#include "trade/fillbar/matchreportbardlg.h"
#include "trade/fillbar/matchreportbarwnd.h"
#include "win32/afxdlgs.h"
#include "zirevu/dbchecker.h"

namespace {

constexpr int kFillReportFeature = 14;

} // namespace

CMatchReportBarHost* CMainFrame::GetMatchReportBarHost() const {
    return dynamic_cast<CMatchReportBarHost*>(m_fillReportBar);
}

void CMainFrame::EnsureFillBarReady() {
    CMatchReportBarHost* fills = GetMatchReportBarHost();
    if (m_fillBarReady || !fills || !fills->GetSafeHwnd()) return;
    m_fillBarReady = 1;
    if (CMatchReportBarWnd* bar = fills->GetBarWnd(); bar && bar->IsReady()) return;
    // The refresh shows the bar as the switch says; it stays as it stands,
    // and the frame is laid out once, at the end.
    const BOOL shown = (fills->GetStyle() & WS_VISIBLE) != 0;
    HoldLayout();
    fills->InitBarSettings();
    ShowBar(fills, shown);
    ReleaseLayout();
}

void CMainFrame::OnMatchReportBarSettings() {
    if (!m_matchReportBarData) return;
    CSingleDBChecker checker;
    if (!checker.Check(this)) return;
    CMatchReportBarDlg dialog;
    dialog.GetSettings().CModeData::Assign(*m_matchReportBarData);
    dialog.GetSettings().Assign(*m_matchReportBarData);
    if (qvDoModal(&dialog, 0, 1, 0) != IDOK) return;
    m_matchReportBarData->CModeData::Assign(dialog.GetSettings());
    m_matchReportBarData->Assign(dialog.GetSettings());
    EnsureFillBarReady();
    if (CMatchReportBarHost* host = GetMatchReportBarHost()) host->ApplyBarSettings(m_matchReportBarData, FALSE);
}

void CMainFrame::OnUpdateMatchReportBarSettings(CCmdUI* pCmdUI) {
    // Greyed while the account-query service offers no fill reports.
    pCmdUI->Enable(IsFeatureAllowed(kFillReportFeature));
}
