// Reading the order queue at one price from its tick stream: the price, the
// order volumes and the update commands, and comparing two records.
#include "panes/tick/bidask/orderqueuedata.h"

#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvstock/store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kKind = TICK_BID_QUEUE;

// A key over a store of its own, whose queue stream the test writes.
class StreamKey : public CStockKey {
public:
    // Binds the key by filling m_data directly, with no symbol lookup. The two decimals matter to
    // the tests: a price cell of 58150 reads as "581.50".
    StreamKey() {
        qv::SymbolStatic st;
        st.id = "2330.TW";
        st.decimals = 2;
        st.symbolType = 1;
        m_data = std::make_shared<qv::SymbolData>(st);
        m_data->EnsureTicks(kKind);
    }
    // Row 0 the price (in price units), then the cells.
    void SetStream(int price, const std::vector<int>& cells) {
        qv::TickSeries* s = m_data->EnsureTicks(kKind);
        s->Clear();
        // Price, counts, volumes and commands all go into this one column, one number per row, so
        // a cell's meaning depends only on its position.
        const int column = s->Column(FID_PRICE);
        s->AppendRow()[column] = price;
        for (int v : cells) s->AppendRow()[column] = v;
    }
    void ClearStream() { m_data->EnsureTicks(kKind)->Clear(); }
};

std::vector<std::string> DataOf(const COrderQueueData& q, int i) {
    std::vector<std::string> out;
    for (int j = 0; j < q.GetCmdCount(i); ++j) out.emplace_back(q.GetCmdData(i, j).GetString());
    // A command can report a count of 0 and still hold a text: type 5 at the end of the stream
    // gives "0". This line picks that text up, which the loop above would miss.
    if (q.GetCmdCount(i) == 0 && !q.GetCmdData(i, 0).IsEmpty()) out.emplace_back(q.GetCmdData(i, 0).GetString());
    return out;
}

struct Cmd {
    int type;
    int count;
    std::vector<std::string> data;
};

// After the price come the order count, that many volumes, then commands until the stream ends or
// a type 0. Type 2 stands alone, type 5 takes one value, types 1 and 4 take a count and that many
// values, and type 3 takes a count of pairs. So 1, 7, 3, 2, 1, 4, 6 is one order of volume 7 and a
// type 3 command with the pairs "1,4" and "6,-1", the missing half read as -1. An unknown type
// takes a count but no values, so the next cell is a type again. At most five commands are kept.
TEST(OrderQueueData, DecodesStreams) {
    struct Case {
        const char* name;
        std::vector<int> cells;   // after the price row
        // Load's result: 1 only when volumes were read. The total is kept even when Load gives 0,
        // as with a lone count of 3.
        int loaded;
        int total;
        std::vector<uint32_t> vols;
        std::vector<Cmd> cmds;
    } cases[] = {
        {"price alone", {}, 0, 0, {}, {}},
        {"price and count", {3}, 0, 3, {}, {}},
        {"no orders", {0, 5}, 0, 0, {}, {}},
        {"volumes only", {3, 10, 20, 30}, 1, 3, {10, 20, 30}, {}},
        {"three commands", {1, 7, 2, 5, 7, 1, 2, 8, 9}, 1, 1, {7},
         {{2, 0, {}}, {5, 1, {"7"}}, {1, 2, {"8", "9"}}}},
        {"pairs cut short", {1, 7, 3, 2, 1, 4, 6}, 1, 1, {7}, {{3, 2, {"1,4", "6,-1"}}}},
        {"six commands give five", {1, 7, 2, 2, 2, 2, 2, 2}, 1, 1, {7},
         {{2, 0, {}}, {2, 0, {}}, {2, 0, {}}, {2, 0, {}}, {2, 0, {}}}},
        {"type 0 ends the list", {1, 7, 2, 5, 3, 0, 1, 1, 9}, 1, 1, {7}, {{2, 0, {}}, {5, 1, {"3"}}}},
        {"last type without count", {1, 7, 4}, 1, 1, {7}, {{4, 0, {}}}},
        {"last type 5 without value", {1, 7, 5}, 1, 1, {7}, {{5, 0, {"0"}}}},
        {"negative count drops the command", {1, 7, 2, 1, -1, 2}, 1, 1, {7}, {{2, 0, {}}}},
        {"unknown type keeps its count", {1, 7, 7, 3, 1, 1, 5}, 1, 1, {7},
         {{7, 3, {"", "", ""}}, {1, 1, {"5"}}}},
        {"removed orders", {2, 10, 20, 4, 2, 1, 0}, 1, 2, {10, 20}, {{4, 2, {"1", "0"}}}},
        // counts no queue can have are refused before anything is sized by them
        {"order count past any queue", {2000000, 5, 6}, 0, 2000000, {}, {}},
        {"command count past any queue", {1, 7, 2, 1, 2000000, 5}, 1, 1, {7}, {{2, 0, {}}}},
    };
    StreamKey key;
    for (const Case& c : cases) {
        key.SetStream(58150, c.cells);
        COrderQueueData q;
        EXPECT_EQ(q.Load(&key, kKind), c.loaded) << c.name;
        EXPECT_STREQ(q.GetPrice(), "581.50") << c.name;
        EXPECT_EQ(q.TotalVolCnt, c.total) << c.name;
        EXPECT_EQ(q.Vols, c.vols) << c.name;
        ASSERT_EQ(q.GetCmdCount(), static_cast<int>(c.cmds.size())) << c.name;
        for (size_t i = 0; i < c.cmds.size(); ++i) {
            const int n = static_cast<int>(i);
            EXPECT_EQ(q.GetCmdType(n), c.cmds[i].type) << c.name << " command " << i;
            EXPECT_EQ(q.GetCmdCount(n), c.cmds[i].count) << c.name << " command " << i;
            EXPECT_EQ(DataOf(q, n), c.cmds[i].data) << c.name << " command " << i;
        }
        // Indexes outside the record give 0 or an empty text, also for the cases that have no
        // commands at all.
        EXPECT_EQ(q.GetCmdType(-1), 0);
        EXPECT_EQ(q.GetCmdType(q.GetCmdCount()), 0);
        EXPECT_TRUE(q.GetCmdData(0, 99).IsEmpty());
        EXPECT_EQ(q.GetVolume(99), 0u);
    }
}

