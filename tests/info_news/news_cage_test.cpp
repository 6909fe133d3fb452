// The news service on the simulated market: synchronisation, new headlines,
// re-set-up of a provider, bodies, and the headlines it refuses.
#include "news_fixture.h"

#include "qvstock/stockkey.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace newstest;

namespace {

// The yardstick for store counts: a provider's code and its headline total over its days, as the
// quote service itself reports them.
struct ProviderDays {
    std::string code;
    int headlines = 0;
};

// What the quote service offers, read without the news service.
std::vector<ProviderDays> Offered() {
    std::vector<ProviderDays> out;
    void* recs = nullptr;
    int n = 0;
    // A refused query ends in an empty list, which the first test's size assertion turns into a
    // failure.
    if (!VDGetNewsProviderInfos(&recs, &n)) return out;
    const auto* providers = static_cast<const QVNewsProvider*>(recs);
    for (int i = 0; i < n; ++i) {
        // The total starts at 0 and the entry is added even if the days cannot be read, so a
        // provider without readable days is still listed.
        ProviderDays p{providers[i].code, 0};
        void* days = nullptr;
        int dayCount = 0;
        if (VDGetNewsSymbolInfos(&providers[i], &days, &dayCount))
            for (int d = 0; d < dayCount; ++d) p.headlines += static_cast<const QVNewsDay*>(days)[d].lastSerial;
        // The pointer starts as null for each provider, so this never frees the buffer of the one
        // before.
        VDFree(days);
        out.push_back(p);
    }
    // Freed only after the loop, because each day query is handed a record inside this buffer.
    VDFree(recs);
    return out;
}

// Date and time joined as fixed-width digits, such as 20240605093000, so that comparing the texts
// compares the moments.
std::string Moment(const CNewsTitleItem& item) { return std::string(item.DateText()) + std::string(item.TimeText()); }

// Looks for a byte outside ASCII, which is enough to tell the simulated Chinese titles from empty
// or plain Latin ones. The cast matters: where char is signed, such a byte is negative and would
// never reach 0x80.
bool HasChinese(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return true;
    return false;
}

using NewsCage = NewsFixture;

TEST_F(NewsCage, ConnectingLoadsEveryProviderNewestFirst) {
    // The expected figures come straight from the quote service, so a mistake in the news service
    // cannot appear on both sides of the comparison.
    const std::vector<ProviderDays> offered = Offered();
    ASSERT_GE(offered.size(), 3u);
    int total = 0;
    for (const ProviderDays& p : offered) {
        EXPECT_GT(p.headlines, 0) << p.code;
        total += p.headlines;
        EXPECT_NE(cage()->FindProvider(p.code.c_str()), nullptr) << p.code;
    }
    // The last serial of a day stands for its number of headlines, so days ending at 4 and 6 must
    // give 10 stored titles. The equality breaks if a headline is lost or if two share one key.
    EXPECT_EQ(cage()->GetTitleCount(), total);

    const CNewsTitleItem* prev = nullptr;
    std::set<std::string> keys;
    for (const auto& [key, item] : cage()->GetTitleStore()) {
        EXPECT_TRUE(HasChinese(item->TitleText())) << item->KeyText;
        // The second member is false when the key was already in the set, so a repeated key text
        // fails here.
        EXPECT_TRUE(keys.insert(std::string(item->KeyText)).second) << item->KeyText;
        if (prev) {
            const std::string a = Moment(*prev), b = Moment(*item);
            ASSERT_GE(a, b) << "newest first";
            if (a == b) {
                const int c = std::strcmp(prev->ProviderCode(), item->ProviderCode());
                // Equality is allowed because one provider may publish several headlines in the
                // same second; the serial then decides, and it must differ.
                ASSERT_GE(c, 0) << "ties by provider, descending";
                if (c == 0) {
                    EXPECT_GT(prev->Record.serial, item->Record.serial) << "then by serial";
                }
            }
        }
        // A raw pointer is enough, since nothing changes the store while the loop walks through
        // it.
        prev = item.get();
    }
    CString latest, earliest;
    ASSERT_TRUE(cage()->GetLatestDay(latest));
    EXPECT_STREQ(latest, "20240605");
    ASSERT_TRUE(cage()->GetEarliestDay(earliest));
    // Dates are year, month and day in eight digits, so text order is date order. The strict
    // comparison also requires more than one day of news.
    EXPECT_LT(std::strcmp(earliest, latest), 0);
}

TEST_F(NewsCage, NewHeadlineIsStoredThenRelayed) {
    const int before = cage()->GetTitleCount();
    // Advances in steps until one of them relays a headline. The limit of 240 steps makes a silent
    // simulation fail at the next assertion instead of looping forever.
    for (int step = 0; step < 240 && CountRelayed(VDS_NEWS_HEADLINE) == 0; ++step) Run(30);
    ASSERT_GT(CountRelayed(VDS_NEWS_HEADLINE), 0u) << "the sim publishes through the morning";
    // One step may relay several headlines, so the growth is compared with the number relayed, not
    // with 1.
    EXPECT_EQ(cage()->GetTitleCount(), before + static_cast<int>(CountRelayed(VDS_NEWS_HEADLINE)));
    for (const Relayed& r : RelayedLog()) {
        if (r.kind != VDS_NEWS_HEADLINE) continue;
        // For a single headline the first serial is its own serial, so provider, date and serial
        // together find exactly that title.
        auto item = cage()->FindStoredTitle(r.notify.provider, r.notify.date, r.notify.firstSerial);
        ASSERT_NE(item, nullptr) << r.notify.provider << " " << r.notify.firstSerial;
        EXPECT_EQ(item->Mark, 1) << "the running day's stream";
    }
}

TEST_F(NewsCage, UnknownProviderHeadlineSyncsEverything) {
    cage()->ReleaseProviders("CO");
    ASSERT_EQ(cage()->FindProvider("CO"), nullptr);
    // Counted after the release, when CO's titles are already gone, so the growth measured below
    // is CO's whole backlog.
    const int before = cage()->GetTitleCount();
    const int coHeadlines = [] {
        for (const ProviderDays& p : Offered())
            if (p.code == "CO") return p.headlines;
        return 0;
    }();
    // Serial 1 lies within the backlog that the sync loads, so the expected total has no extra
    // title for the announced headline.
    QVNewsNotify n = Notify("CO", "20240605", 1);
    // Sent through the relay rather than straight to the news service, so that the sync and the
    // passing on are both checked. The parameter carries the record's address, so the record must
    // live through the call.
    EXPECT_EQ(RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_NEWS_HEADLINE, reinterpret_cast<LPARAM>(&n)), 1);
    EXPECT_EQ(CountRelayed(VDS_NEWS_HEADLINE), 1u) << "still relayed";
    EXPECT_NE(cage()->FindProvider("CO"), nullptr);
    EXPECT_EQ(cage()->GetTitleCount(), before + coHeadlines);
}

