// The frame manager's system message window: command 1922 and the filing of
// the service's system messages.
#include "app/framemgr/framemgr.h"

#include "app/managers/mgrqvs.h"
#include "app/managers/qvcmgr.h"
#include "common/base/appservices.h"
#include "info/msgrecord.h"
#include "trade/connection/mgrvt2.h"
#include "win32/afxcoll.h"

#include <memory>

void CFrameMgr::CreateMsgRecordDlg() {
    EnsureMsgRecFolder();
    m_pMsgRecord = std::make_unique<CMsgRecordDlg>();
    CString address;
    if (IAppServices* app = GetAppServices(); app && !app->GetQuentaHtmlServer().IsEmpty())
        address.Format("http://%s/sorviksite/SysNotice.aspx", app->GetQuentaHtmlServer().GetString());
    m_pMsgRecord->SetNoticeUrl(address);
    m_pMsgRecord->SetTradeServiceIdSource([]() -> CString {
        CMgrVT2* trade = GetMgrVT2();
        return trade && trade->GetServiceCount() > 0 ? trade->GetTSID(0) : CString();
    });
}

void CFrameMgr::OnShowMsgRecord() {
    if (!m_pMsgRecord) CreateMsgRecordDlg();
    m_pMsgRecord->ShowDialog(this);
    // The user looks for messages: the login service is asked for new ones
    // (a message that must be read at once then opens its link dialog).
    if (MgrQvs* qvs = GetMgrQvs(); qvs && IsPrimaryConnected()) qvs->RequestMessageCheck();
}

void CFrameMgr::OnUpdateShowMsgRecord(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPrimaryConnected()); }

void CFrameMgr::AddSystemMessage(SysMsgRecord* record, const char* area) {
    if (!record) return;
    CPtrArray records;
    records.Add(record);
    ExchangeMsgRecords(FALSE, &records, area);
    if (!m_pMsgRecord || !m_pMsgRecord->AddRecords(&records)) FreeMsgRecords(&records);
}
