/*
 * Sets up, computes and labels the oscillator indicators. The base constructor settles the
 * parameters, and the base's Calculate hands the bars to Full, while CalculateEx tries Range on
 * the tail and falls back to Calculate when that is not possible. The derived classes pick the
 * formula by indicator id; the formulas receive m_values and the parameters, and the titles are
 * built from those same parameters. Full and Range of a class therefore have to choose the same
 * formula, since a tail pass adds to what an earlier pass stored.
 */
#include "chart/taindosc.h"

#include "chart/taformulas.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// A period of 0 or below is left out of the title: "ATR" with 14 gives "ATR14", with 0 just "ATR".
CString Named(const char* name, int period) {
    char buf[48];
    if (period > 0) std::snprintf(buf, sizeof buf, "%s%d", name, period);
    else std::snprintf(buf, sizeof buf, "%s", name);
    return CString(buf);
}

// "%d" of a number.
CString Number(int v) { return CString(std::to_string(v).c_str()); }

// "(%d,%d)" of two numbers.
CString Pair(int a, int b) {
    // Two int values of eleven characters each, the brackets, the comma and the end mark need 26
    // bytes, so nothing is cut.
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%d,%d)", a, b);
    return CString(buf);
}

} // namespace

// ---- CTAIndOscBase ----------------------------------------------------------------------------

CTAIndOscBase::CTAIndOscBase(const TAIndicatorParam& param, CTAObj* owner, const std::vector<int>& defaults,
                             int lines)
    : CTAIndicator(param, owner) {
    // The test below is also true for an empty list, so an empty record and one of zeros are
    // treated alike. One nonzero entry is enough to keep the record's own values.
    std::vector<int>& p = m_param.params;
    // A record without any parameter takes the indicator's defaults.
    if (std::all_of(p.begin(), p.end(), [](int v) { return v == 0; })) p = defaults;
    // A short list is filled up with zeros, not with defaults: {10} against {12, 26, 9} ends as
    // {10, 0, 0}. The padding lets the formulas and titles index each expected parameter.
    if (p.size() < defaults.size()) p.resize(defaults.size(), 0);
    m_nLineCount = lines;
}

// The counts passed in are ignored. An empty series or an indicator without points is a failure,
// not an empty success.
BOOL CTAIndOscBase::Calculate(CStockKey*, const std::vector<TAKData>* bars, int, int, int) {
    if (!bars || bars->empty() || GetPointCount() == 0) return FALSE;
    return Full(*bars) ? TRUE : FALSE;
}

BOOL CTAIndOscBase::CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                                int recordKind) {
    // The tail begins one bar before the new ones, because the bar that was last may have changed
    // too. With 50 bars and newBars = 0 only bar 49 is redone; with newBars = 49 from is 0,
    // nothing earlier is left to build on, and the full pass runs.
    const int from = m_nBarCount - newBars - 1;
    if (bars && newBars >= 0 && from > 0 && Range(*bars, from, m_nBarCount)) return TRUE;
    return Calculate(key, bars, barCount, to, recordKind);
}

// Compares and stores in one go, so a change is reported once. The guard keeps the index of the
// last bar inside m_values.
int CTAIndOscBase::IsLastValueChanged() {
    if (m_nBarCount == 0 || m_nBarCount > GetPointCount()) return 0;
    const auto p = m_values[static_cast<size_t>(m_nBarCount - 1)];
    int changed = 0;
    // The loop does not stop at the first difference, since all three stored values must be
    // brought up to date.
    for (unsigned i = 0; i < 3; ++i) {
        if (p.GetValue(i) != m_dLastValue[i]) changed = 1;
        m_dLastValue[i] = p.GetValue(i);
    }
    return changed;
}

// The requested decimals are used only for invalid values, which the base formats. A valid one is
// shown with two places, so 63.456 reads "63.46".
CString CTAIndOscBase::FormatValue(double v, int line, int decimals) const {
    if (!IsValidValue(v, line)) return CTAIndicator::FormatValue(v, line, decimals);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return CString(buf);
}

