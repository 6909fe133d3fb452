// The tick pane's time-and-sales list: columns, colours and painting.
#include "panes/ticktswnd.h"

#include "common/colorset.h"
#include "common/quoteformat.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"

#include <algorithm>

namespace {

constexpr int kQuoteRef = 6;
constexpr int kQuoteLimitUp = 10;
constexpr int kQuoteLimitDown = 11;
constexpr int kQuoteVolumeRef = 13;
constexpr int kQuoteUnit = 128;
constexpr int kMarketPrice = 999999999;
constexpr UINT kStrTooNarrow = 39113;
constexpr UINT kStrNoPrice = 39118;
constexpr UINT kStrMarketPrice = 63703;
constexpr UINT kDrawFlags = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

bool Missing(int v) { return v == 0 || v == QV_MISSING; }

BOOL ComparesByPrice(int symbolType) {
    switch (symbolType) {
    case 2: case 3: case 4: case 11: case 15: case 17: return TRUE;
    default: return FALSE;
    }
}

} // namespace

// ---- ticks of a row ----

int CTickTSWnd::GetTickText(int row, int field, CString& text, int format) {
    text.Empty();
    CStockKey* key = GetStockKey();
    if (!key || row < 0 || row >= m_rows.GetRowCount()) return 0;
    const int entry = m_rows.GetEntry(row);
    return key->GetTickFieldString(m_rows.KindOf(entry), CTickListRows::IndexOf(entry), field, text, format);
}

int CTickTSWnd::GetTickValue(int row, int field) {
    CStockKey* key = GetStockKey();
    if (!key || row < 0 || row >= m_rows.GetRowCount()) return 0;
    const int entry = m_rows.GetEntry(row);
    return key->GetTickField(m_rows.KindOf(entry), CTickListRows::IndexOf(entry), field);
}

CString CTickTSWnd::GetColumnTitle(int code) {
    CStockKey* key = GetStockKey();
    switch (code) {
    case 47: return CStrUtil::LoadResourceString(39003);
    case 48: {
        if (!key) return CString();
        const int type = key->GetSymbolType();
        const BOOL index = type == 2 || type == 3 || type == 4 || type == 11 || type == 15;
        return CStrUtil::LoadResourceString(index ? 39004 : 39001);
    }
    case 49: return CStrUtil::LoadResourceString(39007);
    case 50: return CStrUtil::LoadResourceString(39008);
    case 51: return CStrUtil::LoadResourceString(39005);
    case 52: return CStrUtil::LoadResourceString(39006);
    case 99: return CStrUtil::LoadResourceString(39017);
    default: return CString();
    }
}

int CTickTSWnd::GetVolumeScale(int code, CStockKey* key, int row) {
    if (!key) return 1;
    if (code == 51 && key->GetSubType() == 2 && CTickListRows::IsEvent(m_rows.GetEntry(row))) {
        CString text;
        GetTickText(row, 197, text, 0);
        if (text == "D" || text == "M" || text == "P") return 1;
    }
    return key->GetField(kQuoteUnit);
}

CString CTickTSWnd::FormatVolume(int code, int row) {
    CStockKey* key = GetStockKey();
    CString text;
    if (!key) return text;
    if (key->GetSymbolType() == 12) {
        GetTickText(row, code, text, 0);
        return text;
    }
    const int value = GetTickValue(row, code);
    if (value == QV_MISSING) return text;
    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, value, code,
                     key->GetField(kQuoteVolumeRef), GetVolumeScale(code, key, row), nullptr, 0);
    return text;
}

CString CTickTSWnd::GetDealPriceText(int row, int& value, CString& mark) {
    CStockKey* key = GetStockKey();
    CString text;
    value = 0;
    mark.Empty();
    if (!key) return text;
    const int entry = m_rows.GetEntry(row);
    int format = 0;
    if (key->GetSubType() == 2 && CTickListRows::IsEvent(entry)) {
        CString eventText;
        GetTickText(row, 197, eventText, 0);
        if (eventText == "P") format = 3;
    }
    value = GetTickText(row, 48, text, format);
    mark = m_rows.GetMark(CStockKeyTickSource(key), entry);
    return text;
}

// ---- widths and placement ----

int CTickTSWnd::GetMarkWidth(CDC* pDC) {
    CStockKey* key = GetStockKey();
    if (!key || !HasInfoTicks(key)) return 0;
    return GetTextWidth(pDC, 1, " ", TRUE) / 2 + GetTextWidth(pDC, 1, "國", TRUE);
}

void CTickTSWnd::ResetColumnWidths() { std::fill(m_colWidths.begin(), m_colWidths.end(), 0); }

