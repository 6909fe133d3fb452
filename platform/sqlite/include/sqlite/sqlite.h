#pragma once
// A small RAII wrapper over SQLite for the local stores and the simulated
// broker.
//
//     sqlite::Database db;
//     std::string error;
//     if (!db.Open(path, &error)) ...
//     db.Exec("CREATE TABLE IF NOT EXISTS orders(id INTEGER PRIMARY KEY, symbol TEXT, qty INTEGER)");
//     sqlite::Transaction tx(db);
//     db.Execute("INSERT INTO orders(symbol, qty) VALUES(?, ?)", symbol, qty);   // values are bound
//     tx.Commit();
//     sqlite::Statement q = db.Prepare("SELECT id, qty FROM orders WHERE symbol = ?");
//     q.Bind(1, symbol);
//     while (q.Step() == sqlite::StepResult::Row) { q.GetInt64(0); q.GetInt(1); }
//
// Values always go in through Bind (or the Execute/Query helpers that bind
// their arguments); Exec is for fixed SQL (schema, pragmas) only. The error
// policy is one: failures never throw; calls return false /
// StepResult::Error (an invalid Statement from Prepare and Query) and the
// message is kept in LastError() of the statement and of its database. A
// caller that wants a failure to end a run of steps checks each call and
// stops at the first false.
//
// Binary content kept as text (EncodeBinaryText, DecodeBinaryText): the
// binary-to-text encoding that SQLite 2 used, for stores that keep their
// contents so.
//
// Threads: a Database and its statements are used by one thread at a time. A
// statement may outlive its Database object (the connection closes when the
// last statement goes).
// Text is UTF-8.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlite {

// What one step of a statement gave.
enum class StepResult { Row, Done, Error };

// Column kinds as SQLite stores them.
enum class Type { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };

class Database;

// A prepared statement. Move-only; finalised when destroyed. Bind indexes
// start at 1, column indexes at 0.
class Statement {
public:
    Statement() = default;
    Statement(Statement&& o) noexcept;
    Statement& operator=(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool IsValid() const { return stmt_ != nullptr; }
    explicit operator bool() const { return IsValid(); }
    // Why the last call failed (also why Prepare gave an invalid statement).
    const std::string& LastError() const { return error_; }

    bool Bind(int index, std::nullptr_t);
    bool Bind(int index, int value) { return Bind(index, static_cast<long long>(value)); }
    bool Bind(int index, unsigned value) { return Bind(index, static_cast<long long>(value)); }
    bool Bind(int index, long value) { return Bind(index, static_cast<long long>(value)); }
    bool Bind(int index, long long value);
    bool Bind(int index, unsigned long value) { return Bind(index, static_cast<long long>(value)); }
    bool Bind(int index, unsigned long long value) { return Bind(index, static_cast<long long>(value)); }
    bool Bind(int index, bool value) { return Bind(index, value ? 1LL : 0LL); }
    bool Bind(int index, double value);
    bool Bind(int index, std::string_view text);  // copied by SQLite
    bool Bind(int index, const char* text) { return text ? Bind(index, std::string_view(text)) : Bind(index, nullptr); }
    bool Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
    template <class T>
    bool Bind(int index, const std::optional<T>& v) { return v ? Bind(index, *v) : Bind(index, nullptr); }
    bool BindBlob(int index, const void* data, std::size_t size);
    // Any string type with a conversion to std::string_view (CString, ...).
    template <class S>
        requires(std::is_convertible_v<const S&, std::string_view> && !std::is_same_v<S, std::string> &&
                 !std::is_pointer_v<S> && !std::is_array_v<S>)
    bool Bind(int index, const S& text) { return Bind(index, static_cast<std::string_view>(text)); }
    // The index of a named parameter (":name", "@name", "$name"), 0 when none.
    int ParameterIndex(const char* name) const;
    template <class T>
    bool Bind(const char* name, const T& value) {
        int i = ParameterIndex(name);
        if (i == 0) {
            error_ = std::string("no parameter named ") + (name ? name : "(null)");
            return false;
        }
        return Bind(i, value);
    }
    // Binds the arguments to parameters 1, 2, ...
    template <class... A>
    bool BindAll(const A&... args) {
        int i = 0;
        return (Bind(++i, args) && ...);
    }

    StepResult Step();
    // Steps until done; false on an error (for statements without rows).
    bool Run();
    // Back to the start, keeping the bindings (ClearBindings drops them).
    bool Reset();
    bool ClearBindings();

    int ColumnCount() const;
    std::string ColumnName(int column) const;
    Type ColumnType(int column) const;
    bool IsNull(int column) const { return ColumnType(column) == Type::Null; }
    int GetInt(int column) const;
    std::int64_t GetInt64(int column) const;
    double GetDouble(int column) const;
    std::string GetText(int column) const;  // "" for NULL
    std::vector<unsigned char> GetBlob(int column) const;

    // The SQL text with the values bound at the moment (for logs; secrets must
    // not be bound to a statement that is logged).
    std::string ExpandedSql() const;

private:
    friend class Database;
    Statement(sqlite3_stmt* stmt, std::string error);
    sqlite3_stmt* stmt_ = nullptr;
    std::string error_;
    bool Check(int rc, const char* what);
};

// One database connection. Move-only; closed when destroyed.
class Database {
public:
    Database();
    Database(Database&& o) noexcept;
    Database& operator=(Database&& o) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    enum OpenMode { ReadWriteCreate, ReadWrite, ReadOnly };
    // Opens (creating when allowed) the database file; ":memory:" for a private
    // in-memory database. Windows-style paths are accepted. A busy timeout of
    // 5 seconds is set.
    bool Open(const std::string& path, std::string* error = nullptr, OpenMode mode = ReadWriteCreate);
    bool IsOpen() const { return db_ != nullptr; }
    void Close();

