// The simulated maker's and broker's web sites: pages from the content files
// with the articles, notices and company data filled in.
#include "simweb/website.h"
#include "simweb/tickpages.h"

#include "figures.h"
#include "sim/quotemarket.h"

#include "package/package.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

namespace simweb::detail {
struct ContentFile {
    const char* name;
    const char* text;
};
// The list has to end with an entry whose name is null, because Content walks it until it meets
// one.
extern const ContentFile kContent[];
} // namespace simweb::detail

namespace simweb {
namespace {

// A news article about simulated companies: "{A}" and "{B}" in its texts
// stand for the names of its symbols, "{MOVE}" for the day's move of the
// first one; it is dated the last trading day.
struct Article {
    // Matched against the "id" of the page's address. Ids start at 1, since a missing or
    // unreadable number is read as 0 and must find nothing.
    int id;
    const char* title;
    const char* source;
    const char* time;   // hh:mm
    // HTML fragments, inserted without escaping, which is why they can carry span elements of
    // their own.
    std::vector<const char*> paragraphs;
    // The position matters: the first one gives "{A}" and "{MOVE}" and the second one "{B}". Each
    // one that the exchange knows also gets a link under the article.
    std::vector<const char*> symbols;   // ids
};

// Built on the first call and kept until the program ends, so references to its entries stay
// valid. Its order is the order of the list on the news site.
const std::vector<Article>& Articles() {
    static const std::vector<Article> articles = {
        {1, "{A}第三季營收創新高，先進製程需求強勁", "中央社", "09:12",
         {"{A}公布第三季合併營收，受惠於高效能運算與智慧型手機新品備貨，單季營收較上季成長<span class=\"up\">12.4%</span>，創下歷史新高。",
          "法人指出，先進製程產能利用率維持高檔，封裝訂單能見度已延伸至明年下半年；惟匯率波動可能影響毛利率表現，同業{B}亦受關注。",
          "{MOVE}"},
         {"2330.TW", "2301.TW"}},
        {2, "{A}十一月營收年減，新產能布局持續推進", "中央社", "10:05",
         {"{A}公布十一月營收，受營建需求放緩影響，較去年同期減少<span class=\"down\">3.8%</span>。",
          "公司表示，海外新產能與低碳產品仍維持成長，第四季營運展望持平。", "{MOVE}"},
         {"1101.TW"}},
        {3, "央行理監事會維持利率不變，新台幣走升", "中央社", "14:30",
         {"中央銀行今日召開理監事會議，決議政策利率維持不變，並表示將持續關注物價與國際金融情勢。",
          "消息公布後，新台幣兌美元匯率盤中升值，收盤較前一日升值 <span class=\"up\">0.12 角</span>。"},
         {}},
    };
    return articles;
}

// As with an article, the texts go into the pages unescaped and have to be valid HTML as they
// stand.
struct Notice {
    int id;
    const char* title;
    const char* date;
    const char* unit;
    const char* body;
};

// Nothing sorts these, so a new notice belongs at the place where it should show, with the newest
// at the front.
const std::vector<Notice>& Notices() {
    static const std::vector<Notice> notices = {
        {1, "系統維護公告", "2026/12/17", "資訊部",
         "為提升服務品質，本公司將於 12 月 20 日（星期六）上午 8:00 至下午 6:00 進行系統維護。維護期間暫停報價與網路下單服務，"
         "造成不便，敬請見諒。維護結束後請重新登入程式。"},
        {2, "年底封關與開紅盤交易時間", "2026/12/15", "經紀業務部",
         "集中市場年度最後交易日為 12 月 31 日，新年度開紅盤日為 1 月 2 日。封關當日交割款項請於規定時間前存入交割帳戶。"},
        {3, "防範詐騙提醒", "2026/12/10", "客戶服務部",
         "本公司不會以電話或通訊軟體要求客戶提供密碼或操作轉帳。如接獲可疑來電，請立即掛斷並撥打客服專線查證。"},
    };
    return notices;
}

// An unknown name gives an empty string, the same as an empty file would, so callers can't tell
// the two apart.
std::string Content(const std::string& name) {
    for (const detail::ContentFile* f = detail::kContent; f->name; ++f)
        if (name == f->name) return f->text;
    return {};
}

// Replaces each occurrence of the key in double braces, "{{DATE}}" for the key "DATE". The value
// is inserted as given, so text from a request has to go through Escape first.
void Fill(std::string& page, const std::string& key, const std::string& value) {
    const std::string mark = "{{" + key + "}}";
    // The search goes on behind the inserted value, so a value that contains its own mark is not
    // expanded again and the loop ends. A later Fill with another key does search that value,
    // which makes the order of the calls matter for text from outside.
    for (size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + value.size()))
        page.replace(at, mark.size(), value);
}

// Covers both quote characters as well, so the result fits inside an attribute value and not only
// between elements. It reads the input once, so the ampersands it writes are not escaped a second
// time; a caller must not pass text that is already escaped.
std::string Escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// One value of a query or form text ("a=1&b=2"), percent-decoded.
std::string FormValue(const std::string& text, const std::string& key) {
    // Takes the parts between the "&" signs one by one and returns the first whose key matches.
    // For "a=1&b=2" and the key "b", the first part ends at 3, the search goes on at 4 and finds
    // "2". Keys are compared exactly, with their case and without decoding. A missing key and an
    // empty value both give an empty string.
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('&', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view part(text.data() + pos, end - pos);
        // The size test comes first because the character after the key is read next. Asking for
        // "=" at that place keeps the key "id" from matching "idx=5".
        if (part.size() > key.size() && part.substr(0, key.size()) == key && part[key.size()] == '=') {
            std::string out;
            std::string_view v = part.substr(key.size() + 1);
            for (size_t i = 0; i < v.size(); ++i) {
                if (v[i] == '+') {
                    out += ' ';
                } else if (v[i] == '%' && i + 2 < v.size() && std::isxdigit(static_cast<unsigned char>(v[i + 1])) &&
                           std::isxdigit(static_cast<unsigned char>(v[i + 2]))) {
                    // Reached only with two hex digits after the percent sign, so stoi can't
                    // throw: "%41" becomes "A". An incomplete or malformed sequence such as "%4"
                    // or "%zz" falls through to the last branch and is copied as it is.
                    out += static_cast<char>(std::stoi(std::string(v.substr(i + 1, 2)), nullptr, 16));
                    i += 2;
                } else {
                    out += v[i];
                }
            }
            return out;
        }
        // After the last part this is one past the end of the text, which stops the loop.
        pos = end + 1;
    }
    return {};
}

// Takes the body by value so that a finished page can be moved in instead of copied.
sim::HttpResponse Html(int status, std::string body) {
    return sim::HttpResponse::Text(status, std::move(body), "text/html; charset=utf-8");
}

// The text names what was not found and is escaped here, so callers pass it plain.
sim::HttpResponse NotFound(const std::string& what) {
    return Html(404, "<html><head><meta charset=\"utf-8\"><title>查無資料</title></head><body><p>查無" + Escape(what) +
                         "資料。</p></body></html>");
}

sim::HttpResponse NoticePage(const sim::HttpRequest& req) {
    // atoi gives 0 for a missing or non-numeric id, and no notice has that number, so such
    // requests end in the 404 below.
    const int id = std::atoi(FormValue(req.query, "id").c_str());
    for (const Notice& n : Notices()) {
        if (n.id != id) continue;
        std::string page = Content("notice.htm"), others;
        // Links to each of the other notices; the one being shown is left out.
        for (const Notice& o : Notices())
            if (o.id != id)
                others += "<li><a href=\"" + WebSite::NoticePath(o.id) + "\">" + o.title + "</a>（" + o.date + "）</li>";
        Fill(page, "TITLE", n.title);
        Fill(page, "DATE", n.date);
        Fill(page, "UNIT", n.unit);
        Fill(page, "BODY", n.body);
        Fill(page, "OTHERS", others);
        return Html(200, page);
    }
    return NotFound("公告");
}

// The system notices' page: every notice of the site, newest first as listed.
sim::HttpResponse SystemNoticePage(const sim::HttpRequest&) {
    // Works like the list at the foot of NoticePage but leaves nothing out. The request isn't
    // used; the parameter is there to fit the handler's form.
    std::string page = Content("sysnotice.htm"), list;
    for (const Notice& n : Notices())
        list += "<li><a href=\"" + WebSite::NoticePath(n.id) + "\">" + n.title + "</a>（" + n.date + "）</li>";
    Fill(page, "LIST", list);
    return Html(200, page);
}

// A symbol by its quote id, or by its code alone ("2330").
int FindSymbol(const sim::Exchange& ex, const std::string& symbol) {
    // The symbol is tried as given first. "2330" is not found that way and has no dot, so
    // "2330.TW" is tried next; a text that already has a dot, such as "2330.XX", keeps its
    // negative result and gets no second suffix.
    const int index = ex.Find(symbol);
    return index >= 0 || symbol.find('.') != std::string::npos ? index : ex.Find(symbol + ".TW");
}

// The name of a symbol as the quote screens show it ("" when unknown).
std::string NameOf(const sim::Exchange& ex, const char* id) {
    // Used for the marks in the articles, where an unknown symbol simply leaves a gap in the
    // sentence.
    const int index = ex.Find(id);
    return index < 0 ? std::string() : ex.At(index).name;
}

// The day's move of a stock on its last closed day, as the article tells it.
std::string MoveText(const sim::Exchange& ex, const char* id, int64_t nowMs) {
    const int index = ex.Find(id);
    if (index < 0) return {};
    // The bar of the last closed day, so the sentence doesn't change while a session is still
    // running.
    const sim::DailyBar b = ex.Daily(index, figures::LastClosedDate(ex, index, nowMs));
    // With no bar for that day, or no reference price to compare with, there is no move to tell,
    // and the mark is replaced by nothing.
    if (b.date == 0 || b.ref == sim::kNone) return {};
    const sim::Instrument& in = ex.At(index);
    const double scale = std::pow(10.0, in.decimals);
    // The prices are scaled by a power of ten: with 2 decimals, a close of 10350 against a
    // reference of 10200 is a change of 1.50.
    const double change = (b.close - b.ref) / scale;
    char text[256];
    // The arrow and the colour class show the direction, so the falling branch prints -change and
    // the number has no sign.
    if (change > 0)
        std::snprintf(text, sizeof text, "股價收盤上漲 <span class=\"up\">▲%.2f 元</span>，收在 %.2f 元，成交量 %lld 張。",
                      change, b.close / scale, static_cast<long long>(b.volume));
    else if (change < 0)
        std::snprintf(text, sizeof text, "股價收盤下跌 <span class=\"down\">▼%.2f 元</span>，收在 %.2f 元，成交量 %lld 張。",
                      -change, b.close / scale, static_cast<long long>(b.volume));
    else
        std::snprintf(text, sizeof text, "股價收平盤 %.2f 元，成交量 %lld 張。", b.close / scale,
                      static_cast<long long>(b.volume));
    // The name goes in front here, so "{MOVE}" stands for a whole sentence and can be a paragraph
    // by itself.
    return in.name + text;
}

// An article's text with its symbols' names and the day's move filled in.
std::string ArticleText(const Article& a, std::string text, const sim::Exchange& ex, int64_t nowMs) {
    // The position in this list is the position in the article's symbols: the first symbol fills
    // "{A}", the second "{B}".
    const char* const marks[] = {"{A}", "{B}"};
    // The same replacement as Fill, but for marks in single braces. The text parameter is a copy,
    // so the stored article keeps its marks for the next request.
    auto put = [&](const std::string& mark, const std::string& value) {
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    };
    // Stops at the shorter of the two lists. An article with one symbol therefore doesn't touch
    // "{B}", and a third symbol would get a link but no mark.
    for (size_t k = 0; k < a.symbols.size() && k < std::size(marks); ++k) put(marks[k], NameOf(ex, a.symbols[k]));
    // Looked up even if the text has no such mark. Without symbols the mark is removed, so it
    // never shows on the page.
    put("{MOVE}", a.symbols.empty() ? std::string() : MoveText(ex, a.symbols[0], nowMs));
    return text;
}

// The add-on components the maker offers: the offline copy of the help pages,
// installed and kept up to date, and the runtime part that ships with the
// program itself (never compared or removed).
struct Component {
    // Sent as the UnInstallKey of the component list, together with the name and the version.
    const char* key;
    const char* name;
    const char* version;
    // Written to the list as the number it is, like instantInstall below it.
    int mustRemove;
    int instantInstall;
    const char* file;   // package under kDownloadFolder; none: nothing to download
};

// The help package has to stay the first entry, because ComponentPackage recognises its file by
// that position.
const Component kComponents[] = {
    {"SorvikOfflineHelp", "離線使用說明", "1.02", 1, 1, "sorvikhelp-102.tgz"},
    {"SorvikRuntime", "執行環境元件", "2.00", 0, 0, nullptr},
};

// Packs the folder entry first and then the files in it, anew on each call. The component list
// hashes one result and the download sends another, so Pack must give the same bytes for the same
// entries or the SHA-256 in the list won't match the file.
std::string HelpPackage() {
    return package::Pack({{"Help", "", true},
                          {"Help/index.htm", Content("help.htm"), false},
                          {"Help/style.css", Content("style.css"), false}});
}

} // namespace

