/*
 * Keeps message streams of numbered rows and sends them over framed connections. A background
 * thread and incoming requests both poll the order books; new events become fixed-width records,
 * are appended to a stream and go out to the subscribers allowed to read it. A connection must
 * greet first, then may subscribe, present tokens or ask for the rows after a mark. The exception
 * is "TR", whose book events go out as single messages and are not stored. Streams, connections
 * and tokens share one mutex, held while rows are queued, so that numbering and sending order
 * agree.
 */
#include "simnotice/notice_server.h"

#include "crypt/crypto.h"
#include "qvnotice/msgwire.h"
#include "simbroker/broker.h"
#include "simbroker/page.h"
#include "simnotice/frame_server.h"
#include "simbroker/store.h"
#include "futures/futures_books.h"
#include "stock/stock_books.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace sim {

namespace {

constexpr std::size_t kMaxId = 8;
constexpr std::size_t kMaxKey = 16;
// A longer stream is split over several frames: 1200 rows go out as 500, 500 and 200, with first
// row numbers 1, 501 and 1001.
constexpr std::size_t kRowsPerFrame = 500;

// Both parts must be non-empty and within their limits, counted in bytes. Push, subscriptions and
// queries go through this check before they can create a stream under the name.
bool ValidStream(const std::string& id, const std::string& key) {
    return !id.empty() && !key.empty() && id.size() <= kMaxId && key.size() <= kMaxKey;
}

// Cuts text that is too long and pads short text with blanks on the right, so the result is
// exactly `width` characters and the fields behind it keep their offsets.
std::string Fixed(const std::string& text, std::size_t width) {
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}

// Zero-padded number of exactly `width` characters. A negative value prints as zeros, which keeps
// a minus sign out of the field, and a value that is too wide keeps its low digits: 12345 at width
// 4 gives "2345".
std::string Digits(long long value, int width) {
    if (value < 0)
        value = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    std::string s = buf;
    return s.size() > static_cast<std::size_t>(width) ? s.substr(s.size() - width) : s;
}

int TodayNumber() { return std::atoi(BrokerToday().c_str()); }

} // namespace

// Builds the row from left to right, so a field's offset is the sum of the widths before it;
// changing one width moves everything after it. The fields take 77 characters, the sequence number
// being the last 8 of them, and blanks fill the row up to 128.
std::string FormatStockRecord(const StockEventRecord& r) {
    std::string out = "10";
    out += Fixed(r.event, 2);
    out += Fixed(r.account, 7);
    // Order numbers keep their tail, where they differ most: "A00123" becomes "00123". Fixed alone
    // would keep the head.
    std::string no = r.orderNo.size() > 5 ? r.orderNo.substr(r.orderNo.size() - 5) : r.orderNo;
    out += Fixed(no, 5);
    // trade class: whole lots "0", shares "2"; margin purchases carry credit kind "3"
    bool shares = r.tradeType == "1" || r.tradeType == "5";
    out += shares ? '2' : '0';
    out += r.tradeType == "2" ? '3' : ' ';
    out += r.side == "B" || r.side == "S" ? r.side[0] : 'N';
    out += Fixed(r.symbol, 6);
    // Price in hundredths, so 612.5 becomes "00061250". Rounding matters because a product such as
    // 0.29 * 100 lies just below 29 in binary and plain truncation would give 28.
    out += Digits(std::llround(r.price * 100), 8);
    out += Digits(r.quantity, 8);
    out += Digits(r.quantity2, 8);
    out += std::string(5, ' ');
    out += ' ';  // note character
    std::string t = r.time;
    out += Fixed(t.substr(0, 8), 8);
    // The clock is read from position 9, after an eight-character date and one separator:
    // "20240105 093000" gives "093000". A text shorter than 15 characters gives "000000".
    out += Fixed(t.size() >= 15 ? t.substr(9, 6) : std::string("000000"), 6);
    out += Digits(r.seq, 8);
    out.resize(128, ' ');
    return out;
}

// Same left-to-right scheme as the stock record, but with 94 characters of fields before the
// padding to 128. The side is written twice, once for the order and once beside the first symbol,
// because a second leg brings its own symbol, side and price.
std::string FormatFuturesRecord(const FuturesEventRecord& r) {
    std::string out = "11";
    out += r.option ? 'O' : 'F';
    out += Fixed(r.event, 2);
    out += Fixed(r.account, 7);
    std::string no = r.orderNo.size() > 5 ? r.orderNo.substr(r.orderNo.size() - 5) : r.orderNo;
    out += Fixed(no, 5);
    out += r.side == "B" || r.side == "S" ? r.side[0] : 'N';
    out += r.market ? '1' : '0';
    out += r.offset == "0" || r.offset == "1" ? r.offset[0] : ' ';
    out += r.cond == "R" ? '0' : r.cond == "I" ? '1' : r.cond == "F" ? '2' : '3';
    out += Fixed(r.symbol, 10);
    out += r.side == "B" || r.side == "S" ? r.side[0] : 'N';
    out += Digits(std::llround(r.price * 1000), 10);  // prices in thousandths of a point
    out += Fixed(r.symbol2, 10);
    out += r.side2 == "B" || r.side2 == "S" ? r.side2[0] : ' ';
    // With no second symbol the price field is filled with zeros whatever price2 holds, so a
    // single-leg row does not depend on that member.
    out += r.symbol2.empty() ? std::string(10, '0') : Digits(std::llround(r.price2 * 1000), 10);
    out += Digits(r.quantity, 4);
    out += Digits(r.quantity2, 4);
    out += ' ';  // note character
    const std::string& t = r.time;
    out += Fixed(t.substr(0, 8), 8);
    out += Fixed(t.size() >= 15 ? t.substr(9, 6) : std::string("000000"), 6);
    out += Digits(r.seq, 8);
    out.resize(128, ' ');
    return out;
}

