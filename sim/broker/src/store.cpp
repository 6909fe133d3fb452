/*
 * Keeps the broker's books in one SQLite database: users, accounts, orders, fills and positions.
 * Open must succeed first; then AddOrder writes an order, CancelOrder or AddFill moves it on, and
 * AddFill updates the position in the same transaction. Tokens, web tickets and web flags live
 * only in memory, in Impl, and are gone after a restart. The methods that use Impl take mutex_
 * themselves, and it is not recursive, so none of them may call another while holding it.
 * Certificates have their own list and their own mutex.
 */
#include "simbroker/store.h"

#include "pages/page_numbers.h"

#include "crypt/crypto.h"
#include "sqlite/sqlite.h"

#include <cstdio>
#include <chrono>
#include <deque>
#include <set>
#include <map>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

// Guarded as a whole by mutex_ of BrokerStore. Only db can outlive the process; the other members
// start empty or false on each run.
struct BrokerStore::Impl {
    sqlite::Database db;
    // The report tokens of this run by login id, newest last.
    std::map<std::string, std::deque<std::string>> reportTokens;
    // Kept apart from reportTokens, so a token of one kind is not taken for the other.
    // WebTradeTokens hands these out as keys for checking signatures.
    std::map<std::string, std::deque<std::string>> webTradeTokens;
    // CheckLoginSecret accepts these in place of the password. A check does not use one up.
    std::map<std::string, std::deque<std::string>> launchTokens;
    // A one-time pass for one function, which may also carry an account. issued is a steady_clock
    // time, so a change of the system clock neither extends nor ends a ticket.
    struct WebTicket {
        std::string ticket, loginId, function, account;
        std::chrono::steady_clock::time_point issued;
    };
    // One queue for all logins, oldest at the front, because TakeWebTicket is given a ticket
    // without being told whose it is.
    std::deque<WebTicket> webTickets;
    bool webTrading = false;
    // Holds account ids, not login ids.
    std::set<std::string> webLogins;
};

