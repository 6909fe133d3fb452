// The sector pane's bubble chart over the simulated exchange: its lists and
// companion index, the values of the four tabs against the quotes, the
// geometry and bubble sizes, tabs by keys, tips and clicks that choose a
// path, the data reset of a quote reload and the answers by notification
// kind, axis labels that keep off the axes and each other, drawing into a
// foreign context, and its picture (the pane keeps the chart hidden; the test
// shows it on its own).
#include "panes/sector/sectormodedata.h"
#include "panes/sector/sectorpanewnd.h"
#include "panes/sector/sectorscatterwnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "dizi/fontref.h"
#include "dizi/qvtooltip.h"
#include "qvstock/qvdefs.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "pane_fixtures.h"
#include "win32/wndtest.h"
#include "sector_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class SectorScatter : public sorvik::test::PaneFrameFixture {
protected:
    SectorScatter() : PaneFrameFixture({.afterConnect = false}) {}
    CSectorPaneWnd* MakePane(const char* active, int dynamic = 0) {
        auto* data = NewSectorSettings();
        data->SetDynamic(dynamic);
        data->SetActiveSymbolID(0, active);
        return PaneFrameFixture::MakePane<CSectorPaneWnd>(9, data, 760, 520, "sector pane");
    }
    // The chart shown on its own at a size (the pane keeps it hidden).
    static CSectorScatterChartWnd& ShowChart(CSectorPaneWnd* pane, int width, int height) {
        CSectorScatterChartWnd& chart = pane->GetScatterChart();
        chart.MoveWindow(0, 0, width, height, TRUE);
        chart.ShowWindow(SW_SHOW);
        chart.BringWindowToTop();
        return chart;
    }
    static void Paint(CSectorScatterChartWnd& chart) {
        CClientDC dc(&chart);
        chart.PaintChart(&dc);
    }
    static void SetTab(CSectorScatterChartWnd& chart, int tab) {
        chart.GetTabCtrl().SetCurSel(tab, TRUE);
        ASSERT_EQ(chart.GetTab(), tab);
    }
};

TEST_F(SectorScatter, IsHiddenInThePaneAndFindsItsListsAndCompanion) {
    CSectorPaneWnd* pane = MakePane("TSE23.TW");
    ASSERT_NE(pane, nullptr);
    Run(20);
    CSectorScatterChartWnd& chart = pane->GetScatterChart();
    ASSERT_TRUE(chart.GetSafeHwnd());
    EXPECT_EQ(chart.GetDlgCtrlID(), 8031);
    EXPECT_FALSE(chart.IsWindowVisible());
    EXPECT_TRUE(chart.IsInitialised());
    EXPECT_EQ(chart.GetTabCtrl().GetTabCount(), 4);
    EXPECT_EQ(chart.GetTabCtrl().GetTabText(0), CStrUtil::LoadResourceString(40312));
    EXPECT_EQ(chart.GetTabCtrl().GetTabText(3), CStrUtil::LoadResourceString(40317));
    // benchmark 0 is the weighted index: the listed market's industry
    // indexes as the market list, the OTC index as the companion
    EXPECT_EQ(chart.GetMarketListID().GetID(), "G00010,G10010050");
    ASSERT_NE(chart.GetMarketList(), nullptr);
    EXPECT_EQ(chart.GetMarketList()->GetCount(), pane->GetSectorCount());
    ASSERT_NE(chart.GetCompanionKey(), nullptr);
    EXPECT_EQ(chart.GetCompanionKey()->GetID(), "OTC.TW");
    // the members of the active sector, its data item 37
    chart.RebuildMembers();
    CStockKey* sector = nullptr;
    for (int i = 0; i < pane->GetSectorCount(); ++i)
        if (pane->GetSectorKey(i)->GetID() == "TSE23.TW") sector = pane->GetSectorKey(i);
    ASSERT_NE(sector, nullptr);
    const CStringArray* item = sector->GetDBItemStringArrayAt(DB_MEMBERS, 0, "");
    ASSERT_NE(item, nullptr);
    CString joined;
    for (INT_PTR i = 0; i < chart.GetMembers().GetSize(); ++i) joined += (i ? "," : "") + chart.GetMembers()[i];
    EXPECT_GT(chart.GetMembers().GetSize(), 3);
    EXPECT_EQ(joined, item->GetAt(0));
}

