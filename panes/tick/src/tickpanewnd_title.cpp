// The tick pane's title strip: the symbol's caption and a compact quote line.
//
// The quote line's items are measured in priority order price (48), change
// (78), volume (52), change in percent (79), time (47); the first that does
// not fit ends the measuring. The kept items are drawn in the order time,
// price, change, change in percent, volume.
#include "panes/tick/tickpanewnd.h"

#include "app/startup/appwnd.h"
#include "common/colorset.h"
#include "dizi/fontref.h"
#include "panes/tick/tickmodedata.h"
#include "panes/tick/tickquotelayout.h"
#include "qvstock/qvstock.h"
#include "ridaravir/drawfunc.h"
#include "zirevu/exchauth.h"

#include <algorithm>
#include <array>

namespace {

// Quote fields of the title line.
constexpr int kFieldTime = 47;
constexpr int kFieldPrice = 48;
constexpr int kFieldVolume = 52;
constexpr int kFieldChange = 78;
constexpr int kFieldChangePct = 79;
constexpr int kFieldReference = 6;
constexpr int kFieldUpLimit = 10;
constexpr int kFieldDownLimit = 11;
constexpr int kFieldStatus = 5;
constexpr int kFieldPrevious = 82;
constexpr int kFieldEntitlement = 714;

// Pixels between the price and the mark drawn after it.
constexpr int kMarkSpace = 2;

COLORREF Color(CColorSet* scheme, int entry) { return scheme ? scheme->GetColor(entry) : RGB(255, 255, 255); }

} // namespace

// A backEntry of -1 means that no background is filled. The limits are tested before the
// reference, because a price at its upper limit normally lies above the reference too and would
// get the plain rise colour. With reference 10000 and upper limit 11000, 10500 gives entry 28 and
// 11000 gives 347 on 31.
void CTickPaneWnd::GetTitlePriceColors(int value, int upLimit, int downLimit, int reference, int& textEntry,
                                       int& backEntry) {
    backEntry = -1;
    if (value == 0 || value == QV_MISSING) {
        textEntry = 27;
        return;
    }
    if (value == upLimit) {
        textEntry = 347;
        backEntry = 31;
        return;
    }
    if (value == downLimit) {
        textEntry = 348;
        backEntry = 33;
        return;
    }
    if (reference == QV_MISSING) textEntry = 27;
    else if (value > reference) textEntry = 28;
    else if (value < reference) textEntry = 29;
    else textEntry = 27;
}

int CTickPaneWnd::GetTitleHeight(CDC* pDC) {
    CTickModeData* data = GetTickModeData(1);
    if (!data) return 5;
    int h = 0;
    if (CFontRef* text = data->GetLargerFont(0)) h = std::max(h, static_cast<int>(text->CalcTextSizeCached(pDC, "國").cy));
    if (CFontRef* digit = data->GetLargerFont(1)) h = std::max(h, static_cast<int>(digit->CalcTextSizeCached(pDC, "0").cy));
    // Eight percent and 2 pixels are added to the taller font: 25 gives 29.
    return h * 108 / 100 + 2;
}

