#include "tshld/razcrypto.h"

#include "crypt/wincrypt.h"
#include "tshld/raztext.h"

#include <algorithm>
#include <cstdio>

namespace razcrypto_detail {

inline HRESULT LastCryptError() {
    DWORD e = crypto::LastError();
    return e ? static_cast<HRESULT>(e) : E_FAIL;
}

// Destroys a hash or key handle at scope end.
struct HashGuard {
    HCRYPTHASH h = 0;
    ~HashGuard() {
        if (h)
            CryptDestroyHash(h);
    }
};
struct KeyGuard {
    HCRYPTKEY h = 0;
    ~KeyGuard() {
        if (h)
            CryptDestroyKey(h);
    }
};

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

HRESULT RAZCrypto::Cipher(std::string_view key, std::string& data) const {
    if (!IsOpen())
        return E_FAIL;
    if (key.empty())
        return E_INVALIDARG;
    razcrypto_detail::HashGuard hash;
    if (!CryptCreateHash(provider_, CALG_MD5, 0, 0, &hash.h))
        return razcrypto_detail::LastCryptError();
    if (!CryptHashData(hash.h, reinterpret_cast<const BYTE*>(key.data()), static_cast<DWORD>(key.size()), 0))
        return razcrypto_detail::LastCryptError();
    razcrypto_detail::KeyGuard k;
    if (!CryptDeriveKey(provider_, CALG_RC4, hash.h, 40u << 16, &k.h))
        return razcrypto_detail::LastCryptError();
    DWORD length = static_cast<DWORD>(data.size());
    if (!CryptEncrypt(k.h, 0, TRUE, 0, reinterpret_cast<BYTE*>(data.data()), &length,
                      static_cast<DWORD>(data.size())))
        return razcrypto_detail::LastCryptError();
    return 0;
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
    razcrypto_detail::HashGuard hash;
    if (!CryptCreateHash(provider_, CALG_SHA1, 0, 0, &hash.h))
        return razcrypto_detail::LastCryptError();
    if (!CryptHashData(hash.h, reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size()), 0))
        return razcrypto_detail::LastCryptError();
    BYTE digest[20];
    DWORD length = sizeof digest;
    if (!CryptGetHashParam(hash.h, HP_HASHVAL, digest, &length, 0))
        return razcrypto_detail::LastCryptError();
    CString b64;
    Base64Encode(digest, length, b64);
    out = b64.str();
    return 0;
}

HRESULT RAZCrypto::DeriveKeyText(std::string_view seed, std::string& out) const {
    if (seed.empty())
        return E_INVALIDARG;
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
    {
        std::lock_guard<std::mutex> lock(keyMutex_);
        for (const M1KeyEntry& e : keyCache_)
            if (!e.key.empty() && e.seed == seed) {
                out = e.key;
                return 0;
            }
    }
    HRESULT hr = DeriveKeyText(seed, out);
    if (hr == 0) {
        std::lock_guard<std::mutex> lock(keyMutex_);
        M1KeyEntry& e = keyCache_[keyNext_++ % 8];
        e.seed = seed;
        e.key = out;
    }
    return hr;
}

RAZCrypto& RAZAppCrypto() {
    static RAZCrypto crypto;
    return crypto;
}