namespace {

// A field of `width` characters at `offset` of a report text.
void Put(std::string& out, std::size_t offset, const std::string& text) {
    // Grows the text with blanks first, since replacing at an offset beyond the end would throw.
    // The reports start at 128 blanks, so for them this is a plain overwrite.
    if (out.size() < offset + text.size())
        out.resize(offset + text.size(), ' ');
    out.replace(offset, text.size(), text);
}

std::string LastChars(const std::string& text, std::size_t n) { return text.size() > n ? text.substr(text.size() - n) : text; }

// The report status of an event: taken, partly or wholly filled, cancelled.
std::string ReportStatus(const std::string& event, std::int64_t filledTotal, std::int64_t ordered) {
    // For a fill, the running total decides: with 5 ordered, a total of 3 gives "50" and a total
    // of 5 gives "80". An ordered quantity of zero cannot count as complete and gives "50". Both
    // totals must be in the same unit, lots or shares.
    if (event == "88")
        return ordered > 0 && filledTotal >= ordered ? "80" : "50";
    if (event == "04")
        return filledTotal > 0 ? "98" : "97";
    return "30";
}

std::string DateOf(const std::string& t) { return Fixed(t.substr(0, 8), 8); }
std::string ClockOf(const std::string& t) { return Fixed(t.size() >= 15 ? t.substr(9, 6) : std::string("000000"), 6); }

} // namespace

// Writes fields at absolute offsets into a blank text, unlike the record formatter, so ranges
// without a Put stay blank. Each text must fit the gap before the next offset, or the following
// Put overwrites its end.
std::string FormatStockReport(const StockEventRecord& r) {
    std::string out(128, ' ');
    Put(out, 0, "03");
    // quantity2 is a running fill total for event "88" alone; for a change event it holds the
    // quantity before the change, so other events pass 0 here.
    Put(out, 2, ReportStatus(r.event, r.event == "88" ? r.quantity2 : 0, r.ordered));
    Put(out, 15, Fixed(LastChars(r.orderNo, 5), 5));
    Put(out, 20, r.tradeType == "1" || r.tradeType == "5" ? "2" : " ");
    Put(out, 21, "0");
    Put(out, 22, Fixed(r.symbol, 6));
    Put(out, 28, Digits(std::llround(r.price * 100), 8));
    Put(out, 36, "0");
    Put(out, 37, r.side == "B" || r.side == "S" ? r.side : "N");
    Put(out, 38, Digits(r.quantity, 8));
    Put(out, 46, Digits(0, 8));
    Put(out, 54, DateOf(r.time));
    Put(out, 62, ClockOf(r.time));
    return out;
}

// Futures counterpart of the stock report, with its own offsets. The second leg's range, 49 to 69,
// is written just for orders that have a second symbol and is blank otherwise.
std::string FormatFuturesReport(const FuturesEventRecord& r) {
    std::string out(128, ' ');
    Put(out, 0, "04");
    Put(out, 2, r.option ? "O" : "F");
    Put(out, 3, ReportStatus(r.event, r.event == "88" ? r.quantity2 : 0, r.ordered));
    Put(out, 19, Fixed(LastChars(r.orderNo, 5), 5));
    const std::string side = r.side == "B" || r.side == "S" ? r.side : "N";
    Put(out, 24, side);
    Put(out, 25, r.market ? "M" : "L");
    Put(out, 26, r.cond == "I" || r.cond == "F" ? r.cond : "R");
    Put(out, 27, r.offset == "1" ? "1" : r.offset == "0" ? "0" : "2");
    Put(out, 28, Fixed(r.symbol, 10));
    Put(out, 38, side);
    Put(out, 39, Digits(std::llround(r.price * 1000), 10));
    if (!r.symbol2.empty()) {
        Put(out, 49, Fixed(r.symbol2, 10));
        Put(out, 59, r.side2 == "B" || r.side2 == "S" ? r.side2 : " ");
        Put(out, 60, Digits(std::llround(r.price2 * 1000), 10));
    }
    Put(out, 70, Digits(r.quantity, 4));
    Put(out, 74, Digits(0, 4));
    Put(out, 78, DateOf(r.time));
    Put(out, 86, ClockOf(r.time));
    return out;
}