    // Runs fixed SQL (one or more statements, no values).
    bool Exec(std::string_view sql, std::string* error = nullptr);
    // Prepares one statement; an invalid statement (with LastError) on failure.
    Statement Prepare(std::string_view sql);
    // Prepares, binds the arguments to ?1, ?2, ... and runs to the end.
    template <class... A>
    bool Execute(std::string_view sql, const A&... args) {
        Statement s = Prepare(sql);
        if (s && s.BindAll(args...) && s.Run())
            return true;
        TakeError(s);
        return false;
    }
    // Runs a statement of Prepare once more: back to its start, the arguments
    // bound to ?1, ?2, ... and run to the end; false and LastError as Execute.
    template <class... A>
    bool ExecuteAgain(Statement& s, const A&... args) {
        if (s && s.Reset() && s.BindAll(args...) && s.Run())
            return true;
        TakeError(s);
        return false;
    }
    // Prepares and binds; the caller steps through the rows.
    template <class... A>
    Statement Query(std::string_view sql, const A&... args) {
        Statement s = Prepare(sql);
        if (s && !s.BindAll(args...)) {
            TakeError(s);
            return Statement();
        }
        return s;
    }

    std::int64_t LastInsertRowId() const;
    int Changes() const;  // rows changed by the last statement
    bool SetBusyTimeout(int milliseconds);
    bool InTransaction() const;
    // Why the last Open, Exec, Prepare, Execute or Query failed (a statement
    // stepped by the caller keeps its own LastError).
    const std::string& LastError() const { return error_; }
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::string error_;
    void TakeError(const Statement& s);
};

// The SQLite 2 binary-to-text encoding: the text has no NUL and no single
// quote, at most 2 + 257 * size / 254 bytes ("x" for no bytes).
std::string EncodeBinaryText(const void* data, std::size_t size);
// The bytes of such a text (read up to its first NUL; "" and "x" give no
// bytes); false, `out` empty, for a text that is not an encoding.
bool DecodeBinaryText(std::string_view text, std::string& out);

// A transaction that rolls back unless committed.
class Transaction {
public:
    enum Mode { Deferred, Immediate, Exclusive };
    explicit Transaction(Database& db, Mode mode = Immediate);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    bool IsActive() const { return active_; }
    bool Commit();
    bool Rollback();
private:
    Database& db_;
    bool active_ = false;
};

} // namespace sqlite
