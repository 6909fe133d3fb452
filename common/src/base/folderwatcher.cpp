#include "common/base/folderwatcher.h"

#include "win32/sync.h"
#include "win32/winbase.h"
#include "win32/winuser.h"

#include <array>

namespace {

constexpr std::array<DWORD, 3> kFilters = {
    FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE,  // 24
    FILE_NOTIFY_CHANGE_FILE_NAME,                              // 1
    FILE_NOTIFY_CHANGE_DIR_NAME,                               // 2
};

} // namespace

CFolderWatcher::CFolderWatcher()
    : m_hStop(::CreateEvent(nullptr, FALSE, FALSE, nullptr)), m_hWake(::CreateEvent(nullptr, FALSE, FALSE, nullptr)) {}

CFolderWatcher::~CFolderWatcher() {
    Stop();
    if (m_hStop) ::CloseHandle(m_hStop);
    if (m_hWake) ::CloseHandle(m_hWake);
}

void CFolderWatcher::Init(HWND hNotify, const CString& folder) {
    std::lock_guard lk(m_mu);
    m_hNotify = hNotify;
    m_folder = folder;
}

void CFolderWatcher::SetFolder(const CString& folder) {
    std::lock_guard lk(m_mu);
    m_folder = folder;
}

CString CFolderWatcher::GetFolder() const {
    std::lock_guard lk(m_mu);
    return m_folder;
}

BOOL CFolderWatcher::Start() {
    if (m_bStarted || !m_hStop || !m_hWake) return FALSE;
    int rounds;
    {
        std::lock_guard lk(m_mu);
        rounds = m_rounds;
    }
    m_thread = std::thread([this] { Run(); });
    m_bStarted = m_thread.joinable();
    if (m_bStarted) AwaitWatches(rounds);
    return m_bStarted ? TRUE : FALSE;
}

void CFolderWatcher::Rewatch() {
    if (!m_bStarted) return;
    int rounds;
    {
        std::lock_guard lk(m_mu);
        rounds = m_rounds;
    }
    ::SetEvent(m_hWake);
    AwaitWatches(rounds);
}

void CFolderWatcher::AwaitWatches(int rounds) {
    std::unique_lock lk(m_mu);
    m_watching.wait(lk, [&] { return m_rounds > rounds; });
}

void CFolderWatcher::Stop() {
    if (!m_bStarted) return;
    ::SetEvent(m_hStop);
    if (m_thread.joinable()) m_thread.join();
    m_bStarted = false;
}

void CFolderWatcher::Run() {
    for (;;) {
        CString folder;
        HWND target;
        {
            std::lock_guard lk(m_mu);
            folder = m_folder;
            target = m_hNotify;
        }
        // Handles 0 and 1: stop and wake; then one per change kind the
        // folder could be watched for.
        HANDLE handles[2 + kFilters.size()] = {m_hStop, m_hWake};
        UINT kinds[2 + kFilters.size()] = {};
        DWORD count = 2;
        if (!folder.IsEmpty())
            for (DWORD filter : kFilters) {
                HANDLE h = ::FindFirstChangeNotification(folder, FALSE, filter);
                if (h == INVALID_HANDLE_VALUE) continue;
                kinds[count] = filter;
                handles[count++] = h;
            }
        {
            std::lock_guard lk(m_mu);
            ++m_rounds;
        }
        m_watching.notify_all();
        bool stop = false;
        for (;;) {
            const DWORD r = ::WaitForMultipleObjects(count, handles, FALSE, INFINITE);
            if (r == WAIT_OBJECT_0) {
                stop = true;
                break;
            }
            if (r == WAIT_OBJECT_0 + 1) break;  // woken: the folder anew
            if (r - WAIT_OBJECT_0 >= count) break;  // a failed wait: watch anew
            const DWORD i = r - WAIT_OBJECT_0;
            if (target) ::PostMessage(target, WM_FOLDER_CHANGED, kinds[i], 0);
            ::FindNextChangeNotification(handles[i]);
        }
        for (DWORD i = 2; i < count; ++i) ::FindCloseChangeNotification(handles[i]);
        if (stop) return;
    }
}
