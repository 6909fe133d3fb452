#include "panes/tick/pane/ticknoticefilter.h"

#include "qvstock/qvstock.h"

#include <algorithm>
#include <cstring>

namespace {

uint64_t Load8(const unsigned char* bytes) {
    uint64_t v = 0;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

} // namespace

uint64_t CTickNoticeFilter::HeadOfId(std::string_view id, uint64_t& mask) {
    unsigned char bytes[8] = {};
    unsigned char ones[8] = {};
    std::memcpy(bytes, id.data(), std::min<size_t>(id.size(), 8));
    std::memset(ones, 0xFF, std::min<size_t>(id.size() + 1, 8));
    mask = Load8(ones);
    return Load8(bytes) & kFoldCase & mask;
}

CTickNoticeFilter::Entry CTickNoticeFilter::MakeEntry(const CStockKey* key) {
    Entry e;
    e.key = key;
    e.data = key->GetData();
    if (!e.data) return e;   // an unbound key names no symbol
    e.version = e.data->version;
    const qv::SymbolStatic& st = e.data->Static();
    e.idHead = HeadOfId(st.id, e.idMask);
    if (!st.readId.empty()) e.readHead = HeadOfId(st.readId, e.readMask);
    return e;
}

void CTickNoticeFilter::Add(const CStockKey* key) {
    if (!key) return;
    if (m_count++ == 0) {
        // The count is read before the ids: a later move makes them suspect.
        m_setupCount = qv::SetupCount();
        m_first = MakeEntry(key);
        return;
    }
    // A move of the count since the first ids were taken is left standing,
    // so that every key is looked at until Refresh.
    m_more.push_back(MakeEntry(key));
}

void CTickNoticeFilter::Refresh() {
    if (m_count == 0) return;
    // While the count stays where it was when the ids were taken, no key was
    // bound again and no symbol set up again: none of them is stale.
    const uint32_t now = qv::SetupCount();
    if (now == m_setupCount) return;
    if (IsStale(m_first)) m_first = MakeEntry(m_first.key);
    for (Entry& e : m_more)
        if (IsStale(e)) e = MakeEntry(e.key);
    m_setupCount = now;
}
