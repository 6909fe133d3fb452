// Stock lists on the simulated market: the id table, reading items, the
// factory and its redirections, group lists and notification matching.
#include "common/stock/grouplist.h"
#include "common/stock/pseudosymbollist.h"
#include "common/stock/stocklist.h"
#include "qvstock/stockkey.h"
#include "stock_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using stocktest::StockFixture;

// Copies the MFC array into a vector, which has value equality, so a whole list of positions can
// be compared in one EXPECT_EQ, with order and repeats counting.
std::vector<UINT> Positions(const CUIntArray& a) {
    std::vector<UINT> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) out.push_back(a[i]);
    return out;
}

// Releases a list at the end of a scope.
struct Held {
    // Null until a list is made. The destructor skips null, so a test can wrap the result of
    // Create first and check it afterwards.
    CStockList* list = nullptr;
    // Gives back the one reference the factory handed out. It also runs when a failed ASSERT
    // leaves the test early, and before TearDown, so a held list is released while the manager it
    // came from still exists.
    ~Held() {
        if (list) list->Release();
    }
};

// The user's lists: L1 holds 2330.TW at item positions 3 and 7 and a heading.
class StockLists : public StockFixture {
protected:
    // SetUp calls this before it creates the manager and runs Init, so the file is already in the
    // user folder when that folder is read. Default="1" counts lists from zero and therefore names
    // L1, not the empty L0; the factory case for the default list relies on this when it expects 8
    // items.
    void WriteSymbolLists() override {
        WriteFile("SymbolList.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SymbolList Version=\"1\" Default=\"1\">"
                  "<List Type=\"1\" ID=\"L0\" Name=\"Empty\"></List>"
                  "<List Type=\"1\" ID=\"L1\" Name=\"Mine\">"
                  "0050.TW,TSE.TW,0056.TW,:Chips,2330.TW,1101.TW,OTC.TW,TW50.TW,2330.TW</List>"
                  "<List Type=\"1\" ID=\"ID_7\" Name=\"Seven\">2330.TW</List>"
                  "</SymbolList>");
    }
    // Returns null when the factory refuses, otherwise a list whose reference belongs to the
    // caller, who should put it in a Held. The id is a local, so a test that wants to see how the
    // factory rewrites the id must call CreateStockList itself.
    CStockList* Create(int type, const char* text, BOOL fallback = FALSE) {
        CListID id(type, text);
        CStockList* list = nullptr;
        return mgr->CreateStockList(&id, &list, fallback) ? list : nullptr;
    }
};

TEST(StockTable, RepeatedIdsChainTheirFurtherPositions) {
    // Needs no fixture: the table works without a manager or a quote service.
    CStockTable table;
    EXPECT_FALSE(table.AddEntry("", 1));
    EXPECT_TRUE(table.AddEntry("2330.TW", 3));
    // Adding a pair the table already has succeeds but stores nothing more, so LookupAll further
    // down yields 3 once and not twice.
    EXPECT_TRUE(table.AddEntry("2330.TW", 3));
    EXPECT_EQ(table.GetChain(), nullptr) << "the same id at the same position makes no chain";
    EXPECT_TRUE(table.AddEntry("2330.TW", 7));
    EXPECT_TRUE(table.AddEntry("2330.TW", 9));
    ASSERT_NE(table.GetChain(), nullptr);
    EXPECT_EQ(table.LookupFirst("2330.TW"), 3);
    CUIntArray all;
    // The first position comes first, then the chained ones in the order they were added: 3, then
    // 7 and 9.
    EXPECT_TRUE(table.LookupAll("2330.TW", &all));
    EXPECT_EQ(Positions(all), (std::vector<UINT>{3, 7, 9}));
    CUIntArray none;
    EXPECT_FALSE(table.LookupAll("2317.TW", &none));
    // The id is held here, so the FALSE comes from the missing output array alone.
    EXPECT_FALSE(table.LookupAll("2330.TW", nullptr));
    table.Clear();
    EXPECT_EQ(table.LookupFirst("2330.TW"), -1);
}

