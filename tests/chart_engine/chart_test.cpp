// The factory, the default chart, the frame's value mapping, the period and
// time comparisons, and the indices that read nothing outside their lists.
#include "chart/taindicator.h"
#include "chart/tadate.h"
#include "chart/taobj.h"

#include <gtest/gtest.h>

#include "win32/afxcoll.h"

#include <cstring>
#include <set>

namespace {

// CreateIndicator must return an object for each listed id, and that object must report the id
// asked for, even where several ids share a class. Ids outside the known ranges give null, and so
// does 104, a gap between 103 and 105.
TEST(Factory, KnowsItsIdsAndBuildsTheDefaultChartClasses) {
    CTAObj obj;
    std::set<int> built = {3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3010, 3011, 2001, 2007,
                          1001, 1002, 1003, 1004, 1013, 1014, 1021, 1023, 1025, 1026, 1027,
                          1005, 1006, 1007, 1008, 1010, 1011, 1015, 1016, 1017, 1019, 1024,
                          1009, 1018, 1020, 1022, 1028, 1029, 1031, 1033, 2002, 2003, 2004, 2005, 2006, 2008,
                          2009, 2010, 2011, 2012, 2013, 2014, 2015, 2016, 2017, 14, 15, 16, 17, 18, 19, 20, 21,
                          32, 33, 45, 48, 54, 106, 107, 214, 218, 3012, 3013, 3014, 3015, 3016,
                          3017, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                          34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 46, 101, 102, 103, 105, 202, 213, 215, 224, 225, 232, 233, 236};
    for (int id : built) {
        auto ind = obj.CreateIndicator(id, 1, 5, 0, 0, 1, "", {});
        ASSERT_NE(ind, nullptr) << id;
        EXPECT_EQ(ind->GetId(), id) << "shared classes keep their own id";
    }
    for (int id : {0, 104, 237, 3018, -1}) EXPECT_EQ(obj.CreateIndicator(id, 1, 5, 0, 0, 1, "", {}), nullptr) << id;
}

// For 3011 the fourth parameter sets the number of bands, each with two lines around one middle
// line: 3 bands give 2 * 3 + 1 = 7 lines. The period can differ from the first parameter, as 60
// with a second parameter of 1 gives 120, and all zeros for 3009 give 420.
TEST(Factory, LineCountsAndPeriods) {
    CTAObj obj;
    EXPECT_EQ(obj.CreateIndicator(3011, 1, 20, 200, 200, 3, "", {})->GetLineCount(), 7);
    EXPECT_EQ(obj.CreateIndicator(3001, 1, 5, 0, 0, 0, "", {})->GetLineCount(), 5);
    EXPECT_EQ(obj.CreateIndicator(3002, 1, 60, 1, 0, 0, "", {})->GetPeriod(), 120);
    EXPECT_EQ(obj.CreateIndicator(3009, 1, 0, 0, 0, 0, "", {})->GetPeriod(), 420);
    // No indicator has been added to the chart, since CreateIndicator only returns its object, so
    // no bars are needed ahead of the last one.
    EXPECT_EQ(obj.GetMaxForwardBars(100, 10), 0);
}

// One band means three lines, a middle and two edges. The same count must come out when the
// parameter list is too short to hold a band number, because a missing parameter reads as 0 and
// the line count then falls back to one band.
TEST(Factory, BandsWithUnderFourParametersTakeOneBand) {
    CTAObj obj;
    for (int id : {3010, 3011}) {
        auto ind = id == 3010 ? obj.CreateIndicator(id, 1, 10, 3, 3, 1, "", {}) : obj.CreateIndicator(id, 1, 20, 200, 200, 1, "", {});
        ASSERT_EQ(ind->GetLineCount(), 3);
    }
    // A record straight from a short parameter list.
    class Probe : public CTAIndicator {
    public:
        using CTAIndicator::CTAIndicator;
    };
    // Building the object from a record bypasses CreateIndicator, which takes four numbers, and
    // leaves a list with the single entry 20. Index 3 is then past its end.
    Probe probe(TAIndicatorParam(3011, 1, "", {20}, {}), &obj);
    EXPECT_EQ(probe.GetLineCount(), 3);
    EXPECT_EQ(probe.GetParam(3), 0) << "a missing parameter reads as 0";
    EXPECT_EQ(probe.GetParam(-1), 0);
    // Nothing has been calculated, so there is no point 0; callers have to check for null before
    // they use a point.
    EXPECT_EQ(probe.GetPoint(0), nullptr);
    EXPECT_EQ(probe.GetPoint(-1), nullptr);
}

// Null settings build the default chart: averages of 5, 10 and 20 bars in the main area and one
// sub chart with id 2001.
TEST(DefaultChart, ThreeAveragesAndTheVolume) {
    CTAObj obj;
    ASSERT_TRUE(obj.ApplyChartSettings(nullptr));
    ASSERT_EQ(obj.GetMainIndicators().size(), 3u);
    int want[3][2] = {{3001, 5}, {3002, 10}, {3003, 20}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(obj.GetMainIndicators()[static_cast<size_t>(i)]->GetId(), want[i][0]);
        EXPECT_EQ(obj.GetMainIndicators()[static_cast<size_t>(i)]->GetParam(0), want[i][1]);
    }
    ASSERT_EQ(obj.GetSubIndicators().size(), 1u);
    const auto& vol = obj.GetSubIndicators()[0];
    EXPECT_EQ(vol->GetId(), 2001);
    EXPECT_EQ(vol->GetParamRecord().params, (std::vector<int>{1, 5, 10, 20, 60, 0}));
    EXPECT_TRUE(vol->IsLineShown(1));
    EXPECT_TRUE(vol->IsLineShown(2));
    EXPECT_FALSE(vol->IsLineShown(3));
    // The longest period counts the sub charts too: the main averages reach 20, while 60 appears
    // among the parameters of the sub chart.
    EXPECT_EQ(obj.GetMaxIndicatorPeriod(), 60);
    EXPECT_FALSE(obj.IsLastValueChanged(3)) << "no third sub chart";
    // Chart areas outside 0-6 read nothing and take nothing.
    obj.SetChartMax(7, 5.0);
    obj.SetChartMin(-1, 5.0);
    // After the ignored writes the getters return the markers of an area without a range:
    // kTAMissing as maximum and kTARangeMin as minimum, not the 5.0 passed in.
    EXPECT_EQ(obj.GetChartMax(7), kTAMissing);
    EXPECT_EQ(obj.GetChartMin(-1), kTARangeMin);
    RECT none = obj.GetTitleRect(9);
    EXPECT_TRUE(IsRectEmpty(&none));
    EXPECT_FALSE(obj.IsLastValueChanged(-1));
}

// One row of the value mapping: the plot rectangle, the value range, the two scale switches and
// the expected pixel row. The rectangle's bottom is exclusive, so 0 to 101 covers rows 0 to 100.
struct YCase {
    const char* name;
    RECT plot;
    double max, min, v;
    bool invert, log;
    int y;
};

class FrameY : public ::testing::TestWithParam<YCase> {};

// The frame is a plain set of fields, and ValueY depends on nothing but what is filled in here, so
// no engine is needed.
TEST_P(FrameY, MapsValuesToRows) {
    const YCase& c = GetParam();
    TAChartFrame f;
    f.plot = c.plot;
    f.max = c.max;
    f.min = c.min;
    f.invert = c.invert;
    f.logScale = c.log;
    EXPECT_EQ(f.ValueY(c.v), c.y);
}

// On a linear scale the row is top + (max - v) / (max - min) * (height - 1): 150 in 100 to 200
// gives 50. Inverted, 175 lands on 75 instead of 25. On the log scale 200 is halfway between 100
// and 400, since it doubles twice. A flat or missing range would leave nothing to divide by, and
// the middle row is used: rows 10 to 110 give 60.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameY,
    ::testing::Values(YCase{"Top", {0, 0, 100, 101}, 200, 100, 200, false, false, 0},
                      YCase{"Bottom", {0, 0, 100, 101}, 200, 100, 100, false, false, 100},
                      YCase{"Middle", {0, 0, 100, 101}, 200, 100, 150, false, false, 50},
                      YCase{"Inverted", {0, 0, 100, 101}, 200, 100, 175, true, false, 75},
                      YCase{"FlatRangeMiddleRow", {0, 10, 100, 111}, 150, 150, 150, false, false, 60},
                      YCase{"ZeroHeightMiddleRow", {0, 40, 100, 41}, 200, 100, 120, false, false, 40},
                      YCase{"NoRange", {0, 0, 100, 101}, kTAMissing, kTARangeMin, 120, false, false, 50},
                      YCase{"LogMiddleIsGeometric", {0, 0, 100, 101}, 400, 100, 200, false, true, 50}),
    [](const ::testing::TestParamInfo<YCase>& i) { return std::string(i.param.name); });