namespace store_detail {

// Each statement says IF NOT EXISTS, so the schema can run at every Open. For the same reason it
// leaves an existing table as it is: a new column needs its own step, as AddRoundsColumn does for
// iterations. order_no may be null because AddOrder fills it in after the insert, and UNIQUE lets
// several nulls stand.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS users(
  login_id TEXT PRIMARY KEY,
  name TEXT NOT NULL DEFAULT '',
  pwd_salt TEXT NOT NULL,
  pwd_hash TEXT NOT NULL,
  iterations INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS accounts(
  account_id TEXT PRIMARY KEY,
  login_id TEXT NOT NULL REFERENCES users(login_id),
  market TEXT NOT NULL,
  name TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS orders(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  order_no TEXT UNIQUE,
  account_id TEXT NOT NULL,
  market TEXT NOT NULL,
  symbol TEXT NOT NULL,
  side TEXT NOT NULL,
  price_type TEXT NOT NULL DEFAULT '',
  price INTEGER NOT NULL DEFAULT 0,
  quantity INTEGER NOT NULL,
  matched INTEGER NOT NULL DEFAULT 0,
  cancelled INTEGER NOT NULL DEFAULT 0,
  state TEXT NOT NULL,
  trade_date TEXT NOT NULL,
  create_time TEXT NOT NULL,
  update_time TEXT NOT NULL,
  client_id TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS fills(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  order_id INTEGER NOT NULL REFERENCES orders(id),
  account_id TEXT NOT NULL,
  symbol TEXT NOT NULL,
  side TEXT NOT NULL,
  price INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  time TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS positions(
  account_id TEXT NOT NULL,
  market TEXT NOT NULL,
  symbol TEXT NOT NULL,
  quantity INTEGER NOT NULL,
  cost INTEGER NOT NULL,
  PRIMARY KEY(account_id, symbol));
CREATE INDEX IF NOT EXISTS orders_by_account ON orders(account_id, trade_date);
CREATE INDEX IF NOT EXISTS fills_by_account ON fills(account_id, time);
)SQL";

// Login passwords are kept as the slow salted hash (PBKDF2-HMAC-SHA256 over
// the salt's text) with its rounds; a row of an earlier version holds one
// SHA-1 of salt, newline and password (rounds 0) and is rewritten at its next
// right password.
constexpr unsigned kHashIterations = 100000;

// Both forms come out as lower-case hex, so the result compares directly with pwd_hash. The count
// must come from the same row as the salt, or a right password would not match.
std::string Digest(const std::string& salt, const std::string& password, int iterations) {
    if (iterations <= 0)
        return crypto::HexLower(crypto::Sha1(salt + "\n" + password));
    const std::string raw = crypto::PasswordHash(password, salt, static_cast<unsigned>(iterations));
    return crypto::HexLower(raw.data(), raw.size());
}

// Adds the rounds column to the users of books an earlier version made.
bool AddRoundsColumn(sqlite::Database& db) {
    // Looks first, because SQLite fails an ALTER TABLE that adds a column which is already there.
    sqlite::Statement q = db.Query("SELECT 1 FROM pragma_table_info('users') WHERE name = 'iterations'");
    if (q && q.Step() == sqlite::StepResult::Row)
        return true;
    // The default of 0 marks the existing rows as old digests; CheckPassword goes by it to verify
    // them the old way.
    return db.Exec("ALTER TABLE users ADD COLUMN iterations INTEGER NOT NULL DEFAULT 0");
}

// ReadOrder reads these by position, so a column added, dropped or moved here needs the same
// change there.
const char* kOrderColumns =
    "id, order_no, account_id, market, symbol, side, price_type, price, quantity, matched, cancelled, state, "
    "trade_date, create_time, update_time, client_id";

// The statement must have selected kOrderColumns and must stand on a row.
BrokerOrder ReadOrder(const sqlite::Statement& q) {
    BrokerOrder o;
    o.id = q.GetInt64(0);
    o.orderNo = q.GetText(1);
    o.accountId = q.GetText(2);
    o.market = q.GetText(3);
    o.symbol = q.GetText(4);
    o.side = q.GetText(5);
    o.priceType = q.GetText(6);
    o.price = q.GetInt64(7);
    o.quantity = q.GetInt64(8);
    o.matched = q.GetInt64(9);
    o.cancelled = q.GetInt64(10);
    o.state = q.GetText(11);
    o.tradeDate = q.GetText(12);
    o.createTime = q.GetText(13);
    o.updateTime = q.GetText(14);
    o.clientId = q.GetText(15);
    return o;
}

} // namespace store_detail

BrokerStore::BrokerStore() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete type of Impl to delete it.
BrokerStore::~BrokerStore() = default;

// Creates or upgrades the books at path and keeps them open. Memory databases and file: URIs are
// not plain paths, so they skip the mode step. On failure the text goes to error_ and, if error is
// not null, to the caller too.
bool BrokerStore::Open(const std::string& path, std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The books hold password hashes: the file and its journals are the
    // user's alone. The file is made 0600 before SQLite opens it (SQLite
    // gives its journals the mode of the database file); files an earlier
    // version left readable are narrowed.
    if (!path.empty() && path != ":memory:" && path.rfind("file:", 0) != 0) {
        // The mode given to open counts only for a new file, so fchmod sets it on one that exists.
        // The descriptor is closed again before SQLite opens the file, since closing it later
        // would drop the POSIX locks SQLite holds on it.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::fchmod(fd, 0600) != 0) {
            error_ = "cannot make the books' file " + path + " private";
            if (fd >= 0)
                ::close(fd);
            if (error)
                *error = error_;
            return false;
        }
        ::close(fd);
        // The journals may not exist, so the result of chmod is not checked.
        for (const char* journal : {"-journal", "-wal", "-shm"})
            ::chmod((path + journal).c_str(), 0600);
    }
    // The schema has to run before AddRoundsColumn, which expects the users table.
    if (!impl_->db.Open(path, &error_) || !impl_->db.Exec(store_detail::kSchema, &error_) ||
        !store_detail::AddRoundsColumn(impl_->db)) {
        // AddRoundsColumn passes on no error text, so the message is then fetched from the
        // database.
        if (error_.empty())
            error_ = impl_->db.LastError();
        if (error)
            *error = error_;
        return false;
    }
    return true;
}

// Stores the login with a fresh salt and hash. Adding a login id that exists overwrites its name
// and password. Without random bytes nothing is written.
bool BrokerStore::AddUser(const std::string& loginId, const std::string& password, const std::string& name) {
    unsigned char raw[16];
    if (!crypto::RandomBytes(raw, sizeof raw))
        return false;
    std::string salt = crypto::HexLower(raw, sizeof raw);
    const int rounds = static_cast<int>(store_detail::kHashIterations);
    // Hashed before the lock is taken, because the many rounds are slow and the other methods
    // would have to wait for them.
    const std::string hash = store_detail::Digest(salt, password, rounds);
    std::lock_guard<std::mutex> lock(mutex_);
    bool ok = impl_->db.Execute(
        "INSERT OR REPLACE INTO users(login_id, name, pwd_salt, pwd_hash, iterations) VALUES(?, ?, ?, ?, ?)", loginId,
        name, salt, hash, rounds);
    if (!ok)
        error_ = impl_->db.LastError();
    return ok;
}

// Makes a digest with the login's own salt and rounds and compares it with the stored one. An
// unknown login, a failed query and a wrong password give the same false.
bool BrokerStore::CheckPassword(const std::string& loginId, const std::string& password) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string salt, hash;
    int rounds = 0;
    {
        // The block ends this SELECT before the UPDATE below writes to the same table.
        sqlite::Statement q =
            impl_->db.Query("SELECT pwd_salt, pwd_hash, iterations FROM users WHERE login_id = ?", loginId);
        if (!q || q.Step() != sqlite::StepResult::Row)
            return false;
        salt = q.GetText(0);
        hash = q.GetText(1);
        rounds = q.GetInt(2);
    }
    if (hash.empty() || !crypto::SameBytes(store_detail::Digest(salt, password, rounds), hash))
        return false;
    if (rounds <= 0) {
        // A digest of an earlier version: kept from now on as the slow hash.
        const int slow = static_cast<int>(store_detail::kHashIterations);
        // The salt stays; only hash and rounds change. A failed update does not refuse the login:
        // the old row still matches and is tried again next time.
        impl_->db.Execute("UPDATE users SET pwd_hash = ?, iterations = ? WHERE login_id = ?",
                          store_detail::Digest(salt, password, slow), slow, loginId);
    }
    return true;
}

