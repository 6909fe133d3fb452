// The menu configuration: reads the program's system XML (root element
// "Configuration") and keeps what it configures.
//
// Parts of the document read here:
//   TopMenu/Menu[@ID]               top menus 0, 1, 2 ... (PopupMenu, MenuItem)
//   SymbolMenu/Menu[@SymbolType][@SubType]   symbol pop-up menus
//   Urls/Item[@Type][@Url][@Desc]   typed page addresses and their descriptions
//   ReplaceMenu/*[@Text][@Url]      text replacements of item addresses
//   SymbolTickMode/TickMode         extra tick modes per symbol type
//   HomeDoc[@HomeDocModule][@Desc][@Code]   the home document
//   HomeUrl/*[@ID][@Url]            home addresses of the extra screens
//   Module/Map/Node, SalesMenu/<version>/Map/Node   module and sales maps
// TopMenu, SymbolMenu, SymbolTickMode and Module are read from the user's
// rights section (the element named by the session's "FullMenuKey") when it
// holds them.
#include "common/menu/menuconfig.h"

#include "common/menu/menuservices.h"
#include "common/menu/menuconfig_text.h"
#include "msxml/msxml.h"
#include "zirevu/xmldoc.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

using menutext::FillPattern;
using menutext::IsAddressText;
using menutext::IsAllDigits;
using menutext::LoadText;
using menutext::SplitUrl;

namespace {

// What a symbol menu's key is made of, in one text.
void AddKeyPart(std::string& key, std::string_view part) {
    key.append(part);
    // The separator keeps neighbouring parts apart: "1" and "23" give another key than "12" and
    // "3".
    key.push_back('\x1f');
}

void AddKeyPart(std::string& key, long long number) { AddKeyPart(key, std::to_string(number)); }

// Symbol menus kept for one document before the oldest are dropped.
constexpr size_t kSymbolMenusKept = 64;

// String ids of the texts this file shows.
constexpr UINT kIdsFavoriteTitle = 43791;
constexpr UINT kIdsSymbolPage = 47096;
constexpr UINT kIdsSymbolPage2 = 47097;
constexpr UINT kIdsSymbolExtPage = 47098;
constexpr UINT kIdsPlainSymbolId = 60085;

// A null start node and a failed query both give null, so callers need to test the result only.
msxml::IXMLDOMNodePtr SelectFrom(const msxml::IXMLDOMNodePtr& from, const CString& xpath) {
    msxml::IXMLDOMNodePtr out;
    if (!from || FAILED(from.selectSingleNode(xpath.GetString(), &out))) return nullptr;
    return out;
}

CString FormatQuery(LPCTSTR query, int a) {
    CString s;
    s.Format(query, a);
    return s;
}

// The home addresses of the extra screens (below).
std::map<int, CString> ReadHomeUrlTable(const CXmlDoc& doc);

CString FormatQuery(LPCTSTR query, int a, int b) {
    CString s;
    s.Format(query, a, b);
    return s;
}

// The queries come in pairs, one for the general configuration and one for the user's rights
// section; SymbolFunction has no rights twin. FormatQuery fills the %d places, so their number and
// order must match its arguments, and the section name is put in when a query is chosen.
constexpr const char* kTopMenuQuery = "/Configuration/TopMenu/Menu[@ID='%d']";
constexpr const char* kTopMenuRights = "//UserAuth/TopMenu/Menu[@ID='%d']";
constexpr const char* kSymbolMenuQuery = "/Configuration/SymbolMenu/Menu[@SymbolType='%d' and @SubType='%d']";
constexpr const char* kSymbolMenuRights = "//UserAuth/SymbolMenu/Menu[@SymbolType='%d' and @SubType='%d']";
constexpr const char* kSymbolTypeQuery = "/Configuration/SymbolMenu/Menu[@SymbolType='%d']";
constexpr const char* kSymbolTypeRights = "//UserAuth/SymbolMenu/Menu[@SymbolType='%d']";
constexpr const char* kTickModeQuery = "/Configuration/SymbolTickMode";
constexpr const char* kTickModeRights = "//UserAuth/SymbolTickMode";
constexpr const char* kSymbolFunctionQuery = "/Configuration/SymbolFunction";

struct CommandName {
    const char* name;
    UINT id;
};
// BuildCommandNames copies this table into m_commandNames; if a name stood here twice, the first
// id would count.
const CommandName kCommandNames[] = {
    {"sz_MAP_Favorite_Main", 6432}, {"sz_Map_SymbolMgr", 6410},   {"sz_Map_TitleMgr", 6411},
    {"sz_Map_SymbolColor", 6419},   {"sz_Map_FieldColor", 6420},  {"sz_Map_AlertSet", 6412},
    {"sz_Map_AlertHist", 6413},     {"sz_Map_Notice", 6414},      {"sz_Map_NetWork", 6415},
    {"sz_Map_SysUser", 6416},       {"sz_Map_SysColor1", 6401},   {"sz_Map_SysColor2", 6402},
    {"sz_Map_SysColor3", 6403},     {"sz_Map_SysColor4", 6404},   {"sz_Map_SysColor5", 6405},
    {"sz_Map_SysColor6", 6406},     {"sz_MAP_Report_Main", 6470}, {"sz_MAP_Plugin", 9472},
    {"sz_MAP_BRV_FUNDWEB", 9615},   {"sz_Map_NewsEmbed", 26078},
    // The recent-page placeholder: a menu item of this command stands where
    // the recently opened pages are listed.
    {"sz_Map_RecentPage", 57616},
    // The login password changed (CMainFrame::OnChangePassword).
    {"sz_Map_ChangePwd", 1927},
};

} // namespace

// What the configuration keeps from the document it read last.
struct CMenuConfig::Cache {
    // The document kept while the services' stamp stays `stamp`.
    CString stamp;
    // Null while the services give no stamp; the documents are then loaded into the caller's
    // scratch and not kept.
    std::unique_ptr<CXmlDoc> doc;
    // Goes up with every document loaded (kept or not).
    unsigned long long generation = 0;