namespace {

// The account's futures order events and fills in the order they happened.
std::vector<std::pair<std::string, FuturesEventRecord>> FuturesEvents(BrokerStore& store, const std::string& account) {
    // Orders and their actions are read first, then fills, and both are merged by time. The pair's
    // first member is the event key: "A" or "F" plus the row id. The prefix keeps action 7 and
    // fill 7 apart, and a repeated read yields the same key, which is what lets a poll skip known
    // events.
    futures::FuturesBooks books(store);
    struct Item {
        std::string time;
        std::string key;
        FuturesEventRecord rec;
    };
    std::vector<Item> items;
    auto base = [&](const futures::Order& o) {
        FuturesEventRecord r;
        auto c = books.FindContract(o.commId);
        // A contract that is not found leaves the flag false, so its events are written as futures
        // rather than options.
        r.option = c && c->IsOption();
        r.account = o.accountId;
        r.orderNo = o.orderNo;
        r.side = o.side;
        r.market = o.priceType == "M";
        r.offset = o.offset;
        r.cond = o.cond;
        r.symbol = o.commId;
        r.symbol2 = o.commId2;
        r.side2 = o.side2;
        r.price = PriceValue(o.price);
        r.ordered = o.quantity;
        return r;
    };
    for (const auto& o : books.Orders(account, "", "")) {
        for (const auto& a : books.Actions(o.id)) {
            FuturesEventRecord r = base(o);
            r.time = a.time;
            if (a.code == futures::kActionNew) {
                r.event = "01";
                r.quantity = o.quantity;
            } else if (a.code == futures::kActionCancel) {
                r.event = "04";
                r.quantity = a.qtyCancel;
            } else if (a.code == futures::kActionReduce) {
                r.event = "03";
                // Example: an order of 5 reduced by 2 has qtyCurrent 3 and qtyCancel 2, so the
                // record shows 3 after and 5 before.
                r.quantity = a.qtyCurrent;                // after the change
                r.quantity2 = a.qtyCurrent + a.qtyCancel; // before it
            } else if (a.code == futures::kActionPrice) {
                r.event = "06";
                // The order's own price, set by base, is replaced by the price this action
                // recorded, so each price change shows its own value. Text that atof cannot read
                // gives 0.
                r.price = std::atof(a.priceAfter.c_str());
                r.quantity = a.qtyCurrent;
            } else {
                continue;  // fills come from the fill book
            }
            items.push_back({a.time, "A" + std::to_string(a.id), r});
        }
    }
    std::map<std::int64_t, std::int64_t> filled;
    for (const auto& f : books.Fills(account, "", "")) {
        FuturesEventRecord r = base(f.order);
        r.event = "88";
        r.price = PriceValue(f.price);
        r.price2 = PriceValue(f.price2);
        r.quantity = f.quantity;
        // Running total per order, in the sequence the book returns the fills: fills of 2 and then
        // 3 carry totals 2 and 5. It is summed before the sort below and the sort does not
        // recompute it.
        filled[f.order.id] += f.quantity;
        r.quantity2 = filled[f.order.id];
        r.time = f.time;
        items.push_back({f.time, "F" + std::to_string(f.id), r});
    }
    // Times are compared as text, which is chronological for fixed-width, year-first strings.
    // Stability matters on equal times: actions were pushed before fills, so an order entered and
    // filled in the same second still shows the entry first.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.time < b.time; });
    std::vector<std::pair<std::string, FuturesEventRecord>> out;
    for (auto& i : items)
        out.emplace_back(i.key, i.rec);
    return out;
}

// The account's order events and fills in the order they happened, each with
// a key that names it for good.
std::vector<std::pair<std::string, StockEventRecord>> StockEvents(BrokerStore& store, const std::string& account) {
    std::vector<std::pair<std::string, StockEventRecord>> out;
    auto orders = stock::Orders(store, {account});
    if (orders.empty())
        return out;
    // The pointers refer to elements of `orders`, so that vector must not grow or be reordered
    // while the map is in use.
    std::map<std::int64_t, const stock::Order*> byId;
    std::vector<std::int64_t> ids;
    for (const auto& o : orders) {
        byId[o.id] = &o;
        ids.push_back(o.id);
    }
    // Shares per reported unit. Trade types "1" and "5" count single shares; others use the
    // stock's unit, or 1000 if the stock is unknown or its unit is not positive. The result is
    // therefore above zero and can be divided by: 3000 shares at 1000 give 3.
    auto unitOf = [](const stock::Order& o) -> std::int64_t {
        if (o.tt == "1" || o.tt == "5")
            return 1;
        auto s = stock::FindStock(o.stockId);
        return s && s->unit > 0 ? s->unit : 1000;
    };
    auto base = [&](const stock::Order& o) {
        StockEventRecord r;
        r.account = o.account;
        r.orderNo = o.orderNo;
        r.tradeType = o.tt;
        r.side = o.side;
        r.symbol = o.stockId;
        r.ordered = o.qOriginal / unitOf(o);
        return r;
    };
    struct Item {
        std::string time;
        std::string key;
        StockEventRecord rec;
    };
    std::vector<Item> items;
    auto actions = stock::Actions(store, ids);
    for (const auto& [orderId, list] : actions) {
        // Events whose order is not in the list are dropped, because account, symbol, side and
        // unit all come from the order.
        auto it = byId.find(orderId);
        if (it == byId.end())
            continue;
        const stock::Order& o = *it->second;
        std::int64_t unit = unitOf(o);
        for (const auto& a : list) {
            StockEventRecord r = base(o);
            r.time = a.createTime;
            if (a.action == "0") {
                r.event = "01";
                r.price = PriceValue(o.price);
                r.quantity = o.qOriginal / unit;
            } else if (a.action == "4") {
                r.event = "04";
                r.price = PriceValue(o.price);
                r.quantity = a.qCancel / unit;
            } else if (a.action == "3") {
                r.event = "03";
                r.price = PriceValue(o.price);
                // Example with a unit of 1000: 5000 shares cut by 2000 leave qCurrent 3000 and
                // qCancel 2000, giving 3 after and 5 before.
                r.quantity = a.qCurrent / unit;                  // after the change
                r.quantity2 = (a.qCurrent + a.qCancel) / unit;  // before it
            } else if (a.action == "5") {
                r.event = "06";
                r.price = PriceValue(a.price);
                r.quantity = a.qCurrent / unit;
            } else {
                continue;  // fills come from the fill book
            }
            items.push_back({a.createTime, "A" + std::to_string(a.id), r});
        }
    }
    std::map<std::int64_t, std::int64_t> filled;
    for (const auto& f : stock::Fills(store, {account})) {
        auto it = byId.find(f.orderId);
        if (it == byId.end())
            continue;
        const stock::Order& o = *it->second;
        std::int64_t unit = unitOf(o);
        StockEventRecord r = base(o);
        r.event = "88";
        r.price = PriceValue(f.price);
        r.quantity = f.qty / unit;
        // Summed in shares and divided afterwards, so remainders are not lost from the total: two
        // fills of 500 at a unit of 1000 show 0 each, but the second carries a total of 1.
        filled[f.orderId] += f.qty;
        r.quantity2 = filled[f.orderId] / unit;
        // Joined into the same shape as an action's time, date first, so that the sort and the
        // formatters can treat both alike.
        r.time = f.tradeDate + " " + f.matchTime;
        items.push_back({r.time, "F" + std::to_string(f.id), r});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.time < b.time; });
    for (auto& i : items)
        out.emplace_back(i.key, i.rec);
    return out;
}

