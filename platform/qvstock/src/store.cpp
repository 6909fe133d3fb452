// Symbol stores and tick series.
#include "qvstock/store.h"

#include <algorithm>

namespace qv {

namespace {
// Returned by reference when there is no text, so it has to outlive every caller and cannot be a
// local.
const std::string kEmpty;
// Trade ticks: the trade's price difference (futures: less the underlying).
constexpr int16_t kTickDiff = 66;

// Decides which columns hold texts when a series is created without an explicit list of text
// columns.
bool IsTextField(int fid) {
    switch (fid) {
    case FID_CODE: case FID_NAME: case FID_BROKER_CODE: case FID_TICK_TEXT: case FID_NOTE_TEXT:
    case FID_RANK_NAME: case FID_TIME_TEXT:
        return true;
    default:
        return false;
    }
}
} // namespace

// The place of a field in its list is its column number in the series, so reordering a list moves
// the columns. The lists are static, so the returned reference stays valid.
const std::vector<int16_t>& TickKindFields(int kind) {
    // The empty list stands for a kind without a layout; EnsureTicks relies on it to refuse such
    // kinds.
    static const std::vector<int16_t> kNone;
    static const std::vector<int16_t> kTrade = {FID_TIME, FID_PRICE, FID_BID, FID_ASK, FID_VOLUME, FID_TOTAL_VOLUME,
                                                FID_SIDE, FID_CHANGE, FID_CHANGE_RATIO, FID_TICK_DATE,
                                                kTickDiff};
    static const std::vector<int16_t> kStats = {FID_TIME, FID_STAT_BID_VOLUME, FID_STAT_BID_ORDERS, FID_STAT_ASK_VOLUME,
                                                FID_STAT_ASK_ORDERS, FID_STAT_TRADE_VOLUME, FID_STAT_TRADE_COUNT};
    static const std::vector<int16_t> kIndexStats = {FID_TIME, FID_STAT_BID_VOLUME, FID_STAT_BID_ORDERS,
                                                     FID_STAT_ASK_VOLUME, FID_STAT_ASK_ORDERS, FID_STAT_TRADE_VOLUME,
                                                     FID_STAT_TRADE_COUNT, FID_AVG_BID_ORDER, FID_AVG_ASK_ORDER};
    static const std::vector<int16_t> kMemberTrades = {FID_TIME, FID_MEMBER_BID_TRADES, FID_MEMBER_ASK_TRADES};
    static const std::vector<int16_t> kMemberVolumes = {FID_TIME, FID_MV_ADVANCING, FID_MV_DECLINING,
                                                        FID_MV_LIMIT_UP, FID_MV_LIMIT_DOWN, FID_MV_UNCHANGED};
    static const std::vector<int16_t> kSnapTrade = {FID_TIME, FID_PRICE, FID_VOLUME, FID_TOTAL_VOLUME};
    static const std::vector<int16_t> kLevels = {FID_PRICE, FID_VOLUME, FID_LEVEL_SIDE};
    static const std::vector<int16_t> kSide = {FID_TIME, FID_SIDE1_VOLUME, FID_SIDE2_VOLUME};
    // This one layout serves six kinds: the two member books, the minute statistics and the three
    // snapshot books. A column added here appears in all of them.
    static const std::vector<int16_t> kMinuteStats = {FID_TIME, FID_BOOK_BID_VOLUME, FID_BOOK_BID_ORDERS,
                                                      FID_BOOK_ASK_VOLUME, FID_BOOK_ASK_ORDERS};
    static const std::vector<int16_t> kBroker = {FID_BROKER_CODE, FID_BROKER_QTY, FID_ODD_LAST_VOLUME, FID_PRICE,
                                                 FID_LEVEL_SIDE};
    static const std::vector<int16_t> kRun = {FID_PRICE};
    static const std::vector<int16_t> kAdvDecl = {FID_TIME, FID_ADV_COUNT, FID_DECL_COUNT};
    static const std::vector<int16_t> kMembers = {FID_TIME, FID_ADVANCING, FID_DECLINING, FID_UNCHANGED,
                                                  FID_LIMIT_UP_COUNT, FID_LIMIT_DOWN_COUNT};
    static const std::vector<int16_t> kNotes = {FID_NOTE_TEXT, FID_NOTE_TRADE};
    static const std::vector<int16_t> kQueue = {FID_PRICE};
    static const std::vector<int16_t> kTrial = {FID_TIME, FID_PRICE, FID_VOLUME, FID_TOTAL_VOLUME, FID_SIDE, FID_BID, FID_ASK};
    // a minute's close (twice), volume (twice) and basis, then its open, high and low
    static const std::vector<int16_t> kMinSeries = {FID_TIME,   FID_MIN_PRICE, FID_MIN_VOLUME, FID_MIN_BASIS, FID_PRICE,
                                                    FID_VOLUME, FID_MIN_OPEN,  FID_MIN_HIGH,   FID_MIN_LOW};
    static const std::vector<int16_t> kMinBars = {FID_TIME, FID_OPEN, FID_HIGH, FID_LOW, FID_PRICE, FID_VOLUME,
                                                  FID_TOTAL_VOLUME};
    static const std::vector<int16_t> kHtTrades = {FID_CODE, FID_TIME, FID_PRICE, FID_BID, FID_ASK, FID_VOLUME,
                                                   FID_TOTAL_VOLUME, FID_SIDE, FID_TICK_TEXT, FID_NOTE_TEXT,
                                                   FID_ORDER_SEQ};
    static const std::vector<int16_t> kHtStats = {FID_TIME, FID_STAT_BID_VOLUME, FID_STAT_BID_ORDERS,
                                                  FID_STAT_ASK_VOLUME, FID_STAT_ASK_ORDERS};
    static const std::vector<int16_t> kHtFills = {FID_CODE, FID_TIME, FID_PRICE, FID_VOLUME, FID_NOTE_TEXT, FID_ORDER_SEQ};
    static const std::vector<int16_t> kHtOrders = {FID_CODE, FID_LEVEL_SIDE, FID_PRICE, FID_VOLUME, FID_ORDER_SEQ};
    static const std::vector<int16_t> kSingle = {FID_TIME, FID_PRICE, FID_VOLUME, FID_NOTE_TRADE, FID_SIDE};
    static const std::vector<int16_t> kHtBest = {FID_CODE, FID_BID, FID_BEST_BID_VOLUME, FID_ASK, FID_BEST_ASK_VOLUME};
    // A new kind needs a case here, or EnsureTicks returns null for it.
    switch (kind) {
    case TICK_HT_TRADES: return kHtTrades;
    case TICK_HT_ORDER_STATS: return kHtStats;
    case TICK_HT_FILLS: return kHtFills;
    case TICK_HT_BOOK_ORDERS: return kHtOrders;
    case TICK_HT_BEST: return kHtBest;
    case TICK_TRADE: return kTrade;
    case TICK_MARKET_STATS: return kIndexStats;
    case TICK_MEMBER_TRADES: return kMemberTrades;
    case TICK_MEMBER_VOLUMES: return kMemberVolumes;
    case TICK_MEMBER_COUNTS: return kMembers;
    case TICK_MEMBER_BEST_BOOK:
    case TICK_MEMBER_DEEP_BOOK: return kMinuteStats;
    case TICK_PRICE_LEVELS: return kLevels;
    case TICK_SIDE_VOLUME: return kSide;
    case TICK_MINUTE_STATS: return kMinuteStats;
    case TICK_BROKER_QUEUE: return kBroker;
    case TICK_BROKER_STEPS: return kRun;
    case TICK_ADV_DECL: return kAdvDecl;
    case TICK_SUB_MARKET1:
    case TICK_SUB_MARKET2:
    case TICK_STATS_WHOLE:
    case TICK_STATS_AT_BID:
    case TICK_STATS_AT_ASK: return kStats;
    case TICK_REGULAR_SIDES: return kSide;
    case TICK_REGULAR_ADV_DECL: return kMembers;
    case TICK_NOTES: return kNotes;
    case TICK_BID_QUEUE:
    case TICK_ASK_QUEUE: return kQueue;
    case TICK_SINGLE_ORDERS: return kSingle;
    case TICK_TRIAL:
    case TICK_CLOSE_TRIAL: return kTrial;
    case TICK_MINUTE_SERIES: return kMinSeries;
    case TICK_MINUTE_BARS: return kMinBars;
    case TICK_SNAP_TRADE: return kSnapTrade;
    case TICK_SNAP_MEMBER_TRADES: return kMemberTrades;
    case TICK_SNAP_SIDE_VOLUME: return kSide;
    case TICK_SNAP_BOOK:
    case TICK_SNAP_BEST_BOOK:
    case TICK_SNAP_DEEP_BOOK: return kMinuteStats;
    case TICK_SNAP_COUNTS: return kMembers;
    case TICK_SNAP_VOLUMES: return kMemberVolumes;
    case TICK_SNAP_ADV_DECL: return kAdvDecl;
    default: return kNone;
    }
}

TickSeries::TickSeries(int kind, std::vector<int16_t> fields, std::vector<bool> textColumns)
    : width_(static_cast<int>(fields.size())), kind_(kind) {
    // column_ maps a field id to its column, with -1 for fields the series lacks. For trade ticks
    // FID_TIME maps to 0 and FID_PRICE to 1. Should a field be listed twice, the later column wins
    // the lookup.
    column_.fill(-1);
    text_.assign(fields.size(), false);
    for (size_t i = 0; i < fields.size(); ++i) {
        int f = fields[i];
        if (f >= 0 && f < QV_FIELD_COUNT) column_[static_cast<size_t>(f)] = static_cast<int8_t>(i);
        // An explicit flag wins over the default. If textColumns is shorter than the field list,
        // the remaining columns fall back to IsTextField.
        text_[i] = i < textColumns.size() ? static_cast<bool>(textColumns[i]) : IsTextField(f);
    }
}

// A text cell holds an index into texts_. A bad row, a column that is not text, or an index
// outside the list gives the shared empty string, so callers can use the result without checking
// for null.
const std::string& TickSeries::Text(int row, int column) const {
    if (row < 0 || row >= count_ || !IsText(column)) return kEmpty;
    int32_t at = Get(row, column);
    if (at < 0 || static_cast<size_t>(at) >= texts_.size()) return kEmpty;
    return texts_[static_cast<size_t>(at)];
}

// Only the filled rows are copied, not the spare room: 3 rows of 11 columns copy 33 cells however
// large the source buffer is. Version and reload counts come along, so the copy continues from the
// same numbers.
TickSeries::TickSeries(const TickSeries& other)
    : data_(other.data_.begin(), other.data_.begin() + static_cast<std::ptrdiff_t>(other.count_) * other.width_),
      count_(other.count_), width_(other.width_), version_(other.version_), reloads_(other.reloads_),
      kind_(other.kind_), subscribed(other.subscribed), text_(other.text_), column_(other.column_),
      texts_(other.texts_) {}

TickSeries& TickSeries::operator=(const TickSeries& other) {
    if (this != &other) {
        // The full copy is made before anything here changes, so a failed allocation leaves this
        // series as it was. The next line needs a move assignment; without one it would call this
        // operator again.
        TickSeries copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Makes room for one more row without adding it; count_ stays the same. Resizing may move the
// buffer, so row pointers taken earlier must not be used afterwards.
void TickSeries::Grow() {
    const size_t need = static_cast<size_t>(count_ + 1) * static_cast<size_t>(width_);
    // Takes the largest of the exact need, double the present size, and 16 rows. With 7 columns an
    // empty series starts at 112 cells; the 17th row needs 119, and doubling gives 224. Doubling
    // keeps repeated appends cheap.
    data_.resize(std::max({need, data_.size() * 2, static_cast<size_t>(16) * static_cast<size_t>(width_)}), QV_MISSING);
}

void TickSeries::SetText(int row, int column, std::string_view text) {
    if (row < 0 || row >= count_ || !IsText(column)) return;
    int32_t& slot = RowData(row)[column];
    // A cell that already has a text is overwritten in its place, so repeated updates do not
    // lengthen texts_. Otherwise the text is appended and the cell remembers its index.
    if (slot >= 0 && static_cast<size_t>(slot) < texts_.size()) {
        texts_[static_cast<size_t>(slot)].assign(text);
    } else {
        slot = static_cast<int32_t>(texts_.size());
        texts_.emplace_back(text);
    }
    ++version_;
}

// The version goes up and does not restart, so a reader who took version 8 finds 9 and notices the
// change. The reload count sets a clear apart from ordinary additions. The cell buffer keeps its
// size for reuse.
void TickSeries::Clear() {
    texts_.clear();
    count_ = 0;
    ++version_;
    ++reloads_;
}

void TickSeries::Reserve(int rows) {
    const size_t want = rows > 0 ? static_cast<size_t>(rows) * static_cast<size_t>(width_) : 0;
    // Only ever enlarges the buffer, and adds no rows. Zero or negative requests do nothing.
    if (want > data_.size()) data_.resize(want, QV_MISSING);
}

SymbolData::SymbolData(SymbolStatic st) : static_(std::move(st)) {
    // The fill also covers the slot that serves as a counter, so setting that slot to 0 has to
    // come after it.
    fields_.fill(QV_MISSING);
    fields_[detail::kQuoteSeqSlot] = 0;   // the series' count of changes
    fieldSeq_.fill(0);
}

const std::string& SymbolData::Text(int fid) const {
    for (const auto& t : texts_)
        if (t.first == fid) return t.second;
    return kEmpty;
}

// Tells a field set to an empty text from one never set; Text returns an empty string for both.
bool SymbolData::HasText(int fid) const {
    for (const auto& t : texts_)
        if (t.first == fid) return true;
    return false;
}

void SymbolData::SetText(int fid, std::string_view text) {
    for (auto& t : texts_) {
        if (t.first == fid) {
            // An unchanged text returns early and does not advance the sequence, so IsFieldUpdated
            // stays quiet for it. A real change moves the sequence from, say, 7 to 8 and stamps
            // the field with 8.
            if (t.second == text) return;
            t.second.assign(text);
            if (fid >= 0 && fid < QV_FIELD_COUNT) fieldSeq_[SlotOf(fid)] = ++Seq();
            return;
        }
    }
    texts_.emplace_back(fid, std::string(text));
    // The first text for a field counts as a change, even an empty one. Field ids outside the
    // table keep their text but get no stamp.
    if (fid >= 0 && fid < QV_FIELD_COUNT) fieldSeq_[SlotOf(fid)] = ++Seq();
}

// A series is created on first request; later calls return the same one without reporting a
// change. The store owns it, so the pointer holds until SetTicks or CopyFrom replaces that kind.
TickSeries* SymbolData::EnsureTicks(int kind) {
    if (kind <= 0 || kind >= QV_TICK_KIND_COUNT) return nullptr;
    auto& slot = ticks_[static_cast<size_t>(kind)];
    if (!slot) {
        const auto& fields = TickKindFields(kind);
        if (fields.empty()) return nullptr;
        slot = std::make_unique<TickSeries>(kind, fields);
        NoteTicksChanged();
    }
    return slot.get();
}

// The previous series of this kind is destroyed, which ends any pointer to it. Passing null
// removes the series, and the result is then null too.
TickSeries* SymbolData::SetTicks(int kind, std::unique_ptr<TickSeries> series) {
    if (kind <= 0 || kind >= QV_TICK_KIND_COUNT) return nullptr;
    ticks_[static_cast<size_t>(kind)] = std::move(series);
    NoteTicksChanged();
    return ticks_[static_cast<size_t>(kind)].get();
}

void SymbolData::CopyFrom(const SymbolData& other) {
    if (&other == this) return;
    static_ = other.static_;
    // Saved before fields_ is overwritten and put back after. Taking over the other store's count
    // could move this one backwards, or onto a number a reader has already seen, hiding the
    // change.
    const int32_t ticksVersion = fields_[detail::kQuoteSeqSlot];   // this store's own count goes on
    fields_ = other.fields_;
    fields_[detail::kQuoteSeqSlot] = ticksVersion;
    fieldSeq_ = other.fieldSeq_;
    texts_ = other.texts_;
    extAttrs = other.extAttrs;
    quoteValid = other.quoteValid;
    tradeDate = other.tradeDate;
    version = other.version;
    NoteSetup();
    // Each series is copied in full, so the two stores share no rows afterwards. Kinds the other
    // store lacks are removed here, and pointers to this store's former series are no longer
    // valid.
    for (size_t k = 0; k < ticks_.size(); ++k)
        ticks_[k] = other.ticks_[k] ? std::make_unique<TickSeries>(*other.ticks_[k]) : nullptr;
    NoteTicksChanged();
}

} // namespace qv
