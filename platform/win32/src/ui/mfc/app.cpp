// CWinThread, AfxBeginThread and CWinApp.
#include "win32/ipc.h"
#include "core/wndcore.h"
#include "gdi/gdi_internal.h"
#include "mfc/afximpl.h"
#include "win32/app.h"
#include "win32/doc.h"
#include "win32/frame.h"
#include "win32/registry.h"
#include "win32/wnd.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <clocale>

using namespace win32ui;

namespace {

// Set by CWinThreadStart::Entry while one of our threads runs and cleared before its object is
// deleted. The main thread leaves it null; AfxGetThread finds the application by thread id
// instead.
thread_local CWinThread* t_thread = nullptr;
CWinApp* g_app = nullptr;
HINSTANCE g_resource = nullptr;

// Carries the exit code from AfxEndThread up to CWinThreadStart::Entry. It has no base class, so
// only a catch-all handler in between would stop it on the way.
struct EndThread {
    UINT code;
};

BOOL PreTranslateHookFn(MSG* msg) { return AfxPreTranslateMessage(msg); }

BOOL IdleHookFn(LONG count) {
    CWinThread* t = AfxGetThread();
    return t ? t->OnIdle(count) : FALSE;
}

// Installs both hooks during static initialisation, so messages and idle time from loops that know
// nothing of CWinThread still reach the thread object.
struct HooksInstaller {
    HooksInstaller() { SetThreadHooks(&PreTranslateHookFn, &IdleHookFn); }
} g_hooks;

std::mutex g_framesLock;
std::map<CFrameWnd*, DWORD>& Frames() {
    // Never freed, so a frame destroyed during static destruction can still take itself off the
    // list.
    static auto* m = new std::map<CFrameWnd*, DWORD>;
    return *m;
}

} // namespace

namespace win32ui {

void AddFrameWnd(CFrameWnd* frame) {
    std::lock_guard lk(g_framesLock);
    // The frame is filed under the calling thread, and OnIdle updates only the frames of its own
    // thread, so this must be called on the thread that owns the window.
    Frames()[frame] = CurrentThreadId();
}

void RemoveFrameWnd(CFrameWnd* frame) {
    std::lock_guard lk(g_framesLock);
    Frames().erase(frame);
}

// Returns a copy so that callers can send messages without holding g_framesLock; a handler that
// adds or removes a frame would otherwise lock the same mutex twice.
std::vector<CFrameWnd*> FramesOfThread(DWORD threadId) {
    std::lock_guard lk(g_framesLock);
    std::vector<CFrameWnd*> out;
    for (auto& [f, t] : Frames())
        if (t == threadId) out.push_back(f);
    return out;
}

} // namespace win32ui

// Start-up hand-shake between CreateThread and the new thread.
struct CWinThreadStart {
    std::mutex m;
    std::condition_variable cv;
    bool started = false;
    // Not guarded by m: only ResumeThread uses it, to wait for the start once.
    bool resumed = false;

    static DWORD Entry(LPVOID p) {
        auto* t = static_cast<CWinThread*>(p);
        auto* st = static_cast<CWinThreadStart*>(t->m_pStart);
        t_thread = t;
        t->m_nThreadID = CurrentThreadId();
        CurrentThread();  // the queue exists before the creator goes on
        {
            std::lock_guard lk(st->m);
            st->started = true;
        }
        st->cv.notify_all();
        DWORD code = 0;
        try {
            // Three ways to run: a worker runs its function; a thread class whose InitInstance
            // fails goes straight to ExitInstance; otherwise Run pumps messages and calls
            // ExitInstance itself. AfxEndThread leaves any of them without a further ExitInstance
            // call.
            if (t->m_pfnThreadProc) {
                code = t->m_pfnThreadProc(t->m_pThreadParams);
            } else if (!t->InitInstance()) {
                code = static_cast<DWORD>(t->ExitInstance());
            } else {
                code = static_cast<DWORD>(t->Run());
            }
        } catch (const EndThread& e) {
            code = e.code;
        }
        // Delete may free the object, so nothing of t is used afterwards; the exit code is already
        // in a local.
        t_thread = nullptr;
        t->Delete();
        return code;
    }
};

