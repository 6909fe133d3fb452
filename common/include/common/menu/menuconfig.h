#pragma once
// The menu configuration: everything the program's system XML configures,
// read by one process-wide object (g_pMenuConfig): the command names of
// "command://" addresses, the module, sales, favourites and news-provider maps,
// the top menus and symbol menus, the typed page addresses, the tick modes of
// tick panes, the home document and the descriptions of page addresses.
//
// The user's rights: the session's user extra value "FullMenuKey" names an
// element of the document that holds the user's own TopMenu, SymbolMenu,
// SymbolTickMode and Module elements; without it (or when the section lacks
// what is asked) the /Configuration forms are used.
#include "common/menu/menuitemdata.h"
#include "common/menu/modulemap.h"
#include "common/menu/tradeviewsets.h"

#include "win32/cstring.h"
#include "win32/types.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CXmlDoc;
class IMenuServices;
namespace msxml {
class IXMLDOMNodePtr;
}

class CMenuConfig {
public:
    CMenuConfig();
    ~CMenuConfig();
    CMenuConfig(const CMenuConfig&) = delete;
    CMenuConfig& operator=(const CMenuConfig&) = delete;

    // Where the configuration reads the system XML and asks for the user's
    // rights; null restores the program's own services. The object stays the
    // caller's.
    void SetServices(IMenuServices* services);
    IMenuServices& Services() const;

    // The full load: command names, top menus, typed-address descriptions,
    // tick modes, home document, module and sales maps, favourites. FALSE
    // (nothing changed) when the system XML cannot be loaded.
    BOOL Load();
    // Top menus, descriptions, tick modes, home document, module and sales
    // maps again; FALSE (nothing changed) when the XML cannot be loaded.
    BOOL Reload();
    // Frees the command names and the menu replacements.
    void Clear();

    // ---- command names of "command://" addresses (exact, case matters) ----
    BOOL LookupCommandName(LPCTSTR name, UINT& id) const;

    // ---- URL maps by id ----
    // 0-1499, 1507-1999, 7000: module map; 1500-1506: sales map; 2000-4999:
    // favourites; 5000-5999: news providers; other ids: null.
    CModuleMap* GetUrlMap(int id);
    // Rebuilds the map of the id's range: 0-1499 and 1506-1999 the module map,
    // 1500-1505 the sales map (both from the XML), 2000-4999 the favourites
    // from the user's folder, 5000-5999 the news providers from `text` (the
    // address template). FALSE for other ids or when the XML cannot be loaded.
    BOOL ReloadUrlMap(int id, LPCTSTR text);

    // ---- typed page addresses (Urls/Item with a Type) ----
    BOOL GetTypedUrl(int type, CString& url);

    // ---- descriptions of page addresses ----
    // While the configuration reads the document, descriptions go with what
    // it read; later ones are kept apart and dropped by the next reload.
    void RegisterAddressDesc(LPCTSTR url, LPCTSTR desc);
    BOOL LookupAddressDesc(LPCTSTR url, CString& desc) const;

    // ---- menu replacements (ReplaceMenu: Text -> Url) ----
    BOOL ReadReplaceMenu();
    // Replaces every occurrence of each key by its text, keys taken in the
    // order of the document; FALSE when there is nothing to do.
    BOOL ApplyMenuReplacements(CString& url) const;

    // ---- menus ----
    int GetTopMenuCount() const { return static_cast<int>(m_topMenus.size()); }
    CTopMenuData* GetTopMenu(int index) const;
    // A new menu owned by the caller, or null: the standard page items of the
    // symbol, then the configured entries of its type (and sub-type).
    CTopMenuData* GetSymbolMenu(int symbolType, int subType, LPCTSTR symbolId);
    // The typed-address number of the symbol's page of `kind` (0 or 1).
    int GetSymbolPageType(LPCTSTR symbolId, int kind, int symbolType, int subType);

    // ---- tick modes ----
    BOOL GetTickModes(int symbolType, int subType, CString& modes) const;
    BOOL GetDefaultTickModes(CString& modes) const;
    int GetTickModeCount() const { return static_cast<int>(m_tickModes.size()); }
    // The function codes configured for a symbol kind (SymbolFunction/Function):
    // the entry of the type and sub-type, else the first of the type; FALSE
    // and empty when there is none.
    BOOL GetSymbolFunctionList(int symbolType, int subType, CString& list) const;

    // ---- home document ----
    CString GetHomeDocModule() const { return m_strHomeDocModule; }

    // ---- trade view groups and sets, default page map ----
    // The groups are filled on demand by the trade views, the sets once per
    // run; the page map by every full load.
    CTradeViewGroupMap& GetTradeViewGroups() { return m_tradeViewGroups; }
    CTradeViewSetTable& GetTradeViewSets() { return m_tradeViewSets; }
    const CDefaultPageMap& GetDefaultPageMap() const { return m_defaultPages; }

