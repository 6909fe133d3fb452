#pragma once
// An object layer over SQLite whose failures are exceptions: a connection,
// one-shot statements, forward cursors, in-memory result tables, prepared
// statements with bound parameters, a formatter with SQLite's %q and %Q, and
// a codec that turns binary content into a text that can stand inside an SQL
// string literal (no NUL, no single quote).
//
//     CppSQLite3Database db;                 // busy time-out 60 s
//     db.Open(folder, "store.db");
//     if (!db.TableExists("t")) db.Execute("CREATE TABLE t(id TEXT, v BLOB)");
//     CppSQLite3PreparedStmt st = db.Prepare("INSERT INTO t VALUES(?, ?)");
//     st.BindText(1, id); st.BindText(2, codec.GetEncoded()); st.ExecuteUpdate();
//     CppSQLite3Cursor c = db.Query("SELECT v FROM t");
//     for (; !c.IsEof(); c.NextRow()) c.GetString(0, "");
//
// Every failure throws a CppSQLite3Exception; values that come from outside go
// in through the binders (or %q / %Q of CppSQLite3SqlText), never pasted into
// SQL text. Cursors, tables and statements keep the connection's raw handles
// and must not outlive it. A connection and what is made from it are used by
// one thread at a time.
#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

constexpr int CPPSQLITE_ERROR = 1000;

class CppSQLite3Exception {
public:
    // The message is "<code name>[<code>]: <text>". `releaseText` frees a text
    // that SQLite allocated for the caller, after formatting.
    CppSQLite3Exception(int code, const char* text, bool releaseText = false);
    CppSQLite3Exception(const CppSQLite3Exception& other);
    CppSQLite3Exception& operator=(const CppSQLite3Exception& other);
    virtual ~CppSQLite3Exception();

    int ErrorCode() const { return m_code; }
    const char* ErrorMessage() const { return m_message ? m_message : ""; }
    static const char* ErrorCodeName(int code);

private:
    int m_code;
    char* m_message = nullptr;
};

// A text made by SQLite's formatter (%q doubles single quotes, %Q also adds
// the quotes and writes NULL for a null text).
class CppSQLite3SqlText {
public:
    CppSQLite3SqlText() = default;
    CppSQLite3SqlText(const CppSQLite3SqlText&) = delete;
    CppSQLite3SqlText& operator=(const CppSQLite3SqlText&) = delete;
    virtual ~CppSQLite3SqlText();

    const char* Format(const char* format, ...);
    const char* Text() const { return m_text ? m_text : ""; }
    void Clear();

private:
    char* m_text = nullptr;
};

// Binary content and its text form in one buffer.
class CppSQLite3BlobCodec {
public:
    CppSQLite3BlobCodec() = default;
    CppSQLite3BlobCodec(const CppSQLite3BlobCodec&) = delete;
    CppSQLite3BlobCodec& operator=(const CppSQLite3BlobCodec&) = delete;
    virtual ~CppSQLite3BlobCodec();

    void SetBinary(const unsigned char* bytes, int n);
    void SetEncoded(const char* text);
    // The text form (encodes the binary content first when needed).
    const char* GetEncoded();
    // The binary content (decodes the text first when needed; a text that is
    // not an encoding throws "Cannot decode binary").
    const unsigned char* GetBinary();
    int GetBinaryLength();
    // A buffer for n binary bytes, to be filled by the caller.
    unsigned char* AllocBuffer(int n);
    void Clear();

private:
    unsigned char* m_buffer = nullptr;
    int m_binaryLength = 0;
    int m_bufferLength = 0;
    int m_encodedLength = 0;
    bool m_encoded = false;
};

// The binary-to-text encoding that SQLite 2 used: the output (at least
// 3 + 257 * n / 254 bytes) gets the text and its NUL; the result is the text's
// length. DecodeBinary may write over its input; -1 for a broken text.
int EncodeBinary(const unsigned char* in, int n, unsigned char* out);
int DecodeBinary(const unsigned char* in, unsigned char* out);

class CppSQLite3Cursor {
public:
    CppSQLite3Cursor() = default;
    CppSQLite3Cursor(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownsStatement);
    // Copying moves the statement to the copy.
    CppSQLite3Cursor(const CppSQLite3Cursor& other);
    CppSQLite3Cursor& operator=(const CppSQLite3Cursor& other);
    virtual ~CppSQLite3Cursor();

