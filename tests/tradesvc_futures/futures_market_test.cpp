// Futures and options orders at the simulated exchange's market: book prices
// at the limit or better, the times in force, two-leg orders leg by leg, and
// the day and night sessions (an order outside them waits for the next), in
// Taiwan time. At 10:00 of the test date TXFF4 is bid 17479 (2), 17478 (11),
// 17477, 17476, 17475 and offered at 17480 (4), 17481 (5), 17482 (11),
// 17483 (5), 17484 (14); TXFG4 is bid 17419 (10).
#include "futures_env.h"

namespace futtest {

namespace {

using R = TSFutOrderRecord;

// Enough cash that margins never stop an order here.
constexpr std::int64_t kAmpleCents = 10000000000LL;

// The first trade of TXFF4 in a session from `startSecs` of a trade date:
// its price and time ("YYYYMMDD hhmmss").
std::pair<std::string, std::string> OpeningTrade(int date, int startSecs) {
    sim::Exchange ex(20240601, kTradeDate);
    int index = ex.Find("TXFF4.TF");
    std::shared_ptr<const sim::DayTape> tape = ex.Tape(index, date);
    const sim::Trade& t = tape->trades.at(static_cast<size_t>(tape->TradesUntil(startSecs - 1)));
    return {std::to_string(t.price), sim::BrokerTimeText(sim::ExchangeMs(date, t.secs))};
}

} // namespace

TEST_F(FuturesTest, OrdersFillAtTheBooksPricesAsTheirLimitAndTimeInForceAllow) {
    ASSERT_TRUE(Books().SetCash(kAccount, kAmpleCents));
    struct Case {
        const char* name;
        const char* side;       // "1" buy, "2" sell
        const char* priceType;
        const char* price;
        const char* qty;
        const char* cond;       // "0" ROD, "1" FOK, "2" IOC
        const char* matched;
        const char* cancelled;
        const char* state;
        const char* avg;        // "" not checked
    };
    const Case cases[] = {
        {"limit through two asks", "1", "L", "17481", "8", "0", "8", "0", "80", "17480.5"},
        {"limit at the ask, rest works", "1", "L", "17480", "6", "0", "4", "0", "50", "17480"},
        {"limit below the ask rests", "1", "L", "17479", "1", "0", "0", "0", "30", ""},
        {"market takes the best ask", "1", "M", "", "4", "0", "4", "0", "80", "17480"},
        {"market beyond the book: rest cancelled", "1", "M", "", "40", "0", "39", "1", "98", ""},
        {"IOC: the rest cancelled at once", "1", "L", "17480", "6", "2", "4", "2", "98", "17480"},
        {"FOK short of its quantity: nothing", "1", "L", "17481", "10", "1", "0", "10", "97", ""},
        {"FOK all of it", "1", "L", "17481", "9", "1", "9", "0", "80", ""},
        {"sell limit through two bids", "2", "L", "17478", "3", "0", "3", "0", "80", "17478.6667"},
        {"IOC sell above the bid: nothing", "2", "L", "17480", "1", "2", "0", "1", "97", ""},
    };
    for (const Case& c : cases) {
        Call placed = Place(OrderItem("TXFF4", c.side, c.priceType, c.price, c.qty, "", c.cond));
        ASSERT_EQ(placed.Count(), 1u) << c.name << placed.xml.str();
        EXPECT_EQ(placed.T(0, R::Qmatched), c.matched) << c.name;
        EXPECT_EQ(placed.T(0, R::Qcancel), c.cancelled) << c.name;
        EXPECT_EQ(placed.T(0, R::State), c.state) << c.name;
        if (*c.avg)
            EXPECT_EQ(placed.T(0, R::AvgPrice), c.avg) << c.name;
    }
    // Orders and fills carry the exchange's time: 10:00 Taiwan time.
    for (const sim::futures::Fill& f : Books().Fills(kAccount, "", "")) {
        EXPECT_EQ(f.time, "20240604 100000");
        EXPECT_EQ(f.tradeDate, "20240604");
    }
    EXPECT_EQ(Books().FindOrder("", "F000001")->createTime, "20240604 100000");
}

TEST_F(FuturesTest, TwoLegOrdersFillLegByLegAtTheBooksOrAreRefused) {
    ASSERT_TRUE(Books().SetCash(kAccount, kAmpleCents));
    // Buy TXFF4 at 17480, sell TXFG4 at 17419: a net of 61.
    Call filled = Place({kAccount, "3", "TXFF4", "1", "L", "70", "3", "", "0", "TXFG4", "2", "0", ""});
    ASSERT_EQ(filled.Count(), 1u) << filled.xml.str();
    EXPECT_EQ(filled.T(0, R::State), "80");
    EXPECT_EQ(filled.T(0, R::Qmatched), "3");
    std::vector<sim::futures::Fill> fills = Books().Fills(kAccount, "", "");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].price, 17480 * sim::kPriceScale);
    EXPECT_EQ(fills[0].price2, 17419 * sim::kPriceScale);

    // A net limit the books cannot meet: refused, nothing booked.
    Call refused = Ask(1, {{kAccount, "3", "TXFF4", "1", "L", "50", "1", "", "0", "TXFG4", "2", "0", ""}});
    EXPECT_EQ(refused.outcome, RAZ_OUTCOME_FAIL);
    EXPECT_EQ(refused.result.errCode, "F24");
    EXPECT_EQ(Books().Orders(kAccount, "", "").size(), 1u);
}

