// The SQLite wrapper.
#include "sqlite/sqlite.h"

#include "win32/files.h"
#include "win32/sqlitesetup.h"

#include <sqlite3.h>

#include <utility>

namespace sqlite {

namespace {

// Wraps SQLite connections, prepared statements and transactions in owning objects that report
// failure through return values and a stored message instead of exceptions. A connection is opened
// first and then prepares statements; a failed preparation still yields a statement object, which
// holds the error text and no handle. Values are bound, rows are stepped through and columns are
// read from the current row. Transactions run their SQL through the connection they refer to, so
// that connection object must outlive them. Stored messages are replaced by later failures, and a
// successful step or exec does not clear them.
std::string Message(sqlite3* db, int rc, const char* what) {
    std::string m = what;
    m += ": ";
    // sqlite3_errmsg describes the connection's most recent call, so this has to run before
    // another SQLite call on the same connection. Without a connection only the generic text for
    // rc is available.
    m += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return m;
}

} // namespace

// ================================================================= Statement

Statement::Statement(sqlite3_stmt* stmt, std::string error) : stmt_(stmt), error_(std::move(error)) {}

Statement::Statement(Statement&& o) noexcept
    : stmt_(std::exchange(o.stmt_, nullptr)), error_(std::move(o.error_)) {}

// The old handle is finalized before the new one is taken, otherwise it would leak and keep its
// connection open. The source is left without a handle, so its destructor does nothing.
Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        if (stmt_)
            sqlite3_finalize(stmt_);
        stmt_ = std::exchange(o.stmt_, nullptr);
        error_ = std::move(o.error_);
    }
    return *this;
}

Statement::~Statement() {
    if (stmt_)
        sqlite3_finalize(stmt_);
}

// ROW and DONE are normal results of stepping, not failures. On success an earlier message stays
// in error_, so callers must go by the return value.
bool Statement::Check(int rc, const char* what) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return true;
    error_ = Message(stmt_ ? sqlite3_db_handle(stmt_) : nullptr, rc, what);
    return false;
}

// Parameter indexes start at 1. Without a handle the binders return false and leave error_ alone,
// which preserves the message of a failed Prepare.
bool Statement::Bind(int index, std::nullptr_t) {
    if (!stmt_)
        return false;
    return Check(sqlite3_bind_null(stmt_, index), "bind");
}

bool Statement::Bind(int index, long long value) {
    if (!stmt_)
        return false;
    return Check(sqlite3_bind_int64(stmt_, index, static_cast<sqlite3_int64>(value)), "bind");
}

bool Statement::Bind(int index, double value) {
    if (!stmt_)
        return false;
    return Check(sqlite3_bind_double(stmt_, index, value), "bind");
}

bool Statement::Bind(int index, std::string_view text) {
    if (!stmt_)
        return false;
    // A default string_view has a null data pointer, which SQLite would bind as NULL; substituting
    // "" keeps it an empty text. SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's
    // buffer may go away before Step.
    return Check(sqlite3_bind_text64(stmt_, index, text.data() ? text.data() : "", text.size(), SQLITE_TRANSIENT,
                                     SQLITE_UTF8),
                 "bind");
}

bool Statement::BindBlob(int index, const void* data, std::size_t size) {
    if (!stmt_)
        return false;
    // A null pointer given to sqlite3_bind_blob64 would bind NULL. The zero-length zeroblob stores
    // an empty blob instead; use Bind with nullptr for a real NULL.
    if (!data || size == 0)
        return Check(sqlite3_bind_zeroblob(stmt_, index, 0), "bind");
    return Check(sqlite3_bind_blob64(stmt_, index, data, size, SQLITE_TRANSIENT), "bind");
}

// The name includes its prefix, as in ":id". The result is 0 if there is no such parameter, and 0
// is not a valid index for binding.
int Statement::ParameterIndex(const char* name) const {
    return stmt_ && name ? sqlite3_bind_parameter_index(stmt_, name) : 0;
}

