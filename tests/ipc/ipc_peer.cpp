// A second process for the cross-process window tests: it finds the test's
// window and talks to it as a second instance of the program would.
//
//   ipc_peer copydata <class> <hex bytes> <tag>   WM_COPYDATA, expects the answer 42
//   ipc_peer instance <mutex> <class> [args...]   single-instance start-up
//   ipc_peer restore <class>                      SW_RESTORE and foreground
//   ipc_peer refused <class>                      messages that must not cross
//   ipc_peer missing <class>                      no such window anywhere
//   ipc_peer pipe <name> <text>                   a companion's command over a pipe
//
// Exit codes: 0 as expected, 2 window not found, 3 not delivered, 4 wrong
// answer, 5 wrong instance state, 6 a refused message went through.
#include "win32/ipc.h"
#include "win32/pipe.h"
#include "win32/sync.h"
#include "win32/winuser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string FromHex(const char* hex) {
    std::string out;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        out.push_back(static_cast<char>(std::strtol(std::string(hex + i, 2).c_str(), nullptr, 16)));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 64;
    std::string mode = argv[1];
    if (mode == "copydata" && argc == 5) {
        // Through the window calls a program makes: FindWindow falls back to
        // the windows that other processes share.
        HWND h = ::FindWindow(argv[2], nullptr);
        if (!h || !::IsWindow(h))
            return 2;
        std::string bytes = FromHex(argv[3]);
        COPYDATASTRUCT cds{static_cast<ULONG_PTR>(std::strtoull(argv[4], nullptr, 10)),
                           static_cast<DWORD>(bytes.size()), bytes.data()};
        DWORD_PTR r = 0;
        if (!::SendMessageTimeout(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_BLOCK, 10000, &r))
            return 3;
        return r == 42 ? 0 : 4;
    }
    if (mode == "instance" && argc >= 4) {
        win32::ipc::InstanceCheck check = win32::ipc::CheckSingleInstance(argv[2]);
        if (!check.AnotherInstanceRuns())
            return 5;
        // The arguments after the class stand for the program's own arguments.
        std::string joined = win32::ipc::JoinArguments(argc - 3, argv + 3);
        if (joined.empty())
            return win32::ipc::PostToWindow(argv[3], nullptr, 0x784, 0, 0) ? 0 : 2;
        std::string text = "ShellCmd:" + joined;
        return win32::ipc::ForwardCopyData(argv[3], nullptr, 0, text.data(), static_cast<DWORD>(text.size())) ? 0 : 2;
    }
    if (mode == "restore") {
        HWND h = win32::ipc::FindRemoteWindow(argv[2], nullptr);
        if (!h)
            return 2;
        if (!win32::ipc::ShowRemoteWindow(h, SW_RESTORE) && GetLastError() != 0)
            return 3;
        return win32::ipc::SetRemoteForegroundWindow(h) ? 0 : 3;
    }
    if (mode == "refused") {
        HWND h = win32::ipc::FindRemoteWindow(argv[2], nullptr);
        if (!h)
            return 2;
        BOOL delivered = TRUE;
        win32::ipc::SendRemoteMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x"), 5000, &delivered);
        if (delivered || GetLastError() != ERROR_INVALID_PARAMETER)
            return 6;
        COPYDATASTRUCT cds{0, 1, const_cast<char*>("x")};
        if (win32::ipc::PostRemoteMessage(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)))
            return 6;
        // A plain message still goes through.
        return win32::ipc::PostRemoteMessage(h, WM_APP + 7, 11, 22) ? 0 : 3;
    }
    if (mode == "pipe" && argc == 4) {
        // As the companion bridge sends: open (waiting while busy), message
        // read mode, one write; then read the answer.
        HANDLE h;
        for (int tries = 0;; ++tries) {
            h = CreateFile(argv[2], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            if (h != INVALID_HANDLE_VALUE)
                break;
            if (GetLastError() != ERROR_PIPE_BUSY || tries > 10 || !WaitNamedPipe(argv[2], 5000))
                return 2;
        }
        DWORD mode = PIPE_READMODE_MESSAGE;
        if (!SetNamedPipeHandleState(h, &mode, nullptr, nullptr))
            return 3;
        win32::ipc::SetPipeTimeouts(h, 10000, 10000);
        std::string text = argv[3];
        DWORD n = 0;
        if (!WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr))
            return 3;
        char buf[256];
        if (!ReadFile(h, buf, sizeof buf, &n, nullptr))
            return 3;
        CloseHandle(h);
        return std::string(buf, n) == "echo:" + text ? 0 : 4;
    }
    if (mode == "missing")
        return win32::ipc::FindRemoteWindow(argv[2], nullptr) ? 4 : 0;
    return 64;
}
