// The option series model: descriptions, groups, order, rows.
#include "panes/option/optionseries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins the fields into the semicolon text that ParseContract reads. V5 and V6 are added
// separately, so a caller that leaves them out gets a monthly contract, which the model files
// under week code "W6".
CString Desc(int year, const char* month, const char* strike, char right, const char* v5 = nullptr,
             const char* v6 = nullptr) {
    CString s;
    s.Format("V1=%d;V2=%s;V3=%s;V4=%c", year, month, strike, right);
    if (v5) s += CString(";V5=") + v5;
    if (v6) s += CString(";V6=") + v6;
    return s;
}

// Walks the months in the order the model keeps them, so comparing the result with a fixed list
// checks the sorting as well as the texts.
std::vector<std::string> Labels(const COptionSeries& s) {
    std::vector<std::string> out;
    for (const auto& m : s.Months()) out.push_back(m->Label().GetString());
    return out;
}

// Placeholders are read like real contracts, so the strike a placeholder carries shows up in the
// list too.
std::vector<std::string> Strikes(const std::vector<COptContract*>& list) {
    std::vector<std::string> out;
    for (const COptContract* c : list) out.push_back(c->key.szStrike);
    return out;
}

} // namespace

TEST(OptionSeries, DescriptionsGiveWeekCodesAndLabels) {
    // The week column matters only where ok is true; for a refused text the key is not looked at.
    const struct { const char* text; bool ok; const char* week; } cases[] = {
        {"V1=2024;V2=05;V3=18000;V4=C;V5=W;V6=2", true, "W2"},
        {"V1=2024;V2=05;V3=18000;V4=p", true, "W6"},          // no week code: the monthly series
        {"V1=2024;V2=05;V3=18000;V4=C;V5=W", true, "W6"},     // half a week code counts as none
        {"V2=05;V3=18000;V4=C", false, ""},                   // no year
        {"V1=2024;V2=05;V4=C", false, ""},                    // no strike
        {"V1=2024;V2=05;V3=18000", false, ""},                // no right
    };
    for (const auto& c : cases) {
        COptContractKey key;
        EXPECT_EQ(COptionSeries::ParseContract(c.text, key), c.ok ? TRUE : FALSE) << c.text;
        if (c.ok) {
            EXPECT_STREQ(key.szWeek, c.week) << c.text;
        }
    }
    // The two accepted contracts share month, strike and right and differ only in the week code,
    // yet each opens a month of its own. The refused third one leaves no trace in the labels.
    COptionSeries s;
    EXPECT_TRUE(s.AddContract(0, "A.TF", Desc(2024, "05", "18000", 'C', "W", "2")));
    EXPECT_TRUE(s.AddContract(1, "B.TF", Desc(2024, "05", "18000", 'C')));
    EXPECT_FALSE(s.AddContract(2, "C.TF", "V1=2024;V2=05;V3=18000"));
    // Within a month the weekly series come before the monthly one ("W6").
    EXPECT_EQ(Labels(s), (std::vector<std::string>{"2024/05W2", "2024/05"}));
}

// The result is an index into the month list. The weekly series at 0 is passed over for 2024/06 at
// 1; when the list holds weekly series only, the answer falls back to 0.
TEST(OptionSeries, DefaultMonthSkipsLeadingWeeklySeries) {
    COptionSeries s;
    s.AddContract(0, "A", Desc(2024, "05", "100", 'C', "W", "1"));
    s.AddContract(1, "B", Desc(2024, "06", "100", 'C'));
    s.AddContract(2, "C", Desc(2024, "07", "100", 'C'));
    ASSERT_EQ(Labels(s), (std::vector<std::string>{"2024/05W1", "2024/06", "2024/07"}));
    EXPECT_EQ(s.FindStandardMonth(0), 1);

    COptionSeries weekly;
    weekly.AddContract(0, "A", Desc(2024, "05", "100", 'C', "W", "1"));
    weekly.AddContract(1, "B", Desc(2024, "05", "100", 'C', "W", "2"));
    EXPECT_EQ(weekly.FindStandardMonth(0), 0);
}

