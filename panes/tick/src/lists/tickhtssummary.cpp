// The summary view of the tick-by-tick trade table: for futures and options
// the five levels of each side (quote fields 397 to 416) with their totals and
// volume bars, a caption, and the day's order statistics of tick kind 40.
#include "panes/tick/lists/tickhttablewnd.h"

#include "common/paint/quoteformat.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Each constant is the first of five consecutive field numbers, and level k is read as base + k.
// The third price of the second side is therefore 407 + 2 = 409.
constexpr int kPrice1 = 397, kVolume1 = 402, kPrice2 = 407, kVolume2 = 412;
// These two ids are not read from the key. SummaryValueText recognises them and adds up the five
// volumes of the side itself.
constexpr int kTotal1 = 106, kTotal2 = 107;
constexpr UINT kStrTitle1 = 62512, kStrTitle2 = 62523, kStrBid = 39007, kStrAsk = 39008;
constexpr UINT kStrCaption = 40127;
// These texts only give the grid columns their starting widths. The drawn texts come from the two
// tables below, so a longer one can still be shortened to fit its cell.
constexpr UINT kStrWidths[] = {40433, 40025, 39009, 40026};
// Index 0 stands for the corner cell here and in kStrTitles. The grid loop loads labels from row 1
// and titles from column 1, so the zeros never reach LoadResourceString.
constexpr UINT kStrRowLabels[] = {0, 39011, 39012, 40443};
constexpr UINT kStrTitles[] = {0, 39014, 39009, 39015};
// The statistics grid's values by row (1..3) and column (1..3).
constexpr int kGrid[3][3] = {{40, 41, 117}, {42, 43, 118}, {115, 116, 120}};
constexpr UINT kDrawFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;

bool Missing(int v) { return v == QV_MISSING; }

// A null font or an empty text measures 0, so callers can feed the result straight into std::max.
int TextWidth(CDC* dc, CFontRef* font, const CString& text) {
    return font && !text.IsEmpty() ? static_cast<int>(font->CalcTextSizeCached(dc, text).cx) : 0;
}

double Round2(double v) { return std::round(v * 100.0) / 100.0; }

// Only an exact zero becomes "0"; a small value such as 0.001 still prints as "0.00". With sign
// set, positive values get a plus, while negative ones carry their own minus.
CString Fixed2(double v, bool sign) {
    CString text;
    if (v == 0) return CString("0");
    text.Format(sign && v > 0 ? "+%.2f" : "%.2f", v);
    return text;
}

} // namespace

// ---- rules ----

CTickHTSTableWnd::StatText CTickHTSTableWnd::Statistic(int id, int v40, int v41, int v42, int v43) {
    // A count of zero is a real value and prints as "0" in the caller's colour. Only a missing one
    // becomes "--" in colour 27.
    auto plain = [](int v, int colour) -> StatText {
        if (Missing(v)) return {CString("--"), 27};
        CString t;
        t.Format("%d", v);
        return {t, colour};
    };
    auto difference = [](int a, int b) -> StatText {
        if (Missing(a) || Missing(b)) return {CString("--"), 27};
        // The subtraction is done in long long because the difference of two ints can leave the
        // int range.
        const long long d = static_cast<long long>(a) - b;
        if (d == 0) return {CString("0"), 21};
        CString t;
        t.Format(d > 0 ? "+%lld" : "%lld", d);
        return {t, d > 0 ? 28 : 29};
    };
    auto quotient = [](int a, int b, int colour) -> StatText {
        // A zero divisor is treated like a missing value, so the division below is never reached
        // with b == 0.
        if (Missing(a) || Missing(b) || b == 0) return {CString("--"), 27};
        return {Fixed2(static_cast<double>(a) / b, false), colour};
    };
    switch (id) {
    case 40: return plain(v40, 28);
    case 41: return plain(v41, 28);
    case 42: return plain(v42, 29);
    case 43: return plain(v43, 29);
    case 115: return difference(v40, v42);
    case 116: return difference(v41, v43);
    case 117: return quotient(v40, v41, 28);
    case 118: return quotient(v42, v43, 29);
    case 120: {
        // Value 120 needs all four inputs and both divisors, so one gap turns the whole cell into
        // "--".
        if (Missing(v40) || Missing(v41) || Missing(v42) || Missing(v43) || v41 == 0 || v43 == 0)
            return {CString("--"), 27};
        // Each quotient is rounded before the subtraction so that the result agrees with the two
        // quotients shown in the grid. With 10/3 and 5/3 the cells show 3.33 and 1.67 and this one
        // +1.66; unrounded quotients would give +1.67.
        const double d = Round2(static_cast<double>(v40) / v41) - Round2(static_cast<double>(v42) / v43);
        // Subtracting two decimals in binary can leave a tiny residue. Rounding again removes it
        // before the value is tested for zero and for its sign.
        const double r = Round2(d);
        if (r == 0) return {CString("0"), 21};
        return {Fixed2(r, true), r > 0 ? 28 : 29};
    }
    default: return {CString("--"), 27};
    }
}

