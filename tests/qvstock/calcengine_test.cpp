// The calculators against published textbook values and values worked out by hand.
#include "qvstock/calcengine.h"

#include "fixture.h"
#include "qvstock/stockkey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Black-Scholes values printed in Hull, "Options, Futures, and Other Derivatives":
// the call and put of S 42, K 40, r 10 %, vol 20 %, half a year (4.76 and 0.81),
// and the Greeks of the 20-week call of S 49, K 50, r 5 %, vol 20 % (price 2.40,
// delta 0.522, gamma 0.066, theta -4.31 a year, vega 12.1, rho 8.91 per unit).
struct Published {
    BOOL call;
    double s, k, t, vol, r;
    double price, delta, gamma, thetaYear, vegaUnit, rhoUnit;   // NaN: not printed
};

const double kNo = std::numeric_limits<double>::quiet_NaN();

TEST(OptCalcEngine, MatchesPublishedBlackScholesValues) {
    const Published cases[] = {
        {TRUE, 42, 40, 0.5, 0.2, 0.1, 4.76, kNo, kNo, kNo, kNo, kNo},
        {FALSE, 42, 40, 0.5, 0.2, 0.1, 0.81, kNo, kNo, kNo, kNo, kNo},
        {TRUE, 49, 50, 20.0 / 52, 0.2, 0.05, 2.40, 0.522, 0.066, -4.31, 12.1, 8.91},
    };
    for (const Published& c : cases) {
        COptCalcEngine::Result r;
        ASSERT_TRUE(COptCalcEngine::Calc(c.call, c.s, c.k, c.t, c.vol, c.r, r));
        EXPECT_NEAR(r.price, c.price, 0.005) << c.s << " " << c.k;
        if (!std::isnan(c.delta)) { EXPECT_NEAR(r.delta, c.delta, 0.0005); }
        if (!std::isnan(c.gamma)) { EXPECT_NEAR(r.gamma, c.gamma, 0.0005); }
        if (!std::isnan(c.thetaYear)) { EXPECT_NEAR(r.theta * 365, c.thetaYear, 0.005); }
        if (!std::isnan(c.vegaUnit)) { EXPECT_NEAR(r.vega * 100, c.vegaUnit, 0.05); }
        if (!std::isnan(c.rhoUnit)) { EXPECT_NEAR(r.rho * 100, c.rhoUnit, 0.005); }
    }
}

TEST(OptCalcEngine, Black76MatchesPublishedFuturesOption) {
    // Hull: a futures option with F 20, K 20, r 9 %, vol 25 %, four months is worth 1.12 (call and put alike)
    COptCalcEngine::Result call, put;
    ASSERT_TRUE(COptCalcEngine::Calc(TRUE, 20, 20, 4.0 / 12, 0.25, 0.09, call, TRUE));
    ASSERT_TRUE(COptCalcEngine::Calc(FALSE, 20, 20, 4.0 / 12, 0.25, 0.09, put, TRUE));
    EXPECT_NEAR(call.price, 1.12, 0.005);
    EXPECT_NEAR(put.price, 1.12, 0.005);
    // Black-76 delta is the discounted N(d1): call delta - put delta = exp(-rT)
    EXPECT_NEAR(call.delta - put.delta, std::exp(-0.09 / 3), 1e-9);
}

