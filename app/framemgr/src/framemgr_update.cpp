// The update notice built from the installed-application table, the version
// data of a broker's login answer, and the dialogs a refused login or a
// session event leads to: the login failure, the user centre's pages and the
// program-version dialog.
#include "app/framemgr/framemgr.h"

#include "app/framemgr/popupnotice.h"
#include "app/managers/mgrqvs.h"
#include "info/installedapps.h"
#include "app/managers/qvcmgr.h"
#include "info/userdlgs.h"
#include "kit/xtppropexchange.h"
#include "qvlog/qvlog.h"
#include "trade/connection/mgrvt2.h"
#include "zirevu/qvcutil.h"
#include "resources/strings.h"

#include <algorithm>
#include <vector>

namespace {

// The log is made on the first call, so it does not depend on the order in which static objects of
// other files are built.
CQVLog& Log() {
    static CQVLog log("CFrameMgr");
    return log;
}

constexpr UINT kStrUpdateFound = 37033;
constexpr UINT kStrUpdateWhere = 37036;
constexpr UINT kStrUpdateTitle = 37039;     // + the download level
constexpr UINT kStrLoginFailed = 37068;
constexpr int kCmdUpdateLink = 6623;        // + the download level
constexpr UINT kCmdUserCenter = 1921;
constexpr UINT kCmdVersionStart = 6657;
constexpr int kUpdateNoticeKind = 1;

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

// Marks `app` for the download of `version` when that is newer than the
// installed one; TRUE when it was marked.
BOOL MarkForUpdate(CInstalledApp& app, const CString& version, const CString& lang, const CString& address) {
    // VerStrLarger also reports whether the major versions agree. That answer is not used, so a
    // newer version is offered across major versions too.
    BOOL sameMajor = FALSE;
    if (!CQvcUtil::VerStrLarger(version, app.m_strVersion, &sameMajor))
        return FALSE;
    // The reset comes before the new target, so the target is set on a cleared download rather
    // than on top of an earlier one.
    app.ResetDownload();
    app.SetDownloadTarget(version, lang, address);
    return TRUE;
}

// The user centre, while its window exists and a version check asked for
// by the user waits, hears whether an update was found (1134, 5).
void AnswerVersionCheck(CUserCenterDlg* center, BOOL found) {
    MgrQvs* qvs = GetMgrQvs();
    if (!center || !center->GetSafeHwnd() || !qvs || !qvs->IsVersionCheckPending())
        return;
    // Cleared before the answer is posted, so one request by the user gets one answer even if
    // several checks finish after it.
    qvs->ClearVersionCheck();
    center->PostMessage(WM_USER_LOGIN_NOTICE, 5, found ? 1 : 0);
}

} // namespace

// Returns 1 only when an application was marked for download. An update can be found without being
// marked, when it is not newer than the installed version; the notice may still be shown then, but
// the result stays 0.
int CFrameMgr::ShowUpdateNotice() {
    MgrQvs* qvs = GetMgrQvs();
    int result = 0;
    BOOL found = FALSE;
    int level = 0;
    std::vector<CString> notes;
    CString lastVersion;
    if (m_pInstalledApps && qvs) {
        for (CInstalledApp* app : m_pInstalledApps->InOrder()) {
            if (app->m_nState <= 0)
                continue;
            CString version, name, address, note;
            if (qvs->FindNewestUpdate(app->m_strKey, version, name, address, note)) {
                found = TRUE;
                lastVersion = version;
                // The digest an update address carries is kept for its installer.
                RememberUpdateDigest(*app, version, TakeAddressDigest(address));
                if (MarkForUpdate(*app, version, app->m_strLang, address))
                    result = 1;
                if (!note.IsEmpty())
                    notes.push_back(note);
            }
            // The highest state of all active applications wins, read after any marking above.
            // States 0, 1 and 2 give levels 0, 1 and 2, and a state of 5 is cut to 2. Level 2
            // selects title 37041 and command 6625, so the clamp keeps both numbers inside their
            // ranges.
            level = std::max(level, std::clamp(static_cast<int>(app->m_header.nState), 0, 2));
        }
    }
    AnswerVersionCheck(m_pUserCenter.get(), found);
    // With the user centre on screen no notice pops up over it. The marks made above stay, and the
    // result still tells of them.
    if (!found || (m_pUserCenter && m_pUserCenter->GetSafeHwnd() && m_pUserCenter->IsWindowVisible()))
        return result;
    // There is one general request, shared by its notices. One that is still up is closed before
    // its fields are overwritten below.
    if (!IsGeneralNoticeIdle())
        CloseGeneralNotice();
    CPopupRequest& request = *m_pGeneralRequest;
    request.nKind = kUpdateNoticeKind;
    request.strText.Empty();
    // Only the second and later notes get a line break in front: "A" and "B" become "A\r\nB".
    for (size_t i = 0; i < notes.size(); ++i)
        request.strText += (i ? "\r\n" : "") + notes[i];
    if (notes.empty())
        request.strText = Text(kStrUpdateFound) + "\r\n" + Text(kStrUpdateWhere);
    request.strTitle = Text(kStrUpdateTitle + static_cast<UINT>(level));
    request.nShowTime = 0;
    request.nCommand = kCmdUpdateLink + level;
    request.strExtra = lastVersion;
    ShowGeneralNotice();
    Log().Write(QVLOG_INFO, "update notice: version %s, download level %d", lastVersion.GetString(), level);
    return result;
}

