// The exception-raising object layer over SQLite.
#include "sqlite/cppsqlite3.h"

#include "win32/files.h"
#include "win32/sqlitesetup.h"

#include <sqlite3.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Texts for failures found by this layer itself. They go out with CPPSQLITE_ERROR (1000), which
// keeps them apart from SQLite's own result codes; only kNoMemory is also used with a code from
// SQLite, in Open.
constexpr const char* kNotOpen = "Database not open";
constexpr const char* kNoStatement = "Null Virtual Machine pointer";
constexpr const char* kNoResults = "Null Results pointer";
constexpr const char* kBadIndex = "Invalid field index requested";
constexpr const char* kBadName = "Invalid field name requested";
constexpr const char* kNoMemory = "Cannot allocate memory";

// Being noreturn, it lets functions with a result, such as FieldIndex, end in a Raise without a
// return statement. With `release` set, the exception frees `text`, so that text must come from
// SQLite's allocator.
[[noreturn]] void Raise(int code, const char* text, bool release = false) {
    throw CppSQLite3Exception(code, text, release);
}

} // namespace

// ---- CppSQLite3Exception ---------------------------------------------------------------

CppSQLite3Exception::CppSQLite3Exception(int code, const char* text, bool releaseText) : m_code(code) {
    // The text is copied here because sqlite3_errmsg returns memory that the next call on the
    // connection may change. If the allocation fails, m_message stays null and ErrorMessage gives
    // "".
    m_message = sqlite3_mprintf("%s[%d]: %s", ErrorCodeName(code), code, text ? text : "");
    if (releaseText && text) sqlite3_free(const_cast<char*>(text));
}

// Each exception frees its own message, so a copy needs its own allocation.
CppSQLite3Exception::CppSQLite3Exception(const CppSQLite3Exception& other) : m_code(other.m_code) {
    if (other.m_message) m_message = sqlite3_mprintf("%s", other.m_message);
}

CppSQLite3Exception& CppSQLite3Exception::operator=(const CppSQLite3Exception& other) {
    if (this == &other) return *this;
    // The copy is made before the old message is freed, so the two objects never share one
    // allocation.
    char* copy = other.m_message ? sqlite3_mprintf("%s", other.m_message) : nullptr;
    sqlite3_free(m_message);
    m_message = copy;
    m_code = other.m_code;
    return *this;
}

CppSQLite3Exception::~CppSQLite3Exception() { sqlite3_free(m_message); }

// The table is indexed by the code itself, so its order must follow SQLite's numbering: 0 is
// SQLITE_OK, 5 SQLITE_BUSY, 25 SQLITE_RANGE. Codes outside it and the switch, such as the extended
// code 2067, give "UNKNOWN_ERROR".
const char* CppSQLite3Exception::ErrorCodeName(int code) {
    static const char* const kNames[] = {
        "SQLITE_OK",       "SQLITE_ERROR",     "SQLITE_INTERNAL", "SQLITE_PERM",     "SQLITE_ABORT",
        "SQLITE_BUSY",     "SQLITE_LOCKED",    "SQLITE_NOMEM",    "SQLITE_READONLY", "SQLITE_INTERRUPT",
        "SQLITE_IOERR",    "SQLITE_CORRUPT",   "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",
        "SQLITE_PROTOCOL", "SQLITE_EMPTY",     "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
        "SQLITE_MISMATCH", "SQLITE_MISUSE",    "SQLITE_NOLFS",    "SQLITE_AUTH",     "SQLITE_FORMAT",
        "SQLITE_RANGE",
    };
    if (code >= 0 && code < static_cast<int>(sizeof kNames / sizeof kNames[0])) return kNames[code];
    switch (code) {
    case 100: return "SQLITE_ROW";
    case 101: return "SQLITE_DONE";
    case CPPSQLITE_ERROR: return "CPPSQLITE_ERROR";
    default: return "UNKNOWN_ERROR";
    }
}

// ---- CppSQLite3SqlText -----------------------------------------------------------------

CppSQLite3SqlText::~CppSQLite3SqlText() { Clear(); }