// Replaces salt, hash and rounds together, since a digest fits only its own salt and count.
bool BrokerStore::SetPassword(const std::string& loginId, const std::string& password) {
    unsigned char raw[16];
    if (!crypto::RandomBytes(raw, sizeof raw))
        return false;
    const std::string salt = crypto::HexLower(raw, sizeof raw);
    const int rounds = static_cast<int>(store_detail::kHashIterations);
    const std::string hash = store_detail::Digest(salt, password, rounds);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!impl_->db.Execute("UPDATE users SET pwd_salt = ?, pwd_hash = ?, iterations = ? WHERE login_id = ?", salt,
                           hash, rounds, loginId)) {
        error_ = impl_->db.LastError();
        return false;
    }
    // An UPDATE that finds no such login still succeeds, so the row count tells whether a password
    // was changed.
    return impl_->db.Changes() > 0;
}

// Gives 16 random bytes as 32 hex characters. An empty result means no token was made: the login
// id was empty or random bytes were not to be had.
std::string BrokerStore::NewReportToken(const std::string& loginId) {
    unsigned char raw[16];
    if (loginId.empty() || !crypto::RandomBytes(raw, sizeof raw))
        return {};
    std::string token = crypto::HexLower(raw, sizeof raw);
    std::lock_guard<std::mutex> lock(mutex_);
    std::deque<std::string>& held = impl_->reportTokens[loginId];
    held.push_back(token);
    // The oldest token goes first once the login holds more than the cap.
    while (held.size() > kReportTokensPerLogin)
        held.pop_front();
    return token;
}

