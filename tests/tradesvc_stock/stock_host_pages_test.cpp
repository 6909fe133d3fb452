// The other stock pages through libtshld.so against the simulated broker:
// positions and credit, quotas, gains, money, settlement, notices, contacts,
// the calendar, certificate checks and underwriting.
#include "stock_host_env.h"

#include "sim/quotemarket.h"
#include "simbroker/page.h"

namespace twtest {
namespace {

class StockPages : public StockTest {
protected:
    // A sale and a purchase that fill at once, so that the money pages have rows.
    void Trade() {
        // Side "2" sells and side "1" buys. The sale comes first and the purchase second, and the
        // tests that read the last row of a page depend on this order.
        ASSERT_EQ(Ask(2, 1, {OrderItem("0", "2", "1101", "1", "M", "")}).outcome, RAZ_OUTCOME_OK);
        ASSERT_EQ(Ask(2, 1, {OrderItem("0", "1", "2317", "1", "M", "")}).outcome, RAZ_OUTCOME_OK);
    }
};

// Ask(2, 7) gives the credit summary together with the position rows, and Ask(2, 38) gives the
// rows alone. Both must list the same number of positions.
TEST_F(StockPages, CreditSummaryAndPositionListShareOneResult) {
    Call c = Ask(2, 7);
    ASSERT_EQ(c.outcome, RAZ_OUTCOME_OK) << c.xml.str();
    ASSERT_TRUE(c.result.hasSummary);
    EXPECT_EQ(c.result.summary.order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(c.result.summary[0], "5000000.00");
    ASSERT_FALSE(c.result.records.empty());
    EXPECT_EQ(c.result.records[0][2], "2317");
    EXPECT_EQ(c.result.records[0].order.size(), 28u);
    Call alone = Ask(2, 38);
    EXPECT_FALSE(alone.result.hasSummary);
    EXPECT_EQ(alone.result.records.size(), c.result.records.size());
    Call capital = Ask(2, 43);
    ASSERT_FALSE(capital.result.records.empty());
    EXPECT_EQ(capital.result.records[0][1], kAccount);
    EXPECT_EQ(capital.result.records[0][3], "2317");
}

TEST_F(StockPages, QuotasGainsAndMoney) {
    // Must run first: the gains page needs the sale and the money pages need movements dated
    // today.
    Trade();
    Call quota = Ask(2, 20);
    ASSERT_EQ(quota.outcome, RAZ_OUTCOME_OK) << quota.xml.str();
    // This page's answer stays as XML text in info instead of being split into rows, so the checks
    // search the text.
    EXPECT_NE(quota.result.info.find("<Data>"), std::string::npos);
    EXPECT_NE(quota.result.info.find("StockID=\"2330\""), std::string::npos);
    // the stocks and names the quote screens show
    const sim::Exchange ex(sim::kQuoteSeed);
    // The expected name comes from an exchange built with the same seed as the quotes, so the test
    // holds no fixed name that a new seed would break.
    EXPECT_NE(quota.result.info.find("StockName=\"" + ex.At(ex.Find("2330.TW")).name + "\""), std::string::npos);
    for (const char* real : {"台積電", "台泥", "中華電", "StockID=\"2412\""})
        EXPECT_EQ(quota.result.info.find(real), std::string::npos) << real;
    Call rt = Ask(2, 52);
    EXPECT_EQ(rt.result.records.size(), sim::stock::Stocks().size());
    EXPECT_GT(rt.result.records.size(), 50u) << "every listed stock";

    Call gains = Ask(2, 26);
    ASSERT_EQ(gains.outcome, RAZ_OUTCOME_OK) << gains.xml.str();
    ASSERT_FALSE(gains.result.records.empty());
    // The sale made by Trade is the newest entry and so the last one: side "2", one lot, 1000
    // shares.
    const Record& sale = gains.result.records.back();
    EXPECT_EQ(sale[2], "1101");
    EXPECT_EQ(sale[7], "2");
    EXPECT_EQ(sale[8], "1000");
    Call un = Ask(2, 24);
    ASSERT_FALSE(un.result.records.empty());
    EXPECT_EQ(un.result.records[0][5], "1");
    Call list = Ask(2, 25);
    EXPECT_NE(list.result.info.find("1101"), std::string::npos);

    Call bank = Ask(2, 19);
    ASSERT_GE(bank.result.records.size(), 2u);
    // Has shows that the field is present, which the empty text compared next cannot show by
    // itself.
    EXPECT_TRUE(bank.result.records[0].Has(2));
    EXPECT_EQ(bank.result.records[0][2], "");  // the opening deposit has no time
    // One row with today's date and a six-digit time is enough. The opening deposit has neither a
    // time nor a match here.
    bool dated = false;
    for (const Record& r : bank.result.records)
        dated = dated || (r[2] == sim::BrokerToday() && r[3].size() == 6);
    EXPECT_TRUE(dated);
    Call bank2 = Ask(2, 41);
    EXPECT_EQ(bank2.result.records[0][3], std::string("700-") + kAccount);
    EXPECT_EQ(bank2.result.records[0].order.size(), 4u);
    Call pay = Ask(2, 45);
    ASSERT_FALSE(pay.result.records.empty());
    EXPECT_EQ(pay.result.records[0][0], sim::BrokerToday());
}

// Runs the same checks over five pages that differ in their number of fields and in where, if at
// all, they hold the side.
TEST_F(StockPages, SettlementPagesReadTheFills) {
    Trade();
    std::string today = sim::BrokerToday();
    struct Case {
        int sub;
        int sideField;  // -1: none
        size_t fields;
    };
    // For example, Case{5, 4, 35} asks page 5, expects 35 fields in its last row and reads the
    // side from field 4.
    for (Case k : {Case{5, 4, 35}, Case{40, 6, 32}, Case{13, -1, 8}, Case{36, -1, 13}, Case{44, 5, 19}}) {
        Call c = Ask(2, k.sub, {{today, today}});
        ASSERT_EQ(c.outcome, RAZ_OUTCOME_OK) << k.sub << c.xml.str();
        ASSERT_FALSE(c.result.records.empty()) << k.sub;
        // The last row belongs to the purchase, the second order of Trade, which is why the side
        // is expected to be "1".
        const Record& r = c.result.records.back();
        EXPECT_EQ(r.order.size(), k.fields) << k.sub;
        // The -1 of a page without a side must not reach the index.
        if (k.sideField >= 0) {
            EXPECT_EQ(r[k.sideField], "1") << k.sub;
        }
        if (k.sub == 40) {
            // The page answers every attribute of its rows: "F1" to "F16".
            for (int f : {10, 13, 16, 22, 29, 30, 31})
                EXPECT_EQ(r[f], "0") << f;
        }
    }
}

TEST_F(StockPages, NoticesContactsAndCalendar) {
    Call notices = Ask(2, 21);
    ASSERT_EQ(notices.outcome, RAZ_OUTCOME_OK) << notices.xml.str();
    EXPECT_NE(notices.result.info.find(kAccount), std::string::npos);
    Call group = Ask(2, 49);
    EXPECT_NE(group.result.info.find("Group"), std::string::npos);

    Call contact = Ask(2, 51, {{kAccount, "0912-345678", "a@example.com"}, {kAccountB, "", "b@example.com"}});
    ASSERT_EQ(contact.outcome, RAZ_OUTCOME_OK) << contact.xml.str();
    EXPECT_EQ(Broker().LastParams("eContactPersonal.aspx")["p0"], "2");
    // An empty phone number still keeps its place, which gives the two bars in a row. Dropping it
    // would move the address into the phone's position.
    EXPECT_EQ(Broker().LastParams("eContactPersonal.aspx")["p2"], std::string(kAccountB) + "||b@example.com");
    ASSERT_EQ(contact.result.records.size(), 2u);
    // The answer's fields lie one further than the request's: the phone at index 1 of the item
    // comes back as field 2, the address at index 2 as field 3.
    EXPECT_EQ(contact.result.records[0][2], "0912-345678");
    EXPECT_EQ(contact.result.records[1][3], "b@example.com");

    Call cal = Ask(2, 61);
    ASSERT_EQ(cal.outcome, RAZ_OUTCOME_OK) << cal.xml.str();
    ASSERT_EQ(cal.result.records.size(), 4u);
    EXPECT_EQ(cal.result.records[1][3], "1330");
    EXPECT_EQ(cal.result.records[1][4], "1340");
    EXPECT_EQ(cal.result.records[0][3], "");
    // The next trade date takes effect at its midnight.
    EXPECT_EQ(cal.result.records[0][9], cal.result.records[0][11]);
    EXPECT_EQ(cal.result.records[0][10], "000000");
    EXPECT_EQ(cal.result.records[0][6], sim::BrokerToday());
}

TEST_F(StockPages, CertificateChecks) {
    // Each entry has its own text, so every parameter below shows which entry it was filled from.
    RAZTextList ca = {"CERT-0", "CERT-1", "CERT-2", "CERT-3", "CERT-4", "CERT-5", "CERT-6"};
    Call sign = Request(1, 8, {&Customer()}, {}, &ca);
    ASSERT_EQ(sign.outcome, RAZ_OUTCOME_OK) << sign.xml.str();
    auto params = Broker().LastParams("eCASignCheck.aspx");
    // The page takes entries 3, 0, 1 and 5 in this order. The parameters u0 and ca0 are expected
    // to be absent.
    EXPECT_EQ(params["p0"], "CERT-3");
    EXPECT_EQ(params["p1"], "CERT-0");
    EXPECT_EQ(params["p2"], "CERT-1");
    EXPECT_EQ(params["p3"], "CERT-5");
    EXPECT_EQ(params.count("u0"), 0u);
    EXPECT_EQ(params.count("ca0"), 0u);
    EXPECT_NE(sign.result.info.find("Code=\"0\""), std::string::npos);

    Call status = Request(1, 9, {&Customer()}, {}, &ca);
    ASSERT_EQ(status.outcome, RAZ_OUTCOME_OK) << status.xml.str();
    EXPECT_EQ(Broker().LastParams("eCAStatusCheck.aspx")["ca1"], "CERT-0");
    EXPECT_NE(status.result.info.find("CERT-0"), std::string::npos);
    EXPECT_EQ(status.result.info.find("Status=\"9\""), std::string::npos);  // the CA without a type is left out
}

TEST_F(StockPages, UnderwritingApplyQueryCancel) {
    Call list = Ask(3, 4);
    ASSERT_EQ(list.outcome, RAZ_OUTCOME_OK) << list.xml.str();
    ASSERT_EQ(list.result.records.size(), 2u);
    EXPECT_EQ(list.result.records[0][0], "6901");
    EXPECT_EQ(list.result.records[0][14], "9800");

    Call apply = Ask(3, 3, {{"6902", kAccountB}});
    ASSERT_EQ(apply.outcome, RAZ_OUTCOME_OK) << apply.xml.str();
    EXPECT_EQ(apply.result.infoData, "申購成功：6902 測試科技");
    // The same stock and account again is refused, so an account holds one application for a stock
    // at a time.
    Call twice = Ask(3, 3, {{"6902", kAccountB}});
    EXPECT_EQ(twice.outcome, RAZ_OUTCOME_FAIL);
    EXPECT_EQ(twice.result.errCode, "E72");

    Call mine = Ask(3, 1);
    ASSERT_EQ(mine.outcome, RAZ_OUTCOME_OK) << mine.xml.str();
    ASSERT_EQ(mine.result.records.size(), 1u);
    EXPECT_EQ(mine.result.records[0][0], "6902");
    EXPECT_EQ(mine.result.records[0][5], "1");
    EXPECT_EQ(mine.result.records[0][22], "9800");

    Call cancel = Ask(3, 2, {{"6902", kAccountB}});
    ASSERT_EQ(cancel.outcome, RAZ_OUTCOME_OK) << cancel.xml.str();
    EXPECT_NE(cancel.result.infoData.find("6902"), std::string::npos);
    // Cancelling keeps the application in the list and turns its field 5 from "1" to "2".
    EXPECT_EQ(Ask(3, 1).result.records.at(0)[5], "2");

    // Without the stock bit no type 3 request is made.
    Svc()->SetProductMask(2);
    // This check stands last because the new mask stays set on the service and would stop the type
    // 3 calls above.
    EXPECT_EQ(Ask(3, 4).result.code, 8003);
}

} // namespace
} // namespace twtest
