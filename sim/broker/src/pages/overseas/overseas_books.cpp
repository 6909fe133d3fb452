/*
 * Keeps overseas orders, cash, positions, withdrawals and bank-poll cookies in SQLite tables
 * reached through store_. Methods first make sure that the tables, and where needed the account,
 * exist, then work inside a callback and pass results out through captured locals. Placing or
 * changing an order writes it and then lets MatchOrder compare it with the reference price; a
 * cross goes on to ApplyFill, which moves order, cash and position. Money tied up by open buys and
 * pending withdrawals is not taken from the balance but worked out by HeldCents when needed. An
 * order and its consequences are written in one transaction.
 */
#include "book_common.h"
#include "book_rows.h"
#include "page_numbers.h"
#include "overseas_books.h"

#include "crypt/crypto.h"
#include "simbroker/page.h"
#include "sqlite/sqlite.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace sim::overseas {

namespace store_detail {

// Money columns hold whole cents and price columns hold price units, so no floating-point value is
// stored. order_no and oid may be NULL because they are made from the row id, which exists only
// after the insert; SQLite lets several NULLs stand in a UNIQUE column. Dates are text and are
// compared as text.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS hk_stocks(
  tt TEXT NOT NULL,
  stock_id TEXT NOT NULL,
  name TEXT NOT NULL,
  currency TEXT NOT NULL,
  lot INTEGER NOT NULL,
  ref_price INTEGER NOT NULL,
  PRIMARY KEY(tt, stock_id));
