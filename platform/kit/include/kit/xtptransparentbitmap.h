#pragma once
// CXTPTransparentBitmap: a bitmap whose top-left pixel gives the colour that
// stands for "transparent", as the program's toolbar and picture bitmaps are
// drawn; turned into an icon in which those pixels are see-through.
#include "win32/gdi_defs.h"
#include "win32/icon.h"

class CXTPTransparentBitmap {
public:
    // The bitmap stays the caller's.
    explicit CXTPTransparentBitmap(HBITMAP hBitmap) : m_hBitmap(hBitmap) {}

    BOOL IsValid() const;
    // The colour of the top-left pixel; CLR_NONE without a usable bitmap.
    COLORREF GetTransparentColor() const;
    // A new icon of the bitmap's size (the caller ends it with DestroyIcon);
    // nullptr without a usable bitmap.
    HICON ConvertToIcon() const;

private:
    HBITMAP m_hBitmap;
};
