#pragma once
// What one K-line chart draws at one frequency: the main chart (its kind, its
// price scale, the point-and-figure and three-line-break parameters and the
// overlays drawn over the prices: eight moving averages, alligator, moving-
// average channel, Bollinger band, parabolic SAR, CDP, Ichimoku, accumulated
// price-volume histogram, ZigZag, control cost) and one sub chart below it
// (the indicator it draws, its parameters and which of its lines are drawn).
//
// Both records are stored as attribute sets (children of the K-chart
// settings record's element) against a second record of the same type, the
// defaults record: only the attributes whose value differs from the
// defaults record's are written, and reading takes the defaults record's
// value for every missing attribute. Int lists are stored as "1,2,3".
//
// Reading converts what older settings versions stored:
//   - main chart, version <= 107: "BBand" entries 2 and 3 were whole numbers
//     and become hundredths (2 reads as 200);
//   - main chart, any version: a stored "bCtrlCost" of 1 is cleared, in the
//     record and in the set it was read from (control cost is never kept on);
//   - sub chart, any version: indicator 2018 becomes 2004; older versions
//     (except 109, the form of chart styles) also get the parameter and line
//     repairs of 1016, 1002, 1003, 1030, 2001 and 37.
//
// The chart engine keeps its own plain description of a chart (taobj.h); the
// records live in namespace kchart so that a host can use both. A record is
// turned into the engine's form by kchartengine.h.
#include "win32/cstring.h"
#include "win32/types.h"

#include <array>

class IAttrSet;

namespace kchart {

// Area states of a chart area: run-time only, never saved or compared.
enum AreaState { kAreaNormal = 1, kAreaMaximized = 2, kAreaHidden = 3 };

// Main-chart kind that shows no main chart (sub charts only).
constexpr int kMainTypeNone = 5;

class KChartMainSettings {
public:
    static constexpr int kMACount = 8;

    KChartMainSettings() = default;

    // Every field but the area state; lists entry by entry; doubles exactly.
    // The compare symbol takes part on both sides.
    bool operator==(const KChartMainSettings& o) const;
    bool operator!=(const KChartMainSettings& o) const { return !(*this == o); }

    // 5 (no main chart) while the area is hidden, else the stored kind.
    int GetType() const { return m_areaState == kAreaHidden ? kMainTypeNone : m_type; }
    void SetType(int type) { m_type = type; }
    int GetStoredType() const { return m_type; }
    BOOL HasMainChart() const { return GetType() != kMainTypeNone; }
    int GetCoord() const { return m_coord; }
    // Only 1 and 2 are taken.
    void SetCoord(int coord);
    int GetOXParam(int i) const;
    void SetOXParam(int i, int value);
    void GetOXParams(int& a, int& b, int& c) const;
    void SetOXParams(int a, int b, int c);
    int GetTLB() const { return m_tlb; }
    void SetTLB(int lines) { m_tlb = lines; }

    BOOL IsMAShown(int i) const;
    void ShowMA(int i, BOOL on);
    int GetMAPeriod(int i) const;
    void SetMAPeriod(int i, int period);
    int GetMACalcType(int i) const;
    // 0 simple, 1 exponential, 2 weighted; other values are ignored.
    void SetMACalcType(int i, int type);
    int GetMABasisType(int i) const;
    // Price basis 0-5; other values are ignored.
    void SetMABasisType(int i, int type);

    int GetAlligator() const { return m_alligator; }
    void SetAlligator(BOOL on) { m_alligator = on ? 1 : 0; }
    int GetMAChannel() const { return m_bMAChannel; }
    void SetMAChannel(BOOL on) { m_bMAChannel = on ? 1 : 0; }
    int GetMAChannelParam(int i) const;
    void SetMAChannelParam(int i, int value);
    int GetBBand() const { return m_bBBand; }
    void SetBBand(BOOL on) { m_bBBand = on ? 1 : 0; }
    // Entries 1 and 2 (the band widths) are in hundredths: 200 = 2.00.
    int GetBBandParam(int i) const;
    void SetBBandParam(int i, int value);
    int GetSAR() const { return m_bSAR; }
    void SetSAR(BOOL on) { m_bSAR = on ? 1 : 0; }
    int GetSARParam(int i) const;
    void SetSARParam(int i, int value);
    int GetCDP() const { return m_cdp; }
    void SetCDP(BOOL on) { m_cdp = on ? 1 : 0; }
    int GetIKH() const { return m_bIKH; }
    void SetIKH(BOOL on) { m_bIKH = on ? 1 : 0; }
    int GetIKHParam(int i) const;
    void SetIKHParam(int i, int value);
    int GetPVHAccum() const { return m_bPVHAccum; }
    void SetPVHAccum(BOOL on) { m_bPVHAccum = on ? 1 : 0; }
    int GetPVHAccumParam(int i) const;
    void SetPVHAccumParam(int i, int value);
    int GetPVDisplayType() const { return m_pvDisplayType; }
    void SetPVDisplayType(int type) { m_pvDisplayType = type; }
    int GetZigZag() const { return m_bZigZag; }
    void SetZigZag(BOOL on) { m_bZigZag = on ? 1 : 0; }
    int GetZGParam() const { return m_zgParam; }
    void SetZGParam(int value) { m_zgParam = value; }
    int GetZGParamType() const { return m_zgParamType; }
    void SetZGParamType(int type) { m_zgParamType = type; }
    int GetZGCalcBasis() const { return m_zgCalcBasis; }
    void SetZGCalcBasis(int basis) { m_zgCalcBasis = basis; }
    int GetCtrlCost() const { return m_bCtrlCost; }
    void SetCtrlCost(BOOL on) { m_bCtrlCost = on ? 1 : 0; }

