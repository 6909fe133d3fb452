// The rows of a tick pane's news window: the news service's headlines and a
// symbol's news of the quote service (the simulated exchange) in one list.
#include "panes/tick/lists/ticknewslist.h"
#include "panes/tick/lists/ticknewsgrid.h"

#include "common/stock/stocknewslist.h"
#include "common/stock/newslists.h"
#include "qvstock/qvdefs.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fills a news list from two sources, a hand-made headline snapshot and the quote service's news
// of a symbol, and checks the order, the fields and the lookup of the resulting rows. Headline
// builds single records, HeadlineSnapshot serves them as the news service would, and Titles reads
// a list back for comparison. Only the fixture tests start the quote service; the others use
// snapshots alone. This one day dates the headlines, the exchange and the clock, so the two
// sources agree.
constexpr int kNewsDate = 20240605;
// The market index: the simulated exchange has news about it every day.
constexpr const char* kSymbol = "TSE.TW";

// A headline snapshot holding the given records (the news service's list
// answers through these two operations).
QVNewsHeadline Headline(const char* provider, const char* time, const char* title, int serial);

// Stands in for the news service's list by overriding its two read operations. The records are
// public, so a test can also set them one by one when provider or time must differ.
class HeadlineSnapshot : public CNewsTitleList {
public:
    HeadlineSnapshot() = default;
    // Headlines of provider MKT at 09:00 with these titles, serials from 1.
    explicit HeadlineSnapshot(std::initializer_list<const char*> titles) {
        int serial = 1;
        for (const char* t : titles) records.push_back(Headline("MKT", "0900", t, serial++));
    }
    std::vector<QVNewsHeadline> records;
    int GetCount() const override { return static_cast<int>(records.size()); }
    BOOL GetTitle(int index, NewsHeadlineRecord* dest) const override {
        // A bad index or a null destination is refused before anything is written, so the caller's
        // record stays as it was.
        if (!dest || index < 0 || index >= GetCount()) return FALSE;
        *dest = records[static_cast<size_t>(index)];
        return TRUE;
    }
};

QVNewsHeadline Headline(const char* provider, const char* time, const char* title, int serial) {
    // Starts with all bytes zero; snprintf then cuts each text to its array and terminates it, so
    // no field is left unterminated unless a test overwrites it on purpose.
    QVNewsHeadline r{};
    std::snprintf(r.provider, sizeof r.provider, "%s", provider);
    std::snprintf(r.date, sizeof r.date, "%d", kNewsDate);
    std::snprintf(r.time, sizeof r.time, "%s", time);
    std::snprintf(r.category, sizeof r.category, "TWSTK");
    std::snprintf(r.further, sizeof r.further, "more");
    std::snprintf(r.title, sizeof r.title, "%s", title);
    r.serial = static_cast<int16_t>(serial);
    r.codeCount = 3;
    r.count2 = 2;
    return r;
}

// A row that cannot be read appears as a marker instead of being left out, so the result has as
// many entries as the list reports.
std::vector<std::string> Titles(const CTickNewsList& list) {
    std::vector<std::string> out;
    TickNewsRow row{};
    for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i, &row) ? row.title : "<none>");
    return out;
}

// The quote service on the simulated exchange, which serves a symbol's news.
class TickNewsListQuote : public ::testing::Test {
protected:
    void SetUp() override {
        // The exchange and the clock are set before the service starts, then come the data, the
        // connection and a pump, and the symbol's news is opened last.
        sim::SetQuoteExchange(kNewsDate, kNewsDate);
        VDSetClock(&clock);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        ASSERT_TRUE(news.Open(kSymbol, "20240605", 31));
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // rely on at least two news items.
        ASSERT_GE(news.GetCount(), 2);
    }
    void TearDown() override {
        // The news is released while the service is still running. The clock is a member of this
        // fixture, so the service must let go of its address before the fixture is destroyed.
        news.Release();
        VDFini();
        VDSetClock(nullptr);
    }
    sim::ManualClock clock{sim::ExchangeMs(kNewsDate, 12 * 3600)};
    CStockNewsList news;
};