CREATE TABLE IF NOT EXISTS hk_rates(
  currency TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  buy INTEGER NOT NULL,
  sell INTEGER NOT NULL,
  fix INTEGER NOT NULL,
  mid INTEGER NOT NULL,
  mdate TEXT NOT NULL,
  mtime TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS hk_banks(
  account_id TEXT PRIMARY KEY,
  broker_bank_id TEXT NOT NULL,
  broker_bank_name TEXT NOT NULL,
  broker_bank_acc TEXT NOT NULL,
  invest_bank_id TEXT NOT NULL,
  invest_bank_name TEXT NOT NULL,
  invest_bank_acc TEXT NOT NULL,
  bank_url TEXT NOT NULL,
  polls_needed INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS hk_balances(
  account_id TEXT NOT NULL,
  currency TEXT NOT NULL,
  balance INTEGER NOT NULL,
  PRIMARY KEY(account_id, currency));
CREATE TABLE IF NOT EXISTS hk_orders(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  order_no TEXT UNIQUE,
  account_id TEXT NOT NULL,
  trade_date TEXT NOT NULL,
  tt TEXT NOT NULL,
  stock_id TEXT NOT NULL,
  side TEXT NOT NULL,
  price_type TEXT NOT NULL,
  price INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  matched INTEGER NOT NULL DEFAULT 0,
  cancelled INTEGER NOT NULL DEFAULT 0,
  currency TEXT NOT NULL,
  settle_currency TEXT NOT NULL,
  ot TEXT NOT NULL,
  gtc_date TEXT NOT NULL DEFAULT '',
  state TEXT NOT NULL,
  create_time TEXT NOT NULL,
  update_time TEXT NOT NULL,
  source TEXT NOT NULL DEFAULT '',
  cid TEXT NOT NULL DEFAULT '',
  match_value INTEGER NOT NULL DEFAULT 0,
  fee INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS hk_orders_by_account ON hk_orders(account_id, trade_date);
CREATE TABLE IF NOT EXISTS hk_changes(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  order_id INTEGER NOT NULL,
  kind TEXT NOT NULL,
  quantity INTEGER NOT NULL,
  price INTEGER NOT NULL,
  time TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS hk_fills(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  order_id INTEGER NOT NULL,
  account_id TEXT NOT NULL,
  trade_date TEXT NOT NULL,
  price INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  fee INTEGER NOT NULL,
  time TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS hk_fills_by_account ON hk_fills(account_id, trade_date);
CREATE TABLE IF NOT EXISTS hk_positions(
  account_id TEXT NOT NULL,
  tt TEXT NOT NULL,
  stock_id TEXT NOT NULL,
  quantity INTEGER NOT NULL,
  cost INTEGER NOT NULL,
  PRIMARY KEY(account_id, tt, stock_id));
CREATE TABLE IF NOT EXISTS hk_withdrawals(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  oid TEXT UNIQUE,
  account_id TEXT NOT NULL,
  currency TEXT NOT NULL,
  amount INTEGER NOT NULL,
  apply_date TEXT NOT NULL,
  apply_time TEXT NOT NULL,
  status TEXT NOT NULL,
  update_time TEXT NOT NULL,
  source TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS hk_polls(
  cookie TEXT PRIMARY KEY,
  login_id TEXT NOT NULL,
  created INTEGER NOT NULL,
  polls INTEGER NOT NULL,
  needed INTEGER NOT NULL,
  accounts TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS hk_links(
  login_id TEXT NOT NULL,
  linked_id TEXT NOT NULL,
  PRIMARY KEY(login_id, linked_id));
)SQL";

// The price is kept as text and goes through ParsePriceUnits when seeded, so the table can show
// ordinary decimals while the books store units. The lot must be above zero, as PlaceOrder divides
// by it.
struct SeedStock {
    const char* tt;
    const char* id;
    const char* name;
    const char* currency;
    int lot;
    const char* price;
};

const SeedStock kStocks[] = {
    {"HK", "0005", "匯豐控股", "HKD", 400, "65.5"},
    {"HK", "0388", "香港交易所", "HKD", 100, "280"},
    {"HK", "0700", "騰訊控股", "HKD", 100, "380"},
    {"HK", "0941", "中國移動", "HKD", 500, "70"},
    {"US", "AAPL", "蘋果", "USD", 1, "190"},
    {"US", "MSFT", "微軟", "USD", 1, "410"},
    {"US", "T", "AT&T", "USD", 1, "17"},
};

// As with the stocks, the rates are decimal text until they are seeded. The middle rate is not
// listed because EnsureSchema works it out.
struct SeedRate {
    const char* currency;
    const char* name;
    const char *buy, *sell, *fix;
};

const SeedRate kRates[] = {
    {"USD", "美元", "31.50", "31.60", "31.55"},
    {"HKD", "港幣", "4.03", "4.05", "4.04"},
    {"JPY", "日圓", "0.2100", "0.2140", "0.2120"},
    {"CNY", "人民幣", "4.35", "4.40", "4.375"},
};

// Opening balances of a new account, in cents.
const std::pair<const char*, std::int64_t> kOpening[] = {{"HKD", 100000000}, {"USD", 10000000}};

// Seconds a bank-balance cookie stays good.
constexpr std::int64_t kCookieSeconds = 600;

// Creates the tables and supplies the function that fills in stocks and rates. The table named
// here, hk_links, is the last one kSchema creates. The seed inserts ignore rows that exist, so a
// stock or rate already stored keeps its values.
bool EnsureSchema(sqlite::Database& db) {
    return pages::EnsureTables(db, "hk_links", kSchema, [](sqlite::Database& seed) {
        for (const SeedStock& s : kStocks) {
            std::int64_t price = 0;
            if (!ParsePriceUnits(s.price, price) ||
                !seed.Execute("INSERT OR IGNORE INTO hk_stocks(tt, stock_id, name, currency, lot, ref_price) "
                              "VALUES(?, ?, ?, ?, ?, ?)",
                              s.tt, s.id, s.name, s.currency, s.lot, price))
                return false;
        }
        // Taken once so that the rates all carry the same date and time.
        std::string now = BrokerNow();
        for (const SeedRate& r : kRates) {
            std::int64_t buy = 0, sell = 0, fix = 0;
            // The middle rate is the rounded mean of buy and sell: 4.35 and 4.40 for CNY give
            // 4.375. The time starts at character 9, after the eight-digit date and one separator.
            if (!ParsePriceUnits(r.buy, buy) || !ParsePriceUnits(r.sell, sell) || !ParsePriceUnits(r.fix, fix) ||
                !seed.Execute("INSERT OR IGNORE INTO hk_rates(currency, name, buy, sell, fix, mid, mdate, mtime) "
                              "VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
                              r.currency, r.name, buy, sell, fix, RoundedQuotient(buy + sell, 2), now.substr(0, 8),
                              now.substr(9)))
                return false;
        }
        return true;
    });
}

// Opens the account in the overseas books when it is new.
bool EnsureAccount(sqlite::Database& db, const std::string& accountId) {
    // The tables must be there before the account's rows can be written, so callers of
    // EnsureAccount need not call EnsureSchema themselves.
    if (!EnsureSchema(db))
        return false;
    const std::string digits = pages::DigitsOf(accountId);
    // The bank row doubles as the mark that an account has been opened. Since an existing row is
    // ignored, calling this again for the same account changes nothing.
    if (!db.Execute("INSERT OR IGNORE INTO hk_banks(account_id, broker_bank_id, broker_bank_name, broker_bank_acc, "
                    "invest_bank_id, invest_bank_name, invest_bank_acc, bank_url) VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
                    accountId, "8080", "恆利達商業銀行", "80801234567890", "0040", "台灣銀行",
                    "004012" + digits, "https://bank.example.com/hk"))
        return false;
    // No change means the bank row was already there, so the opening balances are left alone. This
    // has to be asked directly after the insert, because another write would replace the count.
    if (db.Changes() == 0)
        return true;
    // A new account starts with 1,000,000.00 HKD and 100,000.00 USD. It gets no row for other
    // currencies, which BalanceCents reports as nullopt.
    for (const auto& o : kOpening)
        if (!db.Execute("INSERT OR IGNORE INTO hk_balances(account_id, currency, balance) VALUES(?, ?, ?)", accountId,
                        o.first, static_cast<long long>(o.second)))
            return false;
    return true;
}

// The fee is a thousandth of the amount, rounded half up to a whole cent by adding 500 before the
// division. 1499 cents cost 1 cent, 1500 cost 2, and amounts below 500 cost nothing. It expects an
// amount that is not negative.
std::int64_t FeeCents(std::int64_t amountCents) { return (amountCents + 500) / 1000; }

// A price in units times a quantity, in cents.
std::int64_t AmountCents(std::int64_t price, std::int64_t quantity) { return UnitsToCents(price * quantity); }

// Parameters' prices: at most 12 integer digits and 4 decimals, in units.
bool ParsePrice(const std::string& text, std::int64_t& units) { return pages::ParsePrice(text, 12, 4, units); }

// Parameters' numbers: at most 12 integer digits.
bool ParseCount(const std::string& text, std::int64_t& out) { return pages::ParseCount(text, 12, out); }
// The caller chooses the number of decimals; scaled receives the value as an integer, which
// ApplyWithdrawal uses as cents with two decimals. It may be left out when only the double is
// wanted.
bool ParseDecimal(const std::string& text, int decimals, double& out, std::int64_t* scaled = nullptr) {
    return pages::ParseDecimal(text, 12, decimals, out, scaled);
}
using pages::IsDate;

// The column order is a contract with ReadOrder, which reads by position. The text ends after the
// stock join so that callers can append a WHERE or a further JOIN, and it must begin with exactly
// "SELECT ", which Fills cuts off. The LEFT JOIN keeps orders whose stock is not listed, with an
// empty name.
const char* kOrderSelect =
    "SELECT o.id, o.order_no, o.account_id, o.trade_date, o.tt, o.stock_id, COALESCE(s.name, ''), o.side, "
    "o.price_type, o.price, o.quantity, o.matched, o.cancelled, o.currency, o.settle_currency, o.ot, o.gtc_date, "
    "o.state, o.create_time, o.update_time, o.source, o.cid, o.match_value, o.fee "
    "FROM hk_orders o LEFT JOIN hk_stocks s ON s.tt = o.tt AND s.stock_id = o.stock_id ";

// Reads the columns of kOrderSelect starting at first, which lets Fills put its own columns in
// front. Adding a column means changing the select and this sequence at the same place.
Order ReadOrder(const sqlite::Statement& q, int first = 0) {
    Order o;
    int i = first;
    o.id = q.GetInt64(i++);
    o.orderNo = q.GetText(i++);
    o.accountId = q.GetText(i++);
    o.tradeDate = q.GetText(i++);
    o.tt = q.GetText(i++);
    o.stockId = q.GetText(i++);
    o.stockName = q.GetText(i++);
    o.side = q.GetText(i++);
    o.priceType = q.GetText(i++);
    o.price = q.GetInt64(i++);
    o.quantity = q.GetInt64(i++);
    o.matched = q.GetInt64(i++);
    o.cancelled = q.GetInt64(i++);
    o.currency = q.GetText(i++);
    o.settleCurrency = q.GetText(i++);
    o.ot = q.GetText(i++);
    o.gtcDate = q.GetText(i++);
    o.state = q.GetText(i++);
    o.createTime = q.GetText(i++);
    o.updateTime = q.GetText(i++);
    o.source = q.GetText(i++);
    o.cid = q.GetText(i++);
    o.matchValue = q.GetInt64(i++);
    // Derived, not stored: 100 shares at 380 and 100 at 381 average 380.5. An order without fills
    // has matched 0, so RoundedQuotient is called with a zero divisor here and has to accept it.
    o.avgPrice = RoundedQuotient(o.matchValue, o.matched);
    o.feeCents = q.GetInt64(i++);
    return o;
}

// Gives the row helpers a function taking just the statement, since ReadOrder has a second
// parameter.
Order ReadOrderRow(const sqlite::Statement& q) { return ReadOrder(q); }

// Used after writes as well, so that callers get the order with its number and fills instead of a
// copy patched by hand.
std::optional<Order> LoadOrder(sqlite::Database& db, std::int64_t id) {
    return pages::FirstRow(db, std::string(kOrderSelect) + "WHERE o.id = ?", ReadOrderRow, static_cast<long long>(id));
}

// The order named by its id and/or number (both must agree when both are given).
std::optional<Order> FindOrder(sqlite::Database& db, const std::string& oid, const std::string& orderNo) {
    return pages::FindOrderByNumberOrId(db, kOrderSelect, ReadOrderRow, oid, orderNo, 12);
}

// Market and stock id together name a stock. A failed query and an unlisted stock both give
// nullopt, so callers cannot tell them apart.
std::optional<Stock> LoadStock(sqlite::Database& db, const std::string& tt, const std::string& stockId) {
    sqlite::Statement q = db.Query(
        "SELECT tt, stock_id, name, currency, lot, ref_price FROM hk_stocks WHERE tt = ? AND stock_id = ?", tt,
        stockId);
    if (!q || q.Step() != sqlite::StepResult::Row)
        return std::nullopt;
    return Stock{q.GetText(0), q.GetText(1), q.GetText(2), q.GetText(3), q.GetInt64(4), q.GetInt64(5)};
}

// Money held back for open buys and pending withdrawals of a currency.
std::int64_t HeldCents(sqlite::Database& db, const std::string& accountId, const std::string& currency) {
    // Worked out from the open rows each time, so fills, cancellations and price changes release
    // or add to the hold without a counter to maintain.
    std::int64_t held = 0;
    // Sells hold shares, not money, and are left to OpenSells. The states are literals in the SQL
    // and must be kept in step with those Order::IsOpen accepts, or an open order would hold
    // nothing.
    sqlite::Statement q = db.Query(
        "SELECT price, quantity - matched - cancelled FROM hk_orders WHERE account_id = ? AND settle_currency = ? "
        "AND side = 'B' AND state IN ('10', '30', '50')",
        accountId, currency);
    while (q && q.Step() == sqlite::StepResult::Row) {
        // Only the unfilled part counts, with its fee. An order for 200 shares at 380 with 100
        // filled still holds 38,000.00 plus a fee of 38.00.
        std::int64_t amount = AmountCents(q.GetInt64(0), q.GetInt64(1));
        held += amount + FeeCents(amount);
    }
    // Status '0' is a pending withdrawal. CancelWithdrawal sets '9', which drops the amount from
    // this sum and so frees the money.
    sqlite::Statement w = db.Query(
        "SELECT COALESCE(SUM(amount), 0) FROM hk_withdrawals WHERE account_id = ? AND currency = ? AND status = '0'",
        accountId, currency);
    if (w && w.Step() == sqlite::StepResult::Row)
        held += w.GetInt64(0);
    return held;
}

// A missing row is kept apart from a zero balance: with no row the account does not hold that
// currency, and callers refuse the request.
std::optional<std::int64_t> BalanceCents(sqlite::Database& db, const std::string& accountId,
                                         const std::string& currency) {
    sqlite::Statement q =
        db.Query("SELECT balance FROM hk_balances WHERE account_id = ? AND currency = ?", accountId, currency);
    if (!q || q.Step() != sqlite::StepResult::Row)
        return std::nullopt;
    return q.GetInt64(0);
}

// No row simply means no shares, so the caller gets 0 and needs no separate case.
std::int64_t PositionQuantity(sqlite::Database& db, const std::string& accountId, const std::string& tt,
                              const std::string& stockId) {
    sqlite::Statement q = db.Query(
        "SELECT quantity FROM hk_positions WHERE account_id = ? AND tt = ? AND stock_id = ?", accountId, tt, stockId);
    return q && q.Step() == sqlite::StepResult::Row ? q.GetInt64(0) : 0;
}

// Shares already offered in open sell orders. PlaceOrder takes them off the position so that the
// same shares cannot be offered twice: with 500 held and 300 on open sells, a new sell may cover
// 200.
std::int64_t OpenSells(sqlite::Database& db, const std::string& accountId, const std::string& tt,
                       const std::string& stockId) {
    sqlite::Statement q = db.Query(
        "SELECT COALESCE(SUM(quantity - matched - cancelled), 0) FROM hk_orders WHERE account_id = ? AND tt = ? "
        "AND stock_id = ? AND side = 'S' AND state IN ('10', '30', '50')",
        accountId, tt, stockId);
    return q && q.Step() == sqlite::StepResult::Row ? q.GetInt64(0) : 0;
}

// Records a fill and moves the order, the balance and the position.
bool ApplyFill(sqlite::Database& db, const Order& o, std::int64_t quantity, std::int64_t price,
               const std::string& time) {
    // The order o is a snapshot from before the fill, so the new totals are built from it. The
    // caller must check that quantity does not exceed what remains, and must hold the transaction,
    // because order, cash and position are separate writes that belong together.
    std::int64_t amount = AmountCents(price, quantity);
    std::int64_t fee = FeeCents(amount);
    std::int64_t matched = o.matched + quantity;
    // The total value stays in price units so that the average price can be worked out without the
    // rounding to cents.
    std::int64_t value = o.matchValue + price * quantity;
    // Cancelled shares count as dealt with. Of 500 shares with 100 cancelled, a fill of 400
    // completes the order, while a fill of 200 leaves it partial.
    const char* state = matched + o.cancelled >= o.quantity ? kStateFilled : kStatePartial;
    // The trade date comes from the time of the fill, so a later fill of an older order is dated
    // on its own day. In the order, matched and match_value are set to new totals while the fee is
    // added to the stored one.
    if (!db.Execute("INSERT INTO hk_fills(order_id, account_id, trade_date, price, quantity, amount, fee, time) "
                    "VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
                    static_cast<long long>(o.id), o.accountId, time.substr(0, 8), price,
                    static_cast<long long>(quantity), static_cast<long long>(amount), static_cast<long long>(fee),
                    time) ||
        !db.Execute("UPDATE hk_orders SET matched = ?, match_value = ?, fee = fee + ?, state = ?, update_time = ? "
                    "WHERE id = ?",
                    static_cast<long long>(matched), value, static_cast<long long>(fee), state, time,
                    static_cast<long long>(o.id)))
        return false;
    bool buy = o.side == "B";
    // The fee works against the account on both sides. On an amount of 38,000.00 a buy takes
    // 38,038.00 and a sell brings in 37,962.00.
    std::int64_t cash = buy ? -(amount + fee) : amount - fee;
    // Adds to the balance instead of replacing it, and creates the row if the account has none in
    // the settlement currency yet.
    if (!db.Execute("INSERT INTO hk_balances(account_id, currency, balance) VALUES(?, ?, ?) "
                    "ON CONFLICT(account_id, currency) DO UPDATE SET balance = balance + excluded.balance",
                    o.accountId, o.settleCurrency, static_cast<long long>(cash)))
        return false;
    // With no position row both stay 0, which is the right start for a first buy.
    std::int64_t have = 0, cost = 0;
    {
        // The block ends this statement's life before the same table is written below.
        sqlite::Statement q = db.Query(
            "SELECT quantity, cost FROM hk_positions WHERE account_id = ? AND tt = ? AND stock_id = ?", o.accountId,
            o.tt, o.stockId);
        if (q && q.Step() == sqlite::StepResult::Row) {
            have = q.GetInt64(0);
            cost = q.GetInt64(1);
        }
    }
    if (buy) {
        have += quantity;
        // The buying fee is part of the cost, so the average cost of a position includes it.
        cost += amount + fee;
    } else {
        // A sell takes out cost in proportion to the shares sold. With 300 shares costing 90,000
        // cents, selling 100 removes 90,000 * 100 / 300 = 30,000 and leaves 60,000. It must run
        // before have is reduced, since the share is measured against the old quantity. The test
        // for have above zero also keeps the division away from zero.
        cost = have > 0 ? cost - cost * quantity / have : 0;
        have -= quantity;
        // Clears cents that rounding could leave behind once no shares remain.
        if (have <= 0)
            cost = 0;
    }
    // A position sold out keeps its row with quantity 0; Positions filters such rows out.
    return db.Execute("INSERT OR REPLACE INTO hk_positions(account_id, tt, stock_id, quantity, cost) "
                      "VALUES(?, ?, ?, ?, ?)",
                      o.accountId, o.tt, o.stockId, static_cast<long long>(have), static_cast<long long>(cost));
}

// The simulated market: an open ordinary order that crosses the reference
// price fills at once, in full.
bool MatchOrder(sqlite::Database& db, std::int64_t id, const std::string& time) {
    // Loaded afresh, because PlaceOrder and ModifyOrder have just written to the row.
    std::optional<Order> o = LoadOrder(db, id);
    // True means that nothing went wrong, not that a fill took place; false is left for a fill
    // that could not be written. An order reduced to nothing by ModifyOrder also stops here.
    if (!o || o->IsPreOrder() || !o->IsOpen() || o->Remaining() <= 0)
        return true;
    std::optional<Stock> s = LoadStock(db, o->tt, o->stockId);
    if (!s)
        return true;
    // A buy crosses at or above the reference price, a sell at or below it, and a market order
    // regardless of price.
    bool crosses = o->priceType == "M" || (o->side == "B" && o->price >= s->refPrice) ||
                   (o->side == "S" && o->price <= s->refPrice);
    if (!crosses)
        return true;
    // The fill is made at the reference price, not the limit. A buy at 385 with a reference of 380
    // pays 380, so it costs no more than was checked and held for it.
    return ApplyFill(db, *o, o->Remaining(), s->refPrice, time);
}

// Returns the new row's id, or 0 on failure. The two cannot be confused, as SQLite numbers these
// rows from 1. PlaceOrder writes no change row; modifications and cancellations do.
std::int64_t AddChange(sqlite::Database& db, std::int64_t orderId, const char* kind, std::int64_t quantity,
                       std::int64_t price, const std::string& time) {
    if (!db.Execute("INSERT INTO hk_changes(order_id, kind, quantity, price, time) VALUES(?, ?, ?, ?, ?)",
                    static_cast<long long>(orderId), kind, static_cast<long long>(quantity), price, time))
        return 0;
    return db.LastInsertRowId();
}

// Reads by position, so the sequence must match the columns of kWithdrawalSelect.
Withdrawal ReadWithdrawal(const sqlite::Statement& q) {
    Withdrawal w;
    w.id = q.GetInt64(0);
    w.oid = q.GetText(1);
    w.accountId = q.GetText(2);
    w.currency = q.GetText(3);
    w.amountCents = q.GetInt64(4);
    w.applyDate = q.GetText(5);
    w.applyTime = q.GetText(6);
    w.status = q.GetText(7);
    w.updateTime = q.GetText(8);
    w.source = q.GetText(9);
    return w;
}

// The trailing space matters because callers append their WHERE directly.
const char* kWithdrawalSelect =
    "SELECT id, oid, account_id, currency, amount, apply_date, apply_time, status, update_time, source "
    "FROM hk_withdrawals ";

} // namespace store_detail

using namespace store_detail;

// Waiting pre-orders count as open: they can be modified and cancelled, and they hold money or
// shares although MatchOrder passes over them.
bool Order::IsOpen() const { return state == kStateWaiting || state == kStateWorking || state == kStatePartial; }

std::string Money(std::int64_t cents) { return pages::MoneyText(cents); }

// ---------------------------------------------------------------------------
// Reference data and links

std::optional<Stock> OverseasBooks::FindStock(const std::string& tt, const std::string& stockId) {
    // Stays empty if the tables cannot be prepared, so a caller sees that case as an unknown
    // stock.
    std::optional<Stock> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        out = LoadStock(db, tt, stockId);
        return true;
    });
    return out;
}

std::vector<Stock> OverseasBooks::Stocks(const std::string& tt) {
    std::vector<Stock> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        // An empty tt lists the stocks of all markets. The numbered parameter lets the one bound
        // value serve both tests.
        sqlite::Statement q = db.Query("SELECT tt, stock_id, name, currency, lot, ref_price FROM hk_stocks "
                                       "WHERE ?1 = '' OR tt = ?1 ORDER BY tt, stock_id",
                                       tt);
        while (q && q.Step() == sqlite::StepResult::Row)
            out.push_back({q.GetText(0), q.GetText(1), q.GetText(2), q.GetText(3), q.GetInt64(4), q.GetInt64(5)});
        return true;
    });
    return out;
}

std::vector<Rate> OverseasBooks::Rates() {
    std::vector<Rate> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        // Buy, sell, fix and middle rate are returned in price units, not as decimals.
        sqlite::Statement q =
            db.Query("SELECT currency, name, buy, sell, fix, mid, mdate, mtime FROM hk_rates ORDER BY currency");
        while (q && q.Step() == sqlite::StepResult::Row)
            out.push_back({q.GetText(0), q.GetText(1), q.GetInt64(2), q.GetInt64(3), q.GetInt64(4), q.GetInt64(5),
                           q.GetText(6), q.GetText(7)});
        return true;
    });
    return out;
}

