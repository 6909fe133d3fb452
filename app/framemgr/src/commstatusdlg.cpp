// The communication status dialog and its server-group dialogs (see the
// header for what they show).
#include "app/framemgr/commstatusdlg.h"

#include "app/framemgr/framemgr.h"
#include "app/mainframe/servergroupsvc.h"
#include "common/base/appwnd.h"
#include "app/managers/qvcmgr.h"
#include "common/stock/stockmgr.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "quote/vdapi.h"
#include "win32/afxdlgs.h"
#include "win32/afxwin.h"
#include "win32/app.h"
#include "win32/timeutil.h"
#include "zirevu/qvcutil.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace {

// Shows the state of the program's connections in a modeless dialog, runs ping and route
// diagnostics from it, and lets the user move to another server group. Connection changes arrive
// through SetConnectionState, while a half-second timer refreshes the frame counters as long as
// the dialog is visible. Diagnostics run on a detached thread that shares a DiagRun block with the
// dialog and posts its result back, so the controls are touched on the window's thread alone. A
// group change goes through a modal choice dialog, then a wait window that stays until the login
// event of the new group arrives.
constexpr DWORD kButtonStyle = 0x1010;
constexpr UINT kDialogIcon = 2;
constexpr UINT_PTR kWaitCloseTimer = 431;
constexpr UINT kIdsStop = 37075;
constexpr UINT kIdsTargetFirst = 37174;    // 37174-37178: the diagnostics targets
constexpr int kTargetCount = 5;
constexpr int kTargetLoginServer = 4;
constexpr UINT kIdsNoTarget = 37179;
constexpr UINT kIdsDiagRunning = 37180;
constexpr UINT kIdsWaitGroup = 64970;
constexpr UINT kIdsGroupDone = 64971;
constexpr UINT kIdsAskChange = 64972;
constexpr UINT kIdsNoChange = 64973;
constexpr const char* kSinceFormat = "%Y/%m/%d %H:%M:%S";
// The session service's event of a connection state (its value text leads
// with the state); 3 is the login of the new server group.
constexpr int kEventConnectionState = 18;
// The value text runs from byte 76 to the end of the 512-byte block, which makes 436 bytes.
constexpr size_t kEventTextOffset = 76;
constexpr size_t kEventBlockSize = 512;

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

CQVLog& Log() {
    static CQVLog log("CCommStatusDlg");
    return log;
}

// Without a frame manager the code is 0, for which QuoteStatusText returns the plain state text.
int QuoteStatusCode() {
    CFrameMgr* mgr = GetFrameMgr();
    return mgr ? mgr->GetQuoteStatusCode() : 0;
}

// The host part of a server text ("host", "host:port", "http://host/path").
CString HostOf(const char* server) {
    CString text(server ? server : "");
    text.Trim();
    // The scheme has to go first, because its own colon would otherwise end the host.
    // "host:8080/path" is cut at the colon and leaves "host".
    const int scheme = text.Find("://");
    if (scheme >= 0) text = text.Mid(scheme + 3);
    const int end = text.FindOneOf(":/");
    if (end >= 0) text = text.Left(end);
    return text;
}

CString LoginItem(int item) {
    // The buffer is zeroed and one byte longer than the size passed on, so the text stays
    // terminated even when it fills all 127 bytes.
    char buffer[128] = {};
    if (!QVSGetLoginInfo(item, buffer, 127)) return CString();
    return CString(buffer);
}

} // namespace

CString QuoteStatusText(int code, const CString& stateText) {
    switch (code) {
    case 0: return stateText;
    case 100: return LoadText(63727);
    case 101: return LoadText(63728);
    case 102:
    case 104: return LoadText(63729);
    case 103: return LoadText(63730);
    case 105: return LoadText(63732);
    case 106: return LoadText(63733);
    // These two codes share a text, and both also bar a server group change (see
    // HandleChangeServerGroup and ShowWaitWindow).
    case 107: return LoadText(63734);
    case 108: return LoadText(63735);
    case 109: return LoadText(63736);
    case 201:
    case 202:
    case 203:
    case 299: return CString();
    default: return CString("Auto");
    }
}

