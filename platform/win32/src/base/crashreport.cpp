// Crash reports written from a fatal signal's handler, with async-signal-safe
// calls only: fixed buffers, open/write/close, libunwind's local unwinding
// and the process's own memory map for the modules.
#include "win32/crashreport.h"
#include "market/civildate.h"
#include "win32/files.h"

#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/ucontext.h>
#include <unistd.h>

namespace {

// g_previous is indexed in parallel with this list: entry i holds the former action of
// kSignals[i].
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
constexpr size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Set up before any crash; read by the handler.
char g_folder[1024];
// The folder and prefix are changed only while g_writer is held or, for the default folder, during
// installation, since a handler may read them at any time.
char g_prefix[64];
std::atomic<bool> g_folderSet{false};
std::atomic<long> g_utcOffset{0};   // seconds east of UTC, at the last set-up
struct sigaction g_previous[kSignalCount];
std::atomic<bool> g_installed{false};
// The thread writing a report (0: none): reports are written one at a time.
std::atomic<long> g_writer{0};
// A handler cannot run on a stack that has just overflowed, so signals are delivered on this one.
// Its size also has to hold the report's local buffers.
alignas(16) char g_altStack[64 * 1024];
// The faulting context, copied for the stack walk.
ucontext_t g_context;

// A small writer over a fixed buffer.
struct Out {
    // With a descriptor of -1 nothing is written, and the object serves as a string builder whose
    // text is read from buf and n.
    int fd;
    char buf[1024];
    size_t n = 0;

