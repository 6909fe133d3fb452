#pragma once
// A painter of a small grid of texts (rows by columns): each column as wide
// as its widest text, each row as high as the tallest text plus 4 pixels,
// the rows stacked from the top of the rectangle it is given. Fonts, text
// colours and DrawText formats may be set per cell or per column; cells
// without their own take the defaults (the label font, blue, centred). A text
// wider than its cell is shortened to what fits followed by "..", or to "."
// or nothing when even that does not fit.
//
// Subclasses may replace how the columns share the width (LayoutColumns);
// the painter's own layout gives every column the same width.
#include "win32/afxwin.h"

#include <vector>

class CTextTablePainter {
public:
    CTextTablePainter() = default;
    virtual ~CTextTablePainter() = default;
    CTextTablePainter(const CTextTablePainter&) = delete;
    CTextTablePainter& operator=(const CTextTablePainter&) = delete;

    void SetGrid(int rows, int columns);
    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    // The fonts of cells without one of their own; the label font also
    // measures the width of "國", the value font that of "0".
    void SetDefaultFonts(CFont* label, CFont* value);
    // One font per cell (row order), or with perColumn one per column.
    void SetCellFonts(const std::vector<CFont*>& fonts, BOOL perColumn);
    // One text colour per cell (row order), or with perColumn one per column.
    void SetCellColors(const std::vector<COLORREF>& colours, BOOL perColumn);
    // One DrawText format per cell (row order), or with perColumn one per column.
    void SetCellFormats(const std::vector<UINT>& formats, BOOL perColumn);
    // One text per cell in row order; missing entries are empty.
    void SetCellTexts(const std::vector<CString>& texts);

    // Paints the grid into `rect`; nothing for an empty rectangle or without texts.
    void Draw(CDC* dc, const CRect& rect);

    // What the last Draw measured and laid out.
    int GetMeasuredWidth(int column) const;
    int GetRowHeight() const { return m_rowHeight; }
    // The rectangle of a cell of the last Draw (empty outside the grid).
    CRect GetCellRect(int row, int column) const;
    int GetWideCharWidth() const { return m_wideCharWidth; }
    int GetDigitWidth() const { return m_digitWidth; }

    // The text as it is drawn in a cell `width` pixels wide with `font`.
    static CString FitText(CDC* dc, const CString& text, int width);

    static constexpr COLORREF kDefaultColor = RGB(0, 0, 255);
    static constexpr UINT kDefaultFormat = DT_CENTER;

protected:
    // Equal-width columns over the rectangle, each one row high at its top.
    virtual void LayoutEqualColumns(const CRect& rect);
    // The layout Draw uses; the painter's own is the equal one.
    virtual void LayoutColumns(const CRect& rect) { LayoutEqualColumns(rect); }

    CFont* CellFont(int row, int column) const;
    COLORREF CellColor(int row, int column) const;
    UINT CellFormat(int row, int column) const;

    int m_rows = 0;
    int m_columns = 0;
    CFont* m_labelFont = nullptr;
    CFont* m_valueFont = nullptr;
    std::vector<CFont*> m_fonts;
    BOOL m_fontsPerColumn = FALSE;
    std::vector<COLORREF> m_colours;
    BOOL m_coloursPerColumn = FALSE;
    std::vector<UINT> m_formats;
    BOOL m_formatsPerColumn = FALSE;
    std::vector<CString> m_texts;
    // Measured by Draw: the widest text per column, the row height, the
    // width of "國" in the label font and of "0" in the value font.
    std::vector<int> m_measured;
    int m_rowHeight = 0;
    int m_wideCharWidth = 0;
    int m_digitWidth = 0;
    // Laid out by LayoutColumns: one rectangle per column, one row high.
    std::vector<CRect> m_columnRects;
};
