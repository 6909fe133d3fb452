// Command-address tables: command ids handed out in a range, each keeping an
// address, a caption and a description.
#include "app/mainframe/menucommandmap.h"

void CMenuCommandMap::Reset(UINT first, UINT last) {
    m_slots.clear();
    m_count = 0;
    m_first = first;
    m_last = last;
    m_cursor = first;
}

void CMenuCommandMap::Clear() {
    for (Entry& e : m_slots) e.id = 0;
    m_count = 0;
    m_cursor = m_first;
}

bool CMenuCommandMap::IsUsed(UINT id) const {
    if (id < m_first) return false;
    const size_t slot = id - m_first;
    return slot < m_slots.size() && m_slots[slot].id != 0;
}

UINT CMenuCommandMap::Add(LPCTSTR url, LPCTSTR caption, LPCTSTR desc) {
    if (m_last <= m_first) return 0;
    UINT id = 0;
    // First the ids after the cursor (the last id of the range is kept free),
    // then from the start of the range up to the cursor.
    for (UINT i = m_cursor + 1; i < m_last; ++i) {
        if (!IsUsed(i)) {
            id = i;
            break;
        }
    }
    if (!id) {
        for (UINT i = m_first; i <= m_cursor && i < m_last; ++i) {
            if (!IsUsed(i)) {
                id = i;
                break;
            }
        }
    }
    if (!id) return 0;
    const size_t slot = id - m_first;
    if (slot >= m_slots.size()) m_slots.resize(slot + 1);
    Entry& e = m_slots[slot];
    e.id = id;
    e.url = url ? url : "";
    e.caption = caption ? caption : "";
    e.desc = desc ? desc : "";
    ++m_count;
    if (m_cursor + 1 < m_last) ++m_cursor;
    return id;
}

const CMenuCommandMap::Entry* CMenuCommandMap::Find(UINT id) const {
    return IsUsed(id) ? &m_slots[id - m_first] : nullptr;
}

BOOL CMenuCommandMap::Lookup(UINT id, CString& url, CString& caption, CString& desc) const {
    const Entry* e = Find(id);
    if (!e) return FALSE;
    url = e->url;
    caption = e->caption;
    desc = e->desc;
    return TRUE;
}

BOOL CMenuCommandMap::Remove(UINT id) {
    if (!IsUsed(id)) return FALSE;
    m_slots[id - m_first].id = 0;
    --m_count;
    return TRUE;
}
