// The bid/ask detail child's broker quote lists: the brokers' standing
// quotes of an emerging stock (with its best quote and, in the wide layouts,
// the inner and outer volume shares) and of a dealer-quoted symbol (with
// the total quantity of each side), bid quotes on the left, ask on the right.
#include "panes/tick/bidask/tickbatablewnd.h"

#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>

namespace {

// Draws bid and ask broker tables side by side. BuildBrokerRows reads the broker tick list into
// records, CollectBrokerRows splits them into bid and ask rows, and the drawing methods then work
// from those rows, so they show the state of the last build. The two table methods measure their
// columns into m_anColWidth, which both kinds of table share, draw their headers and end in
// DrawBrokerList, where the symbol type decides the layout of a row. The inner and outer shares
// come from m_arrInOut, which the header does not refill, so RefillInOut has to run before it.
constexpr UINT kBrokerTextFormat = DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;

int BrokerListTextWidth(CDC* dc, CFontRef* font, const CString& text) {
    return font && !text.IsEmpty() ? static_cast<int>(font->CalcTextSizeCached(dc, text).cx) : 0;
}

void BrokerListText(CDC* dc, CFontRef* font, const CString& text, CRect cell, COLORREF colour, COLORREF back,
                    UINT format) {
    if (!font || text.IsEmpty() || cell.right <= cell.left) return;
    CFont* old = dc->SelectObject(font->GetFont());
    const COLORREF oldText = dc->SetTextColor(colour);
    const COLORREF oldBack = dc->SetBkColor(back);
    // The back colour shows behind the text only in opaque mode; the DC's own mode and colours are
    // put back afterwards, since the rest of the paint uses the same DC.
    const int mode = dc->SetBkMode(OPAQUE);
    dc->DrawText(text, &cell, format);
    dc->SetBkMode(mode);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->SelectObject(old);
}

} // namespace

void CTickBATableWnd::CollectBrokerRows(const std::vector<BrokerRecord>& records, int symbolType, int scale,
                                        int infoKind, BrokerRows& bids, int& bidCount, BrokerRows& asks,
                                        int& askCount) {
    bidCount = askCount = 0;
    // The rows of both sides are all reset, not just those about to be filled, so nothing of a
    // longer earlier list stays behind.
    for (CBrokerRow& r : bids) {
        r.Reset();
        r.SetInfoKind(infoKind);
    }
    for (CBrokerRow& r : asks) {
        r.Reset();
        r.SetInfoKind(infoKind);
    }
    for (const BrokerRecord& rec : records) {
        double quantity = 0;
        if (symbolType == 12) {
            // Without a usable scale the quantity cannot be worked out, and a zero would be
            // divided by, so the record is left out.
            if (scale == 0 || scale == QV_MISSING) continue;
            const int whole = rec.quantity == QV_MISSING ? 0 : rec.quantity;
            const int fraction = rec.fraction == QV_MISSING ? 0 : rec.fraction;
            // Type 12 quantities come as a whole part and a fraction in units of 1 / scale: with a
            // scale of 1000, 3 and 500 give 3.5. The product is made in double, because it could
            // overflow an int.
            quantity = (static_cast<double>(scale) * whole + fraction) / scale;
        } else {
            quantity = rec.quantity == QV_MISSING ? 0 : rec.quantity;
        }
        // Side 48 is bid and every other value ask. Records keep their order, and those beyond
        // kBrokerRows on a side are dropped; a surplus bid does not move to the ask side.
        if (rec.side == 48) {
            if (bidCount < kBrokerRows) bids[static_cast<size_t>(bidCount++)].SetValues(rec.code, quantity, rec.price);
        } else if (askCount < kBrokerRows) {
            asks[static_cast<size_t>(askCount++)].SetValues(rec.code, quantity, rec.price);
        }
    }
}

