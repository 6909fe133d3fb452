// CTAObj: value ranges, the price scale, the time axis and the drawing of the
// main chart and the sub charts.
#include "chart/taobj.h"

#include "chart/tadate.h"
#include "chart/taindicator.h"
#include "chart/taoverlaybands.h"
#include "common/paint/texthelpers.h"
#include "common/stock/quotecheck.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "qvs/qvsapi.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "tafreq.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr double kNoTop = -100000000.0;
constexpr double kNoBottom = 100000000.0;

// Text of a price in the symbol's price unit.
CString PriceText(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::max(decimals, 0), v / std::pow(10.0, decimals));
    return CString(buf);
}

// The label font: the digit face one step below the chart text.
CFont& LabelFont() {
    static thread_local CFont font;
    static thread_local bool made = false;
    if (!made) {
        font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Noto Sans CJK TC");
        made = true;
    }
    return font;
}

// Whether a rectangle meets the paint's clip box.
bool Meets(const RECT& r, const RECT& clip) {
    return r.left < clip.right && clip.left < r.right && r.top < clip.bottom && clip.top < r.bottom;
}

// The clip box of a paint (the whole DC when it reports none).
RECT ClipOf(CDC* dc) {
    RECT clip{};
    if (dc->GetClipBox(&clip) == NULLREGION || IsRectEmpty(&clip)) return RECT{-100000, -100000, 100000, 100000};
    return clip;
}

// Where a dotted line from `from` (8-pixel pattern) may start for a paint
// clipped at `clipLeft`: the first whole pattern at or left of the clip, so
// that its dots fall where a full paint puts them.
int GridStart(int from, int clipLeft) {
    if (clipLeft <= from) return from;
    return from + (clipLeft - from) / 8 * 8;
}

// The bars first..last whose slots (one beyond each side, for the segments
// that cross the edge) meet columns left..right-1.
void BarsInColumns(const TAChartFrame& f, int left, int right, int* first, int* last) {
    const double sw = f.SlotWidth();
    if (!(sw > 0)) return;
    *first = std::max(*first, f.first + static_cast<int>(std::floor((left - f.plot.left) / sw)) - 1);
    *last = std::min(*last, f.first + static_cast<int>(std::ceil((right - f.plot.left) / sw)) + 1);
}

// The column width of a bar: the odd width of CalcBarWidth over the plot
// inside its frame line (at least one pixel).
int ColumnWidth(const TAChartFrame& f) {
    return std::max(1, CTAObj::CalcBarWidth(f.plot.right - f.plot.left - 2, std::max(f.slots, 1)));
}

// The box a title line may paint: its band and the text rows that reach
// below it.
RECT TitleInk(const RECT& band, int textHeight) {
    return RECT{band.left, band.top, band.right, std::max(band.bottom, band.top + 1 + textHeight)};
}

// Labels from hi down to lo: whole ticks, at least one text height + 4
// pixels apart, the step rounded to 1, 2 or 5 times a power of ten; the
// middle value alone when none fits (a flat range).
void StepLabels(double hi, double lo, int plotHeight, int labelHeight, int decimals,
                std::vector<std::pair<double, CString>>& labels) {
    double raw = (labelHeight + 4) * (hi - lo) / plotHeight;
    double p = std::pow(10.0, std::floor(std::log10(std::max(raw, 1e-9))));
    double step = raw <= p ? p : raw <= 2 * p ? 2 * p : raw <= 5 * p ? 5 * p : 10 * p;
    step = std::max(std::ceil(step), 1.0);
    for (double v = std::floor(hi / step) * step; v > lo; v -= step) labels.emplace_back(v, PriceText(v, decimals));
    if (labels.empty()) labels.emplace_back(std::floor((hi + lo) * 0.5), PriceText(std::floor((hi + lo) * 0.5), decimals));
}

} // namespace

// ---- ranges -----------------------------------------------------------------------------------

bool CTAObj::CalcRanges() {
    auto price = GetPriceSeries();
    if (!price || price->GetDataCount() == 0 || m_histCache.empty()) return false;
    const int lead = price->GetLead();
    const int start = lead > 0 ? lead - 1 : lead;
    const int end = std::min(price->GetVisibleEnd(), static_cast<int>(m_histCache.size())) - 1;
    // The bars in order; a run of bars folds into the running state.
    struct Fold {
        double hi = kNoTop, lo = kNoBottom, volMax = -1.0, volMin = std::numeric_limits<double>::infinity();
        int highBar = -1, lowBar = -1;
    };
    auto fold = [&](Fold& f, int from, int to) {
        for (int i = from; i < to; ++i) {
            const QVHistData& b = m_histCache[static_cast<size_t>(i)];
            if (b.tradeDate <= 0 || b.high == kTAMissingInt || b.low == kTAMissingInt || b.high <= 0 || b.low <= 0)
                continue;
            f.hi = std::max<double>(f.hi, b.high);
            f.lo = std::min<double>(f.lo, b.low);
            // the marks stand at the shown bars' extremes, whatever the bar
            // before them reaches
            if (i >= lead) {
                if (f.highBar < 0 || b.high >= m_histCache[static_cast<size_t>(f.highBar)].high) f.highBar = i;
                if (f.lowBar < 0 || b.low <= m_histCache[static_cast<size_t>(f.lowBar)].low) f.lowBar = i;
            }
            f.volMax = std::max(f.volMax, b.volume);
            f.volMin = std::min(f.volMin, b.volume);
        }
    };
    // The bars before the last one come from the last look while none of
    // them was written since (a trade changes the newest bar only).
    const int first = std::max(start, 0);
    PriceRangeMemo& memo = m_priceRangeMemo;
    if (m_cacheWrittenFrom < memo.upTo || memo.start != first || memo.lead != lead || memo.upTo > end + 1)
        memo = PriceRangeMemo{first, lead, first, kNoTop, kNoBottom, -1.0, std::numeric_limits<double>::infinity(), -1, -1};
    m_cacheWrittenFrom = std::numeric_limits<int>::max();
    Fold f{memo.hi, memo.lo, memo.volMax, memo.volMin, memo.highBar, memo.lowBar};
    if (end > memo.upTo) {
        fold(f, memo.upTo, end);
        memo = PriceRangeMemo{first, lead, end, f.hi, f.lo, f.volMax, f.volMin, f.highBar, f.lowBar};
    }
    fold(f, std::max(memo.upTo, first), end + 1);
    double hi = f.hi, lo = f.lo;
    m_volMax = f.volMax;
    m_volMin = std::min(m_volMin, f.volMin);
    m_highBar = f.highBar;
    m_lowBar = f.lowBar;
    if (hi == kNoTop || lo == kNoBottom) return false;
    // Overlays may raise the top by a tenth and lower the bottom by 8 % of
    // the price range.
    double oHi = hi, oLo = lo;
    for (auto& ind : m_mainIndicators) {
        double a, b;
        if (ind->GetValueRange(lead, end, &a, &b)) {
            oHi = std::max(oHi, a);
            oLo = std::min(oLo, b);
        }
    }
    if (!m_mainIndicators.empty()) {
        double top = std::min(oHi, hi * 1.1 - lo * 0.1);
        double bottom = std::max(oLo, lo * 1.08 - top * 0.08);
        hi = std::max(hi, top);
        lo = std::min(lo, bottom);
    }
    m_chartMax[0] = hi;
    m_chartMin[0] = lo;
    for (size_t s = 0; s < m_subSlots.size() && s < 6; ++s) {
        CTAIndicator* ind = GetSubChartIndicator(static_cast<int>(s) + 1);
        if (!ind) {
            // A sub chart without an indicator keeps an empty unit range.
            m_chartMax[s + 1] = 1.0;
            m_chartMin[s + 1] = -1.0;
            continue;
        }
        double a, b;
        if (!ind->GetValueRange(lead, end, &a, &b)) {
            a = 1.0;
            b = -1.0;
        }
        if (ind->GetDrawKind() == 9 || ind->GetDrawKind() == 18) b = 0.0;   // bars grow from zero
        if (ind->GetId() == 2001) {
            m_volMax = a;
            m_volMin = b;
        }
        if (!(a > b)) a = b + 1.0;
        ind->SetScale(a, b);
        m_chartMax[s + 1] = a;
        m_chartMin[s + 1] = b;
    }
    return true;
}

