// A stock order placed on the simulated broker over loopback, once as the
// program sends it (CDealMgr::SendOrder: checks, the proxy's request on its
// worker thread, the answer read back and handed to the asking window by
// message, the window's thread pumping meanwhile) and once by the host driver
// calling the service object directly on the calling thread. The first over
// the second is what the trade library and the proxy add to an order.
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"

#include "qvs/qvsapi.h"
#include "simbroker/broker.h"
#include "tshost.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

// One customer for each way, so that both start from an empty book and place
// the same number of orders (the broker's answer lists the day's orders).
const char* kService = "tshld";
const char* kHostLogin = "A123456789";
const char* kLibLogin = "B223456789";
const char* kPassword = "bench-Pw-5";
const char* kHostAccount = "9800021";
const char* kLibAccount = "9800022";
constexpr int kOrders = 300;

int g_answers = 0;
int g_loginCode = -1;

LRESULT CALLBACK OwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_VT_ORDER_RESULT) {
        if (reinterpret_cast<const VTOrderResult*>(lp)->code == 0)
            ++g_answers;
        else
            g_answers = -1000000;
        return 0;
    }
    if (msg == WM_VT_LOGIN_RESULT) {
        g_loginCode = reinterpret_cast<const VTLoginResult*>(lp)->code;
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

struct World {
    std::string home;
    std::unique_ptr<sim::SimBroker> broker;
    tshost::TSHost host;
    HWND owner = nullptr;

    World() {
        char tmpl[] = "/tmp/bench_qvtrade_XXXXXX";
        home = mkdtemp(tmpl);
        setenv("HOME", home.c_str(), 1);
        setenv("SORVIK_HOME", home.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        win32ui::EnsureTestApplication();
        sim::BrokerOptions bo;
        bo.dbPath = home + "/books.db";
        broker = std::make_unique<sim::SimBroker>(bo);
        std::string error;
        sim::BrokerStore* s = broker->Start(&error) ? &broker->Store() : nullptr;
        if (!s || !s->AddUser(kHostLogin, kPassword, "測試") || !s->AddUser(kLibLogin, kPassword, "測試") ||
            !s->AddAccount({kHostAccount, kHostLogin, "S", "測試"}) ||
            !s->AddAccount({kLibAccount, kLibLogin, "S", "測試"}) || !host.Load(TSHLD_LIBRARY_PATH, &error))
            Fail("set-up", error.c_str());
        host.Service()->Init(broker->SetupXml(1, 30).c_str());
        host.Service()->SetProductMask(1 | 2 | 4 | 8);
        QVS_TSINFO ts{};
        std::strcpy(ts.ID, kService);
        QVSAddTS(&ts);
        VTInit(nullptr, "", TSHLD_LIBRARY_DIR, nullptr);
        VTPInit(nullptr, "", 1);
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "DealBenchOwner";
        RegisterClass(&wc);
        owner = CreateWindowEx(0, "DealBenchOwner", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        CDealMgr* mgr = CDealMgr::Create();
        ITSConfig* config = mgr ? mgr->GetConfigObject(kService) : nullptr;
        if (!owner || !config)
            Fail("set-up", "no deal manager");
        config->SetInitData(broker->SetupXml(1, 30).c_str());
        config->SetProductMask(1 | 2 | 4 | 8);
        if (!mgr->Login(kService, kLibLogin, kPassword, owner) ||
            !win32ui::PumpMessagesUntil([] { return g_loginCode != -1; }, 30000) || g_loginCode != 0)
            Fail("login", "refused or no answer");
    }
    ~World() {
        CDealMgr::Destroy();
        DestroyWindow(owner);
        VTPFini();
        broker->Stop();
        std::filesystem::remove_all(home);
    }
    [[noreturn]] static void Fail(const char* what, const char* why) {
        std::fprintf(stderr, "%s failed: %s\n", what, why);
        std::exit(1);
    }
};

World& W() {
    static World w;
    return w;
}

// One order by the host driver; false when it is refused.
bool OrderByHost() {
    static RAZTextList account = tshost::MakeAccount(kHostLogin, kPassword);
    static unsigned counter = 0;
    ++counter;
    // The same order as the trade library's: one lot at 590 with a client
    // reference of its own.
    char cid[16];
    std::snprintf(cid, sizeof cid, "H%05u%06u", counter % 100000u, counter % 1000000u);
    RAZTextList item;
    for (const char* s : {kHostAccount, "0", "0", "1", "2330", "1", "L", "590", "", static_cast<const char*>(cid)})
        item.emplace_back(s);
    return W().host.Request(2, 1, &account, {item}).outcome == RAZ_OUTCOME_OK;
}

// One order through the trade library, the thread's message loop running
// (as the program's does) until the answer reaches the window.
bool OrderByDealMgr() {
    VTPrice price;
    VTPrice::FromText("590", &price);
    COrder o;   // a new order record each time: a record is sent once
    o.TSID = kService;
    o.Account = kLibAccount;
    o.ID = "2330";
    o.BS = VT_BS_BUY;
    o.Vol = 1000;
    o.Price = price;
    COrderArray list;
    list.Add(&o);
    const int before = g_answers;
    int sent = 0;
    if (!DealMgr()->SendOrder(list, AUTH_NEW, &sent, W().owner, nullptr, FALSE) || sent != 1)
        return false;
    MSG msg;
    while (g_answers == before && GetMessage(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return g_answers > before;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The two ways in turn, so that both meet the same size of the day's book
// (the broker's answer lists the day's orders, so every order costs a
// little more than the one before). Each iteration is one order each way;
// the counters give the mean milliseconds of each and their ratio.
void BM_OrderRoundTrip(benchmark::State& state) {
    W();
    double host = 0, lib = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const bool hostOk = OrderByHost();
        auto t1 = std::chrono::steady_clock::now();
        const bool libOk = OrderByDealMgr();
        auto t2 = std::chrono::steady_clock::now();
        if (!hostOk || !libOk) {
            state.SkipWithError("order refused or not answered");
            break;
        }
        host += Ms(t1 - t0);
        lib += Ms(t2 - t1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["host_ms"] = host / n;
    state.counters["lib_ms"] = lib / n;
    state.counters["ratio"] = lib / host;
}
BENCHMARK(BM_OrderRoundTrip)->UseRealTime()->Iterations(kOrders);

} // namespace

BENCHMARK_MAIN();