// ---- CTAInd1001 -------------------------------------------------------------------------------

CTAInd1001::CTAInd1001(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner, {6, 12}, 2) {}

// The longer period plus one, as 12 changes from bar to bar need 13 bars: {6, 12} gives 13.
int CTAInd1001::GetPeriod() const { return std::max(GetParam(0), GetParam(1)) + 1; }

CString CTAInd1001::GetLineName(int line) const {
    // "%s%s%d": the name, a space and the line's period.
    return line == 0 || line == 1 ? TAResText(44101) + " " + Number(GetParam(line)) : CString();
}

bool CTAInd1001::Full(const std::vector<TAKData>& bars) {
    return CalcRSI(bars, m_values, m_param.params, PriceColumns(bars));
}

bool CTAInd1001::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcRSIFrom(bars, m_values, m_param.params, from, to);
}

// ---- CTAInd1002 -------------------------------------------------------------------------------

CTAInd1002::CTAInd1002(const TAIndicatorParam& param, CTAObj* owner)
    : CTAIndComputed(param, owner, param.id == 1003 ? std::vector<int>{9, 3} : std::vector<int>{9, 3, 3},
                     param.id == 1003 ? 2 : 3) {}

// Short parameters do not lower the request below 420 bars; the base's own figure counts only when
// it is larger.
int CTAInd1002::GetPeriod() const { return std::max(420, CTAIndicator::GetPeriod()); }

CString CTAInd1002::GetLineName(int line) const {
    if (GetId() == 1003) {
        // RSV and its smoothed line: "%s%d" and "%s(%d,%d)".
        if (line < 0 || line > 2) return CString();
        const CString name = TAResText(41136 + static_cast<unsigned>(line));
        return line == 1 ? name + Pair(GetParam(0), GetParam(1)) : name + Number(GetParam(0));
    }
    // K and D: "%s(%d,%d)" with the period and the line's smoothing; the
    // raw value "%s%d" with the period.
    if (line == 0 || line == 1) return TAResText(41133 + static_cast<unsigned>(line)) + Pair(GetParam(0), GetParam(line + 1));
    if (line == 2) return TAResText(41171) + Number(GetParam(0));
    return CString();
}

bool CTAInd1002::IsLineShown(int line) const {
    if (GetId() == 1002 && line == 2) return m_param.lineFlags.size() > 3 && m_param.lineFlags[3] != 0;
    return true;
}

// A full pass is the tail pass started at bar 0, so both run the same formula.
bool CTAInd1002::Full(const std::vector<TAKData>& bars) { return Range(bars, 0, m_nBarCount); }

bool CTAInd1002::Range(const std::vector<TAKData>& bars, int from, int to) {
    return GetId() == 1003 ? CalcKSmooth(bars, m_values, m_param.params, from, to)
                           : CalcKD(bars, m_values, m_param.params, from, to, PriceColumns(bars));
}

// ---- CTAInd1004 -------------------------------------------------------------------------------

CTAInd1004::CTAInd1004(const TAIndicatorParam& param, CTAObj* owner)
    : CTAIndComputed(param, owner, {12, 26, 9}, 3) {}

// With {12, 26, 9} the first title ends in "12-26" and the second in "9"; the third has no number.
CString CTAInd1004::GetLineName(int line) const {
    char buf[32];
    switch (line) {
    case 0: std::snprintf(buf, sizeof buf, "%d-%d", GetParam(0), GetParam(1)); return TAResText(41138) + CString(buf);
    case 1: std::snprintf(buf, sizeof buf, "%d", GetParam(2)); return TAResText(41139) + CString(buf);
    case 2: return TAResText(41140);
    default: return CString();
    }
}

