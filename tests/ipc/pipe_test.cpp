// Named pipes: message boundaries both ways, partial reads with
// ERROR_MORE_DATA, byte mode, busy and missing pipes, broken and disconnected
// pipes, waits, peeks, time-outs and closing a handle under a blocked call.
#include "win32/pipe.h"
#include "win32/sync.h"

#include "ipc_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

namespace {

using sorvik::ipctest::PipeName;

std::string ReadMessage(HANDLE h, DWORD chunk = 4096) {
    std::string out;
    std::string buf(chunk, '\0');
    for (;;) {
        DWORD n = 0;
        BOOL ok = ReadFile(h, buf.data(), chunk, &n, nullptr);
        out.append(buf.data(), n);
        if (ok)
            return out;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
        if (GetLastError() != ERROR_MORE_DATA)
            return out;
    }
}

bool WriteText(HANDLE h, const std::string& s) {
    DWORD n = 0;
    return WriteFile(h, s.data(), static_cast<DWORD>(s.size()), &n, nullptr) && n == s.size();
}

struct PipePair {
    HANDLE server = INVALID_HANDLE_VALUE;
    HANDLE client = INVALID_HANDLE_VALUE;
    ~PipePair() {
        if (client != INVALID_HANDLE_VALUE)
            CloseHandle(client);
        if (server != INVALID_HANDLE_VALUE)
            CloseHandle(server);
    }
};

// A connected message pipe; the client switched to message read mode.
void OpenMessagePair(const std::string& name, PipePair& p) {
    p.server = CreateNamedPipe(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                               PIPE_UNLIMITED_INSTANCES, 16384, 16384, 0, nullptr);
    ASSERT_NE(p.server, INVALID_HANDLE_VALUE) << GetLastError();
    ASSERT_TRUE(win32::ipc::SetPipeTimeouts(p.server, 5000, 5000));
    p.client = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                          nullptr);
    ASSERT_NE(p.client, INVALID_HANDLE_VALUE) << GetLastError();
    ASSERT_TRUE(win32::ipc::SetPipeTimeouts(p.client, 5000, 5000));
    DWORD mode = PIPE_READMODE_MESSAGE;
    ASSERT_TRUE(SetNamedPipeHandleState(p.client, &mode, nullptr, nullptr));
    // The client came before the server's connect.
    EXPECT_FALSE(ConnectNamedPipe(p.server, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_CONNECTED));
}

TEST(Pipe, MessagesKeepTheirBoundariesBothWays) {
    sorvik::ipctest::RuntimeDir rt;
    std::string name = PipeName("msgs");
    PipePair p;
    OpenMessagePair(name, p);

    const std::string big(40000, 'x');
    ASSERT_TRUE(WriteText(p.client, "first"));
    ASSERT_TRUE(WriteText(p.client, ""));
    ASSERT_TRUE(WriteText(p.client, "third;VexoPARAM{}"));
    ASSERT_TRUE(WriteText(p.client, big));
    EXPECT_EQ(ReadMessage(p.server), "first");
    EXPECT_EQ(ReadMessage(p.server), "");
    EXPECT_EQ(ReadMessage(p.server), "third;VexoPARAM{}");
    EXPECT_EQ(ReadMessage(p.server, 16384), big);   // three pieces, the first two with ERROR_MORE_DATA

    ASSERT_TRUE(WriteText(p.server, "answer one"));
    ASSERT_TRUE(WriteText(p.server, "answer two"));
    EXPECT_EQ(ReadMessage(p.client), "answer one");
    EXPECT_EQ(ReadMessage(p.client), "answer two");
}

