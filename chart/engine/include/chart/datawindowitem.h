#pragma once
// One line of the chart data window tool, as the data bar of the main
// frame and the data panel of a K-line pane show it: a label, a value, the
// text colour of both and a rise/fall mark ("U" an up arrow in the rise
// colour, "D" a down arrow in the fall colour, "N" an "=" in the flat colour,
// anything else nothing).
#include "win32/afxwin.h"

#include <vector>

struct InspectItem {
    CString Label;
    CString Value;
    COLORREF Color = 0;
    CString Mark;
};

// A group of lines with an id its owner gives (the data panel's areas).
struct InspectGroup {
    int Id = 0;
    std::vector<InspectItem> Items;
};
