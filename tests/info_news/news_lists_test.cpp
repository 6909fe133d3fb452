// Filter switches, related-code texts and the positions of new headlines in a
// headline list, on a news service whose store is filled by hand.
#include "common/stock/newscage.h"
#include "common/stock/newslists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One table row for a headline. The trailing members have defaults, so a row can end after its
// codes; a mark or a title is given where a test looks at it.
struct Headline {
    const char* provider;
    const char* date;
    const char* time;
    int serial;
    std::vector<const char*> codes;
    int mark = 0;
    const char* title = "頭條";
};

// Builds the record the way the store expects it, zeroed first so that fields not named here are
// empty. The code array comes from new[] and belongs to the record until StoreLoadedHeadline or
// TakeRecord takes it over.
QVNewsHeadline MakeRecord(const Headline& h) {
    QVNewsHeadline r{};
    std::strcpy(r.provider, h.provider);
    std::strcpy(r.date, h.date);
    std::strcpy(r.time, h.time);
    std::strcpy(r.title, h.title);
    r.serial = static_cast<int16_t>(h.serial);
    if (!h.codes.empty()) {
        // Codes lie back to back in slots of 19 bytes, padded with blanks and without a
        // terminator. "2330.TW" as the second code fills bytes 19 to 25, and blanks follow up to
        // byte 37.
        r.codes = new char[19 * h.codes.size()];
        std::memset(r.codes, ' ', 19 * h.codes.size());
        for (size_t i = 0; i < h.codes.size(); ++i) std::memcpy(r.codes + 19 * i, h.codes[i], std::strlen(h.codes[i]));
        r.codeCount = static_cast<int16_t>(h.codes.size());
    }
    return r;
}

// A null code pointer after the call shows that the array changed hands, which is why nothing here
// deletes it.
void Store(CNewsCage& cage, const Headline& h) {
    QVNewsHeadline r = MakeRecord(h);
    ASSERT_TRUE(StoreLoadedHeadline(cage.GetTitleStore(), h.mark, r));
    EXPECT_EQ(r.codes, nullptr) << "the record was taken";
}

// The order of the codes matters: SetProviderCheck addresses a provider by its position in this
// vector.
std::vector<QVNewsProvider> Providers(std::initializer_list<const char*> codes) {
    std::vector<QVNewsProvider> out;
    for (const char* c : codes) {
        QVNewsProvider p{};
        std::strcpy(p.code, c);
        out.push_back(p);
    }
    return out;
}

// As with the providers, SetCategoryCheck goes by position, so in {"1", "2", "5"} position 2 is
// the category "5".
std::vector<QVNewsCategory> Categories(std::initializer_list<const char*> codes) {
    std::vector<QVNewsCategory> out;
    for (const char* c : codes) {
        QVNewsCategory k{};
        std::strcpy(k.code, c);
        out.push_back(k);
    }
    return out;
}

// Symbol and category selections are handed to the lists in the order SortNewsTexts gives them, so
// tests build them through this helper.
CStringArray Sorted(std::initializer_list<const char*> texts) {
    CStringArray out;
    for (const char* t : texts) out.Add(t);
    SortNewsTexts(out);
    return out;
}

// Joins the keys, each made of provider, date and serial, with blanks in list order. One string
// comparison then checks both which headlines are listed and their order.
std::string Keys(const CNewsTitleList& list) {
    std::string out;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (i) out += " ";
        out += list.GetEntry(i)->KeyText.GetString();
    }
    return out;
}

