// CTAIndicator: the value axis of a sub chart. The range of the shown bars,
// padded and rounded to whole label steps, the label values and texts, and
// the mapping of values to rows and back.
#include "chart/taindicator.h"

#include "chart/taobj.h"
#include "common/paint/chartvalueformat.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "common/paint/texthelpers.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The walks below end after this many steps whatever the values (a range
// of rounding noise cannot keep them going).
constexpr int kMaxSteps = 64;

// Rows from a double, kept inside what an int holds.
int ToRow(double v) {
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9));
}

double Pow10(int n) { return std::pow(10.0, n); }

// "%f" of v with its trailing zeros and a trailing point removed.
CString TrimmedF(double v) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%f", v);
    CString s(buf);
    TrimTrailingZeros(s);
    return s;
}

// "%f" of v cut (not rounded) to `places` decimals.
CString CutF(double v, int places) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%f", v);
    CString s(buf);
    TruncateDecimals(s, std::max(places, 0));
    return s;
}

// A number of the value axis: 0 as "0"; else with `decimals` decimals (one
// more for the read-out), shown in thousands (K) or millions (M) when the
// scale's larger bound has more than 4 or 6 integer digits and the step is
// at least a thousand or a million, unless every digit is asked for.
CString ScaleNumber(double value, double step, int decimals, double max, double min, bool readout, bool full) {
    char buf[512];
    if (value == 0) return CString("0");
    const char* suffix = "";
    if (!full) {
        const double big = std::max(std::fabs(max), std::fabs(min));
        const int digits = big >= 1 ? static_cast<int>(std::floor(std::log10(big))) + 1 : 1;
        if (digits > 6 && step >= 1000000) {
            value *= 0.000001;
            suffix = "M";
        } else if (digits > 4 && step >= 1000) {
            value *= 0.001;
            suffix = "K";
        }
    }
    std::snprintf(buf, sizeof buf, "%.*f%s", std::clamp(decimals + (readout ? 1 : 0), 0, 12), value, suffix);
    return CString(buf);
}

// A step rounded to 1, 2 or 5 times a power of ten (the logarithm taken in
// single precision); integer-valued scales take no step below 1 unit of
// the next power.
double RoundStep(double step, bool integerValued) {
    const float l = std::log10(static_cast<float>(step));
    int g = static_cast<int>(std::floor(l));
    const float f = l - static_cast<float>(g);
    double m;
    if (f == 0.0f) m = 1;
    else if (f < std::log10(2.0f)) m = 2;
    else if (f < std::log10(5.0f)) m = 5;
    else {
        g += 1;
        m = 1;
    }
    if (integerValued && std::trunc(m * Pow10(g)) == 0) {
        g += 1;
        m = 1;
    }
    return m * Pow10(g);
}

bool IsIn(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

} // namespace

// ---- ranges by id ------------------------------------------------------------------------------

int CTAIndicator::GetRangeMode() const {
    const int id = GetId();
    if (IsIn(id, {15, 1001, 1002, 1003, 1015, 1017})) return 1;
    if (id == 1019) return 2;
    if (id == 1012) return 3;
    return 0;
}

int CTAIndicator::GetScaleStyle() const {
    const int id = GetId();
    if (IsIn(id, {15, 1001, 1002, 1003, 1012, 1015})) return 0;
    if (id == 24) return 3;
    if (id == 1004) return 4;
    if (id == 22 || id == 26) return 5;
    if (IsIn(id, {1, 2, 10, 12, 13, 14, 17, 18, 19, 21, 23, 25, 27, 31, 32, 33, 2001, 2007, 2008, 3017}) ||
        (id >= 4 && id <= 8) || (id >= 48 && id <= 54) || (id >= 214 && id <= 217) || (id >= 219 && id <= 236))
        return 2;
    return 1;
}

int CTAIndicator::AllowsScaleBelowZero(CStockAttr*) const { return 0; }

