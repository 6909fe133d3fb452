#pragma once
// The simulated exchange under the quote service, for the parts of the
// program that simulate the rest of the market beside it (the simulated
// broker lists the exchange's contracts from it). Calls of the thread that
// owns the quote layer, like the other calls of the service.
#include <cstdint>

namespace sim {
class Exchange;
}

// The exchange the service runs on; null before VDInitData.
const sim::Exchange* VDGetSimExchange();
// The service's clock now, milliseconds since 1970 UTC; 0 before VDInitData.
int64_t VDGetSimNowMs();
