// The mini chart's title (name, last price with its status mark, change with
// a triangle, change percent, the status icon), the measurement that splits
// the title over two lines, and the hit tests of the price and benchmark lines.
#include "panes/multichart/multichartitem.h"

#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/quotecheck.h"
#include "common/symbol/symbolinput.h"
#include "dizi/fontref.h"
#include "pages/modes/multichartmodedata.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "zirevu/exchauth.h"

#include <algorithm>

namespace {

// Without DT_NOPREFIX, DrawText would swallow an ampersand in a symbol name and underline the
// character after it.
constexpr UINT kNameFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;   // 0x8824
constexpr UINT kFieldFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;               // 0x8024

bool EmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Rectangles that merely share an edge do not meet, and an empty one meets nothing.
bool Meets(const RECT& a, const RECT& b)
{
    CRect x;
    return x.IntersectRect(&a, &b) != FALSE;
}

// An empty text or a missing font has width 0, so callers can add the result without checks.
int TextWidth(CDC* dc, CFontRef* font, const CString& text)
{
    if (text.IsEmpty() || !font)
        return 0;
    return font->CalcTextSize(dc, text).cx;
}

// Fetches text and number in one call, so the colour chosen from the number matches the text
// shown.
CString FieldText(CStockKey* key, int fid, int flag, int* value)
{
    CString text;
    const int v = key->GetFieldString(fid, text, flag);
    if (value) *value = v;
    return text;
}

} // namespace

// Both fields hold character codes, so they are compared with '2' and not with the number 2.
BOOL CMultiChartItem::HasStatusIcon(CStockKey* key)
{
    if (!key)
        return FALSE;
    const int s = key->GetField(FID_STATUS), m = key->GetField(FID_TRADE_MODE);
    return s == '2' || s == '3' || s == '7' || m == '1' || m == '2';
}

void CMultiChartItem::DrawStatusIcon(CDC* dc, CMultiChartModeData* data, const RECT& icon, CStockKey* key)
{
    if (!dc || !key || EmptyRect(icon))
        return;
    CString text;
    COLORREF frame = 0, fill = 0;
    // Supplies the text and both colours of the mark. If the status has none, nothing is drawn.
    if (!GetStatusMarkInfo(key->GetField(FID_STATUS), key->GetField(FID_TRADE_MODE), text, &frame, &fill, m_scheme))
        return;
    CFontSet fonts;
    // The icon's text is two sizes smaller than the pane's font but at least 8: 12 gives 10, and 9
    // gives 8. Without a usable size in data the system default is the starting point.
    const int size = data && data->GetFontSize() > 0 ? data->GetFontSize() : GetSystemDefaultFontSize();
    fonts.SetSize(std::max(8, size - 2));
    if (data)
        fonts.SetTextFace(data->GetTextFontFace());
    CFontRef* font = fonts.GetFontUncached(0);
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    CDrawFunc::DrawContinuousTradeICON(dc, icon, text, frame, fill);
    // The old font goes back before the release below, so the device context does not hold a font
    // that may be destroyed.
    if (old)
        dc->SelectObject(old);
    if (font)
        font->Release();
}

