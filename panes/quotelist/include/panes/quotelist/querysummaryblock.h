#pragma once
// A summary block of the account-query report windows: eight lines, each a
// label (a resource string), a ":" and a value, in three column groups
// (lines 0-2, 3-4 and 5-7) inside a rectangle, fitting what it can into the
// width: a label or value without room shows "." or nothing. Until values
// are given it shows the labels and separators only.
#include "win32/afxcoll.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <vector>

class CDC;
class CFont;

class CQuerySummaryBlock {
public:
    CQuerySummaryBlock() = default;
    virtual ~CQuerySummaryBlock() = default;

    BOOL SetLayout(int reserved, int lineCount, int groupCount);
    // The lines' values and colours (either may be null: no values, or
    // blue 0xFF0000 for every line). FALSE, after a message, when memory ran out.
    BOOL SetItems(const CStringArray* values, const std::vector<COLORREF>* colors);
    // Paints the block in `rect`; the labels are strings firstStringId + i.
    // With redFlag 0 the first value of the third group is red.
    virtual BOOL Draw(const RECT& rect, CDC* dc, CFont* labelFont, CFont* valueFont, UINT firstStringId, int redFlag);

    BOOL HasValues() const { return !m_bNoValues; }
    int GetGap2() const { return m_nGap2; }
    int GetGap3() const { return m_nGap3; }
    const CString& GetLabel(int line) const { return m_labels[static_cast<size_t>(line)]; }
    const CString& GetValue(int line) const { return m_values[static_cast<size_t>(line)]; }
    COLORREF GetColor(int line) const { return m_colors[static_cast<size_t>(line)]; }
    int GetLineCount() const { return m_nLineCount; }
    int GetGroupCount() const { return m_nGroupCount; }
    // The boxes of the last Draw, per line.
    const CRect& GetLabelBox(int line) const { return m_labelBoxes[static_cast<size_t>(line)]; }
    const CRect& GetValueBox(int line) const { return m_valueBoxes[static_cast<size_t>(line)]; }
    // What the last Draw wrote for a line's label and value ("" for nothing).
    const CString& GetDrawnLabel(int line) const { return m_drawnLabels[static_cast<size_t>(line)]; }
    const CString& GetDrawnValue(int line) const { return m_drawnValues[static_cast<size_t>(line)]; }
    COLORREF GetDrawnValueColor(int line) const { return m_drawnValueColors[static_cast<size_t>(line)]; }

private:
    struct Extent {
        int width = 0;
        int height = 0;
    };
    Extent MeasureGroup(CDC* dc, CFont* font, int group, bool values) const;
    void PlaceGroup(int group);
    void DrawLine(CDC* dc, int line, CFont* labelFont, CFont* valueFont, int redFlag);
    static std::pair<int, int> LinesOf(int group);

    std::vector<CString> m_labels;
    std::vector<CString> m_values;
    std::vector<Extent> m_labelExtents;
    std::vector<Extent> m_valueExtents;
    std::vector<COLORREF> m_colors;
    int m_nReserved = 0;
    int m_nGroupCount = 3;
    int m_nLineCount = 8;
    int m_nGap2 = 0;
    int m_nGap3 = 0;
    int m_bNoValues = 1;

    // The state of one Draw.
    CRect m_rect;
    int m_w = 0, m_h = 0, m_p = 0;
    CRect m_label, m_separator, m_value;
    std::vector<CRect> m_labelBoxes, m_valueBoxes;
    std::vector<CString> m_drawnLabels, m_drawnValues;
    std::vector<COLORREF> m_drawnValueColors;
};