bool BrokerStore::CheckReportToken(const std::string& loginId, const std::string& token) {
    // Tokens are 32 characters long, so text of another length cannot match.
    if (token.size() != 32)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = impl_->reportTokens.find(loginId);
    if (it == impl_->reportTokens.end())
        return false;
    bool found = false;
    // Goes through all held tokens instead of stopping at a match, so the number of comparisons
    // does not depend on which one fits.
    for (const std::string& held : it->second)
        found |= crypto::SameBytes(held, token);
    return found;
}

// The store only keeps this switch; no method here acts on it.
void BrokerStore::SetWebTrading(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->webTrading = on;
}

bool BrokerStore::WebTrading() {
    std::lock_guard<std::mutex> lock(mutex_);
    return impl_->webTrading;
}

// Works like NewReportToken on its own queue, with the same cap.
std::string BrokerStore::NewWebTradeToken(const std::string& loginId) {
    unsigned char raw[16];
    if (loginId.empty() || !crypto::RandomBytes(raw, sizeof raw))
        return {};
    std::string token = crypto::HexLower(raw, sizeof raw);
    std::lock_guard<std::mutex> lock(mutex_);
    std::deque<std::string>& held = impl_->webTradeTokens[loginId];
    held.push_back(token);
    while (held.size() > kReportTokensPerLogin)
        held.pop_front();
    return token;
}

// Returns copies, so the caller can try signatures against them after the lock is released.
std::vector<std::string> BrokerStore::WebTradeTokens(const std::string& loginId) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = impl_->webTradeTokens.find(loginId);
    return it == impl_->webTradeTokens.end() ? std::vector<std::string>()
                                             : std::vector<std::string>(it->second.begin(), it->second.end());
}

std::string BrokerStore::NewLaunchToken(const std::string& loginId) {
    unsigned char raw[16];
    // HasUser takes mutex_ itself, so it has to run before the lock below; the other way round
    // would deadlock.
    if (loginId.empty() || !HasUser(loginId) || !crypto::RandomBytes(raw, sizeof raw))
        return {};
    std::string token = crypto::HexLower(raw, sizeof raw);
    std::lock_guard<std::mutex> lock(mutex_);
    std::deque<std::string>& held = impl_->launchTokens[loginId];
    held.push_back(token);
    while (held.size() > kReportTokensPerLogin)
        held.pop_front();
    return token;
}

bool BrokerStore::CheckLaunchToken(const std::string& loginId, const std::string& token) {
    if (token.size() != 32)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = impl_->launchTokens.find(loginId);
    if (it == impl_->launchTokens.end())
        return false;
    bool found = false;
    for (const std::string& held : it->second)
        found |= crypto::SameBytes(held, token);
    return found;
}

// Issues a ticket bound to the login, the function and an account that may be empty. The result is
// empty if the login is unknown, the function is empty or there are no random bytes.
std::string BrokerStore::NewWebTicket(const std::string& loginId, const std::string& function,
                                      const std::string& account) {
    unsigned char raw[16];
    if (loginId.empty() || function.empty() || !HasUser(loginId) || !crypto::RandomBytes(raw, sizeof raw))
        return {};
    std::string ticket = crypto::HexLower(raw, sizeof raw);
    std::lock_guard<std::mutex> lock(mutex_);
    auto& held = impl_->webTickets;
    held.push_back({ticket, loginId, function, account, std::chrono::steady_clock::now()});
    // Counts this login's tickets, the new one included, then erases its oldest ones from the
    // front until the cap holds; those of other logins are passed over. With a cap of 2 and two
    // tickets held before, mine is 3 and the oldest goes.
    size_t mine = 0;
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        mine += it->loginId == loginId;
    for (auto it = held.begin(); mine > kReportTokensPerLogin && it != held.end();) {
        if (it->loginId == loginId) {
            // erase returns the next element, so this branch must not advance the iterator again.
            it = held.erase(it);
            --mine;
        } else {
            ++it;
        }
    }
    return ticket;
}

