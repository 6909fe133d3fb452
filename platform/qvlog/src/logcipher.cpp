#include "logcipher.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nettle/gcm.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>

namespace qvlog::detail {

namespace {

constexpr std::uint8_t kVersion = 1;
constexpr std::uint8_t kAlgAes256Gcm = 1;
constexpr char kFileKeyLabel[] = "qvlog file key";
constexpr char kKeyIdLabel[] = "qvlog key id";

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

std::string Errno(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

void Hmac(const Key& key, const void* a, size_t an, const void* b, size_t bn, std::uint8_t out[32]) {
    hmac_sha256_ctx ctx;
    hmac_sha256_set_key(&ctx, key.size(), key.data());
    hmac_sha256_update(&ctx, an, static_cast<const std::uint8_t*>(a));
    if (bn)
        hmac_sha256_update(&ctx, bn, static_cast<const std::uint8_t*>(b));
    hmac_sha256_digest(&ctx, 32, out);
}

void KeyId(const Key& key, std::uint8_t out[kKeyIdSize]) {
    std::uint8_t mac[32];
    Hmac(key, kKeyIdLabel, sizeof kKeyIdLabel - 1, nullptr, 0, mac);
    std::memcpy(out, mac, kKeyIdSize);
}

void DeriveFileKey(const Key& userKey, const std::uint8_t* salt, Key& out) {
    Hmac(userKey, kFileKeyLabel, sizeof kFileKeyLabel - 1, salt, kSaltSize, out.data());
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseKeyText(const std::string& text, Key& key) {
    size_t n = text.size();
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' '))
        --n;
    if (n != key.size() * 2)
        return false;
    for (size_t i = 0; i < key.size(); ++i) {
        int hi = HexValue(text[2 * i]);
        int lo = HexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        key[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return true;
}

// 0: loaded, ENOENT: no key file, other: error (text set)
int ReadKeyFile(const std::string& path, Key& key, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        if (err != ENOENT)
            SetError(error, Errno("cannot open the log key", path, err));
        return err;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, "the log key is not a regular file: " + path);
        return EINVAL;
    }
    if (st.st_uid != ::geteuid()) {
        ::close(fd);
        SetError(error, "the log key belongs to another user: " + path);
        return EPERM;
    }
    if ((st.st_mode & 077) != 0)
        ::fchmod(fd, 0600);
    std::string text;
    char buf[256];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        text.append(buf, static_cast<size_t>(r));
        if (text.size() > 1024)
            break;
    }
    ::close(fd);
    if (!ParseKeyText(text, key)) {
        SetError(error, "the log key file is damaged: " + path);
        return EINVAL;
    }
    return 0;
}

// The associated data of a record: the file header and the record's length
// field (one buffer: GCM takes the associated data in a single call).
void MakeAad(const FileCipher& fc, const std::uint8_t* lengthField, std::uint8_t out[kHeaderSize + 4]) {
    std::memcpy(out, fc.header.data(), kHeaderSize);
    std::memcpy(out + kHeaderSize, lengthField, 4);
}

} // namespace

