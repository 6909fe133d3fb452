// Loggers, their files, day roll-over and the purge of old files.
#include "qvlog/qvlog.h"

#include "logcipher.h"
#include "qvlog/qvlogfile.h"
#include "market/civildate.h"
#include "win32/files.h"
#include "win32/sync.h"
#include "win32/timeutil.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <dirent.h>
#include <pthread.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxEntry = 1u << 20;   // longer texts are cut
constexpr char kTruncated[] = " ...(truncated)";

std::atomic<bool> g_on{false};
std::atomic<unsigned> g_mask{255};
std::atomic<int> g_period{30};

// Wall time from the program's one clock (which tests can set).
long long NowMs() {
    long long us = win32::Clock::NowMicros();
    return us >= 0 ? us / 1000 : (us - 999) / 1000;
}

struct LocalTime {
    int day = 0;        // yyyymmdd
    int hour = 0, minute = 0, second = 0, msec = 0;
};

LocalTime ToLocal(long long ms) {
    time_t secs = static_cast<time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    struct tm tm{};
    localtime_r(&secs, &tm);
    LocalTime lt;
    lt.day = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
    lt.msec = static_cast<int>(ms - static_cast<long long>(secs) * 1000);
    return lt;
}

bool ValidDay(int day) {
    int y = day / 10000, m = day / 100 % 100, d = day % 100;
    if (y < 1970 || m < 1 || m > 12 || d < 1)
        return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int maxd = kDays[m - 1] + (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0));
    return d <= maxd;
}

long long DayNumber(int day) {
    return market::DaysFromCivil(day / 10000, static_cast<unsigned>(day / 100 % 100), static_cast<unsigned>(day % 100));
}

const char* LevelName(int level, char* buf, size_t n) {
    switch (level) {
    case QVLOG_ERROR: return "error";
    case QVLOG_WARN: return "warn";
    case QVLOG_INFO: return "info";
    case QVLOG_TRACE: return "debug";
    default: std::snprintf(buf, n, "level%d", level); return buf;
    }
}

bool MakeFolder(const std::string& path) {
    if (path.empty())
        return false;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolder(path.substr(0, slash)))
        return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string NativeFolder(LPCTSTR folder) {
    std::string f = win32::ResolvePath(folder ? folder : "");
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    return f;
}

// Deletes "<anything>YYYYMMDD.log" files of `folder` dated more than `period`
// days before `today`.
void PurgeFolder(const std::string& folder, int today, int period) {
    if (period <= 0 || !ValidDay(today))
        return;
    long long cutoff = DayNumber(today) - period;
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return;
    std::vector<std::string> doomed;
    while (struct dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.size() < 12)
            continue;
        std::string ext = name.substr(name.size() - 4);
        for (char& c : ext)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (ext != ".log")
            continue;
        std::string digits = name.substr(name.size() - 12, 8);
        bool allDigits = true;
        for (char c : digits)
            allDigits = allDigits && c >= '0' && c <= '9';
        if (!allDigits)
            continue;
        int day = std::atoi(digits.c_str());
        if (!ValidDay(day) || DayNumber(day) >= cutoff)
            continue;
        std::string full = folder + "/" + name;
        struct stat st;
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            doomed.push_back(full);
    }
    ::closedir(d);
    for (const std::string& f : doomed)
        ::unlink(f.c_str());
}

struct Settings {
    unsigned generation = 0;
    std::string folder;
    long long maxBytes = 0;
    bool encrypt = false;
    bool purge = false;
    unsigned options = 0;
};

} // namespace

// One log file (folder, prefix, daily), shared by every logger that names it.
struct CQVLog::Sink {
    std::string folder;
    std::string prefix;
    bool daily = true;

    std::mutex mu;
    int fd = -1;
    unsigned generation = 0;
    int day = 0;
    std::string path;
    bool enciphered = false;
    qvlog::detail::FileCipher cipher;
    long long size = 0;
    bool limitNoted = false;
    long long dropped = 0;     // entries lost since writing started to fail
    bool writeFailing = false;
    int failedDay = -1;        // the day on which opening failed (reported once)

