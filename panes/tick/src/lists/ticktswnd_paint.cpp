// The tick pane's time-and-sales list: columns, colours and painting.
#include "panes/tick/lists/ticktswnd.h"

#include "common/paint/colorset.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"

#include <algorithm>

// ---- widths and placement ----

int CTickTSWnd::GetMarkWidth(CDC* pDC) {
    CStockKey* key = GetStockKey();
    if (!key || !HasInfoTicks(key)) return 0;
    return GetTextWidth(pDC, 1, " ", TRUE) / 2 + GetTextWidth(pDC, 1, "國", TRUE);
}

BOOL CTickTSWnd::RecalcColumnWidths(BOOL titles, BOOL cells) {
    CStockKey* key = GetStockKey();
    return RecalcColumnWidthsOf(key, IsScrollable() != FALSE, key && HasInfoTicks(key), titles, cells);
}

BOOL CTickTSWnd::RecalcColumnWidthsOf(CStockKey* key, bool scrollable, bool events, BOOL titles, BOOL cells) {
    int first = -1;
    int last = -1;
    GetVisibleRowRange(scrollable ? TRUE : FALSE, first, last);
    const int lo = std::min(first, last);
    const int hi = std::max(first, last);
    if (events) [[unlikely]]
        return MeasureColumnWidthsOf(key, titles, cells, lo, hi, CString("國"));
    static const CString kNoMark;
    return MeasureColumnWidthsOf(key, titles, cells, lo, hi, kNoMark);
}

CRect CTickTSWnd::GetCellRect(int column, int displayRow) {
    if (column < 0 || column >= GetColumnCount()) return CRect();
    int left = 0;
    int gap = 0;
    GetColumnBlock(m_rcBody, left, gap);
    for (int i = 0; i < column; ++i) left += m_colWidths[i] + gap;
    if (displayRow == -1)   // the title
        return CRect(left, m_rcTitle.top, left + m_colWidths[column], m_rcTitle.top + m_titleHeight);
    if (displayRow < 0 || displayRow >= GetVisibleRowCount()) return CRect();
    const int top = m_rcBody.top + displayRow * m_rowHeight;
    return CRect(left, top, left + m_colWidths[column], top + m_rowHeight);
}

// ---- cells ----

void CTickTSWnd::DrawPriceCell(CDC* pDC, CFontRef* digit, CFontRef*, const CRect& cell, int row, int code, int,
                               int) {
    DrawPriceCellOf(pDC, digit, cell, row, code);
}

void CTickTSWnd::DrawTickVolumeCell(CDC* pDC, CFontRef* digit, CFontRef*, const CRect& cell, int row, int code, int,
                                    int symbolType) {
    DrawVolumeCellOf(pDC, digit, cell, row, code, symbolType);
}

// ---- painting ----

void CTickTSWnd::PaintList(CDC* pDC, const CRect& rect) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    CDC* target = mem ? mem : pDC;
    target->FillSolidRect(&rect, SchemeColor(20));
    if (IsParentReady()) {
        CRect area;
        if (area.IntersectRect(&rect, &m_rcList)) DrawContents(target, area);
    }
    if (mem) pDC->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), mem, rect.left, rect.top, SRCCOPY);
}

void CTickTSWnd::DrawContents(CDC* pDC, const CRect& clip) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    if (!data) return;
    const int count = GetColumnCount();
    const int markWidth = GetMarkWidth(pDC);

    // The title row. A column that does not fit whole beside the ones
    // before it is left out: the pane's edge would cut its values.
    CRect band(clip.left, m_rcTitle.top, clip.right, m_rcTitle.top + m_titleHeight);
    pDC->FillSolidRect(&band, SchemeColor(20));
    CFontRef* titleFont = data->GetFont(0);
    for (int i = 0; i < count; ++i) {
        CRect cell = GetCellRect(i, -1);
        if (cell.right > m_rcTitle.right) break;
        if (GetColumnCode(i) == 48) cell.right -= markWidth;
        CRect meet;
        if (cell.right > cell.left && meet.IntersectRect(&cell, &clip))
            DrawCellBox(pDC, titleFont, cell, GetColumnTitle(GetColumnCode(i)), 92, 20, FALSE);
    }

    // The rows.
    CRect body;
    if (!key || !body.IntersectRect(&clip, &m_rcBody)) return;
    int first = -1;
    int last = -1;
    GetVisibleRowRange(IsScrollable(), first, last);
    if (first < 0) return;
    CFontRef* digit = data->GetSmallerFont(1);
    CFontRef* text = data->GetSmallerFont(0);
    const int symbolType = key->GetSymbolType();
    const int step = m_latestAtTop ? -1 : 1;
    const int visible = GetVisibleRowCount();
    int display = 0;
    for (int row = first; display < visible; row += step, ++display) {
        for (int i = 0; i < count; ++i) {
            CRect cell = GetCellRect(i, display);
            if (cell.right > m_rcBody.right) break;
            CRect meet;
            if (cell.IsRectEmpty() || !meet.IntersectRect(&cell, &body)) continue;
            const int code = GetColumnCode(i);
            switch (code) {
            case 47: DrawTimeCell(pDC, digit, cell, row); break;
            case 48: DrawDealPriceCellOf(pDC, digit, cell, row, markWidth); break;
            case 49: case 50: DrawPriceCell(pDC, digit, text, cell, row, code, m_rcBody.right, symbolType); break;
            case 51: DrawTickVolumeCell(pDC, digit, text, cell, row, code, m_rcBody.right, symbolType); break;
            case 52: DrawTotalVolumeCell(pDC, digit, cell, row); break;
            case 99: DrawTextCell(pDC, text, cell, row); break;
            default: break;
            }
        }
        if (row == last) break;
    }
}

void CTickTSWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    if (IsParentReady()) DrawContents(pDC, client);
    // The scroll bar and the order button draw themselves at their places.
    if (GetVisibleRowCount() > 0 && IsScrollable() && m_scroll && m_scroll->GetSafeHwnd()) m_scroll->Printing(pDC);
    if (m_orderButton && m_orderButton->GetSafeHwnd()) m_orderButton->Printing(pDC);
}
