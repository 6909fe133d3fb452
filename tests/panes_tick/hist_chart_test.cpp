// The history tick chart: the months of the day list, the default day, the
// title line's figures, and the chart on the simulated market (the day
// before the trade date shown, another day chosen, a day with no data).
#include "tick_pane_fixture.h"
#include "tick_rows_check.h"

#include "panes/tick/chart/histtickchartwnd.h"
#include "common/paint/colorset.h"
#include "qvstock/stockkey.h"
#include "win32/afxext.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>

using namespace ticktest;

namespace {

// The list holds six months and ends with the month of the date given. Counting back crosses the
// year end, so 20260105 starts at 202508. For 20110315 the six would begin at 201010, but the
// months before 201101 are dropped and three remain, so a caller must not count on six entries.
TEST(HistTickChartRules, SixMonthsEndingThisMonthAfter2011) {
    EXPECT_STREQ("202607,202608,202609,202610,202611,202612", CHistTickChartWnd::GetHistMonthsText(20261219));
    EXPECT_STREQ("202508,202509,202510,202511,202512,202601", CHistTickChartWnd::GetHistMonthsText(20260105));
    EXPECT_STREQ("201101,201102,201103", CHistTickChartWnd::GetHistMonthsText(20110315)) << "months up to 201100 left out";
}

// The trade date itself is not taken even when it is listed: for 20261218 the answer is 20261216.
// When nothing in the list is earlier, as with the empty list or with 20270104 against 20270101,
// the result is the plain calendar day before, which need not be a trading day.
TEST(HistTickChartRules, DefaultDayIsTheLastListedBeforeTheTradeDate) {
    EXPECT_EQ(20261216, CHistTickChartWnd::DefaultDateOf({20261211, 20261215, 20261216, 20261218}, 20261218));
    EXPECT_EQ(20261217, CHistTickChartWnd::DefaultDateOf({}, 20261218)) << "no list: the day before";
    EXPECT_EQ(20261231, CHistTickChartWnd::DefaultDateOf({20270104}, 20270101)) << "across a year end";
}

// The input order is the priority and the result order is the order on the line, so 47 is last in
// the input yet first in the result when everything fits.
TEST(HistTickChartRules, TitleFiguresTakenByPriorityDrawnInTimeOrder) {
    // field, width: room for two figures after x = 10 (8 pixels between).
    const std::vector<std::pair<int, int>> widths{{48, 40}, {78, 30}, {52, 50}, {79, 30}, {47, 50}};
    // 48 takes 10 to 50, then after the gap 78 takes 58 to 88, inside the right edge of 90.
    // Anything further would start at 96, past the edge.
    EXPECT_EQ((std::vector<int>{48, 78}), CHistTickChartWnd::TitleFieldsThatFit(widths, 10, 90));
    EXPECT_EQ((std::vector<int>{47, 48, 78, 79, 52}), CHistTickChartWnd::TitleFieldsThatFit(widths, 0, 1000));
    // A figure that does not fit is passed over for a narrower one after it.
    EXPECT_EQ((std::vector<int>{48, 78, 79}), CHistTickChartWnd::TitleFieldsThatFit(widths, 0, 130));
    // At 140 figure 52 fits, from 86 to 136, and leaves no room for 79. At 130 it did not fit, so
    // 79 took 86 to 116 instead. Ten pixels more swap one figure for another rather than adding
    // one.
    EXPECT_EQ((std::vector<int>{48, 78, 52}), CHistTickChartWnd::TitleFieldsThatFit(widths, 0, 140));
    EXPECT_TRUE(CHistTickChartWnd::TitleFieldsThatFit(widths, 500, 400).empty());
}

class HistTickChart : public TickPaneFixture {};

// The second half needs the state of the first, since it tests a change away from 20240604. At
// both stops the daily figures are compared with those the symbol keeps for the shown day, not
// with its live ones.
TEST_F(HistTickChart, ShowsTheDayBeforeAndAChosenDay) {
    auto* chart = dynamic_cast<CHistTickChartWnd*>(ShowSubKind("2330.TW", CHistTickChartWnd::kKind));
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->IsHistSupported());
    CStockKey* key = chart->GetStockKey();
    ASSERT_NE(key, nullptr);
    Run(1);
    // The test clock's trade date is 2024-06-05 (a Wednesday).
    EXPECT_EQ(20240604, chart->GetHistDate());
    EXPECT_GT(chart->GetTickCurrentIndex(key, 1), 0) << "the day's trades";
    // The chart reads the chosen day's rows: its walks read through its accessors.
    EXPECT_FALSE(chart->ReadsKeyTicks());
    EXPECT_GT(ExpectTickRowsAsTheChartReads(*chart, key, 1), 0);
    ExpectTickRowsAsTheChartReads(*chart, key, 50);
    EXPECT_EQ(key->GetHistDailyField(20240604, 48), chart->GetField(key, 48));
    EXPECT_NE(key->GetField(48), QV_MISSING);
    EXPECT_EQ(key->GetField(128), chart->GetField(key, 128)) << "the scale is the live one";
    SavePanePicture("tick-hist-chart.png");

