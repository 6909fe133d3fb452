#pragma once
// The colours of the account-query report windows and their rows.
//
// The reports do not use the program-wide colour scheme. A colour id (a
// small positive integer, grouped by report) maps to one colour of a light
// set and one of a dark set; CMatchColorSet holds which set is in use. Each
// report window owns one selector behind a shared pointer and hands the same
// pointer to every row it creates, so changing the window's choice recolours
// all of them at once.
//
// Groups of colour ids:
//   1-4                        every report (contrast text, window background,
//                              limit-up and limit-down cell backgrounds)
//   7-41                       stock fills by order
//   44-62                      stock fill query
//   65-98                      merged stock fills
//   101-112, 115-126           further grids of the stock fill window
//   129-147                    inventory
//   150-166                    margin and finance
//   169-202                    futures and options fills (169-177 also the
//                              open-interest window)
//   205-226, 229-253, 256-270  open interest
// An id inside a group's range always has a colour; any id outside every
// group takes the colour of id 1 (black in the light set, white in the dark).
#include "win32/afxwin.h"

#include <memory>

// Colour ids every report shares.
inline constexpr int kMatchClrContrastText = 1;   // text drawn on the limit backgrounds
inline constexpr int kMatchClrWindowBack = 2;
inline constexpr int kMatchClrLimitUpBack = 3;
inline constexpr int kMatchClrLimitDownBack = 4;

// First ids of the report groups (the range of each is listed above).
inline constexpr int kMatchClrSortFirst = 7;          // stock fills by order
inline constexpr int kMatchClrQueryFirst = 44;        // stock fill query
inline constexpr int kMatchClrMergerFirst = 65;       // merged stock fills
inline constexpr int kMatchClrStatsFirst = 101;       // stock fill window grids
inline constexpr int kMatchClrStats2First = 115;
inline constexpr int kMatchClrStoreFirst = 129;       // inventory
inline constexpr int kMatchClrFinanceFirst = 150;     // margin and finance
inline constexpr int kMatchClrFutOptFirst = 169;      // futures and options fills
inline constexpr int kMatchClrOIFirst = 205;          // open interest
inline constexpr int kMatchClrOI2First = 229;
inline constexpr int kMatchClrOI3First = 256;
inline constexpr int kMatchClrLastId = 270;

class CMatchColorSet {
public:
    CMatchColorSet() = default;
    explicit CMatchColorSet(int colorSet) : m_nColorSet(colorSet) {}

    // 0 selects the dark set, any other value the light set.
    void SetColorSetIndex(int colorSet) { m_nColorSet = colorSet; }
    int GetColorSetIndex() const { return m_nColorSet; }
    bool IsDark() const { return m_nColorSet == 0; }

    // The colour of an id in the selected set.
    COLORREF GetColor(int colorId) const { return LookupColor(colorId, m_nColorSet == 0); }
    // The same lookup, used by the rows for their cell backgrounds.
    COLORREF GetCellBkColor(int colorId) const { return LookupColor(colorId, m_nColorSet == 0); }

    // The colour of an id in the dark (dark true) or the light set.
    static COLORREF LookupColor(int colorId, bool dark);
    // Whether an id lies inside one of the groups.
    static bool IsGroupedId(int colorId);

private:
    int m_nColorSet = 1;   // light until the window applies its frame's choice
};

// How the report windows and their rows share one selector.
using CMatchColorSetPtr = std::shared_ptr<CMatchColorSet>;