// An empty source and a missing one differ: adding a snapshot without headlines succeeds and adds
// nothing, while null is reported as a failure.
TEST(TickNewsList, EmptySourcesAndMissingSources) {
    CTickNewsList list;
    HeadlineSnapshot none;
    EXPECT_TRUE(list.AddHeadlines(&none));
    EXPECT_FALSE(list.AddHeadlines(nullptr));
    EXPECT_FALSE(list.AddStockNews(nullptr));
    EXPECT_FALSE(list.InsertHeadlines(nullptr, 0));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.FindFirstOfKind(0), -1);
    EXPECT_EQ(list.FindFirstOfKind(1), -1);
    TickNewsRow row{};
    EXPECT_EQ(list.Find(&row), -1);
    EXPECT_EQ(list.Find(nullptr), -1);
    // Refreshing an empty list asks the quote service and leaves it empty.
    list.Refresh();
    EXPECT_EQ(list.GetCount(), 0);
}

// Fills fields to their last byte to show that the row's texts are bounded by the row's own sizes,
// not by a terminator in the record.
TEST(TickNewsList, HeadlineRowTakesTheRecordsFields) {
    QVNewsHeadline r = Headline("CO", "101500", "", 42);
    std::memset(r.title, 'T', sizeof r.title);   // no terminator: cut to the row's width less one
    std::memset(r.further, 'F', sizeof r.further);
    TickNewsRow row{};
    CTickNewsList::RowFromHeadline(r, &row);
    EXPECT_STREQ(row.symbol, "");
    EXPECT_STREQ(row.key1, "CO");
    EXPECT_STREQ(row.key2, "20240605");
    EXPECT_STREQ(row.key3, "101500");
    EXPECT_EQ(std::string(row.title), std::string(120, 'T'));
    EXPECT_EQ(row.mark, static_cast<uint8_t>('T'));        // the record's byte at offset 21
    EXPECT_STREQ(row.text, "WSTK");                         // its text from offset 22 on
    EXPECT_EQ(row.serial, 42);
    EXPECT_EQ(row.number1, 3);
    EXPECT_EQ(row.number3, 2);
    EXPECT_EQ(row.kind, CTickNewsList::kHeadline);

    // A text running from offset 22 up to the serial is cut at 32 bytes.
    std::memset(r.category, 'C', sizeof r.category);
    CTickNewsList::RowFromHeadline(r, &row);
    // With no terminator in either field the text runs on from one into the next: 12 letters C
    // remain of the category after the byte taken as mark, then 20 letters F follow, 32 in all.
    EXPECT_EQ(std::string(row.text), std::string(12, 'C') + std::string(20, 'F'));
}

// Rows keep the order in which the sources were added, so with three headlines in rows 0 to 2, row
// 3 is the first item of the symbol's news.
TEST_F(TickNewsListQuote, HeadlinesThenSymbolNews) {
    HeadlineSnapshot titles{"H0", "H1", "H2"};
    CTickNewsList list;
    ASSERT_TRUE(list.AddHeadlines(&titles));
    EXPECT_EQ(list.FindFirstOfKind(0), -1);   // headlines only
    EXPECT_EQ(list.FindFirstOfKind(1), 0);
    ASSERT_TRUE(list.AddStockNews(&news));
    ASSERT_EQ(list.GetCount(), 3 + news.GetCount());
    EXPECT_EQ(list.FindFirstOfKind(0), 3);
    EXPECT_EQ(list.FindFirstOfKind(1), 0);

    TickNewsRow row{};
    ASSERT_TRUE(list.GetAt(3, &row));
    const QVStockNews* item = news.GetEntry(0);
    EXPECT_EQ(row.kind, CTickNewsList::kStockNews);
    EXPECT_STREQ(row.symbol, kSymbol);
    EXPECT_STREQ(row.key1, item->provider);
    EXPECT_STREQ(row.key2, item->date);
    EXPECT_STREQ(row.key3, item->time);
    // The quote service's news comes with the day and the time it was
    // published, and the grid shows both.
    ASSERT_EQ(std::strlen(row.key2), 8u);
    ASSERT_EQ(std::strlen(row.key3), 6u);
    CString stamp;
    // %.2s takes two characters from each position. A date 20240605 with the time 093000 would
    // give 06/05 09:30.
    stamp.Format("%.2s/%.2s %.2s:%.2s", row.key2 + 4, row.key2 + 6, row.key3, row.key3 + 2);
    EXPECT_EQ(CTickNewsGrid::ItemStamp(row), stamp);
    EXPECT_EQ(CTickNewsGrid::ItemStamp(row).Find("--"), -1);
    EXPECT_STREQ(row.title, item->title);
    EXPECT_EQ(row.serial, item->serial);
    // The quote service's items fill no text, mark or numbers, so these must be empty or zero
    // rather than left over from a headline row.
    EXPECT_STREQ(row.text, "");
    EXPECT_EQ(row.mark, 0);
    EXPECT_EQ(row.number1, 0);
    EXPECT_EQ(row.number2, 0u);
    EXPECT_EQ(row.number3, 0);
    EXPECT_EQ(row.number4, 0u);

    // An emptied list holds nothing of either kind.
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.FindFirstOfKind(0), -1);
    // The list is filled again so that the zero after Refresh shows rows being dropped, not a list
    // that was empty already.
    ASSERT_TRUE(list.AddStockNews(&news));
    list.Refresh();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(TickNewsList, InsertHeadlinesInFront) {
    struct Case {
        int count;
        bool result;
        std::vector<std::string> titles;
    };
    // The count says how many of the three fresh headlines go in front, in their own order. Zero
    // and -1 insert nothing and still succeed; 4 is more than the source has, so the call fails
    // and the list stays unchanged.
    const Case cases[] = {
        {2, true, {"H0", "H1", "A", "B"}},
        {3, true, {"H0", "H1", "H2", "A", "B"}},
        {0, true, {"A", "B"}},
        {-1, true, {"A", "B"}},
        {4, false, {"A", "B"}},
    };
    HeadlineSnapshot shown{"A", "B"};
    HeadlineSnapshot fresh{"H0", "H1", "H2"};
    for (const Case& c : cases) {
        // Each case starts with a new list, so an insertion cannot carry over into the next one.
        CTickNewsList list;
        ASSERT_TRUE(list.AddHeadlines(&shown));
        EXPECT_EQ(list.InsertHeadlines(&fresh, c.count), c.result ? TRUE : FALSE) << c.count;
        EXPECT_EQ(Titles(list), c.titles) << c.count;
    }
}

