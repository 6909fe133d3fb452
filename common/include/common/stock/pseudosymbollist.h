#pragma once
// A special list (list type 3): the symbol library describes it as a group
// holding one server-side pseudo-symbol, whose tick rows of kind 10 name the
// members, one symbol id per row (field 105). The list keeps the pseudo-
// symbol's key and rebuilds its members as those rows change.
#include "common/stock/grouplist.h"

class CSpecialList : public CGroupList {
    DECLARE_DYNCREATE(CSpecialList)
public:
    CSpecialList() = default;
    ~CSpecialList() override;

    BOOL Setup(CStockMgr* owner, CQVSymbolListMgr* listMgr, CListID* listId, BOOL* redirect, BOOL fallback) override;
    // Kinds 3 and 6 go to the pseudo-symbol's key first; when they change it
    // the members are brought up to date and the key's result is returned.
    int MatchNotify(int kind, LPARAM data, CUIntArray* positions = nullptr, const CStockTable* table = nullptr) override;
    // In place while the library's group still has its name and the same
    // one pseudo-symbol: the members follow the pseudo-symbol's rows.
    BOOL Refresh() override;
    // Deletes the pseudo-symbol's key, then the items.
    void Clear() override;

    // Quote field 155 of the pseudo-symbol (shown beside the group name).
    CString GetSpecialText() const;
    CStockKey* GetSpecialKey() const { return m_pSpecialKey; }

    // Tick kind whose rows name the members, and the field holding the id.
    static constexpr int kMemberTickKind = 10;
    static constexpr int kMemberIdField = 105;

protected:
    BOOL LoadSpecialGroup(void* handle);
    BOOL MembersUpToDate() const;
    BOOL RebuildMembers();
    BOOL FetchMemberInfo();

    CStockKey* m_pSpecialKey = nullptr;   // owned
};
