#pragma once
// The store in which the trade views of one host keep data across tab
// switches and view re-creation: CDatCacheItem objects keyed by (text, int,
// int), unique keys, in insertion order. The host owns the items; views get
// plain pointers that stay valid until the cache is cleared or destroyed.
#include "zirevu/textutil.h"

#include <memory>
#include <vector>

class CViewDataCache {
public:
    CViewDataCache() = default;
    CViewDataCache(const CViewDataCache&) = delete;
    CViewDataCache& operator=(const CViewDataCache&) = delete;

    // Takes the item and returns TRUE; FALSE for null or a key already held
    // (the item then stays with the caller).
    BOOL Add(CDatCacheItem* pItem);
    // The first item of that key (texts compared byte-wise); null when none.
    CDatCacheItem* Find(LPCTSTR lpszText, int n1, int n2) const;
    // Every item whose key text is `lpszText`, in insertion order.
    void FindByName(std::vector<CDatCacheItem*>& out, LPCTSTR lpszText) const;
    // Destroys every item.
    void Clear() { m_items.clear(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }

private:
    std::vector<std::shared_ptr<CDatCacheItem>> m_items;
};