TEST(OptCalcEngine, GreeksAgreeWithFiniteDifferences) {
    for (BOOL futures : {FALSE, TRUE}) {
        for (BOOL call : {TRUE, FALSE}) {
            const double s = 100, k = 95, t = 0.4, vol = 0.3, r = 0.03;
            COptCalcEngine::Result base, up, down, volUp, later, rateUp;
            ASSERT_TRUE(COptCalcEngine::Calc(call, s, k, t, vol, r, base, futures));
            COptCalcEngine::Calc(call, s + 0.01, k, t, vol, r, up, futures);
            COptCalcEngine::Calc(call, s - 0.01, k, t, vol, r, down, futures);
            COptCalcEngine::Calc(call, s, k, t, vol + 0.0001, r, volUp, futures);
            COptCalcEngine::Calc(call, s, k, t - 1e-5, vol, r, later, futures);
            COptCalcEngine::Calc(call, s, k, t, vol, r + 0.0001, rateUp, futures);
            EXPECT_NEAR(base.delta, (up.price - down.price) / 0.02, 1e-5);
            EXPECT_NEAR(base.gamma, (up.price - 2 * base.price + down.price) / 1e-4, 1e-3);
            EXPECT_NEAR(base.vega, (volUp.price - base.price) / 0.01, 1e-4);
            EXPECT_NEAR(base.theta, (later.price - base.price) / 1e-5 / 365, 1e-4);
            EXPECT_NEAR(base.rho, (rateUp.price - base.price) / 0.01, 1e-4);
        }
    }
}

TEST(OptCalcEngine, ImpliedVolatilityOfPublishedPriceAndRefusals) {
    // Hull: a call of S 21, K 20, r 10 %, a quarter of a year, priced 1.875, implies 23.5 %
    EXPECT_NEAR(COptCalcEngine::ImpliedVolatility(TRUE, 21, 20, 0.25, 0.1, 1.875), 0.235, 0.0005);
    // at or below the inner value, or above the underlying: no volatility gives it
    EXPECT_EQ(COptCalcEngine::ImpliedVolatility(TRUE, 21, 20, 0.25, 0.1, 1.0), QV_MISSING_DBL);
    EXPECT_EQ(COptCalcEngine::ImpliedVolatility(TRUE, 21, 20, 0.25, 0.1, 25.0), QV_MISSING_DBL);
    EXPECT_EQ(COptCalcEngine::ImpliedVolatility(TRUE, 21, 20, 0, 0.1, 1.875), QV_MISSING_DBL);
}

TEST(OptCalcEngine, EdgesAndBadInput) {
    COptCalcEngine::Result r;
    // no time left: the inner value, delta 1 in the money
    ASSERT_TRUE(COptCalcEngine::Calc(TRUE, 105, 100, 0, 0.3, 0.02, r));
    EXPECT_DOUBLE_EQ(r.price, 5);
    EXPECT_DOUBLE_EQ(r.delta, 1);
    ASSERT_TRUE(COptCalcEngine::Calc(FALSE, 105, 100, 0, 0.3, 0.02, r));
    EXPECT_DOUBLE_EQ(r.price, 0);
    EXPECT_DOUBLE_EQ(r.delta, 0);
    EXPECT_FALSE(COptCalcEngine::Calc(TRUE, 0, 100, 0.5, 0.3, 0.02, r));
    EXPECT_FALSE(COptCalcEngine::Calc(TRUE, 100, -1, 0.5, 0.3, 0.02, r));
    EXPECT_FALSE(COptCalcEngine::Calc(TRUE, 100, 100, -0.5, 0.3, 0.02, r));
    EXPECT_FALSE(COptCalcEngine::Calc(TRUE, 100, 100, 0.5, -0.3, 0.02, r));
    EXPECT_FALSE(COptCalcEngine::Calc(TRUE, QV_MISSING_DBL, 100, 0.5, 0.3, 0.02, r));
    EXPECT_DOUBLE_EQ(COptCalcEngine::CalcYearPeriod(73), 0.2);
    EXPECT_DOUBLE_EQ(COptCalcEngine::CalcYearPeriod(0), 0);
    EXPECT_EQ(COptCalcEngine::CalcYearPeriod(-1), QV_MISSING_DBL);
    EXPECT_EQ(COptCalcEngine::CalcYearPeriod(QV_MISSING), QV_MISSING_DBL);
}

TEST(DataTypeConvert, DoubleToLongRoundsHalvesAwayFromZero) {
    const struct {
        double in;
        int out;
    } cases[] = {{0, 0},         {1.5, 2},          {-1.5, -2},        {2.4999, 2},
                 {-2.5001, -3},  {2147483647.0, 2147483647},          {2147483648.0, QV_MISSING},
                 {-3e9, QV_MISSING}, {QV_MISSING_DBL, QV_MISSING},    {std::nan(""), QV_MISSING},
                 {std::numeric_limits<double>::infinity(), QV_MISSING}};
    for (const auto& c : cases) EXPECT_EQ(CDataTypeConvert::DoubleToLong(c.in), c.out) << c.in;
}

