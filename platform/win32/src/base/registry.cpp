// The emulated registry: two hives kept as text files in the home folder.
//
// Store file format (UTF-8 text, one record per line):
//   SORVIK-REGISTRY 1
//   K "Software" "Velmora"              a key, by its path components
//   V "Name" 1 s"text"                   a value of the last key: name, type, data
//   END <records> <fnv-1a-64 of everything before this line, 16 hex digits>
// Data is s"..." (texts), d"<decimal>" (4-byte DWORD), q"<decimal>" (8-byte
// QWORD) or x"<hex>" (anything else). In quoted texts '"' and '\' are escaped
// with '\', and control bytes are written as \xHH.
#include "win32/registry.h"

#include "win32/files.h"
#include "win32/prefetch.h"
#include "win32/profile.h"
#include "win32/sqlitesetup.h"

#include "util.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ERROR_UNSUPPORTED_TYPE
// Answers registry calls from one in-memory tree per hive, backed by an SQLite store; a text store
// found beside it is parsed and moved in when the hive is opened. Reading calls resolve a handle
// to a hive and path, let Refresh bring the tree up to date, and search it. Changing calls go
// through Mutate, which edits the tree and records the same edit as Ops, committed in one
// transaction. One mutex guards handles, trees and connections. The application profile at the end
// builds on these calls, or on profile files when no registry key is set.
#define ERROR_UNSUPPORTED_TYPE 1630L
#endif