// Both objects stay the caller's and must live as long as the site uses them. Passing null for
// either makes CurrentMarket fall back to one of its own.
void WebSite::SetMarket(const sim::Exchange* exchange, const market::Clock* clock) {
    std::lock_guard<std::mutex> hold(lock_);
    exchange_ = exchange;
    clock_ = clock;
}

// Gives the exchange and the time that a request works with, making whatever SetMarket hasn't
// supplied on first need. The lock covers only the choice: the pointer is used after it is
// released, so the exchange must outlive the requests in progress.
WebSite::MarketNow WebSite::CurrentMarket() {
    std::lock_guard<std::mutex> hold(lock_);
    // The clock is settled before the exchange, because an exchange made here is listed around the
    // clock's date.
    if (!clock_) {
        // A site's own clock is kept once made. The pointer can become null again through
        // SetMarket, and the earlier object is then used once more.
        if (!ownClock_) ownClock_ = std::make_unique<market::WallClock>();
        clock_ = ownClock_.get();
    }
    if (!exchange_) {
        // The quote service's market: its seed, listed around today.
        if (!ownExchange_) ownExchange_ = std::make_unique<sim::Exchange>(sim::kQuoteSeed, sim::DateOfMs(clock_->NowMs()));
        exchange_ = ownExchange_.get();
    }
    // The time is read once here and passed along, so all the figures of one answer belong to the
    // same moment.
    return {exchange_, clock_->NowMs()};
}

