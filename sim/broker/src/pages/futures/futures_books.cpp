/*
 * Keeps a simulated broker's futures and options books in SQLite: contracts, orders, fills, open
 * lots, closed positions, cash, withdrawals and conditional orders. A new order is checked and
 * written by InsertOrder, then goes through WorkOrder and MatchWork, whose fills ApplyFill and
 * BookLeg turn into cash, lots and gains. MatchOrders repeats the matching later for the orders
 * that still have a row in fut_work and fires conditional orders, which come back through
 * InsertOrder. The helpers in store_detail write inside a transaction their caller opened, so a
 * failure has to travel up before the commit. Prices are integers in units of 1/kPriceScale and
 * money is in cents.
 */
#include "book_common.h"
#include "book_market.h"
#include "book_rows.h"
#include "page_numbers.h"
#include "futures_books.h"

#include "sim/exchange.h"
#include "simbroker/page.h"
#include "sqlite/sqlite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace sim::futures {

namespace store_detail {

// Prices are in units and money in cents, both integers. order_no and oid are UNIQUE but may be
// null, because a row is inserted first and gets its number from its id afterwards. A lot's
// quantity stays as opened while open_qty falls with each close, and an order's quantity stays as
// ordered while matched and cancelled grow. The org_ columns of fut_orders hold the terms before
// the latest repricing. fut_work is the table EnsureSchema looks for; as the schema runs in one
// transaction, its presence stands for the whole set.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS fut_contracts(
  comm_id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  long_name TEXT NOT NULL,
  product_type TEXT NOT NULL,
  currency TEXT NOT NULL,
  ref_price INTEGER NOT NULL,
  multiplier INTEGER NOT NULL,
  margin INTEGER NOT NULL,
  keep INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS fut_accounts(
  account_id TEXT PRIMARY KEY,
  currency TEXT NOT NULL,
  cash INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS fut_banks(
  account_id TEXT PRIMARY KEY,
  bank_no TEXT NOT NULL,
  bank_account TEXT NOT NULL,
  bank_name TEXT NOT NULL,
  currency TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS fut_orders(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  order_no TEXT UNIQUE,
  account_id TEXT NOT NULL,
  trade_date TEXT NOT NULL,
  product_type TEXT NOT NULL,
  comm_id TEXT NOT NULL,
  side TEXT NOT NULL,
  comm_id2 TEXT NOT NULL DEFAULT '',
  side2 TEXT NOT NULL DEFAULT '',
  price_type TEXT NOT NULL,
  price INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  matched INTEGER NOT NULL DEFAULT 0,
  cancelled INTEGER NOT NULL DEFAULT 0,
  offset_code TEXT NOT NULL DEFAULT '',
  cond TEXT NOT NULL,
  order_type TEXT NOT NULL,
  state TEXT NOT NULL,
  create_time TEXT NOT NULL,
  update_time TEXT NOT NULL,
  confirm_time TEXT NOT NULL,
  source TEXT NOT NULL DEFAULT '',
  cid TEXT NOT NULL DEFAULT '',
  match_value INTEGER NOT NULL DEFAULT 0,
  match_value2 INTEGER NOT NULL DEFAULT 0,
  org_price TEXT NOT NULL DEFAULT '',
  org_price_type TEXT NOT NULL DEFAULT '',
  org_cond TEXT NOT NULL DEFAULT '',
  cond_id INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS fut_orders_by_account ON fut_orders(account_id, trade_date);
CREATE INDEX IF NOT EXISTS fut_orders_by_cond ON fut_orders(cond_id);
CREATE TABLE IF NOT EXISTS fut_actions(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  order_id INTEGER NOT NULL,
  code TEXT NOT NULL,
  time TEXT NOT NULL,
  qty_cancel INTEGER NOT NULL DEFAULT 0,
  qty_current INTEGER NOT NULL DEFAULT 0,
  price_before TEXT NOT NULL DEFAULT '',
  price_after TEXT NOT NULL DEFAULT '',
  price_type TEXT NOT NULL DEFAULT '',
  cond TEXT NOT NULL DEFAULT '',
  price TEXT NOT NULL DEFAULT '',
  match_price INTEGER NOT NULL DEFAULT 0,
  match_qty INTEGER NOT NULL DEFAULT 0,
  match_price2 INTEGER NOT NULL DEFAULT 0,
  match_qty2 INTEGER NOT NULL DEFAULT 0,
  fee INTEGER NOT NULL DEFAULT 0,
  tax INTEGER NOT NULL DEFAULT 0,
  fill_id INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS fut_actions_by_order ON fut_actions(order_id);
CREATE TABLE IF NOT EXISTS fut_fills(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  order_id INTEGER NOT NULL,
  account_id TEXT NOT NULL,
  trade_date TEXT NOT NULL,
  price INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  price2 INTEGER NOT NULL DEFAULT 0,
  quantity2 INTEGER NOT NULL DEFAULT 0,
  time TEXT NOT NULL,
  fee INTEGER NOT NULL,
  tax INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS fut_fills_by_account ON fut_fills(account_id, trade_date);
CREATE TABLE IF NOT EXISTS fut_lots(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id TEXT NOT NULL,
  comm_id TEXT NOT NULL,
  side TEXT NOT NULL,
  quantity INTEGER NOT NULL,
  open_qty INTEGER NOT NULL,
  price INTEGER NOT NULL,
  trade_date TEXT NOT NULL,
  fill_id INTEGER NOT NULL,
  order_id INTEGER NOT NULL,
  fee INTEGER NOT NULL,
  tax INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS fut_lots_by_account ON fut_lots(account_id, comm_id, side);
CREATE TABLE IF NOT EXISTS fut_closed(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id TEXT NOT NULL,
  comm_id TEXT NOT NULL,
  side TEXT NOT NULL,
  quantity INTEGER NOT NULL,
  avg_price INTEGER NOT NULL,
  price INTEGER NOT NULL,
  gain INTEGER NOT NULL,
  fee INTEGER NOT NULL,
  tax INTEGER NOT NULL,
  match_time TEXT NOT NULL,
  trade_date TEXT NOT NULL,
  order_id INTEGER NOT NULL,
  fill_id INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS fut_closed_lots(
  closed_id INTEGER NOT NULL,
  lot_id INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  fee INTEGER NOT NULL,
  tax INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS fut_withdrawals(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  oid TEXT UNIQUE,
  account_id TEXT NOT NULL,
  trade_date TEXT NOT NULL,
  amount INTEGER NOT NULL,
  currency TEXT NOT NULL,
  bank_no TEXT NOT NULL,
  bank_account TEXT NOT NULL,
  bank_name TEXT NOT NULL,
  state TEXT NOT NULL,
  type TEXT NOT NULL,
  ttime TEXT NOT NULL,
  create_time TEXT NOT NULL,
  update_time TEXT NOT NULL,
  cid TEXT NOT NULL DEFAULT '',
  source TEXT NOT NULL DEFAULT '',
  action TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS fut_deposits(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id TEXT NOT NULL,
  clear_date TEXT NOT NULL,
  stock_id TEXT NOT NULL,
  stock_name TEXT NOT NULL,
  quantity INTEGER NOT NULL,
  ref_price INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS fut_equity_days(
  account_id TEXT NOT NULL,
  date TEXT NOT NULL,
  currency TEXT NOT NULL,
  cash INTEGER NOT NULL,
  floating INTEGER NOT NULL,
  option_value INTEGER NOT NULL,
  equity INTEGER NOT NULL,
  margin INTEGER NOT NULL,
  keep INTEGER NOT NULL,
  pending INTEGER NOT NULL,
  available INTEGER NOT NULL,
  fee INTEGER NOT NULL,
  tax INTEGER NOT NULL,
  realized INTEGER NOT NULL,
  PRIMARY KEY(account_id, date));
CREATE TABLE IF NOT EXISTS fut_conds(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id TEXT NOT NULL,
  date TEXT NOT NULL,
  from_date TEXT NOT NULL,
  end_date TEXT NOT NULL,
  product_type TEXT NOT NULL,
  comm_id TEXT NOT NULL,
  side TEXT NOT NULL,
  comm_id2 TEXT NOT NULL DEFAULT '',
  side2 TEXT NOT NULL DEFAULT '',
  price_type TEXT NOT NULL,
  price INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  offset_code TEXT NOT NULL,
  cond TEXT NOT NULL,
  ttime TEXT NOT NULL,
  reach TEXT NOT NULL,
  compare_price TEXT NOT NULL,
  compare_qty TEXT NOT NULL,
  tqty TEXT NOT NULL,
  tsec TEXT NOT NULL,
  exch TEXT NOT NULL,
  state TEXT NOT NULL,
  state_msg TEXT NOT NULL,
  create_time TEXT NOT NULL,
  update_time TEXT NOT NULL,
  source TEXT NOT NULL DEFAULT '',
  cid TEXT NOT NULL DEFAULT '',
  cancelled INTEGER NOT NULL DEFAULT 0,
  failed INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS fut_conds_by_account ON fut_conds(account_id);
CREATE TABLE IF NOT EXISTS fut_work(
  order_id INTEGER PRIMARY KEY,
  date INTEGER NOT NULL,
  accept INTEGER NOT NULL,
  start INTEGER NOT NULL,
  end_secs INTEGER NOT NULL,
  seen_ms INTEGER NOT NULL,
  took INTEGER NOT NULL);
)SQL";

// A contract the books start with. The price is in whole points and is multiplied by kPriceScale
// on insertion, while the margins are cents already: 18400000 is TWD 184,000.00.
struct SeedContract {
    const char* commId;
    const char* name;
    const char* longName;
    const char* productType;
    long long points;  // whole points
    long long multiplier;
    long long marginCents;
    long long keepCents;
};

// The productType is "0" for a future and "1" for an option. These rows are inserted when the
// tables are made, so a change here does not reach books that exist already; ListContracts and
// SetRefPrice change those.
const SeedContract kContracts[] = {
    {"TXFF4", "臺指期", "臺股期貨 2024/06", "0", 17500, 200, 18400000, 14100000},
    {"MXFF4", "小臺指", "小型臺指期貨 2024/06", "0", 17500, 50, 4600000, 3525000},
    {"TXFG4", "臺指期07", "臺股期貨 2024/07", "0", 17520, 200, 18400000, 14100000},
    {"TXO17500F4", "臺指買權17500", "臺指選擇權 2024/06 17500 買權", "1", 120, 50, 3500000, 2700000},
    {"TXO17600F4", "臺指買權17600", "臺指選擇權 2024/06 17600 買權", "1", 75, 50, 3200000, 2500000},
    {"TXO17500R4", "臺指賣權17500", "臺指選擇權 2024/06 17500 賣權", "1", 95, 50, 3500000, 2700000},
    {"TXO17400R4", "臺指賣權17400", "臺指選擇權 2024/06 17400 賣權", "1", 60, 50, 3200000, 2500000},
};

// Given once, by EnsureAccount when it inserts the account's row; SetCash replaces the balance
// later.
constexpr long long kOpeningCash = 100000000;      // TWD 1,000,000.00
constexpr long long kFutureFeeCents = 6000;        // per contract
constexpr long long kOptionFeeCents = 2500;        // per contract
// Tax rates as a fraction: 2 in 100,000 of a futures contract's value, 1 in
// 1,000 of an option's premium.
constexpr long long kFutureTaxParts = 2, kFutureTaxWhole = 100000;
constexpr long long kOptionTaxParts = 1, kOptionTaxWhole = 1000;

// Runs at the start of the public operations, before they open a transaction of their own. A later
// call inside such a transaction, as EnsureAccount makes from InsertOrder, then finds fut_work and
// returns without starting a second one. Keep that order when adding an operation.
bool EnsureSchema(sqlite::Database& db) {
    return pages::EnsureTables(db, "fut_work", kSchema, [](sqlite::Database& seed) {
        // Runs inside the transaction of EnsureTables: false from one insert ends the whole
        // creation before its commit, so tables without their contracts are not kept.
        for (const SeedContract& c : kContracts)
            if (!seed.Execute("INSERT OR IGNORE INTO fut_contracts(comm_id, name, long_name, product_type, currency, "
                              "ref_price, multiplier, margin, keep) VALUES(?, ?, ?, ?, 'TWD', ?, ?, ?, ?)",
                              c.commId, c.name, c.longName, c.productType, c.points * kPriceScale, c.multiplier,
                              c.marginCents, c.keepCents))
                return false;
        return true;
    });
}

// Opens the account in the futures books when it is new.
bool EnsureAccount(sqlite::Database& db, const std::string& accountId) {
    // The tables must exist before the account's insert; once they do, this costs a single look-up
    // of the marker table.
    if (!EnsureSchema(db))
        return false;
    // OR IGNORE leaves an existing account's cash alone, so this function can be called again
    // before each operation.
    if (!db.Execute("INSERT OR IGNORE INTO fut_accounts(account_id, currency, cash) VALUES(?, 'TWD', ?)", accountId,
                    kOpeningCash))
        return false;
    // No row changed means that the account was open before, and its bank row is left as it is.
    // The count belongs to the latest statement, so it has to be read before anything else is
    // executed.
    if (db.Changes() == 0)
        return true;
    // The bank account is made from the account id, which gives each id the same number again:
    // "9800-9800001" has the digits 98009800001 and gets "81200098009800001".
    const std::string digits = pages::DigitsOf(accountId);
    return db.Execute("INSERT OR IGNORE INTO fut_banks(account_id, bank_no, bank_account, bank_name, currency) "
                      "VALUES(?, ?, ?, ?, 'TWD')",
                      accountId, "8120", "812000" + digits, "恆利達商業銀行期貨分行");
}

// Parameters' numbers: at most 9 integer digits.
bool ParseCount(const std::string& text, std::int64_t& out) { return pages::ParseCount(text, 9, out); }
// The scaled result is the exact one: with 2 decimals ApplyWithdrawal takes it as cents and leaves
// the double aside.
bool ParseDecimal(const std::string& text, int decimals, double& out, std::int64_t* scaled = nullptr) {
    return pages::ParseDecimal(text, 9, decimals, out, scaled);
}
using pages::IsDate;

// Parameters' prices: at most 9 integer digits and 2 decimals, in units.
bool ParsePrice(const std::string& text, std::int64_t& units) { return pages::ParsePrice(text, 9, 2, units); }

// Price units times a count (quantity and multiplier) to cents.
std::int64_t Cents(std::int64_t units) { return UnitsToCents(units); }

using pages::Numbered;

// Any text but "B" counts as a sell here and in Opposite, so sides have to be checked before they
// get this far, as InsertOrder does.
int Sign(const std::string& side) { return side == "B" ? 1 : -1; }
std::string Opposite(const std::string& side) { return side == "B" ? "S" : "B"; }

// The two months of a spread contract's id: "TXFK6/L6" is near "TXFK6" and
// far "TXFL6". False for any other id.
bool SpreadMonths(const std::string& commId, std::string& nearId, std::string& farId) {
    // The id must have one slash with exactly two characters after it, and at least three before
    // it, so that cutting two off the near id leaves a stem. "TXFK6/L6" has its slash at 5 and a
    // length of 8, which is 5 + 3.
    const size_t slash = commId.find('/');
    if (slash == std::string::npos || slash < 3 || commId.size() != slash + 3 ||
        commId.find('/', slash + 1) != std::string::npos)
        return false;
    nearId = commId.substr(0, slash);
    // The far month shares the stem: "TXFK6" loses "K6" and gains "L6", giving "TXFL6".
    farId = nearId.substr(0, nearId.size() - 2) + commId.substr(slash + 1);
    // A spread of a month with itself, such as "TXFK6/K6", is no spread.
    return farId != nearId;
}

// A spread's limit price: it may be zero or below ("-35", "0"); at most 9
// integer digits and 2 decimals, in units.
bool ParseSpreadPrice(const std::string& text, std::int64_t& units) {
    // The sign is taken off first and put back on the scaled result, so the digits go through the
    // same reader as an unsigned number.
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    std::int64_t scaled = 0;
    if (!pages::ReadDecimal(digits, 9, 2, scaled))
        return false;
    // The reader gives hundredths; kPriceScale / 100 turns them into units and must divide evenly.
    // "-35" reads as 3500 hundredths and becomes -3500 times that factor.
    units = (negative ? -scaled : scaled) * (kPriceScale / 100);
    return true;
}

// ReadContract takes these columns by position, so a column added here needs its place there too.
// ListContracts uses the text without a WHERE clause to read the whole table.
const char* kContractSelect =
    "SELECT comm_id, name, long_name, product_type, currency, ref_price, multiplier, margin, keep FROM fut_contracts";

Contract ReadContract(const sqlite::Statement& q) {
    Contract c;
    c.commId = q.GetText(0);
    c.name = q.GetText(1);
    c.longName = q.GetText(2);
    c.productType = q.GetText(3);
    c.currency = q.GetText(4);
    c.refPrice = q.GetInt64(5);
    c.multiplier = q.GetInt64(6);
    c.marginCents = q.GetInt64(7);
    c.keepCents = q.GetInt64(8);
    return c;
}

// Gives nothing for an unknown id and for a failed query alike; callers treat both as a contract
// that cannot be traded.
std::optional<Contract> LoadContract(sqlite::Database& db, const std::string& commId) {
    return pages::FirstRow(db, std::string(kContractSelect) + " WHERE comm_id = ?", ReadContract, commId);
}

// LEFT JOINs keep an order whose contract the books lack, or which has no second leg, and COALESCE
// gives it empty names. The alias o and the space at the end are needed by the clauses that
// LoadOrder, LoadOrders and FindOrderByNumberOrId append. The columns must stay in the order
// ReadOrder counts through.
const char* kOrderSelect =
    "SELECT o.id, o.order_no, o.account_id, o.trade_date, o.product_type, o.comm_id, COALESCE(c.name, ''), o.side, "
    "o.comm_id2, COALESCE(c2.name, ''), o.side2, o.price_type, o.price, o.quantity, o.matched, o.cancelled, "
    "o.offset_code, o.cond, o.order_type, o.state, o.create_time, o.update_time, o.confirm_time, o.source, o.cid, "
    "o.match_value, o.match_value2, o.org_price, o.org_price_type, o.org_cond, o.cond_id "
    "FROM fut_orders o LEFT JOIN fut_contracts c ON c.comm_id = o.comm_id "
    "LEFT JOIN fut_contracts c2 ON c2.comm_id = o.comm_id2 ";

// Reads the columns of kOrderSelect by a running index, so the assignments must keep the order of
// the select list.
Order ReadOrder(const sqlite::Statement& q) {
    Order o;
    int i = 0;
    o.id = q.GetInt64(i++);
    o.orderNo = q.GetText(i++);
    o.accountId = q.GetText(i++);
    o.tradeDate = q.GetText(i++);
    o.productType = q.GetText(i++);
    o.commId = q.GetText(i++);
    o.commName = q.GetText(i++);
    o.side = q.GetText(i++);
    o.commId2 = q.GetText(i++);
    o.commName2 = q.GetText(i++);
    o.side2 = q.GetText(i++);
    o.priceType = q.GetText(i++);
    o.price = q.GetInt64(i++);
    o.quantity = q.GetInt64(i++);
    o.matched = q.GetInt64(i++);
    o.cancelled = q.GetInt64(i++);
    o.offset = q.GetText(i++);
    o.cond = q.GetText(i++);
    o.orderType = q.GetText(i++);
    o.state = q.GetText(i++);
    o.createTime = q.GetText(i++);
    o.updateTime = q.GetText(i++);
    o.confirmTime = q.GetText(i++);
    o.source = q.GetText(i++);
    o.cid = q.GetText(i++);
    o.matchValue = q.GetInt64(i++);
    o.matchValue2 = q.GetInt64(i++);
    // Averages are derived from the exact value of the fills and use no column, which is why the
    // index does not move here. Fills of 2 at 17500 and 1 at 17501 have the value 52501 and the
    // average 17500.33, rounded to a unit.
    o.avgPrice = RoundedQuotient(o.matchValue, o.matched);
    o.avgPrice2 = RoundedQuotient(o.matchValue2, o.matched);
    o.orgPrice = q.GetText(i++);
    o.orgPriceType = q.GetText(i++);
    o.orgCond = q.GetText(i++);
    o.condId = q.GetInt64(i++);
    return o;
}

std::optional<Order> LoadOrder(sqlite::Database& db, std::int64_t id) {
    return pages::FirstRow(db, std::string(kOrderSelect) + "WHERE o.id = ?", ReadOrder, static_cast<long long>(id));
}

// Members of FuturesBooks must write store_detail::FindOrder to reach this one, as the class's own
// FindOrder hides the name.
std::optional<Order> FindOrder(sqlite::Database& db, const std::string& oid, const std::string& orderNo) {
    return pages::FindOrderByNumberOrId(db, kOrderSelect, ReadOrder, oid, orderNo, 9);
}

// The clause must begin with WHERE, name columns through the alias o and leave out an ORDER BY,
// which is added here. Sorting by id hands MatchOrders the orders in the sequence they were
// placed. The arguments are bound to the clause's placeholders from left to right.
template <class... A>
std::vector<Order> LoadOrders(sqlite::Database& db, const std::string& where, const A&... args) {
    return pages::AllRows(db, std::string(kOrderSelect) + where + " ORDER BY o.id", ReadOrder, args...);
}

// Writes one line of an order's history. fillId stays 0 unless the action is a fill, and
// FuturesBooks::Actions relies on that to tell which actions have a match time.
bool AddAction(sqlite::Database& db, const Action& a) {
    return db.Execute("INSERT INTO fut_actions(order_id, code, time, qty_cancel, qty_current, price_before, "
                      "price_after, price_type, cond, price, match_price, match_qty, match_price2, match_qty2, fee, "
                      "tax, fill_id) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      static_cast<long long>(a.orderId), a.code, a.time, static_cast<long long>(a.qtyCancel),
                      static_cast<long long>(a.qtyCurrent), a.priceBefore, a.priceAfter, a.priceType, a.cond,
                      a.price, a.matchPrice, static_cast<long long>(a.matchQty), a.matchPrice2,
                      static_cast<long long>(a.matchQty2), static_cast<long long>(a.feeCents),
                      static_cast<long long>(a.taxCents), static_cast<long long>(a.fillId));
}

// Open quantity of the account's lots on a contract and side.
std::int64_t OpenLots(sqlite::Database& db, const std::string& accountId, const std::string& commId,
                      const std::string& side) {
    // SUM over no rows is null, hence the COALESCE. A failed query also gives 0, which makes a
    // closing order lack its position and makes NeededCents count the whole quantity as opening.
    sqlite::Statement q = db.Query("SELECT COALESCE(SUM(open_qty), 0) FROM fut_lots WHERE account_id = ? AND "
                                   "comm_id = ? AND side = ?",
                                   accountId, commId, side);
    return q && q.Step() == sqlite::StepResult::Row ? q.GetInt64(0) : 0;
}

// A flat amount per contract, whatever the price: 2 futures cost 12000 cents, 2 options 5000.
std::int64_t FeeCents(const Contract& c, std::int64_t qty) {
    return (c.IsOption() ? kOptionFeeCents : kFutureFeeCents) * qty;
}

// The price is in units, so dividing by kPriceScale / 100 as well as by the rate's denominator
// gives cents in a single rounding. One TXFF4 at 17500 is worth 17500 * 200 = 3,500,000 and is
// taxed 2 in 100,000, which is 7000 cents; one option at 120 with multiplier 50 is worth 6,000 and
// is taxed 600 cents.
std::int64_t TaxCents(const Contract& c, std::int64_t price, std::int64_t qty) {
    std::int64_t value = price * c.multiplier * qty;
    if (c.IsOption())
        return RoundedQuotient(value * kOptionTaxParts, kOptionTaxWhole * (kPriceScale / 100));
    return RoundedQuotient(value * kFutureTaxParts, kFutureTaxWhole * (kPriceScale / 100));
}

// Adds a signed amount, negative for a payment. The account's row has to exist already;
// InsertOrder sees to that through EnsureAccount before an order can be filled.
bool AddCash(sqlite::Database& db, const std::string& accountId, std::int64_t cents) {
    return db.Execute("UPDATE fut_accounts SET cash = cash + ? WHERE account_id = ?", static_cast<long long>(cents),
                      accountId);
}

// The money of an account now.
std::optional<Money> ComputeMoney(sqlite::Database& db, const std::string& accountId) {
    // Works the figures out afresh from the tables on each call, so it shows whatever the open
    // transaction has written so far. Nothing is returned when the account has no row, which
    // callers take as a failure of the books.
    Money m;
    m.accountId = accountId;
    {
        sqlite::Statement q = db.Query("SELECT currency, cash FROM fut_accounts WHERE account_id = ?", accountId);
        if (!q || q.Step() != sqlite::StepResult::Row)
            return std::nullopt;
        m.currency = q.GetText(0);
        m.cashCents = q.GetInt64(1);
    }
    {
        // Lots are valued at the contract's reference price in the books, not at the exchange's
        // latest trade; the figures move when SetRefPrice or ListContracts changes that price.
        // Lots closed completely stay in the table with open_qty 0 and are left out.
        sqlite::Statement q = db.Query(
            "SELECT l.side, l.open_qty, l.price, c.ref_price, c.multiplier, c.margin, c.keep, c.product_type "
            "FROM fut_lots l JOIN fut_contracts c ON c.comm_id = l.comm_id WHERE l.account_id = ? AND l.open_qty > 0",
            accountId);
        while (q && q.Step() == sqlite::StepResult::Row) {
            int sign = Sign(q.GetText(0));
            std::int64_t qty = q.GetInt64(1);
            std::int64_t mult = q.GetInt64(4);
            bool option = q.GetText(7) == "1";
            // An option's premium has moved through cash already, so the lot counts with its
            // present value, positive when held and negative when written. A long option needs no
            // margin: 2 lots at 120 with multiplier 50 add 12,000 of value and nothing else, while
            // 1 written lot adds -6,000 and its margin.
            if (option) {
                m.optionValueCents += Cents(sign * q.GetInt64(3) * mult * qty);
                if (sign < 0) {
                    m.marginCents += q.GetInt64(5) * q.GetInt64(1);
                    m.keepCents += q.GetInt64(6) * q.GetInt64(1);
                }
            } else {
                // A future has cost no cash to open, so just the difference from its opening price
                // counts: 1 long TXFF4 lot opened at 17400 with a reference of 17500 floats at 100
                // * 200 = 20,000. Both sides need margin, and a long and a short lot of one
                // contract each add theirs.
                m.floatingCents += Cents(sign * (q.GetInt64(3) - q.GetInt64(2)) * mult * qty);
                m.marginCents += q.GetInt64(5) * q.GetInt64(1);
                m.keepCents += q.GetInt64(6) * q.GetInt64(1);
            }
        }
    }
    {
        // A pending withdrawal has not been taken out of cash. It is summed here to lower the
        // available amount below, while equity still contains it.
        sqlite::Statement q = db.Query("SELECT COALESCE(SUM(amount), 0) FROM fut_withdrawals WHERE account_id = ? AND "
                                       "state = ?",
                                       accountId, kWithdrawPending);
        if (q && q.Step() == sqlite::StepResult::Row)
            m.pendingCents = q.GetInt64(0);
    }
    // Taken once, so that the fees, taxes and gains below belong to the same day even when
    // midnight passes between the queries. It is compared with the trade date of the rows, not
    // with their time.
    std::string today = BrokerToday();
    {
        sqlite::Statement q = db.Query("SELECT COALESCE(SUM(fee), 0), COALESCE(SUM(tax), 0) FROM fut_fills WHERE "
                                       "account_id = ? AND trade_date = ?",
                                       accountId, today);
        if (q && q.Step() == sqlite::StepResult::Row) {
            m.feeTodayCents = q.GetInt64(0);
            m.taxTodayCents = q.GetInt64(1);
        }
    }
    {
        sqlite::Statement q = db.Query("SELECT COALESCE(SUM(gain), 0) FROM fut_closed WHERE account_id = ? AND "
                                       "trade_date = ?",
                                       accountId, today);
        if (q && q.Step() == sqlite::StepResult::Row)
            m.realizedTodayCents = q.GetInt64(0);
    }
    // Equity is cash, open futures gains and the net value of options. Cash of 988,000 after
    // buying options for 12,000 that are still worth that much gives 1,000,000 again.
    m.equityCents = m.cashCents + m.floatingCents + m.optionValueCents;
    // The value of options held is equity but cannot be spent, so a positive total is taken out:
    // in that example 1,000,000 - 12,000 leaves 988,000. A negative total stays in, since the
    // written options' cost to buy back must keep lowering what is free.
    std::int64_t free =
        m.equityCents - m.marginCents - m.pendingCents - (m.optionValueCents > 0 ? m.optionValueCents : 0);
    // A shortfall shows as 0, so callers can compare a needed amount with it directly; how far an
    // account is under its margin has to be read from equity and margin.
    m.availableCents = free > 0 ? free : 0;
    return m;
}

// Keeps today's equity row of the account up to date.
bool NoteEquityDay(sqlite::Database& db, const std::string& accountId) {
    // Has to run after the last change of an operation, since it stores what ComputeMoney finds at
    // that moment. The key is account and date, so later calls on one day replace the row, and a
    // day without a call has none.
    std::optional<Money> m = ComputeMoney(db, accountId);
    if (!m)
        return false;
    return db.Execute(
        "INSERT OR REPLACE INTO fut_equity_days(account_id, date, currency, cash, floating, option_value, equity, "
        "margin, keep, pending, available, fee, tax, realized) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        accountId, BrokerToday(), m->currency, static_cast<long long>(m->cashCents),
        static_cast<long long>(m->floatingCents), static_cast<long long>(m->optionValueCents),
        static_cast<long long>(m->equityCents), static_cast<long long>(m->marginCents),
        static_cast<long long>(m->keepCents), static_cast<long long>(m->pendingCents),
        static_cast<long long>(m->availableCents), static_cast<long long>(m->feeTodayCents),
        static_cast<long long>(m->taxTodayCents), static_cast<long long>(m->realizedTodayCents));
}

// One leg of a fill: closes the oldest lots of the other side (unless the
// order only opens), then opens what is left.
bool BookLeg(sqlite::Database& db, const Order& order, const Contract& c, const std::string& side, std::int64_t price,
             std::int64_t qty, std::int64_t fillId, const std::string& time, const std::string& tradeDate,
             std::int64_t feeCents, std::int64_t taxCents) {
    // What is left counts down while lots are closed; the rest opens a new lot at the end. A sell
    // of 3 against 2 long contracts thus closes 2 and opens 1 short.
    std::int64_t left = qty;
    // An offset of "0" skips the closing part, and the account may then hold long and short lots
    // of one contract side by side.
    if (order.offset != "0") {
        struct Lot {
            long long id;
            std::int64_t open;
            std::int64_t price;
            std::int64_t qty, fee, tax;
        };
        // The lots are copied out before any is changed, so that the query is finished when the
        // updates lower open_qty, the column it filters on.
        std::vector<Lot> lots;
        {
            // Sorting by id closes the oldest lot first. The original quantity is read along with
            // the open one because the opening fee and tax were charged for all of it.
            sqlite::Statement q = db.Query("SELECT id, open_qty, price, quantity, fee, tax FROM fut_lots WHERE "
                                           "account_id = ? AND comm_id = ? AND side = ? AND open_qty > 0 ORDER BY id",
                                           order.accountId, c.commId, Opposite(side));
            while (q && q.Step() == sqlite::StepResult::Row)
                lots.push_back(
                    {q.GetInt64(0), q.GetInt64(1), q.GetInt64(2), q.GetInt64(3), q.GetInt64(4), q.GetInt64(5)});
        }
        std::int64_t closedQty = 0;
        std::int64_t openValue = 0;  // units times contracts
        std::int64_t gain = 0;
        struct Taken {
            long long lot;
            std::int64_t qty, fee, tax;
        };
        // Kept until the row in fut_closed exists, as its id is needed to write what was taken
        // from each lot.
        std::vector<Taken> taken;
        for (const Lot& lot : lots) {
            if (left == 0)
                break;
            std::int64_t take = std::min(left, lot.open);
            left -= take;
            closedQty += take;
            // Summed as price times contracts, so the average opening price is rounded once.
            // Closing 2 from 17500 and 1 from 17520 gives 52520 and an average of 17506.67.
            openValue += lot.price * take;
            // The lot was opened on the other side: a long lot gains when the
            // closing sell is above its price.
            int lotSign = -Sign(side);
            // Each lot's gain is turned into cents by itself. Selling 3 TXFF4 at 17550 against
            // lots of 2 at 17500 and 2 at 17520 gains (50 * 2 + 30 * 1) * 200 = 26,000 and leaves
            // 1 contract open in the second lot.
            gain += Cents(lotSign * (price - lot.price) * c.multiplier * take);
            // The lot's share of its opening fee goes by the original quantity; dividing by what
            // is still open would charge later closes more. The quotient is cut to whole cents: a
            // tax of 100 cents on 3 contracts gives 33 for one.
            std::int64_t lotFee = lot.qty ? lot.fee * take / lot.qty : 0;
            std::int64_t lotTax = lot.qty ? lot.tax * take / lot.qty : 0;
            taken.push_back({lot.id, take, lotFee, lotTax});
            if (!db.Execute("UPDATE fut_lots SET open_qty = open_qty - ? WHERE id = ?", static_cast<long long>(take),
                            lot.id))
                return false;
        }
        if (closedQty > 0) {
            // The closing fill's own fee and tax are split between the part that closes and the
            // part that opens below. A futures fee of 18000 cents for 3 contracts, 2 of them
            // closing, puts 12000 on the closed position and 6000 on the new lot.
            std::int64_t fee = qty ? feeCents * closedQty / qty : 0;
            std::int64_t tax = qty ? taxCents * closedQty / qty : 0;
            if (!db.Execute(
                    "INSERT INTO fut_closed(account_id, comm_id, side, quantity, avg_price, price, gain, fee, "
                    "tax, match_time, trade_date, order_id, fill_id) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    order.accountId, c.commId, side, static_cast<long long>(closedQty),
                    static_cast<long long>(RoundedQuotient(openValue, closedQty)), static_cast<long long>(price),
                    static_cast<long long>(gain), static_cast<long long>(fee), static_cast<long long>(tax), time,
                    tradeDate, static_cast<long long>(order.id), static_cast<long long>(fillId)))
                return false;
            // Must be read before the inserts below, each of which sets a new last row id.
            long long closedId = db.LastInsertRowId();
            // These rows tie the closed position to the lots it used, with the shares of their
            // opening costs; ClosedPositions lists them as the details of the close.
            for (const Taken& t : taken)
                if (!db.Execute("INSERT INTO fut_closed_lots(closed_id, lot_id, quantity, fee, tax) VALUES(?, ?, ?, ?, ?)",
                                closedId, t.lot, static_cast<long long>(t.qty), static_cast<long long>(t.fee),
                                static_cast<long long>(t.tax)))
                    return false;
            // Futures gains are money once the position is closed; option
            // premiums moved with each fill.
            if (!c.IsOption() && !AddCash(db, order.accountId, gain))
                return false;
        }
    }
    if (left > 0) {
        // The same split as for the closed part, for the contracts that open. Without a close,
        // left equals qty and the lot carries the whole fee and tax.
        std::int64_t fee = qty ? feeCents * left / qty : 0;
        std::int64_t tax = qty ? taxCents * left / qty : 0;
        if (!db.Execute("INSERT INTO fut_lots(account_id, comm_id, side, quantity, open_qty, price, trade_date, "
                        "fill_id, order_id, fee, tax) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        order.accountId, c.commId, side, static_cast<long long>(left), static_cast<long long>(left),
                        static_cast<long long>(price), tradeDate, static_cast<long long>(fillId),
                        static_cast<long long>(order.id), static_cast<long long>(fee), static_cast<long long>(tax)))
            return false;
    }
    return true;
}

// Declared ahead because SpreadNearPrice needs both; the definitions stand with the matching code
// below.
const Exchange* MarketExchange();
int InstrumentOf(const Exchange& ex, const std::string& commId);

// The near month's price a spread fill books it at: the month's last trade
// up to the fill on the simulated exchange, else its reference price, else
// the books' reference price of the contract.
std::int64_t SpreadNearPrice(const Contract& nearC, std::int64_t atMs) {
    // Each missing piece, from the market over the instrument to the day's tape and a price on it,
    // falls through to the books' reference price at the end, so a price comes back in any case.
    if (const Exchange* ex = MarketExchange()) {
        const int index = InstrumentOf(*ex, nearC.commId);
        if (index >= 0) {
            const int date = ex->TradeDateAt(index, atMs);
            if (std::shared_ptr<const DayTape> tape = ex->Tape(index, date)) {
                // A count of trades, not an index: the last trade up to that second is at done -
                // 1, and with a count of 0 the tape's own reference price is used.
                const int done = tape->TradesUntil(pages::SecsOn(date, atMs));
                const std::int32_t p = done > 0 ? tape->trades[static_cast<size_t>(done - 1)].price : tape->ref;
                if (p != kNone)
                    return pages::UnitsOf(ex->At(index), p);
            }
        }
    }
    return nearC.refPrice;
}

// Books a fill of `qty` against an order (inside the caller's transaction),
// at the instant `atMs` (0: now) of the trade date `onDate` (empty: the
// instant's date). A spread's fill at `price` books its near month at the
// month's price (SpreadNearPrice) and its far month at that plus `price`.
Outcome ApplyFill(sqlite::Database& db, Order& order, std::int64_t qty, std::int64_t price, std::int64_t price2,
                  std::int64_t atMs = 0, const std::string& onDate = std::string()) {
    // The contracts are loaded from the books again at each fill, so the fee, tax and cash use the
    // multiplier and product type stored now.
    std::optional<Contract> c1 = LoadContract(db, order.commId);
    std::optional<Contract> c2;
    if (order.IsCombination())
        c2 = LoadContract(db, order.commId2);
    if (!c1 || (order.IsCombination() && !c2))
        return Outcome::Fail(err::kContract, err::kContractMsg);
    // One instant is fixed for the whole fill, so the fill, the order, the closed position and the
    // action carry the same time text.
    const std::int64_t fillMs = atMs ? atMs : BrokerNowMs();
    std::string time = BrokerTimeText(fillMs);
    // The time text starts with the calendar date in eight digits. MatchWork passes its session's
    // trade date instead, which need not be the date in that text, and the daily sums and lists go
    // by the trade date.
    std::string tradeDate = onDate.empty() ? time.substr(0, 8) : onDate;

    // The legs the fill books: the contract, or the two of a combination,
    // or the two months of a spread.
    struct FillLeg {
        Contract c;
        std::string side;
        std::int64_t price = 0, fee = 0, tax = 0;
    };
    // Fee, tax, premium and lots are worked out per leg from this list, so the code after it needs
    // no further case for combinations or spreads.
    std::vector<FillLeg> legs;
    if (c1->IsSpread()) {
        std::string nearId, farId;
        std::optional<Contract> nearC, farC;
        // Both months must be known as contracts, since the lots are booked on them and not on the
        // spread's id; a missing one refuses the fill before anything is written.
        if (SpreadMonths(c1->commId, nearId, farId)) {
            nearC = LoadContract(db, nearId);
            farC = LoadContract(db, farId);
        }
        if (!nearC || !farC)
            return Outcome::Fail(err::kContract, err::kContractMsg);
        // A spread trades at a difference, so the near month needs a price of its own and the far
        // month follows from it. Buying at -35 with the near month at 17500 sells the near month
        // at 17500 and buys the far one at 17465.
        const std::int64_t nearPrice = SpreadNearPrice(*nearC, fillMs);
        legs.push_back({*nearC, Opposite(order.side), nearPrice});
        legs.push_back({*farC, order.side, nearPrice + price});
    } else {
        legs.push_back({*c1, order.side, price});
        if (c2)
            legs.push_back({*c2, order.side2, price2});
    }
    std::int64_t fees = 0, taxes = 0;
    // Charged per leg, so one spread or one combination pays two fees. Tax goes by the leg's own
    // price, not by the difference the spread trades at.
    for (FillLeg& leg : legs) {
        leg.fee = FeeCents(leg.c, qty);
        leg.tax = TaxCents(leg.c, leg.price, qty);
        fees += leg.fee;
        taxes += leg.tax;
    }
    // The fill row keeps the prices as the order sees them: for a spread its difference, with no
    // second price. The months' own prices are found in the lots.
    if (!db.Execute("INSERT INTO fut_fills(order_id, account_id, trade_date, price, quantity, price2, quantity2, time, "
                    "fee, tax) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    static_cast<long long>(order.id), order.accountId, tradeDate, static_cast<long long>(price),
                    static_cast<long long>(qty), static_cast<long long>(c2 ? price2 : 0),
                    static_cast<long long>(c2 ? qty : 0), time, static_cast<long long>(fees),
                    static_cast<long long>(taxes)))
        return Outcome::Fail(err::kBooks, err::kBooksMsg);
    // Read before the next insert changes it. The legs' lots share this id, and Positions uses it
    // to find the other leg of the same fill.
    std::int64_t fillId = db.LastInsertRowId();

    // Money of the fill: fees, taxes and option premiums.
    std::int64_t cash = -(fees + taxes);
    // Buying an option pays its premium and writing one receives it: one contract at 120 with
    // multiplier 50 moves 6,000. A futures leg moves no price money here; its gain reaches cash in
    // BookLeg when the position closes.
    for (const FillLeg& leg : legs)
        if (leg.c.IsOption())
            cash -= Cents(Sign(leg.side) * leg.price * leg.c.multiplier * qty);
    if (!AddCash(db, order.accountId, cash))
        return Outcome::Fail(err::kBooks, err::kBooksMsg);

    // The leg's full fee and tax are passed on to be recorded with lots and closes. They were
    // taken from cash above, so BookLeg must not take them again.
    for (const FillLeg& leg : legs)
        if (!BookLeg(db, order, leg.c, leg.side, leg.price, qty, fillId, time, tradeDate, leg.fee, leg.tax))
            return Outcome::Fail(err::kBooks, err::kBooksMsg);

    std::int64_t matched = order.matched + qty;
    // The exact value of the fills is kept; averages are rounded from it.
    std::int64_t value = order.matchValue + price * qty;
    std::int64_t value2 = c2 ? order.matchValue2 + price2 * qty : 0;
    // Cancelled contracts count toward completion: an order for 5 that was reduced by 2 is filled
    // at 3 matched.
    const char* state = matched + order.cancelled >= order.quantity ? kStateFilled : kStatePartial;
    if (!db.Execute("UPDATE fut_orders SET matched = ?, match_value = ?, match_value2 = ?, state = ?, update_time = ? "
                    "WHERE id = ?",
                    static_cast<long long>(matched), static_cast<long long>(value), static_cast<long long>(value2),
                    state, time, static_cast<long long>(order.id)))
        return Outcome::Fail(err::kBooks, err::kBooksMsg);
    Action a;
    a.orderId = order.id;
    a.code = kActionFill;
    a.time = time;
    a.qtyCurrent = order.Current();
    a.matchPrice = price;
    a.matchQty = qty;
    a.matchPrice2 = c2 ? price2 : 0;
    a.matchQty2 = c2 ? qty : 0;
    a.feeCents = fees;
    a.taxCents = taxes;
    a.fillId = fillId;
    a.priceType = order.priceType;
    a.cond = order.cond;
    a.price = PriceText(order.price);
    if (!AddAction(db, a))
        return Outcome::Fail(err::kBooks, err::kBooksMsg);
    // The caller's order follows the row, which the loops in MatchWork need: they go on or stop by
    // its open state and by what remains. It is brought up to date after the history line is
    // written, so a failed write leaves these fields as they were.
    order.matched = matched;
    order.matchValue = value;
    order.matchValue2 = value2;
    order.avgPrice = RoundedQuotient(value, matched);
    order.avgPrice2 = RoundedQuotient(value2, matched);
    order.state = state;
    order.updateTime = time;
    // Last, because it sums up the cash, lots, fills and closes written above.
    if (!NoteEquityDay(db, order.accountId))
        return Outcome::Fail(err::kBooks, err::kBooksMsg);
    return {};
}

// Cancels what is left of an order (inside the caller's transaction).
bool CancelRest(sqlite::Database& db, Order& order, const std::string& time) {
    // An order with nothing left succeeds without a write and without a history line, so a caller
    // need not test for that first.
    std::int64_t rest = order.Remaining();
    if (rest <= 0)
        return true;
    // The final state tells whether the order ever traded: 5 ordered with 2 filled ends as "98",
    // with none filled as "97".
    const char* state = order.matched > 0 ? kStatePartCancel : kStateCancelled;
    if (!db.Execute("UPDATE fut_orders SET cancelled = cancelled + ?, state = ?, update_time = ? WHERE id = ?",
                    static_cast<long long>(rest), state, time, static_cast<long long>(order.id)))
        return false;
    // Changes the caller's copy as well; MatchWork asks it straight afterwards whether the order
    // is still open and drops its work row if not.
    order.cancelled += rest;
    order.state = state;
    order.updateTime = time;
    Action a;
    a.orderId = order.id;
    a.code = kActionCancel;
    a.time = time;
    a.qtyCancel = rest;
    a.qtyCurrent = order.Current();
    a.priceType = order.priceType;
    a.cond = order.cond;
    a.price = PriceText(order.price);
    return AddAction(db, a);
}

// ---- Matching against the exchange ----------------------------------------

const Exchange* MarketExchange() {
    // Null means that no exchange is attached. Orders are then checked against the contracts in
    // the books and rest until AddFill fills them or they are cancelled.
    const BrokerMarket* market = CurrentMarket();
    return market ? market->exchange : nullptr;
}

// The exchange's instrument of a contract: the month future or the option it
// lists under the contract's id (-1 when it lists none).
bool IsContract(const Instrument& in, const std::string& commId) {
    // A future or spread needs a listing date to count as a month contract, an option does not.
    // The instrument's code must also equal the id exactly.
    bool month = ((in.kind == Kind::Future || in.kind == Kind::Spread) && in.listDate != 0) || in.kind == Kind::Option;
    return month && in.code == commId;
}
// The id is looked up with the suffix added, "TXFF4" as "TXFF4.TF". An index of -1 has a different
// effect by caller: TradableContract refuses the contract, MatchWork drops the order's work row.
int InstrumentOf(const Exchange& ex, const std::string& commId) {
    return pages::ListedInstrument(ex, commId, ".TF", IsContract);
}

using pages::UnitsOf;
using pages::SecsOn;

// Margins per contract of the exchange's products (cents): initial and
// maintenance.
struct ProductTerms {
    // What the exchange does not supply for a contract. An instrument whose product has no entry
    // here cannot be added to the books by AddListedContract.
    const char* product;
    const char* longName;
    long long marginCents, keepCents;
};
constexpr ProductTerms kProducts[] = {
    {"TX", "臺股期貨", 18400000, 14100000},
    {"MTX", "小型臺指期貨", 4600000, 3525000},
    {"TXO", "臺指選擇權", 3500000, 2700000},
};

// Adds to the books a contract the exchange lists and the books do not know:
// its names, reference price and multiplier from the exchange.
bool AddListedContract(sqlite::Database& db, const Exchange& ex, int index) {
    const Instrument& in = ex.At(index);
    const ProductTerms* terms = nullptr;
    for (const ProductTerms& t : kProducts)
        if (in.product == t.product)
            terms = &t;
    if (!terms)
        return false;
    // The reference price is that of the trade date running now, and the row keeps it: later
    // orders find the contract in the books and do not come here again.
    std::int32_t ref = ex.RefPrice(index, ex.TradeDateAt(index, BrokerNowMs()));
    // A spread's reference (far less near) may be zero or below.
    if (ref == kNone || (ref <= 0 && in.kind != Kind::Spread))
        return false;
    char longName[160];
    // Dividing the expiry by 100 cuts off the day: 20240619 becomes 202406 and prints as 2024/06.
    int ym = in.expiry / 100;
    const char* productType = in.kind == Kind::Option ? "1" : in.kind == Kind::Spread ? "3" : "0";
    if (in.kind == Kind::Spread) {
        // The far leg is an index into the exchange's instruments and has to be checked before At
        // uses it.
        if (in.farLeg < 0 || in.farLeg >= ex.Count())
            return false;
        int farYm = ex.At(in.farLeg).expiry / 100;
        std::snprintf(longName, sizeof longName, "%s %04d/%02d-%04d/%02d 價差", terms->longName, ym / 100, ym % 100,
                      farYm / 100, farYm % 100);
    } else if (in.kind == Kind::Option)
        std::snprintf(longName, sizeof longName, "%s %04d/%02d %d %s", terms->longName, ym / 100, ym % 100,
                      in.strike / 10, in.right == 'P' ? "賣權" : "買權");
    else
        std::snprintf(longName, sizeof longName, "%s %04d/%02d", terms->longName, ym / 100, ym % 100);
    // The strike above is printed divided by 10, so 175000 shows as 17500. A spread gets the
    // margins of its product here, but InsertOrder reckons a spread's need from its two months.
    return db.Execute("INSERT OR IGNORE INTO fut_contracts(comm_id, name, long_name, product_type, currency, "
                      "ref_price, multiplier, margin, keep) VALUES(?, ?, ?, ?, 'TWD', ?, ?, ?, ?)",
                      in.code, in.name, std::string(longName), productType,
                      static_cast<long long>(UnitsOf(in, ref)), static_cast<long long>(in.multiplier),
                      terms->marginCents, terms->keepCents);
}

// A contract an order may name: with a market, one the exchange lists (added
// to the books when they do not know it yet); without one, the books'.
std::optional<Contract> TradableContract(sqlite::Database& db, const std::string& commId) {
    // Without an exchange the books decide alone. With one, a contract that is in the books but no
    // longer listed is refused.
    const Exchange* ex = MarketExchange();
    if (!ex)
        return LoadContract(db, commId);
    int index = InstrumentOf(*ex, commId);
    if (index < 0)
        return std::nullopt;
    // A contract the books know keeps its row, including a reference price set by hand. A new one
    // is loaded after it is added, so the caller gets the row as stored; if it cannot be added,
    // nothing comes back.
    std::optional<Contract> c = LoadContract(db, commId);
    if (!c && AddListedContract(db, *ex, index))
        c = LoadContract(db, commId);
    return c;
}

// A working order's session, how far the market has been matched for it, and
// whether it has met the book yet, in fut_work.
using pages::Work;
// The flags say that matching and period are not kept while took is. LoadWork therefore reads six
// columns and SaveWork binds seven values, the order id first, which must fit the statements.
constexpr pages::WorkTable kWork = {
    "SELECT date, accept, start, end_secs, seen_ms, took FROM fut_work WHERE order_id = ?",
    "INSERT OR REPLACE INTO fut_work(order_id, date, accept, start, end_secs, seen_ms, took) "
    "VALUES(?, ?, ?, ?, ?, ?, ?)",
    "DELETE FROM fut_work WHERE order_id = ?",
    false,
    true,
};

// MatchOrders finds its orders through the rows of this table, so saving one keeps an order in the
// matching and dropping it takes the order out.
std::optional<Work> LoadWork(sqlite::Database& db, std::int64_t orderId) { return pages::LoadWork(db, kWork, orderId); }
bool SaveWork(sqlite::Database& db, std::int64_t orderId, const Work& w) { return pages::SaveWork(db, kWork, orderId, w); }
bool DropWork(sqlite::Database& db, std::int64_t orderId) { return pages::DropWork(db, kWork, orderId); }

// The session a new order goes to: the one taking orders now or the next;
// a pre-order the one after the session running now. False when the
// contract has none (it no longer trades).
bool ChooseSession(const Exchange& ex, int index, bool preOrder, std::int64_t nowMs, OrderSession& out) {
    // Asks for the session that takes orders at this instant or, outside one, the next; out is
    // filled by the call.
    if (!ex.NextOrderSession(index, OrderBoard::Lots, nowMs, &out))
        return false;
    // A pre-order placed while that session already takes orders asks again from the session's end
    // and gets the one after it. Placed before the session accepts orders, it keeps the first
    // answer.
    if (preOrder && nowMs >= ExchangeMs(out.date, out.accept))
        return ex.NextOrderSession(index, OrderBoard::Lots, ExchangeMs(out.date, out.end), &out);
    return true;
}

// A price level of a leg's book: price (units) and contracts.
struct Level {
    std::int64_t units = 0;
    std::int64_t qty = 0;
};

// The levels a side takes at an instant while the contract trades
// continuously: the asks for a buy, the bids for a sell, best first (none
// outside continuous trading).
std::vector<Level> TakenLevels(const Exchange& ex, int index, const std::string& side, int date, int secs) {
    // An empty list covers an unlisted contract, a phase other than continuous trading, a day
    // without a tape and an empty book. BookTakes then takes nothing.
    std::vector<Level> out;
    if (index < 0 || ex.PhaseAt(index, date, secs) != Phase::Continuous)
        return out;
    std::shared_ptr<const DayTape> tape = ex.Tape(index, date);
    if (!tape)
        return out;
    const Instrument& in = ex.At(index);
    // The book is worked out for the given second from the day's tape and the trades up to it.
    Book book = ex.BookAt(index, *tape, secs, tape->TradesUntil(secs));
    const BookLevel* levels = side == "B" ? book.ask : book.bid;
    // Reads at most five levels and stops at the first empty one. The volume is multiplied by the
    // instrument's volume unit so that it counts contracts like the order's quantity.
    for (int i = 0; i < 5 && levels[i].price != kNone; ++i)
        out.push_back({UnitsOf(in, levels[i].price), static_cast<std::int64_t>(levels[i].volume) * in.volUnit});
    return out;
}

// Whether an order takes a price: a market order any, a buy at or below its
// limit, a sell at or above it (a combination: the legs' net price).
bool Takes(const Order& o, std::int64_t units) {
    // The side of the first leg decides for a combination too, so its limit is read as the price
    // of the pair seen from that leg.
    return o.priceType == "M" || (o.side == "B" ? units <= o.price : units >= o.price);
}

// A combination's net price of its legs' prices: leg 1 minus leg 2 when the
// legs' sides differ, their sum when they agree.
std::int64_t NetPrice(const Order& o, std::int64_t p1, std::int64_t p2) {
    // Buying the call at 120 and selling the one at 75 costs 45 net; buying both costs 195.
    return o.side == o.side2 ? p1 + p2 : p1 - p2;
}

// One fill of a walk over the books: contracts at the legs' prices.
struct Take {
    std::int64_t qty = 0;
    std::int64_t p1 = 0, p2 = 0;
};

// What an order takes of the books now, up to what is left of it: a single
// contract level by level at or better than its limit; a combination leg by
// leg, each leg at its own book's price, as long as the net price is at or
// better than its limit (both books worsen the net as they go deeper).
std::vector<Take> BookTakes(const Exchange& ex, const Order& o, int date, int secs) {
    // Reads the order without changing it, so InsertOrder can also ask with a made-up order what a
    // combination would get.
    std::vector<Take> out;
    std::int64_t left = o.Remaining();
    std::vector<Level> l1 = TakenLevels(ex, InstrumentOf(ex, o.commId), o.side, date, secs);
    if (!o.IsCombination()) {
        // Levels come best first, so the first one beyond the limit ends the walk. A buy of 5 at
        // 17502 against asks of 2 at 17501, 2 at 17502 and 9 at 17503 takes 2 and 2 and leaves 1.
        for (const Level& l : l1) {
            if (left <= 0 || !Takes(o, l.units))
                break;
            std::int64_t q = std::min(left, l.qty);
            out.push_back({q, l.units, 0});
            left -= q;
        }
        return out;
    }
    std::vector<Level> l2 = TakenLevels(ex, InstrumentOf(ex, o.commId2), o.side2, date, secs);
    size_t i = 0, j = 0;
    // Walks both books together. A buy of 4 at net 46, with asks of 3 at 120 and 5 at 121 and bids
    // of 2 at 75 and 4 at 74, takes 2 at net 45 and 1 at net 46; the next pair costs 47 and ends
    // it with 3 taken.
    while (left > 0 && i < l1.size() && j < l2.size()) {
        if (!Takes(o, NetPrice(o, l1[i].units, l2[j].units)))
            break;
        std::int64_t q = std::min({left, l1[i].qty, l2[j].qty});
        out.push_back({q, l1[i].units, l2[j].units});
        left -= q;
        // The levels are local copies that serve as counters. At least one of the two levels or
        // the order's rest is used up in each round, so the loop moves on.
        if ((l1[i].qty -= q) == 0)
            ++i;
        if ((l2[j].qty -= q) == 0)
            ++j;
    }
    return out;
}

// Lets a FOK order be judged before anything is booked: the sum is compared with what the order
// still needs.
std::int64_t TakenQty(const std::vector<Take>& takes) {
    std::int64_t n = 0;
    for (const Take& t : takes)
        n += t.qty;
    return n;
}

// Matches one working order with the market from where it was left up to
// `nowMs`. An order meets the book once its session trades (at once when it
// comes in then): it takes the levels its limit allows (FOK all or nothing),
// and an IOC or FOK order, or a combination, has the rest cancelled then. A
// single contract's rest works on, filling at its limit as the trades reach
// it (the opening trade of the session an auction, at its price); what is
// left at the session's end is cancelled.
Outcome MatchWork(sqlite::Database& db, const Exchange& ex, Order& o, Work& w, std::int64_t nowMs) {
    // Called with an order and its work loaded from the tables, and changes both copies as it
    // goes. The steps depend on their order: activate a queued order, replay the trades for a
    // resting one, meet the book, end with the session, then save or drop the work.
    auto books = [] { return Outcome::Fail(err::kBooks, err::kBooksMsg); };
    const OrderSession& s = w.session;
    int index = InstrumentOf(ex, o.commId);
    // CancelOrder closes an order but leaves its work row in place; the row goes here, in the next
    // run. The same happens to an order whose contract is no longer listed, and that order is not
    // changed.
    if (index < 0 || !o.IsOpen() || o.Remaining() <= 0)
        return DropWork(db, o.id) ? Outcome{} : books();
    // Seconds count from the midnight that begins the trade date, so they are negative for an
    // instant before it. They can be compared directly with the session's own limits.
    int nowSecs = SecsOn(s.date, nowMs);
    int seenSecs = SecsOn(s.date, w.seenMs);
    std::string date = std::to_string(s.date);
    // A queued order is working once its session takes orders.
    if (o.state == kStateWaiting && nowSecs >= s.accept) {
        // The confirmation is stamped with the moment the session began to take orders, not with
        // the time of this run, so it does not depend on how late the matcher comes by.
        std::string at = BrokerTimeText(ExchangeMs(s.date, s.accept));
        if (!db.Execute("UPDATE fut_orders SET state = ?, confirm_time = ?, update_time = ? WHERE id = ?",
                        kStateWorking, at, at, static_cast<long long>(o.id)))
            return books();
        o.state = kStateWorking;
        o.confirmTime = o.updateTime = at;
    }
    // The session's end second is outside trading, so end - 1 is the last one whose trades count.
    int upTo = std::min(nowSecs, s.end - 1);
    const Instrument& in = ex.At(index);
    // The trades since it was last matched (a resting single contract).
    if (!o.IsCombination() && w.took && upTo >= s.start && nowSecs > seenSecs) {
        // A day without a tape skips the replay; the order then goes on to the session-end test
        // below.
        if (std::shared_ptr<const DayTape> tape = ex.Tape(index, s.date)) {
            const std::vector<Trade>& trades = tape->trades;
            // TradesUntil counts trades up to and including a second, so starting at the count for
            // the last seen second skips those looked at before. With seen at 100 and now at 105,
            // the trades of 101 to 105 are gone through. The lower limit keeps out trades before
            // the session, and the loop ends early once the order is filled.
            for (int i = tape->TradesUntil(std::max(seenSecs, s.start - 1)); i < tape->TradesUntil(upTo) && o.IsOpen();
                 ++i) {
                const Trade& t = trades[static_cast<size_t>(i)];
                std::int64_t units = UnitsOf(in, t.price);
                if (!Takes(o, units))
                    continue;
                // A trade fills at most its own volume: 5 wanted and a trade of 2 contracts fill 2
                // and leave 3 for the next one.
                std::int64_t q = std::min(o.Remaining(), static_cast<std::int64_t>(t.volume) * in.volUnit);
                // A limit order that waits in the book gets its own price even when the trade goes
                // past it: a buy at 17500 fills at 17500 on a trade at 17498. A market order gets
                // the trade's price.
                std::int64_t at = o.priceType == "M" ? units : o.price;
                // Stamped with the trade's second and the session's date, so a late run books the
                // same time as a prompt one would.
                Outcome f = ApplyFill(db, o, q, at, 0, ExchangeMs(s.date, t.secs), date);
                if (!f.ok())
                    return f;
            }
        }
    }
    // Meeting the book: at once in continuous trading; the session's opening
    // trade for an order that waited for it.
    if (!w.took && o.IsOpen() && nowSecs >= s.start && nowSecs < s.end) {
        // Used for fills that come from the book; an opening trade replaces it with its own time
        // below.
        std::int64_t atMs = nowMs;
        std::vector<Take> takes;
        std::shared_ptr<const DayTape> tape = ex.Tape(index, s.date);
        // Says that the order was last seen before the session started and so was there for the
        // opening. One placed during the session meets the book instead.
        bool waited = seenSecs < s.start;
        const Trade* opening = nullptr;
        if (waited && !o.IsCombination() && tape) {
            // The count of trades before the start is the index of the first one in the session.
            // It serves as the opening trade if it exists and has happened by now.
            int k = tape->TradesUntil(s.start - 1);
            if (k < static_cast<int>(tape->trades.size()) && tape->trades[static_cast<size_t>(k)].secs <= nowSecs)
                opening = &tape->trades[static_cast<size_t>(k)];
        }
        if (opening) {
            // The opening trade takes the whole order at its price when the
            // limit allows; the book after it takes what the limit allows of
            // an IOC or FOK order.
            std::int64_t units = UnitsOf(in, opening->price);
            // The opening is treated as an auction: the order's whole rest fills at the one price,
            // without regard to the trade's volume. A buy at 17500 with an opening at 17480 fills
            // at 17480, not at its limit.
            if (Takes(o, units))
                takes.push_back({o.Remaining(), units, 0});
            atMs = ExchangeMs(s.date, opening->secs);
        }
        // Reached without an opening trade and also when that trade's price was beyond the limit.
        if (takes.empty())
            takes = BookTakes(ex, o, s.date, nowSecs);
        // All or nothing: if the levels give 4 of 5, nothing is booked, and the cancellation below
        // then takes the full 5. The test has to come before the first fill.
        if (o.cond == "F" && TakenQty(takes) < o.Remaining())
            takes.clear();
        for (const Take& t : takes) {
            Outcome f = ApplyFill(db, o, t.qty, t.p1, t.p2, atMs, date);
            if (!f.ok())
                return f;
        }
        // Set even when nothing was taken. From the next run on, the order counts as resting and
        // is filled by the trades that reach it, and it does not take from the book a second time.
        w.took = true;
        if (o.IsOpen() && (o.cond == "I" || o.cond == "F" || o.IsCombination()) &&
            !CancelRest(db, o, BrokerTimeText(atMs)))
            return books();
    }
    // Stamped with the session's end, however much later this run is. The trades up to the last
    // second were replayed above, so an order is cancelled just for what they left.
    if (o.IsOpen() && nowSecs >= s.end && !CancelRest(db, o, BrokerTimeText(ExchangeMs(s.date, s.end))))
        return books();
    // Does not move backward, so a clock set back does not make trades already looked at count
    // again.
    w.seenMs = std::max(w.seenMs, nowMs);
    if (!o.IsOpen())
        return DropWork(db, o.id) ? Outcome{} : books();
    // Stores the new seen time and the took flag; without them the next run would go through the
    // same trades once more and fill the order twice.
    return SaveWork(db, o.id, w) ? Outcome{} : books();
}

// Lets the market work an order just placed or changed: with a market the
// order gets its session (a new one) and meets the book; without one it
// rests, and an IOC or FOK order is cancelled at once.
Outcome WorkOrder(sqlite::Database& db, Order& order, const OrderSession* session) {
    // The session is given for a new order and null for a repriced one, which keeps the session in
    // its work row.
    const Exchange* ex = MarketExchange();
    if (!ex) {
        // With no exchange nothing can be filled now, so IOC and FOK orders end here. A lasting
        // order stays open and gets no work row.
        if (order.IsOpen() && (order.cond == "I" || order.cond == "F") && !CancelRest(db, order, BrokerNow()))
            return Outcome::Fail(err::kBooks, err::kBooksMsg);
        return {};
    }
    std::int64_t nowMs = BrokerNowMs();
    std::optional<Work> w = LoadWork(db, order.id);
    if (session) {
        // Built from nothing, with the present as the starting point, so trades before the order's
        // entry do not fill it.
        w.emplace();
        w->session = *session;
        w->seenMs = nowMs;
    }
    // An order that rests without a work row, as one placed while no exchange was attached does,
    // stays untouched.
    if (!w)
        return {};
    // A changed price meets the book as a new order would. The flag also makes MatchWork skip the
    // replay, so trades between the last run and the change are not matched at the new price.
    w->took = false;
    return MatchWork(db, *ex, order, *w, nowMs);
}

// Cash that the opening part of an order needs.
std::int64_t NeededCents(sqlite::Database& db, const std::string& accountId, const Contract& c, const std::string& side,
                         const std::string& offset, std::int64_t qty, std::int64_t price) {
    // Contracts that close something need no money. With 1 short lot open, a buy of 3 TXFF4 opens
    // 2 and needs 2 * 184,000 = 368,000; with the offset "0" the lot does not count and all 3 need
    // margin.
    std::int64_t opening = qty;
    if (offset != "0") {
        std::int64_t closable = OpenLots(db, accountId, c.commId, Opposite(side));
        opening = qty > closable ? qty - closable : 0;
    }
    if (opening <= 0)
        return 0;
    // An option bought costs its full premium at the given price and needs no margin. Written
    // options and futures on both sides need the margin instead.
    if (c.IsOption() && side == "B")
        return Cents(price * c.multiplier * opening);
    return c.marginCents * opening;
}

// The time in force as its letter; the empty text for anything else (an
// empty field included: the library always sends a letter for a valid one).
std::string CondLetter(const std::string& text) {
    // Takes the letters or their digits 0, 1 and 2 and stores the letter, so the matching code
    // compares with "R", "F" and "I". Callers treat the empty result as bad order data.
    if (text == "R" || text == "0")
        return "R";
    if (text == "F" || text == "1")
        return "F";
    if (text == "I" || text == "2")
        return "I";
    return std::string();
}

// The LEFT JOINs keep conditional orders with a single leg. ReadCond goes through the columns in
// this order, and callers append a WHERE clause that uses the alias k.
const char* kCondSelect =
    "SELECT k.id, k.account_id, k.date, k.from_date, k.end_date, k.product_type, k.comm_id, COALESCE(c.name, ''), "
    "k.side, k.comm_id2, COALESCE(c2.name, ''), k.side2, k.price_type, k.price, k.quantity, k.offset_code, k.cond, "
    "k.ttime, k.reach, k.compare_price, k.compare_qty, k.tqty, k.tsec, k.exch, k.state, k.state_msg, k.create_time, "
    "k.update_time, k.source, k.cid, k.cancelled, k.failed FROM fut_conds k "
    "LEFT JOIN fut_contracts c ON c.comm_id = k.comm_id LEFT JOIN fut_contracts c2 ON c2.comm_id = k.comm_id2 ";

// Needs the database besides the row because it also loads the orders that came from the
// conditional order.
CondOrder ReadCond(sqlite::Database& db, const sqlite::Statement& q) {
    CondOrder k;
    int i = 0;
    k.id = q.GetInt64(i++);
    k.accountId = q.GetText(i++);
    k.date = q.GetText(i++);
    k.fromDate = q.GetText(i++);
    k.endDate = q.GetText(i++);
    k.productType = q.GetText(i++);
    k.commId = q.GetText(i++);
    k.commName = q.GetText(i++);
    k.side = q.GetText(i++);
    k.commId2 = q.GetText(i++);
    k.commName2 = q.GetText(i++);
    k.side2 = q.GetText(i++);
    k.priceType = q.GetText(i++);
    k.price = q.GetInt64(i++);
    k.quantity = q.GetInt64(i++);
    k.offset = q.GetText(i++);
    k.cond = q.GetText(i++);
    k.ttime = q.GetText(i++);
    k.reach = q.GetText(i++);
    k.comparePrice = q.GetText(i++);
    k.compareQty = q.GetText(i++);
    k.tqty = q.GetText(i++);
    k.tsec = q.GetText(i++);
    k.exch = q.GetText(i++);
    k.state = q.GetText(i++);
    k.stateMsg = q.GetText(i++);
    k.createTime = q.GetText(i++);
    k.updateTime = q.GetText(i++);
    k.source = q.GetText(i++);
    k.cid = q.GetText(i++);
    k.cancelled = q.GetInt64(i++);
    k.failed = q.GetInt64(i++);
    // Ordinary orders have a cond_id of 0 and the ids of fut_conds begin at 1, so this finds just
    // the orders that FireFutCond placed for this one.
    k.children = LoadOrders(db, "WHERE o.cond_id = ?", static_cast<long long>(k.id));
    return k;
}

std::optional<CondOrder> LoadCond(sqlite::Database& db, const std::string& ioid) {
    std::int64_t id = 0;
    // Text that is no count of up to nine digits is answered like an unknown id, without a query.
    if (!ParseCount(ioid, id))
        return std::nullopt;
    std::optional<CondOrder> out;
    sqlite::Statement q = db.Query(std::string(kCondSelect) + "WHERE k.id = ?", static_cast<long long>(id));
    if (q && q.Step() == sqlite::StepResult::Row)
        out = ReadCond(db, q);
    return out;
}

// The conditional order `ioid` while it still waits; otherwise nothing, with
// `out` saying why.
std::optional<CondOrder> WaitingCond(sqlite::Database& db, const std::string& ioid, Outcome& out) {
    // Executing and cancelling both go through this test, so a conditional order that has fired,
    // failed, expired or been cancelled cannot change its state again.
    std::optional<CondOrder> k = LoadCond(db, ioid);
    if (!k)
        out = Outcome::Fail(err::kNoCond, err::kNoCondMsg);
    else if (k->state != kCondWaiting)
        out = Outcome::Fail(err::kCondFinal, err::kCondFinalMsg);
    else
        return k;
    return std::nullopt;
}

// Validates and inserts an order, then lets the market work it (inside the
// caller's transaction).
Outcome InsertOrder(sqlite::Database& db, const FuturesBooks::NewOrder& n, Order* placed) {
    // The checks run from the contracts over the order data and the positions to the money and the
    // session, and the order's row is written after them. A refusal thus leaves no order behind,
    // though an account or a listed contract may have been added on the way.
    if (!EnsureAccount(db, n.accountId))
        return Outcome::Fail(err::kBooks, err::kBooksMsg);
    std::optional<Contract> c1 = TradableContract(db, n.commId);
    if (!c1)
        return Outcome::Fail(err::kContract, err::kContractMsg);
    std::optional<Contract> c2;
    if (!n.commId2.empty()) {
        // The second leg must be another contract, and neither leg may be a spread, which has two
        // months of its own.
        c2 = TradableContract(db, n.commId2);
        if (!c2 || n.commId2 == n.commId || c1->IsSpread() || c2->IsSpread())
            return Outcome::Fail(err::kContract, err::kContractMsg);
    }
    // A spread is one contract of two months the books must know too.
    std::optional<Contract> nearC, farC;
    // The months are looked up through TradableContract, so they get into the books here if they
    // are missing; ApplyFill later loads them from there.
    if (c1->IsSpread()) {
        std::string nearId, farId;
        if (SpreadMonths(c1->commId, nearId, farId)) {
            nearC = TradableContract(db, nearId);
            farC = TradableContract(db, farId);
        }
        if (!nearC || !farC)
            return Outcome::Fail(err::kContract, err::kContractMsg);
    }
    auto fail = [] { return Outcome::Fail(err::kOrderData, err::kOrderDataMsg); };
    if (n.side != "B" && n.side != "S")
        return fail();
    // Side and contract of the second leg come together or not at all: a leg without a valid side
    // is refused, and so is a side without a leg.
    if (c2 && n.side2 != "B" && n.side2 != "S")
        return fail();
    if (!c2 && !n.side2.empty())
        return fail();
    if (n.priceType != "L" && n.priceType != "M")
        return fail();
    // Stays 0 for a market order, whose price text is not read. A spread goes through the reader
    // that allows zero and negative differences.
    std::int64_t price = 0;
    if (n.priceType == "L" && !(c1->IsSpread() ? ParseSpreadPrice(n.price, price) : ParsePrice(n.price, price)))
        return fail();
    std::int64_t qty = 0;
    // One order holds at most 999 contracts.
    if (!ParseCount(n.quantity, qty) || qty > 999)
        return fail();
    std::string cond = CondLetter(n.cond);
    if (cond.empty())
        return fail();
    // "0" opens and "1" closes, which the position check below enforces. The empty text and "2"
    // are handled alike further on: they close what is there and open the rest.
    if (n.offset != "" && n.offset != "0" && n.offset != "1" && n.offset != "2")
        return fail();
    if (n.orderType != "" && n.orderType != "0" && n.orderType != "1")
        return fail();
    if (n.priceType == "M" && cond == "R")
        cond = "I";  // a market order never rests

    // A closing order needs the positions it closes.
    // (A spread bought buys its far month and sells its near one.)
    if (n.offset == "1" && c1->IsSpread()) {
        // Buying a spread closes short lots of the far month and long lots of the near one, and
        // both must cover the whole quantity. 3 short far lots with 2 long near ones cannot close
        // 3.
        if (OpenLots(db, n.accountId, farC->commId, Opposite(n.side)) < qty ||
            OpenLots(db, n.accountId, nearC->commId, n.side) < qty)
            return Outcome::Fail(err::kPosition, err::kPositionMsg);
    } else if (n.offset == "1") {
        if (OpenLots(db, n.accountId, c1->commId, Opposite(n.side)) < qty)
            return Outcome::Fail(err::kPosition, err::kPositionMsg);
        if (c2 && OpenLots(db, n.accountId, c2->commId, Opposite(n.side2)) < qty)
            return Outcome::Fail(err::kPosition, err::kPositionMsg);
    }
    // Read before the order is written; the available amount is what equity leaves after the
    // margin of open lots, pending withdrawals and the value of options held.
    std::optional<Money> money = ComputeMoney(db, n.accountId);
    if (!money)
        return Outcome::Fail(err::kBooks, err::kBooksMsg);
    // A market order has no price yet, so the reference price stands in for the premium it may
    // cost.
    std::int64_t p1 = n.priceType == "M" ? c1->refPrice : price;
    // A spread needs money for both months, the far one on the order's side and the near one on
    // the other. Opening 1 with a margin of 184,000 in each month needs 368,000. The months'
    // reference prices are passed in, as the order's price is just their difference.
    std::int64_t needed = c1->IsSpread()
                              ? NeededCents(db, n.accountId, *farC, n.side, n.offset, qty, farC->refPrice) +
                                    NeededCents(db, n.accountId, *nearC, Opposite(n.side), n.offset, qty,
                                                nearC->refPrice)
                              : NeededCents(db, n.accountId, *c1, n.side, n.offset, qty, p1);
    // The second leg adds its full need; what one leg of a combination might save the other is not
    // taken into account.
    if (c2)
        needed += NeededCents(db, n.accountId, *c2, n.side2, n.offset, qty, c2->refPrice);
    // An order that needs exactly what is available passes.
    if (needed > money->availableCents)
        return Outcome::Fail(err::kMargin, err::kMarginMsg);

    // A combination with an option in it becomes "2", one of two futures "3". A spread carries "3"
    // too, so code that must tell them apart also asks IsCombination, as RepriceOrder does.
    std::string productType = c1->productType;
    if (c2)
        productType = c1->IsOption() || c2->IsOption() ? "2" : "3";
    std::int64_t nowMs = BrokerNowMs();
    std::string now = BrokerTimeText(nowMs);
    std::string orderType = n.orderType.empty() ? "0" : n.orderType;
    // The answer without an exchange: a pre-order waits, any other order is working. With one, the
    // session's accept time decides instead.
    bool queued = orderType == "1";
    std::string tradeDate = now.substr(0, 8);
    std::optional<OrderSession> session;
    if (const Exchange* ex = MarketExchange()) {
        // The session of leg 1; an order outside it waits for it, booked on
        // its trade date.
        session.emplace();
        if (!ChooseSession(*ex, InstrumentOf(*ex, c1->commId), orderType == "1", nowMs, *session))
            return Outcome::Fail(err::kContract, err::kContractMsg);
        // An order entered before its session takes orders waits, whatever order type it came
        // with.
        queued = nowMs < ExchangeMs(session->date, session->accept);
        // Taken from the session and not from the clock, so an order entered after one session's
        // close is listed under the date of the next.
        tradeDate = std::to_string(session->date);
        // A combination in trading fills from the legs' books at once or
        // not at all: refused when they cannot fill it as its limit and
        // time in force allow.
        if (c2 && nowMs >= ExchangeMs(session->date, session->start)) {
            // Holds just the fields BookTakes looks at and is not stored, so the books can be
            // asked before an order exists.
            Order probe;
            probe.commId = c1->commId;
            probe.side = n.side;
            probe.commId2 = c2->commId;
            probe.side2 = n.side2;
            probe.priceType = n.priceType;
            probe.price = price;
            probe.quantity = qty;
            // If 3 of 5 can be had, a FOK combination is refused, while another goes on, fills 3
            // and has 2 cancelled. The same instant is used again when the order is worked through
            // its session.
            std::int64_t can = TakenQty(BookTakes(*ex, probe, session->date, SecsOn(session->date, nowMs)));
            if (can == 0 || (cond == "F" && can < qty))
                return Outcome::Fail(err::kCombination, err::kCombinationMsg);
        }
    }
    const char* state = queued ? kStateWaiting : kStateWorking;
    // The number is left out because it comes from the id the insert creates. A queued order has
    // an empty confirm time until MatchWork finds its session open.
    if (!db.Execute("INSERT INTO fut_orders(account_id, trade_date, product_type, comm_id, side, comm_id2, side2, "
                    "price_type, price, quantity, offset_code, cond, order_type, state, create_time, update_time, "
                    "confirm_time, source, cid, cond_id) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?, ?)",
                    n.accountId, tradeDate, productType, c1->commId, n.side, c2 ? c2->commId : std::string(),
                    c2 ? n.side2 : std::string(), n.priceType, price, static_cast<long long>(qty), n.offset, cond,
                    orderType, state, now, now, queued ? std::string() : now, n.source, n.cid,
                    static_cast<long long>(n.condId)))
        return Outcome::Fail(err::kBooks, err::kBooksMsg);
    std::int64_t id = db.LastInsertRowId();
    // The id gives the number, so it is unique without a counter of its own: id 1 becomes
    // "F000001", and ids above six digits simply grow longer.
    if (!db.Execute("UPDATE fut_orders SET order_no = ? WHERE id = ?", Numbered("F", id), static_cast<long long>(id)))
        return Outcome::Fail(err::kBooks, err::kBooksMsg);
    // The first line of the order's history is written before the order is worked, so fills and
    // cancellations get higher ids and come after it.
    Action a;
    a.orderId = id;
    a.code = kActionNew;
    a.time = now;
    a.qtyCurrent = qty;
    a.priceType = n.priceType;
    a.cond = cond;
    a.price = PriceText(price);
    a.priceAfter = a.price;
    if (!AddAction(db, a))
        return Outcome::Fail(err::kBooks, err::kBooksMsg);
    // Loaded back to have the contract names and the columns' default values that the matching
    // code reads.
    std::optional<Order> o = LoadOrder(db, id);
    if (!o)
        return Outcome::Fail(err::kBooks, err::kBooksMsg);
    // The session goes along when there is an exchange, and creates the order's work row; a null
    // pointer lets the order rest.
    Outcome worked = WorkOrder(db, *o, session ? &*session : nullptr);
    if (!worked.ok())
        return worked;
    // Loaded a second time for the caller, as the matching may have filled or cancelled the order
    // by now.
    std::optional<Order> done = LoadOrder(db, id);
    if (!done)
        return Outcome::Fail(err::kBooks, err::kBooksMsg);
    // Filled in before the caller commits, so the copy counts only together with a successful
    // outcome of the whole operation.
    if (placed)
        *placed = *done;
    return {};
}

// Places the order of a waiting conditional order: it goes to "50" with
// `message`, or, when the books refuse the order, ends failed ("95", its
// whole quantity failed) with the refusal's message. The outcome is the
// order's; a failing of the books themselves is kBooks (nothing written then
// counts: the caller's transaction is not committed).
Outcome FireFutCond(sqlite::Database& db, const CondOrder& k, const char* message) {
    FuturesBooks::NewOrder n;
    n.accountId = k.accountId;
    n.productType = k.productType;
    n.commId = k.commId;
    n.side = k.side;
    n.commId2 = k.commId2;
    n.side2 = k.side2;
    n.priceType = k.priceType;
    // The stored units go back to text because InsertOrder reads its price from text. A market
    // order passes none.
    n.price = k.priceType == "L" ? PriceText(k.price) : std::string();
    n.quantity = std::to_string(k.quantity);
    n.offset = k.offset;
    n.cond = k.cond;
    n.cid = k.cid;
    n.source = k.source;
    // Links the order to its conditional order, which then lists it among its children.
    n.condId = k.id;
    // The order gets the full checks now, so a margin or position that was missing when the
    // conditional order was entered matters at this point and not before.
    Outcome placed = InsertOrder(db, n, nullptr);
    if (placed.code == err::kBooks)
        return placed;
    std::string now = BrokerNow();
    bool ok;
    // Whether placed or refused, the conditional order leaves the waiting state, so it cannot fire
    // a second time in the next run.
    if (placed.ok())
        ok = db.Execute("UPDATE fut_conds SET state = ?, state_msg = ?, update_time = ? WHERE id = ?", kCondDone,
                        message, now, static_cast<long long>(k.id));
    else
        ok = db.Execute("UPDATE fut_conds SET state = ?, state_msg = ?, failed = quantity, update_time = ? "
                        "WHERE id = ?",
                        kCondFailed, placed.message, now, static_cast<long long>(k.id));
    // A refusal is returned although its state was written properly. The caller must still commit
    // in that case, and hold back just on kBooks.
    return ok ? placed : Outcome::Fail(err::kBooks, err::kBooksMsg);
}

// A "YYYYMMDD" text as its number; 0 for any other text.
int FutCondDate(const std::string& text) { return IsDate(text) ? std::atoi(text.c_str()) : 0; }

// The instant of a "YYYYMMDD hhmmss" time of the books (Taiwan time); 0 for
// any other text.
std::int64_t FutCondMs(const std::string& text) {
    // The text must have 15 characters with a blank at position 8. "20240617 093015" gives 9 *
    // 3600 + 30 * 60 + 15 = 34215 seconds of that date.
    if (text.size() != 15 || text[8] != ' ' || !FutCondDate(text.substr(0, 8)))
        return 0;
    for (size_t i = 9; i < 15; ++i)
        if (text[i] < '0' || text[i] > '9')
            return 0;
    int secs = std::atoi(text.substr(9, 2).c_str()) * 3600 + std::atoi(text.substr(11, 2).c_str()) * 60 +
           std::atoi(text.substr(13, 2).c_str());
    return ExchangeMs(FutCondDate(text.substr(0, 8)), secs);
}

// Works the waiting conditional orders at `nowMs` (inside the caller's
// transaction). Their validity is by calendar date (Taiwan time): from the
// start of the from date to the end of the end date, so that an order
// entered in the evening for the day works through the night session until
// midnight. In it, a reach type "10" order is triggered by the first trade
// of its (first) contract after its entry at or above its compare price, a
// reach type "20" one by the first at or below it, once that trade date's
// volume through the trade has reached its compare quantity (contracts; none
// when not positive); its order is then placed at the book of now. Trades of
// the trade date of now and of the one before are looked at (the matcher runs
// far more often). An order not triggered by the end of its end date expires
// ("91", its whole quantity cancelled). Orders of another reach type wait to
// be executed by the customer. False only when the books fail.
bool WorkFutCondOrders(sqlite::Database& db, const Exchange& ex, std::int64_t nowMs) {
    // Ids are collected first, since firing or expiring an order changes the state this query
    // selects by.
    std::vector<std::string> ids;
    {
        sqlite::Statement q = db.Query("SELECT id FROM fut_conds WHERE state = ? ORDER BY id", kCondWaiting);
        while (q && q.Step() == sqlite::StepResult::Row)
            ids.push_back(std::to_string(q.GetInt64(0)));
    }
    for (const std::string& id : ids) {
        // Loaded again when its turn comes, so the state tested is the present one and not that of
        // the time the list was made.
        std::optional<CondOrder> k = LoadCond(db, id);
        if (!k || k->state != kCondWaiting)
            continue;
        // Empty dates fall back to the day of entry. If one of the two is no date, the order is
        // passed over and stays waiting.
        int from = FutCondDate(k->fromDate.empty() ? k->date : k->fromDate);
        int last = FutCondDate(k->endDate.empty() ? k->date : k->endDate);
        if (!from || !last)
            continue;
        std::int64_t fromMs = ExchangeMs(from, 0);
        std::int64_t endMs = ExchangeMs(last, 24 * 3600);  // the end date's midnight
        // Trades count from the later of the entry and the start of the from date; an order
        // entered on Monday for Wednesday ignores Tuesday's trades.
        std::int64_t startMs = std::max(FutCondMs(k->createTime), fromMs);
        // The last instant looked at is one millisecond before the end date's midnight, even when
        // this run comes later.
        std::int64_t untilMs = std::min(nowMs, endMs - 1);
        bool up = k->reach == "10";
        std::int64_t compare = 0;
        int index = InstrumentOf(ex, k->commId);
        bool fired = false;
        // A contract no longer listed, an empty time span, another reach type or an unusable
        // compare price all skip the search, but the order still goes through the expiry test
        // below.
        if (index >= 0 && untilMs > startMs && (up || k->reach == "20") && ParsePrice(k->comparePrice, compare) &&
            compare > 0) {
            // Text that is no count means that no volume is required.
            std::int64_t needed = 0;
            if (!ParseCount(k->compareQty, needed))
                needed = 0;
            const Instrument& in = ex.At(index);
            int lastDate = ex.TradeDateAt(index, untilMs);
            // Starts at the trade date of the order's entry or at the trading day before the last
            // one, whichever is later, which limits the search to two trade dates.
            int date = std::max(ex.TradeDateAt(index, startMs), ex.PrevTradingDay(index, lastDate));
            for (; date > 0 && date <= lastDate && !fired; date = ex.NextTradingDay(index, date)) {
                std::shared_ptr<const DayTape> tape = ex.Tape(index, date);
                // A day without a tape is skipped; the loop still moves on to the next trading
                // day.
                if (!tape)
                    continue;
                int after = SecsOn(date, startMs);
                int until = SecsOn(date, untilMs);
                std::int64_t volume = 0;
                int end = tape->TradesUntil(until);
                // The volume runs from the first trade of the date, including those before the
                // order's entry, while only later ones can trigger. With 500 needed and 480 traded
                // before the entry, a trade of 30 at the right price brings 510 and fires.
                for (int i = 0; i < end; ++i) {
                    const Trade& t = tape->trades[static_cast<size_t>(i)];
                    volume += static_cast<std::int64_t>(t.volume) * in.volUnit;
                    if (t.secs <= after)
                        continue;
                    std::int64_t units = UnitsOf(in, t.price);
                    if ((up ? units >= compare : units <= compare) && volume >= needed) {
                        // A refused order counts as fired as well, since FireFutCond has ended it
                        // as failed. Only a failure of the books stops the run, and its caller
                        // then does not commit.
                        if (FireFutCond(db, *k, "已觸發").code == err::kBooks)
                            return false;
                        fired = true;
                        break;
                    }
                }
            }
        }
        // Tested after the search, so an order whose trigger came before its deadline is still
        // placed by a run after midnight. The failed part is subtracted so that cancelled and
        // failed add up to the quantity.
        if (!fired && nowMs >= endMs &&
            !db.Execute("UPDATE fut_conds SET state = ?, state_msg = ?, cancelled = quantity - failed, "
                        "update_time = ? WHERE id = ?",
                        kCondExpired, "已逾期", BrokerNow(), static_cast<long long>(k->id)))
            return false;
    }
    return true;
}

// Dates are compared as texts of eight digits, which sort like the dates themselves, so the
// fallbacks of zeros and nines lie outside them and leave that end of the range open.
std::string OrBound(const std::string& text, const char* fallback) { return text.empty() ? fallback : text; }

} // namespace store_detail

using namespace store_detail;

// Meant to be called again and again: each order goes on from the time stored in its work row.
// Without an exchange it does nothing.
void MatchOrders(BrokerStore& store) {
    const Exchange* ex = MarketExchange();
    if (!ex)
        return;
    // One instant for the whole run, so all orders see the market at the same point.
    std::int64_t nowMs = BrokerNowMs();
    pages::WithTables(store, EnsureSchema, [&](sqlite::Database& db) {
        sqlite::Transaction tx(db);
        // The orders come sorted by id, so an earlier one is worked first and its fills change the
        // account before a later one is looked at.
        std::vector<Order> working = LoadOrders(db, "WHERE o.id IN (SELECT order_id FROM fut_work)");
        for (Order& o : working) {
            std::optional<Work> w = LoadWork(db, o.id);
            // One failure ends the run before the commit, so the work of the other orders is not
            // kept either; their stored times stay as they were and the next run covers the same
            // span.
            if (w && !MatchWork(db, *ex, o, *w, nowMs).ok())
                return false;
        }
        // The waiting conditional orders whose condition the trades since
        // have met place their orders.
        return WorkFutCondOrders(db, *ex, nowMs) && tx.Commit();
    });
}

// The states in which an order can still be filled, reduced, repriced or cancelled. MatchWork and
// the changing operations rely on it.
bool Order::IsOpen() const { return state == kStateWaiting || state == kStateWorking || state == kStatePartial; }

// A contract the books do not know and a failure of the store look the same to the caller: no
// contract.
std::optional<Contract> FuturesBooks::FindContract(const std::string& commId) {
    std::optional<Contract> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        out = LoadContract(db, commId);
        return true;
    });
    return out;
}

std::vector<Contract> FuturesBooks::Contracts() {
    std::vector<Contract> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        // The ids are read to the end first and each contract is then loaded by its id, which
        // gives the list in the order of the ids.
        sqlite::Statement q = db.Query("SELECT comm_id FROM fut_contracts ORDER BY comm_id");
        std::vector<std::string> ids;
        while (q && q.Step() == sqlite::StepResult::Row)
            ids.push_back(q.GetText(0));
        for (const std::string& id : ids)
            if (std::optional<Contract> c = LoadContract(db, id))
                out.push_back(*c);
        return true;
    });
    return out;
}

bool FuturesBooks::SetRefPrice(const std::string& commId, std::int64_t points) {
    // Whole points go through the text version, so both use the same conversion to units; 17500
    // points are passed as "17500".
    return points > 0 && SetRefPrice(commId, std::to_string(points));
}

bool FuturesBooks::SetRefPrice(const std::string& commId, const std::string& price) {
    std::int64_t units = 0;
    if (!ParsePriceUnits(price, units) || units <= 0)
        return false;
    // The changed row count tells an unknown contract from a known one: updating no row gives
    // false. The new price takes effect in the next money calculation, whereas the equity rows
    // already stored stay as they are.
    return store_.WithDatabase([&](sqlite::Database& db) {
        return EnsureSchema(db) &&
               db.Execute("UPDATE fut_contracts SET ref_price = ? WHERE comm_id = ?", static_cast<long long>(units),
                          commId) &&
               db.Changes() == 1;
    });
}

namespace {

// Bounds of a listed contract's values.
constexpr std::size_t kMaxCommIdLength = 20;
constexpr std::size_t kMaxNameLength = 128;                            // bytes
constexpr std::int64_t kMaxRefPrice = 999999999LL * kPriceScale;       // nine integer digits, as orders
constexpr std::int64_t kMaxMultiplier = 1000000;
constexpr std::int64_t kMaxMarginCents = 10000000000000LL;             // 100 billion

// Letters and digits only, by plain ASCII ranges, so the result does not depend on the locale. The
// slash of a spread's id is refused, and ListContracts therefore takes no spreads.
bool IsCommId(const std::string& id) {
    if (id.empty() || id.size() > kMaxCommIdLength)
        return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Well-formed UTF-8 without control characters, at most kMaxNameLength bytes.
bool IsName(const std::string& text) {
    // Decodes the text sequence by sequence. Control characters are refused in both ranges, below
    // 0x20 with 0x7f as single bytes and 0x80 to 0x9f in their two-byte form.
    if (text.size() > kMaxNameLength)
        return false;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f)
                return false;
            ++i;
            continue;
        }
        std::size_t more = 0;
        std::uint32_t cp = 0;
        // The lead byte gives the number of bytes that follow. 0xc0 and 0xc1 could just begin
        // overlong forms, and bytes above 0xf4 would pass U+10FFFF, so they fall through to the
        // refusal, as does a continuation byte in this place.
        if (c >= 0xc2 && c <= 0xdf) {
            more = 1;
            cp = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            more = 2;
            cp = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Stops before reading past the end: a lead byte that announces 2 more with just 2 bytes
        // left, itself included, is refused.
        if (text.size() - i <= more)
            return false;
        for (std::size_t k = 1; k <= more; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xc0) != 0x80)
                return false;
            // Each following byte adds six bits: E8 87 BA starts with 0x8, becomes 0x207 and then
            // 0x81FA.
            cp = (cp << 6) | (d & 0x3f);
        }
        // overlong forms, surrogates and values past U+10FFFF
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10ffff)) ||
            (cp >= 0xd800 && cp <= 0xdfff) || (cp >= 0x80 && cp <= 0x9f))
            return false;
        i += more + 1;
    }
    return true;
}

bool IsCurrency(const std::string& text) {
    return text.size() == 3 && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The row as the books keep it, or nothing when it is bad.
std::optional<Contract> ListingRow(const Contract& row) {
    // Works on a copy so the defaults can be filled in before the checks: an empty long name takes
    // the short one and an empty currency becomes TWD. A maintenance margin above the initial one
    // is refused, while margins of 0 are allowed.
    Contract c = row;
    if (c.longName.empty())
        c.longName = c.name;
    if (c.currency.empty())
        c.currency = "TWD";
    if (!IsCommId(c.commId) || c.name.empty() || !IsName(c.name) || !IsName(c.longName) ||
        (c.productType != "0" && c.productType != "1") || !IsCurrency(c.currency))
        return std::nullopt;
    if (c.refPrice <= 0 || c.refPrice > kMaxRefPrice || c.multiplier <= 0 || c.multiplier > kMaxMultiplier)
        return std::nullopt;
    if (c.marginCents < 0 || c.marginCents > kMaxMarginCents || c.keepCents < 0 || c.keepCents > c.marginCents)
        return std::nullopt;
    return c;
}

} // namespace

// Takes a list in one transaction. A bad row is reported by name and does not stop the others, but
// a failed write ends the whole list uncommitted.
FuturesBooks::Listing FuturesBooks::ListContracts(const std::vector<Contract>& contracts) {
    Listing out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        // Counted apart from the result and moved over after the commit, so a failed run does not
        // report rows that were not kept.
        Listing done;
        sqlite::Transaction tx(db);
        // The contracts the books know, read at once.
        std::map<std::string, Contract> known;
        {
            sqlite::Statement q = db.Query(kContractSelect);
            while (q && q.Step() == sqlite::StepResult::Row) {
                Contract c = ReadContract(q);
                known.emplace(c.commId, c);
            }
        }
        std::set<std::string> seen;
        for (std::size_t n = 0; n < contracts.size(); ++n) {
            const Contract& row = contracts[n];
            // A row without an id is reported by its position counted from 1: the third one as
            // "#3".
            const std::string name = row.commId.empty() ? "#" + std::to_string(n + 1) : row.commId;
            std::optional<Contract> c = ListingRow(row);
            // The id is noted only for a row that passed the checks. A second valid row with the
            // same id is refused, while a valid row after a bad one with that id is taken.
            if (!c || !seen.insert(c->commId).second) {
                done.refused.push_back(name);
                continue;
            }
            const auto was = known.find(c->commId);
            if (was == known.end()) {
                if (!db.Execute("INSERT INTO fut_contracts(comm_id, name, long_name, product_type, currency, "
                                "ref_price, multiplier, margin, keep) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                c->commId, c->name, c->longName, c->productType, c->currency,
                                static_cast<long long>(c->refPrice), static_cast<long long>(c->multiplier),
                                static_cast<long long>(c->marginCents), static_cast<long long>(c->keepCents)))
                    return false;
                ++done.added;
                continue;
            }
            const Contract& k = was->second;
            // These three are fixed once a contract exists, because open lots are valued with the
            // contract's present multiplier and type: a new multiplier would change the gain of
            // positions already held.
            if (k.productType != c->productType || k.currency != c->currency || k.multiplier != c->multiplier) {
                done.refused.push_back(name);
                continue;
            }
            // An identical row is neither added, changed nor refused, so sending the same list
            // twice gives counts of 0 the second time.
            if (k.name == c->name && k.longName == c->longName && k.refPrice == c->refPrice &&
                k.marginCents == c->marginCents && k.keepCents == c->keepCents)
                continue;
            if (!db.Execute("UPDATE fut_contracts SET name = ?, long_name = ?, ref_price = ?, margin = ?, keep = ? "
                            "WHERE comm_id = ?",
                            c->name, c->longName, static_cast<long long>(c->refPrice),
                            static_cast<long long>(c->marginCents), static_cast<long long>(c->keepCents), c->commId))
                return false;
            ++done.changed;
        }
        if (!tx.Commit())
            return false;
        out = std::move(done);
        out.ok = true;
        return true;
    });
    return out;
}

