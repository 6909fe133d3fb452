// The stock queries on fixed answers: sorting, derived fields and records.
#include "stock_units_env.h"

namespace twtest {
namespace {

using R = TSOrderRecord;

// Takes one output field from every row, top to bottom. Comparing the whole list checks the order
// and the number of rows at once.
std::vector<std::string> Column(const Unit& u, int field) {
    std::vector<std::string> out;
    for (const Record& r : u.view.records)
        out.push_back(r[field]);
    return out;
}

// Rows are sorted by CreateTime with the newest first, and a row without one goes last: 101500,
// 093015, none gives c, a, b. The first item text "5" is sent as "1", and a last text of "0" is
// sent empty.
TEST(StockUnitQueryAll, NewestFirstUnlessTheItemKeepsTheServersOrder) {
    std::string answer = Rows("<Row OrderNo='a' CreateTime='20240105 093015' /><Row OrderNo='b' />"
                              "<Row OrderNo='c' CreateTime='20240105 101500' />");
    auto sorted = RunUnit({2, 3, {{"5", "", "", "", "0"}}, answer});
    EXPECT_EQ(Column(*sorted, 8), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(sorted->Params()["p0"], "1");
    EXPECT_EQ(sorted->Params()["p4"], "");
    auto kept = RunUnit({2, 47, {{"4", "", "", "", "3"}}, answer});
    // With this sub-command and item the rows stay as the server sent them, the row without a time
    // still in the middle.
    EXPECT_EQ(Column(*kept, 8), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(kept->Params()["p0"], "");
    EXPECT_EQ(kept->Params()["p4"], "3");
    auto shortItem = RunUnit({2, 11, {{"05", "x", "y"}}, answer});
    // "05" is read as a number and counts as 5. The item has three texts, so no "p3" is sent, and
    // the sorting is the usual one.
    EXPECT_EQ(shortItem->Params()["p0"], "1");
    EXPECT_EQ(shortItem->Params().count("p3"), 0u);
    EXPECT_EQ(Column(*shortItem, 8), (std::vector<std::string>{"c", "a", "b"}));
    // The records follow the sorted rows.
    ASSERT_EQ(sorted->Count(), 3u);
    // Records are made after the sorting, so index 0 of the list is the row shown first. The last
    // record comes from the row without a CreateTime and has no creation date.
    EXPECT_EQ(sorted->Rec<R>(0).Member(R::OrderNo), "c");
    EXPECT_EQ(sorted->Rec<R>(2).Member(R::CreateDate), "");
}

// The four rows have the same key, so the sort has to be stable; one that swapped equal rows would
// change the order from one call to the next.
TEST(StockUnitQueryAll, EqualKeysKeepTheServersOrder) {
    std::string answer = Rows("<Row OrderNo='1' CreateTime='20240105 090000' /><Row OrderNo='2' CreateTime='20240105 "
                              "090000' /><Row OrderNo='3' CreateTime='20240105 090000' /><Row OrderNo='4' "
                              "CreateTime='20240105 090000' />");
    auto u = RunUnit({2, 3, {}, answer});
    EXPECT_EQ(Column(*u, 8), (std::vector<std::string>{"1", "2", "3", "4"}));
}

// Field 11 is the cancelled quantity and field 15 the state mark. State 95 gives 0 and "1"; state
// 20 takes 5000 - 4000 = 1000 by Qnext; 50 and 98 take 5000 - 3000 = 2000 by Qcurrent. The mark is
// also "1" for 100, but "0" for 98 and for a state that is not a number. Field 12 adds 1 for
// CanCancel, 2 for CanModify and 4 for CanHigh, so y, N, Y gives 5.
TEST(StockUnitQueryAll, DerivedFieldsAndRecord) {
    struct Case {
        std::string attrs;
        int field;
        std::string value;
    } cases[] = {
        {"State='95' Qoriginal='5000' Qcurrent='3000'", 11, "0"},
        {"State='95' Qoriginal='5000' Qcurrent='3000'", 15, "1"},
        {"State='20' Qoriginal='5000' Qnext='4000' Qcurrent='3000'", 11, "1000"},
        {"State='20' Qoriginal='5000' Qnext='4000'", 15, "0"},
        {"State='50' Qoriginal='5000' Qcurrent='3000'", 11, "2000"},
        {"State='98' Qoriginal='5000' Qcurrent='3000'", 11, "2000"},
        {"State='98'", 15, "0"},
        {"State='A95'", 15, "0"},
        {"State='100'", 15, "1"},
        {"CanCancel='y' CanModify='N' CanHigh='Y'", 12, "5"},
        {"", 12, "0"},
        {"IsPreOrder='y'", 9, "1"},
        {"IsPreOrder='Yes'", 9, "0"},
        {"BS='MS'", 3, "4"},
        {"BS='ms'", 3, ""},
        {"ConfirmTime='20240105 090001'", 32, "090001"},
    };
    for (const Case& k : cases) {
        auto u = RunUnit({2, 3, {}, Rows("<Row " + k.attrs + " />")});
        ASSERT_EQ(u->view.records.size(), 1u) << k.attrs;
        EXPECT_EQ(u->view.records[0][k.field], k.value) << k.attrs << " F" << k.field;
    }
    // Seven clock digits do not split, and neither does "x", so the creation and update fields are
    // left out of the row rather than written empty. The confirm field 31 is there even without a
    // ConfirmTime.
    auto odd = RunUnit({2, 3, {}, Rows("<Row CreateTime='20240105 0930150' UpdateTime='x' />")});
    EXPECT_FALSE(odd->view.records[0].Has(13));
    EXPECT_FALSE(odd->view.records[0].Has(25));
    EXPECT_TRUE(odd->view.records[0].Has(31));
    EXPECT_EQ(odd->Rec<R>(0).Member(R::CreateDate), "");

    auto full = RunUnit({2, 3, {},
                         Rows("<Row AID='9800001' TDate='20240105' OrderNo='W1' OID='77' Qcurrent='3000' "
                              "Qmatched='1000' CreateTime='20240105 093015' Amt='5.5' CID='c' PromoteBroker='pb' />")});
    R& r = full->Rec<R>(0);
    EXPECT_EQ(r.Member(R::AID), "9800001");
    // The row has no remaining quantity of its own; it is worked out as 3000 - 1000.
    EXPECT_EQ(r.Member(R::Qremain), "2000");
    EXPECT_EQ(r.Member(R::Amt), "5.5");
    EXPECT_EQ(r.Member(R::CID), "c");
    EXPECT_EQ(r.Member(R::PromoteBroker), "pb");
    // This query leaves Kind empty. The combined trade query fills it in, so a host can tell the
    // two sources apart.
    EXPECT_EQ(r.Member(R::Kind), "");
    EXPECT_EQ(r.Member(R::Mode), "");
    EXPECT_EQ(r.GetTime(), 93015);
}

// Each Subrow of an order becomes an action record in that order's detail list, in the server's
// order. Action codes that are not known, and a missing one, are turned into "99": here "4"
// passes, while "2", "70" and an absent Action do not.
TEST(StockUnitQueryAll, ActionsHangUnderTheirOrder) {
    std::string answer = Rows(
        "<Row OrderNo='a' CreateTime='20240105 090000'><Detail><Subrow Action='4' Qcancel='1000' "
        "CreateTime='20240105 090100' ConfirmTime='20240105 090101' MatchTime='m' /><Subrow Action='2' "
        "/></Detail></Row>"
        "<Row OrderNo='b' CreateTime='20240105 080000'><Detail><Subrow Action='70' /><Subrow "
        "/></Detail></Row><Row OrderNo='c' CreateTime='20240105 070000' />");
    auto u = RunUnit({2, 3, {}, answer});
    ASSERT_EQ(u->Count(), 3u);
    const TSDetailList* a = u->Rec<R>(0).Details();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->size(), 2u);
    EXPECT_EQ((*a)[0]->Member(1), "4");
    EXPECT_EQ((*a)[0]->Member(3), "090100");
    EXPECT_EQ((*a)[0]->Member(4), "1000");
    EXPECT_EQ((*a)[0]->Member(15), "m");
    EXPECT_EQ((*a)[0]->Member(23), "090101");
    EXPECT_EQ((*a)[1]->Member(1), "99");
    const TSDetailList* b = u->Rec<R>(1).Details();
    ASSERT_EQ(b->size(), 2u);
    EXPECT_EQ((*b)[0]->Member(1), "99");
    EXPECT_EQ((*b)[1]->Member(1), "99");
    // An order without a Detail element has no list at all, so a host must test for null and not
    // just for an empty list.
    EXPECT_EQ(u->Rec<R>(2).Details(), nullptr);
    ASSERT_EQ(u->view.records[0].details.size(), 2u);
    // The output rows number the same texts differently: the match time is field 11 here and text
    // 15 in the record, the clock field 2 and text 3.
    EXPECT_EQ(u->view.records[0].details[0][11], "m");
    EXPECT_EQ(u->view.records[0].details[0][2], "090100");
}

// The same answer is read by two sub-commands that number their fields differently; the order
// number is field 8 in one and field 12 in the other. Both sort newest first and put the row
// without a CreateTime last.
TEST(StockUnitHistory, BothFormats) {
    std::string answer = Rows(
        "<Row OrderNo='old' CreateTime='20240103 140000' Qoriginal='5000' Qcurrent='3000' State='20' />"
        "<Row OrderNo='new' CreateTime='20240105 090000' Qoriginal='5000' Qcurrent='3000' State='95'>"
        "<Detail><Subrow Action='61' /><Subrow Action='7' /></Detail></Row><Row OrderNo='none' State='99' "
        "Qoriginal='5000' Qcurrent='3000' />");
    auto one = RunUnit({2, 8, {}, answer, 2});
    EXPECT_EQ(one->Params().count("u0"), 0u);  // one account only
    EXPECT_EQ(Column(*one, 8), (std::vector<std::string>{"new", "old", "none"}));
    // At state 20 and without a Qnext the history takes Qoriginal - Qcurrent, 5000 - 3000 = 2000.
    // State 95 gives 0 with mark "1", and 99 again gives 2000 with mark "0".
    EXPECT_EQ(one->view.records[1][10], "2000");
    EXPECT_EQ(one->view.records[0][10], "0");
    EXPECT_EQ(one->view.records[0][14], "1");
    EXPECT_EQ(one->view.records[2][10], "2000");
    EXPECT_EQ(one->view.records[2][14], "0");
    // The first format drops the actions even though the row has two, and makes no records.
    EXPECT_TRUE(one->view.records[0].details.empty());
    EXPECT_EQ(one->Count(), 0u);
    auto two = RunUnit({2, 34, {}, answer});
    EXPECT_EQ(Column(*two, 12), (std::vector<std::string>{"new", "old", "none"}));
    ASSERT_EQ(two->view.records[0].details.size(), 2u);
    // "61" is passed on while "7" becomes "99". The detail rows of this format also have no field
    // 11.
    EXPECT_EQ(two->view.records[0].details[0][0], "61");
    EXPECT_EQ(two->view.records[0].details[1][0], "99");
    EXPECT_FALSE(two->view.records[0].details[0].Has(11));
    // Field 16 is written but empty, whereas field 25 is not written at all, so both Has and the
    // value are checked.
    EXPECT_EQ(two->view.records[0][16], "");
    EXPECT_TRUE(two->view.records[0].Has(16));
    EXPECT_FALSE(two->view.records[0].Has(25));
}

// Fills are sorted by trade date first and match time second. Row c has the latest clock, 133000,
// but an earlier day, so it goes last; b at 101500 comes before a at 093015.
TEST(StockUnitFills, NewestFirstWithAmountsAndRecords) {
    std::string answer = Rows(
        "<Row OrderNo='a' TDate='20240105' MatchTime='093015123' Price='12.5' Qmatched='1000' BS='OB' AID='A' />"
        "<Row OrderNo='b' TDate='20240105' MatchTime='101500000' Price='8.15' Qmatched='2000' />"
        "<Row OrderNo='c' TDate='20240104' MatchTime='133000' MatchTime2='x' />");
    auto u = RunUnit({2, 4, {}, answer, 2});
    EXPECT_EQ(u->Params()["u0"], "S120000001,S220000002");
    EXPECT_EQ(Column(*u, 8), (std::vector<std::string>{"b", "a", "c"}));
    // The amount is price times quantity with two decimals: 8.15 * 2000 = 16300.00 and 12.5 * 1000
    // = 12500.00. A row with neither gives 0.00.
    EXPECT_EQ(u->view.records[0][7], "16300.00");
    EXPECT_EQ(u->view.records[1][7], "12500.00");
    // The match time is cut to its first six digits, 093015123 to 093015.
    EXPECT_EQ(u->view.records[1][10], "093015");
    EXPECT_EQ(u->view.records[1][3], "5");
    EXPECT_EQ(u->view.records[2][7], "0.00");
    ASSERT_EQ(u->Count(), 3u);
    EXPECT_EQ(u->Rec<TSMatchRecord>(1).Member(13), "12500.00");
    EXPECT_EQ(u->Rec<TSMatchRecord>(1).Member(1), "A");
    EXPECT_EQ(u->Rec<TSMatchRecord>(1).GetTime(), 93015);
    // The history of fills sorts alike, but it takes a single account, so two accounts send no
    // "u0", and it makes no records.
    auto his = RunUnit({2, 42, {}, answer, 2});
    EXPECT_EQ(his->Params().count("u0"), 0u);
    EXPECT_EQ(Column(*his, 13), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(his->view.records[1][8], "093015");
    EXPECT_EQ(his->Count(), 0u);
    auto sum = RunUnit({2, 53, {}, Rows("<Row OrderNo='x' CreateTime='bad' BS='OB' /><Row OrderNo='y' "
                                        "CreateTime='20240105 090000' />")});
    // This summary sorts by CreateTime, and "bad" does not split, so that row goes last and has no
    // field 4.
    EXPECT_EQ(Column(*sum, 2), (std::vector<std::string>{"y", "x"}));
    EXPECT_FALSE(sum->view.records[1].Has(4));
    EXPECT_EQ(sum->view.records[1][8], "5");
}

// Holdings are sorted by StockID, lowest first, so "1101" overtakes "2330". Both sub-commands make
// the same records; they differ in the fields they write to the output.
TEST(StockUnitPositions, GroupsSortingAndBothModes) {
    std::string row1 = "<Row StockID='2330' StockName='n' Qty0Info1='1000' Qty0Info4='2000' Qty0Info5='500' "
                       "Qty3Info1='50' Qty3Info4='0' Qty3Info5='10' Qty1Info1='3000' Qty1Info4='1000' "
                       "Qty1Info5='2000' Qty2Info1='3000' Qty2Info4='1000' Qty2Info5='2000' Payment='p' Fee='f' />";
    std::string row2 = "<Row StockID='1101' Qty1Info1='0100' />";
    auto full = RunUnit({2, 6, {}, Rows(row1 + row2)});
    EXPECT_EQ(Column(*full, 1), (std::vector<std::string>{"1101", "2330"}));
    const Record& r = full->view.records[1];
    // Groups 0 and 3 are added together: 1000 + 50 = 1050.
    EXPECT_EQ(r[2], "1050");
    // The total of those groups adds Info4 and subtracts Info5: 1050 + 2000 + 0 - 500 - 10 = 2540.
    EXPECT_EQ(r[3], "2540");
    // Group 1 follows the same rule, 3000 + 1000 - 2000 = 2000.
    EXPECT_EQ(r[9], "2000");
    // Group 2 has the signs the other way round: 3000 - 1000 + 2000 = 4000. The numbers equal
    // those of group 1 on purpose of comparison, so a shared formula would show here.
    EXPECT_EQ(r[15], "4000");
    // The server's own text is passed on with its zero, while the total beside it is a number and
    // loses it.
    EXPECT_EQ(full->view.records[0][8], "0100");
    EXPECT_EQ(full->view.records[0][9], "100");
    auto brief = RunUnit({2, 18, {}, Rows(row1 + row2)});
    // The brief mode writes three fields only, yet the loop below finds its records equal to the
    // full ones text by text.
    EXPECT_EQ(brief->view.records[1].order, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(full->Count(), 2u);
    ASSERT_EQ(brief->Count(), 2u);
    for (int k = 1; k <= 42; ++k)
        EXPECT_EQ(full->block.records[1]->Member(k), brief->block.records[1]->Member(k)) << "text " << k;
    const RAZRecord& p = *full->block.records[1];
    EXPECT_EQ(p.Member(8), "1050");
    EXPECT_EQ(p.Member(9), "2540");
    EXPECT_EQ(p.Member(15), "2000");
    EXPECT_EQ(p.Member(21), "4000");
    EXPECT_EQ(p.Member(31), "p");
    EXPECT_EQ(p.Member(42), "f");
    EXPECT_EQ(p.Member(4), "");
    // A total is always a number, "0" when its parts are absent, but a text copied from a missing
    // attribute stays empty.
    const RAZRecord& empty = *full->block.records[0];
    EXPECT_EQ(empty.Member(8), "0");
    EXPECT_EQ(empty.Member(16), "");
    EXPECT_EQ(empty.Member(20), "");
    EXPECT_EQ(empty.Member(21), "0");
}

// One answer carries fills, orders and holdings in separate Data blocks marked by Type. The rows
// go into the record list alone, so the output has no rows. The blocks of type 7 and without a
// Type are skipped, which leaves 2 + 3 + 2 = 7 records.
TEST(StockUnitQueryTrade, BlocksRecordsAndSorting) {
    std::string answer =
        "<Result>"
        "<Data Type='1'><Row TDate='20240104' MatchTime='133000' OrderNo='f1' /><Row TDate='20240105' "
        "MatchTime='0930151234' Price='12.5' Qmatched='2000' OrderNo='f2' AID='A' /></Data>"
        "<Data Type='0'><Row OrderNo='o1' CreateTime='20240105 093015' State='95' Qoriginal='5000' "
        "Qcurrent='3000'><Detail><Subrow Action='4' /><Subrow Action='2' /></Detail></Row>"
        "<Row OrderNo='o2' CreateTime='20240105 101500' CanCancel='y' CanModify='N' CanHigh='Y'><Detail><Subrow "
        "Action='1' /><Subrow Action='70' /></Detail></Row><Row OrderNo='o3' /></Data>"
        "<Data Type='7'><Row OrderNo='x' /></Data><Data><Row OrderNo='y' /></Data>"
        "<Data Type='2'><Row StockID='2330' Qty0Info1='1000' Qty0Info4='2000' Qty0Info5='500' Qty3Info1='50' "
        "Qty3Info5='10' /><Row StockID='1101' /></Data>"
        "</Result>";
    auto u = RunUnit({2, 22, {}, answer});
    ASSERT_EQ(u->parsed, 1);
    EXPECT_TRUE(u->view.records.empty());
    ASSERT_EQ(u->Count(), 7u);
    std::vector<std::string> order;
    // Text 4 is the record's kind and decides where its key is: StockID in text 6 for "2", the
    // order number in text 14 for "1" and in text 13 for "0". The expected list shows that each
    // kind is sorted within itself, fills and orders newest first, holdings by StockID.
    for (auto& rec : u->block.records)
        order.push_back(rec->Member(4).str() + ":" + (rec->Member(4) == "2" ? rec->Member(6).str() : rec->Member(rec->Member(4) == "1" ? 14 : 13).str()));
    EXPECT_EQ(order, (std::vector<std::string>{"1:f2", "1:f1", "0:o2", "0:o1", "0:o3", "2:1101", "2:2330"}));
    EXPECT_EQ(u->block.records[0]->Member(14), "f2");
    // 12.5 * 2000 with two decimals.
    EXPECT_EQ(u->block.records[0]->Member(13), "25000.00");
    EXPECT_EQ(u->block.records[0]->Member(16), "093015");
    EXPECT_EQ(u->block.records[0]->Member(1), "A");
    R& o2 = u->Rec<R>(2);
    // CanCancel gives 1 and CanHigh 4, with 'N' adding nothing.
    EXPECT_EQ(o2.Member(R::Permissions), "5");
    ASSERT_EQ(o2.Details()->size(), 2u);
    EXPECT_EQ((*o2.Details())[0]->Member(1), "1");
    EXPECT_EQ((*o2.Details())[1]->Member(1), "99");
    R& o1 = u->Rec<R>(3);
    EXPECT_EQ(o1.Member(R::Qcancel), "0");
    EXPECT_EQ(o1.Member(R::StateMark), "1");
    EXPECT_EQ((*o1.Details())[0]->Member(1), "4");
    EXPECT_EQ(u->Rec<R>(4).Details(), nullptr);
    EXPECT_EQ(u->block.records[6]->Member(8), "1050");
    // Qty3Info4 is absent and counts as 0: 1000 + 50 + 2000 - 500 - 10 = 2540.
    EXPECT_EQ(u->block.records[6]->Member(9), "2540");
    EXPECT_EQ(u->block.records[5]->Member(8), "0");
    EXPECT_EQ(u->block.records[5]->Member(14), "");
    // For one account the holding rows have no account text; sub-command 50 below is the one that
    // fills it.
    EXPECT_EQ(u->block.records[5]->Member(1), "");
    // Several accounts: the holding rows carry their account.
    auto two = RunUnit({2, 50, {},
                        "<Result><Data Type='2'><Row StockID='2330' AMT='9' AID='9801234' Restricted='r' Fee='f' "
                        "/></Data></Result>",
                        2});
    EXPECT_EQ(two->Params()["u0"], "S120000001,S220000002");
    ASSERT_EQ(two->Count(), 1u);
    EXPECT_EQ(two->block.records[0]->Member(1), "9801234");
    EXPECT_EQ(two->block.records[0]->Member(28), "9");
    EXPECT_EQ(two->block.records[0]->Member(29), "r");
    EXPECT_EQ(two->block.records[0]->Member(42), "f");
    auto one = RunUnit({2, 22, {}, "<Result />", 2});
    // Sub-command 22 takes one account, so two of them send no "u0". An answer without any Data
    // block is still a success with no rows.
    EXPECT_EQ(one->Params().count("u0"), 0u);
    EXPECT_EQ(one->parsed, 1);
}

// One order row of the combined trade query: the texts its rules work out.
TEST(StockUnitQueryTrade, OrderRowTexts) {
    using R = TSOrderRecord;
    // The text number picks the member to compare, so several cases can share one row and look at
    // different texts of it.
    struct Case {
        std::string attrs;
        int text;
        const char* value;
    };
    // The rules are those of the plain order query. Qnext is used at state 20, 5000 - 4000 = 1000,
    // but Qcurrent at 50, though Qnext is given there too. Side codes are matched with their case,
    // so "ms" gives nothing. A time splits when eight digits, a space and six digits stand there;
    // a seventh clock digit or a '-' in between leaves both texts empty.
    const Case cases[] = {
        {"State='95' Qoriginal='5000' Qcurrent='3000'", R::Qcancel, "0"},
        {"State='95' Qoriginal='5000' Qcurrent='3000'", R::StateMark, "1"},
        {"State='20' Qoriginal='5000' Qnext='4000' Qcurrent='3000'", R::Qcancel, "1000"},
        {"State='20' Qoriginal='5000' Qnext='4000'", R::StateMark, "0"},
        {"State='50' Qoriginal='5000' Qnext='4000' Qcurrent='3000'", R::Qcancel, "2000"},
        {"State='98' Qoriginal='5000' Qcurrent='3000'", R::Qcancel, "2000"},
        {"State='A5'", R::StateMark, "0"},
        {"State='100'", R::StateMark, "1"},
        {"CanCancel='y' CanModify='N' CanHigh='Y'", R::Permissions, "5"},
        {"CanModify='Y'", R::Permissions, "2"},
        {"IsPreOrder='y'", R::Type, "1"},
        {"IsPreOrder='N'", R::Type, "0"},
        {"", R::Type, "0"},
        {"Qcurrent='3000' Qmatched='1000'", R::Qremain, "2000"},
        {"", R::Qremain, "0"},
        {"BS='MS'", R::BS, "4"},
        {"BS='ms'", R::BS, ""},
        {"BS='X'", R::BS, ""},
        {"CreateTime='20240105 0930150'", R::CreateDate, ""},
        {"CreateTime='20240105-093015'", R::CreateClock, ""},
        {"UpdateTime='20240105 093100'", R::UpdateClock, "093100"},
        {"ConfirmTime='20240105 093016'", R::ConfirmDate, "20240105"},
        {"CID='c' PromoteBroker='p' Amt='12' PayType='1' AvgPrice='9.5'", R::CID, "c"},
        {"CID='c' PromoteBroker='p' Amt='12'", R::PromoteBroker, "p"},
        {"CID='c' PromoteBroker='p' Amt='12'", R::Amt, "12"},
        {"AID='9801234' Code='E1' CodeMsg='m'", R::AID, "9801234"},
        {"AID='9801234' Code='E1' CodeMsg='m'", R::CodeMsg, "m"},
        {"Closed='Y'", R::Mode, ""},
        {"", R::ErrCode, ""},
    };
    for (const Case& k : cases) {
        // Each case gets an answer with a single order row, so the record to look at is the first
        // one.
        auto u = RunUnit({2, 22, {}, "<Result><Data Type='0'><Row " + k.attrs + " /></Data></Result>"});
        ASSERT_EQ(u->Count(), 1u) << k.attrs;
        EXPECT_EQ(u->block.records[0]->Member(k.text), k.value) << k.attrs << " text " << k.text;
        EXPECT_EQ(u->block.records[0]->Member(R::Kind), "0");
    }
}

// Fill and holding rows of the combined trade query.
TEST(StockUnitQueryTrade, FillAndHoldingRowTexts) {
    // Like the order table above, with the block's Type added, because a text number means
    // something else for a fill than for a holding.
    struct Case {
        const char* type;
        std::string attrs;
        int text;
        const char* value;
    };
    // The price is read as a floating-point number, so "1e2" times 3 is 300.00, and a missing
    // price gives 0.00. A match time shorter than six digits stays as it is. For holdings, text 10
    // is 1 + 2 and text 12 is 4 + 8, each over groups 0 and 3, while text 14 keeps "03000" as
    // sent.
    const Case cases[] = {
        {"1", "Price='12.5' Qmatched='2000'", 13, "25000.00"},
        {"1", "Qmatched='2000'", 13, "0.00"},
        {"1", "Price='1e2' Qmatched='3'", 13, "300.00"},
        {"1", "MatchTime='0930151234'", 16, "093015"},
        {"1", "MatchTime='93015'", 16, "93015"},
        {"1", "BS='OB'", 9, "5"},
        {"1", "TDate='20240105'", 15, "20240105"},
        {"1", "StockName='n' Source='s' CID='c'", 8, "n"},
        {"1", "StockName='n' Source='s' CID='c'", 22, "c"},
        {"1", "OID='o' OMID='m'", 20, "m"},
        {"2", "Qty2Info1='3000' Qty2Info4='1000' Qty2Info5='2000'", 21, "4000"},
        {"2", "Qty1Info1='3000' Qty1Info4='1000' Qty1Info5='2000'", 15, "2000"},
        {"2", "Qty1Info1='03000'", 14, "03000"},
        {"2", "Qty0Info2='1' Qty3Info2='2' Qty0Info3='4' Qty3Info3='8'", 10, "3"},
        {"2", "Qty0Info2='1' Qty3Info2='2' Qty0Info3='4' Qty3Info3='8'", 12, "12"},
        {"2", "", 21, "0"},
        {"2", "", 25, ""},
        {"2", "Payment='p' CRSellOut='c' DBRedeem='d'", 31, "p"},
        {"2", "Payment='p' CRSellOut='c' DBRedeem='d'", 32, "c"},
        {"2", "Payment='p' CRSellOut='c' DBRedeem='d'", 35, "d"},
        {"2", "AID='9801234'", 1, ""},
    };
    for (const Case& k : cases) {
        auto u = RunUnit({2, 22, {}, std::string("<Result><Data Type='") + k.type + "'><Row " + k.attrs +
                                         " /></Data></Result>"});
        ASSERT_EQ(u->Count(), 1u) << k.attrs;
        EXPECT_EQ(u->block.records[0]->Member(k.text), k.value) << k.attrs << " text " << k.text;
        EXPECT_EQ(u->block.records[0]->Member(4), k.type);
    }
    auto fill = RunUnit({2, 22, {}, "<Result><Data Type='1'><Row TDate='20240105' MatchTime='0930151234' /></Data>"
                                    "<Data Type='2'><Row /></Data></Result>"});
    ASSERT_EQ(fill->Count(), 2u);
    // A fill takes its date from TDate and its time from the shortened match time; a holding has
    // no date and answers 0.
    EXPECT_EQ(fill->block.records[0]->GetDate(), 20240105);
    EXPECT_EQ(fill->block.records[0]->GetTime(), 93015);
    EXPECT_EQ(fill->block.records[1]->GetDate(), 0);
}

// A block's kind is its "Type" as a decimal number; an absent Type, one that
// is not a number, or a number outside the kinds skips the block.
TEST(StockUnitQueryTrade, BlockKindIsItsTypeAsADecimalNumber) {
    struct Case {
        const char* type;  // null: no Type attribute
        const char* kind;  // the record kind made, "" for none
    };
    // "+2" and "00" are whole decimal numbers and count; a leading space, a trailing 'x' or ".0"
    // does not. 4294967297 is 2^32 + 1 and would turn into kind 1 if it were cut to 32 bits.
    for (const Case& k : {Case{"1", "1"}, Case{"+2", "2"}, Case{"00", "0"}, Case{" 1", ""}, Case{"0x", ""},
                          Case{"1.0", ""}, Case{"4294967297", ""}, Case{"-1", ""}, Case{"3", ""}, Case{"", ""},
                          Case{nullptr, ""}}) {
        std::string type = k.type ? std::string(" Type='") + k.type + "'" : std::string();
        auto u = RunUnit({2, 22, {}, "<Result><Data" + type + "><Row StockID='2330' /></Data></Result>"});
        // A skipped block is no error: the parse succeeds even when no record is made.
        ASSERT_EQ(u->parsed, 1) << type;
        ASSERT_EQ(u->Count(), *k.kind ? 1u : 0u) << type;
        if (*k.kind)
            EXPECT_EQ(u->block.records[0]->Member(4), k.kind) << type;
    }
}

// An answer passed with its length reads as the same text passed zero-terminated:
// a NUL byte ends the text there.
TEST(StockUnitQueryTrade, AnswerWithItsLengthReadsAsTheZeroTerminatedText) {
    using namespace std::string_literals;
    const std::string rows =
        "<Result><Data Type='0'><Row OrderNo='o1' CreateTime='20240105 093015'><Detail><Subrow Action='4' />"
        "</Detail></Row></Data><Data Type='1'><Row TDate='20240105' MatchTime='093015' Price='12.5' "
        "Qmatched='2000' OrderNo='f2' /></Data><Data Type='2'><Row StockID='2330' Qty0Info1='1000' /></Data>"
        "</Result>";
    // The s suffix matters: a plain literal would end at the first NUL, and the text behind it
    // would not be in the string. The one-byte NUL answer is not empty, so it is parsed; the empty
    // one skips the parse on both sides, and parsed stays -1.
    const std::string answers[] = {
        rows,
        rows + "\0<Junk"s,                                   // after the document: read as before
        rows.substr(0, 40) + "\0"s + rows.substr(40),         // inside it: refused as before
        rows.substr(0, 40) + "\xFF" + rows.substr(40),        // not UTF-8
        "\0"s,
        "",
    };
    for (const std::string& answer : answers) {
        UnitCall call{2, 22, {}, answer};
        auto plain = RunUnit(call);
        // The same call runs twice with this flag as the one difference, so any difference in the
        // outcome comes from the way the length is passed.
        call.withLength = true;
        auto sized = RunUnit(call);
        EXPECT_EQ(sized->parsed, plain->parsed) << answer;
        EXPECT_EQ(sized->result.ToXml(), plain->result.ToXml()) << answer;
        // Must stop the test when the counts differ, because the loop below indexes both lists by
        // the first one's count.
        ASSERT_EQ(sized->Count(), plain->Count()) << answer;
        for (size_t i = 0; i < plain->Count(); ++i) {
            const RAZRecord& a = *plain->block.records[i];
            const RAZRecord& b = *sized->block.records[i];
            ASSERT_EQ(b.MemberCount(), a.MemberCount());
            for (int m = 1; m <= a.MemberCount(); ++m)
                EXPECT_EQ(b.Member(m), a.Member(m)) << i << ":" << m;
        }
    }
    // Guards against both runs agreeing on nothing: the text before the NUL has one row in each of
    // three blocks, so three records must appear.
    EXPECT_EQ(RunUnit({2, 22, {}, answers[1]})->Count(), 3u);
}

// Follows conditional orders through entry, execution, single cancel and cancel of several. No
// provider is set in this test; the order fixture removes its own, and the quantity 3 still
// becomes 3000 at 1000 shares a unit.
TEST(StockUnitConditional, EntryExecuteAndCancel) {
    RAZTextList entry = {"20240101", "20240131", "0", "0", "2", "2330", "3", "", "", "", "", "P", "T", "10", "600",
                         "1", "2", "3", "TSE"};
    // The values after the answer are the number of accounts, the certificate texts and the
    // password level, in the order of UnitCall. Level 0 is given here because the default of 2
    // sends no password.
    auto set = RunUnit({2, 28, {entry}, Rows("<Row IOID='123' Date='20240105' />"), 1, RAZTextList(7), 0});
    EXPECT_EQ(set->Params()["p4"], "S");
    EXPECT_EQ(set->Params().count("u4"), 1u);  // password level 0
    auto& c = set->Rec<TSCondOrderRecord>(0);
    EXPECT_EQ(c.Member(14), "3000");
    EXPECT_EQ(c.Member(10), "2");
    EXPECT_EQ(c.Member(33), "");
    EXPECT_EQ(c.Member(48), "TSE");
    // The number and date come from the answer and complete the record made from the item. The row
    // has no Mode, and text 38 becomes "0".
    EXPECT_EQ(c.Member(15), "123");
    EXPECT_EQ(c.Member(5), "20240105");
    EXPECT_EQ(c.Member(38), "0");
    EXPECT_EQ(set->view.records[0][0], "0");
    // Cuts the item after index 11, so "p12" is not sent and the text it would have filled stays
    // empty instead of reading past the end.
    entry.resize(12);
    auto shortItem = RunUnit({2, 28, {entry}});
    EXPECT_EQ(shortItem->Params().count("p12"), 0u);
    EXPECT_EQ(shortItem->Rec<TSCondOrderRecord>(0).Member(42), "");

    auto ex = RunUnit({2, 31, {{"A", "20240105", "0", "77"}},
                       Rows("<Row IOID='77' Date='20240106' Mode='2' />"), 1, RAZTextList(7), 2});
    EXPECT_EQ(ex->Params()["p2"], "S");
    EXPECT_EQ(ex->Params().count("u4"), 0u);
    // A Mode in the row is taken over as it is, and the answer's date replaces the item's
    // 20240105.
    EXPECT_EQ(ex->Rec<TSCondOrderRecord>(0).Member(38), "2");
    EXPECT_EQ(ex->Rec<TSCondOrderRecord>(0).Member(5), "20240106");
    // The market is sent as a letter: "1" as "F", an empty one as "S", and "2" as an empty text.
    // This cancel makes no record.
    for (auto [market, letter] : {std::pair{"1", "F"}, {"2", ""}, {"", "S"}}) {
        auto cancel = RunUnit({2, 32, {{"d", market, "9"}}});
        EXPECT_EQ(cancel->Params()["p1"], letter) << market;
        EXPECT_EQ(cancel->Count(), 0u);
    }
    // The rows belong to the items by position. The first has an error and no number of its own,
    // so its record keeps "77" from the item and gains "E12"; its output field 0 becomes 8200.
    auto multi = RunUnit({2, 35, {{"20240105", "0", "77"}, {"20240105", "1", "78"}},
                          Rows("<Row ErrCode='E12' /><Row IOID='78' Date='20240105' />")});
    EXPECT_EQ(multi->Params()["p0"], "2");
    EXPECT_EQ(multi->Params()["p1"], "20240105|S|77");
    EXPECT_EQ(multi->Params()["p2"], "20240105|F|78");
    EXPECT_EQ(multi->view.records[0][0], "8200");
    EXPECT_EQ(multi->view.records[0][3], "0");
    EXPECT_EQ(multi->view.records[1][3], "0");
    EXPECT_EQ(multi->Rec<TSCondOrderRecord>(0).Member(2), "E12");
    EXPECT_EQ(multi->Rec<TSCondOrderRecord>(0).Member(15), "77");
    EXPECT_EQ(multi->Rec<TSCondOrderRecord>(0).Member(38), "");
    EXPECT_EQ(multi->Rec<TSCondOrderRecord>(1).Member(38), "");  // "Mode" absent stays empty
}

// Conditional orders sort by CreateTime like plain ones, so 2 comes before 1, and 3 without a time
// goes last. The indexes below follow that order, not the answer's.
TEST(StockUnitConditional, QueryWithChildren) {
    std::string answer = Rows(
        "<Row IOID='1' CreateTime='20240105 093015' CanCancel='y' CanExecute='N' CanSuspend='Y' State='15' "
        "ReachType='10' Qcurrent='3000' Qmatched='1000' BS='ms'><Detail><Subrow OrderNo='c1' StateMsg='m' "
        "/><Subrow OrderNo='c2' /></Detail></Row>"
        "<Row IOID='2' CreateTime='20240106 080000' State='40' ReachType='010' />"
        "<Row IOID='3' State='A' />");
    auto u = RunUnit({2, 30, {}, answer});
    EXPECT_EQ(Column(*u, 8), (std::vector<std::string>{"2", "1", "3"}));
    // Here the three flags are CanCancel for 1, CanExecute for 2 and CanSuspend for 4, so y, N, Y
    // gives 5.
    EXPECT_EQ(u->view.records[1][12], "5");
    EXPECT_EQ(u->view.records[1][15], "0");
    // State 40 sets this field to "1", while 15 and the unreadable "A" leave it at "0".
    EXPECT_EQ(u->view.records[0][15], "1");
    EXPECT_EQ(u->view.records[2][15], "0");
    EXPECT_EQ(u->view.records[1][30], "1");
    // ReachType is compared as text: "10" sets the field, but "010" does not, although it is the
    // same number.
    EXPECT_EQ(u->view.records[0][30], "0");
    EXPECT_EQ(u->view.records[1][3], "");
    EXPECT_FALSE(u->view.records[2].Has(13));
    ASSERT_EQ(u->Count(), 3u);
    auto& c = u->Rec<TSCondOrderRecord>(1);
    // 3000 - 1000. The row without quantities gives "0" further down, not an empty text.
    EXPECT_EQ(c.Member(32), "2000");
    EXPECT_EQ(c.Member(21), "20240105");
    ASSERT_EQ(c.Details()->size(), 2u);
    // Child orders keep the server's order in the list and are found by their order number.
    EXPECT_EQ((*c.Details())[0]->Member(15), "c1");
    EXPECT_EQ((*c.Details())[0]->Member(29), "m");
    EXPECT_EQ((*c.Details())[0]->Member(30), "");
    EXPECT_EQ(u->Rec<TSCondOrderRecord>(0).Details(), nullptr);
    EXPECT_EQ(u->Rec<TSCondOrderRecord>(2).Member(32), "0");
    auto avg = RunUnit({2, 27, {}, Rows("<Row ErrMsg='x' /><Row />")});
    // An ErrMsg without an ErrCode is enough to mark the row with 8200.
    EXPECT_EQ(Column(*avg, 0), (std::vector<std::string>{"8200", "0"}));
}

// Covers setting, cancelling and querying in turn. In the set item the side "4" is sent as "MS"
// and kept as "4" in the record, and the quantity goes out as "3" but is stored as 3000 shares,
// since an empty trade type counts in trading units.
TEST(StockUnitSA, SetCancelAndQueries) {
    RAZTextList item = {"20240105", "", "0", "4", "2330", "3", "L", "600", "", "n9", "pb", "pt", "a", "b", "c"};
    auto set = RunUnit({2, 54, {item}, Rows("<Row SAOID='5' TDate='20240105' />")});
    EXPECT_EQ(set->Params()["p3"], "MS");
    EXPECT_EQ(set->Params()["p5"], "3");
    auto& s = set->Rec<TSCondOrderRecord>(0);
    EXPECT_EQ(s.Member(14), "3000");
    EXPECT_EQ(s.Member(10), "4");
    EXPECT_EQ(s.Member(28), "n9");
    EXPECT_EQ(s.Member(40), "");
    EXPECT_EQ(s.Member(47), "c");
    EXPECT_EQ(s.Member(38), "0");
    auto cancel = RunUnit({2, 55, {{"5"}}, Rows("<Row SAOID='5' /><Row SAOID='6' Mode='1' /><Row />")});
    // The records come from the rows of the answer, not from the items: one item and three rows
    // make three records.
    EXPECT_EQ(cancel->Count(), 3u);
    EXPECT_EQ(cancel->view.records[0][0], "0");
    EXPECT_EQ(cancel->Rec<TSCondOrderRecord>(1).Member(38), "1");
    auto multi = RunUnit({2, 56, {}, Rows("<Row ErrMsg='' SAOID='5' Date='d' /><Row ErrCode='E' />")});
    EXPECT_EQ(multi->Params()["p0"], "0");
    // The empty ErrMsg of the first row does not count as an error, so that row makes a record;
    // the row with an ErrCode makes none.
    EXPECT_EQ(multi->Count(), 1u);
    EXPECT_EQ(multi->Rec<TSCondOrderRecord>(0).Member(5), "d");

    // Rows one and two have times that split, and the third has a date with dashes. The third is
    // therefore treated like a row without a time: it goes last, has no field 3, and its record
    // has no creation date.
    std::string answer = Rows(
        "<Row SAOID='1' AID='A1' CreateTime='20240105 093000' State='20' Qexec='1000' Qmatched='400' CanCancel='y' "
        "BS='S'><Detail><Subrow Action='15' Qexec='400' OrderNo='o' /><Subrow Action='80' CreateTime='20240105 "
        "093100' /></Detail></Row>"
        "<Row SAOID='2' CreateTime='20240105 101500' State='30' /><Row SAOID='3' CreateTime='2024-01-05' />");
    auto q = RunUnit({2, 57, {{"0", "x"}}, answer, 2});
    EXPECT_EQ(q->Params()["p0"], "1");
    EXPECT_EQ(q->Params()["p1"], "x");
    EXPECT_EQ(Column(*q, 2), (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_EQ(q->view.records[1][19], "1");
    EXPECT_EQ(q->view.records[1][9], "2");
    EXPECT_FALSE(q->view.records[2].Has(3));
    auto& sa = q->Rec<TSCondOrderRecord>(1);
    // The row's account is stored twice, in texts 1 and 50.
    EXPECT_EQ(sa.Member(1), "A1");
    EXPECT_EQ(sa.Member(50), "A1");
    // The rest still open is Qexec - Qmatched, 1000 - 400.
    EXPECT_EQ(sa.Member(32), "600");
    // State 20 gives "0" and state 30 gives "1"; the row without a State gives "0" as well.
    EXPECT_EQ(sa.Member(23), "0");
    EXPECT_EQ(q->Rec<TSCondOrderRecord>(0).Member(23), "1");
    EXPECT_EQ(q->Rec<TSCondOrderRecord>(2).Member(23), "0");
    EXPECT_EQ(q->Rec<TSCondOrderRecord>(2).Member(21), "");
    ASSERT_EQ(sa.Details()->size(), 2u);
    // Code 15 is not among those passed on and becomes "99", while 80 stays.
    EXPECT_EQ((*sa.Details())[0]->Member(1), "99");
    EXPECT_EQ((*sa.Details())[0]->Member(30), "400");
    // The side is the order's own letter, as the Subrow has none.
    EXPECT_EQ((*sa.Details())[0]->Member(26), "S");
    EXPECT_EQ((*sa.Details())[1]->Member(1), "80");
    EXPECT_EQ((*sa.Details())[1]->Member(5), "093100");
    auto noItem = RunUnit({2, 58, {{}}});
    EXPECT_EQ(noItem->Params()["p0"], "1");
    auto his = RunUnit({2, 60, {}, answer, 2});
    EXPECT_EQ(his->Params().count("u0"), 0u);
    EXPECT_EQ(his->Count(), 0u);
    // The history writes the action code first and the day query writes it last; the fields are
    // otherwise the same.
    EXPECT_EQ(his->view.records[1].details[0].order, (std::vector<int>{0, 5, 6, 7, 8}));
    EXPECT_EQ(q->view.records[1].details[0].order, (std::vector<int>{5, 6, 7, 8, 0}));
}

TEST(StockUnitSA, SetItemTradeTypesAndSides) {
    // trade type, side, quantity -> p3, text 14, texts 40 and 33
    const struct { const char* tt; const char* side; const char* p3; const char* shares; bool periodic; } cases[] = {
        {"0", "1", "B", "3000", false}, {"2", "6", "OS", "3000", false}, {"", "2", "S", "3000", false},
        {"1", "7", "", "3", false},     {"5", "", "", "3", true},        {"x", "3", "MB", "3000", false},
    };
    // Trade types "1" and "5" leave the quantity 3 as shares; the others, the unknown "x"
    // included, multiply it to 3000. Sides without a letter, "7" and "", send an empty "p3" but
    // stay as typed in the record. Texts 40 and 33 are filled for trade type "5" alone, while
    // "p10" and "p11" are sent every time.
    for (const auto& c : cases) {
        RAZTextList item = {"20240105", c.tt, "0", c.side, "2330", "3", "L", "600",
                            "f8",       "f9", "pb", "pt",   "a",   "b", "c"};
        auto u = RunUnit({2, 54, {item}, Rows("<Row SAOID='5' TDate='20240105' Mode='1' />")});
        auto p = u->Params();
        EXPECT_EQ(p["p3"], c.p3) << c.tt << "/" << c.side;
        EXPECT_EQ(p["p5"], "3") << c.tt;
        EXPECT_EQ(p["p8"], "f8");
        EXPECT_EQ(p["p10"], "pb");
        EXPECT_EQ(p["p11"], "pt");
        EXPECT_EQ(p["p14"], "c");
        EXPECT_EQ(p.count("p15"), 0u);
        ASSERT_EQ(u->Count(), 1u);
        auto& r = u->Rec<TSCondOrderRecord>(0);
        EXPECT_EQ(r.Member(1), "S120000001");
        EXPECT_EQ(r.Member(10), c.side);
        EXPECT_EQ(r.Member(14), c.shares) << c.tt;
        EXPECT_EQ(r.Member(40), c.periodic ? "pb" : "") << c.tt;
        EXPECT_EQ(r.Member(33), c.periodic ? "pt" : "") << c.tt;
        EXPECT_EQ(r.Member(38), "1");
        EXPECT_EQ(r.Member(15), "5");
        EXPECT_EQ(r.Member(5), "20240105");
        EXPECT_EQ(r.Member(2), "");
    }
    // Fields beyond 14 go out too; a short item goes out as it is.
    auto longer = RunUnit({2, 54, {{"d", "0", "0", "1", "2330", "1", "M", "", "", "", "", "", "", "", "", "x16"}}});
    EXPECT_EQ(longer->Params()["p15"], "x16");
    auto shorter = RunUnit({2, 54, {{"d", "0", "0"}}});
    EXPECT_EQ(shorter->Params().count("p3"), 0u);
    // The item ends before its quantity, which then counts as 0; the record is made all the same.
    EXPECT_EQ(shorter->Rec<TSCondOrderRecord>(0).Member(14), "0");
}

// With no item or with two, the set request sends no item parameter and makes no record. Its
// answer is still read, so the row reaches the output but finds no record to complete.
TEST(StockUnitSA, OnlyOneItemIsSentAndTheRecordListIsOptional) {
    RAZTextList item = {"20240105", "0", "0", "1", "2330", "1", "L", "600"};
    for (size_t n : {0u, 2u}) {
        auto u = RunUnit({2, 54, RAZRowList(n, item), Rows("<Row SAOID='5' />")});
        EXPECT_EQ(u->Params().count("p0"), 0u) << n;
        EXPECT_EQ(u->Count(), 0u) << n;
        ASSERT_EQ(u->view.records.size(), 1u);
        EXPECT_EQ(u->view.records[0][1], "5");
    }
    // In the second row of the cancel answer a Mode is given, and in the second row of the other
    // an error, so both kinds of row are compared with and without the record list.
    const std::string cancelRows = Rows("<Row SAOID='5' TDate='d' /><Row SAOID='6' Mode='2' />");
    const std::string multiRows = Rows("<Row SAOID='5' Date='d' /><Row ErrCode='E51' ErrMsg='m' SAOID='9' />");
    const struct { int sub; RAZRowList rows; std::string answer; } calls[] = {
        {54, {item}, Rows("<Row SAOID='5' TDate='20240105' />")},
        {55, {{"5"}}, cancelRows},
        {56, {{"5"}, {"9"}}, multiRows}};
    for (const auto& c : calls) {
        UnitCall with{2, c.sub, c.rows, c.answer};
        // A copy of the call with the list switched off, so the two runs have the same items and
        // the same answer.
        UnitCall without = with;
        without.recordList = false;
        auto a = RunUnit(with);
        auto b = RunUnit(without);
        EXPECT_EQ(a->params, b->params) << c.sub;
        EXPECT_EQ(b->Count(), 0u) << c.sub;
        // Records are a side product: leaving them out must change neither the parameters nor the
        // output.
        EXPECT_EQ(a->result.ToXml(), b->result.ToXml()) << c.sub;
    }
    auto multi = RunUnit({2, 56, {{"5"}, {"9", "x"}}, multiRows});
    EXPECT_EQ(multi->Params()["p0"], "2");
    // The item's two texts are joined by '|', while an item with one text has no separator.
    EXPECT_EQ(multi->Params()["p2"], "9|x");
    EXPECT_EQ(Column(*multi, 0), (std::vector<std::string>{"0", "8200"}));
    EXPECT_EQ(Column(*multi, 3), (std::vector<std::string>{"0", "0"}));
    // The row with the error still shows its number in the output, although it makes no record.
    EXPECT_EQ(Column(*multi, 4), (std::vector<std::string>{"5", "9"}));
    ASSERT_EQ(multi->Count(), 1u);
    EXPECT_EQ(multi->Rec<TSCondOrderRecord>(0).Member(38), "0");
}

// The table sets the order classes against the queries. Setting and cancelling send the password
// at levels 0 and 1, the queries at level 1 only. The certificate goes with the first three, and
// several accounts are accepted by 56 and 57.
TEST(StockUnitSA, PasswordCertificateAndAccountBlocks) {
    RAZTextList ca = {"c0", "c1", "c2", "c3", "c4", "c5", "c6"};
    RAZTextList item = {"20240105", "0", "0", "1", "2330", "1", "L", "600"};
    // sub-command, u4 at levels 0 1 2, certificate block, u0 with two accounts
    const struct { int sub; bool u4[3]; bool cert; bool several; } cases[] = {
        {54, {true, true, false}, true, false}, {55, {true, true, false}, true, false},
        {56, {true, true, false}, true, true},  {57, {false, true, false}, false, true},
        {59, {false, true, false}, false, false},
    };
    for (const auto& c : cases) {
        for (int level = 0; level < 3; ++level) {
            auto u = RunUnit({2, c.sub, {item}, "", 1, ca, level});
            EXPECT_EQ(u->Params().count("u4"), c.u4[level] ? 1u : 0u) << c.sub << " level " << level;
            // The certificate block does not depend on the password level, so the same expectation
            // holds for the three levels.
            EXPECT_EQ(u->Params().count("ca0"), c.cert ? 1u : 0u) << c.sub;
            if (c.cert) {
                EXPECT_EQ(u->Params()["ca0"], "c3");
            }
        }
        // Two accounts at level 1. A class that takes just one account sends no account at all,
        // rather than the first of the two.
        auto two = RunUnit({2, c.sub, {item}, "", 2, ca, 1});
        EXPECT_EQ(two->Params().count("u0"), c.several ? 1u : 0u) << c.sub;
        ASSERT_EQ(two->requests.size(), 1u);
        EXPECT_EQ(two->requests[0]->IsTradeRequest(), c.cert ? 1 : 0) << c.sub;
        EXPECT_EQ(two->requests[0]->IsQueryAllKind(), c.sub == 57 ? 1 : 0) << c.sub;
    }
    RAZRequestList list;
    ASSERT_TRUE(CreateTSRequests(1, 2, 54, list));
    EXPECT_EQ(list[0]->GetApiName(), "eSAOrderSet");
    EXPECT_EQ(list[0]->GetPageName(), "eSAOrderSet.aspx");
}

// The first row has each of its times set and the second has none. An absent CanCancel and an 'N'
// both give "0" in field 19.
TEST(StockUnitSA, QueryFlagsAndActionCodes) {
    std::string answer = Rows(
        "<Row SAOID='1' CanCancel='N' CreateTime='20240105 093000' UpdateTime='20240105 093500' "
        "ExecTime='20240105 093001' TTime='t' TQty='q' TSec='s'><Detail><Subrow /><Subrow Action='0' "
        "UpdateTime='20240105 093200' /><Subrow Action='25' /></Detail></Row><Row SAOID='2' />");
    auto q = RunUnit({2, 57, {}, answer});
    ASSERT_EQ(q->view.records.size(), 2u);
    const Record& r = q->view.records[0];
    EXPECT_EQ(r[19], "0");
    EXPECT_EQ(q->view.records[1][19], "0");
    EXPECT_EQ(r[23], "20240105");
    EXPECT_EQ(r[24], "093500");
    EXPECT_EQ(r[5], "20240105");
    EXPECT_EQ(r[6], "093001");
    EXPECT_EQ(r[9], "");
    ASSERT_EQ(r.details.size(), 3u);
    // A missing Action becomes "99", but "0" is a code of its own and is passed on, so an absent
    // text must not be read as the number 0.
    EXPECT_EQ(r.details[0][0], "99");
    EXPECT_EQ(r.details[1][0], "0");
    EXPECT_EQ(r.details[1][3], "20240105");
    EXPECT_EQ(r.details[1][4], "093200");
    EXPECT_EQ(r.details[2][0], "99");
    auto& sa = q->Rec<TSCondOrderRecord>(0);
    // Each time is split into a date and a clock text: UpdateTime into 35 and 36, ExecTime into 52
    // and 53.
    EXPECT_EQ(sa.Member(35), "20240105");
    EXPECT_EQ(sa.Member(36), "093500");
    EXPECT_EQ(sa.Member(52), "20240105");
    EXPECT_EQ(sa.Member(53), "093001");
    EXPECT_EQ(sa.Member(42), "t");
    EXPECT_EQ(sa.Member(46), "q");
    EXPECT_EQ(sa.Member(47), "s");
    EXPECT_EQ(sa.GetDate(), 20240105);
    EXPECT_EQ(sa.GetTime(), 93000);
    EXPECT_EQ(q->Rec<TSCondOrderRecord>(1).Details(), nullptr);
    auto his = RunUnit({2, 59, {}, answer});
    // The history has the same update time in fields 20 and 21 instead of 23 and 24.
    EXPECT_EQ(his->view.records[0][20], "20240105");
    EXPECT_EQ(his->view.records[0][21], "093500");
    EXPECT_EQ(his->view.records[0].details[2][0], "99");
    EXPECT_EQ(his->Count(), 0u);
}

// These lists are not sorted: StockID "2" stays before "1", unlike the holdings query, which would
// swap them.
TEST(StockUnitPages, PositionListsAndQuotasKeepTheServersOrder) {
    auto lower = RunUnit({2, 38, {}, Rows("<Row StockID='2' Ratio='r' /><Row StockID='1' Retio='t' refPrice='p' />")});
    EXPECT_EQ(Column(*lower, 2), (std::vector<std::string>{"2", "1"}));
    // Attribute names are matched as spelled. This page reads "Retio" into field 13, so a "Ratio"
    // leaves the field empty, while sub-command 43 below does read "Ratio".
    EXPECT_EQ(Column(*lower, 13), (std::vector<std::string>{"", "t"}));
    EXPECT_EQ(lower->view.records[1][14], "p");
    // The row has two attributes and still gives 28 fields, because absent ones are written empty.
    EXPECT_EQ(lower->view.records[0].order.size(), 28u);
    EXPECT_EQ(lower->Count(), 0u);
    auto capital = RunUnit({2, 43, {}, Rows("<Row StockID='2' Ratio='r' DBQty='q' /><Row StockID='1' />")});
    EXPECT_EQ(Column(*capital, 3), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(capital->view.records[0][7], "r");
    EXPECT_EQ(capital->view.records[0][14], "q");
    EXPECT_EQ(capital->view.records[0].order.size(), 15u);
    auto rt = RunUnit({2, 52, {}, Rows("<Row StockID='2' Reason='why' Marge2='m' /><Row StockID='1' />")});
    EXPECT_EQ(Column(*rt, 0), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(rt->view.records[0][15], "why");
    EXPECT_EQ(rt->view.records[0][7], "m");
    EXPECT_EQ(rt->view.records[0].order.size(), 16u);
    for (int sub : {38, 43, 52, 7}) {
        // An empty Data element is a valid answer with no rows, for the holdings pages and for 7,
        // which runs two requests.
        auto none = RunUnit({2, sub, {}, "<Result><Data /></Result>"});
        EXPECT_EQ(none->parsed, 1) << sub;
        EXPECT_TRUE(none->view.records.empty()) << sub;
    }
    RAZRequestList seven;
    ASSERT_TRUE(CreateTSRequests(1, 2, 7, seven));
    // One sub-command can create several requests; they run in this order, and the credit page
    // comes first.
    ASSERT_EQ(seven.size(), 2u);
    EXPECT_EQ(seven[0]->GetPageName(), "eCredit.aspx");
    EXPECT_EQ(seven[1]->GetPageName(), "ePositionlist.aspx");
    // Full holdings rows: the table's fields, then the group totals in the order written.
    auto held = RunUnit({2, 6, {}, Rows("<Row StockID='1' />")});
    // Fields 2 to 7, 9 and 15 are worked out from the others and are written after the copied
    // ones, so they are missing from the first part: 12 + 18 + 8 = 38 fields.
    std::vector<int> order = {0, 1, 8, 10, 11, 12, 13, 14, 16, 17, 18, 19};
    for (int f = 20; f <= 37; ++f)
        order.push_back(f);
    for (int f : {2, 3, 4, 5, 6, 7, 9, 15})
        order.push_back(f);
    EXPECT_EQ(held->view.records[0].order, order);
    auto quota = RunUnit({2, 20, {}, "<Result />"});
    EXPECT_EQ(quota->parsed, 0);
    // This page needs its Data element, so an answer without one fails with 8200.
    EXPECT_EQ(quota->result.GetCode(), 8200);
}

// Goes through the pages that copy the answer with few rules of their own, and the tables with a
// rule or two.
TEST(StockUnitPages, PassThroughAndTables) {
    // Credit: a summary only for exactly one row.
    auto credit = RunUnit({2, 20 - 13, {}, Rows("<Row Info2='x' />")});
    // Both requests of sub-command 7 parse the one row into the same result; the credit page makes
    // the summary of it.
    ASSERT_TRUE(credit->view.hasSummary);
    EXPECT_EQ(credit->view.summary.order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(credit->view.summary[2], "x");
    auto twoRows = RunUnit({2, 37, {}, Rows("<Row /><Row />")});
    EXPECT_FALSE(twoRows->view.hasSummary);
    EXPECT_EQ(twoRows->view.records.size(), 2u);  // the position list read the same rows
    // Info pass-through: the Data element whole, or the format error.
    auto list = RunUnit({2, 25, {}, "<Result><Data><Row A='1'/><Row B='&amp;'/></Data></Result>"});
    EXPECT_EQ(list->parsed, 1);
    // The copy is written anew, so single quotes come out as double ones, but the escaped '&'
    // stays escaped.
    EXPECT_NE(list->view.info.find("<Row B=\"&amp;\""), std::string::npos);
    auto missing = RunUnit({2, 21, {}, "<Result />"});
    EXPECT_EQ(missing->parsed, 0);
    EXPECT_EQ(missing->result.GetCode(), 8200);
    EXPECT_EQ(missing->view.desc, "(E004)處理錯誤：非預期的資料格式。");
    // Whole text in one character-data section, "]]>" included.
    auto apply = RunUnit({3, 3, {{"6901"}}, "<Result>a ]]&gt; b &lt;x&gt;</Result>"});
    // The view gives back the plain characters. The sequence in the middle would end a
    // character-data section, so it cannot be written there unchanged.
    EXPECT_EQ(apply->parsed, 1);
    EXPECT_EQ(apply->view.infoData, "a ]]> b <x>");
    // Settlement sums and side codes.
    auto trans = RunUnit({2, 5, {}, Rows("<Row F7='10' F9='20' F1='f1' BS='S' />")});
    // F7 and F9 are added, 10 + 20, with the absent F11 counting as 0.
    EXPECT_EQ(trans->view.records[0][14], "30");
    EXPECT_EQ(trans->view.records[0][1], "");
    EXPECT_EQ(trans->view.records[0][10], "f1");
    EXPECT_EQ(trans->view.records[0][4], "2");
    auto rt = RunUnit({2, 40, {}, Rows("<Row BS='MB' />")});
    // Field 6, the side code, is worked out and written after the copied fields; "MB" gives "3".
    EXPECT_EQ(rt->view.records[0].order.back(), 6);
    EXPECT_EQ(rt->view.records[0][6], "3");
    auto money = RunUnit({2, 36, {}, Rows("<Row SNet='1' />")});
    EXPECT_EQ(money->view.records[0].order.size(), 13u);
    EXPECT_EQ(money->view.records[0][0], "");
    auto bank = RunUnit({2, 19, {}, Rows("<Row CreateTime='20240105 143000' /><Row CreateTime='2024-01-05 14:30:00' />")});
    EXPECT_EQ(bank->view.records[0][2], "20240105");
    EXPECT_EQ(bank->view.records[0][3], "143000");
    // A time that does not split leaves this field present and empty, unlike the order query,
    // which leaves such fields out.
    EXPECT_TRUE(bank->view.records[1].Has(2));
    EXPECT_EQ(bank->view.records[1][2], "");
    auto gains = RunUnit({2, 24, {}, Rows("<Row Custname='x' BS='S' />")});
    EXPECT_EQ(gains->view.records[0][11], "");
    EXPECT_EQ(gains->view.records[0][5], "2");
    // The calendar splits its times; a text without its separator drops the row.
    auto cal = RunUnit({2, 61, {}, Rows("<Row TradeTime='09-00-13-30' /><Row HaltTime='1200' /><Row HaltTime='1200-1230' />")});
    // Three rows go in and two come out, since "1200" has no '-'. The split is at the first '-',
    // so "09-00-13-30" gives "09" and "00-13-30". A time that is absent altogether gives an empty
    // field and does not drop the row.
    ASSERT_EQ(cal->view.records.size(), 2u);
    EXPECT_EQ(cal->view.records[0][1], "09");
    EXPECT_EQ(cal->view.records[0][2], "00-13-30");
    EXPECT_EQ(cal->view.records[1][3], "1200");
    EXPECT_EQ(cal->view.records[1][1], "");
    // Underwriting tables.
    auto query = RunUnit({3, 1, {}, Rows("<Row Date7='7' Broker='b' CancelQty='c' />")});
    EXPECT_EQ(query->view.records[0][21], "7");
    EXPECT_EQ(query->view.records[0][23], "c");
    auto listed = RunUnit({3, 4, {}, Rows("<Row StockID='s' Price='p' />")});
    EXPECT_EQ(listed->view.records[0][3], "p");
    EXPECT_EQ(listed->view.records[0].order.size(), 16u);
}

// Sums and differences of the server's numbers hold at the ends of the range.
TEST(StockUnitPages, ComputedQuantitiesHoldAtTheEndsOfTheRange) {
    // The ends of the signed 64-bit range, as the texts the server would send.
    const std::string max = "9223372036854775807", min = "-9223372036854775808";
    struct Case {
        std::string f7, f9, f11, sum;
    };
    // F7, F9 and F11 are added one after the other, and a step that passes an end stays there. The
    // minimum plus 1 still fits, but the -2 after it goes below the minimum again, so the sum ends
    // at the minimum.
    for (const Case& k : {Case{"10", "20", "", "30"}, Case{max, "1", "", max}, Case{max, max, "1", max},
                          Case{min, "-5", "", min}, Case{min, "1", "-2", min}}) {
        auto trans = RunUnit({2, 5, {}, Rows("<Row F7='" + k.f7 + "' F9='" + k.f9 + "' F11='" + k.f11 + "' />")});
        ASSERT_EQ(trans->parsed, 1);
        EXPECT_EQ(trans->view.records[0][14], k.sum) << k.f7 << " " << k.f9 << " " << k.f11;
    }
    auto u = RunUnit({2, 22, {}, "<Result><Data Type='0'><Row OrderNo='o' Qoriginal='" + max +
                                     "' Qnext='-1' State='20' Qcurrent='" + min + "' Qmatched='1' /></Data></Result>"});
    ASSERT_EQ(u->Count(), 1u);
    // State 20 takes Qoriginal - Qnext; subtracting -1 from the maximum would pass the upper end.
    EXPECT_EQ(u->block.records[0]->Member(TSOrderRecord::Qcancel), max.c_str());
    // Qcurrent - Qmatched is the minimum minus 1, which stays at the minimum.
    EXPECT_EQ(u->block.records[0]->Member(TSOrderRecord::Qremain), min.c_str());
}

// The two requests use the certificate texts differently: 8 sends them as ordinary "p" parameters,
// while 9 adds a certificate block of its own.
TEST(StockUnitPages, CertificateChecks) {
    RAZTextList ca = {"c0", "c1", "c2", "c3", "c4", "c5", "c6"};
    auto sign = RunUnit({1, 8, {{"i"}}, "<Result><Data Code='0'/></Result>", 1, ca});
    auto p = sign->Params();
    // The size shows that nothing else goes out, neither account nor password nor certificate
    // block.
    EXPECT_EQ(p.size(), 4u);
    EXPECT_EQ(p["p0"], "c3");
    EXPECT_EQ(p["p3"], "c5");
    EXPECT_NE(sign->view.info.find("Code=\"0\""), std::string::npos);
    auto signMissing = RunUnit({1, 8, {}, "<Result />"});
    // Without a Data element there is nothing to pass on, and the parse fails.
    EXPECT_EQ(signMissing->parsed, 0);
    RAZTextList noCert = {"", "c1", "c2", "c3", "c4", "c5", "c6"};
    auto status = RunUnit({1, 9, {}, "<Result><Data><CA Type='1' N='a'/><CA N='b'/><CA Type='2' N='c'/></Data></Result>",
                           1, noCert});
    // The first certificate text is empty, so the block is left out though the others are set.
    EXPECT_EQ(status->Params().count("ca0"), 0u);
    EXPECT_NE(status->view.info.find("N=\"a\""), std::string::npos);
    // A CA element without a Type is dropped, and the others keep their order in the output.
    EXPECT_EQ(status->view.info.find("N=\"b\""), std::string::npos);
    EXPECT_LT(status->view.info.find("N=\"a\""), status->view.info.find("N=\"c\""));
    auto allSkipped = RunUnit({1, 9, {}, "<Result><Data><CA Type=''/></Data></Result>"});
    // An empty Type drops the element too. Dropping the last one is still a success with an empty
    // Data, whereas an answer with no CA element at all fails just below.
    EXPECT_EQ(allSkipped->parsed, 1);
    EXPECT_EQ(allSkipped->view.info, "<Info><Data/></Info>");
    auto none = RunUnit({1, 9, {}, "<Result><Data/></Result>"});
    EXPECT_EQ(none->parsed, 0);
    auto withCert = RunUnit({1, 9, {}, "", 1, ca});
    EXPECT_EQ(withCert->Params()["ca0"], "c3");
    // The block is shorter here than for the order requests: "ca0" is sent, "ca4" is not.
    EXPECT_EQ(withCert->Params().count("ca4"), 0u);
}

} // namespace
} // namespace twtest

// Integers of answer texts: the digits' value, whatever the way it is read.
TEST(StockTextInt, LeadingIntegerOfAText) {
    // Null, an empty text and a text without leading digits give 0; otherwise leading spaces and
    // one sign are accepted, and reading stops at the first other character. The cases sit on both
    // sides of the limit, where 9223372036854775808 is one too many. The smallest value is written
    // as a subtraction because its digits without the sign do not fit a long long.
    const struct {
        const char* text;
        long long value;
    } cases[] = {
        {nullptr, 0},
        {"", 0},
        {"abc", 0},
        {"0", 0},
        {"2300", 2300},
        {"12abc", 12},
        {"007", 7},
        {"  42", 42},
        {"-5", -5},
        {"+7", 7},
        {"999999999999999999", 999999999999999999LL},     // 18 digits
        {"1234567890123456789", 1234567890123456789LL},   // 19 digits that fit
        {"9223372036854775808", 9223372036854775807LL},   // one past the largest: saturates
        {"99999999999999999999x", 9223372036854775807LL},
        {"-99999999999999999999", -9223372036854775807LL - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(TSTextInt(c.text), c.value);
    }
}
