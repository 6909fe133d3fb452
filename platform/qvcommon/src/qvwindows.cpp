// Filter lists, top-level windows, the property-sheet runner, file errors.
#include "qvcommon/qvwindows.h"

#include "qvcommon/qvcommon.h"
#include "win32/afxdlgs.h"
#include "win32/afxwin.h"
#include "win32/cfile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The lists belong to the user-interface thread.
std::vector<HWND> g_filters;
// The one drop-down served by qvFilterMessage; null when there is none.
HWND g_popup = nullptr;
std::vector<HWND> g_hidden;

// Called before the lists are used or counted; this is how destroyed windows leave them, as
// nothing is notified of the destruction.
void DropDead() {
    g_filters.erase(std::remove_if(g_filters.begin(), g_filters.end(), [](HWND h) { return !::IsWindow(h); }), g_filters.end());
    if (g_popup && !::IsWindow(g_popup)) g_popup = nullptr;
}

bool IsKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }
// Presses on a title bar or frame count too, so grabbing another window also closes the drop-down.
bool IsButtonDown(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN;
}
bool Within(HWND outer, HWND h) { return h == outer || ::IsChild(outer, h); }

} // namespace

void qvSetFilterHwnd(HWND hWnd, BOOL bAppend) { qvSetFilterHwnd({hWnd}, bAppend); }

void qvSetFilterHwnd(std::initializer_list<HWND> hWnds, BOOL bAppend) {
    if (!bAppend) g_filters.clear();
    // Null and already listed handles are skipped, so a window has one entry at most.
    for (HWND h : hWnds)
        if (h && std::find(g_filters.begin(), g_filters.end(), h) == g_filters.end()) g_filters.push_back(h);
    DropDead();
}

void qvSetFilterPopupHwnd(HWND hWnd) {
    g_popup = hWnd;
    DropDead();
}

void qvRemoveFilterHwnd(HWND hWnd) {
    g_filters.erase(std::remove(g_filters.begin(), g_filters.end(), hWnd), g_filters.end());
    if (g_popup == hWnd) g_popup = nullptr;
}

int qvGetFilterHwndCount() {
    DropDead();
    return static_cast<int>(g_filters.size());
}

HWND qvGetFilterPopupHwnd() {
    DropDead();
    return g_popup;
}

BOOL qvFilterMessage(MSG* pMsg) {
    if (!pMsg) return FALSE;
    DropDead();
    // The drop-down comes before the dialogs, but only while visible. Messages aimed inside it are
    // not redirected; they go on to the checks below.
    if (g_popup && ::IsWindowVisible(g_popup)) {
        if (IsButtonDown(pMsg->message) && !Within(g_popup, pMsg->hwnd)) {
            ::ShowWindow(g_popup, SW_HIDE);   // the click still goes where it was aimed
            return FALSE;
        }
        if (IsKeyMessage(pMsg->message) && !Within(g_popup, pMsg->hwnd)) {
            ::SendMessage(g_popup, pMsg->message, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
    }
    if (!IsKeyMessage(pMsg->message)) return FALSE;
    // Loops over a copy because IsDialogMessage can run handlers that change g_filters, which
    // would invalidate the iteration. For the same reason each handle is tested again just before
    // use.
    for (HWND h : std::vector<HWND>(g_filters))
        if (::IsWindow(h) && Within(h, pMsg->hwnd) && ::IsDialogMessage(h, pMsg)) return TRUE;
    return FALSE;
}

int qvShowTopWindow(BOOL bShow) {
    int changed = 0;
    if (!bShow) {
        // The visible windows are collected first and hidden afterwards, so the enumeration does
        // not run while windows change state.
        std::vector<HWND> shown;
        ::EnumWindows(
            [](HWND h, LPARAM p) -> BOOL {
                if (::IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&shown));
        for (HWND h : shown) {
            ::ShowWindow(h, SW_HIDE);
            // Repeated hide calls add to the list without duplicates, so a single show call
            // restores them all.
            if (std::find(g_hidden.begin(), g_hidden.end(), h) == g_hidden.end()) g_hidden.push_back(h);
            ++changed;
        }
        return changed;
    }
    // If 3 windows were hidden and one has since been destroyed, 2 are shown and counted. They are
    // shown without being activated, and the list is then emptied.
    for (HWND h : g_hidden)
        if (::IsWindow(h) && !::IsWindowVisible(h)) {
            ::ShowWindow(h, SW_SHOWNA);
            ++changed;
        }
    g_hidden.clear();
    return changed;
}

INT_PTR qvPropertySheetDoModal(CPropertySheet* pSheet, int, int, int) {
    return pSheet ? pSheet->DoModal() : -1;
}

void _qvSetErrException(const CFileException* pException, LPCTSTR pszArg1, LPCTSTR pszArg2) {
    std::string text;
    for (LPCTSTR a : {pszArg1, pszArg2})
        if (a && *a) {
            text += a;
            text += ' ';
        }
    if (pException) {
        char buf[512] = {};
        if (pException->GetErrorMessage(buf, sizeof buf)) text += buf;
        else text += IsTraditionChinese() ? "檔案錯誤" : "文件错误";
        // The file name is added only when the text lacks it: "Open" with the message "Not found"
        // and file b.txt gives "Open Not found (b.txt)".
        if (!pException->m_strFileName.IsEmpty() && text.find(pException->m_strFileName.GetString()) == std::string::npos)
            text += std::string(" (") + pException->m_strFileName.GetString() + ")";
    } else {
        text += IsTraditionChinese() ? "檔案錯誤" : "文件错误";
    }
    qvSetErrText(QVERR_FILE_EXCEPTION, text.c_str());
}
