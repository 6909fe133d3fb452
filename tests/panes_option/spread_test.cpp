// The option spread list: rows, values, colours, marks and the gap box.
#include "panes/option/optionspread.h"
#include "panes/option/optionspreadgrid.h"
#include "panes/option/optionseries.h"

#include <cstring>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace optionspread;

namespace {

// Strikes start at 100 and rise by 5, and the id repeats the strike, so an expected id tells its
// position: TXO110 is series 2.
std::vector<COptionSpreadSeries> Series(int n) {
    std::vector<COptionSpreadSeries> s;
    for (int i = 0; i < n; ++i) {
        CString id, strike;
        id.Format("TXO%d", 100 + 5 * i);
        strike.Format("%d", 100 + 5 * i);
        s.push_back({id, strike});
    }
    return s;
}

// A "--" price sets only the text and leaves the number at the leg's default, which is how a
// missing quote is told from a price. The two volumes differ so that a cell shows which side it
// was taken from.
COptionSpreadLeg Leg(const char* bid, const char* ask) {
    COptionSpreadLeg leg;
    leg.bidText = bid;
    leg.askText = ask;
    if (std::string(bid) != "--") leg.bid = std::atof(bid);
    if (std::string(ask) != "--") leg.ask = std::atof(ask);
    leg.bidVolText = "7";
    leg.askVolText = "9";
    // The reference price that LegPriceColor compares with in the normal layout.
    leg.base = 1.0;
    return leg;
}

// Makes a row without BuildRows: texts 0 and 1 are the leg ids, 2 and 3 the strikes. The cells
// must be sized here, before ComputeRow fills them.
COptionSpreadRow Row(const char* x1, const char* x2) {
    COptionSpreadRow row;
    row.texts = {"A", "B", x1, x2};
    row.cells.resize(COptionSpreadRow::kCells);
    return row;
}

}  // namespace

TEST(OptionSpread, RowsPairSeriesAGapApart) {
    // Series i pairs with series i + 2, so five series give 5 - 2 = 3 rows. The last one joins
    // strikes 110 and 120.
    const auto rows = BuildRows(Series(5), 2);
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[static_cast<size_t>(i)].seriesIndex, i);
        EXPECT_EQ(rows[static_cast<size_t>(i)].cells.size(), 12u);
    }
    EXPECT_STREQ(rows[2].texts[0].GetString(), "TXO110");
    EXPECT_STREQ(rows[2].texts[3].GetString(), "120");
    // The bounds are row numbers and both are included. Negative bounds of -3 and -1 give all
    // three rows, and an id that serves in two rows, such as TXO110, is listed twice.
    EXPECT_STREQ(PairList(rows, 1, 1).GetString(), "TXO105,TXO115");
    EXPECT_STREQ(PairList(rows, -3, -1).GetString(), "TXO100,TXO110,TXO105,TXO115,TXO110,TXO120");

    auto gappy = Series(5);
    // With gap 1 the pairs (0,1) and (1,2) are built, then (2,3) meets the empty series and
    // building ends. The pair after the hole is not tried either.
    gappy[3].id.Empty();
    EXPECT_EQ(BuildRows(gappy, 1).size(), 2u);   // stops before the empty series
    // A gap of 0 would pair a series with itself, and two series at gap 2 have no partner; both
    // give an empty list.
    EXPECT_TRUE(BuildRows(Series(5), 0).empty());
    EXPECT_TRUE(BuildRows(Series(2), 2).empty());
}

TEST(OptionSpread, BullCallValuesAndColours) {
    COptionSpreadRow row = Row("100", "105");
    // Type 1 buys leg 1 at its ask and sells leg 2 at its bid: 1.2 - 1.5 = -0.30. Adding the
    // strike distance of 5 gives 4.70, the ratio 4.70 / 0.30 gives 15.67, and strike 1 plus the
    // 0.30 paid gives 100.30.
    ComputeRow(row, Leg("1.4", "1.5"), Leg("1.2", "1.3"), 1, false, 0, {});
    EXPECT_STREQ(row.cells[0].text.GetString(), "-0.30");
    EXPECT_EQ(row.cells[0].textColor, 29);
    EXPECT_STREQ(row.cells[1].text.GetString(), "4.70");
    EXPECT_EQ(row.cells[1].textColor, 21);
    EXPECT_STREQ(row.cells[2].text.GetString(), "15.67");
    EXPECT_STREQ(row.cells[3].text.GetString(), "100.30");
    EXPECT_STREQ(row.cells[6].text.GetString(), "1.5");    // leg 1 ask
    // The volume follows the price beside it: 9 is leg 1's ask volume, and the 7 in cell 11 is leg
    // 2's bid volume.
    EXPECT_STREQ(row.cells[7].text.GetString(), "9");
    EXPECT_STREQ(row.cells[8].text.GetString(), "100");
    EXPECT_STREQ(row.cells[9].text.GetString(), "105");
    EXPECT_STREQ(row.cells[10].text.GetString(), "1.2");   // leg 2 bid
    EXPECT_STREQ(row.cells[11].text.GetString(), "7");
}