struct Stream {
    // Row n sits at index n - 1. Rows are appended or cleared as a whole, so a number a client has
    // seen stays valid within one generation.
    std::vector<std::string> rows;
    // Raised on a restart. Together with the date it tells whether a client's last row number
    // still refers to these rows.
    int generation = 1;
    int date = 0;
    std::set<std::string> seen;  // event keys already appended (book streams)
};

// What the server knows of one connection.
struct Conn {
    // Until the greeting is accepted the connection can do nothing else, and fanout passes it
    // over.
    bool hello = false;
    // May hold streams the connection is not yet allowed to read; each send checks Open
    // separately.
    std::set<std::pair<std::string, std::string>> subs;
    std::map<std::string, std::string> verified;  // query id -> the token that opened its streams here
    std::set<std::string> reportLogins;           // trade logins whose report token was presented here
};

// The futures accounts a futures stream's key stands for: the key itself
// when it is a futures account, else (a query id, the login's stock
// account) the futures accounts of the same login.
std::vector<std::string> FuturesAccountsOf(BrokerStore& store, const std::string& key) {
    // An unknown key is returned as it is, so its stream simply finds whatever the futures book
    // has under that key. A known account of another market whose login has no futures account
    // gives an empty list.
    auto acct = store.FindAccount(key);
    if (!acct || acct->market == "F")
        return {key};
    std::vector<std::string> out;
    for (const auto& x : store.Accounts(acct->loginId))
        if (x.market == "F")
            out.push_back(x.accountId);
    return out;
}

// The broker's stock branch of a stream id: the day's stock orders and fills
// of a query id are kept under its branch code as well as under "TS".
const BrokerBranch* StockBranchOf(const std::string& id) {
    for (const BrokerBranch& b : kBrokerBranches)
        if (id == b.code && std::string(b.market) == "S")
            return &b;
    return nullptr;
}

// Streams that belong to one account and may need a token. "TQ" is in this group but not among the
// book streams, so polling skips it and its rows can come only from Push.
bool IsAccountStream(const std::string& id) {
    return id == "TS" || id == "TF" || id == "TQ" || id == "TR" || StockBranchOf(id) != nullptr;
}
bool IsBookStream(const std::string& id) { return id == "TS" || id == "TF" || id == "TR" || StockBranchOf(id) != nullptr; }

std::string NewToken() {
    unsigned char raw[16];
    // Without random bytes there is no token: the empty result makes IssueToken fail instead of
    // storing something predictable.
    if (!crypto::RandomBytes(raw, sizeof raw))
        return {};
    return crypto::HexLower(raw, sizeof raw);
}

} // namespace

// State and logic behind the public class. PollAll, OnFrame and OnClosed take `mu` themselves; the
// other methods expect it to be held. The mutex is not recursive, so calling one of those three
// with it held would deadlock.
struct NoticeServer::Impl {
    NoticeOptions options;
    std::unique_ptr<FrameServer> server;
    std::atomic<bool> running{false};
    std::thread pollThread;
    // Used just for the poll thread's sleep, apart from `mu`, so waiting for the next poll does
    // not block requests.
    std::mutex waitMu;
    std::condition_variable wake;

