// Benchmark lists of a tick pane and their store in a symbol's stock data.
#include "panes/tick/related/tickbenchmark.h"

#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <utility>

// Holds a list of symbols with check marks and a second list of custom slots, and keeps both in a
// symbol's stock data. Save and Load do the storing for both lists: under one key text they keep
// the kind as an int, the symbol ids as a string array and the marks as an int array of equal
// order. SaveToKey, LoadFromKey and SaveCustom pick the key text from m_kind and pass the vector
// on. LoadCandidates refills the main list from the stock manager, after which CopyCheckedTo can
// carry marks over from an older list of the same kind.
CTickBenchmarkList::CTickBenchmarkList(int kind) : m_kind(kind), m_custom(kCustomSlots) {}

// The copy is built in full before this list changes, so an allocation that throws leaves the old
// contents in place, and assigning a list to itself works.
CTickBenchmarkList& CTickBenchmarkList::operator=(const CTickBenchmarkList& other)
{
    CTickBenchmarkList copy(other);
    Swap(copy);
    return *this;
}

void CTickBenchmarkList::Swap(CTickBenchmarkList& other) noexcept
{
    std::swap(m_kind, other.m_kind);
    m_items.swap(other.m_items);
    m_custom.swap(other.m_custom);
}

int CTickBenchmarkList::GetCheckedCount() const
{
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const auto& i) { return i.checked; }));
}

CString CTickBenchmarkList::GetSymbolAt(int i) const
{
    return i >= 0 && i < GetCount() ? m_items[static_cast<size_t>(i)].symbolId : CString();
}

bool CTickBenchmarkList::IsCheckedAt(int i) const
{
    return i >= 0 && i < GetCount() && m_items[static_cast<size_t>(i)].checked;
}

void CTickBenchmarkList::SetCheckedAt(int i, bool checked)
{
    if (i >= 0 && i < GetCount())
        m_items[static_cast<size_t>(i)].checked = checked;
}

// Items are matched by symbol id and not by position, and a target item with no match keeps its
// mark. With A checked and B unchecked here and a target of B and C, B becomes unchecked and C
// stays as it was.
BOOL CTickBenchmarkList::CopyCheckedTo(CTickBenchmarkList* target) const
{
    if (!target || target->m_kind != m_kind)
        return FALSE;
    for (CTickBenchmarkItem& item : target->m_items) {
        auto found = std::find_if(m_items.begin(), m_items.end(),
                                  [&](const CTickBenchmarkItem& mine) { return mine.symbolId == item.symbolId; });
        if (found != m_items.end())
            item.checked = found->checked;
    }
    return TRUE;
}

// ------------------------------------------------------------------ store

CString BenchmarkKeyText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// A kind other than 0 or 1 gives an empty text, which SaveToKey and LoadFromKey take as having no
// store.
CString CTickBenchmarkList::KeyTextOfKind(int kind)
{
    return kind == 0 ? BenchmarkKeyText(kBenchmarkList0Key)
           : kind == 1 ? BenchmarkKeyText(kBenchmarkList1Key) : CString();
}

void CTickBenchmarkList::Save(CStockKey* key, const char* keyText, int kind,
                              const std::vector<CTickBenchmarkItem>& items)
{
    if (!key || !keyText || !*keyText)
        return;
    // The loop below appends to the arrays, so the old entries must go first or a second save
    // would line up behind the first one.
    key->fnStockDataRemoveInt(keyText);
    key->fnStockDataRemoveStringArray(keyText);
    key->fnStockDataRemoveIntArray(keyText);
    key->fnStockDataSetInt(keyText, kind);
    for (const CTickBenchmarkItem& item : items) {
        // Id and mark are added in pairs: entry i of the int array belongs to entry i of the
        // string array, and Load reads them back by that shared index.
        key->fnStockDataArrayAddString(keyText, item.symbolId);
        key->fnStockDataArrayAddInt(keyText, item.checked ? 1 : 0);
    }
    key->fnUpdateStockFile();
}

