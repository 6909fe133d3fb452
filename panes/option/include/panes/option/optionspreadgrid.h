// Layout of the spread quote grid's header: captions and a child window that
// span several columns above the column titles, in several header rows.
#pragma once

#include "win32/types.h"

#include <vector>

class CWnd;

// A header group or a column record of the spread grid.
struct CSpreadLayoutRecord {
    int captionId = -1;
    int kind = 1;              // 1 caption, 2 child window instead of a caption
    CWnd* child = nullptr;
    int minWidth = 0;          // kind 2: the width the group needs
    int minHeight = 0;         // the height the header row must have
    int captionFormat = 2;     // 2 right, 1 centred
    int headerRow = 0;         // 0 = top
    int widthChars = 0;        // column width in full-width characters
    std::vector<int> columns;
    CRect rect;
};

// A column's place in the grid while the header is laid out.
struct CSpreadColumnBox {
    CRect rect;      // the column in the grid
    CRect header;    // its title cell
    bool shown = true;
};

namespace spreadgrid {

// The header band: the larger of text height + 6 and the groups' minimum
// heights, times the header rows.
int HeaderBandHeight(int textHeight, const std::vector<CSpreadLayoutRecord>& groups, int headerRows);

// Lays the groups over the columns: column titles take the lowest header
// row, a child-window group is widened to its minimum width (moving later
// columns right) or centred in its span, and the columns are clipped to the
// band [0, clientRight).
void LayoutHeaderGroups(std::vector<CSpreadColumnBox>& columns, std::vector<CSpreadLayoutRecord>& groups,
                        int clientRight, int bandHeight, int headerRows);

}  // namespace spreadgrid
