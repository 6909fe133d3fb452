// The tick chart's marks over the price area: the day's highest and lowest
// price, the four CDP levels with their "*" marks and balloons, the
// price-difference bars of futures and the lines of the symbol's price
// alerts.
#include "panes/tick/chart/tickchartwnd.h"

#include "common/stock/quotecheck.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvalert/alertmgr.h"
#include "qvalert/symbolalertdata.h"
#include "qvtrade/orderutil.h"
#include "qvstock/qvstock.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace tickchart;

namespace {

// Field numbers for GetTickField. 47 is read as a record's time in seconds of the day, and 511 to
// 514 as the open, high, low and close of a minute record.
constexpr int kTickTime = 47;
constexpr int kMinuteOpen = 511;
constexpr int kMinuteHigh = 512;
constexpr int kMinuteLow = 513;
constexpr int kMinuteClose = 514;
constexpr int kTickDiff = 66;   // a trade's price difference
// Minute mode reads this field first and falls back on kTickDiff where a record lacks it.
constexpr int kMinuteDiff = 518;
// The curves of minute mode begin with a stub this wide.
constexpr int kStub = 10;
// Level names of the price-level data, top down.
constexpr UINT kCDPNameIds[4] = {39139, 39140, 39141, 39142};
// Stands before the price when the mark's text runs to the right of its point. kMarkAfter stands
// behind the price when the text is turned to the left side.
constexpr UINT kMarkBefore = 39145;
constexpr UINT kMarkAfter = 39146;
constexpr UINT kAlertCaption = 47363;
constexpr COLORREF kAlertColour = RGB(255, 0, 128);
// Where the tick pane's event records keep their type.
constexpr int kEventTypeOffset = 72;
// An event of another type leaves the alert prices as they are.
constexpr int kAlertEvent = 39;
// Price alerts of this code (the price crossed either way) have a line.
constexpr int kAlertCrossing = 2;

// The clamp keeps the result inside an int: 10^9 is 1,000,000,000 and still fits, while 10^10
// would overflow. A negative count gives 1.
int Pow10(int n) {
    int v = 1;
    for (int i = 0; i < std::clamp(n, 0, 9); ++i) v *= 10;
    return v;
}

// Both ends matter: 0 is refused and 86400 is accepted. Code that rounds a time down to its minute
// therefore raises a result of 0 to 1.
bool ValidSecond(int t) { return t >= 1 && t <= 86400; }

// A price value text read as a number in the symbol's integer units.
int ScaledPrice(const CString& text, int decimals) {
    // atof yields 0 for text without a leading number, so such an alert ends as price 0. With two
    // decimals "12.5" becomes 12.5 * 100 = 1250.
    const double v = std::atof(text.GetString());
    return static_cast<int>(COrderUtil::Double2Long(v * Pow10(decimals)));
}

} // namespace

// ---- CDP levels ----

