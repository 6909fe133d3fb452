#include "chart/taindicator.h"

#include "chart/taobj.h"
#include "ridaravir/drawfunc.h"
#include "win32/encoding.h"
#include "win32/gdi.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <iterator>

// ---- frame -------------------------------------------------------------------------------

double TAChartFrame::SlotWidth() const {
    int w = plot.right - plot.left;
    return slots > 0 ? static_cast<double>(w) / slots : 0.0;
}

int TAChartFrame::BarX(int bar) const {
    double sw = SlotWidth();
    return plot.left + static_cast<int>(std::floor((bar - first) * sw + sw / 2.0));
}

int TAChartFrame::ValueY(double v) const {
    int top = plot.top, bottom = plot.bottom - 1;
    int height = bottom - top;
    double hi = max, lo = min;
    if (logScale) {
        if (v <= 0 || hi <= 0 || lo <= 0) return (top + bottom) / 2;
        v = std::log(v);
        hi = std::log(hi);
        lo = std::log(lo);
    }
    if (height <= 0 || !(hi > lo) || hi == kTAMissing || lo == kTARangeMin) return (top + bottom) / 2;
    double r = (v - lo) / (hi - lo);
    if (invert) r = 1.0 - r;
    return bottom - static_cast<int>(std::lround(r * height));
}

int TAChartFrame::BarAt(int x) const {
    const double sw = SlotWidth();
    if (sw <= 0) return first;
    return first + static_cast<int>(std::floor((x - plot.left) / sw));
}

double TAChartFrame::ValueAt(int y) const {
    const int top = plot.top, bottom = plot.bottom - 1;
    const int height = bottom - top;
    double hi = max, lo = min;
    if (hi == kTAMissing || lo == kTARangeMin) return 0.0;
    if (logScale && (hi <= 0 || lo <= 0)) return (hi + lo) / 2;
    if (logScale) {
        hi = std::log(hi);
        lo = std::log(lo);
    }
    double v;
    if (height <= 0 || !(hi > lo)) {
        v = (hi + lo) / 2;
    } else {
        double r = static_cast<double>(bottom - y) / height;
        if (invert) r = 1.0 - r;
        v = lo + r * (hi - lo);
    }
    return logScale ? std::exp(v) : v;
}

// ---- base --------------------------------------------------------------------------------

const TAPriceColumns* CTAIndicator::PriceColumns(const std::vector<TAKData>& bars) const {
    return m_pOwner ? m_pOwner->GetPriceColumns(&bars) : nullptr;
}

CTAIndicator::CTAIndicator(const TAIndicatorParam& param, CTAObj* owner) : m_param(param), m_pOwner(owner) {
    if (m_param.id == 3010 || m_param.id == 3011) {
        // The band count comes from the fourth parameter; a record without
        // one draws a single band.
        int k = m_param.params.size() >= 4 ? m_param.params[3] : 1;
        if (k < 1) k = 1;
        if (k > 50) k = 50;
        m_nLineCount = 2 * k + 1;
    } else if (m_param.id == 3015 || m_param.id == 3017) {
        m_nLineCount = 1;
    } else {
        m_nLineCount = 5;
    }
    size_t n = static_cast<size_t>(m_nLineCount);
    m_lineRanges.assign(n, {kTAMissing, kTARangeMin});
    m_titleTexts.assign(n, CString());
    m_valueTexts.assign(n, CString());
    m_titleRects.assign(n, RECT{});
    m_lineMax.assign(n, kTAMissing);
    m_lineMin.assign(n, kTARangeMin);
}

CTAIndicator::~CTAIndicator() = default;

int CTAIndicator::GetParam(int i) const {
    if (i < 0 || i >= GetParamCount()) return 0;
    return m_param.params[static_cast<size_t>(i)];
}

