// The labelled summary of the account query report windows.
#include "panes/quotelist/querysummarypanel.h"

#include "resources/strings.h"
#include "win32/afxwin.h"
#include "win32/msgbox.h"

#include <algorithm>
#include <initializer_list>
#include <new>

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);

// The rectangle starts at 0, 0, so only its width and height carry meaning.
CRect Measure(CDC* dc, CFont* font, const CString& text) {
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    CRect calc(0, 0, 0, 0);
    dc->DrawText(text, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    if (old) dc->SelectObject(old);
    return calc;
}

// The wider of two extents, its height with it.
void Widen(CRect& widest, const CRect& extent) {
    // On equal widths the later extent wins. The height belongs to the widest text and is not a
    // maximum of its own.
    if (extent.Width() >= widest.Width()) widest = extent;
}

// The box is taken by value, so the caller's rectangle stays as it was whatever DrawText does with
// its argument.
void Paint(CDC* dc, CFont* font, const CString& text, CRect box, UINT format) {
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    dc->DrawText(text, &box, format | DT_SINGLELINE | DT_NOPREFIX);
    if (old) dc->SelectObject(old);
}

// Paints a text and remembers what was painted.
void Put(CString& painted, const CString& text, CDC* dc, CFont* font, const CRect& box, UINT format) {
    painted = text;
    Paint(dc, font, text, box, format);
}

void MoveAll(std::initializer_list<CRect*> boxes, int dx, int dy) {
    for (CRect* box : boxes) box->OffsetRect(dx, dy);
}

} // namespace

// Draw raises m_nEntries to at least 3, so the requested count is kept separately; entries beyond
// it stay blank.
BOOL CQuerySummaryPanel::SetLayout(int columns, int entries, int divisor) {
    m_nColumns = columns;
    m_nEntries = entries;
    m_nAskedEntries = entries;
    m_nDivisor = divisor;
    return TRUE;
}

// Copies the texts and colors and sizes all working vectors. A null array hides that value
// throughout the panel and empties its stored texts. Entries beyond the requested count get empty
// texts and the default blue.
BOOL CQuerySummaryPanel::SetData(const CStringArray* first, const CStringArray* second,
                                 const std::vector<COLORREF>* colors) {
    const int asked = m_nAskedEntries;
    // Draw works on columns 0 to 2 whatever the layout says, so at least three of each must exist.
    const size_t n = static_cast<size_t>(std::max(m_nEntries, 3));
    const size_t c = static_cast<size_t>(std::max(m_nColumns, 3));
    const auto element = [](const CStringArray* values, size_t i) {
        // Arrays shorter than the entry count read as empty strings past their end.
        return static_cast<INT_PTR>(i) < values->GetSize() ? values->GetAt(static_cast<INT_PTR>(i)) : CString();
    };
    try {
        m_labels.resize(n);
        m_first.resize(n);
        m_second.resize(n);
        m_entryLabel.resize(n);
        m_entryFirst.resize(n);
        m_entrySecond.resize(n);
        m_columnLabel.resize(c);
        m_columnFirst.resize(c);
        m_columnSecond.resize(c);
        m_colors.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const bool asks = static_cast<int>(i) < asked;
            if (!first) {
                m_bNoFirst = 1;
                m_first[i].Empty();
            } else {
                m_first[i] = asks ? element(first, i) : CString();
                m_bNoFirst = 0;
            }
            if (!second) {
                m_bNoSecond = 1;
                m_second[i].Empty();
            } else {
                m_second[i] = asks ? element(second, i) : CString();
                m_bNoSecond = 0;
            }
            m_colors[i] = colors && asks && i < colors->size() ? (*colors)[i] : kBlue;
        }
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Error : Insufficient memory", MB_OK);
        return FALSE;
    }
    // Stored only after every allocation succeeded; on failure the column count keeps its old
    // value.
    m_nColumns = static_cast<int>(c);
    return TRUE;
}

