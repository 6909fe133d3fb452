#pragma once
// A module map: groups of named addresses that the menus, the navigation view
// and the address dispatch offer. Group N is reached by the address
// "module://5?N". The menu configuration keeps four of them: the module map
// (groups 0-1999 without 1500-1505, and the merged group 7000), the sales map
// (1500-1505), the favourites map (2000-4999, from the user's favourites
// folder) and the news-provider map (5000-5999).
#include "win32/cstring.h"
#include "win32/types.h"

#include <vector>

class CXmlDoc;
class CMenuConfig;

struct CModuleItem {
    CString m_strName;
    CString m_strUrl;
    int m_nAccFlag = 0;
};

struct CModuleGroup {
    int m_nID = 0;
    CString m_strName;
    int m_nCol = 2;
    std::vector<CModuleItem> m_items;
};

// "module://5?" followed by the decimal id.
CString MakeModuleAddress(int id);

class CModuleMap {
public:
    static constexpr int kNewsGroupId = 5000;
    static constexpr int kMergedGroupId = 7000;
    static constexpr int kMergedSourceGroupId = 1000;

    // The "Map" groups of the document's module node (the user's rights
    // section first when "FullMenuKey" names one); 1 when the node was found.
    // Empties the map first.
    int LoadFromMenuXml(const CXmlDoc& doc);
    // The groups of /Configuration/SalesMenu/<user's "SalesMenu" value>, else
    // of its DefaultVersion; 1 when the node was found. Empties the map first.
    int LoadSalesMenu(const CXmlDoc& doc);
    // One group 5000 of the news providers, each address the template with the
    // provider's code. Returns 1.
    int BuildNewsGroup(LPCTSTR urlTemplate);
    // The favourites folder, groups numbered from firstId depth first; 1 when
    // every file and folder was read, 0 for an empty path.
    int BuildFromFolder(LPCTSTR folder, int firstId);

    // A copy of the group (5000 rebuilt from the template first; 7000 the
    // merged group); 1 when found.
    int GetGroup(int id, CModuleGroup& group);
    BOOL FindGroupIndex(int id, int& index) const;

    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    const CModuleGroup& GetGroupAt(int index) const { return m_groups[static_cast<size_t>(index)]; }
    void AddGroup(const CModuleGroup& group) {
        m_groups.push_back(group);
        ++m_changes;
    }
    void RemoveAll() {
        m_groups.clear();
        ++m_changes;
    }
    // Goes up with every change of the groups.
    unsigned long long GetChangeCount() const { return m_changes; }

    // The configuration whose descriptions and services the loaders use (null:
    // the program's one).
    void SetOwner(CMenuConfig* owner) { m_owner = owner; }

    const CString& GetText() const { return m_strText; }
    void SetText(LPCTSTR text) { m_strText = text; }

private:
    CMenuConfig& Owner() const;

    CMenuConfig* m_owner = nullptr;
    std::vector<CModuleGroup> m_groups;
    unsigned long long m_changes = 0;
    CString m_strText;
};