    // write() may take only part of the data or be interrupted by a signal, so it goes on from
    // where it stopped. After any other failure the remaining text is given up, as a crashing
    // program has nowhere to report it.
    void Flush() {
        size_t off = 0;
        while (fd >= 0 && off < n) {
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
    void Line(const char* s = "") {
        Str(s);
        Str("\r\n");
    }
    // Digits come out lowest first and are reversed at the end. The do loop makes 0 print as "0",
    // and width pads with zeros: Dec(7, 2) gives "07". The longest 64-bit number has 20 digits,
    // which fits.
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
    // Upper-case hexadecimal, at least `width` digits, no "0x".
    void Hex(unsigned long long v, int width) {
        // Sixteen digits for 64 bits and the closing null. Hex(0x2F, 4) gives "002F"; a value with
        // more digits than the width is printed in full.
        char t[17];
        int k = 0;
        do {
            t[k++] = "0123456789ABCDEF"[v & 15];
            v >>= 4;
        } while (v);
        while (k < width && k < 16)
            t[k++] = '0';
        char r[17];
        int j = 0;
        while (k)
            r[j++] = t[--k];
        r[j] = 0;
        Str(r);
    }
};

// A text that does not fit with its null leaves the destination unchanged instead of being cut.
bool CopyText(char* dst, size_t size, const std::string& src) {
    if (src.size() + 1 > size)
        return false;
    std::memcpy(dst, src.c_str(), src.size() + 1);
    return true;
}

// localtime_r is not on the list of calls allowed in a signal handler, so the offset is worked out
// at set-up and kept in g_utcOffset for WriteReport.
long LocalUtcOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!::localtime_r(&now, &local))
        return 0;
    return local.tm_gmtoff;
}

// Local date and time fields from seconds since 1970.
void CivilFromEpoch(long long secs, int& y, unsigned& mo, unsigned& d, unsigned& h, unsigned& mi, unsigned& s) {
    long long days = secs / 86400;
    long long rem = secs % 86400;
    // Division rounds toward zero, so times before 1970 need a correction: -1 gives day 0 and
    // remainder -1, which becomes day -1 and 86399, that is 23:59:59 of the day before.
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

// The file name for a day, built into `out` (false when it does not fit).
bool BuildFileName(char* out, size_t size, long long localSecs) {
    if (!g_folder[0])
        return false;
    int y;
    unsigned mo, d, h, mi, s;
    CivilFromEpoch(localSecs, y, mo, d, h, mi, s);
    // The text must stay within Out's 1024 bytes, as a flush would discard its start. Set-up
    // limits the folder to 944 bytes; with 63 of prefix, 8 of date and 4 of suffix that makes at
    // most 1019, as long as the year has four digits.
    Out name{-1};
    name.Str(g_folder);
    name.Str(g_prefix);
    name.Dec(static_cast<unsigned>(y), 4);
    name.Dec(mo, 2);
    name.Dec(d, 2);
    name.Str(".rpt");
    // Equality is refused too, because the closing null needs a byte of its own.
    if (name.n >= size)
        return false;
    std::memcpy(out, name.buf, name.n);
    out[name.n] = 0;
    return true;
}

// ---- modules ----------------------------------------------------------------------

// Where an address lies: the module's file, the 1-based number of the
// module's mapping that holds it and the offset in that mapping; number 0,
// offset 0 and an empty path when no mapping of a file holds it.
struct ModulePlace {
    char path[512];
    unsigned section = 0;
    unsigned long long offset = 0;
};

// Moves the caller's pointer to the first character that is not a hexadecimal digit, so the caller
// can check the separator there. No digits at all give 0.
unsigned long long ParseHex(const char*& p) {
    unsigned long long v = 0;
    for (;; ++p) {
        char c = *p;
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return v;
        v = v << 4 | static_cast<unsigned>(digit);
    }
}

// One line of /proc/self/maps: "start-end perms offset dev inode   path".
bool ParseMapLine(const char* line, unsigned long long& start, unsigned long long& end, const char*& path) {
    const char* p = line;
    start = ParseHex(p);
    if (*p != '-')
        return false;
    ++p;
    end = ParseHex(p);
    // Permissions, offset, device and inode, then the path (may be absent).
    for (int field = 0; field < 4; ++field) {
        while (*p == ' ')
            ++p;
        while (*p && *p != ' ')
            ++p;
    }
    // The path is empty for a mapping without a file. It points into the caller's line and is
    // valid only until that line is reused.
    while (*p == ' ')
        ++p;
    path = p;
    return true;
}

// Reads the map in pieces through a fixed buffer, since stdio and the heap may be in a broken
// state during a crash. When the file cannot be opened or nothing matches, place keeps the empty
// values set first.
void FindModule(unsigned long long address, ModulePlace& place) {
    place.path[0] = 0;
    place.section = 0;
    place.offset = 0;
    int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char buf[4096];
    char line[1024];
    size_t lineLen = 0;
    char lastPath[512] = {};
    unsigned index = 0;
    bool found = false;
    auto handleLine = [&]() {
        line[lineLen] = 0;
        lineLen = 0;
        unsigned long long start = 0, end = 0;
        const char* path = nullptr;
        if (!ParseMapLine(line, start, end, path))
            return;
        if (*path != '/') {
            // A mapping that is not a file, such as the stack or anonymous memory, ends the run of
            // its neighbours, so the numbering starts again at 1 after it.
            lastPath[0] = 0;
            index = 0;
            return;
        }
        if (std::strcmp(path, lastPath) == 0) {
            ++index;
        } else {
            // A path too long to keep stays empty here; the address is still located, but the
            // report shows no file for it.
            lastPath[0] = 0;
            const size_t len = std::strlen(path);
            if (len + 1 <= sizeof lastPath)
                std::memcpy(lastPath, path, len + 1);
            index = 1;
        }
        // The end address is the first one outside. For a mapping from 0x1000 to 0x3000, address
        // 0x1234 gives offset 0x234.
        if (address >= start && address < end) {
            std::memcpy(place.path, lastPath, sizeof place.path < sizeof lastPath ? sizeof place.path : sizeof lastPath);
            place.path[sizeof place.path - 1] = 0;
            place.section = index;
            place.offset = address - start;
            found = true;
        }
    };
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        for (ssize_t i = 0; i < r && !found; ++i) {
            if (buf[i] == '\n') {
                handleLine();
            } else if (lineLen + 1 < sizeof line) {
                // A line longer than the buffer loses its tail, which is part of the path; the
                // address range at its start is kept.
                line[lineLen++] = buf[i];
            }
        }
        if (found)
            break;
    }
    // Covers a last line that has no newline.
    if (!found && lineLen)
        handleLine();
    ::close(fd);
}

// ---- the report -------------------------------------------------------------------

void WriteRegisters(Out& out, const ucontext_t* uc) {
    out.Line();
    out.Line("Registers:");
#if defined(__x86_64__)
    const greg_t* g = uc ? uc->uc_mcontext.gregs : nullptr;
    // Without a context the registers print as zeros, so the report keeps its layout.
    auto reg = [&](int r) { return g ? static_cast<unsigned long long>(g[r]) : 0ull; };
    const struct {
        const char* name;
        int reg;
    } general[] = {{"RAX:", REG_RAX}, {"RBX:", REG_RBX}, {"RCX:", REG_RCX},
                   {"RDX:", REG_RDX}, {"RSI:", REG_RSI}, {"RDI:", REG_RDI}};
    for (const auto& r : general) {
        out.Str(r.name);
        out.Hex(reg(r.reg), 16);
        out.Line();
    }
    // CS, GS, FS and SS share one word (16 bits each); DS and ES are not kept.
    const unsigned long long seg = reg(REG_CSGSFS);
    // Shifts bind tighter than the mask here, so each selector is 16 bits cut from the word:
    // 0x002B000000000033 gives CS 0033 and SS 002B.
    const unsigned cs = seg & 0xFFFF, gs = seg >> 16 & 0xFFFF, fs = seg >> 32 & 0xFFFF, ss = seg >> 48 & 0xFFFF;
    out.Str("CS:RIP:");
    out.Hex(cs, 4);
    out.Str(":");
    out.Hex(reg(REG_RIP), 16);
    out.Line();
    out.Str("SS:RSP:");
    out.Hex(ss, 4);
    out.Str(":");
    out.Hex(reg(REG_RSP), 16);
    out.Str("  RBP:");
    out.Hex(reg(REG_RBP), 16);
    out.Line();
    out.Str("DS:0000  ES:0000  FS:");
    out.Hex(fs, 4);
    out.Str("  GS:");
    out.Hex(gs, 4);
    out.Line();
    out.Str("Flags:");
    out.Hex(reg(REG_EFL), 8);
    out.Line();
#else
    (void)uc;
    out.Line("(not kept on this machine)");
#endif
}

unsigned long long FaultingPc(const ucontext_t* uc, const siginfo_t* info) {
#if defined(__x86_64__)
    // The instruction pointer is the better answer. The fallback, si_addr, is for a memory fault
    // the address that was accessed, not the code that accessed it.
    if (uc)
        return static_cast<unsigned long long>(uc->uc_mcontext.gregs[REG_RIP]);
#endif
    return reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr);
}

