// The symbol and list pages of the side pane and the model they share.
#include "trade/sidepane/sidepanepages.h"

#include "common/frame/framesymbolentry.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "win32/afxwin.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Marks the item data of a top-level group of kind 3; the remaining bits hold the group's index in
// m_groups. The third group of kind 3 carries 0x80000002, the third of kind 1 plain 2.
constexpr DWORD_PTR kKind3Bit = 0x80000000u;
constexpr int kEventRootLists = 4;
constexpr int kEventConnection = 18;
// The event text runs from this offset to the end of the block, so it has 512 - 76 = 436 bytes.
constexpr size_t kEventTextOffset = 76;
constexpr size_t kEventBlockSize = 512;

CString LoadText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// A list of the symbol library opened for reading and released at the end.
class OpenedList {
public:
    // The id is copied because CreateStockList takes a non-const pointer. Without a stock manager,
    // or with an id that has no text, m_list stays null and the object acts as an empty list.
    explicit OpenedList(const CListID& id) {
        CListID working = id;
        if (g_pStockMgr && !working.GetID().IsEmpty()) g_pStockMgr->CreateStockList(&working, &m_list, FALSE);
    }
    ~OpenedList() {
        if (m_list) m_list->Release();
    }
    // A copy would hold the same pointer and release the list a second time, so copying is ruled
    // out.
    OpenedList(const OpenedList&) = delete;
    OpenedList& operator=(const OpenedList&) = delete;
    int GetCount() const { return m_list ? m_list->GetCount() : 0; }
    // An index out of range, or a list that did not open, gives an empty string. The text is
    // trimmed because it is shown in captions and used for lookups.
    CString SymbolAt(int index) const {
        CString text;
        if (m_list && index >= 0 && index < m_list->GetCount()) m_list->GetSymbolIdString(index, text, FALSE);
        text.Trim();
        return text;
    }

private:
    CStockList* m_list = nullptr;
};

// A failed lookup empties the name, so the caller gets an empty string rather than whatever the
// call left in it.
CString SymbolName(const CString& id) {
    CString name;
    if (g_pStockMgr && !g_pStockMgr->LookUpSymbolGetString(2, id, nullptr, name)) name.Empty();
    return name;
}

// The same image serves the normal and the selected state, so selecting a node does not change its
// icon. ItemImage tests elsewhere depend on the icon telling groups and symbols apart.
HTREEITEM InsertNode(CTreeCtrl* tree, const CString& text, int image, DWORD_PTR data, HTREEITEM parent, HTREEITEM after) {
    return tree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, image, image, 0, 0,
                            static_cast<LPARAM>(data), parent, after);
}

// Reads back the kind that InsertGroups put into the item data; it is meaningful for top-level
// group items, since deeper levels store a bare index.
int GroupKindOfData(DWORD_PTR data) { return (data & kKind3Bit) ? 3 : 1; }

} // namespace

// ---- model -------------------------------------------------------------------------

CQVSymbolListMgr* CSymbolListTreeModel::ListMgr() { return g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr; }

CString CSymbolListTreeModel::RootText(int which) const {
    return LoadText(which == 0 ? tarvelpane::kStrUserListRoot : tarvelpane::kStrSystemListRoot);
}

// SymbolOfItem builds this same text from the cached records and compares it with the caption, so
// a change of format or trimming has to reach both the inserting and the comparing side.
CString CSymbolListTreeModel::SymbolText(const CString& name, const CString& id) {
    CString text;
    text.Format("%s(%s)", name.GetString(), id.GetString());
    return text;
}

// The slot is cleared first, so after a failure it holds nothing stale. FALSE means no manager or
// no lists, and callers use it to leave out the root altogether.
BOOL CSymbolListTreeModel::LoadLists(int kind) {
    auto& lists = m_lists[Slot(kind)];
    lists.clear();
    CQVSymbolListMgr* mgr = ListMgr();
    if (!mgr) return FALSE;
    const int count = mgr->GetQVSymbolListCount(kind);
    for (int i = 0; i < count; ++i) {
        QVSymbolListInfo info{};
        if (mgr->GetQVSymbolListInfo(i, &info, kind)) lists.push_back(info);
    }
    return !lists.empty();
}

// Loads the top level, which the manager addresses with a null handle. A group whose own group
// count is 0 is dropped, so positions here can differ from the manager's: if the second of three
// groups is empty, the third lands at index 1. Item data refers to this vector, and RefreshGroup
// therefore compares ids.
BOOL CSymbolListTreeModel::LoadGroups(int kind) {
    auto& groups = m_groups[Slot(kind)];
    groups.clear();
    CQVSymbolListMgr* mgr = ListMgr();
    if (!mgr) return FALSE;
    const int count = mgr->GetGroupCount(kind, nullptr);
    for (int i = 0; i < count; ++i) {
        GroupInfo info{};
        void* handle = nullptr;
        if (!mgr->GetGroupInfo(kind, nullptr, i, &info)) continue;
        if (!mgr->GetGroupHandle(kind, info.id, &handle, 0) || mgr->GetGroupCount(kind, handle) == 0) continue;
        groups.push_back(info);
    }
    return !groups.empty();
}