Outcome FuturesBooks::PlaceOrder(const NewOrder& order, Order* placed) {
    // Starts out as a failure of the books, so a store that cannot be opened or tables that cannot
    // be made are reported without further code. The other changing operations use the same
    // pattern.
    Outcome out = Outcome::Fail(err::kBooks, err::kBooksMsg);
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        sqlite::Transaction tx(db);
        out = InsertOrder(db, order, placed);
        // The order is checked, stored and matched in one transaction. A refusal or a failed
        // commit leaves neither the order nor its fills.
        if (out.ok() && !tx.Commit())
            out = Outcome::Fail(err::kBooks, err::kBooksMsg);
        return out.ok();
    });
    return out;
}

Outcome FuturesBooks::ReduceOrder(const std::string& oid, const std::string& orderNo, const std::string& reduce,
                                  Order* changed) {
    Outcome out = Outcome::Fail(err::kBooks, err::kBooksMsg);
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        std::int64_t by = 0;
        // The amount to take off is checked before the order is looked up, so bad input is
        // reported as such even for an unknown order.
        if (!ParseCount(reduce, by)) {
            out = Outcome::Fail(err::kOrderData, err::kOrderDataMsg);
            return false;
        }
        sqlite::Transaction tx(db);
        std::optional<Order> o = store_detail::FindOrder(db, oid, orderNo);
        if (!o) {
            out = Outcome::Fail(err::kNoOrder, err::kNoOrderMsg);
            return false;
        }
        if (!o->IsOpen() || o->Remaining() <= 0) {
            out = Outcome::Fail(err::kNothingLeft, err::kNothingLeftMsg);
            return false;
        }
        std::string now = BrokerNow();
        // Taking off the rest or more cancels the order: of 5 with 2 filled, a reduction by 4
        // cancels the remaining 3 and ends in state "98".
        if (by >= o->Remaining()) {
            if (!CancelRest(db, *o, now))
                return false;
        } else {
            // The ordered quantity is left alone and the cancelled count grows, so the state need
            // not change: something is still open in this branch.
            if (!db.Execute("UPDATE fut_orders SET cancelled = cancelled + ?, update_time = ? WHERE id = ?",
                            static_cast<long long>(by), now, static_cast<long long>(o->id)))
                return false;
            o->cancelled += by;
            Action a;
            a.orderId = o->id;
            a.code = kActionReduce;
            a.time = now;
            a.qtyCancel = by;
            a.qtyCurrent = o->Current();
            a.priceType = o->priceType;
            a.cond = o->cond;
            a.price = PriceText(o->price);
            if (!AddAction(db, a))
                return false;
        }
        // Read back within the transaction, and handed to the caller after the commit has
        // succeeded.
        std::optional<Order> done = LoadOrder(db, o->id);
        if (!done || !tx.Commit())
            return false;
        if (changed)
            *changed = *done;
        out = {};
        return true;
    });
    return out;
}

