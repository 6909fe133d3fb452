// The option T-quote pane's painting: title strips, header band, middle
// column, row buttons and column arrows; and the quote grids of the two sides.
#include "panes/option/optionpanewnd.h"
#include "panes/option/optionorder.h"

#include "common/paint/colorset.h"
#include "common/paint/quotecell.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "pages/view/paneservices.h"
#include "common/base/sysparam.h"
#include "panes/option/optionmodedata.h"
#include "common/paint/quotetablemodel.h"
#include "qvstock/qvdefs.h"
#include "qvtitle/qvtitle.h"
#include "qvtrade/order.h"
#include "ridaravir/drawfunc.h"
#include "zirevu/exchauth.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr COLORREF kGridLineColour = RGB(119, 120, 123);

COLORREF Colour(CColorSet* scheme, int entry)
{
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

// Draws `text` in the font and colour, vertically centred on one line.
void DrawLine(CDC* dc, CFontRef* font, const CString& text, CRect rect, COLORREF colour, UINT align)
{
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    const COLORREF oldColour = dc->SetTextColor(colour);
    dc->DrawText(text, &rect, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc->SetTextColor(oldColour);
    if (old)
        dc->SelectObject(old);
}

// `colour`, or black or white when it would not stand out on `back`.
COLORREF Readable(COLORREF colour, COLORREF back)
{
    auto light = [](COLORREF c) { return GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114; };
    if (std::abs(light(colour) - light(back)) >= 80000)
        return colour;
    return light(back) > 128000 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

int StripFontHeight(CFontRef* font)
{
    return font ? font->GetHeight() : 14;
}

int Width(CFontRef* font, const CString& text)
{
    return font ? font->CalcTextSizeCached(nullptr, text).cx : text.GetLength() * 8;
}

// The box a glyph is drawn in: `rect` less 3 pixels each side, with odd
// sides, neither side below half the other plus one.
CRect GlyphBox(const CRect& rect)
{
    CRect box = rect;
    box.DeflateRect(3, 3);
    if (box.Height() % 2 == 0)
        box.bottom += 1;
    if (box.Width() % 2 == 0)
        box.right += 1;
    if (box.Width() < box.Height() / 2 + 1)
        box.right = box.left + box.Height() / 2 + 1;
    if (box.Height() < box.Width() / 2 + 1)
        box.bottom = box.top + box.Width() / 2 + 1;
    return box;
}

// A triangle of vertical bars pointing left or right: the first bar stands
// over the whole height at the side away from the point, each further bar a
// bar width nearer the point and `step` pixels shorter at either end.
void DrawTriangleGlyph(CDC* dc, const CRect& box, BOOL right, COLORREF colour)
{
    const int w = box.Width();
    const int h = box.Height();
    if (w <= 0 || h <= 0)
        return;
    int bars = w / 3;
    int barWidth = 3;
    if (bars <= 9) {
        bars = h / 2 + 1;
        barWidth = 1;
    }
    const int step = std::max(1, (h - 1) / (2 * bars));
    int top = box.top;
    int bottom = box.bottom;
    int x = right ? box.left : box.right - barWidth;
    for (int i = 0; i < bars && top < bottom; ++i) {
        if (x < box.left || x + barWidth > box.right)
            break;
        dc->FillSolidRect(x, top, barWidth, bottom - top, colour);
        x += right ? barWidth : -barWidth;
        top += step;
        bottom -= step;
    }
}

} // namespace

CString COptionPaneWnd::GetColumnTitle(UINT id) const
{
    if (id >= 1000)
        return GetDerivedColumnTitle(id);
    CString name;
    // The option's own values under their own names.
    if (id == 114 || id == 151) {
        name.LoadString(id == 114 ? 51810 : 51811);
        return name;
    }
    if (g_pStockMgr && g_pStockMgr->GetTitleMgr())
        name = g_pStockMgr->GetTitleMgr()->GetFieldName(static_cast<int>(id));
    if (id == 79)
        name += "%";
    return name;
}

BOOL COptionPaneWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void COptionPaneWnd::DrawBackground(CDC* pDC)
{
    if (!IsReady() || !GetColorSet())
        return;
    CRect client, box;
    GetClientRect(&client);
    // Only what is to be repainted is painted and copied.
    if (pDC->GetClipBox(&box) == NULLREGION || box.IsRectEmpty())
        box = client;
    box &= client;
    CDC* mem = GetSharedMemDC(client.Width(), client.Height());
    if (!mem) {
        PaintPane(pDC, box);
        return;
    }
    PaintPane(mem, box);
    pDC->BitBlt(box.left, box.top, box.Width(), box.Height(), mem, box.left, box.top, SRCCOPY);
}

void COptionPaneWnd::PaintPane(CDC* dc, const CRect& box)
{
    CColorSet* scheme = GetColorSet();
    dc->FillSolidRect(&box, Colour(scheme, 20));
    CRect overlap;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawFrameLines(dc);
    DrawTitleCaption(dc);
    if (overlap.IntersectRect(&box, &m_rcTitle))
        DrawSpotStrip(dc, m_rcSpotQuote);
    if (overlap.IntersectRect(&box, &m_rcHeader))
        DrawHeaderBand(dc);
    PaintSpreadLabel(dc);
    if (overlap.IntersectRect(&box, &m_rcMiddle)) {
        DrawMiddleColumn(dc, box);
        DrawRowButtons(dc);
    }
    dc->SetBkMode(oldMode);
}

int COptionPaneWnd::GetPriceMark(CStockKey* quote, BOOL showFlagMarks, CString* text, int* colourEntry)
{
    if (text)
        text->Empty();
    if (colourEntry)
        *colourEntry = 21;
    if (!quote)
        return kMarkNone;
    auto mark = [&](const char* t, int colour) {
        if (text)
            *text = t;
        if (colourEntry)
            *colourEntry = colour;
        return kMarkText;
    };
    const int status = quote->GetField(FID_STATUS);
    const int exchange = quote->GetExchID();
    const int entitlement = quote->GetField(FID_ENTITLEMENT);
    const BOOL trading = CExchAuthUtil::IsInTradingTime(status);
    if (CExchAuthUtil::IsEOD(exchange, entitlement) && trading)
        return mark("e", 546);
    if (CExchAuthUtil::IsDelay(exchange, entitlement) && trading)
        return mark("d", 545);
    if (CExchAuthUtil::IsTWClose(exchange, entitlement) && trading)
        return mark("c", 547);
    switch (status) {
    case QVSTATUS_NOT_OPEN:
        return mark("s", 21);
    case QVSTATUS_HALTED:
        return mark("!", 470);
    case QVSTATUS_PREOPEN:
        return showFlagMarks ? mark("*", 474) : kMarkNone;
    case QVSTATUS_CLOSING_AUCTION:
        return showFlagMarks ? mark("#", 474) : kMarkNone;
    default:
        break;
    }
    const int price = quote->GetField(FID_PRICE);
    const int previous = quote->GetField(82);
    if (price == previous)
        return mark("=", 21);
    if (colourEntry)
        *colourEntry = previous < price ? 28 : 29;
    return previous < price ? kMarkUp : kMarkDown;
}

void COptionPaneWnd::DrawSpotStrip(CDC* dc, const CRect& rect)
{
    DrawQuoteStrip(dc, rect, m_poolMain.GetPoolStockKey(m_strSpotID.GetString()), nullptr, TRUE);
    DrawFuturesStrip(dc, m_rcFuturesQuote);
}

void COptionPaneWnd::DrawFuturesStrip(CDC* dc, const CRect& rect)
{
    if (rect.IsRectEmpty())
        return;
    const BOOL arbitrage = m_bArbitrage && m_nShowType == 1;
    CStockKey* record = m_poolMain.GetPoolStockKey((arbitrage ? m_strArbFutures : m_strFuturesID).GetString());
    if (!record)
        return;
    // The continuous futures shows the prices of the contract it reads.
    CStockKey* price = nullptr;
    if (!arbitrage) {
        const CString readId = record->GetReadID();
        if (!readId.IsEmpty() && readId.CompareNoCase(record->GetID()) != 0)
            price = m_poolMain.GetPoolStockKey(readId.GetString());
    }
    DrawQuoteStrip(dc, rect, record, price, FALSE);
}

void COptionPaneWnd::DrawQuoteStrip(CDC* dc, const CRect& rect, CStockKey* key, CStockKey* priceKey,
                                    BOOL showFlagMarks)
{
    COptionModeData* s = GetSettings();
    if (rect.IsRectEmpty() || !key || !s)
        return;
    CColorSet* scheme = GetColorSet();
    CFontRef* text = s->GetLargerFont(0);
    CFontRef* digit = s->GetLargerFont(2);
    if (!text || !digit)
        return;
    CStockKey* quote = priceKey ? priceKey : key;
    dc->FillSolidRect(&rect, Colour(scheme, 20));
    int x = rect.left;
    // An item is painted whole (the name clipped) and followed by 12 pixels.
    auto item = [&](const CString& t, CFontRef* font, COLORREF colour, bool clip) {
        if (x >= rect.right)
            return false;
        const int w = Width(font, t);
        if (!clip && x + w > rect.right)
            return false;
        // A cut text needs room for a character and its ellipsis.
        if (clip && x + w > rect.right && rect.right - x < Width(font, "國..."))
            return false;
        DrawLine(dc, font, t, CRect(x, rect.top, std::min(rect.right, x + w), rect.bottom), colour, DT_LEFT);
        x += w + 12;
        return true;
    };
    // Name, price with its mark, change and percent change; rises red,
    // falls green.
    const COLORREF nameColour = GetSymbolNameColor(key->GetID(), scheme);
    const int nameLeft = x;
    if (!item(key->GetName(), text, nameColour, true))
        return;
    // The name under the mouse is underlined, one pixel below the text.
    const CRect& hotName = GetHotNameRect();
    if (m_nHotName != 0 && !hotName.IsRectEmpty() && hotName.left == rect.left && hotName.top == rect.top) {
        const int textHeight = text->CalcTextSizeCached(nullptr, key->GetName()).cy;
        const int y = std::min<int>(rect.bottom - 1, (rect.top + rect.bottom + textHeight) / 2 + 1);
        const int right = std::min<int>(rect.right, nameLeft + Width(text, key->GetName()));
        dc->FillSolidRect(nameLeft, y, std::max(0, right - nameLeft), 1, nameColour);
    }
    CString price, change, percent;
    const int p = quote->GetFieldString(FID_PRICE, price, 0);
    const int ref = quote->GetField(6);
    const bool noPrice = p == static_cast<int>(QV_MISSING) || p == 0;
    int colour = 27;
    if (!noPrice && ref != static_cast<int>(QV_MISSING))
        colour = p > ref ? 28 : (p < ref ? 29 : 27);
    if (noPrice) {
        if (!item("--", text, Colour(scheme, 27), false))
            return;
    } else {
        // The price and its mark stand together: the mark's room is that of
        // "s" for a market not yet open, else of "9".
        const int w = Width(digit, price);
        CString markText;
        int markColour = 21;
        const int mark = GetPriceMark(quote, showFlagMarks, &markText, &markColour);
        // (a mark text wider than that, such as "=", keeps its own width)
        const int markWidth = std::max(Width(digit, quote->GetField(FID_STATUS) == QVSTATUS_NOT_OPEN ? "s" : "9"),
                                       mark == kMarkText ? Width(digit, markText) : 0);
        if (x + w > rect.right)
            return;
        DrawLine(dc, digit, price, CRect(x, rect.top, x + w, rect.bottom), Colour(scheme, colour), DT_LEFT);
        x += w;
        if (mark != kMarkNone && x + markWidth <= rect.right) {
            if (mark == kMarkText)
                DrawLine(dc, digit, markText, CRect(x, rect.top, x + markWidth, rect.bottom), Colour(scheme, markColour),
                         DT_CENTER);
            else
                CDrawFunc::DrawArrow(dc, mark == kMarkUp ? 1 : 0, Colour(scheme, markColour), x, rect.top, markWidth,
                                     std::max(1, std::min(rect.Height(), StripFontHeight(digit)) - 2), rect.Height());
            x += markWidth;
        }
        x += 12;
    }
    const int c = quote->GetFieldString(78, change, QVFMT_SIGNED);
    if (c == static_cast<int>(QV_MISSING)) {
        if (!item("--", text, Colour(scheme, 27), false))
            return;
    } else if (c == 0) {
        if (!item("0.00", digit, Colour(scheme, 27), false))
            return;
    } else {
        // A filled triangle as high as the digits, then the change.
        const COLORREF tint = Colour(scheme, c > 0 ? 28 : 29);
        const int h = std::min(rect.Height(), StripFontHeight(digit));
        const int side = h | 1;
        if (x + side + 2 + Width(digit, change) > rect.right)
            return;
        const int top = rect.top + (rect.Height() - h) / 2;
        CDrawFunc::DrawTriangle(dc, CRect(x, top, x + side, top + h), c > 0, tint);
        x += side + 2;
        if (!item(change, digit, tint, false))
            return;
    }
    const int r = quote->GetFieldString(79, percent, QVFMT_PERCENT);
    if (r == static_cast<int>(QV_MISSING))
        item("--", text, Colour(scheme, 27), false);
    else
        item(percent, digit, GetChangeColor(key, scheme), false);
}

CString COptionPaneWnd::ShortenToWidth(CFontRef* font, const CString& text, int width)
{
    if (Width(font, text) <= width)
        return text;
    // Too narrow even for the ellipsis: nothing.
    if (Width(font, "...") > width)
        return CString();
    CString shown = text;
    // Characters go from the end (a double-byte character as one) while the
    // text and "..." do not fit.
    while (!shown.IsEmpty() && Width(font, shown + "...") > width) {
        int cut = shown.GetLength() - 1;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            --cut;
        shown = shown.Left(cut);
    }
    shown.TrimRight();
    return shown + "...";
}

void COptionPaneWnd::DrawFrameLines(CDC* dc)
{
    // With the quote panel the rows and the panel's three windows are framed.
    if (!m_bShowQuote || m_nShowType == 4)
        return;
    const COLORREF line = Colour(GetColorSet(), 21);
    for (const CRect* r : {&m_rcFrame, &m_rcCallPanel, &m_rcContractPanel, &m_rcPutPanel}) {
        if (r->IsRectEmpty())
            continue;
        CRect frame = *r;
        frame.InflateRect(1, 1);
        dc->Draw3dRect(&frame, line, line);
    }
}

BOOL COptionPaneWnd::MakeTitleCaptionFont(CFont& out) const
{
    COptionModeData* s = GetSettings();
    CFontRef* larger = s ? s->GetLargerFont(0) : nullptr;
    if (!larger)
        return FALSE;
    LOGFONT lf = larger->GetLogFont();
    lf.lfWeight = FW_BOLD;
    return out.CreateFontIndirect(&lf);
}

int COptionPaneWnd::GetTitleCaptionWidth()
{
    CFont bold;
    if (!GetSafeHwnd() || !MakeTitleCaptionFont(bold))
        return 0;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&bold);
    const int width = dc.GetTextExtent(CStrUtil::LoadResourceString(43460)).cx;
    dc.SelectObject(old);
    return width;
}

void COptionPaneWnd::DrawTitleCaption(CDC* dc)
{
    CFont bold;
    if (m_rcTitleText.IsRectEmpty() || !GetSettings() || !MakeTitleCaptionFont(bold))
        return;
    CColorSet* scheme = GetColorSet();
    dc->FillSolidRect(&m_rcTitleText, Colour(scheme, 20));
    CFont* old = dc->SelectObject(&bold);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(Colour(scheme, 475));
    CRect rect = m_rcTitleText;
    dc->DrawText(CStrUtil::LoadResourceString(43460), &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SelectObject(old);
}

void COptionPaneWnd::DrawHeaderBand(CDC* dc)
{
    if (m_rcHeader.IsRectEmpty())
        return;
    CColorSet* scheme = GetColorSet();
    CFontRef* text = GetTextFont();
    dc->FillSolidRect(&m_rcMiddleHeader, Colour(scheme, 20));
    if (!m_rcCallHeader.IsRectEmpty())
        dc->FillSolidRect(&m_rcCallHeader, Colour(scheme, 211));
    if (!m_rcPutHeader.IsRectEmpty())
        dc->FillSolidRect(&m_rcPutHeader, Colour(scheme, 211));
    // The strikes of a month have the month combo in the middle; the months
    // of a strike are captioned.
    if (m_nType == 2) {
        const CString caption = CStrUtil::LoadResourceString(43404);
        DrawLine(dc, text, ShortenToWidth(text, caption, m_rcMiddleHeader.Width()), m_rcMiddleHeader,
                 Colour(scheme, 21), DT_CENTER);
    }
    // A side's caption where its side combo does not stand.
    struct Side {
        const CRect& cell;
        CQVCustomizeComboBox& combo;
        UINT name, suffix;
    };
    for (const Side& side : {Side{m_rcCallHeader, m_cbCallSide, 43401, 43407}, Side{m_rcPutHeader, m_cbPutSide, 43402, 43408}}) {
        if (side.cell.Width() <= 32 || (side.combo.GetSafeHwnd() && (side.combo.GetStyle() & WS_VISIBLE)))
            continue;
        const CString caption = CStrUtil::LoadResourceString(side.name) + CStrUtil::LoadResourceString(side.suffix);
        DrawLine(dc, text, ShortenToWidth(text, caption, side.cell.Width()), side.cell,
                 Readable(Colour(scheme, 56), Colour(scheme, 211)), DT_CENTER);
    }
}

void COptionPaneWnd::DrawMiddleColumn(CDC* dc, const CRect& box)
{
    if (m_rcMiddle.IsRectEmpty())
        return;
    CColorSet* scheme = GetColorSet();
    CFontRef* digit = GetDigitFont();
    CFontRef* text = GetTextFont();
    // The days cell stands over the middle column, beside the grids' titles.
    CRect days(m_rcMiddle.left, m_rcBody.top, m_rcMiddle.right, m_rcBody.top + m_gridCall.GetHeaderHeight());
    dc->FillSolidRect(&days, Colour(scheme, 211));
    if (m_nType == 1) {
        CString format, label;
        format.LoadString(43457);
        label.Format(format.GetString(), m_nDaysValue);
        DrawLine(dc, text, label, days, Readable(Colour(scheme, 56), Colour(scheme, 211)), DT_CENTER);
    }
    RebuildMiddleCells();
    if (!m_pRowSet)
        return;
    if (m_bTransposed) {
        DrawTransposedMiddle(dc, box);
        return;
    }
    const CString atm = GetAtTheMoneyStrike();
    const int buttons = GetRowButtonWidth();
    // A held splitter or a drag shows no hover frame.
    const bool hover = m_bHotCell && !m_bMouseDown && !m_bDragging;
    for (size_t n = 0; n < m_arrMiddleCells.size(); ++n) {
        const int i = m_arrMiddleRows[n];
        COptContract* c = MiddleCellContract(i);
        if (!c)
            continue;
        CRect cell = MiddleCellRect(i);
        CRect overlap;
        if (!overlap.IntersectRect(&cell, &box))
            continue;
        dc->FillSolidRect(&cell, Colour(scheme, i % 2 == 0 ? 212 : 213));
        // Both sides shown: the text stands between the two row buttons.
        if (m_nShowType == 1)
            cell.DeflateRect(buttons, 0);
        const CString label = MiddleLabel(*c);
        const bool money = !atm.IsEmpty() && label == atm;
        const COLORREF back = Colour(scheme, i % 2 == 0 ? 212 : 213);
        COLORREF colour = Readable(Colour(scheme, 21), back);
        if (money)
            colour = Readable(Colour(scheme, 466), back);
        DrawLine(dc, digit, label, cell, colour, DT_CENTER);
        if (money) {
            // The money row: its own colour where the scheme gives one that
            // stands out, and a frame in any case.
            CRect frame = cell;
            frame.DeflateRect(1, 1);
            dc->Draw3dRect(&frame, Colour(scheme, 28), Colour(scheme, 28));
        }
        if (cell.Width() <= 0 || cell.Height() <= 0)
            continue;
        // The cell under the mouse stands out raised, a held one sunken.
        auto frameOn = [&](const CRect& state, int light, int dark) {
            CRect frame;
            if (!frame.IntersectRect(&state, &cell))
                return;
            frame.DeflateRect(1, 1);
            if (!frame.IsRectEmpty())
                dc->Draw3dRect(&frame, Colour(scheme, light), Colour(scheme, dark));
        };
        if (hover && m_rcHotCell == m_arrMiddleCells[n])
            frameOn(m_rcHotCell, 52, 53);
        if (m_bPressedCell && m_rcPressedCell == m_arrMiddleCells[n])
            frameOn(m_rcPressedCell, 53, 52);
    }
}

COptContract* COptionPaneWnd::MiddleCellContract(int visibleRow) const
{
    COptContract* c = GetContract(GetTopRow() + visibleRow, m_nShowType != 3);
    // With one side shown, a row without a contract of that side has no cell.
    if (c && (m_nShowType == 2 || m_nShowType == 3) && c->nIndex < 0)
        return nullptr;
    return c;
}

void COptionPaneWnd::RebuildMiddleCells()
{
    m_arrMiddleCells.clear();
    m_arrMiddleRows.clear();
    if (!m_pRowSet || m_rcMiddle.IsRectEmpty() || m_nShowType == 4 || m_nPageRows <= 0 || m_bTransposed)
        return;
    const int buttons = GetRowButtonWidth();
    const int visible = GetVisibleRowCount();
    for (int i = 0; i < visible; ++i) {
        if (!MiddleCellContract(i))
            continue;
        CRect cell = MiddleCellRect(i);
        cell.DeflateRect(buttons, 0);
        if (cell.right < cell.left)
            cell.right = cell.left;
        m_arrMiddleCells.push_back(cell);
        m_arrMiddleRows.push_back(i);
    }
    // A hot or held cell that is gone is let go.
    auto present = [&](const CRect& r) {
        return std::find(m_arrMiddleCells.begin(), m_arrMiddleCells.end(), r) != m_arrMiddleCells.end();
    };
    if (m_bHotCell && !present(m_rcHotCell))
        m_bHotCell = FALSE;
    if (m_bPressedCell && !present(m_rcPressedCell))
        m_bPressedCell = FALSE;
}

BOOL COptionPaneWnd::HitTestMiddleCell(CPoint point, CRect* out)
{
    for (size_t n = 0; n < m_arrMiddleCells.size(); ++n) {
        if (!m_arrMiddleCells[n].PtInRect(point))
            continue;
        m_nHitMiddleRow = m_arrMiddleRows[n];
        if (out)
            *out = m_arrMiddleCells[n];
        return TRUE;
    }
    return FALSE;
}

void COptionPaneWnd::InvalidateCell(const CRect& cell)
{
    if (GetSafeHwnd() && !cell.IsRectEmpty())
        InvalidateRect(&cell, FALSE);
}

void COptionPaneWnd::DrawImage(CDC* dc)
{
    if (!GetColorSet() || !dc)
        return;
    CRect client;
    GetClientRect(&client);
    PaintPane(dc, client);
    for (COptionQuoteGridWnd* grid : {&m_gridCall, &m_gridPut}) {
        if (!grid->GetSafeHwnd() || !grid->IsWindowVisible())
            continue;
        CRect r;
        grid->GetWindowRect(&r);
        ScreenToClient(&r);
        const CPoint old = dc->SetViewportOrg(r.left, r.top);
        CRect all;
        grid->GetClientRect(&all);
        grid->Paint(dc, all);
        dc->SetViewportOrg(old.x, old.y);
    }
    DrawSpreadImage(dc);
    for (CQVCustomizeComboBox* combo : {&m_cbProduct, &m_cbMonth, &m_cbFutures, &m_cbCallSide, &m_cbPutSide}) {
        if (!combo->GetSafeHwnd() || !combo->IsWindowVisible())
            continue;
        CRect r;
        combo->GetWindowRect(&r);
        ScreenToClient(&r);
        const CPoint old = dc->SetViewportOrg(r.left, r.top);
        combo->Printing(dc);
        dc->SetViewportOrg(old.x, old.y);
    }
    if (m_sbVert.GetSafeHwnd() && m_sbVert.IsWindowVisible())
        m_sbVert.Printing(dc);
    if (m_btnCycle.GetSafeHwnd() && m_btnCycle.IsWindowVisible())
        m_btnCycle.Printing(dc);
    for (COptArrowButton& arrow : m_btnArrow) {
        if (!arrow.GetSafeHwnd() || !(arrow.GetStyle() & WS_VISIBLE))
            continue;
        CRect r;
        arrow.GetWindowRect(&r);
        ScreenToClient(&r);
        arrow.Draw(dc, r, arrow.IsWindowEnabled());
    }
    DrawQuotePanelImage(dc);
}

// ---- the quote grids ----

IMPLEMENT_DYNAMIC(COptionQuoteGridWnd, CWnd)

BEGIN_MESSAGE_MAP(COptionQuoteGridWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSELEAVE()
    ON_WM_CAPTURECHANGED()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// The call grid's columns stand against the strike column at its right while
// both sides are shown; a grid shown alone starts its columns at its left.
BOOL OptionGridStandsAgainstStrikes(BOOL callSide, const COptionPaneWnd* pane)
{
    return callSide && (!pane || pane->GetShowType() == 1);
}

} // namespace

BOOL COptionQuoteGridWnd::Create(COptionPaneWnd* pane, BOOL callSide, UINT id)
{
    m_pane = pane;
    m_bCall = callSide;
    const CString cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::Create(cls, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pane, id);
}

void COptionQuoteGridWnd::SetColumns(const CUIntArray& ids, const std::vector<int>& widths)
{
    SetAutoWidth(TRUE);
    SetColumns(ids, widths, widths);
}

void COptionQuoteGridWnd::SetColumns(const CUIntArray& ids, const std::vector<int>& natural,
                                     const std::vector<int>& kept)
{
    m_columns.RemoveAll();
    m_widths.clear();
    m_natural.clear();
    m_rects.clear();
    m_bLaidOut = FALSE;
    m_bLayoutStale = TRUE;
    // Lists of different lengths leave the grid without columns.
    const size_t count = static_cast<size_t>(ids.GetSize());
    if (natural.size() != count || kept.size() != count)
        return;
    m_columns.Copy(ids);
    m_natural = natural;
    for (size_t i = 0; i < count; ++i)
        m_widths.push_back(std::max(m_bAutoWidth ? natural[i] : kept[i], 10));
    SetScrollColumn(m_nScrollCol);
    if (GetSafeHwnd())
        LayoutColumns();
}

void COptionQuoteGridWnd::ResetScroll()
{
    m_nScrollCol = 0;
    m_bLayoutStale = TRUE;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

UINT COptionQuoteGridWnd::GetColumnID(int position) const
{
    return position >= 0 && position < m_columns.GetSize() ? m_columns[position] : 0;
}

void COptionQuoteGridWnd::SetMetrics(int headerHeight, int rowHeight)
{
    m_nHeaderHeight = headerHeight;
    m_nRowHeight = std::max(rowHeight, 1);
}

CRect COptionQuoteGridWnd::GetHeaderRect() const
{
    CRect client;
    GetClientRect(&client);
    return CRect(0, 0, client.right, m_nHeaderHeight);
}

CRect COptionQuoteGridWnd::GetRowRect(int visibleRow) const
{
    CRect client;
    GetClientRect(&client);
    const int top = m_nHeaderHeight + visibleRow * m_nRowHeight;
    return CRect(0, top, client.right, top + m_nRowHeight);
}

void COptionQuoteGridWnd::TellScrollColumn()
{
    if (m_pane && m_bCall)
        if (COptionModeData* s = m_pane->GetSettings())
            s->SetFirstCol(m_nScrollCol);
}

// The header band spans the grid's width. Without fixed columns the left
// limit is 0; the call grid beside the strikes moves it by the room its
// columns leave, so that they stand against its right edge (in modes 1 and
// 3, or from the first column; scrolled in mode 2 only when the columns
// before the scroll column would fit as well). Mode 2 with room left over
// places the call grid's columns from the last one leftwards down to the
// scroll column; otherwise the columns are placed from the scroll column
// rightwards, the first ending past the right edge + 1 cut there (dropped
// when it starts past it), the columns after it not shown.
void COptionQuoteGridWnd::LayoutColumns()
{
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    const int width = client.Width();
    const int count = static_cast<int>(m_widths.size());
    const BOOL againstStrikes = OptionGridStandsAgainstStrikes(m_bCall, m_pane);
    m_rects.assign(static_cast<size_t>(count), CRect(0, 0, 0, 0));
    m_bLayoutStale = FALSE;
    m_nLaidWidth = width;
    m_bLaidAgainstStrikes = againstStrikes;
    // Without a window nothing is placed yet.
    m_bLaidOut = GetSafeHwnd() != nullptr;
    if (count == 0)
        return;
    m_nScrollCol = std::clamp(m_nScrollCol, 0, count - 1);
    auto w = [this](int p) { return m_widths[static_cast<size_t>(p)]; };
    int start = 0;
    int sumFromScroll = 0;
    for (int p = m_nScrollCol; p < count; ++p)
        sumFromScroll += w(p);
    if (againstStrikes) {
        int sum = 0;
        BOOL reached = FALSE;
        for (int p = m_nScrollCol; p < count && !reached; ++p) {
            sum += w(p);
            reached = sum >= width;
        }
        int shift = 0;
        if (!reached && sum >= 1) {
            // (mode 3, a resize's, counts as mode 1)
            if (m_nAlignMode == 1 || m_nAlignMode == 3 || m_nScrollCol == 0) {
                shift = width - sum;
            } else {
                BOOL all = TRUE;
                for (int p = m_nScrollCol - 1; p >= 0; --p) {
                    if (sum + w(p) >= width) {
                        all = FALSE;
                        break;
                    }
                    sum += w(p);
                }
                shift = all && sum < width ? width - sum : 0;
            }
        }
        start += shift;
    }
    const int top = 0;
    const int bottom = m_nHeaderHeight;
    if (m_nAlignMode == 2 && sumFromScroll < width) {
        // Scrolled on to the end with room left: when all the columns fit
        // the grid shows them all again from the first; the call grid's
        // stand against its right edge, each ending where the next begins.
        int total = sumFromScroll;
        for (int p = 0; p < m_nScrollCol; ++p)
            total += w(p);
        if (total < width && m_nScrollCol != 0) {
            m_nScrollCol = 0;
            start = 0;
            TellScrollColumn();
        }
        if (againstStrikes) {
            int right = width;
            for (int p = count - 1; p >= m_nScrollCol; --p) {
                m_rects[static_cast<size_t>(p)] = CRect(right - w(p), top, right, bottom);
                right -= w(p);
            }
            return;
        }
    }
    // Otherwise the columns are placed from the scroll column rightwards (in
    // mode 2 too while they are cut at the right: the arrows move the scroll
    // column one column at a time).
    const int end = width + 1;
    int x = start;
    for (int p = m_nScrollCol; p < count; ++p) {
        const int right = x + w(p);
        if (right > end) {
            if (x <= end)
                m_rects[static_cast<size_t>(p)] = CRect(x, top, end, bottom);
            break;
        }
        m_rects[static_cast<size_t>(p)] = CRect(x, top, right, bottom);
        x = right;
    }
}

void COptionQuoteGridWnd::EnsureLayout() const
{
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    if (m_bLayoutStale || client.Width() != m_nLaidWidth ||
        OptionGridStandsAgainstStrikes(m_bCall, m_pane) != m_bLaidAgainstStrikes ||
        m_rects.size() != m_widths.size())
        const_cast<COptionQuoteGridWnd*>(this)->LayoutColumns();
}

// A new size is laid out from the scroll column (mode 3); when every column
// up to the last shown one fits, the grid goes back to its first column and
// aligns from the left, unless the final column shows wider than its width.
void COptionQuoteGridWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0)
        return;
    m_nAlignMode = 3;
    LayoutColumns();
    const int last = GetLastShownColumn();
    if (last >= 0 && last < static_cast<int>(m_rects.size())) {
        int x = cx - m_rects[static_cast<size_t>(last)].Width();
        for (int p = last - 1; p >= 0 && x >= 0; --p)
            x -= m_widths[static_cast<size_t>(p)];
        const int count = GetColumnCount();
        const BOOL wideEnd = last == count - 1 && m_rects[static_cast<size_t>(last)].Width() > m_widths[static_cast<size_t>(last)];
        if (x >= 0 && !wideEnd) {
            m_nAlignMode = 1;
            const BOOL moved = m_nScrollCol != 0;
            m_nScrollCol = 0;
            LayoutColumns();
            if (moved)
                TellScrollColumn();
        }
    }
    Invalidate(FALSE);
}

CRect COptionQuoteGridWnd::GetCellRect(int visibleRow, int position) const
{
    const CRect row = visibleRow < 0 ? GetHeaderRect() : GetRowRect(visibleRow);
    EnsureLayout();
    if (position < 0 || position >= static_cast<int>(m_rects.size()) || m_rects[static_cast<size_t>(position)].IsRectEmpty())
        return CRect(0, row.top, 0, row.bottom);
    const CRect& r = m_rects[static_cast<size_t>(position)];
    return CRect(r.left, row.top, r.right, row.bottom);
}

void COptionQuoteGridWnd::SetScrollColumn(int column)
{
    // Before the columns are set the stored column is kept as it is.
    m_nScrollCol = std::max(0, column);
    if (GetColumnCount() > 0)
        m_nScrollCol = std::min(m_nScrollCol, GetColumnCount() - 1);
    m_bLayoutStale = TRUE;
}

// One column on (1452) or back (1453) within the columns; the layout of the
// alignment mode then places them. FALSE when it cannot move.
BOOL COptionQuoteGridWnd::ScrollColumn(UINT command)
{
    const int count = GetColumnCount();
    if (count == 0)
        return FALSE;
    EnsureLayout();
    if (command == 1452) {
        if (IsColumnFullyShown(count - 1) || m_nScrollCol >= count - 1)
            return FALSE;
        ++m_nScrollCol;
    } else if (command == 1453) {
        if (m_nScrollCol <= 0)
            return FALSE;
        --m_nScrollCol;
    } else {
        return FALSE;
    }
    m_bLayoutStale = TRUE;
    if (GetSafeHwnd())
        Invalidate(FALSE);
    return TRUE;
}

int COptionQuoteGridWnd::GetFirstShownColumn() const
{
    EnsureLayout();
    for (size_t p = 0; p < m_rects.size(); ++p)
        if (!m_rects[p].IsRectEmpty())
            return static_cast<int>(p);
    return -1;
}

int COptionQuoteGridWnd::GetLastShownColumn() const
{
    const int count = GetColumnCount();
    if (count == 0)
        return -1;
    EnsureLayout();
    for (int p = static_cast<int>(m_rects.size()) - 1; p >= m_nScrollCol; --p)
        if (!m_rects[static_cast<size_t>(p)].IsRectEmpty())
            return p;
    return m_nScrollCol == 0 ? 0 : -1;
}

// Laid out: the header cell is as wide as the column; before any layout the
// column is at least as wide as its titles and values need.
BOOL COptionQuoteGridWnd::IsColumnFullyShown(int position) const
{
    if (position < 0 || position >= GetColumnCount())
        return FALSE;
    EnsureLayout();
    if (!m_bLaidOut)
        return position < static_cast<int>(m_natural.size()) &&
               m_widths[static_cast<size_t>(position)] >= m_natural[static_cast<size_t>(position)];
    const CRect& r = m_rects[static_cast<size_t>(position)];
    return !r.IsRectEmpty() && r.Width() == m_widths[static_cast<size_t>(position)];
}

void COptionQuoteGridWnd::InvalidateRow(int visibleRow)
{
    if (!GetSafeHwnd())
        return;
    const CRect r = GetRowRect(visibleRow);
    InvalidateRect(&r, FALSE);
}

void COptionQuoteGridWnd::InvalidateCell(int visibleRow, int position)
{
    if (!GetSafeHwnd())
        return;
    const CRect r = GetCellRect(visibleRow, position);
    InvalidateRect(&r, FALSE);
}

BOOL COptionQuoteGridWnd::HitTestCell(CPoint point, int& visibleRow, int& position) const
{
    if (point.y < m_nHeaderHeight)
        return FALSE;
    visibleRow = (point.y - m_nHeaderHeight) / m_nRowHeight;
    if (!m_pane || visibleRow >= m_pane->GetGridVisibleRows())
        return FALSE;
    for (int p = 0; p < GetColumnCount(); ++p)
        if (GetCellRect(visibleRow, p).PtInRect(point)) {
            position = p;
            return TRUE;
        }
    return FALSE;
}

int COptionQuoteGridWnd::HitTestHeader(CPoint point) const
{
    if (point.y < 0 || point.y >= m_nHeaderHeight)
        return -1;
    for (int p = 0; p < GetColumnCount(); ++p)
        if (GetCellRect(-1, p).PtInRect(point))
            return p;
    return -1;
}

BOOL COptionQuoteGridWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void COptionQuoteGridWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    CRect box = dc.m_ps.rcPaint;
    box &= client;
    if (box.IsRectEmpty())
        box = client;
    CDC* mem = GetSharedMemDC(client.Width(), client.Height());
    if (!mem) {
        Paint(&dc, box);
        return;
    }
    Paint(mem, box);
    dc.BitBlt(box.left, box.top, box.Width(), box.Height(), mem, box.left, box.top, SRCCOPY);
}

