// Registry settings (see zirevu/regconfig.h).
#include "zirevu/regconfig.h"

#include "win32/app.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reads one value of a section; FALSE when missing.
bool ReadValue(HKEY root, LPCSTR section, LPCSTR name, DWORD& type, std::vector<BYTE>& data) {
    if (!root || !name) return false;
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, section ? section : "", 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    bool ok = RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
    if (ok) {
        data.resize(size);
        ok = RegQueryValueEx(key, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS;
        data.resize(size);
    }
    RegCloseKey(key);
    return ok;
}

bool WriteValue(HKEY root, LPCSTR section, LPCSTR name, DWORD type, const BYTE* data, DWORD size) {
    if (!root || !name) return false;
    HKEY key = nullptr;
    if (RegCreateKeyEx(root, section ? section : "", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    bool ok = RegSetValueEx(key, name, 0, type, data, size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

bool AsText(DWORD type, const std::vector<BYTE>& data, std::string& out) {
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    out.assign(data.begin(), data.end());
    while (!out.empty() && out.back() == 0) out.pop_back();
    return true;
}

bool AsNumber(DWORD type, const std::vector<BYTE>& data, DWORD& out) {
    if (type == REG_DWORD && data.size() == 4) {
        out = data[0] | data[1] << 8 | data[2] << 16 | static_cast<DWORD>(data[3]) << 24;
        return true;
    }
    std::string text;
    if (!AsText(type, data, text) || text.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end || v < -2147483648LL || v > 4294967295LL) return false;
    out = static_cast<DWORD>(v);
    return true;
}

bool SaveNumber(HKEY root, LPCSTR section, LPCSTR name, DWORD v) {
    BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)};
    return WriteValue(root, section, name, REG_DWORD, b, 4);
}

bool SaveText(HKEY root, LPCSTR section, LPCSTR name, LPCSTR text) {
    std::string s = text ? text : "";
    return WriteValue(root, section, name, REG_SZ, reinterpret_cast<const BYTE*>(s.c_str()), static_cast<DWORD>(s.size() + 1));
}

} // namespace

// ---------------------------------------------------------------------------
// CRegConfig

CRegConfig::~CRegConfig() { Close(); }

BOOL CRegConfig::Init(LPCSTR pszKeyPath) { return Init(HKEY_CURRENT_USER, pszKeyPath); }

BOOL CRegConfig::Init(HKEY hRoot, LPCSTR pszKeyPath) {
    Close();
    if (!hRoot || !pszKeyPath || !*pszKeyPath) return FALSE;
    HKEY key = nullptr;
    if (RegCreateKeyEx(hRoot, pszKeyPath, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    m_hKey = key;
    return TRUE;
}

void CRegConfig::Close() {
    if (m_hKey) RegCloseKey(m_hKey);
    m_hKey = nullptr;
}

BOOL CRegConfig::Load(LPCSTR section, LPCSTR name, DWORD& value) const {
    DWORD type = 0, v = 0;
    std::vector<BYTE> data;
    if (!ReadValue(m_hKey, section, name, type, data) || !AsNumber(type, data, v)) return FALSE;
    value = v;
    return TRUE;
}

BOOL CRegConfig::Load(LPCSTR section, LPCSTR name, int& value) const {
    DWORD v = 0;
    if (!Load(section, name, v)) return FALSE;
    value = static_cast<int>(v);
    return TRUE;
}

BOOL CRegConfig::Load(LPCSTR section, LPCSTR name, CString& value) const {
    DWORD type = 0;
    std::vector<BYTE> data;
    std::string text;
    if (!ReadValue(m_hKey, section, name, type, data)) return FALSE;
    if (!AsText(type, data, text)) {
        DWORD v = 0;
        if (!AsNumber(type, data, v)) return FALSE;
        text = std::to_string(v);
    }
    value = CString(std::move(text));
    return TRUE;
}

int CRegConfig::LoadInt(LPCSTR section, LPCSTR name, int nDefault) const {
    int v = nDefault;
    return Load(section, name, v) ? v : nDefault;
}

CString CRegConfig::LoadString(LPCSTR section, LPCSTR name, LPCSTR pszDefault) const {
    CString v;
    return Load(section, name, v) ? v : CString(pszDefault);
}

BOOL CRegConfig::Load(LPCSTR section, LPCSTR name, std::vector<BYTE>& value) const {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!ReadValue(m_hKey, section, name, type, data)) return FALSE;
    value = std::move(data);
    return TRUE;
}

BOOL CRegConfig::Save(LPCSTR section, LPCSTR name, const BYTE* data, UINT nBytes) {
    if (!data && nBytes) return FALSE;
    return WriteValue(m_hKey, section, name, REG_BINARY, data, nBytes) ? TRUE : FALSE;
}

BOOL CRegConfig::Save(LPCSTR section, LPCSTR name, int value) { return SaveNumber(m_hKey, section, name, static_cast<DWORD>(value)) ? TRUE : FALSE; }
BOOL CRegConfig::Save(LPCSTR section, LPCSTR name, DWORD value) { return SaveNumber(m_hKey, section, name, value) ? TRUE : FALSE; }
BOOL CRegConfig::Save(LPCSTR section, LPCSTR name, LPCSTR value) { return SaveText(m_hKey, section, name, value) ? TRUE : FALSE; }

BOOL CRegConfig::Delete(LPCSTR section, LPCSTR name) {
    if (!m_hKey || !name) return FALSE;
    HKEY key = nullptr;
    if (RegOpenKeyEx(m_hKey, section ? section : "", 0, KEY_WRITE, &key) != ERROR_SUCCESS) return TRUE;   // no section: no value
    LSTATUS r = RegDeleteValue(key, name);
    RegCloseKey(key);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// CQvcRegMgr

CQvcRegMgr::CQvcRegMgr(REGSAM access, LPCSTR pszKeyPath) : m_access(access) {
    if (pszKeyPath && *pszKeyPath) {
        m_strPath = pszKeyPath;
    } else if (CWinApp* app = AfxGetApp(); app && app->m_pszRegistryKey && *app->m_pszRegistryKey) {
        const char* profile = app->m_pszProfileName && *app->m_pszProfileName ? app->m_pszProfileName : AfxGetAppName();
        if (profile && *profile) m_strPath = CString("Software\\") + app->m_pszRegistryKey + "\\" + profile;
    }
    if (m_strPath.IsEmpty()) return;
    HKEY key = nullptr;
    LSTATUS r = (access & KEY_SET_VALUE)
                    ? RegCreateKeyEx(HKEY_CURRENT_USER, m_strPath, 0, nullptr, 0, access, nullptr, &key, nullptr)
                    : RegOpenKeyEx(HKEY_CURRENT_USER, m_strPath, 0, access, &key);
    if (r == ERROR_SUCCESS) m_hKey = key;
}

CQvcRegMgr::~CQvcRegMgr() {
    if (m_hKey) RegCloseKey(m_hKey);
}

BOOL CQvcRegMgr::GetProfileDword(LPCSTR section, LPCSTR entry, DWORD* pValue) const {
    DWORD type = 0, v = 0;
    std::vector<BYTE> data;
    if (!pValue || !ReadValue(m_hKey, section, entry, type, data) || !AsNumber(type, data, v)) return FALSE;
    *pValue = v;
    return TRUE;
}

BOOL CQvcRegMgr::GetProfileString(LPCSTR section, LPCSTR entry, CString& value) const {
    DWORD type = 0;
    std::vector<BYTE> data;
    std::string text;
    if (!ReadValue(m_hKey, section, entry, type, data) || !AsText(type, data, text)) return FALSE;
    value = CString(std::move(text));
    return TRUE;
}

BOOL CQvcRegMgr::WriteProfileDword(LPCSTR section, LPCSTR entry, DWORD value) {
    if (!(m_access & KEY_SET_VALUE)) return FALSE;
    return SaveNumber(m_hKey, section, entry, value) ? TRUE : FALSE;
}

BOOL CQvcRegMgr::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
    if (!(m_access & KEY_SET_VALUE)) return FALSE;
    return SaveText(m_hKey, section, entry, value) ? TRUE : FALSE;
}
