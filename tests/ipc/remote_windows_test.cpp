// Windows of other processes: a second process finds this process's window by
// class name, its WM_COPYDATA arrives with the right bytes on the window's
// thread and the answer goes back; posts, restore and foreground cross; other
// messages are refused; the single-instance start-up forwards its command line.
#include "win32/ipc.h"
#include "win32/pipe.h"
#include "win32/sync.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"

#include "ipc_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Received {
    std::vector<std::string> copies;
    std::vector<ULONG_PTR> tags;
    std::vector<WPARAM> senders;
    std::vector<UINT> posted;
    std::vector<std::pair<WPARAM, LPARAM>> postedArgs;
    DWORD copyThread = 0;
};
Received g_rx;

LRESULT CALLBACK TestProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COPYDATA) {
        auto* cds = reinterpret_cast<COPYDATASTRUCT*>(lp);
        g_rx.copies.emplace_back(static_cast<const char*>(cds->lpData), cds->cbData);
        g_rx.tags.push_back(cds->dwData);
        g_rx.senders.push_back(wp);
        g_rx.copyThread = GetCurrentThreadId();
        return 42;
    }
    if (msg == 0x784 || msg == WM_APP + 7) {
        g_rx.posted.push_back(msg);
        g_rx.postedArgs.emplace_back(wp, lp);
        return 1;
    }
    return DefWindowProc(h, msg, wp, lp);
}

class RemoteWindows : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        g_rx = Received{};
        className_ = "SorvikIpcTest" + std::to_string(::getpid());
        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = TestProc;
        wc.lpszClassName = className_.c_str();
        RegisterClassEx(&wc);
        hwnd_ = CreateWindowEx(0, className_.c_str(), "Frame manager", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(hwnd_, nullptr);
        ASSERT_TRUE(win32::ipc::ShareWindows());
    }
    void TearDown() override {
        win32::ipc::StopSharingWindows();
        if (hwnd_)
            DestroyWindow(hwnd_);
        UnregisterClass(className_.c_str(), nullptr);
    }

    // Runs ipc_peer with `args` while this thread answers its window's
    // messages; returns the peer's exit code (-1 when it had to be stopped).
    int RunPeer(std::vector<std::string> args) {
        args.insert(args.begin(), IPC_PEER_PATH);
        pid_t pid = ::fork();
        if (pid == 0) {
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        bool ended = win32ui::PumpMessagesUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 20000);
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        // Posted messages may still be on their way to the queue.
        win32ui::PumpPendingMessages();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }

    sorvik::ipctest::RuntimeDir rt_;
    std::string className_;
    HWND hwnd_ = nullptr;
};

std::string Hex(const std::string& s) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

TEST_F(RemoteWindows, CopyDataArrivesWithItsBytesAndTheAnswerGoesBack) {
    // Bytes that a text would lose: a zero, high bytes (Big5), no terminating zero.
    std::string payload = std::string("ShellCmd:x,tick,") + '\0' + "\xA5\x78\xC6\x57,2330.TW,";
    ASSERT_EQ(RunPeer({"copydata", className_, Hex(payload), "7"}), 0);
    ASSERT_EQ(g_rx.copies.size(), 1u);
    EXPECT_EQ(g_rx.copies[0], payload);
    EXPECT_EQ(g_rx.tags[0], 7u);
    EXPECT_EQ(g_rx.senders[0], 0u);
    // Delivered on the window's own thread.
    EXPECT_EQ(g_rx.copyThread, GetWindowThreadProcessId(hwnd_, nullptr));

    // Empty copied data crosses too.
    ASSERT_EQ(RunPeer({"copydata", className_, "", "0"}), 0);
    ASSERT_EQ(g_rx.copies.size(), 2u);
    EXPECT_EQ(g_rx.copies[1], "");
}

TEST_F(RemoteWindows, UnknownClassIsNotFoundAndLeftoverSocketsGo) {
    EXPECT_EQ(RunPeer({"missing", "NoSuchClassAnywhere"}), 0);
    // A socket file of a process that has ended is removed by the next search.
    std::string stale = rt_.path() + "/sorvik/wnd-999999.sock";
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", stale.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    if (::kill(999999, 0) != 0) {
        EXPECT_EQ(win32::ipc::FindRemoteWindow(className_.c_str(), nullptr), nullptr);   // our own window is local
        EXPECT_NE(::access(stale.c_str(), F_OK), 0);
    }
}