// The earlier text is freed before the new one is formatted, so no argument may point to the
// Text() of this same object. The result lives until the next Format, Clear or the destructor.
const char* CppSQLite3SqlText::Format(const char* format, ...) {
    Clear();
    va_list args;
    va_start(args, format);
    m_text = sqlite3_vmprintf(format, args);
    va_end(args);
    return Text();
}

void CppSQLite3SqlText::Clear() {
    sqlite3_free(m_text);
    m_text = nullptr;
}

// ---- binary codec ------------------------------------------------------------------------

int EncodeBinary(const unsigned char* in, int n, unsigned char* out) {
    if (n <= 0) {
        out[0] = 'x';
        out[1] = 0;
        return 1;
    }
    int count[256] = {};
    for (int i = 0; i < n; ++i) ++count[in[i]];
    int e = 0;
    int m = n;
    // The sums over the 254 candidates add up to at most 3 * n, so the best one is at most 3 * n /
    // 254. That is below n, so some offset is always chosen and e does not stay 0; a 0 as first
    // byte would read as an empty text.
    for (int i = 1; i < 256; ++i) {
        if (i == '\'') continue;
        const int sum = count[i] + count[(i + 1) & 0xff] + count[(i + '\'') & 0xff];
        if (sum < m) {
            m = sum;
            e = i;
            if (m == 0) break;
        }
    }
    int j = 0;
    out[j++] = static_cast<unsigned char>(e);
    for (int i = 0; i < n; ++i) {
        const int c = (in[i] - e) & 0xff;
        if (c == 0 || c == 1 || c == '\'') {
            out[j++] = 1;
            out[j++] = static_cast<unsigned char>(c == 0 ? 1 : c == 1 ? 2 : 3);
        } else {
            out[j++] = static_cast<unsigned char>(c);
        }
    }
    out[j] = 0;
    return j;
}

// In-place use works because one text byte, or an escape pair, gives one output byte, and the
// offset was read before: the write position stays behind the read position. The text 02 01 03
// gives the single byte 29 hex, which is the quote (27 hex) plus 2.
int DecodeBinary(const unsigned char* in, unsigned char* out) {
    const int e = in[0];
    if (e == 0) return 0;
    int i = 1;
    int j = 0;
    int c;
    while ((c = in[i++]) != 0) {
        if (c == 1) {
            // If the text ends right after the 1, this reads the closing NUL, which is no escape
            // code. The function then returns -1 before it could read past the end.
            c = in[i++];
            if (c == 1) c = 0;
            else if (c == 2) c = 1;
            else if (c == 3) c = '\'';
            else return -1;
        }
        out[j++] = static_cast<unsigned char>((c + e) & 0xff);
    }
    return j;
}

CppSQLite3BlobCodec::~CppSQLite3BlobCodec() { Clear(); }

void CppSQLite3BlobCodec::Clear() {
    std::free(m_buffer);
    m_buffer = nullptr;
    m_binaryLength = 0;
    m_bufferLength = 0;
    m_encodedLength = 0;
    m_encoded = false;
}

// Drops the former content and returns memory that is not initialised. The size covers the offset
// byte, the n bytes, up to 3 * n / 254 escapes and the NUL, so GetEncoded can later write the text
// into the same buffer. For n = 254 that is 260 bytes, where the longest text with its NUL takes
// 259.
unsigned char* CppSQLite3BlobCodec::AllocBuffer(int n) {
    Clear();
    if (n < 0) n = 0;
    m_binaryLength = n;
    // The product is formed in 64 bits, since 257 * n leaves the range of int from about 8.4
    // million bytes on.
    m_bufferLength = 3 + static_cast<int>((257LL * n) / 254);
    m_buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(m_bufferLength)));
    if (!m_buffer) {
        m_binaryLength = m_bufferLength = 0;
        Raise(CPPSQLITE_ERROR, kNoMemory);
    }
    m_encoded = false;
    return m_buffer;
}

// `bytes` must not point into this codec's own buffer, because AllocBuffer frees that before the
// copy is made.
void CppSQLite3BlobCodec::SetBinary(const unsigned char* bytes, int n) {
    unsigned char* buffer = AllocBuffer(n);
    if (n > 0) std::memcpy(buffer, bytes, static_cast<size_t>(n));
}