TEST_F(SectorScatter, TabValuesFollowTheQuotes) {
    CSectorPaneWnd* pane = MakePane("TSE23.TW");
    ASSERT_NE(pane, nullptr);
    Run(30);
    CSectorScatterChartWnd& chart = ShowChart(pane, 700, 420);
    chart.RebuildMembers();
    Run(5);
    CStockKey* tse = pane->GetBenchmarkKey(0);
    CStockKey* otc = chart.GetCompanionKey();
    ASSERT_TRUE(tse && otc);
    for (int tab : {2, 3, 0}) {
        SetTab(chart, tab);
        chart.CalcRanges();
        const double market = static_cast<double>(tse->GetField(52)) + otc->GetField(52);
        EXPECT_DOUBLE_EQ(chart.GetMarketVolume(), market);
        const auto& items = chart.GetItems();
        ASSERT_EQ(static_cast<int>(items.size()), chart.GetMemberCount()) << tab;
        double largest = tab == 3 ? -1e9 : 1;
        int shown = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            const ScatterItem& it = items[i];
            if (i) {
                EXPECT_GE(items[i - 1].volume, it.volume) << "largest volume first";
            }
            CStockKey* key = nullptr;
            for (int m = 0; m < chart.GetMemberCount(); ++m)
                if (chart.GetMemberKey(m) && chart.GetMemberKey(m)->GetID() == it.id) key = chart.GetMemberKey(m);
            ASSERT_NE(key, nullptr) << it.id.GetString();
            EXPECT_DOUBLE_EQ(it.y, key->GetField(79) * 0.01);
            const int v = key->GetField(52);
            const double dv = v;
            // indexes (type 3) against the market's amount; stocks by the
            // library's unit of 10^4
            const double share = key->GetSymbolType() == 3 ? dv * 100 / market : dv * 100 / (market * 10000);
            double x = share;
            int volume = v;
            if (tab == 3) {
                // counted only below the companion's volume
                CString before;
                key->GetFieldString(177, before, 0);
                x = share - std::atof(before.GetString()) * 100;
                if (!(v < otc->GetField(52))) x = 0, volume = 0;
            }
            EXPECT_NEAR(it.x, x, 1e-9) << tab << " " << it.id.GetString() << " " << share;
            EXPECT_EQ(it.volume, volume);
            largest = std::max(largest, it.x);
            shown += it.volume > 0;
        }
        EXPECT_GT(shown, 0) << tab;
        if (tab != 3) {
            EXPECT_DOUBLE_EQ(chart.GetXMax(), 1.5 * largest) << tab;
        }
    }
}