bool LooksLikeStackOverflow(const ucontext_t* uc, const siginfo_t* info, int sig) {
#if defined(__x86_64__)
    if (sig != SIGSEGV || !uc || !info)
        return false;
    // Pushing onto a full stack faults close to the stack pointer, for example 8 bytes below it,
    // whereas a null pointer lies far away from a normal stack. Only this nearness separates an
    // overflow from an ordinary access violation.
    const unsigned long long sp = static_cast<unsigned long long>(uc->uc_mcontext.gregs[REG_RSP]);
    const unsigned long long at = reinterpret_cast<unsigned long long>(info->si_addr);
    // The access that failed is at the stack pointer or just below it.
    return at <= sp + 256 && sp - at < 65536;
#else
    (void)uc;
    (void)info;
    (void)sig;
    return false;
#endif
}

void WriteStack(Out& out) {
    unw_cursor_t cursor;
    // The signal-frame flag tells libunwind that the first address is the interrupted instruction,
    // not a return address, so the topmost function is looked up correctly. When the walk cannot
    // start, the section is left out altogether.
    if (unw_init_local2(&cursor, reinterpret_cast<unw_context_t*>(&g_context), UNW_INIT_SIGNAL_FRAME) != 0)
        return;
    out.Line();
    out.Line("Call stack:");
    out.Line("Address   Frame     Function            SourceFile");
    char name[1024];
    ModulePlace place;
    // The limit ends the walk for endless recursion or a damaged stack that leads round in
    // circles.
    for (int frame = 0; frame < 256; ++frame) {
        unw_word_t pc = 0, sp = 0;
        unw_get_reg(&cursor, UNW_REG_IP, &pc);
        unw_get_reg(&cursor, UNW_REG_SP, &sp);
        if (sp == 0)
            break;
        out.Hex(pc, 8);
        out.Str("  ");
        out.Hex(sp, 8);
        out.Str("  ");
        unw_word_t off = 0;
        // With a symbol the line shows name and offset, such as "main+1A". Otherwise, also when
        // the name is too long for the buffer, it shows the mapping's number, the offset in it and
        // the file.
        if (unw_get_proc_name(&cursor, name, sizeof name, &off) == 0) {
            out.Str(name);
            out.Str("+");
            out.Hex(off, 1);
        } else {
            FindModule(pc, place);
            out.Hex(place.section, 4);
            out.Str(":");
            out.Hex(place.offset, 8);
            out.Str(" ");
            out.Str(place.path);
        }
        out.Line();
        // Zero means the outermost frame was reached and a negative value that unwinding failed;
        // both end the list.
        if (unw_step(&cursor) <= 0)
            break;
    }
    out.Line();
}

