// CQueryPasswordPanel: the password check and change requests to the
// account-query service and the handling of their answers.
//
// Passwords pass from the fields into the request record and from there to
// the service; the record's copies are wiped as soon as the request is sent,
// and none is ever logged. The verified id and password are handed to the
// main frame, which keeps them in memory for the frame's report views.
#include "trade/acct/acctpassword.h"
#include "common/frame/framebars.h"

#include "common/base/appwnd.h"
#include "common/frame/framepages.h"
#include "trade/connection/accountreportframe.h"
#include "trade/connection/querywait.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "resources/strings.h"
#include "win32/app.h"
#include "win32/winbase.h"

#include <cstring>
#include <ctime>

namespace {

enum : UINT {
    IDS_BUSY = 50275,
    IDS_NO_ID = 57605,
    IDS_CONFIRM_DIFFERS = 50277,
    IDS_NO_RESULT = 50273,
    IDS_PASSWORD_CHANGED = 50309,
    IDS_FAIL_NOT_CONNECTED = 50276,
    IDS_FAIL_SEND = 50308,
    IDS_FAIL_TIMEOUT = 57607,
    IDS_FAIL_BAD_ANSWER = 57606,
    IDS_FAIL_CLOSED = 50304,
    IDS_STATUS_7 = 50300,
    IDS_STATUS_8 = 50301,
    IDS_STATUS_9 = 50302,
    IDS_STATUS_10 = 57604,
    IDS_STATUS_12 = 50303,
    IDS_NO_IDENTITY = 52100,     // the account-query login record cannot be read
    IDS_NOT_SENT = 52101,        // the service refused the request
    IDS_TOO_LONG = 52102,        // a field is longer than the service takes
    IDS_MISSED_TRIES = 52106,    // wrong passwords since the last verification: count, time
};

void Wipe(CString& text) {
    std::string& s = text.str();
    SecureZeroMemory(s.data(), s.size());
    s.clear();
}

// Copies a text into a record field; FALSE (and nothing copied) when it does
// not fit, so that nothing is cut without the user knowing.
template <std::size_t N>
BOOL PutField(char (&field)[N], const CString& text) {
    std::memset(field, 0, N);
    if (text.GetLength() > static_cast<int>(N - 1))
        return FALSE;
    std::memcpy(field, text.GetString(), static_cast<std::size_t>(text.GetLength()));
    return TRUE;
}

} // namespace

void CQueryPasswordPanel::OnOK() {
    if (m_busy)
        return;
    ReadFields();
    m_typed = 0;
    if (m_mode == 1)
        ChangePassword();
    else
        Verify();
}

void CQueryPasswordPanel::Verify() {
    CString rememberedId, rememberedPassword;
    if (auto* frame = dynamic_cast<IAccountReportFrame*>(MainFrame()))
        frame->GetQueryLogin(rememberedId, rememberedPassword);
    if (m_id.IsEmpty()) {
        Wipe(rememberedPassword);
        ShowMessageId(this, IDS_NO_ID);
        FocusField(1);
        return;
    }
    CString password;
    if (m_id != rememberedId) {
        if (CWnd::GetFocus() == &m_idEdit && m_password.IsEmpty()) {
            Wipe(rememberedPassword);
            m_passwordEdit.SetWindowText("");
            FocusField(2);
            return;
        }
        password = m_password;
    } else {
        password = m_password.IsEmpty() ? rememberedPassword : m_password;
    }
    Wipe(rememberedPassword);
    if (SendRequest(m_id, password, CString()))
        ShowBusy(IDS_BUSY);
    Wipe(password);
}

void CQueryPasswordPanel::ChangePassword() {
    CWnd* focus = CWnd::GetFocus();
    if (!focus)
        return;
    if (m_id.IsEmpty()) {
        ShowMessageId(this, IDS_NO_ID);
        FocusField(1);
        return;
    }
    if (focus == &m_idEdit && m_password.IsEmpty()) {
        FocusField(2);
        return;
    }
    if (focus == &m_passwordEdit && m_newPassword.IsEmpty()) {
        FocusField(3);
        return;
    }
    if (focus == &m_newPasswordEdit && m_confirm.IsEmpty()) {
        FocusField(4);
        return;
    }
    if (m_confirm != m_newPassword) {
        ShowMessageId(this, IDS_CONFIRM_DIFFERS);
        FocusField(4);
        return;
    }
    if (SendRequest(m_id, m_password, m_newPassword))
        ShowBusy(IDS_BUSY);
}

