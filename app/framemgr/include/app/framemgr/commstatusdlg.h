#pragma once
// The communication status dialog: the login server, the quote servers of the
// login's server group, the quote service's frame counters and connection
// state, a small network diagnostics tool (ping and route trace of a server,
// run on a worker thread), and the entry to moving the login to another quote
// server group.
//
// The frame manager makes it once, shows it on its command 1920 and hands it
// every change of the displayed connection state (SetConnectionState). While
// the dialog is visible a 500 ms timer (430) shows the quote service's frame
// summary. The diagnostics worker writes only its own result block and posts
// 0x5A6 (wParam 1) when done; a run the user stops, or one still going when
// the dialog goes, is forgotten and its late results are dropped.
//
// CChangeServerGroupDlg (modal): the current group and a list of the other
// groups; OK asks and then moves the login. CServerGroupWaitDlg (modeless):
// shown while the move is under way, until the session service reports the
// new group's login (event 18 with the value 3), then gone a second later.
#include "kit/xtbutton.h"
#include "kit/xtresize.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"

#include <memory>
#include <utility>
#include <vector>

class IServerGroupChangeSvc;

inline constexpr UINT kCommStatusDialog = 374;
inline constexpr UINT kChangeServerGroupDialog = 26151;
inline constexpr UINT kServerGroupWaitDialog = 26152;

enum : UINT {
    IDC_COMMSTAT_SINCE = 7030,
    IDC_COMMSTAT_STATE = 7031,
    IDC_COMMSTAT_FRAMETIME = 7032,
    IDC_COMMSTAT_COUNT2 = 7033,
    IDC_COMMSTAT_COUNT1 = 7034,
    IDC_COMMSTAT_COUNT3 = 7035,
    IDC_COMMSTAT_LOCALIP = 7036,
    IDC_COMMSTAT_OUTPUT = 7037,
    IDC_COMMSTAT_TARGET = 7039,
    IDC_COMMSTAT_DIAG = 7040,
    IDC_COMMSTAT_LOGIN = 7041,
    IDC_COMMSTAT_RTSERVER = 7042,
    IDC_COMMSTAT_RTPULL = 7043,
    IDC_COMMSTAT_DBSERVER = 7044,
    IDC_COMMSTAT_HTMLSERVER = 7045,
    IDC_COMMSTAT_GROUP = 7046,
    IDC_COMMSTAT_QUOTESTATE = 7047,
    IDC_COMMSTAT_CHANGEGROUP = 26150,
    IDC_SERVERGROUP_CURRENT = 1151,
    IDC_SERVERGROUP_LIST = 1275,
};

// Diagnostics finished (wParam 1), posted by the worker.
inline constexpr UINT WM_COMMSTAT_DIAG_DONE = 0x5A6;
inline constexpr UINT_PTR kCommStatusTimer = 430;

// The text shown for a quote-connection status code: the state text for 0,
// the status's own text for the known codes, nothing for the server's error
// codes (201-203, 299) and "Auto" for any other.
CString QuoteStatusText(int code, const CString& stateText);
// The quote-server group shown: "id[name]" when the name is set, else the id.
CString ServerGroupText(const CString& id, const CString& name);

class CCommStatusDlg : public CXTResizeDialog {
    DECLARE_DYNAMIC(CCommStatusDlg)
public:
    explicit CCommStatusDlg(CWnd* pParent = nullptr);
    ~CCommStatusDlg() override;

    // The window is made on first use; FALSE when it cannot be.
    BOOL ShowStatus(CWnd* pParent);

    // A change of the displayed connection state: states 3 (quote data
    // flowing), 4 and 5 are taken, others ignored.
    void SetConnectionState(int state, const CString& text);
    void RefreshServerInfo();
    void RefreshStateInfo();
    // Reads the frame summary and shows what changed (one timer tick).
    void ShowFrameSummary();

    const CString& GetStateText() const { return m_strState; }
    const CString& GetSinceText() const { return m_strSince; }
    BOOL IsDiagnosticsRunning() const { return m_pRun != nullptr; }
    // The host of a diagnostics target entry (index 4 and beyond the list:
    // the login server).
    CString TargetHost(int index) const;
    // The service that lists and moves server groups (tests may put another).
    void SetServerGroupSvc(std::shared_ptr<IServerGroupChangeSvc> svc) { m_pGroupSvc = std::move(svc); }
    CDialog* GetWaitWindow() const { return m_pWaitDlg; }
    CComboBox& GetTargetBox() { return m_targetBox; }
    // Shows the wait window for a move to `groupId` (made once).
    void ShowWaitWindow(const CString& groupId);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    // Handlers (public for the frame manager's tests).
    void OnDiagnostics();
    void OnChangeServerGroup();
    LRESULT OnDiagnosticsDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnLoginNotify(WPARAM wParam, LPARAM lParam);

protected:
    struct DiagRun;
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void AppendOutput(const CString& text);
    void StopTimer();
    void StopDiagnostics();

    CXTButton m_btnClose;
    CXTButton m_btnDiag;
    CXTButton m_btnGroup;
    CComboBox m_targetBox;
    HICON m_hIcon = nullptr;
    int64_t m_nLastFrameTime = -1;
    CString m_strState;
    CString m_strSince;
    CString m_strDiagCaption;
    std::shared_ptr<IServerGroupChangeSvc> m_pGroupSvc;
    CDialog* m_pWaitDlg = nullptr;
    CString m_strWaitGroup;
    BOOL m_bStarted = FALSE;
    std::shared_ptr<DiagRun> m_pRun;
    std::vector<CString> m_targetHosts;   // the host of each target entry
    UINT_PTR m_nTimer = 0;
    DECLARE_MESSAGE_MAP()
};

class CChangeServerGroupDlg : public CDialog {
    DECLARE_DYNAMIC(CChangeServerGroupDlg)
public:
    CChangeServerGroupDlg(std::shared_ptr<IServerGroupChangeSvc> svc, CWnd* pParent = nullptr);

    // The group chosen by OK (empty when none).
    const CString& GetChosenGroup() const { return m_strChosen; }
    const CString& GetSelectedName() const { return m_strSelected; }
    const std::vector<std::pair<CString, CString>>& GetGroups() const { return m_groups; }
    // The id of the first group whose name contains `name`; empty when none.
    static CString FindGroupId(const std::vector<std::pair<CString, CString>>& groups, const CString& name);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void HandleChangeServerGroup();

protected:
    void OnSelEndOk();

    std::shared_ptr<IServerGroupChangeSvc> m_pSvc;
    std::vector<std::pair<CString, CString>> m_groups;
    CString m_strSelected;
    CString m_strChosen;
    CComboBox m_list;
    CXTButton m_btnOK;
    CXTButton m_btnCancel;
    DECLARE_MESSAGE_MAP()
};

class CServerGroupWaitDlg : public CDialog {
    DECLARE_DYNAMIC(CServerGroupWaitDlg)
public:
    CServerGroupWaitDlg() = default;
    BOOL CreateWait(CWnd* pOwner);
    void SetText(const CString& text);
    void SetGroup(const CString& group) { m_strGroup = group; }
    const CString& GetGroup() const { return m_strGroup; }
    void OnOK() override {}
    void OnCancel() override {}

private:
    CString m_strGroup;
};
