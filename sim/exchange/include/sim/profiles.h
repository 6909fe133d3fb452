#pragma once
// Company facts of the simulated market's stocks, the same for every seed:
// when the company was founded and listed, its chairman, its seat and what it
// does. Shown on the basic-attribute pages of a stock.
#include <string>
#include <string_view>

namespace sim {

struct CompanyFacts {
    int founded = 0;           // yyyymmdd
    int listed = 0;            // yyyymmdd, after the founding
    std::string chairman;      // Chinese name
    std::string city;          // seat of the company
    std::string business;      // main business, from the industry
};

// The facts of a company by its symbol id and industry name.
CompanyFacts CompanyFactsOf(std::string_view id, std::string_view industry);

} // namespace sim
