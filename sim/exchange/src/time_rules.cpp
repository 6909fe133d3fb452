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

int DayTape::TradesUntil(int secs) const {
    auto it = std::upper_bound(trades.begin(), trades.end(), secs,
                               [](int s, const Trade& t) { return s < t.secs; });
    return static_cast<int>(it - trades.begin());
}

} // namespace sim
