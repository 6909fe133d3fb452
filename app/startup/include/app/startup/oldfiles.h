#pragma once
// The start-up clean-up of files the program writes day by day: the log
// folder, the alert history, the system message store and the connection
// logs keep seven days.
#include "win32/cstring.h"

#include <ctime>

// Seven days, in seconds.
constexpr std::time_t kOldFileAge = 604800;

// Deletes the files of `folder` whose names match `mask` (Windows wildcards,
// without regard to case; "*.*" when empty) and that were created before
// `cutOff` (seconds since 1970; creation is the birth time where the file
// system keeps one, or the earlier of the change and modification times when
// that is earlier still). With `recurse` it goes into sub-folders with the same
// mask and removes a sub-folder left empty. Symbolic links are neither
// followed nor deleted; a missing folder and a file that cannot be deleted
// are passed over.
void RemoveOldFiles(const CString& folder, const CString& mask, BOOL recurse, std::time_t cutOff);
// The same with the cut-off seven days before now.
void RemoveOldFiles(const CString& folder, const CString& mask, BOOL recurse);

// The start-up clean-up: the log folder with its sub-folders, then
// "AlertHist*.*" of the program's user\data folder, "MSGREC*.*" of its
// system message folder and every file of its connection-log folder.
void RemoveOldProgramFiles();
