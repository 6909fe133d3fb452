// Quote values as display text (see quoteformat.h).
//
// Units: stock, index and fund prices (symbol types 2, 3, 4) are integers
// scaled by 10000; amounts of types 15 by 10^8; types 31 and 32 by 10^6; the
// rest are plain counts. Every value is first multiplied by the symbol's
// multiplier (quote field 128); the number the text shows is divided by it
// again. Conversions to integers truncate toward zero.
#include "common/paint/quoteformat.h"

#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <cmath>
#include <cstdlib>

namespace {

// The match is exact, and a NaN equals nothing, which is why FormatQuoteValue tests for NaN
// separately.
bool IsMissing(double v) { return v == kMissingQuoteValue; }

bool InList(int field, std::initializer_list<int> list) {
    for (int f : list)
        if (f == field) return true;
    return false;
}

double ReadNumber(const CString& text) { return std::strtod(text.GetString(), nullptr); }

// "%d" of a value that may lie beyond the 32-bit range (then the whole
// number is written as it is, never a wrapped integer).
void FormatWhole(CString* out, double value) {
    const double t = std::trunc(value);
    // The limit lies just inside the signed 64-bit range of about 9.22e18, beyond which the cast
    // would be undefined. The cast also drops the sign of a negative zero, so -0.4 gives "0".
    if (std::fabs(t) < 9.0e18) out->Format("%lld", static_cast<long long>(t));
    else out->Format("%.0f", t);
}

// Callers test this before they divide by the multiplier, since a zero would give an infinite or
// undefined quotient.
bool MultiplierMissing(int multiplier) { return multiplier == 0 || multiplier == QV_MISSING; }

const int kStockPlainFields[] = {40, 41, 42, 43, 72, 74, 97, 98, 163};

// Types 2, 3 and 4.
double FormatScaledPrice(int symbolType, CString* out, double value, int field, int refValue, int smallDecimals) {
    if (value == 0) {
        out->Format("%d", 0);
        return 0;
    }
    // The tiny addend lifts a value such as 12.345, which binary may hold slightly too low, so
    // that it rounds to 12.35.
    const double x = value * 0.0001 + 1e-8;
    bool plain = false;
    for (int f : kStockPlainFields) plain = plain || f == field;
    if (plain) out->Format("%.2f", x);
    else if ((symbolType == 3 || symbolType == 4) && field == 51)
        out->Format(refValue > 120000 ? "%.2f" : "%.4f", x);
    else if (symbolType == 2 && smallDecimals) {
        // Small prices get more decimals as they shrink: 12.3 shows as "12", 1.234 as "1.23" and
        // 0.05 as "0.0500".
        const double a = std::fabs(x);
        out->Format(a >= 10 ? "%.0f" : a >= 0.1 ? "%.2f" : "%.4f", x);
    } else
        out->Format("%.2f", x);
    // The result is read back from the text and so carries the rounding on screen: 123456 shows as
    // "12.35" and returns 123500.
    return ReadNumber(*out) * 10000;
}

} // namespace

