// The price-volume chart: one horizontal bar per histogram row, price
// upwards and volume to the right, the last price's row in its own colour.
#include "panes/tick/stats/tickpvhwnd.h"

#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "dizi/fontref.h"
#include "dizi/qvtooltip.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cmath>

// Draws traded volume per price as horizontal bars, with a price axis at the left and a volume
// axis below. ComputePriceRange takes the range from the rows in m_arrShown and has to run before
// painting; -1 stands for no range. DrawChart derives the volume scale and the plot rectangle,
// then hands both to the axes and bars, which place everything through PriceToY and VolumeToX and
// so agree with each other.
IMPLEMENT_DYNCREATE(CTickPVHChartWnd, CTickPVHWnd)


namespace {

bool Meets(const CRect& a, const CRect& b) {
    CRect hit;
    // Rectangles that only touch, or are empty, do not meet.
    return hit.IntersectRect(&a, &b) != FALSE;
}

bool Present(int v) { return v != QV_MISSING; }

// A dotted line of the grid: the grid's pattern over the background colour.
void PvhGridLine(CDC* dc, int x1, int y1, int x2, int y2, COLORREF colour, COLORREF gap) {
    CDrawFunc::DrawArtLine(dc, x1, y1, x2, y2, 170, colour, gap);
}

} // namespace

// ---- rules ----

double CTickPVHChartWnd::GetVolumeScaleMax(double v) {
    // An empty histogram still gets a scale above zero, so positions can be computed.
    if (v == 0) return 12;
    // Leaves a fifth of headroom to the right of the longest bar.
    const double d = v * 1.2;
    // Grows to a power of ten with d at most 10 times as large: d = 1200 ends with f = 1000.
    double f = 1;
    while (d > 10 * f) f *= 10;
    const long long g = static_cast<long long>(d);
    // Goes to the next multiple of 20 even from an exact one: volume 50 gives 60 and then 80.
    if (d < 200) return static_cast<double>((g / 20 + 1) * 20);
    // From here on a whole multiple is kept: 240 stays, while 300 becomes 320. The next range does
    // the same in steps of 80, where 540 becomes 560.
    if (d <= 400) return g % 40 == 0 ? static_cast<double>(g) : std::floor(d * 0.025 + 1) * 40;
    if (d <= 600) return g % 80 == 0 ? static_cast<double>(g) : std::floor(d * 0.0125 + 1) * 80;
    const long long fi = static_cast<long long>(f);
    if (g % fi == 0) return static_cast<double>(g);
    double step = f;
    // The step doubles above four units so that the scale stays coarse: 1200 becomes 2000 in steps
    // of 1000, and 5400 becomes 6000 in steps of 2000.
    if (g / fi > 4) step *= 2;
    return std::floor(d / step + 1) * step;
}

int CTickPVHChartWnd::GetVolumeDivisions(int w, int z, int label, int maximum) {
    const int m = std::max(z, label);
    // Guards the division below when neither text has a width.
    if (z + m <= 0) return 0;
    int n = w / (z + m);
    if (n < 2) {
        // Labels are centred on their lines, so two divisions need only one and a half labels and
        // two gaps. With a gap of 14 and a label of 40, a width of 90 holds one full slot of 54,
        // yet passes the limit of 88 and gets two.
        if (w >= 3 * m / 2 + 2 * z) n = 2;
        else if (w >= m / 2 + z) n = 1;
        else n = 0;
        return n;
    }
    if (n > 8 && w > 500) {
        // A wide plot takes a count that divides the maximum evenly, so the labels stay round:
        // 6000 gives 8 steps of 750, and 140 gives 5 steps of 28.
        if (maximum % 8 == 0) return 8;
        if (maximum % 6 == 0 && n >= 6) return 6;
        if (maximum % 5 == 0 && n >= 5) return 5;
        return 4;
    }
    if (n == 3) {
        if (maximum % 3 == 0) return 3;
        // Three uneven steps are avoided. With slots of 54 and a label of 40, a width of 190
        // leaves 170, enough for 162, and gets 4; a width of 170 leaves 150 and gets 2.
        return w - m / 2 >= 3 * (z + m) ? 4 : 2;
    }
    return n > 4 ? 4 : n;
}

