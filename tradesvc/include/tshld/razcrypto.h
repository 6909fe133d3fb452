#pragma once
// RAZCrypto: the library's cryptographic helper on the crypto API surface.
// Keys are the MD5 hash of a key text turned into a 40-bit RC4 session key;
// every call derives its key anew. Texts are bytes in the wire's code page.
//
// Results are HRESULT-style: 0 success; E_FAIL when the helper is not open or a
// needed shared value is not configured; E_INVALIDARG for a missing or empty
// key or data; the crypto surface's error code when one of its calls fails.
#include "tshld/razsecrets.h"
#include "win32/cstring.h"

#include <mutex>
#include <string>
#include <string_view>

class RAZCrypto {
public:
    RAZCrypto();
    ~RAZCrypto();
    RAZCrypto(const RAZCrypto&) = delete;
    RAZCrypto& operator=(const RAZCrypto&) = delete;

    // Acquires the provider context (once; later calls return 0 at once).
    HRESULT Open();
    bool IsOpen() const;

    // Enciphers the text and its terminating zero byte; Base64 of the cipher bytes.
    HRESULT EncryptText(std::string_view key, std::string_view plain, std::string& outBase64) const;
    // As EncryptText, the cipher bytes themselves (text length + 1 bytes).
    HRESULT EncryptBytes(std::string_view key, std::string_view plain, std::string& out) const;
    // Deciphers `bytes`; the text is the result up to its first zero byte.
    HRESULT DecryptBytes(std::string_view key, std::string_view bytes, std::string& outText) const;
    // As DecryptBytes, in place: `data` becomes the text (unchanged on failure).
    HRESULT DecryptInPlace(std::string_view key, std::string& data) const;
    // Base64 of the SHA-1 digest of the text (28 characters).
    HRESULT Sha1Base64(std::string_view text, std::string& out) const;
    // The 16-character key derived from a seed text (the last few are kept:
    // a request's key texts come from the same seeds again and again).
    HRESULT DeriveKeyText(std::string_view seed, std::string& out) const;
    // The key of an "M1" message of date number D and second number N, from the
    // pass phrase N mod 32 of `secrets`.
    HRESULT BuildM1Key(int date, int number, const RAZSecrets& secrets, std::string& out) const;

private:
    HRESULT Cipher(std::string_view key, std::string& data) const;
    HRESULT ComputeKeyText(std::string_view seed, std::string& out) const;

    // Recently derived key texts: an "M1" key changes only with the date and
    // number, so requests and answers of the same second share it, and the
    // key of the enciphered password field comes from the same suffix each time.
    struct KeyEntry {
        std::string seed;
        std::string key;
    };
    static constexpr unsigned kKeyCacheSize = 16;
    mutable std::mutex keyMutex_;
    mutable KeyEntry keyCache_[kKeyCacheSize];
    mutable unsigned keyNext_ = 0;

    mutable std::mutex mutex_;
    unsigned long provider_ = 0;
    bool open_ = false;
};

// The application object's helper (one per process).
RAZCrypto& RAZAppCrypto();
