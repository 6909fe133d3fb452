// CTAObj: the geometry of the chart areas, the mapping of bars and values to
// pixels, the main chart's value range and price scale, the sub charts'
// ranges, the moving averages' start marks, the highest and lowest bar, the
// counts of time units, the candle geometry, the price labels and the
// cross-hair's read-out texts.
#include "chart/taobj.h"

#include "chart/tadate.h"
#include "chart/taindicator.h"
#include "common/paint/texthelpers.h"
#include "common/symbol/symbolinput.h"
#include "common/stock/quotecheck.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "tafreq.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Start values for a range search, below and above ordinary prices so that the first valid bar
// replaces them. CalcMainChartRangeAt compares with exactly these two to see whether a range was
// found.
constexpr double kNoTop = -100000000.0;
constexpr double kNoBottom = 100000000.0;
// A scale walk ends after this many labels whatever the values.
constexpr int kMaxMarks = 2000;

// The clamp comes before the cast because converting a double outside the range of int is
// undefined.
int Trunc(double v) { return static_cast<int>(std::clamp(std::trunc(v), -2147483647.0, 2147483647.0)); }

// The text height of the settings' digit font one size smaller (0 without).
int DigitHeight(CModeData* fonts) {
    // Height 0 has a meaning further on: CalcPriceScaleAt then makes no price marks at all.
    CFontRef* f = fonts ? fonts->GetSmallerFont(1) : nullptr;
    return f ? f->GetHeight() : 0;
}

// Zero and negative values map to 0, which keeps infinities and NaN out of the logarithmic range
// sums.
double Ln(double v) { return v > 0 ? std::log(v) : 0.0; }

// Number of decimals of "%f" of v with its trailing zeros trimmed.
int DecimalsOf(double v) {
    // The longest double printed with "%f" has 309 digits before the point, so it fits. A value of
    // 0.01 prints as 0.010000, trims to 0.01 and gives 2; more than 6 decimals cannot come out.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%f", v);
    CString s(buf);
    TrimTrailingZeros(s);
    return CountDecimalPlaces(s);
}

} // namespace

// ---- window geometry and price labels ----------------------------------------------------------

void CTAObj::GetWindowRange(int* first, int* last) const {
    auto price = GetPriceSeries();
    // Without a price series the outputs keep what the caller put in, unlike GetVisibleRange,
    // which sets them to -1.
    if (!price) return;
    if (first) *first = price->GetLead();
    // The range covers slots and not bars, so blank slots at the right count too: lead 20 with 120
    // slots gives 20 to 139.
    if (last) *last = price->GetSlots() + price->GetLead() - 1;
}

// Returns 0 on success and 1 on failure, the reverse of the BOOL methods around it.
int CTAObj::GetBarAreaRect(const RECT* rect, int w, RECT* out) {
    if (!rect || !out || IsRectEmpty(rect)) return 1;
    *out = RECT{rect->left + 1, rect->top, rect->right - 1, rect->bottom - 1};
    // Room for half a candle is kept at both ends, so the first and last candle stay inside. With
    // edges 0 and 200 and w 9 the area runs from 5 to 194.
    if (w > 0) {
        out->left = rect->left + w / 2 + 1;
        out->right = rect->right + w / 2 - w - 1;
    }
    return 0;
}

void CTAObj::FitTitleRect(CDC* dc, CModeData* settings, RECT* rect) const {
    if (!settings || !rect) return;
    CFontRef* font = settings->GetLargerFont(0);
    if (!font) return;
    CString symbol;
    settings->GetSymbol(symbol);
    const CString caption = GetSymbolCaption(symbol, CString(), m_settings.showSymbolID ? TRUE : FALSE, TRUE);
    // Just the right edge moves, so the rectangle becomes as wide as the caption in the larger
    // font; the other edges stay the caller's.
    rect->right = rect->left + static_cast<int>(font->CalcTextSize(dc, caption).cx);
}

namespace {

// The text and size of a label price, or false without what it needs.
bool LabelText(const TALabelRequest& q, int bar, bool high, CString* text, CSize* size) {
    // FindHighLowBars stores -1 when it finds no valid bar, and that case is stopped here.
    if (!q.dc || !q.attr || !q.bars || bar < 0) return false;
    const QVHistData& b = q.bars[bar];
    // Types 0 and 4 label the close. FindHighLowBars ranks by close for the same two, so the label
    // shows the price the bar was chosen for.
    const int price = q.chartType == 0 || q.chartType == 4 ? b.close : high ? b.high : b.low;
    // A plain price: the platform's flag 1 would sign it.
    q.attr->GetPriceString(price, *text, QVFMT_PLAIN);
    *size = q.dc->GetTextExtent(*text);
    return true;
}

bool IsLabelType(int type) { return type == 0 || type == 1 || type == 2 || type == 4; }

// The label centred on the bar and moved inside the left and right bounds.
void CentreOnBar(const TALabelRequest& q, const CSize& size, RECT* r) {
    const int mid = (q.barLeft + q.barRight) / 2;
    r->left = mid - static_cast<int>(size.cx) / 2;
    r->right = r->left + static_cast<int>(size.cx);
    // At most one of the two moves is made, and the left bound is tested first.
    if (r->left < q.left) OffsetRect(r, q.left - r->left, 0);
    else if (r->right > q.right) OffsetRect(r, q.right - r->right, 0);
}

} // namespace