bool CTAInd1004::Full(const std::vector<TAKData>& bars) { return Range(bars, 0, m_nBarCount); }

bool CTAInd1004::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcMACD(bars, m_values, m_param.params, from, to, PriceColumns(bars));
}

void CTAInd1004::GetIntRangeByKind(int* max, int* min) const {
    if (!max || !min) return;
    for (int line = 0; line < 3; ++line) {
        int hi = 0, lo = 0;
        GetLineRangeInt(&hi, &lo, line);
        if (line == 0 || hi > *max) *max = hi;
        if (line == 0 || lo < *min) *min = lo;
    }
}

void CTAInd1004::GetRangeByKind(int* max, int* min, CDC* dc, int top, int bottom) const {
    if (!max || !min) return;
    // The merged range must be in place first, because SymmetricMarksRange takes it through the
    // same pointers.
    GetIntRangeByKind(max, min);
    SymmetricMarksRange(max, min, dc, top, bottom);
}

void CTAInd1004::GetDisplayRangeInt(int* max, int* min) const {
    if (!max || !min) return;
    GetIntRangeByKind(max, min);
    // There is no drawing surface at this point, hence the null context and the zero extent.
    SymmetricMarksRange(max, min, nullptr, 0, 0);
}

// ---- CTAInd1013 -------------------------------------------------------------------------------

CTAInd1013::CTAInd1013(const TAIndicatorParam& param, CTAObj* owner)
    : CTAIndComputed(param, owner, {14}, param.id == 1013 ? 3 : 1) {}

CString CTAInd1013::GetLineName(int line) const {
    if (line < 0 || line >= 3) return CString();
    // All three lines share the single period, so the titles differ only in their text.
    return TAResText(41141 + static_cast<unsigned>(line)) + CString(std::to_string(GetParam(0)).c_str());
}

// Full and Range must branch on the id in the same way; otherwise the tail would be continued with
// the other formula over values it did not produce.
bool CTAInd1013::Full(const std::vector<TAKData>& bars) {
    return GetId() == 1013 ? CalcDMI(bars, m_values, m_param.params) : CalcDMIDiff(bars, m_values, m_param.params);
}

bool CTAInd1013::Range(const std::vector<TAKData>& bars, int from, int to) {
    return GetId() == 1013 ? CalcDMIFrom(bars, m_values, m_param.params, from, to)
                           : CalcDMIDiffFrom(bars, m_values, m_param.params, from, to);
}

// ---- CTAIndRate -------------------------------------------------------------------------------

namespace {

// A free function of the id, because it runs while the base's constructor arguments are built,
// when GetId cannot be used yet.
std::vector<int> RateDefaults(int id) {
    switch (id) {
    case 1021: return {14};
    case 1023: return {9, 25};
    case 1025: return {12, 12};
    case 1026: return {9, 15};
    default: return {42};
    }
}

} // namespace

CTAIndRate::CTAIndRate(const TAIndicatorParam& param, CTAObj* owner)
    : CTAIndOscBase(param, owner, RateDefaults(param.id), param.id == 1025 || param.id == 1026 ? 2 : 1) {}

// For id 1025 the second period counts twice: {12, 12} asks for 24 bars and {30, 12} for 30.
int CTAIndRate::GetPeriod() const {
    switch (GetId()) {
    case 1023: return GetParam(1);
    case 1025: return std::max(GetParam(0), 2 * GetParam(1));
    case 1026:
    case 1027: return 420;
    default: return CTAIndicator::GetPeriod();
    }
}

int CTAIndRate::IsValidValue(double v, int line) const {
    // The marker is ruled out first so that the sign tests below see real values only.
    if (v == kTAMissing) return 0;
    // Zero is valid for 1021 but not for 1027. The remaining ids accept negative values too.
    if (GetId() == 1021) return v >= 0 ? 1 : 0;
    if (GetId() == 1027) return v > 0 ? 1 : 0;
    return 1;
}

