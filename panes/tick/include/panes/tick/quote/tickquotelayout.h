#pragma once
// The quote table child's layout data and value rules, apart from the
// window: which quote fields a symbol type shows in which order, the label
// of a field, the text and colours of a value, and the plan of the symbol
// type 16 table (its book depth comes from the symbol's extended attribute).
//
// A layout table holds 42 rows of 30 field ids (row r serves symbol type r)
// and 42 (upper, lower) counts. The upper part shows the first U ids of a
// row as U/2 table rows of two label/value pairs (left id k, right id
// k + U/2); the lower part the L ids from position 16 the same way. Id 0 is
// an empty cell.
#include "win32/cstring.h"
#include "win32/types.h"

#include <span>
#include <utility>
#include <vector>

class CStockKey;

namespace tickquote {

inline constexpr int kLayoutRows = 42;
inline constexpr int kLayoutIds = 30;
inline constexpr int kLowerStart = 16;
inline constexpr int kMissing = static_cast<int>(0x80000000u);
// Quote fields hold five levels of the order book (17-21 bid prices, 22-26
// bid volumes, 27-31 ask prices, 32-36 ask volumes).
inline constexpr int kMaxBookLevels = 5;
inline constexpr int kMarketPriceMarker = 999999999;

struct LayoutTable {
    int ids[kLayoutRows][kLayoutIds];
    int counts[kLayoutRows][2];   // upper count, lower count
};

// The table of every quote table window.
const LayoutTable& MainLayoutTable();
// The table of the odd-share trade window.
const LayoutTable& OddShareLayoutTable();

// Fixed lists outside the table.
std::span<const int> FixedStockRow();      // 16 ids, U = 16
std::span<const int> Type16ExtraRow();     // 130 | 186
// The hand-made upper list of draw style 4 (types 1, 6, 9; empty otherwise).
std::span<const int> Style4UpperList(int symbolType);
// The upper list of the self-measuring painter (types 1, 6, 9).
std::span<const int> MeasuredUpperList(int symbolType);

// False for symbol types 5, 20 to 25 and 28 (no table).
bool HasQuoteTable(int symbolType);
// The same for a key; false without one.
bool HasQuoteTable(const CStockKey* key);
// 0 nothing; 1 upper part; 2 upper part (type 13); 3 upper, bar, lower part
// from the row; 4 hand-made list, bar, book; 5 row 12, bar, book; 6 type
// 16 by its book depth; 7 row 27 and the provider list.
int DrawStyle(int symbolType, int subType);
// The table row of draw style 3: type 15 with sub type 1 or 2 uses row 4.
int LayoutRow(int symbolType, int subType);
// The same for a key (0 without one).
int GetLayoutRow(CStockKey* key);

// Rows of pairs of a block of ids: row k is (ids[k], ids[k + n/2]).
std::vector<std::pair<int, int>> PairRows(std::span<const int> ids);
// The upper and lower ids of a table row.
std::span<const int> UpperIds(const LayoutTable& table, int row);
std::span<const int> LowerIds(const LayoutTable& table, int row);

// The plan of draw style 6 for a symbol of type 16.
struct Style6Plan {
    // Pair rows of the upper part (0 = a left-out cell); rows left with no
    // cell are not counted.
    std::vector<std::pair<int, int>> upper;
    // The block under the upper part (book depth 1 only) and the table rows
    // of room it takes.
    std::vector<std::pair<int, int>> second;
    int secondRows = 0;
    bool middleBar = true;
    // Levels of the best bid/ask table under the bar; 0 for none.
    int bookLevels = 0;
};
// depth: "V1" of extended attribute 8 (-1 when missing); depthText: whether
// the attribute's text is present; singleRow: the symbol id is the one that
// shows only one row of its second block; hideBar: attribute 7 is 1. A
// depth above five levels shows the five levels the quote holds.
// Row 16 of `table` gives the pairs of book depths 0 and 1.
Style6Plan PlanStyle6(int subType, int depth, bool depthText, bool singleRow, bool hideBar,
                      const LayoutTable& table = MainLayoutTable());
// The number of best bid/ask levels for a book depth read from the
// attribute (style 4 of type 6): five when it is missing or not positive,
// never more than five.
int BookLevels(int depth, bool depthText);

// The label of a field: a string id, and a second one joined with "/".
struct LabelIds {
    UINT first = 0;
    UINT second = 0;
};
LabelIds FieldLabelIds(int field, int symbolType);
CString FieldLabel(int field, int symbolType);

// v / 10000: "%.0f" from 100000, "%.2f" from 1000, else "%.4f"; the
// missing marker gives the "no data" text.
CString FormatTenThousandths(int value);

// ---- column widths ----

// Spreads `width` over `count` columns: columns wider than an equal share
// keep their width, the narrow ones end equally wide (never narrower). Only
// for widths whose sum is below `width`.
void FitColumnWidths(int width, int* widths, int count);
// The gap of four columns in `width`: when they do not fit with it, the
// columns stay and the gap narrows to what is left (one pixel at least); the
// columns widened through FitColumnWidths when four of the widest
// would not fit; else every column takes the widest width and the gap what
// is left. Returns the gap.
int FitUpperColumns(int width, int* widths, int gap);

// ---- colours (entries of the colour scheme) ----

// Colours of a value cell: text entry, and for the boxed limit prices the
// box entry (else -1).
struct CellColors {
    int text = 91;
    int back = -1;
    bool dashed = false;   // the text becomes "--"
};
// The price rule (fields 7-9, 17-21, 27-31, 48-50, 77, 226-228): v the
// value, ref field 6, up field 10, down field 11, valid whether the value is
// valid for the symbol type.
CellColors PriceColors(int field, int value, int reference, int upLimit, int downLimit, bool valid);
// The fixed rules of the fields that are not prices (6, 14, 15, 40-43,
// 54-62, 72, 74, 78, 106, 107, 115, 117, 118 and the default 27).
CellColors FieldColors(int field, int value);

// The mark after the last price (field 48).
struct MarkInput {
    bool eod = false;        // end of day of the exchange (field 714)
    bool delay = false;      // delayed quotes
    bool twClose = false;    // the exchange's close
    bool inTradingTime = false;
    int status = 0;          // field 5
    bool statusPrice = false;
    int value = 0;           // field 48
    int reference = 0;       // field 82
};
enum class MarkKind { None, Letter, Up, Even, Down };
struct Mark {
    MarkKind kind = MarkKind::None;
    char letter = 0;
    int color = 0;
};
Mark Field48Mark(const MarkInput& in);
// The arrow beside the labels of the best bid/ask header (fields 17 and
// 27) by field 12: 49 a downward arrow (entry 29), 50 an upward one (28);
// none for symbol type 12 or any other value.
Mark HeaderSideArrow(int symbolType, int side);

// ---- value texts ----

// The raw value of a field of the key (the missing marker when none) and
// the text the cell shows; tseMarket is the window's market toggle (1 or
// 2), which changes what symbol type 2 shows.
int FieldValueText(CStockKey* key, int field, int tseMarket, CString& text);
// A raw value formatted for the field with the quote scale of the symbol
// (symbol type 12: only its volume-like fields take the scale).
CString FormatScaledValue(CStockKey* key, int field, int value, int flag);
// Symbol types of indexes (2-4 and 11): no open interest, no P/E.
bool IsIndexType(int symbolType);
// The total volume (field 52) as the quote table reads it, followed by the
// symbol's unit ("--" when missing): an index's amount in 10^8.
CString VolumeWithUnit(CStockKey* key);
// Fields 17, 27, 49 and 50 holding the market-price marker.
bool IsMarketPriceMarker(int field, int value);
bool IsMarketPriceMarker(CStockKey* key, int field, int value);
// The two sub-market parts of a field: the field in the last rows of tick
// kinds 36 and 37 (each refreshed first); false when kind 37 has no row.
bool GetSubMarketParts(CStockKey* key, int field, int& a, int& b);
// The text the value painter forms itself for fields 14, 15 and 61 to 65
// in place of the value text: "--" unless the field (for 14 and 15 under
// market toggle 2 of symbol type 2: the last row of tick kind 44) has a
// value, else the value scaled by the symbol's quote scale. False, text
// unchanged, for the other fields.
bool PainterValueText(CStockKey* key, int field, int tseMarket, CString& text);
// Exchange 12 with symbol type 16.
bool HasScaledTextVolumes(CStockKey* key);

} // namespace tickquote
