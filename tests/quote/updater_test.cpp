// The updater that applies exchange updates to a symbol's store, on a store of
// its own (no quote service).
#include "qvstock/updater.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The order queue at the best bid as its stream: one cell per row.
std::vector<int32_t> QueueCells(const qv::SymbolData& data) {
    std::vector<int32_t> cells;
    const qv::TickSeries* queue = data.Ticks(TICK_BID_QUEUE);
    if (!queue) return cells;
    const int column = queue->Column(FID_PRICE);
    for (int r = 0; r < queue->Count(); ++r) cells.push_back(queue->Get(r, column));
    return cells;
}

qv::SymbolData SpreadFuture() {
    qv::SymbolStatic st;
    st.id = "TXS.TF";
    st.decimals = 2;
    st.symbolType = 6;
    st.subType = 1;
    qv::SymbolData data(st);
    data.EnsureTicks(TICK_BID_QUEUE);
    return data;
}

TEST(QuoteUpdater, OrderQueueStreamKeepsThePriceWithItsSign) {
    // spread futures trade at 0 and below: the queue keeps the sign; the
    // level's volume is shared by its orders
    struct Case {
        int32_t price, volume, orders;
        std::vector<int32_t> cells;
    } cases[] = {
        {-50, 10, 2, {-50, 2, 5, 5, 5, 2}},
        {-150, 3, 1, {-150, 1, 3, 5, 1}},
        {0, 4, 4, {0, 4, 1, 1, 1, 1, 5, 4}},
        {12345, 7, 2, {12345, 2, 3, 4, 5, 2}},
    };
    for (const Case& c : cases) {
        qv::SymbolData data = SpreadFuture();
        qv::QuoteUpdater up;
        up.Attach(&data);
        up.StartDay(20240605);
        qv::BookUpdate book{};
        book.secs = 10 * 3600;
        book.bid[0] = {c.price, c.volume, c.orders};
        up.ApplyBook(book);
        EXPECT_EQ(QueueCells(data), c.cells) << c.price;
        EXPECT_EQ(data.Field(FID_BID), c.price);
        EXPECT_NE(up.dirtyKinds & (1ULL << TICK_BID_QUEUE), 0u);
    }
}

TEST(QuoteUpdater, OrderQueueStreamTellsWhatChangedAtTheSamePrice) {
    // from a queue 4, 4, 4 (12 at 100.00, three orders) each next book at
    // the same price gives the queue before it and the commands that change it
    struct Step {
        int32_t secs, volume, orders;
        std::vector<int32_t> cells;
    } steps[] = {
        {36000, 12, 3, {10000, 3, 4, 4, 4, 5, 3}},
        // 5 traded: the head order and one lot of the next
        {36002, 7, 2, {10000, 3, 4, 4, 4, 4, 1, 0, 3, 1, 1, 3, 5, 2}},
        // 6 more at the tail, in two orders
        {36004, 13, 4, {10000, 2, 3, 4, 1, 2, 3, 3, 5, 4}},
        // on an odd second a drop by the volume of an inner order cancels it
        {36005, 9, 3, {10000, 4, 3, 4, 3, 3, 4, 1, 1, 5, 3}},
        // a new price starts a new queue
        {36006, 6, 3, {10050, 3, 2, 2, 2, 5, 3}},
    };
    qv::SymbolData data = SpreadFuture();
    qv::QuoteUpdater up;
    up.Attach(&data);
    up.StartDay(20240605);
    for (const Step& st : steps) {
        qv::BookUpdate book{};
        book.secs = st.secs;
        book.bid[0] = {st.secs == 36006 ? 10050 : 10000, st.volume, st.orders};
        up.ApplyBook(book);
        EXPECT_EQ(QueueCells(data), st.cells) << st.secs;
    }
    // no best bid: no queue
    qv::BookUpdate empty{};
    empty.secs = 36008;
    up.ApplyBook(empty);
    EXPECT_TRUE(QueueCells(data).empty());
}

} // namespace