Outcome FuturesBooks::RepriceOrder(const std::string& oid, const std::string& orderNo, const std::string& priceType,
                                   const std::string& price, const std::string& cond, Order* changed) {
    Outcome out = Outcome::Fail(err::kBooks, err::kBooksMsg);
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        sqlite::Transaction tx(db);
        std::optional<Order> o = store_detail::FindOrder(db, oid, orderNo);
        if (!o) {
            out = Outcome::Fail(err::kNoOrder, err::kNoOrderMsg);
            return false;
        }
        if (!o->IsOpen() || o->Remaining() <= 0) {
            out = Outcome::Fail(err::kNothingLeft, err::kNothingLeftMsg);
            return false;
        }
        // An empty price type or time in force keeps the order's own. The price has no such
        // default: a limit order needs its price text even when just the time in force changes.
        std::string type = priceType.empty() ? o->priceType : priceType;
        std::string letter = cond.empty() ? o->cond : CondLetter(cond);
        std::int64_t p = 0;
        // Two futures as a combination have the same product type as a spread but prices above
        // zero, so the second leg decides which reader is used.
        const bool spread = o->productType == "3" && !o->IsCombination();
        if ((type != "L" && type != "M") || letter.empty() ||
            (type == "L" && !(spread ? ParseSpreadPrice(price, p) : ParsePrice(price, p)))) {
            out = Outcome::Fail(err::kOrderData, err::kOrderDataMsg);
            return false;
        }
        // The same rule as for a new order: with a market price the order takes what is there and
        // does not rest.
        if (type == "M" && letter == "R")
            letter = "I";
        std::string now = BrokerNow();
        // The terms before this change go into the org_ columns, replacing those of an earlier
        // change; the full sequence is found in the actions.
        std::string before = PriceText(o->price);
        if (!db.Execute("UPDATE fut_orders SET price_type = ?, price = ?, cond = ?, org_price = ?, org_price_type = ?, "
                        "org_cond = ?, update_time = ? WHERE id = ?",
                        type, static_cast<long long>(p), letter, before, o->priceType, o->cond, now,
                        static_cast<long long>(o->id)))
            return false;
        Action a;
        a.orderId = o->id;
        a.code = kActionPrice;
        a.time = now;
        a.qtyCurrent = o->Current();
        a.priceBefore = before;
        a.priceAfter = PriceText(p);
        a.priceType = type;
        a.cond = letter;
        a.price = a.priceAfter;
        if (!AddAction(db, a))
            return false;
        // The matching must see the new price and time in force, and the copy loaded above still
        // holds the old ones.
        std::optional<Order> re = LoadOrder(db, o->id);
        if (!re)
            return false;
        // The new price takes what the book offers now.
        Outcome worked = WorkOrder(db, *re, nullptr);
        // The change and the fills it leads to stand or fall together: if the matching fails, the
        // old price stays.
        if (!worked.ok()) {
            out = worked;
            return false;
        }
        std::optional<Order> done = LoadOrder(db, o->id);
        if (!done || !tx.Commit())
            return false;
        if (changed)
            *changed = *done;
        out = {};
        return true;
    });
    return out;
}

