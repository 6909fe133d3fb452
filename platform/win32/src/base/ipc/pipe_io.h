#pragma once
// The pipe side of the file calls: fileio.cpp hands pipe names and pipe
// handles to these functions, which set the last error as the file calls do.
#include "win32/fileapi.h"

namespace win32::pipeio {

// Whether CreateFile's name names a pipe ("\\.\pipe\..." or any other
// "\\server\pipe\..." form, which is refused with ERROR_BAD_NETPATH).
bool IsPipePath(LPCSTR name);
// CreateFile for a pipe: connects to a free instance.
HANDLE Open(LPCSTR name, DWORD access, DWORD shareMode, DWORD disposition, DWORD flags);

// Whether `h` is a pipe handle (either end).
bool IsPipe(HANDLE h);
BOOL Read(HANDLE h, LPVOID buffer, DWORD toRead, LPDWORD read);
BOOL Write(HANDLE h, LPCVOID buffer, DWORD toWrite, LPDWORD written);
// Waits until the other end has taken everything written so far.
BOOL Flush(HANDLE h);

} // namespace win32::pipeio