    int FieldCount() const { return m_columns; }
    int FieldIndex(const char* name) const;
    const char* FieldName(int column) const;
    const char* FieldDeclType(int column) const;
    int FieldType(int column) const;
    const char* FieldText(int column) const;
    const char* FieldText(const char* name) const { return FieldText(FieldIndex(name)); }
    int GetInt(int column, int nullValue = 0) const;
    int GetInt(const char* name, int nullValue = 0) const { return GetInt(FieldIndex(name), nullValue); }
    std::int64_t GetInt64(int column, std::int64_t nullValue = 0) const;
    std::int64_t GetInt64(const char* name, std::int64_t nullValue = 0) const {
        return GetInt64(FieldIndex(name), nullValue);
    }
    double GetDouble(int column, double nullValue = 0.0) const;
    double GetDouble(const char* name, double nullValue = 0.0) const { return GetDouble(FieldIndex(name), nullValue); }
    const char* GetString(int column, const char* nullText = "") const;
    const char* GetString(const char* name, const char* nullText = "") const {
        return GetString(FieldIndex(name), nullText);
    }
    const unsigned char* GetBlob(int column, int& length) const;
    const unsigned char* GetBlob(const char* name, int& length) const { return GetBlob(FieldIndex(name), length); }
    bool IsNull(int column) const;
    bool IsNull(const char* name) const { return IsNull(FieldIndex(name)); }
    bool IsEof() const;
    void NextRow();
    void Finalize();

private:
    void NeedStatement() const;
    void CheckIndex(int column) const;

    sqlite3* m_db = nullptr;
    mutable sqlite3_stmt* m_stmt = nullptr;
    bool m_eof = true;
    int m_columns = 0;
    mutable bool m_owns = false;
};

class CppSQLite3ResultTable {
public:
    CppSQLite3ResultTable() = default;
    CppSQLite3ResultTable(char** results, int rows, int columns);
    // Copying moves the results to the copy.
    CppSQLite3ResultTable(const CppSQLite3ResultTable& other);
    CppSQLite3ResultTable& operator=(const CppSQLite3ResultTable& other);
    virtual ~CppSQLite3ResultTable();

    int FieldCount() const;
    int RowCount() const;
    void SetRow(int row);
    const char* FieldText(int column) const;
    const char* FieldText(const char* name) const;
    int GetInt(int column, int nullValue = 0) const;
    int GetInt(const char* name, int nullValue = 0) const;
    double GetDouble(int column, double nullValue = 0.0) const;
    double GetDouble(const char* name, double nullValue = 0.0) const;
    const char* GetString(int column, const char* nullText = "") const;
    const char* GetString(const char* name, const char* nullText = "") const;
    bool IsNull(int column) const;
    bool IsNull(const char* name) const;
    const char* FieldName(int column) const;

private:
    void NeedResults() const;
    void CheckIndex(int column) const;
    int ColumnOf(const char* name) const;

    mutable char** m_results = nullptr;
    int m_rows = 0;
    int m_columns = 0;
    int m_row = 0;
};

class CppSQLite3PreparedStmt {
public:
    CppSQLite3PreparedStmt() = default;
    CppSQLite3PreparedStmt(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    // Copying moves the statement to the copy.
    CppSQLite3PreparedStmt(const CppSQLite3PreparedStmt& other);
    CppSQLite3PreparedStmt& operator=(const CppSQLite3PreparedStmt& other);
    virtual ~CppSQLite3PreparedStmt();

    int ExecuteUpdate();
    CppSQLite3Cursor ExecuteQuery();
    void BindText(int index, const char* text);
    void BindText(int index, const std::string& text);
    void BindInt(int index, int value);
    void BindDouble(int index, double value);
    void BindBlob(int index, const unsigned char* bytes, int length);
    void BindNull(int index);
    void BindText(const char* name, const char* text) { BindText(ParameterIndex(name), text); }
    void BindInt(const char* name, int value) { BindInt(ParameterIndex(name), value); }
    void BindDouble(const char* name, double value) { BindDouble(ParameterIndex(name), value); }
    void BindBlob(const char* name, const unsigned char* bytes, int length) {
        BindBlob(ParameterIndex(name), bytes, length);
    }
    void BindNull(const char* name) { BindNull(ParameterIndex(name)); }
    int ParameterIndex(const char* name) const;
    void Reset();
    void Finalize();

private:
    void NeedDatabase() const;
    void NeedStatement() const;

    sqlite3* m_db = nullptr;
    mutable sqlite3_stmt* m_stmt = nullptr;
};

class CppSQLite3Database {
public:
    static constexpr int kDefaultBusyTimeoutMs = 60000;

    CppSQLite3Database() = default;
    CppSQLite3Database(const CppSQLite3Database&) = delete;
    CppSQLite3Database& operator=(const CppSQLite3Database&) = delete;
    virtual ~CppSQLite3Database();

    // A path whose folder ends at its last backslash (or slash), or a folder
    // and a file name given apart. The folder is joined to the name; the
    // process's current directory is left alone.
    void Open(const char* path);
    void Open(const char* folder, const char* fileName);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }

    bool TableExists(const char* name);
    int Execute(const char* sql);
    CppSQLite3Cursor Query(const char* sql);
    int QueryScalar(const char* sql, int nullValue = 0);
    CppSQLite3ResultTable QueryTable(const char* sql);
    CppSQLite3PreparedStmt Prepare(const char* sql);
    std::int64_t LastRowId() const;
    void SetBusyTimeout(int milliseconds);
    int GetBusyTimeout() const { return m_busyTimeoutMs; }
    bool IsAutoCommit() const;

private:
    void NeedDatabase() const;
    sqlite3_stmt* Compile(const char* sql);

    sqlite3* m_db = nullptr;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
};
