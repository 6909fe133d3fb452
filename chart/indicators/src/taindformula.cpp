/*
 * Computes and presents a set of technical indicators picked by numeric id, with a table row
 * giving each id its default parameters and line count. Calculate stores the reference bar for
 * Full, which fills m_values through the id's calculation function, while Range redoes only a
 * stretch of bars. Ids carrying server values take another route: CalculateEx first tries Update
 * in place and falls back to Calculate. Full must come before Range where state is carried over,
 * as with m_band for 1033 and m_start for 1028. The price-state classes draw boxes between slots 0
 * and 1 of a point and take colour and wording from the state in slot 2.
 */
#include "chart/taindformula.h"

#include "chart/taextraformulas.h"
#include "chart/taformulas.h"
#include "chart/tatrendformulas.h"
#include "chart/tavolformulas.h"
#include "chart/tadataseries.h"
#include "chart/taindserver.h"
#include "chart/taindvolume.h"
#include "chart/taobj.h"
#include "common/paint/texthelpers.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// One row per indicator id. The length of defaults also tells how many parameters the constructor
// checks against them.
struct FormulaRow {
    int id;
    std::vector<int> defaults;
    int lines;      // lines drawn and titled
    int slots;      // slots of each point (lines and running state)
};

// RowOf returns the first match, so an id may appear only once. An id without a row is not a
// formula id. Row 48, for example, has defaults 5 and 10, three titled lines and five slots, so
// two slots lie beyond the titled lines.
const FormulaRow kRows[] = {
    {1009, {5, 10}, 1, 3},  {1018, {0}, 1, 3},        {1020, {3}, 2, 3},      {1022, {10}, 1, 3},
    {1028, {}, 1, 3},       {1029, {10, 10}, 1, 3},   {1031, {3}, 2, 6},      {1033, {20, 200, 200, 3}, 2, 2},
    {14, {}, 3, 3},         {15, {}, 1, 3},           {16, {}, 3, 3},         {17, {}, 2, 3},
    {18, {}, 2, 3},         {19, {}, 3, 3},           {20, {}, 3, 3},         {21, {}, 1, 3},
    {32, {}, 1, 3},         {33, {}, 1, 3},           {45, {}, 3, 3},         {48, {5, 10}, 3, 5},
    {54, {}, 2, 2},         {214, {}, 1, 3},
    {218, {}, 1, 3},
};

// The pointer refers into the static table and stays valid for the whole run; nullptr means the id
// has no row, and callers test for it.
const FormulaRow* RowOf(int id) {
    for (const FormulaRow& r : kRows)
        if (r.id == id) return &r;
    return nullptr;
}

// Name string of the server-value indicators' single line (their entry in
// the indicator catalogue).
unsigned CatalogueName(int id) {
    switch (id) {
    case 15: return 44143;
    case 21: return 44149;
    case 32: return 44160;
    case 33: return 44161;
    case 214: return 44232;
    case 218: return 44243;
    case 17: return 44145;
    case 18: return 44146;
    default: return 0;
    }
}

// Indicators whose values are prices (shown in the symbol's decimals).
bool IsPriceId(int id) {
    switch (id) {
    case 1009: case 1018: case 1022: case 1028: case 1029: return true;
    default: return false;
    }
}

// Indicators of volumes and other large amounts (shown without decimals).
bool IsAmountId(int id) {
    // FormatValue prints these with no decimals at any size; other ids lose their decimals only
    // from 100000 upwards.
    switch (id) {
    case 14: case 16: case 17: case 18: case 19: case 20: case 45: return true;
    default: return false;
    }
}

} // namespace

// Decides which route an id takes in CalculateEx, IsLastValueChanged, GetInspectEntries and
// GetPeriod. An id added here also needs a case in Update, or each incremental call ends in a full
// Calculate.
bool CTAIndFormula::IsServerValueId(int id) {
    switch (id) {
    case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 32: case 33: case 45: case 48:
    case 54: case 214: case 218: return true;
    default: return false;
    }
}

