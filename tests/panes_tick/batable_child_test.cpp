// The bid/ask detail child of the tick pane: the price levels from their
// records, the column fitting and text shortening, and the child on the
// simulated market (the levels of the day, their scrolling, the picture).
#include "tick_pane_fixture.h"

#include "panes/tick/tickbatablewnd.h"

#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ticktest;

namespace {

using W = CTickBATableWnd;

TEST(TickBATableRules, LevelsFromRecords) {
    const std::vector<W::LevelRecord> records = {
        {600, 10, 48}, {605, 3, 49}, {598, 7, 48}, {QV_MISSING, 4, 48}, {601, QV_MISSING, 49},
        {610, 5, 49},  {599, 2, 50}, {598, 1, 48},
    };
    std::vector<W::PriceLevel> bids, asks;
    int bidTotal = -1, askTotal = -1;
    W::CollectLevels(records, bids, asks, bidTotal, askTotal);
    ASSERT_EQ(bids.size(), 3u) << "two levels at one price stay two rows";
    EXPECT_EQ(bids.front().price, 598);
    EXPECT_EQ(bids.back().price, 600);
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks.front().price, 605);
    EXPECT_EQ(bidTotal, 18) << "only the records used";
    EXPECT_EQ(askTotal, 8);
}

TEST(TickBATableRules, ColumnFittingAndShortTexts) {
    int gap = -1;
    // Four columns of up to 60 in 300 pixels: a common width and gaps of 19.
    EXPECT_EQ(W::FitColumns({40, 60, 60, 60, 0}, 300, gap), 60);
    EXPECT_EQ(gap, 19);
    // Too narrow for the common width: own widths, all fit.
    EXPECT_EQ(W::FitColumns({40, 60, 60, 60, 0}, 230, gap), 0);
    EXPECT_EQ(gap, (230 - 220) / 3 - 1);
    // Only some fit.
    EXPECT_EQ(W::FitColumns({100, 100, 100, 100, 0}, 250, gap), 0);
    EXPECT_EQ(gap, 1);
    EXPECT_EQ(W::FitColumns({100, 0, 0, 0, 0}, 250, gap), 100);
    EXPECT_EQ(gap, 0);
    const struct {
        const char* text;
        int width, sample, textWidth;
        const char* out;
    } texts[] = {
        {"(12,345)", 45, 40, 60, "(12,345)"},    // wide enough for the sample: the ellipsis of the drawing shortens it
        {"(12,345)", 20, 40, 60, "(..."},
        {"(12,345)", 10, 40, 60, "..."},
        {"12345", 50, 30, 40, "12345"},
        {"", 0, 30, 0, ""},
    };
    for (const auto& t : texts)
        EXPECT_STREQ(W::FitCellText(t.text, t.width, t.sample, t.textWidth, 15).GetString(), t.out) << t.text << " " << t.width;
}

class TickBATableChild : public TickPaneFixture {
protected:
    W* Show(const char* symbol) { return dynamic_cast<W*>(ShowSubKind(symbol, 7)); }
};

TEST_F(TickBATableChild, LevelsOfTheDayScroll) {
    W* w = Show("2330.TW");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_GT(key->GetTickCurrentIndex(TICK_PRICE_LEVELS), 0) << "the quote service serves the price levels";
    EXPECT_FALSE(w->GetBidLevels().empty());
    EXPECT_FALSE(w->GetAskLevels().empty());
    long long sum = 0;
    for (const auto& l : w->GetBidLevels()) sum += l.volume;
    EXPECT_EQ(sum, w->GetBidLevelTotal());
    SavePanePicture("tick-batable.png");
    if (w->IsScrollNeeded()) {
        EXPECT_EQ(w->GetScrollPosition(), 0);
        w->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_EQ(w->GetScrollPosition(), 1);
        w->SendMessage(WM_KEYDOWN, VK_UP, 0);
        EXPECT_EQ(w->GetScrollPosition(), 0);
    }
    // A symbol whose table is another (an index) is not offered this kind.
    EXPECT_TRUE(w->IsAvailable());
}

} // namespace