// The first field is the bar index at the left edge, so x depends on the distance from it. A width
// of 100 over 10 slots makes each 10 wide, and the centre is used: bar 20 lies at 10 + 5 = 15, bar
// 29 at 10 + 90 + 5 = 105.
TEST(FrameX, SlotsAcrossThePlot) {
    TAChartFrame f;
    f.plot = {10, 0, 110, 50};
    f.first = 20;
    f.slots = 10;
    EXPECT_EQ(f.BarX(20), 15);
    EXPECT_EQ(f.BarX(29), 105);
}

// Two dates, the extend switch and the expected answer, kept as an int because IsSamePeriod's
// result is compared as a number.
struct PeriodCase {
    int freq, a, b;
    BOOL extend;
    int same;
};

class SamePeriod : public ::testing::TestWithParam<PeriodCase> {};

// The engine's frequency and last history date are inputs of the comparison and must be set before
// it. The last date, 31 May 2024, divides the day cases into those inside the history and those
// after it.
TEST_P(SamePeriod, ByFrequency) {
    const PeriodCase& c = GetParam();
    CTAObj obj;
    obj.SetFrequency(c.freq);
    obj.SetLastBarDate(20240531);
    EXPECT_EQ(obj.IsSamePeriod(nullptr, c.a, c.b, c.extend), c.same) << c.a << " " << c.b;
}

