// The performance chart's axes and the numeric helpers they share.
#include "chart/chartaxis.h"

#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Builds the scales of a chart: number and category axes below the plot and a value axis to its
// left, with helpers that round values to a step and spread ticks. Filling an axis fixes its
// range; the category and value axes may also resize the plot rectangle and report that through a
// flag. Number and category labels get their rectangles at that time, while the value axis keeps
// ticks and places its labels only when drawn. Its grid follows those label rectangles, so
// DrawLabels has to run before DrawGrid there.
constexpr double kMissing = -2147483648.0;
constexpr BYTE kDotted = 0xAA;
constexpr UINT kNoValueText = 41169;
// A wide character the axes measure their rows with.
const char* const kWide = "國";

CSize Extent(CDC* dc, const CString& s) { return s.IsEmpty() ? CSize(0, 0) : dc->GetTextExtent(s); }

CString Whole(double v) {
    CString t;
    t.Format("%.0f", v);
    return t;
}

bool Meets(const RECT& a, const RECT& b) {
    RECT x;
    return IntersectRect(&x, &a, &b) != FALSE;
}

// Largest and smallest in list order, a missing entry restarting the search.
void Extremes(const std::vector<double>& values, double* hi, double* lo) {
    *hi = *lo = values.front();
    for (size_t i = 1; i < values.size(); ++i) {
        const double v = values[i];
        if (v > *hi || *hi == kMissing || v == kMissing) *hi = v;
        if (v < *lo || *lo == kMissing || v == kMissing) *lo = v;
    }
}

std::vector<double> Ticks(const std::vector<double>& values, double step, int count, bool multiply) {
    std::vector<double> ticks;
    if (values.empty() || count <= 0) return ticks;
    double hi, lo;
    Extremes(values, &hi, &lo);
    if (hi == kMissing || lo == kMissing) return ticks;
    // Rounding outwards makes the ticks enclose the data: 12 to 98 with a step of 10 becomes 10 to
    // 100.
    chartkit::RoundToStep(hi, step, false);
    chartkit::RoundToStep(lo, step, true);
    if (lo >= hi) {
        if (multiply) {
            // 5 % of the value's magnitude either way, so that a flat range
            // below zero widens instead of turning upside down.
            lo -= std::fabs(lo) * 0.05;
            hi += std::fabs(hi) * 0.05;
        } else {
            lo -= std::fabs(std::trunc(lo)) * 0.05;
            hi += std::fabs(std::trunc(hi)) * 0.05;
        }
        // A flat range gets three ticks whatever count was asked for: 100 throughout with a step
        // of 5 gives 95, 100 and 105.
        count = 3;
    }
    if (count == 1) return {lo};
    const double gap = (hi - lo) / (count - 1);
    ticks.push_back(lo);
    // Inner ticks are rounded down, so their spacing can vary: 0 to 100 with five ticks and a step
    // of 10 gives 0, 20, 50, 70 and 100.
    for (int k = 1; k <= count - 2; ++k) ticks.push_back(chartkit::RoundedToStep(lo + k * gap, step, true));
    ticks.push_back(hi);
    // A range across zero has a tick on zero; the ticks either side are
    // spread again between it and the ends.
    if (hi > 0 && lo < 0) {
        // k becomes the first tick at or above zero. From -20 to 80 with five ticks and a step of
        // 10, tick 1 is the zero, and the two between it and 80 become 20 and 50.
        const int last = count - 1;
        int k = 1;
        while (k <= last && ticks[static_cast<size_t>(k)] < 0) ++k;
        if (k > last) return ticks;
        // Only the top end is above zero here and it keeps its value, so the tick before it
        // becomes zero. With -90 to 10, five ticks and a step of 10, the result is -90, -60, -30,
        // 0 and 10.
        if (k == last) {
            ticks[static_cast<size_t>(k - 1)] = 0;
            k -= 1;
        } else {
            ticks[static_cast<size_t>(k)] = 0;
        }
        const double first = ticks.front();
        if (k >= 2)
            for (int j = 1; j < k; ++j)
                ticks[static_cast<size_t>(j)] = chartkit::RoundedToStep(first + j * (-first / k), step, true);
        if (k != last) {
            const double top = ticks.back();
            for (int j = k + 1; j <= count - 2; ++j)
                ticks[static_cast<size_t>(j)] = chartkit::RoundedToStep((j - k) * top / (count - 1 - k), step, true);
        }
    }
    return ticks;
}

} // namespace

// ---- numeric helpers ----

