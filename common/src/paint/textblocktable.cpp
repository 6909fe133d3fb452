// A small table of texts painted into a rectangle (see textblocktable.h).
#include "common/paint/textblocktable.h"

#include "win32/encoding.h"

#include <algorithm>

namespace {

// Paints a grid of texts whose fonts, colours and alignments lie in flat lists, read by cell or,
// when the matching flag is set, by column. Draw measures two sample characters, lets Measure find
// the column widths and LayoutFit place the columns, then paints each column from the top down.
// The setters size their lists by CellCount() and SetCellFonts copies the text font, so dimensions
// come first, then fonts, then the per-cell lists.
constexpr UINT kCalcFlags = DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kDrawFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;   // 0x8024 with the alignment

// DT_CALCRECT draws nothing and only sizes the rectangle, which starts at 0,0, so its width and
// height are those of the text. Without a font the one selected in the DC is used.
CRect Calc(CDC* dc, CFont* font, const CString& text) {
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    CRect r(0, 0, 0, 0);
    dc->DrawText(text, &r, kCalcFlags);
    if (old) dc->SelectObject(old);
    return r;
}

int CharCount(const CString& text) {
    // Counts UTF-16 units instead of bytes, so "國" counts as 1 and not as its 3 UTF-8 bytes.
    return static_cast<int>(win32::Utf8ToUtf16(std::string_view(text.GetString(), text.GetLength())).size());
}

} // namespace

CTextBlockTable::CTextBlockTable(int rows, int columns) {
    // The dimensions must be set before the lists, because CellCount() depends on them.
    SetDimensions(rows, columns);
    m_colours.assign(static_cast<size_t>(CellCount()), kDefaultColour);
    m_alignments.assign(static_cast<size_t>(CellCount()), kDefaultAlignment);
}

// Negative sizes become 0. Lists already filled keep their length, so SetTexts has to follow a
// change of size: Measure and Draw index m_texts directly by cell.
void CTextBlockTable::SetDimensions(int rows, int columns) {
    m_rows = std::max(rows, 0);
    m_columns = std::max(columns, 0);
}

void CTextBlockTable::SetFonts(CFont* textFont, CFont* digitFont) {
    m_textFont = textFont;
    m_digitFont = digitFont;
}

void CTextBlockTable::SetTexts(CStringArray* texts) {
    m_texts.clear();
    const int n = CellCount();
    if (n <= 0 || !texts || texts->GetSize() == 0) return;
    // The list ends up either empty or with exactly one entry per cell. Four texts for a 2 by 3
    // grid get two empty ones added, and surplus texts are ignored.
    for (int i = 0; i < n; ++i) m_texts.push_back(i < texts->GetSize() ? texts->GetAt(i) : CString());
}

// Cells without a font of their own take the text font set at this moment, and a later SetFonts
// does not change them. If no text font is set, the list stays empty and CellFont falls back at
// drawing time.
void CTextBlockTable::SetCellFonts(CPtrArray* fonts, bool perColumn) {
    m_fontPerColumn = perColumn;
    m_fonts.clear();
    const int n = CellCount();
    if (n == 0 || !m_textFont) return;
    for (int i = 0; i < n; ++i)
        m_fonts.push_back(fonts && i < fonts->GetSize() && fonts->GetAt(i) ? static_cast<CFont*>(fonts->GetAt(i))
                                                                            : m_textFont);
}

// A null list resets every cell to the default. With perColumn the list still gets one entry per
// cell, but Draw reads only the first m_columns of them.
void CTextBlockTable::SetColours(const std::vector<COLORREF>* colours, bool perColumn) {
    m_colourPerColumn = perColumn;
    m_colours.clear();
    for (int i = 0; i < CellCount(); ++i)
        m_colours.push_back(colours && i < static_cast<int>(colours->size()) ? (*colours)[static_cast<size_t>(i)]
                                                                              : kDefaultColour);
}

