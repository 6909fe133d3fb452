// The data index of a bar by its date and time.
#include "quote_fixture.h"

namespace quotetest {
namespace {

using DataIndex = QuoteFixture;

struct IndexCase {
    const char* id;
    int freq;
    int count;     // bars looked at (a month of daily bars costs a month of tapes)
};

class DataIndexOfBars : public QuoteFixture, public ::testing::WithParamInterface<IndexCase> {};

// Every bar the history hands out is found at its own place in the series.
TEST_P(DataIndexOfBars, EachBarIsFoundAtItsPlace) {
    const IndexCase& c = GetParam();
    CStockKey key(c.id);
    ASSERT_TRUE(key.IsBound());
    const int total = key.GetHistDataCount(c.freq);
    QVHistData* bars = nullptr;
    const int n = key.GetNewHistData(c.freq, -1, -1, c.count, 0, &bars, TRUE, FALSE);
    ASSERT_GT(n, 0);
    int h = VDGetSymbol(c.id);
    ASSERT_NE(h, 0);
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(VDGetDataIndexByDate(h, c.freq, bars[k].date, bars[k].time, bars[k].date, bars[k].time, ""),
                  total - n + k);
    }
    delete[] bars;
    VDReleaseSymbol(h);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, DataIndexOfBars,
                         ::testing::Values(IndexCase{"2330.TW", FREQ_DAY, 20}, IndexCase{"1101.TW", FREQ_WEEK, 8},
                                           IndexCase{"1101.TW", FREQ_MONTH, 3}, IndexCase{"2330.TW", FREQ_MIN5, 120},
                                           IndexCase{"TX00.TF", FREQ_MIN1, 400}, IndexCase{"TX00.TF", FREQ_MIN60, 40},
                                           IndexCase{"0005.HK", FREQ_MIN30, 40}));

TEST_F(DataIndex, AMomentBetweenBarsTakesTheNextWithinTheSecondBound) {
    int h = VDGetSymbol("2330.TW");
    ASSERT_NE(h, 0);
    int friday = VDGetDataIndexByDate(h, FREQ_DAY, 20240531, 0, 20240531, 0, "");
    int monday = VDGetDataIndexByDate(h, FREQ_DAY, 20240603, 0, 20240603, 0, "");
    ASSERT_GE(friday, 0);
    EXPECT_EQ(monday, friday + 1);
    EXPECT_EQ(VDGetDataIndexByDate(h, FREQ_DAY, 20240601, 0, 20240601, 0, ""), -1);     // a Saturday
    EXPECT_EQ(VDGetDataIndexByDate(h, FREQ_DAY, 20240601, 0, 20240603, 0, ""), monday);
    // the lunch-free Taiwan day: 13:31 is after the closing auction's bar
    int lastBar = VDGetDataIndexByDate(h, FREQ_MIN1, 20240603, 133000, 20240603, 133000, "");
    int nextOpen = VDGetDataIndexByDate(h, FREQ_MIN1, 20240604, 90000, 20240604, 90000, "");
    ASSERT_GE(lastBar, 0);
    EXPECT_EQ(nextOpen, lastBar + 1);
    EXPECT_EQ(VDGetDataIndexByDate(h, FREQ_MIN1, 20240603, 140000, 20240604, 90000, ""), nextOpen);
    VDReleaseSymbol(h);
}

TEST_F(DataIndex, BadArgumentsAreRefused) {
    int h = VDGetSymbol("2330.TW");
    ASSERT_NE(h, 0);
    const struct {
        int handle, freq, d1, t1, d2, t2;
    } bad[] = {
        {h + 1000, FREQ_DAY, 20240603, 0, 20240603, 0},   // handle never issued
        {h, 99, 20240603, 0, 20240603, 0},                // unknown frequency
        {h, FREQ_DAY, 20240230, 0, 20240230, 0},          // no such date
        {h, FREQ_DAY, 20240603, 0, 20240531, 0},          // bounds the wrong way round
        {h, FREQ_DAY, 20000103, 0, 20000103, 0},          // before the history
        {h, FREQ_DAY, 20240605, 0, 20240605, 0},          // the running day has no bar yet
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.d1);
        EXPECT_EQ(VDGetDataIndexByDate(b.handle, b.freq, b.d1, b.t1, b.d2, b.t2, ""), -1);
        EXPECT_STRNE(VDLastError(), "");
    }
    VDReleaseSymbol(h);
}

} // namespace
} // namespace quotetest