BOOL CTickTSWnd::RecalcColumnWidths(BOOL titles, BOOL cells) {
    if (!GetSafeHwnd()) return FALSE;
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    if (!data) return FALSE;
    CClientDC dc(this);
    const int count = GetColumnCount();
    std::vector<int> titleWidths(kMaxColumns, 0);
    std::vector<int> cellWidths(kMaxColumns, 0);
    BOOL titleChange = FALSE;
    BOOL cellChange = FALSE;
    BOOL titlesMade = FALSE;
    BOOL cellsMade = FALSE;
    if (titles) {
        for (int i = 0; i < count; ++i) {
            titleWidths[i] = GetTextWidth(&dc, 0, GetColumnTitle(GetColumnCode(i)), FALSE);
            if (m_colWidths[i] < titleWidths[i]) titleChange = TRUE;
        }
        titlesMade = TRUE;
    }
    int first = -1;
    int last = -1;
    GetVisibleRowRange(IsScrollable(), first, last);
    if (cells && key && first >= 0) {
        const int lo = std::min(first, last);
        const int hi = std::max(first, last);
        const BOOL info = HasInfoTicks(key);
        for (int i = 0; i < count; ++i) {
            const int code = GetColumnCode(i);
            int widest = 0;
            for (int row = lo; row <= hi; ++row) {
                CString text;
                int fontKind = 1;
                if (code == 48) {
                    int value = 0;
                    CString mark;
                    text = GetDealPriceText(row, value, mark);
                    if (info) text += " 國";
                } else if (code == 51 || code == 52) {
                    text = FormatVolume(code, row);
                } else {
                    GetTickText(row, code, text, 0);
                    if (code == 99) fontKind = 0;
                }
                widest = std::max(widest, GetTextWidth(&dc, fontKind, text, TRUE));
            }
            cellWidths[i] = widest;
            if (m_colWidths[i] != widest) cellChange = TRUE;
        }
        cellsMade = TRUE;
    }
    BOOL set = FALSE;
    auto grow = [&](const std::vector<int>& w) {
        for (int i = 0; i < count; ++i)
            if (m_colWidths[i] < w[i]) {
                m_colWidths[i] = w[i];
                set = TRUE;
            }
    };
    if (titlesMade && cellsMade && titleChange && cellChange) {
        for (int i = 0; i < count; ++i) {
            const int w = std::max(titleWidths[i], cellWidths[i]);
            if (m_colWidths[i] != w) set = TRUE;
            m_colWidths[i] = w;
        }
    } else if (titleChange) {
        grow(titleWidths);
    } else if (cellChange) {
        grow(cellWidths);
    }
    return set;
}

int CTickTSWnd::GetColumnGap(int width) const {
    const int count = GetColumnCount();
    if (count < 2) return 0;
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += m_colWidths[i];
    return std::clamp((width - sum) / (count - 1), 10, 70);
}