    // The page numbers of the groups that the items of sales group `groupId`
    // name; FALSE when there is no such group or it has no items.
    BOOL CollectMenuPageNumbers(int groupId, std::vector<UINT>& ids);

    // ---- lists the load does not fill (see the module notes) ----
    int GetExtraMenuCount(int list) const;
    CTopMenuData* GetExtraMenu(int list, int index) const;
    BOOL GetHomeUrl(int number, CString& url) const;

    // ---- reading (also used by the module map and tests) ----
    // The rights section's form of `query` ("UserAuth" replaced by the key)
    // when the key is set and `probe` (its own rights form) finds a node in
    // the document; else the /Configuration form.
    CString ChooseRightsQuery(const CXmlDoc& doc, LPCTSTR configQuery, LPCTSTR rightsQuery,
                              LPCTSTR rightsProbe) const;
    // Reads the PopupMenu and MenuItem children of `element` into `parent`;
    // items whose address names an HTML key missing from `keyList` are left out.
    void ReadMenuItems(const msxml::IXMLDOMNodePtr& element, CMenuItemData& parent, LPCTSTR keyList) const;

    // Hands a module-map or home-document code's page to the page-number
    // store (noted with what is read, so that a reload of an unchanged
    // document hands it again).
    void SetModulePage(int code, LPCTSTR url, LPCTSTR desc);

    // The rights-section placeholder of the queries.
    static constexpr const char* kRightsPlaceholder = "UserAuth";
    // The ";HtmlKey=" tag of an item address.
    static constexpr const char* kHtmlKeyTag = ";HtmlKey=";

private:
    void BuildCommandNames();
    BOOL ReadTopMenus(const CXmlDoc& doc, BOOL hasUserXml, const CString& userXml);
    BOOL ReadUrls(const CXmlDoc& doc);
    BOOL ReadTickModes(const CXmlDoc& doc);
    void ReadSymbolFunctions(const CXmlDoc& doc);
    BOOL ReadHomeDoc(const CXmlDoc& doc);
    void ReadReplaceMenu(const CXmlDoc& doc);
    BOOL LoadDoc(CXmlDoc& doc) const;
    // The system XML: the one kept from an earlier read while the services'
    // stamp is unchanged, else `scratch` loaded afresh; null when it cannot
    // be loaded.
    const CXmlDoc* AcquireDoc(CXmlDoc& scratch);
    void DropCaches();
    // Reads top menus, descriptions, tick modes, home document, module and
    // sales maps, unless the document and everything that shapes them are as
    // they were at the last read: then only that read's descriptions and
    // module pages are handed again.
    void ReadConfiguration(const CXmlDoc& doc, bool mayReuse);
    // `address` and `desc` of the typed address given to the caller, when
    // it registers a description.
    BOOL TypedUrlFrom(const CXmlDoc& doc, int type, CString& url, CString* address = nullptr,
                      CString* desc = nullptr);
    const CString* FindRegisteredDesc(const std::string& key) const;

    IMenuServices* m_services = nullptr;

    std::vector<std::unique_ptr<CTopMenuData>> m_topMenus;
    // Descriptions by address: the one registered while the document was
    // read, and the one registered since (valid while its epoch is the
    // current one; a reload of an unchanged document starts a new epoch).
    struct RegisteredDesc {
        bool hasRead = false;
        CString read;
        unsigned long long laterEpoch = 0;
        CString later;
    };
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, RegisteredDesc, TextHash, std::equal_to<>> m_registeredDescs;
    unsigned long long m_descEpoch = 1;
    bool m_readingDoc = false;
    std::unordered_map<std::string, CString> m_urlsDescs;
    std::vector<std::unique_ptr<CTickModeEntry>> m_tickModes;
    struct SymbolFunctionEntry {
        int symbolType = -1;
        int subType = 0;
        CString codes;
    };
    std::vector<SymbolFunctionEntry> m_symbolFunctions;
    CString m_strHomeDocModule;
    CModuleMap m_moduleMap;
    CModuleMap m_salesMap;
    CTradeViewGroupMap m_tradeViewGroups;
    CTradeViewSetTable m_tradeViewSets;
    CDefaultPageMap m_defaultPages;
    CModuleMap m_newsMap;
    CModuleMap m_favoriteMap;
    std::vector<std::unique_ptr<CTopMenuData>> m_extraMenus1;
    std::vector<std::unique_ptr<CTopMenuData>> m_extraMenus2;
    std::vector<CString> m_fundLinks;
    std::map<int, CString> m_homeUrls;
    std::unordered_map<std::string, UINT> m_commandNames;
    // Replacements in the order of the document (a later duplicate key
    // replaces the earlier one's text in place).
    std::vector<std::pair<CString, CString>> m_replacements;

    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

// The one menu configuration of the program.
extern CMenuConfig* const g_pMenuConfig;
CMenuConfig* GetMenuConfig();