// The slot holds the subgroups of one parent at a time; each call replaces them. It is cleared
// before code is read, so code must not point into m_subgroups. The callers here pass the id of
// their own GroupInfo copy.
BOOL CSymbolListTreeModel::LoadSubGroups(int kind, const char* code) {
    auto& subgroups = m_subgroups[Slot(kind)];
    subgroups.clear();
    CQVSymbolListMgr* mgr = ListMgr();
    void* handle = nullptr;
    if (!mgr || !code || !mgr->GetGroupHandle(kind, code, &handle, 0)) return FALSE;
    const int count = mgr->GetGroupCount(kind, handle);
    for (int i = 0; i < count; ++i) {
        GroupInfo info{};
        if (!mgr->GetGroupInfo(kind, handle, i, &info)) continue;
        // The manager's flag is overwritten. Subgroups of kind 1 get a placeholder, so that they
        // can be expanded to their symbols; for other kinds Expand decides by page type.
        info.hasSubGroups = kind == 1 ? 1 : 0;
        subgroups.push_back(info);
    }
    return !subgroups.empty();
}

// Like the subgroups, the symbols of one group replace those of the group loaded before in that
// slot. FALSE covers a missing manager, an unknown code and a group without symbols.
BOOL CSymbolListTreeModel::LoadSymbols(int kind, const char* code) {
    auto& symbols = m_symbols[Slot(kind)];
    symbols.clear();
    CQVSymbolListMgr* mgr = ListMgr();
    void* handle = nullptr;
    if (!mgr || !code || !mgr->GetGroupHandle(kind, code, &handle, 0)) return FALSE;
    const int count = mgr->GetGroupSymbolCount(handle);
    for (int i = 0; i < count; ++i) {
        SymbolInfo info{};
        if (mgr->GetGroupSymbolInfo(handle, i, &info)) symbols.push_back(info);
    }
    return !symbols.empty();
}

// Searches the cached lists, so LoadLists must have run for this kind. If two lists share a name,
// the first one wins.
CListID CSymbolListTreeModel::ListIdOfName(int kind, const CString& name) const {
    CListID id;
    for (const QVSymbolListInfo& info : m_lists[Slot(kind)])
        if (name == info.name) {
            id.SetData(kind, info.id, TRUE);
            return id;
        }
    // With no match the id still gets its kind.
    id.SetData(kind, "", TRUE);
    return id;
}

// Opens the list just for this one symbol. The index is the item data that InsertListSymbols
// stored.
CString CSymbolListTreeModel::ListSymbolAt(int kind, const CString& name, int index) const {
    const CListID id = ListIdOfName(kind, name);
    OpenedList list(id);
    return list.SymbolAt(index);
}

// The list is found by the caption of its tree item, and each symbol's position in the list
// becomes its item data, from which SymbolOfItem later reads the symbol again. The opened list is
// released on return.
BOOL CSymbolListTreeModel::InsertListSymbols(CTreeCtrl* tree, int kind, HTREEITEM item) {
    const CListID id = ListIdOfName(kind, tree->GetItemText(item));
    OpenedList list(id);
    for (int i = 0; i < list.GetCount(); ++i) {
        const CString symbol = list.SymbolAt(i);
        InsertNode(tree, SymbolText(SymbolName(symbol), symbol), m_iconLeaf, static_cast<DWORD_PTR>(i), item, TVI_LAST);
    }
    return list.GetCount() > 0;
}

HTREEITEM CSymbolListTreeModel::FindTopItem(const CTreeCtrl* tree, const CString& text) const {
    for (HTREEITEM at = tree->GetRootItem(); at; at = tree->GetNextSiblingItem(at))
        if (tree->GetItemText(at) == text) return at;
    return nullptr;
}

// A root is told by its place at the top level and its caption. Its item data cannot serve,
// because the roots carry 0 just as the first group of kind 1 does.
BOOL CSymbolListTreeModel::IsRootItem(const CTreeCtrl* tree, HTREEITEM item) const {
    if (!item || tree->GetParentItem(item)) return FALSE;
    const CString text = tree->GetItemText(item);
    return text == RootText(0) || text == RootText(1);
}

// Climbs to the top-level ancestor and compares its caption. The search starts at the item itself,
// so the root counts as being under itself; a null item gives FALSE.
BOOL CSymbolListTreeModel::IsUnderFirstRoot(const CTreeCtrl* tree, HTREEITEM item) const {
    const CString root = RootText(0);
    for (HTREEITEM at = item; at; at = tree->GetParentItem(at))
        if (!tree->GetParentItem(at) && tree->GetItemText(at) == root) return TRUE;
    return FALSE;
}