// ----------------------------------------------------------------------------
// CWinThread

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID param) : m_pfnThreadProc(proc), m_pThreadParams(param) {}

// For an auto-deleted thread this runs on that very thread, and closing the handle does not end
// it. Code that waits on m_hThread must therefore turn m_bAutoDelete off first.
CWinThread::~CWinThread() {
    if (m_hThread) ::CloseHandle(m_hThread);
    delete static_cast<CWinThreadStart*>(m_pStart);
    if (t_thread == this) t_thread = nullptr;
}

// An object starts at most one thread: a second call finds m_hThread set and returns FALSE. After
// a failed start both fields are null again, so the call can be repeated. The security attributes
// are ignored.
BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, void*) {
    if (m_hThread) return FALSE;
    auto* st = new CWinThreadStart;
    m_pStart = st;
    DWORD id = 0;
    // Always created suspended, whatever the caller asked for, so m_hThread is stored before Entry
    // can run. m_pStart is set earlier still because Entry reads it.
    m_hThread = ::CreateThread(nullptr, nStackSize, &CWinThreadStart::Entry, this, CREATE_SUSPENDED, &id);
    if (!m_hThread) {
        delete st;
        m_pStart = nullptr;
        return FALSE;
    }
    if (!(dwCreateFlags & CREATE_SUSPENDED)) ResumeThread();
    return TRUE;
}

DWORD CWinThread::ResumeThread() {
    auto* st = static_cast<CWinThreadStart*>(m_pStart);
    DWORD r = ::ResumeThread(m_hThread);
    // The first resume waits until Entry has stored the thread id and created the queue, so
    // PostThreadMessage works as soon as this returns. Later calls only resume.
    if (st && !st->resumed) {
        st->resumed = true;
        std::unique_lock lk(st->m);
        st->cv.wait(lk, [&] { return st->started; });
    }
    return r;
}

DWORD CWinThread::SuspendThread() {
    // Threads cannot be stopped from outside on this platform; callers
    // synchronise with events instead.
    return static_cast<DWORD>(-1);
}

int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
BOOL CWinThread::SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }

// m_nThreadID is filled in by the new thread itself, so post only after the first ResumeThread has
// returned.
BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

CWnd* CWinThread::GetMainWnd() {
    if (m_pActiveWnd) return m_pActiveWnd;
    return m_pMainWnd;
}

BOOL CWinThread::InitInstance() { return FALSE; }  // a UI thread class overrides it

int CWinThread::Run() {
    ThreadState& me = CurrentThread();
    // A UI thread with a Qt bridge lets a QEventLoop drive it, and idle work arrives through the
    // hooks; any other thread uses the classic peek and pump loop below.
    if (me.bridge.load() && IsUiThread()) {
        QEventLoop loop;
        me.loops.push_back(ModalLoop{&loop, false, nullptr});
        int code;
        // A quit posted before this loop existed, for instance in InitInstance, is used up here;
        // exec would otherwise start after the request had been made.
        if (me.quitPosted) {
            code = me.quitCode;
            me.quitPosted = false;
        } else {
            WakeThread(me);
            RequestIdle();
            code = loop.exec();
        }
        me.loops.pop_back();
        // ExitInstance takes its result from m_msgCur.wParam, so the Qt path fills in what
        // GetMessage would have left there: a quit with code 3 makes Run return 3.
        m_msgCur.message = WM_QUIT;
        m_msgCur.wParam = static_cast<WPARAM>(code);
        return ExitInstance();
    }
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // Calls OnIdle with 0, 1, 2 and so on until it returns FALSE or a message arrives. The
        // peek leaves the message queued for PumpMessage, which blocks once idle work is finished.
        while (bIdle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++)) bIdle = FALSE;
        }
        do {
            if (!PumpMessage()) return ExitInstance();
            // Only messages that IsIdleMessage accepts start a new idle round from 0; the others
            // are handled without repeating the command updates.
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage() {
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0)) return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

