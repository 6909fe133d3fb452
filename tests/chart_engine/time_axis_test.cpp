// The time axis: which bars the collectors label by frequency, their texts,
// weights and priorities, the right-edge rule, the unit-based time marks and
// the ordering of (date, time) pairs by the unit of a frequency.
#include "chart/taobj.h"
#include "resources/ui.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

struct Placed {
    std::vector<std::string> texts;
    std::vector<bool> bold;
    std::vector<int> bars;
};

class TimeAxis : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        dc = mem.GetDC(1200, 40);
    }
    // Labels of the pairs first..last-1 over a plot `width` wide.
    Placed Collect(const Pairs& pairs, int freq, int width, int last = -1) {
        if (last < 0) last = static_cast<int>(pairs.size());
        std::vector<int> xs;
        std::vector<TimeLabel> labels;
        std::vector<RECT> rects;
        obj.CollectTimeLabels(dc, nullptr, nullptr, &pairs, 0, 0, width, 20, freq, 0, last, 0, &xs, &labels, &rects,
                              false);
        Placed p;
        EXPECT_EQ(xs.size(), labels.size());
        EXPECT_EQ(rects.size(), labels.size());
        for (const TimeLabel& l : labels) {
            p.texts.emplace_back(l.text.GetString());
            p.bold.push_back(l.major);
            p.bars.push_back(l.bar);
        }
        return p;
    }
    static bool Has(const Placed& p, const std::string& text) {
        for (const auto& t : p.texts)
            if (t == text) return true;
        return false;
    }

    CMemDC mem;
    CDC* dc = nullptr;
    CTAObj obj;
};

TEST_F(TimeAxis, OneBarGetsTheFullFirstText) {
    struct Case {
        int freq;
        std::pair<int, int> pair;
        const char* text;
    };
    const Case cases[] = {
        {2, {20240605, 93000}, "06/05 09:30"},
        {8, {20240605, 0}, "2024/06/05"},
        {9, {20240605, 0}, "2024/06/05"},
        {16, {20240605, 0}, "2024"},
        {10, {20240605, 0}, "2024/06"},
    };
    for (const Case& c : cases) {
        // Two slots, the second (the window's last) never labelled.
        const Placed p = Collect(Pairs{c.pair, {0, 0}}, c.freq, 600, 1);
        ASSERT_EQ(p.texts.size(), 1u) << c.freq;
        EXPECT_EQ(p.texts[0], c.text) << c.freq;
        EXPECT_FALSE(p.bold[0]);
    }
    EXPECT_TRUE(Collect(Pairs{{20240605, 0}}, 23, 600).texts.empty());
}

TEST_F(TimeAxis, DailyBarsAcrossAYearEnd) {
    Pairs days;
    for (int d = 2; d <= 31; ++d) days.emplace_back(20231100 + d, 0);
    for (int d = 1; d <= 31; ++d) days.emplace_back(20231200 + d, 0);
    for (int d = 2; d <= 31; ++d) days.emplace_back(20240100 + d, 0);
    days.emplace_back(20240201, 0);
    const Placed p = Collect(days, 8, 1100);
    ASSERT_GE(p.texts.size(), 3u);
    EXPECT_EQ(p.texts[0], "2023/11/02");
    EXPECT_TRUE(Has(p, "12"));
    // The first January bar: year and month, bold.
    ASSERT_TRUE(Has(p, "2024/01"));
    for (size_t i = 0; i < p.texts.size(); ++i)
        EXPECT_EQ(p.bold[i], p.texts[i] == "2024/01") << p.texts[i];
}

