// The tick chart's window-free rules, by tables of cases worked out by hand.
#include "panes/tick/chart/tickchartrules.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tickchart;

namespace {

Sessions Make(std::initializer_list<std::pair<unsigned, unsigned>> list) {
    Sessions s;
    for (auto [a, b] : list) {
        s.start.push_back(a);
        s.end.push_back(b);
    }
    return s;
}

const Sessions kDay = Make({{32400, 48600}});                                // 09:00-13:30
const Sessions kTwoParts = Make({{32400, 43200}, {46800, 54000}});           // 09-12, 13-15
const Sessions kNight = Make({{54000, 86400}, {0, 18000}, {31500, 49500}});  // 15-24, 0-5, 08:45-13:45
const Sessions kPastMidnight = Make({{54000, 104400}, {31500, 49500}});   // 15-05 in one, 08:45-13:45
const Sessions kNone;

struct TimeCase {
    const char* name;
    const Sessions* sessions;
    int time;
    bool clamp;
    bool haveKey;
    int firstMinute;
    int x;
};

// The rectangle is 0..1001, so x = 1000 * offset / total.
const TimeCase kTimeCases[] = {
    {"open", &kDay, 32400, false, true, 32400, 0},
    {"close", &kDay, 48600, false, true, 32400, 1000},
    {"middle", &kDay, 40500, false, true, 32400, 500},
    {"after_close_clamped", &kDay, 50000, true, true, 32400, 0},
    {"after_close_not_clamped", &kDay, 50000, false, true, 32400, 1000},
    {"night_2am", &kNight, 7200, false, true, 54000, 578},        // 39600 of 68400
    {"past_midnight_2am", &kPastMidnight, 7200, false, true, 54000, 578},
    {"past_midnight_10am", &kPastMidnight, 36000, false, true, 54000, 802},  // 50400 + 4500 of 68400
    {"night_gap_7am", &kNight, 25200, false, true, 54000, 736},   // day session's start: 50400 of 68400
    {"night_1430_left", &kNight, 52200, false, true, 54000, 0},
    {"lunch_sticks_to_afternoon", &kTwoParts, 45000, false, true, 32400, 600},  // 10800 of 18000
    {"before_first_trade", &kTwoParts, 30000, false, true, 32400, 0},
    {"after_last_end", &kTwoParts, 60000, false, true, 32400, 0},
    {"lunch_without_symbol", &kTwoParts, 45000, false, false, kMissing, 0},
    {"no_sessions", &kNone, 40000, false, true, 32400, 0},
};

class TimeToXTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeToXTest, MapsTheTime) {
    const TimeCase& c = GetParam();
    const RECT rc{0, 0, 1001, 50};
    EXPECT_EQ(TimeToX(rc, c.time, c.clamp, *c.sessions, c.haveKey, c.firstMinute), c.x);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeToXTest, ::testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TickChartRules, XToTimeAndSessionIndex) {
    const RECT rc{0, 0, 1001, 50};
    EXPECT_EQ(XToTime(0, rc, kDay), 32400);
    EXPECT_EQ(XToTime(1000, rc, kDay), 48600);
    EXPECT_EQ(XToTime(500, rc, kDay), 40500);
    EXPECT_EQ(XToTime(700, rc, kTwoParts), 48600);   // 12600 of 18000: 1800 into the afternoon
    EXPECT_EQ(XToTime(1000, rc, kTwoParts), 54000);

    EXPECT_EQ(GetSessionIndex(35000, kTwoParts), 0);
    EXPECT_EQ(GetSessionIndex(50000, kTwoParts), 1);
    EXPECT_EQ(GetSessionIndex(45000, kTwoParts), -1);
    EXPECT_EQ(GetSessionIndex(60000, kTwoParts), 1);

    // Held times: inside a session (its ends included), the hours after
    // midnight of one that runs past it; not a gap, a time after the last
    // end or a missing time.
    const struct {
        const Sessions* sessions;
        int time;
        bool held;
    } held[] = {{&kDay, 32400, true},           {&kDay, 48600, true},          {&kDay, 54000, false},
                {&kDay, 7200, false},           {&kTwoParts, 45000, false},    {&kTwoParts, 50000, true},
                {&kPastMidnight, 7200, true},   {&kPastMidnight, 25200, false}, {&kPastMidnight, 36000, true},
                {&kNight, 7200, true},          {&kDay, kMissing, false},      {&kNone, 40000, false}};
    for (const auto& c : held) EXPECT_EQ(InSessions(c.time, *c.sessions), c.held) << c.time;
}