// A high label stands on its anchor and a low label hangs from it. The extreme int values, lowest
// for high and highest for low, mean that no anchor was set, and the price's own y is used.
RECT CTAObj::PlaceLabelRect(const TALabelRequest& q, const CSize& size, bool high) {
    RECT r{};
    const int h = static_cast<int>(size.cy);
    if (high) {
        r.bottom = q.anchorY == static_cast<int>(0x80000000) ? q.priceY : q.anchorY;
        r.top = r.bottom - h;
    } else {
        r.top = q.anchorY == 0x7FFFFFFF ? q.priceY : q.anchorY;
        r.bottom = r.top + h;
    }
    CentreOnBar(q, size, &r);
    if (high) {
        // A gap of a tenth of the text height separates label and anchor, 2 pixels at height 20.
        // The bound is applied after it, so near the edge the label moves back over the gap.
        OffsetRect(&r, 0, -(h / 10));
        if (r.top < q.top) OffsetRect(&r, 0, q.top - r.top);
    } else {
        OffsetRect(&r, 0, h / 10);
        if (r.bottom > q.bottom) OffsetRect(&r, 0, q.bottom - r.bottom);
    }
    return r;
}

// Relies on m_highBar from an earlier FindHighLowBars over the same bars. On failure m_rcHighLabel
// keeps its former rectangle, so the result must be checked before the rectangle is used.
BOOL CTAObj::PlaceHighLabel(const TALabelRequest& q) {
    if (!IsLabelType(q.chartType)) return FALSE;
    CString text;
    CSize size;
    if (!LabelText(q, m_highBar, true, &text, &size)) return FALSE;
    m_rcHighLabel = PlaceLabelRect(q, size, true);
    return TRUE;
}

// Works as PlaceHighLabel does, with m_lowBar and the space below the bar.
BOOL CTAObj::PlaceLowLabel(const TALabelRequest& q) {
    if (!IsLabelType(q.chartType)) return FALSE;
    CString text;
    CSize size;
    if (!LabelText(q, m_lowBar, false, &text, &size)) return FALSE;
    m_rcLowLabel = PlaceLabelRect(q, size, false);
    return TRUE;
}

void CTAObj::GetCursorDate(int position, int d, int* out, bool toNewest) {
    if (!out) return;
    auto price = GetPriceSeries();
    const int D = price ? price->GetShown() + price->GetLead() : 0;
    const QVHistData* bars = price ? price->GetBars() : nullptr;
    if (D > 0 && bars) {
        // Asking for the newest bar moves the stored cursor as well, which later calls such as
        // GetDaysFromCursor then use.
        if (toNewest) m_cursorIndex = D - 1;
        const int i = m_cursorIndex;
        // A cursor outside the lead and shown bars leaves the output as the caller set it.
        if (i < 0 || i >= D) return;
        const bool realDate = d > 0 && d != 19700101;
        // The last bar of the whole history may stand for a longer period that is still running,
        // so the given date, or else m_lastBarDate, replaces the bar's own. The value 19700101
        // does not count as a real date.
        if (i == D - 1 && position >= m_totalBars - 1 && (realDate || m_lastBarDate > 0)) {
            *out = realDate ? d : m_lastBarDate;
            return;
        }
        *out = bars[i].tradeDate;
        return;
    }
    if (d > 0) *out = d;
}

void CTAObj::GetDaysFromCursor(int d, int f, int* days) const {
    if (!days) return;
    auto price = GetPriceSeries();
    const int D = price ? price->GetShown() + price->GetLead() : 0;
    const QVHistData* bars = price ? price->GetBars() : nullptr;
    // Whole days between two dates at local midnight.
    const auto between = [](int from, int to) -> int {
        // An unusable date gives a distance of 0, so the callers below that add 1 end up with 1
        // day.
        if (!tadate::IsValid(from) || !tadate::IsValid(to)) return 0;
        return static_cast<int>(tadate::DayNumber(to) - tadate::DayNumber(from));
    };
    if (D > 0 && bars && m_cursorIndex >= 0 && m_cursorIndex < price->GetSpanEnd()) {
        const int i = m_cursorIndex;
        // For f outside 8 to 16 the result is 1, except on the last bar, where the days up to d
        // are counted with both ends: from 20240105 to 20240108 gives 1 + 3 = 4.
        if (f < 8 || f > 16) {
            *days = bars[i].tradeDate == m_lastBarDate ? 1 + between(bars[i].tradeDate, d) : 1;
            return;
        }
        // The outer test lets the cursor reach GetSpanEnd, but beyond the shown bars no count is
        // given and the output stays untouched.
        if (i > D - 1) return;
        // The first bar has no predecessor to count from, so its own date starts the count and is
        // included. Later bars count from the date of the bar before them.
        if (i < 1) {
            *days = 1 + between(bars[i].tradeDate, d);
            return;
        }
        if (bars[i - 1].tradeDate != 0) *days = between(bars[i - 1].tradeDate, d);
        return;
    }
    if (D == 0 && d > 0) *days = 1;
}

