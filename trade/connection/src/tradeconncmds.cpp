// The trade connection's menu commands.
#include "trade/connection/tradeconncmds.h"

#include "app/startup/qvcmgr.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/multiaccsetdlg.h"
#include "trade/connection/tradesafedlg.h"
#include "trade/connection/tradesettingdlg.h"

BOOL TradeConnOnCmdMsg(CWnd* pFrame, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (nID != kCmdMultiAccount && nID != kCmdTradeSafeSettings && nID != kCmdTradeOrderSettings)
        return FALSE;
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        if (pExtra)
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
        return TRUE;
    }
    if (nCode != CN_COMMAND)
        return FALSE;
    if (pHandlerInfo)
        return TRUE;
    if (nID == kCmdMultiAccount)
        RunMultiAccountSetting(GetMgrVT2(), pFrame);
    else if (nID == kCmdTradeSafeSettings)
        RunTradeSafeSetting(pFrame);
    else
        RunTradeSetting(pFrame);
    return TRUE;
}
