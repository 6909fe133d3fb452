// The post-login query of the day's fills.
#include "trade/connection/tradequerydlg.h"

#include "dizi/progressctrlex.h"
#include "qvlog/qvlog.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcloginreg.h"
#include "win32/afxwin.h"

#include <map>
#include <mutex>

namespace {

enum : UINT { IDC_QUERY_TEXT = 1151, IDC_QUERY_BUSY = 1152 };
constexpr UINT_PTR kStartTimer = 1;
constexpr int kWaitSeconds = 120;
constexpr UINT kStrNoTracker = 47051;
constexpr UINT kStrServiceFails = 37060;

// One filter serves the whole process, and its lock guards both fields. The map is used as a set:
// only its keys are read.
struct AccountFilter {
    std::mutex lock;
    bool on = false;
    std::map<CString, CString> ids;
};

AccountFilter& Filter() {
    static AccountFilter filter;
    return filter;
}

// True when the account may be queried under the account filter.
bool Passes(const CString& tradeId) {
    AccountFilter& f = Filter();
    std::lock_guard<std::mutex> hold(f.lock);
    return !f.on || f.ids.count(tradeId) > 0;
}

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CTradeQueryDlg, CDialog)
    ON_WM_TIMER()
    ON_MESSAGE(CMgrVT2::WM_VT_REQUEST_DONE, OnRequestDone)
END_MESSAGE_MAP()

CTradeQueryDlg::CTradeQueryDlg(CWnd* pParent) : CDialog(kTradeQueryDlgTemplate, pParent) {}

// Fini runs here and in DestroyWindow, so the tracker has to bear being closed twice.
CTradeQueryDlg::~CTradeQueryDlg() {
    ReleaseRequest();
    ReleaseResult();
    m_tracker.Fini();
}

void CTradeQueryDlg::EnableAccountFilter() {
    std::lock_guard<std::mutex> hold(Filter().lock);
    Filter().on = true;
}

// Accounts are taken only while the filter is on, so EnableAccountFilter must come first. A filter
// that is on but holds no accounts lets none through. Adding an account twice changes nothing.
void CTradeQueryDlg::AddFilterAccount(const CString& tradeId) {
    std::lock_guard<std::mutex> hold(Filter().lock);
    if (Filter().on)
        Filter().ids[tradeId] = CString();
}

void CTradeQueryDlg::ClearAccountFilter() {
    std::lock_guard<std::mutex> hold(Filter().lock);
    Filter().on = false;
    Filter().ids.clear();
}

BOOL CTradeQueryDlg::IsAccountFilterOn() {
    std::lock_guard<std::mutex> hold(Filter().lock);
    return Filter().on;
}

void CTradeQueryDlg::ReleaseRequest() {
    if (m_pRequest)
        m_pRequest->Release();
    m_pRequest = nullptr;
}

void CTradeQueryDlg::ReleaseResult() {
    if (m_pResult)
        m_pResult->Release();
    m_pResult = nullptr;
}

BOOL CTradeQueryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(2) : nullptr;
    if (m_hIcon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    ReleaseResult();
    if (GetDlgItem(IDC_QUERY_TEXT))
        m_stText.SubclassDlgItem(IDC_QUERY_TEXT, this);
    if (GetDlgItem(IDOK))
        m_btnOK.SubclassDlgItem(IDOK, this);
    // The busy bar takes the place of its placeholder.
    if (CWnd* holder = GetDlgItem(IDC_QUERY_BUSY)) {
        // The rectangle is read before the placeholder is destroyed, and the placeholder goes
        // before the bar is created, because the bar takes over its control id.
        CRect rc;
        holder->GetWindowRect(&rc);
        ScreenToClient(&rc);
        holder->DestroyWindow();
        m_pBusy = std::make_unique<CProgressCtrlEx>(16, 0);
        if (m_pBusy->Create(WS_CHILD | WS_VISIBLE, rc, this, IDC_QUERY_BUSY)) {
            m_pBusy->SetRange(80);
            m_pBusy->SetColors(0xC4C4C4, 0xFFFFFF, 0x808080, 0);
            m_pBusy->SetMode(CProgressCtrlEx::kBusy);
            m_pBusy->SetBusyType(2);
            m_pBusy->SetBusyFill(1);
            m_pBusy->Start();
        } else {
            m_pBusy.reset();
        }
    }
    // Without a tracker no request could be waited for. IDYES is also the result of a run that
    // reached its end, while OnOK gives IDOK.
    if (!m_tracker.Init(this, 1)) {
        ShowText(LoadText(kStrNoTracker));
        EndDialog(IDYES);
        return TRUE;
    }
    // The queries start from a timer, so the dialog finishes its set-up and enters its message
    // loop before the first wait.
    SetTimer(kStartTimer, 1, nullptr);
    CenterWindow();
    return TRUE;
}

void CTradeQueryDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kStartTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // The timer serves once. It is stopped before any wait, which would let it fire again and
    // start a second run inside the first.
    KillTimer(kStartTimer);
    m_strText.Empty();
    CDealMgr* mgr = DealMgr();
    CTradeSvcLoginEntry* entry =
        mgr ? GetTradeSvcLoginRegistry().FindByServiceID(mgr->GetActServiceTSID()) : nullptr;
    if (!entry) {
        // Nothing to query: the dialog stays until the customer closes it.
        ClearAccountFilter();
        return;
    }
    // The entry's UIDs are copied: a wait lets other messages run, and a
    // logout among them may change the registry.
    std::vector<CTradeSvcUIDEntry> uids;
    for (int i = 0; i < entry->GetUIDCount(); ++i)
        if (CTradeSvcUIDEntry* uid = entry->GetUIDAt(i))
            uids.push_back(*uid);
    for (const CTradeSvcUIDEntry& uid : uids) {
        if (!m_hWnd || IsEnded())
            break;   // closed by the customer during a wait: nothing more is asked
        // An empty filter lets every UID through; otherwise only the UID that matches without
        // regard to case is asked.
        if (!m_strUidFilter.IsEmpty() && m_strUidFilter.CompareNoCase(uid.m_strUID) != 0)
            continue;
        QueryUidTrades(uid);
    }
    // Both filters last for one run and must be set again before the next.
    m_strUidFilter.Empty();
    ClearAccountFilter();
    if (m_hWnd && !IsEnded())
        EndDialog(IDYES);
}

