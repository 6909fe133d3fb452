// The bid/ask pane (mode 7): data sets, the statistics rows and their time
// buckets, the limit-price parts and the stand-in market statistics, the
// chart's series and rounded ranges, the table's ordering marks and lines,
// the split window's parts, the keys, the statistics symbols, and the pane on
// the simulated market with its picture.
#include "pane_fixtures.h"
#include "panes/bidask/bidaskchart.h"
#include "panes/bidask/bidaskmodedata.h"
#include "panes/bidask/bidaskpanewnd.h"
#include "panes/bidask/bidaskquotetable.h"
#include "panes/bidask/bidasksplitwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using sorvik::test::PaneFrameFixture;

// A pane over ticks the test writes: kind -> rows of field -> value.
class CScriptedBidAskPane : public CBidAskPaneWnd {
    DECLARE_DYNCREATE(CScriptedBidAskPane)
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
    BOOL HasTickSource() const override { return source; }
    // Whether the pane has its symbol; new panes take `sourceAtStart`.
    static inline bool sourceAtStart = true;
    bool source = sourceAtStart;
    // A tick at a time of day with bid, ask and trade volumes and counts.
    void Add(int kind, int secs, int bid, int ask, int trade, int bidN, int askN, int tradeN) {
        ticks[kind].push_back({{FID_TIME, secs},
                               {FID_STAT_BID_VOLUME, bid},
                               {FID_STAT_ASK_VOLUME, ask},
                               {FID_STAT_TRADE_VOLUME, trade},
                               {FID_STAT_BID_ORDERS, bidN},
                               {FID_STAT_ASK_ORDERS, askN},
                               {FID_STAT_TRADE_COUNT, tradeN}});
    }
    std::map<int, std::vector<std::map<int, int>>> ticks;
};
IMPLEMENT_DYNCREATE(CScriptedBidAskPane, CBidAskPaneWnd)

constexpr int H(int h, int m, int s = 0) { return h * 3600 + m * 60 + s; }

class BidAskPane : public PaneFrameFixture {
protected:
    void TearDown() override {
        CPaneFrame::SetPaneClassOf(7, nullptr);
        PaneFrameFixture::TearDown();
    }
    // A pane of `cls` (the program's when null) on fresh settings the caller
    // may change first.
    CBidAskPaneWnd* Make(CRuntimeClass* cls = nullptr, void (*adjust)(CBidAskModeData&) = nullptr,
                         int width = 760, int height = 520) {
        CPaneFrame::SetPaneClassOf(7, cls);
        auto* data = new CBidAskModeData;
        data->SetFontSize(14);
        if (adjust) adjust(*data);
        data->Normalize();
        return MakePane<CBidAskPaneWnd>(7, data, width, height, "bid/ask pane");
    }
    CScriptedBidAskPane* Scripted(void (*adjust)(CBidAskModeData&) = nullptr) {
        return dynamic_cast<CScriptedBidAskPane*>(Make(RUNTIME_CLASS(CScriptedBidAskPane), adjust));
    }
    // The rows again from the ticks written (the stand-in statistics the
    // pane took while it had none end as a tick would end them).
    static void Rebuild(CBidAskPaneWnd* pane) {
        if (!pane->LeaveFallback()) pane->RebuildRows();
    }
    static std::vector<int> Times(CBidAskPaneWnd* pane) {
        std::vector<int> out;
        for (int i = 0; i < pane->GetRowCount(); ++i) out.push_back(pane->GetRowValue(i, 0));
        return out;
    }
};

TEST(BidAskDataSets, DigitsOfDataTypeFromTheUnitsOn) {
    const std::tuple<int, std::vector<int>> cases[] = {
        {0, {0}}, {10000, {0}}, {10100, {2, 0}}, {11, {4, 3}}, {1, {4}}, {1000, {1}}, {1111, {4, 3, 2, 1}},
    };
    for (const auto& [dataType, sets] : cases) EXPECT_EQ(CBidAskPaneWnd::DataSetsOf(dataType), sets) << dataType;
    const std::tuple<int, int> kinds[] = {{0, 33}, {1, 35}, {2, 36}, {3, 37}, {4, 34}, {9, 33}};
    for (const auto& [set, kind] : kinds) EXPECT_EQ(CBidAskPaneWnd::KindForType(set), kind) << set;
}