    // Height in pixels as older versions stored it (read, never written).
    int GetY() const { return m_y; }
    void SetY(int y) { m_y = y; }
    // Share of the chart height; 0 while not set.
    double GetYRatio() const { return m_yRatio; }
    void SetYRatio(double ratio) { m_yRatio = ratio; }
    CString GetCompareSymbol() const { return m_compareSymbol; }
    void SetCompareSymbol(const CString& symbol) { m_compareSymbol = symbol; }
    int GetAreaState() const { return m_areaState; }
    void SetAreaState(int state) { m_areaState = state; }

    // TRUE, or FALSE when the attribute set could not be read or written
    // (the values read until then stay).
    BOOL Load(IAttrSet* set, int version, const KChartMainSettings& defaults);
    BOOL Save(IAttrSet* set, int version, const KChartMainSettings& defaults) const;

private:
    int m_type = 1;
    int m_coord = 1;
    std::array<int, 3> m_ox{1, 50, 3};
    int m_tlb = 3;
    std::array<int, kMACount> m_bMA{1, 1, 1, 1, 0, 0, 0, 0};
    std::array<int, kMACount> m_ma{};
    std::array<int, kMACount> m_maCalcType{};
    std::array<int, kMACount> m_maBasisType{};
    int m_alligator = 0;
    int m_bMAChannel = 0;
    std::array<int, 4> m_maChannel{10, 3, 3, 1};
    int m_bBBand = 0;
    std::array<int, 4> m_bBand{20, 200, 200, 1};
    int m_bSAR = 0;
    std::array<int, 3> m_sar{2, 2, 2};
    int m_cdp = 0;
    int m_bIKH = 0;
    std::array<int, 3> m_ikh{9, 26, 52};
    int m_bPVHAccum = 0;
    std::array<int, 1> m_pvhAccum{10};
    int m_pvDisplayType = 0;
    int m_bZigZag = 0;
    int m_zgParam = 5;
    int m_zgParamType = 0;
    int m_zgCalcBasis = 3;
    int m_y = 0;
    double m_yRatio = 0.0;
    CString m_compareSymbol;
    int m_bCtrlCost = 0;
    int m_areaState = kAreaNormal;
};

class KChartSubChart {
public:
    KChartSubChart() = default;

    // Every field but the area state.
    bool operator==(const KChartSubChart& o) const;
    bool operator!=(const KChartSubChart& o) const { return !(*this == o); }

    // FALSE while the area is hidden, else the stored flag.
    BOOL IsShown() const { return m_areaState == kAreaHidden ? FALSE : m_subChart != 0; }
    void SetShown(BOOL on) { m_subChart = on ? 1 : 0; }
    // Entry 0 the category (0, 100, 200, 1000, 2000), entry 1 the indicator
    // id; -1 outside.
    int GetIndicatorID(int i) const;
    void SetIndicatorID(int i, int value);
    int GetIndicator() const { return m_id[1]; }
    // Parameters 0-3; -1 outside.
    int GetParam(int i) const;
    void SetParam(int i, int value);
    CString GetParamText() const { return m_paramText; }
    void SetParamText(const CString& text) { m_paramText = text; }
    int GetY() const { return m_y; }
    void SetY(int y) { m_y = y; }
    double GetYRatio() const { return m_yRatio; }
    void SetYRatio(double ratio) { m_yRatio = ratio; }
    int GetLabelShowType() const { return m_labelShowType; }
    void SetLabelShowType(int type) { m_labelShowType = type; }
    // Lines 0-3; FALSE outside.
    BOOL IsLineShown(int i) const;
    void ShowLine(int i, BOOL on);
    int GetAreaState() const { return m_areaState; }
    void SetAreaState(int state) { m_areaState = state; }

    BOOL Load(IAttrSet* set, int version, const KChartSubChart& defaults);
    BOOL Save(IAttrSet* set, int version, const KChartSubChart& defaults) const;

private:
    int m_subChart = 0;
    std::array<int, 2> m_id{1000, 1001};
    std::array<int, 4> m_nParam{6, 12, 2, 3};
    CString m_paramText;
    int m_y = 0;
    double m_yRatio = 0.0;
    int m_labelShowType = 0;
    std::array<int, 4> m_showLine{1, 1, 0, 0};
    int m_areaState = kAreaNormal;
};

// ---- frequency defaults ----

// The eight moving-average periods of a frequency code (1-22); nothing for a
// null record or another code.
void SetDefaultMAPeriods(int freq, KChartMainSettings* main);
// First parameter of indicator 1002 at a frequency (9 outside 2-22).
int DefaultParam1002(int freq);
// The three parameters of indicator 1004 at a frequency (12, 26, 9 outside).
void DefaultParams1004(int freq, int& fast, int& slow, int& signal);
// The volume sub chart (2001) at a frequency: (a, b, 20, 60); nothing for a
// code outside 1-22.
void SetDefaultParams2001(int freq, KChartSubChart* sub);
// The frequency utility's tests (a code 1-22; the tick frequency).
bool IsValidFreq(int freq);
bool IsTickFreq(int freq);
// The category of an indicator id: 1000 for 1001-1033, 2000 for 2001-2018,
// else 0.
int GetCategoryForIndicator(int id);

} // namespace kchart