// Returns FALSE only without a key, and the counts are 0 then, so the drawing methods show no
// rows; an empty tick list gives TRUE with both counts 0.
BOOL CTickBATableWnd::BuildBrokerRows() {
    m_nBidRowCount = m_nAskRowCount = 0;
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    const int type = key->GetSymbolType();
    const int infoKind = type == 27 ? 5 : 1;
    const int n = key->GetTickCurrentIndex(TICK_BROKER_QUEUE);
    std::vector<BrokerRecord> records;
    records.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        BrokerRecord rec;
        key->GetTickFieldString(TICK_BROKER_QUEUE, i, FID_BROKER_CODE, rec.code);
        rec.quantity = key->GetTickField(TICK_BROKER_QUEUE, i, FID_BROKER_QTY);
        rec.fraction = key->GetTickField(TICK_BROKER_QUEUE, i, FID_ODD_LAST_VOLUME);
        rec.price = key->GetTickField(TICK_BROKER_QUEUE, i, FID_PRICE);
        rec.side = key->GetTickField(TICK_BROKER_QUEUE, i, 71);
        records.push_back(rec);
    }
    CollectBrokerRows(records, type, GetQuoteScale(key), infoKind, m_aBidRows, m_nBidRowCount, m_aAskRows,
                      m_nAskRowCount);
    for (int i = 0; i < m_nBidRowCount; ++i) m_aBidRows[static_cast<size_t>(i)].LookupNames(key, TRUE);
    for (int i = 0; i < m_nAskRowCount; ++i) m_aAskRows[static_cast<size_t>(i)].LookupNames(key, TRUE);
    return TRUE;
}

// Makes a checkerboard: bid row 0 gets 124 and 126, ask row 0 gets 125 and 127, and the next row
// swaps them.
void CTickBATableWnd::BrokerBoxColours(int side, int row, int& fill, int& border) {
    const bool even = (side + row) % 2 == 0;
    fill = even ? 124 : 125;
    border = even ? 126 : 127;
}

// Sums what the rows hold, so the quantities of records dropped by CollectBrokerRows are not in
// the total.
double CTickBATableWnd::SumRowQuantities(const BrokerRows& rows, int count) {
    double sum = 0;
    for (int i = 0; i < count && i < kBrokerRows; ++i) sum += rows[static_cast<size_t>(i)].GetVolume();
    return sum;
}

void CTickBATableWnd::RefillInOut() {
    // Cleared even without a key, so the shares of an earlier symbol do not stay.
    m_arrInOut.clear();
    if (CStockKey* key = GetStockKey()) GetTradeSideStats(key, &m_arrInOut);
}

// ---- emerging stocks (symbol type 12) ----

void CTickBATableWnd::MeasureBestQuoteColumns(CDC* pDC) {
    CTickModeData* data = GetHostModeData();
    m_anColWidth.fill(0);
    if (!data) return;
    const int items[4] = {17, 22, 27, 32};
    // Each column is as wide as the wider of its label in font 0 and its value in font 1;
    // DrawBestQuoteRows must list the same four items in the same order.
    for (size_t c = 0; c < 4; ++c) {
        m_anColWidth[c] = std::max(BrokerListTextWidth(pDC, data->GetFont(0), LabelText(items[c])),
                                   BrokerListTextWidth(pDC, data->GetFont(1), ValueText(items[c], FALSE)));
    }
}

void CTickBATableWnd::DrawInOutHeader(CDC* pDC, const CRect& line) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    if (!data || !key) return;
    CFontRef* text = data->GetFont(0);
    CFontRef* digit = data->GetFont(1);
    pDC->FillSolidRect(&line, SchemeColor(20));
    CString first, second;
    // This call, with an empty rectangle, serves to get the two share texts, because the width
    // left for the bar depends on theirs; the call further down draws the bar.
    DrawTradeSideBar(pDC, GetColorScheme(), CRect(), key, digit, first, second, m_arrInOut);
    if (first.IsEmpty()) first = "0.00%";
    if (second.IsEmpty()) second = "0.00%";
    const CString inner = CStrUtil::LoadResourceString(39110), outer = CStrUtil::LoadResourceString(39111);
    const int zero = BrokerListTextWidth(pDC, digit, "0");
    const int share = std::max(BrokerListTextWidth(pDC, digit, first), BrokerListTextWidth(pDC, digit, second));
    const UINT format = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    int x = line.left;
    // Draws one text at x and moves x on by the full width even when the cell was cut at the right
    // edge, so later pieces past the edge are skipped.
    auto piece = [&](int width, const CString& s, CFontRef* font, int colour) {
        if (x >= line.right) return;
        CRect cell(x, line.top, std::min(x + width, static_cast<int>(line.right)), line.bottom);
        const int sample = BrokerListTextWidth(pDC, font, font == digit ? CString("9...") : CString("國..."));
        BrokerListText(pDC, font,
                       FitCellText(s, cell.Width(), sample, BrokerListTextWidth(pDC, font, s),
                                   BrokerListTextWidth(pDC, font, "(...")),
                       cell, SchemeColor(colour), SchemeColor(20), format);
        x += width;
    };
    piece(BrokerListTextWidth(pDC, text, inner) + zero / 2, inner, text, 29);
    piece(share + zero, first, digit, 21);
    // The bar takes what the pieces after it leave, at least 30 pixels.
    const int rest = 3 * zero / 2 + BrokerListTextWidth(pDC, text, outer) + share;
    // With line.right 300, x 120, a zero 8 wide, the outer caption 30 and a share 50, rest is 12 +
    // 30 + 50 = 92 and the bar gets 88. The last share then starts at 250 and just reaches the
    // edge. On a line that leaves less than 30 pixels, the texts behind the bar are cut instead.
    const int bar = std::max(static_cast<int>(line.right) - x - rest, 30);
    if (x < line.right) {
        const int barBottom = line.top + std::max(GetLineHeight(pDC, 0, TRUE, FALSE), 4);
        const CRect barRect(x, line.top + 2, std::min(x + bar, static_cast<int>(line.right)), barBottom);
        DrawTradeSideBar(pDC, GetColorScheme(), barRect, key, digit, first, second, m_arrInOut);
    }
    x += bar + zero;
    piece(BrokerListTextWidth(pDC, text, outer) + zero / 2, outer, text, 28);
    piece(share + zero, second, digit, 21);
}

