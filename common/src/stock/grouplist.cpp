// CGroupList: the members of a group of the symbol library.
#include "common/stock/grouplist.h"

#include "common/stock/stockmgr.h"

IMPLEMENT_DYNCREATE(CGroupList, CStockList)

int CGroupList::GroupTypeOf(int listType) {
    switch (listType) {
    case LISTTYPE_GROUP: return 1;
    case LISTTYPE_SPECIAL: return 3;
    case LISTTYPE_GROUP2: return 101;
    default: return 0;
    }
}

BOOL CGroupList::LoadGroup(void* handle) {
    const int count = m_pListMgr->GetGroupSymbolCount(handle);
    m_items.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        SymbolInfo rec{};
        if (!m_pListMgr->GetGroupSymbolInfo(handle, i, &rec) || !AppendItem(rec)) {
            CStockList::Clear();
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CGroupList::Setup(CStockMgr* owner, CQVSymbolListMgr* listMgr, CListID* listId, BOOL* redirect, BOOL fallback) {
    (void)fallback;
    m_pOwner = owner;
    m_pListMgr = listMgr;
    if (redirect) *redirect = FALSE;
    Clear();
    const int listType = listId ? listId->GetType() : -1;
    if (listId && listMgr && (listType == LISTTYPE_GROUP || listType == LISTTYPE_GROUP2)) {
        const int groupType = GroupTypeOf(listType);
        CString name;
        bool usable = false;
        if (!listMgr->GetGroupName(groupType, listId->GetID(), name, 1)) {
            usable = true;   // an unknown group keeps its id with no symbols
        } else {
            void* handle = nullptr;
            usable = listMgr->GetGroupHandle(groupType, listId->GetID(), &handle, 1) && handle && LoadGroup(handle);
        }
        if (usable) {
            m_strGroupName = name;
            m_requestedId = *listId;
            m_actualId = *listId;
            BuildIdTable();
            return TRUE;
        }
    }
    Clear();
    return Fallback(listId, redirect);
}

BOOL CGroupList::IsCurrent() {
    const int listType = m_requestedId.GetType();
    if (!m_pListMgr || (listType != LISTTYPE_GROUP && listType != LISTTYPE_GROUP2)) return FALSE;
    const int groupType = GroupTypeOf(listType);
    CString name;
    if (!m_pListMgr->GetGroupName(groupType, m_requestedId.GetID(), name, 1) || name != m_strGroupName) return FALSE;
    void* handle = nullptr;
    if (!m_pListMgr->GetGroupHandle(groupType, m_requestedId.GetID(), &handle, 1) || !handle) return FALSE;
    const int count = m_pListMgr->GetGroupSymbolCount(handle);
    if (count != GetCount()) return FALSE;
    for (int i = 0; i < count; ++i) {
        SymbolInfo rec{};
        if (!m_pListMgr->GetGroupSymbolInfo(handle, i, &rec) || !SameSymbolRecord(rec, GetItem(i)->m_info))
            return FALSE;
    }
    return TRUE;
}