void CppSQLite3BlobCodec::SetEncoded(const char* text) {
    Clear();
    const size_t length = text ? std::strlen(text) : 0;
    // Until GetBinary decodes the text, this holds the length of the text and not of the content.
    // GetBinaryLength therefore decodes before it answers.
    m_binaryLength = static_cast<int>(length);
    m_bufferLength = m_binaryLength + 1;
    m_buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(m_bufferLength)));
    if (!m_buffer) {
        m_binaryLength = m_bufferLength = 0;
        Raise(CPPSQLITE_ERROR, kNoMemory);
    }
    if (length) std::memcpy(m_buffer, text, length);
    m_buffer[length] = 0;
    m_encoded = true;
}

// Both forms share one buffer and m_encoded tells which one it holds, so a pointer taken from
// GetBinary shows the text after this call. A codec without content gives "x", the encoding of no
// bytes.
const char* CppSQLite3BlobCodec::GetEncoded() {
    if (!m_buffer) AllocBuffer(0);
    if (!m_encoded) {
        // EncodeBinary cannot work in place, so it reads from a copy while it fills m_buffer.
        const std::vector<unsigned char> binary(m_buffer, m_buffer + m_binaryLength);
        m_encodedLength = EncodeBinary(binary.data(), m_binaryLength, m_buffer);
        m_encoded = true;
    }
    return reinterpret_cast<const char*>(m_buffer);
}

// Decodes over the text in the buffer, so a pointer from an earlier GetEncoded no longer shows the
// text. The result is null when nothing was ever set.
const unsigned char* CppSQLite3BlobCodec::GetBinary() {
    if (m_encoded && m_buffer) {
        const int length = DecodeBinary(m_buffer, m_buffer);
        if (length == -1) Raise(CPPSQLITE_ERROR, "Cannot decode binary");
        m_binaryLength = length;
        m_encoded = false;
    }
    return m_buffer;
}

int CppSQLite3BlobCodec::GetBinaryLength() {
    GetBinary();
    return m_binaryLength;
}

// ---- CppSQLite3Cursor ------------------------------------------------------------------

CppSQLite3Cursor::CppSQLite3Cursor(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownsStatement)
    : m_db(db), m_stmt(stmt), m_eof(eof), m_columns(stmt ? sqlite3_column_count(stmt) : 0), m_owns(ownsStatement) {}

// The members that carry ownership are mutable so that a const source can give them up. Two owners
// would finalise one statement twice; the emptied source raises on its next access.
CppSQLite3Cursor::CppSQLite3Cursor(const CppSQLite3Cursor& other)
    : m_db(other.m_db), m_stmt(other.m_stmt), m_eof(other.m_eof), m_columns(other.m_columns), m_owns(other.m_owns) {
    other.m_stmt = nullptr;
    other.m_owns = false;
}

CppSQLite3Cursor& CppSQLite3Cursor::operator=(const CppSQLite3Cursor& other) {
    if (this == &other) return *this;
    // Finalising reports the error of the statement's last step once more. That concerns the old
    // statement, which Finalize has already let go of, so it does not stop the assignment.
    try {
        Finalize();
    } catch (const CppSQLite3Exception&) {
    }
    m_db = other.m_db;
    m_stmt = other.m_stmt;
    m_eof = other.m_eof;
    m_columns = other.m_columns;
    m_owns = other.m_owns;
    other.m_stmt = nullptr;
    other.m_owns = false;
    return *this;
}

// An exception that leaves a destructor ends the program, so the error that Finalize may raise
// stops here.
CppSQLite3Cursor::~CppSQLite3Cursor() {
    try {
        Finalize();
    } catch (const CppSQLite3Exception&) {
    }
}

void CppSQLite3Cursor::NeedStatement() const {
    if (!m_stmt) Raise(CPPSQLITE_ERROR, kNoStatement);
}

void CppSQLite3Cursor::CheckIndex(int column) const {
    NeedStatement();
    if (column < 0 || column > m_columns - 1) Raise(CPPSQLITE_ERROR, kBadIndex);
}

