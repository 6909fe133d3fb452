// Equity, margins, transactions, bank accounts and withdrawals through the
// host against the simulated broker, and the pass-through of whole answers.
#include "futures_env.h"

namespace futtest {

namespace {

// Expected dates come from the simulator's own day, so no date is written into the checks that
// compare with what it books.
std::string MoneyToday() { return sim::BrokerToday(); }

// The broker's set-up text with the futures password level.
std::string SetupWithLevel(sim::SimBroker& broker, int level) {
    // The new element is added to the broker's normal set-up text, so the rest of the
    // initialisation stays as the simulator gives it.
    std::string xml = broker.SetupXml(1, 10);
    std::string tag = "<FuturePwdLevel>" + std::to_string(level) + "</FuturePwdLevel></TSInitData>";
    // Swapping the closing tag for the new element plus the same closing tag makes the level the
    // last child of TSInitData. The tag has to be present: if find gave npos, replace would throw
    // std::out_of_range.
    xml.replace(xml.find("</TSInitData>"), std::string("</TSInitData>").size(), tag);
    return xml;
}

} // namespace

// Follows one withdrawal from application to cancellation and reads the available amount at each
// stage: 1000000.00 at first, 997499.50 while the request is pending, 1000000.00 again once it is
// cancelled. The steps build on each other, so their order matters.
TEST_F(FuturesTest, WithdrawalAppliedForQueriedAndCancelled) {
    Call amount = Ask(25, {{kAccount}});
    ASSERT_EQ(amount.outcome, RAZ_OUTCOME_OK) << amount.xml.str();
    EXPECT_EQ(amount.result.F(0, 0), kAccount);
    EXPECT_EQ(amount.result.F(0, 1), "1000000.00");
    EXPECT_EQ(amount.result.F(0, 2), "TWD");
    // At password level 0 the amount query goes out without the password text, while the
    // application further down carries it.
    EXPECT_EQ(Sent("efWithdrawAmount.aspx").count("u4"), 0u);

    Call banks = Ask(29, {{kAccount}});
    ASSERT_EQ(banks.result.records.size(), 1u);
    EXPECT_EQ(banks.result.F(0, 0), "8120");
    EXPECT_EQ(banks.result.F(0, 1), "812000900001");
    EXPECT_EQ(banks.result.F(0, 4), kAccount);
    EXPECT_EQ(banks.result.F(0, 5), "1000000.00");

    // The fourth field is the caller's own tag. It comes back as F14 of the day list and F16 of
    // the history.
    Call apply = Ask(13, {{kAccount, "2500.50", "TWD", "w-1"}});
    ASSERT_EQ(apply.outcome, RAZ_OUTCOME_OK) << apply.xml.str();
    EXPECT_EQ(Sent("efWithdrawApply.aspx").count("u4"), 1u);  // password level 0
    EXPECT_EQ(apply.result.F(0, 0), "0");
    // The id from the answer is kept because the day list is checked against it and the cancel has
    // to name it.
    std::string oid = apply.result.F(0, 1);
    EXPECT_EQ(oid, "W000001");
    // The application reduces the available amount at once, before any settlement: 1000000.00 -
    // 2500.50 = 997499.50.
    EXPECT_EQ(Ask(25, {{kAccount}}).result.F(0, 1), "997499.50");

    Call day = Ask(9, {{kAccount}});
    ASSERT_EQ(day.result.records.size(), 1u) << day.xml.str();
    const Result& d = day.result;
    EXPECT_EQ(d.F(0, 0), kAccount);
    EXPECT_EQ(d.F(0, 1), MoneyToday());
    EXPECT_EQ(d.F(0, 2), MoneyToday());
    // The time of day can't be predicted, so just its length is checked, six digits without
    // separators.
    EXPECT_EQ(d.F(0, 3).size(), 6u);
    EXPECT_EQ(d.F(0, 4), oid);
    EXPECT_EQ(d.F(0, 6), "2500.50");
    // F13 is 1 while the request can still be changed. After the cancel, the same field of the
    // history reads 0.
    EXPECT_EQ(d.F(0, 13), "1");
    EXPECT_EQ(d.F(0, 14), "w-1");
    EXPECT_EQ(d.F(0, 17), "0");
    EXPECT_EQ(d.F(0, 18), "0");
    // The list answers in rows of the result. Count() is about the records handed to the host, and
    // a withdrawal makes none.
    EXPECT_EQ(day.Count(), 0u);

    Call cancel = Ask(14, {{kAccount, oid}});
    ASSERT_EQ(cancel.outcome, RAZ_OUTCOME_OK) << cancel.xml.str();
    EXPECT_EQ(cancel.result.F(0, 0), "0");
    // A second cancel of the same id must be refused without paying the money back twice. The
    // amount read afterwards is 1000000.00, not 1002500.50.
    Call again = Ask(14, {{kAccount, oid}});
    EXPECT_EQ(again.result.F(0, 0), "F43");
    EXPECT_EQ(again.result.F(0, 1), "出金申請無法取消");
    EXPECT_EQ(Ask(25, {{kAccount}}).result.F(0, 1), "1000000.00");

    // The history has the bank name at F14, which the day list lacks, so the fields from there on
    // sit at other positions: the tag moves from F14 to F16 and the state flag from F17 to F18.
    Call history = Ask(28, {{kAccount, MoneyToday(), MoneyToday()}});
    ASSERT_EQ(history.result.records.size(), 1u);
    const Result& h = history.result;
    EXPECT_EQ(h.F(0, 13), "0");
    EXPECT_EQ(h.F(0, 14), "恆利達商業銀行期貨分行");
    EXPECT_EQ(h.F(0, 15), "C");
    EXPECT_EQ(h.F(0, 16), "w-1");
    EXPECT_EQ(h.F(0, 18), "1");
    EXPECT_EQ(h.F(0, 19), "0");
    // Has checks that the field was written at all, whatever its value. F() alone is compared
    // elsewhere with an empty string, which says less.
    EXPECT_TRUE(h.Has(0, 17));

    // The server's verdicts come back in the rows, the call itself succeeds.
    struct Case {
        const char* amount;
        const char* code;
    };
    // 2000000 is more than the 1000000.00 available and gives F41. Text that is no number and a
    // negative amount both give F40.
    for (const Case& c : {Case{"2000000", "F41"}, Case{"abc", "F40"}, Case{"-5", "F40"}}) {
        Call refused = Ask(13, {{kAccount, c.amount, "TWD"}});
        EXPECT_EQ(refused.outcome, RAZ_OUTCOME_OK) << c.amount;
        EXPECT_EQ(refused.result.F(0, 0), c.code) << c.amount;
    }
    // Amount and currency are good here, so F10 can come only from the login not owning the
    // account.
    EXPECT_EQ(Request(13, {&Stranger()}, {{kAccount, "1", "TWD"}}).result.F(0, 0), "F10");
}

// Two pages are enough to tell the levels apart: the application sends the password text at levels
// 0 and 1, the amount query at level 1 only, and level 2 sends it on neither.
TEST_F(FuturesTest, WithdrawalPasswordTextFollowsThePasswordLevel) {
    for (int level : {0, 1, 2}) {
        // The level is part of the set-up text, so the service is initialised again for each one,
        // and a failed Init stops the test before the counts mean anything.
        ASSERT_EQ(Svc()->Init(SetupWithLevel(Broker(), level).c_str()), 1);
        // The answers are ignored. What is checked is the parameters each request carried.
        Ask(13, {{kAccount, "1", "TWD"}});
        Ask(25, {{kAccount}});
        EXPECT_EQ(Sent("efWithdrawApply.aspx").count("u4"), level <= 1 ? 1u : 0u) << level;
        EXPECT_EQ(Sent("efWithdrawAmount.aspx").count("u4"), level == 1 ? 1u : 0u) << level;
    }
}

// Applies the same level rule to the remaining pages by table. A new page needs one row here with
// its sub-command and whether it sends the password text at level 0.
TEST_F(FuturesTest, PasswordTextOfOrderChangesCombinationsAndQueriesFollowsTheLevel) {
    struct Case {
        int subCmd;
        const char* page;
        bool atLevel0;  // the order pages send it at levels 0 and 1, the queries at level 1 only
    };
    // Sub-commands 2 and 48 both end at efModifyOrder.aspx, and each is listed so that both routes
    // to the page are checked.
    const Case cases[] = {{2, "efModifyOrder.aspx", true},   {48, "efModifyOrder.aspx", true},
                          {10, "efMultiOrder.aspx", true},   {11, "efMultiCancelOrder.aspx", true},
                          {50, "efComOrder.aspx", true},     {14, "efWithdrawCancel.aspx", true},
                          {8, "efEquity.aspx", false},       {22, "efHisEquity.aspx", false},
                          {27, "efTrans.aspx", false},       {12, "efmergeTrans.aspx", false},
                          {29, "efWithdrawBankAccount.aspx", false}, {28, "efQueryHisWithdraw.aspx", false}};
    // The canned empty result lets one made-up item serve every page. The simulator's own checks
    // would refuse account, "1", "2" on some of them, and the outcome check below would fail for
    // reasons unrelated to the password.
    for (const Case& c : cases)
        Answer(c.page, "<Result/>");
    for (int level : {0, 1, 2}) {
        ASSERT_EQ(Svc()->Init(SetupWithLevel(Broker(), level).c_str()), 1);
        for (const Case& c : cases) {
            Call call = Ask(c.subCmd, {{kAccount, "1", "2"}});
            EXPECT_EQ(call.outcome, RAZ_OUTCOME_OK) << c.page << " " << c.subCmd;
            // Level 0 gives true for efModifyOrder.aspx and false for efEquity.aspx, level 1 gives
            // true for both, level 2 false for both.
            bool sent = level == 1 || (level == 0 && c.atLevel0);
            EXPECT_EQ(Sent(c.page).count("u4"), sent ? 1u : 0u) << c.page << " level " << level;
        }
    }
}

// Runs the account queries over one small position so that their figures can be checked against
// each other. Cash is lowered halfway to bring about a margin call, so the balance checks have to
// stay ahead of that step.
TEST_F(FuturesTest, EquityMarginsTransactionsAndBankAccounts) {
    // Fee and tax add up to 129.92, which leaves 1000000.00 - 129.92 = 999870.08, the figure both
    // equity queries must show.
    Place(OrderItem("TXFF4", "1", "M", "", "1", "0"));  // at the ask of 17480: fee 60.00, tax 69.92

    Call equity = Ask(8, {{kAccount}});
    ASSERT_EQ(equity.outcome, RAZ_OUTCOME_OK) << equity.xml.str();
    // The equity answer is passed on as one text instead of rows, so the figures are searched for
    // inside it.
    EXPECT_NE(equity.result.infoData.find("999870.08"), std::string::npos) << equity.result.infoData;
    EXPECT_NE(equity.result.infoData.find("張期貨"), std::string::npos);
    // Checked on the raw answer, because the parsed result no longer shows that the page was
    // wrapped in a character section.
    EXPECT_NE(equity.xml.str().find("<Info><Data><![CDATA[<html>"), std::string::npos);

    Call history = Ask(22, {{kAccount, MoneyToday(), MoneyToday()}});
    ASSERT_EQ(history.result.records.size(), 1u) << history.xml.str();
    EXPECT_EQ(history.result.F(0, 0), MoneyToday());
    EXPECT_EQ(history.result.F(0, 1), "TWD");
    EXPECT_EQ(history.result.F(0, 2), "999870.08");
    // One open contract ties up the initial margin of TXFF4, the same 184000.00 the margin query
    // gives below.
    EXPECT_EQ(history.result.F(0, 6), "184000.00");
    EXPECT_EQ(history.result.F(0, 10), "60.00");
    EXPECT_EQ(history.result.F(0, 11), "69.92");

    Call margin = Ask(41, {{"TXFF4"}});
    ASSERT_EQ(margin.result.records.size(), 1u);
    EXPECT_EQ(margin.result.F(0, 1), "臺指期");
    EXPECT_EQ(margin.result.F(0, 2), "184000.00");
    EXPECT_EQ(margin.result.F(0, 3), "141000.00");
    // Without an item the margin query is not narrowed to one contract and returns the simulator's
    // whole list, seven rows.
    EXPECT_EQ(Ask(41).result.records.size(), 7u);

    // With about a million in the account the equity is far above the 141,000.00 maintenance
    // margin, so there is no call to list yet.
    EXPECT_EQ(Ask(23, {{kAccount}}).result.records.size(), 0u);
    // 100,000.00 and 4,000.00 floating (20 points up at the reference price)
    // against 141,000.00 maintenance.
    ASSERT_TRUE(Books().SetCash(kAccount, 10000000));
    // Equity is now 100,000.00 + 4,000.00 = 104,000.00, below maintenance, and the same query
    // returns a row.
    Call call = Ask(23, {{kAccount}});
    ASSERT_EQ(call.result.records.size(), 1u) << call.xml.str();
    EXPECT_EQ(call.result.F(0, 0), kAccount);
    EXPECT_EQ(call.result.F(0, 2), "104000.00");
    // The call asks for the way back to the initial margin, not just to maintenance: 184,000.00 -
    // 104,000.00 = 80,000.00.
    EXPECT_EQ(call.result.F(0, 9), "80000.00");
    EXPECT_EQ(call.result.F(0, 10), "TWD");

    EXPECT_EQ(Ask(24, {{kAccount}}).result.records.size(), 0u);
    // The price is passed in scaled units. 2000 shares at 600 make the market value of 1200000.00
    // expected in F9.
    ASSERT_TRUE(Books().AddDeposit({kAccount, MoneyToday(), "2330", "冠霖半導體", 2000, 600 * sim::kPriceScale}));
    Call deposits = Ask(49, {{kAccount}});
    ASSERT_EQ(deposits.result.records.size(), 1u);
    EXPECT_EQ(deposits.result.F(0, 5), "2330");
    EXPECT_EQ(deposits.result.F(0, 7), "2000");
    EXPECT_EQ(deposits.result.F(0, 9), "1200000.00");

    Call pay = Ask(35, {{kAccount}});
    ASSERT_EQ(pay.result.records.size(), 1u);
    EXPECT_EQ(pay.result.F(0, 0), "8120");
    // The amount is the cash set above, without the 4,000.00 of floating profit.
    EXPECT_EQ(pay.result.F(0, 4), "100000.00");

    Call rows = Ask(27, {{kAccount}});
    ASSERT_EQ(rows.result.records.size(), 1u) << rows.xml.str();
    EXPECT_EQ(rows.result.F(0, 0), MoneyToday());
    EXPECT_EQ(rows.result.F(0, 1), "TXFF4");
    // The side is given to the host as a number, 1 for the buy. The canned rows of the next test
    // show how a sell is mapped.
    EXPECT_EQ(rows.result.F(0, 3), "1");
    EXPECT_EQ(rows.result.F(0, 4), "1");
    EXPECT_EQ(rows.result.F(0, 5), "17480");
    EXPECT_EQ(rows.result.F(0, 6), "60.00");
    EXPECT_EQ(rows.result.F(0, 7), "69.92");
    EXPECT_EQ(rows.result.F(0, 11), "F000001");
    // Sub-commands 42 and 12 hand the transactions over as text, so there are no rows and the
    // contents are looked up in infoData.
    Call text = Ask(42, {{kAccount}});
    EXPECT_TRUE(text.result.records.empty());
    EXPECT_NE(text.result.infoData.find("TXFF4"), std::string::npos);
    Call merged = Ask(12, {{kAccount}});
    EXPECT_NE(merged.result.infoData.find("臺指期"), std::string::npos);
}

TEST_F(FuturesTest, WholeAnswersPassThroughEvenWithTheEndOfACharacterSection) {
    // Unescaped, the text is a]]>b, then c& from the inner element, then ]] and > from two
    // neighbouring sections, together a]]>bc&]]>. The service puts this into a character section
    // of its own, where a plain ]]> would end the section early.
    Answer("efEquity.aspx", "<Result>a]]&gt;b<x>c&amp;</x><![CDATA[]]]]><![CDATA[>]]></Result>");
    Call odd = Ask(8);
    ASSERT_EQ(odd.outcome, RAZ_OUTCOME_OK) << odd.xml.str();
    // Well-formedness comes first, since a section closed too soon would break the XML and make
    // the text comparison meaningless.
    ASSERT_TRUE(odd.result.wellFormed) << odd.xml.str();
    EXPECT_EQ(odd.result.infoData, "a]]>bc&]]>");

    // An empty result still has to produce the Info and Data elements with an empty section, so
    // the host finds the same structure as for a full page.
    Answer("efEquity.aspx", "<Result/>");
    Call empty = Ask(8);
    ASSERT_EQ(empty.outcome, RAZ_OUTCOME_OK);
    EXPECT_NE(empty.xml.str().find("<Info><Data><![CDATA[]]></Data></Info>"), std::string::npos) << empty.xml.str();

    // Only a capital S on its own becomes 2. The values s and SELL are not passed through raw but
    // come out empty. The fourth row has no F3 and is checked by the row count.
    Answer("efTrans.aspx", "<Result><Data><Row F3='S'/><Row F3='s'/><Row F3='SELL'/><Row TDate='1'/></Data></Result>");
    Call sides = Ask(27);
    ASSERT_EQ(sides.result.records.size(), 4u);
    EXPECT_EQ(sides.result.F(0, 3), "2");
    EXPECT_EQ(sides.result.F(1, 3), "");
    EXPECT_EQ(sides.result.F(2, 3), "");
    Call whole = Ask(42);
    EXPECT_TRUE(whole.result.records.empty());

    // Just three of the thirteen attributes are given. F3 to F12 must still be written, as empty
    // fields, because the host reads columns by position.
    Answer("efHisEquity.aspx", "<Result><Data><Row Date='20240102' Currency='TWD' F1='5'/></Data></Result>");
    Call his = Ask(22);
    ASSERT_EQ(his.result.records.size(), 1u);
    EXPECT_EQ(his.result.F(0, 2), "5");
    for (size_t f = 3; f <= 12; ++f)
        EXPECT_TRUE(his.result.Has(0, f) && his.result.F(0, f).empty()) << f;

    // Amount stays at F9 although the attributes between it and AID are missing.
    Answer("efMarginpress.aspx", "<Result><Data><Row AID='A' Amount='9'/></Data></Result>");
    Call press = Ask(23);
    EXPECT_EQ(press.result.F(0, 0), "A");
    EXPECT_EQ(press.result.F(0, 9), "9");
    EXPECT_TRUE(press.result.Has(0, 5));

    // Two items: no item parameters at all.
    Ask(25, {{kAccount}, {kAccount}});
    EXPECT_EQ(Sent("efWithdrawAmount.aspx").count("p0"), 0u);
}

TEST_F(FuturesTest, WithdrawalListsDeriveTimeChangeAndStateFlags) {
    // The first row fills every column, the second has a creation time of another shape and other
    // flag values, and the third has no attributes at all. Both pages get the same rows, so any
    // difference between the two lists comes from the service.
    const std::string rows =
        "<Result><Data>"
        "<Row AID='A' TDate='20240102' OID='W1' WD='W' Amount='5' Currency='TWD' BankNo='812' BankAccount='99' "
        "Status='s' Type='t' TTime='tt' BankName='bank' CID='cid' Source='src' Action='act' Code='0' CodeMsg='msg' "
        "CreateTime='20240102 093015' CanModify='y' State='04'/>"
        "<Row CreateTime='2024-01-02 09:30' CanModify='N' State='5'/>"
        "<Row/>"
        "</Data></Result>";
    Answer("efQueryWithdraw.aspx", rows);
    Answer("efQueryHisWithdraw.aspx", rows);
    // Each entry gives one expected value and its position in either list.
    struct Column {
        size_t day, history;
        const char* value;
    };
    // The positions agree up to F13 and part after it. CreateTime 20240102 093015 is split into F2
    // and F3, CanModify y becomes 1 in F13, and State 04 becomes 0 in F17 of the day list and F18
    // of the history.
    const Column columns[] = {
        {0, 0, "A"},       {1, 1, "20240102"}, {2, 2, "20240102"}, {3, 3, "093015"}, {4, 4, "W1"},
        {5, 5, "W"},       {6, 6, "5"},        {7, 7, "TWD"},      {8, 8, "812"},    {9, 9, "99"},
        {10, 10, "s"},     {11, 11, "t"},      {12, 12, "tt"},     {13, 13, "1"},    {14, 16, "cid"},
        {15, 17, "src"},   {16, 15, "act"},    {17, 18, "0"},      {18, 19, "0"},    {19, 20, "msg"},
    };
    Call day = Ask(9, {{"A"}});
    Call history = Ask(28, {{"A", "20240101", "20240102"}});
    ASSERT_EQ(day.result.records.size(), 3u) << day.xml.str();
    ASSERT_EQ(history.result.records.size(), 3u) << history.xml.str();
    for (const Column& c : columns) {
        EXPECT_EQ(day.result.F(0, c.day), c.value) << "day F" << c.day;
        EXPECT_EQ(history.result.F(0, c.history), c.value) << "history F" << c.history;
    }
    EXPECT_EQ(history.result.F(0, 14), "bank");
    // The day list ends at F19 and has no bank name, while the history runs on to F20.
    EXPECT_FALSE(day.result.Has(0, 20));
    for (const Call* list : {&day, &history}) {
        const Result& r = list->result;
        // The state flag sits one position later in the history. State 5 and a missing state both
        // give 1 there.
        size_t flag = list == &day ? 17 : 18;
        for (size_t row : {1u, 2u}) {
            EXPECT_TRUE(r.Has(row, 2) && r.F(row, 2).empty()) << row;  // written empty when no split
            EXPECT_TRUE(r.Has(row, 3) && r.F(row, 3).empty()) << row;
            EXPECT_EQ(r.F(row, 13), "0") << row;
            EXPECT_EQ(r.F(row, flag), "1") << row;
        }
    }
    EXPECT_EQ(day.Count(), 0u);
}

// Pins the column order of the plain queries. Inserting an attribute into an output row moves the
// fields after it, and the matching layout here has to change with it.
TEST_F(FuturesTest, PlainMoneyQueriesPassTheirColumnsByPosition) {
    struct Layout {
        int subCmd;
        const char* page;
        std::vector<const char*> attrs;  // in output field order from F0
    };
    const Layout layouts[] = {
        {22, "efHisEquity.aspx", {"Date", "Currency", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11"}},
        {23, "efMarginpress.aspx", {"AID", "TDate", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "Amount", "Currency"}},
        {24, "efCoverCall.aspx", {"StockID", "StockName", "Qty", "CommID", "SellCall", "Cost"}},
        {41, "efQueryMargin.aspx", {"CommID", "CommName", "Deposit", "KeepDeposit"}},
        {49, "efDeposit.aspx",
         {"ClearDate", "BrokerID", "IB", "ForeignNo", "ForeignAgent", "StockID", "StockName", "DepositAMT1",
          "DepositAMT2", "MarketValue", "RefPrice"}},
        {35, "efPayBankAccount.aspx", {"BankNo", "BankAccount", "Currency", "BankName", "Amount"}},
        {25, "efWithdrawAmount.aspx", {"AID", "Amount", "Currency"}},
        {29, "efWithdrawBankAccount.aspx", {"BankNo", "BankAccount", "Currency", "BankName", "AID", "Amount"}},
        {13, "efWithdrawApply.aspx", {"Code", "Msg"}},
        {14, "efWithdrawCancel.aspx", {"Code", "Msg"}},
    };
    for (const Layout& l : layouts) {
        // Each attribute carries its own name, twice over in two rows.
        std::string row = "<Row";
        // Amount, for example, is written as Amount='vAmount', so a failed comparison names both
        // the expected column and the one found in its place.
        for (const char* a : l.attrs)
            row += std::string(" ") + a + "='v" + a + "'";
        // An attribute outside the layout must be dropped. If it were passed on, the row would
        // have one field more and the Has check after the columns would fail.
        row += " Other='x'/>";
        Answer(l.page, "<Result><Data>" + row + row + "</Data></Result>");
        Call call = Ask(l.subCmd, {{kAccount, "p1"}});
        ASSERT_EQ(call.outcome, RAZ_OUTCOME_OK) << l.page << call.xml.str();
        ASSERT_EQ(call.result.records.size(), 2u) << l.page;
        for (size_t r = 0; r < 2; ++r) {
            for (size_t f = 0; f < l.attrs.size(); ++f)
                EXPECT_EQ(call.result.F(r, f), std::string("v") + l.attrs[f]) << l.page << " F" << f;
            EXPECT_FALSE(call.result.Has(r, l.attrs.size())) << l.page;
        }
        // Item fields go out under their position, p0 for the account and p1 for the next field.
        std::map<std::string, std::string> sent = Sent(l.page);
        EXPECT_EQ(sent["p0"], kAccount) << l.page;
        EXPECT_EQ(sent["p1"], "p1") << l.page;
        EXPECT_EQ(call.Count(), 0u);
    }
}

TEST_F(FuturesTest, WithdrawalActionsSendTheCertificateAndQueriesDoNot) {
    // Each text is different, so the checks can tell which one was sent: index 3 goes out as ca0
    // and index 5 as ca3.
    const RAZTextList ca{"serial", "sig", "t2", "signed", "t4", "cert", "t6"};
    // Canned answers keep the outcome the same for all four pages, whatever the simulator would
    // say to these signature texts.
    for (const char* page : {"efWithdrawApply.aspx", "efWithdrawCancel.aspx", "efWithdrawAmount.aspx",
                             "efQueryWithdraw.aspx"})
        Answer(page, "<Result><Data><Row Code='F41' Msg='no'/></Data></Result>");
    struct Case {
        int subCmd;
        const char* page;
        bool certificate;
    };
    for (const Case& c : {Case{13, "efWithdrawApply.aspx", true}, Case{14, "efWithdrawCancel.aspx", true},
                          Case{25, "efWithdrawAmount.aspx", false}, Case{9, "efQueryWithdraw.aspx", false}}) {
        // The certificate is handed over with every request, also the queries, so leaving it out
        // of those is the service's own choice by sub-command.
        Call call = Request(c.subCmd, {&Customer()}, {{kAccount, "100", "TWD"}}, {}, ca);
        ASSERT_EQ(call.outcome, RAZ_OUTCOME_OK) << c.page;
        std::map<std::string, std::string> sent = Sent(c.page);
        EXPECT_EQ(sent.count("ca0"), c.certificate ? 1u : 0u) << c.page;
        if (c.certificate) {
            EXPECT_EQ(sent["ca0"], "signed");
            EXPECT_EQ(sent["ca3"], "cert");
            // The server's refusal reaches the host as it is.
            EXPECT_EQ(call.result.F(0, 0), "F41");
            EXPECT_EQ(call.result.F(0, 1), "no");
        }
    }
}

// With signed orders required, a withdrawal request and its cancel are taken
// only with the customer's signature, like an order: unsigned, the broker
// refuses them and the money stays where it was.
TEST_F(FuturesTest, UnsignedWithdrawalsAreRefusedWhenSignaturesAreRequired) {
    Broker().SetRequireSignedOrders(true);
    Call apply = Ask(13, {{kAccount, "2500.50", "TWD", "w-1"}});
    // Unlike the F40 and F41 verdicts, which arrive in a row of a successful call, this refusal
    // makes the call itself fail.
    EXPECT_NE(apply.outcome, RAZ_OUTCOME_OK) << apply.xml.str();
    EXPECT_NE(apply.xml.str().find("E65"), std::string::npos) << apply.xml.str();
    // Nothing was booked, so W000001 does not exist. A signed-off refusal would come back as a row
    // with a successful outcome, and the failed call shows that the signature is asked for first.
    Call cancel = Ask(14, {{kAccount, "W000001"}});
    EXPECT_NE(cancel.outcome, RAZ_OUTCOME_OK) << cancel.xml.str();
    EXPECT_EQ(Ask(25, {{kAccount}}).result.F(0, 1), "1000000.00") << "nothing withdrawn";
    // The checks above are all EXPECT, which carry on after a failure, so this line is reached and
    // the switch is turned off again. An ASSERT before it could skip the reset.
    Broker().SetRequireSignedOrders(false);
}

} // namespace futtest
