// Overseas orders end to end: libtshld.so through GetTSObject against the
// simulated broker on loopback.
#include "overseas_host_env.h"

#include <algorithm>

using namespace hktest;

namespace {

std::string Today() { return sim::BrokerToday(); }

// The record of the day's order `orderNo` in an eHKQueryAll result (-1: none).
int FindOrder(const Result& r, const std::string& orderNo) {
    for (size_t i = 0; i < r.records.size(); ++i)
        if (r.F(i, 8) == orderNo)
            return static_cast<int>(i);
    return -1;
}

const RAZRecord* FindTypedOrder(const RAZCallerBlock& block, int member, const std::string& value) {
    for (const auto& r : block.records)
        if (r->MemberCount() >= member && r->Member(member) == value)
            return r.get();
    return nullptr;
}

Call QueryAll(const std::string& account = kAccount) { return Request(5, 24, {&Customer()}, {{account.c_str()}}); }

} // namespace

TEST_F(OverseasTest, PlacedOrderIsFoundAndItsCancelShows) {
    Call placed = Request(5, 1, {&Customer()}, {OrderRow(kAccount, "HK", "0700", "1", "L", "300", "200")});
    ASSERT_EQ(placed.outcome, 1) << placed.xml.str();
    ASSERT_EQ(placed.result.records.size(), 1u);
    std::string oid = placed.result.F(0, 1);
    std::string orderNo = placed.result.F(0, 2);
    EXPECT_EQ(placed.result.F(0, 0), Today());
    EXPECT_EQ(orderNo.substr(0, 1), "H");
    EXPECT_EQ(placed.result.F(0, 3), "0");
    EXPECT_EQ(placed.result.F(0, 4), "1");
    auto sent = Broker().LastParams("eHKOrder.aspx");
    EXPECT_EQ(sent["p3"], "B");     // the server gets letters
    EXPECT_TRUE(sent.count("u4"));  // password level 0 sends the hash

    Call query = QueryAll();
    ASSERT_EQ(query.outcome, 1);
    int i = FindOrder(query.result, orderNo);
    ASSERT_GE(i, 0);
    EXPECT_EQ(query.result.F(i, 3), "1");
    EXPECT_EQ(query.result.F(i, 7), "200");
    EXPECT_EQ(query.result.F(i, 10), "200");
    EXPECT_EQ(query.result.F(i, 11), "3");  // may cancel and change
    EXPECT_EQ(query.result.F(i, 14), "0");
    EXPECT_EQ(query.result.F(i, 15), "委託成功");
    EXPECT_EQ(query.result.F(i, 16), oid);
    EXPECT_EQ(query.result.F(i, 25), kAccount);
    const RAZRecord* typed = FindTypedOrder(query.block, 13, orderNo);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->MemberCount(), 38);
    EXPECT_EQ(typed->Member(1), kAccount);
    EXPECT_EQ(typed->Member(20), "30");
    EXPECT_EQ(typed->GetDate(), std::stol(Today()));

    Call cancel = Request(5, 11, {&Customer()},
                          {{kAccount, Today().c_str(), "HK", oid.c_str(), orderNo.c_str(), "0700", "1"}});
    ASSERT_EQ(cancel.outcome, 1) << cancel.xml.str();
    ASSERT_EQ(cancel.result.records.size(), 1u);
    EXPECT_EQ(cancel.result.F(0, 0), "0");
    EXPECT_EQ(cancel.result.F(0, 4), orderNo);
    EXPECT_FALSE(cancel.result.F(0, 7).empty());  // the change's id
    EXPECT_EQ(cancel.result.F(0, 8), "1");

    Call after = QueryAll();
    i = FindOrder(after.result, orderNo);
    ASSERT_GE(i, 0);
    EXPECT_EQ(after.result.F(i, 15), "已刪單");
    EXPECT_EQ(after.result.F(i, 10), "0");
    EXPECT_EQ(after.result.F(i, 11), "0");
    EXPECT_EQ(FindTypedOrder(after.block, 13, orderNo)->Member(20), "97");

    // Nothing is left to cancel: that row fails, the request does not.
    Call again = Request(5, 11, {&Customer()},
                         {{kAccount, Today().c_str(), "HK", oid.c_str(), orderNo.c_str(), "0700", "1"}});
    ASSERT_EQ(again.outcome, 1);
    EXPECT_EQ(again.result.F(0, 0), "8200");
    EXPECT_EQ(again.result.F(0, 1), "E31");
    EXPECT_EQ(again.result.F(0, 2), "委託已無可刪減數量");
}