// The comparison is case-sensitive, and of several columns with one name the first is found. Each
// call scans the columns, so a loop over many rows is better served by looking up the index once.
int CppSQLite3Cursor::FieldIndex(const char* name) const {
    NeedStatement();
    if (name) {
        for (int i = 0; i < m_columns; ++i) {
            const char* column = sqlite3_column_name(m_stmt, i);
            if (column && std::strcmp(name, column) == 0) return i;
        }
    }
    Raise(CPPSQLITE_ERROR, kBadName);
}

const char* CppSQLite3Cursor::FieldName(int column) const {
    CheckIndex(column);
    return sqlite3_column_name(m_stmt, column);
}

const char* CppSQLite3Cursor::FieldDeclType(int column) const {
    CheckIndex(column);
    return sqlite3_column_decltype(m_stmt, column);
}

int CppSQLite3Cursor::FieldType(int column) const {
    CheckIndex(column);
    return sqlite3_column_type(m_stmt, column);
}

// Gives null for an SQL NULL. The memory belongs to SQLite and ends with the next step, reset or
// finalize of the statement, so a caller who needs the text longer copies it.
const char* CppSQLite3Cursor::FieldText(int column) const {
    CheckIndex(column);
    return reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
}

// The type is asked before the value is read, because SQLite reads a NULL as 0 and the two could
// not be told apart afterwards.
int CppSQLite3Cursor::GetInt(int column, int nullValue) const {
    return FieldType(column) == SQLITE_NULL ? nullValue : sqlite3_column_int(m_stmt, column);
}

std::int64_t CppSQLite3Cursor::GetInt64(int column, std::int64_t nullValue) const {
    return FieldType(column) == SQLITE_NULL ? nullValue : sqlite3_column_int64(m_stmt, column);
}

double CppSQLite3Cursor::GetDouble(int column, double nullValue) const {
    return FieldType(column) == SQLITE_NULL ? nullValue : sqlite3_column_double(m_stmt, column);
}

// For a NULL the caller's own pointer comes back, so `nullText` must live as long as the result is
// used.
const char* CppSQLite3Cursor::GetString(int column, const char* nullText) const {
    if (FieldType(column) == SQLITE_NULL) return nullText;
    return reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
}

const unsigned char* CppSQLite3Cursor::GetBlob(int column, int& length) const {
    CheckIndex(column);
    // The blob is fetched before its length: fetching may convert the value, and the length must
    // describe the converted form. A NULL and an empty blob both give a null pointer with length
    // 0.
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(m_stmt, column));
    length = sqlite3_column_bytes(m_stmt, column);
    return bytes;
}

bool CppSQLite3Cursor::IsNull(int column) const { return FieldType(column) == SQLITE_NULL; }

bool CppSQLite3Cursor::IsEof() const {
    NeedStatement();
    return m_eof;
}

// The first row is already there when a cursor is made, so this is called after a row has been
// read. At the end the statement is kept, which lets IsEof still answer; after an error it is
// gone, and IsEof raises as well.
void CppSQLite3Cursor::NextRow() {
    NeedStatement();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_DONE) {
        m_eof = true;
        return;
    }
    if (rc == SQLITE_ROW) return;
    if (!m_owns) {
        // The statement belongs to its prepared-statement object, which may
        // reset and run it again: only this cursor lets it go.
        m_stmt = nullptr;
        m_eof = true;
        Raise(rc, sqlite3_errmsg(m_db));
    }
    // Finalize returns the code of the failed step. The step's own code is kept for the case that
    // it returns SQLITE_OK, so that a failure is not raised as a success.
    const int finalRc = sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_owns = false;
    m_eof = true;
    Raise(finalRc != SQLITE_OK ? finalRc : rc, sqlite3_errmsg(m_db));
}

// A cursor from a prepared statement's ExecuteQuery does not own the statement and leaves it as it
// is, neither finalised nor reset. For an owner, the members are cleared before the error is
// raised, so a second call does nothing.
void CppSQLite3Cursor::Finalize() {
    if (!m_stmt || !m_owns) return;
    const int rc = sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_owns = false;
    if (rc != SQLITE_OK) Raise(rc, sqlite3_errmsg(m_db));
}

// ---- CppSQLite3ResultTable -------------------------------------------------------------

CppSQLite3ResultTable::CppSQLite3ResultTable(char** results, int rows, int columns)
    : m_results(results), m_rows(rows), m_columns(columns) {}

