#pragma once
// The clipboard: process-wide, with text shared with the desktop's clipboard.
// Its data lives in movable global memory (GlobalAlloc, winbase.h).
#include "win32/winbase.h"
#include "win32/winuser.h"

// Standard formats
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_HDROP 15
#define CF_LOCALE 16

// Clipboard. Formats from RegisterClipboardFormat are 0xC000 and up, one
// number per name (case-insensitive) for the life of the process. Data given
// to SetClipboardData belongs to the clipboard from then on.
UINT RegisterClipboardFormat(LPCSTR name);
int GetClipboardFormatName(UINT format, LPSTR buffer, int maxCount);
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE mem);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
