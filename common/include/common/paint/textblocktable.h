#pragma once
// A small table of texts painted into a rectangle: a fixed number of columns
// of the same number of rows, each column as wide as its longest text plus a
// share of the spare width, each cell in its own or its column's font, colour
// and alignment; a text that does not fit becomes "..", "." or nothing.
// Cells are stored column by column: (column c, row r) is c * rows + r.
#include "win32/afxcoll.h"
#include "win32/afxwin.h"
#include "win32/cstring.h"

#include <vector>

class CTextBlockTable : public CObject {
public:
    static constexpr COLORREF kDefaultColour = 0xFF0000;
    static constexpr int kDefaultAlignment = DT_CENTER;

    CTextBlockTable() = default;
    CTextBlockTable(int rows, int columns);
    ~CTextBlockTable() override = default;

    void SetDimensions(int rows, int columns);
    // The owner's fonts: the text font (the wide sample and the default cell
    // font) and the digit font.
    void SetFonts(CFont* textFont, CFont* digitFont);
    // The first rows * columns texts, padded with empty ones.
    void SetTexts(CStringArray* texts);
    void SetCellFonts(CPtrArray* fonts, bool perColumn);
    void SetColours(const std::vector<COLORREF>* colours, bool perColumn);
    void SetAlignments(const std::vector<int>* alignments, bool perColumn);
    // FALSE without a device context, with an empty area or without texts.
    BOOL Draw(CDC* dc, RECT area);
    // Every column as wide as its padded text, plus an even share of the
    // spare width.
    virtual BOOL LayoutFit(RECT area);
    // Every column the area's width divided by the columns.
    virtual BOOL LayoutEqual(RECT area);

    int GetCellIndex(int column, int row) const { return column * m_rows + row; }
    CString GetText(int column, int row) const;
    // Per column: the first cell's place after the layout.
    const std::vector<CRect>& GetLaidOutCells() const { return m_laidOut; }
    const std::vector<CRect>& GetMeasuredCells() const { return m_measured; }
    // The text shown in a cell `width` pixels wide (after Draw measured the samples).
    CString FitCellText(CDC* dc, const CString& text, int width) const;

private:
    int CellCount() const { return m_rows * m_columns; }
    void Measure(CDC* dc);
    CFont* CellFont(int column, int index) const;

    int m_rows = 0;
    int m_columns = 0;
    bool m_colourPerColumn = false;
    bool m_fontPerColumn = false;
    bool m_alignPerColumn = false;
    CRect m_wideSample;
    CRect m_digitSample;
    CFont* m_textFont = nullptr;
    CFont* m_digitFont = nullptr;
    std::vector<int> m_alignments;
    std::vector<CFont*> m_fonts;
    std::vector<CString> m_texts;
    std::vector<COLORREF> m_colours;
    std::vector<CRect> m_measured;
    std::vector<CRect> m_padded;
    std::vector<CRect> m_laidOut;
};
