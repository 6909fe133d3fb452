#include "simquery/query_server.h"

#include "query_codes.h"

#include "crypt/crypto.h"
#include "qvnotice/msgwire.h"
#include "simbroker/store.h"
#include "simnotice/frame_server.h"
#include "simnotice/notice_server.h"
#include "sqlite/sqlite.h"


#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string.h>
#include <thread>

namespace sim {

namespace {

constexpr std::size_t kMaxId = 10;
constexpr std::size_t kMaxPassword = 10;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

enum Status { kOk = 6, kUnknown = 7, kWrong = 8, kLocked = 9, kBadInput = 10, kNotVerified = 11, kServerError = 12 };

// tor_users: a query id's password as PBKDF2-HMAC-SHA256 (hex salt of 16
// bytes, hex hash of 32, its rounds), or for rows of earlier versions
// (iterations 0) one SHA-1 of salt, newline and password, replaced by the
// slow hash at the next right password; the wrong tries in a row brought
// without a device token and the time (seconds since the epoch) their wait
// ends; the wrong tries since the last verification and the time of the last.
// tor_devices: the device tokens verifications gave, as their SHA-256, with
// the wrong tries brought with each and the end of their wait.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS tor_users(
  query_id TEXT PRIMARY KEY,
  pwd_salt TEXT NOT NULL,
  pwd_hash TEXT NOT NULL,
  failures INTEGER NOT NULL DEFAULT 0,
  iterations INTEGER NOT NULL DEFAULT 0,
  locked_until INTEGER NOT NULL DEFAULT 0,
  missed INTEGER NOT NULL DEFAULT 0,
  missed_at INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tor_devices(
  token_hash TEXT PRIMARY KEY,
  query_id TEXT NOT NULL,
  created INTEGER NOT NULL,
  failures INTEGER NOT NULL DEFAULT 0,
  blocked_until INTEGER NOT NULL DEFAULT 0);
)SQL";

// The columns later versions added to a table made by an earlier one.
bool UpgradeSchema(sqlite::Database& db) {
    if (!db.Exec(kSchema))
        return false;
    std::set<std::string> have;
    auto q = db.Prepare("PRAGMA table_info(tor_users)");
    while (q && q.Step() == sqlite::StepResult::Row)
        have.insert(q.GetText(1));
    q = sqlite::Statement();
    if (!have.count("iterations") && !db.Exec("ALTER TABLE tor_users ADD COLUMN iterations INTEGER NOT NULL DEFAULT 0"))
        return false;
    for (const char* column : {"locked_until", "missed", "missed_at"})
        if (!have.count(column) &&
            !db.Exec(std::string("ALTER TABLE tor_users ADD COLUMN ") + column + " INTEGER NOT NULL DEFAULT 0"))
            return false;
    return true;
}

std::string LegacyDigest(const std::string& salt, const std::string& password) {
    return crypto::HexLower(crypto::Sha1(salt + "\n" + password));
}

bool FromHex(const std::string& hex, std::string& out) {
    auto nibble = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    if (hex.size() % 2)
        return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

// PBKDF2-HMAC-SHA256 of the password over the salt's bytes, in hex.
std::string SlowHash(const std::string& password, const std::string& saltHex, int iterations) {
    std::string salt;
    if (iterations <= 0 || !FromHex(saltHex, salt))
        return {};
    std::string out = crypto::PasswordHash(password, salt, static_cast<unsigned>(iterations), kHashBytes);
    std::string hex = crypto::HexLower(out.data(), out.size());
    ::explicit_bzero(out.data(), out.size());
    return hex;
}

bool SameText(const std::string& a, const std::string& b) { return !a.empty() && crypto::SameBytes(a, b); }

std::string RandomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    if (!crypto::RandomBytes(raw.data(), raw.size()))
        return {};
    return crypto::HexLower(raw.data(), raw.size());
}

bool Printable(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

std::vector<std::string> SplitCodes(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty())
            out.push_back(part);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

// What the server knows of one connection.
struct Conn {
    bool hello = false;
    int failedTries = 0;                        // wrong verifications of this connection
    std::map<std::string, std::string> tokens;  // verified query id -> its message-stream token
    std::map<std::string, std::vector<QueryItem>> tickets;
};

std::string TokenHash(const std::string& token) {
    return crypto::HexLower(crypto::Sha256(token));
}

// The outcome of a password check; `lockLeft` the seconds a wait still lasts
// and `cause` whose wrong tries made it ("id", "device"); for a right
// password the wrong tries since the last verification and the time of the
// last, and a new device token.
struct CheckResult {
    int status = kServerError;
    std::int64_t lockLeft = 0;
    std::string cause;
    std::int64_t missed = 0, missedAt = 0;
    std::string device;
};

qvmsg::Frame ItemsFrame(const std::string& handle, int status, const std::vector<QueryItem>& items) {
    qvmsg::Frame f{'t', {handle, std::to_string(status), std::to_string(items.size())}};
    for (const auto& i : items) {
        int count = i.recordLength > 0 ? static_cast<int>(i.records.size() / static_cast<std::size_t>(i.recordLength)) : 0;
        f.fields.push_back(i.code);
        f.fields.push_back(std::to_string(i.header.size()));
        f.fields.push_back(std::to_string(i.recordLength));
        f.fields.push_back(std::to_string(count));
        f.fields.push_back(std::to_string(i.balanceDate));
        f.fields.push_back(i.header + i.records);
    }
    return f;
}

} // namespace

struct QueryServer::Impl {
    QueryOptions options;
    std::unique_ptr<FrameServer> server;
    std::atomic<bool> running{false};
    std::mutex mu;  // conns and fault
    std::map<FrameServer::ConnId, Conn> conns;
    QueryFault fault = QueryFault::None;
    std::once_flag schemaOnce;
    bool schemaOk = false;