TEST_F(BidAskPane, RowsFollowTheBucketsOfTheFrequency) {
    struct Case {
        int freq;
        std::vector<int> ticks;
        std::vector<int> rows;
    };
    const Case cases[] = {
        // five minutes: the row stays open until a tick lands on its boundary
        {105, {H(9, 1, 10), H(9, 3), H(9, 5), H(9, 5, 20)}, {H(9, 5), H(9, 5, 20)}},
        // a minute: a tick exactly on a minute closes its row
        {101, {H(9, 0, 30), H(9, 1), H(9, 1, 5), H(9, 1, 40)}, {H(9, 1), H(9, 1, 40)}},
        // every update: two ticks with one time give one row
        {115, {H(9, 0, 30), H(9, 0, 30), H(9, 0, 35)}, {H(9, 0, 30), H(9, 0, 35)}},
    };
    for (const Case& c : cases) {
        CScriptedBidAskPane* pane = Scripted();
        ASSERT_TRUE(pane);
        pane->GetSettings()->SetFreq(c.freq);
        int n = 0;
        for (int t : c.ticks) {
            ++n;
            pane->Add(33, t, 100 * n, 90 * n, 80 * n, 10 * n, 9 * n, 8 * n);
        }
        Rebuild(pane);
        EXPECT_EQ(Times(pane), c.rows) << "Freq " << c.freq;
        // the row of a bucket holds its last tick's running totals
        EXPECT_EQ(pane->GetRowValue(pane->GetRowCount() - 1, 1), 100 * n) << c.freq;
        TearDown();
        SetUp();
    }
}

TEST_F(BidAskPane, RowsSumTheChosenSetsAndTakeOutTheLimitParts) {
    CScriptedBidAskPane* pane = Scripted([](CBidAskModeData& d) { d.SetDataType(11); });   // sets 4 and 3
    ASSERT_TRUE(pane);
    pane->Add(34, H(9, 1), 1000, 800, 600, 100, 80, 60);
    pane->Add(37, H(9, 1), 500, 400, 300, 50, 40, 30);
    for (auto* tick : {&pane->ticks[34][0], &pane->ticks[37][0]}) {
        (*tick)[FID_LIMIT_UP_BID_VOLUME] = 200;
        (*tick)[FID_LIMIT_DOWN_ASK_VOLUME] = 100;
        (*tick)[FID_LIMIT_UP_BID_ORDERS] = 20;
        (*tick)[FID_LIMIT_DOWN_ASK_ORDERS] = 10;
    }
    Rebuild(pane);
    ASSERT_EQ(pane->GetRowCount(), 1);
    EXPECT_EQ(pane->GetRowValue(0, 1), 1500);
    EXPECT_EQ(pane->GetRowValue(0, 5), 150);
    EXPECT_EQ(pane->GetRowValue(0, 9), 100000);   // 1500 / 150 in hundredths of a percent
    // Orders at the limit prices left out: the bid and ask figures lose
    // them, the trades do not.
    pane->GetSettings()->SetUpDownLimit(0);
    pane->RebuildRows();
    EXPECT_EQ(pane->GetRowValue(0, 1), 1500 - 400);
    EXPECT_EQ(pane->GetRowValue(0, 2), 1200 - 200);
    EXPECT_EQ(pane->GetRowValue(0, 5), 150 - 40);
    EXPECT_EQ(pane->GetRowValue(0, 6), 120 - 20);
    EXPECT_EQ(pane->GetRowValue(0, 3), 900);
    EXPECT_EQ(pane->GetRowValue(0, 7), 90);
    // outside the table
    for (auto [row, column] : {std::pair{-1, 1}, {1, 1}, {0, 13}, {0, -1}})
        EXPECT_EQ(pane->GetRowValue(row, column), QV_MISSING) << row << "," << column;
    EXPECT_EQ(pane->GetRowValue(0, 4), QV_MISSING);
}

