// CTATLBObj: slot and value mappings, the value range and price marks of the
// main chart, the date axis, and the drawing of the lines, the caption and
// the title line.
#include "chart/tatlbobj.h"

#include "common/paint/chartvalueformat.h"
#include "common/paint/colorset.h"
#include "common/paint/texthelpers.h"
#include "common/stock/quotecheck.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "zirevu/exchauth.h"
#include "chartwndutil.h"
#include "tlbfreq.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Colour entries.
constexpr int kChartBack = 0;
constexpr int kBackground = 20;
constexpr int kText = 21;
constexpr int kRise = 28;
constexpr int kFall = 29;
constexpr int kGrid = 73;
constexpr int kLimitUpText = 347;
constexpr int kLimitUpBack = 31;
constexpr int kLimitDownText = 348;
constexpr int kLimitDownBack = 33;
constexpr int kSymbolName = 24;
constexpr int kEndOfDayMark = 546;
constexpr int kDelayedMark = 545;
constexpr int kClosedMark = 547;
constexpr int kHaltMark = 470;
constexpr BYTE kDotted = 170;

// String ids.
constexpr UINT kOpenLabel = 41051;
constexpr UINT kHighLabel = 41052;
constexpr UINT kLowLabel = 41053;
constexpr UINT kCloseLabel = 41054;
constexpr UINT kCurrencyUnit = 46012;
constexpr UINT kPointUnit = 46013;
constexpr UINT kDateLabel = 41057;
constexpr UINT kVolumeLabel = 41058;
constexpr UINT kDayTimeFormat = 41200;        // day, hour, minute
constexpr UINT kDayTimeSecFormat = 41201;     // day, hour, minute, second
constexpr UINT kMonthDayTimeFormat = 41202;   // month, day, hour, minute
constexpr UINT kNoBarText = 41203;
constexpr UINT kMonthDayFormat = 41204;       // month, day (or year, month)
constexpr UINT kYearFormat = 41205;
constexpr UINT kDateFormat = 43760;           // year, month, day
constexpr UINT kLineCountLabel = 47375;
constexpr UINT kTradeLabel = 39001;

// An id without a string resource leaves the fresh CString as it is, so the caller gets empty text
// and not an error.
CString Res(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The format usually comes from the string table, so a translated text may hold int conversions
// only, four at most; printf ignores the arguments a shorter format doesn't use. Text beyond 95
// characters is cut.
CString Fmt(const CString& format, int a, int b = 0, int c = 0, int d = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format.GetString(), a, b, c, d);
    return CString(buf);
}

CString Fmt(const char* format, int a, int b = 0, int c = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return CString(buf);
}

// IntersectRect counts neither empty rectangles nor shared edges as an overlap: a rectangle ending
// at 10 and one starting at 10 do not meet, so labels may touch.
bool Meets(const RECT& a, const RECT& b) {
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

// If the metrics can't be read, the zeroed struct gives 0 and the result is raised to 1, so rows
// built from it never have zero height.
int TextHeight(CDC* dc) {
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    return std::max(static_cast<int>(tm.tmHeight), 1);
}

int TextWidth(CDC* dc, const CString& s) { return static_cast<int>(dc->GetTextExtent(s).cx); }

// A negative digit count is read as 0, which keeps the divisor of a price at 1 or more.
double Pow10(int d) { return std::pow(10.0, std::max(d, 0)); }

} // namespace

// ---- mappings ----------------------------------------------------------------------------------------

RECT CTATLBObj::PlotRect(const RECT& area, int gap) {
    // Leaves out the frame's pixel on the left, right and bottom; the top row stays part of the
    // plot.
    RECT r{area.left + 1, area.top, area.right - 1, area.bottom - 1};
    if (gap > 0) {
        r.left += gap / 2;
        // The right side takes the odd pixel, so the whole gap is used up: a gap of 5 moves left
        // by 2 and right by 2 - 5 = -3.
        r.right += gap / 2 - gap;
    }
    return r;
}

// Gives the centre of a slot. The slot width is a whole number of pixels, so the remainder stays
// empty at the right: 100 pixels for 30 slots make slots of 3, and the third slot is centred at 3
// * 2.5 = 7. With more slots than pixels the slot is 0 and all indexes fall on plot->left.
int CTATLBObj::IndexToX(const RECT* plot, int index, int first, int last) {
    if (!plot || first < 0 || last < 0 || last < first) return 0;
    const int slot = (plot->right - plot->left) / (last - first + 1);
    return static_cast<int>(plot->left + slot * (index - first + 0.5));
}

// Counts slots from the left edge of the plot, so the caller has to add the first visible index.
// The result is not clamped: with 100 pixels and 30 slots, x = 95 lies in the unused remainder and
// gives 31.
int CTATLBObj::XToIndex(const RECT* plot, int x, int count) {
    if (!plot || count <= 0) return 0;
    const int slot = (plot->right - plot->left) / count;
    if (slot <= 0) return 0;
    return static_cast<int>(static_cast<double>(x - plot->left) / slot);
}

// Measures from the top down: on a plot from 0 to 200 with max 110 and min 90, the value 105 gives
// 200 * 5 / 20 = 50. Passing max and min swapped turns the scale upside down, and the same value
// gives 150; CalcPriceMarks relies on this.
int CTATLBObj::ValueToY(double v, const RECT* plot, double max, double min, BOOL log) {
    if (!plot) return 0;
    // All three values must be positive to have a logarithm; otherwise the linear formula is used.
    if (log && v > 0 && max > 0 && min > 0) {
        v = std::log(v);
        max = std::log(max);
        min = std::log(min);
    }
    // An empty value range would divide by zero, so its values go to the top edge.
    if (max == min) return plot->top;
    return static_cast<int>(plot->top + (plot->bottom - plot->top) * (max - v) / (max - min) + 0.5);
}

// Inverse of ValueToY, without its rounding. On a log scale it interpolates between the logarithms
// and converts back; a plot without height gives min.
double CTATLBObj::YToValue(const RECT* plot, int y, double max, double min, BOOL log) {
    if (!plot || plot->bottom == plot->top) return min;
    if (log && max > 0 && min > 0) {
        const double lmax = std::log(max), lmin = std::log(min);
        return std::exp(lmin + (plot->bottom - y) * (lmax - lmin) / (plot->bottom - plot->top));
    }
    return min + (plot->bottom - y) * (max - min) / (plot->bottom - plot->top);
}

// Leaves a quarter of the slot, at least one pixel, between neighbouring lines: 300 pixels for 30
// lines give slots of 10 and lines of 8. Slots of 1 or 2 pixels have no room for a space and are
// filled whole.
int CTATLBObj::FitLineWidth(int plotWidth, int n) {
    if (n <= 0) return 1;
    const int slot = plotWidth / n;
    if (slot <= 2) return std::max(slot, 1);
    return std::max(slot - std::max(slot / 4, 1), 1);
}

