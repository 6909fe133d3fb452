/*
 * Implements a small part of the Windows CryptoAPI on top of nettle: MD5 and SHA-1 hashes, RC4
 * keys derived from a hash, and random bytes. Handles are numbers looked up in one process-wide
 * table that holds providers, hashes and keys together. The usual path is to acquire a provider,
 * create a hash, feed it, then read its value or derive a key from it, and run data through that
 * key. Reading the value or deriving a key closes the hash to further data. Hashes and keys each
 * carry their own mutex, and no code here holds two of these mutexes at once.
 */
#include "crypt/wincrypt.h"
#include "crypt/crypto.h"
#include "rc4_key.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>
#include <nettle/sha1.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>

namespace {

BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}
BOOL Fail(HRESULT code) { return Fail(static_cast<DWORD>(code)); }
// The separate overloads give each type of error constant an exact match; with fewer of them a
// long argument could convert equally well to either remaining type and the call would be
// ambiguous.
BOOL Fail(long code) { return Fail(static_cast<DWORD>(code)); }

struct Provider {
    bool enhanced = false;  // default key length 128 instead of 40
};

struct Hash {
    std::mutex mutex;
    ALG_ID algid = 0;
    // Once set, value holds the digest and no more data may be added.
    bool finished = false;
    std::string value;
    md5_ctx md5;
    sha1_ctx sha1;

    DWORD Size() const { return algid == CALG_MD5 ? MD5_DIGEST_SIZE : SHA1_DIGEST_SIZE; }
    void Update(const BYTE* data, size_t n) {
        if (algid == CALG_MD5) md5_update(&md5, n, data);
        else sha1_update(&sha1, n, data);
    }
    // The digest is computed once and kept, because nettle's digest functions reset the context: a
    // second call on it would give the digest of an empty message. Callers hold the mutex.
    const std::string& Finish() {
        if (!finished) {
            value.resize(Size());
            auto* out = reinterpret_cast<uint8_t*>(value.data());
            if (algid == CALG_MD5) md5_digest(&md5, value.size(), out);
            else sha1_digest(&sha1, value.size(), out);
            finished = true;
        }
        return value;
    }
};

struct Key {
    std::mutex mutex;
    std::string rc4Key;
    arcfour_ctx state;
    bool spent = false;  // a final call ended the stream: start anew before the next use
    // Rebuilds the cipher state from rc4Key, so the keystream starts again at its first byte. A
    // new key needs this call before its first use.
    void Reset() {
        crypto::detail::Rc4SetKey(&state, rc4Key.size(), reinterpret_cast<const uint8_t*>(rc4Key.data()));
        spent = false;
    }
    ~Key() {
        // Do not leave key bytes behind in freed memory.
        volatile char* p = rc4Key.data();
        for (size_t i = 0; i < rc4Key.size(); ++i) p[i] = 0;
        std::memset(&state, 0, sizeof state);
    }
};

using Object = std::variant<std::shared_ptr<Provider>, std::shared_ptr<Hash>, std::shared_ptr<Key>>;

// Ids count up from 0x1000 and are not reused after removal, so a stale handle does not reach a
// newer object. Zero stays free to mean "no handle".
class Table {
public:
    ULONG_PTR Add(Object o) {
        std::lock_guard lock(mutex_);
        ULONG_PTR id = next_++;
        objects_.emplace(id, std::move(o));
        return id;
    }
    // Returns a shared reference, so an object in use by one call outlives a destroy of its handle
    // on another thread. An id of a different kind of object gives null, just like an unknown id.
    template <class T> std::shared_ptr<T> Get(ULONG_PTR id) {
        std::lock_guard lock(mutex_);
        auto it = objects_.find(id);
        if (it == objects_.end()) return nullptr;
        auto* p = std::get_if<std::shared_ptr<T>>(&it->second);
        return p ? *p : nullptr;
    }
    template <class T> bool Remove(ULONG_PTR id) {
        // Declared before the lock, so it is destroyed after the lock is released, and the
        // object's destructor does not run while other threads wait for the table.
        Object doomed;  // released outside the lock
        std::lock_guard lock(mutex_);
        auto it = objects_.find(id);
        if (it == objects_.end() || !std::holds_alternative<std::shared_ptr<T>>(it->second)) return false;
        doomed = std::move(it->second);
        objects_.erase(it);
        return true;
    }
private:
    std::mutex mutex_;
    std::unordered_map<ULONG_PTR, Object> objects_;
    ULONG_PTR next_ = 0x1000;
};

Table& Objects() {
    static Table* table = new Table;  // lives for the whole process
    return *table;
}

} // namespace

