#pragma once
// The simulated message server: keeps message streams by (message id,
// message key) and pushes their rows to the channels of the message service
// over loopback TCP (the frames of qvnotice/msgwire.h).
//
// Streams it fills itself:
//   ("BN",   "ALL")      broker notices (PushNotice)
//   ("NEWS", "ALL")      news flashes (PushNews)
//   ("TS",   <account>)  the account's Taiwan stock order and fill messages,
//                        read from the simulated broker's books: one 128-byte
//                        record per order event (new, reduced or cancelled,
//                        price changed) and per fill
//   ("TF",   <account>)  the account's futures and options order and fill
//                        messages, likewise
//   (<branch>, <query id>) the same stock order and fill records as ("TS",
//                        <query id>), under the code of the broker's stock
//                        branch that keeps the account ("9800",
//                        kBrokerBranches): the stream the margin and
//                        inventory windows read their day's totals from
//   ("TQ",   <query id>) readiness texts of asynchronous account queries
//   ("TR",   <account>)  the account's order and fill reports for the trade
//                        windows: each order event and fill after the
//                        subscription as one message instance, the broker's
//                        fixed-width report text (type 03 Taiwan stock, 04
//                        futures and options; FormatStockReport,
//                        FormatFuturesReport); open to a connection that
//                        presented the report token of the account's trade
//                        login ('L' frame: login id, token; the broker's
//                        login answer gives it, BrokerStore::CheckReportToken
//                        checks it) or a token of a query id of the same
//                        login
// and any other stream a caller pushes to (Push), e.g. the account-query
// server's readiness texts.
#include "simnotice/frame_server.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sim {

class BrokerStore;

struct NoticeOptions {
    int port = 0;               // 0: chosen by the system
    std::string authKey;        // the key a channel must present; empty: any
    BrokerStore* books = nullptr;
    int pollMs = 200;           // how often the books are read for subscribed accounts
    // The account streams ("TS", "TF", "TQ", the stock branch's) of a query
    // id are refused to a connection until it presents a token of the id
    // ('K' frame: query id, token), which the account-query server gives the
    // connection that verified the id's password (IssueToken) and revokes
    // when that connection ends (RevokeToken): a subscription gets an error
    // and no rows, a query a failed answer (status 9).
    bool verifiedStreamsOnly = false;
    // Connections are served by one thread within these limits (a channel
    // over the cap gets status 201, "try again"). A channel counts as
    // verified once it presented the key (authKey) or a live token ('K',
    // 'L'); a hello alone, without a key to present, does not.
    ConnectionLimits limits = {256};
};

class NoticeServer {
public:
    explicit NoticeServer(NoticeOptions options = {});
    ~NoticeServer();
    NoticeServer(const NoticeServer&) = delete;
    NoticeServer& operator=(const NoticeServer&) = delete;

    bool Start(std::string* error = nullptr);
    void Stop();
    int Port() const;
    // The key a channel must present from now on (empty: any), for a key
    // known only after the start; channels already open keep their place.
    void SetAuthKey(const std::string& key);

    // Appends a row to a stream and pushes it to the subscribers; its
    // one-based sequence number (0 for an id over 8 or a key over 16
    // characters or an empty one).
    int Push(const std::string& msgId, const std::string& msgKey, const std::string& text);
    int PushNotice(const std::string& text);
    int PushNews(const std::string& text);
    // Sends an instance text of a stream to its subscribers.
    void SetInstance(const std::string& msgId, const std::string& msgKey, const std::string& text);
    // Starts a stream again (a new generation, no rows).
    void RestartStream(const std::string& msgId, const std::string& msgKey);
    // A token that opens the account streams of a query id to the
    // connections that present it, until it is revoked; subscriptions made
    // before it was presented get the stream's rows then. Empty when none
    // can be made.
    std::string IssueToken(const std::string& queryId);
    // Ends the account streams the token opened (their connections get an
    // error frame and no more rows).
    void RevokeToken(const std::string& token);
    // Whether a live token of the query id exists.
    bool IsAuthorised(const std::string& queryId) const;
    // Whether a connection holds the report streams of a trade login open by
    // its report token.
    bool HasReportLogin(const std::string& loginId) const;
    // Reads the books for every subscribed account now.
    void PollBooks();
    std::vector<std::string> Rows(const std::string& msgId, const std::string& msgKey);

    // Connections open now (logged in or not).
    int Connections() const;
    // Connections subscribed to a stream now.
    int Subscribers(const std::string& msgId, const std::string& msgKey) const;
    // Connections taken in since the start, closed ones included.
    std::uint64_t AcceptedConnections() const;
    // Tests: closes every connection once what is queued for it is written;
    // writes raw bytes to every connection.
    void DropConnections();
    void SendRaw(const std::string& bytes);
    // Tests: the next query answer stops half-way and its connection is closed.
    void CloseMidNextAnswer();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The 128-byte stream record of a Taiwan stock order event or fill.
struct StockEventRecord {
    std::string event;      // "01" new, "03" reduced, "04" cancelled, "06" price changed, "88" fill
    std::string account;
    std::string orderNo;
    std::string tradeType;  // the order's trade type ("0" cash, "1" odd lot, "2" margin, "5" periodic)
    std::string side;       // "B" or "S"
    std::string symbol;
    double price = 0;
    std::int64_t quantity = 0;   // trading units, shares for odd lots and periodic purchases
    std::int64_t quantity2 = 0;  // of a reduction what the order had before it; the order's filled total after a fill
    std::string time;       // "YYYYMMDD hhmmss"
    std::int64_t seq = 0;
    std::int64_t ordered = 0;    // the order's quantity in trading units (shares for odd lots)
};
std::string FormatStockRecord(const StockEventRecord& r);
// The report text (type 03) of a stock order event or fill: status 30 taken,
// 50 partly and 80 wholly filled, 97 cancelled, 98 cancelled after fills.
std::string FormatStockReport(const StockEventRecord& r);

// The 128-byte stream record of a futures or options order event or fill.
struct FuturesEventRecord {
    std::string event;      // "01" new, "03" reduced, "04" cancelled, "06" price changed, "88" fill
    bool option = false;
    std::string account;
    std::string orderNo;
    std::string side;       // "B" or "S"
    bool market = false;    // a market order
    std::string offset;     // "0" open, "1" close, else automatic
    std::string cond;       // "R", "I", "F"
    std::string symbol, symbol2, side2;
    double price = 0, price2 = 0;
    std::int64_t quantity = 0;   // contracts
    std::int64_t quantity2 = 0;  // of a reduction what the order had before it; the order's filled total after a fill
    std::string time;       // "YYYYMMDD hhmmss"
    std::int64_t seq = 0;
    std::int64_t ordered = 0;    // the order's contracts
};
std::string FormatFuturesRecord(const FuturesEventRecord& r);
// The report text (type 04) of a futures or options order event or fill.
std::string FormatFuturesReport(const FuturesEventRecord& r);

} // namespace sim