void CTickChartWnd::LoadCDPLevels(CStockKey* key) {
    // The reset comes before the null test, so a chart that has lost its symbol does not keep the
    // levels of the previous one.
    for (CDPLevel& l : m_aCDP) l = CDPLevel();
    if (!key) return;
    const double factor = Pow10(key->GetDecimalPt());
    CString names[4];
    for (int i = 0; i < 4; ++i) names[i].LoadString(kCDPNameIds[i]);
    const int count = key->GetDBItemCount(DB_PRICE_LEVELS, "");
    for (int i = 0; i < count; ++i) {
        const CStringArray* item = key->GetDBItemStringArrayAt(DB_PRICE_LEVELS, i, "");
        // An item needs two strings: the key under which its level name is looked up, and its
        // value as text.
        if (!item || item->GetSize() < 2) continue;
        CStringArray info;
        // A level whose name data cannot be found is skipped, since without the name there is no
        // telling which of the four slots it belongs to.
        if (!CStockKey::GetInfoStringArray(INFO_LEVEL_NAMES, item->GetAt(0).GetString(), info) || info.GetSize() < 1)
            continue;
        // Adding 0.5 rounds to the nearest unit before the cast cuts the fraction. 12.34 * 100 may
        // come out as 1233.999..., which becomes 1234.499... and then 1234.
        const int value = static_cast<int>(std::atof(item->GetAt(1).GetString()) * factor + 0.5);
        CString price;
        // Type 2 shows the value divided by 100 without decimals: 1234567 gives "12346".
        if (key->GetSymbolType() == 2)
            price.Format("%.f", value * 0.01);
        else
            key->GetPriceString(value, price, 0);
        for (int k = 0; k < 4; ++k) {
            // An empty name resource is passed over, as it would otherwise match an item with an
            // empty name. Case is ignored, and a later item of the same name overwrites an earlier
            // one.
            if (names[k].IsEmpty() || info.GetAt(0).CompareNoCase(names[k]) != 0) continue;
            m_aCDP[static_cast<size_t>(k)].value = value;
            m_aCDP[static_cast<size_t>(k)].price = price;
            m_aCDP[static_cast<size_t>(k)].text = info.GetSize() > 1 ? info.GetAt(1) : CString();
            break;
        }
    }
    // Levels of one value share one description, the higher level's first.
    const auto same = [&](int a, int b) {
        // Without the test for QV_MISSING two absent levels would count as equal and have their
        // descriptions joined.
        return m_aCDP[static_cast<size_t>(a)].value != QV_MISSING &&
               m_aCDP[static_cast<size_t>(a)].value == m_aCDP[static_cast<size_t>(b)].value;
    };
    // The joins run from index 3 towards 0, and the text of the greater index comes first. With 3,
    // 2 and 1 equal and texts D, C and B, the first step puts "D\nC" into 3 and 2. The second puts
    // "D\nC\nB" into 2 and 1 and copies it to 3.
    auto& c = m_aCDP;
    const bool s32 = same(3, 2);
    // The right side is complete before either text is assigned, so both old texts go into the
    // joined one.
    if (s32) c[3].text = c[2].text = c[3].text + "\n" + c[2].text;
    const bool s21 = same(2, 1);
    if (s21) {
        c[2].text = c[1].text = c[2].text + "\n" + c[1].text;
        if (s32) c[3].text = c[2].text;
    }
    if (same(1, 0)) {
        c[1].text = c[0].text = c[1].text + "\n" + c[0].text;
        // The last join writes to levels 1 and 0. The longer text has to be handed on to 2, and
        // from there to 3, as long as the run of equal values is unbroken.
        if (s21) {
            c[2].text = c[1].text;
            if (s32) c[3].text = c[2].text;
        }
    }
}

// Asks for the level values and for their names, then loads from what the key holds at this
// moment. LoadCDPLevels needs both parts to fill a slot.
void CTickChartWnd::RequestCDPLevels(CStockKey* key) {
    if (!key) return;
    key->UpdateDBData(DB_PRICE_LEVELS, "");
    CStockKey::AddInfoData(INFO_LEVEL_NAMES);
    LoadCDPLevels(key);
}

// hi and lo come in as the price range and are only ever widened. Nothing changes while the CDP
// display is off.
void CTickChartWnd::WidenByCDP(CStockKey* key, int& hi, int& lo) {
    CTickModeData* data = GetHostModeData();
    if (!key || !data || !data->GetShowCDP()) return;
    const int up = GetField(key, 10), down = GetField(key, 11);
    const int exch = key->GetExchID();
    const bool limits = (exch == 1 || exch == 8 || exch == 9) && up != QV_MISSING && down != QV_MISSING && up > 0 &&
                        down > 0;
    if (limits) {
        // With price limits in force each level is tested on its own. For limits 90 to 110 and a
        // range of 99 to 101, a level at 108 raises hi to 108, while one at 112 is ignored and
        // does not stretch the scale.
        for (const CDPLevel& l : m_aCDP)
            if (l.value != QV_MISSING && l.value >= down && l.value <= up) {
                hi = std::max(hi, l.value);
                lo = std::min(lo, l.value);
            }
        return;
    }
    // Without limits the outer two levels decide alone: index 0 may raise the top and index 3 may
    // lower the bottom.
    if (m_aCDP[0].value != QV_MISSING) hi = std::max(hi, m_aCDP[0].value);
    if (m_aCDP[3].value != QV_MISSING) lo = std::min(lo, m_aCDP[3].value);
}

// ---- price lines ----

int CTickChartWnd::DrawPriceLine(CDC* pDC, CStockKey* key, const CRect& area, int price, COLORREF colour,
                                 BOOL noLabel, const CString& caption) {
    // A scale of 0 to 0 means that DrawPriceScale has not set one in this paint, so there is
    // nothing to place a line on. The result is the line's y, or QV_MISSING when no line was
    // drawn; DrawCDPMarks relies on that.
    if (!pDC || !key || (m_nScaleTop == 0 && m_nScaleBottom == 0) || price == QV_MISSING) return QV_MISSING;
    if (!GetHostModeData()) return QV_MISSING;
    CRect upper, lower;
    int top = 0, bottom = 0, ref = 0;
    BOOL single = TRUE;
    if (!CalcPriceScale(key, area, upper, lower, top, bottom, ref, single)) return QV_MISSING;
    if (price < m_nScaleBottom || price > m_nScaleTop) return QV_MISSING;
    const int y = PriceToY(price, upper, lower, ref, top, bottom, single != FALSE);
    if (y < area.top || y >= area.bottom) return QV_MISSING;
    // The line leaves one pixel free at both ends for the area's border: with left 10 and width
    // 100 it covers x 11 to 108.
    pDC->FillSolidRect(area.left + 1, y, area.Width() - 2, 1, colour);
    if (!noLabel) DrawPriceLineLabel(pDC, key, area, y, price, colour, caption);
    return y;
}

