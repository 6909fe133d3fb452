#pragma once
// The refresh of the quote service's reference data (setting data, each
// exchange's symbols, group data) after a login, while the user's copies
// have not been refreshed yet: a worker runs it under a modal busy dialog,
// which then reports the program's initialisation state and lets the quotes
// connect.
#include "common/base/threadjob.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"

#include <memory>

class CProgressCtrlEx;

inline constexpr UINT kLoginRefreshDlgTemplate = 389;
// Bits of the refresh kinds (what progress messages carry in lParam).
inline constexpr unsigned kRefreshExchanges = 0x10000;
inline constexpr unsigned kRefreshInfo = 0x80000;
inline constexpr unsigned kRefreshTickSizes = 0x20000;
inline constexpr unsigned kRefreshSymbols = 0x400000;  // exchange id in the low 16 bits
inline constexpr unsigned kRefreshGroups = 0x800000;

// The whole refresh on a worker: progress as 0x5A7 (2, kind bits); the end as
// 0x5A7 (1, 0) only when the quote service confirmed every part asked for,
// else (0, 0). Stopping asks the running call to return; VDRefreshEnd runs
// once, on the worker, however the refresh ends.
class CLoginRefreshJob : public CThreadJob {
public:
    CLoginRefreshJob(const CString& dbServer, const CString& key) : m_dbServer(dbServer), m_key(key) {}
    void Stop(DWORD waitMs = 15000) override;
    void Run() override;

private:
    CString m_dbServer, m_key;
};

class CLoginRefreshDlg : public CDialog {
public:
    CLoginRefreshDlg(CWnd* pParent, BOOL disableParent, BOOL hideParent);
    ~CLoginRefreshDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Tests: whether the refresh ended well, and the job while it runs.
    BOOL Succeeded() const { return m_bSucceeded; }
    // Whether the refresh came to its end (the state reported, the quotes
    // told to connect); FALSE when the dialog could not run.
    BOOL HasEnded() const { return m_bEnded; }
    const std::shared_ptr<CLoginRefreshJob>& GetJob() const { return m_pJob; }
    // The text of a progress code (empty for codes that show nothing).
    CString ProgressText(unsigned code);

protected:
    void OnTimer(UINT_PTR nIDEvent);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnDestroy();
    LRESULT OnRefreshNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void StartJob();
    void EndRefresh(BOOL ok);
    void RestoreParent();
    BOOL CancelAllowed();
    void ReleaseExchanges();

    CWnd* m_pParentWnd;
    BOOL m_bDisableParent, m_bHideParent;
    std::unique_ptr<CProgressCtrlEx> m_pBusy;
    std::shared_ptr<CLoginRefreshJob> m_pJob;
    void* m_pExchanges = nullptr;
    int m_nExchanges = 0;
    BOOL m_bEnded = FALSE;
    BOOL m_bSucceeded = FALSE;
};