namespace {

// Tick kind 31 holds one row for each price and side of the day, the rows in
// the order the prices first traded: a day of many prices on both sides, and
// the same again after a new day starts.
TEST(QuoteUpdater, PriceLevelsKeepOneRowForEachPriceAndSide) {
    qv::SymbolStatic st;
    st.id = "2330.TW";
    st.decimals = 2;
    qv::SymbolData data(st);
    data.EnsureTicks(TICK_PRICE_LEVELS);
    qv::QuoteUpdater up;
    up.Attach(&data);
    for (int day = 0; day < 2; ++day) {
        data.Ticks(TICK_PRICE_LEVELS)->Clear();
        up.StartDay(20240605 + day);
        std::map<std::pair<int32_t, int>, int32_t> expected;   // (price, side) -> volume
        std::vector<std::pair<int32_t, int>> firstSeen;
        int secs = 9 * 3600;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 150; ++i) {
                const int32_t price = 50000 + ((i * 37) % 150) * 50;   // 150 prices, out of order
                const int side = 1 + (i + round) % 2;
                const int32_t volume = 1 + (i + round) % 7;
                up.ApplyTrade({secs++, price, volume, side, QV_MISSING, QV_MISSING});
                if (!expected.count({price, side})) firstSeen.push_back({price, side});
                expected[{price, side}] += volume;
            }
        }
        up.ApplyTrade({secs++, 60000, 5, 0, QV_MISSING, QV_MISSING});   // no side: no level
        const qv::TickSeries* levels = data.Ticks(TICK_PRICE_LEVELS);
        ASSERT_EQ(levels->Count(), static_cast<int>(firstSeen.size())) << "day " << day;
        for (int r = 0; r < levels->Count(); ++r) {
            const auto [price, side] = firstSeen[static_cast<size_t>(r)];
            EXPECT_EQ(levels->RowData(r)[0], price) << r;
            EXPECT_EQ(levels->RowData(r)[1], (expected[{price, side}])) << r;
            EXPECT_EQ(levels->RowData(r)[2], side == 1 ? '0' : '1') << r;
        }
    }
}

// Trades that follow at the price and side of the one before add to the same
// level row, whatever came between (a trade without a side, the other side
// at the price, a book): a table of such runs, with a new day that opens at
// the last day's level and a series made in the middle of a day, each step
// checked against the rows a plain list of levels gives.
TEST(QuoteUpdater, RunsAtOnePriceAndSideAddToTheirOwnLevelRow) {
    struct Step {
        int32_t price, volume, side;
        int day = 0;   // 1: a new day starts (its rows cleared) before the trade; 2: the series is made before it
    };
    const Step steps[] = {
        {1000, 1, 0}, {1000, 2, 0, 2}, {1000, 3, 1}, {1000, 4, 1}, {1000, 5, 1}, {1000, 6, 2}, {1000, 7, 2},
        {1000, 8, 1}, {1005, 9, 1}, {1000, 10, 1}, {1000, 11, 0}, {1000, 12, 1}, {995, 13, 2}, {995, 14, 2},
        {1000, 15, 2}, {995, 16, 2}, {995, 17, 2, 1}, {995, 18, 2}, {1000, 19, 1}, {995, 20, 1}, {995, 21, 2},
    };
    qv::SymbolStatic st;
    st.id = "2330.TW";
    qv::SymbolData data(st);
    data.EnsureTicks(TICK_TRADE);
    qv::QuoteUpdater up;
    up.Attach(&data);
    up.StartDay(20240605);
    struct Level {
        int32_t price, volume, side;
    };
    std::vector<Level> model;
    int secs = 9 * 3600, n = 0;
    for (const Step& s : steps) {
        if (s.day == 1) {
            data.Ticks(TICK_PRICE_LEVELS)->Clear();
            up.StartDay(20240606);
            model.clear();
        }
        if (s.day == 2) data.EnsureTicks(TICK_PRICE_LEVELS);
        up.ApplyTrade({secs++, s.price, s.volume, s.side, QV_MISSING, QV_MISSING});
        if (n++ % 3 == 0) up.ApplyBook(qv::BookUpdate{secs, {{s.price, 1, 1}}, {{s.price + 5, 1, 1}}});
        const qv::TickSeries* levels = data.Ticks(TICK_PRICE_LEVELS);
        if (!levels) continue;
        if (s.side != 0) {
            auto at = std::find_if(model.begin(), model.end(),
                                   [&](const Level& l) { return l.price == s.price && l.side == s.side; });
            if (at == model.end()) model.push_back({s.price, s.volume, s.side});
            else at->volume += s.volume;
        }
        ASSERT_EQ(levels->Count(), static_cast<int>(model.size())) << "step " << n;
        for (int r = 0; r < levels->Count(); ++r) {
            const Level& l = model[static_cast<size_t>(r)];
            EXPECT_EQ(levels->RowData(r)[0], l.price) << "step " << n << " row " << r;
            EXPECT_EQ(levels->RowData(r)[1], l.volume) << "step " << n << " row " << r;
            EXPECT_EQ(levels->RowData(r)[2], l.side == 1 ? '0' : '1') << "step " << n << " row " << r;
        }
    }
}