    std::string PathFor(int d) const {
        if (!daily)
            return folder + "/" + prefix + ".log";
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08d", d);
        return folder + "/" + prefix + buf + ".log";
    }
    void CloseLocked() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        path.clear();
    }
};

namespace {

using Sink = CQVLog::Sink;

struct State {
    std::mutex mu;
    bool initialised = false;
    Settings settings;
    std::vector<std::unique_ptr<Sink>> sinks;   // never shrinks: loggers keep raw pointers
    Sink* defaultSink = nullptr;
    std::string defaultTag = "-";
    std::set<std::string> purged;                // "<day>|<folder>" already purged
    std::string keyPath;
    qvlog::detail::Key key{};
    bool haveKey = false;
};

// Never destroyed: static loggers may write during static destruction.
State& S() {
    static State* s = new State;
    return *s;
}

Sink* FindOrAddSinkLocked(State& st, const std::string& folder, const std::string& prefix, bool daily) {
    for (auto& s : st.sinks)
        if (s->folder == folder && s->prefix == prefix && s->daily == daily)
            return s.get();
    auto s = std::make_unique<Sink>();
    s->folder = folder;
    s->prefix = prefix;
    s->daily = daily;
    st.sinks.push_back(std::move(s));
    return st.sinks.back().get();
}

Sink* DefaultSink() {
    State& st = S();
    std::lock_guard<std::mutex> lock(st.mu);
    if (!st.defaultSink) {
        if (!st.initialised)
            return nullptr;
        st.defaultSink = FindOrAddSinkLocked(st, st.settings.folder, "QV", true);
    }
    return st.defaultSink;
}

std::string DefaultTag() {
    State& st = S();
    std::lock_guard<std::mutex> lock(st.mu);
    return st.defaultTag;
}

bool KeyLocked(State& st, qvlog::detail::Key& key, std::string* error) {
    std::string path = qvlog::KeyFilePath();
    if (!st.haveKey || st.keyPath != path) {
        st.haveKey = false;
        if (!qvlog::detail::LoadUserKey(path, true, st.key, error))
            return false;
        st.keyPath = path;
        st.haveKey = true;
    }
    key = st.key;
    return true;
}

// Snapshot of the settings and the purge of the folder once a day. False when
// the library is not set up.
bool PrepareOpen(Sink& sink, int day, Settings& out) {
    State& st = S();
    std::lock_guard<std::mutex> lock(st.mu);
    if (!st.initialised)
        return false;
    out = st.settings;
    if (out.purge) {
        std::string mark = std::to_string(day) + "|" + sink.folder;
        if (st.purged.insert(mark).second)
            PurgeFolder(sink.folder, day, g_period.load());
    }
    return true;
}

// The user's key, read (or made) only when a file is to be enciphered.
bool UserKey(qvlog::detail::Key& key) {
    State& st = S();
    std::lock_guard<std::mutex> lock(st.mu);
    return KeyLocked(st, key, nullptr);
}

void Report(const std::string& text) { std::fprintf(stderr, "QVLog: %s\n", text.c_str()); }

// Turns a plain day file into an enciphered one (the entries keep their order).
bool EncipherPlainFile(const std::string& path, const qvlog::detail::Key& key, std::string* error) {
    std::vector<std::string> lines;
    std::uint64_t next = 0;
    if (!qvlog::ReadEntries(path, 0, lines, next, error))
        return false;
    std::string tail;
    if (!win32::ReadWholeFile(path, tail, error))
        return false;
    if (next < tail.size())
        lines.push_back(tail.substr(next));   // a last line without its line break
    qvlog::detail::FileCipher fc;
    if (!qvlog::detail::MakeHeader(key, fc, error))
        return false;
    std::string data(reinterpret_cast<const char*>(fc.header.data()), fc.header.size());
    for (const std::string& l : lines)
        data += qvlog::detail::SealRecord(fc, l);
    std::string tmp = path + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        if (error)
            *error = "cannot encipher " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0 && qvlog::detail::WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        if (error)
            *error = "cannot encipher " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Creates a new enciphered file: the header is written under a temporary name
// and linked into place, so that no writer ever sees a file without it.
// Returns 1 when made, 0 when another writer made it first, -1 on error.
int CreateEncipheredFile(const std::string& path, const qvlog::detail::Key& key, std::string* error) {
    qvlog::detail::FileCipher fc;
    if (!qvlog::detail::MakeHeader(key, fc, error))
        return -1;
    std::string tmp = path + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        if (error)
            *error = "cannot create " + path + ": " + std::strerror(errno);
        return -1;
    }
    bool ok = ::fchmod(fd, 0600) == 0 &&
              qvlog::detail::WriteAll(fd, fc.header.data(), fc.header.size());
    ::close(fd);
    int rc = -1;
    if (ok) {
        if (::link(tmp.c_str(), path.c_str()) == 0)
            rc = 1;
        else if (errno == EEXIST)
            rc = 0;
    }
    int err = errno;
    ::unlink(tmp.c_str());
    if (rc < 0 && error)
        *error = "cannot create " + path + ": " + std::strerror(err);
    return rc;
}

// A write that failed part-way (disk full, a killed writer) may have left half
// an entry at the end of the file. Entries appended after it could never be
// read, so the file is cut back to its last whole entry before appending.
void CutBrokenTail(int fd, const std::string& path, bool enciphered) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size == 0)
        return;
    const off_t size = st.st_size;
    off_t whole = size;
    if (enciphered) {
        // Walk the length fields from the header on, reading the file in
        // blocks rather than one length field at a time.
        off_t pos = static_cast<off_t>(qvlog::detail::kHeaderSize);
        std::vector<std::uint8_t> block(64 * 1024);
        off_t blockStart = 0;
        off_t blockEnd = 0;
        auto readLength = [&](off_t at, std::uint8_t* len) {
            if (at < blockStart || at + 4 > blockEnd) {
                ssize_t r = ::pread(fd, block.data(), block.size(), at);
                if (r < 4)
                    return false;
                blockStart = at;
                blockEnd = at + r;
            }
            std::memcpy(len, block.data() + (at - blockStart), 4);
            return true;
        };
        for (;;) {
            std::uint8_t len[4];
            if (pos == size || !readLength(pos, len)) {
                whole = pos;
                break;
            }
            std::uint32_t n = static_cast<std::uint32_t>(len[0]) | static_cast<std::uint32_t>(len[1]) << 8 |
                              static_cast<std::uint32_t>(len[2]) << 16 | static_cast<std::uint32_t>(len[3]) << 24;
            off_t next = pos + static_cast<off_t>(qvlog::detail::kRecordOverhead) + static_cast<off_t>(n);
            if (n > qvlog::detail::kMaxRecord || next > size) {
                whole = pos;
                break;
            }
            pos = next;
        }
    } else {
        // Back to the last line end.
        char buf[4096];
        off_t end = size;
        whole = 0;
        while (end > 0) {
            off_t start = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
            ssize_t r = ::pread(fd, buf, static_cast<size_t>(end - start), start);
            if (r != end - start)
                return;
            const char* nl = static_cast<const char*>(::memrchr(buf, '\n', static_cast<size_t>(r)));
            if (nl) {
                whole = start + (nl - buf) + 1;
                break;
            }
            end = start;
        }
    }
    if (whole < size && ::ftruncate(fd, whole) == 0)
        Report(path + ": an entry left incomplete by a failed write (" + std::to_string(size - whole) +
               " bytes) was cut off");
}

