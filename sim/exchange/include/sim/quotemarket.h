#pragma once
// The simulated exchange as the quote service's market (quote/market.h).
//
// SetQuoteExchange hands the quote service a maker of simulated exchanges:
// from the next VDInitData on, the service runs on a new exchange of the
// seed, the listing date (0: the date of the service's clock then) and the
// number of further listed stocks given (see sim::Exchange). The simulated
// market's start-up (CSimMarket::TakeOptions, first thing in the program's
// main) and the tests' set-up call it before the quote service starts. Calls
// of the thread that owns the quote layer.
#include "sim/exchange.h"

#include <cstdint>

namespace sim {

// The seed of the program's simulated market.
inline constexpr uint64_t kQuoteSeed = 20240601;

void SetQuoteExchange(uint64_t seed = kQuoteSeed, int listingDate = 0, int extraListedStocks = 0);

// The exchange the quote service runs on; null before VDInitData or when
// the service runs on another market.
const Exchange* QuoteExchange();

} // namespace sim
