// The tick chart window: its percent scale within the percent frame and the
// tip that names the curves under the mouse.
#include "panes/tick/chart/tickchartrules.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/related/tickbenchmark.h"
#include "tick_pane_fixture.h"

#include "qvstock/qvstock.h"
#include "win32/commctrl.h"
#include "win32/wndtest.h"
#include "zirevu/exchauth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace ticktest;

class TickChartWindow : public TickPaneFixture {
protected:
    CTickChartWnd* MakeChart(const char* symbol, int yScale, int percent) {
        if (!MakePane(symbol, 1, false, 900, 560)) return nullptr;
        CTickModeData* data = pane->GetTickModeData(1);
        data->SetChart(1);
        data->SetYScale(yScale);
        data->SetPercent(percent);
        data->SetShowBenchmark(false);
        pane->SetSubMode(1);
        auto* wnd = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
        if (!wnd) return nullptr;
        host.ShowWindow(SW_SHOW);
        wnd->OnYScaleChanged();
        win32ui::PumpMessagesUntil([] { return false; }, 50);
        return wnd;
    }

    // The window's picture into SORVIK_PICS, when it is set.
    static void SavePicture(CWnd* wnd, const char* name) {
        const char* folder = std::getenv("SORVIK_PICS");
        if (!folder) return;
        wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const std::string path = std::string(folder) + "/" + name;
        EXPECT_TRUE(win32ui::RenderWindowToPng(wnd->GetSafeHwnd(), path.c_str()));
    }
};

// The percent scale holds the step prices within the frame; its area
// shrinks so that both ends stand where the frame's exact range puts them,
// and the curve, the labels and the marks all use that area.
TEST_F(TickChartWindow, ThePercentScaleSitsInsideThePercentFrame) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1, 7);
    ASSERT_NE(chart, nullptr);
    // The percent scale as the user picks it from the chart's menu.
    pane->SendMessage(WM_COMMAND, 7594, 0);
    ASSERT_EQ(pane->GetTickModeData(1)->GetYScale(), 4);
    CStockKey* key = pane->GetStockKey();
    ASSERT_NE(key, nullptr);
    int ref = 0;
    ASSERT_TRUE(chart->GetRefPrice(key, ref));
    const int exactHigh = static_cast<int>(ref * 1.07 + 0.0001), exactLow = static_cast<int>(ref * 0.93 + 0.0001);
    const int high = chart->GetHighPrice(), low = chart->GetLowPrice();
    ASSERT_LE(high, exactHigh);
    ASSERT_GE(low, exactLow);
    ASSERT_TRUE(high != exactHigh || low != exactLow) << "the case needs step prices inside the frame";
    tickchart::Areas a;
    ASSERT_TRUE(chart->GetAreas(nullptr, a));
    const CRect frame = a[tickchart::kPrice];
    CRect fitted = frame;
    ASSERT_TRUE(chart->FitPercentRect(key, fitted));
    EXPECT_EQ(fitted.top, tickchart::PriceToY(high, frame, frame, 0, exactHigh, exactLow, true));
    EXPECT_EQ(fitted.bottom, tickchart::PriceToY(low, frame, frame, 0, exactHigh, exactLow, true) + 1);
    EXPECT_GE(fitted.top, frame.top);
    EXPECT_LE(fitted.bottom, frame.bottom);
    // The scale the curves are drawn on is the fitted area.
    CRect upper, lower;
    int top = 0, bottom = 0, r = 0;
    BOOL single = TRUE;
    ASSERT_TRUE(chart->CalcPriceScale(key, frame, upper, lower, top, bottom, r, single));
    EXPECT_EQ(upper.top, fitted.top);
    EXPECT_EQ(single ? upper.bottom : lower.bottom, fitted.bottom);
    SavePicture(chart, "tickchart-percent-scale.png");
    // Another scale kind leaves the area as it is.
    pane->GetTickModeData(1)->SetYScale(3);
    chart->OnYScaleChanged();
    CRect same = frame;
    EXPECT_FALSE(chart->FitPercentRect(key, same));
    EXPECT_EQ(same, frame);
}

// The tip shows a symbol name as it stands: the tip control takes the
// no-prefix style ("&" is no mnemonic) and lines up to 500 pixels.
TEST_F(TickChartWindow, TheCurveTipShowsNamesWithoutPrefixes) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1, 7);
    ASSERT_NE(chart, nullptr);
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(chart, TTS_ALWAYSTIP));
    ASSERT_FALSE(tip.GetStyle() & TTS_NOPREFIX);
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = tip.GetSafeHwnd();
    info.hdr.idFrom = 1;   // the chart's own curve
    info.hdr.code = TTN_NEEDTEXTA;
    LRESULT result = -1;
    ASSERT_TRUE(chart->OnToolTipText(0, &info.hdr, &result));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(tip.GetStyle() & TTS_NOPREFIX);
    EXPECT_EQ(tip.GetMaxTipWidth(), 500);
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_EQ(CString(info.lpszText), pane->GetStockKey()->GetName());
}

// Whether the mouse is over the chart: its window rectangle on the screen.
TEST_F(TickChartWindow, KnowsWhetherTheMouseIsInside) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1, 7);
    ASSERT_NE(chart, nullptr);
    CRect rect;
    chart->GetWindowRect(&rect);
    ASSERT_TRUE(::SetCursorPos(rect.left + 5, rect.top + 5));
    EXPECT_TRUE(chart->IsMouseInside());
    ASSERT_TRUE(::SetCursorPos(rect.right + 20, rect.bottom + 20));
    EXPECT_FALSE(chart->IsMouseInside());
}