// The link has a direction: linking A to B does not make IsLinked(B, A) true. Linking the same
// pair again succeeds without a second row.
bool OverseasBooks::LinkLogins(const std::string& loginId, const std::string& linkedId) {
    return store_.WithDatabase([&](sqlite::Database& db) {
        return EnsureSchema(db) &&
               db.Execute("INSERT OR IGNORE INTO hk_links(login_id, linked_id) VALUES(?, ?)", loginId, linkedId);
    });
}

bool OverseasBooks::IsLinked(const std::string& loginId, const std::string& linkedId) {
    // A database failure leaves this false, so it reads as not linked.
    bool linked = false;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        sqlite::Statement q =
            db.Query("SELECT 1 FROM hk_links WHERE login_id = ? AND linked_id = ?", loginId, linkedId);
        linked = q && q.Step() == sqlite::StepResult::Row;
        return true;
    });
    return linked;
}

// ---------------------------------------------------------------------------
// Money

std::vector<Balance> OverseasBooks::Balances(const std::string& accountId) {
    // Collects the balances first and works out buying power in a second pass, because HeldCents
    // runs queries of its own.
    std::vector<Balance> out;
    pages::WithAccount(store_, EnsureAccount, accountId, [&](sqlite::Database& db) {
        sqlite::Statement q = db.Query(
            "SELECT currency, balance FROM hk_balances WHERE account_id = ? ORDER BY currency", accountId);
        while (q && q.Step() == sqlite::StepResult::Row)
            out.push_back({accountId, q.GetText(0), q.GetInt64(1), 0});
        // Replacing the statement lets go of the finished query before the loop starts new ones.
        q = sqlite::Statement();
        for (Balance& b : out)
            b.buyingPowerCents = b.balanceCents - HeldCents(db, accountId, b.currency);
        return true;
    });
    return out;
}

