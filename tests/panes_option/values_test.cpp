// The values behind the T-quote's cells: the option calculator against the
// textbook formulas computed here, and the legs of the arbitrage orders.
#include "panes/option/optionorder.h"
#include "qvstock/calcengine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The standard normal distribution function, through the identity N(x) = erfc(-x / sqrt(2)) / 2.
// N(0) is 0.5, and N(x) + N(-x) is 1, which the put formulas below rely on.
double N(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Black-Scholes (or Black-76 on a futures price with `futures`).
void Textbook(bool call, double s, double k, double t, double vol, double r, bool futures, double& price,
              double& delta) {
    // A futures price grows at no rate, so the drift in d1 is 0 for it and r for a spot price.
    // With s = k = 100, t = 1, vol = 0.2 and r = 0.05, d1 is 0.02 / 0.2 = 0.1 on futures and 0.07
    // / 0.2 = 0.35 on spot.
    const double carry = futures ? 0.0 : r;
    // Divides by vol * sqrt(t), so both the volatility and the time must be above zero.
    const double d1 = (std::log(s / k) + (carry + vol * vol / 2) * t) / (vol * std::sqrt(t));
    const double d2 = d1 - vol * std::sqrt(t);
    const double discount = std::exp(-r * t);
    // This is the present value of the underlying: a futures price is due at expiry and is
    // discounted, a spot price already is a present value.
    const double forward = futures ? s * discount : s;
    if (call) {
        price = forward * N(d1) - k * discount * N(d2);
        delta = futures ? discount * N(d1) : N(d1);
    } else {
        price = k * discount * N(-d2) - forward * N(-d1);
        delta = futures ? -discount * N(-d1) : N(d1) - 1;
    }
}

} // namespace

TEST(OptionValues, CalculatorMatchesTheTextbook) {
    // At s = k the futures call and put are worth the same, 7.5771. On spot they differ by 100 -
    // 100 * exp(-0.05) = 4.8771, which is 10.4506 - 5.5735.
    const struct { bool call, futures; double price; } cases[] = {
        {true, false, 10.4506}, {false, false, 5.5735}, {true, true, 7.5771}, {false, true, 7.5771}};
    for (const auto& c : cases) {
        double price = 0, delta = 0;
        Textbook(c.call, 100, 100, 1, 0.2, 0.05, c.futures, price, delta);
        // The helper is held against a fixed number first, so a failure here points at the formula
        // above and not at the calculator.
        EXPECT_NEAR(price, c.price, 5e-5) << "the test's own formula";
        COptCalcEngine::Result out;
        ASSERT_TRUE(COptCalcEngine::Calc(c.call, 100, 100, 1, 0.2, 0.05, out, c.futures));
        EXPECT_NEAR(out.price, price, 1e-4) << c.call << c.futures;
        EXPECT_NEAR(out.delta, delta, 1e-4) << c.call << c.futures;
        // Each price gives back its volatility.
        EXPECT_NEAR(COptCalcEngine::ImpliedVolatility(c.call, 100, 100, 1, 0.05, out.price, c.futures), 0.2, 1e-4);
    }
    double price = 0, delta = 0;
    Textbook(true, 100, 100, 1, 0.2, 0.05, false, price, delta);
    // d1 is 0.35 here, and N(0.35) = 0.6368.
    EXPECT_NEAR(delta, 0.6368, 5e-5);
}

TEST(OptionOrders, LegRatioAndNames) {
    // Each row starts with a product code and its multiplier as text. The ratio is the futures
    // multiplier over the option multiplier, and 0 stands for no ratio.
    const std::vector<std::vector<CString>> table = {
        {"TX", "200", "x"}, {"TXO", "50", "x"}, {"ZERO", "0", "x"}, {"SHORT", "9"}};
    const struct { const char* futures; const char* option; int ratio; } cases[] = {
        {"TX*", "TXO18000F4.TF", 4},        // 200 / 50
        {"tx*", "TXO18000F4.TF", 4},        // products compare without case
        {"TX00.TF", "TXO18000F4.TF", 0},    // no '*': no futures product
        {"TX*", "ZERO10000F4.TF", 0},       // option multiplier 0
        {"TX*", "SHORT10000F4.TF", 0},      // an entry of two fields does not count
        {"MTX*", "TXO18000F4.TF", 0},       // futures product missing
    };
    for (const auto& c : cases)
        EXPECT_EQ(optionorder::LegRatioFromTable(c.futures, c.option, table), c.ratio) << c.futures << " " << c.option;
    // The code is the leading letters, whether five digits follow (18000) or four (1100).
    EXPECT_EQ(optionorder::GetProductCode("TXO18000F4.TF"), CString("TXO"));
    EXPECT_EQ(optionorder::GetProductCode("TEO1100F4.TF"), CString("TEO"));
    // The second argument takes the place of '*' and the suffix is added. Without a '*' or without
    // that argument the result is empty.
    EXPECT_EQ(optionorder::FuturesLegID("TX*", "06"), CString("TX06.TF"));
    EXPECT_TRUE(optionorder::FuturesLegID("TX00.TF", "06").IsEmpty()) << "no futures is named without '*'";
    EXPECT_TRUE(optionorder::FuturesLegID("TX*", "").IsEmpty());
}
