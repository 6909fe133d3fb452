#pragma once
// Chart values as text: scales, cursor read-outs and data labels.
//
// The divisor follows the symbol type and the high value of the visible
// range, the decimals follow the scale step, and a K or M suffix shortens
// the numbers of a large range. Null pointers count as 0 unless a function
// says otherwise.
#include "win32/cstring.h"

class CStockAttr;

// `value` with `*decimals` decimals (0 when null; one more with
// `extraDecimal`). Unless `noUnits`: in millions ("M") when the larger
// magnitude of the two range values has at least 7 integer digits and the
// step holds at least one million, else in thousands ("K") from 5 digits
// and a step of a thousand. A null range value counts as 2147483648. A
// value of 0 is "0".
void FormatRangeValue(double value, double step, CString* out, const int* decimals, const double* rangeA,
                      const double* rangeB, int extraDecimal, int noUnits);

// `value` / `divisor`. With a step the decimals are those of step / divisor
// (cut, not rounded, for divisors above 1; FormatRangeValue for divisors of
// 1 and below); without one the number as "%f" gives it, trailing zeros cut,
// two decimals when a fraction remains.
void FormatDividedValue(CStockAttr* symbol, double value, double divisor, const double* step, const double* low,
                        CString* out, int extraDecimal, int noUnits);

// The text of a price-scale value by symbol type (the entry for scales):
// emerging stocks in their own format, indices and whole-market values in
// units of ten thousand once the high reaches 10000, futures amounts in
// units of 10^8 above 10^8, the rest by FormatRangeValue.
void FormatChartValue(CStockAttr* symbol, double value, const double* high, const double* low, const double* step,
                      CString* out, int extraDecimal, int noUnits);

// FormatChartValue of value and high multiplied by `multiplier` (the lot
// size of a chart's volumes); amounts of futures kinds without their own
// rule in short scale (K, M, B, T).
void FormatChartValueScaled(CStockAttr* symbol, double value, double high, int multiplier, CString* out);

// The text of a chart's volume (info line, bar group, volume titles): value
// and reference times `multiplier` (the chart's lot size, shown units per
// bar unit; below 1 counts as 1). Indices and other whole-market symbols
// (types 2-4, 11) and futures amounts (type 15, sub types 1, 2, 101, 201)
// read as their value axis reads (FormatChartValue with the larger of value
// and reference as the high: ten thousands from a high of 10000); the rest in
// short scale (K, M, B, T). Nothing without a symbol or for a missing or
// negative value.
void FormatVolumeText(CStockAttr* symbol, double value, double reference, int multiplier, CString* out);