bool WriteAll(int fd, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool RandomBytes(void* out, size_t n) {
    auto* p = static_cast<std::uint8_t*>(out);
    while (n > 0) {
        ssize_t r = ::getrandom(p, n, 0);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

bool LoadUserKey(const std::string& path, bool create, Key& key, std::string* error) {
    int rc = ReadKeyFile(path, key, error);
    if (rc == 0)
        return true;
    if (rc != ENOENT)
        return false;
    if (!create) {
        SetError(error, "there is no log key for this user: " + path);
        return false;
    }
    Key fresh;
    if (!RandomBytes(fresh.data(), fresh.size())) {
        SetError(error, "no random bytes for a new log key");
        return false;
    }
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : fresh) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    text += '\n';
    // Written under a temporary name and linked into place, so that a reader
    // never sees half a key and two processes never both make one.
    std::string tmp = path + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        SetError(error, Errno("cannot create the log key", path, errno));
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (ok && ::link(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    ::unlink(tmp.c_str());
    if (!ok) {
        if (err == EEXIST)
            return ReadKeyFile(path, key, error) == 0;
        SetError(error, Errno("cannot create the log key", path, err));
        return false;
    }
    key = fresh;
    return true;
}

bool MakeHeader(const Key& userKey, FileCipher& out, std::string* error) {
    std::uint8_t* h = out.header.data();
    std::memcpy(h, kMagic, kMagicSize);
    h[8] = kVersion;
    h[9] = kAlgAes256Gcm;
    h[10] = 0;
    h[11] = 0;
    KeyId(userKey, h + 12);
    if (!RandomBytes(h + 12 + kKeyIdSize, kSaltSize)) {
        SetError(error, "no random bytes for a log file header");
        return false;
    }
    DeriveFileKey(userKey, h + 12 + kKeyIdSize, out.fileKey);
    return true;
}

bool ParseHeader(const std::uint8_t* bytes, size_t n, const Key& userKey, FileCipher& out,
                 std::string* error) {
    if (n < kHeaderSize || std::memcmp(bytes, kMagic, kMagicSize) != 0) {
        SetError(error, "not an enciphered log");
        return false;
    }
    if (bytes[8] != kVersion || bytes[9] != kAlgAes256Gcm) {
        SetError(error, "unknown enciphered log version " + std::to_string(bytes[8]) + "." +
                            std::to_string(bytes[9]));
        return false;
    }
    std::uint8_t id[kKeyIdSize];
    KeyId(userKey, id);
    if (std::memcmp(id, bytes + 12, kKeyIdSize) != 0) {
        SetError(error, "the log was written with another key");
        return false;
    }
    std::memcpy(out.header.data(), bytes, kHeaderSize);
    DeriveFileKey(userKey, bytes + 12 + kKeyIdSize, out.fileKey);
    return true;
}

std::string SealRecord(const FileCipher& fc, std::string_view plain) {
    std::uint32_t len = static_cast<std::uint32_t>(plain.size());
    std::string rec(kRecordOverhead + plain.size(), '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(rec.data());
    p[0] = static_cast<std::uint8_t>(len);
    p[1] = static_cast<std::uint8_t>(len >> 8);
    p[2] = static_cast<std::uint8_t>(len >> 16);
    p[3] = static_cast<std::uint8_t>(len >> 24);
    std::uint8_t* nonce = p + 4;
    if (!RandomBytes(nonce, kNonceSize))
        return {};
    gcm_aes256_ctx ctx;
    gcm_aes256_set_key(&ctx, fc.fileKey.data());
    gcm_aes256_set_iv(&ctx, kNonceSize, nonce);
    std::uint8_t aad[kHeaderSize + 4];
    MakeAad(fc, p, aad);
    gcm_aes256_update(&ctx, sizeof aad, aad);
    gcm_aes256_encrypt(&ctx, plain.size(), p + 4 + kNonceSize,
                       reinterpret_cast<const std::uint8_t*>(plain.data()));
    gcm_aes256_digest(&ctx, kTagSize, p + 4 + kNonceSize + plain.size());
    return rec;
}

OpenResult OpenRecord(const FileCipher& fc, const std::uint8_t* rec, size_t avail, std::string& plain,
                      size_t& consumed, std::string* error) {
    if (avail < 4)
        return OpenResult::Incomplete;
    std::uint32_t len = static_cast<std::uint32_t>(rec[0]) | static_cast<std::uint32_t>(rec[1]) << 8 |
                        static_cast<std::uint32_t>(rec[2]) << 16 | static_cast<std::uint32_t>(rec[3]) << 24;
    if (len > kMaxRecord) {
        SetError(error, "damaged record length");
        return OpenResult::Bad;
    }
    size_t total = kRecordOverhead + len;
    if (avail < total)
        return OpenResult::Incomplete;
    const std::uint8_t* nonce = rec + 4;
    const std::uint8_t* cipher = nonce + kNonceSize;
    const std::uint8_t* tag = cipher + len;
    plain.assign(len, '\0');
    gcm_aes256_ctx ctx;
    gcm_aes256_set_key(&ctx, fc.fileKey.data());
    gcm_aes256_set_iv(&ctx, kNonceSize, nonce);
    std::uint8_t aad[kHeaderSize + 4];
    MakeAad(fc, rec, aad);
    gcm_aes256_update(&ctx, sizeof aad, aad);
    gcm_aes256_decrypt(&ctx, len, reinterpret_cast<std::uint8_t*>(plain.data()), cipher);
    std::uint8_t want[kTagSize];
    gcm_aes256_digest(&ctx, kTagSize, want);
    if (!memeql_sec(want, tag, kTagSize)) {
        plain.clear();
        SetError(error, "a record fails authentication (damaged or altered)");
        return OpenResult::Bad;
    }
    consumed = total;
    return OpenResult::Ok;
}

} // namespace qvlog::detail
