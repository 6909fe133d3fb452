#pragma once
// The pages of the side pane: the symbol browser (page 0) and the list
// browser (page 1) over the symbol library's lists and groups, the indicator
// catalogue (page 2), the user's favourite pages (page 3) and the help menu of
// the current web page (page 4).
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "trade/sidepane/tarvelpane.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class CQVSymbolListMgr;

// Requests the pages send to the main frame.
namespace tarvelpane {
constexpr UINT kMsgOpenSymbol = 0x601;    // wParam: symbol id text
constexpr UINT kMsgOpenList = 0x602;      // wParam: CListID*
constexpr UINT kMsgOpenPage = 0x5F4;      // wParam: page path text
constexpr UINT kMsgHelpAddress = 0x5C8;   // wParam: CString* address for the active web view
// The labels of the two list roots.
constexpr UINT kStrUserListRoot = 62915;
constexpr UINT kStrSystemListRoot = 62916;
} // namespace tarvelpane

// Page 4: the help menu the web page supplies, as folders and entries; an
// entry leads the active web view to its address.
class CHelpMenuPage : public CTarvelPanePage {
public:
    static constexpr UINT kTabText = 62914;
    static constexpr UINT kTabTip = 62908;
    static constexpr int kTabImage = 4;

    BOOL AttachTree(CTreeCtrl* tree) override;
    BOOL InsertTab(CTabCtrl* tab, int position) override;
    BOOL AddTabTip(CWnd* tab, CToolTipCtrl* tip, int position) override;
    BOOL RemoveTabTip(CWnd* tab, CToolTipCtrl* tip) override;
    BOOL Populate(CTreeCtrl* tree) override;
    BOOL OnSelChanged(CTarvelPageEvent& event) override;
    BOOL OnItemExpanding(CTarvelPageEvent& event) override;
    BOOL SetData(int kind, const CString& text) override;
    void Clear() override;

    const CString& GetCurrentAddress() const { return m_currentAddress; }
    const CString& GetCurrentCode() const { return m_currentCode; }
    const CString& GetMenuText() const { return m_menuText; }
    // The code of a "Code" attribute: its decimal value when it is made of
    // digits only, else -1.
    static int ParseCode(const CString& text);

private:
    BOOL Rebuild();
    BOOL SelectCurrentCode();
    void ReadChildren(void* node, HTREEITEM parent);
    // Whether the stored text holds a "Menu" element with at least one child.
    BOOL MenuHasChildren() const;

    CString m_currentAddress;
    CString m_currentCode;
    CString m_menuText;
    std::map<int, CString> m_addresses;
    std::map<std::string, HTREEITEM> m_items;
    CTreeCtrl* m_tree = nullptr;
    BOOL m_selecting = FALSE;
};

// The records of lists and groups that the symbol and list pages show, loaded
// from the symbol library and cached, filling the tree level by level.
class CSymbolListTreeModel {
public:
    virtual ~CSymbolListTreeModel() = default;
    virtual void Expand(CTreeCtrl* tree, HTREEITEM item) = 0;
    virtual void InsertSecondRoot(CTreeCtrl* tree, HTREEITEM parent, HTREEITEM after) = 0;

    // Slot of a kind: 0 for kind 1, 1 for any other.
    static int Slot(int kind) { return kind == 1 ? 0 : 1; }
    BOOL LoadLists(int kind);
    BOOL LoadGroups(int kind);
    BOOL LoadSubGroups(int kind, const char* code);
    BOOL LoadSymbols(int kind, const char* code);
    // The symbols of a list item (its text names the list), inserted under it.
    BOOL InsertListSymbols(CTreeCtrl* tree, int kind, HTREEITEM item);
    // The list id of the list whose display name equals the text (empty id
    // when none does).
    CListID ListIdOfName(int kind, const CString& name) const;
    // The i-th symbol id of the list named by the text.
    CString ListSymbolAt(int kind, const CString& name, int index) const;

    BOOL IsUnderFirstRoot(const CTreeCtrl* tree, HTREEITEM item) const;
    BOOL IsUnderSecondRoot(const CTreeCtrl* tree, HTREEITEM item) const;
    BOOL IsRootItem(const CTreeCtrl* tree, HTREEITEM item) const;
    HTREEITEM FindTopItem(const CTreeCtrl* tree, const CString& text) const;
    // The group record of a group item; FALSE when it resolves to none.
    BOOL ResolveGroup(const CTreeCtrl* tree, HTREEITEM item, GroupInfo& out) const;
    // A group's list id from two records (second may be null).
    static CListID GroupListId(const GroupInfo& first, const GroupInfo* second);
    // The expanded path becomes the texts from the top-level ancestor down.
    void RememberPath(const CTreeCtrl* tree, HTREEITEM item);
    // Walks the expanded path from a root item, expanding each match.
    void WalkExpandedPath(CTarvelPaneTreeCtrl* tree, HTREEITEM root);
    // Symbol display text: name followed by the id in parentheses.
    static CString SymbolText(const CString& name, const CString& id);