BOOL CSymbolListTreeModel::IsUnderSecondRoot(const CTreeCtrl* tree, HTREEITEM item) const {
    const CString root = RootText(1);
    for (HTREEITEM at = item; at; at = tree->GetParentItem(at))
        if (!tree->GetParentItem(at) && tree->GetItemText(at) == root) return TRUE;
    return FALSE;
}

// Turns a tree item back into its group record. Items in the two list branches are refused,
// top-level items are resolved through their data, and deeper ones by caption in the cache or by
// walking down from the top. out is written only on success.
BOOL CSymbolListTreeModel::ResolveGroup(const CTreeCtrl* tree, HTREEITEM item, GroupInfo& out) const {
    if (!item || IsUnderFirstRoot(tree, item) || IsUnderSecondRoot(tree, item)) return FALSE;
    HTREEITEM parent = tree->GetParentItem(item);
    if (!parent) {
        const DWORD_PTR data = tree->GetItemData(item);
        const auto& groups = m_groups[Slot(GroupKindOfData(data))];
        // Data 0x80000002 gives kind 3 and index 2; data 2 gives kind 1 and index 2. An index past
        // the end means that the cache no longer has the group.
        const size_t index = static_cast<size_t>(data & ~kKind3Bit);
        if (index >= groups.size()) return FALSE;
        out = groups[index];
        return TRUE;
    }
    const CString text = tree->GetItemText(item);
    // The subgroups loaded last are tried first, which spares the manager calls of the walk below.
    for (const auto& list : m_subgroups)
        for (const GroupInfo& g : list)
            if (text == g.caption) {
                out = g;
                return TRUE;
            }
    // Down from the top-level ancestor, level by level, by the items' indexes.
    std::vector<HTREEITEM> path;
    for (HTREEITEM at = item; at; at = tree->GetParentItem(at)) path.insert(path.begin(), at);
    GroupInfo record{};
    // The front of the path has no parent, so this call ends in the top-level branch above and
    // recurses no further.
    if (!ResolveGroup(tree, path.front(), record)) return FALSE;
    // The walk refills m_subgroups although the method is const. A reference into m_subgroups
    // taken before a call to ResolveGroup may be invalid after it.
    auto* self = const_cast<CSymbolListTreeModel*>(this);
    // For a top-level group with data 1 and a child with data 3, the record starts as m_groups[1],
    // its subgroups are loaded, and entry 3 becomes the new record. A symbol under a group without
    // subgroups fails here, because LoadSubGroups finds nothing.
    for (size_t i = 1; i < path.size(); ++i) {
        if (!self->LoadSubGroups(record.groupType, record.id)) return FALSE;
        const auto& subgroups = m_subgroups[Slot(record.groupType)];
        // Below the top level the data is a bare index without the kind bit, so it needs no
        // masking.
        const size_t index = static_cast<size_t>(tree->GetItemData(path[i]));
        if (index >= subgroups.size()) return FALSE;
        record = subgroups[index];
    }
    out = record;
    return TRUE;
}

// Joins the two group ids with a comma: ids A and B give "A,B", and without a second group the
// text is "A,". The first group's type picks the list type, and an unknown type gives 0.
CListID CSymbolListTreeModel::GroupListId(const GroupInfo& first, const GroupInfo* second) {
    int type = 0;
    switch (first.groupType) {
    case 1: type = LISTTYPE_GROUP; break;
    case 3: type = LISTTYPE_SPECIAL; break;
    case 101: type = LISTTYPE_GROUP2; break;
    default: type = 0; break;
    }
    CString text;
    text.Format("%s,%s", first.id, second ? second->id : "");
    CListID id;
    id.SetData(type, text, TRUE);
    return id;
}

// Stores the captions from the top level down to the item, for example root, then list. Captions
// are kept rather than handles because a refresh deletes the items and makes new ones.
void CSymbolListTreeModel::RememberPath(const CTreeCtrl* tree, HTREEITEM item) {
    m_expandedPath.clear();
    for (HTREEITEM at = item; at; at = tree->GetParentItem(at)) m_expandedPath.push_front(tree->GetItemText(at));
}

// Expands again what RememberPath recorded. The first name normally matches root itself, and each
// later name is sought among the children that the expansion before it brought in. The walk stops
// at the first name not found, so a path from another branch or a list that is gone leaves the
// rest collapsed.
void CSymbolListTreeModel::WalkExpandedPath(CTarvelPaneTreeCtrl* tree, HTREEITEM root) {
    if (!tree || !root) return;
    const std::deque<CString> names = m_expandedPath;   // the expansions below rewrite it
    HTREEITEM current = root;
    for (const CString& name : names) {
        HTREEITEM match = nullptr;
        if (tree->GetItemText(current) == name) {
            match = current;
        } else {
            for (HTREEITEM child = tree->GetChildItem(current); child; child = tree->GetNextSiblingItem(child))
                if (tree->GetItemText(child) == name) {
                    match = child;
                    break;
                }
        }
        if (!match) break;
        current = match;
        tree->ExpandWithNotify(match, TVE_EXPAND);
    }
}