    // The typed addresses of the document in use: the first Urls/Item of each
    // Type text, in document order.
    struct Typed {
        // False for an item without Url. Such an item still occupies its type, so a later item of
        // that type is not used instead.
        bool hasUrl = false;
        CString url;
        bool hasDesc = false;
        CString desc;
    };
    // The generation the table was built from. 0 forces a rebuild, since the first loaded document
    // already has number 1.
    unsigned long long typedGeneration = 0;
    std::unordered_map<std::string, Typed> typed;

    // What shaped the last read of the configuration, and what it handed to
    // others.
    struct ReadInputs {
        unsigned long long generation = 0;
        CString fullMenuKey;
        CString salesMenu;
        BOOL hasUserXml = FALSE;
        CString userXml;
        BOOL ujk = FALSE;
        // The replacements as they were before the read, which can change them itself.
        std::vector<std::pair<CString, CString>> replacements;
        // Being defaulted, it takes in a newly added field without further work.
        bool operator==(const ReadInputs&) const = default;
    };
    // False from the start of a read to its end, and after the caches are dropped.
    bool haveRead = false;
    ReadInputs readInputs;
    // The change counts of the module and sales maps just after the read. If a count differs
    // later, the map was changed in between and the read cannot be reused.
    unsigned long long moduleChanges = 0;
    unsigned long long salesChanges = 0;
    // The replacements as the read left them, put back when the read is reused.
    std::vector<std::pair<CString, CString>> replacementsAfter;
    struct ModulePage {
        int code;
        CString url;
        CString desc;
    };
    // The pages passed to the services during the read, noted so that a reused read can pass them
    // again.
    std::vector<ModulePage> modulePages;

    // Symbol menus of the kept document by everything that shapes them, each
    // with the descriptions its typed addresses registered.
    struct SymbolMenu {
        // The cache keeps this copy for itself and hands out clones, so a caller may change or
        // delete its menu.
        std::unique_ptr<CTopMenuData> menu;
        std::vector<std::pair<CString, CString>> descs;
    };
    std::unordered_map<std::string, SymbolMenu> symbolMenus;
};

static CMenuConfig s_menuConfig;
CMenuConfig* const g_pMenuConfig = &s_menuConfig;
CMenuConfig* GetMenuConfig() { return g_pMenuConfig; }

CMenuConfig::CMenuConfig() : m_cache(std::make_unique<Cache>()) {
    m_moduleMap.SetOwner(this);
    m_salesMap.SetOwner(this);
    m_newsMap.SetOwner(this);
    m_favoriteMap.SetOwner(this);
}

CMenuConfig::~CMenuConfig() = default;

// The kept document and its stamp came from the former services and mean nothing to the new ones.
// Null goes back to ProgramMenuServices.
void CMenuConfig::SetServices(IMenuServices* services) {
    m_services = services;
    DropCaches();
}

// Ends the life of any document pointer AcquireDoc gave out from the cache. The generation is not
// reset, so no two loaded documents share a number.
void CMenuConfig::DropCaches() {
    m_cache->stamp.Empty();
    m_cache->doc.reset();
    m_cache->haveRead = false;
    m_cache->symbolMenus.clear();
    m_cache->typed.clear();
    m_cache->typedGeneration = 0;
}

// Gives the kept document while the stamp is unchanged, and otherwise loads a new one. Without a
// stamp the document is loaded into scratch, so the result lives no longer than the caller's
// object. Null means that the load failed. A result from the cache is valid until the caches are
// dropped, which a later call may do.
const CXmlDoc* CMenuConfig::AcquireDoc(CXmlDoc& scratch) {
    Cache& c = *m_cache;
    CString stamp;
    if (Services().GetSystemXmlStamp(stamp)) {
        if (c.doc && stamp == c.stamp) return c.doc.get();
        // The stamp is taken before the load: a file replaced meanwhile gives
        // another stamp next time, and is read again then.
        auto doc = std::make_unique<CXmlDoc>();
        // Dropped before the load, so that a failed load does not leave the outdated document in
        // use.
        DropCaches();
        if (!LoadDoc(*doc)) return nullptr;
        c.doc = std::move(doc);
        c.stamp = stamp;
        ++c.generation;
        return c.doc.get();
    }
    DropCaches();
    if (!LoadDoc(scratch)) return nullptr;
    ++c.generation;
    return &scratch;
}

IMenuServices& CMenuConfig::Services() const { return m_services ? *m_services : ProgramMenuServices(); }

// A document without a root element counts as not loaded.
BOOL CMenuConfig::LoadDoc(CXmlDoc& doc) const { return Services().LoadSystemXml(doc) && doc.GetRoot(); }

// ---- load and reload ----------------------------------------------------------------

BOOL CMenuConfig::Load() {
    CXmlDoc scratch;
    const CXmlDoc* doc = AcquireDoc(scratch);
    if (!doc) return FALSE;
    // Comes after the document is in hand: a failed load leaves the pages, command names and menus
    // as they were.
    Services().ClearModulePages();
    BuildCommandNames();
    ReadConfiguration(*doc, false);
    // 2000 lies in the favourites range, which is built from the user's folder and not from the
    // document.
    ReloadUrlMap(2000, "");
    // The default page map comes with every full load; the trade view
    // tables are filled by the trade views when they need them.
    m_defaultPages.Read(*doc);
    return TRUE;
}

// Lighter than Load: the last read may be reused, and the command names, favourites and default
// pages are left alone.
BOOL CMenuConfig::Reload() {
    CXmlDoc scratch;
    const CXmlDoc* doc = AcquireDoc(scratch);
    if (!doc) return FALSE;
    ReadConfiguration(*doc, true);
    return TRUE;
}