bool CTAObj::CalcSubChartRange(CStockKey* key, int subIndex, const RECT& plot, int labelHeight, double* max,
                               double* min, int* labelCount) {
    if (subIndex < 1 || subIndex > std::min(GetSubChartCount(), 6) || !max || !min) return false;
    CTAIndicator* ind = GetSubChartIndicator(subIndex);
    m_chartMax[subIndex] = 1.0;
    m_chartMin[subIndex] = -1.0;
    if (!ind) {
        *max = 1.0;
        *min = -1.0;
        if (labelCount) *labelCount = 0;
        return true;
    }
    // The rows run from the plot's top to its last row, as the lines are
    // drawn (TAChartFrame::ValueY).
    CalcSubChartRangeAt(key, labelHeight, subIndex, plot.left, plot.top, plot.right, plot.bottom - 1,
                        key ? std::max(key->GetDecimalPt(), 0) : 0, max, min, labelCount);
    return true;
}

bool CTAObj::GetFrame(int area, const RECT& plot, TAChartFrame* frame) const {
    auto price = GetPriceSeries();
    if (!frame || area < 0 || area > 6 || !price) return false;
    frame->plot = plot;
    frame->first = price->GetLead();
    frame->slots = std::max(price->GetSlots(), 1);
    frame->max = m_chartMax[area];
    frame->min = m_chartMin[area];
    frame->logScale = area == 0 && m_bLogScale;
    frame->invert = area == 0 && m_invertScale;
    return true;
}

// ---- time --------------------------------------------------------------------------------------

bool CTAObj::FreqTimeLess(int freq, int dateA, int timeA, int dateB, int timeB) const {
    return ::FreqTimeLess(freq)({dateA, timeA}, {dateB, timeB});
}

int CTAObj::FindBarByTime(int freq, int date, int time) const {
    auto price = GetPriceSeries();
    if (!price) return -1;
    return FindBarByTime(freq, date, time, price->GetBars(), price->GetDataCount());
}

void CTAObj::CalcTimeAxis(CStockKey* key, int plotWidth, int labelWidth) {
    auto price = GetPriceSeries();
    if (!price || plotWidth <= 0) {
        m_timeLabels.clear();
        m_timeAxisKey = TimeAxisKey{};
        return;
    }
    const int f = GetFrequency(key);
    const int first = price->GetLead();
    const int last = std::min(price->GetVisibleEnd(), static_cast<int>(m_histCache.size())) - 1;
    // The labels stand while the slots keep their dates and times.
    const TimeAxisKey layout{m_cacheGeneration, f, first, last, price->GetSlots(), plotWidth, labelWidth};
    if (layout == m_timeAxisKey) return;
    m_timeAxisKey = layout;
    m_timeLabels.clear();
    m_gridX.clear();
    m_timeLabelRects.clear();
    // The slots of the window; those without a cached bar are blank.
    const int slots = std::max(price->GetSlots(), 1);
    std::vector<QVHistData> window(static_cast<size_t>(first + slots));
    for (int i = first; i <= last && i < first + slots; ++i) window[static_cast<size_t>(i)] = m_histCache[static_cast<size_t>(i)];
    // The labels are measured in the axis font.
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CFont* old = screen.SelectObject(m_axisFont ? m_axisFont : &LabelFont());
    CollectTimeLabels(&screen, m_pModeData, window.data(), nullptr, 0, 0, plotWidth, 0, f, first, first + slots - 1,
                      price->GetSpanEnd(), &m_gridX, &m_timeLabels, &m_timeLabelRects, false);
    screen.SelectObject(old);
}

// ---- drawing -------------------------------------------------------------------------------------

void CTAObj::DrawPriceScaleTicks(CDC* dc, const RECT& plot, const RECT& scale) const {
    // A short tick at the scale's edge beside each price mark inside the plot.
    const RECT clip = ClipOf(dc);
    if (!Meets(scale, clip)) return;
    for (const PriceMark& m : m_priceMarks) {
        if (m.y <= plot.top || m.y >= plot.bottom - 1) continue;
        dc->MoveTo(scale.left, m.y);
        dc->LineTo(scale.left + 4, m.y);
    }
}

