// The summary block of the account-query report windows.
#include "panes/quotelist/querysummaryblock.h"

#include "resources/strings.h"
#include "win32/afxwin.h"
#include "win32/msgbox.h"

#include <algorithm>
#include <new>

namespace {

// A COLORREF keeps red in its lowest byte and blue in its third, so 0xFF0000 is blue here and
// 0x000000FF below is red.
constexpr COLORREF kDefaultColor = 0xFF0000;   // blue
constexpr COLORREF kRed = 0x000000FF;

// Without a font, the text is measured in whatever font the device context holds. DT_NOPREFIX
// makes an ampersand count as a character, as it does when labels and values are painted, so
// measured and painted widths agree.
CSize Measure(CDC* dc, CFont* font, const CString& text) {
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    CRect calc(0, 0, 0, 0);
    dc->DrawText(text, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    if (old) dc->SelectObject(old);
    return CSize(calc.Width(), calc.Height());
}

} // namespace

std::pair<int, int> CQuerySummaryBlock::LinesOf(int group) {
    switch (group) {
    case 1: return {0, 2};
    case 2: return {3, 4};
    default: return {5, 7};
    }
}

// Stores the counts only. The vectors are sized in SetItems, which therefore has to follow a
// change of layout.
BOOL CQuerySummaryBlock::SetLayout(int reserved, int lineCount, int groupCount) {
    m_nReserved = reserved;
    m_nLineCount = lineCount;
    m_nGroupCount = groupCount;
    return TRUE;
}

// Null values leave the stored texts and m_bNoValues as they were, while null colors reset every
// line to the default color.
BOOL CQuerySummaryBlock::SetItems(const CStringArray* values, const std::vector<COLORREF>* colors) {
    try {
        const size_t lines = static_cast<size_t>(std::max(m_nLineCount, 0));
        m_labels.resize(lines);
        m_values.resize(lines);
        m_colors.resize(lines);
        m_labelExtents.resize(static_cast<size_t>(std::max(m_nGroupCount, 0)));
        m_valueExtents.resize(static_cast<size_t>(std::max(m_nGroupCount, 0)));
        for (size_t i = 0; i < lines; ++i) {
            if (values) {
                // A value array shorter than the line count is no error: the remaining lines get
                // empty strings.
                m_values[i] = static_cast<INT_PTR>(i) < values->GetSize() ? values->GetAt(static_cast<INT_PTR>(i)) : CString();
                m_bNoValues = 0;
            }
            m_colors[i] = colors && i < colors->size() ? (*colors)[i] : kDefaultColor;
        }
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Error : Insufficient memory", MB_OK);
        return FALSE;
    }
    return TRUE;
}

// Yields the width of the group's widest line together with that same line's height; on equal
// widths the later line wins. The bound on m_nLineCount keeps the fixed group ranges inside the
// vectors when the layout has fewer than eight lines.
CQuerySummaryBlock::Extent CQuerySummaryBlock::MeasureGroup(CDC* dc, CFont* font, int group, bool values) const {
    Extent widest;
    const auto [first, last] = LinesOf(group);
    for (int i = first; i <= last && i < m_nLineCount; ++i) {
        const CSize size = Measure(dc, font, values ? m_values[static_cast<size_t>(i)] : m_labels[static_cast<size_t>(i)]);
        if (size.cx >= widest.width) widest = {static_cast<int>(size.cx), static_cast<int>(size.cy)};
    }
    return widest;
}

// Loads the labels from consecutive string ids, measures the three groups, then paints them left
// to right. m_label and m_value act as a moving cursor: drawLines steps them down, PlaceGroup
// carries them across to the next group, and DrawLine reads them. The groups must therefore be
// placed and drawn in order.
BOOL CQuerySummaryBlock::Draw(const RECT& rect, CDC* dc, CFont* labelFont, CFont* valueFont, UINT firstStringId,
                              int redFlag) {
    if (!dc) return FALSE;
    // Resizing through SetItems with two nulls keeps the value texts that still fit, but puts all
    // colors back to the default.
    if (static_cast<int>(m_labels.size()) != m_nLineCount) SetItems(nullptr, nullptr);
    m_rect = rect;
    for (int i = 0; i < m_nLineCount; ++i)
        m_labels[static_cast<size_t>(i)] = CStrUtil::LoadResourceString(firstStringId + static_cast<UINT>(i));
    m_labelBoxes.assign(static_cast<size_t>(m_nLineCount), CRect());
    m_valueBoxes.assign(static_cast<size_t>(m_nLineCount), CRect());
    m_drawnLabels.assign(static_cast<size_t>(m_nLineCount), CString());
    m_drawnValues.assign(static_cast<size_t>(m_nLineCount), CString());
    m_drawnValueColors.assign(static_cast<size_t>(m_nLineCount), 0);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // The units of the layout: m_w and m_h are the cell of one full-width character in the label
    // font, m_p the width of a parenthesis in the value font.
    const CSize wide = Measure(dc, labelFont, "國");
    m_w = wide.cx;
    m_h = wide.cy;
    m_p = Measure(dc, valueFont, "(").cx;
    for (int g = 1; g <= 3 && g <= m_nGroupCount; ++g) {
        m_valueExtents[static_cast<size_t>(g - 1)] = MeasureGroup(dc, valueFont, g, true);
        m_labelExtents[static_cast<size_t>(g - 1)] = MeasureGroup(dc, labelFont, g, false);
    }
    if (m_nGroupCount < 3 || m_nLineCount < 8) {
        dc->SetBkMode(oldMode);
        return TRUE;
    }
    const int L = m_rect.left, T = m_rect.top;
    const int lw1 = m_labelExtents[0].width, vw1 = m_valueExtents[0].width;
    const int lh = std::max(m_labelExtents[0].height, m_valueExtents[0].height);
    // Groups 1 and 3 advance by one and a half line heights, group 2 by one: with lh = 12 the
    // steps are 18 and 12.
    const int s = 3 * lh / 2;
    m_label = CRect(L, T, L + lw1 + m_w, T + lh);
    m_separator = CRect(L + 2 * m_w, T, L + 3 * m_w, T + lh);
    m_value = m_bNoValues ? CRect() : CRect(L + lw1 + m_w, T, L + lw1 + m_w + vw1 + m_p, T + lh);
    auto drawLines = [&](int first, int last, int step) {
        for (int i = first; i <= last; ++i) {
            const int lw = static_cast<int>(Measure(dc, labelFont, m_labels[static_cast<size_t>(i)]).cx);
            // The separator follows this line's own text, not the group's widest label, so the
            // colons of a group need not line up.
            m_separator = CRect(m_label.left + lw, m_label.top, m_label.left + lw + m_w, m_label.bottom);
            DrawLine(dc, i, labelFont, valueFont, redFlag);
            m_label.OffsetRect(0, step);
            m_value.OffsetRect(0, step);
        }
    };
    drawLines(0, 2, s);
    m_label.right = m_label.left + m_labelExtents[1].width + m_w;
    PlaceGroup(2);
    drawLines(3, 4, lh);
    m_label.right = m_label.left + m_labelExtents[2].width + m_w;
    PlaceGroup(3);
    // Brings group 3 back to the top row. With lh and m_h both 12, group 1 leaves the boxes at T +
    // 54, PlaceGroup lifts them by 29 to T + 25, group 2 leaves them at T + 49, PlaceGroup lifts
    // them to T + 20, and these 19 pixels give T + 1.
    m_label.OffsetRect(0, -(s + 1));
    m_value.OffsetRect(0, -(s + 1));
    drawLines(5, 7, s);
    dc->SetBkMode(oldMode);
    return TRUE;
}

// Moves the boxes one group to the right, then pulls them back left if the remaining groups would
// cross the right edge. Expects m_label and m_value as the previous group's last line left them.
void CQuerySummaryBlock::PlaceGroup(int group) {
    const int L = m_rect.left, R = m_rect.right;
    const int w = m_w;
    const int lw1 = m_labelExtents[0].width;
    const int lw2 = m_labelExtents[1].width, vw2 = m_valueExtents[1].width;
    const int lw3 = m_labelExtents[2].width, vw3 = m_valueExtents[2].width;
    const int lw = m_labelExtents[static_cast<size_t>(group - 1)].width;
    const int vw = m_valueExtents[static_cast<size_t>(group - 1)].width;
    // Must be read before m_value is replaced at the end. Without values m_value is an empty
    // rectangle whose right stays 0, so the gaps are then worked out from the label widths
    // instead.
    const int previousRight = m_value.right;
    m_label.OffsetRect((R - L) / std::max(m_nGroupCount, 1), -(5 * m_h / 2 - 1));
    if (m_label.left < previousRight) m_label.OffsetRect(previousRight - m_label.left, 0);
    auto computeGaps = [&]() {
        if (!m_bNoValues) {
            (group == 2 ? m_nGap2 : m_nGap3) = m_label.left - previousRight;
        } else if (group == 2) {
            m_nGap2 = std::max(m_label.left - (L + lw1 + w), 0);
        } else {
            m_nGap3 = std::max(m_label.left - (L + lw1 + lw2 + 2 * w + m_nGap2), 0);
        }
    };
    computeGaps();
    if (!m_bNoValues) {
        // The gap plus previousRight is the label's left edge again. Group 2 also reserves room
        // for group 3: with the label at 200, label widths 40, value widths 30, w = 12 and m_p =
        // 4, need is 200 + 82 + 86 + 1 = 369, so a right edge of 350 pulls the group 19 pixels
        // left.
        const int need = group == 2 ? m_nGap2 + previousRight + (lw3 + vw3 + w) + (lw2 + vw2 + w + m_p) + 1
                                    : m_nGap3 + previousRight + (lw3 + vw3 + w) + 1;
        if (R < need) m_label.OffsetRect(-(need - R), 0);
    } else if (group == 2) {
        const int end = L + lw1 + lw2 + lw3 + m_nGap2 + m_nGap3 + 3 * w;
        if (end > R - 1) {
            // Group 2 may not move left of the end of group 1's label box.
            const int floor = L + lw1 + w;
            const int left = std::max(m_label.left - (end - (R - 1)), floor);
            m_label.OffsetRect(left - m_label.left, 0);
        }
    } else {
        const int end = m_label.left + lw3 + w;
        if (end > R - 1) {
            const int floor = L + lw1 + lw2 + 2 * w + m_nGap2;
            const int left = std::max(R - 1 - lw3 - w, floor);
            m_label.OffsetRect(left - m_label.left, 0);
        }
    }
    // The pull to the left may have gone too far; not covering the previous group's values takes
    // precedence over fitting inside the right edge.
    if (m_label.left < previousRight) m_label.OffsetRect(previousRight - m_label.left, 0);
    m_label.right = m_label.left + lw + w;
    // The label may have moved since the first call, and DrawLine decides on clipping by these
    // gaps.
    computeGaps();
    if (!m_bNoValues)
        m_value = CRect(m_label.right, m_label.top, m_label.right + vw + (group == 3 ? 0 : m_p), m_label.bottom);
}

// Paints one line at the current boxes and records the boxes, texts and value color used. Where
// room runs short, a text shrinks to a dot and then disappears.
void CQuerySummaryBlock::DrawLine(CDC* dc, int line, CFont* labelFont, CFont* valueFont, int redFlag) {
    const int R = m_rect.right, B = m_rect.bottom;
    const int w = m_w;
    const COLORREF color = m_colors[static_cast<size_t>(line)];
    const COLORREF oldColor = dc->SetTextColor(color);
    CFont* oldFont = labelFont ? dc->SelectObject(labelFont) : nullptr;
    const size_t n = static_cast<size_t>(line);
    // Label.
    CRect box = m_label;
    // Ending the box at the right edge is what makes DT_END_ELLIPSIS shorten the label there.
    box.right = std::min(box.right, R);
    m_labelBoxes[n] = box;
    if (box.bottom < B) {
        const int room = R - m_label.left;
        // With w = 12, a room of 30 shows the label, 20 a dot and 10 nothing.
        if (room > 2 * w) {
            dc->DrawText(m_labels[n], &box, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
            m_drawnLabels[n] = m_labels[n];
        } else if (room > w) {
            dc->DrawText(".", &box, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
            m_drawnLabels[n] = ".";
        }
        // Separator.
        const int sepRoom = R - m_separator.left - w;
        if (sepRoom > 0 && m_separator.bottom < B) {
            CRect sep = m_separator;
            if (sepRoom < w - 2) dc->DrawText(".", &sep, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
            else dc->DrawText(":", &sep, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
        }
    }
    // Value.
    if (!m_bNoValues) {
        if (valueFont) dc->SelectObject(valueFont);
        CRect value = m_value;
        const bool firstGroup = line <= 2;
        // Values of groups 2 and 3 keep their full box while either gap is nonzero, so their
        // ellipsis does not depend on the right edge.
        if (firstGroup || (m_nGap2 == 0 && m_nGap3 == 0)) value.right = std::min(value.right, R);
        m_valueBoxes[n] = value;
        const int room = R - m_value.left;
        if (value.bottom < B && room > w - 2) {
            if (line == 5 && redFlag == 0) dc->SetTextColor(kRed);
            m_drawnValueColors[n] = dc->GetTextColor();
            // Given the test above, only a room of exactly w - 1 gets the dot; from w on, the text
            // is drawn.
            if (room < w) {
                dc->DrawText(".", &value, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
                m_drawnValues[n] = ".";
            } else {
                dc->DrawText(m_values[n], &value, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
                m_drawnValues[n] = m_values[n];
            }
            dc->SetTextColor(color);
        }
    }
    // oldFont was saved before the label font went in, so this one restore also takes out the
    // value font.
    if (oldFont) dc->SelectObject(oldFont);
    dc->SetTextColor(oldColor);
}
