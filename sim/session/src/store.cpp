// The session server's store, one SQLite file:
//
//   users(user_id, salt, hash, iterations, locked, failures, expired, full_name,
//         blocked_until, missed, missed_at)
//       salt 16 random bytes, hash = PBKDF2-HMAC-SHA256(password, salt,
//       iterations), 32 bytes; the password itself is never stored. locked is
//       an operator's lock; failures counts wrong passwords in a row brought
//       without a device token, and blocked_until (milliseconds since 1970)
//       ends the wait they made; missed counts the wrong passwords since the
//       last login, missed_at (milliseconds since 1970) the last of them.
//   devices(token_hash, user_id, created, failures, blocked_until)  the
//       device tokens of the logins, as their SHA-256, with the wrong
//       passwords brought with each and the end of their wait.
//   rights(user_id, kind, seq, id, start_date, end_date, valid, substitute, exch_title, real_exch)
//   items(user_id, scope, item, key, value)  scope: login, user, extra, tor;
//       user_id '' holds the values every user has unless overridden.
//   groups(group_id, name, html, db, rt, pull, port, is_default, seq)
//   sessions(user_id, token_hash, created)  one live session per user; the
//       token is kept as its SHA-256 only.
//   settings(name, value)  trading_date, last_trading_date, html_host,
//       min_version, ...
//   updates(seq, item, e0, e1, e2, e3)
#include "store_impl.h"

#include "crypt/crypto.h"
#include "win32/files.h"

#include <nettle/sha2.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace simsession {

namespace {
const char* kSchema = R"sql(
PRAGMA journal_mode=WAL;
PRAGMA synchronous=NORMAL;
CREATE TABLE IF NOT EXISTS users(user_id TEXT PRIMARY KEY, salt BLOB NOT NULL, hash BLOB NOT NULL,
  iterations INTEGER NOT NULL, locked INTEGER NOT NULL DEFAULT 0, failures INTEGER NOT NULL DEFAULT 0,
  expired INTEGER NOT NULL DEFAULT 0, full_name TEXT NOT NULL DEFAULT '', blocked_until INTEGER NOT NULL DEFAULT 0,
  missed INTEGER NOT NULL DEFAULT 0, missed_at INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS devices(token_hash TEXT PRIMARY KEY, user_id TEXT NOT NULL, created INTEGER NOT NULL,
  failures INTEGER NOT NULL DEFAULT 0, blocked_until INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS rights(user_id TEXT NOT NULL, kind INTEGER NOT NULL, seq INTEGER PRIMARY KEY AUTOINCREMENT,
  id TEXT, start_date TEXT, end_date TEXT, valid INTEGER, substitute TEXT, exch_title TEXT, real_exch TEXT);
CREATE TABLE IF NOT EXISTS items(user_id TEXT NOT NULL, scope TEXT NOT NULL, item INTEGER NOT NULL, key TEXT NOT NULL,
  value TEXT NOT NULL, PRIMARY KEY(user_id, scope, item, key));
CREATE TABLE IF NOT EXISTS groups(group_id TEXT PRIMARY KEY, name TEXT, html TEXT, db TEXT, rt TEXT, pull TEXT,
  port INTEGER, is_default INTEGER, seq INTEGER);
CREATE TABLE IF NOT EXISTS sessions(user_id TEXT PRIMARY KEY, token_hash TEXT NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS settings(name TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS updates(seq INTEGER PRIMARY KEY AUTOINCREMENT, item TEXT NOT NULL, e0 TEXT, e1 TEXT, e2 TEXT,
  e3 TEXT);
)sql";
} // namespace

std::string HashPassword(const std::string& password, const std::string& salt, int iterations) {
    return iterations > 0 ? crypto::PasswordHash(password, salt, static_cast<unsigned>(iterations)) : std::string();
}

std::string TokenHash(const std::string& token) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, token.size(), reinterpret_cast<const uint8_t*>(token.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, sizeof digest, digest);
    return crypto::HexLower(digest, sizeof digest);
}

std::string RandomToken() {
    unsigned char bytes[32];
    if (!crypto::RandomBytes(bytes, sizeof bytes))
        return {};
    return crypto::HexLower(bytes, sizeof bytes);
}

Store::Store(const Options& options) : impl_(std::make_unique<Impl>()) { impl_->options = options; }
Store::~Store() = default;

std::int64_t Store::Impl::NowMs() const {
    if (options.clockMs)
        return options.clockMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {

// The store holds password hashes and session tokens: the file is made (or
// set) 0600 before SQLite opens it, and SQLite gives its journals the mode of
// the database file; journals left by an earlier run are set too.
bool MakePrivate(const std::string& path, std::string* error) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 || fchmod(fd, 0600) != 0) {
        if (error)
            *error = "cannot make " + path + " private: " + std::strerror(errno);
        if (fd >= 0)
            close(fd);
        return false;
    }
    close(fd);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string journal = path + suffix;
        int jfd = open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (jfd >= 0) {
            fchmod(jfd, 0600);
            close(jfd);
        }
    }
    return true;
}

} // namespace

