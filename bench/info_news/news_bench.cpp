// A store of 50,000 headlines of five providers. One new headline reaching a
// window's list (stored, then inserted in place with QueryTitlesEx) against
// the full QueryTitles that a list would otherwise run for it.
#include "common/stock/newscage.h"
#include "common/stock/newslists.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kHeadlines = 50000;
const char* const kProviders[] = {"MKT", "CO", "FUT", "INTL", "FX"};

QVNewsHeadline Headline(const char* provider, int day, int secs, int serial) {
    QVNewsHeadline r{};
    std::strcpy(r.provider, provider);
    std::snprintf(r.date, sizeof r.date, "202406%02d", day);
    std::snprintf(r.time, sizeof r.time, "%02d%02d%02d", secs / 3600, secs / 60 % 60, secs % 60);
    std::snprintf(r.title, sizeof r.title, "台股新聞第%d則", serial);
    r.serial = static_cast<int16_t>(serial);
    r.codes = new char[38];
    std::memset(r.codes, ' ', 38);
    std::memcpy(r.codes, "2330.TW", 7);
    std::memcpy(r.codes + 19, "2", 1);
    r.codeCount = 2;
    return r;
}

struct Fixture {
    CNewsCage cage;
    Fixture() {
        // five providers, 20 days, 500 headlines a day each
        int n = 0;
        for (int day = 1; day <= 20 && n < kHeadlines; ++day)
            for (int p = 0; p < 5; ++p)
                for (int s = 1; s <= 500 && n < kHeadlines; ++s, ++n) {
                    QVNewsHeadline r = Headline(kProviders[p], day, 8 * 3600 + s * 60 + p, s);
                    StoreLoadedHeadline(cage.GetTitleStore(), 0, r);
                }
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_FullQuery(benchmark::State& state) {
    Fixture& f = Shared();
    CNewsTitleList list;
    list.Attach(&f.cage);
    for (auto _ : state) {
        list.QueryTitles(nullptr, nullptr, nullptr, "", "", -1);
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.counters["headlines"] = list.GetCount();
}
BENCHMARK(BM_FullQuery)->Unit(benchmark::kMillisecond);

void BM_NewHeadline(benchmark::State& state) {
    Fixture& f = Shared();
    CNewsTitleList list;
    list.Attach(&f.cage);
    list.QueryTitles(nullptr, nullptr, nullptr, "", "", -1);
    int serial = 600;
    for (auto _ : state) {
        // a new headline of the newest day, later than everything stored
        QVNewsHeadline r = Headline("CO", 20, 20 * 3600 + serial % 3600, serial);
        StoreLoadedHeadline(f.cage.GetTitleStore(), 1, r);
        QVNewsNotify n{};
        std::strcpy(n.provider, "CO");
        std::strcpy(n.date, "20240620");
        n.firstSerial = serial;
        benchmark::DoNotOptimize(list.QueryTitlesEx(&n, nullptr, nullptr, nullptr, "", "", kHeadlines));
        ++serial;
        if (serial > 30000) serial = 600;
    }
    state.counters["headlines"] = list.GetCount();
}
BENCHMARK(BM_NewHeadline)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
