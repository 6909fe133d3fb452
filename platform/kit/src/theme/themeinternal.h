#pragma once
// Private helpers shared by the kit's bars, status bar, tabs and panes.
#include "win32/gdi.h"

namespace xtpkit_internal {

// Every window of the program repaints (after a theme or image change).
void NotifyThemeChanged();
// True on Qt's offscreen platform (tests): nothing can be shown to a person.
bool IsOffscreenPlatform();
// A DC for measuring text (not shown anywhere); valid for the thread's life.
CDC* MeasureDC();
// Extent of a single-line text in a font (prefix marks removed when bPrefix).
CSize TextExtent(CFont* pFont, const CString& text, bool bPrefix = false);
// Draws a rounded rectangle filled with clrFill (CLR_NONE: no fill) and
// framed with clrBorder (CLR_NONE: no frame).
void FillRoundRect(CDC* pDC, const CRect& rc, COLORREF clrFill, COLORREF clrBorder, int radius = 4);
void FrameRect(CDC* pDC, const CRect& rc, COLORREF clr);

} // namespace xtpkit_internal
