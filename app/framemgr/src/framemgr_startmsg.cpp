// The broker's start message after a trade login (dialog 234, shown without
// blocking), and the frame manager's way of showing its modeless dialogs.
#include "app/framemgr/framemgr.h"

#include "info/userdlgs.h"
#include "qvtrade/dealmgr.h"
#include "trade/connection/htmlmessagedlg.h"

namespace {

constexpr UINT kStartMessageTemplate = 234;
constexpr int kStartMessageNo = 10001;
constexpr const char kStartMessageKey[] = "StartMessage";

// Closing the start message only hides it; the next login's message makes
// its window again.
class CStartMessageDlg : public CHtmlMessageDlg {
public:
    explicit CStartMessageDlg(CWnd* parent) : CHtmlMessageDlg(parent, 0, 0, kStartMessageTemplate) {
        SetButtonMode(2);
    }

protected:
    void OnOK() override { ShowWindow(SW_HIDE); }
    void OnCancel() override { ShowWindow(SW_HIDE); }
};

} // namespace

void CFrameMgr::CreateStartMessageDlg() {
    if (!m_pStartMessage) m_pStartMessage = std::make_unique<CStartMessageDlg>(this);
}

void CFrameMgr::DestroyStartMessageDlg() {
    if (m_pStartMessage && m_pStartMessage->GetSafeHwnd()) m_pStartMessage->DestroyWindow();
    m_pStartMessage.reset();
}

BOOL CFrameMgr::ShowModelessDialog(CDialog* dlg, UINT templateId) {
    if (!dlg) return FALSE;
    if (!dlg->GetSafeHwnd() && !dlg->Create(templateId, this)) return FALSE;
    // The user centre shows the user and its current page afresh.
    if (dlg == m_pUserCenter.get()) {
        m_pUserCenter->UpdateUserLabel();
        m_pUserCenter->RefreshCurrentPage();
    }
    dlg->ShowWindow(dlg->IsIconic() ? SW_RESTORE : SW_SHOW);
    dlg->SetForegroundWindow();
    dlg->BringWindowToTop();
    return TRUE;
}

BOOL CFrameMgr::ShowStartMessage(const CString& tsid) {
    CDealMgr* deal = DealMgr();
    if (!m_pStartMessage || !deal) return TRUE;
    CString url, text;
    int width = 0, height = 0;
    deal->GetHtmlTextMessage(tsid, kStartMessageNo, kStartMessageKey, url, text, width, height);
    if (url.IsEmpty() && text.IsEmpty()) return FALSE;
    // A new message: the window is made again with its size and content.
    if (m_pStartMessage->GetSafeHwnd()) m_pStartMessage->DestroyWindow();
    // The message's text is shown; its address only when it has no text.
    m_pStartMessage->SetMessageSize(width, height);
    m_pStartMessage->SetMessageHtml(text);
    m_pStartMessage->SetMessageUrl(text.IsEmpty() ? url : CString());
    return ShowModelessDialog(m_pStartMessage.get(), kStartMessageTemplate);
}
