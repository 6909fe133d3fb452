// Alert evaluation: 1,000 alerts over 100 listed stocks, handed a full burst of
// quote notifications (one record per stock that traded in a simulated minute).
#include "qvalert/alertmgr.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "sim/quotemarket.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Times CQvAlertMgr::OnVDSDataNotify on one fixed burst of quote records. The set-up runs the
// quote service on a manual clock, gathers up to 100 symbols, writes an alert file for them and
// has the manager load it. Moving the clock on by a minute then fills the burst through Capture,
// and the timed loop replays those copies, so each pass hands over the same records. The service
// is given the addresses of the local clock and burst, so both are withdrawn before the function
// returns.
constexpr int kDate = 20240605;

// records[i] and kinds[i] describe one notification, so both vectors must grow and be cleared
// together.
struct Captured {
    std::vector<std::vector<unsigned char>> records;
    std::vector<int> kinds;
};

void Capture(void* ctx, UINT, WPARAM kind, LPARAM handle) {
    auto* out = static_cast<Captured*>(ctx);
    void* rec = nullptr;
    int code = 0;
    if (!VDGetNotify(handle, &rec, &code, kind) || !rec) return;
    if (code != VDS_QUOTE && code != VDS_QUOTE_TICK && code != VDS_TICK) return;
    // A fixed 512 bytes are copied, whatever the kind, so the replay does not read the service's
    // buffer; rec must have that many readable bytes.
    out->records.emplace_back(static_cast<unsigned char*>(rec), static_cast<unsigned char*>(rec) + 512);
    out->kinds.push_back(code);
}

void BM_ThousandAlertsFullBurst(benchmark::State& state) {
    sim::ManualClock clock(sim::ExchangeMs(kDate, 10 * 3600));
    Captured burst;
    sim::SetQuoteExchange(1, kDate);
    VDSetClock(&clock);
    VDSetNotifyCallback(&Capture, &burst);
    VDInit(nullptr, "", "", "");
    VDInitData("", "bench", "TW");
    VDRTConnectInfo info;
    VDRTConnect(&info);

    std::vector<std::string> symbols;
    for (const char* group : {"TSE", "OTC"}) {
        void* recs = nullptr;
        int count = 0;
        if (!VDGetGroupSymbol(group, "", &recs, &count, 1)) continue;
        for (int i = 0; i < count && symbols.size() < 100; ++i)
            symbols.emplace_back(static_cast<const SymbolInfo*>(recs)[i].id);
        VDFree(recs);
    }

    // ten alerts a stock, none of them reached, so every one is evaluated each time
    char tmpl[] = "/tmp/qvalert-bench-XXXXXX";
    std::filesystem::path folder = mkdtemp(tmpl);
    {
        // The enclosing block closes the stream, which flushes the file before Init is given the
        // folder.
        std::ofstream xml(folder / "AlertList.xml");
        xml << "<AlertList>";
        for (const std::string& id : symbols) {
            xml << "<Symbol ID=\"" << id << "\">";
            // Codes 0 and 2 of kind 48 give 4 + 3 alerts, kind 49 one and kind 50 two: 10 a stock,
            // or 1,000 for 100 stocks.
            for (int k = 0; k < 4; ++k) xml << "<Alert Kind=\"48\" Code=\"0\" Value=\"" << 90000 + k << "\"/>";
            for (int k = 0; k < 3; ++k) xml << "<Alert Kind=\"48\" Code=\"2\" Value=\"" << 80000 + k << "\"/>";
            xml << "<Alert Kind=\"49\" Code=\"0\" Value=\"999999999\"/>";
            xml << "<Alert Kind=\"50\" Code=\"0\"/><Alert Kind=\"50\" Code=\"1\"/>";
            xml << "</Symbol>";
        }
        xml << "</AlertList>";
    }
    CQvAlertMgr mgr(true);
    mgr.Init(folder.string().c_str(), "bench", nullptr, "");
    int alerts = 0;
    {
        CAlertWLockGuard lock(mgr);
        for (const auto& [id, list] : mgr.AlertMap()) alerts += static_cast<int>(list.items.size());
    }
    // This first pump drains what is already due; clearing afterwards leaves only the following
    // minute's records in the burst.
    VDPump();
    burst.records.clear();
    burst.kinds.clear();
    clock.Advance(60 * 1000);
    VDPump();

    int64_t notes = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < burst.records.size(); ++i)
            benchmark::DoNotOptimize(mgr.OnVDSDataNotify(static_cast<WPARAM>(burst.kinds[i]),
                                                         reinterpret_cast<LPARAM>(burst.records[i].data())));
        notes += static_cast<int64_t>(burst.records.size());
    }
    state.SetItemsProcessed(notes);
    state.counters["alerts"] = alerts;
    state.counters["records_per_burst"] = static_cast<double>(burst.records.size());

    mgr.Fini();
    VDFini();
    VDSetNotifyCallback(nullptr, nullptr);
    VDSetClock(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_ThousandAlertsFullBurst)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