Outcome FuturesBooks::CancelOrder(const std::string& oid, const std::string& orderNo, Order* cancelled) {
    Outcome out = Outcome::Fail(err::kBooks, err::kBooksMsg);
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        sqlite::Transaction tx(db);
        std::optional<Order> o = store_detail::FindOrder(db, oid, orderNo);
        if (!o) {
            out = Outcome::Fail(err::kNoOrder, err::kNoOrderMsg);
            return false;
        }
        if (!o->IsOpen() || o->Remaining() <= 0) {
            out = Outcome::Fail(err::kNothingLeft, err::kNothingLeftMsg);
            return false;
        }
        // The work row is not touched here; the next run of MatchOrders finds the order closed and
        // drops it.
        if (!CancelRest(db, *o, BrokerNow()))
            return false;
        std::optional<Order> done = LoadOrder(db, o->id);
        if (!done || !tx.Commit())
            return false;
        if (cancelled)
            *cancelled = *done;
        out = {};
        return true;
    });
    return out;
}

std::optional<Order> FuturesBooks::FindOrder(const std::string& oid, const std::string& orderNo) {
    std::optional<Order> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        out = store_detail::FindOrder(db, oid, orderNo);
        return true;
    });
    return out;
}

std::vector<Order> FuturesBooks::Orders(const std::string& accountId, const std::string& from, const std::string& to) {
    std::vector<Order> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        // The range goes by trade date and includes both ends. Orders come back in the order of
        // their ids.
        out = LoadOrders(db, "WHERE o.account_id = ? AND o.trade_date >= ? AND o.trade_date <= ?", accountId,
                         OrBound(from, "00000000"), OrBound(to, "99999999"));
        return true;
    });
    return out;
}