// ---- the pages ---------------------------------------------------------------------

CSymbolListPageBase::CSymbolListPageBase(BOOL listBrowser)
    : m_listBrowser(listBrowser), m_tabText(listBrowser ? CListTreePage::kTabText : CSymbolTreePage::kTabText),
      m_tabImage(listBrowser ? 1 : 0) {
    // Each page type uses its own three images. Open, closed and leaf must differ within a set,
    // because SymbolOfItem and MenuTextOfItem compare an item's image with m_iconLeaf to tell a
    // symbol from a group.
    if (listBrowser) {
        m_iconOpen = 0;
        m_iconClosed = 1;
        m_iconLeaf = 2;
    } else {
        m_iconOpen = 7;
        m_iconClosed = 8;
        m_iconLeaf = 9;
    }
}

CSymbolTreePage::CSymbolTreePage() : CSymbolListPageBase(FALSE) {}
CListTreePage::CListTreePage() : CSymbolListPageBase(TRUE) {}

BOOL CSymbolListPageBase::InsertTab(CTabCtrl* tab, int position) { return InsertTabOf(tab, position, m_tabText, m_tabImage); }

BOOL CSymbolListPageBase::AddTabTip(CWnd* tab, CToolTipCtrl* tip, int position) {
    return AddTipOf(tab, tip, position, m_tabText);
}

BOOL CSymbolListPageBase::RemoveTabTip(CWnd* tab, CToolTipCtrl* tip) { return RemoveTipOf(tab, tip, m_tabText); }

// Expects m_groups to be loaded for this kind. The index in that vector goes into the item data,
// so the items and the vector must be renewed together.
void CSymbolListPageBase::InsertGroups(CTreeCtrl* tree, int kind, HTREEITEM after) {
    const auto& groups = m_groups[Slot(kind)];
    for (size_t i = 0; i < groups.size(); ++i) {
        const DWORD_PTR data = static_cast<DWORD_PTR>(i) | (kind == 3 ? kKind3Bit : 0);
        HTREEITEM item = InsertNode(tree, groups[i].caption, m_iconClosed, data, TVI_ROOT, after);
        // The placeholder makes the node expandable; the real children are loaded when it is
        // opened.
        if (groups[i].hasSubGroups) tarvelpane::AddPlaceholder(tree, item);
        // Each group goes after the one before it. Inserting them all at TVI_FIRST would reverse
        // their order.
        after = item;
    }
}

// Without lists of kind 6 no root is inserted.
void CSymbolListPageBase::InsertSecondRoot(CTreeCtrl* tree, HTREEITEM parent, HTREEITEM after) {
    if (!LoadLists(6)) return;
    HTREEITEM root = InsertNode(tree, RootText(1), m_iconClosed, 0, parent, after);
    tarvelpane::AddPlaceholder(tree, root);
}

// Appends to the tree without clearing it, so a caller that refills the tree has to empty it
// first. The order is list roots, groups of kind 1, then groups of kind 3 on the list browser;
// RebuildGroups keeps this order when it puts groups back.
BOOL CSymbolListPageBase::Populate(CTreeCtrl* tree) {
    if (!tree) return FALSE;
    if (LoadLists(1)) {
        HTREEITEM root = InsertNode(tree, RootText(0), m_iconClosed, 0, TVI_ROOT, TVI_LAST);
        tarvelpane::AddPlaceholder(tree, root);
    }
    InsertSecondRoot(tree, TVI_ROOT, TVI_LAST);
    if (LoadGroups(1)) InsertGroups(tree, 1, TVI_LAST);
    if (m_listBrowser && LoadGroups(3)) InsertGroups(tree, 3, TVI_LAST);
    return TRUE;
}

