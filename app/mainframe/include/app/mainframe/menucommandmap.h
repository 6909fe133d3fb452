#pragma once
// CMenuCommandMap, a command-address table: a range of 16-bit command ids handed out to menu
// items, each id keeping the item's address, caption and description, so that
// the command handler of the range can turn a chosen id back into its address.
#include "win32/cstring.h"
#include "win32/types.h"

#include <vector>

class CMenuCommandMap {
public:
    struct Entry {
        UINT id = 0;
        CString url;
        CString caption;
        CString desc;
    };

    CMenuCommandMap() = default;
    CMenuCommandMap(UINT first, UINT last) { Reset(first, last); }

    // Clears the table, stores the range and sets the cursor to `first`.
    void Reset(UINT first, UINT last);
    // Frees every entry and sets the cursor back to the first id.
    void Clear();
    // Stores the entry under the first free id after the cursor (up to, not
    // including, the last id), else the first free id from the first id up to
    // the cursor; the cursor then advances. 0 when no id is free.
    UINT Add(LPCTSTR url, LPCTSTR caption, LPCTSTR desc);
    BOOL Lookup(UINT id, CString& url, CString& caption, CString& desc) const;
    const Entry* Find(UINT id) const;
    BOOL Remove(UINT id);

    BOOL InRange(UINT id) const { return id >= m_first && id <= m_last; }
    UINT GetFirst() const { return m_first; }
    UINT GetLast() const { return m_last; }
    int GetCount() const { return m_count; }

private:
    // Slot i holds the entry of id m_first + i (id 0: free). Slots are kept
    // when freed, so that rebuilding a table reuses their texts' storage.
    bool IsUsed(UINT id) const;
    UINT m_first = 0;
    UINT m_last = 0;
    UINT m_cursor = 0;
    int m_count = 0;
    std::vector<Entry> m_slots;
};
