#pragma once
// The moving-average difference and momentum indicators of the sub charts,
// each its own class over the shared formulas: BIAS and the BIAS
// difference (CTAInd1007 for ids 1007 and 1008), the difference of two
// means (CTAInd1009), momentum with its mean (CTAInd1010), the momentum
// change (CTAInd1011), the detrended price (CTAInd1022), the price ratio
// (CTAInd1024), the rate of change (CTAInd1025), TRIX (CTAInd1026) and the
// change of a mean (CTAInd1029); and the directional, dispersion and
// volatility indicators that share their update rule: the difference of the
// directional indicators (CTAInd1014), CCI of three periods (CTAInd1016),
// the up-range ratio (CTAInd1019), the average true range (CTAInd1021), the
// mass index (CTAInd1023), the vertical horizontal filter (CTAInd1027) and
// the band width with its mean (CTAInd1033).
//
// Each keeps the last bar's close or nothing, decides with it between a
// tail update and a full recomputation, and keeps the last point's lines to
// tell the engine whether the title values changed.
#include "chart/taindcomputed.h"
#include "chart/taindformula.h"
#include "chart/taindosc.h"
#include "chart/taindratio.h"

#include <algorithm>

// Ids 1007 (BIAS of three periods) and 1008 (the first BIAS less the second).
class CTAInd1007 : public CTAIndComputed<CTAIndRatio> {
public:
    CTAInd1007(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;
    int GetDrawKind() const override { return GetId() == 1007 ? 3 : 1; }
    int IsLastValueChanged() override { return GetId() == 1007 || GetId() == 1008 ? CTAIndComputed::IsLastValueChanged() : 0; }

protected:
    int KeptLines() const override { return GetId() == 1007 ? 3 : 1; }
    UpdateTest GetUpdateTest() const override { return this->kClose; }
};

// Id 1009: the mean of p0 bars less the mean of p1 bars, in the symbol's
// units (the integer prices divided by 10 to the decimal point).
class CTAInd1009 : public CTAIndComputed<CTAIndFormula> {
public:
    CTAInd1009(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;
    int GetDrawKind() const override { return 1; }
    int GetPeriod() const override { return CTAIndicator::GetPeriod(); }
    // The value is already in the symbol's units.
    CString FormatValue(double v, int line, int decimals) const override;
    int IsLastValueChanged() override { return CTAIndicator::IsLastValueChanged(); }

protected:
    int KeptLines() const override { return 0; }
    UpdateTest GetUpdateTest() const override { return this->kClose; }
    void AfterCompute(CStockKey* key, int from, int to) override;
};

// Id 1010: momentum and its mean.
class CTAInd1010 : public CTAIndComputed<CTAIndRatio> {
public:
    CTAInd1010(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;
    int GetPeriod() const override { return 2 * GetParam(0); }
    int GetDrawKind() const override { return 2; }

protected:
    int KeptLines() const override { return 2; }
    UpdateTest GetUpdateTest() const override { return this->kClose; }
};

// Id 1011: the change of momentum.
class CTAInd1011 : public CTAIndComputed<CTAIndRatio> {
public:
    CTAInd1011(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;
    int GetPeriod() const override { return 2 * GetParam(0) + 1; }
    int GetDrawKind() const override { return 1; }

protected:
    int KeptLines() const override { return 1; }
    UpdateTest GetUpdateTest() const override { return this->kClose; }
};

// Id 1022: the close less the mean of n bars shifted back n / 2 + 1 bars.
class CTAInd1022 : public CTAIndComputed<CTAIndFormula> {
public:
    CTAInd1022(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;
    int GetPeriod() const override { return GetParam(0) / 2 + GetParam(0) + 1; }
    int GetDrawKind() const override { return 1; }

protected:
    int KeptLines() const override { return 1; }
};

// Id 1024: the close in per cent of the close n bars back.
class CTAInd1024 : public CTAIndComputed<CTAIndRatio> {
public:
    CTAInd1024(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;
    int GetPeriod() const override { return GetParam(0); }
    int GetDrawKind() const override { return 1; }

protected:
    int KeptLines() const override { return 1; }
};

// Id 1025: the rate of change (a fraction) and its exponential mean.
class CTAInd1025 : public CTAIndComputed<CTAIndRate> {
public:
    CTAInd1025(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;

protected:
    int KeptLines() const override { return 3; }
};

// Id 1026: the rate of change of the triple exponential mean of two periods.
class CTAInd1026 : public CTAIndComputed<CTAIndRate> {
public:
    CTAInd1026(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;

protected:
    int KeptLines() const override { return 2; }
};

// Id 1029: the mean of p0 bars less the same mean p1 bars back.
class CTAInd1029 : public CTAIndComputed<CTAIndFormula> {
public:
    CTAInd1029(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;
    int GetPeriod() const override { return GetParam(0) + GetParam(1); }
    int GetDrawKind() const override { return 1; }

protected:
    int KeptLines() const override { return 1; }
};

// Id 1016: the commodity channel index of three periods.
class CTAInd1016 : public CTAIndComputed<CTAIndRatio> {
public:
    CTAInd1016(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;
    int GetPeriod() const override { return 2 * std::max({GetParam(0), GetParam(1), GetParam(2), 1}) - 1; }
    int GetDrawKind() const override { return 3; }

protected:
    int KeptLines() const override { return 3; }
    UpdateTest GetUpdateTest() const override { return kChangedHLC; }
};

// Id 1019: the share of the true range above the previous close.
class CTAInd1019 : public CTAIndComputed<CTAIndRatio> {
public:
    CTAInd1019(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;
    int GetPeriod() const override { return CTAIndicator::GetPeriod(); }
    int GetDrawKind() const override { return 1; }

protected:
    int KeptLines() const override { return 1; }
    UpdateTest GetUpdateTest() const override { return kChangedHLC; }
};

// Ids 1021 (the average true range), 1023 (the mass index) and 1027 (the
// vertical horizontal filter) each have a class of their own.
class CTAInd1021 : public CTAIndComputed<CTAIndRate> {
public:
    CTAInd1021(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;

protected:
    int KeptLines() const override { return 1; }
};

class CTAInd1023 : public CTAIndComputed<CTAIndRate> {
public:
    CTAInd1023(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;

protected:
    int KeptLines() const override { return 1; }
};

class CTAInd1027 : public CTAIndComputed<CTAIndRate> {
public:
    CTAInd1027(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;

protected:
    int KeptLines() const override { return 1; }
};

// Id 1033: the width of the standard-deviation bands in per cent of their
// mean, and its exponential mean.
class CTAInd1033 : public CTAIndComputed<CTAIndFormula> {
public:
    CTAInd1033(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;
    int GetPeriod() const override { return std::max(420, CTAIndicator::GetPeriod()); }
    // The class serves id 1033 alone.
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override {
        return GetId() == 1033 ? CTAIndComputed::Calculate(key, bars, barCount, to, recordKind) : FALSE;
    }

protected:
    // Both lines kept by the computation, the width alone compared.
    int KeptLines() const override { return 2; }
    int ComparedLines() const override { return 1; }
    UpdateTest GetUpdateTest() const override { return kClose; }
};