    // Another day, as the calendar hands it over.
    COleDateTime friday(2024, 5, 31, 0, 0, 0);
    // The message carries the address of a COleDateTime on the test's stack. That works because
    // SendMessage returns after the chart has handled it.
    EXPECT_EQ(1, chart->SendMessage(WM_HIST_DATE_CHOSEN, 0, reinterpret_cast<LPARAM>(&friday)));
    Run(1);
    EXPECT_EQ(20240531, chart->GetHistDate());
    EXPECT_GT(chart->GetTickCurrentIndex(key, 1), 0);
    EXPECT_EQ(key->GetHistDailyField(20240531, 6), chart->GetField(key, 6));
    // The same day again changes nothing; no date is refused.
    EXPECT_EQ(1, chart->SendMessage(WM_HIST_DATE_CHOSEN, 0, reinterpret_cast<LPARAM>(&friday)));
    EXPECT_EQ(0, chart->SendMessage(WM_HIST_DATE_CHOSEN, 0, 0));
}

TEST_F(HistTickChart, TheCalendarHandsTheChosenDayToTheChart) {
    auto* chart = dynamic_cast<CHistTickChartWnd*>(ShowSubKind("2330.TW", CHistTickChartWnd::kKind));
    ASSERT_NE(chart, nullptr);
    Run(1);
    COleDateTime friday(2024, 5, 31, 0, 0, 0);
    // The chart is first moved off its default day, so that 20240604 further down can be told from
    // a chart that never changed.
    chart->SendMessage(WM_HIST_DATE_CHOSEN, 0, reinterpret_cast<LPARAM>(&friday));
    ASSERT_EQ(20240531, chart->GetHistDate());
    CHistDateButton* button = chart->GetDateButton();
    ASSERT_NE(button, nullptr);
    // A day in the calendar.
    button->OpenPopup();
    CHistDatePopup* popup = button->GetPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->GetSafeHwnd());
    ASSERT_TRUE(popup->GetCalendar().SetCurSel(COleDateTime(2024, 5, 28, 0, 0, 0)));
    SavePanePicture("tick-hist-calendar.png");
    popup->Close(TRUE);
    // Close(TRUE) takes the selected day and destroys the window, yet the popup object is still
    // asked for its handle here, so it must outlive its window.
    EXPECT_FALSE(popup->GetSafeHwnd());
    EXPECT_EQ(20240528, chart->GetHistDate());
    // The last day offered is the default one: the calendar opens on a later
    // day held to it.
    button->SetDate(COleDateTime(2024, 6, 10, 0, 0, 0));
    button->OpenPopup();
    popup = button->GetPopup();
    ASSERT_TRUE(popup && popup->GetSafeHwnd());
    popup->Close(TRUE);
    // 20240610 lies past the last day offered, so closing with the choice gives 20240604, the day
    // before the trade date 20240605.
    EXPECT_EQ(20240604, chart->GetHistDate());
    // Escape closes it without a choice.
    button->OpenPopup();
    popup = button->GetPopup();
    ASSERT_TRUE(popup && popup->GetSafeHwnd());
    popup->GetCalendar().SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(popup->GetSafeHwnd());
    EXPECT_EQ(20240604, chart->GetHistDate());
}