// Caption and price stand side by side in two fonts, the price ending 5 pixels before the right
// edge. With right 200, a caption 30 wide and a price 40 wide, the caption takes 125 to 155 and
// the price 155 to 195.
void CTickChartWnd::DrawPriceLineLabel(CDC* pDC, CStockKey* key, const CRect& area, int y, int price,
                                       COLORREF colour, const CString& caption) {
    CFontRef* textFont = GetChartFont(0);
    CFontRef* labelFont = GetChartFont(1);
    if (!pDC || !key || !textFont || !labelFont || price == QV_MISSING) return;
    CString value;
    const int type = key->GetSymbolType();
    if (type == 2 || type == 3 || type == 4 || type == 15)
        FormatPrice(key, price, value);
    else
        key->GetPriceString(price, value, 0);
    const CSize c = textFont->CalcTextSizeCached(pDC, caption);
    const CSize v = labelFont->CalcTextSizeCached(pDC, value);
    const int w = c.cx + v.cx + 5, h = std::max(c.cy, v.cy);
    CRect cap, num;
    // The text goes above the line if it stays clear of the top edge, else below it. With top 0
    // and height 12, a line at y 20 has its text at 7 to 19, and one at y 13 has it at 14 to 26.
    if (area.top < y - h - 1) {
        cap = CRect(area.right - w, y - h - 1, area.right - v.cx - 5, y - 1);
        num = CRect(area.right - v.cx - 5, y - h - 1, area.right - 5, y - 1);
    } else {
        cap = CRect(area.right - w, y + 1, area.right - v.cx - 5, y + 1 + h);
        num = CRect(area.right - v.cx - 5, y + 1, area.right - 5, y + 1 + h);
    }
    // In an area too low for either place the label is dropped; the line itself has already been
    // drawn and stays.
    if (cap.top <= area.top || cap.bottom >= area.bottom) return;
    // The clip, font and colours set for the text are given back as they
    // were after.
    const int savedClip = pDC->SaveDC();
    CRgn clip;
    clip.CreateRectRgnIndirect(&area);
    // RGN_AND narrows the clip already set on the DC. Replacing it would let the text reach
    // outside the region being painted.
    pDC->SelectClipRgn(&clip, RGN_AND);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(colour);
    pDC->SelectObject(textFont->GetFont());
    pDC->DrawText(caption, &cap, DT_VCENTER | DT_SINGLELINE);
    pDC->SelectObject(labelFont->GetFont());
    pDC->DrawText(value, &num, DT_VCENTER | DT_SINGLELINE);
    pDC->RestoreDC(savedClip);
}

// ---- small layout computations ----

BOOL CTickChartWnd::FitLabelCount(int top, int bottom, int height, int& count) {
    // Counts the labels that fit above the lowest one, one pixel apart. For 0 to 100 and height 12
    // this is (100 - 6 - 0 - 1) / 13 = 7. The divisor is at least 1, and a count of 0 still
    // returns TRUE.
    count = (bottom - height / 2 - top - 1) / std::max(height + 1, 1);
    return count >= 0 ? TRUE : FALSE;
}

// Here a count of 0 is a failure. The result of the inner call can be ignored because it writes
// count in either case.
BOOL CTickChartWnd::FitLabelCountPositive(int top, int bottom, int height, int& count) {
    FitLabelCount(top, bottom, height, count);
    return count > 0 ? TRUE : FALSE;
}

// A width of 0 stands for the window's own client width. The steps are 1 pixel a tick up to 100, 2
// up to 200 and 4 from 201 on.
void CTickChartWnd::PxPerTickForWidth(int width) {
    if (width == 0) {
        CRect client;
        if (GetSafeHwnd()) GetClientRect(&client);
        width = client.Width();
    }
    m_nPxPerTick = width <= 100 ? 1 : (width > 200 ? 4 : 2);
}

// ---- highest and lowest ----

