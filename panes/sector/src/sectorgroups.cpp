// Sector groups from the classification records, the group a pane shows and
// the order of its sectors.
#include "panes/sector/sectorgroups.h"

#include "panes/sector/sectormodedata.h"

#include <algorithm>
#include <cstring>

namespace {

// The tables are keyed by std::string, so ids that differ in case are different entries.
std::string Key(const CString& text) { return text.GetString(); }

// Returns a pointer into the map itself, or null for an unknown key, and adds no entry. Such a
// pointer must not be kept across a Build, which replaces the tables.
template <class Map>
auto Lookup(const Map& map, const CString& key) -> const typename Map::mapped_type* {
    auto it = map.find(Key(key));
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

// ---- tables ----

void CSectorGroupTables::Build(const CArray<CStringArray>& records)
{
    *this = CSectorGroupTables();
    CString group;
    CString subId;
    CString subKey;
    bool groupHasSubGroups = true;
    std::vector<CString> pendingKeys;
    std::vector<CString> pendingSectors;
    // Stores what was collected for the sub group just finished and, with `keys`, for the whole
    // group. Both stores skip empty lists, so the call at the first record leaves no entry under
    // an empty key.
    auto flush = [&](bool keys) {
        if (!pendingSectors.empty())
            m_sectors[Key(subKey)] = pendingSectors;
        pendingSectors.clear();
        if (keys && !pendingKeys.empty())
            m_subGroupKeys[Key(group)] = pendingKeys;
        if (keys)
            pendingKeys.clear();
    };
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const CStringArray& t = records[r];
        const INT_PTR n = t.GetSize();
        // Fields 0 to 4 are read below and the sector is taken from the last two, so shorter
        // records are passed over.
        if (n <= 4)
            continue;
        const CString& sectorId = t[n - 2];
        m_sectorNames[Key(sectorId)] = t[n - 1];
        CString subName;
        // Records of one group must follow each other. A group id that comes back later is taken
        // as a new group: it is listed again and its stored keys are replaced.
        if (t[1] != group) {
            flush(true);
            group = t[1];
            groupHasSubGroups = t[2] != "0";
            if (groupHasSubGroups) {
                subName = t[3];
                subId = t[4];
            } else {
                subName.Empty();
                subId.Empty();
            }
            // Group "1" with sub group "2" gives "1,2"; a group without sub groups, say "3", gives
            // "3,".
            subKey = group + "," + subId;
            m_groupIds.push_back(group);
            m_groupNames[Key(group)] = t[0];
        } else if (t[4] == subId || !groupHasSubGroups) {
            pendingSectors.push_back(sectorId);
            continue;
        } else {
            // The group goes on, so its sub group keys stay pending and just the sectors are
            // stored.
            flush(false);
            subName = t[3];
            subId = t[4];
            subKey = group + "," + subId;
        }
        pendingKeys.push_back(subKey);
        m_subGroupNames[Key(subKey)] = subName;
        pendingSectors.push_back(sectorId);
    }
    // Storing happens on a change of group or sub group, so the last one needs this call.
    flush(true);
}

CString CSectorGroupTables::GetGroupName(const CString& groupId) const
{
    const CString* name = Lookup(m_groupNames, groupId);
    return name ? *name : CString();
}

const std::vector<CString>* CSectorGroupTables::GetSubGroupKeys(const CString& groupId) const
{
    return Lookup(m_subGroupKeys, groupId);
}

CString CSectorGroupTables::GetSubGroupName(const CString& key) const
{
    const CString* name = Lookup(m_subGroupNames, key);
    return name ? *name : CString();
}

const std::vector<CString>* CSectorGroupTables::GetSectors(const CString& key) const
{
    return Lookup(m_sectors, key);
}

CString CSectorGroupTables::GetSectorName(const CString& sectorId) const
{
    const CString* name = Lookup(m_sectorNames, sectorId);
    return name ? *name : CString();
}

// ---- the group of a pane ----

namespace sector {

// "G10010030" in upper or lower case becomes group "1" with sub group "1,3". An unknown id leaves
// both indexes alone, but the old id is cleared either way, so the conversion runs once.
void ConvertLegacyGroupID(CSectorModeData& settings)
{
    static const char* const kLegacy[] = {"G10010020", "G10010025", "G10010030", "G10010040"};
    static const char* const kSub[] = {"1,1", "1,2", "1,3", "1,4"};
    const CString id = settings.GetGroupID();
    for (int i = 0; i < 4; ++i) {
        if (id.CompareNoCase(kLegacy[i]) == 0) {
            settings.SetGroupIdx("1");
            settings.SetGroupSubIdx(kSub[i]);
            break;
        }
    }
    settings.SetGroupID(CString());
}

BOOL ResolveGroup(const CSectorGroupTables& tables, CSectorModeData& settings, std::vector<CString>& sectors,
                  CString& title)
{
    sectors.clear();
    title.Empty();
    if (tables.IsEmpty())
        return FALSE;
    if (!settings.GetGroupID().IsEmpty())
        ConvertLegacyGroupID(settings);
    // Missing choices are filled with the first group and its first sub group, and written back to
    // the settings.
    if (settings.GetGroupSubIdx().IsEmpty()) {
        if (settings.GetGroupIdx().IsEmpty())
            settings.SetGroupIdx(tables.GetGroupIds().front());
        const std::vector<CString>* keys = tables.GetSubGroupKeys(settings.GetGroupIdx());
        if (!keys || keys->empty())
            return FALSE;
        settings.SetGroupSubIdx(keys->front());
    }
    const std::vector<CString>* found = tables.GetSectors(settings.GetGroupSubIdx());
    // An unknown sub group still counts as resolved: the caller gets TRUE with no sectors and an
    // empty title.
    if (!found)
        return TRUE;
    title = tables.GetGroupName(settings.GetGroupIdx()) + tables.GetSubGroupName(settings.GetGroupSubIdx());
    sectors = *found;
    return TRUE;
}

} // namespace sector

// ---- order ----

void CSectorOrder::Reset(int count)
{
    // Names and values are cleared along with the order, so they must be filled in again before
    // Sort.
    m_items.assign(static_cast<size_t>(std::max(count, 0)), Item{});
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i].listIndex = static_cast<int>(i);
    m_direction = 0;
}

