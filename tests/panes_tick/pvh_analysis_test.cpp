// The price-volume analysis child of the tick pane: the column fitting, the
// price cell's look and order side, and the child on the simulated market
// (rows of the traded and the book prices, their counts, following trades,
// scrolling that stops following).
#include "tick_pane_fixture.h"

#include "panes/tick/stats/pvhanalysiswnd.h"

#include "ridaravir/drawfunc.h"
#include "win32/wndtest.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ticktest;

namespace {

using AnalysisW = CPVHAnalysisWnd;

TEST(PVHAnalysisRules, ColumnsDropInTheirOrder) {
    const std::array<int, 7> ids{AnalysisW::kColPrice, AnalysisW::kColBook, AnalysisW::kColVolume, AnalysisW::kColBar, AnalysisW::kColShare, AnalysisW::kColTrades,
                                 AnalysisW::kColAverage};
    // price 40, book 30, volume 50, bar 0, share 35, trades 20, average 30
    const std::array<int, 7> need{40, 30, 50, 0, 35, 20, 30};
    const struct {
        int area;
        std::array<bool, 7> kept;
    } cases[] = {
        {500, {true, true, true, true, true, true, true}},
        {300, {true, true, true, true, true, false, true}},     // the trades go first
        {280, {true, true, true, true, true, false, false}},    // then the average
        {200, {true, true, true, false, true, false, false}},   // under 42 left for the bar: it and what follows go
        {130, {true, true, true, false, false, false, false}},
        {40, {false, false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        std::array<int, 7> widths = need;
        AnalysisW::FitColumns(ids, widths, c.area);
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(widths[i] > 0, c.kept[i]) << c.area << " column " << i;
    }
    std::array<int, 7> widths = need;
    EXPECT_GE(AnalysisW::FitColumns(ids, widths, 500), 2);
    for (int w : widths) EXPECT_LE(w, 100);
}

TEST(PVHAnalysisRules, PriceCellLookAndSide) {
    // reference 600, last 605, limits 660 and 540
    const struct {
        int price, text, back;
        UINT command;
    } cases[] = {
        {AnalysisW::kMarketPrice, 21, 20, 0}, {660, 347, 31, 0}, {540, 348, 33, 0}, {605, 94, 20, 6621},
        {600, 27, 20, 6621},          {610, 28, 20, 6621}, {590, 29, 20, 6622},
    };
    for (const auto& c : cases) {
        const AnalysisW::PriceStyle s = AnalysisW::GetPriceCellStyle(c.price, 605, 600, 660, 540);
        EXPECT_EQ(s.text, c.text) << c.price;
        EXPECT_EQ(s.back, c.back) << c.price;
        EXPECT_EQ(s.command, c.command) << c.price;
    }
}

class PVHAnalysisChild : public TickPaneFixture {
protected:
    AnalysisW* Show(const char* symbol) { return dynamic_cast<AnalysisW*>(ShowSubKind(symbol, 37)); }
    static void ExpectConsistent(const AnalysisW& w, CStockKey* key) {
        const auto& rows = w.GetRows();
        double volume = 0;
        int trades = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i > 0) EXPECT_GT(rows[i - 1].nPrice, rows[i].nPrice) << "strictly descending";
            EXPECT_LE(rows[i].nVolSide1 + rows[i].nVolSide2 + rows[i].nVolSide0, rows[i].nVolume);
            volume += rows[i].nVolume;
            trades += rows[i].nTrades;
        }
        int ticks = 0;
        double want = 0;
        for (int i = 0, n = key->GetTickCurrentIndex(1); i < n; ++i) {
            const int p = key->GetTickField(1, i, FID_PRICE), v = key->GetTickField(1, i, FID_VOLUME);
            if (p <= 0 || p == QV_MISSING || v < 0 || v == QV_MISSING) continue;
            want += v;
            ++ticks;
        }
        EXPECT_DOUBLE_EQ(volume, want);
        EXPECT_EQ(w.GetTotalVolume(), static_cast<int>(want));
        EXPECT_EQ(trades, ticks);
    }
};

TEST_F(PVHAnalysisChild, RowsOfTradesAndBookFollowTheMarket) {
    AnalysisW* w = Show("2330.TW");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_GT(w->GetRows().size(), 5u);
    ExpectConsistent(*w, key);
    // The five best bid and ask levels have rows with their labels.
    int bids = 0, asks = 0;
    for (const PVHAnalysisRow& row : w->GetRows()) {
        if (!row.bBook) continue;
        (row.nBookLabel >= static_cast<int>(AnalysisW::kStrAskLabel) ? asks : bids)++;
        const int level = (row.nBookLabel - static_cast<int>(AnalysisW::kStrBidLabel)) % 5;
        const int field = row.nBookLabel >= static_cast<int>(AnalysisW::kStrAskLabel) ? 27 : 17;
        EXPECT_EQ(row.nPrice, key->GetField(field + level));
    }
    EXPECT_EQ(bids, 5);
    EXPECT_EQ(asks, 5);
    SavePanePicture("tick-pvh-analysis.png");

    Run(120);
    ExpectConsistent(*w, key);

    // Scrolling turns following off; the button turns it on again.
    EXPECT_TRUE(w->IsFollowing());
    w->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    w->SendMessage(WM_KEYDOWN, VK_UP, 0);
    w->SendMessage(WM_KEYDOWN, VK_UP, 0);
    if (w->GetRows().size() > 20) {
        EXPECT_FALSE(w->IsFollowing());
        w->OnFollow();
        EXPECT_TRUE(w->IsFollowing());
    }
}

TEST_F(PVHAnalysisChild, PriceHitsCarryTheOrderSide) {
    AnalysisW* w = Show("2330.TW");
    ASSERT_NE(w, nullptr);
    CMemDC mem;
    CRect client;
    w->GetClientRect(&client);
    w->DrawToDC(mem.GetDC(client.Width(), client.Height()), 1);
    ASSERT_FALSE(w->GetPriceHits().empty());
    CStockKey* key = w->GetStockKey();
    const double bestAsk = key->GetField(27) / std::pow(10.0, key->GetDecimalPt());
    bool sawAsk = false;
    for (const auto& hit : w->GetPriceHits()) {
        if (std::abs(hit.price - bestAsk) < 1e-6) {
            EXPECT_EQ(hit.command, 6622u) << "the best ask asks for a sell";
            sawAsk = true;
        }
    }
    EXPECT_TRUE(sawAsk);
}

} // namespace
