// The symbol-list and group selector of the command bars (see listgroupselector.h).
#include "common/symbol/listgroupselector.h"

#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbarscontrols.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstring>

namespace {

// Fills two linked combo boxes: a category box with the user lists, the system lists and the
// symbol groups, and a list box with what the chosen category holds. Records are first copied from
// the list manager into member stores, and the boxes' item data then points straight into those
// stores. A store that is reloaded therefore needs its boxes refilled before their item data is
// read again. SelectListID and GetSelectedListID translate between the boxes' selection and a
// CListID, and m_shown remembers which category the list box was filled for.
constexpr UINT kStrUserLists = 46101;
constexpr UINT kStrSystemLists = 46102;
constexpr DWORD_PTR kUserCategory = 1;
constexpr DWORD_PTR kSystemCategory = 6;

CQVSymbolListMgr* ListMgr() { return g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr; }

// Stops at the field's size, so a field without a terminating zero is not read past its end.
CString Text(const char* bytes, size_t size) { return CString(bytes, static_cast<int>(strnlen(bytes, size))); }

} // namespace

// Maps a group type to the type stored in a CListID. The result 0 means the group has none, and
// SelectListID skips such groups.
int CSymbolListGroupSelector::MemberListType(int groupType) {
    switch (groupType) {
    case 1: return 2;
    case 3: return 3;
    case 101: return 7;
    default: return 0;
    }
}

BOOL CSymbolListGroupSelector::Attach(CXTPControlComboBox* category, CXTPControlComboBox* list) {
    m_category = category;
    m_list = list;
    m_groups.clear();
    m_members.clear();
    m_types.clear();
    LoadGroupType(1, FALSE);
    LoadGroupType(3, FALSE);
    LoadUserLists(FALSE);
    LoadSystemLists(FALSE);
    // Mode 0 belongs to neither family of modes in FillCategoryBox, so the category box is left
    // empty until SelectListID is called with a mode that shows categories.
    FillCategoryBox(0);
    return TRUE;
}

void CSymbolListGroupSelector::Reselect(const CListID& id) {
    if (m_category) m_category->ShowDropDown(FALSE);
    if (m_list) m_list->ShowDropDown(FALSE);
    if (m_category) m_category->ResetContent();
    // Emptying the list box matters: FillListBox returns early when the same category index is
    // shown and the list has entries, which would leave item data pointing to replaced records.
    if (m_list) m_list->ResetContent();
    CListID kept = id;
    SelectListID(m_mode, &kept);
}

BOOL CSymbolListGroupSelector::LoadGroupType(int type, BOOL reselect) {
    CListID saved;
    // The selection has to be read before the erase, as the category's item data points to a
    // record in m_groups.
    if (reselect) GetSelectedListID(saved);
    m_groups.erase(type);
    try {
        CQVSymbolListMgr* table = ListMgr();
        const int n = table ? table->GetGroupCount(type, nullptr) : 0;
        if (n <= 0) {
            // A type without groups leaves m_types, so FillCategoryBox no longer visits it.
            m_types.erase(std::remove(m_types.begin(), m_types.end(), type), m_types.end());
        } else {
            std::vector<GroupInfo> records(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                // Zeroed first, so that a record the manager does not fill reads as empty text.
                std::memset(&records[static_cast<size_t>(i)], 0, sizeof(GroupInfo));
                table->GetGroupInfo(type, nullptr, i, &records[static_cast<size_t>(i)]);
            }
            m_groups[type] = std::move(records);
            if (std::find(m_types.begin(), m_types.end(), type) == m_types.end()) {
                m_types.push_back(type);
                // Creates an empty member list for a type seen for the first time; LoadMembers
                // fills it once a group is chosen.
                m_members[type];
            }
        }
    } catch (...) {
        // What was freed stays freed: the boxes show no groups of this type.
        m_types.erase(std::remove(m_types.begin(), m_types.end(), type), m_types.end());
        return FALSE;
    }
    if (reselect) Reselect(saved);
    return TRUE;
}

