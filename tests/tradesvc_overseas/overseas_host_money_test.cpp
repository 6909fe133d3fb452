// Overseas money end to end: balances and the bank-balance conversation, bank
// accounts, rates, withdrawals, and a page called by name.
#include "overseas_host_env.h"

using namespace hktest;

namespace {

const RAZRecord* FindTyped(const RAZCallerBlock& block, int member, const std::string& value) {
    for (const auto& r : block.records)
        if (r->MemberCount() >= member && r->Member(member) == value)
            return r.get();
    return nullptr;
}

} // namespace

TEST_F(OverseasTest, BalancesOfOneAndOfLinkedAccounts) {
    ASSERT_TRUE(Books().SetBalance(kAccount2, "USD", 1234567));
    Call one = Request(5, 28, {&Customer2()}, {{kAccount2}});
    ASSERT_EQ(one.outcome, 1) << one.xml.str();
    ASSERT_EQ(one.result.records.size(), 2u);  // HKD and USD
    EXPECT_EQ(one.result.F(1, 0), kAccount2);
    EXPECT_EQ(one.result.F(1, 1), "USD");
    EXPECT_EQ(one.result.F(1, 2), "12345.67");
    EXPECT_EQ(one.result.F(1, 6), "31.55");
    ASSERT_EQ(one.block.records.size(), 2u);
    EXPECT_EQ(one.block.records[1]->MemberCount(), 12);
    EXPECT_EQ(one.block.records[1]->Member(5), kAccount2);
    EXPECT_EQ(one.block.records[1]->Member(7), "12345.67");

    // One call for the customer's accounts: the further login is linked to
    // the customer (the last account proves the login), the stranger is not.
    Call both = Request(5, 28, {&Customer2(), &Customer()}, {{""}});
    ASSERT_EQ(both.outcome, 1) << both.xml.str();
    EXPECT_EQ(Broker().LastParams("eHKBankBalance.aspx")["u0"], std::string(kLogin2) + "," + kLogin);
    EXPECT_TRUE(FindTyped(both.block, 5, kAccount));
    EXPECT_TRUE(FindTyped(both.block, 5, kAccount2));
    Call stranger = Request(5, 28, {&Stranger(), &Customer()}, {{""}});
    ASSERT_EQ(stranger.outcome, 1);
    EXPECT_TRUE(FindTyped(stranger.block, 5, kAccount));
    EXPECT_FALSE(FindTyped(stranger.block, 5, kAccount3));
}

TEST_F(OverseasTest, BankBalanceConversation) {
    // Answered at once: records of 24 fields and the bank accounts.
    Call now = Request(5, 19, {&Customer()});
    ASSERT_EQ(now.outcome, 1) << now.xml.str();
    ASSERT_FALSE(now.result.records.empty());
    EXPECT_EQ(now.result.records[0].size(), 24u);
    EXPECT_EQ(now.result.F(0, 0), kAccount);
    EXPECT_EQ(now.result.F(0, 1), "HK");
    EXPECT_EQ(now.result.F(0, 9), "1");
    ASSERT_EQ(now.result.summary.size(), 7u);
    EXPECT_EQ(now.result.summary[0], "8080");
    EXPECT_EQ(now.result.summary[6], "https://bank.example.com/hk");
    EXPECT_TRUE(Broker().LastParams("eHKBankBalance.aspx").count("u3"));  // the start proves the login

    // The bank of the further login answers after two polls.
    ASSERT_TRUE(Books().SetBankPolls(kAccount2, 2));
    Call start = Request(5, 19, {&Customer2()});
    ASSERT_EQ(start.outcome, 2) << start.xml.str();
    ASSERT_TRUE(start.result.followUp);
    EXPECT_EQ(start.result.cmd, 5);
    EXPECT_EQ(start.result.sub, 20);
    ASSERT_EQ(start.result.params.size(), 2u);
    EXPECT_EQ(start.result.params[0], "0");
    std::string cookie = start.result.params[1];
    EXPECT_EQ(cookie.size(), 32u);

    // Someone else's login cannot use the cookie.
    Call foreign = Request(5, 20, {&Customer()}, {{"0", cookie.c_str()}});
    EXPECT_EQ(foreign.outcome, 0);
    EXPECT_EQ(foreign.result.errCode, "E50");
    EXPECT_EQ(foreign.result.desc, "查詢已逾時");

    Call first = Request(5, 20, {&Customer2()}, {{"0", cookie.c_str()}});
    ASSERT_EQ(first.outcome, 2) << first.xml.str();
    EXPECT_EQ(first.result.params[1], cookie);
    Call second = Request(5, 20, {&Customer2()}, {{"0", cookie.c_str()}});
    ASSERT_EQ(second.outcome, 1) << second.xml.str();
    ASSERT_FALSE(second.result.records.empty());
    EXPECT_EQ(second.result.F(0, 0), kAccount2);
    EXPECT_EQ(second.result.F(0, 1), "");  // polls carry no market or type
    EXPECT_TRUE(second.result.summary.empty());

    Call ack = Request(5, 21, {&Customer2()}, {{"0", cookie.c_str()}});
    EXPECT_EQ(ack.outcome, 1);
    EXPECT_TRUE(ack.result.records.empty());
    Call timeOut = Request(5, 22, {&Customer2()}, {{"0", cookie.c_str()}});
    EXPECT_EQ(timeOut.outcome, 0);
    EXPECT_EQ(timeOut.result.code, 8200);
    EXPECT_EQ(timeOut.result.desc, "Time Out");
    Call unknown = Request(5, 20, {&Customer2()}, {{"0", "no-such-cookie"}});
    EXPECT_EQ(unknown.outcome, 0);
    EXPECT_EQ(unknown.result.errCode, "E50");
    ASSERT_TRUE(Books().SetBankPolls(kAccount2, 0));
}