// The table answers most ids without its map (a filter of the ids held):
// every id held is found at its position, through Clear and refilling, and
// no id it does not hold is ever found, however many share a filter bit.
TEST(StockTable, FindsEveryIdItHoldsAndNoOther) {
    CStockTable table;
    std::vector<std::string> held, other;
    // Every third number goes to the held ids, 100 of 300, the rest to the others. The numbers are
    // all different, for example 1000.TWO (i = 0, held), 1007.TW (i = 1, other) and 1021.TW (i =
    // 3, held), so no id is in both sets, yet many share most of their characters.
    for (int i = 0; i < 300; ++i) {
        (i % 3 ? other : held).push_back(std::to_string(1000 + i * 7) + (i % 2 ? ".TW" : ".TWO"));
    }
    held.push_back("X");                          // one character
    held.push_back("ABCDEFGHIJKLMNOPQRSTUVWXYZ.HK");   // longer than the filter reads
    // Differs from a held id only by one character at the very end, beyond what the filter looks
    // at, so only a comparison of the whole id can turn it down.
    other.push_back("ABCDEFGHIJKLMNOPQRSTUVWXYZ.HKX");
    other.push_back("abcdefghijklmnopqrstuvwxyz.hk");  // case tells ids apart
    // The second round refills the same table with the ids that were refused in the first.
    // Anything left behind by Clear would show up as one of the former ids still being found, or
    // as a wrong position.
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < held.size(); ++i) ASSERT_TRUE(table.AddEntry(held[i].c_str(), static_cast<int>(i)));
        for (size_t i = 0; i < held.size(); ++i) {
            EXPECT_EQ(table.LookupFirst(held[i].c_str()), static_cast<int>(i)) << held[i];
            CUIntArray at;
            EXPECT_TRUE(table.LookupAll(held[i].c_str(), &at)) << held[i];
        }
        // Both lookups are asked, since each has to refuse an unknown id by itself: one with -1,
        // the other with FALSE.
        for (const std::string& id : other) {
            EXPECT_EQ(table.LookupFirst(id.c_str()), -1) << id;
            CUIntArray at;
            EXPECT_FALSE(table.LookupAll(id.c_str(), &at)) << id;
        }
        table.Clear();
        for (const std::string& id : held) EXPECT_EQ(table.LookupFirst(id.c_str()), -1) << "cleared: " << id;
        std::swap(held, other);   // the ids refused before are the ones held now
    }
}

// In L1 the heading takes library position 3 but no item position. So the first 2330.TW is item 3
// although it is the fifth entry of the text, and the second one is item 7.
TEST_F(StockLists, ASymbolAtTwoPositionsMatchesWithItsFirstAndListsBoth) {
    Held h{Create(LISTTYPE_USER, "L1")};
    ASSERT_NE(h.list, nullptr);
    ASSERT_EQ(h.list->GetCount(), 8) << "the heading is not an item";
    ASSERT_EQ(h.list->GetGroupEntries().size(), 1u);
    EXPECT_EQ(h.list->GetGroupEntries()[0].first, 3) << "headings count among the library positions";
    EXPECT_EQ(h.list->GetGroupEntries()[0].second, CString("Chips"));
    EXPECT_EQ(h.list->GetIdTable().LookupFirst("2330.TW"), 3);

    // Zeroed first, so apart from the symbol the record carries nothing that could influence the
    // match.
    VDSSymbolRecord rec{};
    std::strcpy(rec.symbol, "2330.TW");
    CUIntArray positions;
    // The result packs two values: the first matching position in the high word and 1 for a match
    // in the low word, here 3 * 65536 + 1 = 196609. The low word keeps a match at position 0
    // distinct from 0, which means no match. Further positions are reported only through the
    // array.
    EXPECT_EQ(h.list->MatchNotify(VDS_QUOTE, reinterpret_cast<LPARAM>(&rec), &positions), 3 * 65536 + 1);
    EXPECT_EQ(Positions(positions), (std::vector<UINT>{3, 7}));
    std::strcpy(rec.symbol, "2317.TW");
    EXPECT_EQ(h.list->MatchNotify(VDS_QUOTE, reinterpret_cast<LPARAM>(&rec)), 0);
    // A quote notification without a record is answered with no match, whereas kind 33 on the next
    // line matches without one.
    EXPECT_EQ(h.list->MatchNotify(VDS_QUOTE, 0), 0);
    EXPECT_EQ(h.list->MatchNotify(33, 0), 1);
    // For this kind the parameter is the exchange id itself and not a pointer to a record, so
    // plain numbers are passed.
    EXPECT_EQ(h.list->MatchNotify(32, 1), 1) << "kind 32 carries an exchange id the list holds";
    EXPECT_EQ(h.list->MatchNotify(32, 99), 0);
}

