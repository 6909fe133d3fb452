#pragma once
// Company facts of the simulated market's stocks, the same for every seed:
// when the company was founded and listed, its chairman, its seat and what it
// does. Shown on the basic-attribute pages of a stock.
#include "market/marketdata.h"

#include <string>
#include <string_view>

namespace sim {

using market::CompanyFacts;   // market/marketdata.h

// The facts of a company by its symbol id and industry name.
CompanyFacts CompanyFactsOf(std::string_view id, std::string_view industry);

} // namespace sim
