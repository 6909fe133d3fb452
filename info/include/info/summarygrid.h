#pragma once
// CSummaryGrid: the summary block of the account-query report windows, a
// small grid of labelled entries. Each entry is a label, a separator, a first
// value and an optional second value in parentheses, in a colour of its own.
// The grid owns no window: the report window embeds one, feeds it after each
// answer and has it paint into its own DC.
//
// Entries run down the columns: with k = entries / columns, column 1 holds
// entries 0 to k-1, column 2 entries k to 2k-1 and so on. A grid always has
// at least three entries and three columns. Where the room runs short, a
// value is abbreviated to "..", then ".", then left out.
#include "win32/afxwin.h"
#include "win32/cstring.h"

#include <vector>

class CDC;
class CFontRef;

class CSummaryGrid {
public:
    static constexpr COLORREF kDefaultColor = RGB(0, 0, 255);

    CSummaryGrid() = default;
    virtual ~CSummaryGrid() = default;
    CSummaryGrid(const CSummaryGrid&) = delete;
    CSummaryGrid& operator=(const CSummaryGrid&) = delete;

    // Stores columns, entries and the value divisor (how many shares the
    // value area of a column is cut into when both values are shown); 1.
    int SetLayout(int columns, int entries, int divisor);
    // The values and colours of the entries (each argument may be null). A
    // missing value array hides that kind of value; missing colours make
    // every entry blue. Entries added to reach three are empty and blue.
    // Returns 1; 0 (after telling the user) when memory runs out.
    int SetTexts(const std::vector<CString>* firstValues, const std::vector<CString>* secondValues,
                 const std::vector<COLORREF>* colors);
    // Paints the grid into the rectangle with labels from consecutive string
    // ids (a first id of 0 leaves every label empty); 1.
    virtual int Draw(const CRect& rect, CDC* dc, CFontRef* labelFont, CFontRef* valueFont, UINT firstLabelId);

    // What one entry shows and where the last Draw placed it.
    struct Entry {
        CString Label, First, Second;
        COLORREF Color = kDefaultColor;
        CRect LabelRect, SeparatorRect, FirstRect, SecondRect;
    };
    int GetColumnCount() const { return m_nColumns; }
    int GetEntryCount() const { return m_nEntries; }
    int GetDivisor() const { return m_nDivisor; }
    bool HasFirstValues() const { return !m_bNoFirst; }
    bool HasSecondValues() const { return !m_bNoSecond; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    // Where the last Draw started column 2 or 3, from the panel's left edge
    // (0 before any Draw, never negative).
    int GetColumnLeft(int column) const { return column == 2 ? m_nColumn2Left : column == 3 ? m_nColumn3Left : 0; }

    // What a first value of `textWidth` pixels shows in `room` pixels up to
    // the panel's edge, with `unit` the width of "(" in the value font: the
    // value, "..", "." or nothing (empty).
    static CString FitFirstValue(const CString& value, int textWidth, int room, int unit);

protected:
    // Paints one entry into the rectangles that Draw worked out: label,
    // separator, first value and second value, each abbreviated or left out
    // when the room to the panel's right edge is short.
    virtual void DrawEntry(const CRect& panel, CDC* dc, CFontRef* labelFont, CFontRef* valueFont, int index,
                           int valueUnit);

private:
    int m_nColumns = 0;
    int m_nEntries = 0;
    int m_nAskedEntries = 0;   // the entry count the caller asked for
    int m_nDivisor = 1;
    bool m_bNoFirst = true;
    bool m_bNoSecond = true;
    int m_nColumn2Left = 0;
    int m_nColumn3Left = 0;
    std::vector<Entry> m_entries;
};
