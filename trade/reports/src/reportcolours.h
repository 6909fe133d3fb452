#pragma once
// The colours the report grids take from the program's colour scheme: the
// scheme's entries that the report library's paint manager shows.
#include "common/paint/colorset.h"
#include "qvreport/reportcolors.h"

inline QvReportColors ReportColoursOf(CColorSetUtil& scheme) {
    QvReportColors c;
    c.background = scheme.GetColor(CLR_BACKGROUND);
    c.text = scheme.GetColor(CLR_TABLE_TEXT);
    c.caption = scheme.GetColor(CLR_CAPTION);
    c.header = scheme.GetColor(CLR_GRID_HEADER);
    c.gridLine = scheme.GetColor(CLR_FRAME_LINE0);
    c.rise = scheme.GetColor(CLR_RISE);
    c.fall = scheme.GetColor(CLR_FALL);
    c.flat = scheme.GetColor(CLR_FLAT);
    return c;
}