std::vector<Action> FuturesBooks::Actions(std::int64_t orderId) {
    std::vector<Action> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        // The columns follow the order in which the loop reads them. Sorting by id gives the
        // history in the sequence it was written.
        sqlite::Statement q = db.Query(
            "SELECT id, order_id, code, time, qty_cancel, qty_current, price_before, price_after, price_type, cond, "
            "price, match_price, match_qty, match_price2, match_qty2, fee, tax, fill_id FROM fut_actions WHERE "
            "order_id = ? ORDER BY id",
            static_cast<long long>(orderId));
        while (q && q.Step() == sqlite::StepResult::Row) {
            Action a;
            int i = 0;
            a.id = q.GetInt64(i++);
            a.orderId = q.GetInt64(i++);
            a.code = q.GetText(i++);
            a.time = q.GetText(i++);
            a.qtyCancel = q.GetInt64(i++);
            a.qtyCurrent = q.GetInt64(i++);
            a.priceBefore = q.GetText(i++);
            a.priceAfter = q.GetText(i++);
            a.priceType = q.GetText(i++);
            a.cond = q.GetText(i++);
            a.price = q.GetText(i++);
            a.matchPrice = q.GetInt64(i++);
            a.matchQty = q.GetInt64(i++);
            a.matchPrice2 = q.GetInt64(i++);
            a.matchQty2 = q.GetInt64(i++);
            a.feeCents = q.GetInt64(i++);
            a.taxCents = q.GetInt64(i++);
            a.fillId = q.GetInt64(i++);
            // Just a fill has a fill id, and its action was written with the fill's own time, so
            // that time is the match time; other actions leave it empty.
            if (a.fillId)
                a.matchTime = a.time;
            out.push_back(a);
        }
        return true;
    });
    return out;
}