int CTickPVHChartWnd::PriceToY(int price, int low, int high, int top, int bottom) {
    // Avoids a division by zero; a range of one price lies on the bottom row.
    if (high == low) return bottom - 1;
    // Screen rows grow downwards, so the high maps to top and the low to bottom - 1. With 100 to
    // 200 over rows 10 to 110, price 150 lands on 60.
    const double y = (bottom - 1) - static_cast<double>(price - low) / (high - low) * ((bottom - 1) - top);
    // Prices outside the range stick to the edge. The clamp needs top to be no greater than bottom
    // - 1.
    return std::clamp(static_cast<int>(y), top, bottom - 1);
}

int CTickPVHChartWnd::VolumeToX(double volume, double scaleMax, int left, int right) {
    // Written as a negation so that a NaN scale is caught as well as zero and negative ones.
    if (!(scaleMax > 0)) return left;
    // The full scale lands on right - 1, the last column inside. From 50 to 251, a volume of 60 on
    // a scale of 80 gives 200.
    return left + static_cast<int>((right - left - 1) * volume / scaleMax);
}

// ---- window ----

CTickPVHChartWnd::CTickPVHChartWnd() = default;

CRect CTickPVHChartWnd::GetContentRect(BOOL strip) {
    CRect r;
    GetClientRect(&r);
    r.top += 1;
    r.bottom -= 1;
    r.left += 1;
    r.right -= 2;
    // With strip set, the chart's content ends before the strip of buttons and scroll bar.
    if (strip) r.right -= kStripWidth + 3;
    return r;
}

void CTickPVHChartWnd::GetControlRects(std::array<CRect, 5>& buttons, CRect& scroll) {
    // The strip is placed in the full content, without the cut made for the chart, since it lies
    // in the part cut away.
    PlaceStrip(GetContentRect(FALSE), buttons, scroll, TRUE);
}

void CTickPVHChartWnd::LayoutControls() {
    std::array<CRect, 5> buttons;
    CRect scroll;
    GetControlRects(buttons, scroll);
    // The button ids must run on from kZoomOutId in the order PlaceStrip fills the array.
    for (int i = 0; i < 5; ++i)
        if (CWnd* button = GetButton(kZoomOutId + static_cast<UINT>(i))) PlaceControl(*button, buttons[static_cast<size_t>(i)]);
    PlaceControl(m_scrollBar, scroll);
    // The chart shows all its rows: the bar only marks the strip.
    if (m_scrollBar.GetSafeHwnd()) m_scrollBar.EnableWindow(FALSE);
}

// ---- price range ----

void CTickPVHChartWnd::ComputePriceRange() {
    // Reset before the early return, so a missing key or an empty histogram does not leave the old
    // range behind.
    m_nRangeHigh = m_nRangeLow = -1;
    CStockKey* key = GetStockKey();
    const int rows = m_arrShown.fnGetSize();
    if (!key || rows < 1) return;
    // The last row supplies the high and the first the low, so the rows must be in ascending order
    // of price.
    int high = m_arrShown.fnGetSession(rows - 1, 1)->nPrice;
    int low = m_arrShown.fnGetSession(0, 1)->nPrice;
    if (high == low) {
        // A single price is widened to both neighbours, otherwise the range would have no height.
        high = key->FindUpperPrice(high);
        low = key->FindLowerPrice(low);
    }
    if (m_nFreq == 1) {
        const int up = key->GetField(FID_LIMIT_UP);
        const int down = key->GetField(FID_LIMIT_DOWN);
        // The widening may have gone beyond a limit, so the range is cut back to it. A missing or
        // zero limit is ignored.
        if (Present(up) && up > 0) high = std::min(up, high);
        if (Present(down) && down > 0) low = std::max(down, low);
    }
    m_nRangeHigh = high;
    m_nRangeLow = low;
}

void CTickPVHChartWnd::UpdatePriceRange() { ComputePriceRange(); }

CString CTickPVHChartWnd::GetReferencePriceText() {
    CString text;
    CStockKey* key = GetStockKey();
    if (!key) return text;
    const int ref = key->GetField(FID_REF);
    if (Present(ref) && ref != 0) return FormatPrice(ref);
    // Without a reference price the first tick that has a value serves, read from the bid for type
    // 17. If none has one, the text stays empty.
    const int field = key->GetSymbolType() == 17 ? FID_BID : FID_PRICE;
    for (int i = 0, n = key->GetTickCurrentIndex(1); i < n; ++i) {
        const int v = key->GetTickField(1, i, field);
        if (Present(v)) return FormatPrice(v);
    }
    return text;
}

