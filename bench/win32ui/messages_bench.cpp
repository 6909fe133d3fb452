// Message dispatch costs: SendMessage on the same thread through a CWnd's
// message map, PostMessage then retrieval and dispatch, and SendMessage to a
// window of another thread (a full round trip).
#include "win32/afxwin.h"

#include <benchmark/benchmark.h>

#include <atomic>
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

BENCHMARK_MAIN();
