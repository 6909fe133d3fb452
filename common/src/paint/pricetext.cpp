// Price texts: scaled integer prices and the extra zeros of decimals.
#include "common/paint/pricetext.h"

#include <cstdio>

void FormatScaledPrice(int value, int scale, int precision, CString& out)
{
    double divisor = 1;
    // A scale outside 0 to 9 leaves the divisor at 1, so the value prints undivided. With scale 2
    // and precision 2, 12345 gives "123.45".
    if (scale >= 0 && scale <= 9)
        for (int i = 0; i < scale; ++i)
            divisor *= 10;
    if (precision > 4)
        precision = 4;
    if (precision < 0)
        precision = 0;
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, static_cast<double>(value) / divisor);
    out = buffer;
}

void FormatScaledPrice(int value, int radix, int scale, int precision, CString& out)
{
    FormatScaledPrice(value, scale, precision, out);
    if (radix != 10)
        out.Replace(".", "*");
}

void TrimExtraDecimalZeros(CString& text)
{
    // A point with at most two digits after it ends the work here, so "1.20" keeps its zero.
    const int point = text.Find('.');
    if (point < 0 || text.GetLength() - point <= 3)
        return;
    // One pass drops at most two zeros: "1.2500" becomes "1.25".
    if (text.Right(2) == "00")
        text = text.Left(text.GetLength() - 2);
    else if (text.Right(1) == "0")
        text = text.Left(text.GetLength() - 1);
}
