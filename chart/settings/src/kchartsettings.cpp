// Main-chart and sub-chart settings: accessors, comparison, reading and
// writing against a defaults record, and the frequency defaults.
#include "chart/kchartsettings.h"

#include "msxml/com.h"
#include "qvlog/qvlog.h"
#include "zirevu/attrset.h"
#include "zirevu/frequency.h"

#include <cmath>

namespace kchart {
namespace {

// The log object is built on the first call, so it does not depend on the order in which globals
// are set up. Both Load methods reach it through ReadFailed.
CQVLog& SettingsLog()
{
    static CQVLog log("KChartSettings");
    return log;
}

// A child that cannot be read whole keeps what was read; the line names the
// element and the attribute.
BOOL ReadFailed(IAttrSet* set, const _com_error& e)
{
    // A null set is allowed here and is logged with an empty element name, since the name is asked
    // for only when the pointer is set.
    SettingsLog().Write(QVLOG_WARN, "K-chart settings <%s>: %s", set ? set->GetName().GetString() : "",
                        e.ErrorMessage());
    // The constant FALSE lets a catch block log the failure and leave Load with one return
    // statement.
    return FALSE;
}

// Bounds-checked read shared by the indexed getters. An index outside 0..N-1 gives -1: with N = 8,
// index 7 reads the last entry and index 8 returns -1. An entry that really holds -1 looks the
// same to the caller.
template <size_t N>
int GetAt(const std::array<int, N>& a, int i)
{
    return i >= 0 && i < static_cast<int>(N) ? a[static_cast<size_t>(i)] : -1;
}

// Counterpart of GetAt: a bad index changes nothing and reports nothing, so a caller that must
// know has to check the index itself.
template <size_t N>
void SetAt(std::array<int, N>& a, int i, int value)
{
    if (i >= 0 && i < static_cast<int>(N))
        a[static_cast<size_t>(i)] = value;
}

// Writers that write only what differs from the defaults record.
void PutInt(CAttrSetHelper& h, LPCTSTR key, int value, int def)
{
    // A value equal to the default makes no call on the set. Such an attribute comes back
    // correctly only if Load is later given a defaults record with the same value.
    if (value != def)
        h.SetAttr(key, value);
}

// Lists are compared and written as a whole. If the value is {5, 10, 30} and the default {5, 10,
// 20}, all three numbers are written, not just the last one.
template <size_t N>
void PutList(CAttrSetHelper& h, LPCTSTR key, const std::array<int, N>& value, const std::array<int, N>& def)
{
    if (value != def)
        h.SetAttr(key, value.data(), static_cast<int>(N));
}

void PutDouble(CAttrSetHelper& h, LPCTSTR key, double value, double def)
{
    if (value != def)
        h.SetAttr(key, value);
}

void PutText(CAttrSetHelper& h, LPCTSTR key, const CString& value, const CString& def)
{
    if (value != def)
        h.SetAttr(key, value);
}

// The shared N makes the compiler reject a defaults array of another length, so the helper gets
// one count that fits both buffers. minCount is handed on unchanged, and -1 stands for a caller
// that gives none.
template <size_t N>
void GetList(const CAttrSetHelper& h, LPCTSTR key, std::array<int, N>& value, const std::array<int, N>& def,
             int minCount = -1)
{
    h.GetOptionalAttr(key, value.data(), static_cast<int>(N), def.data(), minCount);
}

// NaN compares unequal even to itself. Without the second test a record whose ratio is NaN would
// differ from its own copy. Other values are compared exactly, with no tolerance.
bool SameDouble(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// One row of the moving-average period table.
struct MAPeriodRow {
    // Up to three frequencies share a row, and unused places hold 0. The lookup must therefore
    // refuse frequency 0, which would otherwise match the padding of the first row.
    int freqs[3];
    // Sized by kMACount like the settings' own list. If that constant grows, the rows below still
    // compile, but their missing periods become 0.
    int periods[KChartMainSettings::kMACount];
};

// Each frequency from 1 to 22 stands in exactly one row, so row order does not affect the result.
// A frequency added twice would take the upper row, because the search stops at the first match.
constexpr MAPeriodRow kMAPeriods[] = {
    {{1, 0, 0}, {5, 10, 20, 30, 60, 240, 300, 360}},
    {{2, 0, 0}, {8, 17, 34, 68, 135, 270, 90, 120}},
    {{3, 4, 0}, {13, 27, 54, 81, 108, 135, 108, 162}},
    {{5, 0, 0}, {9, 18, 36, 54, 72, 108, 90, 180}},
    {{6, 0, 0}, {9, 18, 27, 36, 54, 90, 45, 90}},
    {{7, 0, 0}, {4, 9, 13, 18, 27, 45, 22, 45}},
    {{8, 11, 0}, {5, 10, 20, 60, 120, 240, 300, 360}},
    {{9, 12, 0}, {4, 13, 26, 52, 104, 260, 104, 156}},
    {{10, 13, 0}, {3, 6, 12, 24, 60, 120, 36, 60}},
    {{14, 15, 16}, {3, 6, 12, 24, 60, 120, 36, 48}},
    {{17, 0, 0}, {9, 18, 32, 45, 63, 98, 67, 135}},
    {{18, 0, 0}, {5, 10, 20, 30, 40, 60, 90, 100}},
    {{19, 0, 0}, {2, 4, 6, 12, 15, 18, 20, 24}},
    {{20, 0, 0}, {2, 3, 6, 9, 10, 12, 15, 30}},
    {{21, 0, 0}, {2, 9, 15, 27, 25, 30, 45, 50}},
    {{22, 0, 0}, {3, 6, 15, 18, 20, 30, 33, 90}},
};

bool InList(int value, std::initializer_list<int> list)
{
    for (int v : list)
        if (v == value)
            return true;
    return false;
}

} // namespace

// ---- KChartMainSettings ----

bool KChartMainSettings::operator==(const KChartMainSettings& o) const
{
    // m_y and m_bCtrlCost count here although Save writes neither, so two records can compare
    // unequal and still save the same attributes. A new field has to be added here as well as in
    // Load and Save.
    return m_type == o.m_type && m_coord == o.m_coord && m_ox == o.m_ox && m_tlb == o.m_tlb && m_bMA == o.m_bMA &&
           m_ma == o.m_ma && m_maCalcType == o.m_maCalcType && m_maBasisType == o.m_maBasisType &&
           m_alligator == o.m_alligator && m_bMAChannel == o.m_bMAChannel && m_maChannel == o.m_maChannel &&
           m_bBBand == o.m_bBBand && m_bBand == o.m_bBand && m_bSAR == o.m_bSAR && m_sar == o.m_sar &&
           m_cdp == o.m_cdp && m_bIKH == o.m_bIKH && m_ikh == o.m_ikh && m_bPVHAccum == o.m_bPVHAccum &&
           m_pvhAccum == o.m_pvhAccum && m_pvDisplayType == o.m_pvDisplayType && m_bZigZag == o.m_bZigZag &&
           m_zgParam == o.m_zgParam && m_zgParamType == o.m_zgParamType && m_zgCalcBasis == o.m_zgCalcBasis &&
           m_y == o.m_y && SameDouble(m_yRatio, o.m_yRatio) && m_compareSymbol == o.m_compareSymbol &&
           m_bCtrlCost == o.m_bCtrlCost;
}

void KChartMainSettings::SetCoord(int coord)
{
    // Any other value leaves the current one in place, without a report to the caller.
    if (coord == 1 || coord == 2)
        m_coord = coord;
}

int KChartMainSettings::GetOXParam(int i) const { return GetAt(m_ox, i); }
void KChartMainSettings::SetOXParam(int i, int value) { SetAt(m_ox, i, value); }

void KChartMainSettings::GetOXParams(int& a, int& b, int& c) const
{
    a = m_ox[0];
    b = m_ox[1];
    c = m_ox[2];
}

void KChartMainSettings::SetOXParams(int a, int b, int c) { m_ox = {a, b, c}; }

// Testing for more than 0 makes the -1 of a bad index read as not shown.
BOOL KChartMainSettings::IsMAShown(int i) const { return GetAt(m_bMA, i) > 0; }
void KChartMainSettings::ShowMA(int i, BOOL on) { SetAt(m_bMA, i, on ? 1 : 0); }
int KChartMainSettings::GetMAPeriod(int i) const { return GetAt(m_ma, i); }
void KChartMainSettings::SetMAPeriod(int i, int period) { SetAt(m_ma, i, period); }
int KChartMainSettings::GetMACalcType(int i) const { return GetAt(m_maCalcType, i); }

void KChartMainSettings::SetMACalcType(int i, int type)
{
    // Two checks apply: the kind must be 0 to 2 here, and SetAt then drops a bad index. Load
    // relies on this to filter stored kinds.
    if (type >= 0 && type <= 2)
        SetAt(m_maCalcType, i, type);
}

int KChartMainSettings::GetMABasisType(int i) const { return GetAt(m_maBasisType, i); }

void KChartMainSettings::SetMABasisType(int i, int type)
{
    // The basis has a wider range than the calculation kind, 0 to 5, so the two setters cannot
    // share one check.
    if (type >= 0 && type <= 5)
        SetAt(m_maBasisType, i, type);
}

int KChartMainSettings::GetMAChannelParam(int i) const { return GetAt(m_maChannel, i); }
void KChartMainSettings::SetMAChannelParam(int i, int value) { SetAt(m_maChannel, i, value); }
int KChartMainSettings::GetBBandParam(int i) const { return GetAt(m_bBand, i); }
void KChartMainSettings::SetBBandParam(int i, int value) { SetAt(m_bBand, i, value); }
int KChartMainSettings::GetSARParam(int i) const { return GetAt(m_sar, i); }
void KChartMainSettings::SetSARParam(int i, int value) { SetAt(m_sar, i, value); }
int KChartMainSettings::GetIKHParam(int i) const { return GetAt(m_ikh, i); }
void KChartMainSettings::SetIKHParam(int i, int value) { SetAt(m_ikh, i, value); }
int KChartMainSettings::GetPVHAccumParam(int i) const { return GetAt(m_pvhAccum, i); }
void KChartMainSettings::SetPVHAccumParam(int i, int value) { SetAt(m_pvhAccum, i, value); }

// Fills the record from the set, with d supplying what is not stored. Reading stops at the first
// COM error: fields read before it keep their new values, later ones keep what they held before
// the call, and the result is FALSE.
BOOL KChartMainSettings::Load(IAttrSet* set, int version, const KChartMainSettings& d)
{
    try {
        CAttrSetHelper h(set);
        h.GetOptionalAttr("Type", m_type, d.m_type);
        h.GetOptionalAttr("Coord", m_coord, d.m_coord);
        GetList(h, "OX", m_ox, d.m_ox);
        h.GetOptionalAttr("TLB", m_tlb, d.m_tlb);
        GetList(h, "bMA", m_bMA, d.m_bMA, 6);
        GetList(h, "MA", m_ma, d.m_ma, 6);
        // The kinds go through their setters: a stored value out of range
        // leaves the entry as it was.
        std::array<int, kMACount> scratch{};
        GetList(h, "MACalcType", scratch, d.m_maCalcType, 6);
        // A stored 7 for entry 2 fails the 0 to 2 check, so that entry keeps its value from before
        // Load, not the one in d.
        for (int i = 0; i < kMACount; ++i)
            SetMACalcType(i, scratch[static_cast<size_t>(i)]);
        GetList(h, "MABasisType", scratch, d.m_maBasisType, 6);
        for (int i = 0; i < kMACount; ++i)
            SetMABasisType(i, scratch[static_cast<size_t>(i)]);
        h.GetOptionalAttr("Alligator", m_alligator, d.m_alligator);
        h.GetOptionalAttr("bMAChnnel", m_bMAChannel, d.m_bMAChannel);
        GetList(h, "MAChannel", m_maChannel, d.m_maChannel, 3);
        h.GetOptionalAttr("bBBand", m_bBBand, d.m_bBBand);
        // Asked separately because after GetList a stored band and a defaulted one look alike.
        // Defaults are already in the finer unit and must not be scaled.
        const bool bandStored = h.HasAttr("BBand");
        GetList(h, "BBand", m_bBand, d.m_bBand, 3);
        // A stored {20, 2, 2} from version 107 becomes {20, 200, 200}; the first entry is not a
        // width and stays. From version 108 on the numbers are taken as stored.
        if (bandStored && version <= 107) {
            // Older documents stored the band widths as whole numbers.
            m_bBand[1] *= 100;
            m_bBand[2] *= 100;
        }
        h.GetOptionalAttr("bSAR", m_bSAR, d.m_bSAR);
        GetList(h, "SAR", m_sar, d.m_sar);
        h.GetOptionalAttr("CDP", m_cdp, d.m_cdp);
        h.GetOptionalAttr("bIKH", m_bIKH, d.m_bIKH);
        GetList(h, "IKH", m_ikh, d.m_ikh);
        h.GetOptionalAttr("bPVHAccum", m_bPVHAccum, d.m_bPVHAccum);
        GetList(h, "PVHAccum", m_pvhAccum, d.m_pvhAccum);
        h.GetOptionalAttr("PVDisplayType", m_pvDisplayType, d.m_pvDisplayType);
        h.GetOptionalAttr("bZigZag", m_bZigZag, d.m_bZigZag);
        h.GetOptionalAttr("ZGParam", m_zgParam, d.m_zgParam);
        h.GetOptionalAttr("ZGParamType", m_zgParamType, d.m_zgParamType);
        h.GetOptionalAttr("ZGCalcBasis", m_zgCalcBasis, d.m_zgCalcBasis);
        h.GetOptionalAttr("bCtrlCost", m_bCtrlCost, d.m_bCtrlCost);
        // This also runs when the value came from the defaults, so Load can write to the set it
        // reads. After a complete Load the field is 0.
        if (m_bCtrlCost) {
            // Control cost is never kept on: the set forgets it too.
            h.SetAttr("bCtrlCost", 0);
            m_bCtrlCost = 0;
        }
        h.GetOptionalAttr("Y", m_y, d.m_y);
        h.GetOptionalAttr("YRatio", m_yRatio, d.m_yRatio);
        h.GetOptionalAttr("CompareSymbol", m_compareSymbol, d.m_compareSymbol);
        return TRUE;
    } catch (const _com_error& e) {
        return ReadFailed(set, e);
    }
}

// Values go out in the form held in memory and the version is ignored, so the set must later be
// read with a version above 107, or Load would scale the band widths again. Y and bCtrlCost are
// not written. The order differs from Load, which is harmless because attributes are found by
// name.
BOOL KChartMainSettings::Save(IAttrSet* set, int /*version*/, const KChartMainSettings& d) const
{
    try {
        CAttrSetHelper h(set);
        PutInt(h, "Type", m_type, d.m_type);
        PutList(h, "OX", m_ox, d.m_ox);
        PutInt(h, "TLB", m_tlb, d.m_tlb);
        PutList(h, "bMA", m_bMA, d.m_bMA);
        PutList(h, "MA", m_ma, d.m_ma);
        PutInt(h, "Alligator", m_alligator, d.m_alligator);
        PutInt(h, "bMAChnnel", m_bMAChannel, d.m_bMAChannel);
        PutList(h, "MAChannel", m_maChannel, d.m_maChannel);
        PutInt(h, "bBBand", m_bBBand, d.m_bBBand);
        PutList(h, "BBand", m_bBand, d.m_bBand);
        PutInt(h, "bSAR", m_bSAR, d.m_bSAR);
        PutList(h, "SAR", m_sar, d.m_sar);
        PutInt(h, "CDP", m_cdp, d.m_cdp);
        PutInt(h, "bIKH", m_bIKH, d.m_bIKH);
        PutList(h, "IKH", m_ikh, d.m_ikh);
        PutInt(h, "bPVHAccum", m_bPVHAccum, d.m_bPVHAccum);
        PutList(h, "PVHAccum", m_pvhAccum, d.m_pvhAccum);
        PutInt(h, "PVDisplayType", m_pvDisplayType, d.m_pvDisplayType);
        PutInt(h, "bZigZag", m_bZigZag, d.m_bZigZag);
        PutInt(h, "ZGParam", m_zgParam, d.m_zgParam);
        PutInt(h, "ZGParamType", m_zgParamType, d.m_zgParamType);
        PutInt(h, "ZGCalcBasis", m_zgCalcBasis, d.m_zgCalcBasis);
        PutDouble(h, "YRatio", m_yRatio, d.m_yRatio);
        PutInt(h, "Coord", m_coord, d.m_coord);
        PutText(h, "CompareSymbol", m_compareSymbol, d.m_compareSymbol);
        PutList(h, "MACalcType", m_maCalcType, d.m_maCalcType);
        PutList(h, "MABasisType", m_maBasisType, d.m_maBasisType);
        return TRUE;
    } catch (const _com_error&) {
        // Unlike a failed Load this logs nothing. Attributes written before the error stay in the
        // set.
        return FALSE;
    }
}

// ---- KChartSubChart ----

bool KChartSubChart::operator==(const KChartSubChart& o) const
{
    // m_y is compared although Save does not write it, as in the main settings.
    return m_subChart == o.m_subChart && m_id == o.m_id && m_nParam == o.m_nParam && m_paramText == o.m_paramText &&
           m_y == o.m_y && SameDouble(m_yRatio, o.m_yRatio) && m_labelShowType == o.m_labelShowType &&
           m_showLine == o.m_showLine;
}

int KChartSubChart::GetIndicatorID(int i) const { return GetAt(m_id, i); }
void KChartSubChart::SetIndicatorID(int i, int value) { SetAt(m_id, i, value); }
int KChartSubChart::GetParam(int i) const { return GetAt(m_nParam, i); }
void KChartSubChart::SetParam(int i, int value) { SetAt(m_nParam, i, value); }
BOOL KChartSubChart::IsLineShown(int i) const { return GetAt(m_showLine, i) > 0; }
void KChartSubChart::ShowLine(int i, BOOL on) { SetAt(m_showLine, i, on ? 1 : 0); }

// Reads the lists first and then adapts them to the current meaning, guided by the version and the
// second indicator ID. Each conversion has to follow the read of the list it changes, or the read
// would overwrite it.
BOOL KChartSubChart::Load(IAttrSet* set, int version, const KChartSubChart& d)
{
    try {
        CAttrSetHelper h(set);
        h.GetOptionalAttr("SubChart", m_subChart, d.m_subChart);
        GetList(h, "ID", m_id, d.m_id);
        GetList(h, "nParam", m_nParam, d.m_nParam, 4);
        // Conversions of older versions; version 109 is the chart-style form
        // and is left as stored.
        const bool old = version != 109;
        // Not tied to a version: this replacement applies even to version 109.
        if (m_id[1] == 2018)
            m_id[1] = 2004;
        // Taken after the replacement above, so the checks below see 2004 where 2018 was stored.
        const int id = m_id[1];
        // No test of old is needed, since 109 is already above this limit.
        if (version <= 107 && id == 1016) {
            m_nParam[1] = 28;
            m_nParam[2] = 42;
            m_nParam[3] = 3;
        }
        // Here old matters: 109 is below 113 and would otherwise be converted.
        if (old && version < 113) {
            if (id == 1002) {
                m_nParam[1] = 3;
                m_nParam[2] = 3;
            } else if (id == 1003) {
                m_nParam[1] = 3;
            } else if (id == 1030) {
                // The old second parameter must be moved before it is overwritten: {5, 9, 1, 0}
                // becomes {5, 3, 3, 9}.
                m_nParam[3] = m_nParam[1];
                m_nParam[1] = 3;
                m_nParam[2] = 3;
            } else if (id == 2001) {
                // The same 20 and 60 that SetDefaultParams2001 gives for every frequency it knows.
                m_nParam[2] = 20;
                m_nParam[3] = 60;
            }
        }
        if (old && version < 115 && id == 37)
            m_nParam[0] = 1;
        h.GetOptionalAttr("Param", m_paramText, d.m_paramText);
        h.GetOptionalAttr("Y", m_y, d.m_y);
        h.GetOptionalAttr("YRatio", m_yRatio, d.m_yRatio);
        h.GetOptionalAttr("LabelShowType", m_labelShowType, d.m_labelShowType);
        GetList(h, "ShowLine", m_showLine, d.m_showLine);
        // The limit is one higher than for the parameters: version 113 keeps its parameters but
        // still has its shown lines adjusted.
        if (old && version < 114) {
            if (id == 1002 || id == 1030)
                m_showLine[3] = 0;
            else if (id == 2001)
                m_showLine = {1, 1, 0, 0};
        }
        return TRUE;
    } catch (const _com_error& e) {
        return ReadFailed(set, e);
    }
}

// As with the main settings the version is ignored and Y is left out. The set must be read back as
// version 109, or as 115 or later, for the version-bound conversions in Load to stay out.
BOOL KChartSubChart::Save(IAttrSet* set, int /*version*/, const KChartSubChart& d) const
{
    try {
        CAttrSetHelper h(set);
        PutInt(h, "SubChart", m_subChart, d.m_subChart);
        PutList(h, "ID", m_id, d.m_id);
        PutList(h, "nParam", m_nParam, d.m_nParam);
        PutText(h, "Param", m_paramText, d.m_paramText);
        PutDouble(h, "YRatio", m_yRatio, d.m_yRatio);
        PutInt(h, "LabelShowType", m_labelShowType, d.m_labelShowType);
        PutList(h, "ShowLine", m_showLine, d.m_showLine);
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

// ---- frequency defaults ----

void SetDefaultMAPeriods(int freq, KChartMainSettings* main)
{
    if (!main)
        return;
    for (const MAPeriodRow& row : kMAPeriods) {
        // Frequency 11 matches the row {8, 11, 0} and gets 5, 10, 20, 60 and so on. Zero or an
        // unknown number such as 23 matches nothing, and the periods stay as they were.
        if (freq != 0 && (row.freqs[0] == freq || row.freqs[1] == freq || row.freqs[2] == freq)) {
            for (int i = 0; i < KChartMainSettings::kMACount; ++i)
                main->SetMAPeriod(i, row.periods[i]);
            return;
        }
    }
}

int DefaultParam1002(int freq)
{
    if (InList(freq, {2, 18}))
        return 90;
    if (InList(freq, {3, 5, 17}))
        return 36;
    if (freq == 4)
        return 48;
    if (InList(freq, {6, 19}))
        return 18;
    if (InList(freq, {9, 10, 12, 13, 14, 15, 16}))
        return 5;
    // Reached by 1, 7, 8, 11, 20, 21 and 22, and also by any unknown frequency, so the caller gets
    // a usable number in every case.
    return 9;
}

// All three outputs are set on every path, so they need no initial values. The last branch serves
// unknown frequencies too, and also frequency 3, which has its own value in DefaultParam1002.
void DefaultParams1004(int freq, int& fast, int& slow, int& signal)
{
    if (InList(freq, {2, 6, 18, 19})) {
        fast = 18, slow = 32, signal = 12;
    } else if (freq == 4) {
        fast = 8, slow = 20, signal = 12;
    } else if (InList(freq, {5, 17})) {
        fast = 15, slow = 19, signal = 10;
    } else if (InList(freq, {9, 12})) {
        fast = 9, slow = 18, signal = 5;
    } else if (InList(freq, {10, 13, 14, 15, 16})) {
        fast = 4, slow = 9, signal = 3;
    } else {
        fast = 12, slow = 26, signal = 9;
    }
}

void SetDefaultParams2001(int freq, KChartSubChart* sub)
{
    if (!sub)
        return;
    // These zeros never reach the sub-chart: each branch sets both numbers or returns.
    int a = 0;
    int b = 0;
    if (InList(freq, {1, 8, 11}))
        a = 5, b = 10;
    else if (InList(freq, {2, 18}))
        a = 40, b = 80;
    else if (freq == 3)
        a = 20, b = 60;
    else if (freq == 4)
        a = 45, b = 80;
    else if (InList(freq, {5, 17}))
        a = 18, b = 72;
    else if (InList(freq, {6, 19}))
        a = 9, b = 36;
    else if (InList(freq, {7, 20, 21, 22}))
        a = 5, b = 23;
    else if (InList(freq, {9, 12}))
        a = 4, b = 6;
    else if (InList(freq, {10, 13, 14, 15, 16}))
        a = 2, b = 5;
    else
        return;
    // Reached only for frequencies 1 to 22. For any other the function has returned and all four
    // parameters are untouched, unlike the two functions above, which fall back to a general
    // default.
    sub->SetParam(0, a);
    sub->SetParam(1, b);
    sub->SetParam(2, 20);
    sub->SetParam(3, 60);
}

bool IsValidFreq(int freq) { return CFrequencyUtility::IsValid(freq) != FALSE; }
bool IsTickFreq(int freq) { return CFrequencyUtility::IsTick(freq) != FALSE; }

int GetCategoryForIndicator(int id)
{
    // Both ends are included: 1033 gives 1000, while 1034 and 37 give 0, the answer for an ID in
    // neither range.
    if (id >= 1001 && id <= 1033)
        return 1000;
    if (id >= 2001 && id <= 2018)
        return 2000;
    return 0;
}

} // namespace kchart
