#pragma once
// The parameters the user last gave each indicator, by indicator id, so that
// an indicator taken off a chart and chosen again gets them back; an id
// with nothing stored answers the defaults of the default-parameter table.
#include "win32/cstring.h"
#include "win32/types.h"

#include <map>
#include <string>
#include <vector>

class IndicatorParamEntry {
public:
    IndicatorParamEntry() = default;
    IndicatorParamEntry(int id, std::string name, int extra, std::vector<int> params, std::vector<int> lineFlags)
        : m_id(id), m_name(std::move(name)), m_extra(extra), m_params(std::move(params)),
          m_lineFlags(std::move(lineFlags)) {}

    int GetId() const { return m_id; }
    const std::string& GetName() const { return m_name; }
    int GetExtra() const { return m_extra; }
    // Parameter i; 0 beyond the list.
    int GetParam(int i) const { return i >= 0 && i < static_cast<int>(m_params.size()) ? m_params[i] : 0; }
    // Sets parameter i, growing the list with zeros.
    void SetParam(int i, int v);
    // Show flag of line i; FALSE beyond the list.
    BOOL GetLineFlag(int i) const {
        return i >= 0 && i < static_cast<int>(m_lineFlags.size()) && m_lineFlags[i] ? TRUE : FALSE;
    }
    void SetLineFlag(int i, BOOL on);
    void swap(IndicatorParamEntry& o) noexcept;

private:
    int m_id = 0;
    std::string m_name;
    int m_extra = 0;
    std::vector<int> m_params;
    std::vector<int> m_lineFlags;
};

class IndicatorParamStore {
public:
    // The stored parameters of an id, or its defaults when none are stored.
    // Four parameters and four line flags (0 or 1) are given back.
    BOOL GetParams(int id, int* p1, int* p2, int* p3, int* p4, CString* name, int* extra,
                   std::vector<int>* lineFlags) const;
    // Stores the parameters of an id, replacing what was stored.
    void SetParams(int id, int p1, int p2, int p3, int p4, const CString& name, int extra,
                   const std::vector<int>& lineFlags);
    // The default-table parameters of an id: FALSE (nothing changed) for an
    // id without defaults and for 1002, 1004, 1030 and 2001, whose classes
    // keep their own. Ids 38, 39, 40 and 46 name the first code of their
    // information table.
    static BOOL GetDefaultParams(int id, int* p1, int* p2, int* p3, int* p4, CString* name, int* extra,
                                 std::vector<int>* lineFlags);
    bool IsEmpty() const { return m_entries.empty(); }
    void swap(IndicatorParamStore& o) noexcept { m_entries.swap(o.m_entries); }

private:
    std::map<int, IndicatorParamEntry> m_entries;
};
