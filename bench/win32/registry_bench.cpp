// Registry writes: 500 value writes, each a separate call as the program
// makes them, into an empty hive and into one that holds 9,500 values.
#include "win32/registry.h"

#include "test_home.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void FillHive(HKEY root, int values = 9500) {
    for (int k = 0; k < values / 100; ++k) {
        HKEY key = nullptr;
        std::string path = "Software\\Velmora\\Sorvik\\Section" + std::to_string(k);
        RegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        for (int v = 0; v < 100; ++v) {
            std::string name = "Value" + std::to_string(v);
            std::string data = "text of value " + std::to_string(k * 100 + v);
            RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>(data.size() + 1));
        }
        RegCloseKey(key);
    }
}

// The argument is the number of values already in the hive: the cost of a
// write does not grow with it.
void BM_500Writes(benchmark::State& state) {
    sorvik::test::TempHome home;
    FillHive(HKEY_CURRENT_USER, static_cast<int>(state.range(0)));
    HKEY key = nullptr;
    RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Velmora\\Sorvik\\Settings", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                   &key, nullptr);
    DWORD n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            ++n;
            std::string name = "Write" + std::to_string(i);
            RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n);
        }
    }
    RegCloseKey(key);
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_500Writes)->Arg(0)->Arg(9500)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadOfAValue(benchmark::State& state) {
    sorvik::test::TempHome home;
    FillHive(HKEY_CURRENT_USER);
    for (auto _ : state) {
        char buf[64];
        DWORD size = sizeof buf;
        RegGetValue(HKEY_CURRENT_USER, "Software\\Velmora\\Sorvik\\Section50", "Value50", RRF_RT_REG_SZ, nullptr, buf,
                    &size);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_ReadOfAValue);

} // namespace

BENCHMARK_MAIN();
