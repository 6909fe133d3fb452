#pragma once
// The per-symbol store of the quote layer: the current quote as an array of
// field values, the tick rows of each tick kind, and the static attributes of
// the symbol. One store exists per subscribed symbol; every CStockKey of that
// symbol reads the same store. Stores are written by the quote service on the
// thread that owns the quote layer (the user-interface thread) and read there;
// a copy for another thread is made with CStockKey::fnDupCopy.
#include "qvstock/qvdefs.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A count that moves whenever a key takes other data (or none) and whenever a
// symbol's data is set up again (its ids or version change). Whoever keeps
// what keys were bound to, and under which ids, may trust it all while the
// count stays where it was when it looked.
namespace detail {
inline std::atomic<uint32_t> setupCount{0};
}
inline uint32_t SetupCount() { return detail::setupCount.load(std::memory_order_acquire); }
inline void NoteSetup() { detail::setupCount.fetch_add(1, std::memory_order_acq_rel); }

// Static description of a symbol.
struct SymbolStatic {
    std::string id;            // "2330.TW"
    std::string readId;        // id the service reads it under (a continuous month: its contract), empty: id
    std::string nextLinked;    // id of the next key of the symbol's linked chain (other listings), empty: none
    std::string code;          // "2330"
    std::string name;
    std::string nameEn;
    std::string industry;
    std::string underlying;    // id of the underlying, empty when none
    std::string currency;      // "TWD", "HKD", "USD"
    std::string subExchange;   // market of the symbol inside its exchange ("TSE", "OTC", "TAIFEX", "HKEX", "FX")
    int exchId = 0;
    int symbolType = 0;
    int subType = 0;
    int decimals = 2;
    int underlyingDecimals = 2;
    int tickRule = 0;          // market::TickRule
    int volUnit = 1;
    int lotSize = 1;           // trading unit
    bool hasLimits = false;
    int strike = QV_MISSING;
    int expiry = 0;
    char right = 0;
    int multiplier = 1;
    int64_t shares = 0;        // shares outstanding (stocks)
    std::string product;
    std::vector<std::pair<int, int>> sessions;   // HHMM open, HHMM close, in order
    int index = -1;            // index in the exchange's instrument list
};

// The rows of one tick kind. Each row has a fixed set of fields (its columns);
// text columns hold an index into the series' text pool. What an append or a
// change of the last row reads and writes (the rows' buffer, count, width and
// version) comes first, in one cache line of its own.
class alignas(64) TickSeries {
    std::vector<int32_t> data_;   // room for the rows: the first count_ rows are in use
    int count_ = 0;
    int width_;
    uint32_t version_ = 0;
    uint32_t reloads_ = 0;
    int kind_;

public:
    TickSeries(int kind, std::vector<int16_t> fields, std::vector<bool> textColumns = {});
    // A copy holds the rows in use only, not the room kept for more.
    TickSeries(const TickSeries& other);
    TickSeries& operator=(const TickSeries& other);
    TickSeries(TickSeries&&) noexcept = default;
    TickSeries& operator=(TickSeries&&) noexcept = default;

    int Kind() const { return kind_; }
    int Count() const { return count_; }
    int Width() const { return width_; }
    // Column of a field id, -1 when the kind has no such field.
    int Column(int fid) const { return fid >= 0 && fid < QV_FIELD_COUNT ? column_[static_cast<size_t>(fid)] : -1; }
    bool IsText(int column) const { return column >= 0 && column < width_ && text_[static_cast<size_t>(column)]; }

