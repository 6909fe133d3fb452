// Start-up: process start to the first painted main frame of sorvikhld after
// the default user's login has completed (on its embedded simulated market,
// offscreen: --first-paint-logged-in), as a ratio to a bare Qt window that
// paints the same size, started the same way in the same run. Each program
// prints "first paint WxH" once Qt has painted its window (with all its
// children) and handed it to the window system, taken the same way in both;
// the time is taken from fork to that line, and the sizes must agree.
//
// The reference is a plain window filled black, made the size the main frame
// paints (taken from the untimed first start) on a screen as large as the
// terminal's (offscreen, 1920x1080). Beside it: the same window drawing one
// line of Chinese text (it loads the CJK fonts as the main frame does), and
// sorvikhld's first paint before the login (--first-paint). The
// programs are started in turn, round after round (11 rounds, or
// $SORVIK_BENCH_STARTS), so that the machine's load weighs on them alike.
// Counters (medians over the rounds): bare_ms, text_ms, sorvik_ms (after the
// login), prelogin_ms; ratio = the median of each round's sorvik / bare
// (ratio_min and ratio_max beside it), ratio_text against the text window,
// cpu_ratio the same for the main threads' processor time up to the line
// (steadier than the wall time on a loaded machine). Each round is printed to
// stderr.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A home and runtime folder of the run's own (a fresh home for each start
// would measure the first start's seeding every time; the first start is
// done once before timing). The runtime folder is in memory (/dev/shm) when
// there is one, as a desktop session's runtime folder is.
struct Folders {
    fs::path root;
    fs::path run;
    fs::path screen;   // the offscreen plug-in's screen of the reference windows
    Folders() {
        std::string tmpl = (fs::temp_directory_path() / "sorvik-bench-XXXXXX").string();
        root = mkdtemp(tmpl.data());
        fs::create_directories(root / "home");
        // The screen the terminal gives itself offscreen.
        screen = root / "screen.json";
        if (FILE* f = std::fopen(screen.c_str(), "w")) {
            std::fputs(R"({"screens":[{"name":"Desktop","x":0,"y":0,"width":1920,"height":1080,)"
                       R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})",
                       f);
            std::fclose(f);
        }
        std::string shm = "/dev/shm/sorvik-bench-run-XXXXXX";
        if (::access("/dev/shm", W_OK) == 0 && mkdtemp(shm.data())) {
            run = shm;
        } else {
            run = root / "run";
            fs::create_directories(run);
        }
        fs::permissions(run, fs::perms::owner_all);
    }
    ~Folders() {
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::remove_all(run, ec);
    }
};

// The main thread's time on a processor so far (ms), from the scheduler's
// statistics; -1 when they cannot be read.
double MainThreadCpuMs(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return -1;
    unsigned long long ns = 0;
    const bool ok = std::fscanf(f, "%llu", &ns) == 1;
    std::fclose(f);
    return ok ? static_cast<double>(ns) / 1e6 : -1;
}

struct Start {
    double ms = -1;   // wall time from fork to the "first paint" line
    double cpuMs = -1;  // the main thread's processor time by then
    int width = 0, height = 0;  // the size the line gives
};