// Inserts the children of an item and expects the old ones, placeholder included, to be gone
// already. The cases run from list roots through single lists to groups, and a group shows its
// subgroups if it has some, otherwise its symbols.
void CSymbolListPageBase::Expand(CTreeCtrl* tree, HTREEITEM item) {
    tree->SetItemImage(item, m_iconOpen, m_iconOpen);
    HTREEITEM parent = tree->GetParentItem(item);
    const CString text = tree->GetItemText(item);
    if (!parent && (text == RootText(0) || text == RootText(1))) {
        const int kind = text == RootText(0) ? 1 : 6;
        // The lists are read again at each opening, so the branch shows what the manager has now.
        LoadLists(kind);
        const auto& lists = m_lists[Slot(kind)];
        CQVSymbolListMgr* mgr = ListMgr();
        for (size_t i = 0; i < lists.size(); ++i) {
            HTREEITEM list = InsertNode(tree, lists[i].name, m_listBrowser ? m_iconLeaf : m_iconClosed, 0, item, TVI_LAST);
            if (m_listBrowser) continue;
            // A list of kind 1 can be opened even when it is empty; one of kind 6 needs at least
            // one symbol.
            const BOOL hasSymbols = kind == 1 || (mgr && mgr->GetQVSymbolCount(static_cast<int>(i), kind) > 0);
            if (hasSymbols) tarvelpane::AddPlaceholder(tree, list);
        }
        return;
    }
    if (parent && IsRootItem(tree, parent)) {
        // A list under a root: its symbols (the list browser shows lists only).
        if (!m_listBrowser) InsertListSymbols(tree, IsUnderFirstRoot(tree, item) ? 1 : 6, item);
        return;
    }
    GroupInfo record{};
    if (!ResolveGroup(tree, item, record)) return;
    const int kind = record.groupType;
    if (LoadSubGroups(kind, record.id)) {
        const auto& subgroups = m_subgroups[Slot(kind)];
        for (size_t i = 0; i < subgroups.size(); ++i) {
            HTREEITEM sub = InsertNode(tree, subgroups[i].caption, m_listBrowser ? m_iconLeaf : m_iconClosed,
                                       static_cast<DWORD_PTR>(i), item, TVI_LAST);
            // On the list browser the subgroups of kind 3 get a placeholder too, although
            // LoadSubGroups sets their flag to 0.
            if (subgroups[i].hasSubGroups || (m_listBrowser && kind == 3)) tarvelpane::AddPlaceholder(tree, sub);
        }
        return;
    }
    // Reached when the group has no subgroups. The list browser stops here, as it does not show
    // the symbols of a group.
    if (m_listBrowser || !LoadSymbols(kind, record.id)) return;
    const auto& symbols = m_symbols[Slot(kind)];
    for (size_t i = 0; i < symbols.size(); ++i) {
        // Id and name are trimmed here in the same way as in SymbolOfItem, or its comparison by
        // caption would miss.
        CString id(symbols[i].id);
        id.Trim();
        InsertNode(tree, SymbolText(CString(symbols[i].name).Trim(), id), m_iconLeaf, static_cast<DWORD_PTR>(i), item,
                   TVI_LAST);
    }
}

// Keeps one branch open per level: the other siblings are collapsed, then the item's children are
// replaced by fresh ones. Redrawing is off throughout, so the steps in between are not painted.
BOOL CSymbolListPageBase::OnItemExpanding(CTarvelPageEvent& event) {
    CTreeCtrl* tree = event.tree;
    HTREEITEM item = tarvelpane::EventItem(event);
    if (!tree || !item) return TRUE;
    if (tarvelpane::EventAction(event) != TVE_EXPAND) return TRUE;   // children are kept
    tree->SetRedraw(FALSE);
    HTREEITEM parent = tree->GetParentItem(item);
    for (HTREEITEM sibling = parent ? tree->GetChildItem(parent) : tree->GetRootItem(); sibling;
         sibling = tree->GetNextSiblingItem(sibling)) {
        // An item without children is a leaf and keeps its leaf icon.
        if (!tree->ItemHasChildren(sibling)) continue;
        tree->SetItemImage(sibling, m_iconClosed, m_iconClosed);
        if (sibling == item) continue;   // its children are replaced below
        // The reset removes the sibling's children, so it needs a new placeholder to be opened
        // again.
        tarvelpane::CollapseReset(tree, sibling);
        tarvelpane::AddPlaceholder(tree, sibling);
    }
    // Removes the placeholder or earlier children; without this Expand would add a second set
    // behind them.
    tarvelpane::DeleteChildren(tree, item);
    Expand(tree, item);
    // Remembered for the refreshes of the list roots, which open the same path again.
    RememberPath(tree, item);
    tree->SetRedraw(TRUE);
    tree->Invalidate();
    return TRUE;
}

// Finds the symbol id behind a tree item, or an empty string for roots, lists and groups. Under a
// list root the symbol is read from the list by position; under a group it comes from the cached
// symbols or from the group loaded again.
CString CSymbolListPageBase::SymbolOfItem(CTreeCtrl* tree, HTREEITEM item) {
    HTREEITEM parent = tree->GetParentItem(item);
    if (!parent) return CString();
    if (IsUnderFirstRoot(tree, item) || IsUnderSecondRoot(tree, item)) {
        if (IsRootItem(tree, parent)) return CString();   // a list itself
        const int kind = IsUnderFirstRoot(tree, item) ? 1 : 6;
        // ListSymbolAt looks up the list by name in this cache, so it is brought up to date first.
        LoadLists(kind);
        return ListSymbolAt(kind, tree->GetItemText(parent), static_cast<int>(tree->GetItemData(item)));
    }
    if (tarvelpane::ItemImage(tree, item) != m_iconLeaf && !m_listBrowser) return CString();   // a group
    const CString text = tree->GetItemText(item);
    // A caption such as "Name(ID)" is compared whole, since the id alone is not stored with the
    // item.
    for (const auto& list : m_symbols)
        for (const SymbolInfo& s : list) {
            CString id(s.id);
            id.Trim();
            if (SymbolText(CString(s.name).Trim(), id) == text) return id;
        }
    // The cache holds another group's symbols by now, so the parent's are loaded and the item data
    // serves as index.
    GroupInfo group{};
    if (!ResolveGroup(tree, parent, group) || !LoadSymbols(group.groupType, group.id)) return CString();
    const auto& symbols = m_symbols[Slot(group.groupType)];
    const size_t index = static_cast<size_t>(tree->GetItemData(item));
    if (index >= symbols.size()) return CString();
    CString id(symbols[index].id);
    id.Trim();
    return id;
}

