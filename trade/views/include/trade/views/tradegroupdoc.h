#pragma once
// One view group of the broker's trade layout as the trade page reads it: a
// "GroupDoc" section of the layout store (ID 500 + kind), its switches, its
// six jump targets and, per view, the caption and the XML text of its view
// element ("View-0", "View-1", ...).
#include "win32/afxcoll.h"
#include "win32/cstring.h"

#include <memory>
#include <utility>

class CXTPPropExchange;

// Group kinds: 0-12; 13 none. A group's id in the layout is 500 + its kind.
inline constexpr int kTradeGroupNone = 13;
inline constexpr int kTradeGroupFirstId = 500;
// The windows of a group's views (and of a container's sub-views): 0xE900 +
// the view's index.
inline constexpr UINT kTradeViewFirstId = 0xE900;

class CTradeGroupDoc {
public:
    // Jump targets, in the order of the host interface's GetViewTarget types
    // are mapped onto them by the host.
    enum Target { OrderView = 0, TrackView, QueryView, PreOrderView, MatchView, OrderBucket, TargetCount };

    DWORD ID = 0;
    BOOL HtmlMode = FALSE;
    DWORD ViewCount = 0;
    BOOL PreCreate = FALSE;
    int InitView = -1;
    // (group id, view index); (-1, -1) for none.
    std::pair<int, int> targets[TargetCount] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    CStringArray captions;   // per view: Description, "Unkown" when absent
    CStringArray viewXml;    // per view: the element's XML text, empty when absent

    // The group of that id among the "GroupDoc" sections of a layout store
    // (the store is left in loading mode); null when there is none.
    static std::unique_ptr<CTradeGroupDoc> Load(CXTPPropExchange* pStore, DWORD id);
    // The name of view element i ("View-" and the index).
    static CString ViewElementName(int index);
    // "group,index" into a pair; (-1, -1) when it is not two numbers.
    static std::pair<int, int> ParseTarget(const CString& text);
};
