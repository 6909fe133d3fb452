// Exchange codes and trade ids of symbols, against the simulated exchange.
#include "quote_fixture.h"

#include <memory>

namespace quotetest {
namespace {

using TradeCalls = QuoteFixture;

// The records come as an untyped block with one SymbolInfo after another. Each is copied out with
// memcpy, so the block need not be aligned for the type. A count of 0 gives an empty list and
// records is not read.
std::vector<std::string> IdsOf(const void* records, int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
        SymbolInfo si;
        std::memcpy(&si, static_cast<const char*>(records) + i * sizeof(SymbolInfo), sizeof si);
        ids.emplace_back(si.id);
    }
    return ids;
}

TEST_F(TradeCalls, SymbolsByExchangeCode) {
    struct Case {
        int exch;
        const char* code;
        bool ok;
        std::vector<std::string> ids;
    };
    // An exchange of -1 looks in all of them, while a number limits the search: 2330 is found
    // under 1 and not under 4. Case does not matter, as "txff4" shows, and the ids come back in
    // their full form.
    const Case cases[] = {
        {-1, "2330", true, {"2330.TW"}},
        {1, "2330", true, {"2330.TW"}},
        {4, "2330", false, {}},          // not on the futures exchange
        {-1, "txff4", true, {"TXFF4.TF"}},
        {-1, "0700", true, {"0700.HK"}},
        {-1, "TSE", true, {"TSE.TW"}},
        {-1, "2330.TW", false, {}},      // an id is not an exchange code
        {-1, "ZZZZ", false, {}},
        {-1, "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The pointer starts as an invalid value that is not null. VDFree below therefore depends
        // on the call having replaced it, also when it fails.
        void* records = reinterpret_cast<void*>(1);
        int count = -1;
        EXPECT_EQ(VDEX2TarvelID2(c.exch, c.code, &records, &count) != FALSE, c.ok);
        EXPECT_EQ(IdsOf(records, count), c.ids);
        if (!c.ok) {
            EXPECT_STRNE(VDLastError(), "");
        }
        VDFree(records);
    }
    EXPECT_FALSE(VDEX2TarvelID2(-1, nullptr, nullptr, nullptr));
}

// On 2024-06-05 the June contracts (last trading day 2024-06-19) are the
// nearest month and July the next.
TEST_F(TradeCalls, TradeIdsAndRecords) {
    struct Case {
        const char* id;
        const char* tradeId;     // null: not traded
        int symbolType;
    };
    // TX00 and TX01 stand for the nearest and the next month, so they resolve to the June contract
    // TXFF4 and the July contract TXFG4. The trade id can also begin differently from the symbol,
    // as MTX00 and MXFF4 do. Indices and the currency have none.
    const Case cases[] = {
        {"2330.TW", "2330", 1},       {"2330.tw   ", nullptr, 0},   // padding is not trimmed here
        {"TXFF4.TF", "TXFF4", 6},     {"TX00.TF", "TXFF4", 6},
        {"TX01.TF", "TXFG4", 6},      {"MTX00.TF", "MXFF4", 6},
        {"0700.HK", "0700", 16},      {"TSE.TW", nullptr, 0},
        {"HSI.HK", nullptr, 0},       {"TWD.FX", nullptr, 0},
        {"NOPE.TW", nullptr, 0},      {"", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The old text makes it visible that a failed call empties the buffer instead of leaving
        // it as it was.
        char buffer[20] = "junk";
        BOOL ok = VDGetTradeID(c.id, buffer, sizeof buffer);
        EXPECT_EQ(ok != FALSE, c.tradeId != nullptr);
        EXPECT_STREQ(buffer, c.tradeId ? c.tradeId : "");
        if (!ok) {
            EXPECT_STRNE(VDLastError(), "");
        }

        unsigned char record[94];
        std::memset(record, 0, sizeof record);
        ok = VDGetTradeSymbolInfo2(c.id, record);
        EXPECT_EQ(ok != FALSE, c.tradeId != nullptr);
        if (ok) {
            SymbolInfo si;
            // The record begins with a SymbolInfo, which is copied out of the raw bytes. Its id is
            // the one asked for: TX00.TF stays TX00.TF here, although its trade id is that of the
            // June contract.
            std::memcpy(&si, record, sizeof si);
            EXPECT_STRCASEEQ(si.id, c.id);
            EXPECT_EQ(si.value, c.symbolType);
        }
    }
}

TEST_F(TradeCalls, AnOptionAndATooSmallBuffer) {
    // an option contract of the near month, as the exchange lists it
    void* records = nullptr;
    int count = 0;
    // The contract is searched for rather than named, so the test does not depend on which strikes
    // the simulated market lists.
    ASSERT_TRUE(VDFindSymbol2("TXO", "4", &records, &count, 1, 0));
    ASSERT_EQ(count, 1);
    std::string id = IdsOf(records, count)[0];
    VDFree(records);
    char buffer[20];
    ASSERT_TRUE(VDGetTradeID(id.c_str(), buffer, sizeof buffer));
    // For a contract of a fixed month the trade id is the symbol id without its exchange suffix,
    // unlike TX00.TF, which first has to be resolved to a month.
    EXPECT_EQ(std::string(buffer) + ".TF", id);
    unsigned char record[94];
    ASSERT_TRUE(VDGetTradeSymbolInfo2(id.c_str(), record));
    SymbolInfo si;
    std::memcpy(&si, record, sizeof si);
    EXPECT_EQ(si.value, 9);

    char small[5];
    // The id is not cut to fit: the call fails and leaves an empty string, so a shortened id
    // cannot be taken for a real one.
    EXPECT_FALSE(VDGetTradeID("TXFF4.TF", small, sizeof small));   // five characters and the end
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(VDGetTradeSymbolInfo2("2330.TW", nullptr));
}

} // namespace
} // namespace quotetest