// Fits the six wide columns by giving up bar width only; text columns keep their measured size.
// FALSE means that a bar would fall below 20 pixels, and DrawSummary then switches to the
// four-column layout and ignores these widths.
BOOL CTickHTSTableWnd::FitWide(int widths[6], int width, int& gap) {
    gap = 10;
    auto sum = [&] {
        int s = 0;
        for (int i = 0; i < 6; ++i) s += widths[i];
        return s;
    };
    // The 20 stands for the two fixed 10-pixel gaps between bar and price. Widths of 50, 80, 40,
    // 40, 80, 50 in 350 pixels sum to 340, so both bars shrink 21 times to 59, giving 298 + 30 +
    // 20 = 348.
    while (sum() + 3 * gap + 20 >= width) {
        --widths[1];
        --widths[4];
        // When the text columns alone are too wide, shrinking the bars can never satisfy the loop
        // condition. Stopping at zero ends the loop and makes the result FALSE.
        if (widths[1] <= 0 || widths[4] <= 0) {
            widths[1] = widths[4] = 0;
            break;
        }
    }
    // Spare room goes to the three variable gaps, which cannot fall below 10 here. For the
    // 350-pixel example this is (350 - 298 - 20) / 3 = 10; in 500 pixels the bars stay at 80 and
    // the gap becomes 46.
    if (sum() + 3 * gap + 20 < width) gap = (width - sum() - 20) / 3;
    return widths[1] >= 20 && widths[4] >= 20;
}

// Three outcomes are possible: measured widths when even those do not fit, four equal columns when
// there is plenty of room, and an uneven share in between. The gap stays at 5 except in the equal
// case.
void CTickHTSTableWnd::FitNarrow(int widths[4], int width, int& gap) {
    gap = 5;
    int sum = 0, widest = 0;
    for (int i = 0; i < 4; ++i) {
        sum += widths[i];
        widest = std::max(widest, widths[i]);
    }
    if (sum + 3 * gap > width) return;   // the widths stay as measured
    if (width < 3 * gap + 4 * widest) {
        // share what there is: the wider columns keep theirs, the others
        // share the rest evenly
        bool keep[4] = {false, false, false, false};
        // For widths 60, 40, 40, 60 in 235 pixels, room is 220 and the first share 55, so both 60s
        // are kept. The second pass shares the remaining 100 as 50 each, and 60 + 50 + 50 + 60
        // plus three gaps of 5 fills 235. Each repeat marks at least one more column as kept, so
        // the loop ends.
        for (bool again = true; again;) {
            again = false;
            int room = width - 3 * gap, open = 0;
            for (int i = 0; i < 4; ++i) {
                if (keep[i]) room -= widths[i];
                else ++open;
            }
            if (open == 0) break;
            // The division drops a remainder, so a few pixels may stay unused at the right.
            const int share = room / open;
            for (int i = 0; i < 4; ++i) {
                if (keep[i] || widths[i] <= share) continue;
                keep[i] = true;
                again = true;
            }
            if (!again)
                for (int i = 0; i < 4; ++i)
                    if (!keep[i]) widths[i] = share;
        }
        return;
    }
    for (int i = 0; i < 4; ++i) widths[i] = widest;
    // The same four columns in 300 pixels all become 60 wide, with a gap of (300 - 240) / 3 = 20.
    gap = (width - 4 * widest) / 3;
}

// ---- texts ----

