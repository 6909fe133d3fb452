// The stock order, fill, gains, money and contact queries on fixed answers:
// every attribute of a page lands in its numbered field, the derived fields
// fill the rest, and the parameter texts carry what the page needs.
#include "stock_units_env.h"

#include <set>

namespace twtest {
namespace {

using R = TSOrderRecord;

// An attribute may be listed twice when the page repeats its value: sub 3 puts OID in F17 and F20,
// and sub 4 puts TDate in F0 and F9.
struct PageColumn {
    const char* attr;
    int field;
};

// Describes one page by its sub number. The numbers up to lastField that no column names belong to
// derived fields: on sub 26 the columns skip F7, which is filled from the hidden BS.
struct PageCase {
    int sub;
    std::vector<PageColumn> columns; // attributes copied as they arrive
    std::vector<const char*> hidden;  // attributes read for derived fields only
    int lastField;                 // every field 0..lastField is written
    std::string extra = {};        // attributes with values of their own form
};

// A row whose every attribute holds "v" and its own name.
std::string FullRow(const PageCase& k, const std::string& extra = {}) {
    std::string row = "<Row ";
    // XML does not allow one attribute twice in an element, so a repeated column such as OID is
    // written once and has to feed both of its fields.
    std::set<std::string> seen;
    for (const PageColumn& c : k.columns)
        if (seen.insert(c.attr).second)
            row += std::string(c.attr) + "='v" + c.attr + "' ";
    // The hidden attributes get the same 'v' texts, which are no numbers, dates or flags. The
    // derivations must cope with such input and still write their fields.
    for (const char* h : k.hidden)
        if (seen.insert(h).second)
            row += std::string(h) + "='v" + h + "' ";
    // The extra texts come after the generated attributes and must not repeat one of their names,
    // or the row would no longer be valid XML.
    return row + k.extra + extra + "/>";
}

// Runs each page on a single full row and checks the value of each copied field, the set of fields
// written, and that no field was written twice. The values of the derived fields are not compared
// here.
TEST(StockUnitReads, EveryAttributeLandsInItsField) {
    // These attributes hold a date and a time with a space between them, which the order pages
    // split into two fields. A 'v' text has neither half, so they are given apart from the
    // columns.
    const std::string kTimes =
        "CreateTime='20240105 093015' UpdateTime='20240105 100000' ConfirmTime='20240105 093016' ";
    // When a page gains a field, raise its lastField or list the column: the sets of fields are
    // compared for equality, so an extra field fails just as a missing one does.
    const std::vector<PageCase> cases = {
        {3,
         {{"TDate", 0}, {"TT", 1}, {"StockID", 2}, {"OT", 4}, {"PriceType", 5}, {"Price", 6}, {"Qoriginal", 7},
          {"OrderNo", 8}, {"StateMsg", 16}, {"OID", 17}, {"Source", 18}, {"CodeMsg", 19}, {"OID", 20}, {"AID", 21},
          {"Qcurrent", 22}, {"PayType", 23}, {"AvgPrice", 24}, {"Code", 27}, {"PromoteBroker", 28}, {"Amt", 29},
          {"CID", 30}},
         {"BS", "IsPreOrder", "Qmatched", "Qnext", "CanCancel", "CanModify", "State", "Closed", "CanHigh"},
         32, kTimes},
        {8,
         {{"TDate", 0}, {"TT", 1}, {"StockID", 2}, {"OT", 4}, {"PriceType", 5}, {"Price", 6}, {"Qoriginal", 7},
          {"OrderNo", 8}, {"Qmatched", 9}, {"Source", 11}, {"StateMsg", 15}, {"MatchPrice", 16}, {"CodeMsg", 17},
          {"Code", 18}, {"PayType", 19}},
         {"BS", "Qcurrent", "State"},
         19, kTimes},
        {33,
         {{"OID", 0}, {"AID", 1}, {"TDate", 2}, {"TT", 5}, {"OT", 6}, {"StockID", 8}, {"Qoriginal", 9},
          {"Price", 10}, {"PriceType", 11}, {"OrderNo", 12}, {"Qmatched", 14}, {"MatchPrice", 15}, {"Code", 18},
          {"CodeMsg", 19}, {"StateMsg", 21}, {"Source", 22}, {"PayType", 23}, {"StockName", 24}, {"CID", 27}},
         {"BS", "Qcurrent", "State"},
         27, kTimes},
        {4,
         {{"TDate", 0}, {"TT", 1}, {"StockID", 2}, {"OT", 4}, {"Price", 5}, {"Qmatched", 6}, {"OrderNo", 8},
          {"TDate", 9}, {"Fee", 11}, {"Tax", 12}, {"AID", 13}, {"OID", 14}, {"OMID", 15}, {"StockName", 16},
          {"Source", 17}, {"CID", 18}},
         {"BS", "MatchTime"},
         18},
        {53,
         {{"OMID", 0}, {"OID", 1}, {"OrderNo", 2}, {"AID", 3}, {"TT", 6}, {"OT", 7}, {"StockID", 9},
          {"StockName", 10}, {"Price", 11}, {"Qty", 12}, {"MatchPrice", 13}, {"Qmatched", 14}, {"TDate", 15},
          {"MatchTime", 16}, {"CID", 17}, {"Source", 18}, {"Amount", 19}},
         {"BS"},
         19, "CreateTime='20240105 093015' "},
        {9,
         {{"TDate", 0}, {"TT", 1}, {"StockID", 2}, {"OT", 4}, {"Price", 5}, {"Qmatched", 6}, {"Source", 9},
          {"CID", 10}, {"OMID", 11}, {"OID", 12}, {"OrderNo", 13}, {"AID", 14}},
         {"BS", "MatchTime"},
         14},
        {26,
         {{"TDate", 0}, {"AID", 1}, {"StockID", 2}, {"StockName", 3}, {"OrderNo", 4}, {"TT", 5}, {"OT", 6},
          {"Qty", 8}, {"Price", 9}, {"Fee", 10}, {"Tax", 11}, {"Bcost", 12}, {"Scost", 13}, {"Benefit", 14},
          {"Custname", 15}},
         {"BS"},
         15},
        {24,
         {{"TDate", 0},       {"StockID", 1},     {"StockName", 2},  {"TT", 3},          {"OT", 4},
          {"InfoQty", 6},     {"Qty", 7},         {"WQty", 8},       {"avgCost", 9},     {"Benefit", 10},
          {"CustName", 11},   {"MachAcc", 12},    {"Fee", 13},       {"Tax", 14},        {"SCost", 15},
          {"ModifyTime", 16}, {"ModifyDate", 17}, {"ModifyTime2", 18}, {"ModifyCost", 19}, {"Cramt", 20},
          {"Crrate", 21},     {"Dnamt", 22},      {"Gtamt", 23},     {"Dnint", 24},      {"Gtint", 25},
          {"Bcost", 26},      {"Mrate", 27},      {"Amt", 28},       {"Price", 29},      {"CmioAmt", 30},
          {"CRSelfAmt", 31}},
         {"BS"},
         31},
        {19,
         {{"AID", 0}, {"TDate", 1}, {"Withdraw", 4}, {"Deposit", 5}, {"Note", 6}, {"Amount", 7}, {"Remark", 8}},
         {"CreateTime"},
         8},
        {41, {{"AID", 0}, {"Note", 1}, {"Amount", 2}, {"BankAccount", 3}}, {"Withdraw", "Deposit", "Remark"}, 3},
        {45, {{"TDate", 0}, {"PayDate", 1}, {"NetPay", 2}}, {"Amount"}, 2},
        {51, {{"BID", 0}, {"AID", 1}, {"Phone", 2}, {"Email", 3}}, {"Note"}, 3},
    };
    for (const PageCase& k : cases) {
        // The page gets no items, as only the reading of the answer is tested here.
        auto u = RunUnit({2, k.sub, {}, Rows(FullRow(k))});
        ASSERT_EQ(u->parsed, 1) << k.sub;
        ASSERT_EQ(u->view.records.size(), 1u) << k.sub;
        const Record& r = u->view.records[0];
        // Since each value names its attribute, a mix-up can be read from the failure: with Fee
        // and Tax exchanged on sub 4, F11 would hold 'vTax' in place of 'vFee'.
        for (const PageColumn& c : k.columns)
            EXPECT_EQ(r[c.field], std::string("v") + c.attr) << "sub " << k.sub << " F" << c.field;
        std::set<int> expected;
        for (const PageColumn& c : k.columns)
            expected.insert(c.field);
        // Fills the gaps between the columns with the derived fields, so even a derived field with
        // an empty value has to be written under its number.
        for (int f = 0; f <= k.lastField; ++f)
            expected.insert(f);
        // The set drops repeats while order keeps them, so a field written twice leaves the two
        // sets equal and shows only in the sizes.
        std::set<int> written(r.order.begin(), r.order.end());
        EXPECT_EQ(written, expected) << "sub " << k.sub;
        EXPECT_EQ(written.size(), r.order.size()) << "sub " << k.sub << ": a field written twice";
        // Attributes that are not the page's do not reach it.
        for (const auto& [field, value] : r.f)
            if (value.rfind("v", 0) == 0)
                EXPECT_TRUE(expected.count(field)) << "sub " << k.sub << " F" << field;
    }
}

// Follows one order with one action line into both outlets: the typed record, read by member
// number, and the view's row, read by page field. The numberings differ: StockID is member 7 of
// the record, but F2 in the table for sub 3.
TEST(StockUnitReads, OrderStatusRecordTextsAndDetails) {
    std::string answer = Rows(
        "<Row TDate='20240105' TT='0' StockID='2330' BS='S' OT='0' PriceType='L' Price='580' Qoriginal='5000' "
        "OrderNo='W0001' IsPreOrder='N' Qmatched='1000' Qnext='4000' Qcurrent='3000' CanCancel='Y' CanModify='Y' "
        "CanHigh='N' CreateTime='20240105 093015' State='50' StateMsg='partly' OID='77' AID='9800001' Source='W' "
        "CodeMsg='cm' Code='0' PayType='1' AvgPrice='579.5' UpdateTime='20240105 100000' PromoteBroker='pb' "
        "Amt='579500' CID='c1' ConfirmTime='20240105 093016'>"
        "<Detail><Subrow Action='3' CreateTime='20240105 094000' Qcancel='1000' Qcurrent='4000' ODID='5' "
        "TDate='20240105' TT='0' StockID='2330' BS='S' OT='0' Price='580' Qmatched='0' OrderNo='W0001' "
        "MatchTime='094000' Fee='20' Tax='0' OID='77' OMID='' CID='c1' Source='W' ConfirmTime='bad' /></Detail>"
        "</Row>");
    auto u = RunUnit({2, 46, {}, answer});
    ASSERT_EQ(u->Count(), 1u);
    R& r = u->Rec<R>(0);
    // CreateTime '20240105 093015' gives members 18 and 19; UpdateTime and ConfirmTime are split
    // the same way into 32, 33 and 38, 39. BS 'S' comes out as 2 in member 8.
    const std::vector<std::pair<int, std::string>> texts = {
        {1, "9800001"},  {2, ""},         {3, ""},       {4, ""},       {5, "20240105"}, {6, "0"},
        {7, "2330"},     {8, "2"},        {9, "0"},      {10, "L"},     {11, "580"},     {12, "5000"},
        {13, "W0001"},   {14, "0"},       {15, "1000"},  {16, "2000"},  {17, "3"},       {18, "20240105"},
        {19, "093015"},  {20, "0"},       {21, "50"},    {22, "partly"}, {23, "77"},     {24, "W"},
        {25, "c1"},      {26, "0"},       {27, "cm"},    {28, "3000"},  {29, "2000"},    {30, "1"},
        {31, "579.5"},   {32, "20240105"}, {33, "100000"}, {34, ""},    {35, ""},        {36, "pb"},
        {37, "579500"},  {38, "20240105"}, {39, "093016"},
    };
    for (const auto& [n, v] : texts)
        EXPECT_EQ(r.Member(n), v.c_str()) << "text " << n;
    // The typed date is a number, while member 5 gives the same day as text.
    EXPECT_EQ(r.GetDate(), 20240105);
    const Record& row = u->view.records.at(0);
    EXPECT_EQ(row[11], "2000");  // Qoriginal - Qcurrent at state 50
    EXPECT_EQ(row[20], "77");
    // Null and size are checked with a stop, because the first action is taken from the list right
    // after.
    ASSERT_NE(r.Details(), nullptr);
    ASSERT_EQ(r.Details()->size(), 1u);
    const TSChildRecordBase& a = *(*r.Details())[0];
    // The action's CreateTime is split like the order's, but its BS stays the letter 'S' in member
    // 10. ConfirmTime='bad' cannot be split, so members 22 and 23 come out empty instead of
    // holding a part of it.
    const std::vector<std::pair<int, std::string>> actionTexts = {
        {1, "3"},        {2, "20240105"}, {3, "094000"}, {4, "1000"}, {5, "4000"}, {6, "5"},
        {7, "20240105"}, {8, "0"},        {9, "2330"},   {10, "S"},   {11, "0"},   {12, "580"},
        {13, "0"},       {14, "W0001"},   {15, "094000"}, {16, "20"}, {17, "0"},   {18, "77"},
        {19, ""},        {20, "c1"},      {21, "W"},     {22, ""},    {23, ""},
    };
    for (const auto& [n, v] : actionTexts)
        EXPECT_EQ(a.Member(n), v.c_str()) << "action text " << n;
    ASSERT_EQ(row.details.size(), 1u);
    const Fields& d = row.details[0];
    // This compares the order of writing too: the action's twelve fields go from F0 to F11 without
    // a gap or a repeat.
    EXPECT_EQ(d.order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(d[3], "1000");
    EXPECT_EQ(d[4], "4000");
    EXPECT_EQ(d[5], "580");
    EXPECT_EQ(d[6], "0");
    EXPECT_EQ(d[7], "c1");
    EXPECT_EQ(d[8], "W");
    EXPECT_EQ(d[9], "");
    EXPECT_EQ(d[11], "094000");

    // Without the host's record list every row is still written.
    UnitCall noList{2, 3, {}, answer};
    noList.recordList = false;
    auto bare = RunUnit(noList);
    EXPECT_EQ(bare->Count(), 0u);
    ASSERT_EQ(bare->view.records.size(), 1u);
    EXPECT_EQ(bare->view.records[0].details.size(), 1u);
}

// Differences of quantities must stop at the ends of a signed 64-bit number. If they wrapped, a
// huge quantity would come out with the opposite sign.
TEST(StockUnitReads, QuantitiesAtTheEndsOfTheRangeSaturate) {
    // Twenty digits are more than 64 bits can hold, so each text overflows when read. Even with
    // both held at their ends, the highest less the lowest overflows again, so the subtraction
    // needs the limit as well.
    const std::string huge = "99999999999999999999", low = "-99999999999999999999";
    auto u = RunUnit({2, 3, {},
                      Rows("<Row State='20' Qoriginal='" + huge + "' Qnext='" + low + "' Qcurrent='" + low +
                           "' Qmatched='" + huge + "' /><Row State='50' Qoriginal='" + low + "' Qcurrent='" + huge +
                           "' />")});
    ASSERT_EQ(u->Count(), 2u);
    EXPECT_EQ(u->view.records[0][11], "9223372036854775807");
    EXPECT_EQ(u->Rec<R>(0).Member(R::Qremain), "-9223372036854775808");
    // At state 50 the field is Qoriginal less Qcurrent, here the lowest value less the highest, so
    // it rests at the lower end.
    EXPECT_EQ(u->view.records[1][11], "-9223372036854775808");
    auto h = RunUnit({2, 8, {}, Rows("<Row State='20' Qoriginal='" + huge + "' Qcurrent='" + low + "' />")});
    // Sub 8 has its difference in F10: Qoriginal at the top less Qcurrent at the bottom stays at
    // the top.
    EXPECT_EQ(h->view.records.at(0)[10], "9223372036854775807");
}

TEST(StockUnitReads, HistoryDerivedFields) {
    // The three times differ, 140000, 150000 and 140001, so a derived field that took its value
    // from the wrong attribute is noticed.
    auto two = RunUnit({2, 33, {},
                        Rows("<Row BS='OS' Qoriginal='5000' Qcurrent='3000' State='20' CreateTime='20240103 140000' "
                             "UpdateTime='20240103 150000' ConfirmTime='20240103 140001' />")});
    const Record& r = two->view.records.at(0);
    EXPECT_EQ(r[3], "20240103");
    EXPECT_EQ(r[4], "140000");
    // BS has longer codes than S and B: 'OS' gives 6 here, where the gains page has 2 for 'S' and
    // 1 for 'B'.
    EXPECT_EQ(r[7], "6");
    // 5000 less 3000, the same sum as the order page makes at state 50.
    EXPECT_EQ(r[13], "2000");  // no branch for states below 30
    EXPECT_EQ(r[20], "0");
    EXPECT_EQ(r[25], "20240103");
    EXPECT_EQ(r[26], "150000");
    EXPECT_EQ(r[16], "20240103");
    EXPECT_EQ(r[17], "140001");
    // This page fills the view alone: the host's record list stays empty, while the order page
    // above also counts a typed record.
    EXPECT_EQ(two->Count(), 0u);
}

TEST(StockUnitReads, AccountsSentByPage) {
    // Pages that accept several accounts send them; the others send none.
    struct Case {
        int sub;
        bool several;
    } cases[] = {{3, true}, {53, true}, {4, true}, {8, false}, {34, false}, {9, false}, {42, false},
                 {24, false}, {25, false}, {26, false}, {19, false}, {41, false}, {45, false}, {21, false},
                 {49, false}};
    for (const Case& k : cases) {
        // The last argument asks for two accounts. Then u0 is sent on the subs marked several and
        // absent on the rest, so the test counts the key and does not look at its value.
        auto two = RunUnit({2, k.sub, {{"a", "b"}}, "", 2});
        EXPECT_EQ(two->Params().count("u0"), k.several ? 1u : 0u) << k.sub;
        // With a single account the subs no longer differ: each one listed sends it in u0.
        auto one = RunUnit({2, k.sub, {{"a", "b"}}, ""});
        EXPECT_EQ(one->Params()["u0"], "S120000001") << k.sub;
        EXPECT_EQ(one->Params().count("u4"), 0u) << k.sub;  // the password only at level 1
        // Raising the password level to 1 is what brings u4. The certificate texts are filled in
        // as well, to show that they stay out of the parameters on these pages.
        UnitCall levelOne{2, k.sub, {{"a", "b"}}, ""};
        levelOne.pwdLevel = 1;
        levelOne.ca = {"c0", "c1", "c2", "c3", "c4", "c5", "c6"};
        auto withPassword = RunUnit(levelOne);
        EXPECT_EQ(withPassword->Params().count("u4"), 1u) << k.sub;
        EXPECT_EQ(withPassword->Params().count("ca0"), 0u) << k.sub;  // no certificate block
        // Sub 3 is the exception that does not pass on the item's first value; its second value
        // goes out as p1, as on the other pages.
        EXPECT_EQ(one->Params()["p0"], k.sub == 3 ? "" : "a") << k.sub;
        EXPECT_EQ(one->Params()["p1"], "b") << k.sub;
        // Several items send no item parameters.
        auto many = RunUnit({2, k.sub, {{"a"}, {"b"}}, ""});
        EXPECT_EQ(many->Params().count("p0"), 0u) << k.sub;
    }
}

// p0 carries the number of items and p1 onwards the items themselves, each with its values joined
// by '|'.
TEST(StockUnitReads, ContactDetailsSendEveryItem) {
    // The third item has no values at all. It still counts in p0 and goes out as an empty p3, so
    // the numbering keeps in step with the list.
    auto u = RunUnit({2, 51, {{"9800001", "0912", "a@x"}, {"9800002", "", "b@x"}, {}}, ""});
    auto p = u->Params();
    EXPECT_EQ(p["p0"], "3");
    EXPECT_EQ(p["p1"], "9800001|0912|a@x");
    EXPECT_EQ(p["p2"], "9800002||b@x");
    // The key is counted before its value is read, since reading a missing key of a map with []
    // adds it with an empty value and the count would then be 1.
    EXPECT_EQ(p.count("p3"), 1u);
    EXPECT_EQ(p["p3"], "");
    auto none = RunUnit({2, 51, {}, ""});
    EXPECT_EQ(none->Params()["p0"], "0");
    EXPECT_EQ(none->Params().count("p1"), 0u);
    // A value holding the separator would shift the values after it on the
    // server: its item goes out empty and the server answers it as an error.
    auto sep = RunUnit({2, 51, {{"9800001", "09|12", "a@x"}, {"9800002", "1", "b@x"}}, ""});
    // '9800001|09|12|a@x' would be read as four values, with 12 in the place of the mail address,
    // so p1 goes out with none of them. The second item keeps its own number, p2.
    EXPECT_EQ(sep->Params()["p1"], "");
    EXPECT_EQ(sep->Params()["p2"], "9800002|1|b@x");
}

// These pages hand on the answer's Data element as text, with its attributes and children. The
// &amp; in the notice has to stay escaped, so that the text can be parsed again.
TEST(StockUnitReads, InfoPassThroughKeepsTheDataElementWhole) {
    for (int sub : {21, 25, 49}) {
        auto u = RunUnit({2, sub, {}, "<Result><Data id='g1' kind='2'><Notice a='1'>t&amp;x</Notice><Other /></Data>"
                                      "</Result>"});
        ASSERT_EQ(u->parsed, 1) << sub;
        // The answer came with single quotes and the info has double ones, so the element is not
        // passed on byte for byte. The test therefore looks for its parts.
        EXPECT_NE(u->view.info.find("id=\"g1\""), std::string::npos) << sub << u->view.info;
        EXPECT_NE(u->view.info.find("<Notice a=\"1\">t&amp;x</Notice>"), std::string::npos) << sub;
        EXPECT_NE(u->view.info.find("<Other"), std::string::npos) << sub;
        // A Data element without content is still an answer and is passed on as it is.
        auto empty = RunUnit({2, sub, {}, "<Result><Data /></Result>"});
        EXPECT_EQ(empty->parsed, 1) << sub;
        EXPECT_NE(empty->view.info.find("<Data"), std::string::npos) << sub;
        auto missing = RunUnit({2, sub, {}, "<Result><Other /></Result>"});
        // Without a Data element there is nothing to hand on, so the parse fails and the result
        // carries code 8200.
        EXPECT_EQ(missing->parsed, 0) << sub;
        EXPECT_EQ(missing->result.GetCode(), 8200) << sub;
    }
}

TEST(StockUnitReads, RowQueriesKeepTheServersOrderAndEmptyAnswersSucceed) {
    struct Case {
        int sub;
        const char* firstAttr;  // the attribute of F0
    } cases[] = {{26, "TDate"}, {24, "TDate"}, {19, "AID"}, {41, "AID"}, {45, "TDate"}, {51, "BID"}};
    for (const Case& k : cases) {
        std::string a = k.firstAttr;
        // The first attribute runs b, c, a, so a page that sorted by it would be caught. The last
        // row has no CreateTime, which must neither drop nor move it.
        auto u = RunUnit({2, k.sub, {},
                          Rows("<Row " + a + "='b' CreateTime='20240101 090000' /><Row " + a +
                               "='c' CreateTime='20240105 090000' /><Row " + a + "='a' />")});
        ASSERT_EQ(u->view.records.size(), 3u) << k.sub;
        EXPECT_EQ(u->view.records[0][0], "b") << k.sub;
        EXPECT_EQ(u->view.records[1][0], "c") << k.sub;
        EXPECT_EQ(u->view.records[2][0], "a") << k.sub;
        EXPECT_EQ(u->Count(), 0u) << k.sub;
        // An answer without rows is a success on these pages, with or without the Data element. On
        // the pass-through pages a missing Data is a failure.
        for (const char* answer : {"<Result />", "<Result><Data /></Result>"}) {
            auto e = RunUnit({2, k.sub, {}, answer});
            EXPECT_EQ(e->parsed, 1) << k.sub << answer;
            EXPECT_TRUE(e->view.records.empty()) << k.sub;
        }
    }
    // F7 is derived from BS: 'S' gives 2 and 'B' gives 1, and the rows stay in the order sent.
    auto gains = RunUnit({2, 26, {}, Rows("<Row BS='S' /><Row BS='B' />")});
    EXPECT_EQ(gains->view.records[0][7], "2");
    EXPECT_EQ(gains->view.records[1][7], "1");
}

} // namespace
} // namespace twtest
