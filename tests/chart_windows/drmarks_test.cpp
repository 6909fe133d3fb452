// The ex-dividend and ex-rights marks: which bar an event belongs to by the
// chart's frequency, the balloon's title and lines, and on a weekly K-line
// chart of the simulated market the icons above the bars and the balloon
// that follows the mouse.
#include "chart/drmarks.h"
#include "chart/taobj.h"
#include "chartwnd_fixture.h"
#include "dizi/balloonhelp.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

TEST(DRMarks, AnEventBelongsToTheBarOfItsPeriod) {
    struct Case {
        int freq, event, bar, next;
        bool last, matches;
    };
    const Case cases[] = {
        // Weeks run from Sunday to Saturday: Sunday 2024-06-02 opens the week
        // of Friday 2024-06-07, and Saturday 2024-06-01 closes the one before.
        {9, 20240602, 20240607, 20240614, false, true},
        {9, 20240601, 20240607, 20240614, false, false},
        {12, 20240601, 20240531, 20240607, false, true},
        // Days: from the bar up to the next bar; the last bar its own date only.
        {8, 20240604, 20240603, 20240605, false, true},
        {8, 20240605, 20240603, 20240605, false, false},
        {8, 20240605, 20240605, 20240605, true, true},
        {8, 20240606, 20240605, 20240605, true, false},
        {10, 20240620, 20240628, 0, false, true},
        {13, 20240720, 20240628, 0, false, false},
        {14, 20240515, 20240628, 0, false, true},
        {14, 20240331, 20240628, 0, false, false},
        {15, 20240101, 20240628, 0, false, true},
        {15, 20240701, 20240628, 0, false, false},
        {16, 20241231, 20240628, 0, false, true},
        {16, 20231231, 20240628, 0, false, false},
        {8, 0, 20240628, 0, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDRMarks::EventMatches(c.freq, c.event, c.bar, c.next, c.last), c.matches)
            << c.freq << " " << c.event << " " << c.bar;
}

TEST(DRMarks, EventsOfOneBarShareAnIconInDateOrder) {
    sorvik::res::InstallResourceLoaders();
    CDRMarks marks;
    marks.AddEvent(POINT{10, 20}, {"20240710", "cash", "1"});
    marks.AddEvent(POINT{30, 20}, {"20240801", "other", "1"});
    marks.AddEvent(POINT{10, 20}, {"20240705", "stock", "2"});
    ASSERT_EQ(marks.GetAreas().size(), 2u);
    const auto& texts = marks.GetAreas()[0].Texts;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Date, CString("20240705"));
    EXPECT_EQ(texts[1].Date, CString("20240710"));
    // Kinds that differ take the title of both.
    EXPECT_EQ(CDRMarks::BalloonTitle(texts), CStrUtil::LoadResourceString(CDRMarks::kTitleBoth));
    EXPECT_EQ(CDRMarks::BalloonTitle(marks.GetAreas()[1].Texts), CStrUtil::LoadResourceString(CDRMarks::kTitleCash));
    const CString content = CDRMarks::BalloonContent(texts);
    EXPECT_EQ(content, CStrUtil::LoadResourceString(CDRMarks::kLabelStock) + ":2024/07/05\nstock\n" +
                           CStrUtil::LoadResourceString(CDRMarks::kLabelCash) + ":2024/07/10\ncash");
    EXPECT_EQ(CDRMarks::BalloonContent({{"20240101", "x", "7"}}), CString("2024/01/01\nx"));
}

namespace {

class DRMarksOnChart : public ChartWindow {
protected:
    // A weekly chart of two years with the marks on.
    void OpenWeekly() {
        OpenMarket(12 * 3600);
        pane.settings.showDR = true;
        CreateChart(700, 420, 9);
        Paint();
    }
};

} // namespace