const TAValueData* CTAIndicator::GetPoint(int i) const {
    if (i < 0 || i >= GetPointCount()) return nullptr;
    TAValueData* p = &m_pointCopies[m_nextPointCopy++ % std::size(m_pointCopies)];
    m_values.CopyPoint(static_cast<size_t>(i), p);
    return p;
}

COLORREF CTAIndicator::GetColor(int index) const { return m_pOwner ? m_pOwner->GetColor(index) : 0; }

bool CTAIndicator::AlignValues(const std::vector<TAKData>* bars, int first, int count) {
    if (!bars || bars->empty() || static_cast<int>(bars->size()) < count || first < 0 || count < 0 || count < first)
        return false;
    const std::vector<TAKData>& b = *bars;
    int have = GetPointCount();
    if (first > 0 && have >= count) {
        for (int i = first; i < count; ++i) {
            const int date = m_values.GetDate(static_cast<size_t>(i)), time = m_values.GetTime(static_cast<size_t>(i));
            if ((date != 0 && date != b[static_cast<size_t>(i)].date) ||
                (time != 0 && time != b[static_cast<size_t>(i)].time))
                return false;
        }
    }
    m_values.Realign(b.data(), static_cast<size_t>(first), static_cast<size_t>(count));
    return true;
}

bool CTAIndicator::HasPointsInRange(int first, int last) const {
    if (m_values.empty()) return false;
    if (last >= GetPointCount()) return true;
    if (last < first) return false;
    for (int i = std::max(first, 0); i <= last; ++i)
        if (m_values[static_cast<size_t>(i)].GetDate() != 0) return true;
    return false;
}

BOOL CTAIndicator::Calculate(CStockKey*, const std::vector<TAKData>*, int, int, int) { return FALSE; }

BOOL CTAIndicator::CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int,
                               int recordKind) {
    return Calculate(key, bars, barCount, to, recordKind);
}

int CTAIndicator::GetPeriod() const {
    int best = 0;
    for (int v : m_param.params) best = std::max(best, v);
    return best;
}

void CTAIndicator::GetLineRange(int first, int last, int line, double* max, double* min) const {
    double hi = kTAMissing, lo = kTARangeMin;
    const int end = std::min(last, std::min(GetPointCount(), m_nBarCount) - 1);
    auto fold = [&](int from, int to, double* h, double* l) {
        for (int i = from; i < to; ++i) {
            const double v = m_values.GetValue(static_cast<size_t>(i), static_cast<unsigned>(line));
            if (!IsValidValue(v, line)) continue;
            *h = std::max(*h, v);
            *l = std::min(*l, v);
        }
    };
    // Forget what was worked out from points written since.
    if (const size_t written = m_values.TakeWrittenFrom(); written != TALineSet::kNoneWritten)
        for (LineRangeMemo& m : m_rangeMemo)
            if (m.first >= 0 && written < static_cast<size_t>(m.upTo)) m.first = -1;
    const int start = std::max(first, 0);
    if (line < 0 || end < start) {
        *max = hi;
        *min = lo;
        return;
    }
    if (static_cast<size_t>(line) >= m_rangeMemo.size()) m_rangeMemo.resize(static_cast<size_t>(line) + 1);
    LineRangeMemo& m = m_rangeMemo[static_cast<size_t>(line)];
    if (m.first != start) m = LineRangeMemo{start, start, kTAMissing, kTARangeMin};
    if (m.upTo <= end) {
        // Points before the last one into the memo, then the last one.
        fold(m.upTo, end, &m.max, &m.min);
        m.upTo = end;
        hi = m.max;
        lo = m.min;
        fold(end, end + 1, &hi, &lo);
    } else {
        fold(start, end + 1, &hi, &lo);
    }
    *max = hi;
    *min = lo;
}

