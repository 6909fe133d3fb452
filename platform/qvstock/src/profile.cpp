// Stored data blocks: the basic attributes of a symbol as an HTML body.
#include "qvstock/stockkey.h"

#include "format.h"
#include "qvstock/source.h"

#include <cstdio>

namespace {

std::string Escape(const std::string& t) {
    std::string out;
    for (char c : t) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Dates are whole numbers in yyyymmdd form and are split by division: 20240105 gives 2024, then
// 202401 % 100 = 1, then 5, printed as 2024/01/05. Zero and negative values count as no date.
std::string DateText(int d) {
    if (d <= 0) return "--";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", d / 10000, d / 100 % 100, d % 100);
    return buf;
}

// A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets one with
// 6 left and one with 3 left, giving 1,234,567. The sign is put on after grouping, so -123456
// cannot turn into "-,123,456".
std::string Grouped(long long v) {
    std::string digits = std::to_string(v < 0 ? -v : v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

std::string Price(int v, int decimals) {
    CString t;
    qv::detail::FormatPrice(v, decimals, t, false);
    return t.GetString();
}

} // namespace

namespace qv::detail {

// The basic attributes of a symbol: a table of names and values.
std::string ProfileBody(const SymbolStatic& st) {
    // Rows appear in the table in the order they are added. They hold raw text, and escaping
    // happens once, when the body is built.
    std::vector<std::pair<std::string, std::string>> rows;
    rows.emplace_back("代號", st.code);
    rows.emplace_back("名稱", st.name);
    if (!st.nameEn.empty()) rows.emplace_back("英文名稱", st.nameEn);
    std::string market = st.subExchange == "TSE"      ? "上市"
                         : st.subExchange == "OTC"    ? "上櫃"
                         : st.subExchange == "TAIFEX" ? "期貨交易所"
                         : st.subExchange == "HKEX"   ? "香港交易所"
                         : st.subExchange == "FX"     ? "外匯"
                                                      : "--";
    rows.emplace_back("市場別", market);
    if (st.symbolType == 1) {
        qv::CompanyFacts f;
        // Without a running source, or for facts it does not fill in, f keeps its initial values
        // and the rows below are still written.
        if (qv::IQuoteSource* source = qv::GetQuoteSource()) source->CompanyFactsOf(st.id, st.industry, &f);
        rows.emplace_back("產業別", st.industry.empty() ? "--" : st.industry);
        rows.emplace_back("成立日期", DateText(f.founded));
        rows.emplace_back("上市櫃日期", DateText(f.listed));
        rows.emplace_back("董事長", f.chairman);
        rows.emplace_back("所在地", f.city);
        rows.emplace_back("已發行股數", st.shares > 0 ? Grouped(st.shares) + " 股" : "--");
        // Capital is the share count times 10, so 1,000,000 shares show as 10,000,000. Without a
        // positive share count both rows show "--".
        rows.emplace_back("實收資本額", st.shares > 0 ? Grouped(st.shares * 10) + " 元" : "--");
        rows.emplace_back("每張股數", Grouped(st.lotSize));
        rows.emplace_back("主要業務", f.business);
    } else if (st.symbolType == 9 || st.symbolType == 6) {
        // Type 9 with any subtype but 2 is a warrant; type 9 with subtype 2, and type 6, are shown
        // as options. The choice decides the call and put wording, the decimals of the strike, and
        // whether a ratio or a multiplier is shown.
        const bool warrant = st.symbolType == 9 && st.subType != 2;
        if (!st.underlying.empty()) rows.emplace_back("標的", st.underlying);
        if (st.right) rows.emplace_back("類別", warrant ? (st.right == 'P' ? "認售權證" : "認購權證")
                                                         : (st.right == 'P' ? "賣權" : "買權"));
        if (st.strike != QV_MISSING)
            rows.emplace_back("履約價", Price(st.strike, warrant ? st.underlyingDecimals : st.decimals));
        if (warrant) {
            char ratio[32];
            // The ratio is the inverse of the multiplier: 20 gives 0.0500. A multiplier of zero or
            // less counts as 1, which avoids a division by zero and shows 1.0000.
            std::snprintf(ratio, sizeof ratio, "%.4f", 1.0 / (st.multiplier > 0 ? st.multiplier : 1));
            rows.emplace_back("行使比例", ratio);
        } else {
            rows.emplace_back("契約乘數", Grouped(st.multiplier));
        }
        if (st.expiry > 0) rows.emplace_back("最後交易日", DateText(st.expiry));
    } else if (st.symbolType == 16) {
        rows.emplace_back("每手股數", Grouped(st.lotSize));
        rows.emplace_back("交易幣別", st.currency);
    }
    std::string body = "<body><table class=\"t02\">";
    for (const auto& [name, value] : rows)
        body += "<tr><td class=\"t03\">" + Escape(name) + "</td><td class=\"t04\">" + Escape(value) + "</td></tr>";
    body += "</table></body>";
    return body;
}

} // namespace qv::detail
