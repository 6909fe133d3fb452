// The bid/ask detail child of the tick pane: the price levels from their
// records, the column fitting and text shortening, and the child on the
// simulated market (the levels of the day, their scrolling, the picture).
#include "tick_pane_fixture.h"

#include "panes/tick/bidask/tickbatablewnd.h"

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
    CPriceLevelArray bids, asks;
    int bidTotal = -1, askTotal = -1;
    EXPECT_TRUE(W::CollectLevels(records, bids, asks, bidTotal, askTotal));
    ASSERT_EQ(bids.GetLastIndex(), 2) << "two levels at one price stay two rows";
    EXPECT_EQ(bids.GetAt(0).GetPrice(), 598);
    EXPECT_EQ(bids.GetAt(2).GetPrice(), 600);
    ASSERT_EQ(asks.GetLastIndex(), 1);
    EXPECT_EQ(asks.GetAt(0).GetPrice(), 605);
    EXPECT_EQ(bidTotal, 18) << "only the records used";
    EXPECT_EQ(askTotal, 8);
    EXPECT_EQ(bids.GetSize(), 9) << "each side sized for every record";

    // One side only, and no records at all.
    const std::vector<W::LevelRecord> oneSide = {
        {101, 5, 48}, {QV_MISSING, 3, 49}, {99, 2, 48}, {102, 7, 50}};
    EXPECT_TRUE(W::CollectLevels(oneSide, bids, asks, bidTotal, askTotal));
    ASSERT_EQ(bids.GetLastIndex(), 1);
    EXPECT_EQ(bids.GetAt(0).GetPrice(), 99);
    EXPECT_EQ(bids.GetAt(0).GetVolume(), 2);
    EXPECT_EQ(bids.GetAt(1).GetPrice(), 101);
    EXPECT_EQ(asks.GetLastIndex(), -1);
    EXPECT_EQ(bidTotal, 7);
    EXPECT_EQ(askTotal, 0);
    EXPECT_TRUE(W::CollectLevels({}, bids, asks, bidTotal, askTotal));
    EXPECT_EQ(bids.GetLastIndex(), -1);
    EXPECT_EQ(bids.GetSize(), 0);
}

TEST(PriceLevelRecords, LastIndexSortAndReset) {
    const int missing = CPriceLevel::kMissingPrice;
    CPriceLevelArray a;
    EXPECT_EQ(a.GetLastIndex(), -1);
    a.Sort(ComparePriceLevels);
    a.ResetLevels(TRUE);
    EXPECT_EQ(a.GetSize(), 0);
    // New records read missing / 0, also after a reset with none in use.
    a.SetSize(4);
    a.ResetLevels(TRUE);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.GetAt(i).GetPrice(), missing) << i;
        EXPECT_EQ(a.GetAt(i).GetVolume(), 0) << i;
    }
    // Reset of the records in use, or of all.
    a.SetSize(5);
    for (int i = 0; i < 5; ++i) a.ElementAt(i).Set(10 + i, 1);
    a.SetLastIndex(2);
    a.ResetLevels(FALSE);
    const int afterUsed[5] = {0, 0, 0, 13, 14};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.GetAt(i).GetPrice(), afterUsed[i]) << i;
    a.ResetLevels(TRUE);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.GetAt(i).GetPrice(), 0) << i;
    EXPECT_EQ(a.GetLastIndex(), 2);

    // Sorting orders the records in use only; equal prices stay together.
    const struct {
        std::vector<int> prices;
        int last;
        std::vector<int> expected;
    } cases[] = {
        {{30, 10, 20}, 2, {10, 20, 30}},
        {{5, -3, 0}, 2, {-3, 0, 5}},
        {{30, 10, 20}, 1, {10, 30, 20}},
        {{7, 3, 7, 3}, 3, {3, 3, 7, 7}},
    };
    for (const auto& c : cases) {
        CPriceLevelArray s;
        s.SetSize(static_cast<INT_PTR>(c.prices.size()));
        for (size_t i = 0; i < c.prices.size(); ++i) s.ElementAt(static_cast<INT_PTR>(i)).Set(c.prices[i], 1);
        s.SetLastIndex(c.last);
        s.Sort(ComparePriceLevels);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(s.GetAt(static_cast<INT_PTR>(i)).GetPrice(), c.expected[i]) << c.last << " " << i;
    }
    CPriceLevel low, high;
    low.Set(1, 0);
    high.Set(2, 0);
    EXPECT_EQ(ComparePriceLevels(&low, &high), -1);
    EXPECT_EQ(ComparePriceLevels(&high, &low), 1);
    EXPECT_EQ(ComparePriceLevels(&low, &low), 1) << "never 0";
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
    EXPECT_GE(w->GetBidLevels().GetLastIndex(), 0);
    EXPECT_GE(w->GetAskLevels().GetLastIndex(), 0);
    long long sum = 0;
    for (int i = 0; i <= w->GetBidLevels().GetLastIndex(); ++i) sum += w->GetBidLevels().GetAt(i).GetVolume();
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
