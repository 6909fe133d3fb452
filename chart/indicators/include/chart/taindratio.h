#pragma once
// The sub-chart indicators of the momentum, deviation and sentiment ratios:
// AR (1005), BR (1006), BIAS (1007), the BIAS difference (1008), momentum
// (1010), the momentum change (1011), the psychological line (1015), CCI
// (1016), the accumulation/distribution oscillator (1017), the up-range
// ratio (1019) and the price ratio (1024).
#include "chart/taindosc.h"

class CTAIndRatio : public CTAIndOscBase {
public:
    CTAIndRatio(const TAIndicatorParam& param, CTAObj* owner);
    int GetPeriod() const override;
    CString GetLineName(int line) const override;
    // One, two or three plain lines.
    int GetDrawKind() const override { return GetLineCount(); }
    // Whether an id is one of this class's.
    static bool IsRatioId(int id);

protected:
    bool Full(const std::vector<TAKData>& bars) override { return Range(bars, 0, m_nBarCount); }
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
};