BOOL CQueryPasswordPanel::SendRequest(const CString& id, const CString& password, const CString& newPassword) {
    if (id.IsEmpty())
        return FALSE;
    // The identity of the account-query login: without a main frame there is
    // no login to verify for; a logged-in session without an account-query
    // record cannot send one either.
    CWnd* frame = MainFrame();
    CString branch, userId;
    if (!frame || (g_pStockMgr && g_pStockMgr->IsLogin() && !g_pStockMgr->GetQueryAccount(branch, userId, 0, TRUE))) {
        ShowFailure(IDS_NO_IDENTITY, 1);
        return FALSE;
    }
    WipeRecords();
    BOOL fits = TRUE;
    BOOL sent = FALSE;
    DWORD handle = 0;
    if (m_request) {
        TORRelease(m_request);
        m_request = 0;
    }
    if (m_mode == 1) {
        fits = PutField(m_change.userId, userId) && PutField(m_change.branch, branch) &&
               PutField(m_change.queryId, id) && PutField(m_change.oldPassword, password) &&
               PutField(m_change.newPassword, newPassword);
        if (fits)
            sent = TORChangePwd(&m_change, &handle);
    } else {
        CUserSettings* settings = GetUserSettingStore();
        const CString login = settings ? settings->Name() : CString();
        fits = PutField(m_verify.userId, userId) && PutField(m_verify.branch, branch) &&
               PutField(m_verify.queryId, id) && PutField(m_verify.loginName, login) &&
               PutField(m_verify.password, password);
        if (fits)
            sent = TORVerify(&m_verify, &handle);
    }
    WipeRecords();
    if (!fits) {
        ShowFailure(IDS_TOO_LONG, 1);
        return FALSE;
    }
    if (!sent || handle == 0) {
        ShowFailure(IDS_NOT_SENT, 1);
        return FALSE;
    }
    m_request = handle;
    ForgetSent();
    m_sentId = id;
    if (m_mode == 0)
        m_sentPassword = password;
    return TRUE;
}

void CQueryPasswordPanel::ShowFailure(UINT textId, int focus) {
    ShowMessageId(this, textId);
    EnableButtons(TRUE);
    FocusField(focus);
}

void CQueryPasswordPanel::EnableButtons(BOOL enable) {
    m_left.EnableWindow(enable);
    m_middle.EnableWindow(enable);
    m_right.EnableWindow(enable);
}

void CQueryPasswordPanel::ShowBusy(UINT textId) {
    CWnd* main = MainFrame();
    if (auto* frame = dynamic_cast<IFrameBars*>(main)) {
        dynamic_cast<CFrameWnd*>(main)->SetMessageText(CStrUtil::LoadResourceString(textId));
        if (CWnd* bar = frame->GetStatusBarWnd(); bar && bar->GetSafeHwnd()) {
            bar->Invalidate();
            bar->UpdateWindow();
        }
    }
    // the wait is shown whether or not the frame has a status bar: the
    // buttons stay off until the answer or a cancel
    m_busy = TRUE;
    EnableButtons(FALSE);
}

void CQueryPasswordPanel::EndBusy() {
    EnableButtons(TRUE);
    m_busy = FALSE;
    if (CWnd* frame = MainFrame(); frame && frame->GetSafeHwnd())
        frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
}

void CQueryPasswordPanel::ForgetLogin() {
    if (auto* frame = dynamic_cast<IAccountReportFrame*>(MainFrame())) {
        frame->SetQueryLogin("", "");
        frame->SetQueryLoginFlag(0);
    }
}

void CQueryPasswordPanel::OpenFirstReport() {
    auto* frame = dynamic_cast<IFramePages*>(MainFrame());
    if (!frame)
        return;
    CString address;
    if (frame->LookupMapText(frame->GetReportMapId(), address) && !address.IsEmpty())
        frame->ExecuteUrl(address, 0);
}

void CQueryPasswordPanel::OnForgetAndOpen() {
    ForgetLogin();
    OpenFirstReport();
}

void CQueryPasswordPanel::OnLogout() {
    if (m_busy) {
        if (m_request) {
            TORRelease(m_request);
            m_request = 0;
        }
        ForgetSent();
        EndBusy();
        return;
    }
    ForgetLogin();
    OpenFirstReport();
}

LRESULT CQueryPasswordPanel::OnCancelMessage(WPARAM, LPARAM) {
    OnLogout();
    return 0;
}

LRESULT CQueryPasswordPanel::OnFocusMessage(WPARAM, LPARAM) {
    FocusField(0);
    return 0;
}

