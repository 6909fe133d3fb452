// The caption and value grid: layout of the cells in rows, captions aligned
// per grid column, values after them.
#include "panes/shared/captionvaluegrid.h"

#include "dizi/fontref.h"
#include "win32/gdi.h"

#include <algorithm>

namespace {

// Measures in the given font and puts the previous one back. A null font means the font already
// selected in the DC.
CSize Extent(CDC* dc, CFontRef* font, const CString& text) {
    if (text.IsEmpty()) return CSize(0, 0);
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    CSize size = dc->GetTextExtent(text);
    if (old) dc->SelectObject(old);
    return size;
}

// The rectangle is taken by value because DrawText wants one it may write to. An empty text or a
// rectangle without width draws nothing, which covers cells whose caption leaves no room for the
// value.
void DrawIn(CDC* dc, CFontRef* font, const CString& text, CRect rect, UINT format) {
    if (text.IsEmpty() || rect.right <= rect.left) return;
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    dc->DrawText(text, &rect, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (old) dc->SelectObject(old);
}

} // namespace

// Stores the numbers unchecked; Draw clamps them. It has to come before SetTexts, which sizes its
// arrays by m_nCellCount.
void CCaptionValueGrid::SetLayout(int cellsPerRow, int cellCount, int mode) {
    m_nCellsPerRow = cellsPerRow;
    m_nCellCount = cellCount;
    m_nMode = mode;
}

// Fits the caller's lists to the cell count. Surplus entries are ignored; with 3 cells and 2
// values, cell 2 gets an empty text. A null or short colour list leaves kDefaultColor in the rest.
void CCaptionValueGrid::SetTexts(const std::vector<CString>* values, const std::vector<COLORREF>* colors) {
    const std::size_t n = static_cast<std::size_t>(std::max(m_nCellCount, 0));
    m_values.assign(n, CString());
    m_colors.assign(n, kDefaultColor);
    for (std::size_t i = 0; i < n; ++i) {
        if (values && i < values->size()) m_values[i] = (*values)[i];
        if (colors && i < colors->size()) m_colors[i] = (*colors)[i];
    }
}

// Answers from the layout of the last Draw; before that, or for a cell out of range, the rectangle
// is empty.
CRect CCaptionValueGrid::GetCaptionRect(int cell) const {
    return cell >= 0 && cell < static_cast<int>(m_captionRects.size()) ? m_captionRects[cell] : CRect();
}

CRect CCaptionValueGrid::GetValueRect(int cell) const {
    return cell >= 0 && cell < static_cast<int>(m_valueRects.size()) ? m_valueRects[cell] : CRect();
}

// Lays out and paints in one pass, and records the rectangles that GetCaptionRect and GetValueRect
// return. They are cleared first, so an early return leaves none from a previous layout.
void CCaptionValueGrid::Draw(const CRect& rect, CDC* dc, CFontRef* captionFont, CFontRef* valueFont,
                             UINT firstCaptionId, int plain) {
    m_captionRects.clear();
    m_valueRects.clear();
    const int count = std::max(m_nCellCount, 0);
    if (!dc || count == 0 || rect.Width() <= 0 || rect.Height() <= 0) return;
    if (static_cast<int>(m_values.size()) < count) SetTexts(&m_values, &m_colors);

    // At least one cell per row, since this number is a divisor below.
    const int perRow = std::max(m_nCellsPerRow, 1);
    // Rounds up: 7 cells at 3 per row give (7 + 2) / 3 = 3 rows, the last one partly filled.
    const int rows = (count + perRow - 1) / perRow;
    const int cellWidth = rect.Width() / perRow;
    const int rowHeight = rect.Height() / rows;
    // The side margin of a cell is half the width of a digit, but at least 2 pixels.
    const int gap = std::max(Extent(dc, valueFont, "8").cx / 2, 2);

    // Captions, and the widest caption of each grid column.
    std::vector<CString> captions(static_cast<std::size_t>(count));
    std::vector<int> captionWidth(static_cast<std::size_t>(perRow), 0);
    for (int i = 0; i < count; ++i) {
        CString text;
        // An id of 0 means no captions. The column widths then stay 0 and the values take the
        // whole cell.
        if (firstCaptionId != 0) text.LoadString(firstCaptionId + static_cast<UINT>(i));
        if (!text.IsEmpty()) text += "：";
        captions[static_cast<std::size_t>(i)] = text;
        int& widest = captionWidth[static_cast<std::size_t>(i % perRow)];
        widest = std::max(widest, static_cast<int>(Extent(dc, captionFont, text).cx));
    }

    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->GetTextColor();
    m_captionRects.resize(static_cast<std::size_t>(count));
    m_valueRects.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int column = i % perRow, row = i / perRow;
        // The last column runs to rect.right and so takes up the remainder of the division: a
        // width of 100 in 3 columns gives 33, 33 and 34.
        CRect cell(rect.left + column * cellWidth, rect.top + row * rowHeight,
                   column == perRow - 1 ? rect.right : rect.left + (column + 1) * cellWidth,
                   rect.top + (row + 1) * rowHeight);
        cell.DeflateRect(gap, 0);
        // All captions of a column get the width of its widest one, which lines up the values. The
        // limit at cell.right keeps a long caption inside its cell.
        CRect caption(cell.left, cell.top, std::min(cell.left + captionWidth[static_cast<std::size_t>(column)], cell.right),
                      cell.bottom);
        CRect value(caption.right, cell.top, cell.right, cell.bottom);
        m_captionRects[static_cast<std::size_t>(i)] = caption;
        m_valueRects[static_cast<std::size_t>(i)] = value;

        // The cell's colour applies to its caption as well as to its value.
        dc->SetTextColor(m_colors[static_cast<std::size_t>(i)]);
        DrawIn(dc, captionFont, captions[static_cast<std::size_t>(i)], caption, DT_LEFT);
        DrawIn(dc, valueFont, m_values[static_cast<std::size_t>(i)], value, m_nMode == 1 ? DT_LEFT : DT_RIGHT);
    }
    // The frame comes after the cells so that it lies on top; it takes the colour of cell 0.
    if (!plain) {
        CBrush frame(m_colors.empty() ? kDefaultColor : m_colors.front());
        CRect box(rect);
        dc->FrameRect(&box, &frame);
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
}