// Draws the name and then the fields from left to right, where DrawField's result tells how far to
// move on. The method is meant to run twice per paint, with firstPass TRUE before the chart lines
// and FALSE after them. labelMode comes from ComputeLabelMode: 0 puts everything on one line, 1
// moves the change and percent down, 2 moves the price down as well.
void CMultiChartItem::DrawTitle(CDC* dc, CStockKey* key, CMultiChartModeData* data, int labelMode,
                                CFontRef* digitFont, CFontRef* textFont, const RECT& clip, BOOL firstPass)
{
    if (!dc)
        return;
    const COLORREF oldBk = dc->SetBkColor(Color(20));
    const COLORREF oldText = dc->SetTextColor(Color(22));
    CFont* oldFont = nullptr;
    BOOL second = FALSE;
    const RECT& title = m_layout.m_title;
    const RECT& line2 = m_layout.m_second;
    // Each exit after this point goes through restore, so the caller's font and colours survive.
    // oldFont stays null until the text font has been selected.
    auto restore = [&]() {
        if (oldFont)
            dc->SelectObject(oldFont);
        dc->SetTextColor(oldText);
        dc->SetBkColor(oldBk);
    };
    if (!key || !data) {
        restore();
        return;
    }
    // The icon is drawn before the checks on the title areas and fonts, so it appears even when
    // the title text cannot.
    if (HasStatusIcon(key) && firstPass)
        DrawStatusIcon(dc, data, m_layout.m_icon, key);
    if (EmptyRect(title) || EmptyRect(line2) || !textFont) {
        restore();
        return;
    }
    CRect u;
    u.UnionRect(&title, &line2);
    oldFont = dc->SelectObject(textFont->GetFont());
    // The text starts two pixels in, and the box is one pixel taller than the line.
    CRect box(title.left + 2, title.top, title.right, title.bottom + 1);
    if (box.left >= title.right) {
        restore();
        return;
    }
    const CString id = key->GetID();
    const CString caption = GetSymbolCaption(id, CString(), data->GetShowSymbolID() != 0);
    COLORREF nameColor = GetSymbolNameColor(id, m_scheme);
    const int w = TextWidth(dc, textFont, caption);
    int x = box.left;
    // Tested against both lines together, because a repaint of the second line alone still needs
    // its fields.
    const BOOL meets = Meets(clip, u);
    if (meets && firstPass) {
        RECT nameBox{x, title.top, x + w, title.bottom};
        // Receives the name's colour by address and can change it, so the text colour is set
        // afterwards.
        FillStatusBackground(key, dc, m_scheme, &nameBox, &nameColor, id);
        dc->SetTextColor(nameColor);
        CRect textBox(box);
        dc->DrawText(caption, &textBox, kNameFormat);
        if (m_nameHover)
            dc->FillSolidRect(x, title.bottom - 1, w, 1, nameColor);
        dc->SetBkColor(Color(20));
        dc->SetTextColor(Color(22));
    }
    // Moves on by the name's width even when the name was not drawn in this pass, which keeps the
    // fields at the same x each time.
    x += w + 8;
    if (meets) {
        for (char code : {'0', 'N', 'O'}) {
            // From the field where the title breaks, drawing goes on at the start of the second
            // line. The flag stays set, so the fields after it follow there.
            if ((code == 'N' && labelMode == 1) || (code == '0' && labelMode == 2)) {
                box = CRect(line2.left + 2, line2.top, line2.right, line2.bottom + 1);
                x = box.left;
                second = TRUE;
            }
            // the first line is drawn once, before the chart lines; the
            // second lies over the price area and is drawn on both passes
            if (!second && !firstPass)
                continue;
            CRect fieldBox(box);
            fieldBox.left = x;
            // On the second line the pass is handed on, so that the later pass writes without a
            // background and leaves the chart lines visible around the digits.
            x += DrawField(dc, key, data, digitFont, fieldBox, second ? line2 : title, code, second,
                           second ? firstPass : TRUE);
        }
    }
    restore();
}

// The title for a cell that has a text but no key: the text takes the name's place, with the same
// colour lookup and hover underline, and no fields follow.
void CMultiChartItem::DrawTitleText(CDC* dc, const CString& text, CFontRef* textFont, const RECT& clip)
{
    if (!dc || !textFont)
        return;
    const COLORREF oldBk = dc->SetBkColor(Color(20));
    const COLORREF oldText = dc->SetTextColor(Color(22));
    CFont* oldFont = dc->SelectObject(textFont->GetFont());
    const RECT& title = m_layout.m_title;
    // The second line must have room too, as in DrawTitle, although the text goes on the first.
    if (!text.IsEmpty() && !EmptyRect(title) && !EmptyRect(m_layout.m_second)) {
        CRect u;
        u.UnionRect(&title, &m_layout.m_second);
        const COLORREF color = GetSymbolNameColor(text, m_scheme);
        if (Meets(clip, u)) {
            dc->SetTextColor(color);
            CRect box(title.left + 2, title.top, title.right, title.bottom + 1);
            dc->DrawText(text, &box, kNameFormat);
            if (m_nameHover) {
                const int w = TextWidth(dc, textFont, text);
                dc->FillSolidRect(box.left, title.bottom - 1, w, 1, color);
            }
        }
    }
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBk);
}

