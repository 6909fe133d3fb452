#pragma once
// The simulated broker's books: users, accounts, orders, fills and positions
// in SQLite. Every value goes in through bound parameters. Thread-safe.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sqlite {
class Database;
}

namespace sim {

struct BrokerAccount {
    std::string accountId;
    std::string loginId;
    std::string market;  // "S", "F" or "HK"
    std::string name;
};

// The certificate a login's accounts of one market sign with, as the
// login's account page names it: whether a certificate is required, the
// class id of the certificate component, its parameter, the signer (the
// customer's id or the certificate's serial) and key, a notice (HTML) to
// show, the text to sign after login and the sign mode, and a further text
// and value that go with the sign check.
struct BrokerCertificate {
    std::string market;  // "S", "F" or "HK"
    int require = 0;
    std::string classId, param, signer, signerKey, message, signText;
    int signMode = 0;
    std::string extra;
    int extraValue = 0;
};

// Prices in the books are fixed decimals: integers of a ten-thousandth of the
// currency unit (the smallest tick of every market the broker serves), so that
// what is booked is exactly what was sent.
constexpr int kPriceDecimals = 4;
constexpr std::int64_t kPriceScale = 10000;
// "17500", "65.5", "0.0125" to units; false for anything else (sign, exponent,
// more than four decimals, more than twelve integer digits, empty).
bool ParsePriceUnits(const std::string& text, std::int64_t& units);
// Units to the shortest decimal text ("65.5", "17500").
std::string PriceUnitsText(std::int64_t units);
// num / den rounded to the nearest integer, halves away from zero (den > 0).
std::int64_t RoundedQuotient(std::int64_t num, std::int64_t den);
// Units as a floating value, for wire formats that carry binary doubles.
inline double PriceValue(std::int64_t units) { return static_cast<double>(units) / kPriceScale; }
// A money amount in price units (a price in units times a count) to cents.
inline std::int64_t UnitsToCents(std::int64_t units) { return RoundedQuotient(units, kPriceScale / 100); }

struct BrokerOrder {
    std::int64_t id = 0;
    std::string orderNo;     // the broker's order number
    std::string accountId;
    std::string market;      // "S", "F", "HK"
    std::string symbol;
    std::string side;        // "B" or "S"
    std::string priceType;   // free text of the page ("L" limit, "M" market, ...)
    std::int64_t price = 0;  // units of 1/kPriceScale
    std::int64_t quantity = 0;
    std::int64_t matched = 0;
    std::int64_t cancelled = 0;
    std::string state;       // "NEW", "PARTIAL", "FILLED", "CANCELLED", "REJECTED"
    std::string tradeDate;   // YYYYMMDD
    std::string createTime;  // "YYYYMMDD hhmmss"
    std::string updateTime;
    std::string clientId;    // the host's own order id, when it sends one
};

struct BrokerFill {
    std::int64_t id = 0;
    std::int64_t orderId = 0;
    std::string accountId;
    std::string symbol;
    std::string side;
    std::int64_t price = 0;  // units of 1/kPriceScale
    std::int64_t quantity = 0;
    std::string time;        // "YYYYMMDD hhmmss"
};

struct BrokerPosition {
    std::string accountId;
    std::string market;
    std::string symbol;
    std::int64_t quantity = 0;  // signed: negative for a short position
    std::int64_t cost = 0;          // units of 1/kPriceScale times shares of the open position
    // Average price in units, rounded to the nearest unit.
    std::int64_t AveragePrice() const;
};

class BrokerStore {
public:
    BrokerStore();
    ~BrokerStore();
    BrokerStore(const BrokerStore&) = delete;
    BrokerStore& operator=(const BrokerStore&) = delete;

    // Opens (creating) the database and its tables; ":memory:" for a private
    // one. The file and its journals (-journal, -wal, -shm) are 0600.
    bool Open(const std::string& path, std::string* error = nullptr);

