#include "chart/taindtrend.h"

#include "chart/tatrendformulas.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cstdio>

namespace {

std::vector<int> TrendDefaults(int id) {
    switch (id) {
    case 3012: return {2, 2, 2};
    case 3014: return {9, 26, 52};
    default: return {};
    }
}

int TrendLines(int id) { return id == 3012 ? 1 : 5; }

CString Text(unsigned id) {
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

CTAIndTrend::CTAIndTrend(const TAIndicatorParam& param, CTAObj* owner)
    : CTAIndOscBase(param, owner, TrendDefaults(param.id), TrendLines(param.id)) {
    const std::vector<int> d = TrendDefaults(param.id);
    for (size_t i = 0; i < d.size() && i < m_param.params.size(); ++i)
        if (m_param.params[i] <= 0 && !(param.id == 3012 && i == 0 && m_param.params[i] == 0)) m_param.params[i] = d[i];
}

int CTAIndTrend::GetPeriod() const {
    switch (GetId()) {
    case 3012: return 420;
    case 3013: return 2;
    default: return GetParam(1) + std::max({GetParam(0), GetParam(1), GetParam(2)});
    }
}

CString CTAIndTrend::GetLineName(int line) const {
    static const char* const kCDP[] = {"AH", "NH", "CDP", "NL", "AL"};
    if (line < 0 || line >= m_nLineCount) return CString();
    switch (GetId()) {
    case 3012: return CString("SAR");
    case 3013: return CString(kCDP[line]);
    default: {
        // Conversion, base, lagging and the two leading spans, each with
        // the period it is drawn over.
        if (GetParamCount() < 3 || line > 4) return CString();
        static const int kPeriod[5] = {0, 1, 1, 1, 2};
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%d", Text(41186 + static_cast<unsigned>(line)).GetString(),
                      GetParam(kPeriod[line]));
        return CString(buf);
    }
    }
}

COLORREF CTAIndTrend::GetLineColor(int line) const {
    if (GetId() == 3012) return GetColor(21);
    return GetColor(223 + line);
}

bool CTAIndTrend::Full(const std::vector<TAKData>& bars) {
    const int n = std::min(m_nBarCount, static_cast<int>(bars.size()));
    switch (GetId()) {
    case 3012: return CalcSAR(bars, m_values, m_param.params, 0, n);
    case 3013: return CalcCDP(bars, m_values, 0, n);
    // The leading spans run to the last bar with prices.
    default: return CalcIchimoku(bars, m_values, m_param.params, n, 0, n, n);
    }
}

bool CTAIndTrend::Range(const std::vector<TAKData>& bars, int from, int to) {
    switch (GetId()) {
    case 3012: return CalcSAR(bars, m_values, m_param.params, from, to);
    case 3013: return CalcCDP(bars, m_values, from, to);
    default: return false;   // no range form: the lagging span reaches back
    }
}

void CTAIndTrend::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) {
    if (!dc) return;
    const int end = std::min(last, std::min(m_nBarCount, GetPointCount()) - 1);
    if (GetId() == 3012) {
        // A dot per bar: red under a rise, green over a fall.
        const int size = std::clamp(barWidth / 2, 2, 5);
        for (int i = std::max(first, 0); i <= end; ++i) {
            const double v = GetValue(i, 0), dir = m_values.GetValue(static_cast<size_t>(i), 4);
            if (v == kTAMissing || dir == kTAMissing) continue;
            const int x = frame.BarX(i), y = frame.ValueY(v);
            dc->FillSolidRect(x - size / 2, y - size / 2, size, size, GetColor(dir > 0 ? 28 : 29));
        }
        return;
    }
    if (GetId() == 3014) {
        // The cloud between the leading spans, the rise (A above B) or fall
        // colour dimmed into the background.
        auto dim = [this](int entry) {
            const COLORREF c = GetColor(entry), bg = GetColor(20);
            return RGB((GetRValue(c) + 3 * GetRValue(bg)) / 4, (GetGValue(c) + 3 * GetGValue(bg)) / 4,
                       (GetBValue(c) + 3 * GetBValue(bg)) / 4);
        };
        const COLORREF up = dim(28), down = dim(29);
        for (int i = std::max(first, 0); i <= end; ++i) {
            const double a = GetValue(i, 3), b = GetValue(i, 4);
            if (a == kTAMissing || b == kTAMissing) continue;
            const int x = frame.BarX(i), ya = frame.ValueY(a), yb = frame.ValueY(b);
            const int w = std::max(static_cast<int>(frame.SlotWidth() + 0.5), 1);
            dc->FillSolidRect(x - w / 2, std::min(ya, yb), w, std::max(std::abs(ya - yb), 1),
                              a >= b ? up : down);
        }
    }
    DrawLines(dc, frame, first, last, 0, m_nLineCount - 1, penWidth, true);
}
