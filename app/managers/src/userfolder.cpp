// A user folder copied into another (see app/managers/userfolder.h).
#include "app/managers/userfolder.h"

#include "win32/files.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The subfolders copied whole, in this order.
const char* const kUserSubfolders[] = {"Favorite", "Layout", "Page", "Recent", "Sound", "Plugin"};

fs::path Native(const CString& folder) { return fs::path(win32::ResolvePath(win32::NativePath(folder.GetString()))); }

// Copies a file or a folder tree; a file the target has already is copied
// over without asking. Failures are left silent: the next item is tried.
void CopyOver(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    if (fs::is_directory(source, ec)) {
        fs::create_directories(target, ec);
        fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    } else if (fs::is_regular_file(source, ec)) {
        fs::create_directories(target.parent_path(), ec);
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    }
}

} // namespace

void CopyUserFolderTree(const CString& first, const CString& second, BOOL direction) {
    if (first == second) return;
    const fs::path source = Native(direction ? first : second);
    const fs::path target = Native(direction ? second : first);
    std::error_code ec;
    fs::create_directories(target, ec);
    for (const char* sub : kUserSubfolders) CopyOver(source / sub, target / sub);
    fs::create_directories(target / "Data", ec);
    CString list(kUserFolderDefaultFiles);
    int start = 0;
    while (start <= list.GetLength()) {
        int comma = list.Find(',', start);
        if (comma < 0) comma = list.GetLength();
        const CString name = list.Mid(start, comma - start);
        if (!name.IsEmpty()) CopyOver(source / "Data" / name.GetString(), target / "Data" / name.GetString());
        start = comma + 1;
    }
}
