// Crash reports written from a fatal signal's handler, with async-signal-safe
// calls only: fixed buffers, open/write/close, libunwind's local unwinding.
#include "win32/crashreport.h"
#include "market/civildate.h"
#include "win32/files.h"

#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
constexpr size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Set up before any crash; read by the handler.
char g_folder[1024];
char g_program[256];
struct sigaction g_previous[kSignalCount];
std::atomic<bool> g_installed{false};
std::atomic<int> g_busy{0};
alignas(16) char g_altStack[64 * 1024];

// A small writer over a fixed buffer.
struct Out {
    int fd;
    char buf[1024];
    size_t n = 0;

    void Flush() {
        size_t off = 0;
        while (off < n) {
            ssize_t w = ::write(fd, buf + off, n - off);
            if (w <= 0) {
                if (w < 0 && errno == EINTR)
                    continue;
                break;
            }
            off += static_cast<size_t>(w);
        }
        n = 0;
    }
    void Str(const char* s) {
        for (; *s; ++s) {
            if (n == sizeof buf)
                Flush();
            buf[n++] = *s;
        }
    }
    void Dec(unsigned long long v, int width = 0) {
        char t[24];
        int k = 0;
        do {
            t[k++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        while (k < width)
            t[k++] = '0';
        char r[25];
        int j = 0;
        while (k)
            r[j++] = t[--k];
        r[j] = 0;
        Str(r);
    }
    void Hex(unsigned long long v) {
        char r[19] = "0x";
        char t[16];
        int k = 0;
        do {
            t[k++] = "0123456789abcdef"[v & 15];
            v >>= 4;
        } while (v);
        int j = 2;
        while (k)
            r[j++] = t[--k];
        r[j] = 0;
        Str(r);
    }
};

const char* SignalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    case SIGSYS: return "SIGSYS (bad system call)";
    default: return "signal";
    }
}

// UTC fields from seconds since 1970 (days to civil date).
void CivilFromEpoch(long long secs, int& y, unsigned& mo, unsigned& d, unsigned& h, unsigned& mi, unsigned& s) {
    long long days = secs / 86400;
    long long rem = secs % 86400;
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    h = static_cast<unsigned>(rem / 3600);
    mi = static_cast<unsigned>(rem / 60 % 60);
    s = static_cast<unsigned>(rem % 60);
    int month = 0, day = 0;
    market::CivilFromDays(days, y, month, day);
    mo = static_cast<unsigned>(month);
    d = static_cast<unsigned>(day);
}

void WriteStack(Out& out) {
    unw_context_t ctx;
    unw_cursor_t cursor;
    if (unw_getcontext(&ctx) != 0 || unw_init_local2(&cursor, &ctx, UNW_INIT_SIGNAL_FRAME) != 0) {
        out.Str("(the stack cannot be walked)\n");
        return;
    }
    char name[512];
    for (int frame = 0; frame < 128; ++frame) {
        unw_word_t ip = 0;
        unw_get_reg(&cursor, UNW_REG_IP, &ip);
        out.Str("#");
        out.Dec(static_cast<unsigned>(frame));
        out.Str(" ");
        out.Hex(ip);
        unw_word_t off = 0;
        if (unw_get_proc_name(&cursor, name, sizeof name, &off) == 0) {
            out.Str(" ");
            out.Str(name);
            out.Str("+");
            out.Hex(off);
        } else {
            out.Str(" ?");
        }
        out.Str("\n");
        if (unw_step(&cursor) <= 0)
            break;
    }
}

void CopyFile(Out& out, const char* path) {
    out.Flush();
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char buf[4096];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        ssize_t off = 0;
        while (off < r) {
            ssize_t w = ::write(out.fd, buf + off, static_cast<size_t>(r - off));
            if (w <= 0)
                break;
            off += w;
        }
    }
    ::close(fd);
}

void Handler(int sig, siginfo_t* info, void*) {
    int saved = errno;
    // Only the first crashing thread writes a report.
    if (g_busy.fetch_add(1) == 0) {
        struct timespec ts{};
        ::clock_gettime(CLOCK_REALTIME, &ts);
        int y;
        unsigned mo, d, h, mi, s;
        CivilFromEpoch(ts.tv_sec, y, mo, d, h, mi, s);
        Out name{-1};
        // The file name is built in the writer's buffer, then opened.
        name.Str(g_folder);
        name.Str("/Crash-");
        name.Dec(static_cast<unsigned>(y), 4);
        name.Dec(mo, 2);
        name.Dec(d, 2);
        name.Str("-");
        name.Dec(h, 2);
        name.Dec(mi, 2);
        name.Dec(s, 2);
        name.Str("-");
        name.Dec(static_cast<unsigned>(::getpid()));
        name.Str(".txt");
        if (name.n < sizeof name.buf) {
            name.buf[name.n] = 0;
            int fd = ::open(name.buf, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd >= 0) {
                Out out{fd};
                out.Str("Crash report\nprogram: ");
                out.Str(g_program);
                out.Str("\nsignal: ");
                out.Dec(static_cast<unsigned>(sig));
                out.Str(" ");
                out.Str(SignalName(sig));
                out.Str("\naddress: ");
                out.Hex(reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr));
                out.Str("\nprocess: ");
                out.Dec(static_cast<unsigned>(::getpid()));
                out.Str("\nthread: ");
                out.Dec(static_cast<unsigned long long>(::syscall(SYS_gettid)));
                out.Str("\ntime (UTC): ");
                out.Dec(static_cast<unsigned>(y), 4);
                out.Str("-");
                out.Dec(mo, 2);
                out.Str("-");
                out.Dec(d, 2);
                out.Str(" ");
                out.Dec(h, 2);
                out.Str(":");
                out.Dec(mi, 2);
                out.Str(":");
                out.Dec(s, 2);
                out.Str("\n\nstack:\n");
                WriteStack(out);
                out.Str("\nmemory map:\n");
                CopyFile(out, "/proc/self/maps");
                out.Flush();
                ::fsync(fd);
                ::close(fd);
            }
        }
    }
    // The signal's usual course: the default action, raised again on return
    // (a fault repeats at once; an abort or a sent signal is sent again).
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    if (!info || info->si_code <= 0 || sig == SIGABRT)
        ::raise(sig);
    errno = saved;
}

bool CopyText(char* dst, size_t size, const std::string& src) {
    if (src.size() + 1 > size)
        return false;
    std::memcpy(dst, src.c_str(), src.size() + 1);
    return true;
}

} // namespace

namespace win32 {

bool InstallCrashHandler(const std::string& folderIn, const std::string& program) {
    std::string folder = folderIn.empty() ? HomeFolder() + "/Log" : ResolvePath(folderIn);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec))
        return false;
    std::string name = program;
    if (name.empty()) {
        char exe[1024];
        ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
        name = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string("sorvikhld");
    }
    // Up to 200 bytes of folder room are kept for the file name.
    if (folder.size() + 64 > sizeof g_folder || !CopyText(g_folder, sizeof g_folder, folder))
        return false;
    CopyText(g_program, sizeof g_program, name.substr(0, sizeof g_program - 1));
    if (g_installed.exchange(true))
        return true;

    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    ::sigaltstack(&ss, nullptr);   // the thread that installs; other threads use their own stack
    struct sigaction sa{};
    sa.sa_sigaction = Handler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &sa, &g_previous[i]);
    return true;
}

void RemoveCrashHandler() {
    if (!g_installed.exchange(false))
        return;
    for (size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
}

} // namespace win32
