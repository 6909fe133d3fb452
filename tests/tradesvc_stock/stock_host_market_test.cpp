// Stock orders matched against the simulated exchange at the test clock:
// limits and book prices, the sessions after the close, Taiwan time, and the
// state of a filled order.
#include "stock_host_env.h"

#include "simbroker/page.h"

namespace twtest {
namespace {

using R = TSOrderRecord;

// The market of 2330 at 10:00:00 of the trade date: bid 475.50 x 300 lots, ask
// 476.00 x 38 and 476.50 x 89; its next trade, at 10:00:01, is at 475.50.
// The day closes at 474.00 and the next day opens at 476.00.
class StockMarket : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        At(kTradeDate, 10 * 3600);
    }
    void TearDown() override { At(kTradeDate, 10 * 3600); }

    static void At(int date, int secs) { Clock().Set(sim::ExchangeMs(date, secs)); }

    // Places a buy of 2330 and gives its record as placed.
    static Call Buy(const std::string& tt, const std::string& qty, const std::string& priceType,
                    const std::string& price) {
        return Ask(2, 1, {OrderItem(tt, "1", "2330", qty, priceType, price)});
    }

    // The order's record in today's order query (matched up to now).
    static std::string Field(const std::string& orderNo, int member) {
        Call status = Ask(2, 3);
        for (auto& rec : status.block.records)
            if (rec->Member(R::OrderNo) == orderNo.c_str() && rec->Member(R::Kind) != "1" &&
                rec->Member(R::Kind) != "2")
                return rec->Member(member).str();
        return "(none)";
    }

    // The order's fills in the books: "price@time" each.
    static std::vector<std::string> FillsOf(const std::string& orderNo) {
        std::vector<std::string> out;
        for (const sim::stock::Fill& f : sim::stock::Fills(Broker().Store(), {kAccount}))
            if (f.orderNo == orderNo)
                out.push_back(sim::PriceUnitsText(f.price) + "x" + std::to_string(f.qty) + "@" + f.tradeDate +
                              " " + f.matchTime);
        return out;
    }
};

TEST_F(StockMarket, LimitOrdersFillOnlyAtTheirLimitOrBetterAtTheBooksPrices) {
    struct Case {
        const char* qty;
        const char* price;
        const char* state;
        std::vector<std::string> fills;
    };
    const Case cases[] = {
        {"1", "476", "80", {"476x1000@20240604 100000"}},      // at the ask
        {"1", "480", "80", {"476x1000@20240604 100000"}},      // better than the limit: the book's price
        {"40", "476.5", "80", {"476x38000@20240604 100000", "476.5x2000@20240604 100000"}},   // two levels
        {"200", "476.5", "50", {"476x38000@20240604 100000", "476.5x89000@20240604 100000"}}, // no level above
        {"1", "475.5", "30", {}},                               // at the bid: it rests
    };
    for (const Case& c : cases) {
        Call placed = Buy("0", c.qty, "L", c.price);
        ASSERT_EQ(placed.outcome, RAZ_OUTCOME_OK) << placed.xml.str();
        std::string orderNo = placed.Rec<R>(0).Member(R::OrderNo).str();
        EXPECT_EQ(placed.Rec<R>(0).Member(R::State), c.state) << c.qty << " at " << c.price;
        EXPECT_EQ(FillsOf(orderNo), c.fills) << c.qty << " at " << c.price;
    }
    // A market order takes the ask.
    Call market = Buy("0", "2", "M", "");
    EXPECT_EQ(FillsOf(market.Rec<R>(0).Member(R::OrderNo).str()),
              (std::vector<std::string>{"476x2000@20240604 100000"}));
}

TEST_F(StockMarket, ARestingOrderFillsAtItsLimitWhenTheMarketTradesThere) {
    Call placed = Buy("0", "1", "L", "475.5");
    std::string orderNo = placed.Rec<R>(0).Member(R::OrderNo).str();
    EXPECT_EQ(Field(orderNo, R::Qmatched), "0");
    At(kTradeDate, 10 * 3600 + 1);
    EXPECT_EQ(Field(orderNo, R::State), "80");
    EXPECT_EQ(FillsOf(orderNo), (std::vector<std::string>{"475.5x1000@20240604 100001"}));
}

