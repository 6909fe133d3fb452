#pragma once
// The crypto API surface: provider contexts, MD5 and SHA-1 hashes, RC4 session
// keys derived from a hash, and random bytes.
//
// Handles are identifiers from a table (never pointers): a destroyed or unknown
// handle fails with ERROR_INVALID_HANDLE. A failing call returns FALSE and sets
// the thread's last error (GetLastError).
#include "win32/types.h"
#include "win32/winerror.h"

using ALG_ID = unsigned int;
using HCRYPTPROV = ULONG_PTR;
using HCRYPTHASH = ULONG_PTR;
using HCRYPTKEY = ULONG_PTR;

// Provider types and names.
#define PROV_RSA_FULL 1
#define MS_DEF_PROV "Microsoft Base Cryptographic Provider v1.0"
#define MS_ENHANCED_PROV "Microsoft Enhanced Cryptographic Provider v1.0"
#define MS_STRONG_PROV "Microsoft Strong Cryptographic Provider"
#define MS_DEF_PROV_A MS_DEF_PROV
#define MS_ENHANCED_PROV_A MS_ENHANCED_PROV
#define MS_STRONG_PROV_A MS_STRONG_PROV

// CryptAcquireContext flags.
#define CRYPT_VERIFYCONTEXT 0xF0000000u
#define CRYPT_NEWKEYSET 0x00000008u
#define CRYPT_DELETEKEYSET 0x00000010u
#define CRYPT_MACHINE_KEYSET 0x00000020u
#define CRYPT_SILENT 0x00000040u

// Algorithms.
#define CALG_MD5 0x00008003u
#define CALG_SHA1 0x00008004u
#define CALG_SHA CALG_SHA1
#define CALG_RC4 0x00006801u

// Hash parameters.
#define HP_ALGID 0x0001u
#define HP_HASHVAL 0x0002u
#define HP_HASHSIZE 0x0004u

// CryptDeriveKey flags; the key length in bits goes in the upper 16 bits.
#define CRYPT_EXPORTABLE 0x00000001u
#define CRYPT_CREATE_SALT 0x00000004u
#define CRYPT_NO_SALT 0x00000010u

// Error codes (the general ones are in win32/winerror.h).
#ifndef NTE_BAD_UID
#define NTE_BAD_UID static_cast<HRESULT>(0x80090001u)
#define NTE_BAD_HASH static_cast<HRESULT>(0x80090002u)
#define NTE_BAD_KEY static_cast<HRESULT>(0x80090003u)
#define NTE_BAD_LEN static_cast<HRESULT>(0x80090004u)
#define NTE_BAD_DATA static_cast<HRESULT>(0x80090005u)
#define NTE_BAD_ALGID static_cast<HRESULT>(0x80090008u)
#define NTE_BAD_FLAGS static_cast<HRESULT>(0x80090009u)
#define NTE_BAD_TYPE static_cast<HRESULT>(0x8009000Au)
#define NTE_BAD_HASH_STATE static_cast<HRESULT>(0x8009000Cu)
#define NTE_BAD_PROV_TYPE static_cast<HRESULT>(0x80090014u)
#define NTE_BAD_KEYSET static_cast<HRESULT>(0x80090016u)
#define NTE_PROV_TYPE_NOT_DEF static_cast<HRESULT>(0x80090017u)
#define NTE_KEYSET_NOT_DEF static_cast<HRESULT>(0x80090019u)
#endif

// Opens a provider context. Only PROV_RSA_FULL exists (any of the names above,
// or none). No key containers are kept: CRYPT_NEWKEYSET and CRYPT_DELETEKEYSET
// fail with NTE_BAD_FLAGS; every context behaves as a verify-only context.
BOOL CryptAcquireContextA(HCRYPTPROV* phProv, LPCSTR container, LPCSTR provider, DWORD provType,
                          DWORD flags);
inline BOOL CryptAcquireContext(HCRYPTPROV* phProv, LPCSTR container, LPCSTR provider,
                                DWORD provType, DWORD flags) {
    return CryptAcquireContextA(phProv, container, provider, provType, flags);
}
// Releases the context; hashes and keys made from it stay usable until destroyed.
BOOL CryptReleaseContext(HCRYPTPROV hProv, DWORD flags);

// CALG_MD5 or CALG_SHA1; hKey and flags must be 0.
BOOL CryptCreateHash(HCRYPTPROV hProv, ALG_ID algid, HCRYPTKEY hKey, DWORD flags, HCRYPTHASH* phHash);
// Adds bytes; fails with NTE_BAD_HASH_STATE once the value was read or a key derived.
BOOL CryptHashData(HCRYPTHASH hHash, const BYTE* data, DWORD length, DWORD flags);
// HP_ALGID, HP_HASHSIZE (DWORD) or HP_HASHVAL (finishes the hash). A null `data`
// asks for the size; a buffer too small fails with ERROR_MORE_DATA; either way
// *length receives the size.
BOOL CryptGetHashParam(HCRYPTHASH hHash, DWORD param, BYTE* data, DWORD* length, DWORD flags);
BOOL CryptDestroyHash(HCRYPTHASH hHash);

// Derives a CALG_RC4 session key from the hash's value (finishing the hash).
// Key length: the upper 16 bits of `flags` (40 to 128, a multiple of 8), 40
// when 0. A key shorter than 128 bits gets (128 - bits)/8 bytes of salt after
// it: zero bytes, the hash's next bytes with CRYPT_CREATE_SALT, none with
// CRYPT_NO_SALT. The RC4 key is the key bytes followed by the salt.
BOOL CryptDeriveKey(HCRYPTPROV hProv, ALG_ID algid, HCRYPTHASH hBaseData, DWORD flags, HCRYPTKEY* phKey);
BOOL CryptDestroyKey(HCRYPTKEY hKey);

// RC4 in place over *length bytes; the stream goes on from call to call until a
// call with `final` TRUE, after which the key starts afresh. A non-zero hHash
// also receives the plain text. A null `data` only reports the length needed.
BOOL CryptEncrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL final, DWORD flags, BYTE* data, DWORD* length,
                  DWORD bufferLength);
BOOL CryptDecrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL final, DWORD flags, BYTE* data, DWORD* length);

// Random bytes from the system's random source.
BOOL CryptGenRandom(HCRYPTPROV hProv, DWORD length, BYTE* buffer);

namespace crypto {
// GetLastError(): the code of the calling thread's last failing call.
inline DWORD LastError() { return GetLastError(); }
} // namespace crypto