// Strikes are texts but must sort as numbers. A plain text comparison would put "10" before "2.5",
// and dropping the points without padding would set 725 against 10. Brought to two decimals, the
// three are 250, 725 and 1000, and "2.50" equals "2.5".
TEST(OptionSeries, StrikesCompareAtTheLargerDecimalCount) {
    EXPECT_LT(COptionSeries::CompareStrike("2.5", "7.25"), 0);
    EXPECT_LT(COptionSeries::CompareStrike("7.25", "10"), 0);
    EXPECT_GT(COptionSeries::CompareStrike("10", "2.5"), 0);
    EXPECT_EQ(COptionSeries::CompareStrike("2.50", "2.5"), 0);

    COptionSeries s;
    s.AddContract(0, "A", Desc(2024, "05", "10", 'C'));
    s.AddContract(1, "B", Desc(2024, "05", "2.5", 'C'));
    s.AddContract(2, "C", Desc(2024, "05", "7.25", 'C'));
    // The strike groups are already in rising order here, before any SortMonth call, although the
    // contracts came in as 10, 2.5, 7.25.
    std::vector<std::string> groups;
    for (const auto& g : s.Strikes()) groups.push_back(g->szStrike);
    EXPECT_EQ(groups, (std::vector<std::string>{"2.5", "7.25", "10"}));
    COptionMonth& m = *s.MonthAt(0);
    // The flag gives the direction: true for rising strikes, false for falling. Sorting the same
    // month again reorders its lists in place, so m stays usable across both calls.
    s.SortMonth(m, true);
    EXPECT_EQ(Strikes(m.arrCalls), (std::vector<std::string>{"2.5", "7.25", "10"}));
    s.SortMonth(m, false);
    EXPECT_EQ(Strikes(m.arrCalls), (std::vector<std::string>{"10", "7.25", "2.5"}));
}

TEST(OptionSeries, SidesLineUpWithPlaceholdersThatAreNoContracts) {
    COptionSeries s;
    s.AddContract(0, "C100", Desc(2024, "05", "100", 'C'));
    s.AddContract(1, "C200", Desc(2024, "05", "200", 'C'));
    s.AddContract(2, "P200", Desc(2024, "05", "200", 'P'));
    s.AddContract(3, "P300", Desc(2024, "05", "300", 'P'));
    COptionMonth& m = *s.MonthAt(0);
    // SortMonth is also what fills the gaps: two calls and two puts over the strikes 100, 200 and
    // 300 become three rows on each side.
    s.SortMonth(m, true);
    // Both sizes are asserted, not just expected, because the checks below index rows 0 to 2
    // directly.
    ASSERT_EQ(m.arrCalls.size(), 3u);
    ASSERT_EQ(m.arrPuts.size(), 3u);
    // This holds only because a placeholder takes the strike of the row it fills.
    EXPECT_EQ(Strikes(m.arrCalls), Strikes(m.arrPuts));
    // Row 0: a call without a put; row 2: a put without a call.
    EXPECT_EQ(m.arrCalls[0]->nIndex, 0);
    EXPECT_TRUE(m.arrPuts[0]->IsPlaceholder());
    // An index of -1 keeps a placeholder from being taken for the contract that was added with
    // index 0.
    EXPECT_EQ(m.arrPuts[0]->nIndex, -1);
    EXPECT_TRUE(m.arrCalls[2]->IsPlaceholder());
    EXPECT_EQ(m.arrCalls[2]->nIndex, -1);
    EXPECT_EQ(m.arrPuts[2]->nIndex, 2);
    // Row 1 has a real contract on both sides, so the put with strike 200 stands opposite the call
    // with strike 200.
    EXPECT_STREQ(m.arrPuts[1]->szSymbolID, "P200");
}

