// The trade menus of the trade panes: built from the menu text the trade
// library gives for a service, and the items run: view addresses, posted
// commands and web handlers.
#include "trade/orderentry/tradepanemanager.h"

#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "qvlog/qvlog.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/layout.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "trade/connection/menuhandlers.h"
#include "trade/connection/tradesvcconfig.h"
#include "win32/afxwin.h"
#include "win32/menu.h"

#include <pugixml.hpp>

#include <cstdlib>

namespace {

constexpr UINT kCmdToggleTradePane = 5069;
constexpr UINT kToggleTextString = 37022;

CQVLog& Log() {
    static CQVLog log("TradeMenu");
    return log;
}

// "x,y" into the packed address; 0 for an empty or unreadable text.
DWORD PackedUrl(const char* url) {
    if (!url || !*url)
        return 0;
    char* end = nullptr;
    const long x = std::strtol(url, &end, 10);
    if (end == url || *end != ',')
        return 0;
    const long y = std::strtol(end + 1, nullptr, 10);
    return PackTradeMenuAddress(static_cast<int>(x), static_cast<int>(y));
}

CString Attr(const pugi::xml_node& n, const char* name) { return n.attribute(name).as_string(); }

BOOL LoadMenu(const CString& xml, pugi::xml_document& doc) {
    return !xml.IsEmpty() && doc.load_string(xml.GetString()) ? TRUE : FALSE;
}

// The menu text of a pane's service ("TradeMenu2007", else "TradeMenu").
CString MenuXmlOf(const CTradePane* pane) {
    if (!pane || pane->GetTSID().IsEmpty())
        return CString();
    int type = 0;
    VTGetTSServiceType(pane->GetTSID(), &type);
    return CLayoutBuilder::GetMenuXML(type, pane->GetTSID());
}

} // namespace

// ---- the pane's maps -------------------------------------------------------------

void CTradePane::ClearMenuMaps() {
    m_menuAddress.clear();
    m_menuHandlers.clear();
    m_menuParams.clear();
    m_itemParams.clear();
}

DWORD CTradePane::LookupMenuAddress(UINT id) const {
    auto it = m_menuAddress.find(id);
    return it == m_menuAddress.end() ? 0 : it->second;
}

CString CTradePane::LookupMenuParam(int footer) const {
    auto it = m_menuParams.find(footer);
    return it == m_menuParams.end() ? CString() : it->second;
}

const CTradeMenuItemRecord* CTradePane::LookupMenuRecord(UINT id) const {
    auto it = m_menuHandlers.find(id);
    return it == m_menuHandlers.end() ? nullptr : it->second.get();
}

CString CTradePane::LookupItemParam(UINT id) const {
    auto it = m_itemParams.find(id);
    return it == m_itemParams.end() ? CString() : it->second;
}

