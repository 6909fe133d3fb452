#pragma once
// Crash reports: when a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, SIGSYS) reaches the program, a plain-text report is appended to
// the day's file "<folder><prefix>YYYYMMDD.rpt" (local date), and the signal
// then goes to the handler that was there before (or takes its usual course:
// the process ends with it).
//
// A report, lines ending in CR LF:
//   72 dashes
//   [HH:MM:SS] Exception from [ExceptionLogger]
//   Exception code: C0000005 ACCESS_VIOLATION      (the signal as the
//                   exception code of the same fault, see CrashExceptionCode)
//   Fault address:  <address> <nn>:<offset> <module path>
//   (empty line) Registers: RAX .. RDI, CS:RIP, SS:RSP with RBP, DS ES FS GS, Flags
//   (empty line) Call stack: one line per frame, "<pc>  <sp>  name+OFFSET" or,
//                without a symbol, "<nn>:<offset> <module path>"
//   (empty line)
// The module's <nn> is the 1-based number of the module's mapping that holds
// the address (its "section") and <offset> the offset in that mapping.
//
// The handler uses only async-signal-safe calls (no allocation, no stdio),
// runs on its own stack (so that a stack overflow is reported too) and
// writes the reports of several threads one after another, never mixed.
#include <string>

namespace win32 {

// Where the reports go. Until a folder is set: the home folder (the data
// folder's root) with no prefix. The folder is made with its missing parents
// (every "//" in the path first becomes one separator); false when it cannot
// be made (the earlier folder stays).
bool SetCrashReportFolder(const std::string& path);
void SetCrashReportPrefix(const std::string& prefix);
// The file today's reports go to.
std::string CrashReportFile();

// Installs the handler, keeping the handlers it replaces; Remove puts them
// back. Installed by a static object of the program's main unit, so it is in
// place before main runs and until the static objects go.
bool InstallCrashReporter();
void RemoveCrashReporter();

// The exception code that stands for a signal with its si_code (SIGSEGV
// 0xC0000005 ACCESS_VIOLATION, an integer division by zero 0xC0000094 ...),
// and the name of a code: the table's name, else the system's text for it.
unsigned CrashExceptionCode(int signal, int code, bool stackOverflow = false);
const char* CrashExceptionName(unsigned code);

} // namespace win32