// An id without a row passes empty defaults and one line to the base, and the body then leaves the
// parameters alone.
CTAIndFormula::CTAIndFormula(const TAIndicatorParam& param, CTAObj* owner)
    : CTAIndOscBase(param, owner, RowOf(param.id) ? RowOf(param.id)->defaults : std::vector<int>{},
                    RowOf(param.id) ? RowOf(param.id)->lines : 1) {
    // Periods, steps and divisors the settings leave at 0 take the defaults.
    const FormulaRow* row = RowOf(param.id);
    if (!row) return;
    // A default of 0 never replaces a setting, and 48 keeps its zero or negative parameters. For
    // 1009 with settings 0 and 20 the result is 5 and 20.
    for (size_t i = 0; i < row->defaults.size() && i < m_param.params.size(); ++i)
        if (m_param.params[i] <= 0 && row->defaults[i] > 0 && param.id != 48) m_param.params[i] = row->defaults[i];
}

bool CTAIndFormula::IsFormulaId(int id) { return RowOf(id) != nullptr; }

// Returns the index of the first bar in the calendar year of bar ref. If bar ref is dated
// 20240315, the year is 2024 and the first bar dated 20240101 or later is returned. An empty
// series, a ref out of range or no valid date from ref onwards gives 0.
int CTAIndFormula::GetAccumulationStart(const std::vector<TAKData>& bars, int count, int ref) {
    count = std::min(count, static_cast<int>(bars.size()));
    if (count <= 0 || ref < 0 || ref >= count) return 0;
    int year = 0;
    // Bars with an invalid date are passed over, so the year may come from a bar later than ref.
    for (int i = ref; i < count && year == 0; ++i)
        if (TAIsValidDate(bars[static_cast<size_t>(i)].date)) year = bars[static_cast<size_t>(i)].date / 10000;
    if (year == 0) return 0;
    const int first = year * 10000 + 101;
    // The search starts at bar 0 and not at ref, because the year's first bar usually lies before
    // ref.
    for (int i = 0; i < count; ++i)
        if (TAIsValidDate(bars[static_cast<size_t>(i)].date) && bars[static_cast<size_t>(i)].date >= first) return i;
    return 0;
}

// Full reads m_ref, so it has to be stored before the base calculation starts.
BOOL CTAIndFormula::Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) {
    m_ref = to;
    return CTAIndOscBase::Calculate(key, bars, barCount, to, recordKind);
}

// Server values are updated in place from one bar before the new ones: with m_nBarCount 100 and
// newBars 2, bars 97 to 99 are redone. With newBars 0 only the last bar is. The test newBars <
// m_nBarCount keeps the start index from going below 0. When the update is not possible or returns
// false, everything is calculated again.
BOOL CTAIndFormula::CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                                int recordKind) {
    if (!IsServerValueId(GetId())) return CTAIndOscBase::CalculateEx(key, bars, barCount, to, newBars, recordKind);
    if (bars && !bars->empty() && newBars >= 0 && newBars < m_nBarCount &&
        Update(*bars, barCount, m_nBarCount - newBars - 1, m_nBarCount))
        return TRUE;
    return Calculate(key, bars, barCount, to, recordKind);
}

// Redoes bars from up to but not including to. The result false tells CalculateEx to run
// Calculate, which is also what ids without a case get.
bool CTAIndFormula::Update(const std::vector<TAKData>& bars, int barCount, int from, int to) {
    const std::vector<int>& p = m_param.params;
    switch (GetId()) {
    case 14: case 16: return UpdateExtraPairRevDiff(bars, m_values, p, barCount, from, to);
    case 15: return UpdateExtraShare(bars, m_values, p, barCount, from, to);
    case 17: return UpdateExtraValueChange(bars, m_values, p, barCount, from, to);
    case 18: return UpdateExtraValue1Change(bars, m_values, p, barCount, from, to);
    case 19: case 20: return UpdateExtraPairSpread(bars, m_values, p, barCount, from, to);
    case 21: case 32: case 33: return UpdateCopyExtraValueLine(bars, m_values, p, barCount, from, to);
    case 45: return UpdateExtraPairDiff(bars, m_values, p, barCount, from, to);
    // 48 has a single function for whole and partial runs, the same one Range calls, so it takes
    // no bar count.
    case 48: return CalcExtraDiffAverages(bars, m_values, p, from, to);
    case 54: return UpdateExtraOffsets(bars, m_values, p, barCount, from, to);
    case 214: return UpdateNegatedExtraLine(bars, m_values, p, barCount, from, to);
    case 218: return UpdateExtraLine(bars, m_values, p, barCount, from, to);
    default: return false;
    }
}