TEST_F(DRMarksOnChart, IconsStandAboveTheBarsWithEventsAndTheBalloonFollowsTheMouse) {
    OpenWeekly();
    CDRMarks& marks = chart->GetDRMarks();
    ASSERT_FALSE(marks.GetAreas().empty());
    const RECT plot = chart->GetEngine()->GetMainRect();
    // The icons stay between the centres of the first and the last bar slot.
    const RECT inset = CDRMarks::InsetBarRect(plot.left, plot.top, plot.right, plot.bottom, chart->GetBarWidth());
    for (const auto& a : marks.GetAreas()) {
        ASSERT_FALSE(IsRectEmpty(&a.Rect));
        EXPECT_GE(a.Rect.left, inset.left);
        EXPECT_LE(a.Rect.right, inset.right);
        EXPECT_LE(a.Rect.bottom, a.Anchor.y);   // above its bar's high
        EXPECT_GE(a.Rect.top, plot.top);
        for (const auto& t : a.Texts) EXPECT_LE(std::atoi(t.Date.GetString()), kDate);
    }
    const RECT icon = marks.GetAreas()[0].Rect;
    const POINT on{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    // Marks off: the balloon is neither opened nor closed.
    EXPECT_EQ(marks.OnMouseMove(on.x, on.y, FALSE), 0);
    EXPECT_EQ(marks.GetBalloon(), nullptr);
    EXPECT_EQ(marks.OnMouseMove(on.x, on.y, TRUE), 1);
    ASSERT_NE(marks.GetBalloon(), nullptr);
    EXPECT_EQ(marks.GetBalloon()->GetContent(), CDRMarks::BalloonContent(marks.GetAreas()[0].Texts));
    CBalloonHelp* open = marks.GetBalloon();
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/drmarks_chart.png").c_str()));
        EXPECT_TRUE(win32ui::RenderWindowToPng(open->GetSafeHwnd(), (std::string(dir) + "/drmarks_balloon.png").c_str()));
    }
    // Inside the same icon the balloon stays.
    EXPECT_EQ(marks.OnMouseMove(icon.left, icon.top, TRUE), 0);
    EXPECT_EQ(marks.GetBalloon(), open);
    EXPECT_EQ(marks.OnMouseMove(icon.left, icon.top, FALSE), 0);
    EXPECT_EQ(marks.GetBalloon(), open);
    // Off every icon it closes.
    EXPECT_EQ(marks.OnMouseMove(plot.left + 1, plot.bottom - 2, TRUE), 1);
    EXPECT_EQ(marks.GetBalloon(), nullptr);
    EXPECT_EQ(marks.GetCurrentArea(), -1);
}

TEST_F(DRMarksOnChart, EventsAfterTodayAndChartsWithoutTheSettingShowNoMarks) {
    OpenWeekly();
    CDRMarks& marks = chart->GetDRMarks();
    ASSERT_FALSE(marks.GetAreas().empty());
    CMemDC mem;
    CDC* dc = mem.GetDC(700, 420);
    // Today before every event: nothing marked.
    ASSERT_TRUE(marks.ShowMarks(dc, &key, 9, chart->GetEngine(), &colors, chart->GetEngine()->GetMainRect(), 1, 19900101));
    EXPECT_TRUE(marks.GetAreas().empty());
    pane.settings.showDR = false;
    Paint();
    EXPECT_TRUE(chart->GetDRMarks().GetAreas().empty());
    EXPECT_FALSE(marks.ShowMarks(dc, nullptr, 9, chart->GetEngine(), &colors, RECT{0, 0, 10, 10}, 1));
}

// The two-symbol chart's placing by date: the same events on the same bars
// as the K-line chart's, with icons over the close line's slots.
TEST_F(DRMarksOnChart, MarksByDateOnASharedTimeAxisMatchTheBarsMarks) {
    OpenWeekly();
    const auto byBars = chart->GetDRMarks().GetAreas();
    ASSERT_FALSE(byBars.empty());
    CTAObj* engine = chart->GetEngine();
    auto price = engine->GetPriceSeries();
    ASSERT_TRUE(price && price->GetBars());
    // The axis holds the shown bars, as the two-symbol chart collects them.
    std::vector<std::pair<int, int>> slots;
    for (int i = price->GetLead(); i < price->GetVisibleEnd() && i < price->GetDataCount(); ++i) {
        const QVHistData& b = price->GetBars()[i];
        slots.emplace_back(b.date > 0 ? b.date : b.tradeDate, b.time);
    }
    CMemDC mem;
    CDC* dc = mem.GetDC(700, 420);
    const RECT area = engine->GetMainRect();
    CDRMarks marks;
    ASSERT_TRUE(marks.ShowMarksByDate(dc, &key, 9, engine, &colors, slots, area.left, area.top, area.right, area.bottom,
                                      0, 0, static_cast<int>(slots.size()) - 1));
    ASSERT_EQ(marks.GetAreas().size(), byBars.size());
    for (size_t i = 0; i < byBars.size(); ++i) {
        ASSERT_EQ(marks.GetAreas()[i].Texts.size(), byBars[i].Texts.size());
        EXPECT_EQ(marks.GetAreas()[i].Texts.front().Date, byBars[i].Texts.front().Date);
        EXPECT_FALSE(IsRectEmpty(&marks.GetAreas()[i].Rect));
    }
    // Nothing on an axis that holds none of the bars.
    ASSERT_TRUE(marks.ShowMarksByDate(dc, &key, 9, engine, &colors, {{19000101, 0}}, area.left, area.top, area.right,
                                      area.bottom, 0, 0, 0));
    EXPECT_TRUE(marks.GetAreas().empty());
    EXPECT_EQ(CDRMarks::InsetBarRect(0, 0, 100, 50, 8).left, 5);
    EXPECT_EQ(CDRMarks::InsetBarRect(0, 0, 100, 50, 8).right, 95);
    EXPECT_EQ(CDRMarks::InsetBarRect(0, 0, 100, 50, 0).left, 1);
}
