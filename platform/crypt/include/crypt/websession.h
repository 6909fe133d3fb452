#pragma once
// Sealed web-login data: what the program posts to a broker's web page in
// the name of a logged-in customer, readable only by the broker that issued
// the login's session key (the "AuthKey" of its login answer).
//
// The sealed text is "W1" followed by the hexadecimal digits of
//
//     nonce (12 random bytes), ciphertext, tag (16 bytes)
//
// enciphered with AES-256-GCM under HMAC-SHA256(zero key, "web session key" ||
// session key); the associated data are the customer's login ID, so sealed
// data of one login cannot be replayed under another.
#include <string>
#include <string_view>

namespace crypto {

// False (and `sealed` empty) for an empty session key or when no random
// nonce can be had.
bool SealWebSession(std::string_view sessionKey, std::string_view loginId, std::string_view plain,
                    std::string& sealed);
// False (and `plain` empty) when the text is not sealed data, was made with
// another key or login ID, or was altered.
bool OpenWebSession(std::string_view sessionKey, std::string_view loginId, std::string_view sealed,
                    std::string& plain);

// The signature of the values a web trade page receives: 64 lower-case
// hexadecimal digits of HMAC-SHA256 under HMAC-SHA256(zero key, "web trade
// key" || web-trade token) of "<login ID>\n<launch value b>\n<time
// stamp>\n". The token itself never travels with the values.
std::string WebTradeSignature(std::string_view token, std::string_view loginId, std::string_view paramB,
                              std::string_view stamp);

} // namespace crypto
