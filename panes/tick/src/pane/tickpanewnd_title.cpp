// The tick pane's title strip: the continuous-trade icon, the symbol's
// caption and a compact quote line (panes/tick/pane/ticktitleline.h says
// which items find room); hovering over the caption underlines it, a click
// hands the symbol to the page and a double click opens its page.
#include "panes/tick/pane/tickpanewnd.h"
#include "tickpanewnd_title.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "common/symbol/symboleditbar.h"
#include "common/paint/texthelpers.h"
#include "common/symbol/symbolinput.h"
#include "dizi/fontref.h"
#include "pages/view/pageviewwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/ticktitleline.h"
#include "panes/tick/quote/tickquotelayout.h"
#include "qvstock/qvstock.h"
#include "ridaravir/drawfunc.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"
#include "zirevu/exchauth.h"
#include "win32/tiptext.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// Quote fields of the title line.
constexpr int kFieldTime = 47;
constexpr int kFieldPrice = 48;
constexpr int kFieldVolume = 52;
constexpr int kFieldChange = 78;
constexpr int kFieldChangePct = 79;
// From here on the fields are not items of the line but inputs to it: reference and limits colour
// the price, status and entitlement choose its mark, and the previous trade decides the arrow.
constexpr int kFieldReference = 6;
constexpr int kFieldUpLimit = 10;
constexpr int kFieldDownLimit = 11;
constexpr int kFieldStatus = 5;
constexpr int kFieldPrevious = 82;
constexpr int kFieldEntitlement = 714;

// Pixels between the price and its mark. The same gap goes into the measured width and the drawing
// position, so both must use it.
constexpr int kMarkSpace = 2;

// Without a colour set every entry is white, so callers need no test of their own.
COLORREF Color(CColorSet* scheme, int entry) { return scheme ? scheme->GetColor(entry) : RGB(255, 255, 255); }

} // namespace

// The key must not be null. A caption that is empty or just repeats the id counts as none, and the
// key's name is used instead; with withId, a name "Foo" and a display id "123" give "Foo(123)".
CString TickTitleCaption(CStockKey* key, BOOL withId) {
    const CString id = key->GetID();
    CString caption = GetSymbolCaption(id, CString(), withId);
    if (!caption.IsEmpty() && caption != id) return caption;
    caption = key->GetName();
    // Without a name the id stands alone, whatever withId says, and not in brackets.
    if (caption.IsEmpty()) return key->GetID(TRUE);
    if (withId) caption += "(" + key->GetID(TRUE) + ")";
    return caption;
}

// Gives colour entries for a price; a back entry of -1 means no background. With a reference of
// 100 and an upper limit of 110, 110 gives entry 347 on 31, 105 gives 28 and 95 gives 29, unless
// 95 is the lower limit.
void CTickPaneWnd::GetTitlePriceColors(int value, int upLimit, int downLimit, int reference, int& textEntry,
                                       int& backEntry) {
    backEntry = -1;
    // Tested first, so that a price of 0 is not taken for a limit that is itself 0.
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
    // A missing reference gives the neutral entry; compared as a number, its marker value would
    // make the price look risen or fallen.
    if (reference == QV_MISSING) textEntry = 27;
    else if (value > reference) textEntry = 28;
    else if (value < reference) textEntry = 29;
    else textEntry = 27;
}

// The higher of the two fonts decides, with 8 percent and 2 pixels added: 20 gives 20 * 108 / 100
// = 21 in whole numbers, then 23. The result is 5 without mode data.
int CTickPaneWnd::GetTitleHeight(CDC* pDC) {
    CTickModeData* data = GetTickModeData(1);
    if (!data) return 5;
    int h = 0;
    if (CFontRef* text = data->GetLargerFont(0)) h = std::max(h, static_cast<int>(text->CalcTextSizeCached(pDC, "國").cy));
    if (CFontRef* digit = data->GetLargerFont(1)) h = std::max(h, static_cast<int>(digit->CalcTextSizeCached(pDC, "0").cy));
    h = h * 108 / 100 + 2;
    // The symbol box raises the strip only while it is shown on the page's active pane, so callers
    // place the children again when that changes.
    if (m_titleBoxShown && m_titleBox && m_titleBox->GetSafeHwnd() && IsActivePaneOfPage())
        h = std::max(h, std::max(m_titleBox->GetComboHeight(), static_cast<int>(m_titleBoxRect.Height())));
    return h;
}