TEST_F(StockLists, ReadingItems) {
    Held h{Create(LISTTYPE_USER, "L1")};
    ASSERT_NE(h.list, nullptr);
    EXPECT_EQ(h.list->GetListName(), CString("Mine"));
    char buffer[128];
    // Positions 8 and -1 lie just outside the 8 items (0 to 7). They must leave an empty string in
    // the buffer and return 0, so a caller never sees the text of the previous case.
    const struct {
        int position;
        BOOL cut;
        const char* text;
    } cases[] = {{3, TRUE, "2330"}, {3, FALSE, "2330.TW"}, {1, TRUE, "TSE"}, {8, FALSE, ""}, {-1, FALSE, ""}};
    for (const auto& c : cases) {
        const int n = h.list->GetSymbolId(c.position, buffer, c.cut);
        EXPECT_STREQ(buffer, c.text) << c.position;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.text)));
    }
    int position = 0;
    // The position is written on failure too: it goes from 3 to -1 in the second search, so a
    // stale value can't be taken for a hit.
    EXPECT_TRUE(h.list->FindSymbol("2330.TW", &position));
    EXPECT_EQ(position, 3);
    EXPECT_FALSE(h.list->FindSymbol("2330", &position)) << "only the full id matches";
    EXPECT_EQ(position, -1);
    EXPECT_GT(h.list->GetSymbolName(3, buffer), 0);
    EXPECT_EQ(h.list->GetStockKey(3), nullptr) << "keys are made on demand";
    EXPECT_TRUE(h.list->IsCurrent());
}

// Cutting keeps what stands before the dot. Without a dot the whole id stays (ABC, length 3); with
// nothing before it the result is empty (.TW, length 0). The list is filled straight from records,
// so neither a manager nor a library list is involved.
TEST(StockListItems, CutIdsWithoutAndBeforeTheDot) {
    const char* ids[] = {"ABC", ".TW"};
    std::vector<SymbolInfo> recs(2);
    for (int i = 0; i < 2; ++i) std::strcpy(recs[static_cast<size_t>(i)].id, ids[i]);
    CStockList list;
    ASSERT_TRUE(list.SetItemsFromRecords(recs.data(), 2));
    char buffer[32];
    EXPECT_EQ(list.GetSymbolId(0, buffer, TRUE), 3);
    EXPECT_STREQ(buffer, "ABC");
    EXPECT_EQ(list.GetSymbolId(1, buffer, TRUE), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(list.GetIdTable().LookupFirst(".TW"), 1) << "an id with a '.' is in the table";
    // An id without a dot is an item of the list but is not entered in its id table, so a lookup
    // there can't be used to prove that an item is absent.
    EXPECT_EQ(list.GetIdTable().LookupFirst("ABC"), -1);
}

TEST_F(StockLists, FetchingQuotesGivesKeysAndAskesNothingWhenAllAreValid) {
    Held h{Create(LISTTYPE_ADHOC, "2330.TW,1101.TW")};
    ASSERT_NE(h.list, nullptr);
    ASSERT_EQ(h.list->GetCount(), 2);
    // A null selection with count 0 stands for all items: both positions have a key afterwards.
    EXPECT_TRUE(h.list->FetchQuotes(nullptr, 0, FALSE));
    ASSERT_NE(h.list->GetStockKey(0), nullptr);
    ASSERT_NE(h.list->GetStockKey(1), nullptr);
    EXPECT_EQ(h.list->GetStockKey(0)->GetID(), CString("2330.TW"));
    // The pointer is remembered rather than the id, because a newly made key for the same symbol
    // would have an equal id and go unnoticed.
    CStockKey* before = h.list->GetStockKey(0);
    EXPECT_TRUE(h.list->FetchQuotes(nullptr, 0, FALSE));
    EXPECT_EQ(h.list->GetStockKey(0), before) << "a key is kept";
    // A selection lists item positions; this one asks for 1101.TW alone.
    const int selection[] = {1};
    EXPECT_TRUE(h.list->FetchQuotes(selection, 1, TRUE));
}

// ---- the factory ----------------------------------------------------------------------------

struct FactoryCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters and digits only, as GoogleTest requires.
    const char* name;
    int type;
    const char* text;
    BOOL fallback;
    // When false, the test stops after checking the refusal, and the fields that follow are just
    // fillers.
    bool made;
    // The MFC runtime class name, which tells a plain list from a group list even though the
    // factory returns both as CStockList pointers.
    const char* runtimeClass;
    // The factory writes a redirection back into the id it was given: an unknown user list goes in
    // as LISTTYPE_USER and comes out as LISTTYPE_GROUP.
    int typeAfter;          // the caller's id afterwards
    int count;              // -1: any number above 0
};

