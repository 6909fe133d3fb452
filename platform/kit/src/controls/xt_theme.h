#pragma once
// The look shared by the kit's report control and small controls: one calm,
// flat theme (light surfaces, a blue accent, thin grey lines).
#include "win32/gdi.h"

namespace xtkit {

constexpr COLORREF kWindow = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0x1F, 0x23, 0x28);
constexpr COLORREF kTextMuted = RGB(0x6B, 0x72, 0x7B);
constexpr COLORREF kTextDisabled = RGB(0xA0, 0xA6, 0xAD);
constexpr COLORREF kAccent = RGB(0x2B, 0x6C, 0xB0);
constexpr COLORREF kAccentDark = RGB(0x1E, 0x4E, 0x8C);
constexpr COLORREF kLine = RGB(0xE3, 0xE6, 0xEA);
constexpr COLORREF kBorder = RGB(0xC6, 0xCB, 0xD1);
constexpr COLORREF kSurface = RGB(0xF3, 0xF5, 0xF7);
constexpr COLORREF kSurfaceAlt = RGB(0xEE, 0xF2, 0xF7);
constexpr COLORREF kSelection = RGB(0xD6, 0xE6, 0xF8);
constexpr COLORREF kSelectionInactive = RGB(0xE6, 0xE9, 0xED);
constexpr COLORREF kHover = RGB(0xEA, 0xF1, 0xFB);
constexpr COLORREF kPressed = RGB(0xCF, 0xE0, 0xF5);
constexpr COLORREF kButtonFace = RGB(0xF6, 0xF7, 0xF9);
constexpr COLORREF kLink = RGB(0x1A, 0x5F, 0xB4);
constexpr COLORREF kLinkVisited = RGB(0x6A, 0x3D, 0x9A);

// The theme's text face: a Latin face with the edition's Chinese face behind it.
constexpr const char* kFaceName = "Segoe UI";
constexpr int kFontHeight = -12;  // pixels (9 points at 96 dots per inch)

// A LOGFONT of the theme's face.
LOGFONT ThemeLogFont(int height = kFontHeight, int weight = FW_NORMAL);

} // namespace xtkit
