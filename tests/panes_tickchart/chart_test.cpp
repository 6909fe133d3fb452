// The tick chart in a tick pane over the simulated exchange with a test
// clock: modes, scales and labels, repaint strips and pictures.
#include "common/stock/quotecheck.h"
#include "dizi/fontref.h"
#include "panes/tick/related/tickbenchmark.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "tick_pane_fixture.h"
#include "tick_rows_check.h"

#include "qvstock/qvstock.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ticktest;
using tickchart::Areas;

class TickChart : public TickPaneFixture {
protected:
    // A pane of layout 1 showing the chart alone, `chart` the Chart setting.
    CTickChartWnd* MakeChart(const char* symbol, int chart, int width = 900, int height = 560) {
        if (!MakePane(symbol, 1, false, width, height)) return nullptr;
        CTickModeData* data = pane->GetTickModeData(1);
        data->SetChart(chart);
        pane->SetSubMode(1);   // layout 1 shows the tick chart alone
        auto* wnd = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
        if (!wnd) return nullptr;
        host.ShowWindow(SW_SHOW);
        wnd->OnYScaleChanged();
        win32ui::PumpMessagesUntil([] { return false; }, 50);
        return wnd;
    }

    // The window's picture as the screen shows it, as PNG bytes.
    std::string Picture(CWnd* wnd) {
        const std::string path = home.str() + "/picture.png";
        if (!win32ui::RenderWindowToPng(wnd->GetSafeHwnd(), path.c_str())) return {};
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void SavePicture(CWnd* wnd, const char* name) {
        const char* folder = std::getenv("SORVIK_PICS");
        if (!folder) return;
        const std::string path = std::string(folder) + "/" + name;
        EXPECT_TRUE(win32ui::RenderWindowToPng(wnd->GetSafeHwnd(), path.c_str()));
    }
};

TEST_F(TickChart, IsTheTickPanesKindOne) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->IsAvailable());
    EXPECT_EQ(chart->GetDlgCtrlID(), 1);
}

TEST_F(TickChart, MinuteModeReadsSessionsLimitsAndLabels) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    pane->GetTickModeData(1)->SetShowBenchmark(false);
    chart->OnYScaleChanged();
    CStockKey* key = pane->GetStockKey();
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(chart->IsTickMode());
    EXPECT_EQ(chart->GetVolMode(), 1);   // Volume 2: an area of its own
    // A listed stock: 09:00 to 13:30, the close seven minutes later.
    ASSERT_EQ(chart->GetSessions().Count(), 1);
    EXPECT_EQ(chart->GetSessions().start[0], 32400u);
    EXPECT_EQ(chart->GetSessions().end[0], 48600u + 420u);
    // YScale 1 on a stock with limits: the range is the limits.
    EXPECT_EQ(chart->GetHighPrice(), key->GetField(10));
    EXPECT_EQ(chart->GetLowPrice(), key->GetField(11));
    // The reference and both limits are labelled, ten labels at most, no two
    // alike.
    const auto& labels = chart->GetPriceLabels();
    const int ref = key->GetField(6);
    EXPECT_NE(std::find(labels.begin(), labels.end(), ref), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), key->GetField(10)), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), key->GetField(11)), labels.end());
    std::vector<int> set;
    for (int v : labels)
        if (v != QV_MISSING) set.push_back(v);
    std::sort(set.begin(), set.end());
    EXPECT_EQ(std::adjacent_find(set.begin(), set.end()), set.end());
    EXPECT_GT(chart->GetVolumeMax(), 0);
    EXPECT_EQ(chart->GetVolumeLabels()[0], 0);
}

TEST_F(TickChart, TickModeHoldsTheTradesThatFit) {
    CTickChartWnd* chart = MakeChart("2330.TW", 3);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->IsTickMode());
    CStockKey* key = pane->GetStockKey();
    const int count = key->GetTickCurrentIndex(1);
    ASSERT_GT(count, 1000);
    Areas a;
    ASSERT_TRUE(chart->GetAreas(nullptr, a));
    // One pixel a trade: the newest trade stands within three pixels of the
    // right edge, and the trades before it fill the area.
    const CRect price = a[tickchart::kPrice];
    const int newestX = chart->TickIndexToX(price, count - 1);
    EXPECT_LE(newestX, price.right - 1);
    EXPECT_GE(newestX, price.right - 3);
    EXPECT_EQ(chart->TickIndexToX(price, chart->GetTickFirst()), price.left + 1);
}

TEST_F(TickChart, WithoutASymbolOnlyTheBackgroundIsPainted) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    CTickChartWnd bare;   // not in a pane: no symbol, no settings
    EXPECT_EQ(bare.GetStockKey(), nullptr);
    CString text;
    EXPECT_EQ(bare.GetFieldString(nullptr, 6, text, 0), QV_MISSING);
    EXPECT_EQ(text, "--");
    EXPECT_EQ(bare.GetTickFieldString(nullptr, 1, 0, 48, text, 0), QV_MISSING);
    EXPECT_EQ(text, "--");
    EXPECT_EQ(bare.GetTickCurrentIndex(nullptr, 1), 0);
    EXPECT_EQ(bare.GetTickField(nullptr, 1, 0, 48), QV_MISSING);
    EXPECT_EQ(bare.GetField(nullptr, 6), QV_MISSING);
}

// Price-scale kind and price class by YScale for a listed stock with limits
// (class 1) and an index without limits (symbol type 2, class 2).
TEST_F(TickChart, ScaleKindsByYScale) {
    struct Case {
        const char* symbol;
        int yScale, kind, cls;
    } cases[] = {
        {"2330.TW", 1, 2, 1}, {"2330.TW", 2, 2, 1}, {"2330.TW", 3, 3, 4}, {"2330.TW", 5, 3, 3},
        {"TSE.TW", 1, 3, 2},  {"TSE.TW", 2, 3, 3},  {"TSE.TW", 3, 3, 4},  {"TSE.TW", 4, 4, 2},
    };
    for (const Case& c : cases) {
        CTickChartWnd* chart = MakeChart(c.symbol, 1);
        ASSERT_NE(chart, nullptr);
        pane->GetTickModeData(1)->SetYScale(c.yScale);
        int kind = 0, cls = 0;
        ASSERT_TRUE(chart->ScaleKind(pane->GetStockKey(), kind, cls));
        EXPECT_EQ(kind, c.kind) << c.symbol << " YScale " << c.yScale;
        EXPECT_EQ(cls, c.cls) << c.symbol << " YScale " << c.yScale;
        TearDownPane();
    }
}

// An index without limits: the range covers the day and the reference, in
// round thousands of price units (an index level of five digits and two
// decimals), and the reference price is labelled.
TEST_F(TickChart, AnIndexRangeCoversTheDayInRoundNumbers) {
    CTickChartWnd* chart = MakeChart("TSE.TW", 1);
    ASSERT_NE(chart, nullptr);
    CStockKey* key = pane->GetStockKey();
    const int ref = key->GetField(6);
    int high = ref, low = ref;
    for (int i = 0; i < key->GetTickCurrentIndex(50); ++i) {
        const int close = key->GetTickField(50, i, 514);
        if (close == QV_MISSING) continue;
        high = std::max(high, close);
        low = std::min(low, close);
    }
    EXPECT_GE(chart->GetHighPrice(), high);
    EXPECT_LE(chart->GetLowPrice(), low);
    EXPECT_EQ(chart->GetHighPrice() % 1000, 0);
    EXPECT_EQ(chart->GetLowPrice() % 1000, 0);
    const auto& labels = chart->GetPriceLabels();
    int shown = 0;
    for (int v : labels)
        if (v != QV_MISSING) ++shown;
    EXPECT_GE(shown, 3);
}

