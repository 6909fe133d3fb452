/*
 * Volume-based indicators turn bars into points, paint them and format them for titles, legends
 * and inspection. CTAInd2001 and CTAInd2007 draw value bars coloured by the move of the close; the
 * classes built on CTAIndVolumeFlow share its calculation, naming and formatting and supply the
 * formula. In that base, Calculate records the reference and the year start and then calls Full,
 * while CalculateEx tries Range on the tail and returns to Calculate when Range refuses. A full
 * pass also stores the newest value, against which IsLastValueChanged later reports a change.
 */
#include "chart/taindvolume.h"

#include "chart/taextraformulas.h"
#include "chart/tadataseries.h"
#include "chart/tadefaults.h"
#include "chart/taformulas.h"
#include "chart/tavolformulas.h"
#include "chart/taobj.h"
#include "qvstock/stockkey.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Volume texts: whole numbers with thousands kept short (K, M).
CString VolumeText(double v) {
    char buf[64];
    // The form is chosen by size: 99,999 prints in full, 150,000 as 150K, 2,500,000 as 2.50M and
    // 250,000,000 as 250M.
    if (v >= 1e8) std::snprintf(buf, sizeof buf, "%.0fM", v / 1e6);
    else if (v >= 1e6) std::snprintf(buf, sizeof buf, "%.2fM", v / 1e6);
    else if (v >= 1e5) std::snprintf(buf, sizeof buf, "%.0fK", v / 1e3);
    else std::snprintf(buf, sizeof buf, "%.0f", v);
    return CString(buf);
}

} // namespace

// An entry is a group of four strings in an array the caller owns, and the caller must leave room
// for it. The cursor moves on by four, so several entries can be written one after another; the
// return value is the number written, 0 without an array.
int WriteInspectEntry(const CTAIndicator& ind, CString** cursor, const CString& name) {
    if (!cursor || !*cursor) return 0;
    CString* e = *cursor;
    e[0] = name;
    e[1].Empty();
    char colour[16];
    std::snprintf(colour, sizeof colour, "%u", static_cast<unsigned>(ind.GetColor(21)));
    e[2] = colour;
    *cursor += 4;
    return 1;
}

// The colour follows the close against the bar before: 28 for a rise, 29 for a fall, 21 when
// equal. The first bar has nothing to compare with and an index outside the array is not read, so
// both give 21.
int VolumeBarColorIndex(const QVHistData* bars, int count, int i, bool missingIsFlat) {
    if (!bars || i <= 0 || i >= count) return 21;
    int a = bars[i - 1].close, b = bars[i].close;
    if (missingIsFlat && (a == kTAMissingInt || b == kTAMissingInt)) return 21;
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
    // Both fields are set before the bars are checked, since FormatValue and GetUnitText depend on
    // them even when no points are computed.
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
    if (line == 0) return TAResText(44122);
    if (line < 1 || line > 4 || GetParam(line) == 0) return CString();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%d", TAResText(41173).GetString(), GetParam(line));
    return CString(buf);
}

CString CTAInd2001::FormatValue(double v, int line, int) const {
    if (!IsValidValue(v, line)) return TAResText(41169);
    if (m_amounts) {
        // as the volume scale reads: in units of 10^4 from a scale of 10^4 on
        char buf[64];
        // One large bar switches the scale for small values too: with a high of 25000 a value of
        // 500 reads 0.05. The small addition lifts quotients that binary rounding leaves just
        // under a half, so 10050 gives 1.01 rather than 1.00.
        if (std::max(v, AmountHigh()) >= 10000) std::snprintf(buf, sizeof buf, "%.2f", v / 10000 + 1e-8);
        else std::snprintf(buf, sizeof buf, "%.0f", v);
        return CString(buf);
    }
    return VolumeText(v);
}

CString CTAInd2001::GetUnitText(int line) const {
    if (!m_amounts) return CTAIndicator::GetUnitText(line);
    // The unit is picked by the same threshold as the scale in FormatValue, and the two have to
    // change together.
    return TAResText(AmountHigh() >= 10000 ? 41062 : 41167);
}