// Trades a ticket for its login id and uses it up. A ticket that is found is erased even if it is
// too old or made for another function, so each can be tried once. All refusals give an empty
// string.
std::string BrokerStore::TakeWebTicket(const std::string& ticket, const std::string& function,
                                       std::string* account) {
    // Cleared first, so that a refusal leaves no account from an earlier call behind.
    if (account)
        account->clear();
    if (ticket.size() != 32)
        return {};
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    auto& held = impl_->webTickets;
    for (auto it = held.begin(); it != held.end(); ++it) {
        if (!crypto::SameBytes(it->ticket, ticket))
            continue;
        // A ticket aged exactly kWebTicketSeconds still counts.
        const bool valid =
            it->function == function && now - it->issued <= std::chrono::seconds(kWebTicketSeconds);
        // Login and account are copied out before the erase, which destroys the ticket they are
        // read from.
        std::string login = valid ? it->loginId : std::string();
        if (account && valid)
            *account = it->account;
        held.erase(it);
        return login;
    }
    return {};
}

// The cheap token lookup comes first, so the slow hash runs only when no launch token fits. No
// lock is held here, since both calls take it.
bool BrokerStore::CheckLoginSecret(const std::string& loginId, const std::string& secret) {
    return CheckLaunchToken(loginId, secret) || CheckPassword(loginId, secret);
}

void BrokerStore::SetWebLogin(const std::string& accountId, bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (on)
        impl_->webLogins.insert(accountId);
    else
        impl_->webLogins.erase(accountId);
}

bool BrokerStore::WebLogin(const std::string& accountId) {
    std::lock_guard<std::mutex> lock(mutex_);
    return impl_->webLogins.count(accountId) != 0;
}

bool BrokerStore::HasUser(const std::string& loginId) {
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite::Statement q = impl_->db.Query("SELECT 1 FROM users WHERE login_id = ?", loginId);
    return q && q.Step() == sqlite::StepResult::Row;
}

// An unknown login and a user without a name both give an empty string; HasUser tells them apart.
std::string BrokerStore::UserName(const std::string& loginId) {
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite::Statement q = impl_->db.Query("SELECT name FROM users WHERE login_id = ?", loginId);
    if (!q || q.Step() != sqlite::StepResult::Row)
        return std::string();
    return q.GetText(0);
}

// An existing account id is overwritten with its login id, so this can move an account to another
// user.
bool BrokerStore::AddAccount(const BrokerAccount& a) {
    std::lock_guard<std::mutex> lock(mutex_);
    bool ok = impl_->db.Execute("INSERT OR REPLACE INTO accounts(account_id, login_id, market, name) VALUES(?, ?, ?, ?)",
                                a.accountId, a.loginId, a.market, a.name);
    if (!ok)
        error_ = impl_->db.LastError();
    return ok;
}

// A failed query gives an empty list, just like a login without accounts.
std::vector<BrokerAccount> BrokerStore::Accounts(const std::string& loginId) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<BrokerAccount> out;
    sqlite::Statement q = impl_->db.Query(
        "SELECT account_id, login_id, market, name FROM accounts WHERE login_id = ? ORDER BY account_id", loginId);
    while (q && q.Step() == sqlite::StepResult::Row)
        out.push_back({q.GetText(0), q.GetText(1), q.GetText(2), q.GetText(3)});
    return out;
}

std::optional<BrokerAccount> BrokerStore::FindAccount(const std::string& accountId) {
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite::Statement q =
        impl_->db.Query("SELECT account_id, login_id, market, name FROM accounts WHERE account_id = ?", accountId);
    if (!q || q.Step() != sqlite::StepResult::Row)
        return std::nullopt;
    return BrokerAccount{q.GetText(0), q.GetText(1), q.GetText(2), q.GetText(3)};
}

