#pragma once
// The text colours of the fill-report rows: by the colour scheme's style,
// the column (0 to 8 as the grids number them) and the row's side class
// (1 and 3 buy, 2 and 4 sell, 0 none). 0 means the column has no colour of
// its own and the caller uses its normal text colour.
#include "win32/types.h"

class CMatchReportColors {
public:
    void SetStyle(int style) { m_style = style; }
    COLORREF GetTextColor(int column, int side) const;

private:
    int m_style = 0;
};

// The colour of one cell for a scheme style (0 to 5; other styles give 0).
COLORREF MatchReportTextColor(int style, int column, int side);
