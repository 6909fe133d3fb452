#pragma once
// Hashes, the RC4 stream cipher, Base64 and random bytes for our own code.
// The crypto API surface (crypt/wincrypt.h) is built on these.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace crypto {

using Md5Digest = std::array<std::uint8_t, 16>;
using Sha1Digest = std::array<std::uint8_t, 20>;
using Sha256Digest = std::array<std::uint8_t, 32>;

Md5Digest Md5(std::string_view data);
Sha1Digest Sha1(std::string_view data);
Sha256Digest Sha256(std::string_view data);

// MD5 of `text` into `digest` (`size` must be at least 16); false when the
// arguments are missing or too small. The form the utility library's callers use.
bool EncryptMD5(const char* text, std::uint8_t* digest, std::size_t size);

// Lower-case hexadecimal digits of `bytes`, two per byte.
std::string HexLower(const void* bytes, std::size_t size);
template <std::size_t N> std::string HexLower(const std::array<std::uint8_t, N>& a) {
    return HexLower(a.data(), a.size());
}

// Standard Base64 (A-Z a-z 0-9 + /, '=' padding, no line breaks).
std::string Base64Encode(std::string_view bytes);
// Decodes standard Base64; blanks and line breaks are skipped. False (with
// `out` emptied) for any other character, bad padding or a truncated group.
bool Base64Decode(std::string_view text, std::string& out);

// Applies RC4 with `key` (1 to 256 bytes) to `data` in place. Encryption and
// decryption are the same operation.
bool Rc4Apply(std::string_view key, std::uint8_t* data, std::size_t size);

// The RC4 key bytes that the crypto API's key derivation makes from a hash
// value: the first keyBits/8 bytes of the hash, followed (for keys shorter than
// 128 bits, unless `noSalt`) by (128 - keyBits)/8 salt bytes, which are zero, or
// the next bytes of the hash when `saltFromHash`. Empty when keyBits is not a
// multiple of 8 in 40..128 or the hash is too short.
std::string DeriveRc4Key(std::string_view hashValue, unsigned keyBits, bool noSalt = false,
                         bool saltFromHash = false);

// The slow salted hash passwords are kept as: PBKDF2-HMAC-SHA256 of
// `password` over the bytes of `salt`, `size` bytes. Empty when `iterations`
// is 0.
std::string PasswordHash(std::string_view password, std::string_view salt, unsigned iterations,
                         std::size_t size = 32);

// Whether `a` and `b` hold the same bytes, in a time that does not depend on
// where they differ (for comparing hashes and tokens).
bool SameBytes(std::string_view a, std::string_view b);

// Fills `buffer` with bytes from the system's random source (requests of up to
// 64 bytes from a per-thread block of them); false when it fails.
bool RandomBytes(void* buffer, std::size_t size);

} // namespace crypto
