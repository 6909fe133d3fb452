// Speed of a login on loopback against the simulated session server, as a
// ratio to a bare loopback round trip measured in the same run:
//   BareRoundTrip     one small frame to an echo thread and back
//   LoginProtocol     connect, login request, answer with the session data, logout
//   LoginLibrary      QVSLogin until message 1134 reaches the window, then QVSLogout
// Password hashing rounds: 1000 (the cost of the hash is the server's choice,
// 100000 by default; LoginProtocol/100000 shows it).
#include "qvs/netio.h"
#include "qvs/qvsapi.h"
#include "simsession/server.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Measures logins against a simulated session server in wall-clock microseconds and prints each as
// a multiple of a bare loopback round trip. Each benchmark sums the steady_clock time of its own
// iterations and passes the total to Record, which keeps the mean in this map under a name. Once
// all benchmarks have run, main divides the other means by the one named "bare". The ratios
// therefore need the bare benchmark to have run in the same process.
std::map<std::string, double> g_meanUs;

std::string TempFolder() {
    char pattern[] = "/tmp/bench-qvs-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "/tmp";
}

// Serves a single connection on its own thread, sending each message back until a read does not
// return Ok. The port is left at zero for bind, so the system picks a free one and getsockname
// reads it back for the client.
struct Echo {
    int listenFd = -1;
    int port = 0;
    std::thread thread;
    Echo() {
        listenFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listenFd, 4);
        socklen_t len = sizeof a;
        getsockname(listenFd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        thread = std::thread([this] {
            int c = accept(listenFd, nullptr, nullptr);
            qvs::wire::Message m;
            while (c >= 0 && qvs::net::ReadMessage(c, -1, &m, nullptr) == qvs::net::ReadResult::Ok)
                qvs::net::SendMessage(c, m);
            if (c >= 0)
                close(c);
        });
    }
    ~Echo() {
        // Shutting down the listening socket releases a thread still blocked in accept, which then
        // gets -1 and skips the loop. The descriptor is closed only after the join, when the
        // thread no longer uses it.
        shutdown(listenFd, SHUT_RDWR);
        thread.join();
        close(listenFd);
    }
};

// Stores the mean time of one iteration: 50 iterations totalling 2000 us give 40. The benchmark
// library may call a benchmark function several times while it settles the iteration count; each
// call overwrites the entry, so the last one stands.
void Record(benchmark::State& state, const std::string& name, double totalUs) {
    double mean = totalUs / static_cast<double>(state.iterations());
    g_meanUs[name] = mean;
    state.counters["us"] = mean;
}

void BM_BareRoundTrip(benchmark::State& state) {
    Echo echo;
    std::string error;
    int fd = qvs::net::Connect("127.0.0.1", echo.port, 2000, &error);
    qvs::wire::Message ping(qvs::wire::Type::Ping, 1), back;
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        qvs::net::SendMessage(fd, ping);
        qvs::net::ReadMessage(fd, 2000, &back, &error);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    Record(state, "bare", total);
    // This must come before echo is destroyed: the echo thread leaves its loop when the connection
    // ends, and the destructor waits for that thread.
    qvs::net::Close(fd);
}
BENCHMARK(BM_BareRoundTrip);

// A started server with one user, eight rights, a server group and a login item, its database in a
// temporary folder of its own. dir is declared first because the constructor builds the database
// path from it.
struct ServerFixture {
    std::string dir = TempFolder();
    std::unique_ptr<simsession::Server> server;
    explicit ServerFixture(int iterations) {
        simsession::Options o;
        o.dbPath = dir + "/session.db";
        o.iterations = iterations;
        server = std::make_unique<simsession::Server>(o);
        server->Start(nullptr);
        auto& s = server->GetStore();
        s.AddUser("alice", "bench-pw", "Alice");
        for (int i = 0; i < 8; ++i)
            s.AddRight("alice", {i % 3, std::to_string(i), "20240101", "20991231", true, "", "Exchange", ""});
        s.AddServerGroup({"G1", "North", "h", "db", "rt", "pull", 7000, true});
        s.SetLoginItem("alice", 0, "", "1,2,3,4");
    }
    ~ServerFixture() {
        // The server goes before the folder that holds its database.
        server.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_LoginProtocol(benchmark::State& state) {
    ServerFixture f(static_cast<int>(state.range(0)));
    double total = 0;
    std::string error;
    // Connecting and closing are inside the timed part, so each iteration pays for a new TCP
    // connection as well as two requests and their answers. The fixture is built outside it.
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        int fd = qvs::net::Connect("127.0.0.1", f.server->Port(), 2000, &error);
        qvs::wire::Message req(qvs::wire::Type::Login, 1), answer;
        req.Add("user", "alice");
        req.Add("password", "bench-pw");
        qvs::net::SendMessage(fd, req);
        qvs::net::ReadMessage(fd, 5000, &answer, &error);
        qvs::wire::Message out(qvs::wire::Type::Logout, 2);
        qvs::net::SendMessage(fd, out);
        qvs::net::ReadMessage(fd, 5000, &answer, &error);
        qvs::net::Close(fd);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    Record(state, "protocol/" + std::to_string(state.range(0)), total);
}
BENCHMARK(BM_LoginProtocol)->Arg(1000)->Arg(100000);

// Set by the window procedure and polled by the pump in BM_LoginLibrary. It records only that the
// login notification arrived; lp is not examined.
bool g_gotLogin = false;
LRESULT CALLBACK BenchProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QVS_NOTIFY && wp == QVS_NOTIFY_LOGIN)
        g_gotLogin = true;
    return DefWindowProc(h, msg, wp, lp);
}

void BM_LoginLibrary(benchmark::State& state) {
    win32ui::EnsureTestApplication();
    ServerFixture f(1000);
    WNDCLASS wc{};
    wc.lpfnWndProc = BenchProc;
    wc.lpszClassName = "QvsBench";
    RegisterClass(&wc);
    HWND wnd = CreateWindowEx(0, "QvsBench", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    QVSInit(nullptr, "", "");
    QVSSetNotify(wnd);
    std::string host = f.server->Address();
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // Cleared before the login is started; a flag left from the previous iteration would end
        // the wait at once.
        g_gotLogin = false;
        QVSLogin(wnd, "alice", "bench-pw", host.c_str(), "qvssvr", "", "");
        win32ui::PumpMessagesUntil([] { return g_gotLogin; }, 5000);
        QVSLogout(wnd);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    Record(state, "library", total);
    // The library is shut down while its notification window still exists.
    QVSFini();
    DestroyWindow(wnd);
}
BENCHMARK(BM_LoginLibrary);

} // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a platform the caller has already chosen, while the 1 for
    // SORVIK_HOME replaces any existing value with the temporary folder. Both are set before any
    // benchmark runs.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string home = TempFolder();
    setenv("SORVIK_HOME", home.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // If "bare" was filtered out on the command line, the lookup inserts 0 and nothing is printed,
    // which also avoids dividing by zero. With a bare mean of 40 us, a login of 2000 us prints as
    // 50.0 x.
    if (double bare = g_meanUs["bare"]; bare > 0)
        for (const auto& [name, us] : g_meanUs)
            if (name != "bare")
                std::printf("login %-18s %10.1f us = %8.1f x bare loopback round trip (%.1f us)\n", name.c_str(), us,
                            us / bare, bare);
    std::filesystem::remove_all(home);
    return 0;
}
