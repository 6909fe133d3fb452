// Alert conditions: text form, special alert lists, caption placeholders.
#include "panes/alertcondition.h"

#include "resources/strings.h"

#include <climits>
#include <cstdlib>

namespace {

struct ConditionLists {
    int id;
    const char* kind0;
    const char* kind1;
};

constexpr ConditionLists kConditionLists[] = {
    {1, "AL000134.TW", "AL000135.TW"},
    {7, "AL000057.HK", "AL000058.HK"},
    {8, "AL000064.SH", "AL000065.SH"},
};

// Leading digits with an optional sign, as the C library reads them; no
// digits read as 0, values beyond int are held at its ends.
int ReadInt(const CString& field)
{
    const long long v = std::strtoll(field.GetString(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

namespace alertcond {

BOOL FormatAlertConditions(const CAlertConditionList& list, CString& text)
{
    if (list.empty())
        return FALSE;
    CString out;
    for (const CAlertCondition& c : list) {
        if (c.m_params.empty())
            continue;
        if (!out.IsEmpty())
            out += ";";
        CString part;
        part.Format("%d,%d,%d", c.m_id, c.m_kind, c.m_enabled ? 1 : 0);
        for (int p : c.m_params) {
            CString value;
            value.Format(",%d", p);
            part += value;
        }
        out += part;
    }
    text += out;
    return TRUE;
}

BOOL ParseAlertConditions(const CString& text, CAlertConditionList& list)
{
    if (text.IsEmpty())
        return FALSE;
    CAlertCondition working;
    CString rest = text;
    CString part;
    while (CStrUtil::GetNextField(rest, part, ';')) {
        if (part.IsEmpty())
            continue;
        CString field;
        std::vector<int> params;
        for (int n = 0; CStrUtil::GetNextField(part, field, ','); ++n) {
            const int v = ReadInt(field);
            if (n == 0)
                working.m_id = v;
            else if (n == 1)
                working.m_kind = v;
            else if (n == 2)
                working.m_enabled = v;
            else
                params.push_back(v);
        }
        if (!params.empty())
            working.m_params = std::move(params);
        list.push_back(working);
    }
    return TRUE;
}

BOOL IsConditionAlertList(const CString& id)
{
    for (const ConditionLists& pair : kConditionLists)
        if (id == pair.kind0 || id == pair.kind1)
            return TRUE;
    return FALSE;
}

void SyncAlertLists(CAlertConditionList& list, CStringArray& alertIds)
{
    for (INT_PTR i = alertIds.GetSize() - 1; i >= 0; --i)
        if (IsConditionAlertList(alertIds[i]))
            alertIds.RemoveAt(i);
    for (const ConditionLists& pair : kConditionLists) {
        for (CAlertCondition& c : list) {
            if (c.m_id != pair.id || !c.m_enabled)
                continue;
            if (c.m_kind == 0)
                c.m_listIndex = static_cast<int>(alertIds.Add(pair.kind0));
            else if (c.m_kind == 1)
                c.m_listIndex = static_cast<int>(alertIds.Add(pair.kind1));
            else
                c.m_listIndex = -1;
        }
    }
}

BOOL FillConditionText(const CAlertConditionList& list, int listIndex, CString& text)
{
    for (const CAlertCondition& c : list) {
        if (c.m_listIndex != listIndex)
            continue;
        for (int k = static_cast<int>(c.m_params.size()); k >= 1; --k) {
            CString mark, value;
            mark.Format("%%%d", k);
            value.Format("%d", c.m_params[static_cast<size_t>(k - 1)]);
            text.Replace(mark, value);
        }
        return TRUE;
    }
    return FALSE;
}

} // namespace alertcond
