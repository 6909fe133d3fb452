#pragma once
// Calendar helpers of the chart engine over yyyymmdd dates (local calendar
// days; no time zone is involved).
#include "market/civildate.h"

#include <cstdint>

namespace tadate {

// A real calendar date between 1900 and 2200.
inline bool IsValid(int ymd) {
    if (ymd < 19000101 || ymd > 22001231) return false;
    int y = ymd / 10000, m = ymd / 100 % 100, d = ymd % 100;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    int yy, mm, dd;
    market::CivilFromDays(market::DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)), yy, mm, dd);
    return yy == y && mm == m && dd == d;
}
// Days since 1970-01-01 (the date must be valid).
inline int64_t DayNumber(int ymd) {
    return market::DaysFromCivil(ymd / 10000, static_cast<unsigned>(ymd / 100 % 100), static_cast<unsigned>(ymd % 100));
}
inline int FromDayNumber(int64_t days) {
    int y, m, d;
    market::CivilFromDays(days, y, m, d);
    return y * 10000 + m * 100 + d;
}
// 0 Sunday .. 6 Saturday.
inline int Weekday(int ymd) {
    int64_t n = DayNumber(ymd);
    return static_cast<int>(((n % 7) + 7 + 4) % 7);   // 1970-01-01 was a Thursday
}
// The Sunday that starts the date's week (Sunday to Saturday), as a day number.
inline int64_t WeekStart(int ymd) { return DayNumber(ymd) - Weekday(ymd); }
inline int AddDays(int ymd, int days) { return FromDayNumber(DayNumber(ymd) + days); }

} // namespace tadate