void CTAIndicator::GetIntRangeLines(int* from, int* to) const {
    static const int kLast[] = {-1, 0, 1, 2, 3, -1, -1, 1, 2, 4, 0, -1, 1, 2, 2, 1, -1, -1, -1, -1, 3, -1};
    int kind = GetDrawKind();
    *from = 0;
    *to = kind >= 0 && kind <= 21 ? kLast[kind] : -1;
    // Overlays that paint themselves take the range of every line they have.
    if (kind == 5) *to = m_nLineCount - 1;
}

bool CTAIndicator::GetValueRange(int first, int last, double* max, double* min) {
    int from, to;
    GetIntRangeLines(&from, &to);
    double hi = kTAMissing, lo = kTARangeMin;
    for (int line = from; line <= to && line < m_nLineCount; ++line) {
        if (!IsLineShown(line)) continue;
        double a, b;
        GetLineRange(first, last, line, &a, &b);
        m_lineMax[static_cast<size_t>(line)] = a;
        m_lineMin[static_cast<size_t>(line)] = b;
        if (a != kTAMissing) hi = std::max(hi, a);
        if (b != kTARangeMin) lo = std::min(lo, b);
    }
    *max = hi;
    *min = lo;
    return hi != kTAMissing && lo != kTARangeMin;
}

COLORREF CTAIndicator::GetLineColor(int line) const { return GetColor(223 + line); }

int CTAIndicator::GetTitleLineCount() const {
    static const int kTitles[] = {0, 1, 2, 3, 4, 11, 3, 2, 3, 5, 1, 2, 2, 3, 3, 2, 3, 1, 1, 3, 4, 2};
    int kind = GetDrawKind();
    int n = kind >= 0 && kind <= 21 ? kTitles[kind] : 0;
    return std::min(n, m_nLineCount);
}

CString CTAIndicator::FormatValue(double v, int line, int decimals) const {
    if (!IsValidValue(v, line)) {
        CString none;
        none.LoadString(41169);
        return none;
    }
    char buf[64];
    if (decimals > 0) std::snprintf(buf, sizeof buf, "%.*f", decimals, v / std::pow(10.0, decimals));
    else std::snprintf(buf, sizeof buf, "%.0f", v);
    return CString(buf);
}