void CTickBenchmarkList::Load(CStockKey* key, const char* keyText, int& kind, std::vector<CTickBenchmarkItem>& items)
{
    items.clear();
    if (!key || !keyText || !*keyText)
        return;
    int stored = 0;
    // Without a stored int the caller's kind stays as it is.
    if (key->fnStockDataGetInt(keyText, stored))
        kind = stored;
    const int n = key->fnStockDataGetSizeOfStringArray(keyText);
    for (int i = 0; i < n; ++i) {
        CTickBenchmarkItem item;
        key->fnStockDataGetStringFromArray(keyText, i, item.symbolId);
        int flag = 0;
        // A mark that can't be read, or any value other than 1, loads as unchecked.
        item.checked = key->fnStockDataGetIntFromArray(keyText, i, flag) && flag == 1;
        items.push_back(item);
    }
}

void CTickBenchmarkList::SaveToKey(CStockKey* key) const
{
    const CString text = KeyTextOfKind(m_kind);
    if (!text.IsEmpty())
        Save(key, text, m_kind, m_items);
}

void CTickBenchmarkList::LoadFromKey(CStockKey* key)
{
    const CString text = KeyTextOfKind(m_kind);
    if (!key || text.IsEmpty())
        return;
    Load(key, text, m_kind, m_items);
    // The kind stored with the custom slots goes into a throwaway variable, so that reading them
    // can't change m_kind.
    int scratch = -1;
    Load(key, BenchmarkKeyText(kBenchmarkCustomKey), scratch, m_custom);
}

void CTickBenchmarkList::SaveCustom(CStockKey* key) const
{
    if (m_kind == 0)
        Save(key, BenchmarkKeyText(kBenchmarkCustomKey), m_kind, m_custom);
}

// The old items are kept until a new list is in hand; any early return leaves them as they were.
void CTickBenchmarkList::LoadCandidates(CStockKey* key, CStockMgr* stockMgr)
{
    if (!key || !stockMgr || (m_kind != 0 && m_kind != 1))
        return;
    CStockList* list = nullptr;
    const BOOL ok = m_kind == 0 ? stockMgr->CreateBenchmarkList(key, &list) : stockMgr->CreateRelationList(key, 7, &list);
    if (!ok || !list)
        return;
    m_items.clear();
    for (int i = 0; i < list->GetCount(); ++i) {
        CTickBenchmarkItem item;
        list->GetSymbolIdString(i, item.symbolId, FALSE);
        // For kind 1 each candidate starts checked, for kind 0 just those whose item value is 1.
        item.checked = m_kind == 1 || list->GetItemValue(i) == 1;
        m_items.push_back(item);
    }
    list->Release();
}

// ------------------------------------------------------------------ custom slots

int CTickBenchmarkList::GetCheckedCustomCount() const
{
    return static_cast<int>(std::count_if(m_custom.begin(), m_custom.end(), [](const auto& i) { return i.checked; }));
}

CString CTickBenchmarkList::GetCustomSymbolAt(int i) const
{
    return i >= 0 && i < GetCustomCount() ? m_custom[static_cast<size_t>(i)].symbolId : CString();
}

bool CTickBenchmarkList::IsCustomCheckedAt(int i) const
{
    return i >= 0 && i < GetCustomCount() && m_custom[static_cast<size_t>(i)].checked;
}

void CTickBenchmarkList::SetCustomSymbolAt(int i, const CString& id)
{
    if (EnsureCustomSlot(i))
        m_custom[static_cast<size_t>(i)].symbolId = id;
}

void CTickBenchmarkList::SetCustomCheckedAt(int i, bool checked)
{
    if (EnsureCustomSlot(i))
        m_custom[static_cast<size_t>(i)].checked = checked;
}

// Load can leave m_custom shorter than kCustomSlots, so the setters grow it on demand. After an
// empty load, setting slot 2 makes three entries, with slots 0 and 1 at their defaults; an index
// outside the slots changes nothing.
BOOL CTickBenchmarkList::EnsureCustomSlot(int i)
{
    if (i < 0 || i >= kCustomSlots)
        return FALSE;
    if (static_cast<int>(m_custom.size()) < i + 1)
        m_custom.resize(static_cast<size_t>(i + 1));
    return TRUE;
}