TEST_F(TickChart, NotificationsOfOtherSymbolsOrKindsRepaintNothing) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    chart->UpdateWindow();
    chart->OnVDDataNotify(VDS_TICK, 0, FALSE);
    EXPECT_TRUE(chart->GetLastInvalidRect().IsRectEmpty());
    chart->OnVDDataNotify(VDS_NEWS, 0, TRUE);
    EXPECT_TRUE(chart->GetLastInvalidRect().IsRectEmpty());
    // A reload of the symbol's data repaints the whole chart.
    chart->OnVDDataNotify(VDS_TICK_RELOAD, 0, TRUE);
    CRect client;
    chart->GetClientRect(&client);
    EXPECT_EQ(chart->GetLastInvalidRect().Width(), client.Width());
}

// A trade's strip waiting for its paint is not invalidated again by further
// notifications; once painted, a notification without new trades
// invalidates nothing and the next trade invalidates its strip again.
TEST_F(TickChart, ATradeStripWaitingForItsPaintIsNotInvalidatedAgain) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    chart->UpdateWindow();
    CRect pending;
    ASSERT_FALSE(chart->GetUpdateRect(&pending, FALSE));
    CRect strip;
    for (int step = 0; step < 20 && strip.IsRectEmpty(); ++step) {
        Run(7);
        chart->GetUpdateRect(&strip, FALSE);
    }
    ASSERT_FALSE(strip.IsRectEmpty()) << "no trade invalidated the chart";
    // The same trades told again, worked out again (the chart's mark of
    // them dropped) and not.
    chart->ForgetTradesSeenForTest();
    chart->OnVDDataNotify(VDS_TICK, 0, TRUE);
    chart->OnVDDataNotify(VDS_TICK, 0, TRUE);
    ASSERT_TRUE(chart->GetUpdateRect(&pending, FALSE));
    EXPECT_EQ(pending, strip);
    chart->UpdateWindow();
    ASSERT_FALSE(chart->GetUpdateRect(&pending, FALSE));
    chart->OnVDDataNotify(VDS_TICK, 0, TRUE);
    EXPECT_FALSE(chart->GetUpdateRect(&pending, FALSE)) << "the painted trades are invalidated again";
    chart->ForgetTradesSeenForTest();
    chart->OnVDDataNotify(VDS_TICK, 0, TRUE);
    EXPECT_TRUE(chart->GetUpdateRect(&pending, FALSE)) << "after the paint the strip is not invalidated again";
    chart->UpdateWindow();
    bool again = false;
    for (int step = 0; step < 20 && !again; ++step) {
        Run(7);
        again = chart->GetUpdateRect(&pending, FALSE) != FALSE;
    }
    EXPECT_TRUE(again) << "after the paint a new trade's strip is not invalidated";
}

// A trade told while the pane holds its repaints (the page's split bar is
// dragged) invalidates nothing: the chart keeps the rectangle the same trade
// invalidates otherwise and the pane repaints once it lets go. (The same
// trades are told again with the chart's mark of them dropped, so that it
// works them out each time.)
TEST_F(TickChart, ATradeToldWhileThePaneHoldsItsRepaintsIsKeptForTheRelease) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    chart->UpdateWindow();
    CRect strip;
    for (int step = 0; step < 20 && strip.IsRectEmpty(); ++step) {
        Run(7);
        chart->GetUpdateRect(&strip, FALSE);
    }
    ASSERT_FALSE(strip.IsRectEmpty()) << "no trade invalidated the chart";
    chart->UpdateWindow();
    chart->ForgetTradesSeenForTest();
    chart->OnVDDataNotify(VDS_TICK, 0, TRUE);
    const CRect told = chart->GetLastInvalidRect();
    CRect pending;
    ASSERT_TRUE(chart->GetUpdateRect(&pending, FALSE));
    ASSERT_FALSE(told.IsRectEmpty());
    chart->UpdateWindow();
    pane->HoldRepaint(TRUE);
    chart->ForgetTradesSeenForTest();
    chart->OnVDDataNotify(VDS_TICK, 0, TRUE);
    EXPECT_FALSE(chart->GetUpdateRect(&pending, FALSE)) << "invalidated while held";
    EXPECT_EQ(chart->GetLastInvalidRect(), told);
    EXPECT_TRUE(pane->IsRepaintPending());
    pane->HoldRepaint(FALSE);
    EXPECT_FALSE(pane->IsRepaintPending());
    ASSERT_TRUE(chart->GetUpdateRect(&pending, FALSE)) << "nothing repainted on the release";
    CRect both;
    both.UnionRect(&pending, &told);
    EXPECT_EQ(both, pending);
}

// After the trades of each setting the chart's sessions are those of the
// symbol's trade times, widened to the level benchmarks' hours while they
// are shown.
TEST_F(TickChart, SessionsAfterTradesAreThoseOfTheTradeTimesAndLevelBenchmarks) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    CTickModeData* data = pane->GetTickModeData(1);
    CStockKey* key = pane->GetStockKey();
    ASSERT_NE(key, nullptr);
    const auto plain = [&] {
        std::array<int, 4> times{};
        for (int i = 0; i < 4; ++i) times[static_cast<size_t>(i)] = key->GetTradeTime(i);
        const bool bench = data->GetShowBenchmark();
        tickchart::Sessions s =
            tickchart::SessionsFromTradeTimes(times, tickchart::CloseExtension(bench, key->GetSymbolType()));
        if (bench && chart->IsBenchmarkShown() && chart->GetBenchmarkKind() == 1)
            for (int i = 0; CStockKey* b = chart->GetBenchmarkKey(1, i); ++i) {
                std::array<int, 4> t{};
                for (int j = 0; j < 4; ++j) t[static_cast<size_t>(j)] = b->GetTradeTime(j);
                const auto sections = tickchart::TradeTimeSections(t);
                if (!sections.empty()) s = tickchart::WidenSessionsToSections(s, sections);
            }
        return s;
    };
    const struct {
        const char* name;
        bool show;
        const char* benchmark;
    } steps[] = {{"no benchmarks", false, nullptr},
                 {"a level benchmark", true, "TSE.TW"},
                 {"a level benchmark of other hours", true, "TX00.TF"},
                 {"benchmarks hidden", false, nullptr}};
    for (const auto& st : steps) {
        data->SetShowBenchmark(st.show);
        CTickBenchmarkList* related = data->GetBenchmarkList(1);
        ASSERT_NE(related, nullptr);
        related->GetItems().clear();
        if (st.benchmark) related->GetItems().push_back(CTickBenchmarkItem{st.benchmark, true});
        data->SetBenchmarkListIndex(1);
        chart->OnBenchmarkChanged();
        Run(7);
        chart->OnVDDataNotify(VDS_TICK, 0, TRUE);
        EXPECT_EQ(chart->GetBenchmarkCount() > 0, st.show) << st.name;
        EXPECT_TRUE(chart->GetSessions() == plain()) << st.name;
        EXPECT_GT(chart->GetSessions().Count(), 0) << st.name;
    }
}