void CTAIndicator::ExtendRange(int first, int last, double* max, double* min) {
    std::fill(m_lineMax.begin(), m_lineMax.end(), kTAMissing);
    std::fill(m_lineMin.begin(), m_lineMin.end(), kTARangeMin);
    const int lines = std::min(GetTitleLineCount(), static_cast<int>(m_lineMax.size()));
    switch (GetRangeMode()) {
    case 1: GetFixedRange0To100(max, min); break;
    case 2: GetFixedRangeSym100(max, min); break;
    case 3: GetFixedRangeNeg100To0(max, min); break;
    default:
        for (int j = 0; j < lines; ++j) {
            // A line the settings hide takes no part in the scale.
            if (!IsLineShown(j)) continue;
            double& hi = m_lineMax[static_cast<size_t>(j)];
            double& lo = m_lineMin[static_cast<size_t>(j)];
            GetLineRange(first, last, j, &hi, &lo);
            if (hi != kTAMissing) *max = *max == kTAMissing ? hi : std::max(*max, hi);
            if (lo != kTARangeMin) *min = *min == kTARangeMin ? lo : std::min(*min, lo);
        }
        break;
    }
    const auto lineMax = [&](int j) { return j < static_cast<int>(m_lineMax.size()) ? m_lineMax[static_cast<size_t>(j)] : kTAMissing; };
    const auto lineMin = [&](int j) { return j < static_cast<int>(m_lineMin.size()) ? m_lineMin[static_cast<size_t>(j)] : kTARangeMin; };
    switch (GetDrawKind()) {
    case 6:
        *max = lineMax(2);
        *min = lineMin(2);
        break;
    case 13:
        *max = std::max(*max, 0.0);
        *min = std::min(*min, 0.0);
        break;
    case 14:
    case 15:
        if (GetTitleLineCount() < 3) {
            *max = lineMax(0);
            *min = lineMin(0);
        } else {
            *max = std::max(lineMax(0), lineMax(1));
            *min = std::min(lineMin(0), lineMin(1));
        }
        break;
    case 19:
        // Stacked lines 0-2: the largest sum, from zero.
        GetStackedRange(first, last, max, min, 3);
        break;
    default:
        if (GetId() == 2001) *min = 0;
        break;
    }
    m_dMax = *max;
    m_dMin = *min;
}

void CTAIndicator::CalcValueRange(CStockAttr* attr, int first, int last, int left, int top, int right, int bottom,
                                  int labelHeight, int decimalPt, int frequency, double* max, double* min,
                                  double* step, int* labelCount) {
    if (!max || !min || !step) return;
    if (first < 0 || last < 0) {
        m_dMax = *max = IsLogScale() ? 2.0 : 1.0;
        m_dMin = *min = IsLogScale() ? 1.0 / m_dMax : -1.0;
        m_dScaleStep = (m_dMax - m_dMin) * 0.01;
        return;
    }
    ExtendRange(first, last, max, min);
    const int kind = GetDrawKind();
    if (*max == *min) {
        if (*max == 0) {
            *max = kTAMissing;
            *min = kTARangeMin;
            if (kind != 19 && kind != 13) {
                *max = 1;
                *min = -1;
            }
        } else if (kind == 15) {
            if (*max > 0) *min = 0;
            else *max = 0;
        }
    }
    CalcScaleLabels(attr, max, min, step, left, top, right, bottom, labelHeight, decimalPt, frequency,
                    kind == 14 || kind == 15);
    if (labelCount) *labelCount = static_cast<int>(m_scaleTexts.size());
    m_dMax = *max;
    m_dMin = *min;
    m_dScaleStep = *step;
}

