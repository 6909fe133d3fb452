// Speed of the quote-list pane under the open's burst: a list of 200 listed
// stocks of the simulated exchange, 50 rows in view and 20 columns, takes one
// quote notification per symbol from the simulated market at the open,
// relayed through the stock manager as in the program, and its grid repaints
// the cells that changed. Two captured seconds are replayed in turn, so every
// burst really changes the cells it touches.
//
// The time of one burst (relay, rows matched, cells refreshed and the changed
// ones repainted) is the calling thread's CPU time; the target is under 2 ms.
// Counters: notifications per burst, rows in view, subscribed rows.
#include "app/startup/appwnd.h"
#include "app/framemgr/framemgr.h"
#include "common/colorset.h"
#include "common/stockmgr.h"
#include "pages/paneframe.h"
#include "pages/panerecord.h"
#include "panes/quotelist/quotegridwnd.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "panes/quotelist/quotepanewnd.h"
#include "qvstock/qvstock.h"
#include "qvtitle/qvtitle.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kSeed = 20240605;
constexpr int kDate = 20240605;
constexpr int kListSize = 200;
constexpr int kRowsInView = 50;
constexpr int kWidth = 1480;
constexpr const char* kColumns = "1,2,48,78,79,52,49,50,8,9,6,7,10,11,51,77,13,14,15,82";

CColorSet* g_scheme = nullptr;
int SchemeOfWindow(CWnd*, CColorSet** out) {
    *out = g_scheme;
    return g_scheme ? 1 : 0;
}

using Burst = std::vector<std::pair<int, std::vector<unsigned char>>>;
using BySymbol = std::map<std::string, std::pair<int, std::vector<unsigned char>>>;

// Listed stocks of the simulated exchange, in group order, each once.
std::vector<std::string> ListedStocks(size_t wanted) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    void* groups = nullptr;
    int groupCount = 0;
    if (!VDFindSymbolGroup(1, "", nullptr, &groups, &groupCount)) return out;
    for (int g = 0; g < groupCount && out.size() < wanted; ++g) {
        const char* group = static_cast<const char*>(groups) + 72 * g;
        char id[18] = {};
        std::memcpy(id, group + 2, 17);
        void* recs = nullptr;
        int n = 0;
        if (!VDGetGroupSymbol(id, "", &recs, &n, 1)) continue;
        const auto* infos = static_cast<const SymbolInfo*>(recs);
        for (int i = 0; i < n && out.size() < wanted; ++i) {
            char sid[21] = {};
            std::memcpy(sid, infos[i].id, 20);
            std::string s(sid);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            if (!s.empty() && seen.insert(s).second) out.push_back(s);
        }
        VDFree(recs);
    }
    VDFree(groups);
    return out;
}

struct Rig {
    sim::ManualClock clock{sim::ExchangeMs(kDate, 9 * 3600)};
    std::string folder;
    CFrameMgr* host = nullptr;
    CStockMgr* mgr = nullptr;
    CPaneFrame* frame = nullptr;
    std::unique_ptr<CPaneRecord> record;
    CPaneRecordList records;
    CQuotePaneWnd* pane = nullptr;
    BySymbol* collecting = nullptr;
    Burst bursts[2];
    int subscribed = 0;
    bool ok = false;
    std::string failure;

    static void Collect(void* ctx, UINT msg, WPARAM kind, LPARAM handle) {
        auto* self = static_cast<Rig*>(ctx);
        void* rec = nullptr;
        int code = 0;
        if (msg != WM_QUOTE_NOTIFY || !VDGetNotify(handle, &rec, &code, kind) || !rec) return;
        if (self->collecting && (code == 3 || code == 4 || code == 5)) {
            // The symbol's latest record stands for it in the burst.
            const auto* bytes = static_cast<const unsigned char*>(rec);
            const std::string id(static_cast<const char*>(rec), strnlen(static_cast<const char*>(rec), 19));
            (*self->collecting)[id] = {code, std::vector<unsigned char>(bytes, bytes + 512)};
        }
        RelayToStockMgr(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(rec));
    }

    // Seconds of trading until every subscribed symbol has a record (at
    // most a minute): one notification per symbol, as when quotes arrive
    // for the whole list at once.
    void Gather(Burst* into) {
        BySymbol latest;
        collecting = &latest;
        for (int s = 0; s < 60 && static_cast<int>(latest.size()) < subscribed; ++s) {
            clock.Advance(1000);
            win32::Clock::Advance(1000000);
            VDPump();
        }
        collecting = nullptr;
        for (auto& [id, record] : latest)
            if (pane->LookupSubscribed(id.c_str()) >= 0) into->push_back(std::move(record));
    }