TEST_F(StockMarket, AFullFillLeavesNothingOutstandingAndSaysFilled) {
    Call placed = Buy("0", "1", "L", "476");
    std::string orderNo = placed.Rec<R>(0).Member(R::OrderNo).str();
    EXPECT_EQ(placed.Rec<R>(0).Member(R::Qremain), "0");
    EXPECT_EQ(placed.Rec<R>(0).Member(R::State), "80");
    EXPECT_EQ(placed.Rec<R>(0).Member(R::StateMsg), "全部成交");
    EXPECT_EQ(Field(orderNo, R::Qremain), "0");
    EXPECT_EQ(Field(orderNo, R::Qmatched), "1000");
    EXPECT_EQ(Field(orderNo, R::State), "80");
}

TEST_F(StockMarket, OrdersAfterTheCloseWaitForTheirSession) {
    // At 15:00 board lots wait for the next day's open and fill at its price
    // (476.00) when their limit takes it; one below the open works on.
    At(kTradeDate, 15 * 3600);
    Call above = Buy("0", "1", "L", "480");
    Call below = Buy("0", "1", "L", "470");
    ASSERT_EQ(above.outcome, RAZ_OUTCOME_OK) << above.xml.str();
    std::string aboveNo = above.Rec<R>(0).Member(R::OrderNo).str();
    std::string belowNo = below.Rec<R>(0).Member(R::OrderNo).str();
    EXPECT_EQ(above.Rec<R>(0).Member(R::State), "10");
    EXPECT_EQ(above.Rec<R>(0).Member(R::TDate), "20240605");
    EXPECT_EQ(above.Rec<R>(0).Member(R::CreateDate), "20240604");
    EXPECT_EQ(above.Rec<R>(0).Member(R::CreateClock), "150000");
    At(20240605, 8 * 3600);
    EXPECT_EQ(Field(aboveNo, R::Qmatched), "0");
    At(20240605, 9 * 3600);
    EXPECT_EQ(Field(aboveNo, R::State), "80");
    EXPECT_EQ(FillsOf(aboveNo), (std::vector<std::string>{"476x1000@20240605 090000"}));
    EXPECT_EQ(Field(belowNo, R::State), "30");
    EXPECT_TRUE(FillsOf(belowNo).empty());

    // At 14:10 an order at the close (474.00) goes to the fixed-price session
    // and fills at 14:30; odd lots go to the after-hours odd-lot call; an
    // odd-lot market order is refused.
    At(kTradeDate, 14 * 3600 + 600);
    Call fixed = Buy("0", "1", "L", "474");
    Call odd = Buy("1", "300", "L", "475");
    Call oddMarket = Buy("1", "300", "M", "");
    EXPECT_EQ(fixed.Rec<R>(0).Member(R::State), "30");
    EXPECT_EQ(fixed.Rec<R>(0).Member(R::TDate), "20240604");
    EXPECT_EQ(oddMarket.result.errCode, "E15");
    At(kTradeDate, 14 * 3600 + 1800);
    Broker().MatchOrders();
    EXPECT_EQ(FillsOf(fixed.Rec<R>(0).Member(R::OrderNo).str()),
              (std::vector<std::string>{"474x1000@20240604 143000"}));
    EXPECT_EQ(FillsOf(odd.Rec<R>(0).Member(R::OrderNo).str()), (std::vector<std::string>{"474x300@20240604 143000"}));
}

TEST_F(StockMarket, OrdersAndFillsTellTheExchangesTime) {
    // The clock's 10:00:00 Taiwan time is 02:00:00 UTC: the books say 10:00:00.
    Call placed = Buy("0", "1", "L", "476");
    std::string orderNo = placed.Rec<R>(0).Member(R::OrderNo).str();
    EXPECT_EQ(placed.Rec<R>(0).Member(R::CreateDate), "20240604");
    EXPECT_EQ(placed.Rec<R>(0).Member(R::CreateClock), "100000");
    EXPECT_EQ(sim::BrokerNow(), "20240604 100000");
    Call fills = Ask(2, 4);
    bool found = false;
    for (auto& rec : fills.block.records)
        if (rec->Member(14) == orderNo.c_str()) {
            found = true;
            EXPECT_EQ(rec->Member(15), "20240604");
            EXPECT_EQ(rec->Member(16), "100000");
        }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace twtest