TEST_F(OverseasTest, BankAccountsRatesAndSettlement) {
    Call banks = Request(5, 14, {&Customer()}, {{kAccount}});
    ASSERT_EQ(banks.outcome, 1);
    ASSERT_EQ(banks.result.records.size(), 1u);
    EXPECT_EQ(banks.result.F(0, 0), "8080");
    EXPECT_EQ(banks.result.F(0, 3), "0040");
    EXPECT_EQ(banks.result.F(0, 5), "00401200001");

    Call rates = Request(5, 26, {&Customer()}, {{""}});
    ASSERT_EQ(rates.outcome, 1);
    ASSERT_EQ(rates.result.records.size(), 4u);
    size_t usd = 0;
    for (size_t i = 0; i < rates.result.records.size(); ++i)
        if (rates.result.F(i, 0) == "USD")
            usd = i;
    EXPECT_EQ(rates.result.F(usd, 1), "美元");
    EXPECT_EQ(rates.result.F(usd, 2), "31.5");
    EXPECT_EQ(rates.result.F(usd, 3), "31.6");
    EXPECT_EQ(rates.result.F(usd, 5), "31.55");

    Call placed = Request(5, 1, {&Customer()}, {OrderRow(kAccount, "US", "T", "1", "M", "", "10")});
    ASSERT_EQ(placed.outcome, 1) << placed.xml.str();
    Call pay = Request(5, 27, {&Customer()}, {{kAccount}});
    ASSERT_EQ(pay.outcome, 1);
    bool found = false;
    for (size_t i = 0; i < pay.result.records.size(); ++i)
        if (pay.result.F(i, 2) == "USD" && pay.result.F(i, 0) == sim::BrokerToday())
            found = std::stod(pay.result.F(i, 1)) >= 170.17;  // 10 x 17.00 and the fee
    EXPECT_TRUE(found) << pay.xml.str();
    // A stock name with an ampersand reaches the host unchanged.
    Call positions = Request(5, 7, {&Customer()}, {{kAccount}});
    const RAZRecord* att = FindTyped(positions.block, 5, "T");
    ASSERT_TRUE(att);
    EXPECT_EQ(att->Member(13), "AT&T");
}

