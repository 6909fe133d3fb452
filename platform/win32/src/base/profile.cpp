// Profile (".ini") files.
#include "win32/profile.h"

#include "win32/encoding.h"
#include "win32/files.h"
#include "kernel.h"
#include "util.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads and writes settings kept as ini text. Load decodes a file to UTF-8 and splits it into
// classified lines; look-ups search that list, and Save joins it again, so lines that were not
// edited keep their text. Readers take a shared parsed copy through LoadCached, which compares the
// file's stamp first. Writers go through Modify, which drops the cached copy, loads afresh, runs
// an edit on the lines and saves if the edit reports a change. One mutex guards the cache and the
// writes, and a lock file adds exclusion between processes. Where names repeat, the first match
// wins.
enum class LineKind { Blank, Comment, Section, Key, Other };

// Save writes raw, while name and value are parsed copies for look-ups. Code that changes a
// setting must therefore replace raw as well, as KeyLine does.
struct Line {
    LineKind kind = LineKind::Blank;
    std::string raw;     // the line as in the file (UTF-8), without the line end
    std::string name;    // section name, or key
    std::string value;   // key's value, trimmed
    // A line whose bytes are not text in the code page is written back as it
    // was read, unless it is changed.
    bool keepBytes = false;
    // Filled by Load together with keepBytes, and written by Save in place of raw. A line replaced
    // through KeyLine has keepBytes false again, so it is encoded from its new text.
    std::string bytes;
};

// Found from the first bytes of the file and kept so that Save writes the same form back. A file
// made new gets CodePage.
enum class Encoding { CodePage, Utf8Bom, Utf16Le };

// A missing file is a valid IniFile with exists false and no lines. A writer can add lines to it
// and Save then makes the file, with CRLF line ends by default.
struct IniFile {
    Encoding encoding = Encoding::CodePage;
    bool crlf = true;
    bool exists = false;
    std::vector<Line> lines;
};

// Readers hold it while they fetch the parsed file. Modify holds it from the cache drop to the end
// of the save, so no reader in this process can put the old contents back in between.
std::mutex g_profileMutex;

// Blanks and tabs off both ends, and carriage returns off the end: a line
// holding a stray CR before its line end ("a=1\r\r\n") reads the same once a
// write has put its CR before the new line end.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    // The three characters come off in whatever order they stand: "a \r\t" gives "a". For a text
    // of blanks alone e stops at b and the result is empty.
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return std::string(s.substr(b, e - b));
}

// Classifies by the first character of the trimmed text, but keeps the untrimmed line in raw, so
// indentation and odd spacing survive a rewrite.
Line ParseLine(std::string raw) {
    Line l;
    std::string t = Trim(raw);
    if (t.empty()) {
        l.kind = LineKind::Blank;
    } else if (t[0] == '[' && t.find(']') != std::string::npos) {
        // A '[' line without its ']' is not a header; it falls to Other below.
        size_t close = t.find(']');
        l.kind = LineKind::Section;
        // The name ends at the first ']' and later text does not count: "[ Main ] x" gives "Main".
        // For "[]" the name is empty.
        l.name = Trim(t.substr(1, close - 1));
    } else if (t[0] == ';') {
        l.kind = LineKind::Comment;
    } else {
        size_t eq = t.find('=');
        // Lines such as "abc" or "=x" have no usable key. They are kept for rewriting but no
        // look-up finds them.
        if (eq == std::string::npos || Trim(t.substr(0, eq)).empty()) {
            l.kind = LineKind::Other;
        } else {
            l.kind = LineKind::Key;
            l.name = Trim(t.substr(0, eq));
            // The split is at the first '=', so "a = b = c" gives the key "a" and the value "b =
            // c".
            l.value = Trim(t.substr(eq + 1));
        }
    }
    l.raw = std::move(raw);
    return l;
}

// A bare name such as "app.ini" is taken in the home folder; a name with either kind of slash is
// resolved as the path it is.
std::string FilePath(LPCSTR fileName) {
    std::string name = fileName;
    if (name.find_first_of("\\/") == std::string::npos)
        return win32::ResolvePath(win32::HomeFolder() + "/" + name);
    return win32::ResolvePath(name);
}