// ---- value range and price marks --------------------------------------------------------------------

void CTATLBObj::CalcMainRange(CStockKey* key, KChartViewSettings* settings, const RECT& chart, int lastVisible,
                              double* high, double* low, BOOL reset, BOOL flag, BOOL logScale) {
    // high and low go in as the starting range and come back widened and padded. When one of these
    // conditions stops the calculation, they and the members keep their previous values.
    if (m_lines.empty() || !m_hasHist || !key || !key->IsQuoteValid() || IsRectEmpty(&chart)) return;
    // The reset touches only the remembered range. Its extreme values make the test against
    // m_high[0] and m_low[0] below succeed, so the steady range is taken anew.
    if (reset) {
        m_high[0] = -100000000.0;
        m_low[0] = 1000000000.0;
    }
    const int first = std::max(m_firstVisible, 0);
    // The window may reach past the newest line, so the loop ends at the shorter of window and
    // line count.
    const int end = std::min(first + m_slots, GetLineCount());
    double hi = *high, lo = *low;
    // Stays at -1 when no visible line has positive prices; DrawTitle raises it to 0 before using
    // it as the volume scale.
    m_volumeHigh = -1.0;
    for (int i = first; i < end; ++i) {
        const TLBLine& l = m_lines[static_cast<size_t>(i)];
        if (l.high > 0 && l.low > 0) m_volumeHigh = std::max(m_volumeHigh, l.volume);
        // kNoValue is a marker and not a price; it must be left out before the comparisons or it
        // would enter the range.
        if (l.Top() == TLBLine::kNoValue || l.Bottom() == TLBLine::kNoValue) continue;
        hi = std::max(hi, l.Top());
        lo = std::min(lo, l.Bottom());
    }
    // Today's limit prices widen a daily chart that shows the newest line.
    const int f = GetFrequency(key);
    if (tlbfreq::IsDailyKind(f) && key->GetSymbolType() == 1) {
        const int up = key->GetField(10), down = key->GetField(11);
        // Searches back from the newest bar, because bars without a valid trade date may stand at
        // the end.
        int newest = 0;
        for (auto it = m_hist.rbegin(); it != m_hist.rend(); ++it)
            if (IsValidPositive(it->tradeDate)) {
                newest = it->tradeDate;
                break;
            }
        // The limits count only if both are present, the history reaches m_lastHistDate and the
        // view extends to the last bar; a view scrolled back keeps the range of its own lines.
        if (up > 0 && down > 0 && !QVIsMissing(up) && !QVIsMissing(down) && newest >= m_lastHistDate &&
            lastVisible >= m_totalBars) {
            if (static_cast<int>(hi) < up) hi = up;
            if (static_cast<int>(lo) > down) lo = down;
        }
    }
    if (hi == -100000000.0 || lo == 100000000.0) return;
    // The range is refitted only when the visible values reach an edge of the last padded range,
    // so small scrolls leave the scale still. Lines from 50 to 100 are padded to 48.5 and 101.5: a
    // new high of 101 changes nothing, while 102 refits.
    if (m_high[0] <= hi || m_low[0] >= lo) {
        m_steadyHigh = hi;
        m_steadyLow = lo;
    }
    // The padding starts from the unpadded steady values. Starting from m_high[0] and m_low[0]
    // would add a new margin at each call and the scale would keep growing.
    double h = m_steadyHigh, l = m_steadyLow;
    CalcPriceMarks(key, settings, chart, &h, &l, flag, logScale);
    m_high[0] = h;
    m_low[0] = l;
    *high = h;
    *low = l;
}

void CTATLBObj::CalcPriceMarks(CStockKey* key, KChartViewSettings* settings, const RECT& chart, double* high,
                               double* low, BOOL, BOOL logScale) {
    (void)settings;
    // Cleared before the checks, so an early return leaves no marks of another symbol or range
    // behind.
    m_priceMarks.clear();
    if (!key || !key->IsQuoteValid()) return;
    const int h = m_axisFontHeight;
    const int d = std::max(key->GetDecimalPt(), 0);
    const int type = key->GetSymbolType();
    // The price tick can depend on the price level, so it is looked up at the top of the range;
    // type 17 uses the tick at price 1.
    int s = type == 17 ? key->FindSpread(1) : key->FindSpread(static_cast<int>(*high));
    // The tick is a factor of the label step and must be at least 1.
    if (s <= 0) s = 1;
    if (chart.bottom - chart.top < h || *high == 0 || *low == 0) return;
    // Both the pixel scale k and the rectangle used for the marks end at this row, so the spacing
    // worked out below holds for the drawn positions.
    const int bottom = chart.bottom - 1;
    // Adds ten and does not round: 93 becomes 103. The marks of this type are multiples of ten, as
    // set by the step below.
    if (type == 17 && static_cast<long long>(*high) % 10 != 0) *high += 10;
    double p;
    const double span = *high - *low;
    // Small ranges get a relatively wider margin at both ends: a span of 8 gets 4, a span of 30
    // gets 3 and a span of 200 gets 6. A flat range gets one price tick instead, so that high and
    // low differ before the division by their distance.
    if (span > 0) p = span * (span < 10 ? 0.5 : span < 40 ? 0.1 : 0.03);
    else p = std::max(key->FindSpread(1), 1);
    *high += p;
    // The low end is lowered only if it stays at 0 or above, so the axis shows no negative prices;
    // the high end has its margin in either case.
    if (*low - p >= 0) *low -= p;
    // High prices with a fine tick are labelled in whole units. With two decimals, a tick of 1 and
    // a low of 150000 (1500.00), both tests hold and the tick becomes 100. Types 17 and 6 keep
    // their tick.
    if (type != 17 && type != 6 && *low / s >= 10000 && *low / Pow10(d) > 1000) s = static_cast<int>(s * Pow10(d));
    // Pixels taken by one price tick.
    const double k = (bottom - chart.top) * static_cast<double>(s) / (*high - *low);
    // Written as a negation so that a NaN from the division is caught along with zero and negative
    // values.
    if (!(k > 0)) return;
    // The smallest multiple of the tick that leaves a label its height plus 4 pixels. With 200
    // pixels for a range of 1000 and a tick of 5, k is 1; a height of 12 needs 16 ticks, so the
    // step is 80, which is 16 pixels.
    long long step = static_cast<long long>(std::ceil((h + 4) / k)) * s;
    // Rounds up, since rounding down would bring the labels closer than their height: 24 becomes
    // 30.
    if (type == 17 && step % 10 != 0) step = (step / 10 + 1) * 10;
    if (step <= 0) return;
    // Label decimals: those of the price tick.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", s / Pow10(d));
    CString tick(buf);
    // A tick of 5 with two decimals prints as 0.050000 and is trimmed to 0.05, two decimals. A
    // whole tick such as 10.000000 stops at its point and becomes "10.", which counts as none, so
    // the zeros before the point are kept.
    tick.TrimRight('0');
    const int point = tick.Find('.');
    const int labelDecimals = point < 0 ? 0 : tick.GetLength() - point - 1;
    // One digit more than the axis labels. FormatAreaValue uses all of them, while DrawPriceAxis
    // takes the extra one off again.
    m_decimals = labelDecimals + 1;
    RECT r{chart.left, chart.top, chart.right, bottom};
    // Starts at the highest multiple of the step within the range, so labels are round values
    // whatever the range: a high of 1030 with a step of 80 starts at 960. A mark exactly on the
    // low end is left out.
    for (long long v = static_cast<long long>(*high) / step * step; v > *low; v -= step) {
        TLBPriceMark mark;
        // Upside down the low stands at the top.
        mark.y = m_inverted ? ValueToY(static_cast<double>(v), &r, *low, *high, logScale)
                            : ValueToY(static_cast<double>(v), &r, *high, *low, logScale);
        FormatPrice(key, &mark.text, static_cast<int>(v), labelDecimals);
        m_priceMarks.push_back(mark);
    }
    // Drawing has to map values with this padded range, the same one the marks were placed with;
    // otherwise lines and labels would not agree.
    m_high[0] = *high;
    m_low[0] = *low;
}