void COptionQuoteGridWnd::Paint(CDC* dc, const CRect& box)
{
    if (!m_pane)
        return;
    CColorSet* scheme = m_pane->GetColorSet();
    dc->FillSolidRect(&box, Colour(scheme, 20));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Titles, with the sort mark of the sorted column.
    const CRect header = GetHeaderRect();
    CRect overlap;
    if (overlap.IntersectRect(&header, &box))
        dc->FillSolidRect(&header, Colour(scheme, 211));
    // A column cut at the right edge is drawn whole and clipped there: its
    // title and values run on past the edge, as the arrows will show them.
    const auto drawWhole = [&](const CRect& cell, int p, const auto& draw) {
        const int full = p < static_cast<int>(m_widths.size()) ? m_widths[static_cast<size_t>(p)] : cell.Width();
        if (cell.Width() >= full) {
            draw(cell);
            return;
        }
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(&cell);
        draw(CRect(cell.left, cell.top, cell.left + full, cell.bottom));
        dc->RestoreDC(saved);
    };
    for (int p = 0; p < GetColumnCount() && overlap.IntersectRect(&header, &box); ++p) {
        const CRect cell = GetCellRect(-1, p);
        if (!cell.IsRectEmpty())
            drawWhole(cell, p, [&](const CRect& whole) { DrawHeaderCell(dc, p, whole); });
    }
    const int visible = m_pane->GetGridVisibleRows();
    for (int i = 0; i < visible; ++i) {
        const CRect row = GetRowRect(i);
        if (!overlap.IntersectRect(&row, &box))
            continue;
        if (i % 2 == 0)
            dc->FillSolidRect(&row, Colour(scheme, 58));
        // The system's grid lines: 1 lines every row and column, 2 only the columns.
        const int lines = g_pSysParam ? g_pSysParam->GetGridLineType() : 0;
        if (lines == 1) {
            if (i == 0)
                dc->FillSolidRect(row.left, row.top, row.Width(), 1, kGridLineColour);
            dc->FillSolidRect(row.left, row.bottom - 1, row.Width(), 1, kGridLineColour);
        }
        const int count = GetColumnCount();
        for (int p = 0; p < count; ++p) {
            const CRect cell = GetCellRect(i, p);
            if (cell.IsRectEmpty())
                continue;
            int dataRow = -1, fieldPosition = -1;
            UINT field = 0;
            if ((lines == 1 || lines == 2) && CellTarget(i, p, dataRow, fieldPosition, field) &&
                !(m_bCall && field >= 1000)) {
                if (p == 0 || p == m_nScrollCol)
                    dc->FillSolidRect(cell.left, cell.top, 1, cell.Height(), kGridLineColour);
                dc->FillSolidRect(p == count - 1 ? cell.right - 1 : cell.right, cell.top, 1, cell.Height(),
                                  kGridLineColour);
            }
            drawWhole(cell, p, [&](const CRect& whole) { PaintCell(dc, i, p, whole); });
        }
    }
    dc->SetBkMode(oldMode);
}

