/*
 * Keeps the user's key file and wraps nettle's HMAC-SHA256 and AES-256-GCM for its callers.
 * LoadUserKey tries to read the file first and makes a key only when there is none, so a damaged
 * or foreign file is reported and never replaced. A new key goes from random bytes to a temporary
 * file and then by link to its final name. The cipher functions keep nothing between calls;
 * choosing a fresh nonce for each message is up to the caller.
 */
#include "crypt/userkey.h"
#include "crypt/crypto.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nettle/gcm.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>

namespace crypto {

namespace {

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

std::string Errno(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

// write may take only part of the data or be interrupted by a signal, so it goes on until
// everything is written or a real error occurs.
bool WriteAll(int fd, const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Wants exactly 64 hexadecimal digits of either case. Line ends and spaces after them are ignored,
// which lets the newline that LoadUserKey writes pass; anything before them is refused.
bool ParseKeyText(const std::string& text, Key256& key) {
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' '))
        --n;
    if (n != key.size() * 2)
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        int hi = HexValue(text[2 * i]);
        int lo = HexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        key[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return true;
}

// 0: loaded, ENOENT: no key file, other: error (text set)
int ReadKeyFile(const std::string& path, Key256& key, std::string* error, const std::string& what) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path. The checks below use the
    // open descriptor, so they apply to the very file that is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because building the error text may change errno.
        int err = errno;
        if (err != ENOENT)
            SetError(error, Errno("cannot open the " + what, path, err));
        return err;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, "the " + what + " is not a regular file: " + path);
        return EINVAL;
    }
    if (st.st_uid != ::geteuid()) {
        ::close(fd);
        SetError(error, "the " + what + " belongs to another user: " + path);
        return EPERM;
    }
    // 077 covers all group and other bits: mode 0644 leaves 044 and is set back to 0600.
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
        text.append(buf, static_cast<std::size_t>(r));
        // A key needs only 64 digits, so a large file is not read to its end; with 256-byte reads
        // at most 1280 bytes are gathered.
        if (text.size() > 1024)
            break;
    }
    ::close(fd);
    if (!ParseKeyText(text, key)) {
        SetError(error, "the " + what + " file is damaged: " + path);
        return EINVAL;
    }
    return 0;
}

} // namespace

bool LoadUserKey(const std::string& path, bool create, Key256& key, std::string* error, std::string_view whatView) {
    const std::string what(whatView);
    int rc = ReadKeyFile(path, key, error, what);
    if (rc == 0)
        return true;
    // Any result but ENOENT has already set its error text, and a file that exists must not be
    // replaced.
    if (rc != ENOENT)
        return false;
    if (!create) {
        SetError(error, "there is no " + what + " for this user: " + path);
        return false;
    }
    Key256 fresh;
    if (!RandomBytes(fresh.data(), fresh.size())) {
        SetError(error, "no random bytes for a new " + what);
        return false;
    }
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : fresh) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    text += '\n';
    // The temporary file lies in the same folder because link cannot cross file systems.
    std::string tmp = path + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        SetError(error, Errno("cannot create the " + what, path, errno));
        return false;
    }
    // Flushed to disk before it gets its final name, so that a crash should not leave that name on
    // an incomplete key.
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    // Taken before close and unlink, which may overwrite errno.
    int err = errno;
    ::close(fd);
    // link fails when the name exists, whereas rename would replace a key that another process has
    // just made and may already have used.
    if (ok && ::link(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    ::unlink(tmp.c_str());
    if (!ok) {
        // Another process was first: its key is loaded and `fresh` is dropped, so both work with
        // the same key.
        if (err == EEXIST)
            return ReadKeyFile(path, key, error, what) == 0;
        SetError(error, Errno("cannot create the " + what, path, err));
        return false;
    }
    key = fresh;
    return true;
}

// The two parts are hashed as one run with no separator, so "ab" + "c" equals "a" + "bc"; callers
// must keep them apart themselves. `b` may be null when `bn` is 0.
void HmacSha256(const Key256& key, const void* a, std::size_t an, const void* b, std::size_t bn,
                std::uint8_t out[32]) {
    hmac_sha256_ctx ctx;
    hmac_sha256_set_key(&ctx, key.size(), key.data());
    hmac_sha256_update(&ctx, an, static_cast<const std::uint8_t*>(a));
    if (bn)
        hmac_sha256_update(&ctx, bn, static_cast<const std::uint8_t*>(b));
    hmac_sha256_digest(&ctx, 32, out);
}

// `cipher` needs room for plain.size() + 16 bytes. The same nonce must not be used twice with one
// key, as GCM then loses both secrecy and authenticity. Key, nonce, associated data, text and tag
// must be handled in this order.
void GcmSeal(const Key256& key, const std::uint8_t nonce[kGcmNonceSize], std::string_view aad,
             std::string_view plain, std::uint8_t* cipher) {
    gcm_aes256_ctx ctx;
    gcm_aes256_set_key(&ctx, key.data());
    gcm_aes256_set_iv(&ctx, kGcmNonceSize, nonce);
    // GCM takes the associated data in one call.
    gcm_aes256_update(&ctx, aad.size(), reinterpret_cast<const std::uint8_t*>(aad.data()));
    gcm_aes256_encrypt(&ctx, plain.size(), cipher, reinterpret_cast<const std::uint8_t*>(plain.data()));
    gcm_aes256_digest(&ctx, kGcmTagSize, cipher + plain.size());
}

bool GcmOpen(const Key256& key, const std::uint8_t nonce[kGcmNonceSize], std::string_view aad,
             const std::uint8_t* cipher, std::size_t size, std::string& plain) {
    plain.assign(size, '\0');
    gcm_aes256_ctx ctx;
    gcm_aes256_set_key(&ctx, key.data());
    gcm_aes256_set_iv(&ctx, kGcmNonceSize, nonce);
    gcm_aes256_update(&ctx, aad.size(), reinterpret_cast<const std::uint8_t*>(aad.data()));
    // The text is deciphered before the tag can be compared, so `plain` holds unverified bytes
    // until the check below and is cleared when that fails.
    gcm_aes256_decrypt(&ctx, size, reinterpret_cast<std::uint8_t*>(plain.data()), cipher);
    std::uint8_t want[kGcmTagSize];
    gcm_aes256_digest(&ctx, kGcmTagSize, want);
    // memeql_sec takes the same time wherever the tags differ, so timing does not help in guessing
    // a tag.
    if (!memeql_sec(want, cipher + size, kGcmTagSize)) {
        plain.clear();
        return false;
    }
    return true;
}

} // namespace crypto