// A calendar spread is one contract ("TXFF4/G4": far month less near month):
// an order names it alone, fills at the spread's own book, and books both
// months, the near one at its last trade and the far one that plus the
// spread's price. A buy below the spread's ask rests; a sell at its bid fills.
TEST_F(FuturesTest, ASpreadOrderIsOneContractFilledAtTheSpreadsBook) {
    ASSERT_TRUE(Books().SetCash(kAccount, kAmpleCents));
    sim::Exchange ex(20240601, kTradeDate);
    const int spread = ex.Find("TXFF4/G4.TF");
    const int nearIndex = ex.Find("TXFF4.TF");
    ASSERT_GE(spread, 0);
    const int secs = 10 * 3600;
    auto spreadTape = ex.Tape(spread, kTradeDate);
    ASSERT_TRUE(spreadTape);
    const sim::Book book = ex.BookAt(spread, *spreadTape, secs, spreadTape->TradesUntil(secs));
    ASSERT_NE(book.bid[0].price, sim::kNone);
    ASSERT_NE(book.ask[0].price, sim::kNone);
    auto nearTape = ex.Tape(nearIndex, kTradeDate);
    const int done = nearTape->TradesUntil(secs);
    ASSERT_GT(done, 0);
    const std::int64_t nearLast = nearTape->trades[static_cast<size_t>(done - 1)].price;

    // Sell the spread at its bid: one contract, no second leg.
    const std::string bid = std::to_string(book.bid[0].price);
    Call sold = Place({kAccount, "3", "TXFF4/G4", "2", "L", bid, "1", "", "2", "", "", "0", ""});
    ASSERT_EQ(sold.Count(), 1u) << sold.xml.str();
    EXPECT_EQ(sold.T(0, R::State), "80") << sold.xml.str();
    EXPECT_EQ(sold.T(0, R::Qmatched), "1");
    std::optional<sim::futures::Order> order = Books().FindOrder("", "F000001");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->commId, "TXFF4/G4");
    EXPECT_TRUE(order->commId2.empty());
    EXPECT_EQ(order->productType, "3");
    std::vector<sim::futures::Fill> fills = Books().Fills(kAccount, "", "");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].price, book.bid[0].price * sim::kPriceScale);
    // Selling the spread sells the far month and buys the near one.
    std::vector<sim::futures::Position> held = Books().Positions(kAccount);
    ASSERT_EQ(held.size(), 2u);
    for (const sim::futures::Position& p : held) {
        if (p.commId == "TXFF4") {
            EXPECT_EQ(p.side, "B");
            EXPECT_EQ(p.avgPrice, nearLast * sim::kPriceScale);
        } else {
            EXPECT_EQ(p.commId, "TXFG4");
            EXPECT_EQ(p.side, "S");
            EXPECT_EQ(p.avgPrice, (nearLast + book.bid[0].price) * sim::kPriceScale);
        }
        EXPECT_EQ(p.quantity, 1);
        EXPECT_EQ(p.mixQuantity, 1);  // both legs are held in the spread
    }

    // A buy below the spread's ask rests as one order; a spread with a
    // second leg, or of a month the exchange does not list, is refused.
    const std::string under = std::to_string(book.ask[0].price - 5);
    Call rests = Place({kAccount, "3", "TXFF4/G4", "1", "L", under, "1", "", "0", "", "", "0", ""});
    ASSERT_EQ(rests.Count(), 1u) << rests.xml.str();
    EXPECT_EQ(rests.T(0, R::State), "30");
    Call twoLegs = Ask(1, {{kAccount, "3", "TXFF4/G4", "1", "L", under, "1", "", "0", "TXFG4", "2", "0", ""}});
    EXPECT_EQ(twoLegs.outcome, RAZ_OUTCOME_FAIL);
    Call unknown = Ask(1, {{kAccount, "3", "TXFF4/Z9", "1", "L", under, "1", "", "0", "", "", "0", ""}});
    EXPECT_EQ(unknown.outcome, RAZ_OUTCOME_FAIL);
    EXPECT_EQ(Books().Orders(kAccount, "", "").size(), 2u);

    // Closing one leg on its own leaves the other held freely.
    Call closed = Place(OrderItem("TXFF4", "2", "M", "", "1", "1"));
    ASSERT_EQ(closed.Count(), 1u) << closed.xml.str();
    held = Books().Positions(kAccount);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].commId, "TXFG4");
    EXPECT_EQ(held[0].mixQuantity, 0);
}

