#pragma once
// The intraday indicators that the tick chart computes from its own trades:
// series of values, one per trade, for the indicator area under the chart.
#include <limits>
#include <vector>

namespace tickchart {

// One trade as the indicator area reads it: time (seconds of the day),
// price, volume and side mark (49 an inner-side trade, 50 an outer-side
// one, anything else neither).
struct IndTrade {
    int time = 0;
    int price = 0;
    int volume = 0;
    int side = 0;
};

// One line of an indicator: its colour-scheme entry, the string id of its
// name (0 for none) and one value per trade (NaN where the trade gives no
// point).
struct IndLine {
    int color = 27;
    unsigned name = 0;
    std::vector<double> values;
};

enum class IndValueKind { kCount, kVolume, kPrice };

struct IndResult {
    bool bars = false;       // drawn as bars from zero, else as lines
    bool zeroLine = false;   // a dotted line at zero (difference indicators)
    IndValueKind kind = IndValueKind::kCount;
    std::vector<IndLine> lines;
    double high = 0;         // the range of every value of every line
    double low = 0;
    bool HasValues() const { return high > low || (high == low && high != 0); }
};

inline constexpr double kIndNoValue = std::numeric_limits<double>::quiet_NaN();
inline constexpr int kSideInner = 49;
inline constexpr int kSideOuter = 50;
inline constexpr unsigned kStrOuterSide = 63554;   // 外盤
inline constexpr unsigned kStrInnerSide = 63555;   // 內盤

// Whether the chart computes indicator `id` from its trades.
bool IsTradeIndicator(int id);
// Computes indicator `id` over the trades in order; false (and an empty
// result) for an indicator the trades do not give. A trade without a valid
// time or volume adds no point.
bool ComputeTradeIndicator(int id, const std::vector<IndTrade>& trades, IndResult& out);

} // namespace tickchart
