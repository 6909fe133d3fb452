#pragma once
// Data protected for the user who runs the program (stored passwords): only the
// same user, with the same key file, can read it back.
//
// The key is the user's 32-byte key in "<home>/protect.key" (mode 0600, made
// on first protect; see crypt/userkey.h). A protected blob is
//
//     "SVPROT01" (8 bytes), key id (8 bytes: HMAC-SHA256(key, "protect key id")),
//     nonce (12 random bytes), ciphertext, tag (16 bytes)
//
// enciphered with AES-256-GCM under HMAC-SHA256(key, "protect data key"); the
// associated data are the first 16 bytes and the caller's optional entropy, so
// a blob is bound to both.
#include <string>
#include <string_view>

namespace crypto {

// Path of the user's protection key.
std::string ProtectKeyPath();

// Protects `plain`; false (with `error`) when no key can be read or made.
bool ProtectData(std::string_view plain, std::string& blob, std::string* error = nullptr,
                 std::string_view entropy = {});
// Reads a blob back. False with `error` when the key file is missing or not
// this user's, the blob was made with another key, or it was altered; `plain`
// is then empty.
bool UnprotectData(std::string_view blob, std::string& plain, std::string* error = nullptr,
                   std::string_view entropy = {});

} // namespace crypto
