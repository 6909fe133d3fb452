// News: providers, categories, day streams with their own serials, headlines
// and bodies, and the notifications of a subscribed provider.
#include "quote_fixture.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

using namespace quotetest;

namespace {

// Reads the news through the service's calls and checks that listings, stories and notifications
// agree. Providers and Days copy the records into vectors and free the service's buffer, so tests
// can hold them without owning service memory; both give an empty vector when the call is refused.
// A provider leads to its days, a day to a handle, and the handle to headlines and bodies until it
// is released. The notification tests run the clock from 10:00 to 16:00 and match what was
// announced against the listings.
class QuoteNews : public QuoteFixture {
protected:
    std::vector<QVNewsProvider> Providers() {
        void* recs = nullptr;
        int n = 0;
        std::vector<QVNewsProvider> out;
        if (VDGetNewsProviderInfos(&recs, &n))
            out.assign(static_cast<QVNewsProvider*>(recs), static_cast<QVNewsProvider*>(recs) + n);
        VDFree(recs);
        return out;
    }
    std::vector<QVNewsDay> Days(const QVNewsProvider& p) {
        void* recs = nullptr;
        int n = 0;
        std::vector<QVNewsDay> out;
        if (VDGetNewsSymbolInfos(&p, &recs, &n)) out.assign(static_cast<QVNewsDay*>(recs), static_cast<QVNewsDay*>(recs) + n);
        VDFree(recs);
        return out;
    }
};

TEST_F(QuoteNews, ProviderAndCategoryRecords) {
    std::vector<QVNewsProvider> providers = Providers();
    ASSERT_GE(providers.size(), 3u);
    for (const QVNewsProvider& p : providers) {
        EXPECT_GT(strnlen(p.code, sizeof p.code), 0u);
        // strnlen returns the full field size when it finds no terminator, so a smaller result
        // proves the text ends inside its field.
        EXPECT_LT(strnlen(p.code, sizeof p.code), sizeof p.code) << "terminated";
        EXPECT_GT(strnlen(p.name, sizeof p.name), 0u);
    }
    void* recs = nullptr;
    int n = 0;
    ASSERT_TRUE(VDGetNewsCategoryInfos(&recs, &n));
    ASSERT_GT(n, 0);
    const auto* c = static_cast<const QVNewsCategory*>(recs);
    EXPECT_EQ(c[0].parent[0], '\0') << "top level";
    EXPECT_GT(std::strlen(c[0].code), 0u);
    EXPECT_GT(std::strlen(c[0].name), 0u);
    // c points into this buffer, so it is freed only after the last record has been read.
    VDFree(recs);
}

TEST_F(QuoteNews, DayStreamsNumberTheirHeadlinesFromOne) {
    int total = 0;
    for (const QVNewsProvider& p : Providers()) {
        std::vector<QVNewsDay> days = Days(p);
        ASSERT_FALSE(days.empty()) << p.code;
        EXPECT_STREQ(days.back().date, "20240605") << "the running day comes last";
        EXPECT_EQ(days.back().mark, 1);
        for (const QVNewsDay& d : days) {
            EXPECT_STREQ(d.provider, p.code);
            int h = VDGetNewsSymbol(&d, d.date);
            ASSERT_NE(h, 0) << d.date;
            std::vector<QVNewsHeadline> recs(200);
            int n = VDGetNewsHeadline(h, recs.data(), 1, static_cast<int>(recs.size()), "test");
            // Serials start at 1 and have no gaps, so the day's last serial is also its number of
            // headlines. This holds as long as a day has no more than the 200 the vector has room
            // for.
            EXPECT_EQ(n, d.lastSerial) << p.code << " " << d.date;
            for (int i = 0; i < n; ++i) {
                QVNewsHeadline& r = recs[static_cast<size_t>(i)];
                EXPECT_EQ(r.serial, i + 1) << "serials of a provider's day run from 1 without gaps";
                EXPECT_STREQ(r.provider, p.code);
                EXPECT_STREQ(r.date, d.date);
                EXPECT_EQ(std::strlen(r.time), 6u);
                EXPECT_GT(std::strlen(r.title), 0u);
                ASSERT_GE(r.codeCount, 1);
                if (std::strcmp(d.date, "20240605") == 0) {
                    // Times are written as hours, minutes and seconds, so 100000 is 10:00:00,
                    // where the fixture's clock stands. atoi reads decimal, so a leading zero does
                    // no harm: 093000 becomes 93000.
                    EXPECT_LE(std::atoi(r.time), 100000) << "nothing from the future";
                }
                CString body, extra;
                ASSERT_TRUE(VDGetNewsDetail(h, r.serial, body, extra, "test"));
                EXPECT_NE(body.Find(r.title), -1) << "the body opens with the headline";
                if (!extra.IsEmpty()) {
                    // The first 19 characters of codes are taken as one slot, and a find at 0
                    // means that slot begins with the symbol.
                    EXPECT_EQ(std::string(r.codes, 19).find(extra.GetString()), 0u) << "first related code is the symbol";
                }
                // Each headline record is released on its own, and before the next fetch writes
                // into the first slot of the same vector.
                QVFreeNewsHeadline(r);
                ++total;
            }
            // from a later serial on
            if (n > 1) {
                // Starting at the last serial leaves one headline to return although five are
                // allowed, which shows that the start is a serial and the limit only an upper
                // bound.
                int m = VDGetNewsHeadline(h, recs.data(), n, 5, "test");
                EXPECT_EQ(m, 1);
                EXPECT_EQ(recs[0].serial, n);
                QVFreeNewsHeadline(recs[0]);
            }
            CString body, extra;
            EXPECT_FALSE(VDGetNewsDetail(h, 999, body, extra, "test"));
            EXPECT_TRUE(VDReleaseNewsSymbol(h));
            // A handle can be released once; the second release is refused.
            EXPECT_FALSE(VDReleaseNewsSymbol(h));
        }
    }
    EXPECT_GT(total, 20) << "a week of news";
    QVNewsDay bogus{};
    std::strcpy(bogus.provider, "NONE");
    std::strcpy(bogus.date, "20240605");
    EXPECT_EQ(VDGetNewsSymbol(&bogus, bogus.date), 0);
    std::strcpy(bogus.provider, "MKT");
    EXPECT_EQ(VDGetNewsSymbol(&bogus, "20240230"), 0);
}

TEST_F(QuoteNews, SubscribedProvidersAnnounceEachNewHeadline) {
    std::vector<QVNewsProvider> providers = Providers();
    ASSERT_TRUE(VDAddNews(&providers[0]));
    QVNewsProvider unknown{};
    std::strcpy(unknown.code, "XX");
    EXPECT_FALSE(VDAddNews(&unknown));
    std::map<std::string, int> before;
    // The last serials are noted before the clock moves, so that whatever is added afterwards can
    // be told from what was already there.
    for (const QVNewsProvider& p : providers) before[p.code] = Days(p).back().lastSerial;
    notes.clear();
    Run(6 * 3600);     // to 16:00
    std::map<std::string, std::vector<int>> announced;
    for (const Note& note : notes) {
        void* rec = nullptr;
        int code = 0;
        ASSERT_TRUE(VDGetNotify(note.handle, &rec, &code, note.kind));
        // The collected notes hold other kinds too; the record may be read as a QVNewsNotify only
        // once the code says so.
        if (code != VDS_NEWS_HEADLINE) continue;
        const auto* n = static_cast<const QVNewsNotify*>(rec);
        EXPECT_STREQ(n->date, "20240605");
        EXPECT_EQ(n->count, 1);
        announced[n->provider].push_back(n->firstSerial);
    }
    EXPECT_EQ(announced.size(), 1u) << "only the subscribed provider";
    std::string code = providers[0].code;
    int after = Days(providers[0]).back().lastSerial;
    std::vector<int> expected;
    // If the day stood at 3 and ends at 6, the announcements must be exactly 4, 5, 6. Comparing
    // whole vectors catches a lost, repeated or misordered one.
    for (int s = before[code] + 1; s <= after; ++s) expected.push_back(s);
    EXPECT_EQ(announced[code], expected);
    ASSERT_TRUE(VDRemoveNews(&providers[0]));
    EXPECT_FALSE(VDRemoveNews(&providers[0]));
}

// A symbol's news: every item with the day and time it came out; each new one
// is announced (kind 21) with its record, and the next listing holds it.
TEST_F(QuoteNews, ASymbolsNewsCarriesItsTimeAndEachNewItemIsAnnounced) {
    // No provider is subscribed in this test, so the symbol news announced here does not depend on
    // VDAddNews.
    notes.clear();
    Run(6 * 3600);     // to 16:00
    std::vector<QVStockNews> announced;
    for (const Note& note : notes) {
        void* rec = nullptr;
        int code = 0;
        ASSERT_TRUE(VDGetNotify(note.handle, &rec, &code, note.kind));
        // The record is copied by value, so the checks below work on the test's own data and not
        // on the notification's.
        if (code == VDS_STOCK_NEWS) announced.push_back(*static_cast<const QVStockNews*>(rec));
    }
    ASSERT_FALSE(announced.empty()) << "the index has news every afternoon";
    std::string previous;
    for (const QVStockNews& n : announced) {
        EXPECT_STREQ(n.date, "20240605");
        ASSERT_EQ(std::strlen(n.time), 6u);
        // Comparing as text gives the order of time because every time has the same six digits,
        // which the line above has made sure of.
        EXPECT_GE(std::string(n.time), "100000") << "published after the start";
        EXPECT_GE(std::string(n.time), previous) << "in time order";
        previous = n.time;
        EXPECT_GT(std::strlen(n.provider), 0u);
        EXPECT_GT(std::strlen(n.title), 0u);
    }
    const QVStockNews& last = announced.back();
    const int h = VDGetStockNewsSymbol(last.symbol, "20240605", 50);
    ASSERT_NE(h, 0);
    void* recs = nullptr;
    int count = 0;
    ASSERT_TRUE(VDGetStockNewsHeadline(h, "", &recs, &count));
    ASSERT_GT(count, 0);
    const auto* items = static_cast<const QVStockNews*>(recs);
    bool listed = false;
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(std::strlen(items[i].date), 8u) << i;
        ASSERT_EQ(std::strlen(items[i].time), 6u) << i;
        // Serial, provider and time must all match, since a serial alone could belong to an item
        // of a different provider.
        listed = listed || (items[i].serial == last.serial && std::strcmp(items[i].provider, last.provider) == 0 &&
                            std::strcmp(items[i].time, last.time) == 0);
    }
    EXPECT_TRUE(listed);
    // Its story is found by the provider, the day and the serial.
    CString story;
    EXPECT_TRUE(VDGetStockNewsDetail(h, last.provider, last.date, last.serial, "test", story));
    EXPECT_FALSE(story.IsEmpty());
    // items points into recs, so the buffer goes only after the listing has been searched.
    VDFree(recs);
    EXPECT_TRUE(VDReleaseStockNewsSymbol(h));
}

TEST_F(QuoteNews, ConnectingAsksForAProviderSync) {
    VDRTConnectInfo info;
    notes.clear();
    // SetUp has connected once already and thrown its notes away, so a fresh connection is needed
    // to see the sync request.
    ASSERT_TRUE(VDRTConnect(&info));
    VDPump();
    bool sync = false;
    for (const Note& note : notes) sync = sync || note.kind == VDS_NEWS_SYNC;
    EXPECT_TRUE(sync);
}

} // namespace
