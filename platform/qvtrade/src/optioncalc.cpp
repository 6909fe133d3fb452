/*
 * Prices options on a forward with the Black 76 formula and turns a multi-leg strategy into
 * profit, Greek and summary figures over a grid of underlying prices. CalcStrategyStat checks its
 * input, lays out the grid, has Black76 price each option leg at each point, and adds the leg rows
 * into a total row stored after them. Extremes, break-evens, expectation and profit probability
 * are then read from that total row, so the legs must be summed first. The caller owns the objects
 * handed back.
 */
#include "qvtrade/optioncalc.h"

#include <cmath>
#include <memory>

namespace OptionCalcEng {

namespace {

constexpr double kDaysPerYear = 365.0;
constexpr int kMaxPoints = 1000000;

// erfc keeps its precision far out in the lower tail, where 1 + erf would cancel to zero.
double NormCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
double NormPdf(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2.0 * M_PI); }

// Probability that a lognormal price (median-adjusted so that its mean is S)
// ends at or below x.
double LognormalCdf(double x, double S, double sd) {
    if (x <= 0)
        return 0.0;
    // The term 0.5 * sd * sd moves the median below S so that the mean is S: with x = S = 100 and
    // sd = 0.2 the argument is 0.1 and the result about 0.54. sd must be above zero, which the
    // caller tests.
    return NormCdf((std::log(x / S) + 0.5 * sd * sd) / sd);
}

} // namespace

COptionCalcEng::Greeks COptionCalcEng::Black76(bool call, double F, double K, double years, double vol, double rate) {
    Greeks g{};
    // An expired option is worth its undiscounted intrinsic value, and the other Greeks stay zero.
    // This branch and the next also keep sq, a divisor below, from being zero.
    if (years <= 0) {
        g.price = call ? std::max(F - K, 0.0) : std::max(K - F, 0.0);
        g.delta = call ? (F > K ? 1.0 : 0.0) : (F < K ? -1.0 : 0.0);
        return g;
    }
    double df = std::exp(-rate * years);
    if (vol <= 0) {
        double intrinsic = call ? std::max(F - K, 0.0) : std::max(K - F, 0.0);
        g.price = df * intrinsic;
        g.delta = call ? (F > K ? df : 0.0) : (F < K ? -df : 0.0);
        g.theta = rate * g.price / kDaysPerYear;
        g.rho = -years * g.price / 100.0;
        return g;
    }
    // The logarithm needs F and K above zero; CalcStrategyStat ensures it with a grid that starts
    // at one price step or higher and strikes of at least 1.
    double sq = vol * std::sqrt(years);
    double d1 = (std::log(F / K) + 0.5 * sq * sq) / sq;
    double d2 = d1 - sq;
    if (call) {
        g.price = df * (F * NormCdf(d1) - K * NormCdf(d2));
        g.delta = df * NormCdf(d1);
    } else {
        g.price = df * (K * NormCdf(-d2) - F * NormCdf(-d1));
        g.delta = -df * NormCdf(-d1);
    }
    g.gamma = df * NormPdf(d1) / (F * sq);
    // Vega and rho are per percentage point, theta per calendar day. With the forward held fixed
    // the rate acts only through df, so rho is just -years * price.
    g.vega = F * df * NormPdf(d1) * std::sqrt(years) / 100.0;
    g.theta = (-F * df * NormPdf(d1) * vol / (2.0 * std::sqrt(years)) + rate * g.price) / kDaysPerYear;
    g.rho = -years * g.price / 100.0;
    return g;
}

