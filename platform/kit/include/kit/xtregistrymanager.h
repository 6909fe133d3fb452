#pragma once
// CXTRegistryManager: values of the application's registry key
// (Software\<registry key>\<profile name>\<section> under the root given,
// HKEY_CURRENT_USER by default), opened with the access given: a manager
// made for reading cannot write, one made for writing cannot read.
#include "win32/cstring.h"
#include "win32/registry.h"

class CXTRegistryManager {
public:
    explicit CXTRegistryManager(HKEY hKeyBase = HKEY_CURRENT_USER, REGSAM samDesired = KEY_READ | KEY_WRITE);
    virtual ~CXTRegistryManager() = default;

    BOOL GetProfileDword(LPCSTR lpszSection, LPCSTR lpszEntry, DWORD* pValue);
    BOOL WriteProfileDword(LPCSTR lpszSection, LPCSTR lpszEntry, DWORD dwValue);
    BOOL WriteProfileDword(LPCSTR lpszSection, LPCSTR lpszEntry, DWORD* pValue) {
        return pValue ? WriteProfileDword(lpszSection, lpszEntry, *pValue) : FALSE;
    }
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    // The data is allocated with new[]; the caller deletes it.
    BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, BYTE** ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes);

protected:
    // The section's key (created when writing), or null.
    HKEY OpenSection(LPCSTR lpszSection, bool write);

    HKEY m_hKeyBase;
    REGSAM m_samDesired;
};