sim::HttpResponse WebSite::NewsDetail(const sim::HttpRequest& req) {
    const int id = std::atoi(FormValue(req.query, "id").c_str());
    for (const Article& a : Articles()) {
        if (a.id != id) continue;
        // Asked for only after the article has been found, so a wrong id doesn't cause an exchange
        // to be built.
        const MarketNow market = CurrentMarket();
        const sim::Exchange& ex = *market.exchange;
        std::string page = Content("news_detail.htm"), body, links;
        // The paragraphs already are HTML, so they are wrapped but not escaped.
        for (const char* p : a.paragraphs) body += "<p>" + ArticleText(a, p, ex, market.nowMs) + "</p>\n";
        for (const char* symbol : a.symbols) {
            const int index = ex.Find(symbol);
            // A symbol that the exchange doesn't list gets no link. The address is the same for
            // each link; only the text, name and code, tells the stocks apart.
            if (index >= 0) links += "<a href=TarvelEvent>" + ex.At(index).name + "(" + ex.At(index).code + ")</a> ";
        }
        if (links.empty()) links = "無";
        // Uses the index "TSE.TW" and not the article's stock, so articles without a symbol have a
        // date too and all of them show the same one.
        const int day = figures::LastClosedDate(ex, ex.Find("TSE.TW"), market.nowMs);
        Fill(page, "TITLE", ArticleText(a, a.title, ex, market.nowMs));
        Fill(page, "SOURCE", a.source);
        Fill(page, "TIME", figures::DateText(day) + " " + a.time);
        Fill(page, "BODY", body);
        Fill(page, "LINKS", links);
        return Html(200, page);
    }
    return NotFound("新聞");
}

sim::HttpResponse WebSite::Profile(const sim::HttpRequest& req) {
    std::string symbol = FormValue(req.query, "symbol");
    // The profile view's own form names the symbol "@symbolid".
    if (symbol.empty()) symbol = FormValue(req.query, "@symbolid");
    // Keeps what comes before the first "|", so "2330.TW|1" becomes "2330.TW". Without one, find
    // gives npos and the whole text stays.
    symbol = symbol.substr(0, symbol.find('|'));
    // The symbol menus' company page names the symbol "2330,TW".
    std::replace(symbol.begin(), symbol.end(), ',', '.');
    // By now the symbol has its dotted form, which FindSymbol needs: a leftover "2330,TW" has no
    // dot and would get a second suffix.
    const MarketNow market = CurrentMarket();
    figures::Company c;
    // FindSymbol can return a negative index, which is passed on unchecked, so CompanyOf has to
    // answer false for it. An unknown symbol and an instrument that is no stock therefore give the
    // same 404.
    if (symbol.empty() || !figures::CompanyOf(*market.exchange, FindSymbol(*market.exchange, symbol), &c)) return NotFound("公司");
    std::string page = Content("profile.htm"), head, eps;
    // In step with Company::eps, which runs from the oldest quarter to the newest. Period has the
    // same four names in its own table, so both have to move on together.
    const char* quarters[4] = {"2025Q4", "2026Q1", "2026Q2", "2026Q3"};
    char text[32];
    // Builds the header row and the value row side by side, one cell each per quarter, so that the
    // columns line up.
    for (int i = 0; i < 4; ++i) {
        std::snprintf(text, sizeof text, "%.2f", c.eps[i]);
        head += std::string("<th>") + quarters[i] + "</th>";
        eps += std::string("<td class=\"num\">") + text + "</td>";
    }
    // The buffer still holds the last quarter's figure; it is written again here for the capital
    // and has to be used before anything else goes into it.
    std::snprintf(text, sizeof text, "%.2f", c.capital);
    Fill(page, "NAME", c.name);
    Fill(page, "CODE", c.code);
    Fill(page, "FULLNAME", c.fullName);
    Fill(page, "INDUSTRY", c.industry);
    Fill(page, "CHAIR", c.chair);
    Fill(page, "FOUNDED", c.founded);
    Fill(page, "CAPITAL", text);
    Fill(page, "LISTED", c.listed);
    Fill(page, "ADDRESS", c.address);
    Fill(page, "BUSINESS", c.business);
    Fill(page, "EPSHEAD", head);
    Fill(page, "EPS", eps);
    return Html(200, page);
}

