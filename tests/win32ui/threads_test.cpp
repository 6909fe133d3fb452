// Queues across threads: SendMessage between threads that send to each other,
// SendMessageTimeout, PostThreadMessage, timers, quit messages and UI threads.
#include "ui_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr UINT kAsk = WM_APP + 10;       // wParam: depth; answers 1000 + depth after asking the other thread
constexpr UINT kAnswer = WM_APP + 11;

std::atomic<HWND> g_otherWnd{nullptr};

LRESULT CALLBACK PingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kAsk) {
        // Ask the other thread while it is itself waiting in SendMessage to us.
        LRESULT inner = wp > 0 ? SendMessage(reinterpret_cast<HWND>(lp), kAsk, wp - 1, reinterpret_cast<LPARAM>(h)) : 0;
        return 1000 + static_cast<LRESULT>(wp) + inner;
    }
    if (msg == kAnswer) return static_cast<LRESULT>(GetCurrentThreadId());
    return DefWindowProc(h, msg, wp, lp);
}

void RegisterPing() {
    static ATOM a = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = PingProc;
        wc.lpszClassName = "TestPing";
        return RegisterClass(&wc);
    }();
    (void)a;
}

} // namespace

class Threads : public UiTest {};

TEST_F(Threads, TwoThreadsSendingToEachOtherDoNotDeadlock) {
    RegisterPing();
    HWND mine = CreateWindowEx(0, "TestPing", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<LRESULT> workerResult{0};
    std::thread worker([&] {
        HWND w = CreateWindowEx(0, "TestPing", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        g_otherWnd = w;
        // The worker sends to the main thread's window while the main thread
        // sends to the worker's: each answers the other while it waits.
        workerResult = SendMessage(mine, kAsk, 3, reinterpret_cast<LPARAM>(w));
        MSG msg;
        while (!stop) {
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        DestroyWindow(w);
    });
    while (!g_otherWnd) std::this_thread::yield();
    LRESULT r = SendMessage(g_otherWnd, kAsk, 4, reinterpret_cast<LPARAM>(mine));
    EXPECT_EQ(r, 1004 + 1003 + 1002 + 1001 + 1000);
    win32ui::PumpMessagesUntil([&] { return workerResult != 0; }, 5000);
    EXPECT_EQ(workerResult.load(), 1003 + 1002 + 1001 + 1000);
    // A cross-thread send runs on the owner thread.
    EXPECT_NE(SendMessage(g_otherWnd, kAnswer, 0, 0), static_cast<LRESULT>(GetCurrentThreadId()));
    stop = true;
    worker.join();
    g_otherWnd = nullptr;
    DestroyWindow(mine);
}

TEST_F(Threads, SendMessageTimeoutGivesUpOnABusyThread) {
    RegisterPing();
    std::atomic<HWND> w{nullptr};
    std::atomic<bool> release{false};
    std::thread busy([&] {
        w = CreateWindowEx(0, "TestPing", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // not reading its queue
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        DestroyWindow(w);
    });
    while (!w) std::this_thread::yield();
    DWORD_PTR result = 123;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(SendMessageTimeout(w, kAnswer, 0, 0, SMTO_NORMAL, 50, &result), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(45));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    release = true;
    busy.join();
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(SendMessageTimeout(w, kAnswer, 0, 0, SMTO_NORMAL, 50, &result), 0);  // gone: fails at once
}

TEST_F(Threads, PostThreadMessageReachesTheThreadsQueueInOrder) {
    std::atomic<DWORD> tid{0};
    std::vector<WPARAM> got;
    std::thread t([&] {
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists from here on
        tid = GetCurrentThreadId();
        while (GetMessage(&msg, nullptr, 0, 0)) {
            EXPECT_EQ(msg.hwnd, nullptr);
            if (msg.message == WM_APP + 1) got.push_back(msg.wParam);
        }
        EXPECT_EQ(msg.wParam, 7u);  // the quit code
    });
    while (!tid) std::this_thread::yield();
    for (WPARAM i = 1; i <= 5; ++i) EXPECT_TRUE(PostThreadMessage(tid, WM_APP + 1, i, 0));
    EXPECT_TRUE(PostThreadMessage(tid, WM_QUIT, 7, 0));
    t.join();
    EXPECT_EQ(got, (std::vector<WPARAM>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(PostThreadMessage(tid, WM_APP + 1, 0, 0));  // the thread and its queue are gone
}

namespace {
int g_procTicks = 0;
void CALLBACK TickProc(HWND, UINT msg, UINT_PTR id, DWORD) {
    if (msg == WM_TIMER && id) ++g_procTicks;
}
} // namespace

class CTimerWnd : public CWnd {
public:
    std::vector<UINT_PTR> ticks;
    void OnTimer(UINT_PTR id) {
        ticks.push_back(id);
        if (id == 2 && std::count(ticks.begin(), ticks.end(), 2u) == 3) KillTimer(2);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimerWnd, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(Threads, TimersDeliverWmTimerPerWindowAndIdAndCallbacks) {
    CTimerWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "t", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(w.SetTimer(1, 20), 1u);
    EXPECT_EQ(w.SetTimer(2, 10), 2u);
    g_procTicks = 0;
    UINT_PTR threadTimer = SetTimer(nullptr, 0, 15, TickProc);
    EXPECT_NE(threadTimer, 0u);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
        return std::count(w.ticks.begin(), w.ticks.end(), 1u) >= 4 && g_procTicks >= 3;
    }, 5000));
    EXPECT_EQ(std::count(w.ticks.begin(), w.ticks.end(), 2u), 3);  // killed from its own handler
    EXPECT_TRUE(KillTimer(nullptr, threadTimer));
    EXPECT_TRUE(w.KillTimer(1));
    EXPECT_FALSE(w.KillTimer(1));
    size_t n = w.ticks.size();
    win32ui::PumpMessagesUntil([] { return false; }, 60);
    EXPECT_EQ(w.ticks.size(), n);
    w.DestroyWindow();
}

TEST_F(Threads, TimersOfAWorkerThreadWithoutQt) {
    std::atomic<int> count{0};
    std::thread t([&] {
        struct Ctx {
            std::atomic<int>* count;
        };
        UINT_PTR id = SetTimer(nullptr, 0, 10, nullptr);
        MSG msg;
        while (count < 3 && GetMessage(&msg, nullptr, 0, 0)) {
            if (msg.message == WM_TIMER && msg.wParam == id) ++count;
        }
        KillTimer(nullptr, id);
    });
    t.join();
    EXPECT_EQ(count.load(), 3);
}

// A user-interface thread of its own class with a thread message handler.
class CEchoThread : public CWinThread {
    DECLARE_DYNCREATE(CEchoThread)
public:
    static std::atomic<int> s_sum;
    BOOL InitInstance() override { return TRUE; }
    void OnAdd(WPARAM wp, LPARAM) {
        s_sum += static_cast<int>(wp);
        if (wp == 0) PostQuitMessage(3);
    }
    int ExitInstance() override { return CWinThread::ExitInstance() + 10; }
    DECLARE_MESSAGE_MAP()
};

std::atomic<int> CEchoThread::s_sum{0};
IMPLEMENT_DYNCREATE(CEchoThread, CWinThread)

BEGIN_MESSAGE_MAP(CEchoThread, CWinThread)
    ON_THREAD_MESSAGE(WM_APP + 5, OnAdd)
END_MESSAGE_MAP()

TEST_F(Threads, AfxBeginThreadRunsAUserInterfaceThreadUntilItQuits) {
    CEchoThread::s_sum = 0;
    CWinThread* t = AfxBeginThread(RUNTIME_CLASS(CEchoThread));
    ASSERT_TRUE(t);
    t->m_bAutoDelete = FALSE;
    EXPECT_TRUE(t->PostThreadMessage(WM_APP + 5, 4, 0));
    EXPECT_TRUE(t->PostThreadMessage(WM_APP + 5, 5, 0));
    EXPECT_TRUE(t->PostThreadMessage(WM_APP + 5, 0, 0));
    EXPECT_EQ(WaitForSingleObject(t->m_hThread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(t->m_hThread, &code);
    EXPECT_EQ(code, 13u);  // the quit code 3, plus ExitInstance's 10
    EXPECT_EQ(CEchoThread::s_sum.load(), 9);
    delete t;
}

TEST_F(Threads, WorkerThreadFunctionGivesItsExitCode) {
    CWinThread* t = AfxBeginThread([](LPVOID p) -> UINT { return *static_cast<int*>(p) * 2; }, new int(21), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_TRUE(t);
    t->m_bAutoDelete = FALSE;
    int* param = static_cast<int*>(t->m_pThreadParams);
    t->ResumeThread();
    EXPECT_EQ(WaitForSingleObject(t->m_hThread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(t->m_hThread, &code);
    EXPECT_EQ(code, 42u);
    delete param;
    delete t;
}

TEST_F(Threads, WindowsOfAnEndingThreadAreDestroyed) {
    RegisterPing();
    HWND w = nullptr;
    std::thread t([&] { w = CreateWindowEx(0, "TestPing", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr); });
    t.join();
    ASSERT_TRUE(w);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(SendMessage(w, kAnswer, 0, 0), 0);
}

TEST_F(Threads, ShowMoveEnableAndInvalidateFromAnotherThreadRunOnTheOwner) {
    CTimerWnd w;  // any CWnd will do
    ASSERT_TRUE(w.CreateEx(0, nullptr, "owned", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
    HWND h = w.m_hWnd;
    std::atomic<int> step{0};
    std::thread other([&] {
        ShowWindow(h, SW_SHOW);
        SetWindowPos(h, nullptr, 30, 40, 120, 90, SWP_NOZORDER | SWP_NOACTIVATE);
        EnableWindow(h, FALSE);
        InvalidateRect(h, nullptr, TRUE);
        char buf[16];
        GetWindowText(h, buf, sizeof(buf));
        EXPECT_STREQ(buf, "owned");
        EXPECT_FALSE(DestroyWindow(h));  // only the owner destroys its windows
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        step = 1;
    });
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return step == 1; }, 5000));
    other.join();
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_FALSE(IsWindowEnabled(h));
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.right - r.left, 120);
    win32ui::PumpPendingMessages();
    w.DestroyWindow();
}