// Server values bypass the CTAIndOscBase test and use the one in CTAIndicator directly.
int CTAIndFormula::IsLastValueChanged() {
    return IsServerValueId(GetId()) ? CTAIndicator::IsLastValueChanged() : CTAIndOscBase::IsLastValueChanged();
}

// A server value without an inspect name of its own falls back to the base entries, so a name id
// of 0 is never looked up here.
int CTAIndFormula::GetInspectEntries(CString** cursor) {
    const unsigned name = CTAIndServer::InspectNameId(GetId());
    if (!IsServerValueId(GetId()) || name == 0) return CTAIndOscBase::GetInspectEntries(cursor);
    return WriteInspectEntry(*this, cursor, TAResText(name));
}

int CTAIndFormula::GetPeriod() const {
    // The server values: the largest parameter (48's longer average).
    if (IsServerValueId(GetId())) return CTAIndicator::GetPeriod();
    // The other ids use the larger of their first two parameters, at least 1: 1009 at its defaults
    // 5 and 10 gives 10.
    const int m = std::max({GetParam(0), GetParam(1), 1});
    switch (GetId()) {
    default: return IsFormulaId(GetId()) && GetId() < 1000 ? 0 : m;
    }
}

// Lines outside the drawn count have an empty name, except for the single-name ids, which answer
// for any line from 0 up.
CString CTAIndFormula::GetLineName(int line) const {
    const int id = GetId();
    // The server values of one line carry their name on every line.
    const bool oneName = id == 15 || id == 21 || id == 32 || id == 33 || id == 214 || id == 218;
    if (line < 0 || (line >= m_nLineCount && !oneName)) return CString();
    switch (id) {
    case 14: return line <= 2 ? TAResText(line == 0 ? 40012 : line == 1 ? 40014 : 41152) : CString();
    case 16: return line <= 2 ? TAResText(line == 0 ? 41160 : line == 1 ? 41161 : 41152) : CString();
    case 19: return line <= 2 ? TAResText(line == 0 ? 39011 : line == 1 ? 39012 : 41152) : CString();
    case 20: return line <= 2 ? TAResText(line == 0 ? 40209 : line == 1 ? 40210 : 41152) : CString();
    case 17: case 18: return line <= 1 ? (line == 0 ? TAResText(CatalogueName(id)) : TAResText(41152)) : CString();
    case 48: {
        if (line == 2) return TAResText(43382);
        if (line > 2) return CString();
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%d", TAResText(41173).GetString(), GetParam(line));
        return CString(buf);
    }
    default: return TAResText(CatalogueName(id));
    }
}

int CTAIndFormula::GetDrawKind() const { return std::min(m_nLineCount, 4); }

int CTAIndFormula::GetTitleLineCount() const {
    return m_nLineCount;
}

// Invalid values and price ids are left to CTAIndicator.
CString CTAIndFormula::FormatValue(double v, int line, int decimals) const {
    if (!IsValidValue(v, line) || IsPriceId(GetId())) return CTAIndicator::FormatValue(v, line, decimals);
    char buf[48];
    // This test comes before the size limit, so 214 and 218 keep two decimals even for large
    // values: 250000 is shown as 250000.00.
    if (GetId() == 214 || GetId() == 218) {
        std::snprintf(buf, sizeof buf, "%.2f", v);
        return CString(buf);
    }
    // Takes the magnitude, so large negative values lose their decimals too: -123456.7 becomes
    // -123457, while 99.5 becomes 99.50.
    if (IsAmountId(GetId()) || std::fabs(v) >= 100000.0) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%.2f", v);
    return CString(buf);
}

CString CTAIndFormula::GetUnitText(int line) const {
    switch (GetId()) {
    case 15: return CString("%");
    default: return CTAIndicator::GetUnitText(line);
    }
}

