// The fixed pages of the simulated market.
#include "sim/fixpages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace sim {

namespace {

// Puts the index first, then the stock codes padded to four digits, so 5 becomes "0005.HK". The
// text page 0100.HK and the field page MKT02.FP both take this list, so an edit here changes both.
std::vector<std::string> HongKongIds() {
    std::vector<std::string> ids = {"HSI.HK"};
    for (int code : {1, 2, 3, 5, 11, 16, 27, 66, 388, 700, 939, 941, 1299, 2318, 3988}) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d.HK", code);
        ids.emplace_back(buf);
    }
    return ids;
}

std::vector<FixPage> BuildPages() {
    const std::vector<std::string> fx = {"TWD.FX", "JPY.FX", "EUR.FX", "HKD.FX", "CNY.FX", "GBP.FX"};
    const std::vector<std::string> taiwan = {"TSE.TW", "OTC.TW", "TW50.TW", "TX00.TF", "MTX00.TF",
                                             "2330.TW", "2317.TW"};
    std::vector<FixPage> pages;
    auto textPage = [&](const char* symbol, const char* title, std::vector<std::string> members) {
        FixPage p;
        p.symbol = symbol;
        p.title = title;
        p.text = true;
        // RenderFixPage spends three of these rows on headings, which leaves room for 20 quotes;
        // the longest member list has 16.
        p.columns = 80;
        p.rows = 23;
        p.members = std::move(members);
        pages.push_back(std::move(p));
    };
    auto fieldPage = [&](const char* symbol, const char* title, int infoType, std::vector<std::string> members) {
        FixPage p;
        p.symbol = symbol;
        p.title = title;
        p.columns = 24;
        // Reads the member count before the move below empties the vector. RenderFixPage writes
        // five lines per quote, so kPageFieldsPerMember has to agree with that.
        p.rows = static_cast<int>(members.size()) * kPageFieldsPerMember;
        p.infoType = infoType;
        p.members = std::move(members);
        pages.push_back(std::move(p));
    };
    textPage("0100.HK", "恒生指數及成份股", HongKongIds());
    textPage("0200.HK", "外匯行情", fx);
    textPage("0300.HK", "台灣市場", taiwan);
    fieldPage("MKT01.FP", "台股大盤", 40, taiwan);
    fieldPage("MKT02.FP", "港股行情", 41, HongKongIds());
    fieldPage("MKT03.FP", "外匯行情", 42, fx);
    return pages;
}

// Turns a scaled integer into decimal text: 12345 with 2 decimals gives "123.45". The sign is
// printed apart from the digits because the whole part of -5 is 0, and "-0.05" would otherwise
// lose its minus.
std::string Price(int32_t v, int decimals) {
    if (v == kNone) return "--";
    char buf[80];
    // Widening before taking the absolute value matters for the lowest int32_t, whose positive
    // counterpart does not fit in 32 bits.
    long long a = std::llabs(static_cast<long long>(v));
    long long scale = 1;
    decimals = std::clamp(decimals, 0, 9);
    for (int i = 0; i < decimals; ++i) scale *= 10;
    if (decimals > 0)
        std::snprintf(buf, sizeof buf, "%s%lld.%0*lld", v < 0 ? "-" : "", a / scale, decimals, a % scale);
    else
        std::snprintf(buf, sizeof buf, "%s%lld", v < 0 ? "-" : "", a);
    return buf;
}

// Adds only the plus, since Price already writes the minus; zero stays unsigned.
std::string Signed(int32_t v, int decimals) {
    if (v == kNone) return "--";
    std::string t = Price(v, decimals);
    return v > 0 ? "+" + t : t;
}

// Percentage move from ref: 10250 against 10000 gives "+2.50%". A zero ref yields "--" instead of
// a division by zero, and the subtraction runs in double so it cannot overflow.
std::string Ratio(int32_t last, int32_t ref) {
    if (last == kNone || ref == kNone || ref == 0) return "--";
    double r = (static_cast<double>(last) - ref) * 100.0 / ref;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%+.2f%%", r);
    return buf;
}

// 0 means unchanged or not comparable, 1 up, 2 down.
int Mark(const PageQuote& q) {
    if (q.last == kNone || q.ref == kNone || q.last == q.ref) return 0;
    return q.last > q.ref ? 1 : 2;
}

// A missing side gives kNone, which Signed then shows as "--".
int32_t Change(const PageQuote& q) { return q.last == kNone || q.ref == kNone ? kNone : q.last - q.ref; }

// At most `bytes` bytes of a UTF-8 text, cut before a character that does not fit.
std::string Cut(const std::string& t, size_t bytes) {
    if (t.size() <= bytes) return t;
    // t[n] is the first byte to be dropped. While it is a continuation byte the cut would split a
    // character, so n steps back to that character's lead byte. With three-byte characters and a
    // limit of 4, n ends at 3.
    size_t n = bytes;
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
    return t.substr(0, n);
}

// Multi-byte characters vanish whole, as all their bytes are above 0x7F. What remains is one byte
// per column, which the printf padding in the text pages relies on.
std::string Ascii(const std::string& t) {
    std::string out;
    for (char c : t)
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) out += c;
    return out;
}

} // namespace

const std::vector<FixPage>& FixPages() {
    // Built on the first call and never changed afterwards, so the pointers FindFixPage returns
    // stay valid.
    static const std::vector<FixPage> pages = BuildPages();
    return pages;
}

