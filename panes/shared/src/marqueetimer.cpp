// The posting worker: a thread that sleeps on a condition for the period (or
// while paused) and posts the message between sleeps.
#include "panes/shared/marqueetimer.h"

#include "win32/winuser.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Shared by the owner and the worker, with `lock` guarding the fields that change while the worker
// runs. The worker posts while `balance` is above 0.
struct CPostMsgTimerThread::State {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable ended;
    HWND target = nullptr;
    UINT message = 0;
    int period = 0;
    int balance = 0;
    bool stop = false;
    bool running = false;
};

namespace {

// The shared pointer is taken by value, so the state outlives the owner if the worker ends late.
void Work(std::shared_ptr<CPostMsgTimerThread::State> state)
{
    std::unique_lock<std::mutex> hold(state->lock);
    const auto period = std::chrono::milliseconds(state->period);
    while (!state->stop) {
        if (state->balance <= 0) {
            state->wake.wait(hold, [&] { return state->stop || state->balance > 0; });
            continue;
        }
        const HWND target = state->target;
        const UINT message = state->message;
        // The lock is free during the post, so Pause, Resume and Stop need not wait for it.
        hold.unlock();
        if (target)
            ::PostMessage(target, message, 0, 0);
        hold.lock();
        // Just a stop cuts this sleep short. A Resume that wakes the condition does not shorten
        // the period.
        state->wake.wait_for(hold, period, [&] { return state->stop; });
    }
    state->running = false;
    state->ended.notify_all();
}

} // namespace

CPostMsgTimerThread::CPostMsgTimerThread() = default;

CPostMsgTimerThread::~CPostMsgTimerThread() { Stop(); }

// Ends a worker already running, then starts a new one. A period of 0 becomes 100 milliseconds,
// and the first message is posted without waiting for a period.
BOOL CPostMsgTimerThread::Start(HWND target, UINT message, int periodMs)
{
    if (!target || message == 0)
        return FALSE;
    Stop();
    auto state = std::make_shared<State>();
    state->target = target;
    state->message = message;
    state->period = periodMs == 0 ? 100 : periodMs;
    state->balance = 1;
    // Set before the thread exists, so that a Stop coming at once still waits for it.
    state->running = true;
    try {
        std::thread(Work, state).detach();
    } catch (const std::system_error&) {
        // m_state is still empty here, so the object counts as stopped.
        return FALSE;
    }
    m_state = std::move(state);
    return TRUE;
}

void CPostMsgTimerThread::Stop()
{
    if (!m_state)
        return;
    {
        std::unique_lock<std::mutex> hold(m_state->lock);
        m_state->stop = true;
        m_state->wake.notify_all();
        // The thread is detached and cannot be joined, so its end is awaited on this condition,
        // for one second at most.
        m_state->ended.wait_for(hold, std::chrono::milliseconds(1000), [&] { return !m_state->running; });
    }
    // A worker that has not ended keeps its own share of the state.
    m_state.reset();
}

// Pauses are counted and the previous count is returned. Two calls take the balance from 1 to -1,
// and two Resume calls are needed before posting goes on.
int CPostMsgTimerThread::Pause()
{
    if (!m_state)
        return 0;
    std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->balance--;
}

int CPostMsgTimerThread::Resume()
{
    if (!m_state)
        return 0;
    std::lock_guard<std::mutex> hold(m_state->lock);
    const int old = m_state->balance++;
    m_state->wake.notify_all();
    return old;
}

BOOL CPostMsgTimerThread::IsRunning() const
{
    if (!m_state)
        return FALSE;
    std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->running && m_state->balance > 0;
}

// Read without the lock, as the period does not change once the worker has started.
int CPostMsgTimerThread::GetPeriod() const { return m_state ? m_state->period : 0; }
