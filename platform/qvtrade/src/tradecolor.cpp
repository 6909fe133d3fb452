// The trade colour table.
#include "qvtrade/tradecolor.h"

#include <array>

namespace {

constexpr COLORREF Rgb(int r, int g, int b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

constexpr std::array<COLORREF, VTC_COUNT> MakeTable() {
    std::array<COLORREF, VTC_COUNT> t{};
    for (COLORREF& c : t)
        c = Rgb(240, 240, 240);
    t[VTC_BUY] = Rgb(214, 0, 0);
    t[VTC_SELL] = Rgb(0, 140, 0);
    t[VTC_PANEL_TEXT] = Rgb(0, 0, 0);
    t[VTC_PANEL_BORDER] = Rgb(150, 160, 176);
    t[VTC_PANEL_BK] = Rgb(236, 240, 246);
    t[VTC_PANEL_LABEL] = Rgb(40, 40, 40);
    t[VTC_PANEL_BK_BOTTOM] = Rgb(212, 220, 233);
    t[VTC_REPORT_BK] = Rgb(255, 255, 255);
    t[VTC_SIDE_BUY] = Rgb(214, 0, 0);
    t[VTC_SIDE_SELL] = Rgb(0, 140, 0);
    t[VTC_RISE] = Rgb(214, 0, 0);
    t[VTC_FALL] = Rgb(0, 140, 0);
    t[VTC_LABEL_ON_BLACK] = Rgb(255, 255, 0);
    t[VTC_SIDE_NONE] = Rgb(0, 0, 0);
    t[VTC_GRID_HEADER] = Rgb(224, 228, 236);
    t[VTC_GRID_CELL] = Rgb(255, 255, 255);
    t[VTC_GRID_TOTAL] = Rgb(246, 240, 220);
    t[VTC_LADDER_OWN_BUY] = Rgb(255, 226, 226);
    t[VTC_LADDER_BID] = Rgb(255, 240, 240);
    t[VTC_LADDER_PRICE] = Rgb(255, 255, 255);
    t[VTC_LADDER_ASK] = Rgb(236, 248, 236);
    t[VTC_LADDER_OWN_SELL] = Rgb(222, 243, 222);
    t[VTC_LADDER_BUY_HOVER] = Rgb(255, 196, 196);
    t[VTC_LADDER_SELL_HOVER] = Rgb(190, 232, 190);
    t[VTC_LADDER_FRAME] = Rgb(128, 128, 128);
    t[VTC_LADDER_LAST_BUY] = Rgb(255, 208, 160);
    t[VTC_LADDER_LAST_SELL] = Rgb(184, 226, 255);
    t[VTC_LADDER_LIMIT_UP] = Rgb(214, 0, 0);
    t[VTC_LADDER_LIMIT_DOWN] = Rgb(0, 140, 0);
    return t;
}

constexpr std::array<COLORREF, VTC_COUNT> kTable = MakeTable();

} // namespace

COLORREF GetColor(int index) {
    if (index < 0 || index >= VTC_COUNT)
        return 0;
    return kTable[static_cast<size_t>(index)];
}