bool Store::Open(std::string* error) {
    std::lock_guard lock(impl_->mutex);
    const std::string& path = impl_->options.dbPath;
    if (path != ":memory:" && !path.empty() && !MakePrivate(win32::ResolvePath(path), error))
        return false;
    impl_->addRight = {};
    impl_->putItem = {};
    impl_->putItemDefault = {};
    if (!impl_->db.Open(path, error))
        return false;
    if (!impl_->db.Exec(kSchema, error))
        return false;
    // A store of an earlier version: the columns it lacks; its locks by
    // wrong passwords (they had no end) turned into waits that end.
    auto hasColumn = [&](const char* name) {
        sqlite::Statement q = impl_->db.Query("SELECT 1 FROM pragma_table_info('users') WHERE name=?", name);
        return q && q.Step() == sqlite::StepResult::Row;
    };
    if (!hasColumn("blocked_until")) {
        if (!impl_->db.Exec("ALTER TABLE users ADD COLUMN blocked_until INTEGER NOT NULL DEFAULT 0", error))
            return false;
        const long long until = impl_->NowMs() + impl_->options.failDelayMaxMs;
        if (!impl_->db.Execute("UPDATE users SET locked=0, blocked_until=? WHERE locked<>0 AND failures>0", until)) {
            if (error)
                *error = impl_->db.LastError();
            return false;
        }
    }
    for (const char* column : {"missed", "missed_at"})
        if (!hasColumn(column) &&
            !impl_->db.Exec(("ALTER TABLE users ADD COLUMN " + std::string(column) + " INTEGER NOT NULL DEFAULT 0").c_str(),
                            error))
            return false;
    return true;
}

const std::string& Store::LastError() const { return impl_->db.LastError(); }

bool Store::AddUser(const std::string& userId, const std::string& password, const std::string& fullName) {
    unsigned char salt[16];
    if (userId.empty() || !crypto::RandomBytes(salt, sizeof salt))
        return false;
    std::string s(reinterpret_cast<char*>(salt), sizeof salt);
    std::string hash = HashPassword(password, s, impl_->options.iterations);
    std::lock_guard lock(impl_->mutex);
    sqlite::Statement st = impl_->db.Prepare(
        "INSERT INTO users(user_id, salt, hash, iterations, full_name) VALUES(?, ?, ?, ?, ?) "
        "ON CONFLICT(user_id) DO UPDATE SET salt=excluded.salt, hash=excluded.hash, iterations=excluded.iterations, "
        "full_name=excluded.full_name, failures=0, blocked_until=0");
    return st && st.Bind(1, userId) && st.BindBlob(2, s.data(), s.size()) && st.BindBlob(3, hash.data(), hash.size()) &&
           st.Bind(4, impl_->options.iterations) && st.Bind(5, fullName) && st.Run();
}

bool Store::SetPassword(const std::string& userId, const std::string& password) {
    unsigned char salt[16];
    if (!crypto::RandomBytes(salt, sizeof salt))
        return false;
    std::string s(reinterpret_cast<char*>(salt), sizeof salt);
    std::string hash = HashPassword(password, s, impl_->options.iterations);
    std::lock_guard lock(impl_->mutex);
    sqlite::Statement st = impl_->db.Prepare("UPDATE users SET salt=?, hash=?, iterations=?, failures=0, blocked_until=0 WHERE user_id=?");
    return st && st.BindBlob(1, s.data(), s.size()) && st.BindBlob(2, hash.data(), hash.size()) &&
           st.Bind(3, impl_->options.iterations) && st.Bind(4, userId) && st.Run() && impl_->db.Changes() == 1;
}