std::optional<Bank> OverseasBooks::BankOf(const std::string& accountId) {
    std::optional<Bank> out;
    // Going through EnsureAccount gives an account seen for the first time its bank row, so the
    // query below has something to find.
    pages::WithAccount(store_, EnsureAccount, accountId, [&](sqlite::Database& db) {
        sqlite::Statement q = db.Query(
            "SELECT broker_bank_id, broker_bank_name, broker_bank_acc, invest_bank_id, invest_bank_name, "
            "invest_bank_acc, bank_url, polls_needed FROM hk_banks WHERE account_id = ?",
            accountId);
        if (q && q.Step() == sqlite::StepResult::Row)
            out = Bank{accountId,       q.GetText(0), q.GetText(1), q.GetText(2), q.GetText(3),
                       q.GetText(4),    q.GetText(5), q.GetText(6), q.GetInt(7)};
        return true;
    });
    return out;
}

// Sets the balance outright, whereas fills add to it. Money held for open buys and withdrawals is
// still taken off when buying power is worked out, so that can be lower than the amount set here.
// The account is opened first and thus also gets its other opening balance.
bool OverseasBooks::SetBalance(const std::string& accountId, const std::string& currency, std::int64_t cents) {
    return store_.WithDatabase([&](sqlite::Database& db) {
        return EnsureAccount(db, accountId) &&
               db.Execute("INSERT OR REPLACE INTO hk_balances(account_id, currency, balance) VALUES(?, ?, ?)",
                          accountId, currency, static_cast<long long>(cents));
    });
}