// An index's chart in the session with its futures as a level benchmark:
// the futures' night-session minutes lie off the chart's hours, so the
// benchmark's curve runs from the chart's start to its last minute as the
// index's own does, and nothing of it stands on the rest of the day (no
// level lines out to the axis's end, none back from there).
TEST_F(TickChart, ALevelBenchmarksCurveEndsAtItsLastMinuteWithinTheChartsHours) {
    CTickChartWnd* chart = MakeChart("TSE.TW", 1);
    ASSERT_NE(chart, nullptr);
    CTickModeData* data = pane->GetTickModeData(1);
    data->GetBenchmarkList(1)->GetItems().assign({CTickBenchmarkItem{"TX00.TF", true}});
    data->SetBenchmarkListIndex(1);
    data->SetShowBenchmark(true);
    chart->OnBenchmarkChanged();
    Run(7);
    ASSERT_EQ(chart->GetBenchmarkCount(), 1);
    CStockKey* bench = chart->GetBenchmarkKey(1, 0);
    ASSERT_NE(bench, nullptr);
    const int n = bench->GetTickCurrentIndex(TICK_MINUTE_SERIES);
    ASSERT_GT(n, 0);
    const tickchart::Sessions& hours = chart->GetSessions();
    ASSERT_FALSE(tickchart::InSessions(bench->GetTickField(TICK_MINUTE_SERIES, 0, 47), hours))
        << "the futures' minutes start before the chart's hours";
    const int last = bench->GetTickField(TICK_MINUTE_SERIES, n - 1, 47);
    ASSERT_TRUE(tickchart::InSessions(last, hours));
    chart->InvalidateRect(nullptr, TRUE);
    ASSERT_FALSE(Picture(chart).empty());
    Areas a;
    ASSERT_TRUE(chart->GetAreas(nullptr, a));
    const CRect price = a[tickchart::kPrice];
    // Right of the last minute (and the pen's width) no pixel is the
    // benchmark's colour.
    const COLORREF colour = chart->SchemeColor(79);
    const int from = chart->TimeToX(price, last, FALSE) + 8;
    ASSERT_LT(from, price.right - 20);
    int after = 0;
    CClientDC dc(chart);
    for (int x = from; x < price.right - 1; ++x)
        for (int y = price.top + 1; y < price.bottom - 1; ++y)
            if (dc.GetPixel(x, y) == colour) ++after;
    EXPECT_EQ(after, 0) << "benchmark pixels after its last minute";
    // Before it the curve is there.
    int before = 0;
    for (int x = price.left + 1; x < from; ++x)
        for (int y = price.top + 1; y < price.bottom - 1; ++y)
            if (dc.GetPixel(x, y) == colour) ++before;
    EXPECT_GT(before, 0);
    SavePicture(pane, "tick-chart-index-futures-benchmark.png");
}

// The walks over the newest rows read the key's series straight; what they
// read equals the chart's accessors, for the kinds the chart reads and others.
TEST_F(TickChart, TickRowsReadAsTheChartsAccessors) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    Run(90);
    CStockKey* key = chart->GetStockKey();
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(chart->ReadsKeyTicks());
    int present = 0;
    const int kinds[] = {0, TICK_TRADE, TICK_PRICE_LEVELS, TICK_TRIAL, TICK_MINUTE_SERIES, QV_TICK_KIND_COUNT};
    for (const int kind : kinds)
        present += ExpectTickRowsAsTheChartReads(*chart, key, kind);
    EXPECT_GT(present, 0);
    EXPECT_EQ(ExpectTickRowsAsTheChartReads(*chart, nullptr, TICK_TRADE), 0);
}

TEST_F(TickChart, SettingsAppliedToThePaneReachTheChart) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    ASSERT_FALSE(chart->IsTickMode());
    CTickModeData edited(*pane->GetTickModeData(1));
    edited.SetChart(3);
    edited.SetVolume(1);
    pane->ApplyModeData(&edited);
    EXPECT_TRUE(chart->IsTickMode());
    EXPECT_EQ(chart->GetVolMode(), 0);
}

// Which entries of the benchmark lists become keys: list 0 takes its custom
// slots too, list 1 never; an unchanged list keeps its keys.
TEST_F(TickChart, BenchmarkKeysOfTheListInUse) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    CTickModeData* data = pane->GetTickModeData(1);
    data->SetShowBenchmark(true);
    for (int kind : {0, 1}) {
        CTickBenchmarkList* list = data->GetBenchmarkList(kind);
        list->GetItems().assign({CTickBenchmarkItem{"TSE.TW", true}, CTickBenchmarkItem{"OTC.TW", false}});
        list->SetCustomSymbolAt(0, "2317.TW");
        list->SetCustomCheckedAt(0, true);
    }
    struct Case {
        int kind;
        std::vector<CString> ids;
    } cases[] = {{0, {"TSE.TW", "2317.TW"}}, {1, {"TSE.TW"}}};
    for (const Case& c : cases) {
        data->SetBenchmarkListIndex(c.kind);
        chart->OnBenchmarkChanged();
        ASSERT_EQ(chart->GetBenchmarkCount(), static_cast<int>(c.ids.size())) << "list " << c.kind;
        for (size_t i = 0; i < c.ids.size(); ++i) {
            ASSERT_NE(chart->GetBenchmarkKey(c.kind, static_cast<int>(i)), nullptr);
            EXPECT_EQ(chart->GetBenchmarkKey(c.kind, static_cast<int>(i))->GetID(), c.ids[i]);
        }
    }
    CStockKey* kept = chart->GetBenchmarkKey(1, 0);
    chart->OnBenchmarkChanged();
    EXPECT_EQ(chart->GetBenchmarkKey(1, 0), kept);
    data->SetShowBenchmark(false);
    chart->OnBenchmarkChanged();
    EXPECT_EQ(chart->GetBenchmarkCount(), 0);
    // Without a settings record the list in use is list 1.
    CTickChartWnd bare;
    EXPECT_EQ(bare.GetBenchmarkKind(), 1);
}

// After trades the chart invalidates a narrow strip at the right, and what
// the strips repaint equals a full paint of the same data.
struct StripCase {
    const char* name;
    int chart;
    bool benchmark;     // the weighted index as a benchmark of list 0
    int volume = 0;     // the Volume setting (3: overlaid on the prices); 0 as made
    int lineWidth = 0;  // the curve's pen width; 0 as made
};

class TickChartStrips : public TickChart, public ::testing::WithParamInterface<StripCase> {};