void CTickBATableWnd::DrawBestQuoteRows(CDC* pDC, const CRect& area) {
    const int text = GetLineHeight(pDC, 0, FALSE, TRUE), digit = GetLineHeight(pDC, 1, FALSE, TRUE);
    if (text <= 0 || digit <= 0) return;
    const std::array<int, 5> widths{m_anColWidth[0], m_anColWidth[1], m_anColWidth[2], m_anColWidth[3], 0};
    int gap = 0;
    const int common = FitColumns(widths, area.Width(), gap);
    const int items[4] = {17, 22, 27, 32};
    int x = area.left;
    CellRequest r;
    r.area = area;
    r.align = 2;
    for (size_t c = 0; c < 4; ++c) {
        const int w = common ? common : widths[c];
        if (x >= area.right) break;
        r.item = items[c];
        r.cell = CRect(x, area.top, x + w, area.top + text);
        DrawLabelCell(pDC, r);
        r.cell = CRect(x, area.top + text, x + w, area.top + text + digit);
        DrawValueCell(pDC, r);
        x += w + gap;
    }
}

void CTickBATableWnd::DrawBrokerList(CDC* pDC, const CRect& area) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    if (!data || !key) return;
    CFontRef* text = data->GetFont(0);
    CFontRef* digit = data->GetFont(1);
    const int textLine = GetLineHeight(pDC, 0, FALSE, TRUE), digitLine = GetLineHeight(pDC, 1, FALSE, TRUE);
    const int taller = std::max(textLine, digitLine);
    const BOOL type27 = key->GetSymbolType() == 27;
    // Type 27 has two lines plus 2 pixels for the border; the others have three lines, and the
    // border comes off the last one. With text 16 and digits 20 high the rows are 38 and 56
    // pixels.
    const int rowH = type27 ? digitLine + textLine + 2 : digitLine + taller + textLine;
    if (rowH <= 0) return;
    const int mid = area.left + area.Width() / 2;
    // One scroll position, counted in rows, moves both sides; a side with fewer rows simply runs
    // out earlier.
    const int first = std::max(GetScrollPosition(), 0);
    for (int side = 0; side < 2; ++side) {
        const BrokerRows& rows = side == 0 ? m_aBidRows : m_aAskRows;
        const int count = side == 0 ? m_nBidRowCount : m_nAskRowCount;
        const int left = side == 0 ? area.left : mid, right = side == 0 ? mid : area.right;
        int y = area.top;
        for (int i = first; i < count; ++i) {
            if (y >= area.bottom) break;
            const CRect box(left, y, right, y + rowH);
            y += rowH;
            int fill = 124, border = 126;
            // The colour goes by the row's index and not by its place on the screen, so rows keep
            // their colour while scrolling.
            BrokerBoxColours(side, i, fill, border);
            pDC->FillSolidRect(&box, SchemeColor(fill));
            CDrawFunc::DrawChartBorder(pDC, box, SchemeColor(border));
            CRect in = box;
            in.DeflateRect(1, 1);
            const CBrokerRow& row = rows[static_cast<size_t>(i)];
            CStringArray texts;
            row.GetDisplayTexts(texts, TRUE, key);
            if (!type27) {
                const COLORREF back = SchemeColor(fill);
                // Line 1: code at the left, quantity at the right end.
                const CString code = row.GetCode();
                const CString quantity = texts.GetSize() > 0 ? texts.GetAt(texts.GetSize() - 1) : CString();
                const int qw = BrokerListTextWidth(pDC, digit, quantity), cw = BrokerListTextWidth(pDC, text, code);
                const CRect line1(in.left, in.top, in.right, in.top + taller);
                // If both do not fit, the quantity is left out and the code gets the whole line:
                // at 100 pixels, 40 for the quantity and 50 for the code fit, 40 and 70 do not.
                if (line1.Width() >= qw + cw) {
                    BrokerListText(pDC, text, code, CRect(line1.left, line1.top, line1.right - qw, line1.bottom),
                                   SchemeColor(21), back, kBrokerTextFormat | DT_VCENTER | DT_LEFT);
                    BrokerListText(pDC, digit, quantity, CRect(line1.right - qw, line1.top, line1.right, line1.bottom),
                                   SchemeColor(21), back, kBrokerTextFormat | DT_VCENTER | DT_RIGHT);
                } else {
                    BrokerListText(pDC, text, code, line1, SchemeColor(21), back, kBrokerTextFormat | DT_VCENTER);
                }
                const CRect line2(in.left, line1.bottom, in.right, line1.bottom + textLine);
                const CRect line3(in.left, line2.bottom, in.right, in.bottom);
                if (texts.GetSize() >= 4) {
                    BrokerListText(pDC, text, texts.GetAt(1), line2, SchemeColor(21), back, kBrokerTextFormat);
                    BrokerListText(pDC, digit, texts.GetAt(2), line3, SchemeColor(21), back, kBrokerTextFormat);
                }
                continue;
            }
            // Type 27: the name, then the price in the row's colours and the quantity.
            const COLORREF back = SchemeColor((side + i) % 2 == 0 ? 98 : 31);
            const CString name = texts.GetSize() > 0 ? texts.GetAt(0) : CString();
            const CString quantity = texts.GetSize() > 1 ? texts.GetAt(1) : CString();
            const CString price = texts.GetSize() > 2 ? texts.GetAt(2) : CString();
            const CRect line1(in.left, in.top, in.right, in.top + textLine);
            BrokerListText(pDC, text, name, line1, SchemeColor(21), back, kBrokerTextFormat | DT_VCENTER);
            COLORREF priceText = SchemeColor(27), priceBack = SchemeColor(20);
            row.GetColors(GetColorScheme(), key, priceText, priceBack);
            const CRect line2(in.left, line1.bottom, in.right, in.bottom);
            const int pw = BrokerListTextWidth(pDC, digit, price), qw = BrokerListTextWidth(pDC, digit, quantity);
            BrokerListText(pDC, digit, price, CRect(line2.left, line2.top, line2.left + pw, line2.bottom), priceText,
                           priceBack, kBrokerTextFormat | DT_VCENTER);
            // The price has priority. With 100 pixels and a price of 45, a quantity of 50 goes to
            // the right end (97 in all), one of 60 starts at 47 and is cut, and if the price
            // leaves less than 2 pixels the quantity is not drawn.
            if (line2.Width() >= pw + 2 + qw) {
                BrokerListText(pDC, digit, quantity, CRect(line2.right - qw, line2.top, line2.right, line2.bottom),
                               SchemeColor(21), back, kBrokerTextFormat | DT_VCENTER | DT_RIGHT);
            } else if (line2.Width() >= pw + 2) {
                BrokerListText(pDC, digit, quantity, CRect(line2.left + pw + 2, line2.top, line2.right, line2.bottom),
                               SchemeColor(21), back, kBrokerTextFormat | DT_VCENTER);
            }
        }
    }
}

