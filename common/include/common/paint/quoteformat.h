#pragma once
// Quote values as display text.
//
// Quote values come from the quote library in its own units: stock prices
// as integers scaled by 10000, some amounts by 10^8, volumes as plain counts.
// FormatQuoteValue is the one formatter by symbol type, sub type and field,
// so that the same field of the same kind of symbol reads the same
// everywhere. The missing value is 0x80000000 (-2147483648.0 as a double).
#include "win32/cstring.h"

// The missing quote value as a double.
inline constexpr double kMissingQuoteValue = -2147483648.0;

// Writes the text of `value` to `out`; when `shown` is given, stores there
// the number the text shows, in the field's own units. `refValue` is quote
// field 13 of the symbol, `multiplier` quote field 128; `smallPriceDecimals`
// (0 or 1) gives small prices of type 2 more decimals. The missing value
// writes nothing.
void FormatQuoteValue(const CString& symbolId, int symbolType, int subType, CString* out, double value, int field,
                      int refValue, int multiplier, double* shown, int smallPriceDecimals);
// FormatQuoteValue of `value` times `factor`; the missing value stays missing
// (writes nothing) whatever the factor.
void FormatQuoteValueScaled(const CString& symbolId, int symbolType, int subType, CString* out, double value,
                            int field, int refValue, int multiplier, double* shown, int smallPriceDecimals,
                            double factor);
// One more decimal than FormatQuoteValue (scales and cursor read-outs).
void FormatQuoteValueFine(const CString& symbolId, int symbolType, int subType, CString* out, double value,
                          int field, int refValue, int multiplier);

// With the words for 10^4 and 10^8 (string resources 41461 and 41463).
void FormatMyriadUnitsEx(double x, CString* out, int withDecimals, double* scaled);
void FormatMyriadUnits(double x, CString* out, int withDecimals);
// A stock's market value (CStockKey::GetStockValue, in hundred millions) with
// its unit: "16.39兆", "7670億", "35.2億", "8520萬".
void FormatMarketValue(double hundredMillions, CString* out);
// With K, M, B and T.
void FormatShortScaleUnitsEx(double x, CString* out, int withDecimals, double* scaled);
void FormatShortScaleUnits(double x, CString* out, int withDecimals);
// Reads a text of FormatShortScaleUnits back ("1.50M" -> 1500000).
void ParseUnitSuffixedNumber(const CString& text, double* out);
// Amounts of 10^10 and more with a unit: kind 1 the words of string
// resources 41062 / 41115, kind 2 "HM" / "MM", other kinds none; smaller
// amounts in short scale.
void FormatLargeAmount(const double* x, CString* out, int unitKind, bool withDecimals);
