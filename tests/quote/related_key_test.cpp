// The related key of a symbol: the underlying its derived values use.
#include "quote_fixture.h"

namespace quotetest {
namespace {

using RelatedKey = QuoteFixture;

TEST_F(RelatedKey, IsTheLinkedUnderlying) {
    CStockKey index("TSE.TW");
    CStockKey other("2330.TW");
    CStockKey future("TX00.TF");
    ASSERT_TRUE(future.IsBound());
    EXPECT_EQ(future.GetRelatedStockKey(), nullptr);

    // each step links a key (or none) and reads back what is linked
    struct Step {
        CStockKey* link;
        BOOL result;
    };
    const Step steps[] = {{&index, TRUE}, {&other, TRUE}, {nullptr, FALSE}, {&index, TRUE}};
    for (const Step& s : steps) {
        EXPECT_EQ(future.SetUpInnerValueStockKey(s.link), s.result);
        EXPECT_EQ(future.GetRelatedStockKey(), s.link);
    }
    future.Reset();     // a key given up forgets its link
    EXPECT_EQ(future.GetRelatedStockKey(), nullptr);
}

// The chain of linked listings: a continuous month links to the contract it
// reads as, a contract month to the same month of the sibling product, and
// symbols of no listing chain link to nothing.
TEST_F(RelatedKey, LinkedChainOfListings) {
    CStockKey near("TX00.TF");
    ASSERT_TRUE(near.IsBound());
    const std::string contract = near.GetReadID().GetString();
    ASSERT_EQ(contract.rfind("TXF", 0), 0u) << contract;
    const std::string mini = "MXF" + contract.substr(3);
    struct Case {
        std::string id;
        std::string next;
    };
    const Case cases[] = {{"TX00.TF", contract}, {contract, mini}, {mini, contract}, {"MTX00.TF", mini},
                          {"TSE.TW", ""},        {"2330.TW", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CStockKey key(c.id.c_str());
        ASSERT_TRUE(key.IsBound());
        EXPECT_EQ(std::string(key.GetNextLinkedID().GetString()), c.next);
        CStockKey* next = key.GetNextLinkedKey();
        if (c.next.empty()) {
            EXPECT_EQ(next, nullptr);
            continue;
        }
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(std::string(next->GetID().GetString()), c.next);
        EXPECT_EQ(key.GetNextLinkedKey(), next) << "held by the key";
    }
}

// Relation kind 7 gives the other listings: the futures on a market index,
// the other months of a futures product; nothing for an index without
// futures.
TEST_F(RelatedKey, OtherListingsOfASymbol) {
    auto listings = [](const char* id) {
        std::vector<std::string> out;
        void* records = nullptr;
        int count = 0;
        if (!VDGetSymbolRelation(id, 7, &records, &count)) return out;
        const auto* infos = static_cast<const SymbolInfo*>(records);
        for (int i = 0; i < count; ++i) {
            std::string s(infos[i].id, sizeof infos[i].id);
            s = s.substr(0, s.find_first_of(std::string(" \0", 2)));
            out.push_back(s);
        }
        VDFree(records);
        return out;
    };
    const std::vector<std::string> index = listings("TSE.TW");
    ASSERT_FALSE(index.empty());
    EXPECT_EQ(index.front(), "TX00.TF") << "the near month first";
    for (const std::string& id : index) EXPECT_EQ(id.substr(id.size() - 3), ".TF") << id;
    EXPECT_TRUE(listings("OTC.TW").empty());
    const std::vector<std::string> months = listings("TX00.TF");
    EXPECT_FALSE(months.empty());
    for (const std::string& id : months) EXPECT_NE(id, "TX00.TF");
}

} // namespace
} // namespace quotetest