int CTAInd2001::GetInspectEntries(CString** cursor) { return WriteInspectEntry(*this, cursor, TAResText(44122)); }

// Each shown line writes four strings: name, value, colour and trend, where the trend is U, D, N
// or empty. The cursor moves on by four per line written, so the caller's array needs room for
// four times the shown lines.
int CTAInd2001::GetLegendEntriesNoUnit(int barIndex, int decimals, CString** cursor) {
    if (!cursor || !*cursor) return 0;
    const int n = GetTitleLineCount();
    const bool inside = barIndex >= 0 && barIndex < GetPointCount();
    int written = 0;
    for (int line = 0; line < n; ++line) {
        if (!IsLineShown(line)) continue;
        CString* e = *cursor;
        const double v = inside ? GetValue(barIndex, line) : kTAMissing;
        e[0] = GetLineName(line);
        e[1] = FormatValue(v, line, decimals);
        char colour[16];
        std::snprintf(colour, sizeof colour, "%u", static_cast<unsigned>(GetLineColor(line)));
        e[2] = colour;
        e[3].Empty();
        if (inside && barIndex >= 1 && IsValidValue(v, line)) {
            const double pv = GetValue(barIndex - 1, line);
            // The texts shorten large volumes (K, M), so the trend compares
            // the volumes themselves.
            if (IsValidValue(pv, line)) e[3] = v > pv ? "U" : v < pv ? "D" : "N";
        }
        *cursor += 4;
        ++written;
    }
    return written;
}

// A missing scale maximum counts as 0, so the unit then rests on the largest volume alone.
double CTAInd2001::AmountHigh() const { return std::max(m_largest, m_dMax == kTAMissing ? 0.0 : m_dMax); }

