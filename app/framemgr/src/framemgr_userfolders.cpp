// A user folder copied into another (the per-user migration and the switch
// between shared and per-user settings), and the main frames' registry
// settings copied between the shared and the per-user key.
#include "app/framemgr/framemgr.h"

#include "app/mainframe/mainframe.h"
#include "app/managers/userfolder.h"
#include "common/stock/stockmgr.h"
#include "qvlog/qvlog.h"
#include "win32/registry.h"

#include <vector>

namespace {

// ---- registry keys ----

bool KeyHoldsSomething(HKEY root, const CString& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD subKeys = 0, values = 0;
    const LSTATUS rc =
        ::RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr, nullptr);
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS && (subKeys > 0 || values > 0);
}

// Copies the key at `from` with its values and subkeys into `to` (made when
// missing). False when the source cannot be opened.
bool CopyKeyTree(HKEY root, const CString& from, const CString& to) {
    HKEY src = nullptr;
    if (::RegOpenKeyEx(root, from, 0, KEY_READ, &src) != ERROR_SUCCESS) return false;
    HKEY dst = nullptr;
    if (::RegCreateKeyEx(root, to, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &dst, nullptr) != ERROR_SUCCESS) {
        ::RegCloseKey(src);
        return false;
    }
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameSize = sizeof name, type = 0, dataSize = 0;
        if (::RegEnumValue(src, i, name, &nameSize, nullptr, &type, nullptr, &dataSize) != ERROR_SUCCESS) break;
        std::vector<BYTE> data(dataSize ? dataSize : 1);
        nameSize = sizeof name;
        if (::RegEnumValue(src, i, name, &nameSize, nullptr, &type, data.data(), &dataSize) != ERROR_SUCCESS) break;
        ::RegSetValueEx(dst, name, 0, type, data.data(), dataSize);
    }
    std::vector<CString> subKeys;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameSize = sizeof name;
        if (::RegEnumKeyEx(src, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subKeys.emplace_back(name);
    }
    ::RegCloseKey(dst);
    ::RegCloseKey(src);
    for (const CString& sub : subKeys) CopyKeyTree(root, from + "\\" + sub, to + "\\" + sub);
    return true;
}

} // namespace

void CFrameMgr::CopyUserFolder(const CString& first, const CString& second, BOOL direction) {
    CopyUserFolderTree(first, second, direction);
}

void CFrameMgr::GetFrameSettingKeys(const CMainFrame& frame, const CString& user, CString& shared, CString& own) {
    shared.Format("%s\\Setting", frame.GetRegistryPath().GetString());
    own.Format("%s\\%s-Setting", frame.GetRegistryPath().GetString(), user.GetString());
}

void CFrameMgr::CopyFrameSettings(BOOL direction) {
    CopyFrameSettings(direction, g_pStockMgr ? g_pStockMgr->GetUserID() : CString());
}

void CFrameMgr::CopyFrameSettings(BOOL direction, const CString& user) {
    for (CMainFrame* frame : m_mainFrames) {
        if (!frame) continue;
        CString shared, own;
        GetFrameSettingKeys(*frame, user, shared, own);
        const CString& from = direction ? shared : own;
        const CString& to = direction ? own : shared;
        // A destination with settings of its own is never overwritten.
        if (KeyHoldsSomething(HKEY_CURRENT_USER, to)) continue;
        if (!CopyKeyTree(HKEY_CURRENT_USER, from, to)) continue;
        if (direction) ::SHDeleteKey(HKEY_CURRENT_USER, from);
    }
}
