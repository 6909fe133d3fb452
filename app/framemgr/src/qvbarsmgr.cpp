// The program's command bars: the tool bars' right-click menu and overflow.
#include "app/framemgr/qvbarsmgr.h"

#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "app/startup/appwnd.h"
#include "common/featurecheck.h"
#include "win32/menu.h"

IMPLEMENT_DYNCREATE(CQVBarsMgr, CXTPCommandBars)

namespace {

constexpr int kFillReportFeature = 14;
constexpr UINT kCmdFillReportBar = 6262;
constexpr UINT kCmdFillReportSettings = 6263;
constexpr int kNoMenuScreenKind = 3;

} // namespace

BOOL CQVBarsMgr::LoadToolBarMenu(CMenu& menu, int simpleMode, BOOL fillReports) {
    if (!menu.LoadMenu(simpleMode == 1 ? kMenuToolBarsSimple : kMenuToolBars)) return FALSE;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return FALSE;
    if (!fillReports) {
        popup->DeleteMenu(kCmdFillReportBar, MF_BYCOMMAND);
        popup->DeleteMenu(kCmdFillReportSettings, MF_BYCOMMAND);
    }
    return TRUE;
}

BOOL CQVBarsMgr::OffersToolBarMenu(CWnd* site) {
    // No menu while the current screen's status-bar tab is of kind 3.
    auto* main = dynamic_cast<CMainFrame*>(site);
    return !(main && main->GetStatusBar() && main->TabKind(main->GetActiveScreen()) == kNoMenuScreenKind);
}

void CQVBarsMgr::ContextMenu(CXTPToolBar*, CPoint point) {
    if (!OffersToolBarMenu(GetSite())) return;
    CFrameMgr* mgr = GetFrameMgr();
    CMenu menu;
    if (!LoadToolBarMenu(menu, mgr ? mgr->IsSimpleMode() : 0, IsFeatureAllowed(kFillReportFeature))) return;
    CWnd* frame = GetSite();
    TrackPopupMenu(menu.GetSubMenu(0), 0, point.x, point.y, frame, nullptr, frame, this);
    menu.DestroyMenu();
}
