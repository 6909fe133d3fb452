// Counters of the real-time flow, against the simulated exchange.
#include "quote_fixture.h"

#include <set>

namespace quotetest {
namespace {

using FrameSummary = QuoteFixture;

struct Summary {
    int delivered = -1;
    int frames = -1;
    int lost = -1;
    int64_t last = -1;
};

Summary Read() {
    Summary s;
    EXPECT_TRUE(VDGetFrameSummary(&s.delivered, &s.frames, &s.lost, &s.last));
    return s;
}

TEST_F(FrameSummary, CountsWhatTheWindowsGot) {
    Summary before = Read();
    EXPECT_EQ(before.frames, 0);     // nothing subscribed yet
    EXPECT_EQ(before.last, 0);
    EXPECT_EQ(before.lost, 0);

    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    notes.clear();
    Summary start = Read();
    std::set<int64_t> pumpTimes;
    for (int i = 0; i < 5; ++i) {
        Run(1);
        pumpTimes.insert(clock.NowMs() / 1000);
    }
    Summary after = Read();
    EXPECT_EQ(after.delivered - start.delivered, static_cast<int>(notes.size()));
    EXPECT_GE(after.frames - start.frames, 1);
    EXPECT_LE(after.frames - start.frames, 5);
    EXPECT_TRUE(pumpTimes.count(after.last)) << after.last;

    // a pump with nothing new is no frame
    notes.clear();
    Summary idle = Read();
    VDPump();
    Summary same = Read();
    EXPECT_EQ(same.frames, idle.frames);
    EXPECT_EQ(same.delivered - idle.delivered, static_cast<int>(notes.size()));

    // records read after they were reused count as lost, once per read
    LPARAM old = 1;   // the first handle ever issued
    for (int i = 0; i < 3000; ++i) CStockKey::AddInfoData(INFO_LEVEL_NAMES);
    VDPump();
    void* rec = nullptr;
    int code = 0;
    for (int reads = 1; reads <= 2; ++reads) {
        ASSERT_TRUE(VDGetNotify(old, &rec, &code, 0));
        EXPECT_EQ(code, VDS_INVALID);
        EXPECT_EQ(Read().lost, reads);
    }
    EXPECT_TRUE(VDGetFrameSummary(nullptr, nullptr, nullptr, nullptr));
}

} // namespace
} // namespace quotetest
