#include "chart/taindma.h"

#include "chart/taformulas.h"
#include "chart/tadataseries.h"
#include "chart/taobj.h"
#include "common/stock/quotecheck.h"
#include "qvstock/stockkey.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

CString Format(const char* fmt, const CString& a, int v) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, a.GetString(), v);
    return CString(buf);
}

// Whether the chart area is high enough for a line overlay.
bool TallEnough(const TAChartFrame& f) { return f.plot.bottom - f.plot.top >= 30; }

} // namespace

// ---- overlay line drawing ------------------------------------------------------------------

void CTAIndOverlay::NoteSymbol(CStockKey* key) {
    m_symbolType = key ? key->GetSymbolType() : 0;
    m_subType = key ? key->GetSubType() : 0;
}

void CTAIndOverlay::DrawOverlayLines(CDC* dc, const TAChartFrame& frame, int first, int last, int fromLine,
                                     int toLine, int penWidth, int limit) {
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    const QVHistData* records = price ? price->GetBars() : nullptr;
    const int count = price ? price->GetRecordCount() : 0;
    if (price) last = std::min(last, price->GetVisibleEnd() - 1);
    int end = std::min(last, GetPointCount() - 1);
    if (limit >= 0) end = std::min(end, limit - 1);
    auto priced = [&](int i) {
        if (!records || i >= count) return false;
        const QVHistData& r = records[i];
        return IsValidQuoteValue(r.close, m_symbolType, m_subType) && IsValidQuoteValue(r.open, m_symbolType, m_subType) &&
               IsValidQuoteValue(r.high, m_symbolType, m_subType) && IsValidQuoteValue(r.low, m_symbolType, m_subType);
    };
    // The bars whose slots meet the clip box (with the pen's reach); a line
    // is gathered from the last point before them to the first after them,
    // which paints inside the clip what the whole line paints there.
    int from = std::max(first, 0), to = end;
    RECT clip{};
    const double sw = frame.SlotWidth();
    if (sw > 0 && dc->GetClipBox(&clip) != NULLREGION && !IsRectEmpty(&clip)) {
        const int reach = std::max(penWidth, 1) + 2;
        from = std::max(from, frame.first + static_cast<int>(std::floor((clip.left - reach - frame.plot.left) / sw)) - 1);
        to = std::min(to, frame.first + static_cast<int>(std::ceil((clip.right + reach - frame.plot.left) / sw)) + 1);
    }
    auto gather = [&](int line, int a, int b) {
        for (int i = a; i <= b; ++i) {
            const double v = GetValue(i, line);
            if (!IsValidValue(v, line) || !priced(i)) continue;
            m_drawBars.push_back(i);
            m_drawValues.push_back(v);
        }
    };
    auto pointAt = [&](int line, int i) { return IsValidValue(GetValue(i, line), line) && priced(i); };
    for (int line = fromLine; line <= toLine && line < m_nLineCount; ++line) {
        m_drawBars.clear();
        m_drawValues.clear();
        int a = from, b = to;
        for (int i = from - 1; i >= std::max(first, 0); --i)
            if (pointAt(line, i)) {
                a = i;
                break;
            }
        for (int i = to + 1; i <= end; ++i)
            if (pointAt(line, i)) {
                b = i;
                break;
            }
        if (a <= b) gather(line, a, b);
        // Fewer than two points draw as a mark, not a line: the whole line
        // then, as without a clip.
        if (m_drawBars.size() < 2 && (a > std::max(first, 0) || b < end)) {
            m_drawBars.clear();
            m_drawValues.clear();
            gather(line, std::max(first, 0), end);
        }
        DrawPolyline(dc, frame, m_drawBars, m_drawValues, GetLineColor(line), penWidth);
    }
}

// ---- CTAIndMA ------------------------------------------------------------------------------

void CTAIndMA::StoreLast(const std::vector<TAKData>& bars) {
    int last = m_nBarCount - 1;
    int n = GetParam(0), price = GetParam(2);
    m_dLastPrice = last >= 0 && last < static_cast<int>(bars.size()) ? GetPriceByType(bars[static_cast<size_t>(last)], price)
                                                                     : kTAMissing;
    m_dDropPrice = GetParam(1) == 0 && n > 0 && n < m_nBarCount && last - n >= 0
                       ? GetPriceByType(bars[static_cast<size_t>(last - n)], price)
                       : kTAMissing;
}