TEST(WarrantCalcEngine, ValuesPerWarrantWorkedOutByHand) {
    // the Hull call (worth 4.76 a share) as a warrant on half a share
    CWarrantCalcEngine::Inputs in;
    in.bCall = TRUE;
    in.spot = 42;
    in.strike = 40;
    in.ratio = 0.5;
    in.years = 0.5;
    in.vol = 0.2;
    in.rate = 0.1;
    COptCalcEngine::Result r, share;
    ASSERT_TRUE(CWarrantCalcEngine::Calc(in, r));
    ASSERT_TRUE(COptCalcEngine::Calc(TRUE, 42, 40, 0.5, 0.2, 0.1, share));
    EXPECT_NEAR(r.price, 2.38, 0.005);
    EXPECT_DOUBLE_EQ(r.delta, share.delta * 0.5);
    const double price = 2.5;
    EXPECT_DOUBLE_EQ(CWarrantCalcEngine::Leverage(in, price), 42 * 0.5 / 2.5);   // 8.4
    EXPECT_NEAR(CWarrantCalcEngine::EffectiveLeverage(in, price), 8.4 * share.delta, 1e-12);
    EXPECT_DOUBLE_EQ(CWarrantCalcEngine::BreakEven(in, price), 45.0);             // 40 + 2.5 / 0.5
    EXPECT_NEAR(CWarrantCalcEngine::Premium(in, price), 3.0 / 42, 1e-12);
    EXPECT_DOUBLE_EQ(CWarrantCalcEngine::Moneyness(in), 0.05);
    // the implied volatility of the warrant's own theoretical price is the volatility put in
    EXPECT_NEAR(CWarrantCalcEngine::ImpliedVolatility(in, r.price), 0.2, 1e-6);
    in.bCall = FALSE;
    EXPECT_DOUBLE_EQ(CWarrantCalcEngine::BreakEven(in, price), 35.0);
    EXPECT_NEAR(CWarrantCalcEngine::Premium(in, price), 7.0 / 42, 1e-12);
    EXPECT_DOUBLE_EQ(CWarrantCalcEngine::Moneyness(in), -0.05);
    in.ratio = 0;
    EXPECT_FALSE(CWarrantCalcEngine::Calc(in, r));
    EXPECT_EQ(CWarrantCalcEngine::Leverage(in, price), QV_MISSING_DBL);
    EXPECT_EQ(CWarrantCalcEngine::BreakEven(in, price), QV_MISSING_DBL);
}

TEST(WarrantCalcEngine, WarrantSymbolTypes) {
    const struct {
        int type, sub;
        BOOL warrant;
    } cases[] = {{9, 0, TRUE}, {9, 1, TRUE}, {9, 2, FALSE}, {1, 0, FALSE}, {6, 0, FALSE}};
    for (const auto& c : cases) EXPECT_EQ(CWarrantCalcEngine::IsWarrantSymbol(c.type, c.sub), c.warrant);
}

