#pragma once
// The simulated session server: users with salted password hashes, their
// rights, login items, user information and extra values, server groups,
// the trading date, update items and the HTML host, in one SQLite file; the
// session protocol (qvs/wire.h) over TCP on 127.0.0.1.
//
// Several servers may share one database file (a primary and its backups):
// a session token taken on one is honoured by the others, and a second login
// of a user ends the first session on whichever server holds it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace simsession {

struct Options {
    std::string dbPath = "session.db";
    int port = 0;                    // 0: any free port
    int iterations = 100000;         // PBKDF2-HMAC-SHA256 rounds for new passwords
    // Wrong passwords make the next tries wait, each source on its own: the
    // user, the connection that sent them, the peer address, and a device
    // token. After the n-th wrong password in a row (n >= 2) the wait is
    // failDelayMs * 2^(n-2), at most failDelayMaxMs (seconds, then minutes).
    // A try inside a wait is answered code 4 "too many wrong passwords <for
    // this user | on this connection | from this address | with this device>;
    // try again in N seconds" with "wait" (N) and "cause" (user, connection,
    // address, device); its password is not checked and it is not counted.
    // An operator's lock says "user locked".
    //
    // Each login gets a device token ("device"), kept here only as its
    // SHA-256, at most maxDevices a user; a login that brings a valid one of
    // its user waits only for that token's own wrong passwords and its
    // connection's, never for the user's or the address's, so others' wrong
    // passwords cannot keep the owner out. Its right password leaves the
    // user's count as others made it. A right password without a token ends
    // the user's and the address's counts. The answer of a login tells the
    // wrong passwords brought without a device token since the user's last
    // login ("missed", and "missed.at", seconds since 1970, of the last).
    int failDelayMs = 1000;
    int failDelayMaxMs = 5 * 60 * 1000;
    int maxDevices = 8;
    // Milliseconds since 1970 for the delays and locks (kept in the store
    // across restarts); empty: the system clock.
    std::function<std::int64_t()> clockMs;
    int heartbeatCheckMs = 1000;     // how often live sessions are checked against the store
    // Connections: at most maxConnections at a time, of which at most
    // maxPending not logged in, and of those at most maxPendingPerSource from
    // one address (the rest are kept for logged-in sessions); a new
    // connection beyond any of them takes the place of the oldest idle one
    // not logged in (from its own address when that address is at its cap),
    // or is closed at once when there is none. A connection not logged in
    // within loginTimeoutMs, or not logged in and with a request frame begun
    // frameTimeoutMs ago and not finished, or logged in and silent (no whole
    // request) for idleTimeoutMs, is closed; so is one whose request frame
    // would be longer than maxFrameBytes (maxPendingFrameBytes before it
    // logged in).
    int maxConnections = 64;
    int maxPending = 16;
    int maxPendingPerSource = 16;
    int loginTimeoutMs = 5000;
    int frameTimeoutMs = 5000;
    int idleTimeoutMs = 60000;
    int maxFrameBytes = 64 * 1024;
    int maxPendingFrameBytes = 8 * 1024;
    std::string name = "primary";    // for the log
};

struct Right {
    int kind = 0;  // 0 exchanges, 1 news, 2 applications
    std::string id, startDate, endDate;
    bool valid = true;
    std::string substitute, exchTitle, realExch;
    bool operator==(const Right&) const = default;
};

struct ServerGroup {
    std::string id, name, html, db, rt, pull;
    int port = 0;
    bool isDefault = false;
};

class Store {
public:
    explicit Store(const Options& options);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool Open(std::string* error);
    const std::string& LastError() const;

    bool AddUser(const std::string& userId, const std::string& password, const std::string& fullName);
    bool SetPassword(const std::string& userId, const std::string& password);
    // An operator's lock (no expiry); false also ends a lock by wrong passwords.
    bool SetLocked(const std::string& userId, bool locked);
    // Ends the count of wrong passwords and the delay or lock they made; an
    // operator's lock stays.
    bool ClearFailures(const std::string& userId);
    bool SetExpired(const std::string& userId, bool expired);
    bool AddRight(const std::string& userId, const Right& right);
    bool ClearRights(const std::string& userId);
    // The user's rights become `rights`, in their order; nothing is written
    // when the store holds them already.
    bool SetRights(const std::string& userId, const std::vector<Right>& rights);
    // Login items and user information (key may be empty); an empty user id
    // gives every user the value unless the user has one of its own.
    bool SetLoginItem(const std::string& userId, int item, const std::string& key, const std::string& value);
    bool SetUserInfo(const std::string& userId, int item, const std::string& key, const std::string& value);
    // As SetUserInfo, but keeps a value the store already has for that user,
    // item and key: for defaults that an operator may have changed.
    bool AddUserInfoDefault(const std::string& userId, int item, const std::string& key, const std::string& value);
    bool SetExtraValue(const std::string& userId, const std::string& key, const std::string& value);
    // As SetExtraValue when the user has no such value yet.
    bool AddExtraValueDefault(const std::string& userId, const std::string& key, const std::string& value);
    bool SetQueryInfo(const std::string& userId, const std::string& account, const std::string& userName, int type,
                      const std::string& accounts);
    // Account-query connections of the user (channel key, address, port) and
    // branch accounts (account text, branch number).
    bool AddQueryChannel(const std::string& userId, const std::string& key, const std::string& address, int port);
    bool AddQueryBranch(const std::string& userId, const std::string& account, int branch);
    // Removes the user's account-query information, channels and branches.
    bool ClearQueryInfo(const std::string& userId);
    bool AddServerGroup(const ServerGroup& group);
    bool SetSetting(const std::string& name, const std::string& value);
    std::string Setting(const std::string& name, const std::string& fallback = "");
    bool AddUpdateEntry(const std::string& item, const std::string& e0, const std::string& e1, const std::string& e2,
                        const std::string& e3);
    bool HasUser(const std::string& userId);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// The brokerage schedules every user gets unless the store holds other
// values (user information 24, keys "FeeRate" and "TaxRate"): a Taiwan
// broker's stock commission of 0.1425 % with a NT$20 minimum on listed, OTC
// and emerging stocks (deal codes 0 and 5), and the securities transaction
// tax on sells (deal 99, side N) of 0.3 %, 0.1 % for exchange-traded funds
// (codes starting "00") and warrants ("03").
extern const char* const kDefaultFeeRate;
extern const char* const kDefaultTaxRate;

// Fills an empty store with a server group, the trading date, the HTML host
// and the default user, whose password is read from (or, on first start,
// written to) `passwordFile` (mode 0600); adds the fee and tax schedules
// where the store has none. Returns the default user id.
std::string SeedDefaults(Store& store, const std::string& passwordFile, std::string* error);

// <home>/simsession/default-user.ini: "UserID=..." and "Password=..." lines.
std::string DefaultUserFile();
bool ReadDefaultUser(const std::string& file, std::string* userId, std::string* password);

class Server {
public:
    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool Start(std::string* error);
    // Stops listening and drops every connection at once (as a server that
    // went down): clients see their connection end.
    void Stop();
    int Port() const;
    std::string Address() const;  // "127.0.0.1:<port>"
    Store& GetStore();

    // Sends a notification (code, event type, text) to the live sessions of
    // the user on this server; returns how many were reached.
    int Push(const std::string& userId, int code, int eventType = 0, const std::string& text = "");
    // Ends the user's session (notification 1 reaches the client).
    int ForceLogout(const std::string& userId);
    int LiveSessions() const;
    // Protocol faults seen (malformed or oversized frames).
    int BadFrames() const;
    // Connections open now (logged in or not).
    int Connections() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace simsession
