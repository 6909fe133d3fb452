// The menu builder: configured menu trees to Windows pop-up menus whose
// commands are drawn from command-address tables.
#include "app/mainframe/menubuilder.h"

#include "common/menu/menuconfig.h"
#include "app/mainframe/menuconfigservices.h"
#include "common/menu/menuitemdata.h"
#include "common/menu/menuconfig_text.h"

#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "qvlog/qvlog.h"
#include "win32/menu.h"

#include <string>

namespace {

CQVLog s_log("CMainFrame");

// String ids of the texts the builder shows.
constexpr unsigned kIdsNewsProviders = 36012;
constexpr unsigned kIdsAllNews = 43692;
constexpr unsigned kIdsNewsDescFormat = 43693;
constexpr unsigned kIdsAllNewsCode = 43696;
constexpr unsigned kIdsTradeOnlyItem = 64905;
constexpr UINT kRecentPagePlaceholderId = 57616;

constexpr const char* kFuncTag = ";FUNC:";
constexpr const char* kExchAuthCaptionTag = ";EXCHAUTH:";
constexpr const char* kExchAuthUrlTag = "?EXCHAUTH:";

struct TableRange {
    UINT first;
    UINT last;
};
// By CMenuBuilder::Table. The account table starts after 24001, the id of
// the account pop-up control itself.
constexpr TableRange kTableRanges[CMenuBuilder::kTableCount] = {
    {2001, 3500}, {50001, 60000}, {3501, 4000}, {23001, 24000}, {24002, 25000}};

// Menu page numbers, and the trade function numbers (account-query pages).
bool IsMenuPageCode(int code) { return code >= 0 && code <= 499; }
bool IsTradePageCode(int code) {
    return code == 891 || code == 893 || code == 895 || code == 981 || code == 983 || code == 985;
}

// An ampersand shows as such in a menu when doubled ('&' is never part of a
// multi-byte character in UTF-8).
CString DoubleAmpersands(const CString& text) {
    CString out = text;
    out.Replace("&", "&&");
    return out;
}

// Takes "?EXCHAUTH:<codes>" (up to the next ';' or the end) out of the
// address; the codes go to `codes`.
bool TakeExchAuth(CString& url, CString& codes) {
    int tag = url.Find(kExchAuthUrlTag);
    if (tag < 0) return false;
    int start = tag + static_cast<int>(std::char_traits<char>::length(kExchAuthUrlTag));
    int end = url.Find(';', start);
    if (end < 0) end = url.GetLength();
    codes = url.Mid(start, end - start);
    url.Delete(tag, end - tag);
    return true;
}

// The companion-page key of an address: the query of a web address without
// the menu-symbol and help markers, the part before the first ';' of a page
// address, else the whole address.
CString CompanionKey(const CString& url) {
    CString head = url.Left(6);
    if (head.CompareNoCase("http:/") == 0) {
        int q = url.Find('?');
        CString key = q >= 0 ? url.Mid(q + 1) : url;
        key.Replace("&b=[SORVIK.MENUSYMBOL]", "");
        key.Replace(";TarvelHELP", "");
        return key;
    }
    if (head.CompareNoCase("page:/") == 0) {
        int semi = url.Find(';');
        return semi >= 0 ? url.Left(semi) : url;
    }
    return url;
}

} // namespace

CMenuBuilder::CMenuBuilder(CMenuConfig* config) : m_config(config) { InitTables(); }

CMenuBuilder::~CMenuBuilder() = default;

CMenuConfig& CMenuBuilder::Config() const { return m_config ? *m_config : *g_pMenuConfig; }

void CMenuBuilder::InitTables() {
    ++m_tableEpoch;
    for (int i = 0; i < kTableCount; ++i) m_tables[i].Reset(kTableRanges[i].first, kTableRanges[i].last);
}

CMenuCommandMap* CMenuBuilder::FindTableOfId(UINT id) {
    for (CMenuCommandMap& t : m_tables)
        if (t.InRange(id)) return &t;
    return nullptr;
}

CMenu* CMenuBuilder::GetTopMenu(int index) const {
    if (index < 0 || index >= kTopMenuCount) return nullptr;
    return m_menus[index].get();
}

int CMenuBuilder::GetBuiltMenuCount() const {
    int n = 0;
    for (const auto& m : m_menus) n += m ? 1 : 0;
    return n;
}