    // streams, connections and tokens; sends are queued under it, so rows go out in order
    mutable std::mutex mu;
    std::map<std::pair<std::string, std::string>, Stream> streams;
    std::map<FrameServer::ConnId, Conn> conns;
    std::map<std::string, std::string> tokens;  // token -> query id
    bool closeMidAnswer = false;

    Stream& StreamOf(const std::string& id, const std::string& key) {
        // Creates the stream on first use and stamps the date once. References to streams stay
        // valid while others are added, because std::map does not move its elements.
        Stream& s = streams[{id, key}];
        if (s.date == 0)
            s.date = TodayNumber();
        return s;
    }

    // Sends rows from..end of a stream to a connection (mu held).
    void SendRows(FrameServer::ConnId c, const std::string& id, const std::string& key, const Stream& s,
                  std::size_t from) {
        // A start at 0 goes through even for an empty stream: the loop body runs once and sends a
        // frame with generation, date and first row number 1 but no rows. Any other start at or
        // past the end sends nothing.
        if (from >= s.rows.size() && from != 0)
            return;
        std::size_t at = from;
        do {
            qvmsg::Frame f{'R', {id, key, std::to_string(s.generation), std::to_string(s.date),
                                 std::to_string(at + 1)}};
            std::size_t end = std::min(s.rows.size(), at + kRowsPerFrame);
            for (std::size_t i = at; i < end; ++i)
                f.fields.push_back(s.rows[i]);
            server->Send(c, f);
            at = end;
        } while (at < s.rows.size());
    }

    // Whether a connection may read a stream (mu held): an account stream
    // only with a live token of its key presented on this connection.
    bool Open(const Conn& c, const std::string& id, const std::string& key) const {
        // Open without further checks if verification is switched off, if the stream is not an
        // account stream, or if this connection verified the key itself. What remains is an
        // unverified account stream, for which "TR" alone has another way in.
        if (!options.verifiedStreamsOnly || !IsAccountStream(id) || c.verified.count(key) != 0)
            return true;
        // The report stream of an account opens to the report token of its
        // trade login, or to a token of any query id of that login.
        if (id != "TR" || !options.books)
            return false;
        const auto account = options.books->FindAccount(key);
        if (!account)
            return false;
        if (c.reportLogins.count(account->loginId))
            return true;
        // A verified id counts through its login: if the id and the stream's account have the same
        // loginId, the reports open although the account number differs from the id.
        for (const auto& [queryId, token] : c.verified)
            if (const auto verified = options.books->FindAccount(queryId); verified && verified->loginId == account->loginId)
                return true;
        return false;
    }

    void Fanout(const std::string& id, const std::string& key, const Stream& s, std::size_t from) {
        // Rights are checked again at each send, so a subscription made before verification, or
        // left over after a token was revoked, receives nothing.
        for (auto& [cid, c] : conns)
            if (c.hello && c.subs.count({id, key}) && Open(c, id, key))
                SendRows(cid, id, key, s, from);
    }

    // Appends the account's new book events to a book stream (mu held).
    void PollAccount(const std::string& id, const std::string& account) {
        if (!options.books)
            return;
        Stream& s = StreamOf(id, account);
        std::size_t before = s.rows.size();
        auto append = [&](const std::string& eventKey, auto& rec, auto format) {
            // The set makes polling repeatable: the whole event list is read each time, but an
            // event already appended is skipped.
            if (!s.seen.insert(eventKey).second)
                return;
            // The number is taken before the push, so the one inside the record equals its row
            // position. An event that shows up late with an earlier time still goes to the end,
            // because rows already sent cannot be renumbered.
            rec.seq = static_cast<std::int64_t>(s.rows.size()) + 1;
            s.rows.push_back(format(rec));
        };
        if (id == "TR") {
            // Reports of what happens after the subscription, one instance each.
            const bool primed = s.generation > 0 && !s.seen.empty();
            std::vector<std::string> reports;
            auto report = [&](const std::string& eventKey, const std::string& text) {
                if (s.seen.insert(eventKey).second && primed)
                    reports.push_back(text);
            };
            // The marker also covers an account with no events yet: the set is no longer empty, so
            // its first event is reported at the next poll instead of being taken as old.
            s.seen.insert("");   // the first poll only marks what is there
            for (auto& [eventKey, rec] : StockEvents(*options.books, account))
                report(eventKey, FormatStockReport(rec));
            for (auto& [eventKey, rec] : FuturesEvents(*options.books, account))
                report(eventKey, FormatFuturesReport(rec));
            for (const std::string& text : reports)
                for (auto& [cid, c] : conns)
                    if (c.hello && c.subs.count({id, account}) && Open(c, id, account))
                        server->Send(cid, qvmsg::Frame{'I', {id, account, text}});
            return;
        }
        if (const BrokerBranch* branch = StockBranchOf(id)) {
            // the branch's stream of an account kept at the branch: the same
            // records as the account's "TS" stream
            const auto kept = options.books->FindAccount(account);
            // An account that is unknown or of another market leaves the branch stream without
            // rows.
            if (kept && kept->market == branch->market)
                for (auto& [eventKey, rec] : StockEvents(*options.books, account))
                    append(eventKey, rec, FormatStockRecord);
        } else if (id == "TS") {
            for (auto& [eventKey, rec] : StockEvents(*options.books, account))
                append(eventKey, rec, FormatStockRecord);
        } else {
            for (const std::string& futures : FuturesAccountsOf(*options.books, account))
                for (auto& [eventKey, rec] : FuturesEvents(*options.books, futures))
                    append(eventKey, rec, FormatFuturesRecord);
        }
        if (s.rows.size() > before)
            Fanout(id, account, s, before);
    }

