// The tick reader against the key's GetTickCurrentIndex and GetTickField, on
// random series of a store of the test's own.
#include "qvstock/stockkey.h"
#include "qvstock/store.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// A key over a store the test fills.
class StoreKey : public CStockKey {
public:
    explicit StoreKey(std::shared_ptr<qv::SymbolData> data) { m_data = std::move(data); }
};

// Random rows: some values missing, a text in every text column.
void AppendRows(qv::TickSeries& s, int rows, std::mt19937& rng) {
    std::uniform_int_distribution<int> value(-100000, 100000), pick(0, 9);
    for (int r = 0; r < rows; ++r) {
        int32_t* row = s.AppendRow();
        for (int c = 0; c < s.Width(); ++c) row[c] = pick(rng) == 0 ? QV_MISSING : value(rng);
        for (int c = 0; c < s.Width(); ++c)
            if (s.IsText(c)) s.SetText(s.Count() - 1, c, "T" + std::to_string(r));
    }
}

// Every row (and the rows just outside), every field id (and ids out of
// range) of a kind read both ways; `present` counts the values there.
void ExpectSameReads(const CStockKey& key, int kind, int& present) {
    const CTickReader reader(key, kind);
    const int n = key.GetTickCurrentIndex(kind);
    EXPECT_EQ(reader.Count(), n) << kind;
    for (int fid = -1; fid <= QV_FIELD_COUNT; ++fid) {
        const int column = reader.Column(fid);
        for (int i = -1; i <= n + 1; ++i) {
            const int plain = key.GetTickField(kind, i, fid);
            ASSERT_EQ(reader.Get(i, column), plain) << kind << " " << i << " " << fid;
            ASSERT_EQ(reader.Field(i, fid), plain) << kind << " " << i << " " << fid;
            if (plain != QV_MISSING) ++present;
        }
    }
}

TEST(TickReader, ReadsEveryRowAndFieldAsGetTickField) {
    std::mt19937 rng(20240605);
    qv::SymbolStatic st;
    st.id = "2330.TW";
    auto data = std::make_shared<qv::SymbolData>(st);
    // Trades with a text column of their own, the minutes' standard columns,
    // a kind served but empty; other kinds are not there.
    data->SetTicks(TICK_TRADE, std::make_unique<qv::TickSeries>(
                                   TICK_TRADE, std::vector<int16_t>{FID_TIME, FID_PRICE, FID_VOLUME, 400},
                                   std::vector<bool>{false, false, false, true}));
    AppendRows(*data->Ticks(TICK_TRADE), 37, rng);
    ASSERT_NE(data->EnsureTicks(TICK_MINUTE_SERIES), nullptr);
    AppendRows(*data->Ticks(TICK_MINUTE_SERIES), 12, rng);
    ASSERT_NE(data->EnsureTicks(TICK_MINUTE_STATS), nullptr);
    StoreKey key(data);
    CStockKey unbound;

    const int kinds[] = {0, TICK_TRADE, TICK_PRICE_LEVELS, TICK_MINUTE_STATS, TICK_MINUTE_SERIES, QV_TICK_KIND_COUNT};
    int present = 0;
    for (const int kind : kinds) ExpectSameReads(unbound, kind, present);
    EXPECT_EQ(present, 0);
    for (const int kind : kinds) ExpectSameReads(key, kind, present);
    EXPECT_GT(present, 37 * 2) << "the series' values were read, not only misses";
    EXPECT_EQ(CTickReader(key, TICK_TRADE).Column(400), -1) << "a text column reads as missing";

    // A reader made before more rows came reads them as GetTickField does.
    const CTickReader before(key, TICK_TRADE);
    const int price = before.Column(FID_PRICE);
    AppendRows(*data->Ticks(TICK_TRADE), 3, rng);
    ASSERT_EQ(before.Count(), 40);
    for (int i = 36; i <= 40; ++i) EXPECT_EQ(before.Get(i, price), key.GetTickField(TICK_TRADE, i, FID_PRICE)) << i;
    ExpectSameReads(key, TICK_TRADE, present);
}

} // namespace
