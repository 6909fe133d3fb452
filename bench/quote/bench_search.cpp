// Symbol search while typing: one keystroke's search over the whole simulated
// universe, and over a market-sized universe of 20 copies of it.
#include "qvsymbol/search.h"
#include "sim/exchange.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<CSymbolSearchEngine::Item> Universe(int copies) {
    sim::Exchange ex(20240605, 20240605);
    std::vector<CSymbolSearchEngine::Item> items;
    for (int c = 0; c < copies; ++c) {
        for (const sim::Instrument& in : ex.Instruments()) {
            CSymbolSearchEngine::Item it;
            std::string suffix = c == 0 ? std::string() : std::to_string(c);
            it.code = in.code + suffix;
            // Ids are the code and an exchange suffix ("2330.TW"); an id without
            // one (an index or a special list) keeps its own id, made unique.
            std::string::size_type dot = in.id.find('.');
            it.id = dot == std::string::npos ? in.id + suffix
                                             : it.code + in.id.substr(dot);
            it.name = in.name;
            it.nameEn = in.nameEn;
            it.exchId = in.exch;
            it.symbolType = in.symbolType;
            items.push_back(std::move(it));
        }
    }
    return items;
}

const CSymbolSearchEngine& Engine(int copies) {
    static CSymbolSearchEngine one, many;
    CSymbolSearchEngine& e = copies == 1 ? one : many;
    if (e.GetCount() == 0) {
        e.Build(Universe(copies));
        e.SetExchangeOrder({1, 2, 4, 12, 13});
    }
    return e;
}

// What a user types, keystroke by keystroke.
const std::vector<std::string>& Keystrokes() {
    static const std::vector<std::string> k = {"2", "23", "233", "2330", "ㄊ", "ㄊㄐ", "ㄊㄐㄉ", "w", "wr", "wr2",
                                               "聯", "聯發", "m", "me", "med", "t", "tx", "tx0"};
    return k;
}

void BM_SearchKeystroke(benchmark::State& state) {
    const CSymbolSearchEngine& e = Engine(static_cast<int>(state.range(0)));
    std::vector<CSymbolSearchEngine::Hit> hits;
    hits.reserve(static_cast<size_t>(e.GetCount()));
    size_t i = 0;
    for (auto _ : state) {
        const std::string& typed = Keystrokes()[i++ % Keystrokes().size()];
        benchmark::DoNotOptimize(e.Search(typed.c_str(), hits, 200));
    }
    state.counters["symbols"] = e.GetCount();
}
BENCHMARK(BM_SearchKeystroke)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_BuildSearchIndex(benchmark::State& state) {
    std::vector<CSymbolSearchEngine::Item> items = Universe(1);
    for (auto _ : state) {
        CSymbolSearchEngine e;
        e.Build(items);
        benchmark::DoNotOptimize(e.GetCount());
    }
    state.counters["symbols"] = static_cast<double>(items.size());
}
BENCHMARK(BM_BuildSearchIndex)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
