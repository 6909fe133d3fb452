// Settings reads as a program start makes them: 125 reads, each a separate
// call, of the keys of one qv.ini of 20 sections and 200 keys that has not
// changed since it was first read.
#include "win32/profile.h"

#include "test_home.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

void BM_125SettingReads(benchmark::State& state) {
    sorvik::test::TempHome home;
    const std::string ini = home.str() + "/qv.ini";
    {
        std::ofstream out(ini, std::ios::binary);
        for (int s = 0; s < 20; ++s) {
            out << "[Section" << s << "]\r\n";
            for (int k = 0; k < 10; ++k) out << "Key" << k << "=value " << s * 10 + k << "\r\n";
            out << "\r\n";
        }
    }
    // A file changed in the last moment is read again each time; this one
    // has settled, as a program's qv.ini has.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    char buf[64];
    size_t bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < 125; ++i) {
            const std::string section = "Section" + std::to_string(i % 20);
            const std::string key = "Key" + std::to_string(i % 10);
            bytes += GetPrivateProfileString(section.c_str(), key.c_str(), "", buf, sizeof buf, ini.c_str());
        }
    }
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_125SettingReads)->Unit(benchmark::kMicrosecond);

} // namespace