// Draws one field and returns how far the next has to move: the text width plus 8, plus the room
// for a triangle or a status mark. A field that does not fit is not drawn but still returns its
// width, so the later fields do not slip into its place.
int CMultiChartItem::DrawField(CDC* dc, CStockKey* key, CMultiChartModeData* data, CFontRef* digitFont, RECT textBox,
                               const RECT& lineRect, char code, BOOL onSecondLine, BOOL firstPass)
{
    if (!dc)
        return 0;
    const COLORREF oldBk = dc->SetBkColor(Color(20));
    const COLORREF oldText = dc->SetTextColor(Color(91));
    const int oldMode = dc->GetBkMode();
    int extra = 0;
    // The second line lies on the price area, so it takes the colour DrawBackground uses there. On
    // the later pass the text is transparent, to keep the chart lines already drawn.
    if (onSecondLine) {
        if (!firstPass)
            dc->SetBkMode(TRANSPARENT);
        dc->SetBkColor(Color(41));
    }
    CFont* oldFont = digitFont ? dc->SelectObject(digitFont->GetFont()) : nullptr;
    CString text;
    int tw = 0;
    // The shared exit: puts the device context back and adds the gap of 8 when there is a text. A
    // null key therefore returns 0.
    auto finish = [&](BOOL countText) {
        const int result = extra + (countText && !text.IsEmpty() ? tw + 8 : 0);
        if (oldFont)
            dc->SelectObject(oldFont);
        dc->SetBkMode(oldMode);
        dc->SetTextColor(oldText);
        dc->SetBkColor(oldBk);
        return result;
    };
    if (!key)
        return finish(TRUE);
    int x = textBox.left;
    const int status = key->GetField(FID_STATUS);
    const BOOL alt = UsesStatusPriceField(key);
    // When the status calls for the other price fields, each displayed field number is mapped, so
    // time, price, change and percent come from the same set.
    auto fid = [&](int f) { return alt ? MapFieldCodeChar(f) : f; };
    int value = QV_MISSING;
    BOOL validLast = FALSE;
    switch (code) {
    case '/':
        text = key->GetTickCurrentIndex(kMinuteSeries) > 0 ? FieldText(key, fid(FID_TIME), 0, &value) : CString("--");
        break;
    case '0':
        text = FieldText(key, fid(FID_PRICE), 0, &value);
        // A price of 0 counts as no price and shows dashes. For the change and the percent, 0 is a
        // real value and only a missing one shows dashes.
        validLast = value != 0 && value != QV_MISSING;
        if (!validLast)
            text = "--";
        break;
    case 'N':
        text = FieldText(key, fid(FID_CHANGE), QVFMT_SIGNED, &value);
        if (value == QV_MISSING)
            text = "--";
        break;
    case 'O':
        text = FieldText(key, fid(FID_CHANGE_RATIO), 0, &value);
        if (value == QV_MISSING)
            text = "--";
        break;
    default:
        break;
    }
    BOOL drawn = FALSE;
    int direction = 0;   // 1 up, -1 down
    const int r = key->GetField(FID_REF);
    if (code == '0') {
        if (validLast) {
            const int up = key->GetField(FID_LIMIT_UP), down = key->GetField(FID_LIMIT_DOWN);
            // A price at either limit is drawn here on a coloured box. The drawn flag then keeps
            // the general code below from measuring and writing it again.
            if (value == up || value == down) {
                tw = TextWidth(dc, digitFont, text);
                if (lineRect.right < x + tw)
                    return finish(TRUE);
                dc->SetBkColor(Color(value == up ? 31 : 33));
                dc->SetTextColor(Color(value == up ? 347 : 348));
                // The box is made by the text background, so it has to be opaque even on the
                // transparent pass.
                const int mode = dc->SetBkMode(OPAQUE);
                CRect box(x, textBox.top, x + tw, textBox.bottom);
                dc->DrawText(text, &box, kFieldFormat);
                dc->SetBkMode(mode);
                dc->SetBkColor(Color(onSecondLine ? 41 : 20));
                drawn = TRUE;
            } else {
                // Without a positive reference there is nothing to compare with, and the price
                // gets the same colour as an unchanged one.
                dc->SetTextColor(Color(r <= 0 ? 27 : value > r ? 28 : value < r ? 29 : 27));
            }
        } else {
            dc->SetTextColor(Color(27));
        }
    } else if (code == 'N') {
        if (value == 0 || value == QV_MISSING) {
            dc->SetTextColor(Color(27));
        } else if (value < 0) {
            direction = -1;
            dc->SetTextColor(Color(29));
        } else {
            direction = 1;
            dc->SetTextColor(Color(28));
        }
    } else if (code == 'O') {
        dc->SetTextColor(GetChangeColor(key, m_scheme));
    } else {
        dc->SetTextColor(Color(27));
    }
    if (!drawn)
        tw = TextWidth(dc, digitFont, text);
    if (code == 'N' && direction != 0) {
        // The triangle's box is a square two larger than the font size: size 12 gives 14. Centred
        // in a text box from 1 to 18, it reaches from 2 to 16.
        const int o = data ? data->GetFontSize() + 2 : 20;
        CRect box(textBox);
        const int mid = (box.top + box.bottom) / 2;
        CRect tri(x, mid - o / 2, x + o, mid - o / 2 + o);
        if (direction < 0)
            box.bottom += 1;
        extra = o;
        // Triangle and number appear together or not at all. This early exit adds the 2 itself
        // because it skips the final addition, so the width is the same whether drawn or not.
        if (lineRect.right < x + o + tw + 2) {
            extra += 2;
            return finish(TRUE);
        }
        CDrawFunc::DrawTriangle(dc, tri, direction > 0, dc->GetTextColor());
        x += o + 2;
    }
    if (!drawn) {
        if (lineRect.right < x + tw) {
            if (extra)
                extra += 2;
            return finish(TRUE);
        }
        CRect box(x, textBox.top, x + tw, textBox.bottom);
        dc->DrawText(text, &box, kFieldFormat);
    }
    x += tw;
    if (code == '0' && validLast) {
        x += 2;
        // One fixed width, that of the letter s, is reserved for the letters and arrows alike, so
        // the next field does not shift when the mark changes.
        const int lw = digitFont ? digitFont->CalcTextSizeCached(dc, "s").cx : 0;
        extra = lw;
        dc->SetBkMode(TRANSPARENT);
        const int exch = key->GetExchID(), a = key->GetField(714);
        const BOOL sim = alt && status == '9';
        CString letter;
        COLORREF color = Color(27);
        int mark = 0;   // 1 up arrow, 2 even, 3 down arrow
        // The first matching case wins. The three data-permission marks come before the status
        // marks, but apply only in trading time, and an arrow appears when none of these cases
        // fits.
        if (CExchAuthUtil::IsEOD(exch, a) && CExchAuthUtil::IsInTradingTime(status)) {
            letter = "e";
            color = Color(546);
        } else if (CExchAuthUtil::IsDelay(exch, a) && CExchAuthUtil::IsInTradingTime(status)) {
            letter = "d";
            color = Color(545);
        } else if (CExchAuthUtil::IsTWClose(exch, a) && CExchAuthUtil::IsInTradingTime(status)) {
            letter = "c";
            color = Color(547);
        } else if (status == '1') {
            letter = "s";
        } else if (status == '2') {
            letter = "!";
            color = Color(470);
        } else if (status == '4' || (alt && !sim)) {
            letter = "*";
            color = Color(474);
        } else if (status == '5' || sim) {
            letter = "#";
            color = Color(474);
        } else {
            const int p = key->GetField(FID_PREV_PRICE);
            // Without a previous price there is no direction to show, and the reserved width is
            // given back.
            if (p == 0 || p == QV_MISSING) {
                extra = 0;
            } else if (p < value) {
                mark = 1;
                color = Color(28);
            } else if (p == value) {
                mark = 2;
            } else {
                mark = 3;
                color = Color(29);
            }
        }
        // A mark that does not fit is left out, but its width still counts in the result.
        if (lineRect.right >= x + lw) {
            const int boxH = textBox.bottom - textBox.top;
            const int fh = digitFont ? digitFont->GetHeight() : boxH;
            if (!letter.IsEmpty()) {
                dc->SetTextColor(color);
                CRect box(x, textBox.top, x + lw, textBox.bottom);
                dc->DrawText(letter, &box, kFieldFormat);
            } else if (mark == 2) {
                CDrawFunc::DrawEven(dc, color, x, textBox.top, lw, std::min(fh, boxH), boxH);
            } else if (mark != 0) {
                CDrawFunc::DrawArrow(dc, mark == 1 ? 1 : 0, color, x, textBox.top, lw, std::min(fh, boxH), boxH);
            }
        }
    }
    // Adds the gap of 2 between the text and its triangle or mark. A price 40 wide with a mark of
    // 6 returns 6 + 2 + 40 + 8 = 56.
    if (extra)
        extra += 2;
    return finish(TRUE);
}

