// The pre-market simulation child of the tick pane: which symbols it serves,
// the auction's session, and an option's trials in the list and the chart.
#include "tick_pane_fixture.h"
#include "tick_rows_check.h"

#include "dizi/qvtwostatebtn.h"
#include "panes/tick/stats/tickpremarketwnd.h"
#include "zirevu/exchauth.h"

using namespace ticktest;

namespace {

using W = CTickPreMarketSimWnd;

// Whether a window is set to show (the pane's frame may be hidden).
bool Shown(CWnd* w) { return w && (w->GetStyle() & WS_VISIBLE) != 0; }

TEST(PreMarketRules, SymbolsServedAndTheAuctionsSession) {
    const struct {
        int exchange, type, sub;
        bool served;
    } symbols[] = {
        {4, 6, 1, false}, {4, 6, 2, true}, {4, 6, 0, true}, {4, 9, 2, true}, {4, 9, 0, true},
        {1, 9, 0, false}, {1, 1, 0, false}, {3, 6, 2, false},
    };
    for (const auto& s : symbols)
        EXPECT_EQ(W::IsSimulationSymbolOf(s.exchange, s.type, s.sub) != FALSE, s.served)
            << s.exchange << "/" << s.type << "/" << s.sub;
    unsigned start = 0, end = 0;
    ASSERT_TRUE(CTickPMSChartWnd::SessionOfText("08300845", 2, start, end));
    EXPECT_EQ(start, 8u * 3600 + 30 * 60);
    EXPECT_EQ(end, (8u * 60 + 45 + 2) * 60) << "the close two minutes later";
    EXPECT_FALSE(CTickPMSChartWnd::SessionOfText("", 2, start, end));
}

class PreMarketChild : public TickPaneFixture {};

// An option's opening auction: the list shows its trials, the chart button
// switches to the chart over the auction, and the choice is the pane's.
TEST_F(PreMarketChild, OptionTrialsInTheListAndTheChart) {
    auto* w = dynamic_cast<W*>(ShowSubKind("TXO18000F4.TF", W::kKind));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    Run(5);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(w->IsSimulationSymbol());
    const int trials = key->GetTickCurrentIndex(TICK_TRIAL);
    ASSERT_GT(trials, 0) << "the opening auction's trials are served";
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w->GetViewMode(), 1);
    SavePanePicture("tick-premarket-list.png");
    CTickPMSTSWnd* list = w->GetListView();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(Shown(list));
    EXPECT_EQ(list->GetStockKey(), key) << "the view reaches the pane's symbol through the container";
    EXPECT_EQ(list->GetParentWnd(), pane) << "the list's tool queries reach the pane too";
    EXPECT_EQ(list->GetPaneData(), pane->GetPaneRecord());
    EXPECT_EQ(list->GetRows().GetRowCount(), trials);
    EXPECT_EQ(w->GetButton(0)->GetCheck(), 0);
    EXPECT_EQ(w->GetButton(1)->GetCheck(), 1);

    w->SendMessage(WM_COMMAND, W::kChartButtonId, 0);
    EXPECT_EQ(w->GetViewMode(), 2);
    EXPECT_EQ(data->GetPreMarketSim(), 2);
    EXPECT_FALSE(Shown(list));
    CTickPMSChartWnd* chart = w->GetChartView();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(Shown(chart));
    // The chart reads trials as minutes: its walks read through its accessors.
    EXPECT_FALSE(chart->ReadsKeyTicks());
    EXPECT_GT(ExpectTickRowsAsTheChartReads(*chart, key, TICK_TRIAL), 0);
    chart->OnSymbolChanged();
    ASSERT_EQ(chart->GetSessions().Count(), 1) << "the session of the symbol's simulation attribute";
    EXPECT_EQ(chart->GetSessions().start[0], 8u * 3600 + 30 * 60);
    EXPECT_EQ(chart->GetParentWnd(), pane) << "the tool queries reach the pane through the container";
    EXPECT_EQ(chart->GetPaneData(), pane->GetPaneRecord());
    CString areaKey;
    EXPECT_FALSE(chart->CanUseTool(1)) << "no drawing tools";
    EXPECT_FALSE(chart->GetAreaKey(0, &areaKey));
    chart->InvalidateRect(nullptr, TRUE);
    chart->UpdateWindow();
    // The bars are the largest trial of each minute; the scale's top is the
    // largest trial of all, and so is the largest-volume mark.
    int largest = 0, high = 0, low = INT_MAX;
    for (int i = 0; i < trials; ++i) {
        largest = std::max(largest, key->GetTickField(TICK_TRIAL, i, FID_VOLUME));
        const int p = key->GetTickField(TICK_TRIAL, i, FID_PRICE);
        high = std::max(high, p);
        low = std::min(low, p);
    }
    EXPECT_EQ(chart->GetVolumeMax(), largest);
    EXPECT_EQ(chart->GetMaxMinuteVolume(), largest);
    // The price range covers the trials and the reference price.
    EXPECT_GE(chart->GetHighPrice(), std::max(high, key->GetField(FID_REF)));
    EXPECT_LE(chart->GetLowPrice(), std::min(low, key->GetField(FID_REF)));
    EXPECT_EQ(chart->GetMaxPrice(), high) << "the curve marks the highest trial";
    EXPECT_EQ(chart->GetMinPrice(), low);
    SavePanePicture("tick-premarket-chart.png");

    // Keys reach the list while the chart shows.
    w->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    w->SendMessage(WM_COMMAND, W::kListButtonId, 0);
    EXPECT_EQ(data->GetPreMarketSim(), 1);
    EXPECT_TRUE(Shown(list));
}

// A market closed to the user in trading time: the closed notice over the
// hidden buttons and views; they come back with the right.
TEST_F(PreMarketChild, ClosedMarketNotice) {
    auto* w = dynamic_cast<W*>(ShowSubKind("TXO18000F4.TF", W::kKind));
    ASSERT_NE(w, nullptr);
    Run(5);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(CExchAuthUtil::IsInTradingTime(key->GetField(FID_STATUS)));
    CClientDC dc(w);
    EXPECT_FALSE(w->DrawClosedNotice(&dc, key));
    EXPECT_TRUE(Shown(w->GetListView()));
    CExchAuthUtil::Right closed;
    closed.entitlement = CExchAuthUtil::kNoRight;
    CExchAuthUtil::SetRight(key->GetExchID(), closed);
    EXPECT_TRUE(w->DrawClosedNotice(&dc, key));
    EXPECT_FALSE(Shown(w->GetListView()));
    EXPECT_FALSE(Shown(w->GetButton(0)));
    EXPECT_EQ(w->GetButton(1)->GetCheck(), 0);
    SavePanePicture("tick-premarket-closed.png");
    CExchAuthUtil::ClearRights();
    EXPECT_FALSE(w->DrawClosedNotice(&dc, key));
    EXPECT_TRUE(Shown(w->GetListView()));
    EXPECT_TRUE(Shown(w->GetButton(0)));
}

TEST_F(PreMarketChild, StocksShowTheNotOfferedLine) {
    auto* w = dynamic_cast<W*>(ShowSubKind("2330.TW", W::kKind));
    ASSERT_NE(w, nullptr);
    Run(5);
    SavePanePicture("tick-premarket-stock.png");
    EXPECT_FALSE(w->IsSimulationSymbol());
    EXPECT_FALSE(Shown(w->GetButton(0)));
    EXPECT_FALSE(Shown(w->GetListView()));
    EXPECT_FALSE(Shown(w->GetChartView()));
}

} // namespace