TEST(OptionSeries, AtTheMoneyRowIsTheNearestStrikeLowerRowOnATie) {
    COptionSeries s;
    // Rows 0 to 4 get the strikes 100 to 500. The index handed to AddContract is the strike itself
    // here, so contract indexes need not run on from 0.
    for (int k = 100; k <= 500; k += 100) {
        CString strike;
        strike.Format("%d", k);
        s.AddContract(k, "C" + strike, Desc(2024, "05", strike, 'C'));
    }
    COptionMonth& m = *s.MonthAt(0);
    s.SortMonth(m, true);
    // GetATMRow works on a row set, not on a month, so both sorted sides are copied over; the put
    // side consists of placeholders.
    COptionRowSet rows;
    rows.arrCalls = m.arrCalls;
    rows.arrPuts = m.arrPuts;
    // 350 is 50 away from both 300 and 400 and stays on row 2; 351 is 51 from 300 but 49 from 400
    // and moves to row 3. References outside the strikes end on the first or last row.
    const struct { double ref; int row; } cases[] = {{310, 2}, {350, 2}, {351, 3}, {0, 0}, {9999, 4}};
    for (const auto& c : cases) EXPECT_EQ(COptionSeries::GetATMRow(rows, c.ref), c.row) << c.ref;
    // With no rows there is nothing to be nearest to, and the answer is -1, which a caller must
    // check before indexing.
    EXPECT_EQ(COptionSeries::GetATMRow(COptionRowSet(), 300), -1);
}

TEST(OptionSeries, CentringAndRotationTops) {
    // The arguments are the row, the rows on a page and the row count. Row 50 gets half a page
    // above it: 50 - 10 = 40. Row 100 would give 90 but is held at 101 - 20 = 81, and row 3 would
    // give -7 but is held at 0.
    EXPECT_EQ(COptionSeries::CentredTop(50, 20, 101), 40);
    EXPECT_EQ(COptionSeries::CentredTop(100, 20, 101), 81);
    EXPECT_EQ(COptionSeries::CentredTop(3, 20, 101), 0);
    // 25 rows, 10 a page: 0, 10, 15, 0.
    std::vector<int> tops{0};
    // From 10 the next full step would be 20 and leave half the page empty, so it stops at 25 - 10
    // = 15. From that last top the rotation starts over at 0.
    for (int i = 0; i < 3; ++i) tops.push_back(COptionSeries::NextRotationTop(tops.back(), 10, 25));
    EXPECT_EQ(tops, (std::vector<int>{0, 10, 15, 0}));
    // All rows fit: the top stays.
    EXPECT_EQ(COptionSeries::NextRotationTop(0, 10, 10), 0);
}

TEST(OptionSeries, SortCycleOfAHeader) {
    // none -> descending -> ascending -> none; another column or side starts at descending
    int state = 0, column = -1, side = 1;
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        // The first three arguments are the present sort, the last two the header that was
        // clicked. The first click meets column -1, so it counts as a new column and gives 2,
        // descending; the next two meet the same column and side and give 1 and 0.
        state = NextSortState(state, column, side, 48, 1);
        column = 48;
        side = 1;
        seen.push_back(state);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));
    // State 1 would go to 0 on the same header; a different side, and below it a different column,
    // restarts at 2 instead.
    EXPECT_EQ(NextSortState(1, 48, 1, 48, 0), 2);
    EXPECT_EQ(NextSortState(1, 48, 1, 49, 1), 2);
}

TEST(OptionSeries, ArbitrageValues) {
    // 1000 = strike + call ask - put bid
    EXPECT_DOUBLE_EQ(SyntheticFuturesPrice("120.5", "95", 18000, false), 18025.5);
    // With the flag set there is no value, even though both prices are present.
    EXPECT_EQ(SyntheticFuturesPrice("120.5", "95", 18000, true), kNoOptionValue);
    // A price counts as missing both as "--" and as an empty text; either one yields the marker
    // value instead of a sum with 0 in it.
    EXPECT_EQ(SyntheticFuturesPrice("--", "95", 18000, false), kNoOptionValue);
    EXPECT_EQ(SyntheticFuturesPrice("120", "", 18000, false), kNoOptionValue);
    // The two values have opposite signs: conversion is the futures price less the synthetic one,
    // 18030 - 18025.5 = 4.5, and reversal is the synthetic less the futures, 18020 - 18030 = -10.
    EXPECT_DOUBLE_EQ(ConversionValue(18025.5, "18030"), 4.5);
    EXPECT_EQ(ConversionValue(18025.5, "--"), kNoOptionValue);
    EXPECT_DOUBLE_EQ(ReversalValue(18020, "18030"), -10);
    // The marker must pass through unchanged; used as a number in the subtraction it would give a
    // price that looks real.
    EXPECT_EQ(ReversalValue(kNoOptionValue, "18030"), kNoOptionValue);
}