TEST_F(BidAskPane, MarketStatisticsStandInUntilTheSetHasTicks) {
    CScriptedBidAskPane* pane = Scripted();
    ASSERT_TRUE(pane);
    pane->Add(2, H(9, 1), 700, 600, 500, 70, 60, 50);
    pane->RebuildRows();
    EXPECT_TRUE(pane->IsFallback());
    ASSERT_EQ(pane->GetRowCount(), 1);
    EXPECT_EQ(pane->GetRowValue(0, 1), 700);
    EXPECT_FALSE(pane->LeaveFallback());
    pane->Add(33, H(9, 2), 900, 800, 700, 90, 80, 70);
    EXPECT_TRUE(pane->LeaveFallback());
    EXPECT_FALSE(pane->IsFallback());
    ASSERT_EQ(pane->GetRowCount(), 1);
    EXPECT_EQ(pane->GetRowValue(0, 1), 900);
}

TEST_F(BidAskPane, WithoutTheSymbolNoRowsAndNoStandIn) {
    // a pane whose symbol the pool did not take
    CScriptedBidAskPane::sourceAtStart = false;
    CScriptedBidAskPane* pane = Scripted();
    CScriptedBidAskPane::sourceAtStart = true;
    ASSERT_TRUE(pane);
    pane->Add(2, H(9, 1), 700, 600, 500, 70, 60, 50);
    pane->RebuildRows();
    EXPECT_EQ(pane->GetRowCount(), 0);
    EXPECT_FALSE(pane->IsFallback());
    // the symbol comes with ticks of the set's own kind: those are read
    pane->source = true;
    pane->Add(33, H(9, 2), 900, 800, 700, 90, 80, 70);
    pane->RebuildRows();
    EXPECT_FALSE(pane->IsFallback());
    ASSERT_EQ(pane->GetRowCount(), 1);
    EXPECT_EQ(pane->GetRowValue(0, 1), 900);
    // losing the symbol again leaves no rows
    pane->source = false;
    pane->RebuildRows();
    EXPECT_EQ(pane->GetRowCount(), 0);
}

TEST_F(BidAskPane, SeriesOfTheChartTypes) {
    CScriptedBidAskPane* pane = Scripted();
    ASSERT_TRUE(pane);
    // running totals of two rows; the second row's counts do not change
    pane->Add(33, H(9, 5), 1000, 600, 400, 100, 60, 40);
    pane->Add(33, H(9, 10), 1600, 900, 700, 100, 60, 40);
    Rebuild(pane);
    CBidAskChart* chart = pane->GetChart();
    ASSERT_TRUE(chart);
    struct Case {
        int type;
        std::array<BOOL, 3> shown;
        std::array<double, 3> second;   // the second row's values
    };
    const Case cases[] = {
        {1, {TRUE, TRUE, TRUE}, {0, 0, 0}},           // no count change: 0
        {2, {TRUE, TRUE, TRUE}, {6, 3, 3}},           // volume changes / 100
        {4, {TRUE, TRUE, TRUE}, {16, 15, 17.5}},      // volume / count
        {5, {TRUE, TRUE, TRUE}, {16, 9, 7}},
        {7, {TRUE, TRUE, FALSE}, {3, 0, 0}},          // (change bid - change trade) / 100
        {9, {FALSE, FALSE, TRUE}, {0, 0, 3}},         // (change bid - change ask) / 100
        {10, {FALSE, FALSE, TRUE}, {0, 0, 7}},
    };
    for (const Case& c : cases) {
        pane->GetSettings()->SetType(c.type);
        chart->RecalcSeries();
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(chart->IsSeriesShown(s), c.shown[static_cast<size_t>(s)]) << c.type << " series " << s;
            ASSERT_EQ(chart->GetSeries(s).size(), 2u);
            EXPECT_DOUBLE_EQ(chart->GetSeries(s)[1], c.second[static_cast<size_t>(s)]) << c.type << " series " << s;
        }
    }
    // Without rows the series are empty and the range is 0 to 3.
    pane->ClearRows();
    chart->RecalcSeries();
    EXPECT_TRUE(chart->GetSeries(0).empty());
    EXPECT_EQ(chart->GetMainMin(), 0);
    EXPECT_EQ(chart->GetMainMax(), 3);
}

