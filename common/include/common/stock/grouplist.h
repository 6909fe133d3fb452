#pragma once
// A stock list whose symbols are the members of a group of the symbol library
// (list type 2: group type 1, the id "group,sub-group"; list type 7: group
// type 101).
#include "common/stock/stocklist.h"

class CGroupList : public CStockList {
    DECLARE_DYNCREATE(CGroupList)
public:
    CGroupList() = default;

    // Loads the members of the group. A group whose name the library does not
    // know keeps its id with no symbols; a group without a handle or whose
    // members do not load falls back to the default group (*redirect set).
    BOOL Setup(CStockMgr* owner, CQVSymbolListMgr* listMgr, CListID* listId, BOOL* redirect, BOOL fallback) override;
    // Whether the library's group still has this name and exactly these members.
    BOOL IsCurrent() override;
    // The group name stored at set-up.
    CString GetListName() const override { return m_strGroupName; }

    // Group type of a list type: 1 for 2, 101 for 7, 3 for 3, else 0.
    static int GroupTypeOf(int listType);

protected:
    BOOL LoadGroup(void* handle);

    CString m_strGroupName;
};
