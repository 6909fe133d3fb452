// Contracts an exchange lists, put into the broker's futures books: new ones
// added, known ones brought up to date, the same listing again changing
// nothing, bad rows refused while the good ones are listed, and an order on a
// listed option taken through the host.
#include "futures_env.h"

namespace futtest {

namespace {

using R = TSFutOrderRecord;

sim::FuturesContract Call2612(const std::string& id, std::int64_t points) {
    sim::FuturesContract c;
    c.commId = id;
    c.name = "臺指選12買23500";
    c.longName = "臺指選擇權 2026/12 23500 買權";
    c.productType = "1";
    c.refPrice = points * sim::kPriceScale;
    c.multiplier = 50;
    c.marginCents = 3500000;
    c.keepCents = 2700000;
    return c;
}

sim::FuturesContract Future2612() {
    sim::FuturesContract c;
    c.commId = "TXFL6";
    c.name = "臺股期貨12";
    c.productType = "0";
    c.refPrice = 23480 * sim::kPriceScale;
    c.multiplier = 200;
    c.marginCents = 18400000;
    c.keepCents = 14100000;
    return c;
}

} // namespace

TEST_F(FuturesTest, ListedContractsAreAddedThenKeptUpToDateAndAListingAgainChangesNothing) {
    const size_t seeded = Books().Contracts().size();
    sim::FuturesContract option = Call2612("TXO23500L6", 120);
    option.refPrice = 1205 * sim::kPriceScale / 10;  // 120.5 points
    const sim::FuturesContract future = Future2612();

    sim::FuturesListing first = Broker().ListFuturesContracts({option, future});
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.added, 2u);
    EXPECT_EQ(first.changed, 0u);
    EXPECT_TRUE(first.refused.empty());
    EXPECT_EQ(Books().Contracts().size(), seeded + 2);
    std::optional<sim::futures::Contract> got = Books().FindContract("TXFL6");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->name, "臺股期貨12");
    EXPECT_EQ(got->longName, "臺股期貨12") << "no long name: the name";
    EXPECT_EQ(got->currency, "TWD");
    EXPECT_FALSE(got->IsOption());
    EXPECT_EQ(got->refPrice, 23480 * sim::kPriceScale);
    EXPECT_EQ(got->multiplier, 200);
    EXPECT_EQ(got->marginCents, 18400000);
    EXPECT_EQ(got->keepCents, 14100000);
    got = Books().FindContract("TXO23500L6");
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->IsOption());
    EXPECT_EQ(sim::futures::PriceText(got->refPrice), "120.5");

    sim::FuturesListing again = Broker().ListFuturesContracts({option, future});
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.added, 0u);
    EXPECT_EQ(again.changed, 0u);
    EXPECT_EQ(Books().Contracts().size(), seeded + 2);

    // The next day's reference price; a seeded contract's too. The seeded
    // contracts stay.
    option.refPrice = 98 * sim::kPriceScale;
    sim::FuturesContract seededFuture = Future2612();
    seededFuture.commId = "TXFF4";
    seededFuture.name = "臺指期";
    seededFuture.longName = "臺股期貨 2024/06";
    seededFuture.refPrice = 17600 * sim::kPriceScale;
    sim::FuturesListing next = Broker().ListFuturesContracts({option, seededFuture});
    ASSERT_TRUE(next.ok);
    EXPECT_EQ(next.added, 0u);
    EXPECT_EQ(next.changed, 2u);
    EXPECT_EQ(Books().FindContract("TXO23500L6")->refPrice, 98 * sim::kPriceScale);
    EXPECT_EQ(Books().FindContract("TXFF4")->refPrice, 17600 * sim::kPriceScale);
    EXPECT_EQ(Books().Contracts().size(), seeded + 2);
    for (const char* id : {"TXFF4", "MXFF4", "TXFG4", "TXO17500F4", "TXO17600F4", "TXO17500R4", "TXO17400R4"})
        EXPECT_TRUE(Books().FindContract(id)) << id;
}