// Ids 1033 and 15 leave the decision to CTAIndicator; the others always let the scale go below
// zero.
int CTAIndFormula::AllowsScaleBelowZero(CStockAttr* attr) const {
    switch (GetId()) {
    case 1033: case 15:
        return CTAIndicator::AllowsScaleBelowZero(attr);
    default: return 1;
    }
}

// Calculates all bars, limited to the shorter of the stored bar count and the series. Ids without
// a case here use their Range function over the whole length.
bool CTAIndFormula::Full(const std::vector<TAKData>& bars) {
    const int n = std::min(m_nBarCount, static_cast<int>(bars.size()));
    const std::vector<int>& p = m_param.params;
    m_start = GetAccumulationStart(bars, n, m_ref);
    switch (GetId()) {
    // m_band carries state between runs of the band calculation. It is emptied here so that a full
    // run does not start from old entries, and Range then goes on with what this run leaves.
    case 1033: m_band.clear(); return CalcBandWidth(bars, m_values, m_band, p, 0, n);
    case 14: case 16: return CalcExtraPairRevDiff(bars, m_values);
    case 15: return CalcExtraShare(bars, m_values);
    case 17: return CalcExtraValueChange(bars, m_values);
    case 18: return CalcExtraValue1Change(bars, m_values);
    case 19: case 20: return CalcExtraPairSpread(bars, m_values);
    case 21: case 32: case 33: return CopyExtraValueLine(bars, m_values);
    case 45: return CalcExtraPairDiff(bars, m_values);
    case 54: return CalcExtraOffsets(bars, m_values);
    case 214: return CalcNegatedExtraLine(bars, m_values);
    case 218: return CalcExtraLine(bars, m_values);
    default: return Range(bars, 0, n);
    }
}

bool CTAIndFormula::Range(const std::vector<TAKData>& bars, int from, int to) {
    const std::vector<int>& p = m_param.params;
    switch (GetId()) {
    case 1009: return CalcMADiff(bars, m_values, p, from, to);
    case 1022: return CalcDPO(bars, m_values, p, from, to);
    case 1029: return CalcMAChange(bars, m_values, p, from, to);
    // Starting from bar 0 is refused because it needs m_band emptied first, which only Full does.
    case 1033: return from > 0 && CalcBandWidth(bars, m_values, m_band, p, from, to);
    case 48: return CalcExtraDiffAverages(bars, m_values, p, from, to);
    default: return false;   // no range form: the indicator recomputes in full
    }
}

// ---- CTAInd1018 -----------------------------------------------------------------------------------

CTAInd1018::CTAInd1018(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {
    // The anchor step is fixed.
    if (m_param.params.empty()) m_param.params.resize(1);
    // This replaces whatever the settings held. The resize above makes sure that element 0 exists.
    m_param.params[0] = 420;
}

CString CTAInd1018::GetLineName(int line) const { return line == 0 ? TAResText(44118) : CString(); }

bool CTAInd1018::Full(const std::vector<TAKData>& bars) { return CalcWilliamsAD(bars, m_values, m_param.params, m_ref); }

void CTAInd1018::AfterCompute(CStockKey* key, int from, int to) { ScaleLine0ToSymbolUnits(key, from, to); }

// Only the missing marker goes to the base. The decimals are held between 0 and 6, so a value of
// 12.5 with 2 decimals gives 12.50.
CString CTAInd1018::FormatValue(double v, int line, int decimals) const {
    if (v == kTAMissing) return CTAIndicator::FormatValue(v, line, decimals);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 6), v);
    return CString(buf);
}

// ---- CTAInd1028 -----------------------------------------------------------------------------------

CString CTAInd1028::GetLineName(int line) const { return line == 0 ? TAResText(44203) : CString(); }

// m_start is kept for Range, which must work from the same starting bar.
bool CTAInd1028::Full(const std::vector<TAKData>& bars) {
    const int n = std::min(m_nBarCount, static_cast<int>(bars.size()));
    // From the year of the chart's first shown bar (the reference bar
    // without a chart).
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    m_start = GetAccumulationStart(bars, n, price ? price->GetWindowStart() : m_ref);
    return CalcWilliamsADSum(bars, m_values, m_start, 0, n);
}

