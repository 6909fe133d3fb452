// CSpecialList: a list whose members are named by the tick rows of one
// server-side pseudo-symbol.
#include "common/stock/pseudosymbollist.h"

#include "common/stock/stockmgr.h"

#include "quote/vdapi.h"
#include "qvstock/stockkey.h"

#include <cstring>
#include <memory>

// Builds a list from a group that holds exactly one symbol, whose tick rows name the members.
// Setup resolves the group and creates m_pSpecialKey, the owned key through which the rows are
// read. RebuildMembers turns the rows into bare items, and FetchMemberInfo then has to complete
// them and build the id table. Refresh and MatchNotify compare the rows with the items first and
// rebuild when they differ.
IMPLEMENT_DYNCREATE(CSpecialList, CGroupList)

CSpecialList::~CSpecialList() { CSpecialList::Clear(); }

// Drops the key as well as the items. Code that still needs to read the rows must call the base
// Clear instead.
void CSpecialList::Clear() {
    delete m_pSpecialKey;
    m_pSpecialKey = nullptr;
    CStockList::Clear();
}

CString CSpecialList::GetSpecialText() const {
    CString text;
    if (m_pSpecialKey) m_pSpecialKey->GetFieldString(155, text);
    return text;
}

// Compares rows and items position by position, so a mere change of order counts as a difference.
// An empty list is never up to date, which sends a first load on to the rebuild.
BOOL CSpecialList::MembersUpToDate() const {
    if (!m_pSpecialKey || m_items.empty()) return FALSE;
    const int n = m_pSpecialKey->GetTickCurrentIndex(kMemberTickKind);
    if (n != GetCount()) return FALSE;
    int matched = 0;
    for (int i = 0; i < n; ++i) {
        CString field;
        m_pSpecialKey->GetTickFieldString(kMemberTickKind, i, kMemberIdField, field);
        const CStockListItem* item = GetItem(i);
        if (field.IsEmpty() || !item || field != item->GetFullId()) break;
        // With 3 rows of which the second differs, matched stops at 1 and the result is FALSE.
        ++matched;
    }
    return matched == n;
}

BOOL CSpecialList::RebuildMembers() {
    const int n = m_pSpecialKey ? m_pSpecialKey->GetTickCurrentIndex(kMemberTickKind) : 0;
    // No rows is not an error: the items stay as they are and the caller carries on.
    if (n <= 0) return TRUE;
    // The base version on purpose: CSpecialList::Clear would delete the key that the loop below
    // reads from.
    CStockList::Clear();
    for (int i = 0; i < n; ++i) {
        CString field;
        m_pSpecialKey->GetTickFieldString(kMemberTickKind, i, kMemberIdField, field);
        // A placeholder keeps the item count equal to the row count, so positions still line up
        // with the tick rows.
        if (field.IsEmpty()) field = "--";
        field.TrimRight();
        SymbolInfo rec{};
        // Copies at most 19 bytes into a zeroed record.
        std::memcpy(rec.id, static_cast<const char*>(field), std::min(19, field.GetLength()));
        if (!AppendItem(rec)) return FALSE;
    }
    return TRUE;
}

// Asks for all members in one call and overwrites each item's record with the answer at the same
// index. Records are therefore used only if their count equals the item count.
BOOL CSpecialList::FetchMemberInfo() {
    CString ids;
    if (m_items.empty() || !JoinIds(nullptr, 0, ids) || ids.IsEmpty()) return TRUE;
    void* records = nullptr;
    int count = 0;
    if (!VDGetBaseAttrs(ids, &records, &count, 1)) {
        if (records) VDFree(records);
        return FALSE;
    }
    BOOL ok = count == GetCount();
    for (int i = 0; ok && i < count; ++i) {
        CStockListItem* item = GetItem(i);
        if (!item) ok = FALSE;
        else std::memcpy(&item->m_info, static_cast<const QVBaseAttr*>(records) + i, sizeof(SymbolInfo));
    }
    if (records) VDFree(records);
    // RebuildMembers leaves the id table empty, so without this step notifications for the members
    // would find no position.
    if (ok) BuildIdTable();
    return ok;
}

