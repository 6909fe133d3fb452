// The quote strip of the mini-trade quote window.
#include "trade/mini/miniquotesearch.h"

#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "common/symbol/symbolinput.h"
#include "common/paint/texthelpers.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "trade/mini/minitradequotewnd.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"
#include "zirevu/exchauth.h"
#include "win32/tiptext.h"

#include <cstdio>
#include <string_view>

#include <algorithm>

// ---- the strip ----

IMPLEMENT_DYNCREATE(CMiniQuoteSearchWnd, CWnd)

namespace {

// DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in a name
// from being drawn as an underline.
constexpr UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
// Blank pixels after an item. The Draw methods add them to the width they return, but not to the
// width they test, so the last item may end flush with the right edge.
constexpr int kGap = 8;

// Null under any parent that is not a CMiniTradeQuoteWnd; Color then answers black, so drawing
// code needs no null check of its own.
CColorSet* SchemeOf(CWnd* strip) {
    auto* quote = dynamic_cast<CMiniTradeQuoteWnd*>(strip->GetParent());
    return quote ? quote->GetColorSet() : nullptr;
}

COLORREF Color(CColorSet* scheme, int entry) { return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0); }

} // namespace

CMiniQuoteSearchWnd::CMiniQuoteSearchWnd() = default;
// The window is destroyed here, while the object is still a CMiniQuoteSearchWnd, so the messages
// sent during destruction still reach this class's WindowProc.
CMiniQuoteSearchWnd::~CMiniQuoteSearchWnd() {
    if (GetSafeHwnd()) DestroyWindow();
}

// Created with an empty rectangle: the parent has to size the strip, and m_rcDraw is set by the
// first WM_SIZE with a positive width and height.
BOOL CMiniQuoteSearchWnd::CreateStrip(CWnd* parent, UINT id) {
    if (!parent) return FALSE;
    return CreateEx(0, AfxRegisterWndClass(0), "CMiniQuoteSearchWnd", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                    CRect(0, 0, 0, 0), parent, id);
}

CTickModeData* CMiniQuoteSearchWnd::GetModeData() {
    auto* quote = dynamic_cast<CMiniTradeQuoteWnd*>(GetParent());
    return quote ? quote->GetModeData() : nullptr;
}

CColorSet* CMiniQuoteSearchWnd::Scheme() const { return SchemeOf(const_cast<CMiniQuoteSearchWnd*>(this)); }

// Asked of the host at each use and not kept, so a symbol change in the host takes effect at the
// next paint without a stale pointer here.
CStockKey* CMiniQuoteSearchWnd::Key() const {
    auto* quote = dynamic_cast<CMiniTradeQuoteWnd*>(GetParent());
    return quote ? quote->GetStockKey() : nullptr;
}