// Accepts only bars after m_start and never moves it, so a change of the chart's window start
// takes effect at the next Full and not here.
bool CTAInd1028::Range(const std::vector<TAKData>& bars, int from, int to) {
    return from > m_start && CalcWilliamsADSum(bars, m_values, m_start, from, to);
}

// ---- the price-state classes ------------------------------------------------------------------------

CString CTAIndPriceState::GetLineName(int line) const {
    if (line != 0) return CString();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", GetParam(0));
    return TAResText(NameId()) + CString(buf);
}

// The state is in slot 2. States 1, 2 and 3 have their own colours; a negative index or any other
// value gives colour 21.
COLORREF CTAIndPriceState::StateColor(int i) const {
    if (i < 0) return GetColor(21);
    const double kind = GetValue(i, 2);
    if (kind == 1.0) return GetColor(28);
    if (kind == 2.0) return GetColor(29);
    if (kind == 3.0) return GetColor(267);
    return GetColor(21);
}

// Widens the value range, picks a label step that suits the plot height, and builds the label
// texts and their positions. Values are in the symbol's scaled units, so dividing by 10 to the
// power of its decimals gives the price.
void CTAIndPriceState::CalcScaleLabels(CStockAttr* attr, double* max, double* min, double* step, int left, int top,
                                       int right, int bottom, int labelHeight, int, int, BOOL) {
    // The chart hands over its symbol's key.
    const CStockKey* key = dynamic_cast<const CStockKey*>(attr);
    // The cast yields null for an attribute object that is not a CStockKey. Leaving here keeps
    // both the caller's limits and the previous labels.
    if (!key || !max || !min || !key->IsQuoteValid()) return;
    m_scaleTexts.clear();
    m_scaleYs.clear();
    const int dp = attr->GetDecimalPt();
    const double unit = std::pow(10.0, dp);
    const int axisBottom = bottom - 1;
    const int h = std::max(labelHeight, 1);
    // Without room for one label height the limits stay as they are, but the old labels are
    // already cleared.
    if ((axisBottom - top) / h <= 0) return;
    const int type = attr->GetSymbolType();
    double hi = *max, lo = *min;
    // A range without values still holds its start markers, which must not enter the arithmetic
    // below.
    if (hi == kTAMissing || lo == kTARangeMin || !std::isfinite(hi) || !std::isfinite(lo)) return;
    double m;
    if (type == 17) {
        // For type 17 the limits move outwards to multiples of 10: a high of 1234 becomes 1240 and
        // a low of 1234 becomes 1230.
        if (std::fmod(hi, 10.0) != 0.0) hi = std::trunc((hi + 10) * 0.1) * 10;
        lo = std::trunc(lo * 0.1) * 10;
        const double r = hi - lo;
        const long long ri = static_cast<long long>(r);
        // Integer arithmetic keeps the margin whole: a range of 20 gives 2, and 40 gives 1 because
        // 120 / 100 is cut off.
        if (r > 0) m = static_cast<double>(ri < 10 ? ri * 50 / 100 : ri < 40 ? ri * 10 / 100 : ri * 3 / 100);
        else m = attr->FindSpread(1);
    } else {
        // The margin is half of a range below 10, a tenth below 40 and 3 percent from there on. A
        // range of 0 takes one spread instead, so that high and low differ.
        const double r = hi - lo;
        if (r > 0) m = r < 10 ? r * 0.5 : r < 40 ? r * 0.1 : r * 0.03;
        else m = attr->FindSpread(1);
    }
    hi += m;
    // The lower margin is dropped when it would take the low below zero.
    if (lo - m >= 0) lo -= m;
    double s = attr->FindSpread(static_cast<int>(hi));
    // High prices step in whole price units instead of spreads: with 2 decimals, a spread of 1 and
    // a low of 150000, both tests hold and the step becomes 100.
    if (type != 6 && s > 0 && lo / s >= 10000 && lo / unit > 1000) s *= unit;
    if (s > 0 && hi > lo && axisBottom - top - 1 > 0) {
        // perStep is the pixel height of one step. The step is multiplied until labels stand at
        // least a label height plus 4 pixels apart: with 3 pixels per step and a height of 12,
        // ceil(16 / 3) gives 6 steps, or 18 pixels.
        const double perStep = (axisBottom - top - 1) * s / (hi - lo);
        s = std::ceil((h + 4) / perStep) * s;
        if (type == 17 && std::fmod(s, 10.0) != 0.0) s = (std::trunc(s / 10) + 1) * 10;
    }
    char buf[64];
    // The labels get as many decimals as the step itself needs: a step of 50 with 2 decimals
    // prints as 0.500000 and is trimmed to 0.5.
    std::snprintf(buf, sizeof buf, "%f", s / unit);
    CString stepText(buf);
    TrimTrailingZeros(stepText);
    const int decimals = CountDecimalPlaces(stepText);
    if (s > 0 && hi > lo) {
        // Starts one step below the highest multiple of the step and stops while a full step is
        // still left above the low. For a high of 103, a low of 80 and a step of 5, the labels are
        // 95, 90 and 85.
        for (double v = s * std::trunc(hi / s) - s; v > lo && v - s >= lo; v -= s) {
            m_scaleYs.push_back(YOfValueLinear(v, left, top, right, axisBottom, hi, lo));
            CString text;
            FormatPrice(attr, &text, v, decimals);
            m_scaleTexts.push_back(text);
        }
    }
    m_nScaleDecimals = decimals + 1;
    // The widened limits go back to the caller as well, so that the boxes are plotted on the same
    // scale as the labels.
    m_dMax = *max = hi;
    m_dMin = *min = lo;
    if (step) *step = s;
}