void COptionQuoteGridWnd::DrawHeaderCell(CDC* dc, int position, const CRect& cell)
{
    CColorSet* scheme = m_pane->GetColorSet();
    CFontRef* text = m_pane->GetTextFont();
    const BOOL hot = position == m_nHotCol && !m_bColumnDrag;
    const BOOL pressed = position == m_nPressedCol;
    COLORREF back = Colour(scheme, 211);
    CRect area = cell;
    if (hot) {
        back = Colour(scheme, 51);
        dc->FillSolidRect(&cell, back);
    }
    if (pressed) {
        // Held down: sunken.
        dc->Draw3dRect(&cell, Colour(scheme, 53), Colour(scheme, 52));
    } else if (hot) {
        dc->Draw3dRect(&cell, Colour(scheme, 54), Colour(scheme, 55));
        area.OffsetRect(-1, -1);
    } else {
        dc->Draw3dRect(&cell, Colour(scheme, 52), Colour(scheme, 53));
    }
    // The sort mark of the sorted column of this side.
    const int state = m_pane->GetSortState();
    if (m_bSortMark && !m_bTransposed && (state == 1 || state == 2) && m_pane->GetSortSide() == (m_bCall ? 1 : 0) &&
        m_pane->GetSortColumn() == static_cast<int>(GetColumnID(position))) {
        const int w = Width(text, "國") / 2 + 2;
        CRect mark(cell.right - 4 - w, cell.top + 3, cell.right - 4, cell.bottom - 3);
        if (mark.left > cell.left) {
            CDrawFunc::Draw3DTriangle(dc, mark, state == 1 ? 1 : 0);
            area.right -= w + (pressed ? 6 : 8);
        }
    }
    area.DeflateRect(2, 0);
    CString title = GetHeaderTitle(position);
    // Too narrow for a character and its ellipsis: only the ellipsis.
    if (area.Width() < Width(text, "國..."))
        title = "...";
    DrawLine(dc, text, title, area, Readable(Colour(scheme, 56), back), DT_RIGHT);
}

