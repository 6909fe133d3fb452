#pragma once
// The window-free rules of the sector pane: the sector groups built from the
// quote library's classification records (information table 26), the choice
// of the group a pane shows, and the sort order of its sectors.
//
// A classification record is [group name, group id, "1" with sub-groups or
// "0", sub-group name, sub-group id, ..., sector id, sector display name];
// records of 4 or fewer texts are skipped. A sub-group key is the group id, a
// comma and the sub-group id ("1,2"); a group without sub-groups has one key
// with an empty sub-group id ("3,").
#include "win32/afxcoll.h"

#include <map>
#include <string>
#include <vector>

class CSectorModeData;

class CSectorGroupTables {
public:
    // Rebuilds every table from the records.
    void Build(const CArray<CStringArray>& records);
    BOOL IsEmpty() const { return m_groupIds.empty(); }
    const std::vector<CString>& GetGroupIds() const { return m_groupIds; }
    CString GetGroupName(const CString& groupId) const;
    // The sub-group keys of a group, in record order (none for an unknown group).
    const std::vector<CString>* GetSubGroupKeys(const CString& groupId) const;
    CString GetSubGroupName(const CString& key) const;
    // The sector ids of a sub-group key, in record order.
    const std::vector<CString>* GetSectors(const CString& key) const;
    // The display name of a sector; empty when the records give none.
    CString GetSectorName(const CString& sectorId) const;

private:
    std::vector<CString> m_groupIds;
    std::map<std::string, CString> m_groupNames;
    std::map<std::string, std::vector<CString>> m_subGroupKeys;
    std::map<std::string, CString> m_subGroupNames;
    std::map<std::string, std::vector<CString>> m_sectors;
    std::map<std::string, CString> m_sectorNames;
};

namespace sector {

// "G10010020", "G10010025", "G10010030", "G10010040" (any case) become group
// "1" with sub-group "1,1" .. "1,4"; GroupID is emptied in every case.
void ConvertLegacyGroupID(CSectorModeData& settings);

// The group a pane shows: converts a legacy id, fills an empty GroupIdx and
// GroupSubIdx with the first group and its first sub-group (stored in the
// settings), and gives the sub-group's sectors and the title (group name and
// sub-group name). FALSE when the tables hold no group or the group has no
// sub-group; TRUE with no sectors for a sub-group without any.
BOOL ResolveGroup(const CSectorGroupTables& tables, CSectorModeData& settings, std::vector<CString>& sectors,
                  CString& title);

} // namespace sector

// The display order of a pane's sectors and its sort state. Each pane has its
// own: sorting one pane never changes how another compares.
class CSectorOrder {
public:
    struct Item {
        int listIndex = 0;
        double value = 0;
        CString name;
    };

    // One item per sector, in list order; direction 0.
    void Reset(int count);
    const std::vector<Item>& GetItems() const { return m_items; }
    int GetListIndex(int position) const;
    // 0 list order, 1 descending, 2 ascending.
    int GetDirection() const { return m_direction; }
    void SetDirection(int direction) { m_direction = direction; }
    int GetColumn() const { return m_column; }
    void SetColumn(int column) { m_column = column; }
    // Sorts by the values (column != 0) or the names (column 0) the caller
    // set on the items, larger first in direction 1.
    void Sort(int column);
    // A header click: a new column restarts from list order; the direction
    // steps 0 -> 1 -> 2 -> 0 (the column becomes -1 at 0). The settings take
    // SortType and SortColumn. TRUE when the items must be sorted (direction
    // not 0); FALSE when they were put back in list order.
    BOOL OnHeaderClick(int column, CSectorModeData& settings);
    // Sets every item's value (or name, for column 0) through the caller.
    template <class F> void Fill(F&& valueOf) {
        for (Item& item : m_items)
            valueOf(item);
    }

private:
    std::vector<Item> m_items;
    int m_direction = 0;
    int m_column = -1;
};