// The array can be freed only once, so the source gives it up; its counts stay, but NeedResults
// guards the access to them.
CppSQLite3ResultTable::CppSQLite3ResultTable(const CppSQLite3ResultTable& other)
    : m_results(other.m_results), m_rows(other.m_rows), m_columns(other.m_columns), m_row(other.m_row) {
    other.m_results = nullptr;
}

CppSQLite3ResultTable& CppSQLite3ResultTable::operator=(const CppSQLite3ResultTable& other) {
    if (this == &other) return *this;
    // The array comes from sqlite3_get_table and must go back through sqlite3_free_table, which
    // also frees the single texts.
    if (m_results) sqlite3_free_table(m_results);
    m_results = other.m_results;
    m_rows = other.m_rows;
    m_columns = other.m_columns;
    m_row = other.m_row;
    other.m_results = nullptr;
    return *this;
}

CppSQLite3ResultTable::~CppSQLite3ResultTable() {
    if (m_results) sqlite3_free_table(m_results);
}

void CppSQLite3ResultTable::NeedResults() const {
    if (!m_results) Raise(CPPSQLITE_ERROR, kNoResults);
}

void CppSQLite3ResultTable::CheckIndex(int column) const {
    NeedResults();
    if (column < 0 || column > m_columns - 1) Raise(CPPSQLITE_ERROR, kBadIndex);
}

int CppSQLite3ResultTable::ColumnOf(const char* name) const {
    NeedResults();
    if (name) {
        for (int i = 0; i < m_columns; ++i) {
            // The first m_columns entries of the array are the column names; the values of row 0
            // follow them.
            if (m_results[i] && std::strcmp(name, m_results[i]) == 0) return i;
        }
    }
    Raise(CPPSQLITE_ERROR, kBadName);
}

int CppSQLite3ResultTable::FieldCount() const {
    NeedResults();
    return m_columns;
}

int CppSQLite3ResultTable::RowCount() const {
    NeedResults();
    return m_rows;
}

// Row 0 is selected from the start. A result without rows accepts no index, not even 0.
void CppSQLite3ResultTable::SetRow(int row) {
    NeedResults();
    if (row < 0 || row > m_rows - 1) Raise(CPPSQLITE_ERROR, "Invalid row index requested");
    m_row = row;
}

const char* CppSQLite3ResultTable::FieldText(int column) const {
    CheckIndex(column);
    // The + 1 skips the names. With 3 columns, row 2 and column 1 give entry (2 + 1) * 3 + 1 = 10.
    return m_results[(m_row + 1) * m_columns + column];
}

const char* CppSQLite3ResultTable::FieldText(const char* name) const { return FieldText(ColumnOf(name)); }

int CppSQLite3ResultTable::GetInt(int column, int nullValue) const {
    const char* text = FieldText(column);
    // The table holds every value as text. A text that does not start with a number gives 0, not
    // `nullValue`; "12abc" gives 12.
    return text ? std::atoi(text) : nullValue;
}

int CppSQLite3ResultTable::GetInt(const char* name, int nullValue) const { return GetInt(ColumnOf(name), nullValue); }

double CppSQLite3ResultTable::GetDouble(int column, double nullValue) const {
    const char* text = FieldText(column);
    return text ? std::atof(text) : nullValue;
}

double CppSQLite3ResultTable::GetDouble(const char* name, double nullValue) const {
    return GetDouble(ColumnOf(name), nullValue);
}

const char* CppSQLite3ResultTable::GetString(int column, const char* nullText) const {
    const char* text = FieldText(column);
    return text ? text : nullText;
}

const char* CppSQLite3ResultTable::GetString(const char* name, const char* nullText) const {
    return GetString(ColumnOf(name), nullText);
}

bool CppSQLite3ResultTable::IsNull(int column) const { return FieldText(column) == nullptr; }

bool CppSQLite3ResultTable::IsNull(const char* name) const { return IsNull(ColumnOf(name)); }

const char* CppSQLite3ResultTable::FieldName(int column) const {
    CheckIndex(column);
    return m_results[column];
}

// ---- CppSQLite3PreparedStmt ------------------------------------------------------------