    // The wrong tries brought from each peer address without a device token
    // and the end of their wait (seconds), in memory only.
    struct Source {
        std::int64_t failures = 0;
        std::int64_t blockedUntil = 0;
    };
    static constexpr std::size_t kMaxSources = 4096;
    std::mutex sourceMu;
    std::map<std::string, Source> sources;

    std::int64_t Now() const {
        return options.clock ? options.clock() : static_cast<std::int64_t>(std::time(nullptr));
    }

    bool Schema() {
        std::call_once(schemaOnce, [this] {
            schemaOk = options.books->WithDatabase([](sqlite::Database& db) { return UpgradeSchema(db); });
        });
        return schemaOk;
    }

    // The wait after the n-th wrong try in a row: none for the first, then
    // doubling from waitSeconds, at most maxWaitSeconds.
    std::int64_t WaitAfter(std::int64_t n) const {
        if (n < 2)
            return 0;
        std::int64_t w = std::max(1, options.waitSeconds);
        const std::int64_t cap = std::max(1, options.maxWaitSeconds);
        for (std::int64_t i = 2; i < n && w < cap; ++i)
            w *= 2;
        return std::min(w, cap);
    }

    // Checks the password of `id`. A try inside a wait is answered kLocked with
    // the seconds left and its cause, not checked and not counted. A try that
    // brings a valid device token of the id waits only for that token's own
    // wrong tries; its right password leaves the id's count as others made it.
    // `renew`: a right password gets a new device token in place of the one
    // brought.
    // `address`: the peer's; without a valid device token the address's own
    // wait (cause "address", told when the id has none) holds too, from the wrong passwords it brought,
    // whatever their id; a right password ends its count.
    CheckResult Check(const std::string& id, const std::string& password, const std::string& device = {},
                      bool renew = false, const std::string& address = {}) {
        CheckResult r;
        if (id.empty() || id.size() > kMaxId || password.size() > kMaxPassword || device.size() > 128) {
            r.status = kBadInput;
            return r;
        }
        if (!Schema())
            return r;
        const std::int64_t now = Now();
        const std::string deviceHash = device.empty() ? std::string() : TokenHash(device);
        bool trusted = false;
        bool addressWaits = false;
        options.books->WithDatabase([&](sqlite::Database& db) {
            std::int64_t deviceFailures = 0;
            if (!deviceHash.empty()) {
                auto d = db.Prepare("SELECT failures, blocked_until FROM tor_devices WHERE token_hash = ? AND query_id = ?");
                if (d && d.BindAll(deviceHash, id) && d.Step() == sqlite::StepResult::Row) {
                    trusted = true;
                    deviceFailures = d.GetInt64(0);
                    if (d.GetInt64(1) > now) {
                        r.status = kLocked;
                        r.lockLeft = d.GetInt64(1) - now;
                        r.cause = "device";
                        return true;
                    }
                }
            }
            // the address's wait, told when the id has none of its own
            auto addressWait = [&] {
                if (trusted || address.empty())
                    return false;
                std::lock_guard<std::mutex> lock(sourceMu);
                auto it = sources.find(address);
                if (it == sources.end() || it->second.blockedUntil <= now)
                    return false;
                r.status = kLocked;
                r.lockLeft = it->second.blockedUntil - now;
                r.cause = "address";
                addressWaits = true;
                return true;
            };
            auto q = db.Prepare(
                "SELECT pwd_salt, pwd_hash, failures, iterations, locked_until FROM tor_users WHERE query_id = ?");
            if (!q || !q.BindAll(id))
                return false;
            if (q.Step() != sqlite::StepResult::Row) {
                if (addressWait())
                    return true;
                r.status = kUnknown;
                return true;
            }
            const std::string salt = q.GetText(0), hash = q.GetText(1);
            const std::int64_t failures = q.GetInt64(2);
            const int iterations = q.GetInt(3);
            const std::int64_t lockedUntil = q.GetInt64(4);
            q = sqlite::Statement();
            if (!trusted && lockedUntil > now) {
                r.status = kLocked;
                r.lockLeft = lockedUntil - now;
                r.cause = "id";
                return true;
            }
            if (addressWait())
                return true;
            const bool right = iterations > 0 ? SameText(SlowHash(password, salt, iterations), hash)
                                              : SameText(LegacyDigest(salt, password), hash);
            if (!right) {
                r.status = kWrong;
                if (!trusted && !db.Execute("UPDATE tor_users SET missed = missed + 1, missed_at = ? WHERE query_id = ?",
                                            static_cast<long long>(now), id))
                    return false;
                if (trusted)
                    return db.Execute("UPDATE tor_devices SET failures = ?, blocked_until = ? WHERE token_hash = ?",
                                      static_cast<long long>(deviceFailures + 1),
                                      static_cast<long long>(now + WaitAfter(deviceFailures + 1)), deviceHash);
                const std::int64_t n = failures + 1;
                const std::int64_t wait = WaitAfter(n);
                return db.Execute("UPDATE tor_users SET failures = ?, locked_until = ? WHERE query_id = ?",
                                  static_cast<long long>(n), static_cast<long long>(wait ? now + wait : 0), id);
            }
            r.status = kOk;
            {
                auto m = db.Prepare("SELECT missed, missed_at FROM tor_users WHERE query_id = ?");
                if (m && m.BindAll(id) && m.Step() == sqlite::StepResult::Row) {
                    r.missed = m.GetInt64(0);
                    r.missedAt = m.GetInt64(1);
                }
            }
            if (!db.Execute(trusted ? "UPDATE tor_users SET missed = 0, missed_at = 0 WHERE query_id = ?"
                                    : "UPDATE tor_users SET failures = 0, locked_until = 0, missed = 0, missed_at = 0 "
                                      "WHERE query_id = ?",
                            id))
                return false;
            if (trusted && !db.Execute("UPDATE tor_devices SET failures = 0, blocked_until = 0 WHERE token_hash = ?",
                                       deviceHash))
                return false;
            if (renew)
                r.device = IssueDevice(db, id, trusted ? deviceHash : std::string(), now);
            if (iterations <= 0)  // a row of an earlier version: kept as the slow hash from now on
                return StoreHash(db, id, password);
            return true;
        });
        if (!trusted && !address.empty() && !addressWaits) {
            if (r.status == kWrong)
                AddressFailed(address, now);
            else if (r.status == kOk) {
                std::lock_guard<std::mutex> lock(sourceMu);
                sources.erase(address);
            }
        }
        return r;
    }

