// Speed of the quote layer: updates applied into symbol stores, the fan-out of
// one quote notification to 200 registered windows, and the generation of a
// year of one-minute bars and of daily bars.
#include "qvstock/qvstock.h"
#include "qvstock/updater.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Allocation counter: the fan-out must not allocate.
#include "../support/count_allocations.h"
#include "sim/quotemarket.h"

namespace {

constexpr int kDate = 20240605;

std::vector<qv::TradeUpdate> TradesOf(const sim::DayTape& tape) {
    std::vector<qv::TradeUpdate> out;
    for (const sim::Trade& t : tape.trades)
        out.push_back({t.secs, t.price, t.volume, t.side, t.bid == sim::kNone ? QV_MISSING : t.bid,
                       t.ask == sim::kNone ? QV_MISSING : t.ask});
    return out;
}

// A trade applied into a symbol's store: quote fields, trade row, price level
// and both minute rows. One iteration is a whole day of one symbol.
void BM_ApplyTradesIntoStores(benchmark::State& state) {
    sim::Exchange ex(1, kDate);
    int idx = ex.Find("2330.TW");
    auto tape = ex.Tape(idx, kDate);
    std::vector<qv::TradeUpdate> trades = TradesOf(*tape);
    qv::SymbolStatic st;
    st.id = "2330.TW";
    st.decimals = 2;
    st.volUnit = 1000;
    qv::SymbolData data(st);
    for (int k : {TICK_TRADE, TICK_PRICE_LEVELS, TICK_MINUTE_SERIES, TICK_MINUTE_BARS}) data.EnsureTicks(k);
    data.SetField(FID_REF, tape->ref);
    qv::QuoteUpdater up;
    up.Attach(&data);
    int64_t applied = 0;
    for (auto _ : state) {
        for (int k : {TICK_TRADE, TICK_PRICE_LEVELS, TICK_MINUTE_SERIES, TICK_MINUTE_BARS}) data.Ticks(k)->Clear();
        up.StartDay(kDate);
        for (const qv::TradeUpdate& t : trades) up.ApplyTrade(t);
        applied += static_cast<int64_t>(trades.size());
        benchmark::DoNotOptimize(data.Field(FID_PRICE));
    }
    state.SetItemsProcessed(applied);
    state.counters["trades_per_day"] = static_cast<double>(trades.size());
}
BENCHMARK(BM_ApplyTradesIntoStores)->Unit(benchmark::kMicrosecond);

// The same with an order-book update after every fifth trade.
void BM_ApplyTradesAndBooks(benchmark::State& state) {
    sim::Exchange ex(1, kDate);
    int idx = ex.Find("2330.TW");
    auto tape = ex.Tape(idx, kDate);
    std::vector<qv::TradeUpdate> trades = TradesOf(*tape);
    std::vector<qv::BookUpdate> books;
    for (size_t i = 0; i < trades.size(); i += 5) {
        sim::Book b = ex.BookAt(idx, *tape, tape->trades[i].secs, static_cast<int>(i + 1));
        qv::BookUpdate u;
        u.secs = tape->trades[i].secs;
        for (int l = 0; l < 5; ++l) {
            u.bid[l] = {b.bid[l].price == sim::kNone ? QV_MISSING : b.bid[l].price, b.bid[l].volume, b.bid[l].orders};
            u.ask[l] = {b.ask[l].price == sim::kNone ? QV_MISSING : b.ask[l].price, b.ask[l].volume, b.ask[l].orders};
        }
        books.push_back(u);
    }
    qv::SymbolStatic st;
    st.id = "2330.TW";
    st.decimals = 2;
    qv::SymbolData data(st);
    for (int k : {TICK_TRADE, TICK_PRICE_LEVELS, TICK_MINUTE_SERIES, TICK_MINUTE_BARS}) data.EnsureTicks(k);
    qv::QuoteUpdater up;
    up.Attach(&data);
    int64_t applied = 0;
    for (auto _ : state) {
        for (int k : {TICK_TRADE, TICK_PRICE_LEVELS, TICK_MINUTE_SERIES, TICK_MINUTE_BARS}) data.Ticks(k)->Clear();
        up.StartDay(kDate);
        for (size_t i = 0; i < trades.size(); ++i) {
            up.ApplyTrade(trades[i]);
            if (i % 5 == 0) up.ApplyBook(books[i / 5]);
        }
        applied += static_cast<int64_t>(trades.size() + books.size());
    }
    state.SetItemsProcessed(applied);
}
BENCHMARK(BM_ApplyTradesAndBooks)->Unit(benchmark::kMicrosecond);

// ---- fan-out ----------------------------------------------------------------------

struct Listener {
    CStockkeyPoolMgr pool;
    long long seen = 0;
    // What a pane does with a relayed notification: its pool takes it in, and
    // the concerned key says what changed.
    void OnQuoteNotify(WPARAM kind, LPARAM data) {
        CStockKey* key = pool.DoVDSDataNotify(kind, data);
        if (!key) return;
        if (key->IsQuoteUpdated()) {
            seen += key->GetField(FID_PRICE) != QV_MISSING;
            key->UpdateQuote();
        }
        if (key->IsTickUpdated(TICK_TRADE)) key->UpdateTick(TICK_TRADE);
    }
};

struct Rig {
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    std::vector<std::unique_ptr<Listener>> listeners;
    std::vector<std::string> symbols;
    long long relayed = 0;
    long long allocsInRelay = 0;

