// The option pane's spread list: vertical spreads of two calls or two puts
// whose strikes stand a chosen number of steps apart, with the combined
// prices, differences and break-even values of the two legs' best bid and ask.
#pragma once

#include "win32/cstring.h"

#include <ctime>
#include <optional>
#include <vector>

class CStockKey;
struct COptContract;

// One shown value of the spread list.
struct COptionGridCell {
    CString text;
    bool changed = false;
    int textColor = 21;
    int bkColor = 20;
    int bkKind = 1;
    std::time_t changeTime = 0;
};

// One spread: leg 1 is series `seriesIndex`, leg 2 the series `gap` steps on.
struct COptionSpreadRow {
    static constexpr int kCells = 12;
    int seriesIndex = -1;
    // leg 1 id, leg 2 id, leg 1 strike, leg 2 strike
    std::vector<CString> texts;
    std::vector<COptionGridCell> cells;
};

// One series of the chain, in strike order.
struct COptionSpreadSeries {
    CString id;
    CString strike;
    bool Empty() const { return id.IsEmpty(); }
};

// The quote values of one leg that the spread list reads.
struct COptionSpreadLeg {
    CString bidText, askText;          // quote fields 49 and 50
    CString bidVolText, askVolText;    // quote fields 101 and 102
    std::optional<double> bid, ask;
    std::optional<double> up, down, base, last;   // fields 10, 11, 6 and 48

    static COptionSpreadLeg Read(const CStockKey& key);
};

// What the colour of a leg price depends on besides the leg.
struct COptionSpreadColours {
    bool haveScheme = true;
    bool haveFrame = true;
    bool alternateLayout = false;   // the main frame's layout mode 2
    bool swapBid = false;           // colour rule -3 of field 49
    bool swapAsk = false;           // colour rule -3 of field 50
};

namespace optionspread {

constexpr int kColumns = COptionSpreadRow::kCells;
// Column title string ids and widths in full-width characters.
extern const int kColumnTitles[kColumns];
extern const int kColumnChars[kColumns];

// Spread type 1-4 from the two button pairs (calls or puts, first or second).
int SpreadTypeFromButtons(bool calls, bool first);
// Which buttons a spread type checks: {calls, first}.
void ButtonsFromSpreadType(int type, bool& calls, bool& first);
// Items of the strike-gap box ("1" .. "5") and the one a saved gap selects.
std::vector<CString> GapItems();
int GapSelection(const CString& savedGap);

// The series of one side of the chain in row order; a placeholder row is
// an empty series.
std::vector<COptionSpreadSeries> ChainSeries(const std::vector<COptContract*>& side);

// The rows for a series list and a gap (1-5); none for a gap below 1.
std::vector<COptionSpreadRow> BuildRows(const std::vector<COptionSpreadSeries>& series, int gap);
// The pair list of rows [first, first + count) to subscribe: "id1,id2,id1,id2,...".
CString PairList(const std::vector<COptionSpreadRow>& rows, int first, int count);

// Text colour entry of a leg price (fields 49 and 50).
int LegPriceColor(const COptionSpreadLeg* leg, double price, bool swap, const COptionSpreadColours& c);

// Computes one row. With marks on, a cell whose text changed is marked with
// the change time now + 1 s; otherwise the marks are cleared.
void ComputeRow(COptionSpreadRow& row, const COptionSpreadLeg& leg1, const COptionSpreadLeg& leg2, int type,
                bool marks, std::time_t now, const COptionSpreadColours& colours);

// Clears the marks that are at least two seconds old, from row `first` on;
// returns the (row, column) pairs cleared.
std::vector<std::pair<int, int>> ClearHighlights(std::vector<COptionSpreadRow>& rows, int first, std::time_t now);

// Every text "--" and every cell reset to "--".
void ResetRows(std::vector<COptionSpreadRow>& rows);

}  // namespace optionspread