BOOL CryptAcquireContextA(HCRYPTPROV* phProv, LPCSTR container, LPCSTR provider, DWORD provType,
                          DWORD flags) {
    if (!phProv) return Fail(ERROR_INVALID_PARAMETER);
    *phProv = 0;
    if (provType != PROV_RSA_FULL) return Fail(NTE_BAD_PROV_TYPE);
    const DWORD known = CRYPT_VERIFYCONTEXT | CRYPT_MACHINE_KEYSET | CRYPT_SILENT | CRYPT_NEWKEYSET |
                        CRYPT_DELETEKEYSET;
    if (flags & ~known) return Fail(NTE_BAD_FLAGS);
    if (flags & (CRYPT_NEWKEYSET | CRYPT_DELETEKEYSET)) return Fail(NTE_BAD_FLAGS);
    auto p = std::make_shared<Provider>();
    // A null or empty provider name keeps the default, which is 40-bit keys. The container name is
    // ignored.
    if (provider && *provider) {
        if (std::strcmp(provider, MS_DEF_PROV) == 0) p->enhanced = false;
        else if (std::strcmp(provider, MS_ENHANCED_PROV) == 0 || std::strcmp(provider, MS_STRONG_PROV) == 0)
            p->enhanced = true;
        else return Fail(NTE_KEYSET_NOT_DEF);
    }
    (void)container;
    *phProv = Objects().Add(std::move(p));
    return TRUE;
}

BOOL CryptReleaseContext(HCRYPTPROV hProv, DWORD flags) {
    if (flags != 0) return Fail(NTE_BAD_FLAGS);
    // Hashes and keys keep no reference to their provider, so those already made go on working
    // after it is released.
    if (!Objects().Remove<Provider>(hProv)) return Fail(ERROR_INVALID_HANDLE);
    return TRUE;
}

BOOL CryptCreateHash(HCRYPTPROV hProv, ALG_ID algid, HCRYPTKEY hKey, DWORD flags, HCRYPTHASH* phHash) {
    if (!phHash) return Fail(ERROR_INVALID_PARAMETER);
    *phHash = 0;
    if (!Objects().Get<Provider>(hProv)) return Fail(ERROR_INVALID_HANDLE);
    if (flags != 0) return Fail(NTE_BAD_FLAGS);
    if (hKey != 0) return Fail(NTE_BAD_KEY);
    if (algid != CALG_MD5 && algid != CALG_SHA1) return Fail(NTE_BAD_ALGID);
    auto h = std::make_shared<Hash>();
    h->algid = algid;
    if (algid == CALG_MD5) md5_init(&h->md5);
    else sha1_init(&h->sha1);
    *phHash = Objects().Add(std::move(h));
    return TRUE;
}

BOOL CryptHashData(HCRYPTHASH hHash, const BYTE* data, DWORD length, DWORD flags) {
    auto h = Objects().Get<Hash>(hHash);
    if (!h) return Fail(ERROR_INVALID_HANDLE);
    if (flags != 0) return Fail(NTE_BAD_FLAGS);
    if (!data && length) return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(h->mutex);
    if (h->finished) return Fail(NTE_BAD_HASH_STATE);
    // Empty input is accepted and changes nothing, even with a null pointer.
    if (length) h->Update(data, length);
    return TRUE;
}

BOOL CryptGetHashParam(HCRYPTHASH hHash, DWORD param, BYTE* data, DWORD* length, DWORD flags) {
    auto h = Objects().Get<Hash>(hHash);
    if (!h) return Fail(ERROR_INVALID_HANDLE);
    if (!length) return Fail(ERROR_INVALID_PARAMETER);
    if (flags != 0) return Fail(NTE_BAD_FLAGS);
    std::lock_guard lock(h->mutex);
    std::string value;
    switch (param) {
    case HP_ALGID:
    case HP_HASHSIZE: {
        // Both parameters are returned as a DWORD; the size is 16 for MD5 and 20 for SHA-1.
        DWORD v = param == HP_ALGID ? h->algid : h->Size();
        value.assign(reinterpret_cast<const char*>(&v), sizeof v);
        break;
    }
    case HP_HASHVAL:
        if (!data) {  // a size query does not finish the hash
            *length = h->Size();
            return TRUE;
        }
        // This finishes the hash even if the buffer then proves too small. With SHA-1 and a
        // 16-byte buffer the call fails with ERROR_MORE_DATA and sets the length to 20; a second
        // call with 20 bytes gets the stored digest.
        value = h->Finish();
        break;
    default:
        return Fail(NTE_BAD_TYPE);
    }
    DWORD need = static_cast<DWORD>(value.size());
    if (!data) {
        *length = need;
        return TRUE;
    }
    if (*length < need) {
        *length = need;
        return Fail(ERROR_MORE_DATA);
    }
    std::memcpy(data, value.data(), need);
    *length = need;
    return TRUE;
}

BOOL CryptDestroyHash(HCRYPTHASH hHash) {
    if (!Objects().Remove<Hash>(hHash)) return Fail(ERROR_INVALID_HANDLE);
    return TRUE;
}

