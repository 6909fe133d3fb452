// Queues across threads: SendMessage between threads that send to each other,
// SendMessageTimeout, PostThreadMessage, timers, quit messages and UI threads.
#include "ui_fixture.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr UINT kAsk = WM_APP + 10;       // wParam: depth; answers 1000 + depth after asking the other thread
constexpr UINT kAnswer = WM_APP + 11;

// The worker stores its window here once it exists, and the main thread spins until the value is
// non-null. The test puts it back to null at the end, so a repeated run waits for the new window
// instead of sending to the old one.
std::atomic<HWND> g_otherWnd{nullptr};

// lParam names the window to ask next, and a nested send passes the receiver's own window back, so
// the questions bounce between the two threads while wParam counts down to 0. A send with wParam 4
// adds 1004 + 1003 + 1002 + 1001 + 1000 = 5010 as the nested calls return. Every level but the
// last is a thread that waits in SendMessage and must still answer.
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
    // Several tests call this. The static initialiser runs once per process, so the class name is
    // registered a single time.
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
        // The worker goes on reading its queue after its own send has returned, because the main
        // thread may still be partway through its exchange and later sends kAnswer as well.
        while (!stop) {
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        DestroyWindow(w);
    });
    while (!g_otherWnd) std::this_thread::yield();
    LRESULT r = SendMessage(g_otherWnd, kAsk, 4, reinterpret_cast<LPARAM>(mine));
    EXPECT_EQ(r, 1004 + 1003 + 1002 + 1001 + 1000);
    // A finished exchange gives 4006, so a non-zero result doubles as the done flag. The main
    // thread has to pump while it waits, since the worker's send needs answers from a window this
    // thread owns.
    win32ui::PumpMessagesUntil([&] { return workerResult != 0; }, 5000);
    EXPECT_EQ(workerResult.load(), 1003 + 1002 + 1001 + 1000);
    // A cross-thread send runs on the owner thread.
    EXPECT_NE(SendMessage(g_otherWnd, kAnswer, 0, 0), static_cast<LRESULT>(GetCurrentThreadId()));
    // Stop is set after the last send to the worker, which needs the worker's loop to answer it.
    // The worker then destroys its window itself, as a window must be destroyed by the thread that
    // created it.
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
    // The timeout is 50 ms. The check accepts 45 so that coarse timer rounding doesn't fail the
    // test.
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(45));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    release = true;
    busy.join();
    // The atomic still holds the old handle value after the thread has ended, which lets the next
    // send aim at a window that no longer exists.
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(SendMessageTimeout(w, kAnswer, 0, 0, SMTO_NORMAL, 50, &result), 0);  // gone: fails at once
}

// A send that gives up never lets the receiver near the caller's buffer:
// neither when the receiver reads its queue late, nor when it is already
// inside its procedure when the time is up.
struct LateReceiver {
    // Becomes the suffix of the generated test name, so it may hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    bool busyBeforeReading;  // else: slow inside the procedure
};

class SendTimeoutBuffer : public UiTest, public ::testing::WithParamInterface<LateReceiver> {};

// Counts how often the slow procedure was entered for WM_GETTEXT. It tells a message that was
// withdrawn from the queue (0) from one that was already running when the time ran out (1).
std::atomic<int> g_slowCalls{0};
std::atomic<bool> g_slowStarted{false};

// The 150 ms sleep outlasts the sender's 40 ms timeout, so the copy below happens after the sender
// has given up.
LRESULT CALLBACK SlowTextProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_GETTEXT) {
        ++g_slowCalls;
        g_slowStarted = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        char* out = reinterpret_cast<char*>(lp);
        // strncpy fills the rest of the wParam bytes with zeros, so with a size of 32 a write that
        // reached the caller's buffer would alter all of it, not just the first 12 characters.
        std::strncpy(out, "written late", wp);
        return 12;
    }
    return DefWindowProc(h, msg, wp, lp);
}

