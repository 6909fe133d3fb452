// The K-line chart's reactions to the quote service's notifications beyond
// trades (quote, tick reload, database and server indicator data, new bar
// data), to a history reset, and the frequency and server requests of a load.
#include "chartwnd_fixture.h"

#include "chart/taobj.h"
#include "qvstock/qvdefs.h"
#include "quote/vdapi.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A notification record of the quote service about one symbol.
VDSSymbolRecord RecordOf(const char* symbol) {
    VDSSymbolRecord r{};
    std::snprintf(r.symbol, sizeof r.symbol, "%s", symbol);
    return r;
}

} // namespace

class ChartLive : public ChartWindow {
protected:
    // The database kinds that the pump announced for the symbol.
    std::vector<int> PumpedDBKinds() {
        notes.clear();
        VDPump();
        std::vector<int> kinds;
        for (auto [kind, handle] : notes) {
            void* record = nullptr;
            int code = 0;
            if (kind != VDS_DB_DATA || !VDGetNotify(handle, &record, &code, kind) || !record) continue;
            int16_t k = 0;
            std::memcpy(&k, static_cast<const char*>(record) + VDS_OFS_KIND16, sizeof k);
            kinds.push_back(k);
        }
        return kinds;
    }
};

// A quote of the chart's symbol loads the chart again, asks for its
// ex-rights data, and a view scrolled back into the history stays there.
TEST_F(ChartLive, QuoteReloadsAndKeepsAScrolledBackView) {
    OpenMarket(12 * 3600);
    pane.settings.showDR = true;
    CreateChart(900, 600, 8);
    ASSERT_GT(chart->GetSpan(), chart->GetCapacity());
    ASSERT_TRUE(chart->ScrollBars(-40));
    const int first = chart->GetFirst(), last = chart->GetLast();
    PumpedDBKinds();
    VDSSymbolRecord own = RecordOf("2317.TW");
    chart->OnVDDataNotify(VDS_QUOTE, own.symbol, TRUE);
    EXPECT_GT(chart->GetSpan(), 0);
    EXPECT_EQ(chart->GetFirst(), first);
    EXPECT_EQ(chart->GetLast(), last);
    const std::vector<int> kinds = PumpedDBKinds();
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), DB_DIVIDENDS), kinds.end()) << "the ex-rights data is asked for";
    // At the end the reload follows the newest bar.
    chart->ScrollBars(1000);
    chart->OnVDDataNotify(VDS_QUOTE, own.symbol, TRUE);
    EXPECT_EQ(chart->GetLast(), chart->GetSpan() - 1);
    // Without ShowDR no database data is asked.
    PumpedDBKinds();
    pane.settings.showDR = false;
    chart->OnVDDataNotify(VDS_QUOTE, own.symbol, TRUE);
    const std::vector<int> none = PumpedDBKinds();
    EXPECT_EQ(std::find(none.begin(), none.end(), DB_DIVIDENDS), none.end());
}

// Reloaded ticks on a tick chart are appended to the chart's bars: the view
// is not loaded again (a scrolled-back view keeps its place); another
// symbol's reload changes nothing.
TEST_F(ChartLive, TickReloadOnATickChartAppends) {
    OpenMarket(10 * 3600);
    CreateChart(900, 600, 1);
    ASSERT_GT(chart->GetSpan(), chart->GetCapacity());
    ASSERT_TRUE(chart->ScrollBars(-30));
    const int first = chart->GetFirst();
    // New trades the chart has not taken yet.
    clock->Advance(30 * 1000);
    VDPump();
    ASSERT_TRUE(chart->GetEngine()->IsLiveUpdated(&key, 1));
    VDSSymbolRecord other = RecordOf("2330.TW");
    chart->OnVDDataNotify(VDS_TICK_RELOAD, other.symbol, TRUE);
    EXPECT_EQ(chart->GetFirst(), first);
    VDSSymbolRecord own = RecordOf("2317.TW");
    const int32_t from = 0, count = key.GetTickCurrentIndex(1);
    std::memcpy(reinterpret_cast<char*>(&own) + 24, &from, 4);
    std::memcpy(reinterpret_cast<char*>(&own) + 28, &count, 4);
    chart->OnVDDataNotify(VDS_TICK_RELOAD, own.symbol, TRUE);
    EXPECT_GT(chart->GetSpan(), 0);
    EXPECT_EQ(chart->GetFirst(), first) << "appended, not loaded again";
}

