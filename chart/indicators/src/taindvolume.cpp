#include "chart/taindvolume.h"

#include "chart/taextraformulas.h"
#include "chart/taformulas.h"
#include "chart/taobj.h"
#include "qvstock/stockkey.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cstdio>

namespace {

CString Res(int id) {
    CString s;
    s.LoadString(static_cast<UINT>(id));
    return s;
}

// Volume texts: whole numbers with thousands kept short (K, M).
CString VolumeText(double v) {
    char buf[64];
    if (v >= 1e8) std::snprintf(buf, sizeof buf, "%.0fM", v / 1e6);
    else if (v >= 1e6) std::snprintf(buf, sizeof buf, "%.2fM", v / 1e6);
    else if (v >= 1e5) std::snprintf(buf, sizeof buf, "%.0fK", v / 1e3);
    else std::snprintf(buf, sizeof buf, "%.0f", v);
    return CString(buf);
}

} // namespace

int VolumeBarColorIndex(const QVHistData* bars, int count, int i) {
    if (!bars || i <= 0 || i >= count) return 21;
    int a = bars[i - 1].close, b = bars[i].close;
    if (a == kTAMissingInt || b == kTAMissingInt) return 21;
    if (b < a) return 29;
    if (b > a) return 28;
    return 21;
}

// ---- CTAInd2001 -------------------------------------------------------------------------------

CTAInd2001::CTAInd2001(const TAIndicatorParam& param, CTAObj* owner) : CTAIndicator(param, owner) {
    std::vector<int> given = m_param.params;
    std::vector<int>& p = m_param.params;
    p.assign(std::max<size_t>(given.size() + 1, 6), 0);
    p[0] = 1;
    for (size_t i = 0; i < 4; ++i) p[i + 1] = i < given.size() ? given[i] : 0;
}

namespace {
bool VolumesAreAmounts(CStockKey* key) {
    const int type = key ? key->GetSymbolType() : 0;
    return (type >= 2 && type <= 4) || type == 11;
}

double LargestVolume(const std::vector<TAKData>* bars) {
    double v = 0;
    if (bars)
        for (const TAKData& b : *bars) v = std::max(v, b.volume);
    return v;
}
} // namespace

BOOL CTAInd2001::Calculate(CStockKey* key, const std::vector<TAKData>* bars, int, int, int) {
    m_amounts = VolumesAreAmounts(key);
    m_largest = LargestVolume(bars);
    if (!bars || bars->empty()) return FALSE;
    return CalcVolumeMA(*bars, m_values, m_param.params, 0, m_nBarCount) ? TRUE : FALSE;
}

BOOL CTAInd2001::CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                             int recordKind) {
    m_amounts = VolumesAreAmounts(key);
    m_largest = LargestVolume(bars);
    // The running sums continue from the point before the tail; a pass keeps
    // them only for its last bars, so where the bar before holds none the
    // series is computed in full (which gives the same values).
    const int from = std::max(m_nBarCount - newBars - 1, 0);
    bool kept = true;
    for (int k = 0; k < 5 && from > 0; ++k)
        if (GetParam(k) > 0 && GetValue(from - 1, k + 5) == kTAMissing) kept = false;
    if (bars && newBars < m_nBarCount && kept && CalcVolumeMA(*bars, m_values, m_param.params, from, m_nBarCount))
        return TRUE;
    return Calculate(key, bars, barCount, to, recordKind);
}

bool CTAInd2001::IsLineShown(int line) const {
    if (line == 0) return true;
    if (line < 0 || line > 4 || GetParam(line) == 0) return false;
    size_t flag = static_cast<size_t>(line - 1);
    return flag < m_param.lineFlags.size() ? m_param.lineFlags[flag] != 0 : false;
}

CString CTAInd2001::GetLineName(int line) const {
    if (line == 0) return Res(44122);
    if (line < 1 || line > 4 || GetParam(line) == 0) return CString();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%d", Res(41173).GetString(), GetParam(line));
    return CString(buf);
}

CString CTAInd2001::FormatValue(double v, int line, int) const {
    if (!IsValidValue(v, line)) return Res(41169);
    if (m_amounts) {
        // as the volume scale reads: in units of 10^4 from a scale of 10^4 on
        char buf[64];
        if (std::max(v, AmountHigh()) >= 10000) std::snprintf(buf, sizeof buf, "%.2f", v / 10000 + 1e-8);
        else std::snprintf(buf, sizeof buf, "%.0f", v);
        return CString(buf);
    }
    return VolumeText(v);
}