void COptionQuoteGridWnd::InvalidateHeaderCell(int position)
{
    if (position < 0 || !GetSafeHwnd())
        return;
    const CRect r = GetCellRect(-1, position);
    if (!r.IsRectEmpty())
        InvalidateRect(&r, FALSE);
}

void COptionQuoteGridWnd::SetColumnDrag(BOOL drag)
{
    m_bColumnDrag = drag;
    if (drag && m_nHotCol >= 0) {
        InvalidateHeaderCell(m_nHotCol);
        m_nHotCol = -1;
    }
}

void COptionQuoteGridWnd::OnMouseLeave()
{
    m_bTrackingLeave = FALSE;
    InvalidateHeaderCell(m_nHotCol);
    m_nHotCol = -1;
}

void COptionQuoteGridWnd::PaintCell(CDC* dc, int visibleRow, int position, const CRect& cell)
{
    CColorSet* scheme = m_pane->GetColorSet();
    int row = -1, fieldPosition = -1;
    UINT field = 0;
    if (!CellTarget(visibleRow, position, row, fieldPosition, field))
        return;
    CRect textRect = cell;
    textRect.DeflateRect(2, 0);
    if (field >= 1000) {
        // The derived values stand on the put side only; a value not yet
        // worked out leaves the cell empty.
        if (m_bCall || m_pane->m_derivedValues.find({row, field}) == m_pane->m_derivedValues.end())
            return;
        const CString value = m_pane->GetArbitrageText(row, field);
        const double v = m_pane->GetArbitrageValue(row, field);
        COptContract* put = m_pane->GetContract(row, FALSE);
        int colour = 21;
        if ((field == 1001 || field == 1003) && v != kNoOptionValue)
            colour = v > 0 ? 28 : (v < 0 ? 29 : 27);
        COLORREF text = Colour(scheme, colour);
        if (put && fieldPosition < COptContract::kValueSlots && put->abChanged[fieldPosition]) {
            // A value that just changed: the program's update mark until the
            // highlight ends, or, with the change background off, a frame
            // around the value.
            if (!g_pSysParam || g_pSysParam->GetShowDataUpdateBkClr()) {
                FillHighlightedCell(this, dc, scheme, m_pane->GetDigitFont(), nullptr, cell, static_cast<int>(field),
                                    FALSE, FALSE);
                text = Readable(text, Colour(scheme, 35));
            } else {
                CFontRef* digits = m_pane->GetDigitFont();
                const CSize size = digits ? digits->CalcTextSizeCached(dc, value) : dc->GetTextExtent(value);
                const int width = size.cx + 2;
                const int height = std::min<int>(cell.Height(), size.cy + 2);
                CRect mark(std::max<int>(cell.left, textRect.right - width), 0, textRect.right, 0);
                mark.top = cell.top + (cell.Height() - height) / 2;
                mark.bottom = mark.top + height;
                CBrush brush(Colour(scheme, 60));
                dc->FrameRect(&mark, &brush);
            }
        }
        DrawLine(dc, m_pane->GetDigitFont(), value, textRect, text, DT_RIGHT);
        return;
    }
    COptContract* contract = m_pane->GetContract(row, m_bCall);
    if (!contract || contract->nIndex < 0 || contract->IsPlaceholder())
        return;
    CStockKey* key = m_pane->GetContractPool().GetPoolStockKey(contract->szSymbolID);
    if (quotetable::IsDerivedField(static_cast<int>(field))) {
        // Volatility and Greeks come from the side's engine.
        CString value = "--";
        if (CQuoteTableModel* model = m_pane->GetModel(m_bCall))
            model->GetCellText(static_cast<UINT>(contract->nIndex), static_cast<int>(field), value);
        if (value.IsEmpty())
            value = "--";
        DrawLine(dc, m_pane->GetDigitFont(), value, textRect, Colour(scheme, 21), DT_RIGHT);
        return;
    }
    QuoteCellPaint paint;
    paint.pWnd = this;
    paint.pDC = dc;
    paint.pColorSet = scheme;
    paint.nField = static_cast<int>(field);
    paint.nDataRow = contract->nIndex;
    paint.pKey = key;
    paint.rcText = textRect;
    paint.pFont = m_pane->GetDigitFont();
    paint.rcCell = cell;
    paint.nColumn = position;
    paint.nVisibleRow = visibleRow;
    paint.pModel = m_pane->GetModel(m_bCall);
    paint.bChangeTriangle = TRUE;
    paint.bStatusMark = TRUE;
    // With the change background off a changed value gets a box, not a fill.
    paint.nHighlightStyle = g_pSysParam && !g_pSysParam->GetShowDataUpdateBkClr() ? 1 : 0;
    DrawQuoteFieldCell(paint);
}

