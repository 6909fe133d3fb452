// The stock manager's symbol services: look-ups, exchange rights, quote keys,
// list-id validation with its fall-backs, related lists and column sets.
#include "common/symbol/quotetitleref.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "stock_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using stocktest::StockFixture;

// Runs the stock manager against a simulated market, with the symbol-list file written by the
// fixture class a test uses. Most tests go through mgr, which comes from the base fixture, and the
// list tests depend on what that XML holds. Bare CStockMgr objects and a null manager cover the
// calls made when nothing is loaded. Results handed out through pointers belong to the test: keys
// and title refs go into a unique_ptr, while stock lists end with Release.
class SymbolServices : public StockFixture {
protected:
    void WriteSymbolLists() override {
        WriteFile("SymbolList.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SymbolList Version=\"1\" Default=\"" + defaultIndex +
                      "\"><List Type=\"1\" ID=\"L1\" Name=\"Mine\">1101.TW,2330.TW</List>"
                      "<List Type=\"1\" ID=\"L2\" Name=\"Empty\"></List></SymbolList>");
    }
    // Pasted into the Default attribute when the file is written, so a change after that has no
    // effect. With "0" the tests below get L1, the first List element, as the default.
    std::string defaultIndex = "0";
};

// No default list: the user has no list of his own.
class NoDefaultList : public SymbolServices {
protected:
    // Default is "0" here too, but the only list has Type 6 instead of 1, so no user list is left
    // to fall back on.
    void WriteSymbolLists() override {
        WriteFile("SymbolList.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SymbolList Version=\"1\" Default=\"0\">"
                  "<List Type=\"6\" ID=\"T1\" Name=\"Trade\">2330.TW</List></SymbolList>");
    }
};

TEST_F(SymbolServices, NormalizeSymbolIDGivesTheTablesForm) {
    struct Case {
        const char* in;
        BOOL ok;
        const char* out;
    };
    // The id is rewritten in place on success and keeps its text on failure: " 2330.TW " loses its
    // blanks and "2330" gains ".TW", while "NOPE.TW" comes back unchanged.
    for (const Case& c : {Case{"2330.TW", TRUE, "2330.TW"}, Case{"2330", TRUE, "2330.TW"}, Case{" 2330.TW ", TRUE, "2330.TW"},
                          Case{"NOPE.TW", FALSE, "NOPE.TW"}, Case{"", FALSE, ""}}) {
        CString id = c.in;
        EXPECT_EQ(NormalizeSymbolID(mgr, id), c.ok) << c.in;
        EXPECT_EQ(id, CString(c.out)) << c.in;
    }
    // "2330" succeeded above, so the failure here comes from the null manager alone.
    CString id = "2330";
    EXPECT_FALSE(NormalizeSymbolID(nullptr, id));
    EXPECT_EQ(id, CString("2330"));
}

TEST_F(SymbolServices, LookUpsAndKeys) {
    CString text;
    EXPECT_TRUE(mgr->LookUpSymbolGetString(SYMFLD_EXCH, "2330.TW", "", text));
    EXPECT_EQ(text, CString("TW"));
    int exch = 0;
    // The field just read as text also reads as a number. Since exch starts at 0, an output left
    // unwritten would fail the check.
    EXPECT_TRUE(mgr->LookUpSymbolGetInt(SYMFLD_EXCH, "2330.TW", "", &exch));
    EXPECT_GE(exch, 1);
    EXPECT_EQ(mgr->HandleDefaultExchangeSymbol("2330"), CString("2330.TW"));

    CStockKey* key = nullptr;
    EXPECT_FALSE(mgr->NewStockKey("", &key, 0));
    EXPECT_FALSE(mgr->NewStockKey("NOPE.TW", &key, 0));
    EXPECT_EQ(key, nullptr);
    ASSERT_TRUE(mgr->NewStockKey("2330.TW", &key, 0));
    std::unique_ptr<CStockKey> owned(key);
    EXPECT_EQ(key->GetID(), CString("2330.TW"));
    EXPECT_TRUE(mgr->NewStockKey("2330.TW", nullptr, 0)) << "without an out pointer the key is deleted";

    // Fixed pages of the simulated market.
    CStockKey* page = nullptr;
    EXPECT_FALSE(mgr->NewFixPageStockKey("", &page));
    EXPECT_FALSE(mgr->NewFixPageStockKey("9999.HK", &page));
    EXPECT_EQ(page, nullptr);
    ASSERT_TRUE(mgr->NewFixPageStockKey("0100.HK", &page));
    std::unique_ptr<CStockKey> ownedPage(page);
    EXPECT_EQ(page->GetID(), CString("0100.HK"));
    EXPECT_TRUE(mgr->NewFixPageStockKey("0200.HK", nullptr));
}

