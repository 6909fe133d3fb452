// What the books of every market share.
#include "book_common.h"

#include "simbroker/store.h"
#include "sqlite/sqlite.h"

#include <cstdio>

namespace sim::pages {

std::string MoneyText(std::int64_t cents) {
    bool negative = cents < 0;
    // Negates in unsigned arithmetic, so the smallest 64-bit value, whose magnitude does not fit a
    // signed one, still gets its digits.
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    char buf[48];
    // The sign is written apart from the digits: -5 cents has 0 whole units and 5 hundredths and
    // gives "-0.05", where a signed quotient would lose the minus.
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu", negative ? "-" : "", v / 100, v % 100);
    return buf;
}

std::string PriceText(std::int64_t units) { return PriceUnitsText(units); }

std::string Decimal(std::int64_t value) { return std::to_string(value); }

std::string Numbered(const char* prefix, std::int64_t id, int digits) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%0*lld", prefix, digits, static_cast<long long>(id));
    return buf;
}

std::string DigitsOf(const std::string& accountId) {
    std::string digits;
    for (char c : accountId)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

bool EnsureTables(sqlite::Database& db, const char* markerTable, const char* schema,
                  const std::function<bool(sqlite::Database&)>& seed) {
    {
        // The block ends this query before the transaction below starts. With the marker found
        // nothing else is checked, so markerTable must be one the schema makes.
        sqlite::Statement q =
            db.Query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", std::string(markerTable));
        if (q && q.Step() == sqlite::StepResult::Row)
            return true;
    }
    sqlite::Transaction tx(db);
    if (!db.Exec(schema))
        return false;
    if (seed && !seed(db))
        return false;
    return tx.Commit();
}

} // namespace sim::pages