BOOL CTickChartWnd::CalcMaxMinMark(CDC* pDC, CStockKey* key, CFontRef* font, const CRect& priceArea, BOOL highest,
                                   CRect& out, CString& text) {
    // Places the mark of the extremes found so far. The price curve has to be drawn first, as that
    // walk sets the prices and their positions.
    out.SetRectEmpty();
    text.Empty();
    if (!pDC) return FALSE;
    return CalcMaxMinMarkAt(pDC, key, font, priceArea, highest, highest ? m_nMaxPriceIdx : m_nMinPriceIdx,
                            highest ? m_nMaxPrice : m_nMinPrice, out, text);
}

BOOL CTickChartWnd::CalcMaxMinMarkAt(CDC* pDC, CStockKey* key, CFontRef* font, const CRect& priceArea, BOOL highest,
                                     int index, int price, CRect& out, CString& text) {
    // index is a trade's index in tick mode and a second of the day otherwise, matching what the
    // two curve functions store for their extremes.
    out.SetRectEmpty();
    text.Empty();
    CTickModeData* data = GetHostModeData();
    if (!key || !font || !data || !data->GetShowMaxMinPrice()) return FALSE;
    CRect upper, lower;
    int top = 0, bottom = 0, ref = 0;
    BOOL single = TRUE;
    if (!CalcPriceScale(key, priceArea, upper, lower, top, bottom, ref, single)) return FALSE;
    // DrawMinPrice moves its curve right by the same stub, except for chart 3. Without this step
    // the mark would stand beside its extreme.
    if (!m_bTickMode && data->GetChart() != 3) {
        upper.left += kStub;
        lower.left += kStub;
    }
    if (index == QV_MISSING || price == QV_MISSING || price == INT_MAX) return FALSE;
    const int x = m_bTickMode ? TickIndexToX(upper, index) : TimeToX(upper, index, FALSE);
    const int y = PriceToY(price, upper, lower, ref, top, bottom, single != FALSE);
    CString value, before, after;
    key->GetPriceString(price, value, 0);
    before.LoadString(kMarkBefore);
    after.LoadString(kMarkAfter);
    text = before + value;
    const CSize size = font->CalcTextSizeCached(pDC, text);
    out = CRect(x, y, x + size.cx, y + size.cy);
    // The rectangle starts at the point and hangs below it, which suits the low. For the high it
    // is lifted by its height to stand above.
    if (highest) out.OffsetRect(0, -size.cy);
    // No room on the right: the text is turned to end at the point, with its arrow behind the
    // price. With x 190, width 40 and a right edge of 200, the box 190 to 230 becomes 150 to 190.
    if (out.right > priceArea.right) {
        text = value + after;
        const CSize turned = font->CalcTextSizeCached(pDC, text);
        out = CRect(x - turned.cx, out.top, x, out.top + turned.cy);
    }
    return TRUE;
}

void CTickChartWnd::DrawMaxMin(CDC* pDC, CStockKey* key, const CRect& priceArea) {
    // Emptied first, so a mark that is not drawn in this paint leaves no old place behind. The
    // largest-volume label and the repaint computation read these rectangles.
    m_rcMaxMark.SetRectEmpty();
    m_rcMinMark.SetRectEmpty();
    CFontRef* font = GetChartFont(1);
    CTickModeData* data = GetHostModeData();
    if (!pDC || !font || !data || !key || !GetColorScheme() || !data->GetShowMaxMinPrice()) return;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    const COLORREF oldColour = pDC->GetTextColor();
    for (const BOOL highest : {TRUE, FALSE}) {
        CRect rc;
        CString text;
        if (!CalcMaxMinMark(pDC, key, font, priceArea, highest, rc, text)) continue;
        // A mark that does not fit wholly is left out. Its rectangle stays empty and the price
        // noted as shown keeps its former value.
        if (rc.left < priceArea.left || rc.top < priceArea.top || rc.right > priceArea.right ||
            rc.bottom > priceArea.bottom)
            continue;
        pDC->SetTextColor(SchemeColor(highest ? 443 : 444));
        pDC->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        (highest ? m_rcMaxMark : m_rcMinMark) = rc;
        (highest ? m_nMaxPriceShown : m_nMinPriceShown) = highest ? m_nMaxPrice : m_nMinPrice;
    }
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
}

