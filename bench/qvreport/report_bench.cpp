// Speed of the report grid with order rows in a 1200 x 800 window: 10,000
// orders filled (rows made, added, populated) and painted; a repaint; a sort
// from the header. Each on orders of 8 symbols and on orders of a list of
// 10,000 symbols, made here by the simulated exchange's rules for Taiwan
// shares (a four-digit code, an industry's two digits and a member's two,
// then warrants' "03" and four digits): the grid's cost should follow its
// rows, not how many symbols they name.
#include "order_rows.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace orderrows;

namespace {

// `count` share codes by the exchange's rules, each with a name made of its
// digits.
std::vector<std::pair<std::string, std::string>> ShareList(size_t count) {
    static const char* kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    std::vector<std::pair<std::string, std::string>> out;
    auto add = [&out](const std::string& code) {
        std::string name = "台";
        for (char c : code) name += c >= '0' && c <= '9' ? kDigits[c - '0'] : "";
        out.emplace_back(code, name);
    };
    char code[16];
    for (int industry = 11; industry <= 99 && out.size() < count; ++industry)
        for (int member = 1; member <= 99 && out.size() < count; ++member) {
            std::snprintf(code, sizeof code, "%04d", industry * 100 + member);
            add(code);
        }
    for (int serial = 1; serial <= 9999 && out.size() < count; ++serial) {
        std::snprintf(code, sizeof code, "03%04d", serial);
        add(code);
    }
    return out;
}

struct Host {
    CWnd owner;
    CDatReportCtrl grid;
    std::vector<OrderFields> orders;
    explicit Host(size_t symbols) {
        win32ui::EnsureTestApplication();
        InstallStrings();
        qvReportInit();
        orders = MakeOrders(10000);
        if (symbols > 8) {
            // The orders name the list's symbols in turn; the prices keep
            // their place against the reference.
            const auto list = ShareList(symbols);
            for (size_t i = 0; i < orders.size(); ++i) {
                orders[i].symbol = list[i % list.size()].first;
                orders[i].name = list[i % list.size()].second;
            }
        }
        owner.CreateEx(0, nullptr, "bench", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 1220, 840, nullptr, nullptr);
        grid.Create(&owner, 6947, CRect(0, 0, 1200, 800), 32, 16, 74, WS_CHILD | WS_VISIBLE);
        CCustomReportHeader::InitHeader(&grid, ColumnTable(), kColumns);
        win32ui::PumpPendingMessages();
    }
    void Fill() {
        grid.ResetContent(FALSE);
        for (const OrderFields& f : orders) grid.AddRecord(new COrderRow(f));
        grid.Populate();
    }
};

// One host per symbol count, living for the process (windows go with it).
Host& TheHost(size_t symbols) {
    static std::map<size_t, Host*> hosts;
    Host*& h = hosts[symbols];
    if (!h) h = new Host(symbols);
    return *h;
}

size_t SymbolsOf(const benchmark::State& state) { return static_cast<size_t>(state.range(0)); }

void BM_FillAndPaint10000Orders(benchmark::State& state) {
    Host& h = TheHost(SymbolsOf(state));
    for (auto _ : state) {
        h.Fill();
        h.grid.UpdateWindow();
    }
    state.counters["rows"] = h.grid.GetRows()->GetCount();
    state.counters["rows_on_screen"] = h.grid.GetScreenRowsCount();
    state.counters["symbols"] = static_cast<double>(SymbolsOf(state));
}
BENCHMARK(BM_FillAndPaint10000Orders)->Arg(8)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Repaint(benchmark::State& state) {
    Host& h = TheHost(SymbolsOf(state));
    h.Fill();
    for (auto _ : state) {
        h.grid.RedrawControl();
        h.grid.UpdateWindow();
    }
}
BENCHMARK(BM_Repaint)->Arg(8)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SortByPriceAndPaint(benchmark::State& state) {
    Host& h = TheHost(SymbolsOf(state));
    h.Fill();
    int dir = 1;
    for (auto _ : state) {
        h.grid.GetCustomHeader()->SetSort(kPrice, dir);
        dir = -dir;
        h.grid.Populate();
        h.grid.UpdateWindow();
    }
}
BENCHMARK(BM_SortByPriceAndPaint)->Arg(8)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
