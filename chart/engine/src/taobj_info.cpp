// CTAObj: the info line above the main chart, the bar tip text and the
// export of the shown bars with their indicator values.
#include "chart/taindicator.h"
#include "chart/taobj.h"
#include "chart/datawindowitem.h"

#include "common/paint/chartvalueformat.h"
#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "common/symbol/symbolinput.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "tafreq.h"
#include "win32/gdi.h"
#include "win32/ole.h"
#include "zirevu/exchauth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// Formats into a 256-byte stack buffer. vsnprintf cuts longer results to 255 characters plus the
// terminator, so long texts are shortened and do not overrun. Several callers take the format from
// the text resources, so the placeholders there must match the arguments in number, order and
// type.
CString Printf(const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return CString(buf);
}

// The info line's fonts: the settings' text (kind 0) and digit (kind 1)
// fonts one size larger, the engine's own without settings.
CFont& InfoFont(bool digits);
// Falls back in steps: null settings, a null font reference and a reference without a font each
// end at the engine's own font. The result is a borrowed pointer that the caller selects but must
// not delete.
CFont* InfoFontOf(CModeData* settings, bool digits) {
    if (settings)
        if (CFontRef* ref = settings->GetLargerFont(digits ? 1 : 0); ref && ref->GetFont()) return ref->GetFont();
    return &InfoFont(digits);
}

// Creates both fonts on the first call in each thread and keeps them for the life of that thread,
// so the returned reference stays usable across paints. The two are created alike; text and digits
// look different only when the settings supply the fonts.
CFont& InfoFont(bool digits) {
    static thread_local CFont text, digit;
    static thread_local bool made = false;
    if (!made) {
        // A negative height asks GDI for a character height of 13 units, not a cell height that
        // includes the internal leading.
        text.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Noto Sans CJK TC");
        digit.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Noto Sans CJK TC");
        made = true;
    }
    return digits ? digit : text;
}

// A price in the symbol's unit as text with the decimals of its tick size;
// "--" when it is no valid quote value.
CString PriceText(CStockKey* key, int v) {
    // The null test must come first because the validity check reads the symbol's type and subtype
    // from the key.
    if (!key || !IsValidQuoteValue(v, key->GetSymbolType(), key->GetSubType())) return CString("--");
    int dec = 0;
    key->FindSpread(1, &dec);
    const int pt = std::max(key->GetDecimalPt(), 0);
    // The stored integer is scaled by the symbol's decimal point, while the number of digits shown
    // comes from the tick size. With pt = 2 and dec = 1, 12350 becomes "123.5". Negative values of
    // either count are raised to 0.
    CString s = Printf("%.*f", std::max(dec, 0), v / std::pow(10.0, pt));
    // Emerging stocks: one surplus zero pair (or zero) less.
    if (key->GetExchID() == 12) {
        // Counts the digits after the point. "12.3400" has four and becomes "12.34", "12.340" has
        // three and also becomes "12.34", and "12.00" has two and stays as it is.
        const int dot = s.Find('.');
        if (dot >= 0) {
            const int after = s.GetLength() - dot - 1;
            if (after > 2 && s.Right(2) == "00") s = s.Left(s.GetLength() - 2);
            else if (s.Right(1) == "0" && after > 2) s = s.Left(s.GetLength() - 1);
        }
    }
    return s;
}

// The info line's and the bar tip's date of a bar by the frequency's
// pattern: year; year and month; year, month and day; day, hour and
// minute; day, hour, minute and second.
CString DatePatternText(int freq, int date, int time) {
    // Dates are packed as yyyymmdd and times as hhmmss, so division and remainder take them apart:
    // time 93005 gives 9, 30 and 5.
    const int y = date / 10000, m = date / 100 % 100, d = date % 100;
    const int hh = time / 10000, mm = time / 100 % 100, ss = time % 100;
    // The yearly and monthly frequencies are tested before the daily kinds, so they keep their
    // shorter patterns whatever IsDailyKind says about them. Tick frequencies and the rest fall
    // through to the last pattern.
    if (freq == 16) return Printf(TAResText(41205).GetString(), y);
    if (freq == 14 || freq == 15) return Printf(TAResText(41204).GetString(), y, m);
    if (tafreq::IsDailyKind(freq)) return Printf(TAResText(43760).GetString(), y, m, d);
    if (tafreq::IsMin(freq)) return Printf(TAResText(41200).GetString(), d, hh, mm);
    return Printf(TAResText(41201).GetString(), d, hh, mm, ss);
}

// Prefers the bar's own date and falls back to the trade date when that one is not positive. Code
// that shows or compares bar dates should go through here so that both uses agree.
int BarDate(const QVHistData& b) { return IsValidPositive(b.date) ? b.date : b.tradeDate; }

CString VolumeText(double v) {
    // Written as !(v >= 0) so that NaN is rejected along with negative numbers. The missing marker
    // is compared exactly, so callers must pass it without scaling it first.
    if (!(v >= 0) || v == kTAMissing) return CString("--");
    return Printf("%.0f", v);
}

} // namespace

// ---- info line ----------------------------------------------------------------------------------

void CTAObj::VolumeItemTexts(CStockKey* key, const QVHistData* bar, CString* value, CString* unit) const {
    // Nothing is written unless both outputs are given. From here on the defaults are "--" and an
    // empty unit, which is what a null key leaves behind.
    if (!value || !unit) return;
    *value = "--";
    unit->Empty();
    if (!key) return;
    // The bars count in units of the history's lot size: the value shows
    // them times the lot size, in the symbol's volume unit; the unit word
    // follows the larger of the bar's volume and the window's largest volume.
    const double vol = bar ? bar->volume : 0.0;
    // The same reference value goes into the unit word and into the number, so the two agree.
    // Taking the window's maximum into account keeps the unit steady while the pointer moves over
    // bars with small volumes.
    const double reference = std::max(vol, m_volMax);
    GetQuantityUnitTextByValue(key, reference, unit);
    // Without a bar the unit word is already set and the value stays "--".
    if (!bar) return;
    if (!(vol >= 0) || vol == kTAMissing) {
        *value = TAResText(41169);
    } else if (key->GetSymbolType() == 12) {
        *value = vol == 0 ? CString("0") : GetEmergingStockFormat(key, static_cast<int>(std::lround(vol)), 0.0);
    } else {
        // The remaining symbol kinds pass the lot size on to the formatter, whereas type 12 above
        // uses the rounded volume without it. The output is cleared first so that the "--" default
        // cannot remain in it.
        value->Empty();
        FormatVolumeText(key, vol, reference, m_lotSize, value);
    }
}

