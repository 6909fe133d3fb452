#pragma once
// foldertree::CFolderWatcher: watches one folder, its sub-folders included
// (also ones made later), on a worker thread of its own, for files and
// folders that are created, deleted or renamed, and tells a listener each
// time. Changes of contents, size or attributes alone are not reported.
// Several changes in quick succession may give one call or several.
//
// SetFolder, SetListener, Start and Stop belong to one thread (the user
// interface); the listener is called on the watch thread, so its operation
// must be safe there. The owner changes the folder and the listener only
// while no watch runs. Stop waits up to five seconds for the thread; one
// still inside the listener by then is left to end by itself when the
// listener returns (it touches nothing of the watcher after that).
//
// The names live in their own namespace: common/base/folderwatcher.h has the
// log viewer's one-folder watcher that posts window messages.
#include "win32/cstring.h"
#include "win32/types.h"

#include <memory>

namespace foldertree {

class CFolderListener {
public:
    virtual ~CFolderListener() = default;
    // A name changed somewhere in the watched tree; runs on the watch thread.
    virtual void OnFolderChanged() = 0;
};

class CFolderWatcher {
public:
    CFolderWatcher();
    // Stops a running watch first.
    virtual ~CFolderWatcher();
    CFolderWatcher(const CFolderWatcher&) = delete;
    CFolderWatcher& operator=(const CFolderWatcher&) = delete;

    // Stops a running watch, then keeps `folder` (the watch is not restarted).
    void SetFolder(const CString& folder);
    // Kept, not owned; set while no watch runs.
    void SetListener(CFolderListener* listener);
    // FALSE for an empty folder or when no thread can be made. Otherwise a
    // running watch is stopped and a new one started, armed before Start
    // returns: TRUE, also for a folder that does not exist or can't be
    // watched (no thread then, and nothing is reported).
    BOOL Start();
    // Nothing without a thread; otherwise asks it to end and waits up to
    // 5000 ms, then gives the thread up.
    void Stop();

    static constexpr DWORD kStopWaitMs = 5000;

    // What a watch thread uses, shared with the watcher so that a thread
    // given up by Stop still has it.
    struct Watch;

private:
    struct Started;
    static DWORD WatchFolderProc(LPVOID param);

    CString m_folder;
    CFolderListener* m_listener = nullptr;
    HANDLE m_hThread = nullptr;
    std::shared_ptr<Watch> m_watch;   // its stop event: auto-reset
};

} // namespace foldertree