// Load returns 0 both times, so the result alone does not tell a kept record from an emptied one.
TEST(OrderQueueData, NoKeyLeavesTheRecordAndAnEmptyStreamEmptiesIt) {
    StreamKey key;
    key.SetStream(100, {2, 4, 6});
    COrderQueueData q;
    ASSERT_EQ(q.Load(&key, kKind), 1);
    EXPECT_EQ(q.Load(nullptr, kKind), 0);
    EXPECT_EQ(q.Vols.size(), 2u);
    key.ClearStream();
    EXPECT_EQ(q.Load(&key, kKind), 0);
    EXPECT_TRUE(q.GetPrice().IsEmpty());
    EXPECT_TRUE(q.Vols.empty());
    EXPECT_EQ(q.TotalVolCnt, 0);
}

TEST(OrderQueueData, ComparesAndCopiesDeeply) {
    StreamKey key;
    // Three volumes, then a type 1 command with "40" and a type 3 command with the single pair
    // "0,15".
    const std::vector<int> cells = {3, 10, 20, 30, 1, 1, 40, 3, 1, 0, 15};
    key.SetStream(58150, cells);
    COrderQueueData a, b;
    ASSERT_EQ(a.Load(&key, kKind), 1);
    ASSERT_EQ(b.Load(&key, kKind), 1);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a == a);

    // a change of a volume, of the price or of a data text makes them differ
    struct Change {
        int price;
        size_t cell;
        int value;
    } changes[] = {{58150, 1, 11}, {58200, 0, 3}, {58150, 6, 41}, {58150, 10, 16}};
    for (const Change& ch : changes) {
        std::vector<int> changed = cells;
        changed[ch.cell] = ch.value;
        key.SetStream(ch.price, changed);
        COrderQueueData c;
        c.Load(&key, kKind);
        EXPECT_TRUE(a != c) << ch.cell << " " << ch.value;
    }

    // a copy owns its commands: loading into it leaves the original alone
    COrderQueueData copy(a);
    EXPECT_TRUE(copy == a);
    COrderQueueData assigned;
    assigned = a;
    EXPECT_TRUE(assigned == a);
    key.SetStream(100, {1, 5, 2});
    copy.Load(&key, kKind);
    assigned.Reset();
    ASSERT_EQ(a.GetCmdCount(), 2);
    EXPECT_EQ(a.GetCmdType(1), 3);
    EXPECT_STREQ(a.GetCmdData(1, 0), "0,15");
    EXPECT_TRUE(a == b);
    // The records compare equal although their UpdateCmd entries differ, so equality rests on what
    // the commands hold.
    EXPECT_NE(a.UpdateCmd[0], b.UpdateCmd[0]);
}

} // namespace
