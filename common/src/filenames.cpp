// File tests the save dialogs share.
#include "common/filenames.h"

#include "win32/cfile.h"
#include "win32/files.h"

#include <filesystem>
#include <system_error>

// Tests on paths and names that refuse null or empty input before any disk access: FileExists asks
// a directory search, IsDirectory the resolved path.
BOOL FileExists(LPCSTR path)
{
    if (!path || !*path)
        return FALSE;
    CFileFind find;
    const BOOL found = find.FindFile(path);
    find.Close();
    return found;
}

BOOL IsDirectory(LPCSTR path)
{
    if (!path || !*path)
        return FALSE;
    std::error_code ec;
    return std::filesystem::is_directory(win32::ResolvePath(path), ec) ? TRUE : FALSE;
}

BOOL IsValidFileName(const CString& name)
{
    if (name.GetLength() < 1 || name.GetLength() > 259)
        return FALSE;
    // The dot is refused too, so "report" passes and "report.xml" does not.
    return name.FindOneOf("/\\<>:\"|.") < 0;
}