// Measures the caption with the same font choice and the same GetSymbolCaption arguments as item 2
// of DrawInfoItem. If one of them changes, the other must follow, or the width no longer matches
// what is drawn.
int CTAObj::CalcCaptionWidth(CDC* dc, CStockKey* key) const {
    if (!dc || !key) return 0;
    // The previous font is kept and selected back below, so measuring leaves the device context's
    // font as it was.
    CFont* old = dc->SelectObject(m_infoLabelFont ? m_infoLabelFont : InfoFontOf(m_pModeData, false));
    const int w = static_cast<int>(
        dc->GetTextExtent(GetSymbolCaption(key->GetID(), CString(), m_settings.showSymbolID ? TRUE : FALSE)).cx);
    dc->SelectObject(old);
    return w;
}

std::vector<int> CTAObj::DrawInfoLine(CDC* dc, CStockKey* key, const QVHistData* bars, const RECT& line,
                                      const RECT& clip, bool showName, bool underlineName, COLORREF textColour,
                                      int reserved) {
    // The chart's own line uses the largest volume and lot size held by this object; DrawTitle
    // passes values given by its caller.
    return DrawInfoItems(dc, key, bars, line, clip, showName, underlineName, textColour, reserved, m_volMax,
                         m_lotSize);
}

// Builds a three-record bar array from the live quote fields so that DrawInfoItems can show a
// quote exactly as it shows history bars.
std::vector<int> CTAObj::DrawTitle(CDC* dc, CStockKey* key, const RECT& title, const RECT& clip, bool barHidden,
                                   bool hover, double volMax, int lotSize, COLORREF textColour) {
    // The day of the quote: the bar before holds the reference price, the
    // shown bar the open, high, low, last price and volume.
    QVHistData bars[3]{};
    // Stays null until the quote has a day and a valid last price. The items then draw their
    // placeholders instead of values from zeroed records.
    const QVHistData* have = nullptr;
    const int day = QuoteDate(key);
    const int last = key ? key->GetField(48) : kTAMissingInt;
    if (key && day != 0 && IsValidQuoteValue(last, key->GetSymbolType(), key->GetSubType())) {
        // An open, high or low that is 0 or missing is replaced by the last price, so a quote with
        // only a last price still gives a complete bar.
        auto orLast = [&](int v) { return v == 0 || v == kTAMissingInt ? last : v; };
        QVHistData& cur = bars[1];
        cur.tradeDate = cur.date = day;
        const int secs = key->GetField(47);
        // Turns seconds since midnight into hhmmss: 34205 gives 9 * 10000 + 30 * 100 + 5 = 93005.
        // Missing values and those below 1 become 0.
        cur.time = secs < 1 || secs == kTAMissingInt ? 0 : secs / 3600 * 10000 + secs / 60 % 60 * 100 + secs % 60;
        cur.open = orLast(key->GetField(7));
        cur.high = orLast(key->GetField(8));
        cur.low = orLast(key->GetField(9));
        // Type 17 takes its close from field 49, while its open, high and low still fall back to
        // the last price.
        cur.close = key->GetSymbolType() == 17 ? key->GetField(49) : last;
        CString text;
        const int vol = key->GetFieldString(52, text);
        // Bars hold volume in lots and VolumeItemTexts hands the lot size to the formatter, so the
        // quote's volume is divided here: 5000 with a lot size of 1000 is stored as 5. The cast to
        // double keeps fractions. Type 12 reads the number from the field's text and is not
        // divided, matching its own branch in VolumeItemTexts.
        if (vol == kTAMissingInt) cur.volume = kTAMissing;
        else if (key->GetSymbolType() == 12) cur.volume = std::atof(text.GetString());
        else cur.volume = static_cast<double>(vol) / std::max(lotSize, 1);
        // With records 1 and 2 equal, DrawInfoItems picks record 1 as the shown bar and record 0
        // as the one before it. Equal closes also make the status mark fall back to "=" when no
        // other mark applies.
        bars[2] = cur;
        const int ref = key->GetField(6);
        // The reference price acts as the previous close for the change item. Its record needs a
        // positive date, because that item ignores a previous bar without one; if the price is not
        // valid, the record stays zeroed and the percentage stays "--".
        if (IsValidPositive(ref)) {
            bars[0].tradeDate = bars[0].date = day;
            bars[0].close = ref;
        }
        have = bars;
    }
    // barHidden is passed as showName and hover as underlineName. The lot size is raised to at
    // least 1, as in the division above.
    return DrawInfoItems(dc, key, have, title, clip, barHidden, hover, textColour, 0, volMax, std::max(lotSize, 1));
}

// Adds up caption, one gap and frequency text, the same pieces item 2 of DrawInfoItem places one
// after another. The gap and the change of frequency 1 to 2 must stay the same in both places.
int CTAObj::CalcTitleCaptionWidth(CDC* dc, CStockKey* key) const {
    if (!dc || !key) return 0;
    int f = GetFrequency(key);
    if (f == 1) f = 2;
    CFont* old = dc->SelectObject(m_infoValueFont ? m_infoValueFont : InfoFontOf(m_pModeData, true));
    const int s = std::max(static_cast<int>(dc->GetTextExtent(CString("9")).cx), 4);
    dc->SelectObject(m_infoLabelFont ? m_infoLabelFont : InfoFontOf(m_pModeData, false));
    const int w = static_cast<int>(dc->GetTextExtent(tafreq::KChartText(f)).cx);
    // The original font goes back before CalcCaptionWidth runs, which selects and restores a font
    // of its own.
    dc->SelectObject(old);
    return CalcCaptionWidth(dc, key) + s + w;
}

