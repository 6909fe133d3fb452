#pragma once
// Files, folders and paths with the Windows calls' names and results.
//
// Every call accepts '\' and '/' and resolves each path component
// case-insensitively (win32::ResolvePath). Calls that return a path return it
// with '\' separators, as Windows does, so that code that cuts a path at its
// last backslash keeps working; every call here accepts such a path back.
// Failures return FALSE / INVALID_HANDLE_VALUE / INVALID_FILE_ATTRIBUTES and set
// the thread's last error.
#include "win32/types.h"
#include "win32/winerror.h"

#include <cstring>
#include <string>
#include <string_view>

#ifndef MAX_PATH
#define MAX_PATH 260
#endif
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
#define INFINITE 0xFFFFFFFFu

#define ZeroMemory(p, n) std::memset((p), 0, (n))
#define FillMemory(p, n, v) std::memset((p), (v), (n))
#define CopyMemory(d, s, n) std::memcpy((d), (s), (n))
#define MoveMemory(d, s, n) std::memmove((d), (s), (n))
#define SecureZeroMemory(p, n) win32::SecureZero((p), (n))

// File attributes
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u

// MoveFileEx flags
#define MOVEFILE_REPLACE_EXISTING 0x1u
#define MOVEFILE_COPY_ALLOWED 0x2u
#define MOVEFILE_WRITE_THROUGH 0x8u

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char cFileName[MAX_PATH];      // UTF-8
    char cAlternateFileName[14];
};
using WIN32_FIND_DATAA = WIN32_FIND_DATA;
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};
enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard };

// Finding files. Wildcards '*' and '?' in the last component, matched without
// regard to case; "*.*" matches every name. The folder entries "." and ".."
// are not listed. Entries come in name order.
HANDLE FindFirstFile(LPCSTR pattern, WIN32_FIND_DATA* data);
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data);
BOOL FindClose(HANDLE find);

// Folders
BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES sa);
BOOL RemoveDirectory(LPCSTR path);
// Creates a folder and its missing parents: ERROR_SUCCESS, ERROR_ALREADY_EXISTS
// when it was there, else the failure's code.
int SHCreateDirectoryEx(HWND owner, LPCSTR path, const SECURITY_ATTRIBUTES* sa);
// Creates every folder named before the last '\' (or '/') of `path`.
BOOL MakeSureDirectoryPathExists(LPCSTR path);
DWORD GetCurrentDirectory(DWORD bufferLength, LPSTR buffer);
BOOL SetCurrentDirectory(LPCSTR path);
// The temporary folder ($TMPDIR or /tmp) with a trailing '\'.
DWORD GetTempPath(DWORD bufferLength, LPSTR buffer);
// A new empty file "<prefix up to 3 chars><hex>.TMP" in `folder` (unique != 0:
// only the name is built). Returns the number used, 0 on failure.
UINT GetTempFileName(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR tempFileName);
DWORD GetFullPathName(LPCSTR path, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);

// Files
BOOL DeleteFile(LPCSTR path);
BOOL CopyFile(LPCSTR from, LPCSTR to, BOOL failIfExists);
BOOL MoveFile(LPCSTR from, LPCSTR to);
// A null `to` deletes `from` at once: a file, or a folder when it is empty.
BOOL MoveFileEx(LPCSTR from, LPCSTR to, DWORD flags);
DWORD GetFileAttributes(LPCSTR path);
BOOL SetFileAttributes(LPCSTR path, DWORD attributes);
BOOL GetFileAttributesEx(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info);

// Shell path helpers (on Windows paths in place; buffers of MAX_PATH)
BOOL PathFileExists(LPCSTR path);
BOOL PathIsDirectory(LPCSTR path);
LPSTR PathFindFileName(LPSTR path);
LPCSTR PathFindFileName(LPCSTR path);
LPSTR PathFindExtension(LPSTR path);
LPCSTR PathFindExtension(LPCSTR path);
BOOL PathRemoveFileSpec(LPSTR path);
BOOL PathAppend(LPSTR path, LPCSTR more);
LPSTR PathAddBackslash(LPSTR path);
LPSTR PathRemoveBackslash(LPSTR path);