// Shared by drawing and measuring, so both get the same rectangle. Returns where the next title
// may start, or left unchanged when there is no device context or the entry does not fit.
int CTAIndPriceState::PlaceTitle(CDC* dc, int left, int top, int right, int barIndex, bool draw,
                                 std::vector<TATitleItem>* items, bool frame) {
    if (!dc) return left;
    const CString name = TitleNameOf(0);
    const CString state = StateText(barIndex);
    const CSize nameSize = TitleExtent(dc, name);
    const CSize stateSize = TitleExtent(dc, state);
    const int digit = std::max(static_cast<int>(TitleExtent(dc, CString("9")).cx), 1);
    const int height = std::max(nameSize.cy, stateSize.cy);
    // The width includes spacing derived from the width of a 9: for 8 pixels it is 8 + 2 + 4 = 14
    // on top of the two texts.
    RECT r{left, top, left + static_cast<int>(nameSize.cx + stateSize.cx) + digit + digit / 4 + digit / 2,
           top + static_cast<int>(height)};
    // The stored entries are cleared before the fit test, so a title that no longer fits leaves no
    // old rectangle or text behind. Measuring does not touch them.
    if (draw) {
        std::fill(m_titleRects.begin(), m_titleRects.end(), RECT{});
        std::fill(m_titleTexts.begin(), m_titleTexts.end(), CString());
        std::fill(m_valueTexts.begin(), m_valueTexts.end(), CString());
    }
    // Nothing that would reach past the right end is drawn.
    if (r.right > right) return left;
    if (draw) {
        if (!m_titleRects.empty()) m_titleRects[0] = r;
        // As the measure gives it, so that an unchanged title is not redrawn.
        if (!m_titleTexts.empty()) m_titleTexts[0] = name + state;
        if (!m_valueTexts.empty()) m_valueTexts[0] = state;
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const COLORREF oldColour = dc->SetTextColor(StateColor(barIndex));
        const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
        // Each text over its halo.
        RECT nr{left, top, left + static_cast<int>(nameSize.cx), r.bottom};
        CDrawFunc::DrawAdumbrate(dc, name, nr, GetColor(41), format);
        // Set again after the halo, so the text does not depend on the colour that call leaves
        // selected.
        dc->SetTextColor(StateColor(barIndex));
        dc->DrawText(name, &nr, format);
        RECT sr{nr.right + digit / 2, top, nr.right + digit / 2 + static_cast<int>(stateSize.cx), r.bottom};
        CDrawFunc::DrawAdumbrate(dc, state, sr, GetColor(41), format);
        dc->SetTextColor(StateColor(barIndex));
        dc->DrawText(state, &sr, format);
        // With the frame flag, a border round the entry one pixel short of
        // its bottom.
        if (frame) CDrawFunc::DrawChartBorder(dc, RECT{r.left, r.top, r.right, r.bottom - 1}, GetColor(21));
        dc->SetTextColor(oldColour);
        dc->SetBkMode(oldMode);
    }
    if (items) items->push_back(TATitleItem{r, name + state});
    return r.right + digit;
}