void CTickBATableWnd::DrawEmergingTables(CDC* pDC, const CRect& area, BOOL withHeader) {
    const int textLine = GetLineHeight(pDC, 0, FALSE, TRUE), digitLine = GetLineHeight(pDC, 1, FALSE, TRUE);
    const int taller = std::max(textLine, digitLine);
    if (taller <= 0) return;
    // Must come before the drawing in each paint: MeasureSideTotals uses m_anColWidth too, with
    // another meaning for its entries.
    MeasureBestQuoteColumns(pDC);
    int top = area.top;
    if (withHeader) {
        DrawInOutHeader(pDC, CRect(area.left, top, area.right - 16, top + taller));
        top += taller;
    }
    CRect best(area.left, top, IsFullScreenBare(this) ? area.right + 2 : area.right - 16, area.bottom);
    DrawBestQuoteRows(pDC, best);
    // The list starts below the label and value lines of DrawBestQuoteRows, so their heights must
    // be added up here the same way as there.
    best.top += textLine + digitLine;
    DrawBrokerList(pDC, best);
}

// ---- dealer-quoted symbols (symbol type 27) ----

void CTickBATableWnd::MeasureSideTotals(CDC* pDC) {
    CTickModeData* data = GetHostModeData();
    m_anColWidth.fill(0);
    if (!data) return;
    CFontRef* text = data->GetFont(0);
    CFontRef* digit = data->GetFont(1);
    const CString caption = CStrUtil::LoadResourceString(39131);
    // Three entries for each side, from 3 * side on: caption, slash text and total, so bid uses 0
    // to 2 and ask 3 to 5.
    for (int side = 0; side < 2; ++side) {
        CString total;
        total.Format("%.0f", SumRowQuantities(side == 0 ? m_aBidRows : m_aAskRows,
                                              side == 0 ? m_nBidRowCount : m_nAskRowCount));
        m_anColWidth[static_cast<size_t>(3 * side)] = BrokerListTextWidth(pDC, text, caption);
        m_anColWidth[static_cast<size_t>(3 * side + 1)] =
            BrokerListTextWidth(pDC, text, "/" + CStrUtil::LoadResourceString(side == 0 ? 39007 : 39008));
        m_anColWidth[static_cast<size_t>(3 * side + 2)] = BrokerListTextWidth(pDC, digit, total);
    }
}