namespace {

// One level of the menu 2007 into a control list.
int AddMenu2007Level(const pugi::xml_node& parent, CXTPControls* controls, UINT& nextId, int depth, int& index,
                     std::map<UINT, DWORD>& addresses,
                     std::map<UINT, std::unique_ptr<CTradeMenuItemRecord>>& handlers, std::map<int, CString>& params,
                     std::map<UINT, CString>& itemParams) {
    int added = 0;
    for (pugi::xml_node item : parent.children("MenuItem")) {
        if (nextId > kTradeMenuLastId)
            break;   // the frame routes only this range to the trade menu
        const CString text = Attr(item, "Text");
        if (item.child("MenuItem")) {
            auto* popup = dynamic_cast<CXTPControlPopup*>(controls->Add(xtpControlPopup, depth == 0 ? nextId : 0));
            if (depth == 0) {
                ++nextId;
                ++index;
            }
            if (!popup)
                continue;
            popup->SetCaption(text);
            auto* bar = CXTPPopupBar::CreatePopupBar(controls->GetCommandBars());
            int inner = 0;
            AddMenu2007Level(item, bar->GetControls(), nextId, depth + 1, inner, addresses, handlers, params,
                             itemParams);
            popup->SetCommandBar(bar);
            bar->InternalRelease();
            ++added;
            continue;
        }
        const UINT id = nextId++;
        if (depth == 0)
            ++index;
        CXTPControl* button = controls->Add(xtpControlButton, static_cast<int>(id));
        if (!button)
            continue;
        const CString param = Attr(item, "Param");
        const DWORD address = PackedUrl(item.attribute("Url").as_string());
        button->SetCaption(text);
        button->SetDescription(text);
        button->SetTooltip(Attr(item, "Tips"));
        button->SetParameter(param);
        button->SetTag(address);
        itemParams[id] = param;
        if (address != 0) {
            addresses[id] = address;
        } else {
            const int footer = item.attribute("Footer").as_int(-1);
            auto record = std::make_unique<CTradeMenuItemRecord>();
            record->nFooter = footer;
            record->strClass = Attr(item, "Class");
            handlers[id] = std::move(record);
            params[footer] = param;
        }
        ++added;
    }
    return added;
}

// One section of the classic menu: a pop-up of its groups (separators
// before each group but the first, or after each group), or, flat, one
// pop-up per group.
int AddClassicSection(const pugi::xml_node& section, CMenu* target, UINT& nextId, BOOL groupsAfter, BOOL flat,
                      std::map<UINT, DWORD>& addresses) {
    if (!section)
        return 0;
    int added = 0;
    auto addItems = [&](const pugi::xml_node& group, CMenu& menu) {
        for (pugi::xml_node item : group.children("MenuItem")) {
            if (nextId > kTradeMenuLastId)
                return;
            const UINT id = nextId++;
            menu.AppendMenu(MF_STRING, id, item.attribute("Text").as_string());
            addresses[id] = PackedUrl(item.attribute("Url").as_string());
            ++added;
        }
    };
    if (flat) {
        for (pugi::xml_node group : section.children("PopupMenu")) {
            CMenu popup;
            if (!popup.CreatePopupMenu())
                continue;
            addItems(group, popup);
            target->AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup.Detach()),
                               group.attribute("Text").as_string());
        }
        return added;
    }
    CMenu popup;
    if (!popup.CreatePopupMenu())
        return 0;
    bool first = true;
    for (pugi::xml_node group : section.children("PopupMenu")) {
        if (!groupsAfter && !first)
            popup.AppendMenu(MF_SEPARATOR);
        first = false;
        addItems(group, popup);
        if (groupsAfter)
            popup.AppendMenu(MF_SEPARATOR);
    }
    target->AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup.Detach()),
                       section.attribute("Text").as_string());
    return added;
}

} // namespace

int CTradePane::BuildTradeMenu2007FromXml(const CString& xml, CXTPControls* controls, UINT& nextId) {
    ClearMenuMaps();
    pugi::xml_document doc;
    if (!controls || !LoadMenu(xml, doc))
        return 0;
    pugi::xml_node root = doc.child("TradeMenu2007");
    if (!root)
        return 0;
    int index = 0;
    return AddMenu2007Level(root, controls, nextId, 0, index, m_menuAddress, m_menuHandlers, m_menuParams,
                            m_itemParams);
}

int CTradePane::BuildTradeMenu2007(CXTPControls* controls, UINT& nextId, int depth, int& index) {
    if (depth != 0) {
        Log().Write(QVLOG_WARN, "CTradePane::BuildTradeMenu2007() starts at depth 0 only");
        return 0;
    }
    const int added = BuildTradeMenu2007FromXml(MenuXmlOf(this), controls, nextId);
    index += added;
    return added;
}