void CTAIndicator::CalcScaleLabels(CStockAttr* attr, double* max, double* min, double* step, int left, int top,
                                   int right, int bottom, int labelHeight, int decimalPt, int frequency,
                                   BOOL extendBelow) {
    const int h = (bottom - 1) - top;
    const int H = labelHeight;
    int n = H > 0 && h > H ? std::clamp(h / H, 3, 5) : 0;
    m_scaleTexts.clear();
    m_scaleYs.clear();
    double dataMax = *max, dataMin = *min;
    if (!(*max > *min) || n <= 0 || *max == kTAMissing || *min == kTAMissing || !std::isfinite(*max) ||
        !std::isfinite(*min))
        return;
    const int id = GetId();
    const int style = GetScaleStyle();
    const int mode = GetRangeMode();
    const bool belowZero = AllowsScaleBelowZero(attr) != 0;

    // Padding: a tenth of a narrow range, a hundredth of a wide one; the
    // bottom never padded across zero unless the indicator allows it.
    if (style != 0 && mode == 0 && id != 1020) {
        const double q = *max - *min >= 10 ? 100 : 10;
        if (*min > 0 || belowZero) {
            const double lowered = *min - (*max - *min) / q;
            *min = lowered > 0 || belowZero ? lowered : 0.0;
        }
        *max += (*max - *min) / q;
    }

    if (style == 0) {
        // Fixed rows by the room there is; the bounds themselves carry none.
        *step = 25;
        const int t = ((h / 2) - (H / 2)) / H;
        const int row = t < 1 ? 0 : t == 1 ? 1 : 2;
        static const int kPercent[3][5] = {{50}, {0, 50, 100}, {0, 20, 50, 80, 100}};
        static const int kQuarter[3][5] = {{50}, {0, 50, 100}, {0, 25, 50, 75, 100}};
        static const int kNegative[3][5] = {{-50}, {-100, -50, 0}, {-100, -80, -50, -20, 0}};
        static const int kCount[3] = {1, 3, 5};
        const int(*rows)[5] = IsIn(id, {15, 1015, 1017}) ? kQuarter : mode == 3 ? kNegative : kPercent;
        for (int k = 0; k < kCount[row]; ++k) {
            const int v = rows[row][k];
            if (v == *max || v == *min) continue;
            char buf[16];
            std::snprintf(buf, sizeof buf, "%d", v);
            m_scaleTexts.emplace_back(buf);
            m_scaleYs.push_back(YOfValueLinear(v, left, top, right, bottom, *max, *min));
        }
        return;
    }

    if (style == 3) {
        // Logarithmic: a top of whole units, the bottom its inverse, one
        // label at 1 in the middle.
        if (*min > 0 && *max > 1 / *min) *max = std::ceil(*max);
        else if (*min > 0) *max = std::ceil(1 / *min + 0.5);
        else *max = std::max(std::ceil(*max), 2.0);
        *min = 1 / *max;
        m_scaleTexts.emplace_back("1");
        m_scaleYs.push_back(YOfValueLog(1.0, left, top, right, bottom, std::log(*max), std::log(*min)));
        *step = static_cast<int>((*max - *min) * 100) * 0.001;
        return;
    }

    if (style == 5) {
        *min = -*max;
        dataMax = *max;
        dataMin = -*max;
    }

    int decimals = 0;
    bool hasDecimals = false;
    const auto decimalsOfStep = [&](double hundredths) {
        if (hundredths > 100 || hundredths <= -100) {
            decimals = 0;
            hasDecimals = false;
            return;
        }
        decimals = CountDecimalPlaces(TrimmedF(hundredths * 0.01));
        hasDecimals = decimals > 0;
    };

    if (style == 4) {
        // Symmetric about zero.
        if (*max <= 0) *max = -*min;
        else if (*min > 0 || -*min < *max) *min = -*max;
        else *max = -*min;
        const double s = RoundStep((*max - *min) / (n - 1), false);
        if (!(s > 0) || !std::isfinite(s)) return;
        *step = s;
        *max = s * std::trunc((s + *max) / s);
        if (*min < 0 && !(id == 1019 && *min == -50)) *min -= s;
        *min = s * std::trunc(*min / s);
        if (id == 28) {
            *max *= 0.000001;
            *min *= 0.000001;
            *step *= 0.000001;
        }
        *max *= 100;
        *min *= 100;
        *step *= 100;
        n = std::clamp(static_cast<int>(std::trunc((*max - *min) / *step + 1)), 3, 5);
        const double o = *step * 1e-9 > 1 ? std::trunc(*step * 0.01 + 0.5) : std::trunc(*step + 0.5);
        if (o != 0 && std::fmod(o, 100.0) == 0) {
            decimals = 0;
            hasDecimals = false;
        } else {
            decimalsOfStep(*step);
        }
    } else {
        // Styles 1 and 2: n labels over the range, the step rounded, the
        // bounds moved onto whole steps.
        if (id == 28) {
            *max *= 1000000;
            *min *= 1000000;
        }
        if (n > 1) *step = (*max - *min) / (n - 1);
        if (*step == 0 && mode == 0) {
            if (*max == 0) {
                *min = -1;
                *max = 1;
            } else {
                *step = std::fabs(*max) * 0.01;
                *min -= *step;
                *max += *step;
            }
        }
        if (!(*step > 0) || !std::isfinite(*step)) return;
        const double s = RoundStep(*step, style == 2);
        if (!(s > 0) || !std::isfinite(s)) return;
        *step = s;
        if (mode == 0) {
            *max = s * std::trunc((s + *max) / s);
            if (*min < 0 && !(id == 1019 && *min == -50)) *min -= s;
            *min = s * std::trunc(*min / s);
            if (id == 1019) {
                *min = std::max(*min, -100.0);
                *max = std::min(*max, 100.0);
            }
        }
        if (id == 28) {
            *max *= 0.000001;
            *min *= 0.000001;
            *step *= 0.000001;
        }
        // From here on in hundredths.
        *max *= 100;
        *min *= 100;
        *step *= 100;
        dataMax *= 100;
        dataMin *= 100;

        bool walked = false;
        if (n > 3) {
            // Labels down from the top until one falls below the bottom.
            walked = true;
            int k = n - 1;
            double low = *max - k * *step;
            bool extended = false;
            for (int guard = 0; guard < kMaxSteps; ++guard) {
                while (low - *min >= 0.00001 && n < kMaxSteps) {
                    ++n;
                    ++k;
                    low = *max - k * *step;
                }
                if (!extendBelow) {
                    *min = std::max(*min, low);
                    n = static_cast<int>(std::trunc((*max - *min) / *step + 1));
                    break;
                }
                if (*min >= 0 && low < 0 && !belowZero) {
                    // A label below zero on a scale that stays above it is
                    // dropped, and the walk ends with the labels it has.
                    --n;
                    break;
                }
                *min = low;
                if (!extended && n % 2 == 0 && low >= 0 && low - *step < 0) {
                    // One more step at the top keeps the label count odd;
                    // done once, so the walk ends.
                    extended = true;
                    *max += *step;
                    ++n;
                    ++k;
                    low = *max - k * *step;
                    continue;
                }
                break;
            }
            if (id != 2001 && id != 1004) {
                // Centre the data: shift the scale up while it has more
                // room below the data than above it.
                for (int guard = 0; guard < kMaxSteps &&
                                    std::floor((dataMin - *min) / *step) > std::floor((*max - dataMax) / *step);
                     ++guard) {
                    *max += *step;
                    *min += *step;
                }
            }
        }
        if (!walked && H < h) {
            n = 1;
            *step = (*max - *min) * 0.5;
        }
        decimalsOfStep(*step);
    }

    // Labels: the middle one alone, or every step between the bounds.
    const auto add = [&](double v) {
        CString text;
        FormatScaleLabel(attr, frequency, &text, v * 0.01, *step * 0.01, *max * 0.01, *min * 0.01, decimalPt,
                         decimals, hasDecimals, FALSE, FALSE);
        m_scaleYs.push_back(YOfValueLinear(v * 0.01, left, top, right, bottom, *max * 0.01, *min * 0.01));
        m_scaleTexts.push_back(text);
    };
    if (n < 4) {
        add(*max - *step);
    } else {
        for (int i = 1; i <= n - 2 && i < kMaxSteps; ++i) {
            const double v = *max - i * *step;
            if (!extendBelow && v - *min + 0.00001 <= 0) break;
            add(v);
        }
    }
    *max *= 0.01;
    *min *= 0.01;
    *step *= 0.01;
}