TEST_F(NewsCage, UnknownProviderHeadlinesAreFetchedAfterTheSync) {
    // The announced serials lie past what the service's day streams count:
    // the provider set up by the sync is still asked for them, which raises
    // the day's highest serial to the last one announced.
    for (int kind : {VDS_NEWS_HEADLINE, VDS_NEWS_HEADLINES}) {
        // Released again in each round, because the first kind's sync has set CO up and the second
        // kind needs an unknown provider too.
        cage()->ReleaseProviders("CO");
        ASSERT_EQ(cage()->FindProvider("CO"), nullptr);
        void* recs = nullptr;
        int n = 0;
        ASSERT_TRUE(VDGetNewsProviderInfos(&recs, &n));
        const auto* providers = static_cast<const QVNewsProvider*>(recs);
        int dayLast = 0;
        std::string date;
        for (int i = 0; i < n; ++i) {
            if (std::string(providers[i].code) != "CO") continue;
            void* days = nullptr;
            int dayCount = 0;
            if (VDGetNewsSymbolInfos(&providers[i], &days, &dayCount) && dayCount > 0) {
                const auto* d = static_cast<const QVNewsDay*>(days);
                // Date and serial are taken from the same record, the last of the array, so the
                // announcement below refers to a day the service has.
                date = d[dayCount - 1].date;
                dayLast = d[dayCount - 1].lastSerial;
            }
            VDFree(days);
        }
        VDFree(recs);
        // The date stays empty if CO is not offered or has no days; the rest of the round would
        // then check nothing useful.
        ASSERT_FALSE(date.empty());
        const int count = kind == VDS_NEWS_HEADLINE ? 1 : 4;
        // Starts three past the last known serial, which leaves a gap. With a last serial of 10, a
        // single headline announces 13, and a group of four announces 13 to 16.
        QVNewsNotify note = Notify("CO", date.c_str(), dayLast + 3, count);
        EXPECT_EQ(cage()->OnNewsNotify(kind, &note), 1) << "kind " << kind;
        CqvNewsProviderInfo* co = cage()->FindProvider("CO");
        ASSERT_NE(co, nullptr);
        const int day = co->FindDay(date.c_str());
        ASSERT_GE(day, 0);
        // First serial plus count less one is the last serial announced: 13 + 4 - 1 = 16 in the
        // same example.
        EXPECT_EQ(co->GetDay(day)->lastSerial, dayLast + 3 + count - 1) << "kind " << kind;
    }
}

