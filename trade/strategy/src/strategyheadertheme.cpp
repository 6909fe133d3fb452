// CStrategyHeaderTheme: the two-row header of the strategy value list.
#include "trade/strategy/strategyheadertheme.h"

#include "common/paint/colorset.h"
#include "qvtrade/tradecolor.h"

#include <algorithm>

// Top and bottom start as the same grey, so the background is one flat fill until an Apply method
// sets two different colours. Neither Apply method touches m_clrSecond or m_clrText, so both keep
// the values given here.
CStrategyHeaderTheme::CStrategyHeaderTheme(int headerHeight)
    : m_nHeight(headerHeight), m_clrTop(RGB(0xEE, 0xEE, 0xEE)), m_clrBottom(RGB(0xEE, 0xEE, 0xEE)),
      m_clrTopLine(RGB(0xC2, 0xC2, 0xC2)), m_clrBottomLine(RGB(0xC2, 0xC2, 0xC2)), m_clrLine(RGB(0xC2, 0xC2, 0xC2)),
      m_clrSecond(RGB(0xFF, 0xFF, 0xFF)), m_clrText(RGB(0x00, 0x15, 0x6E)) {}

// A null set leaves the current colours as they are. The top edge comes from the system colours
// even here, while the other four follow the set.
void CStrategyHeaderTheme::ApplyColorSet(CColorSetUtil* colors) {
    if (!colors) return;
    m_clrTop = colors->GetColor(21);
    m_clrBottom = colors->GetColor(31);
    m_clrTopLine = ::GetSysColor(COLOR_WINDOWFRAME);
    m_clrBottomLine = colors->GetColor(34);
    m_clrLine = colors->GetColor(35);
}

void CStrategyHeaderTheme::ApplyTradeColors() {
    m_clrTop = ::GetColor(VTC_HEADER_TOP);
    m_clrBottom = ::GetColor(VTC_HEADER_BOTTOM);
    m_clrTopLine = ::GetSysColor(COLOR_WINDOWFRAME);
    m_clrBottomLine = ::GetColor(VTC_HEADER_BOTTOM_LINE);
    m_clrLine = ::GetColor(VTC_HEADER_SEPARATOR);
}

void CStrategyHeaderTheme::OnDrawItemBackground(CDC* dc, const RECT& item) {
    if (!dc || item.right <= item.left || item.bottom <= item.top) return;
    const int h = item.bottom - item.top;
    if (m_clrTop == m_clrBottom) {
        dc->FillSolidRect(&item, m_clrTop);
    } else {
        // The first row gets m_clrTop exactly and the last gets m_clrBottom. With h = 5 and a
        // channel going from 100 to 200, the rows get 100, 125, 150, 175 and 200. The std::max
        // keeps a one-row item from dividing by zero.
        for (int y = 0; y < h; ++y) {
            const auto mix = [&](int a, int b) { return a + (b - a) * y / std::max(h - 1, 1); };
            const COLORREF c = RGB(mix(GetRValue(m_clrTop), GetRValue(m_clrBottom)),
                                   mix(GetGValue(m_clrTop), GetGValue(m_clrBottom)),
                                   mix(GetBValue(m_clrTop), GetBValue(m_clrBottom)));
            RECT row{item.left, item.top + y, item.right, item.top + y + 1};
            dc->FillSolidRect(&row, c);
        }
    }
    // The edge lines go over the filled background, so they must come after it. On an item one row
    // high the bottom line covers the top one.
    RECT top{item.left, item.top, item.right, item.top + 1};
    dc->FillSolidRect(&top, m_clrTopLine);
    RECT bottom{item.left, item.bottom - 1, item.right, item.bottom};
    dc->FillSolidRect(&bottom, m_clrBottomLine);
}

// Items must arrive in rising index order within a header: item 2 records its left edge, and the
// last item uses it to centre headerText over the whole group.
void CStrategyHeaderTheme::OnDrawItemText(CDC* dc, int index, int count, const RECT& item, const CString& caption,
                                          UINT align, const CString& headerText) {
    if (!dc || item.right <= item.left) return;
    // For an item from 0 to 40, mid is 20: the split line takes row 19, the second line row 20,
    // and the lower caption starts at row 21.
    const int mid = item.top + (item.bottom - item.top) / 2;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_clrText);
    RECT lower = item;
    if (index >= 2) {
        if (index == 2) m_nItem2Left = item.left;
        RECT split{item.left, mid - 1, item.right, mid};
        dc->FillSolidRect(&split, m_clrLine);
        RECT second{item.left, mid, item.right, mid + 1};
        dc->FillSolidRect(&second, m_clrSecond);
        lower.top = mid + 1;
        if (index == count - 1) {
            // The header's own caption over the top halves of items 2..last.
            RECT top{m_nItem2Left, item.top, item.right, mid - 1};
            dc->DrawText(headerText, &top, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        }
    }
    // The right separator of every item.
    RECT sep{item.right - 2, index >= 2 && index < count - 1 ? mid + 1 : item.top, item.right - 1, item.bottom};
    // Items between 2 and the last start their separator below the split, so no line cuts through
    // the shared caption. Items 0, 1 and the last get it at full height.
    dc->FillSolidRect(&sep, m_clrLine);
    RECT sep2{item.right - 1, sep.top, item.right, item.bottom};
    dc->FillSolidRect(&sep2, m_clrSecond);
    RECT text{lower.left + kMargin, lower.top, lower.right - kMargin, lower.bottom};
    if (index < 2) text.top = mid + 1;   // the first two captions sit on the lower line as well
    // DT_LEFT is zero, so alignment is compared by value and not tested as a bit. Any value other
    // than DT_LEFT or DT_CENTER gives right alignment.
    UINT how = DT_RIGHT;
    if (align == DT_LEFT) how = DT_LEFT;
    else if (align == DT_CENTER) how = DT_CENTER;
    dc->DrawText(caption, &text, how | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

// The last item runs to header.right whatever its width says: a header from 0 to 300 with widths
// 100, 80 and 50 gives it 180 to 300. Null aligns means right alignment throughout.
void CStrategyHeaderTheme::DrawHeader(CDC* dc, const RECT& header, const int* widths, int count,
                                      const CString* captions, const UINT* aligns, const CString& headerText) {
    if (!dc || !widths || !captions || count <= 0) return;
    int x = header.left;
    m_nItem2Left = header.left;
    for (int i = 0; i < count; ++i) {
        const RECT item{x, header.top, i == count - 1 ? header.right : x + widths[i], header.bottom};
        OnDrawItemBackground(dc, item);
        OnDrawItemSortArrow(dc, item);
        OnDrawItemText(dc, i, count, item, captions[i], aligns ? aligns[i] : DT_RIGHT, headerText);
        x = item.right;
    }
}
