// Timing and counters of the benchmarks that relay a day's notifications to
// windows and, by turns in the same rounds, to bare windows (the floor).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace bench {

inline double SecondsSince(const std::chrono::steady_clock::time_point& from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The time a notification took through the windows and through the bare
// ones, their ratio against the goal of 4, and the allocations a notification.
inline void SetRelayCounters(benchmark::State& state, double relaySeconds, double bareSeconds, long long allocs,
                             long long notifications) {
    const double n = static_cast<double>(std::max(1LL, notifications));
    state.counters["notifications"] = static_cast<double>(notifications);
    state.counters["us_per_notification"] = relaySeconds * 1e6 / n;
    state.counters["bare_us_per_notification"] = bareSeconds * 1e6 / n;
    state.counters["ratio"] = bareSeconds > 0 ? relaySeconds / bareSeconds : 0;
    state.counters["target"] = 4.0;
    state.counters["allocs_per_notification"] = static_cast<double>(allocs) / n;
}

} // namespace bench
