// Cross-market batches end to end: Taiwan stock, futures and overseas orders
// of the customer in one call, each answered on its own.
#include "overseas_host_env.h"

using namespace hktest;

namespace {

std::string B(const Result::Block& b, size_t r, size_t f) {
    return r < b.records.size() && f < b.records[r].size() ? b.records[r][f] : std::string();
}

RAZBatchGroup Group(const char* id, int kind, RAZRowList rows) {
    RAZBatchGroup g;
    g.ca = RAZTextList(7);
    g.descs = {{id, kind}};
    g.extras.resize(rows.size());
    g.rows = std::move(rows);
    return g;
}

} // namespace

TEST_F(OverseasTest, CrossMarketBatchMarksTheBadItemsAndCancels) {
    std::string today = sim::BrokerToday();
    RAZBatchMap map;
    map["0"] = Group("stocks", 1,
                     {{kStockAccount, today.c_str(), "0", "0", "1", "2330", "2", "L", "600", "R", "c-1"},
                      {kStockAccount, today.c_str(), "0", "0", "9", "2330", "2", "L", "600"}});
    map["1"] = Group("futures", 2, {{kFuturesAccount, today.c_str(), "1", "TXF", "2", "L", "18000", "1", "0", "2"}});
    map["2"] = Group("overseas", 3,
                     {{kAccount, today.c_str(), "HK", "0700", "1", "L", "300", "100"},
                      {kAccount3, today.c_str(), "HK", "0700", "1", "L", "300", "100"}});
    Call placed = RequestBatch(6, 3, "", {&Customer()}, {}, &map);
    ASSERT_EQ(placed.outcome, 1) << placed.xml.str();
    const Result& r = placed.result;
    ASSERT_EQ(r.blocks.size(), 3u) << placed.xml.str();

    const Result::Block& s = r.blocks[0];
    EXPECT_EQ(s.id, "stocks");
    EXPECT_EQ(s.mk, "S");
    ASSERT_EQ(s.records.size(), 2u);
    EXPECT_EQ(B(s, 0, 0), "0");
    EXPECT_EQ(B(s, 0, 8), "1");
    std::string stockNo = B(s, 0, 4);
    EXPECT_EQ(stockNo.substr(0, 1), "S");
    EXPECT_EQ(B(s, 1, 0), "8200");  // side code 9 has no letters
    EXPECT_EQ(B(s, 1, 1), "E20");
    std::optional<sim::BrokerOrder> book = Broker().Store().FindOrder(stockNo);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->side, "B");
    EXPECT_EQ(book->quantity, 2000);

    const Result::Block& f = r.blocks[1];
    EXPECT_EQ(B(f, 0, 0), "0");
    std::string futuresNo = B(f, 0, 4);
    ASSERT_TRUE(Broker().Store().FindOrder(futuresNo));
    EXPECT_EQ(Broker().Store().FindOrder(futuresNo)->side, "S");

    const Result::Block& h = r.blocks[2];
    EXPECT_EQ(B(h, 0, 0), "0");
    std::string hkNo = B(h, 0, 4);
    std::string hkOid = B(h, 0, 5);
    EXPECT_EQ(B(h, 0, 6), today);
    EXPECT_EQ(B(h, 1, 0), "8200");
    EXPECT_EQ(B(h, 1, 1), "E10");
    EXPECT_EQ(B(h, 1, 2), "帳號錯誤");

    // The host's typed copies, completed from the answer.
    ASSERT_EQ(placed.block.entries.size(), 3u);
    const RAZCallerEntry& stocks = *placed.block.entries[0];
    EXPECT_EQ(stocks.text[0], "stocks");
    EXPECT_EQ(stocks.text[1], "S");
    ASSERT_EQ(stocks.records.size(), 2u);
    EXPECT_EQ(stocks.records[0]->Member(8), "1");
    EXPECT_EQ(stocks.records[0]->Member(12), "2000");
    EXPECT_EQ(stocks.records[0]->Member(13), stockNo);
    EXPECT_EQ(stocks.records[0]->Member(21), "30");
    EXPECT_EQ(stocks.records[0]->GetDate(), std::stol(today));
    EXPECT_EQ(stocks.records[1]->Member(2), "E20");
    EXPECT_EQ(placed.block.entries[1]->records[0]->Member(19), futuresNo);
    EXPECT_EQ(placed.block.entries[2]->records[1]->Member(2), "E10");

    RAZBatchMap cancels;
    cancels["0"] = Group("stocks", 1,
                         {{kStockAccount, "", today.c_str(), "0", "0", "", stockNo.c_str(), "2330", "1"},
                          {kStockAccount, "", today.c_str(), "0", "0", "", "S999999", "2330", "1"}});
    cancels["1"] = Group("overseas", 3,
                         {{kAccount, "", today.c_str(), "HK", "0", hkOid.c_str(), hkNo.c_str(), "0700", "1"}});
    Call cancelled = RequestBatch(6, 4, "", {&Customer()}, {}, &cancels);
    ASSERT_EQ(cancelled.outcome, 1) << cancelled.xml.str();
    ASSERT_EQ(cancelled.result.blocks.size(), 2u);
    EXPECT_EQ(B(cancelled.result.blocks[0], 0, 0), "0");
    EXPECT_EQ(B(cancelled.result.blocks[0], 1, 0), "8200");
    EXPECT_EQ(B(cancelled.result.blocks[0], 1, 1), "E30");
    EXPECT_EQ(B(cancelled.result.blocks[1], 0, 0), "0");
    EXPECT_FALSE(B(cancelled.result.blocks[1], 0, 8).empty());
    EXPECT_EQ(Broker().Store().FindOrder(stockNo)->state, "CANCELLED");
    EXPECT_EQ(cancelled.block.entries[0]->records[0]->Member(34), "1");

    Call query = Request(5, 24, {&Customer()}, {{kAccount}});
    bool seen = false;
    for (size_t i = 0; i < query.result.records.size(); ++i)
        if (query.result.F(i, 8) == hkNo) {
            seen = true;
            EXPECT_EQ(query.result.F(i, 15), "已刪單");
        }
    EXPECT_TRUE(seen);
}

