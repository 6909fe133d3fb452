#pragma once
// The sub-chart indicators of the momentum, deviation and sentiment ratios:
// AR (1005), BR (1006), BIAS (1007), the BIAS difference (1008), momentum
// (1010), the momentum change (1011), the psychological line (1015), CCI
// (1016), the accumulation/distribution oscillator (1017), the up-range
// ratio (1019) and the price ratio (1024); AR (CTAInd1005), BR (CTAInd1006),
// PSY (CTAInd1015) and the oscillator (CTAIndADOsc) have classes of their own.
#include "chart/taindcomputed.h"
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

// The buying-pressure indicators, each its own class over the ratio
// formulas.

// Id 1005 (AR): the up-moves from the open over the down-moves. Every price
// updates the tail (the last bar is kept before the test).
class CTAInd1005 : public CTAIndComputed<CTAIndRatio> {
public:
    CTAInd1005(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;
    int GetPeriod() const override { return 420; }
    int GetDrawKind() const override { return 1; }

protected:
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    int KeptLines() const override { return 1; }
};

// Id 1006 (BR): the same from the close before. The same last bar again
// (one of its high, low and close unchanged) updates the tail.
class CTAInd1006 : public CTAIndComputed<CTAIndRatio> {
public:
    CTAInd1006(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;
    int GetPeriod() const override { return 420; }
    int GetDrawKind() const override { return 1; }

protected:
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    int KeptLines() const override { return 1; }
    UpdateTest GetUpdateTest() const override { return kSameBarHLC; }
};

// Id 1015 (PSY): the share of up closes over two periods.
class CTAInd1015 : public CTAIndComputed<CTAIndRatio> {
public:
    CTAInd1015(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;
    int GetDrawKind() const override { return 2; }

protected:
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    int KeptLines() const override { return 2; }
    UpdateTest GetUpdateTest() const override { return kClose; }
};

// Id 1017: the accumulation/distribution oscillator of each bar (only
// values of 0 and above are drawn and ranged).
class CTAIndADOsc : public CTAIndComputed<CTAIndRatio> {
public:
    CTAIndADOsc(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;
    int IsValidValue(double v, int) const override { return v != kTAMissing && v >= 0 ? 1 : 0; }
    int GetDrawKind() const override { return 1; }

protected:
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    int KeptLines() const override { return 1; }
    UpdateTest GetUpdateTest() const override { return kChangedOHLC; }
};