// The caller must have cleared the list before, because the key pointer is overwritten without
// deleting an old key.
BOOL CSpecialList::LoadSpecialGroup(void* handle) {
    SymbolInfo rec{};
    if (m_pListMgr->GetGroupSymbolCount(handle) != 1 || !m_pListMgr->GetGroupSymbolInfo(handle, 0, &rec)) return FALSE;
    CStockKey* key = nullptr;
    if (!m_pOwner || !m_pOwner->NewStockKey(SymbolRecordText(rec.id, sizeof rec.id), &key, 0) || !key) return FALSE;
    m_pSpecialKey = key;
    // Quote and ticks have to be loaded before the member rows can be compared or read.
    m_pSpecialKey->UpdateQuote();
    m_pSpecialKey->UpdateTick(kMemberTickKind);
    if (MembersUpToDate()) return TRUE;
    return RebuildMembers() && FetchMemberInfo();
}

BOOL CSpecialList::Setup(CStockMgr* owner, CQVSymbolListMgr* listMgr, CListID* listId, BOOL* redirect, BOOL fallback) {
    (void)fallback;
    m_pOwner = owner;
    m_pListMgr = listMgr;
    if (redirect) *redirect = FALSE;
    Clear();
    if (listId && listMgr && listId->GetType() == LISTTYPE_SPECIAL) {
        CString name;
        void* handle = nullptr;
        if (listMgr->GetGroupName(3, listId->GetID(), name, 1) &&
            listMgr->GetGroupHandle(3, listId->GetID(), &handle, 1) && handle && LoadSpecialGroup(handle)) {
            m_strGroupName = name;
            m_requestedId = *listId;
            m_actualId = *listId;
            return TRUE;
        }
    }
    // Removes a key or items left by a load that failed halfway, before the caller is redirected.
    Clear();
    return Fallback(listId, redirect);
}

// Resolves the group again and accepts it if it still has the same name and the same single
// symbol. FALSE tells the caller that the list can't be updated in place.
BOOL CSpecialList::Refresh() {
    if (!m_pListMgr || !m_pSpecialKey || m_requestedId.GetType() != LISTTYPE_SPECIAL) return FALSE;
    CString name;
    void* handle = nullptr;
    SymbolInfo rec{};
    if (!m_pListMgr->GetGroupName(3, m_requestedId.GetID(), name, 1) || name != m_strGroupName) return FALSE;
    if (!m_pListMgr->GetGroupHandle(3, m_requestedId.GetID(), &handle, 1) || !handle ||
        m_pListMgr->GetGroupSymbolCount(handle) != 1 || !m_pListMgr->GetGroupSymbolInfo(handle, 0, &rec))
        return FALSE;
    if (SymbolRecordText(rec.id, sizeof rec.id).CompareNoCase(m_pSpecialKey->GetID()) != 0) return FALSE;
    if (MembersUpToDate()) return TRUE;
    return RebuildMembers() && FetchMemberInfo();
}

// The special symbol's own notification may change the membership, so it is tried first. If the
// key reports no change, the base class looks for the symbol among the members.
int CSpecialList::MatchNotify(int kind, LPARAM data, CUIntArray* positions, const CStockTable* table) {
    if ((kind == VDS_QUOTE || kind == VDS_TICK_RELOAD) && m_pSpecialKey) {
        const int changed = m_pSpecialKey->OnVDSDataNotify(static_cast<WPARAM>(kind), data);
        if (changed) {
            m_pSpecialKey->UpdateQuote();
            m_pSpecialKey->UpdateTick(kMemberTickKind);
            // A failed rebuild empties the list and deletes the key, rather than leaving items
            // that disagree with the rows.
            if (!MembersUpToDate() && (!RebuildMembers() || !FetchMemberInfo())) Clear();
            return changed;
        }
    }
    return CStockList::MatchNotify(kind, data, positions, table);
}