    // One more wrong try from `address`; the table keeps at most kMaxSources
    // addresses, those whose wait has ended going first.
    void AddressFailed(const std::string& address, std::int64_t now) {
        std::lock_guard<std::mutex> lock(sourceMu);
        if (sources.size() >= kMaxSources && !sources.count(address)) {
            for (auto it = sources.begin(); it != sources.end();)
                it = it->second.blockedUntil <= now ? sources.erase(it) : std::next(it);
            if (sources.size() >= kMaxSources)
                sources.erase(sources.begin());
        }
        Source& src = sources[address];
        ++src.failures;
        const std::int64_t wait = WaitAfter(src.failures);
        src.blockedUntil = wait ? now + wait : 0;
    }

    // A new device token of the id in place of `oldHash` (may be empty); the
    // id's oldest go beyond maxDevices.
    std::string IssueDevice(sqlite::Database& db, const std::string& id, const std::string& oldHash, std::int64_t now) {
        std::string token = RandomHex(32);
        if (token.empty())
            return {};
        if (!oldHash.empty())
            db.Execute("DELETE FROM tor_devices WHERE token_hash = ?", oldHash);
        if (!db.Execute("INSERT INTO tor_devices(token_hash, query_id, created) VALUES(?, ?, ?)", TokenHash(token), id,
                        static_cast<long long>(now)))
            return {};
        db.Execute("DELETE FROM tor_devices WHERE query_id = ? AND token_hash NOT IN (SELECT token_hash FROM "
                   "tor_devices WHERE query_id = ? ORDER BY created DESC, rowid DESC LIMIT ?)",
                   id, id, std::max(1, options.maxDevices));
        return token;
    }

