// The trade connection's menu commands.
#include "trade/connection/tradeconncmds.h"

#include "trade/connection/tradeframeservices.h"
#include "common/base/appwnd.h"
#include "common/managers/managerregistry.h"
#include "qvcommon/qvcommon.h"
#include "qvtrade/accountstore.h"
#include "qvtrade/dealmgr.h"
#include "resources/strings.h"
#include "trade/connection/accountmgr.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/multiaccountdlg.h"
#include "trade/connection/tradesafedlg.h"
#include "trade/connection/tradesettingdlg.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/connection/tradepanes.h"
#include "trade/connection/tradesvcloginreg.h"
#include "trade/connection/webtradewnd.h"

namespace {

// The customer has no account that the identity check is for.
constexpr UINT kStrNoIdentityCheck = 47910;

// The index of the active trading service while it is logged in; -1 otherwise.
int ActiveLoggedInService() {
    CMgrVT2* vt = GetMgrVT2();
    CDealMgr* deal = DealMgr();
    if (!vt || !deal)
        return -1;
    const int index = vt->FindServiceIndex(deal->GetActServiceTSID());
    return index >= 0 && vt->TradeConnState(index) == 2 ? index : -1;
}

// Whether the primary connection (the trade connection in trade-login mode,
// else the login service) is up.
BOOL PrimaryConnected() {
    IManagerRegistry* registry = GetManagerRegistry();
    return registry && registry->IsPrimaryConnected() ? TRUE : FALSE;
}

// The page kind of a web query command: 3 orders, 4 fills; 0 for another.
int WebQueryKind(UINT nID) { return nID == kCmdWebQueryOrders ? 3 : nID == kCmdWebQueryFills ? 4 : 0; }

// Whether the active trading service has the web page of a kind.
BOOL HasActiveWebPage(int kind) {
    CDealMgr* deal = DealMgr();
    CTradeSvcConfig* config = deal ? GetTradeSvcConfig(deal->GetActServiceTSID()) : nullptr;
    CString page;
    return config && config->GetActionUrl(kind, page) && !page.IsEmpty();
}

// The trading service of the frame's active trade pane; before the frame
// has its trade panes, the trade library's active service (the one its first
// pane takes).
CString FrameTradeService(CWnd* pFrame) {
    CString tsid = GetMainFrameTradeTSID(pFrame);
    if (tsid.IsEmpty())
        if (CDealMgr* deal = DealMgr())
            tsid = deal->GetActServiceTSID();
    return tsid;
}

// Whether the trading service of the frame's trade pane has a login entry
// whose main UID may have associated UIDs, while the terminal is logged in.
BOOL CanOpenAssocUIDDialog(CWnd* pFrame) {
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(FrameTradeService(pFrame));
    return entry && PrimaryConnected() && entry->GetMultiUID() != 0;
}

// Whether a UID of the multi-account store holds an overseas account.
BOOL StoreHoldsOverseasAccount() {
    CAccountMgr* store = GetAccountMgr();
    CStringArray uids;
    if (!store || store->GetUIDList(uids) <= 0)
        return FALSE;
    for (int i = 0; i < uids.GetSize(); ++i)
        if (store->HasUIDAccount(uids[i], 3))
            return TRUE;
    return FALSE;
}

class CMultiAccountMaintenance : public IAccountMaintenance {
public:
    BOOL OpenAccountMaintenance(CWnd* owner) override {
        return RunMultiAccountDialog(GetMgrVT2(), owner) != 0 ? TRUE : FALSE;
    }
};

} // namespace

IAccountMaintenance* GetTradeConnAccountMaintenance() {
    static CMultiAccountMaintenance maintenance;
    return &maintenance;
}

BOOL TradeConnOnCmdMsg(CWnd* pFrame, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    const BOOL otherAccount = nID == kCmdLoginOtherAccount || nID == kCmdLoginFutOptPass;
    if (const int kind = WebQueryKind(nID)) {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            if (pExtra)
                static_cast<CCmdUI*>(pExtra)->Enable(HasActiveWebPage(kind));
            return TRUE;
        }
        if (nCode != CN_COMMAND)
            return FALSE;
        if (!pHandlerInfo && HasActiveWebPage(kind))
            CWebTradePageDlg::ShowFloating(pFrame, kind);
        return TRUE;
    }
    if (nID == kCmdIdentityCheck) {
        // No update handler: the button's visibility is the main frame's.
        if (nCode != CN_COMMAND)
            return FALSE;
        if (pHandlerInfo)
            return TRUE;
        ITradeFrameServices* frames = GetTradeFrameServices();
        if (frames && StoreHoldsOverseasAccount())
            frames->OpenTrustedWebPage(pFrame);
        else
            qvShowMessageStr(pFrame ? pFrame->GetSafeHwnd() : nullptr, CStrUtil::LoadResourceString(kStrNoIdentityCheck),
                             MB_OK | MB_ICONINFORMATION);
        return TRUE;
    }
    if (nID == kCmdLinkedAccounts) {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            if (pExtra)
                static_cast<CCmdUI*>(pExtra)->Enable(CanOpenAssocUIDDialog(pFrame));
            return TRUE;
        }
        if (nCode != CN_COMMAND)
            return FALSE;
        if (!pHandlerInfo && CanOpenAssocUIDDialog(pFrame))
            if (ITradeFrameServices* frames = GetTradeFrameServices())
                frames->OpenAssocUIDDialog(pFrame, FrameTradeService(pFrame));
        return TRUE;
    }
    if (nID != kCmdMultiAccount && nID != kCmdTradeSafeSettings && nID != kCmdTradeOrderSettings &&
        nID != kCmdTradeChangePwd && !otherAccount)
        return FALSE;
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        BOOL enable = TRUE;
        if (nID == kCmdTradeChangePwd)
            enable = ActiveLoggedInService() >= 0;
        else if (otherAccount)
            enable = GetMgrVT2() && PrimaryConnected();
        if (pExtra)
            static_cast<CCmdUI*>(pExtra)->Enable(enable);
        return TRUE;
    }
    if (nCode != CN_COMMAND)
        return FALSE;
    if (pHandlerInfo)
        return TRUE;
    if (otherAccount) {
        if (CMgrVT2* vt = GetMgrVT2(); vt && PrimaryConnected()) {
            if (nID == kCmdLoginOtherAccount)
                vt->LoginOtherAccount();
            else
                vt->LoginOtherAccountPrompt();
        }
    } else if (nID == kCmdTradeChangePwd) {
        const int index = ActiveLoggedInService();
        if (index >= 0)
            GetMgrVT2()->ShowChangePwdDialog(index, 0);
    } else if (nID == kCmdMultiAccount)
        RunMultiAccountDialog(GetMgrVT2(), pFrame);
    else if (nID == kCmdTradeSafeSettings)
        RunTradeSafeSetting(pFrame);
    else
        RunTradeSetting(pFrame);
    return TRUE;
}
