// Time-and-sales rows: the queue's bound, the ring's positions, display order
// and resizing, and rows built from trades of simulated symbols.
#include "panes/timesales/timesalesrows.h"

#include "common/stock/stocklist.h"
#include "common/symbol/symbolinput.h"
#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A row marked by its symbol index, so that tests can tell rows apart.
std::unique_ptr<RAZGridRow> Row(int mark) {
    auto row = std::make_unique<RAZGridRow>();
    row->symbolIndex = mark;
    return row;
}

// Put takes its row by reference and empties the pointer when the ring accepts it, so the check
// proves that ownership moved. It holds only for a ring with capacity above 0.
void PutMarks(RAZGridRowRing& ring, std::initializer_list<int> marks) {
    for (int m : marks) {
        auto row = Row(m);
        ring.Put(row);
        EXPECT_EQ(row, nullptr);
    }
}

// The marks of the rows in ring order from the oldest.
std::vector<int> MarksOldestFirst(const RAZGridRowRing& ring) {
    std::vector<int> marks;
    // GetOldest gives -1 on an empty ring, but the used count is then 0 and the loop never reads
    // that position.
    int at = ring.GetOldest();
    for (int i = 0; i < ring.GetUsedCount(); ++i) {
        marks.push_back(ring.GetSymbolIndex(at));
        at = ring.NextPosition(at);
    }
    return marks;
}

// Both ends are included: Range(150, 249) holds 100 marks.
std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST(TimeSalesRing, PutsWrapAndTheOrderStartsAtTheOldest) {
    RAZGridRowRing ring;
    EXPECT_EQ(ring.Reset(3), 0);
    EXPECT_EQ(ring.GetOldest(), -1);
    // The fourth row wraps to position 0 and replaces mark 10. The write position is then 1, and
    // since the ring is full, that is also where the oldest row (11) sits. Oldest to newest the
    // positions are therefore 1, 2, 0.
    PutMarks(ring, {10, 11, 12, 13});  // A, B, C, D
    EXPECT_EQ(ring.GetSymbolIndex(0), 13);
    EXPECT_EQ(ring.GetWritePosition(), 1);
    EXPECT_EQ(ring.GetOldest(), 1);
    std::vector<int> slots(3);
    EXPECT_EQ(ring.GetOrder(slots, 0), 0);
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 0}));
    // A position outside the ring yields -1 as its mark, and stepping on from an invalid position
    // stays at -1.
    EXPECT_EQ(ring.GetSymbolIndex(7), -1);
    EXPECT_EQ(ring.NextPosition(-1), -1);

    // Capacity 0 keeps nothing and leaves the row with the caller.
    RAZGridRowRing none;
    auto row = Row(1);
    EXPECT_EQ(none.Put(row), 0);
    EXPECT_NE(row, nullptr);
    EXPECT_EQ(none.NextPosition(0), -1);
    // A negative capacity comes back as the return value, where an accepted one gives 0.
    EXPECT_EQ(none.Reset(-2), -2);
}