void CTAIndicator::DrawEmpty(CDC* dc, const RECT& rc) const {
    if (!dc) return;
    CString text;
    text.LoadString(41169);
    RECT r = rc;
    dc->SetTextColor(GetColor(21));
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CTAIndicator::DrawPolyline(CDC* dc, const TAChartFrame& frame, const std::vector<int>& bars,
                                const std::vector<double>& values, COLORREF color, int penWidth) const {
    if (!dc || bars.empty()) return;
    CPen pen;
    pen.CreatePen(PS_SOLID, std::max(penWidth, 1), color);
    CPen* old = dc->SelectObject(&pen);
    if (bars.size() == 1) {
        int x = frame.BarX(bars[0]), y = frame.ValueY(values[0]);
        dc->FillSolidRect(x - 1, y - 1, 3, 3, color);
    } else {
        dc->MoveTo(frame.BarX(bars[0]), frame.ValueY(values[0]));
        for (size_t i = 1; i < bars.size(); ++i) dc->LineTo(frame.BarX(bars[i]), frame.ValueY(values[i]));
    }
    dc->SelectObject(old);
}

void CTAIndicator::DrawLines(CDC* dc, const TAChartFrame& frame, int first, int last, int fromLine, int toLine,
                             int penWidth, bool checkBars) {
    const QVHistData* bars = nullptr;
    int barCount = 0;
    if (checkBars && m_pOwner) {
        const auto& cache = m_pOwner->GetCachedBars();
        bars = cache.data();
        barCount = static_cast<int>(cache.size());
    }
    if (m_pOwner) {
        if (auto price = m_pOwner->GetPriceSeries()) last = std::min(last, price->GetVisibleEnd() - 1);
    }
    // Only the bars inside the clip box (and one beyond each edge, for the
    // segments that cross it) are drawn.
    RECT clip{};
    if (dc->GetClipBox(&clip) != NULLREGION && clip.right > clip.left) {
        const double sw = frame.SlotWidth();
        if (sw > 0) {
            first = std::max(first, frame.first + static_cast<int>(std::floor((clip.left - frame.plot.left) / sw)) - 1);
            last = std::min(last, frame.first + static_cast<int>(std::ceil((clip.right - frame.plot.left) / sw)) + 1);
        }
    }
    int end = std::min(last, GetPointCount() - 1);
    for (int line = fromLine; line <= toLine && line < m_nLineCount; ++line) {
        if (!IsLineShown(line)) continue;
        m_drawBars.clear();
        m_drawValues.clear();
        for (int i = std::max(first, 0); i <= end; ++i) {
            double v = m_values[static_cast<size_t>(i)].GetValue(static_cast<unsigned>(line));
            if (!IsValidValue(v, line)) continue;
            if (bars && (i >= barCount || bars[i].tradeDate <= 0)) continue;
            m_drawBars.push_back(i);
            m_drawValues.push_back(v);
        }
        DrawPolyline(dc, frame, m_drawBars, m_drawValues, GetLineColor(line), penWidth);
    }
}

void CTAIndicator::DrawValueBar(CDC* dc, const TAChartFrame& frame, int bar, double v, int barWidth,
                                COLORREF color, double blend) const {
    // From the value's row down to the scale's bottom; a bar of no height
    // shows as one pixel, a wide one's inside is `blend` of the colour over
    // the background.
    const int w = std::max(barWidth, 1);
    const int left = frame.BarX(bar) - w / 2;
    RECT r{left, frame.ValueY(v), left + w, frame.ValueY(frame.min)};
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    if (r.top == r.bottom) r.top -= 1;
    dc->FillSolidRect(&r, color);
    if (blend > 0.0 && r.right - r.left >= 3 && r.bottom - r.top >= 3) {
        const COLORREF background = GetColor(0);
        auto mix = [&](int b, int c) { return static_cast<int>((1.0 - blend) * b + blend * c); };
        dc->FillSolidRect(r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2,
                          RGB(mix(GetRValue(background), GetRValue(color)), mix(GetGValue(background), GetGValue(color)),
                              mix(GetBValue(background), GetBValue(color))));
    }
}

void CTAIndicator::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) {
    if (!dc) return;
    int kind = GetDrawKind();
    if (kind >= 1 && kind <= 4) DrawLines(dc, frame, first, last, 0, kind - 1, penWidth, false);
    else if (kind == 10) DrawLines(dc, frame, first, last, 0, 0, penWidth, false);
    else if (kind == 19) DrawStackedBars(dc, frame, first, last, barWidth, 3);
    else if (kind == 21) DrawTwoColourBarsClipped(dc, frame, first, last, barWidth);
}

namespace {

// A channel mix of the background and a bar colour: `part` of the colour.
COLORREF BlendColour(COLORREF background, COLORREF colour, double part) {
    auto mix = [&](int b, int c) { return static_cast<int>((1.0 - part) * b + part * c); };
    return RGB(mix(GetRValue(background), GetRValue(colour)), mix(GetGValue(background), GetGValue(colour)),
               mix(GetBValue(background), GetBValue(colour)));
}

// A filled bar; one at least minSide pixels wide and high gets its inner
// part in the blend.
void FillBar(CDC* dc, RECT r, COLORREF colour, COLORREF inner, int minSide) {
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
    if (r.bottom == r.top) r.top -= 1;
    dc->FillSolidRect(&r, colour);
    if (r.right - r.left >= minSide && r.bottom - r.top >= minSide)
        dc->FillSolidRect(r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2, inner);
}

} // namespace

