// What identifies a main frame outside the window: its window class and frame
// number, its registry key, settings section and bar-layout key.
#include "app/mainframe/mainframe.h"

#include "app/startup/tradeconfigkeys.h"
#include "win32/app.h"

#include <strings.h>

int GetFrameNumberOfWnd(HWND hWnd) {
    if (!hWnd || !::IsWindow(hWnd)) return 0;
    char name[64] = {};
    if (::GetClassName(hWnd, name, static_cast<int>(sizeof(name))) <= 0) return 0;
    if (strcasecmp(name, szMainWndClass.GetString()) != 0) return 0;
    return static_cast<int>(::GetWindowLong(hWnd, 0));
}

namespace {

// HKEY_CURRENT_USER\Software\<company>\<product>\<application id>: the
// application's registry key (the framework's registry key and profile name).
CString AppKeyPath() {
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
    return path;
}

CString FrameKeyName(int number, BOOL bSimple) {
    CString name;
    if (bSimple) name.Format("%d-%s", number, "Simple");
    else name.Format("%d", number);
    return name;
}

} // namespace

CString CMainFrame::MakeRegistryPath(int number, BOOL bSimple) {
    return AppKeyPath() + "\\" + FrameKeyName(number, bSimple);
}

CString CMainFrame::MakeBarStateKey(int number, BOOL bSimple) { return FrameKeyName(number, bSimple) + "\\BarState"; }

CString CMainFrame::MakeSettingSection(LPCSTR pszUserId, BOOL bSaveByAccount) {
    if (bSaveByAccount && pszUserId && *pszUserId) return CString(pszUserId) + "-Setting";
    return "Setting";
}
