// Speed of the quote grid's update path: 200 symbols x 20 columns shown at
// once. A burst changes two of the twenty columns of every symbol (a tenth of
// the cells); the owner refreshes every cell through the quote-table engine
// and repaints the changed ones alone (RepaintCell). The counter "x_full" is
// that burst's cost as a ratio of painting the whole grid once, measured in
// the same run in the thread's CPU time; the target is at most 0.3.
#include "quote_market.h"

#include "common/base/appwnd.h"
#include "app/framemgr/framemgr.h"
#include "common/symbol/quotetitleref.h"
#include "common/stock/stocklist.h"
#include "panes/quotelist/quotegridwnd.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "common/paint/quotetablemodel.h"
#include "qvtitle/qvtitle.h"
#include "win32/wndtest.h"
#include "../support/pane_scheme.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace quotemarket;

namespace {

constexpr int kRows = 200;
// Twenty columns; the side volumes (14, 15) change in every burst and show
// nowhere else.
constexpr const char* kColumns = "1,2,48,78,79,52,49,50,8,9,6,7,10,11,51,77,13,14,15,82";

// Parent window of the grid and the source it asks for titles, model, fonts, settings and stock
// keys. Bench fills the members in before it creates the grid.
class Owner : public CWnd, public CQuoteGridOwner {
public:
    CQuoteTitleRef* GetTitleRef() override { return title.get(); }
    int GetSortField() override { return -1; }
    CQuoteTableModel* GetQuoteModel() override { return &model; }
    CFontRef* GetTextFont() override { return textFont; }
    CFontRef* GetDigitFont() override { return digitFont; }
    CQuoteModeData* GetQuoteModeData() override { return &settings; }
    CString GetRowMark() override { return ">>"; }
    int GetLabelColorEntry(int, int) override { return -1; }
    CStockKey* GetPoolKey(const CString& symbol) override { return pool.GetPoolStockKey(symbol.GetString()); }
    CStockKey* GetUnderlyingKey(const CString&) override { return nullptr; }

    std::unique_ptr<CQuoteTitleRef> title;
    CQuoteTableModel model;
    CQuoteModeData settings;
    CStockkeyPoolMgr pool;
    // Borrowed from the market, which must outlive this object.
    CFontRef* textFont = nullptr;
    CFontRef* digitFont = nullptr;
};

// Holds one grid over a simulated market. The constructor prints the reason and returns when a
// step fails, leaving ok false; the benchmarks test ok before they touch anything else.
class Bench {
public:
    Bench() {
        char pattern[] = "/tmp/sorvik-quotegrid-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? made : "";
        setenv("SORVIK_HOME", folder.c_str(), 1);
        win32ui::EnsureTestApplication();
        market = std::make_unique<QuoteMarket>(folder);
        if (!market->ok) {
            std::fprintf(stderr, "market: %s\n", market->failure);
            return;
        }
        bench::UsePaneScheme(&market->scheme);

        RODIvuviRer* titles = market->mgr->GetTitleMgr();
        // The title list has to be added under this name before SelectByName can find it. Its
        // fields become the columns of the model and the grid.
        titles->AddNewTitle("UB", "Bench", 5, kColumns);
        owner.title = std::make_unique<CQuoteTitleRef>(&owner, titles);
        owner.title->SelectByName("UB");
        owner.textFont = market->textFont;
        owner.digitFont = market->digitFont;
        owner.pool.Init("quote grid bench");

        // Symbols of the market's groups until there are 200.
        std::vector<SymbolInfo> rows;
        int count = 0;
        // One counter walks 8 times 64 pairs of group numbers: the first runs from 1 to 8, the
        // second from 0 to 63, so g = 130 asks for (3, 2). The walk ends early once there are
        // enough rows.
        for (int g = 0; g < 8 * 64 && static_cast<int>(rows.size()) < kRows; ++g) {
            SymbolInfo* records = nullptr;
            int n = 0;
            if (!market->mgr->GetSymbolListMgr()->GetSymbolInfos(1 + g / 64, g % 64, &records, &n)) continue;
            // Counts every symbol offered, taken or not, for the message below should the rows
            // fall short.
            count += n;
            for (int i = 0; i < n && static_cast<int>(rows.size()) < kRows; ++i) {
                // A symbol listed in several groups is taken once, and one the pool refuses is
                // left out. So rows, ids and the pool hold the same symbols, and ids[r] names the
                // symbol of row r.
                if (owner.pool.GetPoolStockKey(records[i].id) || !owner.pool.AddPoolStockKey(records[i].id)) continue;
                rows.push_back(records[i]);
                ids.emplace_back(records[i].id);
            }
            // The call hands over an array that the caller frees, also when just part of it was
            // used.
            delete[] records;
        }
        if (static_cast<int>(rows.size()) < kRows) {
            std::fprintf(stderr, "symbols %d of %d\n", static_cast<int>(rows.size()), count);
            return;
        }
        list = new CStockList;
        list->SetItemsFromRecords(rows.data(), kRows);

        CUIntArray keys;
        // The keys are 0 to 199 in list order, which keeps the model's row numbers equal to the
        // positions in ids.
        for (int i = 0; i < kRows; ++i) keys.Add(static_cast<UINT>(i));
        std::map<int, CString> widest;
        owner.model.BuildListRows(&owner.pool, nullptr, nullptr, list, owner.title.get(), keys, widest,
                                  CQuoteUpdateContext());

        frame = new CFrameMgr;
        frame->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 1500, 4400), nullptr, 0);
        frame->ShowWindow(SW_SHOW);
        // At 4300 pixels for 200 rows there are about 21 for each, header included; the check of
        // visible rows at the end confirms that they fit.
        owner.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1480, 4300), frame, 1);
        grid.Create(&owner, CRect(0, 0, 1480, 4300), 77, &owner);
        grid.SetStockList(list);
        CUIntArray widths;
        // The second column is wider. With twenty columns the widths add up to 96 + 19 * 70 =
        // 1426, within the 1480 of the window, so no column is cut off.
        for (int c = 0; c < owner.title->GetFieldCount(); ++c) widths.Add(c == 1 ? 96 : 70);
        grid.SetColumns(widths);
        QuoteDisplayRowList display(kRows);
        // Display row i shows symbol i. Burst relies on this: it gives the same r to the model and
        // to RepaintCell.
        for (int i = 0; i < kRows; ++i) display[static_cast<size_t>(i)].symbolIndex = i;
        grid.SetDisplayRows(display, kRows);
        grid.SetRowCount(kRows);
        grid.SetFixedColumns(2);
        grid.SetTopRow(0);
        grid.RefreshLayout();
        // Field shown by each grid column, read once the columns are set, so that Burst can go
        // from a column index to the field it must refresh.
        for (int c = 0; c < grid.GetColumnCount(); ++c) fields.push_back(grid.GetColumnField(c));
        Burst();   // settle the first refresh after the build
        ok = grid.GetVisibleRowCount() >= kRows;
        if (!ok) std::fprintf(stderr, "visible rows %d\n", grid.GetVisibleRowCount());
    }

    // Every cell refreshed; the changed ones repainted. Returns how many.
    int Burst() {
        // A round number that keeps rising makes both volumes differ from the last ones: 1001 and
        // 2001 in the first round, 1002 and 2002 in the next. Equal values would leave nothing to
        // repaint.
        ++round;
        int repainted = 0;
        for (int r = 0; r < kRows; ++r) {
            CStockKey* key = owner.pool.GetPoolStockKey(ids[static_cast<size_t>(r)].GetString());
            // GetData gives read-only data; the cast lets the benchmark write the new volumes in
            // place of a quote feed.
            auto* store = const_cast<qv::SymbolData*>(key->GetData());
            store->SetField(FID_SIDE1_VOLUME, 1000 + round);
            store->SetField(FID_SIDE2_VOLUME, 2000 + round);
            for (size_t c = 0; c < fields.size(); ++c) {
                // All twenty fields of the row are tried, and a result of 1 is what marks a
                // changed cell. With two volumes changed in each of 200 rows, about 400 of the
                // 4000 calls should lead to a repaint.
                if (owner.model.UpdateRow(key, nullptr, nullptr, context, static_cast<UINT>(r), nullptr, FALSE,
                                          fields[c]) == 1) {
                    grid.RepaintCell(r, static_cast<int>(c));
                    ++repainted;
                }
            }
        }
        return repainted;
    }
    // Marks the whole grid and paints it before returning, so the cost falls inside the caller's
    // measurement.
    void FullPaint() {
        grid.Invalidate(FALSE);
        grid.UpdateWindow();
    }

    bool ok = false;
    std::string folder;
    std::unique_ptr<QuoteMarket> market;
    Owner owner;
    CQuoteGridWnd grid;
    CFrameMgr* frame = nullptr;
    CStockList* list = nullptr;
    std::vector<CString> ids;
    std::vector<int> fields;
    CQuoteUpdateContext context;
    int round = 0;
};