// Works out a field's width without drawing it, mark or triangle included. The gap of 8 that
// DrawField adds is left to the caller.
int CMultiChartItem::MeasureField(CDC* dc, CStockKey* key, CMultiChartModeData* data, CFontRef* digitFont, char code)
{
    if (!key || !digitFont)
        return 0;
    CString text;
    int extra = 0, value = 0;
    switch (code) {
    case '/':
        text = key->GetTickCurrentIndex(kMinuteSeries) > 0 ? FieldText(key, FID_TIME, 0, &value) : CString("--");
        break;
    case '0': {
        text = FieldText(key, FID_PRICE, 0, &value);
        if (value == 0 || value == QV_MISSING) {
            text = "--";
        } else if (key->GetField(FID_STATUS) == '1' ||
                   (key->GetField(FID_PREV_PRICE) != 0 && key->GetField(FID_PREV_PRICE) != QV_MISSING)) {
            const int lw = digitFont->CalcTextSizeCached(dc, "s").cx;
            // The same mark width plus 2 that DrawField ends up with.
            extra = lw ? lw + 2 : 0;
        }
        break;
    }
    case 'N':
        // A change other than 0 also needs the triangle: font size + 4 is DrawField's size + 2
        // plus its gap of 2, and 22 is the same sum for its default of 20. A zero change has no
        // triangle.
        text = FieldText(key, FID_CHANGE, QVFMT_SIGNED, &value);
        if (value == QV_MISSING)
            text = "--";
        else if (value != 0)
            extra = data ? data->GetFontSize() + 4 : 22;
        break;
    case 'O':
        text = FieldText(key, FID_CHANGE_RATIO, 0, &value);
        if (value == QV_MISSING)
            text = "--";
        break;
    default:
        break;
    }
    return extra + TextWidth(dc, digitFont, text);
}