TEST_F(RemoteWindows, PlainMessagesCrossAndPointerMessagesAreRefused) {
    ASSERT_EQ(RunPeer({"refused", className_}), 0);
    ASSERT_EQ(g_rx.posted.size(), 1u);
    EXPECT_EQ(g_rx.posted[0], static_cast<UINT>(WM_APP + 7));
    EXPECT_EQ(g_rx.postedArgs[0], std::make_pair(WPARAM(11), LPARAM(22)));
    EXPECT_TRUE(g_rx.copies.empty());
}

TEST_F(RemoteWindows, RestoreAndForegroundAreCarriedOutByTheOwner) {
    ShowWindow(hwnd_, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(hwnd_));
    ASSERT_EQ(RunPeer({"restore", className_}), 0);
    EXPECT_FALSE(IsIconic(hwnd_));
    EXPECT_TRUE(IsWindowVisible(hwnd_));
}

TEST_F(RemoteWindows, SecondInstanceForwardsItsCommandLine) {
    std::string mutexName = "E24078EE-475B-4031-B3AF-52DACD68BE42Test" + std::to_string(::getpid());
    win32::ipc::InstanceCheck first = win32::ipc::CheckSingleInstance(mutexName.c_str());
    ASSERT_NE(first.mutex, nullptr);
    EXPECT_FALSE(first.AnotherInstanceRuns());

    ASSERT_EQ(RunPeer({"instance", mutexName, className_, "x", "tick", "2330.TW"}), 0);
    ASSERT_EQ(g_rx.copies.size(), 1u);
    EXPECT_EQ(g_rx.copies[0], "ShellCmd:x,tick,2330.TW,");
    EXPECT_EQ(g_rx.tags[0], 0u);

    // Without arguments it asks for another main frame.
    ASSERT_EQ(RunPeer({"instance", mutexName, className_}), 0);
    ASSERT_EQ(g_rx.posted.size(), 1u);
    EXPECT_EQ(g_rx.posted[0], 0x784u);

    // With the first instance gone, the next start is the first again.
    CloseHandle(first.mutex);
    EXPECT_EQ(RunPeer({"instance", mutexName, className_, "x"}), 5);
}

TEST_F(RemoteWindows, PipeMessagesCrossProcesses) {
    // The bridge's server loop: connect, read the message in pieces, answer, disconnect.
    std::string name = sorvik::ipctest::PipeName("peer");
    HANDLE s = CreateNamedPipe(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                               PIPE_UNLIMITED_INSTANCES, 16384, 16384, 0, nullptr);
    ASSERT_NE(s, INVALID_HANDLE_VALUE);
    win32::ipc::SetPipeTimeouts(s, 10000, 10000);
    std::vector<std::string> got;
    std::thread server([&] {
        for (int i = 0; i < 2; ++i) {
            if (!ConnectNamedPipe(s, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED)
                return;
            std::string text;
            char piece[8];
            for (;;) {
                DWORD n = 0;
                BOOL ok = ReadFile(s, piece, sizeof piece, &n, nullptr);
                text.append(piece, n);
                if (ok || GetLastError() != ERROR_MORE_DATA)
                    break;
            }
            got.push_back(text);
            std::string answer = "echo:" + text;
            DWORD n = 0;
            WriteFile(s, answer.data(), static_cast<DWORD>(answer.size()), &n, nullptr);
            FlushFileBuffers(s);
            DisconnectNamedPipe(s);
        }
    });
    EXPECT_EQ(RunPeer({"pipe", name, "exectick;VexoPARAM{\"params\":{\"id\":\"2330.TW\"}}"}), 0);
    EXPECT_EQ(RunPeer({"pipe", name, "closetarvelus;VexoPARAM{}"}), 0);
    server.join();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "exectick;VexoPARAM{\"params\":{\"id\":\"2330.TW\"}}");
    EXPECT_EQ(got[1], "closetarvelus;VexoPARAM{}");
    CloseHandle(s);
}

