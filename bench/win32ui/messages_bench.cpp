// Message dispatch costs: SendMessage on the same thread through a CWnd's
// message map (target under 10 ns), beside the same message handed to the
// object's WindowProc directly (the message map alone: the floor that the
// handle's look-up and the call are added to), PostMessage then retrieval and dispatch (on a plain thread and
// on the user-interface thread, where Qt's event loop drains the queue, next
// to a bare Qt event post), and SendMessage to a window of another thread (a
// full round trip).
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr UINT kPing = WM_APP + 1;

class CBenchWnd : public CWnd {
public:
    LRESULT OnPing(WPARAM wp, LPARAM lp) { return static_cast<LRESULT>(wp + lp); }
    // A few entries ahead of the one used, as real maps have.
    void OnSize(UINT, int, int) {}
    void OnTimer(UINT_PTR) {}
    void OnPaint() { Default(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_MESSAGE(kPing, OnPing)
END_MESSAGE_MAP()

void BM_SendMessageSameThread(benchmark::State& state) {
    CBenchWnd w;
    w.CreateEx(0, nullptr, "bench", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    HWND h = w.m_hWnd;
    LRESULT sum = 0;
    for (auto _ : state) {
        sum += SendMessage(h, kPing, 1, 2);
        benchmark::DoNotOptimize(sum);
    }
    w.DestroyWindow();
}
BENCHMARK(BM_SendMessageSameThread);

// The floor of the one above: the object's own procedure, called directly.
void BM_WindowProcDirect(benchmark::State& state) {
    CBenchWnd w;
    w.CreateEx(0, nullptr, "bench", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    CWnd* object = &w;
    benchmark::DoNotOptimize(object);
    LRESULT sum = 0;
    for (auto _ : state) {
        sum += object->WindowProc(kPing, 1, 2);
        benchmark::DoNotOptimize(sum);
    }
    w.DestroyWindow();
}
BENCHMARK(BM_WindowProcDirect);

void BM_PostAndDispatch(benchmark::State& state) {
    CBenchWnd w;
    w.CreateEx(0, nullptr, "bench", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    HWND h = w.m_hWnd;
    MSG msg;
    for (auto _ : state) {
        PostMessage(h, kPing, 1, 2);
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        benchmark::DoNotOptimize(DispatchMessage(&msg));
    }
    w.DestroyWindow();
}
BENCHMARK(BM_PostAndDispatch);

// A bare Qt event posted to an object of this thread and delivered.
class Sink : public QObject {
public:
    long long seen = 0;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++seen;
        return true;
    }
};

void BM_QtPostEvent(benchmark::State& state) {
    Sink sink;
    for (auto _ : state) {
        QCoreApplication::postEvent(&sink, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
    }
    benchmark::DoNotOptimize(sink.seen);
}
BENCHMARK(BM_QtPostEvent);

// PostMessage on the user-interface thread, dispatched by one turn of the Qt
// event loop through the thread's pre-translation (as every posted message
// there is); beside each, in the same loop, a bare Qt event posted and
// delivered by a turn of the loop, so that "x_bare_qt" compares the two under
// the same load (the target is at most 1.5).
void BM_PostAndDispatchUiThread(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    CBenchWnd w;
    w.CreateEx(0, nullptr, "bench", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    HWND h = w.m_hWnd;
    Sink sink;
    double postSeconds = 0, qtSeconds = 0;
    for (auto _ : state) {
        Clock::time_point q0 = Clock::now();
        QCoreApplication::postEvent(&sink, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        Clock::time_point p0 = Clock::now();
        PostMessage(h, kPing, 1, 2);
        QCoreApplication::processEvents();
        Clock::time_point p1 = Clock::now();
        qtSeconds += std::chrono::duration<double>(p0 - q0).count();
        postSeconds += std::chrono::duration<double>(p1 - p0).count();
        state.SetIterationTime(std::chrono::duration<double>(p1 - p0).count());
    }
    state.counters["x_bare_qt"] = qtSeconds > 0 ? postSeconds / qtSeconds : 0;
    benchmark::DoNotOptimize(sink.seen);
    w.DestroyWindow();
}
BENCHMARK(BM_PostAndDispatchUiThread)->UseManualTime();

// A burst of 64 posts dispatched by one turn of the loop: the cost per
// message once the turn is shared.
void BM_PostBurstUiThread(benchmark::State& state) {
    CBenchWnd w;
    w.CreateEx(0, nullptr, "bench", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    HWND h = w.m_hWnd;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) PostMessage(h, kPing, 1, 2);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 64);
    w.DestroyWindow();
}
BENCHMARK(BM_PostBurstUiThread);

void BM_SendMessageCrossThread(benchmark::State& state) {
    std::atomic<HWND> target{nullptr};
    std::atomic<DWORD> tid{0};
    std::thread owner([&] {
        CBenchWnd w;
        w.CreateEx(0, nullptr, "owner", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
        tid = GetCurrentThreadId();
        target = w.m_hWnd;
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
        w.DestroyWindow();
    });
    while (!target) std::this_thread::yield();
    HWND h = target;
    LRESULT sum = 0;
    for (auto _ : state) {
        sum += SendMessage(h, kPing, 1, 2);
        benchmark::DoNotOptimize(sum);
    }
    PostThreadMessage(tid, WM_QUIT, 0, 0);
    owner.join();
}
BENCHMARK(BM_SendMessageCrossThread)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
