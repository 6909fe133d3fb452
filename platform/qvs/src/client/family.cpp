// The family of programs on this machine that share the session: each
// registered program (QVSRegister) owns a hidden window "qvs:<app>:<id>:<pid>"
// of class "QvsFamilyWnd" and a file of that name in the runtime folder's
// "qvs-family-<key of the user data folder>" folder (0700, the user's own) holding the title and the
// process's start time, so that a later process with the same id is not
// taken for it. QVSCall finds the windows
// through the window layer (other processes' windows over its sockets, peers
// of another user refused) and sends each WM_COPYDATA: dwData the command,
// the bytes the text. The receiving window turns it into event notification
// 3 at the program's notify window. Files of programs that have gone are
// removed when found.
#include "qvs/qvsapi.h"

#include "session.h"

#include "qvlog/qvlog.h"
#include "win32/files.h"
#include "win32/ipc.h"
#include "win32/process.h"
#include "win32/winuser.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

CQVLog g_log("qvs");
constexpr const char* kClass = "QvsFamilyWnd";

struct Member {
    std::string app;
    int id = -1;
    long pid = 0;
    std::string title;
    std::string file;
};

std::mutex g_mu;
HWND g_wnd = nullptr;
std::string g_ownApp;
int g_ownId = -1;
std::string g_ownFile;
int g_nextId = 0;

// Programs share a session only when they run on the same user data folder:
// the family's folder is named after the folder's real path.
std::string HomeKey() {
    const std::string home = win32::HomeFolder();
    char real[PATH_MAX];
    const std::string path = ::realpath(home.c_str(), real) ? std::string(real) : home;
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : path) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(hash));
    return text;
}

std::string FamilyFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    std::string base = xdg && *xdg ? std::string(xdg) + "/sorvik" : "/tmp/sorvik-" + std::to_string(getuid());
    mkdir(base.c_str(), 0700);
    std::string dir = base + "/qvs-family-" + HomeKey();
    mkdir(dir.c_str(), 0700);
    struct stat st{};
    if (stat(dir.c_str(), &st) != 0 || st.st_uid != getuid() || (st.st_mode & 077) != 0)
        return {};
    return dir;
}

// The start time of a process (field 22 of /proc/<pid>/stat), which tells a
// process from a later one that got the same id; empty when there is none.
std::string StartTime(long pid) {
    std::string stat;
    if (!win32::ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", stat))
        return {};
    auto close = stat.rfind(')');  // the program name may hold blanks
    if (close == std::string::npos)
        return {};
    std::size_t pos = close + 2;
    for (int field = 3; field < 22 && pos != std::string::npos; ++field) {
        pos = stat.find(' ', pos);
        if (pos != std::string::npos)
            ++pos;
    }
    if (pos == std::string::npos)
        return {};
    return stat.substr(pos, stat.find(' ', pos) - pos);
}

// The registration's process still runs (the file holds its start time).
bool Alive(long pid, const std::string& file) {
    if (pid <= 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM))
        return false;
    std::string text;
    if (!win32::ReadWholeFile(file, text))
        return false;
    auto nl = text.find('\n');
    return nl != std::string::npos && text.substr(nl + 1) == StartTime(pid);
}

// "qvs:<app>:<id>:<pid>" back into its parts.
bool ParseTitle(const std::string& title, Member* m) {
    if (title.rfind("qvs:", 0) != 0)
        return false;
    auto c2 = title.rfind(':');
    if (c2 == std::string::npos || c2 < 4)
        return false;
    auto c1 = title.rfind(':', c2 - 1);
    if (c1 == std::string::npos || c1 < 3)
        return false;
    m->app = title.substr(4, c1 - 4);
    m->id = std::atoi(title.substr(c1 + 1, c2 - c1 - 1).c_str());
    m->pid = std::atol(title.substr(c2 + 1).c_str());
    m->title = title;
    return m->pid > 0;
}

std::vector<Member> Members() {
    std::vector<Member> out;
    std::string dir = FamilyFolder();
    if (dir.empty())
        return out;
    DIR* d = opendir(dir.c_str());
    if (!d)
        return out;
    while (dirent* e = readdir(d)) {
        Member m;
        if (!ParseTitle(e->d_name, &m))
            continue;
        m.file = dir + "/" + e->d_name;
        if (!Alive(m.pid, m.file)) {
            unlink(m.file.c_str());
            continue;
        }
        out.push_back(m);
    }
    closedir(d);
    return out;
}

