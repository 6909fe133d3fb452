// The price-volume analysis child's cells, column fitting and painting.
#include "panes/tick/stats/pvhanalysiswnd.h"

#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand as plain
// text. The right alignment lines up the digits between rows.
constexpr UINT kCellFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;

// Rectangles that only share an edge do not meet, and an empty one meets nothing.
bool Meets(const CRect& a, const CRect& b) {
    CRect hit;
    return hit.IntersectRect(&a, &b) != FALSE;
}

// Column ids double as string ids. Id 0, the hidden book column, gives an empty text and so a
// measured width of 0; a text that does not load shows as two dashes.
CString Title(int id) {
    if (id == 0) return CString();
    CString text = CStrUtil::LoadResourceString(static_cast<UINT>(id));
    return text.IsEmpty() ? CString("--") : text;
}

} // namespace

// The result is used for more than display: ComputeColumnWidths measures it, and DrawAnalysis
// reads the price back from it and compares the share with "0.0%". A changed format must still
// suit those uses.
CString CPVHAnalysisWnd::GetCellText(int column, const PVHAnalysisRow& row) const {
    CString text;
    CStockKey* key = m_pKey;
    if (!key) return text;
    const int type = key->GetSymbolType();
    auto volumeText = [&](double volume) {
        CString out;
        FormatQuoteValue(key->GetID(), type, key->GetSubType(), &out, volume, FID_VOLUME,
                         key->GetField(FID_REF_VOLUME), GetQuoteScale(key), nullptr, 0);
        return out;
    };
    switch (column) {
    case kColPrice:
        if ((type == 6 || type == 9) && row.nPrice == kMarketPrice) return CStrUtil::LoadResourceString(kStrMarketPrice);
        key->GetPriceString(row.nPrice, text, QVFMT_PLAIN);
        return text;
    case kColBook:
        if (!row.bBook) return CString("0");
        // For type 12, quantities and volumes go through the key's own format; other types use
        // plain numbers or volumeText.
        if (type == 12) return key->GetEMGStockFormat(row.nBookQty, 0.0);
        text.Format("%d", row.nBookQty);
        return text;
    case kColVolume:
        if (type == 12) {
            if (row.dVolume == 0) return CString("0");
            return key->GetEMGStockFormat(static_cast<int>(row.dVolume), 0.0);
        }
        return volumeText(row.nVolume);
    case kColTrades:
        text.Format("%d", row.nTrades);
        return text;
    case kColAverage: {
        // Rows that come only from the book have no trades, and this keeps them from dividing by
        // zero.
        if (row.nTrades < 1) return CString("0");
        if (type == 12) {
            const double a = row.dVolume / row.nTrades;
            if (a == 0) return CString("0");
            return key->GetEMGStockFormat(static_cast<int>(a), 0.0);
        }
        double v = 0;
        // The volume goes through its display text and back into a number, unit suffix included,
        // so the average is based on the figure the volume column shows.
        ParseUnitSuffixedNumber(volumeText(row.nVolume), &v);
        const int scale = std::max(GetQuoteScale(key), 1);
        double average = v / row.nTrades / scale;
        // Rounds to whole numbers with halves going up: 3.5 becomes 4 and 3.4 becomes 3.
        if (std::fabs(average - std::trunc(average)) >= 0.5) average = std::trunc(average) + 1;
        else average = std::trunc(average);
        return volumeText(average);
    }
    case kColShare: {
        const double total = type == 12 ? m_dTotalVolume : m_nTotalVolume;
        const double part = type == 12 ? row.dVolume : row.nVolume;
        // Avoids a division by zero before the first trade. Otherwise 30 of 400 gives 7.5%, while
        // 1 of 4000 is rounded down to 0.0%, which also affects the bar.
        if (!(total > 0)) return CString("0.0%");
        text.Format("%.1f%%", part * 100 / total);
        return text;
    }
    default:
        return text;
    }
}

