// A Taiwan index's share of its market's turnover (field 159) and the
// previous day's share (the text of field 177, a fraction), against the exchange's tapes.
#include "quote_fixture.h"

#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

using quotetest::kDate;
using quotetest::kSeed;

// Recomputes an index's share of its market from the exchange's tapes and compares it with what
// the quote service shows. AmountUntil adds up the volumes of a tape up to and including a second
// of the day; an index's volume stands for traded amount, so the quotient of two such sums is the
// share. The expected figure is worked out in ten-thousandths, then compared as a raw field, as a
// percentage and, for the previous day, as a fraction.
int64_t AmountUntil(const sim::DayTape& tape, int secs) {
    int64_t sum = 0;
    for (const sim::Trade& t : tape.trades)
        if (t.secs <= secs) sum += t.volume;
    return sum;
}

class MarketShare : public quotetest::QuoteFixture {};

TEST_F(MarketShare, IndexesCarryTheirShareOfTheMarketsAmount) {
    sim::Exchange ex(kSeed, kDate);
    const struct {
        const char* id;
        const char* market;
    } cases[] = {{"TSE23.TW", "TSE.TW"}, {"TW50.TW", "TSE.TW"}, {"TSE.TW", "TSE.TW"}, {"OTC.TW", "OTC.TW"}};
    std::vector<std::unique_ptr<CStockKey>> keys;
    // The keys are opened once and kept through all three times, so their fields have to follow
    // the clock.
    for (const auto& c : cases) keys.push_back(std::make_unique<CStockKey>(c.id));
    for (int secs : {10 * 3600 + 30 * 60, 11 * 3600 + 5, 13 * 3600 + 40 * 60}) {
        clock.Set(sim::ExchangeMs(kDate, secs));
        VDPump();
        for (size_t i = 0; i < std::size(cases); ++i) {
            const int index = ex.Find(cases[i].id), market = ex.Find(cases[i].market);
            ASSERT_GE(index, 0) << cases[i].id;
            const int64_t own = AmountUntil(*ex.Tape(index, kDate), secs);
            const int64_t all = AmountUntil(*ex.Tape(market, kDate), secs);
            ASSERT_GT(all, 0);
            // Adding half the divisor rounds to the nearest: own 2 of all 3 gives (20000 + 1) / 3
            // = 6667, shown as 66.67 percent. An index that is its own market gives 10000, the
            // upper limit.
            const int64_t expected = std::min<int64_t>((own * 10000 + all / 2) / all, 10000);
            EXPECT_EQ(keys[i]->GetField(159), expected) << cases[i].id << " " << secs;
            CString text;
            EXPECT_NEAR(keys[i]->GetDoubleFieldString(159, text, 0), expected / 100.0, 1e-9) << cases[i].id;
            EXPECT_NEAR(std::atof(text.GetString()), expected / 100.0, 0.006) << text.GetString();
        }
    }
    // yesterday's share as a fraction with four decimals
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int index = ex.Find(cases[i].id), market = ex.Find(cases[i].market);
        const int prev = ex.PrevTradingDay(index, kDate);
        const int64_t own = ex.Daily(index, prev).volume, all = ex.Daily(market, prev).volume;
        ASSERT_GT(all, 0);
        const int64_t bp = (own * 10000 + all / 2) / all;
        char want[32];
        // The remainder is padded to four digits, as 57 must read 0.0057 and not 0.57; a full
        // share of 10000 reads 1.0000.
        std::snprintf(want, sizeof want, "%lld.%04lld", static_cast<long long>(bp / 10000), static_cast<long long>(bp % 10000));
        CString before;
        keys[i]->GetFieldString(177, before, 0);
        EXPECT_EQ(std::string(before.GetString()), want) << cases[i].id;
    }
}

TEST_F(MarketShare, NoShareBeforeTheFirstTradeNorForOtherSymbols) {
    clock.Set(sim::ExchangeMs(kDate, 8 * 3600 + 30 * 60));
    VDPump();
    CStockKey index("TSE23.TW");
    CString text;
    // With no amount traded there is nothing to divide by, so the result is the lowest 32-bit
    // integer as a double, not a share of 0.
    EXPECT_EQ(index.GetDoubleFieldString(159, text, 0), -2147483648.0);
    // a Hong Kong index and a stock keep what they had
    CStockKey hk("HSI.HK");
    EXPECT_EQ(hk.GetField(159), QV_MISSING);
    hk.GetFieldString(177, text, 0);
    EXPECT_EQ(std::string(text.GetString()), "--");
}

} // namespace