// Measuring and drawing share this code up to the width, so both passes of DrawTitle get the same
// result for a field. The result includes a gap of 8 pixels after the item; without a key or font
// it is 0.
int CTickPaneWnd::DrawQuoteItem(CDC* pDC, CFontRef* font, int x, const CRect& line, BOOL measureOnly, int fieldId) {
    if (!m_stockKey || !font) return 0;
    CColorSet* scheme = GetColorSetOfWnd(this);
    CString text;
    const int value = m_stockKey->GetFieldString(fieldId, text);
    if (value == QV_MISSING || text.IsEmpty()) text = "--";
    int textEntry = 91;
    int backEntry = -1;
    int extra = 0;
    int triangle = 0;
    const int status = m_stockKey->GetField(kFieldStatus);
    switch (fieldId) {
    case kFieldTime:
        // Without ticks the time is shown as dashes, except in states 52 and 53.
        if (m_stockKey->GetTickCurrentIndex(1) <= 0 && status != 52 && status != 53) text = "--";
        textEntry = 27;
        break;
    case kFieldPrice:
        if (value == 0) text = "--";
        GetTitlePriceColors(value, m_stockKey->GetField(kFieldUpLimit), m_stockKey->GetField(kFieldDownLimit),
                            m_stockKey->GetField(kFieldReference), textEntry, backEntry);
        // Room for the mark is reserved by the width of an "s" whether or not a mark is drawn
        // later, so the item's width does not depend on it.
        if (value != 0 && value != QV_MISSING) extra = kMarkSpace + font->CalcTextSizeCached(pDC, "s").cx;
        break;
    case kFieldChange:
        if (value == QV_MISSING || value == 0) {
            textEntry = 27;
        } else {
            textEntry = value > 0 ? 28 : 29;
            CTickModeData* data = GetTickModeData(1);
            // The triangle follows the font size, with 18 as the fallback, which gives 20 pixels.
            triangle = (data && data->GetFontSize() > 0 ? data->GetFontSize() : 18) + 2;
        }
        break;
    case kFieldChangePct: {
        const int change = m_stockKey->GetField(kFieldChange);
        // The colour comes from the change itself, so both change items have the same colour.
        textEntry = change == QV_MISSING || change == 0 ? 27 : (change > 0 ? 28 : 29);
        break;
    }
    case kFieldVolume:
        // as the quote table reads it, with its unit
        textEntry = 27;
        if (value != QV_MISSING) text = tickquote::VolumeWithUnit(m_stockKey);
        break;
    default:
        break;
    }
    const CSize size = font->CalcTextSizeCached(pDC, text);
    // A change text of 40 pixels with a triangle of 20 makes 62, and 70 is returned.
    const int width = size.cx + extra + (triangle ? triangle + 2 : 0);
    if (measureOnly) return width + 8;

    CFont* old = pDC->SelectObject(font->GetFont());
    int left = x;
    const int midY = (line.top + line.bottom) / 2;
    if (triangle) {
        // The bottom is computed from the top plus the full size, so an odd size loses no pixel to
        // the halving: 21 runs from midY - 10 to midY + 11.
        CRect tri(left, midY - triangle / 2, left + triangle, midY - triangle / 2 + triangle);
        CDrawFunc::DrawTriangle(pDC, tri, value > 0, Color(scheme, textEntry));
        left += triangle + 2;
    }
    CRect textRect(left, line.top, left + size.cx, line.bottom);
    if (backEntry >= 0) {
        pDC->FillSolidRect(&textRect, Color(scheme, backEntry));
    }
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(Color(scheme, textEntry));
    pDC->DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (fieldId == kFieldPrice && extra) {
        // The status mark after the price.
        const CRect mark(textRect.right + kMarkSpace, line.top, textRect.right + extra, line.bottom);
        const int exchange = m_stockKey->GetExchID();
        const int entitlement = m_stockKey->GetField(kFieldEntitlement);
        const bool trading = CExchAuthUtil::IsInTradingTime(status) != FALSE;
        const char* sign = nullptr;
        int signEntry = 27;
        // The first match wins. The entitlement letters come first but need trading time; the
        // state signs follow. A delayed symbol in trading time thus shows "d" even if its state
        // has a sign of its own.
        if (CExchAuthUtil::IsEOD(exchange, entitlement) && trading) sign = "e", signEntry = 546;
        else if (CExchAuthUtil::IsDelay(exchange, entitlement) && trading) sign = "d", signEntry = 545;
        else if (CExchAuthUtil::IsTWClose(exchange, entitlement) && trading) sign = "c", signEntry = 547;
        else if (status == 49) sign = "s", signEntry = 27;
        else if (status == 50) sign = "!", signEntry = 470;
        else if (status == 52) sign = "*", signEntry = 474;
        else if (status == 53) sign = "#", signEntry = 474;
        if (sign) {
            pDC->SetTextColor(Color(scheme, signEntry));
            CRect r = mark;
            pDC->DrawText(sign, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        } else {
            // The comparison with the previous trade appears just when no sign was chosen. A zero
            // or missing previous price leaves the space empty.
            const int previous = m_stockKey->GetField(kFieldPrevious);
            if (previous != 0 && previous != QV_MISSING) {
                const int box = mark.Height();
                const int cx = mark.Width();
                // Keeps the arrow no taller than the narrow mark is wide.
                const int cy = std::min(cx, box);
                // Against the previous trade: up in the rise colour, down in
                // the fall colour.
                if (previous < value) CDrawFunc::DrawArrow(pDC, 1, Color(scheme, 28), mark.left, mark.top, cx, cy, box);
                else if (previous == value) CDrawFunc::DrawEven(pDC, Color(scheme, 27), mark);
                else CDrawFunc::DrawArrow(pDC, 0, Color(scheme, 29), mark.left, mark.top, cx, cy, box);
            }
        }
    }
    pDC->SelectObject(old);
    return width + 8;
}

void CTickPaneWnd::DrawTitle(CDC* pDC, const CRect& rectIn) {
    CTickModeData* data = GetTickModeData(1);
    if (!data || !pDC) return;
    CColorSet* scheme = GetColorSetOfWnd(this);
    CRect rect = rectIn;
    rect.DeflateRect(0, 1);
    // The full rectangle is filled, including the pixel row at top and bottom that the texts leave
    // free.
    pDC->FillSolidRect(&rectIn, Color(scheme, 20));
    CFontRef* font = data->GetLargerFont(0);
    if (!font) return;
    CFont* old = pDC->SelectObject(font->GetFont());
    pDC->SetBkMode(TRANSPARENT);
    int x = rect.left + 2;
    CString caption;
    if (m_stockKey) {
        caption = m_stockKey->GetName();
        if (data->GetShowSymbolID()) caption = m_stockKey->GetID(TRUE) + " " + caption;
    } else {
        // Without a key the mode data's symbol id stands in for the name, and the quote line is
        // left out below.
        caption = data->GetSymbolID();
    }
    const COLORREF nameColour = scheme ? GetSymbolNameColor(data->GetSymbolID(), scheme) : RGB(255, 255, 0);
    pDC->SetTextColor(nameColour);
    const CSize captionSize = font->CalcTextSizeCached(pDC, caption);
    CRect captionRect(x, rect.top, std::min(static_cast<int>(rect.right), x + static_cast<int>(captionSize.cx)),
                      rect.bottom);
    pDC->DrawText(caption, &captionRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SelectObject(old);
    if (!m_stockKey) return;
    // The full caption width counts even if the caption was cut at the right edge; then no item
    // fits and the quote line stays empty.
    x += captionSize.cx + 8;

    // Both arrays have to hold the same fields: one missing from kPriority is not marked in kept
    // and so not drawn. The ids index kept, so they must stay below 100.
    static constexpr std::array<int, 5> kPriority = {kFieldPrice, kFieldChange, kFieldVolume, kFieldChangePct, kFieldTime};
    static constexpr std::array<int, 5> kOrder = {kFieldTime, kFieldPrice, kFieldChange, kFieldChangePct, kFieldVolume};
    bool kept[100] = {};
    int running = x;
    for (int field : kPriority) {
        const int w = DrawQuoteItem(pDC, font, running, rect, TRUE, field);
        // With 200 pixels left and widths of 90, 70 and 80, price and change are kept; volume
        // would reach 240 and ends the loop, even if the percentage were narrow enough.
        if (running + w > rect.right) break;
        running += w;
        kept[field] = true;
    }
    // The same widths are added up in another order, so the drawn items end where the measuring
    // ended, inside the strip.
    for (int field : kOrder)
        if (kept[field]) x += DrawQuoteItem(pDC, font, x, rect, FALSE, field);
}