CString ServerGroupText(const CString& id, const CString& name) {
    if (!name.IsEmpty()) {
        CString text;
        text.Format("%s[%s]", id.GetString(), name.GetString());
        return text;
    }
    return id;
}

// What a diagnostics worker hands back. The dialog forgets a run it stops
// (or that outlives it); the worker then drops its results with the block.
struct CCommStatusDlg::DiagRun {
    // The worker posts to this handle and never touches the dialog object, which may be gone
    // before the worker ends.
    HWND target = nullptr;
    // Set by the dialog and read by the worker on its own thread, hence atomic.
    std::atomic<bool> cancelled{false};
    char* ping = nullptr;
    // Counts one more than the characters to show; OnDiagnosticsDone takes that one off.
    int pingLength = 0;
    char* route = nullptr;
    int routeLength = 0;
    ~DiagRun() {
        delete[] ping;
        delete[] route;
    }
};

IMPLEMENT_DYNAMIC(CCommStatusDlg, CXTResizeDialog)

BEGIN_MESSAGE_MAP(CCommStatusDlg, CXTResizeDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(IDC_COMMSTAT_DIAG, OnDiagnostics)
    ON_BN_CLICKED(IDC_COMMSTAT_CHANGEGROUP, OnChangeServerGroup)
    ON_MESSAGE(WM_COMMSTAT_DIAG_DONE, OnDiagnosticsDone)
    ON_MESSAGE(WM_QVS_NOTIFY, OnLoginNotify)
END_MESSAGE_MAP()

CCommStatusDlg::CCommStatusDlg(CWnd* pParent)
    : CXTResizeDialog(kCommStatusDialog, pParent), m_pGroupSvc(std::make_shared<CServerGroupChangeSvcImpl>()) {}

CCommStatusDlg::~CCommStatusDlg() {
    // Done here, while the object is still a CCommStatusDlg, so that OnDestroy of this class runs
    // and releases the timers and the wait window.
    if (GetSafeHwnd()) DestroyWindow();
    StopDiagnostics();
}

BOOL CCommStatusDlg::ShowStatus(CWnd* pParent) {
    // The window is created on the first call and reused afterwards, since closing only hides it.
    if (!GetSafeHwnd() && !Create(kCommStatusDialog, pParent)) return FALSE;
    if (IsIconic()) ShowWindow(SW_RESTORE);
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
    return TRUE;
}

BOOL CCommStatusDlg::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    if (CWinApp* app = AfxGetApp()) m_hIcon = app->LoadIcon(kDialogIcon);
    if (m_hIcon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    m_btnClose.SubclassDlgItem(IDOK, this);
    m_btnDiag.SubclassDlgItem(IDC_COMMSTAT_DIAG, this);
    m_btnGroup.SubclassDlgItem(IDC_COMMSTAT_CHANGEGROUP, this);
    for (CXTButton* b : {&m_btnClose, &m_btnDiag, &m_btnGroup})
        if (b->GetSafeHwnd()) b->SetXButtonStyle(kButtonStyle);
    for (UINT id : {IDC_COMMSTAT_SINCE, IDC_COMMSTAT_STATE, IDC_COMMSTAT_FRAMETIME, IDC_COMMSTAT_COUNT2,
                    IDC_COMMSTAT_COUNT1, IDC_COMMSTAT_COUNT3, IDC_COMMSTAT_LOCALIP, IDC_COMMSTAT_LOGIN,
                    IDC_COMMSTAT_RTSERVER, IDC_COMMSTAT_RTPULL, IDC_COMMSTAT_DBSERVER, IDC_COMMSTAT_HTMLSERVER,
                    IDC_COMMSTAT_GROUP})
        SetResize(id, SZ_TOP_LEFT, SZ_TOP_RIGHT);
    SetResize(IDC_COMMSTAT_QUOTESTATE, SZ_TOP_LEFT, SZ_TOP_RIGHT);
    SetResize(IDC_COMMSTAT_OUTPUT, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
    SetResize(IDC_COMMSTAT_TARGET, SZ_BOTTOM_LEFT, SZ_BOTTOM_RIGHT);
    SetResize(IDC_COMMSTAT_DIAG, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    SetResize(IDOK, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    SetResize(IDC_COMMSTAT_CHANGEGROUP, SZ_BOTTOM_LEFT, SZ_BOTTOM_RIGHT);
    // The diagnostics targets: the quote servers of the group and the login
    // server.
    if (m_targetBox.SubclassDlgItem(IDC_COMMSTAT_TARGET, this)) {
        m_targetBox.ResetContent();
        // The entries must keep the order of m_targetHosts in RefreshServerInfo, because the
        // selected index picks the host there.
        for (int i = 0; i < kTargetCount; ++i) m_targetBox.AddString(LoadText(kIdsTargetFirst + static_cast<UINT>(i)));
        m_targetBox.SetCurSel(kTargetLoginServer);
    }
    char ip[129] = {};
    SetDlgItemText(IDC_COMMSTAT_LOCALIP, CQvcUtil::GetLocalIP(ip, 128) && ip[0] ? ip : "Undefined");
    // Also fills m_targetHosts, which the diagnostics need.
    RefreshServerInfo();
    RefreshStateInfo();
    // Paired with RemoveNotifyWnd in OnDestroy. The registration is what makes OnLoginNotify
    // receive its events.
    if (g_pStockMgr) g_pStockMgr->AddNotifyWnd(m_hWnd);
    return TRUE;
}

void CCommStatusDlg::RefreshServerInfo() {
    if (!GetSafeHwnd()) return;
    CString host, path;
    GetPrimaryServer(host, path);
    SetDlgItemText(IDC_COMMSTAT_LOGIN, host.IsEmpty() && path.IsEmpty() ? CString() : host + " - " + path);
    // Zeroed first, so a field the service does not fill shows as empty text.
    QVS_VDSINFO info{};
    QVSGetVDSInfo(&info);
    // The length is capped at 128, so a field without a terminator is not read on and on.
    auto text = [](const char* field) { return CString(field, static_cast<int>(strnlen(field, 128))); };
    SetDlgItemText(IDC_COMMSTAT_RTSERVER, text(info.RTServer));
    SetDlgItemText(IDC_COMMSTAT_RTPULL, text(info.RTServerPull));
    SetDlgItemText(IDC_COMMSTAT_DBSERVER, text(info.DBServer));
    SetDlgItemText(IDC_COMMSTAT_HTMLSERVER, text(info.HTMLServer));
    // Same order as the target box. The fifth host stays empty because TargetHost asks for the
    // login server at the time of use.
    m_targetHosts = {HostOf(info.RTServer), HostOf(info.RTServerPull), HostOf(info.DBServer),
                     HostOf(info.HTMLServer), CString()};
    SetDlgItemText(IDC_COMMSTAT_GROUP, ServerGroupText(LoginItem(CServerGroupChangeSvcImpl::kItemGroupId),
                                                       LoginItem(CServerGroupChangeSvcImpl::kItemGroupName)));
}

void CCommStatusDlg::RefreshStateInfo() {
    if (!GetSafeHwnd()) return;
    SetDlgItemText(IDC_COMMSTAT_STATE, m_strState);
    SetDlgItemText(IDC_COMMSTAT_SINCE, m_strSince);
    SetDlgItemText(IDC_COMMSTAT_QUOTESTATE, QuoteStatusText(QuoteStatusCode(), m_strState));
}

void CCommStatusDlg::SetConnectionState(int state, const CString& text) {
    // Other states change nothing on the dialog, not even the stored text.
    if (state != 3 && state != 4 && state != 5) return;
    m_strState = text;
    // Only state 3 stamps a new time and rereads the servers; 4 and 5 change the text and leave
    // the time of the last state 3 standing. Text and time are stored even without a window, and
    // OnInitDialog shows them later.
    if (state == 3) {
        if (VDRTGetPullState() > 0) m_strState += "(HTTP)";
        m_strSince = COleDateTime::GetCurrentTime().Format(kSinceFormat);
        if (GetSafeHwnd()) RefreshServerInfo();
    }
    RefreshStateInfo();
}

void CCommStatusDlg::ShowFrameSummary() {
    int first = 0, second = 0, third = 0;
    int64_t last = 0;
    if (!VDGetFrameSummary(&first, &second, &third, &last)) return;
    // A zero or unchanged time is not written, so the last known frame time stays on the dialog.
    if (last != 0 && last != m_nLastFrameTime) {
        SetDlgItemText(IDC_COMMSTAT_FRAMETIME, COleDateTime(static_cast<std::time_t>(last)).Format("%H:%M:%S"));
        m_nLastFrameTime = last;
    }
    CString n;
    n.Format("%d", second);
    SetDlgItemText(IDC_COMMSTAT_COUNT2, n);
    n.Format("%d", first);
    SetDlgItemText(IDC_COMMSTAT_COUNT1, n);
    n.Format("%d", third);
    SetDlgItemText(IDC_COMMSTAT_COUNT3, n);
}

void CCommStatusDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kCommStatusTimer) {
        if (IsWindowVisible()) ShowFrameSummary();
        return;
    }
    if (nIDEvent == kWaitCloseTimer) {
        // A window timer repeats until it is killed, and this one is meant to fire once.
        KillTimer(kWaitCloseTimer);
        if (m_pWaitDlg) {
            if (m_pWaitDlg->GetSafeHwnd()) m_pWaitDlg->DestroyWindow();
            delete m_pWaitDlg;
            // The null pointer tells ShowWaitWindow to create a new window for the next group
            // change.
            m_pWaitDlg = nullptr;
        }
        return;
    }
    CXTResizeDialog::OnTimer(nIDEvent);
}

void CCommStatusDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
    CXTResizeDialog::OnShowWindow(bShow, nStatus);
    if (bShow) {
        RefreshServerInfo();
        RefreshStateInfo();
        ShowFrameSummary();
        // The test keeps a repeated show message from setting the timer again. The values were
        // refreshed just above, so the user does not wait for the first tick.
        if (!m_nTimer) m_nTimer = SetTimer(kCommStatusTimer, 500, nullptr);
    } else {
        StopTimer();
    }
}

void CCommStatusDlg::StopTimer() {
    if (m_nTimer && GetSafeHwnd()) KillTimer(kCommStatusTimer);
    m_nTimer = 0;
}

// The dialog lives with the frame manager: closing only hides it.
void CCommStatusDlg::OnOK() {
    // The base handler is not called: it would end the dialog through EndDialog, which is meant
    // for modal dialogs.
    StopTimer();
    ShowWindow(SW_HIDE);
}

void CCommStatusDlg::OnCancel() {
    StopTimer();
    ShowWindow(SW_HIDE);
}

void CCommStatusDlg::OnDestroy() {
    StopTimer();
    // Called while the window still exists, so a worker that finishes from here on sees the cancel
    // flag and drops its results.
    StopDiagnostics();
    KillTimer(kWaitCloseTimer);
    if (m_pWaitDlg) {
        if (m_pWaitDlg->GetSafeHwnd()) m_pWaitDlg->DestroyWindow();
        delete m_pWaitDlg;
        m_pWaitDlg = nullptr;
    }
    if (m_targetBox.GetSafeHwnd()) m_targetBox.ResetContent();
    m_targetHosts.clear();
    // Has to come before the base call, while m_hWnd still names the registered window.
    if (g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    CXTResizeDialog::OnDestroy();
}

void CCommStatusDlg::PostNcDestroy() {
    // Owned by the frame manager, not by its window.
}

// ---- diagnostics ------------------------------------------------------------------------------

CString CCommStatusDlg::TargetHost(int index) const {
    // Index -1, for no selection or no box, falls back to the login server as well. Its host is
    // read fresh, so a changed primary server is picked up.
    if (index == kTargetLoginServer || index < 0 || index >= static_cast<int>(m_targetHosts.size())) {
        CString host, path;
        GetPrimaryServer(host, path);
        return host;
    }
    return m_targetHosts[static_cast<size_t>(index)];
}

void CCommStatusDlg::StopDiagnostics() {
    // The flag is set before the dialog lets go of the block. Nothing waits for the thread: its
    // own reference keeps the block alive, and the last holder frees it.
    if (m_pRun) m_pRun->cancelled = true;
    m_pRun.reset();
}

void CCommStatusDlg::AppendOutput(const CString& text) {
    HWND edit = ::GetDlgItem(m_hWnd, IDC_COMMSTAT_OUTPUT);
    if (!edit) return;
    // Placing an empty selection at the end turns the replace into an append. FALSE keeps the
    // insertion out of the edit control's undo.
    const int end = ::GetWindowTextLength(edit);
    ::SendMessage(edit, EM_SETSEL, end, end);
    ::SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.GetString()));
}

