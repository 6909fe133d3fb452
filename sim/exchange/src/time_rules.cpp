// Exchange time, dates, clocks and price rules.
#include "sim/exchange.h"

#include "market/civildate.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace sim {

namespace {
constexpr int64_t kLocalOffsetMs = 8LL * 3600 * 1000;   // UTC+8

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

} // namespace

int64_t WallClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + offset_;
}

int DayNumber(int date) {
    return static_cast<int>(market::DaysFromCivil(date / 10000, static_cast<unsigned>(date / 100 % 100),
                                                  static_cast<unsigned>(date % 100)));
}

int DateOfDayNumber(int n) {
    int y, m, d;
    market::CivilFromDays(n, y, m, d);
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

int DayTape::TradesUntil(int secs) const {
    auto it = std::upper_bound(trades.begin(), trades.end(), secs,
                               [](int s, const Trade& t) { return s < t.secs; });
    return static_cast<int>(it - trades.begin());
}

} // namespace sim