void WriteReport(int sig, siginfo_t* info, const ucontext_t* uc) {
    struct timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    // The file is chosen by local date, so the offset is added before the day is computed.
    const long long local = static_cast<long long>(ts.tv_sec) + g_utcOffset.load();
    char file[1200];
    if (!BuildFileName(file, sizeof file, local))
        return;
    // Appending keeps earlier reports of the same day. O_SYNC gets the text to disk before the
    // process dies, O_NOFOLLOW refuses a symbolic link in the file's place, and the mode leaves
    // the file readable by its owner alone.
    int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_SYNC, 0600);
    if (fd < 0)
        return;
    // Not shared with another copy of the program writing the same day's file.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    int y;
    unsigned mo, d, h, mi, s;
    CivilFromEpoch(local, y, mo, d, h, mi, s);
    Out out{fd};
    out.Line("------------------------------------------------------------------------");
    out.Str("[");
    out.Dec(h, 2);
    out.Str(":");
    out.Dec(mi, 2);
    out.Str(":");
    out.Dec(s, 2);
    out.Line("] Exception from [ExceptionLogger]");
    // The code is derived from the signal, its detail code and the overflow test, and then looked
    // up by name, so the two functions have to agree on the values.
    const unsigned code =
        win32::CrashExceptionCode(sig, info ? info->si_code : 0, LooksLikeStackOverflow(uc, info, sig));
    out.Str("Exception code: ");
    out.Hex(code, 8);
    out.Str(" ");
    out.Line(win32::CrashExceptionName(code));
    const unsigned long long pc = FaultingPc(uc, info);
    ModulePlace place;
    FindModule(pc, place);
    out.Str("Fault address:  ");
    out.Hex(pc, 8);
    out.Str(" ");
    out.Hex(place.section, 2);
    out.Str(":");
    out.Hex(place.offset, 8);
    out.Str(" ");
    out.Line(place.path);
    WriteRegisters(out, uc);
    // Written out before the stack walk: should unwinding damaged memory fault, the code, address
    // and registers are already in the file.
    out.Flush();
    if (uc) {
        // libunwind takes a context it may write to, so it gets a copy. The static copy can be
        // shared because g_writer admits one writer at a time.
        std::memcpy(&g_context, uc, sizeof g_context);
        WriteStack(out);
    }
    out.Flush();
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

// kSignalCount means not found; Handler treats that as having no former action.
size_t SignalIndex(int sig) {
    for (size_t i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == sig)
            return i;
    return kSignalCount;
}