    int32_t Get(int row, int column) const {
        return data_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)];
    }
    const std::string& Text(int row, int column) const;
    int32_t* RowData(int row) { return &data_[static_cast<size_t>(row) * static_cast<size_t>(width_)]; }
    const int32_t* RowData(int row) const { return &data_[static_cast<size_t>(row) * static_cast<size_t>(width_)]; }

    // Appends a row (values in column order; missing columns get QV_MISSING).
    // The rows live in one buffer that only grows: a Clear keeps its room,
    // so a day after the first appends without allocating.
    int32_t* AppendRow() { return AppendRow(0); }
    // The same for a caller that writes the first `written` columns itself:
    // only the columns after them get QV_MISSING.
    int32_t* AppendRow(int written) {
        const size_t at = static_cast<size_t>(count_) * static_cast<size_t>(width_);
        if (at + static_cast<size_t>(width_) > data_.size()) Grow();
        int32_t* row = data_.data() + at;
        // The room a few rows on is asked for now: a symbol's rows are
        // appended by turns with those of many others, which the processor's
        // own look-ahead does not follow, and a row written into memory not
        // held waits for its line.
        if (at + kAheadInts < data_.size()) __builtin_prefetch(row + kAheadInts, 1);
        if (width_ > written) std::fill_n(row + written, width_ - written, QV_MISSING);
        ++count_;
        ++version_;
        return row;
    }
    // Stores a text into a text column of a row.
    void SetText(int row, int column, std::string_view text);
    // Replaces the whole series (a reload).
    void Clear();
    void Reserve(int rows);

    // Changes: the version grows with every change, the reload count with every Clear.
    uint32_t Version() const { return version_; }
    uint32_t Reloads() const { return reloads_; }
    void Touch() { ++version_; }

    // Set by the quote service: the kind is produced for this symbol.
    bool subscribed = false;

private:
    static constexpr size_t kAheadInts = 64;
    void Grow();
    std::vector<bool> text_;
    std::array<int8_t, QV_FIELD_COUNT> column_;
    std::vector<std::string> texts_;
};

// Where a field's value and its sequence number sit in a store. The fields a
// trade writes (and the reference price it reads) come first, in the order
// of `kTradeFields`, so that a trade's values share one cache line and their
// sequence numbers two. Slot `kQuoteSeqSlot` belongs to no field: its
// sequence number is the quote's newest, and its value the count of changes
// of the store's series (both read or written by every trade). Every other
// field follows in the order of its id.
namespace detail {
inline constexpr int16_t kTradeFields[] = {FID_TIME,         FID_PRICE,        FID_VOLUME,   FID_TOTAL_VOLUME,
                                           FID_SIDE,         FID_TRADE_COUNT,  FID_PREV_PRICE, FID_OPEN,
                                           FID_HIGH,         FID_LOW,          FID_SIDE1_VOLUME, FID_SIDE2_VOLUME,
                                           FID_BID,          FID_ASK,          FID_REF};
inline constexpr int kQuoteSeqSlot = 15;
inline constexpr int kFieldSlots = QV_FIELD_COUNT + 1;
inline constexpr std::array<int16_t, QV_FIELD_COUNT> kFieldSlot = [] {
    std::array<int16_t, QV_FIELD_COUNT> slot{};
    slot.fill(-1);
    int16_t next = 0;
    for (int16_t fid : kTradeFields) slot[static_cast<size_t>(fid)] = next++;
    next = kQuoteSeqSlot + 1;
    for (int fid = 0; fid < QV_FIELD_COUNT; ++fid)
        if (slot[static_cast<size_t>(fid)] < 0) slot[static_cast<size_t>(fid)] = next++;
    return slot;
}();
static_assert(std::size(kTradeFields) == kQuoteSeqSlot);
static_assert(kFieldSlot[QV_FIELD_COUNT - 1] == kFieldSlots - 1);
} // namespace detail

// The store of one symbol.
class SymbolData {
public:
    explicit SymbolData(SymbolStatic st);

    const SymbolStatic& Static() const { return static_; }
    const std::string& Id() const { return static_.id; }
    // Another read id sets the symbol up again (SetUpAgain).
    void SetReadId(std::string_view id) {
        if (static_.readId == id) return;
        static_.readId.assign(id);
        SetUpAgain();
    }
    void SetNextLinked(std::string_view id) { static_.nextLinked.assign(id); }

