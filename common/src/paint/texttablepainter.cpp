// A painter of a small grid of texts; see texttablepainter.h.
#include "common/paint/texttablepainter.h"

#include <algorithm>

namespace {

// The length of `text` cut back to the start of a whole character before `length`.
int CharBoundary(const CString& text, int length) {
    // UTF-8 continuation bytes have the top bits 10, so the cut moves back until the first byte
    // left out begins a character. In "A國" a cut at 3 falls inside the second character and moves
    // back to 1.
    const char* s = text.GetString();
    while (length > 0 && (static_cast<unsigned char>(s[length]) & 0xC0) == 0x80) --length;
    return length;
}

// Measures in the font currently selected, so callers select the cell's font first.
int TextWidthIn(CDC* dc, const CString& text) { return text.IsEmpty() ? 0 : dc->GetTextExtent(text).cx; }

} // namespace

// Negative sizes become 0, and Draw then paints nothing. Cells are found by row * m_columns +
// column, so a new column count assigns existing list entries to other cells.
void CTextTablePainter::SetGrid(int rows, int columns) {
    m_rows = std::max(0, rows);
    m_columns = std::max(0, columns);
}

// The label font is also the fallback for cells without their own font. Only the pointers are
// kept, so the fonts must live as long as they are drawn with.
void CTextTablePainter::SetDefaultFonts(CFont* label, CFont* value) {
    m_labelFont = label;
    m_valueFont = value;
}

void CTextTablePainter::SetCellFonts(const std::vector<CFont*>& fonts, BOOL perColumn) {
    m_fonts = fonts;
    m_fontsPerColumn = perColumn;
}

void CTextTablePainter::SetCellColors(const std::vector<COLORREF>& colours, BOOL perColumn) {
    m_colours = colours;
    m_coloursPerColumn = perColumn;
}

void CTextTablePainter::SetCellFormats(const std::vector<UINT>& formats, BOOL perColumn) {
    m_formats = formats;
    m_formatsPerColumn = perColumn;
}

// Texts run row by row. A list that is too short is allowed: the cells beyond its end count as
// empty.
void CTextTablePainter::SetCellTexts(const std::vector<CString>& texts) { m_texts = texts; }

CFont* CTextTablePainter::CellFont(int row, int column) const {
    // With 3 columns, row 1 and column 2 read entry 5, or entry 2 when the fonts are set per
    // column.
    const size_t i = static_cast<size_t>(m_fontsPerColumn ? column : row * m_columns + column);
    CFont* font = i < m_fonts.size() ? m_fonts[i] : nullptr;
    return font ? font : m_labelFont;
}

COLORREF CTextTablePainter::CellColor(int row, int column) const {
    const size_t i = static_cast<size_t>(m_coloursPerColumn ? column : row * m_columns + column);
    return i < m_colours.size() ? m_colours[i] : kDefaultColor;
}

UINT CTextTablePainter::CellFormat(int row, int column) const {
    const size_t i = static_cast<size_t>(m_formatsPerColumn ? column : row * m_columns + column);
    return i < m_formats.size() ? m_formats[i] : kDefaultFormat;
}

int CTextTablePainter::GetMeasuredWidth(int column) const {
    return column >= 0 && static_cast<size_t>(column) < m_measured.size() ? m_measured[static_cast<size_t>(column)]
                                                                           : 0;
}

CRect CTextTablePainter::GetCellRect(int row, int column) const {
    if (row < 0 || row >= m_rows || column < 0 || static_cast<size_t>(column) >= m_columnRects.size())
        return CRect();
    CRect r = m_columnRects[static_cast<size_t>(column)];
    // m_columnRects holds only the first row, and lower rows are shifted copies: with a row height
    // of 20, row 2 lies 40 lower.
    r.OffsetRect(0, row * m_rowHeight);
    return r;
}