// Five headlines of two providers on two days.
class HeadlineList : public ::testing::Test {
protected:
    // Newest first the headlines are FX at 10:00, MKT and CO 2 at 09:30, CO 1 at 09:00 and MKT of
    // the day before. The last one is the only one without a mark, and MKT at 09:30 is the only
    // one without codes.
    void SetUp() override {
        Store(cage, {"MKT", "20240604", "150000", 1, {"1"}});
        Store(cage, {"CO", "20240605", "090000", 1, {"2", "2330.TW"}, 1});
        Store(cage, {"MKT", "20240605", "093000", 1, {}, 1});
        Store(cage, {"CO", "20240605", "093000", 2, {"2317.TW", "2", "2330.TW"}, 1});
        Store(cage, {"FX", "20240605", "100000", 1, {"5"}, 1});
        list.Attach(&cage);
        // These positions are used by the checks below: 0 is MKT, 1 is CO and 2 is FX.
        filter.SetRecords(Providers({"MKT", "CO", "FX"}), Categories({"1", "2", "5"}));
    }
    CNewsCage cage;
    // Holds a pointer to the cage, so it is declared after it and goes first when the fixture is
    // destroyed.
    CNewsTitleList list;
    CNewsFilterList filter;
};

TEST_F(HeadlineList, NoFilterListsAllNewestFirst) {
    ASSERT_TRUE(list.QueryTitles(nullptr, nullptr, nullptr, "", "", -1));
    EXPECT_EQ(Keys(list), "FX,20240605,1 MKT,20240605,1 CO,20240605,2 CO,20240605,1 MKT,20240604,1");
    // Rows next to each other must differ in shade, or two headlines would run together on screen.
    for (int i = 1; i < list.GetCount(); ++i) EXPECT_NE(list.GetEntry(i)->Shade, list.GetEntry(i - 1)->Shade);
    EXPECT_EQ(list.GetEntry(0)->Record.codes, nullptr) << "copies hold no arrays";
    // The record's codes are "2317.TW", "2" and "2330.TW". Symbols and categories go into separate
    // texts, each in the order of the record.
    EXPECT_STREQ(list.GetEntry(2)->SymbolsText, "2317.TW,2330.TW");
    EXPECT_STREQ(list.GetEntry(2)->CategoriesText, "2");
    // A limit of 0 is a successful query with an empty result, unlike -1, which sets no limit.
    ASSERT_TRUE(list.QueryTitles(nullptr, nullptr, nullptr, "", "", 0));
    EXPECT_EQ(list.GetCount(), 0);
}

// The five switches are followed by what they select from. A switch that is off must make its
// selection irrelevant; one that is on with an empty selection is a case of its own.
struct FilterCase {
    const char* name;
    int providerFilter, categoryFilter, markedOnly, symbolFilter, dateFilter;
    std::vector<int> providerChecks;   // MKT, CO, FX
    std::vector<const char*> categories;
    std::vector<const char*> symbols;
    const char* from;
    const char* to;
    int maxCount;
    const char* keys;
};

// Takes the five stored headlines from HeadlineList and one row of the table from
// WithParamInterface.
class FilterSwitches : public HeadlineList, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterSwitches, ListsWhatPasses) {
    const FilterCase& c = GetParam();
    filter.SetProviderFilter(c.providerFilter);
    filter.SetCategoryFilter(c.categoryFilter);
    filter.SetMarkedOnly(c.markedOnly);
    filter.SetSymbolFilter(c.symbolFilter);
    filter.SetDateFilter(c.dateFilter);
    // A row without provider checks leaves the filter's checks as SetRecords made them.
    for (size_t i = 0; i < c.providerChecks.size(); ++i) filter.SetProviderCheck(static_cast<int>(i), c.providerChecks[i]);
    CStringArray categories, symbols;
    for (const char* k : c.categories) categories.Add(k);
    for (const char* s : c.symbols) symbols.Add(s);
    // The rows may give their selections in any order; they are sorted before the query sees them.
    SortNewsTexts(categories);
    SortNewsTexts(symbols);
    ASSERT_TRUE(list.QueryTitles(&filter, &symbols, &categories, c.from, c.to, c.maxCount));
    EXPECT_EQ(Keys(list), c.keys);
}