BOOL CryptDeriveKey(HCRYPTPROV hProv, ALG_ID algid, HCRYPTHASH hBaseData, DWORD flags, HCRYPTKEY* phKey) {
    if (!phKey) return Fail(ERROR_INVALID_PARAMETER);
    *phKey = 0;
    auto prov = Objects().Get<Provider>(hProv);
    if (!prov) return Fail(ERROR_INVALID_HANDLE);
    auto h = Objects().Get<Hash>(hBaseData);
    if (!h) return Fail(ERROR_INVALID_HANDLE);
    if (algid != CALG_RC4) return Fail(NTE_BAD_ALGID);
    const DWORD lowFlags = flags & 0xffff;
    if (lowFlags & ~(CRYPT_EXPORTABLE | CRYPT_CREATE_SALT | CRYPT_NO_SALT)) return Fail(NTE_BAD_FLAGS);
    // The upper 16 bits of the flags carry the key length: 0x00800000 gives 128, and zero there
    // picks the provider's default. A length of 44 is refused because it is not whole bytes.
    unsigned bits = flags >> 16;
    if (bits == 0) bits = prov->enhanced ? 128 : 40;
    if (bits < 40 || bits > 128 || bits % 8 != 0) return Fail(NTE_BAD_FLAGS);
    std::string value;
    {
        std::lock_guard lock(h->mutex);
        // Because the digest is kept, several keys can be derived from the same hash.
        value = h->Finish();
    }
    auto k = std::make_shared<Key>();
    k->rc4Key = crypto::DeriveRc4Key(value, bits, (lowFlags & CRYPT_NO_SALT) != 0,
                                     (lowFlags & CRYPT_CREATE_SALT) != 0);
    if (k->rc4Key.empty()) return Fail(NTE_BAD_LEN);
    k->Reset();
    *phKey = Objects().Add(std::move(k));
    return TRUE;
}

BOOL CryptDestroyKey(HCRYPTKEY hKey) {
    if (!Objects().Remove<Key>(hKey)) return Fail(ERROR_INVALID_HANDLE);
    return TRUE;
}

namespace {
BOOL Rc4Call(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL final, DWORD flags, BYTE* data, DWORD* length,
             bool encrypt) {
    auto k = Objects().Get<Key>(hKey);
    if (!k) return Fail(ERROR_INVALID_HANDLE);
    if (!length) return Fail(ERROR_INVALID_PARAMETER);
    if (flags != 0) return Fail(NTE_BAD_FLAGS);
    std::shared_ptr<Hash> h;
    if (hHash) {
        h = Objects().Get<Hash>(hHash);
        if (!h) return Fail(ERROR_INVALID_HANDLE);
    }
    // A size query leaves the length, the keystream and the hash untouched, even when final is
    // set.
    if (!data) return TRUE;  // RC4 needs no room beyond the data itself
    if (h) {
        std::lock_guard lock(h->mutex);
        if (h->finished) return Fail(NTE_BAD_HASH_STATE);
        // The hash covers the plaintext. The cipher works in place, so encryption must hash before
        // the data is overwritten, and decryption after it is restored.
        if (encrypt) h->Update(data, *length);
    }
    {
        std::lock_guard lock(k->mutex);
        // The key schedule is redone only when the key is used again after a
        // final call (most keys are used for one message and destroyed).
        if (k->spent) k->Reset();
        // Without final the keystream carries on between calls: two calls of 10 bytes give the
        // same result as one of 20.
        arcfour_crypt(&k->state, *length, data, data);
        if (final) k->spent = true;
    }
    if (h && !encrypt) {
        std::lock_guard lock(h->mutex);
        h->Update(data, *length);
    }
    return TRUE;
}
} // namespace

BOOL CryptEncrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL final, DWORD flags, BYTE* data, DWORD* length,
                  DWORD bufferLength) {
    // RC4 output is as long as its input, so the buffer needs to hold just the data: 100 bytes
    // with a buffer of 64 are refused before anything is changed.
    if (data && length && bufferLength < *length) return Fail(ERROR_MORE_DATA);
    return Rc4Call(hKey, hHash, final, flags, data, length, true);
}

BOOL CryptDecrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL final, DWORD flags, BYTE* data, DWORD* length) {
    return Rc4Call(hKey, hHash, final, flags, data, length, false);
}

BOOL CryptGenRandom(HCRYPTPROV hProv, DWORD length, BYTE* buffer) {
    if (!Objects().Get<Provider>(hProv)) return Fail(ERROR_INVALID_HANDLE);
    // A null buffer is accepted when the length is zero.
    if (!buffer && length) return Fail(ERROR_INVALID_PARAMETER);
    if (!crypto::RandomBytes(buffer, length)) return Fail(NTE_BAD_DATA);
    return TRUE;
}
