// The ticker's feed: the newest headlines first, new ones at the front, and
// refills from the list when the queue runs dry.
#include "common/stock/newslists.h"
#include "info/newsmarqueefeed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A news service whose store holds `count` headlines, serial i at minute i.
class Feed : public ::testing::Test {
protected:
    // The serial doubles as the minute, so a higher serial is a later headline: serial 25 gets the
    // time "092500" and the title "headline 25". Two digits hold serials up to 99.
    void Store(int serial) {
        QVNewsHeadline r{};
        std::strcpy(r.provider, "MKT");
        std::strcpy(r.date, "20240605");
        std::snprintf(r.time, sizeof r.time, "09%02d00", serial);
        std::snprintf(r.title, sizeof r.title, "headline %d", serial);
        r.serial = static_cast<int16_t>(serial);
        ASSERT_TRUE(StoreLoadedHeadline(cage.GetTitleStore(), 0, r));
    }
    // Attaches the list and queries it once without filters, the -1 setting no limit. A test that
    // stores more headlines afterwards queries again before it updates the feed.
    void Fill(int count) {
        for (int i = 1; i <= count; ++i) Store(i);
        list.Attach(&cage);
        ASSERT_TRUE(list.QueryTitles(nullptr, nullptr, nullptr, "", "", -1));
    }
    // Cuts the nine characters of "headline " from each title, so a queue reads as its serials
    // from front to back, such as "3 2 1 ".
    std::string Pending() const {
        std::string out;
        for (const NewsMarqueeItem& i : feed.GetPending()) out += std::string(i.Title.GetString()).substr(9) + " ";
        return out;
    }
    CNewsCage cage;
    // Declared after the cage it is attached to, so it is destroyed first.
    CNewsTitleList list;
    NewsMarqueeFeed feed;
};

TEST_F(Feed, FirstUpdateTakesTheTenNewest) {
    Fill(25);
    feed.Update(&list);
    EXPECT_EQ(feed.GetPendingCount(), 10);
    EXPECT_EQ(feed.GetRecentCount(), 10);
    EXPECT_EQ(Pending(), "25 24 23 22 21 20 19 18 17 16 ");
    EXPECT_STREQ(feed.GetLastRecord().title, "headline 25");
}

TEST_F(Feed, LaterUpdateAddsOnlyTheNewOnesAtTheFront) {
    Fill(25);
    feed.Update(&list);
    Store(26);
    Store(27);
    ASSERT_TRUE(list.QueryTitles(nullptr, nullptr, nullptr, "", "", -1));
    feed.Update(&list);
    // The two new ones go in front of the ten waiting, and 17 and 16 fall off the back to keep the
    // queue at ten.
    EXPECT_EQ(Pending(), "27 26 25 24 23 22 21 20 19 18 ");
    EXPECT_EQ(feed.GetRecentCount(), 10);
}

TEST_F(Feed, LastRecordGoneCountsEveryEntryAsNew) {
    Fill(3);
    feed.Update(&list);
    NewsMarqueeItem item;
    while (feed.GetPendingCount() > 0) ASSERT_TRUE(feed.PopFront(&item, nullptr));
    // The store runs newest first, so begin() is headline 3, the one the feed still holds as its
    // last record.
    cage.GetTitleStore().erase(cage.GetTitleStore().begin());   // the last one seen leaves the store
    ASSERT_TRUE(list.QueryTitles(nullptr, nullptr, nullptr, "", "", -1));
    feed.Update(&list);
    EXPECT_EQ(Pending(), "2 1 ");
}

TEST_F(Feed, EmptyQueueRefillsFromTheList) {
    Fill(3);
    NewsMarqueeItem item;
    // No update has run, so the pop itself fills the queue with 3, 2 and 1 from the list before it
    // hands out 3.
    ASSERT_TRUE(feed.PopFront(&item, &list));
    EXPECT_STREQ(item.Title, "headline 3");
    EXPECT_EQ(Pending(), "2 1 ");
    ASSERT_TRUE(feed.PopBack(&item, &list));
    EXPECT_STREQ(item.Title, "headline 1");
    EXPECT_EQ(feed.GetLastRecord().provider[0], '\0') << "a refill is not news";
}

// An item carries the headline's six-digit time, its title and its record
// without the record's arrays; a reset forgets what was seen.
TEST_F(Feed, ItemsAndReset) {
    Fill(3);
    feed.Update(&list);
    NewsMarqueeItem item;
    ASSERT_TRUE(feed.PopFront(&item, &list));
    EXPECT_STREQ(item.TimeText, "090300");
    EXPECT_STREQ(item.Title, "headline 3");
    EXPECT_EQ(item.Record.serial, 3);
    EXPECT_EQ(item.Record.codes, nullptr);
    EXPECT_EQ(item.Record.array2, nullptr);
    feed.Reset();
    EXPECT_EQ(feed.GetPendingCount(), 0);
    EXPECT_EQ(feed.GetRecentCount(), 0);
    EXPECT_EQ(feed.GetLastRecord().provider[0], '\0');
    feed.Update(&list);
    EXPECT_EQ(Pending(), "3 2 1 ") << "after a reset every headline is new again";
}

TEST_F(Feed, NothingToShow) {
    NewsMarqueeItem item;
    EXPECT_FALSE(feed.PopFront(&item, nullptr));
    EXPECT_EQ(feed.GetPendingCount(), 0);
    EXPECT_EQ(feed.GetRecentCount(), 0);
    Fill(2);
    feed.Update(&list);
    while (feed.GetPendingCount() > 0) feed.PopFront(&item, nullptr);
    // With nothing queued and no list the feed falls back on the headlines it has shown. The first
    // pop of this test failed because there were none yet.
    ASSERT_TRUE(feed.PopFront(&item, nullptr)) << "without a list the recent ones come again";
    EXPECT_STREQ(item.Title, "headline 2");
}

} // namespace