COptionCalcEng::StatData* COptionCalcEng::CalcStrategyStat(int legCount, const Item* items, double S, double vol,
                                                           double vol2, double step, int priceStep,
                                                           double* firstPrice, double* lastPrice, BOOL withGreeks,
                                                           int days, PLSeries** plSeries,
                                                           GreekSeries** greekSeries) const {
    // Cleared before the checks, so a refused call leaves null and not an old pointer.
    if (plSeries)
        *plSeries = nullptr;
    if (greekSeries)
        *greekSeries = nullptr;
    // The negated comparisons also refuse NaN, which a plain S <= 0 would let through.
    if (legCount < 1 || !items || !(S > 0) || !(step > 0) || !(step < 100) || priceStep < 1 || !(vol >= 0) ||
        !(vol2 >= 0))
        return nullptr;
    for (int l = 0; l < legCount; ++l) {
        const Item& it = items[l];
        if ((it.kind != 1 && it.kind != 2) || it.volume < 1 || (it.kind == 2 && it.strike < 1) ||
            !std::isfinite(it.price))
            return nullptr;
    }
    if (vol2 == 0)
        vol2 = vol;
    if (days < 0)
        days = 0;

    const double ps = priceStep;
    // The bounds are rounded inward to multiples of the price step: S = 101, step = 10 and
    // priceStep = 5 give 90.9 to 111.1, hence the points 95, 100, 105 and 110.
    double first = std::ceil(S * (1.0 - step / 100.0) / ps) * ps;
    double last = std::floor(S * (1.0 + step / 100.0) / ps) * ps;
    if (first < ps)
        first = ps;
    if (last < first)
        last = first;
    long long points = static_cast<long long>((last - first) / ps) + 1;
    if (points > kMaxPoints)
        return nullptr;
    const int n = static_cast<int>(points);
    if (firstPrice)
        *firstPrice = first;
    if (lastPrice)
        *lastPrice = last;

    auto stat = std::make_unique<StatData>();
    auto pl = std::make_unique<PLSeries>();
    pl->count = n;
    pl->series = legCount + 1;
    // Point i of leg l is at l * n + i and the total row comes last: with 2 legs and 4 points the
    // total starts at index 8.
    pl->values.assign(static_cast<size_t>(n) * static_cast<size_t>(legCount + 1), 0.0);
    std::unique_ptr<GreekSeries> gs;
    if (withGreeks) {
        gs = std::make_unique<GreekSeries>();
        gs->count = n;
        gs->series = legCount + 1;
        for (auto& block : gs->values)
            block.assign(pl->values.size(), 0.0);
    }

    const size_t total = static_cast<size_t>(legCount) * static_cast<size_t>(n);
    for (int l = 0; l < legCount; ++l) {
        const Item& it = items[l];
        const double sign = it.buy ? 1.0 : -1.0;
        const double dps = it.dps > 0 ? it.dps : 1.0;
        const double scale = sign * it.volume;
        if (it.kind == 2)
            stat->stat[0] += sign * it.price * it.volume * dps;
        // Negative when the leg expires before the horizon; Black76 then returns the intrinsic
        // value at the grid price.
        const double years = (it.remainDays - days) / kDaysPerYear;
        for (int i = 0; i < n; ++i) {
            const double x = first + i * ps;
            const size_t at = static_cast<size_t>(l) * static_cast<size_t>(n) + static_cast<size_t>(i);
            double value;
            Greeks g{};
            if (it.kind == 1) {
                value = scale * (x - it.price) * dps;
                g.delta = 1.0;
            } else {
                g = Black76(it.call != 0, x, it.strike, years, vol2, riskless_);
                value = scale * (g.price - it.price) * dps;
            }
            pl->values[at] = value;
            pl->values[total + static_cast<size_t>(i)] += value;
            if (gs) {
                const double each[5] = {g.delta, g.gamma, g.vega, g.theta, g.rho};
                for (int k = 0; k < 5; ++k) {
                    gs->values[k][at] = scale * each[k];
                    gs->values[k][total + static_cast<size_t>(i)] += scale * each[k];
                }
            }
        }
    }

    // Extremes and break-evens of the total.
    const double* sum = pl->values.data() + total;
    int best = 0, worst = 0;
    // Strict comparisons keep the lowest price of a flat stretch.
    for (int i = 1; i < n; ++i) {
        if (sum[i] > sum[best])
            best = i;
        if (sum[i] < sum[worst])
            worst = i;
    }
    stat->stat[3] = sum[best];
    stat->stat[4] = first + best * ps;
    stat->stat[5] = sum[worst];
    stat->stat[6] = first + worst * ps;
    for (int i = 0; i < n; ++i) {
        const double x = first + i * ps;
        // A run of zeros is reported once, at its first point. A sign change between two points is
        // interpolated: totals 20 at 100 and -30 at 105 give 100 + 5 * 20 / 50 = 102.
        if (sum[i] == 0) {
            if (i == 0 || sum[i - 1] != 0)
                stat->breakEvens.push_back(x);
        } else if (i + 1 < n && sum[i + 1] != 0 && (sum[i] > 0) != (sum[i + 1] > 0)) {
            stat->breakEvens.push_back(x + ps * sum[i] / (sum[i] - sum[i + 1]));
        }
    }

    // Probability and expectation at the horizon: each point stands for the
    // prices within half a step of it, the end points for the tails.
    const double sd = vol * std::sqrt(days / kDaysPerYear);
    if (sd > 0) {
        double below = 0.0;
        for (int i = 0; i < n; ++i) {
            // Setting the last bound to 1 makes the masses add up to one. For the points 95 to 110
            // the first takes all below 97.5 and the last all above 107.5.
            const double upper = i + 1 < n ? LognormalCdf(first + (i + 0.5) * ps, S, sd) : 1.0;
            const double mass = upper - below;
            below = upper;
            stat->stat[1] += mass * sum[i];
            if (sum[i] > 0)
                stat->stat[2] += mass;
        }
    } else {
        // No spread: the price stays at S (between two points: interpolated).
        double pos = (S - first) / ps;
        int i = static_cast<int>(std::floor(pos));
        // Inward rounding can leave S outside the grid, so the ends are clamped before sum[i + 1]
        // is read.
        double value = i >= n - 1 ? sum[n - 1] : i < 0 ? sum[0] : sum[i] + (pos - i) * (sum[i + 1] - sum[i]);
        stat->stat[1] = value;
        stat->stat[2] = value > 0 ? 1.0 : 0.0;
    }

    if (plSeries)
        *plSeries = pl.release();
    if (greekSeries && gs)
        *greekSeries = gs.release();
    return stat.release();
}

} // namespace OptionCalcEng