CppSQLite3PreparedStmt::CppSQLite3PreparedStmt(const CppSQLite3PreparedStmt& other)
    : m_db(other.m_db), m_stmt(other.m_stmt) {
    // The source keeps its connection but has no statement, so binding or running it raises.
    other.m_stmt = nullptr;
}

CppSQLite3PreparedStmt& CppSQLite3PreparedStmt::operator=(const CppSQLite3PreparedStmt& other) {
    if (this == &other) return *this;
    // An error here belongs to the last run of the old statement, which is finalised all the same.
    try {
        Finalize();
    } catch (const CppSQLite3Exception&) {
    }
    m_db = other.m_db;
    m_stmt = other.m_stmt;
    other.m_stmt = nullptr;
    return *this;
}

CppSQLite3PreparedStmt::~CppSQLite3PreparedStmt() {
    try {
        Finalize();
    } catch (const CppSQLite3Exception&) {
    }
}

void CppSQLite3PreparedStmt::NeedDatabase() const {
    if (!m_db) Raise(CPPSQLITE_ERROR, kNotOpen);
}

void CppSQLite3PreparedStmt::NeedStatement() const {
    if (!m_stmt) Raise(CPPSQLITE_ERROR, kNoStatement);
}

// Runs the statement once and resets it, so it can be bound and run again. A reset keeps the
// bindings: a parameter that is not bound anew keeps its value from the run before.
int CppSQLite3PreparedStmt::ExecuteUpdate() {
    NeedDatabase();
    NeedStatement();
    if (sqlite3_step(m_stmt) == SQLITE_DONE) {
        // SQLite counts the rows of the latest INSERT, UPDATE or DELETE on the connection. After
        // another kind of statement this is still the older number.
        const int changes = sqlite3_changes(m_db);
        const int rc = sqlite3_reset(m_stmt);
        if (rc != SQLITE_OK) Raise(rc, sqlite3_errmsg(m_db));
        return changes;
    }
    // For a statement whose step failed, the reset returns that step's error code and makes the
    // statement usable again.
    const int rc = sqlite3_reset(m_stmt);
    Raise(rc, sqlite3_errmsg(m_db));
}

// Takes the first step, so the cursor stands on the first row or at the end. The cursor only
// borrows the statement: this object must outlive it, and Reset is needed before new values are
// bound, since SQLite refuses to bind while a run is under way.
CppSQLite3Cursor CppSQLite3PreparedStmt::ExecuteQuery() {
    NeedDatabase();
    NeedStatement();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_DONE) return CppSQLite3Cursor(m_db, m_stmt, true, false);
    if (rc == SQLITE_ROW) return CppSQLite3Cursor(m_db, m_stmt, false, false);
    const int resetRc = sqlite3_reset(m_stmt);
    Raise(resetRc, sqlite3_errmsg(m_db));
}

void CppSQLite3PreparedStmt::BindText(int index, const char* text) {
    NeedStatement();
    // With the length -1 SQLite reads up to the NUL, and a null `text` binds NULL.
    // SQLITE_TRANSIENT makes SQLite take a copy at once, so the caller's buffer may go right after
    // the call. Indexes start at 1; one out of range raises SQLITE_RANGE.
    const int rc = sqlite3_bind_text(m_stmt, index, text, -1, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) Raise(rc, "Error binding string param");
}

void CppSQLite3PreparedStmt::BindText(int index, const std::string& text) {
    NeedStatement();
    // The length is given, so NUL characters inside the string are kept, and an empty string binds
    // an empty text instead of NULL.
    const int rc = sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) Raise(rc, "Error binding string param");
}

void CppSQLite3PreparedStmt::BindInt(int index, int value) {
    NeedStatement();
    const int rc = sqlite3_bind_int(m_stmt, index, value);
    if (rc != SQLITE_OK) Raise(rc, "Error binding int param");
}

void CppSQLite3PreparedStmt::BindDouble(int index, double value) {
    NeedStatement();
    const int rc = sqlite3_bind_double(m_stmt, index, value);
    if (rc != SQLITE_OK) Raise(rc, "Error binding double param");
}

void CppSQLite3PreparedStmt::BindBlob(int index, const unsigned char* bytes, int length) {
    NeedStatement();
    // Null `bytes` bind NULL; a length of 0 with a pointer that is not null binds an empty blob.
    const int rc = sqlite3_bind_blob(m_stmt, index, bytes, length, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) Raise(rc, "Error binding blob param");
}