    std::vector<QVSymbolListInfo> m_lists[2];
    std::vector<GroupInfo> m_groups[2];
    std::vector<GroupInfo> m_subgroups[2];
    std::vector<SymbolInfo> m_symbols[2];
    std::deque<CString> m_expandedPath;
    int m_iconOpen = 0;
    int m_iconClosed = 1;
    int m_iconLeaf = 2;

protected:
    static CQVSymbolListMgr* ListMgr();
    CString RootText(int which) const;
};

// Pages 0 and 1 share their behaviour; `m_listBrowser` makes page 1.
class CSymbolListPageBase : public CTarvelPanePage, public CSymbolListTreeModel {
public:
    explicit CSymbolListPageBase(BOOL listBrowser);
    BOOL InsertTab(CTabCtrl* tab, int position) override;
    BOOL AddTabTip(CWnd* tab, CToolTipCtrl* tip, int position) override;
    BOOL RemoveTabTip(CWnd* tab, CToolTipCtrl* tip) override;
    BOOL Populate(CTreeCtrl* tree) override;
    BOOL OnSelChanged(CTarvelPageEvent& event) override;
    BOOL OnItemExpanding(CTarvelPageEvent& event) override;
    BOOL OnQuoteNotify(CTarvelPageEvent& event, WPARAM wParam, LPARAM lParam) override;
    BOOL OnSessionNotify(CTarvelPageEvent& event, WPARAM wParam, LPARAM lParam) override;
    void Expand(CTreeCtrl* tree, HTREEITEM item) override;
    void InsertSecondRoot(CTreeCtrl* tree, HTREEITEM parent, HTREEITEM after) override;

protected:
    // The symbol id a symbol item stands for; empty when none.
    CString SymbolOfItem(CTreeCtrl* tree, HTREEITEM item);
    void InsertGroups(CTreeCtrl* tree, int kind, HTREEITEM after);
    void RebuildGroups(CTreeCtrl* tree, int kind);
    void RefreshGroup(CTreeCtrl* tree, int kind, const char* code);
    void RefreshFirstRoot(CTreeCtrl* tree);
    void RefreshSecondRoot(CTreeCtrl* tree);
    BOOL m_listBrowser;
    UINT m_tabText;
    int m_tabImage;
};

class CSymbolTreePage : public CSymbolListPageBase {
public:
    static constexpr UINT kTabText = 62910;
    CSymbolTreePage();
    BOOL OnRClick(CTarvelPageEvent& event) override;
    // The symbol-menu context text of a symbol item ("%s|%d,%s"); FALSE when
    // the item is no symbol.
    BOOL MenuTextOfItem(CTreeCtrl* tree, HTREEITEM item, CString& symbol, CString& text);
};

class CListTreePage : public CSymbolListPageBase {
public:
    static constexpr UINT kTabText = 62911;
    CListTreePage();
    // The list id the item stands for (kind 0 and empty for none); FALSE when
    // choosing the item sends nothing.
    BOOL ListIdOfItem(CTreeCtrl* tree, HTREEITEM item, CListID& id);
};

// Page 2: the technical indicators by category; choosing one posts its
// command to the main frame.
class CIndicatorTreePage : public CTarvelPanePage {
public:
    static constexpr UINT kTabText = 62912;
    static constexpr int kCategories[5] = {1000, 2000, 0, 100, 200};
    BOOL InsertTab(CTabCtrl* tab, int position) override;
    BOOL AddTabTip(CWnd* tab, CToolTipCtrl* tip, int position) override;
    BOOL RemoveTabTip(CWnd* tab, CToolTipCtrl* tip) override;
    BOOL Populate(CTreeCtrl* tree) override;
    BOOL OnSelChanged(CTarvelPageEvent& event) override;
    BOOL OnItemExpanding(CTarvelPageEvent& event) override;

private:
    HTREEITEM m_lastExpanded = nullptr;
};

// Page 3: the user's favourite folder as folders and saved pages; choosing a
// saved page opens it.
class CFavoriteTreePage : public CTarvelPanePage {
public:
    static constexpr UINT kTabText = 62913;
    BOOL InsertTab(CTabCtrl* tab, int position) override;
    BOOL AddTabTip(CWnd* tab, CToolTipCtrl* tip, int position) override;
    BOOL RemoveTabTip(CWnd* tab, CToolTipCtrl* tip) override;
    BOOL Populate(CTreeCtrl* tree) override;
    BOOL OnSelChanged(CTarvelPageEvent& event) override;
    BOOL OnItemExpanding(CTarvelPageEvent& event) override;
    // The folder the page lists (the user's favourite folder unless set).
    void SetFolder(const CString& folder) { m_folder = folder; m_folderSet = TRUE; }
    CString GetFolder() const;
    // The path of an item: the folder and the texts from the top level down.
    CString PathOfItem(HTREEITEM item) const;

private:
    void ListFolders(const CString& folder, HTREEITEM parent);
    void ListPages(const CString& folder, HTREEITEM parent);
    CTreeCtrl* m_tree = nullptr;
    CString m_folder;
    BOOL m_folderSet = FALSE;
};
