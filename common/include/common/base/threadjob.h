#pragma once
// A job that runs on a thread of its own and tells a window when it is done
// (message 0x5A7: wParam 1 when its work ended by itself, 0 after Stop; lParam
// 0). A derived job does its work in Run, reads IsStopRequested between steps,
// and calls the base Run at the end.
//
// Jobs are held by shared pointers: the thread keeps its job alive, so a job
// whose work does not stop in time is left to end on its own after Stop (no
// thread is ever killed) while its owner goes on.
#include "win32/afxwin.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

inline constexpr UINT WM_THREADJOB_DONE = 0x5A7;

class CThreadJob : public std::enable_shared_from_this<CThreadJob> {
public:
    CThreadJob() = default;
    virtual ~CThreadJob() = default;
    CThreadJob(const CThreadJob&) = delete;
    CThreadJob& operator=(const CThreadJob&) = delete;

    // Remembers the window (none for null) and starts the thread that calls
    // Run. FALSE when no thread could be started or the job runs already.
    virtual BOOL Start(CWnd* window);
    // Asks the work to stop, waits for it up to `waitMs`, then posts 0x5A7 (0, 0)
    // to the window. A job still running after the wait ends on its own and
    // posts nothing more.
    virtual void Stop(DWORD waitMs = 15000);
    // The work. The base posts 0x5A7 (1, 0) unless a stop was asked for.
    virtual void Run();

    // Sets the stop flag only (Stop sets it too).
    void RequestStop() { m_stop.store(1, std::memory_order_release); }
    bool IsStopRequested() const { return m_stop.load(std::memory_order_acquire) != 0; }
    bool IsRunning() const;
    // Waits until the thread's work is over; FALSE when `waitMs` passed first.
    bool WaitDone(DWORD waitMs) const;

protected:
    // Posts to the window given to Start (nothing when none).
    void Post(WPARAM wParam, LPARAM lParam) const;

private:
    std::atomic<int> m_stop{0};
    HWND m_hWnd = nullptr;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_doneChanged;
    bool m_started = false;
    bool m_done = false;
};