// Books a new order and returns it with its id and order number. Whatever matched, cancelled or
// state the caller set is replaced: an order starts as NEW with nothing filled.
std::optional<BrokerOrder> BrokerStore::AddOrder(BrokerOrder o) {
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite::Transaction tx(impl_->db);
    o.matched = 0;
    o.cancelled = 0;
    o.state = "NEW";
    if (o.updateTime.empty())
        o.updateTime = o.createTime;
    // order_no stays null here, since it is built from the row id that this insert creates.
    bool ok = impl_->db.Execute(
        "INSERT INTO orders(account_id, market, symbol, side, price_type, price, quantity, matched, cancelled, "
        "state, trade_date, create_time, update_time, client_id) VALUES(?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?)",
        o.accountId, o.market, o.symbol, o.side, o.priceType, static_cast<long long>(o.price), static_cast<long long>(o.quantity), o.state,
        o.tradeDate, o.createTime, o.updateTime, o.clientId);
    if (!ok) {
        error_ = impl_->db.LastError();
        return std::nullopt;
    }
    o.id = impl_->db.LastInsertRowId();
    char no[32];
    // The first byte of the market and the id padded to six digits: market S and id 42 give
    // S000042. An id above 999999 makes the number longer, and an empty market gives X.
    std::snprintf(no, sizeof no, "%c%06lld", o.market.empty() ? 'X' : o.market[0], static_cast<long long>(o.id));
    o.orderNo = no;
    // Insert and number are committed together, so no order enters the books without its number.
    if (!impl_->db.Execute("UPDATE orders SET order_no = ? WHERE id = ?", o.orderNo, static_cast<long long>(o.id)) ||
        !tx.Commit()) {
        error_ = impl_->db.LastError();
        return std::nullopt;
    }
    return o;
}

std::optional<BrokerOrder> BrokerStore::FindOrder(const std::string& orderNo) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string sql = std::string("SELECT ") + store_detail::kOrderColumns + " FROM orders WHERE order_no = ?";
    sqlite::Statement q = impl_->db.Query(sql, orderNo);
    if (!q || q.Step() != sqlite::StepResult::Row)
        return std::nullopt;
    return store_detail::ReadOrder(q);
}

// An empty trade date asks for all days. Rows come in the order they were added.
std::vector<BrokerOrder> BrokerStore::Orders(const std::string& accountId, const std::string& tradeDate) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<BrokerOrder> out;
    std::string sql = std::string("SELECT ") + store_detail::kOrderColumns +
                      " FROM orders WHERE account_id = ? AND (? = '' OR trade_date = ?) ORDER BY id";
    sqlite::Statement q = impl_->db.Query(sql, accountId, tradeDate, tradeDate);
    while (q && q.Step() == sqlite::StepResult::Row)
        out.push_back(store_detail::ReadOrder(q));
    return out;
}

// Cancels what is still open. Of 10 with 4 matched, cancelled becomes 6; a second call finds 10 -
// 4 - 6 = 0 open and changes no row. The state reads CANCELLED even if part was filled.
bool BrokerStore::CancelOrder(const std::string& orderNo, const std::string& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    bool ok = impl_->db.Execute(
        "UPDATE orders SET cancelled = quantity - matched, state = 'CANCELLED', update_time = ? "
        "WHERE order_no = ? AND quantity - matched - cancelled > 0",
        time, orderNo);
    // No changed row means an unknown order number or nothing left to cancel.
    return ok && impl_->db.Changes() == 1;
}