StepResult Statement::Step() {
    if (!stmt_) {
        if (error_.empty())
            error_ = "statement not prepared";
        return StepResult::Error;
    }
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return StepResult::Row;
    if (rc == SQLITE_DONE)
        return StepResult::Done;
    // The message is recorded before the reset, and the reset leaves the statement ready to be
    // bound and stepped again.
    Check(rc, "step");
    sqlite3_reset(stmt_);
    return StepResult::Error;
}

// Discards rows until the statement finishes. It does not reset on success, so call Reset before
// binding new values for another run.
bool Statement::Run() {
    for (;;) {
        switch (Step()) {
        case StepResult::Row: continue;
        case StepResult::Done: return true;
        case StepResult::Error: return false;
        }
    }
}

// Bound values survive a reset; ClearBindings is what sets them back to NULL.
bool Statement::Reset() { return stmt_ && Check(sqlite3_reset(stmt_), "reset"); }

bool Statement::ClearBindings() { return stmt_ && Check(sqlite3_clear_bindings(stmt_), "clear bindings"); }

int Statement::ColumnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

std::string Statement::ColumnName(int column) const {
    const char* n = stmt_ ? sqlite3_column_name(stmt_, column) : nullptr;
    return n ? n : "";
}

// The cast relies on Type having the same numeric values as SQLite's column type codes. Ask for
// the type before reading the value, since a converting getter can make it undefined.
Type Statement::ColumnType(int column) const {
    if (!stmt_ || column < 0 || column >= ColumnCount())
        return Type::Null;
    return static_cast<Type>(sqlite3_column_type(stmt_, column));
}

int Statement::GetInt(int column) const { return stmt_ ? sqlite3_column_int(stmt_, column) : 0; }

std::int64_t Statement::GetInt64(int column) const {
    return stmt_ ? static_cast<std::int64_t>(sqlite3_column_int64(stmt_, column)) : 0;
}

double Statement::GetDouble(int column) const { return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0; }

std::string Statement::GetText(int column) const {
    if (!stmt_)
        return {};
    const unsigned char* t = sqlite3_column_text(stmt_, column);
    // The byte count must be read after sqlite3_column_text, which may convert the value and
    // change its length. Using the count also keeps embedded NUL characters.
    int n = sqlite3_column_bytes(stmt_, column);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : std::string();
}

std::vector<unsigned char> Statement::GetBlob(int column) const {
    if (!stmt_)
        return {};
    const void* b = sqlite3_column_blob(stmt_, column);
    int n = sqlite3_column_bytes(stmt_, column);
    // SQLite returns a null pointer for a zero-length blob, so NULL and an empty blob both come
    // back as an empty vector.
    if (!b || n <= 0)
        return {};
    const auto* p = static_cast<const unsigned char*>(b);
    return std::vector<unsigned char>(p, p + n);
}

std::string Statement::ExpandedSql() const {
    if (!stmt_)
        return {};
    char* s = sqlite3_expanded_sql(stmt_);
    std::string r = s ? s : "";
    // The expanded text is allocated by SQLite and must go back through sqlite3_free, which
    // accepts null.
    sqlite3_free(s);
    return r;
}

// ================================================================== Database

Database::Database() = default;

Database::Database(Database&& o) noexcept : db_(std::exchange(o.db_, nullptr)), error_(std::move(o.error_)) {}

Database& Database::operator=(Database&& o) noexcept {
    if (this != &o) {
        Close();
        db_ = std::exchange(o.db_, nullptr);
        error_ = std::move(o.error_);
    }
    return *this;
}

Database::~Database() { Close(); }

