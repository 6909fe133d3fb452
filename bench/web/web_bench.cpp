// The page host interface: a synchronous host-slot call made by a page's
// script (window.external.GetSharedValue with an out text), measured inside
// the page over a batch of calls, next to an empty script evaluation run from
// the host (ExecScript("0"): the host asks, the page answers) in the same run.
// x_empty_eval is the ratio of the two. The page comes from a loopback
// server on a trusted host (shown HTML text has no host interface).
#include "httpd/http_server.h"
#include "web/qvhtmlctrl.h"
#include "web/websettings.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

class BenchHost : public CHtmlExternal {
public:
    void GetSharedValue(int index, CString& out) override { out = index == 1 ? "台積電" : ""; }
};

struct Fixture {
    sim::HttpServer server;
    CWnd parent;
    CQVHtmlCtrl ctrl;
    BenchHost host;
    bool ready = false;
    Fixture() {
        win32ui::EnsureTestApplication();
        server.Handle("/bench.html", [](const sim::HttpRequest&) {
            return sim::HttpResponse::Text(200, "<html><body>bench</body></html>", "text/html; charset=utf-8");
        });
        if (!server.Start()) return;
        web::SetTrustedHosts({"127.0.0.1:" + std::to_string(server.Port())});
        parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0);
        ctrl.Create(CRect(0, 0, 400, 300), &parent, 1);
        ctrl.SetHtmlExternal(&host);
        ready = ctrl.Navigate((server.BaseUrl() + "/bench.html").c_str()) && ctrl.WaitForDocComplete(15000) == 0;
    }
};

Fixture& Get() {
    static Fixture* f = new Fixture;  // lives until the process ends, as the engine does
    return *f;
}

double EmptyEvalMicros(CQVHtmlCtrl& ctrl, int n) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) ctrl.ExecScript("0");
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / n;
}

void BM_EmptyScriptEval(benchmark::State& state) {
    Fixture& f = Get();
    if (!f.ready) return state.SkipWithError("the bench page did not load");
    for (auto _ : state) {
        CString out;
        f.ctrl.ExecScript("0", &out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_EmptyScriptEval)->Unit(benchmark::kMicrosecond);

// One iteration = one host-slot call; the time is taken by the page around a
// batch of 50 calls (manual time), so the host's script evaluation is not in
// it. Twenty batches: manual time counts only the calls, so a minimum time
// would run far more evaluations than it measures.
void BM_HostSlotCall(benchmark::State& state) {
    Fixture& f = Get();
    if (!f.ready) return state.SkipWithError("the bench page did not load");
    const int batch = 50;
    const double empty = EmptyEvalMicros(f.ctrl, 50);
    double total = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        CString ms;
        if (!f.ctrl.ExecScript("(function(){var o={},t=performance.now();for(var i=0;i<50;i++)"
                               "window.external.GetSharedValue(1,o);if(o.value!=='台積電')throw new Error('bad');"
                               "return performance.now()-t;})()",
                               &ms))
            return state.SkipWithError(static_cast<LPCSTR>(f.ctrl.GetLastScriptError()));
        const double perCallSeconds = std::atof(ms) / 1000.0 / batch;
        state.SetIterationTime(perCallSeconds);
        total += perCallSeconds;
        ++calls;
    }
    if (calls > 0) {
        state.counters["x_empty_eval"] = (total / calls * 1e6) / empty;
        state.counters["empty_eval_us"] = empty;
    }
}
BENCHMARK(BM_HostSlotCall)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