Outcome FuturesBooks::AddFill(const std::string& orderNo, std::int64_t quantity, std::int64_t points,
                              std::int64_t points2) {
    // Whole points are passed on as texts, so the checks and the conversion to units are found in
    // one place.
    return AddFill(orderNo, quantity, std::to_string(points), std::to_string(points2));
}

Outcome FuturesBooks::AddFill(const std::string& orderNo, std::int64_t quantity, const std::string& priceText,
                              const std::string& priceText2) {
    std::int64_t price = 0, price2 = 0;
    // Both texts are read before the order is looked at; whether the second price is needed is
    // decided below, when it is known if the order has two legs.
    if (!ParsePriceUnits(priceText, price) || !ParsePriceUnits(priceText2, price2))
        return Outcome::Fail(err::kOrderData, err::kOrderDataMsg);
    Outcome out = Outcome::Fail(err::kBooks, err::kBooksMsg);
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        sqlite::Transaction tx(db);
        std::optional<Order> o = store_detail::FindOrder(db, "", orderNo);
        if (!o) {
            out = Outcome::Fail(err::kNoOrder, err::kNoOrderMsg);
            return false;
        }
        // A fill by hand must stay within what is open and have positive prices, for a combination
        // on both legs. The price is not compared with the order's limit.
        if (!o->IsOpen() || quantity <= 0 || quantity > o->Remaining() || price <= 0 ||
            (o->IsCombination() && price2 <= 0)) {
            out = Outcome::Fail(err::kNothingLeft, err::kNothingLeftMsg);
            return false;
        }
        // Without an instant and a date the fill is booked now, under the calendar date of now.
        out = ApplyFill(db, *o, quantity, price, price2);
        if (out.ok() && !tx.Commit())
            out = Outcome::Fail(err::kBooks, err::kBooksMsg);
        return out.ok();
    });
    return out;
}