CString CTickHTSTableWnd::SummaryValueText(int id) {
    CStockKey* key = GetStockKey();
    if (!key) return CString("--");
    if (id == kTotal1 || id == kTotal2) {
        long long sum = 0;
        const int from = id == kTotal1 ? kVolume1 : kVolume2;
        // Missing levels add nothing to the total. The sum is a long long because five int volumes
        // can exceed an int.
        for (int f = from; f < from + 5; ++f)
            if (!Missing(key->GetField(f))) sum += key->GetField(f);
        // A side with no volume at all and a side whose volumes are all missing look the same in
        // the header.
        if (sum == 0) return CString("--");
        CString t;
        t.Format("%lld", sum);
        return t;
    }
    if ((id >= kPrice1 && id < kPrice1 + 5) || (id >= kPrice2 && id < kPrice2 + 5)) {
        const int v = key->GetField(id);
        // A price of zero counts as no price. Volumes below differ: a zero volume is still passed
        // to the formatter.
        if (Missing(v) || v == 0) return CString("--");
        CString t;
        key->GetFieldString(id, t);
        return t;
    }
    if ((id >= kVolume1 && id < kVolume1 + 5) || (id >= kVolume2 && id < kVolume2 + 5)) {
        const int v = key->GetField(id);
        if (Missing(v)) return CString("--");
        CString t;
        FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &t, v, id, key->GetField(FID_REF_VOLUME),
                         key->GetField(FID_VOLUME_UNIT), nullptr, 0);
        return t.IsEmpty() ? CString("--") : t;
    }
    // Three dashes mark an id outside the known ranges, as distinct from the two dashes of a known
    // field without a value. DrawSummary compares with "--" exactly, so the two must not be
    // merged.
    return CString("---");
}

int CTickHTSTableWnd::SummaryTick(int field) {
    CStockKey* key = GetStockKey();
    if (!key) return QV_MISSING;
    // The current index acts as a count, as in LoadRows, so the newest record lies one below it.
    return key->GetTickField(TICK_HT_ORDER_STATS, key->GetTickCurrentIndex(TICK_HT_ORDER_STATS) - 1, field);
}

// Replaces a text by bare dots only when the cell cannot hold even one character and dots. In a
// wider cell an overlong text is left whole, because DT_END_ELLIPSIS shortens it while drawing.
void CTickHTSTableWnd::FitSummaryText(CDC* pDC, CFontRef* font, CString& text, int width, BOOL digits) {
    const int w = TextWidth(pDC, font, text);
    if (w <= width) return;
    const bool paren = text.Find('(') >= 0;
    const CString probe = !digits ? CString("國...") : (paren ? CString("(9...") : CString("9..."));
    // At this point w is larger than width, so it is the probe's width that decides. A bracketed
    // number is tested with its bracket, since that would be the first character shown.
    if (width >= std::min(w, TextWidth(pDC, font, probe))) return;
    if (paren && TextWidth(pDC, font, "(...") <= width) text = "(...";
    else text = "...";
}

// Paints background and text of one cell and puts the DC back as it was. Text is fitted as digits
// unless the caller passes FALSE, which only changes the probe used in FitSummaryText.
void CTickHTSTableWnd::DrawSummaryValue(CDC* pDC, CFontRef* font, const CString& text, const CRect& cell,
                                        COLORREF colour, COLORREF back, UINT align, BOOL digits) {
    if (!font || cell.IsRectEmpty()) return;
    // Fitting edits the string in place, so it works on a copy and the caller's text stays whole.
    CString shown = text;
    FitSummaryText(pDC, font, shown, cell.Width(), digits);
    pDC->FillSolidRect(&cell, back);
    CFont* old = pDC->SelectObject(font->GetFont());
    const COLORREF oldText = pDC->SetTextColor(colour);
    const int mode = pDC->SetBkMode(TRANSPARENT);
    CRect r = cell;
    pDC->DrawText(shown, &r, kDrawFormat | align);
    // The former font goes back into the DC so that the CFontRef's font does not stay selected
    // after the call.
    pDC->SetBkMode(mode);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(old);
}

// ---- painting ----