LRESULT CALLBACK FamilyProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COPYDATA) {
        auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!cds)
            return 0;
        std::string text;
        if (cds->lpData && cds->cbData)
            text.assign(static_cast<const char*>(cds->lpData), cds->cbData);
        qvs::Session& s = qvs::Session::Get();
        HWND notify;
        {
            std::lock_guard lock(s.mu);
            notify = s.notifyWnd;
        }
        LPARAM h = s.AddEvent(QVS_NOTIFY_EVENT, static_cast<int>(cds->dwData), text);
        s.PostNotify(notify, QVS_NOTIFY_EVENT, h);
        return 1;
    }
    return DefWindowProc(wnd, msg, wParam, lParam);
}

} // namespace

int QVSGetNewID(const char* appId) {
    std::string app = appId ? appId : "";
    std::lock_guard lock(g_mu);
    // The lowest id that no running program of the application holds.
    std::vector<int> taken;
    for (const auto& m : Members())
        if (m.app == app)
            taken.push_back(m.id);
    for (int id = g_nextId;; ++id) {
        bool used = false;
        for (int t : taken)
            used = used || t == id;
        if (!used)
            return id;
    }
}

BOOL QVSRegister(const char* appId, int id) {
    std::string app = appId ? appId : "";
    if (app.empty() || app.find_first_of(":/\\") != std::string::npos || app.size() > 64 || id < 0)
        return FALSE;
    std::string dir = FamilyFolder();
    if (dir.empty())
        return FALSE;
    std::lock_guard lock(g_mu);
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = FamilyProc;
        wc.lpszClassName = kClass;
        registered = RegisterClass(&wc) != 0;
    }
    std::string title = "qvs:" + app + ":" + std::to_string(id) + ":" + std::to_string(getpid());
    if (g_wnd)
        DestroyWindow(g_wnd);
    if (!g_ownFile.empty())
        unlink(g_ownFile.c_str());
    g_wnd = CreateWindowEx(0, kClass, title.c_str(), 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!g_wnd)
        return FALSE;
    win32::ipc::ShareWindows();
    std::string file = dir + "/" + title;
    // Readers need the file whole, not on the disk: it names a running
    // process, and after a crash of the machine that process is gone anyway.
    if (!win32::AtomicReplace(file, title + "\n" + StartTime(getpid()))) {
        DestroyWindow(g_wnd);
        g_wnd = nullptr;
        return FALSE;
    }
    g_ownApp = app;
    g_ownId = id;
    g_ownFile = file;
    g_nextId = id + 1;
    return TRUE;
}

int QVSCall(const char* appId, int id, int command, const char* text) {
    std::string app = appId ? appId : "";
    std::string body = text ? text : "";
    std::string ownApp;
    int ownId;
    {
        std::lock_guard lock(g_mu);
        ownApp = g_ownApp;
        ownId = g_ownId;
    }
    int reached = 0;
    for (const auto& m : Members()) {
        if (!app.empty() && m.app != app)
            continue;
        if (m.pid == getpid() && m.app == ownApp && id >= 0 && m.id == ownId && id == ownId)
            continue;  // the caller itself
        HWND wnd = FindWindow(kClass, m.title.c_str());
        if (!wnd) {
            g_log.Write(QVLOG_WARN, "qvs QVSCall: %s does not answer", m.title.c_str());
            continue;
        }
        COPYDATASTRUCT cds{};
        cds.dwData = static_cast<ULONG_PTR>(command);
        cds.cbData = static_cast<DWORD>(body.size());
        cds.lpData = body.empty() ? nullptr : const_cast<char*>(body.data());
        if (SendMessage(wnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)))
            ++reached;
    }
    return reached;
}

int QVSApCount(const char* appId) {
    std::string app = appId ? appId : "";
    int n = 0;
    for (const auto& m : Members())
        if (app.empty() || m.app == app)
            ++n;
    return n;
}

BOOL QVSWinExec(const char* appId, const char* program, const char* arguments) {
    if (!program || !*program)
        return FALSE;
    HINSTANCE r = ShellExecute(nullptr, "open", program, arguments ? arguments : "", win32::ProgramFolder().c_str(), 1);
    BOOL ok = reinterpret_cast<INT_PTR>(r) > 32;
    g_log.Write(ok ? QVLOG_INFO : QVLOG_WARN, "qvs QVSWinExec %s %s: %s", appId ? appId : "", program,
                ok ? "started" : "failed");
    return ok;
}

// The application id this program registered with (empty before QVSRegister).
std::string QvsOwnApp() {
    std::lock_guard lock(g_mu);
    return g_ownApp;
}

// Called at shut-down: the program leaves the family.
void QvsLeaveFamily() {
    std::lock_guard lock(g_mu);
    if (g_wnd)
        DestroyWindow(g_wnd);
    g_wnd = nullptr;
    if (!g_ownFile.empty())
        unlink(g_ownFile.c_str());
    g_ownFile.clear();
    g_ownApp.clear();
    g_ownId = -1;
    g_nextId = 0;
}