// Gives the whole strip, or with symbolOnly the caption's area for mouse tests. An empty rectangle
// stands for no title or no symbol, and no point lies in it, so callers need no further check.
CRect CTickPaneWnd::GetTitleRect(int layout, BOOL symbolOnly) {
    CTickModeData* data = GetTickModeData(1);
    if (!data || !data->GetShowTitle() || !GetSafeHwnd()) return CRect();
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    CRect title(client.left, client.top, client.right, client.top + GetTitleHeight(&dc));
    if (layout == 3 || layout == 4)
        if (CTickChildWnd* right = GetChildAt(1); right && right->GetSafeHwnd()) {
            CRect r;
            right->GetWindowRect(&r);
            // Only the width of the neighbour is used, so its screen coordinates need no
            // conversion.
            title.right -= r.Width();
        }
    if (!symbolOnly) return title;
    CFontRef* font = data->GetLargerFont(0);
    if (!font) return CRect();
    CString caption;
    if (m_stockKey)
        caption = TickTitleCaption(m_stockKey, data->GetShowSymbolID());
    else if (!data->GetSymbolID().IsEmpty())
        caption = data->GetSymbolID();
    else
        return CRect();
    // The offset of 2 and the larger font are the ones DrawTitle uses for the caption; a change
    // there has to be made here too, or clicks miss the text.
    CRect r(title.left + 2, title.top, title.left + 2 + static_cast<int>(font->CalcTextSize(&dc, caption).cx),
            title.top + title.Height() + 1);
    // The icon's place comes from the last paint. An icon 20 pixels wide moves the caption by 28,
    // the same step DrawTitle takes.
    if (!m_tradeIconRect.IsRectEmpty()) r.OffsetRect(m_tradeIconRect.Width() + 8, 0);
    r.right = std::min(r.right, client.right);
    return r;
}

// Built from the status and field 12, the same two values that choose the icon in DrawTitle, so
// tip and icon agree. Without a key the tip is empty.
CString CTickPaneWnd::GetTradeIconTip() const {
    CString tip;
    if (m_stockKey) GetStatusMarkTip(m_stockKey->GetField(kFieldStatus), m_stockKey->GetField(12), tip);
    if (tip.GetLength() > 80) tip = tip.Left(80);
    return tip;
}

