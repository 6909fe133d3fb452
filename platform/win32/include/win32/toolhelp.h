#pragma once
// The process list (the tool-help snapshot calls): the processes of this
// machine that the user can see, from /proc, in process-id order.
#include "win32/types.h"
#include "win32/winerror.h"

#include <string>
#include <vector>

#define TH32CS_SNAPPROCESS 0x00000002u
#ifndef ERROR_BAD_LENGTH
#define ERROR_BAD_LENGTH 24L
#endif

struct PROCESSENTRY32 {
    DWORD dwSize;
    DWORD cntUsage;
    DWORD th32ProcessID;
    ULONG_PTR th32DefaultHeapID;
    DWORD th32ModuleID;
    DWORD cntThreads;
    DWORD th32ParentProcessID;
    LONG pcPriClassBase;
    DWORD dwFlags;
    CHAR szExeFile[260];   // the program's file name (no folder), e.g. "sorvikhld"
};

// A snapshot of the processes (only TH32CS_SNAPPROCESS); close it with
// CloseHandle. INVALID_HANDLE_VALUE with ERROR_INVALID_PARAMETER for other kinds.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
// The first / next process of the snapshot; FALSE with ERROR_NO_MORE_FILES at
// the end, ERROR_BAD_LENGTH when dwSize is not set.
BOOL Process32First(HANDLE snapshot, PROCESSENTRY32* entry);
BOOL Process32Next(HANDLE snapshot, PROCESSENTRY32* entry);

namespace win32 {
struct ProcessInfo {
    DWORD pid = 0;
    DWORD parent = 0;
    DWORD threads = 0;
    std::string exe;   // file name without folder
};
std::vector<ProcessInfo> ListProcesses();
} // namespace win32
