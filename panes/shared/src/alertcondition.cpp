// Alert conditions: text form, special alert lists, caption placeholders.
#include "panes/shared/alertcondition.h"

#include "dizi/qvspinbox.h"
#include "quote/vdapi.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Converts alert conditions between their text form, the settings pages' controls and the special
// alert lists whose captions show their thresholds. A table ties three condition ids to two list
// ids each, and list syncing, caption filling and the test for special lists all read it. On a
// page, data exchange binds the windows first, loading then fills them from a condition list, and
// saving builds a new list from them with the old one as fallback. The list index written by
// SyncAlertLists is what FillConditionText later searches by, so syncing comes first.
struct ConditionLists {
    int id;
    const char* kind0;
    const char* kind1;
    int least0;   // the least threshold of each kind, where its settings start
    int least1;
};

// Row order decides the order in which SyncAlertLists appends ids. Each list id may stand in one
// place only, because AlertListCaption stops at the first row that matches.
constexpr ConditionLists kConditionLists[] = {
    {1, "AL000134.TW", "AL000135.TW", 100, 3},
    {7, "AL000057.HK", "AL000058.HK", 15, 3},
    {8, "AL000064.SH", "AL000065.SH", 1000, 3},
};

// Replaces "%k" by values[k - 1], the highest k first.
void FillPlaceholders(const std::vector<int>& values, CString& text)
{
    for (int k = static_cast<int>(values.size()); k >= 1; --k) {
        CString mark, value;
        // "%%" prints one percent sign, so k = 2 gives the mark "%2".
        mark.Format("%%%d", k);
        value.Format("%d", values[static_cast<size_t>(k - 1)]);
        text.Replace(mark, value);
    }
}

// Leading digits with an optional sign, as the C library reads them; no
// digits read as 0, values beyond int are held at its ends.
int ReadInt(const CString& field)
{
    // "12abc" reads as 12 and "3000000000" as 2147483647. strtoll stops at the ends of long long
    // by itself, so even longer numbers still reach the two checks below.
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
        // The test looks at `out`, not at the list position, so a skipped condition leaves no
        // stray separator: conditions with parameters {500}, {} and {3} give two parts joined by
        // one ";".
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
    // Only an empty list gives FALSE; when every condition lacks parameters the result is TRUE
    // with nothing appended.
    return TRUE;
}

BOOL ParseAlertConditions(const CString& text, CAlertConditionList& list)
{
    if (text.IsEmpty())
        return FALSE;
    // Lives across the loop, which is how a short part inherits: "1,0,1,500;7" yields a second
    // condition with id 7, kind 0, switch 1 and parameter 500.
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
        // Parameters are replaced as a whole, never merged: after "1,0,1,5,6" a part "1,1,1,9" has
        // the single parameter 9.
        if (!params.empty())
            working.SetParams(params);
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
    // Runs backwards so that a removal shifts only entries already visited. All removals come
    // before the first append, which keeps the indexes stored below valid.
    for (INT_PTR i = alertIds.GetSize() - 1; i >= 0; --i)
        if (IsConditionAlertList(alertIds[i]))
            alertIds.RemoveAt(i);
    // With one ordinary id left in the array and conditions 7 and 1 enabled in that list order,
    // condition 1 gets entry 1 and condition 7 entry 2, since the table drives the outer loop.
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
        FillPlaceholders(c.m_params, text);
        return TRUE;
    }
    return FALSE;
}

CString AlertListCaption(const CAlertConditionList& list, const CString& id, const CString& name)
{
    CString text = name;
    for (const ConditionLists& pair : kConditionLists) {
        const int kind = id == pair.kind0 ? 0 : id == pair.kind1 ? 1 : -1;
        if (kind < 0)
            continue;
        const CAlertCondition* found = nullptr;
        // Takes the first enabled condition with parameters, or the first disabled one if none is
        // enabled. Conditions without parameters are passed over, which makes the front() below
        // valid.
        for (const CAlertCondition& c : list)
            if (c.m_id == pair.id && c.m_kind == kind && !c.m_params.empty() && (!found || (c.m_enabled && !found->m_enabled)))
                found = &c;
        // With parameters {500}, "%1 / %2" becomes "500 / %2" here and "500 / 500" in the second
        // fill. Inserted numbers hold no percent sign, so the second fill cannot alter them.
        FillPlaceholders(found ? found->m_params : std::vector<int>{kind == 0 ? pair.least0 : pair.least1}, text);
        // A placeholder beyond the condition's values takes its first value.
        FillPlaceholders(std::vector<int>(9, found ? found->m_params.front() : kind == 0 ? pair.least0 : pair.least1),
                         text);
        break;
    }
    return text;
}

// ---- pages that edit conditions ----