    // Users log in with a login id and a password (kept as a salted digest).
    bool AddUser(const std::string& loginId, const std::string& password, const std::string& name);
    bool CheckPassword(const std::string& loginId, const std::string& password);
    // Replaces a login's password (a fresh salt, the slow hash); false for
    // an unknown login.
    bool SetPassword(const std::string& loginId, const std::string& password);
    // Report tokens: a fresh one for each login answer of a login (16 random
    // bytes as hex), kept in memory for this run, the newest few per login.
    // The message server opens the order and fill reports of a login's
    // accounts to a connection that presents one of them, so the trade login
    // itself proves who may read them.
    static constexpr std::size_t kReportTokensPerLogin = 8;
    std::string NewReportToken(const std::string& loginId);
    bool CheckReportToken(const std::string& loginId, const std::string& token);
    // Web trading: while it is on, each login answer carries a fresh
    // web-trade token of the login (16 random bytes as hex, kept in memory
    // for this run, the newest few per login). The broker's web trade pages
    // take the customer's values only when they are signed with one of them.
    void SetWebTrading(bool on);
    bool WebTrading();
    std::string NewWebTradeToken(const std::string& loginId);
    std::vector<std::string> WebTradeTokens(const std::string& loginId);
    // Launch tokens: the broker's web login page hands the program a fresh
    // one after the customer proved the password on it (16 random bytes as
    // hex, kept in memory for this run, the newest few per login). The
    // trading service takes one of them in place of the login's password.
    std::string NewLaunchToken(const std::string& loginId);
    bool CheckLaunchToken(const std::string& loginId, const std::string& token);
    // The login's password or one of its launch tokens.
    bool CheckLoginSecret(const std::string& loginId, const std::string& secret);
    // Web function tickets: the address the broker gives the program for one
    // of its web functions (the fund, certificate and password pages) carries
    // a ticket that proves the customer to that page: 16 random bytes as hex,
    // for one login, one function and the account it acts for (may be
    // empty), taken once, valid for
    // kWebTicketSeconds, kept in memory for this run (the newest few per login).
    static constexpr int kWebTicketSeconds = 300;
    std::string NewWebTicket(const std::string& loginId, const std::string& function,
                             const std::string& account = {});
    // The login of a valid ticket of `function` (and the ticket's account);
    // the ticket is gone after the call. Empty for an unknown, used or stale
    // ticket or another function.
    std::string TakeWebTicket(const std::string& ticket, const std::string& function, std::string* account = nullptr);
    // The overseas web login: the broker's overseas-trading web page takes
    // the login of an account with the flag (the login answer names them).
    void SetWebLogin(const std::string& accountId, bool on);
    bool WebLogin(const std::string& accountId);
    bool HasUser(const std::string& loginId);
    std::string UserName(const std::string& loginId);
    bool AddAccount(const BrokerAccount& account);
    std::vector<BrokerAccount> Accounts(const std::string& loginId);
    std::optional<BrokerAccount> FindAccount(const std::string& accountId);
    // The certificate of a login's accounts of one market (replacing the one
    // set before for that market; one without a class id removes it) and the
    // login's certificates.
    void SetCertificate(const std::string& loginId, const BrokerCertificate& certificate);
    std::vector<BrokerCertificate> Certificates(const std::string& loginId);

    // Orders: the id and order number are assigned here; state "NEW".
    std::optional<BrokerOrder> AddOrder(BrokerOrder order);
    std::optional<BrokerOrder> FindOrder(const std::string& orderNo);
    std::vector<BrokerOrder> Orders(const std::string& accountId, const std::string& tradeDate = {});
    // Cancels what is left of an order; false when nothing is left.
    bool CancelOrder(const std::string& orderNo, const std::string& time);
    // Records a fill against an order and updates the order and the position;
    // false when the quantity is more than what is left.
    bool AddFill(const std::string& orderNo, std::int64_t quantity, std::int64_t price, const std::string& time);
    std::vector<BrokerFill> Fills(const std::string& accountId, const std::string& tradeDate = {});
    std::vector<BrokerPosition> Positions(const std::string& accountId);

    const std::string& LastError() const { return error_; }

    // Runs `work` on the books' connection while holding the store's lock, for
    // pages that keep tables of their own (created and used there with bound
    // values only; `work` must not call back into the store). False when the
    // store is not open or `work` returns false.
    bool WithDatabase(const std::function<bool(sqlite::Database&)>& work);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::mutex mutex_;
    std::string error_;
    std::mutex certMutex_;
    std::map<std::string, std::vector<BrokerCertificate>> certificates_;
};

} // namespace sim
