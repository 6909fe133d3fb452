/*
 * Turns log entries into sealed records and back, and builds and checks the header that starts an
 * enciphered file. MakeHeader or ParseHeader must fill a FileCipher first, because SealRecord and
 * OpenRecord take the file key and the header bytes from it. The functions keep no state between
 * calls; the crypto module does the cryptography and the callers own the files. Failure comes back
 * through return values.
 */
#include "logcipher.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "crypt/crypto.h"
#include "crypt/userkey.h"

namespace qvlog::detail {

namespace {

constexpr std::uint8_t kVersion = 1;
constexpr std::uint8_t kAlgAes256Gcm = 1;
// The two labels keep the stored key id apart from the file keys made from the same user key.
// Changing either one makes existing files unreadable.
constexpr char kFileKeyLabel[] = "qvlog file key";
constexpr char kKeyIdLabel[] = "qvlog key id";

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

void KeyId(const Key& key, std::uint8_t out[kKeyIdSize]) {
    std::uint8_t mac[32];
    crypto::HmacSha256(key, kKeyIdLabel, sizeof kKeyIdLabel - 1, nullptr, 0, mac);
    std::memcpy(out, mac, kKeyIdSize);
}

// The salt is random for each new header, so one user key gives separate file keys; `salt` must
// point to kSaltSize bytes.
void DeriveFileKey(const Key& userKey, const std::uint8_t* salt, Key& out) {
    crypto::HmacSha256(userKey, kFileKeyLabel, sizeof kFileKeyLabel - 1, salt, kSaltSize, out.data());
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
        // A write may take only a part: of 100 bytes with 60 accepted, the next round offers the
        // last 40. After a failure the bytes already written stay in the file.
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool RandomBytes(void* out, size_t n) { return crypto::RandomBytes(out, n); }

bool LoadUserKey(const std::string& path, bool create, Key& key, std::string* error) {
    return crypto::LoadUserKey(path, create, key, error, "log key");
}

bool MakeHeader(const Key& userKey, FileCipher& out, std::string* error) {
    std::uint8_t* h = out.header.data();
    std::memcpy(h, kMagic, kMagicSize);
    h[8] = kVersion;
    h[9] = kAlgAes256Gcm;
    h[10] = 0;
    h[11] = 0;
    // Bytes 12 to 19 hold the key id and bytes 20 to 35 the salt, which ends the 36-byte header.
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
    // Comparing ids here lets a wrong key be named as such, before a record fails authentication.
    // `out` is filled only after the checks have passed.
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
    // An empty string means failure; it cannot be mistaken for a record, since even an empty entry
    // seals to 32 bytes.
    if (!RandomBytes(nonce, kNonceSize))
        return {};
    std::uint8_t aad[kHeaderSize + 4];
    MakeAad(fc, p, aad);
    crypto::GcmSeal(fc.fileKey, nonce, std::string_view(reinterpret_cast<const char*>(aad), sizeof aad), plain,
                    p + 4 + kNonceSize);
    return rec;
}

OpenResult OpenRecord(const FileCipher& fc, const std::uint8_t* rec, size_t avail, std::string& plain,
                      size_t& consumed, std::string* error) {
    if (avail < 4)
        return OpenResult::Incomplete;
    std::uint32_t len = static_cast<std::uint32_t>(rec[0]) | static_cast<std::uint32_t>(rec[1]) << 8 |
                        static_cast<std::uint32_t>(rec[2]) << 16 | static_cast<std::uint32_t>(rec[3]) << 24;
    // Without this limit a damaged length could pass for a record still being written, and a
    // reader would keep waiting for the rest.
    if (len > kMaxRecord) {
        SetError(error, "damaged record length");
        return OpenResult::Bad;
    }
    size_t total = kRecordOverhead + len;
    // For len 10 the record takes 42 bytes; with 41 available `consumed` stays unset and the
    // caller can retry once the file has grown.
    if (avail < total)
        return OpenResult::Incomplete;
    const std::uint8_t* nonce = rec + 4;
    std::uint8_t aad[kHeaderSize + 4];
    MakeAad(fc, rec, aad);
    if (!crypto::GcmOpen(fc.fileKey, nonce, std::string_view(reinterpret_cast<const char*>(aad), sizeof aad),
                         nonce + kNonceSize, len, plain)) {
        SetError(error, "a record fails authentication (damaged or altered)");
        return OpenResult::Bad;
    }
    consumed = total;
    return OpenResult::Ok;
}

} // namespace qvlog::detail
