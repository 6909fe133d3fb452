#pragma once
#include "win32/types.h"

// The colours a report grid takes from the program's colour scheme; the
// program's report windows hand them over (the entries of the scheme they
// stand for in brackets).
struct QvReportColors {
    COLORREF background = RGB(255, 255, 255);  // rows and the control (background, 20)
    COLORREF text = 0;                         // table text (61)
    COLORREF caption = 0;                      // caption text (27)
    COLORREF header = 0;                       // the header's colour (grid header, 50)
    COLORREF gridLine = 0;                     // grid lines (frame line 0, 0)
    COLORREF rise = 0;                         // rising (28)
    COLORREF fall = 0;                         // falling (29)
    COLORREF flat = 0;                         // unchanged (21)
};