// Ignores case. Lengths are compared first, which rules out prefix matches and keeps the
// comparison inside a view that may lack a terminator.
const FixPage* FindFixPage(std::string_view symbol) {
    for (const FixPage& p : FixPages())
        if (p.symbol.size() == symbol.size() && strncasecmp(p.symbol.c_str(), symbol.data(), symbol.size()) == 0)
            return &p;
    return nullptr;
}

std::vector<PageLine> RenderFixPage(const FixPage& page, const std::vector<PageQuote>& quotes) {
    std::vector<PageLine> out;
    if (page.text) {
        const size_t width = static_cast<size_t>(page.columns);
        char buf[256];
        std::string number = page.symbol.substr(0, page.symbol.find('.'));
        // The heading is picked by symbol because page.title holds Chinese text. Any text page
        // other than the first two gets the last heading.
        std::snprintf(buf, sizeof buf, " P%s  %s", number.c_str(),
                      page.symbol == "0100.HK"   ? "HANG SENG INDEX AND CONSTITUENTS"
                      : page.symbol == "0200.HK" ? "FOREIGN EXCHANGE"
                                                 : "TAIWAN MARKET");
        out.push_back({Cut(buf, width), 0});
        out.push_back({std::string(), 0});
        // These widths add up to 78 columns and must match the row format below, or the headings
        // drift away from their values.
        std::snprintf(buf, sizeof buf, " %-8s %-22s %12s %10s %8s %12s", "CODE", "NAME", "LAST", "CHANGE", "CHG%",
                      "VOLUME");
        out.push_back({Cut(buf, width), 0});
        for (const PageQuote& q : quotes) {
            if (out.size() >= static_cast<size_t>(page.rows)) break;
            std::string vol = q.volume > 0 ? std::to_string(q.volume) : "--";
            std::snprintf(buf, sizeof buf, " %-8s %-22s %12s %10s %8s %12s", Ascii(q.code).c_str(),
                          Cut(Ascii(q.nameEn), 22).c_str(), Price(q.last, q.decimals).c_str(),
                          Signed(Change(q), q.decimals).c_str(), Ratio(q.last, q.ref).c_str(), vol.c_str());
            // The mark covers the whole line here, while field pages mark only price, change and
            // ratio.
            out.push_back({Cut(buf, width), Mark(q)});
        }
        while (out.size() < static_cast<size_t>(page.rows)) out.push_back({std::string(), 0});
        return out;
    }
    const size_t width = static_cast<size_t>(page.columns);
    // Lines follow the order of quotes, while FixPageTemplate numbers its cells in member order,
    // so the two correspond only if quotes are in member order.
    for (const PageQuote& q : quotes) {
        int mark = Mark(q);
        out.push_back({Cut(q.name, width), 0});
        out.push_back({Cut(Price(q.last, q.decimals), width), mark});
        out.push_back({Cut(Signed(Change(q), q.decimals), width), mark});
        out.push_back({Cut(Ratio(q.last, q.ref), width), mark});
        out.push_back({Cut(q.volume > 0 ? std::to_string(q.volume) : "--", width), 0});
    }
    // Keeps the line count at page.rows: missing quotes leave blank lines at the end and surplus
    // ones are dropped.
    out.resize(static_cast<size_t>(page.rows));
    return out;
}

std::string FixPageTemplate(int infoType) {
    const FixPage* page = nullptr;
    // Text pages are skipped because they are never given an infoType. A negative or unknown type
    // ends in an empty string.
    for (const FixPage& p : FixPages())
        if (!p.text && p.infoType == infoType && infoType >= 0) page = &p;
    if (!page) return {};
    std::string html = "<html><body><p class=\"t01\">" + page->title +
                       "</p><table class=\"t02\"><tr><th>名稱</th><th>成交</th><th>漲跌</th><th>漲跌幅</th>"
                       "<th>成交量</th></tr>";
    // Runs on across rows instead of restarting, so with five fields per member the second member
    // starts at sp006.
    int field = 1;
    for (size_t m = 0; m < page->members.size(); ++m) {
        html += "<tr>";
        for (int f = 0; f < kPageFieldsPerMember; ++f) {
            char id[16];
            std::snprintf(id, sizeof id, "sp%03d", field++);
            html += std::string("<td id=\"") + id + "\"></td>";
        }
        html += "</tr>";
    }
    html += "</table></body></html>";
    // CDATA lets the HTML tags sit inside the XML unescaped, which holds as long as no title
    // contains the closing "]]>".
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><page><![CDATA[" + html + "]]></page>";
}

std::vector<std::string> HongKongInfoPages(int boardLot, std::string_view currency) {
    // Pads or cuts to exactly 19 bytes, not characters, so two fields and two spaces make a
    // 40-byte page. The label "每手股數 " takes 13 bytes, leaving six digits for the lot size.
    auto field = [](const std::string& t) {
        std::string f = Cut(t, 19);
        f.resize(19, ' ');
        return f;
    };
    // Other currencies appear as passed in, and only their first six bytes fit after the label.
    std::string money = currency == "HKD" ? "港幣" : currency == "USD" ? "美元" : std::string(currency);
    std::vector<std::string> pages;
    pages.push_back(field("每手股數 " + std::to_string(boardLot)) + field("交易幣別 " + money) + "  ");
    pages.push_back(field("收市競價 適用") + field("市調機制 適用") + "  ");
    return pages;
}

} // namespace sim