    // A new salt and slow hash of the password; the count and lock cleared.
    bool StoreHash(sqlite::Database& db, const std::string& id, const std::string& password) {
        std::string salt = RandomHex(kSaltBytes);
        const int iterations = std::max(1, options.hashIterations);
        std::string hash = SlowHash(password, salt, iterations);
        if (salt.empty() || hash.empty())
            return false;
        return db.Execute("INSERT OR REPLACE INTO tor_users(query_id, pwd_salt, pwd_hash, failures, iterations, "
                          "locked_until) VALUES(?, ?, ?, 0, ?, 0)",
                          id, salt, hash, iterations);
    }

    bool SetPassword(const std::string& id, const std::string& password) {
        if (!Schema())
            return false;
        return options.books->WithDatabase([&](sqlite::Database& db) { return StoreHash(db, id, password); });
    }

    // How long a connection's answer to its n-th wrong try waits: doubling
    // from the first delay, up to the longest.
    int FailDelay(int n) const {
        long long ms = std::max(0, options.failDelayMs);
        for (int i = 1; i < n && ms < options.maxFailDelayMs; ++i)
            ms *= 2;
        return static_cast<int>(std::min<long long>(ms, std::max(0, options.maxFailDelayMs)));
    }

    QueryFault TakeFault() {
        std::lock_guard<std::mutex> lock(mu);
        QueryFault f = fault;
        fault = QueryFault::None;
        return f;
    }

    // Sends a query answer, or the fault a test asked for.
    void SendAnswer(FrameServer::ConnId c, const qvmsg::Frame& f) {
        switch (TakeFault()) {
        case QueryFault::CloseMidAnswer: {
            std::string bytes = qvmsg::EncodeFrame(f);
            server->SendBytes(c, std::string_view(bytes).substr(0, bytes.size() / 2));
            server->Close(c, true);
            return;
        }
        case QueryFault::Garbage:
            // a whole frame whose one field claims more bytes than the frame has
            server->SendBytes(c, std::string("\x10\x00\x00\x00", 4) + "t" + std::string("\xff\xff\xff\xff", 4) +
                                     "garbage0000");
            return;
        case QueryFault::AnnounceFirst:  // not a fault of a plain answer
        case QueryFault::None:
            server->Send(c, f);
            return;
        }
    }

    // Takes the fault a test asked for only when it is `which`.
    bool TakeFaultIf(QueryFault which) {
        std::lock_guard<std::mutex> lock(mu);
        if (fault != which)
            return false;
        fault = QueryFault::None;
        return true;
    }