// Chooses how to split the title from the widths of its current texts. Layout must have run, since
// the title's width is taken from it, and a later change in the texts can call for another mode.
int CMultiChartItem::ComputeLabelMode(CStockKey* key, CMultiChartModeData* data, CFontRef* digitFont,
                                      CFontRef* textFont)
{
    if (!key || !data || !textFont) {
        m_labelMode = 0;
        return m_labelMode;
    }
    CWnd* desktop = CWnd::GetDesktopWindow();
    // A desktop device context is used for measuring, so the mode can be worked out outside of
    // painting.
    CClientDC dc(desktop);
    const CString caption = GetSymbolCaption(key->GetID(), CString(), data->GetShowSymbolID() != 0);
    const int nameW = TextWidth(&dc, textFont, caption);
    const int lastW = MeasureField(&dc, key, data, digitFont, '0');
    const int changeW = MeasureField(&dc, key, data, digitFont, 'N') + MeasureField(&dc, key, data, digitFont, 'O');
    const int titleW = m_layout.m_title.right - m_layout.m_title.left;
    // The 32 stands for the gap of 8 after the name and after each of the three fields. With a
    // title 200 wide, a name of 60, a price of 50 and 90 for the rest, 232 is too much but 60 + 50
    // + 8 = 118 fits, giving mode 1. A name of 150 makes that 208 and gives mode 2.
    if (nameW + lastW + changeW + 32 <= titleW)
        m_labelMode = 0;
    else if (nameW + lastW + 8 <= titleW)
        m_labelMode = 1;
    else
        m_labelMode = 2;
    return m_labelMode;
}