TEST_P(SendTimeoutBuffer, TimedOutSendLeavesTheBufferUntouched) {
    static ATOM a = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = SlowTextProc;
        wc.lpszClassName = "TestSlowText";
        return RegisterClass(&wc);
    }();
    (void)a;
    // The test body runs once per parameter in the same process, so the globals must start afresh.
    g_slowCalls = 0;
    g_slowStarted = false;
    const bool busyFirst = GetParam().busyBeforeReading;
    std::atomic<HWND> w{nullptr};
    // Starts true in the slow case, so the receiver reads its queue at once and is inside the
    // procedure when the time is up. In the busy case it stays false until the send has timed out.
    std::atomic<bool> release{!busyFirst};
    std::atomic<bool> stop{false};
    std::thread receiver([&] {
        w = CreateWindowEx(0, "TestSlowText", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        MSG msg;
        while (!stop) {
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        DestroyWindow(w);
    });
    while (!w) std::this_thread::yield();
    {
        // Holds 31 'x' characters and a terminator, so any late write shows in the comparison. The
        // inner block frees the buffer before the receiver is told to stop.
        std::vector<char> buf(32, 'x');
        buf.back() = '\0';
        const std::string before(buf.data());
        DWORD_PTR result = 7;
        EXPECT_EQ(SendMessageTimeout(w, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()), SMTO_NORMAL, 40,
                                     &result),
                  0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
        // Lets the busy receiver begin reading after the timeout. The 300 ms wait that follows is
        // twice the procedure's sleep, so a late write would land before the buffer is compared.
        release = true;
        // Give the receiver every chance to write where it must not.
        win32ui::PumpMessagesUntil([] { return false; }, 300);
        EXPECT_EQ(std::string(buf.data()), before);
    }
    stop = true;
    receiver.join();
    // Withdrawn from the queue: the late reader never ran it.
    EXPECT_EQ(g_slowCalls.load(), busyFirst ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Receivers, SendTimeoutBuffer,
                         ::testing::Values(LateReceiver{"BusyBeforeReading", true}, LateReceiver{"SlowInsideTheProcedure", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// This test doesn't use the fixture, so it sets up the application itself.
TEST(SendTimeoutAnswer, AnswerInTimeCopiesTheTextBack) {
    win32ui::EnsureTestApplication();
    RegisterPing();
    std::atomic<HWND> w{nullptr};
    std::atomic<bool> stop{false};
    std::thread receiver([&] {
        w = CreateWindowEx(0, "TestPing", "seven", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        MSG msg;
        while (!stop) {
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        DestroyWindow(w);
    });
    while (!w) std::this_thread::yield();
    char buf[4] = "abc";
    DWORD_PTR result = 0;
    // The size counts the terminator: 4 bytes leave room for three characters of "seven", hence
    // "sev". PingProc passes WM_GETTEXT on to DefWindowProc, which answers with the window's
    // title.
    EXPECT_EQ(SendMessageTimeout(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_NORMAL, 5000, &result), 1);
    EXPECT_STREQ(buf, "sev");
    stop = true;
    receiver.join();
}

TEST_F(Threads, PostThreadMessageReachesTheThreadsQueueInOrder) {
    std::atomic<DWORD> tid{0};
    // Needs no lock: the thread fills it, and the test reads it after join.
    std::vector<WPARAM> got;
    std::thread t([&] {
        MSG msg;
        // A thread gets its message queue with its first message call, and PostThreadMessage fails
        // before that. This must therefore come before the thread id is published.
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists from here on
        tid = GetCurrentThreadId();
        // GetMessage returns 0 on WM_QUIT, which ends the loop and leaves the quit code in
        // msg.wParam. WM_QUIT is posted last, so the five numbered messages are read first.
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
// The timer has no window, so DispatchMessage calls this on the thread that set it. That is the
// test's own thread, and a plain int is enough for the counter.
void CALLBACK TickProc(HWND, UINT msg, UINT_PTR id, DWORD) {
    if (msg == WM_TIMER && id) ++g_procTicks;
}
} // namespace

class CTimerWnd : public CWnd {
public:
    std::vector<UINT_PTR> ticks;
    void OnTimer(UINT_PTR id) {
        // The tick is recorded before counting, so the third tick of timer 2 already counts itself
        // and kills the timer there.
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
    // Without a window the id passed in is ignored and a new one is returned. That value has to be
    // kept for KillTimer.
    UINT_PTR threadTimer = SetTimer(nullptr, 0, 15, TickProc);
    EXPECT_NE(threadTimer, 0u);
    // Four ticks at 20 ms take about 80 ms, time enough for the 10 ms timer to pass three ticks
    // had its kill not worked.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
        return std::count(w.ticks.begin(), w.ticks.end(), 1u) >= 4 && g_procTicks >= 3;
    }, 5000));
    EXPECT_EQ(std::count(w.ticks.begin(), w.ticks.end(), 2u), 3);  // killed from its own handler
    EXPECT_TRUE(KillTimer(nullptr, threadTimer));
    EXPECT_TRUE(w.KillTimer(1));
    EXPECT_FALSE(w.KillTimer(1));
    // The 60 ms wait spans three periods of the killed timer, so a tick that still came through
    // would change the count.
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
        // The count is tested before GetMessage, so the loop ends after the third tick without
        // blocking for a fourth. With no callback given, the ticks are recognised by their id in
        // wParam.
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
    // Gives the class the run-time information from which AfxBeginThread creates the object.
    DECLARE_DYNCREATE(CEchoThread)
public:
    // Atomic because the new thread adds to it while the test's thread resets and reads it.
    static std::atomic<int> s_sum;
    // TRUE lets the thread enter its message loop; FALSE would end it before any message was
    // handled.
    BOOL InitInstance() override { return TRUE; }
    // Adds wParam to the sum. A zero adds nothing and asks the thread to quit with code 3.
    void OnAdd(WPARAM wp, LPARAM) {
        s_sum += static_cast<int>(wp);
        if (wp == 0) PostQuitMessage(3);
    }
    // The base class returns the quit code, so 3 becomes 13. This shows that the override's result
    // is what the thread exits with.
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
    // Otherwise the object would delete itself when the thread ends, and the handle read below
    // would go with it. Setting it here is in time, because the thread runs on until the zero
    // message posted further down.
    t->m_bAutoDelete = FALSE;
    EXPECT_TRUE(t->PostThreadMessage(WM_APP + 5, 4, 0));
    EXPECT_TRUE(t->PostThreadMessage(WM_APP + 5, 5, 0));
    // Queued behind 4 and 5, so both are added before the thread quits and the sum is 9.
    EXPECT_TRUE(t->PostThreadMessage(WM_APP + 5, 0, 0));
    EXPECT_EQ(WaitForSingleObject(t->m_hThread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(t->m_hThread, &code);
    EXPECT_EQ(code, 13u);  // the quit code 3, plus ExitInstance's 10
    EXPECT_EQ(CEchoThread::s_sum.load(), 9);
    delete t;
}

TEST_F(Threads, WorkerThreadFunctionGivesItsExitCode) {
    // Created suspended so that auto-delete can be turned off before the function runs. A function
    // this short could otherwise finish and delete the thread object first.
    CWinThread* t = AfxBeginThread([](LPVOID p) -> UINT { return *static_cast<int*>(p) * 2; }, new int(21), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_TRUE(t);
    t->m_bAutoDelete = FALSE;
    // The test owns the int passed to the thread. It keeps the pointer here and frees it once the
    // thread has ended.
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
    // A living window would answer kAnswer with its thread's id, which is never 0, so 0 means that
    // nothing answered.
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
        // Set last, so the main thread keeps pumping until the other thread has made all its
        // calls. Joining without pumping could block, as the window's owner has to serve those
        // calls.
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

// A window a worker thread creates is shown (its widget lives on the
// user-interface thread), paints on the worker, and gets its input there.
namespace {

// Zero means not yet, as no thread has the id 0. The ids are compared with the worker's to show
// where painting and clicking were handled.
std::atomic<DWORD> g_paintedOn{0};
std::atomic<DWORD> g_clickedOn{0};
std::string g_typed;  // WM_CHAR bytes, written on the worker, read after it ended

LRESULT CALLBACK WorkerPaintProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        // BeginPaint marks the window as painted; without it WM_PAINT would keep coming back.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT all{0, 0, 200, 100}, red{10, 10, 60, 40};
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255)), brush = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &all, white);
        FillRect(dc, &red, brush);
        DeleteObject(white);
        DeleteObject(brush);
        EndPaint(h, &ps);
        g_paintedOn = GetCurrentThreadId();
        return 0;
    }
    case WM_LBUTTONDOWN:
        g_clickedOn = GetCurrentThreadId();
        return 0;
    case WM_CHAR:
        // Takes one byte per message, so a multi-byte character arrives as several WM_CHARs and is
        // put together in order.
        g_typed.push_back(static_cast<char>(wp));
        return 0;
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

// Finds the visible top-level widget that carries this window handle and renders it to an image.
// Until there is one it returns an invalid colour, which equals none of the colours the test waits
// for, so polling simply goes on.
QColor PeerPixel(HWND h, int x, int y) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->property("win32_hwnd").toULongLong() != reinterpret_cast<quintptr>(h) || !w->isVisible()) continue;
        QImage img = w->grab().toImage();
        return img.isNull() ? QColor() : QColor(img.pixel(x, y));
    }
    return QColor();
}

} // namespace

TEST_F(Threads, WorkerThreadWindowIsShownPaintedAndClickedOnItsThread) {
    static ATOM atom = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = WorkerPaintProc;
        wc.lpszClassName = "TestWorkerPaint";
        return RegisterClass(&wc);
    }();
    ASSERT_TRUE(atom);
    g_paintedOn = 0;
    g_clickedOn = 0;
    g_typed.clear();
    std::atomic<HWND> w{nullptr};
    std::atomic<DWORD> workerId{0};
    std::atomic<bool> drawnThroughDc{false};
    std::atomic<bool> drawNow{false};
    std::atomic<bool> paintedAtOnce{false};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        workerId = GetCurrentThreadId();
        HWND h = CreateWindowEx(0, "TestWorkerPaint", "worker", WS_POPUP | WS_VISIBLE, 30, 30, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
        // UpdateWindow paints at once, on this thread.
        UpdateWindow(h);
        paintedAtOnce = g_paintedOn == GetCurrentThreadId();
        // Published after the first paint has been recorded, so a main thread that sees the handle
        // also finds paintedAtOnce settled.
        w = h;
        MSG msg;
        bool dcDone = false;
        while (!stop) {
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            // dcDone limits this to one attempt, even if GetDC fails; drawnThroughDc is set only
            // when the drawing took place.
            if (!dcDone && drawNow) {
                // Drawing outside painting on the worker reaches the screen too.
                HDC dc = GetDC(h);
                if (dc) {
                    // Lies clear of the red rectangle (10 to 60 across, 10 to 40 down), so the
                    // pixel at 120, 70 can turn blue only through this drawing.
                    RECT blue{100, 50, 150, 90};
                    HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
                    FillRect(dc, &blue, b);
                    DeleteObject(b);
                    ReleaseDC(h, dc);
                    drawnThroughDc = true;
                }
                dcDone = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        DestroyWindow(h);
    });
    while (!w) std::this_thread::yield();
    // Shown, and painted by the worker.
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return PeerPixel(w, 30, 20) == QColor(255, 0, 0); }, 5000));
    EXPECT_EQ(g_paintedOn.load(), workerId.load());
    EXPECT_TRUE(paintedAtOnce.load());
    drawNow = true;  // once shown: a later repaint would cover what a DC draws
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return PeerPixel(w, 120, 70) == QColor(0, 0, 255); }, 5000));
    EXPECT_TRUE(drawnThroughDc.load());
    // This point is outside both rectangles and shows the white background from WM_PAINT.
    EXPECT_EQ(PeerPixel(w, 5, 80), QColor(255, 255, 255));
    // A click on its widget is the worker's message.
    EXPECT_TRUE(win32ui::SimulateMouse(w, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON));
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return g_clickedOn.load() != 0; }, 5000));
    EXPECT_EQ(g_clickedOn.load(), workerId.load());
    // Keys typed into its widget: each character once, Chinese text whole.
    EXPECT_TRUE(win32ui::SimulateKey(w, 'A', true, 0, "a"));
    EXPECT_TRUE(win32ui::SimulateKey(w, 'A', false, 0, "a"));
    EXPECT_TRUE(win32ui::SimulateKey(w, 'B', true, 0, "買"));
    // Waits a fixed time rather than until the text arrives, so that a character delivered twice
    // would show up too.
    win32ui::PumpMessagesUntil([] { return false; }, 200);
    stop = true;
    worker.join();
    // Read after join, since the string has no lock and the worker writes it.
    EXPECT_EQ(g_typed, "a買");
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(IsWindow(w));
}