bool Store::SetLocked(const std::string& userId, bool locked) {
    std::lock_guard lock(impl_->mutex);
    return impl_->db.Execute("UPDATE users SET locked=?, failures=0, blocked_until=0 WHERE user_id=?", locked ? 1 : 0,
                             userId) &&
           impl_->db.Changes() == 1;
}

bool Store::ClearFailures(const std::string& userId) {
    std::lock_guard lock(impl_->mutex);
    // Only a user with a count or a delay is written: clearing nothing
    // commits nothing (no wait for the disk at every start).
    if (!impl_->db.Execute("UPDATE users SET failures=0, blocked_until=0 WHERE user_id=? AND "
                           "(failures<>0 OR blocked_until<>0)",
                           userId))
        return false;
    return impl_->db.Changes() == 1 || impl_->HasUserLocked(userId);
}

bool Store::SetExpired(const std::string& userId, bool expired) {
    std::lock_guard lock(impl_->mutex);
    return impl_->db.Execute("UPDATE users SET expired=? WHERE user_id=?", expired ? 1 : 0, userId) &&
           impl_->db.Changes() == 1;
}

// The statement `st` of `sql`, prepared when it has not been yet.
static sqlite::Statement& Prepared(Store::Impl& impl, sqlite::Statement& st, const char* sql) {
    if (!st)
        st = impl.db.Prepare(sql);
    return st;
}