void CTickTSWnd::GetColumnBlock(const CRect& area, int& left, int& gap) {
    gap = GetColumnGap(area.Width());
    const int count = GetColumnCount();
    int total = 0;
    for (int i = 0; i < count; ++i) total += m_colWidths[i];
    total += gap * std::max(count - 1, 0);
    left = area.left;
    if (total < area.Width()) left += (area.Width() - total) / 2;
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

BOOL CTickTSWnd::FitCellText(CDC* pDC, CFontRef* font, CString& text, const CRect& rect, BOOL digits) {
    if (!pDC || !font || text.IsEmpty()) return FALSE;
    const int width = font->CalcTextSizeCached(pDC, text).cx;
    if (width <= rect.Width()) return TRUE;
    const int sample = font->CalcTextSizeCached(pDC, digits ? CString("9...") : CString("國...")).cx;
    if (rect.Width() < std::min(width, sample)) {
        text = CStrUtil::LoadResourceString(kStrTooNarrow);
        return FALSE;
    }
    return TRUE;
}

void CTickTSWnd::DrawCellBox(CDC* pDC, CFontRef* font, const CRect& cell, CString text, int textEntry, int backEntry,
                             BOOL digits) {
    if (!pDC || !font || cell.IsRectEmpty()) return;
    pDC->FillSolidRect(&cell, SchemeColor(backEntry));
    FitCellText(pDC, font, text, cell, digits);
    const COLORREF oldText = pDC->SetTextColor(SchemeColor(textEntry));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    CRect r = cell;
    pDC->DrawText(text, &r, kDrawFlags);
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
}

void CTickTSWnd::PriceColours(int value, int& textEntry, int& backEntry) {
    CStockKey* key = GetStockKey();
    textEntry = 27;
    backEntry = 20;
    if (!key) return;
    if (value == key->GetField(kQuoteLimitUp)) {
        backEntry = 31;
        textEntry = 347;
        return;
    }
    if (value == key->GetField(kQuoteLimitDown)) {
        backEntry = 33;
        textEntry = 348;
        return;
    }
    const int ref = key->GetField(kQuoteRef);
    if (Missing(ref)) return;
    textEntry = value > ref ? 28 : value < ref ? 29 : 27;
}

void CTickTSWnd::DrawPriceCell(CDC* pDC, CFontRef* digit, CFontRef*, const CRect& cell, int row, int code, int,
                               int) {
    CString text;
    const int value = GetTickText(row, code, text, 0);
    int textEntry = 27;
    int backEntry = 20;
    if (Missing(value))
        text = CStrUtil::LoadResourceString(kStrNoPrice);
    else if (value == kMarketPrice)
        text = CStrUtil::LoadResourceString(kStrMarketPrice);
    else
        PriceColours(value, textEntry, backEntry);
    DrawCellBox(pDC, digit, cell, text, textEntry, backEntry, TRUE);
}

void CTickTSWnd::DrawDealPriceCell(CDC* pDC, CFontRef* digit, const CRect& cell, int row, int) {
    int value = 0;
    CString mark;
    CString text = GetDealPriceText(row, value, mark);
    int textEntry = 27;
    int backEntry = 20;
    if (Missing(value))
        text = CStrUtil::LoadResourceString(kStrNoPrice);
    else
        PriceColours(value, textEntry, backEntry);
    if (mark.IsEmpty()) {
        DrawCellBox(pDC, digit, cell, text, textEntry, backEntry, TRUE);
        return;
    }
    CString joined = text + " " + mark;
    if (!FitCellText(pDC, digit, joined, cell, TRUE)) {
        DrawCellBox(pDC, digit, cell, joined, 27, 20, TRUE);
        return;
    }
    const int markWidth = std::min(GetMarkWidth(pDC), cell.Width());
    CRect price = cell;
    price.right -= markWidth;
    CRect markRect = cell;
    markRect.left = price.right;
    DrawCellBox(pDC, digit, price, text, textEntry, backEntry, TRUE);
    DrawCellBox(pDC, digit, markRect, mark, 21, 20, FALSE);
}

void CTickTSWnd::DrawTickVolumeCell(CDC* pDC, CFontRef* digit, CFontRef*, const CRect& cell, int row, int code, int,
                                    int symbolType) {
    const CString text = FormatVolume(code, row);
    int textEntry = 27;
    if (ComparesByPrice(symbolType)) {
        // Against the trade shown before this one (the first with itself).
        const int previous = row > 0 ? row - 1 : row;
        const int now = GetTickValue(row, 48);
        const int before = GetTickValue(previous, 48);
        textEntry = now > before ? 28 : now < before ? 29 : 27;
    } else {
        CString side;
        GetTickText(row, 53, side, 0);
        const int value = GetTickValue(row, 53);
        if (value == '1' || side == "1") textEntry = 29;
        else if (value == '2' || side == "2") textEntry = 28;
    }
    DrawCellBox(pDC, digit, cell, text, textEntry, 20, TRUE);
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

    // The title row.
    CRect band(clip.left, m_rcTitle.top, clip.right, m_rcTitle.top + m_titleHeight);
    pDC->FillSolidRect(&band, SchemeColor(20));
    CFontRef* titleFont = data->GetFont(0);
    for (int i = 0; i < count; ++i) {
        CRect cell = GetCellRect(i, -1);
        cell.right = std::min(cell.right, m_rcTitle.right);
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
            if (cell.left >= m_rcBody.right) continue;
            cell.right = std::min(cell.right, m_rcBody.right);
            CRect meet;
            if (cell.IsRectEmpty() || !meet.IntersectRect(&cell, &body)) continue;
            const int code = GetColumnCode(i);
            switch (code) {
            case 47: {
                CString t;
                GetTickText(row, 47, t, 0);
                DrawCellBox(pDC, digit, cell, t, 27, 20, TRUE);
                break;
            }
            case 48: DrawDealPriceCell(pDC, digit, cell, row, m_rcBody.right); break;
            case 49: case 50: DrawPriceCell(pDC, digit, text, cell, row, code, m_rcBody.right, symbolType); break;
            case 51: DrawTickVolumeCell(pDC, digit, text, cell, row, code, m_rcBody.right, symbolType); break;
            case 52: DrawCellBox(pDC, digit, cell, FormatVolume(52, row), 27, 20, TRUE); break;
            case 99: {
                CString t;
                GetTickText(row, 99, t, 0);
                DrawCellBox(pDC, text, cell, t, 27, 20, FALSE);
                break;
            }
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