CString CTAInd2001::GetUnitText(int line) const {
    if (!m_amounts) return CTAIndicator::GetUnitText(line);
    return Res(AmountHigh() >= 10000 ? 41062 : 41167);
}

double CTAInd2001::AmountHigh() const { return std::max(m_largest, m_dMax == kTAMissing ? 0.0 : m_dMax); }

void CTAInd2001::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) {
    if (!dc) return;
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    if (!price || !HasPointsInRange(first, last)) {
        DrawEmpty(dc, frame.plot);
        return;
    }
    if (frame.plot.bottom - frame.plot.top < 30 || GetPointCount() < m_nBarCount) return;
    last = std::min(last, price->GetVisibleEnd() - 1);
    const QVHistData* bars = price->GetBars();
    const int count = price->GetRecordCount();
    double largest = 0;
    // Only the bars inside the clip box are drawn.
    RECT clip{};
    dc->GetClipBox(&clip);
    for (int i = std::max(first, 0); i <= last; ++i) {
        if (i >= m_nBarCount) continue;
        const auto p = m_values[static_cast<size_t>(i)];
        if (p.GetDate() == 0) break;
        double v = p.GetValue(0);
        if (!(v > 0) || !IsValidValue(v, 0)) continue;
        largest = std::max(largest, v);
        int x = frame.BarX(i);
        if (x + barWidth < clip.left || x - barWidth > clip.right) continue;
        DrawValueBar(dc, frame, i, v, barWidth, GetColor(VolumeBarColorIndex(bars, count, i)));
    }
    if (!(largest > 0)) return;
    for (int line = 1; line <= 4; ++line) {
        if (!IsLineShown(line)) continue;
        DrawLines(dc, frame, first, std::min(last, m_nBarCount - 1), line, line, penWidth, false);
    }
}

// ---- CTAInd2007 -------------------------------------------------------------------------------

BOOL CTAInd2007::Calculate(CStockKey*, const std::vector<TAKData>* bars, int, int, int) {
    if (!bars || bars->empty()) return FALSE;
    if (!CalcExtraNonZero(*bars, m_values, 0, m_nBarCount)) return FALSE;
    const TAValueData* p = GetPoint(m_nBarCount - 1);
    m_dLastValue = p ? p->GetValue(0) : kTAMissing;
    return TRUE;
}

BOOL CTAInd2007::CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                             int recordKind) {
    if (bars && newBars < m_nBarCount &&
        CalcExtraNonZero(*bars, m_values, std::max(m_nBarCount - newBars - 1, 0), m_nBarCount))
        return TRUE;
    return Calculate(key, bars, barCount, to, recordKind);
}

int CTAInd2007::IsLastValueChanged() {
    if (m_nBarCount == 0 || m_nBarCount > GetPointCount()) return 0;
    double v = m_values[static_cast<size_t>(m_nBarCount - 1)].GetValue(0);
    if (v == m_dLastValue) return 0;
    m_dLastValue = v;
    return 1;
}

CString CTAInd2007::GetLineName(int line) const { return line == 0 ? Res(44192) : CString(); }

CString CTAInd2007::FormatValue(double v, int line, int) const {
    if (!IsValidValue(v, line)) return Res(41169);
    return VolumeText(v);
}

void CTAInd2007::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) {
    if (!dc) return;
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    if (!price || !HasPointsInRange(first, last)) {
        DrawEmpty(dc, frame.plot);
        return;
    }
    if (frame.plot.bottom - frame.plot.top < 30 || GetPointCount() == 0 || GetPointCount() < m_nBarCount ||
        price->GetRecordCount() == 0)
        return;
    last = std::min({last, price->GetVisibleEnd() - 1, m_nBarCount - 1});
    const QVHistData* bars = price->GetBars();
    for (int i = std::max(first, 0); i <= last; ++i) {
        const auto p = m_values[static_cast<size_t>(i)];
        if (!TAIsValidDate(p.GetDate())) continue;
        double v = p.GetValue(0);
        if (!IsValidValue(v, 0)) continue;
        DrawValueBar(dc, frame, i, v, barWidth, GetColor(VolumeBarColorIndex(bars, price->GetRecordCount(), i)));
    }
}