// ---- hit tests ----

BOOL CMultiChartItem::SegmentCrossesRect(int x1, int y1, int x2, int y2, const RECT& r)
{
    // The sign of the cross product tells on which side of the line a corner lies. For a segment
    // from 0,0 to 10,10 and a rectangle 4,2,8,6, three corners give +1 and one gives -1, so the
    // sum is 2 and the line passes through.
    const POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
    int count = 0;
    for (const POINT& c : corners) {
        const long long s = static_cast<long long>(c.x - x1) * (y2 - y1) - static_cast<long long>(c.y - y1) * (x2 - x1);
        count += s > 0 ? 1 : s < 0 ? -1 : 0;
    }
    // A sum of 4 or -4 means that the four corners are on one side. A corner exactly on the line
    // adds 0, so touching counts as crossing. The heights must overlap as well.
    return count != 4 && count != -4 && std::max(y1, y2) >= r.top && r.bottom >= std::min(y1, y2);
}

// Samples the range at even steps and pulls low up to the last sample before t and high down to
// the first one after it. The times must ascend. The result tells whether a bound moved, and
// callers stop repeating when none did.
BOOL CMultiChartItem::NarrowTickRange(CStockKey* key, int t, int* low, int* high) const
{
    if (!key || !low || !high)
        return FALSE;
    const int lo0 = *low, hi0 = *high;
    const int span = *high - *low;
    // The step is a tenth of a long range, a fifth of a medium one and 5 for a short one. For 0 to
    // 199 it is 20; a time between ticks 60 and 80 leaves 60 to 80, and the next call goes on in
    // steps of 5.
    const int d = span >= 100 ? (span + 1) / 10 : span < 40 ? 5 : (span + 1) / 5;
    if (d <= 0)
        return FALSE;
    const int lo = *low, hi = *high;
    for (int k = 0; k < (hi - lo + 1) / d + 1; ++k) {
        // The last step is held at hi, so the end of the range is sampled too.
        const int i = std::min(lo + k * d, hi);
        const int ti = key->GetTickField(kMinuteSeries, i, FID_TIME);
        if (!IsValidSecondOfDay(ti))
            continue;
        if (ti < t) {
            *low = i;
        } else if (ti > t) {
            *high = i;
            break;
        }
    }
    return *low != lo0 || *high != hi0;
}

// Finds the first tick at or to the right of x. An x past the last tick gives the last one and an
// x before the first usable tick gives that one, so the line can still be tested near its ends.
BOOL CMultiChartItem::FindTickAtX(CStockKey* cellSymbol, CStockKey* lineSymbol, const RECT& P, int x, int* index,
                                  BOOL benchmark) const
{
    if (!lineSymbol || !index)
        return FALSE;
    int n = lineSymbol->GetTickCurrentIndex(kMinuteSeries);
    if (n < 0)
        return FALSE;
    int low = 0, high = n - 1;
    // For the benchmark the search is held to the ticks that DrawMarkLine would draw.
    if (benchmark && !GetMarkTickRange(lineSymbol, cellSymbol, &low, &high, &n))
        return FALSE;
    if (n <= 0 || high < 0)
        return FALSE;
    auto usable = [&](int i) {
        return IsValidSecondOfDay(lineSymbol->GetTickField(kMinuteSeries, i, FID_TIME)) &&
               lineSymbol->GetTickField(kMinuteSeries, i, 514) != 0;
    };
    auto xOf = [&](int i) { return TimeToX(P, lineSymbol->GetTickField(kMinuteSeries, i, FID_TIME), lineSymbol); };
    if (xOf(high) < x) {
        *index = high;
        return TRUE;
    }
    while (low < n && !usable(low))
        ++low;
    if (low >= n)
        return FALSE;
    if (x < xOf(low)) {
        *index = low;
        return TRUE;
    }
    // Comparing times avoids mapping many ticks to pixels, but a pixel covers a span of seconds,
    // so this time only leads into the neighbourhood. The exact place is settled by x below.
    const int target = XToTime(x, P.left, P.right);
    BOOL moved = TRUE;
    // Stops at a range of about ten ticks, or when a round moves neither bound, which would
    // otherwise loop for ever.
    while (high - low > 10 && moved)
        moved = NarrowTickRange(lineSymbol, target, &low, &high);
    int h = high;
    // Widens the bounds where the approximate time cut too close: high goes right to a usable tick
    // at or past x, and low goes left to one before x.
    while (h < n && !(usable(h) && xOf(h) >= x))
        ++h;
    high = std::min(h, n - 1);
    int l = low;
    while (l > 0 && !(usable(l) && xOf(l) < x))
        --l;
    low = l;
    if (low > high)
        return FALSE;
    for (int i = low; i <= high; ++i)
        if (IsValidSecondOfDay(lineSymbol->GetTickField(kMinuteSeries, i, FID_TIME)) && xOf(i) >= x) {
            *index = i;
            return TRUE;
        }
    return FALSE;
}