// The drawn items come from the host's key, not from m_symbol, so the host's key has to be the new
// one by the time the repaint asked for here is served.
void CMiniQuoteSearchWnd::SetSymbolText(const CString& symbol) {
    m_symbol = symbol;
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// Only marks the strip for repainting, as the values are read again during the paint. Kinds
// outside 1 to 6, a hidden strip or a notification that does not count cost nothing.
void CMiniQuoteSearchWnd::OnQuoteNotify(WPARAM kind, LPARAM, BOOL counts) {
    if (!GetSafeHwnd() || !IsWindowVisible() || !counts) return;
    if (kind >= 1 && kind <= 6) Invalidate(FALSE);
}

// Maps a strip field to the field that is really read. The status-price test comes first, so such
// a symbol never reaches the type 17 rule; field 2 is exempt from that mapping. Example: for an
// ordinary symbol of type 17, 48 becomes 49 while 78 stays 78.
int CMiniQuoteSearchWnd::FieldOf(int field) const {
    CStockKey* key = Key();
    if (key && UsesStatusPriceField(key) && field != 2) return MapFieldCodeChar(field);
    if (key && field == 48 && key->GetSymbolType() == 17) return 49;
    return field;
}

// Gives the display text and returns the raw value, which the callers use for colours and signs.
// Without a key, or for a field not listed here, the text is empty and the result kMissing.
int CMiniQuoteSearchWnd::GetFieldText(int field, CString& text) {
    text.Empty();
    CStockKey* key = Key();
    if (!key) return kMissing;
    switch (field) {
    case 2: {
        text = GetSymbolCaption(key->GetID());
        // A caption that is empty or merely repeats the id is replaced by field 1. If that is
        // empty too, the caption stays as it was.
        if (text.IsEmpty() || text == key->GetID()) {
            CString name;
            key->GetFieldString(1, name);
            if (!name.IsEmpty()) text = name;
        }
        return key->GetField(2);
    }
    case 48: {
        const int value = key->GetField(FieldOf(48));
        // A price of 0 shows as "--" like a missing one, but 0 is still returned, so DrawPrice has
        // to test for both. For the change and the percentage 0 is a real value and is formatted.
        if (value == kMissing || value == 0) text = "--";
        else key->GetFieldString(FieldOf(48), text);
        return value;
    }
    case 78: {
        const int value = key->GetField(FieldOf(78));
        if (value == kMissing) text = "--";
        else key->GetFieldString(FieldOf(78), text, QVFMT_SIGNED);
        return value;
    }
    case 79: {
        const int value = key->GetField(FieldOf(79));
        if (value == kMissing) text = "--";
        else key->GetFieldString(FieldOf(79), text);
        return value;
    }
    case 52: {
        const int value = key->GetField(FieldOf(52));
        if (value == kMissing) {
            text = "--";
            return value;
        }
        // The value may come from a mapped field, yet the formatter is told 52, so the text
        // follows the rules of field 52 either way.
        FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, value, 52, key->GetField(13),
                         key->GetField(128), nullptr, 0);
        return value;
    }
    default:
        return kMissing;
    }
}

// Builds the mark's font from the font now selected in the DC, so the caller must have selected
// the row's font first. FALSE leaves the caller's font object without a new font.
BOOL CMiniQuoteSearchWnd::MakeMarkFont(CDC* dc, CFont& font) {
    if (!dc) return FALSE;
    TEXTMETRIC tm{};
    LOGFONT lf{};
    CFont* cur = dc->GetCurrentFont();
    if (!cur || !cur->GetLogFont(&lf) || !dc->GetTextMetrics(&tm)) return FALSE;
    // A positive height asks for the cell: the mark's font stands 2 pixels
    // lower than the current font's cell, whatever its leading; where the
    // face rounds the cell up, one pixel less is asked for.
    const int target = std::max<int>(tm.tmHeight - 2, 6);
    // Asks for up to three heights, since the real cell is known only once the font is selected.
    // With a current cell of 16 the target is 14: 14 is tried, then 13, then 12, and 12 is taken
    // even if its cell is still too high.
    for (int asked = target; asked >= std::max(target - 2, 1); --asked) {
        CFont candidate;
        lf.lfHeight = asked;
        if (!candidate.CreateFontIndirect(&lf)) return FALSE;
        TEXTMETRIC got{};
        CFont* old = dc->SelectObject(&candidate);
        dc->GetTextMetrics(&got);
        // The trial font must leave the DC before the candidate goes out of scope, because a GDI
        // font cannot be properly deleted while selected.
        dc->SelectObject(old);
        if (got.tmHeight <= target || asked == std::max(target - 2, 1)) {
            font.DeleteObject();
            return font.CreateFontIndirect(&lf);
        }
    }
    return FALSE;
}

