// CStockAttr: a symbol's attributes, price texts and price ladder.
#include "qvstock/stockkey.h"

#include "format.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

using qv::detail::FormatPrice;

namespace {
// One default record lives for the whole run, so a reference to it stays valid wherever ST hands
// it out.
const qv::SymbolStatic& EmptyStatic() {
    static const qv::SymbolStatic s;
    return s;
}
} // namespace

// Lets a method read static fields without a null test of its own: with no symbol attached, ST
// reads the default record. Methods that must tell "no symbol" from a default value still test
// m_data first. The macro is dropped again further down, so it can be used only between these two
// points.
#define ST (m_data ? m_data->Static() : EmptyStatic())

CString CStockAttr::GetID(BOOL bCodeOnly) const {
    if (!m_data) return CString();
    if (bCodeOnly) return CString(ST.code);
    return CString(ST.id);
}

// Falls back to the plain id when the symbol has no separate read id, so the result is empty only
// if there is no data or the id itself is empty.
CString CStockAttr::GetReadID() const {
    if (!m_data) return CString();
    return CString(ST.readId.empty() ? ST.id : ST.readId);
}

CString CStockAttr::GetNextLinkedID() const { return m_data ? CString(ST.nextLinked) : CString(); }

CString CStockAttr::GetSpotID() const { return m_data ? CString(ST.underlying) : CString(); }
CString CStockAttr::GetName() const { return m_data ? CString(ST.name) : CString(); }
CString CStockAttr::GetCurrency() const { return m_data ? CString(ST.currency) : CString(); }
CString CStockAttr::GetSubExchange() const { return m_data ? CString(ST.subExchange) : CString(); }
// This getter and the three after it answer 0 without data, not QV_MISSING, so a caller can't tell
// that case from a stored 0.
int CStockAttr::GetSymbolType() const { return m_data ? ST.symbolType : 0; }
int CStockAttr::GetSubType() const { return m_data ? ST.subType : 0; }
int CStockAttr::GetExchID() const { return m_data ? ST.exchId : 0; }
int CStockAttr::GetDecimalPt() const { return m_data ? ST.decimals : 0; }

// Matches either of the symbol's two ids, ignoring case.
BOOL CStockAttr::IsMyID(const char* id) const {
    if (!m_data || !id) return FALSE;
    if (strcasecmp(id, ST.id.c_str()) == 0) return TRUE;
    // The empty test matters: without it an empty argument would match each symbol that has no
    // read id.
    return !ST.readId.empty() && strcasecmp(id, ST.readId.c_str()) == 0;
}

// The result is twofold, as in the other text methods here: the text goes to the out parameter and
// the raw number is returned for further arithmetic or colouring.
int CStockAttr::GetPriceString(int value, CString& text, int flag) const {
    FormatPrice(value, ST.decimals, text, (flag & QVFMT_SIGNED) != 0);
    return value;
}

int CStockAttr::GetPriceChangeString(int value, int ref, CString& text, int flag) const {
    // A missing operand makes d QV_MISSING, and that value goes to both the formatter and the
    // caller.
    int d = CalcPriceDiff(value, ref);
    FormatPrice(d, ST.decimals, text, (flag & QVFMT_SIGNED) != 0);
    return d;
}

// Takes a difference that is already computed and, unlike GetPriceString, asks for the sign
// without looking at a flag.
int CStockAttr::GetBaseDifString(int value, CString& text) const {
    FormatPrice(value, ST.decimals, text, true);
    return value;
}

int CStockAttr::GetPriceChangeRatioString(int value, int ref, CString& text, int flag) const {
    int r = CalcPriceRatio(value, ref);
    // The ratio is in hundredths of a percent, so two decimals show it in percent: 10500 against
    // 10000 gives 500, that is 5 percent.
    FormatPrice(r, 2, text, (flag & QVFMT_SIGNED) != 0);
    // The percent sign is held back for a missing ratio, so it is not appended to a text that
    // holds no number.
    if (r != QV_MISSING && (flag & QVFMT_PERCENT)) text += "%";
    return r;
}

int CStockAttr::CalcPriceDiff(int a, int b) const {
    if (a == QV_MISSING || b == QV_MISSING) return QV_MISSING;
    return a - b;
}

