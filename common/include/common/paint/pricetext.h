#pragma once
// Price texts of the quote panes: a price held as a scaled integer, and the
// extra zeros of a decimal text with more than two decimals.
#include "win32/cstring.h"

// `value` divided by 10 to the power of `scale` (the decimals held in the
// integer; outside 0 to 9 it divides by 1), written with `precision`
// decimals, at most 4 (a larger precision shows 4, a negative one none).
void FormatScaledPrice(int value, int scale, int precision, CString& out);
// The same text for a price quoted in `radix`: for a radix other than 10
// (fractional quotes) the decimal point is written "*".
void FormatScaledPrice(int value, int radix, int scale, int precision, CString& out);

// A decimal text with more than two decimals loses its trailing "00", or
// else a trailing "0" (at most two zeros go, once); a text without "." or
// with at most two decimals stays.
void TrimExtraDecimalZeros(CString& text);
