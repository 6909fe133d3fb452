// The certificate sign dialog and the certificate message dialog.
#include "qvcertui/cadialogs.h"

#include "dizi/progressctrlex.h"
#include "qvcert/caplugin.h"
#include "qvtradeproxy/tradeproxy.h"
#include "web/htmlmessagewnd.h"
#include "win32/afxwin.h"

#include <cstring>
#include <set>

namespace {

// Runs the after-login signature checks of a service's certificates in one dialog and shows a
// certificate's HTML notice in another. In the first, a one-shot timer collects the distinct
// certificates, and StartNext then works through them by index. With a caller-supplied check it
// loops in place; otherwise it signs, sends a request and returns, and OnCheckDone judges the
// answer and calls StartNext again. Both paths gather failures through Fail and end in Finish. At
// most one request is pending, held in m_pRequest until the answer, DestroyWindow or the
// destructor releases it.
enum : UINT {
    IDC_CASIGN_LABEL = 1151,
    IDC_CASIGN_BUSY = 1152,
    IDC_CAMSG_AREA = 6538,
    WM_CASIGN_DONE = WM_APP + 0x2B4,
};
constexpr UINT_PTR kStartTimer = 1;
constexpr int kLabelFontHeight = 12;
constexpr UINT kStrClose = 37073;
constexpr UINT kStrNoRequest = 54801, kStrNoPlugin = 54802, kStrPluginInit = 54803, kStrNoCall = 54804,
               kStrNoAnswer = 54805, kStrRefused = 54806;

CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// Reads a fixed-size field without needing a terminator: strnlen stops at N, so a completely
// filled field gives all N characters.
template <size_t N>
std::string Text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Fills a fixed-size field so that it is terminated whatever the length: a 10-character text put
// into an 8-byte field keeps 7 characters and a zero. Clearing first leaves no old bytes behind a
// shorter text.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// Whether the broker asks the certificate to sign a text after login.
bool NeedsSignature(const VTP_CAINFO& ca) {
    return ca.require && ca.signer[0] && ca.signText[0] && (ca.signMode == 0 || ca.signMode == 1);
}

} // namespace

// ---- CCASignDlg -------------------------------------------------------------

struct CCASignDlg::Check {
    VTP_CAINFO info{};
};

BEGIN_MESSAGE_MAP(CCASignDlg, CDialog)
    ON_WM_TIMER()
    ON_MESSAGE(WM_CASIGN_DONE, OnCheckDone)
END_MESSAGE_MAP()

CCASignDlg::CCASignDlg(CWnd* parent) : CDialog(IDD, parent) {}

// Must stay in this file, where Check and CProgressCtrlEx are complete types; the header only
// declares them, and the vector and unique_ptr members need their full definitions to be
// destroyed.
CCASignDlg::~CCASignDlg() {
    if (m_pRequest) {
        m_pRequest->Cancel();
        m_pRequest->Release();
    }
    // The memset relies on VTP_CAINFO being plain data; a member with its own constructor or
    // destructor would not survive it.
    for (Check& c : m_checks)
        std::memset(&c.info, 0, sizeof c.info);
    if (m_pObject)
        m_pObject->Release();
}

void CCASignDlg::SetServiceObject(ITSObject* object) {
    // The new reference is taken before the old one is dropped, so setting the same object again
    // cannot destroy it in between. Null just clears the member.
    if (object)
        object->AddRef();
    if (m_pObject)
        m_pObject->Release();
    m_pObject = object;
}

