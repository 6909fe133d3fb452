#pragma once
// The refresh of reference data on the user's request: a tabbed dialog with a
// page per kind of data (setting data, the symbols of chosen exchanges, group
// data) where the user ticks what to refresh; the refresh of the shown page
// runs on a worker under a modal progress dialog with a busy animation, and
// ends with a report that lists only what the quote service confirmed.
//
// The worker works on a copy of the page's request (CDataRefreshWork) that it
// holds itself: a worker that does not stop in time after a cancel is left to
// end on its own; it closes its refresh (VDRefreshEnd) itself, once, and
// tells nobody.
#include "common/base/threadjob.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"

#include <atomic>
#include <memory>
#include <vector>

class CXTButton;
class CXTTabCtrl;
class CXTCheckListBox;
class CGifAnimation;
class CRefreshProgressDlg;

inline constexpr UINT kDataRefreshPageTemplate = 382;
inline constexpr UINT kDataRefreshDlgTemplate = 383;
inline constexpr UINT kRefreshProgressDlgTemplate = 384;
inline constexpr UINT kRefreshAnimationResource = 1000;
inline constexpr const char* kRefreshAnimationType = "ANIGIF";

// What one refresh asks for and what the quote service confirmed.
struct CDataRefreshWork {
    int kind = 0;                      // 0 setting data, 1 exchanges' symbols, 2 group data
    std::vector<UINT> requestedIds;    // kind 1
    std::vector<UINT> doneIds;
    unsigned requestedBits = 0;        // kinds 0 and 2
    unsigned doneBits = 0;
    std::atomic<int> abort{0};

    // The refresh calls (a refresh must be open); true when the service
    // confirmed every part asked for.
    bool Run();
};

class CDataRefreshPage : public CDialog {
public:
    enum Kind { kSettings = 0, kSymbols = 1, kGroups = 2 };

    explicit CDataRefreshPage(int kind);
    ~CDataRefreshPage() override;

    // FALSE when the page could not be made or its list not filled (the
    // exchange page without the quote service's exchanges).
    BOOL CreatePage(CWnd* pParent);
    BOOL OnInitDialog() override;

    // Collects the ticked items into a new request; nothing ticked shows
    // message 37126 and returns false.
    bool Prepare();
    // Runs the prepared request (on the worker; a refresh must be open).
    bool Run();
    // The confirmed items, one a line, or text 37130 when none was confirmed.
    CString BuildReport() const;

    int GetKind() const { return m_nKind; }
    // The request of the last Prepare (none before).
    const std::shared_ptr<CDataRefreshWork>& GetWork() const { return m_pWork; }
    void SetAbort() const;
    CXTCheckListBox* GetList() const { return m_pList.get(); }

protected:
    void OnOK() override {}
    void OnCancel() override {}
    void OnSelectAll();
    DECLARE_MESSAGE_MAP()

private:
    BOOL FillList();
    CString ExchangeName(UINT id) const;

    int m_nKind;
    std::unique_ptr<CXTButton> m_pSelectAll;
    std::unique_ptr<CXTCheckListBox> m_pList;
    std::shared_ptr<CDataRefreshWork> m_pWork;
    void* m_pExchanges = nullptr;   // VDGetExch records (kind 1)
    int m_nExchanges = 0;
};

// The worker: opens a refresh, runs the request, closes the refresh, and
// posts 0x5A7 (1 when everything asked for was confirmed, else 0; 0) unless
// it was stopped.
class CDataRefreshJob : public CThreadJob {
public:
    CDataRefreshJob(std::shared_ptr<CDataRefreshWork> work, const CString& dbServer, const CString& key)
        : m_pWork(std::move(work)), m_dbServer(dbServer), m_key(key) {}
    void Run() override;

private:
    std::shared_ptr<CDataRefreshWork> m_pWork;
    CString m_dbServer, m_key;
};

class CDataRefreshDlg : public CDialog {
public:
    explicit CDataRefreshDlg(CWnd* pParent);
    ~CDataRefreshDlg() override;

    BOOL OnInitDialog() override;

    // Starts the worker for the current page (the progress dialog calls it
    // once it is shown); the end goes to the progress dialog, or to this
    // dialog when none is open.
    void StartWorker();
    // Stops a running worker: waits up to `waitMs` for it; one that is still
    // running is left to end on its own.
    void Abort(DWORD waitMs = 30000);

    const CString& GetReport() const { return m_strReport; }
    int GetCurrentPage() const { return m_nCurPage; }
    CDataRefreshPage* GetPage(int i) const;
    CRefreshProgressDlg* GetProgressDlg() const { return m_pProgress; }
    // The worker of the running refresh (none outside one).
    const std::shared_ptr<CDataRefreshJob>& GetJob() const { return m_pJob; }
    // Tests: the worker of the last refresh, kept after it ended.
    const std::weak_ptr<CDataRefreshJob>& GetLastJob() const { return m_lastJob; }
    CXTTabCtrl* GetTabs() const { return m_pTabs.get(); }

protected:
    void OnStart();
    void OnDestroy();
    LRESULT OnRefreshNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    friend class CRefreshProgressDlg;
    void DestroyPages();

    std::unique_ptr<CDataRefreshPage> m_pages[3];
    std::unique_ptr<CXTTabCtrl> m_pTabs;
    std::unique_ptr<CXTButton> m_pStart, m_pClose;
    std::shared_ptr<CDataRefreshJob> m_pJob;
    std::weak_ptr<CDataRefreshJob> m_lastJob;
    int m_nCurPage = 0;
    CRefreshProgressDlg* m_pProgress = nullptr;
    CString m_strReport;
};

class CRefreshProgressDlg : public CDialog {
public:
    explicit CRefreshProgressDlg(CDataRefreshDlg* pOwner);
    ~CRefreshProgressDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CGifAnimation* GetAnimation() const { return m_pAnimation.get(); }
    // Whether the refresh has ended (the report shown).
    BOOL HasEnded() const { return m_bEnded; }

protected:
    LRESULT OnRefreshNotify(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void StopAnimation();

    CDataRefreshDlg* m_pOwnerDlg;
    std::unique_ptr<CGifAnimation> m_pAnimation;
    std::unique_ptr<CXTButton> m_pOk, m_pCancel;
    BOOL m_bEnded = FALSE;
};