TEST_F(HistTickChart, ADayWithoutTradingShowsItHasNoData) {
    auto* chart = dynamic_cast<CHistTickChartWnd*>(ShowSubKind("2330.TW", CHistTickChartWnd::kKind));
    ASSERT_NE(chart, nullptr);
    Run(1);
    CClientDC dc(chart);
    // The answer tells whether the text took the chart's place: FALSE while the shown day has
    // data, TRUE below once an unlisted day is chosen.
    EXPECT_FALSE(chart->DrawUnavailableText(&dc));
    COleDateTime saturday(2024, 6, 1, 0, 0, 0);
    chart->SendMessage(WM_HIST_DATE_CHOSEN, 0, reinterpret_cast<LPARAM>(&saturday));
    EXPECT_FALSE(chart->IsHistDateListed(20240601));
    EXPECT_TRUE(chart->DrawUnavailableText(&dc)) << "the no-data text in place of the chart";
    SavePanePicture("tick-hist-nodata.png");
}

TEST_F(HistTickChart, ANarrowChartKeepsItsTitleAndBothFigureRows) {
    auto* chart = dynamic_cast<CHistTickChartWnd*>(ShowSubKind("2330.TW", CHistTickChartWnd::kKind));
    ASSERT_NE(chart, nullptr);
    Run(1);
    host.MoveWindow(0, 0, 300, 560, TRUE);
    frame->MoveWindow(0, 0, 300, 560, TRUE);
    pane->MoveWindow(0, 0, 300, 560, TRUE);
    // The windows are sized from the host inward, and WM_SIZE is also sent by hand so that the
    // pane handles the size of 300 by 560 before the chart's parts are measured.
    pane->SendMessage(WM_SIZE, 0, MAKELPARAM(300, 560));
    win32ui::PumpPendingMessages();
    CRect client, title, strip, rest;
    chart->GetClientRect(&client);
    CClientDC dc(chart);
    ASSERT_TRUE(chart->SplitHistTitleAndFields(&dc, client, title, strip, rest));
    EXPECT_EQ(title.bottom, rest.top);
    EXPECT_EQ(rest.bottom, strip.top);
    EXPECT_GT(rest.Height(), strip.Height()) << "the chart keeps most of the height";
    SavePanePicture("tick-hist-narrow.png");
}

TEST_F(HistTickChart, ChoosingADayWithoutDataForgetsTheVolumeLabels) {
    auto* chart = dynamic_cast<CHistTickChartWnd*>(ShowSubKind("2330.TW", CHistTickChartWnd::kKind));
    ASSERT_NE(chart, nullptr);
    Run(1);
    ASSERT_EQ(20240604, chart->GetHistDate());
    // This has to refer to the chart's own labels: they are read again after the day changes, and
    // a copy would still show the old axis. No time is run in between, so they must be cleared
    // while the choice is handled.
    const auto& labels = chart->GetVolumeLabels();
    ASSERT_TRUE(std::any_of(labels.begin(), labels.end(), [](int v) { return v != 0; })) << "the day's volume axis";
    COleDateTime saturday(2024, 6, 1, 0, 0, 0);
    chart->SendMessage(WM_HIST_DATE_CHOSEN, 0, reinterpret_cast<LPARAM>(&saturday));
    EXPECT_TRUE(std::all_of(labels.begin(), labels.end(), [](int v) { return v == 0; }));
    // The chosen day's date, not the live trade date.
    CStockKey* key = chart->GetStockKey();
    // Field 3 is read as a time_t and must be local midnight of the chosen day. tm_year counts
    // from 1900 and tm_mon from 0, so 5 is June.
    const std::time_t midnight = static_cast<std::time_t>(chart->GetField(key, 3));
    std::tm local{};
    localtime_r(&midnight, &local);
    EXPECT_EQ(2024 - 1900, local.tm_year);
    EXPECT_EQ(5, local.tm_mon);
    EXPECT_EQ(1, local.tm_mday);
    EXPECT_EQ(0, local.tm_hour + local.tm_min + local.tm_sec);
}