BOOL CCASignDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(2) : nullptr;
    if (m_hIcon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    // The label's text stands 12 pixels high in the dialog's typeface.
    if (CWnd* label = GetDlgItem(IDC_CASIGN_LABEL)) {
        LOGFONT lf{};
        CFont* base = GetFont();
        if (base && base->GetLogFont(&lf)) {
            // A negative height asks for the character height rather than the cell height, and
            // width 0 lets the system choose the matching width. The font is a member because the
            // label uses it without owning it.
            lf.lfHeight = -kLabelFontHeight;
            lf.lfWidth = 0;
            if (m_labelFont.CreateFontIndirect(&lf))
                label->SetFont(&m_labelFont);
        }
    }
    // The busy bar takes the place of its placeholder.
    if (CWnd* holder = GetDlgItem(IDC_CASIGN_BUSY)) {
        // The placeholder is measured before it is destroyed, and the bar reuses its id, so Finish
        // can move the bar through GetDlgItem like any other control.
        CRect rc;
        holder->GetWindowRect(&rc);
        ScreenToClient(&rc);
        holder->DestroyWindow();
        m_pBusy = std::make_unique<CProgressCtrlEx>(16, 0);
        if (m_pBusy->Create(WS_CHILD | WS_VISIBLE, rc, this, IDC_CASIGN_BUSY)) {
            m_pBusy->SetRange(120);
            m_pBusy->SetColors(0xC4C4C4, 0xFFFFFF, 0x808080, 0);
            m_pBusy->SetMode(CProgressCtrlEx::kBusy);
            m_pBusy->SetBusyType(CProgressCtrlEx::kBusyBounce);
            m_pBusy->SetBusyFill(1);
            m_pBusy->Start();
        } else {
            m_pBusy.reset();
        }
    }
    // The checks start from a timer so that initialisation completes first; they may ask for a
    // password or end the dialog.
    SetTimer(kStartTimer, 1, nullptr);
    return TRUE;
}

void CCASignDlg::OnTimer(UINT_PTR id) {
    if (id != kStartTimer) {
        CDialog::OnTimer(id);
        return;
    }
    // One shot only: a second tick would add every certificate to m_checks again.
    KillTimer(kStartTimer);
    if (CWnd* button = GetDlgItem(IDCANCEL))
        button->ShowWindow(SW_HIDE);
    // No service object counts as no accounts, and the dialog then succeeds with zero checks made.
    const int accounts = m_pObject ? m_pObject->GetAccCount() : 0;
    if (accounts < 1) {
        m_bFinished = true;
        EndDialog(IDOK);
        return;
    }
    // One check per certificate ("signer-signerKey-classId"), however many
    // accounts share it.
    std::set<std::string> seen;
    for (int i = 0; i < accounts; ++i) {
        VTP_ACCOUNT_INFO account{};
        Check c;
        if (!m_pObject->GetAccount(i, &account) || !m_pObject->GetCAInfo(account.type, &c.info, account.uid))
            continue;
        const std::string key = Text(c.info.signer) + "-" + Text(c.info.signerKey) + "-" + Text(c.info.classId);
        // The key enters the set before the signature test, so the first account read with a
        // certificate decides for it. Accounts with keys A-1-P, A-1-P and B-2-P give at most two
        // checks.
        if (!seen.insert(key).second || !NeedsSignature(c.info))
            continue;
        m_checks.push_back(c);
    }
    m_nNext = 0;
    StartNext();
}