void CppSQLite3PreparedStmt::BindNull(int index) {
    NeedStatement();
    const int rc = sqlite3_bind_null(m_stmt, index);
    if (rc != SQLITE_OK) Raise(rc, "Error binding NULL param");
}

int CppSQLite3PreparedStmt::ParameterIndex(const char* name) const {
    NeedStatement();
    // The name includes its prefix, as in ":id". SQLite answers 0 for an unknown name, which is no
    // valid index, so it is raised here with the name in the message.
    const int index = name ? sqlite3_bind_parameter_index(m_stmt, name) : 0;
    if (index == 0) {
        CppSQLite3SqlText text;
        // The exception copies the message before the unwinding destroys `text`.
        Raise(CPPSQLITE_ERROR, text.Format("Parameter '%s' is not valid for this statement", name ? name : ""));
    }
    return index;
}

// SQLite's reset returns the error of the last step although the reset itself is done. After a
// cursor of this statement failed in NextRow, this call therefore raises that error a second time.
void CppSQLite3PreparedStmt::Reset() {
    if (!m_stmt) return;
    const int rc = sqlite3_reset(m_stmt);
    if (rc != SQLITE_OK) Raise(rc, sqlite3_errmsg(m_db));
}

void CppSQLite3PreparedStmt::Finalize() {
    if (!m_stmt) return;
    const int rc = sqlite3_finalize(m_stmt);
    // Cleared before the raise, so the destructor does not finalise the statement again.
    m_stmt = nullptr;
    if (rc != SQLITE_OK) Raise(rc, sqlite3_errmsg(m_db));
}

// ---- CppSQLite3Database ----------------------------------------------------------------

CppSQLite3Database::~CppSQLite3Database() {
    try {
        Close();
    } catch (const CppSQLite3Exception&) {
    }
    // Close leaves m_db set when statements are still open. sqlite3_close_v2 accepts that case and
    // frees the connection once the last of them is finalised.
    if (m_db) sqlite3_close_v2(m_db);
}

// Cuts at the last separator of either kind: "C:\data\store.db" becomes the folder "C:\data" and
// the name "store.db". A text without one, ":memory:" among them, goes on with an empty folder.
void CppSQLite3Database::Open(const char* path) {
    const std::string text = path ? path : "";
    const size_t cut = text.find_last_of("\\/");
    if (cut == std::string::npos) {
        Open("", text.c_str());
        return;
    }
    Open(text.substr(0, cut).c_str(), text.substr(cut + 1).c_str());
}

void CppSQLite3Database::Open(const char* folder, const char* fileName) {
    std::string path = folder ? folder : "";
    // An empty folder gets no separator, so a bare file name stays relative and ":memory:" stays
    // recognisable for the next test.
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    path += fileName ? fileName : "";
    const std::string native = path == ":memory:" ? path : win32::ResolvePath(path);
    if (m_db) {
        // A connection left by a failed open goes first.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    win32::SetUpSqlite();
    const int rc = sqlite3_open(native.c_str(), &m_db);
    // SQLite hands out a handle even when opening fails, and the message is read from it; it is
    // null only when memory ran out. The handle stays in m_db until the next Open, Close or the
    // destructor releases it.
    if (rc != SQLITE_OK) Raise(rc, m_db ? sqlite3_errmsg(m_db) : kNoMemory);
    // The time-out belongs to a connection and not to this object, so it is set again for each one
    // opened.
    sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
}

void CppSQLite3Database::Close() {
    if (!m_db) return;
    // sqlite3_close refuses while statements are not finalised. The connection then stays open and
    // usable, and Close can be called again once cursors and prepared statements are gone.
    if (sqlite3_close(m_db) != SQLITE_OK) Raise(CPPSQLITE_ERROR, "Unable to close database");
    m_db = nullptr;
}

void CppSQLite3Database::NeedDatabase() const {
    if (!m_db) Raise(CPPSQLITE_ERROR, kNotOpen);
}

// Compiles only the first statement of `sql`; what follows it is ignored. Null means an error, but
// also a text without any statement, such as an empty one or a mere comment.
sqlite3_stmt* CppSQLite3Database::Compile(const char* sql) {
    NeedDatabase();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql ? sql : "", -1, &stmt, nullptr) != SQLITE_OK) return nullptr;
    return stmt;
}

