// The tick pane's window-free rules: sub-mode lists, the sub-mode choice,
// the split of a length and the five layouts.
#include "panes/tick/pane/tickpanerules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using tickpane::ArrangeLayout;
using tickpane::BuildAllowedKinds;
using tickpane::LayoutInput;
using tickpane::SubModeInput;

namespace {

// Feeds tables of inputs to the functions in tickpane and compares their complete results, without
// creating a window. The sub-mode cases fill a SubModeInput and pass a callback that tells which
// kinds are available. The layout cases start from Input(), change the few fields they are about
// and compare the rectangles ArrangeLayout returns. No state is shared between cases, so their
// order does not matter. Expected coordinates follow from the metrics in Input() unless a case
// overrides them.
struct SubModeCase {
    const char* name;
    const char* text;
    std::vector<UINT> requested;
    int layout;
    bool hasKey;
    bool known;
    bool restricted;
    bool featureBS;
    std::set<int> unavailable;
    std::vector<UINT> expected;
};

// Carries one SubModeCase per test; the suite name must match the one in TEST_P and in the
// instantiation below.
class SubModeList : public testing::TestWithParam<SubModeCase> {};

TEST_P(SubModeList, GivesTheAllowedKindsInTabOrder) {
    const SubModeCase& c = GetParam();
    SubModeInput in;
    in.tickModeText = c.text;
    in.requested = c.requested;
    in.layout = c.layout;
    in.hasKey = c.hasKey;
    in.symbolKnown = c.known;
    in.restricted = c.restricted;
    in.hasFeatureBS = c.featureBS;
    // A set's count is 0 or 1, so the callback accepts every kind that the case does not list as
    // unavailable.
    const auto allowed = BuildAllowedKinds(in, [&](int kind) { return c.unavailable.count(kind) == 0; });
    // Comparing vectors checks the order as well as the members, so a right set in the wrong tab
    // order fails.
    EXPECT_EQ(allowed, c.expected);
}

// From "1,2,3" layout 4 leaves only 3, layout 2 leaves 2 and 3, and layout 1 keeps all. A
// requested list replaces the menu text, and 44 survives there without the feature. A restricted
// symbol loses 3, 4, 7 and 30, and gets 27 when nothing is left. The result can be empty, as when
// layout 4's own default 3 is unavailable. The last argument turns the case name into the test
// name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubModeList,
    testing::Values(
        SubModeCase{"Layout4", "1,2,3", {}, 4, true, true, false, false, {}, {3}},
        SubModeCase{"Layout2", "1,2,3", {}, 2, true, true, false, false, {}, {2, 3}},
        SubModeCase{"Layout1", "1,2,3", {}, 1, true, true, false, false, {}, {1, 2, 3}},
        SubModeCase{"OnlyChartGivesLayoutDefault", "1", {}, 2, true, true, false, false, {}, {2}},
        SubModeCase{"UnknownSymbol", "1,2,3", {}, 4, true, false, false, false, {}, {27}},
        SubModeCase{"UnknownSymbolWithoutQuickWatch", "1,2,3", {}, 4, true, false, false, false, {27}, {3}},
        SubModeCase{"FeatureBSMissingDropsKind44", "3,44,5", {}, 4, true, true, false, false, {}, {3, 5}},
        SubModeCase{"FeatureBSKeepsKind44", "3,44,5", {}, 4, true, true, false, true, {}, {3, 44, 5}},
        SubModeCase{"OwnRotationListKeeps44", "3,5", {44, 5}, 4, true, true, false, false, {}, {44, 5}},
        SubModeCase{"RestrictedDropsTradeKinds", "3,4,7,30,27,5", {}, 4, true, true, true, false, {}, {27, 5}},
        SubModeCase{"RestrictedEmptyGives27", "3", {}, 5, true, true, true, false, {}, {27}},
        SubModeCase{"UnavailableKindLeftOut", "3,5,6", {}, 4, true, true, false, false, {5}, {3, 6}},
        SubModeCase{"NoKeyGivesLayoutDefault", "1,2,3,5", {}, 4, false, true, false, false, {}, {3}},
        SubModeCase{"NothingAvailable", "1,2,3", {}, 4, true, true, false, false, {3}, {}},
        SubModeCase{"OutOfRangeNumbersDropped", "0,3,x,99", {}, 4, true, true, false, false, {}, {3}}),
    [](const testing::TestParamInfo<SubModeCase>& info) { return std::string(info.param.name); });

