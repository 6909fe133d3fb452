// An index's figures on the simulated market: its volume is the traded amount
// of its members, its member counts are those of its members' own trades.
#include "quote_fixture.h"

#include <cmath>

namespace {

using quotetest::kDate;
using quotetest::kSeed;

// What the members of an index traded on a day, in 10^4 of the currency.
double MembersAmount(const sim::Exchange& ex, int index, int date) {
    double amount = 0;
    for (int m : ex.At(index).members) {
        const sim::Instrument& s = ex.At(m);
        const sim::DailyBar d = ex.Daily(m, date);
        amount += static_cast<double>(d.turnover) / std::pow(10.0, s.decimals) * s.volUnit;
    }
    return amount / 10000;
}

TEST(SimIndex, VolumeIsTheTradedAmountOfItsMembers) {
    sim::Exchange ex(kSeed, kDate);
    for (const char* id : {"TSE.TW", "OTC.TW", "TSE23.TW", "TW50.TW", "HSI.HK"}) {
        const int index = ex.Find(id);
        ASSERT_GE(index, 0) << id;
        for (int date : {20240604, 20240605}) {
            const double members = MembersAmount(ex, index, date);
            const sim::DailyBar d = ex.Daily(index, date);
            ASSERT_GT(members, 0) << id;
            // the index's rows add up to what its members traded, to the 10^4
            EXPECT_NEAR(static_cast<double>(d.volume), members, 0.5) << id << " " << date;
        }
    }
}

// A Taiwan index's traded amount (field 61) is its volume, the members'
// amount in 10^4, and no product of its level: what its market value field
// shows in hundred millions.
class IndexAmount : public quotetest::QuoteFixture {};

TEST_F(IndexAmount, IsTheMembersAmountItsVolumeCounts) {
    CStockKey tw50("TW50.TW"), tse("TSE.TW");
    clock.Set(sim::ExchangeMs(kDate, 11 * 3600));
    VDPump();
    for (CStockKey* key : {&tw50, &tse}) {
        const int volume = key->GetField(FID_TOTAL_VOLUME);
        ASSERT_GT(volume, 0);
        EXPECT_EQ(key->GetField(FID_TURNOVER), volume) << key->GetID().GetString();
        EXPECT_NEAR(key->GetStockValue(), volume / 1e4, 1e-6);
    }
    EXPECT_LT(tw50.GetField(FID_TURNOVER), tse.GetField(FID_TURNOVER));
}

// The counts the index's quote carries against a count of the test's own.
class MemberCounts : public quotetest::QuoteFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(MemberCounts, AreThoseOfTheMembersTrades) {
    sim::Exchange ex(kSeed, kDate);
    const int tse = ex.Find(GetParam());
    CStockKey index(GetParam());
    const bool regular = ex.At(tse).symbolType == 2;
    for (int secs : {10 * 3600, 11 * 3600 + 30 * 60 + 5, 13 * 3600 + 40 * 60}) {
        clock.Set(sim::ExchangeMs(kDate, secs));
        VDPump();
        int adv = 0, decl = 0, unch = 0, up = 0, down = 0;
        for (int m : ex.At(tse).members) {
            auto tape = ex.Tape(m, kDate);
            ASSERT_TRUE(tape);
            int32_t last = tape->ref;
            for (const sim::Trade& t : tape->trades)
                if (t.secs <= secs) last = t.price;
            if (last > tape->ref) ++adv, up += last == tape->limitUp;
            else if (last < tape->ref) ++decl, down += last == tape->limitDown;
            else ++unch;
        }
        EXPECT_EQ(adv + decl + unch, static_cast<int>(ex.At(tse).members.size()));
        EXPECT_EQ(index.GetField(FID_ADVANCING), adv) << secs;
        EXPECT_EQ(index.GetField(FID_DECLINING), decl) << secs;
        EXPECT_EQ(index.GetField(FID_UNCHANGED), unch) << secs;
        EXPECT_EQ(index.GetField(FID_LIMIT_UP_COUNT), up) << secs;
        EXPECT_EQ(index.GetField(FID_LIMIT_DOWN_COUNT), down) << secs;
        if (!regular) continue;
        // the counts of regular trading (what the quote table shows by default) are the same
        const int rows = index.GetTickCurrentIndex(TICK_REGULAR_ADV_DECL);
        ASSERT_GT(rows, 0) << secs;
        EXPECT_EQ(index.GetTickField(TICK_REGULAR_ADV_DECL, rows - 1, FID_ADVANCING), adv) << secs;
        EXPECT_EQ(index.GetTickField(TICK_REGULAR_ADV_DECL, rows - 1, FID_LIMIT_DOWN_COUNT), down) << secs;
    }
}

INSTANTIATE_TEST_SUITE_P(Indexes, MemberCounts, ::testing::Values("TSE.TW", "OTC.TW", "TW50.TW", "TSE23.TW"));

} // namespace