TEST_P(TickChartStrips, ATradeRepaintsOnlyTheNewestStripAndEqualsAFullPaint) {
    CTickChartWnd* chart = MakeChart("2330.TW", GetParam().chart);
    ASSERT_NE(chart, nullptr);
    if (GetParam().volume != 0 || GetParam().lineWidth != 0) {
        CTickModeData edited(*pane->GetTickModeData(1));
        if (GetParam().volume != 0) edited.SetVolume(GetParam().volume);
        if (GetParam().lineWidth != 0) edited.SetLineWidth(GetParam().lineWidth);
        pane->ApplyModeData(&edited);
        win32ui::PumpMessagesUntil([] { return false; }, 20);
    }
    if (GetParam().benchmark) {
        CTickModeData* data = pane->GetTickModeData(1);
        CTickBenchmarkList* list = data->GetBenchmarkList(0);
        ASSERT_NE(list, nullptr);
        list->GetItems().clear();
        list->GetItems().push_back(CTickBenchmarkItem{"TSE.TW", true});
        data->SetBenchmarkListIndex(0);
        data->SetShowBenchmark(true);
        chart->OnBenchmarkChanged();
        ASSERT_EQ(chart->GetBenchmarkCount(), 1);
    }
    CRect client;
    chart->GetClientRect(&client);
    Picture(chart);   // everything painted once
    int strips = 0;
    for (int step = 0; step < 8; ++step) {
        Run(7);
        const CRect r = chart->GetLastInvalidRect();
        if (!r.IsRectEmpty() && r.Width() < client.Width() / 20) ++strips;
        Picture(chart);   // paints what is pending, strip by strip
    }
    EXPECT_GT(strips, 0) << "no trade invalidated a narrow strip";
    const std::string incremental = Picture(chart);
    chart->InvalidateRect(nullptr, TRUE);
    const std::string full = Picture(chart);
    ASSERT_FALSE(full.empty());
    EXPECT_TRUE(incremental == full) << "incremental repaints differ from a full paint";
}

INSTANTIATE_TEST_SUITE_P(Modes, TickChartStrips,
                         ::testing::Values(StripCase{"minute", 1, false}, StripCase{"seconds", 5, false},
                                           StripCase{"minute_with_benchmark", 1, true},
                                           StripCase{"minute_overlaid_volume_wide_line", 1, false, 3, 4},
                                           StripCase{"minute_closes", 4, false, 0, 3},
                                           StripCase{"minute_full_strokes", 6, false, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A trade repaints its price and its volume strip as two rectangles, the
// volume strip from its tallest bar down: a pixel at the top of the volume
// area above the newest bars is left as it was, and apart from that pixel the
// picture equals a full paint.
TEST_F(TickChart, ATradesTwoStripsRepaintWithoutTheRowsBetween) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->GetVolMode(), 0);
    Picture(chart);
    Areas a;
    ASSERT_TRUE(chart->GetAreas(nullptr, a));
    CRect box;
    for (int step = 0; step < 20; ++step) {
        Run(7);
        if (chart->GetUpdateRect(&box, FALSE) && box.top < a[tickchart::kPrice].bottom &&
            box.bottom > a[tickchart::kVolume].top && box.Width() < a[tickchart::kPrice].Width() / 20)
            break;
        box.SetRectEmpty();
        Picture(chart);
    }
    ASSERT_FALSE(box.IsRectEmpty()) << "no trade invalidated both strips";
    const CPoint between(box.CenterPoint().x, a[tickchart::kVolume].top + 2);
    constexpr COLORREF kMarker = RGB(1, 254, 3);
    const auto mark = [&] {
        CClientDC dc(chart);
        dc.SetPixel(between, kMarker);
    };
    const auto at = [&] {
        CClientDC dc(chart);
        return dc.GetPixel(between);
    };
    mark();
    const std::string strips = Picture(chart);
    EXPECT_EQ(at(), kMarker) << "the rows between the strips were repainted";
    chart->InvalidateRect(nullptr, TRUE);
    Picture(chart);
    EXPECT_NE(at(), kMarker);
    mark();
    const std::string full = Picture(chart);
    ASSERT_FALSE(full.empty());
    EXPECT_TRUE(strips == full) << "the two strips differ from a full paint";
}

// The volume strip taken from the price strip's walk equals the one its own
// walk gives, with the same restart of the volume curve.
class TickChartSharedWalk : public TickChart, public ::testing::WithParamInterface<int> {};

TEST_P(TickChartSharedWalk, TheVolumeStripFromThePriceWalkEqualsItsOwnWalk) {
    CTickChartWnd* chart = MakeChart("2330.TW", GetParam());
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->GetVolMode(), 0);
    Picture(chart);
    int shared = 0;
    for (int step = 0; step < 6; ++step) {
        Run(7);
        Picture(chart);
        CTickChartWnd::NewestWalk walk;
        CRect price, fromWalk, own;
        chart->CalcNewestPriceRect(price, &walk);
        chart->CalcNewestVolumeRect(fromWalk, &walk);
        const TickChartDrawState::Curve afterShared = chart->GetDrawStateForTest().volume;
        chart->CalcNewestVolumeRect(own);
        const TickChartDrawState::Curve afterOwn = chart->GetDrawStateForTest().volume;
        EXPECT_EQ(fromWalk, own) << step;
        EXPECT_EQ(afterShared.restart, afterOwn.restart) << step;
        EXPECT_EQ(afterShared.restartX, afterOwn.restartX) << step;
        if (walk.done && walk.allValid && walk.last == afterOwn.last) ++shared;
    }
    EXPECT_GT(shared, 0) << "no trade's volume strip came from the price walk";
}

// Kinds 1 and 4 draw minute curves (kind 3 draws trade by trade, without a walk).
INSTANTIATE_TEST_SUITE_P(Kinds, TickChartSharedWalk, ::testing::Values(1, 4));

// From the first minutes of the day, when new highs and lows widen the range.
class TickChartAtOpen : public TickChart {
protected:
    TickChartAtOpen() { clock.Set(sim::ExchangeMs(kDate, 9 * 3600 + 60)); }
};

// A trade inside the day's range repaints its price strip only in the rows
// its newest strokes reach; a new minute or a new high or low repaints the
// strip's whole height, a wider range the whole chart. After every second
// the picture equals a full paint of the same data.
TEST_F(TickChartAtOpen, ATradeInsideTheRangeRepaintsTheRowsItsStrokesReach) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    CTickModeData* data = pane->GetTickModeData(1);
    data->SetYScale(3);   // the range of the day's prices: new highs widen it
    data->SetShowMaxMinPrice(true);
    chart->OnYScaleChanged();
    CRect client;
    chart->GetClientRect(&client);
    Picture(chart);
    int trimmed = 0, fullHeight = 0, whole = 0;
    for (int second = 0; second < 720 && (trimmed < 3 || fullHeight == 0 || whole == 0); ++second) {
        clock.Advance(1000);
        relayed.clear();
        VDPump();
        bool trimmedNow = false;
        for (auto& [code, bytes] : relayed) {
            pane->SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
            const CRect strip = chart->GetPriceStrip();
            if (strip.IsRectEmpty()) continue;
            Areas a;
            ASSERT_TRUE(chart->GetAreas(nullptr, a));
            const CRect& price = a[tickchart::kPrice];
            EXPECT_GE(strip.top, price.top);
            EXPECT_LE(strip.bottom, price.bottom);
            if (strip.Height() < price.Height()) {
                ++trimmed;
                trimmedNow = true;
            } else {
                ++fullHeight;
            }
        }
        if (chart->GetLastInvalidRect() == client) ++whole;
        const std::string incremental = Picture(chart);
        chart->InvalidateRect(nullptr, TRUE);
        const std::string full = Picture(chart);
        ASSERT_FALSE(full.empty());
        ASSERT_TRUE(incremental == full) << "after second " << second << (trimmedNow ? " (a trimmed strip)" : "")
                                         << " the picture differs from a full paint";
    }
    EXPECT_GE(trimmed, 3) << "no trade repainted fewer rows than the price area's";
    EXPECT_GT(fullHeight, 0) << "no strip of the whole height (a new minute, high or low)";
    EXPECT_GT(whole, 0) << "no trade widened the range";
}

