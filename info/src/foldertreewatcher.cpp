#include "info/foldertreewatcher.h"

#include "win32/sync.h"
#include "win32/winbase.h"

#include <exception>

namespace foldertree {

struct CFolderWatcher::Watch {
    Watch() : stop(::CreateEvent(nullptr, FALSE, FALSE, nullptr)) {}
    ~Watch()
    {
        if (stop) ::CloseHandle(stop);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    HANDLE stop;
    CString folder;                       // set before the thread runs
    CFolderListener* listener = nullptr;  // likewise
};

// What a new thread is handed: its share of the watch and the armed change
// notification, which the thread closes.
struct CFolderWatcher::Started {
    std::shared_ptr<Watch> watch;
    HANDLE change;
};

namespace {
constexpr DWORD kWatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME;
}

CFolderWatcher::CFolderWatcher() : m_watch(std::make_shared<Watch>()) {}

CFolderWatcher::~CFolderWatcher() { Stop(); }

void CFolderWatcher::SetFolder(const CString& folder)
{
    Stop();
    m_folder = folder;
}

void CFolderWatcher::SetListener(CFolderListener* listener) { m_listener = listener; }

BOOL CFolderWatcher::Start()
{
    if (m_folder.IsEmpty())
        return FALSE;
    Stop();
    if (!m_watch || !m_watch->stop)
        return FALSE;
    m_watch->folder = m_folder;
    m_watch->listener = m_listener;
    // Armed here, before Start returns: a name changed right after the
    // caller read the folder is seen, however late the thread begins.
    HANDLE change = ::FindFirstChangeNotification(m_folder, TRUE, kWatchedChanges);
    if (change == INVALID_HANDLE_VALUE || !change)
        return TRUE;   // nothing to watch (not there, not a folder): nothing to report
    auto* start = new Started{m_watch, change};
    HANDLE thread = ::CreateThread(nullptr, 0, &CFolderWatcher::WatchFolderProc, start, CREATE_SUSPENDED, nullptr);
    if (!thread) {
        ::FindCloseChangeNotification(change);
        delete start;
        return FALSE;
    }
    m_hThread = thread;
    ::ResetEvent(m_watch->stop);
    ::ResumeThread(thread);
    return TRUE;
}

void CFolderWatcher::Stop()
{
    if (!m_hThread)
        return;
    ::SetEvent(m_watch->stop);
    const DWORD waited = ::WaitForSingleObject(m_hThread, kStopWaitMs);
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
    if (waited != WAIT_OBJECT_0) {
        // Still inside the listener: the thread keeps its share of the watch
        // and ends on the stop event once the listener returns; a later
        // start gets a watch of its own.
        m_watch = std::make_shared<Watch>();
    }
}

DWORD CFolderWatcher::WatchFolderProc(LPVOID param)
{
    auto* start = static_cast<Started*>(param);
    if (!start)
        return 0;
    const std::shared_ptr<Watch> watch = std::move(start->watch);
    const HANDLE change = start->change;
    delete start;
    if (!watch) {
        ::FindCloseChangeNotification(change);
        return 0;
    }
    const HANDLE handles[2] = {watch->stop, change};
    while (::WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        // Armed again before the listener runs, so that a change made while
        // it runs gives another call rather than being lost.
        ::FindNextChangeNotification(change);
        if (watch->listener) {
            try {
                watch->listener->OnFolderChanged();
            } catch (...) {
                // A failing listener does not end the watch.
            }
        }
    }
    ::FindCloseChangeNotification(change);
    return 0;
}

} // namespace foldertree