LRESULT CQueryPasswordPanel::OnQueryNotify(WPARAM wParam, LPARAM lParam) {
    const DWORD handle = static_cast<DWORD>(lParam);
    if (handle == 0 || handle != m_request)
        return 0;
    int focus = 1;
    // the wait's status-bar text goes, whatever the outcome
    if (CWnd* frame = MainFrame(); frame && frame->GetSafeHwnd())
        frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    switch (static_cast<int>(wParam)) {
    case TOR_FAIL_NOT_CONNECTED: ShowMessageId(this, IDS_FAIL_NOT_CONNECTED); break;
    case TOR_FAIL_SEND:
    case TOR_FAIL_REFUSED: ShowMessageId(this, IDS_FAIL_SEND); break;
    case TOR_FAIL_TIMEOUT: ShowMessageId(this, IDS_FAIL_TIMEOUT); break;
    case TOR_FAIL_BAD_ANSWER: ShowMessageId(this, IDS_FAIL_BAD_ANSWER); break;
    case TOR_FAIL_CLOSED: ShowMessageId(this, IDS_FAIL_CLOSED); break;
    case 0: {
        int status = -1;
        int lockSeconds = 0;
        int missed = 0;
        long long missedAt = 0;
        char cause[sizeof TORVerifyResult::cause] = "";
        if (m_mode == 1) {
            ITORChangePasswd* answer = nullptr;
            if (TORGetInterfaceChangePasswd(handle, &answer) && answer) {
                status = answer->GetStatus();
                lockSeconds = answer->GetLockSeconds();
            }
        } else {
            ITORVerify* answer = nullptr;
            if (TORGetInterfaceVerify(handle, &answer) && answer) {
                if (const TORVerifyResult* result = answer->GetResult()) {
                    status = result->status;
                    lockSeconds = result->lockSeconds;
                    std::memcpy(cause, result->cause, sizeof cause);
                    cause[sizeof cause - 1] = '\0';
                    missed = result->missed;
                    missedAt = result->missedAt;
                } else
                    ShowMessageId(this, IDS_NO_RESULT);
            }
        }
        auto* frame = dynamic_cast<IAccountReportFrame*>(MainFrame());
        switch (status) {
        case TOR_STATUS_OK:
            if (m_mode == 1) {
                if (frame) {
                    CString id, password;
                    frame->GetQueryLogin(id, password);
                    Wipe(password);
                    if (id == m_sentId)
                        frame->SetQueryLogin(id, "");  // the next report verifies the new password
                }
                ShowMessageId(this, IDS_PASSWORD_CHANGED);
            } else if (frame) {
                // the id and password that were sent: the remembered password
                // when the field was left empty, never what was typed since
                frame->SetQueryLogin(m_sentId, m_sentPassword);
                frame->SetQueryLoginFlag(1);
            }
            if (CWnd* parent = GetParent())
                parent->PostMessage(WM_QUERYPANEL_VERIFIED, 0, 0);
            Wipe(m_id);
            Wipe(m_password);
            Wipe(m_newPassword);
            Wipe(m_confirm);
            for (int i = 1; i <= 4; ++i)
                EditOf(i).SetWindowText("");
            m_pushTexts = TRUE;
            Invalidate();
            if (missed > 0) {
                // wrong passwords for the id since its last verification
                const CString when = missedAt > 0
                                         ? COleDateTime(static_cast<time_t>(missedAt)).Format("%Y/%m/%d %H:%M:%S")
                                         : CString();
                CString text;
                text.Format(CStrUtil::LoadResourceString(IDS_MISSED_TRIES), missed, when.GetString());
                ShowMessageStr(this, text);
            }
            break;
        case 7: ShowMessageId(this, IDS_STATUS_7); break;
        case 8:
            ShowMessageId(this, IDS_STATUS_8);
            focus = 2;
            break;
        case 9:
            if (lockSeconds > 0) {
                ShowMessageStr(this, QueryWaitText(lockSeconds, cause));
            } else {
                ShowMessageId(this, IDS_STATUS_9);
            }
            break;
        case 10: ShowMessageId(this, IDS_STATUS_10); break;
        case 12: ShowMessageId(this, IDS_STATUS_12); break;
        default: break;
        }
        break;
    }
    default:
        break;
    }
    FocusField(focus);
    EnableButtons(TRUE);
    m_busy = FALSE;
    m_request = 0;
    ForgetSent();
    TORRelease(handle);
    return 0;
}