TEST_F(SectorScatter, GeometryBubblesAndPaths) {
    CSectorPaneWnd* pane = MakePane("TSE23.TW");
    ASSERT_NE(pane, nullptr);
    Run(30);
    // A client of 420 x 340: a 400 x 300 plot (aspect 1.33, factor 1/16).
    CSectorScatterChartWnd& chart = ShowChart(pane, 420, 340);
    SetTab(chart, 2);
    Paint(chart);
    const RECT plot = chart.GetPlotRect();
    EXPECT_EQ(plot.right - plot.left, 400);
    EXPECT_EQ(plot.bottom - plot.top, 300);
    const double market = chart.GetMarketVolume();
    ASSERT_GT(market, 0);
    EXPECT_EQ(chart.CalcBubbleRadius(market * 0.01), 5);   // sqrt(120000 / 16 x 0.01 / pi) = 4.886
    EXPECT_EQ(chart.CalcBubbleRadius(market * 1e-7), 2);   // never below 2
    EXPECT_EQ(chart.CalcBubbleRadius(0), 0);
    // the y labels with two decimals, the x labels whole percents
    ASSERT_FALSE(chart.GetYLabels().empty());
    EXPECT_NE(chart.GetYLabels().front().text.Find(".00%"), -1);
    ASSERT_FALSE(chart.GetXLabels().empty());
    EXPECT_EQ(chart.GetXLabels().front().text, "0%");
    // every bubble has its tip; a click on one chooses it and draws its path
    ASSERT_FALSE(chart.GetBubbleRects().empty());
    const auto& [id, rect] = *chart.GetBubbleRects().begin();
    const CPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ASSERT_EQ(chart.HitTest(centre.x, centre.y), id);
    EXPECT_NE(chart.GetTips().at(id).Find(CStrUtil::LoadResourceString(40307)), -1);
    // hovering the bubble gives the tip its text; moving off every bubble
    // takes the tools away
    CQVToolTip* tip = chart.GetToolTip();
    ASSERT_NE(tip, nullptr);
    chart.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_EQ(tip->GetToolCount(), 1);
    CString shown;
    tip->GetText(shown, &chart, reinterpret_cast<UINT_PTR>(chart.m_hWnd));
    EXPECT_EQ(shown, chart.GetTips().at(id));
    chart.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(tip->GetToolCount(), 0);
    chart.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_EQ(chart.GetChosenSymbol(), id);
    EXPECT_EQ(CWnd::GetFocus(), &chart);   // its keys now step its tabs
    Paint(chart);
    EXPECT_FALSE(chart.GetPath().empty());
    for (const CPoint& p : chart.GetPath()) {
        EXPECT_GE(p.x, plot.left);
        EXPECT_LT(p.x, plot.right);
    }
    // the same bubble again releases it
    Paint(chart);
    chart.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_EQ(chart.GetChosenSymbol(), "");
    EXPECT_TRUE(chart.GetPath().empty());
    // a quote reload (kind 3) empties the bubble data until the next paint
    chart.SendMessage(WM_QUOTE_NOTIFY, 3, 0);
    EXPECT_TRUE(chart.GetTips().empty());
    EXPECT_EQ(chart.HitTest(centre.x, centre.y), "");
    // too small a plot draws the border and grid only
    chart.MoveWindow(0, 0, 150, 150, TRUE);
    CRect strip;
    chart.GetTabCtrl().GetWindowRect(&strip);
    chart.ScreenToClient(&strip);
    EXPECT_EQ(strip.top, 132);
    Paint(chart);
    EXPECT_EQ(chart.GetPlotRect().top, 10);
    EXPECT_EQ(chart.GetPlotRect().bottom, 120);
    EXPECT_TRUE(chart.GetBubbleRects().empty());
}

TEST_F(SectorScatter, KeysStepTheTabsAndTheSettingsKeepIt) {
    CSectorPaneWnd* pane = MakePane("TSE23.TW");
    ASSERT_NE(pane, nullptr);
    CSectorScatterChartWnd& chart = pane->GetScatterChart();
    const struct {
        UINT key;
        int from, to;
    } cases[] = {{VK_SPACE, 3, 0}, {VK_BACK, 0, 3}, {VK_SPACE, 1, 2}, {VK_BACK, 2, 1}};
    for (const auto& c : cases) {
        SetTab(chart, c.from);
        chart.SendMessage(WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(chart.GetTab(), c.to);
        EXPECT_EQ(pane->GetSettings()->GetDynamic(), c.to);
        EXPECT_EQ(chart.GetTabCtrl().GetCurSel(), c.to);
    }
}

TEST_F(SectorScatter, Picture) {
    CSectorPaneWnd* pane = MakePane("TSE23.TW");
    ASSERT_NE(pane, nullptr);
    Run(60);
    CSectorScatterChartWnd& chart = ShowChart(pane, 640, 420);
    chart.RebuildMembers();
    Run(5);
    for (int tab : {2, 3, 0, 1}) {
        SetTab(chart, tab);
        Paint(chart);
        if (tab == 2 && !chart.GetBubbleRects().empty()) {
            const RECT r = chart.GetBubbleRects().begin()->second;
            chart.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        }
        chart.Invalidate();
        const std::string name = "sector-scatter-tab" + std::to_string(tab) + ".png";
        SavePicture(chart.m_hWnd, name.c_str());
    }
}

TEST_F(SectorScatter, TheSimplifiedEditionsTabs) {
    struct Edition {
        Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Simplified); }
        ~Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
    } simplified;
    CSectorPaneWnd* pane = MakePane("TSE23.TW");
    ASSERT_NE(pane, nullptr);
    Run(30);
    CSectorScatterChartWnd& chart = ShowChart(pane, 640, 420);
    EXPECT_EQ(chart.GetTabCtrl().GetTabText(1), "比重变化");
    EXPECT_EQ(chart.GetTabCtrl().GetTabText(3), "类股比重变化");
    SetTab(chart, 3);
    Paint(chart);
    ASSERT_FALSE(chart.GetTips().empty());
    EXPECT_NE(chart.GetTips().begin()->second.Find("涨跌幅"), -1);
    chart.Invalidate();
    SavePicture(chart.m_hWnd, "sector-scatter-cn-tab3.png");
}