TEST_F(TimeAxis, WeeklyBarsLabelQuartersAndYears) {
    Pairs weeks;
    int date = 20230106;
    for (int k = 0; k < 70; ++k) {
        weeks.emplace_back(date, 0);
        // Seven days on, by the calendar.
        int y = date / 10000, m = date / 100 % 100, d = date % 100 + 7;
        static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const int dim = kDays[m - 1] + (m == 2 && y % 4 == 0 ? 1 : 0);
        if (d > dim) {
            d -= dim;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
        date = y * 10000 + m * 100 + d;
    }
    const Placed p = Collect(weeks, 9, 1150);
    EXPECT_EQ(p.texts[0], "2023/01/06");
    EXPECT_TRUE(Has(p, "03"));
    EXPECT_TRUE(Has(p, "06"));
    EXPECT_TRUE(Has(p, "09"));
    EXPECT_FALSE(Has(p, "12"));
    ASSERT_TRUE(Has(p, "2024"));
    for (size_t i = 0; i < p.texts.size(); ++i) EXPECT_EQ(p.bold[i], p.texts[i] == "2024") << p.texts[i];
}

TEST_F(TimeAxis, IntradayDayLabelsOutrankHourLabels) {
    // The newest hour of one day, then the next day's first bar one slot on:
    // the two labels collide and the day label takes the hour label's place.
    Pairs minutes;
    for (int m = 0; m < 50; ++m) minutes.emplace_back(20240604, 90000 + m / 60 * 10000 + m % 60 * 100);
    minutes.emplace_back(20240604, 130000);
    minutes.emplace_back(20240605, 90000);
    for (int m = 1; m < 10; ++m) minutes.emplace_back(20240605, 90000 + m * 100);
    const int width = static_cast<int>(minutes.size()) * 4;
    const Placed p = Collect(minutes, 2, width);
    ASSERT_GE(p.texts.size(), 2u);
    EXPECT_FALSE(Has(p, "13"));
    EXPECT_TRUE(Has(p, "06/05"));
    for (size_t i = 0; i < p.texts.size(); ++i)
        if (p.texts[i] == "06/05") EXPECT_TRUE(p.bold[i]);
    // Swapped: an hour label after a day label never replaces it.
    Pairs later;
    later.emplace_back(20240604, 90000);
    for (int m = 1; m < 40; ++m) later.emplace_back(20240604, 90000 + m * 100);
    later.emplace_back(20240605, 90000);
    later.emplace_back(20240605, 100000);
    for (int m = 1; m < 5; ++m) later.emplace_back(20240605, 100000 + m * 100);
    const Placed q = Collect(later, 2, static_cast<int>(later.size()) * 4);
    EXPECT_TRUE(Has(q, "06/05"));
    EXPECT_FALSE(Has(q, "10"));
}

TEST_F(TimeAxis, ALabelReachingPastTheRightEdgeIsDropped) {
    // A label reserves its width and that of a "9": one pixel less and it
    // is not placed.
    const int w = static_cast<int>(dc->GetTextExtent(CString("2024/06/05")).cx);
    const int nine = static_cast<int>(dc->GetTextExtent(CString("9")).cx);
    const Pairs one{{20240605, 0}, {0, 0}};
    EXPECT_EQ(Collect(one, 8, w + nine, 1).texts.size(), 1u);
    EXPECT_TRUE(Collect(one, 8, w + nine - 1, 1).texts.empty());
}

TEST_F(TimeAxis, UnitMarksEveryHalfHour) {
    std::vector<QVHistData> bars;
    const auto bar = [](int date, int time) {
        QVHistData b{};
        b.tradeDate = b.date = date;
        b.time = time;
        b.open = b.high = b.low = b.close = 100;
        return b;
    };
    for (int t : {90000, 91500, 93000, 93000, 100000, 101500, 103000}) bars.push_back(bar(20240605, t));
    obj.AddSeries(nullptr, 0, nullptr, bars.data(), 7, 0, 7, 7, 0, 0, 0);
    obj.SetTimeAxisMode(3);
    ASSERT_EQ(obj.CalcTimeAxisMarks(dc, nullptr, nullptr, 0, 0, 1000, 100, 0, 100, 1000, 120, 0, false), 1);
    std::vector<std::string> texts;
    for (const TimeMark& m : obj.GetTimeMarks()) texts.emplace_back(m.text.GetString());
    // Every bar at minute 0 or 30, the first as the day's mark; the repeat
    // at 09:30 has room here.
    EXPECT_EQ(texts, (std::vector<std::string>{"6/05  09:00", "09:30", "09:30", "10:00", "10:30"}));
    // Month unit: the first bar is marked (the previous date starts at -1).
    obj.SetTimeAxisMode(0);
    ASSERT_EQ(obj.CalcTimeAxisMarks(dc, nullptr, nullptr, 0, 0, 1000, 100, 0, 100, 1000, 120, 0, false), 1);
    ASSERT_EQ(obj.GetTimeMarks().size(), 1u);
    EXPECT_STREQ(obj.GetTimeMarks()[0].text, "2024/06");
    // Chosen from the counts: one month, one day, two hours, then three
    // half hours, the first unit counted more than twice.
    ASSERT_EQ(obj.CalcTimeAxisMarks(dc, nullptr, nullptr, 0, 0, 1000, 100, 0, 100, 1000, 120, 0, true), 1);
    EXPECT_EQ(obj.GetTimeAxisMode(), 3);
    CTAObj empty;
    EXPECT_EQ(empty.CalcTimeAxisMarks(dc, nullptr, nullptr, 0, 0, 1000, 100, 0, 100, 1000, 120, 0, false), 0);
}

TEST(TimeUnits, PairsOrderedByTheUnitOfTheFrequency) {
    struct Case {
        int freq;
        std::pair<int, int> a, b;
        bool less;
    };
    const Case cases[] = {
        {8, {20240604, 150000}, {20240605, 90000}, true},
        {8, {20240605, 90000}, {20240605, 150000}, false},
        {9, {20240603, 0}, {20240607, 0}, false},   // Monday and Friday of one week
        {9, {20240607, 0}, {20240610, 0}, true},
        {10, {20240601, 0}, {20240630, 0}, false},
        {10, {20240630, 0}, {20240701, 0}, true},
        {1, {20240605, 90000}, {20240605, 90001}, true},
        {2, {20240605, 90000}, {20240605, 90059}, false},
        {2, {0, 0}, {20240605, 90000}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(FreqTimeLess(c.freq)(c.a, c.b), c.less) << c.freq << " " << c.a.first;
    const Pairs weeks = {{20240531, 0}, {20240607, 0}, {20240614, 0}};
    EXPECT_EQ(CTAObj::FindBarByDateTime(weeks, 20240605, 0, 9), 1);
    EXPECT_EQ(CTAObj::FindBarByDateTime(weeks, 20240620, 0, 9), -1);
    EXPECT_EQ(CTAObj::FindBarByDateTime(weeks, 20240607, 0, 8), 1);
}

} // namespace