namespace {

// ---------------------------------------------------------------- tree

struct Value {
    std::string name;
    DWORD type = REG_NONE;
    // Raw bytes, with a text's terminating zero counted in; a DWORD is its four bytes in memory
    // order.
    std::string data;
};

struct Key {
    // The spelling the key was made with, given out by enumeration. Look-ups go by the folded name
    // in the parent's map.
    std::string name;
    // Kept in the order of adding, which is the order RegEnumValue counts in and Load restores by
    // rowid.
    std::vector<Value> values;
    // The map is sorted by folded name, so an index given to RegEnumKeyEx follows that order and
    // shifts when a key sorting earlier is added or removed.
    std::map<std::string, std::unique_ptr<Key>> subkeys;  // by folded name
};

// Folds the letters A to Z alone and leaves other bytes as they are. The results are stored as
// paths in the database, so a change here would cut existing stores off from their look-ups.
std::string Fold(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}


std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Joins without tidying separators, since the results go through SplitPath, which drops empty
// parts.
std::string JoinPath(const std::string& base, LPCSTR sub) {
    if (!sub || !*sub)
        return base;
    if (base.empty())
        return sub;
    return base + "\\" + sub;
}

// Gives the root for an empty list and null as soon as one part is missing. The pointer is good
// until the tree is changed or loaded again, so it must not be kept past the registry mutex.
Key* Find(Key& root, const std::vector<std::string>& parts) {
    Key* k = &root;
    for (const auto& p : parts) {
        auto it = k->subkeys.find(Fold(p));
        if (it == k->subkeys.end())
            return nullptr;
        k = it->second.get();
    }
    return k;
}

// A null name and an empty one both mean the key's unnamed value.
Value* FindValue(Key& k, LPCSTR name) {
    std::string_view n = name ? name : "";
    for (Value& v : k.values)
        if (win32::util::EqualNoCase(v.name, n))
            return &v;
    return nullptr;
}

// ---------------------------------------------------------------- store files

constexpr const char* kHeader = "SORVIK-REGISTRY 1";

uint64_t Fnv1a(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    // Taken as unsigned so that bytes above 0x7F enter the hash as 128 to 255. The product wraps
    // modulo 2^64, which unsigned arithmetic defines.
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// A cursor over one record. The reading methods return false when the text does not fit, possibly
// with the cursor moved, so the caller gives up the record at the first false. The text is viewed,
// not copied, and must outlive the parser.
class LineParser {
public:
    explicit LineParser(std::string_view line) : s_(line) {}
    void Spaces() { while (i_ < s_.size() && s_[i_] == ' ') ++i_; }
    bool AtEnd() { Spaces(); return i_ >= s_.size(); }
    bool Peek(char c) { Spaces(); return i_ < s_.size() && s_[i_] == c; }
    // Unlike Peek and Quoted this skips no blanks first, so a record's letter has to be the very
    // first character of its line.
    bool Char(char c) {
        if (i_ < s_.size() && s_[i_] == c) { ++i_; return true; }
        return false;
    }
    // Reads one quoted text and undoes its escapes: "a\\b\x0A" gives a, a backslash, b and a line
    // feed. An unknown escape or a missing end quote fails.
    bool Quoted(std::string& out) {
        Spaces();
        out.clear();
        if (!Char('"'))
            return false;
        while (i_ < s_.size()) {
            char c = s_[i_++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size())
                return false;
            char e = s_[i_++];
            if (e == '"' || e == '\\') {
                // Covers the two characters that stand for themselves after a backslash.
                out += e;
            } else if (e == 'x' && i_ + 2 <= s_.size()) {
                int hi = Hex(s_[i_]), lo = Hex(s_[i_ + 1]);
                if (hi < 0 || lo < 0)
                    return false;
                out += static_cast<char>(hi * 16 + lo);
                i_ += 2;
            } else {
                return false;
            }
        }
        return false;
    }
    bool Number(unsigned long long& v) {
        Spaces();
        size_t start = i_;
        v = 0;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
            unsigned long long next = v * 10 + static_cast<unsigned>(s_[i_] - '0');
            // Detects a wrap past 64 bits: 18446744073709551615 is accepted, and one more makes
            // next 0, whose tenth is no longer v.
            if (next / 10 != v)
                return false;
            v = next;
            ++i_;
        }
        // At least one digit is needed, so an empty text is not read as zero.
        return i_ > start;
    }
    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

private:
    std::string_view s_;
    size_t i_ = 0;
};

// Reads the letter that tells how the data is written, then the quoted text. The letter is
// independent of the value's type number, so a value of an unusual type can carry its bytes in
// whichever form suits.
bool ParseData(LineParser& p, Value& v) {
    p.Spaces();
    char kind = 0;
    for (char k : {'s', 'd', 'q', 'x'})
        if (p.Char(k)) { kind = k; break; }
    std::string text;
    if (!kind || !p.Quoted(text))
        return false;
    if (kind == 's') {
        v.data = text;
        return true;
    }
    if (kind == 'x') {
        // Two digits make one byte, so "0A1" is refused.
        if (text.size() % 2)
            return false;
        v.data.clear();
        for (size_t i = 0; i < text.size(); i += 2) {
            int hi = LineParser::Hex(text[i]), lo = LineParser::Hex(text[i + 1]);
            if (hi < 0 || lo < 0)
                return false;
            v.data += static_cast<char>(hi * 16 + lo);
        }
        return true;
    }
    LineParser np(text);
    unsigned long long n;
    // The whole quoted text must be the number; "12x" fails at AtEnd.
    if (!np.Number(n) || !np.AtEnd())
        return false;
    if (kind == 'd') {
        if (n > 0xFFFFFFFFull)
            return false;
        uint32_t d = static_cast<uint32_t>(n);
        // Stores the number in the machine's byte order, as a caller would pass it: 258 becomes 02
        // 01 00 00 on a little-endian machine.
        v.data.assign(reinterpret_cast<const char*>(&d), 4);
    } else {
        uint64_t q = n;
        v.data.assign(reinterpret_cast<const char*>(&q), 8);
    }
    return true;
}

// Parses a whole store file; on failure `why` says what is wrong.
bool Parse(const std::string& text, Key& root, std::string& why) {
    root = Key{};
    // The first line must be the header and nothing more, so a longer line that merely starts with
    // it is refused.
    if (text.compare(0, std::strlen(kHeader), kHeader) != 0 || text.size() <= std::strlen(kHeader) ||
        text[std::strlen(kHeader)] != '\n') {
        why = "not a registry store (bad first line)";
        return false;
    }
    // The last match is taken, because the end line closes the file and an earlier line cannot
    // stand for it.
    size_t endPos = text.rfind("\nEND ");
    if (endPos == std::string::npos) {
        why = "the end line is missing (file cut short)";
        return false;
    }
    // Ends with the line feed before the end line, so the checksum covers that byte too, and each
    // line search below finds its line feed.
    std::string_view body(text.data(), endPos + 1);
    {
        LineParser p(std::string_view(text).substr(endPos + 5));
        unsigned long long records;
        std::string rest(text.substr(endPos + 5));
        size_t space = rest.find(' ');
        if (space == std::string::npos || !p.Number(records)) {
            why = "bad end line";
            return false;
        }
        std::string sum = rest.substr(space + 1);
        // Line ends after the checksum are dropped before the comparison, which otherwise is
        // exact: 16 lower-case digits with leading zeros.
        while (!sum.empty() && (sum.back() == '\n' || sum.back() == '\r'))
            sum.pop_back();
        char expect[24];
        std::snprintf(expect, sizeof expect, "%016llx", static_cast<unsigned long long>(Fnv1a(body)));
        if (sum != expect) {
            why = "checksum mismatch (file damaged or edited)";
            return false;
        }
    }
    // Values ahead of the first key record belong to the hive's root.
    Key* current = &root;
    size_t pos = std::strlen(kHeader) + 1;
    size_t lineNo = 1;
    while (pos < body.size()) {
        size_t nl = body.find('\n', pos);
        std::string_view line = body.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        LineParser p(line);
        if (p.Char('K')) {
            // A key record gives its full path, so the walk starts at the root again; a record
            // with no components selects the root.
            current = &root;
            std::string comp;
            while (!p.AtEnd()) {
                // A name with a zero byte could never be opened by name.
                if (!p.Quoted(comp) || comp.empty() || comp.find_first_of(std::string_view("\\\0", 2)) != std::string::npos) {
                    why = "bad key on line " + std::to_string(lineNo);
                    return false;
                }
                auto& slot = current->subkeys[Fold(comp)];
                // Parents not listed before are made on the way. A key met again keeps its first
                // spelling and its values.
                if (!slot) {
                    slot = std::make_unique<Key>();
                    slot->name = comp;
                }
                current = slot.get();
            }
        } else if (p.Char('V')) {
            Value v;
            unsigned long long type;
            if (!p.Quoted(v.name) || v.name.find('\0') != std::string::npos || !p.Number(type) || type > 0xFFFFFFFFull ||
                !ParseData(p, v) || !p.AtEnd()) {
                why = "bad value on line " + std::to_string(lineNo);
                return false;
            }
            v.type = static_cast<DWORD>(type);
            // A value named twice under one key keeps its place in the order and takes the later
            // data.
            if (Value* old = FindValue(*current, v.name.c_str()))
                *old = std::move(v);
            else
                current->values.push_back(std::move(v));
        } else if (!line.empty()) {
            why = "unknown record on line " + std::to_string(lineNo);
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- hives

// Changes of one write, applied to the store in one transaction. Paths are the
// keys' folded paths below the hive's root, joined by '\'.
struct Ops {
    // An edit recorded next to the same edit of the tree. Apply runs the list in order, so a later
    // operation sees the effect of an earlier one.
    struct Op {
        enum Kind { PutKey, PutValue, DelValue, DelTree, ClearTree } kind;
        std::string path;
        std::string name;     // key or value name as made
        std::string folded;   // folded value name
        DWORD type = 0;
        std::string data;
    };
    std::vector<Op> list;
    void PutKey(std::string path, std::string name) { list.push_back({Op::PutKey, std::move(path), std::move(name), {}, 0, {}}); }
    void PutValue(std::string path, const Value& v) {
        // Folds the name here so that the database's uniqueness of key and folded name matches the
        // tree's look-up without regard to case.
        list.push_back({Op::PutValue, std::move(path), v.name, Fold(v.name), v.type, v.data});
    }
    void DelValue(std::string path, std::string_view name) {
        list.push_back({Op::DelValue, std::move(path), {}, Fold(name), 0, {}});
    }
    // The key and everything below it / only everything in and below it.
    void DelTree(std::string path) { list.push_back({Op::DelTree, std::move(path), {}, {}, 0, {}}); }
    void ClearTree(std::string path) { list.push_back({Op::ClearTree, std::move(path), {}, {}, 0, {}}); }
};

// Must give the form MakePath and Apply expect: folded components, one '\' between them and none
// at either end. The hive's root is the empty path.
std::string FoldedPath(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty())
            out += '\\';
        out += Fold(p);
    }
    return out;
}

// The writes of a store, counted in a small file beside it ("<store>-changes",
// mapped shared) by every process that opens it with this code: a write
// counts `busy` up before it starts and `done` up, then `busy` down, once it
// has ended. A look-up that finds no write under way and `done` as it was
// when it last asked the store for its version knows its tree is the
// store's without asking SQLite (a read transaction: file locks on the
// write-ahead log's index, a few system calls a look-up). A process that
// dies inside a write leaves `busy` up, and every look-up then asks the
// store as before. Only this code writes the stores, and the file is made in
// the store's own folder, so a process that can write the store can count
// its writes (one that cannot map the counts asks the store at every
// look-up).
struct WriteCounts {
    // Raised before a write and lowered after it, so a value other than zero means the store may
    // be changing at this moment.
    std::atomic<uint64_t> busy;
    // Grows with each counted write, including one that was rolled back; that costs other
    // processes one more question to the store and nothing else.
    std::atomic<uint64_t> done;
};
// An atomic built on a lock inside one process would not exclude another process working on the
// same mapped memory.
static_assert(std::atomic<uint64_t>::is_always_lock_free, "the counts are shared between processes");

struct Hive {
    std::string file;          // the store (SQLite)
    // The tree that calls search; it is usable when loaded is true, and Refresh decides whether it
    // is still current.
    Key root;
    bool loaded = false;
    sqlite3* db = nullptr;
    pid_t pid = 0;             // the process that opened db
    // The number belongs to this connection and cannot be compared with one from another, so a new
    // connection calls for a new read of the tree.
    long long version = -1;    // the store's data_version when the tree was read
    sqlite3_stmt* versionStmt = nullptr;  // "PRAGMA data_version" on db, prepared once
    WriteCounts* writes = nullptr;  // the store's write counts (null: every look-up asks the store)
    uint64_t doneSeen = 0;          // `done` before the last asking that found the tree current
    // Must be false whenever the mapping or the connection changes, or doneSeen would be compared
    // with a count it was not read from.
    bool doneKnown = false;         // no write was under way then
    // An open made ahead of the first call (win32::OpenRegistryAhead): its
    // status and what it found wrong, given by the next call as its own.
    bool openedAhead = false;
    LSTATUS aheadStatus = ERROR_SUCCESS;
    std::vector<std::string> aheadReports;
};

enum { kHKCU = 0, kHKLM = 1 };
const char* const kHiveNames[] = {"HKCU", "HKLM"};

std::mutex g_registryMutex;  // guards everything below, and every registry call
Hive g_hives[2];
// The latest reported problem; a newer one replaces it and nothing here clears it.
std::string g_problem;
// Asked by Mutate just before the commit; a false answer makes the write fail and roll back as a
// failed commit would.
bool (*g_commitHook)() = nullptr;

// Where reports go while an open is made ahead (held for the call that
// follows it); null otherwise.
std::vector<std::string>* g_heldReports = nullptr;

void Report(const std::string& text) {
    if (g_heldReports) {
        // While reports are held neither g_problem nor the error stream sees them; Refresh sends
        // them through here again at the next call on the hive.
        g_heldReports->push_back(text);
        return;
    }
    g_problem = text;
    std::fprintf(stderr, "sorvik: registry: %s\n", text.c_str());
}

// An exclusive lock between processes while a store is opened (migration,
// setting a damaged store aside).
class StoreLock {
public:
    explicit StoreLock(const std::string& file) {
        // The lock file is hidden beside the store: folder/HKCU.db gives folder/.HKCU.db.lock. It
        // is a separate file because the store itself may be renamed while the lock is held.
        std::string lockPath = file.substr(0, file.find_last_of('/') + 1) + "." +
                               file.substr(file.find_last_of('/') + 1) + ".lock";
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~StoreLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

std::string SetAsideName(const std::string& file) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    struct tm tm {};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = file + ".bad-" + stamp;
    std::string name = base;
    struct stat st;
    // The stamp counts whole seconds, so a number is added while the name is taken: base, base-1,
    // base-2. lstat also sees a link whose target is gone. The name is not reserved, so callers
    // rely on the store lock.
    for (int i = 1; ::lstat(name.c_str(), &st) == 0; ++i)
        name = base + "-" + std::to_string(i);
    return name;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// ---- SQLite helpers

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Owns one prepared statement. A failed prepare is carried along and comes out as an error from
// Step, so callers can chain bindings and test the last result alone.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) == SQLITE_OK; }
    // Finalizing a null statement does nothing, so a failed prepare needs no case of its own.
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool ok() const { return ok_; }
    Stmt& Text(int i, std::string_view s) {
        // SQLite makes its own copy here, so the bound text may end before the statement is run.
        sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& Blob(int i, std::string_view s) {
        // An empty std::string still has a data pointer, so empty data is bound as a blob of
        // length zero and not as NULL, which the data column refuses.
        sqlite3_bind_blob(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& Int(int i, long long v) {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    int Step() { return ok_ ? sqlite3_step(st_) : SQLITE_ERROR; }
    // For statements that return no rows; a returned row counts as a failure.
    bool Run() { return Step() == SQLITE_DONE; }
    std::string ColText(int i) const {
        const unsigned char* t = sqlite3_column_text(st_, i);
        // The length comes from SQLite, not from a search for a zero byte, so text holding one is
        // read whole. NULL reads as an empty string.
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st_, i)))
                 : std::string();
    }
    std::string ColBlob(int i) const {
        const void* b = sqlite3_column_blob(st_, i);
        return b ? std::string(static_cast<const char*>(b), static_cast<size_t>(sqlite3_column_bytes(st_, i)))
                 : std::string();
    }
    long long ColInt(int i) const { return sqlite3_column_int64(st_, i); }
    int Type(int i) const { return sqlite3_column_type(st_, i); }
    sqlite3_stmt* get() const { return st_; }

private:
    sqlite3_stmt* st_ = nullptr;
    bool ok_ = false;
};

// The store's data_version, asked with the hive's statement (prepared at the
// first call on the connection, reset after each answer so that it holds no
// read open between calls).
long long DataVersion(Hive& h) {
    if (!h.versionStmt && sqlite3_prepare_v2(h.db, "PRAGMA data_version", -1, &h.versionStmt, nullptr) != SQLITE_OK)
        return -1;  // a failed prepare leaves the statement null
    // A failed step gives -1, which differs from the version of a tree that was read properly, so
    // callers read the store again.
    long long v = sqlite3_step(h.versionStmt) == SQLITE_ROW ? sqlite3_column_int64(h.versionStmt, 0) : -1;
    sqlite3_reset(h.versionStmt);
    return v;
}

// Values keep their rowid because Load orders by it to restore the order of adding. The UNIQUE
// clause makes the index that SalvageStore asks for by name, and PutValue relies on it to find the
// row to update.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS keys(path TEXT PRIMARY KEY, name TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS vals(key TEXT NOT NULL, folded TEXT NOT NULL, name TEXT NOT NULL,"
    " type INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE(key, folded));";

// Clears doneKnown with the pointer, so that counts mapped later are not compared with what was
// seen in the old ones.
void UnmapWriteCounts(Hive& h) {
    if (h.writes)
        ::munmap(h.writes, sizeof(WriteCounts));
    h.writes = nullptr;
    h.doneKnown = false;
}

void CloseDb(Hive& h) {
    // The statement goes before its connection, which sqlite3_close_v2 would otherwise keep open
    // until the statement is finalized.
    sqlite3_finalize(h.versionStmt);
    h.versionStmt = nullptr;
    if (h.db)
        sqlite3_close_v2(h.db);
    h.db = nullptr;
    UnmapWriteCounts(h);
}

// Maps the store's write counts (made, zero, with the store); without them
// every look-up asks the store.
void MapWriteCounts(Hive& h) {
    UnmapWriteCounts(h);
    const std::string name = h.file + "-changes";
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    struct stat st {};
    void* at = MAP_FAILED;
    // A file already long enough is left alone, since other processes may be counting in it.
    // Growing it fills the new part with zeros, which is the right start for both counts.
    if (::fstat(fd, &st) == 0 &&
        (st.st_size >= static_cast<off_t>(sizeof(WriteCounts)) || ::ftruncate(fd, sizeof(WriteCounts)) == 0))
        at = ::mmap(nullptr, sizeof(WriteCounts), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    // The mapping stays after the descriptor is closed, until UnmapWriteCounts.
    if (at != MAP_FAILED)
        h.writes = static_cast<WriteCounts*>(at);
}

// A write of the store, counted while it runs (see WriteCounts).
class CountedWrite {
public:
    explicit CountedWrite(Hive& h) : writes_(h.writes) {
        // Done in the constructor so that the store counts as busy before the transaction begins.
        if (writes_)
            writes_->busy.fetch_add(1);
    }
    ~CountedWrite() {
        if (writes_) {
            // done goes up before busy comes down. In the other order a reader could see no write
            // under way and the old count, and take an outdated tree for current.
            writes_->done.fetch_add(1);
            writes_->busy.fetch_sub(1);
        }
    }
    CountedWrite(const CountedWrite&) = delete;
    CountedWrite& operator=(const CountedWrite&) = delete;

private:
    WriteCounts* writes_;
};

// Range bounds of everything strictly below `path` ('\' is 0x5C, ']' 0x5D).
std::string Below(const std::string& path) { return path + "\\"; }
// With Below this spans the keys under a path and no others: for "a\b" it takes in "a\b\c" but
// neither "a\b" itself nor "a\bc", whose 'c' sorts after ']'.
std::string BelowEnd(const std::string& path) { return path + "]"; }

// Runs inside the caller's transaction and stops at the first failure; the caller must then roll
// back, as earlier operations have already taken effect.
bool Apply(sqlite3* db, const Ops& ops) {
    for (const Ops::Op& op : ops.list) {
        bool ok = true;
        switch (op.kind) {
        case Ops::Op::PutKey:
            ok = Stmt(db, "INSERT OR REPLACE INTO keys(path, name) VALUES(?1, ?2)").Text(1, op.path).Text(2, op.name).Run();
            break;
        case Ops::Op::PutValue:
            // On a value already there only type and data change. Its row stays, and with it the
            // name's first spelling and its place in the order, just as RegSetValueEx treats the
            // tree.
            ok = Stmt(db, "INSERT INTO vals(key, folded, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
                          "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data")
                     .Text(1, op.path).Text(2, op.folded).Text(3, op.name).Int(4, op.type).Blob(5, op.data).Run();
            break;
        case Ops::Op::DelValue:
            ok = Stmt(db, "DELETE FROM vals WHERE key = ?1 AND folded = ?2").Text(1, op.path).Text(2, op.folded).Run();
            break;
        case Ops::Op::DelTree:
        case Ops::Op::ClearTree:
            // The range test cannot stand for the hive's root, since stored paths do not begin
            // with '\'. Clearing the root means emptying both tables.
            if (op.path.empty()) {
                ok = Exec(db, "DELETE FROM vals; DELETE FROM keys;");
                break;
            }
            // DelTree removes the key's own record too, ClearTree keeps it. The values of the key
            // itself go in both cases.
            ok = Stmt(db, op.kind == Ops::Op::DelTree
                              ? "DELETE FROM keys WHERE path = ?1 OR (path >= ?2 AND path < ?3)"
                              : "DELETE FROM keys WHERE path <> ?1 AND path >= ?2 AND path < ?3")
                     .Text(1, op.path).Text(2, Below(op.path)).Text(3, BelowEnd(op.path)).Run() &&
                 Stmt(db, "DELETE FROM vals WHERE key = ?1 OR (key >= ?2 AND key < ?3)")
                     .Text(1, op.path).Text(2, Below(op.path)).Text(3, BelowEnd(op.path)).Run();
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Takes a folded path and makes missing parents with the folded part as their name; a key record
// read later puts the proper spelling in. Thus rows may arrive in whatever order.
Key* MakePath(Key& root, const std::string& folded) {
    Key* cur = &root;
    size_t start = 0;
    // The empty path skips the loop and gives the root.
    while (start <= folded.size() && !folded.empty()) {
        size_t end = folded.find('\\', start);
        if (end == std::string::npos)
            end = folded.size();
        std::string part = folded.substr(start, end - start);
        auto& slot = cur->subkeys[part];
        if (!slot) {
            slot = std::make_unique<Key>();
            slot->name = part;
        }
        cur = slot.get();
        start = end + 1;
    }
    return cur;
}

// Reads the whole tree in one read transaction.
bool Load(Hive& h, std::string& why) {
    Key root;
    // Inside Mutate a transaction is already open and SQLite does not nest BEGIN, so one is
    // started and ended here only when there is none.
    bool own = sqlite3_get_autocommit(h.db) != 0;
    if (own && !Exec(h.db, "BEGIN")) {
        why = sqlite3_errmsg(h.db);
        return false;
    }
    // Asked in the same transaction as the rows, so the number and the tree describe one state of
    // the store.
    long long version = DataVersion(h);
    bool ok = true;
    {
        Stmt keys(h.db, "SELECT path, name FROM keys");
        int rc;
        while ((rc = keys.Step()) == SQLITE_ROW)
            MakePath(root, keys.ColText(0))->name = keys.ColText(1);
        ok = rc == SQLITE_DONE;
    }
    if (ok) {
        // Rowids grow as values are added, so this order brings back the order the tree had.
        Stmt vals(h.db, "SELECT key, name, type, data FROM vals ORDER BY rowid");
        int rc;
        while ((rc = vals.Step()) == SQLITE_ROW) {
            Value v;
            v.name = vals.ColText(1);
            v.type = static_cast<DWORD>(vals.ColInt(2));
            v.data = vals.ColBlob(3);
            MakePath(root, vals.ColText(0))->values.push_back(std::move(v));
        }
        ok = rc == SQLITE_DONE;
    }
    // Taken before COMMIT, which would replace the connection's message with its own.
    if (!ok)
        why = sqlite3_errmsg(h.db);
    if (own)
        Exec(h.db, "COMMIT");
    if (!ok)
        return false;
    // The old tree is replaced only after both tables were read to their end; a failure leaves it
    // as it was.
    h.root = std::move(root);
    h.version = version;
    h.loaded = true;
    return true;
}

// Writes a whole tree into an empty store (migration of a text store).
bool Insert(sqlite3* db, const Key& k, const std::string& path) {
    // The root has no name and gets no key record. Its own values are still written below, under
    // the empty path.
    if (!path.empty() && !Stmt(db, "INSERT OR REPLACE INTO keys(path, name) VALUES(?1, ?2)").Text(1, path).Text(2, k.name).Run())
        return false;
    Ops ops;
    for (const Value& v : k.values)
        ops.PutValue(path, v);
    if (!Apply(db, ops))
        return false;
    for (const auto& [folded, child] : k.subkeys)
        if (!Insert(db, *child, path.empty() ? folded : path + "\\" + folded))
            return false;
    return true;
}

// Temporary files left by an earlier store's saves (a process killed while
// writing) are removed.
void RemoveLeftovers(const std::string& folder, const char* hive) {
    // For HKCU this is ".HKCU.reg.tmp-", so files of the other hive are not touched.
    std::string prefix = std::string(".") + hive + ".reg.tmp-";
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return;
    while (struct dirent* e = ::readdir(d)) {
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0)
            ::unlink((folder + "/" + e->d_name).c_str());
    }
    ::closedir(d);
}

// What could be read of a damaged store.
struct Salvage {
    Key root;
    size_t values = 0;       // values read
    size_t keys = 0;         // keys read with their names
    size_t lostValues = 0;   // values the store lists that could not be read
    bool valuesKnown = false;  // the list of the store's values was read whole
    size_t lostKeys = 0;     // keys under values read whose own record could not be read
    bool keysWhole = false;  // the key records were read to their end
};

// Reads every value and key of a damaged store that can still be read. The
// values are read in runs by rowid: where a run meets a page that cannot be
// read, reading starts again past it, at the next value the store's index of
// values names (or, where the index is damaged too, at the next rowid).
Salvage SalvageStore(sqlite3* db) {
    Salvage out;
    // Lets the schema be read from a file cut short (nothing is written).
    Exec(db, "PRAGMA writable_schema=ON");
    std::vector<long long> listed;  // rowids of the index of values, ascending
    {
        // Reads the index and not the table, so rowids can still be listed where pages of the
        // table are damaged. They come in index order and are sorted for the searches below.
        Stmt s(db, "SELECT rowid FROM vals INDEXED BY sqlite_autoindex_vals_1");
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW)
            listed.push_back(s.ColInt(0));
        // False when the listing broke off; what was listed up to there is still used as a lower
        // bound.
        out.valuesKnown = s.ok() && rc == SQLITE_DONE;
        std::sort(listed.begin(), listed.end());
    }
    long long last = listed.empty() ? 0 : listed.back();
    {
        Stmt s(db, "SELECT max(rowid) FROM vals");
        // The table may reach past what a damaged index listed, so the larger of the two is taken.
        if (s.Step() == SQLITE_ROW)
            last = std::max(last, s.ColInt(0));
    }
    // Rowids tried one by one where nothing tells where the values are (the
    // largest rowid unknown: up to this many).
    constexpr long long kMaxProbes = 100000;
    long long probes = 0;
    long long from = 1;
    std::vector<long long> read;
    Stmt run(db, "SELECT rowid, key, name, type, data FROM vals WHERE rowid >= ?1 ORDER BY rowid");
    while (run.ok()) {
        // SQLite refuses to bind to a statement in mid-run, so it is reset before it starts again
        // at the new rowid.
        sqlite3_reset(run.get());
        run.Int(1, from);
        int rc;
        while ((rc = run.Step()) == SQLITE_ROW) {
            long long rowid = run.ColInt(0);
            // Moved on before the row is judged, so a row passed over below cannot be met again in
            // the next run.
            from = rowid + 1;
            // Damage can leave columns of the wrong kind or a type outside 32 bits. Such a row is
            // skipped, and counts as lost when the index lists it.
            if (run.Type(1) != SQLITE_TEXT || run.Type(2) != SQLITE_TEXT || run.Type(3) != SQLITE_INTEGER ||
                run.ColInt(3) < 0 || run.ColInt(3) > 0xFFFFFFFFll)
                continue;
            Value v;
            v.name = run.ColText(2);
            v.type = static_cast<DWORD>(run.ColInt(3));
            v.data = run.ColBlob(4);
            MakePath(out.root, run.ColText(1))->values.push_back(std::move(v));
            read.push_back(rowid);
        }
        if (rc == SQLITE_DONE)
            break;
        // Nothing from `from` on could be read: past it.
        if (out.valuesKnown) {
            // The first listed rowid not yet passed is the one that could not be read. With 1, 2,
            // 5 and 9 listed and a failure after 2, from is 3, 5 is skipped and reading goes on at
            // 6, which finds 9.
            auto next = std::lower_bound(listed.begin(), listed.end(), from);
            if (next == listed.end())
                break;
            from = *next + 1;
        } else if ((from < last || last == 0) && ++probes < kMaxProbes) {
            ++from;
        } else {
            break;
        }
    }
    out.values = read.size();
    // read was filled in rising order, since each run starts after the last row of the one before,
    // so it can be searched without sorting.
    for (long long rowid : listed)
        if (!std::binary_search(read.begin(), read.end(), rowid))
            ++out.lostValues;

    // The keys, in runs by path the same way; the paths of the values read
    // tell where to start again past a page that cannot be read.
    std::vector<std::string> implied;
    // Lists a folded path for each key in the tree, parents included; a std::function is used so
    // that the lambda can call itself.
    std::function<void(const Key&, const std::string&)> collect = [&](const Key& k, const std::string& path) {
        for (const auto& [folded, child] : k.subkeys) {
            std::string p = path.empty() ? folded : path + "\\" + folded;
            implied.push_back(p);
            collect(*child, p);
        }
    };
    // Done before the key records are read, so implied holds just the keys that the values need.
    collect(out.root, "");
    std::sort(implied.begin(), implied.end());
    std::vector<std::string> named;
    std::string at;
    Stmt keys(db, "SELECT path, name FROM keys WHERE path >= ?1 ORDER BY path");
    while (keys.ok()) {
        sqlite3_reset(keys.get());
        keys.Text(1, at);
        int rc;
        while ((rc = keys.Step()) == SQLITE_ROW) {
            std::string path = keys.ColText(0);
            // Sorts after the path itself but before its children, as 0x01 is below '\'. The next
            // run thus passes this key without skipping those under it.
            at = path + '\x01';
            if (path.empty() || keys.Type(1) != SQLITE_TEXT)
                continue;
            MakePath(out.root, path)->name = keys.ColText(1);
            named.push_back(path);
        }
        if (rc == SQLITE_DONE) {
            out.keysWhole = true;
            break;
        }
        // The next path known from the values is taken as the one that could not be read, and
        // reading starts right after it. With none left the rest of the key records is given up.
        auto next = std::lower_bound(implied.begin(), implied.end(), at);
        if (next == implied.end())
            break;
        at = *next + '\x01';
    }
    out.keys = named.size();
    std::sort(named.begin(), named.end());
    // These keys are in the tree all the same, made by MakePath under their folded names.
    for (const std::string& p : implied)
        if (!std::binary_search(named.begin(), named.end(), p))
            ++out.lostKeys;
    return out;
}

// The log's account of a salvage.
std::string Account(const Salvage& s) {
    std::string text = "saved " + std::to_string(s.values) + " values and " + std::to_string(s.keys) + " keys from it";
    if (s.lostValues || !s.valuesKnown) {
        text += "; ";
        // Three cases: "2 values" when the list was read whole, "at least 2 values" when it broke
        // off, and "an unknown number of values" when it broke off and none is known to be lost.
        if (!s.valuesKnown)
            text += s.lostValues ? "at least " : "an unknown number of";
        if (s.lostValues || s.valuesKnown)
            text += std::to_string(s.lostValues);
        text += " values could not be read";
    }
    if (s.lostKeys)
        text += "; " + std::to_string(s.lostKeys) + " keys could not be read and were made again from the values below them";
    if (!s.keysWhole)
        text += "; keys without values in the damaged part are lost";
    return text;
}

bool Healthy(sqlite3* db) {
    // SQLite answers with the single row "ok" or with rows that describe damage. A failing step
    // counts as not healthy too, and OpenStore tells the two apart by the error code.
    Stmt s(db, "PRAGMA quick_check");
    return s.Step() == SQLITE_ROW && s.ColText(0) == "ok";
}

// Opens (making it when `create`) the store of a hive, under the store lock.
// ERROR_FILE_NOT_FOUND when there is no store and none is to be made.
LSTATUS OpenStore(int which, bool create) {
    Hive& h = g_hives[which];
    std::string folder = win32::RegistryFolder();
    std::string text = folder + "/" + kHiveNames[which] + ".reg";
    // Tested before the lock, since making the lock file would make something on disk for a call
    // that just reads.
    if (!create && !Exists(h.file) && !Exists(text))
        return ERROR_FILE_NOT_FOUND;
    // Held to the end of the function, so that two processes cannot both set a damaged store aside
    // or both move the same text store.
    StoreLock lock(h.file);
    if (!lock.ok()) {
        Report("cannot lock " + h.file + ": " + std::strerror(errno));
        return ERROR_REGISTRY_IO_FAILED;
    }
    RemoveLeftovers(folder, kHiveNames[which]);
    LSTATUS status = ERROR_SUCCESS;
    Salvage saved;
    // The first round may find a damaged store and move it away; the second then makes a new one.
    // If that is damaged as well, the loop ends with no connection and the call fails.
    for (int attempt = 0; attempt < 2; ++attempt) {
        CloseDb(h);
        win32::SetUpSqlite();
        // SQLite's own lock on the connection is left out; g_registryMutex has to be held around
        // its uses instead.
        int rc = sqlite3_open_v2(h.file.c_str(), &h.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK) {
            h.pid = ::getpid();
            ::chmod(h.file.c_str(), 0600);
            // Waits up to ten seconds for another process's lock before a statement fails as busy.
            sqlite3_busy_timeout(h.db, 10000);
            bool healthy = Exec(h.db, "PRAGMA journal_mode=WAL") && Healthy(h.db);
            if (healthy) {
                if (!Exec(h.db, "PRAGMA synchronous=FULL") || !Exec(h.db, kSchema)) {
                    Report("cannot use " + h.file + ": " + sqlite3_errmsg(h.db));
                    CloseDb(h);
                    return ERROR_REGISTRY_IO_FAILED;
                }
                break;
            }
            int code = sqlite3_errcode(h.db);
            // SQLITE_OK, ROW or DONE here means that the check ran and described damage. Other
            // codes, such as a busy store or a failed read, do not prove damage, so the store is
            // not set aside for them.
            if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB && code != SQLITE_OK && code != SQLITE_ROW &&
                code != SQLITE_DONE) {
                Report("cannot read " + h.file + ": " + sqlite3_errmsg(h.db) + "; it is left as it is");
                CloseDb(h);
                return ERROR_REGISTRY_IO_FAILED;
            }
        } else if ((rc & 0xff) != SQLITE_CORRUPT && (rc & 0xff) != SQLITE_NOTADB) {
            Report("cannot open " + h.file + ": " + (h.db ? sqlite3_errmsg(h.db) : "out of memory"));
            CloseDb(h);
            return ERROR_REGISTRY_IO_FAILED;
        }
        // A damaged store is kept aside, and work goes on with a new store
        // holding what could still be read of it.
        if (h.db)
            saved = SalvageStore(h.db);
        // The connection is closed before the rename, so that it does not go on writing to the
        // file under its new name.
        CloseDb(h);
        std::string bad = SetAsideName(h.file);
        // If the store cannot be moved the call ends here, since another round would just meet the
        // same damaged file.
        if (::rename(h.file.c_str(), bad.c_str()) != 0) {
            Report("store " + h.file + " is corrupt and cannot be set aside: " + std::strerror(errno));
            return ERROR_REGISTRY_CORRUPT;
        }
        ::rename((h.file + "-wal").c_str(), (bad + "-wal").c_str());
        ::unlink((h.file + "-shm").c_str());
        Report("store " + h.file + " is corrupt; kept as " + bad + "; " + Account(saved));
        // Stays set although the next round succeeds, so the call that opened the store tells of
        // the damage once; later calls find the connection open and answer normally.
        status = ERROR_REGISTRY_CORRUPT;
    }
    if (!h.db)
        return ERROR_REGISTRY_IO_FAILED;
    // What the opening writes (a damaged store's salvage, a text store's
    // move) is counted as a write.
    MapWriteCounts(h);
    const CountedWrite opening(h);
    // The salvage goes in as one transaction. If it fails the new store stays empty and usable,
    // and what was damaged is still there under its other name.
    if (status == ERROR_REGISTRY_CORRUPT && (!saved.root.values.empty() || !saved.root.subkeys.empty())) {
        bool ok = Exec(h.db, "BEGIN IMMEDIATE") && Insert(h.db, saved.root, "") && Exec(h.db, "COMMIT");
        if (!ok) {
            Report("cannot save what was read of the damaged store into " + h.file + ": " + sqlite3_errmsg(h.db));
            Exec(h.db, "ROLLBACK");
        }
    }

    // A text store of an earlier version is moved into the new store once.
    std::string content;
    if (Exists(text)) {
        if (!win32::ReadWholeFile(text, content)) {
            Report("cannot read " + text + "; it is left as it is");
            return ERROR_REGISTRY_IO_FAILED;
        }
        Key root;
        std::string why;
        if (!Parse(content, root, why)) {
            std::string bad = SetAsideName(text);
            ::rename(text.c_str(), bad.c_str());
            // The text store is out of the way under its new name, so the next opening does not
            // stumble over it again.
            Report("store " + text + " is corrupt (" + why + "); kept as " + bad + "; starting with an empty store");
            status = ERROR_REGISTRY_CORRUPT;
        } else {
            bool ok = Exec(h.db, "BEGIN IMMEDIATE");
            // The text store replaces what the tables held. Clearing and filling share one
            // transaction, so a failure leaves both the old rows and the text file in place.
            ok = ok && Exec(h.db, "DELETE FROM vals; DELETE FROM keys;") && Insert(h.db, root, "");
            ok = ok && Exec(h.db, "COMMIT");
            if (!ok) {
                Report("cannot move " + text + " into " + h.file + ": " + sqlite3_errmsg(h.db));
                Exec(h.db, "ROLLBACK");
                // The text file has not been renamed yet, so a later opening can try the move
                // again.
                return ERROR_REGISTRY_IO_FAILED;
            }
            ::rename(text.c_str(), (text + ".migrated").c_str());
        }
    }
    return status;
}

// The folder of the stores (made by win32::RegistryFolder).
std::string StoreFolder() { return win32::HomeFolder() + "/registry"; }

// The store file of a hive. The folder is made when the store is opened
// (OpenStore), not at every look-up.
std::string StoreFile(int which) { return StoreFolder() + "/" + kHiveNames[which] + ".db"; }

// The store's write counts as read now: writes under way and done (without
// counts, always one under way).
struct Counts {
    uint64_t busy, done;
};
Counts ReadCounts(const Hive& h) {
    // busy is read before done. If a write ends between the two reads, busy was seen up or done is
    // seen raised, so an outdated tree is not taken for current. Braces fix this order of
    // evaluation.
    return h.writes ? Counts{h.writes->busy.load(), h.writes->done.load()} : Counts{1, 0};
}

// No write under way and none done since the tree was last found current: it
// still is.
bool CurrentBy(const Hive& h, Counts c) { return h.loaded && h.doneKnown && c.busy == 0 && c.done == h.doneSeen; }
// For Mutate, which asks again after Refresh; Refresh itself uses CurrentBy, as it needs the same
// counts afterwards.
bool KnownCurrent(const Hive& h) { return CurrentBy(h, ReadCounts(h)); }

// Brings the hive up to date with its store. Call with g_registryMutex held.
LSTATUS Refresh(int which, bool create = false) {
    Hive& h = g_hives[which];
    std::string file = StoreFile(which);
    if (h.db && h.pid != ::getpid()) {
        // A connection must not cross fork(): the child leaves it alone (it
        // is the parent's) and opens its own.
        h.db = nullptr;
        h.versionStmt = nullptr;
        h.loaded = false;
        UnmapWriteCounts(h);
    }
    // The path follows the home folder. When that changes, the connection, tree and counts of the
    // old store are all dropped.
    if (file != h.file) {
        CloseDb(h);
        h = Hive{};
        h.file = file;
    }
    LSTATUS status = ERROR_SUCCESS;
    if (h.openedAhead) {
        // The first call after an open made ahead answers as that open's own
        // call did: with its reports and status; a call that failed before
        // its tree was read ends there.
        h.openedAhead = false;
        std::vector<std::string> reports = std::move(h.aheadReports);
        h.aheadReports.clear();
        for (const std::string& text : reports)
            Report(text);
        status = h.aheadStatus;
        // A damaged store that was replaced and read goes on below, so the call still brings the
        // tree up to date before it gives the status.
        if (status != ERROR_SUCCESS && !(status == ERROR_REGISTRY_CORRUPT && h.db && h.loaded))
            return status;
    }
    if (!h.db) {
        status = OpenStore(which, create);
        if (status == ERROR_FILE_NOT_FOUND) {
            // No store yet: an empty hive, and nothing is made by reading.
            h.root = Key{};
            // With db still null the next call looks for a store again, so one made meanwhile by
            // another process is found.
            h.loaded = true;
            return ERROR_SUCCESS;
        }
        if (!h.db)
            return status;
        h.loaded = false;
    }
    // Read before the store is asked for its version. A write that ends after this point raises
    // done past doneSeen, so the next call asks again.
    const Counts counts = ReadCounts(h);
    if (CurrentBy(h, counts))
        return status;
    // SQLite changes this number when another connection commits, so an equal number saves reading
    // the tree again.
    if (!h.loaded || DataVersion(h) != h.version) {
        std::string why;
        if (!Load(h, why)) {
            h.loaded = false;
            Report("cannot read " + h.file + ": " + why);
            return ERROR_REGISTRY_IO_FAILED;
        }
    }
    // If a write was under way the answer may be outdated at once, so it is not relied on and the
    // next look-up asks the store.
    h.doneKnown = counts.busy == 0;
    h.doneSeen = counts.done;
    return status;
}

// Runs `change` on the up-to-date tree in one write transaction of the store.
// `change` returns a status, whether it changed anything, and the changes as
// store operations; it must leave the tree as it was when it fails.
// `unchanged` tells, on a tree known current from the write counts, that the
// change would change nothing and succeed: then no transaction is made (it
// must not change the tree).
template <class F, class U>
LSTATUS Mutate(int which, F change, U unchanged) {
    // May create the store, unlike the Refresh of a reading call. Its status ends the call even
    // when it only reports a damaged store that was replaced; the next write then goes through.
    LSTATUS r = Refresh(which, true);
    if (r != ERROR_SUCCESS)
        return r;
    Hive& h = g_hives[which];
    if (!h.db)
        return ERROR_REGISTRY_IO_FAILED;
    if (KnownCurrent(h) && unchanged(h.root))
        return ERROR_SUCCESS;
    // Lives until the function returns, so the commit or rollback is over before the write is
    // counted as done.
    const CountedWrite counted(h);
    // Takes the store's write lock at once, so no other process can commit between the version
    // test below and this commit.
    if (!Exec(h.db, "BEGIN IMMEDIATE")) {
        Report("cannot write " + h.file + ": " + sqlite3_errmsg(h.db));
        return ERROR_REGISTRY_IO_FAILED;
    }
    std::string why;
    // Another process may have written since Refresh; the change must be made on what the store
    // holds now, or it would be judged against old data.
    if (DataVersion(h) != h.version && !Load(h, why)) {
        Exec(h.db, "ROLLBACK");
        h.loaded = false;
        Report("cannot read " + h.file + ": " + why);
        return ERROR_REGISTRY_IO_FAILED;
    }
    bool changed = false;
    Ops ops;
    LSTATUS cr = change(h.root, changed, ops);
    // The rollback ends the transaction of a call that has nothing to save. The tree is not read
    // again here, which is why a failing change must not have touched it.
    if (cr != ERROR_SUCCESS || !changed) {
        Exec(h.db, "ROLLBACK");
        return cr;
    }
    bool ok = Apply(h.db, ops) && (!g_commitHook || g_commitHook()) && Exec(h.db, "COMMIT");
    if (!ok) {
        Report("cannot save " + h.file + ": " + (g_commitHook ? "simulated failure" : sqlite3_errmsg(h.db)));
        Exec(h.db, "ROLLBACK");
        // The tree already holds the change while the store does not.
        h.loaded = false;   // the next call reads the store again, without this change
        return ERROR_REGISTRY_IO_FAILED;
    }
    // A connection's own commits do not change its data_version, so the tree edited here stays
    // valid without a new read.
    h.version = DataVersion(h);
    return ERROR_SUCCESS;
}

template <class F>
LSTATUS Mutate(int which, F change) {
    // For changes with no cheap test beforehand: they go through the transaction and report
    // through `changed`.
    return Mutate(which, std::move(change), [](Key&) { return false; });
}

// ---------------------------------------------------------------- handles

struct KeyRef {
    int hive = kHKCU;
    // A handle keeps a path and not a pointer into the tree, since the tree may be replaced at
    // each Refresh. The key is looked up anew for each call.
    std::string path;     // below the hive's root, components joined by '\'
    // The rights asked for when the handle was opened; each call compares its need with these.
    REGSAM access = KEY_ALL_ACCESS;
    bool predefined = false;
};

struct Slot {
    std::unique_ptr<KeyRef> ref;
    // Raised when the handle is closed, so an old handle value does not match the slot's next
    // user.
    uint32_t gen = 1;
};
std::vector<Slot> g_slots;
// Slots of closed handles, used again last in, first out, so g_slots grows only when no slot is
// free.
std::vector<uint32_t> g_free;

HKEY NewHandle(KeyRef ref) {
    uint32_t index;
    if (!g_free.empty()) {
        index = g_free.back();
        g_free.pop_back();
    } else {
        index = static_cast<uint32_t>(g_slots.size());
        g_slots.emplace_back();
    }
    g_slots[index].ref = std::make_unique<KeyRef>(std::move(ref));
    // From the low end: four zero bits, 24 bits of index plus one, then the generation. Index 0 in
    // generation 1 gives 0x10000010. Adding one keeps the index field from being zero in a valid
    // handle.
    uintptr_t v = ((static_cast<uintptr_t>(g_slots[index].gen) << 24) | (index + 1)) << 4;
    return reinterpret_cast<HKEY>(v);
}

bool DecodeHandle(HKEY h, uint32_t& index) {
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    // NewHandle leaves the four low bits clear, so a value with one of them set did not come from
    // it.
    if (v == 0 || (v & 0xF) != 0)
        return false;
    v >>= 4;
    uintptr_t idx = v & 0xFFFFFF;
    if (idx == 0 || idx > g_slots.size())
        return false;
    index = static_cast<uint32_t>(idx - 1);
    // A closed slot has no ref, and one in use again has another generation; either makes an old
    // handle invalid.
    return g_slots[index].ref && g_slots[index].gen == static_cast<uint32_t>(v >> 24);
}

// Gives a copy of the handle's data. Predefined handles take no slot; they get full access and the
// predefined mark, which later decides between "not found" and "deleted" when the base key is
// missing.
bool Resolve(HKEY h, KeyRef& out) {
    if (h == HKEY_CURRENT_USER) {
        out = KeyRef{kHKCU, "", KEY_ALL_ACCESS, true};
        return true;
    }
    if (h == HKEY_LOCAL_MACHINE) {
        out = KeyRef{kHKLM, "", KEY_ALL_ACCESS, true};
        return true;
    }
    if (h == HKEY_CLASSES_ROOT) {
        // This root is a view of a key in the machine hive and not a tree of its own, so the key
        // may be absent.
        out = KeyRef{kHKLM, "SOFTWARE\\Classes", KEY_ALL_ACCESS, true};
        return true;
    }
    uint32_t index;
    if (!DecodeHandle(h, index))
        return false;
    out = *g_slots[index].ref;
    return true;
}

bool ValidSubKey(LPCSTR sub) {
    if (!sub)
        return true;
    for (const std::string& part : SplitPath(sub))
        if (part.size() > 255)
            return false;
    return true;
}

// Opens the key of a handle (and sub-key) on an up-to-date tree. Sets `key`
// to null and returns the status when it cannot.
LSTATUS Locate(HKEY h, LPCSTR sub, KeyRef& ref, Key*& key, REGSAM need = 0) {
    key = nullptr;
    if (!Resolve(h, ref))
        return ERROR_INVALID_HANDLE;
    // Tested before the store is touched, so a handle without the right gets the same answer
    // whether or not the key exists.
    if ((ref.access & need) != need)
        return ERROR_ACCESS_DENIED;
    if (!ValidSubKey(sub))
        return ERROR_INVALID_PARAMETER;
    LSTATUS r = Refresh(ref.hive);
    if (r != ERROR_SUCCESS)
        return r;
    Key& root = g_hives[ref.hive].root;
    Key* base = Find(root, SplitPath(ref.path));
    // An opened handle's key did exist once, so its absence means it was deleted.
    if (!base)
        return ref.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
    key = sub && *sub ? Find(*base, SplitPath(sub)) : base;
    return key ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

// The path of `parts` below `root` in the case the keys were made with.
std::string CanonicalPath(Key& root, const std::vector<std::string>& parts) {
    // Looks up by folded name but collects the stored names: software\VELMORA gives
    // Software\Velmora if the keys were made so.
    std::string out;
    Key* k = &root;
    for (const auto& p : parts) {
        auto it = k->subkeys.find(Fold(p));
        if (it == k->subkeys.end()) {
            out += (out.empty() ? "" : "\\") + p;
            continue;
        }
        k = it->second.get();
        out += (out.empty() ? "" : "\\") + k->name;
    }
    return out;
}

FILETIME StoreTime(int hive) {
    // The store's last change: the write-ahead log holds the newest writes.
    const std::string& file = g_hives[hive].file;
    struct stat st;
    // A hive without a store file gives the time for zero nanoseconds. The time is the whole
    // store's, so each key of a hive reports the same one.
    long long ns = 0;
    for (const std::string& f : {file, file + "-wal"}) {
        if (!file.empty() && ::stat(f.c_str(), &st) == 0) {
            long long t = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
            if (t > ns)
                ns = t;
        }
    }
    return win32::FileTimeFromUnixNanos(ns);
}

// The type is given even when the data does not fit. A null data pointer asks for the size alone,
// and a short buffer returns ERROR_MORE_DATA with the needed size and no bytes copied.
LSTATUS CopyValue(const Value& v, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    if (type)
        *type = v.type;
    if (!size)
        return ERROR_SUCCESS;
    DWORD need = static_cast<DWORD>(v.data.size());
    if (!data) {
        *size = need;
        return ERROR_SUCCESS;
    }
    if (*size < need) {
        *size = need;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, v.data.data(), need);
    // A text stored without its zero gets one if the buffer has room, but the reported size stays
    // the stored one: "ab" in a buffer of 3 is terminated and reports 2.
    if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && *size > need && (need == 0 || v.data.back() != '\0'))
        data[need] = 0;
    *size = need;
    return ERROR_SUCCESS;
}

// The size goes in with the terminator counted and comes out without it: "abc" needs 4 and reports
// 3. A short buffer leaves both name and size unchanged.
LSTATUS CopyName(const std::string& name, LPSTR buf, LPDWORD size) {
    if (!buf || !size)
        return ERROR_INVALID_PARAMETER;
    if (name.size() + 1 > *size)
        return ERROR_MORE_DATA;
    std::memcpy(buf, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Leaves the status in the last error as well, success included, so an older error does not
// remain.
LSTATUS Finish(LSTATUS r) {
    SetLastError(static_cast<DWORD>(r));
    return r;
}

// Shared by RegDeleteTree and SHDeleteKey; the caller must hold g_registryMutex. keepKey empties
// the key but leaves it standing, and allowSelf lets an empty sub-key mean the handle's own key.
LSTATUS DeleteSubtree(HKEY h, LPCSTR sub, bool keepKey, bool allowSelf) {
    KeyRef ref;
    if (!Resolve(h, ref))
        return ERROR_INVALID_HANDLE;
    if (!ValidSubKey(sub))
        return ERROR_INVALID_PARAMETER;
    std::vector<std::string> parts = SplitPath(ref.path);
    std::vector<std::string> subParts = SplitPath(sub ? sub : "");
    bool self = subParts.empty();
    // A hive's root can be emptied but not removed. A sub-key of separators alone, such as "\",
    // also has no parts and so counts as the key itself.
    if (self && !keepKey && (!allowSelf || parts.empty()))
        return parts.empty() ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER;
    parts.insert(parts.end(), subParts.begin(), subParts.end());
    return Mutate(ref.hive, [&](Key& root, bool& changed, Ops& ops) -> LSTATUS {
        Key* base = Find(root, SplitPath(ref.path));
        if (!base)
            return ref.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        Key* target = Find(root, parts);
        if (!target)
            return ERROR_FILE_NOT_FOUND;
        if (keepKey) {
            // Noted before the clearing; an already empty key leads to a rollback, not a commit.
            changed = !target->values.empty() || !target->subkeys.empty();
            target->values.clear();
            target->subkeys.clear();
            ops.ClearTree(FoldedPath(parts));
            return ERROR_SUCCESS;
        }
        std::vector<std::string> parentParts(parts.begin(), parts.end() - 1);
        Key* parent = Find(root, parentParts);
        // The parent exists because the target was found through it, and parts is not empty since
        // removing a root was refused above. Erasing the entry frees the whole branch.
        parent->subkeys.erase(Fold(parts.back()));
        ops.DelTree(FoldedPath(parts));
        changed = true;
        return ERROR_SUCCESS;
    });
}

} // namespace

// ---------------------------------------------------------------- API

LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (!result)
        return Finish(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    std::lock_guard<std::mutex> lk(g_registryMutex);
    KeyRef ref;
    Key* k;
    LSTATUS r = Locate(key, subKey, ref, k);
    if (r != ERROR_SUCCESS)
        return Finish(r);
    // Handles keep the full path from the hive's root, so the new one does not depend on the
    // handle it was opened through.
    std::vector<std::string> parts = SplitPath(JoinPath(ref.path, subKey));
    KeyRef opened{ref.hive, CanonicalPath(g_hives[ref.hive].root, parts), access, false};
    *result = NewHandle(std::move(opened));
    // The access asked for is stored and not judged here; the calls that use the handle test it.
    return Finish(ERROR_SUCCESS);
}

LSTATUS RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegOpenKeyEx(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LSTATUS RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, const SECURITY_ATTRIBUTES*,
                       PHKEY result, LPDWORD disposition) {
    if (!result)
        return Finish(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    std::lock_guard<std::mutex> lk(g_registryMutex);
    KeyRef ref;
    Key* k;
    // Tries to open first, so a key that exists costs no write. Only "not found" leads on to
    // creating; other failures are returned below.
    LSTATUS r = Locate(key, subKey, ref, k);
    std::vector<std::string> parts = SplitPath(JoinPath(ref.path, subKey));
    if (r == ERROR_SUCCESS) {
        if (disposition)
            *disposition = REG_OPENED_EXISTING_KEY;
    } else if (r == ERROR_FILE_NOT_FOUND) {
        // The right belongs to the handle the new key is made under, not to the access asked for
        // the result.
        if ((ref.access & KEY_CREATE_SUB_KEY) == 0)
            return Finish(ERROR_ACCESS_DENIED);
        bool created = false;
        r = Mutate(ref.hive, [&](Key& root, bool& changed, Ops& ops) -> LSTATUS {
            // Tested again inside the transaction, as another process may have deleted the base
            // key since Locate. A predefined base may be missing and is made on the way.
            if (!ref.predefined && !Find(root, SplitPath(ref.path)))
                return ERROR_KEY_DELETED;
            Key* cur = &root;
            std::string path;
            for (const auto& p : parts) {
                path += (path.empty() ? "" : "\\") + Fold(p);
                // Each missing level is made and recorded in turn: creating a\b\c where a exists
                // records a\b and a\b\c.
                auto& slot = cur->subkeys[Fold(p)];
                if (!slot) {
                    slot = std::make_unique<Key>();
                    slot->name = p;
                    created = true;
                    ops.PutKey(path, p);
                }
                cur = slot.get();
            }
            // Stays false if another process made the whole path meanwhile; nothing is written and
            // the key is reported as opened.
            changed = created;
            return ERROR_SUCCESS;
        });
        if (r != ERROR_SUCCESS)
            return Finish(r);
        if (disposition)
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    } else {
        return Finish(r);
    }
    KeyRef opened{ref.hive, CanonicalPath(g_hives[ref.hive].root, parts), access, false};
    *result = NewHandle(std::move(opened));
    return Finish(ERROR_SUCCESS);
}

LSTATUS RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegCreateKeyEx(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, result,
                          nullptr);
}

// Predefined handles have no slot, so closing them succeeds and does nothing.
LSTATUS RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT ||
        key == HKEY_USERS || key == HKEY_CURRENT_CONFIG)
        return ERROR_SUCCESS;
    std::lock_guard<std::mutex> lk(g_registryMutex);
    uint32_t index;
    if (!DecodeHandle(key, index))
        return Finish(ERROR_INVALID_HANDLE);
    g_slots[index].ref.reset();
    // Kept to the 28 bits that fit above the index in a handle, and zero is passed over: after
    // 0x0FFFFFFF comes 1.
    g_slots[index].gen = (g_slots[index].gen + 1) & 0x0FFFFFFFu;
    if (g_slots[index].gen == 0)
        g_slots[index].gen = 1;
    g_free.push_back(index);
    return ERROR_SUCCESS;
}

LSTATUS RegFlushKey(HKEY key) {
    std::lock_guard<std::mutex> lk(g_registryMutex);
    KeyRef ref;
    // There is nothing left to flush, since each write commits before its call returns; the handle
    // is still checked.
    return Finish(Resolve(key, ref) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
}

LSTATUS RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    std::lock_guard<std::mutex> lk(g_registryMutex);
    KeyRef ref;
    Key* k;
    LSTATUS r = Locate(key, nullptr, ref, k, KEY_QUERY_VALUE);
    if (r != ERROR_SUCCESS)
        return Finish(r);
    Value* v = FindValue(*k, name);
    if (!v)
        return Finish(ERROR_FILE_NOT_FOUND);
    return Finish(CopyValue(*v, type, data, dataSize));
}

LSTATUS RegSetValueEx(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    if (!data && dataSize > 0)
        return Finish(ERROR_NOACCESS);
    if (name && std::strlen(name) > 16383)
        return Finish(ERROR_INVALID_PARAMETER);
    Value nv;
    nv.name = name ? name : "";
    nv.type = type;
    nv.data.assign(reinterpret_cast<const char*>(data ? data : reinterpret_cast<const BYTE*>("")), dataSize);
    // Texts are stored with a terminating zero even if the caller's size left it out, so readers
    // get a terminated text.
    if ((type == REG_SZ || type == REG_EXPAND_SZ) && (nv.data.empty() || nv.data.back() != '\0'))
        nv.data += '\0';
    std::lock_guard<std::mutex> lk(g_registryMutex);
    KeyRef ref;
    if (!Resolve(key, ref))
        return Finish(ERROR_INVALID_HANDLE);
    if ((ref.access & KEY_SET_VALUE) == 0)
        return Finish(ERROR_ACCESS_DENIED);
    // A value already there with the same type and bytes is left as it is.
    auto same = [&](Key& root) {
        // Runs on the tree as Refresh left it. A missing key gives false, so the full change runs
        // and returns the proper error.
        Key* k = Find(root, SplitPath(ref.path));
        const Value* v = k ? FindValue(*k, name) : nullptr;
        return v && v->type == nv.type && v->data == nv.data;
    };
    return Finish(Mutate(ref.hive, [&](Key& root, bool& changed, Ops& ops) -> LSTATUS {
        Key* k = Find(root, SplitPath(ref.path));
        if (!k)
            return ref.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        if (Value* v = FindValue(*k, name)) {
            // Compared again on the tree as it is inside the transaction; the counts may not have
            // been usable, or another process may have written the same value.
            changed = v->type != nv.type || v->data != nv.data;
            v->type = nv.type;
            v->data = nv.data;
            // Uses the stored value's name, so the spelling from the first write stays.
            ops.PutValue(FoldedPath(SplitPath(ref.path)), *v);
        } else {
            k->values.push_back(nv);
            ops.PutValue(FoldedPath(SplitPath(ref.path)), nv);
            changed = true;
        }
        return ERROR_SUCCESS;
    }, same));
}

LSTATUS RegGetValue(HKEY key, LPCSTR subKey, LPCSTR name, DWORD flags, LPDWORD type, PVOID data,
                    LPDWORD dataSize) {
    if (data && !dataSize)
        return Finish(ERROR_INVALID_PARAMETER);
    // A copy is taken so that the mutex can be released before the text is expanded and copied
    // out.
    Value v;
    {
        std::lock_guard<std::mutex> lk(g_registryMutex);
        KeyRef ref;
        Key* k;
        LSTATUS r = Locate(key, subKey, ref, k, 0);
        if (r == ERROR_SUCCESS && (ref.access & KEY_QUERY_VALUE) == 0)
            r = ERROR_ACCESS_DENIED;
        Value* found = r == ERROR_SUCCESS ? FindValue(*k, name) : nullptr;
        if (r == ERROR_SUCCESS && !found)
            r = ERROR_FILE_NOT_FOUND;
        if (r != ERROR_SUCCESS) {
            if ((flags & RRF_ZEROONFAILURE) && data && dataSize)
                std::memset(data, 0, *dataSize);
            return Finish(r);
        }
        v = *found;
    }
    // Expansion turns the type into REG_SZ, so the caller's type filter below is matched against
    // that. RRF_NOEXPAND keeps the stored type and text.
    if (v.type == REG_EXPAND_SZ && !(flags & RRF_NOEXPAND)) {
        std::string src(v.data.c_str());
        DWORD need = ExpandEnvironmentStrings(src.c_str(), nullptr, 0);
        std::string out(need, '\0');
        ExpandEnvironmentStrings(src.c_str(), out.data(), need);
        v.data = out;
        v.type = REG_SZ;
    }
    DWORD allowed = 0;
    switch (v.type) {
    case REG_NONE: allowed = RRF_RT_REG_NONE; break;
    case REG_SZ: allowed = RRF_RT_REG_SZ; break;
    case REG_EXPAND_SZ: allowed = RRF_RT_REG_EXPAND_SZ; break;
    case REG_BINARY:
        allowed = RRF_RT_REG_BINARY;
        if ((flags & RRF_RT_ANY) == RRF_RT_DWORD && v.data.size() == 4) allowed = RRF_RT_DWORD;
        if ((flags & RRF_RT_ANY) == RRF_RT_QWORD && v.data.size() == 8) allowed = RRF_RT_QWORD;
        break;
    case REG_DWORD: allowed = RRF_RT_REG_DWORD; break;
    case REG_MULTI_SZ: allowed = RRF_RT_REG_MULTI_SZ; break;
    case REG_QWORD: allowed = RRF_RT_REG_QWORD; break;
    // A type without a flag of its own gets no bit, so the test below refuses it whatever the
    // flags are.
    default: allowed = 0; break;
    }
    if ((flags & allowed) == 0) {
        if ((flags & RRF_ZEROONFAILURE) && data && dataSize)
            std::memset(data, 0, *dataSize);
        return Finish(ERROR_UNSUPPORTED_TYPE);
    }
    if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && (v.data.empty() || v.data.back() != '\0'))
        v.data += '\0';
    LSTATUS r = CopyValue(v, type, static_cast<LPBYTE>(data), dataSize);
    if (r != ERROR_SUCCESS && (flags & RRF_ZEROONFAILURE) && data && dataSize)
        std::memset(data, 0, std::min<size_t>(*dataSize, v.data.size()));
    return Finish(r);
}

LSTATUS RegDeleteValue(HKEY key, LPCSTR name) {
    std::lock_guard<std::mutex> lk(g_registryMutex);
    KeyRef ref;
    if (!Resolve(key, ref))
        return Finish(ERROR_INVALID_HANDLE);
    if ((ref.access & KEY_SET_VALUE) == 0)
        return Finish(ERROR_ACCESS_DENIED);
    return Finish(Mutate(ref.hive, [&](Key& root, bool& changed, Ops& ops) -> LSTATUS {
        Key* k = Find(root, SplitPath(ref.path));
        if (!k)
            return ref.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        std::string_view n = name ? name : "";
        for (auto it = k->values.begin(); it != k->values.end(); ++it) {
            // Runs inside the transaction, and the operation is recorded before the erase, which
            // ends the life of the name it needs.
            if (win32::util::EqualNoCase(it->name, n)) {
                ops.DelValue(FoldedPath(SplitPath(ref.path)), it->name);
                k->values.erase(it);
                changed = true;
                return ERROR_SUCCESS;
            }
        }
        return ERROR_FILE_NOT_FOUND;
    }));
}

LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR keyClass,
                     LPDWORD classSize, FILETIME* lastWriteTime) {
    std::lock_guard<std::mutex> lk(g_registryMutex);
    KeyRef ref;
    Key* k;
    LSTATUS r = Locate(key, nullptr, ref, k, KEY_ENUMERATE_SUB_KEYS);
    if (r != ERROR_SUCCESS)
        return Finish(r);
    // Callers count up from zero until they get this status. Keys added or removed between calls
    // shift the later indexes.
    if (index >= k->subkeys.size())
        return Finish(ERROR_NO_MORE_ITEMS);
    auto it = k->subkeys.begin();
    std::advance(it, index);
    r = CopyName(it->second->name, name, nameSize);
    if (r != ERROR_SUCCESS)
        return Finish(r);
    // Key classes are not stored, so an empty one is reported.
    if (keyClass && classSize && *classSize > 0)
        keyClass[0] = '\0';
    if (classSize)
        *classSize = 0;
    if (lastWriteTime)
        *lastWriteTime = StoreTime(ref.hive);
    return Finish(ERROR_SUCCESS);
}

LSTATUS RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize) {
    // nameSize is this function's own copy, so the length of the name does not reach the caller.
    return RegEnumKeyEx(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumValue(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPDWORD type, LPBYTE data,
                     LPDWORD dataSize) {
    std::lock_guard<std::mutex> lk(g_registryMutex);
    KeyRef ref;
    Key* k;
    LSTATUS r = Locate(key, nullptr, ref, k, KEY_QUERY_VALUE);
    if (r != ERROR_SUCCESS)
        return Finish(r);
    if (index >= k->values.size())
        return Finish(ERROR_NO_MORE_ITEMS);
    const Value& v = k->values[index];
    // The name is copied first; if it does not fit, type, data and data size are left alone.
    r = CopyName(v.name, name, nameSize);
    if (r != ERROR_SUCCESS)
        return Finish(r);
    return Finish(CopyValue(v, type, data, dataSize));
}

LSTATUS RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD, LPDWORD subKeys, LPDWORD maxSubKeyLen,
                        LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen, LPDWORD maxValueLen,
                        LPDWORD securityDescriptor, FILETIME* lastWriteTime) {
    std::lock_guard<std::mutex> lk(g_registryMutex);
    KeyRef ref;
    Key* k;
    LSTATUS r = Locate(key, nullptr, ref, k, KEY_QUERY_VALUE);
    if (r != ERROR_SUCCESS)
        return Finish(r);
    // Name lengths leave out the terminating zero, so a caller adds one for its buffer; the data
    // length counts the stored bytes as they are.
    DWORD maxSub = 0, maxName = 0, maxData = 0;
    for (const auto& [f, child] : k->subkeys)
        maxSub = std::max<DWORD>(maxSub, static_cast<DWORD>(child->name.size()));
    for (const Value& v : k->values) {
        maxName = std::max<DWORD>(maxName, static_cast<DWORD>(v.name.size()));
        maxData = std::max<DWORD>(maxData, static_cast<DWORD>(v.data.size()));
    }
    if (keyClass && classSize && *classSize > 0)
        keyClass[0] = '\0';
    if (classSize) *classSize = 0;
    if (subKeys) *subKeys = static_cast<DWORD>(k->subkeys.size());
    if (maxSubKeyLen) *maxSubKeyLen = maxSub;
    if (maxClassLen) *maxClassLen = 0;
    if (values) *values = static_cast<DWORD>(k->values.size());
    if (maxValueNameLen) *maxValueNameLen = maxName;
    if (maxValueLen) *maxValueLen = maxData;
    if (securityDescriptor) *securityDescriptor = 0;
    if (lastWriteTime) *lastWriteTime = StoreTime(ref.hive);
    return Finish(ERROR_SUCCESS);
}

LSTATUS RegDeleteKey(HKEY key, LPCSTR subKey) {
    if (!subKey)
        return Finish(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> lk(g_registryMutex);
    KeyRef ref;
    if (!Resolve(key, ref))
        return Finish(ERROR_INVALID_HANDLE);
    if (!ValidSubKey(subKey))
        return Finish(ERROR_INVALID_PARAMETER);
    std::vector<std::string> parts = SplitPath(JoinPath(ref.path, subKey));
    // An empty sub-key means the handle's own key, which may be deleted unless the handle is a
    // predefined one.
    if (parts.empty() || (!*subKey && ref.predefined))
        return Finish(ERROR_ACCESS_DENIED);
    return Finish(Mutate(ref.hive, [&](Key& root, bool& changed, Ops& ops) -> LSTATUS {
        if (!ref.predefined && !Find(root, SplitPath(ref.path)))
            return ERROR_KEY_DELETED;
        Key* target = Find(root, parts);
        if (!target)
            return ERROR_FILE_NOT_FOUND;
        // Deletes a key without sub-keys only, though its values may be there and go with it.
        // RegDeleteTree and SHDeleteKey take whole branches.
        if (!target->subkeys.empty())
            return ERROR_ACCESS_DENIED;
        std::vector<std::string> parentParts(parts.begin(), parts.end() - 1);
        // The target was found just above, so its parent is there and the pointer needs no test.
        Find(root, parentParts)->subkeys.erase(Fold(parts.back()));
        ops.DelTree(FoldedPath(parts));
        changed = true;
        return ERROR_SUCCESS;
    }));
}

LSTATUS RegDeleteKeyEx(HKEY key, LPCSTR subKey, REGSAM, DWORD) { return RegDeleteKey(key, subKey); }

LSTATUS RegDeleteTree(HKEY key, LPCSTR subKey) {
    std::lock_guard<std::mutex> lk(g_registryMutex);
    // Without a sub-key the handle's key is emptied and stays; with one, that sub-key goes as a
    // whole.
    bool keep = !subKey || !*subKey;
    return Finish(DeleteSubtree(key, subKey, keep, false));
}

LSTATUS SHDeleteKey(HKEY key, LPCSTR subKey) {
    std::lock_guard<std::mutex> lk(g_registryMutex);
    // Unlike RegDeleteTree this removes the handle's own key when no sub-key is given.
    return Finish(DeleteSubtree(key, subKey, false, true));
}

LSTATUS SHDeleteValue(HKEY key, LPCSTR subKey, LPCSTR name) {
    HKEY k;
    // Each call inside takes the registry mutex for itself, so it must not be held here; another
    // thread may act between the steps.
    LSTATUS r = RegOpenKeyEx(key, subKey, 0, KEY_SET_VALUE, &k);
    if (r != ERROR_SUCCESS)
        return r;
    r = RegDeleteValue(k, name);
    RegCloseKey(k);
    // Sets the last error again after the handle is closed, so it is the deletion's status that
    // remains.
    return Finish(r);
}

LSTATUS SHGetValue(HKEY key, LPCSTR subKey, LPCSTR name, LPDWORD type, LPVOID data, LPDWORD dataSize) {
    HKEY k;
    LSTATUS r = RegOpenKeyEx(key, subKey, 0, KEY_QUERY_VALUE, &k);
    if (r != ERROR_SUCCESS)
        return r;
    r = RegQueryValueEx(k, name, nullptr, type, static_cast<LPBYTE>(data), dataSize);
    RegCloseKey(k);
    return Finish(r);
}

LSTATUS SHSetValue(HKEY key, LPCSTR subKey, LPCSTR name, DWORD type, LPCVOID data, DWORD dataSize) {
    HKEY k;
    // Creates the key path when it is missing, where SHGetValue and SHDeleteValue fail instead.
    LSTATUS r = RegCreateKeyEx(key, subKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr);
    if (r != ERROR_SUCCESS)
        return r;
    r = RegSetValueEx(k, name, 0, type, static_cast<const BYTE*>(data), dataSize);
    RegCloseKey(k);
    return Finish(r);
}

// ---------------------------------------------------------------- win32::

namespace win32 {

std::string RegistryFolder() {
    std::string dir = StoreFolder();
    // A folder already there is the usual case and costs one call; CreateFolders is for other
    // failures, such as a missing parent.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        CreateFolders(dir);
    return dir;
}

std::string RegistryStoreProblem() {
    std::lock_guard<std::mutex> lk(g_registryMutex);
    return g_problem;
}

void OpenRegistryAhead() {
    // HKEY_LOCAL_MACHINE first: the start asks it first (the system's
    // description); each under the lock of its own, so that a call on the
    // one opened waits for no more than that.
    for (int which : {kHKLM, kHKCU}) {
        std::lock_guard<std::mutex> lk(g_registryMutex);
        Hive& h = g_hives[which];
        if (h.openedAhead || (h.db && h.pid == ::getpid() && h.file == StoreFile(which)))
            continue;  // opened already: the calls find it
        std::vector<std::string> reports;
        // Points at a local list, so it must be null again before the list is moved or ends; the
        // mutex keeps other calls' reports out of it.
        g_heldReports = &reports;
        const LSTATUS status = Refresh(which);
        g_heldReports = nullptr;
        // Set after Refresh, which would otherwise take the mark for its own and use it up.
        h.openedAhead = true;
        h.aheadStatus = status;
        h.aheadReports = std::move(reports);
    }
}

void SetRegistryCommitHook(bool (*hook)()) {
    std::lock_guard<std::mutex> lk(g_registryMutex);
    g_commitHook = hook;
}

// ---- application profile ----

void AppProfile::SetRegistryKey(LPCSTR registryKey) { m_registryKey = registryKey ? registryKey : ""; }

void AppProfile::SetProfileName(LPCSTR profileName) { m_profileName = profileName ? profileName : ""; }

CString AppProfile::GetAppKeyPath() const {
    return CString("Software\\") + m_registryKey + "\\" + m_profileName;
}

// Creates the key if needed and hands over an open handle that the caller has to close; null means
// no registry key is set or the key could not be made.
HKEY AppProfile::GetAppRegistryKey() const {
    if (m_registryKey.IsEmpty())
        return nullptr;
    HKEY k = nullptr;
    // HKEY_CURRENT_USER keeps these settings in the user's hive; the access covers reading and
    // writing but is not KEY_ALL_ACCESS.
    if (RegCreateKeyEx(HKEY_CURRENT_USER, GetAppKeyPath(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_READ | KEY_WRITE, nullptr, &k, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return k;
}

HKEY AppProfile::GetSectionKey(LPCSTR section) const {
    if (m_registryKey.IsEmpty() || !section)
        return nullptr;
    HKEY k = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, GetAppKeyPath() + "\\" + section, 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_READ | KEY_WRITE, nullptr, &k, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return k;
}

CString AppProfile::ProfileFile() const {
    return CString(WindowsPath(HomeFolder())) + "\\" + (m_profileName.IsEmpty() ? "sorvik" : m_profileName.GetString()) +
           ".ini";
}

namespace {

// Reads a value of a section without creating anything, in one look at the
// store: most values fit the first buffer; a longer one is read again at the
// size the first look gave (and again if it grew meanwhile).
bool ReadProfileValue(const AppProfile& p, LPCSTR section, LPCSTR entry, DWORD& type, std::string& data) {
    if (!section || !entry)
        return false;
    const CString path = p.GetAppKeyPath() + "\\" + section;
    // Expansion is turned off so that the text comes back as stored, with its variables in place.
    constexpr DWORD kFlags = RRF_RT_ANY | RRF_NOEXPAND;
    char first[256];
    DWORD size = sizeof first;
    LSTATUS r = RegGetValue(HKEY_CURRENT_USER, path, entry, kFlags, &type, first, &size);
    if (r == ERROR_SUCCESS) {
        // The length is the stored one, so a text's terminating zero is part of data and callers
        // cut it off.
        data.assign(first, size);
        return true;
    }
    for (int attempt = 0; attempt < 4 && r == ERROR_MORE_DATA; ++attempt) {
        data.assign(size, '\0');
        // size goes in as the buffer's length and comes out as the value's, so a value that grew
        // meanwhile gives the right size for the next round.
        r = RegGetValue(HKEY_CURRENT_USER, path, entry, kFlags, &type, data.data(), &size);
        if (r == ERROR_SUCCESS) {
            data.resize(size);
            return true;
        }
    }
    return false;
}

} // namespace

UINT AppProfile::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) const {
    if (m_registryKey.IsEmpty())
        return GetPrivateProfileInt(section, entry, defaultValue, ProfileFile());
    DWORD type;
    std::string data;
    // A value of another type or length counts as missing and gives the default.
    if (ReadProfileValue(*this, section, entry, type, data) && type == REG_DWORD && data.size() == 4) {
        DWORD v;
        std::memcpy(&v, data.data(), 4);
        return v;
    }
    return static_cast<UINT>(defaultValue);
}

CString AppProfile::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) const {
    if (m_registryKey.IsEmpty()) {
        std::string buf(4096, '\0');
        for (;;) {
            DWORD n = GetPrivateProfileString(section, entry, defaultValue ? defaultValue : "", buf.data(),
                                              static_cast<DWORD>(buf.size()), ProfileFile());
            // A cut text reports size - 1, so n + 1 equal to the size means another try with four
            // times the room: 4096, then 16384, and so on. The tries end once the buffer is larger
            // than 16 MiB.
            if (n + 1 < buf.size() || buf.size() > (1u << 24))
                return CString(buf.c_str(), static_cast<int>(n));
            buf.assign(buf.size() * 4, '\0');
        }
    }
    DWORD type;
    std::string data;
    // Reading as a C text stops at the first zero byte and so drops the stored terminator.
    if (ReadProfileValue(*this, section, entry, type, data) && (type == REG_SZ || type == REG_EXPAND_SZ))
        return CString(data.c_str());
    return CString(defaultValue ? defaultValue : "");
}

// On success the caller owns an array made with new[] and has to free it with delete[]. On failure
// the pointer is null and the length 0.
BOOL AppProfile::GetProfileBinary(LPCSTR section, LPCSTR entry, LPBYTE* data, UINT* bytes) const {
    if (!data || !bytes)
        return FALSE;
    *data = nullptr;
    *bytes = 0;
    std::string raw;
    if (m_registryKey.IsEmpty()) {
        // In a profile file each byte is two letters 'A' + nibble.
        CString text = GetProfileString(section, entry, nullptr);
        if (text.IsEmpty() || text.GetLength() % 2)
            return FALSE;
        // Undoes WriteProfileBinary: "DP" gives 3 and 15, hence 0x3F. A letter outside 'A' to 'P'
        // fails the whole value.
        for (int i = 0; i < text.GetLength(); i += 2) {
            int hi = text[i] - 'A', lo = text[i + 1] - 'A';
            if (hi < 0 || hi > 15 || lo < 0 || lo > 15)
                return FALSE;
            raw += static_cast<char>(hi * 16 + lo);
        }
    } else {
        DWORD type;
        if (!ReadProfileValue(*this, section, entry, type, raw) || type != REG_BINARY)
            return FALSE;
    }
    *data = new BYTE[raw.size() ? raw.size() : 1];
    // An array of one byte stands behind an empty value, so success comes with a pointer that is
    // not null.
    std::memcpy(*data, raw.data(), raw.size());
    *bytes = static_cast<UINT>(raw.size());
    return TRUE;
}

BOOL AppProfile::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) const {
    if (!section || !entry)
        return FALSE;
    if (m_registryKey.IsEmpty()) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", value);
        return WritePrivateProfileString(section, entry, buf, ProfileFile());
    }
    // Creates the section's key if it is missing, so a first write needs no other step.
    HKEY k = GetSectionKey(section);
    if (!k)
        return FALSE;
    DWORD v = static_cast<DWORD>(value);
    LSTATUS r = RegSetValueEx(k, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    RegCloseKey(k);
    return r == ERROR_SUCCESS;
}

BOOL AppProfile::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) const {
    if (!section)
        return FALSE;
    if (m_registryKey.IsEmpty())
        return WritePrivateProfileString(section, entry, value, ProfileFile());
    if (!entry) {
        // An empty name would name the application's own key: every section.
        if (!*section)
            return FALSE;
        HKEY app = GetAppRegistryKey();
        if (!app)
            return FALSE;
        // A null entry removes the section with its values and the keys below it; a section that
        // is not there counts as removed.
        LSTATUS r = SHDeleteKey(app, section);
        RegCloseKey(app);
        return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
    }
    HKEY k = GetSectionKey(section);
    if (!k)
        return FALSE;
    LSTATUS r;
    if (!value) {
        r = RegDeleteValue(k, entry);
        // The value was to be gone and is, so this counts as success, as deleting a missing
        // section does above.
        if (r == ERROR_FILE_NOT_FOUND)
            r = ERROR_SUCCESS;
    } else {
        // The size counts the terminating zero, so it is stored as part of the value.
        r = RegSetValueEx(k, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          static_cast<DWORD>(std::strlen(value) + 1));
    }
    RegCloseKey(k);
    return r == ERROR_SUCCESS;
}

BOOL AppProfile::WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) const {
    if (!section || !entry || (!data && bytes))
        return FALSE;
    if (m_registryKey.IsEmpty()) {
        std::string text;
        for (UINT i = 0; i < bytes; ++i) {
            // High half first, each as a letter from 'A' to 'P': 0x3F becomes "DP". Plain letters
            // pass through a profile file without trimming or quotes coming into play.
            text += static_cast<char>('A' + (data[i] >> 4));
            text += static_cast<char>('A' + (data[i] & 15));
        }
        return WritePrivateProfileString(section, entry, text.c_str(), ProfileFile());
    }
    HKEY k = GetSectionKey(section);
    if (!k)
        return FALSE;
    LSTATUS r = RegSetValueEx(k, entry, 0, REG_BINARY, data, bytes);
    RegCloseKey(k);
    return r == ERROR_SUCCESS;
}

AppProfile& TheAppProfile() {
    // Made at the first call and shared by later ones; its construction is thread-safe, but the
    // settings inside carry no lock of their own.
    static AppProfile profile;
    return profile;
}

} // namespace win32
