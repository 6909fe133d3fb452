#pragma once
// What a child of the tick pane last worked its trades out from: the key, the
// symbol's data, the rows of up to two tick kinds (each series, its version
// and its reload count) and the quote layer's set-up count then.
//
// A key's IsTickUpdated compares a series with what the key's holder took
// when it subscribed, so once the symbol has traded it stays true: every
// later notification about the symbol (most of them a change of the book,
// with no new trade) would work the trades out again. While the mark still
// holds, none of those rows changed since: a series' version grows with every
// change of its rows, its reload count with every reload, and the set-up
// count moves whenever a key takes other data or a symbol is set up again.
#include "qvstock/stockkey.h"
#include "qvstock/store.h"

#include <array>
#include <cstdint>

class CTickSeriesMark {
public:
    // Whether the rows of these kinds (0: none) are those the mark was taken
    // of, for the same key, data and client rectangle.
    bool Holds(const CStockKey* key, int kind1, int kind2, const RECT& client) const {
        if (!m_taken || !key || key != m_key || key->GetData() != m_data || qv::SetupCount() != m_setup ||
            kind1 != m_kinds[0] || kind2 != m_kinds[1] || client.left != m_client.left || client.top != m_client.top ||
            client.right != m_client.right || client.bottom != m_client.bottom)
            return false;
        for (size_t i = 0; i < m_seen.size(); ++i)
            if (!m_seen[i].SameAs(SeriesOf(m_data, m_kinds[i]))) return false;
        return true;
    }
    void Take(const CStockKey* key, int kind1, int kind2, const RECT& client) {
        m_taken = key != nullptr && key->GetData() != nullptr;
        if (!m_taken) return;
        m_key = key;
        m_data = key->GetData();
        m_setup = qv::SetupCount();
        m_kinds = {kind1, kind2};
        m_client = client;
        for (size_t i = 0; i < m_seen.size(); ++i) m_seen[i] = Seen::Of(SeriesOf(m_data, m_kinds[i]));
    }
    void Forget() { m_taken = false; }
    bool IsTaken() const { return m_taken; }

private:
    struct Seen {
        const qv::TickSeries* series = nullptr;
        uint32_t version = 0, reloads = 0;
        int count = 0;
        static Seen Of(const qv::TickSeries* s) {
            return s ? Seen{s, s->Version(), s->Reloads(), s->Count()} : Seen{};
        }
        bool SameAs(const qv::TickSeries* s) const {
            if (s != series) return false;
            return !s || (s->Version() == version && s->Reloads() == reloads && s->Count() == count);
        }
    };
    static const qv::TickSeries* SeriesOf(const qv::SymbolData* data, int kind) {
        return data && kind > 0 ? data->Ticks(kind) : nullptr;
    }

    bool m_taken = false;
    const CStockKey* m_key = nullptr;
    const qv::SymbolData* m_data = nullptr;
    uint32_t m_setup = 0;
    std::array<int, 2> m_kinds{};
    RECT m_client{};
    std::array<Seen, 2> m_seen{};
};