void CTAObj::CalcMainChartScale(CStockKey* key, const RECT& plot, int textHeight, double barsMax, double barsMin) {
    auto price = GetPriceSeries();
    if (!key || !price) return;
    // The range starts afresh when the chart shows other bars (another
    // symbol, frequency, window or a new bar) or another size; a trade on
    // the newest bar keeps a wider range standing.
    const MainScaleKey now{m_cacheGeneration, GetFrequency(key), price->GetLead(), price->GetShown(),
                           price->GetSlots(), plot.bottom - plot.top, textHeight, m_bLogScale};
    const BOOL reset = now == m_mainScaleKey ? FALSE : TRUE;
    m_mainScaleKey = now;
    const double shownMax = m_chartMax[0], shownMin = m_chartMin[0];
    m_priceMarks.clear();
    double max = kNoTop, min = kNoBottom;
    // The plot lies below the title band: no margins for it. The window
    // reaches today's bar when no bar follows it.
    const int lastIndex = price->GetAfter() == 0 ? m_totalBars : m_totalBars - price->GetAfter();
    CalcMainChartRangeAt(key, textHeight, plot, lastIndex, &max, &min, reset, FALSE, m_bLogScale ? TRUE : FALSE);
    if (max == kNoTop || min == kNoBottom || !(m_chartMax[0] > m_chartMin[0])) {
        // No valid bar: the range stays as it was.
        m_chartMax[0] = shownMax;
        m_chartMin[0] = shownMin;
        m_mainScaleKey = MainScaleKey{};
    }
    if (!m_priceMarks.empty() || barsMax == kNoTop || barsMin == kNoBottom || barsMax == kTAMissing ||
        barsMin == kTARangeMin || barsMax < barsMin)
        return;
    // A symbol whose quote (and so its tick size) has not come yet still
    // charts its bars: their range with the scale's margin, labelled on
    // round steps.
    double d = barsMax - barsMin;
    if (d <= 0.00000001) d = 1;
    else d *= d < 10 ? 0.5 : d < 40 ? 0.1 : 0.03;
    const double hi = barsMax + d, lo = std::max(barsMin - d, barsMin >= 0 ? 0.0 : barsMin - d);
    m_chartMax[0] = hi;
    m_chartMin[0] = lo;
    m_mainScaleKey = MainScaleKey{};
    std::vector<std::pair<double, CString>> labels;
    StepLabels(hi, lo, plot.bottom - plot.top, textHeight, std::max(key->GetDecimalPt(), 0), labels);
    const double topValue = m_invertScale ? lo : hi, bottomValue = m_invertScale ? hi : lo;
    for (const auto& [v, text] : labels)
        m_priceMarks.push_back(PriceMark{YOfValue(v, plot.top, plot.bottom - 1, topValue, bottomValue, m_bLogScale), text});
}

void CTAObj::MapOverlayBandsToY(CStockKey* key, const RECT& chart, bool logScale, std::vector<int>* out) const {
    if (!out) return;
    out->clear();
    if (!key) return;
    const CTAIndicator* overlay = nullptr;
    const ITAOverlayBands* bands = nullptr;
    for (const auto& ind : m_mainIndicators)
        if (ind && ind->GetId() == 3015 && ind->IsDrawnBehindBars()) {
            overlay = ind.get();
            bands = dynamic_cast<const ITAOverlayBands*>(overlay);
            break;
        }
    if (!bands) return;
    const auto& bins = bands->GetBins();
    const int n = std::min(overlay->GetParam(0), static_cast<int>(bins.size()));
    if (n <= 0) return;
    const double max = m_chartMax[0], min = m_chartMin[0];
    // From the top band down, so that the rows run down the scale.
    out->push_back(YOfValue(bins[static_cast<size_t>(n - 1)].high, chart.top, chart.bottom, max, min, logScale));
    for (int j = n - 1; j >= 0; --j)
        out->push_back(YOfValue(bins[static_cast<size_t>(j)].low, chart.top, chart.bottom, max, min, logScale));
}