// Writes the text first and then derives shown from that text, divided by the multiplier. With a
// plain count of 7 and a multiplier of 1000 the text is "7000" and shown is 7. A missing value or
// a NaN returns early with out and shown untouched, so callers must fill both beforehand.
void FormatQuoteValue(const CString& symbolId, int symbolType, int subType, CString* out, double value, int field,
                      int refValue, int multiplier, double* shown, int smallPriceDecimals) {
    if (!out) return;
    // Only the missing value itself is missing: amounts beyond the 32-bit
    // range are formatted like any other value.
    if (IsMissing(value) || std::isnan(value)) return;
    const double m = multiplier;
    value *= m;
    double r = 0;
    switch (symbolType) {
    case 2:
    case 3:
    case 4:
        r = FormatScaledPrice(symbolType, out, value, field, refValue, smallPriceDecimals);
        break;
    case 12:
        // These three fields write nothing for type 12: the caller's text stays, and shown
        // receives 0.
        if (field == 13 || field == 51 || field == 52) break;
        if (InList(field, {22, 23, 24, 25, 26, 32, 33, 34, 35, 36, 72, 74, 101, 102, 106, 107, 163})) {
            if (MultiplierMissing(multiplier)) {
                *out = "--";
                break;
            }
            // Callers such as FormatScaledVolume pass a value that already contains the scale, and
            // it was multiplied once more above, hence two divisions. A count of 3 with scale 1000
            // arrives as 3000, becomes 3000000 and ends as 3 again.
            const double v = value / m / m;
            CStockKey key;
            if (!key.Setup(symbolId)) return;   // unknown symbol: nothing written
            if (v == 0) out->Format("%.0f", v);
            else {
                CString text = key.GetEMGStockFormat(static_cast<int>(std::trunc(v)), 0.0);
                if (text.IsEmpty()) return;
                *out = text;
            }
            break;
        }
        FormatWhole(out, value);
        r = ReadNumber(*out);
        break;
    case 15:
        *out = "--";
        if (IsMissing(value)) {
            r = value;
            break;
        }
        // The reference value, not the value itself, picks the decimals. From a scaled reference
        // of 1e9 on, which is 10 after the division by 10^8, two are shown, otherwise four: 1.5
        // reads "1.50" beside a reference of 12 but "1.5000" beside 9.
        if (subType == 1 || subType == 2 || subType == 101 || subType == 201) {
            const double x = value * 1e-8;
            if (x == 0) *out = "0";
            else out->Format(static_cast<double>(refValue) * m >= 1e9 ? "%.2f" : "%.4f", x);
            r = ReadNumber(*out) * 1e8;
        } else {
            FormatShortScaleUnits(value, out, 0);
            // The number comes from the shortened text, so 1234567 shows as "1.23M" and yields
            // 1230000.
            ParseUnitSuffixedNumber(*out, &r);
        }
        break;
    case 16:
        *out = "--";
        if (IsMissing(value)) {
            r = value;
            break;
        }
        if (subType == 1) {
            FormatWhole(out, value);
            r = ReadNumber(*out);
            break;
        }
        // For these subtypes the listed fields are shown without the multiplier, so the division
        // takes back the multiplication made at the top.
        if ((subType == 5 || (subType >= 501 && subType <= 505)) &&
            InList(field, {22, 32, 72, 74, 101, 102, 106, 107, 163})) {
            if (MultiplierMissing(multiplier)) break;   // "--"
            FormatShortScaleUnits(value / m, out, 0);
        } else
            FormatShortScaleUnits(value, out, 0);
        ParseUnitSuffixedNumber(*out, &r);
        break;
    case 17:
        *out = "--";
        if (IsMissing(value)) {
            r = value;
            break;
        }
        if (value == 0) *out = "0";
        else {
            FormatWhole(out, value);
            r = ReadNumber(*out);
        }
        break;
    case 31:
    case 32:
        *out = "--";
        if (IsMissing(value)) {
            r = value;
            break;
        }
        // A negative amount keeps the "--" set above, and shown receives 0.
        if (value < 0) break;
        // Only whole millions are shown: 12345678 gives "12", and the number read back is
        // 12000000.
        out->Format("%.0f", value * 1e-6);
        r = ReadNumber(*out) * 1e6;
        break;
    default:
        FormatWhole(out, value);
        r = ReadNumber(*out);
        break;
    }
    if (shown) {
        // A missing marker must pass through undivided, or the caller could no longer recognise
        // it.
        if (!IsMissing(r) && r != 0 && m != 0) r /= m;
        *shown = r;
    }
}

void FormatQuoteValueScaled(const CString& symbolId, int symbolType, int subType, CString* out, double value,
                            int field, int refValue, int multiplier, double* shown, int smallPriceDecimals,
                            double factor) {
    // The missing marker must not be scaled, because FormatQuoteValue would then take the product
    // for a real value.
    if (!IsMissing(value)) value *= factor;
    FormatQuoteValue(symbolId, symbolType, subType, out, value, field, refValue, multiplier, shown,
                     smallPriceDecimals);
}