TEST_F(SectorScatter, LabelsKeepOffTheAxesTheTicksAndEachOther) {
    CSectorPaneWnd* pane = MakePane("TSE23.TW");
    ASSERT_NE(pane, nullptr);
    Run(30);
    const struct {
        int tab, width, height;
    } cases[] = {{0, 640, 420}, {1, 640, 420}, {2, 640, 420}, {3, 640, 420},
                 {0, 330, 260}, {1, 330, 260}, {2, 420, 340}, {3, 420, 340}};
    for (const auto& c : cases) {
        CSectorScatterChartWnd& chart = ShowChart(pane, c.width, c.height);
        chart.RebuildMembers();
        SetTab(chart, c.tab);
        Paint(chart);
        const RECT plot = chart.GetPlotRect();
        const int x0 = chart.GetOriginX(), y0 = chart.GetOriginY();
        const auto& boxes = chart.GetLabelBoxes();
        EXPECT_GE(boxes.size(), 3u) << c.tab << " " << c.width;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const CRect& b = boxes[i];
            EXPECT_TRUE(b.left >= plot.left && b.right <= plot.right && b.top >= plot.top && b.bottom <= plot.bottom)
                << "inside the plot, tab " << c.tab;
            EXPECT_FALSE(b.left <= x0 && x0 < b.right) << "across the y axis, tab " << c.tab;
            EXPECT_FALSE(b.top <= y0 && y0 < b.bottom) << "across the x axis, tab " << c.tab;
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                CRect common;
                EXPECT_FALSE(common.IntersectRect(&b, &boxes[j])) << "labels " << i << " and " << j << ", tab " << c.tab;
            }
        }
        if (c.width == 330) {
            chart.Invalidate();
            SavePicture(chart.m_hWnd, ("sector-scatter-small-tab" + std::to_string(c.tab) + ".png").c_str());
        }
        if (c.tab == 0) {
            // "0%" stands just right of the y axis, below the x axis
            bool zero = false;
            for (const CRect& b : boxes) zero = zero || (b.left == x0 + 2 && b.top > y0);
            EXPECT_TRUE(zero) << c.width;
        }
    }
}

TEST_F(SectorScatter, DrawsItselfAndItsStripIntoAForeignContext) {
    CSectorPaneWnd* pane = MakePane("TSE23.TW");
    ASSERT_NE(pane, nullptr);
    Run(30);
    CSectorScatterChartWnd& chart = ShowChart(pane, 640, 420);
    CColorSet* scheme = GetColorSetOfWnd(&chart);
    ASSERT_NE(scheme, nullptr);
    CMemDC target;
    CDC* dc = target.GetDC(640, 420);
    ASSERT_NE(dc, nullptr);
    // once higher, to leave the plot's border where the rows between chart
    // and strip come next in the shared off-screen context
    chart.MoveWindow(0, 0, 640, 431, TRUE);
    chart.DrawToDC(dc, TRUE);
    chart.MoveWindow(0, 0, 640, 420, TRUE);
    dc->FillSolidRect(CRect(0, 0, 640, 420), RGB(1, 2, 3));
    chart.DrawToDC(dc, FALSE);
    // the two rows between the chart and its strip
    EXPECT_EQ(dc->GetPixel(100, 400), scheme->GetColor(41));
    EXPECT_EQ(dc->GetPixel(100, 401), scheme->GetColor(41));
    dc->FillSolidRect(CRect(0, 0, 640, 420), RGB(1, 2, 3));
    chart.DrawToDC(dc, TRUE);
    auto count = [&](const CRect& r, COLORREF colour, bool equal) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; x += 3) n += (dc->GetPixel(x, y) == colour) == equal;
        return n;
    };
    EXPECT_GT(count(CRect(0, 0, 640, 400), scheme->GetColor(41), true), 0);   // the chart's background
    EXPECT_EQ(count(CRect(0, 0, 640, 420), RGB(1, 2, 3), true), 0);           // nothing left unpainted
    EXPECT_GT(count(CRect(0, 402, 640, 420), scheme->GetColor(41), false), 0); // the strip at its place
    EXPECT_FALSE(chart.GetLabelBoxes().empty());
}