TEST_F(SymbolServices, MarketCodesOfSymbols) {
    const struct {
        const char* symbol;
        BOOL found;
        const char* market;
    } cases[] = {{"2330.TW", TRUE, "TW"}, {"0005.HK", TRUE, "HK"}, {"NOPE.TW", FALSE, ""}, {"", FALSE, ""}};
    for (const auto& c : cases) {
        // The old text shows that a failed look-up empties its output, unlike NormalizeSymbolID,
        // which leaves the text alone.
        CString market = "stale";
        EXPECT_EQ(mgr->LookUpSymbolText(SYMFLD_EXCH, c.symbol, "", market), c.found) << c.symbol;
        EXPECT_EQ(market, CString(c.market)) << c.symbol;
    }
}

TEST_F(SymbolServices, ExchangeRightsWithoutALoginFollowTheSymbolTable) {
    const struct {
        const char* codes;
        BOOL result;
        BOOL flag;
    } cases[] = {{"", FALSE, FALSE}, {"ZZ", TRUE, FALSE}, {"ZZ,TW", TRUE, TRUE}, {"TW", TRUE, TRUE}};
    for (const auto& c : cases) {
        // The return value and the flag answer different questions: "ZZ" returns TRUE with the
        // flag FALSE, and one authorized code, as in "ZZ,TW", is enough to set it. Starting at -1
        // proves that the flag is written even when "" returns FALSE.
        BOOL flag = -1;
        EXPECT_EQ(mgr->IsAnyExchAuthorized(c.codes, &flag), c.result) << c.codes;
        EXPECT_EQ(flag, c.flag) << c.codes;
    }
    BOOL flag = FALSE;
    EXPECT_TRUE(mgr->IsSymbolExchAuthorized("2330.TW", &flag));
    EXPECT_TRUE(flag);
    // The flag is still TRUE from the call before, so this order shows that a failure resets it.
    EXPECT_FALSE(mgr->IsSymbolExchAuthorized("NOPE.TW", &flag));
    EXPECT_FALSE(flag);
}

TEST_F(SymbolServices, ListIdsAreValidatedWithTheirFallbacks) {
    CQVSymbolListMgr* lists = mgr->GetSymbolListMgr();
    struct {
        int type;
        const char* text;
        BOOL result;
        int typeAfter;
        const char* textAfter;   // null: not compared
    } cases[] = {
        {LISTTYPE_USER, "L1", TRUE, LISTTYPE_USER, "L1"},
        {LISTTYPE_USER, "Gone", TRUE, LISTTYPE_USER, "L1"},   // the default list
        {LISTTYPE_ADHOC, "X.TW", TRUE, LISTTYPE_ADHOC, "X.TW"},
        {LISTTYPE_TS, "", TRUE, LISTTYPE_TS, ""},             // no trade-service list to take
        {LISTTYPE_GROUP, "TSE", FALSE, LISTTYPE_GROUP, "TSE"},
    };
    for (const auto& c : cases) {
        // GetValidListID may rewrite the id, so each row needs a fresh one: "Gone" comes back as
        // "L1", while the refused group keeps its type and text.
        CListID id(c.type, c.text);
        EXPECT_EQ(mgr->GetValidListID(lists, &id, TRUE), c.result) << c.text;
        EXPECT_EQ(id.GetType(), c.typeAfter) << c.text;
        if (c.textAfter) {
            EXPECT_EQ(id.GetID(), CString(c.textAfter)) << c.text;
        }
    }
}

TEST_F(NoDefaultList, AMissingUserListBecomesTheFirstGroupWithSymbols) {
    CListID id(LISTTYPE_USER, "Gone");
    EXPECT_TRUE(mgr->GetValidListID(mgr->GetSymbolListMgr(), &id, TRUE));
    // The type changes along with the id, so a type read before the call is stale. Creating the
    // list from the rewritten id then proves that the group has symbols.
    EXPECT_EQ(id.GetType(), LISTTYPE_GROUP);
    CStockList* list = nullptr;
    ASSERT_TRUE(mgr->CreateStockList(&id, &list, FALSE));
    EXPECT_GT(list->GetCount(), 0);
    list->Release();
}