namespace chartkit {

void RoundToStep(double& value, double step, bool down) {
    if (step == 0) return;
    step = std::fabs(step);
    const double s = std::trunc(step);
    double i = std::trunc(value);
    if (s != 0) {
        const long long si = static_cast<long long>(s), ii = static_cast<long long>(i);
        long long r = ii % si;
        // C++ remainders take the sign of the dividend. Making r non-negative lets down mean
        // towards minus infinity: -7 with a step of 5 has the remainder -2, adjusted to 3, and
        // rounds down to -10 or up to -5.
        if (r < 0) r += si;
        if (down) {
            i = static_cast<double>(ii - r);
        } else {
            i = static_cast<double>(r == 0 ? ii : ii - r + si);
        }
    }
    const double frac = step - s;
    if (frac > 0) {
        int d = 1;
        double scale = 10;
        // Finds the power of ten that turns the step's decimals into a whole number, so the
        // fraction can be rounded with integers. The limit of 15 digits ends the search for steps
        // that never match exactly. A step of 0.5 gives scale 10, and 2.7 then rounds down to 2.5
        // or up to 3.0.
        while (d < 15 && std::trunc(step * scale) / scale != step) {
            ++d;
            scale *= 10;
        }
        const long long part = static_cast<long long>(std::trunc((value - std::trunc(value)) * scale));
        const long long unit = static_cast<long long>(std::trunc(frac * scale));
        long long rounded = part;
        if (unit > 0) {
            long long r = part % unit;
            if (r < 0) r += unit;
            rounded = down ? part - r : (r == 0 ? part : part - r + unit);
        }
        value = i + static_cast<double>(rounded) / scale;
        return;
    }
    // Truncation dropped the value's own fraction, so one more step may be due: 10.4 with a step
    // of 5 stands at 10 here and goes on to 15 when rounding up.
    if (!down && i < value) i += step;
    if (down && i > value) i -= step;
    value = i;
}

double RoundedToStep(double value, double step, bool down) {
    RoundToStep(value, step, down);
    return value;
}

double ChooseNumberStep(double min, double max) {
    // The distance is cut to a whole number first, so 20.9 counts as 20 and gets a step of 1.
    const long long d = static_cast<long long>(max - min);
    if (d >= 10000) return 2000;
    if (d >= 5000) return 1000;
    if (d >= 1000) return 500;
    if (d >= 500) return 100;
    if (d >= 100) return 10;
    if (d > 20) return 5;
    return 1;
}

std::vector<double> CalcNiceTicks(const std::vector<double>& values, double step, int count) {
    return Ticks(values, step, count, false);
}

} // namespace chartkit

// ---- the base ----

CChartAxis::CChartAxis() = default;
CChartAxis::~CChartAxis() = default;

void CChartAxis::SetRect(const RECT& plotRect) {
    m_axis.left = plotRect.left;
    m_axis.right = plotRect.right;
    m_axis.top = plotRect.bottom;
}

// On a rectangle from 50 to 250 with a range of 0 to 10, the value 5 lands on 150. An empty range
// gives 0, not the left edge.
int CChartAxis::ValueToPos(double v, double max, double min, const RECT& rect) const {
    if (max <= min) return 0;
    return rect.left + static_cast<int>((v - min) / (max - min) * (rect.right - rect.left));
}

// ---- numbers ----

void CNumberAxis::SetValues(CDC* dc, const std::vector<double>& values, RECT*, bool*) {
    if (!dc || values.empty()) return;
    double hi = values.front(), lo = values.front();
    for (double v : values) {
        if (v > hi) hi = v;
        if (v < lo) lo = v;
    }
    if (!(hi > lo)) return;
    const double step = chartkit::ChooseNumberStep(lo, hi);
    SetRange(lo, hi);
    ClearLabels();
    const double top = chartkit::RoundedToStep(hi, step, false);
    const int nine = static_cast<int>(Extent(dc, "9").cx);
    const int axisWidth = m_axis.right - m_axis.left;
    std::vector<double> kept;
    // Candidates start at the whole part of lo and, after the first, are rounded down to the step.
    // Values from 3 to 47 use a step of 5 and give the candidates 3, 5, 10 and so on up to 45.
    for (double c = std::trunc(lo); c <= top; c += step) {
        const double v = c > lo ? chartkit::RoundedToStep(c, step, true) : c;
        if (v < lo || v != std::trunc(v)) continue;
        const CString text = Whole(v);
        const int width = static_cast<int>(Extent(dc, text).cx);
        RECT r{ValueToPos(v, m_max, m_min, m_axis) - nine / 2, m_axis.top, 0, m_axis.bottom};
        r.right = r.left + width + 2 * nine;
        // Drops a label whose text would run past the right end, including one for a candidate
        // above hi.
        if (r.left + width > m_axis.right) continue;
        if (!kept.empty()) {
            const double p = kept.back();
            const int needed = static_cast<int>(Extent(dc, Whole(p)).cx) + 2 * nine;
            double distance = (v - p) / (hi - lo) * axisWidth;
            if (!(distance > 0)) distance = 0;
            if (distance < needed) {
                // The last x value's label replaces the one before it.
                const bool lastValue = c == static_cast<double>(values.size()) - 1;
                // The first label is never replaced, hence the need for two kept ones. c is
                // compared with the last index, so this suits values counted from 0.
                if (!(lastValue && kept.size() >= 2)) continue;
                kept.pop_back();
                m_labelRects.pop_back();
                m_labelTexts.pop_back();
            }
        }
        kept.push_back(v);
        m_labelRects.push_back(r);
        m_labelTexts.push_back(text);
    }
}

