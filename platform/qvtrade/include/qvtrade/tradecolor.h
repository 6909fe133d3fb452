#pragma once
// The trade colour table of the trade library: the colours that order-entry
// panels, trade views, reports and the quick-trade ladder paint with, by index.
// Rising and buying are red, falling and selling green.
#include "win32/types.h"

enum ColorIndexDat : int {
    VTC_BUY = 0,                // buy text
    VTC_SELL = 1,               // sell text
    VTC_PANEL_TEXT = 2,
    VTC_PANEL_BORDER = 3,
    VTC_PANEL_BK = 4,           // panel background, top of the view gradient
    VTC_PANEL_LABEL = 5,
    VTC_PANEL_BK_BOTTOM = 6,    // bottom of the view gradient
    VTC_VIEW_TITLE = 7,         // a titled view's caption, over the view gradient
    VTC_REPORT_BK = 14,         // "ReportBkDefault", the default report background
    VTC_VIEW_ACCOUNT = 17,      // a titled view's account name, over the view gradient
    VTC_CARD_TEXT = 19,         // text of the strategy cards
    VTC_HEADER_TOP = 21,        // list headers: top of the gradient
    VTC_SIDE_BUY = 25,
    VTC_SIDE_SELL = 26,
    VTC_HEADER_BOTTOM = 31,     // list headers: bottom of the gradient
    VTC_HEADER_BOTTOM_LINE = 34,
    VTC_HEADER_SEPARATOR = 35,  // list headers: split and separator lines
    VTC_RISE = 39,
    VTC_FALL = 40,
    VTC_LABEL_ON_BLACK = 41,
    VTC_SIDE_NONE = 48,
    VTC_GRID_HEADER = 50,
    VTC_GRID_CELL = 51,
    VTC_GRID_TOTAL = 54,
    VTC_LADDER_OWN_BUY = 55,
    VTC_LADDER_BID = 56,
    VTC_LADDER_PRICE = 57,
    VTC_LADDER_ASK = 58,
    VTC_LADDER_OWN_SELL = 59,
    VTC_LADDER_BUY_HOVER = 60,
    VTC_LADDER_SELL_HOVER = 61,
    VTC_LADDER_FRAME = 62,
    VTC_LADDER_LAST_BUY = 63,   // current price traded at the ask
    VTC_LADDER_LAST_SELL = 64,  // current price traded at the bid
    VTC_LADDER_LIMIT_UP = 65,
    VTC_LADDER_LIMIT_DOWN = 66,
    VTC_COUNT = 128,
};

// The colour of an index; black for an index outside the table.
COLORREF GetColor(int index);

// The table behind GetColor: built-in colours that a colour set replaces.
// A colour set is an XML text
//   <colorset><color ID="0" Name="Buy" Value="214,0,0,255"/>...</colorset>
// whose values are "R,G,B,Alpha" in decimal or hexadecimal ("0xD6"); an
// entry whose ID lies outside the table, or whose value does not have three
// or four parts, is skipped.
class CTradeColor {
public:
    // Takes the entries of a colour set into the table; FALSE (table kept)
    // for a text that is not one. The number taken goes to `taken`.
    static BOOL SetColor(LPCSTR lpszColorSet, int* taken = nullptr);
    // Back to the built-in colours.
    static void Reset();
};