// Like FindTickAtX, but picks the closer of the two neighbouring columns, and an x to the right of
// the last tick finds nothing.
BOOL CMultiChartItem::FindNearestTick(CStockKey* key, const RECT& area, int x, int* index) const
{
    if (!key || !index)
        return FALSE;
    const int n = key->GetTickCurrentIndex(kMinuteSeries);
    if (n <= 0)
        return FALSE;
    auto usable = [&](int i) {
        return IsValidSecondOfDay(key->GetTickField(kMinuteSeries, i, FID_TIME)) &&
               key->GetTickField(kMinuteSeries, i, 514) != 0;
    };
    auto timed = [&](int i) { return IsValidSecondOfDay(key->GetTickField(kMinuteSeries, i, FID_TIME)); };
    auto xOf = [&](int i) { return TimeToX(area, key->GetTickField(kMinuteSeries, i, FID_TIME), key); };
    int low = 0, high = n - 1;
    if (xOf(high) < x)
        return FALSE;
    while (low < n && !usable(low))
        ++low;
    if (low >= n)
        return FALSE;
    if (x < xOf(low)) {
        *index = low;
        return TRUE;
    }
    const int target = XToTime(x, area.left, area.right);
    BOOL moved = TRUE;
    while (high - low > 10 && moved)
        moved = NarrowTickRange(key, target, &low, &high);
    int h = high, equal = -1;
    // Looks for the first usable tick to the right of x, and remembers the last one exactly on x
    // in case none lies further right.
    for (; h < n; ++h) {
        if (!usable(h))
            continue;
        if (xOf(h) > x)
            break;
        if (xOf(h) == x)
            equal = h;
    }
    // Prefers the tick beyond x, then the one on it, then the end of the series.
    high = h < n ? h : (equal >= 0 ? equal : n - 1);
    int l = low;
    int lowEqual = -1;
    for (; l >= 0; --l) {
        if (!usable(l))
            continue;
        if (xOf(l) < x)
            break;
        if (xOf(l) == x)
            lowEqual = l;
    }
    // The mirror of the choice for high, with the start of the series as the last resort.
    low = l >= 0 ? l : (lowEqual >= 0 ? lowEqual : 0);
    // Runs from right to left, so of several ticks in column x the latest one is returned.
    for (int i = high; i >= low; --i) {
        if (!timed(i))
            continue;
        const int xi = xOf(i);
        if (xi == x) {
            *index = i;
            return TRUE;
        }
        if (xi < x) {
            int g = -1;
            // Ticks in the column of xi are passed over to reach the next column, which is the
            // right-hand neighbour of x.
            for (int j = i + 1; j < n; ++j)
                if (timed(j) && xOf(j) > xi) {
                    g = j;
                    break;
                }
            // With nothing to the right, x lies past the last column that has a tick, and no tick
            // is given.
            if (g < 0)
                return FALSE;
            *index = (x - xi < xOf(g) - x) ? i : g;
            return TRUE;
        }
    }
    return FALSE;
}