// ---- coordinates and the price scale -----------------------------------------------------------

int CTAObj::XOfBar(const RECT& plot, int i, int first, int last) {
    if (first < 0 || last < 0 || last < first) return 0;
    const int n = last - first + 1;
    // Whole pixels per slot: the remainder stays free at the right edge. Over 605 pixels 100 slots
    // get 6 each, and slot 3 has its centre at 6 * 3.5 = 21.
    const int spacing = (plot.right - plot.left) / n;
    return plot.left + static_cast<int>(spacing * (i - first + 0.5));
}

// The inverse of XOfBar and built on the same whole-pixel spacing; with a fractional one the
// cursor would drift off the candles. Pixel 21 at spacing 6 gives 3 again. The result is not
// limited to n, so the caller must check it.
int CTAObj::BarOfX(int left, int, int right, int, int x, int n) {
    if (n <= 0) return 0;
    const int spacing = (right - left) / n;
    // With more slots than pixels the spacing is 0 and the division below would have no usable
    // result.
    if (spacing == 0) return 0;
    return static_cast<int>((x - left) / static_cast<double>(spacing));
}

// The horizontal arguments play no part in the vertical mapping; this form lets callers hand over
// a whole rectangle.
int CTAObj::YOfValue(double v, int, int top, int, int bottom, double topValue, double bottomValue, bool logScale) {
    return YOfValue(v, top, bottom, topValue, bottomValue, logScale);
}

double CTAObj::ValueOfY(int, int top, int, int bottom, int y, double topValue, double bottomValue, bool logScale) {
    return ValueOfY(top, bottom, y, topValue, bottomValue, logScale);
}

void CTAObj::DrawHorizontalGrid(CDC* dc, CStockKey* key, const RECT& chart, bool show) const {
    if (!dc || !key || !show) return;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // The lines use the marks of the last CalcPriceScaleAt, so the scale must be calculated first
    // for grid and labels to agree.
    for (const PriceMark& m : m_priceMarks)
        if (m.y <= chart.bottom) CDrawFunc::DrawArtLine(dc, chart.left, m.y, chart.right, m.y, 170, GetColor(73), GetColor(20));
    dc->SetBkMode(oldMode);
}