bool Store::AddRight(const std::string& userId, const Right& r) {
    std::lock_guard lock(impl_->mutex);
    return impl_->db.ExecuteAgain(
        Prepared(*impl_, impl_->addRight,
                 "INSERT INTO rights(user_id, kind, id, start_date, end_date, valid, substitute, exch_title, "
                 "real_exch) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        userId, r.kind, r.id, r.startDate, r.endDate, r.valid ? 1 : 0, r.substitute, r.exchTitle, r.realExch);
}

bool Store::ClearRights(const std::string& userId) {
    std::lock_guard lock(impl_->mutex);
    return impl_->db.Execute("DELETE FROM rights WHERE user_id=?", userId);
}

bool Store::SetRights(const std::string& userId, const std::vector<Right>& rights) {
    std::vector<Right> held;
    {
        std::lock_guard lock(impl_->mutex);
        sqlite::Statement q = impl_->db.Query(
            "SELECT kind, id, start_date, end_date, valid, substitute, exch_title, real_exch FROM rights "
            "WHERE user_id=? ORDER BY seq",
            userId);
        while (q && q.Step() == sqlite::StepResult::Row)
            held.push_back({q.GetInt(0), q.GetText(1), q.GetText(2), q.GetText(3), q.GetInt(4) != 0, q.GetText(5),
                            q.GetText(6), q.GetText(7)});
    }
    if (held == rights)
        return true;
    if (!ClearRights(userId))
        return false;
    for (const Right& r : rights)
        if (!AddRight(userId, r))
            return false;
    return true;
}

static bool PutItem(Store::Impl& impl, const std::string& userId, const char* scope, int item, const std::string& key,
                    const std::string& value, bool keepExisting = false) {
    std::lock_guard lock(impl.mutex);
    sqlite::Statement& st =
        keepExisting
            ? Prepared(impl, impl.putItemDefault,
                       "INSERT OR IGNORE INTO items(user_id, scope, item, key, value) VALUES(?, ?, ?, ?, ?)")
            // A value equal to the one held is not written again.
            : Prepared(impl, impl.putItem,
                       "INSERT INTO items(user_id, scope, item, key, value) VALUES(?, ?, ?, ?, ?) "
                       "ON CONFLICT(user_id, scope, item, key) DO UPDATE SET value=excluded.value "
                       "WHERE items.value IS NOT excluded.value");
    return impl.db.ExecuteAgain(st, userId, scope, item, key, value);
}

bool Store::SetLoginItem(const std::string& u, int item, const std::string& key, const std::string& value) {
    return PutItem(*impl_, u, "login", item, key, value);
}
bool Store::SetUserInfo(const std::string& u, int item, const std::string& key, const std::string& value) {
    return PutItem(*impl_, u, "user", item, key, value);
}
bool Store::AddUserInfoDefault(const std::string& u, int item, const std::string& key, const std::string& value) {
    return PutItem(*impl_, u, "user", item, key, value, true);
}
bool Store::SetExtraValue(const std::string& u, const std::string& key, const std::string& value) {
    return PutItem(*impl_, u, "extra", 0, key, value);
}
bool Store::AddExtraValueDefault(const std::string& u, const std::string& key, const std::string& value) {
    return PutItem(*impl_, u, "extra", 0, key, value, true);
}
bool Store::SetQueryInfo(const std::string& u, const std::string& account, const std::string& userName, int type,
                         const std::string& accounts) {
    return PutItem(*impl_, u, "tor", 0, "account", account) && PutItem(*impl_, u, "tor", 0, "name", userName) &&
           PutItem(*impl_, u, "tor", 0, "type", std::to_string(type)) &&
           PutItem(*impl_, u, "tor", 0, "accounts", accounts);
}

// Channels and branches are numbered items of the "tor" scope; their fields
// are joined by 0x1F.
static int NextTorItem(Store::Impl& impl, const std::string& userId, const char* key) {
    std::lock_guard lock(impl.mutex);
    sqlite::Statement q =
        impl.db.Query("SELECT COALESCE(MAX(item), 0) + 1 FROM items WHERE user_id=? AND scope='tor' AND key=?", userId, key);
    return q && q.Step() == sqlite::StepResult::Row ? q.GetInt(0) : 1;
}

bool Store::AddQueryChannel(const std::string& userId, const std::string& key, const std::string& address, int port) {
    int n = NextTorItem(*impl_, userId, "ch");
    return PutItem(*impl_, userId, "tor", n, "ch", key + '\x1f' + address + '\x1f' + std::to_string(port));
}

bool Store::AddQueryBranch(const std::string& userId, const std::string& account, int branch) {
    int n = NextTorItem(*impl_, userId, "br");
    return PutItem(*impl_, userId, "tor", n, "br", account + '\x1f' + std::to_string(branch));
}

bool Store::ClearQueryInfo(const std::string& userId) {
    std::lock_guard lock(impl_->mutex);
    return impl_->db.Execute("DELETE FROM items WHERE user_id=? AND scope='tor'", userId);
}

bool Store::AddServerGroup(const ServerGroup& g) {
    std::lock_guard lock(impl_->mutex);
    return impl_->db.Execute(
        "INSERT OR REPLACE INTO groups(group_id, name, html, db, rt, pull, port, is_default, seq) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, (SELECT COUNT(*) FROM groups))",
        g.id, g.name, g.html, g.db, g.rt, g.pull, g.port, g.isDefault ? 1 : 0);
}

bool Store::SetSetting(const std::string& name, const std::string& value) {
    std::lock_guard lock(impl_->mutex);
    return impl_->db.Execute("INSERT OR REPLACE INTO settings(name, value) VALUES(?, ?)", name, value);
}

std::string Store::Setting(const std::string& name, const std::string& fallback) {
    std::lock_guard lock(impl_->mutex);
    return impl_->SettingLocked(name, fallback);
}

std::string Store::Impl::SettingLocked(const std::string& name, const std::string& fallback) {
    sqlite::Statement q = db.Query("SELECT value FROM settings WHERE name=?", name);
    if (q && q.Step() == sqlite::StepResult::Row)
        return q.GetText(0);
    return fallback;
}

bool Store::AddUpdateEntry(const std::string& item, const std::string& e0, const std::string& e1,
                           const std::string& e2, const std::string& e3) {
    std::lock_guard lock(impl_->mutex);
    return impl_->db.Execute("INSERT INTO updates(item, e0, e1, e2, e3) VALUES(?, ?, ?, ?, ?)", item, e0, e1, e2, e3);
}

bool Store::HasUser(const std::string& userId) {
    std::lock_guard lock(impl_->mutex);
    return impl_->HasUserLocked(userId);
}

bool Store::Impl::HasUserLocked(const std::string& userId) {
    sqlite::Statement q = db.Query("SELECT 1 FROM users WHERE user_id=?", userId);
    return q && q.Step() == sqlite::StepResult::Row;
}

} // namespace simsession
