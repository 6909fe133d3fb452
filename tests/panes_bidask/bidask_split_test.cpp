// The bid/ask pane's split window: the bar drag, the refreshes that bring the
// parts back to the newest row, the notifications that leave them alone, and
// the frame it draws around its parts; the table's columns in a narrow window
// and its marks at the session's close; the chart as the drawing tools' and
// the inspector's host.
#include "pane_fixtures.h"
#include "chart/datawindowitem.h"
#include "panes/bidask/bidaskchart.h"
#include "panes/bidask/bidaskmodedata.h"
#include "panes/bidask/bidaskpanewnd.h"
#include "panes/bidask/bidaskquotetable.h"
#include "panes/bidask/bidasksplitwnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <functional>
#include <map>
#include <vector>

namespace {

using sorvik::test::PaneFrameFixture;

// A pane over ticks the test writes (kind 33, one row per update).
class CSplitTestBidAskPane : public CBidAskPaneWnd {
    DECLARE_DYNCREATE(CSplitTestBidAskPane)
public:
    int TickCount(int kind) const override { return kind == 33 ? static_cast<int>(rows.size()) : 0; }
    int TickField(int kind, int index, int fid) const override {
        if (kind != 33 || index < 0 || index >= static_cast<int>(rows.size())) return QV_MISSING;
        auto f = rows[static_cast<size_t>(index)].find(fid);
        return f == rows[static_cast<size_t>(index)].end() ? QV_MISSING : f->second;
    }
    void AddAt(int secs, int bid, int ask, int trade) {
        rows.push_back({{FID_TIME, secs},
                        {FID_STAT_BID_VOLUME, bid},
                        {FID_STAT_ASK_VOLUME, ask},
                        {FID_STAT_TRADE_VOLUME, trade},
                        {FID_STAT_BID_ORDERS, 10},
                        {FID_STAT_ASK_ORDERS, 10},
                        {FID_STAT_TRADE_COUNT, 10}});
    }
    void AddRows(int count) {
        for (int i = 1; i <= count; ++i)
            rows.push_back({{FID_TIME, 9 * 3600 + 30 * i},
                            {FID_STAT_BID_VOLUME, 3000 * i},
                            {FID_STAT_ASK_VOLUME, 2000 * i},
                            {FID_STAT_TRADE_VOLUME, 2500 * i},
                            {FID_STAT_BID_ORDERS, 30 * i},
                            {FID_STAT_ASK_ORDERS, 20 * i},
                            {FID_STAT_TRADE_COUNT, 25 * i}});
    }
    std::vector<std::map<int, int>> rows;
};
IMPLEMENT_DYNCREATE(CSplitTestBidAskPane, CBidAskPaneWnd)

class BidAskSplit : public PaneFrameFixture {
protected:
    void TearDown() override {
        CPaneFrame::SetPaneClassOf(7, nullptr);
        PaneFrameFixture::TearDown();
    }
    CSplitTestBidAskPane* MakePlain(int width = 760, int height = 520) {
        CPaneFrame::SetPaneClassOf(7, RUNTIME_CLASS(CSplitTestBidAskPane));
        auto* data = new CBidAskModeData;
        data->SetFontSize(14);
        data->SetFreq(115);
        data->Normalize();
        return MakePane<CSplitTestBidAskPane>(7, data, width, height, "bid/ask pane");
    }
    // A pane of 80 rows whose table is scrolled one line up from the newest.
    CSplitTestBidAskPane* MakeScrolled() {
        auto* pane = MakePlain();
        if (!pane) return nullptr;
        pane->AddRows(80);
        if (!pane->LeaveFallback()) pane->RebuildRows();
        pane->GetSplit().RefreshPanes();
        CBidAskQuoteTable* table = pane->GetSplit().GetTable();
        if (!table || !table->IsScrollBarNeeded()) {
            ADD_FAILURE() << "no table with a scroll bar";
            return nullptr;
        }
        table->SendMessage(WM_KEYDOWN, VK_UP, 0);
        EXPECT_EQ(table->GetAnchor(), Newest(pane) - 1);
        return pane;
    }
    static int Newest(CBidAskPaneWnd* pane) { return pane->GetRowCount() - 1; }
    static CPoint BarPoint(CBidAskSplitWnd& split) {
        return CPoint(split.m_rcArea[0].left + 40, (split.m_rcArea[0].bottom + split.m_rcArea[1].top) / 2);
    }
};

TEST_F(BidAskSplit, DraggingTheBarStoresBothHeightsAndShowsTheNewestRow) {
    CSplitTestBidAskPane* pane = MakeScrolled();
    ASSERT_TRUE(pane);
    CBidAskSplitWnd& split = pane->GetSplit();
    ASSERT_EQ(split.GetAreaCount(), 2);
    const CPoint from = BarPoint(split);
    const int chartBefore = split.m_rcArea[0].bottom - split.m_rcArea[0].top;
    split.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    split.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x, from.y + 40));
    split.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x, from.y + 40));
    const int top = split.m_rcArea[0].bottom - split.m_rcArea[0].top;
    const int down = split.m_rcArea[1].bottom - split.m_rcArea[1].top;
    EXPECT_GT(top, chartBefore);
    int storedTop = 0, storedDown = 0;
    pane->GetSettings()->GetSplitSizes(storedTop, storedDown);
    EXPECT_EQ(storedTop, top);
    EXPECT_EQ(storedDown, down);
    // The table, smaller now, is back at the newest row.
    CBidAskQuoteTable* table = split.GetTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetAnchor(), Newest(pane));
    SavePicture(pane->m_hWnd, "bidask-split-dragged.png");
}

