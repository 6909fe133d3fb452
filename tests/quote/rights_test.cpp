// Exchange rights applied by the quote service.
#include "quote_fixture.h"

namespace quotetest {
namespace {

using Rights = QuoteFixture;

struct RightsCase {
    const char* text;
    bool accepted;
    bool tw, hk;      // 2330.TW and 0005.HK granted afterwards
};

TEST_F(Rights, TextsAreReadOrRefusedWhole) {
    const RightsCase cases[] = {
        {"1:1;4:1", true, true, false},
        {"TW:1; HK:68", true, true, true},
        {"12", true, false, true},              // no level: level 1
        {"", true, false, false},               // nothing granted
        {"1:1;12:x", false, true, true},        // refused: the rights stay as they were
        {"1:1;99:1", false, true, true},
        {"ZZ:1", false, true, true},
    };
    for (const RightsCase& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(VDRTSetExch("1:1;12:1"));    // a known starting point
        EXPECT_EQ(VDRTSetExch(c.text) != FALSE, c.accepted);
        if (!c.accepted) {
            EXPECT_NE(std::string(VDLastError()).find("exchange right"), std::string::npos);
        }
        CStockKey tw("2330.TW"), hk("0005.HK");
        EXPECT_EQ(tw.IsBound() != FALSE, c.tw);
        EXPECT_EQ(hk.IsBound() != FALSE, c.hk);
    }
}

TEST_F(Rights, RealTimeDataOfAnExchangeNotGrantedIsRefused) {
    ASSERT_TRUE(VDRTSetExch("1:1;2:1"));
    CStockKey hk("0005.HK");
    EXPECT_FALSE(hk.IsBound());
    EXPECT_NE(std::string(VDLastError()).find("not granted"), std::string::npos);
    unsigned char block[19 + 96 + 16] = {};
    std::memcpy(block, "0005.HK", 7);
    EXPECT_FALSE(VDGetQuote(block, sizeof block, 1, ""));
    EXPECT_NE(std::string(VDLastError()).find("not granted"), std::string::npos);
    std::memcpy(block, "2330.TW", 7);
    EXPECT_TRUE(VDGetQuote(block, sizeof block, 1, ""));
    void* buffer = nullptr;
    int length = 0;
    EXPECT_FALSE(VDGetHtmlData("0005.HK", "QUOTE", "", &buffer, &length, ""));
}

TEST_F(Rights, AWithdrawnExchangeStopsItsFlowUntilGrantedAgain) {
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    ASSERT_TRUE(VDRTSetExch("4:1"));
    notes.clear();
    Run(60);
    for (const Note& n : notes) {
        void* rec = nullptr;
        int code = 0;
        ASSERT_TRUE(VDGetNotify(n.handle, &rec, &code, n.kind));
        if (rec && (code == VDS_QUOTE || code == VDS_QUOTE_TICK || code == VDS_TICK)) {
            EXPECT_NE(SymbolOf(rec), "2330.TW");
        }
    }
    ASSERT_TRUE(VDRTSetExch("1:1;4:1"));
    notes.clear();
    Run(5);
    bool seen = false;
    for (const Note& n : notes) {
        void* rec = nullptr;
        int code = 0;
        if (VDGetNotify(n.handle, &rec, &code, n.kind) && rec && code == VDS_QUOTE_TICK) seen = seen || SymbolOf(rec) == "2330.TW";
    }
    EXPECT_TRUE(seen);
}

TEST_F(Rights, HistoryFollowsTheDatabaseRights) {
    CStockKey tw("2330.TW"), hk("0005.HK");
    ASSERT_TRUE(tw.IsBound());
    ASSERT_TRUE(hk.IsBound());
    ASSERT_TRUE(VDSetExch("1:1"));
    QVHistData* bars = nullptr;
    int n = tw.GetNewHistData(FREQ_DAY, -1, -1, 10, 0, &bars, TRUE, FALSE);
    EXPECT_EQ(n, 10);
    delete[] bars;
    bars = nullptr;
    EXPECT_EQ(hk.GetNewHistData(FREQ_DAY, -1, -1, 10, 0, &bars, TRUE, FALSE), 0);
    delete[] bars;
    int h = VDGetSymbol("0005.HK");
    ASSERT_NE(h, 0);
    EXPECT_EQ(VDGetDataIndexByDate(h, FREQ_DAY, 20240603, 0, 20240603, 0, ""), -1);
    EXPECT_NE(std::string(VDLastError()).find("not granted"), std::string::npos);
    EXPECT_TRUE(VDReleaseSymbol(h));
}

} // namespace
} // namespace quotetest
