// The option strategy calculator: Black-76 against published values and its
// Greeks against finite differences of the price; a strategy's payoff at
// expiry, extremes, break-evens and probabilities against values worked out
// by hand and from the closed form of the lognormal expectation.
#include "qvtrade/optioncalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using OptionCalcEng::COptionCalcEng;

// The tolerance of 5e-4 covers the four decimals the expected prices are given to. The last two
// cases share one price because parity makes the call and the put equal when F equals K.
TEST(Black76, PublishedValues) {
    struct Case {
        bool call;
        double F, K, years, vol, rate, price;
    };
    const Case cases[] = {
        {false, 20, 20, 4.0 / 12, 0.25, 0.09, 1.1166},   // futures put, rounded to 1.12 in the textbook
        {true, 19, 19, 0.75, 0.28, 0.10, 1.7011},        // at the money: call and put equal
        {false, 19, 19, 0.75, 0.28, 0.10, 1.7011},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(COptionCalcEng::Black76(c.call, c.F, c.K, c.years, c.vol, c.rate).price, c.price, 5e-4)
            << c.call << " " << c.F << " " << c.K;
}

// Put-call parity ties the two prices together without a reference value: at K 16800 they differ
// by 700 discounted over 45 days, about 698.71. The three strikes put the call in, at and out of
// the money.
TEST(Black76, ParityAndGreeksAgreeWithTheirDefinitions) {
    const double F = 17500, T = 45.0 / 365, v = 0.22, r = 0.015;
    for (double K : {16800.0, 17500.0, 18300.0}) {
        auto c = COptionCalcEng::Black76(true, F, K, T, v, r);
        auto p = COptionCalcEng::Black76(false, F, K, T, v, r);
        EXPECT_NEAR(c.price - p.price, std::exp(-r * T) * (F - K), 1e-6) << K;
        for (bool call : {true, false}) {
            auto g = call ? c : p;
            // Kind and strike stay fixed here, so one input at a time can be shifted while the
            // others keep their base value.
            auto price = [&](double f, double t, double vol, double rate) {
                return COptionCalcEng::Black76(call, f, K, t, vol, rate).price;
            };
            const double h = 0.5;
            EXPECT_NEAR(g.delta, (price(F + h, T, v, r) - price(F - h, T, v, r)) / (2 * h), 1e-6) << K;
            // The second difference reuses g.price as its middle term, so price and gamma must
            // come from the same inputs.
            EXPECT_NEAR(g.gamma, (price(F + h, T, v, r) - 2 * g.price + price(F - h, T, v, r)) / (h * h), 1e-6) << K;
            // The final division by 100 sets the unit: vega is the price change for one percentage
            // point of volatility, not for a change of 1.0. Rho below follows the same convention.
            EXPECT_NEAR(g.vega, (price(F, T, v + 1e-4, r) - price(F, T, v - 1e-4, r)) / 2e-4 / 100, 1e-4) << K;
            const double day = 1.0 / 365;
            // Theta is the change over one calendar day as expiry nears. It is measured over a
            // hundredth of a day and scaled by 100; the difference is one-sided, hence the wider
            // tolerance.
            EXPECT_NEAR(g.theta, price(F, T - day / 100, v, r) * 100 - price(F, T, v, r) * 100, 0.02) << K;
            EXPECT_NEAR(g.rho, (price(F, T, v, r + 1e-5) - price(F, T, v, r - 1e-5)) / 2e-5 / 100, 1e-4) << K;
        }
    }
}

// With zero time left, the volatility and rate passed in must have no effect. Against strike 100,
// a call at 105 is worth exactly 5 with delta 1, and a put at 95 is worth 5 with delta -1.
TEST(Black76, AtExpiryIsIntrinsic) {
    struct Case {
        bool call;
        double F, price, delta;
    };
    const Case cases[] = {{true, 105, 5, 1}, {true, 95, 0, 0}, {false, 95, 5, -1}, {false, 105, 0, 0}};
    for (const Case& c : cases) {
        auto g = COptionCalcEng::Black76(c.call, c.F, 100, 0, 0.3, 0.05);
        EXPECT_DOUBLE_EQ(g.price, c.price);
        EXPECT_DOUBLE_EQ(g.delta, c.delta);
        EXPECT_DOUBLE_EQ(g.gamma, 0);
    }
}

// Owns the three objects a calculation hands back, so they are freed when a test ends, even after
// a failed assertion.
struct Result {
    std::unique_ptr<COptionCalcEng::StatData> stat;
    std::unique_ptr<COptionCalcEng::PLSeries> pl;
    std::unique_ptr<COptionCalcEng::GreekSeries> greeks;
    double first = 0, last = 0;
    // The series lie one after another, count values each, with the total last. For two legs and
    // 701 prices, 17500 is at 2 * 701 + 350. The price must lie within first and last, as there is
    // no range check.
    double Total(double price) const {
        int i = static_cast<int>(price - first);
        return pl->values[static_cast<size_t>((pl->series - 1) * pl->count + i)];
    }
};

// Values the legs `days` days from now. The 2.0 spans two percent of S to either side, and the 1
// after it steps the prices by one point, which Total relies on.
Result Calc(const std::vector<COptionCalcEng::Item>& legs, double S, double vol, int days, double rate = 0.0) {
    COptionCalcEng eng;
    eng.Set_RisklessR(rate);
    Result r;
    COptionCalcEng::PLSeries* pl = nullptr;
    COptionCalcEng::GreekSeries* gs = nullptr;
    r.stat.reset(eng.CalcStrategyStat(static_cast<int>(legs.size()), legs.data(), S, vol, 0, 2.0, 1, &r.first,
                                      &r.last, TRUE, days, &pl, &gs));
    // The series pointers are filled by the call above, so ownership can be taken only after it
    // returns.
    r.pl.reset(pl);
    r.greeks.reset(gs);
    return r;
}

// Builds a one-contract leg of kind 2, an option, worth 50 per point. The values are positional
// and must follow the field order of Item.
COptionCalcEng::Item Option(bool buy, bool call, int strike, double price, int days = 30) {
    return {2, buy ? 1 : 0, price, 1, call ? 1 : 0, strike, days, 1, 0, 50};
}

TEST(Strategy, BullCallSpreadAtExpiry) {
    Result r = Calc({Option(true, true, 17400, 120), Option(false, true, 17600, 40)}, 17500, 0.2, 30);
    ASSERT_TRUE(r.stat && r.pl && r.greeks);
    // Two percent of 17500 is 350, which gives 17150 to 17850, or 701 whole prices with both ends
    // counted.
    EXPECT_EQ(r.first, 17150);
    EXPECT_EQ(r.last, 17850);
    ASSERT_EQ(r.pl->count, 701);
    // One series for each of the two legs, then their total.
    ASSERT_EQ(r.pl->series, 3);
    struct Point {
        double price, total;
    };
    // At 17500 the bought call gives (100 - 120) * 50 = -1000 and the sold one keeps 40 * 50 =
    // 2000, so the total is 1000.
    const Point points[] = {{17150, -4000}, {17400, -4000}, {17480, 0}, {17500, 1000}, {17600, 6000}, {17850, 6000}};
    for (const Point& p : points)
        EXPECT_DOUBLE_EQ(r.Total(p.price), p.total) << p.price;
    // The sold leg alone at 17700: (40 - 100) * 50.
    EXPECT_DOUBLE_EQ(r.pl->values[static_cast<size_t>(r.pl->count + 550)], -3000);

    const double* s = r.stat->stat;
    EXPECT_DOUBLE_EQ(s[0], 4000);            // (120 - 40) * 50 paid
    EXPECT_DOUBLE_EQ(s[3], 6000);
    // The best result holds from 17600 to 17850; the lowest price that reaches it is the one
    // expected. The worst result below is placed the same way, at 17150.
    EXPECT_DOUBLE_EQ(s[4], 17600);
    EXPECT_DOUBLE_EQ(s[5], -4000);
    EXPECT_DOUBLE_EQ(s[6], 17150);
    ASSERT_EQ(r.stat->breakEvens.size(), 1u);
    EXPECT_DOUBLE_EQ(r.stat->breakEvens[0], 17480);
    // From the closed form of the lognormal (mean 17500, 20% a year, 30 days).
    EXPECT_NEAR(s[2], 0.4963199, 1e-4);
    // The mean payoff of the spread is about 97.72 points; less the 80 paid and times 50, that is
    // the expected profit.
    EXPECT_NEAR(s[1], 886.2088, 2.0);

    // At expiry the delta of the total is the number of calls in the money.
    const auto& delta = r.greeks->values[0];
    // The Greeks use the same layout as the profit series, so the total starts after two leg
    // series. They are not multiplied by the 50 per point.
    size_t totalAt = static_cast<size_t>(2 * r.pl->count);
    EXPECT_DOUBLE_EQ(delta[totalAt + 100], 0);    // 17250
    EXPECT_DOUBLE_EQ(delta[totalAt + 350], 1);    // 17500
    EXPECT_DOUBLE_EQ(delta[totalAt + 600], 0);    // 17750
}

TEST(Strategy, BeforeExpiryLegsAreValuedAndGreeksSum) {
    const double rate = 0.01;
    Result r = Calc({Option(false, false, 17300, 60, 40), Option(false, true, 17700, 55, 40),
                     {1, 0, 17500, 2, 0, 0, 40, 1, 0, 0}},
                    17500, 0.18, 38, rate);
    ASSERT_TRUE(r.stat && r.greeks);
    // The options have 40 days left and are valued after 38, which leaves two.
    const double T = 2.0 / 365;
    const int i = 350;   // 17500
    auto put = COptionCalcEng::Black76(false, 17500, 17300, T, 0.18, rate);
    auto call = COptionCalcEng::Black76(true, 17500, 17700, T, 0.18, rate);
    size_t n = static_cast<size_t>(r.pl->count);
    // A sold leg gains when its model price falls below the premium received, hence the minus
    // sign.
    EXPECT_NEAR(r.pl->values[i], -(put.price - 60) * 50, 1e-9);
    EXPECT_NEAR(r.pl->values[n + i], -(call.price - 55) * 50, 1e-9);
    EXPECT_DOUBLE_EQ(r.pl->values[2 * n + i], 0);            // short futures at its own price
    EXPECT_DOUBLE_EQ(r.pl->values[2 * n + i + 10], -20);     // 10 points up, two contracts, 1 a point
    // Three legs put the total in the fourth series, at offset 3 * n.
    for (int g = 0; g < 5; ++g) {
        const auto& v = r.greeks->values[g];
        EXPECT_NEAR(v[3 * n + i], v[i] + v[n + i] + v[2 * n + i], 1e-12) << g;
    }
    // A future has a delta of 1 per contract, so two sold contracts give -2.
    EXPECT_DOUBLE_EQ(r.greeks->values[0][2 * n + i], -2);
    EXPECT_NEAR(r.greeks->values[0][i], -put.delta, 1e-12);
    // A negative premium is money received, here 5750; the futures leg adds nothing to it.
    EXPECT_DOUBLE_EQ(r.stat->stat[0], -(60 + 55) * 50);      // premium received
    ASSERT_EQ(r.stat->breakEvens.size(), 2u);
    EXPECT_LT(r.stat->breakEvens[0], 17500);
    EXPECT_GT(r.stat->breakEvens[1], 17500);
}

TEST(Strategy, BadInputGivesNothing) {
    COptionCalcEng eng;
    COptionCalcEng::Item good = Option(true, true, 17500, 100);
    COptionCalcEng::Item noStrike = good;
    noStrike.strike = 0;
    COptionCalcEng::Item badKind = good;
    badKind.kind = 3;
    COptionCalcEng::Item noVolume = good;
    noVolume.volume = 0;
    struct Case {
        const char* name;
        int legs;
        const COptionCalcEng::Item* item;
        double S, vol, step;
        int priceStep;
    };
    const Case cases[] = {
        {"no legs", 0, &good, 17500, 0.2, 2, 1},    {"no price", 1, &good, 0, 0.2, 2, 1},
        {"zero step", 1, &good, 17500, 0.2, 0, 1},  {"step 100", 1, &good, 17500, 0.2, 100, 1},
        {"price step", 1, &good, 17500, 0.2, 2, 0}, {"negative vol", 1, &good, 17500, -0.1, 2, 1},
        {"no strike", 1, &noStrike, 17500, 0.2, 2, 1}, {"kind", 1, &badKind, 17500, 0.2, 2, 1},
        {"volume", 1, &noVolume, 17500, 0.2, 2, 1},
    };
    for (const Case& c : cases) {
        // A non-null marker that is never dereferenced: finding null afterwards proves that a
        // refused call clears the output pointer.
        COptionCalcEng::PLSeries* pl = reinterpret_cast<COptionCalcEng::PLSeries*>(1);
        EXPECT_EQ(eng.CalcStrategyStat(c.legs, c.item, c.S, c.vol, 0, c.step, c.priceStep, nullptr, nullptr, TRUE, 0,
                                       &pl, nullptr),
                  nullptr)
            << c.name;
        EXPECT_EQ(pl, nullptr) << c.name;
    }
}

} // namespace