// ---- texts ---------------------------------------------------------------------------------------

void CTAIndicator::FormatScaleLabel(CStockAttr* attr, int, CString* out, double value, double step, double max,
                                    double min, int decimalPt, int decimals, BOOL hasDecimals, BOOL forReadout,
                                    BOOL fullNumber) {
    if (!out) return;
    const int id = GetId();
    const double unit = Pow10(std::max(decimalPt, 0));
    char buf[512];
    if (id >= 3001 && id <= 3017) {
        std::snprintf(buf, sizeof buf, hasDecimals ? "%.2f" : "%.0f", value / unit);
        *out = buf;
        return;
    }
    if (IsIn(id, {202, 209, 210, 211})) {
        // Percent lines: the labels read as the line's values do (the
        // fraction times 100), the step's decimals as they show it.
        CString s = FormatValue(step, 0, decimalPt);
        if (s.Find('.') >= 0) TrimTrailingZeros(s);
        m_nScaleDecimals = CountDecimalPlaces(s);
        const int keep = m_nScaleDecimals + (forReadout ? 1 : 0);
        if (value == 0.0) {
            *out = CutF(0.0, keep);   // a zero that the title leaves blank is still 0 on the axis
            return;
        }
        CString v = FormatValue(value, 0, decimalPt);
        TruncateDecimals(v, keep);
        *out = v;
        return;
    }
    if (IsIn(id, {1004, 1010, 1011, 1021, 1022})) {
        // The step as the values read gives the decimals of the labels.
        CString s = FormatValue(step, 0, decimalPt);
        if (s.Find('.') >= 0) TrimTrailingZeros(s);
        m_nScaleDecimals = CountDecimalPlaces(s);
        *out = CutF(value / unit, m_nScaleDecimals + (forReadout ? 1 : 0));
        return;
    }
    if (IsIn(id, {1020, 1028, 1029, 1031})) {
        *out = CutF(value / unit, m_nScaleDecimals);
        return;
    }
    // Volume-like ids by the symbol's type: the number as it is (a divisor
    // of 1) or in units of ten thousand (indices and other whole-market
    // symbols), K and M kept short.
    const int type = attr ? attr->GetSymbolType() : 0;
    const int subType = attr ? attr->GetSubType() : 0;
    const bool inLots = type == 16 && (subType == 1 || (subType >= 101 && subType <= 103) || subType == 107);
    const bool wholeMarket = type >= 2 && type <= 4;
    const int places = hasDecimals ? decimals : 0;
    const auto divided = [&](double divisor) {
        // A step below one unit of ten thousand shows the decimals it needs.
        const int shown = divisor == 1 ? places : std::min(CountDecimalPlaces(TrimmedF(step / divisor)), 4);
        *out = ScaleNumber(value / divisor, step / divisor, shown, max / divisor, min / divisor, forReadout != 0,
                           fullNumber != 0);
    };
    // Without the symbol these take the general rule below.
    if (attr && IsIn(id, {1, 5, 6, 7, 8, 12, 14, 45})) {
        if (type == 1 || (id == 1 && inLots)) {
            *out = ScaleNumber(value, step, places, max, min, forReadout != 0, fullNumber != 0);
        } else if (wholeMarket) {
            divided(10000);
        } else if (type == 12 && IsIn(id, {5, 6, 7, 8, 12})) {
            *out = value != 0 ? GetEmergingStockFormat(attr, 51, value) : CString("0");
        } else {
            out->LoadString(41169);
        }
        return;
    }
    if (attr && IsIn(id, {2, 4, 17, 18})) {
        const bool plain = type == 1 || type == 6 || type == 9 || (id == 2 && inLots);
        divided(plain ? 1 : 10000);
        return;
    }
    if (id == 10 || id == 13) {
        divided(max > 1000 ? 10000 : 1);
        return;
    }
    if (attr && id == 19) {
        if (type == 2) divided(10000);
        else {
            char buf[512];
            std::snprintf(buf, sizeof buf, "%.0f", value);
            *out = buf;
        }
        return;
    }
    if (attr && id == 27) {
        divided(wholeMarket ? 10000 : 1);
        return;
    }
    if (IsIn(id, {48, 52, 53, 2001})) {
        // The bars count volumes in units of the history's lot size: the
        // labels show the count itself (value, step and bounds times the lot
        // size) as the symbol's chart values read, thousands and millions
        // kept short unless every digit is asked for.
        const double lot = m_pOwner ? std::max(m_pOwner->GetLotSize(), 1) : 1;
        const double high = max * lot, low = min * lot, scaledStep = step * lot;
        FormatChartValue(attr, value * lot, &high, &low, &scaledStep, out, forReadout, fullNumber);
        return;
    }
    if (id == 2006) {
        // The value as the line reads (times the lot size), the step's
        // decimals as it shows them.
        CString s = FormatValue(step, 0, decimalPt);
        if (s.Find('.') >= 0) TrimTrailingZeros(s);
        m_nScaleDecimals = CountDecimalPlaces(s);
        CString v = FormatValue(value, 0, decimalPt);
        if (v.Find('.') >= 0) TrimTrailingZeros(v);
        TruncateDecimals(v, m_nScaleDecimals + (forReadout ? 1 : 0));
        *out = v;
        return;
    }
    if (id == 2008) {
        // As the line's values read, with the step's decimals.
        const int type = attr ? attr->GetSymbolType() : 0;
        FormatDividedValue(attr, value, type >= 2 && type <= 4 ? 10000 : 1, &step, &min, out, forReadout, fullNumber);
        return;
    }
    if (id == 2009) {
        // The symbol's spread decimals; huge amounts with their unit word.
        double v = value / unit;
        const int type = attr ? attr->GetSymbolType() : 0;
        if (type >= 2 && type <= 4) v *= 10000;
        if (std::fabs(v) >= 1e10) {
            FormatLargeAmount(&v, out, 1, true);
            return;
        }
        int places = std::max(decimalPt, 0);
        if (attr) attr->FindSpread(static_cast<int>(std::clamp(value, -2.0e9, 2.0e9)), &places);
        char b[512];
        std::snprintf(b, sizeof b, "%.*f", std::clamp(places, 0, 12), v);
        *out = b;
        return;
    }
    if (id == 2007) {
        FormatShortScaleUnits(value, out, 1);
        return;
    }
    if (id == 2010) {
        *out = TrimmedF(std::trunc(value * 10) / 10);
        return;
    }
    if (hasDecimals) {
        *out = CutF(value, decimals + (forReadout ? 1 : 0));
        return;
    }
    *out = ScaleNumber(value, step, decimals, max, min, forReadout != 0, fullNumber != 0);
}

