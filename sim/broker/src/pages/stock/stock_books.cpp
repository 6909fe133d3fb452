/*
 * Keeps the simulated broker's Taiwan stock accounts in SQLite and fills their orders from the
 * trades and books of a simulated exchange. Place checks and stores an order and lets MatchWork
 * try it at once; MatchOrders later carries the open ones forward, and ApplyFill turns a match
 * into fill, action, holding, gain and parent rows. Conditional and SA orders reach the same Place
 * through their child orders. Functions that take a store work through Run, which opens a
 * transaction, while helpers that take a Database join their caller's. Prices and amounts are
 * integers in units of 1/kPriceScale, fees and taxes whole dollars.
 */
#include "stock/stock_books.h"
#include "book_common.h"
#include "book_market.h"
#include "book_rows.h"
#include "page_numbers.h"
#include "stock/stock_page.h"

#include "sim/exchange.h"
#include "sim/quotemarket.h"
#include "simbroker/page.h"
#include "sqlite/sqlite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

namespace sim::stock {

namespace {

// Run executes this script before each transaction. IF NOT EXISTS lets it pass when the tables are
// there, but it also means that a column added here does not reach a table that a books file
// already has. order_no may be null because Place fills it in after the insert, and SQLite lets a
// UNIQUE column hold several nulls. AUTOINCREMENT keeps the ids of deleted rows from being used
// again.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS tw_seen(account TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS tw_orders(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  order_no TEXT UNIQUE,
  account TEXT NOT NULL, trade_date TEXT NOT NULL, tt TEXT NOT NULL, ot TEXT NOT NULL, side TEXT NOT NULL,
  stock_id TEXT NOT NULL, price_type TEXT NOT NULL, price INTEGER NOT NULL,
  q_original INTEGER NOT NULL, q_current INTEGER NOT NULL, q_matched INTEGER NOT NULL DEFAULT 0,
  amount INTEGER NOT NULL DEFAULT 0, state TEXT NOT NULL, state_msg TEXT NOT NULL DEFAULT '',
  create_time TEXT NOT NULL, update_time TEXT NOT NULL, confirm_time TEXT NOT NULL DEFAULT '',
  cid TEXT NOT NULL DEFAULT '', source TEXT NOT NULL DEFAULT '', pay_type TEXT NOT NULL DEFAULT '',
  promote_broker TEXT NOT NULL DEFAULT '', parent_kind TEXT NOT NULL DEFAULT '', parent_id INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS tw_orders_by_account ON tw_orders(account, trade_date);
CREATE TABLE IF NOT EXISTS tw_actions(
  id INTEGER PRIMARY KEY AUTOINCREMENT, order_id INTEGER NOT NULL, action TEXT NOT NULL,
  create_time TEXT NOT NULL, q_cancel INTEGER NOT NULL, q_current INTEGER NOT NULL, q_matched INTEGER NOT NULL,
  price INTEGER NOT NULL, match_time TEXT NOT NULL DEFAULT '', fee INTEGER NOT NULL DEFAULT 0,
  tax INTEGER NOT NULL DEFAULT 0, omid INTEGER NOT NULL DEFAULT 0, confirm_time TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS tw_actions_by_order ON tw_actions(order_id);
CREATE TABLE IF NOT EXISTS tw_fills(
  id INTEGER PRIMARY KEY AUTOINCREMENT, order_id INTEGER NOT NULL, account TEXT NOT NULL,
  trade_date TEXT NOT NULL, match_time TEXT NOT NULL, price INTEGER NOT NULL, qty INTEGER NOT NULL,
  fee INTEGER NOT NULL, tax INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS tw_fills_by_account ON tw_fills(account, trade_date);
CREATE TABLE IF NOT EXISTS tw_holdings(
  account TEXT NOT NULL, stock_id TEXT NOT NULL, family INTEGER NOT NULL,
  opening INTEGER NOT NULL DEFAULT 0, bought INTEGER NOT NULL DEFAULT 0, sold INTEGER NOT NULL DEFAULT 0,
  cost_value INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(account, stock_id, family));
CREATE TABLE IF NOT EXISTS tw_gains(
  id INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT NOT NULL, trade_date TEXT NOT NULL, order_id INTEGER NOT NULL,
  qty INTEGER NOT NULL, price INTEGER NOT NULL, fee INTEGER NOT NULL, tax INTEGER NOT NULL,
  buy_cost INTEGER NOT NULL, sell_amount INTEGER NOT NULL, benefit INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS tw_cond(
  id INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT NOT NULL, date TEXT NOT NULL, from_date TEXT NOT NULL,
  end_date TEXT NOT NULL, tt TEXT NOT NULL, ot TEXT NOT NULL, side TEXT NOT NULL, stock_id TEXT NOT NULL,
  price_type TEXT NOT NULL, price INTEGER NOT NULL, qty INTEGER NOT NULL, pay_type TEXT NOT NULL,
  t_time TEXT NOT NULL, reach_type TEXT NOT NULL, compare_price TEXT NOT NULL, compare_qty TEXT NOT NULL,
  t_qty TEXT NOT NULL, t_sec TEXT NOT NULL, exch TEXT NOT NULL, state TEXT NOT NULL, state_msg TEXT NOT NULL,
  create_time TEXT NOT NULL, update_time TEXT NOT NULL, q_matched INTEGER NOT NULL DEFAULT 0,
  q_cancel INTEGER NOT NULL DEFAULT 0, q_fail INTEGER NOT NULL DEFAULT 0, amount INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tw_sa(
  id INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT NOT NULL, trade_date TEXT NOT NULL, tt TEXT NOT NULL,
  ot TEXT NOT NULL, side TEXT NOT NULL, stock_id TEXT NOT NULL, price_type TEXT NOT NULL, price INTEGER NOT NULL,
  q_total INTEGER NOT NULL, q_exec INTEGER NOT NULL DEFAULT 0, q_matched INTEGER NOT NULL DEFAULT 0,
  amount INTEGER NOT NULL DEFAULT 0, t_time TEXT NOT NULL, t_qty TEXT NOT NULL, t_sec TEXT NOT NULL,
  pay_type TEXT NOT NULL, promote_broker TEXT NOT NULL, state TEXT NOT NULL, state_msg TEXT NOT NULL,
  create_time TEXT NOT NULL, exec_time TEXT NOT NULL DEFAULT '', update_time TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS tw_apps(
  id INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT NOT NULL, stock_id TEXT NOT NULL,
  trade_date TEXT NOT NULL, status TEXT NOT NULL, UNIQUE(account, stock_id));
CREATE TABLE IF NOT EXISTS tw_contacts(account TEXT PRIMARY KEY, phone TEXT NOT NULL, email TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS tw_work(
  order_id INTEGER PRIMARY KEY, date INTEGER NOT NULL, accept INTEGER NOT NULL, start INTEGER NOT NULL,
  end_secs INTEGER NOT NULL, matching INTEGER NOT NULL, period INTEGER NOT NULL, seen_ms INTEGER NOT NULL);
)SQL";

// Opening holdings of an account the books see for the first time.
struct Opening {
    const char* stockId;
    int family;
    std::int64_t qty;
    std::int64_t cost;  // per share, units
};
// SeedAccount multiplies cost by quantity: 2000 shares of 2330 at 5500000 units open with a
// cost_value of 11,000,000,000 units, or 1,100,000 dollars at a scale of 10000. The 350 shares of
// 2801 sit in the odd-lot family, so it takes trade type "1" to sell them.
const Opening kOpenings[] = {
    {"2330", 0, 2000, 5500000}, {"1101", 0, 10000, 350000}, {"2317", 1, 3000, 985000}, {"2801", 3, 350, 210000}};

// A code other than these three counts as a sale wherever IsBuy is asked, so a side must pass
// IsSide before it is stored. Place and CheckParentOrder see to that.
bool IsBuy(const std::string& side) { return side == "B" || side == "MB" || side == "OB"; }
bool IsSide(const std::string& side) {
    return side == "B" || side == "S" || side == "MB" || side == "MS" || side == "OB" || side == "OS";
}

// Trade type "1" keeps its shares apart from the board lots: 350 odd shares cannot cover a sale of
// type "0", nor the other way round. Type "5" falls through to family 0 and shares its holding
// with type "0".
int FamilyOf(const std::string& tt) {
    if (tt == "1")
        return 3;
    if (tt == "2")
        return 1;
    return 0;
}

// Fees and taxes are whole dollars, rounded down, of an amount in units.
std::int64_t Fee(std::int64_t amount, const std::string& tt) {
    // 1000 shares at 600 make 600,000 dollars and a fee of 855. An amount of 10,000 dollars gives
    // 14.25, rounded down to 14 and raised to the least fee of 20, or left at 14 for trade type
    // "1". ApplyFill asks once per fill, so an order filled in three small parts pays the least
    // fee three times.
    std::int64_t fee = amount > 0 ? amount * 1425 / (1000000 * kPriceScale) : 0;  // 0.1425%
    std::int64_t least = tt == "1" ? 1 : 20;
    return std::max(fee, least);
}

std::int64_t Tax(std::int64_t amount, const std::string& side) {
    // A sale of 600,000 dollars is taxed 1800. One of 300 dollars comes to 0.9 and so to 0, as
    // there is no least tax.
    return IsBuy(side) || amount <= 0 ? 0 : amount * 3 / (1000 * kPriceScale);  // 0.3%
}

// A price given by a page: up to 9 integer digits and 4 decimals, in units.
bool ParseStockPrice(const std::string& text, std::int64_t& units) { return pages::ParsePrice(text, 9, 4, units); }

// Runs `work` in one transaction on the books' connection (schema made first).
bool Run(BrokerStore& store, const std::function<bool(sqlite::Database&)>& work) {
    // The transaction is committed when work returns true; false undoes what it wrote, which is
    // how a refusal or a failed write leaves the books as they were. Variables that work captures
    // are not undone, so an error code set before the return survives, and the callers rely on
    // that to hand it back. The schema runs ahead of the transaction and stays either way.
    return store.WithDatabase([&](sqlite::Database& db) {
        if (!db.Exec(kSchema))
            return false;
        sqlite::Transaction tx(db);
        if (!tx.IsActive() || !work(db))
            return false;
        return tx.Commit();
    });
}

// Gives an account its opening holdings once and marks it in tw_seen, so shares sold later are not
// handed out again. Select and Holdings call it too, which means that a plain query can write. It
// has to run before the first look at an account's holdings, or a new account would seem to own
// nothing.
bool SeedAccount(sqlite::Database& db, const std::string& account) {
    sqlite::Statement q = db.Query("SELECT 1 FROM tw_seen WHERE account = ?1", account);
    if (q && q.Step() == sqlite::StepResult::Row)
        return true;
    if (!db.Execute("INSERT INTO tw_seen(account) VALUES(?1)", account))
        return false;
    // OR IGNORE leaves a holding row that already exists as it is instead of failing on the
    // primary key.
    for (const Opening& o : kOpenings)
        if (!db.Execute("INSERT OR IGNORE INTO tw_holdings(account, stock_id, family, opening, cost_value) "
                        "VALUES(?1, ?2, ?3, ?4, ?5)",
                        account, o.stockId, o.family, static_cast<long long>(o.qty), o.cost * o.qty))
            return false;
    return true;
}

// ReadOrder picks these columns by position, 0 to 24, so a column added or moved here has to be
// added or moved there as well.
const char* kOrderColumns =
    "id, order_no, account, trade_date, tt, ot, side, stock_id, price_type, price, q_original, q_current, "
    "q_matched, amount, state, state_msg, create_time, update_time, confirm_time, cid, source, pay_type, "
    "promote_broker, parent_kind, parent_id";

Order ReadOrder(const sqlite::Statement& q) {
    Order o;
    o.id = q.GetInt64(0);
    o.orderNo = q.GetText(1);
    o.account = q.GetText(2);
    o.tradeDate = q.GetText(3);
    o.tt = q.GetText(4);
    o.ot = q.GetText(5);
    o.side = q.GetText(6);
    o.stockId = q.GetText(7);
    o.priceType = q.GetText(8);
    o.price = q.GetInt64(9);
    o.qOriginal = q.GetInt64(10);
    o.qCurrent = q.GetInt64(11);
    o.qMatched = q.GetInt64(12);
    o.amount = q.GetInt64(13);
    o.state = q.GetText(14);
    o.stateMsg = q.GetText(15);
    o.createTime = q.GetText(16);
    o.updateTime = q.GetText(17);
    o.confirmTime = q.GetText(18);
    o.cid = q.GetText(19);
    o.source = q.GetText(20);
    o.payType = q.GetText(21);
    o.promoteBroker = q.GetText(22);
    o.parentKind = q.GetText(23);
    o.parentId = q.GetInt64(24);
    // The name is not stored with the order but looked up at each read; it stays empty for a stock
    // the exchange does not list.
    if (auto s = FindStock(o.stockId))
        o.stockName = s->name;
    return o;
}

// Finds an order of the accounts by order number, or by id when the number is empty.
std::optional<Order> FindOrder(sqlite::Database& db, const std::vector<std::string>& accounts,
                               const std::string& orderNo, const std::string& oid) {
    // The order number wins when both are given, and oid is then not read. An oid text that is no
    // number turns into 0, which matches no row because ids start at 1. An order of an account
    // outside the list comes back as not found.
    const std::string select = std::string("SELECT ") + kOrderColumns + " FROM tw_orders WHERE ";
    if (!orderNo.empty())
        return pages::OwnedBy(pages::FirstRow(db, select + "order_no = ?1", ReadOrder, orderNo), accounts,
                              &Order::account);
    return pages::OwnedBy(
        pages::FirstRow(db, select + "id = ?1", ReadOrder, static_cast<long long>(std::atoll(oid.c_str()))), accounts,
        &Order::account);
}

bool SaveOrder(sqlite::Database& db, const Order& o) {
    // Writes just the columns that change during an order's life. Account, side, stock, trade date
    // and original quantity are fixed at the insert, so changing them in the struct does not reach
    // the books.
    return db.Execute("UPDATE tw_orders SET price = ?2, q_current = ?3, q_matched = ?4, amount = ?5, state = ?6, "
                      "state_msg = ?7, update_time = ?8, confirm_time = ?9 WHERE id = ?1",
                      static_cast<long long>(o.id), o.price, static_cast<long long>(o.qCurrent),
                      static_cast<long long>(o.qMatched), o.amount, o.state, o.stateMsg, o.updateTime,
                      o.confirmTime);
}

bool AddAction(sqlite::Database& db, const Order& o, const std::string& action, std::int64_t qCancel,
               std::int64_t qMatched, std::int64_t price, const std::string& matchTime, std::int64_t fee,
               std::int64_t tax, std::int64_t omid) {
    // The row takes its times from o.updateTime and the remaining quantity from o.qCurrent, so
    // both must be set before the call. The codes used in the books are "0" for a new order, "3"
    // for a reduction, "4" for a cancel or an expiry, "5" for a new price and "6" for a fill. omid
    // is the fill's id for "6" and 0 for the others.
    return db.Execute("INSERT INTO tw_actions(order_id, action, create_time, q_cancel, q_current, q_matched, price, "
                      "match_time, fee, tax, omid, confirm_time) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
                      "?11, ?12)",
                      static_cast<long long>(o.id), action, o.updateTime, static_cast<long long>(qCancel),
                      static_cast<long long>(o.qCurrent), static_cast<long long>(qMatched), price, matchTime,
                      static_cast<long long>(fee), static_cast<long long>(tax), static_cast<long long>(omid),
                      o.updateTime);
}

struct HoldingRow {
    std::int64_t opening = 0, bought = 0, sold = 0;
    // Buy fees are not part of it: ApplyFill adds price times shares alone.
    std::int64_t costValue = 0;  // units: cost of the net shares
    bool found = false;
};

// An account without such a row gets zeros, so its net is 0 and Place refuses a sale from it.
HoldingRow LoadHolding(sqlite::Database& db, const std::string& account, const std::string& stockId, int family) {
    HoldingRow h;
    sqlite::Statement q = db.Query("SELECT opening, bought, sold, cost_value FROM tw_holdings WHERE account = ?1 AND "
                                   "stock_id = ?2 AND family = ?3",
                                   account, stockId, family);
    if (q && q.Step() == sqlite::StepResult::Row) {
        h.opening = q.GetInt64(0);
        h.bought = q.GetInt64(1);
        h.sold = q.GetInt64(2);
        h.costValue = q.GetInt64(3);
        h.found = true;
    }
    return h;
}

// Shares of open sell orders of the stock and family that are not filled yet.
std::int64_t PendingSells(sqlite::Database& db, const std::string& account, const std::string& stockId,
                          int family) {
    // Place takes this off what is held, so the same shares cannot be offered twice. An order of
    // 3000 with 1000 filled counts 2000, since the filled part has already left the holding. The
    // family is worked out in C++ because the table stores the trade type.
    std::int64_t total = 0;
    sqlite::Statement q = db.Query("SELECT tt, side, q_current - q_matched FROM tw_orders WHERE account = ?1 AND "
                                   "stock_id = ?2 AND state IN ('10', '30', '50')",
                                   account, stockId);
    while (q && q.Step() == sqlite::StepResult::Row)
        if (FamilyOf(q.GetText(0)) == family && !IsBuy(q.GetText(1)))
            total += q.GetInt64(2);
    return total;
}

// Books a fill: order, action, fill, holding, gain and the parent order.
bool ApplyFill(sqlite::Database& db, Order& o, std::int64_t shares, std::int64_t price, const std::string& now) {
    // The caller must keep shares within what is left of the order: FillSome cuts them down and
    // FillOrder refuses more. The writes share the caller's transaction, so a false from here has
    // to reach Run, or the fill would be booked in part. The order is changed in place, and
    // callers go on with its new state.
    std::int64_t amount = price * shares;
    std::int64_t fee = Fee(amount, o.tt);
    std::int64_t tax = Tax(amount, o.side);
    // now reads "YYYYMMDD hhmmss", so the six characters from position 9 are the time of day.
    std::string time = now.size() >= 15 ? now.substr(9, 6) : now;
    o.qMatched += shares;
    o.amount += amount;
    // Compared with the current quantity and not the original one: an order of 5000 reduced to
    // 3000 is done at 3000.
    o.state = o.qMatched >= o.qCurrent ? "80" : "50";
    o.stateMsg = o.state == "80" ? "全部成交" : "部分成交";
    o.updateTime = now;
    if (!SaveOrder(db, o))
        return false;
    if (!db.Execute("INSERT INTO tw_fills(order_id, account, trade_date, match_time, price, qty, fee, tax) "
                    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                    static_cast<long long>(o.id), o.account, o.tradeDate, time, price,
                    static_cast<long long>(shares), static_cast<long long>(fee), static_cast<long long>(tax)))
        return false;
    // Has to be read before AddAction inserts its own row, or it would be the id of the action
    // instead of the fill.
    std::int64_t omid = db.LastInsertRowId();
    if (!AddAction(db, o, "6", 0, shares, price, time, fee, tax, omid))
        return false;

    int family = FamilyOf(o.tt);
    HoldingRow h = LoadHolding(db, o.account, o.stockId, family);
    // Net shares before this fill, because the holding row has not been touched yet. The cost
    // rules of both branches depend on that.
    std::int64_t net = h.opening + h.bought - h.sold;
    if (IsBuy(o.side)) {
        // The cost of the shares held after the buy (a short position's cost
        // does not carry over).
        std::int64_t costValue = net > 0 ? h.costValue + amount : price * std::max<std::int64_t>(net + shares, 0);
        // The cost is set and not added, since costValue is already the full figure. 2000 shares
        // that cost 550 plus 1000 bought at 600 cost 1,700,000. From a short position of 1000,
        // buying 3000 at 50 leaves 2000 shares that cost 100,000.
        if (!db.Execute(
                "INSERT INTO tw_holdings(account, stock_id, family, bought, cost_value) VALUES(?1, ?2, ?3, ?4, "
                "?5) ON CONFLICT(account, stock_id, family) DO UPDATE SET bought = bought + ?4, cost_value = ?5",
                o.account, o.stockId, family, static_cast<long long>(shares), costValue))
            return false;
    } else {
        // The shares sold take their part of the cost; what is left stays with
        // the rest, so the parts always add up to what was paid.
        std::int64_t buyCost = 0;
        // Three shares that cost 100 units, sold one by one, give up 33, then 34, then the
        // remaining 33. Adding net / 2 rounds to the nearest unit, and the sale that empties the
        // holding takes what is left. __int128 holds the product of cost and shares, which can
        // pass 64 bits. Without shares held the cost stays 0.
        if (net > 0)
            buyCost = shares >= net
                          ? h.costValue
                          : static_cast<std::int64_t>((static_cast<__int128>(h.costValue) * shares + net / 2) / net);
        if (!db.Execute("INSERT INTO tw_holdings(account, stock_id, family, sold, cost_value) VALUES(?1, ?2, ?3, ?4, "
                        "0) ON CONFLICT(account, stock_id, family) DO UPDATE SET sold = sold + ?4, "
                        "cost_value = cost_value - ?5",
                        o.account, o.stockId, family, static_cast<long long>(shares), buyCost))
            return false;
        // Selling 1000 shares at 600 that cost 550 gives 600,000 - 550,000 - 855 - 1800 = 47,345
        // dollars. The fee counted is the sale's own.
        std::int64_t benefit = amount - buyCost - (fee + tax) * kPriceScale;
        if (!db.Execute("INSERT INTO tw_gains(account, trade_date, order_id, qty, price, fee, tax, buy_cost, "
                        "sell_amount, benefit) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                        o.account, o.tradeDate, static_cast<long long>(o.id), static_cast<long long>(shares), price,
                        static_cast<long long>(fee), static_cast<long long>(tax), buyCost, amount, benefit))
            return false;
    }
    // The parent's totals move in the same transaction as the child's fill. SQLite works out the
    // right-hand sides from the row as it was, so q_matched + ?2 inside the CASE is the new total
    // and does not count the fill twice. An order entered directly has neither kind and skips both
    // branches.
    if (o.parentKind == "I") {
        if (!db.Execute("UPDATE tw_cond SET q_matched = q_matched + ?2, amount = amount + ?3, update_time = ?4, "
                        "state = CASE WHEN q_matched + ?2 >= qty THEN '80' ELSE state END, "
                        "state_msg = CASE WHEN q_matched + ?2 >= qty THEN '全部成交' ELSE state_msg END "
                        "WHERE id = ?1",
                        static_cast<long long>(o.parentId), static_cast<long long>(shares), amount, now))
            return false;
    } else if (o.parentKind == "SA") {
        // Measured against q_total and not q_exec, so a filled first slice does not end an SA
        // order that has more slices to place.
        if (!db.Execute("UPDATE tw_sa SET q_matched = q_matched + ?2, amount = amount + ?3, update_time = ?4, "
                        "state = CASE WHEN q_matched + ?2 >= q_total THEN '30' ELSE state END, "
                        "state_msg = CASE WHEN q_matched + ?2 >= q_total THEN '執行完成' ELSE state_msg END "
                        "WHERE id = ?1",
                        static_cast<long long>(o.parentId), static_cast<long long>(shares), amount, now))
            return false;
    }
    return true;
}

// ---- Matching against the exchange ----------------------------------------

// The exchange's instrument of a stock id (-1 when it lists none).
bool IsTaiwanShare(const Instrument& in, const std::string&) {
    // Warrants pass here but not in IsListedShare, so an id can be found and traded although
    // Stocks does not list it.
    bool share = in.kind == Kind::Stock || in.kind == Kind::Warrant;
    return share && in.calendar == Calendar::Taiwan;
}
int InstrumentOf(const Exchange& ex, const std::string& stockId) {
    return pages::ListedInstrument(ex, stockId, ".TW", IsTaiwanShare);
}

using pages::UnitsOf;
using pages::SecsOn;

// Odd shares trade on their own board; emerging-market shares, in any
// number, trade in their market's own sessions.
OrderBoard BoardOf(const std::string& tt) { return tt == "1" ? OrderBoard::OddLots : OrderBoard::Lots; }

// A working order's session and how far the market has been matched for it,
// in tw_work.
using pages::Work;
// Saving again changes seen_ms alone. The session picked by ChooseSession stays with the order,
// even when its price changes later.
constexpr pages::WorkTable kWork = {
    "SELECT date, accept, start, end_secs, matching, period, seen_ms FROM tw_work WHERE order_id = ?1",
    "INSERT INTO tw_work(order_id, date, accept, start, end_secs, matching, period, seen_ms) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(order_id) DO UPDATE SET seen_ms = ?8",
    "DELETE FROM tw_work WHERE order_id = ?1",
    true,
    false,
};

// A row in tw_work is what makes MatchOrders look at an order. Orders placed while no exchange is
// set have none and are filled through FillOrder. A cancel leaves the row behind; the next
// MatchWork sees the closed order and drops it.
std::optional<Work> LoadWork(sqlite::Database& db, std::int64_t orderId) { return pages::LoadWork(db, kWork, orderId); }
bool SaveWork(sqlite::Database& db, std::int64_t orderId, const Work& w) { return pages::SaveWork(db, kWork, orderId, w); }
bool DropWork(sqlite::Database& db, std::int64_t orderId) { return pages::DropWork(db, kWork, orderId); }

// Whether an order takes a price (units): a market order any, a buy at or
// below its limit, a sell at or above it.
bool Takes(const Order& o, std::int64_t units) {
    // A buy limited to 600 takes 599 and 600 but not 601; a sale limited to 600 takes 600 and 601
    // but not 599.
    return o.priceType == "M" || (IsBuy(o.side) ? units <= o.price : units >= o.price);
}

// The session a new order goes to, or an error code and message. A pre-order
// waits for the next trading day; board lots after the close go to the
// day's fixed-price session only at the close price, else to the next open.
bool ChooseSession(const Exchange& ex, int index, const OrderRequest& r, std::int64_t price, std::int64_t nowMs,
                   OrderSession& out, Outcome& refusal) {
    OrderBoard board = BoardOf(r.tt);
    if (board == OrderBoard::OddLots && r.priceType != "L") {
        refusal.code = "E15", refusal.message = "零股交易限以限價委託";
        return false;
    }
    std::int64_t from = nowMs;
    // Starting at midnight of the next trading day keeps a pre-order out of the sessions still
    // open today.
    if (r.ot == "1")
        from = ExchangeMs(ex.NextTradingDay(index, DateOfMs(nowMs)), 0);
    // A round looks at one session, and one that does not suit moves the search on to its end. The
    // limit of eight rounds makes the loop end with "E17" if none fits.
    for (int tries = 0; tries < 8; ++tries) {
        if (!ex.NextOrderSession(index, board, from, &out)) {
            refusal.code = "E17", refusal.message = "此商品目前無交易時段";
            return false;
        }
        if (out.matching != OrderMatching::AtClose || board == OrderBoard::OddLots)
            return true;
        // The fixed-price session trades at the day's close only.
        const Instrument& in = ex.At(index);
        // The close is known once the closing time has passed on the session's date. With a close
        // of 600, a market order or a limit of exactly 600 joins the fixed-price session, while a
        // limit of 601 goes on to the next one.
        bool closed = in.closeTime != kNone && SecsOn(out.date, nowMs) > in.closeTime;
        std::int32_t close = closed ? ex.ClosePrice(index, out.date) : kNone;
        if (close != kNone && (r.priceType == "M" || price == UnitsOf(in, close)))
            return true;
        from = ExchangeMs(out.date, out.end);
    }
    refusal.code = "E17", refusal.message = "此商品目前無交易時段";
    return false;
}

// Ends a day's order whose session is over: what is left expires.
bool Expire(sqlite::Database& db, Order& o, std::int64_t ms) {
    // An order of 3000 with 1000 filled ends with a current quantity of 1000, state "98" and an
    // action "4" for 2000; with nothing filled the state is "97". The remainder must be taken
    // before qCurrent is lowered. The time written is ms, the session's end, as the pass that
    // notices it may run later.
    std::int64_t left = o.qCurrent - o.qMatched;
    o.qCurrent = o.qMatched;
    o.state = o.qMatched > 0 ? "98" : "97";
    o.stateMsg = o.qMatched > 0 ? "部分成交，餘量已失效" : "未成交，委託已失效";
    o.updateTime = BrokerTimeText(ms);
    return SaveOrder(db, o) && AddAction(db, o, "4", left, 0, o.price, "", 0, 0, 0);
}

// Fills up to `shares` of what is left at `units`, at the instant `ms`.
bool FillSome(sqlite::Database& db, Order& o, std::int64_t shares, std::int64_t units, std::int64_t ms) {
    // A trade or book level larger than the order gives just what is left: 5000 offered to an
    // order with 2000 open fills 2000. Nothing to fill counts as success and writes nothing.
    std::int64_t left = o.qCurrent - o.qMatched;
    shares = std::min(shares, left);
    return shares <= 0 || ApplyFill(db, o, shares, units, BrokerTimeText(ms));
}

// Matches one working order with the market from where it was left up to
// `nowMs`. With `takeBook` (an order just placed or repriced while the market
// trades) it first takes the levels of the book the exchange shows now.
bool MatchWork(sqlite::Database& db, const Exchange& ex, Order& o, Work& w, std::int64_t nowMs, bool takeBook) {
    // Progress is kept in w.seenMs: a call handles the time after it up to nowMs and then moves it
    // on, so one order does not use the same trade twice. An order that is closed, or whose stock
    // the exchange does not list, loses its tw_work row. False stands for a failed write and has
    // to undo the transaction, or fills and progress would disagree.
    int index = InstrumentOf(ex, o.stockId);
    const OrderSession& s = w.session;
    if (index < 0 || !o.Open())
        return DropWork(db, o.id);
    // A new order has seenMs equal to nowMs, so takeBook has to get past this test for its first
    // look at the book.
    if (nowMs <= w.seenMs && !takeBook)
        return true;
    const Instrument& in = ex.At(index);
    int nowSecs = SecsOn(s.date, nowMs);
    int seenSecs = SecsOn(s.date, w.seenMs);
    // A queued order is working once its session takes orders.
    if (o.state == "10" && nowSecs >= s.accept) {
        o.state = "30";
        o.stateMsg = "委託成功";
        // The moment the session began to take orders, not nowMs, because the pass that notices it
        // can come later.
        o.confirmTime = BrokerTimeText(ExchangeMs(s.date, s.accept));
        o.updateTime = o.confirmTime;
        if (!SaveOrder(db, o))
            return false;
    }
    std::shared_ptr<const DayTape> tape = nowSecs >= s.start ? ex.Tape(index, s.date) : nullptr;
    // Trades count from second start to second end - 1. A pass that runs after the end still works
    // through them before the remainder expires below.
    int upTo = std::min(nowSecs, s.end - 1);
    if (tape && upTo >= s.start) {
        const std::vector<Trade>& trades = tape->trades;
        switch (s.matching) {
        case OrderMatching::Continuous: {
            // A buy takes the asks and a sale the bids, best price first, so the first level the
            // limit refuses ends the loop. Fills are at the level's price: a buy of 4000 limited
            // to 602 that meets 2 lots at 600 and 5 lots at 601 gets 2000 at 600 and 2000 at 601,
            // with 1000 shares to a lot.
            if (takeBook && nowSecs < s.end && ex.PhaseAt(index, s.date, nowSecs) == Phase::Continuous) {
                int done = tape->TradesUntil(nowSecs);
                Book book = ex.BookAt(index, *tape, nowSecs, done);
                const BookLevel* levels = IsBuy(o.side) ? book.ask : book.bid;
                for (int i = 0; i < 5 && o.Open(); ++i) {
                    if (levels[i].price == kNone || !Takes(o, UnitsOf(in, levels[i].price)))
                        break;
                    std::int64_t shares = static_cast<std::int64_t>(levels[i].volume) * in.volUnit;
                    if (!FillSome(db, o, shares, UnitsOf(in, levels[i].price), nowMs))
                        return false;
                }
                // Trades up to this second are not looked at again below, which also keeps a new
                // price from being matched with trades made before the change.
                seenSecs = std::max(seenSecs, nowSecs);
            }
            // The trades since: an auction's fills at its price, the others
            // at the order's limit (a market order at the trade's price).
            int openSecs = in.preOpen != kNone ? s.start : kNone;
            int closeSecs = in.closeTime != kNone ? in.closeTime : kNone;
            // TradesUntil gives the number of trades up to a second, which is also the index of
            // the first one after it. Using s.start - 1 as the lowest second lets the trades of
            // the opening second in.
            for (int i = tape->TradesUntil(std::max(seenSecs, s.start - 1)); i < tape->TradesUntil(upTo) && o.Open();
                 ++i) {
                const Trade& t = trades[static_cast<size_t>(i)];
                std::int64_t units = UnitsOf(in, t.price);
                if (!Takes(o, units))
                    continue;
                // Take a buy of 3000 limited to 600 and a trade of 2 lots at 598. If it is an
                // auction trade, the 3000 fill at 598 whatever its volume; otherwise 2000 fill, at
                // the order's own 600, because the order was waiting at that price.
                bool auction = t.secs == openSecs || t.secs == closeSecs;
                std::int64_t shares =
                    auction ? o.qCurrent - o.qMatched : static_cast<std::int64_t>(t.volume) * in.volUnit;
                std::int64_t at = auction || o.priceType == "M" ? units : o.price;
                if (!FillSome(db, o, shares, at, ExchangeMs(s.date, t.secs)))
                    return false;
            }
            break;
        }
        case OrderMatching::Periodic: {
            // A call every period, at the price of the regular trades up to
            // the end of its period, as the quotes show it.
            int period = std::max(1, s.period);
            int first = std::max(s.start, seenSecs + 1);
            // Rounds up to the first call after the second last seen. With a start of 1000, a
            // period of 60 and 1075 seen, first is 1076, (76 + 59) / 60 is 2, and the call is at
            // 1120. The lower limit of 1 on the period keeps the division from failing and the
            // loop moving.
            int call = s.start + (first - s.start + period - 1) / period * period;
            for (; call <= upTo && o.Open(); call += period) {
                int k = tape->TradesUntil(call + period - 1);
                // Without a trade so far there is no price for this call, and the order waits for
                // the next one.
                if (k <= 0)
                    continue;
                std::int64_t units = UnitsOf(in, trades[static_cast<size_t>(k - 1)].price);
                if (Takes(o, units) && !FillSome(db, o, o.qCurrent - o.qMatched, units, ExchangeMs(s.date, call)))
                    return false;
            }
            break;
        }
        case OrderMatching::AtClose:
            // This session matches once, at its start. The test on seenSecs lets that happen in
            // the pass that first reaches the start, so a later pass does not repeat it and an
            // order entered afterwards takes no part.
            if (seenSecs < s.start && tape->close != kNone && Takes(o, UnitsOf(in, tape->close)) &&
                !FillSome(db, o, o.qCurrent - o.qMatched, UnitsOf(in, tape->close), ExchangeMs(s.date, s.start)))
                return false;
            break;
        }
    }
    // Comes after the matching, so a late pass first books the fills the session still had for the
    // order and then lets the rest expire.
    if (o.Open() && nowSecs >= s.end && !Expire(db, o, ExchangeMs(s.date, s.end)))
        return false;
    w.seenMs = std::max(w.seenMs, nowMs);
    if (!o.Open())
        return DropWork(db, o.id);
    return SaveWork(db, o.id, w);
}

// Whether a code is one of the dealers that quote the emerging market.
bool IsEmergingDealer(const std::string& code) {
    if (code.empty())
        return false;
    for (const auto& dealer : Exchange::DealerNames())
        if (dealer.first == code)
            return true;
    return false;
}

// Validates a new order and writes it (and its fill when it meets the market).
Outcome Place(sqlite::Database& db, const OrderRequest& r, const std::string& parentKind, std::int64_t parentId) {
    // Runs inside the caller's transaction. The first check that fails decides the error code, and
    // the checks write nothing but the opening holdings of a new account. Codes other than "E99"
    // come before the order is inserted; "E99" can come after it, when rows are already written.
    Outcome out;
    auto fail = [&](const char* code, const char* msg) {
        out.code = code;
        out.message = msg;
        return out;
    };
    if (r.account.empty())
        return fail("E01", "帳號錯誤");
    auto stock = FindStock(r.stockId);
    if (!stock)
        return fail("E11", "股票代號錯誤");
    if (!IsSide(r.side))
        return fail("E12", "買賣別錯誤");
    std::int64_t shares = 0;
    if (!ToShares(r.tt, r.quantity, shares))
        return fail("E13", "數量錯誤");
    if (r.ot != "0" && r.ot != "1")
        return fail("E14", "委託類別錯誤");
    if (r.priceType != "L" && r.priceType != "M")
        return fail("E15", "價格別錯誤");
    std::int64_t price = 0;
    // The price text of a market order is not read; its price stays 0, and Takes does not look at
    // it.
    if (r.priceType == "L" && (!ParseStockPrice(r.price, price) || price <= 0))
        return fail("E16", "價格錯誤");
    // An emerging-market order names the recommending dealer it trades with.
    if (r.tt == "5" && !IsEmergingDealer(r.promoteBroker))
        return fail("E19", "推薦證券商錯誤");
    // A new account needs its opening holdings before the check below, or its first sale would be
    // refused for lack of shares.
    if (!SeedAccount(db, r.account))
        return fail("E99", "系統錯誤");
    if (!IsBuy(r.side)) {
        int family = FamilyOf(r.tt);
        HoldingRow h = LoadHolding(db, r.account, r.stockId, family);
        // With 2000 shares held and 1500 of them in open sales, a new sale of 1000 finds 500 and
        // is refused. Family by family, so margin shares do not cover a cash sale.
        if (h.opening + h.bought - h.sold - PendingSells(db, r.account, r.stockId, family) < shares)
            return fail("E21", "庫存不足");
    }
    std::int64_t nowMs = BrokerNowMs();
    std::string now = BrokerTimeText(nowMs);
    const BrokerMarket* market = CurrentMarket();
    const Exchange* ex = market ? market->exchange : nullptr;
    std::optional<Work> work;
    if (ex) {
        int index = InstrumentOf(*ex, r.stockId);
        if (index < 0)
            return fail("E11", "股票代號錯誤");
        work.emplace();
        // Matching starts from this moment, so trades made before the order was entered do not
        // fill it.
        work->seenMs = nowMs;
        if (!ChooseSession(*ex, index, r, price, nowMs, work->session, out))
            return out;
    }
    // With an exchange the session decides, pre-order or not: an order entered ahead of the time
    // its session takes orders starts as "10", and MatchWork turns it into "30" when that time
    // comes. Without one, the order type alone decides.
    bool queued = work ? nowMs < ExchangeMs(work->session.date, work->session.accept) : r.ot == "1";
    Order o;
    o.account = r.account;
    // The session's date can be later than today, and the date-range queries and the fills go by
    // it.
    o.tradeDate = work ? std::to_string(work->session.date) : now.substr(0, 8);
    o.tt = r.tt;
    o.ot = r.ot;
    o.side = r.side;
    o.stockId = r.stockId;
    o.stockName = stock->name;
    o.priceType = r.priceType;
    o.price = price;
    o.qOriginal = shares;
    o.qCurrent = shares;
    o.state = queued ? "10" : "30";
    o.stateMsg = queued ? "預約單" : "委託成功";
    o.createTime = now;
    o.updateTime = now;
    o.confirmTime = queued ? "" : now;
    o.cid = r.cid;
    o.source = r.source;
    o.payType = r.payType;
    o.promoteBroker = r.promoteBroker;
    o.parentKind = parentKind;
    o.parentId = parentId;
    if (!db.Execute("INSERT INTO tw_orders(account, trade_date, tt, ot, side, stock_id, price_type, price, q_original, "
                    "q_current, state, state_msg, create_time, update_time, confirm_time, cid, source, pay_type, "
                    "promote_broker, parent_kind, parent_id) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
                    "?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21)",
                    o.account, o.tradeDate, o.tt, o.ot, o.side, o.stockId, o.priceType, o.price,
                    static_cast<long long>(o.qOriginal), static_cast<long long>(o.qCurrent), o.state, o.stateMsg,
                    o.createTime, o.updateTime, o.confirmTime, o.cid, o.source, o.payType, o.promoteBroker,
                    o.parentKind, static_cast<long long>(o.parentId)))
        return fail("E99", "系統錯誤");
    o.id = db.LastInsertRowId();
    // The number is built from the row id, which exists once the row is inserted, so it takes a
    // second write.
    o.orderNo = pages::Numbered("W", o.id, 5);
    // Action "0" is logged ahead of the matching, so it stands before the order's fills in id
    // order. MatchWork then takes what the book offers, changes o to match, and writes the first
    // tw_work row if something is left open.
    if (!db.Execute("UPDATE tw_orders SET order_no = ?2 WHERE id = ?1", static_cast<long long>(o.id), o.orderNo) ||
        !AddAction(db, o, "0", 0, 0, o.price, "", 0, 0, 0) || (work && !MatchWork(db, *ex, o, *work, nowMs, true)))
        return fail("E99", "系統錯誤");
    out.order = o;
    return out;
}

// Cancels what is left of an order (action "4").
bool CancelRest(sqlite::Database& db, Order& o, const std::string& now) {
    // Ends in the same states as Expire but with its own message and time. The callers have made
    // sure that the order is open; shares already filled stay booked.
    std::int64_t left = o.qCurrent - o.qMatched;
    o.qCurrent = o.qMatched;
    o.state = o.qMatched > 0 ? "98" : "97";
    o.stateMsg = "刪單成功";
    o.updateTime = now;
    return SaveOrder(db, o) && AddAction(db, o, "4", left, 0, o.price, "", 0, 0, 0);
}

// Reads account by account, so rows come out in the order of the accounts and, within one, of the
// SQL; an account named twice gives its rows twice. The SQL must use ?1 for the account and ?2 and
// ?3 for the bounds. The callback has to build the row in full, because the statement moves on
// after it.
template <class Row, class Reader>
std::vector<Row> Select(BrokerStore& store, const std::string& sql, const std::vector<std::string>& accounts,
                        const std::string& from, const std::string& to, Reader read) {
    std::vector<Row> out;
    Run(store, [&](sqlite::Database& db) {
        for (const std::string& account : accounts) {
            if (!SeedAccount(db, account))
                return false;
            sqlite::Statement q = db.Query(sql, account, from, to);
            if (!q)
                return false;
            while (q.Step() == sqlite::StepResult::Row)
                out.push_back(read(q));
        }
        return true;
    });
    return out;
}

// Dates are stored as "YYYYMMDD", so comparing the texts compares the dates. Both ends belong to
// the range, and a blank one leaves its side open.
const char* kDateRange = " AND (?2 = '' OR trade_date >= ?2) AND (?3 = '' OR trade_date <= ?3)";

// The order of the accounts named by number or id while something of it is
// still open; otherwise nothing, with the error in `out` ("E31" when there is
// no such order, `closedCode` when it is done).
std::optional<Order> FindOpenOrder(sqlite::Database& db, const std::vector<std::string>& accounts,
                                   const std::string& orderNo, const std::string& oid, const char* closedCode,
                                   const char* closedMessage, Outcome& out) {
    std::optional<Order> o = FindOrder(db, accounts, orderNo, oid);
    if (!o)
        out.code = "E31", out.message = "查無委託";
    else if (!o->Open())
        out.code = closedCode, out.message = closedMessage;
    else
        return o;
    return std::nullopt;
}

// An outcome whose work was undone without an error of its own (the database
// refused it) becomes a system error.
template <class Out>
Out Settled(Out out) {
    // Rests on the rule that a success fills in out.order. Ids start at 1, so an id of 0 without
    // an error code means that the work stopped at a failed write. A new caller that did not set
    // out.order would report "E99" for work that was committed.
    if (out.Ok() && out.order.id == 0)
        out.code = "E99", out.message = "系統錯誤";
    return out;
}

// Checks the order fields of a conditional or SA order request: its shares
// and its limit price in units, or false with the error in `out`.
template <class Request, class Out>
bool CheckParentOrder(const Request& r, Out& out, std::int64_t& shares, std::int64_t& price) {
    // Parsed ahead of the checks but judged for "L" alone, since a market order may come without a
    // usable price; callers store 0 for it. The shares are valid once true is returned, as
    // ToShares runs after the earlier checks have passed.
    bool priceOk = ParseStockPrice(r.price, price) && price > 0;
    if (r.account.empty())
        out.code = "E01", out.message = "帳號錯誤";
    else if (!FindStock(r.stockId))
        out.code = "E11", out.message = "股票代號錯誤";
    else if (!IsSide(r.side))
        out.code = "E12", out.message = "買賣別錯誤";
    else if (!ToShares(r.tt, r.quantity, shares))
        out.code = "E13", out.message = "數量錯誤";
    else if (r.priceType != "L" && r.priceType != "M")
        out.code = "E15", out.message = "價格別錯誤";
    else if (r.priceType == "L" && !priceOk)
        out.code = "E16", out.message = "價格錯誤";
    return out.Ok();
}

// What differs between cancelling a conditional order and an SA order.
struct ParentCancel {
    const char* kind;                  // the parent_kind of its child orders
    const char* cancelledSql;          // marks the parent cancelled: ?1 its id, ?2 the time
    const char* missingCode;           // no such parent of the accounts
    const char* missingMessage;
    const char* finalCode;             // the parent can no longer be cancelled
    const char* finalMessage;
    const char* openStates[2];         // the states it can be cancelled in
};

// Cancels a parent order of the accounts and whatever its child orders have
// not filled, as one transaction. `find` looks the parent up by id.
template <class Out, class Find>
Out CancelParent(BrokerStore& store, const ParentCancel& p, const std::vector<std::string>& accounts,
                 const std::string& id, Find find) {
    Out out;
    Run(store, [&](sqlite::Database& db) {
        auto parent = find(db, accounts, id);
        if (!parent) {
            out.code = p.missingCode, out.message = p.missingMessage;
            return false;
        }
        // A parent that is already finished or cancelled is refused here, before the first write.
        if (parent->state != p.openStates[0] && parent->state != p.openStates[1]) {
            out.code = p.finalCode, out.message = p.finalMessage;
            return false;
        }
        std::string now = BrokerNow();
        std::vector<Order> children =
            pages::AllRows(db,
                           std::string("SELECT ") + kOrderColumns +
                               " FROM tw_orders WHERE parent_kind = ?1 AND parent_id = ?2",
                           ReadOrder, p.kind, static_cast<long long>(parent->id));
        // Children that are done keep their state and fills. If one cancel fails, false undoes the
        // cancels before it too, so parent and children do not part ways.
        for (Order& child : children)
            if (child.Open() && !CancelRest(db, child, now))
                return false;
        if (!db.Execute(p.cancelledSql, static_cast<long long>(parent->id), now))
            return false;
        // Read again because the statement changed the row in the table and not the copy in
        // parent.
        auto again = find(db, accounts, id);
        if (!again)
            return false;
        out.order = *again;
        return true;
    });
    return Settled(std::move(out));
}

} // namespace

// 1000 shares at 600 and 2000 at 603 make 1,806,000 over 3000 shares, so the average is 602. The
// test keeps an order without fills from dividing by zero.
std::string Order::AvgPrice() const {
    return qMatched > 0 ? Money(RoundedQuotient(amount, qMatched)) : std::string("0.00");
}

namespace {

// The exchange the books take their stocks from: the current market's, else
// one of the quote screens' market made once (the stocks, their names and
// lots are those of every exchange; only their prices follow the seed).
const Exchange& StockExchange() {
    if (const BrokerMarket* market = CurrentMarket(); market && market->exchange)
        return *market->exchange;
    // Built at the first call that finds no market and then kept until the program ends.
    static const Exchange quotes(kQuoteSeed);
    return quotes;
}

bool IsListedShare(const Instrument& in) {
    return in.kind == Kind::Stock && in.calendar == Calendar::Taiwan && (in.exch == 1 || in.exch == 2) &&
           (in.subType == 0 || in.subType == 1) && in.code.size() == 4;
}

Stock StockOf(const Exchange& ex, int index, const std::string& id) {
    const Instrument& in = ex.At(index);
    // The reference price is that of the stock's trade date at this moment, and a missing one
    // becomes 0. The id is kept as the caller wrote it and not replaced by in.code.
    std::int32_t ref = ex.RefPrice(index, ex.TradeDateAt(index, BrokerNowMs()));
    return Stock{id, in.name, ref == kNone ? 0 : UnitsOf(in, ref), in.volUnit};
}

} // namespace

std::vector<Stock> Stocks() {
    const Exchange& ex = StockExchange();
    std::vector<Stock> out;
    for (int i = 0; i < ex.Count(); ++i)
        if (IsListedShare(ex.At(i))) out.push_back(StockOf(ex, i, ex.At(i).code));
    return out;
}

namespace {
// Declared ahead because MatchOrders calls it and its body comes with the conditional orders. It
// has to stand in the unnamed namespace, or it would name another function.
bool WorkStockCondOrders(sqlite::Database& db, const Exchange& ex, std::int64_t nowMs);
} // namespace

// Carries the open orders forward to the present in a fixed sequence: SA slices, then working
// orders, then conditional triggers. The slices have a transaction of their own; the other two
// share one. If that one fails, the fills are undone together with the stored progress, so the
// next call starts again from the same point.
void MatchOrders(BrokerStore& store) {
    // SA orders place their slices on the broker's clock, market or not.
    WorkSAOrders(store);
    const BrokerMarket* market = CurrentMarket();
    if (!market || !market->exchange)
        return;
    const Exchange& ex = *market->exchange;
    std::int64_t nowMs = BrokerNowMs();
    Run(store, [&](sqlite::Database& db) {
        std::vector<Order> working = pages::AllRows(
            db,
            std::string("SELECT ") + kOrderColumns +
                " FROM tw_orders WHERE id IN (SELECT order_id FROM tw_work) ORDER BY id",
            ReadOrder);
        // The list was read before conditional orders place their children, and Place matches
        // those itself, so a child triggered in this pass is not matched a second time here. One
        // nowMs serves the loop, which brings the orders to the same instant.
        for (Order& o : working) {
            std::optional<Work> w = LoadWork(db, o.id);
            if (w && !MatchWork(db, ex, o, *w, nowMs, false))
                return false;
        }
        // The waiting conditional orders whose condition the trades since
        // have met place their child orders (at the book of now).
        return WorkStockCondOrders(db, ex, nowMs);
    });
}

std::optional<Stock> FindStock(const std::string& id) {
    const Exchange& ex = StockExchange();
    const int index = InstrumentOf(ex, id);
    if (index < 0)
        return std::nullopt;
    return StockOf(ex, index, id);
}

// Turns a page's quantity into shares: "3" is 3000 shares for types "0" and "2", and 3 shares for
// "1" and "5". The limit of nine digits keeps the product well inside 64 bits. Zero, signs, spaces
// and other trade types are refused.
bool ToShares(const std::string& tt, const std::string& quantity, std::int64_t& shares) {
    if (quantity.empty() || quantity.size() > 9 ||
        !std::all_of(quantity.begin(), quantity.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    std::int64_t q = std::atoll(quantity.c_str());
    if (q <= 0)
        return false;
    if (tt == "0" || tt == "2") {
        shares = q * 1000;
        return true;
    }
    if (tt == "1") {
        // An odd lot ends at 999 shares. The value is already written when 1000 is refused, so
        // callers must go by the result and not by shares.
        shares = q;
        return q < 1000;
    }
    if (tt == "5") {
        shares = q;
        return true;
    }
    return false;
}

Outcome PlaceOrder(BrokerStore& store, const OrderRequest& request) {
    Outcome out;
    bool ok = Run(store, [&](sqlite::Database& db) {
        // The blank parent kind marks an order entered directly, and ApplyFill then updates no
        // parent.
        out = Place(db, request, "", 0);
        // A refused order writes nothing.
        return out.Ok();
    });
    // Run failing without a refusal means that a write or the commit failed.
    if (!ok && out.Ok()) {
        out.code = "E99";
        out.message = "系統錯誤";
    }
    return out;
}

Outcome ChangeOrder(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& orderNo,
                    const std::string& oid, const std::string& newCurrent, const std::string& newPrice) {
    Outcome out;
    Run(store, [&](sqlite::Database& db) {
        auto found = FindOpenOrder(db, accounts, orderNo, oid, "E32", "委託已無法改單", out);
        if (!found)
            return false;
        Order o = *found;
        std::string now = BrokerNow();
        // newCurrent is the total the order shall keep, fills included, in the unit of its trade
        // type. Of 5000 shares with 2000 filled, "3" keeps 3000 and cuts 2000, so 1000 stay open.
        if (!newCurrent.empty()) {
            std::int64_t keep = 0;
            // ToShares refuses zero, so a request to keep nothing needs its own branch.
            if (newCurrent == "0")
                keep = 0;
            else if (!ToShares(o.tt, newCurrent, keep)) {
                out.code = "E13";
                out.message = "數量錯誤";
                return false;
            }
            // Filled shares cannot be given back. In the case above "1" is raised from 1000 to
            // 2000, which equals the filled part, and the branch below then cancels the rest.
            if (keep < o.qMatched)
                keep = o.qMatched;
            if (keep > o.qCurrent) {
                out.code = "E33";
                out.message = "只能減量";
                return false;
            }
            // Keeping just the filled part is a cancel with action "4", not a reduction with "3",
            // so the order closes. A total equal to the current one writes nothing.
            if (keep == o.qMatched) {
                if (!CancelRest(db, o, now))
                    return false;
            } else if (keep < o.qCurrent) {
                std::int64_t cut = o.qCurrent - keep;
                o.qCurrent = keep;
                o.stateMsg = "減量成功";
                o.updateTime = now;
                if (!SaveOrder(db, o) || !AddAction(db, o, "3", cut, 0, o.price, "", 0, 0, 0))
                    return false;
            }
        }
        // A quantity change may have closed the order a moment ago, and its price is then left
        // alone. A bad price, or a price for a market order, returns false, which also undoes a
        // quantity change made in the same request.
        if (!newPrice.empty() && o.Open()) {
            std::int64_t price = 0;
            if (o.priceType != "L" || !ParseStockPrice(newPrice, price) || price <= 0) {
                out.code = "E16";
                out.message = "價格錯誤";
                return false;
            }
            o.price = price;
            o.stateMsg = "改價成功";
            o.updateTime = now;
            if (!SaveOrder(db, o) || !AddAction(db, o, "5", 0, 0, price, "", 0, 0, 0))
                return false;
            // The new price takes what the book offers now.
            const BrokerMarket* market = CurrentMarket();
            // An order without a tw_work row keeps the new price and is not matched.
            std::optional<Work> work = market && market->exchange ? LoadWork(db, o.id) : std::nullopt;
            if (work && !MatchWork(db, *market->exchange, o, *work, BrokerNowMs(), true))
                return false;
        }
        out.order = o;
        return true;
    });
    return Settled(std::move(out));
}

Outcome CancelOrder(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& orderNo,
                    const std::string& oid) {
    Outcome out;
    Run(store, [&](sqlite::Database& db) {
        auto found = FindOpenOrder(db, accounts, orderNo, oid, "E34", "委託已無法刪單", out);
        if (!found)
            return false;
        Order o = *found;
        if (!CancelRest(db, o, BrokerNow()))
            return false;
        out.order = o;
        return true;
    });
    return Settled(std::move(out));
}

Outcome FillOrder(BrokerStore& store, const std::string& orderNo, std::int64_t shares, std::int64_t dollars) {
    // Goes through the text form, so both overloads have their price parsed and checked in the
    // same place.
    return FillOrder(store, orderNo, shares, std::to_string(dollars));
}

Outcome FillOrder(BrokerStore& store, const std::string& orderNo, std::int64_t shares, const std::string& priceText) {
    Outcome out;
    std::int64_t price = 0;
    // A text that does not parse becomes 0, which the check below refuses with "E35".
    if (!ParsePriceUnits(priceText, price))
        price = 0;
    Run(store, [&](sqlite::Database& db) {
        // The order is found by its number alone, with no list of accounts, and it is filled at
        // the price given without a look at its limit.
        sqlite::Statement q = db.Query(std::string("SELECT ") + kOrderColumns + " FROM tw_orders WHERE order_no = ?1",
                                       orderNo);
        if (!q || q.Step() != sqlite::StepResult::Row) {
            out.code = "E31";
            out.message = "查無委託";
            return false;
        }
        Order o = ReadOrder(q);
        // Ends the SELECT before ApplyFill writes to the table it was reading.
        q = sqlite::Statement();
        // Refusing more than is left keeps the matched quantity from passing the current one: with
        // 1000 of 3000 filled, 2000 is the most this takes.
        if (!o.Open() || shares <= 0 || shares > o.qCurrent - o.qMatched || price <= 0) {
            out.code = "E35";
            out.message = "成交數量錯誤";
            return false;
        }
        if (!ApplyFill(db, o, shares, price, BrokerNow()))
            return false;
        out.order = o;
        return true;
    });
    return Settled(std::move(out));
}

std::vector<Order> Orders(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& from,
                          const std::string& to) {
    auto rows = Select<Order>(store,
                              std::string("SELECT ") + kOrderColumns + " FROM tw_orders WHERE account = ?1" +
                                  kDateRange + " ORDER BY id",
                              accounts, from, to, [](const sqlite::Statement& q) { return ReadOrder(q); });
    // Select hands the orders over account by account; sorting by id puts them in the order of
    // entry across accounts.
    std::sort(rows.begin(), rows.end(), [](const Order& a, const Order& b) { return a.id < b.id; });
    return rows;
}

std::map<std::int64_t, std::vector<Action>> Actions(BrokerStore& store, const std::vector<std::int64_t>& orderIds) {
    std::map<std::int64_t, std::vector<Action>> out;
    Run(store, [&](sqlite::Database& db) {
        for (std::int64_t id : orderIds) {
            sqlite::Statement q = db.Query("SELECT id, order_id, action, create_time, q_cancel, q_current, q_matched, "
                                           "price, match_time, fee, tax, omid, confirm_time FROM tw_actions "
                                           "WHERE order_id = ?1 ORDER BY id",
                                           static_cast<long long>(id));
            if (!q)
                return false;
            // Makes the entry even when the order has no actions, so the callers find a list,
            // empty or not, for an id they asked for.
            auto& list = out[id];
            while (q.Step() == sqlite::StepResult::Row) {
                Action a;
                a.id = q.GetInt64(0);
                a.orderId = q.GetInt64(1);
                a.action = q.GetText(2);
                a.createTime = q.GetText(3);
                a.qCancel = q.GetInt64(4);
                a.qCurrent = q.GetInt64(5);
                a.qMatched = q.GetInt64(6);
                a.price = q.GetInt64(7);
                a.matchTime = q.GetText(8);
                a.fee = q.GetInt64(9);
                a.tax = q.GetInt64(10);
                a.omid = q.GetInt64(11);
                a.confirmTime = q.GetText(12);
                list.push_back(std::move(a));
            }
        }
        return true;
    });
    return out;
}

std::vector<Fill> Fills(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& from,
                        const std::string& to) {
    // Side, trade type, stock and source come from the order through the join, because tw_fills
    // holds just what belongs to the fill. The date range goes by the fill's trade date, which
    // ApplyFill copies from the order.
    auto rows = Select<Fill>(
        store,
        "SELECT f.id, f.order_id, o.order_no, f.account, f.trade_date, f.match_time, o.create_time, o.tt, o.ot, "
        "o.side, o.stock_id, o.cid, o.source, f.price, f.qty, f.fee, f.tax FROM tw_fills f JOIN tw_orders o ON "
        "o.id = f.order_id WHERE f.account = ?1 AND (?2 = '' OR f.trade_date >= ?2) AND (?3 = '' OR f.trade_date <= "
        "?3) ORDER BY f.id",
        accounts, from, to, [](const sqlite::Statement& q) {
            Fill f;
            f.id = q.GetInt64(0);
            f.orderId = q.GetInt64(1);
            f.orderNo = q.GetText(2);
            f.account = q.GetText(3);
            f.tradeDate = q.GetText(4);
            f.matchTime = q.GetText(5);
            f.createTime = q.GetText(6);
            f.tt = q.GetText(7);
            f.ot = q.GetText(8);
            f.side = q.GetText(9);
            f.stockId = q.GetText(10);
            f.cid = q.GetText(11);
            f.source = q.GetText(12);
            f.price = q.GetInt64(13);
            f.qty = q.GetInt64(14);
            f.fee = q.GetInt64(15);
            f.tax = q.GetInt64(16);
            if (auto s = FindStock(f.stockId))
                f.stockName = s->name;
            return f;
        });
    std::sort(rows.begin(), rows.end(), [](const Fill& a, const Fill& b) { return a.id < b.id; });
    return rows;
}

std::vector<Holding> Holdings(BrokerStore& store, const std::vector<std::string>& accounts) {
    std::vector<Holding> out;
    Run(store, [&](sqlite::Database& db) {
        for (const std::string& account : accounts) {
            if (!SeedAccount(db, account))
                return false;
            sqlite::Statement q =
                db.Query("SELECT stock_id, family, opening, bought, sold, cost_value FROM tw_holdings "
                         "WHERE account = ?1 ORDER BY stock_id, family",
                         account);
            if (!q)
                return false;
            while (q.Step() == sqlite::StepResult::Row) {
                Holding h;
                h.account = account;
                h.stockId = q.GetText(0);
                h.family = q.GetInt(1);
                h.opening = q.GetInt64(2);
                h.bought = q.GetInt64(3);
                h.sold = q.GetInt64(4);
                h.costValue = q.GetInt64(5);
                // A rounded average: 100 units over 3 shares show as 33, while costValue keeps the
                // exact sum. Without a long position it is 0, which also avoids a division by
                // zero.
                h.cost = h.Net() > 0 ? RoundedQuotient(h.costValue, h.Net()) : 0;
                if (auto s = FindStock(h.stockId))
                    h.stockName = s->name;
                out.push_back(std::move(h));
            }
            sqlite::Statement p = db.Query("SELECT stock_id, tt, side, q_current - q_matched FROM tw_orders WHERE "
                                           "account = ?1 AND state IN ('10', '30', '50')",
                                           account);
            while (p && p.Step() == sqlite::StepResult::Row) {
                std::string stockId = p.GetText(0);
                int family = FamilyOf(p.GetText(1));
                bool buy = IsBuy(p.GetText(2));
                // Compares the account as well, because out also holds the holdings of the
                // accounts read before this one.
                auto it = std::find_if(out.begin(), out.end(), [&](const Holding& h) {
                    return h.account == account && h.stockId == stockId && h.family == family;
                });
                // An open buy of a stock not yet held has no tw_holdings row, so it gets a line
                // with zero shares to carry its pending quantity. Such a line stands after the
                // account's sorted ones. The iterator has to be taken anew, as push_back can move
                // the vector.
                if (it == out.end()) {
                    Holding h;
                    h.account = account;
                    h.stockId = stockId;
                    h.family = family;
                    if (auto s = FindStock(stockId))
                        h.stockName = s->name;
                    out.push_back(h);
                    it = out.end() - 1;
                }
                (buy ? it->pendingBuy : it->pendingSell) += p.GetInt64(3);
            }
        }
        return true;
    });
    return out;
}

std::vector<Gain> Gains(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& from,
                        const std::string& to) {
    // ApplyFill writes these rows for sales alone, so purchases do not appear. Unlike Orders and
    // Fills the result is not sorted again and stays grouped by account.
    return Select<Gain>(store,
                        "SELECT g.id, g.account, g.trade_date, o.stock_id, o.order_no, o.tt, o.ot, g.qty, g.price, "
                        "g.fee, g.tax, g.buy_cost, g.sell_amount, g.benefit FROM tw_gains g JOIN tw_orders o ON o.id = "
                        "g.order_id WHERE g.account = ?1 AND (?2 = '' OR g.trade_date >= ?2) AND (?3 = '' OR "
                        "g.trade_date <= ?3) ORDER BY g.id",
                        accounts, from, to, [](const sqlite::Statement& q) {
                            Gain g;
                            g.id = q.GetInt64(0);
                            g.account = q.GetText(1);
                            g.tradeDate = q.GetText(2);
                            g.stockId = q.GetText(3);
                            g.orderNo = q.GetText(4);
                            g.tt = q.GetText(5);
                            g.ot = q.GetText(6);
                            g.qty = q.GetInt64(7);
                            g.price = q.GetInt64(8);
                            g.fee = q.GetInt64(9);
                            g.tax = q.GetInt64(10);
                            g.buyCost = q.GetInt64(11);
                            g.sellAmount = q.GetInt64(12);
                            g.benefit = q.GetInt64(13);
                            if (auto s = FindStock(g.stockId))
                                g.stockName = s->name;
                            return g;
                        });
}

// ---------------------------------------------------------------------------
// Conditional orders

namespace {

// ReadCond picks these columns by position, 0 to 27, so both lists have to change together.
const char* kCondColumns =
    "id, account, date, from_date, end_date, tt, ot, side, stock_id, price_type, price, qty, pay_type, t_time, "
    "reach_type, compare_price, compare_qty, t_qty, t_sec, exch, state, state_msg, create_time, update_time, "
    "q_matched, q_cancel, q_fail, amount";

CondOrder ReadCond(const sqlite::Statement& q) {
    CondOrder c;
    c.id = q.GetInt64(0);
    c.account = q.GetText(1);
    c.date = q.GetText(2);
    c.fromDate = q.GetText(3);
    c.endDate = q.GetText(4);
    c.tt = q.GetText(5);
    c.ot = q.GetText(6);
    c.side = q.GetText(7);
    c.stockId = q.GetText(8);
    c.priceType = q.GetText(9);
    c.price = q.GetInt64(10);
    c.qty = q.GetInt64(11);
    c.payType = q.GetText(12);
    c.tTime = q.GetText(13);
    c.reachType = q.GetText(14);
    c.comparePrice = q.GetText(15);
    c.compareQty = q.GetText(16);
    c.tQty = q.GetText(17);
    c.tSec = q.GetText(18);
    c.exch = q.GetText(19);
    c.state = q.GetText(20);
    c.stateMsg = q.GetText(21);
    c.createTime = q.GetText(22);
    c.updateTime = q.GetText(23);
    c.qMatched = q.GetInt64(24);
    c.qCancel = q.GetInt64(25);
    c.qFail = q.GetInt64(26);
    c.amount = q.GetInt64(27);
    // Worked out at each read and not stored. Fills are not taken off: 5000 shares with 2000
    // filled and 3000 cancelled give 2000.
    c.qCurrent = c.qty - c.qCancel - c.qFail;
    if (auto s = FindStock(c.stockId))
        c.stockName = s->name;
    return c;
}

std::optional<CondOrder> FindCond(sqlite::Database& db, const std::vector<std::string>& accounts,
                                  const std::string& id) {
    return pages::OwnedBy(pages::FirstRow(db, std::string("SELECT ") + kCondColumns + " FROM tw_cond WHERE id = ?1",
                                          ReadCond, static_cast<long long>(std::atoll(id.c_str()))),
                          accounts, &CondOrder::account);
}

} // namespace

namespace {

// A date text of the books ("YYYYMMDD") as its number; 0 for anything else.
int StockCondDate(const std::string& text) {
    // As a number "YYYYMMDD" keeps the order of the dates, so callers can compare with < and >. A
    // blank text gives 0 as well, and callers that allow one have to test for it first.
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::atoi(text.c_str());
}

// The last day a conditional order is valid on: its end date, or the day it
// was entered when it names none.
int StockCondLastDay(const CondOrder& c) {
    return c.endDate.empty() ? StockCondDate(c.date) : StockCondDate(c.endDate);
}

// Places the child order of a waiting conditional order ("10"): the order
// goes to "30" with `message`; a child the books refuse ends it failed
// ("95", the whole quantity failed). False only when the books fail.
bool FireStockCondOrder(sqlite::Database& db, const CondOrder& c, const char* message) {
    OrderRequest r;
    r.account = c.account;
    r.tt = c.tt;
    r.ot = c.ot;
    r.side = c.side;
    r.stockId = c.stockId;
    r.priceType = c.priceType;
    r.price = PriceUnitsText(c.price);
    r.payType = c.payType;
    r.source = "COND";
    // The child is placed in the trade type's own unit.
    std::int64_t unit = (c.tt == "0" || c.tt == "2") ? 1000 : 1;
    // Place reads the quantity in the trade type's unit, so 3000 shares go out as "3" for types
    // "0" and "2" and as "3000" otherwise. The stored figure came from ToShares, so the division
    // leaves no remainder.
    r.quantity = std::to_string(c.qty / unit);
    std::string now = BrokerNow();
    // Has to come before Place. The child can fill at once, and ApplyFill then moves the parent to
    // "80"; setting "30" afterwards would overwrite that.
    if (!db.Execute("UPDATE tw_cond SET state = '30', state_msg = ?3, update_time = ?2 WHERE id = ?1",
                    static_cast<long long>(c.id), now, message))
        return false;
    // The kind "I" ties the child to this order: ApplyFill uses it to pass fills up, and
    // CancelCondOrder to find the children.
    Outcome placed = Place(db, r, "I", c.id);
    if (!placed.Ok() &&
        !db.Execute("UPDATE tw_cond SET state = '95', state_msg = ?2, q_fail = qty WHERE id = ?1",
                    static_cast<long long>(c.id), placed.message))
        return false;
    return true;
}

// Works the waiting conditional orders at `nowMs`. One whose last valid day
// has passed expires ("91", its whole quantity cancelled). On the trade
// dates of its validity, a reach type "10" order is triggered by the first
// trade after its entry at or above its compare price, a reach type "20"
// one by the first at or below it, once the day's volume through that trade
// has reached its compare quantity (trading units; none when not positive);
// the child order is then placed. Orders of another reach type wait to be
// executed by the customer.
bool WorkStockCondOrders(sqlite::Database& db, const Exchange& ex, std::int64_t nowMs) {
    // Read in full before the writes begin, in the order of entry, so of two orders triggered in
    // one pass the older one places its child first.
    std::vector<CondOrder> waiting = pages::AllRows(
        db, std::string("SELECT ") + kCondColumns + " FROM tw_cond WHERE state = '10' ORDER BY id", ReadCond);
    for (const CondOrder& c : waiting) {
        int index = InstrumentOf(ex, c.stockId);
        if (index < 0)
            continue;
        int date = ex.TradeDateAt(index, nowMs);
        int last = StockCondLastDay(c);
        // Expiry is tested ahead of the trigger, so trades after the last valid day cannot set an
        // order off.
        if (last > 0 && date > last) {
            if (!db.Execute("UPDATE tw_cond SET state = '91', state_msg = '已逾期', "
                            "q_cancel = qty - q_matched - q_fail, update_time = ?2 WHERE id = ?1",
                            static_cast<long long>(c.id), BrokerNow()))
                return false;
            continue;
        }
        // A blank start date counts as 0 and so lies in the past, which makes the order valid from
        // its entry.
        if (date < StockCondDate(c.fromDate))
            continue;
        bool up = c.reachType == "10";
        std::int64_t compare = 0;
        if ((!up && c.reachType != "20") || !ParseStockPrice(c.comparePrice, compare) || compare <= 0)
            continue;
        std::shared_ptr<const DayTape> tape = ex.Tape(index, date);
        if (!tape)
            continue;
        // Only the trades after the order was entered count.
        int after = -1;
        // An order entered today skips the trades up to its entry: a time part of 093015 gives 9 *
        // 3600 + 30 * 60 + 15 = 34215. One from an earlier day keeps -1 and sees the day's trades
        // from the first. Otherwise a price from before the entry could trigger the order.
        if (c.createTime.size() == 15 && StockCondDate(c.createTime.substr(0, 8)) == date)
            after = std::atoi(c.createTime.substr(9, 2).c_str()) * 3600 +
                    std::atoi(c.createTime.substr(11, 2).c_str()) * 60 + std::atoi(c.createTime.substr(13, 2).c_str());
        // A compare quantity (trading units) asks the day's volume through
        // the trade to have reached it as well.
        long long volumeNeeded = std::atoll(c.compareQty.c_str());
        long long volume = 0;
        const Instrument& in = ex.At(index);
        int nowSecs = SecsOn(date, nowMs);
        int first = after < 0 ? 0 : tape->TradesUntil(after);
        // Trades before the entry cannot trigger the order, but their volume belongs to the day's
        // total. If 1000 units are needed and 900 were traded before the entry, the first later
        // trade of 100 at a fitting price is enough.
        for (int i = 0; i < first; ++i)
            volume += tape->trades[static_cast<size_t>(i)].volume;
        // No progress is stored, so a pass scans again from the entry. An order still fires just
        // once: it leaves state "10" when it does, and the next pass does not read it.
        for (int i = first; i < tape->TradesUntil(nowSecs); ++i) {
            const Trade& t = tape->trades[static_cast<size_t>(i)];
            volume += t.volume;
            std::int64_t units = UnitsOf(in, t.price);
            if ((up ? units >= compare : units <= compare) && volume >= volumeNeeded) {
                if (!FireStockCondOrder(db, c, "已觸發"))
                    return false;
                break;
            }
        }
    }
    return true;
}

} // namespace

CondOutcome SetCondOrder(BrokerStore& store, const CondRequest& r) {
    CondOutcome out;
    Run(store, [&](sqlite::Database& db) {
        std::int64_t shares = 0;
        std::int64_t price = 0;
        if (!CheckParentOrder(r, out, shares, price))
            return false;
        // The validity: dates of the books' form, not past, the end not
        // before the start (an empty end date: the day of entry).
        std::string now = BrokerNow();
        int today = StockCondDate(now.substr(0, 8));
        // A blank date means today while a malformed one gives 0, so the test below can refuse the
        // second without refusing the first.
        int from = r.fromDate.empty() ? today : StockCondDate(r.fromDate);
        int end = r.endDate.empty() ? today : StockCondDate(r.endDate);
        if (from == 0 || end == 0 || end < today || end < from) {
            out.code = "E18", out.message = "有效日期錯誤";
            return false;
        }
        if (r.ot != "0" && r.ot != "1") {
            out.code = "E14", out.message = "委託類別錯誤";
            return false;
        }
        // A price trigger needs a price to compare with.
        std::int64_t compare = 0;
        // Other reach types need no compare price, because they wait for ExecuteCondOrder.
        if ((r.reachType == "10" || r.reachType == "20") && (!ParseStockPrice(r.comparePrice, compare) || compare <= 0)) {
            out.code = "E19", out.message = "觸發價格錯誤";
            return false;
        }
        // The row starts in "10", the state that WorkStockCondOrders and ExecuteCondOrder look
        // for. Dates are stored as given, blank ones too, and StockCondLastDay later puts the day
        // of entry in place of a blank end. Nothing is tested against the market here; that is
        // left to MatchOrders.
        if (!db.Execute("INSERT INTO tw_cond(account, date, from_date, end_date, tt, ot, side, stock_id, price_type, "
                        "price, qty, pay_type, t_time, reach_type, compare_price, compare_qty, t_qty, t_sec, exch, "
                        "state, state_msg, create_time, update_time) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
                        "?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, '10', '等待觸發', ?20, ?20)",
                        r.account, now.substr(0, 8), r.fromDate, r.endDate, r.tt, r.ot, r.side, r.stockId,
                        r.priceType, static_cast<long long>(r.priceType == "L" ? price : 0),
                        static_cast<long long>(shares), r.payType, r.tTime, r.reachType, r.comparePrice,
                        r.compareQty, r.tQty, r.tSec, r.exch, now))
            return false;
        // The id has to be asked for before another insert. Reading the row back fills in the
        // stock name and the derived quantity for the answer.
        auto c = FindCond(db, {r.account}, std::to_string(db.LastInsertRowId()));
        if (!c)
            return false;
        out.order = *c;
        return true;
    });
    return Settled(std::move(out));
}

CondOutcome ExecuteCondOrder(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& id) {
    CondOutcome out;
    Run(store, [&](sqlite::Database& db) {
        auto c = FindCond(db, accounts, id);
        if (!c) {
            out.code = "E41", out.message = "查無條件單";
            return false;
        }
        // An order that has fired, ended or been cancelled is refused, so it cannot place a second
        // child.
        if (c->state != "10") {
            out.code = "E42", out.message = "條件單已無法執行";
            return false;
        }
        // Neither the trigger nor the validity dates are looked at. A child refused by Place is no
        // error of this call: the order comes back in state "95" with the child's message.
        if (!FireStockCondOrder(db, *c, "已執行"))
            return false;
        auto again = FindCond(db, accounts, id);
        if (!again)
            return false;
        out.order = *again;
        return true;
    });
    return Settled(std::move(out));
}

CondOutcome CancelCondOrder(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& id) {
    // The cancelled quantity is what neither filled nor failed: 5000 shares with 2000 filled give
    // 3000. State "30" is open to a cancel because the child may still be waiting in the market.
    static const ParentCancel kCond = {
        "I",
        "UPDATE tw_cond SET state = '90', state_msg = '已取消', q_cancel = qty - q_matched - q_fail, update_time = ?2 "
        "WHERE id = ?1",
        "E41", "查無條件單", "E43", "條件單已無法取消", {"10", "30"}};
    return CancelParent<CondOutcome>(store, kCond, accounts, id, FindCond);
}

std::vector<CondOrder> CondOrders(BrokerStore& store, const std::vector<std::string>& accounts) {
    // The query takes no dates, so ?2 = ?3 uses up the two bounds Select binds; the same text goes
    // to both, and the condition holds for each row.
    return Select<CondOrder>(store,
                             std::string("SELECT ") + kCondColumns +
                                 " FROM tw_cond WHERE account = ?1 AND ?2 = ?3 ORDER BY id",
                             accounts, "", "", [](const sqlite::Statement& q) { return ReadCond(q); });
}

std::map<std::int64_t, std::vector<Order>> Children(BrokerStore& store, const std::string& kind) {
    // Covers the children of that kind in the books, whatever their account, so a caller should
    // look up just the parents it has read for its own accounts. A parent without children has no
    // entry.
    std::map<std::int64_t, std::vector<Order>> out;
    Run(store, [&](sqlite::Database& db) {
        sqlite::Statement q = db.Query(std::string("SELECT ") + kOrderColumns +
                                           " FROM tw_orders WHERE parent_kind = ?1 ORDER BY id",
                                       kind);
        if (!q)
            return false;
        while (q.Step() == sqlite::StepResult::Row) {
            Order o = ReadOrder(q);
            out[o.parentId].push_back(std::move(o));
        }
        return true;
    });
    return out;
}

// ---------------------------------------------------------------------------
// SA orders

namespace {

// ReadSA picks these columns by position, 0 to 22, so both have to change together.
const char* kSAColumns =
    "id, account, trade_date, tt, ot, side, stock_id, price_type, price, q_total, q_exec, q_matched, amount, t_time, "
    "t_qty, t_sec, pay_type, promote_broker, state, state_msg, create_time, exec_time, update_time";

SAOrder ReadSA(const sqlite::Statement& q) {
    SAOrder s;
    s.id = q.GetInt64(0);
    s.account = q.GetText(1);
    s.tradeDate = q.GetText(2);
    s.tt = q.GetText(3);
    s.ot = q.GetText(4);
    s.side = q.GetText(5);
    s.stockId = q.GetText(6);
    s.priceType = q.GetText(7);
    s.price = q.GetInt64(8);
    s.qTotal = q.GetInt64(9);
    // Shares handed to slices so far, filled or not. qMatched below counts the filled ones, so it
    // can lag behind.
    s.qExec = q.GetInt64(10);
    s.qMatched = q.GetInt64(11);
    s.amount = q.GetInt64(12);
    s.tTime = q.GetText(13);
    s.tQty = q.GetText(14);
    s.tSec = q.GetText(15);
    s.payType = q.GetText(16);
    s.promoteBroker = q.GetText(17);
    s.state = q.GetText(18);
    s.stateMsg = q.GetText(19);
    s.createTime = q.GetText(20);
    s.execTime = q.GetText(21);
    s.updateTime = q.GetText(22);
    if (auto st = FindStock(s.stockId))
        s.stockName = st->name;
    return s;
}

std::optional<SAOrder> FindSA(sqlite::Database& db, const std::vector<std::string>& accounts, const std::string& id) {
    return pages::OwnedBy(pages::FirstRow(db, std::string("SELECT ") + kSAColumns + " FROM tw_sa WHERE id = ?1", ReadSA,
                                          static_cast<long long>(std::atoll(id.c_str()))),
                          accounts, &SAOrder::account);
}

} // namespace

namespace {

// At most this many slices to an SA order.
constexpr std::int64_t kMaxSASlices = 500;

// Seconds of the day of a start time "HHMM" or "HHMMSS"; 0 for the empty
// text (at once); -1 for any other text.
int SAStartSecs(const std::string& t) {
    if (t.empty())
        return 0;
    bool digits = std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    if ((t.size() != 4 && t.size() != 6) || !digits)
        return -1;
    // "0930" gives 34200, and "093015" gives 34215. "2400" is refused because the hour ends at 23.
    int h = std::atoi(t.substr(0, 2).c_str()), m = std::atoi(t.substr(2, 2).c_str());
    int sec = t.size() == 6 ? std::atoi(t.substr(4, 2).c_str()) : 0;
    if (h > 23 || m > 59 || sec > 59)
        return -1;
    return h * 3600 + m * 60 + sec;
}

// Seconds between two slices: 0 for the empty text; -1 for a text that is
// not a whole number of at most a day.
long SAGapSecs(const std::string& t) {
    if (t.empty())
        return 0;
    // The length test keeps the number within a long; after it, "86400" passes and "86401" gives
    // -1.
    if (t.size() > 5 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    long v = std::atol(t.c_str());
    return v <= 86400 ? v : -1;
}

// A price in units as the decimal text the order pages read (every digit).
std::string SAPriceText(std::int64_t units) {
    char buf[40];
    // At a scale of 10000, 5500500 units become "550.0500". Without the padding to four digits the
    // same price would read 550.500, ten times the fraction.
    std::snprintf(buf, sizeof buf, "%lld.%04lld", static_cast<long long>(units / kPriceScale),
                  static_cast<long long>(units % kPriceScale));
    return buf;
}

// The instant of a "YYYYMMDD hhmmss" text; -1 when it is malformed.
std::int64_t SATextMs(const std::string& t) {
    // The format is checked character by character, because atoi would turn a damaged text into a
    // wrong time without complaint.
    if (t.size() != 15 || t[8] != ' ')
        return -1;
    for (size_t i = 0; i < 15; ++i)
        if (i != 8 && (t[i] < '0' || t[i] > '9'))
            return -1;
    int secs = std::atoi(t.substr(9, 2).c_str()) * 3600 + std::atoi(t.substr(11, 2).c_str()) * 60 +
               std::atoi(t.substr(13, 2).c_str());
    return ExchangeMs(std::atoi(t.substr(0, 8).c_str()), secs);
}

// Shares of one slice of an SA order ("TQty" in its trade type's unit; the
// whole quantity when empty); 0 when "TQty" is not a quantity.
std::int64_t SASliceShares(const std::string& tt, const std::string& tQty, std::int64_t total) {
    if (tQty.empty())
        return total;
    std::int64_t shares = 0;
    if (!ToShares(tt, tQty, shares))
        return 0;
    // A slice larger than the order shrinks to it, so the order then goes out in one piece.
    return std::min(shares, total);
}

// Places the slices of an SA order that are due at `nowMs`: the first at its
// start time on its trade date, each later one "TSec" seconds after the one
// before, each of "TQty" trading units and never more than is left. A slice
// the market refuses ends the SA order ("50", with the refusal), or, with
// `refusal`, is handed back there and nothing is written. False only when
// the books could not be written.
bool PlaceSASlices(sqlite::Database& db, SAOrder& s, std::int64_t nowMs, Outcome* refusal) {
    // These texts are read again at each call. The order's progress lies in q_exec and in the
    // creation time of its last child, so a new process can go on where the last one stopped.
    std::int64_t slice = SASliceShares(s.tt, s.tQty, s.qTotal);
    int startSecs = SAStartSecs(s.tTime);
    long gapSecs = SAGapSecs(s.tSec);
    if (slice <= 0 || startSecs < 0 || gapSecs < 0)
        return true;  // refused when it was set; nothing to place
    std::int64_t lastMs = -1;
    if (s.qExec > 0) {
        // The highest id is the latest slice, and its creation time is what the next gap is
        // counted from.
        sqlite::Statement q = db.Query("SELECT create_time FROM tw_orders WHERE parent_kind = 'SA' AND parent_id = ?1 "
                                       "ORDER BY id DESC LIMIT 1",
                                       static_cast<long long>(s.id));
        if (q && q.Step() == sqlite::StepResult::Row)
            lastMs = SATextMs(q.GetText(0));
    }
    const std::int64_t unit = (s.tt == "0" || s.tt == "2") ? 1000 : 1;
    while (s.qExec < s.qTotal) {
        // (a later slice whose last one cannot be found is due at once)
        std::int64_t dueMs = s.qExec == 0 ? ExchangeMs(std::atoi(s.tradeDate.c_str()), startSecs)
                             : lastMs < 0 ? nowMs
                                          : lastMs + static_cast<std::int64_t>(gapSecs) * 1000;
        // With a gap of 60 and the last slice at 09:30:00, the next is due at 09:31:00, and a pass
        // before that stops here.
        if (nowMs < dueMs)
            break;
        // 5000 shares in slices of 2000 go out as 2000, 2000 and 1000.
        std::int64_t shares = std::min(slice, s.qTotal - s.qExec);
        OrderRequest child;
        child.account = s.account;
        child.tt = s.tt;
        child.ot = s.ot;
        child.side = s.side;
        child.stockId = s.stockId;
        child.priceType = s.priceType;
        child.price = s.priceType == "L" ? SAPriceText(s.price) : std::string();
        child.payType = s.payType;
        child.promoteBroker = s.promoteBroker;
        child.source = "SA";
        // The total and the slice are both whole multiples of the unit, so the last, smaller slice
        // divides evenly too.
        child.quantity = std::to_string(shares / unit);
        std::string now = BrokerTimeText(nowMs);
        Outcome placed = Place(db, child, "SA", s.id);
        // A failed write must undo the whole pass and is therefore kept apart from a refusal,
        // which is recorded or handed back below.
        if (placed.code == "E99")
            return false;
        if (!placed.Ok()) {
            // SetSAOrder passes a place for the refusal and then withdraws the whole SA order.
            // WorkSAOrders passes none, since its order already exists and has to be marked
            // instead.
            if (refusal) {
                *refusal = placed;
                return true;
            }
            s.state = "50";
            s.stateMsg = "執行失敗：" + placed.message;
            // State "50" is not among those WorkSAOrders reads, so no further slice follows.
            // Slices placed earlier stay in the market.
            return db.Execute("UPDATE tw_sa SET state = ?2, state_msg = ?3, update_time = ?4 WHERE id = ?1",
                              static_cast<long long>(s.id), s.state, s.stateMsg, now);
        }
        s.qExec += shares;
        // Set at the first slice and kept for the later ones.
        if (s.execTime.empty())
            s.execTime = now;
        s.state = "10";
        s.stateMsg = "執行中";
        s.updateTime = now;
        // The gap runs from the actual placing, not from the due time. After a long pause a gap
        // above zero therefore lets one slice out per call instead of the missed ones in a burst,
        // while a gap of 0 places the rest at once.
        lastMs = nowMs;
        if (!db.Execute("UPDATE tw_sa SET state = '10', state_msg = '執行中', q_exec = ?2, exec_time = ?3, "
                        "update_time = ?4 WHERE id = ?1",
                        static_cast<long long>(s.id), static_cast<long long>(s.qExec), s.execTime, now))
            return false;
    }
    return true;
}

} // namespace

SAOutcome SetSAOrder(BrokerStore& store, const SARequest& r) {
    SAOutcome out;
    Run(store, [&](sqlite::Database& db) {
        std::int64_t shares = 0;
        std::int64_t price = 0;
        if (!CheckParentOrder(r, out, shares, price))
            return false;
        std::string now = BrokerNow();
        // A blank trade date means today. A later one is allowed, and the order then waits in
        // state "0" for WorkSAOrders.
        std::string tradeDate = r.tradeDate.empty() ? now.substr(0, 8) : r.tradeDate;
        // The check below rounds the number of slices up: 10000 shares in slices of 3000 make
        // (10000 + 2999) / 3000 = 4. That number has a limit, because with no gap the slices go
        // out in one transaction.
        std::int64_t slice = SASliceShares(r.tt, r.tQty, shares);
        bool dateOk = tradeDate.size() == 8 &&
                      std::all_of(tradeDate.begin(), tradeDate.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                      tradeDate >= now.substr(0, 8);
        if (!dateOk)
            out.code = "E03", out.message = "日期錯誤";
        else if (r.ot != "0" && r.ot != "1")
            out.code = "E14", out.message = "委託類別錯誤";
        else if (slice <= 0 || (shares + slice - 1) / slice > kMaxSASlices)
            out.code = "E17", out.message = "每次數量錯誤";
        else if (SAStartSecs(r.tTime) < 0)
            out.code = "E18", out.message = "啟動時間錯誤";
        else if (SAGapSecs(r.tSec) < 0)
            out.code = "E19", out.message = "間隔秒數錯誤";
        if (!out.Ok())
            return false;
        if (!db.Execute("INSERT INTO tw_sa(account, trade_date, tt, ot, side, stock_id, price_type, price, q_total, "
                        "t_time, t_qty, t_sec, pay_type, promote_broker, state, state_msg, create_time, update_time) "
                        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, '0', '等待執行', ?15, "
                        "?15)",
                        r.account, tradeDate, r.tt, r.ot, r.side, r.stockId, r.priceType,
                        r.priceType == "L" ? price : std::int64_t{0}, static_cast<long long>(shares), r.tTime,
                        r.tQty, r.tSec, r.payType, r.promoteBroker, now))
            return false;
        // Kept in a variable because the slices insert rows of their own, after which
        // LastInsertRowId would name one of those.
        std::int64_t id = db.LastInsertRowId();
        auto s = FindSA(db, {r.account}, std::to_string(id));
        if (!s)
            return false;
        // What is due now is placed at once; a slice the market refuses
        // refuses the SA order.
        Outcome refused;
        if (!PlaceSASlices(db, *s, BrokerNowMs(), &refused))
            return false;
        // Returning false takes back the SA row itself and slices placed before the refused one,
        // so the customer gets either a running order or an error.
        if (!refused.Ok()) {
            out.code = refused.code;
            out.message = refused.message;
            return false;
        }
        // Fills of the slices change tw_sa in the table and not the copy in s, so the answer needs
        // a fresh read.
        s = FindSA(db, {r.account}, std::to_string(id));
        if (!s)
            return false;
        out.order = *s;
        return true;
    });
    return Settled(std::move(out));
}

void WorkSAOrders(BrokerStore& store) {
    std::int64_t nowMs = BrokerNowMs();
    Run(store, [&](sqlite::Database& db) {
        // Picks orders that are waiting or running and still have shares to hand out, oldest
        // first. A failed write undoes the pass for the orders together, and they are picked up
        // again at the next call.
        std::vector<SAOrder> open = pages::AllRows(
            db,
            std::string("SELECT ") + kSAColumns +
                " FROM tw_sa WHERE state IN ('0', '10') AND q_exec < q_total ORDER BY id",
            ReadSA);
        for (SAOrder& s : open)
            if (!PlaceSASlices(db, s, nowMs, nullptr))
                return false;
        return true;
    });
}

SAOutcome CancelSAOrder(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& id) {
    // State "40" is one WorkSAOrders does not read, so after the cancel no new slice goes out. The
    // children still open are cancelled by CancelParent in the same transaction.
    static const ParentCancel kSA = {
        "SA", "UPDATE tw_sa SET state = '40', state_msg = '已取消', update_time = ?2 WHERE id = ?1",
        "E51", "查無SA單", "E52", "SA單已無法取消", {"0", "10"}};
    return CancelParent<SAOutcome>(store, kSA, accounts, id, FindSA);
}

std::vector<SAOrder> SAOrders(BrokerStore& store, const std::vector<std::string>& accounts) {
    return Select<SAOrder>(store,
                           std::string("SELECT ") + kSAColumns + " FROM tw_sa WHERE account = ?1 AND ?2 = ?3 ORDER BY id",
                           accounts, "", "", [](const sqlite::Statement& q) { return ReadSA(q); });
}

// ---------------------------------------------------------------------------
// Underwriting and contacts

std::vector<Application> Applications(BrokerStore& store, const std::vector<std::string>& accounts) {
    // Cancelled applications are listed too, with status "2", as a cancel keeps the row.
    return Select<Application>(store,
                               "SELECT id, account, stock_id, trade_date, status FROM tw_apps WHERE account = ?1 AND "
                               "?2 = ?3 ORDER BY id",
                               accounts, "", "", [](const sqlite::Statement& q) {
                                   Application a;
                                   a.id = q.GetInt64(0);
                                   a.account = q.GetText(1);
                                   a.stockId = q.GetText(2);
                                   a.tradeDate = q.GetText(3);
                                   a.status = q.GetText(4);
                                   return a;
                               });
}

bool Apply(BrokerStore& store, const std::string& account, const std::string& stockId, std::string& error) {
    // Cleared first, because a blank text is how the end of the function tells a failed write from
    // a refusal that has its own message.
    error.clear();
    bool ok = Run(store, [&](sqlite::Database& db) {
        sqlite::Statement q = db.Query("SELECT status FROM tw_apps WHERE account = ?1 AND stock_id = ?2", account,
                                       stockId);
        if (q && q.Step() == sqlite::StepResult::Row && q.GetText(0) == "1") {
            error = "已申購";
            return false;
        }
        // Ends the SELECT before the insert writes to the same table.
        q = sqlite::Statement();
        // An account has one row per stock, so applying again after a cancel sets that row back to
        // "1" with today's date and keeps its id.
        return db.Execute("INSERT INTO tw_apps(account, stock_id, trade_date, status) VALUES(?1, ?2, ?3, '1') "
                          "ON CONFLICT(account, stock_id) DO UPDATE SET status = '1', trade_date = ?3",
                          account, stockId, BrokerToday());
    });
    if (!ok && error.empty())
        error = "系統錯誤";
    return ok;
}

bool CancelApplication(BrokerStore& store, const std::string& account, const std::string& stockId,
                       std::string& error) {
    error.clear();
    bool ok = Run(store, [&](sqlite::Database& db) {
        // The test on status "1" makes a second cancel change nothing, which the count of changed
        // rows then reports as no application found.
        if (!db.Execute("UPDATE tw_apps SET status = '2' WHERE account = ?1 AND stock_id = ?2 AND status = '1'",
                        account, stockId))
            return false;
        if (db.Changes() == 0) {
            error = "查無申購";
            return false;
        }
        return true;
    });
    if (!ok && error.empty())
        error = "系統錯誤";
    return ok;
}

std::optional<Contact> FindContact(BrokerStore& store, const std::string& account) {
    std::optional<Contact> out;
    Run(store, [&](sqlite::Database& db) {
        sqlite::Statement q = db.Query("SELECT phone, email FROM tw_contacts WHERE account = ?1", account);
        if (q && q.Step() == sqlite::StepResult::Row)
            out = Contact{account, q.GetText(0), q.GetText(1)};
        // An account without contacts is no failure: the transaction is committed and the result
        // stays empty.
        return true;
    });
    return out;
}

bool SetContact(BrokerStore& store, const Contact& c) {
    return Run(store, [&](sqlite::Database& db) {
        // Replaces phone and email together, so a caller that changes one has to pass the other as
        // well.
        return db.Execute("INSERT INTO tw_contacts(account, phone, email) VALUES(?1, ?2, ?3) ON CONFLICT(account) "
                          "DO UPDATE SET phone = ?2, email = ?3",
                          c.account, c.phone, c.email);
    });
}

} // namespace sim::stock