void ExchangeAlertConditionControls(CDataExchange* pDX, AlertConditionControls& controls, CButton* boxes,
                                    int boxCount, CDeltaSpinBox* spins)
{
    for (AlertConditionControl& c : controls) {
        if (c.type == 0)
            DDX_Control(pDX, c.controlId, boxes[c.index]);
        else
            DDX_DeltaSpinBox(pDX, c.controlId, spins[c.index], c.minimum, c.maximum, c.decimals, c.value);
    }
    // A box hidden for want of a right cannot be corrected by the user, so
    // only the parameters of the enabled, checked boxes are held to range.
    for (int i = 0; i < boxCount; ++i) {
        // The window test comes first because a control missing from the page has no state to ask
        // for.
        if (!boxes[i].GetSafeHwnd() || boxes[i].GetCheck() != BST_CHECKED || !boxes[i].IsWindowEnabled())
            continue;
        const int boxId = boxes[i].GetDlgCtrlID();
        for (AlertConditionControl& c : controls)
            if (c.type == 1 && c.ownerId == boxId)
                DDV_MinMaxDeltaSpinBox(pDX, c.controlId, spins[c.index], c.minimum, c.maximum, c.decimals, c.value);
    }
}

BOOL PermittedConditionExchanges(BOOL hkChina, std::vector<int>& ids)
{
    ids.clear();
    void* exchRecords = nullptr;
    int exchCount = 0;
    if (!VDGetExch(&exchRecords, &exchCount, 1) || !exchRecords)
        return FALSE;
    const auto* exchanges = static_cast<const QVExchRecord*>(exchRecords);
    QVS_AUTHINFO* rights = nullptr;
    int rightCount = 0;
    if (QVSGetLoginInfoAuth(0, &rights, &rightCount) && rights) {
        for (int r = 0; r < rightCount; ++r) {
            // One byte longer than the ID field and zeroed, so an ID that fills its field still
            // ends in a zero for atoi.
            char number[sizeof rights[r].ID + 1] = {};
            std::memcpy(number, rights[r].ID, sizeof rights[r].ID);
            const auto wanted = static_cast<int16_t>(std::atoi(number));
            for (int e = 0; e < exchCount; ++e) {
                const int id = exchanges[e].exchId;
                if (exchanges[e].exchId != wanted)
                    continue;
                if ((id == 7 || id == 8) && !hkChina)
                    continue;
                ids.push_back(id);
            }
        }
        // Both buffers belong to this function once fetched, and each goes back through the
        // release call of its own library.
        QVSFree(rights);
    }
    VDFree(exchRecords);
    return TRUE;
}

const CAlertCondition* FindCondition(const CAlertConditionList& list, int id, int kind)
{
    for (const CAlertCondition& c : list)
        if (c.m_id == id && c.m_kind == kind)
            return &c;
    return nullptr;
}

void LoadAlertConditions(const AlertConditionControls& controls, CButton* boxes, CDeltaSpinBox* spins,
                         const CAlertConditionList& list)
{
    for (const AlertConditionControl& r : controls) {
        const CAlertCondition* found = FindCondition(list, r.conditionId, r.kind);
        if (r.type != 0)
            continue;
        if (boxes[r.index].GetSafeHwnd())
            boxes[r.index].SetCheck(found && found->m_enabled ? BST_CHECKED : BST_UNCHECKED);
        size_t k = 0;
        for (const AlertConditionControl& owned : controls) {
            if (owned.ownerId != r.controlId)
                continue;
            if (owned.type == 1 && spins[owned.index].GetSafeHwnd()) {
                if (!found)
                    spins[owned.index].SetValue(owned.value);
                else if (k < found->m_params.size())
                    spins[owned.index].SetValue(found->m_params[k]);
            }
            // Counts a spin box without a window too, so later ones keep their own parameter: with
            // {15, 3} and the first box missing, the second still shows 3.
            ++k;
        }
    }
}

CAlertConditionList SaveAlertConditions(const AlertConditionControls& controls, CButton* boxes,
                                        CDeltaSpinBox* spins, const CAlertConditionList& old)
{
    CAlertConditionList out;
    for (const AlertConditionControl& r : controls) {
        if (r.ownerId != -1 || r.type != 0)
            continue;
        // A box without a window counts as unchecked, so its condition is saved switched off with
        // its old parameters.
        const BOOL checked = boxes[r.index].GetSafeHwnd() && boxes[r.index].GetCheck() == BST_CHECKED;
        CAlertCondition condition(r.conditionId, r.kind, checked ? 1 : 0);
        std::vector<int> params;
        if (checked) {
            // Table order sets parameter order, and LoadAlertConditions hands the values back in
            // that order, so reordering a box's rows changes what stored numbers mean.
            for (const AlertConditionControl& owned : controls)
                if (owned.ownerId == r.controlId && owned.type == 1)
                    params.push_back(spins[owned.index].GetSafeHwnd() ? spins[owned.index].GetValue() : owned.value);
        } else if (const CAlertCondition* kept = FindCondition(old, r.conditionId, r.kind)) {
            params = kept->m_params;
        }
        // An unchecked condition with nothing stored stays in the list without parameters, and
        // FormatAlertConditions then leaves it out of the text.
        if (!params.empty())
            condition.SetParams(params);
        out.push_back(std::move(condition));
    }
    return out;
}

} // namespace alertcond