TEST_F(BidAskSplit, RefreshesGoBackToTheNewestRowAndOtherNoticesDoNot) {
    struct Case {
        const char* what;
        std::function<void(CBidAskSplitWnd&)> run;
        bool newest;
    };
    const Case cases[] = {
        {"refresh", [](CBidAskSplitWnd& s) { s.RefreshPanes(); }, true},
        {"refresh all", [](CBidAskSplitWnd& s) { s.RefreshAll(); }, true},
        {"refresh and feed", [](CBidAskSplitWnd& s) { s.RefreshAndFeed(); }, true},
        {"rows cleared", [](CBidAskSplitWnd& s) { s.OnRowsCleared(); }, true},
        {"symbol tables", [](CBidAskSplitWnd& s) { s.OnQuoteNotify(1); }, true},
        {"list text", [](CBidAskSplitWnd& s) { s.OnQuoteNotify(2); }, false},
        {"no kind", [](CBidAskSplitWnd& s) { s.OnQuoteNotify(0); }, false},
    };
    for (const Case& c : cases) {
        CSplitTestBidAskPane* pane = MakeScrolled();
        ASSERT_TRUE(pane) << c.what;
        CBidAskSplitWnd& split = pane->GetSplit();
        c.run(split);
        const int anchor = split.GetTable()->GetAnchor();
        EXPECT_EQ(anchor, c.newest ? Newest(pane) : Newest(pane) - 1) << c.what;
        EXPECT_EQ(split.GetAreaCount(), 2) << c.what;
        TearDown();
        SetUp();
    }
}

// Scrolled up one line, new rows keep the view; End goes back to the newest.
TEST_F(BidAskSplit, NewRowsKeepAViewScrolledAwayFromTheNewest) {
    CSplitTestBidAskPane* pane = MakeScrolled();
    ASSERT_TRUE(pane);
    CBidAskSplitWnd& split = pane->GetSplit();
    CBidAskQuoteTable* table = split.GetTable();
    const int anchor = table->GetAnchor();
    pane->AddRows(2);
    for (size_t i = pane->rows.size() - 2; i < pane->rows.size(); ++i) pane->rows[i][FID_TIME] += 3600;
    pane->RebuildRows();
    split.OnQuoteNotify(4);
    EXPECT_EQ(table->GetAnchor(), anchor);
    table->SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(table->GetAnchor(), Newest(pane));
}

// Shown again, the pane brings its parts to the newest row.
TEST_F(BidAskSplit, APaneShownAgainShowsTheNewestRow) {
    CSplitTestBidAskPane* pane = MakeScrolled();
    ASSERT_TRUE(pane);
    pane->SetSubscribed(TRUE);
    EXPECT_EQ(pane->GetSplit().GetTable()->GetAnchor(), Newest(pane));
}

