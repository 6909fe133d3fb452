// The bid/ask pane's chart window: the tab strip's place, the plot over the
// hour strip, the repaint of a tick against a whole-window one, the chart
// types' rotation and its pause while the pane's menu is open, the unscaled
// range of "KSEI.TE", and pictures of the chart with its grid.
#include "pane_fixtures.h"
#include "panes/bidask/bidaskchart.h"
#include "panes/bidask/bidaskmodedata.h"
#include "panes/bidask/bidaskpanewnd.h"
#include "qvstock/qvdefs.h"
#include "kit/xtpcommandbars.h"
#include "win32/wndtest.h"

#include <map>
#include <vector>

namespace {

using sorvik::test::PaneFrameFixture;

// A pane over statistics ticks the test writes (kind -> rows of field -> value).
class CChartScriptedPane : public CBidAskPaneWnd {
    DECLARE_DYNCREATE(CChartScriptedPane)
public:
    int TickCount(int kind) const override {
        auto it = ticks.find(kind);
        return it == ticks.end() ? 0 : static_cast<int>(it->second.size());
    }
    int TickField(int kind, int index, int fid) const override {
        auto it = ticks.find(kind);
        if (it == ticks.end() || index < 0 || index >= static_cast<int>(it->second.size())) return QV_MISSING;
        auto f = it->second[static_cast<size_t>(index)].find(fid);
        return f == it->second[static_cast<size_t>(index)].end() ? QV_MISSING : f->second;
    }
    void Add(int secs, int bid, int ask, int trade, int bidN, int askN, int tradeN) {
        ticks[33].push_back({{FID_TIME, secs},
                             {FID_STAT_BID_VOLUME, bid},
                             {FID_STAT_ASK_VOLUME, ask},
                             {FID_STAT_TRADE_VOLUME, trade},
                             {FID_STAT_BID_ORDERS, bidN},
                             {FID_STAT_ASK_ORDERS, askN},
                             {FID_STAT_TRADE_COUNT, tradeN}});
    }
    // The rows again from the ticks written.
    void Rebuild() {
        if (!LeaveFallback()) RebuildRows();
    }
    std::map<int, std::vector<std::map<int, int>>> ticks;
};
IMPLEMENT_DYNCREATE(CChartScriptedPane, CBidAskPaneWnd)

constexpr int ClockAt(int h, int m, int s = 0) { return h * 3600 + m * 60 + s; }

class BidAskChartWindow : public PaneFrameFixture {
protected:
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        CPaneFrame::SetPaneClassOf(7, nullptr);
        PaneFrameFixture::TearDown();
    }
    CChartScriptedPane* Make(void (*adjust)(CBidAskModeData&) = nullptr, int width = 760, int height = 520) {
        CPaneFrame::SetPaneClassOf(7, RUNTIME_CLASS(CChartScriptedPane));
        auto* data = new CBidAskModeData;
        data->SetFontSize(14);
        if (adjust) adjust(*data);
        data->Normalize();
        return dynamic_cast<CChartScriptedPane*>(MakePane<CBidAskPaneWnd>(7, data, width, height, "bid/ask pane"));
    }
    // A morning of running totals, one tick every three minutes from `base`
    // at 09:00 on, growing by about `step` a minute.
    static void Morning(CChartScriptedPane* pane, int untilMinute, int base = 2000, int step = 40) {
        for (int m = 0; m <= untilMinute; m += 3) {
            const int wobble = m == 0 ? 0 : (m % 7) * step * 2;
            pane->Add(ClockAt(9, m), base + step * m + wobble, base * 9 / 10 + step * m * 7 / 8 + wobble / 2,
                      base * 3 / 4 + step * m * 3 / 4, 200 + m, 190 + m, 150 + m);
        }
        pane->Rebuild();
    }
    static void Settle(CBidAskChart* chart) {
        chart->RecalcSeries();
        chart->Invalidate();
        chart->UpdateWindow();
    }
};

