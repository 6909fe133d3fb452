#pragma once
// Three tables of the menu configuration:
//   - the trade view groups: how a group of trade views (order, fill, query
//     and pre-order views, the order basket) is laid out, read from the
//     "GroupDoc" sections of a trade layout;
//   - the trade view sets: the trade bar and view group of each numbered
//     view set, read once from a "VexoConfig" text;
//   - the default page map (defaultpagemap.h).
// The trade tables are read through the kit's XML property exchange, every
// section in compact mode (values as attributes, or as child elements).
#include "common/menu/defaultpagemap.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <map>
#include <memory>
#include <vector>

class CXmlDoc;
class CXTPPropExchange;

class CTradeViewGroup {
public:
    // Reads the group from its section: "ID", "HtmlMode", "ViewCount",
    // "PreCreate", "InitView", the six view points and the "View-<n>"
    // sections with their XML and "Description" ("Unkown" when missing).
    // FALSE only without a section.
    BOOL Exchange(CXTPPropExchange* section);

    // A copy of the view's text; empty for an index outside the views.
    CString GetViewXml(int index) const;
    CString GetViewDescription(int index) const;

    int m_id = 0;
    int m_viewCount = 0;
    int m_initView = -1;
    POINT m_orderView{-1, -1};
    POINT m_trackView{-1, -1};
    POINT m_queryView{-1, -1};
    POINT m_preOrderView{-1, -1};
    POINT m_matchView{-1, -1};
    POINT m_orderBucket{-1, -1};
    BOOL m_htmlMode = FALSE;
    BOOL m_preCreate = FALSE;
    std::vector<CString> m_descriptions;
    std::vector<CString> m_viewXml;
};

// Groups by id; a group replaces an earlier one of the same id.
class CTradeViewGroupMap {
public:
    // Drops the group of the id, then reads every "GroupDoc" section of the
    // node whose "ID" is the id (the last one wins). FALSE without a node.
    BOOL ReloadGroup(CXTPPropExchange* node, int id);
    // The same from a "VexoConfig" text; FALSE for an empty text or one that
    // does not parse (the old group then stays).
    BOOL ReloadGroupFromText(const CString& text, int id);
    CTradeViewGroup* FindGroup(int id) const;
    int GetCount() const { return static_cast<int>(m_groups.size()); }

private:
    std::map<int, std::unique_ptr<CTradeViewGroup>> m_groups;
};

class CTradeViewSet {
public:
    int m_id = -1;
    BOOL m_tradeBar = FALSE;
    int m_tradeBarType = 0;
    CString m_tradeBarLayout;
    CTradeViewGroup m_group;
    // Whether the entry has its "GroupDoc" section (m_group is empty without).
    BOOL m_hasGroup = FALSE;
};

// View sets by id, read once per run.
class CTradeViewSetTable {
public:
    // FALSE at once when already loaded; otherwise every "TradeViewSet" of
    // the "VexoConfig" text (FALSE for a text that does not parse).
    BOOL LoadOnce(const CString& text);
    BOOL IsLoaded() const { return m_loaded; }
    CTradeViewSet* FindSet(int id) const;

private:
    std::map<int, std::unique_ptr<CTradeViewSet>> m_sets;
    BOOL m_loaded = FALSE;
};