void CCommStatusDlg::OnDiagnostics() {
    // The same button starts and stops: a run in progress is dropped and the start caption comes
    // back.
    if (m_pRun) {
        StopDiagnostics();
        SetDlgItemText(IDC_COMMSTAT_DIAG, m_strDiagCaption);
        return;
    }
    CComboBox* box = m_targetBox.GetSafeHwnd() ? &m_targetBox : nullptr;
    const int index = box ? box->GetCurSel() : -1;
    CString target = TargetHost(index);
    target.Trim();
    // Checked before the caption and the output change, so a refused start leaves the dialog as it
    // was.
    if (target.IsEmpty()) {
        ShowTopMostMessage(LoadText(kIdsNoTarget));
        return;
    }
    m_bStarted = TRUE;
    // Saved before the stop text replaces it; both the stop path and OnDiagnosticsDone put it
    // back.
    GetDlgItemText(IDC_COMMSTAT_DIAG, m_strDiagCaption);
    SetDlgItemText(IDC_COMMSTAT_DIAG, LoadText(kIdsStop));
    SetDlgItemText(IDC_COMMSTAT_OUTPUT, "");
    CString chosen;
    if (box && index >= 0) box->GetLBText(index, chosen);
    AppendOutput(chosen + "\r\n" + LoadText(kIdsDiagRunning) + "\r\n");
    auto run = std::make_shared<DiagRun>();
    run->target = m_hWnd;
    m_pRun = run;
    // The thread gets its own copy of the host, as the CString here ends with this method.
    const std::string host = target.GetString();
    std::thread([run, host] {
        char* ping = CQvcUtil::GetSysPingResult(host.c_str(), &run->pingLength);
        // A running ping is not interrupted; the flag is looked at between the steps. The buffer
        // goes either to the block, whose destructor frees it, or is freed at once.
        if (!run->cancelled) run->ping = ping; else delete[] ping;
        char* route = run->cancelled ? nullptr : CQvcUtil::GetSysTracertResult(host.c_str(), &run->routeLength);
        if (!run->cancelled) run->route = route; else delete[] route;
        // The block travels with the message; the dialog takes it only when
        // it is still the run it waits for.
        if (!run->cancelled) {
            // A message carries just a pointer, so the reference is put on the heap.
            // OnDiagnosticsDone deletes it, or this thread does when the post fails.
            auto* keep = new std::shared_ptr<DiagRun>(run);
            if (!::PostMessage(run->target, WM_COMMSTAT_DIAG_DONE, 1, reinterpret_cast<LPARAM>(keep))) delete keep;
        }
    }).detach();
}

