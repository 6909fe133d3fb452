#pragma once
// The simulated account-query server: answers the account-query service over
// loopback TCP (the frames of qvnotice/msgwire.h) from the simulated broker's
// own books, so that account queries and the trading library see the same
// orders, fills and positions.
//
// A query id is a customer's account id of the books. Its query password is
// kept as a salted digest in the books' database (table tor_users), with a
// count of wrong tries: the fifth wrong try in a row locks the id. A
// connection must verify an id before it queries it.
//
// Answer codes: "F011" inventory, "F022", "F030", "F031", "F040" stock
// summaries, "F023" margin details, "Q011" futures summary, "Q020" futures
// closed lots, "Q030" futures open interest, "Q050" its open lots, "Q040"
// the order and fill history as an HTML page. Other codes give no item.
#include <memory>
#include <string>

namespace sim {

class BrokerStore;
class NoticeServer;

enum class QueryFault {
    None,
    CloseMidAnswer,  // half of the next query answer, then the connection is closed
    Garbage,         // bytes that are not a frame instead of the next query answer
};

struct QueryOptions {
    int port = 0;                     // 0: chosen by the system
    std::string path = "TDS";         // the service's name that a connection asks for
    BrokerStore* books = nullptr;     // required
    NoticeServer* notices = nullptr;  // readiness of asynchronous answers; without it they are refused
    std::string pageBase;             // service pages: pageBase + "?page=<n>&id=<query id>"; empty: none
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
    void SetFault(QueryFault fault);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace sim
