// The summary grid of the account-query report windows: entries laid out down
// the columns, values abbreviated where the room runs short.
#include "info/summarygrid.h"

#include "dizi/fontref.h"
#include "win32/gdi.h"
#include "win32/msgbox.h"

#include <algorithm>
#include <new>

namespace {

CSize Extent(CDC* dc, CFontRef* font, const CString& text) {
    if (text.IsEmpty()) return CSize(0, 0);
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    CSize size = dc->GetTextExtent(text);
    if (old) dc->SelectObject(old);
    return size;
}

// Paints a text single-line on the bottom line of an area whose right edge is
// clipped to the panel's.
void Paint(CDC* dc, CFontRef* font, const CString& text, CRect area, const CRect& panel, UINT align) {
    area.right = std::min(area.right, panel.right);
    if (text.IsEmpty() || area.left >= panel.right || area.top >= panel.bottom || area.right <= area.left) return;
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    dc->DrawText(text, &area, align | DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (old) dc->SelectObject(old);
}

void Offset(CSummaryGrid::Entry& e, int dx, int dy) {
    e.LabelRect.OffsetRect(dx, dy);
    e.SeparatorRect.OffsetRect(dx, dy);
    e.FirstRect.OffsetRect(dx, dy);
    e.SecondRect.OffsetRect(dx, dy);
}

} // namespace

int CSummaryGrid::SetLayout(int columns, int entries, int divisor) {
    m_nColumns = columns;
    m_nEntries = entries;
    m_nAskedEntries = entries;
    m_nDivisor = divisor;
    return 1;
}

int CSummaryGrid::SetTexts(const std::vector<CString>* firstValues, const std::vector<CString>* secondValues,
                           const std::vector<COLORREF>* colors) {
    const int n = std::max(m_nEntries, 3);
    const int asked = m_nAskedEntries;
    try {
        m_entries.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Error : Insufficient memory", MB_OK);
        return 0;
    }
    m_bNoFirst = firstValues == nullptr;
    m_bNoSecond = secondValues == nullptr;
    for (int i = 0; i < n; ++i) {
        Entry& e = m_entries[static_cast<std::size_t>(i)];
        const auto at = static_cast<std::size_t>(i);
        const bool own = i < asked;
        e.First = own && firstValues && at < firstValues->size() ? (*firstValues)[at] : CString();
        e.Second = own && secondValues && at < secondValues->size() ? (*secondValues)[at] : CString();
        e.Color = own && colors && at < colors->size() ? (*colors)[at] : kDefaultColor;
    }
    m_nColumns = std::max(m_nColumns, 3);
    return 1;
}

CString CSummaryGrid::FitFirstValue(const CString& value, int textWidth, int room, int unit) {
    if (textWidth < 3 * unit) {
        if (room <= unit - 2) return CString();
        if (room <= unit) return ".";
        return value;
    }
    if (room > 2 * unit && room < 4 * unit) return "..";
    if (room <= unit - 2) return CString();
    if (room <= 2 * unit) return ".";
    return value;
}

int CSummaryGrid::Draw(const CRect& rect, CDC* dc, CFontRef* labelFont, CFontRef* valueFont, UINT firstLabelId) {
    if (!dc) return 1;
    m_nEntries = std::max(m_nEntries, 3);
    const int n = m_nEntries;
    if (static_cast<int>(m_entries.size()) < n) {
        const int keep = static_cast<int>(m_entries.size());
        m_entries.resize(static_cast<std::size_t>(n));
        for (int i = keep; i < n; ++i) m_entries[static_cast<std::size_t>(i)].Color = kDefaultColor;
    }
    const int c = std::max(m_nColumns, 3);

    // Labels from consecutive ids, one per entry the caller asked for.
    UINT id = firstLabelId;
    for (int i = 0; i < n; ++i) {
        Entry& e = m_entries[static_cast<std::size_t>(i)];
        e.Label.Empty();
        if (i < m_nAskedEntries && id != 0) e.Label.LoadString(id++);
    }

    const int labelUnit = std::max(static_cast<int>(Extent(dc, labelFont, "國").cx), 1);
    const int valueUnit = std::max(static_cast<int>(Extent(dc, valueFont, "(").cx), 1);
    const int perColumn = std::max(n / c, 1);
    auto columnOf = [&](int i) { return std::min(i / perColumn, c - 1); };

    // Widest label and values of each column, and the row height.
    std::vector<int> wideLabel(static_cast<std::size_t>(c), 0), wideFirst(static_cast<std::size_t>(c), 0),
        wideSecond(static_cast<std::size_t>(c), 0);
    int rowHeight = 0;
    for (int i = 0; i < n; ++i) {
        const Entry& e = m_entries[static_cast<std::size_t>(i)];
        const auto col = static_cast<std::size_t>(columnOf(i));
        const CSize label = Extent(dc, labelFont, e.Label.IsEmpty() ? CString("國") : e.Label);
        wideLabel[col] = std::max(wideLabel[col], e.Label.IsEmpty() ? 0 : static_cast<int>(label.cx));
        rowHeight = std::max(rowHeight, static_cast<int>(label.cy));
        if (!m_bNoFirst) {
            const CSize first = Extent(dc, valueFont, e.First.IsEmpty() ? CString("8") : e.First);
            wideFirst[col] = std::max(wideFirst[col], e.First.IsEmpty() ? 0 : static_cast<int>(first.cx));
            rowHeight = std::max(rowHeight, static_cast<int>(first.cy));
        }
        if (!m_bNoSecond) wideSecond[col] = std::max(wideSecond[col], static_cast<int>(Extent(dc, valueFont, e.Second).cx));
    }

    const int columnWidth = rect.Width() / c;
    const int divisor = std::max(m_nDivisor, 1);
    // Where each column's label starts and how wide its areas are. A column
    // starts at its share of the panel, or further right when the values of
    // the column before it reach that far: columns never overlap.
    struct Column {
        int left = 0, labelWidth = 0, firstWidth = 0, secondWidth = 0;
    };
    std::vector<Column> cols(static_cast<std::size_t>(c));
    int previousEnd = rect.left;
    for (int k = 0; k < c; ++k) {
        Column& col = cols[static_cast<std::size_t>(k)];
        const auto at = static_cast<std::size_t>(k);
        col.left = rect.left + k * columnWidth;
        if (k > 0) col.left = std::max(col.left, previousEnd + labelUnit);
        col.labelWidth = wideLabel[at] + labelUnit;
        if (!m_bNoFirst) {
            col.firstWidth = m_bNoSecond ? columnWidth - col.labelWidth - valueUnit - labelUnit
                                         : (columnWidth - divisor * valueUnit - col.labelWidth - labelUnit) / divisor;
            col.firstWidth = std::max(col.firstWidth, wideFirst[at]);
        }
        col.secondWidth = m_bNoSecond ? 0 : wideSecond[at] + (m_bNoFirst ? 0 : 2 * valueUnit);
        previousEnd = col.left + col.labelWidth + col.firstWidth;
        if (!m_bNoSecond) previousEnd += (m_bNoFirst ? 0 : valueUnit) + col.secondWidth;
    }
    m_nColumn2Left = std::max(cols[1].left - rect.left, 0);
    m_nColumn3Left = std::max(cols[2].left - rect.left, 0);

    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->GetTextColor();
    for (int i = 0; i < n; ++i) {
        Entry& e = m_entries[static_cast<std::size_t>(i)];
        const int column = columnOf(i);
        const Column& col = cols[static_cast<std::size_t>(column)];
        const int row = i - column * perColumn;
        const int top = rect.top + row * rowHeight;
        const int ownLabel = static_cast<int>(Extent(dc, labelFont, e.Label).cx);

        e.LabelRect = CRect(col.left, top, col.left + col.labelWidth, top + rowHeight);
        e.SeparatorRect = CRect(col.left + ownLabel, top, col.left + ownLabel + labelUnit, top + rowHeight);
        e.FirstRect = CRect(e.LabelRect.right, top, e.LabelRect.right + col.firstWidth, top + rowHeight);
        const int secondLeft = m_bNoFirst ? e.LabelRect.right : e.FirstRect.right + valueUnit;
        e.SecondRect = CRect(secondLeft, top, secondLeft + col.secondWidth, top + rowHeight);
        // The sixth entry of a six-entry grid sits one pixel lower.
        if (i == 5 && n <= 6) Offset(e, 0, 1);
        DrawEntry(rect, dc, labelFont, valueFont, i, valueUnit);
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    return 1;
}

void CSummaryGrid::DrawEntry(const CRect& panel, CDC* dc, CFontRef* labelFont, CFontRef* valueFont, int index,
                             int valueUnit) {
    const Entry& e = m_entries[static_cast<std::size_t>(index)];
    const int u = valueUnit;
    dc->SetTextColor(e.Color);

    // Label.
    if (!e.Label.IsEmpty()) {
        const int w = panel.right - e.LabelRect.left;
        if (w > 2 * u)
            Paint(dc, labelFont, e.Label, e.LabelRect, panel, DT_LEFT);
        else if (w > u)
            Paint(dc, labelFont, ".", e.LabelRect, panel, DT_RIGHT);
    }
    // Separator.
    if (!e.Label.IsEmpty()) {
        const int w = panel.right - e.SeparatorRect.left;
        if (w > u) {
            if (w - u < u - 2)
                Paint(dc, labelFont, ".", e.SeparatorRect, panel, DT_RIGHT);
            else
                Paint(dc, labelFont, ":", e.SeparatorRect, panel, DT_CENTER);
        }
    }
    // First value.
    if (!m_bNoFirst && !e.First.IsEmpty()) {
        const int w = panel.right - e.FirstRect.left;
        const CString shown = FitFirstValue(e.First, static_cast<int>(Extent(dc, valueFont, e.First).cx), w, u);
        if (shown == e.First)
            Paint(dc, valueFont, shown, e.FirstRect, panel, m_bNoSecond ? DT_LEFT : DT_RIGHT);
        else
            Paint(dc, valueFont, shown, e.FirstRect, panel, DT_RIGHT);
    }
    // Second value.
    if (!m_bNoSecond && !e.Second.IsEmpty()) {
        const int w = panel.right - e.SecondRect.left;
        if (w <= u - 2) return;
        // A "." in place of the value stands right-aligned like every mark.
        const bool dot = m_bNoFirst ? w < u : w <= u;
        if (dot)
            Paint(dc, valueFont, ".", e.SecondRect, panel, DT_RIGHT);
        else
            Paint(dc, valueFont, m_bNoFirst ? e.Second : "(" + e.Second + ")", e.SecondRect, panel, DT_LEFT);
    }
}