// Takes the widest of title and cell texts for each column, then lets FitColumns drop what does
// not fit. The rows' book labels and m_aColumns must be set before. If a font is missing, widths
// and gap stay 0 and no column is drawn.
void CPVHAnalysisWnd::ComputeColumnWidths(CDC* pDC, std::array<int, 7>& widths, int& gap) {
    widths.fill(0);
    gap = 0;
    CTickModeData* data = GetHostModeData();
    if (!pDC || !data) return;
    CFontRef* textFont = data->GetFont(0);
    CFontRef* digitFont = data->GetFont(1);
    if (!textFont || !digitFont) return;
    const int count = static_cast<int>(m_arrRows.size());
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (m_scrollBar.GetSafeHwnd()) m_scrollBar.GetScrollInfo(&info);
    const int first = std::max(info.nPos, 0);
    // The last visible row, for example 18 with position 10 and a page of 9. At least one row is
    // assumed, so a page of 0 still measures something.
    const int last = std::min(count - 1, first + std::max(static_cast<int>(info.nPage), 1) - 1);
    for (size_t c = 0; c < 7; ++c) {
        const int id = m_aColumns[c];
        widths[c] = id == kColBar ? 0 : static_cast<int>(textFont->CalcTextSize(pDC, Title(id)).cx);
    }
    // Starts at row 0, not at the first visible row, so the texts scrolled off the top still count
    // and scrolling down cannot narrow a column's measured width.
    for (int r = 0; r <= last && r < count; ++r) {
        const PVHAnalysisRow& row = m_arrRows[static_cast<size_t>(r)];
        for (size_t c = 0; c < 7; ++c) {
            const int id = m_aColumns[c];
            // The bar's width is set in FitColumns, and the hidden column must stay at 0.
            if (id == 0 || id == kColBar) continue;
            int w = static_cast<int>(digitFont->CalcTextSizeCached(pDC, GetCellText(id, row)).cx);
            // Room for the book label behind the price: half a label of space plus the label, so
            // 30 pixels for a label of 20. DrawAnalysis places the label by the same rule.
            if (id == kColPrice && row.bBook)
                w += static_cast<int>(1.5 * textFont->CalcTextSize(pDC, CStrUtil::LoadResourceString(
                                                                         static_cast<UINT>(row.nBookLabel)))
                                                .cx);
            widths[c] = std::max(widths[c], w);
        }
    }
    gap = FitColumns(m_aColumns, widths, GetAnalysisRect(TRUE).Width());
}