// Like the other Draw methods it returns the width used including the gap, or -1 when the item
// does not fit, which ends the row.
int CMiniQuoteSearchWnd::DrawName(CDC* dc, int x) {
    CStockKey* key = Key();
    CColorSet* scheme = Scheme();
    CString text;
    GetFieldText(2, text);
    const int status = key ? key->GetField(5) : kMissing;
    // An empty name is measured as one space, so it still takes a little room; the return value
    // then leaves out the gap.
    CSize ext = dc->GetTextExtent(text.IsEmpty() ? CString(" ") : text);
    int used = 0;
    m_rcMark.SetRectEmpty();
    CString mark;
    COLORREF frame = 0, fill = 0;
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    const int fontHeight = tm.tmHeight;
    if (key && GetStatusMarkInfo(status, key->GetField(12), mark, &frame, &fill, scheme)) {
        const int top = m_rcDraw.top + (m_rcDraw.Height() - fontHeight) / 2;
        // A square as high as the font, with 4 pixels before and 4 after it. With x = 2 and a font
        // height of 16 the box runs from 6 to 22 and the name starts at 26.
        CRect box(x + 4, top, x + 4 + fontHeight, top + fontHeight);
        if (box.right <= m_rcDraw.right) {
            CFont small;
            MakeMarkFont(dc, small);
            // Declared after the font, so it is destroyed first and puts the DC's old font back
            // before the small one is deleted.
            CSelectFont guard(dc, small.GetSafeHandle() ? &small : nullptr);
            CDrawFunc::DrawContinuousTradeICON(dc, box, mark, frame, fill);
            // Kept for OnToolHitTest, which shows the status tip over this rectangle only.
            m_rcMark = box;
            used += fontHeight + 8;
        }
    }
    // A name that does not fit ends the row here (a mark already drawn stays).
    if (x + used + ext.cx > m_rcDraw.right) return -1;
    CRect rc(x + used, m_rcDraw.top, m_rcDraw.right, m_rcDraw.bottom);
    COLORREF textColour = Color(scheme, 91);
    if (status == '3' || status == '2') {
        const COLORREF fill = Color(scheme, status == '3' ? 471 : 468);
        dc->FillSolidRect(CRect(rc.left, rc.top, rc.left + ext.cx, rc.bottom), fill);
        // The schemes give the box the name's own colour: on it the name
        // stands in the background colour, so it stays readable.
        if (fill == textColour) textColour = Color(scheme, 20);
    }
    dc->SetTextColor(textColour);
    dc->DrawText(text, &rc, kTextFlags);
    return used + ext.cx + (text.IsEmpty() ? 0 : kGap);
}

int CMiniQuoteSearchWnd::DrawPrice(CDC* dc, int x) {
    CStockKey* key = Key();
    CColorSet* scheme = Scheme();
    CString text;
    const int value = GetFieldText(48, text);
    CSize ext = dc->GetTextExtent(text);
    if (x + ext.cx > m_rcDraw.right) return -1;
    CRect rc(x, m_rcDraw.top, x + ext.cx, m_rcDraw.bottom);
    COLORREF colour = Color(scheme, 27);
    if (key && value != kMissing && value != 0) {
        // The tests against fields 10 and 11 come before the one against field 6; a price equal to
        // either gets a filled box, and only otherwise does the comparison with the reference
        // choose the colour.
        const int up = key->GetField(10), down = key->GetField(11), ref = key->GetField(6);
        if (value == up && up != kMissing) {
            dc->FillSolidRect(&rc, Color(scheme, 31));
            colour = Color(scheme, 347);
        } else if (value == down && down != kMissing) {
            dc->FillSolidRect(&rc, Color(scheme, 33));
            colour = Color(scheme, 348);
        } else if (ref != kMissing && ref > 0) {
            colour = value > ref ? Color(scheme, 28) : value < ref ? Color(scheme, 29) : Color(scheme, 27);
        }
    }
    dc->SetTextColor(colour);
    dc->DrawText(text, &rc, kTextFlags);
    // From here on a marker or arrow that does not fit is just left out: the price is already
    // drawn, so the row goes on instead of ending with -1.
    int used = ext.cx;
    // The marker after a valid price.
    if (key && IsValidQuoteValue(value, key->GetSymbolType(), key->GetSubType()) && value != 0) {
        const int markW = dc->GetTextExtent(CString("s")).cx;
        const int mx = x + ext.cx + 2;
        const int entitlement = key->GetField(714);
        const int exch = key->GetExchID();
        const int status = key->GetField(5);
        const BOOL trading = CExchAuthUtil::IsInTradingTime(status);
        CString marker;
        COLORREF mc = Color(scheme, 27);
        // The first match wins, so e, d and c hide the status markers during trading time. A
        // symbol with a status price field always ends up with some marker: status 5 gives it "*",
        // because that test precedes the "#" one, and only 9 gives "#".
        if (CExchAuthUtil::IsEOD(exch, entitlement) && trading) marker = "e", mc = Color(scheme, 546);
        else if (CExchAuthUtil::IsDelay(exch, entitlement) && trading) marker = "d", mc = Color(scheme, 545);
        else if (CExchAuthUtil::IsTWClose(exch, entitlement) && trading) marker = "c", mc = Color(scheme, 547);
        else if (status == '1') marker = "s";
        else if (status == '2') marker = "!", mc = Color(scheme, 470);
        else if (status == '4' || (UsesStatusPriceField(key) && status != '9')) marker = "*", mc = Color(scheme, 474);
        else if (status == '5' || (UsesStatusPriceField(key) && status == '9')) marker = "#", mc = Color(scheme, 474);
        if (!marker.IsEmpty()) {
            if (mx + markW <= m_rcDraw.right) {
                CRect mr(mx, m_rcDraw.top, mx + markW, m_rcDraw.bottom);
                dc->SetTextColor(mc);
                dc->DrawText(marker, &mr, kTextFlags);
                used += markW + 2;
            }
        } else {
            // Without a marker, field 82 is compared with the price: a lower field 82 draws the
            // arrow in the rise colour, a higher one the fall arrow, an equal one the even sign.
            // With 0 or a missing value nothing is drawn.
            const int last = key->GetField(82);
            if (last != 0 && last != kMissing) {
                const int w = markW * 3 / 2;
                if (mx + w <= m_rcDraw.right) {
                    const int h = std::max(4, m_rcDraw.Height() / 2);
                    if (last < value) CDrawFunc::DrawArrow(dc, 1, Color(scheme, 28), mx, m_rcDraw.top, w, h, m_rcDraw.Height());
                    else if (last > value) CDrawFunc::DrawArrow(dc, 0, Color(scheme, 29), mx, m_rcDraw.top, w, h, m_rcDraw.Height());
                    else CDrawFunc::DrawEven(dc, Color(scheme, 27), mx, m_rcDraw.top, w, h, m_rcDraw.Height());
                    used += w + 2;
                }
            }
        }
    }
    return used + kGap;
}

