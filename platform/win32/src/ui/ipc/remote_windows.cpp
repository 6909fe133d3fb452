// Windows of other processes: the per-process window server, handles that
// stand for other processes' windows, and the calls carried between them.
//
// Wire: one request per connection, each a length-prefixed frame; the answer
// is one frame too. Requests start with an operation byte:
//   'F' find      class (flag, text), title (flag, text)      -> found, hwnd
//   'S' send      hwnd, msg, wParam, lParam, sender pid, sender hwnd,
//                 copied-data tag and bytes (WM_COPYDATA)     -> ok, result, error
//                 (the sender's window is taken to be of the connecting
//                 process, whose id the socket's credentials give)
//   'P' post      hwnd, msg, wParam, lParam                   -> ok, error
//   'W' show      hwnd, command                               -> ok, result
//   'G' foreground hwnd                                       -> ok, result
//   'I' is-window hwnd                                        -> ok
#include "win32/ipc.h"

#include "base/ipc/unix_socket.h"
#include "base/kernel.h"
#include "win32/sync.h"
#include "win32/winuser.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sock = win32::ipc::sock;

namespace win32::ipc {

namespace {

constexpr uint64_t kRemoteTag = 1ull << 62;
constexpr int kAskMs = 3000;          // finding, posting, asking a window's state
constexpr int kUiCallMs = 5000;       // a show or foreground request waiting for the UI thread
constexpr size_t kMaxRequest = 64u * 1024 * 1024 + 4096;
constexpr int kMaxServing = 64;       // requests answered at once; more are refused

thread_local bool t_serving = false;  // a window server thread: finds stay in this process

BOOL Fail(DWORD err) {
    SetLastError(err);
    return FALSE;
}

// ---- remote handles ---------------------------------------------------------------------

struct RemoteRef {
    pid_t pid = 0;
    uint64_t hwnd = 0;
};

std::mutex& RefsMutex() {
    static auto* m = new std::mutex;
    return *m;
}

std::vector<RemoteRef>& Refs() {
    static auto* v = new std::vector<RemoteRef>;
    return *v;
}

HWND MakeRemote(pid_t pid, uint64_t hwnd) {
    std::lock_guard<std::mutex> lk(RefsMutex());
    auto& refs = Refs();
    for (size_t i = 0; i < refs.size(); ++i)
        if (refs[i].pid == pid && refs[i].hwnd == hwnd)
            return reinterpret_cast<HWND>(kRemoteTag | (i + 1));
    refs.push_back({pid, hwnd});
    return reinterpret_cast<HWND>(kRemoteTag | refs.size());
}

bool ResolveRemote(HWND h, RemoteRef& out) {
    uint64_t v = reinterpret_cast<uint64_t>(h);
    if ((v & kRemoteTag) == 0 || (v & ~kRemoteTag) == 0)
        return false;
    size_t index = static_cast<size_t>((v & ~kRemoteTag) - 1);
    std::lock_guard<std::mutex> lk(RefsMutex());
    if (index >= Refs().size())
        return false;
    out = Refs()[index];
    return true;
}

std::string ServerPath(pid_t pid) { return sock::SocketPath("wnd", std::to_string(pid)); }

// Asks the window server of `pid`. False (last error set) when it cannot be
// reached or does not answer in time; `timeoutMs` < 0 waits while the peer lives.
bool Ask(pid_t pid, const std::string& request, std::string& answer, int timeoutMs, bool pumpSends) {
    std::string path = ServerPath(pid);
    int fd = path.empty() ? -1 : sock::Connect(path);
    if (fd < 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (!sock::CheckPeer(fd) || !sock::SendFrame(fd, request, kAskMs)) {
        sock::Close(fd);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    int64_t deadline = timeoutMs < 0 ? -1 : sock::NowMs() + timeoutMs;
    for (;;) {
        int left = sock::Remaining(deadline);
        if (deadline >= 0 && left == 0) {
            sock::Close(fd);
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
        int slice = left < 0 || left > 20 ? 20 : left;
        if (sock::WaitReadable(fd, slice))
            break;
        if (pumpSends) {
            // Answer what other threads or processes send to this thread's windows meanwhile.
            MSG m;
            ::PeekMessage(&m, nullptr, 0xFFFF, 0xFFFF, PM_NOREMOVE);
        }
    }
    bool ok = sock::RecvFrame(fd, answer, 1024, kAskMs);
    sock::Close(fd);
    if (!ok)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return ok;
}

// The processes that serve windows (other than this one), by their socket
// files; sockets left by ended processes are removed on the way.
std::vector<pid_t> ServingProcesses() {
    std::vector<pid_t> out;
    std::string dir = win32::kernel::RuntimeFolder();
    if (dir.empty())
        return out;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return out;
    pid_t self = ::getpid();
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n.size() < 10 || n.compare(0, 4, "wnd-") != 0 || n.compare(n.size() - 5, 5, ".sock") != 0)
            continue;
        std::string digits = n.substr(4, n.size() - 9);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        pid_t pid = static_cast<pid_t>(std::strtol(digits.c_str(), nullptr, 10));
        if (pid <= 0 || pid == self)
            continue;
        if (::kill(pid, 0) != 0 && errno == ESRCH) {
            ::unlink((dir + "/" + n).c_str());
            continue;
        }
        out.push_back(pid);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

bool CrossesProcesses(UINT msg) {
    return msg == WM_COPYDATA || msg == WM_NULL || msg == WM_CLOSE || msg == WM_COMMAND || msg == WM_SYSCOMMAND ||
           msg >= WM_USER;
}

// ---- the window server ------------------------------------------------------------------

// Runs `fn` on the thread of Qt's application object (where visible windows
// live) and waits for it at most `timeoutMs`; runs it here when there is no
// application object. False when it did not run in time.
bool RunOnUiThread(const std::function<void()>& fn, int timeoutMs) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return true;
    }
    struct Shared {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    };
    auto shared = std::make_shared<Shared>();
    QMetaObject::invokeMethod(
        app,
        [shared, fn] {
            fn();
            std::lock_guard<std::mutex> lk(shared->m);
            shared->done = true;
            shared->cv.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lk(shared->m);
    return shared->cv.wait_for(lk, std::chrono::milliseconds(timeoutMs), [&] { return shared->done; });
}

class WindowServer {
public:
    bool Start();
    void Stop();
    bool Running() {
        std::lock_guard<std::mutex> lk(m_);
        return fd_ >= 0;
    }

private:
    void Run(int fd, int wake);
    void Handle(int c);
    std::string Answer(const std::string& request, pid_t peer);

    std::mutex m_;
    std::condition_variable cv_;
    int fd_ = -1;
    int wake_[2] = {-1, -1};
    std::string path_;
    std::thread thread_;
    int active_ = 0;             // connections being answered
    bool atexitSet_ = false;
};

WindowServer& Server() {
    static auto* s = new WindowServer;   // never destroyed: stopped by an exit handler
    return *s;
}

bool WindowServer::Start() {
    std::lock_guard<std::mutex> lk(m_);
    if (fd_ >= 0)
        return true;
    path_ = ServerPath(::getpid());
    if (path_.empty())
        return false;
    int fd = sock::Listen(path_);
    if (fd < 0)
        return false;
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        sock::Close(fd);
        ::unlink(path_.c_str());
        return false;
    }
    fd_ = fd;
    int wake = wake_[0];
    thread_ = std::thread([this, fd, wake] { Run(fd, wake); });
    if (!atexitSet_) {
        atexitSet_ = true;
        std::atexit([] { Server().Stop(); });
    }
    return true;
}

void WindowServer::Stop() {
    std::thread t;
    {
        std::lock_guard<std::mutex> lk(m_);
        if (fd_ < 0)
            return;
        char b = 1;
        (void)!::write(wake_[1], &b, 1);
        t = std::move(thread_);
    }
    if (t.joinable())
        t.join();
    std::unique_lock<std::mutex> lk(m_);
    ::unlink(path_.c_str());
    sock::Close(fd_);
    sock::Close(wake_[0]);
    sock::Close(wake_[1]);
    fd_ = -1;
    wake_[0] = wake_[1] = -1;
    // Connections being answered finish on their own; wait a little for them.
    cv_.wait_for(lk, std::chrono::milliseconds(kUiCallMs), [&] { return active_ == 0; });
}

void WindowServer::Run(int fd, int wake) {
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        int r = ::poll(p, 2, -1);
        if (r < 0 && errno != EINTR)
            return;
        if (p[1].revents)
            return;
        if (r <= 0 || !(p[0].revents & POLLIN))
            continue;
        int c = sock::Accept(fd);
        if (c < 0)
            continue;
        {
            std::lock_guard<std::mutex> lk(m_);
            if (active_ >= kMaxServing) {
                sock::Close(c);   // a thread per request, but not without bound
                continue;
            }
            ++active_;
        }
        // Each request gets its own thread: a send may wait for a busy window
        // while other processes still find windows here.
        std::thread([this, c] {
            t_serving = true;
            Handle(c);
            std::lock_guard<std::mutex> lk(m_);
            --active_;
            cv_.notify_all();
        }).detach();
    }
}

void WindowServer::Handle(int c) {
    pid_t peer = 0;
    std::string request;
    if (sock::CheckPeer(c, nullptr, &peer) && sock::RecvFrame(c, request, kMaxRequest, kAskMs)) {
        std::string answer = Answer(request, peer);
        sock::SendFrame(c, answer, kAskMs);
    }
    sock::Close(c);
}

std::string WindowServer::Answer(const std::string& request, pid_t peer) {
    sock::Reader in(request);
    sock::Writer out;
    uint8_t op = 0;
    if (!in.U8(op))
        return out.Data();
    if (op == 'F') {
        uint8_t hasClass = 0, hasTitle = 0;
        std::string cls, title;
        if (!in.U8(hasClass) || !in.Str(cls) || !in.U8(hasTitle) || !in.Str(title))
            return out.Data();
        HWND h = ::FindWindow(hasClass ? cls.c_str() : nullptr, hasTitle ? title.c_str() : nullptr);
        out.U8(h ? 1 : 0);
        out.U64(reinterpret_cast<uint64_t>(h));
        return out.Data();
    }
    uint64_t hv = 0;
    if (!in.U64(hv))
        return out.Data();
    HWND h = reinterpret_cast<HWND>(hv);
    if (IsRemoteWindow(h) || !::IsWindow(h)) {
        out.U8(0);
        out.U64(0);
        out.U32(ERROR_INVALID_WINDOW_HANDLE);
        return out.Data();
    }
    switch (op) {
    case 'S': {
        uint32_t msg = 0, senderPid = 0;
        uint64_t wp = 0, lp = 0, senderHwnd = 0, tag = 0;
        std::string bytes;
        if (!in.U32(msg) || !in.U64(wp) || !in.U64(lp) || !in.U32(senderPid) || !in.U64(senderHwnd) ||
            !in.U64(tag) || !in.Str(bytes) || !CrossesProcesses(msg))
            return out.Data();
        LRESULT r;
        if (msg == WM_COPYDATA) {
            COPYDATASTRUCT cds{};
            cds.dwData = static_cast<ULONG_PTR>(tag);
            cds.cbData = static_cast<DWORD>(bytes.size());
            cds.lpData = bytes.empty() ? nullptr : bytes.data();
            // The peer's own process, not the one it names: a window handle
            // given as another process's would send the answer there.
            (void)senderPid;
            HWND sender = senderHwnd && peer > 0 ? MakeRemote(peer, senderHwnd) : nullptr;
            r = ::SendMessage(h, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&cds));
        } else {
            r = ::SendMessage(h, msg, static_cast<WPARAM>(wp), static_cast<LPARAM>(lp));
        }
        out.U8(1);
        out.U64(static_cast<uint64_t>(r));
        out.U32(0);
        return out.Data();
    }
    case 'P': {
        uint32_t msg = 0;
        uint64_t wp = 0, lp = 0;
        if (!in.U32(msg) || !in.U64(wp) || !in.U64(lp) || !CrossesProcesses(msg) || msg == WM_COPYDATA)
            return out.Data();
        BOOL ok = ::PostMessage(h, msg, static_cast<WPARAM>(wp), static_cast<LPARAM>(lp));
        out.U8(ok ? 1 : 0);
        out.U64(0);
        out.U32(ok ? 0 : GetLastError());
        return out.Data();
    }
    case 'W':
    case 'G': {
        uint32_t cmd = 0;
        if (op == 'W' && !in.U32(cmd))
            return out.Data();
        BOOL result = FALSE;
        bool ran = RunOnUiThread(
            [&result, h, op, cmd] {
                if (!::IsWindow(h))
                    return;
                result = op == 'W' ? ::ShowWindow(h, static_cast<int>(cmd)) : ::SetForegroundWindow(h);
            },
            kUiCallMs);
        out.U8(ran ? 1 : 0);
        out.U64(static_cast<uint64_t>(result));
        out.U32(ran ? 0 : ERROR_TIMEOUT);
        return out.Data();
    }
    case 'I':
        out.U8(1);
        out.U64(1);
        out.U32(0);
        return out.Data();
    default:
        return out.Data();
    }
}

// Sends an operation on a remote window; fills ok/result/error from the answer.
bool Operate(HWND hWnd, const sock::Writer& w, int timeoutMs, bool pumpSends, uint64_t& result, RemoteRef& ref) {
    std::string answer;
    if (!Ask(ref.pid, w.Data(), answer, timeoutMs, pumpSends))
        return false;
    sock::Reader in(answer);
    uint8_t ok = 0;
    uint32_t err = 0;
    if (!in.U8(ok)) {
        SetLastError(ERROR_INVALID_PARAMETER);   // refused by the other side
        return false;
    }
    in.U64(result);
    in.U32(err);
    if (!ok) {
        SetLastError(err ? err : ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

} // namespace

// ---- public calls -------------------------------------------------------------------------

bool ShareWindows() { return Server().Start(); }
void StopSharingWindows() { Server().Stop(); }
bool IsSharingWindows() { return Server().Running(); }

bool IsRemoteWindow(HWND hWnd) {
    RemoteRef r;
    return ResolveRemote(hWnd, r);
}

HWND FindRemoteWindow(LPCSTR className, LPCSTR windowName) {
    if (t_serving)
        return nullptr;
    if (className && reinterpret_cast<uintptr_t>(className) < 0x10000)
        return nullptr;   // an atom: means nothing in another process
    sock::Writer w;
    w.U8('F');
    w.U8(className ? 1 : 0);
    w.Str(className ? className : "");
    w.U8(windowName ? 1 : 0);
    w.Str(windowName ? windowName : "");
    DWORD saved = GetLastError();
    for (pid_t pid : ServingProcesses()) {
        std::string answer;
        if (!Ask(pid, w.Data(), answer, kAskMs, false))
            continue;
        sock::Reader in(answer);
        uint8_t found = 0;
        uint64_t hwnd = 0;
        if (in.U8(found) && in.U64(hwnd) && found && hwnd) {
            SetLastError(saved);
            return MakeRemote(pid, hwnd);
        }
    }
    SetLastError(saved);
    return nullptr;
}

LRESULT SendRemoteMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD timeoutMs, BOOL* delivered) {
    if (delivered)
        *delivered = FALSE;
    RemoteRef ref;
    if (!ResolveRemote(hWnd, ref)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!CrossesProcesses(msg)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    sock::Writer w;
    w.U8('S');
    w.U64(ref.hwnd);
    w.U32(msg);
    w.U64(static_cast<uint64_t>(wParam));
    w.U64(static_cast<uint64_t>(lParam));
    w.U32(static_cast<uint32_t>(::getpid()));
    if (msg == WM_COPYDATA) {
        auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!cds || (cds->cbData && !cds->lpData)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // wParam is the sender's window: only a window of this process means something there.
        HWND sender = reinterpret_cast<HWND>(wParam);
        w.U64(sender && !IsRemoteWindow(sender) && ::IsWindow(sender) ? reinterpret_cast<uint64_t>(sender) : 0);
        w.U64(static_cast<uint64_t>(cds->dwData));
        w.Str(std::string_view(static_cast<const char*>(cds->lpData), cds->cbData));
    } else {
        w.U64(0);
        w.U64(0);
        w.Str("");
    }
    uint64_t result = 0;
    int wait = timeoutMs == 0xFFFFFFFFu ? -1 : static_cast<int>(std::min<DWORD>(timeoutMs, 0x7FFFFFFF));
    if (!Operate(hWnd, w, wait, true, result, ref))
        return 0;
    if (delivered)
        *delivered = TRUE;
    return static_cast<LRESULT>(result);
}

BOOL PostRemoteMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    RemoteRef ref;
    if (!ResolveRemote(hWnd, ref))
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    if (!CrossesProcesses(msg) || msg == WM_COPYDATA)
        return Fail(ERROR_INVALID_PARAMETER);   // copied data must be sent: its bytes live only during the call
    sock::Writer w;
    w.U8('P');
    w.U64(ref.hwnd);
    w.U32(msg);
    w.U64(static_cast<uint64_t>(wParam));
    w.U64(static_cast<uint64_t>(lParam));
    uint64_t result = 0;
    return Operate(hWnd, w, kAskMs, false, result, ref) ? TRUE : FALSE;
}

BOOL ShowRemoteWindow(HWND hWnd, int cmdShow) {
    RemoteRef ref;
    if (!ResolveRemote(hWnd, ref))
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    sock::Writer w;
    w.U8('W');
    w.U64(ref.hwnd);
    w.U32(static_cast<uint32_t>(cmdShow));
    uint64_t result = 0;
    if (!Operate(hWnd, w, kUiCallMs + kAskMs, true, result, ref))
        return FALSE;
    return result ? TRUE : FALSE;
}

BOOL SetRemoteForegroundWindow(HWND hWnd) {
    RemoteRef ref;
    if (!ResolveRemote(hWnd, ref))
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    sock::Writer w;
    w.U8('G');
    w.U64(ref.hwnd);
    uint64_t result = 0;
    if (!Operate(hWnd, w, kUiCallMs + kAskMs, true, result, ref))
        return FALSE;
    return result ? TRUE : FALSE;
}

BOOL IsRemoteWindowAlive(HWND hWnd) {
    RemoteRef ref;
    if (!ResolveRemote(hWnd, ref))
        return FALSE;
    sock::Writer w;
    w.U8('I');
    w.U64(ref.hwnd);
    uint64_t result = 0;
    DWORD saved = GetLastError();
    bool ok = Operate(hWnd, w, kAskMs, false, result, ref);
    SetLastError(saved);
    return ok ? TRUE : FALSE;
}

DWORD RemoteWindowProcessId(HWND hWnd) {
    RemoteRef ref;
    return ResolveRemote(hWnd, ref) ? static_cast<DWORD>(ref.pid) : 0;
}

// ---- single instance ----------------------------------------------------------------------

InstanceCheck CheckSingleInstance(LPCSTR mutexName) {
    InstanceCheck c;
    SetLastError(ERROR_SUCCESS);
    c.mutex = ::CreateMutex(nullptr, FALSE, mutexName);
    c.error = GetLastError();
    return c;
}

namespace {

HWND FindAnywhere(LPCSTR className, LPCSTR windowName) {
    HWND h = ::FindWindow(className, windowName);
    if (!h)
        h = FindRemoteWindow(className, windowName);
    return h;
}

} // namespace

bool ForwardCopyData(LPCSTR className, LPCSTR windowName, ULONG_PTR tag, const void* data, DWORD size,
                     LRESULT* result) {
    HWND h = FindAnywhere(className, windowName);
    if (!h)
        return false;
    COPYDATASTRUCT cds{};
    cds.dwData = tag;
    cds.cbData = size;
    cds.lpData = const_cast<void*>(data);
    LRESULT r;
    if (IsRemoteWindow(h)) {
        BOOL delivered = FALSE;
        r = SendRemoteMessage(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), 0xFFFFFFFFu, &delivered);
        if (!delivered)
            return false;
    } else {
        r = ::SendMessage(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    }
    if (result)
        *result = r;
    return true;
}

bool PostToWindow(LPCSTR className, LPCSTR windowName, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND h = FindAnywhere(className, windowName);
    if (!h)
        return false;
    return (IsRemoteWindow(h) ? PostRemoteMessage(h, msg, wParam, lParam) : ::PostMessage(h, msg, wParam, lParam)) !=
           FALSE;
}

std::string JoinArguments(int argc, const char* const* argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        out += argv[i] ? argv[i] : "";
        out += ',';
    }
    return out;
}

} // namespace win32::ipc