// The rows of the newest strokes, worked out record by record from the
// newest as the price strip's trim asks for them: those of every record
// from the one at the strip's left edge x0 on, none without such a record.
// `records`: how many records gave prices.
CTickChartWnd::StripRows PlainStrokeRows(CTickChartWnd* chart, CStockKey* key, const CRect& price, int x0,
                                         bool& extreme, int& records) {
    constexpr int kMinutes = 50, kTime = 47, kOpen = 511, kHigh = 512, kLow = 513, kClose = 514;
    CTickChartWnd::StripRows rows;
    extreme = false;
    records = 0;
    CTickModeData* data = chart->GetHostModeData();
    CRect upper, lower;
    int top = 0, bottom = 0, ref = 0;
    BOOL single = TRUE;
    if (!chart->CalcPriceScale(key, price, upper, lower, top, bottom, ref, single)) return rows;
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    const auto usable = [&](int v) { return IsValidQuoteValue(v, type, sub) != FALSE; };
    CRect area = price;
    if (data->GetChart() != 3) area.left += 10;
    const int n = key->GetTickCurrentIndex(kMinutes);
    int yTop = INT_MAX, yBottom = INT_MIN;
    bool edge = false;
    for (int i = n - 1; i >= 0 && !edge; --i) {
        const int t = key->GetTickField(kMinutes, i, kTime);
        const int close = key->GetTickField(kMinutes, i, kClose);
        if (!IsValidSecondOfDay(t) || !usable(close)) continue;
        const int x = chart->TimeToX(area, t, FALSE);
        if (x < x0) return rows;
        edge = i < n - 1 && x <= x0;
        ++records;
        const int values[] = {close, key->GetTickField(kMinutes, i, kOpen), key->GetTickField(kMinutes, i, kHigh),
                              key->GetTickField(kMinutes, i, kLow)};
        if (i == n - 1) {
            const int high = usable(values[2]) ? values[2] : close, low = usable(values[3]) ? values[3] : close;
            extreme = chart->GetMaxPrice() == QV_MISSING || chart->GetMinPrice() == INT_MAX ||
                      high >= chart->GetMaxPrice() || low <= chart->GetMinPrice();
        }
        for (const int v : values)
            if (usable(v)) {
                const int y = tickchart::PriceToY(v, upper, lower, ref, top, bottom, single != FALSE);
                yTop = std::min(yTop, y);
                yBottom = std::max(yBottom, y);
            }
    }
    if (!edge) return rows;
    rows.top = yTop;
    rows.bottom = yBottom;
    rows.upper = upper;
    rows.lower = lower;
    rows.high = top;
    rows.low = bottom;
    rows.ref = ref;
    rows.chart = data->GetChart();
    rows.lineWidth = data->GetLineWidth();
    return rows;
}

// Seconds mode: a trade inside the day's range repaints its bucket strip
// only in the rows the strokes from the bucket left of it reach (with a
// wide pen, and with seconds between paints); a new high or low repaints
// the strip's whole height. After every paint the picture equals a full
// paint of the same data.
struct BucketRowsCase {
    const char* name;
    int lineWidth;
    int secondsPerPaint;
};

class TickChartBucketRows : public TickChartAtOpen, public ::testing::WithParamInterface<BucketRowsCase> {};

TEST_P(TickChartBucketRows, ATradeRepaintsTheRowsOfItsBucketsStrokesAndEqualsAFullPaint) {
    CTickChartWnd* chart = MakeChart("2330.TW", 5);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([chart] { return !chart->IsWorkerRunning(); }, 20000));
    ASSERT_TRUE(chart->IsSecsMode());
    {
        CTickModeData edited(*pane->GetTickModeData(1));
        edited.SetLineWidth(GetParam().lineWidth);
        edited.SetShowMaxMinPrice(true);
        pane->ApplyModeData(&edited);
        win32ui::PumpMessagesUntil([chart] { return !chart->IsWorkerRunning(); }, 20000);
    }
    chart->InvalidateRect(nullptr, TRUE);
    Picture(chart);
    int trimmed = 0, fullHeight = 0;
    for (int second = 0; second < 240; ++second) {
        clock.Advance(1000);
        relayed.clear();
        VDPump();
        for (auto& [code, bytes] : relayed) {
            pane->SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
            const CRect strip = chart->GetPriceStrip();
            if (strip.IsRectEmpty()) continue;
            Areas a;
            ASSERT_TRUE(chart->GetAreas(nullptr, a));
            const CRect& price = a[tickchart::kPrice];
            EXPECT_GE(strip.top, price.top);
            EXPECT_LE(strip.bottom, price.bottom);
            ++(strip.Height() < price.Height() ? trimmed : fullHeight);
        }
        if ((second + 1) % GetParam().secondsPerPaint != 0) continue;
        const std::string incremental = Picture(chart);
        chart->InvalidateRect(nullptr, TRUE);
        const std::string full = Picture(chart);
        ASSERT_FALSE(full.empty());
        ASSERT_TRUE(incremental == full) << "after second " << second << " the picture differs from a full paint";
    }
    EXPECT_GE(trimmed, 40) << "few trades repainted fewer rows than the price area's";
    EXPECT_GT(fullHeight, 0) << "no strip of the whole height (a new high or low)";
}