TEST_F(OverseasTest, CrossingOrderFillsAndShowsInFillsTradesAndPositions) {
    Call placed = Request(5, 1, {&Customer()}, {OrderRow(kAccount, "HK", "0005", "1", "M", "", "800")});
    ASSERT_EQ(placed.outcome, 1) << placed.xml.str();
    std::string orderNo = placed.result.F(0, 2);

    Call fills = Request(5, 5, {&Customer()}, {{kAccount}});
    ASSERT_EQ(fills.outcome, 1);
    size_t row = fills.result.records.size();
    for (size_t i = 0; i < fills.result.records.size(); ++i)
        if (fills.result.F(i, 8) == orderNo)
            row = i;
    ASSERT_LT(row, fills.result.records.size());
    EXPECT_EQ(fills.result.F(row, 3), "1");
    EXPECT_EQ(fills.result.F(row, 5), "65.5");
    EXPECT_EQ(fills.result.F(row, 6), "800");
    EXPECT_EQ(fills.result.F(row, 7), "52400.00");
    EXPECT_EQ(fills.result.F(row, 9), Today());
    const RAZRecord* fill = FindTypedOrder(fills.block, 13, orderNo);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->Member(1), kAccount);
    EXPECT_EQ(fill->GetDate(), std::stol(Today()));
    // Newest first.
    for (size_t i = 1; i < fills.block.records.size(); ++i) {
        const RAZRecord& a = *fills.block.records[i - 1];
        const RAZRecord& b = *fills.block.records[i];
        EXPECT_GE(a.GetDate() * 1000000L + a.GetTime(), b.GetDate() * 1000000L + b.GetTime());
    }

    Call query = QueryAll();
    int i = FindOrder(query.result, orderNo);
    ASSERT_GE(i, 0);
    EXPECT_EQ(query.result.F(i, 15), "全部成交");
    EXPECT_EQ(query.result.F(i, 9), "800");

    Call trades = Request(5, 6, {&Customer()}, {{kAccount}});
    ASSERT_EQ(trades.outcome, 1);
    ASSERT_FALSE(trades.result.records.empty());
    EXPECT_EQ(trades.result.F(0, 6), "1");

    Call wide = Request(5, 7, {&Customer()}, {{kAccount}});
    Call narrow = Request(5, 25, {&Customer()}, {{kAccount}});
    ASSERT_EQ(wide.outcome, 1);
    ASSERT_EQ(narrow.outcome, 1);
    ASSERT_EQ(wide.block.records.size(), narrow.block.records.size());
    ASSERT_FALSE(wide.block.records.empty());
    for (size_t k = 0; k < wide.block.records.size(); ++k) {
        for (int m = 1; m <= 21; ++m)
            EXPECT_EQ(wide.block.records[k]->Member(m), narrow.block.records[k]->Member(m));
        EXPECT_EQ(narrow.result.records[k].size(), 3u);
        if (k > 0) {
            EXPECT_LT(wide.result.F(k - 1, 0), wide.result.F(k, 0));
        }
    }
    const RAZRecord* position = FindTypedOrder(wide.block, 5, "0005");
    ASSERT_TRUE(position);
    EXPECT_EQ(position->Member(13), "匯豐控股");
    EXPECT_GE(std::stol(position->Member(6).str()), 800);
}