// Gathers first what besides the document shapes the result, then either keeps the last read or
// reads all sections again. Load passes false to force the reading, Reload passes true.
void CMenuConfig::ReadConfiguration(const CXmlDoc& doc, bool mayReuse) {
    Cache& c = *m_cache;
    Cache::ReadInputs inputs;
    inputs.generation = c.generation;
    inputs.fullMenuKey = Services().GetUserExtraValue("FullMenuKey");
    inputs.salesMenu = Services().GetUserExtraValue("SalesMenu");
    inputs.hasUserXml = Services().GetUserMenuXml(inputs.userXml);
    inputs.ujk = Services().SupportsUJKExchanges();
    inputs.replacements = m_replacements;
    // A document that is not kept is never reused, and the two change counts catch a map that was
    // reloaded on its own since the last read.
    if (mayReuse && c.haveRead && c.doc && inputs == c.readInputs && c.moduleChanges == m_moduleMap.GetChangeCount() &&
        c.salesChanges == m_salesMap.GetChangeCount()) {
        // The same document read the same way: what was read stands; the
        // descriptions registered since are dropped as a fresh read would,
        // and the module pages are handed again.
        ++m_descEpoch;
        m_replacements = c.replacementsAfter;
        for (const Cache::ModulePage& p : c.modulePages) Services().SetModulePage(p.code, p.url, p.desc);
        return;
    }
    c.haveRead = false;
    c.modulePages.clear();
    // While this is set, SetModulePage notes the pages for reuse, and RegisterAddressDesc files
    // descriptions as part of the document.
    m_readingDoc = true;
    // Has to come first: it clears the registered descriptions, to which ReadHomeDoc adds
    // afterwards.
    ReadTopMenus(doc, inputs.hasUserXml, inputs.userXml);
    ReadUrls(doc);
    ReadTickModes(doc);
    ReadSymbolFunctions(doc);
    ReadHomeDoc(doc);
    m_homeUrls = ReadHomeUrlTable(doc);
    m_moduleMap.LoadFromMenuXml(doc);
    m_salesMap.LoadSalesMenu(doc);
    m_readingDoc = false;
    c.readInputs = std::move(inputs);
    // Taken after both maps are loaded, so that their own loading does not look like a later
    // change.
    c.moduleChanges = m_moduleMap.GetChangeCount();
    c.salesChanges = m_salesMap.GetChangeCount();
    c.replacementsAfter = m_replacements;
    c.haveRead = true;
}

// Pages set during a read are noted as well as passed on; those set at other times are only passed
// on.
void CMenuConfig::SetModulePage(int code, LPCTSTR url, LPCTSTR desc) {
    if (m_readingDoc) m_cache->modulePages.push_back({code, url ? url : "", desc ? desc : ""});
    Services().SetModulePage(code, url, desc);
}

// Empties just the command names and the replacements; the menus, the maps and the kept document
// stay.
void CMenuConfig::Clear() {
    m_commandNames.clear();
    m_replacements.clear();
}

// ---- command names --------------------------------------------------------------------

void CMenuConfig::BuildCommandNames() {
    m_commandNames.clear();
    for (const CommandName& c : kCommandNames) m_commandNames.emplace(c.name, c.id);
}

// An unknown or empty name gives FALSE and leaves id unchanged.
BOOL CMenuConfig::LookupCommandName(LPCTSTR name, UINT& id) const {
    if (!name || !*name) return FALSE;
    auto it = m_commandNames.find(name);
    if (it == m_commandNames.end()) return FALSE;
    id = it->second;
    return TRUE;
}

// ---- URL maps ---------------------------------------------------------------------------

CModuleMap* CMenuConfig::GetUrlMap(int id) {
    if ((id >= 0 && id <= 1499) || (id >= 1507 && id <= 1999) || id == CModuleMap::kMergedGroupId)
        return &m_moduleMap;
    if (id >= 1500 && id <= 1506) return &m_salesMap;
    if (id >= 2000 && id <= 4999) return &m_favoriteMap;
    if (id >= 5000 && id <= 5999) return &m_newsMap;
    // Ids below 0 or from 6000 up belong to no map, apart from the merged group's id accepted
    // above.
    return nullptr;
}

// The id only selects the map to rebuild, and that map is rebuilt as a whole. The text matters for
// the news range alone, where it is both the title and what the group is built from.
BOOL CMenuConfig::ReloadUrlMap(int id, LPCTSTR text) {
    if ((id >= 0 && id <= 1499) || (id >= 1506 && id <= 1999)) {
        CXmlDoc scratch;
        const CXmlDoc* doc = AcquireDoc(scratch);
        if (!doc) return FALSE;
        return m_moduleMap.LoadFromMenuXml(*doc) ? TRUE : FALSE;
    }
    if (id >= 1500 && id <= 1505) {
        CXmlDoc scratch;
        const CXmlDoc* doc = AcquireDoc(scratch);
        if (!doc) return FALSE;
        return m_salesMap.LoadSalesMenu(*doc) ? TRUE : FALSE;
    }
    if (id >= 2000 && id <= 4999) {
        m_favoriteMap.SetText(LoadText(kIdsFavoriteTitle));
        return m_favoriteMap.BuildFromFolder(Services().GetUserFavoriteDir(), 2000) ? TRUE : FALSE;
    }
    if (id >= 5000 && id <= 5999) {
        m_newsMap.SetText(text ? text : "");
        return m_newsMap.BuildNewsGroup(text ? text : "") ? TRUE : FALSE;
    }
    return FALSE;
}