INSTANTIATE_TEST_SUITE_P(Pens, TickChartBucketRows,
                         ::testing::Values(BucketRowsCase{"thin_each_second", 1, 1},
                                           BucketRowsCase{"wide_each_second", 4, 1},
                                           BucketRowsCase{"thin_every_third_second", 1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Minute mode with several seconds of trades between paints: a strip inside
// the ones still waiting for their paint is not invalidated again, and after
// every paint the picture equals a full paint of the same data.
class TickChartTradesBetweenPaints : public TickChartAtOpen, public ::testing::WithParamInterface<int> {};

TEST_P(TickChartTradesBetweenPaints, AfterEveryPaintThePictureEqualsAFullPaint) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    ASSERT_FALSE(chart->IsSecsMode());
    chart->InvalidateRect(nullptr, TRUE);
    Picture(chart);
    int strips = 0, paints = 0;
    for (int second = 0; second < 240; ++second) {
        clock.Advance(1000);
        relayed.clear();
        VDPump();
        for (auto& [code, bytes] : relayed) {
            pane->SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
            if (!chart->GetPriceStrip().IsRectEmpty()) ++strips;
        }
        if ((second + 1) % GetParam() != 0) continue;
        const std::string incremental = Picture(chart);
        chart->InvalidateRect(nullptr, TRUE);
        const std::string full = Picture(chart);
        ASSERT_FALSE(full.empty());
        ASSERT_TRUE(incremental == full) << "after second " << second << " the picture differs from a full paint";
        ++paints;
    }
    EXPECT_GT(strips, paints) << "few trades between paints";
}

INSTANTIATE_TEST_SUITE_P(SecondsPerPaint, TickChartTradesBetweenPaints, ::testing::Values(2, 7, 30));

// Most notifications about the symbol change its book, not its trades. One
// that finds the trades and minutes as the chart last worked them out makes
// no strip and leaves the window's update region as it was; one after new
// trades makes its strips again; after every paint the picture equals a full
// paint (minute and seconds modes).
class TickChartBookChanges : public TickChartAtOpen, public ::testing::WithParamInterface<int> {};

TEST_P(TickChartBookChanges, ANotificationWithoutNewTradesRepaintsNothing) {
    CTickChartWnd* chart = MakeChart("2330.TW", GetParam());
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([chart] { return !chart->IsWorkerRunning(); }, 20000));
    ASSERT_EQ(chart->IsSecsMode() != FALSE, GetParam() == 5);
    const qv::SymbolData* data = pane->GetStockKey()->GetData();
    ASSERT_NE(data, nullptr);
    // The rows the chart reads, as versions: they change with every trade.
    const auto rows = [data] {
        const qv::TickSeries* trades = data->Ticks(1);
        const qv::TickSeries* minutes = data->Ticks(50);
        return std::pair<uint32_t, uint32_t>(trades ? trades->Version() : 0, minutes ? minutes->Version() : 0);
    };
    const auto send = [this](int code, const std::vector<unsigned char>& bytes) {
        pane->SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
    };
    chart->InvalidateRect(nullptr, TRUE);
    Picture(chart);
    int unchanged = 0, strips = 0, paints = 0;
    std::pair<uint32_t, uint32_t> lastRows{~0u, ~0u};
    for (int second = 0; second < 180; ++second) {
        clock.Advance(1000);
        relayed.clear();
        VDPump();
        for (auto& [code, bytes] : relayed) {
            const bool own = code == VDS_QUOTE_TICK &&
                             std::strcmp(reinterpret_cast<const char*>(bytes.data()), "2330.TW") == 0;
            const auto now = rows();
            // A change of the book is a record of the symbol while its rows
            // stay: the same record again is one too.
            for (int copy = 0; copy < (own ? 2 : 1); ++copy) {
                CRect before, after;
                const BOOL pendingBefore = chart->GetUpdateRect(&before, FALSE);
                send(code, bytes);
                if (!own) continue;
                const bool strip = !chart->GetPriceStrip().IsRectEmpty();
                if (now == lastRows) {
                    ++unchanged;
                    EXPECT_FALSE(strip) << "second " << second;
                    const BOOL pendingAfter = chart->GetUpdateRect(&after, FALSE);
                    EXPECT_EQ(pendingBefore, pendingAfter) << "second " << second;
                    if (pendingBefore && pendingAfter) EXPECT_EQ(before, after) << "second " << second;
                } else if (strip) {
                    ++strips;
                }
                lastRows = now;
            }
        }
        if ((second + 1) % 3 != 0) continue;
        const std::string incremental = Picture(chart);
        chart->InvalidateRect(nullptr, TRUE);
        const std::string full = Picture(chart);
        ASSERT_FALSE(full.empty());
        ASSERT_TRUE(incremental == full) << "after second " << second << " the picture differs from a full paint";
        ++paints;
    }
    EXPECT_GT(strips, 20) << "few trades made strips";
    EXPECT_GT(unchanged, strips) << "few notifications without new trades";
    EXPECT_GT(paints, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, TickChartBookChanges, ::testing::Values(1, 5),
                         [](const auto& info) { return info.param == 1 ? std::string("minutes") : std::string("seconds"); });

// From the first seconds of trading, the day's first minute alone.
class TickChartFromTheOpen : public TickChart {
protected:
    TickChartFromTheOpen() { clock.Set(sim::ExchangeMs(kDate, 9 * 3600 + 5)); }
};

// The newest strokes' rows, which look for the record at the left edge
// before they place anything on the scale and keep the prices of the first
// records on the way, are those of the plain walk for left edges at, beside
// and between the newest minutes' columns and at the area's edges, from the
// first minute on, in a wide chart and in one narrow enough for minutes to
// share columns (with rows, whether the newest minute reaches the range's
// high or low too).
TEST_F(TickChartFromTheOpen, TheNewestStrokesRowsAreThoseOfThePlainWalk) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    CStockKey* key = pane->GetStockKey();
    ASSERT_FALSE(CTickChartWnd::HasPriceDiff(key));
    int alone = 0, withRows = 0, without = 0, manyRecords = 0;
    for (int step = 0; step < 14; ++step) {
        if (step == 10) {   // a narrow chart: a column takes in several minutes
            pane->SendMessage(WM_SIZE, 0, MAKELPARAM(160, 560));
            win32ui::PumpMessagesUntil([] { return false; }, 20);
        }
        Run(step < 4 ? 2 : 30);
        Areas a;
        ASSERT_TRUE(chart->GetAreas(nullptr, a));
        const CRect price = a[tickchart::kPrice];
        CRect area = price;
        area.left += 10;
        const int n = key->GetTickCurrentIndex(50);
        if (n == 1) ++alone;
        std::vector<int> edges = {price.left - 1, price.left, area.left, price.right};
        for (int i = std::max(n - 12, 0); i < n; ++i) {
            const int x = chart->TimeToX(area, key->GetTickField(50, i, 47), FALSE);
            for (const int d : {-1, 0, 1}) edges.push_back(x + d);
        }
        for (const int x0 : edges) {
            bool extreme = false, plainExtreme = false;
            int records = 0;
            const CTickChartWnd::StripRows rows = chart->NewestStrokeRows(key, price, x0, extreme);
            const CTickChartWnd::StripRows plain = PlainStrokeRows(chart, key, price, x0, plainExtreme, records);
            EXPECT_EQ(rows.top, plain.top) << step << " " << x0;
            EXPECT_EQ(rows.bottom, plain.bottom) << step << " " << x0;
            EXPECT_TRUE(rows.SameScale(plain)) << step << " " << x0;
            if (plain.top <= plain.bottom) {
                ++withRows;
                if (records > 4) ++manyRecords;
                EXPECT_EQ(extreme, plainExtreme) << step << " " << x0;
            } else {
                ++without;
            }
        }
    }
    EXPECT_GT(alone, 0) << "no step with the first minute alone";
    EXPECT_GT(withRows, 0) << "no left edge gave rows";
    EXPECT_GT(without, 0) << "every left edge gave rows";
    EXPECT_GT(manyRecords, 0) << "no rows from more than four records";
}

// A chart that is not painted for minutes keeps the left edge of its
// strokes where the last paint left it: trade after trade, the rows from
// that edge (kept for the closed minutes, read again for the newest) are
// those of the plain walk, through new minutes, a moved edge and a resize,
// and the picture painted at the end equals a full paint.
TEST_F(TickChartFromTheOpen, RowsKeptBetweenPaintsAreThoseOfThePlainWalk) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    CStockKey* key = pane->GetStockKey();
    Run(125);
    Picture(chart);
    int compared = 0, withRows = 0;
    for (int second = 0; second < 600; ++second) {
        if (second == 300) Picture(chart);   // the edge moves on
        if (second == 400) pane->SendMessage(WM_SIZE, 0, MAKELPARAM(700, 500));
        Run(1);
        Areas a;
        ASSERT_TRUE(chart->GetAreas(nullptr, a));
        const CRect price = a[tickchart::kPrice];
        // The edge the trade itself worked from: its strip's left (the
        // chart draws lines, and no benchmark).
        const int x0 = chart->GetPriceStrip().left;
        if (chart->GetPriceStrip().IsRectEmpty() || x0 <= price.left) continue;
        bool extreme = false, plainExtreme = false;
        int records = 0;
        const CTickChartWnd::StripRows rows = chart->NewestStrokeRows(key, price, x0, extreme);
        const CTickChartWnd::StripRows plain = PlainStrokeRows(chart, key, price, x0, plainExtreme, records);
        ASSERT_EQ(rows.top, plain.top) << second;
        ASSERT_EQ(rows.bottom, plain.bottom) << second;
        ASSERT_TRUE(rows.SameScale(plain)) << second;
        if (plain.top <= plain.bottom) {
            ++withRows;
            EXPECT_EQ(extreme, plainExtreme) << second;
        }
        ++compared;
    }
    EXPECT_GT(compared, 400);
    EXPECT_GT(withRows, 300) << "the trades' edges gave no rows";
    const std::string incremental = Picture(chart);
    chart->InvalidateRect(nullptr, TRUE);
    const std::string full = Picture(chart);
    ASSERT_FALSE(full.empty());
    EXPECT_TRUE(incremental == full) << "the picture after minutes without a paint differs from a full paint";
}