// TRUE means that the item stands for a list or group, even where id stays empty, as for a
// top-level group without subgroups. The two roots give FALSE.
BOOL CListTreePage::ListIdOfItem(CTreeCtrl* tree, HTREEITEM item, CListID& id) {
    id = CListID();
    if (!tree || !item) return FALSE;
    HTREEITEM parent = tree->GetParentItem(item);
    if (IsRootItem(tree, item)) return FALSE;
    if (IsUnderFirstRoot(tree, item) || IsUnderSecondRoot(tree, item)) {
        const int kind = IsUnderFirstRoot(tree, item) ? 1 : 6;
        LoadLists(kind);
        id = ListIdOfName(kind, tree->GetItemText(item));
        return TRUE;
    }
    GroupInfo record{};
    if (!ResolveGroup(tree, item, record)) return FALSE;
    if (parent) {
        GroupInfo up{};
        if (ResolveGroup(tree, parent, up)) id = GroupListId(up, &record);
        return TRUE;
    }
    // A top-level group stands for its first subgroup. front() is valid because LoadSubGroups
    // returns TRUE only when it stored at least one.
    if (record.hasSubGroups && LoadSubGroups(record.groupType, record.id))
        id = GroupListId(record, &m_subgroups[Slot(record.groupType)].front());
    return TRUE;
}

// On the list browser a list or group is opened first, and an item that is neither is tried as a
// symbol. Without a usable owner window nothing is sent, but the result is the same.
BOOL CSymbolListPageBase::OnSelChanged(CTarvelPageEvent& event) {
    CTreeCtrl* tree = event.tree;
    HTREEITEM item = tarvelpane::EventItem(event);
    if (!tree || !item) return FALSE;
    CWnd* owner = event.owner && event.owner->GetSafeHwnd() ? event.owner : nullptr;
    if (m_listBrowser) {
        CListID id;
        // The cast relies on CListTreePage being the class that passes TRUE to the base
        // constructor.
        auto* self = static_cast<CListTreePage*>(this);
        if (self->ListIdOfItem(tree, item, id)) {
            // The id lives on this stack frame. SendMessage returns after the owner has handled
            // it, so the pointer is good during the call and must not be kept.
            if (owner) owner->SendMessage(tarvelpane::kMsgOpenList, reinterpret_cast<WPARAM>(&id), 0);
            return TRUE;
        }
        if (!tree->GetParentItem(item)) return FALSE;
    } else if (!tree->GetParentItem(item)) {
        return FALSE;
    }
    const CString symbol = SymbolOfItem(tree, item);
    if (symbol.IsEmpty()) return FALSE;
    if (owner) owner->SendMessage(tarvelpane::kMsgOpenSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
    return TRUE;
}

// Gives the symbol and a text that also names the list it was picked from. Items with children and
// top-level items are refused.
BOOL CSymbolTreePage::MenuTextOfItem(CTreeCtrl* tree, HTREEITEM item, CString& symbol, CString& text) {
    if (!tree || !item || tree->ItemHasChildren(item)) return FALSE;
    HTREEITEM parent = tree->GetParentItem(item);
    if (!parent) return FALSE;
    if (!IsUnderFirstRoot(tree, item) && !IsUnderSecondRoot(tree, item)) {
        GroupInfo self{};
        // An item without the leaf image that resolves to a group is a group without children, not
        // a symbol.
        if (tarvelpane::ItemImage(tree, item) != m_iconLeaf && ResolveGroup(tree, item, self)) return FALSE;
    }
    symbol = SymbolOfItem(tree, item);
    if (symbol.IsEmpty()) return FALSE;
    // The list of the item's parent: a group's list id, none for a list.
    CListID list;
    GroupInfo record{};
    if (ResolveGroup(tree, parent, record)) {
        HTREEITEM up = tree->GetParentItem(parent);
        GroupInfo upper{};
        if (up && ResolveGroup(tree, up, upper))
            list = GroupListId(upper, &record);
        else if (!up && record.hasSubGroups && LoadSubGroups(record.groupType, record.id))
            list = GroupListId(record, &m_subgroups[Slot(record.groupType)].front());
    }
    // For symbol S, list type 5 and list id "G,H" the text is "S|5,G,H".
    text.Format("%s|%d,%s", symbol.GetString(), list.GetType(), list.GetID().GetString());
    return TRUE;
}

// The menu is made for the selected item, not for the one under the cursor.
BOOL CSymbolTreePage::OnRClick(CTarvelPageEvent& event) {
    CTreeCtrl* tree = event.tree;
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    CString symbol, text;
    if (!MenuTextOfItem(tree, item, symbol, text)) return FALSE;
    auto* frame = dynamic_cast<IFrameSymbolEntry*>(event.owner);
    if (!frame || !g_pStockMgr) return FALSE;
    // Set before the lookups below, so the frame keeps this text even when no menu follows.
    frame->SetCurrentSymbolText(text);
    int type = 0;
    long subType = 0;
    if (!g_pStockMgr->LookUpSymbolGetInt(110, symbol, nullptr, &type) ||
        !g_pStockMgr->LookUpSymbolGetValue(111, symbol, nullptr, &subType))
        return FALSE;
    // The page owns the menu: it destroys the handle after tracking and deletes the object on
    // return.
    std::unique_ptr<CMenu> menu(frame->CreateSymbolMenu(type, static_cast<int>(subType), symbol));
    if (!menu) return FALSE;
    CPoint point;
    ::GetCursorPos(&point);
    CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, point.x, point.y, event.owner);
    menu->DestroyMenu();
    return TRUE;
}