TEST_F(SectorScatter, QuoteNotificationsAnswerByKind) {
    CSectorPaneWnd* pane = MakePane("TSE23.TW");
    ASSERT_NE(pane, nullptr);
    Run(20);
    CSectorScatterChartWnd& chart = ShowChart(pane, 640, 420);
    const struct {
        WPARAM kind;
        LPARAM data;
        LRESULT result;
    } cases[] = {{1, 0, 0}, {2, 0, 0}, {6, 0, 1}, {6, 1, 1}, {8, 0, 0}, {8, 1, 1}, {7, 0, 0}, {11, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(chart.SendMessage(WM_QUOTE_NOTIFY, c.kind, c.data), c.result) << c.kind;
    // a companion index again after the reload kinds
    ASSERT_NE(chart.GetCompanionKey(), nullptr);
    EXPECT_EQ(chart.GetCompanionKey()->GetID(), "OTC.TW");
}

TEST_F(SectorScatter, LargerVolumesDrawFirstAndEqualOnesKeepTheirOrder) {
    std::vector<ScatterItem> items;
    for (const auto& [id, volume] : {std::pair{"A", 5}, {"B", 9}, {"C", 5}, {"D", 0}, {"E", 9}}) {
        ScatterItem item;
        item.id = id;
        item.volume = volume;
        items.push_back(item);
    }
    std::stable_sort(items.begin(), items.end(), CompareItemSize);
    CString order;
    for (const ScatterItem& item : items) order += item.id;
    EXPECT_EQ(order, "BEACD");
    EXPECT_FALSE(CompareItemSize(items[0], items[1]));
    EXPECT_TRUE(CompareItemSize(items[1], items[2]));
}

// The path's last point stands where the symbol's quote is now; a symbol
// without a price change (field 79) gives no such point.
TEST_F(SectorScatter, TheLastPathPointNeedsThePriceChange) {
    CSectorPaneWnd* pane = MakePane("TSE23.TW");
    ASSERT_NE(pane, nullptr);
    Run(30);
    CSectorScatterChartWnd& chart = ShowChart(pane, 700, 420);
    SetTab(chart, 2);
    Paint(chart);
    ASSERT_FALSE(chart.GetBubbleRects().empty());
    const CString id = chart.GetBubbleRects().begin()->first;
    CStockKey* symbol = nullptr;
    for (int m = 0; m < chart.GetMemberCount(); ++m)
        if (chart.GetMemberKey(m) && chart.GetMemberKey(m)->GetID() == id) symbol = chart.GetMemberKey(m);
    ASSERT_NE(symbol, nullptr);
    CStockKey* index = chart.GetIndexKey();
    ASSERT_NE(index, nullptr);
    auto* store = const_cast<qv::SymbolData*>(symbol->GetData());
    const int change = symbol->GetField(FID_CHANGE_RATIO);
    ASSERT_NE(change, QV_MISSING);
    chart.BuildPath("");
    chart.AddLastPathPoint(symbol, index, chart.GetCompanionKey());
    ASSERT_EQ(chart.GetPath().size(), 1u);
    EXPECT_EQ(chart.GetPath().back().y, chart.ValueToY(change * 0.01));
    store->SetField(FID_CHANGE_RATIO, QV_MISSING);
    chart.BuildPath("");
    chart.AddLastPathPoint(symbol, index, chart.GetCompanionKey());
    EXPECT_TRUE(chart.GetPath().empty());
    store->SetField(FID_CHANGE_RATIO, change);
    // and without the symbol or benchmark 0 there is none either
    chart.AddLastPathPoint(nullptr, index, nullptr);
    chart.AddLastPathPoint(symbol, nullptr, nullptr);
    EXPECT_TRUE(chart.GetPath().empty());
}

// Shown by the pane's own switch, with tab 3 kept in the settings: set-up
// selects it; the chart holds its painting while a splitter is dragged,
// repaints by notification kind, moves the path from bubble to bubble and
// loads an empty member list again on its timer.
TEST_F(SectorScatter, ShownInThePaneKeepsItsTabHoldsWhileDraggingAndRepaintsByKind) {
    CSectorPaneWnd* pane = MakePane("TSE23.TW", 3);
    ASSERT_NE(pane, nullptr);
    Run(30);
    CSectorScatterChartWnd& chart = pane->GetScatterChart();
    EXPECT_EQ(chart.GetTab(), 3);
    EXPECT_EQ(chart.GetTabCtrl().GetCurSel(), 3);
    pane->SendMessage(WM_COMMAND, CSectorPaneWnd::kCmdShowScatter, 0);
    Run(5);
    ASSERT_TRUE(chart.IsWindowVisible());
    chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_FALSE(chart.GetBubbleRects().empty());

    // no painting while the bar beside the chart is dragged
    const CPoint from = pane->GetSplitterRect(0).CenterPoint();
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x - 30, from.y));
    ASSERT_TRUE(pane->IsSplitterDragging());
    chart.SendMessage(WM_QUOTE_NOTIFY, 3, 0);
    ASSERT_TRUE(chart.GetBubbleRects().empty());
    chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(chart.GetBubbleRects().empty());
    pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x - 30, from.y));
    chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_FALSE(chart.GetBubbleRects().empty());

    // which kinds repaint
    const struct {
        WPARAM kind;
        LPARAM data;
        bool repaints;
    } cases[] = {{6, 0, true}, {6, 1, false}, {8, 0, false}, {8, 1, true}, {7, 0, false}};
    for (const auto& c : cases) {
        chart.ValidateRect(nullptr);
        chart.SendMessage(WM_QUOTE_NOTIFY, c.kind, c.data);
        RECT update;
        EXPECT_EQ(chart.GetUpdateRect(&update) != FALSE, c.repaints) << c.kind << "," << c.data;
    }

    // bubble A, then bubble B: B's path
    chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    std::vector<std::pair<CString, CPoint>> hits;
    for (const auto& [id, r] : chart.GetBubbleRects()) {
        const CPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        if (chart.HitTest(c.x, c.y) == id) hits.emplace_back(id, c);
    }
    ASSERT_GE(hits.size(), 2u);
    chart.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(hits[0].second.x, hits[0].second.y));
    EXPECT_EQ(chart.GetChosenSymbol(), hits[0].first);
    chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    chart.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(hits[1].second.x, hits[1].second.y));
    EXPECT_EQ(chart.GetChosenSymbol(), hits[1].first);
    EXPECT_FALSE(chart.GetPath().empty());
    // a member rebuild releases it
    chart.RebuildMembers();
    EXPECT_EQ(chart.GetChosenSymbol(), "");

    // Space from tab 3 selects tab 0 and stores it; an empty member list is
    // loaded again on the half-second timer
    chart.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(chart.GetTab(), 0);
    EXPECT_EQ(pane->GetSettings()->GetDynamic(), 0);
    chart.ClearMembers();
    ASSERT_EQ(chart.GetMembers().GetSize(), 0);
    chart.SendMessage(WM_TIMER, CSectorScatterChartWnd::kMemberTimer, 0);
    EXPECT_GT(chart.GetMembers().GetSize(), 0);
}

} // namespace