int CTAIndPriceState::DrawTitle(CDC* dc, int left, int top, int right, int barIndex, int, BOOL underline) {
    return PlaceTitle(dc, left, top, right, barIndex, true, nullptr, underline != FALSE);
}

int CTAIndPriceState::MeasureTitle(CDC* dc, int left, int top, int right, int barIndex, int,
                                   std::vector<TATitleItem>* items) {
    return PlaceTitle(dc, left, top, right, barIndex, false, items, false);
}

void CTAIndPriceState::GetLineRange(int first, int last, int line, double* max, double* min) const {
    CTAIndFormula::GetLineRange(first, last, line, max, min);
    if (line != 0 || !max || !min) return;
    double hi = kTAMissing, lo = kTARangeMin;
    CTAIndFormula::GetLineRange(first, last, 1, &hi, &lo);
    if (hi != kTAMissing) *max = *max == kTAMissing ? hi : std::max(*max, hi);
    if (lo != kTARangeMin) *min = *min == kTARangeMin ? lo : std::min(*min, lo);
}

// Writes four strings and moves the cursor past them, so the caller must have room for four: name,
// state text, colour as a decimal number, and an empty one. The return value counts one entry, not
// the strings.
int CTAIndPriceState::GetLegendEntries(int barIndex, int, CString** cursor, BOOL) {
    if (!cursor || !*cursor) return 0;
    CString* e = *cursor;
    e[0] = GetLineName(0);
    const bool inside = barIndex >= 0 && barIndex < GetPointCount();
    if (inside) e[1] = StateText(barIndex);
    else e[1].LoadString(41169);
    char colour[16];
    std::snprintf(colour, sizeof colour, "%d", static_cast<int>(StateColor(barIndex)));
    e[2] = colour;
    e[3].Empty();
    *cursor += 4;
    return 1;
}

void CTAIndPriceState::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int) {
    if (!dc) return;
    // The boxes stand on the chart's bars: none without them, and only for
    // bars of the window whose four prices are above 0.
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    const QVHistData* records = price ? price->GetBars() : nullptr;
    if (!records) return;
    // The index i is used for the price records and for the indicator points, so the loop ends at
    // the smallest of all these limits. The window end is exclusive, hence the - 1.
    const int end = std::min({last, price->GetWindowEnd() - 1, price->GetRecordCount() - 1, m_nBarCount - 1,
                              GetPointCount() - 1});
    const int w = std::max(barWidth, 1);
    const bool flat = FlatScale();
    const COLORREF back = GetColor(0);
    for (int i = std::max(first, 0); i <= end; ++i) {
        const double a = GetValue(i, 0), b = GetValue(i, 1);
        const QVHistData& r = records[i];
        if (!IsValidValue(a, 0) || b == kTAMissing || r.close <= 0 || r.open <= 0 || r.high <= 0 || r.low <= 0)
            continue;
        const int x = frame.BarX(i) - w / 2;
        // On a flat scale both edges take the position of 0, and the minimum height below leaves a
        // line one pixel high.
        int y0 = frame.ValueY(flat ? 0.0 : a), y1 = frame.ValueY(flat ? 0.0 : b);
        // Slot 0 may lie above or below slot 1; the fill needs the upper edge first.
        if (y0 > y1) std::swap(y0, y1);
        const int height = std::max(y1 - y0, 1);
        const COLORREF c = StateColor(i);
        dc->FillSolidRect(x, y0, w, height, c);
        // The inside is filled with the average of background and state colour, leaving a
        // one-pixel border in the full colour. Channels of 255 and 0 give 127. Boxes of 2 pixels
        // or less in either direction stay solid.
        if (w > 2 && height > 2) {
            const COLORREF inner = RGB((GetRValue(back) + GetRValue(c)) >> 1, (GetGValue(back) + GetGValue(c)) >> 1,
                                       (GetBValue(back) + GetBValue(c)) >> 1);
            dc->FillSolidRect(x + 1, y0 + 1, w - 2, height - 2, inner);
        }
    }
}