TEST_F(OverseasTest, ChangesAndPreOrders) {
    Call placed = Request(5, 1, {&Customer()}, {OrderRow(kAccount, "HK", "0388", "1", "L", "200", "300")});
    ASSERT_EQ(placed.outcome, 1) << placed.xml.str();
    std::string oid = placed.result.F(0, 1), orderNo = placed.result.F(0, 2);
    Call less = Request(5, 2, {&Customer()},
                        {{kAccount, Today().c_str(), "HK", oid.c_str(), orderNo.c_str(), "0388", "100", "1", "210"}});
    ASSERT_EQ(less.outcome, 1) << less.xml.str();
    EXPECT_FALSE(less.result.F(0, 2).empty());
    EXPECT_EQ(Broker().LastParams("eHKModifyOrder.aspx")["p7"], "B");
    Call query = QueryAll();
    int i = FindOrder(query.result, orderNo);
    ASSERT_GE(i, 0);
    EXPECT_EQ(query.result.F(i, 6), "210");
    EXPECT_EQ(query.result.F(i, 10), "200");
    // A price at the market fills what is left.
    Call cross = Request(5, 2, {&Customer()},
                         {{kAccount, Today().c_str(), "HK", oid.c_str(), orderNo.c_str(), "0388", "", "1", "280"}});
    ASSERT_EQ(cross.outcome, 1);
    query = QueryAll();
    EXPECT_EQ(query.result.F(FindOrder(query.result, orderNo), 15), "全部成交");

    Call pre = Request(5, 1, {&Customer()}, {OrderRow(kAccount, "HK", "0700", "1", "L", "390", "100", "1")});
    ASSERT_EQ(pre.outcome, 1) << pre.xml.str();
    EXPECT_EQ(pre.result.F(0, 3), "1");  // a pre-order waits, even at a crossing price
    std::string preOid = pre.result.F(0, 1), preNo = pre.result.F(0, 2);
    query = QueryAll();
    i = FindOrder(query.result, preNo);
    EXPECT_EQ(query.result.F(i, 24), "1");
    EXPECT_EQ(query.result.F(i, 11), "9");
    Call deleted = Request(5, 23, {&Customer()},
                           {{kAccount, Today().c_str(), "HK", preOid.c_str(), preNo.c_str(), "0700", "1"}});
    ASSERT_EQ(deleted.outcome, 1) << deleted.xml.str();
    EXPECT_EQ(deleted.result.F(0, 2), preNo);
    EXPECT_EQ(Broker().LastParams("eHKCancelPreDelete.aspx")["p6"], "B");

    // Pre-deleting an ordinary order is the server's error, never a success.
    Call wrong = Request(5, 23, {&Customer()},
                         {{kAccount, Today().c_str(), "HK", oid.c_str(), orderNo.c_str(), "0388", "1"}});
    EXPECT_EQ(wrong.outcome, 0);
    EXPECT_EQ(wrong.result.code, 8200);
    EXPECT_EQ(wrong.result.errCode, "E32");
    EXPECT_EQ(wrong.result.desc, "非預約單");
    EXPECT_EQ(wrong.result.clientError, 0);
    EXPECT_EQ(wrong.block.text[0], "8200");
    EXPECT_EQ(wrong.block.text[1], "E32");
}

TEST_F(OverseasTest, OrderListMarksTheBadItem) {
    RAZRowList rows{
        {kAccount, "", "US", "AAPL", "1", "L", "100", "2"},
        {kAccount, "", "US", "NOPE", "1", "L", "100", "2"},
        {kAccount, "", "US", "MSFT", "1", "L", "100", "1"},
        {kAccount, "", "US", "MSFT|1|L|1|1", "1", "L", "100", "1"},
    };
    Call c = Request(5, 10, {&Customer()}, rows);
    ASSERT_EQ(c.outcome, 1) << c.xml.str();
    ASSERT_EQ(c.result.records.size(), 4u);
    EXPECT_EQ(c.result.F(0, 0), "0");
    EXPECT_EQ(c.result.F(0, 4).substr(0, 1), "H");
    EXPECT_EQ(c.result.F(0, 7), "1");
    EXPECT_EQ(c.result.F(1, 0), "8200");
    EXPECT_EQ(c.result.F(1, 1), "E23");
    EXPECT_EQ(c.result.F(1, 2), "商品代碼錯誤");
    EXPECT_EQ(c.result.F(1, 7), "0");
    EXPECT_EQ(c.result.F(2, 0), "0");
    // A text holding the separator cannot shift the row's values.
    EXPECT_EQ(c.result.F(3, 0), "8200");
    EXPECT_EQ(c.result.F(3, 1), "E20");
    EXPECT_EQ(Broker().LastParams("eHKMultiOrder.aspx")["p4"], "");
}

