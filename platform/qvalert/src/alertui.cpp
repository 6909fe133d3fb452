// Texts shared by the alert windows.
#include "alertui.h"

#include "qvstock/stockkey.h"
#include "win32/encoding.h"

#include <algorithm>

namespace qvalert::ui {

// Asked again at each call of T, so the language follows the current code page and is not cached.
bool Simplified() { return win32::GetACP() == CP_GB2312; }

std::string ConditionLabel(int kind, int code) {
    // Kind and code are joined into one number, which stays unique only while codes are 0 to 9:
    // code 10 would read as code 0 of the next kind.
    switch (kind * 10 + code) {
    case ALERT_PRICE * 10 + 0: return T("成交價 ≧", "成交价 ≧");
    case ALERT_PRICE * 10 + 1: return T("成交價 ≦", "成交价 ≦");
    case ALERT_PRICE * 10 + 2: return T("成交價穿越", "成交价穿越");
    case ALERT_VOLUME * 10 + 0: return T("總量達", "总量达");
    case ALERT_LIMIT * 10 + 0: return T("漲停", "涨停");
    case ALERT_LIMIT * 10 + 1: return T("跌停", "跌停");
    default: return "?";
    }
}

std::string ConditionText(int kind, int code, const std::string& value) {
    std::string s = ConditionLabel(kind, code);
    if (kind != ALERT_LIMIT) s += " " + value;
    return s;
}

SymbolNames::SymbolNames() { m_table.RebuildSymbolTable("", -1); }

std::string SymbolNames::Name(const std::string& id) const {
    CString name;
    return m_table.LookUpSymbolGetString(2, id.c_str(), "", name) ? name.str() : std::string();
}

// Shortens "2330.TW" to "2330" only if TW is the default exchange for 2330; otherwise the full id
// stays, so the market is not lost.
std::string SymbolNames::Code(const std::string& id) const {
    CString code, market;
    const size_t dot = id.find('.');
    if (dot == std::string::npos) return id;
    // the bare code when it leads back to the same symbol by default
    if (m_table.GetDefaultExchange(id.substr(0, dot).c_str(), market) && market == id.substr(dot + 1).c_str())
        return id.substr(0, dot);
    return id;
}

std::string SymbolNames::Resolve(const std::string& typed) const {
    CString full;
    return m_table.HandleDefaultExchangeSymbol(typed.c_str(), full) ? full.str() : std::string();
}

std::string SymbolNames::Price(const std::string& id, int units) const {
    if (units == QV_MISSING) return "--";
    auto it = m_decimals.find(id);
    // The decimals are looked up once for each symbol and cached. An unbound key is cached as 0
    // too, so that symbol keeps showing whole numbers.
    if (it == m_decimals.end()) {
        CStockKey key(id.c_str());
        it = m_decimals.emplace(id, key.IsBound() ? key.GetDecimalPt() : 0).first;
    }
    // Nine decimals at most keeps scale and the padding below within range.
    const int dec = std::min(std::max(it->second, 0), 9);
    long long scale = 1;
    for (int i = 0; i < dec; ++i) scale *= 10;
    // Widened before negating, since the lowest int has no positive counterpart.
    const long long v = units < 0 ? -static_cast<long long>(units) : units;
    std::string text = (units < 0 ? "-" : "") + std::to_string(v / scale);
    if (dec > 0) {
        std::string frac = std::to_string(v % scale);
        // Pads the fraction on the left: -5 units with 2 decimals gives "-0", then "5" becomes
        // "05", for "-0.05".
        text += "." + std::string(static_cast<size_t>(dec) - frac.size(), '0') + frac;
    }
    return text;
}

} // namespace qvalert::ui
