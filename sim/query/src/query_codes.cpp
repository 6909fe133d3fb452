/*
 * Turns a list of answer codes into items of packed binary records, worked out afresh from the
 * broker's books for one query id. The id is first resolved to stock and futures accounts; each
 * code then has its own branch, which reads those accounts and appends fields through the small
 * Put helpers. Nothing is kept between calls. The layouts exist only as the order of these
 * appends, so a branch's recordLength has to equal the bytes it writes for one record: a field
 * added, dropped or widened changes both, or every later record is read at a wrong offset.
 */
#include "query_codes.h"

#include "futures/futures_books.h"
#include "simbroker/page.h"
#include "simbroker/store.h"
#include "sqlite/sqlite.h"
#include "stock/stock_books.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>

namespace sim {

namespace {

// The number helpers copy the value's bytes as they lie in memory, so fields have the host's byte
// order and no alignment gaps. The fixed parameter types decide the width: a caller's wider value
// is narrowed first and still takes 2, 4 or 8 bytes.
void PutU16(std::string& out, std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); }
void PutI32(std::string& out, std::int32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void PutF64(std::string& out, double v) { out.append(reinterpret_cast<const char*>(&v), 8); }
// Writes exactly width bytes: longer text loses its end, shorter text gets blanks on the right.
// The width counts bytes, not characters, so multi-byte text could be cut inside a character.
void PutText(std::string& out, const std::string& text, std::size_t width) {
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    out += s;
}

std::string Escape(const std::string& s) { return BrokerXmlEscape(s); }

// The last `width` digits of a numbered text ("T000123"), zero-padded.
std::string NumberPart(const std::string& text, std::size_t width) {
    // Non-digits are dropped wherever they stand, so "T000123" with width 8 gives "00000123" and
    // with width 4 gives "0123". Text without digits gives all zeros.
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    // The cut has to come before the padding: width - digits.size() is unsigned and would wrap to
    // a huge count if there were more digits than width.
    if (digits.size() > width)
        digits = digits.substr(digits.size() - width);
    return std::string(width - digits.size(), '0') + digits;
}

// Keeps the end of the text, where running numbers differ: "T000123" with n = 5 gives "00123".
// Shorter text comes back whole and is not padded; callers pass the result to PutText for that.
std::string LastChars(const std::string& text, std::size_t n) {
    return text.size() > n ? text.substr(text.size() - n) : text;
}

// The account ids a query may read, split by market because the stock and futures branches use
// different books.
struct Accounts {
    std::vector<std::string> stock;
    std::vector<std::string> futures;
};

// The two markets are resolved differently. The stock list holds at most the query id itself, and
// only if it is a stock account, while the futures list takes every futures account of the same
// login. A stock id therefore also answers the futures codes, but a futures id gets no stock
// accounts. An unknown id leaves both lists empty.
Accounts Resolve(BrokerStore& books, const std::string& queryId) {
    Accounts a;
    auto acct = books.FindAccount(queryId);
    if (!acct)
        return a;
    for (const auto& x : books.Accounts(acct->loginId)) {
        if (x.accountId == queryId && x.market == "S")
            a.stock.push_back(x.accountId);
        if (x.market == "F")
            a.futures.push_back(x.accountId);
    }
    return a;
}

// The fallback stands in when the stock is not listed. Callers pass the holding's own cost price,
// so such a position is valued at cost instead of dropping to zero.
double RefPrice(const std::string& stockId, double fallback) {
    auto s = stock::FindStock(stockId);
    return s ? PriceValue(s->refPrice) : fallback;
}

// Today's buy and sell amounts of the stock fills.
std::pair<double, double> TodayAmounts(BrokerStore& books, const std::vector<std::string>& accounts) {
    // The date is taken once and used as both ends of the range, so the two sums cover a single
    // day even if midnight passes during the loop. Any side other than "B" counts as a sale.
    std::string today = BrokerToday();
    double buy = 0, sell = 0;
    for (const auto& f : stock::Fills(books, accounts, today, today))
        (f.side == "B" ? buy : sell) += PriceValue(f.price * f.qty);
    return {buy, sell};
}

} // namespace

// Items come back in the order of the codes, and a code asked for twice is computed and returned
// twice. A known code with nothing to report still gives an item, with its record length set and
// no records or zero sums, so a caller can tell it from an unknown code, which gives none.
std::vector<QueryItem> BuildQueryItems(BrokerStore& books, const std::string& queryId,
                                       const std::vector<std::string>& codes) {
    std::vector<QueryItem> items;
    Accounts acc = Resolve(books, queryId);
    int today = std::atoi(BrokerToday().c_str());
    for (const auto& code : codes) {
        QueryItem item;
        item.code = code;
        item.balanceDate = today;
        if (code == "F011") {
            // inventory: kind, stock code, balance, unavailable, today's net
            item.recordLength = 20;
            for (const auto& h : stock::Holdings(books, acc.stock)) {
                // A position sold out today still has an opening or sold quantity and stays in the
                // list; only one with no quantity in any of the four fields is left out.
                if (h.opening == 0 && h.bought == 0 && h.sold == 0 && h.pendingSell == 0)
                    continue;
                std::uint16_t kind = h.family == 1 ? 1 : h.family == 2 ? 2 : 0;
                PutU16(item.records, kind);
                PutText(item.records, h.stockId, 6);
                // the day's net is the third quantity of a cash record; the report counts that
                // quantity for cash only, so margin and short records carry it in the balance
                const bool cash = kind == 0;
                // A cash holding that opened at 5000, with 2000 bought and 1000 sold today, is
                // sent as balance 5000 and day's net 1000; the reader adds the two to get 6000.
                // Sending Net() as the balance here would count the day's trades twice.
                PutI32(item.records, static_cast<std::int32_t>(cash ? h.opening : h.Net()));
                PutI32(item.records, static_cast<std::int32_t>(h.pendingSell));
                PutI32(item.records, static_cast<std::int32_t>(cash ? h.bought - h.sold : 0));
            }
        } else if (code == "F022") {
            auto [buy, sell] = TodayAmounts(books, acc.stock);
            item.recordLength = 16;
            PutF64(item.records, buy);
            PutF64(item.records, sell);
        } else if (code == "F031") {
            // the credit account: status (0 normal, 1 called below 130 %), collateral value of the
            // margin purchases, amount called, margin loan, short-sale collateral, and the account's
            // maintenance ratio in percent
            double loan = 0, value = 0, shortCollateral = 0, shortValue = 0;
            for (const auto& h : stock::Holdings(books, acc.stock)) {
                if ((h.family != 1 && h.family != 2) || h.Net() == 0)
                    continue;
                const double market = RefPrice(h.stockId, PriceValue(h.cost)) * static_cast<double>(h.Net());
                if (h.family == 1) {
                    // The loan is 60 % of the purchase cost, rounded for each holding before it is
                    // added. "F040" rounds the same way, so both codes report the same loan.
                    loan += std::round(PriceValue(h.costValue) * 0.6);
                    value += market;
                } else {
                    shortCollateral += PriceValue(h.costValue);
                    shortValue += market;
                }
            }
            // Worked example: a margin purchase costing 100000 and now worth 75000 has covered =
            // 75000 and owed = 60000. The ratio is 125.00, below 130, so the amount called is
            // 60000 * 1.66 - 75000 = 24600.
            const double covered = value + shortCollateral;
            const double owed = loan + shortValue;
            // Scaling by 10000 and dividing by 100 gives a percentage with two decimals. The
            // comparison with 130 uses this rounded figure, so 129.996 % becomes 130.00 and is not
            // called. With nothing owed the ratio is 0, which must not count as a low one; hence
            // the second test of owed.
            const double ratio = owed > 0 ? std::round(covered / owed * 10000.0) / 100.0 : 0;
            const bool called = owed > 0 && ratio < 130.0;
            const double call = called ? std::round(owed * 1.66 - covered) : 0;
            item.recordLength = 42;
            PutU16(item.records, called ? 1 : 0);
            for (double v : {value, call, loan, shortCollateral, ratio})
                PutF64(item.records, v);
        } else if (code == "F040") {
            // the margin limit still open and the part of it in use
            constexpr double kMarginLimit = 5000000;
            double loan = 0;
            for (const auto& h : stock::Holdings(books, acc.stock))
                if (h.family == 1 && h.Net() != 0)
                    loan += std::round(PriceValue(h.costValue) * 0.6);
            item.recordLength = 16;
            // The open part stops at zero, while the part in use is reported in full: a loan of
            // 6000000 gives 0 and 6000000.
            PutF64(item.records, std::max(kMarginLimit - loan, 0.0));
            PutF64(item.records, loan);
        } else if (code == "F023") {
            // margin purchases (kind 1) and short sales (kind 2) held
            item.recordLength = 40;
            for (const auto& h : stock::Holdings(books, acc.stock)) {
                if ((h.family != 1 && h.family != 2) || h.Net() == 0)
                    continue;
                double amount = PriceValue(h.costValue);
                // Only this part is rounded; the other is the remainder, so the two add up to the
                // amount. For 100001 they are 60001 and 40000.
                double financed = std::round(amount * 0.6);  // financed or deposited part
                double value = RefPrice(h.stockId, PriceValue(h.cost)) * static_cast<double>(h.Net());
                PutU16(item.records, h.family == 2 ? 2 : 1);
                PutText(item.records, h.stockId, 6);
                // The record's date is the day of the answer, not the day the position was opened,
                // since a holding may join several purchases.
                PutI32(item.records, today);
                PutI32(item.records, static_cast<std::int32_t>(h.Net()));
                PutF64(item.records, financed);
                PutF64(item.records, amount - financed);
                // the maintenance ratio at the reference price, in percent: the market value over the
                // financed amount (a short sale: collateral and deposit over the market value)
                double ratio = h.family == 2 ? (value > 0 ? amount / value * 100.0 : 0)
                                             : (financed > 0 ? value / financed * 100.0 : 0);
                PutF64(item.records, std::round(ratio * 100.0) / 100.0);
            }
        } else if (code == "F030") {
            // credit state: '1' with margin or short positions, else '0'; loan, collateral value and
            // maintenance ratio in percent
            double loan = 0, value = 0;
            for (const auto& h : stock::Holdings(books, acc.stock)) {
                if ((h.family != 1 && h.family != 2) || h.Net() == 0)
                    continue;
                loan += std::round(PriceValue(h.costValue) * 0.6);
                value += RefPrice(h.stockId, PriceValue(h.cost)) * static_cast<double>(h.Net());
            }
            item.recordLength = 26;
            // The flag follows from the loan sum, not from a count of positions. The flag and the
            // blank after it make up the first two bytes of the 26; three doubles follow.
            item.records += loan > 0 ? '1' : '0';
            item.records += ' ';
            PutF64(item.records, loan);
            PutF64(item.records, value);
            PutF64(item.records, loan > 0 ? std::round(value / loan * 10000.0) / 100.0 : 0);
        } else if (code == "Q020") {
            // closed lots: the closing fill first, then the opening lot
            futures::FuturesBooks fb(books);
            item.recordLength = 92;
            for (const auto& a : acc.futures) {
                for (const auto& k : fb.ClosedPositions(a, "", "")) {
                    int closeDate = std::atoi(k.tradeDate.c_str());
                    // One record goes out for each opening lot, with the closing fill repeated in
                    // front of it. A fill that closed lots of 2 and 1 gives two records with
                    // quantities 2 and 1.
                    for (const auto& lot : k.lots) {
                        std::string r;
                        PutI32(r, closeDate);
                        // This is the gain of the whole closing fill, repeated unchanged in each
                        // of its lots' records; adding it up over the records would count it once
                        // per lot.
                        PutF64(r, static_cast<double>(k.gainCents) / 100.0);
                        PutI32(r, closeDate);
                        PutText(r, LastChars(k.orderNo, 5), 5);
                        r += NumberPart(k.transNo, 8);
                        PutText(r, k.commId, 10);
                        // An empty side becomes 'N' so that the field keeps its one byte and the
                        // fields after it stay in place.
                        r += k.side.empty() ? 'N' : k.side[0];
                        PutF64(r, PriceValue(k.price));
                        PutI32(r, static_cast<std::int32_t>(lot.quantity));
                        PutI32(r, std::atoi(lot.tradeDate.c_str()));
                        PutText(r, LastChars(lot.orderNo, 5), 5);
                        r += NumberPart(lot.transNo, 8);
                        PutText(r, k.commId, 10);
                        r += lot.side.empty() ? 'N' : lot.side[0];
                        PutF64(r, PriceValue(lot.price));
                        PutI32(r, static_cast<std::int32_t>(lot.quantity));
                        item.records += r;
                    }
                }
            }
        } else if (code == "Q050") {
            // open lots one by one: date, order number, fill number, then the "Q030" fields
            futures::FuturesBooks fb(books);
            fb.Contracts();  // the futures tables exist from here on
            item.recordLength = 162;
            // The rows below fill this by position in a brace list, with the text members first
            // and not in the order of the SELECT columns. Moving a member means moving its value
            // there too.
            struct Lot {
                std::string commId, side, date, orderNo;
                std::int64_t openQty = 0, fillId = 0;
                double price = 0;
            };
            std::vector<Lot> lots;
            for (const auto& a : acc.futures) {
                // The rows are copied out before any contract is looked up, so the statement is
                // finished by the time fb reads the books again. An account whose statement cannot
                // be prepared adds no lots, and the item is still returned.
                books.WithDatabase([&](sqlite::Database& db) {
                    auto q = db.Prepare("SELECT l.comm_id, l.side, l.open_qty, l.price, l.trade_date, l.fill_id, "
                                        "o.order_no FROM fut_lots l JOIN fut_orders o ON o.id = l.order_id "
                                        "WHERE l.account_id = ? AND l.open_qty > 0 ORDER BY l.id");
                    if (!q || !q.BindAll(a))
                        return false;
                    while (q.Step() == sqlite::StepResult::Row)
                        lots.push_back({q.GetText(0), q.GetText(1), q.GetText(4), q.GetText(6), q.GetInt64(2),
                                        q.GetInt64(5), PriceValue(q.GetInt64(3))});
                    return true;
                });
            }
            for (const auto& lot : lots) {
                // For a contract that is not found, the lot's own price serves as reference and
                // the multiplier is 1, which makes the gain 0; both margins are sent as 0 as well.
                auto c = fb.FindContract(lot.commId);
                double ref = c ? PriceValue(c->refPrice) : lot.price;
                double mult = c ? static_cast<double>(c->multiplier) : 1;
                double qty = static_cast<double>(lot.openQty);
                // The sign turns for a sold lot, which gains when the price falls: 2 lots sold at
                // 18000 with a reference of 17900 and a multiplier of 200 give -100 * 2 * 200 * -1
                // = 40000.
                double gain = (ref - lot.price) * qty * mult * (lot.side == "S" ? -1 : 1);
                std::string r;
                r += c && c->IsOption() ? 'O' : 'F';
                r += 'N';
                PutI32(r, std::atoi(lot.date.c_str()));
                PutText(r, LastChars(lot.orderNo, 5), 5);
                r += NumberPart(std::to_string(lot.fillId), 8);
                PutText(r, lot.commId, 10);
                r += lot.side.empty() ? 'N' : lot.side[0];
                // the "Q030" fields of the lot: fill price, open lots, break-even price (no costs
                // kept: the fill price), reference price, floating gain, original and
                // maintenance margin
                PutF64(r, lot.price);
                PutI32(r, static_cast<std::int32_t>(lot.openQty));
                PutF64(r, lot.price);
                PutF64(r, ref);
                PutF64(r, std::round(gain));
                PutF64(r, c ? static_cast<double>(c->marginCents) / 100.0 * qty : 0);
                PutF64(r, c ? static_cast<double>(c->keepCents) / 100.0 * qty : 0);
                // The fields above take 82 bytes; zero bytes fill the rest of the record.
                r.resize(162, '\0');
                item.records += r;
            }
        } else if (code == "Q011") {
            // the futures account: equity, cash balance, margin available, floating gain, the risk
            // indicator (equity over the original margin, percent), the maintenance ratio (equity
            // over the maintenance margin, percent), the original and the maintenance margin
            futures::FuturesBooks fb(books);
            double equity = 0, cash = 0, available = 0, floating = 0, margin = 0, keep = 0;
            for (const auto& a : acc.futures) {
                auto m = fb.MoneyOf(a);
                // An account without a money record is passed over, and the others still count.
                if (!m)
                    continue;
                equity += static_cast<double>(m->equityCents) / 100.0;
                cash += static_cast<double>(m->cashCents) / 100.0;
                available += static_cast<double>(m->availableCents) / 100.0;
                floating += static_cast<double>(m->floatingCents) / 100.0;
                margin += static_cast<double>(m->marginCents) / 100.0;
                keep += static_cast<double>(m->keepCents) / 100.0;
            }
            // Applied to the sums over the accounts, so the ratios describe the login's futures
            // accounts together and are not an average. Equity of 150000 over a margin of 120000
            // gives 125.00; without any margin the result is 0 instead of a division by zero.
            auto percent = [](double part, double whole) {
                return whole > 0 ? std::round(part / whole * 10000.0) / 100.0 : 0.0;
            };
            item.recordLength = 64;
            for (double x : {equity, cash, available, floating, percent(equity, margin), percent(equity, keep), margin,
                             keep})
                PutF64(item.records, x);
        } else if (code == "Q030") {
            futures::FuturesBooks fb(books);
            item.recordLength = 128;
            for (const auto& a : acc.futures) {
                for (const auto& p : fb.Positions(a)) {
                    std::string r;
                    r += p.productType == "2" ? 'O' : 'F';
                    r += 'N';
                    PutText(r, p.commId, 10);
                    r += p.side.empty() ? 'N' : p.side[0];
                    // average price, open lots, break-even price (no costs kept: the average
                    // price), reference price, floating gain, original and maintenance margin
                    auto c = fb.FindContract(p.commId);
                    PutF64(r, PriceValue(p.avgPrice));
                    PutI32(r, static_cast<std::int32_t>(p.quantity));
                    PutF64(r, PriceValue(p.avgPrice));
                    PutF64(r, PriceValue(p.refPrice));
                    PutF64(r, static_cast<double>(p.gainCents) / 100.0);
                    PutF64(r, static_cast<double>(p.marginCents) / 100.0);
                    // The position brings its original margin already totalled, but the
                    // maintenance margin is known per lot from the contract and is multiplied by
                    // the quantity here; without the contract it is 0.
                    PutF64(r, c ? static_cast<double>(c->keepCents) / 100.0 * static_cast<double>(p.quantity) : 0);
                    // The fields above take 65 bytes; the rest up to 128 is zero bytes.
                    r.resize(128, '\0');
                    item.records += r;
                }
            }
        } else if (code == "Q040") {
            // the history page, the body of a document whose head is the terminal's: the orders
            // with their fills
            std::string html = "<body><table border='1' cellspacing='0' cellpadding='3'>"
                               "<tr><th>委託書號</th><th>日期</th><th>買賣</th><th>股票</th><th>委託數量</th>"
                               "<th>價格</th><th>成交數量</th><th>狀態</th></tr>";
            for (const auto& o : stock::Orders(books, acc.stock)) {
                char price[32];
                // The size limit cuts an overlong price to 31 characters, so it cannot run past
                // the buffer.
                std::snprintf(price, sizeof price, "%.2f", PriceValue(o.price));
                // Text from the books is escaped so that a '<' or '&' in a stock name or message
                // cannot break the table. The state code is shown when there is no message.
                html += "<tr><td>" + Escape(o.orderNo) + "</td><td>" + Escape(o.createTime) + "</td><td>" +
                        (o.side == "B" ? "買" : "賣") + "</td><td>" + Escape(o.stockId + " " + o.stockName) +
                        "</td><td>" + std::to_string(o.qOriginal) + "</td><td>" + price + "</td><td>" +
                        std::to_string(o.qMatched) + "</td><td>" + Escape(o.stateMsg.empty() ? o.state : o.stateMsg) +
                        "</td></tr>";
            }
            html += "</table></body>";
            item.recordLength = 256;
            item.records = html;
            // Rounds the page up to whole records with zero bytes: 600 bytes become 3 records, 768
            // bytes, and a page of exactly 512 gets none added. A record boundary can fall inside
            // a tag or a multi-byte character, so the records have to be joined before the page is
            // read.
            item.records.resize((html.size() + 255) / 256 * 256, '\0');
        } else {
            // Skips the push below, so an unknown code leaves no empty item behind.
            continue;
        }
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace sim