int CMiniQuoteSearchWnd::DrawChange(CDC* dc, int x) {
    CColorSet* scheme = Scheme();
    CString text;
    const int value = GetFieldText(78, text);
    const bool rise = value != kMissing && value > 0, fall = value != kMissing && value < 0;
    CTickModeData* data = GetModeData();
    // The triangle appears only for a non-zero change and is capped at the row height. With font
    // size 14, a row of 20 and a text 30 wide it is 16 wide, the item 16 + 2 + 30 = 48, and 56 is
    // returned.
    const int tri = rise || fall ? (data ? data->GetFontSize() + 2 : 20) : 0;
    const int triW = tri ? std::min(tri, m_rcDraw.Height()) : 0;
    CSize ext = dc->GetTextExtent(text);
    const int total = (triW ? triW + 2 : 0) + ext.cx;
    if (x + total > m_rcDraw.right) return -1;
    const COLORREF colour = rise ? Color(scheme, 28) : fall ? Color(scheme, 29) : Color(scheme, 27);
    dc->SetTextColor(colour);
    if (triW) {
        const int top = m_rcDraw.top + (m_rcDraw.Height() - triW) / 2;
        CDrawFunc::DrawTriangle(dc, CRect(x, top, x + triW, top + triW), rise ? TRUE : FALSE, colour);
    }
    CRect rc(x + (triW ? triW + 2 : 0), m_rcDraw.top, x + total, m_rcDraw.bottom);
    dc->DrawText(text, &rc, kTextFlags);
    return total + kGap;
}

int CMiniQuoteSearchWnd::DrawPercent(CDC* dc, int x) {
    CString text;
    GetFieldText(79, text);
    CSize ext = dc->GetTextExtent(text);
    // Tested before anything is drawn, so an item that does not fit leaves no trace.
    if (x + ext.cx > m_rcDraw.right) return -1;
    CColorSet* scheme = Scheme();
    dc->SetTextColor(Key() ? GetChangeColor(Key(), scheme) : Color(scheme, 27));
    CRect rc(x, m_rcDraw.top, x + ext.cx, m_rcDraw.bottom);
    dc->DrawText(text, &rc, kTextFlags);
    return ext.cx + kGap;
}