// Handles messages posted to the thread rather than a window. Maps are searched from the most
// derived class to the base, the first match wins, and the handler's result is dropped.
BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg) {
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            // Registered messages get their number at run time, so the entry holds a pointer to
            // it. Plain entries must have no code or id, which keeps command and control entries
            // out.
            bool match = e->pRegistered ? (*e->pRegistered == pMsg->message) : (e->nMessage == pMsg->message && e->nCode == 0 && e->nID == 0);
            if (!match || pMsg->message == WM_COMMAND || pMsg->message == WM_NOTIFY) continue;
            AFX_MSGCALL call{pMsg->message, pMsg->wParam, pMsg->lParam, 0, 0, nullptr, 0};
            e->pfn(this, call);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (!pMsg->hwnd && DispatchThreadMessageEx(pMsg)) return TRUE;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(pMainWnd ? pMainWnd->GetSafeHwnd() : nullptr, pMsg)) return TRUE;
    if (pMainWnd && pMsg->hwnd) {
        CWnd* w = CWnd::FromHandle(pMsg->hwnd);
        CWnd* top = w ? w->GetTopLevelParent() : nullptr;
        // A window under another top-level window, such as a modeless dialog, is walked without
        // reaching the main window, so the main window gets its turn here, for example for its
        // accelerators.
        if (top != pMainWnd) return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

// Updates command states only in the first round and never asks for more: 0 updates and returns
// FALSE, 1 just returns FALSE.
BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd && pMainWnd->m_hWnd && pMainWnd->IsWindowVisible()) {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        for (CFrameWnd* f : FramesOfThread(CurrentThreadId())) {
            if (f == pMainWnd || !f->m_hWnd || !::IsWindow(f->m_hWnd)) continue;
            if (!f->IsWindowVisible()) continue;
            AfxCallWndProc(f, f->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            if (::IsWindow(f->m_hWnd)) f->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    }
    return lCount < 0;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) { return win32ui::IsIdleMessage(*pMsg); }

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

// The object may be gone when this returns; callers must not touch it again.
void CWinThread::Delete() {
    if (m_bAutoDelete) delete this;
}

LRESULT CWinThread::ProcessWndProcException(void*, const MSG* pMsg) {
    // A result of -1 from WM_CREATE makes the window's creation fail.
    if (pMsg && pMsg->message == WM_CREATE) return -1;
    return 0;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, void* lpSecurityAttrs) {
    if (!pfnThreadProc) return nullptr;
    auto* t = new CWinThread(pfnThreadProc, pParam);
    // Started suspended so the priority is set before any of the thread's code runs. Once resumed,
    // an auto-deleted object can vanish at any moment; to keep the pointer, pass CREATE_SUSPENDED,
    // clear m_bAutoDelete, then resume.
    if (!t->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        t->Delete();
        return nullptr;
    }
    t->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED)) t->ResumeThread();
    return t;
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           void* lpSecurityAttrs) {
    // The cast below relies on this check.
    if (!pThreadClass || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) return nullptr;
    auto* t = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (!t) return nullptr;
    if (!t->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        t->Delete();
        return nullptr;
    }
    t->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED)) t->ResumeThread();
    return t;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete) {
    CWinThread* t = t_thread;
    if (!t || t == g_app) {
        std::fprintf(stderr, "win32ui: AfxEndThread outside a thread started by AfxBeginThread is ignored\n");
        return;
    }
    // Replaces the object's own setting; Entry's call to Delete reads it after the stack has
    // unwound and local destructors have run.
    t->m_bAutoDelete = bDelete;
    throw EndThread{nExitCode};  // unwinds to the thread's entry, which ends it
}

CWinThread* AfxGetThread() {
    if (t_thread) return t_thread;
    if (g_app && g_app->m_nThreadID == CurrentThreadId()) return g_app;
    return nullptr;
}

void AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

BOOL AfxPumpMessage() {
    CWinThread* t = AfxGetThread();
    if (t) return t->PumpMessage();
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) return FALSE;
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return TRUE;
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
    if (CWinThread* t = AfxGetThread()) return t->PreTranslateMessage(pMsg);
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

// ----------------------------------------------------------------------------
// CWinApp

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName) {
    // Keeps a copy, because m_pszAppName and m_pszProfileName point into it for the life of the
    // object.
    if (lpszAppName) m_appName = lpszAppName;
    m_pszAppName = lpszAppName ? m_appName.GetString() : nullptr;
    m_pszProfileName = m_pszAppName;
    // The application is normally a global object, so Delete must not free it.
    m_bAutoDelete = FALSE;
    m_nThreadID = CurrentThreadId();
    g_app = this;
}

CWinApp::~CWinApp() {
    delete m_pDocManager;
    m_pDocManager = nullptr;
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    if (QtAvailable()) QApplication::setQuitOnLastWindowClosed(false);
    return CWinThread::Run();
}

// Asks for one more round after the first: 0 does the updates and returns TRUE, then 1 returns
// FALSE and the loop rests. Overrides can put slower work in round 1.
BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        CWinThread::OnIdle(lCount);
        return TRUE;
    }
    return CWinThread::OnIdle(lCount);
}

int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

static void (*g_printSetup)() = nullptr;

void CWinApp::WinHelp(DWORD_PTR, UINT) {
    // The program overrides WinHelp with its own help address.
}

BOOL CWinApp::SaveAllModified() { return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE; }

void CWinApp::DoWaitCursor(int nCode) {
    int before = m_nWaitCursorCount;
    m_nWaitCursorCount += nCode;
    // A surplus end is dropped, so the next begin goes from 0 to 1 and still shows the cursor.
    if (m_nWaitCursorCount < 0) m_nWaitCursorCount = 0;
    if (!IsUiThread()) return;
    // Qt stacks override cursors, so only the outermost pair touches it: with +1, +1, -1, -1 the
    // first call sets the cursor and the last restores it.
    if (before == 0 && m_nWaitCursorCount > 0) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else if (before > 0 && m_nWaitCursorCount == 0) {
        QApplication::restoreOverrideCursor();
    }
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
    m_registryKey = lpszRegistryKey ? lpszRegistryKey : "";
    // An empty key counts as none. The pointer is taken after the copy, since assigning can move
    // the text.
    m_pszRegistryKey = m_registryKey.IsEmpty() ? nullptr : m_registryKey.GetString();
    m_pszProfileName = m_pszAppName;
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    CString key;
    if (AfxLoadString(nIDRegistryKey, key)) SetRegistryKey(key.GetString());
}

namespace {
// The profile object is shared, so the names are applied again on every call; a program that
// changes m_pszProfileName directly sees the effect at its next read or write.
win32::AppProfile& Profile(CWinApp* app) {
    win32::AppProfile& p = win32::TheAppProfile();
    p.SetRegistryKey(app->m_pszRegistryKey);
    p.SetProfileName(app->m_pszProfileName ? app->m_pszProfileName : app->m_pszAppName);
    return p;
}
} // namespace