// A tick pane's information page of a symbol; the symbol is a quote id
// ("2330.TW"): letters, digits, dots, underscores and hyphens only.
sim::HttpResponse WebSite::TickPage(const sim::HttpRequest& req) {
    const std::string symbol = FormValue(req.query, "symbol");
    const int kind = std::atoi(FormValue(req.query, "kind").c_str());
    // Checked before the symbol goes any further, because TickPageBody writes it unescaped into
    // the page's script. The length is limited to 32 and the loop below turns the flag off at the
    // first character outside the allowed set.
    bool valid = !symbol.empty() && symbol.size() <= 32;
    for (char ch : symbol)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '.' && ch != '_' && ch != '-') valid = false;
    if (!valid) return NotFound("商品");
    const MarketNow market = CurrentMarket();
    // Settled here so that an empty page further down can only mean the kind: a company page of
    // something that is no stock, or a kind that doesn't exist.
    if (market.exchange->Find(symbol) < 0) return NotFound("商品");
    std::string page = TickPageBody(kind, symbol, *market.exchange, market.nowMs);
    // Kinds 3 and 11 are the two that need company facts, so for them the message says that the
    // company is missing and otherwise that the item is.
    if (page.empty()) return NotFound(kind == 3 || kind == 11 ? "公司" : "此項");
    return Html(200, std::move(page));
}

// The quarters of the profile that overlap a period ("yyyy-mm-dd" dates).
sim::HttpResponse WebSite::Period(const sim::HttpRequest& req) {
    const std::string symbol = FormValue(req.query, "symbol");
    const std::string from = FormValue(req.query, "d1"), to = FormValue(req.query, "d2");
    // Counts months from year 0 with January as 0, so that periods across a year's end compare as
    // plain numbers: "2026-05-10" gives 2026 * 12 + 5 - 1 = 24316. The day is ignored, and a text
    // shorter than "yyyy-mm" gives -1.
    auto month = [](const std::string& date) {
        return date.size() >= 7 ? std::atoi(date.substr(0, 4).c_str()) * 12 + std::atoi(date.substr(5, 2).c_str()) - 1
                                : -1;
    };
    const int first = month(from), last = month(to);
    const MarketNow market = CurrentMarket();
    figures::Company c;
    // An unreadable date and a period that ends before it starts are refused with the same page as
    // an unknown company.
    if (symbol.empty() || first < 0 || last < first ||
        !figures::CompanyOf(*market.exchange, FindSymbol(*market.exchange, symbol), &c))
        return NotFound("公司");
    const struct {
        const char* name;
        int year, quarter;
    } quarters[4] = {{"2025Q4", 2025, 4}, {"2026Q1", 2026, 1}, {"2026Q2", 2026, 2}, {"2026Q3", 2026, 3}};
    std::string head, eps;
    for (int i = 0; i < 4; ++i) {
        // The first month of the quarter on the same scale: 2026Q2 starts at 24312 + 3 = 24315,
        // which is April, and ends at start + 2.
        const int start = quarters[i].year * 12 + (quarters[i].quarter - 1) * 3;
        // A quarter counts as soon as one of its months lies in the period. From 2026-05-10 to
        // 2026-08-01 is 24316 to 24319: 2026Q1 ends at 24314 and drops out, 2026Q2 ends at 24317
        // and stays, and 2026Q3 starts at 24318 and stays too.
        if (start + 2 < first || start > last) continue;
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", c.eps[i]);
        head += std::string("<th>") + quarters[i].name + "</th>";
        eps += std::string("<td class=\"num\">") + text + "</td>";
    }
    std::string page = Content("period.htm");
    Fill(page, "NAME", c.name);
    Fill(page, "CODE", c.code);
    Fill(page, "INDUSTRY", c.industry);
    // The two dates are shown as they were sent, and only their first seven characters have been
    // looked at, so they are escaped.
    Fill(page, "FROM", Escape(from));
    Fill(page, "TO", Escape(to));
    // No matching quarter leaves both rows empty; a sentence then takes the place of a table
    // without columns.
    Fill(page, "EPSTABLE", head.empty() ? std::string("<p>此區間無季度盈餘資料。</p>")
                                        : "<table><tr>" + head + "</tr><tr>" + eps + "</tr></table>");
    return Html(200, page);
}

std::string WebSite::ComponentsXml(const std::string& appId) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Install App=\"" + Escape(appId) + "\">\n<Modules>\n";
    for (const Component& c : kComponents) {
        // Without an application id the list is still valid XML but has no modules.
        if (appId.empty()) break;
        xml += std::string("<Module>\n<UnInstallKey>") + c.key + "</UnInstallKey>\n<Name>" + c.name + "</Name>\n<Version>" +
               c.version + "</Version>\n<MustRemove>" + std::to_string(c.mustRemove) +
               "</MustRemove>\n<InstantInstall>" + std::to_string(c.instantInstall) + "</InstantInstall>\n";
        // The name in square brackets goes out as written, nothing here replaces it. The package
        // is built in full just for its hash, so the list always describes what a download would
        // send now.
        if (c.file) {
            xml += std::string("<Command>/qn</Command>\n<Path>http://[SORVIK.HTMLSERVER]") + kDownloadFolder + c.file +
                   "</Path>\n<SHA256>" + package::Sha256Hex(ComponentPackage(c.file)) + "</SHA256>\n";
        } else {
            // A component without a file keeps both elements, empty, and has no SHA256 element at
            // all.
            xml += "<Command></Command>\n<Path></Path>\n";
        }
        xml += "</Module>\n";
    }
    return xml + "</Modules>\n</Install>\n";
}

std::string WebSite::ComponentPackage(const std::string& file) {
    // Knows just the one package; any other name gives an empty string. A second component with a
    // file would get its address from the constructor but no content until it is added here.
    return file == kComponents[0].file ? HelpPackage() : std::string();
}