BOOL CMenuBuilder::BuildTopMenus() {
    CMenuConfig& config = Config();
    for (auto& m : m_menus) m.reset();
    m_groupKeys.clear();
    int count = std::min(kTopMenuCount, config.GetTopMenuCount());
    for (int i = 0; i < count; ++i) {
        const CTopMenuData* node = config.GetTopMenu(i);
        if (!node) continue;
        auto menu = std::make_unique<CMenu>();
        if (!menu->CreatePopupMenu()) continue;
        BuildMenuItem2(m_tables[kTopMenuTable], *node, *menu);
        m_menus[i] = std::move(menu);
    }
    return TRUE;
}

BOOL CMenuBuilder::BuildMenuItem2(CMenuCommandMap& table, const CMenuItemData& node, CMenu& menu, int) {
    IMenuServices& services = Config().Services();
    const bool showTradeOnlyItem = services.GetTradeMenuFlag() == 1;
    const CString tradeOnlyCaption = menutext::LoadText(kIdsTradeOnlyItem);
    BOOL result = FALSE;
    for (int i = 0; i < node.GetChildCount(); ++i) {
        const CMenuItemData* child = node.GetChild(i);
        CString caption;
        if (!child->GetText(caption)) continue;
        if (!showTradeOnlyItem && !tradeOnlyCaption.IsEmpty() && caption == tradeOnlyCaption) continue;

        if (child->GetChildCount() > 0) {
            CMenu popup;
            if (!popup.CreatePopupMenu()) continue;
            if (!BuildMenuItem2(table, *child, popup)) continue;   // the pop-up is destroyed with `popup`
            bool show = true;
            if (caption.Find(kFuncTag) >= 0)
                show = services.HasMenuFunction(caption) != FALSE;
            else if (caption.Find(kExchAuthCaptionTag) >= 0)
                show = services.CheckExchAuthCaption(caption) != FALSE;
            if (show) {
                HMENU sub = popup.Detach();
                menu.AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), DoubleAmpersands(caption));
            }
            result = TRUE;
            continue;
        }
        if (caption.IsEmpty()) {
            menu.AppendMenu(MF_SEPARATOR);
            result = TRUE;
            continue;
        }

        CString desc, url, extParam, usTag;
        child->GetDesc(desc);
        child->GetUrl(url);
        child->GetExtParam(extParam);
        child->GetTarvelUSTag(usTag);
        int code = -1, extType = -1;
        child->GetCode(code);
        child->GetExtType(extType);
        if (url.IsEmpty()) continue;

        if (extType == 1) {
            if (BuildSymbolGroupItems(table, menu, kSymbolGroupListType, url, extParam)) result = TRUE;
            continue;
        }
        if (extType == 2) {
            if (BuildNewsProviderItems(table, menu, url)) {
                if (CModuleMap* news = Config().GetUrlMap(CModuleMap::kNewsGroupId)) news->SetText(url);
                result = TRUE;
            }
            continue;
        }
        if (IsMenuPageCode(code) || (IsTradePageCode(code) && services.IsQueryPageNo(code))) {
            services.SetMenuPage(code, url, desc.IsEmpty() ? caption : desc);
            // " [%02d]" (the codes here are 0-499 and three-digit trade numbers).
            std::string digits = std::to_string(code);
            caption += code < 10 ? " [0" : " [";
            caption += digits;
            caption += ']';
        }
        CString codes;
        if (TakeExchAuth(url, codes)) {
            BOOL allowed = services.IsAnyExchAuthorized(codes);
            if (!usTag.IsEmpty()) {
                CString key = CompanionKey(url);
                services.SetCompanionPage(key, usTag);
                s_log.Write(64, "CMainFrame:BuildMenuItem2() build TarvelUS map Key:%s Tag:%s", key.GetString(),
                            usTag.GetString());
            }
            if (allowed) {
                AppendUrlMenuItem(table, menu, url, caption, desc);
                result = TRUE;
            }
            continue;
        }
        AppendUrlMenuItem(table, menu, url, caption, desc);
        result = TRUE;
    }
    return result;
}

void CMenuBuilder::AppendUrlMenuItem(CMenuCommandMap& table, CMenu& menu, LPCTSTR url, LPCTSTR caption,
                                     LPCTSTR desc) {
    // The recent-page placeholder keeps its own command id: the frame fills
    // the pop-up that holds it with the recently opened pages.
    const CString address(url ? url : "");
    UINT command = 0;
    if (address.Find("command://") == 0 && Config().LookupCommandName(address.Mid(10), command) &&
        command == kRecentPagePlaceholderId) {
        menu.AppendMenu(MF_STRING, command, DoubleAmpersands(caption ? caption : ""));
        return;
    }
    UINT id = table.Add(url, caption, desc);
    if (!id) return;
    menu.AppendMenu(MF_STRING, id, DoubleAmpersands(caption ? caption : ""));
    if (desc && *desc) Config().RegisterAddressDesc(url, desc);
}