void CTAIndicator::DrawStackedBars(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int lines) {
    // Lines 0..lines-1 stacked from the scale's bottom, up to the largest
    // sum of the bars in view or the scale's top where that is higher.
    double top = kTAMissing, bottom = kTARangeMin;
    GetStackedRange(first, last, &top, &bottom, lines);
    if (top == kTAMissing) return;
    if (m_dMax != kTAMissing && m_dMax >= top) top = m_dMax;
    TAChartFrame f = frame;
    f.logScale = false;
    f.max = top;
    f.min = bottom;
    f.plot.bottom -= 1;
    if (m_pOwner) {
        if (auto price = m_pOwner->GetPriceSeries()) last = std::min(last, price->GetVisibleEnd() - 1);
    }
    const COLORREF background = GetColor(0);
    const int w = std::max(barWidth, 1);
    const int end = std::min({last, GetPointCount() - 1, m_nBarCount > 0 ? m_nBarCount - 1 : GetPointCount() - 1});
    for (int i = std::max(first, 0); i <= end; ++i) {
        if (!IsValidValue(GetValue(i, 0), 0)) continue;
        const int x = frame.BarX(i);
        double base = bottom;
        for (int j = 0; j < lines; ++j) {
            const double v = GetValue(i, j);
            if (!IsValidValue(v, j)) continue;
            const COLORREF c = GetColor(223 + j);
            RECT r{x - w / 2, f.ValueY(base + v), x + w - w / 2, f.ValueY(base)};
            FillBar(dc, r, c, BlendColour(background, c, 0.6), 3);
            base += v;
        }
    }
}

void CTAIndicator::DrawTwoColourBarsClipped(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth) {
    // Line 0 up from zero in 265, line 1 negated down from it in 266, on
    // the scale as it stands; the zero row stays inside the area.
    TAChartFrame f = frame;
    f.logScale = false;
    if (m_dMax != kTAMissing && m_dMin != kTARangeMin && m_dMax > m_dMin) {
        f.max = m_dMax;
        f.min = m_dMin;
    }
    f.plot.bottom -= 1;
    if (m_pOwner) {
        if (auto price = m_pOwner->GetPriceSeries()) last = std::min(last, price->GetVisibleEnd() - 1);
    }
    const COLORREF background = GetColor(0);
    const int zero = std::clamp(f.ValueY(0.0), static_cast<int>(f.plot.top), static_cast<int>(f.plot.bottom));
    const int w = std::max(barWidth, 1);
    const int end = std::min({last, GetPointCount() - 1, m_nBarCount > 0 ? m_nBarCount - 1 : GetPointCount() - 1});
    for (int pass = 0; pass < 2; ++pass) {
        const COLORREF c = GetColor(pass == 0 ? 265 : 266);
        const COLORREF inner = BlendColour(background, c, 0.5);
        for (int i = std::max(first, 0); i <= end; ++i) {
            double v = GetValue(i, pass);
            if (!IsValidValue(v, pass) || GetPointDate(i) == 0) continue;
            if (pass == 1) v = -v;
            const int y = std::clamp(f.ValueY(v), static_cast<int>(f.plot.top), static_cast<int>(f.plot.bottom));
            const int x = frame.BarX(i);
            RECT r{x - w / 2, std::min(y, zero), x + w - w / 2, std::max(y, zero)};
            FillBar(dc, r, c, inner, 3);
        }
    }
}

int CTAIndicator::DrawTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals) {
    return LayoutTitle(dc, left, top, right, barIndex, decimals, true, nullptr);
}

int CTAIndicator::MeasureTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals,
                               std::vector<TATitleItem>* items) {
    return LayoutTitle(dc, left, top, right, barIndex, decimals, false, items);
}

void CTAIndicator::GetDrawnTitleItems(std::vector<TATitleItem>* items) const {
    if (!items) return;
    for (size_t line = 0; line < m_titleRects.size() && line < m_titleTexts.size(); ++line)
        if (!IsRectEmpty(&m_titleRects[line])) items->push_back(TATitleItem{m_titleRects[line], m_titleTexts[line]});
}