int COptionQuoteGridWnd::GetColumnWidth(int position) const
{
    return position >= 0 && position < static_cast<int>(m_widths.size()) ? m_widths[static_cast<size_t>(position)] : 0;
}

void COptionQuoteGridWnd::SetColumnWidth(int position, int width)
{
    if (position < 0 || position >= static_cast<int>(m_widths.size()))
        return;
    m_widths[static_cast<size_t>(position)] = std::max(width, 10);
    m_bLayoutStale = TRUE;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

int COptionQuoteGridWnd::HitTestBorder(CPoint point) const
{
    if (point.y < 0 || point.y >= m_nHeaderHeight)
        return -1;
    CRect client;
    GetClientRect(&client);
    int total = 0;
    for (int p = m_nScrollCol; p < GetColumnCount(); ++p)
        total += m_widths[static_cast<size_t>(p)];
    const BOOL leftEdge = OptionGridStandsAgainstStrikes(m_bCall, m_pane) && total <= client.Width();
    for (int p = m_nScrollCol; p < GetColumnCount(); ++p) {
        const CRect cell = GetCellRect(-1, p);
        const int edge = leftEdge ? cell.left : cell.right;
        if (std::abs(point.x - edge) <= 3)
            return p;
    }
    return -1;
}

void COptionQuoteGridWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (m_nSizingCol >= 0 && !(flags & MK_LBUTTON)) {
        // The release never came (the capture was taken away).
        EndSizing();
        return;
    }
    if (m_nSizingCol >= 0) {
        const int moved = point.x - m_nSizeStartX;
        SetColumnWidth(m_nSizingCol, m_nSizeStartWidth + (m_bSizeLeftEdge ? -moved : moved));
        return;
    }
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        m_bTrackingLeave = ::TrackMouseEvent(&tme);
    }
    // The header cell under the mouse is lit.
    const int hot = m_bColumnDrag ? -1 : HitTestHeader(point);
    if (hot != m_nHotCol) {
        InvalidateHeaderCell(m_nHotCol);
        m_nHotCol = hot;
        InvalidateHeaderCell(m_nHotCol);
    }
    CWnd::OnMouseMove(flags, point);
}

void COptionQuoteGridWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_nSizingCol >= 0) {
        EndSizing();
        return;
    }
    if (m_nPressedCol >= 0) {
        InvalidateHeaderCell(m_nPressedCol);
        m_nPressedCol = -1;
        if (GetCapture() == this)
            ReleaseCapture();
    }
    CWnd::OnLButtonUp(flags, point);
}

void COptionQuoteGridWnd::EndSizing()
{
    const int column = m_nSizingCol;
    m_nSizingCol = -1;
    if (GetCapture() == this)
        ReleaseCapture();
    if (!m_pane)
        return;
    m_pane->OnColumnResized(m_bCall, column, GetColumnWidth(column));
    m_pane->HoldGridUpdates(FALSE);
}

void COptionQuoteGridWnd::OnLButtonDown(UINT flags, CPoint point)
{
    // A column border of the header: the column is sized by the drag.
    if (const int border = HitTestBorder(point); border >= 0) {
        CRect client;
        GetClientRect(&client);
        int total = 0;
        for (int p = m_nScrollCol; p < GetColumnCount(); ++p)
            total += m_widths[static_cast<size_t>(p)];
        m_bSizeLeftEdge = OptionGridStandsAgainstStrikes(m_bCall, m_pane) && total <= client.Width();
        m_nSizingCol = border;
        m_nSizeStartX = point.x;
        m_nSizeStartWidth = GetColumnWidth(border);
        SetCapture();
        // The pane's timers and repaints wait for the release.
        if (m_pane)
            m_pane->HoldGridUpdates(TRUE);
        return;
    }
    const int position = HitTestHeader(point);
    if (position >= 0 && m_pane && m_bTransposed) {
        // A month's title opens that month's contracts.
        m_pane->SendMessage(WM_COMMAND, static_cast<WPARAM>((m_bCall ? 100 : 200) + position), 0);
        m_pane->GetGrid(TRUE).Invalidate(FALSE);
        m_pane->GetGrid(FALSE).Invalidate(FALSE);
        return;
    }
    if (position >= 0 && m_pane) {
        // The title stays pressed until the button is let go.
        m_nPressedCol = position;
        SetCapture();
        // The pane's column list: the call grid's positions are the same.
        m_pane->ToggleSortByColumn(m_bCall ? 1 : 0, position);
        Invalidate(FALSE);
        return;
    }
    CWnd::OnLButtonDown(flags, point);
}