TEST_F(HistTickChart, APastDayOfAnotherDateDoesNotReloadTheChart) {
    auto* chart = dynamic_cast<CHistTickChartWnd*>(ShowSubKind("2330.TW", CHistTickChartWnd::kKind));
    ASSERT_NE(chart, nullptr);
    Run(1);
    CStockKey* key = chart->GetStockKey();
    ASSERT_EQ(20240604, chart->GetHistDate());
    // A notification record of kind 42: the symbol id, the data kind at 20
    // and the date at 24.
    auto record = [&](int date) {
        // The record starts as zeros and at most 19 characters are copied, so the id stays
        // terminated before the kind at 20. memcpy writes the numbers because a char array
        // promises no alignment for them.
        std::array<char, 32> r{};
        std::strncpy(r.data(), key->GetID().GetString(), 19);
        const uint16_t kind = 1;
        const int32_t day = date;
        std::memcpy(r.data() + 20, &kind, sizeof kind);
        std::memcpy(r.data() + 24, &day, sizeof day);
        return r;
    };
    CRect repaint;
    auto other = record(20240603);
    EXPECT_EQ(0, chart->OnHistNotify(42, reinterpret_cast<LPARAM>(other.data()), repaint));
    EXPECT_TRUE(repaint.IsRectEmpty());
    auto shown = record(20240604);
    EXPECT_EQ(1, chart->OnHistNotify(42, reinterpret_cast<LPARAM>(shown.data()), repaint));
    CRect client;
    chart->GetClientRect(&client);
    EXPECT_EQ(client, repaint) << "the day reloaded paints the whole chart";
}

TEST_F(HistTickChart, TheDateButtonShowsThePictureOfTheSchemeStyle) {
    auto* chart = dynamic_cast<CHistTickChartWnd*>(ShowSubKind("2330.TW", CHistTickChartWnd::kKind));
    ASSERT_NE(chart, nullptr);
    Run(1);
    CHistDateButton* button = chart->GetDateButton();
    ASSERT_TRUE(button && button->GetSafeHwnd());
    EXPECT_TRUE(button->GetStyle() & WS_VISIBLE);
    CColorSet* scheme = chart->GetColorScheme();
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->GetStyle(), button->GetCell());
    CBitmap picture;
    EXPECT_TRUE(picture.LoadBitmap(26075)) << "the button's pictures are built in";
}

} // namespace

// The drawing tools on the past day: points carry the shown day and its
// trades; a symbol whose days cannot be shown takes no tool.
TEST_F(HistTickChart, ToolPointsAreOfTheShownDay) {
    auto* chart = dynamic_cast<CHistTickChartWnd*>(ShowSubKind("2330.TW", CHistTickChartWnd::kKind));
    ASSERT_NE(chart, nullptr);
    CStockKey* key = chart->GetStockKey();
    Run(1);
    ASSERT_EQ(20240604, chart->GetHistDate());
    EXPECT_EQ(chart->TradeDate(key), 20240604);
    const int n = chart->GetTickCurrentIndex(key, 1);
    ASSERT_GT(n, 1);
    ToolPoint tp{};
    BOOL inside = FALSE;
    ASSERT_TRUE(chart->AnchorToToolPoint(0, 1, 20240604, n - 1, chart->GetTickField(key, 1, n - 1, 48), &tp, &inside));
    EXPECT_EQ(tp.close, chart->GetTickField(key, 1, n - 1, 48));
    // An anchor names its day as well as its row. The same row and price under 20240605 are
    // refused although that is the live trade date, which keeps a drawing from landing on another
    // day's trades.
    EXPECT_FALSE(chart->AnchorToToolPoint(0, 1, 20240605, n - 1, tp.value, &tp, &inside)) << "not the shown day";
    TearDownPane();

    chart = dynamic_cast<CHistTickChartWnd*>(ShowSubKind("TSE.TW", CHistTickChartWnd::kKind));
    // If this symbol gets no history chart at all, the two refusals are not checked.
    if (chart) {
        EXPECT_FALSE(chart->IsHistSupported());
        EXPECT_FALSE(chart->CanUseTool(13));
    }
}