// Shows mostly one decimal more than FormatQuoteValue and reports no number back. The price types
// and the default case format whatever arrives, so the caller has to filter missing values for
// them.
void FormatQuoteValueFine(const CString& /*symbolId*/, int symbolType, int subType, CString* out, double value,
                          int field, int refValue, int multiplier) {
    if (!out) return;
    value *= multiplier;
    switch (symbolType) {
    case 2:
    case 3:
    case 4: {
        if (value == 0) {
            *out = "0";
            return;
        }
        const double x = value * 0.0001 + 1e-8;
        // Field 163 is not in this list, unlike in FormatScaledPrice, and therefore gets three
        // decimals here. The switch for field 51 lies at a reference of 30000, a price of 3,
        // instead of 120000.
        if (InList(field, {40, 41, 42, 43, 72, 74, 97, 98})) out->Format("%.2f", x);
        else if ((symbolType == 3 || symbolType == 4) && field == 51) out->Format(refValue > 30000 ? "%.3f" : "%.5f", x);
        else out->Format("%.3f", x);
        return;
    }
    case 15:
        if (IsMissing(value)) *out = "--";
        else if (subType == 1 || subType == 2 || subType == 101 || subType == 201) {
            const double x = (value + 1) * 1e-8;
            if (x == 0) *out = "0.0";
            else out->Format(static_cast<double>(refValue) * multiplier >= 1e9 ? "%.3f" : "%.4f", x);
        } else
            FormatShortScaleUnits(value, out, 0);
        return;
    case 16:
        if (IsMissing(value)) *out = "--";
        else if (subType == 1) out->Format("%.1f", value);
        else FormatShortScaleUnits(value, out, 0);
        return;
    case 17:
        if (IsMissing(value)) *out = "--";
        else if (value == 0) *out = "0";
        else out->Format("%.1f", value);
        return;
    case 31:
    case 32:
        if (IsMissing(value) || value < 0) *out = "--";
        else out->Format("%.0f", value * 1e-6);
        return;
    default:
        out->Format("%.1f", value);
        return;
    }
}

void FormatMyriadUnitsEx(double x, CString* out, int withDecimals, double* scaled) {
    if (!out) return;
    struct Band {
        double bound;
        const char* format;
        double scale;
        UINT word;
    };
    // The bounds must stay in falling order because the first one reached wins. The decimals
    // shrink as the number grows: 12345 is written as 1.23, 123456 as 12.3 and 12345678 as 1235,
    // each followed by its unit word.
    static const Band kBands[] = {
        {1e10, "%.0f%s", 1e-8, 41463}, {1e9, "%.1f%s", 1e-8, 41463}, {1e8, "%.2f%s", 1e-8, 41463},
        {1e6, "%.0f%s", 1e-4, 41461},  {1e5, "%.1f%s", 1e-4, 41461}, {1e4, "%.2f%s", 1e-4, 41461},
    };
    const double a = std::fabs(x);
    for (const Band& b : kBands) {
        if (a < b.bound) continue;
        const double s = x * b.scale;
        out->Format(b.format, s, CStrUtil::LoadResourceString(b.word).GetString());
        // Written only when a unit is applied; for values below 10000 the caller's variable keeps
        // its content.
        if (scaled) *scaled = s;
        return;
    }
    if (withDecimals) {
        out->Format("%.2f", x);
        // The zeros must go before the point. Trimming stops at the point, so "100.00" becomes
        // "100." and then "100", keeping the zeros of the whole part.
        out->TrimRight('0');
        out->TrimRight('.');
    } else
        out->Format("%.0f", x);
}

void FormatMyriadUnits(double x, CString* out, int withDecimals) { FormatMyriadUnitsEx(x, out, withDecimals, nullptr); }

