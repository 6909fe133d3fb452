#pragma once
// Copying a rectangle between device contexts, directly or tile by tile
// through device-independent bits (a printer or a print preview takes the
// bits where a plain block copy from a memory context may not reach it), and
// how a window learns which of the two its printing should use.
#include "win32/afxwin.h"

#include <vector>

// Copies (left, top)-(right, bottom) of the source to the same place in the
// target. Direct: one BitBlt with SRCCOPY, whose result is returned.
// Otherwise 50 x 50 tiles go through a screen-compatible memory bitmap and
// its device-independent bits onto the target (StretchDIBits), row by row,
// left to right, and 0 is returned; a tile whose bits cannot be allocated is
// left out.
int CopyDCRegion(CDC* pTarget, CDC* pSource, int left, int top, int right, int bottom, BOOL bDirect);

// The tiles of the tiled copy, in the order they are copied: 50-pixel rows
// and columns from the top-left corner, the last ones ending at the
// rectangle's bottom and right edges. Empty for an empty rectangle.
constexpr int kDCCopyTileSize = 50;
std::vector<CRect> DCCopyTiles(int left, int top, int right, int bottom);

// The bits per pixel the tiled copy reads a bitmap with, from its planes x
// bits per pixel: 1 or less -> 1, up to 4 -> 4, up to 8 -> 8, more -> 24.
int DCCopyBitCount(int planes, int bitsPerPixel);

// What a view answers while it prints or previews: the print mode it runs
// (non-zero) then, else 0. The page view (pages/view/qvview.h) implements it.
class IViewPrintState {
public:
    virtual ~IViewPrintState() = default;
    virtual int IsInPrintPreview() const = 0;
};

// The print state of the active view of the window's main frame; 0 without
// a main frame, an active view or a view that tells it.
int GetActiveViewPrintState(CWnd* pWnd);
