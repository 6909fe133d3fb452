#pragma once
// File tests the save dialogs share.
#include "win32/afx.h"

class CFile;

// FALSE for a null or empty path; else whether anything is found for the
// path (wildcards allowed).
BOOL FileExists(LPCSTR path);
// Whether the path names a folder.
BOOL IsDirectory(LPCSTR path);
// A name of 1 to 259 characters with none of / \ < > : " | and no full stop.
BOOL IsValidFileName(const CString& name);
// The whole of an open file as a text (ending at its first zero byte); empty
// when it cannot be read.
CString ReadFileToString(CFile& file);
// A shell file operation (FO_COPY and the others) from one path to another,
// without questions and without progress; 0 on success, 0 and nothing done
// when either path is empty.
int ShellFileOperation(LPCSTR pszFrom, LPCSTR pszTo, UINT operation);
