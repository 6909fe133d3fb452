// Processes: command line, starting programs without a shell, ShellExecute.
#include "win32/process.h"

#include "win32/files.h"
#include "win32/sync.h"
#include "kernel.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using win32::kernel::Kind;
using win32::kernel::Object;
using win32::kernel::kCurrentProcess;

namespace {

class ProcessObj : public Object {
public:
    ProcessObj() : Object(Kind::Process) {}
    bool Waitable() const override { return true; }
    bool Ready(DWORD) override { return done; }
    pid_t pid = 0;
    bool done = false;           // guarded by SyncMutex()
    DWORD exitCode = STILL_ACTIVE;
    bool terminated = false;
    DWORD terminateCode = 0;
    DWORD priorityClass = NORMAL_PRIORITY_CLASS;
};

std::mutex g_cmdMutex;
std::vector<std::string> g_args;
std::string g_cmdLine;
bool g_cmdSet = false;
std::atomic<win32::ShellLauncher> g_launcher{nullptr};
std::atomic<DWORD> g_priorityClass{NORMAL_PRIORITY_CLASS};

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return s;
}

bool EndsWithExe(const std::string& s) { return s.size() > 4 && Lower(s.substr(s.size() - 4)) == ".exe"; }

bool IsExecutableFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string BaseName(const std::string& p) {
    size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Finds the program file for a name; empty (and `err`) when there is none.
std::string ResolveProgram(const std::string& name, DWORD& err) {
    err = ERROR_FILE_NOT_FOUND;
    std::vector<std::string> names{name};
    if (EndsWithExe(name))
        names.push_back(name.substr(0, name.size() - 4));
    if (name.find_first_of("/\\") != std::string::npos) {
        for (const auto& n : names) {
            std::string p = win32::ResolvePath(n);
            if (IsExecutableFile(p))
                return p;
            struct stat st;
            if (::stat(p.c_str(), &st) == 0)
                err = ERROR_ACCESS_DENIED;
        }
        return std::string();
    }
    std::vector<std::string> dirs{win32::ProgramFolder()};
    if (const char* path = std::getenv("PATH")) {
        std::string all = path;
        size_t start = 0;
        while (start <= all.size()) {
            size_t colon = all.find(':', start);
            if (colon == std::string::npos)
                colon = all.size();
            if (colon > start)
                dirs.push_back(all.substr(start, colon - start));
            start = colon + 1;
        }
    }
    for (const auto& dir : dirs)
        for (const auto& n : names) {
            std::string p = win32::ResolvePath(dir + "/" + n);
            if (IsExecutableFile(p))
                return p;
        }
    return std::string();
}

// Windows programs whose job here is the desktop's handler's.
bool IsDesktopProgram(const std::string& name) {
    std::string b = Lower(BaseName(name));
    if (EndsWithExe(b))
        b = b.substr(0, b.size() - 4);
    return b == "notepad" || b == "iexplore" || b == "explorer";
}

bool LooksLikeAddress(const std::string& s) {
    // "scheme:..." with a scheme of two or more letters (not a drive letter).
    size_t colon = s.find(':');
    if (colon == std::string::npos || colon < 2)
        return false;
    for (size_t i = 0; i < colon; ++i) {
        char c = s[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return false;
    }
    return true;
}

// The argument handed to the desktop's handler: an address as it is, a path
// resolved and never taken for an option.
std::string HandlerTarget(const std::string& target, const std::string& directory) {
    if (LooksLikeAddress(target))
        return target;
    std::string native = win32::NativePath(target);
    if (!native.empty() && native[0] != '/' && !directory.empty())
        native = win32::NativePath(directory) + "/" + native;
    native = win32::ResolvePath(native);
    if (!native.empty() && native[0] == '-')
        native = "./" + native;
    return native;
}

bool OpenWithHandler(const std::string& target) { return win32::StartDesktopProgram({"xdg-open", target}); }

void Reap(std::shared_ptr<ProcessObj> obj) {
    // Wait for the end without reaping, then reap under the lock that
    // TerminateProcess takes: while `done` is false the process id still
    // names our child (alive or a zombie), never a process that reused it.
    siginfo_t info{};
    int w;
    do {
        w = ::waitid(P_PID, static_cast<id_t>(obj->pid), &info, WEXITED | WNOWAIT);
    } while (w < 0 && errno == EINTR);
    std::lock_guard<std::mutex> lk(win32::kernel::SyncMutex());
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(obj->pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r == obj->pid) {
        if (obj->terminated)
            obj->exitCode = obj->terminateCode;
        else if (WIFEXITED(status))
            obj->exitCode = static_cast<DWORD>(WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
            obj->exitCode = 128u + static_cast<DWORD>(WTERMSIG(status));
        else
            obj->exitCode = 1;
    } else {
        obj->exitCode = 1;
    }
    obj->done = true;
    win32::kernel::NotifyLocked(*obj);
}

std::shared_ptr<ProcessObj> LookupProcess(HANDLE h) {
    return win32::kernel::LookupAs<ProcessObj>(h, Kind::Process);
}

long Spawn(const std::vector<std::string>& argv, const std::string& directory, char* const* envp,
           std::shared_ptr<ProcessObj>* out) {
    if (argv.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    bool search = argv[0].find('/') == std::string::npos;
    int rc = search ? ::posix_spawnp(&pid, args[0], &actions, &attr, args.data(), envp ? envp : environ)
                    : ::posix_spawn(&pid, args[0], &actions, &attr, args.data(), envp ? envp : environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        SetLastError(rc == ENOENT ? ERROR_FILE_NOT_FOUND : win32::ErrorFromErrno(rc));
        return -1;
    }
    auto obj = std::make_shared<ProcessObj>();
    obj->pid = pid;
    std::thread(Reap, obj).detach();
    if (out)
        *out = obj;
    SetLastError(ERROR_SUCCESS);
    return pid;
}

std::string ReadProcCmdline() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return win32::JoinCommandLine(args);
}

} // namespace

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

HANDLE GetCurrentProcess() { return kCurrentProcess; }

LPSTR GetCommandLine() {
    std::lock_guard<std::mutex> lk(g_cmdMutex);
    if (!g_cmdSet) {
        g_cmdLine = ReadProcCmdline();
        g_cmdSet = true;
    }
    return g_cmdLine.data();
}

BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, SECURITY_ATTRIBUTES*, SECURITY_ATTRIBUTES*, BOOL,
                   DWORD, LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFO,
                   LPPROCESS_INFORMATION info) {
    std::vector<std::string> args = win32::SplitCommandLine(commandLine ? commandLine : "");
    std::string program = applicationName && *applicationName ? applicationName : (args.empty() ? "" : args[0]);
    if (program.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (args.empty())
        args.push_back(program);
    std::string dir = currentDirectory && *currentDirectory ? win32::ResolvePath(currentDirectory) : std::string();
    if (info)
        std::memset(info, 0, sizeof *info);

    if (IsDesktopProgram(program)) {
        if (args.size() < 2) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        if (!OpenWithHandler(HandlerTarget(args[1], dir))) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }

    DWORD err;
    std::string path = ResolveProgram(program, err);
    if (path.empty()) {
        SetLastError(err);
        return FALSE;
    }
    args[0] = path;
    std::vector<std::string> envStrings;
    std::vector<char*> envp;
    if (environment) {
        for (const char* p = static_cast<const char*>(environment); *p; p += std::strlen(p) + 1)
            envStrings.emplace_back(p);
        for (auto& e : envStrings)
            envp.push_back(e.data());
        envp.push_back(nullptr);
    }
    std::shared_ptr<ProcessObj> obj;
    long pid = Spawn(args, dir, environment ? envp.data() : nullptr, &obj);
    if (pid < 0)
        return FALSE;
    if (info) {
        info->hProcess = win32::kernel::Insert(obj);
        info->hThread = win32::kernel::Insert(obj);
        info->dwProcessId = static_cast<DWORD>(pid);
        info->dwThreadId = static_cast<DWORD>(pid);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (process == kCurrentProcess) {
        *exitCode = STILL_ACTIVE;
        return TRUE;
    }
    auto p = LookupProcess(process);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lk(win32::kernel::SyncMutex());
    *exitCode = p->done ? p->exitCode : STILL_ACTIVE;
    return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    if (process == kCurrentProcess)
        ExitProcess(exitCode);
    auto p = LookupProcess(process);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lk(win32::kernel::SyncMutex());
    if (p->done) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    p->terminated = true;
    p->terminateCode = exitCode;
    if (::kill(p->pid, SIGKILL) != 0) {
        SetLastError(win32::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

DWORD WaitForInputIdle(HANDLE process, DWORD) {
    if (!LookupProcess(process)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return 0;
}

void ExitProcess(UINT exitCode) { std::exit(static_cast<int>(exitCode)); }

HINSTANCE ShellExecute(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT) {
    auto result = [](int code, DWORD err) {
        SetLastError(err);
        return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(code));
    };
    if (!file || !*file)
        return result(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
    std::string v = verb ? Lower(verb) : "open";
    if (v != "open" && v != "runas" && v != "explore" && v != "opennew")
        return result(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
    std::string target = file;
    std::string dir = directory ? directory : "";
    std::vector<std::string> params = win32::SplitCommandLine(std::string("x ") + (parameters ? parameters : ""));
    params.erase(params.begin());

    if (LooksLikeAddress(target))
        return OpenWithHandler(target) ? result(42, ERROR_SUCCESS) : result(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
    if (IsDesktopProgram(target)) {
        if (params.empty())
            return result(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
        return OpenWithHandler(HandlerTarget(params[0], dir)) ? result(42, ERROR_SUCCESS)
                                                             : result(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
    }
    std::string native = HandlerTarget(target, dir);
    struct stat st;
    bool exists = ::stat(native.c_str(), &st) == 0;
    if (exists && (S_ISDIR(st.st_mode) || !IsExecutableFile(native) || v == "explore"))
        return OpenWithHandler(native) ? result(42, ERROR_SUCCESS) : result(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
    // A program: on disk, or found by name.
    DWORD err;
    std::string program = exists ? native : ResolveProgram(target, err);
    if (program.empty())
        return result(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), params.begin(), params.end());
    std::string workDir = dir.empty() ? std::string() : win32::ResolvePath(dir);
    if (win32::SpawnProcess(argv, workDir) < 0)
        return result(SE_ERR_ACCESSDENIED, ::GetLastError());
    return result(42, ERROR_SUCCESS);
}

BOOL SetPriorityClass(HANDLE process, DWORD priorityClass) {
    switch (priorityClass) {
    case IDLE_PRIORITY_CLASS:
    case BELOW_NORMAL_PRIORITY_CLASS:
    case NORMAL_PRIORITY_CLASS:
    case ABOVE_NORMAL_PRIORITY_CLASS:
    case HIGH_PRIORITY_CLASS:
    case REALTIME_PRIORITY_CLASS:
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (process == kCurrentProcess) {
        g_priorityClass.store(priorityClass);
        return TRUE;
    }
    auto p = LookupProcess(process);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lk(win32::kernel::SyncMutex());
    p->priorityClass = priorityClass;
    return TRUE;
}

DWORD GetPriorityClass(HANDLE process) {
    if (process == kCurrentProcess)
        return g_priorityClass.load();
    auto p = LookupProcess(process);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::lock_guard<std::mutex> lk(win32::kernel::SyncMutex());
    return p->priorityClass;
}

namespace win32 {

void SetCommandLine(int argc, const char* const* argv) {
    std::lock_guard<std::mutex> lk(g_cmdMutex);
    g_args.clear();
    for (int i = 0; i < argc; ++i)
        g_args.emplace_back(argv[i] ? argv[i] : "");
    g_cmdLine = JoinCommandLine(g_args);
    g_cmdSet = true;
}

const std::vector<std::string>& CommandLineArgs() {
    std::lock_guard<std::mutex> lk(g_cmdMutex);
    return g_args;
}

std::vector<std::string> SplitCommandLine(const std::string& cmd) {
    std::vector<std::string> out;
    size_t i = 0, n = cmd.size();
    auto space = [&](size_t k) { return cmd[k] == ' ' || cmd[k] == '\t'; };
    while (i < n && space(i))
        ++i;
    if (i >= n)
        return out;
    // The program name: quotes group, backslashes are plain.
    std::string first;
    if (cmd[i] == '"') {
        ++i;
        while (i < n && cmd[i] != '"')
            first += cmd[i++];
        if (i < n)
            ++i;
    } else {
        while (i < n && !space(i))
            first += cmd[i++];
    }
    out.push_back(first);
    for (;;) {
        while (i < n && space(i))
            ++i;
        if (i >= n)
            break;
        std::string arg;
        bool quoted = false;
        while (i < n && (quoted || !space(i))) {
            if (cmd[i] == '\\') {
                size_t slashes = 0;
                while (i < n && cmd[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && cmd[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (cmd[i] == '"') {
                if (quoted && i + 1 < n && cmd[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += cmd[i++];
            }
        }
        out.push_back(arg);
    }
    return out;
}

std::string JoinCommandLine(const std::vector<std::string>& args) {
    std::string out;
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (k)
            out += ' ';
        if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) {
            out += a;
            continue;
        }
        out += '"';
        size_t slashes = 0;
        for (char c : a) {
            if (c == '\\') {
                ++slashes;
                continue;
            }
            if (c == '"') {
                out.append(slashes * 2 + 1, '\\');
            } else {
                out.append(slashes, '\\');
            }
            slashes = 0;
            out += c;
        }
        out.append(slashes * 2, '\\');
        out += '"';
    }
    return out;
}

long SpawnProcess(const std::vector<std::string>& argv, const std::string& directory, HANDLE* handle) {
    std::shared_ptr<ProcessObj> obj;
    long pid = Spawn(argv, directory, nullptr, &obj);
    if (pid > 0 && handle)
        *handle = win32::kernel::Insert(obj);
    return pid;
}

bool StartDesktopProgram(const std::vector<std::string>& argv) {
    if (argv.empty())
        return false;
    if (ShellLauncher l = g_launcher.load())
        return l(argv);
    return SpawnProcess(argv, std::string()) > 0;
}

void SetShellLauncher(ShellLauncher launcher) { g_launcher.store(launcher); }

} // namespace win32