void Handler(int sig, siginfo_t* info, void* context) {
    // Restored at the end, because the interrupted code may be about to read errno if execution
    // goes on after the signal.
    int saved = errno;
    const long self = static_cast<long>(::syscall(SYS_gettid));
    // One report at a time; a thread that faults while writing its own
    // report writes no second one.
    if (g_writer.load() != self) {
        long expected = 0;
        while (!g_writer.compare_exchange_weak(expected, self)) {
            // A failed exchange stores the present owner's id in expected. Without the reset the
            // next try would match that id and take the lock while the other thread still writes.
            expected = 0;
            ::sched_yield();
        }
        WriteReport(sig, info, static_cast<const ucontext_t*>(context));
        g_writer.store(0);
    }
    // The signal goes on to the handler that was there before; without one
    // it takes its usual course (the default action, raised again on return:
    // a fault repeats at once, an abort or a sent signal is sent again).
    const size_t i = SignalIndex(sig);
    struct sigaction next{};
    if (i < kSignalCount)
        next = g_previous[i];
    // A former action of "ignore" is replaced by the default, so that a fatal signal still ends
    // the program.
    if (i >= kSignalCount || (!(next.sa_flags & SA_SIGINFO) && next.sa_handler == SIG_IGN)) {
        next = {};
        next.sa_handler = SIG_DFL;
        sigemptyset(&next.sa_mask);
    }
    ::sigaction(sig, &next, nullptr);
    // Codes of 0 or below mark signals sent by a process, which do not recur by themselves. A real
    // fault recurs when the instruction runs again on return. The signal is blocked inside its own
    // handler, so the raised one waits until this function has returned.
    if (!info || info->si_code <= 0 || sig == SIGABRT)
        ::raise(sig);
    errno = saved;
}

} // namespace

namespace win32 {

unsigned CrashExceptionCode(int sig, int code, bool stackOverflow) {
    // Translates signals to Windows exception codes. The detail code matters only for SIGBUS,
    // SIGILL and SIGFPE; an integer division by zero, for instance, is SIGFPE with FPE_INTDIV and
    // gives 0xC0000094.
    switch (sig) {
    case SIGSEGV: return stackOverflow ? 0xC00000FDu : 0xC0000005u;
    case SIGBUS: return code == BUS_ADRALN ? 0x80000002u : 0xC0000006u;
    case SIGILL: return code == ILL_PRVOPC || code == ILL_PRVREG ? 0xC0000096u : 0xC000001Du;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return 0xC0000094u;
        case FPE_INTOVF: return 0xC0000095u;
        case FPE_FLTDIV: return 0xC000008Eu;
        case FPE_FLTOVF: return 0xC0000091u;
        case FPE_FLTUND: return 0xC0000093u;
        case FPE_FLTRES: return 0xC000008Fu;
        case FPE_FLTSUB: return 0xC000008Cu;
        default: return 0xC0000090u;
        }
    case SIGABRT: return 0x40000015u;   // the program ended itself (abort)
    case SIGSYS: return 0xC000001Cu;    // a call the system does not offer
    default: return 0xC0000001u;
    }
}

const char* CrashExceptionName(unsigned code) {
    // Returns string literals, so the handler can use the text without allocating. The table also
    // names codes that CrashExceptionCode does not produce, such as BREAKPOINT.
    switch (code) {
    case 0x80000001u: return "GUARD_PAGE";
    case 0x80000002u: return "DATATYPE_MISALIGNMENT";
    case 0x80000003u: return "BREAKPOINT";
    case 0x80000004u: return "SINGLE_STEP";
    case 0xC0000005u: return "ACCESS_VIOLATION";
    case 0xC0000006u: return "IN_PAGE_ERROR";
    case 0xC0000008u: return "INVALID_HANDLE";
    case 0xC000001Du: return "ILLEGAL_INSTRUCTION";
    case 0xC0000025u: return "NONCONTINUABLE_EXCEPTION";
    case 0xC0000026u: return "INVALID_DISPOSITION";
    case 0xC000008Cu: return "ARRAY_BOUNDS_EXCEEDED";
    case 0xC000008Du: return "FLT_DENORMAL_OPERAND";
    case 0xC000008Eu: return "FLT_DIVIDE_BY_ZERO";
    case 0xC000008Fu: return "FLT_INEXACT_RESULT";
    case 0xC0000090u: return "FLT_INVALID_OPERATION";
    case 0xC0000091u: return "FLT_OVERFLOW";
    case 0xC0000092u: return "FLT_STACK_CHECK";
    case 0xC0000093u: return "FLT_UNDERFLOW";
    case 0xC0000094u: return "INT_DIVIDE_BY_ZERO";
    case 0xC0000095u: return "INT_OVERFLOW";
    case 0xC0000096u: return "PRIV_INSTRUCTION";
    case 0xC00000FDu: return "STACK_OVERFLOW";
    // Outside the table: the system's own text for the code.
    case 0x40000015u: return "{Fatal Application Exit} The program ended itself (abort).";
    case 0xC000001Cu: return "{Invalid System Service} The program asked for a system call that does not exist.";
    case 0xC0000001u: return "{Operation Failed} The requested operation was unsuccessful.";
    default: return "Unknown exception.";
    }
}

