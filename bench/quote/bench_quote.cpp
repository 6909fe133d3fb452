// Speed of the quote layer: a trading day of 60 stocks applied into their
// symbol stores, the fan-out of a day's quote notifications to 200 registered
// windows against a bare relay, and the generation of a year of one-minute
// bars and of daily bars.
#include "common/stock/stockmgr.h"
#include "qvstock/qvstock.h"
#include "qvstock/updater.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Allocation counter: the fan-out must not allocate.
#include "../support/count_allocations.h"
#include "sim/quotemarket.h"
#include "day_stream.h"
#include "../support/relay_counters.h"

namespace {

constexpr int kDate = 20240605;

constexpr int kDaySymbols = 60;

std::vector<qv::TradeUpdate> TradesOf(const sim::DayTape& tape) {
    std::vector<qv::TradeUpdate> out;
    for (const sim::Trade& t : tape.trades)
        out.push_back({t.secs, t.price, t.volume, t.side, t.bid == sim::kNone ? QV_MISSING : t.bid,
                       t.ask == sim::kNone ? QV_MISSING : t.ask});
    return out;
}

// A trading day of many listed stocks as the service takes it in: every
// stock's trades (and, with books, an order-book update after every fifth
// trade of a stock) merged in the order of time into one feed, each update
// applied into the store of its symbol.
struct DayOfStores {
    // One update of the feed: a trade as it stands, or the number of a book.
    struct Update {
        int symbol;
        int book;   // -1: a trade
        qv::TradeUpdate trade;
    };
    std::vector<std::unique_ptr<qv::SymbolData>> stores;
    std::vector<qv::QuoteUpdater> updaters;
    std::vector<std::vector<qv::TradeUpdate>> trades;
    std::vector<std::vector<qv::BookUpdate>> books;
    std::vector<Update> order;
    std::size_t tradeCount = 0;

    DayOfStores(int symbolCount, bool withBooks) {
        sim::Exchange ex(1, kDate);
        std::vector<int> picked;
        for (int i = 0; i < ex.Count() && static_cast<int>(picked.size()) < symbolCount; ++i) {
            const market::Instrument& in = ex.At(i);
            if (in.kind != market::Kind::Stock || in.exch != ex.At(ex.Find("2330.TW")).exch) continue;
            if (auto tape = ex.Tape(i, kDate); tape && !tape->trades.empty()) picked.push_back(i);
        }
        updaters.resize(picked.size());
        struct Timed {
            int secs;
            Update u;
        };
        std::vector<Timed> timed;
        for (std::size_t s = 0; s < picked.size(); ++s) {
            const int idx = picked[s];
            auto tape = ex.Tape(idx, kDate);
            qv::SymbolStatic st;
            st.id = ex.At(idx).id;
            st.decimals = ex.At(idx).decimals;
            st.volUnit = 1000;
            stores.push_back(std::make_unique<qv::SymbolData>(st));
            qv::SymbolData& data = *stores.back();
            for (int k : {TICK_TRADE, TICK_PRICE_LEVELS, TICK_MINUTE_SERIES, TICK_MINUTE_BARS}) data.EnsureTicks(k);
            data.SetField(FID_REF, tape->ref);
            updaters[s].Attach(&data);
            trades.push_back(TradesOf(*tape));
            books.emplace_back();
            for (std::size_t i = 0; i < trades[s].size(); ++i) {
                timed.push_back({trades[s][i].secs, {static_cast<int>(s), -1, trades[s][i]}});
                if (!withBooks || i % 5 != 0) continue;
                sim::Book b = ex.BookAt(idx, *tape, tape->trades[i].secs, static_cast<int>(i + 1));
                qv::BookUpdate u;
                u.secs = tape->trades[i].secs;
                for (int l = 0; l < 5; ++l) {
                    u.bid[l] = {b.bid[l].price == sim::kNone ? QV_MISSING : b.bid[l].price, b.bid[l].volume, b.bid[l].orders};
                    u.ask[l] = {b.ask[l].price == sim::kNone ? QV_MISSING : b.ask[l].price, b.ask[l].volume, b.ask[l].orders};
                }
                timed.push_back({u.secs, {static_cast<int>(s), static_cast<int>(books[s].size()), {}}});
                books[s].push_back(u);
            }
            tradeCount += trades[s].size();
        }
        std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.secs < b.secs; });
        for (const Timed& t : timed) order.push_back(t.u);
    }

    // The day from its start: the stores emptied, then every update in order.
    void Run() {
        for (std::size_t s = 0; s < stores.size(); ++s) {
            for (int k : {TICK_TRADE, TICK_PRICE_LEVELS, TICK_MINUTE_SERIES, TICK_MINUTE_BARS}) stores[s]->Ticks(k)->Clear();
            updaters[s].StartDay(kDate);
        }
        for (const Update& u : order) {
            qv::QuoteUpdater& up = updaters[static_cast<std::size_t>(u.symbol)];
            if (u.book >= 0) up.ApplyBook(books[static_cast<std::size_t>(u.symbol)][static_cast<std::size_t>(u.book)]);
            else up.ApplyTrade(u.trade);
        }
    }
};

// A trade applied into a symbol's store: quote fields, trade row, price level
// and both minute rows. One iteration is a whole day of 60 stocks, their
// trades in the order of time.
void BM_ApplyTradesIntoStores(benchmark::State& state) {
    DayOfStores day(kDaySymbols, false);
    int64_t applied = 0;
    for (auto _ : state) {
        day.Run();
        applied += static_cast<int64_t>(day.order.size());
        benchmark::DoNotOptimize(day.stores[0]->Field(FID_PRICE));
    }
    state.SetItemsProcessed(applied);
    state.counters["symbols"] = static_cast<double>(day.stores.size());
    state.counters["updates_per_day"] = static_cast<double>(day.order.size());
}
BENCHMARK(BM_ApplyTradesIntoStores)->Unit(benchmark::kMillisecond);