void CTAIndicator::FormatValueText(CStockAttr* attr, int frequency, double value, CString* out, BOOL fullNumber) {
    if (!out) return;
    if (GetId() == 1031 && m_dMax - m_dMin <= 2) {
        out->LoadString(41169);
        return;
    }
    const int decimals = CountDecimalPlaces(TrimmedF(m_dScaleStep));
    FormatScaleLabel(attr, frequency, out, value, m_dScaleStep, m_dMax, m_dMin, attr ? attr->GetDecimalPt() : 0,
                     decimals, decimals > 1, TRUE, fullNumber);
}

// ---- drawing -------------------------------------------------------------------------------------

void CTAIndicator::DrawScaleLabels(CDC* dc, int left, int right, CFont* labelFont) {
    if (!dc) return;
    // The label font (the one selected when none is given).
    CFont* oldFont = labelFont ? dc->SelectObject(labelFont) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetColor(21));
    const int hd = std::max(static_cast<int>(dc->GetTextExtent(CString("9")).cy), 1);
    for (size_t i = 0; i < m_scaleTexts.size() && i < m_scaleYs.size(); ++i) {
        RECT r{left, m_scaleYs[i] - hd / 2, right, m_scaleYs[i] - hd / 2 + hd};
        dc->DrawText(m_scaleTexts[i], &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (!m_scaleTexts.empty()) {
        m_strScaleFirst = m_scaleTexts.front();
        m_strScaleLast = m_scaleTexts.back();
    }
    if (oldFont) dc->SelectObject(oldFont);
}

void CTAIndicator::DrawScaleGrid(CDC* dc, int left, int right, int limitY, bool draw) const {
    if (!dc || !draw || right <= left) return;
    for (int y : m_scaleYs)
        if (y <= limitY) CDrawFunc::DrawArtLine(dc, left, y, right, y, 170, GetColor(73), GetColor(20));
}

int CTAIndicator::IsScaleChanged() const {
    if (m_scaleTexts.empty()) return 0;
    return m_scaleTexts.front() != m_strScaleFirst || m_scaleTexts.back() != m_strScaleLast ? 1 : 0;
}

// ---- coordinates ---------------------------------------------------------------------------------

int CTAIndicator::YOfValueLinear(double v, int, int top, int, int bottom, double max, double min) {
    const double range = max - min;
    if (!(range > 0) || !std::isfinite(range) || bottom == top || !std::isfinite(v)) return top + (bottom - top) / 2;
    return ToRow(top + (bottom - top) * (max - v) / range + 0.5);
}

int CTAIndicator::YOfValueLog(double v, int, int top, int, int bottom, double lnMax, double lnMin) {
    const int g = (bottom - top) / 2;
    if (!(v > 0)) return bottom;
    const double f = std::log(v);
    if (v > 1) return lnMax > 0 ? ToRow(top + g - std::trunc(f * g / lnMax)) : top + g;
    return lnMin < 0 ? ToRow(bottom - std::trunc(-(g * (f - lnMin)) / lnMin)) : top + g;
}

double CTAIndicator::ValueOfYLinear(int, int top, int, int bottom, int y, double max, double min) {
    if (bottom == top) return (max + min) / 2;
    return min + (bottom - y) * (max - min) / (bottom - top);
}

int CTAIndicator::XOfBar(int left, int, int right, int, int index, int first, int last) {
    if (first < 0 || last < 0 || last < first) return 0;
    const int w = (right - left) / (last - first + 1);
    return ToRow(left + static_cast<double>(w) * (index - first + 0.5));
}

int CTAIndicator::YOfIntValue(double v, int, int top, int, int bottom, double max, double min) {
    const double range = max - min;
    if (!(range > 0) || !std::isfinite(range) || !std::isfinite(v)) return top + (bottom - top) / 2;
    return top + ToRow(std::clamp((bottom - top) * (max - v) / range, -1.0e6, 1.0e6));
}

int CTAIndicator::YOfValueClipped(double v, int, int top, int, int bottom, double max, double min) {
    if (max - v == 0) return top;
    const double range = max - min;
    if (!(range > 0) || !std::isfinite(range) || !std::isfinite(v)) return top + (bottom - top) / 2;
    return top + static_cast<int>(std::lround(std::clamp((max - v) * (bottom - top) / range, -1.0e6, 1.0e6)));
}

int CTAIndicator::YOfValue(int left, int top, int right, int bottom, double v) const {
    if (IsLogScale())
        return m_dMax > 0 && m_dMin > 0 ? YOfValueLog(v, left, top, right, bottom, std::log(m_dMax), std::log(m_dMin))
                                        : top + (bottom - top) / 2;
    return YOfValueLinear(v, left, top, right, bottom, m_dMax, m_dMin);
}

double CTAIndicator::ValueAtY(int left, int top, int right, int bottom, int y, double max, double min) const {
    if (max != m_dMax || min != m_dMin) return 0;
    if (IsLogScale()) {
        if (!(max > 0) || !(min > 0)) return 0;
        return std::exp(ValueOfYLinear(left, top, right, bottom, y, std::log(max), std::log(min)));
    }
    return ValueOfYLinear(left, top, right, bottom, y, max, min);
}