// The requested kinds 5 and 6 are ignored here although the callback accepts everything; layout 2
// alone decides the result.
TEST(SubModeList, WithoutMenuConfigurationOnlyTheLayoutDefault) {
    SubModeInput in;
    in.hasMenuConfig = false;
    in.requested = {5, 6};
    in.layout = 2;
    in.hasKey = true;
    EXPECT_EQ(BuildAllowedKinds(in, [](int) { return true; }), (std::vector<UINT>{2}));
}

// An allowed kind stays, another gives way to the first allowed one: 9 with {5, 6} becomes 5. With
// nothing allowed the layout decides. The restriction goes before the list: 3 turns into 27 even
// when {3} is allowed, while 6 stays.
TEST(SubModeChoice, FallsBackToTheFirstAllowedThenTheLayoutDefault) {
    struct Case {
        int kind, layout;
        std::vector<UINT> allowed;
        bool restricted;
        int expected;
    } cases[] = {
        {3, 4, {3, 5}, false, 3}, {9, 4, {5, 6}, false, 5}, {9, 1, {}, false, 1}, {9, 2, {}, false, 2},
        {9, 3, {}, false, 2},     {9, 5, {}, false, 3},     {3, 4, {}, true, 27}, {3, 4, {3}, true, 27},
        {6, 4, {6}, true, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tickpane::ResolveSubMode(c.kind, c.layout, c.allowed, c.restricted), c.expected)
            << "kind " << c.kind << " layout " << c.layout;
}

// Where secondExact is true the boundary is counted back from the end, so the second part gets
// just what it asked for: 100 - 60 = 40, 100 - 40 = 60 and 101 - 51 = 50. The row of zeros covers
// a proportional split whose divisor would be zero.
TEST(SplitRule, PlacesTheBoundaryByTheSixCases) {
    struct Case {
        int length, first, second, boundary;
        bool secondExact;
    } cases[] = {
        {100, 40, 30, 50, false},  // both fit in half
        {100, 60, 30, 60, false},  // room for both, first above half
        {100, 30, 60, 40, true},   // room for both, only the second above half
        {100, 60, 70, 46, false},  // no room, both above half: 60 * 100 / 130
        {100, 80, 40, 60, true},   // no room, only the first above half
        {100, 40, 70, 40, false},  // no room, first within half
        {101, 50, 51, 50, true},   // odd length, second one above half
        {0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const auto s = tickpane::SplitLength(c.length, c.first, c.second);
        EXPECT_EQ(s.boundary, c.boundary) << c.length << " " << c.first << " " << c.second;
        EXPECT_EQ(s.secondExact, c.secondExact) << c.length << " " << c.first << " " << c.second;
    }
    // When both parts fit, the first gets exactly its 30 here, where SplitLength would put the
    // boundary at the half, 50. With 30 and 60 the second part's 60 pushes the boundary to 40.
    EXPECT_EQ(tickpane::SplitLengthFirstFits(100, 30, 40).boundary, 30);
    EXPECT_EQ(tickpane::SplitLengthFirstFits(100, 30, 60).boundary, 40);
}

// Common starting point of the layout cases. The title height is not set here, so a case that
// turns the title on sets its own.
LayoutInput Input(int layout, CRect client) {
    LayoutInput in;
    in.layout = layout;
    in.client = client;
    in.showTitle = false;
    in.metrics.quoteAreaHeight = 100;
    in.metrics.extraLinesHeight = 50;
    in.metrics.sideColumnWidth = 200;
    in.metrics.sideTableWidth = 250;
    in.metrics.textLineHeight = 15;
    return in;
}

TEST(Layouts, OneGivesTheSubModeChildEverythingBelowTheTitleAndAboveTheTabs) {
    auto in = Input(1, CRect(0, 0, 300, 200));
    in.showTitle = true;
    in.metrics.titleHeight = 20;
    in.tabStripUsed = true;
    in.tabAlignType = 1;
    const auto r = ArrangeLayout(in);
    EXPECT_EQ(r.title, CRect(0, 0, 300, 20));
    // Alignment type 1 puts the 18-pixel strip directly under the title, and the child takes the
    // rest; in the cases that leave the type alone the strip lies at the bottom.
    EXPECT_EQ(r.tabStrip, CRect(0, 20, 300, 38));
    EXPECT_EQ(r.position[0], CRect(0, 38, 300, 200));
    EXPECT_TRUE(r.position[1].IsRectEmpty());
}

TEST(Layouts, TwoGivesTheQuoteAreaExactlyItsHeightOnAnOddLength) {
    auto in = Input(2, CRect(0, 0, 400, 302));
    in.showTitle = true;
    in.metrics.titleHeight = 21;
    in.metrics.quoteAreaHeight = 141;   // the 281 pixels below the title, halved, plus one
    in.tabStripUsed = true;
    const auto r = ArrangeLayout(in);
    // The lower part starts at 302 - 141 = 161, and the strip takes its last 18 pixels, from 284.
    // The upper child ends at 161 - 10, the gap being two thirds of the 15-pixel line.
    EXPECT_EQ(r.position[1], CRect(0, 161, 400, 284));
    EXPECT_EQ(r.tabStrip, CRect(0, 284, 400, 302));
    EXPECT_EQ(r.position[0], CRect(0, 21, 400, 151)) << "ten pixels above the second child";
}

// Title and strip need 21 + 18 = 39 pixels but the client has 30, so the rectangles must come out
// empty, not inverted.
TEST(Layouts, TwoTooLowForTitleAndTabsLeavesEverythingEmpty) {
    auto in = Input(2, CRect(0, 0, 400, 30));
    in.showTitle = true;
    in.metrics.titleHeight = 21;
    in.tabStripUsed = true;
    const auto r = ArrangeLayout(in);
    for (const CRect& p : r.position) EXPECT_TRUE(p.IsRectEmpty());
    EXPECT_TRUE(r.tabStrip.IsRectEmpty());
}

TEST(Layouts, ThreeAndFourKeepTheLeftColumnAtHalfTheWidth) {
    for (int layout : {3, 4}) {
        auto in = Input(layout, CRect(0, 0, 801, 600));
        // The right column asks for 700 of 801 pixels, more than half, yet the left one keeps 801
        // / 2 = 400.
        in.metrics.sideColumnWidth = 700;
        in.showTitle = true;
        in.metrics.titleHeight = 20;
        const auto r = ArrangeLayout(in);
        EXPECT_EQ(r.position[0].right, 400) << layout;
        EXPECT_EQ(r.position[1].left, 400) << layout;
        EXPECT_EQ(r.title, CRect(0, 0, 400, 20)) << "the title stops at the right column";
    }
}

TEST(Layouts, FourGivesTheQuoteTableItsHeightWhenBothFit) {
    auto in = Input(4, CRect(0, 0, 800, 600));
    in.metrics.quoteAreaHeight = 200;
    in.tabStripUsed = true;
    const auto r = ArrangeLayout(in);
    EXPECT_EQ(r.position[1], CRect(400, 0, 800, 200));
    EXPECT_EQ(r.position[2], CRect(400, 210, 800, 582)) << "gap of two thirds of the 15-pixel line";
    EXPECT_EQ(r.tabStrip, CRect(400, 582, 800, 600));
}

// The widths 200 and 250 from Input() both exceed half of 300 and do not fit together, so they
// share the band as in SplitLength's proportional case.
TEST(Layouts, FiveDividesANarrowLowerBandInProportion) {
    auto in = Input(5, CRect(0, 0, 300, 400));
    const auto r = ArrangeLayout(in);
    EXPECT_EQ(r.position[0], CRect(0, 0, 300, 200));
    EXPECT_EQ(r.position[1], CRect(0, 200, 133, 400)) << "200 * 300 / 450";
    EXPECT_EQ(r.position[2], CRect(133, 200, 300, 400));
}

TEST(Layouts, GroupBandSitsFourPixelsBelowTheTitle) {
    auto in = Input(1, CRect(0, 0, 300, 200));
    in.showTitle = true;
    in.metrics.titleHeight = 20;
    in.showGroupBand = true;
    in.metrics.groupBandHeight = 22;
    const auto r = ArrangeLayout(in);
    // The band runs from 20 + 4 to 24 + 22 and is inset two pixels at each side; the child follows
    // two pixels below it.
    EXPECT_EQ(r.groupBand, CRect(2, 24, 298, 46));
    EXPECT_EQ(r.position[0].top, 48);
}

// The client has room for children, so the empty rectangles can come only from the missing key.
TEST(Layouts, WithoutAKeyEveryChildGoesToAnEmptyRectangle) {
    for (int layout = 1; layout <= 5; ++layout) {
        auto in = Input(layout, CRect(0, 0, 300, 200));
        in.hasKey = false;
        const auto r = ArrangeLayout(in);
        for (const CRect& p : r.position) EXPECT_TRUE(p.IsRectEmpty()) << layout;
    }
}

} // namespace
