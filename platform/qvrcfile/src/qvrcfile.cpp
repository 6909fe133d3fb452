// The packed system store, the user's copies and the system column sets.
#include "qvrcfile/qvrcfile.h"

#include "sqlite/sqlite.h"
#include "win32/files.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <unistd.h>

namespace qvrc {

namespace {

// WriteStore puts this text in the store_info row 'format' and ReadStore compares it exactly, so
// changing it makes existing store files read as "not a packed store".
constexpr const char* kFormat = "sorvik packed store";
constexpr int kVersion = 1;

} // namespace

// Two names are the same file when their results here are equal; the lookups and the keys of the
// user's copies rely on that. "[SORVIK.RCFILE]\Quote/Market.qvp" and "\quote\market.qvp" both give
// "quote\market.qvp". Just the letters A to Z are lowered.
std::string NormalName(std::string_view name) {
    constexpr std::string_view prefix = "[sorvik.rcfile]";
    std::string s(name);
    for (char& c : s) {
        if (c == '/') c = '\\';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    // The prefix is compared after lowering, so it is spelled in lower case above. For a name
    // shorter than the prefix, compare takes what there is and finds no match.
    if (s.compare(0, prefix.size(), prefix) == 0) s.erase(0, prefix.size());
    while (!s.empty() && s[0] == '\\') s.erase(0, 1);
    return s;
}

// Builds the whole store in a temporary database beside the target, in one transaction, and
// renames it over the target as the last step. On failure the temporary file is removed and an
// earlier store at the path stays as it was.
bool WriteStore(const std::string& path, const std::vector<Entry>& entries, std::string* error) {
    std::string target = win32::NativePath(path);
    std::string temp = target + ".tmp" + std::to_string(::getpid());
    std::remove(temp.c_str());
    {
        sqlite::Database db;
        if (!db.Open(temp, error)) return false;
        // BEGIN ends this batch, so the format rows and the file rows below become one
        // transaction, closed by the COMMIT after the loop. The primary key makes a second entry
        // with the same name and region fail the write, with that file named in the error; the
        // name is compared as given, not through NormalName.
        bool ok = db.Exec("CREATE TABLE store_info(key TEXT PRIMARY KEY, value TEXT);"
                          "CREATE TABLE files(id INTEGER NOT NULL, name TEXT NOT NULL, region TEXT NOT NULL, rw INTEGER NOT NULL,"
                          " title INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(name, region));"
                          "BEGIN",
                          error) &&
                  db.Execute("INSERT INTO store_info VALUES('format', ?), ('version', ?)", kFormat, std::to_string(kVersion));
        for (const Entry& e : entries) {
            if (!ok) break;
            sqlite::Statement s = db.Prepare("INSERT INTO files VALUES(?, ?, ?, ?, ?, ?)");
            // BindAll fills the first five parameters, and the bytes go in as a blob at parameter
            // 6, so data may hold zero bytes.
            ok = s && s.BindAll(e.id, e.name, e.region, e.rw, e.title) && s.BindBlob(6, e.data.data(), e.data.size()) && s.Run();
            if (!ok && error) *error = "file " + e.name + ": " + (s ? s.LastError() : db.LastError());
        }
        ok = ok && db.Exec("COMMIT", error);
        if (!ok) {
            db.Close();
            std::remove(temp.c_str());
            return false;
        }
    }
    // The block above has ended, so the database is closed before its file is renamed. The
    // temporary name differs from the target just by its suffix, which keeps both in one folder,
    // where a rename replaces the old file in one step.
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        if (error) *error = "cannot rename " + temp + " to " + target;
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// Entries come back for both editions and unfiltered; callers narrow them with OfRegion. The list
// is emptied first and again on damage, so a failed read never leaves part of a store behind.
bool ReadStore(const std::string& path, std::vector<Entry>& entries, std::string* error) {
    entries.clear();
    std::string native = win32::ResolvePath(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(native, ec)) {
        if (error) *error = "no file " + native;
        return false;
    }
    sqlite::Database db;
    std::string why;
    if (!db.Open(native, &why, sqlite::Database::ReadOnly)) {
        if (error) *error = native + " does not open: " + why;
        return false;
    }
    auto damaged = [&](const std::string& what) {
        if (error) *error = native + " is damaged (" + what + ")";
        entries.clear();
        return false;
    };
    {
        // SQLite's quick_check gives a single row "ok" for a sound file, else rows that describe
        // problems; the first of these becomes the reason. It runs before the tables are read, so
        // a truncated file is refused as a whole instead of failing halfway.
        sqlite::Statement check = db.Prepare("PRAGMA quick_check");
        if (!check || check.Step() != sqlite::StepResult::Row) return damaged(check ? check.LastError() : db.LastError());
        if (check.GetText(0) != "ok") return damaged(check.GetText(0));
    }
    sqlite::Statement info = db.Query("SELECT value FROM store_info WHERE key = 'format'");
    if (!info || info.Step() != sqlite::StepResult::Row || info.GetText(0) != kFormat) return damaged("not a packed store");
    // The order matters to OfRegion: "" sorts before "CN" and "TW", so of two rows with the same
    // id the shared one comes first, while the region's own entry still stands ahead with its name
    // intact.
    sqlite::Statement q = db.Prepare("SELECT id, name, region, rw, title, data FROM files ORDER BY id, region");
    if (!q) return damaged(db.LastError());
    for (;;) {
        sqlite::StepResult r = q.Step();
        if (r == sqlite::StepResult::Done) break;
        if (r == sqlite::StepResult::Error) return damaged(q.LastError());
        Entry e;
        e.id = static_cast<UINT>(q.GetInt64(0));
        e.name = q.GetText(1);
        e.region = q.GetText(2);
        e.rw = q.GetInt(3) != 0;
        e.title = q.GetInt(4) != 0;
        std::vector<unsigned char> blob = q.GetBlob(5);
        e.data.assign(blob.begin(), blob.end());
        entries.push_back(std::move(e));
    }
    return true;
}

namespace {

// Atomic because a read-ahead thread may load it through BuiltInEntries while another thread sets
// it. The entries are copied at the time of a read, so a later SetBuiltInFiles changes nothing
// until the next read.
std::atomic<BuiltInFileAt> g_builtIn{nullptr};

} // namespace

void SetBuiltInFiles(BuiltInFileAt files) { g_builtIn = files; }

std::vector<Entry> BuiltInEntries() {
    std::vector<Entry> out;
    const BuiltInFileAt fileAt = g_builtIn.load();
    if (!fileAt) return out;
    unsigned id = 0;
    const char *name = nullptr, *region = nullptr;
    int rw = 0, title = 0;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    // Indexes run from 0 without gaps, since the first false ends the list. The bytes are copied
    // into the entry by length, so they may contain zeros.
    for (std::size_t i = 0; fileAt(i, &id, &name, &region, &rw, &title, &data, &size); ++i) {
        Entry e;
        e.id = id;
        e.name = name;
        e.region = region;
        e.rw = rw != 0;
        e.title = title != 0;
        e.data.assign(reinterpret_cast<const char*>(data), size);
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace qvrc

namespace {

using qvrc::Entry;
using qvrc::NormalName;

// One text per thread, so a failure on one thread does not overwrite the reason another is about
// to read. Apart from qvRCFileInit, calls do not clear it on success, so an older reason can still
// stand there after a TRUE.
thread_local std::string t_error;

BOOL Fail(std::string why) {
    t_error = std::move(why);
    return FALSE;
}

// Guards what enters the user's database in qvRcSaveSysFile and qvCopyDllInfoToDB: the text must
// parse and have a root element. Empty data is refused.
bool IsXml(const std::string& data, std::string* why) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(data.data(), data.size());
    if (!r && why) *why = std::string(r.description()) + " at offset " + std::to_string(r.offset);
    return static_cast<bool>(r) && doc.document_element();
}

// Entries of a region: the region's own, else those of both editions.
std::vector<Entry> OfRegion(std::vector<Entry> all, const std::string& region) {
    std::vector<Entry> out;
    for (Entry& e : all) {
        if (e.region == region) {
            out.push_back(std::move(e));
        } else if (e.region.empty()) {
            // A shared entry gives way to the region's own entry of the same normal name further
            // on in the list, one not yet moved out. For "TW", a "" entry and a later "TW" entry
            // named "Quote\Market.qvp" leave just the second; entries of "CN" match neither branch
            // and are dropped.
            bool own = std::any_of(all.begin(), all.end(), [&](const Entry& o) { return o.region == region && NormalName(o.name) == NormalName(e.name); });
            if (!own) out.push_back(std::move(e));
        }
    }
    return out;
}

struct AheadRead;

// All state behind the public calls, guarded by g_mu. The pointers that FindIn and SystemEntry
// return lead into sys and builtIn, so they hold only while the lock is kept and those lists are
// unchanged.
struct Store {
    std::string userFolder;
    std::string region = "TW";
    bool init = false;
    std::vector<Entry> sys;       // from the installed store
    std::vector<Entry> builtIn;   // built into the program
    std::string sysProblem;       // why the installed store is not used
    // A read made ahead that qvRCFileInit took while it was still running:
    // sys, builtIn and sysProblem are filled from it by the first call that
    // needs them (Settled).
    std::shared_ptr<AheadRead> pending;
    sqlite::Database user;        // the user's copies
    // Keyed by the name as stored, not its normal form, so that qvGetSysTitleNames can return the
    // original spelling; qvGetSysTitle normalizes while it searches.
    std::map<std::string, std::string> titles;
    bool titlesLoaded = false;
};

void ReadRegion(const std::string& region, const std::string& path, bool& ok, std::string& why,
                std::vector<Entry>& sys, std::vector<Entry>& builtIn);

// The installed store of a region read ahead (qvRCFileReadAhead), for the
// qvRCFileInit of the same region and store.
struct AheadRead {
    std::string region;
    std::string path;
    // Guards done and the results below it. Region and path are set before the object is shared
    // and not changed afterwards, so they are read without the lock.
    std::mutex mu;
    std::condition_variable doneCv;
    bool done = false;
    bool ok = false;
    std::string why;
    std::vector<Entry> sys;      // of the region
    std::vector<Entry> builtIn;  // of the region
    // Taken by whoever reads first: the thread, or the first call that needs
    // the files while the thread has not started (it then has nothing to do).
    std::atomic<bool> claimed{false};
    // Must be called only by the one who turned claimed from false to true. The slow reading is
    // done into locals without the lock, so Done() returns promptly meanwhile; the results and
    // done are then published together. It takes neither g_mu nor touches the Store, which lets
    // Settle wait for it while holding g_mu.
    void Read() {
        bool read = false;
        std::string reason;
        std::vector<Entry> files, own;
        ReadRegion(region, path, read, reason, files, own);
        {
            std::lock_guard lk(mu);
            ok = read;
            why = std::move(reason);
            sys = std::move(files);
            builtIn = std::move(own);
            done = true;
        }
        doneCv.notify_all();
    }
    bool Done() {
        std::lock_guard lk(mu);
        return done;
    }
};

std::mutex g_mu;
std::shared_ptr<AheadRead> g_ahead;  // guarded by g_mu; taken by the next qvRCFileInit

// Exactly "CN" selects CN; null, "cn" or any other text gives "TW".
std::string RegionOf(LPCSTR region) { return region && std::string_view(region) == "CN" ? "CN" : "TW"; }

// The result is also what qvRCFileInit compares with a read-ahead's path, as plain text: the same
// file spelled in two ways does not match and is read again.
std::string StorePathOf(LPCSTR storePath) {
    return storePath && *storePath ? std::string(storePath) : win32::ProgramFolder() + "/qvCommon.dll";
}

// What qvRCFileInit reads of the installed store and the built-in copy.
void ReadRegion(const std::string& region, const std::string& path, bool& ok, std::string& why,
                std::vector<Entry>& sys, std::vector<Entry>& builtIn) {
    // Loaded even when the installed store reads well, because SystemEntry also falls back to it
    // for a single file the store lacks.
    builtIn = OfRegion(qvrc::BuiltInEntries(), region);
    std::vector<Entry> all;
    ok = qvrc::ReadStore(path, all, &why);
    sys = ok ? OfRegion(std::move(all), region) : std::vector<Entry>();
}

Store& S() {
    // Allocated once and never deleted, so no destructor runs on it at program exit; qvRCFileFini
    // is what closes the user's database.
    static auto* s = new Store;
    return *s;
}

// What a read of the installed store leaves in the store: its files, or the
// reason the built-in copy is used instead.
void UseRead(Store& s, bool read, const std::string& why) {
    s.sysProblem.clear();
    // Only sys is emptied here; builtIn was filled by the same read and serves the lookups from
    // now on. The reason is kept in sysProblem so that later calls, on whichever thread, can
    // report it again.
    if (!read) {
        s.sys.clear();
        s.sysProblem = "packed system store: " + why + "; the built-in copy is used";
        std::fprintf(stderr, "%s\n", s.sysProblem.c_str());
    }
}

// The read qvRCFileInit took while it was still running, waited for and used.
void Settle(Store& s) {
    // Taking the pointer out first means a read is used once; later calls return at the next line.
    std::shared_ptr<AheadRead> ahead = std::exchange(s.pending, nullptr);
    if (!ahead) return;
    // A read whose thread has not started yet is made here rather than
    // waited for.
    if (!ahead->claimed.exchange(true)) ahead->Read();
    bool read = false;
    std::string why;
    {
        std::unique_lock wait(ahead->mu);
        // The condition is tested before sleeping, so a read that has already finished passes
        // straight through. g_mu is held meanwhile, so other calls into the store wait too.
        ahead->doneCv.wait(wait, [&] { return ahead->done; });
        read = ahead->ok;
        why = std::move(ahead->why);
        s.sys = std::move(ahead->sys);
        s.builtIn = std::move(ahead->builtIn);
    }
    UseRead(s, read, why);
}

// The store, with its system files in place (under g_mu).
Store& Settled() {
    Store& s = S();
    Settle(s);
    return s;
}

// Column sets are skipped here and in the overload by id, so the file calls do not find them even
// under their exact name; they are reached through the title map.
const Entry* FindIn(const std::vector<Entry>& v, const std::string& key) {
    for (const Entry& e : v)
        if (!e.title && NormalName(e.name) == key) return &e;
    return nullptr;
}
const Entry* FindIn(const std::vector<Entry>& v, UINT id) {
    for (const Entry& e : v)
        if (!e.title && e.id == id) return &e;
    return nullptr;
}

// The system version of a file: the installed store's, else the built-in copy
// (with the reason noted).
template <class Key>
const Entry* SystemEntry(Store& s, const Key& key, const std::string& label) {
    if (const Entry* e = FindIn(s.sys, key)) return e;
    const Entry* b = FindIn(s.builtIn, key);
    // The caller still succeeds; this only leaves the reason for qvRcGetLastError. An empty
    // sysProblem means the installed store was read but has no such file, otherwise the store as a
    // whole was not usable.
    if (b) t_error = s.sysProblem.empty() ? "the packed system store has no " + label + "; the built-in copy is used" : s.sysProblem;
    return b;
}

// Each region has its own database: folder "C:\User" and region "CN" give
// "C:\User\QvSysFileSQLiteCN.db", before ResolvePath.
std::string UserDbPath(const Store& s) {
    std::string folder = s.userFolder;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    char name[64];
    std::snprintf(name, sizeof name, "QvSysFileSQLite%s.db", s.region.c_str());
    return win32::ResolvePath(folder + name);
}

bool OpenUserDb(Store& s, std::string* why) {
    // The old database is closed before anything can fail, so after a FALSE no copies are open,
    // rather than those of an earlier region or folder.
    s.user.Close();
    if (s.userFolder.empty()) {
        if (why) *why = "no user data folder (qvRCSetPath)";
        return false;
    }
    if (!win32::CreateFolders(s.userFolder, why)) return false;
    if (!s.user.Open(UserDbPath(s), why)) return false;
    // Waits up to 2000 milliseconds for a lock held by another connection before a statement fails
    // as busy.
    s.user.SetBusyTimeout(2000);
    if (!s.user.Exec("CREATE TABLE IF NOT EXISTS copies(name TEXT PRIMARY KEY, id INTEGER NOT NULL, data BLOB NOT NULL)", why)) {
        if (why) *why = UserDbPath(s) + ": " + *why;
        s.user.Close();
        return false;
    }
    return true;
}

// False covers a closed database, a failed query and a missing row alike, and data is then left
// untouched; qvRcLoadFile goes on to the system version in each case.
bool UserCopy(Store& s, const std::string& key, std::string& data) {
    if (!s.user.IsOpen()) return false;
    sqlite::Statement q = s.user.Query("SELECT data FROM copies WHERE name = ?", key);
    if (!q || q.Step() != sqlite::StepResult::Row) return false;
    std::vector<unsigned char> blob = q.GetBlob(0);
    data.assign(blob.begin(), blob.end());
    return true;
}

// The key must already be in NormalName form, as UserCopy looks it up by that text. The name is
// the primary key, so an existing copy is replaced, not doubled.
bool PutUserCopy(Store& s, const std::string& key, UINT id, const std::string& data, std::string* why) {
    sqlite::Statement st = s.user.Prepare("INSERT OR REPLACE INTO copies(name, id, data) VALUES(?, ?, ?)");
    bool ok = st && st.BindAll(key, id) && st.BindBlob(3, data.data(), data.size()) && st.Run();
    if (!ok && why) *why = st ? st.LastError() : s.user.LastError();
    return ok;
}

// For a read-write file the system bytes are stored as the user's copy, so qvRcLoadFile keeps
// returning these bytes even if the installed store changes later. For other files the row is
// deleted, which also succeeds when there is none. It opens no transaction; qvRcDoResetSysFileAll
// puts one around its calls.
BOOL Reset(Store& s, const Entry& e) {
    std::string why;
    std::string key = NormalName(e.name);
    bool ok = e.rw ? PutUserCopy(s, key, e.id, e.data, &why) : s.user.Execute("DELETE FROM copies WHERE name = ?", key);
    if (!ok) return Fail("cannot reset " + e.name + ": " + (why.empty() ? s.user.LastError() : why));
    return TRUE;
}

} // namespace

BOOL qvRCSetPath(LPCSTR userDataFolder) {
    if (!userDataFolder || !*userDataFolder) return Fail("empty user data folder");
    std::lock_guard lk(g_mu);
    // Only recorded here: the database is opened from it by the next qvRCFileInit or
    // qvRcDoInitOtherMap.
    S().userFolder = userDataFolder;
    return TRUE;
}

BOOL qvRCFileReadAhead(LPCSTR region, bool (*run)(std::function<void()>), LPCSTR storePath) {
    if (!run) return FALSE;
    // Shared by g_ahead, later the store's pending, and the thread's function, so the thread can
    // finish its read into it even after the store has dropped it. A second read-ahead replaces
    // the first in g_ahead.
    auto ahead = std::make_shared<AheadRead>();
    ahead->region = RegionOf(region);
    ahead->path = StorePathOf(storePath);
    {
        std::lock_guard lk(g_mu);
        g_ahead = ahead;
    }
    const bool started = run([ahead] {
        if (!ahead->claimed.exchange(true)) ahead->Read();
    });
    if (!started) {
        std::lock_guard lk(g_mu);
        // Cleared only if it is still this request, since another call may have put a newer one
        // there. If qvRCFileInit has already taken this one, Settle finds it unclaimed and does
        // the read itself.
        if (g_ahead == ahead) g_ahead.reset();
        return FALSE;
    }
    return TRUE;
}

BOOL qvRCFileInit(LPCSTR region, LPCSTR storePath) {
    std::lock_guard lk(g_mu);
    Store& s = S();
    s.region = RegionOf(region);
    s.pending.reset();
    s.sysProblem.clear();
    std::string path = StorePathOf(storePath);
    t_error.clear();
    // A read made ahead for this region and store is taken: at once when it
    // is done, else by the first call that needs the system files. Any other
    // is dropped.
    if (std::shared_ptr<AheadRead> ahead = std::exchange(g_ahead, nullptr);
        ahead && ahead->region == s.region && ahead->path == path) {
        s.pending = std::move(ahead);
        // For a finished read Settle does not wait, and a problem with the store can be reported
        // by this very call. Otherwise sysProblem stays empty until the first Settled().
        if (s.pending->Done()) Settle(s);
    } else {
        bool read = false;
        std::string why;
        ReadRegion(s.region, path, read, why, s.sys, s.builtIn);
        UseRead(s, read, why);
    }
    if (!s.sysProblem.empty()) t_error = s.sysProblem;
    s.titles.clear();
    s.titlesLoaded = false;
    // Set before the user's database is opened: when that fails the call returns FALSE, but the
    // system files can still be loaded and only the calls that need the user's copies refuse.
    s.init = true;
    std::string why;
    if (!OpenUserDb(s, &why)) {
        t_error = "user copies: " + why;
        return FALSE;
    }
    return TRUE;
}

void qvRCFileFini() {
    std::lock_guard lk(g_mu);
    Store& s = S();
    // Drops a read that may still be running without waiting for it. The user folder is kept, so a
    // later qvRCFileInit can use it without another qvRCSetPath.
    s.pending.reset();
    s.user.Close();
    s.sys.clear();
    s.builtIn.clear();
    s.titles.clear();
    s.titlesLoaded = false;
    s.init = false;
}

BOOL qvRcIsLoadFromRC() {
    std::lock_guard lk(g_mu);
    // Uses S() rather than Settled(), so asking does not wait for a read still under way.
    return S().init && S().user.IsOpen() ? TRUE : FALSE;
}

BOOL qvRcLoadFile(LPCSTR name, std::string& data) {
    if (!name) return Fail("no file name");
    std::lock_guard lk(g_mu);
    Store& s = Settled();
    if (!s.init) return Fail("the packed system store is not open (qvRCFileInit)");
    std::string key = NormalName(name);
    // The user's copy is looked for first, and under the same key as the system file, so it hides
    // the system version until it is deleted.
    if (UserCopy(s, key, data)) return TRUE;
    const Entry* e = SystemEntry(s, key, name);
    if (!e) return Fail(std::string("no system file ") + name);
    data = e->data;
    return TRUE;
}

BOOL qvRcLoadSysFile(LPCSTR name, std::string& data) {
    if (!name) return Fail("no file name");
    std::lock_guard lk(g_mu);
    Store& s = Settled();
    if (!s.init) return Fail("the packed system store is not open (qvRCFileInit)");
    const Entry* e = SystemEntry(s, NormalName(name), name);
    if (!e) return Fail(std::string("no system file ") + name);
    data = e->data;
    return TRUE;
}

BOOL qvRcLoadSysFile(UINT id, std::string& data) {
    std::lock_guard lk(g_mu);
    Store& s = Settled();
    if (!s.init) return Fail("the packed system store is not open (qvRCFileInit)");
    const Entry* e = SystemEntry(s, id, "file " + std::to_string(id));
    if (!e) return Fail("no system file with id " + std::to_string(id));
    data = e->data;
    return TRUE;
}

BOOL qvRcLoadRWFile(LPCSTR name, std::string& data) {
    if (!name) return Fail("no file name");
    std::lock_guard lk(g_mu);
    // System files are not needed for this answer, so a pending read is left pending.
    Store& s = S();
    if (!s.init || !s.user.IsOpen()) return Fail("the user's copies are not open");
    if (!UserCopy(s, NormalName(name), data)) return Fail(std::string("no user copy of ") + name);
    return TRUE;
}

BOOL qvRcSaveSysFile(LPCSTR name, const void* data, size_t size) {
    if (!name || (!data && size)) return Fail("no file name or data");
    std::lock_guard lk(g_mu);
    Store& s = Settled();
    if (!s.init || !s.user.IsOpen()) return Fail("the user's copies are not open");
    std::string key = NormalName(name);
    // The lookup ties a copy to a known file and supplies the id stored with it. The rw flag is
    // not consulted, so a file that is not read-write can get a copy too; Reset later deletes it.
    const Entry* e = SystemEntry(s, key, name);
    if (!e) return Fail(std::string("no system file ") + name);
    std::string text(static_cast<const char*>(data), size);
    std::string why;
    if (!IsXml(text, &why)) return Fail(std::string("not saved: ") + name + " does not parse as XML (" + why + ")");
    if (!PutUserCopy(s, key, e->id, text, &why)) return Fail(std::string("cannot save ") + name + ": " + why);
    return TRUE;
}

BOOL qvRcDoResetSysFileByName(LPCSTR name) {
    if (!name) return Fail("no file name");
    std::lock_guard lk(g_mu);
    Store& s = Settled();
    if (!s.init || !s.user.IsOpen()) return Fail("the user's copies are not open");
    const Entry* e = SystemEntry(s, NormalName(name), name);
    if (!e) return Fail(std::string("no system file ") + name);
    return Reset(s, *e);
}

BOOL qvRcDoResetSysFileAll() {
    std::lock_guard lk(g_mu);
    Store& s = Settled();
    if (!s.init || !s.user.IsOpen()) return Fail("the user's copies are not open");
    // One transaction around all the resets: if one fails, the rollback brings back the copies
    // reset before it, and Reset has already noted the reason.
    if (!s.user.Exec("BEGIN")) return Fail(s.user.LastError());
    std::map<std::string, const Entry*> files;
    // The built-in list goes first so that an installed entry with the same normal name overwrites
    // it in the map, and each file is reset once. Copies whose names are in neither list are left
    // alone.
    for (const auto* v : {&s.builtIn, &s.sys})
        for (const Entry& e : *v)
            if (!e.title) files[NormalName(e.name)] = &e;  // the installed store's wins
    for (auto& [key, e] : files)
        if (!Reset(s, *e)) {
            s.user.Exec("ROLLBACK");
            return FALSE;
        }
    if (!s.user.Exec("COMMIT")) return Fail(s.user.LastError());
    return TRUE;
}

BOOL qvRcDoInitOtherMap() {
    std::lock_guard lk(g_mu);
    Store& s = S();
    if (!s.init) return Fail("the packed system store is not open (qvRCFileInit)");
    std::string why;
    // No map is cached in the store; reopening the database is enough for later lookups to see the
    // file now on disk. The system files are not read again.
    if (!OpenUserDb(s, &why)) return Fail("user copies: " + why);
    return TRUE;
}

BOOL qvRcMapIDToFileName(UINT id, std::string& name) {
    std::lock_guard lk(g_mu);
    Store& s = Settled();
    const Entry* e = SystemEntry(s, id, "file " + std::to_string(id));
    if (!e) return Fail("no system file with id " + std::to_string(id));
    name = e->name;
    return TRUE;
}

int qvRcGetRWFileArr(std::vector<UINT>& ids) {
    std::lock_guard lk(g_mu);
    Store& s = Settled();
    ids.clear();
    // Joins both lists and skips ids already taken: read-write ids 12 and 7 in the store and 7 and
    // 30 built in give 7, 12, 30 and the result 3.
    for (const auto* v : {&s.sys, &s.builtIn})
        for (const Entry& e : *v)
            if (e.rw && !e.title && std::find(ids.begin(), ids.end(), e.id) == ids.end()) ids.push_back(e.id);
    std::sort(ids.begin(), ids.end());
    return static_cast<int>(ids.size());
}

BOOL qvCopyDllInfoToDB() {
    std::lock_guard lk(g_mu);
    Store& s = S();
    if (!s.init || !s.user.IsOpen()) return Fail("the user's copies are not open");
    std::string folder = s.userFolder;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    std::vector<Entry> all;
    std::string why;
    // Read in full before the transaction begins, so a missing or damaged file returns here with
    // the database untouched.
    if (!qvrc::ReadStore(folder + "qvSysFile.dll", all, &why)) return Fail("qvSysFile.dll: " + why);
    std::vector<Entry> mine = OfRegion(std::move(all), s.region);
    if (!s.user.Exec("BEGIN")) return Fail(s.user.LastError());
    for (const Entry& e : mine) {
        if (!e.rw || e.title) continue;
        std::string key = NormalName(e.name), old;
        // An existing copy wins, so the call can be repeated without overwriting the user's
        // changes. Rows added earlier in this transaction count too: of two entries with one key
        // the first is kept.
        if (UserCopy(s, key, old)) continue;
        // A page that does not parse is skipped, not fatal: the others are still copied and the
        // call can return TRUE with this reason noted.
        if (!IsXml(e.data, &why)) {
            t_error = "qvSysFile.dll: " + e.name + " does not parse as XML (" + why + "); left out";
            continue;
        }
        if (!PutUserCopy(s, key, e.id, e.data, &why)) {
            s.user.Exec("ROLLBACK");
            return Fail("cannot copy " + e.name + ": " + why);
        }
    }
    if (!s.user.Exec("COMMIT")) return Fail(s.user.LastError());
    return TRUE;
}

BOOL qvInitSysTitleMap() {
    std::lock_guard lk(g_mu);
    Store& s = Settled();
    std::string folder = s.userFolder;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    std::vector<Entry> all;
    std::string why;
    const std::vector<Entry>* from = nullptr;
    std::vector<Entry> user;
    // One source is chosen as a whole and never mixed with another: a qvSysTitle.dll that reads
    // well is used even if it has fewer sets than the installed store. When it cannot be read, the
    // reason is noted and the call still returns TRUE.
    if (!s.userFolder.empty() && qvrc::ReadStore(folder + "qvSysTitle.dll", all, &why)) {
        user = OfRegion(std::move(all), s.region);
        from = &user;
    } else {
        if (!s.userFolder.empty()) t_error = "qvSysTitle.dll: " + why;
        from = s.sys.empty() ? &s.builtIn : &s.sys;
    }
    s.titles.clear();
    for (const Entry& e : *from)
        if (e.title) s.titles[e.name] = e.data;
    s.titlesLoaded = true;
    return TRUE;
}

void qvResetSysTitleMap() {
    std::lock_guard lk(g_mu);
    S().titles.clear();
    S().titlesLoaded = false;
}

BOOL qvGetSysTitle(LPCSTR name, std::string& data) {
    if (!name) return Fail("no title name");
    std::lock_guard lk(g_mu);
    Store& s = S();
    for (const auto& [n, d] : s.titles)
        if (NormalName(n) == NormalName(name)) {
            data = d;
            return TRUE;
        }
    return Fail(s.titlesLoaded ? std::string("no system column set ") + name : "the system column sets are not read (qvInitSysTitleMap)");
}

int qvGetSysTitleNames(std::vector<std::string>& names) {
    std::lock_guard lk(g_mu);
    names.clear();
    // Map order, by the bytes of the stored name. qvGetSysTitleSets walks the same map, so index i
    // in both lists is the same set as long as the map is not reloaded or reset in between.
    for (const auto& [n, d] : S().titles) names.push_back(n);
    return static_cast<int>(names.size());
}

int qvGetSysTitleSets(std::vector<std::string>& sets) {
    std::lock_guard lk(g_mu);
    sets.clear();
    for (const auto& [n, d] : S().titles) sets.push_back(d);
    return static_cast<int>(sets.size());
}

// The pointer leads into this thread's own text; a later call on the thread may change it, so copy
// the text to keep it.
const char* qvRcGetLastError() { return t_error.c_str(); }
