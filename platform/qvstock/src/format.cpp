// Field texts.
#include "format.h"

#include "market/tickrules.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace qv::detail {

FieldClass ClassOf(int fid) {
    switch (fid) {
    case 6: case 7: case 8: case 9: case 10: case 11:
    case 17: case 18: case 19: case 20: case 21: case 27: case 28: case 29: case 30: case 31:
    case 39: case 44: case 48: case 49: case 50: case 77: case 82: case 83: case 84: case 85: case 103:
    case 114: case 143: case 144: case 149: case 151: case 150: case 170: case 171: case 193: case 195: case 210:
    case 226: case 227: case 228: case 251: case 252:
    case 397: case 398: case 399: case 400: case 401: case 407: case 408: case 409: case 410: case 411:
    case 468: case 514: case 522: case 523: case 524: case 525: case 527: case 528: case 530:
        return FieldClass::Price;
    case 268:
        return FieldClass::UnderlyingPrice;
    case 78: case 479: case 518:
        return FieldClass::Change;
    case 79: case 80: case 117: case 118: case 119: case 159: case 185: case 199: case 200: case 201: case 255:
    case 270: case 480:
        return FieldClass::Hundredths;
    case 269:
        return FieldClass::Change;
    case 47: case 467:
        return FieldClass::Time;
    case 124: case 125: case 211: case 535:
        return FieldClass::Date;
    case 3:
        return FieldClass::TimeValue;
    case 5: case 12: case 53: case 71: case 473:
        return FieldClass::Char;
    case 1: case 2: case 68: case 99: case 104: case 126: case 136: case 155: case 156:
    case 157: case 158: case 164: case 168: case 177: case 184: case 197: case 207: case 208: case 219: case 225:
    case 258: case 526: case 531:
        return FieldClass::Text;
    default:
        return FieldClass::Integer;
    }
}

void FormatPrice(int value, int decimals, CString& text, bool withSign) {
    if (value == QV_MISSING) { text = "--"; return; }
    if (decimals > 9) decimals = 9;
    long long v = value;
    bool neg = v < 0;
    unsigned long long a = static_cast<unsigned long long>(neg ? -v : v);
    char buf[48];
    if (decimals <= 0) {
        std::snprintf(buf, sizeof buf, "%s%llu", neg ? "-" : (withSign && v > 0 ? "+" : ""), a);
    } else {
        unsigned long long p = 1;
        for (int i = 0; i < decimals; ++i) p *= 10;
        std::snprintf(buf, sizeof buf, "%s%llu.%0*llu", neg ? "-" : (withSign && v > 0 ? "+" : ""), a / p, decimals,
                      a % p);
    }
    text = buf;
}

void FormatValue(const SymbolStatic& st, int fid, int value, CString& text, int flag) {
    if (value == QV_MISSING) { text = "--"; return; }
    char buf[64];
    switch (ClassOf(fid)) {
    case FieldClass::Price:
        FormatPrice(value, st.decimals, text, (flag & QVFMT_SIGNED) != 0);
        return;
    case FieldClass::UnderlyingPrice:
        FormatPrice(value, st.underlyingDecimals, text, (flag & QVFMT_SIGNED) != 0);
        return;
    case FieldClass::Change:
        FormatPrice(value, fid == 269 ? st.underlyingDecimals : st.decimals, text, (flag & QVFMT_SIGNED) != 0);
        return;
    case FieldClass::Hundredths: {
        FormatPrice(value, 2, text, (flag & QVFMT_SIGNED) != 0);
        if (flag & QVFMT_PERCENT) text += "%";
        return;
    }
    case FieldClass::Time:
        if (value < 0 || value > 86400) { text = "--"; return; }
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", value / 3600, value / 60 % 60, value % 60);
        text = buf;
        return;
    case FieldClass::Date:
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", value / 10000, value / 100 % 100, value % 100);
        text = buf;
        return;
    case FieldClass::TimeValue: {
        std::time_t t = static_cast<std::time_t>(value);
        std::tm tm{};
        localtime_r(&t, &tm);
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        text = buf;
        return;
    }
    case FieldClass::Char:
        if (value >= 32 && value < 127) { text = CString(static_cast<char>(value)); return; }
        std::snprintf(buf, sizeof buf, "%d", value);
        text = buf;
        return;
    case FieldClass::Text:
    case FieldClass::Integer:
        std::snprintf(buf, sizeof buf, "%d", value);
        text = buf;
        return;
    }
}

int TickOf(int rule, int price) { return market::TickSize(static_cast<market::TickRule>(rule), price); }
int UpOf(int rule, int price) { return market::PriceUp(static_cast<market::TickRule>(rule), price); }
int DownOf(int rule, int price) { return market::PriceDown(static_cast<market::TickRule>(rule), price); }

} // namespace qv::detail