// Goes through two levels: the query part of each item's address names another group, and the
// addresses of that group's items are the page numbers. An item with the query "1502" leads to
// group 1502, where an item with the address "345" adds 345. The numbers are appended to ids,
// which is not emptied first, and TRUE may come with none added.
BOOL CMenuConfig::CollectMenuPageNumbers(int groupId, std::vector<UINT>& ids) {
    CModuleGroup group;
    if (!m_salesMap.GetGroup(groupId, group) || group.m_items.empty()) return FALSE;
    for (const CModuleItem& item : group.m_items) {
        if (item.m_strUrl.IsEmpty()) continue;
        CString address, query;
        SplitUrl(item.m_strUrl, address, query);
        CModuleGroup pages;
        if (!m_salesMap.GetGroup(std::atoi(query.GetString()), pages)) continue;
        for (const CModuleItem& page : pages.m_items) {
            if (page.m_strUrl.IsEmpty()) continue;
            CString pageAddress, pageQuery;
            SplitUrl(page.m_strUrl, pageAddress, pageQuery);
            // An address that does not begin with a number adds 0.
            ids.push_back(static_cast<UINT>(std::strtoul(pageAddress.GetString(), nullptr, 10)));
        }
    }
    return TRUE;
}

// ---- typed addresses and descriptions ---------------------------------------------------

BOOL CMenuConfig::GetTypedUrl(int type, CString& url) {
    CXmlDoc scratch;
    const CXmlDoc* doc = AcquireDoc(scratch);
    if (!doc) return FALSE;
    return TypedUrlFrom(*doc, type, url);
}

// Besides finding the address of a type, it registers the item's description under the address
// part. The two optional outputs tell the caller what was registered, so that GetSymbolMenu can
// repeat it for a cached menu; they stay untouched when nothing was.
BOOL CMenuConfig::TypedUrlFrom(const CXmlDoc& doc, int type, CString& url, CString* registeredAddress,
                               CString* registeredDesc) {
    Cache& c = *m_cache;
    // The generation decides on the rebuild, not the document passed in, so doc has to be the one
    // AcquireDoc gave last.
    if (c.typedGeneration != c.generation) {
        // One walk gives every type its first item in document order.
        c.typed.clear();
        for (msxml::IXMLDOMNodePtr node : doc.SelectNodes("//Urls/Item")) {
            msxml::IXMLDOMElementPtr item(node);
            CString typeText;
            if (!item || item.getAttribute("Type", &typeText) != S_OK) continue;
            auto [it, added] = c.typed.try_emplace(typeText.str());
            if (!added) continue;
            Cache::Typed& t = it->second;
            t.hasUrl = item.getAttribute("Url", &t.url) == S_OK;
            t.hasDesc = item.getAttribute("Desc", &t.desc) == S_OK;
        }
        c.typedGeneration = c.generation;
    }
    // Types are matched as text: a Type of "077" is not found for 77.
    auto it = c.typed.find(std::to_string(type));
    if (it == c.typed.end() || !it->second.hasUrl) return FALSE;
    const Cache::Typed& t = it->second;
    url = t.url;
    CString address, query;
    if (t.hasDesc && !t.desc.IsEmpty() && SplitUrl(t.url, address, query) && !address.IsEmpty()) {
        RegisterAddressDesc(address, t.desc);
        if (registeredAddress) *registeredAddress = address;
        if (registeredDesc) *registeredDesc = t.desc;
    }
    return TRUE;
}

// An address has two places for a description: one for the document read and one for registrations
// made afterwards. The second does not overwrite the first, so the text from the document counts
// again once the epoch has moved on.
void CMenuConfig::RegisterAddressDesc(LPCTSTR url, LPCTSTR desc) {
    if (!url || !*url || !desc || !*desc) return;
    auto it = m_registeredDescs.find(std::string_view(url));
    if (it == m_registeredDescs.end()) it = m_registeredDescs.emplace(url, RegisteredDesc()).first;
    RegisteredDesc& entry = it->second;
    if (m_readingDoc) {
        entry.hasRead = true;
        entry.read = desc;
    } else {
        // Raising m_descEpoch outdates all these later texts at once, without a walk through the
        // map.
        entry.laterEpoch = m_descEpoch;
        entry.later = desc;
    }
}

// A later registration of the current epoch goes before the text read from the document.
const CString* CMenuConfig::FindRegisteredDesc(const std::string& key) const {
    auto it = m_registeredDescs.find(key);
    if (it == m_registeredDescs.end()) return nullptr;
    if (it->second.laterEpoch == m_descEpoch) return &it->second.later;
    return it->second.hasRead ? &it->second.read : nullptr;
}

// Tries the registered descriptions, then the Urls section, then the registered ones again with a
// shortened key. desc is unchanged when nothing is found.
BOOL CMenuConfig::LookupAddressDesc(LPCTSTR url, CString& desc) const {
    CString key = url ? url : "";
    // A page state (";PG,...") after the query, or after the address, is not
    // part of what is described.
    int question = key.Find('?');
    int pg = key.Find(";PG,");
    // With a page state after the query, the query goes too: "77?a=1;PG,2" and "77;PG,2" both
    // become "77", while "77?a=1" is looked up as it stands.
    if (question >= 0 && key.Find(";PG,", question) > question) {
        key = key.Left(question);
    } else if (pg >= 0) {
        key = key.Left(pg);
    }
    if (const CString* found = FindRegisteredDesc(key.str())) {
        desc = *found;
        return TRUE;
    }
    auto it = m_urlsDescs.find(key.GetString());
    if (it != m_urlsDescs.end()) {
        desc = it->second;
        return TRUE;
    }
    // The last attempt takes what stands before the first semicolon, "77" for "77;X", and asks the
    // registered descriptions only.
    int semi = key.Find(';');
    CString first = semi >= 0 ? key.Left(semi) : CString();
    if (const CString* found = first.IsEmpty() ? nullptr : FindRegisteredDesc(first.str())) {
        desc = *found;
        return TRUE;
    }
    return FALSE;
}

