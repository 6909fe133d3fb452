// The installed-application table, the user centre, and the runs of the
// installers that the update pages download.
#include "app/framemgr/framemgr.h"

#include "app/framemgr/companionbridge.h"
#include "app/managers/mgrqvs.h"
#include "app/framemgr/appregconfig.h"
#include "common/base/appwnd.h"
#include "info/installedapps.h"
#include "app/managers/qvcmgr.h"
#include "common/base/appservices.h"
#include "info/httpdownloader.h"
#include "info/userdlgs.h"
#include "package/package.h"
#include "qvlog/qvlog.h"
#include "qvtrade/dealmgr.h"
#include "trade/connection/tradesvcconfig.h"
#include "win32/files.h"
#include "win32/process.h"
#include "win32/registry.h"
#include "win32/profile.h"
#include "zirevu/qvcutil.h"

#include <algorithm>
#include <cctype>
#include <thread>

namespace {

CQVLog& Log() {
    static CQVLog log("CFrameMgr");
    return log;
}

constexpr UINT kStrAskInstall = 37043;
constexpr UINT kStrNoInstaller = 37044;
constexpr UINT kStrInstallerNotRun = 37015;  // where the unchecked installer was saved
constexpr UINT kStrInstallerDamaged = 37016; // its bytes differ from the published digest

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// Without an owner the frame manager's window takes that part, so callers may pass null.
int AskTopMost(CWnd* owner, UINT id, UINT flags) {
    return ShowMessageStr(owner ? owner : GetFrameMgr(), Text(id), flags | MB_TOPMOST);
}

void ReportMissingInstaller(CWnd* owner, const CString& path) {
    CString text;
    text.Format(Text(kStrNoInstaller), path.GetString());
    ShowMessageStr(owner ? owner : GetFrameMgr(), text, MB_TOPMOST);
}

} // namespace

void CFrameMgr::LoadInstalledApps(BOOL clear) {
    IAppServices* app = GetAppServices();
    if (!app || !m_pInstalledApps)
        return;
    // A table that already has entries is emptied even without `clear`, so loading replaces them.
    // The remembered digests are not touched: their keys are text, not table entries, and stay
    // usable after a reload.
    if (clear || !m_pInstalledApps->IsEmpty())
        m_pInstalledApps->Clear();
    const CAppIdentity& id = app->GetIdentity();
    m_pInstalledApps->Load(CAppRegConfig::BuildKeyPath(id.strCompanyKey, id.strProductKey) + "\\AppList");
}

void CFrameMgr::OnShowUserCenter() { ShowModelessDialog(m_pUserCenter.get(), kUserCenterTemplate); }

// This governs only the menu command. OpenVersionPage and OpenUpdateDialog show the user centre
// without asking for a connection.
void CFrameMgr::OnUpdateShowUserCenter(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPrimaryConnected()); }

void CFrameMgr::OpenVersionPage(int kind) {
    // ShowModelessDialog creates the window if needed, so the page is chosen only once there is a
    // window to show it.
    if (!m_pUserCenter || !ShowModelessDialog(m_pUserCenter.get(), kUserCenterTemplate))
        return;
    m_pUserCenter->OpenVersionPage(kind);
    PostMessage(WM_COMMAND, 1921, 0);
}

