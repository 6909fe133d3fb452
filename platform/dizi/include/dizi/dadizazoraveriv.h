#pragma once
// The program's button theme colours: the face of a button (and of a tab of
// the trade hosts' tab strips) at rest, pushed, under the mouse and checked.
#include "win32/types.h"

struct DAdiZazoraVeriv {
    static constexpr COLORREF clrBack2 = RGB(224, 230, 240);
    static constexpr COLORREF clrBackPushed2 = RGB(184, 200, 224);
    static constexpr COLORREF clrBackHilite2 = RGB(238, 243, 250);
    static constexpr COLORREF clrChecked2 = RGB(255, 255, 255);
};