bool Database::Open(const std::string& path, std::string* error, OpenMode mode) {
    Close();
    int flags = 0;
    switch (mode) {
    case ReadWriteCreate: flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case ReadWrite: flags = SQLITE_OPEN_READWRITE; break;
    case ReadOnly: flags = SQLITE_OPEN_READONLY; break;
    }
    // ":memory:" and the empty path (a temporary database) are special names to SQLite and must
    // not be resolved as file paths.
    std::string native = path == ":memory:" || path.empty() ? path : win32::ResolvePath(path);
    sqlite3* db = nullptr;
    win32::SetUpSqlite();
    int rc = sqlite3_open_v2(native.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails. The message is read from it
        // first, then the handle is closed.
        error_ = Message(db, rc, ("cannot open " + native).c_str());
        if (db)
            sqlite3_close(db);
        if (error)
            *error = error_;
        return false;
    }
    db_ = db;
    // From here on result codes may carry detail in their upper bits: 261 is SQLITE_BUSY_RECOVERY,
    // and 261 & 0xFF gives 5, SQLITE_BUSY.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);
    error_.clear();
    return true;
}

void Database::Close() {
    if (db_) {
        // Statements still alive keep the connection until they go (v2 close).
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool Database::Exec(std::string_view sql, std::string* error) {
    if (!db_) {
        error_ = "database not open";
        if (error)
            *error = error_;
        return false;
    }
    // sqlite3_exec needs a NUL-terminated string, which a string_view does not guarantee. It runs
    // several statements in turn and stops at the first failure.
    std::string text(sql);
    char* msg = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        error_ = std::string("exec: ") + (msg ? msg : sqlite3_errstr(rc));
        sqlite3_free(msg);
        if (error)
            *error = error_;
        return false;
    }
    return true;
}

Statement Database::Prepare(std::string_view sql) {
    if (!db_) {
        error_ = "database not open";
        return Statement(nullptr, error_);
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK || !stmt) {
        // SQLITE_OK with a null statement means the text held only blanks or comments.
        error_ = rc != SQLITE_OK ? Message(db_, rc, "prepare") : std::string("prepare: no statement in the SQL text");
        if (stmt)
            sqlite3_finalize(stmt);
        return Statement(nullptr, error_);
    }
    // One statement per Prepare: trailing statements would be silently ignored.
    std::string_view rest(tail, static_cast<size_t>(sql.data() + sql.size() - tail));
    // "SELECT 1; " leaves " " and passes; "SELECT 1; SELECT 2" leaves " SELECT 2" and is refused.
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        sqlite3_finalize(stmt);
        error_ = "prepare: more than one statement in the SQL text";
        return Statement(nullptr, error_);
    }
    return Statement(stmt, std::string());
}

std::int64_t Database::LastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

int Database::Changes() const { return db_ ? sqlite3_changes(db_) : 0; }

bool Database::SetBusyTimeout(int milliseconds) { return db_ && sqlite3_busy_timeout(db_, milliseconds) == SQLITE_OK; }

void Database::TakeError(const Statement& s) {
    if (!s.LastError().empty())
        error_ = s.LastError();
}

// Autocommit is off between BEGIN and the end of the transaction, including one begun through
// plain Exec.
bool Database::InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

// =============================================================== Transaction

Transaction::Transaction(Database& db, Mode mode) : db_(db) {
    const char* sql = mode == Deferred ? "BEGIN DEFERRED" : mode == Immediate ? "BEGIN IMMEDIATE" : "BEGIN EXCLUSIVE";
    // If BEGIN fails, active_ stays false: Commit and Rollback then return false and the
    // destructor does nothing.
    active_ = db_.Exec(sql);
}

Transaction::~Transaction() {
    if (active_)
        Rollback();
}

bool Transaction::Commit() {
    if (!active_)
        return false;
    if (!db_.Exec("COMMIT")) {
        // A failed COMMIT can leave the transaction open, so it is rolled back here. The COMMIT
        // message remains in the database object unless the ROLLBACK fails too.
        Rollback();
        return false;
    }
    active_ = false;
    return true;
}

bool Transaction::Rollback() {
    if (!active_)
        return false;
    // Cleared before the attempt, so the destructor does not try a second rollback even if this
    // one fails.
    active_ = false;
    if (!db_.InTransaction())
        return true;  // SQLite already rolled it back
    return db_.Exec("ROLLBACK");
}

} // namespace sqlite