// The lines of a text without their line ends ('\n' or "\r\n"); `crlf` tells
// whether new lines should end in "\r\n" (so the file has them, or no line
// end at all).
std::vector<std::string> SplitLines(std::string_view text, bool& crlf) {
    // One "\r\n" is enough to set crlf, so a file with mixed line ends is given CRLF throughout by
    // the next save.
    crlf = text.find("\r\n") != std::string_view::npos || text.find('\n') == std::string_view::npos;
    std::vector<std::string> lines;
    size_t start = 0;
    // A final line end adds no empty line: "a\n" gives one line and "a\n\nb" gives three, the
    // middle one empty.
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

// Reads and splits the file. False (with the last error) when it exists but
// cannot be read.
bool Load(const std::string& path, IniFile& f) {
    f = IniFile{};
    std::string bytes, err;
    if (!win32::ReadWholeFile(path, bytes, &err)) {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            // An absent file counts as an empty one, not as a failure: readers fall back to their
            // defaults and Modify goes on to create it. The last error still tells of the absence.
            return true;
        }
        SetLastError(win32::ErrorFromErrno(errno));
        return false;
    }
    f.exists = true;
    std::string text;
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        f.encoding = Encoding::Utf8Bom;
        text = bytes.substr(3);
    } else if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        f.encoding = Encoding::Utf16Le;
        std::u16string u16;
        // The low byte comes first: 0x41 0x00 is U+0041. The unsigned casts keep a byte above 0x7F
        // from spilling sign bits into the other half, and an odd last byte is left out.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            u16 += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8));
        text = win32::Utf16ToUtf8(u16);
    } else if (!win32::ToUtf8(bytes, CP_ACP, text)) {
        // Some bytes are not text in the code page: read line by line, and
        // keep the bytes of those lines so that a write elsewhere in the file
        // neither fails on them nor changes them.
        for (std::string& b : SplitLines(bytes, f.crlf)) {
            std::string t;
            bool clean = win32::ToUtf8(b, CP_ACP, t);
            Line l = ParseLine(std::move(t));
            if (!clean) {
                l.keepBytes = true;
                l.bytes = std::move(b);
            }
            f.lines.push_back(std::move(l));
        }
        return true;
    }
    for (std::string& line : SplitLines(text, f.crlf))
        f.lines.push_back(ParseLine(std::move(line)));
    return true;
}

// Files read lately, parsed, kept while the file is the same one (device,
// inode) with the same size and times: a program start reads many settings
// of one file. A file whose times are within kSettleNs of the moment it was
// read is not kept, since a change made just after could carry the same
// time; any later change carries a later one. Writes through this layer drop
// the file's entry (and, made by write-then-rename, give it a new inode).
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
};

struct CachedFile {
    FileStamp stamp;
    // Shared, so that a reader keeps its copy after the mutex is released even if the entry is
    // dropped meanwhile, and const because several readers may hold the same one.
    std::shared_ptr<const IniFile> file;
};

constexpr size_t kMaxCachedFiles = 16;
// This is 0.1 s. A file changed at 10.00 s and read at 10.05 s is not kept; read at 10.20 s it is.
constexpr long long kSettleNs = 100'000'000;
std::unordered_map<std::string, CachedFile> g_cache;  // guarded by g_profileMutex

bool SameStamp(const FileStamp& a, const FileStamp& b) {
    auto same = [](const timespec& x, const timespec& y) { return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec; };
    return a.dev == b.dev && a.ino == b.ino && a.size == b.size && same(a.mtime, b.mtime) && same(a.ctime, b.ctime);
}