// A trade stamps each quote field it changes with the next sequence number,
// in the order the updater sets them, and leaves the others' stamps alone.
TEST(QuoteUpdater, ATradeStampsOnlyTheFieldsItChangesInOrder) {
    qv::SymbolStatic st;
    st.id = "2330.TW";
    qv::SymbolData data(st);
    qv::QuoteUpdater up;
    up.Attach(&data);
    up.StartDay(20240605);
    up.ApplyTrade({9 * 3600, 60000, 5, 1, 59900, 60000});
    const uint64_t first = data.QuoteSeq();
    std::map<int, uint64_t> before;
    for (int fid : {FID_TIME, FID_PRICE, FID_VOLUME, FID_SIDE, FID_SIDE2_VOLUME, FID_OPEN, FID_HIGH, FID_LOW, FID_BID, FID_ASK})
        before[fid] = data.FieldSeq(fid);
    up.ApplyTrade({9 * 3600, 60000, 5, 1, 59900, 60000});   // the same trade again
    for (const auto& [fid, seq] : before) EXPECT_EQ(data.FieldSeq(fid), seq) << "unchanged field " << fid;
    const int changed[] = {FID_PREV_PRICE, FID_TOTAL_VOLUME, FID_TRADE_COUNT, FID_SIDE1_VOLUME};
    for (size_t i = 0; i < std::size(changed); ++i) EXPECT_EQ(data.FieldSeq(changed[i]), first + 1 + i) << changed[i];
    EXPECT_EQ(data.QuoteSeq(), first + std::size(changed));
    EXPECT_EQ(data.Field(FID_PREV_PRICE), 60000);
    EXPECT_EQ(data.Field(FID_TOTAL_VOLUME), 10);
    EXPECT_EQ(data.Field(FID_TRADE_COUNT), 2);
    EXPECT_EQ(data.Field(FID_SIDE1_VOLUME), 10);
    // a plain SetField goes on from the writer's last number
    data.SetField(FID_CHANGE, 1);
    EXPECT_EQ(data.FieldSeq(FID_CHANGE), first + std::size(changed) + 1);
}

// The updater writes the series the store holds at each trade: one made,
// replaced or given its own columns after trades began takes the next trade,
// and each trade row is whole (every column written or missing).
TEST(QuoteUpdater, ASeriesMadeOrReplacedAfterTradesBeganTakesTheNextTrade) {
    qv::SymbolStatic st;
    st.id = "2330.TW";
    qv::SymbolData data(st);
    data.SetField(FID_REF, 60000);
    qv::QuoteUpdater up;
    up.Attach(&data);
    up.StartDay(20240605);
    up.ApplyTrade({9 * 3600, 60100, 5, 1, 60000, 60100});   // no series yet
    EXPECT_EQ(data.Ticks(TICK_TRADE), nullptr);
    qv::TickSeries* trades = data.EnsureTicks(TICK_TRADE);
    up.ApplyTrade({9 * 3600 + 1, 59900, 3, 2, 59800, 59900});
    ASSERT_EQ(trades->Count(), 1);
    const int32_t row[] = {9 * 3600 + 1, 59900, 59800, 59900, 3, 8, '2', -100, -16, 20240605, QV_MISSING};
    ASSERT_EQ(trades->Width(), static_cast<int>(std::size(row)));
    for (int c = 0; c < trades->Width(); ++c) EXPECT_EQ(trades->Get(0, c), row[c]) << c;
    // a replacement of other columns (one more) is the one written next
    std::vector<int16_t> wider = qv::TickKindFields(TICK_TRADE);
    wider.push_back(FID_CHANGE);
    data.SetTicks(TICK_TRADE, std::make_unique<qv::TickSeries>(TICK_TRADE, wider));
    up.ApplyTrade({9 * 3600 + 2, 60000, 1, 1, 60000, 60100});
    const qv::TickSeries* now = data.Ticks(TICK_TRADE);
    ASSERT_EQ(now->Count(), 1);
    EXPECT_EQ(now->Get(0, 1), 60000);
    EXPECT_EQ(now->Get(0, 8), 0) << "no change, no ratio";
    EXPECT_EQ(now->Get(0, 11), QV_MISSING) << "a column the trade does not write stays missing";
    // a copy of another store brings other series with it
    qv::SymbolData other(st);
    other.EnsureTicks(TICK_TRADE);
    other.EnsureTicks(TICK_MINUTE_BARS);
    data.CopyFrom(other);
    up.ApplyTrade({9 * 3600 + 61, 60200, 2, 1, 60100, 60200});
    EXPECT_EQ(data.Ticks(TICK_TRADE)->Count(), 1);
    ASSERT_EQ(data.Ticks(TICK_MINUTE_BARS)->Count(), 1);
    EXPECT_EQ(data.Ticks(TICK_MINUTE_BARS)->Get(0, 0), 9 * 3600 + 60);
}