// Measures first, then places column 1, trims it for the benefit of the other two, and finally
// walks the entries while shifting one set of boxes down and across. DrawEntry does the painting.
// A null device context or a failed allocation paints nothing and still returns TRUE.
BOOL CQuerySummaryPanel::Draw(const RECT& rect, CDC* dc, CFont* labelFont, CFont* valueFont, UINT firstLabelId) {
    if (!dc) return TRUE;
    m_nEntries = std::max(m_nEntries, 3);
    if (static_cast<int>(m_labels.size()) != m_nEntries || static_cast<int>(m_columnLabel.size()) < 3) {
        const int noFirst = m_bNoFirst, noSecond = m_bNoSecond;
        // SetData writes to these same members while reading its arguments, so it is given copies.
        // The two flags are read beforehand because they decide which arguments are passed as
        // null.
        const std::vector<CString> first = m_first, second = m_second;
        const std::vector<COLORREF> colors = m_colors;
        CStringArray a, b;
        for (const CString& v : first) a.Add(v);
        for (const CString& v : second) b.Add(v);
        if (!SetData(noFirst ? nullptr : &a, noSecond ? nullptr : &b, colors.empty() ? nullptr : &colors))
            return TRUE;
    }
    const int entries = m_nEntries;
    const int columns = std::max(m_nColumns, 3);
    const bool showFirst = !m_bNoFirst;
    const bool showSecond = !m_bNoSecond;
    const CRect panel(rect);
    m_painted.assign(static_cast<size_t>(entries), Painted());

    // 1. The labels, one string id after another.
    UINT id = firstLabelId;
    for (int i = 0; i < entries; ++i) {
        CString& label = m_labels[static_cast<size_t>(i)];
        // A first id of 0 is never advanced, so it leaves all labels blank.
        if (i >= m_nAskedEntries || id == 0) {
            label.Empty();
        } else {
            label = CStrUtil::LoadResourceString(id);
            ++id;
        }
    }
    // 2. Their extents.
    for (int i = 0; i < entries; ++i) {
        const size_t e = static_cast<size_t>(i);
        m_entryLabel[e] = Measure(dc, labelFont, m_labels[e]);
        m_entryFirst[e] = showFirst ? Measure(dc, valueFont, m_first[e]) : CRect();
        m_entrySecond[e] = showSecond ? Measure(dc, valueFont, m_second[e]) : CRect();
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // 3. The units.
    const CSize labelUnit = Measure(dc, labelFont, "國").Size();
    const CSize valueUnit = Measure(dc, valueFont, "(").Size();
    const int lu = labelUnit.cx;
    const int vu = valueUnit.cx;
    // 4. The columns' widest texts.
    const int k = entries / columns;
    for (int col = 0; col < 3; ++col) {
        CRect& lbl = m_columnLabel[static_cast<size_t>(col)];
        CRect& fst = m_columnFirst[static_cast<size_t>(col)];
        CRect& snd = m_columnSecond[static_cast<size_t>(col)];
        lbl = fst = snd = CRect();
        const int from = k > 1 ? col * k : col;
        const int to = k > 1 ? std::min(from + k, entries) : from + 1;
        for (int i = from; i < to && i < entries; ++i) {
            const size_t e = static_cast<size_t>(i);
            Widen(lbl, m_entryLabel[e]);
            if (showFirst) Widen(fst, m_entryFirst[e]);
            if (showSecond) Widen(snd, m_entrySecond[e]);
        }
    }
    const auto width = [](const std::vector<CRect>& v, int col) { return v[static_cast<size_t>(col)].Width(); };
    // 5. The row height.
    const int rowHeight = std::max(m_columnLabel[0].Height(), showFirst ? m_columnFirst[0].Height() : 0);
    // 6. Column 1.
    const int columnWidth = panel.Width() / columns;
    const int divisor = std::max(m_nDivisor, 1);
    // The width one value may take in a column once the label and the spacing are paid for. With a
    // column of 200, label 48, lu = 12, vu = 5 and divisor 2, this is (200 - 10 - 60) / 2 = 65;
    // without a second value it is 200 - 48 - 5 - 12 = 135. It can turn negative in a narrow
    // panel, which is why placeValues takes the maximum with the text width.
    const auto share = [&](int col) {
        const int lw = width(m_columnLabel, col);
        return showSecond ? (columnWidth - divisor * vu - lw - lu) / divisor : columnWidth - lw - vu - lu;
    };
    CRect label(panel.left, panel.top, panel.left + width(m_columnLabel, 0) + lu, panel.top + rowHeight);
    CRect separator, first, second;
    // Derives both value boxes from the current label box, so label must be final before each
    // call. A hidden value gets a box of zero width, and a hidden first value lets the second
    // start right at the label.
    const auto placeValues = [&](int col) {
        first = CRect(label.right, label.top, label.right + std::max(share(col), width(m_columnFirst, col)),
                      label.bottom);
        if (!showFirst) first.right = first.left;
        const int secondLeft = showFirst ? first.right + vu : label.right;
        // Beside a first value the second is painted in parentheses, which adds two units to its
        // width.
        const int secondWidth =
            std::max(share(col), width(m_columnSecond, col) + (showFirst ? 2 * vu : 0));
        second = CRect(secondLeft, label.top, secondLeft + secondWidth, label.bottom);
        if (!showSecond) second.right = second.left;
    };
    placeValues(0);
    // 7. Room for columns 2 and 3: column 1's values give up what is missing.
    const int rest = width(m_columnLabel, 1) + width(m_columnLabel, 2) + width(m_columnFirst, 1) +
                     width(m_columnFirst, 2) + width(m_columnSecond, 0) + width(m_columnSecond, 1) +
                     width(m_columnSecond, 2) + 2 * lu;
    // Two thresholds make the first value shrink before the second. With rest = 250 and vu = 5
    // they are 305 and 290: a panel of 295 takes 10 pixels from the first value only, a panel of
    // 280 takes 25 from the first and 10 from the second.
    const int wide = 11 * vu + rest;
    const int narrow = 8 * vu + rest;
    if (panel.Width() < wide && showFirst) {
        const int missing = wide - panel.Width();
        // Only slack is given up; the box never gets narrower than the column's widest first
        // value.
        first.right = std::max(first.left + width(m_columnFirst, 0), first.right - missing);
        if (showSecond) {
            // The second box slides left with the first, keeping one unit between them.
            const int moved = second.left - (first.right + vu);
            second.OffsetRect(-moved, 0);
        }
    }
    if (panel.Width() < narrow && showSecond) {
        const int missing = narrow - panel.Width();
        second.right = std::max(second.left + width(m_columnSecond, 0) + (showFirst ? 2 * vu : 0),
                                second.right - missing);
    }
    // 8. The entries, down the columns.
    m_nColumn2Left = m_nColumn3Left = 0;
    for (int i = 0; i < entries; ++i) {
        const int col = k > 0 && i >= 2 * k ? 2 : (k > 0 && i >= k ? 1 : 0);
        if (k > 0 && (i == k || i == 2 * k)) {
            // Has to be taken before the boxes move, while they still describe the column just
            // finished.
            const int valuesRight = std::max({label.right, showFirst ? first.right : 0, showSecond ? second.right : 0});
            MoveAll({&label, &separator, &first, &second}, columnWidth, 0);
            // With several rows the boxes stand below the last entry and must return to the top
            // row. With one row they never left it.
            if (k > 1) MoveAll({&label, &separator, &first, &second}, 0, panel.top - label.top);
            // The new column starts at its share of the panel, pulled left so
            // that its label and values stay inside the panel, but never
            // over the previous column's values.
            const int needs = width(m_columnLabel, col) + lu + (showFirst ? width(m_columnFirst, col) : 0) +
                              (showSecond ? width(m_columnSecond, col) + (showFirst ? 3 * vu : 0) : 0);
            // With a panel edge of 600, needs = 230 and a label moved to 400, the column is pulled
            // to 370. If the previous values end at 380 and vu = 5, it starts at 385 instead and
            // may run past the edge.
            const int left = std::max(std::min(label.left, panel.right - needs), valuesRight + vu);
            label.left = left;
            label.right = left + width(m_columnLabel, col) + lu;
            placeValues(col);
            (col == 1 ? m_nColumn2Left : m_nColumn3Left) = std::max(0, label.left);
        }
        // Applies only to the last of exactly six entries, which sits one pixel lower.
        if (i == 5 && entries <= 6) MoveAll({&label, &separator, &first, &second}, 0, 1);
        const int labelWidth = Measure(dc, labelFont, m_labels[static_cast<size_t>(i)]).Width();
        // Placed behind this entry's own label text, so the colon follows the label instead of
        // lining up down the column.
        separator = CRect(label.left + labelWidth, label.top, label.left + labelWidth + lu, label.bottom);
        DrawEntry(panel, dc, labelFont, valueFont, label, separator, first, second, valueUnit, labelUnit, i);
        if (k > 1) MoveAll({&label, &separator, &first, &second}, 0, rowHeight);
    }
    dc->SetBkMode(oldMode);
    return TRUE;
}

// Paints the label, separator and values of one entry, each judged by the room between its left
// edge and the panel's right edge. Too little room turns a text into dots and then into nothing.
// What was painted is kept in m_painted; a box is recorded even when the room was too small for
// any text.
void CQuerySummaryPanel::DrawEntry(const CRect& panel, CDC* dc, CFont* labelFont, CFont* valueFont,
                                   const CRect& labelBox, const CRect& separatorBox, const CRect& firstBox,
                                   const CRect& secondBox, const CSize& valueUnit, const CSize&, int entry) {
    if (!dc || entry < 0 || entry >= static_cast<int>(m_labels.size())) return;
    const size_t e = static_cast<size_t>(entry);
    if (m_painted.size() <= e) m_painted.resize(e + 1);
    Painted& painted = m_painted[e];
    // Clears the record first, so parts skipped below do not keep the texts of an earlier
    // painting.
    painted = Painted();
    const int u = valueUnit.cx;
    const auto clip = [&](CRect box) {
        box.right = std::min(box.right, panel.right);
        return box;
    };
    // Only the left and top edges are tested: an entry that starts inside the panel is painted
    // even if its box reaches below the bottom.
    const auto inside = [&](const CRect& box) { return box.left < panel.right && box.top < panel.bottom; };
    constexpr UINT kRight = DT_RIGHT | DT_BOTTOM;
    constexpr UINT kText = DT_BOTTOM | DT_END_ELLIPSIS;
    dc->SetTextColor(m_colors[e]);

    const CString& label = m_labels[e];
    if (inside(labelBox) && !label.IsEmpty()) {
        const int w = panel.right - labelBox.left;
        const CRect box = clip(labelBox);
        // With u = 5, a room of 12 shows the label, 8 a dot and 4 nothing. The measure is the
        // value font's unit, although the label font paints.
        if (w > 2 * u) Put(painted.label, label, dc, labelFont, box, DT_LEFT | kText);
        else if (w > u) Put(painted.label, ".", dc, labelFont, box, kRight);
        painted.labelBox = box;
    }
    if (inside(separatorBox) && !label.IsEmpty()) {
        const int w = panel.right - separatorBox.left;
        const CRect box = clip(separatorBox);
        if (w > u) {
            // With u = 6, a room of 7 to 9 gives a dot, and from 10 on the colon is drawn.
            if (w - u < u - 2) Put(painted.separator, ".", dc, labelFont, box, kRight);
            else Put(painted.separator, ":", dc, labelFont, box, DT_CENTER | DT_BOTTOM);
        }
        painted.separatorBox = box;
    }
    const CString& first = m_first[e];
    if (!m_bNoFirst && inside(firstBox) && !first.IsEmpty()) {
        const int w = panel.right - firstBox.left;
        const CRect box = clip(firstBox);
        // Beside a second value the first is right-aligned, so that it ends next to the
        // parentheses; alone it stays left, next to its label.
        const UINT align = m_bNoSecond ? DT_LEFT : DT_RIGHT;
        // A text narrower than three units is drawn as soon as there is more than one unit of
        // room, since an ellipsis would save little.
        if (Measure(dc, valueFont, first).Width() < 3 * u) {
            if (w > u) Put(painted.first, first, dc, valueFont, box, align | kText);
            else if (w > u - 2) Put(painted.first, ".", dc, valueFont, box, kRight);
        } else {
            // Longer texts pass through two stages. With u = 5, a room of 4 to 10 gives one dot,
            // 11 to 19 two dots, and from 20 on the text itself, with an ellipsis if it does not
            // fit.
            if (w > 2 * u && w < 4 * u) Put(painted.first, "..", dc, valueFont, box, kRight);
            else if (w >= 4 * u) Put(painted.first, first, dc, valueFont, box, align | kText);
            else if (w > u - 2) Put(painted.first, ".", dc, valueFont, box, kRight);
        }
        painted.firstBox = box;
    }
    const CString& second = m_second[e];
    if (!m_bNoSecond && inside(secondBox) && !second.IsEmpty()) {
        const int w = panel.right - secondBox.left;
        const CRect box = clip(secondBox);
        if (w > u - 2) {
            // At a room of exactly one unit a lone second value is still drawn as text, while one
            // in parentheses becomes a dot.
            const bool dot = m_bNoFirst ? w < u : w <= u;
            const CString text = dot ? CString(".") : (m_bNoFirst ? second : "(" + second + ")");
            // The record holds the text as painted, including the parentheses or the dot, not the
            // stored value.
            painted.second = text;
            Paint(dc, valueFont, text, box, dot ? kRight : DT_LEFT | kText);
        }
        painted.secondBox = box;
    }
}