bool SetCrashReportFolder(const std::string& pathIn) {
    // Every "//" becomes one separator; the folder ends with one.
    std::string path;
    for (size_t i = 0; i < pathIn.size(); ++i) {
        // Drops a slash that is followed by another, so longer runs shrink as well: "a///b"
        // becomes "a/b".
        if (pathIn[i] == '/' && i + 1 < pathIn.size() && pathIn[i + 1] == '/') continue;
        path += pathIn[i];
    }
    std::string folder = ResolvePath(path);
    if (folder.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The result of creating the folder is not examined; what counts is that a directory is there
    // now, whether new or old.
    if (!std::filesystem::is_directory(folder, ec))
        return false;
    if (folder.back() != '/')
        folder += '/';
    // Room is kept for the prefix and the date.
    if (folder.size() + sizeof g_prefix + 16 > sizeof g_folder)
        return false;
    g_utcOffset = LocalUtcOffset();
    // Reports of other threads wait while the folder changes.
    long expected = 0;
    const long self = static_cast<long>(::syscall(SYS_gettid));
    // Takes the same lock as the reports, so no handler in another thread reads a half-copied
    // folder. If this thread itself crashes while holding it, Handler recognizes the id and writes
    // no report instead of waiting for itself.
    while (!g_writer.compare_exchange_weak(expected, self)) {
        expected = 0;
        ::sched_yield();
    }
    CopyText(g_folder, sizeof g_folder, folder);
    // Keeps a later InstallCrashReporter from putting the home folder in place of this one.
    g_folderSet = true;
    g_writer.store(0);
    return true;
}

void SetCrashReportPrefix(const std::string& prefix) {
    long expected = 0;
    const long self = static_cast<long>(::syscall(SYS_gettid));
    while (!g_writer.compare_exchange_weak(expected, self)) {
        expected = 0;
        ::sched_yield();
    }
    // A prefix longer than 63 bytes is cut here, so the copy cannot be refused for its size.
    CopyText(g_prefix, sizeof g_prefix, prefix.substr(0, sizeof g_prefix - 1));
    g_writer.store(0);
}

// Gives the name a report would have at this moment; the file need not exist. Empty when no folder
// is set or the name does not fit.
std::string CrashReportFile() {
    char file[1200];
    const long long local = static_cast<long long>(std::time(nullptr)) + LocalUtcOffset();
    return BuildFileName(file, sizeof file, local) ? std::string(file) : std::string();
}

bool InstallCrashReporter() {
    // Until start-up names a folder: the home folder, no prefix.
    if (!g_folderSet.load()) {
        std::string home = HomeFolder();
        if (!home.empty() && home.back() != '/')
            home += '/';
        if (home.size() + sizeof g_prefix + 16 <= sizeof g_folder)
            CopyText(g_folder, sizeof g_folder, home);
        g_utcOffset = LocalUtcOffset();
    }
    // A second installation would save Handler itself as the former action, and passing a signal
    // on would then lead back to it.
    if (g_installed.exchange(true))
        return true;
    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    ::sigaltstack(&ss, nullptr);   // the thread that installs; other threads use their own stack
    struct sigaction sa{};
    sa.sa_sigaction = Handler;
    // SA_SIGINFO delivers the detail code and context that the report is made from; SA_ONSTACK
    // selects the alternate stack.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &sa, &g_previous[i]);
    return true;
}

void RemoveCrashReporter() {
    // Does nothing unless the reporter is installed, as g_previous would otherwise hold no saved
    // actions. The actions found at installation are put back, replacing any handler set since
    // then.
    if (!g_installed.exchange(false))
        return;
    for (size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
}

} // namespace win32
