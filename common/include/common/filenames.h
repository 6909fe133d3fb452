#pragma once
// File tests the save dialogs share.
#include "win32/afx.h"

// FALSE for a null or empty path; else whether anything is found for the
// path (wildcards allowed).
BOOL FileExists(LPCSTR path);
// Whether the path names a folder.
BOOL IsDirectory(LPCSTR path);
// A name of 1 to 259 characters with none of / \ < > : " | and no full stop.
BOOL IsValidFileName(const CString& name);
