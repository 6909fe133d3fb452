// File tests the save dialogs share.
#include "common/base/filenames.h"

#include "win32/cfile.h"
#include "win32/files.h"

#include "win32/winbase.h"

#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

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
    return name.FindOneOf("/\\<>:\"|.") < 0;
}

CString ReadFileToString(CFile& file)
{
    if (!file.IsOpen())
        return CString();
    const ULONGLONG length = file.GetLength();
    if (length == static_cast<ULONGLONG>(-1) || length == 0 || length > 0x7FFFFFFF)
        return CString();
    // A file too large for the memory at hand reads as the empty text, as a
    // failed read does.
    std::vector<char> bytes;
    try {
        bytes.assign(static_cast<size_t>(length) + 1, '\0');
    } catch (const std::bad_alloc&) {
        return CString();
    }
    file.SeekToBegin();
    const UINT got = file.Read(bytes.data(), static_cast<UINT>(length));
    if (got == 0)
        return CString();
    bytes[got] = '\0';
    return CString(bytes.data());
}

int ShellFileOperation(LPCSTR pszFrom, LPCSTR pszTo, UINT operation)
{
    if (!pszFrom || !*pszFrom || !pszTo || !*pszTo)
        return 0;
    // Each path ends in two zero bytes, as the shell's lists of paths do.
    std::vector<char> from(std::strlen(pszFrom) + 2, '\0'), to(std::strlen(pszTo) + 2, '\0');
    std::memcpy(from.data(), pszFrom, from.size() - 2);
    std::memcpy(to.data(), pszTo, to.size() - 2);
    SHFILEOPSTRUCT op{};
    op.hwnd = nullptr;
    op.wFunc = operation;
    op.pFrom = from.data();
    op.pTo = to.data();
    op.fFlags = FOF_NOCONFIRMMKDIR | FOF_NOCONFIRMATION | FOF_SILENT;
    return ::SHFileOperation(&op);
}