TEST_F(OverseasTest, AccountsThatAreNotTheCustomersAreRefused) {
    struct Case {
        int sub;
        RAZTextList row;
    } cases[] = {
        {1, OrderRow("HK99999", "HK", "0700", "1", "L", "300", "100")},
        {1, OrderRow(kAccount3, "HK", "0700", "1", "L", "300", "100")},
        {1, OrderRow(kStockAccount, "HK", "0700", "1", "L", "300", "100")},
        {24, {kAccount3}},
        {7, {kAccount2}},  // linked logins only count for account-wide queries
        {15, {kAccount3, "HKD", "1"}},
    };
    for (const Case& c : cases) {
        Call r = Request(5, c.sub, {&Customer()}, {c.row});
        EXPECT_EQ(r.outcome, 0) << c.sub;
        EXPECT_EQ(r.result.code, 8200) << c.sub;
        EXPECT_EQ(r.result.errCode, "E10") << c.sub;
        EXPECT_EQ(r.result.desc, "帳號錯誤") << c.sub;
        EXPECT_TRUE(r.result.records.empty());
        EXPECT_TRUE(r.block.records.empty());
    }
    // A wrong password is no login at all.
    RAZTextList wrong = tshost::MakeAccount(kLogin, "not-it");
    Call bad = Request(5, 24, {&wrong}, {{kAccount}});
    EXPECT_EQ(bad.outcome, 0);
    EXPECT_EQ(bad.result.code, 8200);
    EXPECT_EQ(bad.result.errCode, "E01");
}

TEST_F(OverseasTest, MalformedAnswersAreErrors) {
    for (sim::BrokerFault fault : {sim::BrokerFault::Malformed, sim::BrokerFault::NoResultRoot}) {
        Broker().SetFault("eHKQueryAll.aspx", {fault, 0});
        Call r = QueryAll();
        EXPECT_EQ(r.outcome, 0);
        EXPECT_EQ(r.result.code, 8200);
        EXPECT_EQ(r.result.errCode, "8200");
        EXPECT_NE(r.result.desc.find("(E003)"), std::string::npos) << r.result.desc;
        EXPECT_TRUE(r.block.records.empty());
        EXPECT_EQ(r.block.text[0], "8200");
    }
    Broker().ClearFaults();
    // A stand-in page whose rows sit in an element that is not a result.
    Broker().SetPage({"eHKBankBalance2.aspx", true, [](sim::BrokerCall&) {
                          sim::BrokerAnswer a;
                          a.xml = "<Reply><Data><Row AID='x' Currency='HKD' Balance='1' BuyingPower='1' /></Data></Reply>";
                          return a;
                      }});
    Call poll = Request(5, 20, {&Customer()}, {{"0", "cookie"}});
    EXPECT_EQ(poll.outcome, 0);
    EXPECT_EQ(poll.result.code, 8200);
    EXPECT_NE(poll.result.desc.find("(E003)"), std::string::npos);
    EXPECT_TRUE(poll.result.records.empty());
    // Put the real page back.
    size_t count = 0;
    const sim::BrokerPageInfo* pages = sim::BrokerPages(&count);
    for (size_t k = 0; k < count; ++k)
        if (std::string(pages[k].page) == "eHKBankBalance2.aspx")
            Broker().SetPage(pages[k]);
}