UINT CWinApp::GetProfileInt(LPCSTR s, LPCSTR e, int d) { return Profile(this).GetProfileInt(s, e, d); }
CString CWinApp::GetProfileString(LPCSTR s, LPCSTR e, LPCSTR d) { return Profile(this).GetProfileString(s, e, d); }
BOOL CWinApp::GetProfileBinary(LPCSTR s, LPCSTR e, LPBYTE* p, UINT* n) { return Profile(this).GetProfileBinary(s, e, p, n); }
BOOL CWinApp::WriteProfileInt(LPCSTR s, LPCSTR e, int v) { return Profile(this).WriteProfileInt(s, e, v); }
BOOL CWinApp::WriteProfileString(LPCSTR s, LPCSTR e, LPCSTR v) { return Profile(this).WriteProfileString(s, e, v); }
BOOL CWinApp::WriteProfileBinary(LPCSTR s, LPCSTR e, LPBYTE p, UINT n) { return Profile(this).WriteProfileBinary(s, e, p, n); }
HKEY CWinApp::GetAppRegistryKey() { return Profile(this).GetAppRegistryKey(); }
HKEY CWinApp::GetSectionKey(LPCSTR s) { return Profile(this).GetSectionKey(s); }

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    // Created with the first template; until then the document calls here act as if there were no
    // documents, and SaveAllModified returns TRUE.
    if (!m_pDocManager) m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    return m_pDocManager ? m_pDocManager->GetNextDocTemplate(pos) : nullptr;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    if (m_pDocManager) m_pDocManager->CloseAllDocuments(bEndSession);
}

void CWinApp::OnFileNew() {
    if (m_pDocManager) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
    if (m_pDocManager) m_pDocManager->OnFileOpen();
}

void CWinApp::OnAppExit() {
    // Goes through the main window's normal close handling, which may still refuse, rather than
    // ending the loop directly.
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void AfxSetPrintSetupHandler(void (*handler)()) { g_printSetup = handler; }

void CWinApp::OnFilePrintSetup() {
    if (g_printSetup) g_printSetup();
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() {
    CWinThread* t = AfxGetThread();
    return t ? t->GetMainWnd() : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    // Its address serves as a non-null handle, constant for the process, when the program has set
    // none.
    static char token;
    if (g_app && g_app->m_hInstance) return g_app->m_hInstance;
    return reinterpret_cast<HINSTANCE>(&token);
}

HINSTANCE AfxGetResourceHandle() { return g_resource ? g_resource : AfxGetInstanceHandle(); }
void AfxSetResourceHandle(HINSTANCE hInstResource) { g_resource = hInstResource; }
LPCSTR AfxGetAppName() { return g_app ? g_app->m_pszAppName : nullptr; }

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "win32ui: no application object\n");
        return -1;
    }
    // QApplication keeps references to the count and the argument array for its whole life, so
    // both are static. Qt may strip its own options from that array; the command line below is
    // built from the untouched argv.
    static int s_argc = argc;
    static std::vector<std::string> s_args(argv, argv + argc);
    static std::vector<char*> s_argv;
    s_argv.clear();
    for (auto& a : s_args) s_argv.push_back(a.data());
    s_argv.push_back(nullptr);
    win32::gdi::detail::StartFontConfigRead();
    if (!QCoreApplication::instance()) new QApplication(s_argc, s_argv.data());
    // Qt takes the user's locale for the C library; numbers are written to and
    // read from files and wire texts with a decimal point whatever the user's
    // language, as the C runtime's own "C" locale does.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    // Other instances of the program find this one's windows by class name.
    win32::ipc::ShareWindows();
    // Static because m_lpCmdLine points into it. The program name is left out: "prog", "/x",
    // "f.txt" gives "/x f.txt".
    static std::string cmdLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) cmdLine += ' ';
        cmdLine += argv[i];
    }
    app->m_lpCmdLine = cmdLine.data();
    if (!app->m_pszExeName && argc > 0) {
        std::string exe = argv[0];
        size_t slash = exe.find_last_of('/');
        if (slash != std::string::npos) exe = exe.substr(slash + 1);
        static std::string s_exe;
        s_exe = exe;
        app->m_pszExeName = s_exe.c_str();
    }
    // Must precede InitInstance: AfxGetThread recognises the main thread by this id, and the
    // constructor may have run on another thread.
    app->m_nThreadID = CurrentThreadId();
    CurrentThread();
    int code;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
        // Run already ends with ExitInstance, so only the failed start calls it here.
        code = app->ExitInstance();
    } else {
        code = app->Run();
    }
    win32::gdi::detail::EndStartupReads();
    return code;
}