void CNumberAxis::DrawLabels(CDC* dc, COLORREF color) {
    if (!dc) return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, color);
    CPen* oldPen = dc->SelectObject(&pen);
    const COLORREF oldText = dc->SetTextColor(color);
    const int nine = static_cast<int>(Extent(dc, "9").cx);
    for (size_t i = 0; i < m_labelRects.size(); ++i) {
        RECT r = m_labelRects[i];
        const CString& text = m_labelTexts[i];
        // SetValues put the rectangle half a digit left of the value's position; adding that back
        // finds the tick. The same font must be selected in both calls and in DrawGrid, or ticks
        // and lines drift from their values.
        const int x = r.left + nine / 2;
        const int tick = static_cast<int>(Extent(dc, text.Left(1)).cy) / 2;
        dc->MoveTo(x, m_axis.top);
        dc->LineTo(x, m_axis.top + tick);
        dc->DrawText(text, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    dc->SetTextColor(oldText);
    dc->SelectObject(oldPen);
}

void CNumberAxis::DrawGrid(CDC* dc, const RECT& plotRect, COLORREF color) {
    if (!dc) return;
    const int nine = static_cast<int>(Extent(dc, "9").cx);
    for (const RECT& r : m_labelRects) {
        const int x = r.left + static_cast<int>(0.5 * nine);
        CDrawFunc::DrawArtLine(dc, x, plotRect.top, x, plotRect.bottom, kDotted, color, 0);
    }
}

bool CNumberAxis::ResolveOverlap(CDC*, std::vector<CString>&, std::vector<RECT>& rects) {
    for (size_t i = 1; i < rects.size(); ++i)
        if (Meets(rects[i - 1], rects[i])) return true;
    return false;
}

// ---- categories ----

bool CCategoryAxis::LabelsOverlap(const std::vector<RECT>& rects) const {
    if (rects.size() < 2) return false;
    if (rects.front().left < m_axis.left) return true;
    // Each label is compared with the next two because staggered labels alternate between two
    // rows, so labels k and k + 2 share one.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j <= i + 2 && j < rects.size(); ++j)
            if (Meets(rects[i], rects[j])) return true;
    return false;
}

void CCategoryAxis::SetCategories(CDC* dc, const std::vector<CString>& names, RECT* plotRect, bool* changed) {
    if (!dc) return;
    const int n = static_cast<int>(names.size());
    // Each category fills one unit with a free unit on either side. Two names on an axis from 0 to
    // 500 pixels give a range of 0 to 5 and centre the second name at 350.
    SetRange(0, 2.0 * n + 1);
    ClearLabels();
    const CSize wide = Extent(dc, kWide);
    const int half = static_cast<int>(wide.cx) / 2;
    for (int k = 0; k < n; ++k) {
        const CSize size = Extent(dc, names[static_cast<size_t>(k)]);
        const int x1 = ValueToPos(2 * k + 1, m_max, m_min, m_axis), x2 = ValueToPos(2 * k + 2, m_max, m_min, m_axis);
        RECT r{};
        r.left = (x1 + x2) / 2 - (static_cast<int>(size.cx) + half) / 2;
        r.right = r.left + static_cast<int>(size.cx) + half;
        r.top = m_axis.top + static_cast<int>(size.cy) / 2;
        r.bottom = r.top + static_cast<int>(size.cy);
        m_labelRects.push_back(r);
        m_labelTexts.push_back(names[static_cast<size_t>(k)]);
    }
    if (LabelsOverlap(m_labelRects)) {
        // The axis grows upwards to hold two rows and the plot gives up that height; a character
        // height of 16 makes the axis 48 pixels high. The stored rectangles are moved later, by
        // ResolveOverlap.
        m_axis.top = m_axis.bottom - 2 * (static_cast<int>(wide.cy) / 2 + static_cast<int>(wide.cy));
        if (plotRect) plotRect->bottom = m_axis.top;
        if (changed) *changed = true;
    }
}

namespace {

// The leading characters of a name that take two bytes in the edition's
// double-byte code page: one wide character, or two narrow ones.
CString FirstTwoBytes(const CString& s) {
    // The string is read as UTF-8, whose lead byte gives a character's length, while width counts
    // code-page bytes. A narrow letter followed by a wide character stops after the letter, since
    // both would take three.
    const char* p = s.GetString();
    int bytes = 0, width = 0;
    while (p[bytes] && width < 2) {
        const unsigned char c = static_cast<unsigned char>(p[bytes]);
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        const int w = c < 0x80 ? 1 : 2;
        if (width + w > 2) break;
        width += w;
        bytes += len;
    }
    return s.Left(bytes);
}

} // namespace

// Tries two rows first and shortens the names only if that fails, returning true when they still
// clash. It changes the lists passed in, so DrawLabels hands it copies.
bool CCategoryAxis::ResolveOverlap(CDC* dc, std::vector<CString>& texts, std::vector<RECT>& rects) {
    if (!dc || rects.empty()) return false;
    if (!LabelsOverlap(rects)) return false;
    const CSize wide = Extent(dc, kWide);
    const int q = (static_cast<int>(wide.cy) / 2) / 2;
    for (size_t k = 0; k < rects.size(); ++k) {
        // Even labels use the upper row, odd ones the lower. A height of 16 gives q = 4, so the
        // rows start 4 and 24 pixels below the axis top and do not touch.
        rects[k].top = m_axis.top + q + static_cast<int>(k % 2) * (static_cast<int>(wide.cy) + q);
        rects[k].bottom = rects[k].top + static_cast<int>(wide.cy);
    }
    if (!LabelsOverlap(rects)) return false;
    const int half = static_cast<int>(wide.cx) / 2;
    for (size_t k = 0; k < rects.size() && k < texts.size(); ++k) {
        texts[k] = FirstTwoBytes(texts[k]);
        const int width = static_cast<int>(Extent(dc, texts[k]).cx);
        const int x1 = ValueToPos(2.0 * k + 1, m_max, m_min, m_axis), x2 = ValueToPos(2.0 * k + 2, m_max, m_min, m_axis);
        rects[k].left = (x1 + x2) / 2 - (width + half) / 2;
        rects[k].right = rects[k].left + width + half;
    }
    return LabelsOverlap(rects);
}

void CCategoryAxis::DrawLabels(CDC* dc, COLORREF color) {
    if (!dc) return;
    std::vector<CString> texts = m_labelTexts;
    std::vector<RECT> rects = m_labelRects;
    if (ResolveOverlap(dc, texts, rects)) {
        // Names that still clash are left out altogether, and later calls draw nothing until
        // SetCategories fills the rectangles again.
        m_labelRects.clear();
        return;
    }
    m_labelRects = rects;
    const COLORREF oldText = dc->SetTextColor(color);
    for (size_t k = 0; k < rects.size() && k < texts.size(); ++k)
        dc->DrawText(texts[k], &rects[k], DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(oldText);
}

// ---- values ----

void CValueAxis::SetRect(const RECT& plotRect) {
    m_axis.right = plotRect.left;
    m_axis.top = plotRect.top;
    m_axis.bottom = plotRect.bottom;
}

int CValueAxis::ValueToPos(double v, double max, double min, const RECT& rect) const {
    if (max <= min) return 0;
    return rect.bottom - static_cast<int>((v - min) / (max - min) * (rect.bottom - rect.top));
}

std::vector<double> CValueAxis::CalcTicks(const std::vector<double>& values, double step, int count) const {
    return Ticks(values, step, count, true);
}

void CValueAxis::SetValues(CDC* dc, const std::vector<double>& values, RECT* plotRect, bool* changed) {
    ClearLabels();
    m_ticks.clear();
    m_labelValues.clear();
    if (!dc || m_axis.right - m_axis.left <= 0) return;
    if (values.empty()) {
        m_axis.right = m_axis.left + static_cast<int>(Extent(dc, "NA").cx);
        if (plotRect) plotRect->left = m_axis.right + 4;
        if (changed) *changed = true;
        return;
    }
    double hi = values.front(), lo = values.front();
    for (double v : values) {
        if (v > hi) hi = v;
        if (v < lo) lo = v;
    }
    // The missing marker lies far below ordinary values, so hi equals it only when no entry is
    // greater.
    if (hi == kMissing) return;
    double widest = values.front();
    int longest = -1;
    for (double v : values) {
        // The widest value is chosen by character count with two decimals, the first one winning a
        // tie, but its whole-number text sets the axis width.
        CString t;
        t.Format("%.2f", v);
        if (t.GetLength() > longest) {
            longest = t.GetLength();
            widest = v;
        }
    }
    m_axis.right = m_axis.left + static_cast<int>(Extent(dc, Whole(widest)).cx);
    if (plotRect) plotRect->left = m_axis.right + 4;
    if (changed) *changed = true;
    // The scale runs over the unrounded values while the ticks are rounded outwards, so an end
    // tick may lie beyond the axis ends.
    SetRange(lo, hi);
    m_ticks = CalcTicks(values, m_step, m_stepCount);
}

bool CValueAxis::ResolveOverlap(CDC*, std::vector<CString>& texts, std::vector<RECT>& rects) {
    if (rects.size() < 2) return false;
    std::vector<CString> keptTexts;
    std::vector<RECT> keptRects;
    std::vector<double> keptValues;
    for (size_t i = 0; i < rects.size(); ++i) {
        const double v = i < m_labelValues.size() ? m_labelValues[i] : 0.0;
        if (keptRects.empty() || !Meets(keptRects.back(), rects[i])) {
            keptTexts.push_back(texts[i]);
            keptRects.push_back(rects[i]);
            keptValues.push_back(v);
            continue;
        }
        const bool lastTick = i + 1 == rects.size();
        // A clashing tick is normally dropped. Zero, or the last tick once two are kept, replaces
        // the previous label instead: when 0 clashes with a kept -5, the 0 stays.
        if ((lastTick && keptRects.size() >= 2) || v == 0) {
            keptTexts.back() = texts[i];
            keptRects.back() = rects[i];
            keptValues.back() = v;
        }
    }
    texts = keptTexts;
    rects = keptRects;
    m_labelValues = keptValues;
    return false;
}

void CValueAxis::DrawLabels(CDC* dc, COLORREF color) {
    if (!dc || !(m_min < m_max)) return;
    // Labels are rebuilt from the ticks on each call, so they follow an axis rectangle changed
    // since SetValues.
    ClearLabels();
    m_labelValues.clear();
    for (double t : m_ticks) {
        const CString text = Whole(t);
        const int h = static_cast<int>(Extent(dc, text).cy);
        const int y = ValueToPos(t, m_max, m_min, m_axis);
        RECT r{m_axis.left - 4, y - h / 2, m_axis.right - 4, 0};
        r.bottom = r.top + h;
        m_labelTexts.push_back(text);
        m_labelRects.push_back(r);
        m_labelValues.push_back(t);
    }
    const COLORREF oldText = dc->SetTextColor(color);
    if (!m_labelRects.empty() && m_axis.bottom - m_axis.top >= 1) {
        ResolveOverlap(dc, m_labelTexts, m_labelRects);
        const int width = m_axis.right - m_axis.left;
        for (size_t i = 0; i < m_labelRects.size(); ++i) {
            // Rounding can give a tick more digits than the data, such as 100 for values up to 98.
            // Text too wide for the axis is left out, but its rectangle stays and still gets a
            // grid line.
            if (Extent(dc, m_labelTexts[i]).cx > width) continue;
            dc->DrawText(m_labelTexts[i], &m_labelRects[i], DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    } else if (m_labelRects.empty()) {
        RECT r = m_axis;
        dc->DrawText(CStrUtil::LoadResourceString(kNoValueText), &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc->SetTextColor(oldText);
}

void CValueAxis::DrawGrid(CDC* dc, const RECT& plotRect, COLORREF color) {
    if (!dc) return;
    if (m_labelRects.empty()) {
        const int y = (plotRect.top + plotRect.bottom) / 2;
        CDrawFunc::DrawArtLine(dc, plotRect.left, y, plotRect.right, y, kDotted, color, 0);
        return;
    }
    // A tick that ResolveOverlap dropped has no rectangle left and so gets no line.
    for (const RECT& r : m_labelRects) {
        const int y = (r.top + r.bottom) / 2;
        CDrawFunc::DrawArtLine(dc, plotRect.left, y, plotRect.right, y, kDotted, color, 0);
    }
}