    void PollAll() {
        std::lock_guard<std::mutex> lock(mu);
        // Collected into a set first, so a stream with several subscribers is read from the books
        // once per pass. Streams that no connection may read are not polled at all.
        std::set<std::pair<std::string, std::string>> wanted;
        for (auto& [cid, c] : conns)
            for (const auto& sub : c.subs)
                if (IsBookStream(sub.first) && Open(c, sub.first, sub.second))
                    wanted.insert(sub);
        for (const auto& [id, account] : wanted)
            PollAccount(id, account);
    }

    // The account streams of a query id that a connection holds (mu held).
    void SendAccountStreams(FrameServer::ConnId cid, Conn& c, const std::string& queryId) {
        for (const auto& [id, key] : c.subs) {
            if (key != queryId || !IsAccountStream(id))
                continue;
            // Brings the stream up to date before sending it from row 1, so the connection does
            // not start with a stale copy.
            if (IsBookStream(id))
                PollAccount(id, key);
            SendRows(cid, id, key, StreamOf(id, key), 0);
        }
    }

    void OnFrame(FrameServer::ConnId cid, const qvmsg::Frame& f) {
        std::lock_guard<std::mutex> lock(mu);
        // The entry is created by a connection's first frame and removed by OnClosed; a connection
        // that has sent nothing yet has none.
        Conn& c = conns[cid];
        if (!c.hello) {
            // Any first frame other than the greeting ends the connection without an answer.
            if (f.op != 'H') {
                server->Close(cid);
                return;
            }
            if (!options.authKey.empty() && f.Field(0) != options.authKey) {
                server->Send(cid, qvmsg::Frame{'S', {"202", "not authorised"}});
                server->Close(cid, true);
                return;
            }
            c.hello = true;
            // The key, where one is asked for, proves the channel; without
            // one a channel proves itself by a token ('K', 'L').
            if (options.authKey.empty())
                server->SetGreeted(cid);
            else
                server->SetLoggedIn(cid);
            server->Send(cid, qvmsg::Frame{'S', {"100", "ok"}});
            return;
        }
        const std::string& id = f.Field(0);
        const std::string& key = f.Field(1);
        if (f.op == 'A' || f.op == 'U') {
            if (!ValidStream(id, key)) {
                server->Send(cid, qvmsg::Frame{'E', {"bad stream name"}});
                return;
            }
            if (f.op == 'U') {
                c.subs.erase({id, key});
                return;
            }
            c.subs.insert({id, key});
            if (!Open(c, id, key)) {
                // kept, so that the rows come once the id is verified here
                server->Send(cid, qvmsg::Frame{'E', {"stream not verified"}});
                return;
            }
            if (IsBookStream(id))
                PollAccount(id, key);
            SendRows(cid, id, key, StreamOf(id, key), 0);
        } else if (f.op == 'K') {
            // query id, token: the token the account-query server gave the
            // connection that verified the id's password
            auto t = tokens.find(key);
            // A token counts for the query id it was issued to; presented with another id it is
            // refused like an unknown one.
            if (id.empty() || t == tokens.end() || t->second != id) {
                server->Send(cid, qvmsg::Frame{'E', {"stream not verified"}});
                return;
            }
            server->SetLoggedIn(cid);
            // Streams are sent in full the first time an id is verified here. Presenting a token
            // again just replaces the stored one, and the connection then depends on the newer
            // token.
            bool fresh = c.verified.count(id) == 0;
            c.verified[id] = key;
            if (fresh)
                SendAccountStreams(cid, c, id);
        } else if (f.op == 'L') {
            // trade login id, report token: the token the broker's login
            // answer gave; an empty one withdraws the login's reports here
            if (key.empty()) {
                c.reportLogins.erase(id);
                return;
            }
            if (id.empty() || !options.books || !options.books->CheckReportToken(id, key)) {
                server->Send(cid, qvmsg::Frame{'E', {"stream not verified"}});
                return;
            }
            server->SetLoggedIn(cid);
            // A repeated login changes nothing, so its report streams are not polled again here.
            if (!c.reportLogins.insert(id).second)
                return;
            // The report streams of the login's accounts this connection
            // asked for before: primed now, their reports come from here on.
            for (const auto& [sid, skey] : c.subs)
                if (sid == "TR")
                    if (const auto account = options.books->FindAccount(skey); account && account->loginId == id)
                        PollAccount(sid, skey);
        } else if (f.op == 'Q') {
            // handle, id, key, mark (date, last sequence number, generation)
            const std::string& handle = f.Field(0);
            const std::string& qid = f.Field(1);
            const std::string& qkey = f.Field(2);
            int m0 = 0, m1 = 0, m2 = 0, h = 0;
            // The handle must parse as a number, but it is echoed as the text received. Status "1"
            // answers a malformed request and "9" a stream this connection may not read.
            if (!qvmsg::ParseInt(handle, h) || !ValidStream(qid, qkey) || !qvmsg::ParseInt(f.Field(3), m0) ||
                !qvmsg::ParseInt(f.Field(4), m1) || !qvmsg::ParseInt(f.Field(5), m2)) {
                server->Send(cid, qvmsg::Frame{'D', {handle, "1", "0", "0", "0", "0", "0", ""}});
                return;
            }
            if (!Open(c, qid, qkey)) {
                server->Send(cid, qvmsg::Frame{'D', {handle, "9", "0", "0", "0", "0", "0", ""}});
                return;
            }
            // Polled before the mark is compared, so the answer includes events that arrived since
            // the last timed poll.
            if (IsBookStream(qid))
                PollAccount(qid, qkey);
            Stream& s = StreamOf(qid, qkey);
            // The mark holds if date and generation match and its row number exists. With 10 rows,
            // a mark of 7 returns rows 8 to 10, and a mark of 10 returns none. A mark of 12, or
            // one from an older generation, returns the whole stream with the flag set to "1".
            bool whole = m0 != s.date || m2 != s.generation || m1 < 0 ||
                         static_cast<std::size_t>(m1) > s.rows.size();
            std::size_t from = whole ? 0 : static_cast<std::size_t>(m1);
            // Records are joined into one block, so shorter rows are padded to the longest one
            // returned. The length goes into the answer, and record i starts at i * len.
            std::size_t len = 0;
            for (std::size_t i = from; i < s.rows.size(); ++i)
                len = std::max(len, s.rows[i].size());
            std::string recs;
            for (std::size_t i = from; i < s.rows.size(); ++i) {
                recs += s.rows[i];
                recs.append(len - s.rows[i].size(), '\0');
            }
            qvmsg::Frame answer{'D', {handle, "0", whole ? "1" : "0", std::to_string(s.date),
                                      std::to_string(s.rows.size()), std::to_string(s.generation),
                                      std::to_string(len), recs}};
            if (closeMidAnswer) {
                // Cleared before sending, so one request is cut off and the next is answered in
                // full.
                closeMidAnswer = false;
                std::string bytes = qvmsg::EncodeFrame(answer);
                server->SendBytes(cid, std::string_view(bytes).substr(0, bytes.size() / 2));
                server->Close(cid, true);
                return;
            }
            server->Send(cid, answer);
        } else {
            server->Send(cid, qvmsg::Frame{'E', {"unknown operation"}});
        }
    }

