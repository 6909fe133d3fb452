// The bid/ask detail child's statistics tables: the captions of the table
// items, the value texts and colours, the order statistics of an index's
// market (markets 1 to 4, the limit-order subtraction) and the quote
// statistics of a future and of an index of another exchange.
#include "tick_pane_fixture.h"

#include "panes/tick/bidask/tickbatablewnd.h"
#include "panes/tick/pane/tickmodedata.h"

#include "win32/wndtest.h"

using namespace ticktest;

namespace {

using W = CTickBATableWnd;

// The two flags pick between captions for one item: item 97 gives 39001, but 39281 with the second
// flag, and item 150 gives 39014, but 40025 with the alternate flag. An id of 0 means the item has
// no caption under those flags, as for 153 with the alternate one.
TEST(TickBATableCaptions, ItemsAndTheirFlags) {
    const struct {
        int item;
        BOOL alternate, second;
        UINT id;
        int colour;
    } cases[] = {
        {149, FALSE, FALSE, 0, 21},      {17, FALSE, FALSE, 39007, 21},   {27, FALSE, FALSE, 39008, 21},
        {22, FALSE, FALSE, 39011, 21},   {32, FALSE, FALSE, 39012, 21},   {40, FALSE, FALSE, 39011, 21},
        {40, FALSE, TRUE, 40441, 21},    {42, FALSE, TRUE, 40442, 21},    {48, FALSE, FALSE, 39004, 21},
        {49, FALSE, FALSE, 39282, 21},   {50, FALSE, FALSE, 39283, 21},   {97, FALSE, FALSE, 39001, 21},
        {97, FALSE, TRUE, 39281, 21},    {115, FALSE, TRUE, 40443, 21},   {150, FALSE, FALSE, 39014, 21},
        {150, TRUE, FALSE, 40025, 21},   {151, TRUE, FALSE, 39009, 21},   {152, FALSE, FALSE, 39015, 21},
        {152, TRUE, FALSE, 40026, 21},   {153, FALSE, FALSE, 40054, 21},  {153, TRUE, FALSE, 0, 21},
        {154, FALSE, FALSE, 63553, 21},  {157, FALSE, FALSE, 63556, 21},  {158, FALSE, FALSE, 63557, 464},
        {159, FALSE, FALSE, 63558, 465}, {160, FALSE, FALSE, 63550, 21},  {162, FALSE, FALSE, 63552, 21},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a call that leaves the output unset fails, also
        // for the items whose id is 0.
        int colour = -1;
        EXPECT_EQ(W::CaptionIdOf(c.item, c.alternate, c.second, &colour), c.id) << c.item;
        EXPECT_EQ(colour, c.colour) << c.item;
        if (c.id) EXPECT_FALSE(CStrUtil::LoadResourceString(c.id).IsEmpty()) << c.id;
    }
}

TEST(TickBATableCaptions, ValueTextsAndColours) {
    // The key is null throughout, so these texts have to be formed from the item and value alone.
    // With the last argument TRUE a gain gets its plus sign, while 0 stays bare.
    EXPECT_STREQ(W::StatValueText(nullptr, 115, 0, TRUE).GetString(), "0");
    EXPECT_STREQ(W::StatValueText(nullptr, 115, 12, TRUE).GetString(), "+12");
    EXPECT_STREQ(W::StatValueText(nullptr, 115, -30, TRUE).GetString(), "-30");
    EXPECT_STREQ(W::StatValueText(nullptr, 40, QV_MISSING, FALSE).GetString(), "--");
    EXPECT_STREQ(W::StatValueText(nullptr, 117, 1250, FALSE).GetString(), "12.50") << "averages are in hundredths";
    const struct {
        int item, value, colour;
    } colours[] = {
        {115, 0, 21},  {115, 12, 28},  {115, -30, 29}, {311, 5, 28},          {40, 100, 28},
        {117, 5, 28},  {122, 5, 28},   {42, 100, 29},  {123, 3, 29},          {118, 1, 29},
        {40, QV_MISSING, 27}, {116, QV_MISSING, 27},  {97, 100, 27},          {98, 3, 27},
    };
    // Item 115 follows the sign of its value: 12 gives 28, -30 gives 29 and 0 gives 21. Items 40
    // and 42 hold the same 100 yet give 28 and 29, so there the item decides. A missing value
    // gives 27 even for item 40.
    for (const auto& c : colours) EXPECT_EQ(W::StatItemColour(c.item, c.value), c.colour) << c.item << " " << c.value;
}

class TickBATableStats : public TickPaneFixture {
protected:
    // The cast yields null when the pane's child is of another class, so each test asserts the
    // pointer before using it.
    W* Show(const char* symbol) { return dynamic_cast<W*>(ShowSubKind(symbol, 7)); }
    // Reads the field from the newest record, at count - 1. With no records it returns QV_MISSING,
    // the same value the window is expected to report, so comparisons also hold for an empty
    // table.
    static int Last(CStockKey* key, int kind, int field) {
        const int n = key->GetTickCurrentIndex(kind);
        return n > 0 ? key->GetTickField(kind, n - 1, field) : QV_MISSING;
    }
};

TEST_F(TickBATableStats, IndexMarketStatistics) {
    W* w = Show("TSE.TW");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    Run(30);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(w->IsAvailable()) << "an index is offered its market statistics";
    EXPECT_EQ(w->GetMarket(), 1);
    // Has to pass before the rest: the check of the second section below reads record 0 directly,
    // without the empty-table guard that Last has.
    ASSERT_GT(key->GetTickCurrentIndex(TICK_STATS_WHOLE), 0);
    CString text;
    const int bid = w->GetMarketStatValue(40, text, FALSE);
    EXPECT_EQ(bid, Last(key, TICK_STATS_WHOLE, 40));
    CString askText;
    const int ask = w->GetMarketStatValue(42, askText, FALSE);
    // Item 115 is derived, not read: 500 at the bid and 300 at the ask give 200. If either is
    // missing the result is missing too, so the marker never enters the subtraction.
    EXPECT_EQ(w->GetMarketStatValue(115, text, FALSE), bid == QV_MISSING || ask == QV_MISSING ? QV_MISSING : bid - ask);
    EXPECT_EQ(w->GetMarketStatValue(40, text, TRUE), key->GetTickField(TICK_STATS_WHOLE, 0, 40))
        << "the second section reads the first record";
    // Market 4's first section adds the two others.
    CTickModeData* data = pane->GetTickModeData(1);
    // This changes only the settings record; the OnSymbolChanged that follows makes the window
    // take the stored market over.
    data->SetBAMarket(4);
    w->OnSymbolChanged();
    EXPECT_EQ(w->GetMarket(), 4);
    CString a, b;
    // Sections 2 and 3 are read on their own first, because section 1 is then checked as their
    // sum: 120 and 80 would give 200, and one missing part makes the sum missing.
    const int two = w->GetMarketSectionValue(40, a, 2), three = w->GetMarketSectionValue(40, b, 3);
    EXPECT_EQ(two, Last(key, TICK_SUB_MARKET1, 40));
    EXPECT_EQ(w->GetMarketSectionValue(40, text, 1), two == QV_MISSING || three == QV_MISSING ? QV_MISSING : two + three);
    SavePanePicture("tick-batable-market4.png");
    // Without the limit orders: field 40 less field 351 of the same record.
    data->SetBAMarket(1);
    // Set together with market 1, since the expected figures below come from TICK_STATS_WHOLE; one
    // OnSymbolChanged then applies both settings.
    data->SetNoUpDown(1);
    w->OnSymbolChanged();
    EXPECT_TRUE(w->GetNoUpDown());
    const int limit = Last(key, TICK_STATS_WHOLE, 351);
    const int raw = Last(key, TICK_STATS_WHOLE, 40);
    // With 900 in field 40 and 150 in field 351 the window has to report 750. A missing field 351
    // makes the result missing instead of leaving the raw 900.
    EXPECT_EQ(w->GetMarketStatValue(40, text, FALSE), raw == QV_MISSING || limit == QV_MISSING ? QV_MISSING : raw - limit);
    EXPECT_EQ(w->GetMarketStatValue(97, text, FALSE), Last(key, TICK_STATS_WHOLE, 97)) << "traded figures stay";
    // Put back before the picture is saved, so that it shows the table with the limit orders
    // included.
    data->SetNoUpDown(0);
    w->OnSymbolChanged();
    SavePanePicture("tick-batable-market.png");
    EXPECT_FALSE(w->GetMarketTitleBox().IsRectEmpty()) << "the grey title box names the market";
}

TEST_F(TickBATableStats, FutureQuoteStatistics) {
    W* w = Show("TX00.TF");
    ASSERT_NE(w, nullptr);
    Run(30);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->GetSymbolType(), 6);
    EXPECT_TRUE(w->IsAvailable());
    CString text;
    // The third argument selects the alternate captions and the fourth the second section. Both
    // are off here, so item 97 comes from FID_TOTAL_VOLUME and not from field 97.
    EXPECT_EQ(w->GetQuoteStatValue(97, text, FALSE, FALSE), key->GetField(FID_TOTAL_VOLUME))
        << "without the alternate captions the third row is the day's volume";
    EXPECT_EQ(w->GetQuoteStatValue(98, text, FALSE, FALSE), QV_MISSING);
    // The same string was passed to the call before, so this also shows that an item without a
    // value leaves no earlier text behind.
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(w->GetQuoteStatValue(40, text, FALSE, FALSE), key->GetField(40));
    // Whether a record has arrived depends on the served data, so the check applies only while
    // there is none. The value is then a real 0 and not QV_MISSING, which would be shown as "--".
    if (key->GetTickCurrentIndex(TICK_MARKET_STATS) < 1) {
        EXPECT_EQ(w->GetQuoteStatValue(40, text, FALSE, TRUE), 0);
        EXPECT_STREQ(text.GetString(), "0") << "the second section shows 0 before its first record";
    }
    SavePanePicture("tick-batable-future.png");
}