// Chooses the columns, fits their widths, then paints the header and the visible rows that touch
// the clip. It appends to m_arrPriceHits without emptying it, so callers must clear the list
// first, as OnDraw and DrawToDC do.
void CPVHAnalysisWnd::DrawAnalysis(CDC* pDC, const CRect& clip) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = m_pKey;
    if (!pDC || !GetColorScheme() || !data || !key) return;
    CFontRef* textFont = data->GetFont(0);
    CFontRef* digitFont = data->GetFont(1);
    if (!textFont || !digitFont) return;
    const CRect area = GetAnalysisRect(TRUE);
    if (!Meets(area, clip)) return;

    // The book quantity is hidden for symbols whose book has no levels.
    m_bShowBook = TRUE;
    // Set again on each paint, because an earlier symbol may have hidden the column. This has to
    // happen before the widths are measured.
    m_aColumns[1] = kColBook;
    if (key->GetSymbolType() == 16) {
        CString raw;
        int levels = 5;
        // If the attribute cannot be read, five levels are assumed and the column is not hidden on
        // that account.
        if (!key->GetExtAttrIntField(8, "V1", levels)) levels = 5;
        if (GetExtAttrInt(15, key, raw) == 1 || levels != 5) {
            m_bShowBook = FALSE;
            m_aColumns[1] = 0;
        }
    }
    std::array<int, 7> widths{};
    int gap = 0;
    ComputeColumnWidths(pDC, widths, gap);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (m_scrollBar.GetSafeHwnd()) m_scrollBar.GetScrollInfo(&info);
    const int count = static_cast<int>(m_arrRows.size());
    const int first = std::max(info.nPos, 0);
    // Before the scroll bar has a page size, all rows are taken as one page. With no rows, last
    // becomes -1 and the row loops do not run.
    const int page = info.nPage > 0 ? static_cast<int>(info.nPage) : count;
    const int last = std::min(count - 1, first + page - 1);

    // Header.
    const int headerHeight = GetLineHeight(pDC, 0, FALSE, TRUE) + 2;
    {
        CFont* old = pDC->SelectObject(textFont->GetFont());
        const int mode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF colour = pDC->SetTextColor(SchemeColor(22));
        int x = area.left;
        for (size_t c = 0; c < 7; ++c) {
            if (widths[c] <= 0) continue;
            CRect cell(x, area.top, x + widths[c] + gap, area.top + headerHeight);
            x = cell.right;
            // The bar column has no title, but x has already moved past it, so later titles stay
            // above their cells.
            if (m_aColumns[c] == kColBar) continue;
            pDC->DrawText(Title(m_aColumns[c]), &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        pDC->SetTextColor(colour);
        pDC->SetBkMode(mode);
        pDC->SelectObject(old);
    }

    // Rows.
    const int ref = key->GetField(FID_REF);
    const int lastPrice = GetValidLastPrice();
    const int up = key->GetField(FID_LIMIT_UP);
    const int down = key->GetField(FID_LIMIT_DOWN);
    const BOOL emerging = key->GetSymbolType() == 12;
    int barHeight = 0;
    {
        CFont* old = pDC->SelectObject(digitFont->GetFont());
        TEXTMETRIC tm{};
        pDC->GetTextMetrics(&tm);
        // Leaving out the internal leading brings the bar closer to the height of the digits than
        // to that of the full line.
        barHeight = std::max(static_cast<int>(digitFont->CalcTextSize(pDC, "8").cy) - tm.tmInternalLeading, 0);
        pDC->SelectObject(old);
    }
    double largest = 0;
    // The longest bar is sought from row 0 to the last visible row. A heavy price scrolled off the
    // top still shortens the bars, while rows below the page have no effect.
    for (int r = 0; r <= last; ++r) {
        const PVHAnalysisRow& row = m_arrRows[static_cast<size_t>(r)];
        largest = std::max(largest, emerging ? row.dVolSide1 + row.dVolSide2 + row.dVolSide0
                                             : static_cast<double>(row.nVolSide1) + row.nVolSide2 + row.nVolSide0);
    }
    int barWidth = 0;
    for (size_t c = 0; c < 7; ++c)
        if (m_aColumns[c] == kColBar) barWidth = widths[c];
    // Pixels per unit of volume; 0 when no side volume exists, which also avoids the division.
    const double barScale = largest > 0 ? barWidth / largest : 0;
    // Uses the height the scroll range was worked out with, so that rows and page agree, and
    // measures only if none is stored yet.
    const int rowHeight = m_nRowHeight > 0 ? m_nRowHeight
                                           : std::max(GetLineHeight(pDC, 0, FALSE, TRUE), GetLineHeight(pDC, 1, FALSE, TRUE)) + 2;
    CFont* oldFont = pDC->SelectObject(digitFont->GetFont());
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldText = pDC->GetTextColor();
    for (int r = first; r <= last; ++r) {
        const PVHAnalysisRow& row = m_arrRows[static_cast<size_t>(r)];
        const int top = area.top + headerHeight + (r - first) * rowHeight;
        // A last row that fits only in part is still drawn; rows starting below the area are not.
        if (top >= area.bottom) break;
        const CRect rowRect(area.left, top, area.right, top + rowHeight);
        int x = area.left;
        for (size_t c = 0; c < 7; ++c) {
            const int id = m_aColumns[c];
            if (widths[c] <= 0) continue;
            const CRect cell(x, top, x + widths[c] + gap, top + rowHeight);
            x = cell.right;
            if (!Meets(cell, clip)) continue;
            if (id == kColPrice) {
                const PriceStyle style = GetPriceCellStyle(row.nPrice, lastPrice, ref, up, down);
                UINT command = style.command;
                // A price in the book takes its command from its side, whatever the colour rules
                // chose: a bid below the reference gets 6621, not 6622. This relies on the ask
                // label ids lying above the bid ones.
                if (row.bBook)
                    command = row.nBookLabel >= static_cast<int>(kStrAskLabel) ? 6622u : 6621u;
                const CString text = GetCellText(id, row);
                pDC->SelectObject(digitFont->GetFont());
                const int w = static_cast<int>(digitFont->CalcTextSizeCached(pDC, text).cx);
                // Starts half a gap into the cell and is cut at the cell's edge. The same
                // rectangle gets the background colour and becomes the clickable area.
                CRect textRect(cell.left + gap / 2, top, std::min<int>(cell.left + gap / 2 + w, cell.right), top + rowHeight);
                pDC->FillSolidRect(&textRect, SchemeColor(style.back));
                pDC->SetTextColor(SchemeColor(style.text));
                pDC->DrawText(text, &textRect, kCellFormat);
                PriceHit hit;
                hit.rect = textRect;
                // Order entry gets the price as displayed, read back from the text; the market
                // price row passes 0.
                hit.price = row.nPrice == kMarketPrice ? 0 : std::atof(text.GetString());
                hit.command = command;
                m_arrPriceHits.push_back(hit);
                // The label goes away together with the book column, although the row itself
                // stays.
                if (row.bBook && m_bShowBook) {
                    const CString label = CStrUtil::LoadResourceString(static_cast<UINT>(row.nBookLabel));
                    pDC->SelectObject(textFont->GetFont());
                    const int lw = static_cast<int>(textFont->CalcTextSize(pDC, label).cx);
                    CRect labelRect(textRect.right + lw / 2, top, std::min<int>(textRect.right + lw / 2 + lw, cell.right),
                                    top + rowHeight);
                    pDC->SetTextColor(SchemeColor(row.nBookLabel >= static_cast<int>(kStrAskLabel) ? 29 : 28));
                    pDC->DrawText(label, &labelRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                    pDC->SelectObject(digitFont->GetFont());
                }
            } else if (id == kColBar) {
                const int barTop = top + (rowHeight - barHeight) / 2;
                const int barBottom = rowRect.bottom - (rowRect.bottom - barTop - barHeight) / 2;
                const double v1 = emerging ? row.dVolSide1 : row.nVolSide1;
                const double v0 = emerging ? row.dVolSide0 : row.nVolSide0;
                const double v2 = emerging ? row.dVolSide2 : row.nVolSide2;
                // Judged by the rounded text, so a row whose share prints as 0.0% gets no extra
                // pixel below.
                const bool shown = GetCellText(kColShare, row) != "0.0%";
                int bx = cell.left + gap / 2;
                // The segments follow one another from left to right. With a bar of 60 pixels and
                // a largest row of 120, the scale is 0.5, so volumes of 40, 10 and 30 give 20, 5
                // and 15 pixels, each plus 1.
                const std::pair<double, int> segments[] = {{v1, 29}, {v0, 306}, {v2, 28}};
                for (const auto& [v, colour] : segments) {
                    int w = static_cast<int>(v * barScale);
                    // The extra pixel keeps a small side visible when its scaled width is cut down
                    // to 0.
                    if (v != 0 && shown) w += 1;
                    if (w <= 0) continue;
                    CRect seg(bx, barTop, bx + w, barBottom);
                    pDC->FillSolidRect(&seg, SchemeColor(colour));
                    bx += w;
                }
            } else if (id != 0) {
                CRect textRect(cell.left + gap / 2, top, cell.right - gap / 2, top + rowHeight);
                pDC->SetTextColor(SchemeColor(27));
                pDC->DrawText(GetCellText(id, row), &textRect, kCellFormat);
            }
        }
    }
    // The caller owns the device context, so its colour, mode and font are put back; no return
    // lies between the selection and this point.
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

void CPVHAnalysisWnd::OnDraw(CDC* pDC) {
    // Done before the early return, so a paint that draws no rows leaves no price to click on.
    m_arrPriceHits.clear();
    if (!GetColorScheme() || !FindHostTickPane(nullptr)) return;
    PaintClipBox(pDC, [this](CDC* dc, const CRect& clip) {
        CTickPaneWnd* pane = FindHostTickPane(nullptr);
        // The notice is tried first, and the rows are drawn only if it declines. The key is tested
        // here because it can be null even with a pane present.
        if (pane && pane->IsPaneReady() && m_pKey && !DrawEntitlementNotice(dc, clip)) DrawAnalysis(dc, clip);
    });
}

// Paints the child into a context supplied by the caller, such as a picture of the pane. Unlike
// OnDraw it fills the background itself and has the visible controls draw themselves, since they
// are windows of their own.
void CPVHAnalysisWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    m_arrPriceHits.clear();
    const CRect area = GetAnalysisRect(TRUE);
    pDC->FillSolidRect(&area, SchemeColor(20));
    if (!IsParentReady() || !m_pKey) return;
    // A drawn notice ends the work here, so the scroll bar and the button are left out as well.
    if (DrawEntitlementNotice(pDC, area)) return;
    DrawAnalysis(pDC, area);
    if (m_scrollBar.GetSafeHwnd() && m_scrollBar.IsWindowVisible()) m_scrollBar.Printing(pDC);
    if (m_btnFollow.GetSafeHwnd() && m_btnFollow.IsWindowVisible()) {
        CRect r;
        m_btnFollow.GetWindowRect(&r);
        // GetWindowRect gives screen coordinates, while the drawing here uses client coordinates.
        ScreenToClient(&r);
        m_btnFollow.Printing(pDC, r.left, r.top, r.right, r.bottom);
    }
}