// Trade after trade without a paint, in a volume area of its own and
// overlaid: the price and volume strips a trade works out from what the
// trades before kept of the closed minutes are those worked out from all
// the minutes again.
TEST_F(TickChartFromTheOpen, StripsFromKeptMinutesAreThoseFromAllTheMinutes) {
    for (const int volume : {2, 3}) {
        SCOPED_TRACE(volume);
        CTickChartWnd* chart = MakeChart("2330.TW", 1);
        ASSERT_NE(chart, nullptr);
        CTickModeData edited(*pane->GetTickModeData(1));
        edited.SetVolume(volume);
        pane->ApplyModeData(&edited);
        win32ui::PumpMessagesUntil([] { return false; }, 20);
        Run(125);
        Picture(chart);
        ASSERT_EQ(chart->GetVolMode(), volume == 2 ? 1 : 2);
        int volumeStrips = 0;
        for (int second = 0; second < 900; ++second) {
            if (second == 500) Picture(chart);
            Run(1);
            Areas a;
            ASSERT_TRUE(chart->GetAreas(nullptr, a));
            CRect keptPrice, keptVolume, price, vol;
            chart->CalcNewestPriceRect(keptPrice, nullptr, &a);
            chart->CalcNewestVolumeRect(keptVolume, nullptr, &a);
            chart->ForgetClosedMinutesForTest();
            chart->CalcNewestPriceRect(price, nullptr, &a);
            chart->CalcNewestVolumeRect(vol, nullptr, &a);
            ASSERT_EQ(keptPrice, price) << second;
            ASSERT_EQ(keptVolume, vol) << second;
            if (!vol.IsRectEmpty()) ++volumeStrips;
        }
        EXPECT_GT(volumeStrips, 800);
        const std::string incremental = Picture(chart);
        chart->InvalidateRect(nullptr, TRUE);
        EXPECT_TRUE(incremental == Picture(chart)) << "the picture differs from a full paint";
        TearDownPane();
    }
}

// In the closing auction the chart shows its status text in the middle.
class TickChartInTheClosingAuction : public TickChart {
protected:
    TickChartInTheClosingAuction() { clock.Set(sim::ExchangeMs(kDate, 13 * 3600 + 26 * 60)); }
};

// Narrow strips from the left to the right edge, some through the status
// text, each repainted over a spoiled picture, give back a full paint.
TEST_F(TickChartInTheClosingAuction, StripsThroughTheStatusTextRepaintItAsAFullPaintDoes) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    Areas a;
    ASSERT_TRUE(chart->GetAreas(nullptr, a));
    const CRect& curve = a[tickchart::kCurve];
    chart->InvalidateRect(nullptr, TRUE);
    const std::string full = Picture(chart);
    ASSERT_FALSE(full.empty());
    // The text's glyphs stand on the middle row of the curve area.
    int glyphPixels = 0;
    {
        CClientDC dc(chart);
        const COLORREF back = dc.GetPixel(curve.left + 3, curve.CenterPoint().y - curve.Height() / 8);
        for (int x = curve.CenterPoint().x - curve.Width() / 8; x < curve.CenterPoint().x + curve.Width() / 8; ++x)
            if (dc.GetPixel(x, curve.CenterPoint().y) != back) ++glyphPixels;
    }
    ASSERT_GT(glyphPixels, 4) << "no status text in the middle of the chart";
    CRect client;
    chart->GetClientRect(&client);
    for (const int width : {3, 12, 40}) {
        for (int x = client.left; x < client.right; x += width + 17) {
            const CRect strip(x, client.top, std::min<int>(x + width, client.right), client.bottom);
            {
                CClientDC dc(chart);
                dc.FillSolidRect(&strip, RGB(1, 254, 3));
            }
            chart->InvalidateRect(&strip, FALSE);
            ASSERT_TRUE(Picture(chart) == full) << "a strip " << width << " wide at x " << x
                                                << " differs from a full paint";
        }
    }
}