    void OnClosed(FrameServer::ConnId cid) {
        std::lock_guard<std::mutex> lock(mu);
        conns.erase(cid);
    }
};

// The callbacks hold a plain pointer to Impl, which stays put on the heap for the life of the
// object. Limits are read from impl_->options because the parameter has been moved from by then.
NoticeServer::NoticeServer(NoticeOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    Impl* impl = impl_.get();
    impl_->server = std::make_unique<FrameServer>(
        impl_->options.limits, [impl](FrameServer::ConnId c, const qvmsg::Frame& f) { impl->OnFrame(c, f); },
        [impl](FrameServer::ConnId c) { impl->OnClosed(c); },
        // a channel refused for want of room tries again later
        qvmsg::EncodeFrame('S', {"201", "too many connections"}));
}

NoticeServer::~NoticeServer() { Stop(); }

bool NoticeServer::Start(std::string* error) {
    if (impl_->running)
        return true;
    // The port is opened before the thread starts, so a failure returns with no thread to clean up
    // and `running` still false.
    if (!impl_->server->Start(impl_->options.port, error))
        return false;
    impl_->running = true;
    // The thread uses `this`, so the object must stay in place until Stop has joined it.
    impl_->pollThread = std::thread([this] {
        while (impl_->running) {
            {
                std::unique_lock<std::mutex> lock(impl_->waitMu);
                // Sleeps at least 10 ms even if pollMs is zero or negative, and wakes early on a
                // stop. The block ends before PollAll, so waitMu is not held during a poll.
                impl_->wake.wait_for(lock, std::chrono::milliseconds(std::max(10, impl_->options.pollMs)),
                                     [this] { return !impl_->running.load(); });
            }
            if (impl_->running)
                impl_->PollAll();
        }
    });
    return true;
}

void NoticeServer::Stop() {
    // The exchange lets one caller do the shutdown; later calls, such as the destructor's after an
    // explicit Stop, return at once.
    if (!impl_->running.exchange(false))
        return;
    {
        // Taking the lock for a moment closes a gap: the poll thread has either not yet tested
        // `running`, and will see false, or is already waiting and gets the notify. Otherwise a
        // wake-up could be missed and the stop would last until the wait times out.
        std::lock_guard<std::mutex> lock(impl_->waitMu);
    }
    impl_->wake.notify_all();
    // The thread is joined before the frame server stops, since a poll in progress still sends
    // through it.
    if (impl_->pollThread.joinable())
        impl_->pollThread.join();
    impl_->server->Stop();
}

int NoticeServer::Port() const { return impl_->server->Port(); }

// Applies to greetings from now on; connections already greeted are not checked again.
void NoticeServer::SetAuthKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->options.authKey = key;
}

