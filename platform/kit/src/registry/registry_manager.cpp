// CXTRegistryManager over the registry of the window layer's base.
#include "kit/xtregistrymanager.h"
#include "win32/app.h"

#include <cstring>
#include <string>
#include <vector>

// Reads and writes single values below the running application's own key in the registry. Each
// operation goes through OpenSection, which builds the path from the application's names and
// checks the access mask given here, then closes the key again before it returns. No key stays
// open between calls; the base key and the mask are the only state. Reads that fail give FALSE or
// the caller's default.
CXTRegistryManager::CXTRegistryManager(HKEY hKeyBase, REGSAM samDesired) : m_hKeyBase(hKeyBase), m_samDesired(samDesired) {}

HKEY CXTRegistryManager::OpenSection(LPCSTR lpszSection, bool write) {
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pszRegistryKey || !*app->m_pszRegistryKey || !lpszSection) return nullptr;
    // The access the manager was made with decides what it may do.
    REGSAM need = write ? KEY_SET_VALUE : KEY_QUERY_VALUE;
    if ((m_samDesired & need) != need) return nullptr;
    // With registry key "Vendor", profile name "App" and section "Layout" the path is
    // Software\Vendor\App\Layout. An empty section addresses the application's key itself.
    std::string path = std::string("Software\\") + app->m_pszRegistryKey + "\\" + (app->m_pszProfileName ? app->m_pszProfileName : "");
    if (*lpszSection) path += std::string("\\") + lpszSection;
    HKEY key = nullptr;
    // Writing creates missing keys along the path; reading only opens, so a lookup leaves no empty
    // keys behind.
    LSTATUS rc = write ? RegCreateKeyEx(m_hKeyBase, path.c_str(), 0, nullptr, 0, m_samDesired, nullptr, &key, nullptr)
                       : RegOpenKeyEx(m_hKeyBase, path.c_str(), 0, m_samDesired, &key);
    return rc == ERROR_SUCCESS ? key : nullptr;
}

BOOL CXTRegistryManager::GetProfileDword(LPCSTR lpszSection, LPCSTR lpszEntry, DWORD* pValue) {
    if (!pValue) return FALSE;
    HKEY key = OpenSection(lpszSection, false);
    if (!key) return FALSE;
    DWORD type = 0, value = 0, size = sizeof(value);
    LSTATUS rc = RegQueryValueEx(key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    // An entry of another type counts as missing, and the caller's variable stays untouched.
    if (rc != ERROR_SUCCESS || type != REG_DWORD) return FALSE;
    *pValue = value;
    return TRUE;
}

BOOL CXTRegistryManager::WriteProfileDword(LPCSTR lpszSection, LPCSTR lpszEntry, DWORD dwValue) {
    HKEY key = OpenSection(lpszSection, true);
    if (!key) return FALSE;
    LSTATUS rc = RegSetValueEx(key, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof(dwValue));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

UINT CXTRegistryManager::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    DWORD v = 0;
    // A negative default comes back in unsigned form: -1 gives 4294967295, and casting it to int
    // restores it.
    return GetProfileDword(lpszSection, lpszEntry, &v) ? static_cast<UINT>(v) : static_cast<UINT>(nDefault);
}

BOOL CXTRegistryManager::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
    return WriteProfileDword(lpszSection, lpszEntry, static_cast<DWORD>(nValue));
}

CString CXTRegistryManager::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
    CString fallback(lpszDefault ? lpszDefault : "");
    HKEY key = OpenSection(lpszSection, false);
    if (!key) return fallback;
    DWORD type = 0, size = 0;
    // The first query passes no buffer and learns only type and size; the second fetches the data.
    LSTATUS rc = RegQueryValueEx(key, lpszEntry, nullptr, &type, nullptr, &size);
    if (rc != ERROR_SUCCESS || type != REG_SZ) {
        RegCloseKey(key);
        return fallback;
    }
    // The extra zero byte ends the string even if it was stored without a terminator.
    std::vector<char> buf(size + 1, 0);
    rc = RegQueryValueEx(key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? CString(buf.data()) : fallback;
}

BOOL CXTRegistryManager::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
    HKEY key = OpenSection(lpszSection, true);
    if (!key) return FALSE;
    LSTATUS rc;
    if (!lpszValue) {
        // A null value deletes the entry, while an empty string is stored as such.
        rc = RegDeleteValue(key, lpszEntry);
    } else {
        rc = RegSetValueEx(key, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                           static_cast<DWORD>(std::strlen(lpszValue) + 1));
    }
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

BOOL CXTRegistryManager::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, BYTE** ppData, UINT* pBytes) {
    if (!ppData || !pBytes) return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    HKEY key = OpenSection(lpszSection, false);
    if (!key) return FALSE;
    DWORD type = 0, size = 0;
    LSTATUS rc = RegQueryValueEx(key, lpszEntry, nullptr, &type, nullptr, &size);
    if (rc != ERROR_SUCCESS || type != REG_BINARY) {
        RegCloseKey(key);
        return FALSE;
    }
    // At least one byte is allocated, so an empty entry still gives a non-null pointer. On success
    // the caller owns the array and must release it with delete[].
    auto* data = new BYTE[size ? size : 1];
    rc = RegQueryValueEx(key, lpszEntry, nullptr, &type, data, &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) {
        delete[] data;
        return FALSE;
    }
    *ppData = data;
    *pBytes = size;
    return TRUE;
}

BOOL CXTRegistryManager::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes) {
    HKEY key = OpenSection(lpszSection, true);
    if (!key) return FALSE;
    LSTATUS rc = RegSetValueEx(key, lpszEntry, 0, REG_BINARY, pData, nBytes);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}