    int32_t Field(int fid) const {
        return fid >= 0 && fid < QV_FIELD_COUNT ? fields_[SlotOf(fid)] : QV_MISSING;
    }
    // Sets a value; a change stamps the field with a new sequence number.
    void SetField(int fid, int32_t v) {
        if (fid < 0 || fid >= QV_FIELD_COUNT) return;
        const size_t at = SlotOf(fid);
        int32_t& slot = fields_[at];
        if (slot == v) return;
        slot = v;
        fieldSeq_[at] = ++Seq();
    }
    // Sets fields one after the other as SetField does (the same values and
    // sequence numbers), with the newest sequence number held in a register
    // until the writer ends and no branch on whether a value changed: for
    // the many fields of one update.
    class FieldWriter {
    public:
        explicit FieldWriter(SymbolData& d) : d_(d), seq_(d.Seq()) {}
        ~FieldWriter() { d_.Seq() = seq_; }
        FieldWriter(const FieldWriter&) = delete;
        FieldWriter& operator=(const FieldWriter&) = delete;
        void Set(int fid, int32_t v) {
            if (fid < 0 || fid >= QV_FIELD_COUNT) return;
            const size_t at = SlotOf(fid);
            int32_t& slot = d_.fields_[at];
            // the new number goes to the field's stamp when its value
            // changed and to a scratch word when not: the address is chosen
            // without a jump (whether a value changed is known only once its
            // line is in, too late for a jump that was guessed wrong) and the
            // old stamp is never read
            const bool changed = slot != v;
            slot = v;
            seq_ += changed;
            uint64_t* const stamp = changed ? &d_.fieldSeq_[at] : &scratch_;
            *stamp = seq_;
        }

    private:
        SymbolData& d_;
        uint64_t seq_;
        uint64_t scratch_ = 0;
    };

    // Text of a text field ("" when none).
    const std::string& Text(int fid) const;
    bool HasText(int fid) const;
    void SetText(int fid, std::string_view text);

    // Sequence number of the newest change of the quote, and of one field.
    uint64_t QuoteSeq() const { return fieldSeq_[detail::kQuoteSeqSlot]; }
    uint64_t FieldSeq(int fid) const {
        return fid >= 0 && fid < QV_FIELD_COUNT ? fieldSeq_[SlotOf(fid)] : 0;
    }

    TickSeries* Ticks(int kind) { return kind > 0 && kind < QV_TICK_KIND_COUNT ? ticks_[static_cast<size_t>(kind)].get() : nullptr; }
    const TickSeries* Ticks(int kind) const {
        return kind > 0 && kind < QV_TICK_KIND_COUNT ? ticks_[static_cast<size_t>(kind)].get() : nullptr;
    }
    TickSeries* EnsureTicks(int kind);   // creates the series with its columns
    // Moves whenever a kind's series is made, replaced or dropped (what
    // Ticks gives may have changed); the same series' rows change it not.
    uint32_t TicksVersion() const { return static_cast<uint32_t>(fields_[detail::kQuoteSeqSlot]); }
    // Gives a kind its own columns (ranking rows of tick kind 1).
    TickSeries* SetTicks(int kind, std::unique_ptr<TickSeries> series);
    // A full copy of another store (quote, texts, ticks, attributes).
    void CopyFrom(const SymbolData& other);

    // Extended attributes: group -> "V1=...;V2=..."
    std::vector<std::pair<int, std::string>> extAttrs;

    bool quoteValid = false;        // the quote holds a day's data
    int tradeDate = 0;              // trade date of the data held
    int version = 0;                // grows when the symbol is set up again (SetUpAgain)
    void SetUpAgain() {
        ++version;
        NoteSetup();
    }


private:
    static size_t SlotOf(int fid) { return static_cast<size_t>(detail::kFieldSlot[static_cast<size_t>(fid)]); }
    uint64_t& Seq() { return fieldSeq_[detail::kQuoteSeqSlot]; }
    void NoteTicksChanged() {
        int32_t& v = fields_[detail::kQuoteSeqSlot];
        v = static_cast<int32_t>(static_cast<uint32_t>(v) + 1u);
    }
    SymbolStatic static_;
    // values and sequence numbers by slot (detail::kFieldSlot)
    alignas(64) std::array<int32_t, detail::kFieldSlots> fields_;
    alignas(64) std::array<uint64_t, detail::kFieldSlots> fieldSeq_;
    std::vector<std::pair<int, std::string>> texts_;
    std::array<std::unique_ptr<TickSeries>, QV_TICK_KIND_COUNT> ticks_;
};

// The fields of each tick kind, in column order (empty for unknown kinds).
const std::vector<int16_t>& TickKindFields(int kind);

} // namespace qv