    Rig() {
        char pattern[] = "/tmp/sorvik-quotepane-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? made : "";
        setenv("SORVIK_HOME", folder.c_str(), 1);
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        CColorSet::LoadPresets(141);
        g_scheme = new CColorSet;
        g_scheme->SelectPreset(0);
        CAppWndHooks hooks = GetAppWndHooks();
        hooks.colorSetOfWindow = &SchemeOfWindow;
        SetAppWndHooks(hooks);
        win32::Clock::SetTestTime(clock.NowMs() * 1000);

        host = new CFrameMgr;
        host->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, kWidth + 20, 3000), nullptr, 0);
        VDSetSimulation(kSeed, kDate);
        VDSetClock(&clock);
        VDSetNotifyCallback(&Rig::Collect, this);
        VDRTConnectInfo info;
        if (!VDInit(nullptr, "", "", "") || !VDInitData("", "bench", "TW") || !VDRTConnect(&info)) {
            failure = "the simulated quote service did not start";
            return;
        }
        VDPump();

        const std::vector<std::string> ids = ListedStocks(kListSize);
        if (ids.size() != static_cast<size_t>(kListSize)) {
            failure = "the simulated exchange lists fewer than " + std::to_string(kListSize) + " stocks";
            return;
        }
        std::string all;
        for (size_t i = 0; i < ids.size(); ++i) all += (i ? "," : "") + ids[i];
        std::ofstream(std::filesystem::path(folder) / "SymbolList.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SymbolList Version=\"1\" Default=\"1\">"
            << "<List Type=\"1\" ID=\"Q200\" Name=\"Two hundred\">" << all << "</List></SymbolList>";

        mgr = new CStockMgr;
        g_pStockMgr = mgr;
        mgr->CreateNotifyWnd(host);
        mgr->SetUserDataFolder(folder.c_str());
        if (!mgr->Init() || !mgr->GetTitleMgr() || !mgr->GetTitleMgr()->AddNewTitle("UB", "Bench", 5, kColumns)) {
            failure = "the stock manager did not start";
            return;
        }

        record = std::make_unique<CPaneRecord>();
        record->SetModeNo(4);
        auto* data = new CQuoteModeData;
        data->SetInit(1);
        CListID list(LISTTYPE_USER, "Q200");
        list.SetNameAndList(mgr->GetSymbolListMgr());
        data->SetListID(list);
        data->SetTitleListID("UB");
        data->SetRow(1);
        data->SetColumn(1);
        data->SetShowSubTitle(0);
        data->SetFontSize(14);
        data->Normalize();
        record->AddModeData(data, 4);
        records.push_back(record.get());
        frame = new CPaneFrame;
        if (!frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, kWidth, 600), host, 1,
                             &records)) {
            failure = "the pane frame was not created";
            return;
        }
        pane = dynamic_cast<CQuotePaneWnd*>(frame->GetPaneWnd(0));
        if (!pane) {
            failure = "no quote-list pane in the frame";
            return;
        }
        if (!pane->IsReady()) pane->InitialUpdate();
        pane->SetSubscribed(TRUE);
        pane->ShowWindow(SW_SHOW);
        for (int height = 600; height < 4000 && pane->GetRowsPerScreen() < kRowsInView; height += 4) {
            frame->MoveWindow(0, 0, kWidth, height, FALSE);
            pane->MoveWindow(0, 0, kWidth, height, TRUE);
            pane->SendMessage(WM_SIZE, 0, MAKELPARAM(kWidth, height));
            win32ui::PumpPendingMessages();
        }
        win32ui::PumpPendingMessages();
        for (const std::string& id : ids)
            if (pane->LookupSubscribed(id.c_str()) >= 0) ++subscribed;

        // Two bursts from the open, captured for replay; then settle.
        Gather(&bursts[0]);
        Gather(&bursts[1]);
        win32ui::PumpPendingMessages();
        if (bursts[0].empty() || bursts[1].empty()) {
            failure = "the open brought no quote notifications";
            return;
        }
        ok = pane->GetRowsPerScreen() >= kRowsInView;
        if (!ok) failure = "the pane shows fewer than " + std::to_string(kRowsInView) + " rows";
    }

    ~Rig() {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        if (mgr) {
            g_pStockMgr = nullptr;
            mgr->Fini();
            delete mgr;
        }
        if (host && host->GetSafeHwnd()) host->DestroyWindow();
        win32ui::PumpPendingMessages();
        VDFini();
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
        win32::Clock::ClearTestTime();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

    // One burst through the stock manager, then the grid's repaint of what it
    // invalidated.
    void Replay(const Burst& burst) {
        for (const auto& [code, bytes] : burst)
            RelayToStockMgr(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
        if (CQuoteGridWnd* grid = pane->GetGrid(0)) grid->UpdateWindow();
    }
};

double ThreadNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

void BM_QuoteListBurstAtTheOpen(benchmark::State& state) {
    static Rig* rig = new Rig;
    if (!rig->ok) {
        state.SkipWithError(rig->failure.c_str());
        return;
    }
    double nanos = 0;
    long long rounds = 0;
    for (auto _ : state) {
        const double t0 = ThreadNanos();
        rig->Replay(rig->bursts[rounds & 1]);
        nanos += ThreadNanos() - t0;
        ++rounds;
    }
    state.counters["notifications"] = static_cast<double>(rig->bursts[0].size());
    state.counters["rows_in_view"] = rig->pane->GetRowsPerScreen();
    state.counters["subscribed"] = rig->subscribed;
    state.counters["cpu_ms"] = rounds ? nanos / static_cast<double>(rounds) / 1e6 : 0;
}
BENCHMARK(BM_QuoteListBurstAtTheOpen)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
