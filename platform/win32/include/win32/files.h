#pragma once
// Program and home folders, Windows-style paths, and the atomic save that every
// settings writer uses.
#include "win32/types.h"

#include <string>
#include <string_view>

namespace win32 {

// The folder of the installed program (read-only at run time): the folder of
// the running executable, or $SORVIK_PROGRAM_DIR when set.
std::string ProgramFolder();

// The user's writable tree: $SORVIK_HOME when set, else $XDG_DATA_HOME/sorvik
// (~/.local/share/sorvik). Created on first use, owner-only (0700; a folder
// made earlier with wider rights is narrowed).
std::string HomeFolder();

// Makes what this process creates from now on owner-only (folders 0700, files
// 0600): the programs call it first thing, since the user's tree holds
// account data.
void MakeFilesOwnerOnly();
// The rights a file copied or rewritten keeps of its source: the source's,
// less those this process does not give to what it creates (its umask).
unsigned KeptMode(unsigned sourceMode);

// The home folder's copy of the program folder (<home>/program): files that are
// kept beside the program and also written (qv.ini, Qvs.cfg, downloads) live here,
// and are read before the installed ones.
std::string HomeProgramFolder();

// Turns a Windows path ('\' or '/' separators) into a native one. Relative
// paths stay relative.
std::string NativePath(std::string_view windowsPath);

// Resolves each component of `path` case-insensitively against what exists on
// disk ("LOG\\a.TXT" finds "Log/a.txt"); components that do not exist are kept
// as written. Returns a native path.
std::string ResolvePath(std::string_view path);

// Writes `data` to a temporary file beside `path`, flushes it to disk and renames
// it over `path`. On any failure the old file is left as it was, the temporary
// file is removed, and `error` (when given) says why.
bool AtomicSave(const std::string& path, std::string_view data, std::string* error = nullptr);

// AtomicSave without the flush to disk: a reader sees the old file or the new
// one whole, never a part, but after the machine stops the file may hold
// either, or nothing. For files that name what runs now and are stale after a
// crash anyway.
bool AtomicReplace(const std::string& path, std::string_view data, std::string* error = nullptr);

// Removes the temporary files that saves of the program leave behind when
// their process is killed (AtomicSave's ".<name>.tmp-<pid>-XXXXXX", the packed
// stores' "<name>.tmp<pid>" and their journals) from `folder` and its folders
// down to `depth` levels below it. Symbolic links and hidden folders are not
// followed. A file goes when the process its name carries has ended or when it
// is older than a quarter of an hour, so the save of another running instance
// is left alone. Returns how many were removed.
int RemoveSaveLeftovers(const std::string& folder, int depth);

// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out, std::string* error = nullptr);

// Creates `path` and every missing parent folder (Windows or native path).
// True when the folder exists afterwards.
bool CreateFolders(const std::string& path, std::string* error = nullptr);

// Sets a file that could not be read aside under its own name with the local
// time, "<name>.bad-YYYYMMDD-HHMMSS" ("-1", "-2", ... added when that name is
// taken), so that the next save does not replace what the user had. Never
// replaces a file. Returns the new (native) name; empty when there is no such
// file or it could not be moved (then it is left where it was).
std::string KeepDamagedFile(const std::string& path);

// True the first time it is asked for a file in this run: the user is told
// once about each file that could not be read.
bool FirstDamagedFileNotice(const std::string& path);

// Tests only: when set, KeepDamagedFile fails (leaving the file in place) for
// every path the hook returns false for. Pass nullptr to clear.
using KeepDamagedFileHook = bool (*)(const std::string& path);
void SetKeepDamagedFileHook(KeepDamagedFileHook hook);

// Tests only: when set, AtomicSave calls the hook before each step ("write",
// "fsync", "rename"; AtomicReplace "write" and "rename") and fails that step
// when it returns false. Pass nullptr to clear.
using AtomicSaveHook = bool (*)(const char* step);
void SetAtomicSaveHook(AtomicSaveHook hook);

} // namespace win32