int CSectorOrder::GetListIndex(int position) const
{
    return position >= 0 && position < static_cast<int>(m_items.size())
               ? m_items[static_cast<size_t>(position)].listIndex
               : -1;
}

void CSectorOrder::Sort(int column)
{
    // Direction 1 sorts downwards and the others upwards. The sort is stable and starts from the
    // present order, so equal items stay as the previous sort left them.
    const bool descending = m_direction == 1;
    if (column == 0) {
        std::stable_sort(m_items.begin(), m_items.end(), [&](const Item& a, const Item& b) {
            const int c = std::strcmp(a.name.GetString(), b.name.GetString());
            return descending ? c > 0 : c < 0;
        });
        return;
    }
    std::stable_sort(m_items.begin(), m_items.end(), [&](const Item& a, const Item& b) {
        return descending ? a.value > b.value : a.value < b.value;
    });
}

BOOL CSectorOrder::OnHeaderClick(int column, CSectorModeData& settings)
{
    // Reset sets the direction to 0, so a newly clicked column starts at 1. Further clicks give 2,
    // then 0 with column -1 and the list order back. Sorting is left to the caller, which is told
    // by TRUE that a sort is on.
    if (column != m_column) {
        Reset(static_cast<int>(m_items.size()));
    }
    int direction = m_direction;
    int newColumn = column;
    if (direction == 0)
        direction = 1;
    else if (direction == 1)
        direction = 2;
    else if (direction == 2)
        direction = 0;
    if (direction == 0)
        newColumn = -1;
    m_direction = direction;
    m_column = newColumn;
    settings.SetSortType(direction);
    settings.SetSortColumn(newColumn);
    if (direction == 0) {
        Reset(static_cast<int>(m_items.size()));
        return FALSE;
    }
    return TRUE;
}