// Among items with the same address the last description counts, whereas for typed addresses the
// first item does.
BOOL CMenuConfig::ReadUrls(const CXmlDoc& doc) {
    m_urlsDescs.clear();
    msxml::IXMLDOMNodePtr urls = doc.SelectSingleNode("/*/Urls");
    if (!urls) return FALSE;
    for (msxml::IXMLDOMNodePtr child : urls.childNodes()) {
        if (child.nodeName() != "Item") continue;
        CString url, desc, address, query;
        if (!CXmlUtil::GetAttr(child, "Url", url) || !CXmlUtil::GetAttr(child, "Desc", desc)) continue;
        if (SplitUrl(url, address, query) && !address.IsEmpty()) m_urlsDescs[address.GetString()] = desc;
    }
    return TRUE;
}

// ---- menu replacements ------------------------------------------------------------------

BOOL CMenuConfig::ReadReplaceMenu() {
    CXmlDoc scratch;
    // Emptied before the document is asked for, so after a failed load no old replacements remain.
    m_replacements.clear();
    const CXmlDoc* doc = AcquireDoc(scratch);
    if (!doc) return FALSE;
    ReadReplaceMenu(*doc);
    return TRUE;
}

void CMenuConfig::ReadReplaceMenu(const CXmlDoc& doc) {
    m_replacements.clear();
    msxml::IXMLDOMNodePtr node = doc.SelectSingleNode("//ReplaceMenu");
    if (!node) return;
    for (msxml::IXMLDOMNodePtr child : node.childNodes()) {
        CString key, value;
        if (!CXmlUtil::GetAttr(child, "Text", key) || !CXmlUtil::GetAttr(child, "Url", value)) continue;
        // A repeated Text keeps its first place in the list but takes the latest Url. The place
        // matters because the replacements are applied in turn.
        bool replaced = false;
        for (auto& r : m_replacements) {
            if (r.first == key) {
                r.second = value;
                replaced = true;
                break;
            }
        }
        if (!replaced) m_replacements.emplace_back(key, value);
    }
}

// Each replacement works on the result of those before it: with "a" to "b" and then "b" to "c", an
// "a" ends as "c". TRUE says that replacements exist and the address was not empty, not that the
// address changed.
BOOL CMenuConfig::ApplyMenuReplacements(CString& url) const {
    if (m_replacements.empty() || url.IsEmpty()) return FALSE;
    for (const auto& r : m_replacements) {
        if (!r.first.IsEmpty() && url.Find(r.first.GetString()) >= 0) url.Replace(r.first, r.second);
    }
    return TRUE;
}

// ---- the rights section -----------------------------------------------------------------

CString CMenuConfig::ChooseRightsQuery(const CXmlDoc& doc, LPCTSTR configQuery, LPCTSTR rightsQuery,
                                       LPCTSTR rightsProbe) const {
    CString key = Services().GetUserExtraValue("FullMenuKey");
    // The key becomes part of an XPath, so a text that is no XML name would spoil the query; the
    // general configuration is used then.
    if (key.IsEmpty() || !menutext::IsXmlName(key)) return configQuery;
    CString probe = rightsProbe;
    probe.Replace(kRightsPlaceholder, key);
    // The probe alone decides. Once it finds something, the rights query is used even if it later
    // finds nothing for a particular menu.
    if (!SelectFrom(doc.GetRoot(), probe)) return configQuery;
    CString query = rightsQuery;
    query.Replace(kRightsPlaceholder, key);
    return query;
}

// ---- menus ------------------------------------------------------------------------------

void CMenuConfig::ReadMenuItems(const msxml::IXMLDOMNodePtr& element, CMenuItemData& parent,
                                LPCTSTR keyList) const {
    if (!element) return;
    const CString keys = keyList ? keyList : "";
    // Adds the children to parent in document order. An entry that fails a test is left out and
    // the walk goes on with the next, so one bad entry does not cost the rest.
    for (msxml::IXMLDOMNodePtr node = element.firstChild(); node; node = node.nextSibling()) {
        msxml::IXMLDOMElementPtr child(node);
        if (!child) continue;
        const CString name = child.nodeName();
        const bool popupMenu = name == "PopupMenu";
        if (!popupMenu && name != "MenuItem") continue;
        CString text;
        if (child.getAttribute("Text", &text) != S_OK) continue;
        auto item = std::make_unique<CMenuItemData>();
        if (popupMenu) {
            item->SetText(text);
            // The submenu is read with the same key list and is added even if none of its entries
            // was accepted.
            ReadMenuItems(child, *item, keys);
            parent.AddChild(std::move(item));
            continue;
        }
        // An empty Text makes a separator, while a missing one has already dropped the entry
        // above.
        if (text.IsEmpty()) {
            item->MakeSeparator();
            parent.AddChild(std::move(item));
            continue;
        }
        CString url;
        if (child.getAttribute("Url", &url) != S_OK) continue;
        int tag = url.Find(kHtmlKeyTag);
        if (tag >= 0) {
            // All the text after the tag is the key, and the item stays only if the key list
            // contains it. Symbol menus pass the list from the services, top menus an empty one.
            CString key = url.Mid(tag + static_cast<int>(std::char_traits<char>::length(kHtmlKeyTag)));
            if (keys.Find(key.GetString()) < 0) continue;
            url.Replace(CString(kHtmlKeyTag) + key, "");
        }
        // Runs before the address test, so the test judges the address the menu will really hold.
        ApplyMenuReplacements(url);
        if (!IsAddressText(url)) continue;
        CString desc, code, usTag, extType, extParam;
        item->SetText(text);
        item->SetUrl(url);
        child.getAttribute("Desc", &desc);
        item->SetDesc(desc);
        // A Code or ExtType that is not all digits is ignored, but the item stays. ExtParam is
        // read only along with an accepted ExtType.
        if (child.getAttribute("Code", &code) == S_OK && IsAllDigits(code)) item->SetAttr(CMenuItemData::kCode, code);
        if (child.getAttribute("TarvelUSTag", &usTag) == S_OK && !usTag.IsEmpty()) item->SetTarvelUSTag(usTag);
        if (child.getAttribute("ExtType", &extType) == S_OK && IsAllDigits(extType)) {
            item->SetAttr(CMenuItemData::kExtType, extType);
            child.getAttribute("ExtParam", &extParam);
            item->SetExtParam(extParam);
        }
        parent.AddChild(std::move(item));
    }
}

