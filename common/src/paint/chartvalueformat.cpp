// Chart values as text (see chartvalueformat.h).
#include "common/paint/chartvalueformat.h"

#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "common/paint/texthelpers.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns chart values into axis and label text. FormatChartValue picks a rule from the symbol's
// type, subtype and the high value, then hands over to FormatRangeValue, which may shorten to K or
// M, or to FormatDividedValue, which shows the value in larger units. FormatChartValueScaled and
// FormatVolumeText apply a multiplier first and then choose between that path and the short scale
// units. Results go to the caller's string, which stays untouched when an argument is refused.
double Or0(const double* p) { return p ? *p : 0.0; }

// The number of decimals a step shows: "%f" of it, trailing zeros cut.
int StepDecimals(double step) {
    CString s;
    // "%f" writes six decimals, which bounds the result: 0.25 becomes 0.250000, is cut to 0.25 and
    // counts as 2.
    s.Format("%f", step);
    TrimTrailingZeros(s);
    return CountDecimalPlaces(s);
}

} // namespace

void FormatRangeValue(double value, double step, CString* out, const int* decimals, const double* rangeA,
                      const double* rangeB, int extraDecimal, int noUnits) {
    if (!out) return;
    const int d = decimals ? *decimals : 0;
    const double a = rangeA ? *rangeA : kMissingQuoteValue;
    const double b = rangeB ? *rangeB : kMissingQuoteValue;
    CString whole;
    // The digits are those of the larger end of the range by size, rounded to a whole number, so
    // labels on one axis agree on their unit.
    whole.Format("%.f", std::max(std::fabs(a), std::fabs(b)));
    const int digits = whole.GetLength();
    if (value == 0) {
        out->Format("%.0f", 0.0);
        return;
    }
    const char* suffix = "";
    if (!noUnits) {
        // A unit needs a large range and also a step of at least one such unit; otherwise
        // neighbouring labels could read alike. With a range top of 5000000 and a step of 2000, M
        // is refused and 3000000 reads 3000K. A step of 0 gives no unit.
        if (digits >= 7 && std::trunc(step * 1e-6) > 0) {
            value *= 1e-6;
            suffix = "M";
        } else if (digits >= 5 && std::trunc(step * 0.001) > 0) {
            value *= 0.001;
            suffix = "K";
        }
    }
    out->Format("%.*f%s", std::clamp(d + (extraDecimal ? 1 : 0), 0, 12), value, suffix);
}

void FormatDividedValue(CStockAttr*, double value, double divisor, const double* step, const double* low,
                        CString* out, int extraDecimal, int noUnits) {
    if (!out || divisor == 0) return;
    const double v = value / divisor;
    if (step) {
        const double s = *step / divisor;
        // For value 123456, divisor 10000 and step 500, the step becomes 0.05 and k is 2, so
        // 12.345600 is cut to two decimals.
        const int k = StepDecimals(s) + (extraDecimal ? 1 : 0);
        if (divisor > 1) {
            if (k > 0) {
                out->Format("%f", v);
                TruncateDecimals(*out, k);
            } else {
                out->Format("%.0f", v);
            }
            return;
        }
        // The range is the low value (0 without one) against 0, so that the
        // units follow the size of the low value.
        const double lowValue = Or0(low);
        const double zero = 0;
        FormatRangeValue(v, s, out, nullptr, &lowValue, &zero, extraDecimal, noUnits);
        return;
    }
    out->Format("%f", v);
    TrimTrailingZeros(*out);
    // The small addition lifts values stored just under a half: 1.005 is held slightly low and
    // would print 1.00, but prints 1.01 with it.
    if (out->Find('.') > 0) out->Format("%.2f", v + 1e-8);
}

void FormatChartValue(CStockAttr* symbol, double value, const double* high, const double* low, const double* step,
                      CString* out, int extraDecimal, int noUnits) {
    if (!out) return;
    const double h = Or0(high);
    // Passed on as a plain number to the range rule; the divided rule gets the pointer instead,
    // because a null step selects its other branch.
    const double s = Or0(step);
    const int type = symbol ? symbol->GetSymbolType() : 0;
    const int subType = symbol ? symbol->GetSubType() : 0;
    switch (type) {
    case 12:
        // The emerging-stock text of the whole value.
        *out = value != 0 ? GetEmergingStockFormat(symbol, static_cast<int>(std::trunc(value)), 0.0) : CString("0");
        return;
    case 2: case 3: case 4: case 11:
        // Without a step, a value of 12345 under a high of 20000 becomes 1.2345 and prints 1.23.
        if (h >= 10000) FormatDividedValue(symbol, value, 10000, step, low, out, extraDecimal, noUnits);
        else FormatRangeValue(value, s, out, nullptr, high, low, extraDecimal, noUnits);
        return;
    case 17:
        if (h >= 1) FormatDividedValue(symbol, value, 1, step, low, out, extraDecimal, noUnits);
        else if (subType == 1) FormatDividedValue(symbol, value, 10000, step, nullptr, out, extraDecimal, noUnits);
        else FormatRangeValue(value, s, out, nullptr, high, low, extraDecimal, noUnits);
        return;
    case 15:
        // No low value is passed, since a divisor above 1 never reads it.
        if (subType == 1 || subType == 2 || subType == 101 || subType == 201)
            FormatDividedValue(symbol, value, h > 1e8 ? 1e8 : 10000, step, nullptr, out, extraDecimal, noUnits);
        else FormatRangeValue(value, s, out, nullptr, high, low, extraDecimal, 0);
        return;
    case 16:
        FormatRangeValue(value, s, out, nullptr, high, low, extraDecimal, 0);
        return;
    default:
        FormatRangeValue(value, s, out, nullptr, high, low, extraDecimal, noUnits);
        return;
    }
}

void FormatChartValueScaled(CStockAttr* symbol, double value, double high, int multiplier, CString* out) {
    if (!out) return;
    value *= multiplier;
    // The high is scaled along with the value because it picks the divisor: for type 2, 123 with a
    // high of 200 and multiplier 1000 becomes 123000 under 200000 and prints 12.30.
    high *= multiplier;
    const int type = symbol ? symbol->GetSymbolType() : 0;
    const int subType = symbol ? symbol->GetSubType() : 0;
    const bool ownRule = (type == 15 && (subType == 1 || subType == 2 || subType == 101 || subType == 201)) ||
                         (type == 16 && subType == 1);
    if ((type == 15 || type == 16) && !ownRule) {
        FormatShortScaleUnits(value, out, 0);
        return;
    }
    FormatChartValue(symbol, value, &high, nullptr, nullptr, out, 0, 0);
}

void FormatVolumeText(CStockAttr* symbol, double value, double reference, int multiplier, CString* out) {
    // Written as a negated test so that NaN is refused along with negative values.
    if (!out || !symbol || !(value >= 0) || value == kMissingQuoteValue) return;
    const double m = multiplier >= 1 ? multiplier : 1;
    const int type = symbol->GetSymbolType();
    const int subType = symbol->GetSubType();
    const bool amounts = (type >= 2 && type <= 4) || type == 11 ||
                         (type == 15 && (subType == 1 || subType == 2 || subType == 101 || subType == 201));
    if (amounts) {
        // The value itself can raise the high. For type 15, subtype 1, value 30000 with reference
        // 150000 and multiplier 1000 gives a high of 1.5e8, so the text is 0.30.
        const double high = std::max(value, reference) * m;
        FormatChartValue(symbol, value * m, &high, nullptr, nullptr, out, 0, 0);
        return;
    }
    FormatShortScaleUnits(value * m, out, 0);
}