CString CTextTablePainter::FitText(CDC* dc, const CString& text, int width) {
    if (TextWidthIn(dc, text) <= width) return text;
    // Drops one whole character at a time from the end until the rest fits with "..". With digits
    // 8 and dots 4 wide, "12345" in 30 pixels fails as "1234.." (40) and "123.." (32) and is shown
    // as "12.." (24).
    for (int n = CharBoundary(text, text.GetLength() - 1); n > 0; n = CharBoundary(text, n - 1)) {
        const CString shorter = text.Left(n) + "..";
        if (TextWidthIn(dc, shorter) <= width) return shorter;
    }
    if (TextWidthIn(dc, "..") <= width) return "..";
    if (TextWidthIn(dc, ".") <= width) return ".";
    return CString();
}

void CTextTablePainter::LayoutEqualColumns(const CRect& rect) {
    m_columnRects.assign(static_cast<size_t>(m_columns), CRect());
    if (m_columns <= 0) return;
    const int width = rect.Width() / m_columns;
    for (int c = 0; c < m_columns; ++c) {
        const int left = rect.left + c * width;
        // The last column takes the remainder of the division: 100 pixels in three columns give
        // 33, 33 and 34.
        const int right = c == m_columns - 1 ? rect.right : left + width;
        m_columnRects[static_cast<size_t>(c)] = CRect(left, rect.top, right, rect.top + m_rowHeight);
    }
}

// Works in two passes over the cells, since the column widths and the row height must be known
// before the first text is placed.
void CTextTablePainter::Draw(CDC* dc, const CRect& rect) {
    if (!dc || rect.IsRectEmpty() || m_texts.empty() || m_rows <= 0 || m_columns <= 0) return;
    // Without a label font the current font is selected again, which still yields the old font for
    // the restore at the end.
    CFont* old = dc->SelectObject(m_labelFont ? m_labelFont : dc->GetCurrentFont());
    m_wideCharWidth = m_labelFont ? TextWidthIn(dc, "國") : 0;
    if (m_valueFont) dc->SelectObject(m_valueFont);
    m_digitWidth = m_valueFont ? TextWidthIn(dc, "0") : 0;
    // Measure every column from its widest text and the rows from the tallest.
    m_measured.assign(static_cast<size_t>(m_columns), 0);
    int tallest = 0;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const size_t i = static_cast<size_t>(r * m_columns + c);
            const CString text = i < m_texts.size() ? m_texts[i] : CString();
            if (CFont* f = CellFont(r, c)) dc->SelectObject(f);
            // A blank stands in for an empty text, so a row of empty cells keeps its line height
            // while adding nothing to the column width.
            const CSize size = dc->GetTextExtent(text.IsEmpty() ? CString(" ") : text);
            if (!text.IsEmpty())
                m_measured[static_cast<size_t>(c)] = std::max(m_measured[static_cast<size_t>(c)], static_cast<int>(size.cx));
            tallest = std::max(tallest, static_cast<int>(size.cy));
        }
    }
    // Must be set before the layout, because LayoutEqualColumns builds its rectangles with this
    // height and GetCellRect steps by it.
    m_rowHeight = tallest + 4;
    LayoutColumns(rect);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->GetTextColor();
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            CRect cell = GetCellRect(r, c);
            // A row that starts above the bottom edge is still drawn even if it runs past it.
            if (cell.IsRectEmpty() || cell.top >= rect.bottom) continue;
            const size_t i = static_cast<size_t>(r * m_columns + c);
            const CString text = i < m_texts.size() ? m_texts[i] : CString();
            if (text.IsEmpty()) continue;
            // The font must be selected before FitText, which measures with it.
            if (CFont* f = CellFont(r, c)) dc->SelectObject(f);
            dc->SetTextColor(CellColor(r, c));
            const CString shown = FitText(dc, text, std::max(0, cell.Width()));
            if (shown.IsEmpty()) continue;
            dc->DrawText(shown, &cell, CellFormat(r, c) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    }
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    if (old) dc->SelectObject(old);
}