TEST(OptionSpread, TypesTwoToFourAndMissingPrices) {
    // Each field is named after the cell it is compared with. Cells 6 and 10 tell which leg
    // supplies the ask and which the bid.
    struct Case { int type; const char* c0; const char* c1; const char* c3; const char* c6; const char* c10; };
    // b1 1.4 a1 1.5, b2 1.2 a2 1.3, X1 100 X2 105
    const Case cases[] = {
        {2, "-4.90", "0.10", "100.10", "1.3", "1.4"},
        {3, "-5.30", "-0.30", "105.30", "1.5", "1.2"},
        {4, "0.10", "5.10", "105.10", "1.3", "1.4"},
    };
    for (const Case& c : cases) {
        COptionSpreadRow row = Row("100", "105");
        // Types 1 and 3 take leg 1's ask and leg 2's bid, a net of -0.30; types 2 and 4 take leg
        // 2's ask and leg 1's bid, 1.4 - 1.3 = 0.10. Types 2 and 3 take the strike distance off in
        // cell 0, so type 2 shows 0.10 - 5 = -4.90. Cell 3 starts from strike 1 for types 1 and 2
        // and from strike 2 for types 3 and 4.
        ComputeRow(row, Leg("1.4", "1.5"), Leg("1.2", "1.3"), c.type, false, 0, {});
        EXPECT_STREQ(row.cells[0].text.GetString(), c.c0) << c.type;
        EXPECT_STREQ(row.cells[1].text.GetString(), c.c1) << c.type;
        EXPECT_STREQ(row.cells[3].text.GetString(), c.c3) << c.type;
        EXPECT_STREQ(row.cells[6].text.GetString(), c.c6) << c.type;
        EXPECT_STREQ(row.cells[10].text.GetString(), c.c10) << c.type;
    }
    // A missing strike leaves cell 1 "--"; cell 2 then reads it as 0.
    COptionSpreadRow row = Row("", "105");
    // The price -0.30 is still known here, so the ratio is 0 / 0.30 = 0.00. In the next case the
    // price itself is missing and the ratio becomes "--".
    ComputeRow(row, Leg("1.4", "1.5"), Leg("1.2", "1.3"), 1, false, 0, {});
    EXPECT_STREQ(row.cells[1].text.GetString(), "--");
    EXPECT_STREQ(row.cells[2].text.GetString(), "0.00");
    EXPECT_STREQ(row.cells[8].text.GetString(), "--");
    // A missing price gives "--" and keeps colour 21.
    row = Row("100", "105");
    ComputeRow(row, Leg("1.4", "--"), Leg("1.2", "1.3"), 1, false, 0, {});
    EXPECT_STREQ(row.cells[0].text.GetString(), "--");
    EXPECT_EQ(row.cells[0].textColor, 21);
    EXPECT_STREQ(row.cells[2].text.GetString(), "--");
    EXPECT_STREQ(row.cells[6].text.GetString(), "--");
}

