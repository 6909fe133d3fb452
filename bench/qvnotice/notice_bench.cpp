// The message service's fan-out against a bare loopback round trip:
//
//   BM_BareRoundTrip   one 16-byte message to an echo server on 127.0.0.1 and back
//   BM_Fanout          1,000 notices pushed by the simulated message server
//                      reach 50 listening windows: the channel thread posts
//                      1144 to the manager window, which reads the rows of each
//                      notification and sends them on to every listener, as the
//                      message manager does; the iteration ends when every
//                      listener has seen every row
//
// BM_Fanout reports `per_round_trip`: its time per iteration divided by the
// time of one bare round trip measured in the same run.
#include "qvnotice/msgwire.h"
#include "qvnotice/qvnotice.h"
#include "qvtrademsg/vtmsg.h"
#include "simnotice/notice_server.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kNotices = 1000;
constexpr int kListeners = 50;

// An echo server of one connection.
struct Echo {
    qvmsg::Listener listener;
    std::thread thread;
    Echo() {
        listener.Listen(0);
        thread = std::thread([this] {
            int fd = listener.Accept(5000);
            if (fd < 0)
                return;
            char buf[64];
            for (;;) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 5000) <= 0)
                    break;
                ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                ::send(fd, buf, static_cast<std::size_t>(n), MSG_NOSIGNAL);
            }
            ::close(fd);
        });
    }
    ~Echo() {
        if (thread.joinable())
            thread.join();
    }
};

bool RoundTrip(qvmsg::Link& link) {
    static const char msg[16] = "0123456789abcde";
    if (!link.SendBytes(std::string_view(msg, 16)))
        return false;
    char buf[16];
    std::size_t got = 0;
    while (got < 16) {
        pollfd p{link.Fd(), POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return false;
        ssize_t n = ::recv(link.Fd(), buf + got, 16 - got, 0);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

void BM_BareRoundTrip(benchmark::State& state) {
    Echo echo;
    qvmsg::Link link;
    if (!link.Connect("127.0.0.1", echo.listener.Port(), 2000)) {
        state.SkipWithError("no echo server");
        return;
    }
    for (auto _ : state)
        if (!RoundTrip(link))
            state.SkipWithError("round trip failed");
    link.Close();
}
BENCHMARK(BM_BareRoundTrip)->UseRealTime();

std::vector<HWND> g_listeners;
std::vector<long> g_seen;
LRESULT CALLBACK ListenerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MSG_NOTIFY) {
        for (std::size_t i = 0; i < g_listeners.size(); ++i)
            if (g_listeners[i] == h)
                g_seen[i] += static_cast<long>(lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// The manager window: reads the rows of each notification and relays them.
LRESULT CALLBACK ManagerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MSG_NOTIFY && (wp == MSGN_ROW || wp == MSGN_ROWS)) {
        MsgNotifyRecord rec{};
        int kind = VTMGetNotify(static_cast<UINT>(lp), &rec);
        if (kind != static_cast<int>(wp))
            return 0;
        int index, count = 1;
        std::memcpy(&index, rec.bytes + 28, 4);
        if (kind == MSGN_ROWS)
            std::memcpy(&count, rec.bytes + 32, 4);
        void* sym = VTGetMsgSymbol("BN", "ALL");
        char* block = nullptr;
        int size = 0, n = 0;
        if (sym && VTGetMsgSymbolData(sym, index, count, &block, &size, &n)) {
            for (HWND l : g_listeners)
                SendMessage(l, WM_MSG_NOTIFY, static_cast<WPARAM>(kind), n);
            VTFreeMsgSymbolData(block);
        }
        VTReleaseMsgSymbol(sym);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

void BM_Fanout(benchmark::State& state) {
    win32ui::EnsureTestApplication();
    // The floor, a bare round trip over loopback, is timed inside the same
    // loop as the fan-out so that both see the same machine load.
    Echo echo;
    qvmsg::Link link;
    if (!link.Connect("127.0.0.1", echo.listener.Port(), 2000)) {
        state.SkipWithError("no echo server");
        return;
    }
    for (int i = 0; i < 200; ++i)
        RoundTrip(link);
    sim::NoticeServer server;
    if (!server.Start()) {
        state.SkipWithError("no server");
        return;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = ManagerProc;
    wc.lpszClassName = "BenchMsgManager";
    RegisterClass(&wc);
    wc.lpfnWndProc = ListenerProc;
    wc.lpszClassName = "BenchMsgListener";
    RegisterClass(&wc);
    HWND mgr = CreateWindowEx(0, "BenchMsgManager", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    g_listeners.clear();
    for (int i = 0; i < kListeners; ++i)
        g_listeners.push_back(
            CreateWindowEx(0, "BenchMsgListener", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    g_seen.assign(kListeners, 0);
    VTMInit(mgr);
    VDMsgAddConnectInfo("BENCH", "127.0.0.1", "", server.Port());
    VDMsgConnect("BENCH", MSG_CONN_QUERY);
    VTAddMsg("BN", "ALL", 0);
    win32ui::PumpMessagesUntil([&] { return server.Connections() == 1; }, 5000);
    win32ui::PumpMessagesUntil([] { return false; }, 200);  // the subscription reaches the server
    using Clock = std::chrono::steady_clock;
    constexpr int kFloorTrips = 200;
    double floorSeconds = 0, subjectSeconds = 0;
    long target = 0;
    for (auto _ : state) {
        Clock::time_point f0 = Clock::now();
        for (int i = 0; i < kFloorTrips; ++i)
            RoundTrip(link);
        Clock::time_point f1 = Clock::now();
        target += kNotices;
        for (int i = 0; i < kNotices; ++i)
            server.PushNotice("券商公告：盤中系統維護，請留意委託回報 #" + std::to_string(i));
        bool done = win32ui::PumpMessagesUntil([&] {
            for (long s : g_seen)
                if (s < target)
                    return false;
            return true;
        }, 60000);
        Clock::time_point f2 = Clock::now();
        floorSeconds += std::chrono::duration<double>(f1 - f0).count() / kFloorTrips;
        subjectSeconds += std::chrono::duration<double>(f2 - f1).count();
        state.SetIterationTime(std::chrono::duration<double>(f2 - f1).count());
        if (!done)
            state.SkipWithError("not every listener saw every notice");
    }
    double iterations = static_cast<double>(state.iterations());
    if (iterations > 0 && floorSeconds > 0) {
        // Microseconds of one bare round trip, and one fan-out of 1,000
        // notices to 50 listeners measured in round trips: plain numbers.
        state.counters["round_trip_us"] = floorSeconds / iterations * 1e6;
        state.counters["per_round_trip"] = subjectSeconds / floorSeconds;
    }
    link.Close();
    VDMsgShutdown();
    for (HWND l : g_listeners)
        DestroyWindow(l);
    DestroyWindow(mgr);
    server.Stop();
}
BENCHMARK(BM_Fanout)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