// Opens today's file of the sink (under sink.mu). False when nothing can be
// written to it now.
bool OpenLocked(Sink& sink, int day) {
    sink.CloseLocked();
    Settings set;
    if (!PrepareOpen(sink, day, set))
        return false;
    sink.generation = set.generation;
    sink.day = day;
    sink.limitNoted = false;
    std::string path = sink.PathFor(day);
    std::string error;
    auto fail = [&](const std::string& why) {
        if (sink.failedDay != day)
            Report(why);
        sink.failedDay = day;
        sink.CloseLocked();
        return false;
    };
    if (!MakeFolder(sink.folder))
        return fail("cannot create the log folder " + sink.folder);

    struct stat st;
    bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return fail("not a regular file: " + path);
    bool enc = exists ? (st.st_size > 0 ? qvlog::IsEnciphered(path) : set.encrypt) : set.encrypt;
    qvlog::detail::Key key{};
    bool haveKey = (enc || set.encrypt) && UserKey(key);
    if (exists && st.st_size > 0 && !enc && set.encrypt) {
        // A plain file of the day meets a logger that must encipher.
        if (!haveKey)
            return fail("no log key: entries for " + path + " are dropped");
        if (!EncipherPlainFile(path, key, &error))
            return fail(error);
        enc = true;
    }
    if (enc) {
        if (!haveKey)
            return fail("no log key: entries for " + path + " are dropped");
        if (!exists || st.st_size == 0) {
            if (exists)
                ::unlink(path.c_str());
            if (CreateEncipheredFile(path, key, &error) < 0)
                return fail(error);
        }
        int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return fail("cannot open " + path + ": " + std::strerror(errno));
        std::uint8_t head[qvlog::detail::kHeaderSize];
        ssize_t got = ::pread(fd, head, sizeof head, 0);
        if (got != static_cast<ssize_t>(sizeof head) ||
            !qvlog::detail::ParseHeader(head, sizeof head, key, sink.cipher, &error)) {
            ::close(fd);
            // Keep the file that cannot be appended to and start the day again.
            std::string aside = path + ".bad";
            if (::rename(path.c_str(), aside.c_str()) != 0 || CreateEncipheredFile(path, key, &error) < 0)
                return fail("cannot use " + path + ": " + error);
            Report(path + " could not be read with this user's key; kept as " + aside);
            fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0 || ::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head) ||
                !qvlog::detail::ParseHeader(head, sizeof head, key, sink.cipher, &error)) {
                if (fd >= 0)
                    ::close(fd);
                return fail("cannot open " + path);
            }
        }
        sink.fd = fd;
    } else {
        int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return fail("cannot open " + path + ": " + std::strerror(errno));
        sink.fd = fd;
    }
    CutBrokenTail(sink.fd, path, enc);
    sink.enciphered = enc;
    struct stat now;
    sink.size = ::fstat(sink.fd, &now) == 0 ? now.st_size : 0;
    sink.path = path;
    sink.failedDay = -1;
    return true;
}