TEST_F(SymbolServices, ValidSymbolIsTheFirstSymbolOfAUsableList) {
    CString symbol;
    CListID empty(LISTTYPE_USER, "L2");
    EXPECT_TRUE(mgr->GetValidSymbolID(symbol, &empty));
    EXPECT_FALSE(symbol.IsEmpty()) << "an empty list gives way to the default list";
    EXPECT_EQ(symbol, CString("1101.TW"));
    // The id passed in is not switched to L1, although the symbol came from there.
    EXPECT_EQ(empty.GetID(), CString("L2")) << "the first list made is remembered";
    EXPECT_TRUE(mgr->GetValidSymbolID(symbol, nullptr));
    EXPECT_EQ(symbol, CString("1101.TW"));
}

TEST(SymbolServicesWithoutLists, ValidSymbolFallsBackToTheIndex) {
    CStockMgr mgr;   // no window, no services
    CString symbol;
    // FALSE does not mean an empty output here: the index symbol is filled in all the same.
    EXPECT_FALSE(mgr.GetValidSymbolID(symbol, nullptr));
    EXPECT_EQ(symbol, CString("TSE.TW"));
    CListID id(LISTTYPE_USER, "L1");
    CStockList* list = nullptr;
    EXPECT_FALSE(mgr.CreateStockList(&id, &list, FALSE));
}

TEST_F(SymbolServices, RelatedSymbols) {
    CStringArray ids;
    ids.Add("kept");
    EXPECT_FALSE(mgr->GetRelationIDs("2330.TW", 8, ids));
    EXPECT_EQ(ids.GetSize(), 1) << "a kind outside 1-7 leaves the array as it was";
    // The empty symbol clears the array before failing, so the call with kind 8 has to come first,
    // while "kept" is still there to survive.
    EXPECT_FALSE(mgr->GetRelationIDs("", 2, ids));
    EXPECT_EQ(ids.GetSize(), 0);

    CStockKey key("2330.TW");
    CStockList* bench = nullptr;
    ASSERT_TRUE(mgr->CreateBenchmarkList(&key, &bench));
    ASSERT_GT(bench->GetCount(), 0);
    // The benchmark is compared with the list's first entry, which ties the two calls together
    // without fixing a particular code.
    CString first;
    bench->GetSymbolIdString(0, first, FALSE);
    CString benchmark;
    EXPECT_TRUE(mgr->GetBenchmarkSymbol("2330.TW", benchmark));
    EXPECT_EQ(benchmark, first);
    bench->Release();
    CStockList* related = nullptr;
    EXPECT_FALSE(mgr->CreateRelationList(&key, 0, &related));
}

TEST_F(SymbolServices, ColumnSets) {
    CString id;
    ASSERT_TRUE(mgr->GetDefaultTitleID(id));
    EXPECT_TRUE(mgr->HasTitle(id));
    EXPECT_FALSE(mgr->HasTitle(""));
    EXPECT_FALSE(mgr->HasTitle("no such set"));

    CQuoteTitleRef* ref = nullptr;
    ASSERT_TRUE(mgr->CreateTitleRefByName(id, &ref, FALSE));
    // Ownership must be taken before ref is reused below, or the first object would leak.
    std::unique_ptr<CQuoteTitleRef> byName(ref);
    EXPECT_EQ(ref->GetID(), id);
    EXPECT_EQ(ref->GetTitleMgr(), mgr->GetTitleMgr());
    ASSERT_TRUE(mgr->CreateTitleRefByIndex(0, &ref));
    std::unique_ptr<CQuoteTitleRef> byIndex(ref);
    EXPECT_GT(ref->GetFieldCount(), 0);
    // A null out pointer is refused here, whereas NewStockKey accepts one.
    EXPECT_FALSE(mgr->CreateTitleRefByIndex(0, nullptr));

    CStockMgr bare;   // no window, no title manager
    // On entry ref still points at the object byIndex owns, so the null afterwards shows that
    // failure clears the output; the object itself is still deleted by byIndex.
    EXPECT_FALSE(bare.CreateTitleRefByName(id, &ref, FALSE));
    EXPECT_EQ(ref, nullptr);
}

TEST_F(SymbolServices, InfoRowsOfTableSeventeen) {
    CStringArray row;
    EXPECT_FALSE(mgr->FindInfoRow("no such key", row));
    EXPECT_EQ(row.GetSize(), 0);
    CStringArray a, b;
    EXPECT_TRUE(mgr->GetInfoPairs(a, b));
    EXPECT_EQ(a.GetSize(), b.GetSize());
    // Compares each pair once; three entries give 0-1, 0-2 and 1-2. Only the first array has to be
    // free of duplicates.
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        for (INT_PTR j = i + 1; j < a.GetSize(); ++j) EXPECT_NE(a[i], a[j]) << "field 0 appears once";
}

} // namespace
