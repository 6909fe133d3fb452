// Exchange time, dates, clocks and price rules.
#include "sim/exchange.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace sim {

namespace {
constexpr int64_t kLocalOffsetMs = 8LL * 3600 * 1000;   // UTC+8

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int>(doe) - 719468;
}

void CivilFromDays(int z, int& y, int& m, int& d) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y += m <= 2;
}
} // namespace

int64_t WallClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + offset_;
}

int DayNumber(int date) { return DaysFromCivil(date / 10000, date / 100 % 100, date % 100); }

int DateOfDayNumber(int n) {
    int y, m, d;
    CivilFromDays(n, y, m, d);
    return y * 10000 + m * 100 + d;
}

int AddDays(int date, int days) { return DateOfDayNumber(DayNumber(date) + days); }

int Weekday(int date) {
    int n = DayNumber(date);
    int w = (n + 4) % 7;           // 1970-01-01 was a Thursday
    return w < 0 ? w + 7 : w;
}

bool IsValidDate(int date) {
    if (date < 19000101 || date > 21001231) return false;
    int m = date / 100 % 100, d = date % 100;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    return DateOfDayNumber(DayNumber(date)) == date;
}

int64_t ExchangeMs(int date, int secs) {
    return static_cast<int64_t>(DayNumber(date)) * 86400000LL + static_cast<int64_t>(secs) * 1000 - kLocalOffsetMs;
}

int DateOfMs(int64_t ms) {
    return DateOfDayNumber(static_cast<int>(FloorDiv(ms + kLocalOffsetMs, 86400000LL)));
}

int SecsOfMs(int64_t ms) {
    int64_t local = ms + kLocalOffsetMs;
    return static_cast<int>(FloorDiv(local, 1000) - FloorDiv(local, 86400000LL) * 86400);
}

// ---- price rules --------------------------------------------------------------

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
    if (ref == kNone || ref <= 0) { *up = kNone; *down = kNone; return; }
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

int DayTape::TradesUntil(int secs) const {
    auto it = std::upper_bound(trades.begin(), trades.end(), secs,
                               [](int s, const Trade& t) { return s < t.secs; });
    return static_cast<int>(it - trades.begin());
}

} // namespace sim
