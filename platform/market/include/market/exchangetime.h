#pragma once
// Exchange time (UTC+8, no daylight saving) and the clocks the quote service
// and the simulated exchange follow. Times of day are seconds from the trade
// date's midnight in exchange time; a night session that starts the evening
// before has negative seconds.
#include <cstdint>

namespace market {

// ---- Clocks ---------------------------------------------------------------

// Source of the current instant (milliseconds since 1970 UTC).
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t NowMs() const = 0;
};

// The machine's clock, optionally shifted by a fixed offset.
class WallClock : public Clock {
public:
    explicit WallClock(int64_t offsetMs = 0) : offset_(offsetMs) {}
    int64_t NowMs() const override;
private:
    int64_t offset_;
};

// A clock that only moves when told (tests and benchmarks).
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t ms) : now_(ms) {}
    int64_t NowMs() const override { return now_; }
    void Set(int64_t ms) { now_ = ms; }
    void Advance(int64_t ms) { now_ += ms; }
private:
    int64_t now_;
};

// ---- Exchange time and dates ------------------------------------------------

int64_t ExchangeMs(int date, int secs);     // instant of a local date and second
int DateOfMs(int64_t epochMs);              // local date yyyymmdd
int SecsOfMs(int64_t epochMs);              // local seconds of the day
int DayNumber(int date);                    // days since 1970-01-01
int DateOfDayNumber(int dayNumber);
int AddDays(int date, int days);
int Weekday(int date);                      // 0 Sunday .. 6 Saturday
bool IsValidDate(int date);

} // namespace market
