#pragma once
// CFolderWatcher: watches one folder (not its sub-folders) on a thread of its
// own and posts message 1445 to a window for every change:
//   wParam 24  a file was written or changed size
//   wParam 1   a file name changed (created, deleted, renamed)
//   wParam 2   a folder name changed
// lParam is 0. The thread only posts; the window does the work. Rewatch
// makes the thread watch the folder given last anew (after SetFolder); a
// folder that does not exist is watched once it is given again and the
// thread is told to rewatch.
#include "win32/cstring.h"
#include "win32/types.h"

#include <condition_variable>
#include <mutex>
#include <thread>

constexpr UINT WM_FOLDER_CHANGED = 1445;  // 0x5A5

class CFolderWatcher {
public:
    // The change kinds, as posted in wParam.
    enum : UINT { kFileWritten = 24, kFileName = 1, kFolderName = 2 };

    CFolderWatcher();
    // Stops the thread and waits for it.
    virtual ~CFolderWatcher();
    CFolderWatcher(const CFolderWatcher&) = delete;
    CFolderWatcher& operator=(const CFolderWatcher&) = delete;

    // The window told of changes and the folder watched.
    void Init(HWND hNotify, const CString& folder);
    void SetFolder(const CString& folder);
    CString GetFolder() const;
    // Runs the thread; once only (FALSE when it runs already or cannot start).
    // Returns once the folder is watched: every change after it is told.
    BOOL Start();
    // Makes a started thread watch the present folder anew; returns once it
    // does.
    void Rewatch();
    // Ends a started thread and waits for it; nothing when not started.
    void Stop();
    BOOL IsRunning() const { return m_bStarted; }

private:
    void Run();
    // Waits until the thread has set up its watches more than `rounds` times.
    void AwaitWatches(int rounds);

    HANDLE m_hStop = nullptr;   // auto-reset events
    HANDLE m_hWake = nullptr;
    HWND m_hNotify = nullptr;
    mutable std::mutex m_mu;
    std::condition_variable m_watching;   // m_rounds went up
    int m_rounds = 0;                     // times the thread set up its watches (under m_mu)
    CString m_folder;
    std::thread m_thread;
    bool m_bStarted = false;
};