// Rebuilds the top menus from the document and then appends those of the user's own XML. It also
// clears the descriptions collected so far, which is why it has to run before the other readers.
BOOL CMenuConfig::ReadTopMenus(const CXmlDoc& doc, BOOL hasUserXml, const CString& userXml) {
    m_topMenus.clear();
    m_registeredDescs.clear();
    ++m_descEpoch;
    m_urlsDescs.clear();
    // Asks for menu 0: the rights section is used for the top menus when it holds the first of
    // them.
    CString probe = FormatQuery(kTopMenuRights, 0);
    // The chosen query still has its %d, which both loops below fill with the menu number.
    CString query = ChooseRightsQuery(doc, kTopMenuQuery, kTopMenuRights, probe);
    msxml::IXMLDOMElementPtr root = doc.GetRoot();
    auto readMenu = [&](const msxml::IXMLDOMNodePtr& node) {
        auto menu = std::make_unique<CTopMenuData>();
        menu->SetName(CXmlUtil::GetAttr(node, "name", ""));
        ReadMenuItems(node, *menu, "");
        m_topMenus.push_back(std::move(menu));
    };
    // The first missing number ends the reading: with the ids 0, 1 and 3 only 0 and 1 are read.
    for (int i = 0;; ++i) {
        msxml::IXMLDOMNodePtr node = SelectFrom(root, FormatQuery(query, i));
        if (!node) break;
        readMenu(node);
    }
    if (!hasUserXml || userXml.IsEmpty()) return TRUE;
    CXmlDoc user;
    if (!user.LoadString(userXml)) return TRUE;   // a user menu that does not parse is ignored
    // From here on this document's replacements apply, so they shape the user's menus below. The
    // menus above were built with those held on entry, which is one reason ReadInputs records
    // them.
    ReadReplaceMenu(doc);
    msxml::IXMLDOMElementPtr userRoot = user.GetRoot();
    // Unlike above, a missing number is skipped and all of 0 to 8 are tried.
    for (int i = 0; i < 9; ++i) {
        msxml::IXMLDOMNodePtr node = SelectFrom(userRoot, FormatQuery(query, i));
        if (node) readMenu(node);
    }
    return TRUE;
}

// The menu stays the property of the configuration, and the pointer ends with the next full read.
CTopMenuData* CMenuConfig::GetTopMenu(int index) const {
    if (index < 0 || index >= GetTopMenuCount()) return nullptr;
    return m_topMenus[static_cast<size_t>(index)].get();
}

// Puts the standard page entries first and the document's own items after them. The caller owns
// the returned menu and has to delete it. Null means that there is no document or no menu for the
// symbol type.
CTopMenuData* CMenuConfig::GetSymbolMenu(int symbolType, int subType, LPCTSTR symbolId) {
    CString symbol = symbolId ? symbolId : "";
    BOOL authorized = Services().IsSymbolExchAuthorized(symbol);
    CString plainId = LoadText(kIdsPlainSymbolId);
    // This one symbol is always treated as subtype 0, whatever the caller passed.
    if (!plainId.IsEmpty() && symbol.CompareNoCase(plainId) == 0) subType = 0;

    CXmlDoc scratch;
    const CXmlDoc* kept = AcquireDoc(scratch);
    if (!kept) return nullptr;
    const CXmlDoc& doc = *kept;
    // Menus are cached only for a kept document; one in scratch would be gone at the next call.
    const bool docKept = kept != &scratch;

    // Everything that shapes the menu besides the document.
    CString ext;
    if (symbolType == 3 || symbolType == 4 || symbolType == 15) ext = Services().GetSymbolExtV1(symbol);
    const int t0 = GetSymbolPageType(symbol, 0, symbolType, subType);
    const int t1 = GetSymbolPageType(symbol, 1, symbolType, subType);
    const CString htmlKeys = Services().GetHtmlExchanges(1);
    const CString texts[3] = {LoadText(kIdsSymbolPage), LoadText(kIdsSymbolPage2), LoadText(kIdsSymbolExtPage)};
    std::string key;
    if (docKept) {
        AddKeyPart(key, symbolType);
        AddKeyPart(key, subType);
        // The rights key shapes the menu only for an authorized symbol; for others a dash takes
        // its place, so that they share entries across keys.
        AddKeyPart(key, authorized ? std::string_view(Services().GetUserExtraValue("FullMenuKey")) : "-");
        // Only the presence of a symbol counts here, so symbols alike in all the other parts share
        // one entry.
        AddKeyPart(key, symbol.IsEmpty() ? "" : "s");
        AddKeyPart(key, ext);
        AddKeyPart(key, t0);
        AddKeyPart(key, t1);
        AddKeyPart(key, htmlKeys);
        for (const CString& t : texts) AddKeyPart(key, t);
        // The replacements change the addresses of the items, so a menu built with other
        // replacements must not be found.
        for (const auto& r : m_replacements) {
            AddKeyPart(key, r.first);
            AddKeyPart(key, r.second);
        }
        auto hit = m_cache->symbolMenus.find(key);
        if (hit != m_cache->symbolMenus.end()) {
            // A hit skips TypedUrlFrom, which would have registered these descriptions, so it is
            // made up for here.
            for (const auto& d : hit->second.descs) RegisterAddressDesc(d.first, d.second);
            return hit->second.menu->CloneMenu().release();
        }
    }

    CString exact = FormatQuery(kSymbolMenuQuery, symbolType, subType);
    CString byType = FormatQuery(kSymbolTypeQuery, symbolType);
    if (authorized) {
        // The probe asks for symbol type 1 whatever type is wanted, so one test settles both
        // queries below.
        CString probe = FormatQuery(kSymbolTypeRights, 1);
        exact = ChooseRightsQuery(doc, exact, FormatQuery(kSymbolMenuRights, symbolType, subType), probe);
        byType = ChooseRightsQuery(doc, byType, FormatQuery(kSymbolTypeRights, symbolType), probe);
    }
    msxml::IXMLDOMElementPtr root = doc.GetRoot();
    msxml::IXMLDOMNodePtr node = SelectFrom(root, exact);
    // Without a menu for the exact subtype, the first one of the symbol type is used.
    if (!node) node = SelectFrom(root, byType);
    if (!node) return nullptr;

    auto menu = std::make_unique<CTopMenuData>();
    std::vector<std::pair<CString, CString>> descs;
    // Adds one standard entry from a typed address, or none if the address or the text is empty. A
    // description registered on the way is noted even when no entry results, since a cache hit has
    // to register it again.
    auto addStandard = [&](int type, const CString& text, const CString* arg) {
        CString url, address, desc;
        if (!TypedUrlFrom(doc, type, url, &address, &desc) || url.IsEmpty()) {
            if (!address.IsEmpty()) descs.emplace_back(address, desc);
            return;
        }
        if (!address.IsEmpty()) descs.emplace_back(address, desc);
        if (arg) url = FillPattern(url, *arg);
        if (text.IsEmpty()) return;
        auto item = std::make_unique<CMenuItemData>();
        item->SetText(text);
        item->SetUrl(url);
        item->SetDesc(text);
        menu->AddChild(std::move(item));
    };
    // Page type 80 is the only one of the first two whose address is filled with the ext text.
    addStandard(t0, texts[0], (t0 == 80 && !ext.IsEmpty()) ? &ext : nullptr);
    addStandard(t1, texts[1], nullptr);
    if (!symbol.IsEmpty() && !ext.IsEmpty() && (symbolType == 3 || symbolType == 4 || symbolType == 15))
        addStandard(81, texts[2], &ext);
    ReadMenuItems(node, *menu, htmlKeys);
    if (docKept) {
        // At 64 menus the whole cache is emptied before the next one is stored, so its size stays
        // bounded.
        if (m_cache->symbolMenus.size() >= kSymbolMenusKept) m_cache->symbolMenus.clear();
        // A clone goes into the cache, because the menu built here passes to the caller.
        m_cache->symbolMenus[key] = Cache::SymbolMenu{menu->CloneMenu(), std::move(descs)};
    }
    return menu.release();
}

