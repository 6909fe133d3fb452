#pragma once
// The oscillator sub-chart indicators: CTAInd1001 (RSI of two periods),
// CTAInd1002 (ids 1002 KD and 1003 the single smoothed line), CTAInd1004
// (MACD), CTAInd1013 (directional movement and, for 1014, its oscillator)
// and CTAIndRate (1021 ATR, 1023 mass index, 1025 rate of change, 1026 TRIX,
// 1027 vertical horizontal filter, the base of their own classes), CTAInd1030
// (KDJ), CTAInd1012 (Williams %R) and CTAInd1032 (the raw stochastic value).
// A tick or new bars recompute only the tail from the smoothed values kept
// in the points when the class's update test passes (CTAIndComputed); a
// tail that cannot continue is recomputed in full.
#include "chart/taindcomputed.h"
#include "chart/taindicator.h"

// The common tail-update steps of the oscillators.
class CTAIndOscBase : public CTAIndicator {
public:
    CTAIndOscBase(const TAIndicatorParam& param, CTAObj* owner, const std::vector<int>& defaults, int lines);
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    BOOL CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                     int recordKind) override;
    int IsLastValueChanged() override;
    CString FormatValue(double v, int line, int decimals) const override;

protected:
    virtual bool Full(const std::vector<TAKData>& bars) = 0;
    virtual bool Range(const std::vector<TAKData>& bars, int from, int to) = 0;
    double m_dLastValue[3] = {kTAMissing, kTAMissing, kTAMissing};
};

// Id 1001: the relative strength of two periods (valid from 0 to 100).
class CTAInd1001 : public CTAIndComputed<CTAIndOscBase> {
public:
    CTAInd1001(const TAIndicatorParam& param, CTAObj* owner);
    int GetPeriod() const override;
    int IsValidValue(double v, int line) const override { return v != kTAMissing && v >= 0 && v <= 100 ? 1 : 0; }
    CString GetLineName(int line) const override;
    int GetDrawKind() const override { return 2; }

protected:
    bool Full(const std::vector<TAKData>& bars) override;
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    int KeptLines() const override { return 2; }
    UpdateTest GetUpdateTest() const override { return kClose; }
};

// Ids 1002 (K, D, RSV) and 1003 (RSV and its smoothed line).
class CTAInd1002 : public CTAIndComputed<CTAIndOscBase> {
public:
    CTAInd1002(const TAIndicatorParam& param, CTAObj* owner);
    int GetPeriod() const override;
    CString GetLineName(int line) const override;
    int GetDrawKind() const override { return GetId() == 1003 ? 2 : GetId() == 1002 ? 3 : 0; }
    // The raw value (line 2 of 1002) is drawn and titled only when the
    // fourth show-line flag is set.
    bool IsLineShown(int line) const override;

protected:
    bool Full(const std::vector<TAKData>& bars) override;
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    // 1003 keeps its two lines when computed in full.
    int KeptLines() const override { return GetId() == 1003 ? 2 : 3; }
    int ComparedLines() const override { return 3; }
    UpdateTest GetUpdateTest() const override { return kClose; }
};

class CTAInd1004 : public CTAIndComputed<CTAIndOscBase> {
public:
    CTAInd1004(const TAIndicatorParam& param, CTAObj* owner);
    int GetPeriod() const override { return 420; }
    CString GetLineName(int line) const override;
    int GetDrawKind() const override { return 14; }
    // Lines 0 to 2 in the value-line colours, others in colour 268.
    COLORREF GetLineColor(int line) const override { return GetColor(line >= 0 && line <= 2 ? 223 + line : 268); }
    // The integer range of lines 0 to 2 (the largest maximum, the smallest
    // minimum of the ranges last collected).
    void GetIntRangeByKind(int* max, int* min) const override;
    // That range widened to one symmetric about zero.
    void GetRangeByKind(int* max, int* min, CDC* dc, int top, int bottom) const override;
    // The whole-number range of the lines: the same symmetric range.
    void GetDisplayRangeInt(int* max, int* min) const override;
    // The scale may reach below zero: the lines swing about it.
    int AllowsScaleBelowZero(CStockAttr*) const override { return 1; }
    // The lines are prices: shown in the symbol's decimals.
    CString FormatValue(double v, int line, int decimals) const override {
        return CTAIndicator::FormatValue(v, line, decimals);
    }

protected:
    bool Full(const std::vector<TAKData>& bars) override;
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    int KeptLines() const override { return 3; }
    // The same last bar again (one of its high, low and close unchanged)
    // updates the tail; a bar new in all three computes everything.
    UpdateTest GetUpdateTest() const override { return kSameBarHLC; }
};

