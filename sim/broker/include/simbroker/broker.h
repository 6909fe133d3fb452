#pragma once
// The simulated broker: serves the trading-service protocol over HTTP on
// 127.0.0.1 (form-encoded POSTs, "M1" bodies, gzip and XML answers) from its
// SQLite books. It shares its settings with the trading-service library: the
// secrets file of the home folder (created with fresh values when missing)
// and the set-up text it hands out (SetupXml).
#include "simbroker/page.h"
#include "simbroker/webtradebook.h"
#include "tshld/razsecrets.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace market {
class Clock;
}

namespace sim {

using market::Clock;   // market/exchangetime.h
class Exchange;

// The broker's branches, one per market: a login by account number names
// the branch of the account's market ("9800-9800001") or the number alone.
struct BrokerBranch {
    const char* code;
    const char* name;
    const char* market;  // "S" or "F"
};
inline constexpr BrokerBranch kBrokerBranches[] = {
    {"9800", "台北分公司", "S"},
    {"F900", "期貨部", "F"},
};
// The owner login of a login by account number ("branch-account" or the
// account alone) and the account; false when no such account is kept at
// that branch.
class BrokerStore;
bool ResolveAccountLogin(BrokerStore& store, const std::string& text, std::string* loginId, std::string* account);

struct BrokerOptions {
    std::string dbPath = ":memory:";  // the books
    std::string secretsPath;          // default: the home folder's secrets file
    bool gzipAnswers = true;          // when the request accepts gzip
    bool encryptAnswers = true;       // "M1" answers to "M1" requests
    std::uint16_t port = 0;           // 0: chosen by the system
    int tokenWindowSeconds = 600;     // accepted clock difference of t0
    // The market orders match against (see SimBroker): the simulated
    // exchange and the clock of its quotes. Without an exchange the broker
    // runs one of its own (the quote service's default seed); without a
    // clock it takes the machine's. Both outlive the broker.
    const Exchange* exchange = nullptr;
    const Clock* clock = nullptr;
    // How often working orders are matched as the market moves; 0: only
    // before each page and by MatchOrders.
    int matchPeriodMs = 500;
    // Web trading: the customer enters orders on the broker's web trade
    // pages (SimBroker::SetWebTrading).
    bool webTrading = false;
};

// Faults a test can make a page answer with.
enum class BrokerFault {
    None,
    Http500,        // status 500
    Delay,          // answer after `delayMs`
    TruncatedGzip,  // gzip body cut short
    BadKeyHeader,   // "X-Vexo-EncKey" without its hyphen
    WrongKey,       // enciphered under another key than the header names
    NoResultRoot,   // well-formed XML whose root is not Result
    Malformed,      // not well-formed XML
    AnswerLost,     // the page runs (an order is booked) but the connection closes without an answer
};

struct BrokerFaultSpec {
    BrokerFault kind = BrokerFault::None;
    int delayMs = 0;
};

// A futures or options contract an exchange lists, as the broker's futures
// books take it.
struct FuturesContract {
    std::string commId;          // the trade id orders name ("TXFL6", "TXO23500L6")
    std::string name;
    std::string longName;        // empty: the name
    std::string productType;     // "0" futures, "1" options
    std::string currency;        // empty: "TWD"
    std::int64_t refPrice = 0;   // units of 1/kPriceScale
    std::int64_t multiplier = 1; // currency units per point
    std::int64_t marginCents = 0;  // initial margin per contract (futures; short options)
    std::int64_t keepCents = 0;    // maintenance margin per contract
};

// What a listing of contracts did.
struct FuturesListing {
    bool ok = false;                   // the rows were examined and the good ones stored
    std::size_t added = 0;             // contracts the books did not know
    std::size_t changed = 0;           // known contracts whose names, price or margins changed
    std::vector<std::string> refused;  // ids of the rows refused ("#n" for the n-th row without an id)
};

// Stock orders match against the exchange's market at its clock: a new
// order in continuous trading takes the book levels the exchange shows then,
// at or better than its limit (a market order any level), and what is left
// works on, filling at its limit as the market trades at or through it; the
// opening and closing auctions, the odd-lot calls and the after-hours calls
// fill at their own prices. An order entered outside its session (or a
// pre-order) waits for the next one the exchange's rules name (board lots
// after the close at the close price: the fixed-price session of the day;
// otherwise the next trading day's open) and is booked on that trade date;
// what a session leaves of an order expires at its end. Odd-lot orders are
// taken at a limit only. Orders and fills carry the exchange's time.
class SimBroker : public WebTradeBook {
public:
    explicit SimBroker(BrokerOptions options = {});
    ~SimBroker() override;
    SimBroker(const SimBroker&) = delete;
    SimBroker& operator=(const SimBroker&) = delete;

