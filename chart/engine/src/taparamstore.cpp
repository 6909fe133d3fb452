/*
 * Holds the user's settings per indicator id and falls back to a table of defaults for an id
 * without an entry. A read tries the map first; a write replaces the whole entry, so settings are
 * not merged with the defaults. Output pointers may be null, and those are skipped.
 */
#include "chart/taparamstore.h"

#include "chart/tadefaults.h"
#include "common/paint/texthelpers.h"

// The list grows with zeros up to the index: setting index 3 on an empty list gives 0, 0, 0, v. A
// negative index is ignored.
void IndicatorParamEntry::SetParam(int i, int v) {
    if (i < 0) return;
    if (i >= static_cast<int>(m_params.size())) m_params.resize(static_cast<size_t>(i) + 1, 0);
    m_params[static_cast<size_t>(i)] = v;
}

void IndicatorParamEntry::SetLineFlag(int i, BOOL on) {
    if (i < 0) return;
    if (i >= static_cast<int>(m_lineFlags.size())) m_lineFlags.resize(static_cast<size_t>(i) + 1, 0);
    m_lineFlags[static_cast<size_t>(i)] = on ? 1 : 0;
}

void IndicatorParamEntry::swap(IndicatorParamEntry& o) noexcept {
    std::swap(m_id, o.m_id);
    m_name.swap(o.m_name);
    std::swap(m_extra, o.m_extra);
    m_params.swap(o.m_params);
    m_lineFlags.swap(o.m_lineFlags);
}

BOOL IndicatorParamStore::GetParams(int id, int* p1, int* p2, int* p3, int* p4, CString* name, int* extra,
                                    std::vector<int>* lineFlags) const {
    auto it = m_entries.find(id);
    if (it == m_entries.end()) return GetDefaultParams(id, p1, p2, p3, p4, name, extra, lineFlags);
    const IndicatorParamEntry& e = it->second;
    int* out[4] = {p1, p2, p3, p4};
    for (int i = 0; i < 4; ++i)
        if (out[i]) *out[i] = e.GetParam(i);
    if (name) *name = CString(e.GetName().c_str());
    if (extra) *extra = e.GetExtra();
    if (lineFlags) {
        lineFlags->clear();
        for (int i = 0; i < 4; ++i) lineFlags->push_back(e.GetLineFlag(i) ? 1 : 0);
    }
    return TRUE;
}

void IndicatorParamStore::SetParams(int id, int p1, int p2, int p3, int p4, const CString& name, int extra,
                                    const std::vector<int>& lineFlags) {
    IndicatorParamEntry e(id, name.GetString(), extra, {p1, p2, p3, p4}, lineFlags);
    // The new entry is complete before the map is touched. For a new id, operator[] first makes an
    // empty entry to swap with.
    m_entries[id].swap(e);
}

BOOL IndicatorParamStore::GetDefaultParams(int id, int* p1, int* p2, int* p3, int* p4, CString* name, int* extra,
                                           std::vector<int>* lineFlags) {
    // These ids report no defaults, whatever the table holds, and the outputs stay untouched.
    if (id == 1002 || id == 1004 || id == 1030 || id == 2001) return FALSE;
    const IndicatorDefaultRecord* r = FindIndicatorDefaults(id);
    if (!r) return FALSE;
    int* out[4] = {p1, p2, p3, p4};
    for (int i = 0; i < 4; ++i)
        if (out[i]) *out[i] = r->param[i];
    if (extra) *extra = r->extra;
    if (lineFlags) lineFlags->assign(r->lineFlags, r->lineFlags + 4);
    if (name) {
        // Four ids take their name from the first code of an info table; 0 selects the record's
        // own text.
        int table = id == 38 ? 8 : id == 39 ? 10 : id == 40 ? 11 : id == 46 ? 24 : 0;
        if (table != 0) GetFirstInfoCode(name, table);
        else *name = CString(r->text ? r->text : "");
    }
    return TRUE;
}