TEST_F(NewsCage, SyncOfOneProviderReloadsOnlyThatProvider) {
    const int all = cage()->GetTitleCount();
    // Removes titles but keeps the provider's slot. That difference from a release matters here:
    // the slots still match the service's list, so a sync of one code can stay limited to that
    // code.
    cage()->RemoveProviderTitles("MKT");
    cage()->RemoveProviderTitles("CO");
    const int without = cage()->GetTitleCount();
    ASSERT_LT(without, all);
    cage()->Sync("CO");
    const int withCo = cage()->GetTitleCount();
    EXPECT_GT(withCo, without);
    EXPECT_LT(withCo, all) << "MKT stays as it was";
    // An empty code asks for every provider, which brings MKT back as well.
    cage()->Sync("");
    EXPECT_EQ(cage()->GetTitleCount(), all);
}

TEST_F(NewsCage, SyncOfOneProviderReloadsEverythingWhenTheSlotsDiffer) {
    const int all = cage()->GetTitleCount();
    cage()->ReleaseProviders("CO");   // an empty slot: the list no longer matches
    cage()->RemoveProviderTitles("MKT");
    ASSERT_LT(cage()->GetTitleCount(), all);
    // FX is neither released nor emptied. If CO and MKT return after a sync of FX alone, only a
    // full reload can have brought them.
    cage()->Sync("FX");
    EXPECT_NE(cage()->FindProvider("CO"), nullptr);
    EXPECT_EQ(cage()->GetTitleCount(), all) << "every provider set up again";
}

