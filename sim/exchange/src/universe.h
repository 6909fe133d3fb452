#pragma once
// The list of instruments the simulated exchange trades.
#include "sim/exchange.h"

#include <functional>
#include <vector>

namespace sim::detail {

// Close of an already built instrument (by index) on a date.
using ClosePriceFn = std::function<int32_t(const std::vector<Instrument>&, int index, int date)>;
// The trading day on or after a date in a calendar.
using NextTradingDayFn = std::function<int(int calendarIndex, int date)>;

// Builds the instruments. They are the same on every run: names, prices and
// activity come from hashes of the codes. `closeOf` places option strikes
// and warrant strikes near the market of the listing date. `extraListed`
// more listed stocks follow every other instrument (0: the usual market).
std::vector<Instrument> BuildUniverse(int listingDate, const ClosePriceFn& closeOf,
                                      const NextTradingDayFn& nextTradingDay, int extraListed = 0);

// Third Wednesday of a month (yyyymm), the monthly expiry day.
int ThirdWednesday(int yyyymm);

// Month letter of a TAIFEX contract: calls and futures 'A'..'L', puts 'M'..'X'.
char MonthLetter(int month, bool put);

} // namespace sim::detail