void CTAObj::DrawTimeAxis(CDC* dc, const RECT& plot, const RECT& axis, bool grid, const COLORREF* colour,
                          bool dropOverlaps) {
    TAChartFrame frame;
    if (!GetFrame(0, plot, &frame)) return;
    const RECT clip = ClipOf(dc);
    // The grid lines in the clip's columns, the labels whose boxes meet it.
    const bool gridShown = grid && Meets(RECT{plot.left, plot.top + 1, plot.right, plot.bottom - 1}, clip);
    const bool axisShown = !IsRectEmpty(&axis) && Meets(axis, clip);
    if (!gridShown && !axisShown) return;
    // With dropOverlaps a label is left out when its box (the first one
    // moved right to the axis's left edge) would meet the one written
    // before it; that is decided over every label, whatever the clip.
    int writtenRight = 0;
    bool written = false;
    for (const TATimeLabel& l : m_timeLabels) {
        int x = frame.BarX(l.bar);
        if (!dropOverlaps && (x < clip.left - 60 || x > clip.right + 60)) continue;
        if (gridShown && m_settings.showGrid && x >= clip.left && x < clip.right)
            CDrawFunc::DrawArtLine(dc, x, plot.top + 1, x, plot.bottom - 1, 170, GetColor(73), GetColor(20));
        if (!axisShown) continue;
        CSize sz = dc->GetTextExtent(l.text);
        RECT r{x - static_cast<int>(sz.cx) / 2, axis.top + 1, x + static_cast<int>(sz.cx) / 2 + 1, axis.bottom};
        if (r.left < axis.left) OffsetRect(&r, axis.left - r.left, 0);
        if (dropOverlaps) {
            if (written && r.left < writtenRight + 4) continue;
            writtenRight = r.right;
            written = true;
        }
        if (!Meets(RECT{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, clip)) continue;
        dc->SetTextColor(colour ? *colour : GetColor(m_timeEntry >= 0 ? m_timeEntry : l.major ? 24 : 21));
        dc->DrawText(l.text, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void CTAObj::DrawMainTimeAxis(CDC* dc, CStockKey* key, const RECT& strip, COLORREF colour, CFont* font) {
    auto price = GetPriceSeries();
    if (!dc || !key || !price || m_histCache.empty() || IsRectEmpty(&strip) || IsRectEmpty(&m_rcMain) ||
        (IsNoPriceSymbol(key) && IsWeekOrMonth(key)) || !Meets(strip, ClipOf(dc)))
        return;
    CFont* oldFont = dc->SelectObject(font ? font : m_axisFont ? m_axisFont : &LabelFont());
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (m_timeLabels.empty()) {
        TEXTMETRIC tm{};
        dc->GetTextMetrics(&tm);
        CalcTimeAxis(key, m_rcMain.right - m_rcMain.left, 9 * std::max(static_cast<int>(tm.tmAveCharWidth), 5));
    }
    // The labels under the plot's columns, kept within the strip's left edge.
    const RECT axis{std::max(strip.left, m_rcMain.left), strip.top, strip.right, strip.bottom};
    DrawTimeAxis(dc, m_rcMain, axis, false, &colour, true);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

void CTAObj::DrawCandles(CDC* dc, CStockKey* key, const TAChartFrame& frame, int first, int last, const RECT& clip) {
    // 0 a close line, 1 and 4 candles, 2 bars; the other types draw no
    // price series.
    const int type = m_settings.main.type;
    if (type != 0 && type != 1 && type != 2 && type != 4) return;
    const int symType = key ? key->GetSymbolType() : 0, subType = key ? key->GetSubType() : 0;
    auto valid = [&](const QVHistData& b) {
        return b.tradeDate > 0 && IsValidQuoteValue(b.close, symType, subType) &&
               IsValidQuoteValue(b.open, symType, subType) && IsValidQuoteValue(b.high, symType, subType) &&
               IsValidQuoteValue(b.low, symType, subType);
    };
    const int cw = ColumnWidth(frame);
    const int from = first;
    BarsInColumns(frame, clip.left, clip.right, &first, &last);
    if (type == 0) {
        // The close through the valid bars, in the line width and colour 21;
        // a gap of invalid bars is bridged. The line starts at the last valid
        // bar before the clip.
        while (first > from && !valid(m_histCache[static_cast<size_t>(first)])) --first;
        first = std::max(first, 0);
        CPen pen;
        pen.CreatePen(PS_SOLID, std::max(m_settings.lineWidth, 1), GetColor(21));
        CPen* old = dc->SelectObject(&pen);
        bool started = false;
        for (int i = first; i <= last; ++i) {
            const QVHistData& b = m_histCache[static_cast<size_t>(i)];
            if (!valid(b)) continue;
            const int x = frame.BarX(i), y = frame.ValueY(b.close);
            if (!started) dc->MoveTo(x, y);
            else dc->LineTo(x, y);
            started = true;
        }
        dc->SelectObject(old);
        return;
    }
    first = std::max(first, 0);
    const COLORREF barColour = GetColor(283), up = GetColor(265), down = GetColor(285), shade = GetColor(0);
    for (int i = first; i <= last; ++i) {
        const QVHistData& b = m_histCache[static_cast<size_t>(i)];
        if (!valid(b)) continue;
        const int x = frame.BarX(i);
        const int left = x - cw / 2, right = left + cw, mid = (left + right) / 2;
        // Bars outside the clip box are not drawn.
        if (right < clip.left || left > clip.right) continue;
        const COLORREF c = type == 2 ? barColour : b.open < b.close ? up : down;
        const int yh = frame.ValueY(b.high), yl = frame.ValueY(b.low);
        const int yo = frame.ValueY(b.open), yc = frame.ValueY(b.close);
        // The wick: a line, or a narrow column on a bar wider than 10 pixels.
        if (right - left > 10) {
            const int half = (right - left) / 11;
            dc->FillSolidRect(mid - half, yh, 2 * half, yl + 1 - yh, c);
        } else {
            DrawLine(dc, mid, yh, mid, yl + 1, c, 1);
        }
        if (type == 2) {   // bars: the close as a tick to the right
            DrawLine(dc, mid, yc, right, yc, c, 1);
            continue;
        }
        const int top = std::min(yo, yc), bottom = std::max(yo, yc);
        dc->FillSolidRect(left, top, right - left, bottom + 1 - top, c);
        // A rising (or unchanged) candle of some size looks hollow: its
        // inside in the mean of its colour and the shade entry.
        if (b.close >= b.open && bottom + 1 - top > 2 && right - left > 2) {
            const COLORREF inner = RGB((GetRValue(c) + GetRValue(shade)) >> 1, (GetGValue(c) + GetGValue(shade)) >> 1,
                                       (GetBValue(c) + GetBValue(shade)) >> 1);
            dc->FillSolidRect(left + 1, top + 1, right - left - 2, bottom - 1 - top, inner);
        }
    }
}

void CTAObj::DrawHighLowLabels(CDC* dc, CStockKey* key, const TAChartFrame& frame, int decimals) {
    // Candles and bars mark the highest high and the lowest low, the close
    // line and the close-marked candles (type 4) the closes; other types
    // no marks.
    const int type = m_settings.main.type;
    const bool byClose = type == 0 || type == 4;
    if (!byClose && type != 1 && type != 2) return;
    auto price = GetPriceSeries();
    if (price && byClose) {
        // The close kinds mark the highest and the lowest close of the shown
        // bars (the later bar on a tie).
        const int symType = key ? key->GetSymbolType() : 0, subType = key ? key->GetSubType() : 0;
        const int end = std::min(price->GetLead() + price->GetShown(), static_cast<int>(m_histCache.size()));
        int hi = -1, lo = -1;
        for (int i = std::max(price->GetLead(), 0); i < end; ++i) {
            const QVHistData& b = m_histCache[static_cast<size_t>(i)];
            if (b.tradeDate <= 0 || !IsValidQuoteValue(b.close, symType, subType) ||
                !IsValidQuoteValue(b.open, symType, subType) || !IsValidQuoteValue(b.high, symType, subType) ||
                !IsValidQuoteValue(b.low, symType, subType))
                continue;
            if (hi < 0 || b.close >= m_histCache[static_cast<size_t>(hi)].close) hi = i;
            if (lo < 0 || b.close <= m_histCache[static_cast<size_t>(lo)].close) lo = i;
        }
        m_highBar = hi;
        m_lowBar = lo;
    }
    if (!price || m_highBar < price->GetLead() || m_lowBar < price->GetLead() ||
        m_highBar >= price->GetLead() + price->GetSlots() || m_lowBar >= price->GetLead() + price->GetSlots())
        return;
    const int cw = ColumnWidth(frame);
    CFontRef* small = m_pModeData ? m_pModeData->GetSmallerFont(1) : nullptr;
    CFont* oldFont = small && small->GetFont() ? dc->SelectObject(small->GetFont()) : nullptr;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldBk = dc->SetBkColor(GetColor(0));
    dc->SetTextColor(GetColor(21));
    auto label = [&](int bar, bool high) {
        if (bar < 0 || bar >= static_cast<int>(m_histCache.size())) return RECT{};
        const QVHistData& b = m_histCache[static_cast<size_t>(bar)];
        const int value = byClose ? b.close : high ? b.high : b.low;
        if (b.tradeDate <= 0 || value == kTAMissingInt) return RECT{};
        const int x = frame.BarX(bar);
        const int y = frame.ValueY(value);
        HighLowText& memo = m_highLowText[high ? 0 : 1];
        const HGDIOBJ font = ::GetCurrentObject(dc->GetSafeHdc(), OBJ_FONT);
        if (!memo.set || memo.value != value || memo.decimals != decimals || memo.font != font || !font) {
            memo.text.Empty();
            // (unsigned: the platform's flag 1 signs the text)
            if (key) key->GetPriceString(value, memo.text, 0);
            else memo.text = PriceText(value, decimals);
            memo.size = dc->GetTextExtent(memo.text);
            memo.value = value;
            memo.decimals = decimals;
            memo.font = font;
            memo.set = true;
        }
        const int left = byClose ? x : x - cw / 2, right = byClose ? x : x - cw / 2 + cw;
        TALabelRequest q;
        q.left = frame.plot.left;
        q.top = frame.plot.top;
        q.right = frame.plot.right;
        q.bottom = frame.plot.bottom;
        q.barLeft = left;
        q.barRight = right;
        q.priceY = y;
        q.anchorY = high ? static_cast<int>(0x80000000) : 0x7FFFFFFF;
        const RECT r = PlaceLabelRect(q, memo.size, high);
        RECT at = r;
        OffsetRect(&at, 0, high ? 2 : -2);
        if (!Meets(RECT{at.left - 1, at.top - 1, at.right + 1, at.bottom + 1}, ClipOf(dc))) return r;
        CDrawFunc::DrawAdumbrate(dc, memo.text, at, GetColor(0), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        dc->DrawText(memo.text, &at, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        return r;
    };
    m_rcHighLabel = label(m_highBar, true);
    m_rcLowLabel = label(m_lowBar, false);
    dc->SetBkColor(oldBk);
    dc->SetBkMode(oldMode);
    if (oldFont) dc->SelectObject(oldFont);
}

int CTAObj::DrawTitles(CDC* dc, const std::vector<std::shared_ptr<CTAIndicator>>& list, const RECT& band, int bar,
                       int decimals) {
    int x = band.left + 2;
    if (&list == &m_mainIndicators) {
        // The overlays' lines from the title band down over the plot.
        LayoutMainTitles(dc, RECT{band.left, band.top, band.right, std::max(band.bottom, m_rcMain.bottom)}, bar,
                         decimals);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] && m_mainTitleAt[i].x >= 0)
                x = list[i]->DrawTitle(dc, m_mainTitleAt[i].x, m_mainTitleAt[i].y, band.right - 2, bar, decimals);
        return x;
    }
    for (auto& ind : list) x = ind->DrawTitle(dc, x, band.top + 1, band.right - 2, bar, decimals);
    return x;
}

void CTAObj::DrawTitleLine(CDC* dc, CStockKey* key, int chartIndex) {
    auto price = GetPriceSeries();
    if (!dc || !price || m_histCache.empty() || !m_settings.drawTitles || chartIndex < 0 || chartIndex >= 7 ||
        chartIndex > GetSubChartCount())
        return;
    const RECT band = m_rcTitle[chartIndex];
    if (IsRectEmpty(&band)) return;
    const int last = std::min(price->GetVisibleEnd(), static_cast<int>(m_histCache.size())) - 1;
    CFont* oldFont = dc->SelectObject(&LabelFont());
    dc->SetBkMode(TRANSPARENT);
    RECT fill;
    const RECT clip = ClipOf(dc);
    if (IntersectRect(&fill, &band, &clip)) dc->FillSolidRect(&fill, GetColor(20));
    if (chartIndex == 0) {
        DrawTitles(dc, m_mainIndicators, band, last, key ? std::max(key->GetDecimalPt(), 0) : 0);
    } else if (CTAIndicator* ind = GetSubChartIndicator(chartIndex)) {
        ind->DrawTitle(dc, band.left + 2, band.top + 1, band.right - 2, last, key ? key->GetDecimalPt() : 0);
    }
    dc->SelectObject(oldFont);
}

RECT CTAObj::GetChangedTitleRect(CDC* dc, CStockKey* key, int chartIndex) {
    auto price = GetPriceSeries();
    if (!dc || !price || m_histCache.empty() || !m_settings.drawTitles || chartIndex < 0 ||
        chartIndex > GetSubChartCount() || chartIndex >= 7 || (chartIndex > 0 && !GetSubChartIndicator(chartIndex)))
        return RECT{};
    const RECT band = m_rcTitle[chartIndex];
    if (IsRectEmpty(&band)) return RECT{};
    const int last = std::min(price->GetVisibleEnd(), static_cast<int>(m_histCache.size())) - 1;
    // The texts as the last paint drew them and as the next one would.
    std::vector<TATitleItem> drawn, next;
    CFont* oldFont = dc->SelectObject(&LabelFont());
    if (chartIndex == 0) {
        const int decimals = key ? std::max(key->GetDecimalPt(), 0) : 0;
        LayoutMainTitles(dc, RECT{band.left, band.top, band.right, std::max(band.bottom, m_rcMain.bottom)}, last,
                         decimals);
        for (size_t i = 0; i < m_mainIndicators.size(); ++i) {
            const auto& ind = m_mainIndicators[i];
            ind->GetDrawnTitleItems(&drawn);
            if (m_mainTitleAt[i].x >= 0)
                ind->MeasureTitle(dc, m_mainTitleAt[i].x, m_mainTitleAt[i].y, band.right - 2, last, decimals, &next);
        }
    } else {
        CTAIndicator* ind = GetSubChartIndicator(chartIndex);
        ind->GetDrawnTitleItems(&drawn);
        ind->MeasureTitle(dc, band.left + 2, band.top + 1, band.right - 2, last, key ? key->GetDecimalPt() : 0, &next);
    }
    dc->SelectObject(oldFont);
    size_t same = 0;
    while (same < drawn.size() && same < next.size() && EqualRect(&drawn[same].rect, &next[same].rect) &&
           drawn[same].text == next[same].text)
        ++same;
    if (same == drawn.size() && same == next.size()) return RECT{};
    // From the first changed text to the end of the longer line, a pixel
    // either side for the glyphs' overhang.
    RECT out{band.right, band.top, band.left, band.bottom};
    for (const auto* list : {&drawn, &next}) {
        for (size_t i = same; i < list->size(); ++i) {
            const RECT& r = (*list)[i].rect;
            out.left = std::min(out.left, r.left - 1);
            out.right = std::max(out.right, r.right + 1);
            out.bottom = std::max(out.bottom, r.bottom);
        }
    }
    out.left = std::max(out.left, band.left);
    out.right = std::min(out.right, band.right);
    if (out.right <= out.left) return RECT{};
    return out;
}

void CTAObj::BeginPaintBatch() {
    m_batch = true;
    for (BatchScale& b : m_batchScale) b.done = false;
}

void CTAObj::EndPaintBatch() {
    m_batch = false;
    // The scales stay as the drawing of each chart left them, whatever order
    // the rectangles came in.
    for (size_t i = 0; i < 7; ++i) {
        const BatchScale& b = m_batchScale[i];
        if (!b.done) continue;
        m_chartMax[i] = b.max;
        m_chartMin[i] = b.min;
        CTAIndicator* ind = i == 0 ? nullptr : GetSubChartIndicator(static_cast<int>(i));
        if (!ind) continue;
        ind->SetScale(b.indMax, b.indMin);
        if (ind->GetId() == 2001) {
            m_volMax = b.volMax;
            m_volMin = b.volMin;
        }
    }
}

void CTAObj::DrawMainChart(CDC* dc, CStockKey* key, const RECT& rc) {
    auto price = GetPriceSeries();
    if (!dc || !price || m_histCache.empty()) return;
    const int decimals = key ? std::max(key->GetDecimalPt(), 0) : 0;
    RECT plot = GetPlotRect(0, rc);
    RECT scale{plot.right, plot.top, rc.right, plot.bottom};
    // Without the date row the host writes the dates elsewhere.
    RECT axis = m_mainAxisShown ? RECT{plot.left, plot.bottom, plot.right, rc.bottom} : RECT{};
    RECT title{rc.left, rc.top, plot.right, plot.top};
    m_rcMain = plot;
    m_rcTitle[0] = title;
    const RECT clip = ClipOf(dc);

    CFont* oldFont = dc->SelectObject(m_axisFont ? m_axisFont : &LabelFont());
    dc->SetBkMode(TRANSPARENT);
    RECT fill;
    if (IntersectRect(&fill, &rc, &clip)) dc->FillSolidRect(&fill, GetColor(20));
    if (!key || (IsNoPriceSymbol(key) && IsWeekOrMonth(key))) {
        // Without a symbol, and for the weekly and monthly bars of a symbol
        // without prices: the frame only.
        DrawAreaFrame(dc, plot, GetColor(70));
        dc->SelectObject(oldFont);
        return;
    }
    CPen frame;
    frame.CreatePen(PS_SOLID, 1, GetColor(70));
    CPen* oldPen = dc->SelectObject(&frame);
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    if (BatchScale& b = m_batchScale[0]; !m_batch || !b.done) {
        // The highest and lowest bar, the volume and the sub charts' ranges;
        // then the main chart's range and its price marks on whole ticks.
        CalcRanges();
        const double barsMax = m_chartMax[0], barsMin = m_chartMin[0];
        // The range as the last paint showed it (a host's CalcRanges since
        // holds the bars' own range), which a calmer stretch keeps until the
        // bars shown change.
        m_chartMax[0] = m_shownMainMax;
        m_chartMin[0] = m_shownMainMin;
        CalcMainChartScale(key, plot, std::max(static_cast<int>(tm.tmHeight), 10), barsMax, barsMin);
        m_shownMainMax = m_chartMax[0];
        m_shownMainMin = m_chartMin[0];
        b = BatchScale{m_batch, m_chartMax[0], m_chartMin[0]};
    } else {
        m_chartMax[0] = b.max;
        m_chartMin[0] = b.min;
    }
    // The time axis is laid out again only when the paint reaches it (a
    // tick's repaint of the newest bars does not).
    // Without the date row: when the paint spans the plot's width.
    const bool axisPainted = m_mainAxisShown ? Meets(axis, clip)
                                             : clip.left <= plot.left && clip.right >= plot.right &&
                                                   Meets(plot, clip);
    if (axisPainted || m_timeLabels.empty())
        CalcTimeAxis(key, plot.right - plot.left, 9 * std::max(static_cast<int>(tm.tmAveCharWidth), 5));
    // With the price-volume histogram on, the price scale labels its band
    // edges instead of the round prices.
    std::vector<int> bandYs;
    MapOverlayBandsToY(key, plot, m_bLogScale, &bandYs);
    // A hidden scale (width 0) keeps the grid and draws no ticks or labels.
    const bool scaleShown = scale.right > scale.left;
    if (bandYs.empty()) {
        DrawHorizontalGrid(dc, key, RECT{plot.left + 1, plot.top, plot.right - 1, plot.bottom - 1},
                           m_settings.showGrid);
        if (scaleShown) {
            DrawPriceScaleTicks(dc, plot, scale);
            DrawPriceScale(dc, key, plot, RECT{scale.left + 6, scale.top, scale.right, scale.bottom}, clip,
                           m_settings.showGrid, m_chartMax[0], m_chartMin[0], nullptr, GetColor(m_scaleEntry),
                           DT_LEFT);
        }
    } else if (scaleShown) {
        DrawPriceScaleAt(dc, key, plot, RECT{scale.left + 6, scale.top, scale.right, scale.bottom}, clip,
                         m_settings.showGrid, m_chartMax[0], m_chartMin[0], nullptr, GetColor(m_scaleEntry), &bandYs,
                         m_bLogScale, DT_LEFT);
    } else if (m_settings.showGrid) {
        for (int y : bandYs)
            CDrawFunc::DrawArtLine(dc, plot.left, y, plot.right, y, 170, GetColor(73), GetColor(20));
    }
    DrawTimeAxis(dc, plot, axis);
    DrawAreaFrame(dc, plot, GetColor(70));
    if (m_behindBars) m_behindBars(dc, 0);

    TAChartFrame f;
    GetFrame(0, plot, &f);
    const int first = price->GetLead();
    const int last = std::min(price->GetVisibleEnd(), static_cast<int>(m_histCache.size())) - 1;
    const int barWidth = ColumnWidth(f);
    const int pen = std::max(m_settings.lineWidth, 1);
    const RECT inner{plot.left + 1, plot.top + 1, plot.right - 1, plot.bottom - 1};
    // Bars, overlays and marks only when the paint reaches inside the plot:
    // the overlays behind the bars, the trade signals, the price series, the
    // overlays in front (a line width above 1 one pixel thinner), their
    // titles and the highest and lowest price.
    if (Meets(inner, clip)) {
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(inner.left, inner.top, inner.right, inner.bottom);
        // The overlays get every slot of the plot: each stops at the newest
        // bar itself, and the equilibrium chart's leading spans run on into
        // the empty slots after it.
        const int slotLast = first + price->GetSlots() - 1;
        DrawOverlaysBehind(dc, key, plot, scale, clip, m_settings.showGrid, barWidth, first, slotLast, nullptr, pen);
        const int freq = GetFrequency(key);
        if ((m_settings.showSignals || m_signalsEnabled) && freq == 8 && m_settings.main.type >= 0 &&
            m_settings.main.type <= 2 && HasSignalFeature())
            DrawSignals(dc, key, plot, first, last);
        DrawCandles(dc, key, f, first, last, clip);
        DrawOverlaysInFront(dc, key, plot, scale, clip, m_settings.showGrid, barWidth, first, slotLast, nullptr, pen);
        dc->RestoreDC(saved);
    }
    // The overlays' lines below the band lie over the plot.
    RECT titleInk = TitleInk(title, tm.tmHeight);
    if (!IsRectEmpty(&m_mainTitleCover)) UnionRect(&titleInk, &titleInk, &m_mainTitleCover);
    if (m_settings.drawTitles && Meets(titleInk, clip)) DrawTitles(dc, m_mainIndicators, title, last, decimals);
    if (m_settings.drawMAStartMarks && Meets(inner, clip) &&
        CalcMAStartMarks(plot.left, plot.top, plot.right, plot.bottom, barWidth)) {
        // Each mark under its bar as the chart places the bars.
        const int end = price->GetLead() + price->GetShown();
        for (auto& mark : m_maMarks) {
            mark->x = f.BarX(end - mark->period);
            mark->left = mark->x - barWidth / 2;
            mark->right = mark->x + barWidth / 2;
        }
        DrawMAStartMarks(dc, inner);
    }
    if (Meets(inner, clip) && m_settings.showHighLowPrice) {
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(inner.left, inner.top, inner.right, inner.bottom);
        DrawHighLowLabels(dc, key, f, decimals);
        dc->RestoreDC(saved);
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldFont);
}

void CTAObj::DrawOverlays(CDC* dc, CStockKey* key, const RECT& main, const RECT& clip, int barWidth, int first,
                          int last, CFont* font, int lineWidth, bool behind) {
    TAChartFrame f;
    if (!dc || !key || IsRectEmpty(&main) || last < first || GetTotalBarCount() == 0 ||
        (IsNoPriceSymbol(key) && IsWeekOrMonth(key)) || !Meets(main, clip) || !GetFrame(0, main, &f))
        return;
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    for (auto& ind : m_mainIndicators)
        if (ind && ind->IsDrawnBehindBars() == behind) ind->Draw(dc, f, first, last, barWidth, lineWidth);
    if (oldFont) dc->SelectObject(oldFont);
}

void CTAObj::DrawOverlaysBehind(CDC* dc, CStockKey* key, const RECT& main, const RECT&, const RECT& clip, bool,
                                int barWidth, int first, int last, CFont* font, int lineWidth) {
    DrawOverlays(dc, key, main, clip, barWidth, first, last, font, lineWidth, true);
}

void CTAObj::DrawOverlaysInFront(CDC* dc, CStockKey* key, const RECT& main, const RECT&, const RECT& clip, bool,
                                 int barWidth, int first, int last, CFont* font, int lineWidth) {
    DrawOverlays(dc, key, main, clip, barWidth, first, last, font, lineWidth == 1 ? 1 : lineWidth - 1, false);
}

bool CTAObj::HasSignalFeature() {
    char features[1024] = {};
    if (!QVSGetUserExtraValue("", "Features", features, 1023)) return false;
    features[1023] = '\0';
    return std::strstr(features, "BRV02") != nullptr;
}

void CTAObj::DrawLine(CDC* dc, int x1, int y1, int x2, int y2, COLORREF colour, int width) {
    if (!dc) return;
    CPen pen;
    pen.CreatePen(PS_SOLID, width, colour);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    dc->SelectObject(old);
}

void CTAObj::GetPriceMarkYs(std::vector<int>* out) const {
    if (!out) return;
    for (const PriceMark& m : m_priceMarks) out->push_back(m.y);
}

bool CTAObj::IsNoPriceSymbol(CStockKey* key) {
    return key && key->GetSymbolType() == 6 && key->GetSubType() == 1;
}

bool CTAObj::IsWeekOrMonth(CStockKey* key) const {
    const int f = GetFrequency(key);
    return tafreq::IsWAdjustW(f) || tafreq::IsMAdjustM(f);
}

void CTAObj::DrawAreaFrame(CDC* dc, const RECT& rc, COLORREF colour) {
    if (!dc || rc.right <= rc.left || rc.bottom <= rc.top) return;
    dc->Draw3dRect(&rc, colour, colour);
}

void CTAObj::DrawVerticalGrid(CDC* dc, const RECT& plot) const {
    TAChartFrame frame;
    if (!dc || !GetFrame(0, plot, &frame)) return;
    const RECT clip = ClipOf(dc);
    const int top = std::max(plot.top + 1, static_cast<int>(clip.top));
    const int bottom = std::min(plot.bottom - 1, static_cast<int>(clip.bottom));
    if (bottom <= top) return;
    for (const TATimeLabel& l : m_timeLabels) {
        const int x = frame.BarX(l.bar);
        if (x <= plot.left || x >= plot.right - 1 || x < clip.left || x >= clip.right) continue;
        CDrawFunc::DrawArtLine(dc, x, plot.top + 1, x, plot.bottom - 1, 170, GetColor(73), GetColor(20));
    }
}

void CTAObj::DrawSubChart(CDC* dc, CStockKey* key, int index, const RECT& rc) {
    auto price = GetPriceSeries();
    if (!dc || !price || index < 1 || index > GetSubChartCount()) return;
    CTAIndicator* ind = GetSubChartIndicator(index);
    RECT plot{rc.left, rc.top + kTitleHeight, rc.right - m_scaleWidth, rc.bottom};
    RECT scale{plot.right, plot.top, rc.right, plot.bottom};
    RECT title{rc.left, rc.top, plot.right, plot.top};
    m_rcTitle[index] = title;
    // The settings' smaller digit font (the engine's label font without one).
    CFontRef* small = m_pModeData ? m_pModeData->GetSmallerFont(1) : nullptr;
    CFont* oldFont = dc->SelectObject(small && small->GetFont() ? small->GetFont() : &LabelFont());
    dc->SetBkMode(TRANSPARENT);
    dc->FillSolidRect(&rc, GetColor(20));
    DrawAreaFrame(dc, plot, GetColor(70));
    // Only the frame without a symbol, for the weekly and monthly bars of a
    // symbol without prices, and for its charts other than the volume.
    const bool noPrice = IsNoPriceSymbol(key);
    const bool emptyWindow = std::min(price->GetVisibleEnd(), static_cast<int>(m_histCache.size())) - 1 < price->GetLead();
    if (!key || (noPrice && IsWeekOrMonth(key)) || (noPrice && (!ind || ind->GetId() != 2001)) || m_totalBars == 0 ||
        emptyWindow) {
        dc->SelectObject(oldFont);
        return;
    }
    if (!ind) {
        // A sub chart whose indicator could not be built: the frame and the
        // time grid.
        if (m_timeLabels.empty()) {
            TEXTMETRIC tm{};
            dc->GetTextMetrics(&tm);
            CalcTimeAxis(key, plot.right - plot.left, 9 * std::max(static_cast<int>(tm.tmAveCharWidth), 5));
        }
        if (m_settings.showGrid) DrawVerticalGrid(dc, plot);
        dc->SelectObject(oldFont);
        return;
    }
    // The value scale: padded and rounded to whole steps, labelled between
    // its bounds.
    const int labelHeight = std::max(static_cast<int>(dc->GetTextExtent(CString("9")).cy), 1);
    double hi = kTAMissing, lo = kTARangeMin;
    if (BatchScale& b = m_batchScale[index]; !m_batch || !b.done) {
        CalcSubChartRange(key, index, plot, labelHeight, &hi, &lo, nullptr);
        b = BatchScale{m_batch, m_chartMax[index], m_chartMin[index], ind->GetScaleMax(), ind->GetScaleMin(), m_volMax, m_volMin};
    } else {
        // As the first drawing of this batch left them (a main chart drawn
        // since may have reset them).
        m_chartMax[index] = b.max;
        m_chartMin[index] = b.min;
        ind->SetScale(b.indMax, b.indMin);
        m_volMax = b.volMax;
        m_volMin = b.volMin;
    }
    TAChartFrame f;
    GetFrame(index, plot, &f);
    const int first = price->GetLead();
    const int last = std::min(price->GetVisibleEnd(), static_cast<int>(m_histCache.size())) - 1;
    const RECT clip = ClipOf(dc);
    if (m_timeLabels.empty()) {
        TEXTMETRIC tm{};
        dc->GetTextMetrics(&tm);
        CalcTimeAxis(key, plot.right - plot.left, 9 * std::max(static_cast<int>(tm.tmAveCharWidth), 5));
    }
    if (m_settings.showGrid) DrawVerticalGrid(dc, plot);
    ind->DrawScaleGrid(dc, GridStart(plot.left + 1, clip.left), std::min(plot.right - 1, static_cast<int>(clip.right)),
                       plot.bottom - 2, m_settings.showGrid);
    if (scale.right > scale.left && (ind->IsScaleChanged() || Meets(scale, clip))) {
        CPen tick;
        tick.CreatePen(PS_SOLID, 1, GetColor(70));
        CPen* oldPen = dc->SelectObject(&tick);
        for (int y : ind->GetScaleYs()) {
            dc->MoveTo(scale.left, y);
            dc->LineTo(scale.left + 4, y);
        }
        dc->SelectObject(oldPen);
        ind->DrawScaleLabels(dc, scale.left + 6, scale.right);
    }
    if (m_behindBars) m_behindBars(dc, index);
    const RECT inner{plot.left + 1, plot.top + 1, plot.right - 1, plot.bottom - 1};
    if (!ind->HasPointsInRange(first, last) && (Meets(inner, clip) || Meets(scale, clip))) {
        // No value in the window: the empty mark, its "0" on the axis.
        ind->DrawEmpty(dc, plot);
    } else if (Meets(inner, clip)) {
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(inner.left, inner.top, inner.right, inner.bottom);
        ind->Draw(dc, f, first, last, ColumnWidth(f),
                  SubChartLineWidth(m_settings.lineWidth));
        dc->RestoreDC(saved);
    }
    if (m_settings.drawTitles && Meets(TitleInk(title, labelHeight), clip))
        ind->DrawTitle(dc, title.left + 2, title.top + 1, title.right - 2, last, key->GetDecimalPt());
    dc->SelectObject(oldFont);
}

// ---- close-line chart: time axis and scale -----------------------------------------------------

void CTAObj::CalcLineChartTimeAxis(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& pairs,
                                   const RECT& area, int a, int b, int candleWidth) {
    m_gridX.clear();
    m_timeLabelRects.clear();
    m_timeLabels.clear();
    m_timeAxisKey = TimeAxisKey{};
    const RECT plot = LineChartPlot(area, candleWidth);
    m_lineAxis = RECT{area.left, area.bottom, area.right, area.bottom};
    m_lineAxisSlots[0] = a;
    m_lineAxisSlots[1] = b;
    m_lineAxisCandle = candleWidth;
    if (plot.right <= plot.left || b < a) return;
    CollectTimeLabels(dc, m_pModeData, nullptr, &pairs, plot.left, plot.top, plot.right, plot.bottom, GetFrequency(key),
                      a, b, 0, &m_gridX, &m_timeLabels, &m_timeLabelRects, false);
    if (dc) m_lineAxis.bottom = area.bottom + 2 * static_cast<int>(dc->GetTextExtent(CString("9")).cy) + 2;
}

void CTAObj::DrawLineChartGrid(CDC* dc, const RECT& area) const {
    if (!dc) return;
    for (int x : m_gridX) CDrawFunc::DrawArtLine(dc, x, area.top + 1, x, area.bottom - 1, 170, GetColor(73), GetColor(20));
}

void CTAObj::DrawLineChartTimeLabels(CDC* dc) {
    // Under the area the axis was laid out for, in the time-axis colour.
    DrawTimeAxis(dc, m_lineAxis.left, m_lineAxis.top, m_lineAxis.right, m_lineAxis.bottom, m_lineAxisCandle,
                 m_lineAxisSlots[0], m_lineAxisSlots[1], GetColor(74), nullptr);
}

void CTAObj::DrawLineChartScale(CDC* dc, CStockKey* key, const RECT& plot, const RECT& scale, BOOL grid) {
    m_priceLabels.clear();
    m_priceScaleKey = PriceScaleKey{};
    m_priceMarks.clear();
    const double hi = m_chartMax[0], lo = m_chartMin[0];
    const int height = plot.bottom - plot.top;
    // The start values of the close line's range (top below bottom) and the
    // missing markers mean no range yet.
    if (!dc || height <= 0 || hi == kTAMissing || lo == kTARangeMin || hi < lo) return;
    const int decimals = key ? std::max(key->GetDecimalPt(), 0) : 0;
    const int textHeight = std::max(static_cast<int>(dc->GetTextExtent(CString("9")).cy), 1);
    StepLabels(hi, lo, height, textHeight, decimals, m_priceLabels);
    TAChartFrame frame;
    frame.plot = plot;
    frame.max = hi;
    frame.min = lo;
    frame.invert = m_invertScale;
    frame.logScale = m_bLogScale;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetColor(224));
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, GetColor(224));
    CPen* old = dc->SelectObject(&pen);
    for (const auto& [v, text] : m_priceLabels) {
        const int y = frame.ValueY(v);
        if (y < plot.top || y > plot.bottom - 1) continue;
        if (grid && y > plot.top && y < plot.bottom - 1)
            CDrawFunc::DrawArtLine(dc, plot.left + 1, y, plot.right - 1, y, 170, GetColor(73), GetColor(20));
        dc->MoveTo(scale.left, y);
        dc->LineTo(scale.left + 4, y);
        RECT r{scale.left + 6, y - textHeight / 2, scale.right, y + textHeight - textHeight / 2};
        // The texts at the ends stay inside the scale.
        if (r.top < scale.top) OffsetRect(&r, 0, scale.top - r.top);
        if (r.bottom > scale.bottom) OffsetRect(&r, 0, scale.bottom - r.bottom);
        dc->DrawText(text, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        m_priceMarks.push_back(PriceMark{y, text});
    }
    dc->SelectObject(old);
}

