// What the main frames ask of the frame manager through its services
// (common/frame/framemgrservices.h) beyond the members they name.
#include "app/framemgr/framemgr.h"

#include "app/framemgr/popupnotice.h"
#include "app/framemgr/tarvelapp.h"
#include "info/msgrecord.h"
#include "trade/mini/minitradedlg.h"

void CFrameMgr::RunPendingShellCommand() { RunPendingShellCmd(this, FRAMEMGR_LOGGED_IN); }

void CFrameMgr::NotifyHostColorChanged() {
    if (CHostService* host = GetHostService()) host->NotifyColorChanged();
}

void CFrameMgr::SendToMessageWindows(UINT message) {
    if (m_pMsgRecord && m_pMsgRecord->GetSafeHwnd()) m_pMsgRecord->SendMessage(message, 0, 0);
    for (const auto& card : m_openNotices)
        if (card && card->GetSafeHwnd()) card->SendMessage(message, 0, 0);
    // The mini trade floats outside every main frame: it hears the change too
    // and passes it on to its panels.
    if (m_pMiniTrade && m_pMiniTrade->GetSafeHwnd()) m_pMiniTrade->SendMessage(message, 0, 0);
}

BOOL CFrameMgr::IsMiniModeOn() const { return m_pMiniWnd && m_nMiniState == kMiniMini ? TRUE : FALSE; }
