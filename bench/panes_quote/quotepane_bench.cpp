// Speed of the quote-list pane, on a simulated market of 10,000 listed
// stocks more than the usual one (made by the market's own rules).
//
// The open's burst: a list of 200 stocks of the usual market, 50 rows in view
// and 20 columns, takes one quote notification per symbol from the simulated
// market at the open, relayed through the stock manager as in the program,
// and its grid repaints the cells that changed. Two captured seconds are
// replayed in turn, so every burst really changes the cells it touches. The
// time of one burst (relay, rows matched, cells refreshed and the changed
// ones repainted) is the calling thread's CPU time; the target is under 2 ms.
// Counters: notifications per burst, rows in view, subscribed rows.
//
// The list's size: the same pane shows a list of 10,000 stocks and one of
// 400 (the first 400 of the large one) in turn. For each it measures the
// fill (the list loaded, rows made, the window around the view subscribed),
// the first paint after it, a page down or up with its paint, and one quote
// on a row in view and on a row of the next screen (subscribed, not in view)
// with the grid's repaint. The rows in view are the same in both lists, so
// the ratio large / small shows what the list's length costs: near 1 for the
// paint, the scroll and the quotes (target under 1.3); the fill makes a row
// for every symbol and grows with the list.
#include "common/base/appwnd.h"
#include "app/doc/panemodes.h"
#include "app/framemgr/framemgr.h"
#include "common/paint/colorset.h"
#include "dizi/flatscrollbar.h"
#include "common/stock/stockmgr.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "panes/quotelist/quotegridwnd.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "panes/quotelist/quotepanewnd.h"
#include "qvstock/qvstock.h"
#include "qvtitle/qvtitle.h"
#include "quote/market.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"
#include "../support/pane_scheme.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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
// Listed stocks beyond the usual market, and the two list sizes compared.
constexpr int kExtraStocks = 10000;
constexpr int kSmallList = 400;
constexpr int kLargeList = 10000;
// Rows of the quotes: one in view, one on the next screen (subscribed).
constexpr int kShownRow = 10;
constexpr int kHiddenRow = 80;
// Cost follows the rows in view: the large list within this factor of the small.
constexpr double kRatioTarget = 1.3;
constexpr int kRowsInView = 50;
constexpr int kWidth = 1480;
constexpr const char* kColumns = "1,2,48,78,79,52,49,50,8,9,6,7,10,11,51,77,13,14,15,82";

using Burst = std::vector<std::pair<int, std::vector<unsigned char>>>;
using BySymbol = std::map<std::string, std::pair<int, std::vector<unsigned char>>>;

// Symbols of the simulated exchange's groups, in group order, each once; with
// `usualOnly` those of the usual market only (the larger market lists its
// extra stocks after every usual instrument).
std::vector<std::string> ListedStocks(size_t wanted, bool usualOnly) {
    std::vector<std::string> out;
    const sim::Exchange* ex = sim::QuoteExchange();
    if (!ex) return out;
    const int usual = ex->Count() - kExtraStocks;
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
            if (s.empty() || (usualOnly && ex->Find(s) >= usual)) continue;
            if (seen.insert(s).second) out.push_back(s);
        }
        VDFree(recs);
    }
    VDFree(groups);
    return out;
}

