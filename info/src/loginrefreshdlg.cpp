// The reference-data refresh after a login.
#include "info/refreshdlg.h"

#include "common/managers/sessionmanager.h"
#include "common/managers/quotemanager.h"
#include "common/managers/managerregistry.h"
#include "dizi/progressctrlex.h"
#include "info/usersettings.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "quote/vdapi.h"
#include "zirevu/qvcutil.h"
#include "resources/strings.h"

#include <exception>
#include <stdexcept>

namespace {

// Refreshes the reference data on a worker job while a dialog shows the progress. The dialog's
// first timer starts the job; the job posts a code for each part it begins, and one end notice
// with the result. OnRefreshNotify turns the codes into text and hands the end to EndRefresh,
// which records the outcome, reconnects the quote manager and closes the dialog. The cancel button
// is hidden and disabled at first, and its enabled state decides whether the user may leave early.
// m_bEnded makes sure that the end is handled once.
CQVLog s_log("CLoginRefreshDlg");

enum : UINT { IDC_REFRESH_TEXT = 1121, IDC_REFRESH_BUSY = 1152, IDC_REFRESH_CANCEL = 6679 };
constexpr UINT_PTR kStartTimer = 1;
constexpr UINT_PTR kCancelTimer = 2;
// The cancel button appears after 15 seconds.
constexpr UINT kCancelAfterMs = 15000;
constexpr UINT kStrAppTitle = 57344;
constexpr UINT kStrExchanges = 37127;
constexpr UINT kStrInfo = 38983;
constexpr UINT kStrTickSizes = 37128;
constexpr UINT kStrSymbols = 37123;
constexpr UINT kStrGroups = 37124;

// The exchange list is handed out as an untyped pointer; this gives it its record type back for
// indexing.
const QVExchRecord* Exchanges(void* list) { return static_cast<const QVExchRecord*>(list); }

} // namespace

// ------------------------------------------------------------ CLoginRefreshJob

void CLoginRefreshJob::Stop(DWORD waitMs) {
    // The flag first, so that the worker stops between calls; the abort makes
    // the running call return.
    RequestStop();
    VDRefreshAbort();
    CThreadJob::Stop(waitMs);
}

// Runs on the worker thread and reaches the dialog only through Post. Each part reports what was
// really done, and a single missing part makes the whole result a failure, although the remaining
// parts are still tried. After a successful VDRefreshBegin no path returns before VDRefreshEnd.
void CLoginRefreshJob::Run() {
    bool ok = false;
    if (VDRefreshBegin(m_dbServer, m_key, "")) {
        bool all = true;
        Post(2, kRefreshInfo);
        Post(2, kRefreshTickSizes);
        Post(2, kRefreshExchanges);
        const unsigned settings = kRefreshExchanges | kRefreshInfo | kRefreshTickSizes;
        unsigned done = 0;
        VDRefreshSetting(settings, &done, 1);
        // Three parts are asked for with one mask, and all three bits must come back. If one is
        // missing the comparison fails and the run counts as incomplete.
        all = done == settings;
        void* exchanges = nullptr;
        int count = 0;
        if (!IsStopRequested() && VDGetExch(&exchanges, &count, 1) && exchanges) {
            for (int i = 0; i < count && !IsStopRequested(); ++i) {
                // The cast to 16 bits keeps a negative id out of the upper half: -1 becomes 0xFFFF
                // instead of 0xFFFFFFFF. The upper half has to stay free, because the id is
                // combined there with kRefreshSymbols and ProgressText takes the two apart again.
                const UINT id = static_cast<UINT>(static_cast<uint16_t>(Exchanges(exchanges)[i].exchId));
                Post(2, kRefreshSymbols | id);
                CUIntArray ids, doneIds;
                ids.Add(id);
                VDRefreshSymbol(ids, doneIds, 1, 1);
                // One exchange is asked for at a time, so success means exactly one confirmed id,
                // and the same one.
                all = all && doneIds.GetSize() == 1 && doneIds.GetAt(0) == id;
            }
        } else {
            // Also reached when a stop came before the list was fetched.
            all = false;
        }
        // Tests the pointer rather than the success of VDGetExch, so a list is freed on both
        // branches.
        if (exchanges)
            VDFree(exchanges);
        if (!IsStopRequested()) {
            Post(2, kRefreshGroups);
            unsigned groups = 0;
            VDRefreshGroup(kRefreshGroups, &groups, 1, "5,10");
            all = all && groups == kRefreshGroups;
            // Only what the service confirmed counts: a part it did not do
            // leaves the refresh to be run again at the next login.
            ok = all && !IsStopRequested();
        }
        VDRefreshEnd();
    }
    if (!ok)
        s_log.Write(QVLOG_WARN, "reference data not all refreshed%s", IsStopRequested() ? " (stopped)" : "");
    if (IsStopRequested())
        return;  // Stop has told the window
    // 1 stands for a complete refresh and 0 for a failed one; 2 is kept for progress.
    Post(ok ? 1 : 0, 0);
}