// A connection to this process's own window server, its frames written by hand.
int ConnectOwnServer(const std::string& runtimeDir) {
    std::string path = runtimeDir + "/sorvik/wnd-" + std::to_string(::getpid()) + ".sock";
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

void Put(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool SendFrame(int fd, const std::string& payload) {
    std::string frame;
    Put(frame, payload.size(), 4);
    frame += payload;
    return ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
}

// Whether the server closed the line within `ms` (end of file, nothing to read).
bool ClosedWithin(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0)
        return false;
    char c;
    return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

TEST_F(RemoteWindows, TheSenderOfCopiedDataIsTheConnectingProcess) {
    // A request that names another process (pid 1) as the sender's: the
    // sender's window is still taken to be the connecting process's.
    std::string request;
    request.push_back('S');
    Put(request, reinterpret_cast<uint64_t>(hwnd_), 8);
    Put(request, WM_COPYDATA, 4);
    Put(request, 0, 8);
    Put(request, 0, 8);
    Put(request, 1, 4);           // the pid it claims
    Put(request, 0x1234, 8);      // its window
    Put(request, 9, 8);           // tag
    Put(request, 2, 4);
    request += "hi";
    std::atomic<bool> done{false};
    bool sent = false;
    std::thread client([&] {
        int fd = ConnectOwnServer(rt_.path());
        sent = fd >= 0 && SendFrame(fd, request);
        if (fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, 10000);   // the answer
            ::close(fd);
        }
        done = true;
    });
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return done.load(); }, 15000));
    client.join();
    ASSERT_TRUE(sent);
    ASSERT_EQ(g_rx.copies.size(), 1u);
    EXPECT_EQ(g_rx.copies[0], "hi");
    EXPECT_EQ(g_rx.tags[0], 9u);
    HWND sender = reinterpret_cast<HWND>(g_rx.senders[0]);
    ASSERT_TRUE(win32::ipc::IsRemoteWindow(sender));
    EXPECT_EQ(win32::ipc::RemoteWindowProcessId(sender), static_cast<DWORD>(::getpid()));
}

TEST_F(RemoteWindows, RequestsBeyondWhatTheServerAnswersAtOnceAreRefused) {
    // 70 connections that send nothing: 64 wait for their request, the rest are closed at once
    std::vector<int> fds;
    for (int i = 0; i < 70; ++i) {
        int fd = ConnectOwnServer(rt_.path());
        ASSERT_GE(fd, 0);
        fds.push_back(fd);
    }
    // the refused are closed at once; the waiting ones give up only after
    // seconds, so the count is read well before that, however busy the machine
    std::vector<bool> closed(fds.size(), false);
    int refused = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    while (refused < 6 && std::chrono::steady_clock::now() < until) {
        for (size_t i = 0; i < fds.size(); ++i)
            if (!closed[i] && ClosedWithin(fds[i], 0)) {
                closed[i] = true;
                ++refused;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (size_t i = 0; i < fds.size(); ++i)
        refused += !closed[i] && ClosedWithin(fds[i], 0) ? 1 : 0;
    EXPECT_EQ(refused, 6);
    for (int fd : fds)
        ::close(fd);
    // once they are gone the server answers again
    bool answered = false;
    for (int attempt = 0; attempt < 50 && !answered; ++attempt) {
        int fd = ConnectOwnServer(rt_.path());
        ASSERT_GE(fd, 0);
        std::string request;
        request.push_back('I');
        Put(request, reinterpret_cast<uint64_t>(hwnd_), 8);
        answered = SendFrame(fd, request) && !ClosedWithin(fd, 2000);
        ::close(fd);
        if (!answered)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(answered);
}

TEST(SingleInstance, JoinsArgumentsEachWithAComma) {
    const char* none[] = {"prog"};
    EXPECT_EQ(win32::ipc::JoinArguments(1, none), "");
    const char* three[] = {"prog", "x", "tick", "2330.TW"};
    EXPECT_EQ(win32::ipc::JoinArguments(4, three), "x,tick,2330.TW,");
    const char* spaced[] = {"prog", "a b", ""};
    EXPECT_EQ(win32::ipc::JoinArguments(3, spaced), "a b,,");
}

TEST(SingleInstance, ForwardingWithoutAWindowFails) {
    sorvik::ipctest::RuntimeDir rt;
    EXPECT_FALSE(win32::ipc::ForwardCopyData("SorvikNoSuchFrame", nullptr, 0, "x", 1));
    EXPECT_FALSE(win32::ipc::PostToWindow("SorvikNoSuchFrame", nullptr, 0x784, 0, 0));
    EXPECT_FALSE(win32::ipc::IsRemoteWindow(nullptr));
    EXPECT_EQ(win32::ipc::SendRemoteMessage(reinterpret_cast<HWND>(uintptr_t(1) << 62 | 999), WM_NULL, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

} // namespace