long long Nanos(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

// The file parsed, from the cache when it has not changed. `readable` as
// Load's result. Call with g_profileMutex held.
std::shared_ptr<const IniFile> LoadCached(const std::string& path, bool& readable) {
    // The stamp is taken before the file is read. A change between the two leaves a stamp that no
    // longer fits the file, so the next call reads again.
    struct stat st;
    const bool statted = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    FileStamp stamp;
    if (statted) {
        stamp.dev = st.st_dev;
        stamp.ino = st.st_ino;
        stamp.size = st.st_size;
        stamp.mtime = st.st_mtim;
        stamp.ctime = st.st_ctim;
        auto it = g_cache.find(path);
        if (it != g_cache.end() && SameStamp(it->second.stamp, stamp)) {
            readable = true;
            return it->second.file;
        }
    }
    g_cache.erase(path);
    // Taken before the read as well, so the settling time is measured from the earliest moment at
    // which contents could have been seen.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    auto f = std::make_shared<IniFile>();
    readable = Load(path, *f);
    const long long newest = std::max(Nanos(stamp.mtime), Nanos(stamp.ctime));
    if (statted && readable && f->exists && newest + kSettleNs <= Nanos(now)) {
        // A full cache is emptied whole, as no order of use is kept. The entry of this path was
        // erased above, so replacing one does not count against the limit.
        if (g_cache.size() >= kMaxCachedFiles)
            g_cache.clear();
        g_cache[path] = CachedFile{stamp, f};
    }
    return f;
}

bool Save(const std::string& path, const IniFile& f) {
    std::string text;
    const char* eol = f.crlf ? "\r\n" : "\n";
    // Each line gets a line end, including a last line that had none in the file.
    for (const Line& l : f.lines) {
        text += l.raw;
        text += eol;
    }
    std::string bytes;
    switch (f.encoding) {
    case Encoding::Utf8Bom:
        bytes = "\xEF\xBB\xBF" + text;
        break;
    case Encoding::Utf16Le: {
        bytes = "\xFF\xFE";
        for (char16_t c : win32::Utf8ToUtf16(text)) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        break;
    }
    case Encoding::CodePage: {
        bool keep = false;
        for (const Line& l : f.lines)
            keep = keep || l.keepBytes;
        // A single line without a form in the code page fails the save here, before the file is
        // touched, so the old contents stay on disk.
        bool ok = true;
        if (!keep) {
            ok = win32::FromUtf8(text, CP_ACP, bytes);
        } else {
            std::string b;
            // Lines are encoded one at a time so that the kept bytes of some can stand among the
            // newly encoded text of the others.
            for (const Line& l : f.lines) {
                if (l.keepBytes) {
                    bytes += l.bytes;
                } else {
                    ok = ok && win32::FromUtf8(l.raw, CP_ACP, b);
                    bytes += b;
                }
                bytes += eol;
            }
        }
        if (!ok) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return false;
        }
        break;
    }
    }
    std::string err;
    if (!win32::AtomicSave(path, bytes, &err)) {
        SetLastError(errno ? win32::ErrorFromErrno(errno) : ERROR_WRITE_FAULT);
        return false;
    }
    return true;
}

// [begin, end) of a section's lines after its header; begin = header index.
bool FindSection(const IniFile& f, std::string_view name, size_t& header, size_t& end) {
    for (size_t i = 0; i < f.lines.size(); ++i) {
        if (f.lines[i].kind == LineKind::Section && win32::util::EqualNoCase(f.lines[i].name, name)) {
            header = i;
            end = i + 1;
            while (end < f.lines.size() && f.lines[end].kind != LineKind::Section)
                ++end;
            return true;
        }
    }
    return false;
}

// Gives an index into the whole line list, not into the section, so callers can erase or replace
// at it directly; -1 means no such key.
long FindKey(const IniFile& f, size_t header, size_t end, std::string_view key) {
    for (size_t i = header + 1; i < end; ++i)
        if (f.lines[i].kind == LineKind::Key && win32::util::EqualNoCase(f.lines[i].name, key))
            return static_cast<long>(i);
    return -1;
}

std::string Unquote(const std::string& v) {
    // One pair is taken off and both ends must match: "'a'" loses its quotes, while a lone quote
    // or a mixed pair stays as it is.
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        return v.substr(1, v.size() - 2);
    return v;
}

// Returns the length without the terminator. A text that does not fit returns size - 1, which
// callers use to notice the cut: "abcdef" into 4 bytes returns 3.
DWORD CopyText(const std::string& text, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0)
        return 0;
    if (text.size() < size) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return static_cast<DWORD>(text.size());
    }
    size_t n = win32::EncodedBoundary(text, CP_UTF8, size - 1);
    std::memcpy(buffer, text.data(), n);
    // Zeroes everything after the cut, so the text is terminated even where the cut lies before
    // size - 1.
    std::memset(buffer + n, 0, size - n);
    return size - 1;
}