void CTAInd2001::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) {
    if (!dc) return;
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    if (!price || !HasPointsInRange(first, last)) {
        DrawEmpty(dc, frame.plot);
        return;
    }
    // The loop below indexes m_values up to m_nBarCount without a further check, so fewer points
    // than bars must end the call here.
    if (frame.plot.bottom - frame.plot.top < 30 || GetPointCount() < m_nBarCount) return;
    last = std::min(last, price->GetVisibleEnd() - 1);
    const QVHistData* bars = price->GetBars();
    const int count = price->GetRecordCount();
    // The bars stand one pixel above the area's bottom.
    TAChartFrame barFrame = frame;
    barFrame.plot.bottom -= 1;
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
        // The clip test comes after largest is updated: a repaint strip that holds no bar must
        // still get the average lines crossing it.
        if (x + barWidth < clip.left || x - barWidth > clip.right) continue;
        DrawValueBar(dc, barFrame, i, v, barWidth, GetColor(VolumeBarColorIndex(bars, count, i)), 0.6);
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
    // The stored value is the base for IsLastValueChanged. CalculateEx leaves it alone after a
    // tail pass, which is what lets the next query notice the new value.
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

// Asking has a side effect: a change is reported once and then becomes the new base, so a second
// call without new data returns 0.
int CTAInd2007::IsLastValueChanged() {
    if (m_nBarCount == 0 || m_nBarCount > GetPointCount()) return 0;
    double v = m_values[static_cast<size_t>(m_nBarCount - 1)].GetValue(0);
    if (v == m_dLastValue) return 0;
    m_dLastValue = v;
    return 1;
}

int CTAInd2007::GetInspectEntries(CString** cursor) { return WriteInspectEntry(*this, cursor, TAResText(44192)); }

CString CTAInd2007::GetLineName(int line) const { return line == 0 ? TAResText(44192) : CString(); }

CString CTAInd2007::FormatValue(double v, int line, int) const {
    if (!IsValidValue(v, line)) return TAResText(41169);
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
    TAChartFrame barFrame = frame;
    barFrame.plot.bottom -= 1;
    for (int i = std::max(first, 0); i <= last; ++i) {
        const auto p = m_values[static_cast<size_t>(i)];
        if (!TAIsValidDate(p.GetDate())) continue;
        double v = p.GetValue(0);
        if (!IsValidValue(v, 0)) continue;
        DrawValueBar(dc, barFrame, i, v, barWidth, GetColor(VolumeBarColorIndex(bars, price->GetRecordCount(), i, false)), 0.6);
    }
}

// ---- volume flow ------------------------------------------------------------------------------

namespace {

// Parameters left at 0 take the defaults of the default table.
TAIndicatorParam FlowDefaults(TAIndicatorParam p) {
    // An empty list grows to one entry when the table has a positive first default. Later entries
    // are filled only if the list already has them: with table values 14 and 3, {0, 5} becomes
    // {14, 5} and an empty list becomes {14}.
    if (const IndicatorDefaultRecord* d = FindIndicatorDefaults(p.id)) {
        if (p.params.size() < 1 && d->param[0] > 0) p.params.resize(1);
        for (size_t i = 0; i < p.params.size() && i < 4; ++i)
            if (p.params[i] <= 0 && d->param[i] > 0) p.params[i] = d->param[i];
    }
    return p;
}

} // namespace

CTAIndVolumeFlow::CTAIndVolumeFlow(const TAIndicatorParam& param, CTAObj* owner)
    : CTAIndicator(FlowDefaults(param), owner) {}

// The year is taken from the first dated bar at or after the window start, so the index depends on
// the window and not on the newest bar.
int CTAIndVolumeFlow::GetYearStartIndex(const std::vector<TAKData>& bars) const {
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    const int count = std::min(m_nBarCount, static_cast<int>(bars.size()));
    if (!price || count <= 0) return 0;
    int i = std::max(price->GetWindowStart(), 0);
    while (i < count && !TAIsValidDate(bars[static_cast<size_t>(i)].date)) ++i;
    if (i >= count) return 0;
    // Dates are numbers of the form YYYYMMDD: 20240315 / 10000 * 10000 + 101 gives 20240101. The
    // search then starts again at bar 0, because the year may have begun before the window does.
    const int jan1 = bars[static_cast<size_t>(i)].date / 10000 * 10000 + 101;
    for (int k = 0; k < count; ++k)
        if (TAIsValidDate(bars[static_cast<size_t>(k)].date) && bars[static_cast<size_t>(k)].date >= jan1) return k;
    return 0;
}

BOOL CTAIndVolumeFlow::Calculate(CStockKey*, const std::vector<TAKData>* bars, int, int to, int) {
    if (!bars || bars->empty()) return FALSE;
    // Both fields must be set before Full runs: overrides read m_nReference and m_nYearStart
    // instead of taking them as arguments.
    m_nReference = to;
    m_nYearStart = GetYearStartIndex(*bars);
    const int n = std::min(m_nBarCount, static_cast<int>(bars->size()));
    if (!Full(*bars, n)) return FALSE;
    m_dLastValue = GetValue(m_nBarCount - 1, 0);
    return TRUE;
}

BOOL CTAIndVolumeFlow::CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                                   int recordKind) {
    const int n = bars ? std::min(m_nBarCount, static_cast<int>(bars->size())) : 0;
    // A tail pass keeps the year start and the reference of the last full pass. A refusal, by
    // TailRelevant or by Range, leads to the full calculation.
    if (bars && newBars < m_nBarCount && TailRelevant(bars) &&
        Range(*bars, std::max(m_nBarCount - newBars - 1, 0), n))
        return TRUE;
    return Calculate(key, bars, barCount, to, recordKind);
}

int CTAIndVolumeFlow::IsLastValueChanged() {
    if (m_nBarCount == 0 || m_nBarCount > GetPointCount()) return 0;
    const double v = GetValue(m_nBarCount - 1, 0);
    if (v == m_dLastValue) return 0;
    m_dLastValue = v;
    return 1;
}

void CTAIndVolumeFlow::GetExtraRange(int* a, int* b) const {
    switch (GetId()) {
    case 2002: case 2003: case 2005: case 2006: return;
    default: CTAIndicator::GetExtraRange(a, b);
    }
}

