#pragma once
// Colours and small drawings of the report library's cells.
#include "win32/gdi.h"

namespace qvreport_look {

constexpr COLORREF kButtonFace = RGB(0xF3, 0xF5, 0xF8);
constexpr COLORREF kButtonEdge = RGB(0xA0, 0xAE, 0xC0);
constexpr COLORREF kButtonText = RGB(0x1A, 0x20, 0x2C);
constexpr COLORREF kDisabled = RGB(0xB8, 0xBE, 0xC6);
constexpr COLORREF kAccent = RGB(0x2B, 0x6C, 0xB0);
constexpr COLORREF kUp = RGB(0xE0, 0x1B, 0x1B);     // rising: red
constexpr COLORREF kDown = RGB(0x0A, 0x8A, 0x3A);   // falling: green
constexpr COLORREF kFlat = RGB(0x1A, 0x20, 0x2C);

// A flat button face with a one-pixel frame.
void DrawButtonFace(CDC* pDC, const CRect& rc, BOOL bEnabled, BOOL bPressed);
// The glyph of a button image index: 5 and 14 a cross (delete, cancel), 7 an
// arrow (send), others the number.
void DrawButtonGlyph(CDC* pDC, const CRect& rc, int nImage, COLORREF clr);
void Frame(CDC* pDC, const CRect& rc, COLORREF clr);
// A round radio mark.
void DrawRadio(CDC* pDC, const CRect& rc, BOOL bChecked, BOOL bEnabled);

} // namespace qvreport_look