TEST(OptionSpread, LegPriceColourAndLimitBackground) {
    COptionSpreadLeg leg = Leg("1.2", "1.5");
    leg.up = 1.5;
    leg.down = 0.1;
    COptionSpreadColours c;
    // The limits are tested before the reference price. The flag swaps the limit colours: the
    // upper limit takes 347 without it, and with it 348, the entry the lower limit has when the
    // flag is off.
    EXPECT_EQ(LegPriceColor(&leg, 1.5, false, c), 347);
    EXPECT_EQ(LegPriceColor(&leg, 1.5, true, c), 348);
    EXPECT_EQ(LegPriceColor(&leg, 0.1, false, c), 348);
    EXPECT_EQ(LegPriceColor(&leg, 1.2, false, c), 28);    // above the reference
    EXPECT_EQ(LegPriceColor(&leg, 0.5, false, c), 29);
    // A price equal to the reference is neither up nor down and keeps 21, the same entry that a
    // null leg gets.
    EXPECT_EQ(LegPriceColor(&leg, 1.0, false, c), 21);
    EXPECT_EQ(LegPriceColor(nullptr, 1.0, false, c), 21);
    c.alternateLayout = true;
    leg.last = 1.2;
    EXPECT_EQ(LegPriceColor(&leg, 1.5, false, c), 347);
    EXPECT_EQ(LegPriceColor(&leg, 1.3, false, c), 28);    // compares the last price
    c.alternateLayout = false;

    COptionSpreadRow row = Row("100", "105");
    // Leg 1's ask of 1.5 sits at its upper limit and is the price cell 6 shows in type 1, so that
    // cell gets the limit background.
    ComputeRow(row, leg, Leg("1.2", "1.3"), 1, false, 0, c);
    EXPECT_EQ(row.cells[6].bkColor, 31);
    EXPECT_EQ(row.cells[6].bkKind, 2);
    c.swapAsk = true;
    ComputeRow(row, leg, Leg("1.2", "1.3"), 1, false, 0, c);
    EXPECT_EQ(row.cells[6].bkColor, 33);
    EXPECT_EQ(row.cells[10].bkColor, 20);
}

TEST(OptionSpread, ChangeMarksClearTwoSecondsLater) {
    COptionSpreadRow row = Row("100", "105");
    // The mark's time is the given second plus one, so a change at 59 is stored as 60.
    ComputeRow(row, Leg("1.4", "1.5"), Leg("1.2", "1.3"), 1, true, 59, {});
    EXPECT_TRUE(row.cells[0].changed);
    EXPECT_EQ(row.cells[0].changeTime, 60);
    // The same values keep their marks; a new value is marked anew.
    ComputeRow(row, Leg("1.4", "1.6"), Leg("1.2", "1.3"), 1, true, 60, {});
    // Cell 8 holds the strike, which did not change, so its time stays at 60. Cell 0 went from
    // -0.30 to -0.40 with the new ask and is stamped 61.
    EXPECT_EQ(row.cells[8].changeTime, 60);
    EXPECT_EQ(row.cells[0].changeTime, 61);
    std::vector<COptionSpreadRow> rows{row};
    // A mark goes once the given second is past its stored time: at 60 a stored 60 still stands,
    // at 61 it is cleared. Cell 0, stored as 61, outlives both calls. The returned list is empty
    // when nothing was cleared.
    EXPECT_TRUE(ClearHighlights(rows, 0, 60).empty());
    const auto cleared = ClearHighlights(rows, 0, 61);
    EXPECT_FALSE(cleared.empty());
    EXPECT_FALSE(rows[0].cells[8].changed);
    EXPECT_TRUE(rows[0].cells[0].changed);
    // Marks off clears them all.
    ComputeRow(rows[0], Leg("1.4", "1.6"), Leg("1.2", "1.3"), 1, false, 70, {});
    EXPECT_FALSE(rows[0].cells[0].changed);
    ResetRows(rows);
    EXPECT_STREQ(rows[0].texts[0].GetString(), "--");
    EXPECT_STREQ(rows[0].cells[5].text.GetString(), "--");
}

TEST(OptionSpread, ButtonsAndGapBox) {
    // Checks that the two conversions undo each other for all four types. A round trip alone would
    // also pass with two types exchanged, so a fixed pair is checked after the loop.
    for (int t = 1; t <= 4; ++t) {
        bool calls = false, first = false;
        ButtonsFromSpreadType(t, calls, first);
        EXPECT_EQ(SpreadTypeFromButtons(calls, first), t);
    }
    EXPECT_EQ(SpreadTypeFromButtons(false, true), 3);
    const auto items = GapItems();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_STREQ(items[4].GetString(), "5");
    // The selection is the gap less one. A text that is not among the items, or an empty one,
    // selects the first item, gap 1.
    EXPECT_EQ(GapSelection("3"), 2);
    EXPECT_EQ(GapSelection("9"), 0);
    EXPECT_EQ(GapSelection(""), 0);
}


