// The simulated broker's futures, stock and overseas books keep prices as
// fixed decimals: decimals that binary floating point cannot hold (0.1, 0.2,
// 500.1, 60.1) are booked and read back exactly, and sums and averages come
// out as the exact decimal arithmetic gives them.
#include "futures/futures_books.h"
#include "overseas/overseas_books.h"
#include "simbroker/store.h"
#include "stock/stock_books.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::int64_t Units(const char* text) {
    std::int64_t units = -1;
    EXPECT_TRUE(sim::ParsePriceUnits(text, units)) << text;
    return units;
}

struct Fill {
    std::int64_t quantity;
    const char* price;
};

struct BookCase {
    const char* name;
    std::vector<Fill> fills;
    const char* average;  // of the fills, to the nearest ten-thousandth
};

class BookPrices : public ::testing::TestWithParam<BookCase> {
protected:
    void SetUp() override { ASSERT_TRUE(store_.Open(":memory:")); }
    std::int64_t Total() const {
        std::int64_t n = 0;
        for (const Fill& f : GetParam().fills)
            n += f.quantity;
        return n;
    }
    sim::BrokerStore store_;
};

TEST_P(BookPrices, FuturesOrderFillsAndPosition) {
    sim::futures::FuturesBooks books(store_);
    // An option call far below its reference price rests until filled.
    sim::futures::FuturesBooks::NewOrder n;
    n.accountId = "F1";
    n.productType = "1";
    n.commId = "TXO17500F4";
    n.side = "B";
    n.priceType = "L";
    n.price = "0.3";
    n.quantity = std::to_string(Total());
    n.cond = "R";
    n.offset = "0";
    sim::futures::Order placed;
    ASSERT_TRUE(books.PlaceOrder(n, &placed).ok());
    for (const Fill& f : GetParam().fills)
        ASSERT_TRUE(books.AddFill(placed.orderNo, f.quantity, f.price).ok()) << f.price;

    std::vector<sim::futures::Fill> fills = books.Fills("F1", "", "");
    ASSERT_EQ(fills.size(), GetParam().fills.size());
    for (size_t i = 0; i < fills.size(); ++i)
        EXPECT_EQ(fills[i].price, Units(GetParam().fills[i].price));
    std::optional<sim::futures::Order> o = books.FindOrder("", placed.orderNo);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->price, Units("0.3"));
    EXPECT_EQ(sim::futures::PriceText(o->avgPrice), GetParam().average);
    std::vector<sim::futures::Position> positions = books.Positions("F1");
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].quantity, Total());
    EXPECT_EQ(sim::futures::PriceText(positions[0].avgPrice), GetParam().average);
}

TEST_P(BookPrices, OverseasOrderAndFills) {
    sim::overseas::OverseasBooks books(store_);
    // HSBC (lot 400, reference 65.5): a buy at 60 rests.
    sim::overseas::OverseasBooks::NewOrder n;
    n.accountId = "H1";
    n.tt = "HK";
    n.stockId = "0005";
    n.side = "B";
    n.priceType = "L";
    n.price = "60";
    n.quantity = std::to_string(Total() * 400);
    sim::overseas::Order placed;
    ASSERT_TRUE(books.PlaceOrder(n, &placed).ok());
    for (const Fill& f : GetParam().fills)
        ASSERT_TRUE(books.AddFill(placed.orderNo, f.quantity * 400, f.price).ok()) << f.price;
    std::vector<sim::overseas::Fill> fills = books.Fills("H1", "", "");
    ASSERT_EQ(fills.size(), GetParam().fills.size());
    for (size_t i = 0; i < fills.size(); ++i)
        EXPECT_EQ(sim::overseas::PriceText(fills[i].price), sim::PriceUnitsText(Units(GetParam().fills[i].price)));
    std::vector<sim::overseas::Order> orders = books.Orders("H1", "", "");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(sim::overseas::PriceText(orders[0].avgPrice), GetParam().average);
}

INSTANTIATE_TEST_SUITE_P(Fills, BookPrices,
                         ::testing::Values(BookCase{"TenthAndFifth", {{1, "0.1"}, {1, "0.2"}}, "0.15"},
                                           BookCase{"UnevenThirds", {{1, "0.1"}, {2, "0.2"}}, "0.1667"},  // 0.5 / 3
                                           BookCase{"Hundredths", {{3, "0.07"}, {1, "0.29"}}, "0.125"}),
                         [](const ::testing::TestParamInfo<BookCase>& info) { return std::string(info.param.name); });

// A stock bought at decimals and partly sold: the order's amount and average,
// the holding's cost and the realised gain are the exact sums.
TEST(StockBookPrices, BuyThenSellHalfKeepsExactCost) {
    sim::BrokerStore store;
    ASSERT_TRUE(store.Open(":memory:"));
    sim::stock::OrderRequest buy;
    buy.account = "S1";
    buy.tt = "0";
    buy.ot = "0";
    buy.side = "B";
    buy.stockId = "2330";  // reference 600; the account opens with 2000 shares at 550
    buy.quantity = "1";
    buy.priceType = "L";
    buy.price = "500.15";
    sim::stock::Outcome placed = sim::stock::PlaceOrder(store, buy);
    ASSERT_TRUE(placed.Ok()) << placed.message;
    EXPECT_EQ(placed.order.price, Units("500.15"));
    ASSERT_TRUE(sim::stock::FillOrder(store, placed.order.orderNo, 300, "500.1").Ok());
    sim::stock::Outcome filled = sim::stock::FillOrder(store, placed.order.orderNo, 700, "500.2");
    ASSERT_TRUE(filled.Ok());
    EXPECT_EQ(filled.order.amount, Units("500170"));  // 300 * 500.1 + 700 * 500.2
    EXPECT_EQ(filled.order.AvgPrice(), "500.17");

    auto holding = [&] {
        for (const sim::stock::Holding& h : sim::stock::Holdings(store, {"S1"}))
            if (h.stockId == "2330" && h.family == 0)
                return h;
        return sim::stock::Holding{};
    };
    EXPECT_EQ(holding().Net(), 3000);
    EXPECT_EQ(holding().costValue, Units("1600170"));  // 2000 * 550 + 500170

    sim::stock::OrderRequest sell = buy;
    sell.side = "S";
    sell.quantity = "1";
    sell.price = "610";  // above the reference: rests
    sim::stock::Outcome sold = sim::stock::PlaceOrder(store, sell);
    ASSERT_TRUE(sold.Ok()) << sold.message;
    ASSERT_TRUE(sim::stock::FillOrder(store, sold.order.orderNo, 1000, "600.3").Ok());
    // A third of the cost goes with the shares sold, two thirds stay.
    EXPECT_EQ(holding().costValue, Units("1066780"));
    std::vector<sim::stock::Gain> gains = sim::stock::Gains(store, {"S1"});
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(gains[0].sellAmount, Units("600300"));
    EXPECT_EQ(gains[0].buyCost, Units("533390"));
    // Fee 0.1425% and tax 0.3% of 600,300, whole dollars rounded down.
    EXPECT_EQ(gains[0].fee, 855);
    EXPECT_EQ(gains[0].tax, 1800);
    EXPECT_EQ(gains[0].benefit, Units("64255"));  // 600300 - 533390 - 855 - 1800
}

}  // namespace
