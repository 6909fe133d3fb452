// Applying exchange updates to a symbol's store.
#include "qvstock/updater.h"

#include "format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace qv {

namespace {

int SecsOfDay(int secs) { return secs >= 0 && secs < 86400 ? secs : ((secs % 86400) + 86400) % 86400; }

int Pow10(int n) {
    int p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

uint64_t Bit(int kind) { return 1ULL << static_cast<unsigned>(kind); }

} // namespace

void LevelRows::Insert(int64_t key, int row) {
    if ((count_ + 1) * 2 > slots_.size()) {
        // grow to keep the table at most half full
        std::vector<Slot> old(std::max<size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        count_ = 0;
        for (const Slot& s : old)
            if (s.key != kEmpty) Insert(s.key, s.row);
    }
    size_t i = SlotOf(key);
    while (slots_[i].key != kEmpty && slots_[i].key != key) i = (i + 1) & (slots_.size() - 1);
    if (slots_[i].key == kEmpty) ++count_;
    slots_[i] = {key, row};
}

void QuoteUpdater::StartDay(int tradeDate) {
    basis_ = QV_MISSING;
    periodClose_[0] = periodClose_[1] = periodClose_[2] = QV_MISSING;
    tradeDate_ = tradeDate;
    volume_ = side1_ = side2_ = priced_ = 0;
    trades_ = 0;
    levelRow_.clear();
    lastLevelKey_ = -1;
    lastLevelRow_ = -1;
    std::memset(glyphs_, 0, sizeof glyphs_);
    std::memset(minuteGlyphs_, 0, sizeof minuteGlyphs_);
    minuteClose_ = QV_MISSING;
    orderSeq_ = 0;
    orderSecs_ = INT32_MIN;
    orderSide_ = 0;
    bestBid_ = bestAsk_ = BookLevel{};
    singleLast_[0] = singleLast_[1] = BookLevel{};
    for (int i = 0; i < 5; ++i) lastBid_[i] = lastAsk_[i] = BookLevel{};
    std::memset(orderStats_, 0, sizeof orderStats_);
    for (int side = 0; side < 2; ++side) {
        queue_[side].clear();
        queuePrice_[side] = QV_MISSING;
    }
    dirtyKinds = 0;
    dirtyQuote = true;
}

void QuoteUpdater::LoadSeries() {
    SymbolData& d = *data_;
    series_.trade = d.Ticks(TICK_TRADE);
    series_.levels = d.Ticks(TICK_PRICE_LEVELS);
    series_.minuteBars = d.Ticks(TICK_MINUTE_BARS);
    series_.minuteSeries = d.Ticks(TICK_MINUTE_SERIES);
    series_.tickByTick = d.Ticks(TICK_HT_TRADES) || d.Ticks(TICK_HT_FILLS);
    seriesVersion_ = d.TicksVersion();
    seriesSet_ = true;
}

void QuoteUpdater::ApplyTrade(const TradeUpdate& t) {
    if (!data_) return;
    SymbolData& d = *data_;
    if (!seriesSet_ || d.TicksVersion() != seriesVersion_) LoadSeries();
    const int td = tradeDate_;
    const int secs = SecsOfDay(t.secs);
    const int32_t prev = d.Field(FID_PRICE);
    volume_ += t.volume;
    priced_ += static_cast<int64_t>(t.price) * t.volume;
    ++trades_;
    // The side of a trade follows no pattern a jump could guess, so what
    // depends on it is chosen by masks.
    const bool atBid = t.side == 1, atAsk = t.side == 2;
    side1_ += t.volume & -static_cast<int64_t>(atBid);
    side2_ += t.volume & -static_cast<int64_t>(atAsk);
    const int32_t sided = -static_cast<int32_t>(atBid | atAsk);
    const int side = (('0' + t.side) & sided) | (QV_MISSING & ~sided);   // '1', '2' or missing
    const int32_t totalVolume = static_cast<int32_t>(std::min<int64_t>(volume_, INT32_MAX));
    {
        SymbolData::FieldWriter w(d);
        w.Set(FID_TIME, secs);
        if (prev != QV_MISSING) w.Set(FID_PREV_PRICE, prev);
        w.Set(FID_PRICE, t.price);
        w.Set(FID_VOLUME, t.volume);
        w.Set(FID_TOTAL_VOLUME, totalVolume);
        w.Set(FID_TRADE_COUNT, trades_);
        w.Set(FID_SIDE, side);
        if (t.side) {
            w.Set(FID_SIDE1_VOLUME, static_cast<int32_t>(std::min<int64_t>(side1_, INT32_MAX)));
            w.Set(FID_SIDE2_VOLUME, static_cast<int32_t>(std::min<int64_t>(side2_, INT32_MAX)));
        }
        if (d.Field(FID_OPEN) == QV_MISSING) w.Set(FID_OPEN, t.price);
        const int32_t hi = d.Field(FID_HIGH), lo = d.Field(FID_LOW);
        if (hi == QV_MISSING || t.price > hi) w.Set(FID_HIGH, t.price);
        if (lo == QV_MISSING || t.price < lo) w.Set(FID_LOW, t.price);
        if (t.bid != QV_MISSING || t.ask != QV_MISSING) {
            w.Set(FID_BID, t.bid);
            w.Set(FID_ASK, t.ask);
        }
    }
    // direction glyphs of the last five trades
    // 'E' (the same or no price before), 'U' or 'D'
    const int moved = (prev != QV_MISSING) * ((t.price > prev) * 16 - (t.price < prev));
    const char g = static_cast<char>('E' + moved);
    std::memmove(glyphs_, glyphs_ + 1, 4);
    glyphs_[4] = g;
    glyphs_[5] = 0;

    uint64_t dirty = 0;
    if (TickSeries* s = series_.trade) {
        const int32_t ref = d.Field(FID_REF);
        const int32_t change = ref == QV_MISSING ? QV_MISSING : t.price - ref;
        // the change in hundredths of a per cent; a 32-bit division whenever the
        // product fits (the same quotient, a far shorter division)
        int32_t ratio = QV_MISSING;
        if (ref != QV_MISSING && ref != 0) {
            if (change >= -214748 && change <= 214748) ratio = (change * 10000) / ref;
            else ratio = static_cast<int32_t>((static_cast<int64_t>(change) * 10000) / ref);
        }
        int32_t* r = s->AppendRow(11);
        r[0] = secs;
        r[1] = t.price;
        r[2] = t.bid;
        r[3] = t.ask;
        r[4] = t.volume;
        r[5] = totalVolume;
        r[6] = side;
        r[7] = change;
        r[8] = ratio;
        r[9] = td;
        r[10] = basis_;
        dirty |= Bit(TICK_TRADE);
    }
    if (t.side) {
        if (TickSeries* s = series_.levels) {
            int64_t key = static_cast<int64_t>(t.price) * 4 + t.side;
            int row = key == lastLevelKey_ ? lastLevelRow_ : levelRow_.Find(key);
            lastLevelKey_ = key;
            if (row < 0) {
                int32_t* r = s->AppendRow(3);
                r[0] = t.price;
                r[1] = t.volume;
                r[2] = t.side == 1 ? '0' : '1';
                row = s->Count() - 1;
                levelRow_.Insert(key, row);
                lastLevelRow_ = row;
            } else {
                lastLevelRow_ = row;
                s->RowData(row)[1] += t.volume;
                s->Touch();
            }
            dirty |= Bit(TICK_PRICE_LEVELS);
        }
    }
    // tick by tick: trades of one second on one side share an order number
    orderSeq_ += (t.side == 0) | (t.secs != orderSecs_) | (t.side != orderSide_);
    orderSecs_ = t.secs;
    orderSide_ = t.side;
    if (series_.tickByTick) ApplyTickByTickTrade(t, secs);
    // minute rows
    const int32_t minute = static_cast<int32_t>((t.secs >= 0 ? t.secs / 60 : -((-t.secs + 59) / 60)) * 60);
    const int32_t minuteOfDay = SecsOfDay(minute);
    if (TickSeries* s = series_.minuteBars) {
        int n = s->Count();
        if (n == 0 || s->Get(n - 1, 0) != minuteOfDay) {
            if (minuteClose_ != QV_MISSING) {
                char mg = t.price == minuteClose_ ? 'E' : (t.price > minuteClose_ ? 'U' : 'D');
                std::memmove(minuteGlyphs_, minuteGlyphs_ + 1, 4);
                minuteGlyphs_[4] = mg;
            }
            int32_t* r = s->AppendRow(7);
            r[0] = minuteOfDay;
            r[1] = r[2] = r[3] = r[4] = t.price;
            r[5] = t.volume;
            r[6] = totalVolume;
        } else {
            int32_t* r = s->RowData(n - 1);
            r[2] = std::max(r[2], t.price);
            r[3] = std::min(r[3], t.price);
            r[4] = t.price;
            r[5] += t.volume;
            r[6] = totalVolume;
            s->Touch();
        }
        minuteClose_ = t.price;
        dirty |= Bit(TICK_MINUTE_BARS);
    }
    if (TickSeries* s = series_.minuteSeries) {
        int n = s->Count();
        if (n == 0 || s->Get(n - 1, 0) != minuteOfDay) {
            int32_t* r = s->AppendRow(9);
            r[0] = minuteOfDay;
            r[1] = t.price;
            r[2] = t.volume;
            r[3] = basis_;
            r[4] = t.price;
            r[5] = t.volume;
            r[6] = r[7] = r[8] = t.price;
        } else {
            int32_t* r = s->RowData(n - 1);
            r[1] = r[4] = t.price;
            r[2] += t.volume;
            if (basis_ != QV_MISSING) r[3] = basis_;
            r[5] += t.volume;
            if (t.price > r[7]) r[7] = t.price;
            if (t.price < r[8]) r[8] = t.price;
            s->Touch();
        }
        dirty |= Bit(TICK_MINUTE_SERIES);
    }
    dirtyKinds |= dirty;
    dirtyQuote = true;
}

void QuoteUpdater::ApplyBook(const BookUpdate& b) {
    if (!data_) return;
    SymbolData& d = *data_;
    int64_t bidTotal = 0, askTotal = 0, bidOrders = 0, askOrders = 0;
    for (int i = 0; i < 5; ++i) {
        const BookLevel& bl = b.bid[i];
        const BookLevel& al = b.ask[i];
        bool hasBid = bl.price != QV_MISSING;
        bool hasAsk = al.price != QV_MISSING;
        d.SetField(FID_BID1 + i, hasBid ? bl.price : QV_MISSING);
        d.SetField(FID_BIDVOL1 + i, hasBid ? bl.volume : QV_MISSING);
        d.SetField(FID_ASK1 + i, hasAsk ? al.price : QV_MISSING);
        d.SetField(FID_ASKVOL1 + i, hasAsk ? al.volume : QV_MISSING);
        if (hasBid) { bidTotal += bl.volume; bidOrders += bl.orders; }
        if (hasAsk) { askTotal += al.volume; askOrders += al.orders; }
    }
    d.SetField(FID_BID, b.bid[0].price == QV_MISSING ? QV_MISSING : b.bid[0].price);
    d.SetField(FID_ASK, b.ask[0].price == QV_MISSING ? QV_MISSING : b.ask[0].price);
    d.SetField(FID_BEST_BID_VOLUME, b.bid[0].price == QV_MISSING ? QV_MISSING : b.bid[0].volume);
    d.SetField(FID_BEST_ASK_VOLUME, b.ask[0].price == QV_MISSING ? QV_MISSING : b.ask[0].volume);
    d.SetField(FID_BID5_TOTAL, static_cast<int32_t>(bidTotal));
    d.SetField(FID_ASK5_TOTAL, static_cast<int32_t>(askTotal));
    d.SetField(FID_BOOK_BID_VOLUME, static_cast<int32_t>(bidTotal * 3));
    d.SetField(FID_BOOK_ASK_VOLUME, static_cast<int32_t>(askTotal * 3));
    d.SetField(FID_BOOK_BID_ORDERS, static_cast<int32_t>(bidOrders * 3));
    d.SetField(FID_BOOK_ASK_ORDERS, static_cast<int32_t>(askOrders * 3));
    // the deepest prices and ten-level totals of Hong Kong books, wherever
    // they trade
    if (d.Static().exchId == 12 || d.Static().symbolType == 16) {
        int deepBid = QV_MISSING, deepAsk = QV_MISSING;
        for (int i = 4; i >= 0; --i) {
            if (deepBid == QV_MISSING && b.bid[i].price != QV_MISSING) deepBid = b.bid[i].price;
            if (deepAsk == QV_MISSING && b.ask[i].price != QV_MISSING) deepAsk = b.ask[i].price;
        }
        d.SetField(FID_DEEP_BID, deepBid);
        d.SetField(FID_DEEP_ASK, deepAsk);
        d.SetField(FID_BOOK10_BID_VOLUME, static_cast<int32_t>(bidTotal * 2));
        d.SetField(FID_BOOK10_ASK_VOLUME, static_cast<int32_t>(askTotal * 2));
    }
    if (d.Static().symbolType == 6) {
        d.SetField(FID_IMPLIED_BID, b.bid[1].price == QV_MISSING ? QV_MISSING : b.bid[1].price);
        d.SetField(FID_IMPLIED_BID_VOLUME, b.bid[1].price == QV_MISSING ? QV_MISSING : b.bid[1].volume / 4 + 1);
        d.SetField(FID_IMPLIED_ASK, b.ask[1].price == QV_MISSING ? QV_MISSING : b.ask[1].price);
        d.SetField(FID_IMPLIED_ASK_VOLUME, b.ask[1].price == QV_MISSING ? QV_MISSING : b.ask[1].volume / 4 + 1);
    }
    if (d.Static().symbolType == 6 || d.Static().symbolType == 9) {
        for (int i = 0; i < 5; ++i) {
            d.SetField(FID_COMBO_BID1 + i, d.Field(FID_BID1 + i));
            d.SetField(FID_COMBO_BIDVOL1 + i, d.Field(FID_BIDVOL1 + i) == QV_MISSING ? QV_MISSING
                                                                                      : d.Field(FID_BIDVOL1 + i) + 1);
            d.SetField(FID_COMBO_ASK1 + i, d.Field(FID_ASK1 + i));
            d.SetField(FID_COMBO_ASKVOL1 + i, d.Field(FID_ASKVOL1 + i) == QV_MISSING ? QV_MISSING
                                                                                      : d.Field(FID_ASKVOL1 + i) + 1);
        }
    }
    ApplyTickByTickBook(b);
    // limit-related book figures
    if (d.Field(FID_LIMIT_UP) != QV_MISSING) {
        bool up = b.bid[0].price != QV_MISSING && b.bid[0].price == d.Field(FID_LIMIT_UP);
        bool down = b.ask[0].price != QV_MISSING && b.ask[0].price == d.Field(FID_LIMIT_DOWN);
        d.SetField(FID_LIMIT_UP_BID_VOLUME, up ? b.bid[0].volume : 0);
        d.SetField(FID_LIMIT_UP_BID_ORDERS, up ? b.bid[0].orders : 0);
        d.SetField(FID_LIMIT_DOWN_ASK_VOLUME, down ? b.ask[0].volume : 0);
        d.SetField(FID_LIMIT_DOWN_ASK_ORDERS, down ? b.ask[0].orders : 0);
    }
    // order queues at the best prices
    for (int side = 0; side < 2; ++side) ApplyOrderQueue(side, side == 0 ? b.bid[0] : b.ask[0], b.secs);
    ApplySingleOrders(b);
    dirtyQuote = true;
}

// Single orders (tick kind 32): each refresh that adds volume at a side's best
// price, the same price as before or a new better one, is one order of the
// added lots; a row holds its time, price, lots, its position in the list
// (the row's own number: the list in arrival order) and its side (1 bid,
// 2 ask).
void QuoteUpdater::ApplySingleOrders(const BookUpdate& b) {
    TickSeries* s = data_->Ticks(TICK_SINGLE_ORDERS);
    for (int side = 0; side < 2; ++side) {
        const BookLevel& now = side == 0 ? b.bid[0] : b.ask[0];
        BookLevel& last = singleLast_[side];
        if (s && now.price != QV_MISSING && now.volume > 0) {
            const bool better = last.price == QV_MISSING ||
                                (side == 0 ? now.price > last.price : now.price < last.price);
            const int32_t added = now.price == last.price ? now.volume - last.volume : better ? now.volume : 0;
            if (added > 0) {
                const int row = s->Count();
                int32_t* v = s->AppendRow();
                v[0] = b.secs;
                v[1] = now.price;
                v[2] = added;
                v[3] = row;
                v[4] = side + 1;
                dirtyKinds |= Bit(TICK_SINGLE_ORDERS);
            }
        }
        last = now;
    }
}

// The order queue at one side's best price as the stream of tick kind 30
// (bid) or 31 (ask): one cell per row in the price column. Row 0 is the
// price, row 1 the number of orders N the queue held before this change,
// rows 2..N+1 their volumes, then the commands that turn it into the new
// queue: 4 (orders that left it, highest index first), 3 (an order's new
// volume: index, volume), 1 (orders added at the tail) and 5 (the number of
// orders the exchange counts at the price). Trades take the oldest orders
// first; a drop by exactly the volume of an order inside the queue is that
// order's cancellation on every other second. A new price starts a new
// queue with the level's volume shared by its orders.
void QuoteUpdater::ApplyOrderQueue(int side, const BookLevel& level, int secs) {
    SymbolData& d = *data_;
    const int kind = side == 0 ? TICK_BID_QUEUE : TICK_ASK_QUEUE;
    TickSeries* s = d.Ticks(kind);
    if (!s) return;
    std::vector<int32_t>& queue = queue_[side];
    const int column = s->Column(FID_PRICE);
    if (column < 0) return;
    if (level.price == QV_MISSING || level.volume <= 0) {
        if (s->Count() > 0) {
            s->Clear();
            dirtyKinds |= Bit(kind);
        }
        queue.clear();
        queuePrice_[side] = QV_MISSING;
        return;
    }
    auto split = [](int32_t volume, int32_t orders, std::vector<int32_t>& out) {
        const int32_t count = std::clamp<int32_t>(orders, 1, std::max<int32_t>(1, volume));
        int32_t left = volume;
        for (int32_t o = 0; o < count && left > 0; ++o) {
            const int32_t size = o + 1 == count ? left : std::max<int32_t>(1, left / (count - o));
            out.push_back(size);
            left -= size;
        }
    };
    std::vector<int32_t> cells;
    auto put = [&](int32_t v) { cells.push_back(v); };
    int64_t held = 0;
    for (int32_t v : queue) held += v;
    constexpr size_t kMaxOrders = 400;
    if (level.price != queuePrice_[side] || queue.empty() || queue.size() > kMaxOrders) {
        queue.clear();
        split(level.volume, level.orders, queue);
        queuePrice_[side] = level.price;
        put(static_cast<int32_t>(queue.size()));
        for (int32_t v : queue) put(v);
    } else {
        put(static_cast<int32_t>(queue.size()));
        for (int32_t v : queue) put(v);
        std::vector<int32_t> removed;   // indexes, ascending
        int changedAt = -1;
        int32_t changedTo = 0;
        std::vector<int32_t> added;
        if (level.volume < held) {
            int32_t drop = static_cast<int32_t>(held - level.volume);
            int inner = -1;
            if (SecsOfDay(secs) % 2 == 1)
                for (size_t i = 1; i < queue.size() && inner < 0; ++i)
                    if (queue[i] == drop) inner = static_cast<int>(i);
            if (inner > 0) {
                removed.push_back(inner);
            } else {
                size_t i = 0;
                while (i < queue.size() && drop >= queue[i]) {
                    drop -= queue[i];
                    removed.push_back(static_cast<int32_t>(i++));
                }
                if (drop > 0 && i < queue.size()) {
                    changedAt = static_cast<int>(i);
                    changedTo = queue[i] - drop;
                }
            }
        } else if (level.volume > held) {
            const int32_t rise = static_cast<int32_t>(level.volume - held);
            const int32_t staying = static_cast<int32_t>(queue.size());
            split(rise, std::max<int32_t>(1, level.orders - staying), added);
        }
        if (!removed.empty()) {
            put(4);
            put(static_cast<int32_t>(removed.size()));
            for (auto it = removed.rbegin(); it != removed.rend(); ++it) put(*it);
        }
        if (changedAt >= 0) {
            put(3);
            put(1);
            put(changedAt);
            put(changedTo);
        }
        if (!added.empty()) {
            put(1);
            put(static_cast<int32_t>(added.size()));
            for (int32_t v : added) put(v);
        }
        if (changedAt >= 0) queue[static_cast<size_t>(changedAt)] = changedTo;
        for (auto it = removed.rbegin(); it != removed.rend(); ++it) queue.erase(queue.begin() + *it);
        queue.insert(queue.end(), added.begin(), added.end());
    }
    put(5);
    put(std::max<int32_t>(level.orders, static_cast<int32_t>(queue.size())));
    s->Clear();
    s->AppendRow()[column] = level.price;
    for (int32_t v : cells) s->AppendRow()[column] = v;
    dirtyKinds |= Bit(kind);
}

// One trade tick by tick. Trades of one second on one side come from one
// incoming order and share its number (counted by ApplyTrade); an order that trades beyond the best
// price it met is at the market and its trades carry the mark. The trade
// fills the resting orders of the best level it met, oldest first, each the
// share the order queue gives it.
void QuoteUpdater::ApplyTickByTickTrade(const TradeUpdate& t, int secs) {
    SymbolData& d = *data_;
    const SymbolStatic& st = d.Static();
    const BookLevel& met = t.side == 1 ? bestBid_ : bestAsk_;
    const bool atMarket = met.price != QV_MISSING && (t.side == 1 ? t.price < met.price : t.side == 2 && t.price > met.price);
    const char* mark = atMarket ? QV_MARKET_ORDER_MARK : "";
    if (TickSeries* s = d.Ticks(TICK_HT_TRADES)) {
        int32_t* r = s->AppendRow();
        r[1] = secs;
        r[2] = t.price;
        r[3] = t.bid;
        r[4] = t.ask;
        r[5] = t.volume;
        r[6] = static_cast<int32_t>(std::min<int64_t>(volume_, INT32_MAX));
        r[7] = t.side == 1 ? '1' : (t.side == 2 ? '2' : QV_MISSING);
        r[10] = orderSeq_;
        const int row = s->Count() - 1;
        s->SetText(row, 0, st.id);
        if (*mark) s->SetText(row, 9, mark);
        // a quote of foreign exchange tells its spread
        if (st.symbolType == 17 && t.bid != QV_MISSING && t.ask != QV_MISSING) {
            CString spread;
            detail::FormatPrice(t.ask - t.bid, st.decimals, spread, false);
            s->SetText(row, 8, spread.str());
        }
        dirtyKinds |= Bit(TICK_HT_TRADES);
    }
    if (TickSeries* s = d.Ticks(TICK_HT_FILLS)) {
        const int orders = std::clamp(met.price == QV_MISSING ? 1 : met.orders, 1, std::max(1, t.volume));
        int left = t.volume;
        for (int o = 0; o < orders && left > 0; ++o) {
            const int size = o + 1 == orders ? left : std::max(1, left / (orders - o));
            int32_t* r = s->AppendRow();
            r[1] = secs;
            r[2] = t.price;
            r[3] = size;
            r[5] = orderSeq_;
            s->SetText(s->Count() - 1, 0, st.id);
            if (*mark) s->SetText(s->Count() - 1, 4, mark);
            left -= size;
        }
        dirtyKinds |= Bit(TICK_HT_FILLS);
    }
}

// One book change tick by tick: the resting orders of each level (each
// level's volume shared by its orders as in the order queue, the level's
// price telling the levels apart), the best prices, and the day's order
// statistics, which count what a level gained against the last book.
void QuoteUpdater::ApplyTickByTickBook(const BookUpdate& b) {
    SymbolData& d = *data_;
    const SymbolStatic& st = d.Static();
    bestBid_ = b.bid[0];
    bestAsk_ = b.ask[0];
    if (TickSeries* s = d.Ticks(TICK_HT_BOOK_ORDERS)) {
        s->Clear();
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 5; ++i) {
                const BookLevel& l = side == 0 ? b.bid[i] : b.ask[i];
                if (l.price == QV_MISSING || l.volume <= 0) continue;
                const int orders = std::clamp(l.orders, 1, l.volume);
                int left = l.volume;
                for (int o = 0; o < orders && left > 0; ++o) {
                    const int size = o + 1 == orders ? left : std::max(1, left / (orders - o));
                    int32_t* r = s->AppendRow();
                    r[1] = side == 0 ? '0' : '1';
                    r[2] = l.price;
                    r[3] = size;
                    r[4] = l.price;
                    s->SetText(s->Count() - 1, 0, st.id);
                    left -= size;
                }
            }
        }
        dirtyKinds |= Bit(TICK_HT_BOOK_ORDERS);
    }
    if (TickSeries* s = d.Ticks(TICK_HT_BEST)) {
        s->Clear();
        int32_t* r = s->AppendRow();
        r[1] = b.bid[0].price;
        r[2] = b.bid[0].price == QV_MISSING ? QV_MISSING : b.bid[0].volume;
        r[3] = b.ask[0].price;
        r[4] = b.ask[0].price == QV_MISSING ? QV_MISSING : b.ask[0].volume;
        s->SetText(0, 0, st.id);
        dirtyKinds |= Bit(TICK_HT_BEST);
    }
    // what each level gained: a level at a price the last book had counts
    // its growth, a new price counts whole
    auto gained = [](const BookLevel* now, const BookLevel* before, int64_t& volume, int64_t& orders) {
        for (int i = 0; i < 5; ++i) {
            if (now[i].price == QV_MISSING) continue;
            int32_t v = now[i].volume, o = now[i].orders;
            for (int j = 0; j < 5; ++j) {
                if (before[j].price != now[i].price) continue;
                v -= before[j].volume;
                o -= before[j].orders;
                break;
            }
            volume += std::max(0, v);
            orders += std::max(0, o);
        }
    };
    gained(b.bid, lastBid_, orderStats_[0], orderStats_[1]);
    gained(b.ask, lastAsk_, orderStats_[2], orderStats_[3]);
    for (int i = 0; i < 5; ++i) {
        lastBid_[i] = b.bid[i];
        lastAsk_[i] = b.ask[i];
    }
    if (TickSeries* s = d.Ticks(TICK_HT_ORDER_STATS)) {
        int32_t* r = s->AppendRow();
        r[0] = SecsOfDay(b.secs);
        for (int k = 0; k < 4; ++k) r[k + 1] = static_cast<int32_t>(std::min<int64_t>(orderStats_[k], INT32_MAX));
        dirtyKinds |= Bit(TICK_HT_ORDER_STATS);
    }
}