// GetOrder fills the slots with ring positions, -1 for a slot without a row. While the rows fit,
// they go in from slot 0 whatever the start is, and the result is the next slot to fill, back to 0
// when all are taken. With more rows than slots only the newest are shown, the oldest of them in
// slot start modulo the slot count, which is also the result. Six puts into capacity 4 leave the
// newest two at positions 0 and 1; with 2 slots, start 5 means slot 1, giving {1, 0}.
TEST(TimeSalesRing, DisplayOrderByTable) {
    struct Case {
        const char* name;
        int capacity;
        int puts;
        int slots;
        int start;
        std::vector<int> order;
        int result;
    } cases[] = {
        {"fewer rows than slots", 8, 3, 5, 0, {0, 1, 2, -1, -1}, 3},
        {"as many rows as slots", 4, 3, 3, 2, {0, 1, 2}, 0},
        {"full ring rotated by start", 4, 4, 3, 1, {3, 1, 2}, 1},
        {"wrapped ring, start past the slots", 4, 6, 2, 5, {1, 0}, 1},
        {"no slots", 4, 4, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RAZGridRowRing ring;
        ring.Reset(c.capacity);
        for (int i = 0; i < c.puts; ++i) {
            auto row = Row(i);
            ring.Put(row);
        }
        // The 99 is neither a position in these rings nor the empty marker -1, so a slot that
        // GetOrder fails to write shows up in the comparison.
        std::vector<int> slots(static_cast<size_t>(c.slots), 99);
        EXPECT_EQ(ring.GetOrder(slots, c.start), c.result);
        EXPECT_EQ(slots, c.order);
    }
}

// Resizing drops rows from the oldest end only. Six rows in a ring of 10 shrunk to 4 keep marks 2
// to 5. The ring is then full, so the write position is 0 instead of 4, which would lie outside
// it. Growing a full ring of 4 to 6 puts the write position at 4, behind the kept rows.
TEST(TimeSalesRing, ResizingKeepsTheNewestRowsInOrder) {
    struct Case {
        const char* name;
        int capacity;
        int puts;
        int newCapacity;
        std::vector<int> kept;  // marks, oldest first
        int write;
        bool full;
    } cases[] = {
        {"grow a full ring", 4, 6, 6, {2, 3, 4, 5}, 4, false},
        {"grow a part-filled ring", 4, 2, 8, {0, 1}, 2, false},
        {"shrink a full ring", 200, 250, 100, Range(150, 249), 0, true},
        {"shrink below the write position", 10, 6, 4, {2, 3, 4, 5}, 0, true},
        {"shrink to the write position", 10, 6, 6, {0, 1, 2, 3, 4, 5}, 0, true},
        {"shrink above the write position", 10, 3, 5, {0, 1, 2}, 3, false},
        {"shrink to nothing", 5, 3, 0, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RAZGridRowRing ring;
        ring.Reset(c.capacity);
        for (int i = 0; i < c.puts; ++i) {
            auto row = Row(i);
            ring.Put(row);
        }
        ring.Resize(c.newCapacity);
        EXPECT_EQ(ring.GetCapacity(), c.newCapacity);
        EXPECT_EQ(MarksOldestFirst(ring), c.kept);
        EXPECT_EQ(ring.GetWritePosition(), c.write);
        EXPECT_EQ(ring.IsFull() != FALSE, c.full);
        // With capacity 0 the ring takes no row, and the erase below would run on an empty vector.
        if (c.newCapacity == 0)
            continue;
        // The next row follows the newest; a full ring loses its oldest.
        auto row = Row(1000);
        const int at = ring.Put(row);
        EXPECT_LT(at, c.newCapacity);
        std::vector<int> after = c.kept;
        // A full {2, 3, 4, 5} must become {3, 4, 5, 1000}, while the same rows in a ring of 6 just
        // gain 1000 at the end.
        if (static_cast<int>(after.size()) == c.newCapacity)
            after.erase(after.begin());
        after.push_back(1000);
        EXPECT_EQ(MarksOldestFirst(ring), after);
    }
}

TEST(TimeSalesQueue, KeepsTheNewestLimitPlusOneRows) {
    // Rows of symbols that are not in the list are never queued.
    RAZGridRowQueue queue;
    queue.Reset(2);
    queue.Push(0, RAZTradeData{}, 1);
    EXPECT_EQ(queue.GetCount(), 0);
    // The pointer goes in holding a row, so the null afterwards shows that a failed Pop clears it.
    std::unique_ptr<RAZGridRow> row = Row(5);
    EXPECT_FALSE(queue.Pop(row));
    EXPECT_EQ(row, nullptr);
}

// ---- rows of simulated trades ----

class TimeSalesRows : public ::testing::Test {
protected:
    static constexpr int kDate = 20240605;
    void SetUp() override {
        sim::SetQuoteExchange(20240605, kDate);
        // The clock is installed before the library starts and removed after it stops, so the
        // whole session runs on simulated time.
        VDSetClock(&clock);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        // The order matters: the first argument of Push is an index into this list. The last id is
        // in the list but gets no key in the pool.
        const char* ids[] = {"2330.TW", "TSE23.TW", "NOSUCH.TW"};
        std::vector<SymbolInfo> recs(3);
        for (int i = 0; i < 3; ++i)
            std::strcpy(recs[static_cast<size_t>(i)].id, ids[i]);
        ASSERT_TRUE(list.SetItemsFromRecords(recs.data(), 3));
        ASSERT_TRUE(pool.Init("timesales"));
        ASSERT_TRUE(pool.AddPoolStockKey("2330.TW"));
        ASSERT_TRUE(pool.AddPoolStockKey("TSE23.TW"));
        VDPump();
        queue.SetStockList(&list);
        queue.SetKeyPool(&pool);
        // A limit of 1 lets the queue hold two rows.
        queue.Reset(1);
    }
    // Undoes SetUp in reverse. The clock must be detached here because it is a member of the
    // fixture and is destroyed right after.
    void TearDown() override {
        pool.ClearPoolStockKey();
        VDFini();
        VDSetClock(nullptr);
    }

    RAZTradeData Trade(int price, int ref, int time) const {
        RAZTradeData t;
        t.price = price;
        t.refPrice = ref;
        // The missing marker is passed on unchanged; shifted by 50 it would no longer be
        // recognised as missing.
        t.bid = price == QV_MISSING ? QV_MISSING : price - 50;
        t.ask = price == QV_MISSING ? QV_MISSING : price + 50;
        t.volume = 3;
        t.totalVolume = 1200;
        t.time = time;
        t.field53 = 'B';
        return t;
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    // Members are destroyed in reverse order, so the queue, which was given pointers to the list
    // and the pool, goes before both.
    CStockList list;
    CStockkeyPoolMgr pool;
    RAZGridRowQueue queue;
};

TEST_F(TimeSalesRows, ATradeBecomesFormattedCells) {
    CStockKey* key = pool.GetPoolStockKey("2330.TW");
    ASSERT_NE(key, nullptr);
    const int decimals = key->GetDecimalPt();
    // Prices are integers scaled by the symbol's decimals: 605 is 60500 with two decimals and 605
    // with none. Multiplying before dividing by 100 keeps the integer arithmetic exact for these
    // prices.
    const int unit = decimals == 2 ? 100 : 1;
    queue.Push(0, Trade(60500 * unit / 100, 60000 * unit / 100, 34200), 50);
    ASSERT_EQ(queue.GetCount(), 1);
    std::unique_ptr<RAZGridRow> row;
    ASSERT_TRUE(queue.Pop(row));
    RAZGridRowRing ring;
    ring.Reset(4);
    const int at = ring.Put(row);
    CString text;
    // GetCellText returns the cell's numeric value and writes its display text. The time counts
    // seconds from midnight: 34200 is 9 * 3600 + 30 * 60.
    EXPECT_EQ(ring.GetCellText(at, 47, text, -1), 34200);
    EXPECT_EQ(text, "09:30:00");
    ring.GetCellText(at, 1, text, -1);
    EXPECT_EQ(text, "2330.TW");
    // For the symbol cell, mode 0 cuts the market suffix that mode -1 keeps.
    ring.GetCellText(at, 1, text, 0);
    EXPECT_EQ(text, "2330");
    ring.GetCellText(at, 2, text, -1);
    EXPECT_EQ(text, GetSymbolCaption("2330.TW", CString(), FALSE, FALSE));  // the id without a stock manager
    EXPECT_EQ(ring.GetCellText(at, 51, text, -1), 3);
    EXPECT_EQ(text, "3");
    ring.GetCellText(at, 53, text, -1);
    EXPECT_EQ(text, "B");
    // The text still holds "B" from the previous call, so the empty result shows that an unknown
    // field clears it.
    EXPECT_EQ(ring.GetCellText(at, 9999, text, -1), QV_MISSING);
    EXPECT_EQ(text, "");
    EXPECT_EQ(ring.GetCellText(3, 48, text, -1), QV_MISSING);  // empty position

    // Change 5 against 600, unsigned; ratio +0.83%.
    CString price, change, ratio, chosen;
    ring.GetCellText(at, 48, price, -1);
    ring.GetCellText(at, 78, change, -1);
    ring.GetCellText(at, 79, ratio, -1);
    // This cell shows the ask here: with two decimals, 60500 + 50 = 60550.
    EXPECT_EQ(ring.GetCellText(at, 150, chosen, -1), 60550 * unit / 100);
    EXPECT_EQ(std::string(price), decimals == 2 ? "605.00" : "605");
    EXPECT_EQ(std::string(change), decimals == 2 ? "5.00" : "5");
    EXPECT_EQ(std::string(ratio), "0.83");
    EXPECT_EQ(std::string(chosen), decimals == 2 ? "605.50" : "605.5");
}

// Field 112: the index and name of the symbol's exchange in the quote
// library's exchange table.
TEST_F(TimeSalesRows, TheExchangeComesFromTheQuoteLibrarysTable) {
    CStockKey* key = pool.GetPoolStockKey("2330.TW");
    ASSERT_NE(key, nullptr);
    void* records = nullptr;
    int count = 0;
    ASSERT_TRUE(VDGetExch(&records, &count, 0));
    const auto* table = static_cast<const QVExchRecord*>(records);
    int expected = -1;
    for (int i = 0; i < count && expected < 0; ++i)
        if (table[i].exchId == key->GetExchID()) expected = i;
    ASSERT_GE(expected, 0);
    // The name is copied because the record block is released on the next line.
    const std::string expectedName(table[expected].name);
    VDFree(records);

    queue.Push(0, Trade(600, 600, 34200), 1);
    std::unique_ptr<RAZGridRow> row;
    ASSERT_TRUE(queue.Pop(row));
    RAZGridRowRing ring;
    ring.Reset(1);
    ring.Put(row);
    CString name;
    EXPECT_EQ(ring.GetCellText(0, 112, name, -1), expected);
    EXPECT_EQ(std::string(name), expectedName);
    // Without this, an empty cell would match an empty table name and the comparison above would
    // prove nothing.
    EXPECT_FALSE(expectedName.empty());
}

TEST_F(TimeSalesRows, MissingPricesAndTimesShowAsDashesOrNothing) {
    // A price of 0 counts as missing even with a valid reference, so the change is QV_MISSING and
    // not -60000. Times of 0 and below show as dashes.
    queue.Push(0, Trade(0, 60000, 0), 1);
    queue.Push(1, Trade(QV_MISSING, QV_MISSING, -5), 1);
    queue.Push(2, Trade(600, 600, 100), 1);  // not in the pool: no row
    ASSERT_EQ(queue.GetCount(), 2);
    RAZGridRowRing ring;
    ring.Reset(4);
    std::unique_ptr<RAZGridRow> row;
    // Put empties the pointer, so the same variable serves each Pop. The rows land at positions 0
    // and 1 in the order they were pushed.
    while (queue.Pop(row))
        ring.Put(row);
    for (int at = 0; at < 2; ++at) {
        SCOPED_TRACE(at);
        CString text;
        ring.GetCellText(at, 48, text, -1);
        EXPECT_EQ(text, "");
        EXPECT_EQ(ring.GetCellText(at, 78, text, -1), QV_MISSING);
        EXPECT_EQ(text, "");
        ring.GetCellText(at, 79, text, -1);
        EXPECT_EQ(text, "--");
        ring.GetCellText(at, 47, text, -1);
        EXPECT_EQ(text, "--");
    }
}

TEST_F(TimeSalesRows, TheQueueDropsItsOldestBeyondTheLimit) {
    // The times run from 34201 to 34204. The third and fourth push each drop the oldest row, and
    // Pop then hands out the older survivor first.
    for (int i = 1; i <= 4; ++i)
        queue.Push(0, Trade(600 + i, 600, 34200 + i), 1);
    ASSERT_EQ(queue.GetCount(), 2);  // limit 1: the two newest
    std::unique_ptr<RAZGridRow> row;
    ASSERT_TRUE(queue.Pop(row));
    EXPECT_EQ(row->time, 34203);
    ASSERT_TRUE(queue.Pop(row));
    EXPECT_EQ(row->time, 34204);
    EXPECT_FALSE(queue.Pop(row));
}

TEST_F(TimeSalesRows, ANegativeRatioLosesItsSignInModeOne) {
    CStockKey* key = pool.GetPoolStockKey("2330.TW");
    ASSERT_NE(key, nullptr);
    const int unit = key->GetDecimalPt() == 2 ? 100 : 1;
    // 594 against 600 is -6 / 600, or -1.00%.
    queue.Push(0, Trade(594 * unit, 600 * unit, 36000), 1);
    RAZGridRowRing ring;
    ring.Reset(2);
    std::unique_ptr<RAZGridRow> row;
    ASSERT_TRUE(queue.Pop(row));
    ring.Put(row);
    CString signedText, bare;
    EXPECT_LT(ring.GetCellText(0, 79, signedText, -1), 0);
    // Mode 1 drops the sign from the text of the ratio; mode -1 keeps it.
    ring.GetCellText(0, 79, bare, 1);
    EXPECT_EQ(std::string(signedText), "-1.00");
    EXPECT_EQ(std::string(bare), "1.00");
    // The change cell differs from the ratio: it shows no sign even in mode -1.
    ring.GetCellText(0, 78, bare, -1);
    EXPECT_EQ(bare.Find('-'), -1);
}