std::string JoinIds(const std::vector<std::string>& ids) {
    std::string all;
    for (size_t i = 0; i < ids.size(); ++i) all += (i ? "," : "") + ids[i];
    return all;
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
    std::vector<std::string> smallIds;   // the list of 400, the first rows of that of 10,000
    std::string shownId, hiddenId;       // symbols of the rows the single quotes go to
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
        bench::StartPaneApplication();
        win32::Clock::SetTestTime(clock.NowMs() * 1000);

        host = new CFrameMgr;
        host->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, kWidth + 20, 3000), nullptr, 0);
        sim::SetQuoteExchange(kSeed, kDate, kExtraStocks);
        VDSetClock(&clock);
        VDSetNotifyCallback(&Rig::Collect, this);
        VDRTConnectInfo info;
        if (!VDInit(nullptr, "", "", "") || !VDInitData("", "bench", "TW") || !VDRTConnect(&info)) {
            failure = "the simulated quote service did not start";
            return;
        }
        VDPump();

        // The small list: the usual market's first stocks; the large one
        // goes on with the extra stocks.
        const std::vector<std::string> usual = ListedStocks(kSmallList, true);
        if (usual.size() != static_cast<size_t>(kSmallList)) {
            failure = "the usual market lists fewer than " + std::to_string(kSmallList) + " symbols";
            return;
        }
        const std::vector<std::string> ids(usual.begin(), usual.begin() + kListSize);
        std::vector<std::string> large = usual;
        const std::set<std::string> inSmall(usual.begin(), usual.end());
        for (const std::string& id : ListedStocks(kLargeList + kSmallList, false))
            if (large.size() < static_cast<size_t>(kLargeList) && !inSmall.count(id)) large.push_back(id);
        if (large.size() != static_cast<size_t>(kLargeList)) {
            failure = "the larger market lists fewer than " + std::to_string(kLargeList) + " symbols";
            return;
        }
        smallIds = usual;
        std::ofstream(std::filesystem::path(folder) / "SymbolList.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SymbolList Version=\"1\" Default=\"1\">"
            << "<List Type=\"1\" ID=\"Q200\" Name=\"Two hundred\">" << JoinIds(ids) << "</List>"
            << "<List Type=\"1\" ID=\"Q400\" Name=\"Four hundred\">" << JoinIds(usual) << "</List>"
            << "<List Type=\"1\" ID=\"Q10000\" Name=\"Ten thousand\">" << JoinIds(large) << "</List>"
            << "</SymbolList>";

        mgr = new CStockMgr;
        g_pStockMgr = mgr;
        mgr->CreateNotifyWnd(host);
        mgr->SetUserDataFolder(folder.c_str());
        if (!mgr->Init() || !mgr->GetTitleMgr() || !mgr->GetTitleMgr()->AddNewTitle("UB", "Bench", 5, kColumns)) {
            failure = "the stock manager did not start";
            return;
        }

        RegisterPaneModes();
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
        // The single quotes go to rows with a record in both bursts.
        const int shownRow = RowWithRecords(kShownRow, kRowsInView);
        const int hiddenRow = RowWithRecords(kHiddenRow, 2 * kRowsInView);
        if (shownRow < 0 || hiddenRow < 0) {
            failure = "the open brought no quotes of the measured rows";
            return;
        }
        shownId = smallIds[static_cast<size_t>(shownRow)];
        hiddenId = smallIds[static_cast<size_t>(hiddenRow)];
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

    // The settings' list becomes `id` and the pane loads it.
    void ShowList(const char* id) {
        CListID list(LISTTYPE_USER, id);
        list.SetNameAndList(mgr->GetSymbolListMgr());
        pane->GetQuoteModeData()->SetListID(list);
        pane->ReloadList();
    }

    // The pane's and its grids' pending paints.
    void Paint() {
        pane->UpdateWindow();
        for (int g = 0; CQuoteGridWnd* grid = pane->GetGrid(g); ++g) grid->UpdateWindow();
    }

    void Scroll(bool down) {
        CFlatScrollbar* bar = pane->GetScrollBar();
        pane->SendMessage(WM_VSCROLL, MAKEWPARAM(down ? SB_PAGEDOWN : SB_PAGEUP, 0),
                          reinterpret_cast<LPARAM>(bar ? bar->GetSafeHwnd() : nullptr));
        Paint();
    }

    // The captured record of a symbol in a burst (null when it had none).
    static const std::pair<int, std::vector<unsigned char>>* RecordOf(const Burst& burst, const std::string& id) {
        for (const auto& entry : burst)
            if (id == reinterpret_cast<const char*>(entry.second.data())) return &entry;
        return nullptr;
    }

    // The first row from `from` below `end` whose symbol has a record in
    // both bursts, or -1.
    int RowWithRecords(int from, int end) const {
        for (int r = from; r < end && r < static_cast<int>(smallIds.size()); ++r)
            if (RecordOf(bursts[0], smallIds[static_cast<size_t>(r)]) && RecordOf(bursts[1], smallIds[static_cast<size_t>(r)]))
                return r;
        return -1;
    }

    // One quote through the stock manager, then the grid's repaint.
    void Quote(const std::pair<int, std::vector<unsigned char>>& record) {
        RelayToStockMgr(WM_QUOTE_NOTIFY, static_cast<WPARAM>(record.first),
                        reinterpret_cast<LPARAM>(record.second.data()));
        Paint();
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

// One pane and market for the process (windows go with it).
Rig* TheRig() {
    static Rig* rig = new Rig;
    return rig;
}

void BM_QuoteListBurstAtTheOpen(benchmark::State& state) {
    Rig* rig = TheRig();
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

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The same pane on the list of 10,000 and on that of 400, in turn, each
// round in the other order; per measure the median over the rounds of its
// mean thread CPU time.
void BM_QuoteListSize(benchmark::State& state) {
    Rig* rig = TheRig();
    if (!rig->ok) {
        state.SkipWithError(rig->failure.c_str());
        return;
    }
    const std::pair<int, std::vector<unsigned char>>* shown[2] = {Rig::RecordOf(rig->bursts[0], rig->shownId),
                                                                   Rig::RecordOf(rig->bursts[1], rig->shownId)};
    const std::pair<int, std::vector<unsigned char>>* hidden[2] = {Rig::RecordOf(rig->bursts[0], rig->hiddenId),
                                                                    Rig::RecordOf(rig->bursts[1], rig->hiddenId)};
    if (!shown[0] || !shown[1] || !hidden[0] || !hidden[1]) {
        state.SkipWithError("the open brought no quotes of the measured rows");
        return;
    }
    constexpr int kRounds = 9;
    constexpr int kScrolls = 6;
    constexpr int kQuotes = 60;
    enum { kFill, kPaint, kScroll, kQuoteShown, kQuoteHidden, kMeasures };
    const char* const kNames[kMeasures] = {"fill", "first paint", "scroll one page", "quote, row in view",
                                           "quote, row not in view"};
    const char* const kLists[2] = {"Q400", "Q10000"};
    std::vector<double> times[2][kMeasures];
    int rowsShown[2] = {0, 0};
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round)
            for (int turn = 0; turn < 2; ++turn) {
                const int size = (round + turn) % 2;
                double t0 = ThreadNanos();
                rig->ShowList(kLists[size]);
                times[size][kFill].push_back(ThreadNanos() - t0);
                t0 = ThreadNanos();
                rig->Paint();
                times[size][kPaint].push_back(ThreadNanos() - t0);
                win32ui::PumpPendingMessages();
                rowsShown[size] = rig->pane->GetShownRowCount();
                t0 = ThreadNanos();
                for (int k = 0; k < kScrolls; ++k) rig->Scroll(k % 2 == 0);
                times[size][kScroll].push_back((ThreadNanos() - t0) / kScrolls);
                t0 = ThreadNanos();
                for (int k = 0; k < kQuotes; ++k) rig->Quote(*shown[k % 2]);
                times[size][kQuoteShown].push_back((ThreadNanos() - t0) / kQuotes);
                t0 = ThreadNanos();
                for (int k = 0; k < kQuotes; ++k) rig->Quote(*hidden[k % 2]);
                times[size][kQuoteHidden].push_back((ThreadNanos() - t0) / kQuotes);
                win32ui::PumpPendingMessages();
            }
    }
    std::printf("\nQuote-list pane, list of %d against list of %d (%d and %d rows), %d rows in view;\n"
                "thread CPU, medians of %d rounds. Target: ratio under %.2f, the fill excepted.\n",
                kLargeList, kSmallList, rowsShown[1], rowsShown[0], rig->pane->GetRowsPerScreen(), kRounds,
                kRatioTarget);
    std::printf("  %-24s %12s %12s %8s  %s\n", "", "400 (us)", "10,000 (us)", "ratio", "target");
    for (int m = 0; m < kMeasures; ++m) {
        const double small = Median(times[0][m]) / 1e3, large = Median(times[1][m]) / 1e3;
        const double ratio = small > 0 ? large / small : 0;
        const char* verdict = m == kFill ? "grows with the list" : ratio < kRatioTarget ? "met" : "NOT MET";
        std::printf("  %-24s %12.1f %12.1f %8.2f  %s\n", kNames[m], small, large, ratio, verdict);
        static const char* const kKeys[kMeasures] = {"fill", "paint", "scroll", "quote_shown", "quote_hidden"};
        state.counters[std::string(kKeys[m]) + "_x"] = ratio;
        state.counters[std::string(kKeys[m]) + "_us_10000"] = large;
    }
    std::fflush(stdout);
}
BENCHMARK(BM_QuoteListSize)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