// Weeks run from Sunday to Saturday, also across a year end. Months compare year and month, so
// June 2024 and June 2025 differ. With the extend switch on, two different days up to 31 May count
// as the same, while 4 and 5 June do not. A zero or impossible date counts as the same period, and
// minute frequency 2 returns 0 even for equal dates.
INSTANTIATE_TEST_SUITE_P(
    Table, SamePeriod,
    ::testing::Values(PeriodCase{9, 20240607, 20240609, FALSE, 0},   // Friday and the following Sunday
                      PeriodCase{9, 20240609, 20240615, FALSE, 1},   // Sunday to Saturday
                      PeriodCase{9, 20231231, 20240106, FALSE, 1},   // one week across a year end
                      PeriodCase{8, 20240605, 20240605, TRUE, 1},
                      PeriodCase{8, 20240604, 20240605, TRUE, 0},
                      PeriodCase{8, 20240529, 20240530, TRUE, 1},    // both in the history
                      PeriodCase{10, 20240603, 20240628, TRUE, 1},
                      PeriodCase{10, 20240603, 20250610, TRUE, 0},   // June of two years
                      PeriodCase{10, 20240603, 20240531, TRUE, 0},
                      PeriodCase{8, 0, 20240605, TRUE, 1},
                      PeriodCase{8, 20240231, 20240605, TRUE, 1},    // not a date
                      PeriodCase{2, 20240605, 20240605, TRUE, 0}));

// Two moments as date and time numbers, hhmmss for the time, and whether the first lies in an
// earlier unit of the frequency.
struct LessCase {
    int freq, dateA, timeA, dateB, timeB;
    bool less;
};

