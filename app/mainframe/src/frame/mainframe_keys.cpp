// What identifies a main frame outside the window: its window class and frame
// number, its registry key, settings section and bar-layout key.
#include "app/mainframe/mainframe.h"

#include "pages/view/childviewwnd.h"
#include "pages/view/qvview.h"
#include "chart/toolmgr.h"
#include "pages/view/pageviewwnd.h"

#include "common/base/regservices.h"
#include "common/menu/tradeconfigkeys.h"
#include "win32/afxext.h"
#include "win32/app.h"
#include "win32/preview.h"


CString CMainFrame::MakeRegistryPath(int number, BOOL bSimple) { return MakeFrameRegistryPath(number, bSimple); }

CString CMainFrame::MakeBarStateKey(int number, BOOL bSimple) { return MakeFrameKeyName(number, bSimple) + "\\BarState"; }

CString CMainFrame::MakeSettingSection(LPCSTR pszUserId, BOOL bSaveByAccount) {
    if (bSaveByAccount && pszUserId && *pszUserId) return CString(pszUserId) + "-Setting";
    return "Setting";
}

// Escape (command 6490) closes what is open, the innermost first: the print
// preview, the zoomed area, the system-message bar, the data window, the
// page auto-play; then the page window may take the key; else back one page.
void CMainFrame::OnEscapeCommand()
{
    CWnd* active = GetActiveViewWnd();
    if (!active)
        return;
    auto* view = dynamic_cast<CqvView*>(active);
    // While a page is previewed its frame's active view is the preview.
    if (dynamic_cast<CPreviewView*>(active) || (view && view->IsInPreview())) {
        PostMessage(WM_COMMAND, kCmdClosePreview);
        return;
    }
    CChildViewWnd* child = view ? view->GetChildWnd() : nullptr;
    if (auto* page = dynamic_cast<CPageViewWnd*>(child); page && page->IsCurrentSplitZoomed()) {
        CToolMgr* tools = page->GetToolMgr();
        if (!tools || tools->GetCurrentToolID() == 0) {
            page->PostMessage(WM_COMMAND, kCmdPageZoomArea);
            return;
        }
    }
    if (m_messageBar && m_messageBar->GetSafeHwnd() && m_messageBar->IsWindowVisible()) {
        ShowControlBar(m_messageBar, FALSE, FALSE);
        return;
    }
    if (m_inspectorBar && m_inspectorBar->GetSafeHwnd() && m_inspectorBar->IsWindowVisible()) {
        // A floating bar's frame closes; a docked one is hidden.
        if (CWnd* floating = m_inspectorBar->GetParentFrame(); floating && floating != this)
            floating->PostMessage(WM_CLOSE);
        else
            ShowControlBar(m_inspectorBar, FALSE, FALSE);
        return;
    }
    if (m_autoPlayIndex != -1) {
        KillAutoPlayTimer();
        return;
    }
    if (child && child->TranslateHotKey(VK_ESCAPE, FALSE))
        return;
    PostMessage(WM_COMMAND, kCmdHistoryBack);
}