TEST_F(BidAskPane, RangesRoundToTheGrid) {
    CBidAskPaneWnd* pane = Make(RUNTIME_CLASS(CScriptedBidAskPane));
    ASSERT_TRUE(pane);
    CBidAskChart* chart = pane->GetChart();
    ASSERT_TRUE(chart);
    struct Case {
        double min, max, bandMax;
        double roundedMin, roundedMax;
        BOOL band;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 3, FALSE},          // nothing: 0 to 3
        {0, 47, 0, 0, 60, FALSE},        // step 2, a span of 30 or more made a multiple of 30
        {-3.2, 12.5, 0, -10, 14, FALSE}, // fractions widen, the minimum to a multiple of 10, span of 3
        {0, 2, 0, 0, 3, FALSE},
        {0, 20, 50.5, 0, 21, TRUE},      // an opening point above the main range keeps its band
        {0, 20, 15, 0, 21, FALSE},       // one that fits the main range gives the band up
    };
    for (const Case& c : cases) {
        chart->SetMainRange(c.min, c.max);
        chart->SetBandRange(TRUE, 0, c.bandMax);
        chart->RoundRanges();
        EXPECT_EQ(chart->GetMainMin(), c.roundedMin) << c.min << ".." << c.max;
        EXPECT_EQ(chart->GetMainMax(), c.roundedMax) << c.min << ".." << c.max;
        EXPECT_EQ(chart->HasBand(), c.band) << c.min << ".." << c.max;
    }
}

TEST(BidAskMarks, OrderOfBidAskAndTrade) {
    const std::tuple<int, int, int, UINT> cases[] = {
        {5, 5, 5, 40227}, {5, 5, 1, 40228}, {5, 5, 9, 40229}, {1, 5, 5, 40230}, {9, 5, 5, 40231},
        {5, 1, 5, 40232}, {5, 9, 5, 40233}, {9, 5, 1, 40234}, {9, 1, 5, 40235}, {5, 1, 9, 40236},
        {5, 9, 1, 40237}, {1, 9, 5, 40238}, {1, 5, 9, 40239},
    };
    for (const auto& [a, b, c, id] : cases) EXPECT_EQ(CBidAskQuoteTable::OrderMarkId(a, b, c), id) << a << b << c;
}

TEST_F(BidAskPane, TableLinesShowChangesOrTotals) {
    CScriptedBidAskPane* pane = Scripted();
    ASSERT_TRUE(pane);
    CBidAskQuoteTable* table = pane->GetTable();
    ASSERT_TRUE(table);
    // Without rows: a zero time, "--" values and marks.
    auto empty = table->LineTexts(0, FALSE);
    EXPECT_EQ(empty[0], "00:00:00");
    EXPECT_EQ(empty[1], "--");
    EXPECT_EQ(empty[4], "--");
    pane->Add(33, H(9, 5), 20000, 20000, 20000, 100, 100, 100);
    pane->Add(33, H(9, 10), 50000, 30000, 40000, 200, 150, 120);
    Rebuild(pane);
    table->ResetToNewest();
    // Data set 0: quantities in units of 10000; DataMode 1 the changes.
    auto line = table->LineTexts(1, FALSE);
    EXPECT_EQ(line[0], "09:10:00");
    EXPECT_EQ(line[1], "3.00");
    EXPECT_EQ(line[2], "1.00");
    EXPECT_EQ(line[3], "2.00");
    EXPECT_EQ(line[4], CStrUtil::LoadResourceString(40235));   // bid > trade > ask
    EXPECT_EQ(table->LineTexts(0, FALSE)[4], CStrUtil::LoadResourceString(40227));
    auto totals = table->LineTexts(1, TRUE);
    EXPECT_EQ(totals[0], CStrUtil::LoadResourceString(40243));
    EXPECT_EQ(totals[1], "5.00");
    EXPECT_EQ(totals[9], "250.00");
    pane->GetSettings()->SetDataMode(0);
    EXPECT_EQ(table->LineTexts(1, FALSE)[1], totals[1]);
}