class TimeLess : public ::testing::TestWithParam<LessCase> {};

// The frequency is passed in with each call, so the engine needs no frequency or bars of its own
// here.
TEST_P(TimeLess, ComparesCalendarUnits) {
    const LessCase& c = GetParam();
    CTAObj obj;
    EXPECT_EQ(obj.FreqTimeLess(c.freq, c.dateA, c.timeA, c.dateB, c.timeB), c.less);
}

// Moments within one unit are not less than each other: 09:00:01 and 09:00:59 share a minute and
// give false, while 09:00:59 and 09:01:00 give true one second apart. Day, week and month ignore
// the time of day. A zero date gives false, so a missing date never sorts first.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeLess,
    ::testing::Values(LessCase{8, 20240605, 235959, 20240606, 0, true},
                      LessCase{8, 20240605, 90000, 20240605, 133000, false},   // one calendar day
                      LessCase{9, 20240603, 90000, 20240608, 80000, false},    // Monday and Saturday: one week
                      LessCase{9, 20240608, 133000, 20240609, 90000, true},    // Saturday before Sunday
                      LessCase{10, 20240630, 0, 20240701, 0, true},
                      LessCase{10, 20240601, 0, 20240630, 0, false},
                      LessCase{2, 20240605, 90059, 20240605, 90100, true},
                      LessCase{2, 20240605, 90001, 20240605, 90059, false},
                      LessCase{1, 20240605, 90001, 20240605, 90002, true},
                      LessCase{8, 0, 0, 20240605, 0, false}));

} // namespace