TEST_F(FuturesTest, BadListingRowsAreRefusedAndTheGoodOnesListed) {
    struct Case {
        const char* name;
        void (*spoil)(sim::FuturesContract&);
    };
    const Case cases[] = {
        {"no id", [](sim::FuturesContract& c) { c.commId.clear(); }},
        {"id with a quote", [](sim::FuturesContract& c) { c.commId = "TXO1'--"; }},
        {"id with a space", [](sim::FuturesContract& c) { c.commId = "TXO 1"; }},
        {"id too long", [](sim::FuturesContract& c) { c.commId = std::string(21, 'T'); }},
        {"no name", [](sim::FuturesContract& c) { c.name.clear(); }},
        {"name with a line break", [](sim::FuturesContract& c) { c.name = "臺指\n選"; }},
        {"broken UTF-8 long name", [](sim::FuturesContract& c) { c.longName = "\xe8\x87"; }},
        {"product type 2", [](sim::FuturesContract& c) { c.productType = "2"; }},
        {"currency twd", [](sim::FuturesContract& c) { c.currency = "twd"; }},
        {"price 0", [](sim::FuturesContract& c) { c.refPrice = 0; }},
        {"price below 0", [](sim::FuturesContract& c) { c.refPrice = -5; }},
        {"multiplier 0", [](sim::FuturesContract& c) { c.multiplier = 0; }},
        {"margin below 0", [](sim::FuturesContract& c) { c.marginCents = -1; }},
        {"maintenance above margin", [](sim::FuturesContract& c) { c.keepCents = c.marginCents + 1; }},
    };
    const size_t seeded = Books().Contracts().size();
    std::vector<sim::FuturesContract> rows;
    for (size_t i = 0; i < std::size(cases); ++i) {
        sim::FuturesContract c = Call2612("TXO2" + std::to_string(1000 + i) + "L6", 100);
        cases[i].spoil(c);
        rows.push_back(c);
    }
    rows.push_back(Future2612());
    rows.push_back(Future2612());  // the same id twice: the second is refused
    sim::FuturesContract retyped = Future2612();
    retyped.commId = "TXO17500F4";  // a known option as a future
    rows.push_back(retyped);
    sim::FuturesContract resized = Call2612("TXO17600F4", 80);
    resized.multiplier = 10;  // a known contract's multiplier
    rows.push_back(resized);

    sim::FuturesListing done = Broker().ListFuturesContracts(rows);
    ASSERT_TRUE(done.ok);
    EXPECT_EQ(done.added, 1u);
    EXPECT_EQ(done.changed, 0u);
    ASSERT_EQ(done.refused.size(), std::size(cases) + 3);
    EXPECT_EQ(done.refused[0], "#1");
    for (size_t i = 1; i < std::size(cases); ++i) EXPECT_EQ(done.refused[i], rows[i].commId) << cases[i].name;
    EXPECT_EQ(done.refused[std::size(cases)], "TXFL6");
    EXPECT_EQ(done.refused[std::size(cases) + 1], "TXO17500F4");
    EXPECT_EQ(done.refused[std::size(cases) + 2], "TXO17600F4");

    EXPECT_EQ(Books().Contracts().size(), seeded + 1);
    EXPECT_TRUE(Books().FindContract("TXFL6"));
    EXPECT_TRUE(Books().FindContract("TXO17500F4")->IsOption());
    EXPECT_EQ(Books().FindContract("TXO17600F4")->multiplier, 50);
    EXPECT_EQ(Books().FindContract("TXO17600F4")->refPrice, 75 * sim::kPriceScale);
    EXPECT_FALSE(Books().FindContract("TXO1'--"));
}

TEST_F(FuturesTest, OrdersTakeTheContractsTheExchangeListsOnly) {
    // In the books but not listed by the exchange: refused as unknown.
    ASSERT_TRUE(Broker().ListFuturesContracts({Call2612("TXO23500L6", 120)}).ok);
    Call unknown = Ask(1, {OrderItem("TXO23500L6", "1", "L", "130", "2", "0")});
    EXPECT_EQ(unknown.outcome, RAZ_OUTCOME_FAIL);
    EXPECT_EQ(unknown.result.errCode, "F23");

    // Listed by the exchange and new to the books: taken with the exchange's
    // name and terms, resting below the book.
    ASSERT_FALSE(Books().FindContract("TXO17700F4"));
    Call placed = Place(RAZTextList{kAccount, "1", "TXO17700F4", "1", "L", "1", "2", "0", "0", "", "", "0", "c-1"});
    ASSERT_EQ(placed.Count(), 1u) << placed.xml.str();
    EXPECT_EQ(placed.T(0, R::CommID), "TXO17700F4");
    EXPECT_EQ(placed.T(0, R::CommName), "臺指選06買17700");
    EXPECT_EQ(placed.T(0, R::State), "30");
    std::optional<sim::futures::Contract> added = Books().FindContract("TXO17700F4");
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->IsOption());
    EXPECT_EQ(added->multiplier, 50);
    EXPECT_EQ(added->longName, "臺指選擇權 2024/06 17700 買權");
    EXPECT_GT(added->refPrice, 0);
}

} // namespace futtest
