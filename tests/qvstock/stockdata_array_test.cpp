// Lists of texts and integers kept per symbol in the user data folder.
#include "fixture.h"
#include "qvstock/stockkey.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using StockDataArrays = qvstocktest::QuoteFixture;

// A list is found by symbol, name and kind of value, so the texts and the integers under "bench"
// are two lists, and the same name under another symbol is a third.
TEST_F(StockDataArrays, ListsKeepTheirOrderPerSymbolAndKey) {
    CStockKey a("2330.TW"), b("2317.TW");
    ASSERT_TRUE(a.IsBound() && b.IsBound());
    // The last text holds a tab, a line feed and a backslash, which must come back unchanged
    // although the saved file uses tabs and line ends as separators.
    const char* ids[] = {"2330.TW", "TSE.TW", "名稱\t含\n特殊\\字元"};
    for (const char* id : ids) EXPECT_TRUE(a.fnStockDataArrayAddString("bench", id));
    for (int v : {1, 0, 7}) EXPECT_TRUE(a.fnStockDataArrayAddInt("bench", v));
    EXPECT_TRUE(b.fnStockDataArrayAddString("bench", "only b"));

    EXPECT_EQ(a.fnStockDataGetSizeOfStringArray("bench"), 3);
    EXPECT_EQ(a.fnStockDataGetSizeOfIntArray("bench"), 3);
    EXPECT_EQ(b.fnStockDataGetSizeOfStringArray("bench"), 1);
    // An unknown list has size 0, just like an empty one.
    EXPECT_EQ(a.fnStockDataGetSizeOfStringArray("other"), 0);
    CString text;
    int value = -1;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(a.fnStockDataGetStringFromArray("bench", i, text));
        EXPECT_STREQ(text.GetString(), ids[i]);
    }
    ASSERT_TRUE(a.fnStockDataGetIntFromArray("bench", 2, value));
    EXPECT_EQ(value, 7);
    // out of range, unknown keys and keys that could not be stored are refused
    EXPECT_FALSE(a.fnStockDataGetStringFromArray("bench", 3, text));
    EXPECT_FALSE(a.fnStockDataGetIntFromArray("bench", -1, value));
    EXPECT_FALSE(a.fnStockDataGetIntFromArray("none", 0, value));
    // A list name may not be empty or contain a tab or an equals sign; the tab would break the
    // columns of the saved line.
    EXPECT_FALSE(a.fnStockDataArrayAddString("", "x"));
    EXPECT_FALSE(a.fnStockDataArrayAddString("a\tb", "x"));
    EXPECT_FALSE(a.fnStockDataArrayAddInt("a=b", 1));
    CStockKey unbound;
    EXPECT_FALSE(unbound.fnStockDataArrayAddString("bench", "x"));
    EXPECT_EQ(unbound.fnStockDataGetSizeOfStringArray("bench"), 0);

    // removing one list leaves the other kind and the other symbol alone
    EXPECT_TRUE(a.fnStockDataRemoveStringArray("bench"));
    EXPECT_FALSE(a.fnStockDataRemoveStringArray("bench"));
    EXPECT_EQ(a.fnStockDataGetSizeOfStringArray("bench"), 0);
    EXPECT_EQ(a.fnStockDataGetSizeOfIntArray("bench"), 3);
    EXPECT_EQ(b.fnStockDataGetSizeOfStringArray("bench"), 1);
    EXPECT_TRUE(a.fnStockDataRemoveIntArray("bench"));
    EXPECT_EQ(a.fnStockDataGetSizeOfIntArray("bench"), 0);
}

// Saves in one data folder, looks from a second one, then returns to the first. The inner scopes
// matter: the other folder is in force while its object lives.
TEST_F(StockDataArrays, SavedListsAreReadBackFromTheFile) {
    {
        CStockKey key("2330.TW");
        ASSERT_TRUE(key.IsBound());
        // This single value shares the save but not the file of the lists, so it does not appear
        // in the text compared at the end.
        key.fnStockDataSetInt("kind", 1);
        key.fnStockDataArrayAddString("list", "tab\there");
        key.fnStockDataArrayAddString("list", "2317.TW");
        key.fnStockDataArrayAddInt("list", 1);
        ASSERT_TRUE(key.fnUpdateStockFile());
    }
    {
        // another user data folder starts empty
        sorvik::test::TempHome other;
        CStockKey key("2330.TW");
        EXPECT_EQ(key.fnStockDataGetSizeOfStringArray("list"), 0);
        int kind = 0;
        EXPECT_FALSE(key.fnStockDataGetInt("kind", kind));
    }
    // back in the first folder the lists come from its file
    CStockKey key("2330.TW");
    ASSERT_EQ(key.fnStockDataGetSizeOfStringArray("list"), 2);
    CString text;
    ASSERT_TRUE(key.fnStockDataGetStringFromArray("list", 0, text));
    EXPECT_STREQ(text.GetString(), "tab\there");
    int v = 0;
    ASSERT_TRUE(key.fnStockDataGetIntFromArray("list", 0, v));
    EXPECT_EQ(v, 1);
    int kind = 0;
    ASSERT_TRUE(key.fnStockDataGetInt("kind", kind));
    EXPECT_EQ(kind, 1);
    std::ifstream file(home.path() / "Data" / "qvStockArray.dat");
    std::stringstream all;
    all << file.rdbuf();
    EXPECT_EQ(all.str(), "S\t2330.TW|list\ttab\\there\nS\t2330.TW|list\t2317.TW\nI\t2330.TW|list\t1\n");
}

} // namespace
