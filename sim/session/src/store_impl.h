#pragma once
#include "simsession/server.h"
#include "sqlite/sqlite.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace simsession {

struct Store::Impl {
    Options options;
    std::mutex mutex;  // one statement at a time on the connection
    sqlite::Database db;
    // Statements of the inserts made many times in a row (the rights and
    // items of a user), prepared on first use on the open connection.
    sqlite::Statement addRight, putItem, putItemDefault;
    std::string SettingLocked(const std::string& name, const std::string& fallback);
    bool HasUserLocked(const std::string& userId);   // the caller holds `mutex`
    std::int64_t NowMs() const;  // the options' clock
};

std::string HashPassword(const std::string& password, const std::string& salt, int iterations);
std::string TokenHash(const std::string& token);
std::string RandomToken();

} // namespace simsession