// The values go into the address as they are, with no percent-encoding, so they must not contain
// "&", "+" or "%", which FormValue would read differently.
std::string WebSite::PeriodPath(const std::string& symbol, const std::string& from, const std::string& to) {
    return "/SORVIKWeb/f10/period.aspx?symbol=" + symbol + "&d1=" + from + "&d2=" + to;
}

// The numeric id needs no encoding. This and the two builders below have to agree with the
// addresses registered in the constructor and with the parameter names that the handlers read.
std::string WebSite::NewsDetailPath(int id) { return "/SORVIKWeb/news/detail.aspx?id=" + std::to_string(id); }
std::string WebSite::NoticePath(int id) { return "/SORVIKWeb/notice/notice.aspx?id=" + std::to_string(id); }
std::string WebSite::ProfilePath(const std::string& symbol) { return "/SORVIKWeb/f10/profile.aspx?symbol=" + symbol; }
std::string WebSite::ContentFile(const std::string& name) { return Content(name); }

// The selection panel of the bills deals' chart (c=10) and the filter of
// their list (c=12): the days to maturity, the kinds of paper and the kinds
// of deal to show; "l=CN" asks for the simplified-Chinese texts.
sim::HttpResponse ChequeRatePage(const sim::HttpRequest& req) {
    // FormValue distinguishes upper and lower case, so each parameter is looked up under both
    // spellings, the lower one first.
    std::string a = FormValue(req.query, "a"), c = FormValue(req.query, "c");
    if (a.empty()) a = FormValue(req.query, "A");
    if (c.empty()) c = FormValue(req.query, "C");
    // Anything but these two panels is refused here. The handler for this address sends on all
    // requests that aren't for warrants without looking at them further.
    if ((a != "S" && a != "s") || (c != "10" && c != "12")) return NotFound("此項");
    const bool simplified = FormValue(req.query, "l") == "CN";
    const bool list = c == "12";
    struct Text {
        const char* key;
        const char* tw;
        const char* cn;
    };
    // The keys are the marks of the two content files. Both files are filled from this one table,
    // and a key that a file doesn't use simply finds nothing to replace.
    static constexpr Text kTexts[] = {
        {"TITLE", "票券成交篩選", "票券成交筛选"},
        {"DAYS", "天期", "天期"},
        {"DAYUNIT", "天", "天"},
        {"NOUPPER", "(上限空白：不限)", "(上限空白：不限)"},
        {"KINDS", "票券種類", "票券种类"},
        {"KIND1", "商業本票(CP1)", "商业本票(CP1)"},
        {"KIND2", "商業本票(CP2)", "商业本票(CP2)"},
        {"KIND3", "銀行承兌匯票", "银行承兑汇票"},
        {"KIND4", "可轉讓定存單", "可转让定存单"},
        {"KIND5", "國庫券", "国库券"},
        {"CLASSES", "交易類別", "交易类别"},
        {"CLASS1", "買賣斷", "买卖断"},
        {"CLASS2", "附條件", "附条件"},
        {"APPLY", "套用", "套用"},
        {"DATE", "交易日期", "交易日期"},
        {"SHOW", "顯示", "显示"},
        {"ALLDEALS", "全部成交", "全部成交"},
        {"CANCELLED", "僅列已取消", "仅列已取消"},
    };
    // c=12: the filter of the deals' list (time and sales) with the trading date.
    std::string page = Content(list ? "chequedetail.htm" : "chequerate.htm");
    // The list has a title of its own. It has to be filled before the loop: the mark is gone by
    // the time the table's TITLE comes up, so that entry does nothing.
    if (list) Fill(page, "TITLE", simplified ? "票券成交明细" : "票券成交明細");
    for (const Text& t : kTexts) Fill(page, t.key, simplified ? t.cn : t.tw);
    return Html(200, page);
}

// The source is kept and called for each warrant page, so the page shows the warrants of that
// moment. It is called without the lock, possibly on several requests at once.
void WebSite::SetWarrantSource(WarrantSource source) {
    std::lock_guard<std::mutex> hold(lock_);
    warrants_ = std::move(source);
}

sim::HttpResponse WebSite::WarrantPage(const std::string& c, bool simplified, std::vector<WarrantInfo> warrants) {
    // 19 is the search over both types, 20 shows only puts and 21 only calls.
    if (c != "19" && c != "20" && c != "21") return NotFound("此項");
    struct Text {
        const char* key;
        const char* tw;
        const char* cn;
    };
    static constexpr Text kTexts[] = {
        {"UNDERLYING", "標的", "标的"}, {"KIND", "類型", "类型"},     {"ALL", "全部", "全部"},
        {"CALL", "認購", "认购"},       {"PUT", "認售", "认售"},      {"APPLY", "查詢", "查询"},
        {"CODE", "代碼", "代码"},       {"NAME", "名稱", "名称"},     {"STRIKE", "履約價", "履约价"},
        {"RATIO", "行使比例", "行使比例"}, {"EXPIRY", "到期日", "到期日"},
        {"NONE", "沒有符合條件的權證", "没有符合条件的权证"},
    };
    const char* title = c == "19" ? (simplified ? "权证搜索" : "權證搜尋")
                      : c == "20" ? (simplified ? "认售权证" : "認售權證")
                                  : (simplified ? "认购权证" : "認購權證");
    // Empty for the search page. Otherwise it holds the one type allowed, in the letters that the
    // rows carry as data-t.
    const std::string fixed = c == "20" ? "P" : c == "21" ? "C" : "";
    // Codes are compared as text, so the order follows the characters and not a number. Warrants
    // with equal codes stay in the order in which the source gave them. The list came in by value,
    // so sorting it doesn't touch the caller's.
    std::stable_sort(warrants.begin(), warrants.end(),
                     [](const WarrantInfo& a, const WarrantInfo& b) { return a.code < b.code; });
    std::string rows;
    for (const WarrantInfo& w : warrants) {
        // On a page with a fixed type the other type's rows aren't sent at all.
        if ((fixed == "P" && w.call) || (fixed == "C" && !w.call)) continue;
        char expiry[16];
        // Splits the yyyymmdd number: 20270120 becomes 2027, 1 and 20 and is shown as
        // "2027/01/20".
        std::snprintf(expiry, sizeof expiry, "%04d/%02d/%02d", w.expiry / 10000, w.expiry / 100 % 100, w.expiry % 100);
        const char* kind = w.call ? (simplified ? "认购" : "認購") : (simplified ? "认售" : "認售");
        // The underlying and the type are repeated as data attributes beside the visible cells.
        // All texts of the source are escaped, including the strike and the ratio, which arrive as
        // text.
        rows += "<tr data-u=\"" + Escape(w.underlying) + "\" data-t=\"" + (w.call ? "C" : "P") + "\"><td>" +
                Escape(w.code) + "</td><td>" + Escape(w.name) + "</td><td>" + Escape(w.underlying) + " " +
                Escape(w.underlyingName) + "</td><td>" + kind + "</td><td class=\"n\">" + Escape(w.strike) +
                "</td><td class=\"n\">" + Escape(w.ratio) + "</td><td>" + expiry + "</td></tr>\n";
    }
    std::string page = Content("warrant.htm");
    Fill(page, "TITLE", title);
    Fill(page, "FIXEDKIND", fixed);
    // A display value for the choice of type, which is hidden when the page has only one.
    Fill(page, "KINDSHOWN", fixed.empty() ? "inline" : "none");
    for (const Text& t : kTexts) Fill(page, t.key, simplified ? t.cn : t.tw);
    // Last, so that no text of the market's data is taken for a mark.
    Fill(page, "ROWS", rows);
    return Html(200, page);
}