TEST_F(BidAskChartWindow, TheTabStripNeedsRoomAndItsPlaceGoesToThePlotWithoutIt) {
    CChartScriptedPane* pane = Make();
    ASSERT_TRUE(pane);
    Morning(pane, 60);
    CBidAskChart* chart = pane->GetChart();
    ASSERT_TRUE(chart);
    Settle(chart);
    CRect client;
    chart->GetClientRect(&client);
    CBidAskChartTabCtrl& tabs = chart->GetTabStrip();
    ASSERT_TRUE(tabs.IsWindowVisible());
    CRect strip;
    tabs.GetWindowRect(&strip);
    chart->ScreenToClient(&strip);
    EXPECT_EQ(strip, CRect(0, client.bottom - 18, client.right, client.bottom));
    const int withTabs = chart->GetChartRect().bottom;
    EXPECT_LT(withTabs, strip.top);
    EXPECT_EQ(chart->GetChartRect().right, client.right - 18 + 1);

    // Without the strip the plot reaches down to the hour strip.
    pane->GetSettings()->SetShowTab(0);
    chart->SendMessage(WM_SIZE, 0, MAKELPARAM(client.Width(), client.Height()));
    Settle(chart);
    EXPECT_FALSE(tabs.IsWindowVisible());
    EXPECT_EQ(chart->GetChartRect().bottom, withTabs + 18);

    // A chart 18 pixels high or less never shows it.
    pane->GetSettings()->SetShowTab(1);
    for (int height : {18, 19}) {
        chart->SendMessage(WM_SIZE, 0, MAKELPARAM(client.Width(), height));
        EXPECT_EQ(tabs.IsWindowVisible() != FALSE, height > 18) << height;
    }
}

TEST_F(BidAskChartWindow, ATickRepaintsAStripUnlessTheRangeChanges) {
    CChartScriptedPane* pane = Make([](CBidAskModeData& d) { d.SetFreq(101); });
    ASSERT_TRUE(pane);
    Morning(pane, 60);
    CBidAskChart* chart = pane->GetChart();
    ASSERT_TRUE(chart);
    Settle(chart);
    EXPECT_FALSE(chart->IsFullRedraw());
    const double max = chart->GetMainMax();

    // A tick within the range: a strip from the row before the newest to
    // the newest, as high as the main plot.
    pane->Add(ClockAt(10, 1), 4400, 3900, 3300, 261, 251, 211);
    pane->Rebuild();
    CRect dirty;
    ASSERT_TRUE(chart->GetDirtyRect(4, &dirty));
    ASSERT_EQ(chart->GetMainMax(), max);
    EXPECT_FALSE(chart->IsFullRedraw());
    const int rows = pane->GetRowCount();
    const int width = pane->GetSettings()->GetLineWidth();
    EXPECT_EQ(dirty, CRect(chart->RowToX(rows - 2, chart->GetChartRect()) - width, chart->GetMainRect().top,
                           chart->RowToX(rows - 1, chart->GetChartRect()) + width, chart->GetMainRect().bottom));
    chart->InvalidateRect(&dirty, FALSE);
    chart->UpdateWindow();
    EXPECT_FALSE(chart->IsFullRedraw());
    SavePicture(chart->m_hWnd, "bidask-chart-tick.png");

    // A tick beyond the range, and kind 6 whatever the range: everything.
    pane->Add(ClockAt(10, 2), 90000, 80000, 70000, 900, 800, 700);
    pane->Rebuild();
    ASSERT_TRUE(chart->GetDirtyRect(4, &dirty));
    CRect client;
    chart->GetClientRect(&client);
    EXPECT_EQ(dirty, client);
    EXPECT_TRUE(chart->IsFullRedraw());
    chart->UpdateWindow();
    ASSERT_TRUE(chart->GetDirtyRect(6, &dirty));
    EXPECT_EQ(dirty, client);
    EXPECT_TRUE(chart->IsFullRedraw());

    // No rows, nothing to repaint.
    pane->ClearRows();
    EXPECT_FALSE(chart->GetDirtyRect(4, &dirty));
}

