// Speed of the option T-quote pane: the near TXO month of the simulated
// exchange (about a hundred strikes, every row in view), columns bid, ask,
// last, change, volume, implied volatility, delta and theta on both sides.
// One burst is a quote notification for every contract and for the index,
// as the quote service sends them, relayed through the stock manager, and
// the repaint of what they invalidated. The market moves a second between
// bursts (outside the measured time), so the cells really change.
//
// Burst: the calling thread's CPU time of one burst and its repaint; the
// target is under 16 ms. FullRepaint: the whole pane and both grids painted
// once; the burst should cost at most 1.5 times that.
#include "app/doc/panemodes.h"
#include "common/base/appwnd.h"
#include "app/framemgr/framemgr.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionpanewnd.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"
#include "../support/pane_scheme.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Seed and date are fixed, so each run asks the exchange for the same simulated market.
constexpr uint64_t kSeed = 20240605;
constexpr int kDate = 20240605;
constexpr int kWidth = 1600;
// Far taller than a usual pane, so that the whole month fits; the constructor checks that it does.
constexpr int kHeight = 2600;

// Callback for the quote service. VDGetNotify turns the handle into a record and its code, and the
// code takes the place of the kind on the way to the stock manager. Other messages, and handles
// that yield no record, are dropped.
void Relay(void*, UINT msg, WPARAM kind, LPARAM handle) {
    void* rec = nullptr;
    int code = 0;
    if (msg != WM_QUOTE_NOTIFY || !VDGetNotify(handle, &rec, &code, kind) || !rec) return;
    RelayToStockMgr(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(rec));
}

// CPU time of the calling thread, so waiting and the work of other threads do not count.
double ThreadNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// The constructor builds the whole chain from market to pane and returns at the first step that
// fails, leaving ok false and the reason in failure. The destructor therefore has to cope with a
// rig that is half built, and tests each pointer before using it.
struct Rig {
    // Ten in the morning, given as seconds of the day: 10 * 3600 = 36,000.
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    std::string folder;
    CFrameMgr* host = nullptr;
    CStockMgr* mgr = nullptr;
    CPaneFrame* frame = nullptr;
    // Owns the record, while the list below holds a bare pointer to it. The frame is given that
    // list, so both must last as long as the frame.
    std::unique_ptr<CPaneRecord> record;
    CPaneRecordList records;
    COptionPaneWnd* pane = nullptr;
    std::vector<std::vector<char>> burst;   // one record per contract and the index
    bool ok = false;
    const char* failure = "";