// The same with an order-book update after every fifth trade of a stock.
void BM_ApplyTradesAndBooks(benchmark::State& state) {
    DayOfStores day(kDaySymbols, true);
    int64_t applied = 0;
    for (auto _ : state) {
        day.Run();
        applied += static_cast<int64_t>(day.order.size());
        benchmark::DoNotOptimize(day.stores[0]->Field(FID_PRICE));
    }
    state.SetItemsProcessed(applied);
    state.counters["symbols"] = static_cast<double>(day.stores.size());
    state.counters["updates_per_day"] = static_cast<double>(day.order.size());
}
BENCHMARK(BM_ApplyTradesAndBooks)->Unit(benchmark::kMillisecond);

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
    sim::ManualClock clock;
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

    Rig(int listenerCount, int symbolCount, int startSecs = 10 * 3600) : clock(sim::ExchangeMs(kDate, startSecs)) {
        sim::SetQuoteExchange(1, kDate);
        VDSetClock(&clock);
        VDSetNotifyCallback(&Rig::Sink, this);
        bench::ConnectQuoteService();
        symbols = bench::GroupSymbols("TSE", symbolCount);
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

// The windows of the fan-out: a pane holds its Listener in its user data; a
// bare window takes the notification and does nothing with it.
LRESULT CALLBACK ListenerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUOTE_NOTIFY) {
        if (auto* l = reinterpret_cast<Listener*>(GetWindowLongPtr(h, GWLP_USERDATA))) l->OnQuoteNotify(wp, lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}
LRESULT CALLBACK BareProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUOTE_NOTIFY) return 0;
    return DefWindowProc(h, msg, wp, lp);
}

// A stock manager relaying to `count` windows of a class.
struct Relay {
    CWnd frame;
    CStockMgr mgr;
    std::vector<HWND> windows;
    Relay(const char* cls, int count, std::vector<std::unique_ptr<Listener>>* listeners) {
        frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
        mgr.CreateNotifyWnd(&frame);
        for (int i = 0; i < count; ++i) {
            HWND h = CreateWindowEx(0, cls, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            windows.push_back(h);
            mgr.AddNotifyWnd(h);
            if (listeners) {
                // a pane's symbol notifications all go through its pool
                Listener* l = (*listeners)[static_cast<size_t>(i)].get();
                SetWindowLongPtr(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(l));
                mgr.AddNotifyPool(h, &l->pool);
            }
        }
    }
    ~Relay() {
        mgr.Fini();
        for (HWND h : windows) DestroyWindow(h);
        frame.DestroyWindow();
    }
    void Send(const bench::DayStream& stream) {
        for (const bench::DayStream::Record& r : stream)
            mgr.SendNotifyWndMsg(WM_QUOTE_NOTIFY, static_cast<WPARAM>(r.code), reinterpret_cast<LPARAM>(r.bytes.data()));
    }
};

// Quote notifications relayed by the stock manager to 200 windows, each with a
// pool of 20 keys among 60 subscribed stocks, added to the manager for its
// window (so a symbol's notification goes to the windows holding it): the service's notifications of a
// simulated trading day, every kind in the order they came, one second of the
// day an iteration from the open to the close. The same notifications relayed
// to 200 bare windows, measured in the same run, give the floor (ratio).
void BM_NotifyFanOut200(benchmark::State& state) {
    win32ui::EnsureTestApplication();
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = ListenerProc;
        wc.lpszClassName = "FanOutPane";
        WNDCLASS bare{};
        bare.lpfnWndProc = BareProc;
        bare.lpszClassName = "FanOutBare";
        return RegisterClass(&wc) != 0 && RegisterClass(&bare) != 0;
    }();
    (void)registered;
    Rig rig(200, 60, 9 * 3600);
    bench::DayStream stream(rig.clock);
    stream.Attach();
    Relay panes("FanOutPane", 200, &rig.listeners);
    Relay bare("FanOutBare", 200, nullptr);
    double paneTime = 0, bareTime = 0;
    long long allocs = 0, notifications = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!stream.NextSecond()) {
            state.SkipWithError("the day closed before the iterations ended");
            break;
        }
        state.ResumeTiming();
        const long long before = g_allocs.load();
        const auto t0 = std::chrono::steady_clock::now();
        panes.Send(stream);
        paneTime += bench::SecondsSince(t0);
        allocs += g_allocs.load() - before;
        notifications += static_cast<long long>(stream.size());
        state.PauseTiming();
        const auto t1 = std::chrono::steady_clock::now();
        bare.Send(stream);
        bareTime += bench::SecondsSince(t1);
        state.ResumeTiming();
    }
    bench::SetRelayCounters(state, paneTime, bareTime, allocs, notifications);
    long long seen = 0;
    for (auto& l : rig.listeners) seen += l->seen;
    state.counters["prices_seen"] = static_cast<double>(seen);
    VDSetNotifyCallback(nullptr, nullptr);
    // Ending a stock manager ends the quote data library: the keys go first.
    rig.listeners.clear();
}
// The whole day: 09:00 to 13:30 (16,200 seconds).
BENCHMARK(BM_NotifyFanOut200)->Unit(benchmark::kMillisecond)->Iterations(16200);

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