// The date range of the provider whose news reaches furthest; of two reaching
// the same day, the one whose oldest day is newer.
TEST_F(NewsCage, DateRangeIsThatOfTheProviderWithTheLatestNews) {
    int bestLatest = 0, bestEarliest = 0, oldestOfAll = 0;
    for (int i = 0; i < cage()->GetProviderCount(); ++i) {
        CqvNewsProviderInfo* info = nullptr;
        ASSERT_TRUE(cage()->GetProviderInfo(i, &info));
        ASSERT_GT(info->GetDayCount(), 0);
        int hi = 0, lo = 0;
        for (int d = 0; d < info->GetDayCount(); ++d) {
            // Dates become plain numbers such as 20240605, whose numeric order is the order of the
            // days.
            const int date = std::atoi(NewsFieldText(info->GetDay(d)->date, sizeof info->GetDay(d)->date));
            if (d == 0 || date > hi) hi = date;
            if (d == 0 || date < lo) lo = date;
        }
        // Say one provider covers 20240520 to 20240605 and another 20240528 to 20240605: the
        // second wins, as its oldest day is newer. A third covering 20240101 to 20240604 loses,
        // however far back it goes.
        if (hi > bestLatest || (hi == bestLatest && lo > bestEarliest)) {
            bestLatest = hi;
            bestEarliest = lo;
        }
        if (oldestOfAll == 0 || lo < oldestOfAll) oldestOfAll = lo;
    }
    CString latest, earliest;
    ASSERT_TRUE(cage()->GetLatestDay(latest));
    ASSERT_TRUE(cage()->GetEarliestDay(earliest));
    EXPECT_EQ(std::atoi(latest), bestLatest);
    EXPECT_EQ(std::atoi(earliest), bestEarliest);
    EXPECT_EQ(earliest.GetLength(), 8);
    // Keeps the test telling: if the chosen provider also had the oldest news of all, a plain
    // minimum over all providers would pass unnoticed.
    EXPECT_GT(bestEarliest, oldestOfAll) << "another provider's news goes back further";

    // Without providers there is no range, and both texts come back empty.
    cage()->ReleaseProviders("");
    // Both texts still hold the dates read above, so finding them empty afterwards proves that the
    // failed calls clear them.
    EXPECT_FALSE(cage()->GetLatestDay(latest));
    EXPECT_FALSE(cage()->GetEarliestDay(earliest));
    EXPECT_TRUE(latest.IsEmpty());
    EXPECT_TRUE(earliest.IsEmpty());
}

TEST_F(NewsCage, HeadlineOfADayWithoutStreamChangesNothingAndIsRelayed) {
    const int before = cage()->GetTitleCount();
    // The provider is known but has no such day, so there is no stream to load from. The
    // notification is still accepted and passed on.
    QVNewsNotify n = Notify("MKT", "19990101", 1);
    EXPECT_EQ(RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_NEWS_HEADLINE, reinterpret_cast<LPARAM>(&n)), 1);
    EXPECT_EQ(CountRelayed(VDS_NEWS_HEADLINE), 1u);
    EXPECT_EQ(cage()->GetTitleCount(), before);
    EXPECT_EQ(RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_NEWS_HEADLINE, 0), 0) << "no record: dropped";
}

TEST_F(NewsCage, ReloadedHeadlinesStayOneItemEach) {
    CqvNewsProviderInfo* mkt = cage()->FindProvider("MKT");
    ASSERT_NE(mkt, nullptr);
    const int today = mkt->FindDay("20240605");
    ASSERT_GE(today, 0);
    const int before = cage()->GetTitleCount();
    // Asks again for every serial of the day. These headlines are already stored, so each must
    // land on its existing item instead of adding a second one.
    ASSERT_TRUE(mkt->LoadHeadlines(today, 1, mkt->GetDay(today)->lastSerial));
    EXPECT_EQ(cage()->GetTitleCount(), before);
}

TEST_F(NewsCage, DaysChangedSetsTheProviderUpAgainWithOneSubscription) {
    CqvNewsProviderInfo* mkt = cage()->FindProvider("MKT");
    ASSERT_NE(mkt, nullptr);
    ASSERT_TRUE(mkt->IsSubscribed());
    const int before = cage()->GetTitleCount();
    QVNewsNotify n = Notify("MKT", "20240605", 0);
    EXPECT_EQ(RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_NEWS_DAYS, reinterpret_cast<LPARAM>(&n)), 1);
    EXPECT_EQ(CountRelayed(VDS_NEWS_DAYS), 1u);
    // Comparing the pointers shows that the object was reused, so a pointer taken before the
    // notification still refers to the provider.
    EXPECT_EQ(cage()->FindProvider("MKT"), mkt) << "the same subscription, set up again";
    EXPECT_EQ(cage()->GetTitleCount(), before);
    // A release of the set-up leaves the provider unsubscribed: no second
    // subscription was stacked by the re-set-up.
    mkt->Release(FALSE);
    EXPECT_FALSE(mkt->IsSubscribed());
    // This call would itself take a subscription away if one were left, so its failure proves
    // there is none. It has to come last for that reason.
    EXPECT_FALSE(VDRemoveNews(&mkt->GetRecord())) << "the service holds no subscription of it";
}