LRESULT CCommStatusDlg::OnDiagnosticsDone(WPARAM wParam, LPARAM lParam) {
    // Takes over the heap reference first, so it is freed on the early return too.
    std::unique_ptr<std::shared_ptr<DiagRun>> keep(reinterpret_cast<std::shared_ptr<DiagRun>*>(lParam));
    // Compares against the current run: if the user stops run A and starts run B, a late message
    // of A does not match m_pRun and is ignored.
    if (wParam != 1 || !keep || !*keep || *keep != m_pRun) return 0;
    DiagRun& run = **keep;
    auto cut = [](const char* text, int length) {
        // A length of 6 gives 5 characters, and a length of 0 gives empty text rather than a
        // negative count.
        return length > 0 ? CString(text, length - 1) : CString();
    };
    if (run.ping) AppendOutput(cut(run.ping, run.pingLength));
    if (run.route) AppendOutput(cut(run.route, run.routeLength));
    AppendOutput("\r\n");
    SetDlgItemText(IDC_COMMSTAT_DIAG, m_strDiagCaption);
    // Marks the dialog as idle, so the next click starts a run instead of stopping one.
    m_pRun.reset();
    return 0;
}

// ---- server groups ----------------------------------------------------------------------------

void CCommStatusDlg::OnChangeServerGroup() {
    if (!m_pGroupSvc) return;
    CChangeServerGroupDlg dlg(m_pGroupSvc, this);
    // IDOK alone does not mean that a move was requested; ShowWaitWindow tells that from the
    // chosen group, which is empty otherwise.
    if (qvDoModal(&dlg) != IDOK) return;
    ShowWaitWindow(dlg.GetChosenGroup());
    Invalidate();
    UpdateWindow();
}