// Change against ref in hundredths of a percent, rounded half away from zero. A zero ref counts as
// missing, which also keeps the division defined.
int CStockAttr::CalcPriceRatio(int value, int ref) const {
    if (value == QV_MISSING || ref == QV_MISSING || ref == 0) return QV_MISSING;
    // Widened before subtracting, because the difference times 10000 can exceed 32 bits.
    long long diff = static_cast<long long>(value) - ref;
    long long num = diff * 10000;
    // Integer division truncates toward zero, so half of ref is added in the direction of the sign
    // first. With ref 96, value 105 gives (90000 + 48) / 96 = 938 and value 87 gives -938; plain
    // truncation would give 937 and -937.
    long long r = num >= 0 ? (num + std::llabs(ref) / 2) / ref : (num - std::llabs(ref) / 2) / ref;
    return static_cast<int>(r);
}

// Tick size at a price. The decimals are written even when there is no symbol, and the tick is
// then 1, so a caller that steps by the result does not get 0.
int CStockAttr::FindSpread(int price, int* pDecimals) const {
    if (pDecimals) *pDecimals = ST.decimals;
    if (!m_data) return 1;
    // A missing price is looked up as 0, so the sentinel never enters the tick table as if it were
    // a price.
    return qv::detail::TickOf(ST.tickRule, price == QV_MISSING ? 0 : price);
}

// One step up the price ladder, with no regard to the daily limit; the variants 1 and 2 below add
// the limit in different ways.
int CStockAttr::FindUpperPrice(int price) const {
    if (!m_data || price == QV_MISSING) return QV_MISSING;
    return qv::detail::UpOf(ST.tickRule, price);
}

int CStockAttr::FindLowerPrice(int price) const {
    if (!m_data || price == QV_MISSING) return QV_MISSING;
    return qv::detail::DownOf(ST.tickRule, price);
}

// Clamps the step to the upper limit: with a limit of 1100 and a next step of 1105 the result is
// 1100. A missing limit leaves the step as it is.
int CStockAttr::FindUpperPrice1(int price) const {
    int p = FindUpperPrice(price);
    int up = m_data ? m_data->Field(FID_LIMIT_UP) : QV_MISSING;
    if (p != QV_MISSING && up != QV_MISSING && p > up) p = up;
    return p;
}

int CStockAttr::FindLowerPrice1(int price) const {
    int p = FindLowerPrice(price);
    int down = m_data ? m_data->Field(FID_LIMIT_DOWN) : QV_MISSING;
    if (p != QV_MISSING && down != QV_MISSING && p < down) p = down;
    return p;
}

// Where variant 1 clamps, this one answers QV_MISSING once the step would pass the limit, so a
// caller walking the ladder knows where to stop.
int CStockAttr::FindUpperPrice2(int price) const {
    int p = FindUpperPrice(price);
    return p != QV_MISSING && !CheckUpperPrice(p) ? QV_MISSING : p;
}

int CStockAttr::FindLowerPrice2(int price) const {
    int p = FindLowerPrice(price);
    return p != QV_MISSING && !CheckLowerPrice(p) ? QV_MISSING : p;
}

// An unknown limit or an unknown price passes the check; only a known price above a known limit
// fails.
BOOL CStockAttr::CheckUpperPrice(int price) const {
    int up = m_data ? m_data->Field(FID_LIMIT_UP) : QV_MISSING;
    return up == QV_MISSING || price == QV_MISSING || price <= up;
}

BOOL CStockAttr::CheckLowerPrice(int price) const {
    int down = m_data ? m_data->Field(FID_LIMIT_DOWN) : QV_MISSING;
    return down == QV_MISSING || price == QV_MISSING || price >= down;
}

// The answer is in the text alone; the return value is QV_MISSING on every path, so it says
// nothing about success.
int CStockAttr::GetFieldString(int fid, CString& text, int flag) const {
    (void)flag;
    if (!m_data) { text = "--"; return QV_MISSING; }
    switch (fid) {
    case FID_CODE: text = ST.code.c_str(); break;
    case FID_NAME: text = ST.name.c_str(); break;
    case FID_NAME_EN: text = ST.nameEn.c_str(); break;
    // From here on an empty value shows as "--", whereas an empty code or name above stays empty.
    case FID_INDUSTRY: text = ST.industry.empty() ? "--" : ST.industry.c_str(); break;
    case FID_UNDERLYING: text = ST.underlying.empty() ? "--" : ST.underlying.c_str(); break;
    case FID_COMMODITY: text = ST.product.empty() ? "--" : ST.product.c_str(); break;
    default: {
        const std::string& t = m_data->Text(fid);
        text = t.empty() ? "--" : t.c_str();
    }
    }
    return QV_MISSING;
}

