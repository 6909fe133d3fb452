#pragma once
// What the books of the markets that match against the simulated exchange
// (stock, futures and options) share, with the differences passed in: the
// exchange's instrument of a symbol, exchange prices in the books' units,
// the seconds of a trade date, and a working order's session kept in the
// market's own work table.
#include "sim/exchange.h"
#include "sqlite/sqlite.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sim::pages {

// ---- Matching against the exchange ----------------------------------------

// The exchange's instrument listed as `id` + `suffix` that `accepts` takes
// (-1 when it lists none, or one it does not take).
int ListedInstrument(const Exchange& ex, const std::string& id, const char* suffix,
                     bool (*accepts)(const Instrument& in, const std::string& id));
// An exchange price (price times 10^decimals) in the books' units.
std::int64_t UnitsOf(const Instrument& in, std::int32_t price);
// Seconds of `date` at an instant, rounded down.
int SecsOn(int date, std::int64_t ms);

// A working order's session, how far the market has been matched for it, and
// whether it has met the book yet (the markets that keep that).
struct Work {
    OrderSession session;
    std::int64_t seenMs = 0;
    bool took = false;
};
// A market's table of working orders: its statements (the load one selects
// date, accept, start, end_secs, then matching and period where it keeps
// them, seen_ms, then took where it keeps that; the save one binds the
// order id and the same values in that order; the drop one the order id).
struct WorkTable {
    const char* load;
    const char* save;
    const char* drop;
    bool matching;   // keeps the session's matching and period
    bool took;       // keeps whether the order met the book
};
std::optional<Work> LoadWork(sqlite::Database& db, const WorkTable& table, std::int64_t orderId);
bool SaveWork(sqlite::Database& db, const WorkTable& table, std::int64_t orderId, const Work& w);
bool DropWork(sqlite::Database& db, const WorkTable& table, std::int64_t orderId);

} // namespace sim::pages