TEST(Pipe, PartialReadReportsMoreDataAndKeepsTheRest) {
    sorvik::ipctest::RuntimeDir rt;
    PipePair p;
    OpenMessagePair(PipeName("partial"), p);
    ASSERT_TRUE(WriteText(p.client, "0123456789"));
    ASSERT_TRUE(WriteText(p.client, "next"));

    char buf[4];
    DWORD n = 0, avail = 0, left = 0;
    ASSERT_TRUE(PeekNamedPipe(p.server, buf, sizeof buf, &n, &avail, &left));
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(avail, 14u);
    EXPECT_EQ(left, 6u);
    EXPECT_EQ(std::string(buf, n), "0123");

    EXPECT_FALSE(ReadFile(p.server, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
    EXPECT_EQ(std::string(buf, n), "0123");
    EXPECT_FALSE(ReadFile(p.server, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "4567");
    EXPECT_TRUE(ReadFile(p.server, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "89");
    EXPECT_TRUE(ReadFile(p.server, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "next");
}

TEST(Pipe, ByteReadModeRunsAcrossMessages) {
    sorvik::ipctest::RuntimeDir rt;
    std::string name = PipeName("bytes");
    HANDLE server = CreateNamedPipe(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1,
                                    0, 0, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    HANDLE client = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(client, INVALID_HANDLE_VALUE);
    win32::ipc::SetPipeTimeouts(client, 5000, 5000);
    ASSERT_TRUE(WriteText(server, "abc"));
    ASSERT_TRUE(WriteText(server, "def"));
    DWORD avail = 0;
    for (int i = 0; i < 500 && avail < 6; ++i) {   // both messages with the client
        ASSERT_TRUE(PeekNamedPipe(client, nullptr, 0, nullptr, &avail, nullptr));
        if (avail < 6)
            Sleep(10);
    }
    ASSERT_EQ(avail, 6u);
    char buf[16];
    DWORD n = 0;
    // A client starts in byte read mode.
    ASSERT_TRUE(ReadFile(client, buf, 5, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "abcde");
    ASSERT_TRUE(ReadFile(client, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "f");
    CloseHandle(client);
    CloseHandle(server);
}

TEST(Pipe, ModeAndNameErrors) {
    sorvik::ipctest::RuntimeDir rt;
    struct Case {
        const char* name;
        DWORD openMode, pipeMode, instances;
        DWORD error;
    } cases[] = {
        {"\\\\.\\pipe\\ok\\sub", PIPE_ACCESS_DUPLEX, 0, 1, ERROR_INVALID_NAME},
        {"C:\\pipe\\x", PIPE_ACCESS_DUPLEX, 0, 1, ERROR_INVALID_NAME},
        {"\\\\.\\pipe\\x", 0, 0, 1, ERROR_INVALID_PARAMETER},
        {"\\\\.\\pipe\\x", PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_READMODE_MESSAGE, 1, ERROR_INVALID_PARAMETER},
        {"\\\\.\\pipe\\x", PIPE_ACCESS_DUPLEX, 0, 0, ERROR_INVALID_PARAMETER},
        {"\\\\.\\pipe\\x", PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED, 0, 1, ERROR_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        HANDLE h = CreateNamedPipe(c.name, c.openMode, c.pipeMode, c.instances, 0, 0, 0, nullptr);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    // Remote pipes are not reachable.
    HANDLE h = CreateFile("\\\\server\\pipe\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_NETPATH));
}

TEST(Pipe, MissingBusyAndInstanceLimits) {
    sorvik::ipctest::RuntimeDir rt;
    std::string name = PipeName("busy");
    HANDLE h = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(WaitNamedPipe(name.c_str(), 100));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    HANDLE server = CreateNamedPipe(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                    PIPE_TYPE_MESSAGE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    // One instance only; a first-instance request for an existing name fails.
    EXPECT_EQ(CreateNamedPipe(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE, 1, 0, 0, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_BUSY));
    EXPECT_EQ(CreateNamedPipe(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE, PIPE_TYPE_MESSAGE,
                              1, 0, 0, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    EXPECT_TRUE(WaitNamedPipe(name.c_str(), NMPWAIT_USE_DEFAULT_WAIT));
    // Names are compared without regard to case.
    std::string upper = name;
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    HANDLE c1 = CreateFile(upper.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(c1, INVALID_HANDLE_VALUE) << GetLastError();
    HANDLE c2 = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(c2, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_BUSY));
    EXPECT_FALSE(WaitNamedPipe(name.c_str(), 100));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SEM_TIMEOUT));

    // The busy client waits while the server serves the first and takes the second.
    std::thread serverThread([&] {
        win32::ipc::SetPipeTimeouts(server, 5000, 5000);
        ConnectNamedPipe(server, nullptr);
        DisconnectNamedPipe(server);
        ConnectNamedPipe(server, nullptr);
    });
    ASSERT_TRUE(WaitNamedPipe(name.c_str(), 5000)) << GetLastError();
    HANDLE c3 = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(c3, INVALID_HANDLE_VALUE) << GetLastError();
    serverThread.join();
    // The first client was disconnected by the server.
    char b;
    DWORD n;
    win32::ipc::SetPipeTimeouts(c1, 5000, 5000);
    EXPECT_FALSE(ReadFile(c1, &b, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_NOT_CONNECTED));
    EXPECT_FALSE(WriteFile(c1, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_DATA));
    CloseHandle(c1);
    if (c3 != INVALID_HANDLE_VALUE)
        CloseHandle(c3);
    CloseHandle(server);
    // The last instance gone, the name is free again.
    h = CreateFile(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Pipe, ServerLoopWithInstances) {
    // Two instances each serve one client at a time, each in its own thread.
    sorvik::ipctest::RuntimeDir rt;
    std::string name = PipeName("loop");
    std::atomic<int> served{0};
    auto serve = [&](HANDLE s) {
        win32::ipc::SetPipeTimeouts(s, 5000, 5000);
        for (int i = 0; i < 2; ++i) {
            if (!ConnectNamedPipe(s, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED)
                return;
            std::string m = ReadMessage(s);
            WriteText(s, "echo:" + m);
            FlushFileBuffers(s);
            DisconnectNamedPipe(s);
            ++served;
        }
    };
    HANDLE s1 = CreateNamedPipe(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 2, 0, 0,
                                1000, nullptr);
    HANDLE s2 = CreateNamedPipe(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 2, 0, 0,
                                1000, nullptr);
    ASSERT_NE(s1, INVALID_HANDLE_VALUE);
    ASSERT_NE(s2, INVALID_HANDLE_VALUE);
    std::thread t1(serve, s1), t2(serve, s2);
    for (int i = 0; i < 4; ++i) {
        HANDLE c;
        for (;;) {
            c = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            if (c != INVALID_HANDLE_VALUE || GetLastError() != ERROR_PIPE_BUSY)
                break;
            ASSERT_TRUE(WaitNamedPipe(name.c_str(), 5000));
        }
        ASSERT_NE(c, INVALID_HANDLE_VALUE) << GetLastError();
        win32::ipc::SetPipeTimeouts(c, 5000, 5000);
        DWORD mode = PIPE_READMODE_MESSAGE;
        SetNamedPipeHandleState(c, &mode, nullptr, nullptr);
        std::string m = "m" + std::to_string(i);
        ASSERT_TRUE(WriteText(c, m));
        EXPECT_EQ(ReadMessage(c), "echo:" + m);
        CloseHandle(c);
    }
    t1.join();
    t2.join();
    EXPECT_EQ(served.load(), 4);
    CloseHandle(s1);
    CloseHandle(s2);
}

TEST(Pipe, BrokenPipeAfterTheOtherEndCloses) {
    sorvik::ipctest::RuntimeDir rt;
    {
        PipePair p;
        OpenMessagePair(PipeName("broken1"), p);
        ASSERT_TRUE(WriteText(p.client, "last words"));
        CloseHandle(p.client);
        p.client = INVALID_HANDLE_VALUE;
        // Data sent before the close is still read, then the pipe is broken.
        EXPECT_EQ(ReadMessage(p.server), "last words");
        char b;
        DWORD n;
        EXPECT_FALSE(ReadFile(p.server, &b, 1, &n, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
        EXPECT_FALSE(PeekNamedPipe(p.server, nullptr, 0, nullptr, nullptr, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
        EXPECT_FALSE(WriteFile(p.server, "x", 1, &n, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_DATA));
    }
    {
        PipePair p;
        OpenMessagePair(PipeName("broken2"), p);
        // A reader blocked in another thread learns of the close.
        std::thread closer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            CloseHandle(p.server);
        });
        char b;
        DWORD n;
        EXPECT_FALSE(ReadFile(p.client, &b, 1, &n, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
        closer.join();
        p.server = INVALID_HANDLE_VALUE;
    }
}

TEST(Pipe, StatesBeforeAClientAndTimeouts) {
    sorvik::ipctest::RuntimeDir rt;
    std::string name = PipeName("states");
    HANDLE s = CreateNamedPipe(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 0, 0,
                               0, nullptr);
    ASSERT_NE(s, INVALID_HANDLE_VALUE);
    char b;
    DWORD n;
    EXPECT_FALSE(ReadFile(s, &b, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING));
    EXPECT_FALSE(WriteFile(s, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING));
    EXPECT_EQ(WaitForSingleObject(s, 30), static_cast<DWORD>(WAIT_TIMEOUT));

    win32::ipc::SetPipeTimeouts(s, 100, 100);
    EXPECT_FALSE(ConnectNamedPipe(s, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SEM_TIMEOUT));

    DWORD mode = PIPE_READMODE_MESSAGE | PIPE_NOWAIT;
    ASSERT_TRUE(SetNamedPipeHandleState(s, &mode, nullptr, nullptr));
    EXPECT_FALSE(ConnectNamedPipe(s, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING));

    HANDLE c = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(c, INVALID_HANDLE_VALUE);
    // A connected client makes the server's handle signalled.
    EXPECT_EQ(WaitForSingleObject(s, 2000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_FALSE(ConnectNamedPipe(s, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_CONNECTED));
    // Nothing to read: no-wait mode says so at once, a read time-out after waiting.
    EXPECT_FALSE(ReadFile(s, &b, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_DATA));
    mode = PIPE_READMODE_MESSAGE | PIPE_WAIT;
    ASSERT_TRUE(SetNamedPipeHandleState(s, &mode, nullptr, nullptr));
    EXPECT_FALSE(ReadFile(s, &b, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SEM_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(s, 30), static_cast<DWORD>(WAIT_TIMEOUT));
    ASSERT_TRUE(WriteText(c, "wake"));
    EXPECT_EQ(WaitForSingleObject(s, 2000), static_cast<DWORD>(WAIT_OBJECT_0));

    DWORD flags = 0, maxInst = 0;
    ASSERT_TRUE(GetNamedPipeInfo(c, &flags, nullptr, nullptr, &maxInst));
    EXPECT_EQ(flags, static_cast<DWORD>(PIPE_CLIENT_END | PIPE_TYPE_MESSAGE));
    ULONG pid = 0;
    ASSERT_TRUE(GetNamedPipeClientProcessId(s, &pid));
    EXPECT_EQ(pid, static_cast<ULONG>(::getpid()));
    CloseHandle(c);
    CloseHandle(s);
}

TEST(Pipe, AccessDirectionsAreChecked) {
    sorvik::ipctest::RuntimeDir rt;
    std::string name = PipeName("inbound");
    HANDLE s = CreateNamedPipe(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 2, 0, 0, 0, nullptr);
    ASSERT_NE(s, INVALID_HANDLE_VALUE);
    // The server only reads: a client that wants to read is refused.
    EXPECT_EQ(CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    HANDLE c = CreateFile(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(c, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD n;
    char b;
    EXPECT_FALSE(WriteFile(s, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(ReadFile(c, &b, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    DWORD mode = PIPE_READMODE_MESSAGE;
    EXPECT_FALSE(SetNamedPipeHandleState(c, &mode, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(c);
    CloseHandle(s);
}

TEST(Pipe, ClosingTheHandleEndsABlockedWrite) {
    sorvik::ipctest::RuntimeDir rt;
    PipePair p;
    OpenMessagePair(PipeName("fullwrite"), p);
    // Nobody reads: a big message fills the line and the write waits.
    std::string big(8 * 1024 * 1024, 'z');
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        CloseHandle(p.client);
    });
    DWORD n = 0;
    EXPECT_FALSE(WriteFile(p.client, big.data(), static_cast<DWORD>(big.size()), &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_OPERATION_ABORTED));
    closer.join();
    p.client = INVALID_HANDLE_VALUE;
}

TEST(Pipe, AReaderThatDoesNotReadHoldsABoundedAmount) {
    // The writer sends 16 MiB in messages of 256 KiB while the reader only
    // peeks: the reader holds about a megabyte, the writer waits, and nothing
    // is lost once the reader reads.
    sorvik::ipctest::RuntimeDir rt;
    PipePair p;
    OpenMessagePair(PipeName("readahead"), p);
    constexpr int kCount = 64;
    constexpr size_t kSize = 256 * 1024;
    std::atomic<int> written{0};
    std::thread writer([&] {
        for (int i = 0; i < kCount; ++i) {
            if (!WriteText(p.client, std::string(kSize, static_cast<char>('a' + i % 26))))
                return;
            ++written;
        }
    });
    DWORD avail = 0, most = 0;
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(PeekNamedPipe(p.server, nullptr, 0, nullptr, &avail, nullptr));
        most = std::max(most, avail);
        Sleep(10);
    }
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, 2u * 1024 * 1024) << "read ahead without bound";
    EXPECT_LT(written.load(), kCount) << "the writer waits for the reader";
    for (int i = 0; i < kCount; ++i) {
        std::string m = ReadMessage(p.server, 65536);
        ASSERT_EQ(m.size(), kSize) << i;
        ASSERT_EQ(m.front(), static_cast<char>('a' + i % 26)) << i;
        ASSERT_EQ(m.back(), m.front()) << i;
    }
    writer.join();
    EXPECT_EQ(written.load(), kCount);
}

TEST(Pipe, ClosingTheHandleEndsABlockedConnect) {
    sorvik::ipctest::RuntimeDir rt;
    std::string name = PipeName("abort");
    HANDLE s = CreateNamedPipe(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(s, INVALID_HANDLE_VALUE);
    win32::ipc::SetPipeTimeouts(s, INFINITE, 10000);
    DWORD err = 0;
    std::thread t([&] {
        if (!ConnectNamedPipe(s, nullptr))
            err = GetLastError();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    CloseHandle(s);
    t.join();
    EXPECT_EQ(err, static_cast<DWORD>(ERROR_OPERATION_ABORTED));
    EXPECT_FALSE(WaitNamedPipe(name.c_str(), 50));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

} // namespace
