// Exchange time and dates (UTC+8, no daylight saving), and the machine's clock.
#include "market/exchangetime.h"

#include "market/civildate.h"

#include <chrono>

namespace market {

namespace {
constexpr int64_t kLocalOffsetMs = 8LL * 3600 * 1000;   // UTC+8

// Rounds toward negative infinity, where plain division would truncate toward zero, so moments
// before 1970 land in their own day: FloorDiv(-1, 86400000) is -1, not 0. `b` must be positive.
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

// 0 is Sunday, 6 Saturday.
int Weekday(int date) {
    int n = DayNumber(date);
    int w = (n + 4) % 7;           // 1970-01-01 was a Thursday
    // The remainder takes the sign of `n`: day -5 gives -1, which becomes 6.
    return w < 0 ? w + 7 : w;
}

bool IsValidDate(int date) {
    if (date < 19000101 || date > 21001231) return false;
    int m = date / 100 % 100, d = date % 100;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    // The round trip rejects days the month lacks: 20230229 comes back as 20230301.
    return DateOfDayNumber(DayNumber(date)) == date;
}

// `secs` may be negative: 20240102 with -3600 is 23:00 on 1 January, and DateOfMs then gives
// 20240101, not the trade date.
int64_t ExchangeMs(int date, int secs) {
    return static_cast<int64_t>(DayNumber(date)) * 86400000LL + static_cast<int64_t>(secs) * 1000 - kLocalOffsetMs;
}

int DateOfMs(int64_t ms) {
    return DateOfDayNumber(static_cast<int>(FloorDiv(ms + kLocalOffsetMs, 86400000LL)));
}

// Gives 0 to 86399, dropping milliseconds.
int SecsOfMs(int64_t ms) {
    int64_t local = ms + kLocalOffsetMs;
    return static_cast<int>(FloorDiv(local, 1000) - FloorDiv(local, 86400000LL) * 86400);
}

} // namespace market