// A switch that is on with nothing selected lists nothing, as in ProvidersNoneChecked and
// CategoryEmptyArray. An empty start day instead lifts the date test altogether: with an end of
// 20240604 the two newest headlines of 20240605 still pass, and the limit of 2 cuts the rest.
// Filters combine, so provider MKT leaves two headlines and category "1" then keeps the older, the
// newer having no codes.
INSTANTIATE_TEST_SUITE_P(
    Table, FilterSwitches,
    ::testing::Values(
        FilterCase{"AllOff", 0, 0, 0, 0, 0, {}, {}, {}, "", "", -1,
                   "FX,20240605,1 MKT,20240605,1 CO,20240605,2 CO,20240605,1 MKT,20240604,1"},
        FilterCase{"MaxCountTwo", 0, 0, 0, 0, 0, {}, {}, {}, "", "", 2, "FX,20240605,1 MKT,20240605,1"},
        FilterCase{"ProvidersNoneChecked", 1, 0, 0, 0, 0, {0, 0, 0}, {}, {}, "", "", -1, ""},
        FilterCase{"ProvidersMktFx", 1, 0, 0, 0, 0, {1, 0, 1}, {}, {}, "", "", -1,
                   "FX,20240605,1 MKT,20240605,1 MKT,20240604,1"},
        FilterCase{"CategoryEmptyArray", 0, 1, 0, 0, 0, {}, {}, {}, "", "", -1, ""},
        FilterCase{"CategoryTwoSkipsCodelessHeadline", 0, 1, 0, 0, 0, {}, {"2"}, {}, "", "", -1,
                   "CO,20240605,2 CO,20240605,1"},
        FilterCase{"MarkedOnly", 0, 0, 1, 0, 0, {}, {}, {}, "", "", -1,
                   "FX,20240605,1 MKT,20240605,1 CO,20240605,2 CO,20240605,1"},
        FilterCase{"Symbol2330", 0, 0, 0, 1, 0, {}, {}, {"2330.TW"}, "", "", -1, "CO,20240605,2 CO,20240605,1"},
        FilterCase{"DateOneDayInclusive", 0, 0, 0, 0, 1, {}, {}, {}, "20240604", "20240604", -1, "MKT,20240604,1"},
        FilterCase{"DateEmptyFromPassesAll", 0, 0, 0, 0, 1, {}, {}, {}, "", "20240604", 2,
                   "FX,20240605,1 MKT,20240605,1"},
        FilterCase{"ProviderThenCategory", 1, 1, 0, 0, 0, {1, 0, 0}, {"1"}, {}, "", "", -1, "MKT,20240604,1"}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// The codes are read in order and reading ends at a symbol of the filter. "2" is added, "2330.TW"
// matches and ends the pass without being added, and "2317.TW" is not reached, so the symbols text
// stays empty.
TEST(NewsCodeTexts, SymbolFilterStopsAtTheViewedSymbol) {
    CNewsTitleItem item;
    Headline h{"CO", "20240605", "090000", 1, {"2", "2330.TW", "2317.TW"}};
    QVNewsHeadline r = MakeRecord(h);
    item.TakeRecord(r);
    CNewsFilterList filter;
    filter.SetSymbolFilter(TRUE);
    CStringArray symbols = Sorted({"2330.TW"});
    item.BuildCodeTexts(&filter, &symbols);
    EXPECT_STREQ(item.CategoriesText, "2");
    EXPECT_STREQ(item.SymbolsText, "");
}

// A code already contained in the text is skipped, even as part of a longer one: "2330" is found
// inside "23301" and adds nothing. The second "2330.TW" is dropped for the same reason.
TEST(NewsCodeTexts, TextsGrowWithoutRepeatsOrSubstrings) {
    CNewsTitleItem item;
    Headline h{"CO", "20240605", "090000", 1, {"23301", "2330", "2330.TW", "  ", "2330.TW"}};
    QVNewsHeadline r = MakeRecord(h);
    std::memcpy(r.codes + 19 * 3, " 9", 2);   // an entry opening with a blank is empty
    item.TakeRecord(r);
    item.BuildCodeTexts(nullptr, nullptr);
    // Building again on the same item must leave both texts as they are, since they are added to
    // and not started afresh.
    item.BuildCodeTexts(nullptr, nullptr);
    EXPECT_STREQ(item.CategoriesText, "23301");
    EXPECT_STREQ(item.SymbolsText, "2330.TW");
}

TEST(NewsCodeTexts, LaterPassAppendsAfterASeparator) {
    // A window filtering by 2317.TW stops there; a window without a filter
    // then adds the codes behind it to the same stored headline.
    CNewsTitleItem item;
    // The first pass adds "2" and "2330.TW" and ends at "2317.TW". The second finds those two
    // already there and appends "2317.TW", "5" and "1101.TW", each after a comma in its own text.
    Headline h{"CO", "20240605", "090000", 1, {"2", "2330.TW", "2317.TW", "5", "1101.TW"}};
    QVNewsHeadline r = MakeRecord(h);
    item.TakeRecord(r);
    CNewsFilterList filter;
    filter.SetSymbolFilter(TRUE);
    CStringArray symbols = Sorted({"2317.TW"});
    item.BuildCodeTexts(&filter, &symbols);
    EXPECT_STREQ(item.CategoriesText, "2");
    EXPECT_STREQ(item.SymbolsText, "2330.TW");
    item.BuildCodeTexts(nullptr, nullptr);
    EXPECT_STREQ(item.CategoriesText, "2,5");
    EXPECT_STREQ(item.SymbolsText, "2330.TW,2317.TW,1101.TW");
}

// Provider, date, time and serial are the same in both records, so the second replaces the content
// of the stored item instead of adding one.
TEST(NewsStore, RepeatedHeadlineKeepsItsFirstShadeAndTakesTheNewContent) {
    NewsTitleStore store;
    QVNewsHeadline a = MakeRecord({"MKT", "20240605", "090000", 1, {"1"}, 0, "舊標題"});
    // Earlier than the first headline, so begin() stays on the one that is repeated below.
    QVNewsHeadline b = MakeRecord({"MKT", "20240605", "080000", 2, {"1"}});
    ASSERT_TRUE(StoreLoadedHeadline(store, 0, a));
    ASSERT_TRUE(StoreLoadedHeadline(store, 0, b));
    ASSERT_EQ(store.size(), 2u);
    // Read before the repeat arrives. A headline that changed shade when it was sent again could
    // end up with the shade of its neighbour.
    const uint8_t shade = store.begin()->second->Shade;
    QVNewsHeadline again = MakeRecord({"MKT", "20240605", "090000", 1, {"1", "2330.TW"}, 1, "新標題"});
    ASSERT_TRUE(StoreLoadedHeadline(store, 1, again));
    ASSERT_EQ(store.size(), 2u);
    const CNewsTitleItem& item = *store.begin()->second;
    EXPECT_EQ(item.Shade, shade);
    EXPECT_STREQ(item.TitleText(), "新標題");
    EXPECT_EQ(item.Record.codeCount, 2);
    EXPECT_EQ(item.Mark, 1);
}

// At equal times the greater provider code comes first and, within a provider, the greater serial.
// The headlines go in as CO 1, MKT 1, CO 7, so the order of arrival cannot give the expected
// result.
TEST(NewsStore, EqualTimesOrderByProviderThenSerialDescending) {
    NewsTitleStore store;
    for (const Headline& h : {Headline{"CO", "20240605", "090000", 1, {}}, Headline{"MKT", "20240605", "090000", 1, {}},
                              Headline{"CO", "20240605", "090000", 7, {}}}) {
        QVNewsHeadline r = MakeRecord(h);
        StoreLoadedHeadline(store, 0, r);
    }
    std::vector<std::string> keys;
    for (const auto& [key, item] : store) keys.emplace_back(item->KeyText.GetString());
    EXPECT_EQ(keys, (std::vector<std::string>{"MKT,20240605,1", "CO,20240605,7", "CO,20240605,1"}));
}

// The headlines that stay each share part of the removed key: one its provider and date, the other
// its date and serial. A match on less than the whole key would take them too.
TEST(NewsStore, RemovingAKeyTakesOnlyTheHeadlinesOfThatKey) {
    CNewsCage cage;
    Store(cage, {"CO", "20240605", "090000", 1, {}});
    Store(cage, {"CO", "20240605", "091000", 2, {}});
    Store(cage, {"MKT", "20240605", "090000", 1, {}});
    cage.RemoveHeadlines("CO,20240605,1");
    std::vector<std::string> keys;
    for (const auto& [key, item] : cage.GetTitleStore()) keys.emplace_back(item->KeyText.GetString());
    EXPECT_EQ(keys, (std::vector<std::string>{"CO,20240605,2", "MKT,20240605,1"}));
    // A key that matches nothing and a null key both leave the store as it was.
    cage.RemoveHeadlines("nothing");
    cage.RemoveHeadlines(nullptr);
    EXPECT_EQ(cage.GetTitleCount(), 2);
}

// ---- new headlines entering a list ------------------------------------------------------------------

struct InsertCase {
    // An empty time in the added headline means that it is not stored before the notice is sent.
    // That is how a row describes a notice for a headline already listed or one the store does not
    // have.
    const char* name;
    Headline added;
    int maxCount;
    int inserted;
    const char* keys;
};

class NewHeadline : public HeadlineList, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(NewHeadline, EntersAtItsPlace) {
    const InsertCase& c = GetParam();
    // The limit of 4 leaves MKT of 20240604 in the store but out of the list, so the list starts
    // as FX 1, MKT 1, CO 2, CO 1.
    ASSERT_TRUE(list.QueryTitles(nullptr, nullptr, nullptr, "", "", 4));
    if (std::strcmp(c.added.time, "") != 0) Store(cage, c.added);
    // The notice carries only provider, day and serial; the headline itself has to be found in the
    // store.
    QVNewsNotify n{};
    std::strcpy(n.provider, c.added.provider);
    std::strcpy(n.date, c.added.date);
    n.firstSerial = c.added.serial;
    EXPECT_EQ(list.QueryTitlesEx(&n, nullptr, nullptr, nullptr, "", "", c.maxCount), c.inserted);
    EXPECT_EQ(Keys(list), c.keys);
    for (int i = 1; i < list.GetCount(); ++i)
        if (c.inserted && list.GetEntry(i)->KeyText == list.GetEntry(i - 1)->KeyText) ADD_FAILURE();
    // Looks for the row the notice names. Where nothing was inserted the 0 is a filler that the
    // check below does not use.
    const int at = c.inserted ? [&] {
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.MatchTitle(i, &n)) return i;
        return -1;
    }() : 0;
    // A headline at the end of the list has no row below it to compare with.
    if (c.inserted && at >= 0 && at + 1 < list.GetCount()) {
        EXPECT_NE(list.GetEntry(at)->Shade, list.GetEntry(at + 1)->Shade) << "opposite of the one below";
    }
}

// With a limit of 4 the new top row pushes out CO 1. At 09:30 XQ goes above MKT because its code
// is greater, and MKT with serial 0 goes below MKT with serial 1. A headline older than the whole
// list is added at its end when there is no limit.
INSTANTIATE_TEST_SUITE_P(
    Table, NewHeadline,
    ::testing::Values(
        InsertCase{"NewestOnTop", {"MKT", "20240605", "101500", 2, {"1"}}, -1, 1,
                   "MKT,20240605,2 FX,20240605,1 MKT,20240605,1 CO,20240605,2 CO,20240605,1"},
        InsertCase{"TopWithMaxCountDropsTheOldest", {"MKT", "20240605", "101500", 2, {"1"}}, 4, 1,
                   "MKT,20240605,2 FX,20240605,1 MKT,20240605,1 CO,20240605,2"},
        InsertCase{"SameTimeGreaterProviderGoesFirst", {"XQ", "20240605", "093000", 1, {}}, -1, 1,
                   "FX,20240605,1 XQ,20240605,1 MKT,20240605,1 CO,20240605,2 CO,20240605,1"},
        InsertCase{"SameProviderAndTimeLowerSerialGoesAfter", {"MKT", "20240605", "093000", 0, {}}, -1, 1,
                   "FX,20240605,1 MKT,20240605,1 MKT,20240605,0 CO,20240605,2 CO,20240605,1"},
        InsertCase{"ListedAlready", {"CO", "20240605", "", 2, {}}, -1, 0,
                   "FX,20240605,1 MKT,20240605,1 CO,20240605,2 CO,20240605,1"},
        InsertCase{"NotStored", {"CO", "20240605", "", 9, {}}, -1, 0,
                   "FX,20240605,1 MKT,20240605,1 CO,20240605,2 CO,20240605,1"},
        InsertCase{"OlderThanTheListAppends", {"MKT", "20240604", "080000", 5, {}}, -1, 1,
                   "FX,20240605,1 MKT,20240605,1 CO,20240605,2 CO,20240605,1 MKT,20240604,5"}),
    [](const ::testing::TestParamInfo<InsertCase>& info) { return std::string(info.param.name); });

// At 10:15 the new headline would be the top row, so only the provider filter can keep it out. The
// call returns 0 and the two CO rows stay as they were.
TEST_F(HeadlineList, FilteredNewHeadlineStaysOut) {
    filter.SetProviderFilter(TRUE);
    filter.SetProviderCheck(1, TRUE);   // CO only
    ASSERT_TRUE(list.QueryTitles(&filter, nullptr, nullptr, "", "", -1));
    Store(cage, {"MKT", "20240605", "101500", 2, {"1"}});
    QVNewsNotify n{};
    std::strcpy(n.provider, "MKT");
    std::strcpy(n.date, "20240605");
    n.firstSerial = 2;
    EXPECT_EQ(list.QueryTitlesEx(&n, &filter, nullptr, nullptr, "", "", -1), 0);
    EXPECT_EQ(Keys(list), "CO,20240605,2 CO,20240605,1");
}

TEST_F(HeadlineList, FindsStoredHeadlinesOfEveryProviderOfADay) {
    // The store runs by time within a day: a later headline of a provider
    // with a smaller code does not hide an earlier one of a greater code.
    EXPECT_NE(cage.FindStoredTitle("CO", "20240605", 1), nullptr);
    EXPECT_NE(cage.FindStoredTitle("MKT", "20240605", 1), nullptr);
    EXPECT_NE(cage.FindStoredTitle("MKT", "20240604", 1), nullptr);
    // A day without headlines and, on the next line, a serial its provider does not have both give
    // null.
    EXPECT_EQ(cage.FindStoredTitle("MKT", "20240603", 1), nullptr);
    EXPECT_EQ(cage.FindStoredTitle("FX", "20240605", 2), nullptr);
}

TEST_F(HeadlineList, CheckedCategoriesAreSortedCodes) {
    // Checked in the order 2, 0 so that the sorted result, "1" before "5", cannot come from the
    // order of the calls.
    filter.SetCategoryCheck(2, TRUE);
    filter.SetCategoryCheck(0, TRUE);
    CStringArray out;
    ASSERT_TRUE(list.GetCheckedCategories(&filter, out));
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_STREQ(out[0], "1");
    EXPECT_STREQ(out[1], "5");
    EXPECT_FALSE(list.GetCheckedCategories(nullptr, out));
}

TEST_F(HeadlineList, FindTitleAndOutOfRange) {
    ASSERT_TRUE(list.QueryTitles(nullptr, nullptr, nullptr, "", "", -1));
    QVNewsHeadline r{};
    ASSERT_TRUE(list.GetTitle(2, &r));
    EXPECT_EQ(list.FindTitle(&r), 2);
    // The title takes part in the comparison: with provider, date, time and serial unchanged, a
    // different title is no longer found.
    std::strcpy(r.title, "別的");
    EXPECT_EQ(list.FindTitle(&r), -1);
    // Five headlines are listed, so 5 is the first index past the end.
    EXPECT_FALSE(list.GetTitle(5, &r));
    EXPECT_FALSE(list.GetTitle(0, nullptr));
    EXPECT_EQ(filter.GetProviderCheck(9), 0);
    // Without a cage there is no store to query, and the call fails instead of giving an empty
    // list.
    CNewsTitleList unattached;
    EXPECT_FALSE(unattached.QueryTitles(nullptr, nullptr, nullptr, "", "", -1));
}

} // namespace
