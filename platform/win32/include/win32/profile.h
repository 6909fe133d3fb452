#pragma once
// Profile files (".ini"): the Windows calls with their results.
//
// - Sections and keys compare without regard to the case of ASCII letters;
//   names and values are trimmed of blanks; a value in matching quotes ("..."
//   or '...') is read without them.
// - Lines starting with ';' are comments. Lines that are neither a section, a
//   key nor a comment are passed over when reading and kept when the file is
//   written again.
// - The file's bytes are in the edition's code page (a UTF-8 or UTF-16 byte
//   order mark is honoured and kept); texts in memory are UTF-8.
// - A file name without a folder is taken from the home folder.
// - Every write replaces the file whole (write-then-rename); a write that
//   cannot be made leaves the file as it was and returns FALSE, also when a
//   text cannot be written in the file's code page
//   (ERROR_NO_UNICODE_TRANSLATION).
#include "win32/types.h"
#include "win32/winerror.h"

// Returns the number of bytes copied, without the zero. A text that does not
// fit is cut at a character boundary and the call returns size - 1. With a
// null section, the section names, and with a null key, the section's key
// names, are copied each ended by a zero with a second zero after the last;
// when such a list does not fit it is cut, ended by two zeros, and the call
// returns size - 2. A missing key gives the default without trailing blanks.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName);
// The value read as a signed decimal number (0 when it does not start with
// one); the default when the key is missing.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// "key=value" of each key of the section, each ended by a zero, with a second
// zero after the last (cut as the lists above).
DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);
DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName);

// A null value deletes the key; a null key deletes the section.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// Replaces the section's keys with "key=value" lines of a list ended by two
// zeros; a null list deletes the section.
BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR fileName);