    // Sends an answer to a password check: at once when it was right, after
    // the connection's growing delay when it was not.
    void AnswerCheck(FrameServer::ConnId cid, const CheckResult& r, qvmsg::Frame answer) {
        if (r.status == kOk || r.status == kBadInput || r.status == kServerError) {
            server->Send(cid, answer);
            return;
        }
        int n = 0;
        {
            std::lock_guard<std::mutex> lock(mu);
            n = ++conns[cid].failedTries;
        }
        auto shared = std::make_shared<qvmsg::Frame>(std::move(answer));
        server->Defer(cid, FailDelay(n), [this, cid, shared] { server->Send(cid, *shared); });
    }

    void OnFrame(FrameServer::ConnId cid, const qvmsg::Frame& f) {
        bool hello;
        {
            std::lock_guard<std::mutex> lock(mu);
            hello = conns[cid].hello;
        }
        if (!hello) {
            if (f.op != 'H') {
                server->Close(cid);
                return;
            }
            if (f.Field(0) != options.path) {
                server->Send(cid, qvmsg::Frame{'S', {"202", "no such service"}});
                server->Close(cid, true);
                return;
            }
            {
                std::lock_guard<std::mutex> lock(mu);
                conns[cid].hello = true;
            }
            server->SetGreeted(cid);
            server->Send(cid, qvmsg::Frame{'S', {"100", "ok"}});
            return;
        }
        Handle(cid, f);
    }

    void OnClosed(FrameServer::ConnId cid) {
        std::map<std::string, std::string> tokens;
        {
            std::lock_guard<std::mutex> lock(mu);
            auto it = conns.find(cid);
            if (it == conns.end())
                return;
            tokens.swap(it->second.tokens);
            conns.erase(it);
        }
        // the streams this connection's verifications opened end with it
        if (options.notices)
            for (const auto& [id, token] : tokens)
                options.notices->RevokeToken(token);
    }

    bool Verified(FrameServer::ConnId cid, const std::string& id) {
        std::lock_guard<std::mutex> lock(mu);
        auto it = conns.find(cid);
        return it != conns.end() && it->second.tokens.count(id) != 0;
    }

    // Whether this connection verified a query id of `login` (with `login`
    // empty: any query id).
    bool VerifiedLogin(FrameServer::ConnId cid, const std::string& login) {
        std::vector<std::string> ids;
        {
            std::lock_guard<std::mutex> lock(mu);
            auto it = conns.find(cid);
            if (it == conns.end())
                return false;
            for (const auto& [id, token] : it->second.tokens)
                ids.push_back(id);
        }
        if (login.empty())
            return !ids.empty();
        for (const auto& id : ids)
            if (auto acct = options.books->FindAccount(id); acct && acct->loginId == login)
                return true;
        return false;
    }