// ------------------------------------------------------------ CLoginRefreshDlg

BEGIN_MESSAGE_MAP(CLoginRefreshDlg, CDialog)
    ON_WM_TIMER()
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
    ON_COMMAND(IDC_REFRESH_CANCEL, OnCancel)
    ON_MESSAGE(WM_THREADJOB_DONE, OnRefreshNotify)
END_MESSAGE_MAP()

CLoginRefreshDlg::CLoginRefreshDlg(CWnd* pParent, BOOL disableParent, BOOL hideParent)
    : CDialog(kLoginRefreshDlgTemplate, pParent), m_pParentWnd(pParent), m_bDisableParent(disableParent),
      m_bHideParent(hideParent) {}

// OnDestroy has normally released the list already; the pointer is null then and the second call
// does nothing.
CLoginRefreshDlg::~CLoginRefreshDlg() { ReleaseExchanges(); }

BOOL CLoginRefreshDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    try {
        SetWindowText(CStrUtil::LoadResourceString(kStrAppTitle));
        // CancelAllowed looks at this enabled state, so disabling the button also holds back the
        // Escape and Enter keys.
        if (CWnd* cancel = GetDlgItem(IDC_REFRESH_CANCEL)) {
            cancel->ShowWindow(SW_HIDE);
            cancel->EnableWindow(FALSE);
        }
        // RestoreParent undoes exactly these two steps, using the same two flags.
        if (m_pParentWnd && m_pParentWnd->GetSafeHwnd()) {
            if (m_bHideParent)
                m_pParentWnd->ShowWindow(SW_HIDE);
            if (m_bDisableParent)
                m_pParentWnd->EnableWindow(FALSE);
        }
        // The busy bar takes the place of its placeholder.
        if (CWnd* holder = GetDlgItem(IDC_REFRESH_BUSY)) {
            CRect rc;
            // The rectangle comes in screen coordinates, while a child window is placed in client
            // coordinates. It has to be read before the placeholder is destroyed.
            holder->GetWindowRect(&rc);
            ScreenToClient(&rc);
            holder->DestroyWindow();
            m_pBusy = std::make_unique<CProgressCtrlEx>();
            if (!m_pBusy->Create(WS_CHILD | WS_VISIBLE, rc, this, IDC_REFRESH_BUSY))
                throw std::runtime_error("no busy bar");
            m_pBusy->SetRange(100);
            m_pBusy->SetColors(0xC4C4C4, 0xFFFFFF, 0x808080, 0);
            m_pBusy->SetMode(CProgressCtrlEx::kBusy);
            m_pBusy->SetBusyType(2);
            m_pBusy->SetBusyFill(1);
            m_pBusy->Start();
        }
        // The work starts from a timer, so OnInitDialog has returned and the dialog handles
        // messages before the first progress notice arrives.
        SetTimer(kStartTimer, 1, nullptr);
        SetTimer(kCancelTimer, kCancelAfterMs, nullptr);
    } catch (const std::exception& e) {
        s_log.Write(QVLOG_ERROR, "CLoginRefreshDlg::OnInitDialog() %s", e.what());
        // A failure during the setup closes the dialog before any job has been started.
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

void CLoginRefreshDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kStartTimer) {
        // Windows timers repeat until they are killed; without this the job would be started again
        // and again.
        KillTimer(kStartTimer);
        StartJob();
    } else if (nIDEvent == kCancelTimer) {
        KillTimer(kCancelTimer);
        if (CWnd* cancel = GetDlgItem(IDC_REFRESH_CANCEL)) {
            cancel->ShowWindow(SW_SHOW);
            cancel->EnableWindow(TRUE);
        }
    } else {
        CDialog::OnTimer(nIDEvent);
    }
}

// Without a quote manager or a settings store the job still runs, with an empty server or key.
void CLoginRefreshDlg::StartJob() {
    CString dbServer;
    if (IQuoteManager* vd = GetQuoteMgr())
        if (const QVS_VDSINFO* info = vd->GetServerInfo())
            dbServer = info->DBServer;
    CUserSettings* settings = GetUserSettingStore();
    m_pJob = std::make_shared<CLoginRefreshJob>(dbServer, settings ? settings->Key() : CString());
    if (!m_pJob->Start(this)) {
        // A job that cannot start takes the path of a failed refresh, so the dialog closes and the
        // reconnect still happens.
        OnRefreshNotify(0, 0);
        return;
    }
    // State 1 is reported only after the job has started; EndRefresh later reports 2 or 3.
    if (settings && settings->InitStateReported == 0)
        if (ISessionManager* mgr = GetSessionMgr())
            mgr->SetAppInitState(1);
}

BOOL CLoginRefreshDlg::CancelAllowed() {
    CWnd* cancel = GetDlgItem(IDC_REFRESH_CANCEL);
    return cancel && cancel->IsWindowEnabled();
}