namespace {

// The texts of one signal item, whether they are accepted, and the two codes expected from the
// second and third text.
struct SignalCase {
    const char* name;
    std::vector<const char*> texts;
    bool ok;
    int mas, kd;
};

class SignalItems : public ::testing::TestWithParam<SignalCase> {};

// An item needs five texts and a valid date in the first one, otherwise it is refused. A code that
// is not a number does not refuse the item: "x1" and "<b>" both read as 0.
TEST_P(SignalItems, ReadOrIgnored) {
    const SignalCase& c = GetParam();
    CStringArray texts;
    for (const char* t : c.texts) texts.Add(t);
    KSignal s;
    EXPECT_EQ(CTAObj::ParseSignalItem(&texts, &s) != FALSE, c.ok);
    // The two codes are compared after a successful parse only; a refused item makes no promise
    // about them.
    if (c.ok) {
        EXPECT_EQ(s.mas, c.mas);
        EXPECT_EQ(s.kd, c.kd);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SignalItems,
    ::testing::Values(SignalCase{"Full", {"20240605", "1", "-999", "12.5", "80.25"}, true, 1, -999},
                      SignalCase{"FourTexts", {"20240605", "1", "-1", "12.5"}, false, 0, 0},
                      SignalCase{"Undated", {"", "1", "-1", "12.5", "3"}, false, 0, 0},
                      SignalCase{"NotADate", {"abc", "1", "-1", "12.5", "3"}, false, 0, 0},
                      SignalCase{"CodeNotANumber", {"20240605", "x1", "999", "1", "2"}, true, 0, 999},
                      SignalCase{"MarkupStaysText", {"20240605", "<b>", "1", "<i>", "2"}, true, 0, 1}),
    [](const ::testing::TestParamInfo<SignalCase>& i) { return std::string(i.param.name); });

} // namespace

namespace {

// Server records of one value (16 bytes: date, pad, value).
struct Rec1 {
    // A yyyymmdd number; zero or a negative number marks a record without a date, which the
    // alignment skips.
    int32_t date;
    // Keeps the value at offset 8 and the record at 16 bytes. The size is passed to FindTARecord
    // as the step from one record to the next, so it has to match the layout.
    int32_t pad;
    double v;
};

// The fixture loads five day bars, against which the tests align server records. AlignTAData
// writes one output record per bar slot and returns the index of the first record that matched.
class ServerSeries : public ::testing::Test {
protected:
    void SetUp() override {
        // Five day bars: Mon 3 to Fri 7 June 2024.
        std::vector<QVHistData> bars(5);
        // Adding i to the date number works because the five days stay inside one month.
        for (int i = 0; i < 5; ++i) {
            bars[static_cast<size_t>(i)].tradeDate = 20240603 + i;
            bars[static_cast<size_t>(i)].close = bars[static_cast<size_t>(i)].open = 1000 + i;
            bars[static_cast<size_t>(i)].high = bars[static_cast<size_t>(i)].low = 1000 + i;
        }
        obj.SetFrequency(8);
        obj.AddSeries(nullptr, 0, nullptr, bars.data(), 5, 0, 5, 5, 0, 0, 0);
    }
    // The output is a plain byte buffer, so the record is copied out of it instead of being read
    // through a cast pointer. A zero date marks a slot that got no record and is reported as
    // kTAMissing, which keeps it apart from a real value of 0.
    double Slot(const std::vector<char>& out, int i) const {
        Rec1 r;
        std::memcpy(&r, out.data() + static_cast<size_t>(i) * sizeof(Rec1), sizeof r);
        return r.date == 0 ? kTAMissing : r.v;
    }
    CTAObj obj;
};

// The result 1 is the index of 3 June, since 31 May at index 0 lies before the first bar. The
// undated 99.0 and 98.0 must not end up in the slots for Tuesday and Thursday, nor stop the search
// for the records behind them.
TEST_F(ServerSeries, RecordsMatchTheirDaysAndUndatedOnesAreSkipped) {
    std::vector<Rec1> recs = {{20240531, 0, 1.0}, {20240603, 0, 2.0}, {0, 0, 99.0},
                              {20240605, 0, 3.0}, {-5, 0, 98.0},     {20240607, 0, 4.0}};
    std::vector<char> out;
    EXPECT_EQ(obj.AlignTAData(nullptr, recs.data(), static_cast<int>(recs.size()), 1, &out), 1);
    ASSERT_EQ(out.size(), 5 * sizeof(Rec1));
    EXPECT_EQ(Slot(out, 0), 2.0);
    EXPECT_EQ(Slot(out, 1), kTAMissing) << "no record for Tuesday";
    EXPECT_EQ(Slot(out, 2), 3.0);
    EXPECT_EQ(Slot(out, 3), kTAMissing);
    EXPECT_EQ(Slot(out, 4), 4.0);
}

// Both situations return 0, so the result alone does not tell them apart; the output does. An
// unknown kind leaves it empty, while a known kind without records still yields five blank ones.
TEST_F(ServerSeries, UnknownKindsAlignNothing) {
    std::vector<Rec1> recs = {{20240603, 0, 2.0}};
    std::vector<char> out;
    for (int kind : {0, 5, -1}) {
        EXPECT_EQ(obj.AlignTAData(nullptr, recs.data(), 1, kind, &out), 0) << kind;
        EXPECT_TRUE(out.empty()) << kind;
    }
    EXPECT_EQ(obj.AlignTAData(nullptr, nullptr, 3, 1, &out), 0) << "no records: nothing matched";
    EXPECT_EQ(out.size(), 5 * sizeof(Rec1)) << "one empty record per slot";
}

// Saturday the 8th equals neither bar's day, so its value is neither carried back to Friday nor
// forward to Monday. The result 1 is the index of Monday's record.
TEST_F(ServerSeries, ARecordBetweenTwoDayBarsIsTakenByNeither) {
    std::vector<QVHistData> bars(2);
    bars[0].tradeDate = 20240607;   // Friday
    bars[1].tradeDate = 20240610;   // Monday
    obj.AddSeries(nullptr, 0, nullptr, bars.data(), 2, 0, 2, 2, 0, 0, 0);
    std::vector<Rec1> recs = {{20240608, 0, 1.0}, {20240610, 0, 2.0}};
    std::vector<char> out;
    EXPECT_EQ(obj.AlignTAData(nullptr, recs.data(), 2, 1, &out), 1);
    EXPECT_EQ(Slot(out, 0), kTAMissing);
    EXPECT_EQ(Slot(out, 1), 2.0);
}

// The long lead of records before the first bar makes the search skip far ahead. 3 June 2024 is at
// index 519: 365 days of 2023 plus the 154 days of 2024 before it.
TEST_F(ServerSeries, ALongHistoryBeforeTheBarsIsSearchedByHalving) {
    // 400 daily records from 1 January 2023, the bars' five days among them.
    std::vector<Rec1> recs;
    // Each value is the month and day of its own date, 20240603 % 10000 = 603, so a slot filled
    // from the wrong day shows at once.
    for (int d = 20230101; d <= 20240607; d = tadate::AddDays(d, 1)) recs.push_back({d, 0, d % 10000 / 1.0});
    std::vector<char> out;
    const int first = obj.AlignTAData(nullptr, recs.data(), static_cast<int>(recs.size()), 1, &out);
    ASSERT_GT(first, 300);
    EXPECT_EQ(recs[static_cast<size_t>(first)].date, 20240603);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Slot(out, i), (603 + i) / 1.0) << i;
    // The search itself: found from the start, the position left on it.
    int pos = 0;
    // The position is both input and output: the search starts from it and leaves it on the record
    // found, ready for the next bar. 5 June is two records after 3 June, hence first + 2.
    EXPECT_EQ(obj.FindTARecord(nullptr, 20240605, recs.data(), static_cast<int>(recs.size()), sizeof(Rec1), &pos),
              first + 2);
    EXPECT_EQ(pos, first + 2);
    // A record after the bar's period: none, one record back.
    pos = first + 3;
    EXPECT_EQ(obj.FindTARecord(nullptr, 20240605, recs.data(), static_cast<int>(recs.size()), sizeof(Rec1), &pos), -1);
    EXPECT_EQ(pos, first + 2);
    EXPECT_EQ(obj.FindTARecord(nullptr, 20240605, nullptr, 3, sizeof(Rec1), &pos), -1);
}

// A week bar matches by week and not by exact date: the bar of Wednesday the 5th covers 2 to 8
// June, so Friday the 7th belongs to it and Monday the 10th does not.
TEST_F(ServerSeries, HalvingPassesOverTheNextWeeksRecords) {
    // A week bar dated Wednesday 5 June 2024; seven earlier weeks, its own
    // Friday record, then records of the next week (a few days after the
    // bar's date) where the halving first looks.
    obj.SetFrequency(9);
    std::vector<Rec1> recs;
    for (int d = 20240419; d <= 20240531; d = tadate::AddDays(d, 7)) recs.push_back({d, 0, 1.0});
    // Seven Fridays from 19 April to 31 May fill indices 0 to 6, which puts the wanted record of 7
    // June at index 7.
    ASSERT_EQ(recs.size(), 7u);
    for (int d : {20240607, 20240610, 20240611, 20240612, 20240619, 20240626}) recs.push_back({d, 0, 2.0});
    int pos = 0;
    EXPECT_EQ(obj.FindTARecord(nullptr, 20240605, recs.data(), static_cast<int>(recs.size()), sizeof(Rec1), &pos), 7);
}

// Both the frequency and the price series of the fixture are replaced, because the alignment reads
// the period length from the one and the slots from the other. The first quarter must stay blank
// and not borrow the record of December or June.
TEST_F(ServerSeries, QuarterBarsTakeTheRecordOfTheirQuarter) {
    obj.SetFrequency(14);
    std::vector<QVHistData> bars(3);
    bars[0].tradeDate = 20231229;
    bars[1].tradeDate = 20240329;
    bars[2].tradeDate = 20240628;
    obj.AddSeries(nullptr, 0, nullptr, bars.data(), 3, 0, 3, 3, 0, 0, 0);
    std::vector<Rec1> recs = {{20231229, 0, 1.0}, {20240628, 0, 3.0}};
    std::vector<char> out;
    obj.AlignTAData(nullptr, recs.data(), 2, 1, &out);
    EXPECT_EQ(Slot(out, 0), 1.0);
    EXPECT_EQ(Slot(out, 1), kTAMissing) << "no record for the first quarter";
    EXPECT_EQ(Slot(out, 2), 3.0);
}

// The record of Wednesday 29 May belongs to the bar dated Friday the 31st, because both lie in the
// week from 26 May to 1 June. An exact date match would leave slot 0 blank.
TEST_F(ServerSeries, WeekBarsTakeTheRecordOfTheirWeek) {
    obj.SetFrequency(9);
    std::vector<QVHistData> weeks(2);
    weeks[0].tradeDate = 20240531;   // week of 26 May
    weeks[1].tradeDate = 20240607;   // week of 2 June
    obj.AddSeries(nullptr, 0, nullptr, weeks.data(), 2, 0, 2, 2, 0, 0, 0);
    std::vector<Rec1> recs = {{20240529, 0, 1.0}, {20240607, 0, 2.0}};
    std::vector<char> out;
    obj.AlignTAData(nullptr, recs.data(), 2, 1, &out);
    EXPECT_EQ(Slot(out, 0), 1.0);
    EXPECT_EQ(Slot(out, 1), 2.0) << "a record dated on the Friday of the bar's week";
}

} // namespace