std::vector<Fill> FuturesBooks::Fills(const std::string& accountId, const std::string& from, const std::string& to) {
    std::vector<Fill> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        sqlite::Statement q = db.Query("SELECT id, order_id, trade_date, price, quantity, price2, quantity2, time, "
                                       "fee, tax FROM fut_fills WHERE account_id = ? AND trade_date >= ? AND "
                                       "trade_date <= ? ORDER BY id",
                                       accountId, OrBound(from, "00000000"), OrBound(to, "99999999"));
        // Several fills of one order share one look-up. The order shown with a fill is its present
        // state, not that at the time of the fill.
        std::map<std::int64_t, Order> orders;
        while (q && q.Step() == sqlite::StepResult::Row) {
            Fill f;
            f.id = q.GetInt64(0);
            std::int64_t orderId = q.GetInt64(1);
            f.tradeDate = q.GetText(2);
            f.price = q.GetInt64(3);
            f.quantity = q.GetInt64(4);
            f.price2 = q.GetInt64(5);
            f.quantity2 = q.GetInt64(6);
            f.time = q.GetText(7);
            f.feeCents = q.GetInt64(8);
            f.taxCents = q.GetInt64(9);
            auto it = orders.find(orderId);
            if (it == orders.end()) {
                std::optional<Order> o = LoadOrder(db, orderId);
                // A fill whose order cannot be loaded is still listed, with an empty order.
                it = orders.emplace(orderId, o ? *o : Order{}).first;
            }
            f.order = it->second;
            out.push_back(f);
        }
        return true;
    });
    return out;
}

std::vector<Position> FuturesBooks::Positions(const std::string& accountId) {
    std::vector<Position> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        std::string today = BrokerToday();
        // The CASE finds lots opened by two-leg orders: a second contract in the order means a
        // combination, an order on another id than the lot's means a spread. For those it sums
        // what is still open of the other leg of the same fill, limited to the lot's own rest. If
        // a spread fill has 3 far contracts open and 1 near one, both count 1.
        sqlite::Statement q = db.Query(
            "SELECT l.comm_id, l.side, l.open_qty, l.price, l.trade_date, l.order_id, c.name, c.product_type, "
            "c.currency, c.ref_price, c.multiplier, c.margin, CASE WHEN o.comm_id2 <> '' OR o.comm_id <> l.comm_id "
            "THEN MIN(l.open_qty, COALESCE((SELECT SUM(m.open_qty) FROM fut_lots m WHERE m.fill_id = l.fill_id AND "
            "m.order_id = l.order_id AND m.comm_id <> l.comm_id), 0)) ELSE 0 END "
            "FROM fut_lots l JOIN "
            "fut_contracts c ON c.comm_id = l.comm_id LEFT JOIN fut_orders o ON o.id = l.order_id WHERE "
            "l.account_id = ? AND l.open_qty > 0 ORDER BY l.comm_id, l.side, l.id",
            accountId);
        // Runs in step with the result, one entry per position, and is resolved to orders after
        // the query.
        std::vector<std::int64_t> newestOrder;
        while (q && q.Step() == sqlite::StepResult::Row) {
            std::string commId = q.GetText(0), side = q.GetText(1);
            // The rows are sorted by contract and side, so a change from the last position starts
            // a new one. Within a position the lots come oldest first, which makes the first one's
            // trade date the position's first date.
            if (out.empty() || out.back().commId != commId || out.back().side != side) {
                Position p;
                p.accountId = accountId;
                p.commId = commId;
                p.side = side;
                p.commName = q.GetText(6);
                p.productType = q.GetText(7);
                p.currency = q.GetText(8);
                p.refPrice = q.GetInt64(9);
                p.firstDate = q.GetText(4);
                out.push_back(p);
                newestOrder.push_back(0);
            }
            Position& p = out.back();
            std::int64_t qty = q.GetInt64(2);
            std::int64_t price = q.GetInt64(3);
            std::int64_t mult = q.GetInt64(10);
            // The average is worked out again from the sums with each lot: 1 at 17500 and 2 at
            // 17530 have the value 52560 and the average 17520.
            p.openValue += price * qty;
            p.quantity += qty;
            // A lot opened by a two-leg order (combination or spread) is
            // held in that two-leg position as far as the other leg of the
            // same fill is still open.
            p.mixQuantity += q.GetInt64(12);
            p.avgPrice = RoundedQuotient(p.openValue, p.quantity);
            if (q.GetText(4) == today)
                p.openedToday += qty;
            p.costCents += Cents(price * mult * qty);
            bool option = p.productType == "1";
            // Gains use the contract's reference price for futures and options alike, with the
            // sign turned for short positions.
            p.gainCents += Cents(Sign(side) * (p.refPrice - price) * mult * qty);
            if (!option || side == "S")
                p.marginCents += q.GetInt64(11) * qty;
            // Overwritten by each lot, so after the last one it holds the newest lot's order,
            // whose number, cid and source stand for the position.
            newestOrder.back() = q.GetInt64(5);
        }
        for (size_t i = 0; i < out.size(); ++i)
            if (std::optional<Order> o = LoadOrder(db, newestOrder[i])) {
                out[i].orderNo = o->orderNo;
                out[i].cid = o->cid;
                out[i].source = o->source;
            }
        return true;
    });
    return out;
}

std::vector<Closed> FuturesBooks::ClosedPositions(const std::string& accountId, const std::string& from,
                                                  const std::string& to) {
    std::vector<Closed> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        sqlite::Statement q = db.Query(
            "SELECT k.id, k.comm_id, k.side, k.quantity, k.avg_price, k.price, k.gain, k.fee, k.tax, k.match_time, "
            "k.trade_date, k.order_id, k.fill_id, c.name, c.long_name, c.product_type, c.currency FROM fut_closed k "
            "JOIN fut_contracts c ON c.comm_id = k.comm_id WHERE k.account_id = ? AND k.trade_date >= ? AND "
            "k.trade_date <= ? ORDER BY k.id",
            accountId, OrBound(from, "00000000"), OrBound(to, "99999999"));
        std::vector<std::pair<std::int64_t, std::int64_t>> orderIds;
        while (q && q.Step() == sqlite::StepResult::Row) {
            Closed k;
            int i = 0;
            k.id = q.GetInt64(i++);
            k.accountId = accountId;
            k.commId = q.GetText(i++);
            k.side = q.GetText(i++);
            k.quantity = q.GetInt64(i++);
            k.avgPrice = q.GetInt64(i++);
            k.price = q.GetInt64(i++);
            k.gainCents = q.GetInt64(i++);
            k.feeCents = q.GetInt64(i++);
            k.taxCents = q.GetInt64(i++);
            k.matchTime = q.GetText(i++);
            k.tradeDate = q.GetText(i++);
            k.oid = q.GetInt64(i++);
            // The transaction number is the fill's id in another form, so a close and a lot that
            // came from one fill show the same number: fill 12 is "T000012".
            k.transNo = Numbered("T", q.GetInt64(i++));
            k.commName = q.GetText(i++);
            k.commLongName = q.GetText(i++);
            k.productType = q.GetText(i++);
            k.currency = q.GetText(i++);
            out.push_back(k);
        }
        // A second pass once the main query is finished; it adds the closing order's data and the
        // lots to each row.
        for (Closed& k : out) {
            if (std::optional<Order> o = LoadOrder(db, k.oid)) {
                k.orderNo = o->orderNo;
                k.offset = o->offset;
                k.cid = o->cid;
                k.source = o->source;
            }
            // These fees and taxes are the lots' shares of the opening costs, while the row's own
            // are those of the close. The costs of the whole round trip are the two together.
            sqlite::Statement d = db.Query(
                "SELECT l.trade_date, l.fill_id, l.order_id, x.quantity, l.price, l.side, x.fee, x.tax FROM "
                "fut_closed_lots x JOIN fut_lots l ON l.id = x.lot_id WHERE x.closed_id = ? ORDER BY l.id",
                static_cast<long long>(k.id));
            // Kept in the same order as the lots, so the loop after the query can add each opening
            // order's data by index.
            std::vector<std::int64_t> lotOrders;
            while (d && d.Step() == sqlite::StepResult::Row) {
                ClosedLot lot;
                lot.tradeDate = d.GetText(0);
                lot.transNo = Numbered("T", d.GetInt64(1));
                lotOrders.push_back(d.GetInt64(2));
                lot.quantity = d.GetInt64(3);
                lot.price = d.GetInt64(4);
                lot.side = d.GetText(5);
                lot.feeCents = d.GetInt64(6);
                lot.taxCents = d.GetInt64(7);
                lot.currency = k.currency;
                k.lots.push_back(lot);
            }
            for (size_t i = 0; i < k.lots.size(); ++i)
                if (std::optional<Order> o = LoadOrder(db, lotOrders[i])) {
                    k.lots[i].orderNo = o->orderNo;
                    k.lots[i].cid = o->cid;
                    k.lots[i].source = o->source;
                }
        }
        return true;
    });
    return out;
}

std::int64_t FuturesBooks::OpenOrderQuantity(const std::string& accountId, const std::string& commId,
                                             const std::string& side) {
    std::int64_t out = 0;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        // Counts what may still be filled, 2 for an order of 5 with 2 matched and 1 cancelled. A
        // combination counts for either of its legs, while a spread counts under its own id and
        // not under its months.
        sqlite::Statement q = db.Query(
            "SELECT COALESCE(SUM(quantity - matched - cancelled), 0) FROM fut_orders WHERE account_id = ? AND "
            "state IN (?, ?, ?) AND ((comm_id = ? AND side = ?) OR (comm_id2 = ? AND side2 = ?))",
            accountId, kStateWaiting, kStateWorking, kStatePartial, commId, side, commId, side);
        if (q && q.Step() == sqlite::StepResult::Row)
            out = q.GetInt64(0);
        return true;
    });
    return out;
}

std::optional<Money> FuturesBooks::MoneyOf(const std::string& accountId) {
    std::optional<Money> out;
    // Opens the account if it is new, so even a first question gets an answer, with the opening
    // cash.
    pages::WithAccount(store_, EnsureAccount, accountId, [&](sqlite::Database& db) {
        out = ComputeMoney(db, accountId);
        return true;
    });
    return out;
}

