#pragma once
// Turns the configured menu trees into the main window's nine top menus
// (menu-bar controls 6450-6458, tool-bar controls 5031-5039) and the symbol
// pop-ups. Every shown leaf gets a command id from one of five command-address
// tables that keeps its address, caption and description; the frame's handler
// of the id range turns a chosen id back into the address.
//
// On the way items are filtered by the user's function rights (";FUNC:" in a
// caption), by the exchanges the user may see ("?EXCHAUTH:" in an address)
// and by the active trading service; symbol-group and news-provider lists are
// expanded; an item with a page number 0-499 shows it as " [05]" and the
// number opens its address.
//
// The builder needs no window: the frame owns one, installs its menus in the
// command bars (RebuildMenus, AttachMenusToBar) and asks it for the table of
// a command id.
#include "app/mainframe/menucommandmap.h"

#include "win32/cstring.h"
#include "win32/types.h"

#include <memory>
#include <vector>

class CMenu;
class CMenuConfig;
class CMenuItemData;
class CXTPCommandBar;
class CXTPCommandBars;

class CMenuBuilder {
public:
    enum Table {
        kTopMenuTable,        // 2001-3500
        kFavoriteTable,       // 50001-60000
        kSymbolMenuTable,     // 3501-4000
        kTradeServiceTable,   // 23001-24000
        kAccountTable,        // 24002-25000 (24001 is the account pop-up itself)
        kTableCount
    };

    static constexpr int kTopMenuCount = 9;
    static constexpr UINT kMenuBarFirstId = 6450;
    static constexpr UINT kMenuBarLastId = 6458;
    static constexpr UINT kToolBarFirstId = 5031;
    static constexpr UINT kToolBarLastId = 5039;
    static constexpr UINT kTradeToolBarId = 7010;
    static constexpr UINT kQuoteToolBarId = 6999;
    static constexpr UINT kMenuResourceId = 2;
    // Symbol groups listed in menus are keyed with this list type.
    static constexpr int kSymbolGroupListType = 1;

    // `config` null: the program's menu configuration.
    explicit CMenuBuilder(CMenuConfig* config = nullptr);
    ~CMenuBuilder();
    CMenuBuilder(const CMenuBuilder&) = delete;
    CMenuBuilder& operator=(const CMenuBuilder&) = delete;

    // Sets the ranges of the five tables and clears them.
    void InitTables();
    CMenuCommandMap& GetTable(Table table) { return m_tables[table]; }
    // The table whose range holds the id, or null.
    CMenuCommandMap* FindTableOfId(UINT id);

    // Rebuilds the nine top menus from the first nine configured ones.
    BOOL BuildTopMenus();
    // Appends the children of `node` to `menu`, ids drawn from `table`. TRUE
    // when a child gave a separator, a shown leaf, a generated list or a
    // pop-up whose own children gave something. `reserved` is not used.
    BOOL BuildMenuItem2(CMenuCommandMap& table, const CMenuItemData& node, CMenu& menu, int reserved = 0);
    BOOL BuildSymbolGroupItems(CMenuCommandMap& table, CMenu& menu, int listType, LPCTSTR pattern,
                               LPCTSTR groupName);
    BOOL BuildNewsProviderItems(CMenuCommandMap& table, CMenu& menu, LPCTSTR pattern);
    void AppendUrlMenuItem(CMenuCommandMap& table, CMenu& menu, LPCTSTR url, LPCTSTR caption, LPCTSTR desc);

    // Clears the top-menu and symbol-menu tables and the menu page numbers,
    // rebuilds the top menus and binds them to the menu bar (6450-6458) and to
    // tool bars 7010 and 6999 (5031-5039). Null bars: only the rebuild.
    BOOL RebuildMenus(CXTPCommandBars* bars);
    // Top menu (id - first) becomes the pop-up of the bar's control `id`.
    void AttachMenusToBar(CXTPCommandBar* bar, UINT first, UINT last);

    // Top menu i (0-8), null when not built.
    CMenu* GetTopMenu(int index) const;
    int GetBuiltMenuCount() const;

    // The symbol groups the last build listed ("%d,%s": list type, name).
    void AddMenuGroupKey(int listType, LPCTSTR groupName);
    // Counts the clearings of the tables: menus built from them before a
    // later clearing carry ids that mean nothing now.
    int GetTableEpoch() const { return m_tableEpoch; }
    BOOL HasMenuGroupKey(int listType, LPCTSTR groupName) const;

private:
    CMenuConfig& Config() const;

    CMenuConfig* m_config = nullptr;
    CMenuCommandMap m_tables[kTableCount];
    std::unique_ptr<CMenu> m_menus[kTopMenuCount];
    std::vector<CString> m_groupKeys;
    int m_tableEpoch = 0;
};
