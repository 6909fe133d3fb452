// The order record and its exact decimal prices.
#include "qvtrade/order.h"

#include "qvtrade/orderutil.h"
#include "kit/xtppropexchange.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Indexed by the number of decimals left out, from 0 to kMaxDecimals.
constexpr std::int64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Turns an integer with implied decimals into millionths: 12345 with 2 decimals becomes 12345 *
// 10000 = 123450000, which is 123.45. Decimals out of range are clamped, unlike in ToScaled, which
// refuses them.
VTPrice VTPrice::FromScaled(std::int64_t value, int decimals) {
    if (decimals < 0)
        decimals = 0;
    if (decimals > kMaxDecimals)
        decimals = kMaxDecimals;
    return FromMicros(value * kPow10[kMaxDecimals - decimals]);
}

// Strict parser: the whole text must be a number, so "1e3" and "1,000" fail, while ".5" and "5."
// pass. Excess decimals are refused, not rounded, and out is written only on success.
bool VTPrice::FromText(std::string_view text, VTPrice* out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t whole = 0, fraction = 0;
    int intDigits = 0, fracDigits = 0;
    size_t i = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        // Twelve integer digits keep the scaled value below 1e18, which fits 64 bits.
        if (++intDigits > 12)
            return false;
        whole = whole * 10 + (text[i] - '0');
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            if (++fracDigits > kMaxDecimals)
                return false;
            fraction = fraction * 10 + (text[i] - '0');
        }
    }
    // Requiring one digit on either side of the point refuses an empty text, a lone sign and a
    // lone point.
    if (i != text.size() || intDigits + fracDigits == 0 || !out)
        return false;
    // "12.5" gives 12 * 1000000 + 5 * 100000 = 12500000.
    std::int64_t micros = whole * kScale + fraction * kPow10[kMaxDecimals - fracDigits];
    *out = FromMicros(negative ? -micros : micros);
    return true;
}

VTPrice VTPrice::FromDouble(double value) {
    if (!std::isfinite(value))
        return VTPrice();
    double scaled = std::round(value * static_cast<double>(kScale));
    // The bound lies inside the 64-bit range, so the cast below is defined. Values beyond it yield
    // a default price, as NaN and infinity do.
    if (std::fabs(scaled) > 1e18)
        return VTPrice();
    return FromMicros(static_cast<std::int64_t>(scaled));
}

// Succeeds only when nothing would be lost: 12.5 with 1 decimal gives 125, but with 0 decimals it
// returns false and leaves out untouched.
bool VTPrice::ToScaled(int decimals, std::int64_t* out) const {
    if (decimals < 0 || decimals > kMaxDecimals || !out)
        return false;
    std::int64_t step = kPow10[kMaxDecimals - decimals];
    if (micros_ % step != 0)
        return false;
    *out = micros_ / step;
    return true;
}

std::string VTPrice::Text(int decimals) const {
    std::int64_t m = micros_;
    bool negative = m < 0;
    // Negating m + 1 and adding 1 back as unsigned avoids overflow for the smallest 64-bit value.
    std::uint64_t a = negative ? static_cast<std::uint64_t>(-(m + 1)) + 1 : static_cast<std::uint64_t>(m);
    if (decimals < 0) {
        decimals = kMaxDecimals;
        // Negative decimals ask for the shortest exact text: 12500000 divides by 100000 but not by
        // 1000000, so one decimal stays and the text is "12.5".
        while (decimals > 0 && a % static_cast<std::uint64_t>(kPow10[kMaxDecimals - decimals + 1]) == 0)
            --decimals;
    } else {
        if (decimals > kMaxDecimals)
            decimals = kMaxDecimals;
        std::uint64_t step = static_cast<std::uint64_t>(kPow10[kMaxDecimals - decimals]);
        // 1.005 at two decimals is (1005000 + 5000) / 10000 = 101 steps, printed as "1.01".
        a = (a + step / 2) / step * step;   // half away from zero
    }
    std::uint64_t whole = a / static_cast<std::uint64_t>(kScale);
    std::uint64_t frac = a % static_cast<std::uint64_t>(kScale);
    // The sign is decided after rounding, so -0.001 at two decimals prints "0.00".
    std::string s = (negative && a != 0 ? "-" : "") + std::to_string(whole);
    if (decimals > 0) {
        // Adding kScale keeps the leading zeros: 50000 becomes 1050000 and then "050000".
        std::string f = std::to_string(frac + static_cast<std::uint64_t>(kScale)).substr(1);   // six digits
        s += '.';
        s += f.substr(0, static_cast<size_t>(decimals));
    }
    return s;
}