// The values are DrawText alignment flags, which Draw combines with kDrawFlags.
void CTextBlockTable::SetAlignments(const std::vector<int>* alignments, bool perColumn) {
    m_alignPerColumn = perColumn;
    m_alignments.clear();
    for (int i = 0; i < CellCount(); ++i)
        m_alignments.push_back(alignments && i < static_cast<int>(alignments->size())
                                   ? (*alignments)[static_cast<size_t>(i)]
                                   : kDefaultAlignment);
}

CString CTextBlockTable::GetText(int column, int row) const {
    const int i = GetCellIndex(column, row);
    return i >= 0 && i < static_cast<int>(m_texts.size()) ? m_texts[static_cast<size_t>(i)] : CString();
}

CFont* CTextBlockTable::CellFont(int column, int index) const {
    const int i = m_fontPerColumn ? column : index;
    return i >= 0 && i < static_cast<int>(m_fonts.size()) ? m_fonts[static_cast<size_t>(i)] : m_textFont;
}

// Gives each column the width of its longest text and all columns one common height. m_measured
// holds the bare width and m_padded the width with one wide character added, so m_wideSample must
// be set beforehand.
void CTextBlockTable::Measure(CDC* dc) {
    m_measured.clear();
    m_padded.clear();
    int tallest = 0;
    for (int c = 0; c < m_columns; ++c) {
        // The longest text by characters; the first of equal lengths.
        int longest = -1, length = -1;
        for (int r = 0; r < m_rows; ++r) {
            const int n = CharCount(m_texts[static_cast<size_t>(GetCellIndex(c, r))]);
            if (n > length) {
                length = n;
                longest = r;
            }
        }
        CRect widest(0, 0, 0, 0);
        if (longest >= 0) {
            const CString& text = m_texts[static_cast<size_t>(GetCellIndex(c, longest))];
            if (m_fontPerColumn) {
                widest = Calc(dc, CellFont(c, c), text);
            } else {
                // Rows may differ in font, so the column's longest text is measured in each row's
                // font. The widest result counts, while the height is taken from every font tried.
                for (int r = 0; r < m_rows; ++r) {
                    const CRect one = Calc(dc, CellFont(c, GetCellIndex(c, r)), text);
                    if (one.Width() > widest.Width()) widest = one;
                    tallest = std::max(tallest, one.Height());
                }
            }
        }
        tallest = std::max(tallest, widest.Height());
        CRect measured = widest.Width() < 1 ? CRect(0, 0, 0, 0) : widest;
        CRect padded = measured;
        // A column with no text width gets no padding and stays 0 wide, which keeps it out of the
        // sharing in LayoutFit.
        if (!measured.IsRectEmpty()) padded.right += m_wideSample.Width();
        m_measured.push_back(measured);
        m_padded.push_back(padded);
    }
    // The height is known only after the last column. The same height for all makes the rows line
    // up: a tallest text of 16 gives 20.
    for (CRect& r : m_measured) r.bottom = r.top + tallest + 4;
    for (CRect& r : m_padded) r.bottom = r.top + tallest + 4;
}

BOOL CTextBlockTable::LayoutFit(RECT areaIn) {
    const CRect area(areaIn);
    if (m_columns <= 0 || m_padded.empty()) return FALSE;
    int total = 0, sharing = 0;
    for (const CRect& r : m_padded) {
        total += r.Width();
        if (r.Width() >= 1) ++sharing;
    }
    if (total <= 0) return FALSE;
    // Spare width is split evenly among the columns that have any: widths 60, 0 and 40 in an area
    // of 160 leave 60, so they become 90, 0 and 70. When space is short the share is 0 and the
    // columns run past the right edge, where Draw cuts them.
    const int share = area.Width() > total && sharing > 0 ? (area.Width() - total) / sharing : 0;
    m_laidOut.clear();
    int x = area.left;
    for (const CRect& r : m_padded) {
        const int width = r.Width() + (r.Width() >= 1 ? share : 0);
        m_laidOut.emplace_back(x, area.top, x + width, area.top + r.Height());
        x += width;
    }
    return TRUE;
}