    Rig() {
        char pattern[] = "/tmp/sorvik-optionpane-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? made : "";
        // Set before the application starts, so that whatever reads the variable from then on
        // finds the temporary folder. The destructor removes that folder.
        setenv("SORVIK_HOME", folder.c_str(), 1);
        bench::StartPaneApplication();
        // This clock counts microseconds and the exchange's milliseconds, hence the factor of
        // 1000. The two must show the same time; Advance moves them together.
        win32::Clock::SetTestTime(clock.NowMs() * 1000);
        host = new CFrameMgr;
        host->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, kWidth + 20, kHeight + 20), nullptr, 0);
        // Exchange, clock and callback are in place before the service is started, so nothing it
        // sends while connecting can come too early for them.
        sim::SetQuoteExchange(kSeed, kDate);
        VDSetClock(&clock);
        VDSetNotifyCallback(&Relay, nullptr);
        VDRTConnectInfo info;
        if (!VDInit(nullptr, "", "", "") || !VDInitData("", "bench", "TW") || !VDRTConnect(&info)) {
            failure = "the simulated quote service did not start";
            return;
        }
        VDPump();
        mgr = new CStockMgr;
        g_pStockMgr = mgr;
        mgr->CreateNotifyWnd(host);
        mgr->SetUserDataFolder(folder.c_str());
        if (!mgr->Init()) {
            failure = "the stock manager did not start";
            return;
        }
        RegisterPaneModes();
        record = std::make_unique<CPaneRecord>();
        // The mode number must agree with the one given to AddModeData below.
        record->SetModeNo(6);
        auto* data = new COptionModeData;
        data->SetInit(1);
        data->SetSymbolID("TXO");
        data->SetCycleMode(0);
        CUIntArray titles;
        for (UINT id : {49u, 50u, 48u, 78u, 52u, 141u, 137u, 139u}) titles.Add(id);
        data->SetTitleID(titles);
        data->SetFontSize(12);
        data->Normalize();
        record->AddModeData(data, 6);
        records.push_back(record.get());
        frame = new CPaneFrame;
        if (!frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, kWidth, kHeight),
                             host, 1, &records)) {
            failure = "the pane frame was not created";
            return;
        }
        // Null both when the frame has no first pane and when that pane is of another type.
        pane = dynamic_cast<COptionPaneWnd*>(frame->GetPaneWnd(0));
        if (!pane) {
            failure = "no option pane in the frame";
            return;
        }
        if (!pane->IsReady()) pane->InitialUpdate();
        pane->SetSubscribed(TRUE);
        host->ShowWindow(SW_SHOW);
        pane->MoveWindow(0, 0, kWidth, kHeight, TRUE);
        pane->ShowWindow(SW_SHOW);
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(kWidth, kHeight));
        // Lets five simulated seconds of quotes arrive before the rows are read. Advance ends in
        // Paint, which uses the pane, so it cannot be called before pane is set.
        Advance(5);
        const COptionRowSet* rows = pane->GetRowSet();
        // A row out of view would cost no painting and make the burst look cheaper than it is, so
        // the rig refuses to run with fewer than 100 rows or with some hidden.
        if (!rows || pane->GetVisibleRowCount() < rows->GetRowCount() || rows->GetRowCount() < 100) {
            failure = "the month's rows are not all in view";
            return;
        }
        // A record is 512 zero bytes with the symbol at its start. At most 19 characters are
        // copied, so a zero always ends the id. No price is filled in.
        auto add = [&](const char* id) {
            std::vector<char> rec(512, 0);
            std::strncpy(rec.data(), id, 19);
            burst.push_back(std::move(rec));
        };
        // Up to two contracts a row, call and put, with placeholders left out. A full month of 100
        // rows gives 200 notices, and the index makes 201.
        for (int r = 0; r < rows->GetRowCount(); ++r)
            for (BOOL call : {TRUE, FALSE})
                if (COptContract* c = pane->GetContract(r, call); c && !c->IsPlaceholder()) add(c->szSymbolID);
        add(pane->GetSpotID().GetString());
        ok = true;
    }

    // Takes things down from the user to the used: the frame with its pane, the manager, the host
    // window, then the quote service.
    ~Rig() {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        if (mgr) {
            // Cleared before Fini, so nothing can reach the manager through the global while it is
            // closing.
            g_pStockMgr = nullptr;
            mgr->Fini();
            delete mgr;
        }
        if (host && host->GetSafeHwnd()) host->DestroyWindow();
        win32ui::PumpPendingMessages();
        VDFini();
        // The service was given a pointer to the clock member, which ends with this object, so it
        // must let go of it here.
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
        win32::Clock::ClearTestTime();
        // With an error code, remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

    // Moves in steps of one second, 1000 ms on one clock and 1,000,000 us on the other, and pumps
    // the service after each, so the quotes of every second are delivered in turn.
    void Advance(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            clock.Advance(1000);
            win32::Clock::Advance(1000000);
            VDPump();
        }
        Paint();
    }

    // Messages go first because handling them may invalidate more; UpdateWindow then paints at
    // once what is pending in the pane and in both grids.
    void Paint() {
        win32ui::PumpPendingMessages();
        pane->UpdateWindow();
        pane->GetGrid(TRUE).UpdateWindow();
        pane->GetGrid(FALSE).UpdateWindow();
    }

    // Sends the prepared records straight to the stock manager, without passing through the
    // service or Relay.
    void Burst() {
        for (const auto& rec : burst)
            RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_QUOTE, reinterpret_cast<LPARAM>(rec.data()));
        Paint();
    }

    void FullRepaint() {
        pane->Invalidate(FALSE);
        pane->GetGrid(TRUE).Invalidate(FALSE);
        pane->GetGrid(FALSE).Invalidate(FALSE);
        Paint();
    }
};

// Built by whichever benchmark runs first and shared with the other. A rig that failed is not
// tried again; both then skip with its message.
Rig& TheRig() {
    static Rig rig;
    return rig;
}

void BM_Burst(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.ok) {
        state.SkipWithError(rig.failure);
        return;
    }
    double total = 0;
    for (auto _ : state) {
        // The market's move and the paint it causes stay outside the measurement, so the burst
        // finds new values but no paint left over.
        state.PauseTiming();
        rig.Advance(1);
        state.ResumeTiming();
        const double start = ThreadNanos();
        rig.Burst();
        const double took = ThreadNanos() - start;
        total += took;
        // Manual time is given in seconds, hence the division of nanoseconds by 1e9.
        state.SetIterationTime(took / 1e9);
    }
    state.counters["notices"] = static_cast<double>(rig.burst.size());
    state.counters["rows"] = rig.pane->GetVisibleRowCount();
    // Nanoseconds to milliseconds, per pass: a total of 240e6 over 20 passes gives 12.
    state.counters["ms"] = total / 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Burst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The market stands still here, so every pass paints the same content.
void BM_FullRepaint(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.ok) {
        state.SkipWithError(rig.failure);
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const double start = ThreadNanos();
        rig.FullRepaint();
        const double took = ThreadNanos() - start;
        total += took;
        state.SetIterationTime(took / 1e9);
    }
    state.counters["ms"] = total / 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullRepaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