// A negative count is stored as 0. The row must exist for the UPDATE to take effect, hence
// EnsureAccount.
bool OverseasBooks::SetBankPolls(const std::string& accountId, int polls) {
    return store_.WithDatabase([&](sqlite::Database& db) {
        return EnsureAccount(db, accountId) &&
               db.Execute("UPDATE hk_banks SET polls_needed = ? WHERE account_id = ?", polls < 0 ? 0 : polls,
                          accountId);
    });
}

// ---------------------------------------------------------------------------
// Orders

Outcome OverseasBooks::PlaceOrder(const NewOrder& in, Order* placed) {
    // The outcome starts as a failure of the books and is replaced just before the callback
    // returns true, so a return of false reports err::kBooks without further code. A refused order
    // is a normal result: it sets its own outcome and returns true. The other methods that return
    // an Outcome follow the same pattern.
    Outcome outcome = Outcome::Fail(err::kBooks, err::kBooksMsg);
    store_.WithDatabase([&](sqlite::Database& db) {
        if (!EnsureAccount(db, in.accountId))
            return false;
        // An empty price type means a limit order and an empty ot an ordinary one.
        std::string priceType = in.priceType.empty() ? "L" : in.priceType;
        std::string ot = in.ot.empty() ? "0" : in.ot;
        std::int64_t quantity = 0;
        if ((in.side != "B" && in.side != "S") || (priceType != "L" && priceType != "M") ||
            (ot != "0" && ot != "1") || !ParseCount(in.quantity, quantity) ||
            (!in.gtcDate.empty() && !IsDate(in.gtcDate))) {
            outcome = Outcome::Fail(err::kOrderData, err::kOrderDataMsg);
            return true;
        }
        std::optional<Stock> stock = LoadStock(db, in.tt, in.stockId);
        if (!stock) {
            outcome = Outcome::Fail(err::kStock, err::kStockMsg);
            return true;
        }
        std::int64_t price = 0;
        // Parsed for market orders as well, but a bad text matters only for limit orders; for a
        // market order the result is overwritten below.
        bool priced = ParsePrice(in.price, price);
        if (priceType == "L" && !priced) {
            outcome = Outcome::Fail(err::kOrderData, err::kOrderDataMsg);
            return true;
        }
        // A market order is stored with the reference price, so the buying-power test and
        // HeldCents have an amount to work with.
        if (priceType == "M")
            price = stock->refPrice;
        std::string settle = in.settleCurrency.empty() ? stock->currency : in.settleCurrency;
        // Only whole lots are taken: with a lot of 400, 600 shares are refused and 800 accepted.
        // Settlement must be in the stock's own currency, as ApplyFill books the amount without
        // converting it.
        if (quantity % stock->lot != 0 || settle != stock->currency) {
            outcome = Outcome::Fail(err::kOrderData, err::kOrderDataMsg);
            return true;
        }
        // A buy must be covered with its fee after earlier holds. From a fresh 1,000,000.00 HKD,
        // 2600 shares at 380 need 988,988.00 and pass; 2700 need more than a million and do not.
        // This runs before the insert, or the new order would count against itself in HeldCents.
        if (in.side == "B") {
            std::int64_t amount = AmountCents(price, quantity);
            std::optional<std::int64_t> balance = BalanceCents(db, in.accountId, settle);
            if (!balance || amount + FeeCents(amount) > *balance - HeldCents(db, in.accountId, settle)) {
                outcome = Outcome::Fail(err::kBuyingPower, err::kBuyingPowerMsg);
                return true;
            }
        } else if (quantity > PositionQuantity(db, in.accountId, stock->tt, stock->stockId) -
                                  OpenSells(db, in.accountId, stock->tt, stock->stockId)) {
            outcome = Outcome::Fail(err::kPosition, err::kPositionMsg);
            return true;
        }
        // One timestamp serves the trade date, the creation time and a possible immediate fill, so
        // they agree even around midnight.
        std::string now = BrokerNow();
        // A good-till date before the trading day would be an order that
        // has already ended.
        if (!in.gtcDate.empty() && in.gtcDate < now.substr(0, 8)) {
            outcome = Outcome::Fail(err::kOrderData, err::kOrderDataMsg);
            return true;
        }
        // Covers the insert, the order number and a fill, so that an order is not stored without
        // its number.
        sqlite::Transaction tx(db);
        // An ot of "1" starts out waiting, anything else working. matched, cancelled, match_value
        // and fee rely on their column default of 0.
        if (!db.Execute("INSERT INTO hk_orders(account_id, trade_date, tt, stock_id, side, price_type, price, "
                        "quantity, currency, settle_currency, ot, gtc_date, state, create_time, update_time, source, "
                        "cid) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        in.accountId, now.substr(0, 8), stock->tt, stock->stockId, in.side, priceType, price,
                        static_cast<long long>(quantity), stock->currency, settle, ot, in.gtcDate,
                        ot == "1" ? kStateWaiting : kStateWorking, now, now, in.source, in.cid))
            return false;
        // Must be read before another insert, because a fill in MatchOrder adds a row to hk_fills
        // and changes the last id.
        std::int64_t id = db.LastInsertRowId();
        // The number is built from the id, which makes it unique without a counter. It is set
        // before matching, and Commit comes last in the chain, so it is reached only if the steps
        // before it succeeded.
        if (!db.Execute("UPDATE hk_orders SET order_no = ? WHERE id = ?", pages::Numbered("H", id),
                        static_cast<long long>(id)) ||
            !MatchOrder(db, id, now) || !tx.Commit())
            return false;
        // The stored row is read back because a crossing order has already been filled by now; the
        // caller then sees state, matched quantity and fee as they ended up.
        std::optional<Order> o = LoadOrder(db, id);
        if (!o)
            return false;
        if (placed)
            *placed = *o;
        outcome = Outcome();
        return true;
    });
    return outcome;
}