BOOL CSymbolListGroupSelector::LoadLists(int listType, BOOL reselect) {
    std::vector<QVSymbolListInfo>& store = listType == 1 ? m_userLists : m_systemLists;
    // Whether the list box currently shows the lists being reloaded. User lists are known by index
    // 0, system lists by their item data, since their entry can be absent.
    const bool shown = m_category && m_list && m_category->GetCurSel() >= 0 &&
                       (listType == 1 ? m_category->GetCurSel() == 0
                                      : m_category->GetItemData(m_category->GetCurSel()) == kSystemCategory);
    CString kept;
    if (reselect && shown && m_list->GetCurSel() >= 0) {
        const auto* record = reinterpret_cast<const QVSymbolListInfo*>(m_list->GetItemData(m_list->GetCurSel()));
        // The id is copied out before store.clear() destroys the record that the item data points
        // to.
        if (record) kept = Text(record->id, sizeof record->id);
    }
    store.clear();
    try {
        CQVSymbolListMgr* mgr = ListMgr();
        const int n = mgr ? mgr->GetQVSymbolListCount(listType) : 0;
        for (int i = 0; i < n; ++i) {
            QVSymbolListInfo info{};
            if (mgr->GetQVSymbolListInfo(i, &info, listType)) store.push_back(info);
        }
    } catch (...) {
        store.clear();
        return FALSE;
    }
    if (reselect && shown) {
        // Forced, because the category index is unchanged and the list box would otherwise keep
        // its old entries.
        FillListBox(m_category, TRUE);
        int found = -1;
        for (size_t i = 0; i < store.size() && found < 0; ++i)
            if (Text(store[i].id, sizeof store[i].id).CompareNoCase(kept) == 0) found = static_cast<int>(i);
        // If the earlier list is gone, found is still -1 and nothing is selected.
        m_list->SetCurSel(found);
    }
    return TRUE;
}

bool CSymbolListGroupSelector::GroupHasMembers(const GroupInfo& group) const {
    CQVSymbolListMgr* table = ListMgr();
    void* handle = nullptr;
    if (!table || !table->GetGroupHandle(group.groupType, Text(group.id, sizeof group.id), &handle, 0)) return false;
    return table->GetGroupCount(group.groupType, handle) != 0;
}

// Entry order is relied on elsewhere: user lists at index 0, system lists at 1 if there are any,
// groups after them. FillListBox and SelectListID both test these positions.
void CSymbolListGroupSelector::FillCategoryBox(int mode) {
    m_mode = mode;
    if (!m_category) return;
    m_category->ResetContent();
    if (!ListMgr()) return;
    const bool all = mode == 1 || mode == 4 || mode == 10;
    const bool fewer = mode == 5 || mode == 8 || mode == 11 || mode == 12 || mode == 16;
    if (!all && !fewer) return;
    int item = m_category->AddString(CStrUtil::LoadResourceString(kStrUserLists));
    m_category->SetItemData(item, kUserCategory);
    if (!m_systemLists.empty()) {
        item = m_category->AddString(CStrUtil::LoadResourceString(kStrSystemLists));
        m_category->SetItemData(item, kSystemCategory);
    }
    for (int type : m_types) {
        // The smaller modes leave out groups of type 3.
        if (fewer && type == 3) continue;
        for (GroupInfo& group : m_groups[type]) {
            if (!GroupHasMembers(group)) continue;
            item = m_category->AddString(Text(group.caption, sizeof group.caption));
            // The item data is the address of the record inside m_groups, so the loop must run
            // over references and not copies.
            m_category->SetItemData(item, reinterpret_cast<DWORD_PTR>(&group));
        }
    }
}