unsigned CurrentGeneration(Settings* out = nullptr) {
    State& st = S();
    std::lock_guard<std::mutex> lock(st.mu);
    if (out)
        *out = st.settings;
    return st.initialised ? st.settings.generation : 0;
}

// Every entry is handed to the kernel at once (one write call, so the entry
// survives a crash of the process); error entries may also be synced to disk.
void NoteDropped(Sink& sink, const std::string& why) {
    if (!sink.writeFailing)
        Report(why + "; entries are dropped until writing works again");
    sink.writeFailing = true;
    ++sink.dropped;
}

// After writes have failed, says once how many entries were lost.
void ReportDroppedLocked(Sink& sink, const std::string& path) {
    if (sink.dropped > 0)
        Report(std::to_string(sink.dropped) + (sink.dropped == 1 ? " entry" : " entries") + " for " + path +
               " could not be written");
    sink.dropped = 0;
    sink.writeFailing = false;
}

void AppendLocked(Sink& sink, const std::string& entry, unsigned options, bool sync) {
    std::string bytes;
    if (sink.enciphered) {
        bytes = qvlog::detail::SealRecord(sink.cipher, entry);
        if (bytes.empty()) {
            NoteDropped(sink, "no random bytes to encipher entries of " + sink.path);
            return;
        }
    } else {
        bytes = entry;
        bytes += '\n';
    }
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t w = ::write(sink.fd, bytes.data() + written, bytes.size() - written);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            int err = w < 0 ? errno : ENOSPC;
            // Part of the entry may be in the file: cut it off, so that later
            // entries do not follow a broken one.
            if (written > 0) {
                off_t end = ::lseek(sink.fd, 0, SEEK_CUR);
                struct stat st;
                if (end >= static_cast<off_t>(written) && ::fstat(sink.fd, &st) == 0 && st.st_size == end)
                    (void)::ftruncate(sink.fd, end - static_cast<off_t>(written));
            }
            NoteDropped(sink, "cannot write " + sink.path + ": " + std::strerror(err));
            sink.CloseLocked();
            return;
        }
        written += static_cast<size_t>(w);
    }
    sink.size += static_cast<long long>(bytes.size());
    if (sink.writeFailing)
        ReportDroppedLocked(sink, sink.path);
    if (sync && (options & QVLOG_OPT_SYNC_ERRORS))
        ::fdatasync(sink.fd);
}