std::vector<EquityDay> FuturesBooks::EquityHistory(const std::string& accountId, const std::string& from,
                                                   const std::string& to) {
    std::vector<EquityDay> out;
    store_.WithDatabase([&](sqlite::Database& db) {
        // Writes today's row before reading, so a range that includes today ends with the present
        // figures. Earlier days show what was stored last on each of them.
        if (!EnsureAccount(db, accountId) || !NoteEquityDay(db, accountId))
            return false;
        sqlite::Statement q = db.Query(
            "SELECT date, currency, cash, floating, option_value, equity, margin, keep, pending, available, fee, tax, "
            "realized FROM fut_equity_days WHERE account_id = ? AND date >= ? AND date <= ? ORDER BY date",
            accountId, OrBound(from, "00000000"), OrBound(to, "99999999"));
        while (q && q.Step() == sqlite::StepResult::Row) {
            // The stored figures fill the same structure as a live calculation; the account id is
            // not selected and is set from the argument.
            EquityDay d;
            int i = 0;
            d.date = q.GetText(i++);
            d.money.accountId = accountId;
            d.money.currency = q.GetText(i++);
            d.money.cashCents = q.GetInt64(i++);
            d.money.floatingCents = q.GetInt64(i++);
            d.money.optionValueCents = q.GetInt64(i++);
            d.money.equityCents = q.GetInt64(i++);
            d.money.marginCents = q.GetInt64(i++);
            d.money.keepCents = q.GetInt64(i++);
            d.money.pendingCents = q.GetInt64(i++);
            d.money.availableCents = q.GetInt64(i++);
            d.money.feeTodayCents = q.GetInt64(i++);
            d.money.taxTodayCents = q.GetInt64(i++);
            d.money.realizedTodayCents = q.GetInt64(i++);
            out.push_back(d);
        }
        return true;
    });
    return out;
}

std::optional<Bank> FuturesBooks::BankOf(const std::string& accountId) {
    std::optional<Bank> out;
    // A new account gets its bank row while it is opened, so the query finds one for an account
    // asked about for the first time.
    pages::WithAccount(store_, EnsureAccount, accountId, [&](sqlite::Database& db) {
        sqlite::Statement q = db.Query(
            "SELECT bank_no, bank_account, bank_name, currency FROM fut_banks WHERE account_id = ?", accountId);
        if (q && q.Step() == sqlite::StepResult::Row)
            out = Bank{accountId, q.GetText(0), q.GetText(1), q.GetText(2), q.GetText(3)};
        return true;
    });
    return out;
}

bool FuturesBooks::SetCash(const std::string& accountId, std::int64_t cents) {
    return store_.WithDatabase([&](sqlite::Database& db) {
        // Sets the balance and does not add to it. Today's equity row follows at once, so the
        // history agrees with the new cash.
        return EnsureAccount(db, accountId) &&
               db.Execute("UPDATE fut_accounts SET cash = ? WHERE account_id = ?", static_cast<long long>(cents),
                          accountId) &&
               NoteEquityDay(db, accountId);
    });
}

Outcome FuturesBooks::ApplyWithdrawal(const std::string& accountId, const std::string& amount,
                                      const std::string& currency, const std::string& cid, const std::string& source,
                                      Withdrawal* applied) {
    Outcome out = Outcome::Fail(err::kBooks, err::kBooksMsg);
    pages::WithAccount(store_, EnsureAccount, accountId, [&](sqlite::Database& db) {
        double value = 0;
        std::int64_t cents = 0;
        // "1500.5" gives 150050 cents. An empty currency is taken as TWD, the one currency
        // accepted.
        if (!ParseDecimal(amount, 2, value, &cents) || (!currency.empty() && currency != "TWD")) {
            out = Outcome::Fail(err::kWithdrawData, err::kWithdrawDataMsg);
            return false;
        }
        sqlite::Transaction tx(db);
        // Read inside the transaction that also writes the request. Earlier requests that are
        // still pending have lowered the amount already, so several together cannot exceed it.
        std::optional<Money> m = ComputeMoney(db, accountId);
        if (!m)
            return false;
        if (cents > m->availableCents) {
            out = Outcome::Fail(err::kWithdrawAmount, err::kWithdrawAmountMsg);
            return false;
        }
        // The bank's data is copied into the request, which therefore keeps showing the account it
        // was made for.
        sqlite::Statement b = db.Query("SELECT bank_no, bank_account, bank_name FROM fut_banks WHERE account_id = ?",
                                       accountId);
        if (!b || b.Step() != sqlite::StepResult::Row)
            return false;
        std::string now = BrokerNow();
        // No cash moves here: the pending state alone lowers the available amount. The time text
        // is split, with its first 8 characters as the trade date and the part after the blank as
        // the time.
        if (!db.Execute("INSERT INTO fut_withdrawals(account_id, trade_date, amount, currency, bank_no, bank_account, "
                        "bank_name, state, type, ttime, create_time, update_time, cid, source, action) VALUES(?, ?, ?, "
                        "'TWD', ?, ?, ?, ?, '1', ?, ?, ?, ?, ?, 'A')",
                        accountId, now.substr(0, 8), static_cast<long long>(cents), b.GetText(0), b.GetText(1),
                        b.GetText(2), kWithdrawPending, now.substr(9), now, now, cid, source))
            return false;
        std::int64_t id = db.LastInsertRowId();
        // Numbered after the insert like orders, so id 1 becomes "W000001".
        std::string oid = Numbered("W", id);
        if (!db.Execute("UPDATE fut_withdrawals SET oid = ? WHERE id = ?", oid, static_cast<long long>(id)) ||
            !NoteEquityDay(db, accountId) || !tx.Commit())
            return false;
        // Just these fields are filled in, and after the commit; the full record is read through
        // Withdrawals.
        if (applied) {
            applied->id = id;
            applied->oid = oid;
            applied->accountId = accountId;
            applied->amountCents = cents;
            applied->state = kWithdrawPending;
            applied->createTime = now;
        }
        out = {};
        return true;
    });
    return out;
}

Outcome FuturesBooks::CancelWithdrawal(const std::string& accountId, const std::string& oid, Withdrawal* cancelled) {
    Outcome out = Outcome::Fail(err::kBooks, err::kBooksMsg);
    pages::WithAccount(store_, EnsureAccount, accountId, [&](sqlite::Database& db) {
        sqlite::Transaction tx(db);
        // The account is part of the search, so another account's withdrawal is reported as
        // unknown.
        sqlite::Statement q = db.Query("SELECT id, state, amount FROM fut_withdrawals WHERE oid = ? AND account_id = ?",
                                       oid, accountId);
        if (!q || q.Step() != sqlite::StepResult::Row) {
            out = Outcome::Fail(err::kNoWithdraw, err::kNoWithdrawMsg);
            return false;
        }
        long long id = q.GetInt64(0);
        // A withdrawal can be cancelled once, and only while it is pending.
        if (q.GetText(1) != kWithdrawPending) {
            out = Outcome::Fail(err::kWithdrawFinal, err::kWithdrawFinalMsg);
            return false;
        }
        std::int64_t amount = q.GetInt64(2);
        std::string now = BrokerNow();
        // Leaving the pending state frees the amount again, because ComputeMoney sums up pending
        // requests only. The row stays as a record, marked with the action 'C'.
        if (!db.Execute("UPDATE fut_withdrawals SET state = ?, update_time = ?, action = 'C' WHERE id = ?",
                        kWithdrawCancelled, now, id) ||
            !NoteEquityDay(db, accountId) || !tx.Commit())
            return false;
        if (cancelled) {
            cancelled->id = id;
            cancelled->oid = oid;
            cancelled->accountId = accountId;
            cancelled->amountCents = amount;
            cancelled->state = kWithdrawCancelled;
            cancelled->updateTime = now;
        }
        out = {};
        return true;
    });
    return out;
}

std::vector<Withdrawal> FuturesBooks::Withdrawals(const std::string& accountId, const std::string& from,
                                                  const std::string& to) {
    std::vector<Withdrawal> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        // The loop reads the columns by position in this order. Cancelled requests are listed like
        // the others, and the caller tells them apart by their state.
        sqlite::Statement q = db.Query(
            "SELECT id, oid, trade_date, amount, currency, bank_no, bank_account, bank_name, state, type, ttime, "
            "create_time, update_time, cid, source, action FROM fut_withdrawals WHERE account_id = ? AND trade_date "
            ">= ? AND trade_date <= ? ORDER BY id",
            accountId, OrBound(from, "00000000"), OrBound(to, "99999999"));
        while (q && q.Step() == sqlite::StepResult::Row) {
            Withdrawal w;
            int i = 0;
            w.id = q.GetInt64(i++);
            w.oid = q.GetText(i++);
            w.accountId = accountId;
            w.tradeDate = q.GetText(i++);
            w.amountCents = q.GetInt64(i++);
            w.currency = q.GetText(i++);
            w.bankNo = q.GetText(i++);
            w.bankAccount = q.GetText(i++);
            w.bankName = q.GetText(i++);
            w.state = q.GetText(i++);
            w.type = q.GetText(i++);
            w.ttime = q.GetText(i++);
            w.createTime = q.GetText(i++);
            w.updateTime = q.GetText(i++);
            w.cid = q.GetText(i++);
            w.source = q.GetText(i++);
            w.action = q.GetText(i++);
            out.push_back(w);
        }
        return true;
    });
    return out;
}

bool FuturesBooks::AddDeposit(const Deposit& d) {
    return store_.WithDatabase([&](sqlite::Database& db) {
        // A deposit is kept as a record: ComputeMoney does not read this table, so it raises
        // neither equity nor the available amount.
        return EnsureAccount(db, d.accountId) &&
               db.Execute("INSERT INTO fut_deposits(account_id, clear_date, stock_id, stock_name, quantity, ref_price) "
                          "VALUES(?, ?, ?, ?, ?, ?)",
                          d.accountId, d.clearDate, d.stockId, d.stockName, static_cast<long long>(d.quantity),
                          d.refPrice);
    });
}

std::vector<Deposit> FuturesBooks::Deposits(const std::string& accountId) {
    std::vector<Deposit> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        sqlite::Statement q = db.Query("SELECT clear_date, stock_id, stock_name, quantity, ref_price FROM fut_deposits "
                                       "WHERE account_id = ? ORDER BY id",
                                       accountId);
        // Listed in the order they were added; the values go into the record by position, the
        // account id first.
        while (q && q.Step() == sqlite::StepResult::Row)
            out.push_back({accountId, q.GetText(0), q.GetText(1), q.GetText(2), q.GetInt64(3), q.GetInt64(4)});
        return true;
    });
    return out;
}

Outcome FuturesBooks::SetCondOrder(const NewCond& n, CondOrder* set) {
    Outcome out = Outcome::Fail(err::kBooks, err::kBooksMsg);
    store_.WithDatabase([&](sqlite::Database& db) {
        // Opens the account first, as an order would. Money and positions are not checked here but
        // when the conditional order fires and InsertOrder sees it.
        if (!EnsureAccount(db, n.accountId))
            return false;
        std::optional<Contract> c1 = TradableContract(db, n.commId);
        std::optional<Contract> c2;
        if (!n.commId2.empty())
            c2 = TradableContract(db, n.commId2);
        if (!c1 || (!n.commId2.empty() && !c2)) {
            out = Outcome::Fail(err::kContract, err::kContractMsg);
            return false;
        }
        std::int64_t price = 0;
        std::int64_t qty = 0;
        std::string cond = CondLetter(n.cond);
        std::string today = BrokerToday();
        // Without dates the order is valid today; with just a from date it is valid for that one
        // day.
        std::string fromDate = n.fromDate.empty() ? today : n.fromDate;
        std::string endDate = n.endDate.empty() ? fromDate : n.endDate;
        // The dates are tested for their form before they are compared, as the comparison of texts
        // holds for eight digits only. An end before the start or before today is refused, since
        // the order could not fire.
        bool bad = (n.side != "B" && n.side != "S") || (c2 && n.side2 != "B" && n.side2 != "S") ||
                   (n.priceType != "L" && n.priceType != "M") || (n.priceType == "L" && !ParsePrice(n.price, price)) ||
                   !ParseCount(n.quantity, qty) || qty > 999 || cond.empty() || !IsDate(fromDate) || !IsDate(endDate) ||
                   endDate < fromDate || endDate < today;
        if (bad) {
            out = Outcome::Fail(err::kOrderData, err::kOrderDataMsg);
            return false;
        }
        // A price trigger needs a price to compare with.
        std::int64_t compare = 0;
        // Reach types "10" and "20" fire on a price, so they need one above zero. Others wait for
        // ExecuteCondOrder and may leave it out.
        if ((n.reach == "10" || n.reach == "20") && (!ParsePrice(n.comparePrice, compare) || compare <= 0)) {
            out = Outcome::Fail(err::kTrigger, err::kTriggerMsg);
            return false;
        }
        std::string productType = c1->productType;
        if (c2)
            productType = c1->IsOption() || c2->IsOption() ? "2" : "3";
        std::string now = BrokerNow();
        // The price is stored in units, but the compare price and quantity are kept as given and
        // are read again when WorkFutCondOrders looks for a trigger.
        if (!db.Execute("INSERT INTO fut_conds(account_id, date, from_date, end_date, product_type, comm_id, side, "
                        "comm_id2, side2, price_type, price, quantity, offset_code, cond, ttime, reach, compare_price, "
                        "compare_qty, tqty, tsec, exch, state, state_msg, create_time, update_time, source, cid) "
                        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        n.accountId, today, fromDate, endDate, productType, c1->commId, n.side,
                        c2 ? c2->commId : std::string(), c2 ? n.side2 : std::string(), n.priceType, price,
                        static_cast<long long>(qty), n.offset, cond, n.ttime, n.reach, n.comparePrice, n.compareQty,
                        n.tqty, n.tsec, n.exch, kCondWaiting, "等待觸發", now, now, n.source, n.cid))
            return false;
        // Loaded by the id just created, which must be read before another insert; the copy brings
        // the contract names along.
        std::optional<CondOrder> k = LoadCond(db, std::to_string(db.LastInsertRowId()));
        if (!k)
            return false;
        if (set)
            *set = *k;
        out = {};
        return true;
    });
    return out;
}

Outcome FuturesBooks::ExecuteCondOrder(const std::string& ioid, CondOrder* executed) {
    Outcome out = Outcome::Fail(err::kBooks, err::kBooksMsg);
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        sqlite::Transaction tx(db);
        // On a refusal out already says why, and returning false keeps that reason.
        std::optional<CondOrder> k = WaitingCond(db, ioid, out);
        if (!k)
            return false;
        // Places the order at once, without looking at the compare price or the dates.
        Outcome placed = FireFutCond(db, *k, "已送出委託");
        if (placed.code == err::kBooks)
            return false;  // nothing of a half-written order stays
        // A refused order is committed as well, so that its failed state and message are kept.
        std::optional<CondOrder> done = LoadCond(db, ioid);
        if (!done || !tx.Commit())
            return false;
        if (executed)
            *executed = *done;
        // The caller gets the order's own outcome after the commit: a refusal returns its code
        // although the books were written, and executed then shows the failed conditional order.
        out = placed;
        return placed.ok();
    });
    return out;
}

Outcome FuturesBooks::CancelCondOrder(const std::string& ioid, CondOrder* cancelled) {
    Outcome out = Outcome::Fail(err::kBooks, err::kBooksMsg);
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        sqlite::Transaction tx(db);
        std::optional<CondOrder> k = WaitingCond(db, ioid, out);
        if (!k)
            return false;
        // A waiting order has placed nothing yet, so its full quantity counts as cancelled.
        if (!db.Execute("UPDATE fut_conds SET state = ?, state_msg = ?, cancelled = quantity, update_time = ? WHERE "
                        "id = ?",
                        kCondCancelled, "已刪除", BrokerNow(), static_cast<long long>(k->id)))
            return false;
        std::optional<CondOrder> done = LoadCond(db, ioid);
        if (!done || !tx.Commit())
            return false;
        if (cancelled)
            *cancelled = *done;
        out = {};
        return true;
    });
    return out;
}

std::optional<CondOrder> FuturesBooks::FindCondOrder(const std::string& ioid) {
    std::optional<CondOrder> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        // An id that is no number and one that is unknown both give nothing.
        out = LoadCond(db, ioid);
        return true;
    });
    return out;
}

std::vector<CondOrder> FuturesBooks::CondOrders(const std::string& accountId) {
    std::vector<CondOrder> out;
    pages::WithTables(store_, EnsureSchema, [&](sqlite::Database& db) {
        std::vector<std::string> ids;
        // The ids are read first and each order is then loaded with the orders it placed, in the
        // sequence in which they were entered. Finished ones are included.
        sqlite::Statement q = db.Query("SELECT id FROM fut_conds WHERE account_id = ? ORDER BY id", accountId);
        while (q && q.Step() == sqlite::StepResult::Row)
            ids.push_back(std::to_string(q.GetInt64(0)));
        for (const std::string& id : ids)
            if (std::optional<CondOrder> k = LoadCond(db, id))
                out.push_back(*k);
        return true;
    });
    return out;
}

} // namespace sim::futures