// Reached from the button, the Escape key and the close command. It does nothing until the button
// is enabled or once the end has been handled.
void CLoginRefreshDlg::OnCancel() {
    if (!CancelAllowed() || m_bEnded)
        return;
    if (m_pJob)
        m_pJob->Stop();  // its end message closes the dialog
    else
        OnRefreshNotify(0, 0);
}

// The Enter key arrives here and is held back in the same way as cancelling.
void CLoginRefreshDlg::OnOK() {
    if (CancelAllowed())
        CDialog::OnOK();
}

void CLoginRefreshDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing.
    if ((nID & 0xFFF0) == SC_CLOSE) {
        RestoreParent();
        OnCancel();
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

// Gives the text for a progress code. The four fixed parts have a string each; a symbol code
// carries the exchange id in its low 16 bits, so kRefreshSymbols | 7 names exchange 7. An unknown
// code gives an empty text, and the caller then leaves the shown text as it is.
CString CLoginRefreshDlg::ProgressText(unsigned code) {
    switch (code) {
    case kRefreshInfo: return CStrUtil::LoadResourceString(kStrInfo);
    case kRefreshTickSizes: return CStrUtil::LoadResourceString(kStrTickSizes);
    case kRefreshExchanges: return CStrUtil::LoadResourceString(kStrExchanges);
    case kRefreshGroups: return CStrUtil::LoadResourceString(kStrGroups);
    default: break;
    }
    if ((code & 0xFFFF0000u) != kRefreshSymbols)
        return CString();
    const int id = static_cast<int>(code & 0xFFFF);
    // Fetched at the first symbol code and kept for the later ones until ReleaseExchanges.
    if (!m_pExchanges)
        VDGetExch(&m_pExchanges, &m_nExchanges, 1);
    CString name;
    for (int i = 0; m_pExchanges && i < m_nExchanges; ++i)
        if (static_cast<uint16_t>(Exchanges(m_pExchanges)[i].exchId) == id) {
            name = Exchanges(m_pExchanges)[i].name;
            break;
        }
    // An exchange that is not in the list, or has no name, is shown by its number.
    if (name.IsEmpty())
        name.Format("%d", id);
    CString text;
    text.Format("%s : %s", CStrUtil::LoadResourceString(kStrSymbols).GetString(), name.GetString());
    return text;
}

LRESULT CLoginRefreshDlg::OnRefreshNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam == 2) {
        const CString text = ProgressText(static_cast<unsigned>(lParam));
        if (!text.IsEmpty())
            CQvcUtil::Report(GetDlgItem(IDC_REFRESH_TEXT), text);
        return 0;
    }
    // Cancelling and the worker's own end can both produce an end notice; only the first one
    // counts.
    if (!m_bEnded)
        EndRefresh(wParam == 1);
    return 0;
}

// Common end of success, failure and cancelling. The result is kept in m_bSucceeded, because the
// dialog closes with IDOK in all these cases. The quote manager is connected again whatever the
// outcome.
void CLoginRefreshDlg::EndRefresh(BOOL ok) {
    m_bEnded = TRUE;
    m_bSucceeded = ok;
    if (CWnd* cancel = GetDlgItem(IDC_REFRESH_CANCEL)) {
        cancel->ShowWindow(SW_SHOW);
        cancel->EnableWindow(TRUE);
    }
    ShowWindow(SW_HIDE);
    CUserSettings* settings = GetUserSettingStore();
    // A failed run leaves DataRefreshDone as it was.
    if (ok && settings)
        settings->DataRefreshDone = 1;
    if (ISessionManager* mgr = GetSessionMgr())
        mgr->SetAppInitState(ok ? 2 : 3);
    m_pJob.reset();  // a worker still running keeps its job until it ends
    if (settings)
        settings->UpdateRealtimeFlag();
    if (IQuoteManager* vd = GetQuoteMgr()) {
        vd->SetReconnect(0);
        vd->Connect(1, 3);
    }
    EndDialog(IDOK);
}

// Can run twice, from the close command and from OnDestroy; showing and enabling the parent a
// second time changes nothing.
void CLoginRefreshDlg::RestoreParent() {
    if (!m_pParentWnd || !m_pParentWnd->GetSafeHwnd())
        return;
    if (m_bHideParent)
        m_pParentWnd->ShowWindow(SW_SHOW);
    if (m_bDisableParent)
        m_pParentWnd->EnableWindow(TRUE);
}

void CLoginRefreshDlg::ReleaseExchanges() {
    if (m_pExchanges)
        VDFree(m_pExchanges);
    // Cleared so that a later call frees nothing and ProgressText would fetch the list anew.
    m_pExchanges = nullptr;
    m_nExchanges = 0;
}

void CLoginRefreshDlg::OnDestroy() {
    KillTimer(kStartTimer);
    KillTimer(kCancelTimer);
    if (m_pBusy) {
        // The busy bar is ended and destroyed while the dialog window, its parent, still exists.
        m_pBusy->End();
        m_pBusy->DestroyWindow();
        m_pBusy.reset();
    }
    RestoreParent();
    ReleaseExchanges();
    CDialog::OnDestroy();
}
