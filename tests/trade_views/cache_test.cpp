// The view data cache of a trade page: unique keys of (text, int, int),
// insertion order, byte-wise texts, items destroyed once when cleared.
#include "trade/views/viewdatacache.h"

#include <gtest/gtest.h>

namespace {

int g_destroyed = 0;

class Item : public CDatCacheItem {
public:
    Item(const char* text, int a, int b) : CDatCacheItem(text, a, b) {}
    ~Item() override { ++g_destroyed; }
};

TEST(ViewDataCache, KeysAreUniqueAndFoundInOrder) {
    g_destroyed = 0;
    CViewDataCache cache;
    auto* a = new Item("A", 1, 2);
    auto* b = new Item("A", 1, 3);
    ASSERT_TRUE(cache.Add(a));
    ASSERT_TRUE(cache.Add(b));
    Item same("A", 1, 2);
    EXPECT_FALSE(cache.Add(&same)) << "an equal key is refused and stays with the caller";
    EXPECT_FALSE(cache.Add(nullptr));

    std::vector<CDatCacheItem*> found;
    cache.FindByName(found, "A");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
    EXPECT_EQ(cache.Find("A", 1, 3), b);
    EXPECT_EQ(cache.Find("a", 1, 2), nullptr) << "texts compare byte-wise";
    EXPECT_EQ(cache.Find("A", 2, 1), nullptr);

    cache.Clear();
    EXPECT_EQ(g_destroyed, 2);
    EXPECT_EQ(cache.Find("A", 1, 2), nullptr);
    cache.FindByName(found, "A");
    EXPECT_TRUE(found.empty());
}

} // namespace