// Books one fill: raises the order's matched quantity, adds the fill row and works out the
// position anew, in one transaction. Each return of false comes without a successful commit.
bool BrokerStore::AddFill(const std::string& orderNo, std::int64_t quantity, std::int64_t price,
                          const std::string& time) {
    if (quantity <= 0 || price < 0)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite::Transaction tx(impl_->db);
    std::string sql = std::string("SELECT ") + store_detail::kOrderColumns + " FROM orders WHERE order_no = ?";
    sqlite::Statement q = impl_->db.Query(sql, orderNo);
    if (!q || q.Step() != sqlite::StepResult::Row)
        return false;
    BrokerOrder o = store_detail::ReadOrder(q);
    // Ends the SELECT before the same table is written.
    q = sqlite::Statement();
    // Only the open part can be filled. With 10 ordered, 4 matched and none cancelled, 6 is
    // accepted and 7 refused.
    if (quantity > o.quantity - o.matched - o.cancelled)
        return false;
    std::int64_t matched = o.matched + quantity;
    const char* state = matched == o.quantity ? "FILLED" : "PARTIAL";
    bool ok = impl_->db.Execute("UPDATE orders SET matched = ?, state = ?, update_time = ? WHERE id = ?",
                                static_cast<long long>(matched), state, time, static_cast<long long>(o.id)) &&
              impl_->db.Execute("INSERT INTO fills(order_id, account_id, symbol, side, price, quantity, time) "
                                "VALUES(?, ?, ?, ?, ?, ?, ?)",
                                static_cast<long long>(o.id), o.accountId, o.symbol, o.side,
                                static_cast<long long>(price), static_cast<long long>(quantity), time);
    if (!ok) {
        error_ = impl_->db.LastError();
        return false;
    }
    // Position: buys add, sells subtract. The cost of the open position is
    // kept whole; closing part of it takes its share of the cost, and a fill
    // that turns the position over opens the rest at the fill's price.
    std::int64_t signedQty = o.side == "S" ? -quantity : quantity;
    sqlite::Statement p = impl_->db.Query(
        "SELECT quantity, cost FROM positions WHERE account_id = ? AND symbol = ?", o.accountId, o.symbol);
    // No row yet stands for a flat position without cost.
    std::int64_t have = 0;
    std::int64_t cost = 0;
    if (p && p.Step() == sqlite::StepResult::Row) {
        have = p.GetInt64(0);
        cost = p.GetInt64(1);
    }
    p = sqlite::Statement();
    std::int64_t now = have + signedQty;
    std::int64_t haveAbs = have < 0 ? -have : have;
    std::int64_t nowAbs = now < 0 ? -now : now;
    // cost is the total for the open quantity and is positive for shorts too. From long 10 at cost
    // 1000: buying 5 at 120 gives 15 at 1600, selling 15 at 120 gives short 5 at 600, and selling
    // 4 leaves 6 at 600. The last branch splits the division so that the full product of cost and
    // quantity, which could overflow, is not formed: cost 100 for 3, reduced to 2, gives 33 * 2 +
    // 1 * 2 / 3 = 66.
    if (now == 0)
        cost = 0;
    else if ((have >= 0 && signedQty > 0) || (have <= 0 && signedQty < 0))
        cost += price * quantity;                    // adds to the position
    else if ((have > 0 && now < 0) || (have < 0 && now > 0))
        cost = price * nowAbs;                       // turned over
    else
        cost = cost / haveAbs * nowAbs + cost % haveAbs * nowAbs / haveAbs;  // reduced: its share of the cost
    // A flat position stays as a row with quantity 0, which Positions leaves out.
    ok = impl_->db.Execute("INSERT OR REPLACE INTO positions(account_id, market, symbol, quantity, cost) "
                           "VALUES(?, ?, ?, ?, ?)",
                           o.accountId, o.market, o.symbol, static_cast<long long>(now), static_cast<long long>(cost));
    if (!ok || !tx.Commit()) {
        error_ = impl_->db.LastError();
        return false;
    }
    return true;
}

// The day is taken from the first eight characters of time, so fills need a time that begins with
// the date in the same form as tradeDate.
std::vector<BrokerFill> BrokerStore::Fills(const std::string& accountId, const std::string& tradeDate) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<BrokerFill> out;
    sqlite::Statement q = impl_->db.Query(
        "SELECT id, order_id, account_id, symbol, side, price, quantity, time FROM fills "
        "WHERE account_id = ? AND (? = '' OR substr(time, 1, 8) = ?) ORDER BY id",
        accountId, tradeDate, tradeDate);
    while (q && q.Step() == sqlite::StepResult::Row) {
        BrokerFill f;
        f.id = q.GetInt64(0);
        f.orderId = q.GetInt64(1);
        f.accountId = q.GetText(2);
        f.symbol = q.GetText(3);
        f.side = q.GetText(4);
        f.price = q.GetInt64(5);
        f.quantity = q.GetInt64(6);
        f.time = q.GetText(7);
        out.push_back(f);
    }
    return out;
}