BOOL CMenuBuilder::BuildSymbolGroupItems(CMenuCommandMap& table, CMenu& menu, int listType, LPCTSTR pattern,
                                         LPCTSTR groupName) {
    CString pat = pattern ? pattern : "";
    CString group = groupName ? groupName : "";
    if (pat.IsEmpty() || group.IsEmpty()) return FALSE;
    AddMenuGroupKey(listType, group);
    CString title;
    std::vector<CMenuServices::NamedCode> entries;
    if (!Config().Services().GetSymbolGroup(listType, group, title, entries)) return FALSE;
    BOOL result = FALSE;
    for (const auto& e : entries) {
        if (e.code.IsEmpty() || e.name.IsEmpty()) continue;
        CString key;
        key.Format("%d,%s,%s", 2, group.GetString(), e.code.GetString());
        CString desc = e.name;
        if (!title.IsEmpty()) desc.Format("%s - %s", title.GetString(), e.name.GetString());
        AppendUrlMenuItem(table, menu, menutext::FillPattern(pat, key), e.name, desc);
        result = TRUE;
    }
    return result;
}

BOOL CMenuBuilder::BuildNewsProviderItems(CMenuCommandMap& table, CMenu& menu, LPCTSTR pattern) {
    CString pat = pattern ? pattern : "";
    if (pat.IsEmpty()) return FALSE;
    const CString descFormat = menutext::LoadText(kIdsNewsDescFormat);
    const CString allCaption = menutext::LoadText(kIdsAllNews);
    const CString allCode = menutext::LoadText(kIdsAllNewsCode);
    std::vector<CMenuServices::NamedCode> providers;
    Config().Services().GetNewsProviders(providers);
    auto appendAll = [&](CMenu& target) {
        AppendUrlMenuItem(table, target, menutext::FillPattern(pat, allCode), allCaption,
                          menutext::FillPattern(descFormat, allCaption));
    };
    if (providers.size() == 1) {
        appendAll(menu);
        menu.AppendMenu(MF_SEPARATOR);
        return TRUE;
    }
    CMenu popup;
    if (!popup.CreatePopupMenu()) return FALSE;
    appendAll(popup);
    for (const auto& p : providers)
        AppendUrlMenuItem(table, popup, menutext::FillPattern(pat, p.code), p.name,
                          menutext::FillPattern(descFormat, p.name));
    HMENU sub = popup.Detach();
    menu.AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub),
                    DoubleAmpersands(menutext::LoadText(kIdsNewsProviders)));
    menu.AppendMenu(MF_SEPARATOR);
    return TRUE;
}

BOOL CMenuBuilder::RebuildMenus(CXTPCommandBars* bars) {
    ++m_tableEpoch;
    m_tables[kTopMenuTable].Clear();
    m_tables[kSymbolMenuTable].Clear();
    Config().Services().ClearMenuPages();
    BOOL built = BuildTopMenus();
    if (bars) {
        AttachMenusToBar(bars->GetMenuBar(), kMenuBarFirstId, kMenuBarLastId);
        AttachMenusToBar(bars->GetToolBar(kTradeToolBarId), kToolBarFirstId, kToolBarLastId);
        AttachMenusToBar(bars->GetToolBar(kQuoteToolBarId), kToolBarFirstId, kToolBarLastId);
    }
    return built;
}

void CMenuBuilder::AttachMenusToBar(CXTPCommandBar* bar, UINT first, UINT last) {
    if (!bar || !bar->GetControls()) return;
    for (UINT id = first; id <= last; ++id) {
        auto* popup = dynamic_cast<CXTPControlPopup*>(bar->GetControls()->FindControl(static_cast<int>(id)));
        if (!popup) continue;
        popup->SetCommandBar(GetTopMenu(static_cast<int>(id - first)));
    }
}

void CMenuBuilder::AddMenuGroupKey(int listType, LPCTSTR groupName) {
    CString key;
    key.Format("%d,%s", listType, groupName ? groupName : "");
    for (const CString& k : m_groupKeys)
        if (k == key) return;
    m_groupKeys.push_back(key);
}

BOOL CMenuBuilder::HasMenuGroupKey(int listType, LPCTSTR groupName) const {
    CString key;
    key.Format("%d,%s", listType, groupName ? groupName : "");
    for (const CString& k : m_groupKeys)
        if (k == key) return TRUE;
    return FALSE;
}