// Adds only the parameter interface, because the fixture already derives from ::testing::Test;
// TestWithParam would bring in that base a second time.
class Factory : public StockLists, public ::testing::WithParamInterface<FactoryCase> {};

TEST_P(Factory, MakesTheListOfTheType) {
    const FactoryCase& c = GetParam();
    CListID id(c.type, c.text);
    CStockList* list = nullptr;
    ASSERT_EQ(mgr->CreateStockList(&id, &list, c.fallback), c.made ? TRUE : FALSE);
    // Takes hold before the early return below, so a list made against expectation is released as
    // well.
    Held h{list};
    if (!c.made) return;
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->GetRuntimeClass()->m_lpszClassName, c.runtimeClass);
    EXPECT_EQ(id.GetType(), c.typeAfter);
    // A new list carries exactly one reference, the caller's, which is what the single Release in
    // Held depends on.
    EXPECT_EQ(list->GetRefCount(), 1);
    if (c.count >= 0) EXPECT_EQ(list->GetCount(), c.count);
    else EXPECT_GT(list->GetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Types, Factory,
    ::testing::Values(
        FactoryCase{"DefaultListIsTheUsersDefault", LISTTYPE_DEFAULT, "", FALSE, true, "CStockList", 0, 8},
        FactoryCase{"UserList", LISTTYPE_USER, "L1", FALSE, true, "CStockList", 1, 8},
        FactoryCase{"UnknownUserListBecomesTheDefaultGroup", LISTTYPE_USER, "NoSuch", FALSE, true, "CGroupList",
                    LISTTYPE_GROUP, -1},
        FactoryCase{"SpecialListWithoutSuchGroupFallsBack", LISTTYPE_SPECIAL, "X", FALSE, true, "CGroupList",
                    LISTTYPE_GROUP, -1},
        FactoryCase{"AllSymbols", LISTTYPE_ALL, "", FALSE, true, "CStockList", LISTTYPE_ALL, -1},
        FactoryCase{"AdHoc", LISTTYPE_ADHOC, "2330.TW,TSE.TW", FALSE, true, "CStockList", LISTTYPE_ADHOC, 2},
        FactoryCase{"AdHocEmpty", LISTTYPE_ADHOC, "", FALSE, true, "CStockList", LISTTYPE_ADHOC, 0},
        FactoryCase{"MissingTradeListWithoutFallbackIsEmpty", LISTTYPE_TS, "T9", FALSE, true, "CStockList",
                    LISTTYPE_TS, 0},
        FactoryCase{"UnknownGroupNameKeepsTheIdEmpty", LISTTYPE_GROUP, "NOSUCHGROUP", FALSE, true, "CGroupList",
                    LISTTYPE_GROUP, 0},
        FactoryCase{"NegativeType", -1, "", FALSE, false, "", 0, 0},
        FactoryCase{"TypeAboveSeven", 8, "", FALSE, false, "", 0, 0}),
    [](const ::testing::TestParamInfo<FactoryCase>& info) { return std::string(info.param.name); });