    bool Start(std::string* error = nullptr);
    void Stop();

    // Server prefixes for the set-up text ("http://127.0.0.1:<port>/ts/" and ".../hk/").
    std::string StockServer() const;
    std::string OverseasServer() const;
    // A TSInitData text for the library pointing at this broker. It names
    // the broker's home page (<ServicePage>) and whether it runs web trading
    // (<WebTrade>, 1 or 0).
    std::string SetupXml(int encrypt = 1, int httpTimeoutSeconds = 30) const;

    // Web trading on or off: while on, each login answer carries a fresh
    // web-trade token (BrokerStore::NewWebTradeToken) and the set-up text
    // tells the program to enter orders on the web trade pages.
    void SetWebTrading(bool on);
    bool WebTrading() const;
    // An overseas account's cash in one currency, in cents.
    bool SetOverseasBalance(const std::string& accountId, const std::string& currency, std::int64_t cents);
    // The web trade pages' orders and lists, matched and dated as the
    // trading service's order and query pages do.
    std::string PlaceWebStockOrder(const std::string& account, const std::string& side, const std::string& stockId,
                                   int lots, const std::string& price, std::string* why) override;
    std::vector<WebTradeRow> WebStockDay(const std::vector<std::string>& accounts, bool fills) override;

    BrokerStore& Store();
    // Sets one value of a login's session, as the login answer carries it
    // (the extra texts "Extra", "TradeExtra", "UserExtra" and the rest).
    bool SetLoginSessionValue(const std::string& loginId, const std::string& name, const std::string& value);

    // Lists contracts in the futures books, in one transaction, so that
    // orders on them are taken: a new id is added, a known one takes the
    // row's names, reference price and margins. Bad rows are refused and the
    // others listed; a row may not change a known contract's product type,
    // currency or multiplier. Listing the same rows again changes nothing.
    FuturesListing ListFuturesContracts(const std::vector<FuturesContract>& contracts);
    const RAZSecrets& Secrets() const;

    // Adds or replaces a page at run time (tests).
    void SetPage(const BrokerPageInfo& page);
    void SetFault(const std::string& page, BrokerFaultSpec fault);
    void ClearFaults();
    // Switches the answer encodings while running.
    void SetGzipAnswers(bool on);
    void SetEncryptAnswers(bool on);

    // The certificate authority whose customer certificates the sign check
    // accepts (PEM). Without one the sign check only sees that the four
    // certificate texts are there.
    void SetTrustedCA(const std::string& pem);
    // The order pages of every market take orders only signed with a customer
    // certificate (checked against the trusted authority when one is set);
    // an order without a good signature is refused (E65 unsigned, E62 bad
    // signature, E63 expired, E64 another authority) and not booked.
    void SetRequireSignedOrders(bool on);

    // Matches the working orders with the market as it stands now.
    void MatchOrders();

    std::size_t RequestCount() const;
    // The last request's decoded fields of a page (tests).
    std::map<std::string, std::string> LastParams(const std::string& page) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sim