int CTAIndVolumeFlow::GetInspectEntries(CString** cursor) { return WriteInspectEntry(*this, cursor, TAResText(static_cast<int>(NameId()))); }

CString CTAIndVolumeFlow::GetLineName(int line) const {
    if (line != 0) return CString();
    const CString name = TAResText(static_cast<int>(NameId()));
    if (!NameWithPeriod()) return name;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%d", name.GetString(), GetParam(0));
    return CString(buf);
}

CString CTAIndVolumeFlow::FormatValue(double v, int line, int decimals) const {
    if (!IsValidValue(v, line) || v == kTAMissing) return TAResText(41169);
    char buf[48];
    switch (GetId()) {
    // Volumes and sums of volume: whole numbers.
    case 2002: case 2003: case 2004: case 2008: case 2009: case 2014: case 2015:
        std::snprintf(buf, sizeof buf, "%.0f", v);
        break;
    // The indexes start at 1 and move in small steps.
    case 2012: case 2013: std::snprintf(buf, sizeof buf, "%.4f", v); break;
    default:
        if (std::fabs(v) >= 100000.0) std::snprintf(buf, sizeof buf, "%.0f", v);
        else std::snprintf(buf, sizeof buf, "%.2f", v);
        break;
    }
    return CString(buf);
}

int CTAIndVolumeFlow::AllowsScaleBelowZero(CStockAttr* attr) const {
    switch (GetId()) {
    // These ids leave the choice to the base class; for the others the answer is a plain 1,
    // whatever attr holds.
    case 2005: case 2006: case 2011: case 2012: case 2013: return CTAIndicator::AllowsScaleBelowZero(attr);
    default: return 1;
    }
}

void CTAIndVolumeFlow::LineRangeInt(int first, int last, int* max, int* min) {
    CollectLineRanges(first, last, 1);
    GetLineRangeInt(max, min, 0);
}

CTAInd2002::CTAInd2002(const TAIndicatorParam& param, CTAObj* owner) : CTAIndVolumeFlow(param, owner) {
    // The first parameter is fixed at 300 whatever was passed in, and an empty list needs its
    // entry made before the assignment.
    if (m_param.params.empty()) m_param.params.resize(1);
    m_param.params[0] = 300;
}

bool CTAInd2002::Full(const std::vector<TAKData>& bars, int) { return CalcOBV(bars, m_values, m_param.params, m_nReference); }
bool CTAInd2002::Range(const std::vector<TAKData>& bars, int from, int to) { return CalcOBVFrom(bars, m_values, from, to); }

namespace {
// Whether the last bar of `bars` differs from the copy in the fields given,
// taking the new bar when it does.
bool LastBarMoved(const std::vector<TAKData>* bars, int count, TAKData* kept, bool volume) {
    if (!bars || count <= 0 || count > static_cast<int>(bars->size())) return false;
    const TAKData& b = (*bars)[static_cast<size_t>(count - 1)];
    // The open is not compared. The copy is replaced only on a difference, so one change is
    // reported once.
    const bool moved = b.high != kept->high || b.low != kept->low || b.close != kept->close ||
                       (volume && b.volume != kept->volume);
    if (moved) *kept = b;
    return moved;
}
} // namespace

int CTAInd2003::IsPriceUpdateRelevant(const std::vector<TAKData>* bars) {
    return LastBarMoved(bars, m_nBarCount, &m_lastBar, true) ? 1 : 0;
}
bool CTAInd2003::Full(const std::vector<TAKData>& bars, int n) { return CalcMoneyFlowVolume(bars, m_values, 0, n); }
bool CTAInd2003::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcMoneyFlowVolume(bars, m_values, from, to);
}

