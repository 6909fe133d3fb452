// Tick tables of the markets and the rules built on them.
#include "market/tickrules.h"

#include <cstddef>
#include <cstdint>

namespace market {

namespace {
struct Band { int below; int tick; };   // tick applies to prices below `below`

constexpr Band kTwStock[] = {{1000, 1}, {5000, 5}, {10000, 10}, {50000, 50}, {100000, 100}, {INT32_MAX, 500}};
constexpr Band kTwWarrant[] = {{500, 1}, {1000, 5}, {5000, 10}, {10000, 50}, {50000, 100}, {INT32_MAX, 500}};
constexpr Band kOption[] = {{100, 1}, {500, 5}, {5000, 10}, {10000, 50}, {INT32_MAX, 100}};
// Hong Kong spread table, prices with 3 decimals; each band runs up to and
// including its upper bound (0.25 itself trades in steps of 0.001).
constexpr Band kHongKong[] = {{250, 1}, {500, 5}, {10000, 10}, {20000, 20}, {100000, 50}, {200000, 100},
                              {500000, 200}, {1000000, 500}, {2000000, 1000}, {5000000, 2000}, {INT32_MAX, 5000}};
constexpr Band kUnit[] = {{INT32_MAX, 1}};

template <size_t N>
int TickIn(const Band (&t)[N], int price) {
    for (const Band& b : t)
        if (price < b.below) return b.tick;
    return t[N - 1].tick;
}
} // namespace

int TickSize(TickRule rule, int price) {
    switch (rule) {
    case TickRule::TwStock: return TickIn(kTwStock, price);
    case TickRule::TwWarrant: return TickIn(kTwWarrant, price);
    case TickRule::Option: return TickIn(kOption, price);
    case TickRule::HongKong: return TickIn(kHongKong, price - 1);
    case TickRule::Index:
    case TickRule::Future:
    case TickRule::Fx: return TickIn(kUnit, price);
    }
    return 1;
}

int PriceUp(TickRule rule, int price) {
    if (price < 0) price = 0;
    int t = TickSize(rule, price + 1);  // the band above the price decides
    int p = (price / t) * t + t;       // next multiple of the band's tick above price
    return p;
}

int PriceDown(TickRule rule, int price) {
    if (price <= 1) return 1;
    int t = TickSize(rule, price - 1);  // the band below the price decides
    int p = ((price - 1) / t) * t;
    if (p < t) p = t;
    return p;
}

int RoundToTick(TickRule rule, int price) {
    if (price <= 0) return TickSize(rule, 0);
    int t = TickSize(rule, price);
    int lo = (price / t) * t;
    int hi = lo + t;
    int p = (price - lo) * 2 < t ? lo : hi;
    if (p <= 0) p = t;
    return p;
}

void DailyLimits(TickRule rule, int ref, int* up, int* down) {
    if (ref == kNoPrice || ref <= 0) { *up = kNoPrice; *down = kNoPrice; return; }
    int64_t rawUp = static_cast<int64_t>(ref) * 110 / 100;
    int64_t rawDown = (static_cast<int64_t>(ref) * 90 + 99) / 100;
    int u = static_cast<int>(rawUp);
    int tu = TickSize(rule, u);
    u = (u / tu) * tu;                   // inward: round down
    int d = static_cast<int>(rawDown);
    int td = TickSize(rule, d);
    d = ((d + td - 1) / td) * td;        // inward: round up
    if (d < td) d = td;
    *up = u;
    *down = d;
}

} // namespace market