TEST_F(TickBATableStats, ForeignIndexQuoteStatistics) {
    CString text;
    W* x = Show("000001.SH");
    ASSERT_NE(x, nullptr);
    Run(30);
    CStockKey* key = x->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->GetSymbolType(), 11);
    EXPECT_EQ(x->GetQuoteStatValue(97, text, TRUE, FALSE), key->GetField(97)) << "the alternate third row is field 97";
    EXPECT_EQ(x->GetQuoteStatValue(311, text, TRUE, FALSE), QV_MISSING);
    SavePanePicture("tick-batable-stats11.png");
}

} // namespace

namespace {

TEST(TickBATableHKQueue, BoxColoursAlternateBySideAndLevel) {
    int fill = 0, frame = 0, back = 0;
    // The fill depends on whether the first two arguments add up to an even or odd number: 0+0 and
    // 1+1 give 124, 0+1 gives 125. Neighbouring boxes therefore differ along a side and across the
    // two sides.
    W::HKBoxColours(0, 0, fill, frame, back);
    EXPECT_EQ(fill, 124);
    EXPECT_EQ(frame, 126);
    EXPECT_EQ(back, 98);
    W::HKBoxColours(0, 1, fill, frame, back);
    EXPECT_EQ(fill, 125);
    EXPECT_EQ(frame, 127);
    EXPECT_EQ(back, 31);
    W::HKBoxColours(1, 1, fill, frame, back);
    EXPECT_EQ(fill, 124);
    // Pads with zeros to four digits; a longer number is kept whole and not cut.
    EXPECT_STREQ(CHKBrokerQueue::PadBroker(12).GetString(), "0012");
    EXPECT_STREQ(CHKBrokerQueue::PadBroker(12345).GetString(), "12345");
    // Broker names by number range: either bound or between them; rows of
    // more than three columns count too.
    CArray<CStringArray> table;
    // Builds one row with as many columns as are passed: lower bound, upper bound, then the name
    // if there is one.
    auto add = [&table](std::initializer_list<const char*> cols) {
        CStringArray row;
        for (const char* c : cols) row.Add(c);
        table.Add(row);
    };
    add({"0010", "0019", "Alpha", "extra"});
    add({"0100", "0100", "Beta"});
    add({"0200", "0300"});
    // The bounds are text with leading zeros but match as numbers, so 10 finds "0010". Both ends
    // belong to the range: 10 and 19 give Alpha, while 20 falls between two rows and gives an
    // empty text.
    EXPECT_STREQ(W::FindBrokerInfo(&table, 10).GetString(), "Alpha");
    EXPECT_STREQ(W::FindBrokerInfo(&table, 12).GetString(), "Alpha");
    EXPECT_STREQ(W::FindBrokerInfo(&table, 19).GetString(), "Alpha");
    EXPECT_STREQ(W::FindBrokerInfo(&table, 100).GetString(), "Beta");
    EXPECT_STREQ(W::FindBrokerInfo(&table, 250).GetString(), "") << "a row without a name column";
    EXPECT_STREQ(W::FindBrokerInfo(&table, 20).GetString(), "");
    EXPECT_STREQ(W::FindBrokerInfo(nullptr, 10).GetString(), "");
}

class TickBATableHKChild : public TickPaneFixture {};

// A Hong Kong stock's bid/ask detail shows its broker queue: every level
// takes its larger broker count + 2 rows on both sides.
TEST_F(TickBATableHKChild, BrokerQueueLevelsAndRows) {
    auto* w = dynamic_cast<W*>(ShowSubKind("0005.HK", 7));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    Run(30);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->GetSymbolType(), 16);
    EXPECT_TRUE(w->IsAvailable());
    w->OnSymbolChanged();
    Run(5);
    ASSERT_TRUE(w->BuildHKQueue()) << "the quote service serves the queue";
    const CHKBrokerQueue& q = w->GetHKQueue();
    // The sides may differ in depth, and the deeper one sets the number of levels.
    const int levels = std::max(q.GetLevelCountOf(0), q.GetLevelCountOf(1));
    ASSERT_EQ(w->GetLevelRows().GetSize(), levels);
    int rows = 0;
    for (int k = 0; k < levels; ++k) {
        // The shorter side has no level k beyond its own count, so it is taken as 0 brokers and
        // not asked. With 3 brokers on one side and 5 on the other, the level's entry is 5 and it
        // fills 7 rows.
        const int most = std::max(k < q.GetLevelCountOf(0) ? q.GetLevelBrokerCount(k, 0) : 0,
                                  k < q.GetLevelCountOf(1) ? q.GetLevelBrokerCount(k, 1) : 0);
        EXPECT_EQ(static_cast<int>(w->GetLevelRows()[k]), most) << k;
        rows += most + 2;
    }
    EXPECT_EQ(w->GetHKQueueRowCount(), rows);
    int level = -1, inLevel = -1;
    // Rows count from 0 across all levels. If level 0 has 5 brokers it fills rows 0 to 6, and row
    // 7 is the first of level 1. This needs a queue of at least two levels.
    ASSERT_TRUE(w->HKRowToLevel(static_cast<int>(w->GetLevelRows()[0]) + 2, level, inLevel));
    EXPECT_EQ(level, 1);
    EXPECT_EQ(inLevel, 0) << "the next level starts with its price row";
    // The total is one past the last valid row, so it belongs to no level.
    EXPECT_FALSE(w->HKRowToLevel(rows, level, inLevel));
    SavePanePicture("tick-batable-hkqueue.png");
    // Depends on how many rows the served queue has; when they all fit, there is nothing to scroll
    // and no second picture.
    if (w->IsScrollNeeded()) {
        w->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
        EXPECT_GT(w->GetScrollPosition(), 0);
        SavePanePicture("tick-batable-hkqueue-down.png");
    }
}

} // namespace