TEST(TickChartRules, SessionsFromTradeTimes) {
    // Only the last session keeps the extension of the close.
    EXPECT_EQ(SessionsFromTradeTimes({8451200, 13001345, 15001800, 0}, 7),
              Make({{31500, 43200}, {46800, 49500}, {54000, 65220}}));
    EXPECT_EQ(SessionsFromTradeTimes({9001330, 0, 13001400, 0}, 7), Make({{32400, 49020}}));
    EXPECT_EQ(SessionsFromTradeTimes({9001330, kMissing, 13001400, 0}, 10), Make({{32400, 49200}}));
    EXPECT_EQ(SessionsFromTradeTimes({0, 0, 0, 0}, 7), Sessions{});
    EXPECT_EQ(SessionsFromTradeTimes({15002900, 8451345, 0, 0}, 10), Make({{54000, 104400}, {31500, 50100}}));
    // A session given as closing before it opens runs past midnight.
    EXPECT_EQ(SessionsFromTradeTimes({15000500, 8451345, 0, 0}, 10), Make({{54000, 104400}, {31500, 50100}}));

    EXPECT_EQ(CloseExtension(true, 1), 10);
    EXPECT_EQ(CloseExtension(false, 2), 10);
    EXPECT_EQ(CloseExtension(false, 11), 10);
    EXPECT_EQ(CloseExtension(false, 15), 10);
    EXPECT_EQ(CloseExtension(false, 1), 7);
}

TEST(TickChartRules, SessionsWidenToALevelBenchmarksTradingHours) {
    const auto tx = TradeTimeSections({15000500, 8451345, 0, 0});   // night session, then the day's
    ASSERT_EQ(tx.size(), 2u);
    EXPECT_EQ(tx[0], std::make_pair(54000, 18000));
    EXPECT_EQ(tx[1], std::make_pair(31500, 49500));
    const struct {
        const char* name;
        Sessions own;
        std::vector<std::pair<int, int>> bench;
        Sessions widened;
    } cases[] = {
        {"earlier open and later close", Make({{32400, 49200}}), {{31500, 49500}}, Make({{31500, 49500}})},
        {"within the session", Make({{32400, 49200}}), {{32400, 48600}}, Make({{32400, 49200}})},
        {"no common time", Make({{32400, 49200}}), {{54000, 60000}}, Make({{32400, 49200}})},
        {"futures day session over a stock", Make({{32400, 49200}}), tx, Make({{31500, 49500}})},
        {"a stock over futures", Make({{54000, 104400}, {31500, 50100}}), {{32400, 48600}},
         Make({{54000, 104400}, {31500, 50100}})},
        {"a gap before the second session", Make({{32400, 43200}, {46800, 54000}}), {{45000, 50000}},
         Make({{32400, 43200}, {45000, 54000}})},
        {"nothing to widen", Make({}), tx, Make({})},
    };
    for (const auto& c : cases) EXPECT_EQ(WidenSessionsToSections(c.own, c.bench), c.widened) << c.name;
}

TEST(TickChartRules, BucketWidths) {
    // Seconds per pixel r on a 1000-pixel screen -> bucket width.
    const std::vector<std::pair<int, int>> cases = {{1, 5},   {5, 5},   {6, 5},   {8, 5},   {9, 10},  {10, 10},
                                                    {13, 10}, {14, 15}, {15, 15}, {18, 15}, {19, 20}, {20, 20},
                                                    {27, 20}, {28, 30}, {29, 30}, {30, 30}, {31, 60}, {90, 60}};
    for (auto [r, secs] : cases) EXPECT_EQ(ChooseMergeSecs(r * 1000, 1000), secs) << "r = " << r;
    // One session of 16200 seconds on the widest of 1920 and 2560 pixels.
    EXPECT_EQ(ChooseMergeSecs(16200, 2560), 5);
    EXPECT_EQ(16200 / ChooseMergeSecs(16200, 2560), 3240);
}