TEST(GuaranteeCalcEngine, TaiwanOptionMarginsWorkedOutByHand) {
    // a sold call of premium 100 points, 50 a point, strike 17000 with the index at 16800,
    // A 70000 and B 35000: out of the money by 200 points = 10000; 5000 + max(60000, 35000)
    EXPECT_DOUBLE_EQ(CGuaranteeCalcEngine::SellOptionMargin(TRUE, 100, 17000, 16800, 50, 70000, 35000), 65000);
    // far out of the money (1700 points = 85000): the B value holds
    EXPECT_DOUBLE_EQ(CGuaranteeCalcEngine::SellOptionMargin(TRUE, 100, 18500, 16800, 50, 70000, 35000), 40000);
    // a put below the index is out of the money, above it not
    EXPECT_DOUBLE_EQ(CGuaranteeCalcEngine::OutOfMoneyValue(FALSE, 16500, 16800, 50), 15000);
    EXPECT_DOUBLE_EQ(CGuaranteeCalcEngine::OutOfMoneyValue(FALSE, 17000, 16800, 50), 0);
    EXPECT_DOUBLE_EQ(CGuaranteeCalcEngine::SellOptionMargin(FALSE, 250, 17000, 16800, 50, 70000, 35000), 82500);
    EXPECT_DOUBLE_EQ(CGuaranteeCalcEngine::BuyOptionMargin(100, 50), 5000);
    EXPECT_DOUBLE_EQ(CGuaranteeCalcEngine::FuturesMargin(-3, 184000), 552000);
    EXPECT_EQ(CGuaranteeCalcEngine::SellOptionMargin(TRUE, -1, 17000, 16800, 50, 70000, 35000), QV_MISSING_DBL);
    EXPECT_EQ(CGuaranteeCalcEngine::SellOptionMargin(TRUE, 100, 17000, 16800, 50, 30000, 35000), QV_MISSING_DBL);
    EXPECT_EQ(CGuaranteeCalcEngine::BuyOptionMargin(-5, 50), QV_MISSING_DBL);
}

using SymbolAttributes = qvstocktest::QuoteFixture;

TEST_F(SymbolAttributes, RemainingDaysAndAttributeValuesOfAWarrant) {
    CStockKey warrant("030001.TW");
    ASSERT_TRUE(warrant.IsBound()) << warrant.GetLastError().GetString();
    const qv::SymbolStatic& st = warrant.GetData()->Static();
    int days = -1;
    ASSERT_TRUE(CWarrantCalcEngine::GetRemDay(&warrant, days));
    EXPECT_EQ(days, sim::DayNumber(st.expiry) - sim::DayNumber(qvstocktest::kDate));
    EXPECT_DOUBLE_EQ(warrant.GetFieldValue(183), 0.1);   // ten warrants a share
    EXPECT_DOUBLE_EQ(warrant.GetFieldValue(211), st.expiry);
    EXPECT_DOUBLE_EQ(warrant.GetFieldValue(210), st.strike / 100.0);
    EXPECT_EQ(warrant.GetHeaderSize(), static_cast<int>(sizeof(QVQuoteAttr)));

    CStockKey stock("2330.TW");
    ASSERT_TRUE(stock.IsBound());
    EXPECT_FALSE(CWarrantCalcEngine::GetRemDay(&stock, days));
    EXPECT_EQ(stock.GetFieldValue(183), QV_MISSING_DBL);
    EXPECT_DOUBLE_EQ(stock.GetFieldValue(187), 1000);   // a lot of a thousand shares
    CStockKey none;
    EXPECT_FALSE(CWarrantCalcEngine::GetRemDay(&none, days));
    EXPECT_FALSE(CWarrantCalcEngine::GetRemDay(nullptr, days));
    EXPECT_EQ(none.GetHeaderSize(), -1);
    EXPECT_EQ(none.GetFieldValue(187), QV_MISSING_DBL);
}

TEST_F(SymbolAttributes, AppIdIsTheVersionKeyGivenAtSetup) {
    CStockKey key;
    ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "sorvikhld"));
    EXPECT_STREQ(key.GetAppID(), "sorvikhld");
    ASSERT_TRUE(key.Setup("2317.TW"));
    EXPECT_STREQ(key.GetAppID(), "");
}

} // namespace

