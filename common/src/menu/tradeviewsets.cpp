// The trade view groups and sets of the trade layouts, and the default page
// map of the menu XML.
#include "common/menu/tradeviewsets.h"

#include "kit/xtppropexchange.h"
#include "zirevu/xmldoc.h"

namespace {

// Reads trade view groups and trade view sets from menu XML into maps keyed by ID. A group reads
// its own numbers, points and numbered view sections. The group map replaces one group at a time,
// while the set table is filled by a single successful load and holds a group inside each set.
// Both maps own their objects, so a pointer from FindGroup or FindSet is good only until its entry
// is erased or replaced.
constexpr char kRoot[] = "VexoConfig";
constexpr char kViewSet[] = "TradeViewSet";
constexpr char kGroupDoc[] = "GroupDoc";
const POINT kNoPoint{-1, -1};

void Compact(CXTPPropExchange* section)
{
    if (auto* node = dynamic_cast<CXTPPropExchangeXMLNode*>(section))
        node->SetCompactMode(TRUE);
}

// An element's name ("" for text and other nodes).
} // namespace

// ------------------------------------------------------------------ groups

BOOL CTradeViewGroup::Exchange(CXTPPropExchange* section)
{
    if (!section)
        return FALSE;
    int flag = 0;
    PX_Int(section, "ID", m_id, 0);
    PX_Int(section, "HtmlMode", flag, 0);
    // Just the value 1 turns a group flag on: HtmlMode 2 reads as off, whereas TradeBar of a set
    // takes anything but 0 as on.
    m_htmlMode = flag == 1;
    PX_Int(section, "ViewCount", m_viewCount, 0);
    flag = 0;
    PX_Int(section, "PreCreate", flag, 0);
    m_preCreate = flag == 1;
    PX_Int(section, "InitView", m_initView, -1);
    PX_Point(section, "OrderView", m_orderView, kNoPoint);
    PX_Point(section, "TrackView", m_trackView, kNoPoint);
    PX_Point(section, "QueryView", m_queryView, kNoPoint);
    PX_Point(section, "PreOrderView", m_preOrderView, kNoPoint);
    PX_Point(section, "MatchView", m_matchView, kNoPoint);
    PX_Point(section, "OrderBucket", m_orderBucket, kNoPoint);
    // Both lists start empty so that a repeated Exchange does not append to the old views; they
    // then grow together and share one index.
    m_viewXml.clear();
    m_descriptions.clear();
    // ViewCount alone decides which sections are asked for: 3 reads View-0 to View-2, and 0 or
    // less reads none.
    for (int i = 0; i < m_viewCount; ++i) {
        CString name;
        name.Format("View-%d", i);
        CXTPPropExchangeSection view(section, name);
        auto* node = dynamic_cast<CXTPPropExchangeXMLNode*>(&view);
        m_viewXml.push_back(node ? node->GetXML() : CString());
        Compact(&view);
        CString description;
        PX_String(&view, "Description", description, "Unkown");
        m_descriptions.push_back(description);
    }
    return TRUE;
}

CString CTradeViewGroup::GetViewXml(int index) const
{
    // An index outside the views read gives an empty string.
    return index >= 0 && index < static_cast<int>(m_viewXml.size()) ? m_viewXml[static_cast<size_t>(index)]
                                                                    : CString();
}

CString CTradeViewGroup::GetViewDescription(int index) const
{
    return index >= 0 && index < static_cast<int>(m_descriptions.size())
               ? m_descriptions[static_cast<size_t>(index)]
               : CString();
}

BOOL CTradeViewGroupMap::ReloadGroup(CXTPPropExchange* node, int id)
{
    if (!node)
        return FALSE;
    // The old group goes first, so an ID the node does not hold ends up absent from the map, and
    // the result is still TRUE.
    m_groups.erase(id);
    // The PX calls can load or store; loading mode makes them fill the variables from the node.
    node->SetLoading(TRUE);
    CXTPPropExchangeEnumeratorPtr sections(node->GetEnumerator(kGroupDoc));
    POSITION pos = sections->GetPosition();
    while (pos) {
        CXTPPropExchangeSection section(sections->GetNext(pos));
        Compact(&section);
        int sectionId = 0;
        PX_Int(&section, "ID", sectionId, 0);
        if (sectionId != id)
            continue;
        auto group = std::make_unique<CTradeViewGroup>();
        group->Exchange(&section);
        const int key = group->m_id;
        // Of two sections with the same ID, the later one replaces the earlier.
        m_groups[key] = std::move(group);
    }
    return TRUE;
}

BOOL CTradeViewGroupMap::ReloadGroupFromText(const CString& text, int id)
{
    if (text.IsEmpty())
        return FALSE;
    CXTPPropExchangeXMLNode root(TRUE, nullptr, kRoot);
    // Text that does not parse stops here, before ReloadGroup erases anything, so the old group
    // stays.
    if (!root.LoadFromString(text))
        return FALSE;
    return ReloadGroup(&root, id);
}

CTradeViewGroup* CTradeViewGroupMap::FindGroup(int id) const
{
    const auto it = m_groups.find(id);
    return it == m_groups.end() ? nullptr : it->second.get();
}

// ------------------------------------------------------------------ sets

BOOL CTradeViewSetTable::LoadOnce(const CString& text)
{
    // After one success the sets are fixed. A failed load leaves m_loaded unset, so another text
    // can still be tried.
    if (m_loaded)
        return FALSE;
    m_sets.clear();
    CXTPPropExchangeXMLNode root(TRUE, nullptr, kRoot);
    if (!root.LoadFromString(text))
        return FALSE;
    CXTPPropExchangeEnumeratorPtr sections(root.GetEnumerator(kViewSet));
    POSITION pos = sections->GetPosition();
    while (pos) {
        CXTPPropExchangeSection section(sections->GetNext(pos));
        Compact(&section);
        auto set = std::make_unique<CTradeViewSet>();
        int flag = 0;
        // Sets without an ID share the key -1, where the last one read stays.
        PX_Int(&section, "ID", set->m_id, -1);
        PX_Int(&section, "TradeBar", flag, 0);
        set->m_tradeBar = flag != 0;
        PX_Int(&section, "TradeBarType", set->m_tradeBarType, 0);
        PX_String(&section, "TradeBarLayout", set->m_tradeBarLayout, "");
        // The group is exchanged below in either case; this flag tells an absent group from one
        // that merely holds defaults.
        set->m_hasGroup = section->IsSectionExists(kGroupDoc);
        {
            CXTPPropExchangeSection group(&section, kGroupDoc);
            Compact(&group);
            set->m_group.Exchange(&group);
        }
        const int key = set->m_id;
        m_sets[key] = std::move(set);
    }
    m_loaded = TRUE;
    return TRUE;
}

CTradeViewSet* CTradeViewSetTable::FindSet(int id) const
{
    const auto it = m_sets.find(id);
    return it == m_sets.end() ? nullptr : it->second.get();
}
