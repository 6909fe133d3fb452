#include "win32/sqlitesetup.h"

#include <sqlite3.h>

#include <mutex>

void win32::SetUpSqlite() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

namespace {
// Made as the program is loaded: SQLite calls other than an open (a formatted
// text, sqlite3_mprintf, among them) initialise it too, and may come first.
[[maybe_unused]] const bool g_sqliteSetUp = (win32::SetUpSqlite(), true);
} // namespace
