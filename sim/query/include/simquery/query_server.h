#pragma once
// The simulated account-query server: answers the account-query service over
// loopback TCP (the frames of qvnotice/msgwire.h) from the simulated broker's
// own books, so that account queries and the trading library see the same
// orders, fills and positions.
//
// A query id is a customer's account id of the books. Its query password is
// kept as a salted slow hash (PBKDF2-HMAC-SHA256) in the books' database
// (table tor_users), with the count of wrong tries in a row and the end of
// the wait they made: after the n-th (n >= 2, from any connection) the id's
// next try waits waitSeconds * 2^(n-2), at most maxWaitSeconds. A try inside
// the wait is answered status 9 with the seconds left and the cause ("id"),
// its password not checked. The wait is kept in the books, so a restart does
// not end it; a right password after it ends the count. A connection's
// answers to its wrong tries come after a delay that doubles with each of
// them, and its next frames wait for it. The wrong passwords brought
// from one peer address without a device token make that address
// wait the same way (cause "address", kept in memory for at most 4096
// addresses); a right password from it ends its count.
//
// A right verification gives a device token (kept here as its SHA-256, at
// most maxDevices an id); a try that brings a valid one of its id waits only
// for that token's own wrong tries (cause "device"), never for the id's, so
// others' wrong tries cannot keep the owner out. A verification's answer
// tells the wrong tries brought without a token since the last one (count,
// time).
//
// A connection must verify an id before it queries it; the verification
// gives it a token that opens the id's account streams on the message
// server, revoked when the connection ends.
//
// Answer codes: "F011" inventory, "F022", "F030", "F031", "F040" stock
// summaries, "F023" margin details, "Q011" futures summary, "Q020" futures
// closed lots, "Q030" futures open interest, "Q050" its open lots, "Q040"
// the order and fill history as an HTML page. Other codes give no item.
//
// A login's account list (sales authorisation, 'A') and whether an account
// exists ('U') are told only to a connection that verified a query id of
// that login; before that the answer is status 11, not verified.
#include "simnotice/frame_server.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sim {

class BrokerStore;
class NoticeServer;

enum class QueryFault {
    None,
    CloseMidAnswer,  // half of the next query answer, then the connection is closed
    Garbage,         // bytes that are not a frame instead of the next query answer
    AnnounceFirst,   // the next asynchronous answer's ticket is announced before the answer is sent
};

struct QueryOptions {
    int port = 0;                     // 0: chosen by the system
    std::string path = "TDS";         // the service's name that a connection asks for
    BrokerStore* books = nullptr;     // required
    NoticeServer* notices = nullptr;  // readiness of asynchronous answers; without it they are refused
    std::string pageBase;             // service pages: pageBase + "?page=<n>&id=<query id>"; empty: none
    int waitSeconds = 1;              // the wait after the second wrong try in a row of an id,
    int maxWaitSeconds = 5 * 60;      // twice as long for each further one, up to this
    int maxDevices = 8;               // device tokens kept for each id
    int failDelayMs = 1000;           // the answer to a connection's first wrong try waits this long,
    int maxFailDelayMs = 8000;        // twice as long for each further one, up to this
    int hashIterations = 100000;      // PBKDF2 rounds of a password set (or upgraded) here
    // The time in seconds since the epoch; empty: the system clock.
    std::function<std::int64_t()> clock;
    // Connections are served by one thread within these limits (one over
    // the cap gets status 203 and is closed). A connection counts as
    // verified once it verified a query password.
    ConnectionLimits limits = {64};
};

class QueryServer {
public:
    explicit QueryServer(QueryOptions options);
    ~QueryServer();
    QueryServer(const QueryServer&) = delete;
    QueryServer& operator=(const QueryServer&) = delete;

    bool Start(std::string* error = nullptr);
    void Stop();
    int Port() const;
    // "127.0.0.1:<port>"
    std::string Host() const;

    // Sets a query id's password (the id must be an account of the books).
    bool SetQueryPassword(const std::string& queryId, const std::string& password);
    // Whether a password has been set for the query id.
    bool HasQueryPassword(const std::string& queryId);
    bool IsLocked(const std::string& queryId);
    // The seconds the query id's lock still lasts; 0 when it is not locked.
    std::int64_t LockLeft(const std::string& queryId);
    // Forgets the query id's wrong tries and ends its lock, and the
    // addresses' waits with it.
    bool ClearFailures(const std::string& queryId);
    // Connections open now (logged in or not).
    int Connections() const;
    void SetFault(QueryFault fault);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace sim