int CTradePane::BuildClassicMenuFromXml(const CString& xml, CMenu* target, UINT& nextId, BOOL flat) {
    m_menuAddress.clear();
    pugi::xml_document doc;
    if (!target || !LoadMenu(xml, doc))
        return 0;
    pugi::xml_node root = doc.child("TradeMenu");
    if (!root)
        return 0;
    int added = AddClassicSection(root.child("Trade"), target, nextId, FALSE, flat, m_menuAddress);
    added += AddClassicSection(root.child("Query"), target, nextId, TRUE, FALSE, m_menuAddress);
    added += AddClassicSection(root.child("Book"), target, nextId, TRUE, FALSE, m_menuAddress);
    return added;
}

// ---- the manager -------------------------------------------------------------------

int CTradePaneManager::BuildTradeMenu(CMenu* target) {
    CTradePane* pane = FindTradePane(-1);
    if (!pane || !target)
        return 0;
    UINT next = kTradeMenuFirstId;
    return pane->BuildClassicMenuFromXml(MenuXmlOf(pane), target, next, FALSE);
}

int CTradePaneManager::BuildTradeMenuFlat(CMenu* menu) {
    CTradePane* pane = FindTradePane(-1);
    if (!pane || !menu)
        return 0;
    UINT next = kTradeMenuFirstId;
    const int added = pane->BuildClassicMenuFromXml(MenuXmlOf(pane), menu, next, TRUE);
    if (added > 0) {
        CString text;
        text.Format(CStrUtil::LoadResourceString(kToggleTextString).GetString(),
                    CStrUtil::LoadResourceString(kTradePaneTitleString).GetString());
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kCmdToggleTradePane, text);
    }
    return added;
}

int CTradePaneManager::BuildTradeMenu2007(CXTPControls* controls) {
    CTradePane* pane = FindTradePane(-1);
    if (!pane || !controls)
        return 0;
    UINT next = kTradeMenuFirstId;
    int index = 0;
    return pane->BuildTradeMenu2007(controls, next, 0, index);
}

DWORD CTradePaneManager::LookupMenuAddress(UINT id) const {
    CTradePane* pane = FindTradePane(-1);
    return pane ? pane->LookupMenuAddress(id) : 0;
}

CString CTradePaneManager::LookupMenuParam(int footer) const {
    CTradePane* pane = FindTradePane(-1);
    return pane ? pane->LookupMenuParam(footer) : CString();
}

CString CTradePaneManager::LookupItemParam(UINT id) const {
    CTradePane* pane = FindTradePane(-1);
    return pane ? pane->LookupItemParam(id) : CString();
}

BOOL CTradePaneManager::PostMenuCommand(UINT id, LPCSTR param) {
    CTradePane* pane = FindTradePane(-1);
    const CTradeMenuItemRecord* record = pane ? pane->LookupMenuRecord(id) : nullptr;
    if (!record || !param || CString(param) != "CMD" || !m_pFrame || record->nFooter <= 0)
        return FALSE;
    return m_pFrame->PostMessage(WM_COMMAND, static_cast<WPARAM>(record->nFooter), 0);
}

BOOL CTradePaneManager::RunMenuHandler(UINT id, LPCSTR param) {
    CTradePane* pane = FindTradePane(-1);
    const CTradeMenuItemRecord* record = pane ? pane->LookupMenuRecord(id) : nullptr;
    if (!record)
        return FALSE;
    CString page;
    CRuntimeClass* cls = nullptr;
    if (CTradeSvcConfig* config = GetTradeSvcConfig(pane->GetTSID())) {
        const auto key = static_cast<WORD>(record->nFooter);
        page = config->GetViewSettingText(key, 2);
        const CString name = config->GetViewSettingText(key, 4);
        if (!name.IsEmpty())
            cls = CRuntimeClass::FromName(name);
    }
    if (page.IsEmpty())
        page = param ? param : "";
    if (!cls && !record->strClass.IsEmpty())
        cls = CRuntimeClass::FromName(record->strClass);
    // A copy: the handler may run a message loop in which the menu is rebuilt.
    const CTradeMenuItemRecord item = *record;
    return RunMenuHandlerClass(cls, page, pane->GetTSID(), &item);
}