int CMiniQuoteSearchWnd::DrawVolume(CDC* dc, int x) {
    CString text;
    GetFieldText(52, text);
    CString unit;
    if (CStockKey* key = Key()) GetQuantityUnitText(key, &unit);
    // Number and unit use different fonts, so each is measured in its own before drawing. When the
    // guard ends, the font that DrawItems selected is back in the DC.
    CSelectFont guard(dc, m_pDigitFont);
    const CSize ext = dc->GetTextExtent(text);
    guard.SetFont(m_pTextFont);
    const CSize unitExt = unit.IsEmpty() ? CSize(0, 0) : dc->GetTextExtent(unit);
    guard.SetFont(m_pDigitFont);
    // Number and unit are drawn together or not at all, so a quantity never stands without its
    // unit for lack of room.
    if (x + ext.cx + unitExt.cx > m_rcDraw.right) return -1;
    CColorSet* scheme = Scheme();
    dc->SetTextColor(Color(scheme, 91));
    CRect rc(x, m_rcDraw.top, x + ext.cx, m_rcDraw.bottom);
    dc->DrawText(text, &rc, kTextFlags);
    if (!unit.IsEmpty()) {
        guard.SetFont(m_pTextFont);
        CRect ur(x + ext.cx, m_rcDraw.top, x + ext.cx + unitExt.cx, m_rcDraw.bottom);
        dc->DrawText(unit, &ur, kTextFlags);
    }
    return ext.cx + unitExt.cx + kGap;
}

// Fetches the fonts from the host's mode data at each paint, so the Draw methods may use
// m_pTextFont and m_pDigitFont only when called from here. Without both fonts or a key the row
// stays empty.
void CMiniQuoteSearchWnd::DrawItems(CDC* dc) {
    m_drawn.clear();
    m_rcMark.SetRectEmpty();
    CTickModeData* data = GetModeData();
    CFontRef* text = data ? data->GetFont(0) : nullptr;
    CFontRef* digit = data ? data->GetFont(1) : nullptr;
    m_pTextFont = text ? text->GetFont() : nullptr;
    m_pDigitFont = digit ? digit->GetFont() : nullptr;
    if (!m_pTextFont || !m_pDigitFont || !Key()) return;
    CColorSet* scheme = Scheme();
    int x = m_rcDraw.left;
    // The order is both left to right and the priority in a narrow strip: if 78 does not fit, 79
    // and 52 are not tried, even if they are shorter. Hidden fields take no room.
    for (int field : {2, 48, 78, 79, 52}) {
        if (std::find(m_hidden.begin(), m_hidden.end(), field) != m_hidden.end()) continue;
        const COLORREF oldText = dc->GetTextColor();
        const COLORREF oldBack = dc->GetBkColor();
        dc->SetBkColor(Color(scheme, 20));
        dc->SetTextColor(Color(scheme, 91));
        CSelectFont guard(dc, field == 2 ? m_pTextFont : m_pDigitFont);
        int used = -1;
        switch (field) {
        case 2: used = DrawName(dc, x); break;
        case 48: used = DrawPrice(dc, x); break;
        case 78: used = DrawChange(dc, x); break;
        case 79: used = DrawPercent(dc, x); break;
        case 52: used = DrawVolume(dc, x); break;
        default: break;
        }
        dc->SetTextColor(oldText);
        dc->SetBkColor(oldBack);
        // Comes after the colours are restored, so the DC is left as found on this way out too.
        // m_drawn then holds just the fields that were drawn.
        if (used < 0) break;
        m_drawn.push_back(field);
        x += used;
    }
}

