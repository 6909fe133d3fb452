#pragma once
// Version records of our programs and shared libraries (GetFileVersionInfo,
// VerQueryValue).
//
// A module carries its record in an ELF section named ".sorvik_version",
// placed there by SORVIK_VERSION_INFO with "Name=Value" lines:
//
//     SORVIK_VERSION_INFO("FileVersion=6.2.0.15\n"
//                         "ProductVersion=6.2.0\n"
//                         "ProductName=Sorvik\n"
//                         "Translation=0404 03B6\n");
//
// The file is read, never loaded or run. VerQueryValue answers "\" (the fixed
// record: file and product versions from FileVersion / ProductVersion, four
// numbers separated by '.' or ','), "\VarFileInfo\Translation" (language and
// code page, from Translation; 0404 03B6 when absent) and
// "\StringFileInfo\<language><code page>\<Name>" (the text; the language
// block must match the translation, without regard to case).
#include "win32/types.h"
#include "win32/winerror.h"

#define SORVIK_VERSION_INFO(text)                                                        \
    extern "C" __attribute__((section(".sorvik_version"), used, visibility("default"))) \
    const char sorvik_version_info[] = text

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;       // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

// Bytes needed for the file's record; 0 when it has none
// (ERROR_RESOURCE_TYPE_NOT_FOUND) or cannot be read (ERROR_FILE_NOT_FOUND).
DWORD GetFileVersionInfoSize(LPCSTR file, LPDWORD handle);
BOOL GetFileVersionInfo(LPCSTR file, DWORD handle, DWORD size, LPVOID data);
BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length);