void CTickBATableWnd::DrawSideTotalsHeader(CDC* pDC, const CRect& line) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    CFontRef* text = data->GetFont(0);
    CFontRef* digit = data->GetFont(1);
    pDC->FillSolidRect(&line, SchemeColor(20));
    const int mid = line.left + line.Width() / 2;
    const CString caption = CStrUtil::LoadResourceString(39131);
    const UINT format = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    for (int side = 0; side < 2; ++side) {
        const int left = side == 0 ? line.left : mid, right = side == 0 ? mid : line.right;
        const int cw = m_anColWidth[static_cast<size_t>(3 * side)], sw = m_anColWidth[static_cast<size_t>(3 * side + 1)];
        const int tw = m_anColWidth[static_cast<size_t>(3 * side + 2)];
        CString total;
        total.Format("%.0f", SumRowQuantities(side == 0 ? m_aBidRows : m_aAskRows,
                                              side == 0 ? m_nBidRowCount : m_nAskRowCount));
        // The cells are capped at the side's right end, so a narrow bid half does not write into
        // the ask half.
        const CRect c1(left, line.top, std::min(left + cw, right), line.bottom);
        BrokerListText(pDC, text, caption, c1, SchemeColor(91), SchemeColor(20), format | DT_RIGHT);
        const CRect c2(c1.right, line.top, std::min(static_cast<int>(c1.right) + sw, right), line.bottom);
        BrokerListText(pDC, text, "/" + CStrUtil::LoadResourceString(side == 0 ? 39007 : 39008), c2, SchemeColor(91),
                       SchemeColor(20), format | DT_LEFT);
        // The total stands at the right end but never starts before 2 pixels after the slash text:
        // in a side from 0 to 100 where that text ends at 50, a total 40 wide starts at 60, and
        // one 60 wide at 52, where it is cut.
        const int start = std::max(right - tw, static_cast<int>(c2.right) + 2);
        BrokerListText(pDC, digit, total, CRect(start, line.top, right, line.bottom), SchemeColor(91), SchemeColor(20),
                       format | DT_RIGHT);
    }
}

void CTickBATableWnd::DrawType27Tables(CDC* pDC, const CRect& area) {
    const int taller = std::max(GetLineHeight(pDC, 0, FALSE, TRUE), GetLineHeight(pDC, 1, FALSE, TRUE));
    if (taller <= 0) return;
    // DrawSideTotalsHeader takes its widths from here but sums the totals again from the rows, so
    // the rows must not be rebuilt between the two calls.
    MeasureSideTotals(pDC);
    CRect inner = area;
    if (!IsFullScreenBare(this)) inner.right -= 21;
    DrawSideTotalsHeader(pDC, CRect(inner.left, inner.top, inner.right, inner.top + taller));
    inner.top += taller;
    DrawBrokerList(pDC, inner);
}