// Returns the new row's number, 1 for the first row of a stream, or 0 for an invalid name. The row
// is stored even with no subscribers, so it reaches later ones and queries.
int NoticeServer::Push(const std::string& msgId, const std::string& msgKey, const std::string& text) {
    if (!ValidStream(msgId, msgKey))
        return 0;
    std::lock_guard<std::mutex> lock(impl_->mu);
    Stream& s = impl_->StreamOf(msgId, msgKey);
    s.rows.push_back(text);
    impl_->Fanout(msgId, msgKey, s, s.rows.size() - 1);
    return static_cast<int>(s.rows.size());
}

int NoticeServer::PushNotice(const std::string& text) { return Push("BN", "ALL", text); }
int NoticeServer::PushNews(const std::string& text) { return Push("NEWS", "ALL", text); }

// Sends one message to those subscribed and allowed at this moment. It is not stored as a row, so
// a later subscriber or a query will not get it.
void NoticeServer::SetInstance(const std::string& msgId, const std::string& msgKey, const std::string& text) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    for (auto& [cid, c] : impl_->conns)
        if (c.hello && c.subs.count({msgId, msgKey}) && impl_->Open(c, msgId, msgKey))
            impl_->server->Send(cid, qvmsg::Frame{'I', {msgId, msgKey, text}});
}

// Sends nothing itself. Clearing `seen` along with the rows lets the next poll of a row-keeping
// book stream append its events again from number 1; for "TR" that poll just marks events again.
// The new generation makes old marks fail, so a query with one gets the whole stream.
void NoticeServer::RestartStream(const std::string& msgId, const std::string& msgKey) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    Stream& s = impl_->StreamOf(msgId, msgKey);
    s.rows.clear();
    s.seen.clear();
    s.generation++;
    s.date = TodayNumber();
}

std::string NoticeServer::IssueToken(const std::string& queryId) {
    // Held to the key limit because the id also serves as a stream key.
    if (queryId.empty() || queryId.size() > kMaxKey)
        return {};
    std::string token = NewToken();
    if (token.empty())
        return {};
    std::lock_guard<std::mutex> lock(impl_->mu);
    // Earlier tokens of the same id stay valid; one id can have several.
    impl_->tokens[token] = queryId;
    return token;
}

void NoticeServer::RevokeToken(const std::string& token) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // Removing the token from the table stops new use, but Open looks at what each connection has
    // verified, so those entries must go too.
    if (impl_->tokens.erase(token) == 0)
        return;
    for (auto& [cid, c] : impl_->conns) {
        for (auto it = c.verified.begin(); it != c.verified.end();) {
            if (it->second != token) {
                ++it;
                continue;
            }
            // Copied, because the erase below destroys the map node the name lives in.
            const std::string queryId = it->first;
            it = c.verified.erase(it);
            // the connection's account streams of the id end here
            for (const auto& [id, key] : c.subs)
                if (key == queryId && IsAccountStream(id))
                    impl_->server->Send(cid, qvmsg::Frame{'E', {"stream not verified"}});
        }
    }
}

bool NoticeServer::IsAuthorised(const std::string& queryId) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // The table is keyed by token, so finding an id means scanning it. True as long as one token
    // of the id is left, whether or not a connection has presented it.
    for (const auto& [token, id] : impl_->tokens)
        if (id == queryId)
            return true;
    return false;
}

bool NoticeServer::HasReportLogin(const std::string& loginId) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    for (const auto& [cid, c] : impl_->conns)
        if (c.reportLogins.count(loginId))
            return true;
    return false;
}

// Runs the same pass as the timer, on the caller's thread. `mu` keeps the two apart, and new rows
// have been queued when it returns.
void NoticeServer::PollBooks() { impl_->PollAll(); }

std::vector<std::string> NoticeServer::Rows(const std::string& msgId, const std::string& msgKey) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // Uses find rather than StreamOf, so asking for an unknown stream does not create it. The
    // caller gets a copy.
    auto it = impl_->streams.find({msgId, msgKey});
    return it == impl_->streams.end() ? std::vector<std::string>{} : it->second.rows;
}

int NoticeServer::Connections() const { return impl_->server->Count(); }

int NoticeServer::Subscribers(const std::string& msgId, const std::string& msgKey) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    int n = 0;
    // Counts subscriptions, including those still waiting for a token.
    for (const auto& [cid, c] : impl_->conns)
        n += c.hello && c.subs.count({msgId, msgKey}) ? 1 : 0;
    return n;
}

std::uint64_t NoticeServer::AcceptedConnections() const { return impl_->server->Accepted(); }

// Ends connections but leaves streams and tokens alone, so a client that comes back can continue
// from its mark.
void NoticeServer::DropConnections() {
    for (auto id : impl_->server->Ids())
        impl_->server->Close(id, true);
}

// Writes the bytes as given, without framing, to the connections the frame server lists, which
// includes those that have not greeted yet.
void NoticeServer::SendRaw(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    for (auto id : impl_->server->Ids())
        impl_->server->SendBytes(id, bytes);
}

// Arms a single cut-off for the next query that gets a full answer, from whichever connection.
// Queries refused with status "1" or "9" do not use it up.
void NoticeServer::CloseMidNextAnswer() {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->closeMidAnswer = true;
}

} // namespace sim
