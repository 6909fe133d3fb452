#pragma once
// Drawing helpers of the quote and chart windows. Every shape is made of
// rectangle fills of the DC (no pens, no paths), so the DC's pen, brush, mix
// mode and colours are the same after a call as before it. Coordinates are
// logical coordinates of the DC (MM_TEXT in every caller).
#include "win32/gdi.h"

class CDrawFunc {
public:
    // A patterned line from (x1, y1) towards (x2, y2), the end point left out
    // (as LineTo). Pixel i of the line (0 at the start) takes `color` when bit
    // (7 - i % 8) of `pattern` is set, else `gapColor`: 0xAA (170) alternates
    // one pixel of each, 0xCC (204) two of each, 0xFF is a solid line.
    static void DrawArtLine(CDC* pDC, int x1, int y1, int x2, int y2, BYTE pattern, COLORREF color, COLORREF gapColor);
    static void DrawArtLine(CDC* pDC, POINT from, POINT to, BYTE pattern, COLORREF color, COLORREF gapColor);

    // A frame `width` pixels thick inside `rect` (right and bottom exclusive).
    // A rectangle with no height (or no width) still gets its one row (column):
    // the underline of a label is drawn as (left, bottom, right, bottom).
    static void DrawChartBorder(CDC* pDC, const RECT& rect, COLORREF color, int width = 1);

    // The halo behind a text: the text drawn one pixel off in each of the eight
    // directions in `haloColor`, transparent, with DrawText's `format`. The
    // caller then draws the text itself on top.
    static void DrawAdumbrate(CDC* pDC, const CString& text, const RECT& rect, COLORREF haloColor, UINT format);

    // A vertical arrow, `cx` wide and `cy` high, in a box from (x, y) that is
    // `cyBox` high (the arrow is centred in it): a triangular head and a shaft
    // a third of the width. `nDirection` 1 points up, 0 down.
    static void DrawArrow(CDC* pDC, int nDirection, COLORREF color, int x, int y, int cx, int cy, int cyBox);
    // The "unchanged" mark (two short bars, as "="), same box as DrawArrow.
    static void DrawEven(CDC* pDC, COLORREF color, int x, int y, int cx, int cy, int cyBox);
    static void DrawEven(CDC* pDC, COLORREF color, const RECT& box);

    // A filled isosceles triangle as large as fits in `rect`, centred in it,
    // pointing up (bUp) or down; in the DC's text colour, or in `color`.
    static void DrawTriangle(CDC* pDC, const RECT& rect, BOOL bUp);
    static void DrawTriangle(CDC* pDC, const RECT& rect, BOOL bUp, COLORREF color);

    // A sort mark of a header: an outlined triangle with a light and a dark
    // edge (button highlight and shadow colours), as wide as `rect` allows and
    // centred in it. `nDirection` 0 points down (descending), 1 up (ascending).
    static void Draw3DTriangle(CDC* pDC, const RECT& rect, int nDirection);

    // The trading-state mark: `rect` filled with `bkColor` with rounded
    // corners, `text` centred in it in `textColor` with the DC's font.
    static void DrawContinuousTradeICON(CDC* pDC, const RECT& rect, const CString& text, COLORREF textColor, COLORREF bkColor);

    // Fills `rect` with a linear gradient: nMode 0 from `from` at the top row
    // to `to` at the bottom row, nMode 1 from the left column to the right one.
    // Each channel of row (column) k of n is from + (to - from) * k / (n - 1),
    // rounded to the nearest (halves up).
    static void DrawGradientFill(CDC* pDC, const RECT& rect, COLORREF from, COLORREF to, int nMode = 0);

    // The x of minute `nMinute` (minutes since midnight) in a session from
    // nStart to nEnd placed across `rect`: nStart at rect.left, nEnd at
    // rect.right - 1, proportional (rounded) between them; outside the session
    // it is held to the edges. A session that passes midnight (nEnd < nStart)
    // counts the minutes after midnight as the next day's.
    static int MapMinuteX(int nMinute, int nStart, int nEnd, const RECT& rect);
};

// One bar of a value against a full scale, as the volume bars of the bid and
// ask tables: the bar's length is value / maximum of the rectangle's (rounded,
// at least one pixel for a positive value, never more than the rectangle).
class CBar {
public:
    enum {
        kFromBottom = 0,   // grows upwards from the bottom edge
        kFromTop = 1,      // grows downwards from the top edge
        kFromLeft = 2,     // grows rightwards from the left edge
        kFromRight = 3,    // grows leftwards from the right edge
    };
    static void DrawBar(CDC* pDC, const RECT& rect, double maximum, double value, COLORREF color, int nStyle);
};

// One K-bar (candle) of open, high, low and close, scaled so that `top` is the
// rectangle's first row and `bottom` its last. The wick is one pixel at the
// rectangle's centre (left + (width - 1) / 2) from high to low, the body spans
// the rectangle's width between open and close (at least one row), filled
// with `bodyColor` and framed with `lineColor`. Nothing is drawn when top is
// not above bottom or a price is not a number.
class CKBar {
public:
    static void DrawKBar(CDC* pDC, const RECT& rect, double open, double high, double low, double close,
                         double top, double bottom, COLORREF bodyColor, COLORREF lineColor);
};

// The memory DC shared by all windows of a kind (one object, kept for the
// life of the process, used from the thread that paints). GetDC hands out a
// memory DC whose colour bitmap is at least `size` (the bitmap grows, never
// shrinks, so a later smaller request reuses it), or null when the size is
// empty or no bitmap can be made. The contents are not cleared between calls.
// `bCompatible` asks for a bitmap like the screen's (TRUE) or one for print
// preview (FALSE); both are 32-bit colour bitmaps here.
class CMemDC {
public:
    CMemDC();
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    CDC* GetDC(CSize size, bool bCompatible = true);
    CDC* GetDC(int cx, int cy, bool bCompatible = true) { return GetDC(CSize(cx, cy), bCompatible); }
    // The size of the bitmap now selected (0 x 0 before the first GetDC).
    CSize GetBitmapSize() const { return m_size; }
    // Frees the DC and its bitmap (GetDC makes them again).
    void Release();

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CSize m_size;
};