void CTAObj::DrawPriceScale(CDC* dc, CStockKey* key, const RECT& chart, const RECT& scale, const RECT&, bool,
                            double, double, CFont* font, COLORREF colour, UINT align) const {
    if (!dc || !key) return;
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    // Measured after the font is selected, as the height of the font in use decides spacing and
    // overlap.
    const int h = static_cast<int>(dc->GetTextExtent(CString("9")).cy);
    if (chart.bottom - chart.top >= h) {
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const COLORREF oldColour = dc->SetTextColor(colour);
        RECT last{};
        bool haveLast = false;
        for (const PriceMark& m : m_priceMarks) {
            RECT r{scale.left, m.y - h / 2, scale.right, m.y - h / 2 + h};
            RECT both;
            // A label that would overlap the last accepted one is skipped, so narrow spacing thins
            // the labels out and keeps them readable.
            if (haveLast && IntersectRect(&both, &r, &last)) continue;
            last = r;
            haveLast = true;
            // The marks run from the highest value down, so y grows on a normal scale and shrinks
            // on an inverted one. The first label past the edge in that direction therefore ends
            // the loop, as the rest lie further out.
            if (m_invertScale ? r.top < scale.top : r.bottom > scale.bottom) break;
            dc->DrawText(m.text, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        dc->SetTextColor(oldColour);
        dc->SetBkMode(oldMode);
    }
    if (oldFont) dc->SelectObject(oldFont);
}

void CTAObj::GetLineChartMarkYs(std::vector<int>* ys) const {
    if (!ys) return;
    ys->clear();
    GetPriceMarkYs(ys);
}

// ---- value ranges ------------------------------------------------------------------------------

void CTAObj::CalcMainChartRange(CStockKey* key, CModeData* fonts, RECT area, int lastIndex, double* max,
                                double* min, BOOL reset, BOOL margins, BOOL logScale) {
    // Reducing the font to its text height lets the calculation itself run without any font
    // settings.
    CalcMainChartRangeAt(key, DigitHeight(fonts), area, lastIndex, max, min, reset, margins, logScale);
}

// `max` and `min` go in as well as out: the bars widen the values the caller passes, and an early
// return leaves them as they were. The steps are the bars' range, text margins, indicators, the
// kept range and at last the price scale, which may widen it once more.
void CTAObj::CalcMainChartRangeAt(CStockKey* key, int textHeight, RECT area, int lastIndex, double* max,
                                  double* min, BOOL reset, BOOL margins, BOOL logScale) {
    const double t = textHeight;
    auto price = GetPriceSeries();
    if (!max || !min || !price || !key || !key->IsQuoteValid() || IsRectEmpty(&area) || price->GetDataCount() == 0)
        return;
    const QVHistData* bars = price->GetBars();
    if (!bars) return;
    const int lead = price->GetLead();
    const int start = lead > 0 ? lead - 1 : lead;
    // The bars up to the newest shown one (the bar before them included):
    // bars after the window are not on the chart.
    const int end = std::min(price->GetDataCount(), price->GetVisibleEnd()) - 1;
    if (end < start) return;
    m_volMax = -1.0;
    // Putting the start values back makes the comparison with the previous range fail further
    // down, so the new range is taken.
    if (reset) {
        m_chartMax[0] = kNoTop;
        m_chartMin[0] = kNoBottom;
    }
    const int type = key->GetSymbolType(), subType = key->GetSubType();
    for (int i = start; i <= end; ++i) {
        const QVHistData& b = bars[i];
        // Bars without a valid high and low, such as empty slots, would otherwise pull the range
        // to their values.
        if (!IsValidQuoteValue(b.high, type, subType) || !IsValidQuoteValue(b.low, type, subType)) continue;
        *max = std::max(*max, static_cast<double>(b.high));
        *min = std::min(*min, static_cast<double>(b.low));
        m_volMax = std::max(m_volMax, b.volume);
        m_volMin = std::min(m_volMin, b.volume);
    }
    // Today's bar reaches the day's high and low of the quote.
    const int f = GetFrequency(key);
    const int upper = key->GetField(10), lower = key->GetField(11);
    if (bars[end].tradeDate >= m_lastBarDate && lastIndex >= m_totalBars && upper > 0 && lower > 0 &&
        (tafreq::IsDWM(f) || tafreq::IsAdjustDWM(f) || tafreq::IsQHY(f)) && type == 1) {
        // The quote can widen the range but not narrow it.
        if (std::trunc(*max) < upper) *max = upper;
        if (lower < std::trunc(*min)) *min = lower;
    }
    const double h = area.bottom - area.top;
    const auto toScale = [&](double v) { return logScale ? Ln(v) : v; };
    const auto fromScale = [&](double v) { return logScale ? std::exp(v) : v; };
    if (margins) {
        // The margin comes to one text line above and below. With height 400 and text 20, k is 400
        // / 360 - 1 = 0.111; a range of 90 grows by 5 at each end to 100, and 5 of 100 is 20 of
        // 400 pixels. On a log scale the sum is done on logarithms.
        const double k = h - 2 * t > 0 ? h / (h - 2 * t) - 1 : 0;
        double a = toScale(*max), b = toScale(*min);
        const double d = k * (a - b) * 0.5;
        *max = fromScale(a + d);
        *min = fromScale(b - d);
    }
    // The indicators widen a copy, so their reach can be limited before it touches the bars' own
    // range.
    double oMax = *max, oMin = *min;
    for (auto& ind : m_mainIndicators)
        if (ind) ind->ExtendRange(start, end, &oMax, &oMin);
    if (!m_mainIndicators.empty()) {
        const double a = toScale(*max), b = toScale(*min);
        // An indicator far from the price must not flatten the candles: it may raise the top by a
        // tenth of the range at most and lower the bottom by 0.08 of the range up to the new top.
        // For bars from 100 to 200 the limits are 210 and, with that top, 91.2.
        const double newTop = std::min(toScale(oMax), a * 1.1 - b * 0.1);
        const double newBottom = std::max(toScale(oMin), b * 1.08 - newTop * 0.08);
        // Here one and a half text lines are shared out, two thirds above and one third below.
        // With height 430, text 20 and a range of 100, A is 7.5, which adds 5 at the top (20
        // pixels) and 2.5 at the bottom (10 pixels).
        const double k2 = h - 1.5 * t > 0 ? h / (h - 1.5 * t) - 1 : 0;
        const double A = k2 * (newTop - newBottom);
        *max = fromScale(newTop + 2 * A / 3);
        *min = fromScale(newBottom - A / 3);
    }
    if (*max == kNoTop || *min == kNoBottom) return;
    // While the new range lies strictly inside the previous one, the kept range stays and the
    // scale does not jump as bars scroll. The kept values are those from before the price scale
    // widened them, so the padding does not pile up from call to call.
    if (!(m_chartMax[0] > *max && m_chartMin[0] < *min)) {
        m_keptMax = *max;
        m_keptMin = *min;
    }
    m_chartMax[0] = m_keptMax;
    m_chartMin[0] = m_keptMin;
    double a = m_keptMax, b = m_keptMin;
    CalcPriceScaleAt(key, textHeight, area, &a, &b, margins, logScale);
    // If padding has pushed a bound to zero or below, the range without the padding is used.
    if (!(a > 0) || !(b > 0)) {
        a = m_keptMax;
        b = m_keptMin;
    }
    m_chartMax[0] = *max = a;
    m_chartMin[0] = *min = b;
}

void CTAObj::CalcPriceScale(CStockKey* key, CModeData* fonts, RECT area, double* max, double* min, BOOL margins,
                            BOOL logScale) {
    CalcPriceScaleAt(key, DigitHeight(fonts), area, max, min, margins, logScale);
}

// Widens the range, then fills m_priceMarks with label values from high to low. The marks are
// cleared before the other tests, so an early return leaves a chart without labels and not with
// those of an older scale.
void CTAObj::CalcPriceScaleAt(CStockKey* key, int textHeight, RECT area, double* max, double* min, BOOL,
                              BOOL logScale) {
    if (!key || !max || !min || !key->IsQuoteValid()) return;
    m_priceMarks.clear();
    const int t = textHeight;
    if (t == 0) return;
    const int dec = std::max(key->GetDecimalPt(), 0);
    const int type = key->GetSymbolType();
    // The price step depends on the price level and is looked up at the top of the range; type 17
    // uses the step at 1 throughout.
    int tick = type == 17 ? key->FindSpread(1) : key->FindSpread(Trunc(*max));
    if (tick <= 0) return;
    const int bottom = area.bottom - 1;
    if ((area.bottom - area.top) / t == 0 || *max == 0 || *min == 0) return;
    if (type == 17 && Trunc(*max) % 10 != 0) *max += 10;
    // Narrow ranges get relatively more room: a half of the range below 10, a tenth below 40, else
    // 0.03. A range of 8 gains 4 at each end, a range of 100 gains 3. A flat range is opened by
    // one price step so that it can be divided by.
    double d = *max - *min;
    if (d <= 0.00000001) d = key->FindSpread(1);
    else d *= d < 10 ? 0.5 : d < 40 ? 0.1 : 0.03;
    *max += d;
    // For type 17 the padding is left out at the bottom when it would take the range below zero.
    if (type != 17 || *min - d >= 0) *min -= d;
    const int unit = static_cast<int>(std::pow(10, dec));
    // High prices are labelled in whole units. With 2 decimals, a step of 1 and a minimum of
    // 250000, which reads 2500.00, the step becomes 100.
    if (type != 17 && type != 6 && *min / tick >= 10000 && *min / unit > 1000) tick *= unit;
    const double rows = bottom - area.top;
    const double range = *max - *min;
    if (!(rows > 0) || !(range > 0)) return;
    // The label distance is the smallest number of price steps that gives a text line and 4
    // pixels. With text 14, 400 rows, a range of 1000 and a price step of 5, one step covers 2
    // pixels; 18 / 2 = 9 steps make 45.
    double step = std::ceil((t + 4) / (rows * tick / range)) * tick;
    if (type == 17) step = std::ceil(step / 10) * 10;
    if (!(step > 0) || !std::isfinite(step)) return;
    // The labels show as many decimals as the price step needs: 5 at a unit of 1000 is 0.005, so
    // 3.
    const int places = DecimalsOf(static_cast<double>(tick) / unit);
    // The cross-hair's read-out shows one decimal more than the labels, as it can stand between
    // two of them.
    m_chartDecimals[0] = places + 1;
    // Inverting the scale just swaps which value sits at the top edge; the marks are still made
    // from the highest value down.
    const double topValue = m_invertScale ? *min : *max, bottomValue = m_invertScale ? *max : *min;
    // The walk starts at the largest multiple of step not above the top, so labels fall on round
    // values and keep them when the range shifts a little. DrawPriceScale depends on this
    // descending order.
    for (double v = std::floor(*max / step) * step; v > *min && static_cast<int>(m_priceMarks.size()) < kMaxMarks;
         v -= step) {
        PriceMark m;
        m.y = YOfValue(v, area.left, area.top, area.right, bottom, topValue, bottomValue, logScale != FALSE);
        FormatScaleValue(key, &m.text, Trunc(v), places);
        m_priceMarks.push_back(m);
    }
    // When no multiple of step falls inside the range, one label at its middle keeps the chart
    // from having none.
    if (m_priceMarks.empty()) {
        const int v = Trunc((*max + *min) * 0.5);
        PriceMark m;
        m.y = YOfValue(v, area.left, area.top, area.right, bottom, topValue, bottomValue, logScale != FALSE);
        FormatScaleValue(key, &m.text, v, places);
        m_priceMarks.push_back(m);
    }
    m_chartMax[0] = *max;
    m_chartMin[0] = *min;
}

void CTAObj::CalcSubChartRange(CStockKey* key, CModeData* fonts, int subIndex, int a, int b, int c, int d, int e,
                               double* max, double* min, int* labelCount) {
    CalcSubChartRangeAt(key, DigitHeight(fonts), subIndex, a, b, c, d, e, max, min, labelCount);
}

void CTAObj::CalcSubChartRangeAt(CStockKey* key, int textHeight, int subIndex, int a, int b, int c, int d, int e,
                                 double* max, double* min, int* labelCount) {
    // Slot 0 of the range arrays belongs to the main chart, so the sub charts use 1 to 6 directly,
    // while the count of them is compared with subIndex - 1.
    if (!max || !min || subIndex < 1 || subIndex > 6 || subIndex - 1 >= GetSubChartCount()) return;
    CTAIndicator* ind = GetSubChartIndicator(subIndex);
    if (!ind) return;
    auto price = GetPriceSeries();
    // Set before the indicator is asked, so a chart without bars still has a range of non-zero
    // height to map with.
    m_chartMax[subIndex] = 1.0;
    m_chartMin[subIndex] = -1.0;
    double step = 0.0;
    // Without bars the unit range stands (the caller's start values are no
    // range).
    if (!price || price->GetLead() + price->GetShown() == 0) return;
    // The whole slot range is passed, blank slots included, not just the bars shown.
    ind->CalcValueRange(key, price->GetLead(), price->GetLead() + price->GetSlots() - 1, a, b, c, d, textHeight, e,
                        GetFrequency(key), max, min, &step, labelCount);
    // For this indicator a span of 2 or less is fixed at -1 to 1, which the range arrays already
    // hold from above; the decimals are left as they were.
    if (ind->GetId() == 1031 && *max - *min <= 2.0) {
        *max = 1.0;
        *min = -1.0;
        return;
    }
    // The volume range is shared state: this indicator's result replaces what CalcMainChartRangeAt
    // gathered from the bars.
    if (ind->GetId() == 2001) {
        m_volMax = *max;
        m_volMin = *min;
    }
    m_chartDecimals[subIndex] = DecimalsOf(step) + 1;
    m_chartMax[subIndex] = *max;
    m_chartMin[subIndex] = *min;
}

BOOL CTAObj::CalcMAStartMarks(int left, int, int right, int, int candleWidth) {
    auto price = GetPriceSeries();
    if (!price) return FALSE;
    const int first = price->GetLead(), last = price->GetLead() + price->GetSlots() - 1;
    const int end = price->GetLead() + price->GetShown();
    if (end == 0) return FALSE;
    // The same insets as in GetBarAreaRect, so the marks stand under the candles they belong to.
    RECT x{left + 1, 0, right - 1, 0};
    if (candleWidth > 0) {
        x.left = left + 1 + candleWidth / 2;
        x.right = right - 1 + candleWidth / 2 - candleWidth;
    }
    const int w = candleWidth < 2 ? 1 : CalcBarWidth(x.right - x.left, price->GetSlots());
    const int half = w / 2;
    m_maMarks.clear();
    for (const auto& ind : m_mainIndicators) {
        if (!ind) continue;
        const int id = ind->GetId();
        if (!((id >= 3001 && id <= 3008) || id == 3010 || id == 3011)) continue;
        const int period = ind->GetParam(0);
        // An average whose period does not fit between the first and the last slot gets no mark.
        if (!(first < last - period)) continue;
        auto mark = std::make_shared<MAStartMark>();
        mark->id = id;
        mark->period = period;
        // The first bar that enters the newest shown average value. With lead 20, 100 shown and
        // period 10, end is 120 and the mark stands at bar 110, as bars 110 to 119 are averaged. A
        // position left of the plot is cut off by the clip in DrawMAStartMarks.
        mark->x = XOfBar(x, end - period, first, last);
        mark->left = mark->x - half;
        mark->right = mark->x + half;
        mark->colour = GetColor(id == 3010 ? 229 : id == 3011 ? 240 : 215 + (id - 3001));
        m_maMarks.push_back(mark);
    }
    return TRUE;
}

void CTAObj::DrawMAStartMarks(CDC* dc, const RECT& plot) const {
    if (!dc || IsRectEmpty(&plot)) return;
    const int saved = dc->SaveDC();
    // The clip holds for these marks alone; RestoreDC takes it away again.
    dc->IntersectClipRect(plot.left, plot.top, plot.right, plot.bottom);
    for (const auto& mark : m_maMarks) {
        if (!mark) break;
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, mark->colour);
        CPen* old = dc->SelectObject(&pen);
        // Two lines run from a tip 8 pixels above the bottom edge to both sides of the candle.
        dc->MoveTo(mark->x, plot.bottom - 8);
        dc->LineTo(mark->left, plot.bottom);
        dc->MoveTo(mark->x, plot.bottom - 8);
        dc->LineTo(mark->right, plot.bottom);
        // The pen must leave the device context before its destructor deletes it at the end of the
        // round.
        dc->SelectObject(old);
    }
    dc->RestoreDC(saved);
}

BOOL CTAObj::FindHighLowBars(const CTADataSeries* series, CStockKey* key, int from, int, int count, int kind) {
    if (!series || !key || !series->GetBars()) return FALSE;
    const bool closes = kind == 0 || kind == 4;
    if (!closes && kind != 1 && kind != 2) return FALSE;
    const QVHistData* bars = series->GetBars();
    const int type = key->GetSymbolType(), subType = key->GetSubType();
    // The search ends at the newest shown bar, and `count` can shorten it further.
    const int end = std::min(series->GetLead() + series->GetShown() - 1, count - 1);
    int high = -1, low = -1;
    for (int i = std::max(from, 0); i <= end; ++i) {
        const QVHistData& b = bars[i];
        // All four prices must be valid, even where just the close is compared, so a half-filled
        // bar cannot win.
        if (!IsValidQuoteValue(b.close, type, subType) || !IsValidQuoteValue(b.open, type, subType) ||
            !IsValidQuoteValue(b.high, type, subType) || !IsValidQuoteValue(b.low, type, subType))
            continue;
        const int hv = closes ? b.close : b.high, lv = closes ? b.close : b.low;
        // The comparison includes equality, so among equal highs or lows the newest bar is marked.
        if (high < 0 || hv >= (closes ? bars[high].close : bars[high].high)) high = i;
        if (low < 0 || lv <= (closes ? bars[low].close : bars[low].low)) low = i;
    }
    // Stored even when nothing was found: the -1 then makes PlaceHighLabel and PlaceLowLabel fail
    // instead of using a bar of an earlier search.
    m_highBar = high;
    m_lowBar = low;
    return high >= 0 && low >= 0;
}

// Adds to the caller's counts without clearing them, so they must start at 0. The slots are
// months, days, hours, half hours, quarter hours, five minutes and minutes, in this order.
BOOL CTAObj::CountTimeUnits(int counts[7]) const {
    auto price = GetPriceSeries();
    const QVHistData* bars = price ? price->GetBars() : nullptr;
    if (!bars || !counts) return FALSE;
    int prevDay = -1;
    int lastHour = -1, last30 = -1, last15 = -1, last5 = -1, lastMinute = -1;
    for (int i = price->GetLead(); i < price->GetSpanEnd(); ++i) {
        const QVHistData& b = bars[i];
        if (b.tradeDate <= 0 || b.open <= 0 || b.high <= 0 || b.low <= 0 || b.close <= 0) continue;
        const int day = b.date > 0 ? b.date : b.tradeDate;
        if (day != prevDay) {
            // The first bar of a day counts as a day, and as a month if the month number changed,
            // but not as any smaller unit. prevDay starts at -1, so the first valid bar counts as
            // both.
            ++counts[1];
            if (day / 100 % 100 != prevDay / 100 % 100) ++counts[0];
            prevDay = day;
            continue;
        }
        if (b.time == -1) continue;
        if (b.time / 10000 != lastHour / 10000) {
            ++counts[2];
            lastHour = b.time;
        }
        const int minute = b.time / 100 % 100;
        // A unit is counted when the minute is a multiple of it and differs from the one counted
        // last, so several bars in the same minute count once. A bar at 93000 has minute 30 and
        // can count for 30, 15 and 5 alike.
        const auto step = [&](int every, int& last, int slot) {
            if (minute % every == 0 && minute != last / 100 % 100) {
                ++counts[slot];
                last = b.time;
            }
        };
        step(30, last30, 3);
        step(15, last15, 4);
        step(5, last5, 5);
        if (minute != lastMinute / 100 % 100) {
            ++counts[6];
            lastMinute = b.time;
        }
    }
    return TRUE;
}

// ---- candle geometry ---------------------------------------------------------------------------

int CTAObj::CalcBarWidth(int width, int bars) {
    if (width <= 0 || bars <= 0) return 0;
    int w = width / bars;
    // An odd width gives the candle a centre pixel for its wick with equal sides. Widths above 3
    // lose two more pixels as a gap to the neighbour: 12 pixels per bar become 11 and then 9.
    if (w % 2 == 0) w -= 1;
    if (w > 3) w -= 2;
    return w;
}

// Insets the area by half a candle on both sides. For odd widths the larger half goes to the
// right: width 9 takes 4 on the left and 5 on the right, besides the one-pixel border.
RECT CTAObj::GetPlotRect(RECT area, int candleWidth) {
    return RECT{area.left + 1 + candleWidth / 2, area.top, area.right - 1 - (candleWidth - candleWidth / 2),
                area.bottom - 1};
}

void CTAObj::CalcCandleRect(const QVHistData& bar, int left, int top, int right, int bottom, double topValue,
                            double bottomValue, RECT* body, int* highY, int* lowY, BOOL logScale) {
    const bool lg = logScale != FALSE;
    if (body) {
        const int yo = YOfValue(bar.open, left, top, right, bottom, topValue, bottomValue, lg);
        // Open and close are ordered by pixel and not by price, so the body is upright for rising
        // and falling bars and on an inverted scale too. Equal prices give a body of height 0.
        const int yc = YOfValue(bar.close, left, top, right, bottom, topValue, bottomValue, lg);
        *body = RECT{left, std::min(yo, yc), right, std::max(yo, yc)};
    }
    if (highY) *highY = YOfValue(bar.high, left, top, right, bottom, topValue, bottomValue, lg);
    if (lowY) *lowY = YOfValue(bar.low, left, top, right, bottom, topValue, bottomValue, lg);
}

void CTAObj::CalcTailRect(RECT area, int first, int last, int candleWidth, RECT* out) const {
    if (!out) return;
    *out = area;
    auto price = GetPriceSeries();
    if (!price) return;
    const RECT plot = GetPlotRect(area, candleWidth);
    const int w = candleWidth <= 1 ? 1 : CalcBarWidth(plot.right - plot.left, last - first + 1);
    const int shown = price->GetShown();
    // The area starts at the left edge of the bar before the newest shown one, or at bar 0 when a
    // single bar is shown, and reaches to the right edge.
    if (shown > 0) out->left = XOfBar(plot, shown == 1 ? 0 : shown - 2, 0, price->GetSlots()) - w / 2;
}

// `last` is the last slot, blank ones included, while `end` is one past the newest shown bar; the
// two differ when the chart has blank slots.
BOOL CTAObj::GetVisibleRange(int* first, int* last, int* end) const {
    auto price = GetPriceSeries();
    const auto set = [](int* p, int v) {
        if (p) *p = v;
    };
    if (!price) {
        set(first, -1);
        set(last, -1);
        set(end, -1);
        return FALSE;
    }
    set(first, price->GetLead());
    set(last, price->GetLead() + price->GetSlots() - 1);
    set(end, price->GetShown() + price->GetLead());
    return TRUE;
}

void CTAObj::GetHighLabelRect(int* l, int* t, int* r, int* b) const {
    if (l) *l = m_rcHighLabel.left;
    if (t) *t = m_rcHighLabel.top;
    if (r) *r = m_rcHighLabel.right;
    if (b) *b = m_rcHighLabel.bottom;
}

void CTAObj::GetLowLabelRect(int* l, int* t, int* r, int* b) const {
    if (l) *l = m_rcLowLabel.left;
    if (t) *t = m_rcLowLabel.top;
    if (r) *r = m_rcLowLabel.right;
    if (b) *b = m_rcLowLabel.bottom;
}

// ---- the cross-hair's read-out ---------------------------------------------------------------

void CTAObj::CalcCursorReadout(CStockKey* key, CDC*, int slot, double value, int date, int time, int first,
                               int last, int area, const RECT& areaRect, int valueX, int dateBaseY, CFont*,
                               int stateA, int stateB, CString* valueText, CString* dateText, POINT* valuePos,
                               POINT* datePos) {
    // The read-out belongs to the K-line charts, whose settings the host
    // binds through SetChartSettings.
    if (!key || !m_hasSettings) return;
    // The cursor state is stored before the checks below, so it changes even when no text can be
    // made for the position.
    m_cursorValue = value;
    SetCursorArea(area);
    m_rcCursorArea = areaRect;
    m_cursorState[0] = stateA;
    m_cursorState[1] = stateB;
    auto price = GetPriceSeries();
    const QVHistData* bars = price ? price->GetBars() : nullptr;
    if (!bars || area < 0) return;
    const int f = GetFrequency(key);
    int shownDate = date, shownTime = time;
    // The position's date and time are replaced by those of the bar they fall in. For ticks `time`
    // is a sequence number, and the clock time comes from the bar found.
    const int i = FindBarByTime(f, date, time, bars, price->GetShown() + price->GetLead());
    if (i >= 0) {
        shownDate = bars[i].date >= 1 ? bars[i].date : bars[i].tradeDate;
        shownTime = bars[i].time;
    }
    CString text;
    int y = 0;
    if (area == 0) {
        // The same swap as in CalcPriceScaleAt; without it the read-out would move against the
        // candles on an inverted scale.
        const double top = m_invertScale ? m_chartMin[0] : m_chartMax[0];
        const double bottom = m_invertScale ? m_chartMax[0] : m_chartMin[0];
        char buf[128];
        // Values are held as whole numbers and divided by the key's decimals: 12345 with 2
        // decimals and m_chartDecimals 3 reads 123.450. The clamp keeps the precision within what
        // the buffer is meant for.
        std::snprintf(buf, sizeof buf, "%.*f", std::clamp(m_chartDecimals[0], 0, 12),
                      value / std::pow(10.0, std::max(key->GetDecimalPt(), 0)));
        text = buf;
        y = YOfValue(value, areaRect.left, areaRect.top, areaRect.right, areaRect.bottom, top, bottom, m_bLogScale);
    } else if (area <= 6 && area <= GetSubChartCount()) {
        CTAIndicator* ind = GetSubChartIndicator(area);
        if (!ind) return;
        // A sub chart maps values through its indicator, which may scale differently from the main
        // chart.
        y = ind->YOfValue(areaRect.left, areaRect.top, areaRect.right, areaRect.bottom, value);
        if (ind->GetPointCount() == 0) text.LoadString(41169);
        else ind->FormatValueText(key, f, value, &text, FALSE);
    } else {
        // An area beyond the existing sub charts leaves the texts and positions as the caller set
        // them.
        return;
    }
    if (valueText) *valueText = text;
    if (valuePos) *valuePos = POINT{valueX, y};
    CString when;
    // Splits a date kept as a decimal number: 20240315 gives 2024, 3 and 15.
    const int yy = shownDate / 10000, mm = shownDate / 100 % 100, dd = shownDate % 100;
    char buf[64];
    if (shownDate == 0) when.LoadString(41169);
    else {
        // The text is as fine as the bar: the year, the month or the day, and for ticks and
        // minutes the day with the clock, so 20240315 and 93015 read 03/15 09:30.
        if (f == 16) std::snprintf(buf, sizeof buf, "%d", yy);
        else if (f == 14 || f == 15) std::snprintf(buf, sizeof buf, "%d/%02d", yy, mm);
        else if (tafreq::IsDWM(f) || tafreq::IsAdjustDWM(f)) std::snprintf(buf, sizeof buf, "%d/%02d/%02d", yy, mm, dd);
        else std::snprintf(buf, sizeof buf, "%02d/%02d %02d:%02d", mm, dd, shownTime / 10000, shownTime / 100 % 100);
        when = buf;
    }
    if (dateText) *dateText = when;
    // The date is placed at the centre of the slot as XOfBar gives it for areaRect, 2 pixels below
    // the base line.
    if (datePos) *datePos = POINT{XOfBar(areaRect, slot, first, last), dateBaseY + 2};
}
