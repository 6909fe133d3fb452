#pragma once
// Applies exchange updates (trades and order-book changes) to a symbol's store:
// the quote fields, the tick rows of the trade, price-level and minute kinds and
// the order queues, with the running totals of the trade date. The quote
// service keeps one updater per subscribed symbol.
#include "qvstock/store.h"

#include <cstdint>
#include <vector>

namespace qv {

struct TradeUpdate {
    int32_t secs;         // seconds from the trade date's midnight (negative: the evening before)
    int32_t price;
    int32_t volume;
    int32_t side;         // 1 at the bid, 2 at the ask, 0 none (indexes, foreign exchange)
    int32_t bid;          // best prices after the trade, QV_MISSING when none
    int32_t ask;
};

struct BookLevel {
    int32_t price = QV_MISSING;
    int32_t volume = 0;
    int32_t orders = 0;
};

struct BookUpdate {
    int32_t secs;
    BookLevel bid[5];
    BookLevel ask[5];
};

// The row of each traded price and side of the day (tick kind 31): an
// open-addressed table, each key beside its row (one line read a look-up),
// since every trade looks one up.
class LevelRows {
public:
    // The row of a key, -1 when it has none.
    int Find(int64_t key) const {
        if (slots_.empty()) return -1;
        for (size_t i = SlotOf(key);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].key == key) return slots_[i].row;
            if (slots_[i].key == kEmpty) return -1;
        }
    }
    void Insert(int64_t key, int row);
    void clear() {
        for (Slot& s : slots_) s = Slot{};
        count_ = 0;
    }

private:
    static constexpr int64_t kEmpty = INT64_MIN;
    struct Slot {
        int64_t key = kEmpty;
        int32_t row = -1;
    };
    size_t SlotOf(int64_t key) const {
        return static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ULL) >> 32) & (slots_.size() - 1);
    }
    std::vector<Slot> slots_;
    size_t count_ = 0;
};

class QuoteUpdater {
public:
    void Attach(SymbolData* data) {
        data_ = data;
        seriesSet_ = false;
    }
    SymbolData* Data() const { return data_; }

    // Starts a trade date: the running totals and row maps start empty.
    void StartDay(int tradeDate);
    void ApplyTrade(const TradeUpdate& t);
    void ApplyBook(const BookUpdate& b);
    // Fields derived from the others (changes, ratios, averages, texts);
    // elapsed and total seconds of the session give the estimated volume.
    void Derive(int elapsedSeconds, int sessionSeconds);
    // The average day volume of the five trading days before this one (0 when
    // unknown): the base of the volume ratio, field 160.
    void SetAverageVolume5(int64_t volume) { avgVolume5_ = volume; }
    // The closes of the last trading day before this week, month and quarter
    // began (QV_MISSING when unknown): the bases of the period change ratios,
    // fields 199, 200 and 201.
    void SetPeriodCloses(int32_t week, int32_t month, int32_t quarter) {
        periodClose_[0] = week;
        periodClose_[1] = month;
        periodClose_[2] = quarter;
    }
    // The basis (futures price less the underlying's) at the next trade: it
    // goes into the trade (field 66) and into the minute series (tick kind 50).
    void SetBasis(int32_t basis) { basis_ = basis; }

    int64_t Volume() const { return volume_; }
    int64_t Side1() const { return side1_; }
    int64_t Side2() const { return side2_; }
    int32_t Trades() const { return trades_; }

    // What changed since the caller last cleared these.
    uint64_t dirtyKinds = 0;      // bit k: tick kind k
    bool dirtyQuote = false;

private:
    SymbolData* data_ = nullptr;
    // The series a trade writes, as the store had them at its tick version
    // `seriesVersion_` (looked up again when it moved).
    struct TradeSeries {
        TickSeries* trade = nullptr;
        TickSeries* levels = nullptr;
        TickSeries* minuteBars = nullptr;
        TickSeries* minuteSeries = nullptr;
        bool tickByTick = false;   // trades or fills tick by tick
    };
    TradeSeries series_;
    uint32_t seriesVersion_ = 0;
    bool seriesSet_ = false;
    void LoadSeries();
    int tradeDate_ = 0;
    int64_t volume_ = 0, side1_ = 0, side2_ = 0, priced_ = 0;
    int32_t trades_ = 0;
    int32_t basis_ = QV_MISSING;
    LevelRows levelRow_;
    // the price level of the last trade (price * 4 + side) and its row:
    // trades often follow at the same price and side
    int64_t lastLevelKey_ = -1;
    int32_t lastLevelRow_ = -1;
    char glyphs_[6] = {0};
    char minuteGlyphs_[6] = {0};
    int32_t minuteClose_ = QV_MISSING;
    // tick by tick: the number of the last incoming order with the second
    // and side it traded at, the book met by the next trade (best prices and
    // their orders), the book's levels at the last change and the day's
    // order statistics (bid volume, bid orders, ask volume, ask orders)
    int32_t orderSeq_ = 0, orderSecs_ = INT32_MIN, orderSide_ = 0;
    BookLevel bestBid_, bestAsk_;
    BookLevel lastBid_[5], lastAsk_[5];
    int64_t orderStats_[4] = {};
    int64_t avgVolume5_ = 0;
    int32_t periodClose_[3] = {QV_MISSING, QV_MISSING, QV_MISSING};
    void ApplyTickByTickTrade(const TradeUpdate& t, int secs);
    void ApplyTickByTickBook(const BookUpdate& b);
    // the order queue at each side's best price (0 bid, 1 ask), oldest first
    std::vector<int32_t> queue_[2];
    int32_t queuePrice_[2] = {QV_MISSING, QV_MISSING};
    void ApplyOrderQueue(int side, const BookLevel& level, int secs);
    // the best levels as the last refresh left them, for the single orders
    BookLevel singleLast_[2];
    void ApplySingleOrders(const BookUpdate& b);
};

} // namespace qv