// A row whose first columns the caller writes itself has the others
// missing, in room that held older rows.
TEST(TickSeries, ARowWhoseFirstColumnsTheCallerWritesHasTheRestMissing) {
    qv::SymbolData data(qv::SymbolStatic{});
    qv::TickSeries& s = *data.EnsureTicks(TICK_TRADE);
    for (int i = 0; i < 20; ++i) std::fill_n(s.AppendRow(), s.Width(), 7);
    s.Clear();
    for (int written : {0, 3, s.Width(), s.Width() + 2}) {
        int32_t* r = s.AppendRow(std::min(written, s.Width()));
        for (int c = 0; c < std::min(written, s.Width()); ++c) r[c] = c;
        for (int c = 0; c < s.Width(); ++c) EXPECT_EQ(r[c], c < written ? c : QV_MISSING) << written << " " << c;
    }
}

// The change ratio of a trade row is the change in hundredths of a per cent,
// truncated toward zero, for every reference price and change.
TEST(QuoteUpdater, TheChangeRatioOfATradeIsTheTruncatedQuotient) {
    const int32_t refs[] = {1, 7, 99, 1000, 60000, 123457, 2000000, 99999999};
    const int32_t changes[] = {0, 1, -1, 13, -13, 999, 214748, -214748, 214749, -300000, 5000000};
    for (int32_t ref : refs) {
        qv::SymbolStatic st;
        st.id = "2330.TW";
        qv::SymbolData data(st);
        data.EnsureTicks(TICK_TRADE);
        data.SetField(FID_REF, ref);
        qv::QuoteUpdater up;
        up.Attach(&data);
        up.StartDay(20240605);
        for (int32_t change : changes) {
            if (static_cast<int64_t>(ref) + change <= 0) continue;
            up.ApplyTrade({9 * 3600, ref + change, 1, 1, QV_MISSING, QV_MISSING});
            const qv::TickSeries* t = data.Ticks(TICK_TRADE);
            EXPECT_EQ(t->Get(t->Count() - 1, 7), change);
            EXPECT_EQ(t->Get(t->Count() - 1, 8), static_cast<int32_t>(static_cast<int64_t>(change) * 10000 / ref))
                << ref << " " << change;
        }
    }
}

// A series keeps the room of its rows through a Clear: the rows appended
// after it start empty all the same, and a copy holds the rows in use.
TEST(TickSeries, RowsAfterAClearStartEmptyAndCopiesHoldTheRowsInUse) {
    qv::SymbolData data(qv::SymbolStatic{});
    qv::TickSeries& s = *data.EnsureTicks(TICK_TRADE);
    for (int i = 0; i < 100; ++i) {
        int32_t* r = s.AppendRow();
        for (int c = 0; c < s.Width(); ++c) EXPECT_EQ(r[c], QV_MISSING) << i;
        for (int c = 0; c < s.Width(); ++c) r[c] = i * 100 + c;
    }
    ASSERT_EQ(s.Count(), 100);
    EXPECT_EQ(s.Get(57, 3), 5703);
    const uint32_t reloads = s.Reloads();
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.Reloads(), reloads + 1);
    s.AppendRow()[1] = 42;
    s.AppendRow()[2] = 43;
    for (int c = 0; c < s.Width(); ++c) {
        EXPECT_EQ(s.Get(0, c), c == 1 ? 42 : QV_MISSING) << c;
        EXPECT_EQ(s.Get(1, c), c == 2 ? 43 : QV_MISSING) << c;
    }
    qv::TickSeries copy(s);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Get(0, 1), 42);
    EXPECT_EQ(copy.Version(), s.Version());
    copy.AppendRow()[0] = 7;   // the copy grows on its own
    EXPECT_EQ(copy.Get(2, 0), 7);
    EXPECT_EQ(s.Count(), 2);
    qv::TickSeries assigned(TICK_PRICE_LEVELS, qv::TickKindFields(TICK_PRICE_LEVELS));
    assigned = copy;
    EXPECT_EQ(assigned.Kind(), TICK_TRADE);
    ASSERT_EQ(assigned.Count(), 3);
    EXPECT_EQ(assigned.Get(2, 0), 7);
    s.Reserve(1000);
    EXPECT_EQ(s.Count(), 2) << "room is not rows";
}

} // namespace

