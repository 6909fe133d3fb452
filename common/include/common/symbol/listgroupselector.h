#pragma once
// The pair of combo boxes with which the user picks a symbol list on a
// command bar: the category box (control 5003) offers the user's own lists,
// the system lists and the symbol groups of the symbol-list manager; the list
// box (control 5004) the lists or the members of the chosen category. The
// selection reads back as a CListID for the active view.
#include "qvstock/qvdefs.h"
#include "win32/cstring.h"

#include <map>
#include <vector>

class CListID;
class CXTPControlComboBox;

class CSymbolListGroupSelector {
public:
    static constexpr int kCategoryBoxId = 5003;
    static constexpr int kListBoxId = 5004;
    static constexpr int kOpenButtonId = 5005;

    CSymbolListGroupSelector() = default;
    ~CSymbolListGroupSelector() { Clear(); }
    CSymbolListGroupSelector(const CSymbolListGroupSelector&) = delete;
    CSymbolListGroupSelector& operator=(const CSymbolListGroupSelector&) = delete;

    // Keeps the boxes, loads group types 1 and 3, the user and the system
    // lists, and fills the category box for mode 0.
    BOOL Attach(CXTPControlComboBox* category, CXTPControlComboBox* list);
    BOOL LoadGroupType(int type, BOOL reselect);
    BOOL LoadUserLists(BOOL reselect) { return LoadLists(1, reselect); }
    BOOL LoadSystemLists(BOOL reselect) { return LoadLists(6, reselect); }
    void FillCategoryBox(int mode);
    void FillListBox(CXTPControlComboBox* box, BOOL force);
    void SelectCategory(int index);
    void SelectList(int index);
    void GetSelectedListID(CListID& id);
    void SelectListID(int mode, CListID* id);
    void Clear();
    int GetShownCategory() const { return m_shown; }
    // The pane mode the category box was last filled for.
    int GetMode() const { return m_mode; }

private:
    BOOL LoadLists(int listType, BOOL reselect);
    void LoadMembers(const GroupInfo& group);
    // The list type of a member id of a group type: 2, 3, 7 (0 for others).
    static int MemberListType(int groupType);
    bool GroupHasMembers(const GroupInfo& group) const;
    void Reselect(const CListID& id);

    CXTPControlComboBox* m_category = nullptr;
    CXTPControlComboBox* m_list = nullptr;
    std::vector<int> m_types;                              // loaded group types in load order
    std::map<int, std::vector<GroupInfo>> m_groups;
    std::map<int, std::vector<GroupInfo>> m_members;
    std::vector<QVSymbolListInfo> m_userLists;
    std::vector<QVSymbolListInfo> m_systemLists;
    int m_shown = -1;
    int m_mode = 0;
};
