#pragma once
// Per-user keys and authenticated encryption, shared by the enciphered logs and
// stored secrets.
//
// A user key is 32 random bytes kept as hexadecimal in a file of the home
// folder with mode 0600. A key file that is not a regular file owned by this
// user is refused; one readable by others is set back to 0600. No key is ever
// built into the code.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace crypto {

using Key256 = std::array<std::uint8_t, 32>;
constexpr std::size_t kGcmNonceSize = 12;
constexpr std::size_t kGcmTagSize = 16;

// Loads the user's key from `path`; with `create`, makes a new random key
// (mode 0600, written under a temporary name and linked into place, so that no
// reader sees half a key and two processes never both make one) when there is
// none. `what` names the key in error texts ("log key").
bool LoadUserKey(const std::string& path, bool create, Key256& key, std::string* error,
                 std::string_view what = "key");

// HMAC-SHA256(key, a || b).
void HmacSha256(const Key256& key, const void* a, std::size_t an, const void* b, std::size_t bn,
                std::uint8_t out[32]);

// AES-256-GCM: `cipher` receives plain.size() bytes then the 16-byte tag.
void GcmSeal(const Key256& key, const std::uint8_t nonce[kGcmNonceSize], std::string_view aad,
             std::string_view plain, std::uint8_t* cipher);
// Checks the tag and deciphers `size` bytes (tag after them); false, `plain`
// emptied, when the data or the associated data were changed.
bool GcmOpen(const Key256& key, const std::uint8_t nonce[kGcmNonceSize], std::string_view aad,
             const std::uint8_t* cipher, std::size_t size, std::string& plain);

} // namespace crypto