std::vector<BrokerPosition> BrokerStore::Positions(const std::string& accountId) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<BrokerPosition> out;
    sqlite::Statement q = impl_->db.Query(
        "SELECT account_id, market, symbol, quantity, cost FROM positions WHERE account_id = ? AND quantity != 0 "
        "ORDER BY symbol",
        accountId);
    while (q && q.Step() == sqlite::StepResult::Row)
        out.push_back({q.GetText(0), q.GetText(1), q.GetText(2), q.GetInt64(3), q.GetInt64(4)});
    return out;
}

// Lends the database to other code while mutex_ is held. work must not call a locking method of
// this store, or it waits for itself. False means that work failed, was empty, or found the
// database closed.
bool BrokerStore::WithDatabase(const std::function<bool(sqlite::Database&)>& work) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!work || !impl_->db.IsOpen())
        return false;
    return work(impl_->db);
}

// Cost per unit for long and short alike, rounded to the nearest price unit: cost 10 for 4 gives
// (10 + 2) / 4 = 3. A flat position gives 0 instead of dividing by zero.
std::int64_t BrokerPosition::AveragePrice() const {
    std::int64_t n = quantity < 0 ? -quantity : quantity;
    if (n == 0)
        return 0;
    return (cost + n / 2) / n;
}

// Rounds to the nearest whole number, halves away from zero. Division cuts toward zero, so a
// negative num is made positive first: -5 over 2 gives -((5 + 1) / 2) = -3, the mirror of 3. A den
// of zero or less gives 0.
std::int64_t RoundedQuotient(std::int64_t num, std::int64_t den) {
    if (den <= 0)
        return 0;
    return num < 0 ? -((-num + den / 2) / den) : (num + den / 2) / den;
}

bool ParsePriceUnits(const std::string& text, std::int64_t& units) {
    return pages::ReadDecimal(text, 12, kPriceDecimals, units);
}

// Writes a price without trailing zeros; with a scale of 10000, 1250500 becomes 125.05.
std::string PriceUnitsText(std::int64_t units) {
    bool negative = units < 0;
    // Negated as unsigned, because the lowest int64 value has no positive int64 counterpart.
    std::uint64_t v = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string text = std::to_string(v / kPriceScale);
    std::uint64_t frac = v % kPriceScale;
    if (frac != 0) {
        char digits[8];
        // The padding keeps zeros after the point: 500 must read 0500, or 125.05 would print as
        // 125.5.
        std::snprintf(digits, sizeof digits, "%04llu", static_cast<unsigned long long>(frac));
        std::string f = digits;
        // frac is not 0 here, so a non-zero digit stops the loop before f is empty.
        while (f.back() == '0')
            f.pop_back();
        text += "." + f;
    }
    return negative ? "-" + text : text;
}

} // namespace sim

// Keeps at most one certificate for each market of a login. An empty classId removes the market's
// entry, or does nothing if there is none.
void sim::BrokerStore::SetCertificate(const std::string& loginId, const BrokerCertificate& certificate) {
    std::lock_guard<std::mutex> lock(certMutex_);
    std::vector<BrokerCertificate>& list = certificates_[loginId];
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->market == certificate.market) {
            if (certificate.classId.empty())
                list.erase(it);
            else
                *it = certificate;
            // Has to leave at once, since after the erase the iterator is no longer valid.
            return;
        }
    if (!certificate.classId.empty())
        list.push_back(certificate);
}

// Returns a copy, so callers can walk it without the lock. The return type needs sim:: because it
// is read before the class scope is entered.
std::vector<sim::BrokerCertificate> sim::BrokerStore::Certificates(const std::string& loginId) {
    std::lock_guard<std::mutex> lock(certMutex_);
    auto it = certificates_.find(loginId);
    return it == certificates_.end() ? std::vector<BrokerCertificate>{} : it->second;
}