TEST_F(StockLists, OnlyAUsersListIsEditedAndSaved) {
    const struct {
        int type;
        const char* text;
        BOOL edits;
    } cases[] = {{LISTTYPE_USER, "L1", TRUE},
                 {LISTTYPE_DEFAULT, "", TRUE},   // the default list is one of the user's lists
                 {LISTTYPE_ADHOC, "2330.TW,TSE.TW", FALSE},
                 {LISTTYPE_ALL, "", FALSE}};
    for (const auto& c : cases) {
        Held h{Create(c.type, c.text)};
        ASSERT_NE(h.list, nullptr) << c.type;
        // Read anew for each case, since the first two cases edit the same library list: the
        // default list is L1, which the first case has already lengthened and saved.
        const int count = h.list->GetCount();
        // the id of the list that was loaded (the default list's own id)
        const CString listId = c.type == LISTTYPE_DEFAULT ? h.list->GetActualID().GetID() : h.list->GetRequestedID().GetID();
        // Replacing leaves the number of items alone and inserting adds one, hence count + 1 for
        // an editable list. The other types must refuse all three operations and stay as they
        // were.
        EXPECT_EQ(h.list->ReplaceSymbol(listId, 0, 0, "0056.TW"), c.edits) << c.type;
        EXPECT_EQ(h.list->InsertSymbol(listId, 0, 0, "1101.TW", TRUE), c.edits) << c.type;
        EXPECT_EQ(h.list->GetCount(), c.edits ? count + 1 : count) << c.type;
        EXPECT_EQ(h.list->SaveSymbolList(), c.edits) << c.type;
    }
}

TEST_F(StockLists, TheAllSymbolsListIsNamedSo) {
    Held h{Create(LISTTYPE_ALL, "")};
    ASSERT_NE(h.list, nullptr);
    EXPECT_EQ(h.list->GetListName(), CString("全部商品"));
}

TEST_F(StockLists, NumberedListsAreUserListsByNumber) {
    CStockList* list = nullptr;
    ASSERT_TRUE(mgr->CreateNumberedList(7, &list, FALSE));
    // Keeps its own copy of the pointer, so the variable can be reused for the next list without
    // losing this one.
    Held seven{list};
    EXPECT_EQ(list->GetRequestedID().GetID(), CString("ID_7"));
    EXPECT_EQ(list->GetCount(), 1);
    // a number without a list: its fall-back is not followed, the list is empty
    ASSERT_TRUE(mgr->CreateNumberedList(8, &list, FALSE));
    Held eight{list};
    EXPECT_EQ(list->GetCount(), 0);
}

// A stock manager whose default group is a list that can never load: a
// special list of a group the market does not have.
class LoopingMgr : public CStockMgr {
public:
    // Stands in for the manager's choice of default group. The counter goes up first, so with
    // alternate set the answers run X1, X2, X1 and so on; without it the answer is X2 each time.
    // Neither group exists, so following the fall-back leads straight back here.
    BOOL GetDefaultGroupListID(CQVSymbolListMgr*, CListID* listId, BOOL flag) override {
        ++calls;
        listId->SetData(LISTTYPE_SPECIAL, alternate && calls % 2 ? "X1" : "X2", flag);
        return TRUE;
    }
    int calls = 0;
    bool alternate = false;
};

class Redirections : public StockLists {
protected:
    // SetUp builds the manager through this hook, which is what makes the static_cast to
    // LoopingMgr in the test valid.
    CStockMgr* MakeManager() override { return new LoopingMgr(); }
};

