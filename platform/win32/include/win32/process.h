#pragma once
// Processes: the command line, starting programs (CreateProcess with the
// Windows command-line rules, run without a shell), opening documents and
// addresses with the desktop's handler (ShellExecute), waiting for them, and
// priorities.
#include "win32/types.h"
#include "win32/winerror.h"

#include <string>
#include <vector>

#ifndef SW_HIDE
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#endif

// ShellExecute results (a value above 32 is success)
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_NOASSOC 31

// Creation flags and priority classes
#define DEBUG_PROCESS 0x00000001u
#define DETACHED_PROCESS 0x00000008u
#define CREATE_NEW_CONSOLE 0x00000010u
#define CREATE_NEW_PROCESS_GROUP 0x00000200u
#define CREATE_UNICODE_ENVIRONMENT 0x00000400u
#define CREATE_NO_WINDOW 0x08000000u
#define NORMAL_PRIORITY_CLASS 0x00000020u
#define IDLE_PRIORITY_CLASS 0x00000040u
#define HIGH_PRIORITY_CLASS 0x00000080u
#define REALTIME_PRIORITY_CLASS 0x00000100u
#define BELOW_NORMAL_PRIORITY_CLASS 0x00004000u
#define ABOVE_NORMAL_PRIORITY_CLASS 0x00008000u
#define STARTF_USESHOWWINDOW 0x00000001u
#define STARTF_USESTDHANDLES 0x00000100u
#define PROCESS_ALL_ACCESS 0x001FFFFFu
#define PROCESS_QUERY_INFORMATION 0x0400u

struct SECURITY_ATTRIBUTES;

struct STARTUPINFO {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
using LPSTARTUPINFO = STARTUPINFO*;

struct PROCESS_INFORMATION {
    HANDLE hProcess;   // waitable; signalled when the process has ended
    HANDLE hThread;    // a second handle to the same process (its "main thread")
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

DWORD GetCurrentProcessId();
HANDLE GetCurrentProcess();   // the pseudo handle (HANDLE)-1

// The command line as one text (set by the program's main through
// win32::SetCommandLine), with arguments quoted by the Windows rules.
LPSTR GetCommandLine();

// Starts a program. The program is `applicationName`, or else the first
// argument of `commandLine`; a name without a folder is looked for in the
// program's folder, then along $PATH; a ".exe" that is not on disk is looked
// for without it. The command line is split by the Windows rules
// (CommandLineToArgv) and no shell ever sees it. "notepad.exe",
// "iexplore.exe" and "explorer.exe" open their argument with the desktop's
// handler. Priority classes are accepted and not applied. `environment` is a
// block of "NAME=value" texts ended by an empty one.
BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, SECURITY_ATTRIBUTES* processAttributes,
                   SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                   LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFO startupInfo,
                   LPPROCESS_INFORMATION processInformation);
// STILL_ACTIVE while the process runs, then its exit code (128 + the signal
// number for a process ended by a signal, or the code given to
// TerminateProcess).
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds);
[[noreturn]] void ExitProcess(UINT exitCode);

// Opens a document, folder or address with the desktop's handler (xdg-open),
// or starts a program (as CreateProcess) when `file` is one. Verbs: null,
// "open", "runas" (run without raised rights), "explore"; "edit" and "print"
// give SE_ERR_NOASSOC. Returns a value above 32 on success, else SE_ERR_*,
// and sets the last error (0 on success).
HINSTANCE ShellExecute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT showCommand);

// Priorities: the class is remembered and reported back; the system's
// scheduling is left as it is (raising it needs rights a user does not have).
BOOL SetPriorityClass(HANDLE process, DWORD priorityClass);
DWORD GetPriorityClass(HANDLE process);

namespace win32 {

// Called once by main: keeps argv for GetCommandLine and CommandLineArgs.
void SetCommandLine(int argc, const char* const* argv);
const std::vector<std::string>& CommandLineArgs();

// The Windows rules of splitting a command line into arguments (quotes and
// backslashes as CommandLineToArgv), and of quoting arguments to join them.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);
std::string JoinCommandLine(const std::vector<std::string>& args);

// Starts a program with an argument vector; the process id, or -1 with the
// last error set. `handle` (when given) receives a waitable process handle.
long SpawnProcess(const std::vector<std::string>& argv, const std::string& directory, HANDLE* handle = nullptr);

// Starts a desktop program (a browser, the desktop's opener) with an argument
// vector, through the launcher that SetShellLauncher set when there is one;
// false when it could not be started.
bool StartDesktopProgram(const std::vector<std::string>& argv);

// Tests: replaces what ShellExecute and the desktop-handler programs do with
// `launcher` (given the argument vector it would start); null restores it.
using ShellLauncher = bool (*)(const std::vector<std::string>& argv);
void SetShellLauncher(ShellLauncher launcher);

} // namespace win32