void COptionQuoteGridWnd::OnCaptureChanged(CWnd* wnd)
{
    // Another window took the mouse: the pressed title comes up.
    if (m_nPressedCol >= 0 && wnd != this) {
        InvalidateHeaderCell(m_nPressedCol);
        m_nPressedCol = -1;
    }
    CWnd::OnCaptureChanged(wnd);
}

void COptionQuoteGridWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    int row = -1, position = -1;
    int dataRow = -1, fieldPosition = -1;
    UINT field = 0;
    if (m_pane && HitTestCell(point, row, position) && CellTarget(row, position, dataRow, fieldPosition, field)) {
        const COptContract* contract = m_pane->GetContract(dataRow, m_bCall);
        const CString symbol = contract ? CString(contract->szSymbolID) : CString();
        if (optionorder::OpenOrderFromCell(m_pane, m_bCall, row, position) && !symbol.IsEmpty())
            m_pane->NotifyPageSymbol(symbol, FALSE, TRUE, CString(), 0);
    }
    CWnd::OnLButtonDblClk(flags, point);
}

BOOL COptionQuoteGridWnd::OnSetCursor(CWnd*, UINT hitTest, UINT)
{
    if (hitTest != HTCLIENT)
        return FALSE;
    // Over a cell that starts an order the frame has set the order cursor.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (m_nSizingCol >= 0 || HitTestBorder(point) >= 0) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
    }
    int row = -1, position = -1;
    if (m_pane && HitTestCell(point, row, position) && optionorder::TestOrderCell(m_pane, m_bCall, row, position))
        return TRUE;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

