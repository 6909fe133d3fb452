#pragma once
// Bars of a made-up price path for the chart benchmarks: a slow wave with
// small daily swings, dated one day apart, volumes spread over 1000-5999.
#include "chart/tarecords.h"

#include <cmath>
#include <cstdint>
#include <vector>

inline std::vector<TAKData> MakeSyntheticBars(int count) {
    std::vector<TAKData> v(static_cast<size_t>(count));
    double p = 10000;
    for (int i = 0; i < count; ++i) {
        p *= 1.0 + 0.01 * std::sin(i * 0.37) * std::cos(i * 0.011);
        TAKData& b = v[static_cast<size_t>(i)];
        b.date = 19000101 + i;
        b.close = static_cast<int>(p);
        b.open = static_cast<int>(p * 0.998);
        b.high = static_cast<int>(p * 1.01);
        b.low = static_cast<int>(p * 0.99);
        b.volume = 1000 + (static_cast<int64_t>(i) * 7919) % 5000;
    }
    return v;
}