void CTickHTSTableWnd::DrawSummary(CDC* pDC, const CRect& area) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    // The fill comes before the checks, so an unsuitable symbol leaves an empty area and not the
    // remains of the previous one.
    pDC->FillSolidRect(&area, SchemeColor(20));
    if (!key || !data) return;
    const int type = key->GetSymbolType();
    if (type != 6 && type != 9) return;
    CFontRef* digit = Font(1, FALSE);
    CFontRef* text = Font(0, FALSE);
    const int W = area.Width();
    // The width of one bracket. Totals are drawn inside brackets and level volumes without, so the
    // volumes are later inset by p to keep the digits in line.
    const int p = TextWidth(pDC, digit, ")");
    // Both fonts share one row height, the taller plus one pixel. If neither has a height, h is 1
    // and nothing is drawn.
    const int h = std::max(GetLineHeight(pDC, 0, FALSE, FALSE), GetLineHeight(pDC, 1, FALSE, FALSE)) + 1;
    if (h <= 1) return;
    const CString total1 = SummaryValueText(kTotal1), total2 = SummaryValueText(kTotal2);
    const int tradeMode = key->GetField(FID_TRADE_MODE);
    const int extra = tradeMode == 49 || tradeMode == 50 ? TextWidth(pDC, digit, "0") : 0;
    int maxVolume = 0;
    int widestPrice[2] = {0, 0};
    // One maximum is taken over both sides, so bars on the left and right share a scale and can be
    // compared with each other.
    for (int k = 0; k < 5; ++k) {
        for (int f : {kVolume1 + k, kVolume2 + k})
            if (!Missing(key->GetField(f))) maxVolume = std::max(maxVolume, key->GetField(f));
        widestPrice[0] = std::max(widestPrice[0], TextWidth(pDC, digit, SummaryValueText(kPrice1 + k)));
        widestPrice[1] = std::max(widestPrice[1], TextWidth(pDC, digit, SummaryValueText(kPrice2 + k)));
    }
    // Both volume columns take the wider of the two bracketed totals, which keeps the sides
    // symmetrical.
    const int volume = std::max(2 * p + TextWidth(pDC, digit, total1), 2 * p + TextWidth(pDC, digit, total2));
    const int title1 = TextWidth(pDC, text, CStrUtil::LoadResourceString(kStrTitle1)) + extra;
    const int title2 = TextWidth(pDC, text, CStrUtil::LoadResourceString(kStrTitle2)) + extra;
    // the wide layout: volume, bar, price, price, bar, volume
    int wide[6] = {volume, 0, std::max(title1, widestPrice[0]), std::max(title2, widestPrice[1]), 0, volume};
    // Bars start at twice the wider price column and at least 20 pixels: price columns of 40 and
    // 45 ask for bars of 90. FitWide then takes back what the area cannot give.
    wide[1] = wide[4] = std::max(20, 2 * std::max(wide[2], wide[3]));
    int gap = 10;
    // Without any volume of at least 1 there is nothing to scale bars by, so the narrow layout is
    // used even where the wide one would fit.
    const BOOL bars = FitWide(wide, W, gap) && maxVolume >= 1;
    // columns as drawn: left, right
    int lefts[6] = {}, rights[6] = {};
    int count = 0;
    if (bars) {
        int x = area.left;
        const int gaps[5] = {gap, 10, gap, 10, gap};
        for (int c = 0; c < 6; ++c) {
            lefts[c] = x;
            rights[c] = x + wide[c];
            x = rights[c] + (c < 5 ? gaps[c] : 0);
        }
        count = 6;
    } else {
        int narrow[4] = {volume, std::max(title1, widestPrice[0]), std::max(title2, widestPrice[1]), volume};
        FitNarrow(narrow, W, gap);
        int x = area.left;
        for (int c = 0; c < 4; ++c) {
            lefts[c] = x;
            rights[c] = x + narrow[c];
            x = rights[c] + gap;
        }
        count = 4;
    }
    // Lets the drawing code name columns the same way in both layouts. Bars have no place in the
    // narrow one and yield an empty rectangle; top and bottom are filled in by cellAt.
    auto column = [&](int logical) {   // 0 volume, 1 bar, 2 price, 3 price, 4 bar, 5 volume
        static const int narrowOf[6] = {0, -1, 1, 2, -1, 3};
        const int c = bars ? logical : narrowOf[logical];
        return c < 0 ? CRect() : CRect(lefts[c], 0, rights[c], 0);
    };
    (void)count;
    const COLORREF back = SchemeColor(20);
    int y = area.top;
    // header
    if (y + h <= area.bottom) {
        auto cellAt = [&](int logical) {
            CRect r = column(logical);
            r.top = y;
            r.bottom = y + h;
            return r;
        };
        DrawSummaryValue(pDC, digit, total1 == "--" ? CString("(--)") : "(" + total1 + ")", cellAt(0),
                         SchemeColor(91), back, DT_RIGHT);
        // the titles are fitted as text
        DrawSummaryValue(pDC, text, CStrUtil::LoadResourceString(kStrBid), cellAt(2), SchemeColor(91), back, DT_RIGHT,
                         FALSE);
        DrawSummaryValue(pDC, text, CStrUtil::LoadResourceString(kStrAsk), cellAt(3), SchemeColor(91), back, DT_RIGHT,
                         FALSE);
        DrawSummaryValue(pDC, digit, total2 == "--" ? CString("(--)") : "(" + total2 + ")", cellAt(5),
                         SchemeColor(91), back, DT_RIGHT);
        y += h;
    } else {
        return;
    }
    const int limitUp = key->GetField(FID_LIMIT_UP), limitDown = key->GetField(FID_LIMIT_DOWN);
    const int ref = key->GetField(FID_REF);
    const int barHeight = std::max(static_cast<int>(text ? text->CalcTextSizeCached(pDC, "8").cy : 0) - 1, 1);
    for (int k = 0; k < 5; ++k) {
        // A level row may reach one pixel below the area. The caption and the grid rows must fit
        // completely.
        if (y + h > area.bottom + 1) return;
        auto cellAt = [&](int logical) {
            CRect r = column(logical);
            r.top = y;
            r.bottom = y + h;
            return r;
        };
        // volumes, inset to line up with the totals
        for (int side = 0; side < 2; ++side) {
            CRect cell = cellAt(side == 0 ? 0 : 5);
            cell.DeflateRect(p, 0);
            DrawSummaryValue(pDC, digit, SummaryValueText((side == 0 ? kVolume1 : kVolume2) + k), cell, SchemeColor(27),
                             back, DT_RIGHT);
        }
        // prices
        for (int side = 0; side < 2; ++side) {
            const int field = (side == 0 ? kPrice1 : kPrice2) + k;
            const int v = key->GetField(field);
            const CString t = SummaryValueText(field);
            CRect cell = cellAt(side == 0 ? 2 : 3);
            // The "--" from SummaryValueText covers missing and zero prices, so past this branch v
            // is a real price.
            if (t == "--") {
                DrawSummaryValue(pDC, digit, t, cell, SchemeColor(27), back, DT_RIGHT);
                continue;
            }
            int colour = 27, box = 0;
            // The limits are tested before the reference, since a price at a limit also differs
            // from the reference and would otherwise lose its box.
            if (v == limitUp) colour = 347, box = 31;
            else if (v == limitDown) colour = 348, box = 33;
            else colour = v > ref ? 28 : (v < ref ? 29 : 27);   // a missing reference compares as it is
            if (box) {
                pDC->FillSolidRect(&cell, back);
                CRect hl = cell;
                // The box is only as wide as the text and sits at the right, so the cell around it
                // is cleared first. An overlong price is held at the cell's left edge.
                hl.left = std::max(cell.left, cell.right - TextWidth(pDC, digit, t));
                DrawSummaryValue(pDC, digit, t, hl, SchemeColor(colour), SchemeColor(box), DT_RIGHT);
            } else {
                DrawSummaryValue(pDC, digit, t, cell, SchemeColor(colour), back, DT_RIGHT);
            }
        }
        // bars
        if (bars) {
            for (int side = 0; side < 2; ++side) {
                const int v = key->GetField((side == 0 ? kVolume1 : kVolume2) + k);
                CRect bar = cellAt(side == 0 ? 1 : 4);
                // In a roomy layout the bar grows outwards into the gap and leaves 10 pixels to
                // the volume. With a gap of 46 it gains 36; gaps up to 15 leave it unchanged.
                if (gap > 15) {
                    if (side == 0) bar.left -= gap - 10;
                    else bar.right += gap - 10;
                }
                bar.top = std::max(bar.top, bar.bottom - barHeight);
                if (!Missing(v) && v > 0)
                    CBar::DrawBar(pDC, bar, maxVolume, v, SchemeColor(side == 0 ? 307 : 308), side == 0 ? 3 : 2);
            }
        }
        y += h;
    }
    // caption
    if (y + h > area.bottom) return;
    {
        CRect cell(area.left, y, area.right, y + h);
        CString caption = CStrUtil::LoadResourceString(kStrCaption);
        FitSummaryText(pDC, text, caption, cell.Width(), FALSE);
        pDC->FillSolidRect(&cell, back);
        CFont* old = pDC->SelectObject(text->GetFont());
        const COLORREF oldText = pDC->SetTextColor(SchemeColor(21));
        const int mode = pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(caption, &cell, kDrawFormat | DT_LEFT);
        pDC->SetBkMode(mode);
        pDC->SetTextColor(oldText);
        pDC->SelectObject(old);
        y += h;
    }
    // the statistics grid
    const int v40 = SummaryTick(40), v41 = SummaryTick(41), v42 = SummaryTick(42), v43 = SummaryTick(43);
    int widths[4];
    for (int c = 0; c < 4; ++c) widths[c] = TextWidth(pDC, text, CStrUtil::LoadResourceString(kStrWidths[c]));
    // The value columns grow to their widest statistic before any cell is drawn, because the
    // columns must agree across all rows. c - 1 skips the label column, which kGrid does not
    // contain.
    for (int c = 1; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            widths[c] = std::max(widths[c], TextWidth(pDC, digit, Statistic(kGrid[r][c - 1], v40, v41, v42, v43).text));
    int d = 0, m = 0, sum = 0;
    for (int c = 0; c < 4; ++c) {
        if (widths[c] <= 0) continue;
        ++d;
        m = std::max(m, widths[c]);
        sum += widths[c];
    }
    int gridGap = 1;
    // With fewer than two non-empty columns there is no gap to work out, and d - 1 would be zero.
    if (d >= 2) {
        // Equal columns are preferred: four of at most 60 in 300 pixels all become 60, with q = 20
        // and a gap of 19. If only the measured widths fit, say 200 in 220, the gap is 20 / 3 - 1
        // = 5. Otherwise it stays 1 and the right edge cuts the cells.
        if (W >= d * m) {
            for (int& w : widths)
                if (w > 0) w = m;
            const int q = (W - d * m) / (d - 1);
            gridGap = q == 0 ? 0 : q - 1;
        } else if (sum + (d - 1) <= W) {
            gridGap = std::max((W - sum) / (d - 1) - 1, 0);
        }
    }
    for (int r = 0; r < 4; ++r) {
        if (y + h > area.bottom) return;
        int x = area.left;
        for (int c = 0; c < 4; ++c) {
            // Cells are cut at the area's right edge. The break at the end of the loop stops once
            // that edge is reached, since a further cell would begin outside.
            CRect cell(x, y, std::min(x + widths[c], area.right), y + h);
            if (c == 0) {
                if (r > 0) {
                    CString label = CStrUtil::LoadResourceString(kStrRowLabels[r]);
                    FitSummaryText(pDC, text, label, cell.Width(), FALSE);
                    pDC->FillSolidRect(&cell, back);
                    CFont* old = pDC->SelectObject(text->GetFont());
                    const COLORREF oldText = pDC->SetTextColor(SchemeColor(21));
                    const int mode = pDC->SetBkMode(TRANSPARENT);
                    pDC->DrawText(label, &cell, kDrawFormat | DT_LEFT);
                    pDC->SetBkMode(mode);
                    pDC->SetTextColor(oldText);
                    pDC->SelectObject(old);
                }
            } else if (r == 0) {
                CString title = CStrUtil::LoadResourceString(kStrTitles[c]);
                FitSummaryText(pDC, text, title, cell.Width(), FALSE);
                pDC->FillSolidRect(&cell, back);
                CFont* old = pDC->SelectObject(text->GetFont());
                const COLORREF oldText = pDC->SetTextColor(SchemeColor(21));
                const int mode = pDC->SetBkMode(TRANSPARENT);
                pDC->DrawText(title, &cell, kDrawFormat | DT_RIGHT);
                pDC->SetBkMode(mode);
                pDC->SetTextColor(oldText);
                pDC->SelectObject(old);
            } else {
                const StatText s = Statistic(kGrid[r - 1][c - 1], v40, v41, v42, v43);
                DrawSummaryValue(pDC, digit, s.text, cell, SchemeColor(s.colour), back, DT_RIGHT);
            }
            if (cell.right >= area.right) break;
            x = cell.right + gridGap;
        }
        y += h;
    }
}
