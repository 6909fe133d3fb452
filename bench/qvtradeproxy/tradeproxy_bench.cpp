// A stock order placed on the simulated broker over loopback: through the
// proxy (request object, worker thread, completion event, result) and by the
// host driver calling the service object directly. The proxy's figure over
// the direct one is its cost per order.
#include "qvtradeproxy/tradeproxy.h"

#include "qvs/qvsapi.h"
#include "simbroker/broker.h"
#include "tshost.h"
#include "win32/sync.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

// One customer for each way, so that both start from an empty book and place
// the same number of orders (the broker's answer lists the day's orders).
const char* kHostLogin = "A123456789";
const char* kProxyLogin = "B223456789";
const char* kPassword = "bench-Pw-5";
const char* kHostAccount = "9800021";
const char* kProxyAccount = "9800022";
constexpr int kOrders = 300;

struct World {
    std::string home;
    std::unique_ptr<sim::SimBroker> broker;
    tshost::TSHost host;
    ITSObject* obj = nullptr;

    World() {
        char tmpl[] = "/tmp/bench_qvtradeproxy_XXXXXX";
        home = mkdtemp(tmpl);
        setenv("HOME", home.c_str(), 1);
        sim::BrokerOptions bo;
        bo.dbPath = home + "/books.db";
        broker = std::make_unique<sim::SimBroker>(bo);
        std::string error;
        sim::BrokerStore* s = broker->Start(&error) ? &broker->Store() : nullptr;
        if (!s || !s->AddUser(kHostLogin, kPassword, "測試") || !s->AddUser(kProxyLogin, kPassword, "測試") ||
            !s->AddAccount({kHostAccount, kHostLogin, "S", "測試"}) ||
            !s->AddAccount({kProxyAccount, kProxyLogin, "S", "測試"}) || !host.Load(TSHLD_LIBRARY_PATH, &error)) {
            std::fprintf(stderr, "set-up failed: %s\n", error.c_str());
            std::exit(1);
        }
        host.Service()->Init(broker->SetupXml(1, 30).c_str());
        host.Service()->SetProductMask(1 | 2 | 4 | 8);
        QVS_TSINFO ts{};
        std::strcpy(ts.ID, "tshld");
        QVSAddTS(&ts);
        VTInit(nullptr, "", TSHLD_LIBRARY_DIR, nullptr);
        if (!VTPGetTSObject("tshld", &obj, nullptr)) {
            std::fprintf(stderr, "no service object: %s\n", VTPGetLastLoadError());
            std::exit(1);
        }
        obj->SetLoginInfo(kProxyLogin, kPassword);
    }
    ~World() {
        obj->Release();
        VTPFini();
        broker->Stop();
        std::filesystem::remove_all(home);
    }
};

World& W() {
    static World w;
    return w;
}

std::vector<std::string> Item(const char* account) { return {account, "0", "0", "1", "2330", "1", "L", "590", "", ""}; }

void BM_OrderByHost(benchmark::State& state) {
    RAZTextList account = tshost::MakeAccount(kHostLogin, kPassword);
    RAZTextList item;
    for (const std::string& s : Item(kHostAccount))
        item.emplace_back(s.c_str());
    for (auto _ : state) {
        tshost::CallResult r = W().host.Request(2, 1, &account, {item});
        if (r.outcome != RAZ_OUTCOME_OK)
            state.SkipWithError("order refused");
    }
}
BENCHMARK(BM_OrderByHost)->UseRealTime()->Iterations(kOrders);

void BM_OrderThroughProxy(benchmark::State& state) {
    VTPRows rows{Item(kProxyAccount)};
    HANDLE done = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    for (auto _ : state) {
        ITSRequest* req = nullptr;
        VTPRequest_Service(W().obj, &req, 2, 1, rows);
        VTP_NOTIFYPARAM tracker{nullptr, 0, reinterpret_cast<LPARAM>(done)};
        req->Call(&tracker);
        WaitForSingleObject(done, INFINITE);
        ITSResult* result = nullptr;
        if (!req->GetResult(&result) || result->GetResultCode() != 0)
            state.SkipWithError("order refused");
        if (result)
            result->Release();
        req->Release();
    }
    CloseHandle(done);
}
BENCHMARK(BM_OrderThroughProxy)->UseRealTime()->Iterations(kOrders);

} // namespace

BENCHMARK_MAIN();