// Too narrow for every column: columns go from the right, the rest stay in
// order without a gap, and at the narrowest only the time is left.
TEST_F(BidAskSplit, ANarrowTableDropsColumnsFromTheRight) {
    CSplitTestBidAskPane* pane = MakeScrolled();
    ASSERT_TRUE(pane);
    CBidAskQuoteTable* table = pane->GetSplit().GetTable();
    ASSERT_TRUE(table);
    for (int width : {1000, 420, 260, 90}) {
        pane->GetParent()->MoveWindow(0, 0, width, 520, TRUE);
        pane->MoveWindow(0, 0, width, 520, TRUE);
        table->InvalidateRect(nullptr, FALSE);
        table->UpdateWindow();
        CRect client;
        table->GetClientRect(&client);
        const int right = client.right - (table->IsScrollBarNeeded() ? CBidAskQuoteTable::kScrollWidth : 0);
        int shown = 0;
        bool gone = false;
        for (int c = 0; c < CBidAskQuoteTable::kColumns; ++c) {
            const RECT& r = table->GetColumnRect(c);
            if (IsRectEmpty(&r)) {
                gone = true;
                continue;
            }
            EXPECT_FALSE(gone) << "column " << c << " after a dropped one at width " << width;
            EXPECT_LE(r.right, right) << "column " << c << " at width " << width;
            ++shown;
        }
        EXPECT_FALSE(IsRectEmpty(&table->GetColumnRect(0))) << width;
        if (width == 1000) {
            EXPECT_EQ(shown, CBidAskQuoteTable::kColumns);
            SavePicture(pane->m_hWnd, "bidask-table-wide.png");
        }
        if (width == 420) {
            EXPECT_LT(shown, CBidAskQuoteTable::kColumns);
            SavePicture(pane->m_hWnd, "bidask-table-narrow.png");
        }
        if (width == 90) EXPECT_EQ(shown, 1);
    }
}

// Five minutes after the close the marks give no order; equal sides give the
// mark of equality.
TEST_F(BidAskSplit, MarksAtTheCloseAndOfEqualSides) {
    CSplitTestBidAskPane* pane = MakePlain();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(pane->GetStockKey());
    const int hours = pane->GetStockKey()->GetTradeTime(0);
    ASSERT_GT(hours, 0);
    const int close = (hours % 10000 / 100) * 3600 + (hours % 100) * 60;
    pane->AddAt(close - 60, 1000, 1000, 1000);
    pane->AddAt(close + 300, 5000, 3000, 4000);
    if (!pane->LeaveFallback()) pane->RebuildRows();
    pane->GetSplit().RefreshPanes();
    CBidAskQuoteTable* table = pane->GetSplit().GetTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(pane->GetRowCount(), 2);
    const auto before = table->LineTexts(0, FALSE);
    EXPECT_EQ(before[4], CStrUtil::LoadResourceString(40227));
    const auto after = table->LineTexts(1, FALSE);
    for (int c : {4, 8, 12}) EXPECT_EQ(after[static_cast<size_t>(c)], "--") << c;
    EXPECT_NE(after[1], "--");
}

// The chart of a pane of 80 rows at a chart type.
class BidAskChartHost : public BidAskSplit {
protected:
    // With `opening`, the first row stands far above the later changes, so
    // the chart gives it the opening band.
    CBidAskChart* ChartOfType(int type, bool opening = false) {
        if (opening) {
            pane = MakePlain();
            if (!pane) return nullptr;
            pane->AddAt(9 * 3600 + 10, 2000000, 1000, 1000);
            pane->AddRows(40);
            for (size_t i = 1; i < pane->rows.size(); ++i) pane->rows[i][FID_STAT_BID_VOLUME] += 2000000;
            if (!pane->LeaveFallback()) pane->RebuildRows();
            pane->GetSplit().RefreshPanes();
        } else {
            pane = MakeScrolled();
        }
        if (!pane) return nullptr;
        pane->GetSettings()->SetType(type);
        CBidAskChart* chart = pane->GetSplit().GetChart();
        if (!chart) return nullptr;
        chart->RecalcSeries();
        chart->InvalidateRect(nullptr, FALSE);
        chart->UpdateWindow();
        return chart;
    }
    CSplitTestBidAskPane* pane = nullptr;
};

