#include "tshld/razcrypto.h"

#include "crypt/crypto.h"
#include "crypt/wincrypt.h"
#include "tshld/raztext.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdio>

namespace razcrypto_detail {

inline HRESULT LastCryptError() {
    DWORD e = crypto::LastError();
    return e ? static_cast<HRESULT>(e) : E_FAIL;
}

} // namespace razcrypto_detail

RAZCrypto::RAZCrypto() = default;

RAZCrypto::~RAZCrypto() {
    if (open_)
        CryptReleaseContext(provider_, 0);
}

HRESULT RAZCrypto::Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_)
        return 0;
    HCRYPTPROV prov = 0;
    if (!CryptAcquireContext(&prov, nullptr, nullptr, PROV_RSA_FULL,
                             CRYPT_VERIFYCONTEXT | CRYPT_MACHINE_KEYSET))
        return razcrypto_detail::LastCryptError();
    provider_ = prov;
    open_ = true;
    return 0;
}

bool RAZCrypto::IsOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

// RC4 under the 40-bit key the provider derives from the key text's MD5
// (the digest's first five bytes and eleven zero bytes of salt), computed
// here directly: the same bytes as the provider's hash and key objects give,
// without a handle, a lock and a table entry for each of them per message.
HRESULT RAZCrypto::Cipher(std::string_view key, std::string& data) const {
    if (!IsOpen())
        return E_FAIL;
    if (key.empty())
        return E_INVALIDARG;
    crypto::Md5Digest digest = crypto::Md5(key);
    char rc4Key[16] = {};
    std::memcpy(rc4Key, digest.data(), 5);
    const bool ok = crypto::Rc4Apply(std::string_view(rc4Key, sizeof rc4Key),
                                     reinterpret_cast<std::uint8_t*>(data.data()), data.size());
    volatile char* wipe = rc4Key;
    for (size_t i = 0; i < sizeof rc4Key; ++i)
        wipe[i] = 0;
    volatile std::uint8_t* wipeDigest = digest.data();
    for (size_t i = 0; i < digest.size(); ++i)
        wipeDigest[i] = 0;
    return ok ? 0 : E_FAIL;
}

HRESULT RAZCrypto::EncryptBytes(std::string_view key, std::string_view plain, std::string& out) const {
    if (key.empty())
        return E_INVALIDARG;
    std::string data(plain);
    data.push_back('\0');
    HRESULT hr = Cipher(key, data);
    if (hr)
        return hr;
    out = std::move(data);
    return 0;
}

HRESULT RAZCrypto::EncryptText(std::string_view key, std::string_view plain, std::string& outBase64) const {
    std::string bytes;
    HRESULT hr = EncryptBytes(key, plain, bytes);
    if (hr)
        return hr;
    CString b64;
    if (!Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), b64))
        return 14;
    outBase64 = b64.str();
    return 0;
}

HRESULT RAZCrypto::DecryptBytes(std::string_view key, std::string_view bytes, std::string& outText) const {
    if (key.empty() || bytes.empty())
        return E_INVALIDARG;
    std::string data(bytes);
    HRESULT hr = DecryptInPlace(key, data);
    if (hr)
        return hr;
    outText = std::move(data);
    return 0;
}

HRESULT RAZCrypto::DecryptInPlace(std::string_view key, std::string& data) const {
    if (key.empty() || data.empty())
        return E_INVALIDARG;
    HRESULT hr = Cipher(key, data);
    if (hr)
        return hr;
    size_t zero = data.find('\0');
    if (zero != std::string::npos)
        data.resize(zero);
    return 0;
}

HRESULT RAZCrypto::Sha1Base64(std::string_view text, std::string& out) const {
    if (!IsOpen())
        return E_FAIL;
    const crypto::Sha1Digest digest = crypto::Sha1(text);
    CString b64;
    Base64Encode(digest.data(), digest.size(), b64);
    out = b64.str();
    return 0;
}

HRESULT RAZCrypto::DeriveKeyText(std::string_view seed, std::string& out) const {
    if (seed.empty())
        return E_INVALIDARG;
    {
        std::lock_guard<std::mutex> lock(keyMutex_);
        for (const KeyEntry& e : keyCache_)
            if (!e.key.empty() && e.seed == seed) {
                out = e.key;
                return 0;
            }
    }
    HRESULT hr = ComputeKeyText(seed, out);
    if (hr == 0) {
        std::lock_guard<std::mutex> lock(keyMutex_);
        KeyEntry& e = keyCache_[keyNext_++ % kKeyCacheSize];
        e.seed = seed;
        e.key = out;
    }
    return hr;
}

HRESULT RAZCrypto::ComputeKeyText(std::string_view seed, std::string& out) const {
    std::string a;
    HRESULT hr = EncryptText(seed, seed, a);
    if (hr)
        return hr;
    std::reverse(a.begin(), a.end());
    std::string b;
    hr = EncryptText(seed, a, b);
    if (hr)
        return hr;
    std::reverse(b.begin(), b.end());
    long start = (static_cast<long>(b.size()) - 16) / 2;
    if (start < 0)
        start = 0;
    out = b.substr(static_cast<size_t>(start), 16);
    return 0;
}

HRESULT RAZCrypto::BuildM1Key(int date, int number, const RAZSecrets& secrets, std::string& out) const {
    if (!secrets.HasPassPhrases() || number < 0)
        return E_FAIL;
    const std::string& phrase = secrets.passPhrases[static_cast<size_t>(number % 32)];
    std::string seed(32 + phrase.size(), '\0');
    int n = std::snprintf(seed.data(), seed.size() + 1, "%08d-%d-%s", date, number, phrase.c_str());
    if (n < 0)
        return E_FAIL;
    seed.resize(static_cast<size_t>(std::min<int>(n, static_cast<int>(seed.size()))));
    return DeriveKeyText(seed, out);
}

RAZCrypto& RAZAppCrypto() {
    static RAZCrypto crypto;
    return crypto;
}
