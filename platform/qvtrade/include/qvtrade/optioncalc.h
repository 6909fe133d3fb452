#pragma once
// The option strategy calculator: the value of a set of futures and option
// legs over a range of underlying prices, at expiry or at a day before it,
// with the Greeks of each leg and of the whole.
//
// Options are valued with Black-76 on the underlying price S (European,
// discounted at the riskless rate set by Set_RisklessR). Units:
//   - volatilities and rates are annual fractions (0.2 is 20%);
//   - values are in points times the leg's value per point (1 when it is 0,
//     as for futures legs) times its volume; a sold leg counts negative;
//   - Greeks of a leg are per contract times volume, signed by side: delta,
//     gamma, vega (per 1% of volatility), theta (per calendar day), rho (per 1%
//     of the rate).
#include "win32/types.h"

#include <vector>

namespace OptionCalcEng {

class COptionCalcEng {
public:
    // One leg (48 bytes).
    struct Item {
        int kind;          // 1 futures, 2 option
        int buy;           // 1 bought, 0 sold
        double price;      // price paid or received, in points
        int volume;
        int call;          // 1 call, 0 put (options)
        int strike;        // options
        int remainDays;    // calendar days to the contract's expiry
        int month;         // the contract month's number (not used by the calculator)
        int reserved;
        double dps;        // value per point (options); 0 counts as 1
    };

    // The seven statistics, over the priced range at the horizon:
    //   [0] net premium paid (received is negative), [1] expected profit and
    //   [2] probability of profit under a lognormal underlying with volatility
    //   `vol` whose mean is S, [3] the largest value of the total and [4] the
    //   price where it is first reached, [5] the smallest value (a loss when
    //   negative) and [6] the price where it is first reached;
    // and the break-even prices (where the total changes sign), ascending.
    struct StatData {
        double stat[7] = {};
        std::vector<double> breakEvens;
    };
    // `count` points per series; `values` holds `count` values for each leg
    // in leg order and then `count` for the total. Point i is at price
    // first + i * priceStep.
    struct PLSeries {
        int count = 0;
        int series = 0;
        std::vector<double> values;
    };
    // Five blocks laid out like PLSeries::values: delta, gamma, vega, theta, rho.
    struct GreekSeries {
        int count = 0;
        int series = 0;
        std::vector<double> values[5];
    };

    void Set_RisklessR(double rate) { riskless_ = rate; }
    double GetRisklessR() const { return riskless_; }

    // Prices S*(1 - step%) to S*(1 + step%) on multiples of `priceStep`,
    // valued `days` days from now (legs whose remaining days are used up are
    // at expiry). `vol` drives the probabilities, `vol2` (0: `vol`) values the
    // options before expiry. Returns null for bad input (no legs, S not above
    // 0, step not in (0, 100), priceStep below 1, negative volatility, a leg
    // with a kind other than 1 or 2, a volume below 1 or a strike below 1).
    // The caller owns (deletes) what is returned and the series; a null out
    // pointer skips that output.
    StatData* CalcStrategyStat(int legCount, const Item* items, double S, double vol, double vol2, double step,
                               int priceStep, double* firstPrice, double* lastPrice, BOOL withGreeks, int days,
                               PLSeries** plSeries, GreekSeries** greekSeries) const;

    // Black-76 value and Greeks of one option per contract (no side, volume or
    // value per point): price, delta, gamma, vega per 1%, theta per day, rho per 1%.
    struct Greeks {
        double price, delta, gamma, vega, theta, rho;
    };
    static Greeks Black76(bool call, double F, double K, double years, double vol, double rate);

private:
    double riskless_ = 0.0;
};

static_assert(sizeof(COptionCalcEng::Item) == 48);

} // namespace OptionCalcEng