void CTickChartWnd::AddMovedMarks(CRect& r) {
    CTickModeData* data = GetHostModeData();
    if (!data || !data->GetShowMaxMinPrice()) return;
    // This comes before the comparison below because it predicts a mark that the coming paint will
    // move, while m_rcMaxMark and m_rcMinMark still hold the last paint's places.
    AddNewestExtremeMarks(r);
    // A new high or low moves its mark: the old and the new place repaint.
    if (m_rcMaxMark != m_rcMaxMarkShown || m_nMaxPrice != m_nMaxPriceShown) {
        // UnionRect passes over an empty rectangle, so a mark that appears or vanishes adds just
        // the one place it has.
        r.UnionRect(&r, &m_rcMaxMark);
        r.UnionRect(&r, &m_rcMaxMarkShown);
        m_rcMaxMarkShown = m_rcMaxMark;
    }
    if (m_rcMinMark != m_rcMinMarkShown || m_nMinPrice != m_nMinPriceShown) {
        r.UnionRect(&r, &m_rcMinMark);
        r.UnionRect(&r, &m_rcMinMarkShown);
        m_rcMinMarkShown = m_rcMinMark;
    }
}

void CTickChartWnd::AddNewestExtremeMarks(CRect& r) {
    // The paint that draws a newest minute above the day's high (below its
    // low) moves that mark there: the place it leaves and the one it takes
    // repaint with the newest strip.
    CStockKey* key = GetStockKey();
    if (m_bTickMode || !key) return;
    int time = 0, open = 0, high = 0, low = 0, close = 0;
    if (IsSecsMode()) {
        // The bucket array may hold more entries than are in use, so the count is checked against
        // its size before the newest one is read.
        if (m_nBucketsUsed <= 0 || m_nBucketsUsed > static_cast<int>(m_arrBuckets.size())) return;
        const TickBucket& b = m_arrBuckets[static_cast<size_t>(m_nBucketsUsed - 1)];
        time = b.nTime;
        open = b.nOpen;
        high = b.nHigh;
        low = b.nLow;
        close = b.nClose;
    } else {
        const int n = GetTickCurrentIndex(key, m_nMinuteTickKind);
        if (n <= 0) return;
        time = GetTickField(key, m_nMinuteTickKind, n - 1, kTickTime);
        open = GetTickField(key, m_nMinuteTickKind, n - 1, kMinuteOpen);
        high = GetTickField(key, m_nMinuteTickKind, n - 1, kMinuteHigh);
        low = GetTickField(key, m_nMinuteTickKind, n - 1, kMinuteLow);
        close = GetTickField(key, m_nMinuteTickKind, n - 1, kMinuteClose);
    }
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    const auto usable = [&](int v) { return IsValidQuoteValue(v, type, sub) != FALSE; };
    if (!IsValidSecondOfDay(time) || !usable(close)) return;
    // The same substitutes as in DrawMinPrice, and they must stay alike, or the place predicted
    // here is not the one painted. With open 100, close 103 and no high, the high is 103.
    if (!usable(open)) open = close;
    if (!usable(high)) high = std::max(open, close);
    if (!usable(low)) low = std::min(open, close);
    Areas a;
    CFontRef* font = GetChartFont(1);
    if (!font || !GetAreas(nullptr, a)) return;
    for (const BOOL highest : {TRUE, FALSE}) {
        const int price = highest ? high : low;
        // A price equal to the present extreme moves nothing, as the curve's walk also replaces an
        // extreme for a strictly higher or lower price alone.
        if (highest ? price <= m_nMaxPrice : price >= m_nMinPrice) continue;
        CRect rc;
        CString text;
        if (CalcMaxMinMarkAt(nullptr, key, font, a[kPrice], highest, time, price, rc, text)) r.UnionRect(&r, &rc);
        r.UnionRect(&r, highest ? &m_rcMaxMark : &m_rcMinMark);
    }
}

// ---- CDP drawing ----

void CTickChartWnd::DrawCDPLevels(CDC* pDC, CStockKey* key, const CRect& priceArea, const CRect& column) {
    CTickModeData* data = GetHostModeData();
    if (!pDC || !key || !data || !data->GetShowCDP() || !GetColorScheme()) return;
    std::array<int, 4> ys{};
    // ys takes QV_MISSING for a level outside the scale, and DrawCDPMarks then gives that level no
    // star.
    for (size_t i = 0; i < 4; ++i)
        ys[i] = DrawPriceLine(pDC, key, priceArea, m_aCDP[i].value, SchemeColor(441), TRUE, CString());
    DrawCDPMarks(pDC, ys, column);
}