Outcome OverseasBooks::ModifyOrder(const std::string& accountId, const std::string& oid, const std::string& orderNo,
                                   const std::string& reduce, const std::string& price, Order* changed,
                                   std::int64_t* changeId) {
    // Reduces an order, changes its price, or does both in one request. The new price is then
    // matched at once, so the order handed back may already be filled.
    Outcome outcome = Outcome::Fail(err::kBooks, err::kBooksMsg);
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        std::optional<Order> o = FindOrder(db, oid, orderNo);
        // An order of another account gets the same answer as an unknown one.
        if (!o || o->accountId != accountId) {
            outcome = Outcome::Fail(err::kNoOrder, err::kNoOrderMsg);
            return true;
        }
        if (!o->IsOpen() || o->Remaining() <= 0) {
            outcome = Outcome::Fail(err::kNothingLeft, err::kNothingLeftMsg);
            return true;
        }
        std::int64_t less = 0;
        // Empty and "0" both mean that the quantity stays as it is.
        bool reduces = !reduce.empty() && reduce != "0";
        if (reduces && !ParseCount(reduce, less)) {
            outcome = Outcome::Fail(err::kOrderData, err::kOrderDataMsg);
            return true;
        }
        std::int64_t newPrice = 0;
        bool reprices = !price.empty();
        // Only a limit order can be given a new price, and a request that changes neither quantity
        // nor price is refused.
        if ((reprices && (o->priceType != "L" || !ParsePrice(price, newPrice))) || (!reduces && !reprices)) {
            outcome = Outcome::Fail(err::kOrderData, err::kOrderDataMsg);
            return true;
        }
        // Only a raised buy price needs more money. The old price is already held by HeldCents, so
        // just the difference is tested: 100 open shares raised from 380 to 385 need 500.00 more
        // and 0.50 for the fee.
        if (reprices && o->side == "B" && newPrice > o->price) {
            std::int64_t extra = AmountCents(newPrice, o->Remaining()) - AmountCents(o->price, o->Remaining());
            std::optional<std::int64_t> balance = BalanceCents(db, accountId, o->settleCurrency);
            if (!balance || extra + FeeCents(extra) > *balance - HeldCents(db, accountId, o->settleCurrency)) {
                outcome = Outcome::Fail(err::kBuyingPower, err::kBuyingPowerMsg);
                return true;
            }
        }
        std::string now = BrokerNow();
        sqlite::Transaction tx(db);
        if (reduces) {
            // Asking for a larger cut than is open removes what is left instead of failing: 500 on
            // an order with 300 open takes 300.
            less = less > o->Remaining() ? o->Remaining() : less;
            std::int64_t cancelled = o->cancelled + less;
            // Points into o, which is not changed below and outlives the update. The state stays
            // as it was unless the cut uses up the order.
            const char* state = o->state.c_str();
            if (o->quantity - o->matched - cancelled <= 0)
                state = o->matched > 0 ? kStatePartCancel : kStateCancelled;
            if (!db.Execute("UPDATE hk_orders SET cancelled = ?, state = ?, update_time = ? WHERE id = ?",
                            static_cast<long long>(cancelled), state, now, static_cast<long long>(o->id)))
                return false;
        }
        if (reprices && !db.Execute("UPDATE hk_orders SET price = ?, update_time = ? WHERE id = ?", newPrice, now,
                                    static_cast<long long>(o->id)))
            return false;
        // The change row records the quantity really taken off, 0 for a price change alone, and
        // the price in force afterwards.
        std::int64_t change = AddChange(db, o->id, "M", less, reprices ? newPrice : o->price, now);
        // Matching follows the updates so that it sees the new price and quantity, and it shares
        // their transaction.
        if (!change || !MatchOrder(db, o->id, now) || !tx.Commit())
            return false;
        std::optional<Order> after = LoadOrder(db, o->id);
        if (!after)
            return false;
        if (changed)
            *changed = *after;
        if (changeId)
            *changeId = change;
        outcome = Outcome();
        return true;
    });
    return outcome;
}

Outcome OverseasBooks::CancelOrder(const std::string& accountId, const std::string& oid, const std::string& orderNo,
                                   bool preOrderOnly, Order* cancelled, std::int64_t* changeId) {
    // Cancels whatever remains open in one step; ModifyOrder is the way to take off part of it.
    // Shares already matched stay matched.
    Outcome outcome = Outcome::Fail(err::kBooks, err::kBooksMsg);
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        std::optional<Order> o = FindOrder(db, oid, orderNo);
        if (!o || o->accountId != accountId) {
            outcome = Outcome::Fail(err::kNoOrder, err::kNoOrderMsg);
            return true;
        }
        // Asked before the general test, so an order that is not a waiting pre-order gets the more
        // exact answer even if it is also finished.
        if (preOrderOnly && (!o->IsPreOrder() || o->state != kStateWaiting)) {
            outcome = Outcome::Fail(err::kNotPreOrder, err::kNotPreOrderMsg);
            return true;
        }
        if (!o->IsOpen() || o->Remaining() <= 0) {
            outcome = Outcome::Fail(err::kNothingLeft, err::kNothingLeftMsg);
            return true;
        }
        std::string now = BrokerNow();
        sqlite::Transaction tx(db);
        std::int64_t left = o->Remaining();
        // Adding the remainder brings what is left to 0. An order for 500 with 200 matched ends
        // with 300 cancelled and the part-cancelled state, and since that state is not open, its
        // hold on money or shares ends too.
        if (!db.Execute("UPDATE hk_orders SET cancelled = cancelled + ?, state = ?, update_time = ? WHERE id = ?",
                        static_cast<long long>(left), o->matched > 0 ? kStatePartCancel : kStateCancelled, now,
                        static_cast<long long>(o->id)))
            return false;
        // Kind "P" marks a cancellation through the pre-order route and "C" an ordinary one.
        std::int64_t change = AddChange(db, o->id, preOrderOnly ? "P" : "C", left, o->price, now);
        if (!change || !tx.Commit())
            return false;
        std::optional<Order> after = LoadOrder(db, o->id);
        if (!after)
            return false;
        if (cancelled)
            *cancelled = *after;
        if (changeId)
            *changeId = change;
        outcome = Outcome();
        return true;
    });
    return outcome;
}

