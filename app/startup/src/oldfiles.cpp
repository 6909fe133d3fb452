// The start-up clean-up of old day files (see oldfiles.h).
#include "app/startup/oldfiles.h"

#include "app/managers/commlog.h"
#include "common/base/qvcpathmgr.h"
#include "qvlog/qvlog.h"
#include "win32/files.h"
#include "win32/winbase.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool IsEmptyFolder(const std::string& path) {
    DIR* d = ::opendir(path.c_str());
    // A folder that cannot be read counts as not empty, so the caller leaves it in place.
    if (!d) return false;
    bool empty = true;
    while (struct dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") {
            empty = false;
            break;
        }
    }
    ::closedir(d);
    return empty;
}

// When the file was made: its birth time where the file system keeps one,
// else (and when a copy kept an older modification time) the earliest of its
// change and modification times.
std::time_t CreationTime(const std::string& path, const struct stat& st) {
    // The earliest time wins: a file copied in today with a modification time ten days back counts
    // as ten days old.
    std::time_t created = std::min(st.st_ctim.tv_sec, st.st_mtim.tv_sec);
    struct statx sx {};
    // statx can succeed without giving a birth time. Without the mask test the zeroed field would
    // win the minimum as 1970, and the file would look old enough to delete.
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        created = std::min<std::time_t>(created, static_cast<std::time_t>(sx.stx_btime.tv_sec));
    return created;
}

void RemoveIn(const std::string& folder, const std::string& mask, bool recurse, std::time_t cutOff) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    // The names are read and the folder closed before anything is deleted, so deletions cannot
    // disturb the listing and the recursion does not hold a folder open at each level.
    std::vector<std::string> names;
    while (struct dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    for (const std::string& name : names) {
        const std::string full = folder + "/" + name;
        struct stat st;
        // lstat looks at the link itself, so a link to a folder is not entered.
        if (::lstat(full.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
        if (S_ISDIR(st.st_mode)) {
            if (!recurse) continue;
            RemoveIn(full, mask, true, cutOff);
            // The mask is not applied to folder names, and a sub-folder that was already empty
            // goes too, whatever its age. The folder first passed in stays.
            if (IsEmptyFolder(full)) ::rmdir(full.c_str());
            continue;
        }
        if (!S_ISREG(st.st_mode) || !win32::MatchWildcard(mask, name)) continue;
        const std::time_t created = CreationTime(full, st);
        // Strictly before: with a cut-off of 395200, a file made at 395199 goes and one made at
        // 395200 stays.
        if (created < cutOff) ::unlink(full.c_str());
    }
}

// The program's folder, as the connection-log and message stores take it,
// with a closing backslash.
CString ProgramFolder() {
    CString base = GetQvcPathMgr().GetInstallDir();
    if (base.IsEmpty()) base = win32::HomeProgramFolder().c_str();
    // The caller appends sub-folders directly: without the separator "C:\App" would give
    // "C:\Appuser\data\".
    if (!base.IsEmpty() && base[base.GetLength() - 1] != '\\' && base[base.GetLength() - 1] != '/') base += "\\";
    return base;
}

} // namespace

void RemoveOldFiles(const CString& folder, const CString& mask, BOOL recurse, std::time_t cutOff) {
    if (folder.IsEmpty()) return;
    std::string native = win32::ResolvePath(win32::NativePath(folder.GetString()));
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    RemoveIn(native, mask.IsEmpty() ? std::string("*.*") : std::string(mask.GetString()), recurse != FALSE, cutOff);
}

void RemoveOldFiles(const CString& folder, const CString& mask, BOOL recurse) {
    RemoveOldFiles(folder, mask, recurse, std::time(nullptr) - kOldFileAge);
}

void RemoveOldProgramFiles() {
    const CString program = ProgramFolder();
    // The only one of the four folders that is searched with its sub-folders.
    RemoveOldFiles(QVLogDefaultFolder().c_str(), "", TRUE);
    RemoveOldFiles(program + "user\\data\\", "AlertHist*.*", FALSE);
    RemoveOldFiles(program + "MsgRec\\", "MSGREC*.*", FALSE);
    RemoveOldFiles(GetCommLogFolder(), "*.*", FALSE);
}