BOOL CTAInd2004::Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) {
    // The copy is taken before the calculation, so that IsPriceUpdateRelevant later compares
    // against the bar these points were computed from.
    if (bars && m_nBarCount > 0 && m_nBarCount <= static_cast<int>(bars->size()))
        m_lastBar = (*bars)[static_cast<size_t>(m_nBarCount - 1)];
    return CTAIndVolumeFlow::Calculate(key, bars, barCount, to, recordKind);
}
int CTAInd2004::IsPriceUpdateRelevant(const std::vector<TAKData>* bars) {
    return LastBarMoved(bars, m_nBarCount, &m_lastBar, false) ? 1 : 0;
}
bool CTAInd2004::Full(const std::vector<TAKData>& bars, int n) { return CalcChaikinAD(bars, m_values, m_nYearStart, 0, n); }
bool CTAInd2004::Range(const std::vector<TAKData>& bars, int from, int to) {
    // A tail at or before the year start has no earlier point to add to, so it is refused and
    // CalculateEx computes in full.
    return from > m_nYearStart && CalcChaikinAD(bars, m_values, m_nYearStart, from, to);
}

bool CTAInd2005::Full(const std::vector<TAKData>& bars, int n) {
    // Work starts at the first bar with a full period behind it: period 24 gives index 23, and a
    // period of 0 is held at index 0.
    return CalcVR(bars, m_values, m_param.params, std::max(GetParam(0) - 1, 0), n);
}
bool CTAInd2005::Range(const std::vector<TAKData>& bars, int from, int to) {
    return from > GetParam(0) && CalcVR(bars, m_values, m_param.params, from, to);
}

bool CTAInd2006::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcVolumePerPrice(bars, m_values, from, to);
}

bool CTAInd2008::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcExtraDiffSum(bars, m_values, from, to);
}

bool CTAInd2009::Full(const std::vector<TAKData>& bars, int n) { return CalcVolumeForce(bars, m_values, m_nYearStart, 0, n); }
bool CTAInd2009::Range(const std::vector<TAKData>& bars, int from, int to) {
    return from > m_nYearStart && CalcVolumeForce(bars, m_values, m_nYearStart, from, to);
}

BOOL CTAInd2010::Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) {
    if (!CTAIndVolumeFlow::Calculate(key, bars, barCount, to, recordKind)) return FALSE;
    m_dLastValue2 = GetValue(m_nBarCount - 1, 1);
    return TRUE;
}
int CTAInd2010::IsLastValueChanged() {
    if (m_nBarCount == 0 || m_nBarCount > GetPointCount()) return 0;
    const double a = GetValue(m_nBarCount - 1, 0), b = GetValue(m_nBarCount - 1, 1);
    if (a == m_dLastValue && b == m_dLastValue2) return 0;
    m_dLastValue = a;
    m_dLastValue2 = b;
    return 1;
}
CString CTAInd2010::GetLineName(int line) const {
    if (line == 0) return TAResText(44207);
    if (line != 1) return CString();
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%d", TAResText(44208).GetString(), GetParam(0));
    return CString(buf);
}
bool CTAInd2010::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcEMV(bars, m_values, m_param.params, from, to);
}

bool CTAInd2011::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcMFI(bars, m_values, m_param.params, from, to);
}

// The Year overrides differ in the formula alone; start and from are passed on separately, so that
// a pass may begin after the start bar.
bool CTAInd2012::Year(const std::vector<TAKData>& bars, int start, int from, int to) {
    return CalcNVI(bars, m_values, start, from, to);
}
bool CTAInd2013::Year(const std::vector<TAKData>& bars, int start, int from, int to) {
    return CalcPVI(bars, m_values, start, from, to);
}
bool CTAInd2014::Year(const std::vector<TAKData>& bars, int start, int from, int to) {
    return CalcPVT(bars, m_values, start, from, to);
}
bool CTAInd2015::Year(const std::vector<TAKData>& bars, int start, int from, int to) {
    return CalcIntradayIntensity(bars, m_values, start, from, to);
}

bool CTAInd2016::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcVolumeROC(bars, m_values, m_param.params, from, to);
}

bool CTAInd2017::Range(const std::vector<TAKData>& bars, int from, int to) {
    // CalcVolumeOsc keeps its running sum in the points, so a tail relies on the point before its
    // first bar.
    return CalcVolumeOsc(bars, m_values, m_param.params, from, to);
}