// Maps the exchange, symbol type and subtype to a page type for kind 0 or 1. On exchange 1, type 3
// with subtype 0 gives 80 and 82, with another subtype 77 and 86. Any other kind, or a symbol
// whose exchange is not found, gives the kind itself back.
int CMenuConfig::GetSymbolPageType(LPCTSTR symbolId, int kind, int symbolType, int subType) {
    int exch = 0;
    if (!Services().GetSymbolExchKind(symbolId, exch)) return kind;
    // -1 asks for the type to be looked up; it stays -1 if that fails, and the cases below then
    // take their general answer.
    if (symbolType == -1 && !Services().GetSymbolType(symbolId, symbolType)) symbolType = -1;
    auto pick = [kind](int k0, int k1) { return kind == 0 ? k0 : kind == 1 ? k1 : kind; };
    switch (exch) {
    case 1:
        if (symbolType == 2 || symbolType == 4) return pick(77, 86);
        if (symbolType == 3) return subType == 0 ? pick(80, 82) : pick(77, 86);
        return pick(76, 82);
    case 2:
        return symbolType == 12 ? pick(68, 69) : kind;
    case 3:
    case 4:
        return pick(92, 93);
    case 7:
        return symbolType == 16 ? pick(63, 83) : pick(0, 89);
    default:
        return kind;
    }
}

// ---- tick modes ---------------------------------------------------------------------------

BOOL CMenuConfig::ReadTickModes(const CXmlDoc& doc) {
    m_tickModes.clear();
    CString query = kTickModeQuery;
    // The rights section is considered only when the services support these exchanges, and
    // otherwise the general one is read.
    if (Services().SupportsUJKExchanges()) {
        CString key = Services().GetUserExtraValue("FullMenuKey");
        if (!key.IsEmpty() && menutext::IsXmlName(key)) {
            CString rights = kTickModeRights;
            rights.Replace(kRightsPlaceholder, key);
            msxml::IXMLDOMNodePtr section = SelectFrom(doc.GetRoot(), rights);
            if (section && section.childNodes()) query = rights;
        }
    }
    msxml::IXMLDOMNodePtr node = SelectFrom(doc.GetRoot(), query);
    if (!node) return FALSE;
    for (msxml::IXMLDOMNodePtr child : node.childNodes()) {
        if (child.nodeName() != "TickMode") continue;
        int type = -1, sub = 0;
        if (!CXmlUtil::GetAttr(child, "SymbolType", type)) continue;
        // A missing or negative SubType is kept as 0.
        if (!CXmlUtil::GetAttr(child, "SubType", sub) || sub < 0) sub = 0;
        msxml::IXMLDOMNodeListPtr kids = child.childNodes();
        // Accepts an element with exactly one child node, normally its text; an empty element or
        // one mixed with comments is skipped.
        if (!kids || kids.length() != 1) continue;
        auto entry = std::make_unique<CTickModeEntry>();
        entry->m_nSymbolType = type;
        entry->m_nSubType = sub;
        // The three common modes stand before the entry's own: the text "5,6" gives "1,2,3,5,6".
        entry->m_strModes = "1,2,3,";
        entry->m_strModes += kids.item(0).text();
        m_tickModes.push_back(std::move(entry));
    }
    return TRUE;
}

