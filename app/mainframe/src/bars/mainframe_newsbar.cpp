// The main frame's bottom news bar: shown or hidden, and its settings.
#include "app/mainframe/mainframe.h"

#include "app/mainframe/newsbarhost.h"
#include "app/mainframe/newsbarsettingdlg.h"
#include "info/newsbarmodedata.h"
#include "qvlog/qvlog.h"
#include "win32/afxdlgs.h"
#include "zirevu/dbchecker.h"

CNewsBarHost* CMainFrame::GetNewsBarHost() const { return dynamic_cast<CNewsBarHost*>(m_newsBar); }

void CMainFrame::EnsureNewsBar() {
    CNewsBarHost* news = GetNewsBarHost();
    if (!news || !news->GetSafeHwnd() || news->IsNewsMade()) return;
    // The refresh shows the bar as the switch says; the frame is laid out
    // once, at the end.
    HoldLayout();
    if (!news->MakeNews()) CQVLog("MainFrame").Write(QVLOG_ERROR, "CMainFrame: news bar window not created");
    else if (m_newsRefreshDue) news->Refresh();
    ReleaseLayout();
}

void CMainFrame::OnToggleNewsBar() {
    EnsureNewsBar();
    m_showNewsBar = m_showNewsBar ? 0 : 1;
    CNewsBarHost* host = GetNewsBarHost();
    if (!host || !host->m_hWnd) return;
    // The first showing fills the bar and sizes it from its settings.
    if (m_showNewsBar && !host->IsReady()) host->Refresh();
    ShowBar(host, m_showNewsBar);
    RecalcLayout();
}

void CMainFrame::OnUpdateToggleNewsBar(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_showNewsBar ? 1 : 0);
}

void CMainFrame::OnNewsBarSettings() {
    if (!m_newsBarData) return;
    CSingleDBChecker checker;
    if (!checker.Check(this)) return;
    EnsureNewsBar();
    CNewsBarSettingDlg dialog;
    dialog.GetSettings().CopyFrom(*m_newsBarData);
    if (qvDoModal(&dialog, 0, 1, 0) != IDOK) return;
    m_newsBarData->CopyFrom(dialog.GetSettings());
    // A bar never shown yet takes the settings when it is first shown.
    if (CNewsBarHost* host = GetNewsBarHost(); host && host->IsReady()) host->AdjustHeight(m_newsBarData, FALSE);
}
