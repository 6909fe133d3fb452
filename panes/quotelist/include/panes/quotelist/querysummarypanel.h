#pragma once
// CQuerySummaryPanel: the labelled summary at the head of an account query
// report window. Three or more entries run down three or more columns; each
// entry is a label (a resource string), a separator, a first value and an
// optional second value in parentheses, in a colour of its own. The panel
// owns no window: the report window feeds it after each query result and
// has it paint into its own device context; what does not fit the width is
// shortened to "..", "." or nothing.
#include "win32/afxcoll.h"
#include "win32/cobject.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <vector>

class CDC;
class CFont;

class CQuerySummaryPanel : public CObject {
public:
    CQuerySummaryPanel() = default;
    ~CQuerySummaryPanel() override = default;

    // Columns, entries and how many shares a column's value area is cut into
    // when both values are shown; stored as given. Returns 1.
    BOOL SetLayout(int columns, int entries, int divisor);
    // The entries' first values, second values and colours; a null array
    // hides that kind of value (colours: blue). 0, after a message box, when
    // memory ran out.
    BOOL SetData(const CStringArray* first, const CStringArray* second, const std::vector<COLORREF>* colors);
    // Paints the panel into `rect`; the labels are the strings firstLabelId,
    // firstLabelId + 1, ... (none for id 0). Returns 1.
    virtual BOOL Draw(const RECT& rect, CDC* dc, CFont* labelFont, CFont* valueFont, UINT firstLabelId);
    // Paints one entry into the areas that Draw worked out.
    virtual void DrawEntry(const CRect& panel, CDC* dc, CFont* labelFont, CFont* valueFont, const CRect& label,
                           const CRect& separator, const CRect& first, const CRect& second, const CSize& valueUnit,
                           const CSize& labelUnit, int entry);

    int GetColumns() const { return m_nColumns; }
    int GetEntries() const { return m_nEntries; }
    BOOL HasFirstValues() const { return !m_bNoFirst; }
    BOOL HasSecondValues() const { return !m_bNoSecond; }
    const CString& GetLabel(int entry) const { return m_labels[static_cast<size_t>(entry)]; }
    const CString& GetFirst(int entry) const { return m_first[static_cast<size_t>(entry)]; }
    const CString& GetSecond(int entry) const { return m_second[static_cast<size_t>(entry)]; }
    COLORREF GetColor(int entry) const { return m_colors[static_cast<size_t>(entry)]; }
    // The left edges of columns 2 and 3 of the last paint.
    int GetColumn2Left() const { return m_nColumn2Left; }
    int GetColumn3Left() const { return m_nColumn3Left; }

    // What the last paint wrote of an entry, and where.
    struct Painted {
        CString label, separator, first, second;
        CRect labelBox, separatorBox, firstBox, secondBox;
    };
    const Painted& GetPainted(int entry) const { return m_painted[static_cast<size_t>(entry)]; }

private:
    std::vector<CString> m_labels;
    std::vector<CString> m_first;
    std::vector<CString> m_second;
    std::vector<CRect> m_columnLabel, m_columnFirst, m_columnSecond;
    std::vector<CRect> m_entryLabel, m_entryFirst, m_entrySecond;
    std::vector<COLORREF> m_colors;
    std::vector<Painted> m_painted;
    int m_nColumns = 0;
    int m_nEntries = 0;
    int m_nAskedEntries = 0;   // as the caller gave them, before raising to three
    int m_nDivisor = 1;
    int m_nColumn2Left = 0;
    int m_nColumn3Left = 0;
    int m_bNoFirst = 1;
    int m_bNoSecond = 1;
};
