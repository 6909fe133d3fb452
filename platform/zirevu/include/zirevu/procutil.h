#pragma once
// Helpers between windows, threads and processes: reaching the window of an
// older instance of a dialog, waiting for requests, laying out controls in a
// band, fetching an address's answer.
#include "win32/afx.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

class CWnd;

// The window of another open dialog of the same kind, in this process or in
// another instance of the program. A dialog that may be reached registers
// itself under a name (Register, when it opens; Unregister, when it closes);
// a CProcessMsg made with that name finds it (m_hWnd is null when none is
// open) and sends it messages. WM_COMMAND and WM_USER-and-up messages with
// plain numbers reach it across processes.
class CProcessMsg {
public:
    explicit CProcessMsg(LPCSTR pszName);
    // The name of a registered message id ("#<id>"): within one process only,
    // since message ids are numbered by each process.
    explicit CProcessMsg(UINT nMsgID);

    HWND m_hWnd = nullptr;   // the other dialog's relay window; null: none
    BOOL IsValid() const { return m_hWnd != nullptr; }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    static BOOL Register(LPCSTR pszName, HWND hTarget);
    static BOOL Register(UINT nMsgID, HWND hTarget);
    static void Unregister(HWND hTarget);
};

// Requests that a window waits for: each request gets a number (Begin), the
// worker reports its end (Complete) from any thread, and the window waits
// for it (Wait) while its messages keep being handled. Abort ends every wait
// under way (and any later Wait until the next Begin) as aborted.
class CRequestTracker {
public:
    enum { kDone = 0, kTimedOut = -1, kAborted = -2, kUnknown = -3 };

    // Binds the tracker to the window whose thread waits; nMode is kept for
    // the callers. FALSE for a window that does not exist.
    BOOL Init(CWnd* pWnd, int nMode = 1);
    BOOL Init(HWND hWnd, int nMode = 1);
    void Fini();
    BOOL IsInit() const;

    int Begin();
    void Complete(int nRequest, int nStatus);
    // TRUE when the request completed within nSeconds (its status in
    // pnStatus); FALSE with kTimedOut, kAborted or kUnknown (never begun or
    // already waited for).
    BOOL Wait(int nRequest, int nSeconds, int* pnStatus = nullptr);
    void Abort(int nFlag = 1);
    int GetPendingCount() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<int, int> m_done;      // finished request -> status
    std::vector<int> m_pending;
    int m_next = 1;
    bool m_aborted = false;
    HWND m_hWnd = nullptr;
};

// One control of a layout band: its id, whether it is laid out at all when
// hidden (bSkipHidden), whether it takes the band's whole width (bFillWidth),
// and whether it keeps its own height (bKeepHeight; otherwise it shares the
// band's height left over with the other controls that do not keep theirs).
struct FieldLayoutSet {
    UINT nID = 0;
    BOOL bSkipHidden = TRUE;
    BOOL bFillWidth = TRUE;
    BOOL bKeepHeight = TRUE;
};

// Stacks controls of a dialog from the top of a band down, in the order
// given: nTop pixels before the first, nGap between two; a control that does
// not fill the width is centred when bCenter is set, else left-aligned.
class LayoutUtil {
public:
    LayoutUtil(CWnd* pParent, const std::vector<FieldLayoutSet>& fields, int nTop = 0, BOOL bCenter = FALSE, int nGap = 6);
    // Moves the controls into the band (client coordinates of the parent);
    // returns the bottom of the last control placed.
    int Layout(int x, int y, int cx, int cy) const;
    int Layout(const RECT& band) const { return Layout(band.left, band.top, band.right - band.left, band.bottom - band.top); }

private:
    CWnd* m_pParent;
    std::vector<FieldLayoutSet> m_fields;
    int m_nTop;
    BOOL m_bCenter;
    int m_nGap;
};

// The version record of a module (CFileVersion, CVerInfo) is in
// resources/version.h.

// The answer text of an address (http:// or https://; a GET, or a POST of
// pszPost when it is not empty). Texts declared Big5 or GB2312 are turned
// into UTF-8. On failure (no connection, an answer other than 2xx, another
// scheme) the answer is empty and strError says why.
class CURLRespStrUtil {
public:
    static CString GetRespStr(LPCSTR pszUrl, CString& strError, LPCSTR pszPost = "");
};