// ---- the row buttons and the column arrows ----

void COptionPaneWnd::DrawRowButtons(CDC* dc)
{
    if (!m_pRowSet || m_nPageRows <= 0)
        return;
    CColorSet* scheme = GetColorSet();
    const BOOL framesHot = !m_bPressedButton && GetCapture() != this;
    for (const auto* list : {&m_arrCallButtons, &m_arrPutButtons}) {
        for (size_t i = 0; i < list->size(); ++i) {
            const COptRowButton& b = (*list)[i];
            if (b.nID < 0 || b.rc.IsRectEmpty())
                continue;
            dc->FillSolidRect(&b.rc, Colour(scheme, i % 2 == 0 ? 212 : 213));
            const BOOL isHot = b.nID == m_hotButton.nID;
            CRect frame = b.rc;
            frame.DeflateRect(1, 1);
            if (isHot && m_bPressedButton)
                dc->Draw3dRect(&frame, Colour(scheme, 53), Colour(scheme, 52));
            else if (isHot && m_bHotButton && framesHot)
                dc->Draw3dRect(&frame, Colour(scheme, 52), Colour(scheme, 53));
            // The call button points to the calls: left beside them (both
            // sides shown), right when the calls stand right of the middle.
            const BOOL right = b.bCallSide ? m_nShowType == 2 : TRUE;
            DrawTriangleGlyph(dc, GlyphBox(b.rc), right,
                              Readable(Colour(scheme, 21), Colour(scheme, i % 2 == 0 ? 212 : 213)));
        }
    }
}

void COptArrowButton::Draw(CDC* dc, const CRect& rect, BOOL enabled)
{
    CColorSet* scheme = m_pane ? m_pane->GetColorSet() : nullptr;
    dc->FillSolidRect(&rect, Colour(scheme, 211));
    // The disabled look: the glyph in the muted text colour, no frame.
    const COLORREF back = Colour(scheme, 211);
    const COLORREF glyph = enabled ? Readable(Colour(scheme, 56), back) : Colour(scheme, 27);
    DrawTriangleGlyph(dc, GlyphBox(rect), PointsRight(), glyph);
    if (enabled)
        dc->Draw3dRect(&rect, Colour(scheme, 52), Colour(scheme, 53));
}

void COptArrowButton::DrawFrame(CDC* dc, BOOL sunken)
{
    CRect client;
    GetClientRect(&client);
    CColorSet* scheme = m_pane ? m_pane->GetColorSet() : nullptr;
    const COLORREF light = Colour(scheme, 52), dark = Colour(scheme, 53);
    dc->Draw3dRect(&client, sunken ? dark : light, sunken ? light : dark);
}