TEST_F(NewsCage, CountedSubscriptionsOutliveTheSetUp) {
    CqvNewsProviderInfo* fx = cage()->FindProvider("FX");
    ASSERT_NE(fx, nullptr);
    fx->AddNews();
    fx->AddNews();
    // The provider was subscribed by the set-up before the two calls, yet the count is 2: the
    // set-up's own hold is not part of it.
    EXPECT_EQ(fx->GetRefCount(), 2);
    // Gives up the set-up's hold only. The two counted ones keep the subscription until the count
    // goes from 2 through 1 to 0.
    fx->Release(FALSE);
    EXPECT_TRUE(fx->IsSubscribed()) << "windows still hold it";
    fx->RemoveNews();
    EXPECT_TRUE(fx->IsSubscribed());
    fx->RemoveNews();
    EXPECT_FALSE(fx->IsSubscribed());
    // One removal too many must not drive the count to -1, or the next AddNews would bring it only
    // to 0.
    fx->RemoveNews();
    EXPECT_EQ(fx->GetRefCount(), 0) << "a count of 0 stays 0";
}

TEST_F(NewsCage, NotificationsWithoutDataOrOfOtherKindsAreNotTaken) {
    const int before = cage()->GetTitleCount();
    // These kinds need a record to name the provider, so without one they are refused. The
    // category kind is not named here, as another test shows it accepted with no record.
    for (int kind : {VDS_NEWS_DAYS, VDS_NEWS_HEADLINE, VDS_NEWS_HEADLINES})
        EXPECT_EQ(cage()->OnNewsNotify(kind, nullptr), 0) << "kind " << kind;
    for (int kind : {0, 5, 13, 21, 24, 39})
        EXPECT_EQ(cage()->OnNewsNotify(kind, nullptr), 0) << "kind " << kind;
    EXPECT_EQ(cage()->GetTitleCount(), before);
}

TEST_F(NewsCage, HighestSerialRisesEvenWhenFewerHeadlinesCameBack) {
    CqvNewsProviderInfo* mkt = cage()->FindProvider("MKT");
    ASSERT_NE(mkt, nullptr);
    // At least two days are needed for index 0 to be a day other than the running one.
    ASSERT_GT(mkt->GetDayCount(), 1);
    const int day = 0;   // a past day: nothing more is published into it
    const int last = mkt->GetDay(day)->lastSerial;
    ASSERT_GT(last, 0);
    const int before = cage()->GetTitleCount();
    // With a last serial of 10 this asks for 11 to 15. None exist, yet the call succeeds and the
    // day's highest serial becomes 15.
    EXPECT_TRUE(mkt->LoadHeadlines(day, last + 1, 5));
    EXPECT_EQ(cage()->GetTitleCount(), before) << "the service had none of them";
    EXPECT_EQ(mkt->GetDay(day)->lastSerial, last + 5);
    // This range ends at 2, below the raised serial, so it must leave that serial alone.
    EXPECT_TRUE(mkt->LoadHeadlines(day, 1, 2));
    EXPECT_EQ(mkt->GetDay(day)->lastSerial, last + 5) << "never lowered";

    // An empty range and indexes just outside either end are refused. The lookups after them
    // report the same cases by their own values: null, 0 and -1.
    EXPECT_FALSE(mkt->LoadHeadlines(day, 1, 0));
    EXPECT_FALSE(mkt->LoadHeadlines(-1, 1, 1));
    EXPECT_FALSE(mkt->LoadHeadlines(mkt->GetDayCount(), 1, 1));
    EXPECT_EQ(mkt->GetDay(mkt->GetDayCount()), nullptr);
    EXPECT_EQ(mkt->GetDayHandle(-1), 0);
    EXPECT_EQ(mkt->FindDay("19990101"), -1);
}

