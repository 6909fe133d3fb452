/*
 * Runs a job on a detached thread and reports to a window by posted messages. Start launches Run
 * unless an earlier run is still going, and Stop raises an atomic flag and then waits for the done
 * state. The mutex guards that state, which the thread sets after Run returns.
 */
#include "common/base/threadjob.h"

#include "qvlog/qvlog.h"

#include <chrono>
#include <system_error>
#include <thread>

namespace {
CQVLog s_log("CThreadJob");
} // namespace

BOOL CThreadJob::Start(CWnd* window) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_started && !m_done)
            return FALSE;
        m_started = true;
        m_done = false;
    }
    m_hWnd = window ? window->GetSafeHwnd() : nullptr;
    m_stop.store(0, std::memory_order_release);
    // The thread's own reference keeps the object alive until the done signal is given, even if
    // the other owners let go first.
    std::shared_ptr<CThreadJob> self = shared_from_this();
    try {
        std::thread([self] {
            self->Run();
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_done = true;
            self->m_doneChanged.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        s_log.Write(QVLOG_ERROR, "no thread for the job: %s", e.what());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_started = false;
        return FALSE;
    }
    return TRUE;
}

void CThreadJob::Stop(DWORD waitMs) {
    m_stop.store(1, std::memory_order_release);
    if (!WaitDone(waitMs))
        s_log.Write(QVLOG_WARN, "the job did not stop within %lu ms; it ends on its own", static_cast<unsigned long>(waitMs));
    Post(0, 0);
}

void CThreadJob::Run() {
    if (!IsStopRequested())
        Post(1, 0);
}

bool CThreadJob::IsRunning() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started && !m_done;
}

bool CThreadJob::WaitDone(DWORD waitMs) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    // A job that was not started counts as done, so waiting for it returns true at once.
    return m_doneChanged.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !m_started || m_done; });
}

void CThreadJob::Post(WPARAM wParam, LPARAM lParam) const {
    if (m_hWnd)
        ::PostMessage(m_hWnd, WM_THREADJOB_DONE, wParam, lParam);
}