// Prices are integers scaled by the symbol's decimals. The text is cut and not rounded: 12345 with
// two decimals prints as 123.450000 and gives 123.4 for one decimal. Zero decimals also remove the
// point.
void CTATLBObj::FormatPrice(CStockKey* key, CString* out, int value, int decimals) {
    if (!out) return;
    const int d = key ? std::max(key->GetDecimalPt(), 0) : 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", value / Pow10(d));
    CString text(buf);
    const int point = text.Find('.');
    if (point >= 0) text = text.Left(decimals > 0 ? point + 1 + decimals : point);
    *out = text;
}

// Area 0 is the main chart and area n belongs to sub indicator n - 1. FALSE means that out was not
// written. Unlike FormatPrice, the main chart's text is rounded to m_decimals.
BOOL CTATLBObj::FormatAreaValue(CStockKey* key, int area, double v, CString* out) const {
    if (!out || area < 0 || area >= kAreas) return FALSE;
    if (area > 0) {
        // A sub chart's value in its indicator's own format.
        CTAIndicator* ind = GetSubIndicator(area - 1);
        if (!ind) return FALSE;
        ind->FormatValueText(key, GetFrequency(key), v, out, FALSE);
        return TRUE;
    }
    const int d = key ? std::max(key->GetDecimalPt(), 0) : 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::max(m_decimals, 0), v / Pow10(d));
    *out = buf;
    return TRUE;
}

// ---- date axis ---------------------------------------------------------------------------------------

void CTATLBObj::CalcDateAxis(CDC* dc, int first, int last, int freq, const RECT& plot, CFont* font) {
    // Emptied before the checks, so a frequency outside 1 to 22 or a chart without lines ends up
    // with no marks.
    m_dateMarks.clear();
    if (!dc || freq < 1 || freq > 22 || m_lines.empty()) return;
    const int lastLine = GetLineCount() - 1;
    // Limits only the lines that are read. IndexToX below still gets the unclipped first and last,
    // so the labels stay under their lines when the right part of the chart is empty.
    const int from = std::min(first, lastLine), to = std::min(last, lastLine);
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    const bool intraday = (freq >= 1 && freq <= 6) || (freq >= 17 && freq <= 19);
    // Blank space added to the right of each label's rectangle, which keeps the next label at a
    // distance through the overlap test.
    const int gap = TextWidth(dc, intraday ? "9" : "99");
    int lastDate = 0, lastTime = 0, lastPriority = -1;
    int prevDate = 0;
    // Tries to add a label centred on x and reports whether it was kept. A label that would start
    // left of the plot is moved in; one whose text and gap pass the right edge is refused.
    auto place = [&](int x, const CString& text, bool bold, int priority) -> bool {
        const int w = TextWidth(dc, text);
        int left = x + w / 2 > plot.right ? plot.right - w : std::max(static_cast<int>(plot.left), x - w / 2);
        RECT r{left, plot.top, left + gap + w, plot.bottom};
        if (r.right > plot.right) return false;
        if (!m_dateMarks.empty() && Meets(r, m_dateMarks.back().rect)) {
            // On intraday charts a more important label pushes out the one before it: a day label
            // (1) replaces an hour (0) it overlaps, but an hour never replaces a day. On other
            // charts the earlier label stays.
            if (!intraday || priority <= lastPriority) return false;
            m_dateMarks.pop_back();
        }
        for (const TLBDateMark& m : m_dateMarks)
            if (Meets(r, m.rect)) return false;
        m_dateMarks.push_back(TLBDateMark{x, text, bold, r});
        lastPriority = priority;
        return true;
    };
    for (int i = from; i < to; ++i) {
        const TLBLine& l = m_lines[static_cast<size_t>(i)];
        // Lines without a date are passed over and do not count as the previous line either.
        if (l.endTradeDate == 0) continue;
        const int date = l.endTradeDate, time = l.endTime;
        // Dates are packed as yyyymmdd: 20240315 splits into 2024, 3 and 15.
        const int y = date / 10000, mo = date / 100 % 100, dd = date % 100;
        const int x = IndexToX(&plot, i, first, last);
        CString text;
        bool bold = false;
        int priority = 0;
        // lastDate stays 0 until a first label is recorded; that one is written with its fuller
        // date, since nothing to its left gives the context.
        const bool firstLabel = lastDate == 0;
        // One label per month. The test against prevDate allows a month only at its first line, so
        // if that label had no room it is not retried in the middle of the month. A new year has
        // no such test and its label is tried again at the next line.
        if (freq == 8 || freq == 11) {
            if (firstLabel) text = Fmt("%04d/%02d/%02d", y, mo, dd);
            else if (mo == lastDate / 100 % 100) text.Empty();
            else if (y == lastDate / 10000) text = prevDate / 100 % 100 == mo ? CString() : Fmt("%02d", mo);
            else {
                text = Fmt("%04d/%02d", y, mo);
                bold = true;
            }
        } else if (freq == 9 || freq == 10 || (freq >= 12 && freq <= 16)) {
            // After the first label only a change of year is marked. The year must differ from
            // both the last label and the previous line, so a label that didn't fit is not moved
            // to a later line of that year.
            if (firstLabel)
                text = freq == 9 || freq == 12 ? Fmt("%04d/%02d/%02d", y, mo, dd)
                       : freq == 16            ? Fmt("%04d", y)
                                               : Fmt("%04d/%02d", y, mo);
            else if (y != lastDate / 10000 && y != prevDate / 10000)
                text = Fmt("%04d", y);
        } else if (freq == 7 || freq >= 20) {
            if (firstLabel) text = Fmt(Res(kMonthDayTimeFormat), mo, dd, time / 10000, time / 100 % 100);
            else if (date / 10000 != lastDate / 10000) {
                text = Fmt("%04d/%02d", y, mo);
                bold = true;
            } else if (date % 10000 != lastDate % 10000) {
                text = Fmt(Res(kMonthDayFormat), mo, dd);
            }
        } else {
            // Weights for the replacement in place: the first label and a new year get 2, a new
            // day 1 and an hour 0. Times are packed as hhmmss, so 93015 / 10000 gives the hour 9.
            priority = 2;
            if (firstLabel) text = Fmt(Res(kMonthDayTimeFormat), mo, dd, time / 10000, time / 100 % 100);
            else if (y != lastDate / 10000) {
                text = Fmt("%04d/%02d", y, mo);
                bold = true;
            } else if (date % 10000 == lastDate % 10000 && time / 10000 != lastTime / 10000) {
                text = Fmt("%02d", time / 10000);
                priority = 0;
            } else if (dd != prevDate % 100) {
                text = Fmt(Res(kMonthDayFormat), mo, dd);
                bold = true;
                priority = 1;
            }
        }
        if (!text.IsEmpty()) {
            const bool kept = place(x, text, bold, priority);
            // Intraday, a refused label counts as shown, so a dropped 10 o'clock is not attempted
            // again at the next line of that hour. On other charts lastDate moves only with labels
            // that were kept.
            if (kept || intraday) {
                lastDate = date;
                lastTime = time;
            }
        }
        prevDate = date;
    }
    if (old) dc->SelectObject(old);
}