CRect CTickPVHChartWnd::GetPlotRect(CDC* pDC) {
    const CRect content = GetContentRect(TRUE);
    const int h = GetLineHeight(pDC, 1, TRUE, TRUE);
    // The reference price sets a minimum width for the price column, even while no range is known.
    int priceWidth = GetTextWidth(pDC, 1, GetReferencePriceText(), TRUE);
    if (m_nRangeHigh != -1) {
        priceWidth = std::max(priceWidth, GetTextWidth(pDC, 1, FormatPrice(m_nRangeHigh), TRUE));
        priceWidth = std::max(priceWidth, GetTextWidth(pDC, 1, FormatPrice(m_nRangeLow), TRUE));
    }
    priceWidth += GetTextWidth(pDC, 1, "0", TRUE);
    // Must be the same scale as in DrawChart, as the right margin is measured from its label.
    const double scaleMax = GetVolumeScaleMax(m_arrShown.fnGetMaxVolume());
    const int volumeWidth = GetTextWidth(pDC, 1, FormatVolume(scaleMax), TRUE);
    // The margins hold what sticks out of the plot: half a line above for the top price, half a
    // volume label at the right, and one and a half lines below for the volume labels. A line
    // height of 14 gives 10 above and 24 below.
    return CRect(content.left + priceWidth + 3, content.top + h / 2 + 3,
                 content.right - volumeWidth / 2 - GetTextWidth(pDC, 1, "-", TRUE) / 2 - 1,
                 content.bottom - 3 * h / 2 - 3);
}

// ---- painting ----

void CTickPVHChartWnd::DrawPriceLabel(CDC* pDC, int price, int y, const CRect& plot, const CRect& area,
                                      CFontRef* font) {
    CStockKey* key = GetStockKey();
    if (!key || !font) return;
    const CString text = Present(price) ? FormatPrice(price) : CString("--");
    const int up = key->GetField(FID_LIMIT_UP);
    const int down = key->GetField(FID_LIMIT_DOWN);
    const int ref = key->GetField(FID_REF);
    int colour = 27, back = 20;
    // The texts are compared too, so a price that prints like the limit also gets the limit's
    // colours. The limits are tested before the reference price, which would otherwise claim these
    // prices.
    if (price != 0 && Present(up) && (price == up || text == FormatPrice(up))) {
        colour = 347;
        back = 31;
    } else if (price != 0 && Present(down) && (price == down || text == FormatPrice(down))) {
        colour = 348;
        back = 33;
    } else if (price != 0 && Present(ref) && ref > 0 && price > ref) {
        colour = 28;
    } else if (price != 0 && Present(ref) && ref > 0 && price < ref) {
        colour = 29;
    }
    CFont* old = pDC->SelectObject(font->GetFont());
    const CSize size = font->CalcTextSizeCached(pDC, text);
    // Right-aligned, ending 3 pixels before the plot.
    const int x = plot.left - 3 - size.cx;
    const COLORREF oldText = pDC->SetTextColor(SchemeColor(colour));
    const COLORREF oldBack = pDC->SetBkColor(SchemeColor(back));
    // The background colour fills the label's own box only.
    const int oldMode = pDC->SetBkMode(OPAQUE);
    pDC->ExtTextOut(x, y, ETO_CLIPPED, &area, text, text.GetLength(), nullptr);
    pDC->SetBkMode(oldMode);
    pDC->SetBkColor(oldBack);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(old);
}

