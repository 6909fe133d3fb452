#pragma once
// Bars of a made-up price path for the chart benchmarks: a random walk from
// 100.00 (prices in hundredths) with daily moves of up to about 2 %, kept
// between 20.00 and 500.00 by turning back at either edge, so that every
// window over a million bars holds moving prices; highs and lows lie up to
// 1 % beyond the open and close, bars are dated one day apart and volumes
// spread over 1000-5999. The seed is fixed: every run sees the same bars.
#include "chart/tarecords.h"

#include <algorithm>
#include <cstdint>
#include <vector>

inline std::vector<TAKData> MakeSyntheticBars(int count) {
    std::vector<TAKData> v(static_cast<size_t>(count));
    uint64_t state = 0x9E3779B97F4A7C15ull;
    // A uniform number in [0, 1) from a xorshift generator.
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
    };
    constexpr double kLow = 2000, kHigh = 50000;
    double p = 10000;
    for (int i = 0; i < count; ++i) {
        const double open = p;
        double step = (next() - 0.5) * 0.04;
        if ((p > kHigh * 0.9 && step > 0) || (p < kLow * 1.1 && step < 0)) step = -step;
        p = std::clamp(p * (1.0 + step), kLow, kHigh);
        TAKData& b = v[static_cast<size_t>(i)];
        b.date = 19000101 + i;
        b.open = static_cast<int>(open);
        b.close = static_cast<int>(p);
        b.high = static_cast<int>(std::max(open, p) * (1.0 + 0.01 * next()));
        b.low = static_cast<int>(std::min(open, p) * (1.0 - 0.01 * next()));
        b.volume = 1000 + (static_cast<int64_t>(i) * 7919) % 5000;
    }
    return v;
}