void CCommStatusDlg::ShowWaitWindow(const CString& groupId) {
    const int code = QuoteStatusCode();
    // No group was asked for (nothing to choose, or the choice closed
    // without a move): there is nothing to wait for.
    if (!GetFrameMgr() || code == 102 || code == 104 || groupId.IsEmpty()) return;
    // A wait window that is still open is reused and gets the new group's text.
    if (!m_pWaitDlg) {
        auto* wait = new CServerGroupWaitDlg;
        if (!wait->CreateWait(this)) {
            delete wait;
            return;
        }
        m_pWaitDlg = wait;
    }
    auto* wait = static_cast<CServerGroupWaitDlg*>(m_pWaitDlg);
    CString text;
    text.Format(LoadText(kIdsWaitGroup).GetString(), groupId.GetString());
    wait->SetText(text);
    wait->SetGroup(groupId);
    // Kept for OnLoginNotify, which names this group in its closing text.
    m_strWaitGroup = groupId;
    wait->ShowWindow(SW_SHOW);
}

LRESULT CCommStatusDlg::OnLoginNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam != QVS_NOTIFY_EVENT || !lParam) return 0;
    const char* block = reinterpret_cast<const char*>(lParam);
    int32_t kind = 0;
    // Copied out rather than read through a cast pointer, so the block needs no particular
    // alignment.
    std::memcpy(&kind, block, sizeof kind);
    if (kind != kEventConnectionState) return 0;
    // One byte more than the copied text and zeroed, so atoi finds an end even when all 436 bytes
    // are in use.
    char value[kEventBlockSize - kEventTextOffset + 1] = {};
    std::memcpy(value, block + kEventTextOffset, kEventBlockSize - kEventTextOffset);
    // The event also comes for ordinary logins, so without an open wait window nothing happens.
    if (std::atoi(value) != 3 || !m_pWaitDlg || !m_pWaitDlg->GetSafeHwnd()) return 0;
    CString text;
    text.Format(LoadText(kIdsGroupDone).GetString(), m_strWaitGroup.GetString());
    static_cast<CServerGroupWaitDlg*>(m_pWaitDlg)->SetText(text);
    m_pWaitDlg->UpdateWindow();
    // Leaves the closing text readable for a second; OnTimer then destroys the window.
    SetTimer(kWaitCloseTimer, 1000, nullptr);
    return 0;
}