// Starts the program on the Qt platform `platform` and waits for its "first
// paint" line; ms -1 on failure.
Start TimeToFirstPaint(const std::vector<std::string>& args, const Folders& folders,
                       const std::string& platform = "offscreen") {
    int fds[2];
    if (::pipe(fds) != 0) return Start{};
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        setenv("SORVIK_HOME", (folders.root / "home").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", folders.run.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string out;
    Start result;
    pollfd pfd{fds[0], POLLIN, 0};
    while (::poll(&pfd, 1, 60000) > 0) {
        char buf[256];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
        const size_t at = out.find("first paint");
        if (at != std::string::npos && out.find('\n', at) != std::string::npos) {
            result.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            result.cpuMs = MainThreadCpuMs(pid);
            std::sscanf(out.c_str() + at, "first paint %dx%d", &result.width, &result.height);
            break;
        }
    }
    ::close(fds[0]);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return result;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int Rounds() {
    const char* env = std::getenv("SORVIK_BENCH_STARTS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 11;
}

void BM_StartToFirstPaint(benchmark::State& state) {
    Folders folders;
    const std::string screen = "offscreen:configfile=" + folders.screen.string();
    const std::vector<std::string> sorvik = {SORVIKHLD_PATH, "--first-paint-logged-in"};
    const std::vector<std::string> prelogin = {SORVIKHLD_PATH, "--first-paint"};
    // The first start seeds the simulated user; not timed. It gives the
    // size the reference windows are made.
    const Start seed = TimeToFirstPaint(sorvik, folders);
    if (seed.ms < 0 || seed.width <= 0 || seed.height <= 0) {
        state.SkipWithError("sorvikhld did not paint its main frame after the login");
        return;
    }
    const std::string size = std::to_string(seed.width) + "x" + std::to_string(seed.height);
    const std::vector<std::string> bare = {BARE_WINDOW_PATH, "--size", size};
    const std::vector<std::string> text = {BARE_WINDOW_PATH, "--text", "--size", size};
    std::vector<double> bareMs, textMs, sorvikMs, preMs, ratio, ratioText, cpuRatio;
    for (auto _ : state) {
        const Start bs = TimeToFirstPaint(bare, folders, screen);
        const Start ts = TimeToFirstPaint(text, folders, screen);
        const Start ss = TimeToFirstPaint(sorvik, folders);
        const Start ps = TimeToFirstPaint(prelogin, folders);
        if (bs.ms < 0 || ts.ms < 0 || ss.ms < 0 || ps.ms < 0) {
            state.SkipWithError("a program did not paint");
            return;
        }
        if (bs.width != ss.width || bs.height != ss.height) {
            state.SkipWithError("the reference window did not paint the main frame's size");
            return;
        }
        bareMs.push_back(bs.ms);
        textMs.push_back(ts.ms);
        sorvikMs.push_back(ss.ms);
        preMs.push_back(ps.ms);
        ratio.push_back(ss.ms / bs.ms);
        ratioText.push_back(ss.ms / ts.ms);
        if (ss.cpuMs > 0 && bs.cpuMs > 0) cpuRatio.push_back(ss.cpuMs / bs.cpuMs);
        std::fprintf(stderr,
                     "round %zu: sorvikhld after the login %.1f ms (main thread on a processor %.1f ms, %dx%d), "
                     "before it %.1f ms; bare window %.1f ms (%.1f ms, %dx%d), text window %.1f ms; ratio %.2f\n",
                     ratio.size(), ss.ms, ss.cpuMs, ss.width, ss.height, ps.ms, bs.ms, bs.cpuMs, bs.width, bs.height,
                     ts.ms, ss.ms / bs.ms);
        state.SetIterationTime(ss.ms / 1000.0);
    }
    state.counters["bare_ms"] = Median(bareMs);
    state.counters["text_ms"] = Median(textMs);
    state.counters["sorvik_ms"] = Median(sorvikMs);
    state.counters["prelogin_ms"] = Median(preMs);
    state.counters["ratio"] = Median(ratio);
    state.counters["ratio_min"] = *std::min_element(ratio.begin(), ratio.end());
    state.counters["ratio_max"] = *std::max_element(ratio.begin(), ratio.end());
    state.counters["ratio_text"] = Median(ratioText);
    state.counters["cpu_ratio"] = Median(cpuRatio);
    std::fprintf(stderr,
                 "ratio to the bare window of the same size: min %.2f, median %.2f, max %.2f (%.2f to the text "
                 "window), main-thread processor time %.2f, over %zu rounds\n",
                 state.counters["ratio_min"].value, Median(ratio), state.counters["ratio_max"].value,
                 Median(ratioText), Median(cpuRatio), ratio.size());
}

BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Iterations(Rounds())->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