TEST_F(FuturesTest, ANightOrderFillsInTheNightSessionOnTheNextTradeDate) {
    Clock().Set(sim::ExchangeMs(kTradeDate, 16 * 3600));
    Call placed = Place(OrderItem("TXFF4", "1", "M", "", "1", "0"));
    ASSERT_EQ(placed.Count(), 1u) << placed.xml.str();
    EXPECT_EQ(placed.T(0, R::State), "80");
    std::vector<sim::futures::Fill> fills = Books().Fills(kAccount, "", "");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].time, "20240604 160000");
    EXPECT_EQ(fills[0].tradeDate, "20240605");
    // Found by the day's queries of the evening.
    EXPECT_EQ(Ask(4).result.records.size(), 1u);
    EXPECT_EQ(Ask(3, {{"", kAccount}}).result.records.size(), 1u);
    Call trade = Ask(30);
    ASSERT_EQ(trade.Count(), 4u) << trade.xml.str();  // the order, its fill, the position and its total
    EXPECT_EQ(trade.T(0, R::Kind), "0");
    EXPECT_EQ(trade.T(0, R::TDate), "20240605");
    EXPECT_EQ(trade.T(1, FillRec::Kind), "1");
    EXPECT_EQ(trade.T(1, FillRec::TDate), "20240605");
}

TEST_F(FuturesTest, AnOrderBetweenTheSessionsWaitsAndFillsAtTheDaySessionsOpening) {
    Clock().Set(sim::ExchangeMs(kTradeDate, 6 * 3600));
    Call placed = Place(OrderItem("TXFF4", "1", "L", "18000", "1", "0"));
    ASSERT_EQ(placed.Count(), 1u) << placed.xml.str();
    EXPECT_EQ(placed.T(0, R::State), "10");
    EXPECT_EQ(placed.T(0, R::Qmatched), "0");

    // Taken at 08:30, still waiting for the trades at 08:44.
    Clock().Set(sim::ExchangeMs(kTradeDate, 8 * 3600 + 44 * 60));
    Call before = Ask(3, {{"", kAccount}});
    ASSERT_EQ(before.Count(), 1u);
    EXPECT_EQ(before.T(0, R::State), "30");
    EXPECT_EQ(before.T(0, R::Qmatched), "0");

    Clock().Set(sim::ExchangeMs(kTradeDate, 9 * 3600));
    Call after = Ask(3, {{"", kAccount}});
    ASSERT_EQ(after.Count(), 1u);
    EXPECT_EQ(after.T(0, R::State), "80");
    auto [price, time] = OpeningTrade(kTradeDate, 8 * 3600 + 45 * 60);
    EXPECT_EQ(after.T(0, R::AvgPrice), price);
    std::vector<sim::futures::Fill> fills = Books().Fills(kAccount, "", "");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].time, time);
    EXPECT_EQ(time.substr(0, 13), "20240604 0845");
}

} // namespace futtest