    void Handle(FrameServer::ConnId cid, const qvmsg::Frame& f) {
        const std::string& handle = f.Field(0);
        switch (f.op) {
        case 'V': {  // handle, user, branch, query id, login name, password
            // answer: handle, status, message, query id, the token of the id's
            // message streams (status 6), the seconds a lock lasts (status 9)
            const std::string& id = f.Field(3);
            CheckResult r = Check(id, f.Field(5), f.Field(6), true, server->PeerAddress(cid));
            std::string token;
            if (r.status == kOk) {
                server->SetLoggedIn(cid);  // a right password proves the connection
                std::lock_guard<std::mutex> lock(mu);
                auto& tokens = conns[cid].tokens;
                auto it = tokens.find(id);
                if (it == tokens.end())
                    it = tokens.emplace(id, options.notices ? options.notices->IssueToken(id) : std::string()).first;
                token = it->second;
            }
            // then the new device token, the wrong tries since the last
            // verification and the time of the last (status 6), or the
            // wait's cause (status 9)
            qvmsg::Frame answer{'v', {handle, std::to_string(r.status), "", id.substr(0, kMaxId), token,
                                      r.status == kLocked ? std::to_string(r.lockLeft) : std::string()}};
            if (r.status == kOk)
                answer.fields.insert(answer.fields.end(),
                                     {r.device, std::to_string(r.missed), std::to_string(r.missedAt)});
            else if (r.status == kLocked)
                answer.fields.insert(answer.fields.end(), {"", "", "", r.cause});
            AnswerCheck(cid, r, std::move(answer));
            return;
        }
        case 'P': {  // handle, user, branch, query id, old, new, device token
            const std::string& id = f.Field(3);
            const std::string& fresh = f.Field(5);
            CheckResult r = Check(id, f.Field(4), f.Field(6), false, server->PeerAddress(cid));
            if (r.status == kOk) {
                if (fresh.size() < 4 || fresh.size() > kMaxPassword || !Printable(fresh) || fresh == f.Field(4))
                    r.status = kBadInput;
                else if (!SetPassword(id, fresh))
                    r.status = kServerError;
            }
            // answer: handle, status, the seconds a wait lasts and its cause
            AnswerCheck(cid, r,
                        qvmsg::Frame{'p', {handle, std::to_string(r.status),
                                           r.status == kLocked ? std::to_string(r.lockLeft) : std::string(),
                                           r.status == kLocked ? r.cause : std::string()}});
            return;
        }
        case 'T': {  // handle, user, branch, query id, codes, re-query, asynchronous
            const std::string& id = f.Field(3);
            bool async = f.Field(6) == "1";
            if (!Verified(cid, id)) {
                if (async)
                    server->Send(cid, qvmsg::Frame{'a', {handle, std::to_string(kLocked), ""}});
                else
                    SendAnswer(cid, qvmsg::Frame{'t', {handle, std::to_string(kLocked), "0"}});
                return;
            }
            auto items = BuildQueryItems(*options.books, id, SplitCodes(f.Field(4)));
            if (!async) {
                SendAnswer(cid, ItemsFrame(handle, kOk, items));
                return;
            }
            std::string ticket = RandomHex(8);
            if (!options.notices || ticket.size() != 16) {
                server->Send(cid, qvmsg::Frame{'a', {handle, std::to_string(kServerError), ""}});
                return;
            }
            {
                std::lock_guard<std::mutex> lock(mu);
                auto& tickets = conns[cid].tickets;
                if (tickets.size() >= 64)
                    tickets.erase(tickets.begin());  // answers never fetched do not pile up
                tickets[ticket] = std::move(items);
            }
            if (TakeFaultIf(QueryFault::AnnounceFirst)) {
                // the announcement travels on another connection and may
                // reach the program first; here it is made to
                options.notices->Push("TQ", id, "12" + ticket);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                server->Send(cid, qvmsg::Frame{'a', {handle, "0", ticket}});
                return;
            }
            server->Send(cid, qvmsg::Frame{'a', {handle, "0", ticket}});
            options.notices->Push("TQ", id, "12" + ticket);
            return;
        }
        case 'G': {  // handle, ticket
            std::vector<QueryItem> items;
            bool found = false;
            {
                std::lock_guard<std::mutex> lock(mu);
                auto& tickets = conns[cid].tickets;
                auto it = tickets.find(f.Field(1));
                if (it != tickets.end()) {
                    items = std::move(it->second);
                    tickets.erase(it);
                    found = true;
                }
            }
            SendAnswer(cid, found ? ItemsFrame(handle, kOk, items)
                                  : qvmsg::Frame{'t', {handle, std::to_string(kServerError), "0"}});
            return;
        }
        case 'O': {  // user, branch, query id, login name, page
            const std::string& id = f.Field(2);
            int page = 0;
            if (!Verified(cid, id) || options.pageBase.empty() || !qvmsg::ParseInt(f.Field(4), page) || page < 0) {
                server->Send(cid, qvmsg::Frame{'o', {std::to_string(kLocked), ""}});
                return;
            }
            server->Send(cid, qvmsg::Frame{'o', {"6", options.pageBase + "?page=" + std::to_string(page) + "&id=" + id}});
            return;
        }
        case 'A': {  // user name, account
            // Nothing of a login's accounts before this connection verified
            // one of its query ids.
            const std::string& user = f.Field(0);
            if (user.empty() || !VerifiedLogin(cid, user)) {
                server->Send(cid, qvmsg::Frame{'s', {std::to_string(kNotVerified)}});
                return;
            }
            auto acct = options.books->FindAccount(f.Field(1));
            if (!acct || acct->loginId != user) {
                server->Send(cid, qvmsg::Frame{'s', {std::to_string(kLocked)}});
                return;
            }
            qvmsg::Frame out{'s', {"6"}};
            for (const auto& a : options.books->Accounts(user))
                out.fields.push_back(a.accountId);
            server->Send(cid, out);
            return;
        }
        case 'U': {  // account, type
            // Known only among the accounts of a login this connection
            // verified: whether any other account exists is not told.
            if (!VerifiedLogin(cid, std::string())) {
                server->Send(cid, qvmsg::Frame{'u', {std::to_string(kNotVerified)}});
                return;
            }
            auto acct = options.books->FindAccount(f.Field(0));
            bool known = acct && VerifiedLogin(cid, acct->loginId);
            server->Send(cid, qvmsg::Frame{'u', {std::to_string(known ? kOk : kUnknown)}});
            return;
        }
        default:
            server->Send(cid, qvmsg::Frame{'E', {"unknown operation"}});
        }
    }
};

QueryServer::QueryServer(QueryOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    Impl* impl = impl_.get();
    impl_->server = std::make_unique<FrameServer>(
        impl_->options.limits, [impl](FrameServer::ConnId c, const qvmsg::Frame& f) { impl->OnFrame(c, f); },
        [impl](FrameServer::ConnId c) { impl->OnClosed(c); },
        qvmsg::EncodeFrame('S', {"203", "too many connections"}));
}

QueryServer::~QueryServer() { Stop(); }

bool QueryServer::Start(std::string* error) {
    if (impl_->running)
        return true;
    if (!impl_->options.books) {
        if (error)
            *error = "no books";
        return false;
    }
    if (!impl_->server->Start(impl_->options.port, error))
        return false;
    impl_->running = true;
    return true;
}

void QueryServer::Stop() {
    if (!impl_->running.exchange(false))
        return;
    impl_->server->Stop();
}

int QueryServer::Port() const { return impl_->server->Port(); }

std::string QueryServer::Host() const { return "127.0.0.1:" + std::to_string(Port()); }

bool QueryServer::SetQueryPassword(const std::string& queryId, const std::string& password) {
    if (!impl_->options.books || queryId.empty() || queryId.size() > kMaxId || password.size() > kMaxPassword ||
        !impl_->options.books->FindAccount(queryId))
        return false;
    return impl_->SetPassword(queryId, password);
}

bool QueryServer::HasQueryPassword(const std::string& queryId) {
    bool found = false;
    if (!impl_->Schema())
        return false;
    impl_->options.books->WithDatabase([&](sqlite::Database& db) {
        auto q = db.Prepare("SELECT 1 FROM tor_users WHERE query_id = ?");
        found = q && q.BindAll(queryId) && q.Step() == sqlite::StepResult::Row;
        return true;
    });
    return found;
}

std::int64_t QueryServer::LockLeft(const std::string& queryId) {
    std::int64_t left = 0;
    if (!impl_->Schema())
        return 0;
    const std::int64_t now = impl_->Now();
    impl_->options.books->WithDatabase([&](sqlite::Database& db) {
        auto q = db.Prepare("SELECT locked_until FROM tor_users WHERE query_id = ?");
        if (q && q.BindAll(queryId) && q.Step() == sqlite::StepResult::Row)
            left = std::max<std::int64_t>(0, q.GetInt64(0) - now);
        return true;
    });
    return left;
}

bool QueryServer::IsLocked(const std::string& queryId) { return LockLeft(queryId) > 0; }

bool QueryServer::ClearFailures(const std::string& queryId) {
    if (!impl_->Schema())
        return false;
    {
        std::lock_guard<std::mutex> lock(impl_->sourceMu);
        impl_->sources.clear();
    }
    return impl_->options.books->WithDatabase([&](sqlite::Database& db) {
        return db.Execute("UPDATE tor_users SET failures = 0, locked_until = 0 WHERE query_id = ?", queryId);
    });
}

int QueryServer::Connections() const { return impl_->server->Count(); }

void QueryServer::SetFault(QueryFault fault) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->fault = fault;
}

} // namespace sim