IMPLEMENT_DYNAMIC(CServerGroupWaitDlg, CDialog)

BOOL CServerGroupWaitDlg::CreateWait(CWnd* pOwner) { return Create(kServerGroupWaitDialog, pOwner); }

void CServerGroupWaitDlg::SetText(const CString& text) {
    if (GetSafeHwnd()) SetDlgItemText(IDC_SERVERGROUP_CURRENT, text);
    Invalidate();
}

// ---- the group choice -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CChangeServerGroupDlg, CDialog)

BEGIN_MESSAGE_MAP(CChangeServerGroupDlg, CDialog)
    ON_CONTROL(CBN_SELENDOK, IDC_SERVERGROUP_LIST, OnSelEndOk)
END_MESSAGE_MAP()

CChangeServerGroupDlg::CChangeServerGroupDlg(std::shared_ptr<IServerGroupChangeSvc> svc, CWnd* pParent)
    : CDialog(kChangeServerGroupDialog, pParent), m_pSvc(std::move(svc)) {}

CString CChangeServerGroupDlg::FindGroupId(const std::vector<std::pair<CString, CString>>& groups,
                                           const CString& name) {
    for (const auto& [id, groupName] : groups)
        if (groupName.Find(name) >= 0) return id;
    return CString();
}

BOOL CChangeServerGroupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_btnOK.SubclassDlgItem(IDOK, this);
    m_btnCancel.SubclassDlgItem(IDCANCEL, this);
    for (CXTButton* b : {&m_btnOK, &m_btnCancel})
        if (b->GetSafeHwnd()) b->SetXButtonStyle(kButtonStyle);
    m_list.SubclassDlgItem(IDC_SERVERGROUP_LIST, this);
    m_groups.clear();
    if (m_pSvc) {
        SetDlgItemText(IDC_SERVERGROUP_CURRENT, m_pSvc->CurrentServerGroupName());
        const CStringArray ids = m_pSvc->OtherServerGroupIDs();
        const CStringArray names = m_pSvc->OtherServerGroupNames();
        // IDs and names belong together by index. If the counts differ, no pair can be relied on
        // and the list stays empty.
        if (ids.GetSize() == names.GetSize())
            for (INT_PTR i = 0; i < ids.GetSize(); ++i) m_groups.emplace_back(ids[i], names[i]);
    }
    for (const auto& group : m_groups) m_list.AddString(group.second);
    if (!m_groups.empty()) {
        m_list.SetCurSel(0);
        // Preselects the first group and stores its name, so OK works without the user touching
        // the list.
        m_list.GetLBText(0, m_strSelected);
    }
    m_list.SetFocus();
    return FALSE;   // the focus is set
}

