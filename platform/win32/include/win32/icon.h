#pragma once
// Icons and cursors: HICON/HCURSOR made from the program's icon and cursor
// resources (SVG drawings rendered at the size and state asked), from pixels
// (CreateIconIndirect) or from the standard set (IDI_*, IDC_*); drawn by
// DrawIcon/DrawIconEx, put into image lists, shown by static controls, buttons
// and windows (STM_SETICON, BM_SETIMAGE, WM_SETICON).
//
// Handles from LoadIcon, LoadCursor and LoadImage(LR_SHARED) are shared: one
// handle per resource, size and state, never freed (DestroyIcon on them is a
// harmless TRUE). Handles from LoadImage without LR_SHARED, CopyIcon,
// CreateIconIndirect and ImageList_GetIcon belong to the caller and end with
// DestroyIcon (or DestroyCursor); a destroyed or unknown handle draws nothing.
#include "win32/types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
#endif

// Standard icons (LoadIcon(NULL, IDI_*)).
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_SHIELD MAKEINTRESOURCE(32518)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

#ifndef IMAGE_BITMAP
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#endif

// LoadImage / CopyImage flags.
#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_CREATEDIBSECTION 0x00002000
#define LR_SHARED 0x00008000

// WM_SETICON / WM_GETICON kinds.
#define ICON_SMALL 0
#define ICON_BIG 1
#define ICON_SMALL2 2

struct ICONINFO {
    BOOL fIcon;        // TRUE: icon, FALSE: cursor
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;   // AND mask: white = transparent (may be null with a 32-bit colour bitmap)
    HBITMAP hbmColor;  // colour pixels (alpha kept when 32-bit)
};
using PICONINFO = ICONINFO*;

HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// IMAGE_ICON / IMAGE_CURSOR by id (MAKEINTRESOURCE) or resource name, or from an
// .svg/.png/.ico file with LR_LOADFROMFILE; cx/cy 0 with LR_DEFAULTSIZE give the
// system size (32, cursors 32), 0 without it the drawing's own size (32).
// IMAGE_BITMAP goes to LoadBitmap (cx, cy ignored).
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
HICON CreateIconIndirect(const ICONINFO* info);
BOOL GetIconInfo(HICON icon, ICONINFO* info);   // fills new bitmaps the caller deletes
HICON CopyIcon(HICON icon);
HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags);
BOOL DestroyIcon(HICON icon);

// Image lists and icons: index -1 appends; the icon is drawn at the list's size.
int ImageList_ReplaceIcon(HIMAGELIST himl, int index, HICON icon);
int ImageList_AddIcon(HIMAGELIST himl, HICON icon);
HICON ImageList_GetIcon(HIMAGELIST himl, int index, UINT flags);

namespace win32 {

// How a resource icon is drawn: as it is, greyed (a disabled command), or
// brightened (the mouse over it).
enum class IconState { Normal, Disabled, Hot };

// Where icon and cursor resources come from: by id (name null) or name, the
// SVG text of the drawing. Cursors may carry their hot spot as a comment
// "<!-- hotspot X Y -->" in the drawing's own units.
using IconResourceLoader = bool (*)(UINT id, const char* name, bool cursor, const unsigned char** data, size_t* size);
void SetIconResourceLoader(IconResourceLoader loader);

// A shared icon of resource `id` rendered at cx x cy in the given state; null
// (GetLastError 1813, resource not found) when there is no such resource.
HICON LoadIconState(UINT id, int cx, int cy, IconState state);

// The pixels of an icon at cx x cy (0: its own size) in a state, as
// non-premultiplied ARGB (0xAARRGGBB), rows top-down; false for an unknown handle.
bool IconPixels(HICON icon, int cx, int cy, IconState state, int& width, int& height, std::vector<std::uint32_t>& argb);

// True for a live icon or cursor handle made by this layer.
bool IsIcon(HICON icon);

} // namespace win32