BOOL CTextBlockTable::LayoutEqual(RECT areaIn) {
    const CRect area(areaIn);
    if (m_columns <= 0 || m_padded.empty() || area.IsRectEmpty()) return FALSE;
    // The measured widths are ignored here. Division rounds down, so three columns in 100 pixels
    // get 33 each and one pixel stays free at the right.
    const int width = area.Width() / m_columns;
    const int height = m_padded.front().Height();
    m_laidOut.clear();
    for (int c = 0; c < m_columns; ++c)
        m_laidOut.emplace_back(area.left + c * width, area.top, area.left + (c + 1) * width, area.top + height);
    return TRUE;
}

// Needs the cell's font selected and both samples measured. With a digit 8 and a wide character 16
// wide, a text wider than 8 is shown whole above 24 pixels, as ".." from 17 to 24, as "." from 8
// to 16, and not at all below 8.
CString CTextBlockTable::FitCellText(CDC* dc, const CString& text, int width) const {
    if (text.IsEmpty()) return text;
    const int w0 = m_digitSample.Width();
    const int ww = m_wideSample.Width();
    const int t = dc->GetTextExtent(text).cx;
    if (t > w0) {
        if (width > ww && width * 2 <= ww * 3) return "..";
        if (width * 2 > ww * 3) return text;
        if (width < w0) return CString();
        return ".";
    }
    // A text no wider than a digit is shown whole above 8 pixels in the same example, as "." from
    // 4 to 8, and not at all below 4.
    if (width > w0) return text;
    if (width * 2 < w0) return CString();
    return ".";
}

BOOL CTextBlockTable::Draw(CDC* dc, RECT areaIn) {
    const CRect area(areaIn);
    if (!dc || area.IsRectEmpty() || m_texts.empty()) return FALSE;
    // "國" in the text font, "0" in the digit font.
    m_wideSample = Calc(dc, m_textFont, "國");
    m_digitSample = Calc(dc, m_digitFont, "0");
    Measure(dc);
    if (!m_padded.empty()) {
        // LayoutFit leaves m_laidOut untouched when it fails, so without this the columns of an
        // earlier call would be drawn again.
        m_laidOut.clear();
        LayoutFit(area);
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->GetTextColor();
    CFont* oldFont = nullptr;
    for (int c = 0; c < m_columns && c < static_cast<int>(m_laidOut.size()); ++c) {
        CRect cell = m_laidOut[static_cast<size_t>(c)];
        if (cell.left >= area.right) break;
        cell.right = std::min(cell.right, area.right);
        // Only rows that fit completely are drawn: with rows 20 high, an area of 50 shows two.
        for (int r = 0; r < m_rows && cell.bottom <= area.bottom; ++r) {
            const int index = GetCellIndex(c, r);
            CFont* font = CellFont(c, index);
            CFont* previous = font ? dc->SelectObject(font) : nullptr;
            // Only the first selection returns the DC's own font; later ones return the font of
            // the cell before. That first one is kept for the restore at the end.
            if (!oldFont) oldFont = previous;
            const int a = m_alignPerColumn ? c : index;
            const int align = a < static_cast<int>(m_alignments.size()) ? m_alignments[static_cast<size_t>(a)]
                                                                         : kDefaultAlignment;
            const int k = m_colourPerColumn ? c : index;
            dc->SetTextColor(k < static_cast<int>(m_colours.size()) ? m_colours[static_cast<size_t>(k)]
                                                                      : kDefaultColour);
            const CString shown = FitCellText(dc, m_texts[static_cast<size_t>(index)], cell.Width());
            CRect box = cell;
            dc->DrawText(shown, &box, static_cast<UINT>(align) | kDrawFlags);
            cell.OffsetRect(0, cell.Height());
        }
    }
    if (oldFont) dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    return TRUE;
}