namespace {

TEST_F(SymbolAttributes, WarrantIndicatorsOfAKeyFollowItsOwnPrice) {
    for (const char* id : {"030001.TW", "03002P.TW"}) {
        CStockKey warrant(id);
        ASSERT_TRUE(warrant.IsBound()) << id;
        CStockKey underlying(warrant.GetSpotID());
        ASSERT_TRUE(underlying.IsQuoteValid());
        const qv::SymbolStatic& st = warrant.GetData()->Static();
        int own = warrant.GetField(FID_PRICE);
        if (own == QV_MISSING || own <= 0) own = warrant.GetField(FID_REF);
        int spotRaw = underlying.GetField(FID_PRICE);
        ASSERT_GT(own, 0);
        ASSERT_GT(spotRaw, 0);
        const double price = own / 100.0, spot = spotRaw / 100.0, strike = st.strike / 100.0;
        const bool call = st.right == 'C';
        CString text;
        std::vector<double> none;
        double gearing = warrant.GetWarrantFieldString(FID_WRT_GEARING, &underlying, &none, 0, text);
        EXPECT_NEAR(gearing, spot * 0.1 / price, 1e-9) << id;
        char expect[32];
        std::snprintf(expect, sizeof expect, "%.2f", spot * 0.1 / price);
        EXPECT_STREQ(text.GetString(), expect);
        double be = warrant.GetWarrantFieldString(FID_WRT_BREAK_EVEN, &underlying, &none, 0, text);
        EXPECT_NEAR(be, call ? strike + price * 10 : strike - price * 10, 1e-9) << id;
        double premium = warrant.GetWarrantFieldString(FID_WRT_PREMIUM, &underlying, &none, 0, text);
        EXPECT_NEAR(premium, call ? (strike + price * 10 - spot) / spot : (spot - (strike - price * 10)) / spot, 1e-9);
        std::snprintf(expect, sizeof expect, "%.2f", premium * 100);
        EXPECT_STREQ(text.GetString(), expect);
        double effective = warrant.GetWarrantFieldString(FID_WRT_EFFECTIVE_GEARING, &underlying, &none, 0, text);
        double delta = warrant.GetWarrantFieldString(FID_OPT_DELTA, &underlying, &none, 0, text);
        EXPECT_NEAR(effective, gearing * delta, 1e-9) << id;
        EXPECT_EQ(call, delta > 0);
    }
    // without the underlying's price nothing is computed
    CStockKey stock("2330.TW");
    CString text;
    EXPECT_EQ(stock.GetWarrantFieldString(FID_WRT_GEARING, nullptr, nullptr, 0, text), QV_MISSING_DBL);
    EXPECT_STREQ(text.GetString(), "--");
}

// Three values are a warrant analysis' inputs (volatility in percent, the
// underlying's price, years left): the theoretical value and the delta at
// that price and life; a missing entry keeps the symbol's own.
TEST_F(SymbolAttributes, AnalysisInputsPriceAWarrantAtAGivenBaseAndLife) {
    CStockKey warrant("030001.TW");   // a call
    ASSERT_TRUE(warrant.IsBound());
    CStockKey underlying(warrant.GetSpotID());
    ASSERT_TRUE(underlying.IsQuoteValid());
    const double spot = underlying.GetField(FID_PRICE) / 100.0, strike = warrant.GetData()->Static().strike / 100.0;
    ASSERT_GT(spot, 0);
    CString text;
    auto theory = [&](std::vector<double> params) {
        return warrant.GetWarrantFieldString(FID_OPT_THEORY, &underlying, &params, 0, text);
    };
    const double live = theory({30});
    ASSERT_NE(live, QV_MISSING_DBL);
    EXPECT_DOUBLE_EQ(theory({30, QV_MISSING_DBL, QV_MISSING_DBL}), live) << "missing entries keep the live inputs";
    EXPECT_DOUBLE_EQ(theory({30, spot, QV_MISSING_DBL}), live);
    EXPECT_GT(theory({30, spot * 1.5, QV_MISSING_DBL}), live) << "a call is worth more on a higher base";
    EXPECT_LT(theory({30, spot, 1e-10}), live) << "no life left: no time value";
    // At the end of its life a call out of the money is worth nothing, one
    // deep in the money its intrinsic value (more the deeper it is).
    EXPECT_NEAR(theory({30, strike * 0.5, 1e-10}), 0.0, 1e-9);
    EXPECT_GT(theory({30, strike * 3, 1e-10}), theory({30, strike * 2, 1e-10}));
    // One value is the volatility alone, as before.
    EXPECT_NE(theory({60}), live);
}

} // namespace