TEST(TickChartRules, SessionOffsets) {
    EXPECT_EQ(SessionOffset(32400, kTwoParts), 0);
    EXPECT_EQ(SessionOffset(43200, kTwoParts), 10800);   // the end belongs to the session
    EXPECT_EQ(SessionOffset(46800, kTwoParts), 10800);
    EXPECT_EQ(SessionOffset(50000, kTwoParts), 14000);
    EXPECT_EQ(SessionOffset(45000, kTwoParts), 18000);   // in no session: after every session
}

int VolumeOf(const void* ctx, int index) { return (*static_cast<const std::vector<int>*>(ctx))[static_cast<size_t>(index)]; }

TEST(TickChartRules, FoldsTicksIntoABucket) {
    std::vector<int> volumes(20, 0);
    volumes[9] = 10;
    volumes[10] = 100;
    volumes[11] = 200;
    volumes[12] = 300;
    volumes[13] = 5;
    volumes[14] = 7;
    volumes[15] = 9;
    TickBucket b;
    EXPECT_TRUE(FoldTick(b, 10, 100, 50, 100, 1000, &VolumeOf, &volumes));
    EXPECT_TRUE(FoldTick(b, 11, 101, 55, 200, 1200, &VolumeOf, &volumes));
    EXPECT_TRUE(FoldTick(b, 12, 102, 52, 300, 1500, &VolumeOf, &volumes));
    EXPECT_EQ(b, (TickBucket{100, 50, 55, 50, 52, 600, 1500, 10, 13}));
    // An earlier trade moves the start and the open.
    EXPECT_TRUE(FoldTick(b, 9, 99, 48, 10, 900, &VolumeOf, &volumes));
    EXPECT_EQ(b, (TickBucket{99, 48, 55, 48, 52, 610, 1500, 9, 13}));
    // A later trade at the close inside the range changes nothing drawn.
    EXPECT_FALSE(FoldTick(b, 13, 103, 52, 5, 1505, &VolumeOf, &volumes));
    EXPECT_EQ(b.nVolume, 615);
    EXPECT_EQ(b.nEndTick, 14);
    // A trade after a gap adds the volumes of the trades in between.
    EXPECT_TRUE(FoldTick(b, 15, 104, 56, 9, 1521, &VolumeOf, &volumes));
    EXPECT_EQ(b, (TickBucket{99, 48, 56, 48, 56, 631, 1521, 9, 16}));
    // A trade seen again sums the range's volumes afresh.
    volumes[11] = 250;
    EXPECT_TRUE(FoldTick(b, 11, 101, 55, 250, 1200, &VolumeOf, &volumes));
    EXPECT_EQ(b.nVolume, 681);
}

TEST(TickChartRules, PriceAndVolumeScales) {
    const RECT area{0, 0, 100, 101};
    EXPECT_EQ(PriceToY(150, area, area, 0, 200, 100, true), 50);
    EXPECT_EQ(PriceToY(200, area, area, 0, 200, 100, true), 0);
    EXPECT_EQ(PriceToY(100, area, area, 0, 200, 100, true), 100);
    EXPECT_EQ(PriceToY(300, area, area, 0, 200, 100, true), 0);
    EXPECT_EQ(PriceToY(120, area, area, 0, 120, 120, true), 0);
    const RECT upper{0, 0, 100, 51}, lower{0, 50, 100, 101};
    EXPECT_EQ(PriceToY(175, upper, lower, 150, 200, 100, false), 25);
    EXPECT_EQ(PriceToY(150, upper, lower, 150, 200, 100, false), 50);
    EXPECT_EQ(PriceToY(125, upper, lower, 150, 200, 100, false), 75);
    EXPECT_DOUBLE_EQ(YToPrice(75, upper, lower, 150, 200, 100, false), 125);
    EXPECT_DOUBLE_EQ(YToPrice(25, upper, lower, 150, 200, 100, false), 175);

    EXPECT_EQ(VolumeToY(50, area, true, 100), 50);
    EXPECT_EQ(VolumeToY(50, area, true, 0), 100);
    EXPECT_EQ(VolumeToY(500, area, true, 100), 0);
    EXPECT_EQ(VolumeToY(100, area, false, 10000), 50);
    EXPECT_EQ(VolumeToY(0, area, false, 10000), 100);
    // The volume at a y reverses both scales; the bottom row is 0.
    EXPECT_DOUBLE_EQ(YToVolume(50, area, true, 100), 50);
    EXPECT_DOUBLE_EQ(YToVolume(50, area, false, 10000), 100);
    EXPECT_DOUBLE_EQ(YToVolume(100, area, false, 10000), 0);
    EXPECT_DOUBLE_EQ(YToVolume(-5, area, true, 100), 100);
    EXPECT_DOUBLE_EQ(YToVolume(50, area, true, 0), 0);

    EXPECT_EQ(LinearVolumeStep(0), 1);       // c = 6: unit 1
    EXPECT_EQ(LinearVolumeStep(1000), 300);  // a 1200, c 12, unit 3, x 100
    EXPECT_EQ(LinearVolumeStep(80), 25);     // a 96, c 96, unit 25
}