void CTickChartWnd::DrawCDPMarks(CDC* pDC, const std::array<int, 4>& ys, const CRect& column) {
    CFontRef* font = GetChartFont(1);
    if (!pDC || !font || !GetColorScheme()) return;
    // Cleared for the four levels before the loop, since a level without a line is skipped there
    // and would keep the rectangle of an earlier paint.
    for (CDPLevel& l : m_aCDP) l.rect.SetRectEmpty();
    const CSize star = font->CalcTextSizeCached(pDC, "*");
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = pDC->SetTextColor(SchemeColor(442));
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    for (size_t i = 0; i < 4; ++i) {
        if (ys[i] == QV_MISSING) continue;
        // The box spans about a third of the glyph height to either side of the line. For a star
        // 12 high on a line at y 100 it runs from 96 to 104.
        const int top = ys[i] - star.cy / 3;
        CRect rc(column.left, top, column.left + star.cx, top + 2 * star.cy / 3);
        m_aCDP[i].rect = rc;
        // The star sits in the upper part of its glyph cell: drawn from the
        // top of this rectangle its middle meets the line.
        pDC->DrawText("*", &rc, DT_CENTER | DT_TOP | DT_SINGLELINE);
    }
    pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
}

// ---- price differences ----

BOOL CTickChartWnd::HasPriceDiff(CStockKey* key) { return key && key->GetSymbolType() == 6 && key->GetSubType() != 1; }

// The two tick vectors are parallel and must be emptied together. With m_nDiffBuilt at 0 the next
// UpdatePriceDiff reads from the first record again.
void CTickChartWnd::ClearPriceDiff() {
    m_vecDiffMin.clear();
    m_vecDiffTick.clear();
    m_vecDiffTickIndex.clear();
    m_nPriceDiffMax = 0;
    m_nDiffBuilt = 0;
}

BOOL CTickChartWnd::BuildPriceDiffPoints(CStockKey* key, int kind, int first, int end) {
    if (!key) {
        ClearPriceDiff();
        return FALSE;
    }
    for (int i = std::max(first, 0); i < end; ++i) {
        const int t = GetTickField(key, kind, i, kTickTime);
        // Besides invalid times this leaves out 31500 to 32399, which is 08:45:00 to 08:59:59.
        if (!ValidSecond(t) || (t >= 31500 && t <= 32399)) continue;
        // The start of the minute is the key of a minute point: 33125 becomes 33120. Seconds 1 to
        // 59 would give 0, which ValidSecond refuses, so they become 1.
        const int m = std::max(t - t % 60, 1);
        if (m_bTickMode) {
            const int d = GetTickField(key, kind, i, kTickDiff);
            if (d == QV_MISSING) continue;
            // The sign is turned: a difference of 5 is kept as -5. Both vectors grow in step, so
            // entry k of one belongs to entry k of the other.
            m_vecDiffTick.emplace_back(t, -d);
            m_vecDiffTickIndex.push_back(i);
            continue;
        }
        int d = GetTickField(key, kind, i, kMinuteDiff);
        if (d == QV_MISSING) d = GetTickField(key, kind, i, kTickDiff);
        if (d == QV_MISSING) continue;
        // Searched from the back, where the newest minute lies. An existing minute is overwritten,
        // which lets UpdatePriceDiff read its last record again without adding a second point.
        auto found = std::find_if(m_vecDiffMin.rbegin(), m_vecDiffMin.rend(),
                                  [&](const std::pair<int, int>& p) { return p.first == m; });
        if (found != m_vecDiffMin.rend())
            found->second = -d;
        else
            m_vecDiffMin.emplace_back(m, -d);
    }
    // Reading an earlier range again must not lower the count of records already taken in.
    m_nDiffBuilt = std::max(m_nDiffBuilt, end);
    CalcPriceDiffMax();
    return TRUE;
}

BOOL CTickChartWnd::UpdatePriceDiff(CStockKey* key) {
    if (!HasPriceDiff(key)) return FALSE;
    const int kind = PriceTickKind();
    const int n = GetTickCurrentIndex(key, kind);
    // Fewer records than were taken in means that the data has started over, so the points are
    // built afresh from record 0.
    if (n < m_nDiffBuilt) {
        ClearPriceDiff();
    }
    // Taken after a possible clear, when it is 0. The result tells whether the bars' scale has
    // changed, in which case bars already drawn no longer have the right height.
    const int before = m_nPriceDiffMax;
    // The newest minute grows with its trades: it is read again.
    const int from = m_bTickMode ? m_nDiffBuilt : std::max(m_nDiffBuilt - 1, 0);
    BuildPriceDiffPoints(key, kind, from, n);
    return m_nPriceDiffMax != before;
}

// The maximum grows until ClearPriceDiff sets it to 0. A minute whose difference shrinks on a
// second reading does not make the scale smaller.
void CTickChartWnd::CalcPriceDiffMax() {
    for (const auto& [t, v] : GetPriceDiffPoints())
        if (ValidSecond(t)) m_nPriceDiffMax = std::max(m_nPriceDiffMax, std::abs(v));
}