// Starts from row 1 (MKT, 0901, H1) and changes one thing at a time. With the first key CO it
// equals row 2 and is found there; with the third key 0900 it matches nothing, because row 0 has
// that time but the title H0.
TEST(TickNewsList, FindComparesKeysAndTitleOnly) {
    HeadlineSnapshot titles;
    titles.records = {Headline("MKT", "0900", "H0", 1), Headline("MKT", "0901", "H1", 2),
                      Headline("CO", "0901", "H1", 3)};
    CTickNewsList list;
    ASSERT_TRUE(list.AddHeadlines(&titles));
    TickNewsRow listed{};
    ASSERT_TRUE(list.GetAt(1, &listed));

    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and fit in the
        // table.
        void (*change)(TickNewsRow&);
        int found;
    };
    const Case cases[] = {
        {"same row", [](TickNewsRow&) {}, 1},
        {"other serial", [](TickNewsRow& r) { r.serial = 99; }, 1},
        {"other symbol and kind", [](TickNewsRow& r) { std::strcpy(r.symbol, "2330.TW"); r.kind = 1; }, 1},
        {"other first key", [](TickNewsRow& r) { std::strcpy(r.key1, "CO"); }, 2},
        {"other third key", [](TickNewsRow& r) { std::strcpy(r.key3, "0900"); }, -1},
        {"other title", [](TickNewsRow& r) { std::strcpy(r.title, "H9"); }, -1},
    };
    for (const Case& c : cases) {
        // Each case changes its own copy, so the listed row stays the common starting point.
        TickNewsRow row = listed;
        c.change(row);
        EXPECT_EQ(list.Find(&row), c.found) << c.what;
    }
}

TEST(TickNewsList, GetAtOutsideTheListLeavesTheOutputAlone) {
    HeadlineSnapshot titles{"H0", "H1"};
    CTickNewsList list;
    ASSERT_TRUE(list.AddHeadlines(&titles));
    // The two indexes lie just outside either end of a list of two rows.
    for (int index : {-1, 2}) {
        TickNewsRow row{};
        std::strcpy(row.title, "untouched");
        EXPECT_FALSE(list.GetAt(index, &row)) << index;
        EXPECT_STREQ(row.title, "untouched") << index;
    }
    EXPECT_FALSE(list.GetAt(0, nullptr));
    TickNewsRow row{};
    ASSERT_TRUE(list.GetAt(1, &row));
    EXPECT_STREQ(row.title, "H1");
}

} // namespace