std::string TimeField(const LocalTime& lt, bool daily, bool msec) {
    char buf[48];
    int n = 0;
    if (!daily)
        n = std::snprintf(buf, sizeof buf, "%08d-", lt.day);
    if (msec)
        std::snprintf(buf + n, sizeof buf - n, "%02d:%02d:%02d.%03d", lt.hour, lt.minute, lt.second, lt.msec);
    else
        std::snprintf(buf + n, sizeof buf - n, "%02d:%02d:%02d", lt.hour, lt.minute, lt.second);
    return buf;
}

std::string CleanTag(const std::string& tag) {
    if (tag.empty())
        return "-";
    std::string out = tag;
    for (char& c : out)
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            c = '_';
    return out;
}

// The text part of an entry: trailing line breaks dropped, inner ones folded
// (single-line loggers) or marked as continuation lines.
std::string CleanText(std::string_view text, bool multiLine) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    bool cut = text.size() > kMaxEntry;
    if (cut)
        text = text.substr(0, kMaxEntry);
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\0') {
            out += ' ';
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += multiLine ? "\n\t| " : " ";
        } else {
            out += c;
        }
    }
    if (cut)
        out += kTruncated;
    return out;
}

// One formatted entry on its way to its file.
struct Pending {
    Sink* sink = nullptr;
    std::string entry;
    std::string tag;           // cleaned, for the size-limit notice
    LocalTime lt;
    unsigned generation = 0;
    long long maxBytes = 0;
    unsigned options = 0;
    int level = 0;
};

// The caller's thread id, asked of the system once per thread (and again in
// the child of a fork, whose one thread has an id of its own).
thread_local long t_tid = 0;

void ForgetThreadId() { t_tid = 0; }

long ThreadId() {
    static const bool registered = ::pthread_atfork(nullptr, nullptr, ForgetThreadId) == 0;
    (void)registered;
    if (t_tid == 0)
        t_tid = static_cast<long>(::gettid());
    return t_tid;
}

// Formats an entry; false when the library is not set up.
bool FormatEntry(Sink* sink, const std::string& tag, bool multiLine, int level, std::string_view text,
                 Pending& out) {
    if (!sink)
        return false;
    Settings set;
    unsigned gen = CurrentGeneration(&set);
    if (gen == 0)
        return false;
    out.sink = sink;
    out.generation = gen;
    out.maxBytes = set.maxBytes;
    out.options = set.options;
    out.level = level;
    out.lt = ToLocal(NowMs());
    out.tag = CleanTag(tag);
    char lbuf[24];
    std::string& entry = out.entry;
    entry = out.tag;
    entry += '\t';
    entry += TimeField(out.lt, sink->daily, set.options & QVLOG_OPT_MSEC);
    entry += '\t';
    entry += LevelName(level, lbuf, sizeof lbuf);
    entry += '\t';
    if (set.options & QVLOG_OPT_THREADID) {
        char tid[32];
        std::snprintf(tid, sizeof tid, "[%ld] ", ThreadId());
        entry += tid;
    }
    entry += CleanText(text, multiLine);
    return true;
}

// True while this thread writes entries: opening a file may read it back,
// and that reading must not write the queue again from within.
thread_local bool t_writing = false;

struct WritingScope {
    bool was = t_writing;
    WritingScope() { t_writing = true; }
    ~WritingScope() { t_writing = was; }
};