Bench& Shared() {
    // Made on first use and never deleted, so no windows are torn down during the exit of the
    // process.
    static Bench* bench = new Bench;
    return *bench;
}

double ThreadNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

void BM_FullGridPaint(benchmark::State& state) {
    Bench& b = Shared();
    if (!b.ok) {
        state.SkipWithError("the grid of 200 simulated symbols could not be made");
        return;
    }
    for (auto _ : state) b.FullPaint();
    // 200 rows of 20 cells make 4000 items a pass, reported as cells per second.
    state.SetItemsProcessed(state.iterations() * kRows * 20);
}
BENCHMARK(BM_FullGridPaint)->Unit(benchmark::kMillisecond);

void BM_BurstOfATenth(benchmark::State& state) {
    Bench& b = Shared();
    if (!b.ok) {
        state.SkipWithError("the grid of 200 simulated symbols could not be made");
        return;
    }
    // One paint ahead of the measured ones, so that work done on a first paint does not raise the
    // average the burst is compared with.
    b.FullPaint();
    double full = 0;
    const int fullRounds = 10;
    // The yardstick is taken here, in the same run and with the same clock as the bursts, so the
    // ratio depends less on the machine's speed.
    for (int i = 0; i < fullRounds; ++i) {
        const double t0 = ThreadNanos();
        b.FullPaint();
        full += ThreadNanos() - t0;
    }
    full /= fullRounds;
    double burst = 0;
    std::int64_t n = 0;
    int repainted = 0;
    for (auto _ : state) {
        const double t0 = ThreadNanos();
        repainted = b.Burst();
        burst += ThreadNanos() - t0;
        ++n;
    }
    burst /= static_cast<double>(n);
    state.counters["full_ms"] = full / 1e6;
    state.counters["burst_ms"] = burst / 1e6;
    // Both are mean nanoseconds, so the unit cancels: a burst of 5 ms against a full paint of 20
    // ms gives 0.25.
    state.counters["x_full"] = burst / full;
    // The count of the last burst, not a sum over the passes.
    state.counters["cells_repainted"] = repainted;
}
BENCHMARK(BM_BurstOfATenth)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The application exists before any benchmark runs, since Bench creates windows on first use.
    win32ui::EnsureTestApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