std::vector<Order> OverseasBooks::Orders(const std::string& accountId, const std::string& from,
                                         const std::string& to) {
    std::vector<Order> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        // Both dates are inclusive and an empty one leaves that end open. The numbered parameters
        // let each date be bound once although it is tested twice.
        out = pages::AllRows(db,
                             std::string(kOrderSelect) +
                                 "WHERE o.account_id = ?1 AND (?2 = '' OR o.trade_date >= ?2) "
                                 "AND (?3 = '' OR o.trade_date <= ?3) ORDER BY o.id",
                             ReadOrderRow, accountId, from, to);
        return true;
    });
    return out;
}

// Books a fill by hand, with a quantity and price chosen by the caller. Unlike MatchOrder it takes
// part quantities, does not compare the price with the limit or the reference price, and does not
// exclude waiting pre-orders.
Outcome OverseasBooks::AddFill(const std::string& orderNo, std::int64_t quantity, const std::string& priceText) {
    std::int64_t price = 0;
    if (!ParsePriceUnits(priceText, price))
        return Outcome::Fail(err::kOrderData, err::kOrderDataMsg);
    Outcome outcome = Outcome::Fail(err::kBooks, err::kBooksMsg);
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        std::optional<Order> o = FindOrder(db, "", orderNo);
        if (!o) {
            outcome = Outcome::Fail(err::kNoOrder, err::kNoOrderMsg);
            return true;
        }
        // A quantity beyond what is open is refused, not cut down, and gets the same answer as an
        // order that is already finished. This is the bound ApplyFill depends on.
        if (!o->IsOpen() || quantity <= 0 || quantity > o->Remaining() || price <= 0) {
            outcome = Outcome::Fail(err::kNothingLeft, err::kNothingLeftMsg);
            return true;
        }
        sqlite::Transaction tx(db);
        if (!ApplyFill(db, *o, quantity, price, BrokerNow()) || !tx.Commit())
            return false;
        outcome = Outcome();
        return true;
    });
    return outcome;
}

std::vector<Fill> OverseasBooks::Fills(const std::string& accountId, const std::string& from, const std::string& to) {
    std::vector<Fill> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        // Reuses kOrderSelect so that a fill comes with its whole order, read by the same
        // ReadOrder as elsewhere.
        std::string sql = std::string(kOrderSelect);
        // Swaps the seven characters of "SELECT " for a select that lists seven fill columns
        // first. The two sevens are unrelated: one is the length of the word, the other the offset
        // given to ReadOrder below.
        sql.replace(0, 7, "SELECT f.id, f.price, f.quantity, f.amount, f.fee, f.trade_date, f.time, ");
        // The dates filter on the day of the fill, which can be later than the trade date of the
        // order.
        sql += "JOIN hk_fills f ON f.order_id = o.id WHERE f.account_id = ?1 AND (?2 = '' OR f.trade_date >= ?2) "
               "AND (?3 = '' OR f.trade_date <= ?3) ORDER BY f.id";
        sqlite::Statement q = db.Query(sql, accountId, from, to);
        while (q && q.Step() == sqlite::StepResult::Row) {
            Fill f;
            f.id = q.GetInt64(0);
            f.price = q.GetInt64(1);
            f.quantity = q.GetInt64(2);
            f.amountCents = q.GetInt64(3);
            f.feeCents = q.GetInt64(4);
            f.tradeDate = q.GetText(5);
            f.time = q.GetText(6);
            // The order's columns start after the fill's own, numbered 0 to 6. Adding a fill
            // column means raising this offset.
            f.order = ReadOrder(q, 7);
            out.push_back(std::move(f));
        }
        return true;
    });
    return out;
}

std::vector<Position> OverseasBooks::Positions(const std::string& accountId) {
    // Lists the holdings first, then adds the day's trading and the open sells to each.
    std::vector<Position> out;
    pages::WithAccount(store_, EnsureAccount, accountId, [&](sqlite::Database& db) {
        // Has to have the same eight-character form as the trade date ApplyFill cuts from its
        // time, since the two are compared as text.
        std::string today = BrokerToday();
        // Positions sold out are skipped, so their trades of today do not show up here. A stock
        // that is not listed keeps its position, with an empty name and currency and a reference
        // price of 0.
        sqlite::Statement q = db.Query(
            "SELECT p.tt, p.stock_id, COALESCE(s.name, ''), COALESCE(s.currency, ''), p.quantity, p.cost, "
            "COALESCE(s.ref_price, 0) FROM hk_positions p LEFT JOIN hk_stocks s ON s.tt = p.tt AND "
            "s.stock_id = p.stock_id WHERE p.account_id = ? AND p.quantity != 0",
            accountId);
        while (q && q.Step() == sqlite::StepResult::Row) {
            Position p;
            p.accountId = accountId;
            p.tt = q.GetText(0);
            p.stockId = q.GetText(1);
            p.name = q.GetText(2);
            p.currency = q.GetText(3);
            p.quantity = q.GetInt64(4);
            p.costCents = q.GetInt64(5);
            p.refPrice = q.GetInt64(6);
            out.push_back(std::move(p));
        }
        // The outer query is let go before the per-position queries run.
        q = sqlite::Statement();
        for (Position& p : out) {
            // Grouping by side gives at most one row for buys and one for sells; a side without
            // fills today leaves its field as it was.
            sqlite::Statement t = db.Query(
                "SELECT o.side, COALESCE(SUM(f.quantity), 0), COALESCE(SUM(f.amount), 0) FROM hk_fills f "
                "JOIN hk_orders o ON o.id = f.order_id WHERE f.account_id = ? AND f.trade_date = ? AND o.tt = ? "
                "AND o.stock_id = ? GROUP BY o.side",
                accountId, today, p.tt, p.stockId);
            while (t && t.Step() == sqlite::StepResult::Row) {
                (t.GetText(0) == "B" ? p.boughtToday : p.soldToday) = t.GetInt64(1);
                // Adds up both sides without fees: buying for 1,000.00 and selling for 400.00
                // today gives 1,400.00.
                p.dealCents += t.GetInt64(2);
            }
            p.onOpenSells = OpenSells(db, accountId, p.tt, p.stockId);
        }
        return true;
    });
    return out;
}

// ---------------------------------------------------------------------------
// Withdrawals