void QuoteUpdater::Derive(int elapsedSeconds, int sessionSeconds) {
    if (!data_) return;
    SymbolData& d = *data_;
    const SymbolStatic& st = d.Static();
    const int32_t price = d.Field(FID_PRICE);
    const int32_t ref = d.Field(FID_REF);
    if (price != QV_MISSING && ref != QV_MISSING) {
        d.SetField(FID_CHANGE, price - ref);
        d.SetField(FID_CHANGE_RATIO, ref ? static_cast<int32_t>(static_cast<int64_t>(price - ref) * 10000 / ref) : QV_MISSING);
    }
    d.SetField(FID_ORDER_PRICE, price != QV_MISSING ? price : ref);
    {
        // the period change ratios: the last price, or the previous close
        // before the day's first trade, against each period's base close
        const int32_t now = price != QV_MISSING ? price : ref;
        const int fields[3] = {FID_WEEK_CHANGE_RATIO, FID_MONTH_CHANGE_RATIO, FID_QUARTER_CHANGE_RATIO};
        for (int i = 0; i < 3; ++i) {
            const int32_t base = periodClose_[i];
            d.SetField(fields[i], now == QV_MISSING || base == QV_MISSING || base <= 0
                                      ? QV_MISSING
                                      : static_cast<int32_t>(static_cast<int64_t>(now - base) * 10000 / base));
        }
    }
    if (volume_ > 0) {
        d.SetField(FID_AVG_PRICE, static_cast<int32_t>((priced_ + volume_ / 2) / volume_));
        // in thousands; a Taiwan index's is its volume, its members' amount in 10^4
        double turnover = st.symbolType >= 2 && st.symbolType <= 4
                              ? static_cast<double>(volume_)
                              : static_cast<double>(priced_) * st.volUnit / Pow10(st.decimals) / 1000.0;
        d.SetField(FID_TURNOVER, static_cast<int32_t>(std::min(turnover, 2.0e9)));
        // market-statistics indexes average their statistics (97 / 98) instead
        if (st.symbolType != 2)
            d.SetField(FID_AVG_TRADE, trades_ ? static_cast<int32_t>(volume_ * 100 / trades_) : QV_MISSING);
        if (avgVolume5_ > 0)
            d.SetField(FID_VOLUME_RATIO, static_cast<int32_t>(std::min<int64_t>(volume_ * 100 / avgVolume5_, INT32_MAX)));
    }
    if (side1_ + side2_ > 0)
        d.SetField(FID_SIDE2_SHARE, static_cast<int32_t>(side2_ * 10000 / (side1_ + side2_)));
    int32_t bid = d.Field(FID_BID), ask = d.Field(FID_ASK);
    d.SetField(FID_MID_PRICE, bid != QV_MISSING && ask != QV_MISSING ? (bid + ask) / 2 : QV_MISSING);
    if (d.Field(FID_BID5_TOTAL) != QV_MISSING && d.Field(FID_BOOK_BID_ORDERS) != QV_MISSING && st.symbolType != 2) {
        int bo = d.Field(FID_BOOK_BID_ORDERS), ao = d.Field(FID_BOOK_ASK_ORDERS);
        if (bo > 0) d.SetField(FID_AVG_BID_ORDER, static_cast<int32_t>(static_cast<int64_t>(d.Field(FID_BOOK_BID_VOLUME)) * 100 / bo));
        if (ao > 0) d.SetField(FID_AVG_ASK_ORDER, static_cast<int32_t>(static_cast<int64_t>(d.Field(FID_BOOK_ASK_VOLUME)) * 100 / ao));
    }
    if (volume_ > 0 && elapsedSeconds > 60 && sessionSeconds > 0)
        d.SetField(FID_EST_VOLUME, static_cast<int32_t>(std::min<int64_t>(volume_ * sessionSeconds / elapsedSeconds, INT32_MAX)));
    d.SetText(FID_TRADE_GLYPHS, glyphs_);
    d.SetText(FID_MINUTE_GLYPHS, minuteGlyphs_);
    int t = d.Field(FID_TIME);
    if (t != QV_MISSING) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
        d.SetText(FID_TIME_TEXT, buf);
    }
}

} // namespace qv