void CChangeServerGroupDlg::OnSelEndOk() {
    const int sel = m_list.GetCurSel();
    // A negative index means no selection, and the empty name makes OK close the dialog without a
    // request.
    if (sel < 0)
        m_strSelected.Empty();
    else
        m_list.GetLBText(sel, m_strSelected);
}

void CChangeServerGroupDlg::OnOK() { HandleChangeServerGroup(); }

void CChangeServerGroupDlg::OnCancel() { CDialog::OnCancel(); }

void CChangeServerGroupDlg::HandleChangeServerGroup() {
    if (!GetFrameMgr() || m_strSelected.IsEmpty() || !m_pSvc) {
        // Closes with m_strChosen not set by this call, so the caller opens no wait window.
        EndDialog(IDOK);
        return;
    }
    const CString next = FindGroupId(m_groups, m_strSelected);
    const int code = QuoteStatusCode();
    Log().Write(QVLOG_INFO, "CChangeServerGroupDlg::HandleChangeServerGroup() - NextServerGroupID: %s",
                next.GetString());
    // In these two states the user is told that no change is possible and the dialog closes
    // without asking.
    if (code == 102 || code == 104) {
        ShowMessageId(this, kIdsNoChange, MB_OK);
        EndDialog(IDOK);
        return;
    }
    CString ask;
    ask.Format(LoadText(kIdsAskChange).GetString(), m_pSvc->CurrentServerGroupID().GetString(), next.GetString());
    // Declining returns IDCANCEL, on which OnChangeServerGroup stops at once.
    if (ShowMessageStr(this, ask, MB_OKCANCEL) != IDOK) {
        EndDialog(IDCANCEL);
        return;
    }
    // Set only after the user agreed. The caller reads it after the dialog has closed, to name the
    // group in the wait window.
    m_strChosen = next;
    m_pSvc->HandleChangeServerGroup(next);
    EndDialog(IDOK);
}