// m_members holds one member list per group type, not per group, so loading another group of the
// same type replaces the previous members.
void CSymbolListGroupSelector::LoadMembers(const GroupInfo& group) {
    CQVSymbolListMgr* table = ListMgr();
    void* handle = nullptr;
    if (!table || !table->GetGroupHandle(group.groupType, Text(group.id, sizeof group.id), &handle, 0)) return;
    try {
        const int n = table->GetGroupCount(group.groupType, handle);
        if (n <= 0) {
            m_members.erase(group.groupType);
            return;
        }
        std::vector<GroupInfo> members(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            std::memset(&members[static_cast<size_t>(i)], 0, sizeof(GroupInfo));
            table->GetGroupInfo(group.groupType, handle, i, &members[static_cast<size_t>(i)]);
        }
        m_members[group.groupType] = std::move(members);
    } catch (...) {
        m_members.erase(group.groupType);
    }
}

void CSymbolListGroupSelector::FillListBox(CXTPControlComboBox* box, BOOL force) {
    if (!box || box != m_category || !m_list) return;
    const int s = m_category->GetCurSel();
    // Choosing the same category again keeps the list and its selection, unless the caller forces
    // a refill or the list is empty.
    if (s == m_shown && m_list->GetCount() > 0 && !force) return;
    m_list->ShowDropDown(FALSE);
    // Emptied before LoadMembers replaces the records its item data points to.
    m_list->ResetContent();
    const DWORD_PTR d = s >= 0 ? m_category->GetItemData(s) : 0;
    auto addLists = [this](std::vector<QVSymbolListInfo>& lists) {
        for (QVSymbolListInfo& info : lists) {
            const int item = m_list->AddString(Text(info.name, sizeof info.name));
            m_list->SetItemData(item, reinterpret_cast<DWORD_PTR>(&info));
        }
    };
    // Both position and value are tested, because for groups the item data is an address and not a
    // category number.
    if (s == 0 && d == kUserCategory) {
        addLists(m_userLists);
    } else if (s == 1 && d == kSystemCategory) {
        addLists(m_systemLists);
    } else if (s >= 0) {
        const auto* group = reinterpret_cast<const GroupInfo*>(d);
        if (group) {
            LoadMembers(*group);
            for (GroupInfo& member : m_members[group->groupType]) {
                const int item = m_list->AddString(Text(member.caption, sizeof member.caption));
                m_list->SetItemData(item, reinterpret_cast<DWORD_PTR>(&member));
            }
        }
    }
    // A refill selects the first entry; callers that want another one set it afterwards.
    if (m_list->GetCount() > 0) m_list->SetCurSel(0);
    m_shown = s;
}

void CSymbolListGroupSelector::SelectCategory(int index) {
    if (!m_category || index >= m_category->GetCount()) return;
    m_category->SetCurSel(index);
    FillListBox(m_category, FALSE);
}

void CSymbolListGroupSelector::SelectList(int index) {
    if (m_list && index < m_list->GetCount()) m_list->SetCurSel(index);
}

// Reads the category from m_shown, not from the box's current selection, so the result matches
// what the list box was filled with. Box rows and store entries share one index, so the boxes must
// keep the order of insertion.
void CSymbolListGroupSelector::GetSelectedListID(CListID& id) {
    const int n = m_list ? m_list->GetCurSel() : -1;
    const int c = m_shown;
    if (c < 0) {
        // No category has been shown, so the id becomes type 0 with an empty text.
        id.SetData(0, "", TRUE);
        return;
    }
    const DWORD_PTR d = m_category && c < m_category->GetCount() ? m_category->GetItemData(c) : 0;
    auto listId = [](const std::vector<QVSymbolListInfo>& lists, int i) {
        return i >= 0 && i < static_cast<int>(lists.size()) ? Text(lists[static_cast<size_t>(i)].id, 37) : CString();
    };
    // With nothing selected in the list the result is type 1 with an empty id, whatever the
    // category.
    if (n == -1 || (c == 0 && d == kUserCategory)) {
        id.SetData(1, listId(m_userLists, n), TRUE);
        return;
    }
    if (c == 1 && d == kSystemCategory) {
        id.SetData(6, listId(m_systemLists, n), TRUE);
        return;
    }
    const auto* group = reinterpret_cast<const GroupInfo*>(d);
    // Without a group record or a loaded member list the caller's id stays as it was.
    if (!group || m_members.find(group->groupType) == m_members.end()) return;
    const std::vector<GroupInfo>& members = m_members[group->groupType];
    if (n >= static_cast<int>(members.size())) return;
    CString text;
    // Joins group and member id with a comma: group "A1" of type 3 with member "B2" gives type 3
    // and "A1,B2", which SelectListID splits again.
    text.Format("%s,%s", Text(group->id, sizeof group->id).GetString(),
                Text(members[static_cast<size_t>(n)].id, sizeof members[static_cast<size_t>(n)].id).GetString());
    id.SetData(MemberListType(group->groupType), text, TRUE);
}