TEST_F(Redirections, ADefaultGroupThatCannotLoadEndsTheFactory) {
    auto* looping = static_cast<LoopingMgr*>(mgr);
    // Covers two kinds of loop: an id that leads to itself, and two ids that lead to each other. A
    // check against only the previous id would catch the first and run on forever in the second.
    for (bool alternate : {false, true}) {
        looping->alternate = alternate;
        // Restarts the limit checked below and also the alternation, which depends on whether the
        // count is odd.
        looping->calls = 0;
        CListID id(LISTTYPE_USER, "NoSuch");
        CStockList* list = nullptr;
        EXPECT_FALSE(mgr->CreateStockList(&id, &list, FALSE)) << alternate;
        EXPECT_EQ(list, nullptr);
        EXPECT_LE(looping->calls, 4) << "stopped once an id came round again";
    }
}

// ---- group lists ----------------------------------------------------------------------------

TEST_F(StockLists, GroupListsMatchTheirGroupTypeAndName) {
    CListID id;
    ASSERT_TRUE(mgr->GetDefaultGroupListID(mgr->GetSymbolListMgr(), &id, TRUE));
    ASSERT_EQ(id.GetType(), LISTTYPE_GROUP);
    CStockList* made = nullptr;
    ASSERT_TRUE(mgr->CreateStockList(&id, &made, FALSE));
    Held h{made};
    auto* group = dynamic_cast<CGroupList*>(made);
    ASSERT_NE(group, nullptr);
    EXPECT_GT(group->GetCount(), 0);
    EXPECT_FALSE(group->GetListName().IsEmpty());
    EXPECT_TRUE(group->IsCurrent());

    // Laid out as the group notifications are read here: a 16-bit group type followed by the name.
    // One record serves both kinds, VDS_GROUP_TYPE and VDS_GROUP.
    struct {
        int16_t type;
        char name[32];
    } note{};
    note.type = 1;
    // The name is still empty at this point, so the match rests on the group type alone.
    EXPECT_EQ(group->MatchNotify(VDS_GROUP_TYPE, reinterpret_cast<LPARAM>(&note)), 1);
    note.type = 101;
    EXPECT_EQ(group->MatchNotify(VDS_GROUP_TYPE, reinterpret_cast<LPARAM>(&note)), 0);
    note.type = 1;
    std::strcpy(note.name, id.GetID());
    EXPECT_EQ(group->MatchNotify(VDS_GROUP, reinterpret_cast<LPARAM>(&note)), 1);
    std::strcpy(note.name, "ELSE");
    EXPECT_EQ(group->MatchNotify(VDS_GROUP, reinterpret_cast<LPARAM>(&note)), 0);

    // a group of the second group type answers to group type 101 only
    Held second{Create(LISTTYPE_GROUP2, "G101")};
    ASSERT_NE(second.list, nullptr);
    EXPECT_EQ(second.list->GetRequestedID().GetType(), LISTTYPE_GROUP2);
    note.type = 101;
    EXPECT_EQ(second.list->MatchNotify(VDS_GROUP_TYPE, reinterpret_cast<LPARAM>(&note)), 1);
    note.type = 1;
    EXPECT_EQ(second.list->MatchNotify(VDS_GROUP_TYPE, reinterpret_cast<LPARAM>(&note)), 0);
}