// Server indicator data (kind 9) goes to the shown sub charts whose request
// code and parameter text match; others leave the chart alone.
TEST_F(ChartLive, ServerIndicatorDataReachesTheMatchingSubChart) {
    OpenMarket(12 * 3600);
    pane.settings.chart.subs[0].indicatorId = 5;   // a server-computed indicator
    CreateChart(900, 600, 8);
    ASSERT_GT(chart->GetSpan(), 0);
    KChartViewSettings& s = pane.settings;
    ASSERT_TRUE(s.IsSubChartShown(0));
    const int id = s.GetSubChartId(0);
    const int code = CTAObj::GetTADataType(id);
    const CString text = CTAObj::GetSubChartParamText(&s.chart.subs[0], &key);
    EXPECT_FALSE(chart->OnServerIndicatorData(code + 1000, text.GetString())) << "no sub chart asked for it";
    EXPECT_FALSE(chart->OnServerIndicatorData(code, "another text"));
    ASSERT_GT(code, 0);
    EXPECT_TRUE(chart->OnServerIndicatorData(code, text.GetString())) << id;
    EXPECT_GT(chart->GetSpan(), 0);
    // The record as the quote service delivers it.
    VDSSymbolRecord rec = RecordOf("2317.TW");
    const int16_t wrong = static_cast<int16_t>(code + 1000);
    std::memcpy(reinterpret_cast<char*>(&rec) + 20, &wrong, 2);
    chart->UpdateWindow();
    chart->OnVDDataNotify(9, rec.symbol, TRUE);
    RECT dirty{};
    EXPECT_FALSE(chart->GetUpdateRect(&dirty));
}

// New bar data refetches the engine's copy of the history; a history reset
// drops it and loads again.
TEST_F(ChartLive, BarDataAndHistoryResetRenewTheHistoryCopy) {
    OpenMarket(12 * 3600);
    CreateChart(900, 600, 8);
    CTAObj* engine = chart->GetEngine();
    EXPECT_GT(engine->GetAllCount(), 0) << "the settings fetched the whole history";
    chart->OnHistoryReset();
    EXPECT_EQ(engine->GetAllCount(), 0);
    EXPECT_GT(chart->GetSpan(), 0);
    VDSSymbolRecord own = RecordOf("2317.TW");
    chart->OnVDDataNotify(VDS_BAR_DATA, own.symbol, TRUE);
    EXPECT_GT(engine->GetAllCount(), 0);
    EXPECT_GT(chart->GetSpan(), 0);
    EXPECT_EQ(chart->GetLast(), chart->GetSpan() - 1);
}

// An adjusted frequency for a symbol without adjusted prices falls back to
// the plain one, and the pane keeps it.
TEST_F(ChartLive, AdjustedFrequencyWithoutAdjustedDataFallsBack) {
    OpenMarket(12 * 3600, "TXFF4.TF");
    ASSERT_FALSE(key.IsAdjustDataAvailable());
    CreateChart(900, 600, 8);
    for (int adjusted : {11, 12, 13}) {
        pane.freq = adjusted;
        chart->OnFreqChanged();
        EXPECT_EQ(pane.freq, adjusted - 3);
        EXPECT_GT(chart->GetSpan(), 0);
    }
}

// Sub chart 54 reads the symbol's tick kinds 2 and 33 to 37: a load takes
// them all.
TEST_F(ChartLive, SubChart54TakesItsTickKinds) {
    OpenMarket(12 * 3600);
    pane.settings.chart.subs[0].indicatorId = 54;
    CreateChart(900, 600, 8);
    for (int kind : {2, 33, 34, 35, 36, 37}) EXPECT_FALSE(key.IsTickUpdated(kind)) << kind;
}

// Trades, and the new minute bars they bring, leave a view scrolled back
// into the history where it is.
TEST_F(ChartLive, TradesLeaveAnOlderViewAlone) {
    OpenMarket(12 * 3600 + 5);
    CreateChart(900, 600, 2);
    ASSERT_TRUE(chart->ScrollBars(-40));
    const int first = chart->GetFirst(), last = chart->GetLast(), bars = chart->GetTotalBars();
    Run(120);
    EXPECT_GT(chart->GetTotalBars(), bars) << "new minutes came";
    EXPECT_EQ(chart->GetFirst(), first);
    EXPECT_EQ(chart->GetLast(), last);
}