// Writes each item with its zero and one more zero at the end. "a" and "b" make 4 bytes, need a
// buffer of 5 and return 4; with a buffer of 4 the list is cut and 2 is returned.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0)
        return 0;
    std::string all;
    for (const auto& s : items) {
        all += s;
        all += '\0';
    }
    if (all.size() + 1 <= size) {
        std::memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = '\0';
        // An empty list gets both zeros where there is room, since a caller walking the list may
        // look for a pair.
        if (all.empty() && size > 1)
            buffer[1] = '\0';
        return static_cast<DWORD>(all.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    size_t n = win32::EncodedBoundary(all, CP_UTF8, size - 2);
    std::memcpy(buffer, all.data(), n);
    std::memset(buffer + n, 0, size - n);
    return size - 2;
}

// Serialises writers of one file, within this process and with others.
class FileLock {
public:
    // Without a runtime folder, or when the lock file cannot be opened, no lock is held and the
    // writer goes on under the process's mutex alone.
    explicit FileLock(const std::string& path) {
        std::string dir = win32::kernel::RuntimeFolder();
        if (dir.empty())
            return;
        std::string name = dir + "/" + win32::kernel::LockFileName("ini", path);
        fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        // A signal can interrupt the wait, so it is started again. Closing the descriptor releases
        // the lock.
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~FileLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    int fd_ = -1;
};

bool HasLineBreak(LPCSTR s) { return s && std::strpbrk(s, "\r\n") != nullptr; }

// Runs `change` on freshly read lines, not on the cached copy, so an edit by another process is
// built upon. `change` returns whether the lines differ now; false ends the call with success and
// no write.
template <class F>
BOOL Modify(LPCSTR fileName, F change) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path = FilePath(fileName);
    std::lock_guard<std::mutex> lk(g_profileMutex);
    // Taken before Load and held past Save, so that no other process using this lock can write
    // between the two and lose its change.
    FileLock lock(path);
    g_cache.erase(path);
    IniFile f;
    if (!Load(path, f))
        return FALSE;
    if (!change(f))
        return TRUE;  // nothing to change
    if (!Save(path, f))
        return FALSE;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

Line KeyLine(const std::string& key, const std::string& value) {
    Line l;
    l.kind = LineKind::Key;
    l.name = key;
    l.value = Trim(value);
    // The line is written with the value as given, while l.value holds the trimmed form that a
    // later read would find.
    l.raw = key + "=" + value;
    return l;
}

Line SectionLine(const std::string& name) {
    Line l;
    l.kind = LineKind::Section;
    l.name = name;
    l.raw = "[" + name + "]";
    return l;
}

// Where a new key goes: after the section's last line that is not blank.
size_t InsertPoint(const IniFile& f, size_t header, size_t end) {
    // Starts right after the header, so a section with nothing but blank lines takes its first key
    // there. For header 2, a key on 3 and a blank on 4 the answer is 4.
    size_t at = header + 1;
    for (size_t i = header + 1; i < end; ++i)
        if (f.lines[i].kind != LineKind::Blank)
            at = i + 1;
    return at;
}

} // namespace

// A null section lists the section names, a null key lists the section's keys, and otherwise one
// value is copied. A default that is used loses its trailing blanks first.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName) {
    if (!buffer || size == 0)
        return 0;
    std::string def = defaultValue ? defaultValue : "";
    while (!def.empty() && def.back() == ' ')
        def.pop_back();
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return section && key ? CopyText(def, buffer, size) : CopyList({}, buffer, size);
    }
    std::shared_ptr<const IniFile> file;
    bool readable;
    {
        const std::string path = FilePath(fileName);
        std::lock_guard<std::mutex> lk(g_profileMutex);
        file = LoadCached(path, readable);
    }
    // Read without the mutex: the shared pointer keeps this parsed copy alive and nothing changes
    // it.
    const IniFile& f = *file;
    if (!section) {
        std::vector<std::string> names;
        for (const Line& l : f.lines)
            if (l.kind == LineKind::Section)
                names.push_back(l.name);
        return CopyList(names, buffer, size);
    }
    size_t header, end;
    // An unreadable file counts as one without the section, so the default is given.
    bool found = readable && FindSection(f, section, header, end);
    if (!key) {
        std::vector<std::string> keys;
        if (found)
            for (size_t i = header + 1; i < end; ++i)
                if (f.lines[i].kind == LineKind::Key)
                    keys.push_back(f.lines[i].name);
        return CopyList(keys, buffer, size);
    }
    long at = found ? FindKey(f, header, end, key) : -1;
    if (at < 0)
        return CopyText(def, buffer, size);
    SetLastError(ERROR_SUCCESS);
    return CopyText(Unquote(f.lines[static_cast<size_t>(at)].value), buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    if (!section || !key)
        return static_cast<UINT>(defaultValue);
    // Passed as the default to tell a missing key from a present one; the leading control byte
    // keeps it apart from ordinary settings.
    static const char kMissing[] = "\x01missing";
    char buf[64];
    GetPrivateProfileString(section, key, kMissing, buf, sizeof buf, fileName);
    if (std::strcmp(buf, kMissing) == 0)
        return static_cast<UINT>(defaultValue);
    const char* p = buf;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    long long v = 0;
    // Stops at the first character that is not a digit: "12abc" gives 12 and "abc" gives 0, not
    // the default.
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        // Holds the number at the largest 32-bit value, which also keeps v from overflowing
        // however many digits follow.
        if (v > 0xFFFFFFFFLL)
            v = 0xFFFFFFFFLL;
    }
    // A negative number wraps into the unsigned result: "-5" gives 4294967291.
    return static_cast<UINT>(negative ? -v : v);
}

DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName) {
    if (!buffer || size == 0)
        return 0;
    if (!section || !fileName || !*fileName)
        return CopyList({}, buffer, size);
    std::shared_ptr<const IniFile> file;
    {
        const std::string path = FilePath(fileName);
        bool readable;
        std::lock_guard<std::mutex> lk(g_profileMutex);
        file = LoadCached(path, readable);
    }
    const IniFile& f = *file;
    std::vector<std::string> items;
    size_t header, end;
    if (FindSection(f, section, header, end))
        for (size_t i = header + 1; i < end; ++i)
            if (f.lines[i].kind == LineKind::Key)
                items.push_back(f.lines[i].name + "=" + f.lines[i].value);
    return CopyList(items, buffer, size);
}

DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName) {
    return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, fileName);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (!section && !key && !value)
        return TRUE;  // flushing: every write is already on disk
    // A line break in a name or value would make extra lines in the file, so such calls are
    // refused before the file is opened.
    if (!section || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
        (key && Trim(key).empty())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string sec = Trim(section);
    return Modify(fileName, [&](IniFile& f) {
        size_t header, end;
        bool found = FindSection(f, sec, header, end);
        if (!key) {
            if (!found)
                return false;
            // A null key removes the header with everything up to the next header, comments and
            // blank lines included.
            f.lines.erase(f.lines.begin() + static_cast<long>(header), f.lines.begin() + static_cast<long>(end));
            return true;
        }
        std::string k = Trim(key);
        long at = found ? FindKey(f, header, end, k) : -1;
        if (!value) {
            if (at < 0)
                return false;
            f.lines.erase(f.lines.begin() + at);
            return true;
        }
        if (at >= 0) {
            Line& l = f.lines[static_cast<size_t>(at)];
            // Writing the value already there leaves the file, and its times, untouched.
            if (l.value == Trim(value))
                return false;
            // Keeps the key's spelling from the file; the caller's spelling is used for new keys
            // alone.
            l = KeyLine(l.name, value);
            return true;
        }
        if (!found) {
            f.lines.push_back(SectionLine(sec));
            f.lines.push_back(KeyLine(k, value));
            return true;
        }
        f.lines.insert(f.lines.begin() + static_cast<long>(InsertPoint(f, header, end)), KeyLine(k, value));
        return true;
    });
}

BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR fileName) {
    if (!section || HasLineBreak(section)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<Line> fresh;
    // Walks a list of texts ended by an empty one. All of it is checked and parsed before Modify,
    // so a bad entry leaves the file as it was.
    for (const char* p = lines; p && *p; p += std::strlen(p) + 1) {
        if (HasLineBreak(p)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        fresh.push_back(ParseLine(p));
    }
    std::string sec = Trim(section);
    return Modify(fileName, [&](IniFile& f) {
        size_t header, end;
        bool found = FindSection(f, sec, header, end);
        // A null list removes the section, while an empty list leaves its header with no entries.
        if (!lines) {
            if (!found)
                return false;
            f.lines.erase(f.lines.begin() + static_cast<long>(header), f.lines.begin() + static_cast<long>(end));
            return true;
        }
        if (!found) {
            f.lines.push_back(SectionLine(sec));
            f.lines.insert(f.lines.end(), fresh.begin(), fresh.end());
            return true;
        }
        // Keep the blank lines that separate this section from the next.
        size_t last = InsertPoint(f, header, end);
        f.lines.erase(f.lines.begin() + static_cast<long>(header + 1), f.lines.begin() + static_cast<long>(last));
        f.lines.insert(f.lines.begin() + static_cast<long>(header + 1), fresh.begin(), fresh.end());
        return true;
    });
}