// Writes a formatted entry to its sink's file (opening or changing the file
// as the day asks).
void CommitEntry(const Pending& p) {
    WritingScope scope;
    Sink* sink = p.sink;
    const LocalTime& lt = p.lt;
    std::lock_guard<std::mutex> lock(sink->mu);
    if (sink->fd < 0 || sink->generation != p.generation || (sink->daily && sink->day != lt.day)) {
        if (sink->fd < 0 && sink->generation == p.generation && sink->failedDay == lt.day)
            return;   // already failed today; reported once
        if (!OpenLocked(*sink, lt.day))
            return;
    }
    if (p.maxBytes > 0) {
        long long need = static_cast<long long>(p.entry.size()) + 1 +
                         (sink->enciphered ? static_cast<long long>(qvlog::detail::kRecordOverhead) : 0);
        if (sink->size + need > p.maxBytes) {
            if (!sink->limitNoted) {
                sink->limitNoted = true;
                std::string note = p.tag + "\t" + TimeField(lt, sink->daily, p.options & QVLOG_OPT_MSEC) +
                                   "\twarn\tQVLog: the file has reached its size limit; later entries of the day are dropped";
                AppendLocked(*sink, note, p.options, false);
            }
            return;
        }
    }
    AppendLocked(*sink, p.entry, p.options, p.level == QVLOG_ERROR);
}

// The writer thread of queued loggers. Entries are taken in the order they
// were queued and written in batches; a writer that has had nothing to do
// for a while sleeps until an entry comes, so that entries of a busy caller
// are queued without waking anyone. Direct writes and readers first write
// what is queued, so that a file keeps the order in which entries were made.
struct WriterQueue {
    std::mutex mu;
    std::condition_variable cv;
    std::vector<Pending> items;
    size_t bytes = 0;
    bool running = false;     // the thread has been started
    bool stopping = false;    // asked to end
    bool stopped = false;     // ended for good (process exit): write directly
    bool sleeping = false;    // waits for an entry without a time limit
    std::thread thread;
    std::mutex writing;       // held while a batch is written
    std::atomic<size_t> pending{0};
    std::atomic<bool> used{false};  // something was ever queued
};

constexpr size_t kWakeBytes = 4u << 20;   // a queue this large wakes the writer
constexpr auto kIdlePoll = std::chrono::milliseconds(20);
constexpr int kIdleRounds = 10;           // polls before the writer sleeps

// Never destroyed: loggers may write during static destruction.
WriterQueue& Queue() {
    static WriterQueue* q = new WriterQueue;
    return *q;
}

// Writes every queued entry now, in order, on the calling thread (nothing
// when called again from within, as opening a file reads it back).
void DrainQueue() {
    if (t_writing)
        return;
    WriterQueue& q = Queue();
    std::lock_guard<std::mutex> w(q.writing);
    WritingScope scope;
    std::vector<Pending> batch;
    {
        std::lock_guard<std::mutex> lock(q.mu);
        batch.swap(q.items);
        q.bytes = 0;
        q.pending.store(0);
    }
    for (const Pending& p : batch)
        CommitEntry(p);
}

void WriterLoop() {
    WriterQueue& q = Queue();
    std::unique_lock<std::mutex> lock(q.mu);
    int idle = 0;
    for (;;) {
        if (!q.items.empty()) {
            lock.unlock();
            DrainQueue();
            lock.lock();
            idle = 0;
            continue;
        }
        if (q.stopping)
            return;
        if (idle < kIdleRounds) {
            q.cv.wait_for(lock, kIdlePoll);
            ++idle;
        } else {
            q.sleeping = true;
            q.cv.wait(lock, [&] { return !q.items.empty() || q.stopping; });
            q.sleeping = false;
            idle = 0;
        }
    }
}

// At exit (or when the library holding this copy is unloaded): the writer
// writes what is queued and ends; later entries are written by their callers.
void StopWriter() {
    WriterQueue& q = Queue();
    {
        std::lock_guard<std::mutex> lock(q.mu);
        q.stopped = true;
        if (!q.running)
            return;
        q.stopping = true;
    }
    q.cv.notify_one();
    if (q.thread.joinable())
        q.thread.join();
    DrainQueue();
}