BOOL CTAIndMA::Calculate(CStockKey* key, const std::vector<TAKData>* bars, int, int, int) {
    NoteSymbol(key);
    if (!bars || bars->empty()) return FALSE;
    StoreLast(*bars);
    if (!CalcMA(*bars, m_values, m_param.params, 0, m_nBarCount, PriceColumns(*bars))) return FALSE;
    const TAValueData* p = GetPoint(m_nBarCount - 1);
    m_dLastValue = p ? p->GetValue(0) : kTAMissing;
    return TRUE;
}

BOOL CTAIndMA::CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                           int recordKind) {
    if (bars && newBars < m_nBarCount && IsPriceUpdateRelevant(bars) &&
        CalcMA(*bars, m_values, m_param.params, std::max(m_nBarCount - newBars - 1, 0), m_nBarCount,
               PriceColumns(*bars)))
        return TRUE;
    return Calculate(key, bars, barCount, to, recordKind);
}

int CTAIndMA::GetPeriod() const { return GetParam(1) == 1 ? 2 * GetParam(0) : GetParam(0); }

int CTAIndMA::IsPriceUpdateRelevant(const std::vector<TAKData>* bars) {
    int last = m_nBarCount - 1;
    if (!bars || last < 0 || last >= static_cast<int>(bars->size())) return 0;
    double x = GetPriceByType((*bars)[static_cast<size_t>(last)], GetParam(2));
    if (GetParam(1) == 0) return x != m_dLastPrice && x != m_dDropPrice ? 1 : 0;
    if (x == m_dLastPrice) return 0;
    m_dLastPrice = x;
    return 1;
}

int CTAIndMA::IsLastValueChanged() {
    if (m_nBarCount == 0 || m_nBarCount > GetPointCount()) return 0;
    double v = m_values[static_cast<size_t>(m_nBarCount - 1)].GetValue(0);
    if (v == m_dLastValue) return 0;
    m_dLastValue = v;
    return 1;
}

void CTAIndMA::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) {
    if (!dc) return;
    if (!m_pOwner || !m_pOwner->GetPriceSeries() || !HasPointsInRange(first, last)) {
        DrawEmpty(dc, frame.plot);
        return;
    }
    if (!TallEnough(frame)) return;
    DrawOverlayLines(dc, frame, first, last, 0, 0, penWidth, -1);
}

COLORREF CTAIndMA::GetLineColor(int) const {
    int id = GetId();
    return GetColor(id >= 3001 && id <= 3008 ? id - 2786 : 21);
}

CString CTAIndMA::GetLineName(int line) const {
    int id = GetId();
    if (id < 3001 || id > 3008) return CString();
    int type = GetParam(1);
    CString prefix = type >= 0 && type <= 2 ? TAResText(44090 + type) : CString();
    return Format("%s%d", prefix, GetParam(line));
}

// ---- CTAIndAlligator -----------------------------------------------------------------------

CTAIndAlligator::CTAIndAlligator(const TAIndicatorParam& param, CTAObj* owner) : CTAIndOverlay(param, owner) {
    m_param.params.resize(std::max<size_t>(m_param.params.size(), 3));
    m_param.params[0] = 21;
    m_param.params[1] = 13;
    m_param.params[2] = 8;
}

BOOL CTAIndAlligator::Calculate(CStockKey* key, const std::vector<TAKData>* bars, int, int, int) {
    NoteSymbol(key);
    if (!bars || bars->empty()) return FALSE;
    return CalcAlligator(*bars, m_values, 0, m_nBarCount) ? TRUE : FALSE;
}

BOOL CTAIndAlligator::CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                                  int recordKind) {
    if (bars && newBars < m_nBarCount &&
        CalcAlligator(*bars, m_values, std::max(m_nBarCount - newBars - 1, 0), m_nBarCount))
        return TRUE;
    return Calculate(key, bars, barCount, to, recordKind);
}

void CTAIndAlligator::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) {
    if (!dc) return;
    DrawOverlayLines(dc, frame, first, last, 0, 2, penWidth, -1);
}

CString CTAIndAlligator::GetLineName(int line) const { return line >= 0 && line <= 2 ? TAResText(41175 + line) : CString(); }

// ---- bands -----------------------------------------------------------------------------------

std::vector<int> CTAIndBandBase::FormulaParams() const {
    std::vector<int> p = m_param.params;
    p.resize(std::max<size_t>(p.size(), 4));
    p[3] = GetBandCount();
    return p;
}

