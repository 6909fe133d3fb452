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

const char* kLogin = "A123456789";
const char* kPassword = "bench-Pw-5";
const char* kAccount = "9800021";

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
        if (!broker->Start(&error) || !broker->Store().AddUser(kLogin, kPassword, "測試") ||
            !broker->Store().AddAccount({kAccount, kLogin, "S", "測試"}) || !host.Load(TSHLD_LIBRARY_PATH, &error)) {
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
        obj->SetLoginInfo(kLogin, kPassword);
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

const RAZTextList kItem{kAccount, "0", "0", "1", "2330", "1", "L", "590", "", ""};

void BM_OrderByHost(benchmark::State& state) {
    RAZTextList account = tshost::MakeAccount(kLogin, kPassword);
    for (auto _ : state) {
        tshost::CallResult r = W().host.Request(2, 1, &account, {kItem});
        if (r.outcome != RAZ_OUTCOME_OK)
            state.SkipWithError("order refused");
    }
}
BENCHMARK(BM_OrderByHost)->UseRealTime()->MinTime(2.0);

void BM_OrderThroughProxy(benchmark::State& state) {
    VTPRows rows;
    std::vector<std::string> row;
    for (const CString& s : kItem)
        row.emplace_back(s.str());
    rows = {row};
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
BENCHMARK(BM_OrderThroughProxy)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