bool CppSQLite3Database::TableExists(const char* name) {
    // Looks in the main database only and skips views and temporary tables. The comparison with =
    // is case-sensitive, although SQLite itself ignores case in table names.
    CppSQLite3PreparedStmt st = Prepare("select count(*) from sqlite_master where type='table' and name=?");
    st.BindText(1, name ? name : "");
    CppSQLite3Cursor c = st.ExecuteQuery();
    const bool found = !c.IsEof() && c.GetInt(0, 0) > 0;
    return found;
}

// Runs all statements in `sql` in turn and stops at the first error; outside a transaction, those
// before it stay in effect. The result counts the rows of the latest INSERT, UPDATE or DELETE, so
// it says nothing after a CREATE TABLE.
int CppSQLite3Database::Execute(const char* sql) {
    NeedDatabase();
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql ? sql : "", nullptr, nullptr, &error);
    // The error text was allocated by SQLite for the caller; `true` hands it to the exception,
    // which frees it after copying.
    if (rc != SQLITE_OK) Raise(rc, error, true);
    return sqlite3_changes(m_db);
}

// The first step is taken here, so errors of the first row come from Query and IsEof is valid at
// once. The cursor owns the statement and finalises it.
CppSQLite3Cursor CppSQLite3Database::Query(const char* sql) {
    sqlite3_stmt* stmt = Compile(sql);
    if (!stmt) Raise(sqlite3_errcode(m_db), sqlite3_errmsg(m_db));
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return CppSQLite3Cursor(m_db, stmt, true, true);
    if (rc == SQLITE_ROW) return CppSQLite3Cursor(m_db, stmt, false, true);
    const int finalRc = sqlite3_finalize(stmt);
    Raise(finalRc != SQLITE_OK ? finalRc : rc, sqlite3_errmsg(m_db));
}

// No row at all raises, while a row whose first column is NULL gives `nullValue`. Further rows are
// not read; the cursor's destructor drops them.
int CppSQLite3Database::QueryScalar(const char* sql, int nullValue) {
    CppSQLite3Cursor c = Query(sql);
    if (c.IsEof() || c.FieldCount() < 1) Raise(CPPSQLITE_ERROR, "Invalid scalar query");
    return c.GetInt(0, nullValue);
}

// Reads the whole result into memory, so it no longer depends on an open statement. The table
// object takes over the array and frees it.
CppSQLite3ResultTable CppSQLite3Database::QueryTable(const char* sql) {
    NeedDatabase();
    char** results = nullptr;
    int rows = 0;
    int columns = 0;
    char* error = nullptr;
    const int rc = sqlite3_get_table(m_db, sql ? sql : "", &results, &rows, &columns, &error);
    if (rc != SQLITE_OK) {
        if (results) sqlite3_free_table(results);
        Raise(rc, error, true);
    }
    return CppSQLite3ResultTable(results, rows, columns);
}

CppSQLite3PreparedStmt CppSQLite3Database::Prepare(const char* sql) {
    sqlite3_stmt* stmt = Compile(sql);
    // A failed compile is not raised here: the object then holds no statement, and the first bind
    // or run raises kNoStatement.
    return CppSQLite3PreparedStmt(m_db, stmt);
}

std::int64_t CppSQLite3Database::LastRowId() const {
    NeedDatabase();
    return sqlite3_last_insert_rowid(m_db);
}

// The value is kept without a connection too, and Open applies it. Zero or less turns waiting off,
// so a locked database fails at once with SQLITE_BUSY.
void CppSQLite3Database::SetBusyTimeout(int milliseconds) {
    m_busyTimeoutMs = milliseconds;
    if (m_db) sqlite3_busy_timeout(m_db, milliseconds);
}

bool CppSQLite3Database::IsAutoCommit() const {
    NeedDatabase();
    // Autocommit is off from a BEGIN until its COMMIT or ROLLBACK, so false means that a
    // transaction is open.
    return sqlite3_get_autocommit(m_db) != 0;
}