// Registers the handlers for the site's addresses. Many of them capture this, so the site must
// live as long as the server can still call them, and it must not move.
WebSite::WebSite(sim::HttpServer& server) {
    server.Handle("/SORVIKWeb/style.css", [](const sim::HttpRequest&) {
        return sim::HttpResponse::Text(200, Content("style.css"), "text/css; charset=utf-8");
    });
    // The lambda is there to bind the member function to this site; the notice pages need no state
    // and are registered as plain functions.
    server.Handle("/SORVIKWeb/news/detail.aspx", [this](const sim::HttpRequest& req) { return NewsDetail(req); });
    server.Handle("/SORVIKWeb/notice/notice.aspx", NoticePage);
    server.Handle("/sorviksite/SysNotice.aspx", SystemNoticePage);
    server.Handle("/SORVIKWeb/f10/profile.aspx", [this](const sim::HttpRequest& req) { return Profile(req); });
    server.Handle("/SORVIKWeb/f10/period.aspx", [this](const sim::HttpRequest& req) { return Period(req); });
    server.Handle(kTickPagePath, [this](const sim::HttpRequest& req) { return TickPage(req); });
    // qvv1.aspx: the bills panels (A=S) and the warrant pages (A=R).
    server.Handle(kChequeRatePath, [this](const sim::HttpRequest& req) {
        // The same double lookup as in ChequeRatePage, with the upper case first.
        std::string a = FormValue(req.query, "A"), c = FormValue(req.query, "C");
        if (a.empty()) a = FormValue(req.query, "a");
        if (c.empty()) c = FormValue(req.query, "c");
        if (a != "R" && a != "r") return ChequeRatePage(req);
        // The source is copied under the lock and called after the lock is gone. Called inside, a
        // source that uses the site itself would wait for a mutex its own thread holds, and a slow
        // one would hold up other requests.
        WarrantSource source;
        {
            std::lock_guard<std::mutex> hold(lock_);
            source = warrants_;
        }
        // Without a source the page is still served, just with no rows.
        return WarrantPage(c, FormValue(req.query, "l") == "CN", source ? source() : std::vector<WarrantInfo>());
    });
    server.Handle(kHelpPath, [](const sim::HttpRequest&) { return Html(200, Content("help.htm")); });
    server.Handle(kUserCenterPath, [](const sim::HttpRequest& req) {
        std::string page = Content("usercenter.htm");
        // The name comes from a request header and is therefore escaped; without one the page
        // greets a guest.
        const std::string user = req.Header("UserID");
        Fill(page, "USER", user.empty() ? "訪客" : Escape(user));
        return Html(200, page);
    });
    server.Handle(kBrokerLoginPath, [this](const sim::HttpRequest& req) { return BrokerLogin(req); });
    // The page map and the plain addresses it maps the maker's pages to.
    server.Handle(kPageMapPath, [](const sim::HttpRequest& req) {
        std::string page = Content("pagemap.htm");
        Fill(page, "APP", Escape(FormValue(req.query, "App")));
        return Html(200, page);
    });
    server.Handle(kComponentsPath, [](const sim::HttpRequest& req) {
        // The application id is read from "A" and ends up in the list's App attribute.
        return sim::HttpResponse::Text(200, ComponentsXml(FormValue(req.query, "A")), "text/xml; charset=utf-8");
    });
    for (const Component& c : kComponents) {
        if (!c.file) continue;
        // The handler keeps its own copy of the file name. The package is made when it is asked
        // for and not at registration.
        server.Handle(std::string(kDownloadFolder) + c.file, [file = std::string(c.file)](const sim::HttpRequest&) {
            sim::HttpResponse r = sim::HttpResponse::Text(200, ComponentPackage(file), "application/gzip");
            // The downloader compares the file's time with the one it has.
            r.SetHeader("Last-Modified", "Tue, 15 Dec 2026 08:00:00 GMT");
            return r;
        });
    }
    // The .htm addresses are second names for pages registered above and use the same handlers, so
    // both forms always give the same answer.
    server.Handle("/SORVIKWeb/news/detail.htm", [this](const sim::HttpRequest& req) { return NewsDetail(req); });
    server.Handle("/SORVIKWeb/notice/notice.htm", NoticePage);
    server.Handle("/SORVIKWeb/f10/profile.htm", [this](const sim::HttpRequest& req) { return Profile(req); });
    server.Handle(kNewsTokenPath, [this](const sim::HttpRequest& req) { return NewsToken(req); });
    server.Handle(kNewsEntryPath, [this](const sim::HttpRequest& req) { return NewsEntry(req); });
    const std::string store = kStrategyFolder;
    server.Handle(store + "/token.aspx", [this](const sim::HttpRequest& req) { return StrategyToken(req); });
    // The number tells StrategyPage which page is wanted: 0 to 3 for home, own strategies, one
    // strategy and logout.
    server.Handle(store + "/home.aspx", [this](const sim::HttpRequest& req) { return StrategyPage(req, 0); });
    server.Handle(store + "/my.aspx", [this](const sim::HttpRequest& req) { return StrategyPage(req, 1); });
    server.Handle(store + "/strategy.aspx", [this](const sim::HttpRequest& req) { return StrategyPage(req, 2); });
    server.Handle(store + "/logout.aspx", [this](const sim::HttpRequest& req) { return StrategyPage(req, 3); });
}