// Starts the next check; a check that cannot start is a failure and the next
// one follows.
void CCASignDlg::StartNext() {
    if (m_signCheck) {
        // The caller's check waits for each answer while messages flow.
        m_bChecking = true;
        // The handle is kept in a local because the check lets messages flow and the dialog may be
        // destroyed meanwhile. After each check no member may be touched until IsWindow has
        // confirmed the window.
        const HWND self = m_hWnd;
        while (m_nNext < m_checks.size()) {
            // A copy, so the caller's check does not depend on m_checks while it waits.
            const VTP_CAINFO ca = m_checks[m_nNext].info;
            ++m_nNext;
            ++m_nChecks;
            const CString failure = m_signCheck(ca);
            if (!::IsWindow(self))
                return;
            if (!failure.IsEmpty())
                Fail(failure);
        }
        m_bChecking = false;
        Finish();
        return;
    }
    while (m_nNext < m_checks.size()) {
        const VTP_CAINFO& ca = m_checks[m_nNext].info;
        // The index moves on before any step can fail, so each "continue" below goes to the next
        // certificate instead of repeating this one. Every failing path must also release the
        // request it created.
        ++m_nNext;
        ++m_nChecks;
        VTP_CASIGNCHECK record{};
        Put(record.signer, Text(ca.signer));
        Put(record.signText, Text(ca.signText));
        ITSRequest* request = nullptr;
        if (!VTPRequest_CASignCheck(m_pObject, &request, &record) || !request) {
            Fail(Load(kStrNoRequest));
            continue;
        }
        void* raw = nullptr;
        if (!VTPGetCAObject(ca.classId, &raw) || !raw) {
            CString text;
            text.Format(Load(kStrNoPlugin).GetString(), Text(ca.classId).c_str());
            Fail(text);
            request->Release();
            continue;
        }
        auto* plugin = static_cast<ICAPlugin*>(raw);
        if (!plugin->Init(ca.param)) {
            Fail(Load(kStrPluginInit));
            plugin->Release();
            request->Release();
            continue;
        }
        char extra[64];
        // Joins the two extra values with a bar: "AB" and 3 give "AB|3". The result is cut to 63
        // characters if longer.
        std::snprintf(extra, sizeof extra, "%s|%d", Text(ca.extra).c_str(), ca.extraValue);
        // The customer is asked for the certificate password here.
        const int signedOk = request->Sign(plugin, ca.signer, ca.signerKey, ca.classId, extra);
        plugin->Release();
        // Zero means signed. Otherwise the request's own error text is preferred, with the general
        // signing text and the error number as the fallback.
        if (signedOk != 0) {
            CString text = request->GetErrorText();
            if (text.IsEmpty())
                text.Format("%s(%d)", qvcert::CertErrorText(qvcert::CERT_SIGN_FAILED).c_str(), request->GetErrorNo());
            Fail(text);
            request->Release();
            continue;
        }
        // The completion message comes back to this window, where the message map leads it to
        // OnCheckDone, which does not read the index passed along.
        VTP_NOTIFYPARAM notify{m_hWnd, WM_CASIGN_DONE, static_cast<LPARAM>(m_nNext)};
        if (request->Call(&notify) != 0) {
            Fail(Load(kStrNoCall));
            request->Release();
            continue;
        }
        // From here m_pRequest owns the reference, and the loop pauses until OnCheckDone resumes
        // it.
        m_pRequest = request;
        return;
    }
    Finish();
}

LRESULT CCASignDlg::OnCheckDone(WPARAM, LPARAM) {
    // The member is cleared first because StartNext may store the next request in it. A message
    // that finds no pending request is ignored.
    ITSRequest* request = m_pRequest;
    m_pRequest = nullptr;
    if (!request)
        return 0;
    ITSResult* result = nullptr;
    if (!request->GetResult(&result) || !result) {
        Fail(Load(kStrNoAnswer));
    } else if (result->GetResultCode() != 0) {
        // A description "Rejected" with code "12" is listed as "Rejected[12]"; if both are empty
        // the no-answer text stands in.
        CString desc = result->GetDescription(), code = result->GetErrorCode();
        CString text;
        if (desc.IsEmpty() && code.IsEmpty())
            text = Load(kStrNoAnswer);
        else
            text.Format("%s[%s]", desc.GetString(), code.GetString());
        Fail(text);
    } else {
        // A zero result code only means that the call went through; the verdict on the signature
        // is in the decoded answer.
        VTP_CASIGNCHECK_RESULT answer{};
        if (!VTPResult_CASignCheck(result, &answer))
            Fail(Load(kStrNoAnswer));
        else if (!answer.ok)
            Fail(answer.message[0] ? CString(answer.message) : Load(kStrRefused));
    }
    if (result)
        result->Release();
    request->Release();
    StartNext();
    return 0;
}

void CCASignDlg::Fail(const CString& text) {
    // The count and the text must grow together, since Finish sizes the label from the count.
    ++m_nFailures;
    m_strFailures += text;
    m_strFailures += "\r\n";
}