// The areas, the digit line height and the newest strokes' price scale are
// kept from trade to trade; after each change they follow they are what a
// fresh layout gives.
TEST_F(TickChart, KeptAreasFollowSizeScalesFontsAndRange) {
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    int checks = 0;
    const auto check = [&](const char* what) {
        CRect client;
        chart->GetClientRect(&client);
        Areas kept, made;
        const BOOL keptOk = chart->GetAreas(nullptr, kept);
        EXPECT_EQ(keptOk, chart->CalcLayout(nullptr, client, made)) << what;
        EXPECT_TRUE(kept == made) << what;
        CFontRef* font = pane->GetTickModeData(1)->GetSmallerFont(1);
        EXPECT_TRUE(font && chart->GetDigitLineHeight(nullptr) == font->CalcTextSizeCached(nullptr, "0").cy * 108 / 100)
            << what;
        // The newest strokes' kept price scale is the one worked out afresh.
        CStockKey* key = pane->GetStockKey();
        CRect keptUpper, keptLower, madeUpper, madeLower;
        int keptTop = 0, keptBottom = 0, keptRef = 0, madeTop = 0, madeBottom = 0, madeRef = 0;
        BOOL keptSingle = FALSE, madeSingle = FALSE;
        const BOOL keptScale =
            chart->KeptPriceScale(key, kept[tickchart::kPrice], keptUpper, keptLower, keptTop, keptBottom, keptRef, keptSingle);
        const BOOL madeScale =
            chart->CalcPriceScale(key, made[tickchart::kPrice], madeUpper, madeLower, madeTop, madeBottom, madeRef, madeSingle);
        EXPECT_EQ(keptScale, madeScale) << what;
        if (keptScale && madeScale) {
            EXPECT_EQ(keptUpper, madeUpper) << what;
            EXPECT_EQ(keptLower, madeLower) << what;
            EXPECT_EQ(keptTop, madeTop) << what;
            EXPECT_EQ(keptBottom, madeBottom) << what;
            EXPECT_EQ(keptRef, madeRef) << what;
            EXPECT_EQ(keptSingle, madeSingle) << what;
        }
        // The x a trade keeps for a time is what the axis gives afresh: the
        // newest minutes (which the trades placed) and times before, inside,
        // between and after the sessions, on the areas the strips use. Each
        // check asks in the other order than the one before, so that it
        // first asks what the one before (or the trades) left kept.
        std::vector<int> times = {8 * 3600 + 59 * 60, 9 * 3600, 9 * 3600 + 30, 12 * 3600, 13 * 3600 + 30 * 60,
                                  13 * 3600 + 40 * 60, 23 * 3600};
        const int minutes = key->GetTickCurrentIndex(50);
        for (int i = std::max(minutes - 3, 0); i < minutes; ++i) times.push_back(key->GetTickField(50, i, 47));
        struct Place {
            CRect rc;
            int time;
            bool clamp;
        };
        std::vector<Place> places;
        for (const CRect& area : {kept[tickchart::kPrice], kept[tickchart::kVolume]})
            for (const int t : times)
                for (const bool clamp : {false, true})
                    places.push_back({CRect(area.left + 10, area.top, area.right, area.bottom), t, clamp});
        if (++checks % 2 == 0) std::reverse(places.begin(), places.end());
        const int first = chart->FirstMinuteTime(key);
        for (const Place& p : places)
            EXPECT_EQ(chart->TradeTimeToXForTest(p.rc, p.time, p.clamp),
                      tickchart::TimeToX(p.rc, p.time, p.clamp, chart->GetSessions(), true, first))
                << what << ", time " << p.time << (p.clamp ? ", clamped" : "");
        return kept;
    };
    const auto apply = [&](const std::function<void(CTickModeData&)>& edit) {
        CTickModeData edited(*pane->GetTickModeData(1));
        edit(edited);
        pane->ApplyModeData(&edited);
    };
    struct Change {
        const char* what;
        std::function<void()> make;
        bool moves;   // the areas must differ from before
    } changes[] = {
        {"smaller pane", [&] { pane->MoveWindow(CRect(0, 0, 700, 430), TRUE); }, true},
        {"larger font", [&] { apply([](CTickModeData& d) { d.SetFontSize(d.GetFontSize() + 6); }); }, true},
        // Set on the record alone: nothing else is worked out again.
        {"record's font size", [&] { pane->GetTickModeData(1)->SetFontSize(pane->GetTickModeData(1)->GetFontSize() - 4); },
         true},
        {"CDP column", [&] { apply([](CTickModeData& d) { d.SetShowCDP(1); }); }, true},
        {"volume overlaid", [&] { apply([](CTickModeData& d) { d.SetVolume(3); }); }, true},
        {"y scale", [&] { apply([](CTickModeData& d) { d.SetYScale(3); }); }, false},
        {"trades", [&] { Run(1800); }, false},
        {"digit face", [&] { apply([](CTickModeData& d) { d.SetDigitFontFace("DejaVu Sans Mono"); }); }, false},
        // The high and low marks take a text line off both ends of the scale.
        {"high and low marks", [&] { apply([](CTickModeData& d) { d.SetShowMaxMinPrice(d.GetShowMaxMinPrice() ? 0 : 1); }); },
         false},
        {"limits scale", [&] { apply([](CTickModeData& d) { d.SetYScale(1); }); }, false},
    };
    Areas before = check("at the start");
    for (const Change& c : changes) {
        Run(1);
        check(c.what);   // kept over the trades before the change
        c.make();
        win32ui::PumpMessagesUntil([] { return false; }, 20);
        const Areas after = check(c.what);
        if (c.moves) EXPECT_FALSE(after == before) << c.what;
        before = after;
    }
}

// A benchmark's minute reaching a new high above its close is drawn up to
// that high, as the symbol's own curve is: the curve passes through the
// high's row at the minute's column, not only through the closes.
TEST_F(TickChart, ABenchmarksMinutesAreDrawnToTheirNewHighs) {
    clock.Advance(3LL * 3600 * 1000);   // 13:00
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    CTickModeData* data = pane->GetTickModeData(1);
    data->GetBenchmarkList(0)->GetItems().assign({CTickBenchmarkItem{"TSE.TW", true}});
    data->SetBenchmarkListIndex(0);
    data->SetShowBenchmark(true);
    data->SetYScale(3);
    chart->OnBenchmarkChanged();
    Run(1);
    chart->InvalidateRect(nullptr, TRUE);
    ASSERT_FALSE(Picture(chart).empty());
    CStockKey* key = pane->GetStockKey();
    CStockKey* bench = chart->GetBenchmarkKey(0, 0);
    ASSERT_NE(bench, nullptr);
    Areas a;
    ASSERT_TRUE(chart->GetAreas(nullptr, a));
    CRect upper, lower;
    int top = 0, bottom = 0, ref = 0, benchRef = 0;
    BOOL single = TRUE;
    ASSERT_TRUE(chart->CalcPriceScale(key, a[tickchart::kPrice], upper, lower, top, bottom, ref, single));
    ASSERT_TRUE(chart->GetRefPrice(bench, benchRef));
    upper.left += 10;
    lower.left += 10;
    const auto y = [&](int price) {
        return tickchart::PriceToY(chart->ScaleBenchmarkPrice(bench, price, ref, benchRef), upper, lower, ref, top,
                                   bottom, single != FALSE);
    };
    const auto field = [&](int i, int f) { return bench->GetTickField(TICK_MINUTE_SERIES, i, f); };
    const COLORREF colour = chart->SchemeColor(79), own = chart->SchemeColor(78);
    CClientDC dc(chart);
    int candidates = 0, reached = 0;
    const int n = bench->GetTickCurrentIndex(TICK_MINUTE_SERIES);
    for (int i = 2; i + 1 < n; ++i) {
        const int yHigh = y(field(i, 512)), yLow = y(field(i, 513));
        const int yClose = y(field(i, 514)), yPrevClose = y(field(i - 1, 514)), yNextClose = y(field(i + 1, 514));
        // A new high (above the minute before's), no new low, well above
        // the closes around it.
        if (!(yHigh < y(field(i - 1, 512)) && yLow <= y(field(i - 1, 513)))) continue;
        if (yHigh + 3 >= std::min({yClose, yPrevClose, yNextClose})) continue;
        const int x = chart->TimeToX(upper, field(i, 47), TRUE);
        ++candidates;
        bool hit = false, covered = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const COLORREF c = dc.GetPixel(x + dx, yHigh + dy);
                hit = hit || c == colour;
                covered = covered || c == own;
            }
        if (hit) ++reached;
        else if (covered) --candidates;   // the symbol's own curve lies over it
    }
    ASSERT_GT(candidates, 0);
    EXPECT_EQ(reached, candidates);
}

// Pictures of a busy stock's chart when SORVIK_PICS names a folder.
TEST_F(TickChart, Pictures) {
    if (!std::getenv("SORVIK_PICS")) return;
    clock.Advance(3LL * 3600 * 1000);   // 13:00
    const struct {
        int chart;
        const char* name;
        bool benchmark;
    } modes[] = {{1, "tick-chart-minute.png", false}, {3, "tick-chart-ticks.png", false},
                 {5, "tick-chart-seconds.png", false}, {2, "tick-chart-benchmark.png", true},
                 {3, "tick-chart-ticks-benchmark.png", true}};
    for (const auto& m : modes) {
        CTickChartWnd* chart = MakeChart("2330.TW", m.chart);
        ASSERT_NE(chart, nullptr);
        if (m.benchmark) {
            CTickModeData* data = pane->GetTickModeData(1);
            data->GetBenchmarkList(0)->GetItems().assign({CTickBenchmarkItem{"TSE.TW", true}});
            data->SetBenchmarkListIndex(0);
            data->SetYScale(3);
            chart->OnBenchmarkChanged();
        }
        Run(1);
        pane->InvalidateRect(nullptr, TRUE);
        win32ui::PumpMessagesUntil([] { return false; }, 100);
        SavePicture(pane, m.name);
        TearDownPane();
    }
}

} // namespace
