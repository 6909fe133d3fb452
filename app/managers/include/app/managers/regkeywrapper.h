#pragma once
// CRegKeyWrapper: the owner of one open registry key, for copying key trees
// value by value and deleting them afterwards. Every operation reports
// success as a boolean and keeps the system's result code of its last
// registry call (GetLastErrorCode, 0 for success). The key is closed by
// Close, by a new Open and by the destructor; the object is not copied.
//
// Callers open source keys with read access (0x20019), destination keys with
// write access (0x20006) and the create flag, and delete trees with full
// access (0xF003F).
#include "win32/registry.h"

class CRegKeyWrapper {
public:
    CRegKeyWrapper() = default;
    // Opens (or with `create`, creates) the sub-key as Open does.
    CRegKeyWrapper(HKEY parent, LPCSTR subKey, REGSAM access, BOOL create = FALSE, DWORD options = 0,
                   const SECURITY_ATTRIBUTES* sa = nullptr, LPDWORD disposition = nullptr);
    virtual ~CRegKeyWrapper();
    CRegKeyWrapper(const CRegKeyWrapper&) = delete;
    CRegKeyWrapper& operator=(const CRegKeyWrapper&) = delete;

    // Closes any open key, then opens the sub-key; when that fails and
    // `create` is set, creates it. `disposition` receives
    // REG_OPENED_EXISTING_KEY (2) for an opened key, else what the creation
    // reports. Whether a key is open.
    bool Open(HKEY parent, LPCSTR subKey, REGSAM access, BOOL create = FALSE, DWORD options = 0,
              const SECURITY_ATTRIBUTES* sa = nullptr, LPDWORD disposition = nullptr);
    bool QueryValue(LPCSTR name, LPBYTE data, LPDWORD dataSize, LPDWORD type);
    bool SetValue(LPCSTR name, const BYTE* data, DWORD dataSize, DWORD type);
    bool EnumKey(DWORD index, LPSTR name, LPDWORD nameLength);
    bool EnumValue(DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD type, LPBYTE data, LPDWORD dataSize);
    // 0 when the key's information cannot be read.
    DWORD GetSubKeyCount();
    // -1 when the key's information cannot be read.
    int GetValueCount();
    // Deletes the open key (with `recurse`, its sub-keys first, deepest
    // first; a child that cannot be deleted ends it with false). True when
    // every child went; the key's own deletion only sets the result code.
    bool DeleteTree(BOOL recurse);
    void Close();

    HKEY GetKey() const { return m_hKey; }
    bool IsOpen() const { return m_bOpen != 0; }
    LONG GetLastErrorCode() const { return m_nLastError; }

private:
    HKEY m_hKey = nullptr;
    int m_bOpen = 0;
    LONG m_nLastError = 0;
};