TEST_F(BidAskPane, SplitWindowAddsAndMergesParts) {
    CBidAskPaneWnd* pane = Make();
    ASSERT_TRUE(pane);
    CBidAskSplitWnd& split = pane->GetSplit();
    auto parts = [&] {
        std::string s;
        for (int i = 0; i < split.GetAreaCount(); ++i)
            s += dynamic_cast<CBidAskChart*>(split.GetAreaWnd(i)) ? "chart " : "table ";
        return s;
    };
    ASSERT_EQ(parts(), "chart table ");
    CBidAskModeData* settings = pane->GetSettings();
    struct Step {
        BOOL chart, table;
        const char* parts;
    };
    const Step steps[] = {
        {FALSE, TRUE, "table "},       // the table takes the whole area
        {TRUE, TRUE, "chart table "},  // the chart comes back above it
        {TRUE, FALSE, "chart "},
        {TRUE, TRUE, "chart table "},  // the table comes back below it
    };
    for (const Step& step : steps) {
        CBidAskModeData fresh;
        fresh.Assign(*settings);
        fresh = *settings;
        fresh.SetShowChart(step.chart);
        fresh.SetShowTable(step.table);
        pane->ApplySettings(settings, fresh);
        EXPECT_EQ(parts(), step.parts) << step.chart << step.table;
    }
    // The chart above the table, with ShowChart off no chart is offered.
    CRect chart, table;
    split.GetAreaWnd(0)->GetWindowRect(&chart);
    split.GetAreaWnd(1)->GetWindowRect(&table);
    EXPECT_LT(chart.top, table.top);
    settings->SetShowChart(0);
    EXPECT_EQ(split.GetChart(), nullptr);
    EXPECT_NE(split.FindChart(), nullptr);
}

TEST_F(BidAskPane, SpaceStepsTheChartTypeOrTheInterval) {
    CScriptedBidAskPane* pane = Scripted();
    ASSERT_TRUE(pane);
    CBidAskModeData* settings = pane->GetSettings();
    ASSERT_EQ(settings->GetType(), 5);
    pane->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(settings->GetType(), 6);
    pane->SendMessage(WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(settings->GetType(), 5);
    // Table alone: the interval 105 -> 101 -> 115 -> 105.
    CBidAskModeData fresh;
    fresh.Assign(*settings);
    fresh = *settings;
    fresh.SetShowChart(0);
    pane->ApplySettings(settings, fresh);
    for (int freq : {101, 115, 105}) {
        pane->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
        EXPECT_EQ(settings->GetFreq(), freq);
    }
    EXPECT_EQ(settings->GetType(), 5);
}

TEST_F(BidAskPane, OnlyStatisticsSymbolsAreTaken) {
    CBidAskPaneWnd* pane = Make();
    ASSERT_TRUE(pane);
    CBidAskModeData* settings = pane->GetSettings();
    const std::tuple<const char*, BOOL> cases[] = {
        {"TSE.TW", TRUE}, {"otc.tw", TRUE}, {"2330.TW", FALSE}, {"", FALSE}, {"TX00.TF", FALSE},
    };
    for (const auto& [symbol, known] : cases) EXPECT_EQ(settings->IsGroupSymbol(symbol), known) << symbol;
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>("2330.TW"), 0);
    EXPECT_EQ(settings->GetID(), "TSE.TW");
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>("OTC.TW"), 0);
    EXPECT_EQ(settings->GetID(), "OTC.TW");
    // The title names the market, the interval and the chart type.
    settings->SetFreq(115);
    CString expected;
    expected.Format(CStrUtil::LoadResourceString(40218).GetString(), CStrUtil::LoadResourceString(42034).GetString());
    EXPECT_EQ(pane->GetTitleText(), expected);
    CString title;
    pane->GetPaneTitle(&title, FALSE);
    EXPECT_EQ(title, CStrUtil::LoadResourceString(43142) + " " + CStrUtil::LoadResourceString(36008));
}

// The title names the market in the ordinary text colour while its exchange
// gives real-time data, in the delayed colour otherwise.
TEST_F(BidAskPane, TheTitleColourFollowsTheExchangesRight) {
    CBidAskPaneWnd* pane = Make();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(pane->GetStockKey());
    ASSERT_TRUE(g_pStockMgr && g_pStockMgr->GetSymbolTableMgr());
    EXPECT_EQ(pane->GetTitleColorEntry(), 21);
    CSymbolTableMgr* table = g_pStockMgr->GetSymbolTableMgr();
    CUIntArray others;
    others.Add(12);
    table->InitAuthorizedExch(others);
    EXPECT_EQ(pane->GetTitleColorEntry(), 25);
    CUIntArray every;
    for (UINT id = 0; id < 256; ++id) every.Add(id);
    table->InitAuthorizedExch(every);
    EXPECT_EQ(pane->GetTitleColorEntry(), 21);
}

