// The fill-report text colours: four palettes by the scheme's style.
#include "trade/fillbar/matchreportcolors.h"

namespace {

// One style's colours. The order of the members matters, because kPalettes fills them by position.
struct Palette {
    COLORREF buyFill, sellFill, buyOrder, other;  // columns 1, 2, 3, 5, 6, 8
    COLORREF kind;                                 // column 4
    COLORREF priceBuy, priceBuyOrder, priceOther;  // column 7: side 1, side 3, the rest
};

// Indexed by PaletteOf, not by the style number: styles 1 and 2 share the second entry, 4 and 5
// the last.
constexpr Palette kPalettes[4] = {
    {RGB(255, 0, 0), RGB(0, 176, 52), RGB(235, 107, 118), RGB(199, 225, 157), RGB(248, 244, 0), RGB(248, 244, 0),
     RGB(248, 244, 0), RGB(255, 0, 255)},
    {RGB(255, 0, 0), RGB(0, 159, 60), RGB(175, 93, 156), RGB(169, 131, 79), RGB(0, 168, 235), RGB(0, 168, 235),
     RGB(0, 168, 235), RGB(152, 0, 52)},
    {RGB(238, 16, 90), RGB(0, 159, 60), RGB(80, 203, 253), RGB(172, 211, 114), RGB(238, 16, 90), RGB(238, 16, 90),
     RGB(238, 16, 90), RGB(255, 185, 106)},
    {RGB(238, 16, 90), RGB(2, 129, 65), RGB(165, 39, 163), RGB(0, 114, 188), RGB(255, 1, 255), RGB(98, 98, 98),
     RGB(255, 1, 255), RGB(98, 98, 98)},
};

const Palette* PaletteOf(int style) {
    switch (style) {
    case 0: return &kPalettes[0];
    case 1:
    case 2: return &kPalettes[1];
    case 3: return &kPalettes[2];
    case 4:
    case 5: return &kPalettes[3];
    default: return nullptr;
    }
}

} // namespace

// Returns 0 for an unknown style or column. As 0 is also black, and CMatchReportGridWnd::DrawCell
// replaces it by the link colour, a black palette entry would not show as black. Style 4, column
// 7, side 3 takes priceBuyOrder of the last palette, RGB(255, 1, 255); side 2 in that column has
// no colour of its own and takes priceOther.
COLORREF MatchReportTextColor(int style, int column, int side) {
    const Palette* p = PaletteOf(style);
    if (!p) return 0;
    switch (column) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 8: return side == 1 ? p->buyFill : side == 2 ? p->sellFill : side == 3 ? p->buyOrder : p->other;
    case 4: return p->kind;
    case 7: return side == 1 ? p->priceBuy : side == 3 ? p->priceBuyOrder : p->priceOther;
    default: return 0;
    }
}

COLORREF CMatchReportColors::GetTextColor(int column, int side) const { return MatchReportTextColor(m_style, column, side); }
