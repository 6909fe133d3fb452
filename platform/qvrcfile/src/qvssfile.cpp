// Packed bundles of user files.
#include "qvrcfile/qvssfile.h"

#include "sqlite/sqlite.h"
#include "win32/files.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

// Keeps named byte streams as rows of a SQLite file, keyed by storage and stream name. ssFileOpen
// hands out a Storage bound to one storage name. A writer fills a temporary file inside one open
// transaction, and Release commits it and renames it over the target, so the target keeps its old
// content until then. A reader opens the target itself, read-only, after checking it. Fail stores
// the reason per thread for ssGetLastError.
thread_local std::string t_error;

BOOL Fail(std::string why) {
    t_error = std::move(why);
    return FALSE;
}

constexpr const char* kFormat = "sorvik bundle";

class Storage final : public ISSStorage {
public:
    Storage(std::string target, std::string temp, std::string storage, bool writing)
        : target_(std::move(target)), temp_(std::move(temp)), storage_(std::move(storage)), writing_(writing) {}
    ~Storage() override {
        db.Close();
        // Only a writer whose temp_ is still set gets here: a failed open, commit or rename leaves
        // no temporary file behind.
        if (writing_ && !temp_.empty()) std::remove(temp_.c_str());
    }

    sqlite::Database db;

    BOOL StreamExists(LPCSTR name) override {
        if (!name) return FALSE;
        sqlite::Statement q = db.Query("SELECT 1 FROM streams WHERE storage = ? AND name = ?", storage_, name);
        return q && q.Step() == sqlite::StepResult::Row ? TRUE : FALSE;
    }
    BOOL CreateStream(LPCSTR name) override { return WriteStream(name, "", 0); }
    BOOL GetStreamSize(LPCSTR name, DWORD* size) override {
        if (!name || !size) return Fail("no stream name");
        sqlite::Statement q = db.Query("SELECT length(data) FROM streams WHERE storage = ? AND name = ?", storage_, name);
        if (!q || q.Step() != sqlite::StepResult::Row) return Fail(std::string("no stream ") + name);
        *size = static_cast<DWORD>(q.GetInt64(0));
        return TRUE;
    }
    // A short buffer is no error: with 10 bytes stored and size 4, the first 4 are copied, *read
    // is 4 and the result is TRUE.
    BOOL ReadStream(LPCSTR name, void* buffer, DWORD size, DWORD* read) override {
        if (read) *read = 0;
        if (!name || (!buffer && size)) return Fail("no stream name or buffer");
        sqlite::Statement q = db.Query("SELECT data FROM streams WHERE storage = ? AND name = ?", storage_, name);
        if (!q) return Fail(db.LastError());
        sqlite::StepResult r = q.Step();
        if (r == sqlite::StepResult::Error) return Fail(q.LastError());
        if (r != sqlite::StepResult::Row) return Fail(std::string("no stream ") + name);
        std::vector<unsigned char> blob = q.GetBlob(0);
        DWORD n = static_cast<DWORD>(std::min<size_t>(blob.size(), size));
        if (n) std::memcpy(buffer, blob.data(), n);
        if (read) *read = n;
        return TRUE;
    }
    BOOL WriteStream(LPCSTR name, const void* data, DWORD size) override {
        if (!writing_) return Fail("the bundle is open for reading");
        if (!name || !*name || (!data && size)) return Fail("no stream name or data");
        sqlite::Statement s = db.Prepare("INSERT OR REPLACE INTO streams(storage, name, data) VALUES(?, ?, ?)");
        // SQLite binds a null blob pointer as NULL, which the NOT NULL column refuses, so an empty
        // stream passes a non-null literal.
        if (!(s && s.BindAll(storage_, name) && s.BindBlob(3, size ? data : "", size) && s.Run())) return Fail(s ? s.LastError() : db.LastError());
        return TRUE;
    }
    // Ends the object whatever the result, so the pointer must not be used again, even after
    // FALSE.
    BOOL Release() override {
        BOOL ok = TRUE;
        if (writing_) {
            std::string why;
            ok = db.Exec("COMMIT", &why) ? TRUE : Fail("bundle not written: " + why);
            // The database is closed before its file takes the target's name.
            db.Close();
            if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) ok = Fail("bundle not written: cannot rename to " + target_);
            // An empty temp_ tells the destructor that the file has been handed over.
            if (ok) temp_.clear();
        }
        delete this;
        return ok;
    }

private:
    std::string target_, temp_, storage_;
    bool writing_;
};

} // namespace

BOOL ssFileOpen(LPCSTR path, LPCSTR storage, DWORD, DWORD mode, ISSStorage** out) {
    if (out) *out = nullptr;
    if (!path || !*path || !out) return Fail("no bundle path");
    std::string name = storage ? storage : "";
    std::string target = win32::ResolvePath(path);
    std::string why;
    if (mode == SS_MODE_WRITE) {
        // Beside the target, so the rename stays in one folder: "a.dat" in process 812 gives
        // "a.dat.tmp812".
        std::string temp = target + ".tmp" + std::to_string(::getpid());
        // A leftover file of this name would already hold the tables and make CREATE TABLE fail.
        std::remove(temp.c_str());
        auto* s = new Storage(target, temp, name, true);
        // BEGIN comes last in the script, so the format row and every later WriteStream belong to
        // the transaction that Release commits.
        bool ok = s->db.Open(temp, &why) &&
                  s->db.Exec("CREATE TABLE bundle_info(key TEXT PRIMARY KEY, value TEXT);"
                             "CREATE TABLE streams(storage TEXT NOT NULL, name TEXT NOT NULL, data BLOB NOT NULL, PRIMARY KEY(storage, name));"
                             "BEGIN",
                             &why) &&
                  s->db.Execute("INSERT INTO bundle_info VALUES('format', ?)", kFormat);
        if (!ok) {
            // Execute is not given why, so its failure text has to be fetched before the delete.
            if (why.empty()) why = s->db.LastError();
            delete s;
            return Fail(target + ": " + why);
        }
        *out = s;
        return TRUE;
    }
    if (mode != SS_MODE_READ) return Fail("unknown open mode " + std::to_string(mode));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(target, ec)) return Fail("no bundle " + target);
    auto* s = new Storage(target, "", name, false);
    bool ok = s->db.Open(target, &why, sqlite::Database::ReadOnly);
    if (ok) {
        // quick_check answers with the single row "ok" when it finds no damage.
        sqlite::Statement q = s->db.Prepare("PRAGMA quick_check");
        ok = q && q.Step() == sqlite::StepResult::Row && q.GetText(0) == "ok";
        if (ok) {
            sqlite::Statement f = s->db.Query("SELECT value FROM bundle_info WHERE key = 'format'");
            ok = f && f.Step() == sqlite::StepResult::Row && f.GetText(0) == kFormat;
        }
        if (!ok) why = "not a bundle, or damaged";
    }
    if (!ok) {
        delete s;
        return Fail(target + ": " + why);
    }
    *out = s;
    return TRUE;
}

// The text stays until the next failure on the same thread; a success does not clear it.
const char* ssGetLastError() { return t_error.c_str(); }
