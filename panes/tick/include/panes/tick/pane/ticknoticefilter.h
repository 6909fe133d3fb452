#pragma once
// Which quote notifications about one symbol may concern a set of keys,
// decided from the first eight bytes of the record's symbol.
//
// A tick pane hears every quote notification the stock manager relays, and
// nearly all of them name another symbol: the pane asks this before it lets
// its key look at a record, and a child that follows other symbols too (the
// tick chart's benchmarks) asks it before it is told of one.
//
// The answer errs one way only. FALSE: no key names the record's symbol,
// neither by its id nor by the id the quote service reads it under, in any
// letter case (what CStockKey::OnVDSDataNotify would answer). TRUE: a key
// may, and the key itself decides. A key whose symbol was set up again since
// it was taken (another store, or the store's set-up count moved, which is
// when its read id can change) answers TRUE until Refresh.
//
// The filter holds the keys by pointer: its owner clears or refills it
// before a key goes.
#include "qvstock/stockkey.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

class CTickNoticeFilter {
public:
    // The notification kinds whose record starts with the symbol's id
    // (quotes, trades, reloads, data pages, bars, history days).
    static bool IsSymbolRecordKind(int kind) {
        return (kind >= VDS_QUOTE && kind <= VDS_TICK_RELOAD) || kind == VDS_DB_DATA || kind == VDS_BAR_DATA ||
               kind == VDS_FIX_PAGE || kind == VDS_HIST_DAY;
    }
    // The head of a record of such a kind: its first eight bytes, letters'
    // case folded. The record holds at least the 20 bytes of the id.
    static uint64_t HeadOf(const void* record) {
        uint64_t head = 0;
        std::memcpy(&head, record, sizeof head);
        return head & kFoldCase;
    }
    // The head an id gives, and which bytes of a record's head it decides
    // (up to and with its terminating zero, at most eight).
    static uint64_t HeadOfId(std::string_view id, uint64_t& mask);

    void Clear() {
        m_count = 0;
        m_more.clear();
    }
    // Takes a key's ids; null is ignored.
    void Add(const CStockKey* key);
    bool IsEmpty() const { return m_count == 0; }
    // Whether the filter holds exactly this one key.
    bool HoldsOnly(const CStockKey* key) const { return m_count == 1 && m_first.key == key; }
    bool MayConcern(uint64_t head) const {
        if (m_count == 0) return false;
        // While no key anywhere was bound again and no symbol set up again
        // since the ids were taken, none of them is stale: the keys and
        // their data are not looked at.
        const bool current = qv::SetupCount() == m_setupCount;
        if (Concerns(m_first, head, current)) return true;
        // The others are not looked at for the one key of a pane.
        if (m_count > 1)
            for (const Entry& e : m_more)
                if (Concerns(e, head, current)) return true;
        return false;
    }
    // Takes again the ids of the keys whose symbol was set up again.
    void Refresh();

private:
    // Clearing bit 5 of every byte makes a lower-case letter its upper case;
    // two other bytes can only come out alike, never a letter and its other
    // case apart, so a head that differs is a symbol that differs.
    static constexpr uint64_t kFoldCase = 0xDFDFDFDFDFDFDFDFull;

    struct Entry {
        const CStockKey* key = nullptr;
        const qv::SymbolData* data = nullptr;
        int version = 0;
        uint64_t idHead = 0, idMask = 0;
        uint64_t readHead = 0, readMask = 0;   // mask 0: no read id
    };
    static Entry MakeEntry(const CStockKey* key);
    static bool IsStale(const Entry& e) {
        const qv::SymbolData* data = e.key->GetData();
        return data != e.data || (data && data->version != e.version);
    }
    static bool Concerns(const Entry& e, uint64_t head, bool current) {
        if (!current && IsStale(e)) return true;
        if (!e.data) return false;
        if ((head & e.idMask) == e.idHead) return true;
        return e.readMask && (head & e.readMask) == e.readHead;
    }

    // The first key is held in place (a pane holds one), the others after it
    // (m_count - 1 of them). What a look at one key reads comes first.
    uint32_t m_count = 0;
    uint32_t m_setupCount = 0;   // qv::SetupCount() when the ids were taken
    Entry m_first;
    std::vector<Entry> m_more;
};