// Vol is held in single units; callers divide by this factor to show lots and multiply entered
// lots by it.
int COrder::GetVolUnit() const {
    if ((DealType == VT_DEAL_STOCK || DealType == VT_DEAL_EMERGING) && TT != VT_TT_ODDLOT && TT != VT_TT_EMERGING)
        return 1000;
    return 1;
}

int COrder::GetVolUnitType() const { return GetVolUnit() > 1 ? 1 : 0; }

CString COrder::FormatSymbolString(int form) const {
    if (form == 2)
        return StockID;
    if (form == 1 && IsTwoLeg() && !Leg2ID.IsEmpty()) {
        CString s(ID);
        s += "/";
        s += Leg2ID;
        return s;
    }
    return ID;
}

int COrder::IsValid() const { return CTradeUtility::CheckOrder(*this, CTradeUtility::GetPriceRule(*this)); }

// ---- property exchange ------------------------------------------------------

void COrder::DoPropExchange(CXTPPropExchange* px) {
    if (!px)
        return;
    // The same calls serve loading and saving. Fields that PX_Int or PX_String cannot bind
    // directly go through a local, which is copied back only while loading.
    auto text = [px](LPCSTR name, CString& value) { PX_String(px, name, value, ""); };
    auto number = [px](LPCSTR name, int& value, int def) { PX_Int(px, name, value, def); };
    auto side = [&](LPCSTR name, char& value) {
        // Going through unsigned char keeps the stored number from turning negative. A loaded
        // value other than buy or sell becomes none.
        int v = static_cast<unsigned char>(value);
        number(name, v, VT_BS_NONE);
        if (px->IsLoading())
            value = v == VT_BS_BUY || v == VT_BS_SELL ? static_cast<char>(v) : VT_BS_NONE;
    };
    auto price = [&](LPCSTR name, VTPrice& value) {
        // A zero price is stored as an empty text, and an empty or unreadable text loads as a
        // default price.
        CString t = value.IsZero() ? CString() : CString(value.Text().c_str());
        text(name, t);
        if (px->IsLoading()) {
            VTPrice read;
            value = !t.IsEmpty() && VTPrice::FromText(t.GetString(), &read) ? read : VTPrice();
        }
    };
    text("TSID", TSID);
    text("UID", UID);
    text("Account", Account);
    text("AccountText", AccountText);
    text("AccountText2", AccountText2);
    text("AccountText3", AccountText3);
    number("Deal", DealType, VT_DEAL_STOCK);
    number("TT", TT, VT_TT_CASH);
    side("BS", BS);
    number("OT", OT, 0);
    number("PT", PT, VT_PT_LIMIT);
    number("Offset", Offset, VT_OFFSET_OPEN);
    int cond = static_cast<unsigned char>(Cond);
    number("Cond", cond, VT_COND_ROD);
    if (px->IsLoading())
        Cond = cond == VT_COND_IOC || cond == VT_COND_FOK ? static_cast<char>(cond) : VT_COND_ROD;
    text("ID", ID);
    text("SymbolCode", SymbolCode);
    text("StockID", StockID);
    text("Leg2ID", Leg2ID);
    text("Leg2StockID", Leg2StockID);
    text("DealerCode", DealerCode);
    text("DealerName", DealerName);
    side("Leg1BS", Leg1BS);
    side("Leg2BS", Leg2BS);
    CString vol;
    // The 64-bit quantity travels as text because the number helper takes an int. Trailing
    // characters, zero or a negative value load as 0.
    vol.Format("%lld", static_cast<long long>(Vol));
    text("Vol", vol);
    if (px->IsLoading()) {
        char* end = nullptr;
        const long long v = std::strtoll(vol.GetString(), &end, 10);
        Vol = end && *end == '\0' && v > 0 ? v : 0;
    }
    price("Price", Price);
    price("Price2", Price2);
    price("Leg1Price", Leg1Price);
    price("Leg2Price", Leg2Price);
    text("Exchange", Exchange);
    text("Currency", Currency);
    // A leg of the strategy order entry stays one when it is read back.
    int strategyLeg = (OrderFlags & VT_FLAG_STRATEGY) ? 1 : 0;
    // Only this one flag is stored; loading leaves the other bits of OrderFlags as they were.
    number("StrategyLeg", strategyLeg, 0);
    if (px->IsLoading())
        OrderFlags = strategyLeg ? (OrderFlags | VT_FLAG_STRATEGY) : (OrderFlags & ~VT_FLAG_STRATEGY);
}