// Every field keeps its own value and sequence number, whichever place the
// store gives it: a table of changes made one by one (SetField), by a
// writer (several fields at once) and to texts, checked after each against
// a plain model of the rules (a change takes the next number, an equal value
// or an id out of range takes none), over every field id; then a full copy
// holds the same, and the count of series changes is the store's own.
TEST(SymbolData, EveryFieldKeepsItsValueAndSequenceNumberWhereverItIsKept) {
    qv::SymbolStatic st;
    st.id = "2330.TW";
    qv::SymbolData data(st);
    std::vector<int32_t> value(QV_FIELD_COUNT, QV_MISSING);
    std::vector<uint64_t> stamp(QV_FIELD_COUNT, 0);
    uint64_t seq = 0;
    auto model = [&](int fid, int32_t v) {
        if (fid < 0 || fid >= QV_FIELD_COUNT || value[static_cast<size_t>(fid)] == v) return;
        value[static_cast<size_t>(fid)] = v;
        stamp[static_cast<size_t>(fid)] = ++seq;
    };
    auto same = [&](const qv::SymbolData& d, int step) {
        ASSERT_EQ(d.QuoteSeq(), seq) << "step " << step;
        for (int fid = 0; fid < QV_FIELD_COUNT; ++fid) {
            ASSERT_EQ(d.Field(fid), value[static_cast<size_t>(fid)]) << "step " << step << " field " << fid;
            ASSERT_EQ(d.FieldSeq(fid), stamp[static_cast<size_t>(fid)]) << "step " << step << " field " << fid;
        }
        EXPECT_EQ(d.Field(-1), QV_MISSING);
        EXPECT_EQ(d.Field(QV_FIELD_COUNT), QV_MISSING);
        EXPECT_EQ(d.FieldSeq(-1), 0u);
        EXPECT_EQ(d.FieldSeq(QV_FIELD_COUNT), 0u);
    };
    data.EnsureTicks(TICK_TRADE);
    data.EnsureTicks(TICK_MINUTE_BARS);
    same(data, 0);   // the series made count nowhere among the fields
    struct Change {
        int fid;
        int32_t v;
        int how;   // 0 SetField, 1 the writer (with the next rows of the same how), 2 a text
    };
    const Change changes[] = {
        {FID_REF, 60000, 0},           {FID_TIME, 32400, 1},        {FID_PRICE, 60100, 1},
        {FID_VOLUME, 3, 1},            {FID_VOLUME, 3, 1},          {FID_TOTAL_VOLUME, 3, 1},
        {FID_TRADE_COUNT, 1, 1},       {FID_ASK, 60100, 1},         {0, 7, 0},
        {QV_FIELD_COUNT - 1, 9, 0},    {-1, 5, 0},                  {QV_FIELD_COUNT, 5, 0},
        {FID_TIME - 1, 11, 0},         {FID_SIDE + 1, 12, 0},       {FID_PREV_PRICE - 1, 13, 0},
        {FID_PREV_PRICE + 1, 14, 0},   {FID_TRADE_COUNT - 1, 15, 0}, {FID_TRADE_COUNT + 1, 16, 0},
        {FID_LOW + 1, 17, 0},          {FID_SIDE2_VOLUME + 1, 18, 0}, {FID_OPEN, 60100, 1},
        {FID_HIGH, 60100, 1},          {FID_LOW, 60100, 1},         {FID_SIDE1_VOLUME, 3, 1},
        {FID_SIDE2_VOLUME, 0, 1},      {FID_SIDE, '2', 1},          {FID_PREV_PRICE, 60000, 1},
        {FID_BID, 60000, 1},           {FID_REF, 60000, 0},         {FID_REF, 59900, 1},
        {FID_PRICE, 60100, 0},         {FID_PRICE, 60200, 0},       {FID_NAME, 0, 2},
        {FID_TIME_TEXT, 0, 2},         {FID_NAME, 1, 2},            {FID_NAME, 1, 2},
        {FID_BID1, 60000, 0},          {FID_CHANGE, 100, 0},        {FID_TIME, 32401, 1},
        {FID_TIME, 32402, 1},          {-1, 1, 1},                  {QV_FIELD_COUNT, 1, 1},
    };
    const char* texts[] = {"TSMC", "NEW"};
    for (size_t i = 0; i < std::size(changes);) {
        const Change& c = changes[i];
        if (c.how == 1) {
            qv::SymbolData::FieldWriter w(data);
            for (; i < std::size(changes) && changes[i].how == 1; ++i) {
                w.Set(changes[i].fid, changes[i].v);
                model(changes[i].fid, changes[i].v);
            }
        } else if (c.how == 2) {
            // a text is stamped when it is new or differs; its value stays
            const bool had = data.HasText(c.fid);
            const bool differs = !had || data.Text(c.fid) != texts[c.v];
            data.SetText(c.fid, texts[c.v]);
            if (differs) stamp[static_cast<size_t>(c.fid)] = ++seq;
            ++i;
        } else {
            data.SetField(c.fid, c.v);
            model(c.fid, c.v);
            ++i;
        }
        same(data, static_cast<int>(i));
    }
    // a copy holds the same values and numbers; the series count of each
    // store is its own and moves with every change of its series
    qv::SymbolData copy(st);
    const uint32_t before = copy.TicksVersion();
    copy.CopyFrom(data);
    same(copy, -1);
    EXPECT_NE(copy.TicksVersion(), before);
    const uint32_t copied = copy.TicksVersion();
    copy.SetField(FID_PRICE, 1);
    copy.SetField(FID_TIME, 1);
    EXPECT_EQ(copy.TicksVersion(), copied);
    copy.EnsureTicks(TICK_PRICE_LEVELS);
    EXPECT_EQ(copy.TicksVersion(), copied + 1);
    EXPECT_EQ(data.Text(FID_NAME), "NEW");
    same(data, -2);
}