// ---- the cloud strategy store -----------------------------------------------------------

void WebSite::SetStrategyStoreKey(std::string key) {
    // The key and the tokens change under one lock. Tokens given out for the earlier key are
    // dropped, so its users have to log in again. An empty key closes the login, as StrategyToken
    // refuses everything then.
    std::lock_guard lk(lock_);
    strategyKey_ = std::move(key);
    strategyTokens_.clear();
}

std::string WebSite::StrategyStoreUrls(const std::string& host) {
    // A list of "name:address" entries separated by semicolons. Addresses hold colons too, so only
    // the first colon of an entry ends the name. {0} marks the place of the token, {1} the user
    // and {2} the application; the last address ends in "id=" so that an id can be put behind it.
    const std::string base = StrategyStoreBase(host);
    return "Token:[SORVIK.STRATEGYSTORE]/token.aspx?uid={1}&app={2};Home:" + base + "/home.aspx?token={0};My:" + base +
           "/my.aspx?token={0};strategy:" + base + "/strategy.aspx?id=";
}

std::string WebSite::StrategyStoreBase(const std::string& host) { return "http://" + host + kStrategyFolder; }

namespace {

// The strategies the store keeps for every user: name, legs, kind.
struct CloudStrategy {
    // The second character is also the group: StrategyPage leaves out those with a "3" there on
    // the user's own page.
    const char* id;
    const char* name;
    const char* legs;
};
constexpr CloudStrategy kCloudStrategies[] = {
    {"S101", "多頭價差", "買進 TXO 買權 低履約價 / 賣出 TXO 買權 高履約價"},
    {"S102", "空頭價差", "買進 TXO 賣權 高履約價 / 賣出 TXO 賣權 低履約價"},
    {"S201", "賣出勒式", "賣出 TXO 價外買權 / 賣出 TXO 價外賣權"},
    {"S301", "買進跨式", "買進 TXO 價平買權 / 買進 TXO 價平賣權"},
};

} // namespace

// The token login: the quote key in the body of a POST, the user and the
// application in the address; a token (new at each login) for the user.
sim::HttpResponse WebSite::StrategyToken(const sim::HttpRequest& req) {
    // Refusals are sent with status 200 as well, and the caller has to look at "Success" to tell
    // them apart.
    auto json = [](const std::string& body) { return sim::HttpResponse::Text(200, body, "application/json; charset=utf-8"); };
    const std::string uid = FormValue(req.query, "uid");
    // The key is a form field of the body, while the user and the application are read from the
    // address.
    const std::string key = FormValue(req.body, "vdkey");
    if (req.method != "POST" || uid.empty() || FormValue(req.query, "app").empty())
        return json("{\"Success\":false,\"Result\":{\"message\":\"bad request\"}}");
    std::random_device random;
    // Made before the lock is taken, so the lock is held only for the check and the entry.
    // Thirty-two hex digits, each from the low four bits of a random number, make 128 bits.
    std::string token;
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) token += kHex[random() & 15];
    {
        // The check and the entry share one lock. If it were released in between,
        // SetStrategyStoreKey could clear the tokens and one made with the earlier key would still
        // be added afterwards.
        std::lock_guard lk(lock_);
        if (strategyKey_.empty() || key != strategyKey_)
            return json("{\"Success\":false,\"Result\":{\"message\":\"key refused\"}}");
        // The token stands for the user in later requests, until its logout or a new key removes
        // it.
        strategyTokens_[token] = uid;
    }
    // Built from the Host header, so the links lead back to the name under which the client
    // reached the site.
    const std::string base = "http://" + req.Header("Host") + kStrategyFolder;
    return json("{\"Success\":true,\"Result\":{\"token\":\"" + token + "\",\"home\":\"" + base +
                "/home.aspx?token=" + token + "\",\"logout\":\"" + base + "/logout.aspx?token=" + token + "\"}}");
}

// 0 the home page, 1 the user's own strategies, 2 one strategy, 3 the logout.
sim::HttpResponse WebSite::StrategyPage(const sim::HttpRequest& req, int kind) {
    const std::string token = FormValue(req.query, "token");
    std::string user;
    {
        // Lookup and removal happen in one step. The name is copied before the erase, because the
        // iterator is invalid after it.
        std::lock_guard lk(lock_);
        auto it = strategyTokens_.find(token);
        if (it != strategyTokens_.end()) user = it->second;
        if (kind == 3 && it != strategyTokens_.end()) strategyTokens_.erase(it);
    }
    // Inserts the title and the body as they are, so callers escape what comes from a user.
    auto page = [](const std::string& title, const std::string& body) {
        return Html(200, "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
                             "</title><link rel=\"stylesheet\" href=\"/SORVIKWeb/style.css\"></head><body><h1>" +
                             title + "</h1>" + body + "</body></html>");
    };
    // Answered ahead of the login check, so this page needs no token; the address in
    // StrategyStoreUrls has only the id.
    if (kind == 2) {
        const std::string id = FormValue(req.query, "id");
        for (const CloudStrategy& s : kCloudStrategies)
            if (id == s.id) return page(s.name, "<p>" + std::string(s.legs) + "</p>");
        return Html(404, "<html><body>no such strategy</body></html>");
    }
    // The token has already been removed above. An unknown or repeated one gets the same answer,
    // so logging out twice does no harm.
    if (kind == 3) return page("雲端策略", "<p>已登出。</p>");
    // The home page and the user's own page need a valid token; a missing, logged-out or dropped
    // one leaves user empty.
    if (user.empty()) return Html(403, "<html><body>請重新登入雲端策略</body></html>");
    std::string rows;
    for (const CloudStrategy& s : kCloudStrategies) {
        // S301 is the one entry with a "3" in second place, so S101, S102 and S201 are left.
        if (kind == 1 && s.id[1] == '3') continue;   // the user keeps the first three
        rows += "<tr><td>" + std::string(s.id) + "</td><td><a href=\"strategy.aspx?id=" + s.id + "\">" + s.name +
                "</a></td><td>" + s.legs + "</td></tr>";
    }
    return page(kind == 0 ? "雲端策略商城" : "我的雲端策略",
                "<p>" + Escape(user) + "</p><table><tr><th>代號</th><th>策略</th><th>組合</th></tr>" + rows + "</table>");
}