void CMenuConfig::ReadSymbolFunctions(const CXmlDoc& doc) {
    m_symbolFunctions.clear();
    msxml::IXMLDOMNodePtr node = SelectFrom(doc.GetRoot(), kSymbolFunctionQuery);
    if (!node) return;
    for (msxml::IXMLDOMNodePtr child : node.childNodes()) {
        if (child.nodeName() != "Function") continue;
        SymbolFunctionEntry entry;
        if (!CXmlUtil::GetAttr(child, "SymbolType", entry.symbolType)) continue;
        // Same rule as for the tick modes: no SubType, or a negative one, means 0.
        if (!CXmlUtil::GetAttr(child, "SubType", entry.subType) || entry.subType < 0) entry.subType = 0;
        entry.codes = child.text();
        m_symbolFunctions.push_back(entry);
    }
}

// The exact pair goes before the symbol type alone. The list is emptied first, so FALSE leaves it
// empty, also when the entry found holds no codes.
BOOL CMenuConfig::GetSymbolFunctionList(int symbolType, int subType, CString& list) const {
    list.Empty();
    const SymbolFunctionEntry* found = nullptr;
    for (const SymbolFunctionEntry& e : m_symbolFunctions)
        if (e.symbolType == symbolType && e.subType == subType) {
            found = &e;
            break;
        }
    if (!found)
        for (const SymbolFunctionEntry& e : m_symbolFunctions)
            if (e.symbolType == symbolType) {
                found = &e;
                break;
            }
    if (found) list = found->codes;
    return list.IsEmpty() ? FALSE : TRUE;
}

BOOL CMenuConfig::GetTickModes(int symbolType, int subType, CString& modes) const {
    // With no entries at all, modes keeps the caller's text; past this point it is emptied.
    if (m_tickModes.empty()) return FALSE;
    modes.Empty();
    const CTickModeEntry* found = nullptr;
    for (const auto& e : m_tickModes) {
        if (e->m_nSymbolType == symbolType && e->m_nSubType == subType) {
            found = e.get();
            break;
        }
    }
    // The first entry of the type stands in for a missing subtype: with entries for 3/0 and 3/2,
    // asking for 3/5 gives the one for 3/0.
    if (!found) {
        for (const auto& e : m_tickModes) {
            if (e->m_nSymbolType == symbolType) {
                found = e.get();
                break;
            }
        }
    }
    if (found) modes = found->m_strModes;
    return modes.IsEmpty() ? FALSE : TRUE;
}

BOOL CMenuConfig::GetDefaultTickModes(CString& modes) const {
    modes = "1,2,3";
    return TRUE;
}

// ---- home document ------------------------------------------------------------------------

BOOL CMenuConfig::ReadHomeDoc(const CXmlDoc& doc) {
    // Emptied first, so a document without a usable HomeDoc does not leave the former module in
    // place.
    m_strHomeDocModule.Empty();
    msxml::IXMLDOMNodePtr node = doc.SelectSingleNode("//HomeDoc");
    CString module;
    if (!node || node.nodeName() != "HomeDoc" || !CXmlUtil::GetAttr(node, "HomeDocModule", module)) return FALSE;
    m_strHomeDocModule = module;
    CString desc;
    BOOL hasDesc = CXmlUtil::GetAttr(node, "Desc", desc);
    if (hasDesc && !desc.IsEmpty()) RegisterAddressDesc(module, desc);
    int code = -1;
    // Goes through the class's own SetModulePage, so that the page is noted and passed again when
    // the read is reused. A code of -1 counts as none, and desc may be empty.
    if (CXmlUtil::GetAttr(node, "Code", code) && code != -1) SetModulePage(code, module, desc);
    return TRUE;
}

// ---- home addresses ------------------------------------------------------------------------

namespace {

// Home addresses by number (0-2 the extra screens 5-7, 3 the page an extra
// screen shows before the program is ready): each child of HomeUrl with an
// ID and a non-blank Url; a later entry of the same number replaces one
// before it.
std::map<int, CString> ReadHomeUrlTable(const CXmlDoc& doc) {
    std::map<int, CString> table;
    msxml::IXMLDOMNodePtr node = SelectFrom(doc.GetRoot(), "/Configuration/HomeUrl");
    if (!node) return table;
    for (msxml::IXMLDOMNodePtr child : node.childNodes()) {
        int id = -1;
        CString url;
        if (!CXmlUtil::GetAttr(child, "ID", id) || !CXmlUtil::GetAttr(child, "Url", url)) continue;
        url.Trim();
        // A blank address is passed over and so does not replace an earlier one of the same
        // number.
        if (!url.IsEmpty()) table[id] = url;
    }
    return table;
}

} // namespace

// ---- the extra menu lists, which the load leaves empty; the home addresses ---------------

int CMenuConfig::GetExtraMenuCount(int list) const {
    if (list == 1) return static_cast<int>(m_extraMenus1.size());
    if (list == 2) return static_cast<int>(m_extraMenus2.size());
    return 0;
}

// Lists other than 1 and 2, and indexes out of range, give null. The menu still belongs to the
// configuration.
CTopMenuData* CMenuConfig::GetExtraMenu(int list, int index) const {
    const auto* menus = list == 1 ? &m_extraMenus1 : list == 2 ? &m_extraMenus2 : nullptr;
    if (!menus || index < 0 || index >= static_cast<int>(menus->size())) return nullptr;
    return (*menus)[static_cast<size_t>(index)].get();
}

// FALSE leaves url unchanged, so a caller can set its own default beforehand.
BOOL CMenuConfig::GetHomeUrl(int number, CString& url) const {
    auto it = m_homeUrls.find(number);
    if (it == m_homeUrls.end() || it->second.IsEmpty()) return FALSE;
    url = it->second;
    return TRUE;
}
