// The option T-quote pane's settings command and pane menu.
#include "panes/option/optionpanewnd.h"

#include "kit/xtpcommandbars.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionmodesheet.h"
#include "zirevu/dbchecker.h"

namespace {

constexpr UINT kPaneMenu = 9150;

} // namespace

void COptionPaneWnd::OnSettings()
{
    COptionModeData* settings = GetSettings();
    if (!settings || IsPageLocked())
        return;
    CSingleDBChecker gate;
    if (!gate.Check(this))
        return;
    // Rotation and repaints hold while the sheet is open.
    m_bModalOpen = TRUE;
    COptionModeSheet sheet(this);
    sheet.GetRecord().Assign(*settings);
    sheet.GetRecord() = *settings;
    const INT_PTR result = qvDoModal(&sheet, 0, 1, 0);
    m_bModalOpen = FALSE;
    if (result != IDOK) {
        RefreshAll();
        return;
    }
    ApplyModeData(&sheet.GetRecord());
    SetPageModified(2, TRUE, 0);
}

void COptionPaneWnd::OnContextMenu(CWnd*, CPoint point)
{
    if (!GetSettings())
        return;
    CMenu menu;
    if (!menu.LoadMenu(kPaneMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    ActivateInPage();
    if (point.x == -1 && point.y == -1) {
        CRect r;
        GetWindowRect(&r);
        point = r.TopLeft();
    }
    FilterContextMenu(popup);
    AppendPanePrefMenuItem(popup);
    HWND self = m_hWnd;
    SetMenuOpen(TRUE);
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this);
    if (!::IsWindow(self))
        return;
    SetMenuOpen(FALSE);
    if (chosen != 0)
        SendMessage(WM_COMMAND, chosen, 0);
}
