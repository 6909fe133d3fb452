#pragma once
// What the books of every market (stock, futures and options, overseas)
// share, written once with the differences passed in: the order states the
// pages answer, the texts of money, prices and counts, numbered ids, the
// digits of an account id, and making a market's tables (its schema, the
// table whose presence says they exist, its seed rows). What the markets
// that match against the simulated exchange share is in book_market.h.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sqlite {
class Database;
}

namespace sim::pages {

// Order states as the pages answer them (the stock books write the same
// codes).
inline constexpr const char* kStateWaiting = "10";     // pre-order waiting for the open
inline constexpr const char* kStateWorking = "30";     // at the market, nothing filled
inline constexpr const char* kStatePartial = "50";     // partly filled
inline constexpr const char* kStateFilled = "80";      // filled
inline constexpr const char* kStateCancelled = "97";   // cancelled, nothing filled
inline constexpr const char* kStatePartCancel = "98";  // partly filled, rest cancelled

// The outcome of a change: an empty code for success, else the server's
// error code and message.
struct Outcome {
    std::string code;
    std::string message;
    bool ok() const { return code.empty(); }
    static Outcome Fail(const char* code, const char* message) { return {code, message}; }
};

// Hundredths as a decimal text with two decimals ("-1234.50").
std::string MoneyText(std::int64_t cents);
// A price in units of 1/kPriceScale as the pages write it ("17500", "120.5").
std::string PriceText(std::int64_t units);
// A count as a decimal text ("400").
std::string Decimal(std::int64_t value);
// `prefix` and `id` in at least `digits` digits ("F000001").
std::string Numbered(const char* prefix, std::int64_t id, int digits = 6);
// The digits of an account id, in order ("9800-9800001" gives "98009800001").
std::string DigitsOf(const std::string& accountId);

// Makes a market's tables once: nothing when `markerTable` exists already;
// else the schema and the seed rows in one transaction.
bool EnsureTables(sqlite::Database& db, const char* markerTable, const char* schema,
                  const std::function<bool(sqlite::Database&)>& seed);

} // namespace sim::pages