void CMiniQuoteSearchWnd::Paint() {
    // Needed even when nothing is drawn: it validates the update region, without which Windows
    // would keep sending WM_PAINT.
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    auto* quote = dynamic_cast<CMiniTradeQuoteWnd*>(GetParent());
    CDC* mem = quote ? quote->GetMemDC(client.Width(), client.Height(), FALSE) : nullptr;
    // Draws into the host's memory DC and copies the finished picture in one go, which avoids
    // flicker; without one it draws straight to the window.
    CDC* dc = mem ? mem : &paint;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CColorSet* scheme = Scheme();
    if (scheme) {
        CTickModeData* data = GetModeData();
        if (data && data->GetLayout() != 1)
            CDrawFunc::DrawGradientFill(dc, client, scheme->GetColor(435), scheme->GetColor(436), 0);
        else
            dc->FillSolidRect(&client, scheme->GetColor(20));
        DrawItems(dc);
    }
    if (mem) paint.BitBlt(0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
    dc->SetBkMode(oldMode);
}

INT_PTR CMiniQuoteSearchWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    // m_rcMark dates from the last paint and is empty when no mark was drawn, so points elsewhere
    // go to the default handling.
    if (m_rcMark.IsRectEmpty() || !m_rcMark.PtInRect(point)) return CWnd::OnToolHitTest(point, pTI);
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = static_cast<UINT_PTR>(-1);
        pTI->rect = m_rcMark;
        // Makes the tip ask for its text when it is about to show; OnTipText answers with the
        // status of that moment.
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return 1;   // a hit (the window kit's -1 is "no tool")
}

CString CMiniQuoteSearchWnd::GetStatusTipText() const {
    CString tip;
    if (CStockKey* key = Key()) GetStatusMarkTip(key->GetField(5), key->GetField(12), tip);
    // At most 80 characters, never cutting one.
    const std::string_view text(tip.GetString(), static_cast<size_t>(tip.GetLength()));
    size_t bytes = 0;
    // Counts characters but adds up bytes. For 90 characters of three bytes each the loop stops at
    // 240 of 270 bytes, and Left keeps exactly 80 whole characters.
    for (int chars = 0; bytes < text.size() && chars < 80; ++chars) bytes += win32::Utf8SeqLen(text, bytes);
    if (bytes < text.size()) tip = tip.Left(static_cast<int>(bytes));
    return tip;
}

// FALSE means the notification was not a request for tip text, and WindowProc passes it on to the
// base class.
BOOL CMiniQuoteSearchWnd::OnTipText(NMHDR* pNMHDR, LRESULT* pResult) {
    if (!pNMHDR || (pNMHDR->code != TTN_NEEDTEXTA && pNMHDR->code != TTN_NEEDTEXTW)) return FALSE;
    if (pResult) *pResult = 0;
    CWnd* tip = CWnd::FromHandle(pNMHDR->hwndFrom);
    if (tip && tip->GetSafeHwnd()) {
        // Setting a maximum width lets the tip break its text into several lines, and TTS_NOPREFIX
        // keeps ampersands visible.
        tip->SendMessage(TTM_SETMAXTIPWIDTH, 0, 500);
        tip->ModifyStyle(0, TTS_NOPREFIX);
    }
    const CString text = GetStatusTipText();
    SetTipNotifyText(pNMHDR, text.GetString());
    // Raises the tip above other windows without activating it, so the keyboard focus stays where
    // it is.
    if (tip && tip->GetSafeHwnd()) tip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

LRESULT CMiniQuoteSearchWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnTipText(reinterpret_cast<NMHDR*>(lParam), &result)) return result;
        break;
    }
    case WM_CREATE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        // Tips are enabled only once the base class has accepted the window; -1 means that
        // creation is being abandoned.
        if (r != -1) EnableToolTips(TRUE);
        return r;
    }
    case WM_SIZE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        const int cx = LOWORD(lParam), cy = HIWORD(lParam);
        // Leaves a margin of 2 pixels on each side: 300 by 24 gives a row from 2 to 298, 20 high.
        // A zero width or height keeps the previous rectangle.
        if (cx > 0 && cy > 0) m_rcDraw = CRect(2, 2, cx - 2, cy - 2);
        return r;
    }
    case WM_ERASEBKGND:
        // Claims the background as erased, since Paint fills the whole client area itself and a
        // separate erase would flicker.
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    case 0x605:
        // Every paint takes the items' texts afresh (GetFieldText), so a
        // repaint at once recomputes them.
        Invalidate(FALSE);
        UpdateWindow();
        return 1;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
