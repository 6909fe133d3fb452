#pragma once
// Crash reports: on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// SIGSYS) a report is written to "<folder>/Crash-YYYYMMDD-HHMMSS-<pid>.txt" and
// the signal then takes its usual course (the process ends with it).
//
// The report holds the program name, the signal and fault address, the thread,
// the time (UTC), the stack as "#N 0xADDRESS function+0xOFFSET" (names as the
// linker knows them, C++ names in their mangled form) and the process's memory
// map, from which each address's module and offset can be worked out later.
// The handler uses only async-signal-safe calls (no allocation, no stdio) and
// runs on its own stack, so that a stack overflow is reported too.
#include <string>

namespace win32 {

// Installs the handler (again: changes the folder and program name). An empty
// folder means "<home>/Log". False when the folder cannot be made.
bool InstallCrashHandler(const std::string& folder = {}, const std::string& program = {});
// Puts the signals' earlier handlers back.
void RemoveCrashHandler();

} // namespace win32