TEST_F(OverseasTest, WithdrawalAppliedQueriedAndCancelled) {
    ASSERT_TRUE(Books().SetBalance(kAccount2, "HKD", 500000));  // 5,000.00
    RAZTextList ca(7);
    ca[0] = "cert-serial";
    RAZAccountList accounts{&Customer2()};
    RAZRowList rows{{kAccount2, "HKD", "1200.50"}};
    RAZRowList rowList;
    CString xml;
    RAZCallerBlock block;
    ASSERT_EQ(Svc()->Request(5, 15, &accounts, &ca, &rows, &rowList, &xml, &block), 1) << xml.str();
    Result applied = Read(xml);
    ASSERT_EQ(applied.records.size(), 1u);
    std::string oid = applied.F(0, 0);
    EXPECT_EQ(oid.substr(0, 1), "W");
    EXPECT_EQ(applied.F(0, 1), "1200.50");
    EXPECT_EQ(applied.F(0, 2), "0");
    EXPECT_EQ(Broker().LastParams("eHKWithdraw.aspx")["ca1"], "cert-serial");

    Call query = Request(5, 18, {&Customer2()}, {{kAccount2}});
    ASSERT_EQ(query.outcome, 1);
    ASSERT_EQ(query.result.records.size(), 1u);
    EXPECT_EQ(query.result.F(0, 1), oid);
    EXPECT_EQ(query.result.F(0, 6), "1200.50");
    EXPECT_EQ(query.result.F(0, 8), "0");
    EXPECT_EQ(query.result.F(0, 11), "Y");

    // What is applied for is held back.
    Call tooMuch = Request(5, 15, {&Customer2()}, {{kAccount2, "HKD", "3800.00"}});
    EXPECT_EQ(tooMuch.outcome, 0);
    EXPECT_EQ(tooMuch.result.errCode, "E41");
    EXPECT_EQ(tooMuch.result.desc, "可出金額不足");
    EXPECT_FALSE(Broker().LastParams("eHKWithdraw.aspx").count("ca1"));  // no certificate, no ca fields
    for (const char* amount : {"12.345", "-5", "abc", "0", ""}) {
        Call bad = Request(5, 15, {&Customer2()}, {{kAccount2, "HKD", amount}});
        EXPECT_EQ(bad.outcome, 0) << amount;
        EXPECT_EQ(bad.result.errCode, "E40") << amount;
    }

    Call cancel = Request(5, 16, {&Customer2()}, {{kAccount2, oid.c_str()}});
    ASSERT_EQ(cancel.outcome, 1) << cancel.xml.str();
    EXPECT_EQ(cancel.result.F(0, 0), oid);
    Call after = Request(5, 18, {&Customer2()}, {{kAccount2}});
    ASSERT_EQ(after.result.records.size(), 1u);
    EXPECT_EQ(after.result.F(0, 8), "9");
    EXPECT_EQ(after.result.F(0, 11), "N");
    Call twice = Request(5, 16, {&Customer2()}, {{kAccount2, oid.c_str()}});
    EXPECT_EQ(twice.outcome, 0);
    EXPECT_EQ(twice.result.errCode, "E43");
    Call unknown = Request(5, 16, {&Customer2()}, {{kAccount2, "W999999"}});
    EXPECT_EQ(unknown.result.errCode, "E42");

    Call history = Request(5, 17, {&Customer2()}, {{kAccount2, "", ""}});
    ASSERT_EQ(history.outcome, 1);
    ASSERT_EQ(history.result.records.size(), 1u);
    EXPECT_EQ(history.result.F(0, 1), oid);
    EXPECT_EQ(history.result.F(0, 7), "9");
    // The cancelled amount is free again.
    Call full = Request(5, 15, {&Customer2()}, {{kAccount2, "HKD", "5000"}});
    EXPECT_EQ(full.outcome, 1) << full.xml.str();
}

TEST_F(OverseasTest, PageCalledByName) {
    RAZAccountList accounts{&Customer()};
    RAZRowList rows{{"US"}};
    for (int sub : {5, 6}) {
        CString xml;
        RAZCallerBlock block;
        int outcome = Svc()->RequestBatch(6, sub, "eHKStockInfo", &accounts, &rows, nullptr, &xml, &block);
        ASSERT_EQ(outcome, 1) << xml.str();
        Result r = Read(xml);
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.info.find("<Data>"), std::string::npos) << r.info;
        EXPECT_NE(r.info.find("AAPL"), std::string::npos);
        EXPECT_NE(r.info.find("AT&amp;T"), std::string::npos);
        EXPECT_EQ(r.info.find("0700"), std::string::npos);
    }
    // A name that is not a plain page name reaches no page.
    CString xml;
    RAZCallerBlock block;
    EXPECT_EQ(Svc()->RequestBatch(6, 6, "../eHKStockInfo", &accounts, &rows, nullptr, &xml, &block), 0);
    EXPECT_EQ(Read(xml).code, 8200);
    // A page whose answer has no Data element.
    Broker().SetPage({"eHKNoData.aspx", true, [](sim::BrokerCall&) {
                          sim::BrokerAnswer a;
                          a.xml = sim::BrokerResult("<Info />");
                          return a;
                      }});
    EXPECT_EQ(Svc()->RequestBatch(6, 6, "eHKNoData", &accounts, &rows, nullptr, &xml, &block), 0);
    Result none = Read(xml);
    EXPECT_EQ(none.code, 8200);
    EXPECT_NE(none.desc.find("(E004)"), std::string::npos);
}
