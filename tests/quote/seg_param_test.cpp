// Trading sessions of a trade date with the dates they open on.
#include "quote_fixture.h"

namespace quotetest {
namespace {

using SegParams = QuoteFixture;

TEST_F(SegParams, SessionsOfEachMarket) {
    using Seg = CStockKey::SegParam;
    struct Case {
        const char* id;
        std::vector<Seg> segs;
    };
    // 2024-06-05, each day's end with its closing auction: Taiwan stocks
    // 09:00-13:30; futures from 15:00 the evening before to 05:00, then
    // 08:45-13:45; Hong Kong 09:30-12:00 and 13:00-16:08
    const Case cases[] = {
        {"2330.TW", {{20240605, 900, 1330}}},
        {"TX00.TF", {{20240604, 1500, 500}, {20240605, 845, 1345}}},
        {"0700.HK", {{20240605, 930, 1200}, {20240605, 1300, 1608}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CStockKey key(c.id);
        ASSERT_TRUE(key.IsBound());
        std::vector<Seg> got;
        EXPECT_EQ(key.GetSegDataParam(got), static_cast<int>(c.segs.size()));
        ASSERT_EQ(got.size(), c.segs.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].date, c.segs[i].date) << i;
            EXPECT_EQ(got[i].start, c.segs[i].start) << i;
            EXPECT_EQ(got[i].end, c.segs[i].end) << i;
        }
    }
    CStockKey unbound;
    std::vector<Seg> none{{1, 2, 3}};
    EXPECT_EQ(unbound.GetSegDataParam(none), 0);
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace quotetest