// ---- price axis --------------------------------------------------------------------------------------

void CTATLBObj::DrawPriceAxis(CDC* dc, CStockKey* key, const RECT& plot, const RECT& axis, BOOL grid,
                              COLORREF colour, CFont* font) {
    if (!dc || !key) return;
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    const int th = TextHeight(dc);
    // The font has to be selected before its height can be measured, so this early exit must put
    // the old one back as well.
    if (plot.bottom - plot.top < th) {
        if (old) dc->SelectObject(old);
        return;
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(colour);
    RECT previous{};
    const int labelDecimals = m_decimals - 1 >= 2 ? m_decimals - 1 : 0;
    for (const TLBPriceMark& m : m_priceMarks) {
        // Drawn before the label checks: a mark whose label is skipped because it overlaps still
        // gets its grid line.
        if (grid) CDrawFunc::DrawArtLine(dc, plot.left, m.y, plot.right, m.y, kDotted, Color(kGrid), Color(kBackground));
        RECT r{axis.left + 2, m.y - th / 2, axis.right, m.y - th / 2 + th};
        if (r.bottom > axis.bottom) break;
        // previous changes only when a label is drawn, so each label is compared with the last
        // visible one and not with one that was skipped.
        if (!IsRectEmpty(&previous) && Meets(r, previous)) continue;
        CString text = m.text;
        // In this mode the label is worked out from the mark's pixel row and not taken from the
        // mark, so it can differ slightly from the round value because of pixel rounding.
        if (m_valueLabels) FormatPrice(key, &text, static_cast<int>(YToValue(&plot, m.y, m_high[0], m_low[0], m_logScale)),
                                       labelDecimals);
        dc->DrawText(text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        previous = r;
    }
    if (old) dc->SelectObject(old);
}

// ys holds pixel rows and not values, so each label is calculated back from its row with the range
// in m_high[area] and m_low[area]. That range must already belong to the same plot rectangle.
void CTATLBObj::DrawSubPriceAxis(CDC* dc, CStockKey* key, int area, const RECT& plot, const RECT& axis,
                                 const std::vector<int>& ys, BOOL grid, COLORREF colour, CFont* font) {
    if (!dc || !key || area < 1 || area >= kAreas) return;
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    const int th = TextHeight(dc);
    if (plot.bottom - plot.top < th) {
        if (old) dc->SelectObject(old);
        return;
    }
    // Labels in the decimals of the symbol's price tick.
    const int d = std::max(key->GetDecimalPt(), 0);
    int spread = key->FindSpread(static_cast<int>(m_high[area]));
    if (spread <= 0) spread = 1;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", spread / Pow10(d));
    CString tick(buf);
    tick.TrimRight('0');
    const int point = tick.Find('.');
    const int decimals = point < 0 ? 0 : tick.GetLength() - point - 1;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(colour);
    RECT previous{};
    for (int y : ys) {
        if (grid) CDrawFunc::DrawArtLine(dc, plot.left, y, plot.right, y, kDotted, Color(kGrid), Color(kBackground));
        // The labels end 2 pixels before the right edge of the axis; those of the main chart begin
        // 2 pixels after the left edge.
        RECT r{axis.left, y - th / 2, axis.right - 2, y - th / 2 + th};
        if (r.bottom > axis.bottom) break;
        if (!IsRectEmpty(&previous) && Meets(r, previous)) continue;
        CString text;
        FormatPrice(key, &text, static_cast<int>(YToValue(&plot, y, m_high[area], m_low[area], FALSE)), decimals);
        dc->DrawText(text, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        previous = r;
    }
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    if (old) dc->SelectObject(old);
}

// ---- drawing -----------------------------------------------------------------------------------------

void CTATLBObj::DrawHighMark(CDC* dc, CStockKey* key, const QVHistData* bar, int index, int x, int y,
                             const RECT& plot, int kind, CFont* font) {
    // May be called for any bar; only the one recorded in m_highBar gets a mark.
    if (index != m_highBar) return;
    DrawExtremeMark(dc, key, bar, x, y, plot, kind, font, true);
}

void CTATLBObj::DrawLowMark(CDC* dc, CStockKey* key, const QVHistData* bar, int index, int x, int y,
                            const RECT& plot, int kind, CFont* font) {
    if (index != m_lowBar) return;
    DrawExtremeMark(dc, key, bar, x, y, plot, kind, font, false);
}

void CTATLBObj::DrawExtremeMark(CDC* dc, CStockKey* key, const QVHistData* bar, int x, int y, const RECT& plot,
                                int kind, CFont* font, bool highest) {
    if (!dc || !key || !bar) return;
    int price = 0;
    // Kinds 0 and 4 mark the closing price, kinds 1 and 2 the bar's high or low; other kinds get
    // no mark.
    if (kind == 0 || kind == 4) price = bar->close;
    else if (kind == 1 || kind == 2) price = highest ? bar->high : bar->low;
    else return;
    if (QVIsMissing(price) || price <= 0) return;
    CString text;
    key->GetPriceString(price, text);
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    const int w = TextWidth(dc, text) + 2, th = TextHeight(dc);
    // A caller without a position passes a missing y; it is then derived from the price and the
    // range of the main chart.
    if (QVIsMissing(y)) y = ValueToY(price, &plot, m_high[0], m_low[0], m_logScale);
    // Only the horizontal extent is set here; top and bottom follow once it is known on which side
    // of the bar the text goes.
    RECT r{x - w / 2, 0, x - w / 2 + w, 0};
    // Moves the text back inside the plot when the bar stands near an edge, so it may no longer be
    // centred on the bar.
    if (r.left < plot.left) OffsetRect(&r, plot.left - r.left, 0);
    else if (r.right > plot.right) OffsetRect(&r, plot.right - r.right, 0);
    if (highest) {
        r.bottom = y - th / 10;
        r.top = r.bottom - th;
    } else {
        r.top = y + th / 10;
        r.bottom = r.top + th;
    }
    (highest ? m_highRect : m_lowRect) = r;
    // The halo behind the text, 2 pixels towards the bar.
    RECT halo = r;
    OffsetRect(&halo, 0, highest ? 2 : -2);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // The shadow has to be painted first; drawn after the text it would cover it. Both use the
    // shifted rectangle, while m_highRect and m_lowRect keep the unshifted one.
    CDrawFunc::DrawAdumbrate(dc, text, halo, Color(kChartBack), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    const COLORREF oldColour = dc->SetTextColor(Color(kText));
    dc->DrawText(text, &halo, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    if (old) dc->SelectObject(old);
}

void CTATLBObj::DrawFrame(CDC* dc, const RECT& r, COLORREF colour) {
    if (dc) dc->Draw3dRect(&r, colour, colour);
}

// style takes a GDI pen style. The width stays at 1 because dashed and dotted pens from CreatePen
// need it. LineTo leaves out the end point itself.
void CTATLBObj::DrawSegment(CDC* dc, int x1, int y1, int x2, int y2, COLORREF colour, int style) {
    if (!dc) return;
    CPen pen;
    pen.CreatePen(style, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    // The pen must leave the DC before its destructor deletes it at the end of this method.
    dc->SelectObject(old);
}

void CTATLBObj::DrawMainChart(CDC* dc, CStockKey* key, const RECT& area, const RECT& axis, const RECT& clip,
                              BOOL grid, int first, int last, int gap, COLORREF frame, CFont* font, BOOL overlays,
                              BOOL allOverlays, BOOL signals) {
    // DrawTimeAxis reads the marks this call leaves behind, so it has to run after the chart whose
    // dates it should show and before another chart replaces them.
    m_dateMarks.clear();
    if (!dc || area.right <= area.left || area.bottom <= area.top) return;
    // The frame comes before the data checks, so a chart without a symbol or bars still shows its
    // border.
    DrawFrame(dc, area, frame);
    if (!key || IsChartless(key) || !m_settings || last < first || m_totalBars <= 0) return;
    const RECT plot = PlotRect(area, gap);
    const int width = m_settings->GetBarWidth() == 1 ? 1 : FitLineWidth(plot.right - plot.left, last - first + 1);
    // Has to come before the grid, whose vertical lines stand at the marks it creates. The grid in
    // turn comes before the lines so that they cover it.
    CalcDateAxis(dc, first, last, GetFrequency(key), plot, font);
    if (grid && Meets(plot, clip))
        for (const TLBDateMark& m : m_dateMarks)
            CDrawFunc::DrawArtLine(dc, m.x, plot.top + 1, m.x, plot.bottom, kDotted, Color(kGrid), Color(kBackground));
    if (Meets(area, clip) || Meets(axis, clip)) DrawPriceAxis(dc, key, plot, axis, grid, Color(kText), font);
    if (Meets(plot, clip)) {
        // Uses the range stored by CalcMainRange, which must have run for the current view.
        DrawLines(dc, plot, first, last, width, m_high[0], m_low[0], m_logScale);
        // The window may have empty slots after the newest line; the caption then describes the
        // newest line.
        const int line = std::min(last, GetLineCount() - 1);
        DrawCaption(dc, RECT{plot.left + 3, plot.top + 2, plot.right, plot.bottom}, line, font);
        if (overlays) {
            TAChartFrame fr;
            fr.plot = plot;
            fr.first = first;
            fr.slots = last - first + 1;
            fr.max = m_high[0];
            fr.min = m_low[0];
            fr.logScale = m_logScale;
            for (const auto& ind : m_mainIndicators) {
                const int id = ind->GetId();
                // Indicators with ids 3001 to 3006 appear only when allOverlays is set; the others
                // need just overlays.
                if (!allOverlays && id >= 3001 && id <= 3006) continue;
                ind->SetSymbolAttr(key);
                ind->Draw(dc, fr, first, last, width, 1);
            }
        }
        if (signals) DrawSignals(dc, plot, 0);
    }
}

void CTATLBObj::DrawSignals(CDC* dc, const RECT& plot, int gap) {
    (void)gap;
    if (!dc || m_signals.empty()) return;
    // Saves the clip region too; RestoreDC then removes the clipping to the plot in one step.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&plot);
    for (const TLBSignal& s : m_signals) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, s.colour);
        CPen* old = dc->SelectObject(&pen);
        // Two strokes from a tip 8 pixels above the bottom edge down to left and right, like a
        // small roof around x.
        dc->MoveTo(s.x, plot.bottom - 8);
        dc->LineTo(s.left, plot.bottom);
        dc->MoveTo(s.x, plot.bottom - 8);
        dc->LineTo(s.right, plot.bottom);
        // The pen lives for one pass of the loop and must be released from the DC before it is
        // destroyed.
        dc->SelectObject(old);
    }
    dc->RestoreDC(saved);
}

void CTATLBObj::DrawSubChart(CDC* dc, CStockKey* key, const RECT& area, const RECT& axis, const RECT& clip,
                             BOOL grid, int first, int last, int gap, COLORREF frame, int sub, BOOL draw,
                             CFont* font) {
    m_dateMarks.clear();
    if (!dc) return;
    RECT plot = PlotRect(area, gap);
    DrawFrame(dc, area, frame);
    if (!key || IsChartless(key) || last < first || m_totalBars <= 0) return;
    const int f = GetFrequency(key);
    CalcDateAxis(dc, first, last, f, plot, font);
    if (grid && Meets(plot, clip))
        for (const TLBDateMark& m : m_dateMarks)
            CDrawFunc::DrawArtLine(dc, m.x, plot.top + 1, m.x, plot.bottom, kDotted, Color(kGrid), Color(kBackground));
    CTAIndicator* ind = GetSubIndicator(sub);
    if (!ind || !(Meets(area, clip) || Meets(axis, clip))) return;
    // Taken off after the date axis was calculated. The scale labels and the indicator below share
    // this smaller rectangle, so their rows match.
    plot.top += 1;
    plot.bottom -= 1;
    // Area 0 is the main chart, so sub chart n uses area n + 1, limited to the last entry of the
    // range arrays.
    const int a = std::min(sub + 1, kAreas - 1);
    DrawSubPriceAxis(dc, key, a, plot, axis, ind->GetScaleYs(), grid, Color(kText), font);
    // With draw off, the frame, grid and axis are already there and just the indicator's curve is
    // left out.
    if (!draw || !Meets(area, clip)) return;
    TAChartFrame fr;
    fr.plot = plot;
    fr.first = first;
    fr.slots = last - first + 1;
    fr.max = ind->GetScaleMax();
    fr.min = ind->GetScaleMin();
    fr.logScale = ind->IsLogScale();
    const int width = m_settings && m_settings->GetBarWidth() == 1
                          ? 1
                          : FitLineWidth(plot.right - plot.left, last - first + 1);
    ind->SetSymbolAttr(key);
    ind->Draw(dc, fr, first, last, width, 1);
}

void CTATLBObj::DrawLines(CDC* dc, const RECT& plot, int first, int last, int width, double max, double min,
                          BOOL log) {
    if (!dc || m_bars.empty()) return;
    const int w = std::max(width, 1);
    for (int i = std::max(first, 0); i <= last && i < GetLineCount(); ++i) {
        const TLBLine& l = m_lines[static_cast<size_t>(i)];
        // A line with a marker for its top, bottom or colour has nothing to draw, but it keeps its
        // slot, because x comes from the index.
        if (l.Top() == TLBLine::kNoValue || l.Bottom() == TLBLine::kNoValue || l.Colour() == TLBLine::kNoValue)
            continue;
        const int x = IndexToX(&plot, i, first, last);
        RECT r{x - w / 2, ValueToY(l.Top(), &plot, max, min, log), x - w / 2 + w,
               ValueToY(l.Bottom(), &plot, max, min, log)};
        // An upside-down scale gives the top value the larger y; the rectangle must be put in
        // order before it is filled.
        if (r.top > r.bottom) std::swap(r.top, r.bottom);
        // Equal rows would make an empty rectangle and the line would vanish, so it gets one
        // pixel.
        if (r.top == r.bottom) r.bottom += 1;
        const COLORREF c = GetLineColor(i);
        dc->FillSolidRect(&r, c);
        // Larger boxes get an inside halfway between the line colour and the background, leaving a
        // one-pixel border: a channel of 200 over 0 becomes 100. Up to 2 pixels there is no
        // inside, and the box stays solid.
        if (r.bottom - r.top > 2 && r.right - r.left > 2) {
            const COLORREF b = Color(kChartBack);
            const COLORREF mean = RGB((GetRValue(c) + GetRValue(b)) / 2, (GetGValue(c) + GetGValue(b)) / 2,
                                      (GetBValue(c) + GetBValue(b)) / 2);
            RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            dc->FillSolidRect(&inner, mean);
        }
    }
}

void CTATLBObj::DrawCaption(CDC* dc, const RECT& rect, int line, CFont* font) {
    if (!dc || !m_settings) return;
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    const int th = TextHeight(dc);
    char n[16];
    std::snprintf(n, sizeof n, "%d", GetLineBreakCount());
    const CString label = Res(kLineCountLabel) + n;
    RECT r{rect.left, rect.top, rect.right, rect.top + th + 2};
    dc->SetTextColor(GetLineColor(line));
    dc->DrawText(label, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The state text starts after the count plus the width of one digit, measured in the font just
    // used for drawing.
    r.left += TextWidth(dc, label) + TextWidth(dc, "9");
    dc->DrawText(GetLineStateText(line), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (old) dc->SelectObject(old);
}

// Draws the marks of the last CalcDateAxis call. first and last serve only as a check for an empty
// view and do not select marks.
void CTATLBObj::DrawTimeAxis(CDC* dc, const RECT& axis, int first, int last, COLORREF colour, CFont* font) {
    if (!dc || last < first || m_totalBars == 0) return;
    CFont* base = font ? font : dc->GetCurrentFont();
    LOGFONT lf{};
    // Both fonts copy the face and size of the given font and differ only in weight.
    if (base) base->GetLogFont(&lf);
    CFont bold, normal;
    lf.lfWeight = FW_BOLD;
    bold.CreateFontIndirect(&lf);
    lf.lfWeight = FW_NORMAL;
    normal.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&normal);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(colour);
    const int th = TextHeight(dc);
    for (const TLBDateMark& m : m_dateMarks) {
        dc->SelectObject(m.bold ? &bold : &normal);
        dc->FillSolidRect(m.x, axis.top, 1, th / 2, colour);
        // The horizontal extent comes from the mark, where overlaps were already ruled out; the
        // row is placed 2 pixels below the tick, which is half a text line high.
        RECT r{m.rect.left, axis.top + th / 2 + 2, m.rect.right, axis.top + th / 2 + 2 + th};
        dc->DrawText(m.text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    // Both local fonts must be out of the DC before they are deleted on return.
    dc->SelectObject(old);
}

// A symbol without a name is shown by its id; without a key the caption is the symbol text from
// the settings.
CString CTATLBObj::GetSymbolCaption(CStockKey* key) const {
    if (!key) return m_settings ? m_settings->symbol : CString();
    CString caption = m_settings && m_settings->showSymbolID ? key->GetID(TRUE) + " " + key->GetName() : key->GetName();
    if (caption.IsEmpty()) caption = key->GetID(TRUE);
    return caption;
}

// Sets only rect->right, counted from rect->left, which the caller must have filled. The font has
// to be the title's label font for the width to match.
void CTATLBObj::MeasureTitle(CDC* dc, CStockKey* key, RECT* rect, CFont* font) const {
    if (!dc || !rect || !m_settings || !font) return;
    CFont* old = dc->SelectObject(font);
    rect->right = rect->left + TextWidth(dc, GetSymbolCaption(key));
    dc->SelectObject(old);
}

// Returns the width of everything after the close. With draw false it takes the same path without
// painting, so DrawTitle can reserve the room first. Both calls need the same font selected, since
// the steps are measured from it, and a new part must advance x in both modes.
int CTATLBObj::DrawCloseTail(CDC* dc, CStockKey* key, const TLBLine* line, const TLBLine* prev, int x,
                             const RECT& rect, bool draw) const {
    if (!dc || !line) return 0;
    const int s = std::max(TextWidth(dc, "9"), 4);
    const int arrowHeight = TextHeight(dc);
    const int boxHeight = rect.bottom - rect.top;
    const int start = x;
    x += s / 2;
    // The direction of the last trade (listed stocks): "1" down, "2" up.
    if (key && key->GetSymbolType() == 1) {
        const int dir = key->GetField(12);
        // The field carries a character code in its low byte, so it is compared with '1' and '2'
        // and not with the numbers 1 and 2.
        const int c = QVIsMissing(dir) ? 0 : dir & 0xff;
        if (c == '1' || c == '2') {
            const bool up = c == '2';
            if (draw) CDrawFunc::DrawArrow(dc, up ? 1 : 0, Color(up ? kRise : kFall), x, rect.top, s, arrowHeight, boxHeight);
            x += s;
        }
    }
    // The quote's state: end-of-day, delayed or closed data while the
    // market trades, a halt (49, 50); else the line against the previous one.
    const int state = key ? key->GetField(5) : QV_MISSING;
    const int entitlement = key ? key->GetField(714) : QV_MISSING;
    const int exch = key ? key->GetExchID() : 0;
    const bool trading = key && !QVIsMissing(state) && CExchAuthUtil::IsInTradingTime(state);
    CString mark;
    COLORREF colour = Color(kText);
    // The first match wins: data that is end-of-day and also delayed shows "e", and these marks
    // come before those of the states 49 and 50.
    if (trading && CExchAuthUtil::IsEOD(exch, entitlement)) {
        mark = "e";
        colour = Color(kEndOfDayMark);
    } else if (trading && CExchAuthUtil::IsDelay(exch, entitlement)) {
        mark = "d";
        colour = Color(kDelayedMark);
    } else if (trading && CExchAuthUtil::IsTWClose(exch, entitlement)) {
        mark = "c";
        colour = Color(kClosedMark);
    } else if (state == 49) {
        mark = "s";
    } else if (state == 50) {
        mark = "!";
        colour = Color(kHaltMark);
    }
    // A status mark takes the place of the arrow. Without a mark, "=" stands for an unchanged
    // close and also for a line with no previous one to compare.
    if (mark.IsEmpty() && prev && !QVIsMissing(prev->close) && prev->close != line->close) {
        const bool up = line->close > prev->close;
        if (draw) CDrawFunc::DrawArrow(dc, up ? 1 : 0, Color(up ? kRise : kFall), x, rect.top, s, arrowHeight, boxHeight);
        x += s;
    } else {
        if (mark.IsEmpty()) mark = "=";
        if (draw) {
            dc->SetTextColor(colour);
            RECT r{x, rect.top, x + TextWidth(dc, mark) + 1, rect.bottom};
            dc->DrawText(mark, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        x += TextWidth(dc, mark);
    }
    // The unit of the price: a currency for stocks, points for the index
    // and futures kinds.
    const int type = key ? key->GetSymbolType() : 0;
    const UINT unitId = type == 1 || type == 12                                                ? kCurrencyUnit
                        : (type >= 2 && type <= 4) || type == 6 || type == 13 || type == 14 ? kPointUnit
                                                                                             : 0;
    if (unitId) {
        const CString unit = Res(unitId);
        x += s / 2;
        if (draw) {
            dc->SetTextColor(Color(kText));
            RECT r{x, rect.top, x + TextWidth(dc, unit) + 1, rect.bottom};
            dc->DrawText(unit, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        x += TextWidth(dc, unit);
    }
    return x - start;
}

void CTATLBObj::DrawTitle(CDC* dc, CStockKey* key, const RECT& rect, int line, COLORREF colour, CFont* labelFont,
                          CFont* valueFont, BOOL hover) {
    if (!dc || IsRectEmpty(&rect) || !m_settings) return;
    const int f = GetFrequency(key);
    const bool tick = tlbfreq::IsTick(f);
    // An index outside the lines, such as a pointer beyond the last one, gives null; the items
    // below then show "--" or the no-bar text.
    const TLBLine* l = line >= 0 && line < GetLineCount() ? &m_lines[static_cast<size_t>(line)] : nullptr;
    const TLBLine* prev = line >= 1 && line - 1 < GetLineCount() ? &m_lines[static_cast<size_t>(line - 1)] : nullptr;
    const int d = key ? std::max(key->GetDecimalPt(), 0) : 0;

    // One field of the title. The items are first filled, then measured, and drawn only if they
    // fit; width is the measured size including the space to the next item.
    struct Item {
        CString label;
        CString value;
        CString extra;        // the change's percentage
        COLORREF valueColour = 0;
        COLORREF valueBack = 0;
        bool box = false;
        bool symbol = false;
        bool tail = false;    // the close: direction, status and unit follow it
        int width = 0;
    };
    auto priceItem = [&](UINT label, int price) {
        Item it;
        it.label = Res(label);
        it.box = true;
        it.valueBack = Color(kBackground);
        it.valueColour = Color(kText);
        if (!l || price < 1 || QVIsMissing(price)) {
            it.value = "--";
            return it;
        }
        int spreadDecimals = d;
        // Narrows or widens the decimals to those of the tick at this price; d stays if there is
        // no key.
        if (key) key->FindSpread(price, &spreadDecimals);
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.*f", std::max(spreadDecimals, 0), price / Pow10(d));
        it.value = buf;
        // The limits and the reference belong to today's quote: longer bars
        // (weeks, months, adjusted bars, quarters and more) compare with none.
        const bool dayKind = tlbfreq::IsTick(f) || tlbfreq::IsMin(f) || f == 8;
        // Zero switches off the comparisons below, which all require a positive value.
        const int up = key && dayKind ? key->GetField(10) : 0;
        const int down = key && dayKind ? key->GetField(11) : 0;
        const int ref = key && dayKind ? key->GetField(6) : 0;
        // The limits are tested before the reference: with a reference of 10000 and an upper limit
        // of 11000, a price of 11000 gets the limit colours and not the plain rising one.
        if (up > 0 && price == up) {
            it.valueColour = Color(kLimitUpText);
            it.valueBack = Color(kLimitUpBack);
        } else if (down > 0 && price == down) {
            it.valueColour = Color(kLimitDownText);
            it.valueBack = Color(kLimitDownBack);
        } else if (ref > 0 && !QVIsMissing(ref)) {
            it.valueColour = price > ref ? Color(kRise) : price < ref ? Color(kFall) : Color(kText);
        }
        return it;
    };
    Item symbol;
    symbol.symbol = true;
    symbol.label = GetSymbolCaption(key);
    symbol.value = chartwnd::FreqTitleText(f);
    Item date;
    date.label = Res(kDateLabel);
    date.valueColour = colour;
    if (!l) {
        date.value = Res(kNoBarText);
    } else {
        // The end date of the line is preferred, and the trade date stands in when it isn't set.
        const int cd = l->endDate > 0 ? l->endDate : l->endTradeDate;
        const int y = cd / 10000, mo = cd / 100 % 100, dd = cd % 100, t = l->endTime;
        // The order matters: yearly lines show just the year and are picked out before the wider
        // tests. For 20240315 at 93015 a minute chart passes 15, 9 and 30, and a tick chart also
        // the seconds 15.
        if (f == 16) date.value = Fmt(Res(kYearFormat), y);
        else if (tlbfreq::IsQHY(f)) date.value = Fmt(Res(kMonthDayFormat), y, mo);
        else if (tlbfreq::IsDWM(f) || tlbfreq::IsAdjustDWM(f)) date.value = Fmt(Res(kDateFormat), y, mo, dd);
        else if (tlbfreq::IsMin(f)) date.value = Fmt(Res(kDayTimeFormat), dd, t / 10000, t / 100 % 100);
        else date.value = Fmt(Res(kDayTimeSecFormat), dd, t / 10000, t / 100 % 100, t % 100);
    }
    Item open = priceItem(kOpenLabel, l ? l->open : 0);
    Item high = priceItem(kHighLabel, l ? l->high : 0);
    Item low = priceItem(kLowLabel, l ? l->low : 0);
    Item close = priceItem(tick ? kTradeLabel : kCloseLabel, l ? l->close : 0);
    close.tail = l && !QVIsMissing(l->close);
    Item volume;
    volume.label = Res(kVolumeLabel);
    volume.valueColour = colour;
    if (!l || l->volume == TLBLine::kNoValue) {
        volume.value = "--";
    } else {
        // Read at the scale of the largest shown volume (the volume range).
        FormatVolumeText(key, std::max(l->volume, 0.0), std::max(m_volumeHigh, 0.0), std::max(m_lotSize, 1),
                         &volume.value);
        if (volume.value.IsEmpty()) {
            volume.value = "--";
        } else {
            // The unit word of the symbol's volumes at this size (of the bar's own
            // count, as the K-line title reads it).
            CString unit;
            GetQuantityUnitTextByValue(key, std::max(l->volume, 0.0), &unit);
            volume.value += unit;
        }
    }
    Item change;
    change.valueColour = Color(kText);
    // The previous line needs a date and a positive close; the latter is also the divisor of the
    // percentage.
    if (!l || !prev || (prev->endTradeDate <= 0 && prev->endDate <= 0) || prev->close <= 0 || QVIsMissing(prev->close) ||
        QVIsMissing(l->close)) {
        change.value = "--";
        change.extra = "(--)";
    } else {
        const int diff = l->close - prev->close;
        if (key) key->GetPriceChangeString(l->close, prev->close, change.value);
        // The key's text may already begin with a sign; the plus is added only where it is
        // missing.
        if (diff > 0 && change.value.Left(1) != "+") change.value = "+" + change.value;
        const double pct = diff * 100.0 / prev->close;
        char buf[48];
        // A gain that would round to zero gets no plus: 1 on 30000 is 0.0033 percent and prints as
        // (0.00%).
        std::snprintf(buf, sizeof buf, pct > 0.005 ? "(+%.2f%%)" : "(%.2f%%)", pct);
        change.extra = buf;
        change.valueColour = diff > 0 ? Color(kRise) : diff < 0 ? Color(kFall) : Color(kText);
    }

    CFont* old = dc->SelectObject(labelFont ? labelFont : dc->GetCurrentFont());
    dc->SetBkMode(TRANSPARENT);
    // A printer's glyphs of a non-Latin value font run wider than measured.
    double factor = 1.0;
    if (dc->IsPrinting() && valueFont) {
        LOGFONT lf{};
        valueFont->GetLogFont(&lf);
        const char c = lf.lfFaceName[0];
        // Judged by the first character of the face name: an ASCII letter counts as a Latin font
        // and keeps the factor 1.
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) factor = 1.1;
    }
    // Widths: label in the label font, value in the value font.
    auto measure = [&](Item& it) {
        dc->SelectObject(labelFont);
        int w = it.label.IsEmpty() ? 0 : TextWidth(dc, it.label) + 2;
        dc->SelectObject(valueFont ? valueFont : labelFont);
        w += TextWidth(dc, it.value) + (it.extra.IsEmpty() ? 0 : TextWidth(dc, it.extra) + 2);
        if (it.tail) w += DrawCloseTail(dc, key, l, prev, 0, rect, false);
        it.width = w + 8;
    };
    // Order of importance, not of position: a narrow title gives up open, high and low first, and
    // the symbol last. Tick charts leave these three out altogether.
    std::vector<Item*> priority{&symbol, &date, &close, &volume, &change};
    if (!tick) {
        priority.push_back(&open);
        priority.push_back(&high);
        priority.push_back(&low);
    }
    int room = rect.right - rect.left;
    std::vector<Item*> kept;
    for (Item* it : priority) {
        measure(*it);
        // Stops at the first item without room, even if a later one would be narrow enough, so
        // what is shown is always the leading part of the priority list.
        if (room < it->width * factor) break;
        room -= it->width;
        kept.push_back(it);
    }
    // Order from left to right. Items that were not kept are passed over and leave no hole, since
    // x moves on only for drawn ones.
    std::vector<Item*> order = tick ? std::vector<Item*>{&symbol, &date, &close, &volume, &change}
                                    : std::vector<Item*>{&symbol, &date, &open, &high, &low, &close, &volume, &change};
    int x = rect.left;
    for (Item* it : order) {
        if (std::find(kept.begin(), kept.end(), it) == kept.end()) continue;
        RECT r{x, rect.top, rect.right, rect.bottom};
        dc->SelectObject(labelFont);
        if (it->symbol) {
            const COLORREF nameColour =
                key && m_colors ? GetSymbolNameColor(key->GetID(), m_colors) : hover ? Color(kSymbolName) : colour;
            dc->SetTextColor(nameColour);
            dc->DrawText(it->label, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            // Hovered, the caption is underlined as a link to the symbol bar.
            if (hover) dc->FillSolidRect(r.left, rect.bottom - 1, TextWidth(dc, it->label), 1, nameColour);
            // The 4 pixels here are 2 more than were measured between label and value; the 8 spare
            // pixels in the item's width take them up.
            r.left += TextWidth(dc, it->label) + 4;
            dc->SetTextColor(colour);
            dc->DrawText(it->value, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            x += it->width;
            continue;
        }
        if (!it->label.IsEmpty()) {
            dc->SetTextColor(colour);
            dc->DrawText(it->label, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            r.left += TextWidth(dc, it->label) + 2;
        }
        dc->SelectObject(valueFont ? valueFont : labelFont);
        if (it->box) {
            // One pixel wider than the text on each side, which is why the text starts one pixel
            // in.
            RECT box{r.left, rect.top + 1, r.left + TextWidth(dc, it->value) + 2, rect.bottom - 1};
            dc->FillSolidRect(&box, it->valueBack);
            r.left += 1;
        }
        dc->SetTextColor(it->valueColour);
        dc->DrawText(it->value, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The value font is still selected here, as it was while measuring, so the tail takes up
        // the width reserved for it.
        if (it->tail) DrawCloseTail(dc, key, l, prev, r.left + TextWidth(dc, it->value) + 1, rect, true);
        if (!it->extra.IsEmpty()) {
            r.left += TextWidth(dc, it->value) + 2;
            dc->DrawText(it->extra, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        x += it->width;
    }
    dc->SelectObject(old);
}