namespace {

// The table's key of an update download: the application's key and the
// version as the download's header holds them (cut to its fields).
CString DigestKey(const CString& key, const CString& version) {
    CDownloadFileHeader header;
    header.Init();
    CDownloadFileHeader::SetField(header.szText1, sizeof header.szText1, key);
    CDownloadFileHeader::SetField(header.szText2, sizeof header.szText2, version);
    return CDownloadFileHeader::GetField(header.szText1, sizeof header.szText1) + "|" +
           CDownloadFileHeader::GetField(header.szText2, sizeof header.szText2);
}

// A SHA-256 digest is 32 bytes, hence exactly 64 hex digits. The cast is needed because isxdigit
// is undefined for negative char values.
bool IsHexDigest(const CString& text) {
    if (text.GetLength() != 64)
        return false;
    for (const char* p = text.GetString(); *p; ++p)
        if (!std::isxdigit(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

} // namespace

// Splits "setup.bin#sha256=<64 digits>" into the address "setup.bin", left in the argument, and
// the returned digest. The search uses a lower-case copy so that "#SHA256=" matches too, while the
// address keeps its case. The mark is 8 characters long, hence `at + 8`. Everything behind it must
// be the digest: extra text makes the result empty, yet the address is still cut.
CString CFrameMgr::TakeAddressDigest(CString& address) {
    CString lower = address;
    lower.MakeLower();
    const int at = lower.Find("#sha256=");
    if (at < 0)
        return CString();
    CString digest = address.Mid(at + 8);
    address = address.Left(at);
    digest.MakeLower();
    return IsHexDigest(digest) ? digest : CString();
}

void CFrameMgr::RememberUpdateDigest(const CInstalledApp& app, const CString& version, const CString& digest) {
    const CString key = DigestKey(app.m_strKey, version);
    CString hex = digest;
    hex.Trim();
    hex.MakeLower();
    // A missing or malformed digest removes the stored one, so an older digest cannot vouch for a
    // download offered later under the same version.
    if (IsHexDigest(hex))
        m_updateDigests[key] = hex;
    else
        m_updateDigests.erase(key);
}

CString CFrameMgr::FindUpdateDigest(const CString& path) const {
    if (!m_pInstalledApps || path.IsEmpty())
        return CString();
    for (CInstalledApp* app : m_pInstalledApps->InOrder()) {
        const CDownloadFileHeader& h = app->m_header;
        // Only an entry in state 2 whose stored path equals `path` exactly can supply a digest.
        // The key comes from its header, which describes the file downloaded, not from the version
        // now installed.
        if (h.nState != 2 || CDownloadFileHeader::GetField(h.szPath, sizeof h.szPath) != path)
            continue;
        const auto it = m_updateDigests.find(DigestKey(CDownloadFileHeader::GetField(h.szText1, sizeof h.szText1),
                                                       CDownloadFileHeader::GetField(h.szText2, sizeof h.szText2)));
        if (it != m_updateDigests.end())
            return it->second;
    }
    return CString();
}

// The update's installer runs as the program exits, and only with bytes that
// have the digest published with the update (CQvcMgr checks them again
// then). One that nothing can be checked against is not run: the user is
// told where it is and the program goes on running.
int CFrameMgr::RunDownloadedInstaller(const CString& path, BOOL ask, CWnd* owner) {
    if (ask && AskTopMost(owner, kStrAskInstall, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return 1;
    if (path.IsEmpty())
        return 0;
    if (!CQvcUtil::IsFile(path)) {
        ReportMissingInstaller(owner, path);
        return 0;
    }
    const CString digest = FindUpdateDigest(path);
    CWnd* const shownBy = owner ? owner : this;
    if (digest.IsEmpty()) {
        CString text;
        text.Format(Text(kStrInstallerNotRun), path.GetString());
        ShowMessageStr(shownBy, text, MB_TOPMOST);
        Log().Write(QVLOG_INFO, "installer refused: no digest is published for %s", path.GetString());
        return 1;
    }
    // A file that cannot be read is reported to the user just like one with the wrong digest.
    std::string data, error;
    if (!win32::ReadWholeFile(win32::NativePath(path.GetString()), data, &error) ||
        !package::HasDigest(data, digest.GetString())) {
        CString text;
        text.Format(Text(kStrInstallerDamaged), path.GetString());
        ShowMessageStr(shownBy, text, MB_TOPMOST);
        Log().Write(QVLOG_ERROR, "installer refused: %s does not have its published digest", path.GetString());
        return 0;
    }
    IAppServices* app = GetAppServices();
    CQvcMgr* qvc = GetQvcMgr();
    // Both managers are checked before either is changed, so the pending path is not set without
    // its digest.
    if (!app || !qvc)
        return 0;
    app->SetPendingInstaller(path);
    qvc->SetInstallerDigest(path, digest);
    Log().Write(QVLOG_INFO, "installer %s runs at exit", path.GetString());
    // Posted rather than sent, so a caller inside the user centre can return before its window
    // handles the cancel.
    if (m_pUserCenter && m_pUserCenter->GetSafeHwnd())
        m_pUserCenter->PostMessage(WM_COMMAND, IDCANCEL, 0);
    PostMessage(WM_COMMAND, 1942, 0);
    return 1;
}

// A result of 1 means that the user declined or that the work was handed to
// UpgradeTarvelUSInstall. Whether the installation succeeded comes later, in
// WM_COMPANION_SETUP_DONE.
int CFrameMgr::RunCompanionInstaller(const CString& path, BOOL ask, CWnd* owner) {
    if (ask && AskTopMost(owner, kStrAskInstall, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return 1;
    if (path.IsEmpty())
        return 0;
    if (!CQvcUtil::IsFile(path)) {
        ReportMissingInstaller(owner, path);
        return 0;
    }
    // The handle is taken here, on the caller's thread, so the worker needs no access to the
    // dialog object.
    HWND notify = m_pCompanionSetup && m_pCompanionSetup->GetSafeHwnd() ? m_pCompanionSetup->GetSafeHwnd() : nullptr;
    UpgradeTarvelUSInstall(path, notify);
    return 1;
}

CString CFrameMgr::CompanionFolder() { return CString((win32::HomeFolder() + "/TarvelUS").c_str()); }

BOOL CFrameMgr::InstallCompanionPackage(const CString& path, const CString& digest, CString& why) {
    std::string data, error;
    if (!win32::ReadWholeFile(win32::NativePath(path.GetString()), data, &error)) {
        why = ("the package cannot be read: " + error).c_str();
        return FALSE;
    }
    // Checked before unpacking, and on the same bytes in memory that Unpack receives, so a change
    // to the file in between has no effect.
    if (!package::HasDigest(data, digest.GetString())) {
        why = digest.IsEmpty() ? "no digest is published for the package" : "the package's digest differs";
        return FALSE;
    }
    std::vector<std::string> written;
    if (!package::Unpack(data, CompanionFolder().GetString(), &written, &error)) {
        why = error.c_str();
        return FALSE;
    }
    // The companion's program is the packed program named "sorvikus".
    CString program;
    for (const std::string& name : written) {
        // The folder part is dropped: in "bin/sorvikus" the slash is at 3 and the name starts at
        // 4. A name without a slash is compared whole. If several match, the last one counts.
        const size_t slash = name.rfind('/');
        if (name.substr(slash == std::string::npos ? 0 : slash + 1) == "sorvikus")
            program = (CompanionFolder().GetString() + std::string("/") + name).c_str();
    }
    if (program.IsEmpty() || !CQvcUtil::IsFileExe(program)) {
        package::RemoveFiles(CompanionFolder().GetString(), written);
        why = "the package holds no companion program";
        return FALSE;
    }
    HKEY key = nullptr;
    const CString keyPath = Text(51324);
    // An empty key path stops here, before any registry call is made.
    if (keyPath.IsEmpty() ||
        RegCreateKeyEx(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        why = "the companion's registry key cannot be written";
        return FALSE;
    }
    // The size of a REG_SZ value includes its closing null: a path of 20 characters is written as
    // 21 bytes.
    const LSTATUS status = RegSetValueEx(key, "FullPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(program.GetString()),
                                         static_cast<DWORD>(program.GetLength() + 1));
    // The status is kept so that the key is closed on success and failure alike.
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        why = "the companion's registry key cannot be written";
        return FALSE;
    }
    return TRUE;
}

void CFrameMgr::UpgradeTarvelUSInstall(const CString& path, HWND notify, const CString& digestAddress) {
    const CString status = CCompanionSetupDlg::StatusFilePath();
    const CString digestAt = digestAddress.IsEmpty() ? GetCompanionDownloadUrl() + ".sha256" : digestAddress;
    try {
        // The thread is detached and outlives this call, so it captures copies and not the frame
        // manager. The digest's address is worked out beforehand for the same reason.
        std::thread([path, notify, status, digestAt] {
            WritePrivateProfileString("TarvelUS_Setup", "Progress", "Setup", status);
            // The digest the maker publishes beside the package.
            CString digest;
            CInetSession session;
            // Only an answer of 200 counts; otherwise the digest stays empty. The first 64 bytes
            // are enough, which drops a line end or file name after the digest.
            if (session.Open() && session.Get(digestAt) == 200)
                digest = CString(std::string(session.GetBody(), std::min<size_t>(session.GetBodyLength(), 64)).c_str());
            session.Close();
            CString why;
            const BOOL installed = InstallCompanionPackage(path, digest, why);
            if (installed)
                Log().Write(QVLOG_INFO, "the companion is installed from %s", path.GetString());
            else
                Log().Write(QVLOG_ERROR, "the companion's package %s is not installed: %s", path.GetString(),
                            why.GetString());
            // "End" is written after a failure too; success is told only by the message. It comes
            // before the message, so whoever receives that already finds the final progress.
            WritePrivateProfileString("TarvelUS_Setup", "Progress", "End", status);
            // The dialog may have been closed during the installation. Posting does not make the
            // worker wait for the dialog's thread.
            if (notify && ::IsWindow(notify))
                ::PostMessage(notify, WM_COMPANION_SETUP_DONE, installed ? 1 : 0, 0);
        }).detach();
    } catch (...) {
        // Starting a std::thread throws when the system cannot provide one; this turns that into a
        // log entry.
        Log().Write(QVLOG_ERROR, "CFrameMgr::UpgradeTarvelUSInstall Thread init fail!!");
    }
}

CString CFrameMgr::GetCompanionDownloadUrl() const {
    constexpr int kCompanionDownloadAction = 6;   // "TarvelUSDownload"
    CDealMgr* deals = DealMgr();
    // The address comes from the configuration of the active trading service, so it can change
    // with that service. Without a deal manager or configuration it is empty.
    CTradeSvcConfig* config = deals ? GetTradeSvcConfig(deals->GetActServiceTSID()) : nullptr;
    CString address;
    if (config)
        config->GetActionUrl(kCompanionDownloadAction, address);
    return address;
}