// Measures or draws one item at x. Both modes return the same width, including a gap of 8 to the
// next item, so the choice made from the measured widths holds when drawing. Without a key or font
// the item takes no room.
int CTickPaneWnd::DrawQuoteItem(CDC* pDC, CFontRef* font, CFontRef* unitFont, int x, const CRect& line,
                                BOOL measureOnly, int fieldId) {
    if (!m_stockKey || !font) return 0;
    CColorSet* scheme = GetColorSetOfWnd(this);
    const bool statusPrices = UsesStatusPriceField(m_stockKey) != FALSE;
    // Only the reading uses the mapped code. The switch below keeps to fieldId, so a mapped item
    // retains its colours and extras.
    const int readField = statusPrices ? MapFieldCodeChar(fieldId) : fieldId;
    CString text;
    const int value = m_stockKey->GetFieldString(readField, text);
    if (value == QV_MISSING || text.IsEmpty()) text = "--";
    int textEntry = 91;
    int backEntry = -1;
    int extra = 0;
    int triangle = 0;
    CString unit;
    const int status = m_stockKey->GetField(kFieldStatus);
    COLORREF ownColour = CLR_INVALID;
    switch (fieldId) {
    case kFieldTime:
        // Without ticks the time is shown as "--", except in status 52 and 53.
        if (m_stockKey->GetTickCurrentIndex(1) <= 0 && status != 52 && status != 53) text = "--";
        textEntry = 27;
        break;
    case kFieldPrice:
        if (value == 0) text = "--";
        GetTitlePriceColors(value, m_stockKey->GetField(kFieldUpLimit), m_stockKey->GetField(kFieldDownLimit),
                            m_stockKey->GetField(kFieldReference), textEntry, backEntry);
        // A zero, missing or invalid price leaves extra at 0, and the drawing part then leaves out
        // the mark.
        if (value != 0 && value != QV_MISSING &&
            IsValidQuoteValue(value, m_stockKey->GetSymbolType(), m_stockKey->GetSubType())) {
            // Room for the widest of the status marks drawn there ("#" is
            // wider than "s" in some fonts).
            int markWidth = 0;
            // The widest mark is measured and not the current one, so the items after the price do
            // not shift when the mark changes.
            for (const char* m : {"s", "!", "*", "#", "e", "d", "c"})
                markWidth = std::max(markWidth, static_cast<int>(font->CalcTextSizeCached(pDC, m).cx));
            extra = kMarkSpace + markWidth;
        }
        break;
    case kFieldChange:
        if (value == QV_MISSING || value == 0) {
            textEntry = 27;
        } else {
            // A rise or fall also gets a triangle, 2 larger than the font size; without mode data
            // it is 18 + 2 = 20. A zero or missing change has none.
            textEntry = value > 0 ? 28 : 29;
            CTickModeData* data = GetTickModeData(1);
            triangle = (data ? data->GetFontSize() : 18) + 2;
        }
        break;
    case kFieldChangePct:
        // This colour overrides the entry. Without a colour set it stays CLR_INVALID and entry 91
        // applies.
        if (scheme) ownColour = GetChangeColor(m_stockKey, scheme);
        break;
    case kFieldVolume:
        textEntry = 27;
        if (value != QV_MISSING) {
            // The volume text is formed anew from the number, and its unit is kept apart because
            // it is measured and drawn in its own font.
            FormatQuoteValue(m_stockKey->GetID(), m_stockKey->GetSymbolType(), m_stockKey->GetSubType(), &text, value,
                             52, m_stockKey->GetField(13), m_stockKey->GetField(128), nullptr, 1);
            GetQuantityUnitText(m_stockKey, &unit);
        }
        break;
    default:
        break;
    }
    CFontRef* unitFace = unitFont ? unitFont : font;
    const CSize size = font->CalcTextSizeCached(pDC, text);
    const int unitWidth = unit.IsEmpty() ? 0 : static_cast<int>(unitFace->CalcTextSizeCached(pDC, unit).cx);
    // For a text 40 wide with a triangle of 20, the width is 40 + 20 + 2 = 62 and the call returns
    // 70.
    const int width = size.cx + unitWidth + extra + (triangle ? triangle + 2 : 0);
    // Measuring ends before a font is selected, so there is nothing to restore on this way out.
    if (measureOnly) return width + 8;

    const COLORREF colour = ownColour != CLR_INVALID ? ownColour : Color(scheme, textEntry);
    CFont* old = pDC->SelectObject(font->GetFont());
    int left = x;
    const int midY = (line.top + line.bottom) / 2;
    if (triangle) {
        CRect tri(left, midY - triangle / 2, left + triangle, midY - triangle / 2 + triangle);
        // A triangle that would cross the right edge is not drawn, but its room is still counted.
        if (tri.right <= line.right) CDrawFunc::DrawTriangle(pDC, tri, value > 0, colour);
        left += triangle + 2;
    }
    CRect textRect(left, line.top, left + size.cx, line.bottom);
    if (backEntry >= 0 && textRect.right <= line.right) pDC->FillSolidRect(&textRect, Color(scheme, backEntry));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(colour);
    pDC->DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (unitWidth) {
        pDC->SelectObject(unitFace->GetFont());
        CRect unitRect(textRect.right, line.top, textRect.right + unitWidth, line.bottom);
        pDC->DrawText(unit, &unitRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The mark was measured in the main font, so that font returns before it is drawn.
        pDC->SelectObject(font->GetFont());
    }
    if (fieldId == kFieldPrice && extra) {
        // The status mark after the price.
        const CRect mark(textRect.right + kMarkSpace, line.top, textRect.right + extra, line.bottom);
        const int exchange = m_stockKey->GetExchID();
        const int entitlement = m_stockKey->GetField(kFieldEntitlement);
        const bool trading = CExchAuthUtil::IsInTradingTime(status) != FALSE;
        const char* sign = nullptr;
        int signEntry = 27;
        // The order sets the rank: during trading the exchange's entitlement comes before the
        // status, so a delayed symbol in status 50 shows "d" and not "!". With status prices in
        // use, status 57 gives "#", and the others except 49 and 50 give "*".
        if (CExchAuthUtil::IsEOD(exchange, entitlement) && trading) sign = "e", signEntry = 546;
        else if (CExchAuthUtil::IsDelay(exchange, entitlement) && trading) sign = "d", signEntry = 545;
        else if (CExchAuthUtil::IsTWClose(exchange, entitlement) && trading) sign = "c", signEntry = 547;
        else if (status == 49) sign = "s", signEntry = 27;
        else if (status == 50) sign = "!", signEntry = 470;
        else if (status == 52 || (statusPrices && status != 57)) sign = "*", signEntry = 474;
        else if (status == 53 || statusPrices) sign = "#", signEntry = 474;
        if (sign) {
            pDC->SetTextColor(Color(scheme, signEntry));
            CRect r = mark;
            pDC->DrawText(sign, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        } else {
            // An arrow or level sign appears only where no letter or symbol took the place and a
            // previous price is known.
            const int previous = m_stockKey->GetField(kFieldPrevious);
            if (previous != 0 && previous != QV_MISSING) {
                const int box = mark.Height();
                const int cx = mark.Width();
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

// Paints the strip from left to right, with x as the running position: icon or symbol box,
// caption, quote items. It also sets m_tradeIconRect, from which GetTitleRect and OnToolHitTest
// work, so mouse areas follow the last paint.
void CTickPaneWnd::DrawTitle(CDC* pDC, const CRect& rectIn) {
    CTickModeData* data = GetTickModeData(1);
    if (!data || !pDC) return;
    CColorSet* scheme = GetColorSetOfWnd(this);
    CRect rect = rectIn;
    // The content keeps one pixel off the top and bottom, while the fill below takes the full
    // rectangle.
    rect.DeflateRect(0, 1);
    pDC->FillSolidRect(&rectIn, Color(scheme, 20));
    CFontRef* font = data->GetLargerFont(0);
    if (!font) return;
    CFont* old = pDC->SelectObject(font->GetFont());
    pDC->SetBkMode(TRANSPARENT);
    int x = rect.left + 2;
    const COLORREF nameColour = scheme ? GetSymbolNameColor(data->GetSymbolID(), scheme) : RGB(255, 255, 0);
    // Emptied before the branches, so a paint without an icon leaves no old tip area and no
    // shifted caption area.
    m_tradeIconRect.SetRectEmpty();
    if (!m_stockKey) {
        // The symbol as typed, without quote.
        const CString caption = data->GetSymbolID();
        const CSize size = font->CalcTextSizeCached(pDC, caption);
        CRect captionRect(x, rect.top, std::min(static_cast<int>(rect.right), x + static_cast<int>(size.cx)),
                          rect.bottom);
        pDC->SetTextColor(nameColour);
        pDC->DrawText(caption, &captionRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (m_titleHover && !caption.IsEmpty()) {
            CRect line(captionRect.left, rect.bottom - 1, captionRect.right, rect.bottom);
            pDC->FillSolidRect(&line, nameColour);
        }
        pDC->SelectObject(old);
        return;
    }
    pDC->SetTextColor(Color(scheme, 22));

    // The continuous-trade icon: a square as high as the font, its mark in
    // the font made 2 pixels smaller.
    CString mark;
    COLORREF markText = 0, markBack = 0;
    if (m_titleBoxShown && !m_titleBoxRect.IsRectEmpty()) {
        // The symbol box stands in the caption's place: the line goes on
        // after its width + 8.
        x += m_titleBoxRect.Width() + 8;
    } else if (GetStatusMarkInfo(m_stockKey->GetField(kFieldStatus), m_stockKey->GetField(12), mark, &markText, &markBack,
                          scheme)) {
        // The side is the height of the selected font, and the icon is centred: in a strip 30 high
        // a side of 20 starts 5 below the top.
        const int side = static_cast<int>(pDC->GetTextExtent("國").cy);
        const int top = rect.top + (rect.Height() - side) / 2;
        const CRect icon(rectIn.left + 4, top, rectIn.left + 4 + side, top + side);
        // An icon that does not fit is left out altogether; its rectangle stays empty and the
        // caption does not move.
        if (icon.right < rect.right) {
            m_tradeIconRect = icon;
            LOGFONT lf{};
            if (font->GetFont() && font->GetFont()->GetLogFont(&lf)) {
                // LOGFONT heights can have either sign, so the step goes towards zero: -16 becomes
                // -14 and 16 becomes 14. The bounds of -1 and 1 keep it off 0, which would ask for
                // a default height.
                lf.lfHeight = lf.lfHeight < 0 ? std::min(-1L, static_cast<long>(lf.lfHeight) + 2)
                                              : std::max(1L, static_cast<long>(lf.lfHeight) - 2);
                CFont small;
                small.CreateFontIndirect(&lf);
                CFont* before = pDC->SelectObject(&small);
                CDrawFunc::DrawContinuousTradeICON(pDC, icon, mark, markText, markBack);
                // The small font is local, so it must be out of the device context before the
                // block ends and destroys it.
                pDC->SelectObject(before);
            } else {
                CDrawFunc::DrawContinuousTradeICON(pDC, icon, mark, markText, markBack);
            }
            // The caption follows as GetTitleRect places it: the icon's
            // size + 8 after the title's text start.
            x += side + 8;
        }
    }

    // The caption on the status background, underlined while hovered.
    const bool boxShown = m_titleBoxShown && !m_titleBoxRect.IsRectEmpty();
    // While the box is shown the caption is empty and has no width; x was already moved past the
    // box above.
    const CString caption = boxShown ? CString() : TickTitleCaption(m_stockKey, data->GetShowSymbolID());
    const CSize captionSize = boxShown ? CSize(0, 0) : font->CalcTextSizeCached(pDC, caption);
    CRect captionRect(x, rect.top, std::min(static_cast<int>(rect.right), x + static_cast<int>(captionSize.cx)),
                      rect.bottom);
    COLORREF captionColour = nameColour;
    // The call gets the address of captionColour and may change it, so text and underline take
    // their colour afterwards.
    if (scheme && !boxShown)
        FillStatusBackground(m_stockKey, pDC, scheme, &captionRect, &captionColour, data->GetSymbolID());
    pDC->SetTextColor(captionColour);
    pDC->DrawText(caption, &captionRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (m_titleHover && !boxShown) {
        CRect line(captionRect.left, rect.bottom - 1, captionRect.right, rect.bottom);
        pDC->FillSolidRect(&line, captionColour);
    }
    pDC->SelectObject(old);
    if (!boxShown) x += captionSize.cx + 8;

    CFontRef* unitFont = data->GetFont(0);
    int widths[tickpane::kTitleItemCount] = {};
    // The widths are gathered in order of priority and not of display, as FitTitleItems decides
    // how many items from the front of that order are kept.
    for (int i = 0; i < tickpane::kTitleItemCount; ++i)
        widths[i] = DrawQuoteItem(pDC, font, unitFont, x, rect, TRUE, tickpane::kTitleItemPriority[i]);
    const int keep = tickpane::FitTitleItems(widths, x, rect.right);
    // Indexed by field code, so every code in the priority and order tables must stay below 100.
    bool kept[100] = {};
    for (int i = 0; i < keep; ++i) kept[tickpane::kTitleItemPriority[i]] = true;
    // The kept items are drawn in display order. An item that was dropped takes no room, so the
    // others close up.
    for (int field : tickpane::kTitleItemOrder)
        if (kept[field]) x += DrawQuoteItem(pDC, font, unitFont, x, rect, FALSE, field);
}

// ---- mouse over the title ----

BOOL CTickPaneWnd::UpdateTitleHover(CPoint point) {
    // The result says whether the hover state changed, not whether the mouse is over the caption;
    // callers repaint only on TRUE. Without a key the caption does not react.
    BOOL hover = FALSE;
    if (m_stockKey) {
        CTickModeData* data = GetTickModeData(1);
        hover = GetTitleRect(data ? data->GetLayout() : 1, TRUE).PtInRect(point) ? TRUE : FALSE;
    }
    if (hover) {
        // Only the active pane of the page brings up the symbol box, and not while m_menuBusy is
        // set.
        if (IsActivePaneOfPage()) {
            if (m_menuBusy) {
                m_titleBoxShown = FALSE;
            } else if (!m_titleBoxShown) {
                UpdateTitleBox();
                if (m_titleBox) m_titleBox->ShowDelayed(TRUE, FALSE);
            }
        }
    } else if (IsActivePaneOfPage() && !m_titleBoxShown && m_titleBox) {
        // Once the mouse is off the caption, the box asked for by ShowDelayed is called off as
        // long as it does not count as shown.
        m_titleBox->HideBar(TRUE);
    }
    if (hover == m_titleHover) return FALSE;
    m_titleHover = hover;
    return TRUE;
}

void CTickPaneWnd::OnMouseMove(UINT flags, CPoint point) {
    // Windows reports one leave for each request, so the request is made once and again after
    // OnMouseLeave has reset the flag. If it fails, the flag stays false and the next move tries
    // again.
    if (!m_trackingLeave) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        m_trackingLeave = ::TrackMouseEvent(&track) != FALSE;
    }
    if (UpdateTitleHover(point)) {
        InvalidateRect(&m_titleRect, FALSE);
        UpdateWindow();
    }
    CString id, item;
    HitTestGroups(point, id, item);
    CPaneWnd::OnMouseMove(flags, point);
}

BOOL CTickPaneWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    if (ShowDragCursor())
        return TRUE;
    // The message also arrives from child windows, for which the title's hover state is not worked
    // out here.
    if (pWnd == this) {
        CPoint point;
        ::GetCursorPos(&point);
        // The cursor position is in screen coordinates, while the title rectangles are in client
        // coordinates.
        ScreenToClient(&point);
        if (UpdateTitleHover(point)) {
            InvalidateRect(&m_titleRect, FALSE);
            UpdateWindow();
        }
    }
    return CPaneWnd::OnSetCursor(pWnd, hitTest, message);
}

LRESULT CTickPaneWnd::OnMouseLeave(WPARAM, LPARAM) {
    // The request was used up by this message, so the next move has to make a new one.
    m_trackingLeave = false;
    if (IsActivePaneOfPage() && !m_titleBoxShown && m_titleBox) m_titleBox->HideBar(TRUE);
    // Each group that was lit repaints its own rectangle only, so the rest of the pane is not
    // drawn again.
    for (GroupEntry& g : m_groups)
        if (g.hover) {
            g.hover = false;
            InvalidateRect(&g.rect, FALSE);
        }
    if (m_titleHover) {
        m_titleHover = FALSE;
        InvalidateRect(&m_titleRect, FALSE);
        UpdateWindow();
    }
    return TRUE;
}

// The hit on a group is found before the base class handles the click, but its link opens
// afterwards. The id and item are local copies, so they still hold even if the groups have been
// rebuilt by then.
void CTickPaneWnd::OnLButtonDown(UINT flags, CPoint point) {
    CString id, item;
    BOOL onGroup = FALSE;
    if (m_stockKey) {
        CTickModeData* data = GetTickModeData(1);
        if (data && !data->GetSymbolID().IsEmpty() && GetTitleRect(data->GetLayout(), TRUE).PtInRect(point))
            if (CPageViewWnd* view = GetPageView()) view->ShareSymbol(m_stockKey->GetID(), this, FALSE, TRUE);
        onGroup = HitTestGroups(point, id, item);
    }
    CPaneWnd::OnLButtonDown(flags, point);
    if (onGroup) OpenGroupLink(id, item);
}

// A double click on the caption is used up here and does not reach the base class; elsewhere in
// the pane it does.
void CTickPaneWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    CTickModeData* data = GetTickModeData(1);
    if (data && m_stockKey && GetTitleRect(data->GetLayout(), TRUE).PtInRect(point)) {
        // The main frame takes the symbol; on a page of several areas the
        // symbol's page opens besides.
        if (CPageViewWnd* view = GetPageView()) {
            view->ShareSymbol(m_stockKey->GetID(), this, TRUE, TRUE);
            if (view->GetAreaCount() > 1) {
                CListID list = data->GetWatchListID();
                // An empty list id is passed on as null. Otherwise the pointer leads to the local
                // copy, which lives until the end of this block.
                CListID* watch = list.IsEmpty() ? nullptr : &list;
                SetCurrentSymbol(m_stockKey, watch, CString());
                RequestMainFrameAction(51, BuildSymbolText(m_stockKey, watch, FALSE));
            }
        }
        return;
    }
    CPaneWnd::OnLButtonDblClk(flags, point);
}

// MFC takes -1 as no tool under the mouse. The id 1 given for the icon is the one OnTitleTipText
// checks for.
INT_PTR CTickPaneWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    if (m_tradeIconRect.IsRectEmpty() || !m_tradeIconRect.PtInRect(point)) return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = 1;
        pTI->rect = m_tradeIconRect;
        // The text is asked for when the tip appears, so it describes the status at that moment
        // and not the one at the hit test.
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return 1;
}

BOOL CTickPaneWnd::OnTitleTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    // Tips with another id are left to other handlers by returning FALSE.
    if (!pNMHDR || pNMHDR->idFrom != 1) return FALSE;
    if (CWnd* tip = CWnd::FromHandle(pNMHDR->hwndFrom)) {
        // Setting a maximum width lets the tip break into several lines, and TTS_NOPREFIX keeps an
        // ampersand in the text visible.
        tip->SendMessage(TTM_SETMAXTIPWIDTH, 0, 500);
        tip->ModifyStyle(0, TTS_NOPREFIX);
        tip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    const CString text = GetTradeIconTip();
    SetTipNotifyText(pNMHDR, text.GetString());
    return TRUE;
}