void CTickPVHChartWnd::DrawPriceAxis(CDC* pDC, const CRect& plot, const CRect& area) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || !data || m_nRangeHigh == -1 || m_nRangeLow == -1) return;
    CFontRef* font = data->GetSmallerFont(1);
    const int h = GetLineHeight(pDC, 1, TRUE, FALSE);
    const int H = h + 1;
    const int high = m_nRangeHigh, low = m_nRangeLow;
    // The two ends are labelled first; the steps between them must then keep clear of the high.
    DrawPriceLabel(pDC, high, PriceToY(high, low, high, plot.top, plot.bottom) - h / 2, plot, area, font);
    DrawPriceLabel(pDC, low, PriceToY(low, low, high, plot.top, plot.bottom) - h / 2, plot, area, font);
    const int s = key->FindSpread(high);
    if (s <= 0) return;
    const int ticks = (high - low) / s;
    const int slots = (plot.Height() - H) / H;
    if (slots <= 0) return;
    // Rounds up to whole spreads so that the labels fit. With 100 to 200, a spread of 1 and 9
    // slots, the step is 108 / 9 = 12, and the lines run from 112 to 184.
    int step = s * ((ticks + slots - 1) / slots);
    if (step <= 0) return;
    while ((high - low) / step - 1 > 8) step += s;
    const int k = (high - low) / step - 1;
    for (int j = 1; k > 0 && j <= k + 1; ++j) {
        int price = low + j * step;
        // The spread may change within the range, so a computed price that is not valid moves up
        // to the next one that is.
        if (!key->CheckUpperPrice(price)) price = key->FindUpperPrice(price);
        // Less than a step below the high, the label would crowd the top one: 196 is dropped in
        // the example above.
        if (high - price < step) continue;
        const int y = PriceToY(price, low, high, plot.top, plot.bottom);
        DrawPriceLabel(pDC, price, y - h / 2, plot, area, font);
        PvhGridLine(pDC, plot.left + 1, y, plot.right, y, SchemeColor(73), SchemeColor(20));
    }
}

void CTickPVHChartWnd::DrawVolumeAxis(CDC* pDC, const CRect& plot, const CRect& area, int n, double scaleMax) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    if (!data || !key || n <= 0) return;
    CFontRef* font = data->GetSmallerFont(1);
    if (!font) return;
    const int lineHeight = GetLineHeight(pDC, 1, TRUE, FALSE);
    const int top = plot.bottom + (lineHeight + 1) / 2;
    CString zero;
    // The text of zero is kept for comparison: a later division that prints the same would only
    // repeat it.
    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &zero, 0, FID_VOLUME,
                     key->GetField(FID_REF_VOLUME), key->GetField(FID_VOLUME_UNIT), nullptr, 0);
    CFont* old = pDC->SelectObject(font->GetFont());
    const COLORREF oldText = pDC->SetTextColor(SchemeColor(96));
    const COLORREF oldBack = pDC->SetBkColor(SchemeColor(20));
    for (int i = 0; i <= n; ++i) {
        const double value = scaleMax / n * i;
        CString label;
        double shown = value;
        FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &label, value, FID_VOLUME,
                         key->GetField(FID_REF_VOLUME), key->GetField(FID_VOLUME_UNIT), &shown, 0);
        // A value without a text counts as zero and is drawn at the left edge, if it is the first
        // one, or skipped.
        if (label == "--") shown = 0;
        if (i >= 1 && (label == zero || !(shown > 0))) continue;
        // The position follows the value handed back with the label, not the raw division.
        const int x = VolumeToX(shown, scaleMax, plot.left, plot.right);
        const CSize size = font->CalcTextSizeCached(pDC, label);
        pDC->ExtTextOut(x - size.cx / 2, top, ETO_CLIPPED, &area, label, label.GetLength(), nullptr);
        // A line within 3 pixels of the right edge would run into the border, so only its label is
        // drawn.
        if (i >= 1 && plot.right - x > 3)
            PvhGridLine(pDC, x, plot.top + 1, x, plot.bottom - 1, SchemeColor(73), SchemeColor(20));
    }
    pDC->SetBkColor(oldBack);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(old);
}

int CTickPVHChartWnd::FindCurrentRow() {
    const int last = GetLastPrice();
    if (last == -1) return -1;
    for (int i = 0, n = m_arrShown.fnGetSize(); i < n; ++i) {
        const PVHSession* row = m_arrShown.fnGetSession(i, 1);
        // A row that covers several prices matches anywhere from its low to its high, both
        // included. The first match wins.
        if (row && (last == row->nPrice || (row->nLow != row->nHigh && last >= row->nLow && last <= row->nHigh)))
            return i;
    }
    return -1;
}