// A benchmark's notification repaints the chart only for what moves its
// curve: new trades or minutes, a new reference price or trade date; a
// quote of its bid and ask and a repeated notice repaint nothing.
TEST_F(TickChartWindow, ABenchmarkRepaintsOnlyWhatMovesItsCurve) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1, 7);
    ASSERT_NE(chart, nullptr);
    CTickModeData* data = pane->GetTickModeData(1);
    data->GetBenchmarkList(1)->GetItems().assign({CTickBenchmarkItem{"TSE.TW", true}});
    data->SetBenchmarkListIndex(1);
    data->SetShowBenchmark(true);
    chart->OnBenchmarkChanged();
    Run(30);
    CStockKey* bench = chart->GetBenchmarkKey(1, 0);
    ASSERT_NE(bench, nullptr);
    VDSSymbolRecord record{};
    std::strncpy(record.symbol, bench->GetID().GetString(), sizeof record.symbol - 1);
    const auto repaints = [&](int kind) {
        chart->UpdateWindow();
        chart->OnVDDataNotify(static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&record), FALSE);
        CRect r;
        return chart->GetUpdateRect(&r, FALSE) != FALSE;
    };
    repaints(VDS_TICK);   // whatever the relays left is taken
    EXPECT_FALSE(repaints(VDS_TICK)) << "no new trades";
    EXPECT_FALSE(repaints(VDS_QUOTE)) << "the same reference and date";
    // Without the benchmarks shown nothing of theirs repaints.
    data->SetShowBenchmark(false);
    EXPECT_FALSE(repaints(VDS_TICK_RELOAD));
}

// Scale and step texts: the decimals that the price step leaves idle are
// dropped (a stock at 643 steps by whole units), the step texts take one
// decimal more than the step has.
TEST_F(TickChartWindow, ScaleAndStepTextsFollowThePriceStep) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1, 7);
    ASSERT_NE(chart, nullptr);
    CStockKey* key = pane->GetStockKey();
    ASSERT_EQ(key->GetDecimalPt(), 2);
    ASSERT_EQ(key->FindSpread(64300), 100);
    ASSERT_EQ(key->FindSpread(900), 1);
    struct Case {
        double value;
        bool step;
        BOOL extra;
        const char* text;
    };
    const Case cases[] = {
        {64300, false, FALSE, "643"},   {64300, false, TRUE, "643.0"}, {64350, false, FALSE, "644"},
        {64300, true, FALSE, "643.0"},  {900, true, FALSE, "9.000"},
    };
    for (const Case& c : cases) {
        CString text;
        if (c.step)
            chart->FormatStepValue(key, c.value, text);
        else
            chart->FormatScaleValue(key, static_cast<int>(c.value), text, c.extra);
        EXPECT_STREQ(text.GetString(), c.text) << c.value << (c.step ? " step" : " scale");
    }
    CString refText;
    const int ref = chart->RefPriceText(key, refText);
    EXPECT_EQ(ref, key->GetField(6));
    CString expected;
    key->GetPriceString(ref, expected, 0);
    EXPECT_EQ(refText, expected);
    // The extension of the last session: seven minutes for a stock, ten
    // with the benchmarks shown.
    CTickModeData* data = pane->GetTickModeData(1);
    EXPECT_EQ(chart->GetCloseExtension(key, data), 7);
    data->SetShowBenchmark(true);
    EXPECT_EQ(chart->GetCloseExtension(key, data), 10);
    EXPECT_EQ(chart->GetCloseExtension(key, nullptr), 7);
}

// A fund at 35 steps by 0.05: no decimal is idle at its level.
TEST_F(TickChartWindow, ScaleTextsKeepTheDecimalsTheStepUses) {
    CTickChartWnd* chart = MakeChart("0056.TW", 1, 7);
    ASSERT_NE(chart, nullptr);
    CStockKey* key = pane->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->GetDecimalPt(), 2);
    int ref = 0;
    ASSERT_TRUE(chart->GetRefPrice(key, ref));
    ASSERT_EQ(key->FindSpread(std::min(ref, chart->GetHighPrice())) % 10, 5);
    CString text;
    chart->FormatScaleValue(key, 12345, text, FALSE);
    EXPECT_STREQ(text.GetString(), "123.45");
    chart->FormatScaleValue(key, 12345, text, TRUE);
    EXPECT_STREQ(text.GetString(), "123.450");
}

// The copy the pane draws into its own DC: the chart, or the closed-market
// notice instead of it while the market is closed to the user.
TEST_F(TickChartWindow, ThePanesCopyShowsTheClosedNoticeInsteadOfTheChart) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1, 7);
    ASSERT_NE(chart, nullptr);
    Run(5);
    CStockKey* key = chart->GetStockKey();
    ASSERT_NE(key, nullptr);
    CRect client;
    chart->GetClientRect(&client);
    CClientDC screen(chart);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
    CBitmap* old = mem.SelectObject(&bitmap);
    // Pixels of the rise colour: the labels above the reference price.
    const auto risePixels = [&] {
        chart->DrawToDC(&mem, 1);
        const COLORREF rise = chart->SchemeColor(28);
        int n = 0;
        for (int x = 0; x < client.Width(); x += 2)
            for (int y = 0; y < client.Height(); y += 2)
                if (mem.GetPixel(x, y) == rise) ++n;
        return n;
    };
    EXPECT_GT(risePixels(), 0);
    CExchAuthUtil::Right right;
    right.entitlement = CExchAuthUtil::kNoRight;
    CExchAuthUtil::SetRight(key->GetExchID(), right);
    // The test clock stands at 10:00, in trading time.
    EXPECT_TRUE(chart->DrawClosedNotice(&mem, key));
    EXPECT_EQ(risePixels(), 0);
    CExchAuthUtil::ClearRights();
    mem.SelectObject(old);
}

} // namespace