namespace {

// Lays equal columns side by side, each with a header from 0 to band and a body of 100 pixels
// under it, so column i starts at i * width.
std::vector<CSpreadColumnBox> Columns(int n, int width, int band) {
    std::vector<CSpreadColumnBox> cols;
    for (int i = 0; i < n; ++i) {
        CSpreadColumnBox b;
        b.rect = CRect(i * width, band, (i + 1) * width, band + 100);
        b.header = CRect(i * width, 0, (i + 1) * width, band);
        cols.push_back(b);
    }
    return cols;
}

}  // namespace

TEST(OptionSpreadGrid, HeaderRowsAndBandHeight) {
    std::vector<CSpreadLayoutRecord> groups(1);
    groups[0].minHeight = 22;
    // At text height 14 the group's minimum rules: 2 rows of 22 make 44. At 18 a row needs 24,
    // more than the minimum, and the band becomes 48.
    EXPECT_EQ(spreadgrid::HeaderBandHeight(14, groups, 2), 44);
    EXPECT_EQ(spreadgrid::HeaderBandHeight(18, groups, 2), 48);

    auto cols = Columns(4, 60, 41);
    // Starts from a fresh record so that the minimum height of 22 does not carry over into the
    // layout.
    groups[0] = CSpreadLayoutRecord{};
    groups[0].columns = {0, 1};
    spreadgrid::LayoutHeaderGroups(cols, groups, 1000, 41, 2);
    EXPECT_EQ(groups[0].rect, CRect(0, 0, 120, 20));     // two rows of 20 pixels
    EXPECT_EQ(cols[0].header.top, 21);                   // titles take the lower row
    // Column 2 belongs to no group, so its title keeps the full height of the band.
    EXPECT_EQ(cols[2].header.top, 0);
}

TEST(OptionSpreadGrid, ChildGroupWidensItsColumns) {
    auto cols = Columns(5, 60, 41);
    std::vector<CSpreadLayoutRecord> groups(1);
    groups[0].kind = 2;
    // The two columns are 120 wide together and the group wants 160, so the missing 40 are split
    // evenly and each column grows from 60 to 80. What stands to the right must move along, or it
    // would overlap.
    groups[0].minWidth = 160;
    groups[0].headerRow = 0;
    groups[0].columns = {1, 2};
    spreadgrid::LayoutHeaderGroups(cols, groups, 1000, 41, 2);
    EXPECT_EQ(cols[1].rect.Width(), 80);
    EXPECT_EQ(cols[2].rect.left, 140);
    EXPECT_EQ(cols[2].rect.Width(), 80);
    EXPECT_EQ(cols[3].rect.left, 220);                   // moved right by 40
    EXPECT_EQ(groups[0].rect, CRect(60, 0, 220, 20));

    // Wide enough already: the group is centred in its span.
    cols = Columns(5, 100, 41);
    spreadgrid::LayoutHeaderGroups(cols, groups, 1000, 41, 2);
    // The columns span 100 to 300 and the group needs only 160 of those 200 pixels, which leaves
    // 20 free on either side. No column moves.
    EXPECT_EQ(groups[0].rect, CRect(120, 0, 280, 20));
    EXPECT_EQ(cols[3].rect.left, 300);

    // A group whose columns are all hidden gets no rectangle.
    cols = Columns(5, 60, 41);
    cols[1].shown = cols[2].shown = false;
    spreadgrid::LayoutHeaderGroups(cols, groups, 1000, 41, 2);
    EXPECT_TRUE(groups[0].rect.IsRectEmpty());
    // Hidden columns are not widened for the group, so column 3 stays at 3 * 60 = 180.
    EXPECT_EQ(cols[3].rect.left, 180);
}

TEST(OptionSpread, ChainSeriesKeepPlaceholdersEmpty) {
    COptContract a, hole, b;
    std::strcpy(a.szSymbolID, "TXO17000L6");
    std::strcpy(a.key.szStrike, "17000");
    std::strcpy(b.szSymbolID, "TXO17100L6");
    std::strcpy(b.key.szStrike, "17100");
    // The contract without a strike becomes an empty entry rather than being left out, so series
    // positions still match the rows of the chain.
    const auto series = ChainSeries({&a, &hole, &b});
    ASSERT_EQ(series.size(), 3u);
    EXPECT_STREQ(series[0].strike.GetString(), "17000");
    EXPECT_TRUE(series[1].Empty());
    EXPECT_EQ(BuildRows(series, 1).size(), 0u);   // the hole ends the list at once
    // Without the hole the same two contracts are neighbours and make one row.
    EXPECT_EQ(BuildRows({series[0], series[2]}, 1).size(), 1u);
}
