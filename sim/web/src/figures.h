#pragma once
// The figures the simulated web site shows of a symbol, made from the
// simulated exchange's reference data and daily bars: the company's facts
// (the name the quote screens show), the institutional investors' trading
// and the technical indicators of the days up to the last trading day, as
// the quote service's history and the K-line chart's indicators give them.
#include "sim/exchange.h"

#include <cstdint>
#include <string>
#include <vector>

namespace simweb::figures {

// The newest trade date with a closed daily bar at `nowMs` (as the quote
// service's history has it), and the trading days up to it, newest first.
int LastClosedDate(const sim::Exchange& ex, int index, int64_t nowMs);
std::vector<int> DaysBack(const sim::Exchange& ex, int index, int last, int count);
std::string DateText(int yyyymmdd);   // "2026/12/29"

// A stock's company facts as its pages show them.
struct Company {
    std::string code, name, fullName, industry, chair, founded, listed, address, business;
    double capital = 0;                  // paid-in capital, hundred millions (shares at NT$10)
    double eps[4] = {0, 0, 0, 0};        // the last four quarters, oldest first
    double EpsTotal() const { return eps[0] + eps[1] + eps[2] + eps[3]; }
};
// False for an instrument that is no listed, OTC or emerging stock.
bool CompanyOf(const sim::Exchange& ex, int index, Company* out);

// The institutional investors' net trades of a day (board lots) and the
// foreign investors' holding ratio (percent): the quote service's
// institutional series of the same day.
struct Institutional {
    int date = 0;
    double foreign = 0, trust = 0, dealer = 0, foreignHolding = 0;
};
std::vector<Institutional> InstitutionalDays(const sim::Exchange& ex, int index, const std::vector<int>& days);

// The technical indicators of a day over the daily bars, with the K-line
// chart's default parameters and formulas: RSI(6), RSI(12), KD(9,3,3),
// MACD(12,26,9) of the weighted close (DIF and its average, in price), BIAS(10).
struct Indicators {
    int date = 0;
    double rsi6 = 0, rsi12 = 0, k = 0, d = 0, dif = 0, macd = 0, bias10 = 0;
};
// The rows of the newest `count` days up to `last`, newest first.
std::vector<Indicators> IndicatorDays(const sim::Exchange& ex, int index, int last, int count);

} // namespace simweb::figures
