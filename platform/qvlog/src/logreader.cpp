// Reading plain and enciphered log files back.
#include "qvlog/qvlogfile.h"

#include "logcipher.h"
#include "qvlog/qvlog.h"
#include "win32/files.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvlog {

namespace {

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

// Reads [offset, end of file) of an open file.
bool ReadFrom(int fd, std::uint64_t offset, std::string& out) {
    out.clear();
    char buf[65536];
    off_t pos = static_cast<off_t>(offset);
    for (;;) {
        // An offset at or past the end reads 0 bytes at once and gives an empty, successful
        // result.
        ssize_t r = ::pread(fd, buf, sizeof buf, pos);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (r == 0)
            return true;
        out.append(buf, static_cast<size_t>(r));
        pos += r;
    }
}

// Owns a descriptor and closes it on whichever path its user returns. Copying is barred because
// two owners would close the same descriptor twice; the -1 of a failed open may be held and is not
// closed.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
private:
    int fd_;
};

} // namespace

std::string KeyFilePath() { return win32::HomeFolder() + "/qvlog.key"; }

bool IsEnciphered(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    char magic[detail::kMagicSize];
    ssize_t r = ::pread(fd.get(), magic, sizeof magic, 0);
    return r == static_cast<ssize_t>(sizeof magic) && std::memcmp(magic, detail::kMagic, sizeof magic) == 0;
}

namespace {

// `whole`: the file is read to its end at once, so a record cut short at the
// end is damage (a write that failed part-way), not one still being written.
bool Read(const std::string& path, std::uint64_t offset, std::vector<std::string>& entries,
          std::uint64_t& nextOffset, std::string* error, bool whole) {
    // Set first, so that an early failure leaves the caller at the offset it came with.
    nextOffset = offset;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        SetError(error, "cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    std::uint8_t head[detail::kHeaderSize];
    // The header is read from byte 0 whatever the offset, because it decides the format and holds
    // the salt for the file key.
    ssize_t got = ::pread(fd.get(), head, sizeof head, 0);
    if (got < 0) {
        SetError(error, "cannot read " + path + ": " + std::strerror(errno));
        return false;
    }
    bool enciphered = got >= static_cast<ssize_t>(detail::kMagicSize) &&
                      std::memcmp(head, detail::kMagic, detail::kMagicSize) == 0;
    if (!enciphered) {
        std::string data;
        if (!ReadFrom(fd.get(), offset, data)) {
            SetError(error, "cannot read " + path + ": " + std::strerror(errno));
            return false;
        }
        size_t start = 0;
        for (;;) {
            size_t nl = data.find('\n', start);
            if (nl == std::string::npos)
                break;
            size_t end = nl;
            // The `end > start` test keeps an empty line from looking at the byte before it.
            if (end > start && data[end - 1] == '\r')
                --end;
            entries.emplace_back(data, start, end - start);
            start = nl + 1;
        }
        // With offset 100 and the data "ab" CR LF "cd", the entry is "ab", `start` is 4 and the
        // next call begins at 104, where "cd" waits for its line break.
        nextOffset = offset + start;
        return true;
    }
    if (got < static_cast<ssize_t>(detail::kHeaderSize)) {
        SetError(error, path + ": damaged header");
        return false;
    }
    detail::Key key;
    std::string why;
    // Reading does not create a key: a new random one could not open an existing file.
    if (!detail::LoadUserKey(KeyFilePath(), false, key, &why)) {
        SetError(error, path + ": " + why);
        return false;
    }
    detail::FileCipher fc;
    if (!detail::ParseHeader(head, sizeof head, key, fc, &why)) {
        SetError(error, path + ": " + why);
        return false;
    }
    // An offset inside the header moves to byte 36. A larger one must be a record boundary, such
    // as an earlier `nextOffset`; anywhere else, bytes from inside a record would be taken for a
    // length field.
    std::uint64_t pos = offset < detail::kHeaderSize ? detail::kHeaderSize : offset;
    std::string data;
    if (!ReadFrom(fd.get(), pos, data)) {
        SetError(error, "cannot read " + path + ": " + std::strerror(errno));
        return false;
    }
    const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
    size_t at = 0;
    std::string plain;
    for (;;) {
        size_t used = 0;
        auto res = detail::OpenRecord(fc, p + at, data.size() - at, plain, used, &why);
        if (res == detail::OpenResult::Incomplete) {
            // Running out exactly at the end of a record is the normal finish; only leftover bytes
            // count as damage.
            if (whole && at < data.size()) {
                nextOffset = pos + at;
                SetError(error, path + " at byte " + std::to_string(pos + at) +
                                    ": damaged record (cut short by a failed write)");
                return false;
            }
            break;
        }
        if (res == detail::OpenResult::Bad) {
            nextOffset = pos + at;
            SetError(error, path + " at byte " + std::to_string(pos + at) + ": " + why);
            return false;
        }
        entries.push_back(std::move(plain));
        // `used` is at least 32, even for an empty entry, so the loop moves on.
        at += used;
    }
    nextOffset = pos + at;
    return true;
}

} // namespace

bool ReadEntries(const std::string& path, std::uint64_t offset, std::vector<std::string>& entries,
                 std::uint64_t& nextOffset, std::string* error) {
    // Queued entries must be in their files before the read. When a thread that is writing entries
    // calls this while opening a file, the flush returns at once instead of draining the queue
    // from within.
    QVLogFlush();
    return Read(path, offset, entries, nextOffset, error, false);
}

bool ReadAllText(const std::string& path, std::string& text, std::string* error) {
    std::vector<std::string> entries;
    std::uint64_t next = 0;
    QVLogFlush();
    bool ok = Read(path, 0, entries, next, error, true);
    text.clear();
    // Entries read before a failure still reach `text`. CR LF line ends of a plain file come out
    // as LF.
    for (const std::string& e : entries) {
        text += e;
        text += '\n';
    }
    return ok;
}

} // namespace qvlog