TEST_F(BidAskChartWindow, RotationStepsTheOfferedTypesAndWaitsForTheMenu) {
    CChartScriptedPane* pane = Make([](CBidAskModeData& d) {
        d.SetRotate(1);
        CUIntArray offered;
        for (UINT t : {1u, 4u, 7u}) offered.Add(t);
        d.SetChartID(offered);
        d.SetType(5);
    });
    ASSERT_TRUE(pane);
    Morning(pane, 30);
    CBidAskChart* chart = pane->GetChart();
    ASSERT_TRUE(chart);
    CBidAskModeData* settings = pane->GetSettings();
    Settle(chart);
    EXPECT_EQ(chart->GetTabStrip().GetCurSel(), 1);
    const int steps[] = {8, 2, 5, 8};
    for (int type : steps) {
        chart->SendMessage(WM_TIMER, CBidAskChart::kRotateTimer, 0);
        EXPECT_EQ(settings->GetType(), type);
        EXPECT_EQ(chart->GetTabStrip().GetCurSel(), type == 2 ? 0 : type == 5 ? 1 : 2);
    }

    // While the pane's context menu is open the timer changes nothing.
    int typeInMenu = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        chart->SendMessage(WM_TIMER, CBidAskChart::kRotateTimer, 0);
        typeInMenu = settings->GetType();
        return 0;
    });
    CPoint at(40, 40);
    chart->ClientToScreen(&at);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(chart->m_hWnd), MAKELPARAM(at.x, at.y));
    EXPECT_EQ(typeInMenu, 8);
    EXPECT_FALSE(pane->IsMenuOrDialogOpen());

    // One offered type: rotation keeps it.
    CUIntArray one;
    one.Add(3);
    settings->SetChartID(one);
    chart->RefillTabs();
    chart->SendMessage(WM_TIMER, CBidAskChart::kRotateTimer, 0);
    EXPECT_EQ(settings->GetType(), 4);
    chart->SendMessage(WM_TIMER, CBidAskChart::kRotateTimer, 0);
    EXPECT_EQ(settings->GetType(), 4);

    // With rotation off the timer leaves the type alone.
    chart->SendMessage(WM_COMMAND, MAKEWPARAM(CBidAskChart::kTabId, CQVTabCtrl::kRotateSwitched), 0);
    EXPECT_EQ(settings->GetRotate(), 0);
    chart->SendMessage(WM_TIMER, CBidAskChart::kRotateTimer, 0);
    EXPECT_EQ(settings->GetType(), 4);
}

TEST_F(BidAskChartWindow, ATabChoosesTheTypeAndItsSeries) {
    CChartScriptedPane* pane = Make();
    ASSERT_TRUE(pane);
    Morning(pane, 30);
    CBidAskChart* chart = pane->GetChart();
    ASSERT_TRUE(chart);
    Settle(chart);
    // The tab of type 9 (the change of bid less ask): one series.
    chart->GetTabStrip().SetCurSel(8, TRUE);
    EXPECT_EQ(pane->GetSettings()->GetType(), 9);
    EXPECT_FALSE(chart->IsSeriesShown(0));
    EXPECT_TRUE(chart->IsSeriesShown(2));
    EXPECT_TRUE(chart->IsFullRedraw());
    EXPECT_EQ(chart->GetTabStrip().GetCurSel(), 8);
}

TEST_F(BidAskChartWindow, KseiKeepsItsValuesUnscaled) {
    CChartScriptedPane* pane = Make([](CBidAskModeData& d) { d.SetType(5); });
    ASSERT_TRUE(pane);
    pane->Add(ClockAt(9, 0), 100000, 90000, 80000, 10, 9, 8);
    pane->Add(ClockAt(9, 5), 440000, 400000, 300000, 50, 40, 30);
    pane->Rebuild();
    CBidAskChart* chart = pane->GetChart();
    ASSERT_TRUE(chart);
    Settle(chart);
    struct Case {
        const char* id;
        double max;
    };
    // The same totals (4400 once divided by the data set's 100): a
    // hundredth of that on the ranges of other symbols, the value itself
    // for "KSEI.TE", whose points are mapped without the divisor.
    for (const Case& c : {Case{"TSE.TW", 44}, Case{"KSEI.TE", 4400}}) {
        pane->GetSettings()->SetID(c.id);
        chart->RecalcSeries();
        EXPECT_GE(chart->GetMainMax(), c.max) << c.id;
        EXPECT_LT(chart->GetMainMax(), c.max * 1.5) << c.id;
        // The opening point (1000) lies well inside the plot, below its top.
        const RECT& plot = chart->GetMainRect();
        ASSERT_GT(plot.bottom - plot.top, 20);
        const int y = chart->ValueToY(chart->GetSeries(0).front(), chart->GetMainMin(), chart->GetMainMax(), plot);
        EXPECT_GT(y, plot.top + (plot.bottom - plot.top) / 2) << c.id;
        EXPECT_LT(y, plot.bottom - 1) << c.id;
    }
}

TEST_F(BidAskChartWindow, PicturesOfTheGridWithHalfStepsAndTheOpeningBand) {
    // A tall chart gets half-step lines with their labels; type 2 opens
    // with the first row in the band above the main plot.
    CChartScriptedPane* pane = Make([](CBidAskModeData& d) { d.SetType(2); }, 760, 900);
    ASSERT_TRUE(pane);
    Morning(pane, 150, 500000, 4000);
    CBidAskChart* chart = pane->GetChart();
    ASSERT_TRUE(chart);
    Settle(chart);
    EXPECT_TRUE(chart->HasBand());
    EXPECT_GT(chart->GetBandRect().bottom, chart->GetBandRect().top);
    SavePicture(chart->m_hWnd, "bidask-chart-band.png");
}

} // namespace