TEST_F(NewsCage, AnEmptySlotIsLeftOutOfTheFilterList) {
    // The number of slots, filled or not. A loop up to it must therefore check the result for each
    // index, as the one below does.
    const int count = cage()->GetProviderCount();
    ASSERT_GT(count, 2);
    cage()->ReleaseProviders("CO");
    EXPECT_EQ(cage()->GetProviderCount(), count) << "the slot stays, empty";
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i) {
        QVNewsProvider record{};
        if (cage()->GetProvider(i, &record)) codes.emplace_back(record.code);
        else EXPECT_FALSE(cage()->GetProviderInfo(i, nullptr));
    }
    EXPECT_EQ(codes.size(), static_cast<size_t>(count - 1));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "CO"), 0);
    QVNewsProvider record{};
    EXPECT_FALSE(cage()->GetProvider(count, &record));
    EXPECT_FALSE(cage()->GetProvider(-1, &record));
    QVNewsCategory category{};
    EXPECT_FALSE(cage()->GetCategory(cage()->GetCategoryCount(), &category));
    // An empty code must not match the slot that was just emptied.
    EXPECT_EQ(cage()->FindProvider(""), nullptr);

    CNewsFilterList* filter = mgr->NewNewsFilterList();
    ASSERT_NE(filter, nullptr);
    std::vector<std::string> listed;
    for (int i = 0; i < filter->GetProviderCount(); ++i) {
        QVNewsProvider p{};
        ASSERT_TRUE(filter->GetProvider(i, &p));
        listed.emplace_back(p.code);
    }
    // Compares whole lists, so a wrong order fails as well as a missing or extra provider.
    EXPECT_EQ(listed, codes) << "the providers in slot order, the empty slot left out";
    filter->Release();
    // Counted subscriptions of an unknown code change nothing.
    cage()->AddNews("CO");
    cage()->RemoveNews("CO");
    // Counting a subscription does not set a provider up; only a sync fills the slot again.
    EXPECT_EQ(cage()->FindProvider("CO"), nullptr);
}

TEST_F(NewsCage, DetailGivesTheStory) {
    CNewsTitleList* list = mgr->NewNewsTitleList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->QueryTitles(nullptr, nullptr, nullptr, "", "", 5));
    ASSERT_EQ(list->GetCount(), 5);
    CString text, extra;
    ASSERT_TRUE(list->GetDetail(0, &text, &extra));
    EXPECT_NE(text.Find(list->GetEntry(0)->TitleText()), -1) << "the story opens with its headline";
    // The list holds five entries, so index 5 is the first one past its end.
    EXPECT_FALSE(list->GetDetail(5, &text, &extra));
    list->Release();
}

TEST_F(NewsCage, CategoriesChangedReloadsThem) {
    const int before = cage()->GetCategoryCount();
    EXPECT_GT(before, 0);
    // Emptied first, so that the count checked below can only come from a reload.
    cage()->FreeCategories();
    EXPECT_EQ(RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_NEWS_CATEGORY, 0), 1);
    EXPECT_EQ(cage()->GetCategoryCount(), before);
}

TEST_F(NewsCage, FilterListHoldsProvidersAndCategories) {
    CNewsFilterList* filter = mgr->NewNewsFilterList();
    ASSERT_NE(filter, nullptr);
    // Equal only because no slot has been released in this test; an empty slot would make the
    // filter list one shorter.
    EXPECT_EQ(filter->GetProviderCount(), cage()->GetProviderCount());
    EXPECT_EQ(filter->GetCategoryCount(), cage()->GetCategoryCount());
    EXPECT_FALSE(filter->IsProviderFilter());
    filter->Release();
}

TEST_F(NewsCage, UpdateNewsAsksTheServiceAgainAndEmptiesTheList) {
    CNewsTitleList* list = mgr->NewNewsTitleList();
    ASSERT_NE(list, nullptr);
    struct UpdateCase {
        std::vector<const char*> codes;   // empty: no array
        size_t requests;
    };
    // Without an array a single request covers all providers; with an array there is one request
    // for each code, two for MKT and CO.
    for (const UpdateCase& c : {UpdateCase{{}, 1u}, UpdateCase{{"MKT", "CO"}, 2u}}) {
        ASSERT_TRUE(list->QueryTitles(nullptr, nullptr, nullptr, "", "", -1));
        ASSERT_GT(list->GetCount(), 0);
        // Clears what earlier rounds and the set-up relayed, so the count below belongs to this
        // update alone.
        RelayedLog().clear();
        CStringArray codes;
        for (const char* code : c.codes) codes.Add(code);
        list->UpdateNews(c.codes.empty() ? nullptr : &codes);
        // The list is empty at once, before the simulation moves on; the sync notifications are
        // counted only after the step that follows.
        EXPECT_EQ(list->GetCount(), 0);
        Run(1);
        EXPECT_EQ(CountRelayed(VDS_NEWS_SYNC), c.requests) << c.codes.size() << " codes";
    }
    EXPECT_GT(cage()->GetTitleCount(), 0) << "the resynchronised providers' news is back";
    list->Release();
}