// Tests whether the probe rectangle around the pointer meets the drawn line: the tick's point, the
// point before it, the segment between them and then the vertical stroke in the tick's column.
// *hit is written on a hit alone, so the caller must clear it first; a result of TRUE by itself
// does not mean a hit.
BOOL CMultiChartItem::HitTestLine(CStockKey* cellSymbol, CStockKey* lineSymbol, double ratioBound, const RECT& probe,
                                  POINT pt, int* hit, BOOL benchmark) const
{
    if (!lineSymbol)
        return FALSE;
    const RECT& P = m_layout.m_price;
    const int r = GetReferencePrice(lineSymbol);
    if (!PtInCell(pt.x, pt.y))
        return TRUE;
    int idx = -1;
    if (!FindTickAtX(cellSymbol, lineSymbol, P, pt.x, &idx, benchmark))
        return TRUE;
    const int n = lineSymbol->GetTickCurrentIndex(kMinuteSeries);
    if (n <= 0 || !IsValidSecondOfDay(lineSymbol->GetTickField(kMinuteSeries, idx, FID_TIME)))
        return FALSE;
    double top = 0, bottom = 0;
    if (!GetPriceBounds(lineSymbol, r, ratioBound, &top, &bottom))
        return TRUE;
    const CRect pr(probe);
    // The right and bottom edges count here, unlike in PtInRect, so a probe without width still
    // holds its own point.
    auto contains = [&](int x, int y) { return x >= pr.left && x <= pr.right && y >= pr.top && y <= pr.bottom; };
    const int px = TimeToX(P, lineSymbol->GetTickField(kMinuteSeries, idx, FID_TIME), lineSymbol);
    const int ownPrice = lineSymbol->GetTickField(kMinuteSeries, idx, 514);
    const int py = ValueToY(ownPrice, &top, &bottom);
    if (contains(px, py)) {
        if (hit) *hit = 1;
        return TRUE;
    }
    int qx = 0, qy = 0, lastPrice = ownPrice;
    BOOL found = FALSE, anyTimed = FALSE;
    // Looks back for the previous tick with a valid price, skipping those WalkColumns would not
    // draw, so the tested segment is the one that leads into this tick.
    for (int i = idx - 1; i >= 0; --i) {
        const int t = lineSymbol->GetTickField(kMinuteSeries, i, FID_TIME);
        const int p = lineSymbol->GetTickField(kMinuteSeries, i, 514);
        if (!IsValidSecondOfDay(t))
            continue;
        anyTimed = TRUE;
        lastPrice = p;
        if (IsValidPrice(lineSymbol, p)) {
            qx = TimeToX(P, t, lineSymbol);
            qy = ValueToY(p, &top, &bottom);
            found = TRUE;
            break;
        }
    }
    // No earlier valid tick exists, so the segment starts at the opening of the first session, the
    // x where DrawPriceLine begins as well.
    if (!found) {
        qx = TimeToX(P, m_starts[0], lineSymbol);
        qy = ValueToY(anyTimed ? lastPrice : ownPrice, &top, &bottom);
    }
    if (contains(qx, qy)) {
        if (hit) *hit = 1;
        return TRUE;
    }
    // Two equal points are left out because their cross products are 0 for each corner, which
    // SegmentCrossesRect would take for a line through the rectangle.
    if ((qx != px || qy != py) && SegmentCrossesRect(px, py, qx, qy, probe)) {
        if (hit) *hit = 1;
        return TRUE;
    }
    // Behind the newest tick there is nothing more to test.
    if (idx >= n - 1)
        return TRUE;
    // Collect the vertical extent of the later ticks in the same pixel column, which WalkColumns
    // paints as one stroke.
    int lo = py, hi = py;
    for (int i = idx + 1; i < n; ++i) {
        const int t = lineSymbol->GetTickField(kMinuteSeries, i, FID_TIME);
        if (!IsValidSecondOfDay(t))
            continue;
        if (TimeToX(P, t, lineSymbol) != px)
            return TRUE;
        const int p = lineSymbol->GetTickField(kMinuteSeries, i, 514);
        if (!IsValidPrice(lineSymbol, p))
            continue;
        const int y = ValueToY(p, &top, &bottom);
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    // With equal ends the stroke is the single point already tested above.
    if (lo != hi && (contains(px, lo) || contains(px, hi) || SegmentCrossesRect(px, lo, px, hi, probe)))
        if (hit) *hit = 1;
    return TRUE;
}