// What a trade's side and price move give, over a table of trades at the
// bid, at the ask and at neither, up, down and level: the side field and
// the trade row's side, each side's volume, the direction glyphs of the
// last five trades and the order numbers tick by tick (trades of one
// second on one side share one).
TEST(QuoteUpdater, EachTradesSideAndMoveGiveItsSideVolumesGlyphsAndOrderNumber) {
    qv::SymbolStatic st;
    st.id = "2330.TW";
    qv::SymbolData data(st);
    data.EnsureTicks(TICK_TRADE);
    qv::TickSeries* fills = data.EnsureTicks(TICK_HT_FILLS);
    ASSERT_NE(fills, nullptr);
    qv::QuoteUpdater up;
    up.Attach(&data);
    up.StartDay(20240605);
    struct Trade {
        int secs, price, volume, side;
        const char* glyphs;   // after the trade (none until five trades)
        int order;
    };
    const Trade trades[] = {
        {32400, 60000, 2, 1, "", 1},      {32400, 60100, 3, 1, "", 1},     {32400, 60000, 1, 2, "", 2},
        {32401, 60000, 4, 2, "", 3},      {32401, 59900, 5, 0, "EUDED", 4}, {32401, 59900, 1, 0, "UDEDE", 5},
        {32402, 61000, 7, 2, "DEDEU", 6}, {32402, 60900, 1, 2, "EDEUD", 6}, {32403, 60900, 2, 3, "DEUDE", 7},
    };
    int64_t bid = 0, ask = 0;
    for (size_t i = 0; i < std::size(trades); ++i) {
        const Trade& t = trades[i];
        up.ApplyTrade({t.secs, t.price, t.volume, t.side, QV_MISSING, QV_MISSING});
        bid += t.side == 1 ? t.volume : 0;
        ask += t.side == 2 ? t.volume : 0;
        const int side = t.side == 1 ? '1' : t.side == 2 ? '2' : QV_MISSING;
        EXPECT_EQ(data.Field(FID_SIDE), side) << i;
        const qv::TickSeries* rows = data.Ticks(TICK_TRADE);
        EXPECT_EQ(rows->Get(rows->Count() - 1, rows->Column(FID_SIDE)), side) << i;
        EXPECT_EQ(up.Side1(), bid) << i;
        EXPECT_EQ(up.Side2(), ask) << i;
        up.Derive(0, 0);
        EXPECT_EQ(data.Text(FID_TRADE_GLYPHS), t.glyphs) << i;
        EXPECT_EQ(fills->Get(fills->Count() - 1, fills->Column(FID_ORDER_SEQ)), t.order) << i;
    }
}