TEST_F(NewsCage, WindowSymbolsCarryTheirRelatedCodesSorted) {
    CNewsTitleList* list = mgr->NewNewsTitleList();
    ASSERT_NE(list, nullptr);
    CStringArray related;
    ASSERT_TRUE(mgr->GetRelationIDs("TSE.TW", 5, related));
    EXPECT_GT(related.GetSize(), 0) << "the index futures on the weighted index";
    CStringArray out;
    // Left in on purpose: if the call appended to the array without emptying it, the size check
    // below would be one too high.
    out.Add("stale");
    ASSERT_TRUE(list->AddRelatedSymbols("TSE.TW", out));
    ASSERT_EQ(out.GetSize(), related.GetSize() + 1) << "emptied first, the symbol itself last";
    EXPECT_STREQ(out[out.GetSize() - 1], "TSE.TW");

    CStockKey key;
    ASSERT_TRUE(key.Setup("TSE.TW", 1));
    CStringArray symbols;
    symbols.Add("stale");
    ASSERT_TRUE(list->CollectSymbols(nullptr, &key, symbols));
    ASSERT_EQ(symbols.GetSize(), out.GetSize());
    // Strictly rising byte order means sorted and without duplicates. The lookup that follows
    // relies on the sorting.
    for (INT_PTR i = 1; i < symbols.GetSize(); ++i) EXPECT_LT(std::strcmp(symbols[i - 1], symbols[i]), 0);
    EXPECT_TRUE(FindSortedNewsText(&symbols, "TSE.TW"));

    CStringArray none;
    // With neither argument given the call still succeeds and leaves the list empty, so a caller
    // cannot take an empty list for a failure.
    EXPECT_TRUE(list->CollectSymbols(nullptr, nullptr, none));
    EXPECT_EQ(none.GetSize(), 0);
    list->Release();
}

// ---- headlines refused --------------------------------------------------------------------------

struct BadCase {
    const char* name;
    const char* date;
    const char* time;
    const char* title;
    // The expected outcome, checked against both the return value and the number of titles in the
    // store.
    bool kept;
};

class RefusedHeadlines : public ::testing::TestWithParam<BadCase> {};

TEST_P(RefusedHeadlines, DroppedOrKept) {
    const BadCase& c = GetParam();
    NewsTitleStore store;
    // Zeroed first, so a field the table does not set stays zero and the rows differ only in what
    // they name.
    QVNewsHeadline r{};
    std::strcpy(r.provider, "MKT");
    // The copy does not check for room, so a new row must fit its field; the nine-character date
    // takes ten bytes with its terminator.
    std::strcpy(r.date, c.date);
    std::strcpy(r.time, c.time);
    std::strcpy(r.title, c.title);
    r.serial = 3;
    EXPECT_EQ(StoreLoadedHeadline(store, 0, r) != FALSE, c.kept);
    // Checked besides the return value, because a refused headline must leave nothing behind in
    // the store.
    EXPECT_EQ(store.size(), c.kept ? 1u : 0u);
}

