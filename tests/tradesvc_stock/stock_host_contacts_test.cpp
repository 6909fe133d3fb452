// Contact details and the history pages through libtshld.so against the
// simulated broker: a call with a bad item is the call's error and changes
// nothing; a history date that is not a date is refused, not read as "all".
#include "stock_host_env.h"

namespace twtest {
namespace {

class StockContacts : public StockTest {
protected:
    std::string PhoneOf(const Call& c, const std::string& account) {
        for (const Record& r : c.result.records)
            if (r[1] == account)
                return r[2];
        return "(none)";
    }
};

TEST_F(StockContacts, ABadItemIsAnErrorAndChangesNothing) {
    Call set = Ask(2, 51, {{kAccount, "02-2345-6789", "a@example.com"}});
    ASSERT_EQ(set.outcome, RAZ_OUTCOME_OK) << set.xml.str();
    ASSERT_EQ(PhoneOf(set, kAccount), "02-2345-6789");

    struct Case {
        RAZRowList items;
        const char* errCode;
    } cases[] = {
        // the second item names another customer's account
        {{{kAccountB, "0911-111111", ""}, {kAccount2, "0922-222222", ""}}, "E01"},
        // no account
        {{{"", "0933-333333", ""}}, "E01"},
        // a phone with letters, an address without its "@"
        {{{kAccount, "call me", ""}}, "E03"},
        {{{kAccount, "", "example.com"}}, "E03"},
        // a value holding the separator: the item goes out empty
        {{{kAccount, "09|44", ""}}, "E01"},
    };
    for (const Case& k : cases) {
        Call bad = Ask(2, 51, k.items);
        EXPECT_EQ(bad.outcome, RAZ_OUTCOME_FAIL) << k.errCode << bad.xml.str();
        EXPECT_EQ(bad.result.errCode, k.errCode) << bad.xml.str();
        EXPECT_TRUE(bad.result.records.empty());
    }
    Call after = Ask(2, 51, {});
    ASSERT_EQ(after.outcome, RAZ_OUTCOME_OK) << after.xml.str();
    EXPECT_EQ(Broker().LastParams("eContactPersonal.aspx")["p0"], "0");
    EXPECT_EQ(PhoneOf(after, kAccount), "02-2345-6789");
    EXPECT_NE(PhoneOf(after, kAccountB), "0911-111111");
    EXPECT_EQ(after.result.records.size(), 2u);  // the customer's two accounts only
}

TEST_F(StockContacts, HistoryPagesRefuseADateThatIsNotOne) {
    std::string today = sim::BrokerToday();
    for (int sub : {8, 33, 34, 9, 42, 26}) {
        Call ok = Ask(2, sub, {{today, today}});
        EXPECT_EQ(ok.outcome, RAZ_OUTCOME_OK) << sub << ok.xml.str();
        Call open = Ask(2, sub, {{"", ""}});
        EXPECT_EQ(open.outcome, RAZ_OUTCOME_OK) << sub << open.xml.str();
        for (const RAZTextList& item : {RAZTextList{"2024-06-04", today}, RAZTextList{today, "0604"}}) {
            Call bad = Ask(2, sub, {item});
            EXPECT_EQ(bad.outcome, RAZ_OUTCOME_FAIL) << sub << bad.xml.str();
            EXPECT_EQ(bad.result.errCode, "E05") << sub;
            EXPECT_TRUE(bad.result.records.empty()) << sub;
        }
    }
}

} // namespace
} // namespace twtest
