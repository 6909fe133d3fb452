#pragma once
// A worker thread that posts one message to one window at a fixed period
// until it is stopped. The window does its periodic work in the handler of
// the posted message, on its own thread.
//
// Pause and Resume nest (a balance of resumes minus pauses; the worker posts
// only while it is above 0). The worker waits on a condition while paused:
// the window layer has no SuspendThread, and a worker stopped between two
// instructions could hold a lock the window needs.
#include "win32/types.h"

#include <memory>

class CPostMsgTimerThread {
public:
    CPostMsgTimerThread();
    virtual ~CPostMsgTimerThread();
    CPostMsgTimerThread(const CPostMsgTimerThread&) = delete;
    CPostMsgTimerThread& operator=(const CPostMsgTimerThread&) = delete;

    // Posts `message` (wParam and lParam 0) to `target` every `periodMs`
    // (100 when 0), stopping a running worker first. FALSE for no window or
    // message 0.
    BOOL Start(HWND target, UINT message, int periodMs);
    // Ends the worker (waking it when paused); waits at most one second for
    // it, then forgets it in any case.
    void Stop();
    // The previous balance; 0 without a worker.
    int Pause();
    int Resume();
    BOOL IsRunning() const;
    int GetPeriod() const;

    struct State;  // shared with the worker

private:
    std::shared_ptr<State> m_state;
};