// Each refused row changes one field of the good row, so its result points at a single rule. A
// short time is no ground for refusal. The row names become test names and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedHeadlines,
    ::testing::Values(BadCase{"Good", "20240605", "093000", "台積電法說", true},
                      BadCase{"SevenCharacterDate", "2024065", "093000", "台積電法說", false},
                      BadCase{"NineCharacterDate", "202406050", "093000", "台積電法說", false},
                      BadCase{"ZeroYear", "00000605", "093000", "台積電法說", false},
                      BadCase{"ZeroMonth", "20240005", "093000", "台積電法說", false},
                      BadCase{"ZeroDay", "20240600", "093000", "台積電法說", false},
                      BadCase{"EmptyTitle", "20240605", "093000", "", false},
                      BadCase{"ShortTimeIsMidnight", "20240605", "0930", "台積電法說", true}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(NewsTime, ShortTimeCountsAsMidnight) {
    EXPECT_EQ(ParseNewsTime("20240605", "0930"), ParseNewsTime("20240605", "000000"));
    // One minute gives 60, so the result counts in seconds; the next line checks that the date is
    // part of it, with a day of 86400.
    EXPECT_EQ(ParseNewsTime("20240605", "000100") - ParseNewsTime("20240605", "000000"), 60);
    EXPECT_EQ(ParseNewsTime("20240606", "000000") - ParseNewsTime("20240605", "000000"), 86400);
}

// ---- providers the user may see -------------------------------------------------------------------

struct RightsCase {
    const char* name;
    std::vector<std::pair<const char*, int>> rights;   // name, enabled
    // Passes a null pointer instead of an array, which differs from having records of which none
    // is enabled.
    bool noRecords;
    // Expected codes in the order of the provider list, whatever the order of the rights.
    std::vector<std::string> shown;
};

class ProviderRights : public ::testing::TestWithParam<RightsCase> {};

TEST_P(ProviderRights, ShowsTheEnabledOnes) {
    const RightsCase& c = GetParam();
    std::vector<QVNewsProvider> all(3);
    const char* codes[] = {"MKT", "CO", "FX"};
    for (size_t i = 0; i < all.size(); ++i) {
        std::memset(&all[i], 0, sizeof all[i]);
        std::strcpy(all[i].code, codes[i]);
    }
    std::vector<QVS_AUTHINFO> rights(c.rights.size());
    for (size_t i = 0; i < rights.size(); ++i) {
        std::memset(&rights[i], 0, sizeof rights[i]);
        std::strcpy(rights[i].ID, c.rights[i].first);
        rights[i].Valid = c.rights[i].second;
    }
    // The number of records is passed separately, and is 0 in the row that passes null.
    std::vector<QVNewsProvider> kept =
        ChooseAllowedProviders(all, c.noRecords ? nullptr : rights.data(), static_cast<int>(rights.size()));
    std::vector<std::string> shown;
    for (const QVNewsProvider& p : kept) shown.emplace_back(p.code);
    EXPECT_EQ(shown, c.shown);
}

// The rights narrow the list only if one of them enables a listed provider; otherwise all are
// shown. Names match regardless of case, and the first record of a name decides: CO with 0 and
// then 1 stays hidden, which leaves FX alone.
INSTANTIATE_TEST_SUITE_P(
    Table, ProviderRights,
    ::testing::Values(
        RightsCase{"NoRecordsShowsAll", {}, true, {"MKT", "CO", "FX"}},
        RightsCase{"NoneEnabledShowsAll", {{"MKT", 0}, {"CO", 0}, {"FX", 0}}, false, {"MKT", "CO", "FX"}},
        RightsCase{"OtherProvidersOnlyShowsAll", {{"CNA", 1}}, false, {"MKT", "CO", "FX"}},
        RightsCase{"AllEnabled", {{"FX", 1}, {"CO", 1}, {"MKT", 1}}, false, {"MKT", "CO", "FX"}},
        RightsCase{"SomeInListOrder", {{"FX", 1}, {"MKT", 1}}, false, {"MKT", "FX"}},
        RightsCase{"LowerCaseName", {{"co", 1}}, false, {"CO"}},
        RightsCase{"FirstRecordOfANameDecides", {{"CO", 0}, {"CO", 1}, {"FX", 1}}, false, {"FX"}}),
    [](const ::testing::TestParamInfo<RightsCase>& info) { return std::string(info.param.name); });

} // namespace