TEST_F(BidAskPane, ShowsTheMarketsStatisticsOverTheDay) {
    CBidAskPaneWnd* pane = Make(nullptr, nullptr, 900, 620);
    ASSERT_TRUE(pane);
    Run(120, 5);
    ASSERT_GT(pane->GetRowCount(), 3);
    EXPECT_FALSE(pane->IsFallback());
    // rows from the opening on, each with the running totals of its time
    for (int i = 1; i < pane->GetRowCount(); ++i) {
        EXPECT_GT(pane->GetRowValue(i, 0), pane->GetRowValue(i - 1, 0));
        EXPECT_GE(pane->GetRowValue(i, 3), pane->GetRowValue(i - 1, 3));
    }
    CBidAskChart* chart = pane->GetChart();
    ASSERT_TRUE(chart);
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    EXPECT_GT(chart->GetMainMax(), chart->GetMainMin());
    EXPECT_EQ(chart->GetTabStrip().GetTabCount(), 10);
    EXPECT_EQ(chart->GetTabStrip().GetCurSel(), 4);
    SavePicture(pane->m_hWnd, "bidask-pane.png");
    // The table alone with its scroll bar, scrolled away from the newest
    // row and back with End.
    CBidAskModeData fresh;
    fresh.Assign(*pane->GetSettings());
    fresh = *pane->GetSettings();
    fresh.SetShowChart(0);
    fresh.SetFreq(101);
    pane->ApplySettings(pane->GetSettings(), fresh);
    CBidAskQuoteTable* table = pane->GetTable();
    ASSERT_TRUE(table);
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    const int newest = pane->GetRowCount() - 1;
    EXPECT_EQ(table->GetAnchor(), newest);
    if (table->IsScrollBarNeeded()) {
        table->SendMessage(WM_KEYDOWN, VK_UP, 0);
        EXPECT_EQ(table->GetAnchor(), newest - 1);
        table->SendMessage(WM_KEYDOWN, VK_END, 0);
        EXPECT_EQ(table->GetAnchor(), newest);
    }
    SavePicture(pane->m_hWnd, "bidask-table.png");
}

} // namespace

// The pane's menu offers the chart types of the settings' list; its commands
// switch the title strip, the chart type and the interval.
TEST_F(BidAskPane, MenuAndCommandsOfThePane) {
    CScriptedBidAskPane* pane = Scripted([](CBidAskModeData& data) {
        CUIntArray types;
        for (UINT t : {0u, 2u, 4u}) types.Add(t);
        data.SetChartID(types);
        data.SetType(3);
    });
    ASSERT_TRUE(pane);
    CBidAskModeData* settings = pane->GetSettings();
    int shown = 0;
    BOOL open = FALSE;
    std::vector<UINT> offered;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ++shown;
        open = pane->IsMenuOpen();
        for (UINT id = 8515; id <= 8524; ++id)
            if (popup->FindControl(xtpControlError, static_cast<int>(id), FALSE, TRUE)) offered.push_back(id);
        if (const char* folder = std::getenv("SORVIK_PICTURES"); folder && *folder) {
            std::filesystem::create_directories(folder);
            popup->UpdateWindow();
            EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(), (std::string(folder) + "/bidask-menu.png").c_str()));
        }
        return 0;
    });
    CRect window;
    pane->GetWindowRect(&window);
    const CPoint at = window.CenterPoint();
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(at.x, at.y));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(open);
    EXPECT_FALSE(pane->IsMenuOpen());
    EXPECT_EQ(offered, (std::vector<UINT>{8515, 8517, 8519}));

    // The title strip off and on again: the split window takes its place.
    const int title = pane->GetTitleHeight();
    ASSERT_GT(title, 0);
    auto splitTop = [&] {
        CRect r;
        pane->GetSplit().GetWindowRect(&r);
        pane->ScreenToClient(&r);
        return r.top;
    };
    EXPECT_EQ(splitTop(), title);
    pane->SendMessage(WM_COMMAND, CBidAskPaneWnd::kCmdToggleTitle, 0);
    EXPECT_EQ(settings->GetShowTitle(), 0);
    EXPECT_EQ(splitTop(), 0);
    pane->SendMessage(WM_COMMAND, CBidAskPaneWnd::kCmdToggleTitle, 0);
    EXPECT_EQ(splitTop(), title);

    // Chart types by command.
    pane->SendMessage(WM_COMMAND, 8519, 0);
    EXPECT_EQ(settings->GetType(), 5);

    // The interval moves the drawing tools with it: without a tool manager
    // the commands do nothing.
    const int freq = settings->GetFreq();
    ASSERT_EQ(freq, 105);
    pane->SendMessage(WM_COMMAND, 8512, 0);
    EXPECT_EQ(settings->GetFreq(), pane->GetToolMgr() ? 101 : freq);

    // The pane's quick codes (set 5) are taken; others are left to the page.
    for (const auto& [code, taken] : {std::pair{"*71", TRUE}, std::pair{"*79", TRUE}, std::pair{"*72", FALSE}})
        EXPECT_EQ(pane->RunQuickCode(code), taken) << code;
}