// Works in two passes over DrawInfoItem. The first measures the items in order of importance until
// one does not fit; the second draws the fitting ones in display order. The result lists the codes
// that were drawn, so a caller can tell which values are missing from the line. A null device
// context or an empty rectangle gives an empty list.
std::vector<int> CTAObj::DrawInfoItems(CDC* dc, CStockKey* key, const QVHistData* bars, const RECT& line,
                                       const RECT& clip, bool showName, bool underlineName, COLORREF textColour,
                                       int reserved, double volMax, int lotSize) {
    std::vector<int> drawn;
    if (!dc || line.right <= line.left || line.bottom <= line.top) return drawn;
    InfoLineState st;
    st.dc = dc;
    st.key = key;
    st.bars = bars;
    st.line = line;
    st.clip = clip;
    st.showName = showName;
    st.underlineName = underlineName;
    st.textColour = textColour;
    st.reserved = reserved;
    st.volMax = volMax;
    st.lotSize = lotSize;
    st.f = GetFrequency(key);
    // Frequency 1 is shown as frequency 2, which also decides the date pattern and the tick layout
    // below.
    if (st.f == 1) st.f = 2;
    const bool tick = tafreq::IsTick(st.f);
    // The shown bar: the later of records 1 and 2; the one before it is the
    // previous bar.
    if (bars) {
        // Compares date first and time second. On a full tie record 1 wins, and record 0 then
        // serves as the previous bar. The caller must therefore supply three records whenever bars
        // is not null.
        const bool later = BarDate(bars[2]) > BarDate(bars[1]) ||
                           (BarDate(bars[2]) == BarDate(bars[1]) && bars[2].time > bars[1].time);
        st.cur = later ? &bars[2] : &bars[1];
        st.prev = later ? &bars[1] : &bars[0];
    }
    // Fonts set on this object take precedence over the settings' fonts.
    st.labelFont = m_infoLabelFont ? m_infoLabelFont : InfoFontOf(m_pModeData, false);
    st.valueFont = m_infoValueFont ? m_infoValueFont : InfoFontOf(m_pModeData, true);
    // Items change the selected font many times, so the caller's font and background mode are
    // saved here and put back at the end.
    CFont* oldFont = dc->SelectObject(st.valueFont);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const CSize nine = dc->GetTextExtent(CString("9"));
    // The width of one digit is the spacing unit of the whole line and also the width of an arrow.
    // The floor of 4 keeps gaps visible with very small fonts.
    st.s = std::max(static_cast<int>(nine.cx), 4);
    st.arrowHeight = static_cast<int>(nine.cy);
    // On a printer whose digit face is not a Latin one the texts come out
    // wider than measured.
    if (dc->IsPrinting()) {
        // The cast to unsigned char is needed because isalpha is undefined for negative char
        // values, which a face name in a local script can contain. The factor raises the room each
        // item asks for by a tenth: 100 pixels count as 110.
        LOGFONT lf{};
        if (st.valueFont->GetLogFont(&lf) && !std::isalpha(static_cast<unsigned char>(lf.lfFaceName[0])))
            st.factor = 1.1;
    }
    // Reference prices of the value colours: none on weekly and longer or
    // adjusted charts.
    const int f = st.f;
    if (key && !tafreq::IsAdjustDWM(f) && !tafreq::IsWAdjustW(f) && !tafreq::IsMAdjustM(f) && !tafreq::IsQHY(f)) {
        st.limitUp = key->GetField(10);
        st.limitDown = key->GetField(11);
        st.reference = key->GetField(6);
    }
    // Importance and display order (79 is reserved and draws nothing).
    static const int kFitOrder[] = {2, 47, 48, 51, 78, 79, 7, 8, 9};
    static const int kShowOrder[] = {2, 47, 7, 8, 9, 48, 51, 78, 79};
    static const int kShowOrderTick[] = {2, 47, 48, 51, 78, 79};
    // Tick charts use the first six entries of the fitting order. Open, high and low must
    // therefore stay at its end, and the six before them must match the tick display order.
    const int fitCount = tick ? 6 : 9;
    std::vector<int> fitted;
    st.x = line.left;
    for (int k = 0; k < fitCount; ++k) {
        // Stops at the first item that does not fit, even if a later, narrower one would. If the
        // volume does not fit, the change, open, high and low are left out too.
        if (!DrawInfoItem(st, kFitOrder[k], true)) break;
        fitted.push_back(kFitOrder[k]);
    }
    // The second pass starts again from the left edge, and the flag that the measuring pass may
    // have cleared is set back.
    st.x = line.left;
    st.more = true;
    const int* show = tick ? kShowOrderTick : kShowOrder;
    const int showCount = tick ? 6 : 9;
    for (int k = 0; k < showCount; ++k) {
        const int code = show[k];
        if (std::find(fitted.begin(), fitted.end(), code) == fitted.end()) continue;
        if (!DrawInfoItem(st, code, false)) break;
        // Code 79 passes both passes without drawing, so it is kept out of the list of drawn
        // items.
        if (code != 79) drawn.push_back(code);
    }
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
    return drawn;
}