// ---- CTAInd1020 -----------------------------------------------------------------------------------

bool CTAInd1020::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcBreakoutState(bars, m_values, m_param.params, from, to);
}

// The text depends on the state and on that of the bar before: 2 followed by 1 gives 41198, 1
// followed by 2 gives 41199, and an unchanged state gives 41196 or 41197. A preceding 3 has its
// own branch, because as the largest number it would make a following 2 look like a drop.
CString CTAInd1020::StateText(int i) const {
    if (i < 0 || i >= GetPointCount()) return CString();
    const double a = GetValue(i, 2);
    const double b = i > 0 ? GetValue(i - 1, 2) : 0.0;
    unsigned id;
    if (a == 3.0) id = 41169;
    else if (b == 3.0) id = a == 1.0 ? 41198 : a == 2.0 ? 41199 : 41197;
    else if (a < b) id = 41198;
    else if (a > b) id = 41199;
    else id = a == 1.0 ? 41196 : 41197;
    return TAResText(id);
}

// ---- CTAInd1031 -----------------------------------------------------------------------------------

bool CTAInd1031::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcLineBreak(bars, m_values, m_param.params, from, to);
}

CString CTAInd1031::StateText(int i) const {
    if (i < 0 || i >= GetPointCount()) return CString();
    const double c = GetValue(i, 2);
    if (c == kTAMissing) return TAResText(41169);
    // Looks back past missing points and state 3 to the last bar with a state of 1 or 2. For the
    // states 1, 3, 2 the last bar is compared with the 1 and gives 41199.
    for (int k = i - 1; k >= 0; --k) {
        const double e = GetValue(k, 2);
        if (e == kTAMissing || e == 3.0) continue;
        if (c == 3.0) return TAResText(41169);
        if (c < e) return TAResText(41198);
        if (c > e) return TAResText(41199);
        return TAResText(c == 1.0 ? 41196 : 41197);
    }
    // No earlier state was found, so the first 1 or 2 is worded as a change to that state.
    if (c == 1.0) return TAResText(41198);
    if (c == 2.0) return TAResText(41199);
    if (c == 3.0) return TAResText(41169);
    return CString();
}

void CTAInd1031::DrawEmpty(CDC* dc, const RECT& rc) const { DrawNotAvailable(dc, rc, true); }

void CTAInd1031::DrawEmptyChart(CDC* dc, const RECT& rc) const { DrawNotAvailable(dc, rc, false); }

void CTAInd1031::DrawNotAvailable(CDC* dc, const RECT& rc, bool onAxis) const {
    if (!dc) return;
    const CString text("N/A");
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(GetColor(21));
    const CSize size = dc->GetTextExtent(text);
    const int middle = (rc.top + rc.bottom) / 2;
    // On the axis the text starts 2 pixels to the right of the rectangle; in the plot it ends 2
    // pixels inside the right edge.
    const int left = onAxis ? rc.right + 2 : rc.right - 2 - static_cast<int>(size.cx);
    RECT box{left, middle - static_cast<int>(size.cy) / 2, left + static_cast<int>(size.cx),
             middle - static_cast<int>(size.cy) / 2 + static_cast<int>(size.cy)};
    dc->DrawText(text, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    // An empty or reversed rectangle gets the text but no line.
    if (rc.right > rc.left) CDrawFunc::DrawArtLine(dc, rc.left, middle, rc.right, middle, 170, GetColor(73), GetColor(20));
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

void CTAInd1031::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) {
    if (!dc) return;
    bool any = false;
    const int end = std::min(last, GetPointCount() - 1);
    // Stops at the first visible bar with a real state; missing points and state 3 do not count.
    // The base Draw runs in either case, since bars in state 3 can still have boxes.
    for (int i = std::max(first, 0); i <= end && !any; ++i) {
        const double kind = GetValue(i, 2);
        any = kind != kTAMissing && kind != 3.0;
    }
    if (!any) DrawEmptyChart(dc, frame.plot);
    CTAIndPriceState::Draw(dc, frame, first, last, barWidth, penWidth);
}