void QueueEntry(Pending&& p) {
    WriterQueue& q = Queue();
    std::unique_lock<std::mutex> lock(q.mu);
    if (q.stopped) {
        lock.unlock();
        DrainQueue();
        CommitEntry(p);
        return;
    }
    if (!q.running) {
        q.running = true;
        q.thread = std::thread(WriterLoop);
        std::atexit(StopWriter);
    }
    q.used.store(true);
    q.bytes += p.entry.size();
    q.items.push_back(std::move(p));
    q.pending.store(q.items.size());
    const bool wake = q.sleeping || q.bytes > kWakeBytes;
    lock.unlock();
    if (wake)
        q.cv.notify_one();
}

// Before an entry is written directly: what is queued goes first, including
// a batch the writer is writing now.
void DrainIfQueued() {
    if (Queue().used.load(std::memory_order_acquire))
        DrainQueue();
}

void WriteEntry(Sink* sink, const std::string& tag, bool multiLine, int level, std::string_view text, bool queued) {
    Pending p;
    if (!FormatEntry(sink, tag, multiLine, level, text, p))
        return;
    if (!queued) {
        DrainIfQueued();
        CommitEntry(p);
        return;
    }
    const bool sync = level == QVLOG_ERROR && (p.options & QVLOG_OPT_SYNC_ERRORS);
    QueueEntry(std::move(p));
    if (sync)
        DrainQueue();   // error entries reach the disk before the call returns
}

} // namespace

namespace {
// Threads that did not stop when asked are noted in the program log.
void ReportThreadNotStopped(const char* line) {
    static CQVLog log("StopThread");
    log.Write(QVLOG_WARN, "%s", line);
}
} // namespace

BOOL QVLogInit(LPCTSTR pszFolder, int nMaxFileMB, UINT nLevelMask, BOOL bEncrypt, BOOL bPurge, UINT nOptions) {
    DrainQueue();   // queued entries go where they were made for
    std::string folder = NativeFolder(pszFolder);
    State& st = S();
    {
        std::lock_guard<std::mutex> lock(st.mu);
        st.initialised = false;
    }
    g_on = false;
    if (folder.empty() || !MakeFolder(folder)) {
        Report("cannot create the log folder " + folder);
        return FALSE;
    }
    std::string error;
    std::lock_guard<std::mutex> lock(st.mu);
    st.haveKey = false;   // the key file is read again at each set-up
    if (bEncrypt) {
        qvlog::detail::Key key;
        if (!KeyLocked(st, key, &error)) {
            Report(error);
            return FALSE;
        }
    }
    st.settings.generation++;
    st.settings.folder = folder;
    st.settings.maxBytes = nMaxFileMB > 0 ? static_cast<long long>(nMaxFileMB) << 20 : 0;
    st.settings.encrypt = bEncrypt != FALSE;
    st.settings.purge = bPurge != FALSE;
    st.settings.options = nOptions;
    st.purged.clear();
    st.initialised = true;
    g_mask = nLevelMask;
    if (st.settings.purge) {
        int today = ToLocal(NowMs()).day;
        st.purged.insert(std::to_string(today) + "|" + folder);
        PurgeFolder(folder, today, g_period.load());
    }
    g_on = true;
    win32::SetThreadStopReporter(ReportThreadNotStopped);
    return TRUE;
}

void QVLogFini() {
    win32::SetThreadStopReporter(nullptr);
    DrainQueue();
    State& st = S();
    std::vector<Sink*> sinks;
    {
        std::lock_guard<std::mutex> lock(st.mu);
        g_on = false;
        st.initialised = false;
        st.settings.generation++;
        st.defaultSink = nullptr;
        st.defaultTag = "-";
        for (auto& s : st.sinks)
            sinks.push_back(s.get());
    }
    for (Sink* s : sinks) {
        std::lock_guard<std::mutex> lock(s->mu);
        ReportDroppedLocked(*s, s->path.empty() ? s->PathFor(s->day) : s->path);
        s->CloseLocked();
    }
}

void QVLogFlush() { DrainQueue(); }