// Shell file operations: copy, move, delete and rename of files and whole
// folder trees. pFrom and pTo are lists of paths each ended by a zero, the list
// ended by another zero. Wildcards are allowed in the last component of pFrom.
// Links are followed, except one back to a folder being copied. Returns 0 on
// success, else an error code (0x76 for a folder copied or moved into itself).
#define FO_MOVE 0x0001u
#define FO_COPY 0x0002u
#define FO_DELETE 0x0003u
#define FO_RENAME 0x0004u
#define FOF_MULTIDESTFILES 0x0001u
#define FOF_SILENT 0x0004u
#define FOF_RENAMEONCOLLISION 0x0008u
#define FOF_NOCONFIRMATION 0x0010u
#define FOF_ALLOWUNDO 0x0040u
#define FOF_FILESONLY 0x0080u
#define FOF_NOCONFIRMMKDIR 0x0200u
#define FOF_NOERRORUI 0x0400u
using FILEOP_FLAGS = WORD;
struct SHFILEOPSTRUCT {
    HWND hwnd;
    UINT wFunc;
    LPCSTR pFrom;
    LPCSTR pTo;
    FILEOP_FLAGS fFlags;
    BOOL fAnyOperationsAborted;
    LPVOID hNameMappings;
    LPCSTR lpszProgressTitle;
};
using LPSHFILEOPSTRUCT = SHFILEOPSTRUCT*;
int SHFileOperation(LPSHFILEOPSTRUCT op);

// Folder change notifications: a waitable handle that becomes signalled when a
// change of the kinds asked for happens in the folder (or, with watchSubtree,
// below it), and stays so until FindNextChangeNotification.
#define FILE_NOTIFY_CHANGE_FILE_NAME 0x00000001u
#define FILE_NOTIFY_CHANGE_DIR_NAME 0x00000002u
#define FILE_NOTIFY_CHANGE_ATTRIBUTES 0x00000004u
#define FILE_NOTIFY_CHANGE_SIZE 0x00000008u
#define FILE_NOTIFY_CHANGE_LAST_WRITE 0x00000010u
HANDLE FindFirstChangeNotification(LPCSTR path, BOOL watchSubtree, DWORD filter);
BOOL FindNextChangeNotification(HANDLE change);
BOOL FindCloseChangeNotification(HANDLE change);

// The module's file: GetModuleFileName(NULL, ...) is the program's own file in
// the program folder (win32::ProgramFolder()). Returns the length copied; when
// the buffer is too small the text is cut and ERROR_INSUFFICIENT_BUFFER set.
DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size);
HMODULE GetModuleHandle(LPCSTR name);

// Environment
DWORD GetEnvironmentVariable(LPCSTR name, LPSTR buffer, DWORD size);
BOOL SetEnvironmentVariable(LPCSTR name, LPCSTR value);
// Expands %NAME% from the environment; unknown names stay as written.
DWORD ExpandEnvironmentStrings(LPCSTR src, LPSTR dst, DWORD size);

// Movable global memory (printer settings and the clipboard carry their data
// in it). Blocks are addressed by handle: a fixed block's handle is its
// address, a movable block's handle is a number that is never an address. A
// block's address stays put while it lives. GlobalFree returns null on
// success, the handle on failure.
#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_DDESHARE 0x2000u
#define GMEM_SHARE 0x2000u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
HGLOBAL GlobalFree(HGLOBAL mem);
SIZE_T GlobalSize(HGLOBAL mem);
HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);

namespace win32 {

// The native path in Windows form ('/' to '\').
std::string WindowsPath(std::string_view nativePath);

// Copies `text` into `buffer` of `size` bytes the way the Windows calls that
// return paths do: returns the length copied (without the zero), or, when it
// does not fit, the size needed including the zero and the buffer untouched.
DWORD CopyOut(std::string_view text, LPSTR buffer, DWORD size);

// Whether `name` matches a wildcard pattern ('*', '?'; "*.*" matches all),
// ignoring the case of ASCII letters.
bool MatchWildcard(std::string_view pattern, std::string_view name);

// FILETIME (100 ns since 1601-01-01 UTC) from/to Unix time in nanoseconds.
FILETIME FileTimeFromUnixNanos(long long nanos);
long long UnixNanosFromFileTime(const FILETIME& ft);

void SecureZero(void* p, size_t n);

} // namespace win32