// ---- notifications ---------------------------------------------------------------------

void CSymbolListPageBase::RebuildGroups(CTreeCtrl* tree, int kind) {
    if (!LoadGroups(kind)) return;
    tree->SetRedraw(FALSE);
    const DWORD_PTR bit = kind == 3 ? kKind3Bit : 0;
    // The two list roots carry 0 like the first group: they stay, and the
    // first kind's groups go back in after them.
    HTREEITEM lastRoot = nullptr;
    HTREEITEM at = tree->GetRootItem();
    while (at) {
        // Fetched before the item may be deleted, since its handle is invalid afterwards.
        HTREEITEM next = tree->GetNextSiblingItem(at);
        if (IsRootItem(tree, at)) lastRoot = at;
        else if ((tree->GetItemData(at) & kKind3Bit) == bit) tree->DeleteItem(at);
        at = next;
    }
    // Groups of kind 3 go to the end. Groups of kind 1 follow the last list root; with no root
    // they go to the top if a group of kind 3 stands first, so that they stay ahead of that kind.
    HTREEITEM after = TVI_LAST;
    if (kind == 1 && lastRoot) {
        after = lastRoot;
    } else {
        HTREEITEM first = tree->GetRootItem();
        if (kind == 1 && first && (tree->GetItemData(first) & kKind3Bit)) after = TVI_FIRST;
    }
    InsertGroups(tree, kind, after);
    tree->SetRedraw(TRUE);
    tree->Invalidate();
}

void CSymbolListPageBase::RefreshGroup(CTreeCtrl* tree, int kind, const char* code) {
    CQVSymbolListMgr* mgr = ListMgr();
    auto& groups = m_groups[Slot(kind)];
    const DWORD_PTR bit = kind == 3 ? kKind3Bit : 0;
    tree->SetRedraw(FALSE);
    for (HTREEITEM at = tree->GetRootItem(); at; at = tree->GetNextSiblingItem(at)) {
        if (IsRootItem(tree, at)) continue;   // the list roots carry 0 like the first group
        const DWORD_PTR data = tree->GetItemData(at);
        const size_t index = static_cast<size_t>(data & ~kKind3Bit);
        // The index is checked before the id is read, and the kind bit keeps equal indexes of the
        // two kinds apart.
        if ((data & kKind3Bit) != bit || index >= groups.size() || std::strcmp(groups[index].id, code) != 0) continue;
        if (mgr) {
            const int count = mgr->GetGroupCount(kind, nullptr);
            // Searched by id, because the manager also counts the empty groups that LoadGroups
            // leaves out.
            for (int i = 0; i < count; ++i) {
                GroupInfo info{};
                if (mgr->GetGroupInfo(kind, nullptr, i, &info) && std::strcmp(info.id, code) == 0) {
                    groups[index] = info;
                    break;
                }
            }
        }
        tree->SetItemText(at, groups[index].caption);
        tree->SetItemData(at, static_cast<DWORD_PTR>(index) | bit);
        if (HTREEITEM child = tree->GetChildItem(at)) tree->DeleteItem(child);
        if (groups[index].hasSubGroups) tarvelpane::AddPlaceholder(tree, at);
        break;
    }
    tree->SetRedraw(TRUE);
    tree->Invalidate();
}

