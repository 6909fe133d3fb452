// What the main frames ask of the frame manager through its services
// (common/frame/framemgrservices.h) beyond the members they name.
#include "app/framemgr/framemgr.h"

#include "app/framemgr/tarvelapp.h"

void CFrameMgr::RunPendingShellCommand() { RunPendingShellCmd(this, FRAMEMGR_LOGGED_IN); }

void CFrameMgr::NotifyHostColorChanged() {
    if (CHostService* host = GetHostService()) host->NotifyColorChanged();
}

BOOL CFrameMgr::IsMiniModeOn() const { return m_pMiniWnd && m_nMiniState == kMiniMini ? TRUE : FALSE; }