TEST_F(StockLists, AGroupListNoLongerCurrentWhenAMemberRecordDiffers) {
    CListID id;
    ASSERT_TRUE(mgr->GetDefaultGroupListID(mgr->GetSymbolListMgr(), &id, TRUE));
    Held h{Create(id.GetType(), id.GetID())};
    auto* group = dynamic_cast<CGroupList*>(h.list);
    ASSERT_NE(group, nullptr);
    ASSERT_GT(group->GetCount(), 0);
    const CString name = group->GetListName();
    ASSERT_TRUE(group->IsCurrent());
    // a member whose name differs from the library's record: each of the
    // three texts and the two numbers counts
    SymbolInfo& rec = group->GetItem(group->GetCount() - 1)->m_info;
    // The reference above points into the list's own item, so the edits below change the list's
    // copy and not the library's record. This copy puts the item back between the edits, so each
    // difference is tested by itself.
    const SymbolInfo kept = rec;
    std::strcpy(rec.name, "ELSE");
    EXPECT_FALSE(group->IsCurrent());
    rec = kept;
    rec.value = static_cast<int16_t>(rec.value + 1);
    EXPECT_FALSE(group->IsCurrent());
    rec = kept;
    // Shows that the comparison is made afresh on every call: an earlier FALSE does not stick once
    // the records agree again.
    EXPECT_TRUE(group->IsCurrent());
    EXPECT_EQ(group->GetListName(), name);
    // a group id of the second group type that the library does not know
    // keeps its id with no members
    Held unknown{Create(LISTTYPE_GROUP2, "NOSUCHGROUP")};
    ASSERT_NE(unknown.list, nullptr);
    EXPECT_EQ(unknown.list->GetCount(), 0);
    EXPECT_EQ(unknown.list->GetRequestedID().GetType(), LISTTYPE_GROUP2);
    EXPECT_EQ(unknown.list->GetRequestedID().GetID(), CString("NOSUCHGROUP"));
}

TEST_F(StockLists, ExchangeNotificationsDropTheKeysOfTheirSymbols) {
    Held h{Create(LISTTYPE_ADHOC, "2330.TW,TSE.TW")};
    ASSERT_NE(h.list, nullptr);
    ASSERT_TRUE(h.list->FetchQuotes(nullptr, 0, FALSE));
    // Taken from the item instead of being written as a number. This kind of notification passes
    // the address of a 16-bit exchange id, unlike kind 32, which passes the number directly.
    const int16_t exch = static_cast<int16_t>(h.list->GetItem(0)->m_info.exchId);
    CUIntArray positions;
    EXPECT_EQ(h.list->MatchNotify(VDS_SYMBOL_TABLE, reinterpret_cast<LPARAM>(&exch), &positions), 1);
    // The dropped key is also the starting point for the next step: only because it is null here
    // does a key found afterwards prove that the symbol change made one.
    EXPECT_EQ(h.list->GetStockKey(0), nullptr);
    EXPECT_FALSE(Positions(positions).empty());

    // a symbol change of the item's exchange naming it gives it a new key at once
    VDSExchSymbolChange change{};
    // The text is a field padded with blanks and not a terminated string, so the seven characters
    // of the id are copied without a closing zero.
    std::memset(change.text, ' ', sizeof change.text);
    std::memcpy(change.text, "2330.TW", 7);
    change.count = 1;
    change.exchId = exch;
    EXPECT_EQ(h.list->MatchNotify(VDS_EXCH_SYMBOL_CHANGE, reinterpret_cast<LPARAM>(&change)), 1);
    ASSERT_NE(h.list->GetStockKey(0), nullptr);
    EXPECT_EQ(h.list->GetStockKey(0)->GetID(), CString("2330.TW"));
    change.count = 11;
    EXPECT_EQ(h.list->MatchNotify(VDS_EXCH_SYMBOL_CHANGE, reinterpret_cast<LPARAM>(&change)), 0)
        << "a record of more than ten symbols is not read";
}

} // namespace

// A list re-reads its items in place while the library still has it; one the
// library no longer has cannot follow (its holder makes a new list object).
TEST_F(StockLists, AListRefreshesInPlaceUntilItsLibraryListIsGone) {
    // Two list objects over the same library list, each with its own items: an edit through one
    // leaves the other out of date until it refreshes.
    Held editor{Create(LISTTYPE_USER, "L1")};
    Held reader{Create(LISTTYPE_USER, "L1")};
    ASSERT_NE(editor.list, nullptr);
    ASSERT_NE(reader.list, nullptr);
    EXPECT_TRUE(reader.list->Refresh()) << "nothing changed";
    const int before = reader.list->GetCount();
    // Inserted at the front with a symbol L1 did not contain, so the check of item 0 below can
    // only succeed if the reader really took over the new content.
    ASSERT_TRUE(editor.list->InsertSymbol("L1", 0, 0, "2317.TW", TRUE));
    EXPECT_FALSE(reader.list->IsCurrent());
    EXPECT_TRUE(reader.list->Refresh());
    EXPECT_EQ(reader.list->GetCount(), before + 1);
    CString first;
    reader.list->GetSymbolIdString(0, first, FALSE);
    EXPECT_EQ(first, CString("2317.TW"));
    EXPECT_TRUE(reader.list->IsCurrent());

    ASSERT_TRUE(mgr->GetSymbolListMgr()->RemoveSymbolList("L1", LISTTYPE_USER));
    EXPECT_FALSE(reader.list->Refresh()) << "a list that is gone";
}