BOOL CTAIndBandBase::Calculate(CStockKey* key, const std::vector<TAKData>* bars, int, int, int) {
    NoteSymbol(key);
    if (!bars || bars->empty()) return FALSE;
    int last = m_nBarCount - 1, n = GetParam(0);
    m_dLastPrice = last >= 0 && last < static_cast<int>(bars->size()) ? (*bars)[static_cast<size_t>(last)].close : kTAMissing;
    m_dDropPrice = n > 0 && n < m_nBarCount && last - n >= 0 ? (*bars)[static_cast<size_t>(last - n)].close : kTAMissing;
    if (!Formula(*bars, 0, m_nBarCount)) return FALSE;
    const TAValueData* p = GetPoint(m_nBarCount - 1);
    m_dLastValue = p ? p->GetValue(0) : kTAMissing;
    return TRUE;
}

BOOL CTAIndBandBase::CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                                 int recordKind) {
    if (bars && newBars < m_nBarCount && IsPriceUpdateRelevant(bars) &&
        Formula(*bars, std::max(m_nBarCount - newBars - 1, 0), m_nBarCount))
        return TRUE;
    return Calculate(key, bars, barCount, to, recordKind);
}

int CTAIndBandBase::IsPriceUpdateRelevant(const std::vector<TAKData>* bars) {
    int last = m_nBarCount - 1;
    if (!bars || last < 0 || last >= static_cast<int>(bars->size())) return 0;
    double x = (*bars)[static_cast<size_t>(last)].close;
    return x != m_dDropPrice && x != m_dLastPrice ? 1 : 0;
}

int CTAIndBandBase::IsLastValueChanged() {
    if (m_nBarCount == 0 || m_nBarCount > GetPointCount()) return 0;
    double v = m_values[static_cast<size_t>(m_nBarCount - 1)].GetValue(0);
    if (v == m_dLastValue) return 0;
    m_dLastValue = v;
    return 1;
}

void CTAIndBandBase::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) {
    if (!dc) return;
    DrawOverlayLines(dc, frame, first, last, 0, m_nLineCount - 1, penWidth, m_nBarCount);
}

COLORREF CTAIndBandBase::GetLineColor(int line) const {
    const int k = GetBandCount();
    if (line == k) return GetColor(CentreColor());
    // Band keys numbered in order of first appearance; equal offsets share a colour.
    auto keyOf = [&](int i) { return std::abs(i - k) * (i < k ? GetParam(1) : GetParam(2)); };
    std::vector<int> keys;
    int base = CentreColor() + 1;
    for (int i = 0; i <= 2 * k; ++i) {
        if (i == k) continue;
        int key = keyOf(i);
        auto it = std::find(keys.begin(), keys.end(), key);
        int rank = static_cast<int>(it - keys.begin());
        if (it == keys.end()) keys.push_back(key);
        if (i == line) return GetColor(base + rank);
    }
    return GetColor(21);
}

bool CTAIndMAChannel::Formula(const std::vector<TAKData>& bars, int from, int to) {
    return CalcMAChannel(bars, m_values, FormulaParams(), from, to);
}

CString CTAIndMAChannel::GetLineName(int line) const {
    const int k = GetBandCount(), d = std::abs(line - k);
    char buf[128];
    if (line < k) std::snprintf(buf, sizeof buf, "%s%s%d%s", TAResText(41129).GetString(), "_", GetParam(1) * d, "%");
    else if (line == k) std::snprintf(buf, sizeof buf, "%s%d", TAResText(41173).GetString(), GetParam(0));
    else std::snprintf(buf, sizeof buf, "%s%s%d%s", TAResText(41130).GetString(), "_", GetParam(2) * d, "%");
    return CString(buf);
}

bool CTAIndBBand::Formula(const std::vector<TAKData>& bars, int from, int to) {
    return CalcBollinger(bars, m_values, FormulaParams(), from, to, PriceColumns(bars));
}

CString CTAIndBBand::GetLineName(int line) const {
    const int k = GetBandCount(), d = std::abs(line - k);
    char buf[128];
    if (line < k) std::snprintf(buf, sizeof buf, "%s%.2f", TAResText(41129).GetString(), GetParam(1) / 100.0 * d);
    else if (line == k)
        std::snprintf(buf, sizeof buf, "%s%s%d", TAResText(41179).GetString(), TAResText(41173).GetString(), GetParam(0));
    else std::snprintf(buf, sizeof buf, "%s%.2f", TAResText(41130).GetString(), GetParam(2) / 100.0 * d);
    return CString(buf);
}
