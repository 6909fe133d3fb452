// The frame manager's part in the scheduled history downloads: the schedule
// window object lives as long as the frame manager; the scheduler runs while
// the quote connection is up.
#include "app/framemgr/framemgr.h"

#include "info/installedapps.h"
#include "app/managers/qvcmgr.h"
#include "info/histscheduledlg.h"
#include "resources/version.h"

// Ties the schedule window to this application's configuration file. GetOwnConfigFile supplies the
// name that starting and reloading pass on: the first non-empty one among installed applications
// whose key equals version text 8, or an empty text without a match. Showing the window creates it
// on demand; starting and reloading do not ask for one.
CString CFrameMgr::GetOwnConfigFile() const {
    if (!m_pInstalledApps) return CString();
    const CString appId = GetVersionTexts()[8];
    CString file;
    m_pInstalledApps->ForEach([&](CInstalledApp& app) {
        if (file.IsEmpty() && app.m_strKey == appId) file = app.m_strCfgFile;
    });
    return file;
}

void CFrameMgr::StartHistScheduler() {
    if (m_pHistSchedule) m_pHistSchedule->StartScheduler(this, GetOwnConfigFile());
}

void CFrameMgr::StopHistScheduler() {
    if (!m_pHistSchedule) return;
    m_pHistSchedule->StopScheduler();
    // The cancel is posted, so an open window handles it after this call has returned; the object
    // stays for the next start.
    if (m_pHistSchedule->GetSafeHwnd()) m_pHistSchedule->PostMessage(WM_COMMAND, IDCANCEL, 0);
}

void CFrameMgr::ReloadHistScheduler(const CString& text) {
    // Only the part before the first comma names the application: "abc,1" gives "abc", and a text
    // without a comma is taken whole.
    const int comma = text.Find(',');
    const CString appId = comma < 0 ? text : text.Left(comma);
    if (!m_pHistSchedule || appId.CompareNoCase(GetVersionTexts()[8]) != 0) return;
    m_pHistSchedule->ReloadScheduler(GetOwnConfigFile());
}

void CFrameMgr::OnShowHistSchedule() {
    if (!m_pHistSchedule) return;
    if (!m_pHistSchedule->GetSafeHwnd() && !m_pHistSchedule->Create(kHistScheduleTemplate, this)) return;
    if (m_pHistSchedule->IsIconic()) m_pHistSchedule->ShowWindow(SW_RESTORE);
    else m_pHistSchedule->ShowWindow(SW_SHOW);
    m_pHistSchedule->SetForegroundWindow();
}

void CFrameMgr::OnUpdateShowHistSchedule(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPrimaryConnected()); }
