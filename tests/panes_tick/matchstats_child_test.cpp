// The match statistics child of the tick pane: the value texts and column
// places, and the index's table on the simulated market.
#include "tick_pane_fixture.h"

#include "panes/tick/stats/tickmatchstatswnd.h"

using namespace ticktest;

namespace {

using W = CTickMatchStatisticsWnd;

TEST(MatchStatsRules, TickValueTexts) {
    const struct {
        int field, value;
        const char* text;
    } cases[] = {
        {FID_STAT_TRADE_VOLUME, 999, "0.0999"},   {FID_STAT_TRADE_VOLUME, 1000, "0.10"},
        {FID_STAT_TRADE_VOLUME, 99999, "10.00"},  {FID_STAT_TRADE_VOLUME, 100000, "10"},
        {FID_STAT_TRADE_VOLUME, QV_MISSING, "--"}, {FID_STAT_TRADE_COUNT, 1234, "1234"},
        {FID_STAT_TRADE_COUNT, QV_MISSING, "--"},
    };
    for (const auto& c : cases) EXPECT_STREQ(W::TickValueText(c.field, c.value).GetString(), c.text) << c.value;
}

TEST(MatchStatsRules, ColumnPlaces) {
    const struct {
        std::array<int, 4> widths;
        int right;
        std::array<std::pair<int, int>, 4> cols;
    } cases[] = {
        // Room for four of the widest: all 60 wide, gaps of trunc(40 / 3 - 0.5) = 12.
        {{50, 60, 40, 30}, 280, {{{0, 60}, {72, 132}, {144, 204}, {216, 276}}}},
        // Not four times the widest, but the natural widths fit: gap trunc(20 / 3 - 0.5) = 6.
        {{50, 60, 40, 30}, 200, {{{0, 50}, {56, 116}, {122, 162}, {168, 198}}}},
        // Narrower than their sum: gaps of 1 and the last column cut at the right.
        {{50, 60, 40, 30}, 170, {{{0, 50}, {51, 111}, {112, 152}, {153, 170}}}},
        // A column ending exactly at the right is the last one drawn.
        {{50, 60, 40, 30}, 111, {{{0, 50}, {51, 111}, {0, 0}, {0, 0}}}},
    };
    for (const auto& c : cases) {
        const auto cols = W::PlaceColumns(c.widths, 0, c.right);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(cols[i].left, c.cols[i].first) << c.right << " column " << i;
            EXPECT_EQ(cols[i].right, c.cols[i].second) << c.right << " column " << i;
        }
    }
}

class MatchStatsChild : public TickPaneFixture {};

// The index's table: the whole market and its two sides from the service's
// statistics rows, the two parts summed in row 4.
TEST_F(MatchStatsChild, IndexTableFromTheStatisticsRows) {
    auto* w = dynamic_cast<W*>(ShowSubKind("TSE.TW", W::kKind));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    Run(30);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    const int rows = key->GetTickCurrentIndex(TICK_STATS_WHOLE);
    ASSERT_GT(rows, 0) << "the quote service serves the whole market's statistics";
    int whole = 0, atAsk = 0, atBid = 0, part1 = 0, part2 = 0, parts = 0;
    EXPECT_EQ(w->CellText(1, 2, &whole),
              W::TickValueText(FID_STAT_TRADE_VOLUME, key->GetTickField(TICK_STATS_WHOLE, rows - 1, FID_STAT_TRADE_VOLUME)));
    w->CellText(2, 3, &atAsk);
    w->CellText(3, 3, &atBid);
    int count = 0;
    w->CellText(1, 3, &count);
    EXPECT_GT(count, 0);
    EXPECT_EQ(atAsk + atBid, count) << "the trades at the ask and at the bid make the whole";
    w->CellText(5, 2, &part1);
    w->CellText(6, 2, &part2);
    w->CellText(4, 2, &parts);
    EXPECT_EQ(parts, part1 + part2);
    int total = 0;
    EXPECT_STRNE(w->CellText(1, 1, &total).GetString(), "--");
    EXPECT_EQ(total, key->GetField(FID_TOTAL_VOLUME));
    int askVolume = 0, bidVolume = 0;
    w->CellText(2, 1, &askVolume);
    w->CellText(3, 1, &bidVolume);
    EXPECT_EQ(askVolume, key->GetTickField(TICK_STATS_AT_ASK, key->GetTickCurrentIndex(TICK_STATS_AT_ASK) - 1,
                                           FID_STAT_TRADE_VOLUME));
    EXPECT_EQ(askVolume + bidVolume, whole) << "the volumes at the two sides make the whole";
    // Later statistics rows reach the table.
    const int before = whole;
    Run(60);
    w->CellText(1, 2, &whole);
    EXPECT_GE(whole, before);
    EXPECT_EQ(whole, key->GetTickField(TICK_STATS_WHOLE, key->GetTickCurrentIndex(TICK_STATS_WHOLE) - 1,
                                       FID_STAT_TRADE_VOLUME));
    SavePanePicture("tick-matchstats.png");
}

// A stock is offered the kind too; it shows the index-only line.
TEST_F(MatchStatsChild, StocksAreToldTheTableIsForIndexes) {
    auto* w = dynamic_cast<W*>(ShowSubKind("2330.TW", W::kKind));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsAvailable());
    EXPECT_GT(pane->FindAllowedKind(W::kKind), -1);
    Run(5);
    SavePanePicture("tick-matchstats-stock.png");
}

} // namespace