void CCASignDlg::Finish() {
    m_bFinished = true;
    if (m_nFailures == 0) {
        EndDialog(IDOK);
        return;
    }
    if (m_pBusy) {
        m_pBusy->End();
        m_pBusy->ShowWindow(SW_HIDE);
    }
    CWnd* label = GetDlgItem(IDC_CASIGN_LABEL);
    if (label && m_nFailures > 1) {
        // One label line per failure: the dialog grows by the extra lines,
        // its top moving up by half of that, and what lies below moves down.
        CRect lr;
        label->GetWindowRect(&lr);
        ScreenToClient(&lr);
        // With 3 failures and a label 16 pixels high, extra is 32: the label becomes 48 high, the
        // controls below move down 32, and the window grows by 32 while its top rises 16.
        const int extra = (m_nFailures - 1) * lr.Height();
        label->SetWindowPos(nullptr, 0, 0, lr.Width(), lr.Height() * m_nFailures, SWP_NOMOVE | SWP_NOZORDER);
        for (UINT id : {UINT(IDC_CASIGN_BUSY), UINT(IDCANCEL)})
            if (CWnd* w = GetDlgItem(id)) {
                CRect r;
                w->GetWindowRect(&r);
                ScreenToClient(&r);
                w->SetWindowPos(nullptr, r.left, r.top + extra, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            }
        CRect wr;
        GetWindowRect(&wr);
        SetWindowPos(nullptr, wr.left, wr.top - extra / 2, wr.Width(), wr.Height() + extra, SWP_NOZORDER);
    }
    CString shown = m_strFailures;
    // Drops the line break after the last failure, which would otherwise add an empty line to the
    // label.
    shown.TrimRight();
    SetDlgItemText(IDC_CASIGN_LABEL, shown);
    // This is the button that OnTimer hid; it returns only when there are failures to read.
    if (CWnd* button = GetDlgItem(IDCANCEL)) {
        button->SetWindowText(Load(kStrClose));
        button->ShowWindow(SW_SHOW);
    }
}

BOOL CCASignDlg::DestroyWindow() {
    // A check still running is not waited for: its answer goes nowhere.
    if (m_bChecking && m_abortWait) {
        // Cleared before the call so that a nested DestroyWindow does not abort the same wait
        // twice.
        m_bChecking = false;
        m_abortWait();
    }
    // Clearing the pointer here keeps the destructor from cancelling and releasing the request a
    // second time.
    if (m_pRequest) {
        m_pRequest->Cancel();
        m_pRequest->Release();
        m_pRequest = nullptr;
    }
    if (m_pBusy) {
        m_pBusy->End();
        m_pBusy.reset();
    }
    return CDialog::DestroyWindow();
}

// ---- CCAMsgDlg --------------------------------------------------------------

CCAMsgDlg::CCAMsgDlg(CWnd* parent) : CDialog(IDD, parent) {}

// Defaulted here rather than in the header because destroying m_pMsg needs the full
// CHtmlMessageWnd type.
CCAMsgDlg::~CCAMsgDlg() = default;

void CCAMsgDlg::SetHtml(const char* html) {
    m_strHtml = html ? html : "";
    const int body = m_strHtml.Find("<BODY");
    if (body < 0)
        return;
    m_strHtml = m_strHtml.Mid(body);
    // The search runs on the text already cut at "<BODY", so an earlier closing tag is not found.
    // "x<BODY>hi</BODY>y" ends as "<BODY>hi</BODY>"; the 7 added below is the length of the
    // closing tag. Both searches are case-sensitive.
    const int end = m_strHtml.Find("</BODY>");
    if (end < 0)
        return;
    m_strHtml = m_strHtml.Left(end + 7);
    if (m_pMsg && m_pMsg->GetSafeHwnd() && !m_strHtml.IsEmpty())
        m_pMsg->SetHtmlText(m_strHtml);
}

BOOL CCAMsgDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CWnd* holder = GetDlgItem(IDC_CAMSG_AREA);
    if (!holder)
        return FALSE;
    CRect rc;
    holder->GetWindowRect(&rc);
    ScreenToClient(&rc);
    holder->DestroyWindow();
    m_pMsg = std::make_unique<CHtmlMessageWnd>();
    if (!m_pMsg->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc, this, IDC_CAMSG_AREA)) {
        // Without its window the object is dropped, so m_pMsg is non-null after initialisation
        // only when the message area exists.
        m_pMsg.reset();
        return FALSE;
    }
    if (!m_strHtml.IsEmpty())
        m_pMsg->SetHtmlText(m_strHtml);
    return TRUE;
}
