// The intraday mini chart of the integrated information window: times and
// prices to pixels over the sessions, and the chart of a listed stock on the
// simulated market (its range round the reference, the hour labels, the
// levels, and what notifications repaint).
#include "tick_pane_fixture.h"

#include "panes/tick/info/integratedinfownd.h"
#include "panes/tick/info/panechartwnd.h"
#include "panes/tick/chart/tickchartcalc.h"
#include "panes/tick/pane/tickmodedata.h"
#include "dizi/fontref.h"
#include "qvstock/qvdefs.h"
#include "qvstock/qvstock.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ticktest;

namespace {

TEST(TickAxisMapper, TimesFollowTheSessionsJoinedEndToEnd) {
    CTickAxisMapper mapper;
    const RECT area{10, 0, 111, 50};   // 100 pixels from the first to the last column
    EXPECT_EQ(mapper.TimeToX(area, 36000), 10) << "no sessions yet";
    // 9:00-10:00 and 11:00-12:00: two hours in all.
    mapper.SetSessions(32400, 39600, 0, 36000, 43200, 0);
    struct Case {
        int seconds, x;
    } const cases[] = {
        {32400, 10}, {34200, 35}, {36000, 60}, {37800, 60},   // the pause stands still
        {39600, 60}, {41400, 85}, {43200, 110}, {50000, 110}, {30000, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(mapper.TimeToX(area, c.seconds), c.x) << c.seconds;
}

TEST(TickAxisMapper, PricesMapOnOneRangeOrOnTheTwoSidesOfTheReference) {
    const RECT upper{0, 0, 10, 41}, lower{0, 40, 10, 61};
    struct Case {
        int price;
        BOOL single;
        int y;
    } const cases[] = {
        {200, TRUE, 0}, {100, TRUE, 40}, {150, TRUE, 20},           // one range over `upper`
        {200, FALSE, 0}, {150, FALSE, 40}, {100, FALSE, 60},        // 150 the reference on the split
        {125, FALSE, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTickAxisMapper::PriceToY(c.price, upper, lower, 150, 200, 100, c.single), c.y)
            << c.price << " " << c.single;
    EXPECT_EQ(CTickAxisMapper::PriceToY(120, upper, lower, 150, 100, 100, FALSE), upper.top) << "an empty range";
}

class PaneChart : public TickPaneFixture {
protected:
    CIntegratedInfoWnd* MakeInfo(int cx, int cy) {
        auto* wnd = new CIntegratedInfoWnd;
        wnd->SetParentPane(pane);
        if (!wnd->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), pane, 9100)) {
            delete wnd;
            return nullptr;
        }
        wnd->SendMessage(WM_SIZE, 0, MAKELPARAM(cx, cy));
        return wnd;
    }
};

TEST_F(PaneChart, AListedStockShowsItsDayRoundTheReferenceWithHourLabels) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    Run(30);
    CIntegratedInfoWnd* info = MakeInfo(520, 320);
    ASSERT_NE(info, nullptr);
    auto* chart = dynamic_cast<CPaneChartWnd*>(info->GetChildAt(3));
    ASSERT_NE(chart, nullptr) << "the fourth child is the mini chart";
    chart->OnSymbolChanged();  // as the pane does when it takes the symbol
    chart->Invalidate(FALSE);
    chart->UpdateWindow();
    CStockKey* key = chart->GetStockKey();
    ASSERT_NE(key, nullptr);
    const int ref = CTickPriceScale::GetReferencePrice(key);
    ASSERT_GT(ref, 0);
    EXPECT_GT(chart->GetRangeMax(), ref);
    EXPECT_LT(chart->GetRangeMin(), ref);
    EXPECT_EQ(chart->GetSessionStarts()[0], 9 * 3600) << "the listed market opens at 9:00";
    // Levels between the bounds, the reference among them.
    bool hasRef = false;
    for (int i = 0; i < CTickPriceScale::kLevelCount; ++i) {
        const int v = chart->GetLevels()[i];
        if (v == 0) continue;
        EXPECT_GE(v, chart->GetRangeMin());
        EXPECT_LE(v, chart->GetRangeMax());
        hasRef = hasRef || v == ref;
    }
    EXPECT_TRUE(hasRef);
    ASSERT_GT(chart->GetDrawnHours().GetSize(), 0);
    EXPECT_EQ(chart->GetDrawnHours()[0], "9:00");
    // What the notifications repaint: the whole window for a quote, nothing
    // for kinds 0 and 7 or above.
    CRect client;
    chart->GetClientRect(&client);
    EXPECT_EQ(chart->GetNotifyUpdateRect(3), client);
    for (int kind : {0, 7, 12}) EXPECT_TRUE(chart->GetNotifyUpdateRect(kind).IsRectEmpty()) << kind;
    // Data reloaded: rescaled with the binding it has and painted at once.
    chart->OnDataReload();
    EXPECT_GT(chart->GetRangeMax(), ref);
    EXPECT_LT(chart->GetRangeMin(), ref);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        pane->ShowWindow(SW_SHOW);
        info->Invalidate(TRUE);
        win32ui::RenderWindowToPng(info->m_hWnd, (std::string(dir) + "/integrated-info.png").c_str());
    }
    info->DestroyWindow();
    delete info;
}

TEST_F(PaneChart, CellTextStaysInsideItsClipRectangle) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    CIntegratedInfoWnd* info = MakeInfo(520, 320);
    ASSERT_NE(info, nullptr);
    auto* chart = dynamic_cast<CPaneChartWnd*>(info->GetChildAt(3));
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->GetHostModeData(), nullptr);
    CFontRef* font = chart->GetHostModeData()->GetFont(1);
    ASSERT_NE(font, nullptr);
    CClientDC screen(chart);
    CDC mem;
    CBitmap bitmap;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 200, 40));
    CBitmap* old = mem.SelectObject(&bitmap);
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    mem.FillSolidRect(0, 0, 200, 40, white);
    // The hour labels are drawn with no flags of their own: the clip holds.
    const RECT clip{0, 0, 12, 40};
    chart->DrawCellText(&mem, "8888:00", 2, 2, &clip, font, black, white, 0);
    int inside = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (mem.GetPixel(x, y) != white) ++(x < clip.right ? inside : outside);
    mem.SelectObject(old);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    info->DestroyWindow();
    delete info;
}

} // namespace