TEST_F(OverseasTest, BatchOnTheStockServerAndABrokenBatch) {
    RAZBatchMap map;
    map["0"] = Group("g", 3, {{kAccount, "", "US", "MSFT", "1", "L", "1", "1"}});
    Call viaStock = RequestBatch(6, 1, "", {&Customer()}, {}, &map);
    ASSERT_EQ(viaStock.outcome, 1) << viaStock.xml.str();
    ASSERT_EQ(viaStock.result.blocks.size(), 1u);
    EXPECT_EQ(B(viaStock.result.blocks[0], 0, 0), "0");

    // Text that could close the batch's markup stays a value.
    RAZBatchMap tricky;
    tricky["0"] = Group("x'/><Data id='y", 3, {{kAccount, "", "US", "A'B<C>", "1", "L", "1", "1"}});
    Call escaped = RequestBatch(6, 3, "", {&Customer()}, {}, &tricky);
    ASSERT_EQ(escaped.outcome, 1) << escaped.xml.str();
    ASSERT_EQ(escaped.result.blocks.size(), 1u);
    EXPECT_EQ(escaped.result.blocks[0].id, "x'/><Data id='y");
    EXPECT_EQ(B(escaped.result.blocks[0], 0, 1), "E23");
}

TEST_F(OverseasTest, BatchPreparedForTheHostsSocketChannel) {
    RAZBatchMap map;
    map["0"] = Group("g", 3, {{kAccount, "", "US", "MSFT", "2", "L", "1", "1"}});
    RAZAccountList accounts{&Customer()};
    RAZRowList rows;
    RAZSocketRecord record;
    CString xml;
    RAZCallerBlock block;
    ASSERT_EQ(Svc()->PrepareSocketRequestBatch(6, 4, "", &accounts, &rows, &map, &record, &xml, &block), 1);
    EXPECT_EQ(record.api, "eXMultiCancelOrder");
    EXPECT_NE(record.params.Find("p0="), -1);
    EXPECT_FALSE(record.body.empty());
    ASSERT_EQ(block.entries.size(), 1u);
    ASSERT_EQ(block.entries[0]->records.size(), 1u);
    EXPECT_EQ(block.entries[0]->records[0]->Member(1), kAccount);
    // The overseas queries do not go over the socket channel.
    RAZTextList ca(7);
    RAZRowList one{{kAccount}};
    RAZCallerBlock other;
    EXPECT_EQ(Svc()->PrepareSocketRequest(5, 24, &accounts, &ca, &one, nullptr, &record, &xml, &other), 0);
}