// Empty or unreadable XML marks nothing, but the waiting user centre is still answered and the
// result is 1.
int CFrameMgr::ApplyVersionData(const CString& xml) {
    CXTPPropExchangeXMLNode root(TRUE, nullptr, "Data");
    if (m_pInstalledApps && !xml.IsEmpty() && root.LoadFromString(xml)) {
        for (CInstalledApp* app : m_pInstalledApps->InOrder()) {
            if (app->m_nState <= 0 || app->m_strKey.IsEmpty() || !root.IsSectionExists(app->m_strKey))
                continue;
            CXTPPropExchangeSection section(&root, app->m_strKey);
            CString version, lang, address, note;
            PX_String(&section, "Version", version);
            PX_String(&section, "Lang", lang);
            PX_String(&section, "Url", address);
            PX_String(&section, "Note", note);
            // An entry lacking any of the three is passed over before the digest table is touched,
            // so a digest remembered earlier stays.
            if (version.IsEmpty() || lang.IsEmpty() || address.IsEmpty())
                continue;
            // The installer's SHA-256: a "SHA256" value, else one the address carries.
            CString digest;
            PX_String(&section, "SHA256", digest);
            // Called even when a "SHA256" value exists, because it also removes the digest part
            // from the address that is stored for the download.
            const CString carried = TakeAddressDigest(address);
            RememberUpdateDigest(*app, version, digest.IsEmpty() ? carried : digest);
            if (MarkForUpdate(*app, version, lang, address))
                Log().Write(QVLOG_INFO, "version data: %s %s offered", app->m_strKey.GetString(), version.GetString());
        }
    }
    AnswerVersionCheck(m_pUserCenter.get(), TRUE);
    return 1;
}

void CFrameMgr::OpenUpdateDialog(int page) {
    if (!m_pUserCenter || !ShowModelessDialog(m_pUserCenter.get(), kUserCenterTemplate))
        return;
    m_pUserCenter->SelectPage(page);
    // Posted, so the command is handled only after this call has returned to the message loop.
    PostMessage(WM_COMMAND, kCmdUserCenter, 0);
}

void CFrameMgr::ShowLoginFailure() {
    CString error;
    if (UsesTradeLogin()) {
        if (CMgrVT2* trade = GetMgrVT2())
            error = trade->GetLastErrorText();
    } else if (MgrQvs* qvs = GetMgrQvs()) {
        error = qvs->GetLastErrorText();
    }
    if (error.IsEmpty())
        error = Text(kStrLoginFailed);
    // The error text was fetched before LogoutPrimary, so the dialog and the log show the failed
    // login's error whatever the logout does to the stored one.
    CLoginFailDlg dlg(error, this);
    LogoutPrimary(1);
    Log().Write(QVLOG_INFO, "login failed: %s", error.GetString());
    if (DoModalTracked(&dlg) == IDOK)
        OpenUpdateDialog(1);
}

BOOL CFrameMgr::OpenVersionDialog() {
    CCompanionSetupDlg* dlg = m_pCompanionSetup.get();
    if (!dlg || !ShowModelessDialog(dlg, kCompanionSetupTemplate) || !dlg->GetSafeHwnd())
        return FALSE;
    // TRUE means that the command was queued in the dialog, not that it has run.
    return dlg->PostMessage(WM_COMMAND, kCmdVersionStart, 0);
}