TEST(TickChartRules, LabelSteps) {
    int step = 0, count = 0;
    ASSERT_TRUE(FitLabelStep(100, 10, 5, 3, 1000, 500, true, step, count));
    EXPECT_EQ(step, 150);
    EXPECT_EQ(count, 3);
    ASSERT_TRUE(FitLabelStep(100, 10, 5, 3, 1000, 500, false, step, count));
    EXPECT_EQ(step, 150);
    EXPECT_EQ(count, 2);
    // A capacity below 1 counts as 1; a range narrower than the step fails.
    EXPECT_FALSE(FitLabelStep(10, 0, 1, 3, 505, 500, true, step, count));
    EXPECT_FALSE(FitLabelStep(0, 5, 1, 3, 505, 500, true, step, count));
}

struct AreaCase {
    const char* name;
    RECT client;
    int volMode;
    int refLineY;
    CRect price, volume, priceLabel, volLabel, overLabel, time;
    bool onlyCurve;
};

// Text 12 high and 30 wide, price labels 40 wide, volume labels 30 wide.
// A client of 400 x 100 less 1 pixel and 10 at the left: the time strip is
// the bottom 12 rows (87-99), the curve area runs from 10 to 78 (68 rows),
// the label column is 11-51 and the areas 54-396.
const AreaCase kAreaCases[] = {
    {"separate_volume", {0, 0, 400, 100}, 1, -1, {54, 10, 396, 56}, {54, 56, 396, 78}, {11, 4, 51, 62},
     {21, 62, 51, 84}, {}, {39, 87, 396, 99}, false},
    {"no_volume", {0, 0, 400, 100}, 0, -1, {54, 10, 396, 78}, {}, {11, 4, 51, 84}, {}, {}, {39, 87, 396, 99}, false},
    {"overlaid_volume", {0, 0, 400, 100}, 2, -1, {54, 10, 396, 78}, {54, 44, 396, 78}, {11, 4, 51, 84}, {},
     {399, 38, 399, 84}, {39, 87, 396, 99}, false},
    {"overlaid_from_reference_line", {0, 0, 400, 300}, 2, 120, {54, 10, 396, 278}, {54, 120, 396, 278},
     {11, 4, 51, 284}, {}, {399, 114, 399, 284}, {39, 287, 396, 299}, false},
    {"too_narrow", {0, 0, 40, 100}, 1, -1, {}, {}, {}, {}, {}, {}, true},
};

class AreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(AreaTest, SplitsTheClient) {
    const AreaCase& c = GetParam();
    Metrics m;
    m.textHeight = 12;
    m.textWidth = 30;
    m.priceLabelW = 40;
    m.volLabelW = 30;
    Areas a;
    ASSERT_TRUE(CalcAreas(c.client, m, c.volMode, c.refLineY, a));
    if (c.onlyCurve) {
        EXPECT_EQ(a[kCurve], CRect(11, 10, 39, 78));
        EXPECT_TRUE(a[kTime].IsRectEmpty());
        EXPECT_TRUE(a[kPrice].IsRectEmpty());
        return;
    }
    EXPECT_EQ(a[kPrice], c.price);
    EXPECT_EQ(a[kVolume], c.volume);
    EXPECT_EQ(a[kPriceLabel], c.priceLabel);
    EXPECT_EQ(a[kVolLabel], c.volLabel);
    EXPECT_EQ(a[kOverVolLabel], c.overLabel);
    EXPECT_EQ(a[kTime], c.time);
    EXPECT_TRUE(a[kInd].IsRectEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaTest, ::testing::ValuesIn(kAreaCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TickChartRules, EmptyClientHasNoAreas) {
    Areas a;
    EXPECT_FALSE(CalcAreas(RECT{0, 0, 0, 0}, Metrics{12, 30, 40, 30}, 1, -1, a));
}

// The largest-volume label of a 40 x 12 text beside its bar.
struct VolumeMarkCase {
    const char* name;
    CRect area;
    CPoint bar;
    CRect high, low;
    bool placed;
    CRect label;
    bool after;   // the arrow after the value: the label is left of the bar
};

const VolumeMarkCase kVolumeMarkCases[] = {
    {"right_of_the_bar", {0, 0, 400, 200}, {100, 100}, {}, {}, true, {101, 94, 141, 106}, false},
    {"left_at_the_right_edge", {0, 0, 400, 200}, {380, 100}, {}, {}, true, {340, 94, 380, 106}, true},
    {"no_room_either_side", {0, 0, 50, 200}, {20, 100}, {}, {}, false, {}, false},
    {"kept_above_the_bottom", {0, 0, 400, 200}, {100, 198}, {}, {}, true, {101, 187, 141, 199}, false},
    {"kept_below_the_top", {0, 0, 400, 200}, {100, 2}, {}, {}, true, {101, 1, 141, 13}, false},
    {"off_the_high_mark_to_the_other_side", {0, 0, 400, 200}, {100, 100}, {110, 90, 170, 104}, {}, true,
     {60, 94, 100, 106}, true},
    {"under_the_high_mark_when_the_low_mark_holds_the_other_side", {0, 0, 400, 200}, {100, 100},
     {110, 90, 170, 104}, {50, 95, 99, 110}, true, {101, 104, 141, 116}, false},
    {"under_the_low_mark_when_the_other_side_is_out", {0, 0, 400, 200}, {30, 100}, {40, 90, 90, 100},
     {20, 105, 80, 115}, true, {31, 115, 71, 127}, false},
    {"off_the_low_mark_and_under_the_high_mark", {0, 0, 400, 200}, {100, 100}, {70, 90, 95, 98},
     {110, 100, 150, 110}, true, {60, 98, 100, 110}, true},
    {"over_the_low_mark_when_the_other_side_is_out", {0, 0, 400, 200}, {30, 100}, {}, {40, 100, 90, 120}, true,
     {31, 88, 71, 100}, false},
    {"under_the_low_mark_when_over_it_meets_the_high_mark", {0, 0, 400, 200}, {30, 100}, {20, 80, 60, 95},
     {40, 100, 90, 120}, true, {31, 120, 71, 132}, false},
    {"pushed_out_of_the_area", {0, 0, 400, 200}, {100, 190}, {90, 180, 200, 199}, {50, 170, 99, 199}, false, {},
     false},
    {"empty_area", {}, {0, 0}, {}, {}, false, {}, false},
};

class VolumeMarkTest : public ::testing::TestWithParam<VolumeMarkCase> {};

TEST_P(VolumeMarkTest, StandsClearOfThePriceMarks) {
    const VolumeMarkCase& c = GetParam();
    CRect out(-1, -1, -1, -1);
    bool after = false;
    ASSERT_EQ(PlaceVolumeMarkLabel(c.bar, CSize(40, 12), c.area, c.high, c.low, out, after), c.placed);
    if (!c.placed) return;
    EXPECT_EQ(out, c.label);
    EXPECT_EQ(after, c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, VolumeMarkTest, ::testing::ValuesIn(kVolumeMarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

using namespace tickchart;

// A volume mode of no split keeps the curve area whole; the time strip runs
// from half a time label left of it to its right edge.
TEST(TickChartRules, AnUnknownVolumeModeKeepsTheCurveArea) {
    Areas a;
    ASSERT_TRUE(CalcAreas(RECT{0, 0, 400, 100}, Metrics{12, 30, 40, 30}, 3, -1, a));
    EXPECT_EQ(a[kCurve], CRect(11, 10, 399, 78));
    EXPECT_EQ(a[kTime], CRect(-4, 87, 399, 99));
    EXPECT_TRUE(a[kPrice].IsRectEmpty());
    // The splits refuse an empty curve area.
    CRect none;
    EXPECT_FALSE(LayoutSepVol(RECT{0, 0, 400, 100}, none, Metrics{12, 30, 40, 30}, a));
}

} // namespace