    static void Sink(void* ctx, UINT, WPARAM kind, LPARAM handle) {
        auto* rig = static_cast<Rig*>(ctx);
        void* rec = nullptr;
        int code = 0;
        long long before = g_allocs.load(std::memory_order_relaxed);
        if (!VDGetNotify(handle, &rec, &code, kind) || !rec) return;
        for (auto& l : rig->listeners) l->OnQuoteNotify(static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(rec));
        rig->allocsInRelay += g_allocs.load(std::memory_order_relaxed) - before;
        ++rig->relayed;
    }

    Rig(int listenerCount, int symbolCount) {
        sim::SetQuoteExchange(1, kDate);
        VDSetClock(&clock);
        VDSetNotifyCallback(&Rig::Sink, this);
        VDInit(nullptr, "", "", "");
        VDInitData("", "bench", "TW");
        VDRTConnectInfo info;
        VDRTConnect(&info);
        void* recs = nullptr;
        int count = 0;
        VDGetGroupSymbol("TSE", "", &recs, &count, 1);
        for (int i = 0; i < count && static_cast<int>(symbols.size()) < symbolCount; ++i)
            symbols.emplace_back(static_cast<const SymbolInfo*>(recs)[i].id);
        VDFree(recs);
        for (int i = 0; i < listenerCount; ++i) {
            auto l = std::make_unique<Listener>();
            std::string ids;
            for (int k = 0; k < 20; ++k) ids += symbols[static_cast<size_t>((i * 7 + k) % symbols.size())] + ",";
            l->pool.AddQuoteListWithData(ids.c_str());
            listeners.push_back(std::move(l));
        }
        VDPump();
    }
    ~Rig() {
        listeners.clear();
        VDFini();
        VDSetNotifyCallback(nullptr, nullptr);
        VDSetClock(nullptr);
    }
};

// Quote notifications relayed to 200 windows, each with a pool of 20 keys: the
// service's own tick notifications of a stretch of trading, many symbols and
// changing prices, replayed in the order they came, as a market sends them.
void BM_NotifyFanOut200(benchmark::State& state) {
    Rig rig(200, 60);
    constexpr std::size_t kRecords = 512;
    std::vector<std::vector<unsigned char>> records;
    VDSetNotifyCallback(
        [](void* ctx, UINT, WPARAM k, LPARAM h) {
            auto* out = static_cast<std::vector<std::vector<unsigned char>>*>(ctx);
            void* rec = nullptr;
            int code = 0;
            if (out->size() < kRecords && VDGetNotify(h, &rec, &code, k) && rec && code == VDS_QUOTE_TICK)
                out->emplace_back(static_cast<unsigned char*>(rec), static_cast<unsigned char*>(rec) + 512);
        },
        &records);
    for (int i = 0; i < 2000 && records.size() < kRecords; ++i) {
        rig.clock.Advance(1000);
        VDPump();
    }
    if (records.empty()) {
        state.SkipWithError("no notification");
        return;
    }
    std::size_t next = 0;
    long long before = g_allocs.load();
    for (auto _ : state) {
        const unsigned char* record = records[next].data();
        next = next + 1 == records.size() ? 0 : next + 1;
        for (auto& l : rig.listeners)
            l->OnQuoteNotify(static_cast<WPARAM>(VDS_QUOTE_TICK), reinterpret_cast<LPARAM>(record));
    }
    long long allocs = g_allocs.load() - before;
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["listeners"] = 200;
    state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(BM_NotifyFanOut200)->Unit(benchmark::kMicrosecond);

// One simulated second of a busy market: 60 symbols subscribed by 200 windows,
// the service pumped and every notification relayed to every window.
void BM_PumpOneSecond200(benchmark::State& state) {
    Rig rig(200, 60);
    long long relayedBefore = rig.relayed;
    long long allocsBefore = rig.allocsInRelay;
    for (auto _ : state) {
        rig.clock.Advance(1000);
        VDPump();
    }
    double updates = static_cast<double>(rig.relayed - relayedBefore);
    state.counters["updates"] = updates;
    state.counters["updates_per_second_simulated"] = updates / static_cast<double>(state.iterations());
    state.counters["relay_allocs"] = static_cast<double>(rig.allocsInRelay - allocsBefore);
}
BENCHMARK(BM_PumpOneSecond200)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// A year of one-minute bars of one symbol, generated from nothing.
void BM_YearOfMinuteBars(benchmark::State& state) {
    int64_t bars = 0;
    for (auto _ : state) {
        sim::Exchange ex(static_cast<uint64_t>(state.iterations()) + 1, kDate);
        int idx = ex.Find("2330.TW");
        int d = 20230601;
        for (int day = 0; day < 250; ++day) {
            d = ex.NextTradingDay(idx, d);
            auto tape = ex.Tape(idx, d);
            if (tape) bars += static_cast<int64_t>(tape->minutes.size());
        }
    }
    state.counters["bars_per_year"] = static_cast<double>(bars) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(bars);
}
BENCHMARK(BM_YearOfMinuteBars)->Unit(benchmark::kMillisecond);

// A year of daily bars of one symbol, generated from nothing: one day at a
// time, and all at once as a history walk asks for them (the days side by side).
void BM_YearOfDailyBars(benchmark::State& state) {
    const bool together = state.range(0) != 0;
    static uint64_t seed = 1000;     // a market of its own each time: no bar made yet
    int64_t bars = 0;
    for (auto _ : state) {
        sim::Exchange ex(++seed, kDate);
        const int idx = ex.Find("2330.TW");
        std::vector<int> dates;
        for (int d = ex.NextTradingDay(idx, 20230601); dates.size() < 250; d = ex.NextTradingDay(idx, d)) dates.push_back(d);
        if (together) {
            bars += static_cast<int64_t>(ex.Dailies(idx, dates).size());
        } else {
            for (int d : dates) bars += ex.Daily(idx, d).date != 0;
        }
    }
    state.SetItemsProcessed(bars);
}
BENCHMARK(BM_YearOfDailyBars)->ArgName("together")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same through the data library: a key asks for a year of one-minute bars.
void BM_YearOfMinuteBarsThroughAKey(benchmark::State& state) {
    sim::ManualClock clock(sim::ExchangeMs(kDate, 10 * 3600));
    int64_t bars = 0;
    uint64_t seed = 100;
    for (auto _ : state) {
        sim::SetQuoteExchange(seed++, kDate);
        VDSetClock(&clock);
        VDInit(nullptr, "", "", "");
        VDInitData("", "bench", "TW");
        {
            CStockKey key("2330.TW");
            QVHistData* out = nullptr;
            int n = key.GetNewHistData(FREQ_MIN1, -1, 0, 250 * 266, 0, &out);
            bars += n;
            delete[] out;
        }
        VDFini();
    }
    VDSetClock(nullptr);
    state.SetItemsProcessed(bars);
}
BENCHMARK(BM_YearOfMinuteBarsThroughAKey)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