Outcome OverseasBooks::ApplyWithdrawal(const std::string& accountId, const std::string& currency,
                                       const std::string& amount, const std::string& source, Withdrawal* applied) {
    // Records an application without touching the balance. The amount stops being available
    // because HeldCents counts pending withdrawals.
    Outcome outcome = Outcome::Fail(err::kBooks, err::kBooksMsg);
    pages::WithAccount(store_, EnsureAccount, accountId, [&](sqlite::Database& db) {
        double value = 0;
        std::int64_t cents = 0;
        std::optional<std::int64_t> balance = BalanceCents(db, accountId, currency);
        // A currency the account has no balance row for is treated as bad data, like an amount
        // that cannot be read. The check works on the integer cents; the double is needed only for
        // the call.
        if (!balance || !ParseDecimal(amount, 2, value, &cents)) {
            outcome = Outcome::Fail(err::kWithdrawData, err::kWithdrawDataMsg);
            return true;
        }
        // Earlier applications and open buys come off first. With 100,000.00 USD and 60,000.00
        // already applied for, a further 50,000.00 is refused.
        if (cents > *balance - HeldCents(db, accountId, currency)) {
            outcome = Outcome::Fail(err::kWithdrawAmount, err::kWithdrawAmountMsg);
            return true;
        }
        std::string now = BrokerNow();
        sqlite::Transaction tx(db);
        if (!db.Execute("INSERT INTO hk_withdrawals(account_id, currency, amount, apply_date, apply_time, status, "
                        "update_time, source) VALUES(?, ?, ?, ?, ?, '0', ?, ?)",
                        accountId, currency, static_cast<long long>(cents), now.substr(0, 8), now.substr(9), now,
                        source))
            return false;
        std::int64_t id = db.LastInsertRowId();
        // The OID is made from the row id, as the order number is in PlaceOrder, so insert and
        // update share a transaction.
        if (!db.Execute("UPDATE hk_withdrawals SET oid = ? WHERE id = ?", pages::Numbered("W", id),
                        static_cast<long long>(id)) ||
            !tx.Commit())
            return false;
        std::optional<Withdrawal> w =
            pages::FirstRow(db, std::string(kWithdrawalSelect) + "WHERE id = ?", ReadWithdrawal, static_cast<long long>(id));
        if (!w)
            return false;
        if (applied)
            *applied = *w;
        outcome = Outcome();
        return true;
    });
    return outcome;
}

Outcome OverseasBooks::CancelWithdrawal(const std::string& accountId, const std::string& oid,
                                        Withdrawal* cancelled) {
    // Takes back an application that is still pending. No money has to be returned, since applying
    // did not change the balance.
    Outcome outcome = Outcome::Fail(err::kBooks, err::kBooksMsg);
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        // The account is part of the search, so an OID of another account counts as not found.
        std::optional<Withdrawal> found = pages::FirstRow(
            db, std::string(kWithdrawalSelect) + "WHERE oid = ? AND account_id = ?", ReadWithdrawal, oid, accountId);
        if (!found) {
            outcome = Outcome::Fail(err::kNoWithdraw, err::kNoWithdrawMsg);
            return true;
        }
        Withdrawal w = *found;
        if (w.status != "0") {
            outcome = Outcome::Fail(err::kWithdrawFinal, err::kWithdrawFinalMsg);
            return true;
        }
        std::string now = BrokerNow();
        // The status is tested again in the UPDATE, and exactly one changed row is required. If
        // the application left the pending state after it was read, the call fails instead of
        // overwriting the newer status.
        if (!db.Execute("UPDATE hk_withdrawals SET status = '9', update_time = ? WHERE id = ? AND status = '0'", now,
                        static_cast<long long>(w.id)) ||
            db.Changes() != 1)
            return false;
        // The copy is brought into line by hand with the two columns just written, which saves
        // reading the row again.
        w.status = "9";
        w.updateTime = now;
        if (cancelled)
            *cancelled = w;
        outcome = Outcome();
        return true;
    });
    return outcome;
}

std::vector<Withdrawal> OverseasBooks::Withdrawals(const std::string& accountId, const std::string& from,
                                                   const std::string& to) {
    std::vector<Withdrawal> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        // Filters on the day of application, with both ends inclusive and an empty date leaving
        // its end open.
        out = pages::AllRows(db,
                             std::string(kWithdrawalSelect) +
                                 "WHERE account_id = ?1 AND (?2 = '' OR apply_date >= ?2) "
                                 "AND (?3 = '' OR apply_date <= ?3) ORDER BY id",
                             ReadWithdrawal, accountId, from, to);
        return true;
    });
    return out;
}

// ---------------------------------------------------------------------------
// The bank-balance conversation

std::string OverseasBooks::StartConversation(const std::string& loginId, const std::vector<std::string>& accounts,
                                             int pollsNeeded) {
    // Opens a conversation that Poll continues. The cookie is 16 random bytes written as 32 hex
    // digits; an empty string tells the caller that it could not be made or stored.
    unsigned char raw[16];
    if (!crypto::RandomBytes(raw, sizeof raw))
        return std::string();
    std::string cookie = crypto::HexLower(raw, sizeof raw);
    // The accounts are stored as one comma-separated text, which Poll splits again, so an account
    // id must not contain a comma.
    std::string list;
    for (const std::string& a : accounts)
        list += (list.empty() ? "" : ",") + a;
    bool ok = store_.WithDatabase([&](sqlite::Database& db) {
        long long now = static_cast<long long>(std::time(nullptr));
        // Old conversations are cleared out whenever a new one starts, which keeps the table from
        // growing without a separate clean-up.
        return EnsureSchema(db) && db.Execute("DELETE FROM hk_polls WHERE created < ?", now - kCookieSeconds) &&
               db.Execute("INSERT INTO hk_polls(cookie, login_id, created, polls, needed, accounts) "
                          "VALUES(?, ?, ?, 0, ?, ?)",
                          cookie, loginId, now, pollsNeeded, list);
    });
    return ok ? cookie : std::string();
}

OverseasBooks::PollState OverseasBooks::Poll(const std::string& loginId, const std::string& cookie,
                                             std::vector<std::string>* accounts) {
    // Unknown covers a wrong or expired cookie as well as a failure of the books.
    PollState state = PollState::Unknown;
    store_.WithDatabase([&](sqlite::Database& db) {
        long long now = static_cast<long long>(std::time(nullptr));
        // Deleting before the lookup is what makes a cookie expire. One that is exactly 600
        // seconds old still works, one of 601 does not.
        if (!EnsureSchema(db) || !db.Execute("DELETE FROM hk_polls WHERE created < ?", now - kCookieSeconds))
            return false;
        // The login must match too, so a cookie is of use only to the login that started the
        // conversation.
        sqlite::Statement q = db.Query("SELECT polls, needed, accounts FROM hk_polls WHERE cookie = ? AND login_id = ?",
                                       cookie, loginId);
        if (!q || q.Step() != sqlite::StepResult::Row)
            return true;
        // This call counts as a poll. With needed at 3, the first two calls answer Waiting and the
        // third Answered; 0 and 1 both answer on the first call.
        int polls = q.GetInt(0) + 1;
        int needed = q.GetInt(1);
        std::string list = q.GetText(2);
        // Releases the read before the same row is updated.
        q = sqlite::Statement();
        if (!db.Execute("UPDATE hk_polls SET polls = ? WHERE cookie = ?", polls, cookie))
            return false;
        if (polls < needed) {
            state = PollState::Waiting;
            return true;
        }
        // The row is kept, so further polls go on answering until the cookie expires.
        state = PollState::Answered;
        if (accounts) {
            accounts->clear();
            size_t pos = 0;
            // For "A1,A2" the comma at 2 gives "A1" and moves pos to 3; no comma follows, so the
            // rest, "A2", is taken and the loop ends. An empty list skips the loop and leaves no
            // accounts.
            while (pos < list.size()) {
                size_t comma = list.find(',', pos);
                accounts->push_back(list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
                if (comma == std::string::npos)
                    break;
                pos = comma + 1;
            }
        }
        return true;
    });
    return state;
}

} // namespace sim::overseas
