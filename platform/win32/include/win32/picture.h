#pragma once
// Bitmaps made from encoded pictures held in memory (a picture another module
// hands out, such as a trading service's logo).
#include "win32/gdi_defs.h"

#include <cstddef>

// A bitmap of an encoded picture (BMP, PNG or SVG, as LoadBitmap decodes
// them); the caller deletes it. Null when the bytes are no picture.
HBITMAP CreateBitmapFromPicture(const void* data, size_t size);
