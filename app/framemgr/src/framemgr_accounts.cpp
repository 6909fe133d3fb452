// The frame manager's parts of the trade login's accounts.
#include "app/framemgr/framemgr.h"

#include "app/framemgr/tradeviewservice.h"
#include "app/mainframe/mainframe.h"
#include "info/msgrecord.h"
#include "app/managers/qvcmgr.h"
#include "qvlog/qvlog.h"
#include "qvtrade/dealmgr.h"
#include "trade/connection/accountmgr.h"
#include "trade/connection/assocuiddlg.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/connection/tradesvcloginreg.h"
#include "zirevu/dbchecker.h"
#include "trade/connection/menuhandlers.h"
#include "trade/orderentry/tradepanemanager.h"

#include <memory>

namespace {

// The identity check page of a service whose configuration names none: the
// broker's own.
constexpr const char* kTrustPage = "http://[SORVIK.HTMLSERVER]/VIPASPHKAP/Verifygo.aspx";
constexpr int kTrustAction = 20004;
// To the main frames around a switch of the current UID: wParam points to the
// UID, lParam to the service id (the frames act for the service).
constexpr UINT kMsgUIDSwitching = 1458;
constexpr UINT kMsgUIDSwitched = 1459;

} // namespace

BOOL CFrameMgr::OpenTrustedWebPage(CWnd*) {
    CDealMgr* deal = DealMgr();
    const CString tsid = deal ? deal->GetActServiceTSID() : CString();
    CString page;
    if (CTradeSvcConfig* config = GetTradeSvcConfig(tsid)) {
        const auto& actions = config->GetActions();
        if (auto it = actions.find(kTrustAction); it != actions.end())
            page = it->second;
    }
    if (page.IsEmpty())
        page = kTrustPage;
    CRuntimeClass* cls = CRuntimeClass::FromName("CTrustIE");
    std::unique_ptr<CObject> object(cls ? cls->CreateObject() : nullptr);
    auto* handler = dynamic_cast<CMenuCustomHandler*>(object.get());
    if (!handler) {
        CQVLog("CFrameMgr").Write(QVLOG_ERROR, "OpenTrustedWebPage(): no identity check handler");
        return FALSE;
    }
    CTradeMenuItemRecord record;
    record.strClass = "CTrustIE";
    return handler->HandleMenuItem(page, tsid, &record);
}

void CFrameMgr::OpenAssocUIDDialog(CWnd* pOwner, const CString& tsid, CMgrVT2* pMgr) {
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(tsid);
    if (!entry || entry->GetMultiUID() == 0)
        return;
    CSingleDBChecker gate;
    if (!gate.Check(pOwner))
        return;
    CAssocUIDDlg dlg(this);
    dlg.SetLoginEntry(entry);
    dlg.SetManager(pMgr);
    dlg.DoModal();
    if (CDealMgr* deal = DealMgr())
        deal->bDelayQuery = 0;
}

void CFrameMgr::ActivateUID(const CString& tsid, const CString& uid, CWnd* pOwner, CMgrVT2* pMgr) {
    CMgrVT2* mgr = pMgr ? pMgr : GetMgrVT2();
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(tsid);
    if (!entry)
        return;
    if (CTradeSvcUIDEntry* e = entry->FindUID(uid); e && !e->m_bLoggedIn) {
        CAssocUIDLoginDlg login(uid, CString(), pOwner);
        login.SetLoginEntry(entry);
        login.SetManager(mgr);
        login.DoModal();
        e = entry->FindUID(uid);
        if (!e || !e->m_bLoggedIn)
            return;
    }
    if (uid.CompareNoCase(entry->GetCurrentUID()) == 0)
        return;
    const CString service = tsid;
    const CString login = uid;
    const WPARAM wParam = reinterpret_cast<WPARAM>(&login);
    const LPARAM lParam = reinterpret_cast<LPARAM>(&service);
    SendToMainFrames(kMsgUIDSwitching, wParam, lParam, FALSE);
    if (mgr)
        mgr->SwitchUID(tsid, uid);
    if (CDealMgr* deal = DealMgr())
        deal->UpdateAccount(tsid, 0);
    SendToMainFrames(kMsgUIDSwitched, wParam, lParam, FALSE);
}

void CFrameMgr::OnOpenAssocUIDDialog() {
    CDealMgr* deal = DealMgr();
    CWnd* owner = GetMainFrameCount() > 0 ? static_cast<CWnd*>(GetMainFrame(0)) : this;
    OpenAssocUIDDialog(owner, deal ? deal->GetActServiceTSID() : CString());
}

void CFrameMgr::OnUpdateOpenAssocUIDDialog(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPrimaryConnected()); }

void CFrameMgr::ArrangeTradeBars(int paneType) {
    for (int i = 0; i < GetMainFrameCount(); ++i)
        if (CMainFrame* frame = GetMainFrame(i); frame && frame->GetSafeHwnd())
            if (CTradePaneManager* trade = frame->GetTradePaneManager())
                trade->ApplyTradeBarPaneType(paneType);
}

CTradeServiceInterface* CFrameMgr::GetTradeServiceInterface() const { return m_pTradeViewService.get(); }

void CFrameMgr::DropAccountStore() {
    if (!m_bOwnAccountStore)
        return;
    m_bOwnAccountStore = FALSE;
    std::unique_ptr<CAccountMgr> store = TakeAccountMgr();
    if (!store)
        return;
    CDealMgr::SetAccMgrIF(nullptr);
    // A store whose digest check failed is not signed anew: the change made
    // outside the program stays visible at the next start.
    if (!store->GetPath().IsEmpty() && store->GetErrorCode() == 0 && !store->Save(""))
        CQVLog("CFrameMgr").Write(QVLOG_ERROR, "Multi Account - the store could not be saved at the end");
}

void CFrameMgr::SetMessagePageUrl(const CString& url) {
    if (CMsgRecordDlg* messages = GetMsgRecordDlg(); messages && !url.IsEmpty())
        messages->SetNoticeUrl(url);
}
