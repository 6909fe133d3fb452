// CTAIndRatio: the ratio indicators over their formulas.
#include "chart/taindratio.h"

#include "chart/taratioformulas.h"

#include <algorithm>
#include <cstdio>

namespace {

// Default parameters handed to the base class by id. Ids without a case, 1017 among them, get an
// empty list.
std::vector<int> RatioDefaults(int id) {
    switch (id) {
    case 1005:
    case 1006: return {26};
    case 1007: return {5, 10, 20};
    case 1008: return {3, 6};
    case 1010:
    case 1011:
    case 1024: return {10};
    case 1015: return {12, 24};
    case 1016: return {14, 28, 42};
    case 1019: return {1};
    default: return {};
    }
}

// The count of lines does not follow from the count of periods: 1008 has two default periods for
// one line, 1010 has one for two lines.
int LinesOf(int id) {
    switch (id) {
    case 1007:
    case 1016: return 3;
    case 1010:
    case 1015: return 2;
    default: return 1;
    }
}

CString Named(const char* name, int period) {
    char buf[48];
    // A period of 0 or less is left off the name.
    if (period > 0) std::snprintf(buf, sizeof buf, "%s%d", name, period);
    else std::snprintf(buf, sizeof buf, "%s", name);
    return CString(buf);
}

} // namespace

CTAIndRatio::CTAIndRatio(const TAIndicatorParam& param, CTAObj* owner)
    : CTAIndOscBase(param, owner, RatioDefaults(param.id), LinesOf(param.id)) {}

// This list is kept by hand beside the other switches on the id. A new id needs an entry here, and
// cases there where their default branches do not suit it.
bool CTAIndRatio::IsRatioId(int id) {
    switch (id) {
    case 1005: case 1006: case 1007: case 1008: case 1010: case 1011:
    case 1015: case 1016: case 1017: case 1019: case 1024: return true;
    default: return false;
    }
}

// The longest of the first three parameters, at least 1, with an allowance by id: 14, 28 and 42
// give 84 for 1016, and 12 and 24 give 25 for 1015.
int CTAIndRatio::GetPeriod() const {
    const int m = std::max({GetParam(0), GetParam(1), GetParam(2), 1});
    switch (GetId()) {
    case 1016: return 2 * m;
    case 1006:
    case 1015: return m + 1;
    default: return m;
    }
}

CString CTAIndRatio::GetLineName(int line) const {
    switch (GetId()) {
    case 1016: return line >= 0 && line < 3 ? Named("CCI", GetParam(line)) : CString();
    case 1019: return line == 0 ? CString("URR") : CString();
    default: return line == 0 ? Named("PR", GetParam(0)) : CString();
    }
}

// Picks the formula by id and lets it write into m_values; its answer goes back unchanged. Ids
// without a case, such as 1017 and 1024, use the price ratio.
bool CTAIndRatio::Range(const std::vector<TAKData>& bars, int from, int to) {
    const std::vector<int>& p = m_param.params;
    switch (GetId()) {
    case 1007: return CalcBias(bars, m_values, p, from, to);
    case 1008: return CalcBiasDiff(bars, m_values, p, from, to);
    case 1010: return CalcMTM(bars, m_values, p, from, to);
    case 1011: return CalcMomentumChange(bars, m_values, p, from, to);
    case 1016: return CalcCCI(bars, m_values, p, from, to);
    case 1019: return CalcUpRangeRatio(bars, m_values, p, from, to);
    default: return CalcPriceRatio(bars, m_values, p, from, to);
    }
}

// ---- the buying-pressure classes ----------------------------------------------------------------

namespace {

// "%s%d": a name string and a period.
CString NameAndNumber(unsigned nameId, int v) {
    CString s;
    s.LoadString(nameId);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", v);
    return s + CString(buf);
}

} // namespace

CString CTAInd1005::GetLineName(int line) const { return line == 0 ? NameAndNumber(44105, GetParam(0)) : CString(); }

bool CTAInd1005::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcAR(bars, m_values, m_param.params, from, to);
}

CString CTAInd1006::GetLineName(int line) const { return line == 0 ? NameAndNumber(44106, GetParam(0)) : CString(); }

bool CTAInd1006::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcBR(bars, m_values, m_param.params, from, to);
}

// Two lines, each with its own period: parameters 12 and 24 give one name ending in 12 and one in
// 24.
CString CTAInd1015::GetLineName(int line) const {
    return line == 0 || line == 1 ? NameAndNumber(44115, GetParam(line)) : CString();
}

bool CTAInd1015::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcPSY(bars, m_values, m_param.params, from, to);
}

CString CTAIndADOsc::GetLineName(int line) const { return line == 0 ? CString("A/D-Osc") : CString(); }

// This formula takes no parameters, unlike the others called here.
bool CTAIndADOsc::Range(const std::vector<TAKData>& bars, int from, int to) {
    return CalcADOsc(bars, m_values, from, to);
}
