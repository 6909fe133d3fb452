// The process list from /proc.
#include "win32/toolhelp.h"

#include "kernel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include <dirent.h>
#include <unistd.h>

namespace {

class Snapshot : public win32::kernel::Object {
public:
    Snapshot() : Object(win32::kernel::Kind::Other) {}
    std::vector<win32::ProcessInfo> list;
    size_t next = 0;
    std::mutex mu;
};

bool ReadProcess(DWORD pid, win32::ProcessInfo& out) {
    std::string base = "/proc/" + std::to_string(pid);
    std::ifstream stat(base + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // pid (comm) state ppid ... ; comm may hold blanks and parentheses.
    size_t close = line.rfind(')');
    if (close == std::string::npos)
        return false;
    unsigned long ppid = 0;
    long threads = 0;
    char state;
    // Fields after ')': 3 state, 4 ppid, ..., 20 num_threads.
    const char* rest = line.c_str() + close + 1;
    long skip[15];
    if (std::sscanf(rest, " %c %lu %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", &state, &ppid,
                    &skip[0], &skip[1], &skip[2], &skip[3], &skip[4], &skip[5], &skip[6], &skip[7], &skip[8],
                    &skip[9], &skip[10], &skip[11], &skip[12], &skip[13], &skip[14], &threads) < 2)
        return false;
    out.pid = pid;
    out.parent = static_cast<DWORD>(ppid);
    out.threads = static_cast<DWORD>(threads > 0 ? threads : 1);
    // The program's file name: the executable's link when it can be read,
    // else the kernel's short name.
    char exe[4096];
    ssize_t n = ::readlink((base + "/exe").c_str(), exe, sizeof exe - 1);
    if (n > 0) {
        std::string path(exe, static_cast<size_t>(n));
        const std::string deleted = " (deleted)";
        if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
            path.resize(path.size() - deleted.size());
        out.exe = path.substr(path.find_last_of('/') + 1);
    } else {
        size_t open = line.find('(');
        out.exe = open != std::string::npos && close > open ? line.substr(open + 1, close - open - 1) : std::string();
    }
    return true;
}

BOOL Fill(HANDLE h, PROCESSENTRY32* e, bool first) {
    auto snap = std::dynamic_pointer_cast<Snapshot>(win32::kernel::Lookup(h));
    if (!snap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!e || e->dwSize < sizeof(PROCESSENTRY32)) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    std::lock_guard<std::mutex> lk(snap->mu);
    if (first)
        snap->next = 0;
    if (snap->next >= snap->list.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    const win32::ProcessInfo& p = snap->list[snap->next++];
    DWORD size = e->dwSize;
    std::memset(e, 0, sizeof *e);
    e->dwSize = size;
    e->th32ProcessID = p.pid;
    e->th32ParentProcessID = p.parent;
    e->cntThreads = p.threads;
    e->pcPriClassBase = 8;
    std::snprintf(e->szExeFile, sizeof e->szExeFile, "%s", p.exe.c_str());
    return TRUE;
}

} // namespace

namespace win32 {

std::vector<ProcessInfo> ListProcesses() {
    std::vector<ProcessInfo> out;
    DIR* d = ::opendir("/proc");
    if (!d)
        return out;
    while (struct dirent* e = ::readdir(d)) {
        char* end = nullptr;
        unsigned long pid = std::strtoul(e->d_name, &end, 10);
        if (!end || *end || pid == 0)
            continue;
        ProcessInfo p;
        if (ReadProcess(static_cast<DWORD>(pid), p))
            out.push_back(std::move(p));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const ProcessInfo& a, const ProcessInfo& b) { return a.pid < b.pid; });
    return out;
}

} // namespace win32

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
    if (!(flags & TH32CS_SNAPPROCESS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto snap = std::make_shared<Snapshot>();
    snap->list = win32::ListProcesses();
    return win32::kernel::Insert(snap);
}

BOOL Process32First(HANDLE snapshot, PROCESSENTRY32* entry) { return Fill(snapshot, entry, true); }
BOOL Process32Next(HANDLE snapshot, PROCESSENTRY32* entry) { return Fill(snapshot, entry, false); }
