// The installer that waits for the program to end, started as it exits.
#include "app/managers/qvcmgr.h"

#include "common/base/appservices.h"
#include "package/package.h"
#include "qvlog/qvlog.h"
#include "win32/files.h"
#include "win32/process.h"
#include "zirevu/qvcutil.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

CQVLog& Log()
{
    static CQVLog log("CQvcMgr");
    return log;
}

bool EndsWithNoCase(const CString& text, LPCSTR tail)
{
    CString lower = text;
    lower.MakeLower();
    const int n = static_cast<int>(std::char_traits<char>::length(tail));
    return lower.GetLength() >= n && lower.Right(n) == tail;
}

} // namespace

int CQvcMgr::RunInstaller(const CString& path, const CString& digest, const std::string& programFolder,
                          HANDLE* process)
{
    if (process)
        *process = nullptr;
    if (path.IsEmpty())
        return kNoInstaller;
    // Only the bytes that were checked are run or unpacked: a plain file
    // (no link), read once, with the digest published for it.
    const std::string native = win32::NativePath(path.GetString());
    struct stat st {};
    std::string data, error;
    if (::lstat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !win32::ReadWholeFile(native, data, &error)) {
        Log().Write(8, "Qvc: installer %s not run: it cannot be read", path.GetString());
        return kInstallerRefused;
    }
    if (digest.IsEmpty() || !package::HasDigest(data, digest.GetString())) {
        Log().Write(8, "Qvc: installer %s not run: %s", path.GetString(),
                    digest.IsEmpty() ? "no digest was published for it" : "its digest differs from the published one");
        return kInstallerRefused;
    }
    if (CQvcUtil::IsInstallExe(path) && !EndsWithNoCase(path, ".msi")) {
        // An installer program, started without arguments; the program does
        // not wait for it.
        if (win32::SpawnProcess({native}, std::string(), process) < 0) {
            Log().Write(8, "Qvc: installer %s does not start (%lu)", path.GetString(),
                        static_cast<unsigned long>(::GetLastError()));
            return kInstallerFailed;
        }
        Log().Write(64, "Qvc: Exec Image %s\n", path.GetString());
        return kInstallerStarted;
    }
    // An install package: its files go into the program folder (what the
    // package installer does with the program folder as its target).
    std::vector<std::string> written;
    if (programFolder.empty() || !package::Unpack(data, programFolder, &written, &error)) {
        Log().Write(8, "Qvc: package %s not installed: %s", path.GetString(),
                    programFolder.empty() ? "no program folder" : error.c_str());
        return kInstallerFailed;
    }
    Log().Write(64, "Qvc: Exec Image %s\n", path.GetString());
    return kPackageInstalled;
}

void CQvcMgr::SetInstallerDigest(const CString& path, const CString& sha256)
{
    m_strInstallerPath = path;
    m_strInstallerDigest = sha256;
}

CString CQvcMgr::GetInstallerDigest(const CString& path) const
{
    return !path.IsEmpty() && path == m_strInstallerPath ? m_strInstallerDigest : CString();
}

int CQvcMgr::RunPendingInstaller()
{
    const IAppServices* app = GetAppServices();
    if (!app)
        return kNoInstaller;
    const CString path = app->GetPendingInstaller();
    return RunInstaller(path, GetInstallerDigest(path), win32::HomeProgramFolder());
}