TEST_F(BidAskChartHost, PointsLeftAndRightOfTheRowsTakeTheFirstAndLastRow) {
    CBidAskChart* chart = ChartOfType(5);
    ASSERT_TRUE(chart);
    const RECT main = chart->GetMainRect();
    ToolPoint tp{};
    POINT left{main.left - 3, (main.top + main.bottom) / 2};
    ASSERT_TRUE(chart->PointToToolPoint(0, &left, &tp));
    EXPECT_EQ(tp.barIndex, 0);
    EXPECT_EQ(tp.timeKey, 0);
    EXPECT_EQ(tp.tradeDate, chart->TodayDate());
    POINT right{main.right - 1, main.top + 5};
    ASSERT_TRUE(chart->PointToToolPoint(0, &right, &tp));
    EXPECT_EQ(tp.barIndex, pane->GetRowCount() - 1);
    EXPECT_TRUE(chart->IsPointOnSeries(tp));
    ToolPoint off = tp;
    off.open += 1;
    EXPECT_FALSE(chart->IsPointOnSeries(off));
    EXPECT_TRUE(chart->IsToolPointVisible(&tp, 0, 0));
    EXPECT_FALSE(chart->IsToolPointVisible(&off, 0, 0));
    // The plot the tools draw in: the chart less its right and bottom pixel.
    RECT plot{};
    ASSERT_TRUE(chart->GetAreaRect(&plot, -1));
    const RECT whole = chart->GetChartRect();
    EXPECT_EQ(plot.right, whole.right - 1);
    EXPECT_EQ(plot.bottom, whole.bottom - 1);
    // A point stored on another day is not resolved.
    ToolPoint resolved{};
    BOOL found = TRUE;
    EXPECT_FALSE(chart->AnchorToToolPoint(0, 0, chart->TodayDate() - 1, 3, 10.0, &resolved, &found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(chart->AnchorToToolPoint(0, 0, chart->TodayDate(), 3, 10.0, &resolved, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(resolved.barIndex, 3);
}

// Rows the chart has not taken into its series yet are no points.
TEST_F(BidAskChartHost, RowsBeyondTheSeriesAreNoPoints) {
    CBidAskChart* chart = ChartOfType(5);
    ASSERT_TRUE(chart);
    const int before = pane->GetRowCount();
    pane->AddRows(3);
    for (size_t i = pane->rows.size() - 3; i < pane->rows.size(); ++i) pane->rows[i][FID_TIME] += 3600;
    pane->RebuildRows();
    ASSERT_GT(pane->GetRowCount(), before);
    const RECT main = chart->GetMainRect();
    POINT right{main.right - 1, main.top + 5};
    ToolPoint tp{};
    EXPECT_FALSE(chart->PointToToolPoint(0, &right, &tp));
    chart->RecalcSeries();
    EXPECT_TRUE(chart->PointToToolPoint(0, &right, &tp));
}

// Without the opening band nothing is in area 1, and a key step up past the
// main plot's top stays in it and goes on past the range.
TEST_F(BidAskChartHost, KeyStepsGoUpAndOnPastTheTopWithoutTheBand) {
    CBidAskChart* chart = ChartOfType(5);
    ASSERT_TRUE(chart);
    ASSERT_FALSE(chart->HasBand());
    const RECT whole = chart->GetChartRect();
    for (int y = whole.top; y < whole.bottom; y += 4) {
        POINT p{(whole.left + whole.right) / 2, y};
        EXPECT_NE(chart->HitTestArea(&p, nullptr, FALSE), 1) << y;
    }
    const RECT main = chart->GetMainRect();
    ToolPoint tp{};
    POINT mid{(main.left + main.right) / 2, (main.top + main.bottom) / 2};
    ASSERT_TRUE(chart->PointToToolPoint(0, &mid, &tp));
    ToolPoint up{};
    CToolPaneBase::ToolStepArea where;
    ASSERT_TRUE(chart->MoveToolPointAcross(0, &tp, &up, 0, -1, &where));
    EXPECT_GT(up.value, tp.value) << "the up key raises the point";
    EXPECT_EQ(where.area, 0);
    // At the top: each step goes on by about one pixel's worth of value.
    POINT top{mid.x, main.top};
    ASSERT_TRUE(chart->PointToToolPoint(0, &top, &tp));
    ToolPoint beyond = tp;
    for (int i = 0; i < 3; ++i) {
        ToolPoint next{};
        ASSERT_TRUE(chart->MoveToolPointAcross(0, &beyond, &next, 0, -1, &where));
        EXPECT_EQ(where.area, 0);
        EXPECT_FALSE(where.intoAbove);
        EXPECT_GT(next.value, beyond.value) << i;
        beyond = next;
    }
    EXPECT_LT(beyond.value - tp.value, 10 * (chart->GetMainMax() - chart->GetMainMin()) * chart->ValueDivisor());
}

TEST_F(BidAskChartHost, WithTheBandAStepUpOutOfThePlotEntersTheBand) {
    CBidAskChart* chart = ChartOfType(9, true);
    ASSERT_TRUE(chart);
    ASSERT_TRUE(chart->HasBand());
    SavePicture(pane->m_hWnd, "bidask-chart-band.png");
    const RECT main = chart->GetMainRect();
    ToolPoint tp{};
    POINT top{(main.left + main.right) / 2, main.top};
    ASSERT_TRUE(chart->PointToToolPoint(0, &top, &tp));
    ToolPoint moved{};
    CToolPaneBase::ToolStepArea where;
    ASSERT_TRUE(chart->MoveToolPointAcross(0, &tp, &moved, 0, -1, &where));
    EXPECT_EQ(where.area, 1);
    EXPECT_TRUE(where.intoAbove);
    EXPECT_DOUBLE_EQ(moved.value, tp.value) << "the point keeps its value on the switch";
    const RECT band = chart->GetBandRect();
    POINT low{top.x, band.bottom - 1};
    ASSERT_TRUE(chart->PointToToolPoint(1, &low, &tp));
    ASSERT_TRUE(chart->MoveToolPointAcross(1, &tp, &moved, 0, 1, &where));
    EXPECT_EQ(where.area, 0);
    EXPECT_TRUE(where.intoBelow);
}

TEST_F(BidAskChartHost, TheInspectorOfEachTypeListsItsLines) {
    const std::pair<int, int> counts[] = {{1, 7}, {5, 7}, {7, 6}, {8, 6}, {9, 5}, {10, 5}};
    for (const auto& [type, lines] : counts) {
        CBidAskChart* chart = ChartOfType(type);
        ASSERT_TRUE(chart) << type;
        ToolPoint tp{};
        ASSERT_TRUE(chart->GetLatestPoint(&tp)) << type;
        InspectItem items[12];
        EXPECT_EQ(chart->InspectAt(0, tp, items, 12), lines) << type;
        EXPECT_EQ(items[0].Label, CStrUtil::LoadResourceString(40202));
        EXPECT_EQ(items[lines - 1].Label, CStrUtil::LoadResourceString(39018));
        if (type == 9) EXPECT_EQ(items[3].Label, CStrUtil::LoadResourceString(40248));
        TearDown();
        SetUp();
    }
}

// The inspector on the newest row keeps the chart following new rows; on an
// older row it stops.
TEST_F(BidAskChartHost, TheInspectorsRowDecidesWhetherTheChartFollows) {
    CBidAskChart* chart = ChartOfType(5);
    ASSERT_TRUE(chart);
    const int newest = pane->GetStockKey()->GetTickCurrentIndex(CBidAskChart::GetDataTickKind()) - 1;
    chart->OnToolObjectSelect(0, 0, chart->TodayDate(), std::max(newest, 0), 1.0);
    EXPECT_TRUE(chart->IsFollowLatest());
    chart->OnToolObjectSelect(0, 0, chart->TodayDate(), newest - 5, 1.0);
    EXPECT_FALSE(chart->IsFollowLatest());
}

} // namespace