// The market's special lists: a group of type 3 whose sub-groups each hold
// one pseudo-symbol; its rows name the members (the listed shares of the
// day by the list's rule), which the list takes and follows in place.
TEST_F(StockLists, ASpecialListTakesItsMembersFromItsPseudoSymbol) {
    CQVSymbolListMgr* lists = mgr->GetSymbolListMgr();
    // A null parent counts the top groups of the type; with the handle of such a group the same
    // call counts its sub-groups, of which there are three.
    ASSERT_GE(lists->GetGroupCount(3, nullptr), 1);
    GroupInfo top{};
    ASSERT_TRUE(lists->GetGroupInfo(3, nullptr, 0, &top));
    void* handle = nullptr;
    ASSERT_TRUE(lists->GetGroupHandle(3, top.id, &handle, 0));
    EXPECT_EQ(lists->GetGroupCount(3, handle), 3);

    Held volume{Create(LISTTYPE_SPECIAL, "SPC03")};
    // The cast proves the class, and the actual id checked next proves that the factory did not
    // redirect to a default group.
    auto* special = dynamic_cast<CSpecialList*>(volume.list);
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->GetActualID().GetType(), LISTTYPE_SPECIAL) << "no fall-back to a group";
    ASSERT_NE(special->GetSpecialKey(), nullptr);
    EXPECT_STREQ(special->GetSpecialKey()->GetID(), "SPC03.TW");
    EXPECT_EQ(special->GetSpecialText(), CString("Top 20 by volume"));
    ASSERT_GT(special->GetCount(), 1);
    EXPECT_LE(special->GetCount(), 20);
    // The members are listed shares, the most traded first.
    ASSERT_TRUE(special->FetchQuotes(nullptr, 0, TRUE));
    // Starts at the largest value so the first member passes. After that each total may equal the
    // one before but not exceed it. The test never moves the clock, so the market stands still
    // between choosing the members and reading their volumes.
    int previous = INT32_MAX;
    for (int i = 0; i < special->GetCount(); ++i) {
        CStockKey* key = special->GetStockKey(i);
        ASSERT_NE(key, nullptr) << i;
        EXPECT_EQ(key->GetSymbolType(), 1) << key->GetID();
        const int total = key->GetField(FID_TOTAL_VOLUME);
        EXPECT_LE(total, previous) << key->GetID();
        previous = total;
    }
    EXPECT_TRUE(special->Refresh()) << "the group is unchanged";

    // Gainers and losers: the first gainer rose at least as much as the
    // first loser did.
    Held up{Create(LISTTYPE_SPECIAL, "SPC01")};
    Held down{Create(LISTTYPE_SPECIAL, "SPC02")};
    ASSERT_NE(up.list, nullptr);
    ASSERT_NE(down.list, nullptr);
    ASSERT_GT(up.list->GetCount(), 0);
    ASSERT_GT(down.list->GetCount(), 0);
    ASSERT_TRUE(up.list->FetchQuotes(nullptr, 0, TRUE));
    ASSERT_TRUE(down.list->FetchQuotes(nullptr, 0, TRUE));
    EXPECT_GE(up.list->GetStockKey(0)->GetField(FID_CHANGE_RATIO), down.list->GetStockKey(0)->GetField(FID_CHANGE_RATIO));
    // Without this, the comparison above would also hold if both lists began with the same share.
    // Wrapping the ids in CString compares their text and not their addresses.
    EXPECT_NE(CString(up.list->GetStockKey(0)->GetID()), CString(down.list->GetStockKey(0)->GetID()));
}
