#pragma once
// Controls of a dialog template made in any window (dialogs, form views).
#include "win32/dlgtemplate.h"

namespace win32ui {

// The template's font (caller deletes it) and its dialog base units.
HFONT CreateTemplateFont(const DlgTemplateEx& t, SIZE* base);
// Dialog units of the template to pixels.
RECT TemplatePixels(SIZE base, int x, int y, int cx, int cy);
// Makes the template's controls in `parent` in file order with the font;
// false when one cannot be made (unless the template has DS_NOFAILCREATE).
bool CreateTemplateControls(HWND parent, const DlgTemplateEx& t, HFONT font, SIZE base);

} // namespace win32ui
