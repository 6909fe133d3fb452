// The trade views' data cache of a host.
#include "trade/views/viewdatacache.h"

#include <cstring>

namespace {
// A null text compares as an empty one, so a null search text matches items whose key text is
// empty.
bool SameText(const CString& a, LPCTSTR b) { return std::strcmp(a.GetString(), b ? b : "") == 0; }
} // namespace

BOOL CViewDataCache::Add(CDatCacheItem* pItem) {
    if (!pItem)
        return FALSE;
    const auto& [text, n1, n2] = pItem->GetKey();
    // The duplicate check must come before the item is stored: storing makes the shared pointer
    // that owns it, and a refused item has to stay the caller's.
    if (Find(text, n1, n2))
        return FALSE;
    m_items.emplace_back(pItem);
    return TRUE;
}

CDatCacheItem* CViewDataCache::Find(LPCTSTR lpszText, int n1, int n2) const {
    for (const auto& item : m_items) {
        const auto& [text, a, b] = item->GetKey();
        if (a == n1 && b == n2 && SameText(text, lpszText))
            return item.get();
    }
    return nullptr;
}

void CViewDataCache::FindByName(std::vector<CDatCacheItem*>& out, LPCTSTR lpszText) const {
    // Results of an earlier call are dropped, even when nothing matches.
    out.clear();
    for (const auto& item : m_items)
        if (SameText(std::get<0>(item->GetKey()), lpszText))
            out.push_back(item.get());
}
