// The information pages of a symbol that tick panes show beside the quotes
// (company data, revenue, dividends, institutional trading, margin, broker
// branches, announcements and more), one page kind each. The figures are
// the simulated market's: drawn from a generator seeded by the symbol and
// the page kind, so a page always shows the same data for the same symbol.
#include "simweb/tickpages.h"

#include "figures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace simweb {
namespace {

// The trading days of the pages' symbol up to its last closed day, newest
// first, as "yyyy/mm/dd"; set for the page being made.
struct Calendar {
    // Borrowed from the caller of TickPageBody; null means that no page is being made on this
    // thread, and TradingDays then returns nothing.
    const sim::Exchange* ex = nullptr;
    int index = -1;
    // A yyyymmdd number such as 20261229, so the year is last / 10000 and the month last / 100 %
    // 100.
    int last = 0;
};
// One copy for each thread, so pages made at the same time on different threads don't see each
// other's symbol. TickPageBody fills it before it calls a page function and clears it on the way
// out; a page function called from elsewhere would find it empty.
thread_local Calendar g_calendar;

// The order comes from DaysBack, newest first, and the page functions lean on it: Margin walks its
// balances back in time along this list, and Brokers takes the first entry as the day of its
// figures.
std::vector<std::string> TradingDays(int count) {
    std::vector<std::string> out;
    if (!g_calendar.ex) return out;
    for (int d : figures::DaysBack(*g_calendar.ex, g_calendar.index, g_calendar.last, count))
        out.push_back(figures::DateText(d));
    return out;
}

// The months before the last trading day's month, newest first.
std::vector<std::string> Months(int count) {
    std::vector<std::string> out;
    // With last = 20261229 this gives y = 2026 and m = 11, since the month of the last trading day
    // itself is left out. In January m becomes 0, and the test below turns it into December of the
    // year before.
    int y = g_calendar.last / 10000, m = g_calendar.last / 100 % 100 - 1;
    if (m == 0) {
        m = 12;
        --y;
    }
    for (int i = 0; i < count; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%04d/%02d", y, m);
        out.push_back(text);
        // Stepping back from January wraps in the same way: after "2026/01" comes "2025/12".
        if (--m == 0) {
            m = 12;
            --y;
        }
    }
    return out;
}

// Starts at a fixed quarter and does not follow the calendar: Quarters(4) is 2026Q3, 2026Q2,
// 2026Q1, 2025Q4. WebSite::Profile and WebSite::Period name the same four quarters in their own
// tables, oldest first, so a change here has to be made there too.
std::vector<std::string> Quarters(int count) {
    std::vector<std::string> out;
    int y = 2026, q = 3;
    for (int i = 0; i < count; ++i) {
        out.push_back(std::to_string(y) + "Q" + std::to_string(q));
        if (--q == 0) {
            q = 4;
            --y;
        }
    }
    return out;
}

// Also fixed rather than taken from the calendar: Years(3) is 2025, 2024, 2023.
std::vector<std::string> Years(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(std::to_string(2025 - i));
    return out;
}

// A small deterministic generator (SplitMix64) seeded by the symbol and kind.
class Draw {
public:
    // Folds the symbol in byte by byte, xor first and then multiply, so the order of the
    // characters counts and "2330.TW" seeds differently from "2330". The cast to unsigned char
    // keeps bytes above 127 from being sign-extended. The kind is multiplied by an odd constant,
    // so two kinds of the same symbol can't start from the same state.
    Draw(std::string_view symbol, int kind) {
        uint64_t h = 1469598103934665603ull;
        for (char c : symbol) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        state_ = h ^ (static_cast<uint64_t>(kind) * 0x9E3779B97F4A7C15ull);
    }
    // Each call moves the state on by one step, so a value depends on how many draws came before
    // it. Adding, removing or moving a draw in a page function changes the figures that are drawn
    // after it.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number in [lo, hi].
    long long Int(long long lo, long long hi) {
        // Both ends can come out: Int(-3, 5) has a width of 9, the remainder is 0 to 8 and the
        // result -3 to 5. hi must not be below lo, because hi = lo - 1 would make the width zero.
        return lo + static_cast<long long>(Next() % static_cast<uint64_t>(hi - lo + 1));
    }
    // A number in [lo, hi] with two decimals.
    double Fixed(double lo, double hi) { return static_cast<double>(Int(static_cast<long long>(lo * 100), static_cast<long long>(hi * 100))) / 100.0; }

private:
    uint64_t state_;
};

// Takes the sign off first so that only digits are counted for the grouping, then puts it back in
// front: -1234567 becomes "-1,234,567".
std::string Grouped(long long v) {
    const bool negative = v < 0;
    std::string digits = std::to_string(negative ? -v : v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three. The test on i
        // keeps it from the very front, where "123" would otherwise become ",123".
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string Decimal(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// A signed value coloured as the market reads it: rising red, falling green.
std::string Signed(const std::string& text, double v) {
    // The class follows v and not the text, so 0.004 shown as "0.00" still counts as rising. Zero
    // gets no colour class. The text goes in as it stands, so callers pass text that is already
    // fit for HTML.
    if (v > 0) return "<td class=\"n up\">" + text + "</td>";
    if (v < 0) return "<td class=\"n down\">" + text + "</td>";
    return "<td class=\"n\">" + text + "</td>";
}

// Like Signed, both cell helpers insert the text unescaped. The classes tie in with the style
// sheet in PageHtml: "n" cells are aligned right, "t" cells left.
std::string Cell(const std::string& text) { return "<td class=\"n\">" + text + "</td>"; }
std::string TextCell(const std::string& text) { return "<td class=\"t\">" + text + "</td>"; }

std::string Head(const std::vector<std::string>& heads) {
    std::string row = "<tr>";
    for (const std::string& h : heads) row += "<th>" + h + "</th>";
    return row + "</tr>\n";
}

// Made-up securities firms and branches, as the exchange's dealers are.
const char* const kBrokers[] = {"大安-總公司", "信義-松山", "中山-南京", "松山-民生", "南港-經貿",
                                "士林-天母",   "北投-石牌", "內湖-瑞光", "萬華-西門", "文山-景美"};

// What a page function hands to PageHtml: the title as plain text and the body as a finished HTML
// fragment. Most of the functions assign body first and append to it afterwards, so nothing put
// there before the call is kept.
struct Page {
    std::string title;
    std::string body;
};

// The institutional investors' net trades of the last twelve trading days
// (board lots) and the foreign investors' holding ratio.
void Institutional(Page& p) {
    // Takes no Draw, because the figures come from the figures module and must agree with the
    // quote service's series for the same days.
    p.title = "法人進出";
    p.body = "<table>" + Head({"日期", "外資", "投信", "自營商", "合計", "外資持股%"});
    const Calendar& c = g_calendar;
    // an index's investors trade amounts of its members, in hundred millions
    const bool index = c.ex->At(c.index).kind == sim::Kind::Index;
    for (const figures::Institutional& r :
         figures::InstitutionalDays(*c.ex, c.index, figures::DaysBack(*c.ex, c.index, c.last, 12))) {
        // Each figure is rounded before the sum is taken, so the total always matches the cells
        // beside it: three values of 1.4 show as 1, 1, 1 with a total of 3, where rounding their
        // sum of 4.2 would show 4.
        const long long a = std::llround(r.foreign), b = std::llround(r.trust), d = std::llround(r.dealer);
        const long long sum = a + b + d;
        p.body += "<tr>" + TextCell(figures::DateText(r.date)) + Signed(Grouped(a), double(a)) +
                  Signed(Grouped(b), double(b)) + Signed(Grouped(d), double(d)) + Signed(Grouped(sum), double(sum)) +
                  Cell(index ? std::string("--") : Decimal(r.foreignHolding)) + "</tr>\n";
    }
    p.body += std::string("</table><p class=\"small\">單位：") + (index ? "億元" : "張") + "</p>";
}

void Margin(Draw& g, Page& p) {
    p.title = "融資融券";
    p.body = "<table>" + Head({"日期", "融資買進", "融資賣出", "融資餘額", "融券賣出", "融券買進", "融券餘額", "券資比%"});
    // The two balances are those at the end of the newest day, the first row shown. Older rows are
    // worked out from them.
    long long loan = g.Int(2000, 60000), shortSale = g.Int(100, 6000);
    for (const std::string& day : TradingDays(12)) {
        // The declarators are initialised from left to right, which fixes the order of the four
        // draws.
        const long long buy = g.Int(100, 4000), sell = g.Int(100, 4000), sold = g.Int(10, 900), back = g.Int(10, 900);
        p.body += "<tr>" + TextCell(day) + Cell(Grouped(buy)) + Cell(Grouped(sell)) + Cell(Grouped(loan)) +
                  Cell(Grouped(sold)) + Cell(Grouped(back)) + Cell(Grouped(shortSale)) +
                  Cell(Decimal(loan ? 100.0 * double(shortSale) / double(loan) : 0.0)) + "</tr>\n";
        // The rows run back in time, so the day's trades are undone to reach the balance of the
        // day before. With a balance of 10,000, 500 bought and 300 sold, the next row shows 9,800,
        // and 9,800 + 500 - 300 is 10,000 again. The balance is held at 0 when undoing would take
        // it below.
        loan = std::max(0ll, loan - buy + sell);
        // A short sale adds to this balance and a buy-back reduces it, so here the sold lots are
        // taken off and the bought ones put back: 1,000 with 200 sold and 50 bought leaves 850 for
        // the day before.
        shortSale = std::max(0ll, shortSale - sold + back);
    }
    p.body += "</table><p class=\"small\">單位：張</p>";
}

void Revenue(Draw& g, Page& p) {
    p.title = "營收資訊";
    p.body = "<table>" + Head({"年月", "營收", "月增率%", "去年同期", "年增率%", "累計營收", "累計年增率%"});
    // Twelve months shown; the year's sums start in January, so the months
    // back to the January before the first row are drawn too.
    constexpr int kShown = 12, kDrawn = 23;
    // One base for the whole page; each month lies between 85% and 115% of it, which keeps the
    // series around a steady level.
    const long long base = g.Int(800, 250000);
    std::vector<long long> values, lastYear;
    for (int i = 0; i <= kDrawn; ++i) {
        values.push_back(base * g.Int(85, 115) / 100);
        // The figure of a year earlier is drawn as 82% to 120% of this month's value. It is not
        // looked up in values.
        lastYear.push_back(values.back() * g.Int(82, 120) / 100);
    }
    // Newest first, so months[i], values[i] and lastYear[i] belong together and i + 1 is the month
    // before. The longest reach is with 2026/11 as the newest month: the last row shown, index 11,
    // is 2025/12, and its January is index 22, the last of the 23 names.
    const std::vector<std::string> months = Months(kDrawn);
    long long cumulative = 0, cumulativeLast = 0;
    std::vector<std::string> rows;
    // Goes from the oldest month to the newest so that the yearly sums can build up on the way.
    for (int i = kDrawn - 1; i >= 0; --i) {
        const size_t at = static_cast<size_t>(i);
        // The part after "yyyy/" is the month, so both sums start again in January, before that
        // month's own value is added.
        if (months[at].substr(5) == "01") cumulative = cumulativeLast = 0;
        cumulative += values[at];
        cumulativeLast += lastYear[at];
        // Must come after the sums: the months that aren't shown still count towards the running
        // total of the first ones that are.
        if (i >= kShown) continue;
        const long long now = values[at], before = values[at + 1];
        const double mom = before ? 100.0 * double(now - before) / double(before) : 0;
        const double yoy = lastYear[at] ? 100.0 * double(now - lastYear[at]) / double(lastYear[at]) : 0;
        const double cyoy = cumulativeLast ? 100.0 * double(cumulative - cumulativeLast) / double(cumulativeLast) : 0;
        // The loop runs oldest first and the table newest first, so each row is put in front of
        // the earlier ones.
        rows.insert(rows.begin(), "<tr>" + TextCell(months[at]) + Cell(Grouped(now)) + Signed(Decimal(mom), mom) +
                                      Cell(Grouped(lastYear[at])) + Signed(Decimal(yoy), yoy) +
                                      Cell(Grouped(cumulative)) + Signed(Decimal(cyoy), cyoy) + "</tr>\n");
    }
    for (const std::string& r : rows) p.body += r;
    p.body += "</table><p class=\"small\">單位：百萬元</p>";
}

void Dividends(Draw& g, Page& p) {
    p.title = "股利資訊";
    p.body = "<table>" + Head({"年度", "現金股利", "盈餘配股", "公積配股", "股利合計", "除息日", "殖利率%"});
    for (const std::string& year : Years(6)) {
        // Not every year has a stock dividend: Int(0, 3) is 0 in about one year of four. The part
        // paid from reserves follows the same pattern with one in six.
        const double cash = g.Fixed(0, 12), stock = g.Int(0, 3) == 0 ? g.Fixed(0, 1.5) : 0.0;
        const double reserve = g.Int(0, 5) == 0 ? g.Fixed(0, 0.5) : 0.0;
        char exDate[32];
        // The dividend of a year is paid in the next one, so the row for 2025 gets a date from
        // June to September 2026. Days stop at 28, which every month has.
        std::snprintf(exDate, sizeof exDate, "%d/%02d/%02d", std::atoi(year.c_str()) + 1, int(g.Int(6, 9)),
                      int(g.Int(1, 28)));
        p.body += "<tr>" + TextCell(year) + Cell(Decimal(cash)) + Cell(Decimal(stock)) + Cell(Decimal(reserve)) +
                  Cell(Decimal(cash + stock + reserve)) + TextCell(exDate) + Cell(Decimal(g.Fixed(0.5, 7.5))) +
                  "</tr>\n";
    }
    p.body += "</table><p class=\"small\">單位：元</p>";
}

// Items down, the last four quarters across (millions of dollars).
void ItemsByQuarter(Draw& g, Page& p, const char* title, const std::vector<const char*>& items, long long scale) {
    p.title = title;
    std::vector<std::string> heads{"項目"};
    for (const std::string& q : Quarters(4)) heads.push_back(q);
    p.body = "<table>" + Head(heads);
    // A scale of 900000 gives a base between 225,000 and 900,000 that all rows of the page share.
    const long long base = g.Int(scale / 4, scale);
    for (const char* item : items) {
        p.body += "<tr>" + TextCell(item);
        // Drawn once for each item, so its four quarters stay within 10% of one level. With a base
        // of 400,000 and a share of 50 the level is 200,000, and a quarter drawn at 95 shows
        // 190,000.
        const long long share = g.Int(5, 100);
        for (int q = 0; q < 4; ++q) p.body += Cell(Grouped(base * share / 100 * g.Int(90, 110) / 100));
        p.body += "</tr>\n";
    }
    p.body += "</table><p class=\"small\">單位：百萬元</p>";
}

void Income(Draw& g, Page& p) {
    p.title = "損益資訊";
    std::vector<std::string> heads{"項目"};
    for (const std::string& q : Quarters(4)) heads.push_back(q);
    p.body = "<table>" + Head(heads);
    std::vector<long long> revenue, gross, operating, pretax, net;
    for (int q = 0; q < 4; ++q) {
        // Each quarter is a chain in which every figure builds on the one before. Revenue of
        // 100,000 with a 40% margin leaves 40,000 gross; half of that, 20,000, is operating
        // profit; other income of 2% of revenue makes 22,000 before tax, and 80% of it, 17,600, is
        // the net figure.
        const long long r = g.Int(2000, 700000);
        const long long gr = r * g.Int(10, 60) / 100;
        const long long op = gr * g.Int(20, 80) / 100;
        // The other income can be negative, down to -3% of revenue, so a quarter with a thin
        // operating profit can end in a loss. The later rows are coloured by sign for that reason.
        const long long pt = op + r * g.Int(-3, 5) / 100;
        revenue.push_back(r);
        gross.push_back(gr);
        operating.push_back(op);
        pretax.push_back(pt);
        net.push_back(pt * 80 / 100);
    }
    // Writes one item across the four quarters. The callback gets the quarter's index and may
    // combine several vectors, so costs and expenses are differences of stored figures and the
    // statement adds up from top to bottom.
    auto row = [&](const char* name, auto&& value, bool coloured) {
        p.body += "<tr>" + TextCell(name);
        for (int q = 0; q < 4; ++q) {
            const long long v = value(q);
            p.body += coloured ? Signed(Grouped(v), double(v)) : Cell(Grouped(v));
        }
        p.body += "</tr>\n";
    };
    row("營業收入", [&](int q) { return revenue[size_t(q)]; }, false);
    row("營業成本", [&](int q) { return revenue[size_t(q)] - gross[size_t(q)]; }, false);
    row("營業毛利", [&](int q) { return gross[size_t(q)]; }, false);
    row("營業費用", [&](int q) { return gross[size_t(q)] - operating[size_t(q)]; }, false);
    row("營業利益", [&](int q) { return operating[size_t(q)]; }, true);
    row("業外收支", [&](int q) { return pretax[size_t(q)] - operating[size_t(q)]; }, true);
    row("稅前淨利", [&](int q) { return pretax[size_t(q)]; }, true);
    row("稅後淨利", [&](int q) { return net[size_t(q)]; }, true);
    p.body += "</table><p class=\"small\">單位：百萬元</p>";
}

void Ratios(Draw& g, Page& p) {
    p.title = "財務比率";
    p.body = "<table>" + Head({"季別", "毛利率%", "營業利益率%", "稅後淨利率%", "ROE%", "ROA%", "負債比率%", "流動比率%"});
    for (const std::string& q : Quarters(8)) {
        // Initialised from left to right, so op can use gross and net can use op. Both factors are
        // below 1, which keeps gross above op and op above net: 40 with factors 0.5 and 0.8 gives
        // 20 and 16.
        const double gross = g.Fixed(8, 60), op = gross * g.Fixed(0.2, 0.8), net = op * g.Fixed(0.6, 0.95);
        p.body += "<tr>" + TextCell(q) + Cell(Decimal(gross)) + Cell(Decimal(op)) + Cell(Decimal(net)) +
                  Cell(Decimal(g.Fixed(1, 9))) + Cell(Decimal(g.Fixed(0.5, 5))) + Cell(Decimal(g.Fixed(15, 70))) +
                  Cell(Decimal(g.Fixed(90, 380))) + "</tr>\n";
    }
    p.body += "</table>";
}

void Directors(Draw& g, Page& p) {
    p.title = "董監持股";
    p.body = "<table>" + Head({"職稱", "持股張數", "持股比例%", "質押張數", "質押比例%"});
    const char* titles[] = {"董事長", "副董事長", "董事", "董事", "董事", "獨立董事", "獨立董事", "獨立董事"};
    long long total = 0;
    for (const char* t : titles) {
        // About one holder in four has pledged shares, between 5% and 60% of what is held, so the
        // pledged lots never exceed the holding.
        const long long held = g.Int(0, 60000), pledged = g.Int(0, 3) == 0 ? held * g.Int(5, 60) / 100 : 0;
        total += held;
        // The holding ratio is a draw of its own, while the pledge ratio is worked out from the
        // two lot figures and shows 0.00 for a holder with nothing.
        p.body += "<tr>" + TextCell(t) + Cell(Grouped(held)) + Cell(Decimal(g.Fixed(0, 6))) + Cell(Grouped(pledged)) +
                  Cell(Decimal(held ? 100.0 * double(pledged) / double(held) : 0.0)) + "</tr>\n";
    }
    p.body += "<tr>" + TextCell("合計") + Cell(Grouped(total)) + Cell("") + Cell("") + Cell("") + "</tr>\n";
    p.body += "</table><p class=\"small\">資料月份：2026/11</p>";
}

// The brokers' buying and selling of the day, as two ranked tables.
void Brokers(Draw& g, Page& p, const char* title) {
    // Serves three page kinds that differ only in the title passed in and in the seed, which
    // includes the kind; so their figures differ for the same symbol.
    p.title = title;
    struct Row {
        const char* name;
        long long buy, sell;
    };
    std::vector<Row> rows;
    // The braces evaluate their parts from left to right, so the buy figure is drawn before the
    // sell figure.
    for (const char* name : kBrokers) rows.push_back({name, g.Int(50, 9000), g.Int(50, 9000)});
    std::vector<Row> buyers, sellers;
    // Each firm lands in exactly one of the two tables. A firm that bought as much as it sold goes
    // with the buyers, where its net of 0 has no colour.
    for (const Row& r : rows) (r.buy >= r.sell ? buyers : sellers).push_back(r);
    // Compares the size of the net without its sign, so one rule puts the largest net buyer and
    // the largest net seller at the top of their tables.
    auto byNet = [](const Row& a, const Row& b) { return std::llabs(a.buy - a.sell) > std::llabs(b.buy - b.sell); };
    std::sort(buyers.begin(), buyers.end(), byNet);
    std::sort(sellers.begin(), sellers.end(), byNet);
    auto table = [&](const char* caption, const std::vector<Row>& list) {
        p.body += "<h2 class=\"caption\">" + std::string(caption) + "</h2><table>" + Head({"券商", "買進", "賣出", "買賣超"});
        for (const Row& r : list) {
            const long long net = r.buy - r.sell;
            p.body += "<tr>" + TextCell(r.name) + Cell(Grouped(r.buy)) + Cell(Grouped(r.sell)) +
                      Signed(Grouped(net), double(net)) + "</tr>\n";
        }
        p.body += "</table>";
    };
    // Has to stand before the two calls below, because it assigns the body while they append to
    // it.
    p.body = "<p class=\"small\">" + TradingDays(1)[0] + "　單位：張</p>";
    table("買超券商", buyers);
    table("賣超券商", sellers);
}

void Announcements(Draw& g, Page& p) {
    p.title = "重大公告";
    const char* items[] = {"公告本公司董事會決議發放現金股利", "公告本公司受邀參加法人說明會",
                           "公告本公司十一月份營業收入",       "澄清媒體報導",
                           "公告本公司代子公司取得機器設備",   "公告本公司董事會決議召開股東常會",
                           "公告本公司財務報告經董事會通過",   "公告本公司取得使用權資產"};
    p.body = "<table>" + Head({"日期", "主旨"});
    const std::vector<std::string> days = TradingDays(30);
    size_t at = 0;
    for (const char* item : items) {
        // Moves one to four trading days back for each item, so the list runs from newer to older
        // and no two neighbours share a day until the limit is reached. Eight items can ask for as
        // many as 32 steps while 30 days end at index 29, hence the min.
        at = std::min(days.size() - 1, at + static_cast<size_t>(g.Int(1, 4)));
        p.body += "<tr>" + TextCell(days[at]) + TextCell(item) + "</tr>\n";
    }
    p.body += "</table>";
}

// The technical indicators of the last twelve trading days over the daily
// bars, as the K-line chart computes them with its default parameters.
void Indicators(Page& p) {
    p.title = "技術指標";
    p.body = "<table>" + Head({"日期", "RSI(6)", "RSI(12)", "K(9)", "D(9)", "DIF", "MACD", "乖離率(10)%"});
    const Calendar& c = g_calendar;
    // Like Institutional, this page has no draws; the rows are worked out from the daily bars.
    // RSI, K and D move between 0 and 100 and stay plain, while DIF, MACD and the bias can change
    // sign and are coloured by it.
    for (const figures::Indicators& r : figures::IndicatorDays(*c.ex, c.index, c.last, 12)) {
        p.body += "<tr>" + TextCell(figures::DateText(r.date)) + Cell(Decimal(r.rsi6)) + Cell(Decimal(r.rsi12)) +
                  Cell(Decimal(r.k)) + Cell(Decimal(r.d)) + Signed(Decimal(r.dif), r.dif) +
                  Signed(Decimal(r.macd), r.macd) + Signed(Decimal(r.bias10), r.bias10) + "</tr>\n";
    }
    p.body += "</table>";
}

void Warrants(Draw& g, Page& p, std::string_view code) {
    p.title = "權證資訊";
    p.body = "<table>" + Head({"權證代號", "類別", "發行券商", "到期日", "行使比例", "剩餘天數", "流通在外%"});
    // The issuer is picked with an index from 0 to 6, so the upper bound in that draw has to
    // change along with this list.
    const char* issuers[] = {"大安", "信義", "中山", "松山", "南港", "士林", "北投"};
    for (int i = 0; i < 8; ++i) {
        char id[32], due[32];
        // Even rows are calls with codes that start with 03, odd rows are puts that start with 07
        // and get a "P" at the end, so a drawn 1234 gives "031234" or "071234P".
        std::snprintf(id, sizeof id, "%02d%04d", i % 2 ? 7 : 3, int(g.Int(0, 9999)));
        const int days = static_cast<int>(g.Int(20, 360));
        std::snprintf(due, sizeof due, "%d/%02d/%02d", days > 12 ? 2027 : 2026, int(g.Int(1, 12)), int(g.Int(1, 28)));
        p.body += "<tr>" + TextCell(id + std::string(i % 2 ? "P" : "")) + TextCell(i % 2 ? "認售" : "認購") +
                  TextCell(issuers[g.Int(0, 6)]) + TextCell(due) + Cell(Decimal(g.Fixed(0.01, 0.2))) +
                  Cell(std::to_string(days)) + Cell(Decimal(g.Fixed(0, 80))) + "</tr>\n";
    }
    p.body += "</table><p class=\"small\">標的：" + std::string(code) + "</p>";
}

void Futures(Draw& g, Page& p, std::string_view code) {
    p.title = "期貨資訊";
    p.body = "<table>" + Head({"契約月份", "成交量", "未平倉量", "未平倉增減", "到期日"});
    // Runs in step with dues: the same index gives a contract month and its last day, so both
    // lists and the loop's limit of 5 have to change together.
    const char* months[] = {"2026/12", "2027/01", "2027/03", "2027/06", "2027/09"};
    const char* dues[] = {"2026/12/16", "2027/01/20", "2027/03/17", "2027/06/16", "2027/09/15"};
    for (int i = 0; i < 5; ++i) {
        // Dividing by the row's number makes later contracts thinner: the volume can reach 20,000
        // in the first row but only 4,000 in the fifth.
        const long long change = g.Int(-800, 800) / (i + 1);
        p.body += "<tr>" + TextCell(months[i]) + Cell(Grouped(g.Int(0, 20000) / (i + 1))) +
                  Cell(Grouped(g.Int(0, 40000) / (i + 1))) + Signed(Grouped(change), double(change)) +
                  TextCell(dues[i]) + "</tr>\n";
    }
    p.body += "</table><p class=\"small\">股票期貨標的：" + std::string(code) + "　單位：口</p>";
}

void Options(Draw& g, Page& p, std::string_view code) {
    p.title = "選擇權資訊";
    p.body = "<table>" + Head({"契約月份", "買權成交量", "賣權成交量", "買權未平倉", "賣權未平倉", "P/C比%"});
    const char* months[] = {"2027/01", "2027/02", "2027/03", "2027/06"};
    for (int i = 0; i < 4; ++i) {
        // Drawn ahead of the row because each value is used twice, in its own cell and in the
        // put/call ratio. That ratio is one of open interest, not volume: 300 puts against 400
        // calls shows 75.00.
        const long long callOi = g.Int(10, 9000) / (i + 1), putOi = g.Int(10, 9000) / (i + 1);
        p.body += "<tr>" + TextCell(months[i]) + Cell(Grouped(g.Int(0, 5000) / (i + 1))) +
                  Cell(Grouped(g.Int(0, 5000) / (i + 1))) + Cell(Grouped(callOi)) + Cell(Grouped(putOi)) +
                  Cell(Decimal(callOi ? 100.0 * double(putOi) / double(callOi) : 0.0)) + "</tr>\n";
    }
    p.body += "</table><p class=\"small\">股票選擇權標的：" + std::string(code) + "　單位：口</p>";
}

void Industry(Draw& g, Page& p) {
    p.title = "產業資訊";
    p.body = "<table>" + Head({"日期", "類股成交值(億)", "占大盤比重%", "上漲家數", "下跌家數", "平盤家數"});
    for (const std::string& day : TradingDays(12)) {
        const long long up = g.Int(0, 40), down = g.Int(0, 40);
        p.body += "<tr>" + TextCell(day) + Cell(Decimal(g.Fixed(5, 1800))) + Cell(Decimal(g.Fixed(0.3, 45))) +
                  "<td class=\"n up\">" + std::to_string(up) + "</td><td class=\"n down\">" + std::to_string(down) +
                  "</td>" + Cell(std::to_string(g.Int(0, 12))) + "</tr>\n";
    }
    p.body += "</table>";
}

// Puts the shell around a page's fragment: title, basic styles, an empty element for the host's
// style sheet, the body and the script that talks to the host. The title and body are inserted as
// they are.
std::string PageHtml(const Page& page, std::string_view symbol) {
    // The host's colour scheme comes in as a style sheet ("CSSTYPE") and
    // again whenever the host's colours or font size change (OnSetCSS).
    std::string out =
        "<html><head><meta charset=\"utf-8\"><title>" + page.title +
        "</title><style>body{margin:4px}table{border-collapse:collapse;width:100%}"
        "th{font-weight:normal;text-align:right;padding:1px 6px;border-bottom:1px solid rgba(128,128,128,.5);opacity:.8}"
        "th:first-child{text-align:left}td{padding:1px 6px;border-bottom:1px solid rgba(128,128,128,.25)}"
        "td.n{text-align:right;white-space:nowrap}td.t{text-align:left;white-space:nowrap}"
        "table.kv th{text-align:left}h2{font-size:inherit;font-weight:normal;margin:6px 0 2px 0}p.small{margin:2px 0}</style></head>\n"
        "<body><div id=\"hostcss\"></div>\n";
    out += page.body;
    // The script comes after the hostcss element because it runs at once and looks that element
    // up. Each part has its own try, so the page still shows where window.external is absent. The
    // symbol is written raw into a quoted script string and so must not hold quotes or
    // backslashes; WebSite::TickPage lets through only letters, digits, dots, underscores and
    // hyphens.
    out += "\n<script>\nfunction OnSetCSS(){try{var css=window.external.GetEnvValue('CSSTYPE','','');"
           "if(css)document.getElementById('hostcss').innerHTML=css;}catch(e){}}\n"
           "OnSetCSS();\ntry{window.external.SetPageInfo(location.href,document.title);"
           "window.external.SetPageContext('TW','" +
           std::string(symbol) + "','');}catch(e){}\n</script></body></html>";
    return out;
}

} // namespace

// Returns the whole HTML page, or an empty string for an unknown symbol, an unknown kind, or a
// company page (3 and 11) of an instrument without company facts. WebSite::TickPage answers 404
// for the empty string.
std::string TickPageBody(int kind, const std::string& symbol, const sim::Exchange& ex, int64_t nowMs) {
    const int index = ex.Find(symbol);
    if (index < 0) return {};
    const std::string code = ex.At(index).code;
    // Sets the thread's calendar for this call and clears it in the destructor, so each of the
    // returns below leaves no pointer to ex behind. It must stay ahead of the switch, as the page
    // functions read the calendar.
    struct Scope {
        explicit Scope(const Calendar& c) { g_calendar = c; }
        ~Scope() { g_calendar = {}; }
    } scope(Calendar{&ex, index, figures::LastClosedDate(ex, index, nowMs)});
    // Seeded with the symbol as asked for, not with the shorter code, so the suffix counts in the
    // seed.
    Draw g(symbol, kind);
    Page p;
    figures::Company company;
    // Not a reason to stop yet: an index has no company facts but still has the other pages. Only
    // the two company kinds below refuse when this is false.
    const bool known = figures::CompanyOf(ex, index, &company);
    char capital[32];
    std::snprintf(capital, sizeof capital, "%.2f", company.capital);
    switch (kind) {
    case 3:
    case 11: {
        if (!known) return {};
        p.title = kind == 3 ? "公司基本資料" : "基本資訊";
        p.body = "<table class=\"kv\">";
        if (kind == 3) {
            p.body += "<tr><th>公司名稱</th>" + TextCell(company.fullName) + "<th>產業類別</th>" +
                      TextCell(company.industry) + "</tr>\n<tr><th>董事長</th>" + TextCell(company.chair) +
                      "<th>成立日期</th>" + TextCell(company.founded) + "</tr>\n<tr><th>實收資本額(億)</th>" +
                      Cell(capital) + "<th>上市日期</th>" + TextCell(company.listed) +
                      "</tr>\n<tr><th>公司地址</th><td class=\"t\" colspan=\"3\">" + company.address +
                      "</td></tr>\n</table><h2 class=\"caption\">主要業務</h2><p>" + company.business + "</p>";
        } else {
            // Price ratios at the last close.
            const sim::DailyBar last = ex.Daily(index, g_calendar.last);
            // Bar prices are scaled by a power of ten: with 2 decimals a stored 10350 is 103.50. A
            // bar with date 0 means there is no bar, and the close of 0 then turns the price
            // ratios below into "--".
            const double close = last.date ? last.close / std::pow(10.0, ex.At(index).decimals) : 0.0;
            const double eps = company.EpsTotal();
            // Works back from a drawn price-to-book ratio: a close of 100 and a draw of 2.5 give a
            // book value of 40, and the cell shows 100 / 40 = 2.50. The floor of 1.0 keeps the
            // divisor above zero, also when there is no close.
            const double book = std::max(1.0, close / g.Fixed(0.8, 4.0));
            // The price-earnings ratio needs a profit as well as a price, so a loss over the four
            // quarters shows "--". The cash yield takes 60% of the earnings as paid out: 5.00
            // earned at a price of 100 gives a ratio of 20.00 and a yield of 3.00.
            p.body += "<tr><th>股票名稱</th>" + TextCell(company.name + "(" + code + ")") + "<th>產業類別</th>" +
                      TextCell(company.industry) + "</tr>\n<tr><th>實收資本額(億)</th>" + Cell(capital) +
                      "<th>本益比</th>" + Cell(eps > 0 && close > 0 ? Decimal(close / eps) : std::string("--")) +
                      "</tr>\n<tr><th>每股淨值(元)</th>" + Cell(Decimal(book)) + "<th>股價淨值比</th>" +
                      Cell(close > 0 ? Decimal(close / book) : std::string("--")) +
                      "</tr>\n<tr><th>近四季每股盈餘(元)</th>" + Cell(Decimal(eps)) + "<th>現金殖利率%</th>" +
                      Cell(close > 0 ? Decimal(eps * 0.6 / close * 100) : std::string("--")) + "</tr>\n</table>";
        }
        break;
    }
    case 4:
        ItemsByQuarter(g, p, "財務資料",
                       {"現金及約當現金", "應收帳款", "存貨", "流動資產", "不動產廠房及設備", "資產總額", "流動負債",
                        "負債總額", "股東權益"},
                       900000);
        break;
    case 41: Revenue(g, p); break;
    case 5: Dividends(g, p); break;
    case 7: Institutional(p); break;
    case 8: Margin(g, p); break;
    case 10: Brokers(g, p, "主力進出"); break;
    case 12: Directors(g, p); break;
    case 13: Ratios(g, p); break;
    case 14: Income(g, p); break;
    case 39: Announcements(g, p); break;
    case 19: Indicators(p); break;
    case 20: Brokers(g, p, "券商分點"); break;
    case 18: Warrants(g, p, code); break;
    case 21: Futures(g, p, code); break;
    case 40: Options(g, p, code); break;
    case 45: Industry(g, p); break;
    case 46: Brokers(g, p, "買賣分點"); break;
    // An unknown kind leaves through here with an empty string, and the Scope object still clears
    // the calendar.
    default: return {};
    }
    return PageHtml(p, symbol);
}

} // namespace simweb