void CSymbolListGroupSelector::SelectListID(int mode, CListID* id) {
    FillCategoryBox(mode);
    if (!m_category || !m_list) return;
    if (!id) {
        m_category->SetCurSel(-1);
        // A value no box index can have, so the last category does not count as still shown;
        // FillListBox then sets it to the current selection, -1.
        m_shown = -2;
        FillListBox(m_category, TRUE);
        m_list->SetCurSel(-1);
        return;
    }
    const int type = id->GetType();
    const CString text = id->GetID();
    auto selectIn = [this](const std::vector<QVSymbolListInfo>& lists, const CString& want) {
        for (size_t i = 0; i < lists.size(); ++i)
            if (Text(lists[i].id, sizeof lists[i].id).CompareNoCase(want) == 0) {
                m_list->SetCurSel(static_cast<int>(i));
                return;
            }
        m_list->SetCurSel(-1);
    };
    switch (type) {
    case 0: {
        SelectCategory(0);
        int index = -1;
        CQVSymbolListMgr* mgr = ListMgr();
        // Without a manager or a default list, the list box ends with no selection.
        if (!mgr || !mgr->GetDefaultListIdx(&index)) index = -1;
        m_list->SetCurSel(index);
        break;
    }
    case 1:
    case 4:
        SelectCategory(0);
        selectIn(m_userLists, text);
        break;
    case 6:
        SelectCategory(1);
        selectIn(m_systemLists, text);
        break;
    case 2:
    case 3:
    case 7: {
        const int comma = text.Find(',');
        if (comma < 0) {
            m_category->SetCurSel(-1);
            break;
        }
        // For "A1,B2" the comma is at 2, so Left(2) gives "A1" and Mid(3) gives "B2". A group id
        // must therefore not contain a comma.
        const CString groupId = text.Left(comma), memberId = text.Mid(comma + 1);
        bool matched = false;
        // Groups start after the fixed entries, at 1 or 2. Starting lower would treat a category
        // number as a GroupInfo address.
        for (int i = m_systemLists.empty() ? 1 : 2; i < m_category->GetCount(); ++i) {
            const auto* group = reinterpret_cast<const GroupInfo*>(m_category->GetItemData(i));
            if (!group || MemberListType(group->groupType) == 0) continue;
            if (Text(group->id, sizeof group->id).CompareNoCase(groupId) != 0) continue;
            matched = true;
            // Has to run before the members are searched, since it loads this group's members into
            // m_members.
            SelectCategory(i);
            const std::vector<GroupInfo>& members = m_members[group->groupType];
            for (size_t k = 0; k < members.size(); ++k)
                if (Text(members[k].id, sizeof members[k].id).CompareNoCase(memberId) == 0)
                    m_list->SetCurSel(static_cast<int>(k));
        }
        if (!matched) m_category->SetCurSel(-1);
        break;
    }
    default: break;
    }
}

// Empties the stores only; the boxes, m_shown and m_mode are untouched. Item data set earlier must
// not be read until the boxes are filled again.
void CSymbolListGroupSelector::Clear() {
    m_groups.clear();
    m_members.clear();
    m_types.clear();
    m_userLists.clear();
    m_systemLists.clear();
}