void QVLogSetPeriod(int nDays) { g_period = nDays; }
int QVLogGetPeriod() { return g_period.load(); }
UINT QVLogGetLevelMask() { return g_mask.load(); }
void QVLogSetLevelMask(UINT nMask) { g_mask = nMask; }
std::string QVLogDefaultFolder() { return win32::HomeFolder() + "/Log"; }

CQVLog::CQVLog(LPCTSTR pszName) : name_(pszName ? pszName : "") {}

BOOL CQVLog::storage(LPCTSTR pszFolder, LPCTSTR pszPrefix, LPCTSTR pszTag, BOOL bDaily, BOOL bMultiLine) {
    std::string folder = NativeFolder(pszFolder);
    std::string prefix = pszPrefix ? pszPrefix : "";
    if (folder.empty() || prefix.empty() || prefix == "." || prefix == ".." ||
        prefix.find_first_of("/\\") != std::string::npos)
        return FALSE;
    State& st = S();
    std::lock_guard<std::mutex> lock(st.mu);
    sink_ = FindOrAddSinkLocked(st, folder, prefix, bDaily != FALSE);
    tag_ = pszTag ? pszTag : "";
    multiLine_ = bMultiLine != FALSE;
    if (!st.defaultSink) {
        st.defaultSink = sink_;
        st.defaultTag = tag_.empty() ? "-" : tag_;
    }
    return TRUE;
}

void CQVLog::SetQueued(BOOL bQueued) { queued_ = bQueued != FALSE; }

BOOL CQVLog::IsOn(int nLevel) const {
    return g_on.load() && (static_cast<unsigned>(nLevel) & g_mask.load()) != 0;
}

void CQVLog::Write(int nLevel, LPCTSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    WriteV(nLevel, pszFormat, args);
    va_end(args);
}

void CQVLog::WriteV(int nLevel, LPCTSTR pszFormat, va_list args) {
    if (!IsOn(nLevel) || !pszFormat)
        return;
    char small[512];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, pszFormat, copy);
    va_end(copy);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof small) {
        WriteText(nLevel, std::string_view(small, static_cast<size_t>(n)));
        return;
    }
    size_t len = std::min(static_cast<size_t>(n), kMaxEntry + 1);
    std::string big(len + 1, '\0');
    va_copy(copy, args);
    std::vsnprintf(big.data(), big.size(), pszFormat, copy);
    va_end(copy);
    big.resize(len);
    WriteText(nLevel, big);
}

void CQVLog::WriteText(int nLevel, std::string_view text) {
    if (!IsOn(nLevel))
        return;
    Sink* sink = sink_ ? sink_ : DefaultSink();
    std::string tag = !tag_.empty() ? tag_ : (!name_.empty() ? name_ : DefaultTag());
    WriteEntry(sink, tag, multiLine_, nLevel, text, queued_);
}

std::string CQVLog::GetFilePath() const {
    Sink* sink = sink_;
    if (!sink) {
        State& st = S();
        std::lock_guard<std::mutex> lock(st.mu);
        if (!st.initialised)
            return {};
        sink = st.defaultSink;
        if (!sink)
            return st.settings.folder + "/QV" + std::to_string(ToLocal(NowMs()).day) + ".log";
    } else if (CurrentGeneration() == 0) {
        return {};
    }
    return sink->PathFor(ToLocal(NowMs()).day);
}

namespace {

long long TimingNowMs() { return static_cast<long long>(win32::Clock::SteadyMillis()); }

CQVLog& ProgramLog() {
    static CQVLog* log = new CQVLog();
    return *log;
}

} // namespace

CTimeCostLog::CTimeCostLog(LPCTSTR pszLabel) : label_(pszLabel ? pszLabel : ""), start_(TimingNowMs()) {}

long long CTimeCostLog::Elapsed() const { return TimingNowMs() - start_; }

CTimeCostLog::~CTimeCostLog() {
    CQVLog& log = ProgramLog();
    if (log.IsOn(QVLOG_TRACE))
        log.Write(QVLOG_TRACE, "%s\t\tTimeCost: %d", label_.c_str(), static_cast<int>(Elapsed()));
}