// Asks for each account in turn and waits for the answer before the next one. An account that
// cannot be asked is skipped, so one failure does not stop the rest.
void CTradeQueryDlg::QueryUidTrades(const CTradeSvcUIDEntry& entry) {
    for (const auto& account : entry.m_accounts) {
        if (!m_hWnd || IsEnded())
            return;
        if (!account)
            continue;
        // The length is bounded by the field's size, so an id that fills the whole array without a
        // terminating zero is still read correctly. The key below is read the same way.
        const CString tradeId(account->tradeId, static_cast<int>(strnlen(account->tradeId, sizeof account->tradeId)));
        if (!Passes(tradeId))
            continue;
        CDealMgr* mgr = DealMgr();
        // The manager and the service object are fetched again for each account, because messages
        // handled during the previous wait may have ended the login.
        ITSObject* object = mgr ? mgr->GetTSObject(mgr->GetActServiceTSID()) : nullptr;
        if (!object)
            continue;
        ReleaseRequest();
        // The day's whole trade of the account (orders, fills and, for
        // stock, holdings in one answer).
        BOOL made = FALSE;
        if (account->type == 1) {
            made = VTPRequest_QueryTrade(object, &m_pRequest);
        } else if (account->type == 2) {
            made = VTPRequest_TFX_QueryTrade(object, &m_pRequest);
        } else {
            continue;   // overseas and other accounts have no such query
        }
        if (!made || !m_pRequest)
            continue;
        const CString tradeKey(account->tradeKey, static_cast<int>(strnlen(account->tradeKey, sizeof account->tradeKey)));
        VTP_ACCOUNT_INFO info{};
        if (!mgr->BuildRequestAccInfo(object, &info, tradeId, tradeKey, '5', -1) ||
            m_pRequest->SetAccountInfo(&info) < 0)
            continue;
        ReleaseResult();
        // The number is opened before the call, so even a very quick answer finds it. It travels
        // as the message's LPARAM, and OnRequestDone uses it to complete the right wait.
        const int number = m_tracker.Begin();
        VTP_NOTIFYPARAM notify{GetSafeHwnd(), CMgrVT2::WM_VT_REQUEST_DONE, static_cast<LPARAM>(number)};
        if (m_pRequest->Call(&notify) < 0) {
            // No message will come for a refused call, so its number is completed here and
            // collected with a wait of zero.
            m_tracker.Complete(number, CRequestTracker::kAborted);
            m_tracker.Wait(number, 0);
            continue;
        }
        // The parent hears 1 before the wait and 0 after it. Its window is tested again in
        // between, since it may be destroyed while messages run.
        CWnd* parent = GetParent();
        if (parent)
            parent->SendMessage(WM_TRADEQUERY_WAIT, 1, 0);
        int status = CRequestTracker::kUnknown;
        const BOOL waited = m_tracker.Wait(number, kWaitSeconds, &status);
        if (parent && ::IsWindow(parent->GetSafeHwnd()))
            parent->SendMessage(WM_TRADEQUERY_WAIT, 0, 0);
        if (!waited || status != CRequestTracker::kDone) {
            // Aborted or no answer in time: the answer is not wanted any more.
            if (m_pRequest)
                m_pRequest->Cancel();
            continue;
        }
        if (!m_pRequest->GetResult(&m_pResult) || !m_pResult)
            continue;
        // Code 0 is success and shows nothing. The other codes end in a text, and the loop goes on
        // to the next account.
        const int code = m_pResult->GetResultCode();
        if (code == 0)
            continue;
        CString text;
        if (code == VT_RESULT_NO_ANSWER || code == 8000 || code == 8100 || code == 8200) {
            // The broker was not reached or gave no readable answer; the
            // trade library's words for these codes speak of orders.
            text = LoadText(kStrServiceFails);
        } else if (!CDealMgr::XferErrorCode(code, text) || text.IsEmpty()) {
            // Used when the trade library has no words for the code: the answer's own error code
            // and description, with null taken as empty.
            const char* err = m_pResult->GetErrorCode();
            const char* desc = m_pResult->GetDescription();
            text.Format("%s %s", err ? err : "", desc ? desc : "");
        }
        ShowText(text);
    }
}

// The text is kept even when the control is absent. A later failure replaces an earlier one, so
// the last one stays on view.
void CTradeQueryDlg::ShowText(const CString& text) {
    m_strText = text;
    if (m_stText.m_hWnd)
        m_stText.SetTextAndRepaintParent(text);
}

LRESULT CTradeQueryDlg::OnRequestDone(WPARAM, LPARAM lParam) {
    m_tracker.Complete(static_cast<int>(lParam), CRequestTracker::kDone);
    return 0;
}

void CTradeQueryDlg::OnOK() {
    // Aborting lets the pending Wait return. The loops in OnTimer and QueryUidTrades then see that
    // the dialog has ended and ask nothing more.
    if (m_tracker.GetPendingCount() > 0)
        m_tracker.Abort(1);
    EndDialog(IDOK);
}

BOOL CTradeQueryDlg::DestroyWindow() {
    // The bar is stopped and destroyed while its parent still exists, and the tracker is closed
    // before the window it was given in OnInitDialog goes.
    if (m_pBusy) {
        if (m_pBusy->IsRunning())
            m_pBusy->End();
        if (m_pBusy->m_hWnd)
            m_pBusy->DestroyWindow();
        m_pBusy.reset();
    }
    m_tracker.Fini();
    return CDialog::DestroyWindow();
}
