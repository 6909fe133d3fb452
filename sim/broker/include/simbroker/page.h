#pragma once
// Pages of the simulated broker. A page is one function in its own file under
// src/pages/, listed in the page table (src/pages/page_table.cpp):
//
//     BrokerAnswer PageCheck(BrokerCall& call);      // src/pages/check.cpp
//     {"check.aspx", false, PageCheck},              // the table
//
// The broker decodes the request (deciphering "M1" bodies), checks the
// credential block when the page asks for a login, calls the page, and
// encodes its answer (the edition's code page, "M1" when the request was
// enciphered, gzip when the request accepts it).
#include "simbroker/store.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct RAZSecrets;

namespace market {
class Clock;
}

namespace sim {

using market::Clock;   // market/exchangetime.h
class Exchange;

// The market the broker matches its orders against: the simulated exchange
// and the clock of its quotes, so that orders, fills and quotes tell one
// time (the exchange's, Taiwan time).
struct BrokerMarket {
    const Exchange* exchange = nullptr;
    const Clock* clock = nullptr;
};

// The market of the call running on this thread: set by the broker around
// each page and each round of matching; null outside them.
const BrokerMarket* CurrentMarket();

// Makes `market` the current market of this thread while it lives.
class MarketScope {
public:
    explicit MarketScope(const BrokerMarket* market);
    ~MarketScope();
    MarketScope(const MarketScope&) = delete;
    MarketScope& operator=(const MarketScope&) = delete;

private:
    const BrokerMarket* previous_;
};

struct BrokerCall {
    std::string page;                           // "eOrder.aspx"
    std::map<std::string, std::string> params;  // decoded fields (UTF-8)
    std::string loginId;                        // the authenticated login id (pages with a login)
    std::vector<std::string> loginIds;          // every login id of u0 (multi-account requests)
    std::string accountLogin;                   // a login by account number: that account (else empty)
    BrokerStore* store = nullptr;
    bool enciphered = false;                    // the request came enciphered
    std::string trustedCaPem;                   // the sign check's authority (PEM), may be empty
    const RAZSecrets* secrets = nullptr;        // the keys shared with the library
    int tokenWindowSeconds = 600;               // accepted clock difference of time stamps

    // A field's value, empty when absent.
    std::string Param(const std::string& name) const;
    bool Has(const std::string& name) const { return params.count(name) != 0; }
    // A secret field the library enciphered under the time stamp of field
    // `stampField` and the shared key suffix (as the credential block's s0),
    // deciphered into UTF-8 `plain`; false when a field is missing, the stamp
    // lies outside the token window or the text does not decipher.
    bool DecipherField(const std::string& field, const std::string& stampField, std::string& plain) const;
};

struct BrokerAnswer {
    int status = 200;
    std::string xml;  // UTF-8 answer text
};

using BrokerPageFn = BrokerAnswer (*)(BrokerCall& call);

struct BrokerPageInfo {
    const char* page;
    bool needsLogin;
    BrokerPageFn fn;
};

// The page table.
const BrokerPageInfo* BrokerPages(size_t* count);

// Helpers for pages.
std::string BrokerXmlEscape(const std::string& text);
// "<Result ServerTime='...'>" + inner + "</Result>"
std::string BrokerResult(const std::string& inner);
// "<Result ServerTime='...'><Error Code='..' Msg='..' /></Result>"
std::string BrokerError(const std::string& code, const std::string& message);
// The broker's clock in Taiwan time (the exchange's time zone, UTC+8): the
// current market's clock, or the machine's outside a market's call.
// Milliseconds since 1970 UTC, "YYYYMMDD hhmmss" and "YYYYMMDD".
std::int64_t BrokerNowMs();
std::string BrokerNow();
std::string BrokerToday();
// An instant as "YYYYMMDD hhmmss" in Taiwan time.
std::string BrokerTimeText(std::int64_t epochMs);

} // namespace sim
