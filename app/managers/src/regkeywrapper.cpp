// The owner of one open registry key (see the header).
#include "app/managers/regkeywrapper.h"

CRegKeyWrapper::CRegKeyWrapper(HKEY parent, LPCSTR subKey, REGSAM access, BOOL create, DWORD options,
                               const SECURITY_ATTRIBUTES* sa, LPDWORD disposition) {
    Open(parent, subKey, access, create, options, sa, disposition);
}

CRegKeyWrapper::~CRegKeyWrapper() { Close(); }

bool CRegKeyWrapper::Open(HKEY parent, LPCSTR subKey, REGSAM access, BOOL create, DWORD options,
                          const SECURITY_ATTRIBUTES* sa, LPDWORD disposition) {
    Close();
    HKEY key = nullptr;
    m_nLastError = ::RegOpenKeyEx(parent, subKey, 0, access, &key);
    if (m_nLastError == ERROR_SUCCESS) {
        if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
    } else if (create) {
        DWORD made = 0;
        m_nLastError = ::RegCreateKeyEx(parent, subKey, 0, nullptr, options, access, sa, &key, &made);
        if (m_nLastError == ERROR_SUCCESS && disposition) *disposition = made;
    }
    if (m_nLastError != ERROR_SUCCESS) return false;
    m_hKey = key;
    m_bOpen = 1;
    return true;
}

bool CRegKeyWrapper::QueryValue(LPCSTR name, LPBYTE data, LPDWORD dataSize, LPDWORD type) {
    if (!m_bOpen) return false;
    m_nLastError = ::RegQueryValueEx(m_hKey, name, nullptr, type, data, dataSize);
    return m_nLastError == ERROR_SUCCESS;
}

bool CRegKeyWrapper::SetValue(LPCSTR name, const BYTE* data, DWORD dataSize, DWORD type) {
    if (!m_bOpen) return false;
    m_nLastError = ::RegSetValueEx(m_hKey, name, 0, type, data, dataSize);
    return m_nLastError == ERROR_SUCCESS;
}

bool CRegKeyWrapper::EnumKey(DWORD index, LPSTR name, LPDWORD nameLength) {
    if (!m_bOpen) return false;
    m_nLastError = ::RegEnumKeyEx(m_hKey, index, name, nameLength, nullptr, nullptr, nullptr, nullptr);
    return m_nLastError == ERROR_SUCCESS;
}

bool CRegKeyWrapper::EnumValue(DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD type, LPBYTE data,
                               LPDWORD dataSize) {
    if (!m_bOpen) return false;
    m_nLastError = ::RegEnumValue(m_hKey, index, name, nameLength, nullptr, type, data, dataSize);
    return m_nLastError == ERROR_SUCCESS;
}

DWORD CRegKeyWrapper::GetSubKeyCount() {
    DWORD subKeys = 0;
    m_nLastError = m_bOpen ? ::RegQueryInfoKey(m_hKey, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, nullptr)
                           : ERROR_INVALID_HANDLE;
    return m_nLastError == ERROR_SUCCESS ? subKeys : 0;
}

int CRegKeyWrapper::GetValueCount() {
    DWORD values = 0;
    m_nLastError = m_bOpen ? ::RegQueryInfoKey(m_hKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                                               nullptr, nullptr, nullptr, nullptr)
                           : ERROR_INVALID_HANDLE;
    return m_nLastError == ERROR_SUCCESS ? static_cast<int>(values) : -1;
}

bool CRegKeyWrapper::DeleteTree(BOOL recurse) {
    if (!m_bOpen) return false;
    if (recurse) {
        for (DWORD left = GetSubKeyCount(); left > 0;) {
            char name[261] = {};
            DWORD length = sizeof name;
            if (!EnumKey(0, name, &length)) return false;
            CRegKeyWrapper child(m_hKey, name, KEY_ALL_ACCESS);
            if (!child.DeleteTree(TRUE)) {
                m_nLastError = child.GetLastErrorCode();
                return false;
            }
            // A child whose own key stayed (its sub-keys went) would be taken
            // again for ever: that ends the deletion as a failure.
            const DWORD now = GetSubKeyCount();
            if (now >= left) {
                m_nLastError = child.GetLastErrorCode();
                return false;
            }
            left = now;
        }
    }
    const LONG deleted = ::RegDeleteKey(m_hKey, "");
    if (deleted == ERROR_SUCCESS) Close();
    m_nLastError = deleted;   // the deletion's result, not the close's
    return true;
}

void CRegKeyWrapper::Close() {
    if (m_bOpen && m_hKey) m_nLastError = ::RegCloseKey(m_hKey);
    m_hKey = nullptr;
    m_bOpen = 0;
}