CString CTAIndRate::GetLineName(int line) const {
    switch (GetId()) {
    case 1021: return line == 0 ? Named("ATR", GetParam(0)) : CString();
    case 1023: return line == 0 ? CString("MI") : CString();
    default: return line == 0 ? Named("VHF", GetParam(0)) : CString();
    }
}

CString CTAIndRate::FormatValue(double v, int line, int decimals) const {
    // The average true range is a price; the others are ratios.
    if (GetId() == 1021 || !IsValidValue(v, line)) return CTAIndicator::FormatValue(v, line, decimals);
    // Id 1025 gets four places where the others get two, so 0.01234 shows as "0.0123" and not as
    // "0.01".
    char buf[48];
    std::snprintf(buf, sizeof buf, GetId() == 1025 ? "%.4f" : "%.2f", v);
    return CString(buf);
}

// Any id without a case of its own is computed as VHF, which matches the default titles and the
// default period of 42.
bool CTAIndRate::Range(const std::vector<TAKData>& bars, int from, int to) {
    switch (GetId()) {
    case 1021: return CalcATR(bars, m_values, m_param.params, from, to, PriceColumns(bars));
    case 1023: return CalcMassIndex(bars, m_values, m_param.params, from, to);
    case 1025: return CalcROC(bars, m_values, m_param.params, from, to);
    case 1026: return CalcTRIX(bars, m_values, m_param.params, from, to);
    default: return CalcVHF(bars, m_values, m_param.params, from, to);
    }
}

// ---- CTAInd1030 -------------------------------------------------------------------------------

CTAInd1030::CTAInd1030(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner, {9, 3, 3, 1}, 4) {
    // The table gives only the period; the K and D smoothing default to 3.
    for (int i : {1, 2})
        if (m_param.params[static_cast<size_t>(i)] <= 0) m_param.params[static_cast<size_t>(i)] = 3;
}

int CTAInd1030::GetPeriod() const { return std::max(420, CTAIndicator::GetPeriod()); }

CString CTAInd1030::GetLineName(int line) const {
    switch (line) {
    case 0: return TAResText(41133) + Pair(GetParam(0), GetParam(1));
    case 1: return TAResText(41134) + Pair(GetParam(0), GetParam(2));
    case 2: return TAResText(41135);
    case 3: return TAResText(52000) + Number(GetParam(0));
    default: return CString();
    }
}

bool CTAInd1030::IsLineShown(int line) const {
    if (line == 3) return m_param.lineFlags.size() > 3 && m_param.lineFlags[3] != 0;
    return true;
}

bool CTAInd1030::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcKDJ(bars, m_values, m_param.params, from, to);
}

// ---- CTAInd1012 -------------------------------------------------------------------------------

CTAInd1012::CTAInd1012(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner, {14, 28, 42}, 3) {}

// Each line has a period of its own, and the line number is also the parameter's index.
CString CTAInd1012::GetLineName(int line) const {
    return line >= 0 && line < 3 ? TAResText(44112) + Number(GetParam(line)) : CString();
}

bool CTAInd1012::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcWilliamsR(bars, m_values, m_param.params, from, to);
}

// ---- CTAInd1032 -------------------------------------------------------------------------------

CTAInd1032::CTAInd1032(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner, {9}, 1) {}

int CTAInd1032::GetPeriod() const { return std::max(420, CTAIndicator::GetPeriod()); }

CString CTAInd1032::GetLineName(int line) const {
    return line >= 0 && line <= 2 ? TAResText(52000 + static_cast<unsigned>(line)) + Number(GetParam(0)) : CString();
}

// For another id this returns false before the formula is called, so m_values is left as it was.
bool CTAInd1032::Range(const std::vector<TAKData>& bars, int from, int to) {
    // The class serves id 1032 alone.
    return GetId() == 1032 && CalcRSV(bars, m_values, m_param.params, from, to);
}