int CTAIndicator::LayoutTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals, bool draw,
                              std::vector<TATitleItem>* items) {
    if (!dc) return left;
    const bool p = barIndex >= 0 && barIndex < GetPointCount();
    const bool prev = p && barIndex >= 1;
    int x = left;
    int n = GetTitleLineCount();
    if (draw) {
        // The items of this paint replace those of the last one.
        std::fill(m_titleRects.begin(), m_titleRects.end(), RECT{});
        std::fill(m_titleTexts.begin(), m_titleTexts.end(), CString());
        dc->SetBkMode(TRANSPARENT);
    }
    const CSize nine = TitleExtent(dc, CString("9"));
    const int u = std::max(static_cast<int>(nine.cx), 4);
    for (int line = 0; line < n && x < right; ++line) {
        if (!IsLineShown(line)) continue;
        const CString& name = TitleNameOf(line);
        if (name.IsEmpty()) continue;
        const double v = p ? GetValue(barIndex, line) : kTAMissing;
        // A valid value reads as a number; any other as the no-value text.
        const bool hasValue = IsValidValue(v, line) != 0;
        const TitleValue* shown = hasValue ? &TitleValueOf(line, 0, v, decimals) : nullptr;
        const CString text = name + " " + (shown ? shown->text : FormatValue(v, line, decimals));
        CSize sz = TitleExtent(dc, text);
        // Against the bar before: an arrow up or down as the shown texts
        // differ, "=" when they read the same.
        const double pv = shown && prev ? GetValue(barIndex - 1, line) : kTAMissing;
        const bool mark = shown && prev && IsValidValue(pv, line);
        const CString unit = shown ? GetUnitText(line) : CString();
        const CSize us = unit.IsEmpty() ? CSize(0, 0) : TitleExtent(dc, unit);
        // An entry shows whole or not at all: one that would run past the
        // right end is left out with the entries after it.
        if (x + sz.cx + u / 4 + (mark ? u : 0) + us.cx > right) return right;
        RECT r{x, top, x + static_cast<int>(sz.cx), top + static_cast<int>(sz.cy)};
        if (draw) {
            dc->SetTextColor(GetLineColor(line));
            dc->DrawText(text, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        x = r.right + u / 4;
        if (mark) {
            const double a = TitleValueOf(line, 1, pv, decimals).number;
            const double b = shown->number;
            if (draw && a != b)
                CDrawFunc::DrawArrow(dc, b > a ? 1 : 0, GetColor(b > a ? 28 : 29), x, top, u, nine.cy, sz.cy);
            else if (draw)
                CDrawFunc::DrawEven(dc, GetColor(21), x, top, u, nine.cy, sz.cy);
            x += u;
        }
        if (!unit.IsEmpty()) {
            RECT ur{x, top, x + static_cast<int>(us.cx), top + static_cast<int>(us.cy)};
            if (draw) dc->DrawText(unit, &ur, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            x = ur.right;
        }
        r.right = x;
        if (draw && static_cast<size_t>(line) < m_titleRects.size()) {
            m_titleRects[static_cast<size_t>(line)] = r;
            m_titleTexts[static_cast<size_t>(line)] = text + unit;
        }
        if (items) items->push_back(TATitleItem{r, text + unit});
        x += u;
    }
    return x;
}

const CString& CTAIndicator::TitleNameOf(int line) {
    // The names come from the parameters and the string tables; selecting
    // the other edition switches the code page with the tables.
    const UINT codePage = win32::GetACP();
    if (m_titleNameParams != m_param.params || m_titleNameId != m_param.id || m_titleNameLines != m_nLineCount ||
        m_titleNameCodePage != codePage) {
        m_titleNames.clear();
        m_titleNameId = m_param.id;
        m_titleNameParams = m_param.params;
        m_titleNameLines = m_nLineCount;
        m_titleNameCodePage = codePage;
    }
    const size_t i = static_cast<size_t>(std::max(line, 0));
    if (m_titleNames.size() <= i) m_titleNames.resize(i + 1);
    auto& [known, name] = m_titleNames[i];
    if (!known) {
        name = GetLineName(line);
        known = true;
    }
    return name;
}

const CTAIndicator::TitleValue& CTAIndicator::TitleValueOf(int line, int slot, double v, int decimals) {
    const size_t i = static_cast<size_t>(std::max(line, 0));
    if (m_titleValues.size() <= i) m_titleValues.resize(i + 1);
    TitleValue& t = m_titleValues[i][slot != 0 ? 1 : 0];
    // The same bits and decimals read the same (a trade leaves the bar
    // before alone, and the paint after the change check draws what the
    // check formatted).
    if (!t.set || std::bit_cast<std::uint64_t>(t.v) != std::bit_cast<std::uint64_t>(v) || t.decimals != decimals) {
        t.text = FormatValue(v, line, decimals);
        t.number = std::atof(t.text.GetString());
        t.v = v;
        t.decimals = decimals;
        t.set = true;
    }
    return t;
}

CSize CTAIndicator::TitleExtent(CDC* dc, const CString& text) {
    const HGDIOBJ font = ::GetCurrentObject(dc->GetSafeHdc(), OBJ_FONT);
    if (!font) return dc->GetTextExtent(text);
    if (font != m_extentFont) {
        m_titleExtents.clear();
        m_nextTitleExtent = 0;
        m_extentFont = font;
    }
    for (const auto& [known, size] : m_titleExtents)
        if (known == text) return size;
    // The lines' texts and the values they took lately (a price moves
    // among a few ticks): the oldest makes room.
    const CSize size = dc->GetTextExtent(text);
    if (m_titleExtents.size() < 64) {
        m_titleExtents.emplace_back(text, size);
    } else {
        m_titleExtents[m_nextTitleExtent] = {text, size};
        m_nextTitleExtent = (m_nextTitleExtent + 1) % m_titleExtents.size();
    }
    return size;
}

CString CTAIndicator::GetUnitText(int) const {
    switch (GetId()) {
    case 202: case 209: case 1001: case 1002: case 1003: case 1005: case 1006: case 1007: case 1008: case 1012:
    case 1015: case 1024: case 1030: case 1032: case 1033: case 2005: case 2016: case 2017:
        return CString("%");
    default: return CString();
    }
}

int CTAIndicator::GetLegendEntries(int barIndex, int decimals, CString** cursor, BOOL withUnit) {
    if (!cursor || !*cursor) return 0;
    CString none;
    none.LoadString(41169);
    const int n = GetTitleLineCount();
    const bool inside = barIndex >= 0 && barIndex < GetPointCount();
    int written = 0;
    for (int line = 0; line < n; ++line) {
        if (!IsLineShown(line)) continue;
        CString* e = *cursor;
        const double v = inside ? m_values[static_cast<size_t>(barIndex)].GetValue(static_cast<unsigned>(line)) : kTAMissing;
        CString value = FormatValue(v, line, decimals);
        const bool hasValue = IsValidValue(v, line) && value != none;
        e[0] = GetLineName(line);
        e[1] = value;
        if (withUnit && hasValue) e[1] += GetUnitText(line);
        char colour[16];
        std::snprintf(colour, sizeof colour, "%u", static_cast<unsigned>(GetLineColor(line)));
        e[2] = colour;
        e[3].Empty();
        if (inside && barIndex >= 1 && hasValue) {
            const double pv = m_values[static_cast<size_t>(barIndex - 1)].GetValue(static_cast<unsigned>(line));
            if (IsValidValue(pv, line)) {
                // The trend as the texts read, so that a change below the
                // shown precision reads unchanged.
                const double a = std::atof(FormatValue(pv, line, decimals).GetString());
                const double b = std::atof(value.GetString());
                e[3] = b > a ? "U" : b < a ? "D" : "N";
            }
        }
        *cursor += 4;
        ++written;
    }
    return written;
}