BOOL CTickChartWnd::FindPriceDiffPoint(CStockKey* key, int& time, int& index) {
    index = -1;
    const auto& points = GetPriceDiffPoints();
    if (!key || points.empty()) return FALSE;
    // The caller's time is rounded as in BuildPriceDiffPoints, and the rounded value is handed
    // back through the reference.
    if (!m_bTickMode) time = std::max(time - time % 60, 1);
    // The search from the back finds the latest of several trades in one second.
    for (size_t i = points.size(); i-- > 0;)
        if (points[i].first == time) {
            index = static_cast<int>(i);
            return TRUE;
        }
    return FALSE;
}

void CTickChartWnd::CalcPriceDiffArea(const CRect& curve, const CRect& volume, const CRect& price) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    int zero = 0, half = 0;
    if (data->GetVolume() == 2 && !volume.IsRectEmpty()) {
        // With a volume strip of its own the bars stand around that strip's top edge. A top of 300
        // and a height of 80 give the range 260 to 340.
        zero = m_nDiffBase = volume.top;
        half = volume.Height() / 2;
    } else {
        // m_nDiffBase is normally the reference line as left by DrawPriceScale. A value outside
        // the price area is replaced by its middle.
        if (m_nDiffBase < price.top || m_nDiffBase > price.bottom) m_nDiffBase = (price.top + price.bottom) / 2;
        zero = m_nDiffBase;
        // Half the distance to the nearer edge keeps the bars inside on both sides. For an area of
        // 0 to 200 and a zero line at 60 the bars get 30 to 90.
        half = std::min(price.bottom - zero, zero - price.top) / 2;
    }
    m_rcPriceDiff = CRect(curve.left, zero - half, curve.right, zero + half);
}

// Positive values go up from the middle and negative ones down. For a strip of 0 to 101 and a
// maximum of 20, the value 10 lies at 100 - 50 - 25 = 25 and -10 at 50 + 25 = 75.
int CTickChartWnd::PriceDiffToY(int value, const CRect& strip, int maxAbs) {
    const int d = (strip.bottom - 1) - strip.top;
    // This also keeps a maximum of 0 out of the divisions below.
    if (maxAbs <= 0 || value == 0) return strip.top + d / 2;
    if (value < 0)
        return std::min(static_cast<int>(strip.top + d / 2 + static_cast<long long>(d) * -value / (2LL * maxAbs)),
                        static_cast<int>(strip.bottom - 1));
    return std::max(static_cast<int>((strip.bottom - 1) - d / 2 - static_cast<long long>(d) * value / (2LL * maxAbs)),
                    static_cast<int>(strip.top));
}

void CTickChartWnd::DrawPriceDiffBars(CDC* pDC, const CRect& stripIn) {
    if (!pDC || !GetColorScheme() || m_nPriceDiffMax == 0 || stripIn.IsRectEmpty()) return;
    CTickModeData* data = GetHostModeData();
    CRect strip(stripIn);
    if (data && data->GetChart() != 3) strip.left += kStub;
    const bool ownVolume = data && data->GetVolume() == 2;
    const int zero = m_nDiffBase;
    const auto& points = GetPriceDiffPoints();
    for (size_t k = 0; k < points.size(); ++k) {
        const auto [t, v] = points[k];
        if (!ValidSecond(t) || v == 0) continue;
        // Tick by tick a point stands at its own trade (the trades' times
        // run over midnight in a night session).
        int x = 0;
        if (m_bTickMode) {
            const int trade = k < m_vecDiffTickIndex.size() ? m_vecDiffTickIndex[k] : -1;
            // A trade before the first one shown has no place on the chart. A missing index of -1
            // falls out by the same test.
            if (trade < m_nTickFirst || m_nTickFirst < 0) continue;
            x = TickIndexToX(strip, trade);
        } else {
            x = TimeToX(strip, t, FALSE);
        }
        if (x < strip.left || x >= strip.right) continue;
        int y = PriceDiffToY(v, strip, m_nPriceDiffMax);
        if (v > 0) {
            y = std::max(y, static_cast<int>(strip.top));
            // With its own volume strip the zero line is that strip's top border, so a row is left
            // free above it. For zero at 300 the bar ends at 299 and starts no lower than 298,
            // which keeps it at least one row high.
            const int end = ownVolume ? zero - 1 : zero;
            y = std::min(y, ownVolume ? zero - 2 : zero - 1);
            CDrawFunc::DrawChartBorder(pDC, CRect(x, y, x + 1, end), SchemeColor(76), 1);
        } else {
            y = std::min(y, static_cast<int>(strip.bottom));
            const int start = ownVolume ? zero + 1 : zero;
            // The smallest negative bar is one row high as well, even where its value rounds to
            // the zero line.
            const int end = y > start ? y : start + 1;
            CDrawFunc::DrawChartBorder(pDC, CRect(x, start, x + 1, end), SchemeColor(77), 1);
        }
    }
}