void CTickPVHChartWnd::DrawBars(CDC* pDC, const CRect& plot, double scaleMax) {
    // Cleared even if nothing is drawn afterwards, or the tips of the previous bars would remain.
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) m_pToolTip->ClearAllToolTip(this);
    if (!GetStockKey() || m_nRangeHigh == -1 || m_nRangeLow == -1) return;
    CPen normal(PS_SOLID, 1, SchemeColor(97));
    CPen current(PS_SOLID, 1, SchemeColor(99));
    CPen* old = pDC->SelectObject(&normal);
    const int currentRow = FindCurrentRow();
    int currentX = 0, currentY = 0;
    for (int i = 0, n = m_arrShown.fnGetSize(); i < n; ++i) {
        const PVHSession* row = m_arrShown.fnGetSession(i, 1);
        if (!row || row->dVolume < 0) continue;
        const int x = VolumeToX(row->dVolume, scaleMax, plot.left, plot.right);
        const int y = PriceToY(row->nPrice, m_nRangeLow, m_nRangeHigh, plot.top, plot.bottom);
        const bool isCurrent = i == currentRow;
        if (isCurrent) {
            currentX = x;
            currentY = y;
        }
        pDC->SelectObject(isCurrent ? &current : &normal);
        // LineTo leaves out its end point, so the bar stops just short of the border at plot.left.
        pDC->MoveTo(x, y);
        pDC->LineTo(plot.left, y);
        if (m_pToolTip && m_pToolTip->GetSafeHwnd()) {
            const CRect tip(plot.left, y - 1, x + 1, y + 1);
            // Ids start at 1, so the first row does not get 0.
            m_pToolTip->AddRectTool(this, RowTip(*row), &tip, static_cast<UINT_PTR>(i + 1));
        }
    }
    if (currentRow >= 0) {
        // Drawn again on top, as other rows may fall on the same line of pixels and cover it.
        pDC->SelectObject(&current);
        pDC->MoveTo(currentX, currentY);
        pDC->LineTo(plot.left + 1, currentY);
    }
    // The old pen goes back before the two local pens are destroyed; a GDI object must not be
    // deleted while selected.
    pDC->SelectObject(old);
}

void CTickPVHChartWnd::DrawChart(CDC* pDC, const CRect& clip) {
    const CRect content = GetContentRect(TRUE);
    if (!Meets(content, clip)) return;
    const double scaleMax = GetVolumeScaleMax(m_arrShown.fnGetMaxVolume());
    const CRect plot = GetPlotRect(pDC);
    CRect fill;
    if (fill.IntersectRect(&plot, &clip)) pDC->FillSolidRect(&fill, SchemeColor(41));
    CDrawFunc::DrawChartBorder(pDC, plot, SchemeColor(70), 1);
    const int H = GetLineHeight(pDC, 1, TRUE, TRUE);
    // A plot this small keeps its background and border only, with no room for labels.
    if (plot.Width() < 3 * H || plot.Height() < 2 * H) return;
    const CRect priceArea(content.left, content.top, plot.right, content.bottom);
    if (Meets(priceArea, clip)) DrawPriceAxis(pDC, plot, priceArea);
    CStockKey* key = GetStockKey();
    if (!key) return;
    CString maxLabel;
    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &maxLabel, scaleMax, FID_VOLUME,
                     key->GetField(FID_REF_VOLUME), key->GetField(FID_VOLUME_UNIT), nullptr, 0);
    // The label of the full scale stands for the widest one, and two digits serve as the gap
    // between labels.
    const int divisions = GetVolumeDivisions(plot.Width(), GetTextWidth(pDC, 1, "00", TRUE),
                                             GetTextWidth(pDC, 1, maxLabel, TRUE), static_cast<int>(scaleMax));
    if (divisions <= 0) return;
    const CRect volumeArea(content.left, plot.top, content.right, content.bottom);
    if (Meets(volumeArea, clip)) DrawVolumeAxis(pDC, plot, volumeArea, divisions, scaleMax);
    if (Meets(plot, clip)) DrawBars(pDC, plot, scaleMax);
}


// ---- child events ----

BOOL CTickPVHChartWnd::ShowsDataWhenShown() {
    CStockKey* key = GetStockKey();
    // Unlike the drawing, this asks for ticks in the key, not for rows in the histogram.
    return IsSupportedSymbol() && key && key->GetTickCurrentIndex(1) > 0;
}