namespace {

// A frequency, a moment and the index of the bar expected for it, with -1 where no bar covers the
// moment.
struct FindCase {
    int freq, date, time, bar;
};

class FindBar : public ::testing::TestWithParam<FindCase> {};

// FindBarByTime takes the frequency as an argument, so the same seven bars can be searched by day,
// week, month or minute without being loaded again.
TEST_P(FindBar, ByCalendarUnit) {
    // Sat 1, Mon 3, Wed 5, Fri 7, Sun 9, Mon 10 June 2024 and Mon 1 July.
    const int dates[] = {20240601, 20240603, 20240605, 20240607, 20240609, 20240610, 20240701};
    std::vector<QVHistData> bars(7);
    for (int i = 0; i < 7; ++i) {
        bars[static_cast<size_t>(i)].tradeDate = dates[i];
        // The times rise by one minute per bar, from 09:00:00 to 09:06:00, so a minute search has
        // one candidate and bar 2 stands at 09:02:00.
        bars[static_cast<size_t>(i)].time = 90000 + 100 * i;
        bars[static_cast<size_t>(i)].close = 100;
    }
    const FindCase& c = GetParam();
    CTAObj obj;
    obj.AddSeries(nullptr, 0, nullptr, bars.data(), 7, 0, 7, 7, 0, 0, 0);
    EXPECT_EQ(obj.FindBarByTime(c.freq, c.date, c.time), c.bar) << c.freq << " " << c.date;
}

// Where several bars share the unit, the last one is returned: 15 June finds bar 5, the 10th, as
// the newest bar of June. At minute frequency 09:02:15 falls into bar 2's minute, while 09:03:00
// on the same day matches nothing. A zero date or 30 February gives -1.
INSTANTIATE_TEST_SUITE_P(
    Table, FindBar,
    ::testing::Values(FindCase{8, 20240605, 0, 2}, FindCase{8, 20240604, 0, -1},
                      FindCase{9, 20240606, 0, 3},    // the week of Sun 2 to Sat 8 ends with Friday's bar
                      FindCase{9, 20240601, 0, 0},    // Saturday closes the week before
                      FindCase{9, 20240609, 0, 5},    // Sunday starts a new week
                      FindCase{10, 20240615, 0, 5}, FindCase{10, 20240702, 0, 6},
                      FindCase{2, 20240605, 90215, 2}, FindCase{2, 20240605, 90300, -1},
                      FindCase{8, 0, 0, -1}, FindCase{8, 20240230, 0, -1}));

} // namespace