void CSymbolListPageBase::RefreshFirstRoot(CTreeCtrl* tree) {
    CQVSymbolListMgr* mgr = ListMgr();
    HTREEITEM root = FindTopItem(tree, RootText(0));
    tree->SetRedraw(FALSE);
    // A changed number of lists makes the root anew, or drops it when none are left. With the same
    // number the root item stays and just its content is reset.
    if (mgr && mgr->GetQVSymbolListCount(1) != static_cast<int>(m_lists[0].size())) {
        if (root) tree->DeleteItem(root);
        root = nullptr;
        if (LoadLists(1)) {
            root = InsertNode(tree, RootText(0), m_iconClosed, 0, TVI_ROOT, TVI_FIRST);
            tarvelpane::AddPlaceholder(tree, root);
        }
    }
    if (root) {
        tree->SetItemImage(root, m_iconClosed, m_iconClosed);
        // The open branch is discarded, made expandable again and then reopened along the
        // remembered path, so the lists are read afresh while the view stays where it was.
        tarvelpane::CollapseReset(tree, root);
        tarvelpane::AddPlaceholder(tree, root);
        WalkExpandedPath(dynamic_cast<CTarvelPaneTreeCtrl*>(tree), root);
    }
    tree->SetRedraw(TRUE);
    tree->Invalidate();
}

void CSymbolListPageBase::RefreshSecondRoot(CTreeCtrl* tree) {
    HTREEITEM root = FindTopItem(tree, RootText(1));
    tree->SetRedraw(FALSE);
    if (root) {
        tree->SetItemImage(root, m_iconClosed, m_iconClosed);
        tarvelpane::CollapseReset(tree, root);
        tarvelpane::AddPlaceholder(tree, root);
        WalkExpandedPath(dynamic_cast<CTarvelPaneTreeCtrl*>(tree), root);
    } else {
        HTREEITEM first = tree->GetRootItem();
        // The second root goes right behind the first if that one is there, otherwise to the top.
        // InsertSecondRoot adds nothing when there are no lists.
        InsertSecondRoot(tree, TVI_ROOT, first && tree->GetItemText(first) == RootText(0) ? first : TVI_FIRST);
    }
    tree->SetRedraw(TRUE);
    tree->Invalidate();
}

// Handles 13 by rebuilding the groups of a kind and 14 by refreshing one group. Both blocks start
// with a 16-bit kind, copied out with memcpy so that the block needs no alignment.
BOOL CSymbolListPageBase::OnQuoteNotify(CTarvelPageEvent& event, WPARAM wParam, LPARAM lParam) {
    CTreeCtrl* tree = event.tree;
    if (!tree || !lParam || (wParam != 13 && wParam != 14)) return TRUE;
    int16_t kind = 0;
    std::memcpy(&kind, reinterpret_cast<const void*>(lParam), sizeof kind);
    // The symbol tree has no groups of kind 3, so it ignores notices about them.
    if (!(kind == 1 || (m_listBrowser && kind == 3))) return TRUE;
    if (wParam == 13) {
        RebuildGroups(tree, kind);
    } else {
        // The code is the 16 bytes after the kind and may fill them without a terminator; the 17th
        // byte stays 0 and ends the string.
        char code[17] = {};
        std::memcpy(code, reinterpret_cast<const char*>(lParam) + sizeof kind, sizeof code - 1);
        RefreshGroup(tree, kind, code);
    }
    return TRUE;
}

BOOL CSymbolListPageBase::OnSessionNotify(CTarvelPageEvent& event, WPARAM wParam, LPARAM lParam) {
    CTreeCtrl* tree = event.tree;
    if (!tree) return TRUE;
    // These two codes refresh the second root without looking at lParam.
    if (wParam == 8 || wParam == 9) {
        RefreshSecondRoot(tree);
        return TRUE;
    }
    if (wParam != 3 || !lParam) return TRUE;
    const char* block = reinterpret_cast<const char*>(lParam);
    int32_t type = 0;
    std::memcpy(&type, block, sizeof type);
    if (type == kEventRootLists) {
        RefreshFirstRoot(tree);
    } else if (type == kEventConnection) {
        // One byte longer than the 436 bytes copied, so the text is terminated even if the block
        // is full.
        char text[kEventBlockSize - kEventTextOffset + 1] = {};
        std::memcpy(text, block + kEventTextOffset, kEventBlockSize - kEventTextOffset);
        int state = 0;
        char word[64] = {};
        // Both a number and a word are required: "2 abc" rebuilds the tree, while "2" alone or "1
        // abc" does nothing. The limit of 63 leaves room for the terminator in word.
        if (std::sscanf(text, "%d %63s", &state, word) == 2 && state == 2) {
            tree->SetRedraw(FALSE);
            // Populate appends, so the old items have to go first.
            tree->DeleteAllItems();
            Populate(tree);
            tree->SetRedraw(TRUE);
            tree->Invalidate();
        }
    }
    return TRUE;
}