// Id 1013: +DI, -DI and ADX. A bar changed in its open, high, low or close
// updates the tail; the same bar again (a volume tick) computes everything.
class CTAInd1013 : public CTAIndComputed<CTAIndOscBase> {
public:
    CTAInd1013(const TAIndicatorParam& param, CTAObj* owner);
    int GetPeriod() const override { return 420; }
    CString GetLineName(int line) const override;
    int GetDrawKind() const override { return 3; }

protected:
    bool Full(const std::vector<TAKData>& bars) override;
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    int KeptLines() const override { return 3; }
    UpdateTest GetUpdateTest() const override { return kChangedOHLC; }
};

// Id 1014: +DI less -DI (bars whose own or previous date is not valid are
// skipped), with the update rule of 1013.
class CTAInd1014 : public CTAInd1013 {
public:
    CTAInd1014(const TAIndicatorParam& param, CTAObj* owner) : CTAInd1013(param, owner) {}
    CString GetLineName(int line) const override;
    int GetPeriod() const override { return CTAIndicator::GetPeriod(); }
    int GetDrawKind() const override { return 1; }
};

// Ids 1021, 1023, 1025, 1026 and 1027.
class CTAIndRate : public CTAIndOscBase {
public:
    CTAIndRate(const TAIndicatorParam& param, CTAObj* owner);
    int GetPeriod() const override;
    int IsValidValue(double v, int line) const override;
    CString GetLineName(int line) const override;
    CString FormatValue(double v, int line, int decimals) const override;
    int GetDrawKind() const override { return GetId() == 1025 || GetId() == 1026 ? 2 : 1; }

protected:
    bool Full(const std::vector<TAKData>& bars) override { return Range(bars, 0, m_nBarCount); }
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
};

// Id 1030: K, D, J and the raw value. J is 3K - 2D in mode 1 (the fourth
// parameter), 3D - 2K in mode 2 and missing otherwise; a zero smoothing
// parameter takes 3.
class CTAInd1030 : public CTAIndComputed<CTAIndOscBase> {
public:
    CTAInd1030(const TAIndicatorParam& param, CTAObj* owner);
    int GetPeriod() const override;
    CString GetLineName(int line) const override;
    int GetDrawKind() const override { return 4; }
    // The raw value (line 3) only when the fourth show-line flag is set.
    bool IsLineShown(int line) const override;

protected:
    bool Full(const std::vector<TAKData>& bars) override { return Range(bars, 0, m_nBarCount); }
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    int KeptLines() const override { return 4; }
    UpdateTest GetUpdateTest() const override { return kClose; }
};

// Id 1012: Williams %R over three periods (-100 to 0). A last bar changed
// in its high, low or close updates the tail.
class CTAInd1012 : public CTAIndComputed<CTAIndOscBase> {
public:
    CTAInd1012(const TAIndicatorParam& param, CTAObj* owner);
    CString GetLineName(int line) const override;
    int GetDrawKind() const override { return 3; }

protected:
    bool Full(const std::vector<TAKData>& bars) override { return Range(bars, 0, m_nBarCount); }
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    int KeptLines() const override { return 3; }
    UpdateTest GetUpdateTest() const override { return kChangedHLC; }
};

// Id 1032: the raw stochastic value alone (missing over a flat window).
class CTAInd1032 : public CTAIndComputed<CTAIndOscBase> {
public:
    CTAInd1032(const TAIndicatorParam& param, CTAObj* owner);
    int GetPeriod() const override;
    CString GetLineName(int line) const override;
    int GetDrawKind() const override { return 1; }

protected:
    bool Full(const std::vector<TAKData>& bars) override { return Range(bars, 0, m_nBarCount); }
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    int KeptLines() const override { return 1; }
    UpdateTest GetUpdateTest() const override { return kClose; }
};
