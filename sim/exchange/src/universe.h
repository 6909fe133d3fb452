#pragma once
// The list of instruments the simulated exchange trades.
#include "sim/exchange.h"

#include <functional>
#include <vector>

namespace sim::detail {

// Builds the instruments. `closeOf` gives the close of an already built
// instrument on a date (used to place option strikes and warrant strikes near
// the market of the listing date).
std::vector<Instrument> BuildUniverse(uint64_t seed, int listingDate,
                                      const std::function<int32_t(const std::vector<Instrument>&, int, int)>& closeOf,
                                      const std::function<int(int calendarIndex, int date)>& nextTradingDay);

// Third Wednesday of a month (yyyymm), the monthly expiry day.
int ThirdWednesday(int yyyymm);

// Month letter of a TAIFEX contract: calls and futures 'A'..'L', puts 'M'..'X'.
char MonthLetter(int month, bool put);

} // namespace sim::detail