// Text form of three fields that GetFieldValue returns as numbers under the same ids. On FALSE the
// text is left untouched.
BOOL CStockAttr::GetStockInfoString(int field, CString& text) const {
    if (!m_data) return FALSE;
    char buf[32];
    switch (field) {
    case 186: std::snprintf(buf, sizeof buf, "%d", ST.multiplier); break;
    case 187: std::snprintf(buf, sizeof buf, "%d", ST.lotSize); break;
    case 188: std::snprintf(buf, sizeof buf, "%d", ST.volUnit); break;
    default: return FALSE;
    }
    text = buf;
    return TRUE;
}

int CStockAttr::GetTickType(int kind) const {
    (void)kind;
    if (!m_data) return 0;
    // The conditional binds last: 7 applies to type 6 and to type 9 with subtype 2, and 1 to the
    // rest.
    return ST.symbolType == 6 || (ST.symbolType == 9 && ST.subType == 2) ? 7 : 1;
}

CString CStockAttr::GetEMGStockFormat(int value, double scale) const {
    if (value == QV_MISSING) return CString("--");
    CString s;
    // A scale of zero or less means "do not scale" and prints the raw integer; 12345 with scale
    // 1000 prints 12.345.
    if (scale > 0) s.Format("%.3f", value / scale);
    else s.Format("%d", value);
    return s;
}

BOOL CStockAttr::GetQuoteAttrAndLength(QVQuoteAttr* attr, int* length) const {
    if (!m_data || !attr || !length) return FALSE;
    *attr = QVQuoteAttr{};
    // snprintf cuts an id that is too long and still ends it with a zero byte, so the fixed buffer
    // can't overrun.
    std::snprintf(attr->id, sizeof attr->id, "%s", ST.id.c_str());
    // These fields are narrowed to 16 bits for the record, so the values must fit that range.
    attr->exchId = static_cast<int16_t>(ST.exchId);
    attr->symbolType = static_cast<int16_t>(ST.symbolType);
    attr->subType = static_cast<int16_t>(ST.subType);
    attr->decimals = static_cast<int16_t>(ST.decimals);
    attr->version = m_data->version;
    *length = 16;    // trade date, last time, last price, total volume
    return TRUE;
}

// Size of the record that GetQuoteAttrAndLength fills, or -1 without data.
int CStockAttr::GetHeaderSize() const { return m_data ? static_cast<int>(sizeof(QVQuoteAttr)) : -1; }

double CStockAttr::GetFieldValue(int fid) const {
    if (!m_data) return QV_MISSING_DBL;
    // A contract needs both a strike and an expiry; without them fields 183 and 210 are missing.
    const bool derivative = ST.strike != QV_MISSING && ST.expiry > 0;
    const bool warrant = derivative && ST.symbolType == 9 && ST.subType != 2;
    switch (fid) {
    case 183:
        if (!derivative) return QV_MISSING_DBL;
        // Units of the underlying per warrant: a multiplier of 10 gives 0.1. The floor of 1 keeps
        // a multiplier of 0 from dividing by zero.
        return warrant ? 1.0 / std::max(1, ST.multiplier) : 1.0;
    case 186: return ST.multiplier;
    case 187: return ST.lotSize;
    case 188: return ST.volUnit;
    case 210: {
        if (!derivative) return QV_MISSING_DBL;
        // a warrant's strike is in its underlying's price units
        int decimals = warrant ? ST.underlyingDecimals : ST.decimals;
        double scale = 1;
        for (int i = 0; i < decimals; ++i) scale *= 10;
        // A strike of 12550 with two decimals becomes 125.5.
        return ST.strike / scale;
    }
    case 211: return ST.expiry > 0 ? ST.expiry : QV_MISSING_DBL;
    default: return QV_MISSING_DBL;
    }
}

BOOL CStockAttr::SetSpreadInfo() { return TRUE; }   // tick-size tables are built in
void CStockAttr::FreeSpreadInfo() {}
void CStockAttr::DebugStart() {}

#undef ST

// Average in hundredths, so the integer keeps two decimals: volume 7 over count 2 gives 350. The
// result is truncated, not rounded.
int CStockAttr::CalcVolumeAverage(int volume, int count) {
    if (volume == QV_MISSING || count == QV_MISSING || count == 0) return QV_MISSING;
    // The product is formed in 64 bits; a quotient that does not fit 32 bits is reported as
    // missing rather than wrapped.
    int64_t v = static_cast<int64_t>(volume) * 100 / count;
    return v > INT32_MAX || v < INT32_MIN ? QV_MISSING : static_cast<int32_t>(v);
}
