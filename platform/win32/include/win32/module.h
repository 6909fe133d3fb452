#pragma once
// Modules loaded by name: plug-ins and optional components, on dlopen.
//
// A module name is mapped to one of our shared libraries: "TarvelPlugin1.dll"
// (or "TarvelPlugin1") is looked for as "TarvelPlugin1.so", then
// "libTarvelPlugin1.so", each without regard to case, in the program folder
// (win32::ProgramFolder()), then in its "plugins" folder. A name with a folder
// is looked for in that folder only. The current folder and the system's
// library path are never searched, so no library can be planted there.
// Windows system modules ("kernel32.dll", "user32.dll", ...) are answered by
// a table of built-in exports that the layers fill (RegisterBuiltinExport).
//
// Loading the same file again returns the same handle and counts a reference;
// FreeLibrary unloads at the last one. Failures set the last error:
// ERROR_MOD_NOT_FOUND (no such library), ERROR_BAD_EXE_FORMAT (the file is not
// a loadable library; the loader's reason goes to stderr),
// ERROR_PROC_NOT_FOUND, ERROR_INVALID_HANDLE.
#include "win32/types.h"

#include <string>

using FARPROC = void (*)();

HMODULE LoadLibrary(LPCSTR name);
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008u
HMODULE LoadLibraryEx(LPCSTR name, HANDLE reserved, DWORD flags);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);

namespace win32 {

// Makes GetProcAddress(GetModuleHandle/LoadLibrary(module), name) give `fn`
// for a Windows system module (module names without ".dll", any case).
void RegisterBuiltinExport(const char* module, const char* name, FARPROC fn);

// The file a loaded module came from ("" for the program and built-in modules).
std::string LoadedModulePath(HMODULE module);
// The handle of a loaded module or built-in module by name; null when none.
HMODULE FindLoadedModule(LPCSTR name);

// The program's own module `file` in the "lib" folder beside the program's
// folder ("<program>/../lib/<file>"); empty when the program's own path is
// not known.
std::string ProgramModulePath(const char* file);
// Opens the module at `path` (empty: the program's path was not known) and
// returns its function `entry`; null, with `why` saying why, when either
// fails. A module that was opened is never closed, used or not: its start-up
// code (and that of the libraries it pulled in) has run.
void* OpenModuleEntry(const std::string& path, const char* entry, std::string* why);

} // namespace win32
