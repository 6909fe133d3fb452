// Command-address tables: command ids handed out in a range, each keeping an
// address, a caption and a description.
#include "app/menuurltable.h"

void CMenuUrlTable::Reset(UINT first, UINT last) {
    m_entries.clear();
    m_first = first;
    m_last = last;
    m_cursor = first;
}

void CMenuUrlTable::Clear() {
    m_entries.clear();
    m_cursor = m_first;
}

UINT CMenuUrlTable::Add(LPCTSTR url, LPCTSTR caption, LPCTSTR desc) {
    if (m_last <= m_first) return 0;
    UINT id = 0;
    // First the ids after the cursor (the last id of the range is kept free),
    // then from the start of the range up to the cursor.
    for (UINT i = m_cursor + 1; i < m_last; ++i) {
        if (!m_entries.count(i)) {
            id = i;
            break;
        }
    }
    if (!id) {
        for (UINT i = m_first; i <= m_cursor && i < m_last; ++i) {
            if (!m_entries.count(i)) {
                id = i;
                break;
            }
        }
    }
    if (!id) return 0;
    Entry& e = m_entries[id];
    e.id = id;
    e.url = url ? url : "";
    e.caption = caption ? caption : "";
    e.desc = desc ? desc : "";
    if (m_cursor + 1 < m_last) ++m_cursor;
    return id;
}

const CMenuUrlTable::Entry* CMenuUrlTable::Find(UINT id) const {
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : &it->second;
}

BOOL CMenuUrlTable::Lookup(UINT id, CString& url, CString& caption, CString& desc) const {
    const Entry* e = Find(id);
    if (!e) return FALSE;
    url = e->url;
    caption = e->caption;
    desc = e->desc;
    return TRUE;
}

BOOL CMenuUrlTable::Remove(UINT id) { return m_entries.erase(id) ? TRUE : FALSE; }
