/*
 * Seals and opens messages bound to a login as hexadecimal text, and signs web trade values.
 * Sealing and opening derive the same data key from the session key and pass the login ID as
 * associated data, so both must match byte for byte. Signing uses the same two steps, first a key
 * from the secret and then its use, but under a label of its own, so its keys stay apart from the
 * sealing keys.
 */
#include "crypt/websession.h"
#include "crypt/crypto.h"
#include "crypt/userkey.h"

#include <cstdint>
#include <cstring>

namespace crypto {

namespace {

constexpr char kMagic[] = "W1";
constexpr char kKeyLabel[] = "web session key";

// The secret enters as the HMAC message, not as its key, so a session key of any length becomes a
// 32-byte key. Both sides must use the same label.
Key256 SessionDataKey(std::string_view sessionKey) {
    const Key256 zero{};
    Key256 key{};
    HmacSha256(zero, kKeyLabel, sizeof kKeyLabel - 1, sessionKey.data(), sessionKey.size(), key.data());
    return key;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes digits of both cases, though sealing writes lower case. An odd number of digits is
// refused; empty input succeeds with empty output.
bool FromHex(std::string_view hex, std::string& out) {
    out.clear();
    if (hex.size() % 2 != 0) return false;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexValue(hex[i]), lo = HexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

} // namespace

bool SealWebSession(std::string_view sessionKey, std::string_view loginId, std::string_view plain,
                    std::string& sealed) {
    sealed.clear();
    if (sessionKey.empty()) return false;
    // For 5 bytes of plain text this is 12 + 5 + 16 = 33 bytes, which become 66 digits and, with
    // the prefix, 68 characters.
    std::string raw(kGcmNonceSize + plain.size() + kGcmTagSize, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(raw.data());
    if (!RandomBytes(bytes, kGcmNonceSize)) return false;
    GcmSeal(SessionDataKey(sessionKey), bytes, loginId, plain, bytes + kGcmNonceSize);
    sealed = std::string(kMagic) + HexLower(raw.data(), raw.size());
    return true;
}

bool OpenWebSession(std::string_view sessionKey, std::string_view loginId, std::string_view sealed,
                    std::string& plain) {
    plain.clear();
    // The array's terminating NUL is not part of the prefix.
    const std::size_t magic = sizeof kMagic - 1;
    if (sessionKey.empty() || sealed.size() < magic || sealed.substr(0, magic) != kMagic) return false;
    std::string raw;
    // At least 28 bytes, the size for an empty text; this also keeps the subtraction below from
    // wrapping round.
    if (!FromHex(sealed.substr(magic), raw) || raw.size() < kGcmNonceSize + kGcmTagSize) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(raw.data());
    return GcmOpen(SessionDataKey(sessionKey), bytes, loginId, bytes + kGcmNonceSize,
                   raw.size() - kGcmNonceSize - kGcmTagSize, plain);
}

} // namespace crypto

namespace crypto {

std::string WebTradeSignature(std::string_view token, std::string_view loginId, std::string_view paramB,
                              std::string_view stamp) {
    static constexpr char kLabel[] = "web trade key";
    const Key256 zero{};
    Key256 key{};
    HmacSha256(zero, kLabel, sizeof kLabel - 1, token.data(), token.size(), key.data());
    std::string message;
    message.reserve(loginId.size() + paramB.size() + stamp.size() + 3);
    // The newline after each value keeps neighbours apart: "ab", "c" and "a", "bc" give different
    // messages. The receiver must build exactly the same bytes, including the last newline.
    message.append(loginId).append("\n").append(paramB).append("\n").append(stamp).append("\n");
    std::uint8_t mac[32];
    HmacSha256(key, message.data(), message.size(), nullptr, 0, mac);
    return HexLower(mac, sizeof mac);
}

} // namespace crypto