// A command chosen in the menu reaches the pane's own handler (outside a main
// frame the pane owns its menu; under one, the reach walk checks it).
TEST_F(BidAskPane, ChosenMenuCommandsReachThePane) {
    CScriptedBidAskPane* pane = Scripted();
    ASSERT_TRUE(pane);
    CBidAskModeData* settings = pane->GetSettings();
    ASSERT_NE(settings->GetType(), 7);
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return 8521; });
    CRect window;
    pane->GetWindowRect(&window);
    const CPoint at = window.CenterPoint();
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(at.x, at.y));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(settings->GetType(), 7);
    EXPECT_FALSE(pane->IsMenuOpen());
    const int title = settings->GetShowTitle();
    pane->RunMenuCommand(CBidAskPaneWnd::kCmdToggleTitle);
    EXPECT_NE(settings->GetShowTitle(), title);
}

// Drawing into a DC goes through the shared off-screen context: the title
// strip's background and the parts at their places in the pane; with the
// offset flag 0 the parts are drawn at the origin, over the title.
TEST_F(BidAskPane, DrawToDCCopiesThePaneWithItsParts) {
    CBidAskPaneWnd* pane = Make(nullptr, nullptr, 600, 420);
    ASSERT_TRUE(pane);
    Run(60, 5);
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    CRect client;
    pane->GetClientRect(&client);
    const int title = pane->GetTitleHeight();
    ASSERT_GT(title, 4);
    CClientDC window(pane);
    CDC target;
    ASSERT_TRUE(target.CreateCompatibleDC(&window));
    CBitmap bits;
    ASSERT_TRUE(bits.CreateCompatibleBitmap(&window, client.Width(), client.Height()));
    CBitmap* old = target.SelectObject(&bits);
    const COLORREF blank = RGB(1, 2, 3);
    target.FillSolidRect(&client, blank);
    pane->DrawToDC(&target, TRUE);
    CColorSet* colors = GetColorSetOfWnd(pane);
    ASSERT_TRUE(colors);
    // the title strip's right end carries no text
    EXPECT_EQ(target.GetPixel(client.right - 2, title / 2), colors->GetColor(20));
    std::vector<COLORREF> atPlace;
    for (int y = title + 2; y < client.bottom; y += 7)
        for (int x = 2; x < client.right; x += 7) atPlace.push_back(target.GetPixel(x, y));
    EXPECT_GT(std::count_if(atPlace.begin(), atPlace.end(), [&](COLORREF c) { return c != blank; }), 0);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        target.SelectObject(old);
        EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(bits.GetSafeHandle()),
                                             (std::string(dir) + "/bidask-drawtodc.png").c_str()));
        target.SelectObject(&bits);
    }
    // At the origin the parts move up by the title's height.
    target.FillSolidRect(&client, blank);
    pane->Print(&target, FALSE);
    size_t i = 0, moved = 0;
    for (int y = title + 2; y < client.bottom; y += 7)
        for (int x = 2; x < client.right; x += 7) moved += target.GetPixel(x, y) != atPlace[i++];
    EXPECT_GT(moved, 0u);
    target.SelectObject(old);
}
