// Registry services (see regservices.h).
#include "common/base/regservices.h"

#include "win32/app.h"
#include "zirevu/regconfig.h"

#include <cstring>
#include <vector>

namespace {

constexpr DWORD kNameChars = 1024;
constexpr DWORD kTextBytes = 65535;
constexpr DWORD kTreeNameChars = 260;

} // namespace

BOOL ReadUserRegDword(LPCSTR pszEntry, DWORD* pValue, LPCSTR pszSection) {
    CQvcRegMgr reg(KEY_READ);
    return reg.IsOpen() && reg.GetProfileDword(pszSection, pszEntry, pValue);
}

BOOL WriteUserRegDword(LPCSTR pszEntry, DWORD value, LPCSTR pszSection) {
    CQvcRegMgr reg(KEY_WRITE);
    return reg.IsOpen() && reg.WriteProfileDword(pszSection, pszEntry, value);
}

void DeleteRegKeyTree(HKEY hRoot, LPCSTR pszPath) {
    if (!hRoot || !pszPath || !*pszPath) return;
    HKEY key = nullptr;
    if (::RegOpenKeyEx(hRoot, pszPath, 0, KEY_WRITE | KEY_ENUMERATE_SUB_KEYS, &key) != ERROR_SUCCESS) return;
    for (;;) {
        char name[kTreeNameChars + 1] = {};
        DWORD size = kTreeNameChars;
        const LSTATUS r = ::RegEnumKeyEx(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS) {
            ::RegCloseKey(key);
            return;
        }
        CString child;
        child.Format("%s\\%s", pszPath, name);
        DeleteRegKeyTree(hRoot, child);
        // A sub-key that is still there could not be removed: stop.
        HKEY probe = nullptr;
        if (::RegOpenKeyEx(hRoot, child, 0, KEY_READ, &probe) == ERROR_SUCCESS) {
            ::RegCloseKey(probe);
            ::RegCloseKey(key);
            return;
        }
    }
    ::RegCloseKey(key);
    ::RegDeleteKey(hRoot, pszPath);
}

void CRegKeyCopier::Set(HKEY hSourceRoot, LPCSTR pszSource, HKEY hDestRoot, LPCSTR pszDest, LPCSTR pszSkip) {
    m_hSourceRoot = hSourceRoot;
    m_strSource = pszSource ? pszSource : "";
    m_hDestRoot = hDestRoot;
    m_strDest = pszDest ? pszDest : "";
    m_strSkip = pszSkip ? pszSkip : "";
}

BOOL CRegKeyCopier::DestinationHoldsSomething() const {
    HKEY key = nullptr;
    if (::RegOpenKeyEx(m_hDestRoot, m_strDest, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
    char name[kNameChars + 1] = {};
    DWORD size = kNameChars;
    BOOL found = ::RegEnumKeyEx(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    if (!found) {
        size = kNameChars;
        found = ::RegEnumValue(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }
    ::RegCloseKey(key);
    return found;
}

BOOL CRegKeyCopier::Run(BOOL bDeleteSource) {
    if (!m_hSourceRoot || !m_hDestRoot || m_strSource.IsEmpty() || m_strDest.IsEmpty()) return FALSE;
    if (DestinationHoldsSomething()) return TRUE;
    m_bLeftOut = false;
    CopyKey(m_hSourceRoot, m_strSource);
    // The source goes only when all it held has arrived: a value that could
    // not be read, is of another type or could not be written keeps it.
    if (bDeleteSource && !m_bLeftOut) DeleteRegKeyTree(m_hSourceRoot, m_strSource);
    return TRUE;
}

void CRegKeyCopier::CopyKey(HKEY hRoot, const CString& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyEx(hRoot, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        m_bLeftOut = true;
        return;
    }
    for (DWORD i = 0;; ++i) {
        char name[kNameChars + 1] = {};
        DWORD size = kNameChars;
        const LSTATUS r = ::RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS) {
            m_bLeftOut = true;
            break;
        }
        if (m_strSkip == name) continue;
        CString child;
        child.Format("%s\\%s", path.GetString(), name);
        CopyKey(hRoot, child);
    }
    // Every key's own values arrive too, those of a key with sub-keys after
    // its sub-keys' (so that a key's own value is the one kept when a
    // sub-key holds one of the same name).
    std::vector<BYTE> data(kTextBytes + 1);
    for (DWORD i = 0;; ++i) {
        char name[kNameChars + 1] = {};
        DWORD size = kNameChars, type = 0, bytes = kTextBytes;
        std::fill(data.begin(), data.end(), 0);
        const LSTATUS r = ::RegEnumValue(key, i, name, &size, nullptr, &type, data.data(), &bytes);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS) {
            m_bLeftOut = true;
            // A value too large to read is passed over; any other failure
            // ends the walk (the next index would fail the same way).
            if (r == ERROR_MORE_DATA) continue;
            break;
        }
        BOOL written = FALSE;
        if (type == REG_SZ) {
            written = WriteString(name, reinterpret_cast<const char*>(data.data()));
        } else if (type == REG_DWORD && bytes >= sizeof(DWORD)) {
            DWORD value = 0;
            std::memcpy(&value, data.data(), sizeof value);
            written = WriteDword(name, value);
        }
        if (!written) m_bLeftOut = true;
    }
    ::RegCloseKey(key);
}

BOOL CRegKeyCopier::WriteString(LPCSTR pszName, LPCSTR pszText) {
    HKEY key = nullptr;
    if (::RegCreateKeyEx(m_hDestRoot, m_strDest, 0, nullptr, REG_OPTION_NON_VOLATILE,
                         KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    const LSTATUS r = ::RegSetValueEx(key, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszText),
                                      static_cast<DWORD>(std::strlen(pszText) + 1));
    ::RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

BOOL CRegKeyCopier::WriteDword(LPCSTR pszName, DWORD value) {
    HKEY key = nullptr;
    if (::RegCreateKeyEx(m_hDestRoot, m_strDest, 0, nullptr, REG_OPTION_NON_VOLATILE,
                         KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    const LSTATUS r = ::RegSetValueEx(key, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

CString MakeFrameKeyName(int number, BOOL bSimple) {
    CString name;
    if (bSimple) name.Format("%d-%s", number, "Simple");
    else name.Format("%d", number);
    return name;
}

CString MakeFrameRegistryPath(int number, BOOL bSimple) {
    // HKEY_CURRENT_USER\Software\<company>\<product>: the framework's
    // registry key and profile name.
    CWinApp* app = AfxGetApp();
    CString path = "Software";
    if (app && app->m_pszRegistryKey && *app->m_pszRegistryKey) {
        path += "\\";
        path += app->m_pszRegistryKey;
    }
    if (app && app->m_pszProfileName && *app->m_pszProfileName) {
        path += "\\";
        path += app->m_pszProfileName;
    }
    return path + "\\" + MakeFrameKeyName(number, bSimple);
}
