// Component packages: ustar archives inside gzip, checked before unpacking.
#include "package/package.h"

#include "crypt/crypto.h"
#include "gzip/gzip.h"
#include "win32/files.h"

#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include <sys/stat.h>

namespace package {
namespace {

namespace fs = std::filesystem;

// Headers and file data both take whole blocks of this size; the name and prefix sizes are the
// header's two path fields, joined by a '/' that neither stores.
constexpr std::size_t kBlock = 512;
constexpr std::size_t kNameSize = 100;
constexpr std::size_t kPrefixSize = 155;

// Always returns false, so a caller can report and leave in one statement; `error` may be null.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool SafeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-' || c == '+' || c == ' ';
}

// Writes leading zeros, so 0644 in an 8-byte field is "0000644" and a zero byte. Digits that do
// not fit are dropped from the top, so the value must fit in size - 1 octal digits.
void PutOctal(char* field, std::size_t size, unsigned long long value) {
    // size - 1 digits and a terminating zero.
    for (std::size_t i = size - 1; i-- > 0;) {
        field[i] = static_cast<char>('0' + (value & 7));
        value >>= 3;
    }
    field[size - 1] = 0;
}

// Accepts leading blanks, octal digits, then only zero bytes or blanks. A field without digits
// fails with `value` 0; one with other bytes after its digits fails with the digits read so far in
// `value`.
bool GetOctal(const char* field, std::size_t size, unsigned long long& value) {
    value = 0;
    std::size_t i = 0;
    while (i < size && field[i] == ' ') ++i;
    bool any = false;
    for (; i < size && field[i] >= '0' && field[i] <= '7'; ++i) {
        // Below 2^60 another octal digit still fits in 64 bits; from there on the number is
        // refused before it can wrap.
        if (value >> 60) return false;
        value = value * 8 + static_cast<unsigned>(field[i] - '0');
        any = true;
    }
    for (; i < size; ++i)
        if (field[i] != 0 && field[i] != ' ') return false;
    return any;
}

unsigned Checksum(const unsigned char* block) {
    unsigned sum = 0;
    // The checksum's own eight bytes count as blanks, so the sum is the same before and after it
    // is stored. The largest sum, 512 * 255 = 130560, fits in six octal digits.
    for (std::size_t i = 0; i < kBlock; ++i) sum += (i >= 148 && i < 156) ? ' ' : block[i];
    return sum;
}

// A name that fills its field has no terminating zero, so the length is bounded by the field.
std::string Field(const char* p, std::size_t size) { return std::string(p, strnlen(p, size)); }

// The folder `root` followed by the relative `name`, when no part of the way
// below `root` is a symbolic link (parts that do not exist yet are fine).
bool PlainPath(const std::string& root, const std::string& name, fs::path& out) {
    out = fs::path(root);
    std::size_t pos = 0;
    while (pos <= name.size()) {
        std::size_t end = name.find('/', pos);
        if (end == std::string::npos) end = name.size();
        out /= name.substr(pos, end - pos);
        // lstat looks at the link itself, not its target. For "a/b" both root/a and root/a/b are
        // tested; `root` itself is not, so it may be a link. `name` must have passed IsSafeName,
        // since ".." is not caught here.
        struct stat st {};
        if (lstat(out.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return false;
        pos = end + 1;
    }
    return true;
}

} // namespace

std::string Sha256Hex(std::string_view bytes) { return crypto::HexLower(crypto::Sha256(bytes)); }

bool HasDigest(std::string_view bytes, std::string_view hex) {
    if (hex.size() != 64) return false;
    std::string lower(hex);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return crypto::SameBytes(Sha256Hex(bytes), lower);
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > kNameSize + kPrefixSize) return false;
    std::size_t pos = 0;
    // Running while `pos` equals the size gives "a/" an empty last part, which is refused like
    // "/a" and "a//b".
    while (pos <= name.size()) {
        std::size_t end = name.find('/', pos);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(pos, end - pos);
        if (part.empty() || part == "." || part == ".." || part.front() == ' ' || part.back() == ' ') return false;
        for (char c : part)
            if (!SafeChar(c)) return false;
        pos = end + 1;
    }
    return true;
}

std::string Pack(const std::vector<Entry>& entries) {
    std::string tar;
    for (const Entry& e : entries) {
        if (!IsSafeName(e.name)) continue;
        std::string name = e.folder ? e.name + "/" : e.name;
        std::string prefix;
        if (name.size() > kNameSize) {
            // The part before a '/' goes to the prefix field.
            std::size_t cut = name.rfind('/', name.size() - 2);
            // Moves the cut left until the prefix has at most 155 bytes and the rest at most 100.
            // The search starts before the last character so that a folder's closing '/' is not
            // taken as the cut. A long name with no fitting '/' is left out of the archive.
            while (cut != std::string::npos && (cut > kPrefixSize || name.size() - cut - 1 > kNameSize))
                cut = cut ? name.rfind('/', cut - 1) : std::string::npos;
            if (cut == std::string::npos) continue;
            prefix = name.substr(0, cut);
            name = name.substr(cut + 1);
        }
        char block[kBlock] = {};
        std::memcpy(block, name.data(), name.size());
        PutOctal(block + 100, 8, e.folder || e.executable ? 0755 : 0644);
        PutOctal(block + 108, 8, 0);
        PutOctal(block + 116, 8, 0);
        PutOctal(block + 124, 12, e.folder ? 0 : e.data.size());
        PutOctal(block + 136, 12, 0);
        block[156] = e.folder ? '5' : '0';
        std::memcpy(block + 257, "ustar", 6);
        std::memcpy(block + 263, "00", 2);
        std::memcpy(block + 345, prefix.data(), prefix.size());
        // Must follow every other header field, since the sum covers them all.
        const unsigned sum = Checksum(reinterpret_cast<unsigned char*>(block));
        PutOctal(block + 148, 7, sum);
        block[155] = ' ';
        tar.append(block, kBlock);
        if (!e.folder) {
            tar += e.data;
            // Pads to a whole block: 1000 bytes get 24 zeros. The outer remainder makes it 0, not
            // 512, when the data already ends on a block.
            tar.append((kBlock - e.data.size() % kBlock) % kBlock, '\0');
        }
    }
    tar.append(2 * kBlock, '\0');
    return gzip::Compress(tar, 9);
}

// On failure `entries` may hold those read before the bad one; use it only when the result is
// true.
bool Read(std::string_view packed, std::vector<Entry>& entries, std::string* error) {
    entries.clear();
    std::string tar, why;
    // The limit covers the whole tar, headers and padding included, with 64 blocks (32 KiB) on top
    // of kMaxUnpacked.
    if (!gzip::Decompress(packed, tar, kMaxUnpacked + 64 * kBlock, &why)) return Fail(error, "not a package: " + why);
    std::set<std::string> names;
    std::size_t at = 0;
    for (;;) {
        if (at + kBlock > tar.size()) return Fail(error, "the archive ends without its end blocks");
        const auto* block = reinterpret_cast<const unsigned char*>(tar.data() + at);
        bool zero = true;
        for (std::size_t i = 0; i < kBlock && zero; ++i) zero = block[i] == 0;
        if (zero) break;
        const char* h = tar.data() + at;
        unsigned long long sum = 0, size = 0, mode = 0;
        // The checksum is tested before the other fields are used.
        if (!GetOctal(h + 148, 8, sum) || sum != Checksum(block)) return Fail(error, "a damaged entry header");
        GetOctal(h + 100, 8, mode);
        if (std::memcmp(h + 257, "ustar", 5) != 0) return Fail(error, "not a ustar archive");
        if (!GetOctal(h + 124, 12, size)) return Fail(error, "an entry without a size");
        const char type = h[156];
        std::string name = Field(h, kNameSize);
        const std::string prefix = Field(h + 345, kPrefixSize);
        if (!prefix.empty()) name = prefix + "/" + name;
        Entry e;
        if (type == '5') {
            e.folder = true;
            while (!name.empty() && name.back() == '/') name.pop_back();
            // A folder has no data blocks, so whatever size its header gives is ignored and the
            // next header is expected right after.
            size = 0;
        } else if (type != '0' && type != 0) {
            return Fail(error, "entry \"" + name + "\" is not a plain file or folder");
        } else {
            e.executable = (mode & 0100) != 0;
        }
        if (!IsSafeName(name)) return Fail(error, "entry \"" + name + "\" has a name outside the package's folder");
        // Folder names have lost their trailing '/' by now, so a folder "a" and a file "a" clash
        // too.
        if (!names.insert(name).second) return Fail(error, "entry \"" + name + "\" is given twice");
        if (entries.size() >= kMaxEntries) return Fail(error, "too many entries");
        at += kBlock;
        // `at` is at most the tar's size here, so the subtraction cannot wrap, whereas adding a
        // huge `size` to `at` could.
        if (size > tar.size() - at) return Fail(error, "entry \"" + name + "\" is cut short");
        e.name = std::move(name);
        e.data.assign(tar, at, size);
        // Rounds up to whole blocks: 1000 bytes advance by 1024. If the padding is absent, `at`
        // passes the end and the next header check fails.
        at += (size + kBlock - 1) / kBlock * kBlock;
        entries.push_back(std::move(e));
    }
    return true;
}

bool Unpack(std::string_view packed, const std::string& root, std::vector<std::string>* written, std::string* error) {
    if (written) written->clear();
    std::vector<Entry> entries;
    // The whole package is read and checked before the first folder is made.
    if (!Read(packed, entries, error)) return false;
    std::string why;
    if (!win32::CreateFolders(root, &why)) return Fail(error, "the folder cannot be made: " + why);
    std::vector<std::string> done;
    // Takes back the files in `done` and the folders this empties, clears `written` and returns
    // false with the message.
    auto undo = [&](const std::string& text) {
        RemoveFiles(root, done);
        if (written) written->clear();
        return Fail(error, text);
    };
    for (const Entry& e : entries) {
        fs::path path;
        // Checked for each entry just before its write, because earlier entries have changed the
        // tree.
        if (!PlainPath(root, e.name, path)) return undo("\"" + e.name + "\" would pass through a symbolic link");
        if (e.folder) {
            if (!win32::CreateFolders(path.string(), &why)) return undo("\"" + e.name + "\": " + why);
            continue;
        }
        if (!win32::CreateFolders(path.parent_path().string(), &why)) return undo("\"" + e.name + "\": " + why);
        std::error_code ec;
        if (fs::is_directory(fs::symlink_status(path, ec))) return undo("\"" + e.name + "\" is a folder here");
        if (!win32::AtomicSave(path.string(), e.data, &why)) return undo("\"" + e.name + "\": " + why);
        if (e.executable && chmod(path.c_str(), 0755) != 0) {
            // The file is already on disk although its mode could not be set, so it must be in
            // `done` for undo to remove it.
            done.push_back(e.name);
            return undo("\"" + e.name + "\" cannot be made a program");
        }
        done.push_back(e.name);
        if (written) written->push_back(e.name);
    }
    return true;
}

int RemoveFiles(const std::string& root, const std::vector<std::string>& names) {
    int removed = 0;
    std::error_code ec;
    const fs::path base(root);
    for (const std::string& name : names) {
        fs::path path;
        // Names are checked again because the list comes from the caller; an unsafe one, or one
        // leading through a symbolic link, is skipped.
        if (!IsSafeName(name) || !PlainPath(root, name, path)) continue;
        if (!fs::is_regular_file(fs::symlink_status(path, ec))) continue;
        if (fs::remove(path, ec)) ++removed;
        // Climbs until `base` or the first folder that is not empty. The length test stops it when
        // the spellings differ: with root "dir/" the parent of "dir/a" is "dir", unequal to `base`
        // but shorter.
        for (fs::path up = path.parent_path(); up != base && up.string().size() > base.string().size();
             up = up.parent_path()) {
            if (!fs::is_empty(up, ec) || ec || !fs::remove(up, ec)) break;
        }
    }
    return removed;
}

} // namespace package