// ---- the embedded news site ----------------------------------------------------------

void WebSite::SetNewsEmbedKey(std::string key) {
    // Follows SetStrategyStoreKey: a new key also voids the tokens that are still waiting to be
    // used.
    std::lock_guard lk(lock_);
    newsKey_ = std::move(key);
    newsTokens_.clear();
}

std::string WebSite::NewsEmbedApi(const std::string& host) {
    // A JSON text with two address patterns, in which "%s" marks the place of the application and
    // of the token. The given host appears only in the first field, and it is not escaped for
    // JSON.
    return std::string("{\"NewsEmbed\":\"") + host + "\",\"TokenAPI\":\"http://[SORVIK.NEWSEMBED]" + kNewsTokenPath +
           "?app=%s\",\"TranferWeb\":\"http://[SORVIK.NEWSEMBED]" + kNewsEntryPath + "?token=%s\"}";
}

sim::HttpResponse WebSite::NewsToken(const sim::HttpRequest& req) {
    // Unlike the strategy login, a refusal here has a matching HTTP status: 400 for a malformed
    // request, 403 for a wrong key.
    auto json = [](int status, const std::string& body) {
        return sim::HttpResponse::Text(status, body, "application/json; charset=utf-8");
    };
    if (req.method != "POST" || FormValue(req.query, "app").empty())
        return json(400, "{\"code\":400,\"data\":\"\"}");
    std::random_device random;
    std::string token;
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) token += kHex[random() & 15];
    {
        std::lock_guard lk(lock_);
        // The whole body has to equal the key, with no field name around it. An unset key refuses
        // everyone, where the comparison alone would accept an empty body.
        if (newsKey_.empty() || req.body != newsKey_) return json(403, "{\"code\":403,\"data\":\"\"}");
        // New tokens go to the back, so the front is the oldest; the seventeenth pushes the first
        // one out.
        newsTokens_.push_back(token);
        // A few tokens at a time: the oldest unused one goes.
        if (newsTokens_.size() > 16) newsTokens_.pop_front();
    }
    return json(200, "{\"code\":0,\"data\":\"" + token + "\"}");
}

sim::HttpResponse WebSite::NewsEntry(const sim::HttpRequest& req) {
    // Exchanges a token from NewsToken for the list of articles. A token works once, so loading
    // the same address again ends in the 403 below.
    const std::string token = FormValue(req.query, "token");
    bool ok = false;
    {
        std::lock_guard lk(lock_);
        auto it = std::find(newsTokens_.begin(), newsTokens_.end(), token);
        if (!token.empty() && it != newsTokens_.end()) {
            // Removed under the lock that found it, so two requests with the same token can't both
            // get in.
            newsTokens_.erase(it);
            ok = true;
        }
    }
    if (!ok)
        return Html(403, "<html><head><meta charset=\"utf-8\"><title>新聞專區</title></head><body>"
                         "<p>連結已失效，請由程式的選單重新開啟新聞專區。</p></body></html>");
    std::string rows;
    // Must stay outside the block above: CurrentMarket takes the same mutex, which is not
    // recursive, and would wait for itself.
    const MarketNow market = CurrentMarket();
    // The same date as on the articles' own pages, taken from the index, so the list and the
    // article agree.
    const std::string day =
        figures::DateText(figures::LastClosedDate(*market.exchange, market.exchange->Find("TSE.TW"), market.nowMs));
    // The marks are filled before the escaping, so the company names are escaped along with the
    // title.
    for (const Article& a : Articles())
        rows += "<li><a href=\"" + NewsDetailPath(a.id) + "\">" + Escape(ArticleText(a, a.title, *market.exchange, market.nowMs)) +
                "</a><span class=\"meta\">" + Escape(a.source) + "　" + day + " " + a.time + "</span></li>\n";
    return Html(200, "<html><head><meta charset=\"utf-8\"><title>新聞專區</title>"
                     "<link rel=\"stylesheet\" href=\"/SORVIKWeb/style.css\"></head><body><h1>新聞專區</h1>"
                     "<ul class=\"newslist\">\n" + rows + "</ul>"
                     "<div class=\"foot\">本資訊僅供參考，投資人應自行判斷並承擔風險。</div></body></html>");
}

void WebSite::SetBrokerLogin(std::string id, std::string password) {
    // The id and the password change together under the lock, so a login can't be checked against
    // the id of one pair and the password of the other.
    std::lock_guard lk(lock_);
    loginId_ = std::move(id);
    loginPassword_ = std::move(password);
}

sim::HttpResponse WebSite::BrokerLogin(const sim::HttpRequest& req) const {
    // Any method other than POST just gets the empty form.
    if (req.method != "POST") return Html(200, Content("weblogin.htm"));
    const std::string id = FormValue(req.body, "ID"), password = FormValue(req.body, "PWD");
    bool ok;
    {
        std::lock_guard lk(lock_);
        // Without a configured id no login succeeds, not even one with both fields empty. The
        // values are compared under the lock and only the result is taken out of it.
        ok = !loginId_.empty() && id == loginId_ && password == loginPassword_;
    }
    // A failed login is an ordinary page with status 200; the client has to tell it from the other
    // by its content.
    if (!ok) return Html(200, Content("weblogin_fail.htm"));
    std::string page = Content("weblogin_done.htm");
    // The account is shown masked, as brokers' pages do.
    std::string masked = id.size() > 4 ? id.substr(0, 3) + std::string(id.size() - 5, '*') + id.substr(id.size() - 2) : id;
    // Keeps the first three and the last two characters and the length: "A123456789" becomes
    // "A12", five stars and "89". Ids of up to four characters are left whole, as their size minus
    // 5 would wrap around to a huge count. Escaping comes last, so the mask works on real
    // characters and not on entities.
    Fill(page, "WHO", Escape(masked));
    return Html(200, page);
}

} // namespace simweb