// Measuring and drawing share one path, and st.x advances the same way in both, so what fitted in
// the first pass lands where it was measured. False means the item lacks room, and the caller
// stops there.
bool CTAObj::DrawInfoItem(InfoLineState& st, int code, bool measureOnly) {
    CDC* dc = st.dc;
    CStockKey* key = st.key;
    const bool draw = !measureOnly;
    const int s = st.s;
    const int symType = key ? key->GetSymbolType() : 0;
    // Measuring selects the font and leaves it selected, so code after a call must not rely on the
    // font that was set before.
    auto width = [&](const CString& t, bool digits) {
        dc->SelectObject(digits ? st.valueFont : st.labelFont);
        return static_cast<int>(dc->GetTextExtent(t).cx);
    };
    auto text = [&](int x, const CString& t, COLORREF c, bool digits) {
        dc->SelectObject(digits ? st.valueFont : st.labelFont);
        dc->SetTextColor(c);
        RECT r{x, st.line.top, x + width(t, digits) + 1, st.line.bottom};
        dc->DrawText(t, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    };
    auto fits = [&](int need) {
        // Compares the scaled need with the room left from the current position. When that
        // position has already passed the right edge, the room is negative and a positive need
        // fails.
        if (need * st.factor <= st.line.right - st.x) return true;
        st.more = false;
        return false;
    };
    switch (code) {
    case 2: {
        // The caption: the symbol's name ("name(id)" with the settings'
        // ShowSymbolID), or without a key the settings' own symbol text.
        CString caption;
        // The arguments must stay the same as in CalcCaptionWidth, whose result stands for this
        // width.
        if (key) caption = GetSymbolCaption(key->GetID(), CString(), m_settings.showSymbolID ? TRUE : FALSE);
        else if (m_pModeData) m_pModeData->GetSymbol(caption);
        const CString freqText = tafreq::KChartText(st.f);
        const int cw = width(caption, false);
        if (st.showName) {
            if (draw) {
                COLORREF c = key && m_pColorSet ? GetSymbolNameColor(key->GetID(), m_pColorSet) : st.textColour;
                // A symbol locked at a limit (status 10, 11) on its status
                // background.
                if (key && m_pColorSet) {
                    // FillStatusBackground receives the address of c, so it must run before the
                    // text and the underline, which both use the colour it leaves there.
                    RECT cell{st.x, st.line.top, st.x + cw, st.line.bottom};
                    FillStatusBackground(key, dc, m_pColorSet, &cell, &c, key->GetID());
                }
                text(st.x, caption, c, false);
                if (st.underlineName) {
                    CPen pen;
                    pen.CreatePen(PS_SOLID, 1, c);
                    CPen* old = dc->SelectObject(&pen);
                    // Places the line at the lower edge of vertically centred text: with a
                    // 20-pixel line and 14-pixel digits it lies (20 + 14) / 2 = 17 pixels below
                    // the top.
                    const int y = st.line.top + (st.line.bottom - st.line.top + st.arrowHeight) / 2;
                    dc->MoveTo(st.x, y);
                    dc->LineTo(st.x + cw, y);
                    // The pen must be deselected before it goes out of scope, since GDI objects
                    // should not be deleted while selected.
                    dc->SelectObject(old);
                }
            }
            // Any non-zero reserved value adds a fixed 18 pixels after the name; its size is not
            // used.
            st.x += cw + s + (st.reserved ? 18 : 0);
        } else {
            // Without the name the text starts one gap inside the clip area, so it is not cut off
            // when the line begins further left. With line start 0, clip left 50 and a gap of 7 it
            // starts at 57.
            st.x = std::max(st.x, static_cast<int>(st.clip.left) + s);
        }
        const int fw = width(freqText, false);
        if (!fits(fw + s)) return false;
        if (draw) text(st.x, freqText, st.textColour, false);
        st.x += fw + s;
        return true;
    }
    case 47: {
        // Validity is judged by the trade date, while the date shown comes from BarDate, which
        // prefers the bar's own date.
        const CString t = key && st.cur && IsValidPositive(st.cur->tradeDate)
                              ? DatePatternText(st.f, BarDate(*st.cur), st.cur->time)
                              : TAResText(41203);
        const int w = width(t, true);
        if (!fits(w + s)) return false;
        if (draw) text(st.x, t, st.textColour, true);
        st.x += w + s;
        return true;
    }
    case 7: case 8: case 9: case 48: {
        const CString label =
            TAResText(code == 7 ? 41051 : code == 8 ? 41052 : code == 9 ? 41053 : tafreq::IsTick(st.f) ? 39001 : 41054);
        const QVHistData* cur = st.cur;
        const int v = !cur ? kTAMissingInt : code == 7 ? cur->open : code == 8 ? cur->high : code == 9 ? cur->low
                                                                                                      : cur->close;
        const CString value = PriceText(key, v);
        // Only a close that is not missing gets the direction arrow, the status mark and the unit
        // word; the other prices end after their value and one gap.
        const bool present = code == 48 && cur && v != kTAMissingInt;
        // The unit after the close: a currency for stocks, points for the
        // index and futures kinds.
        const int unitId = symType == 1 || symType == 12 ? 46012
                           : (symType >= 2 && symType <= 4) || symType == 6 || symType == 13 || symType == 14 ? 46013
                                                                                                            : 0;
        const CString unit = unitId ? TAResText(unitId) : CString();
        int need = width(label, false) + width(value, true) + s + s / 2;
        if (code == 48) need += width(unit, false) + s + 2 * (s / 2);
        if (!fits(need)) return false;
        if (draw) text(st.x, label, GetColor(21), false);
        st.x += s / 2 + width(label, false);
        // Called in the measuring pass too, because the arrow moves st.x when there is one.
        if (present) DrawTickDirectionArrow(st, measureOnly);
        if (draw) {
            if (key) DrawInfoValue(st, v, value);
            else text(st.x, value, GetColor(21), true);
        }
        st.x += width(value, true);
        if (present) {
            st.x += s / 2;
            DrawQuoteStatusMark(st, measureOnly);
            st.x += s / 2;
            if (draw) text(st.x, unit, GetColor(21), false);
            st.x += width(unit, false) + s;
        } else {
            st.x += s;
        }
        return true;
    }
    case 51: {
        const CString label = TAResText(41058);
        CString value("--"), unit;
        // VolumeItemTexts reads the maximum and the lot size from the members, but the title
        // brings its own. They are swapped in for this one call and put back right after it, so no
        // return may be added in between.
        const double savedMax = m_volMax;
        const int savedLot = m_lotSize;
        m_volMax = st.volMax;
        m_lotSize = st.lotSize;
        VolumeItemTexts(key, st.cur, &value, &unit);
        m_volMax = savedMax;
        m_lotSize = savedLot;
        // The gap after the unit is not counted, so the volume may end right at the edge of the
        // line.
        const int need = width(label, false) + width(value, true) + width(unit, false) + 2 * (s / 2);
        if (!fits(need)) return false;
        if (draw) text(st.x, label, GetColor(21), false);
        st.x += width(label, false) + s / 2;
        if (draw) text(st.x, value, st.textColour, true);
        st.x += width(value, true) + s / 2;
        if (draw) text(st.x, unit, GetColor(21), false);
        st.x += width(unit, false) + s;
        return true;
    }
    case 78: {
        CString change("--"), percent("--");
        const QVHistData* cur = st.cur;
        const QVHistData* prev = st.prev;
        if (cur && key) {
            // Without a usable previous bar the difference is 0, so the change shows the text for
            // no change while the percentage stays "--".
            const bool prevOk = prev && IsValidPositive(prev->tradeDate) && IsValidPositive(BarDate(*prev));
            const int diff = prevOk ? cur->close - prev->close : 0;
            key->GetPriceChangeString(diff, 0, change, 0);
            if (diff > 0 && change.Left(1) != "+") change = "+" + change;
            if (prevOk && prev->close != 0) {
                // A close of 105 after 100 gives 5 * 100 / 100 = 5 and shows as "(+5.00%)".
                const float pct = static_cast<float>(diff) * 100.0f / static_cast<float>(prev->close);
                percent = Printf("%.2f", pct);
                // The plus sign depends on the rounded percentage, not on the raw difference. A
                // move from 25000 to 25001 is 0.004%; with two decimals it rounds to 0 and shows
                // as "0.00" without a sign.
                if (std::lround(pct * std::pow(10.0, std::max(key->GetDecimalPt(), 0))) > 0) percent = "+" + percent;
            }
        }
        percent = "(" + percent + "%)";
        const int need = width(change, true) + width(percent, true) + 2 * (s / 2);
        if (!fits(need)) return false;
        st.x += s / 2;
        if (draw) text(st.x, change, GetColor(21), true);
        st.x += width(change, true) + s / 2;
        if (draw) text(st.x, percent, GetColor(21), true);
        st.x += width(percent, true);
        return true;
    }
    default: return true;   // 79 and unknown codes: nothing
    }
}

// Picks the value's colours by comparing it with the limits and the reference price. Zero and
// missing values keep the plain pair of colours, and so does everything else when no reference
// price is set.
void CTAObj::DrawInfoValue(InfoLineState& st, int v, const CString& text) {
    CDC* dc = st.dc;
    const int f = st.f;
    COLORREF bk = GetColor(20), fg = GetColor(21);
    if (v != 0 && v != kTAMissingInt) {
        const bool intraday = tafreq::IsTick(f) || tafreq::IsMin(f) || tafreq::IsDAdjustD(f);
        // Limits apply only to tick, minute and DAdjustD frequencies and need an exact match. They
        // are tested before the reference price, so a value at its limit gets the filled
        // background and not just a rise or fall colour.
        if (intraday && IsValidPositive(st.limitUp) && v == st.limitUp) {
            bk = GetColor(31);
            fg = GetColor(347);
        } else if (intraday && IsValidPositive(st.limitDown) && v == st.limitDown) {
            bk = GetColor(33);
            fg = GetColor(348);
        } else if (st.reference >= 1) {
            fg = GetColor(v > st.reference ? 28 : v < st.reference ? 29 : 21);
        }
    }
    dc->SelectObject(st.valueFont);
    // The value alone is painted opaque. The mode and both colours are restored because the items
    // after it rely on the transparent mode set by DrawInfoItems.
    const int oldMode = dc->SetBkMode(OPAQUE);
    const COLORREF oldBk = dc->SetBkColor(bk);
    const COLORREF oldFg = dc->SetTextColor(fg);
    RECT r{st.x, st.line.top, st.x + static_cast<int>(dc->GetTextExtent(text).cx), st.line.bottom};
    // The fill leaves one pixel free above and below, so a 20-pixel line gets an 18-pixel band.
    // The max keeps the height from going negative on a very flat line.
    dc->FillSolidRect(r.left, r.top + 1, r.right - r.left, std::max(static_cast<int>(r.bottom - r.top) - 2, 0), bk);
    dc->DrawText(text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(oldFg);
    dc->SetBkColor(oldBk);
    dc->SetBkMode(oldMode);
}

// Leaves st.x alone when nothing is to be drawn, so the value then starts directly after the
// label. That covers a null key, a symbol type other than 1, too little room and an unknown
// direction.
void CTAObj::DrawTickDirectionArrow(InfoLineState& st, bool measureOnly) {
    CStockKey* key = st.key;
    if (!key || st.line.right - st.x < st.s) return;
    const int dir = key->GetField(12);
    if (dir == kTAMissingInt || key->GetSymbolType() != 1) return;
    // The low byte of the field holds a character code, so it is compared with '1' and '2' as
    // characters: '2' points up, '1' points down.
    const int low = dir & 0xff;
    if (low != '1' && low != '2') return;
    const bool up = low == '2';
    if (!measureOnly)
        CDrawFunc::DrawArrow(st.dc, up ? 1 : 0, GetColor(up ? 28 : 29), st.x, st.line.top, st.s, st.arrowHeight,
                             st.line.bottom - st.line.top);
    st.x += st.s;
}

// Shows one mark after the close. The three entitlement checks apply during trading time and come
// first, then the states 49 and 50, and if none of these matches, the closes of records 1 and 2
// decide.
void CTAObj::DrawQuoteStatusMark(InfoLineState& st, bool measureOnly) {
    CDC* dc = st.dc;
    CStockKey* key = st.key;
    const int state = key ? key->GetField(5) : kTAMissingInt;
    const int entitlement = key ? key->GetField(714) : kTAMissingInt;
    const int exch = key ? key->GetExchID() : 0;
    const bool trading = state != kTAMissingInt && CExchAuthUtil::IsInTradingTime(state);
    // mark is the text drawn and advance is the text measured for the step. They differ on purpose
    // in two cases: "c" moves on by the width of "C", and "!" by the width of "s".
    CString mark, advance;
    COLORREF colour = GetColor(21);
    if (trading && CExchAuthUtil::IsEOD(exch, entitlement)) {
        mark = advance = "e";
        colour = GetColor(546);
    } else if (trading && CExchAuthUtil::IsDelay(exch, entitlement)) {
        mark = advance = "d";
        colour = GetColor(545);
    } else if (trading && CExchAuthUtil::IsTWClose(exch, entitlement)) {
        mark = "c";
        advance = "C";
        colour = GetColor(547);
    } else if (state == 49) {
        mark = advance = "s";
    } else if (state == 50) {
        mark = "!";
        advance = "s";
        colour = GetColor(470);
    }
    dc->SelectObject(st.valueFont);
    // Compares records 2 and 1 directly, whichever of them is the shown bar. Equal closes or no
    // bars lead to the "=" below.
    if (mark.IsEmpty() && st.bars && st.bars[2].close != st.bars[1].close) {
        const bool up = st.bars[2].close > st.bars[1].close;
        if (!measureOnly)
            CDrawFunc::DrawArrow(dc, up ? 1 : 0, GetColor(up ? 28 : 29), st.x, st.line.top, st.s, st.arrowHeight,
                                 st.line.bottom - st.line.top);
        st.x += st.s;
        return;
    }
    if (mark.IsEmpty()) mark = advance = "=";
    if (!measureOnly) {
        dc->SetTextColor(colour);
        RECT r{st.x, st.line.top, st.x + static_cast<int>(dc->GetTextExtent(mark).cx) + 1, st.line.bottom};
        dc->DrawText(mark, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    st.x += static_cast<int>(dc->GetTextExtent(advance).cx);
}

// ---- bar tip and export ---------------------------------------------------------------------------

bool CTAObj::GetBarTipText(CStockKey* key, int bar, CString* out) const {
    auto price = GetPriceSeries();
    if (!out || !key || !price || bar < 0 || bar >= static_cast<int>(m_histCache.size())) return false;
    const QVHistData& b = m_histCache[static_cast<size_t>(bar)];
    // A slot without a trade date holds no bar and gets no tip.
    if (!IsValidPositive(b.tradeDate)) return false;
    ToolPoint pt;
    // The other overload adds the lead again, so it is taken off here: with a lead of 5, cache
    // index 25 becomes bar 20 and is turned back into 25 there.
    pt.barIndex = bar - price->GetLead();
    pt.open = b.open;
    pt.high = b.high;
    pt.low = b.low;
    pt.close = b.close;
    return GetBarTipText(key, pt, out);
}

// Takes the four prices from the point, but the date and volume from the cached bar at its
// position, so both must describe the same bar.
bool CTAObj::GetBarTipText(CStockKey* key, const ToolPoint& pt, CString* out) const {
    auto price = GetPriceSeries();
    if (!out || !key || !price || m_histCache.empty()) return false;
    // The point's bar, or the last slot for a point beyond the slots.
    const int lastSlot = std::min(price->GetLead() + price->GetShown() + price->GetFuture(),
                                  static_cast<int>(m_histCache.size())) - 1;
    // With a lead of 5, 100 shown bars, 10 future slots and 112 cached records, the last slot is
    // 111, and a point at bar 120 is pulled back to it. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp requires; index 0 exists because an empty
    // cache was refused above.
    const int i = std::clamp(price->GetLead() + pt.barIndex, 0, std::max(lastSlot, 0));
    const QVHistData& b = m_histCache[static_cast<size_t>(i)];
    CString o, h, l, c;
    key->GetPriceString(pt.open, o, 0);
    key->GetPriceString(pt.high, h, 0);
    key->GetPriceString(pt.low, l, 0);
    key->GetPriceString(pt.close, c, 0);
    const CString fmt = TAResText(43754);
    const CString date = DatePatternText(GetFrequency(key), BarDate(b), b.time);
    // The bar's volume in the units the chart shows.
    const CString vol = VolumeText(b.volume == kTAMissing ? b.volume : b.volume * std::max(m_lotSize, 1));
    char buf[512];
    // The resource pattern must take seven strings in this order: name, date, open, high, low,
    // close and volume. The temporary strings live until the end of the statement, so their
    // pointers stay valid during the call, and text beyond 511 characters is cut.
    std::snprintf(buf, sizeof buf, fmt.GetString(), key->GetName().GetString(), date.GetString(), o.GetString(),
                  h.GetString(), l.GetString(), c.GetString(), vol.GetString());
    *out = buf;
    return true;
}

// Writes a two-dimensional array with the labels in row 0 and one row per shown bar below it.
// Returns 1 on success; on 0 the output array and both counts are left untouched.
int CTAObj::ExportToSafeArray(COleSafeArray* out, int* rowCount, int* columnCount, CStockKey* key) {
    auto price = GetPriceSeries();
    if (!out || !key || !price || price->GetShown() <= 0 || price->GetSlots() <= 0 || m_histCache.empty()) return 0;
    const int f = GetFrequency(key);
    const int decimals = std::max(key->GetDecimalPt(), 0);
    const int first = price->GetLead();
    const int last = std::min(first + price->GetShown(), static_cast<int>(m_histCache.size()));
    if (last <= first) return 0;
    std::vector<CString> cells;   // four texts per cell: label, value, colour, mark
    // Refills the shared cells vector for one bar. The label row and the value rows are read from
    // the same layout, so every cell must add exactly four texts.
    auto rowOf = [&](int i) {
        cells.clear();
        const QVHistData& b = m_histCache[static_cast<size_t>(i)];
        const bool valid = IsValidPositive(b.tradeDate) && b.close > 0 && b.open > 0 && b.high > 0 && b.low > 0;
        auto add = [&](const CString& label, const CString& value) {
            cells.push_back(label);
            cells.push_back(value);
            cells.push_back(CString());
            cells.push_back(CString());
        };
        const int d = BarDate(b);
        const CString ymd = Printf("%02d/%02d/%02d", d / 10000, d / 100 % 100, d % 100);
        // Intraday bars take two cells, date and time, and the others take one. The frequency is
        // the same for all rows, so the columns still line up.
        if (tafreq::IsTick(f) || tafreq::IsMin(f)) {
            add(TAResText(41224), ymd);
            add(TAResText(39003), Printf("%02d:%02d:%02d", b.time / 10000, b.time / 100 % 100, b.time % 100));
        } else if (f == 16) {
            add(TAResText(39003), Printf("%02d", d / 10000));
        } else {
            add(TAResText(39003), ymd);
        }
        const int prices[4] = {b.open, b.high, b.low, b.close};
        for (int k = 0; k < 4; ++k) {
            CString t;
            if (prices[k] < 1 || prices[k] == kTAMissingInt) t = TAResText(41169);
            else key->GetPriceString(prices[k], t, 0);
            // Relies on the four label resources having consecutive numbers in the order open,
            // high, low, close.
            add(TAResText(41225 + k), t);
        }
        auto legend = [&](CTAIndicator& ind, int index, BOOL withUnit) {
            // Reserves four texts per legend entry, with room for at least one entry. The count
            // returned must not exceed that room, because n * 4 texts are copied from it.
            std::vector<CString> e(static_cast<size_t>(std::max(ind.GetLegendEntryCount(), 1)) * 4);
            CString* cursor = e.data();
            int n = ind.GetLegendEntries(index, decimals, &cursor, withUnit);
            cells.insert(cells.end(), e.begin(), e.begin() + n * 4);
        };
        // A bar with unusable prices is passed as -1, so the indicators are still asked for their
        // cells and the row is not dropped. In the sub-chart loop, ids below 3001 keep the real
        // index even then.
        for (auto& ind : m_mainIndicators) legend(*ind, valid ? i : -1, FALSE);
        // Sub-chart values with their units, except the volume (2001) and id 2.
        for (auto& ind : m_subIndicators)
            legend(*ind, valid || ind->GetId() < 3001 ? i : -1, ind->GetId() != 2001 && ind->GetId() != 2);
    };
    // The first bar is built before the array exists, because the number of columns is known only
    // from its cells.
    rowOf(first);
    const int cols = static_cast<int>(cells.size() / 4);
    // One extra row holds the labels: 100 shown bars give 101 rows.
    const int rows = last - first + 1;
    const DWORD dims[2] = {static_cast<DWORD>(rows), static_cast<DWORD>(cols)};
    COleSafeArray array;
    if (FAILED(array.Create(VT_BSTR, 2, dims))) return 0;
    for (int c = 0; c < cols; ++c) {
        const long at[2] = {0, c};
        array.PutElement(at, cells[static_cast<size_t>(c) * 4].GetString());
    }
    for (int i = first; i < last; ++i) {
        // The cells of the first bar are still in place from the sizing step, so they are not
        // built again.
        if (i != first) rowOf(i);
        // The second bound guards rows that come out shorter than the first one; their remaining
        // cells are not set.
        for (int c = 0; c < cols && c < static_cast<int>(cells.size() / 4); ++c) {
            const long at[2] = {i - first + 1, c};
            // Every value gets a leading "=", so "123.45" is stored as "=123.45", while the labels
            // in row 0 are stored as they are.
            CString v = "=" + cells[static_cast<size_t>(c) * 4 + 1];
            array.PutElement(at, v.GetString());
        }
    }
    *out = array;
    if (rowCount) *rowCount = rows;
    if (columnCount) *columnCount = cols;
    return 1;
}

// ---- inspector rows ----------------------------------------------------------------------------

int CTAObj::GetInspectorRows(CStockKey* key, int area, const ToolPoint& pt, std::vector<CString>* rows,
                             bool insideData, int mode) {
    auto price = GetPriceSeries();
    if (!rows || !key || !price || pt.barIndex < 0 || m_histCache.empty()) return 0;
    const int f = GetFrequency(key);
    const int lead = price->GetLead();
    const int dataEnd = std::min(lead + price->GetShown(), static_cast<int>(m_histCache.size()));
    // Changes the object's state: the cursor slot is remembered even if no bar is found for the
    // point.
    m_cursorIndex = lead + pt.barIndex;
    int i = FindBarByTime(f, pt.tradeDate, tafreq::IsTick(f) ? pt.timeKey : pt.time, m_histCache.data(), dataEnd);
    // Must run before the next statement resets i. With insideData, a cursor past the data gives
    // no bar, and without it the bar rows keep the bar found by time. The indicator rows get -1 in
    // both cases. With data ending at 105, slot 104 is the last one inside, since 105 < 105 is
    // false.
    const int barRowsBar = insideData && dataEnd < m_cursorIndex + 1 ? -1 : i;
    if (dataEnd < m_cursorIndex + 1) i = -1;
    const CString none = TAResText(41169);
    const CString plain = Printf("%u", static_cast<unsigned>(GetColor(21)));
    // In mode 4 the rows after the date and time take the first or second
    // line colour (inside the data).
    const CString later = mode == 4 ? Printf("%u", static_cast<unsigned>(GetColor(insideData ? 224 : 223))) : plain;
    int written = 0;
    // One row is four texts in the order label, value, colour as a decimal number, and mark. The
    // legends below add rows of the same shape, so a reader can step through the vector in fours.
    auto add = [&](const CString& label, const CString& value, const CString& colour) {
        rows->push_back(label);
        rows->push_back(value);
        rows->push_back(colour);
        rows->push_back(CString());
        ++written;
    };
    // Bar rows.
    const QVHistData* bar = barRowsBar >= 0 ? &m_histCache[static_cast<size_t>(barRowsBar)] : nullptr;
    // Without a bar, the date and time come from the point itself, so positions outside the data
    // are still labelled.
    const int d = bar ? BarDate(*bar) : pt.tradeDate;
    if (f == 16) add(TAResText(39003), Printf("%02d", d / 10000), plain);
    else if (f == 14 || f == 15) add(TAResText(39003), Printf("%02d/%02d", d / 10000, d / 100 % 100), plain);
    else add(TAResText(39003), Printf("%02d/%02d/%02d", d / 10000, d / 100 % 100, d % 100), plain);
    if (tafreq::IsTick(f) || tafreq::IsMin(f)) {
        const int t = bar ? bar->time : pt.timeKey;
        add(CString(), Printf("%02d:%02d:%02d", t / 10000, t / 100 % 100, t % 100), plain);
    }
    add(TAResText(39016), key->GetName(), later);
    const int prices[4] = {bar ? bar->open : 0, bar ? bar->high : 0, bar ? bar->low : 0, bar ? bar->close : 0};
    for (int k = 0; k < 4; ++k) {
        CString t;
        key->GetPriceString(prices[k], t, 1);
        add(TAResText(41051 + k), t, later);
    }
    // The previous bar is looked up in the whole cache, so the first shown bar also has a change
    // when lead bars come before it.
    if (bar && barRowsBar > 0) {
        const QVHistData& p = m_histCache[static_cast<size_t>(barRowsBar - 1)];
        CString change;
        key->GetPriceString(bar->close - p.close, change, 1);
        add(TAResText(41064), change, later);
        // The divisor is the absolute previous close, so the sign follows the movement even with
        // negative prices: from -200 to -100 gives +50%. A previous close of 0 shows the
        // placeholder instead of dividing.
        add(TAResText(41065),
            p.close != 0 ? Printf(TAResText(41066).GetString(), (bar->close - p.close) * 100.0 / std::abs(p.close)) : none,
            later);
    } else {
        add(TAResText(41064), none, later);
        add(TAResText(41065), none, later);
    }
    // The main chart's value at the pointer is added here; a sub-chart's value follows its own
    // indicator's rows further down.
    if (area == 0) {
        CString v;
        FormatAreaValue(key, 0, pt.value, &v);
        add(TAResText(39018), v, later);
    }
    // Indicator rows.
    const bool valid = i >= 0 && m_histCache[static_cast<size_t>(i)].tradeDate != 0 &&
                       m_histCache[static_cast<size_t>(i)].open != 0 && m_histCache[static_cast<size_t>(i)].high != 0 &&
                       m_histCache[static_cast<size_t>(i)].low != 0 && m_histCache[static_cast<size_t>(i)].close != 0;
    const int decimals = std::max(key->GetDecimalPt(), 0);
    auto legend = [&](CTAIndicator& ind, int index) {
        std::vector<CString> e(static_cast<size_t>(std::max(ind.GetLegendEntryCount(), 1)) * 4);
        CString* cursor = e.data();
        const int n = ind.GetLegendEntries(index, decimals, &cursor, TRUE);
        rows->insert(rows->end(), e.begin(), e.begin() + n * 4);
        written += n;
    };
    for (auto& ind : m_mainIndicators) {
        int index = valid ? i : -1;
        // Indicators that reach ahead of the data get the slot under the pointer when it lies past
        // the last bar, provided the point has a date. The others get -1 there.
        if (i == -1 && pt.tradeDate > 0 && ind->GetForwardBars() > 0) index = lead + pt.barIndex;
        legend(*ind, index);
    }
    int index = i;
    for (size_t k = 0; k < m_subIndicators.size(); ++k) {
        CTAIndicator& ind = *m_subIndicators[k];
        // Ids up to 3000 take the found index even if the bar has zero prices, while higher ids
        // get -1 for such a bar.
        if (ind.GetId() <= 3000) index = i;
        else if (!valid) index = -1;
        legend(ind, index);
        if (&ind == GetSubChartIndicator(area)) {
            CString v = none;
            // An indicator without points has no scale to read a value from, so its row keeps the
            // placeholder.
            if (ind.GetPointCount() > 0) {
                v.Empty();
                ind.FormatValueText(key, f, pt.value, &v, TRUE);
                v += ind.GetReadoutUnitText();
            }
            add(TAResText(39018), v, plain);
        }
    }
    // Counts rows, not texts; the vector has grown by four times this number.
    return written;
}

// ---- data-window groups -----------------------------------------------------------------------

int CTAObj::GetDataWindowRows(CStockKey* key, const ToolPoint& pt, std::vector<InspectGroup>* groups, int mode) {
    (void)mode;
    auto price = GetPriceSeries();
    if (!groups || !key || !price || pt.barIndex < 0 || m_histCache.empty()) return 0;
    const int f = GetFrequency(key);
    const int lead = price->GetLead();
    const int dataEnd = std::min(lead + price->GetShown(), static_cast<int>(m_histCache.size()));
    m_cursorIndex = lead + pt.barIndex;
    int i = FindBarByTime(f, pt.tradeDate, tafreq::IsTick(f) ? pt.timeKey : pt.time, m_histCache.data(), dataEnd);
    // Past the data the bar group has no bar either, so its prices, change and volume show the
    // placeholder while the date or time comes from the point.
    if (dataEnd < m_cursorIndex + 1) i = -1;
    const QVHistData* bar = i >= 0 ? &m_histCache[static_cast<size_t>(i)] : nullptr;
    const CString none = TAResText(41169);
    const COLORREF colour = GetColor(21);
    const int symType = key->GetSymbolType(), subType = key->GetSubType();
    int rows = 0;
    // Counts while it adds, so the returned total covers the items of all groups.
    auto item = [&](InspectGroup& g, const CString& label, const CString& value) {
        g.Items.push_back(InspectItem{label, value, colour, CString()});
        ++rows;
    };
    // The bar: its time (intraday) or date, the four prices, the change and
    // the volume with its unit.
    InspectGroup barGroup;
    barGroup.Id = 0;
    if (tafreq::IsTick(f) || tafreq::IsMin(f)) {
        const int t = bar ? bar->time : pt.timeKey;
        item(barGroup, TAResText(39003), Printf("%02d:%02d:%02d", t / 10000, t / 100 % 100, t % 100));
    } else {
        const int d = bar ? BarDate(*bar) : pt.tradeDate;
        if (f == 16) item(barGroup, TAResText(39003), Printf("%02d", d / 10000));
        else if (f == 14 || f == 15) item(barGroup, TAResText(39003), Printf("%02d/%02d", d / 10000, d / 100 % 100));
        else item(barGroup, TAResText(39003), Printf("%02d/%02d/%02d", d / 10000, d / 100 % 100, d % 100));
    }
    const int prices[4] = {bar ? bar->open : kTAMissingInt, bar ? bar->high : kTAMissingInt,
                           bar ? bar->low : kTAMissingInt, bar ? bar->close : kTAMissingInt};
    for (int k = 0; k < 4; ++k) {
        CString t = none;
        if (IsValidQuoteValue(prices[k], symType, subType)) key->GetPriceString(prices[k], t, 0);
        item(barGroup, TAResText(41051 + k), t);
    }
    CString change = none;
    // Needs a bar before this one in the cache, and both closes must be valid; otherwise the
    // placeholder stays.
    if (bar && i > 0) {
        const QVHistData& p = m_histCache[static_cast<size_t>(i - 1)];
        if (IsValidQuoteValue(bar->close, symType, subType) && IsValidQuoteValue(p.close, symType, subType))
            key->GetPriceString(bar->close - p.close, change, 1);
    }
    item(barGroup, TAResText(41064), change);
    CString volume = none, unit;
    if (bar && bar->volume >= 0 && bar->volume != kTAMissing) {
        // Uses the same texts as the info line, so number and unit agree with it. The unit is
        // joined directly to the number in one item.
        VolumeItemTexts(key, bar, &volume, &unit);
        volume += unit;
    }
    item(barGroup, TAResText(41058), volume);
    groups->push_back(std::move(barGroup));
    // The overlays' legends, then one group per sub-chart indicator.
    const bool valid = bar && bar->tradeDate != 0 && bar->open != 0 && bar->high != 0 && bar->low != 0 &&
                       bar->close != 0;
    const int decimals = std::max(key->GetDecimalPt(), 0);
    auto legend = [&](InspectGroup& g, CTAIndicator& ind, int index, bool withName) {
        // The indicator's own heading row (its name) first in its group.
        std::vector<CString> e(static_cast<size_t>(std::max(ind.GetLegendEntryCount(), 1) + 4) * 4);
        // The same cursor goes through both calls below, so the legend entries are expected to
        // continue behind the heading rows. The buffer has room for four extra entries for those
        // headings.
        CString* cursor = e.data();
        int n = withName ? std::max(ind.GetInspectEntries(&cursor), 0) : 0;
        n += ind.GetLegendEntries(index, decimals, &cursor, TRUE);
        // The indicators deliver their colour as decimal text in the third field; it is turned
        // back into a colour value here.
        for (int k = 0; k < n; ++k) {
            const size_t r = static_cast<size_t>(k) * 4;
            g.Items.push_back(InspectItem{e[r], e[r + 1],
                                          static_cast<COLORREF>(std::strtoul(e[r + 2].GetString(), nullptr, 10)),
                                          e[r + 3]});
            ++rows;
        }
    };
    InspectGroup overlays;
    overlays.Id = 1;
    for (auto& ind : m_mainIndicators) {
        int index = valid ? i : -1;
        if (i == -1 && pt.tradeDate > 0 && ind->GetForwardBars() > 0) index = lead + pt.barIndex;
        legend(overlays, *ind, index, false);
    }
    // Added even when there are no overlays, so group 1 exists on every successful call.
    groups->push_back(std::move(overlays));
    // Id 0 is the bar and id 1 the overlays, so the sub-charts are numbered from 2 in their own
    // order.
    int id = 2;
    for (auto& ind : m_subIndicators) {
        InspectGroup g;
        g.Id = id++;
        // Passes the found index without the zero-price check used for the overlays, so a
        // sub-chart still gets the bar's index when a price is 0.
        legend(g, *ind, i, true);
        groups->push_back(std::move(g));
    }
    return rows;
}