// Database data (kind 8) concerns the chart where its ex-rights marks are
// drawn: ShowDR at the daily and longer frequencies 8 to 16.
TEST_F(ChartLive, DatabaseDataConcernsDailyChartsWithExRightsMarks) {
    OpenMarket(12 * 3600);
    CreateChart(900, 600, 8);
    struct Case {
        bool showDR;
        int freq;
        BOOL uses;
    };
    for (const Case& c : {Case{true, 8, TRUE}, Case{true, 16, TRUE}, Case{true, 2, FALSE}, Case{true, 1, FALSE},
                          Case{false, 8, FALSE}}) {
        pane.settings.showDR = c.showDR;
        pane.freq = c.freq;
        EXPECT_EQ(chart->UsesDBData(), c.uses) << c.showDR << " " << c.freq;
    }
    // The trade signals: switched on, for a user with the feature, on the
    // day chart of candles, bars or the close line.
    pane.settings.showDR = false;
    pane.settings.chart.showSignals = true;
    struct SignalCase {
        const char* features;
        int freq;
        int mainType;
        BOOL shows;
    };
    for (const SignalCase& c :
         {SignalCase{"<Features>AB01;BRV02</Features>", 8, 1, TRUE}, SignalCase{"<Features>BRV02</Features>", 8, 0, TRUE},
          SignalCase{"<Features>BRV02</Features>", 9, 1, FALSE}, SignalCase{"<Features>BRV02</Features>", 8, 3, FALSE},
          SignalCase{"<Features>AB01</Features>", 8, 1, FALSE}}) {
        ASSERT_TRUE(QVSSetUserExtra(c.features));
        pane.freq = c.freq;
        pane.settings.chart.main.type = c.mainType;
        EXPECT_EQ(chart->ShowsTradeSignals(), c.shows) << c.features << " " << c.freq << " " << c.mainType;
        EXPECT_EQ(chart->UsesDBData(), c.shows);
    }
    ASSERT_TRUE(QVSSetUserExtra(""));
}

// A change of the indicators keeps the areas' shares in the settings while
// the page shows all its split areas; on a zoomed split view it leaves them
// to the page's own layout.
TEST_F(ChartLive, IndicatorChangeKeepsTheSharesOutsideAZoomedSplit) {
    OpenMarket(12 * 3600);
    CreateChart(900, 600, 8);
    pane.writes = 0;
    chart->OnIndicatorsChanged();
    EXPECT_EQ(pane.writes, 1);
    EXPECT_GT(pane.settings.mainRatio, 0.0);
    pane.zoomed = TRUE;
    pane.writes = 0;
    chart->OnIndicatorsChanged();
    EXPECT_EQ(pane.writes, 0);
    EXPECT_GT(chart->GetSpan(), 0);
}

// With LogPerformance off a trade writes no timing line, not even the line
// of the invalidated strip that is otherwise written on every trade.
TEST_F(ChartLive, TimingLinesOnlyWithLogPerformance) {
    ASSERT_TRUE(QVLogInit((home.str() + "/Log").c_str(), 0, 0xFFFFFFFF, FALSE, FALSE, 0));
    struct Fini {
        ~Fini() { QVLogFini(); }
    } fini;
    auto logged = [] {
        QVLogFlush();
        CQVLog probe;
        std::ifstream file(probe.GetFilePath());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    OpenMarket(12 * 3600 + 5);
    pane.settings.chart.showHighLowPrice = false;
    CreateChart(900, 600, 2);
    const int bars = chart->GetTotalBars();
    Run(20);
    ASSERT_EQ(chart->GetTotalBars(), bars) << "the trades stay in the running minute";
    ASSERT_FALSE(chart->IsTickInvalidAll());
    EXPECT_EQ(logged().find("TAChartWnd"), std::string::npos);
    pane.logPerformance = TRUE;
    Run(20);
    ASSERT_FALSE(chart->IsTickInvalidAll());
    EXPECT_NE(logged().find("TAChartWnd DoUpdateTick InvaliateLastKRect(L:"), std::string::npos);
}
