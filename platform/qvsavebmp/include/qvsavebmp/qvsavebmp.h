#pragma once
// Saves a bitmap as a Windows BMP file: 24 bits per pixel, uncompressed,
// rows bottom-up and padded to 4 bytes, 96 dpi. The file is written by
// win32::AtomicSave, so a failed save leaves an older file as it was.
// FALSE for a null or empty bitmap, or when the file cannot be written.
#include "win32/gdi.h"

BOOL SaveDIB(LPCSTR pszPath, HBITMAP hBitmap);
BOOL SaveDIB(LPCSTR pszPath, CBitmap* pBitmap);