// ---- excluded ticks ----

void CTickChartWnd::LoadSkipTicks() {
    CStockKey* key = GetStockKey();
    if (!key) return;
    // The set is rebuilt from the notes as a whole, so a note that has gone no longer excludes its
    // trade.
    if (!m_setSkipTicks.empty()) m_setSkipTicks.clear();
    const int n = GetTickCurrentIndex(key, TICK_NOTES);
    if (n > 0) SkipTicksOfNotes(key, n);
}

void CTickChartWnd::SkipTicksOfNotes(CStockKey* key, int n) {
    CString trial;
    trial.LoadString(39136);
    for (int i = 0; i < n; ++i) {
        CString text;
        GetTickFieldString(key, TICK_NOTES, i, FID_NOTE_TEXT, text, 0);
        // A note counts if its text equals string 39136 exactly; other notes do not exclude a
        // trade.
        if (text != trial) continue;
        const int trade = GetTickField(key, TICK_NOTES, i, FID_NOTE_TRADE);
        if (trade != QV_MISSING && trade >= 0) m_setSkipTicks.insert(trade);
    }
}

// ---- alert prices ----

void CTickChartWnd::ReloadAlertPrices() {
    // Emptied before the tests that can fail, so without a symbol or an alert list there are no
    // lines left over from before.
    m_arrAlertPrices.clear();
    CStockKey* key = GetStockKey();
    if (!key) return;
    ITarvelSymbolAlertData* handle = GetITarvelSymbolAlertDataHandle();
    CQvAlertMgr* mgr = handle ? handle->GetAlertMgr() : nullptr;
    if (!mgr) return;
    // The guard holds the manager's lock to the end of the function. map is a reference into the
    // manager, and the values are copied out while the lock is held.
    CAlertWLockGuard lock(*mgr);
    const auto& map = mgr->AlertMap();
    CString id = key->GetID();
    id.MakeUpper();   // the alert list keeps its symbols in capitals
    const auto found = map.find(std::string(id.GetString()));
    if (found == map.end()) return;
    for (const QvAlertItem& item : found->second.items)
        if (item.kind == ALERT_PRICE && item.code == kAlertCrossing && item.active)
            m_arrAlertPrices.emplace_back(item.value.c_str());
}

void CTickChartWnd::DrawAlertPriceLines(CDC* pDC, const CRect& priceArea) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    if (!pDC || !data || !data->GetShowAlertPrice() || !key || (m_nScaleTop == 0 && m_nScaleBottom == 0)) return;
    int kind = 0, position = 0;
    // As with the scale, no reference position means no alert lines.
    if (!RefPosition(key, kind, position)) return;
    CString caption;
    caption.LoadString(kAlertCaption);
    const int decimals = key->GetDecimalPt();
    // The alerts are kept as text and scaled at drawing time with the symbol's decimals. A price
    // outside the scale draws nothing.
    for (const CString& text : m_arrAlertPrices)
        DrawPriceLine(pDC, key, priceArea, ScaledPrice(text, decimals), kAlertColour, FALSE, caption);
}

LRESULT CTickChartWnd::OnSessionNotify(WPARAM wParam, LPARAM lParam) {
    if (!GetSafeHwnd()) return 0;
    if (wParam == 3 && lParam) {
        int32_t type = 0;
        // lParam points to an event record of which at least 72 + 4 = 76 bytes must be readable.
        // memcpy reads the number without needing the record to be aligned.
        std::memcpy(&type, reinterpret_cast<const char*>(lParam) + kEventTypeOffset, sizeof type);
        if (type != kAlertEvent) return 0;
        ReloadAlertPrices();
        Areas a;
        if (GetAreas(nullptr, a) && !a[kCurve].IsRectEmpty()) {
            ResetDrawState();
            InvalidateRect(&a[kCurve], TRUE);
        }
        return 0;
    }
    if (wParam == 0 && lParam) {
        int32_t first = 0;
        std::memcpy(&first, reinterpret_cast<const void*>(lParam), sizeof first);
        // Here lParam points to a number, and a value other than 0 is ignored. Zero repaints the
        // whole window.
        if (first != 0) return 0;
        ResetDrawState();
        InvalidateRect(nullptr, TRUE);
    }
    return 0;
}