namespace {

TEST(TickBATableBrokers, RowsFromBrokerRecords) {
    std::vector<W::BrokerRecord> records;
    records.push_back({"9200", 3, 250, 1510, 48});
    records.push_back({"9300", 7, 0, 1520, 49});
    records.push_back({"9400", 2, QV_MISSING, 1505, 50});   // any code but 48 is the ask side
    W::BrokerRows bids, asks;
    int bidCount = -1, askCount = -1;
    // The arguments after the records are the symbol type, the scale and the info kind that is
    // stored in the rows. For the first record the volume is 3 + 250 / 1000 = 3.25.
    W::CollectBrokerRows(records, 12, 1000, 1, bids, bidCount, asks, askCount);
    ASSERT_EQ(bidCount, 1);
    ASSERT_EQ(askCount, 2);
    EXPECT_DOUBLE_EQ(bids[0].GetVolume(), 3.25) << "the fraction is in thousandths of the scale";
    EXPECT_STREQ(bids[0].GetCode().GetString(), "9200");
    EXPECT_EQ(asks[1].GetPrice(), 1505);
    EXPECT_EQ(bids[0].GetInfoKind(), 1);
    // The sum is 7 + 2: the missing fraction of the third record counts as nothing and does not
    // drop the row.
    EXPECT_DOUBLE_EQ(W::SumRowQuantities(asks, askCount), 9.0);
    // Without a scale an emerging stock's records are all skipped.
    W::CollectBrokerRows(records, 12, 0, 1, bids, bidCount, asks, askCount);
    // The counts were 1 and 2 after the call before, so each call starts its output afresh and
    // does not append.
    EXPECT_EQ(bidCount + askCount, 0);
    // Other types take the quantity as it is; a side keeps at most 20 rows.
    records.clear();
    // Quantities run from 10 to 34. The fraction of 999 is there to show up in the volume if type
    // 27 were to use it.
    for (int i = 0; i < 25; ++i) records.push_back({"D1", 10 + i, 999, 100, 48});
    W::CollectBrokerRows(records, 27, QV_MISSING, 5, bids, bidCount, asks, askCount);
    EXPECT_EQ(bidCount, W::kBrokerRows);
    EXPECT_EQ(askCount, 0);
    // The first 20 records are kept and the last five dropped: row 19 holds 10 + 19 = 29, with no
    // fraction added.
    EXPECT_DOUBLE_EQ(bids[19].GetVolume(), 29.0);
    EXPECT_EQ(bids[0].GetInfoKind(), 5);
    // Bid boxes alternate 124, 125, ...; ask boxes start with 125.
    int fill = 0, border = 0;
    W::BrokerBoxColours(0, 0, fill, border);
    EXPECT_EQ(fill, 124);
    EXPECT_EQ(border, 126);
    W::BrokerBoxColours(0, 1, fill, border);
    EXPECT_EQ(fill, 125);
    EXPECT_EQ(border, 127);
    W::BrokerBoxColours(1, 0, fill, border);
    EXPECT_EQ(fill, 125);
}

} // namespace