void FormatMarketValue(double hundredMillions, CString* out) {
    if (!out) return;
    // From ten thousand 億 on, in 兆 (string resource 41115) with two decimals,
    // so that the largest companies read as short as the rest.
    if (std::fabs(hundredMillions) >= 1e4) {
        out->Format("%.2f%s", hundredMillions / 1e4, CStrUtil::LoadResourceString(41115).GetString());
        return;
    }
    // The argument counts units of 10^8, so it is expanded to the full amount first: 5 becomes 5e8
    // and is written with two decimals.
    FormatMyriadUnits(hundredMillions * 1e8, out, 1);
}

void FormatShortScaleUnitsEx(double x, CString* out, int withDecimals, double* scaled) {
    if (!out) return;
    struct Band {
        double bound;
        const char* format;
        double scale;
    };
    static const Band kBands[] = {
        {1e14, "%.0fT", 1e-12}, {1e12, "%.2fT", 1e-12}, {1e11, "%.0fB", 1e-9}, {1e9, "%.2fB", 1e-9},
        {1e8, "%.0fM", 1e-6},   {1e6, "%.2fM", 1e-6},   {1e5, "%.0fK", 1e-3},
    };
    const double a = std::fabs(x);
    // M, B and T carry two decimals until the number reaches 100 of the unit: 1500000 gives
    // "1.50M", 250000000 gives "250M".
    for (const Band& b : kBands) {
        if (a < b.bound) continue;
        const double s = x * b.scale;
        out->Format(b.format, s);
        if (scaled) *scaled = s;
        return;
    }
    if (a >= 1e4) {
        const double s = x * 0.001;
        // Exact thousands drop the decimal: 12000 gives "12K" and 12500 gives "12.5K". The test
        // looks at the unrounded value, so 12040 gives "12.0K".
        const bool whole = static_cast<double>(static_cast<long long>(x / 1000)) * 1000 == x;
        out->Format(whole ? "%.0fK" : "%.1fK", s);
        if (scaled) *scaled = s;
        return;
    }
    // withDecimals matters only here, below 10000, where no unit is used.
    out->Format(withDecimals ? "%.2f" : "%.f", x);
}

void FormatShortScaleUnits(double x, CString* out, int withDecimals) {
    FormatShortScaleUnitsEx(x, out, withDecimals, nullptr);
}

// Reverses FormatShortScaleUnits as far as the rounded text allows. It knows only the capital
// letters K, M, B and T, so a text with another unit word yields its bare leading number.
void ParseUnitSuffixedNumber(const CString& text, double* out) {
    if (!out) return;
    double v = ReadNumber(text);
    if (text.Find('K') >= 0) v *= 1e3;
    else if (text.Find('M') >= 0) v *= 1e6;
    else if (text.Find('B') >= 0) v *= 1e9;
    else if (text.Find('T') >= 0) v *= 1e12;
    *out = v;
}

void FormatLargeAmount(const double* x, CString* out, int unitKind, bool withDecimals) {
    if (!x || !out) return;
    const double a = std::fabs(*x);
    // Below 10^10 the unit kind is ignored and the K, M, B scale supplies the suffix.
    if (a < 1e10) {
        FormatShortScaleUnits(*x, out, withDecimals ? 1 : 0);
        return;
    }
    // The small unit covers magnitudes from 10^10 up to below 10^12 on both
    // sides of zero alike.
    const bool small = a < 1e12;
    // With unit kind 2 and decimals, 5e11 gives "50.00HM" and 2.5e13 gives "25.00MM".
    const double s = *x * (small ? 1e-10 : 1e-12);
    // Unit kind 1 names the unit the number is counted in: hundreds of 10^8
    // (string 41116) for the small range, 10^12 (41115) for the large one.
    const CString unit = unitKind == 1   ? CStrUtil::LoadResourceString(small ? 41116 : 41115)
                         : unitKind == 2 ? CString(small ? "HM" : "MM")
                                         : CString();
    out->Format(withDecimals ? "%.2f%s" : "%.0f%s", s, unit.GetString());
}
