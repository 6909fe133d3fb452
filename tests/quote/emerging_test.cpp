// Emerging stocks and their own trading rules.
#include "quote_fixture.h"

namespace quotetest {
namespace {

TEST(EmergingStocks, TradeAllDayWithoutLimitsOrAuctions) {
    sim::Exchange ex(kSeed, kDate);
    int count = 0, pioneer = 0;
    for (int i = 0; i < ex.Count(); ++i) {
        const sim::Instrument& in = ex.At(i);
        if (in.exch != 3) continue;
        SCOPED_TRACE(in.id);
        ++count;
        if (in.symbolType == sim::kDealerQuotedSymbolType) ++pioneer;
        EXPECT_EQ(in.kind, sim::Kind::Stock);
        EXPECT_EQ(in.subType, 0);
        int32_t ref = 0, up = 0, down = 0;
        ASSERT_TRUE(ex.DayLimits(i, kDate, &ref, &up, &down));
        EXPECT_EQ(up, sim::kNone);
        EXPECT_EQ(down, sim::kNone);
        auto tape = ex.Tape(i, kDate);
        ASSERT_TRUE(tape);
        EXPECT_GE(tape->trades.front().secs, 9 * 3600);                 // no opening auction: the first
        EXPECT_LT(tape->trades.front().secs, 9 * 3600 + 60);            // match comes in the first minute
        EXPECT_GE(tape->trades.back().secs, 14 * 3600 + 59 * 60);     // the last minute has a trade
        EXPECT_LT(tape->trades.back().secs, 15 * 3600);
        EXPECT_TRUE(ex.TrialMatches(i, *tape, 15 * 3600).empty());
        EXPECT_EQ(ex.PhaseAt(i, kDate, 14 * 3600), sim::Phase::Continuous);
        EXPECT_EQ(ex.PhaseAt(i, kDate, 8 * 3600 + 45 * 60), sim::Phase::BeforeOpen);
    }
    EXPECT_EQ(count, 11) << "eight emerging stocks and three of the pioneer board";
    EXPECT_EQ(pioneer, 3);
}

using Emerging = QuoteFixture;

TEST_F(Emerging, ServedOnTheirOwnExchangeAndGroup) {
    void* records = nullptr;
    int count = 0;
    ASSERT_TRUE(VDGetGroupSymbol("EMG", "", &records, &count, 0));
    ASSERT_EQ(count, 11);
    const SymbolInfo* info = static_cast<const SymbolInfo*>(records);
    const std::string id = info[0].id;
    for (int i = 0; i < count; ++i) EXPECT_EQ(info[i].exchId, 3);
    VDFree(records);
    ASSERT_TRUE(VDGetExch(&records, &count, 1));
    bool listed = false;
    for (int i = 0; i < count; ++i) listed = listed || static_cast<QVExchRecord*>(records)[i].exchId == 3;
    VDFree(records);
    EXPECT_TRUE(listed);

    clock.Set(sim::ExchangeMs(kDate, 14 * 3600));    // the listed market has closed
    CStockKey key(id.c_str());
    ASSERT_TRUE(key.IsBound());
    Run(1);
    key.UpdateQuote();
    EXPECT_EQ(key.GetField(FID_LIMIT_UP), QV_MISSING);
    EXPECT_EQ(key.GetField(FID_LIMIT_DOWN), QV_MISSING);
    EXPECT_NE(key.GetField(FID_PRICE), QV_MISSING);
    EXPECT_EQ(key.GetField(FID_STATUS), QVSTATUS_TRADING);
    EXPECT_EQ(key.GetTradeTime(0), 9001500);
    EXPECT_EQ(key.GetTradeTime(1), -1);
    EXPECT_EQ(key.GetField(FID_ODD_VOLUME), QV_MISSING);     // no odd-lot trading
}

} // namespace
} // namespace quotetest
